/*
 * Carries out the internal commands for developers: diagnostic switches, dumps, server starts, a
 * redraw benchmark and small tests. Methods ending in Command read parameters from an
 * XJParamParser, fill gaps from presets or stored settings and call the plain method of the same
 * name, which does the work. The plain methods fetch the active case or view, return early when it
 * is missing, and report through the base class. Sptest and Benchmark also keep results in members
 * of the module. File writers go through an output file with a temporary name or ask for a refusal
 * text, so that the reason for a failure reaches the message.
 */
#include "NGCMInternal.h"

#include "NGCommandHandler.h"
#include "NGCommandIds.h"
#include "NGCommandTable.h"
#include "NGGlobals.h"
#include "NGLSDYNAReader.h"
#include "NGOutputFiles.h"
#include "NGPovRayWriter.h"
#include "NGSettings.h"
#include "NGVdmFrontEnds.h"
#include "NGViewCase.h"
#include "NGViewports.h"

#include "XJOAPIProperties.h"
#include "XJOClock.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOOutputFile.h"
#include "XJOParamParser.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOPart.h"
#include "XJOPartCtxObj.h"
#include "XJORenderContext.h"
#include "XJORenderSettings.h"
#include "XJOString.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFParser.h"
#include "XJPropertyGroupFile.h"
#include "XJReporterTables.h"

#include <QCoreApplication>

#include <GL/gl.h>

#include <cstring>
#include <string>

namespace ng_cm_internal
{
// Where the property-group dump goes when no file is named: the working
// folder, as for the other dumps of this module.
const char* const kPropertyGroupFile = "propertygroups.pgf";

// The diagnostic switches look only at the beginning of their text, with
// letter case counting: 1 for "on...", 0 for "of...", -1 for anything else.
int SwitchOfText(const XJString& text)
{
    // "on" and "once" give 1, "off" gives 0, and "On", " on" and an empty text give -1. The
    // callers treat -1 differently: Debuginfo and Tbb turn their switch over, while Drawdebuginfo
    // and Debugtiming switch on.
    const char* p = ~text;
    if (std::strncmp(p, "on", 2) == 0)
        return 1;
    if (std::strncmp(p, "of", 2) == 0)
        return 0;
    return -1;
}

// First word (blank, tab or comma separated) and what follows it, trimmed.
void SplitFirstWord(const XJString& text, XJString& first, XJString& rest)
{
    // Works on a copy, so first or rest may be the same object as text. For the text open,
    // Model.xjf the word ends at index 4, first becomes open and rest becomes Model.xjf with its
    // leading blank trimmed.
    const std::string s(~text);
    const char* separators = " \t,";
    const size_t begin = s.find_first_not_of(separators);
    // An empty text, or one made of separators only, has no first word; both results are emptied
    // so that no earlier content remains.
    if (begin == std::string::npos)
    {
        first = "";
        rest = "";
        return;
    }
    const size_t end = s.find_first_of(separators, begin);
    first = s.substr(begin, end == std::string::npos ? std::string::npos : end - begin).c_str();
    // When the separator is the last character, end + 1 equals the length, which substr accepts
    // and answers with an empty string.
    XJString remainder(end == std::string::npos ? "" : s.substr(end + 1).c_str());
    remainder.Trim();
    rest = remainder;
}

// "internal sptest" on/off values: 1, 0, -1 for an empty value, else the
// sub-command's default.
int SpOnOff(const XJString& value, int fallback)
{
    // Callers test the result against 0, so a sub-command given without a value acts as on.
    // Otherwise only the first character counts: "yes" and "True" give 1, "no" gives 0.
    if (value.IsEmpty())
        return -1;
    switch ((~value)[0])
    {
    case '1':
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return 1;
    case '0':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return 0;
    default:
        return fallback;
    }
}

// "[<port>], [<on | off>]" of the server starts: a port outside 1..65535 is
// refused, since the socket would take it modulo 16 bits. Both may be left out.
bool ReadPortAndSwitch(XJParamParser& parser, int& port, XJTristate& flag)
{
    // A false return alone only means that the parameter was left out; HasError tells a bad value
    // from a missing one. Callers therefore preset port and flag before the call.
    if (!parser.GetFirstParam(port, XJParamParser::kOptional, 1, 65535) && parser.HasError())
        return false;
    return parser.GetNextParam(flag) || !parser.HasError();
}

// The server starts of this build hold no server.
bool DataServerStart(XJDatabase*, unsigned short, bool)
{
    // Sends Startdataserver to its error report, so the command fails visibly instead of
    // announcing a server.
    return false;
}
bool DisplayServerStart(XJDatabase*, XJFrameSet*, unsigned short)
{
    return false;
}
} // namespace ng_cm_internal

