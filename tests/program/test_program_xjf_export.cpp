// The view and the database written in the program's own formats by the
// export commands: files read back by the program and the archive reader,
// passwords kept out of the log and the command window, a failed append
// leaving the file as it was, and signatures renewed only where there is one.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCMExport.h"
#include "NGCommandHandler.h"
#include "NGCommandWindow.h"
#include "NGGlobals.h"
#include "NGViewCase.h"

#include "NGView.h"

#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataModelResults.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJOFrame.h"
#include "XJOGlobals.h"
#include "XJONumericArrays.h"
#include "XJOPlot.h"
#include "XJOXJFInterface.h"
#include "XJODatabase.h"
#include "XJOXJFxAccess.h"

#include "XJOString.h"

#include "corvex_test_env.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_xjf_export
{

// Reads in binary mode, so zero bytes and line ends come through unchanged and two results can be
// compared byte for byte. A file that does not open gives an empty string, the same as an empty
// file, so a check that something is absent from the text proves little until the text is known to
// hold something.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs export commands in process, with managers, a message window and a temporary folder made
// anew for each test. Tests judge a command by its return code, by the text in the message window
// and by the files it leaves in m_folder.
class XjfExportCommands : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_messages.reset(new app_test_env::MessageWindowScope);
    }
    // Undoes SetUp in reverse: the message window goes before the managers it was made after. Both
    // go here and not with the members, so they are gone before m_folder is destroyed. Resetting
    // an empty pointer does nothing, which covers a SetUp that stopped early.
    void TearDown() override
    {
        m_messages.reset();
        m_managers.reset();
    }
    // Gives back the code of the command handler. The tests expect 256 from a command that did its
    // work and 16 from one that was refused.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    bool Open(const std::string& path)
    {
        return app_test_env::App()->OpenFile(XJString(path.c_str()), 0);
    }
    bool OpenPlate() { return Open(corvex_test::ExamplePath("plate.xjf")); }
    // The states of the one database the program has open.
    int NumStates()
    {
        XJDataManager* manager = NGGetDataManager();
        // With no database or with several the count is -1, which equals no expected count. A file
        // opened beside the plate instead of in its place therefore fails the test rather than
        // being counted by its first database.
        if (!manager || manager->GetDatabases().GetNumItems() != 1)
            return -1;
        XJIntArray ids;
        XJDatabase* database = manager->GetDatabases()[0];
        if (!database->GetMetaData())
            return -1;
        // The IDs come from the metadata, so states that are listed but not loaded count too: the
        // plate gives 4 here while it has one state in memory.
        database->GetMetaData()->GetStateIDs(&ids);
        return ids.GetNumItems();
    }
    std::string Messages() const { return m_messages->Text().toStdString(); }
    bool Said(const std::string& text) const { return Messages().find(text) != std::string::npos; }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
    corvex_test::TempFolder m_folder{"xjfexport"};
};

TEST_F(XjfExportCommands, TheViewWrittenAsXjfOpensAgainWithItsStates)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    // The view writes the frames it shows, one state each.
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    // Taken now because the view case is replaced as soon as another file is opened below.
    const int states = NGGetActiveViewCase()->GetNumFrames();
    ASSERT_GT(states, 0);
    for (const char* options : {"", ", asc", ", bin, on, on"})
    {
        const std::string path = m_folder.Path("view.xjf");
        // Each pass writes to the same path. Without the removal, a file left by the pass before
        // could be taken for the output of this one.
        QFile::remove(QString::fromStdString(path));
        ASSERT_EQ(Run("export xjf \"" + path + "\"" + options), 256u) << options << Messages();
        EXPECT_TRUE(Said("Current view exported to XJF file: " + path)) << Messages();
        ASSERT_TRUE(OpenPlate());
        ASSERT_TRUE(Open(path)) << options << Messages();
        EXPECT_EQ(NumStates(), states) << options;
        // Puts the plate back into the active view, which the next pass exports, and leaves the
        // exported file before that pass deletes it.
        ASSERT_TRUE(OpenPlate());
    }
}

