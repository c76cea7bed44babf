// The reader's command services: marking grids added and removed (from the
// command language or the menu), the echo that logs a menu action as the
// command repeating it, the open overlay dialogs, numbered file names, the
// result directory with its per-part plot and fold files, and report
// macros read from the analysis directory's report-builder XML files.
#include "NGForgeReader.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"

#include "XJOError.h"
#include "XJOFEMReader.h"
#include "XJOPath.h"
#include "XJOXmlDocument.h"
#include "XJReporterTables.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>
#include <QWidget>

#include <cctype>
#include <tinyxml.h>

namespace ng_forge_commands
{
// Names grow with every level: deeper than this a file would only cost
// memory (its square) and stack, and no report names such macros.
const int kMaxMacroDepth = 64;

// Every element below the parent, each named after its parents: the
// attributes as "name.attribute", the text as "name".
void AddElementMacros(const TiXmlElement* parent, const XJString& prefix,
                      XJReporterMacroTable& table, int depth)
{
    if (depth >= kMaxMacroDepth)
        return;
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const XJString name =
            prefix.IsEmpty() ? XJString(e->Value()) : prefix + "." + XJString(e->Value());
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
            table.Add(name + "." + XJString(a->Name()), XJString(a->Value()));
        if (const char* text = e->GetText())
            table.Add(name, XJString(text));
        AddElementMacros(e, name, table, depth + 1);
    }
}

QString ToQString(const XJString& text)
{
    return QString::fromUtf8(~text);
}

XJString FromQString(const QString& text)
{
    return XJString(text.toUtf8().constData());
}
} // namespace ng_forge_commands

void NGForgeReader::WriteCommandEcho(const NGFEMReaderContext&, const XJString& text)
{
    // The context's application is the program's one, whose handler this is.
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->LogTransvalorCommand(text);
}

bool NGForgeReader::CmdAddMarkingGrid(const XJString& files, const NGFEMReaderContext& context,
                                      NGFEMReaderActionResult& result)
{
    // The list quoted whole or name by name, as a command line quotes names.
    XJString list = files;
    list.StripEnclosing('"');
    XJStringArray tokens;
    tokens.AddTokens(list, "|", true, false);
    int added = 0;
    for (int i = 0; i < tokens.GetNumItems(); ++i)
    {
        tokens[i].StripEnclosing('"');
        if (tokens[i].IsBlank())
            continue;
        m_markingGrids.Add(tokens[i]);
        ++added;
        PostInfoMessage(XJString::Format("%s: %s", ~Translate("Adding marking grid", ""),
                                         ~tokens[i]));
    }
    if (added > 0)
    {
        result.m_bReloadDatabase = true;
        WriteCommandEcho(context, XJString("addmarkinggrid ") + files);
    }
    return true;
}

bool NGForgeReader::CmdDeleteMarkingGrid(const XJString& given, const NGFEMReaderContext& context,
                                         NGFEMReaderActionResult& result)
{
    XJString name = given;
    name.StripEnclosing('"');
    int found = -1;
    for (int i = 0; i < m_markingGrids.GetNumItems() && found < 0; ++i)
        if (m_markingGrids[i] == name)
            found = i;
    if (found < 0)
        return false;
    m_markingGrids.Remove(found, 1);
    result.m_bReloadDatabase = true;
    PostInfoMessage(
        XJString::Format("%s: %s", ~Translate("Deleted marking grid", ""), ~name));
    WriteCommandEcho(context, XJString("deletemarkinggrid ") + name);
    return true;
}

bool NGForgeReader::MenuAddMarkingGrid(const NGFEMReaderContext& context,
                                       NGFEMReaderActionResult& result)
{
    using namespace ng_forge_commands;
    const QStringList chosen = QFileDialog::getOpenFileNames(
        nullptr, ToQString(Translate("Open Marking Grid File...", "")), ToQString(GetDirectory()),
        ToQString(Translate("Marking Grid Files (*.mrk)", "")));
    if (chosen.isEmpty())
        return true;
    XJString files;
    for (int i = 0; i < chosen.size(); ++i)
    {
        const XJString base = GetNumberedFileBase(XJFileToUnixPath(FromQString(chosen[i])));
        XJString why;
        if (!CheckMarkingGrid(base, &why))
        {
            result.m_sErrorText = why;
            return false;
        }
        if (i > 0)
            files += "|";
        files += base;
    }
    return CmdAddMarkingGrid(files, context, result);
}