namespace nci = ng_cm_internal;

NGCMInternal::NGCMInternal()
{
    SetClassName("NGCMInternal");
}

NGCMInternal::~NGCMInternal() = default;

// ---------------------------------------------------------------------------
// Settings

const char* const NGCMInternal::kDefaultRemoteHost = "127.0.0.1";

// Falls back to the default when there are no settings, no entry or a blank entry.
// OpenremoteCommand uses it when the command names no host.
XJString NGCMInternal::GetRemoteHostSetting()
{
    XJString host;
    NGSettings* settings = NGGetSettings();
    if (settings && settings->ReadString("Internal/RemoteHost", host) && !host.IsBlank())
        return host;
    return kDefaultRemoteHost;
}

// A stored number is checked as strictly as a typed one: 0 or 70000 in the settings gives the
// default port, not a value that Openremote would refuse.
int NGCMInternal::GetRemotePortSetting()
{
    int port = 0;
    NGSettings* settings = NGGetSettings();
    if (settings && settings->ReadInt("Internal/RemotePort", port) && port >= 1 && port <= 65535)
        return port;
    return kDefaultRemotePort;
}

// Shared by the data server and display server commands as their preset port. The range test
// matters because those starts narrow the port to 16 bits without a check of their own.
int NGCMInternal::GetServerPortSetting()
{
    int port = 0;
    NGSettings* settings = NGGetSettings();
    if (settings && settings->ReadInt("Internal/ServerPort", port) && port >= 1 && port <= 65535)
        return port;
    return kDefaultServerPort;
}

// ---------------------------------------------------------------------------
// Display model

unsigned int NGCMInternal::Generate(bool recreateAll, bool forceInterfaceLoad)
{
    NGCommandScope scope(this, kNGCmdInternalGenerate);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kStatusNotStarted;
    // Logged before the work starts, so the entry is there even when the generation fails.
    LogCommandFormatted("%s, %s", recreateAll ? "on" : "off", forceInterfaceLoad ? "on" : "off");
    PrintInfo("Generating display model...");
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    if (!generator)
        return ReportError("Error generating display model");
    // The generator is handed to the error report on failure, so the report can draw on the object
    // that failed and not just on the fixed text.
    if (!generator->GenerateDisplayModel(nullptr, -1, recreateAll, forceInterfaceLoad))
        return ReportErrorObject(generator, "Error generating display model");
    return PrintInfo("Done generating display model");
}

unsigned int NGCMInternal::GenerateCommand(int, XJParamParser& parser)
{
    XJTristate recreate = 0, force = 0;
    // Both parameters may be left out: no arguments gives Generate(false, false), and a single
    // "on" gives Generate(true, false). When the first is missing the second is not read. Only a
    // parser error stops the command.
    if ((!parser.GetFirstParam(recreate) || !parser.GetNextParam(force)) && parser.HasError())
        return kStatusError;
    return Generate(recreate == 1, force == 1);
}

// ---------------------------------------------------------------------------
// Diagnostic switches

unsigned int NGCMInternal::Debuginfo(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalDebuginfo);
    XJInfoHandler* handler = XJAPIGetInfoHandler();
    const bool was = handler && handler->IsDebugEnabled();
    const int asked = nci::SwitchOfText(text);
    // Text that is neither on nor off turns the present state over; the state is read before the
    // text is judged.
    const bool on = asked < 0 ? !was : asked == 1;
    if (handler)
        handler->SetDebugEnabled(on);
    LogCommandOnOff(on);
    return PrintInfo("Detailed information %s", on ? "enabled" : "disabled");
}

unsigned int NGCMInternal::Drawdebuginfo(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalDrawdebuginfo);
    // Only text beginning with "of" switches off; an empty text switches on and does not turn the
    // state over. The setting goes to each view that exists at this moment.
    const bool on = nci::SwitchOfText(text) != 0;
    if (XJViewManager* views = GetViewManager())
    {
        for (int i = 0; i < views->GetNumViews(); ++i)
        {
            if (XJView* view = views->GetView(i))
            {
                view->SetDebugInfo(on);
                view->RequestRedraw(false);
            }
        }
    }
    LogCommandOnOff(on);
    return PrintInfo("Debug information win view %s", on ? "enabled" : "disabled");
}

