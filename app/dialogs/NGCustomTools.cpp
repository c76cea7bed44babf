/*
 * Reads, edits and writes titled lists of command lines kept in two XML documents. Making an
 * object loads both: the shared file, tried with and then without the language suffix, and the
 * user's file, which is completed in memory with the elements it lacks. Lookups by title or
 * position walk the shared document before the user's, while tools are added, removed and moved in
 * the user's document alone. Edits stay in memory until Save writes the user's document, which it
 * refuses when the loaded file had a different root element.
 */
#include "NGCustomTools.h"

#include "NGCustomLegendsManager.h"
#include "NGGlobals.h"
#include "NGMainWindowStartup.h"

#include "XJQApplication.h"

#include "XJOXmlDocument.h"

namespace ng_custom_tools
{
const char kRoot[] = "PeltaCustomTools";
const char kNameSpace[] = "http://www.corvexpelta.org/CustomTools";
const char kCommands[] = "Commands";
const char kTool[] = "Pelta_Command";
const char kLine[] = "Cmd";
const char kTitle[] = "Title";

// One value for the whole process, made on first use. It is returned by reference because
// SetSharedDirectory assigns through it.
XJString& SharedDirectory()
{
    static XJString directory("");
    return directory;
}

// A tool list starts at the first tool element and runs on through every
// following sibling element, whatever its name; lines likewise.
TiXmlElement* FirstTool(TiXmlElement* commands)
{
    return commands ? XJXmlElement::FirstChildElement(commands, XJString(kTool)) : nullptr;
}

XJString Title(const TiXmlElement* tool)
{
    return XJXmlElement::GetAttributeString(tool, XJString(kTitle), XJString(""));
}

XJStringArray Lines(const TiXmlElement* tool)
{
    XJStringArray lines;
    for (TiXmlElement* l = XJXmlElement::FirstChildElement(tool, XJString(kLine)); l;
         l = XJXmlElement::NextSiblingElement(l))
    {
        // Only the first child of a line is looked at. A line that is empty or starts with
        // something other than text still adds an empty string, so positions in the array match
        // the elements.
        const TiXmlNode* child = l->FirstChild();
        const TiXmlText* text = child ? child->ToText() : nullptr;
        lines.Add(text ? XJString(text->Value()) : XJString(""));
    }
    return lines;
}

void AddTitles(const XJXmlDocument* document, XJStringArray& titles)
{
    for (TiXmlElement* t = FirstTool(NGCustomTools::GetCommandsElement(document)); t;
         t = XJXmlElement::NextSiblingElement(t))
        titles.Add(Title(t));
}
} // namespace ng_custom_tools

namespace nct = ng_custom_tools;

// Both documents must exist before Load runs, since it calls LoadFile on them and may delete and
// replace them.
NGCustomTools::NGCustomTools()
    : m_pSharedDocument(new XJXmlDocument(true)), m_pUserDocument(new XJXmlDocument(true))
{
    Load();
}

NGCustomTools::~NGCustomTools()
{
    delete m_pSharedDocument;
    delete m_pUserDocument;
}

void NGCustomTools::SetSharedDirectory(const XJString& directory)
{
    nct::SharedDirectory() = directory;
}

XJString NGCustomTools::GetUserFileName() const
{
    return XJString::Format("%s/.%s", ~NGCustomLegendsManager::GetHomeDirectory(),
                            "CustomTools.xml");
}

// With the directory "/opt/app" and the language "de" this gives "/opt/app/.CustomTools_de.xml";
// without the language, or with an empty one, "/opt/app/.CustomTools.xml".
XJString NGCustomTools::GetSharedFileName(bool withLanguage) const
{
    XJString directory = nct::SharedDirectory();
    XJQApplication* app = NGGetApplication() ? XJQApplication::Instance() : nullptr;
    if (directory.IsBlank() && app)
        directory = app->GetApplicationDirPath();
    XJString name("CustomTools");
    const XJString language = NGGetLanguage();
    if (withLanguage && !language.IsEmpty())
        name += XJString("_") + language;
    name += ".xml";
    return XJString::Format("%s/.%s", ~directory, ~name);
}

