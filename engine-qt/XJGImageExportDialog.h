// The engine's dialog that exports a view as an image file of a chosen
// size and format. In save mode it draws and writes the file itself; in
// accept-only mode the caller reads the choice back. The last file name and
// format are remembered for the process.
#ifndef XJGIMAGEEXPORTDIALOG_H
#define XJGIMAGEEXPORTDIALOG_H

#include "XJOString.h"
#include "XJOStringArray.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class XJView;

class XJGImageExportDialog_base : public QDialog
{
    Q_OBJECT

  public:
    XJGImageExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                              bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGImageExportDialog_base() override;

    QGroupBox* m_pGroupBoxFile;
    QLineEdit* m_pEditFileName;
    QPushButton* m_pBtnBrowse;
    QGroupBox* m_pGroupBoxResolution;
    QLabel* TextLabel2;
    QSpinBox* m_pSBWidth;
    QLabel* TextLabel1;
    QSpinBox* m_pSBHeight;
    QCheckBox* m_pCheckKeepAspectRatio;
    QGroupBox* groupBox3;
    QComboBox* m_pComboType;
    QPushButton* m_pBtnSave;
    QPushButton* m_pBtnCancel;

  public slots:
    virtual void languageChange();
};

class XJGImageExportDialog : public XJGImageExportDialog_base
{
    Q_OBJECT

  public:
    XJGImageExportDialog(XJView* view, bool acceptOnly, QWidget* parent = nullptr);
    ~XJGImageExportDialog() override;

    XJString GetFileName(bool warn);
    XJString GetFormat() const;
    void GetImageSize(int& width, int& height) const;
    void SetImageSize(int width, int height);
    void SetFormat(const XJString& format);
    void SetDefaultPath(const XJString& path) { m_defaultPath = path; }
    double GetAspectRatio() const { return m_aspectRatio; }

    static void SetLastFileName(const XJString& name);
    static XJString GetLastFileName();
    static XJString GetLastFormat();
    static bool SaveViewImage(const XJString& fileName, const XJString& format, XJView* view,
                              const int* size, XJString* errorText);

  protected slots:
    void slotSave();
    void slotAccept();
    void slotBrowse();
    void slotFormatChanged();
    void slotEnableDisableControls();
    void slotWidthChanged(int width);
    void slotHeightChanged(int height);

  private:
    // The directory part of the typed text, else the default path's, and
    // the typed name; trimmed.
    XJString ComposedName() const;

    XJString m_defaultPath;
    XJStringArray m_formats;
    XJView* m_pView;
    double m_aspectRatio;
};

// The box sizes a view starts a dialog with: its viewport, at least 1 x 1.
void XJQViewStartSize(const XJView* view, int& width, int& height);

#endif
