/*
 * Carries out the developer commands: switching the legacy reader and connecting to a remote data
 * server. The parser form fills in defaults and checks the port, then hands over to the plain
 * form, which does the connecting.
 */
#include "NGCMInternal.h"

#include "NGApplication.h"
#include "NGCommandIds.h"
#include "NGLSDYNAReader.h"

#include "XJOParamParser.h"
#include "XJOString.h"

NGCMInternal::NGCMInternal()
{
    SetClassName("NGCMInternal");
}

NGCMInternal::~NGCMInternal() = default;

unsigned int NGCMInternal::LsdynaLegacy(const XJString& word)
{
    NGCommandScope scope(this, kNGCmdInternalLsdynaLegacy);
    // Only the word "off" counts, so "OFF" switches off while an empty or unknown word switches
    // on.
    XJString lower(word);
    lower.MakeLower();
    const bool on = lower != "off";
    NGLSDYNAReader::SetLegacyReader(on ? 1 : 0);
    LogCommandOnOff(on);
    return PrintInfo("Legacy LS-DYNA reader turned %s", on ? "on" : "off");
}

const char* const NGCMInternal::kDefaultRemoteHost = "127.0.0.1";

unsigned int NGCMInternal::Openremote(const XJString& host, int port)
{
    NGCommandScope scope(this, kNGCmdInternalOpenremote);
    const unsigned short port16 = static_cast<unsigned short>(port);
    PrintInfo("Connecting to remote server...");
    NGApplication* application = GetApplication();
    if (!application || !application->OpenRemoteAnalysis(host, port16))
        return ReportError("Error connecting to server");
    // Prints the narrowed port, the one really passed on.
    return PrintInfo("Connect to server: %s on port %d", ~host, int(port16));
}

unsigned int NGCMInternal::OpenremoteCommand(int, XJParamParser& parser)
{
    XJString host;
    // Stays at 4242 when no port is given; only a parser error ends the command.
    int port = kDefaultRemotePort;
    if (!parser.GetFirstParam(host, false) || host.IsBlank())
        host = kDefaultRemoteHost;
    // A port past 16 bits would wrap onto another one (70000 onto 4464).
    if (!parser.GetNextParam(port, XJParamParser::kOptional, 1, 65535) && parser.HasError())
        return kStatusError;
    return Openremote(host, port);
}