TEST_F(XjfExportCommands, TheViewIsWrittenBinaryUnlessAsciiIsAskedAndTheLogSaysWhich)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string log = m_folder.Path("commands.log");
    ASSERT_EQ(Run("log \"" + log + "\""), 256u) << Messages();
    // An empty option and a word that is not known both end up as BIN, and ASC is taken in either
    // case. Each row has a file name of its own, so its line can be found in the log later.
    const struct
    {
        const char* name;
        const char* options;
        const char* word;
        bool binary;
    } cases[] = {{"preset", "", "BIN", true},
                 {"asc", ", asc", "ASC", false},
                 {"upper", ", ASC", "ASC", false},
                 {"other", ", text", "BIN", true}};
    for (const auto& c : cases)
    {
        const std::string path = m_folder.Path(std::string(c.name) + ".xjf");
        ASSERT_EQ(Run("export xjf \"" + path + "\"" + c.options), 256u) << c.name << Messages();
        const std::string written = ReadAll(path);
        ASSERT_FALSE(written.empty()) << c.name;
        // Binary blocks hold zero bytes; the text form none.
        EXPECT_EQ(written.find('\0') != std::string::npos, c.binary) << c.name;
    }
    // The log is ended before it is read, so the lines of all four exports are looked for in a
    // finished file.
    ASSERT_EQ(Run("nolog"), 256u);
    const std::string logged = ReadAll(log);
    for (const auto& c : cases)
    {
        // The logged line names the format that was used, not the option as typed: the row
        // "preset" gives no option and is still logged with BIN after the path. The comma at the
        // end makes sure the whole word is compared.
        const std::string line =
            "export xjf \"" + m_folder.Path(std::string(c.name) + ".xjf") + "\", " + c.word + ",";
        EXPECT_NE(logged.find(line), std::string::npos) << c.name << "\n" << logged;
    }
}

TEST_F(XjfExportCommands, RefusalsSayWhyAndWriteNothing)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("none.xjf");
    EXPECT_EQ(Run("export datamodelxjf \"" + path + "\", 0"), 16u);
    EXPECT_TRUE(Said("State Skip-By must be >= 1")) << Messages();
    // The field after the password is a number in the other exports here, such as 6; the word abc
    // in its place has the command refused. Both refused commands name the same path, so one check
    // at the end covers them.
    EXPECT_EQ(Run("export xjfx \"" + path + "\", C, on, , on, pw, abc"), 16u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(XjfExportCommands, TheDatabaseWrittenWithSkipByOneOpensAgain)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("model.xjf");
    ASSERT_EQ(Run("export datamodelxjf \"" + path + "\", 1"), 256u) << Messages();
    EXPECT_TRUE(Said("Database plate.xjf exported with state skip-by = 1 to binary file: " + path))
        << Messages();
    ASSERT_TRUE(Open(path)) << Messages();
    EXPECT_GE(NumStates(), 1);
}

// The first scalar result of the state's first model, read from the file
// on request: its largest value, or a sentinel when there is none.
float LargestScalar(XJDatabase* database, int stateID)
{
    // The request below holds a pointer to this array and not a copy, so the array has to live
    // until AddState has returned.
    XJResultIDArray keys;
    database->GetMetaData()->GetScalarResultKeys(keys);
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &keys;
    // Each failure has a value of its own: -1e30 when the state does not load, -2e30 when it has
    // no model, -3e30 when the model has no scalar result. All lie below -1e29, the limit callers
    // check, so two failed reads cannot pass as equal results.
    if (!database->AddState(stateID, request, false, nullptr))
        return -1.0e30f;
    const XJDataState* state = database->GetStateByID(stateID);
    if (!state || state->GetNumFEMModels() < 1)
        return -2.0e30f;
    const XJDataFEMModel* model = state->GetFEMModel(0);
    if (!model || model->GetNumScalarResults() < 1)
        return -3.0e30f;
    return model->GetScalarResult(0)->GetRange()->max;
}

