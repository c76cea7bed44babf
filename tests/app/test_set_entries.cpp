// The project file's database list and the user sets saved with it: the
// set entry's bytes, the refusals of bad entries, the paths relative to
// the project file, and a save that loads back.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGDataManager.h"
#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGSetEntries.h"
#include "NGZipKit.h"

#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOXmlDocument.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_set_entries
{

// Builds the expected bytes lowest byte first, whatever the byte order of the machine: 4 becomes
// 04 00 00 00. The cast to unsigned comes before the shift so that negative values are well
// defined; -1 becomes four FF bytes.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    return out;
}

// The second item alone passes a sixth value, 3. That makes its last field differ from the
// default, so a writer or reader that dropped the field would be noticed.
XJDataSet ThreeElements(int id)
{
    XJDataSet set;
    set.SetID(id);
    set.SetType(XJDataSet::kElementSet);
    set.Add(XJPartItem(1, 2, 0, 5, 10));
    set.Add(XJPartItem(1, 2, 0, 5, 11, 3));
    set.Add(XJPartItem(1, 2, 0, 6, 7));
    return set;
}

TEST(SetEntries, ThreeElementItemsMakeAn84ByteEntryThatReadsBack)
{
    const XJDataSet set = ThreeElements(12);
    const std::vector<uint8_t> bytes = NGWriteSetEntry(set);
    // The header is three integers, 12 bytes, and each item six integers, 24 bytes: 12 + 3 * 24 =
    // 84.
    ASSERT_EQ(bytes.size(), 84u);
    // Little-endian integers: id, type, count, then the first item.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16), Ints({12, 4, 3, 1}));
    // The second item starts at 12 + 24 = 36 and its sixth integer at 36 + 20 = 56, which is where
    // the 3 passed as its last value must be.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 56, bytes.begin() + 60), Ints({3}));
    // The database ID comes first, then the set ID. The saved project further down is checked
    // against the same pattern.
    EXPECT_STREQ(~NGSetEntryName(1, 12), "1-12.set");

    NGSetEntry entry;
    XJString error;
    // The caller passes the ID it expects, and the reader compares it with the one in the bytes.
    // Zero means success.
    ASSERT_EQ(NGReadSetEntry(bytes.data(), bytes.size(), 12, entry, error), 0) << ~error;
    EXPECT_EQ(entry.setID, 12);
    EXPECT_EQ(entry.type, 4);
    ASSERT_EQ(entry.items.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(entry.items[static_cast<size_t>(i)] == *set.GetItem(i)) << i;
}

TEST(SetEntries, BadEntriesAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int expectedID;
        const char* text;
    };
    // Cut inside the third integer, so not even the 12-byte header is complete.
    std::vector<uint8_t> ten = Ints({8, 4, 0});
    ten.resize(10);
    // The first 36 bytes are a correct entry with one item, 12 + 24. The single byte added next is
    // the only thing wrong with it.
    std::vector<uint8_t> ragged = Ints({8, 4, 1, 1, 2, 3, 4, 5, 6});
    ragged.push_back(0);
    // Each entry has one fault, so the text shows which check caught it. The other ID comes with a
    // correct length of 12 bytes. The huge count times 24 does not fit in 32 bits and must still
    // end as a wrong size. The negative count has to be reported as such, not as a wrong size, so
    // its sign is looked at before the length is compared.
    const Case cases[] = {
        {"empty", {}, 8, "Wrong number of bytes in the set data file"},
        {"ten bytes", ten, 8, "Wrong number of bytes in the set data file"},
        {"not a multiple of four", ragged, 8, "Wrong number of bytes in the set data file"},
        {"header only, one item announced", Ints({8, 4, 1}), 8,
         "Wrong number of bytes in the set data file"},
        {"two items announced, one there", Ints({8, 4, 2, 1, 2, 3, 4, 5, 6}), 8,
         "Wrong number of bytes in the set data file"},
        {"a huge count", Ints({8, 4, 0x7fffffff, 1, 2, 3, 4, 5, 6}), 8,
         "Wrong number of bytes in the set data file"},
        {"another id", Ints({7, 4, 0}), 8, "Set ID in data does not match"},
        {"a negative count", Ints({8, 4, -1}), 8, "Negative number of items (-1)"},
    };
    for (const Case& c : cases)
    {
        // A new entry for every case, so the check for no items below also shows that a refused
        // read leaves nothing behind.
        NGSetEntry entry;
        XJString error;
        // All refusals share the code 1007; only the text tells them apart. For the empty case
        // data() may be null, so the length has to be checked before a byte is read.
        EXPECT_EQ(NGReadSetEntry(c.bytes.data(), c.bytes.size(), c.expectedID, entry, error), 1007)
            << c.what;
        EXPECT_NE(std::string(~error).find(c.text), std::string::npos) << c.what << ": " << ~error;
        EXPECT_TRUE(entry.items.empty()) << c.what;
    }
    // No items at all is a set like any other.
    NGSetEntry entry;
    XJString error;
    const std::vector<uint8_t> empty = Ints({8, 1, 0});
    EXPECT_EQ(NGReadSetEntry(empty.data(), empty.size(), 8, entry, error), 0);
    EXPECT_EQ(entry.type, 1);
}

