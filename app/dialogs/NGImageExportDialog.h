// The image export dialog: file name, image format, active view or all
// views, the image size with its aspect-ratio and lock aids, and the text
// and background colours to use instead of the view's own. It renders
// nothing: its caller reads the choice after OK and runs the image export
// command. The colours persist in the settings store under "ExportImage/".
#ifndef NGIMAGEEXPORTDIALOG_H
#define NGIMAGEEXPORTDIALOG_H

#include "NGImageExportDialog_base.h"

#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

#include <QColor>

class NGDocInfo;

class NGImageExportDialog : public NGImageExportDialog_base
{
    Q_OBJECT

  public:
    explicit NGImageExportDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGImageExportDialog() override;

    void SetAllViewportsEnabled(bool on);
    // The default directory is the directory part of the path.
    void SetDefaultPath(const XJString& path);
    XJString GetDefaultPath() const { return m_defaultDirectory; }
    void SetFileName(const XJString& name);
    void SetInitialSizes(const XJIntPair& activeView, const XJIntPair& allViews);
    // Selects the offered format of that name, any case; false when none.
    bool SetFormat(const XJString& name);

    // The typed name completed with the default directory and the format's
    // extension; empty when it names no file.
    XJString GetFileName() const;
    XJString GetFormat() const;
    XJIntPair GetImageSize() const;
    QColor GetAnnotationColor() const { return m_annotationColor; }
    QColor GetBackgroundColor() const { return m_backgroundColor; }
    bool IsAllViewports() const;
    bool UseDefaultColors() const;

    int GetDocInfo(NGDocInfo* info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return GetDocInfo(info); }

    // What Browse does with the file and format the file dialog gave.
    void ApplyBrowsedFile(const XJString& path, const XJString& format);

  protected slots:
    void slotHelp();
    void slotBrowse();
    void slotWidthChanged(int width);
    void slotHeightChanged(int height);
    void slotKeepAspectRatio();
    void slotLockSize(bool on);
    void slotResetResolution();
    void slotBgrColorBtnClicked();
    void slotAnnoColorBtnClicked();
    void slotUseDefaultColorsChanged();
    void slotImageFormatChanged(const QString& format);
    void slotViewportsSelectionChanged(int id);
    void slotExport();
    void slotCancel();

  private:
    void Init();
    void LoadSettings();
    void UpdateExtension();
    void UpdateColorWidgets();
    void UpdateExportButton();
    void UpdateResetButton();
    void SetSpinSizes(const XJIntPair& size);
    XJIntPair CurrentInitialSize() const;
    void SetButtonColor(QPushButton* button, QColor& store, const QColor& colour);
    // Directory part and file name part of the typed text, trimmed; a blank
    // directory part is the default directory.
    XJString ComposedPath() const;

    XJString m_defaultDirectory;
    XJStringArray m_formats;
    double m_dAspectRatio;
    XJIntPair m_activeViewSize;
    XJIntPair m_allViewsSize;
    QColor m_backgroundColor;
    QColor m_annotationColor;
};

#endif