unsigned int NGCMInternal::Tbb(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalTbb);
    const int asked = nci::SwitchOfText(text);
    // Turns the current setting over when the text says neither on nor off, as Debuginfo does.
    const bool on = asked < 0 ? !XJAPIGetMultiThreading() : asked == 1;
    XJAPISetMultiThreading(on);
    LogCommandOnOff(on);
    return PrintInfo("Use of TBB %s", on ? "enabled" : "disabled");
}

unsigned int NGCMInternal::Debugtiming(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalDebugtiming);
    // Follows the rule of Drawdebuginfo: anything not beginning with "of" enables the timing.
    const bool on = nci::SwitchOfText(text) != 0;
    XJStepTimer::SetTimingEnabled(on);
    LogCommandOnOff(on);
    return PrintInfo("Debug timing info %s", on ? "enabled" : "disabled");
}

unsigned int NGCMInternal::LsdynaLegacy(const XJString& word)
{
    NGCommandScope scope(this, kNGCmdInternalLsdynaLegacy);
    XJString lower(word);
    lower.MakeLower();
    // Compares the whole word in lower case, so "OFF" switches off, but "of" and an empty word
    // switch on. SwitchOfText would judge "of" the other way.
    const bool on = lower != "off";
    NGLSDYNAReader::SetLegacyReader(on ? 1 : 0);
    LogCommandOnOff(on);
    return PrintInfo("Legacy LS-DYNA reader turned %s", on ? "on" : "off");
}

// ---------------------------------------------------------------------------
// Command list and documentation

unsigned int NGCMInternal::CmdList(const XJString&)
{
    // Kept in the table for its token; the listing itself was never made.
    return XJCommandHandlerBase::kStatusNotAvailable;
}

unsigned int NGCMInternal::CmdTofile(const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdInternalCmdTofile);
    XJString name(fileName);
    name.Trim();
    if (name.IsEmpty())
        name = "cmdinfo.txt";
    // Logged after trimming and after the default is filled in, so the log names the file that was
    // really asked for.
    LogCommandQuoted(name);
    NGCommandHandler* handler = GetCommandHandler();
    NGCommandTable* table = handler ? handler->GetCommandTable() : nullptr;
    XJString refused;
    // Taken before the write, so that NGOutputReasonSince looks only at failures counted from here
    // on and does not blame an older one.
    const unsigned long failedBefore = XJOutputFailureCount();
    // A missing table skips the write and leaves refused blank, which leads to the general
    // message. A refusal text set by the write is reported by itself instead.
    if (!table || !table->WriteCommandList(name, &refused))
        return refused.IsBlank()
                   ? ReportError("%s", ~NGOutputFailureText(
                                           XJString::Format(
                                               "Error exporting command list to file %s", ~name),
                                           NGOutputReasonSince(failedBefore)))
                   : ReportError("%s", ~refused);
    return PrintInfo("Command list exported to file %s", ~name);
}

unsigned int NGCMInternal::Propdoc(const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdInternalPropdoc);
    LogCommandQuoted(fileName);
    XJAPIProperties* properties = XJGetAPIProperties();
    if (!properties)
        return kStatusError;
    // Without a name the engine writes its own default file.
    if (fileName.IsBlank())
        return properties->WriteDocumentationFile(fileName) ? kStatusSuccess : kStatusError;
    // Built ahead of the write because both error paths below add their reason to the same
    // sentence.
    const XJString failed =
        XJString::Format("Error writing the property documentation to %s", ~fileName);
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError("%s", ~NGOutputNotBegunText(out, failed));
    // The engine writes to the temporary name, not to fileName, and its result goes to Commit.
    // Begin has to succeed before the temporary name is used.
    if (!out.Commit(properties->WriteDocumentationFile(out.GetTempName()) != 0))
        return ReportError("%s", ~NGOutputFailedText(out, failed));
    return kStatusSuccess;
}

// ---------------------------------------------------------------------------
// Dumps

