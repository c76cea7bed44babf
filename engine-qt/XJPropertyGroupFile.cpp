#include "XJPropertyGroupFile.h"

#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace XJPropertyGroupFileImpl
{
bool Skipped(int type)
{
    return type == XJPropertyValue::kPointer || type == XJPropertyValue::kRaw;
}

// Reads little-endian words and byte runs, never past the end.
struct Cursor
{
    const unsigned char* p;
    long long left;
    bool Int(int& out)
    {
        if (left < 4)
            return false;
        std::memcpy(&out, p, 4);
        p += 4;
        left -= 4;
        return true;
    }
    bool Count(int& out, int itemBytes)
    {
        return Int(out) && out >= 0 && static_cast<long long>(out) * itemBytes <= left;
    }
};

// Text stored as the writer's wide characters, back to a multibyte string
// of at most byteCount / 2 bytes.
XJString FromWide(const unsigned char* bytes, int byteCount)
{
    const size_t n = static_cast<size_t>(byteCount) / sizeof(wchar_t);
    std::vector<wchar_t> wide(n + 1, L'\0');
    if (n > 0)
        std::memcpy(wide.data(), bytes, n * sizeof(wchar_t));
    const size_t room = static_cast<size_t>(byteCount) / 2;
    std::vector<char> out(room + 1, '\0');
    const size_t made = std::wcstombs(out.data(), wide.data(), room);
    if (made == static_cast<size_t>(-1))
        return XJString("");
    out[made < room ? made : room] = '\0';
    return XJString(out.data());
}
// The dump itself, into the file of that name.
bool Write(const XJString& fileName, XJPropertyGroupAPI& group, int count);
} // namespace XJPropertyGroupFileImpl

bool XJWritePropertyGroupFile(const XJString& fileName, XJPropertyGroupAPI& group)
{
    const int count = group.GetNumSubGroups();
    if (count < 1)
        return false;
    // The dump takes the name only once written whole; a refused or failed
    // one leaves what stood there.
    return XJWriteOutputNamed(fileName, [&](const XJString& temporary)
                              { return XJPropertyGroupFileImpl::Write(temporary, group, count); });
}

bool XJPropertyGroupFileImpl::Write(const XJString& fileName, XJPropertyGroupAPI& group, int count)
{
    XJBinaryFile file(fileName, XJ_FILE_WRITE, false);
    if (!file.Open())
        return false;
    // Every word must reach the file: a short dump reported as written
    // would read back as another set of groups.
    bool ok = file.WriteVal(static_cast<int>(kXJPropertyGroupFileMagic)) && file.WriteVal(count);
    for (int g = 0; ok && g < count; ++g)
    {
        const XJPropertyGroup* sub = group.GetSubGroup(g);
        const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(sub);
        const int targets = api ? api->GetNumTargetIDs() : 0;
        int values = 0;
        for (int v = 0; v < sub->GetNumValues(); ++v)
            if (!Skipped(sub->GetValue(v)->GetType()))
                ++values;
        ok = file.WriteVal(api ? api->GetGroupType() : sub->GetType()) &&
             file.WriteVal(sub->GetType()) && file.WriteVal(targets);
        for (int t = 0; ok && t < targets; ++t)
            ok = file.WriteVal(api->GetTargetID(t));
        ok = ok && file.WriteVal(values);
        for (int v = 0; ok && v < sub->GetNumValues(); ++v)
        {
            const XJPropertyValue* value = sub->GetValue(v);
            if (Skipped(value->GetType()))
                continue;
            int size = 0;
            const uint8_t* raw = value->GetRaw(&size);
            if (!raw)
                size = 0;
            ok = file.WriteVal(value->GetId()) && file.WriteVal(value->GetType()) &&
                 file.WriteVal(size) &&
                 (size == 0 || file.Write(raw, 1, static_cast<size_t>(size)) ==
                                   static_cast<size_t>(size));
        }
    }
    return file.Close() && ok;
}

bool XJReadPropertyGroupBytes(const unsigned char* bytes, long long size, XJPropertyGroupAPI& group)
{
    group.RemoveAllSubGroups();
    group.RemoveAllValues();
    group.SetType(1);
    group.SetGroupType(100);
    XJPropertyGroupFileImpl::Cursor in{bytes, bytes ? size : 0};
    int magic = 0;
    int count = 0;
    if (!in.Int(magic) ||
        (magic != kXJPropertyGroupFileMagic && magic != kXJPropertyGroupFileWideMagic))
        return false;
    const bool wide = magic == kXJPropertyGroupFileWideMagic;
    // A group record takes at least four words.
    if (!in.Count(count, 16))
        return false;
    for (int g = 0; g < count; ++g)
    {
        int groupType = 0, baseType = 0, targets = 0;
        if (!in.Int(groupType) || !in.Int(baseType) || !in.Count(targets, 4))
            return false;
        XJPropertyGroupAPI* sub = new (std::nothrow) XJPropertyGroupAPI;
        if (!sub)
            return false;
        if (!group.AddGroup(sub))
        {
            delete sub;
            return false;
        }
        if (!sub->SetGroupType(groupType))
            return false;
        sub->SetType(baseType);
        XJIntArray ids;
        if (targets > 0 && !ids.SetSize(targets, -1, true))
            return false;
        for (int t = 0; t < targets; ++t)
            in.Int(ids[t]);
        sub->CopyTargetIDs(ids);
        int values = 0;
        if (!in.Count(values, 12))
            return false;
        for (int v = 0; v < values; ++v)
        {
            int id = 0, type = 0, n = 0;
            if (!in.Int(id) || !in.Int(type) || !in.Count(n, 1))
                return false;
            XJPropertyValue* value = sub->AddValue(id, false);
            if (!value)
                return false;
            if (wide && type == XJPropertyValue::kString)
                value->SetString(XJPropertyGroupFileImpl::FromWide(in.p, n));
            else
                value->SetRaw(in.p, n, type);
            in.p += n;
            in.left -= n;
        }
    }
    return true;
}

bool XJReadPropertyGroupFile(const XJString& fileName, XJPropertyGroupAPI& group)
{
    XJBinaryFile file(fileName, XJ_FILE_READ, false);
    if (!file.Open())
    {
        group.RemoveAllSubGroups();
        group.RemoveAllValues();
        group.SetType(1);
        group.SetGroupType(100);
        return false;
    }
    const int64_t size = file.GetFileSize();
    if (size < 0 || size > INT_MAX)
        return false;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
    if (!bytes)
        return false;
    const size_t got = size > 0 ? file.Read(bytes.get(), 1, static_cast<size_t>(size)) : 0;
    file.Close();
    return XJReadPropertyGroupBytes(bytes.get(), static_cast<long long>(got), group);
}

bool XJPropertyGroupRemoveSubGroups(XJPropertyGroupAPI& group)
{
    bool removed = false;
    for (int i = group.GetNumSubGroups() - 1; i >= 0; --i)
    {
        const XJPropertyGroup* sub = group.GetSubGroup(i);
        const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(sub);
        if (sub->GetType() == 121)
        {
            group.RemoveSubGroupAt(i);
            removed = true;
        }
        else if (sub->GetType() == 119 && api && api->GetNumTargetIDs() > 1 &&
                 api->GetTargetID(1) == 3)
        {
            group.RemoveSubGroupAt(i);
        }
    }
    return removed;
}