TEST(SetEntries, PathsClimbFromTheProjectFileAndComeBack)
{
    struct Case
    {
        const char* project;
        const char* file;
        const char* stored;
    };
    // One "../" is stored for each directory from the project up to the shared one. From
    // /work/a/b/c to /work/x only /work is shared, so three steps lead up and "x/plate.xjf" leads
    // down again.
    const Case cases[] = {
        {"/work/a/proj/p.pxp", "/work/a/data/plate.xjf", "../data/plate.xjf"},
        {"/work/a/p.pxp", "/work/a/plate.xjf", "plate.xjf"},
        {"/work/a/p.pxp", "/work/a/sub/plate.xjf", "sub/plate.xjf"},
        {"/work/a/b/c/p.pxp", "/work/x/plate.xjf", "../../../x/plate.xjf"},
        // Nothing shared but the root: kept as it is.
        {"/home/p.pxp", "/work/plate.xjf", "/work/plate.xjf"},
        {"p.pxp", "/work/plate.xjf", "/work/plate.xjf"},
    };
    for (const Case& c : cases)
    {
        const XJString stored = NGPathRelativeToProject(XJString(c.project), XJString(c.file));
        EXPECT_STREQ(~stored, c.stored) << c.file;
        // A project given without a directory has no place to resolve against, so the way back is
        // checked for absolute projects only. That includes the path stored unchanged, which must
        // come back as it is.
        if (c.project[0] == '/')
        {
            EXPECT_STREQ(~NGPathFromProject(XJString(c.project), stored), c.file) << c.file;
        }
    }
}

// Gives each test the managers, a fresh folder and helpers that save to and load from one project
// archive. Save() and Load() pass the XML element in memory; the archive holds just the set
// entries.
class SetEntriesWithData : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!app_test_env::App())
            GTEST_FAIL() << "no application object";
        // The managers have to be in place before the data manager is fetched. The cast yields
        // null if the global one is of another class, and the assertion below stops the setup
        // then.
        m_managers = std::make_unique<app_test_env::ManagersScope>();
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        data = dynamic_cast<NGDataManager*>(NGGetDataManager());
        ASSERT_NE(data, nullptr);
        // The model in a sibling of the project's directory.
        root = std::filesystem::path(::testing::TempDir()) / "set_entries";
        // The folder has a fixed name, so remains of an earlier run are removed first. copy_file()
        // without options fails if its target already exists.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "models");
        std::filesystem::create_directories(root / "projects");
        std::filesystem::copy_file(corvex_test::ExamplePath("plate.xjf"),
                                   root / "models/plate.xjf");
        // Just the path. No archive exists there until a test calls Save() or writes one itself,
        // and Load() fails without it.
        project = (root / "projects/p.pxp").string();
    }
    void TearDown() override { m_managers.reset(); }

    // Returns null both when no database is created and when it does not open, so callers need a
    // single check.
    XJDatabase* OpenPlate()
    {
        XJDatabase* database =
            data->AddCreateDatabase(XJString((root / "models/plate.xjf").c_str()), -1, 0);
        if (!database || !database->Open(nullptr))
            return nullptr;
        return database;
    }

    // Saves the list into a new archive and returns the document.
    bool Save(TiXmlElement& rootElement)
    {
        CZipArchive archive;
        if (!archive.Open(XJString(project.c_str()), 2))
            return false;
        const bool saved = data->SaveDatabases(XJString(project.c_str()), &rootElement, archive);
        // Close() stands first so that it runs even if saving failed; the other way round, &&
        // would skip it. A failed close also counts as a failed save.
        return archive.Close() && saved;
    }
    bool Load(const TiXmlElement& rootElement)
    {
        CZipArchive archive;
        if (!archive.Open(XJString(project.c_str()), 1))
            return false;
        // The result is kept so that the archive can be closed before returning, on success and on
        // failure alike.
        const bool loaded =
            data->LoadDatabases(XJString(project.c_str()), &rootElement, archive, nullptr);
        archive.Close();
        return loaded;
    }

    NGDataManager* data = nullptr;
    std::filesystem::path root;
    std::string project;

  private:
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

