/*
 * Writes a web page that presents a 3D model, together with the XJF model file and the GIF
 * thumbnail that the page refers to. The texts come from placeholder defaults or from a view's
 * current frame set, and the sizes and viewer options from settings. An export fills three
 * temporary outputs in turn and puts them in place once all three are complete. The page itself is
 * produced by nested writer methods that share one open file, a current indent and an error flag.
 * That flag is only looked at after the whole page is written, so the writers need no return
 * values.
 */
#include "NGExportHTML.h"

#include "NGMainWindowStartup.h"
#include "NGOutputFiles.h"

#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOImageExport.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOXJFExport.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

namespace ng_export_html
{

// Works on a copy because NGEscapeHTML changes its argument in place. Texts that come from
// settings or from the model go through here before they are put into markup.
XJString Escaped(const XJString& text)
{
    XJString out = text;
    NGEscapeHTML(out);
    return out;
}

// A text between single quotes of a script inside a double-quoted
// attribute: everything that could end the string, the attribute or the
// element is written as a \x escape, which the script reads back as the
// same character.
XJString ScriptString(const XJString& text)
{
    XJString out("");
    const char* s = ~text;
    for (; *s; ++s)
    {
        // The unsigned cast matters where char is signed: bytes from 0x80 up would otherwise be
        // negative, pass the test against 0x20 and be escaped. As it is they are copied unchanged,
        // while for example it's becomes it\x27s.
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c < 0x20 || c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' ||
            c == 0x7f)
            out += XJString::Format("\\x%02x", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// One row of the model information table, ahead of the label texts.
const char* const kInfoLabels[4] = {"Model title:", "Organization:", "Simulator:", "Date:"};

// The fallback is used both when the source holds no error record and when its description is
// blank, so the caller does not report an empty message.
XJString ErrorText(const XJErrorBase& source, const char* fallback)
{
    const XJError* error = source.GetErrorRecord();
    XJString text = error ? error->GetDescription(false, 0) : XJString("");
    return text.IsBlank() ? XJString(fallback) : text;
}

// Callers may pass a null errorText when they want only the result; the message is then dropped.
void Report(XJString* errorText, const XJString& text)
{
    if (errorText)
        *errorText = text;
}

// The overlay switches a thumbnail is drawn without, put back afterwards
// whatever happens.
class ThumbnailOverlays
{
  public:
    // The view must not be null and must outlive this object, since the destructor writes to it.
    // All eight switches are read before the first one is changed, so the saved values are the
    // view's own state.
    explicit ThumbnailOverlays(XJView* view) : m_pView(view)
    {
        XJViewSettings& settings = view->GetViewSettings();
        m_bInfoBox = view->GetInfoBox().GetShow();
        m_bLegend = settings.GetShowLegend();
        m_bTitle = settings.GetShowTitle();
        m_bDescription = settings.GetShowDescription();
        m_bFixedAxis = view->GetAxisCross().GetShowFixed();
        m_bOriginAxis = view->GetAxisCross().GetShowOrigin();
        m_bStateInfo = settings.GetShowStateInfo();
        m_bNavigationCube = view->GetNavigationCube().IsEnabled();
        view->GetInfoBox().SetShow(false);
        settings.SetShowLegend(false);
        settings.SetShowTitle(false);
        settings.SetShowDescription(false);
        view->GetAxisCross().SetShowFixed(false);
        view->GetAxisCross().SetShowOrigin(false);
        settings.SetShowStateInfo(false);
        // The cube keeps its pixel size, so in a thumbnail it would hide
        // most of the model.
        view->GetNavigationCube().SetEnabled(false);
    }
    // Runs on every way out of the scope that holds the object, so a failed image export also
    // leaves the view as it was found. A switch added to the constructor needs its counterpart
    // here.
    ~ThumbnailOverlays()
    {
        XJViewSettings& settings = m_pView->GetViewSettings();
        m_pView->GetInfoBox().SetShow(m_bInfoBox);
        settings.SetShowLegend(m_bLegend);
        settings.SetShowTitle(m_bTitle);
        settings.SetShowDescription(m_bDescription);
        m_pView->GetAxisCross().SetShowFixed(m_bFixedAxis);
        m_pView->GetAxisCross().SetShowOrigin(m_bOriginAxis);
        settings.SetShowStateInfo(m_bStateInfo);
        m_pView->GetNavigationCube().SetEnabled(m_bNavigationCube);
    }
    // Not copyable, because each copy would write the saved switches back to the view when it is
    // destroyed.
    ThumbnailOverlays(const ThumbnailOverlays&) = delete;
    ThumbnailOverlays& operator=(const ThumbnailOverlays&) = delete;

  private:
    XJView* m_pView;
    bool m_bInfoBox, m_bLegend, m_bTitle, m_bDescription, m_bFixedAxis, m_bOriginAxis, m_bStateInfo,
        m_bNavigationCube;
};

} // namespace ng_export_html

// The default viewer width of 780 fits within the page width of 800. The heading, description and
// model texts are missing from the initializer list because ResetInfo sets them.
NGExportHTML::NGExportHTML()
    : m_directory(""), m_fileName("Corvex.html"), m_iThumbnailWidth(150), m_iThumbnailHeight(120),
      m_iViewerWidth(780), m_iViewerHeight(590), m_bLoadFileAutomatically(true),
      m_bSoftwareRendering(false), m_bShowToolbar(true), m_iPageWidth(800),
      m_bStartAnimation(false), m_viewerObjectID("BrannicViewer"),
      m_viewerClassID("6E0B7F3A-41C2-4D8E-9A57-2C1F0B9D3E14"),
      m_viewerCodebase("https://www.brannic.com/plugin/Brannic3DPlugin.cab#version=1,0,0,0"),
      m_pFile(nullptr), m_bWriteError(false), m_iIndent(0)
{
    ResetInfo();
}

// The copy gets the settings but not the state of a page being written: it starts with no file, no
// error and no indent, so two objects do not write through one FILE pointer.
NGExportHTML::NGExportHTML(const NGExportHTML& other)
    : m_pFile(nullptr), m_bWriteError(false), m_iIndent(0)
{
    CopySettings(other);
}

NGExportHTML& NGExportHTML::operator=(const NGExportHTML& other)
{
    // The test keeps a self-assignment from clearing the object's own file pointer, error flag and
    // indent.
    if (this != &other)
    {
        CopySettings(other);
        m_pFile = nullptr;
        m_bWriteError = false;
        m_iIndent = 0;
    }
    return *this;
}

NGExportHTML::~NGExportHTML() = default;

// Shared by the copy constructor and the assignment. A new setting has to be added here too, or
// copies will not carry it over. The file pointer, error flag and indent are left out on purpose;
// the callers reset those.
void NGExportHTML::CopySettings(const NGExportHTML& o)
{
    m_directory = o.m_directory;
    m_fileName = o.m_fileName;
    m_heading = o.m_heading;
    m_description = o.m_description;
    m_modelTitle = o.m_modelTitle;
    m_organization = o.m_organization;
    m_simulator = o.m_simulator;
    m_date = o.m_date;
    m_iThumbnailWidth = o.m_iThumbnailWidth;
    m_iThumbnailHeight = o.m_iThumbnailHeight;
    m_iViewerWidth = o.m_iViewerWidth;
    m_iViewerHeight = o.m_iViewerHeight;
    m_bLoadFileAutomatically = o.m_bLoadFileAutomatically;
    m_bSoftwareRendering = o.m_bSoftwareRendering;
    m_bShowToolbar = o.m_bShowToolbar;
    m_iPageWidth = o.m_iPageWidth;
    m_bStartAnimation = o.m_bStartAnimation;
    m_viewerObjectID = o.m_viewerObjectID;
    m_viewerClassID = o.m_viewerClassID;
    m_viewerCodebase = o.m_viewerCodebase;
}

// The directory is later joined to file names by plain concatenation, so it has to be empty or end
// with a separator.
void NGExportHTML::SetPath(const XJString& path)
{
    m_directory = XJFileGetDirectory(path, true);
    m_fileName = XJFileGetFileName(path, true);
}

XJString NGExportHTML::GetBaseName() const
{
    const char* name = ~m_fileName;
    // Cuts at the last dot only: model.v2.html gives model.v2. A name without a dot is returned
    // whole, and one whose only dot comes first gives an empty string.
    const char* dot = std::strrchr(name, '.');
    return dot ? m_fileName.Left(static_cast<int>(dot - name)) : m_fileName;
}

// The placeholders contain angle brackets, which a browser would take for tags; they show up as
// text only because the page writers pass them through Escaped.
void NGExportHTML::ResetInfo()
{
    m_heading = "HTML Export from Corvex Pelta";
    m_description = "";
    m_modelTitle = "<no title>";
    m_organization = "<unknown organization>";
    m_simulator = "<unknown simulator>";
    m_date = "<unknown date>";
}

// Starts from the placeholders, so texts set earlier are lost and whatever the view cannot supply
// keeps its default. Without a view or a current frame set even the date stays a placeholder. The
// organization is not filled in here at all.
void NGExportHTML::FillFromView(XJView* view)
{
    ResetInfo();
    XJFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    if (!frameSet)
        return;
    XJDatabase* database = frameSet->GetDatabase();
    if (database && !database->GetName().IsBlank())
        m_heading = database->GetName();
    if (!view->GetTitle().IsBlank())
        m_modelTitle = view->GetTitle();
    if (database && database->GetInterface())
    {
        const XJString simulator = database->GetInterface()->GetInterfaceInfo().m_sDescription;
        if (!simulator.IsBlank())
            m_simulator = simulator;
    }
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct instead of a buffer shared by the whole process. tm_year
    // counts from 1900 and tm_mon from 0, hence the two additions.
    std::tm local{};
    localtime_r(&now, &local);
    m_date = XJString::Format("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                              local.tm_mday);
    const int numScalars = frameSet->GetNumScalarSettings();
    const int numVectors = frameSet->GetNumVectorSettings();
    if (numScalars + numVectors == 0)
        return;
    // This line ends with a line break and each result text below starts with one, which leaves a
    // blank line before every result. If there are settings but no metadata, the description
    // consists of this line alone.
    m_description = "Summary of model results:\n";
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // Looks up a result's name by its ID; the first match wins, and an unknown ID gives an empty
    // string, which makes the loops below skip that result.
    auto nameOf = [](const XJDataResultInfoINPArray& infos, int id) -> XJString
    {
        for (int k = 0; k < infos.GetNumItems(); ++k)
            if (infos[k] && infos[k]->GetID() == id)
                return infos[k]->GetName();
        return XJString("");
    };
    for (int i = 0; meta && i < numScalars; ++i)
    {
        const XJScalarSettings* settings = frameSet->GetScalarSettingsAt(i);
        if (!settings)
            continue;
        const XJResultID id = settings->GetResultID();
        const XJString name = nameOf(meta->m_apScalarInfo, id.resultID);
        if (name.IsBlank())
            continue;
        m_description += XJString::Format("\nScalar result: %s\n", ~name);
        XJFloatRange range;
        // The name is already added at this point, so a result whose range cannot be determined is
        // still listed, just without its min and max.
        if (frameSet->GetDisplayedScalarRange(id, range))
            m_description += XJString::Format("min =%10.3e,  max =%10.3e\n",
                                              static_cast<double>(range.min),
                                              static_cast<double>(range.max));
    }
    // Same steps as for the scalars, but GetVectorRange takes the range first and the ID second.
    for (int i = 0; meta && i < numVectors; ++i)
    {
        const XJVectorSettings* settings = frameSet->GetVectorSettingsAt(i);
        if (!settings)
            continue;
        const XJResultID id = settings->GetResultID();
        const XJString name = nameOf(meta->m_apVectorInfo, id.resultID);
        if (name.IsBlank())
            continue;
        m_description += XJString::Format("\nVector result: %s\n", ~name);
        XJFloatRange range;
        if (frameSet->GetVectorRange(range, id))
            m_description += XJString::Format("min =%10.3e,  max =%10.3e\n",
                                              static_cast<double>(range.min),
                                              static_cast<double>(range.max));
    }
}

// The order is fixed: page, XJF file, thumbnail. Export picks the entries by index, so a change
// here must be made there as well.
void NGExportHTML::GetPaths(XJString paths[3]) const
{
    paths[0] = m_directory + GetFileName();
    paths[1] = m_directory + GetXJFFileName();
    paths[2] = m_directory + GetThumbnailFileName();
}

// A blank result means that none of the three outputs is refused; Export treats any other text as
// the message to report.
XJString NGExportHTML::GetFileInUseText() const
{
    XJString paths[3];
    GetPaths(paths);
    XJStringArray names;
    for (const XJString& path : paths)
        names.Add(path);
    return XJOutputRefusal(names);
}

// On failure errorText, if given, receives the reason. A null view is not tested here: ExportXJF
// refuses it, before the thumbnail and the page are tried.
bool NGExportHTML::Export(XJView* view, XJProgress* progress, XJString* errorText)
{
    using namespace ng_export_html;
    if (m_fileName.IsBlank())
    {
        Report(errorText, XJString("Unable to write HTML page, no file name specified"));
        return false;
    }
    // All three are asked before any is begun: a refusal writes nothing.
    const XJString inUse = GetFileInUseText();
    if (!inUse.IsBlank())
    {
        Report(errorText, inUse);
        return false;
    }
    XJString paths[3];
    GetPaths(paths);
    XJOutputFile page(paths[0]);
    XJOutputFile xjf(paths[1]);
    XJOutputFile thumbnail(paths[2]);
    // All three outputs are begun before the view is exported or drawn, so one that cannot be
    // opened ends the call before the costly work starts.
    for (XJOutputFile* out : {&xjf, &thumbnail, &page})
        if (!out->Begin())
        {
            Report(errorText, NGOutputNotBegunText(
                                  *out, XJString::Format("Unable to open the file %s for output",
                                                         ~out->GetFileName())));
            return false;
        }
    m_bWriteError = false;
    // The steps stop at the first failure, and each has then set errorText itself, so nothing is
    // reported here. The page is written under its temporary name but given its final path for
    // messages, so the user sees the name they chose.
    if (!ExportXJF(view, progress, xjf.GetTempName(), errorText) ||
        !CreateThumbnail(view, thumbnail.GetTempName(), errorText) ||
        !WritePageTo(page.GetTempName(), paths[0], errorText))
        return false;
    // The page is committed last: it is put in place only after the model file and the thumbnail
    // it refers to.
    for (XJOutputFile* out : {&xjf, &thumbnail, &page})
        if (!out->Commit())
        {
            Report(errorText, out->GetError());
            return false;
        }
    return true;
}

// Writes the page alone, straight to its final path. Unlike Export it uses no temporary file, so
// an existing page is truncated as soon as it is opened.
bool NGExportHTML::WritePageFile(XJString* errorText)
{
    const XJString path = m_directory + m_fileName;
    return WritePageTo(path, path, errorText);
}

// The only place that sets m_pFile to an open file, and it clears it again before returning. The
// writer methods therefore produce output only while this call runs. The path is the file opened;
// shownPath appears only in messages.
bool NGExportHTML::WritePageTo(const XJString& path, const XJString& shownPath, XJString* errorText)
{
    using namespace ng_export_html;
    m_bWriteError = false;
    m_pFile = std::fopen(~path, "wt");
    if (!m_pFile)
    {
        Report(errorText, XJString::Format("Unable to open the file %s for output", ~shownPath));
        return false;
    }
    m_iIndent = 0;
    WritePage();
    // A full disk shows at the latest when the last buffer goes out.
    if (std::fclose(m_pFile) != 0)
        m_bWriteError = true;
    // Cleared even when closing failed, as the pointer may not be used after fclose. A writer
    // called later then finds null and sets the error flag instead of writing to a closed file.
    m_pFile = nullptr;
    m_iIndent = 0;
    if (m_bWriteError)
    {
        Report(errorText, XJString::Format("Error writing HTML page %s", ~shownPath));
        return false;
    }
    return true;
}

// The start animation setting goes into the model file here; the page has no parameter for it.
// With a null view the exporter is not called, and the result is false.
bool NGExportHTML::ExportXJF(XJView* view, XJProgress* progress, const XJString& path,
                             XJString* errorText)
{
    using namespace ng_export_html;
    XJFExExporter exporter;
    exporter.settings.fileName = path;
    exporter.settings.startAnimation = m_bStartAnimation;
    if (view && exporter.Export(view, progress, false))
        return true;
    Report(errorText, ErrorText(exporter, "Error exporting to XJF file."));
    return false;
}

bool NGExportHTML::CreateThumbnail(XJView* view, const XJString& path, XJString* errorText)
{
    using namespace ng_export_html;
    // Must come before the overlays object below, whose constructor dereferences the view.
    if (!view)
    {
        Report(errorText, XJString("Error creating thumbnail image."));
        return false;
    }
    // Declared ahead of the exporter, so it is destroyed after it: the switches are put back only
    // when the image is done and the exporter is gone.
    ThumbnailOverlays overlays(view);
    XJImageExporter exporter;
    // 5: GIF, through the engine's own writer.
    const bool ok = exporter.AttachView(view) &&
                    exporter.SetImageSize(m_iThumbnailWidth, m_iThumbnailHeight) &&
                    exporter.ExportToFile(5, path, true, nullptr);
    // The error text is fetched while the exporter is still attached. DetachView then runs on
    // success and failure alike.
    if (!ok)
        Report(errorText, ErrorText(exporter, "Error creating thumbnail image."));
    exporter.DetachView();
    return ok;
}

XJString NGExportHTML::GetIndentString() const
{
    // The indent is capped at 64 blanks. It needs no lower limit, because AddIndent never leaves
    // it negative.
    const int n = m_iIndent < 64 ? m_iIndent : 64;
    XJString blanks("");
    blanks.SetLength(n, ' ');
    return blanks;
}

// A negative amount does not subtract, it resets: after AddIndent(6), AddIndent(-1) gives 0, not
// 5. Indents therefore do not nest; a reset in an inner writer would also drop the indent of its
// caller.
void NGExportHTML::AddIndent(int amount)
{
    m_iIndent = amount < 0 ? 0 : m_iIndent + amount;
}

// Formats like printf and adds the indent and a line end. The indent goes before the first line
// only, so line breaks inside the text start at the margin. Variable text must be passed as an
// argument, not as the format, or its percent signs would be read as conversions.
void NGExportHTML::WriteLine(const char* format, ...)
{
    if (!m_pFile)
    {
        m_bWriteError = true;
        return;
    }
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    // The finished text is passed as an argument to a fixed format, so percent signs in it are not
    // interpreted a second time. A failure only sets the flag; later lines are still attempted.
    if (std::fprintf(m_pFile, "%s%s\n", ~GetIndentString(), ~text) < 0)
        m_bWriteError = true;
}

// Leading blanks are moved in front of the comment mark, so that callers can indent a comment by
// its text: two blanks and Divider line give two blanks, then the mark, then Divider line.
void NGExportHTML::WriteComment(const char* text)
{
    XJString comment(text);
    int lead = 0;
    while (text[lead] == ' ')
        ++lead;
    comment.Trim();
    XJString blanks("");
    blanks.SetLength(lead, ' ');
    WriteLine("%s<!-- %s -->", ~blanks, ~comment);
}

// Turns each line break of the description into a br tag, and starts a new indented source line
// only when more text follows. A text a, two line breaks, b becomes a with two br tags on one line
// and b on the next; breaks at the end add tags but no empty source lines.
void NGExportHTML::WriteDescription()
{
    if (!m_pFile)
    {
        m_bWriteError = true;
        return;
    }
    const XJString indent = GetIndentString();
    // Escaping comes first. Done after the loop, it would also escape the br tags added there.
    const XJString text = ng_export_html::Escaped(m_description);
    XJString out = indent;
    bool afterBreak = false;
    for (const char* s = ~text; *s; ++s)
    {
        if (*s == '\n')
        {
            out += "<br>";
            afterBreak = true;
            continue;
        }
        if (afterBreak)
        {
            out += '\n';
            out += indent;
            afterBreak = false;
        }
        out += *s;
    }
    out += '\n';
    if (std::fputs(~out, m_pFile) < 0)
        m_bWriteError = true;
}

// Must be called with the indent at 0. Both table writers reset it to 0 before they return, so the
// lines here start at the margin.
void NGExportHTML::WritePage()
{
    using namespace ng_export_html;
    WriteLine("<html>");
    // An empty line goes through %s, since an empty format string draws warnings from common
    // compilers. The calls with a bare line break give two line ends, their own and the one
    // WriteLine adds.
    WriteLine("%s", "");
    WriteLine("<head>");
    WriteLine("<title>%s</title>", ~Escaped(m_heading));
    WriteLine("</head>");
    WriteLine("\n");
    WriteLine("<body>");
    WriteLine("\n");
    WriteHeadingTable();
    WriteLine("\n\n\n<br><br>\n");
    WriteMainTable();
    WriteLine("\n");
    WriteLine("</body>");
    WriteLine("%s", "");
    WriteLine("</html>");
    WriteLine("%s", "");
}

void NGExportHTML::WriteHeadingTable()
{
    using namespace ng_export_html;
    WriteComment("Table containing page heading and free text description");
    WriteLine("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"%d\">", m_iPageWidth);
    WriteLine("  <tr>");
    WriteLine("    <td bgcolor=\"#000080\" height=\"%d\"><b><font face=\"Arial\" color=\"#FFFFFF\" "
              "size=\"3\">%s</font></b></td>",
              30, ~Escaped(m_heading));
    WriteLine("  </tr>");
    WriteLine("  <tr>");
    WriteLine("    <td height=\"20\"></td>");
    WriteLine("  </tr>");
    WriteLine("  <tr>");
    WriteLine("    <td><font face=\"Arial\" size=\"2\">");
    // The description has no blanks of its own, so the indent places it inside the cell. The other
    // lines of this table carry their blanks in the text and need the indent to be 0.
    AddIndent(6);
    WriteDescription();
    AddIndent(-1);
    WriteLine("    </font></td>");
    WriteLine("  </tr>");
    WriteLine("</table>");
}

void NGExportHTML::WriteMainTable()
{
    WriteComment("The main table containing Brannic 3D Plugin, thumbnail and model info");
    WriteLine("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"%d\">", m_iPageWidth);
    WriteLine("  <tr>");
    WriteLine("    <td colspan=\"2\">");
    AddIndent(6);
    WriteViewerObject();
    AddIndent(-1);
    WriteLine("    </td>");
    WriteLine("  </tr>");
    WriteComment("  Divider line");
    WriteLine("  <tr>");
    WriteLine("    <td colspan=\"2\">");
    WriteLine("      <br>");
    WriteLine("      <hr color=\"#000080\">");
    WriteLine("    </td>");
    WriteLine("  </tr>");
    WriteComment("  Thumbnail image");
    WriteLine("  <tr>");
    // The 20 added here is taken off again in infoWidth, so the two cells add up to the page
    // width. With the defaults this cell is 170 and the other 800 - 150 - 20 = 630.
    WriteLine("    <td valign=\"middle\" align=\"left\" width=\"%d\">", m_iThumbnailWidth + 20);
    AddIndent(6);
    WriteThumbnail();
    AddIndent(-1);
    WriteLine("    </td>");
    WriteComment("    Table with model info");
    const int infoWidth = m_iPageWidth - m_iThumbnailWidth - 20;
    WriteLine("    <td valign=\"top\" align=\"left\" width=\"%d\">", infoWidth);
    AddIndent(6);
    // The inner table gets the width of the cell around it. Its label column takes 85 of that, so
    // the page must be more than 105 wider than the thumbnail for the value column to have a
    // positive width.
    WriteModelInfo(infoWidth);
    AddIndent(-1);
    WriteLine("    </td>");
    WriteLine("  </tr>");
    WriteLine("</table>");
}

void NGExportHTML::WriteViewerObject()
{
    using namespace ng_export_html;
    WriteComment("Insert Brannic 3D Plugin");
    WriteLine("<object");
    WriteLine("  id=\"%s\"", ~Escaped(m_viewerObjectID));
    WriteLine("  classid=\"clsid:%s\"", ~Escaped(m_viewerClassID));
    WriteLine("  codebase=\"%s\"", ~Escaped(m_viewerCodebase));
    WriteLine("  type=\"application/x-oleobject\"");
    WriteLine("  width=\"%d\"", m_iViewerWidth);
    WriteLine("  height=\"%d\" >", m_iViewerHeight);
    // Without this parameter the viewer is not told which file to load, and the model is opened by
    // a click on the thumbnail. The name is given without its directory, so the page and the model
    // file have to stay together.
    if (m_bLoadFileAutomatically)
        WriteLine("    <param name=\"%s\" value=\"%s\">", "FileURL", ~Escaped(GetXJFFileName()));
    WriteLine("    <param name=\"%s\" value=\"%s\">", "TOOLBAR", m_bShowToolbar ? "ON" : "OFF");
    WriteLine("    <param name=\"SWRENDERING\" value=\"%s\">", m_bSoftwareRendering ? "ON" : "OFF");
    WriteLine("</object>");
}

void NGExportHTML::WriteThumbnail()
{
    using namespace ng_export_html;
    WriteComment("Clickable thumbnail image");
    WriteLine("<input");
    WriteLine("  type=\"image\"");
    WriteLine("  src=\"%s\"", ~Escaped(GetThumbnailFileName()));
    WriteLine("  align=\"bottom\" border=\"0\"");
    WriteLine("  width=\"%d\" height=\"%d\"", m_iThumbnailWidth, m_iThumbnailHeight);
    // Builds the click action that opens the model file in the viewer object, found by the same ID
    // as written in WriteViewerObject. The result is not passed through Escaped: ScriptString has
    // already replaced the quotes, angle brackets and ampersands that would matter inside the
    // attribute.
    const XJString script = ScriptString(m_viewerObjectID) + ".Open('" +
                            ScriptString(GetXJFFileName()) + "')";
    WriteLine("  onclick=\"%s\" >", ~script);
}

void NGExportHTML::WriteModelInfo(int width)
{
    using namespace ng_export_html;
    WriteLine("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"%d\">", width);
    // Matched to kInfoLabels by index, so both lists must keep the same order and length, and the
    // loop the same count.
    const XJString* values[4] = {&m_modelTitle, &m_organization, &m_simulator, &m_date};
    for (int i = 0; i < 4; ++i)
    {
        WriteLine("  <tr>");
        WriteLine("    <td valign=\"top\" width=\"%d\"><font face=\"Arial\" "
                  "size=\"2\"><b>%s</b></font></td>",
                  85, kInfoLabels[i]);
        // The value column gets what the 85 of the label column leaves: 630 - 85 = 545 with the
        // default sizes.
        WriteLine("    <td valign=\"top\" width=\"%d\"><font face=\"Arial\" "
                  "size=\"2\">%s</font></td>",
                  width - 85, ~Escaped(*values[i]));
        WriteLine("  </tr>");
    }
    WriteLine("</table>");
}
