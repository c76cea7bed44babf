#include "NGCommandTable.h"

#include "NGCommandItem.h"
#include "NGOutputFiles.h"

#include "XJOFile.h"

#include <ctime>
#include <new>

namespace ng_command_table
{
NGCommandListTime SystemClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

NGCommandListClock g_clock = nullptr;
} // namespace ng_command_table

NGCommandTable::NGCommandTable(int keepDisabled)
{
    SetClassName("NGCommandTable");
    SetKeepDisabledCommands(keepDisabled != 0);
}

NGCommandTable::~NGCommandTable() = default;

NGCommandListClock NGCommandTable::SetClock(NGCommandListClock clock)
{
    const NGCommandListClock previous = ng_command_table::g_clock;
    ng_command_table::g_clock = clock;
    return previous;
}

bool NGCommandTable::Build()
{
    XJCommandItemArray items;
    if (!items.SetSize(g_NGNumCommandRecords))
        return false;
    for (int i = 0; i < g_NGNumCommandRecords; ++i)
    {
        NGCommandItem* item = new (std::nothrow) NGCommandItem;
        if (!item)
        {
            // The items made so far are still ours.
            for (int j = 0; j < i; ++j)
                delete items[j];
            return XJAllocationError("NGCommandTable::Build", __FILE__, __LINE__);
        }
        item->SetFromRecord(g_NGCommandRecords[i]);
        items[i] = item;
    }
    return AddCommandItems(items);
}

bool NGCommandTable::WriteCommandList(const XJString& fileName, XJString* refusal)
{
    const NGCommandListTime now =
        ng_command_table::g_clock ? ng_command_table::g_clock() : ng_command_table::SystemClock();
    // Beside the file until the list is complete: a failure leaves what
    // stood there.
    auto write = [this, &now](XJASCIIFile& file)
    {
        bool ok = file.WriteLine(XJString("Corvex Pelta command list")) &&
                  file.WriteLine(XJString::Format("\nUpdated: %4d-%2d-%2d %2d:%2d\n", now.year,
                                                  now.month, now.day, now.hour, now.minute)) &&
                  file.WriteLine(XJString("Command Token\tParameters\tDescription"));
        for (int i = 0; ok && i < GetNumItems(); ++i)
        {
            const XJCommandItem* item = GetItem(i);
            if (!item)
                continue;
            // One line per command: a help text written over two lines (the
            // stereo separation's) is joined with a blank.
            XJString description = item->GetDescription();
            description.ReplaceChar('\n', ' ');
            ok = file.WriteLine(item->GetToken() + "\t" + item->GetSyntax() + "\t" + description);
        }
        return ok;
    };
    return NGWriteTextOutput(fileName, write, refusal);
}
