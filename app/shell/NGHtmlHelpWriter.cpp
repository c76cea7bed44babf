/*
 * Writes the program's HTML help into one directory: pages on object classes, dialogs and
 * commands, an index page, a profile with the contents tree, and the Qt help project files.
 * Generate runs the steps in a fixed order, since they share state. The class and dialog steps
 * collect keyword and section text in members, WriteProfile puts that text into the profile, and
 * WriteHelpProject parses the finished profile to build the project files. Pages are written to a
 * temporary name and put in place when complete. The first recorded failure stays in m_error and
 * ends the run after the current step.
 */
#include "NGHtmlHelpWriter.h"
#include "NGReaderRecord.h"

#include "NGCommandHandler.h"
#include "NGCommandTable.h"
#include "NGDocInfo.h"
#include "NGDummyPropertiesObject.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGMainWindowStartup.h"
#include "NGObjectClass.h"
#include "NGObjectKinds.h"
#include "NGPlot.h"
#include "NGPropInfo.h"
#include "NGViewCase.h"
#include "NGViewItemsDialog.h"
#include "NGAnimExportDialog.h"
#include "NGAnimSetup.h"
#include "NGAnimSetupCutplane.h"
#include "NGAnimSetupModeShape.h"
#include "NGAnimSetupParticleTrace.h"
#include "NGCustomLegendsDialog.h"
#include "NGFEMReader.h"
#include "NGForgeReader.h"
#include "NGForgeSensorDialog.h"
#include "NGForgeTensorDialog.h"
#include "NGImageExportDialog.h"
#include "NGPlotExportDialog.h"
#include "NGPreferencesDialog.h"
#include "NGPrintDialog.h"
#include "NGToolsEditorDialog.h"
#include "NGXJFExportDialog.h"
#include "NGXJFxExportDialog.h"

