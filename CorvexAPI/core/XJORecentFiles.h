// The most recently used file names, newest first, for the menus of recent
// files and recent projects, and the shortened form of a path for a menu.
#ifndef XJORECENTFILES_H
#define XJORECENTFILES_H

#include "XJOIdArrays.h"
#include "XJOString.h"

class XJStringArray;

class XJRecentFileList
{
  public:
    XJRecentFileList(int maxCount, int maxDisplayLength);
    virtual ~XJRecentFileList();

    // The number of entries afterwards.
    virtual int AddFile(const XJString& name);
    virtual void RemoveAt(int index);
    virtual void RemoveFile(const XJString& name);

    int SetMaxCount(int count);
    void SetMaxDisplayLength(int length) { m_iMaxDisplayLength = length; }

    int GetNumFiles() const { return m_files.GetNumItems(); }
    // index must lie in the list.
    const XJString& GetFile(int index) const { return *m_files.GetName(index); }
    XJString GetFirstFile() const;
    XJString GetLastDirectory(bool withSlash) const;
    bool CheckFile(int index, bool remove);
    XJString GetDisplayName(int index, const XJString& baseDirectory) const;
    int GetDisplayNames(XJStringArray& names, const XJString& baseDirectory) const;

  protected:
    // Ids are the menu layer's: a new entry carries INT_MAX, meaning no
    // menu item yet.
    XJIdNameArray m_files;
    int m_iMaxCount;
    int m_iMaxDisplayLength;

  private:
    void CutToMaximum();
};

XJString XJAbbreviatePath(const XJString& path, const XJString& baseDirectory, int limit);

#endif
