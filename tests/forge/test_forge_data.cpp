// Data files in their three layouts, the processors of a parallel run found
// three ways, the opening of an analysis from one of its files in a folder
// of its own, and the state list with its times and remeshed geometries.
#include "forge_fixtures.h"

#include "XJOFEMReader.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_forge_data
{
using forge_fixtures::Path;
using forge_fixtures::WriteText;

// Every text of the held error and the errors under it, one a line.
std::string ErrorChain(XJErrorBase& object)
{
    // Callers run this twice on one reader, first to search the text and then to print it, so the
    // read must leave the error where it is. With no error held the result is empty.
    XJError error;
    if (!object.GetError(error, false))
        return "";
    std::string out;
    // The walk starts at the held error and follows GetEarlier until it gives null. A line is the
    // code, a blank and the text, so a table row can look for a number such as 1105 as well as for
    // a phrase.
    for (const XJError* e = &error; e; e = e->GetEarlier())
        out += std::to_string(e->GetCode()) + " " + ~e->GetText() + "\n";
    return out;
}

// Copies the bytes as they are and reports failure when the source does not open: the failed open
// sets the stream's failbit, so good() is false and nothing is written.
bool Copy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in.good() && WriteText(to, bytes.str());
}

// Full path of a file in the analysis folder of the "le" fixtures, the source from which Steps
// copies.
std::string Step(const char* name) { return Path("le", std::string("analysis/") + name); }

// Puts a semicolon after each entry, the last included, so an empty list gives an empty string
// while a list with one empty name gives ";". The tables of expected values rely on that
// difference.
std::string Names(const std::vector<std::string>& list)
{
    std::string out;
    for (const auto& s : list)
        out += s + ";";
    return out;
}

// Writes each row's text to a data file of its own, reads it, and compares the prefixes and part
// names, or for a bad file the error chain. The rows cover one analysis in .FICHIER, several parts
// in .OBJETS, several domains in .INCREMENT, and the .FILE form with REFER.
TEST(ForgeDataFile, Layouts)
{
    corvex_test::TempFolder dir{"forge_data_"};
    const std::string d = dir.Dir() + "/";
    const struct
    {
        const char* text;
        bool ok;
        // Each entry needs its closing semicolon, because the loop that builds the wanted list
        // cuts the text there.
        const char* prefixes; // without the folder
        // Two domains take the FMAY value as their name or, where there is none, "Domain" and the
        // number; a lone .FICHIER without FMAY leaves the list empty.
        const char* names;
        // Compared only for rows that must fail, as a piece of the chain's text, so a bare error
        // code is enough.
        const char* error; // found in the error chain
    } cases[] = {
        {"! head\n.FICHIER\nNOMGEN = job  ! the prefix\nFMAY = billet.may\n.FIN FICHIER", true,
         "job;", "billet.may;", ""},
        {".FICHIER\nNOMGEN = job more\n.FIN FICHIER\nrest\n", true, "job;", "", ""},
        {".OBJETS\nNBSD = 2\nOBJET1, NOMGEN=a, NAME=Billet\nOBJET2, NOMGEN=b , NAME= Punch\n"
         ".FIN OBJETS\n",
         true, "a;b;", "Billet;Punch;", ""},
        {".OBJETS\nNBSD = 3\nOBJET1, NOMGEN=a\nOBJET2, NOMGEN=b\n.FIN OBJETS\n", false, "", "",
         "The number of domains specified with the NBSD does not match"},
        {".OBJETS\nNBSD = 1\nOBJET0, NOMGEN=a\n.FIN OBJETS\n", false, "", "",
         "Error parsing \"OBJET, ..\" info. \nLine: OBJET0, NOMGEN=a"},
        {".OBJETS\nNBSD = 1\nOBJETX, NOMGEN=a\n.FIN OBJETS\n", false, "", "",
         "Error parsing \"OBJET, ..\" info."},
        {".OBJETS\nNBSD = 1\nOBJET99999999999, NOMGEN=a\n.FIN OBJETS\n", false, "", "",
         "Error parsing \"OBJET, ..\" info."},
        {".OBJETS\nNBSD = 1\nOBJET1, NOMGEN=a\n", false, "", "",
         "Error reading .don file with .OBJETS block"},
        {".INCREMENT\nNBSD = 2\n.FIN INCREMENT\n..SOUS-DOMAINE 1\n.FICHIER\nNOMGEN = p1\n"
         ".FIN FICHIER\n..SOUS-DOMAINE 2\n.FICHIER\nNOMGEN = p2\nFMAY = second\n.FIN FICHIER\n",
         true, "p1;p2;", "Domain 1;second;", ""},
        {".INCREMENT\nNBSD = 2\n.FIN INCREMENT\n..SOUS-DOMAINE 1\n.FICHIER\nNOMGEN = p1\n"
         ".FIN FICHIER\n",
         false, "", "", "Error reading .don file with .INCREMENT block"},
        {".INCREMENT\nNBSD = 2\n", false, "", "", "1105"},
        {".FICHIER\nNOMGEN = job\n", false, "", "", "1105"},
        {"nothing here\n", false, "", "", "1007"},
        {".FILE\nREFER = run x\n.END FILE\n.TOOLS\nFILE1 = upper.die\n.ENDTOOLS\n", true, "run;",
         "", ""},
    };
    int i = 0;
    for (const auto& row : cases)
    {
        const std::string path = d + "case" + std::to_string(i++) + ".don";
        ASSERT_TRUE(WriteText(path, row.text));
        // A new reader per row keeps the released-file count at one and the error chain free of
        // what earlier rows left.
        NGForgeReader reader;
        reader.SetDirectory(d.c_str());
        NGForgeDataFileInfo info;
        EXPECT_EQ(reader.ReadDataFile(path.c_str(), info), row.ok) << row.text;
        if (row.ok)
        {
            std::string want;
            // Puts the folder in front of each prefix, since the reader returns full paths. For
            // "a;b;" the first turn adds the folder and "a;" and leaves "b;", the second adds the
            // folder and "b;" and leaves nothing.
            for (std::string p = row.prefixes; !p.empty();)
            {
                want += d + p.substr(0, p.find(';') + 1);
                // Without a semicolon find gives npos, npos + 1 wraps to 0, and p would keep its
                // length and the loop would not end.
                p = p.substr(p.find(';') + 1);
            }
            EXPECT_EQ(Names(info.m_resultPrefixes), want) << row.text;
            EXPECT_EQ(Names(info.m_partNames), row.names) << row.text;
        }
        else
            EXPECT_NE(ErrorChain(reader).find(row.error), std::string::npos)
                << row.text << "\n" << ErrorChain(reader);
        // Every outcome gives the file back once.
        EXPECT_EQ(reader.GetNumReleasedFiles(), 1) << row.text;
    }
}