bool NGCustomTools::Load()
{
    // After a failed load the document is replaced by a new one, so nothing of the failed attempt
    // is carried into the next step. If both names fail, the shared document stays empty and
    // simply adds no tools.
    if (!m_pSharedDocument->LoadFile(GetSharedFileName(true)))
    {
        delete m_pSharedDocument;
        m_pSharedDocument = new XJXmlDocument(true);
        if (!m_pSharedDocument->LoadFile(GetSharedFileName(false)))
        {
            delete m_pSharedDocument;
            m_pSharedDocument = new XJXmlDocument(true);
        }
    }
    // The result speaks for the user's document only; a missing shared file does not make it
    // false.
    return OpenUserDocument();
}

// Ensures the user's document has the root, the version element and the command list that the
// editing methods rely on. Each is added only when absent, so an existing file keeps its own
// version element. A file that can't be loaded is no failure: the skeleton is built in a new
// document and reaches the disk only through Save.
bool NGCustomTools::OpenUserDocument()
{
    m_bUserFileForeign = false;
    if (!m_pUserDocument->LoadFile(GetUserFileName()))
    {
        delete m_pUserDocument;
        m_pUserDocument = new XJXmlDocument(true);
    }
    TiXmlElement* root = XJXmlElement::FirstChildElement(m_pUserDocument);
    if (root && root->ValueStr() != nct::kRoot)
    {
        // Not a tools file: start empty rather than edit whatever it is,
        // and never save over it.
        m_bUserFileForeign = true;
        delete m_pUserDocument;
        m_pUserDocument = new XJXmlDocument(true);
        root = nullptr;
    }
    if (!root)
        root = XJXmlElement::AddChildElement(m_pUserDocument, XJString(nct::kRoot), -1,
                                             XJString(nct::kNameSpace));
    if (!root)
        return false;
    if (!XJXmlElement::FirstChildElement(root, XJString("CorvexPelta")))
    {
        TiXmlElement* version =
            XJXmlElement::AddChildElement(root, XJString("CorvexPelta"), -1, XJString(""));
        if (!version)
            return false;
        XJString text;
        int build = 0;
        NGGetVersion(nullptr, nullptr, &text, &build);
        XJXmlElement::SetAttributeString(version, XJString("Version"), text);
        XJXmlElement::SetAttributeInt(version, XJString("Build"), build);
    }
    if (!XJXmlElement::FirstChildElement(root, XJString(nct::kCommands)))
        if (!XJXmlElement::AddChildElement(root, XJString(nct::kCommands), -1, XJString("")))
            return false;
    return true;
}

// Null for an empty document or one with another root, which the callers treat as a list without
// tools.
TiXmlElement* NGCustomTools::GetCommandsElement(const XJXmlDocument* document)
{
    TiXmlElement* root = XJXmlElement::FirstChildElement(document);
    if (!root || root->ValueStr() != nct::kRoot)
        return nullptr;
    return XJXmlElement::FirstChildElement(root, XJString(nct::kCommands));
}

XJStringArray NGCustomTools::GetToolTitles(bool includeShared) const
{
    XJStringArray titles;
    if (includeShared)
        nct::AddTitles(m_pSharedDocument, titles);
    nct::AddTitles(m_pUserDocument, titles);
    return titles;
}

// Also the position of the first user tool in GetToolTitles(true), because the shared titles come
// first there.
int NGCustomTools::GetNumSharedTools() const
{
    XJStringArray titles;
    nct::AddTitles(m_pSharedDocument, titles);
    return titles.GetNumItems();
}

TiXmlElement* NGCustomTools::FindToolIn(const XJXmlDocument* document, const XJString& title) const
{
    for (TiXmlElement* t = nct::FirstTool(GetCommandsElement(document)); t;
         t = XJXmlElement::NextSiblingElement(t))
        if (nct::Title(t) == title)
            return t;
    return nullptr;
}