bool NGForgeReader::MenuDeleteMarkingGrid(const NGFEMReaderContext& context,
                                          NGFEMReaderActionResult& result)
{
    using namespace ng_forge_commands;
    QStringList items;
    for (int i = 0; i < m_markingGrids.GetNumItems(); ++i)
        items << ToQString(m_markingGrids[i]);
    bool ok = false;
    const QString item = QInputDialog::getItem(nullptr, QStringLiteral("Delete Marking Grid"),
                                               QStringLiteral("Select a grid to delete:"), items,
                                               0, false, &ok);
    if (!ok)
        return true;
    return CmdDeleteMarkingGrid(FromQString(item), context, result);
}

bool NGForgeReader::CheckMarkingGrid(const XJString& basePath, XJString* why)
{
    for (size_t state = 0; state < m_steps.size(); ++state)
    {
        const XJString file = GetMarkingGridFileName(int(state), basePath);
        XJFRNodes nodes;
        XJFRElements elements;
        if (ReadTriangularMesh(file, &nodes, &elements, false))
            continue;
        XJError error;
        GetError(error, true);
        if (why)
            *why = XJString::Format("%s \"%s\": %s %d (%s): %s",
                                    ~Translate("Marking grid not added", ""), ~basePath,
                                    ~Translate("no readable file for step", ""), m_steps[state],
                                    ~file, ~error.GetText());
        return false;
    }
    return true;
}

XJString NGForgeReader::GetNumberedFileBase(const XJString& path)
{
    const std::string text = ~path;
    const size_t dot = text.rfind('.');
    const std::string stem = dot == std::string::npos ? text : text.substr(0, dot);
    if (stem.size() < 2)
        return path;
    bool digitsAfterFirst = true;
    for (size_t i = 1; i < stem.size() && digitsAfterFirst; ++i)
        digitsAfterFirst = std::isdigit(static_cast<unsigned char>(stem[i])) != 0;
    if (digitsAfterFirst)
        return path;
    size_t end = stem.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(stem[end - 1])))
        --end;
    return XJString(stem.substr(0, end).c_str());
}

XJString NGForgeReader::GetResultDirectory() const
{
    for (int g = 0; g < GetNumGeometries(); ++g)
    {
        const NGForgeFile* file = GetGeometryAt(g)->GetFile(0);
        if (!file || !IsAnalysisKind(file->m_eFileType) || file->m_paths.GetNumItems() == 0)
            continue;
        return XJFileGetDirectory(file->m_paths[0], true);
    }
    return XJString();
}

XJString NGForgeReader::GetPartPlotFileName(const XJString& partName) const
{
    const XJString directory = GetResultDirectory();
    if (directory.IsBlank())
        return XJString();
    const XJString path = directory + partName + ".xjf";
    return XJFileCheckAccess(path, 3) ? path : XJString();
}

bool NGForgeReader::HasFoldFiles() const
{
    const XJString directory = GetResultDirectory();
    if (directory.IsBlank())
        return false;
    return ListFiles(directory, "*_FOLDS_*.mrk").GetNumItems() > 0;
}

bool NGForgeReader::AddReportBuilderMacros(XJReporterMacroTable& table)
{
    // Without an analysis there is no directory to look in (and an empty
    // one would list the working directory).
    if (GetDirectory().IsBlank())
        return true;
    const XJStringArray names = ListFiles(GetDirectory(), "ReportBuilder*.xml");
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        XJXmlDocument document(false);
        if (!document.LoadFile(GetDirectory() + names[i]))
            return false;
        const TiXmlElement* root = document.GetRootElement("");
        if (!root)
            return false;
        for (const TiXmlElement* child = root->FirstChildElement(); child;
             child = child->NextSiblingElement())
            ng_forge_commands::AddElementMacros(child, XJString(), table, 0);
    }
    return true;
}

void NGForgeReader::AddReportMacros(XJReporterMacroTable& table)
{
    // A bad macro file leaves the macros read before it; the others come
    // from the view and need no reader.
    AddReportBuilderMacros(table);
}
