// Every file an open database reads, as its reader names it: the members of
// a state family, the files a deck includes, the files a forming run lists,
// a Radioss family, a file appended to a deck. Each model is opened through
// the engine's FEM interface into a database; the query that keeps exports
// off those files must name each of them, also through a link, and no file
// that the database does not read.
#include "NGDynaReader.h"
#include "NGForgeReader.h"
#include "NGLSDYNAReader.h"
#include "NGOpenDatabaseFiles.h"
#include "NGRadiossReader.h"
#include "NGReaderRecord.h"
#include "NGVdmFrontEnds.h"

#include "../forge/forge_fixtures.h"
#include "../readers/RadiossAnimWriter.h"
#include "corvex_test_env.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_reader_read_files
{
namespace fs = std::filesystem;

void Copy(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The data manager with one reader registered under its id.
struct Manager
{
    XJDataManager manager{nullptr};
    Manager(XJFEMReader* prototype, int kind)
    {
        manager.GetInterfaceDirectory()->AddInterface(
            new XJDataFEMInterface(prototype, kind, nullptr));
    }
    ~Manager() { manager.RemoveAllDatabases(); }
};

XJStringArray Names(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

std::string Listed(const XJStringArray& names)
{
    std::string text;
    for (int i = 0; i < names.GetNumItems(); ++i)
        text += std::string(~names[i]) + "\n";
    return text;
}

// What a case writes into its folder: the file opened, the files its
// database reads, and a file beside them that it does not read.
struct Model
{
    std::string opened;
    std::vector<std::string> read;
    std::string unrelated;
};

struct Case
{
    const char* name;
    std::function<XJFEMReader*()> prototype;
    int kind;
    std::function<Model(corvex_test::TempFolder&)> write;
};

// The files of a data folder copied into the test's folder: the first of
// those read is the one opened.
Model Copied(corvex_test::TempFolder& folder, const std::string& source,
             const std::vector<std::string>& read, const std::string& unrelated)
{
    Model model;
    for (const std::string& name : read)
    {
        Copy(corvex_test::DataPath((source + name).c_str()), folder.Path(name));
        model.read.push_back(folder.Path(name));
    }
    Copy(corvex_test::DataPath((source + unrelated).c_str()), folder.Path(unrelated));
    model.opened = model.read.front();
    model.unrelated = folder.Path(unrelated);
    return model;
}

Model LsDynaFamily(corvex_test::TempFolder& folder)
{
    return Copied(folder, "lsdyna/d3plot_node_temperature/", {"d3plot", "d3plot01"},
                  "expected.json");
}

// The solver's results beside the deck are not read by it.
Model NastranDeck(corvex_test::TempFolder& folder)
{
    return Copied(folder, "nastran/sol_101_elements_mode_solid_shell_bar/",
                  {"mode_solid_shell_bar.bdf", "geom.inc"}, "mode_solid_shell_bar.op2");
}

// A deck whose mesh is in an included file, which takes its nodes from a
// data file of its own.
Model AbaqusDeck(corvex_test::TempFolder& folder)
{
    Write(folder.Path("beam.inp"), "*HEADING\n"
                                   "one brick\n"
                                   "*INCLUDE, INPUT=mesh.inc\n"
                                   "*MATERIAL, NAME=STEEL\n"
                                   "*ELASTIC\n"
                                   "210000., 0.3\n"
                                   "*SOLID SECTION, ELSET=ALL, MATERIAL=STEEL\n");
    Write(folder.Path("mesh.inc"), "*NODE, INPUT=nodes.dat\n"
                                   "*ELEMENT, TYPE=C3D8, ELSET=ALL\n"
                                   "1, 1, 2, 3, 4, 5, 6, 7, 8\n");
    Write(folder.Path("nodes.dat"), "1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                                    "4, 0., 1., 0.\n5, 0., 0., 1.\n6, 1., 0., 1.\n"
                                    "7, 1., 1., 1.\n8, 0., 1., 1.\n");
    Write(folder.Path("spare.inc"), "*NODE\n9, 2., 2., 2.\n");
    return {folder.Path("beam.inp"),
            {folder.Path("beam.inp"), folder.Path("mesh.inc"), folder.Path("nodes.dat")},
            folder.Path("spare.inc")};
}

// The analysis of a data file: the data file and the part's file at each
// step; the other runs of the fixture folder are not read.
Model ForgeRun(corvex_test::TempFolder&)
{
    const std::string run = forge_fixtures::Path("le", "analysis/");
    return {run + "run.don",
            {run + "run.don", run + "job00000.fg3", run + "job00010.fg3"},
            forge_fixtures::Path("le", "mesh.may")};
}

Model RadiossFamily(corvex_test::TempFolder& folder)
{
    radioss_anim_writer::AnimSpec spec = radioss_anim_writer::SmallModel(21548, false);
    for (int i = 1; i <= 3; ++i)
    {
        spec.time = float(i);
        EXPECT_TRUE(radioss_anim_writer::WriteFile(folder.Path("famA00" + std::to_string(i)),
                                                   radioss_anim_writer::Build(spec)));
    }
    // Another run's file, named like a member of another family.
    EXPECT_TRUE(
        radioss_anim_writer::WriteFile(folder.Path("famB002"), radioss_anim_writer::Build(spec)));
    return {folder.Path("famA001"),
            {folder.Path("famA001"), folder.Path("famA002"), folder.Path("famA003")},
            folder.Path("famB002")};
}

const Case kCases[] = {
    {"d3plot family, kit reader", [] { return new NGLSDYNAReader; }, kNGReaderLsDyna, LsDynaFamily},
    {"d3plot family, own reader", [] { return new NGDynaReader; }, kNGReaderLsDyna, LsDynaFamily},
    {"NASTRAN deck with an INCLUDE", [] { return new NGNASFilReader; }, kNGReaderNastranBulk,
     NastranDeck},
    {"ABAQUS deck with *INCLUDE and INPUT=", [] { return new NGABAInputFileReader; },
     kNGReaderAbaqusInput, AbaqusDeck},
    {"FORGE run folder", [] { return new NGForgeReader; }, kNGReaderTransvalor, ForgeRun},
    {"Radioss family", [] { return new NGRadiossReader; }, kNGReaderRadioss, RadiossFamily},
};

class ReaderReadFiles : public ::testing::Test
{
  protected:
    // Readers that scan a folder change the working directory.
    void SetUp() override { ASSERT_NE(getcwd(m_cwd, sizeof m_cwd), nullptr); }
    void TearDown() override { ASSERT_EQ(chdir(m_cwd), 0); }
    char m_cwd[4096];
};

TEST_F(ReaderReadFiles, TheDatabaseNamesEveryFileItsReaderReadsAndNoOther)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        corvex_test::TempFolder folder("reader-read-files");
        const Model model = c.write(folder);
        Manager m(c.prototype(), c.kind);
        XJDatabase* database = m.manager.OpenDatabase(c.kind, Names(model.opened), nullptr);
        ASSERT_NE(database, nullptr);
        const XJStringArray read = database->GetReadFileNames();
        for (const std::string& file : model.read)
        {
            EXPECT_TRUE(NGDatabaseReadsFile(database, file.c_str())) << file << "\n"
                                                                     << Listed(read);
            // The same file through a link in another folder.
            const std::string link = folder.Path("link-" + fs::path(file).filename().string());
            fs::create_symlink(file, link);
            EXPECT_TRUE(NGDatabaseReadsFile(database, link.c_str())) << link;
        }
        EXPECT_FALSE(NGDatabaseReadsFile(database, model.unrelated.c_str()))
            << model.unrelated << "\n"
            << Listed(read);
        EXPECT_FALSE(NGDatabaseReadsFile(database, folder.Path("never-written").c_str()));
    }
}

// A file appended to a deck is read with it, whoever keeps the list of
// secondary files.
// The NASTRAN deck of NastranDeck opened into a database of its own.
struct OpenDeck
{
    explicit OpenDeck(const char* name)
        : folder(name), deck(NastranDeck(folder)), m(new NGNASFilReader, kNGReaderNastranBulk),
          database(m.manager.OpenDatabase(kNGReaderNastranBulk, Names(deck.opened), nullptr))
    {
    }
    corvex_test::TempFolder folder;
    const Model deck;
    Manager m;
    XJDatabase* const database;
};

TEST_F(ReaderReadFiles, AFileAppendedToADeckIsReadWithIt)
{
    OpenDeck open("reader-read-files-appended");
    const Model& deck = open.deck;
    XJDatabase* database = open.database;
    ASSERT_NE(database, nullptr);
    ASSERT_FALSE(NGDatabaseReadsFile(database, deck.unrelated.c_str()));
    ASSERT_TRUE(database->GetInterface()->OpenWithFileType(Names(deck.unrelated),
                                                           kNGReaderNastranBulk, nullptr));
    EXPECT_TRUE(NGDatabaseReadsFile(database, deck.unrelated.c_str()))
        << Listed(database->GetReadFileNames());
    EXPECT_TRUE(NGDatabaseReadsFile(database, open.folder.Path("geom.inc").c_str()));
}

// A marking grid added to a run is read at every step once the run is
// opened again: each step's grid file is the run's.
TEST_F(ReaderReadFiles, AMarkingGridIsReadAtEveryStep)
{
    const std::string run = forge_fixtures::Path("le", "analysis/");
    Manager m(new NGForgeReader, kNGReaderTransvalor);
    XJDatabase* database =
        m.manager.OpenDatabase(kNGReaderTransvalor, Names(run + "run.don"), nullptr);
    ASSERT_NE(database, nullptr);
    auto* fem = dynamic_cast<XJDataFEMInterface*>(database->GetInterface());
    ASSERT_NE(fem, nullptr);
    auto* reader = dynamic_cast<NGForgeReader*>(fem->GetReader());
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(NGDatabaseReadsFile(database, (run + "grid_00010.mrk").c_str()));
    reader->GetMarkingGrids().Add((run + "grid_").c_str());
    ASSERT_TRUE(reader->Init(Names(run + "run.don"), nullptr))
        << forge_fixtures::ErrorText(*reader);
    EXPECT_TRUE(NGDatabaseReadsFile(database, (run + "grid_00000.mrk").c_str()))
        << Listed(database->GetReadFileNames());
    EXPECT_TRUE(NGDatabaseReadsFile(database, (run + "grid_00010.mrk").c_str()));
    EXPECT_FALSE(NGDatabaseReadsFile(database, (run + "grid_00020.mrk").c_str()));
}

// The files a case reads again with its database (a run's sensor files)
// are the database's too, once the module keeping them lists them.
std::string g_sensorFile;
const XJDatabase* g_sensorDatabase = nullptr;

void ListSensorFile(const XJDatabase& database, XJStringArray& files)
{
    if (&database == g_sensorDatabase)
        files.Add(g_sensorFile.c_str());
}

TEST_F(ReaderReadFiles, TheFilesItsCasesReadAgainAreTheDatabasesToo)
{
    OpenDeck open("reader-read-files-cases");
    corvex_test::TempFolder& folder = open.folder;
    const Model& deck = open.deck;
    XJDatabase* database = open.database;
    ASSERT_NE(database, nullptr);
    g_sensorFile = folder.Path("sensor.xjf");
    Write(g_sensorFile, "sensor");
    g_sensorDatabase = database;
    fs::create_symlink(g_sensorFile, folder.Path("sensor-link.xjf"));
    EXPECT_FALSE(NGDatabaseReadsFile(database, g_sensorFile.c_str()));
    NGSetDatabaseCaseFilesLister(ListSensorFile);
    EXPECT_TRUE(NGDatabaseReadsFile(database, folder.Path("sensor-link.xjf").c_str()));
    EXPECT_FALSE(NGDatabaseReadsFile(database, deck.unrelated.c_str()));
    NGSetDatabaseCaseFilesLister(nullptr);
    EXPECT_FALSE(NGDatabaseReadsFile(database, g_sensorFile.c_str()));
}
} // namespace test_reader_read_files
