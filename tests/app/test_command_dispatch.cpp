// The command table's dispatch: every record's command, typed with
// parameters it accepts, reaches the module operation of its own id (the
// operation's command scope names it), and the commands the program lists
// but does not carry out answer "not available" without reaching any.
#include "app_test_env.h"

#include "NGCMGlobal.h"
#include "NGCommandHandler.h"
#include "NGCommandTable.h"
#include "NGGlobals.h"
#include "NGLSDYNAReader.h"
#include "NGSettings.h"
#include "NGUILink.h"

#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJOTrace.h"

#include <QCoreApplication>
#include <QTimer>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace test_command_dispatch
{

// Remembers the id the first operation of a command line opens its scope
// with.
class RecordingHandler : public NGCommandHandler
{
  public:
    RecordingHandler() : NGCommandHandler(nullptr) {}
    void SetCurrentCommandID(int id) override
    {
        if (GetNestingLevel() == 1 && reached < 0)
            reached = id;
        NGCommandHandler::SetCurrentCommandID(id);
    }
    int reached = -1;
};

// The settings some of the global commands write, put back afterwards.
class SettingsSnapshot
{
  public:
    explicit SettingsSnapshot(std::vector<std::string> keys) : m_keys(std::move(keys))
    {
        NGSettings* settings = NGGetSettings();
        for (const std::string& key : m_keys)
        {
            XJString value;
            if (settings && settings->ReadString(XJString(key.c_str()), value))
                m_values[key] = ~value;
        }
    }
    ~SettingsSnapshot()
    {
        NGSettings* settings = NGGetSettings();
        if (!settings)
            return;
        for (const std::string& key : m_keys)
        {
            auto found = m_values.find(key);
            if (found == m_values.end())
                settings->RemoveEntry(XJString(key.c_str()));
            else
                settings->WriteString(XJString(key.c_str()), XJString(found->second.c_str()));
        }
    }

  private:
    std::vector<std::string> m_keys;
    std::map<std::string, std::string> m_values;
};

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

TEST(CommandDispatch, EveryRecordReachesTheOperationOfItsId)
{
    // Commands given "on" for a file name write it where they run: in the
    // test's folder, never the source tree; the folder is restored after.
    app_test_env::EnvScope workingFolder("CORVEX_DISPATCH_TEST_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    auto window = std::make_unique<app_test_env::MessageWindowScope>();
    if (NGUILink* link = app_test_env::App() ? app_test_env::App()->GetUILink() : nullptr)
        link->SetInteractive(false);
    SettingsSnapshot settings({"Preferences/3DConnexion3DMouseRotationSensitivity",
                               "Preferences/3DConnexion3DMouseTranslationSensitivity",
                               "Marc/MentatLinearExpansion", "AbaqusODB/AutoConvert"});
    const std::string dir = ::testing::TempDir();

    // Parameters each command accepts; the rest take "on", which passes for
    // a name, a file and a switch. The switches that outlive the test are
    // given the value they have.
    const std::map<int, std::string> arguments = {
        {kNGCmdProjectSaveas, dir + "dispatch-project"},
        {kNGCmdDatabaseCreatephaseresponse, "2"},
        {kNGCmdDatabaseOpensecondary, "d, f"},
        {kNGCmdCaseFreezenodeBynodeid, "p, 1"},
        {kNGCmdCaseFreezenodeBynodeindex, "p, 1"},
        {kNGCmdCaseCopyselections, "1"},
        {kNGCmdResultSample, dir + "dispatch-sample"},
        {kNGCmdViewLookat, "0 0 1, 0 0 0, 0 1 0, 1"},
        {kNGCmdViewSetrotpoint, "1 0 0"},
        {kNGCmdViewViewfrom, "1 0 0"},
        {kNGCmdViewLogoDraw, dir + "dispatch-no-logo.png"},
        {kNGCmdViewMoveas, "normal"},
        {kNGCmdViewViewportcfg, "1"},
        {kNGCmdSelectionElement, "1"},
        {kNGCmdSelectionElementindex, "1"},
        {kNGCmdSelectionNode, "1"},
        {kNGCmdSelectionNodeindex, "1"},
        {kNGCmdSelectionPick, "0 0 0, 0 0 1"},
        {kNGCmdSelectionDeleteitem, "1"},
        {kNGCmdSelectionMode, "node"},
        {kNGCmdCutplaneExportslices, dir + "dispatch-slices"},
        {kNGCmdAnnotationNew, "a, note"},
        {kNGCmdAnnotationAddselecteditems, "distance"},
        {kNGCmdParticletraceNew, "t, basic"},
        {kNGCmdPartSetpartvisible, "p, on"},
        {kNGCmdPartRotatecenter, "1 0 0, 10"},
        {kNGCmdSetAddpart, "s, p"},
        {kNGCmdSetRemovepart, "s, p"},
        {kNGCmdSetAddregion, "1 0 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0"},
        {kNGCmdSetRemoveregion, "1 0 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0"},
        {kNGCmdSetAddelementsinscalarregion, "0, 1"},
        {kNGCmdSetRemoveelementsinscalarregion, "0, 1"},
        {kNGCmdSetMode, "visible"},
        {kNGCmdPlotSaveimage, dir + "dispatch-plot.png"},
        {kNGCmdPlotExportdata, dir + "dispatch-plot.txt"},
        {kNGCmdPlotSetsize, "10, 10"},
        {kNGCmdCurveNew, "c, history"},
        {kNGCmdExportImageSave, dir + "dispatch.png, png"},
        {kNGCmdExportImageSaveall, dir + "dispatch.png, png"},
        {kNGCmdExportAnimAvi, dir + "dispatch.avi, 10, 10, 1, 1, 24"},
        {kNGCmdExportAnimGif, dir + "dispatch.gif, 10, 10, 1, 0, auto, 1"},
        {kNGCmdExportAnimMpeg, dir + "dispatch.mpg, 16, 16, 1, 1, 1000, 1"},
        {kNGCmdAnimationSetup, "1, 2"},
        {kNGCmdAnimationModeshape, "2, off, off, off"},
        {kNGCmdAnimationParticletrace, "2"},
        {kNGCmdAnimationCutplane, "c, 2, 1"},
        {kNGCmdAnimationIsosurface, "i, 2, 0, 1"},
        {kNGCmdLog, dir + "dispatch.log"},
        {kNGCmdSource, dir + "dispatch-no-such-file"},
        {kNGCmdCd, "."},
        {kNGCmdRun, "/bin/true"},
        {kNGCmd3DConnexion3DMouseSettings, ""},
        {kNGCmdExitonerror, "off"},
        {kNGCmdSuppresserrordialog, "off"},
        {kNGCmdCommandfilestoponerror, "on"},
        {kNGCmdMarcUselegacyreader, OnOff(NGCMGlobal::UseLegacyMarcReader())},
        {kNGCmdMarcElementsetparts, OnOff(NGCMGlobal::MarcElementSetParts())},
        {kNGCmdMarcPrioritizefirstelementset, OnOff(NGCMGlobal::MarcFirstElementSetPriority())},
        {kNGCmdInternalLsdynaLegacy, OnOff(NGLSDYNAReader::GetLegacyReader())},
        // Port 1 of the loopback refuses at once: nothing is opened.
        {kNGCmdInternalOpenremote, "127.0.0.1, 1"},
        {kNGCmdInternalTestdir, dir + "dispatch-no-testdir.xml"},
        {kNGCmdInternalTestdircompare, dir + "dispatch-no-testdir.xml, t"},
        {kNGCmdInternalCmdTofile, dir + "dispatch-cmdinfo.txt"},
        {kNGCmdInternalPropdoc, dir + "dispatch-propdoc.html"},
        {kNGCmdInternalDumpxjf, "\"" + dir + "dispatch-no-such.xjf\""},
        {kNGCmdInternalBenchmark, "1"},
        {kNGCmdInternalStartdataserver, "4242"},
        {kNGCmdInternalStartdisplayserver, "4242"},
        {kNGCmdInternalDebuginfo,
         OnOff(XJAPIGetInfoHandler() && XJAPIGetInfoHandler()->IsDebugEnabled())},
        {kNGCmdInternalTbb, OnOff(XJAPIGetMultiThreading())},
        {kNGCmdInternalDebugtiming, OnOff(XJStepTimer::IsTimingEnabled())},
        {kNGCmdInternalFrvtest, "nosuchkey"},
        {kNGCmdInternalSptest, "nosuchsub"},
        {kNGCmdInternalPchtest, "nothing"},
    };
    // Listed and matched, not carried out.
    const std::set<int> notCarriedOut = {// Listed for its token, answers not available.
                                         kNGCmdInternalCmdList};
    // The FORGE command answers without a module, and with an error: no
    // FORGE database is open here.
    const std::set<int> answeredByTheTable = {kNGCmdTransvalor};

    RecordingHandler handler;
    ASSERT_TRUE(handler.Init());
    handler.SetStopOnError(false);
    // Inside the application's event loop: "exit" asks it to end, which
    // would otherwise mark the thread for every later test's loop.
    const auto runAll = [&]()
    {
        for (int i = 0; i < g_NGNumCommandRecords; ++i)
        {
            const NGCommandRecord& record = g_NGCommandRecords[i];
            auto given = arguments.find(record.id);
            XJString line(record.token);
            line += " ";
            line += given != arguments.end() ? given->second.c_str() : "on";
            handler.reached = -1;
            const unsigned int status = handler.ExecuteCommandLine(line);
            if (notCarriedOut.count(record.id))
            {
                EXPECT_EQ(status, unsigned(XJCommandHandlerBase::kStatusNotAvailable))
                    << record.token;
                EXPECT_EQ(handler.reached, -1) << record.token;
            }
            else if (answeredByTheTable.count(record.id))
            {
                EXPECT_EQ(status, unsigned(XJCommandHandlerBase::kStatusError)) << record.token;
                EXPECT_EQ(handler.reached, -1) << record.token;
            }
            else
            {
                EXPECT_NE(status, unsigned(XJCommandHandlerBase::kStatusNotAvailable))
                    << record.token;
                EXPECT_EQ(handler.reached, record.id) << record.token << " (status " << status
                                                      << "): " << window->Text().toStdString();
            }
            window.reset();
            window = std::make_unique<app_test_env::MessageWindowScope>();
            if (record.id == kNGCmdLog)
            {
                EXPECT_TRUE(handler.IsLogging());
            }
        }
        QCoreApplication::exit(0);
    };
    QTimer::singleShot(0, runAll);
    QCoreApplication::exec();
    EXPECT_FALSE(handler.IsLogging());
    XJString close("project close");
    handler.ExecuteCommandLine(close);
}

} // namespace test_command_dispatch
