// One command of the static table, and the operation it runs.
#ifndef NGCOMMANDRECORD_H
#define NGCOMMANDRECORD_H

class NGCommandHandler;
class NGCommandItem;
class XJParamParser;

// A command's operation: reads the command's parameters and runs the
// module operation the record names (NGCommandRuns.h).
typedef unsigned int (*NGCommandRun)(NGCommandHandler& handler, NGCommandItem& item,
                                     XJParamParser& parser);

struct NGCommandRecord
{
    int id;
    const char* token;
    int group;
    unsigned char minParams;
    const char* syntax;
    const char* description;
    const char* furtherText;
    // Null for a command the program lists but does not carry out: it
    // answers "Command is not available.".
    NGCommandRun run;
};

#endif