unsigned int NGCMInternal::Dumpdbinfo()
{
    NGCommandScope scope(this, kNGCmdInternalDumpdbinfo);
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kStatusError;
    // Each link from case to database to metadata may be missing. The command is logged only when
    // all are present, just before the dump.
    XJDatabase* database = viewCase->GetDatabase();
    XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    if (!metaData)
        return kStatusError;
    LogCommand();
    metaData->Dump();
    return kStatusSuccess;
}

unsigned int NGCMInternal::Dumpxjf(const XJString& fileName, bool readBlocks)
{
    NGCommandScope scope(this, kNGCmdInternalDumpxjf);
    LogCommandFormatted("\"%s\", %s", ~fileName, readBlocks ? "on" : "off");
    // The parser works from the file name, so neither a project nor an active view is needed.
    XJFParser parser(GetAPIInstance(), fileName);
    // A dump that could not be written, or stopped at a bad block, is a
    // failure the caller must see (an exit-on-error command file stops).
    if (!parser.DumpContents(readBlocks))
        return ReportErrorObject(&parser, "Error dumping file contents of %s", ~fileName);
    return PrintInfo("File contents dumped");
}

unsigned int NGCMInternal::DumpxjfCommand(int, XJParamParser& parser)
{
    XJString fileName;
    // Preset to on: blocks are read unless the command switches that off. The file name has no
    // such preset, so failing to read it ends the command at once.
    XJTristate readBlocks = 1;
    if (!parser.GetFirstParam(fileName, true, XJParamParser::kReadNextQuoted))
        return kStatusError;
    if (!parser.GetNextParam(readBlocks) && parser.HasError())
        return kStatusError;
    return Dumpxjf(fileName, readBlocks != 0);
}

unsigned int NGCMInternal::Dumprenderinfo()
{
    NGCommandScope scope(this, kNGCmdInternalDumprenderinfo);
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusError;
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    XJFrame* frame = view->GetCurrentFrame();
    if (!frameSet || !frame)
        return ReportError("No current view case or frame");
    const int numParts = frame->GetNumParts();
    // The frame set need not be an NGViewCase; the cast then gives null and the name is printed as
    // an empty string.
    const NGViewCase* viewCase = dynamic_cast<const NGViewCase*>(frameSet);
    PrintInfo("Doing dump of view: '%s', view case: '%s' with %d parts", ~view->GetTitle(),
              viewCase ? ~viewCase->GetName() : "", numParts);
    XJDrawContext* drawContext = view->GetDrawContext();
    // Looked up by the frame set's id in the view's own draw context. Without that entry there is
    // no drawing state to report for the parts, so the dump ends here.
    XJFrameSetCtxObj* context =
        drawContext ? drawContext->FindFrameSetContext(frameSet->GetID()) : nullptr;
    if (!context)
        return ReportError("Missing frame set context object");
    for (int i = 0; i < numParts; ++i)
    {
        const XJPart* part = frame->GetPart(i);
        const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
        XJString polyType("?");
        if (ifs && ifs->GetIFS())
        {
            // The size 255 is printed as "m", another non-zero size such as 4 as its number, and 0
            // leaves the question mark.
            const int size = ifs->GetNumNodesPerPolygon();
            if (size == 255)
                polyType = "m";
            else if (size != 0)
                polyType = XJString::Format("%d", size);
        }
        // The context may hold fewer parts than the frame. The order of the tests keeps the index
        // in range and the pointer non-null before GetMode is called.
        const bool vbo = i < context->GetNumParts() && context->GetPart(i) &&
                         context->GetPart(i)->GetMode() == XJPartCtxObj::kBuilt;
        // Numbers start at 1 in the output, so frame index 0 appears as part 1. A missing part
        // still gets its line, with 0 polygons.
        PrintInfo("  part %d: polyType=%s, vboGen=%s, numPolys=%d", i + 1, ~polyType,
                  vbo ? "y" : "n", part ? part->GetNumPolygons() : 0);
    }
    return kStatusSuccess;
}

unsigned int NGCMInternal::Dumppovray(const XJString&)
{
    NGCommandScope scope(this, kNGCmdInternalDumppovray);
    // Nothing was exported: a failure, so that exit-on-error sees it.
    return ReportError("POV-Ray export not supported for Linux or Unix platforms.");
}

// ---------------------------------------------------------------------------
// Remote analysis and servers

