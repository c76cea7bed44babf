// Applies one input as a tree of view property groups (view settings,
// background, light configuration, navigation cube, view texts) to a fresh
// view, the way a project file or an XJF viewpoint restores a view; then
// writes the result out and applies that to a second view, and lays out its
// overlays (text boxes, info box with wrapped custom lines, axis cross,
// logo, cube) the way drawing does. Values of any kind can stand under any
// property ID, and numbers can be anything a file holds.
//
// Input, repeated until it runs out: group selector (1 byte: 0 view, 1
// background, 2 light configuration, 3 navigation cube, 4 view text whose
// item id is the next byte, else 100 + the byte), number of values (1
// byte), each value as kind (1 byte: bool, int, float, colour, string,
// vector, object), property ID offset (2 bytes) from the group's own range,
// and 4 bytes of payload; a string's first payload byte is its length (up
// to 63), its characters follow the payload.
#include "XJORef.h"
#include "XJOError.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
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

void Build(XJPropertyGroupAPI& parent, Reader in, XJRefCountClass* image)
{
    uint8_t selector = 0;
    while (in.Take(&selector, 1))
    {
        const int types[5] = {101, 102, 128, 127, 122};
        const int firsts[5] = {1001, 2001, 5001, 23001, 19001};
        const int type = selector < 5 ? types[selector] : 100 + selector;
        const int first = selector < 5 ? firsts[selector] : 1001;
        uint8_t itemID = 0;
        if (selector == 4 && !in.Take(&itemID, 1))
            return;
        uint8_t count = 0;
        if (!in.Take(&count, 1))
            return;
        XJRef<XJPropertyGroupAPI> held(new XJPropertyGroupAPI);
        XJPropertyGroupAPI* group = held.Get();
        if (selector == 4)
        {
            group->SetGroupType(type);
            group->SetTargetID(0, 1);
            group->SetTargetID(1, itemID);
        }
        else
        {
            group->SetType(type);
        }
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
            switch (kind % 7)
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
            case 4:
            {
                char text[64] = {0};
                const size_t n = payload[0] % 64;
                if (!in.Take(text, n))
                    break;
                text[n] = 0;
                group->SetString(id, XJString(text), false);
                break;
            }
            case 5:
                group->SetVector(id, XJVector(asFloat, float(payload[1]), -asFloat), false);
                break;
            default:
                group->SetPointer(id, payload[0] % 2 ? image : nullptr, false);
                break;
            }
        }
        parent.AddGroup(group);
    }
}

// What drawing computes from the settings, without GL.
void LayOut(XJView& view)
{
    const XJInfoBoxMeasure width = [](const XJString& s) { return 7 * s.GetLength(); };
    XJInfoBox& box = view.GetInfoBox();
    XJRectF rect, text;
    box.ComputeBoxRect(640, 480, 12, &width, rect, text);
    const XJStringArray& lines = box.GetCustomTextLines();
    for (int i = 0; i < lines.GetNumItems(); ++i)
    {
        XJStringArray rows;
        XJInfoBox::WrapLineWith(lines[i], width, 100, rows);
    }
    XJStringArray all;
    box.GetLines(all);
    int x = 0, y = 0;
    view.GetAxisCross().ComputeFixedPlacement(640, 480, &x, &y);
    int r[4];
    view.GetViewLogo().ComputeRect(100, 50, 640, 480, r);
    int o[2], s[2];
    view.GetNavigationCube().GetViewport(o, s);
    const int pixel[2] = {600, 20};
    view.GetNavigationCube().GetItemAt(pixel);
    XJViewTextManager& texts = view.GetViewTextManager();
    for (int i = 0; i < texts.GetNumItems(); ++i)
    {
        const XJViewTextItem* item = texts.GetItemConst(i);
        if (item)
            XJViewTextComputeBox(*item, XJViewTextCountLines(item->GetText()), 40, 12, false,
                                 640, 480);
    }
}
} // namespace FuzzViewGroups

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XJSetErrorLogEnabled(false);
    XJRef<XJRGBImage> image(new XJRGBImage);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    FuzzViewGroups::Build(*tree, FuzzViewGroups::Reader{data, size}, image.Get());

    XJView* first = new XJView(1);
    first->SetViewport(0, 0, 640, 480);
    first->ApplyAllPropertyGroups(*tree);
    FuzzViewGroups::LayOut(*first);
    XJRef<XJPropertyGroupAPI> out(new XJPropertyGroupAPI);
    first->GetAllPropertyGroups(*out);
    XJView* second = new XJView(2);
    second->SetViewport(0, 0, 640, 480);
    second->ApplyAllPropertyGroups(*out);
    FuzzViewGroups::LayOut(*second);

    delete second;
    out.Reset();
    delete first;
    return 0;
}