// Reads keys of the object layout that the table above leaves out, with a .PARALLEL section behind
// the block, and shows which values change on the way in and which are kept as written.
TEST(ForgeDataFile, ObjectKeysAndParallelSection)
{
    corvex_test::TempFolder dir{"forge_data_"};
    const std::string path = dir.Path("run.don");
    ASSERT_TRUE(WriteText(path, ".OBJETS\nPROJECTNAME = Demo\nSIMULATIONNAME=Run1\n"
                                "NBPROC = 4, RANG = 2\nFOUT = dies.out\nNBSD = 1\n"
                                "OUTIL2, NAME = Punch\nOBJET1, NOMGEN=a\n.FIN OBJETS\n"
                                ".PARALLEL\nNPROC = 3\nROOTNAME = part\n.FIN PARALLEL\n"));
    NGForgeReader reader;
    reader.SetDirectory((dir.Dir() + "/").c_str());
    NGForgeDataFileInfo info;
    ASSERT_TRUE(reader.ReadDataFile(path.c_str(), info)) << ErrorChain(reader);
    // PROJECTNAME keeps the blank after its equals sign, while SIMULATIONNAME has none in the file
    // to keep. NOMGEN, by contrast, drops such blanks.
    EXPECT_STREQ(~info.m_sProjectName, " Demo");
    EXPECT_STREQ(~info.m_sSimulationName, "Run1");
    EXPECT_EQ(info.m_iProcessorCount, 4);
    // RANG counts from one in the file and from zero in the info: 2 becomes 1.
    EXPECT_EQ(info.m_iProcessorIndex, 1);
    // The bare name in FOUT is joined to the directory set on the reader. The root name of the
    // .PARALLEL section, checked last, stays bare.
    EXPECT_EQ(std::string(~info.m_sOutFile), dir.Dir() + "/dies.out");
    // The digit of OUTIL2 is a place counted from one: a single tool with number 2 makes a list of
    // two, with the name at index 1.
    ASSERT_EQ(info.m_toolNames.GetNumItems(), 2);
    EXPECT_STREQ(~info.m_toolNames[1], "Punch");
    // The section's NPROC has a field of its own and leaves the 4 of NBPROC alone.
    EXPECT_EQ(info.m_iParallelCount, 3);
    EXPECT_STREQ(~info.m_sParallelRootName, "part");
}