unsigned int NGCMInternal::Openremote(const XJString& host, int port)
{
    NGCommandScope scope(this, kNGCmdInternalOpenremote);
    // Repeated here although OpenremoteCommand limits the port too, because a direct caller has no
    // parser in front. It keeps the cast below from losing bits.
    if (port < 1 || port > 65535)
        return ReportError("Port %d is outside 1 to 65535", port);
    const unsigned short port16 = static_cast<unsigned short>(port);
    PrintInfo("Connecting to remote server...");
    if (!GetApplication() || !NGOpenRemoteAnalysis(host, port16))
        return ReportError("Error connecting to server");
    return PrintInfo("Connect to server: %s on port %d", ~host, int(port16));
}

unsigned int NGCMInternal::OpenremoteCommand(int, XJParamParser& parser)
{
    XJString host;
    // Read before parsing so that a command without a port keeps the stored one. A missing or
    // blank host is replaced in the same way.
    int port = GetRemotePortSetting();
    if (!parser.GetFirstParam(host, false) || host.IsBlank())
        host = GetRemoteHostSetting();
    // A port past 16 bits would wrap onto another one (70000 onto 4464).
    if (!parser.GetNextParam(port, XJParamParser::kOptional, 1, 65535) && parser.HasError())
        return kStatusError;
    return Openremote(host, port);
}

unsigned int NGCMInternal::Startdataserver(int port, bool flag)
{
    NGCommandScope scope(this, kNGCmdInternalStartdataserver);
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return 0;
    XJDatabase* database = viewCase->GetDatabase();
    if (!database)
        return ReportError("No db loaded");
    // The port has to lie in 1 to 65535 on entry, since the cast below keeps only its low 16 bits.
    // StartdataserverCommand gets it through ReadPortAndSwitch.
    LogCommandFormatted("%d, %s", port, flag ? "on" : "off");
    if (!nci::DataServerStart(database, static_cast<unsigned short>(port), flag))
        return ReportError("Error starting Sorvane for current interface");
    return PrintInfo("Starting Sorvane for current interface on port %d", port);
}

unsigned int NGCMInternal::StartdataserverCommand(int, XJParamParser& parser)
{
    int port = GetServerPortSetting();
    XJTristate flag = 0;
    if (!nci::ReadPortAndSwitch(parser, port, flag))
        return kStatusError;
    // Only an explicit 1 counts as on; 255 is passed as off.
    return Startdataserver(port, flag == 1);
}

unsigned int NGCMInternal::Startdisplayserver(int port)
{
    NGCommandScope scope(this, kNGCmdInternalStartdisplayserver);
    NGViewCase* viewCase = GetActiveCase(true);
    // Needs an active view besides the case, unlike Startdataserver; lacking either, it returns
    // before anything is logged.
    if (!viewCase || !GetActiveView(true))
        return 0;
    XJDatabase* database = viewCase->GetDatabase();
    if (!database)
        return ReportError("No db loaded");
    LogCommandInt(port);
    if (!nci::DisplayServerStart(database, viewCase, static_cast<unsigned short>(port)))
        return ReportError("Error starting Sorvane in Display Model Mode(tm)");
    return PrintInfo("Starting Sorvane in Display Model Mode(tm) on port %d", port);
}

unsigned int NGCMInternal::StartdisplayserverCommand(int, XJParamParser& parser)
{
    int port = GetServerPortSetting();
    // The switch is read and dropped, so the command accepts the same arguments as the data server
    // start and still rejects a malformed one.
    XJTristate unused = 0;
    if (!nci::ReadPortAndSwitch(parser, port, unused))
        return kStatusError;
    return Startdisplayserver(port);
}

// ---------------------------------------------------------------------------
// Platform-bound

unsigned int NGCMInternal::VdmmetaCommand(int, XJParamParser& parser)
{
    XJString input, type, verbose, exportText, output;
    int datasetIndex = 0;
    // The values are read only to step through the arguments in order; none is used afterwards.
    // The one parse result that matters is the dataset index, where an error returns before the
    // scope is opened.
    parser.GetFirstParam(input, false);
    parser.GetNextParam(type, false);
    parser.GetNextParam(verbose, false);
    parser.GetNextParam(exportText, false);
    if (!parser.GetNextParam(datasetIndex) && parser.HasError())
        return kStatusError;
    parser.GetNextParam(output, false);
    NGCommandScope scope(this, kNGCmdInternalVdmmeta);
    return PrintInfo("This command is available on Windows only.");
}

