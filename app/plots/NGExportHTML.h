// The view the user looks at as a small web page: the current case as an
// XJF file, a GIF thumbnail of the view, and a page that embeds the 3D
// viewer plug-in loaded with that file beside the thumbnail and a table of
// model information. The three files share one directory and base name.
// Every text the page shows is escaped as HTML, and the file name in the
// thumbnail's script as a JavaScript string, so no name or description can
// change the page's markup or script.
#ifndef NGEXPORTHTML_H
#define NGEXPORTHTML_H

#include "XJOString.h"

#include <cstdio>

class XJProgress;
class XJView;

class NGExportHTML
{
  public:
    NGExportHTML();
    // Copies the settings; the state of a page write starts afresh.
    NGExportHTML(const NGExportHTML& other);
    NGExportHTML& operator=(const NGExportHTML& other);
    virtual ~NGExportHTML();

    void SetDirectory(const XJString& directory) { m_directory = directory; }
    XJString GetDirectory() const { return m_directory; }
    // Directory up to and with the last "/", page file name after it.
    void SetPath(const XJString& path);
    XJString GetFileName() const { return m_fileName; }
    // The page file name without its last extension.
    XJString GetBaseName() const;
    XJString GetXJFFileName() const { return GetBaseName() + ".xjf"; }
    XJString GetThumbnailFileName() const { return GetBaseName() + "_thumb.gif"; }
    // The full paths of the page, the XJF file and the thumbnail.
    void GetPaths(XJString paths[3]) const;
    // The output guard's refusal for the user when one of the three files
    // may not be written (an open database reads it, naming the database);
    // blank when all may.
    XJString GetFileInUseText() const;

    void ResetInfo();
    void FillFromView(XJView* view);

    // The XJF file, then the thumbnail, then the page, each beside its
    // name; all three are put in place once all were written. The first
    // failure stops with its text in errorText (when given) and leaves the
    // files that stood there as they were; nothing is written when one of
    // them is refused.
    bool Export(XJView* view, XJProgress* progress, XJString* errorText);

    // Settings, read and written by the dialog.
    XJString m_directory;
    XJString m_fileName;
    XJString m_heading;
    XJString m_description;
    XJString m_modelTitle;
    XJString m_organization;
    XJString m_simulator;
    XJString m_date;
    int m_iThumbnailWidth;
    int m_iThumbnailHeight;
    int m_iViewerWidth;
    int m_iViewerHeight;
    bool m_bLoadFileAutomatically;
    bool m_bSoftwareRendering;
    bool m_bShowToolbar;
    int m_iPageWidth;
    bool m_bStartAnimation;
    XJString m_viewerObjectID;
    XJString m_viewerClassID;
    XJString m_viewerCodebase;

  protected:
    // Each into the file at the path; the texts name the file the export
    // ends up in.
    bool ExportXJF(XJView* view, XJProgress* progress, const XJString& path, XJString* errorText);
    bool CreateThumbnail(XJView* view, const XJString& path, XJString* errorText);
    bool WritePageTo(const XJString& path, const XJString& shownPath, XJString* errorText);
    // Steps 4 to 6 of an export: the page alone, straight to directory +
    // page name.
    bool WritePageFile(XJString* errorText);

    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteComment(const char* text);
    void WriteDescription();
    void WriteHeadingTable();
    void WriteMainTable();
    void WriteViewerObject();
    void WriteThumbnail();
    void WriteModelInfo(int width);
    void WritePage();
    void AddIndent(int amount);
    XJString GetIndentString() const;

  private:
    void CopySettings(const NGExportHTML& other);

    FILE* m_pFile;
    bool m_bWriteError;
    int m_iIndent;
};

#endif