// Keeps the info messages and warnings the reader posts for the user.
class MessageReader : public NGForgeReader
{
  public:
    // The reader posts through these virtual calls, so the lists fill while a file opens; they
    // gather over several opens until a test clears them.
    void PostInfoMessage(const XJString& text) override { messages.push_back(~text); }
    void PostWarningMessage(const XJString& text) override { warnings.push_back(~text); }
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
};

// A folder holding an analysis: step files copied from the writer's.
class ForgeOpening : public ::testing::Test
{
  protected:
    std::string At(const std::string& name) const { return dir.Path(name); }
    // Makes one step file per digit string, all with the bytes of the same fixture, so what
    // differs between steps is the name. Prefix "job" with "00010" gives job00010.fg3. A failed
    // ASSERT leaves this helper but not the test that called it.
    void Steps(const char* prefix, std::initializer_list<const char*> digits)
    {
        for (const char* d : digits)
            ASSERT_TRUE(Copy(Step("job00000.fg3"), At(std::string(prefix) + d + ".fg3")));
    }
    // A data file of the object layout: one part, this processor of a run.
    void ObjectFile(const std::string& name, const std::string& prefix, int count, int index,
                    const char* project = "P")
    {
        // Count and index are written as given, so index 1 stands for the first processor. The
        // prefix goes in without a folder.
        ASSERT_TRUE(WriteText(At(name), ".OBJETS\nPROJECTNAME=" + std::string(project) +
                                            "\nNBPROC = " + std::to_string(count) +
                                            ", RANG = " + std::to_string(index) +
                                            "\nNBSD = 1\nOBJET1, NOMGEN=" + prefix +
                                            "\n.FIN OBJETS\n"));
    }
    // The text added at the end of the file, as a .PARALLEL section is.
    void Append(const std::string& name, const std::string& tail)
    {
        std::ifstream in(At(name));
        std::ostringstream text;
        // The file must already hold text: inserting an empty or unopened buffer sets the failbit
        // on the output stream, and the tail would then be lost too.
        text << in.rdbuf() << tail;
        // Released before the same path is opened for writing.
        in.close();
        ASSERT_TRUE(WriteText(At(name), text.str()));
    }
    // Passes the full path of one file to Init. The reader is the fixture's own, so a second call
    // in a test also checks that nothing of the earlier analysis stays behind.
    bool Open(const std::string& name)
    {
        XJStringArray names;
        names.Add(At(name).c_str());
        return reader.Init(names, nullptr);
    }
    // File names of one geometry, in order and without folders; a negative index asks for the
    // analysis geometry. A geometry that is not there gives an empty string.
    std::string Paths(int geometry = -1) const
    {
        const NGForgeGeometry* g =
            geometry < 0 ? reader.GetAnalysisGeometry() : reader.GetGeometryAt(geometry);
        std::string out;
        if (g)
            for (int f = 0; f < g->GetNumFiles(); ++f)
                for (int p = 0; p < g->GetFile(f)->m_paths.GetNumItems(); ++p)
                {
                    std::string path = ~g->GetFile(f)->m_paths[p];
                    // With no slash in the path, npos + 1 is 0 and the whole path is taken.
                    out += path.substr(path.find_last_of('/') + 1) + ";";
                }
        return out;
    }
    // Steps are numbers here, so 00010 and 10 both show as "10;". Whether the names are padded is
    // asked separately.
    std::string StepList()
    {
        std::string out;
        for (int s : reader.GetSteps())
            out += std::to_string(s) + ";";
        return out;
    }
    // Declared before the reader so that it is destroyed after it: the folder is still there while
    // the reader is taken down.
    corvex_test::TempFolder dir{"forge_open_"};
    MessageReader reader;
};