TEST_F(SetEntriesWithData, SavedDatabasesAndUserSetsLoadBack)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    database->SetName(XJString("my plate"));
    XJDataSetManager* sets = database->GetSetManager();
    ASSERT_NE(sets, nullptr);
    // A user set with three items, an empty user set and an untouched set.
    auto* user = new XJDataSet(ThreeElements(41));
    user->SetType(XJDataSet::kElementSet);
    *user = ThreeElements(41);
    // This mark decides what is saved: sets 41 and 42 carry it and are written, set 43 has the
    // same kind of items but no mark and is left out.
    NGMarkSetUserModified(*user);
    ASSERT_GE(sets->AddSet(user), 0);
    auto* empty = new XJDataSet;
    empty->SetID(42);
    NGMarkSetUserModified(*empty);
    ASSERT_GE(sets->AddSet(empty), 0);
    auto* untouched = new XJDataSet(ThreeElements(43));
    *untouched = ThreeElements(43);
    ASSERT_GE(sets->AddSet(untouched), 0);
    // The name is not given to the set itself but to a metadata record with the same ID, 41.
    // Saving has to find it there, and after loading the set must report it as its own name.
    auto* info = new XJDataSetInfo;
    info->m_iID = 41;
    info->m_sName = "Corner elements";
    database->GetMetaData()->m_apSetInfo.Add(info);
    // Read now because the database pointer must not be used once RemoveAllDatabases() has run
    // below.
    const int id = database->GetID();

    TiXmlElement rootElement("CorvexPeltaProject");
    ASSERT_TRUE(Save(rootElement));
    const TiXmlElement* element = rootElement.FirstChildElement("Database");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->NextSiblingElement("Database"), nullptr);
    EXPECT_STREQ(element->Attribute("Name"), "my plate");
    // The model lies in models and the project in projects, both under the same root, so the
    // stored path goes up one step and down again.
    EXPECT_STREQ(element->FirstChildElement("File")->Attribute("Filename"), "../models/plate.xjf");
    const TiXmlElement* setElement = element->FirstChildElement("Set");
    ASSERT_NE(setElement, nullptr);
    // The empty user set is saved too (emptied by the user, it must not
    // come back with the items it had); the untouched one is not.
    const TiXmlElement* emptyElement = setElement->NextSiblingElement("Set");
    ASSERT_NE(emptyElement, nullptr);
    EXPECT_STREQ(emptyElement->Attribute("ID"), "42");
    EXPECT_EQ(emptyElement->NextSiblingElement("Set"), nullptr);
    EXPECT_STREQ(setElement->Attribute("Name"), "Corner elements");
    const std::string entryName = std::to_string(id) + "-41.set";
    EXPECT_STREQ(setElement->Attribute("Filename"), entryName.c_str());
    {
        CZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(project.c_str()), 1));
        const int index = archive.FindFile(XJString(entryName.c_str()));
        ASSERT_GE(index, 0);
        CZipMemFile memory;
        ASSERT_TRUE(archive.ExtractFile(index, memory));
        EXPECT_EQ(memory.GetLength(), 84u);
        // Two entries, for sets 41 and 42: this confirms from the archive's side that set 43 was
        // not written, and that saving the list adds nothing else.
        EXPECT_EQ(archive.GetNumEntries(), 2);
        const int emptyIndex = archive.FindFile(XJString((std::to_string(id) + "-42.set").c_str()));
        ASSERT_GE(emptyIndex, 0);
        CZipMemFile emptyMemory;
        ASSERT_TRUE(archive.ExtractFile(emptyIndex, emptyMemory));
        // An empty set is its header alone, three integers of four bytes.
        EXPECT_EQ(emptyMemory.GetLength(), 12u);
        archive.Close();
    }

    // Loaded into an empty data manager the database, its name and the set
    // come back, and the set is saved again next time.
    data->RemoveAllDatabases();
    ASSERT_TRUE(Load(rootElement)) << ~data->GetErrorRecord()->GetDescription(false, 0);
    ASSERT_EQ(data->GetDatabases().GetNumItems(), 1);
    XJDatabase* loaded = data->GetDatabases()[0];
    EXPECT_EQ(loaded->GetID(), id);
    EXPECT_STREQ(~loaded->GetName(), "my plate");
    // The stored "../models/plate.xjf" has to come back as the full path with the step up
    // resolved, equal to the one first opened.
    EXPECT_STREQ(~loaded->GetFileNames()[0], (root / "models/plate.xjf").c_str());
    XJDataSet* restored = loaded->GetSetManager()->GetSetByID(41);
    ASSERT_NE(restored, nullptr);
    const XJDataSet expected = ThreeElements(41);
    EXPECT_TRUE(*restored == expected);
    EXPECT_EQ(restored->GetType(), XJDataSet::kElementSet);
    // Without the mark restored, the next save would treat the set as untouched and drop it from
    // the project.
    EXPECT_TRUE(NGIsSetUserModified(*restored));
    EXPECT_STREQ(~restored->GetName(), "Corner elements");
    const XJDataSet* restoredEmpty = loaded->GetSetManager()->GetSetByID(42);
    ASSERT_NE(restoredEmpty, nullptr);
    EXPECT_EQ(restoredEmpty->GetNumItems(), 0);
    EXPECT_TRUE(NGIsSetUserModified(*restoredEmpty));
}