TiXmlElement* NGCustomTools::FindTool(const XJString& title) const
{
    if (TiXmlElement* shared = FindToolIn(m_pSharedDocument, title))
        return shared;
    return FindToolIn(m_pUserDocument, title);
}

XJStringArray NGCustomTools::GetToolCommands(const XJString& title) const
{
    const TiXmlElement* tool = FindTool(title);
    return tool ? nct::Lines(tool) : XJStringArray();
}

// The index is counted down across both documents, in the order GetToolTitles(true) lists them.
// With two shared tools and index 3, the shared ones bring it to 1, the first user tool to 0, and
// the second user tool matches.
XJStringArray NGCustomTools::GetToolCommandsAt(int index) const
{
    if (index < 0)
        return XJStringArray();
    for (const XJXmlDocument* document : {m_pSharedDocument, m_pUserDocument})
        for (TiXmlElement* t = nct::FirstTool(GetCommandsElement(document)); t;
             t = XJXmlElement::NextSiblingElement(t))
            if (index-- == 0)
                return nct::Lines(t);
    return XJStringArray();
}

bool NGCustomTools::SetToolCommands(const XJString& title, const XJStringArray& lines)
{
    TiXmlElement* tool = FindTool(title);
    if (!tool)
        return false;
    // The old lines go first, so the new ones replace them instead of following them. The title is
    // an attribute of the tool and survives this.
    while (TiXmlElement* child = XJXmlElement::FirstChildElement(tool))
        tool->RemoveChild(child);
    for (int i = 0; i < lines.GetNumItems(); ++i)
        if (!XJXmlElement::AddTextElement(tool, XJString(nct::kLine), lines[i]))
            return false;
    return true;
}

// Renames the first tool with the old title, or, when there is none, appends a tool without lines
// under the new title. This is how a tool is created.
void NGCustomTools::SetToolTitle(const XJString& oldTitle, const XJString& newTitle)
{
    if (TiXmlElement* tool = FindTool(oldTitle))
    {
        XJXmlElement::SetAttributeString(tool, XJString(nct::kTitle), newTitle);
        return;
    }
    TiXmlElement* commands = GetCommandsElement(m_pUserDocument);
    if (!commands)
        return;
    if (TiXmlElement* tool =
            XJXmlElement::AddChildElement(commands, XJString(nct::kTool), -1, XJString("")))
        XJXmlElement::SetAttributeString(tool, XJString(nct::kTitle), newTitle);
}

bool NGCustomTools::RemoveTool(const XJString& title)
{
    TiXmlElement* tool = FindTool(title);
    TiXmlElement* commands = GetCommandsElement(m_pUserDocument);
    // The parent test limits removal to tools of the user's document. RemoveChild frees the
    // element, so a pointer to it must not be used afterwards. A title that isn't found still
    // returns true.
    if (tool && commands && tool->Parent() == commands)
        commands->RemoveChild(tool);
    return true;
}

bool NGCustomTools::MoveToolAfter(const XJString& title, const XJString& otherTitle)
{
    TiXmlElement* tool = FindTool(title);
    TiXmlElement* other = FindTool(otherTitle);
    TiXmlElement* commands = GetCommandsElement(m_pUserDocument);
    if (!tool || !other || tool == other || !commands || tool->Parent() != commands ||
        other->Parent() != commands)
        return false;
    // InsertAfterChild puts in a copy, so the original has to be removed afterwards. Moving A
    // behind C turns A, B, C into A, B, C, A and then into B, C, A. Inserting first leaves the
    // list unchanged if the copy can't be made.
    if (!commands->InsertAfterChild(other, *tool))
        return false;
    commands->RemoveChild(tool);
    return true;
}

bool NGCustomTools::Save()
{
    if (m_bUserFileForeign)
        return false;
    // The whole text is built in memory first, so a document that fails to print never touches the
    // file.
    TiXmlPrinter printer;
    if (!m_pUserDocument->PrintTo(printer))
        return false;
    return NGCustomLegendsManager::WriteFileReplacing(GetUserFileName(), printer.CStr(),
                                                      printer.Size());
}