// Opening the last step must find the earlier ones with the same root name. Both series lie in one
// folder, and the second open must not pick up files of the first.
TEST_F(ForgeOpening, PaddedAndPlainStepNames)
{
    Steps("job", {"00000", "00010", "00020"});
    ASSERT_TRUE(Open("job00020.fg3")) << ErrorChain(reader);
    EXPECT_EQ(StepList(), "0;10;20;");
    EXPECT_TRUE(reader.IsZeroPaddedSteps());
    // The path kept for the analysis is the root without digits and extension, one for the whole
    // series.
    EXPECT_EQ(Paths(), "job;");
    EXPECT_EQ(std::string(~reader.GetAnalysisRootName()), At("job"));

    Steps("plain", {"5", "10"});
    ASSERT_TRUE(Open("plain10.fg3")) << ErrorChain(reader);
    // Numeric order: sorted as text, plain10 would come before plain5.
    EXPECT_EQ(StepList(), "5;10;");
    EXPECT_FALSE(reader.IsZeroPaddedSteps());
    // The first analysis is forgotten.
    EXPECT_EQ(Paths(), "plain;");
}

// The data file reads well but its prefix has no step files, the second name has an extension that
// is not known, and the third has a known one with no file behind it.
TEST_F(ForgeOpening, DataFileWithoutStepFilesAndUnknownNames)
{
    ASSERT_TRUE(WriteText(At("run.don"), ".FICHIER\nNOMGEN = job\n.FIN FICHIER\n"));
    EXPECT_FALSE(Open("run.don"));
    EXPECT_NE(ErrorChain(reader).find("No analysis files found. \nPrefix: " + At("job")),
              std::string::npos)
        << ErrorChain(reader);

    EXPECT_FALSE(Open("result.xyz"));
    EXPECT_NE(ErrorChain(reader).find("Unknown Transvalor file format"), std::string::npos);

    // A step name whose folder holds no step of its kind.
    XJStringArray names;
    // The digits give way to a star in the search, so job00010.fr3 looks for job*.fr3.
    names.Add(At("job00010.fr3").c_str());
    EXPECT_FALSE(reader.Init(names, nullptr));
    EXPECT_NE(ErrorChain(reader).find("No analysis files found. \nSearching for:\n" +
                                      At("job*.fr3")),
              std::string::npos)
        << ErrorChain(reader);
}

// Dies come from the .die files lying in the folder, and comment lines of the data file that hold
// their full paths set the order.
TEST_F(ForgeOpening, DiesInDataFileOrderAndTheOutFallback)
{
    Steps("job", {"00000"});
    // The bare b.die comes first yet does not put that die ahead of c.die. The two full paths give
    // c and then b, and a.die, which is not mentioned, follows them.
    ASSERT_TRUE(WriteText(At("run.don"), ".FICHIER\nNOMGEN = job\n.FIN FICHIER\n! b.die\n"
                                         "! " + At("c.die") + "\n! " + At("b.die") + "\n"));
    for (const char* die : {"a.die", "b.die", "c.die"})
        ASSERT_TRUE(WriteText(At(die), "0\n"));
    ASSERT_TRUE(Open("run.don")) << ErrorChain(reader);
    // The part is geometry 0 and each die file is a geometry of its own: 1 + 3.
    ASSERT_EQ(reader.GetNumGeometries(), 4);
    EXPECT_EQ(Paths(1) + Paths(2) + Paths(3), "c.die;b.die;a.die;");

    // With the .die files gone the dies come from dies.out, which makes one geometry with two
    // files in place of one geometry per die.
    for (const char* die : {"a.die", "b.die", "c.die"})
        ASSERT_EQ(std::remove(At(die).c_str()), 0);
    ASSERT_TRUE(Copy(Path("le", "dies.out"), At("dies.out")));
    ASSERT_TRUE(Open("job00000.fg3")) << ErrorChain(reader);
    ASSERT_EQ(reader.GetNumGeometries(), 2);
    EXPECT_EQ(reader.GetGeometryAt(1)->GetType(), NGForgeOUT);
    EXPECT_EQ(reader.GetGeometryAt(1)->GetNumFiles(), 2);
}

// A die result that is only a link must not take the place of the .out dies.
TEST_F(ForgeOpening, OutDiesStayWhenTheDieResultDoesNotOpen)
{
    Steps("job", {"00000"});
    ASSERT_TRUE(Copy(Path("le", "dies.out"), At("dies.out")));
    // The path written inside leads to no file here, so there is a die result by name but none to
    // open.
    ASSERT_TRUE(WriteText(At("job00000.dr3.lnk"), "elsewhere/job00000.dr3\n"));
    ASSERT_TRUE(Open("job00000.fg3")) << ErrorChain(reader);
    // The failed result must not leave an error on an open that succeeded.
    EXPECT_FALSE(reader.HasError()) << ErrorChain(reader);
    ASSERT_EQ(reader.GetNumGeometries(), 2);
    EXPECT_EQ(reader.GetGeometryAt(1)->GetType(), NGForgeOUT);
    EXPECT_EQ(reader.GetDieResultGeometry(), nullptr);
}

