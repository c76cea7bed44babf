// The recent-file list and the menu form of a long path.
#include "XJORecentFiles.h"
#include "XJOPath.h"
#include "XJOStringArray.h"

#include <climits>

namespace XJRecentFilesImpl
{
const int kNoMenuItem = INT_MAX;

// Splits off the last backslash-delimited component of text: returns it
// and leaves text without it (empty when it was the only one).
XJString PopLastComponent(XJString& text)
{
    const int cut = text.Find('\\', -1, false);
    XJString last;
    if (cut < 0)
    {
        last = text;
        text = "";
    }
    else
    {
        last = text.Mid(cut + 1);
        text = text.Left(cut);
    }
    return last;
}
} // namespace XJRecentFilesImpl

XJRecentFileList::XJRecentFileList(int maxCount, int maxDisplayLength)
    : m_iMaxCount(maxCount), m_iMaxDisplayLength(maxDisplayLength)
{
}

XJRecentFileList::~XJRecentFileList() {}

void XJRecentFileList::CutToMaximum()
{
    const int keep = m_iMaxCount < 0 ? 0 : m_iMaxCount;
    const int n = m_files.GetNumItems();
    if (n > keep)
        m_files.Remove(keep, n - keep);
}

int XJRecentFileList::AddFile(const XJString& name)
{
    const int existing = m_files.FindName(name, 0, true);
    if (existing >= 0)
        m_files.Remove(existing, 1);
    m_files.Insert(0, XJRecentFilesImpl::kNoMenuItem, name);
    CutToMaximum();
    return m_files.GetNumItems();
}

void XJRecentFileList::RemoveAt(int index)
{
    if (index >= 0 && index < m_files.GetNumItems())
        m_files.Remove(index, 1);
}

void XJRecentFileList::RemoveFile(const XJString& name)
{
    XJIntArray found;
    for (int i = m_files.FindName(name, 0, true); i >= 0; i = m_files.FindName(name, i + 1, true))
        found.Add(i);
    for (int k = found.GetNumItems() - 1; k >= 0; --k)
        RemoveAt(found[k]);
}

int XJRecentFileList::SetMaxCount(int count)
{
    m_iMaxCount = count;
    CutToMaximum();
    return m_files.GetNumItems();
}

XJString XJRecentFileList::GetFirstFile() const
{
    if (m_files.GetNumItems() == 0)
        return XJString("");
    return *m_files.GetName(0);
}

XJString XJRecentFileList::GetLastDirectory(bool withSlash) const
{
    if (m_files.GetNumItems() == 0 || m_files.GetName(0)->IsBlank())
        return XJString("");
    return XJFileGetDirectory(*m_files.GetName(0), withSlash);
}

bool XJRecentFileList::CheckFile(int index, bool remove)
{
    if (index < 0 || index >= m_files.GetNumItems())
        return false;
    if (XJFileAccess(*m_files.GetName(index), 0))
        return true;
    if (remove)
        RemoveAt(index);
    return false;
}

XJString XJRecentFileList::GetDisplayName(int index, const XJString& baseDirectory) const
{
    if (index < 0 || index >= m_files.GetNumItems())
        return XJString("");
    return XJAbbreviatePath(*m_files.GetName(index), baseDirectory, m_iMaxDisplayLength);
}

int XJRecentFileList::GetDisplayNames(XJStringArray& names, const XJString& baseDirectory) const
{
    names.Free();
    const int n = m_files.GetNumItems();
    for (int i = 0; i < n; ++i)
        names.Add(GetDisplayName(i, baseDirectory));
    return n;
}

XJString XJAbbreviatePath(const XJString& path, const XJString& baseDirectory, int limit)
{
    if (path.IsBlank())
        return XJString("");
    const XJString name = XJFileGetFileName(path, true);
    XJString directory = XJFileGetDirectory(path, true);

    const int baseLength = baseDirectory.GetLength();
    if (baseLength > 0 && !directory.IsEmpty())
    {
        if ((~baseDirectory)[baseLength - 1] != '\\')
            directory = directory.Left(directory.GetLength() - 1);
        if (directory == baseDirectory)
            return name;
    }
    if (path.GetLength() < limit)
        return path;
    if (name.GetLength() >= limit)
        return name;

    // Head: drive and first directory, or server and share.
    XJString rest(path);
    XJString head("");
    if (path.StartsWith(XJString("\\\\")))
    {
        rest = path.Mid(2);
        head = "\\\\";
    }
    const XJString first = rest.GetFirstToken('\\');
    const XJString second = rest.GetNextToken('\\');
    head += first;
    head += "\\";
    head += second;
    const XJString third = rest.GetNextToken('\\');
    if (third.IsEmpty())
        return name;

    const XJString marker("\\...\\");
    const XJString shortest = head + marker + name;
    if (shortest.GetLength() >= limit)
        return shortest;

    // The middle, without the component that holds the file name.
    const XJString after = rest.GetRemainder();
    XJString middle = after.IsEmpty() ? third : third + "\\" + after;
    XJRecentFilesImpl::PopLastComponent(middle);

    const int fixedLength = head.GetLength() + marker.GetLength() + name.GetLength();
    XJString tail("");
    XJString component = middle.IsEmpty() ? XJString("") : XJRecentFilesImpl::PopLastComponent(middle);
    while (!component.IsEmpty() && fixedLength + tail.GetLength() + component.GetLength() < limit)
    {
        tail = component + "\\" + tail;
        component = middle.IsEmpty() ? XJString("") : XJRecentFilesImpl::PopLastComponent(middle);
    }
    return head + marker + tail + name;
}