TEST_F(SetEntriesWithData, BadListsFailWithTheirReason)
{
    struct Case
    {
        const char* what;
        const char* xml;
        int code;
        const char* text;
    };
    // The archive holds one good entry "9-5.set" for set 5.
    const std::vector<uint8_t> good = Ints({5, 1, 0});
    {
        CZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(project.c_str()), 2));
        // These bytes name set 5. The cases below use this one entry twice: asked for as "9-6.set"
        // it is not found, and asked for as set 6 under its right name it fails on the ID inside.
        ASSERT_TRUE(archive.WriteDataRaw(XJString("9-5.set"), good.data(),
                                         static_cast<int>(good.size()), false));
        ASSERT_TRUE(archive.Close());
    }
    const std::string file = "../models/plate.xjf";
    // A code of 0 means that neither code nor text is compared: the load must fail and an error
    // record must exist, but the message for a missing model file is left open.
    const Case cases[] = {
        {"no id", "<Database Name=\"a\"/>", 1007, "No database ID specified"},
        {"bad id", "<Database ID=\"x\" Name=\"a\"/>", 1007, "No database ID specified"},
        {"blank name", "<Database ID=\"9\" Name=\" \"/>", 1007, "No database name specified"},
        {"missing entry",
         "<Database ID=\"9\" Name=\"a\"><File Filename=\"../models/plate.xjf\"/>"
         "<Set ID=\"5\" Filename=\"9-6.set\"/></Database>",
         1007, "Set data not found in file"},
        {"other set id",
         "<Database ID=\"9\" Name=\"a\"><File Filename=\"../models/plate.xjf\"/>"
         "<Set ID=\"6\" Filename=\"9-5.set\"/></Database>",
         1007, "Set ID in data does not match"},
        {"missing model",
         "<Database ID=\"9\" Name=\"a\"><File Filename=\"../models/gone.xjf\"/></Database>", 0, ""},
    };
    for (const Case& c : cases)
    {
        // Both the list and the error are reset, so a case can neither meet the databases of the
        // one before nor pass on its message.
        data->RemoveAllDatabases();
        data->ClearError();
        TiXmlDocument document;
        document.Parse(
            (std::string("<CorvexPeltaProject>") + c.xml + "</CorvexPeltaProject>").c_str());
        ASSERT_NE(document.RootElement(), nullptr) << c.what;
        EXPECT_FALSE(Load(*document.RootElement())) << c.what;
        const XJError* error = data->GetErrorRecord();
        ASSERT_NE(error, nullptr) << c.what;
        if (c.code)
        {
            EXPECT_EQ(data->GetErrorCode(), c.code) << c.what;
            EXPECT_NE(std::string(~error->GetDescription(false, 0)).find(c.text), std::string::npos)
                << c.what << ": " << ~error->GetDescription(false, 0);
        }
    }

    // A list without databases loads and adds nothing; InterfaceType -1
    // lets the files decide.
    data->RemoveAllDatabases();
    data->ClearError();
    TiXmlDocument document;
    document.Parse(("<CorvexPeltaProject><Database ID=\"9\" Name=\"a\" InterfaceType=\"-1\">"
                    "<File Filename=\"" +
                    file +
                    "\"/><Set ID=\"5\" Name=\"S\" "
                    "Filename=\"9-5.set\"/></Database></CorvexPeltaProject>")
                       .c_str());
    ASSERT_TRUE(Load(*document.RootElement()));
    ASSERT_EQ(data->GetDatabases().GetNumItems(), 1);
    // The XML gave -1, so the kind 1 found here was worked out from the model file.
    EXPECT_EQ(data->GetDatabases()[0]->GetInterface()->GetKindID(), 1);
    ASSERT_NE(data->GetDatabases()[0]->GetSetManager()->GetSetByID(5), nullptr);
    TiXmlElement bare("CorvexPeltaProject");
    // Loading adds to the list and does not replace it: the database loaded just before is still
    // there, so the count stays 1.
    EXPECT_TRUE(Load(bare));
    EXPECT_EQ(data->GetDatabases().GetNumItems(), 1);
}

