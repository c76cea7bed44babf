// The HTML export dialog: the active view as a web page with the embedded
// 3D viewer. It fills one exporter from the view and from the user's
// entries, asks before overwriting any of the three files, runs the export
// and reports the outcome. It stores nothing in the settings store.
#ifndef NGHTMLEXPORTDIALOG_H
#define NGHTMLEXPORTDIALOG_H

#include "NGHTMLExportDialog_base.h"

#include "XJOString.h"

#include <memory>

class NGDocInfo;
class NGExportHTML;
class XJView;

class NGHTMLExportDialog : public NGHTMLExportDialog_base
{
    Q_OBJECT

  public:
    NGHTMLExportDialog(XJView* view, QWidget* parent = nullptr, const char* name = nullptr,
                       bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGHTMLExportDialog() override;

    void SetDirectory(const XJString& directory);
    void SetFileName(const XJString& path);
    XJString GetDirectory() const;
    NGExportHTML& GetExporter() { return *m_pExporter; }

    int GetDocInfo(NGDocInfo* info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return GetDocInfo(info); }

    // The fields into the exporter, as OK takes them.
    void ApplyToExporter();

  protected slots:
    void SlotBrowse();
    void SlotExport();
    void slotHelp();

  private:
    void InitFromExporter();
    void ShowPath();

    XJView* m_pView; // not owned
    std::unique_ptr<NGExportHTML> m_pExporter;
};

#endif
