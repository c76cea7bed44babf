// The File menu's XJF export: the engine's dialog with the program's
// defaults, the choices kept under "ExportXJF/", the overwrite question and
// the export through the "export xjf" operation.
#ifndef NGXJFEXPORTDIALOG_H
#define NGXJFEXPORTDIALOG_H

#include "XJGXJFExportDialog.h"

class NGDocInfo;
class NGSettings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class NGXJFExportDialog : public XJGXJFExportDialog
{
    Q_OBJECT

  public:
    NGXJFExportDialog(QWidget* parent, const char* name, XJView* view, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // The dialog's entry of the help set; FillDocInfo is the same.
    int GetDocInfo(NGDocInfo* info);
    int FillDocInfo(NGDocInfo* info) { return GetDocInfo(info); }

    void SetDefaults();
    void LoadSettings(NGSettings& settings);
    void SaveSettings(NGSettings& settings);

    // A view case of a remote analysis whose parts come without elements
    // can only be written as a polygon model: the two choices are set and
    // stored so. The settings group is "ExportXJF/" or "ExportXJFx/".
    static void AdjustForRemoteAnalysis(NGSettings& settings, const char* group,
                                        QCheckBox* polygonModel, QCheckBox* firstOrderNodes);
    // The number in a size field; 0 when it holds none.
    static int FieldNumber(const QLineEdit* field, int none);

    // The choices the XJF and XJFx dialogs both offer, under the same
    // widget names in the two engine dialogs; compressFile is the XJF
    // dialog's alone (null for XJFx).
    struct SharedChoices
    {
        QCheckBox* startAnim;
        QCheckBox* compressFile;
        QCheckBox* polygonModel;
        QCheckBox* firstOrderNodes;
        QCheckBox* visiblePartsOnly;
        QCheckBox* savePreview;
        QLineEdit* previewWidth;
        QLineEdit* previewHeight;
        QRadioButton* binary;
        QRadioButton* ascii;
        QGroupBox* settingsGroup;
        QGroupBox* previewGroup;
        QLabel* previewSizeLabel;
        QGroupBox* formatGroup;
        QPushButton* save;
        QPushButton* cancel;
    };
    template <class Dialog>
    static SharedChoices SharedChoicesOf(Dialog& d, QCheckBox* compressFile,
                                         QGroupBox* previewGroup)
    {
        return {d.m_pCheckStartAnim,
                compressFile,
                d.m_pExportPolygonModel,
                d.m_pExportFirstOrderNodes,
                d.m_pExportVisiblePartsOnly,
                d.m_pSavePreviewBtn,
                d.m_pSavePreviewX,
                d.m_pSavePreviewY,
                d.m_pRadioBinary,
                d.m_pRadioASCII,
                d.m_pGroupBoxSettings,
                previewGroup,
                d.textLabel1,
                d.m_pButtonGroupFormat,
                d.m_pBtnSave,
                d.m_pBtnCancel};
    }
    // Read and written under the group ("ExportXJF/" or "ExportXJFx/");
    // the save ends with the remote-analysis adjustment.
    static void LoadSharedChoices(NGSettings& settings, const char* group, const SharedChoices& c);
    static void SaveSharedChoices(NGSettings& settings, const char* group, const SharedChoices& c);
    // Their entries of the help set: the settings group, then the preview
    // and format groups, and the buttons.
    static void AddSettingsDoc(NGDocInfo* info, const SharedChoices& c);
    static void AddPreviewAndFormatDoc(NGDocInfo* info, const SharedChoices& c);
    static void AddButtonsDoc(NGDocInfo* info, const SharedChoices& c);

  protected slots:
    bool SlotExport() override;
    void slotHelp();

  private:
    SharedChoices Shared()
    {
        return SharedChoicesOf(*this, m_pCompressFile, m_pGroupBoxSettings_2);
    }
};

#endif