unsigned int NGCMInternal::VdmmetaCurrentCommand(int, XJParamParser& parser)
{
    XJString verbose, exportText, output;
    parser.GetFirstParam(verbose, false);
    parser.GetNextParam(exportText, false);
    parser.GetNextParam(output, false);
    NGCommandScope scope(this, kNGCmdInternalVdmmetaCurrent);
    // Unlike VdmmetaCommand, this one asks for a project before it gives the platform message.
    if (!RequireProject())
        return kStatusNotStarted;
    return PrintInfo("This command is available on Windows only.");
}

// ---------------------------------------------------------------------------
// Benchmark

unsigned int NGCMInternal::Benchmark(int redraws)
{
    NGCommandScope scope(this, kNGCmdInternalBenchmark);
    NGViewCase* viewCase = GetActiveCase(true);
    XJView* view = viewCase ? GetActiveView(true) : nullptr;
    if (!viewCase || !view)
        return ReportError("No data");
    XJFrame* frame = view->GetCurrentFrame();
    if (!frame)
        return ReportError("No current frame");
    // The average divides by the count.
    if (redraws < 1)
        return ReportError("The number of redraws must be at least 1 (%d given)", redraws);
    LogCommandInt(redraws);

    // Started after the checks and the log entry, so that neither is part of the measured time.
    XJClockTimer clock;
    // Calls Draw directly; RequestRedraw would only ask for a redraw and leave the loop nothing to
    // time.
    for (int i = 0; i < redraws; ++i)
        view->Draw(false, false);
    // Read before the parts are walked, so counting polygons does not lengthen the measured time.
    // The count covers one frame, not all the redraws.
    const double elapsed = double(clock.GetElapsedMs());
    long long polygons = 0;
    for (int i = 0; i < frame->GetNumParts(); ++i)
        if (const XJPart* part = frame->GetPart(i))
            polygons += part->GetNumPolygons();

    // Stored before the messages, so the last result is kept even when the draws were too fast to
    // give a rate.
    m_lastBenchmark.redraws = redraws;
    m_lastBenchmark.elapsedMs = elapsed;
    m_lastBenchmark.averageMs = elapsed / redraws;
    m_lastBenchmark.polygons = polygons;
    const double average = m_lastBenchmark.averageMs;
    // The clock counts whole milliseconds: draws faster than that in all
    // have no rate to show.
    if (average <= 0.0)
        return PrintInfo("#Redraws: %d - Time used: %d - Avg draw time: %.2f (too fast to time)"
                         "\nNum polys: %lld",
                         redraws, int(elapsed), average, polygons);
    // With 100 redraws in 500 ms the average is 5.00 ms, or 200.00 FPS. A frame of 2000000
    // polygons then gives 2000000 / (1000 * 5) = 400 million polygons per second.
    return PrintInfo("#Redraws: %d - Time used: %d - Avg draw time: %.2f (%.2f FPS)"
                     "\nNum polys: %lld - Mill. polys per second: %.3f",
                     redraws, int(elapsed), average, 1000.0 / average, polygons,
                     double(polygons) / (1000.0 * average));
}

unsigned int NGCMInternal::BenchmarkCommand(int, XJParamParser& parser)
{
    // The default applies when no count is given. A count below 1 passes through here and is
    // refused by Benchmark.
    int redraws = kDefaultBenchmarkRedraws;
    if (!parser.GetFirstParam(redraws) && parser.HasError())
        return kStatusError;
    return Benchmark(redraws);
}

// ---------------------------------------------------------------------------
// Test commands

unsigned int NGCMInternal::Sehtest(const XJString&)
{
    NGCommandScope scope(this, kNGCmdInternalSehtest);
    return PrintInfo("SEH test done");
}

unsigned int NGCMInternal::Fbtest(const XJString&)
{
    NGCommandScope scope(this, kNGCmdInternalFbtest);
    return PrintInfo("FBTest: Unrecognized command!");
}

