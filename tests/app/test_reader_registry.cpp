// The readers the application registers at start-up: the rules their
// records keep (ids unique and in their ranges, every text given, the
// readers the program ships in the order they are offered files), which
// reader a file goes to, and the file dialogs' filter text. The rules name
// no count and no position, so a reader added by one record in its place
// keeps them; a planted record shows that, and that a broken one does not.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGApplication.h"
#include "NGDataManager.h"
#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGReaderRegistry.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOStringArray.h"
#include "XJOXJFInterface.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxXmlDocument.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace test_reader_registry
{

// The readers the program ships, in the order the data manager offers them
// a file, with the description and masks the file dialogs show. A reader
// added to the table may stand anywhere after the two XJF interfaces;
// these keep their order around it.
struct KnownReader
{
    int id;
    const char* description;
    const char* masks;
};
const KnownReader kKnown[] = {
    {1, "XJF File", "*.xjf"},
    {2, "XJFx (XJF 2.x) File", "*.xjfx"},
    {1001, "NASTRAN OUTPUT2", "*.op2"},
    {1002, "ABAQUS Binary Result File", "*.fil"},
    {1012, "ABAQUS ODB File", "*.odb"},
    {1013, "CGNS File", "*.cgns"},
    {1003, "ANSYS Binary Result File", "*.rst;*.rth;*.rfl"},
    {1019, "Femap File", "*.neu"},
    {1004, "IDEAS Universal File", "*.unv;*.univ"},
    // "*.dat" goes to the bulk data reader before the Fluent one.
    {1006, "NASTRAN Bulk Data File", "*.dat;*.bdf"},
    {1011, "FLUENT Mesh File", "*.cas;*.dat"},
    {1014, "ABAQUS Input File", "*.inp"},
    {1015, "ANSYS CDB File", "*.cdb"},
    {1017, "ESI/PAM-CRASH DAISY Result File", "*.dsy"},
    {1007, "LS-DYNA state database", "d3plot; *.ptf"},
    {1016, "MARC Post File", "*.t16;*.t19"},
    {1008, "Radioss ModAnim File", "*.*"},
    {1009, "Transvalor File", "*.fg3;*.fg2;*.fr3;*.may;*.in3;*.th3;*.don"},
};

// The engine's surface readers, offered after every record.
const KnownReader kSurface[] = {
    {101, "3D Studio ASCII File", "*.asc"},
    {102, "MOVIE.BYU Geometry File", "*.geo"},
    {103, "STL File", "*.stl;*.sla"},
    {107, "GDF File", "*.gdf"},
};

const KnownReader* FindKnown(int id)
{
    for (const KnownReader& known : kKnown)
        if (known.id == id)
            return &known;
    return nullptr;
}

bool Blank(const char* text)
{
    return !text || std::string(text).find_first_not_of(' ') == std::string::npos;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

std::string Blanked(std::string masks)
{
    std::replace(masks.begin(), masks.end(), ';', ' ');
    return masks;
}

std::vector<NGReaderEntry> ProgramTable()
{
    int n = 0;
    const NGReaderEntry* entries = NGGetReaderEntries(&n);
    return std::vector<NGReaderEntry>(entries, entries + n);
}

// What a reader table breaks of the rules; empty when it keeps them all.
std::vector<std::string> TableProblems(const std::vector<NGReaderEntry>& table)
{
    std::vector<std::string> problems;
    const auto problem = [&](int id, const std::string& what)
    { problems.push_back("reader " + std::to_string(id) + ": " + what); };
    std::set<int> ids;
    for (const NGReaderEntry& e : table)
    {
        if (!ids.insert(e.id).second)
            problem(e.id, "id given twice");
        // 1 and 2 are the XJF interfaces, 1000 to 1999 the solver readers;
        // the engine's surface readers (101 to 110) have no record.
        const bool engineFormat = e.id == 1 || e.id == 2;
        if (!engineFormat && (e.id < 1000 || e.id > 1999))
            problem(e.id, "id outside the solver readers' range");
        if (engineFormat != (e.makeInterface != nullptr))
            problem(e.id, "only the XJF interfaces are the engine's own");
        if (Blank(e.name) || Blank(e.shortName) || Blank(e.description) || Blank(e.masks))
            problem(e.id, "a text is empty");
        else
            for (const std::string& mask : Split(e.masks, ";"))
                if (Blank(mask.c_str()))
                    problem(e.id, "an empty mask in \"" + std::string(e.masks) + "\"");
        if (const KnownReader* known = FindKnown(e.id))
            if (!Blank(e.description) && !Blank(e.masks) &&
                (std::string(e.description) != known->description ||
                 std::string(e.masks) != known->masks))
                problem(e.id, std::string("texts \"") + e.description + "\" \"" + e.masks +
                                  "\", not \"" + known->description + "\" \"" + known->masks +
                                  "\"");
    }
    if (table.size() < 2 || table[0].id != 1 || table[1].id != 2)
        problems.push_back("the XJF and XJFx interfaces are not offered first");
    size_t last = 0;
    for (const KnownReader& known : kKnown)
    {
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const NGReaderEntry& e) { return e.id == known.id; });
        if (it == table.end())
        {
            problem(known.id, "missing");
            continue;
        }
        const size_t at = size_t(it - table.begin());
        if (at < last)
            problem(known.id, "offered files out of its order");
        last = std::max(last, at);
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

std::vector<int> RegisteredIDs(XJDataInterfaceDirectory* directory)
{
    std::vector<int> ids;
    for (int i = 0; i < directory->GetNumInterfaces(); ++i)
        ids.push_back(directory->GetInterface(i)->GetKindID());
    return ids;
}

// The ids the directory should hold for a table: its records in their
// order, then the surface readers.
std::vector<int> ExpectedIDs(const std::vector<NGReaderEntry>& table)
{
    std::vector<int> ids;
    for (const NGReaderEntry& e : table)
        ids.push_back(e.id);
    for (const KnownReader& surface : kSurface)
        ids.push_back(surface.id);
    return ids;
}

// What the file dialogs' filter text breaks of its rules for the
// interfaces of the directory: "All Supported Files" with every mask but
// "*.*", one entry per interface in registration order, "All Files" last,
// the masks' ";" shown as blanks.
std::vector<std::string> FilterProblems(const std::string& filters,
                                        XJDataInterfaceDirectory* directory)
{
    std::vector<std::string> problems;
    const std::vector<std::string> entries = Split(filters, ";;");
    const int n = directory->GetNumInterfaces();
    if (int(entries.size()) != n + 2)
        return {std::to_string(entries.size()) + " entries for " + std::to_string(n) +
                " interfaces: " + filters};
    std::string all;
    for (int i = 0; i < n; ++i)
    {
        const XJDataInterfaceInfo info = directory->GetInterface(i)->GetInterfaceInfo();
        const std::string masks = ~info.m_sFileFilter;
        const std::string entry = std::string(~info.m_sDescription) + " (" + Blanked(masks) + ")";
        if (entries[i + 1] != entry)
            problems.push_back("entry " + std::to_string(i + 1) + " is \"" + entries[i + 1] +
                               "\", not \"" + entry + "\"");
        if (masks != "*.*")
            all += (all.empty() ? "" : " ") + Blanked(masks);
    }
    if (entries[0] != "All Supported Files (" + all + ")")
        problems.push_back("first entry \"" + entries[0] + "\"");
    if (entries[0].find("*.*") != std::string::npos || entries[0].find(';') != std::string::npos)
        problems.push_back("\"*.*\" or \";\" in the first entry");
    if (entries.back() != "All Files (*.*)")
        problems.push_back("last entry \"" + entries.back() + "\"");
    return problems;
}

// A reader of a format the program does not know yet, as the docs add one:
// its id, its texts and no reader class (a stand-in takes no file).
NGReaderEntry Planted()
{
    return {1900,    "Planted", "plt",  "Planted Result File", "*.plt;*.dat", nullptr, nullptr,
            nullptr, 0,         {0, -1}};
}

// The planted record with another id and texts.
NGReaderEntry PlantedWith(int id, const char* description, const char* masks)
{
    NGReaderEntry record = Planted();
    record.id = id;
    record.description = description;
    record.masks = masks;
    return record;
}

// The program's table with a record put before the record of an id.
std::vector<NGReaderEntry> WithRecord(const NGReaderEntry& record, int beforeID)
{
    std::vector<NGReaderEntry> table = ProgramTable();
    auto at = std::find_if(table.begin(), table.end(),
                           [&](const NGReaderEntry& e) { return e.id == beforeID; });
    table.insert(at, record);
    return table;
}

TEST(ReaderRegistry, TheTableKeepsItsRules)
{
    EXPECT_EQ(Joined(TableProblems(ProgramTable())), "");
}

TEST(ReaderRegistry, APlantedRecordKeepsTheRulesABrokenOneDoesNot)
{
    // A new reader in the middle, or last, keeps every rule.
    EXPECT_EQ(Joined(TableProblems(WithRecord(Planted(), kNGReaderFluentMesh))), "");
    EXPECT_EQ(Joined(TableProblems(WithRecord(Planted(), 0))), "");

    const struct
    {
        const char* what;
        std::vector<NGReaderEntry> table;
    } broken[] = {
        {"an id given twice",
         WithRecord(PlantedWith(kNGReaderCgns, "Planted Result File", "*.plt"), 0)},
        {"an empty description", WithRecord(PlantedWith(1900, "", "*.plt"), 0)},
        {"no masks", WithRecord(PlantedWith(1900, "Planted Result File", nullptr), 0)},
        {"an empty mask", WithRecord(PlantedWith(1900, "Planted Result File", "*.plt;"), 0)},
        {"a surface reader's id", WithRecord(PlantedWith(103, "Planted Result File", "*.plt"), 0)},
        {"a reader before the XJF interfaces", WithRecord(Planted(), kNGReaderXJF)},
    };
    for (const auto& row : broken)
        EXPECT_FALSE(TableProblems(row.table).empty()) << row.what;

    // A shipped reader moved out of its order, changed texts or left out.
    std::vector<NGReaderEntry> table = ProgramTable();
    auto bulk = std::find_if(table.begin(), table.end(),
                             [](const NGReaderEntry& e) { return e.id == kNGReaderNastranBulk; });
    ASSERT_NE(bulk, table.end());
    std::iter_swap(bulk, bulk + 1);
    EXPECT_FALSE(TableProblems(table).empty()) << "the Fluent reader before the bulk reader";
    std::iter_swap(bulk, bulk + 1);
    bulk->masks = "*.bdf";
    EXPECT_FALSE(TableProblems(table).empty()) << "the bulk reader without *.dat";
    table.erase(bulk);
    EXPECT_FALSE(TableProblems(table).empty()) << "no bulk reader";
}

TEST(ReaderRegistry, ReadersStandInTheirOrder)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    const std::vector<int> expected = ExpectedIDs(ProgramTable());
    EXPECT_EQ(RegisteredIDs(directory), expected);
    // Every interface describes itself with its record's texts; the
    // surface readers with their own.
    for (int i = 0; i < directory->GetNumInterfaces(); ++i)
    {
        const XJDataInterface* registered = directory->GetInterface(i);
        const XJDataInterfaceInfo info = registered->GetInterfaceInfo();
        const NGReaderEntry* record = NGFindReaderEntry(registered->GetKindID());
        const KnownReader* surface = nullptr;
        for (const KnownReader& s : kSurface)
            if (s.id == registered->GetKindID())
                surface = &s;
        ASSERT_TRUE(record || surface) << registered->GetKindID();
        EXPECT_STREQ(~info.m_sDescription, record ? record->description : surface->description);
        EXPECT_STREQ(~info.m_sFileFilter, record ? record->masks : surface->masks);
    }

    // Registering again starts from an empty directory.
    ASSERT_TRUE(app_test_env::App()->RegisterInterfaces());
    EXPECT_EQ(RegisteredIDs(directory), expected);

    // A kind registered already is refused.
    XJDataInterface* again = new XJDataXJFInterface(nullptr);
    EXPECT_FALSE(directory->AddInterface(again));
    delete again;
}

TEST(ReaderRegistry, FilesGoToTheirReaders)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    const struct
    {
        std::string path;
        int kind;
    } cases[] = {{corvex_test::ExamplePath("two_solids.stl"), 103},
                 {corvex_test::ExamplePath("plate.xjf"), 1}};
    for (const auto& row : cases)
    {
        XJStringArray names;
        names.Add(row.path.c_str());
        EXPECT_EQ(directory->FindInterfaceType(names), row.kind) << row.path;
    }
    NGDataManager* data = dynamic_cast<NGDataManager*>(NGGetDataManager());
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->HasMultipleStates());
    EXPECT_FALSE(data->HasPlots());
    XJStringArray stl;
    stl.Add(corvex_test::ExamplePath("two_solids.stl").c_str());
    XJDatabase* solids = NGGetDataManager()->OpenDatabase(0, stl, nullptr);
    ASSERT_NE(solids, nullptr);
    EXPECT_NE(dynamic_cast<NGDatabase*>(solids), nullptr);
    EXPECT_NE(dynamic_cast<NGDataManager*>(NGGetDataManager()), nullptr);

    // A list of one result keeps its name and writes no source name.
    XJStringArray plate;
    plate.Add(corvex_test::ExamplePath("plate.xjf").c_str());
    XJDatabase* database = NGGetDataManager()->OpenDatabase(0, plate, nullptr);
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->GetMetaData()->m_apScalarInfo.GetNumItems(), 1);
    EXPECT_TRUE(database->GetMetaData()->m_apScalarInfo[0]->m_sOrigName.IsEmpty());
    // The plate has four load steps, the solids one state.
    EXPECT_TRUE(data->HasMultipleStates());
    EXPECT_FALSE(data->HasPlots());

    // Bulk data is offered "*.dat" files before the mesh reader.
    const std::vector<int> ids = RegisteredIDs(directory);
    const auto bulk = std::find(ids.begin(), ids.end(), int(kNGReaderNastranBulk));
    const auto mesh = std::find(ids.begin(), ids.end(), int(kNGReaderFluentMesh));
    ASSERT_NE(mesh, ids.end());
    EXPECT_LT(bulk, mesh);

    // The stand-ins accept no file, even one with their mask.
    NGPlaceholderReader reader("Femap", "Femap File", "*.neu");
    XJStringArray neu;
    neu.Add("model.neu");
    EXPECT_FALSE(reader.IsKnownDatabaseType(neu));
}

