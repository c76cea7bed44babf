// The program's command vocabulary: the static command records become
// command items in the engine's table, which sorts them and matches typed
// words against them. The table also writes the command list file.
#ifndef NGCOMMANDTABLE_H
#define NGCOMMANDTABLE_H

#include "NGCommandIds.h"

#include "XJOCommandTableBase.h"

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

extern const NGCommandRecord g_NGCommandRecords[];
extern const int g_NGNumCommandRecords;

// The local time the list file is stamped with; tests put their own clock
// in place.
struct NGCommandListTime
{
    int year, month, day, hour, minute;
};
typedef NGCommandListTime (*NGCommandListClock)();

class NGCommandTable : public XJCommandTableBase
{
  public:
    explicit NGCommandTable(int keepDisabled = 0);
    ~NGCommandTable() override;

    // One item per record, added in record order; not yet finalised.
    bool Build();
    // False, writing nothing, when the file cannot be opened.
    bool WriteCommandList(const XJString& fileName);

    // Null restores the system clock; returns the one replaced.
    static NGCommandListClock SetClock(NGCommandListClock clock);
};

#endif