TEST_F(XjfExportCommands, TheDatabaseWrittenWithASkipByHoldsEveryListedState)
{
    // plate.xjf opens with one of its four states loaded: the others are
    // written from the file, not dropped.
    struct Case
    {
        // Positions count from 0 in the list of the plate's four states. A skip of 2 takes
        // positions 0 and 2, a skip of 3 takes 0 and 3. Both write two states, so the count alone
        // cannot tell them apart; lastPosition says which source state the last written one must
        // match.
        int skipBy;
        int states;
        int lastPosition;
    };
    for (const Case c : {Case{1, 4, 3}, Case{2, 2, 2}, Case{3, 2, 3}})
    {
        ASSERT_TRUE(OpenPlate()) << Messages();
        ASSERT_EQ(NumStates(), 4);
        XJDatabase* source = NGGetDataManager()->GetDatabases()[0];
        XJIntArray sourceIDs;
        source->GetMetaData()->GetStateIDs(&sourceIDs);
        // Counts the states in memory, unlike NumStates, which counts the listed ones.
        const int loadedBefore = source->GetNumStates();
        const std::string path = m_folder.Path("skip" + std::to_string(c.skipBy) + ".xjf");
        ASSERT_EQ(Run("export datamodelxjf \"" + path + "\", " + std::to_string(c.skipBy)),
                  256u)
            << c.skipBy << Messages();
        // What only the export read is released again.
        EXPECT_EQ(source->GetNumStates(), loadedBefore) << c.skipBy;
        // This has to stand between two steps. It loads a state into the source, so it would upset
        // the count of loaded states if it came before that check, and it needs the plate, which
        // the opening of the written file replaces.
        const float expected = LargestScalar(source, sourceIDs[c.lastPosition]);
        ASSERT_GT(expected, -1.0e29f) << c.skipBy;

        ASSERT_TRUE(Open(path)) << c.skipBy << Messages();
        ASSERT_EQ(NumStates(), c.states) << c.skipBy;
        XJDatabase* written = NGGetDataManager()->GetDatabases()[0];
        XJIntArray writtenIDs;
        written->GetMetaData()->GetStateIDs(&writtenIDs);
        // Compares the last written state with the source state it should come from, for example
        // the second of two with position 3 for a skip of 3. A file with the right number of
        // states but the wrong ones fails here.
        EXPECT_FLOAT_EQ(LargestScalar(written, writtenIDs[c.states - 1]), expected) << c.skipBy;
    }
}

TEST_F(XjfExportCommands, AnEncryptedSecondCaseOpensOnlyWithItsPassword)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("cases.xjfx");
    const std::string log = m_folder.Path("commands.log");
    ASSERT_EQ(Run("log \"" + log + "\""), 256u) << Messages();
    ASSERT_EQ(Run("export xjfx \"" + path + "\", First"), 256u) << Messages();
    // The first case is signed, so the second one must be too.
    ASSERT_EQ(Run("export xjfx \"" + path + "\", Second, on, text, on, s3cret"), 256u)
        << Messages();
    ASSERT_EQ(Run("nolog"), 256u);
    const std::string logged = ReadAll(log);
    // Shows that the command did reach the log; otherwise the missing password on the next line
    // would prove nothing.
    EXPECT_NE(logged.find("export xjfx"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("s3cret"), std::string::npos) << logged;
    EXPECT_EQ(Messages().find("s3cret"), std::string::npos) << Messages();
    {
        // Without the password the archive itself still opens, but its main document cannot be
        // read. The block ends this access before the file is opened again with the password.
        XJFxAccess plain;
        ASSERT_TRUE(plain.Open(XJString(path.c_str()), 1));
        EXPECT_FALSE(plain.CanReadMainDocument());
    }
    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(path.c_str()), 1));
    ASSERT_TRUE(access.SetPassword(XJString("s3cret")));
    ASSERT_TRUE(access.CanReadMainDocument());
    EXPECT_EQ(access.GetNumCases(), 2);
}

TEST_F(XjfExportCommands, AppendingWithAWrongPasswordLeavesTheFileAsItWas)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("locked.xjfx");
    ASSERT_EQ(Run("export xjfx \"" + path + "\", One, off, , on, right"), 256u) << Messages();
    const std::string before = ReadAll(path);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(Run("export xjfx \"" + path + "\", Two, on, , on, wrong"), 16u);
    EXPECT_TRUE(Said("Invalid password when appending case to password protected file."))
        << Messages();
    EXPECT_EQ(ReadAll(path), before);
    // No working copy is left beside it.
    QProcess list;
    // The switch -A lists names that begin with a dot as well, so a hidden working copy would show
    // up. The output must be the one archive name and nothing more.
    list.start("ls", {"-A", QString::fromStdString(m_folder.Dir())});
    ASSERT_TRUE(list.waitForFinished());
    EXPECT_EQ(QString(list.readAll()).trimmed().toStdString(), "locked.xjfx");
}

