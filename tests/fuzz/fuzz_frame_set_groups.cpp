// Applies one input as a tree of property groups to a fresh frame set, the
// way a project file or an XJF properties block restores a view case; then
// writes the result out and applies that to a second frame set. Groups from
// files may be short of target IDs or name objects nothing else has made.
//
// Input, repeated until it runs out: group type (1 byte; 0..29 is 100..129,
// 30 and up is 400 + the byte), number of target IDs (1 byte, at most 7),
// the target IDs (4 bytes each, little endian), number of values (1 byte),
// each value as property ID offset (2 bytes) from the group type's own
// property range and an int (4 bytes).
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <cstddef>
#include <cstdint>

namespace FuzzFrameSetGroups
{
struct Reader
{
    const uint8_t* p;
    size_t left;
    bool Byte(int& out)
    {
        if (left < 1)
            return false;
        out = *p++;
        --left;
        return true;
    }
    bool Int(int& out)
    {
        if (left < 4)
            return false;
        out = static_cast<int>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                               uint32_t(p[3]) << 24);
        p += 4;
        left -= 4;
        return true;
    }
    bool Short(int& out)
    {
        if (left < 2)
            return false;
        out = int(p[0]) | int(p[1]) << 8;
        p += 2;
        left -= 2;
        return true;
    }
};

// The first property ID of the values each group type carries.
int FirstPropertyID(int type)
{
    switch (type)
    {
    case 107:
        return 6001;
    case 108:
        return 7001;
    case 109:
        return 8001;
    case 110:
        return 9001;
    case 111:
        return 9501;
    case 112:
        return 10001;
    case 113:
        return 11001;
    case 114:
        return 12002;
    case 119:
        return 16001;
    case 120:
        return 17001;
    default:
        return 1;
    }
}

void Build(XJPropertyGroupAPI& parent, Reader in)
{
    int code = 0;
    while (in.Byte(code))
    {
        const int type = code < 30 ? 100 + code : 400 + code;
        int count = 0;
        if (!in.Byte(count))
            return;
        XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
        group->SetType(type);
        count %= 8;
        if (count > 0)
            group->SetNumTargetIDs(count);
        for (int i = 0; i < count; ++i)
        {
            int id = 0;
            if (!in.Int(id))
                break;
            group->SetTargetID(i, id);
        }
        int values = 0;
        in.Byte(values);
        for (int i = 0; i < values; ++i)
        {
            int offset = 0;
            int value = 0;
            if (!in.Short(offset) || !in.Int(value))
                break;
            // Counts in values (legend levels, contour levels) are taken as
            // they come by their owners; a billion levels is the legend's
            // matter, not what this target looks for.
            group->SetInt(FirstPropertyID(type) + offset % 128, value % 512, false);
        }
        parent.AddGroup(group.Get());
    }
}
} // namespace FuzzFrameSetGroups

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XJSetErrorLogEnabled(false);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    FuzzFrameSetGroups::Build(*tree, FuzzFrameSetGroups::Reader{data, size});

    XJRef<XJFrameSet> first(new XJFrameSet);
    first->ApplyAllPropertyGroups(*tree);

    XJRef<XJPropertyGroupAPI> out(new XJPropertyGroupAPI);
    first->GetAllPropertyGroups(*out);
    XJRef<XJFrameSet> second(new XJFrameSet);
    second->ApplyAllPropertyGroups(*out);
    return 0;
}
