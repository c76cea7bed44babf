// The module of the internal and developer commands: regression runs,
// display-model regeneration, diagnostic switches, dumps, documentation
// writers, the remote-analysis connection, the server starts (which this
// build does not hold), the benchmark and the developer test drivers.
#ifndef NGCMINTERNAL_H
#define NGCMINTERNAL_H

#include "NGCommandModule.h"

#include <cstdio>

class XJParamParser;
class XJPart;
class XJString;
class XJView;

class NGCMInternal : public NGCommandModule
{
  public:
    NGCMInternal();
    ~NGCMInternal() override;

    // -- regression runs -------------------------------------------------------
    // Runs the named test of the definition file; the runner reports its own
    // progress, so the command always ends 256.
    unsigned int Testdir(const XJString& configFile, const XJString& testName, bool loadResults,
                         bool storeSnapshots, bool reducedSnapshots);
    unsigned int TestdirCommand(int commandID, XJParamParser& parser);
    // With exitWithCode the event loop ends: 0 for equal runs, 1 otherwise.
    unsigned int Testdircompare(const XJString& configFile, const XJString& testName,
                                bool exitWithCode);
    unsigned int TestdircompareCommand(int commandID, XJParamParser& parser);

    // -- display model ---------------------------------------------------------
    unsigned int Generate(bool recreateAll, bool forceInterfaceLoad);
    unsigned int GenerateCommand(int commandID, XJParamParser& parser);

    // -- diagnostic switches: "on..." on, "of..." off (case counts) -------------
    // Other texts toggle.
    unsigned int Debuginfo(const XJString& text);
    // Other texts switch on.
    unsigned int Drawdebuginfo(const XJString& text);
    // Other texts toggle.
    unsigned int Tbb(const XJString& text);
    // Other texts switch on.
    unsigned int Debugtiming(const XJString& text);
    // "off" (any case) switches the LS-DYNA front-end's legacy reader off,
    // any other word or none switches it on, for files opened afterwards.
    unsigned int LsdynaLegacy(const XJString& word);

    // -- command list and documentation ----------------------------------------
    // Answers "not available".
    unsigned int CmdList(const XJString& ignored);
    // A blank name writes "cmdinfo.txt".
    unsigned int CmdTofile(const XJString& fileName);
    unsigned int Propdoc(const XJString& fileName);
    // "internal htmldoc <relative path>": writes the HTML help set into that
    // folder (its own source file, beside the help-set writer).
    unsigned int Htmldoc(const XJString& path);

    // -- dumps -----------------------------------------------------------------
    unsigned int Dumpdbinfo();
    // Writes "<file>.txt" beside the file; 16 when that could not be done.
    unsigned int Dumpxjf(const XJString& fileName, bool readBlocks);
    unsigned int DumpxjfCommand(int commandID, XJParamParser& parser);
    unsigned int Dumprenderinfo();
    // Not on this platform: the error, and 16.
    unsigned int Dumppovray(const XJString& ignored);
    // Appends one part of the view, as drawn, to a scene file in the POV-Ray
    // language (NGPovRayWriter.cpp). False, with the reason in errorText
    // (emptied for an invisible part), when the part was skipped.
    static bool WritePovRayPart(FILE* file, XJView* view, XJPart* part, int partIndex,
                                int secondIndex, int step, const XJString& outputDirectory,
                                XJString* errorText);

    // -- remote analysis and servers -------------------------------------------
    // Opens the analysis of the data server at host and port as a remote
    // database.
    unsigned int Openremote(const XJString& host, int port);
    // "internal openremote [<host>], [<port>]": the remote-host and port
    // settings for what is left out; ports outside 1..65535 refused.
    unsigned int OpenremoteCommand(int commandID, XJParamParser& parser);
    unsigned int Startdataserver(int port, bool flag);
    unsigned int StartdataserverCommand(int commandID, XJParamParser& parser);
    unsigned int Startdisplayserver(int port);
    unsigned int StartdisplayserverCommand(int commandID, XJParamParser& parser);

    // -- platform-bound ----------------------------------------------------------
    unsigned int VdmmetaCommand(int commandID, XJParamParser& parser);
    unsigned int VdmmetaCurrentCommand(int commandID, XJParamParser& parser);

    // -- benchmark ----------------------------------------------------------------
    // Draws the active view redraws times; counts below 1 are refused.
    unsigned int Benchmark(int redraws);
    unsigned int BenchmarkCommand(int commandID, XJParamParser& parser);
    // What the last benchmark measured: milliseconds of processor time in
    // all, per draw, and the polygons of the frame drawn.
    struct BenchmarkResult
    {
        int redraws = 0;
        double elapsedMs = 0.0;
        double averageMs = 0.0;
        long long polygons = 0;
    };
    const BenchmarkResult& GetLastBenchmark() const { return m_lastBenchmark; }

    // -- test commands --------------------------------------------------------------
    unsigned int Pchtest(const XJString& text);
    // The developer test driver (NGDeveloperTests.cpp).
    unsigned int Frvtest(const XJString& text);
    unsigned int Sehtest(const XJString& ignored);
    unsigned int Fbtest(const XJString& ignored);
    unsigned int Sptest(const XJString& text);

    // The largest block the memory test of the test driver takes, in
    // millions of bytes.
    enum
    {
        kMaxMemoryTestMillions = 1024
    };

    // What the remote and server commands use without parameters; the
    // settings "Internal/RemoteHost", "Internal/RemotePort" and
    // "Internal/ServerPort" override them.
    static const char* const kDefaultRemoteHost;
    enum
    {
        kDefaultRemotePort = 4242,
        kDefaultServerPort = 4242,
        kDefaultBenchmarkRedraws = 10
    };
    static XJString GetRemoteHostSetting();
    static int GetRemotePortSetting();
    static int GetServerPortSetting();

  private:
    // "internal pchtest dumppropertygroups|readpropertygroups [file]".
    unsigned int PropertyGroupFileTest(bool dump, const XJString& fileName);
    // "internal sptest" switches only it reads.
    bool m_bAADraw = true;
    int m_iAASamples = 0;
    bool m_bOptimize = true;
    bool m_bVectorDrawer = false;
    BenchmarkResult m_lastBenchmark;
};

#endif