TEST_F(XjfExportCommands, ExportingOntoTheOpenFileKeepsItReadable)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("open.xjfx");
    ASSERT_EQ(Run("export xjfx \"" + path + "\", One, off"), 256u) << Messages();
    ASSERT_TRUE(Open(path)) << Messages();
    const int states = NumStates();
    ASSERT_GT(states, 0);
    // The open database reads the target: its files are closed for the
    // append and opened again after it.
    ASSERT_EQ(Run("export xjfx \"" + path + "\", Two, on"), 256u) << Messages();
    // A count other than -1 also shows that the program still has exactly one database open after
    // the append.
    EXPECT_EQ(NumStates(), states);
    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(path.c_str()), 1));
    EXPECT_EQ(access.GetNumCases(), 2);
}

// An export onto the file an open database reads, failing after that
// database closed its files: it has them open again afterwards, so a state
// it had not loaded yet is still read from the file.
TEST_F(XjfExportCommands, AFailedExportOntoTheOpenFileLeavesItReadable)
{
    // Each row fails in its own way: the first at the password, the second because the active view
    // has no case. The arguments are put straight after the quoted path, which is why they begin
    // with a comma.
    const struct
    {
        const char* why;
        const char* password;
        // Empty braces leave both entries null, and the loop that runs these commands passes over
        // null entries.
        const char* setup[2];
        const char* arguments;
        const char* message;
    } cases[] = {
        {"wrong password", "right", {}, ", Two, on, , on, wrong",
         "Invalid password when appending case to password protected file."},
        {"view without a case", "", {"view new Empty", "view activate Empty"}, ", Two, on",
         "No case in active view. Cannot export views without cases to XJFx."},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(OpenPlate()) << Messages();
        // The case written holds every state of the plate, not just the one
        // loaded, and the stress the view shows.
        ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
        // The archive gets one state for each frame of the view, so this must come before the
        // export. The check for four state IDs further down depends on it.
        ASSERT_EQ(Run("animation setup 1, 4, 1, off"), 256u) << Messages();
        XJDatabase* plate = NGGetDataManager()->GetDatabases()[0];
        XJIntArray plateIDs;
        plate->GetMetaData()->GetStateIDs(&plateIDs);
        ASSERT_EQ(plateIDs.GetNumItems(), 4);
        const std::string path = m_folder.Path("open.xjfx");
        QFile::remove(QString::fromStdString(path));
        const std::string password = c.password;
        // With no password the field stays empty between its commas, so the 6, bin and off after
        // it keep their places in the argument list.
        ASSERT_EQ(Run("export xjfx \"" + path + "\", One, off, , off, " + password +
                      ", 6, bin, off"),
                  256u)
            << c.why << Messages();
        // The archive is added beside the plate, not opened in its place, because the plate is
        // needed at the end to give the expected value. The password is passed as a second
        // argument when the row has one.
        ASSERT_EQ(Run("database add \"" + path + "\"" + (password.empty() ? "" : ", " + password)),
                  256u)
            << c.why << Messages();
        XJDatabaseINPArray& databases = NGGetDataManager()->GetDatabases();
        ASSERT_EQ(databases.GetNumItems(), 2) << c.why;
        XJDatabase* reading = databases[1];
        XJIntArray ids;
        reading->GetMetaData()->GetStateIDs(&ids);
        ASSERT_EQ(ids.GetNumItems(), 4) << c.why;
        const int last = ids[ids.GetNumItems() - 1];
        // The last state must not be in memory yet. If it were, reading it after the failed export
        // would not show that the database can still reach its file.
        ASSERT_EQ(reading->GetStateByID(last), nullptr) << c.why << ": already loaded";
        const std::string before = ReadAll(path);
        for (const char* command : c.setup)
            if (command)
            {
                ASSERT_EQ(Run(command), 256u) << c.why << Messages();
            }
        EXPECT_EQ(Run("export xjfx \"" + path + "\"" + c.arguments), 16u) << c.why;
        EXPECT_TRUE(Said(c.message)) << c.why << Messages();
        EXPECT_FALSE(Said("Could not open file after export.")) << c.why << Messages();
        EXPECT_TRUE(ReadAll(path) == before) << c.why;

        // The expected value comes from the plate's own fourth state, which does not depend on the
        // archive. The line after it rules out a failed read before the two are compared.
        const float expected = LargestScalar(plate, plateIDs[3]);
        ASSERT_GT(expected, -1.0e29f) << c.why;
        EXPECT_FLOAT_EQ(LargestScalar(reading, last), expected) << c.why << Messages();
    }
}

