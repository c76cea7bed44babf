// Reads one input as a property-group file, then writes what was read and
// reads that back: the second read must give the same groups.
#include "XJPropertyGroupFile.h"

#include "XJOPropertyGroupAPI.h"
#include "XJOString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace FuzzPropertyGroupFile
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace FuzzPropertyGroupFile

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using FuzzPropertyGroupFile::Check;
    XJPropertyGroupAPI group;
    if (!XJReadPropertyGroupBytes(data, static_cast<long long>(size), group))
        return 0;
    // Wide-character files are read into another form; only plain ones
    // must survive a round trip unchanged.
    if (size < 4 || data[0] != 0x6E)
        return 0;
    static const std::string name =
        "/tmp/fuzz_property_group_file_" + std::to_string(getpid()) + ".bin";
    if (group.GetNumSubGroups() == 0)
        return 0;
    Check(XJWritePropertyGroupFile(XJString(name.c_str()), group));
    XJPropertyGroupAPI back;
    Check(XJReadPropertyGroupFile(XJString(name.c_str()), back));
    Check(back.GetNumSubGroups() == group.GetNumSubGroups());
    for (int i = 0; i < group.GetNumSubGroups(); ++i)
    {
        const XJPropertyGroup* a = group.GetSubGroup(i);
        const XJPropertyGroup* b = back.GetSubGroup(i);
        Check(a->GetType() == b->GetType());
        int kept = 0;
        for (int v = 0; v < a->GetNumValues(); ++v)
        {
            const int type = a->GetValue(v)->GetType();
            if (type == XJPropertyValue::kPointer || type == XJPropertyValue::kRaw)
                continue;
            Check(kept < b->GetNumValues() && *a->GetValue(v) == *b->GetValue(kept));
            ++kept;
        }
        Check(kept == b->GetNumValues());
    }
    std::remove(name.c_str());
    return 0;
}