// Each row lays out the folder anew and opens run1.don, whose processors may be found from
// LANCE.DAT, by searching the folder for data files, or from a .PARALLEL section.
TEST_F(ForgeOpening, ParallelRuns)
{
    Steps("p1_job", {"00000"});
    Steps("p2_job", {"00000"});
    Steps("p3_job", {"00000"});
    const struct
    {
        const char* lance; // null: no LANCE.DAT
        // Written as NBPROC. At 1 the object block says nothing of a parallel run, so the row
        // depends on LANCE.DAT or the section.
        int count;         // processors in the data files
        // One-based processor numbers, also used in the names: 2 writes run2.don with the prefix
        // p2_job.
        std::vector<int> indices;
        const char* parallel; // .PARALLEL section of the opened file
        bool ok;
        const char* paths;
        const char* error;
    } cases[] = {
        {"2\nnodeA\nrun1.don\nrun2.don\n", 2, {1, 2}, "", true, "p1_job;p2_job;", ""},
        {"3\nnodeA\nnodeB\nrun1.don\nrun2.don\nrun3.don\n", 3, {1, 2, 3}, "", true,
         "p1_job;p2_job;p3_job;", ""},
        {"0\n", 1, {1}, "", false, "", "Number of processors is not correct."},
        {"20000\n", 1, {1}, "", false, "", "Number of processors is not correct."},
        {"3\nnodeA\nnodeB\nrun1.don\n", 1, {1}, "", false, "", "Error reading analysis file"},
        {"3\nnodeA\n", 1, {1}, "", false, "", "Error skipping machine names"},
        // Found by searching the folder: processor indices 1 and 2 of 2.
        {nullptr, 2, {1, 2}, "", true, "p1_job;p2_job;", ""},
        // Indices 0 and 2 of 3 leave the second processor unfound.
        {nullptr, 3, {1, 3}, "", false, "",
         "Could not find all parallel files as specified in the "},
        {nullptr, 1, {1, 2}, ".PARALLEL\nNPROC = 2\nROOTNAME = run\n.FIN PARALLEL\n", true,
         "p1_job;p2_job;", ""},
        // Three declared, two on disk: a run of the two (with a warning).
        {nullptr, 1, {1, 2}, ".PARALLEL\nNPROC = 3\nROOTNAME = run\n.FIN PARALLEL\n", true,
         "p1_job;p2_job;", ""},
        // One of three on disk is no run: the file opens on its own.
        {nullptr, 1, {1}, ".PARALLEL\nNPROC = 3\nROOTNAME = run\n.FIN PARALLEL\n", true,
         "p1_job;", ""},
    };
    for (const auto& row : cases)
    {
        // Leftovers of the row before could be found by the folder search or read as this row's
        // LANCE.DAT. The result is ignored because the files may not be there.
        std::remove(At("LANCE.DAT").c_str());
        for (const char* name : {"run1.don", "run2.don", "run3.don", "other.don"})
            std::remove(At(name).c_str());
        // The rows with bad contents have a count of 1, so a LANCE.DAT in the folder is read even
        // when the data file declares a single processor.
        if (row.lance)
        {
            ASSERT_TRUE(WriteText(At("LANCE.DAT"), row.lance));
        }
        for (const int k : row.indices)
        {
            ObjectFile("run" + std::to_string(k) + ".don", "p" + std::to_string(k) + "_job",
                       row.count, k);
        }
        // Another project in the same folder claims processor 1.
        ObjectFile("other.don", "p3_job", row.count, 1, "Q");
        // The section goes into the opened file alone; run2.don is found by its name, the root
        // name plus a number.
        if (*row.parallel)
            Append("run1.don", row.parallel);
        const bool ok = Open("run1.don");
        EXPECT_EQ(ok, row.ok) << (row.lance ? row.lance : row.parallel) << ErrorChain(reader);
        // A p3_job in a row of two processors would mean that other.don had been taken in.
        if (row.ok)
            EXPECT_EQ(Paths(), row.paths) << (row.lance ? row.lance : row.parallel);
        else
        {
            EXPECT_NE(ErrorChain(reader).find(row.error), std::string::npos)
                << ErrorChain(reader);
            // The cause is wrapped: its own message and this general one must both be in the
            // chain.
            EXPECT_NE(ErrorChain(reader).find("Error reading parallel files"), std::string::npos)
                << ErrorChain(reader);
        }
    }
}