TEST_F(XjfExportCommands, SigningRenewsASignatureAndRefusesAnUnsignedFile)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string signedPath = m_folder.Path("signed.xjfx");
    const std::string plainPath = m_folder.Path("plain.xjfx");
    ASSERT_EQ(Run("export xjfx \"" + signedPath + "\", One, off, , on"), 256u) << Messages();
    ASSERT_EQ(Run("export xjfx \"" + plainPath + "\", One, off, , off"), 256u) << Messages();
    {
        // A changed archive no longer verifies.
        XJFxAccess access;
        // Changes the archive after it was signed. Close is checked as well, so the change is
        // known to have been written before the signing command runs.
        ASSERT_TRUE(access.Open(XJString(signedPath.c_str()), 0));
        ASSERT_TRUE(access.SetCustomConfigurationItem(XJString("Note"), XJString("changed")));
        ASSERT_TRUE(access.Close());
    }
    EXPECT_EQ(Run("export signxjfx \"" + signedPath + "\""), 256u) << Messages();
    EXPECT_TRUE(Said("File signed: " + signedPath)) << Messages();
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(XJString(signedPath.c_str()), 1));
        EXPECT_TRUE(access.VerifyDigitalSignature());
    }
    const std::string before = ReadAll(plainPath);
    EXPECT_EQ(Run("export signxjfx \"" + plainPath + "\""), 16u);
    EXPECT_TRUE(Said("No digital signature found, nothing signed: " + plainPath)) << Messages();
    // The message carries the path, so the earlier success for the other file does not match here.
    EXPECT_FALSE(Said("File signed: " + plainPath)) << Messages();
    EXPECT_EQ(ReadAll(plainPath), before);
}

// Commas inside quotes do not part fields: in the second row "a,b.xjfx" and "C, 1" are one field
// each, so pw is still the sixth. The two letters become eight stars, which hides the length. An
// empty field stays empty, and a line with fewer fields comes back unchanged.
TEST(XjfxPasswordMask, OnlyAGivenPasswordIsStarred)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"\"a.xjfx\", C, on, d, on, pw", "\"a.xjfx\", C, on, d, on, ********"},
        {"\"a,b.xjfx\", \"C, 1\", on, d, on, pw, 6", "\"a,b.xjfx\", \"C, 1\", on, d, on, ********, 6"},
        {"\"a.xjfx\", C, on, d, on, , 6", "\"a.xjfx\", C, on, d, on, , 6"},
        {"\"a.xjfx\", C", "\"a.xjfx\", C"},
    };
    for (const auto& c : cases)
        // The password is the sixth field of "export xjfx".
        EXPECT_STREQ(~NGCommandHandler::MaskArgumentField(XJString(c.in), 5), c.out) << c.in;
}

TEST_F(XjfExportCommands, TheCommandWindowShowsAndKeepsThePasswordMasked)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    NGCommandWindow window(NGGetCommandHandler());
    window.SetPrompt(XJString("> "));
    const std::string path = m_folder.Path("typed.xjfx");
    // The line is typed in with its real password and must still run: the file that appears shows
    // that it did. The text on the screen and the history are checked separately, since the
    // password could stay readable in either one.
    window.SetInputLine(XJString(("export xjfx \"" + path + "\", C, off, , off, t0psecret").c_str()));
    XJString none("");
    ASSERT_TRUE(window.ExecuteLine(none));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path))) << Messages();
    EXPECT_FALSE(window.toPlainText().contains("t0psecret")) << window.toPlainText().toStdString();
    EXPECT_TRUE(window.toPlainText().contains("********"));
    ASSERT_EQ(window.GetHistory().GetNumItems(), 1);
    EXPECT_EQ(std::string(~window.GetHistory()[0]).find("t0psecret"), std::string::npos);
    EXPECT_NE(std::string(~window.GetHistory()[0]).find("export xjfx"), std::string::npos);
}