#include "XJOClock.h"
#include "XJODataInterface.h"
#include "XJODatabase.h"
#include "XJOCommandTableBase.h"
#include "XJOFile.h"
#include "XJOFrameSet.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOValueTypes.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QVector>
#include <QPixmap>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace ng_html_help_writer
{
// The result is Latin-1 because PageHeader declares that character set; characters outside it do
// not survive the conversion.
XJString Tr(const char* text)
{
    return XJString(QCoreApplication::translate("QObject", text).toLatin1().constData());
}

XJString FromQ(const QString& text)
{
    return XJString(text.toLatin1().constData());
}

// stat follows symbolic links, so a link to a directory counts as one. Any failure of stat, a
// missing path included, gives false.
bool IsDirectory(const XJString& path)
{
    struct stat st;
    return ::stat(~path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Translates column titles given as source strings, so callers pass the untranslated English text.
XJStringArray Headers(std::initializer_list<const char*> texts)
{
    XJStringArray headers;
    for (const char* text : texts)
        headers.Add(Tr(text));
    return headers;
}

// A table with a bold title above it.
XJString TitleLines(const XJString& title)
{
    // The colon is added here, so a title should come without one. The title goes in as it stands;
    // callers escape it first.
    return XJString("      <br>\n") + XJString::Format("      <b>%s:</b>", ~title);
}

// The order the object classes stand in on the pages and in the profile:
// the global kinds first, then those of a view case.
const int kPageKinds[14] = {256, 512, 1024, 2048, 1, 2, 4, 8, 16, 32, 64, 8192, 4096, 128};
// One colour per entry of kPageKinds, matched by index. Entry 4 starts the second table of the
// overview page, so its colour starts again with white.
const char* const kPageColours[14] = {"#FFFFFF", "#F0F0F0", "#FFFFFF", "#F0F0F0", "#FFFFFF",
                                      "#F0F0F0", "#FFFFFF", "#F0F0F0", "#FFFFFF", "#F0F0F0",
                                      "#FFFFFF", "#FFFFFF", "#FFFFFF", "#F0F0F0"};

// The dialogs name their help-table fill in one of a few ways; a dialog
// with none has no help table yet and gets no page.
template <class D>
auto FillHelp(D& dialog, NGDocInfo& root, int) -> decltype(dialog.FillDocInfo(&root), int())
{
    return dialog.FillDocInfo(&root);
}
// The call inside decltype removes an overload when the dialog has no matching member. Document
// passes a literal 0, which matches the int overloads exactly, the long ones after a conversion
// and the ellipsis last. FillDocInfo is therefore preferred to GetDocInfo, and either of them to
// the fallback.
template <class D>
auto FillHelp(D& dialog, NGDocInfo& root, int) -> decltype(dialog.FillDocInfo(root), int())
{
    return dialog.FillDocInfo(root);
}
// Considered when neither form of FillDocInfo compiles for the dialog; the long parameter ranks it
// below those two.
template <class D>
auto FillHelp(D& dialog, NGDocInfo& root, long) -> decltype(dialog.GetDocInfo(&root), int())
{
    return dialog.GetDocInfo(&root);
}
template <class D>
auto FillHelp(D& dialog, NGDocInfo& root, long) -> decltype(dialog.GetDocInfo(root), int())
{
    return dialog.GetDocInfo(root);
}
// Chosen when no named member fits. DocumentDialog goes on just for a result of 1, so the 0 from
// here means no picture, no page and no row.
template <class D> int FillHelp(D&, NGDocInfo&, ...)
{
    return 0;
}

template <class D>
void Document(NGHtmlHelpWriter& writer, XJASCIIFile& page, D* dialog, NGDocInfo& root,
              const char* colour)
{
    // One root serves the dialogs in turn, so it is cleared before each use. The object has to be
    // set as well, because WriteDialogPage names the page after the class of that object.
    root.Clear();
    root.SetObject(dialog);
    // A null dialog counts as not filled, and DocumentDialog then leaves at once.
    const int filled = dialog ? FillHelp(*dialog, root, 0) : 0;
    writer.DocumentDialog(page, dialog, root, filled, colour);
}

// The hand-written chapters before the generated sections; the section of
// the user interface stays open for them. Every page named here ships with
// the program (resources/help), and the panes' F1 pages are among them.
const char* const kFirstFixedBlock =
    "      <section ref=\"introduction.html\" title=\"Corvex Pelta\">\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"program_description.html\" title=\"Program description\">\n"
    "         <section ref=\"viewports_window.html\" title=\"Viewports\">\n"
    "         </section>\n"
    "         <section ref=\"workspace_window.html\" title=\"Project workspace\">\n"
    "         </section>\n"
    "         <section ref=\"properties_window.html\" title=\"Properties\">\n"
    "         </section>\n"
    "         <section ref=\"commands_window.html\" title=\"Commands and messages\">\n"
    "         </section>\n"
    "         <section ref=\"selection_window.html\" title=\"Selection\">\n"
    "         </section>\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"tutorial.html\" title=\"Tutorials\">\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"importing_results.html\" title=\"Importing FEA results\">\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"gui.html\" title=\"The graphical user interface\">\n"
    "         <section ref=\"menus.html\" title=\"Menus\">\n"
    "         </section>\n"
    "         <section ref=\"toolbars.html\" title=\"Toolbars\">\n"
    "         </section>";

// The chapters after the generated sections: it closes the section of the
// user interface and leaves the command reference open for the commands.
const char* const kSecondFixedBlock =
    "         <section ref=\"statusbar.html\" title=\"Statusbar\">\n"
    "         </section>\n"
    "         <section ref=\"rmb_menu.html\" title=\"Right Mouse Button menus\">\n"
    "         </section>\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"tips_hints.html\" title=\"Tips and hints\">\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"advanced.html\" title=\"Advanced topics\">\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"Corvex_Pelta_options.html\" title=\"Corvex Pelta options\">\n"
    "      </section>\n"
    "\n"
    "      <section ref=\"command_reference.html\" title=\"Command reference\">\n"
    "         <section ref=\"command_introduction.html\" title=\"Introduction\">\n"
    "         </section>\n"
    "         <section ref=\"command_options.html\" title=\"Command line options\">\n"
    "         </section>";

// The FORGE reader behind the case's database, if any.
NGForgeReader* ForgeReaderOf(NGViewCase* viewCase)
{
    // Null when any link is missing: no case, no database, no data interface or another kind of
    // reader. The kind is compared before the reader is fetched and cast.
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDataInterface* data = database ? database->GetInterface() : nullptr;
    if (!data || data->GetKindID() != kNGReaderTransvalor)
        return nullptr;
    return dynamic_cast<NGForgeReader*>(NGGetFEMReader(database));
}
} // namespace ng_html_help_writer

using namespace ng_html_help_writer;

// Rows counted from 0 take this colour when their number is even and the next one when it is odd.
const char* const NGHtmlHelpWriter::kEvenRowColour = "#FFFFFF";
const char* const NGHtmlHelpWriter::kOddRowColour = "#F0F0F0";
const char* const NGHtmlHelpWriter::kHeaderTextColour = "#004FAF";
const char* const NGHtmlHelpWriter::kIndent = "      ";
// Used twice: WriteProfile writes under this name and WriteHelpProject opens the same name to read
// it back.
const char* const NGHtmlHelpWriter::kProfileName = "CorvexPelta.adp";
const char* const NGHtmlHelpWriter::kImagesName = "images";
const char* const NGHtmlHelpWriter::kHelpProjectName = "CorvexPelta.qhp";
const char* const NGHtmlHelpWriter::kHelpCollectionProjectName = "CorvexPelta.qhcp";
// The namespace and the virtual folder go into the help project and also form the start page
// address in the collection project. Both files take them from here, so they agree.
const char* const NGHtmlHelpWriter::kHelpNamespace = "org.corvexpelta.help";
const char* const NGHtmlHelpWriter::kHelpVirtualFolder = "doc";

NGHtmlHelpWriter::NGHtmlHelpWriter() : m_imagesDirectory(kImagesName) {}

NGHtmlHelpWriter::~NGHtmlHelpWriter() = default;

// Does nothing here. DocumentDialog calls it after the attempt to take the picture and before the
// page is written, while the dialog still exists.
void NGHtmlHelpWriter::OnDialogDone(QWidget*, const NGDocInfo&) {}

// ---------------------------------------------------------------------------
// Text blocks

XJString NGHtmlHelpWriter::PageHeader(const XJString& title, const XJString& heading)
{
    // Leaves the body and an outer table with one open cell; PageFooter closes them, so the two
    // belong together on each page. Title and heading are inserted as they are and have to be
    // escaped by the caller. The doubled percent sign becomes a single one because the text passes
    // through Format.
    return XJString::Format(
        "<html>\n   <head>\n      <meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=iso-8859-1\">\n      <title>%s</title>\n   </head>\n\n   <body "
        "style=\"font-size:10pt;font-family:helvetica\">\n   <table width=\"90%%\" border=\"0\" "
        "cellspacing=\"0\" cellpadding=\"0\">\n   <tr>\n      <td>\n      <p><h2>%s</h2></p>",
        ~title, ~heading);
}

XJString NGHtmlHelpWriter::PageFooter()
{
    XJDateTime now;
    now.SetNow(true);
    // This piece is not a format string, so its percent sign is written once, unlike the one in
    // PageHeader.
    XJString text("      <br><br><br>\n      <hr>\n      <table width=\"90%\" border=\"0\" "
                  "cellspacing=\"0\" cellpadding=\"0\">\n         <tr>\n            <td>\n");
    // The two-digit fields are padded with zeros: month 3 is printed as 03.
    text += XJString::Format("            <p>File updated: %d-%02d-%02d %02d:%02d:%02d</p>\n"
                             "            </td>\n",
                             now.m_year, now.m_month, now.m_day, now.m_hour, now.m_minute,
                             now.m_second);
    text += "            <td align=\"right\">\n               <img src=\"images/brannic1.jpg\" "
            "width=\"200\" height=\"41\" border=\"0\" alt=\"\">\n            </td>\n";
    // Closes the footer's own table first, then the cell, row and table that PageHeader opened,
    // and last the body.
    text += "         </tr>\n      </table>\n      </td>\n   </tr>\n   </table>\n   </body>\n"
            "</html>";
    return text;
}

XJString NGHtmlHelpWriter::TableHeaderCell(const char* indent, const XJString& text)
{
    return XJString::Format("%s<td><font color=%s size=4>%s</font></td>", indent, kHeaderTextColour,
                            ~text);
}

// Leaves the table open for rows; the caller writes those and then TableEnd with the same indent.
// The headers should already be translated, as Headers returns them.
XJString NGHtmlHelpWriter::TableStart(const char* indent, const XJStringArray& headers)
{
    // Light cyan, written the way the colours of the rows are.
    const char* const headerRow = "#CCFFFF";
    XJString text =
        XJString::Format("%s<table>\n%s   <tr bgcolor=%s>\n", indent, indent, headerRow);
    for (int i = 0; i < headers.GetNumItems(); ++i)
    {
        text += "      ";
        text += TableHeaderCell(indent, headers[i]);
        text += "\n";
    }
    text += indent;
    text += "   </tr>";
    return text;
}

XJString NGHtmlHelpWriter::TableEnd(const char* indent)
{
    return XJString::Format("%s</table>\n", indent);
}

// Removes one colon, and just at the very end: "Size:" becomes "Size", while "Size: " with a blank
// after it stays as it is. The length test keeps an empty text from being indexed at -1.
XJString NGHtmlHelpWriter::StripTrailingColon(const XJString& text)
{
    const int length = text.GetLength();
    if (length > 0 && (~text)[length - 1] == ':')
        return text.Left(length - 1);
    return text;
}

// Looks at the first character alone: "&File" becomes "File", but "Save &As" keeps its mark.
XJString NGHtmlHelpWriter::StripLeadingAmpersand(const XJString& text)
{
    if (text.GetLength() > 0 && (~text)[0] == '&')
        return text.Mid(1);
    return text;
}

// NGEscapeHTML changes its argument in place, so it works on a copy and the caller's text is left
// alone. Apply it once per text: a second pass would escape the "&" of the first.
XJString NGHtmlHelpWriter::Escaped(const XJString& text)
{
    XJString escaped(~text);
    NGEscapeHTML(escaped);
    return escaped;
}

// ---------------------------------------------------------------------------
// Files

// A file of the set goes the way every file written under a user's name
// goes: refused when an open database reads it, written beside its name and
// put in place once whole. What keeps a file from being written is the
// run's reason.
class NGHtmlHelpWriter::Page
{
  public:
    // The file member starts without a name because the temporary name is asked for after Begin
    // has succeeded. A failure is noted with the writer and leaves m_open false, so the user of a
    // page has to test IsOpen before writing.
    Page(NGHtmlHelpWriter& writer, const char* name)
        : m_writer(writer), m_out(XJFileJoinPath(writer.m_directory, XJString(name))),
          m_file(XJString(""), XJ_FILE_WRITE | XJ_FILE_TEXT)
    {
        if (!m_out.Begin())
            writer.NoteFailure(m_out.GetError());
        else if (!m_file.Open(m_out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT))
            writer.NoteFailure(XJString::Format("Cannot write \"%s\"", ~m_out.GetFileName()));
        else
            m_open = true;
    }
    // A copy would stand for the same temporary file and could put it in place twice.
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    bool IsOpen() const { return m_open; }
    XJASCIIFile& File() { return m_file; }
    // Puts the page in place when everything went in; false when it did not.
    bool Commit(bool written)
    {
        // The file is closed before it is put in place, and the result of the close counts:
        // buffered text may fail to reach the disk as late as this. Commit has to be called on the
        // success path, since the page is not committed by going out of scope.
        const bool closed = m_file.Close();
        return m_writer.Commit(m_out, m_open && written && closed);
    }

  private:
    // The members are destroyed in reverse order, so the text file goes before the output file
    // whose temporary name it uses.
    NGHtmlHelpWriter& m_writer;
    XJOutputFile m_out;
    XJASCIIFile m_file;
    bool m_open = false;
};

// Keeps the first reason of a run and ignores later ones. Generate clears it at the start.
void NGHtmlHelpWriter::NoteFailure(const XJString& reason)
{
    if (m_error.IsBlank())
        m_error = reason;
}

// Does for a QFile what the constructor of Page does for an XJASCIIFile. WriteHelpProject needs it
// because the XML writer works on a Qt device. Both objects belong to the caller and have to
// outlive the writing.
bool NGHtmlHelpWriter::Begin(XJOutputFile& out, QFile& file)
{
    if (!out.Begin())
    {
        NoteFailure(out.GetError());
        return false;
    }
    file.setFileName(QString::fromLocal8Bit(~out.GetTempName()));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// The output is told about a failed write too, through its argument. A reason is noted just when
// the content was complete but could not be put in place; in the other case the result is simply
// false.
bool NGHtmlHelpWriter::Commit(XJOutputFile& out, bool written)
{
    if (out.Commit(written))
        return true;
    if (written)
        NoteFailure(out.GetError());
    return false;
}

// A step passes when it returned true and no failure was noted on the way. The second part matters
// because some failures do not reach the return value: a class page that cannot be opened gives an
// empty row, which the overview page writes without complaint, yet the noted reason ends the run.
bool NGHtmlHelpWriter::Passed(bool ok) const
{
    return ok && m_error.IsBlank();
}

bool NGHtmlHelpWriter::WriteText(XJASCIIFile& file, const XJString& text)
{
    return file.WriteLine(text);
}

// Blanks around the name are dropped, so a name made of blanks becomes empty and CreateDirectories
// refuses it.
void NGHtmlHelpWriter::SetDirectory(const XJString& directory)
{
    m_directory = directory.Trimmed();
    m_imagesDirectory = kImagesName;
}

// Resets the texts that the steps collect, so one writer can run more than once without repeating
// keywords or sections of the run before.
bool NGHtmlHelpWriter::Generate(const XJString& directory)
{
    SetDirectory(directory);
    m_objectKeywords = "";
    m_dialogKeywords = "";
    for (XJString& section : m_classSections)
        section = "";
    m_dialogSections.Free();
    m_error = "";
    // The order carries data. The class and dialog pages fill the sections and keywords that the
    // profile prints, and the help project is made from the profile on disk. The && chain stops at
    // the first failing step; files already put in place by earlier steps stay there.
    return CreateDirectories() && Passed(WriteObjectClassPages()) && Passed(WriteDialogPages()) &&
           Passed(WriteProfile()) && Passed(WriteIndexPage()) && Passed(WriteCommandsPage()) &&
           Passed(WriteHelpProject());
}

bool NGHtmlHelpWriter::CreateDirectories()
{
    if (m_directory.IsBlank())
        return false;
    // One level only: a mistyped parent is not made up.
    if (!IsDirectory(m_directory))
        ::mkdir(~m_directory, 0777);
    // The result of mkdir is not looked at; this second test decides. A directory that something
    // else created in the meantime is therefore accepted.
    if (!IsDirectory(m_directory))
        return false;
    // SaveDialogImage puts the pictures in here and does not create the directory itself, so it
    // has to exist before the dialog step.
    const XJString images = XJFileJoinPath(m_directory, m_imagesDirectory);
    if (!IsDirectory(images))
        ::mkdir(~images, 0777);
    return IsDirectory(images);
}

// ---------------------------------------------------------------------------
// Object classes

bool NGHtmlHelpWriter::WriteObjectClassPages()
{
    Page output(*this, "objectclasses.html");
    XJASCIIFile& page = output.File();
    if (!output.IsOpen())
        return false;
    // In this pattern the write stands before "&& ok", so later lines are still written after a
    // failure while ok stays false. Turning the operands round would skip the remaining writes,
    // and with them any work done in their arguments.
    bool ok = WriteText(page, PageHeader(Tr("Objects"), Tr("Objects:")));
    XJString intro = XJString(kIndent) + "<p>" +
                     "Enter some generic info about object classes here\nThe text may be can be "
                     "written on multiple lines\nby adding the newline character as shown here." +
                     "</p>";
    // Each newline in the text becomes a line break tag, a newline and the indent, so the source
    // stays aligned and the browser shows the same lines.
    intro.Replace(XJString("\n"), XJString("<br>\n") + kIndent);
    ok = WriteText(page, intro) && ok;
    ok = WriteText(page, XJString(kIndent) + "<br>\n") && ok;
    // Entries 0 to 3 are the global kinds and entries 4 to 13 those of a view case; at 4 the first
    // table is closed and the second opened. WriteProfile splits m_classSections at the same
    // index, so the two have to change together.
    for (int i = 0; i < 14; ++i)
    {
        if (i == 0)
            ok = WriteText(page,
                           TableStart(kIndent, Headers({"Global class type", "Description"}))) &&
                 ok;
        else if (i == 4)
        {
            ok = WriteText(page, TableEnd(kIndent)) && ok;
            ok = WriteText(page, XJString(kIndent) + "<br><br>\n") && ok;
            ok = WriteText(page,
                           TableStart(kIndent, Headers({"Local class type", "Description"}))) &&
                 ok;
        }
        // The call writes the whole page of the class while this overview page is still open,
        // stores the contents entry in m_classSections and returns the table row for here.
        ok = WriteText(page,
                       WriteObjectClassPage(kPageKinds[i], kPageColours[i], m_classSections[i])) &&
             ok;
    }
    ok = WriteText(page, TableEnd(kIndent)) && ok;
    ok = WriteText(page, PageFooter()) && ok;
    return output.Commit(ok);
}

// Returns the overview row that links to the new page, or an empty string when no class or no page
// came about. The contents entry goes out through section, and the keyword is added to
// m_objectKeywords.
XJString NGHtmlHelpWriter::WriteObjectClassPage(int kind, const char* colour, XJString& section)
{
    section = "";
    // A stand-alone owner of the wanted kind lets the class be created without a real object. It
    // is declared before the class, so it is destroyed after it.
    NGDummyPropertiesObject owner(kind);
    std::unique_ptr<NGObjectClass> objectClass(NGCreateObjectClass(kind, nullptr, &owner));
    // A kind without a class leaves the section empty and adds no keyword, so it does not show up
    // in the profile.
    if (!objectClass)
        return XJString("");
    // Kind 256 gives the page objectclass_256.html; the anchor is the same name without the
    // extension.
    const XJString page = XJString::Format("objectclass_%d.html", kind);
    const XJString anchor = XJString::Format("objectclass_%d", kind);
    // Our own texts, but escaped all the same: one "&" or "<" in a label
    // would otherwise break the profile's XML.
    const XJString type = Escaped(NGObjectKindDisplayName(kind));
    const XJString command = Escaped(objectClass->GetClassKeyword());
    const XJString description = Escaped(objectClass->GetDescription());

    m_objectKeywords +=
        XJString("         <keyword ref=\"") + page + "\"> Objects: " + type + " </keyword>\n";
    // The section element is opened here and has to be closed on every way out below, because
    // WriteHelpProject parses the profile as XML and gives up on unbalanced tags.
    section = XJString("            <section ref=\"") + page + "\" title=\"" + type + "\">";

    Page output(*this, ~page);
    XJASCIIFile& file = output.File();
    if (!output.IsOpen())
    {
        section += "\n            </section>";
        return XJString("");
    }
    bool ok = WriteText(file, PageHeader(Tr("Objects: ") + type, type + Tr(" Properties:")));
    ok = WriteText(file, XJString("<p>") + description + "</p>") && ok;

    // Rows collect per group; a property in a group the class does not
    // list goes to a last table of its own rather than out of the page.
    const int numGroups = objectClass->GetNumTabs();
    // One slot more than there are groups: the index numGroups collects the properties whose group
    // the class does not list. With three groups, slots 0 to 2 are theirs and slot 3 is "Other".
    std::vector<XJString> rows(static_cast<size_t>(numGroups) + 1);
    std::vector<XJString> titles(static_cast<size_t>(numGroups) + 1);
    titles[static_cast<size_t>(numGroups)] = Tr("Other");
    int listed = 0;
    for (int i = 0; i < objectClass->GetNumPropInfos(); ++i)
    {
        const NGPropInfo* info = objectClass->GetPropInfo(i);
        // Properties without a label are left out of the page and of the keywords alike.
        if (!info || info->m_label.IsBlank())
            continue;
        const XJString name = Escaped(StripTrailingColon(info->m_label));
        const XJString word = Escaped(info->m_keyword);
        const XJString help = Escaped(info->m_helpText);
        // The part after "#" is the property's keyword, which is also the name of the anchor in
        // its row below; both use the escaped word, so that the link finds its row.
        section += XJString("\n               <keyword ref=\"") + page + "#" + word + "\"> " +
                   type + ": " + name + " </keyword>";
        // Starts at the slot for "Other" and keeps that value when no group has the property's id.
        int group = numGroups;
        for (int g = 0; g < numGroups; ++g)
            if (objectClass->GetTab(g)->id == info->m_iTabID)
            {
                group = g;
                break;
            }
        // The title is taken when the first row of a group arrives, which is why the test comes
        // before the row is appended.
        if (group < numGroups && rows[static_cast<size_t>(group)].IsEmpty())
            titles[static_cast<size_t>(group)] = objectClass->GetTab(group)->title;
        rows[static_cast<size_t>(group)] += XJString::Format(
            "\n         <tr bgcolor=%s>\n            <td><a name=\"%s\">%s</a></td>\n"
            "            <td>%s %s</td>\n            <td>%s</td>\n         </tr>",
            listed % 2 ? kOddRowColour : kEvenRowColour, ~word, ~name, ~command, ~word, ~help);
        // Counts the listed properties across all groups. The colours follow this count, so
        // skipped properties do not disturb it and a new group continues with the colour that is
        // next.
        ++listed;
    }
    for (int g = 0; g <= numGroups; ++g)
    {
        const size_t at = static_cast<size_t>(g);
        // The "Other" table is written just when something fell into it.
        if (g == numGroups && rows[at].IsEmpty())
            break;
        ok = WriteText(file, TitleLines(Escaped(titles[at]))) && ok;
        ok =
            WriteText(file, TableStart(kIndent, Headers({"Property", "Command", "Description"}))) &&
            ok;
        ok = WriteText(file, rows[at]) && ok;
        ok = WriteText(file, TableEnd(kIndent)) && ok;
    }
    ok = WriteText(file, PageFooter()) && ok;
    ok = output.Commit(ok);
    section += "\n            </section>";
    // Without a finished page there is no row either, so the overview does not link to it.
    if (!ok)
        return XJString("");
    // The name anchor is closed before the link begins: nested anchors are
    // no HTML.
    return XJString::Format("         <tr bgcolor=%s>\n            <td><a name=\"%s\"></a><a "
                            "href=\"%s\">%s</a></td>\n            <td>%s</td>\n         </tr>",
                            colour, ~anchor, ~page, ~type, ~description);
}

// ---------------------------------------------------------------------------
// Dialogs

bool NGHtmlHelpWriter::SaveDialogImage(QWidget* dialog, const XJString& key, const XJString& format)
{
    // A dialog without a key has no file name for its picture, so none is taken.
    if (!dialog || key.IsBlank() || format.IsBlank())
        return false;
    // The extension is the format in lower case: the key "print" with "PNG" gives print.png in the
    // images directory. WriteDialogPage adds ".png" to the key itself, so another format here
    // would not match its link.
    const XJString file = XJFileJoinPath(XJFileJoinPath(m_directory, m_imagesDirectory),
                                         key + "." + format.ToLower());
    // Remembered so that a dialog the user already had open stays open, while one shown just for
    // the picture is hidden again.
    const bool wasVisible = dialog->isVisible();
    if (!wasVisible)
    {
        dialog->show();
        // Layouts settle and the window gets its size before the picture.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const QPixmap picture = dialog->grab(QRect(QPoint(0, 0), dialog->size()));
    if (!wasVisible)
        dialog->hide();
    if (picture.isNull())
        return false;
    // The picture is saved to a temporary name, and its format is passed explicitly so that it
    // does not depend on the ending of that name.
    XJString failed;
    const bool saved = XJWriteOutputNamed(
        file,
        [&](const XJString& temp)
        { return picture.save(QString::fromLocal8Bit(~temp), ~format.ToUpper()); },
        &failed);
    // A picture that cannot be saved is noted as a failure. The dialog's page is still written,
    // without the image, but the noted reason makes the dialog step fail in Generate.
    if (!saved)
        NoteFailure(failed);
    return saved;
}

// Writes one dialog's page from a tree of two levels: the children of root are groups, each
// printed as a table, and their children are its rows. Returns the row for the overview page, or
// an empty string on failure, and leaves the contents entry in section.
XJString NGHtmlHelpWriter::WriteDialogPage(const NGDocInfo& root, const char* colour,
                                           XJString& section, const XJString& imageName)
{
    // The page shows the title as the dialog gives it. The entry in the next line, used for
    // keywords, contents and the overview row, loses one leading "&" and one trailing ":", so
    // "&Print:" is listed as "Print".
    const XJString title = Escaped(root.GetTitle());
    const XJString entry = Escaped(StripLeadingAmpersand(StripTrailingColon(root.GetTitle())));
    const XJString description = Escaped(root.GetDescription());
    // The page is named after the dialog's class, for example dialog_NGPrintDialog.html. Two
    // dialogs whose meta objects report the same class name would write to the same page, so a new
    // dialog class needs its own Q_OBJECT.
    const QObject* object = root.GetObject();
    const XJString anchor =
        XJString("dialog_") + (object ? object->metaObject()->className() : "QObject");
    const XJString page = anchor + ".html";

    m_dialogKeywords +=
        XJString("         <keyword ref=\"") + page + "\"> Dialog: " + entry + " </keyword>\n";
    section = XJString("         <section ref=\"") + page + "\" title=\"" + entry + "\">";

    Page output(*this, ~page);
    XJASCIIFile& file = output.File();
    if (!output.IsOpen())
    {
        section += "\n         </section>";
        return XJString("");
    }
    bool ok = WriteText(file, PageHeader(title, title));
    ok = WriteText(file, XJString("<p>") + description + "</p>") && ok;
    // The name is empty when no picture was saved; the page then has no image tag at all.
    if (!imageName.IsEmpty())
    {
        const XJString image = XJString(kImagesName) + "/" + imageName;
        ok = WriteText(file, XJString::Format("      <img src=\"%s.png\" alt=\"!!MISSING IMAGE "
                                              "(%s.png)!!\">",
                                              ~image, ~image)) &&
             ok;
        ok = WriteText(file, XJString("<br>")) && ok;
    }
    // The number of items in the groups already written. It makes the anchors unique across the
    // page: after a first group with three items, the items of the second start at 3.
    int before = 0;
    for (int s = 0; s < root.GetNumChildren(); ++s)
    {
        const NGDocInfo* group = root.GetChild(s);
        XJString groupTitle = group->GetTitle();
        // All marks are removed here, wherever they stand; TitleLines puts one colon back at the
        // end.
        groupTitle.RemoveChar('&');
        groupTitle.RemoveChar(':');
        ok = WriteText(file, TitleLines(Escaped(groupTitle))) && ok;
        ok = WriteText(file, TableStart(kIndent, Headers({"Item", "Description"}))) && ok;
        const int items = group->GetNumChildren();
        for (int i = 0; i < items; ++i)
        {
            const NGDocInfo* item = group->GetChild(i);
            // Only the lower-case tag is a line break here; "<BR>" is text.
            XJString name = item->GetTitle();
            // Has to come before the escaping, which would turn the tag into visible text. The
            // same order holds for the help text below.
            name.Replace(XJString("<br>"), XJString(" "));
            name.RemoveChar(':');
            name.RemoveChar('&');
            name = Escaped(name);
            XJString help = item->GetDescription();
            help.Replace(XJString("<br>"), XJString(" "));
            help = Escaped(help);
            const int number = before + i;
            // The keyword points to the number that the row uses as its anchor, so both have to be
            // built from the same value.
            section += XJString("\n            <keyword ref=\"") + page + "#" +
                       XJString::FromInt(number) + "\"> " + entry + ": " + name + " </keyword>";
            ok = WriteText(file, XJString::Format("\n         <tr bgcolor=%s>\n            <td><a "
                                                  "name=\"%d\">%s</a></td>\n            "
                                                  "<td>%s</td>\n         </tr>",
                                                  i % 2 ? kOddRowColour : kEvenRowColour, number,
                                                  ~name, ~help)) &&
                 ok;
        }
        // Moved on after the group is complete, since the rows add their own index to it.
        before += items;
        ok = WriteText(file, TableEnd(kIndent)) && ok;
    }
    ok = WriteText(file, PageFooter()) && ok;
    ok = output.Commit(ok);
    section += "\n         </section>";
    if (!ok)
        return XJString("");
    // The line breaks go in after the escaping, so they remain tags. They are for the overview
    // row; the dialog's own page gets the description without them.
    XJString shown(description);
    shown.Replace(XJString("\n"), XJString("<br>\n"));
    return XJString::Format("         <tr bgcolor=%s>\n            <td><a name=\"%s\"></a><a "
                            "href=\"%s\">%s</a></td>\n            <td>%s</td>\n         </tr>",
                            colour, ~anchor, ~page, ~entry, ~shown);
}

// Takes one dialog through the picture, the hook, the page, the overview row and the contents
// entry. Any fill result other than 1 leaves the dialog out completely.
void NGHtmlHelpWriter::DocumentDialog(XJASCIIFile& page, QWidget* dialog, NGDocInfo& root,
                                      int filled, const char* colour)
{
    if (!dialog || filled != 1)
        return;
    const XJString key = root.GetKey();
    // The picture comes first because the page has to know whether there is one: after a failure
    // the empty name is passed on.
    const bool saved = SaveDialogImage(dialog, key, XJString("PNG"));
    OnDialogDone(dialog, root);
    XJString section;
    const XJString row = WriteDialogPage(root, colour, section, saved ? key : XJString(""));
    WriteText(page, row);
    // The entries are kept in the order in which the dialogs were documented, and WriteProfile
    // prints them in that order.
    m_dialogSections.Add(section);
}

// Builds each dialog, fills it with sample values where needed and documents it. The export and
// print dialogs work on the active view and the legends dialog on the active case, so without both
// the step fails and the run ends before the profile.
bool NGHtmlHelpWriter::WriteDialogPages()
{
    XJView* view = NGGetActiveView();
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!view || !viewCase)
        return false;
    Page output(*this, "dialogs.html");
    XJASCIIFile& page = output.File();
    if (!output.IsOpen())
        return false;

    NGDocInfo root;
    // The base name and the folder are fixed, so the file fields set from them look the same in
    // the pictures on whatever machine the help is generated.
    const XJString base("CorvexPelta");
    const XJString folder("/home/peltauser/");
    QWidget* parent = NGGetMainWindow();
    const Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    bool ok = WriteText(page, PageHeader(Tr("Dialogs"), Tr("Dialogs")));
    ok = WriteText(page, XJString::Format("%s<p>A number of dialogs are available in Corvex "
                                          "Pelta.</p>",
                                          kIndent)) &&
         ok;
    ok = WriteText(page, XJString::Format("%s<p>An overview of the available dialogs is given in "
                                          "the following pages of this document.</p>",
                                          kIndent)) &&
         ok;
    ok = WriteText(page, XJString::Format("%s<BR>", kIndent)) && ok;
    ok = WriteText(page, TableStart(kIndent, Headers({"Dialogs", "Description"}))) && ok;
    // Leaves without a commit, so an incomplete overview page is not put in place, and none of the
    // dialogs is built.
    if (!ok)
        return false;

    // Each dialog lives for its own step only.
    {
        // The braces end the dialog's life before the next one is built. The row colour is given
        // by hand and alternates, so inserting a dialog means changing the colours after it.
        std::unique_ptr<NGPreferencesDialog> d(
            new NGPreferencesDialog(nullptr, nullptr, false, flags));
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGXJFExportDialog> d(
            new NGXJFExportDialog(parent, "xjfexportdlg", view, false, flags));
        // Gives the file name CorvexPelta_exp.xjf.
        d->SetFileName(XJString::Format("%s_exp.xjf", ~base));
        d->SetDirectory(folder);
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    {
        std::unique_ptr<NGXJFxExportDialog> d(
            new NGXJFxExportDialog(parent, "xjfxexportdlg", view, false, flags));
        d->SetFileName(XJString::Format("%s_exp.xjfx", ~base));
        d->SetDirectory(folder);
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGAnimExportDialog> d(
            new NGAnimExportDialog(parent, "animationexportdlg", view, false, flags));
        d->SetDirectory(folder);
        d->SetFileName(XJString::Format("%s.avi", ~base));
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    {
        std::unique_ptr<NGImageExportDialog> d(
            new NGImageExportDialog(parent, nullptr, false, flags));
        d->SetDefaultPath(folder);
        d->SetFileName(base);
        d->SetInitialSizes(XJIntPair(320, 200), XJIntPair(640, 200));
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGPrintDialog> d(new NGPrintDialog(parent, "printdlg", view, true, flags));
        d->setWindowTitle(QCoreApplication::translate("QObject", "Print Active View"));
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    {
        std::unique_ptr<NGAnimSetup> d(new NGAnimSetup(parent, nullptr, false, flags));
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGAnimSetupModeShape> d(
            new NGAnimSetupModeShape(parent, nullptr, false, flags));
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    {
        std::unique_ptr<NGAnimSetupParticleTrace> d(
            new NGAnimSetupParticleTrace(nullptr, nullptr, false, flags));
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGAnimSetupCutplane> d(
            new NGAnimSetupCutplane(nullptr, nullptr, false, flags));
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    {
        // The dialog works on this plot, which is declared first so that it is destroyed after the
        // dialog.
        NGPlot plot(nullptr, 0, XJString("Plot"), "Plot");
        std::unique_ptr<NGPlotExportDialog> d(new NGPlotExportDialog(&plot, parent, nullptr, true));
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGCustomLegendsDialog> d(
            new NGCustomLegendsDialog(parent, nullptr, false, flags));
        // A default result id is enough to pick a legend to show; the legend comes from the active
        // case.
        XJResultID current;
        d->Init(viewCase->GetColorLegend(0, current), viewCase);
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    {
        std::unique_ptr<NGViewItemsDialog> d(new NGViewItemsDialog(
            parent,
            QCoreApplication::translate("QObject", "Copy View Items").toLatin1().constData(), false,
            flags));
        Document(*this, page, d.get(), root, kEvenRowColour);
    }
    {
        std::unique_ptr<NGToolsEditorDialog> d(
            new NGToolsEditorDialog(parent, nullptr, false, flags));
        Document(*this, page, d.get(), root, kOddRowColour);
    }
    // The FORGE dialogs belong to a FORGE analysis: only its reader can
    // show them, so they join the set when the case holds one.
    if (NGForgeReader* forge = ng_html_help_writer::ForgeReaderOf(viewCase))
    {
        {
            // These dialogs are not registered with the reader the way its menu does it, so a
            // sensor or tensor dialog that the user has open keeps its entry.
            std::unique_ptr<NGForgeSensorDialog> d(new NGForgeSensorDialog(parent, nullptr, true));
            d->Init(forge);
            Document(*this, page, d.get(), root, kEvenRowColour);
            // The dialog lets go of the reader before it is destroyed at the closing brace, as
            // CloseDialogs also does before it closes one.
            d->DetachReader();
        }
        {
            std::unique_ptr<NGForgeTensorDialog> d(new NGForgeTensorDialog(parent, nullptr, true));
            d->Init(forge);
            Document(*this, page, d.get(), root, kOddRowColour);
            d->DetachReader();
        }
    }

    ok = WriteText(page, TableEnd(kIndent));
    ok = WriteText(page, PageFooter()) && ok;
    return output.Commit(ok);
}

// ---------------------------------------------------------------------------
// Profile, index and commands

bool NGHtmlHelpWriter::WriteProfile()
{
    // Puts the contents tree and the keywords together from fixed text and from what the class and
    // dialog steps left in the members. Run before them, it would write a profile without those
    // entries. The tags opened in one piece are often closed in another, so a change to one block
    // has to be checked against the whole.
    Page output(*this, kProfileName);
    XJASCIIFile& file = output.File();
    if (!output.IsOpen())
        return false;
    XJString head("<!DOCTYPE DCF>\n<assistantconfig version=\"");
    // The version of the Qt library in use at run time, not the one the program was built with.
    head += qVersion();
    head += "\">\n   <profile>\n      <property name=\"name\">Corvex Pelta</property>\n"
            "      <property name=\"title\">Help</property>\n"
            "      <property name=\"applicationicon\">images/help.png</property>\n"
            "      <property name=\"startpage\">index.html</property>\n"
            "      <property name=\"aboutmenutext\">About Corvex Pelta Help</property>\n"
            "      <property name=\"abouturl\">about_help.html</property>\n   </profile>\n\n"
            "   <DCF ref=\"index.html\" icon=\"images/handbook.png\" title=\"Corvex Pelta\">\n";
    // The document element opened at the end of this text stays open until the last write of this
    // method.
    bool ok = WriteText(file, head);
    ok = WriteText(file, XJString(kFirstFixedBlock)) && ok;
    ok = WriteText(file, XJString("         <section ref=\"dialogs.html\" title=\"Dialogs\">")) &&
         ok;
    ok = WriteText(file, m_dialogKeywords) && ok;
    // Each item is a complete section element with its keywords, so it can be nested under the
    // dialogs section as it is.
    for (int i = 0; i < m_dialogSections.GetNumItems(); ++i)
        ok = WriteText(file, m_dialogSections[i]) && ok;
    ok = WriteText(file, XJString("         </section>")) && ok;
    ok = WriteText(file, XJString("")) && ok;
    ok = WriteText(file,
                   XJString("         <section ref=\"objectclasses.html\" title=\"Objects\">")) &&
         ok;
    ok = WriteText(file, m_objectKeywords) && ok;
    ok = WriteText(file, XJString("            <section ref=\"objectclasses.html\" title=\"Global "
                                  "objects\">")) &&
         ok;
    // Entries 0 to 3, the global kinds; the loop further down takes the remaining ten.
    for (int i = 0; i < 4; ++i)
        ok = WriteText(file, m_classSections[i]) && ok;
    ok = WriteText(file, XJString("            </section>\n")) && ok;
    ok = WriteText(file, XJString("            <section ref=\"objectclasses.html\" title=\"Case "
                                  "objects\">")) &&
         ok;
    for (int i = 4; i < 14; ++i)
        ok = WriteText(file, m_classSections[i]) && ok;
    ok = WriteText(file, XJString("            </section>")) && ok;
    ok = WriteText(file, XJString("         </section>")) && ok;
    // Starts with entries that still belong to the user interface section opened by the first
    // block, then closes that section and opens the command reference.
    ok = WriteText(file, XJString(kSecondFixedBlock)) && ok;
    ok = WriteText(file, XJString("         <section ref=\"commands.html\" title=\"Commands\">\n"
                                  "         </section>\n")) &&
         ok;
    // The first closing tag ends the command reference; the troubleshooting section opened here is
    // closed by the next write.
    ok = WriteText(file,
                   XJString("      </section>\n\n      <section ref=\"supported_formats.html\" "
                            "title=\"Supported file formats\">\n      </section>\n\n      "
                            "<section ref=\"troubleshooting.html\" title=\"Troubleshooting\">\n"
                            "         <section ref=\"graphics.html\" title=\"Graphics\">\n"
                            "         </section>\n")) &&
         ok;
    ok = WriteText(file, XJString("      </section>\n\n   </DCF>\n</assistantconfig>\n")) && ok;
    return output.Commit(ok);
}

// The page has a fixed name because the profile gives it both as the start page and as the target
// of the top entry.
bool NGHtmlHelpWriter::WriteIndexPage()
{
    Page output(*this, "index.html");
    XJASCIIFile& file = output.File();
    if (!output.IsOpen())
        return false;
    bool ok = WriteText(file, PageHeader(Tr("Introduction"), Tr("Corvex Pelta Introduction:")));
    ok = WriteText(
             file,
             XJString(
                 "         <p><h2>User documentation and online help</h2></p>\n"
                 "         <p>The current version of Corvex Pelta has been compiled and tested on "
                 "Microsoft Windows 10 (x64) and CentOS Linux release 7.6.1810 with the "
                 "3.10.0-957.el7.x86_64 kernel</p>\n"
                 "         <p>Corvex Pelta is made by Brannic, who develop tools for viewing and "
                 "studying the results of engineering simulations.</p>\n"
                 "         <h3>Trademarks</h3>\n"
                 "         <p>Corvex and Corvex Pelta are trademarks of Brannic. Other product "
                 "names mentioned in this online help may be trademarks of their respective "
                 "owners.</p>\n"
                 "         <p>Brannic believes the information in this online help is accurate as "
                 "of the date indicated in the page footer. The information is subject to "
                 "change without notice and is subject to applicable technical product "
                 "descriptions.</p>\n")) &&
         ok;
    ok = WriteText(file, PageFooter()) && ok;
    return output.Commit(ok);
}

// Takes the table of the running command handler. Without a handler or a table the step fails and
// the help project is not written.
bool NGHtmlHelpWriter::WriteCommandsPage()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    const XJCommandTableBase* table = handler ? handler->GetCommandTable() : nullptr;
    return table && WriteCommandsPage(*table);
}

bool NGHtmlHelpWriter::WriteCommandsPage(const XJCommandTableBase& table)
{
    Page output(*this, "commands.html");
    XJASCIIFile& file = output.File();
    if (!output.IsOpen())
        return false;
    bool ok = WriteText(file, PageHeader(Tr("Commands"), Tr("Corvex Pelta Commands:")));
    ok = WriteText(file, XJString("      <br>")) && ok;
    ok = WriteText(file, XJString("      <p>Most actions can be invoked by typing in the proper "
                                  "command in the \"Command Window\"</p>")) &&
         ok;
    ok = WriteText(file, XJString("      <br>")) && ok;
    ok = WriteText(file, XJString::Format("      <b>%s:</b>", ~Tr("Available Commands"))) && ok;
    ok = WriteText(file,
                   TableStart(kIndent, Headers({"Command Token", "Parameters", "Description"}))) &&
         ok;
    for (int i = 0; i < table.GetNumItems(); ++i)
    {
        // Internal commands are skipped without renumbering the rest: if item 1 is internal, items
        // 0 and 2 follow each other with the same colour, and the anchor of item 2 is still 2.
        const XJCommandItem* item = table.GetItem(i);
        if (!item || (item->GetFlags() & XJCommandItem::kInternal))
            continue;
        // Colour and anchor follow the table index, left-out rows and all.
        ok = WriteText(file, XJString::Format("\n         <tr bgcolor=%s>\n            <td><a "
                                              "name=\"%d\">%s</a></td>\n            "
                                              "<td>%s</td>\n            <td>%s</td>\n         "
                                              "</tr>",
                                              i % 2 ? kOddRowColour : kEvenRowColour, i,
                                              ~item->GetToken(), ~Escaped(item->GetSyntax()),
                                              ~Escaped(item->GetDescription()))) &&
             ok;
    }
    ok = WriteText(file, TableEnd(kIndent)) && ok;
    ok = WriteText(file, PageFooter()) && ok;
    return output.Commit(ok);
}

// ---------------------------------------------------------------------------
// The help collection of the viewer: the profile's contents and keywords
// restated in the viewer's project format, so both read one table.

bool NGHtmlHelpWriter::WriteHelpProject()
{
    // Translates the profile on disk into a help project and then writes a collection project that
    // refers to it. The contents tree is copied while reading, whereas properties and keywords are
    // collected for later.
    const QString folder = QString::fromLocal8Bit(~m_directory);
    QFile profile(folder + QLatin1Char('/') + QLatin1String(kProfileName));
    if (!profile.open(QIODevice::ReadOnly))
        return false;
    XJOutputFile projectOut(XJFileJoinPath(m_directory, XJString(kHelpProjectName)));
    QFile project;
    // The Qt file is opened on the temporary name, so an earlier project file stays in place until
    // the new one is complete.
    if (!Begin(projectOut, project))
        return false;

    QXmlStreamReader in(&profile);
    QXmlStreamWriter out(&project);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("QtHelpProject"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    out.writeTextElement(QStringLiteral("namespace"), QLatin1String(kHelpNamespace));
    out.writeTextElement(QStringLiteral("virtualFolder"), QLatin1String(kHelpVirtualFolder));
    out.writeStartElement(QStringLiteral("filterSection"));
    out.writeStartElement(QStringLiteral("toc"));
    // The name and value pairs of the profile head. They are not used in the project file but
    // supply the titles, start page and icon of the collection file below.
    QMap<QString, QString> properties;
    // In the profile the keywords stand among the sections, while the project wants them in an
    // element of their own after the contents. They are therefore held back here until the
    // contents are closed.
    QVector<QPair<QString, QString>> keywords; // text, page
    QString property;
    while (!in.atEnd())
    {
        const QXmlStreamReader::TokenType token = in.readNext();
        const QStringRef name = in.name();
        if (token == QXmlStreamReader::StartElement)
        {
            // Copied before readElementText moves the reader on to the end tag, after which the
            // attributes of the start tag are no longer at hand. That call also consumes the end
            // tag, so the branch for end elements sees none for properties and keywords.
            const QXmlStreamAttributes a = in.attributes();
            if (name == QLatin1String("property"))
                properties.insert(a.value(QStringLiteral("name")).toString(),
                                  in.readElementText().trimmed());
            else if (name == QLatin1String("DCF") || name == QLatin1String("section"))
            {
                // The document element and the sections both become sections. Each start tag is
                // written as it is read and closed at its matching end tag, so the nesting of the
                // profile carries over.
                out.writeStartElement(QStringLiteral("section"));
                out.writeAttribute(QStringLiteral("title"), a.value(QStringLiteral("title")).toString());
                out.writeAttribute(QStringLiteral("ref"), a.value(QStringLiteral("ref")).toString());
            }
            else if (name == QLatin1String("keyword"))
            {
                // The keyword's text and target change from element content and attribute into a
                // pair; the target keeps its "#" part and so still leads to the row.
                const QString ref = a.value(QStringLiteral("ref")).toString();
                keywords.append({in.readElementText().trimmed(), ref});
            }
        }
        else if (token == QXmlStreamReader::EndElement &&
                 (name == QLatin1String("DCF") || name == QLatin1String("section")))
            out.writeEndElement();
    }
    // A profile the reader cannot finish would give a viewer without pages.
    if (in.hasError())
        return false;
    out.writeEndElement(); // toc
    out.writeStartElement(QStringLiteral("keywords"));
    for (const auto& keyword : keywords)
    {
        out.writeEmptyElement(QStringLiteral("keyword"));
        out.writeAttribute(QStringLiteral("name"), keyword.first);
        out.writeAttribute(QStringLiteral("ref"), keyword.second);
    }
    out.writeEndElement(); // keywords
    // The hand-written pages and pictures lie beside the generated ones.
    out.writeStartElement(QStringLiteral("files"));
    // The patterns are relative to the project file, which lies in the help directory itself. A
    // picture of another type would need a pattern of its own to be included.
    for (const char* pattern : {"*.html", "images/*.png", "images/*.jpg"})
        out.writeTextElement(QStringLiteral("file"), QLatin1String(pattern));
    out.writeEndElement(); // files
    out.writeEndElement(); // filterSection
    out.writeEndElement(); // QtHelpProject
    out.writeEndDocument();
    // The XML writer's calls return nothing, so write errors are looked up on the file. The flush
    // brings out what is still buffered while a failure can still stop the commit.
    if (project.error() != QFile::NoError || !project.flush())
        return false;
    // Closed before the commit puts it in place, and the error is checked once more because
    // closing can fail too.
    project.close();
    if (!Commit(projectOut, project.error() == QFile::NoError))
        return false;

    // Reached just when the project file is in place, so a new collection file does not refer to a
    // project that could not be written.
    XJOutputFile collectionOut(XJFileJoinPath(m_directory, XJString(kHelpCollectionProjectName)));
    QFile collection;
    if (!Begin(collectionOut, collection))
        return false;
    // The prefix for pages inside the compiled help. It is made from the same two constants as the
    // project file; if they differed, the start page would not be found.
    const QString url = QStringLiteral("qthelp://") + QLatin1String(kHelpNamespace) +
                        QLatin1Char('/') + QLatin1String(kHelpVirtualFolder) + QLatin1Char('/');
    QXmlStreamWriter c(&collection);
    c.setAutoFormatting(true);
    c.writeStartDocument();
    c.writeStartElement(QStringLiteral("QHelpCollectionProject"));
    c.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    c.writeStartElement(QStringLiteral("assistant"));
    // Joins two properties of the profile, "Corvex Pelta" and "Help", into the title "Corvex Pelta
    // Help". A property that the profile lacks would come out as an empty string.
    c.writeTextElement(QStringLiteral("title"), properties.value(QStringLiteral("name")) +
                                                    QLatin1Char(' ') +
                                                    properties.value(QStringLiteral("title")));
    c.writeTextElement(QStringLiteral("startPage"),
                       url + properties.value(QStringLiteral("startpage")));
    c.writeTextElement(QStringLiteral("applicationIcon"),
                       properties.value(QStringLiteral("applicationicon")));
    c.writeStartElement(QStringLiteral("aboutMenuText"));
    c.writeTextElement(QStringLiteral("text"), properties.value(QStringLiteral("aboutmenutext")));
    c.writeEndElement();
    c.writeStartElement(QStringLiteral("aboutDialog"));
    c.writeTextElement(QStringLiteral("file"), properties.value(QStringLiteral("abouturl")));
    c.writeTextElement(QStringLiteral("icon"), properties.value(QStringLiteral("applicationicon")));
    c.writeEndElement();
    // One set, always shown: nothing for the user to register or filter.
    for (const char* off : {"enableDocumentationManager", "enableAddressBar",
                            "enableFilterFunctionality"})
        c.writeTextElement(QLatin1String(off), QStringLiteral("false"));
    c.writeEndElement(); // assistant
    c.writeStartElement(QStringLiteral("docFiles"));
    c.writeStartElement(QStringLiteral("generate"));
    c.writeStartElement(QStringLiteral("file"));
    // The input is the project file written above, named without a directory because both files
    // lie side by side.
    c.writeTextElement(QStringLiteral("input"), QLatin1String(kHelpProjectName));
    c.writeTextElement(QStringLiteral("output"), QStringLiteral("CorvexPelta.qch"));
    c.writeEndElement();
    c.writeEndElement(); // generate
    c.writeStartElement(QStringLiteral("register"));
    // Has to be the same name as the output of the generate part, since what is registered is the
    // file generated there.
    c.writeTextElement(QStringLiteral("file"), QStringLiteral("CorvexPelta.qch"));
    c.writeEndElement();
    c.writeEndElement(); // docFiles
    c.writeEndElement();
    c.writeEndDocument();
    // Evaluated before the close, like the check on the project file; the close result is added in
    // the return. A failure passes false to Commit, so the file is not put in place as complete.
    const bool written = collection.error() == QFile::NoError && collection.flush();
    collection.close();
    return Commit(collectionOut, written && collection.error() == QFile::NoError);
}