// Only the .PARALLEL way tells the user where the processors came from.
TEST_F(ForgeOpening, ParallelSectionIsReported)
{
    Steps("p1_job", {"00000"});
    Steps("p2_job", {"00000"});
    // NBPROC of 1 in both files leaves the section as the one sign of a parallel run.
    ObjectFile("run1.don", "p1_job", 1, 1);
    ObjectFile("run2.don", "p2_job", 1, 2);
    Append("run1.don", ".PARALLEL\nNPROC = 2\nROOTNAME = run\n.FIN PARALLEL\n");
    ASSERT_TRUE(Open("run1.don")) << ErrorChain(reader);
    EXPECT_EQ(Paths(), "p1_job;p2_job;");
    EXPECT_EQ(reader.messages,
              std::vector<std::string>{"Parallel info read from .PARALLEL section of .don file. "
                                       "Num Procs:2 - Root filename: \"run\""});

    // The same processors found by LANCE.DAT say nothing of a section.
    reader.messages.clear();
    // Writing run1.don again drops the section appended to it; NBPROC and LANCE.DAT now tell of
    // the two processors.
    ObjectFile("run1.don", "p1_job", 2, 1);
    ObjectFile("run2.don", "p2_job", 2, 2);
    ASSERT_TRUE(WriteText(At("LANCE.DAT"), "2\nnodeA\nrun1.don\nrun2.don\n"));
    ASSERT_TRUE(Open("run1.don")) << ErrorChain(reader);
    EXPECT_EQ(Paths(), "p1_job;p2_job;");
    // Other messages are allowed, as long as none mentions the section.
    for (const std::string& m : reader.messages)
        EXPECT_EQ(m.find(".PARALLEL"), std::string::npos) << m;
}

// A run short of one of its declared processors opens with those there
// are, and says how many it found: the mesh shown is not the whole.
TEST_F(ForgeOpening, AParallelRunShortOfAProcessorOpensWithAWarning)
{
    Steps("p1_job", {"00000"});
    Steps("p2_job", {"00000"});
    ObjectFile("part1.don", "p1_job", 1, 1);
    ObjectFile("part2.don", "p2_job", 1, 2);
    Append("part1.don", ".PARALLEL\nNPROC = 3\nROOTNAME = part\n.FIN PARALLEL\n");
    ASSERT_TRUE(Open("part1.don")) << ErrorChain(reader);
    EXPECT_FALSE(reader.HasError()) << ErrorChain(reader);
    EXPECT_EQ(Paths(), "p1_job;p2_job;");
    // The message repeats the declared count, 3, and the warning sets it against the 2 found.
    EXPECT_EQ(reader.messages,
              std::vector<std::string>{"Parallel info read from .PARALLEL section of .don file. "
                                       "Num Procs:3 - Root filename: \"part\""});
    EXPECT_EQ(reader.warnings,
              std::vector<std::string>{"Only 2 of the 3 processor files that the .PARALLEL "
                                       "section of \"" +
                                       At("part1.don") +
                                       "\" declares were found: the model shows only the part "
                                       "of the mesh those processors computed."});

    // All three there: no warning.
    reader.messages.clear();
    // The lists run on from the first open, so without clearing them its warning would fail the
    // last check.
    reader.warnings.clear();
    Steps("p3_job", {"00000"});
    ObjectFile("part3.don", "p3_job", 1, 3);
    ASSERT_TRUE(Open("part1.don")) << ErrorChain(reader);
    EXPECT_EQ(Paths(), "p1_job;p2_job;p3_job;");
    EXPECT_EQ(reader.messages.size(), 1u);
    EXPECT_TRUE(reader.warnings.empty());
}

// The name opened is a step of the first processor, not a data file; LANCE.DAT and the data files
// in the folder tie p1_job to p2_job.
TEST_F(ForgeOpening, AStepFileOfAParallelRunJoinsItsProcessors)
{
    Steps("p1_job", {"00000", "00010"});
    Steps("p2_job", {"00000", "00010"});
    ASSERT_TRUE(WriteText(At("LANCE.DAT"), "2\nnodeA\nrun1.don\nrun2.don\n"));
    ObjectFile("run1.don", "p1_job", 2, 1);
    ObjectFile("run2.don", "p2_job", 2, 2);
    ASSERT_TRUE(Open("p1_job00010.fg3")) << ErrorChain(reader);
    EXPECT_EQ(Paths(), "p1_job;p2_job;");
    EXPECT_EQ(StepList(), "0;10;");
    XJFRGeometryRequest request;
    // State IDs count the steps from zero, so 1 is step 10.
    request.m_iStateID = 1;
    request.m_iGeometryID = 0;
    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(request, &geometry, nullptr)) << ErrorChain(reader);
    // The nodes of both processors arrive in one block, not in one block each.
    ASSERT_EQ(geometry.m_apNodes.GetNumItems(), 1);
    EXPECT_EQ(geometry.m_apNodes[0]->m_iNumNodes, 10);
}