// A database of the project that does not open fails the load with its
// reason and is not left behind in the list; the ones opened before it stay.
TEST_F(SetEntriesWithData, ADatabaseThatDoesNotOpenIsNotLeftInTheList)
{
    {
        // The XML below names no set, but Load() opens the project archive first. Without one it
        // would return false before reaching the databases, and the test would pass for the wrong
        // reason.
        CZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(project.c_str()), 2));
        const std::vector<uint8_t> good = Ints({5, 1, 0});
        ASSERT_TRUE(archive.WriteDataRaw(XJString("9-5.set"), good.data(),
                                         static_cast<int>(good.size()), false));
        ASSERT_TRUE(archive.Close());
    }
    // Not a model, though named as one and given the model's kind.
    {
        // The scope closes the stream, so the bytes are on disk before the load tries to open the
        // file.
        std::ofstream cut(root / "models/cut.xjf", std::ios::binary);
        cut << "not a model at all";
    }
    data->RemoveAllDatabases();
    data->ClearError();
    TiXmlDocument document;
    // The order matters: database 9 opens first and database 10 then fails, which shows that the
    // failure removes just its own entry. The explicit InterfaceType 1 is the kind reported for
    // the real model in the test above.
    document.Parse("<CorvexPeltaProject>"
                   "<Database ID=\"9\" Name=\"kept\"><File Filename=\"../models/plate.xjf\"/>"
                   "</Database>"
                   "<Database ID=\"10\" Name=\"cut\" InterfaceType=\"1\"><File "
                   "Filename=\"../models/cut.xjf\"/>"
                   "</Database></CorvexPeltaProject>");
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_FALSE(Load(*document.RootElement()));
    ASSERT_NE(data->GetErrorRecord(), nullptr);
    // Only a code other than zero is required, as the reason depends on how the model file fails
    // to open.
    EXPECT_NE(data->GetErrorCode(), 0);
    ASSERT_EQ(data->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(data->GetDatabases()[0]->GetID(), 9);
    EXPECT_STREQ(~data->GetDatabases()[0]->GetName(), "kept");
    // The database that stays must still have its interface, not merely its place in the list.
    EXPECT_TRUE(data->GetDatabases()[0]->GetInterface() != nullptr);
}

} // namespace test_set_entries
