// The engine's dialog that writes what one view shows as a case into a new
// XJFx archive: file, case name and description, content and security
// options. It proposes the next free "Case n" from the cases already in
// the chosen file. OK exports and leaves the dialog open; the written
// archive is complete when OK returns.
#ifndef XJGXJFXEXPORTDIALOG_H
#define XJGXJFXEXPORTDIALOG_H

#include "XJOString.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QFont;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class XJFxExport;
class XJView;

class XJGXJFxExportDialog_base : public QDialog
{
    Q_OBJECT

  public:
    XJGXJFxExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                             bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGXJFxExportDialog_base() override;

    QGroupBox* m_pGroupBoxFile;
    QLineEdit* m_pEditFileName;
    QPushButton* m_pBtnBrowse;
    QPushButton* m_pCaseInfo;
    QGroupBox* m_pGroupBoxSettings;
    QCheckBox* m_pExportPolygonModel;
    QCheckBox* m_pCheckStartAnim;
    QCheckBox* m_pExportVisiblePartsOnly;
    QCheckBox* m_pExportFirstOrderNodes;
    QCheckBox* m_pExportAllSets;
    QGroupBox* m_pSecurity;
    QLabel* m_pCompressionLabel;
    QComboBox* m_pCompressionLevel;
    QCheckBox* m_pCheckSignature;
    QCheckBox* m_pCheckPassword;
    QLabel* m_pPasswordLabel;
    QLineEdit* m_pEditPassword;
    QCheckBox* m_pCheckRelativeValues;
    QGroupBox* m_pGroupBoxPreview;
    QCheckBox* m_pSavePreviewBtn;
    QLabel* textLabel1;
    QLineEdit* m_pSavePreviewX;
    QLabel* textLabel3;
    QLineEdit* m_pSavePreviewY;
    // The exclusive pair of format buttons sits in this box.
    QGroupBox* m_pButtonGroupFormat;
    QRadioButton* m_pRadioBinary;
    QRadioButton* m_pRadioASCII;
    QGroupBox* m_pGroupBoxCaseAndDescription;
    QLabel* m_pNameLabel;
    QLineEdit* m_pEditCaseName;
    QGroupBox* m_pGroupBoxDescription;
    QPushButton* m_pButtonBold;
    QPushButton* m_pButtonItalic;
    QPushButton* m_pButtonUnderline;
    QTextEdit* m_pDescription;
    QPushButton* m_pBtnSave;
    QPushButton* m_pBtnCancel;

  public slots:
    virtual void languageChange();
};

class XJGXJFxExportDialog : public XJGXJFxExportDialog_base
{
    Q_OBJECT

  public:
    XJGXJFxExportDialog(QWidget* parent, const char* name, XJView* view, bool modal = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGXJFxExportDialog() override;

    void SetFileName(const XJString& name);
    void SetDirectory(const XJString& directory);
    XJString GetDirectory() const;
    XJString GetFileName() const;
    XJFxExport& GetExporter() { return *m_pExporter; }

  protected slots:
    // True when the case was written.
    virtual bool SlotExport();
    void SlotBrowse();
    void SlotEnabledDisableItems();
    void SlotCaseNameChanged();
    void SlotFileNameChanged();
    void SlotUpdateFileExtension();
    void fontChanged(const QFont& f);
    void colorChanged(const QColor& c);
    void alignmentChanged(int a);

  protected:
    // Writes the case into the file the exporter has open.
    virtual bool RunExport();

  private:
    void ShowComposedPath();

    XJView* m_pView;
    std::unique_ptr<XJFxExport> m_pExporter;
    XJString m_directory;
    XJString m_fileName;
    bool m_bCaseNameEdited;
};

#endif
