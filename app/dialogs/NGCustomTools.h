// The custom tools: titled lists of command lines from two files of one
// layout, the shared read-only one beside the executable
// (".CustomTools[_lang].xml") and the user's own ("~/.CustomTools.xml").
// Made fresh for each use: it reads both files when it is made and writes
// only the user's, and only on Save.
#ifndef NGCUSTOMTOOLS_H
#define NGCUSTOMTOOLS_H

#include "XJOString.h"
#include "XJOStringArray.h"

class TiXmlElement;
class XJXmlDocument;

class NGCustomTools
{
  public:
    NGCustomTools();
    virtual ~NGCustomTools();
    NGCustomTools(const NGCustomTools&) = delete;
    NGCustomTools& operator=(const NGCustomTools&) = delete;

    bool Load();
    bool OpenUserDocument();

    XJString GetUserFileName() const;
    XJString GetSharedFileName(bool withLanguage) const;

    XJStringArray GetToolTitles(bool includeShared) const;
    int GetNumSharedTools() const;
    // The first tool with exactly this title, shared document first.
    TiXmlElement* FindTool(const XJString& title) const;
    XJStringArray GetToolCommands(const XJString& title) const;
    // By position in GetToolTitles(true): a title shared by two tools
    // still names each its own lines. Empty beyond the list.
    XJStringArray GetToolCommandsAt(int index) const;
    bool SetToolCommands(const XJString& title, const XJStringArray& lines);
    void SetToolTitle(const XJString& oldTitle, const XJString& newTitle);
    bool RemoveTool(const XJString& title);
    bool MoveToolAfter(const XJString& title, const XJString& otherTitle);
    // Written beside the old file and renamed over it; false, the file
    // left as it is, when it was there but held no tools document.
    bool Save();
    bool IsUserFileForeign() const { return m_bUserFileForeign; }

    static TiXmlElement* GetCommandsElement(const XJXmlDocument* document);

    // Where the shared files are looked for; empty: the executable's
    // directory. Tests point it at a directory of their own.
    static void SetSharedDirectory(const XJString& directory);

  private:
    TiXmlElement* FindToolIn(const XJXmlDocument* document, const XJString& title) const;

    XJXmlDocument* m_pSharedDocument;
    XJXmlDocument* m_pUserDocument;
    bool m_bUserFileForeign = false;
};

#endif