// Uses the remeshed series, where the part's mesh changes from step to step, together with dies
// that stay the same. The middle step is opened, and the states must still cover all three.
TEST_F(ForgeOpening, StatesTimesAndRemeshedGeometries)
{
    for (const char* name : {"job00000.fg3", "job00010.fg3", "job00020.fg3"})
        ASSERT_TRUE(Copy(Path("le", std::string("remesh/") + name), At(name)));
    ASSERT_TRUE(Copy(Path("le", "dies.out"), At("dies.out")));
    ASSERT_TRUE(Open("job00010.fg3")) << ErrorChain(reader);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr)) << ErrorChain(reader);
    EXPECT_EQ(meta.m_iAnalysisType, 1);
    EXPECT_STREQ(~meta.m_sAnalysisTitle, "Forming of a billet");
    ASSERT_EQ(meta.m_apGeometryInfo.GetNumItems(), 2);
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 3);
    // States follow the step numbers, not the times: the last one has time 0 after 2.5.
    const float times[3] = {0.0f, 2.5f, 0.0f};
    for (int j = 0; j < 3; ++j)
    {
        const XJFRStateInfo& state = *meta.m_apStateInfo[j];
        EXPECT_EQ(state.m_iID, j);
        EXPECT_EQ(state.m_fReferenceValue, times[j]) << j;
        EXPECT_EQ(state.m_iReferenceType, 1);
        // The two arrays run side by side: entry k says that model models[k] is shown with
        // geometry ids[k].
        XJIntArray models, ids;
        ASSERT_TRUE(state.GetGeometries(&models, &ids));
        ASSERT_EQ(ids.GetNumItems(), 2);
        EXPECT_EQ(models[1], 1);
        // The part has a mesh per step; the .out dies share theirs.
        EXPECT_EQ(ids[0], j);
        EXPECT_EQ(ids[1], 0);
    }
    // The name keeps the text whole, while the time above is just the number after "t=".
    EXPECT_STREQ(~meta.m_apStateInfo[1]->m_sName, "t=2.5/next");
}

// Counterpart of the remeshed series: the mesh is the same in both steps, so the second state
// points back to geometry 0.
TEST_F(ForgeOpening, AKeptMeshSharesOneGeometryAndDataFileNamesDescribe)
{
    for (const char* name : {"job00000.fg3", "job00010.fg3"})
        ASSERT_TRUE(Copy(Step(name), At(name)));
    ASSERT_TRUE(WriteText(At("run.don"), ".OBJETS\nPROJECTNAME=Demo\nSIMULATIONNAME=Run1\n"
                                         "NBSD = 1\nOBJET1, NOMGEN=job, NAME=Billet\n"
                                         ".FIN OBJETS\n"));
    ASSERT_TRUE(Open("run.don")) << ErrorChain(reader);
    EXPECT_EQ(reader.GetAnalysisKind(), 0);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr)) << ErrorChain(reader);
    EXPECT_STREQ(~meta.m_sAnalysisDescription, "Project: Demo - Simulation: Run1");
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 2);
    EXPECT_EQ(meta.m_apStateInfo[0]->m_fReferenceValue, 0.5f);
    // Two blanks and a thousands comma: the second word.
    EXPECT_EQ(meta.m_apStateInfo[1]->m_fReferenceValue, 1250.0f);
    XJIntArray models, ids;
    ASSERT_TRUE(meta.m_apStateInfo[1]->GetGeometries(&models, &ids));
    // No die file was copied, so the part is the one model.
    ASSERT_EQ(ids.GetNumItems(), 1);
    EXPECT_EQ(ids[0], 0);
}