unsigned int NGCMInternal::Pchtest(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalPchtest);
    // The fixed phrases are matched against the whole text, trimmed and in lower case. first and
    // rest come from the untouched text, so that file names keep their letter case.
    XJString lower(text);
    lower.Trim();
    lower.MakeLower();
    XJString first, rest;
    nci::SplitFirstWord(text, first, rest);
    if (lower == "multifluent on")
    {
        NGFLUMeshFileReader::SetMultiFileReading(true);
        return PrintInfo("Reading of multiple FLUENT files in a folder as timesteps enabled.");
    }
    if (lower == "multifluent off")
    {
        NGFLUMeshFileReader::SetMultiFileReading(false);
        return PrintInfo("Reading of multiple FLUENT files in a folder as timesteps disabled.");
    }
    if (lower == "filefilters")
    {
        // Without an application object only the heading is printed, and the command still
        // succeeds.
        PrintInfo("%s", ~(XJString("File filters\n") +
                          (GetApplication() ? NGGetFileFilters() : XJString(""))));
        return kStatusSuccess;
    }
    // Compared with its letter case, so "Open" is not taken; the property group words below are
    // lowered first.
    if (first == "open")
    {
        if (GetApplication())
            NGOpenFile(rest, 0);
    }
    // Self-checks of the report builder's tables.
    if (lower == "macrotable" || lower == "tabledata")
    {
        bool passed = false;
        if (lower == "macrotable")
        {
            XJReporterMacroTable macros;
            passed = macros.FillSample();
        }
        else
        {
            XJReporterTableData table;
            // The row and column counts are tested before the cell is read, and GetRow(1) is
            // tested before it is dereferenced. Indices start at 0, so this checks the third cell
            // of the second row.
            passed = table.FillSample() && table.GetRowCount() == 3 &&
                     table.GetColumnCount() == 3 && table.GetRow(1) &&
                     (*table.GetRow(1))[2] == "32";
        }
        return PrintInfo("%s", passed ? "Test passed!" : "Test failed");
    }
    // The property groups of the active view and its frame set, written to
    // a file and read back onto them.
    XJString word(first);
    word.MakeLower();
    if (word == "dumppropertygroups" || word == "readpropertygroups")
    {
        std::string file(~rest);
        // Takes off one enclosing pair of quotes: "my groups.pgf" loses them, and an empty pair
        // leads to the default name. The size test keeps a lone quote from counting as both ends.
        if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
            file = file.substr(1, file.size() - 2);
        if (file.empty())
            file = nci::kPropertyGroupFile;
        return PropertyGroupFileTest(word == "dumppropertygroups", XJString(file.c_str()));
    }
    return kStatusSuccess;
}

unsigned int NGCMInternal::PropertyGroupFileTest(bool dump, const XJString& fileName)
{
    XJView* view = GetActiveView(true);
    // The frame set is optional: with a view alone, only the view's groups are written or applied.
    XJFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    if (!view)
        return kStatusError;
    if (dump)
    {
        XJPropertyGroupAPI groups;
        groups.SetGroupType(100);
        // The view and the frame set add to the same collection, so one file holds the groups of
        // both.
        view->GetAllPropertyGroups(groups);
        if (frameSet)
            frameSet->GetAllPropertyGroups(groups);
        // The dump leaves out the two kinds of group the file helper drops
        // (type 121, and 119 for target 3), as the developer dumps always did.
        XJPropertyGroupRemoveSubGroups(groups);
        // Reached after the sub-groups have been removed, so the file and the count in the closing
        // message both leave them out.
        const XJString failed = XJString::Format("Error writing property groups to %s", ~fileName);
        XJOutputFile out(fileName);
        if (!out.Begin())
            return ReportError("%s", ~NGOutputNotBegunText(out, failed));
        if (!out.Commit(XJWritePropertyGroupFile(out.GetTempName(), groups)))
            return ReportError("%s", ~NGOutputFailedText(out, failed));
        return PrintInfo("%d property groups written to %s", groups.GetNumSubGroups(), ~fileName);
    }
    XJPropertyGroupAPI groups;
    if (!XJReadPropertyGroupFile(fileName, groups))
        return ReportError("Error reading property groups from %s", ~fileName);
    groups.SetGroupType(100);
    view->ApplyAllPropertyGroups(groups);
    if (frameSet)
    {
        // Receives the full collection, just as the view did. The display model is then generated
        // with everything recreated and the interface load forced, before the redraw is requested.
        frameSet->ApplyAllPropertyGroups(groups);
        if (XJFrameGenerator* generator = frameSet->GetFrameGenerator())
            generator->GenerateDisplayModel(nullptr, -1, true, true);
    }
    view->RequestRedraw(false);
    return PrintInfo("%d property groups read from %s", groups.GetNumSubGroups(), ~fileName);
}