// The program itself on a command file: the view of the plate to XJF and, as
// an encrypted second case, to an XJFx archive, both read back.
TEST(ProgramXjfExport, ACommandFileWritesFilesThatReadBack)
{
    const char* display = std::getenv("DISPLAY");
    // A missing display skips the test on a developer's machine but fails it under CI, where a
    // skip could go unnoticed.
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("xjfbatch");
    const std::string xjf = folder.Path("view.xjf");
    const std::string xjfx = folder.Path("view.xjfx");
    const std::string batch = folder.Path("batch.pxc");
    {
        // The stream lives in a block of its own, so the command file is flushed and closed before
        // the program is started on it.
        std::ofstream out(batch);
        out << "suppresserrordialog on\n"
               "exitonerror on\n"
               "export xjf \""
            << xjf << "\"\nexport xjfx \"" << xjfx << "\", First\nexport xjfx \"" << xjfx
            << "\", Second, on, , on, pw\nexit\n";
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Turns off the leak report of AddressSanitizer, which could otherwise change the exit code
    // checked below. It has no effect on a build without the sanitizer.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // The home and settings folders point into the temporary folder, so the user's own settings
    // there do not affect the run, and what the program writes to them goes away with the folder.
    env.insert("CORVEXPELTA_HOME", QString::fromStdString(folder.Dir()));
    env.insert("HOME", QString::fromStdString(folder.Dir()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder.Dir()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder.Dir()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The plate is given as the file to open, so the exports in the command file have a view to
    // write although no command opens one.
    process.start(CORVEX_PROGRAM_PATH,
                  {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")), "-c",
                   QString::fromStdString(batch)});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(process.waitForFinished(600000));
    const std::string output = QString::fromLocal8Bit(process.readAll()).toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output;
    EXPECT_NE(output.find("Current view exported to XJF file: " + xjf), std::string::npos)
        << output;
    EXPECT_EQ(output.find("pw\""), std::string::npos) << output;

    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(xjfx.c_str()), 1));
    ASSERT_TRUE(access.SetPassword(XJString("pw")));
    ASSERT_TRUE(access.CanReadMainDocument());
    EXPECT_EQ(access.GetNumCases(), 2);
    access.Close();

    // The XJF file opens in the program as the plate did.
    APP_TEST_REQUIRE_APP();
    // Declared before the message window so that it is destroyed after it, the same order the
    // fixture keeps.
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    app_test_env::MessageWindowScope messages;
    ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(xjf.c_str()), 0))
        << messages.Text().toStdString();
    ASSERT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
}

} // namespace test_program_xjf_export

// -- FORGE state values ----------------------------------------------------------------

namespace test_program_xjf_export
{

// The XJF reader standing in for the FORGE one: only the kind matters here.
class ForgeKind : public XJDataXJFInterface
{
  public:
    // The kind is set in the body because it is a member of the base class, which the initializer
    // list of a derived class cannot name.
    ForgeKind() : XJDataXJFInterface(nullptr) { m_iKindID = 1009; }
};

// The interface of an open database swapped for the time of a test.
struct DatabaseAccess : XJDatabase
{
    using XJDatabase::ExchangeInterface;
};

// Puts next in place as the database's interface and hands back the one that was there. TearDown
// deletes what it gets back, so whoever swaps an interface out has to keep it or free it.
XJDataInterface* Exchange(XJDatabase* database, XJDataInterface* next)
{
    // The using declaration makes the member reachable through DatabaseAccess, but its address
    // still has the type of a member of XJDatabase. It can therefore be called on a plain
    // database, with no cast to a type the object does not have.
    XJDataInterface* (XJDatabase::*exchange)(XJDataInterface*) = &DatabaseAccess::ExchangeInterface;
    return (database->*exchange)(next);
}

// Adds a plate whose first state has a name with Pilot and Step values in it, and a reader that
// can be swapped for one of the FORGE kind. The swap is left to each test, so a test can look at
// the behaviour before it too.
class ForgeStates : public XjfExportCommands
{
  protected:
    void SetUp() override
    {
        XjfExportCommands::SetUp();
        // A failed assertion or a skip in the base SetUp returns from that function alone. Without
        // this check the code below would go on without managers.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(OpenPlate()) << Messages();
        m_case = NGGetActiveViewCase();
        ASSERT_NE(m_case, nullptr);
        ASSERT_GE(m_case->GetNumFrames(), 1);
        m_frame = m_case->GetFrame(0);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_frame->GetDataState(), nullptr);
        // Points at the entry in the metadata itself, so the name and value set below are what the
        // code under test reads, and what it writes can be seen through the same pointer.
        m_info = m_case->GetDatabase()->GetMetaData()->m_apStateInfo.FindByID(
            m_frame->GetDataState()->GetID());
        ASSERT_NE(m_info, nullptr);
        m_info->m_sName = "Increment: 4, Pilot: 2.5, Step: 7 s";
        // Differs from the 2.5 of Pilot and the 7 of Step in the name, so a value that was
        // replaced and one that was put back can be told apart.
        m_info->m_fReferenceValue = 0.25f;
    }
    void TearDown() override
    {
        if (m_plot)
            XJAPIGetPlotManager()->Remove(m_plot);
        if (m_saved)
            delete Exchange(m_case->GetDatabase(), m_saved);
        XjfExportCommands::TearDown();
    }
    void BecomeForge() { m_saved = Exchange(m_case->GetDatabase(), new ForgeKind); }

