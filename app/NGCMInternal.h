// The module of the internal and developer commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMINTERNAL_H
#define NGCMINTERNAL_H

#include "NGCommandModule.h"

class XJParamParser;
class XJString;

class NGCMInternal : public NGCommandModule
{
  public:
    NGCMInternal();
    ~NGCMInternal() override;

    // "off" (any case) switches the LS-DYNA front-end's legacy reader off,
    // any other word or none switches it on, for files opened afterwards.
    unsigned int LsdynaLegacy(const XJString& word);
    // Opens the analysis of the data server at host and port as a remote
    // database; the port is taken as 16 bits, as the socket does.
    unsigned int Openremote(const XJString& host, int port);
    // "internal openremote [<host>], [<port>]": the defaults below for what
    // is left out.
    unsigned int OpenremoteCommand(int commandID, XJParamParser& parser);

    // "internal htmldoc <relative path>": writes the HTML help set into that
    // folder (its own source file, beside the help-set writer).
    unsigned int Htmldoc(const XJString& path);

    // What "internal openremote" uses without parameters.
    static const char* const kDefaultRemoteHost;
    enum
    {
        kDefaultRemotePort = 4242
    };
};

#endif
