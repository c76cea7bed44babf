// The engine's dialog that writes what one view shows into an XJF file:
// file, binary or ASCII, content options and a preview image. The form
// class holds the widgets; the dialog owns the exporter and runs it on OK.
// OK closes the dialog as accepted only after an export that succeeded.
#ifndef XJGXJFEXPORTDIALOG_H
#define XJGXJFEXPORTDIALOG_H

#include "XJOString.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class XJFExExporter;
class XJView;

class XJGXJFExportDialog_base : public QDialog
{
    Q_OBJECT

  public:
    XJGXJFExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                            bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGXJFExportDialog_base() override;

    QGroupBox* m_pGroupBoxFile;
    QLineEdit* m_pEditFileName;
    QPushButton* m_pBtnBrowse;
    QGroupBox* m_pGroupBoxSettings;
    QCheckBox* m_pCheckStartAnim;
    QCheckBox* m_pCompressFile;
    QCheckBox* m_pExportVisiblePartsOnly;
    QCheckBox* m_pExportPolygonModel;
    QCheckBox* m_pExportFirstOrderNodes;
    QCheckBox* m_pExportAllSets;
    QGroupBox* m_pGroupBoxSettings_2;
    QCheckBox* m_pSavePreviewBtn;
    QLabel* textLabel1;
    QLineEdit* m_pSavePreviewX;
    QLabel* textLabel3;
    QLineEdit* m_pSavePreviewY;
    QLabel* textLabel2;
    // The exclusive pair of format buttons sits in this box.
    QGroupBox* m_pButtonGroupFormat;
    QRadioButton* m_pRadioBinary;
    QRadioButton* m_pRadioASCII;
    QPushButton* m_pBtnSave;
    QPushButton* m_pBtnCancel;

  public slots:
    virtual void languageChange();
};

class XJGXJFExportDialog : public XJGXJFExportDialog_base
{
    Q_OBJECT

  public:
    XJGXJFExportDialog(QWidget* parent, const char* name, XJView* view, bool modal = false,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGXJFExportDialog() override;

    void SetFileName(const XJString& name);
    void SetDirectory(const XJString& directory);
    XJString GetDirectory() const;
    XJFExExporter& GetExporter() { return *m_pExporter; }

  protected slots:
    // True when the file was written; the OK button accepts the dialog then.
    virtual bool SlotExport();
    void SlotBrowse();
    void SlotEnabledDisableItems();
    void SlotOK();

  protected:
    // The export itself, after the options are copied; a subclass may run
    // it another way.
    virtual bool RunExport(bool polygonModel);

  private:
    void ShowComposedPath();

    XJView* m_pView;
    std::unique_ptr<XJFExExporter> m_pExporter;
    XJString m_directory;
    XJString m_fileName;
};

// Shared by the XJF and XJFx export dialogs.
// No '.' in the part after the last '/'.
bool XJGExportNameHasNoExtension(const XJString& path);
// The start path of a browse: the typed folder, else the stored directory
// cut after its last '/', joined with the typed file name.
XJString XJGExportBrowseStart(const XJString& typed, const XJString& storedDirectory);

#endif