    NGViewCase* m_case = nullptr;
    XJFrame* m_frame = nullptr;
    XJDataStateInfo* m_info = nullptr;
    XJDataInterface* m_saved = nullptr;
    XJPlot* m_plot = nullptr;
};

TEST_F(ForgeStates, TheAxisTitleChoosesPilotOrStepFromTheStateName)
{
    XJString title("Pilot");
    EXPECT_GT(m_case->GetFrameAxisValue(m_frame, title), 3e38f) << "not the FORGE reader";
    BecomeForge();
    // Blanks around the title and its case do not matter. A title that names neither quantity
    // gives the largest float, which stands for no value, the same as the reader before the swap.
    const struct
    {
        const char* title;
        float value;
    } cases[] = {{"  PILOT value ", 2.5f}, {"Step", 7.0f}, {"Time", 3.4028235e38f}};
    for (const auto& c : cases)
    {
        XJString t(c.title);
        EXPECT_FLOAT_EQ(m_case->GetFrameAxisValue(m_frame, t), c.value) << c.title;
    }
    // The title is changed in place, trimmed and in lower case, which is why the loop above makes
    // a new string for each call.
    XJString changed("  PILOT value ");
    m_case->GetFrameAxisValue(m_frame, changed);
    EXPECT_STREQ(~changed, "pilot value");
    // With the title known but the quantity missing from the state name the result is 0, not the
    // largest float.
    m_info->m_sName = "Increment: 4";
    XJString step("step");
    EXPECT_FLOAT_EQ(m_case->GetFrameAxisValue(m_frame, step), 0.0f);
    EXPECT_FLOAT_EQ(NGForgeStateValue(m_case, m_frame, XJString("Pilot")), 0.0f);
}

TEST_F(ForgeStates, AnXjfxExportWritesThePlottedQuantityAndGivesTheOldValueBack)
{
    BecomeForge();
    NGView* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    // Carries the old values between the two calls: the call with false fills it while it writes
    // the plotted quantity, and the call with true puts them back from it. The same array must go
    // to both.
    XJFloatArray values;
    // Without exactly one plot nothing changes.
    NGCMExport::ApplyForgeStateValues(view, values, false);
    EXPECT_EQ(values.GetNumItems(), 0);
    EXPECT_FLOAT_EQ(m_info->m_fReferenceValue, 0.25f);
    m_plot = new XJPlot;
    // The title of the x axis chooses the quantity: Pilot makes the reference value 2.5, read from
    // the state name.
    m_plot->GetXAxis().SetTitle(XJString("Pilot"));
    ASSERT_GE(XJAPIGetPlotManager()->AddPlot(m_plot), 0);
    NGCMExport::ApplyForgeStateValues(view, values, false);
    ASSERT_GE(values.GetNumItems(), 1);
    EXPECT_FLOAT_EQ(m_info->m_fReferenceValue, 2.5f);
    NGCMExport::ApplyForgeStateValues(view, values, true);
    EXPECT_FLOAT_EQ(m_info->m_fReferenceValue, 0.25f);
    // Through the command the values are back after the export.
    const std::string path = m_folder.Path("forge.xjfx");
    ASSERT_EQ(Run("export xjfx \"" + path + "\", Forge, off"), 256u) << Messages();
    EXPECT_FLOAT_EQ(m_info->m_fReferenceValue, 0.25f);
}

} // namespace test_program_xjf_export
