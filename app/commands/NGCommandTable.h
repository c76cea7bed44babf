// The program's command vocabulary: the static command records become
// command items in the engine's table, which sorts them and matches typed
// words against them. The table also writes the command list file.
#ifndef NGCOMMANDTABLE_H
#define NGCOMMANDTABLE_H

#include "NGCommandIds.h"
#include "NGCommandRecord.h"

#include "XJOCommandTableBase.h"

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
    // False when the list cannot be written whole; what stood at the name
    // is then left as it was. A refused file (an open database reads it)
    // has the reason in the refusal text.
    bool WriteCommandList(const XJString& fileName, XJString* refusal = nullptr);

    // Null restores the system clock; returns the one replaced.
    static NGCommandListClock SetClock(NGCommandListClock clock);
};

#endif