unsigned int NGCMInternal::Sptest(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalSptest);
    XJView* view = GetActiveView(true);
    NGViewCase* viewCase = GetActiveCase(true);
    // Both are required for each sub-command, even those that touch only the view or a member.
    if (!view || !viewCase)
        return kStatusError;
    XJString command, value;
    nci::SplitFirstWord(text, command, value);
    command.MakeLower();
    if (command == "aadraw")
    {
        // The current state is the fallback, so an unrecognised word changes nothing, while a
        // missing value switches on.
        const int v = nci::SpOnOff(value, m_bAADraw ? 1 : 0);
        m_bAADraw = v != 0;
        PrintInfo("AA draw = %s", m_bAADraw ? "yes" : "no");
    }
    else if (command == "aasamp")
    {
        int samples = m_iAASamples;
        // atoi gives 0 for text that is not a number. Without a value the stored count is kept and
        // shown again.
        if (!value.IsEmpty())
            samples = std::atoi(~value);
        m_iAASamples = samples;
        PrintInfo("Trying AA samp = %d", samples);
        XJDrawContext* drawContext = view->GetDrawContext();
        XJRenderContext* renderContext = drawContext ? drawContext->GetRenderContext() : nullptr;
        // glGetIntegerv answers for the current OpenGL context, so this view's context must be
        // made current before the two queries.
        if (renderContext && renderContext->MakeCurrent())
        {
            GLint buffers = 0, glSamples = 0;
            glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
            glGetIntegerv(GL_SAMPLES, &glSamples);
            PrintInfo("AA bufs=%d,  samples=%d", int(buffers), int(glSamples));
            view->RequestRedraw(false);
        }
        // Returns here because this branch has requested its own redraw and does not need the
        // common one at the end.
        return kStatusSuccess;
    }
    else if (command == "vbo")
    {
        const int v = nci::SpOnOff(value, 0);
        view->GetRenderSettings().SetUseVBO(v != 0);
        // The mask shows the -1 of a missing value as 255; 0 and 1 are printed unchanged.
        PrintInfo("VBO usage = %d", v & 0xff);
    }
    else if (command == "opt")
    {
        const int v = nci::SpOnOff(value, 0);
        m_bOptimize = v != 0;
        PrintInfo("Optimize = %d", v & 0xff);
    }
    else if (command == "sw")
    {
        const int v = nci::SpOnOff(value, 0);
        NGViewports* viewports = NGGetViewports();
        if (viewports)
            viewports->SetUseSoftwareRenderer(v != 0);
        // Prints the state read back from the viewports when they exist, and otherwise the masked
        // request.
        PrintInfo("Software = %d",
                  viewports ? int(viewports->GetUseSoftwareRenderer()) : (v & 0xff));
    }
    else if (command == "fov")
    {
        float degrees = view->GetFieldOfView();
        if (!value.IsEmpty())
            degrees = float(std::atof(~value));
        float nearDistance = 0.0f, farDistance = 0.0f;
        view->GetClipDistances(nearDistance, farDistance);
        // A perspective needs a near distance above 0 and a far one beyond it. When the view has
        // no such pair, 1 and 2 stand in so that the angle can still be set.
        if (nearDistance <= 0.0f || farDistance <= nearDistance)
        {
            nearDistance = 1.0f;
            farDistance = 2.0f;
        }
        view->SetPerspective(nearDistance, farDistance, degrees);
        PrintInfo("FOV = %f", double(degrees));
    }
    else if (command == "vd")
    {
        const int v = nci::SpOnOff(value, 0);
        m_bVectorDrawer = v == 0;
        PrintInfo("VectorDrawer = %s", v != 0 ? "enabled" : "disabled");
    }
    else
    {
        // An unknown word returns before the common redraw, so the view is left alone.
        ReportError("SP Test couldn't find sub command!");
        return kStatusNotStarted;
    }
    RedrawActiveView(false);
    return kStatusSuccess;
}

bool NGCMInternal::WritePovRayPart(FILE* file, XJView* view, XJPart* part, int partIndex,
                                   int secondIndex, int step, const XJString& outputDirectory,
                                   XJString* errorText)
{
    // A plain forward that uses none of the module's state; the text for a failure comes back
    // through errorText.
    return NGWritePovRayPart(file, view, part, partIndex, secondIndex, step, outputDirectory,
                             errorText);
}