// Close resets what belongs to the opened files; the directory, the names
// the data file gave and the marking grids the user chose stay.
TEST_F(ForgeOpening, CloseKeepsTheDirectoryNamesAndMarkingGrids)
{
    ASSERT_TRUE(Copy(Step("job00000.fg3"), At("job00000.fg3")));
    ASSERT_TRUE(WriteText(At("run.don"), ".OBJETS\nPROJECTNAME=Demo\nSIMULATIONNAME=Run1\n"
                                         "NBSD = 1\nOBJET1, NOMGEN=job\n.FIN OBJETS\n"));
    ASSERT_TRUE(Open("run.don")) << ErrorChain(reader);
    // The list is changed through the returned reference. No file named grid is made, since Close
    // is asked to keep the entry, not to read it.
    reader.GetMarkingGrids().Add(At("grid").c_str());
    // These two make sure that there is something for Close to clear; otherwise the checks after
    // it would pass on an empty reader.
    ASSERT_GT(reader.GetNumGeometries(), 0);
    ASSERT_FALSE(reader.GetSteps().empty());
    EXPECT_TRUE(reader.Close());
    EXPECT_EQ(reader.GetNumGeometries(), 0);
    EXPECT_TRUE(reader.GetSteps().empty());
    EXPECT_STREQ(~reader.GetProjectName(), "Demo");
    EXPECT_STREQ(~reader.GetSimulationName(), "Run1");
    EXPECT_EQ(std::string(~reader.GetDirectory()), dir.Dir() + "/");
    ASSERT_EQ(reader.GetMarkingGrids().GetNumItems(), 1);
    EXPECT_EQ(std::string(~reader.GetMarkingGrids()[0]), At("grid"));
}

TEST(ForgeMetaData, CommentTimes)
{
    // A "t=" in upper or lower case, with or without blanks, gives the number after it. Without
    // one the second word is read: "Increment 40 time 0.5" gives 40, not 0.5, and "Increment
    // 1,250" passes over the double blank and the comma to give 1250. Where no number results the
    // time is 0.
    const struct
    {
        const char* comment;
        float time;
    } cases[] = {{"t=1.25/Increment 40", 1.25f}, {" T = 3 ", 3.0f},
                 {"Increment 40 time 0.5", 40.0f}, {"Increment  1,250", 1250.0f},
                 {"Increment", 0.0f},  {"time=abc", 0.0f}};
    // Exact comparison works because the expected values have an exact binary form.
    for (const auto& row : cases)
        EXPECT_EQ(NGForgeReader::GetCommentTime(row.comment), row.time) << row.comment;
}

// The title of an analysis without a part: the kind of its first file.
TEST(ForgeMetaData, AnalysisTypeNames)
{
    const struct
    {
        // Added in this order, which decides the name where no part is among them: .out before
        // .die gives the .out name.
        std::vector<NGForgeFileType> kinds;
        const char* name;
    } cases[] = {
        {{}, ""},
        {{NGForgeDIE}, "Die file (.die)"},
        {{NGForgeOUT, NGForgeDIE}, "Die file (.out)"},
        {{NGForgeDR3}, "Die result file (.dr3)"},
        {{NGForgeMRK}, "Marking grid"},
        {{NGForgeMAY}, "Initial mesh (.may)"},
        {{NGForgeDON}, "Unknown"},
        // A part anywhere in the list names the analysis.
        {{NGForgeDIE, NGForgeMAY, NGForgeTH3}, "THERCAST simulation"},
        {{NGForgeOUT, NGForgeFG2}, "FORGE2 simulation"},
    };
    for (const auto& row : cases)
    {
        // Geometries add up in a reader, so each row needs a new one.
        NGForgeReader reader;
        // The test makes no file "a"; the kind alone decides the name.
        for (const NGForgeFileType kind : row.kinds)
            ASSERT_TRUE(reader.AddGeometry(kind, "a", ""));
        EXPECT_STREQ(~reader.GetAnalysisTypeName(), row.name) << row.kinds.size();
    }
}

// The root is the path without its extension and the digits before it. 123.fg3 would be left with
// no name at all, so it stays as it is, extension included.
TEST(ForgeOpeningNames, RootNames)
{
    const struct
    {
        const char* name;
        const char* root;
    } cases[] = {{"/d/job00010.fg3", "/d/job"}, {"/d/job7", "/d/job"},
                 {"/d/123.fg3", "/d/123.fg3"}, {"/d/job.fg3", "/d/job"}};
    for (const auto& row : cases)
        EXPECT_STREQ(~NGForgeReader::GetRootName(row.name), row.root) << row.name;
}
} // namespace test_forge_data
