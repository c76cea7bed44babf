// Applies one input as annotation groups (type 123) to a manager, the way a
// view file restores a case's annotations; then reports the manager and
// rebuilds a second one from the report, and asks every annotation for
// its texts. Files may carry values of any kind and length under any id.
//
// Input, repeated until it runs out: annotation id (1 byte, 255 is -1),
// annotation type (1 byte, taken modulo 7), number of values (1 byte);
// each value as property id offset from 20001 (1 byte), value kind (1
// byte, modulo 13), length (1 byte, modulo 80) and that many bytes.
#include "XJOAnnotations.h"
#include "XJOError.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <cstddef>
#include <cstdint>

namespace FuzzAnnotationGroups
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
    const uint8_t* Bytes(size_t n)
    {
        if (left < n)
            return nullptr;
        const uint8_t* at = p;
        p += n;
        left -= n;
        return at;
    }
};

void Exercise(XJAnnotationManager& manager)
{
    for (int i = 0; i < manager.GetNumAnnotations(); ++i)
    {
        XJAnnotation* a = manager.GetAnnotation(i);
        if (auto* note = dynamic_cast<XJAnnotationNote*>(a))
            note->GetLabelText(nullptr);
        if (auto* d = dynamic_cast<XJAnnotationDistance*>(a))
        {
            XJVector s, e;
            d->GetPoints(XJVector(0, 0, 1), nullptr, s, e, nullptr);
            d->GetDistanceText(nullptr, s, e);
        }
    }
}
} // namespace FuzzAnnotationGroups

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzAnnotationGroups;
    XJSetErrorLogEnabled(false);
    Reader in{data, size};
    XJAnnotationManager first;
    int id = 0;
    while (in.Byte(id))
    {
        int type = 0, values = 0;
        if (!in.Byte(type) || !in.Byte(values))
            break;
        XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
        group->SetGroupType(123);
        group->SetTargetID(0, 0);
        group->SetTargetID(1, id == 255 ? -1 : id);
        group->SetTargetID(2, type % 7);
        for (int v = 0; v < values; ++v)
        {
            int offset = 0, kind = 0, length = 0;
            if (!in.Byte(offset) || !in.Byte(kind) || !in.Byte(length))
                break;
            length %= 80;
            const uint8_t* bytes = in.Bytes(size_t(length));
            if (!bytes)
                break;
            XJPropertyValue* value = group->AddValue(20001 + offset % 120, false);
            if (value)
                value->SetRaw(bytes, length, kind % 13);
        }
        first.ApplyPropertyGroup(*group);
    }
    Exercise(first);
    XJPropertyGroupAPI report;
    first.GetAllPropertyGroups(report, 0);
    XJAnnotationManager second;
    for (int i = 0; i < report.GetNumSubGroups(); ++i)
        second.ApplyPropertyGroup(*report.GetSubGroup(i));
    Exercise(second);
    return 0;
}
