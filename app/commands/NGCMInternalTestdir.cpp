// The regression runs of the internal module, beside the runner they drive:
// the runner works through the application, which the module's own source
// need not pull in for it.
#include "NGCMInternal.h"

#include "NGCMGlobal.h"
#include "NGCommandIds.h"
#include "NGRegression.h"

#include "XJOParamParser.h"
#include "XJOString.h"

unsigned int NGCMInternal::Testdir(const XJString& configFile, const XJString& testName,
                                   bool loadResults, bool storeSnapshots, bool reducedSnapshots)
{
    NGCommandScope scope(this, kNGCmdInternalTestdir);
    LogCommandFormatted("\"%s\", \"%s\", %s, %s, %s", ~configFile, ~testName,
                        loadResults ? "on" : "off", storeSnapshots ? "on" : "off",
                        reducedSnapshots ? "on" : "off");
    NGTestDir definition;
    XJString why;
    // Worded as the comparison words it.
    if (!definition.Load(configFile, &why))
        return PrintWarning("Error reading testdir config file.\nError: %s", ~why);
    // Saved whether the run went or not: a run whose directory was made
    // stays recorded, and the definition file is what the runner wrote.
    definition.Run(testName, loadResults, storeSnapshots, false, reducedSnapshots);
    XJString unwritten;
    if (!definition.Save(configFile, &unwritten))
        return PrintWarning("Error writing testdir config file %s: %s", ~configFile, ~unwritten);
    return kStatusSuccess;
}

unsigned int NGCMInternal::TestdirCommand(int, XJParamParser& parser)
{
    XJString config, name;
    XJTristate load = 0, store = 0, reduced = 0;
    if (!parser.GetFirstParam(config, true))
        return kStatusError;
    parser.GetNextParam(name, false);
    if ((!parser.GetNextParam(load) || !parser.GetNextParam(store) ||
         !parser.GetNextParam(reduced)) &&
        parser.HasError())
        return kStatusError;
    return Testdir(config, name, load == 1, store == 1, reduced == 1);
}

unsigned int NGCMInternal::Testdircompare(const XJString& configFile, const XJString& testName,
                                          bool exitWithCode)
{
    NGCommandScope scope(this, kNGCmdInternalTestdircompare);
    LogCommandFormatted("\"%s\", \"%s\", %s", ~configFile, ~testName, exitWithCode ? "on" : "off");
    XJString why;
    const bool equal = NGTestDirCompareRuns(configFile, testName, why);
    if (equal)
    {
        PrintInfo("Given run is equal to the reference run: %s", ~testName);
        if (exitWithCode)
            NGCMGlobal::RequestEventLoopExit(0);
        return kStatusSuccess;
    }
    if (!exitWithCode)
        return ReportError("%s", ~why);
    NGCMGlobal::RequestEventLoopExit(1);
    return kStatusSuccess;
}

unsigned int NGCMInternal::TestdircompareCommand(int, XJParamParser& parser)
{
    XJString config, name;
    XJTristate exitCode = 0;
    if (!parser.GetFirstParam(config, true) || !parser.GetNextParam(name, true))
        return kStatusError;
    if (!parser.GetNextParam(exitCode) && parser.HasError())
        return kStatusError;
    return Testdircompare(config, name, exitCode == 1);

}
