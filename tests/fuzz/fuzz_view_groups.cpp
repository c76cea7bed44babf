// Applies one input as a tree of view property groups (view settings,
// background, light configuration) to a fresh view, the way a project file
// or an XJF viewpoint restores a view; then writes the result out and
// applies that to a second view. Values of any kind can stand under any
// property ID, and numbers can be anything a file holds.
//
// Input, repeated until it runs out: group selector (1 byte: 0 view, 1
// background, 2 light configuration, else 100 + the byte), number of values
// (1 byte), each value as kind (1 byte: bool, int, float, colour, string),
// property ID offset (2 bytes) from the group's own range, and 4 bytes of
// payload.
#include "XJOError.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOView.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzViewGroups
{
struct Reader
{
    const uint8_t* p;
    size_t left;
    bool Take(void* out, size_t n)
    {
        if (left < n)
            return false;
        std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
};

void Build(XJPropertyGroupAPI& parent, Reader in)
{
    uint8_t selector = 0;
    while (in.Take(&selector, 1))
    {
        const int types[3] = {101, 102, 128};
        const int firsts[3] = {1001, 2001, 5001};
        const int type = selector < 3 ? types[selector] : 100 + selector;
        const int first = selector < 3 ? firsts[selector] : 1001;
        uint8_t count = 0;
        if (!in.Take(&count, 1))
            return;
        XJPropertyGroupAPI* group = new XJPropertyGroupAPI;
        XJRefCountClass::Retain(group);
        group->SetType(type);
        for (int i = 0; i < count; ++i)
        {
            uint8_t kind = 0;
            uint16_t offset = 0;
            uint8_t payload[4] = {0, 0, 0, 0};
            if (!in.Take(&kind, 1) || !in.Take(&offset, 2) || !in.Take(payload, 4))
                break;
            const int id = first + offset % 1000;
            int asInt = 0;
            float asFloat = 0.0f;
            std::memcpy(&asInt, payload, 4);
            std::memcpy(&asFloat, payload, 4);
            switch (kind % 5)
            {
            case 0:
                group->SetBool(id, payload[0], false);
                break;
            case 1:
                group->SetInt(id, asInt, false);
                break;
            case 2:
                group->SetFloat(id, asFloat, false);
                break;
            case 3:
                group->SetColor(id, XJColor(payload[0], payload[1], payload[2]), false);
                break;
            default:
            {
                const char text[5] = {char(payload[0]), char(payload[1]), char(payload[2]),
                                      char(payload[3]), 0};
                group->SetString(id, XJString(text), false);
                break;
            }
            }
        }
        parent.AddGroup(group);
        XJRefCountClass::Release(group);
    }
}
} // namespace FuzzViewGroups

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XJSetErrorLogEnabled(false);
    XJPropertyGroupAPI* tree = new XJPropertyGroupAPI;
    XJRefCountClass::Retain(tree);
    FuzzViewGroups::Build(*tree, FuzzViewGroups::Reader{data, size});

    XJView* first = new XJView(1);
    first->ApplyAllPropertyGroups(*tree);
    XJPropertyGroupAPI* out = new XJPropertyGroupAPI;
    XJRefCountClass::Retain(out);
    first->GetAllPropertyGroups(*out);
    XJView* second = new XJView(2);
    second->ApplyAllPropertyGroups(*out);

    delete second;
    XJRefCountClass::Release(out);
    delete first;
    XJRefCountClass::Release(tree);
    return 0;
}