TEST(ReaderRegistry, FilterTextListsEveryReader)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    const std::string filters = ~app_test_env::App()->GetFileFilters();
    EXPECT_EQ(Joined(FilterProblems(filters, directory)), "");
    EXPECT_EQ(filters.rfind("All Supported Files (*.xjf *.xjfx *.op2 *.fil", 0), 0u) << filters;
    // The masks' ";" show as blanks; Radioss's "*.*" has its own entry.
    const std::vector<std::string> entries = Split(filters, ";;");
    for (const char* entry : {"ANSYS Binary Result File (*.rst *.rth *.rfl)",
                              "Radioss ModAnim File (*.*)", "STL File (*.stl *.sla)"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;

    // A reader added by one record is listed in its place; a text of the
    // directory that breaks a rule is found.
    directory->RemoveAllInterfaces();
    const std::vector<NGReaderEntry> table = WithRecord(Planted(), kNGReaderFluentMesh);
    ASSERT_TRUE(NGRegisterReaders(directory, table.data(), int(table.size()),
                                  app_test_env::App()->GetAPIInstance()));
    NGRegisterSurfaceReaders(app_test_env::App()->GetAPIInstance());
    EXPECT_EQ(RegisteredIDs(directory), ExpectedIDs(table));
    ASSERT_TRUE(app_test_env::App()->UpdateFileFilters());
    const std::string planted = ~app_test_env::App()->GetFileFilters();
    EXPECT_EQ(Joined(FilterProblems(planted, directory)), "");
    EXPECT_NE(planted.find(";;NASTRAN Bulk Data File (*.dat *.bdf);;Planted Result File (*.plt "
                           "*.dat);;FLUENT Mesh File ("),
              std::string::npos)
        << planted;
    EXPECT_FALSE(FilterProblems(filters, directory).empty());

    ASSERT_TRUE(app_test_env::App()->RegisterInterfaces());
    ASSERT_TRUE(app_test_env::App()->UpdateFileFilters());
    EXPECT_EQ(~app_test_env::App()->GetFileFilters(), filters);
}

} // namespace test_reader_registry

TEST(ReaderRegistry, XJFxArchivesGoToTheSecondInterface)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    corvex_test::TempFolder temp("registry_xjfx");
    const std::string path = temp.Path("model.xjfx");
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(path.c_str(), 2));
        XJFxXmlDocument main(true);
        ASSERT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
        ASSERT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
        ASSERT_TRUE(access.Close());
    }
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    XJStringArray names;
    names.Add(path.c_str());
    EXPECT_EQ(directory->FindInterfaceType(names), 2);
    XJDataInterface* prototype = directory->GetInterfaceByType(2);
    ASSERT_NE(dynamic_cast<XJDataXJFxInterface*>(prototype), nullptr);
    EXPECT_STREQ(~prototype->GetInterfaceInfo().m_sFileFilter, "*.xjfx");
    // The archive lists no database: the opening says so.
    XJDatabase* database = NGGetDataManager()->OpenDatabase(2, names, nullptr);
    EXPECT_EQ(database, nullptr);
}
