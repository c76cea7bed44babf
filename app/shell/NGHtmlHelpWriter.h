// The writer of the generated pages of the online help: the help viewer's
// profile with its contents and index keywords, the index page, the command
// list, a page per object class and a page with a screenshot per dialog,
// all drawn from the program's own tables. One writer serves one run.
#ifndef NGHTMLHELPWRITER_H
#define NGHTMLHELPWRITER_H

#include "XJOString.h"
#include "XJOStringArray.h"

class NGDocInfo;
class QFile;
class QWidget;
class XJASCIIFile;
class XJCommandTableBase;
class XJOutputFile;

class NGHtmlHelpWriter
{
  public:
    NGHtmlHelpWriter();
    virtual ~NGHtmlHelpWriter();
    NGHtmlHelpWriter(const NGHtmlHelpWriter&) = delete;
    NGHtmlHelpWriter& operator=(const NGHtmlHelpWriter&) = delete;

    // Writes the whole set into the directory (blanks around it dropped);
    // false at the first step that fails, whose files stay. Each file is
    // refused when an open database reads it, and takes its name only once
    // written whole.
    bool Generate(const XJString& directory);
    // Why the last run failed where a file could not be written: the
    // refusal as it stands, or the reason the system gave. Blank otherwise.
    const XJString& GetError() const { return m_error; }

    // The steps, in the order Generate runs them. SetDirectory only names
    // the folder; CreateDirectories makes it and its images folder.
    void SetDirectory(const XJString& directory);
    const XJString& GetDirectory() const { return m_directory; }
    bool CreateDirectories();
    bool WriteObjectClassPages();
    // Needs the active view showing a view case: the dialogs are built
    // for it.
    bool WriteDialogPages();
    bool WriteProfile();
    bool WriteIndexPage();
    // The command handler's table; the other form takes any table.
    bool WriteCommandsPage();
    bool WriteCommandsPage(const XJCommandTableBase& table);
    // The viewer's help project and collection project, read from the
    // profile just written: its contents, keywords and pages.
    bool WriteHelpProject();

    // One object class: its page, its keyword line and its profile section
    // (section). The overview row; empty when no class of the kind can be
    // made or its page cannot be written.
    XJString WriteObjectClassPage(int kind, const char* colour, XJString& section);
    // One dialog's page from its help table; the overview row, empty when
    // the page cannot be written. imageName: the screenshot's base name
    // inside the images folder, empty for none.
    XJString WriteDialogPage(const NGDocInfo& root, const char* colour, XJString& section,
                             const XJString& imageName);
    // The dialog as it shows on screen, into images/<key>.<format in lower
    // case>; a dialog that was hidden is hidden again.
    bool SaveDialogImage(QWidget* dialog, const XJString& key, const XJString& format);

    // What a run has collected for the profile.
    const XJString& GetDialogKeywords() const { return m_dialogKeywords; }
    const XJString& GetObjectKeywords() const { return m_objectKeywords; }
    const XJStringArray& GetDialogSections() const { return m_dialogSections; }

    // The text blocks every page is built of.
    static XJString PageHeader(const XJString& title, const XJString& heading);
    static XJString PageFooter();
    static XJString TableStart(const char* indent, const XJStringArray& headers);
    static XJString TableHeaderCell(const char* indent, const XJString& text);
    static XJString TableEnd(const char* indent);
    static XJString StripTrailingColon(const XJString& text);
    static XJString StripLeadingAmpersand(const XJString& text);
    static XJString Escaped(const XJString& text);

    static const char* const kEvenRowColour;
    static const char* const kOddRowColour;
    static const char* const kHeaderTextColour;
    static const char* const kIndent;
    // The file names the help viewer and the F1 pages expect.
    static const char* const kProfileName;
    static const char* const kImagesName;
    static const char* const kHelpProjectName;
    static const char* const kHelpCollectionProjectName;
    static const char* const kHelpNamespace;
    static const char* const kHelpVirtualFolder;

  protected:
    // Called for each dialog after its screenshot, while it still exists
    // (tests compare the pictures with the dialogs).
    virtual void OnDialogDone(QWidget* dialog, const NGDocInfo& root);

  public:
    // Shows and documents a dialog whose help table is filled (filled 1):
    // the overview row goes to the page, the profile section to the list. A
    // dialog without a help table is left out.
    void DocumentDialog(XJASCIIFile& page, QWidget* dialog, NGDocInfo& root, int filled,
                        const char* colour);

  private:
    // A file of that name in the output folder, open for writing.
    class Page;
    bool WriteText(XJASCIIFile& file, const XJString& text);
    // Keeps the first reason a file was not written.
    void NoteFailure(const XJString& reason);
    // Begins the output and opens the file on its temporary; false, the
    // reason noted, when either cannot be.
    bool Begin(XJOutputFile& out, QFile& file);
    // Puts the output in place when it was written whole, else notes why
    // it could not be; false when it was not put in place.
    bool Commit(XJOutputFile& out, bool written);
    // A step's result, false once a file was not written.
    bool Passed(bool ok) const;

    XJString m_directory;
    XJString m_imagesDirectory;
    XJString m_objectKeywords;
    XJString m_dialogKeywords;
    // One per object kind, in the order of the kinds table of the pages.
    XJString m_classSections[14];
    XJStringArray m_dialogSections;
    XJString m_error;
};

#endif
