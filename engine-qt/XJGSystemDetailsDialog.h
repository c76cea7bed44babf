// What the program runs on: operating system, processor, memory, software
// versions, the OpenGL driver and the display mode of a render context,
// shown in a dialog and given as a plain-text report. The system files are
// read under a root folder that tests may point elsewhere.
#ifndef XJGSYSTEMDETAILSDIALOG_H
#define XJGSYSTEMDETAILSDIALOG_H

#include "XJOString.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class XJRenderContextUnix;

// The generated form: labels, layout and texts.
class XJGSystemDetailsDialog_base : public QDialog
{
    Q_OBJECT

  public:
    XJGSystemDetailsDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGSystemDetailsDialog_base() override;

    QGroupBox* m_pSystemInfoGroup;
    QLabel* m_pOSVersionLabel;
    QLabel* m_pOSVersionText;
    QLabel* m_pCPUVendorIdentifierLabel;
    QLabel* m_pCPUVendorIdentifierText;
    QLabel* m_pCPUNameLabel;
    QLabel* m_pCPUNameText;
    QLabel* m_pCPUIdentifierLabel;
    QLabel* m_pCPUIdentifierText;
    QLabel* m_pPhysicalMemoryLabel;
    QLabel* m_pPhysicalMemoryText;
    QGroupBox* m_pSoftwareModulesGroup;
    QLabel* m_pMainSoftwareVersionLabel;
    QLabel* m_pMainSoftwareVersionText;
    QLabel* m_pCorvexAPIVersionLabel;
    QLabel* m_pCorvexAPIVersionText;
    QLabel* m_pQtVersionLabel;
    QLabel* m_pQtVersionText;
    QLabel* m_pZipArchiveVersionLabel;
    QLabel* m_pZipArchiveVersionText;
    QLabel* m_pTinyXmlVersionLabel;
    QLabel* m_pTinyXmlVersionText;
    QGroupBox* m_pDriverInfoGroup;
    QLabel* m_pVendorLabel;
    QLabel* m_pVendorText;
    QLabel* m_pRendererLabel;
    QLabel* m_pRendererText;
    QLabel* m_pGLVersionLabel;
    QLabel* m_pGLVersionText;
    QLabel* m_pGLUVersionLabel;
    QLabel* m_pGLUVersionText;
    QGroupBox* m_pDisplayModeGroup;
    QLabel* m_pAccelerationLabel;
    QLabel* m_pAccelerationText;
    QLabel* m_pDblBufferingLabel;
    QLabel* m_pDblBufferingText;
    QLabel* m_pStereoViewLabel;
    QLabel* m_pStereoViewText;
    QLabel* m_pColorDepthLabel;
    QLabel* m_pColorDepthText;
    QLabel* m_pDepthBufferSizeLabel;
    QLabel* m_pDepthBufferSizeText;
    QLabel* m_pStencilBufferSizeLabel;
    QLabel* m_pStencilBufferSizeText;
    QLabel* m_pRGBALabel;
    QLabel* m_pRGBAText;
    QLabel* m_pAccumRGBALabel;
    QLabel* m_pAccumRGBAText;
    QLabel* m_pOffscreenLabel;
    QLabel* m_pOffscreenText;
    QLabel* m_pAuxBufferLabel;
    QLabel* m_pAuxBufferText;
    QGroupBox* m_pExtensionGroup;
    QListWidget* m_pExtensionListBox;
    QPushButton* m_pPrintBtn;
    QPushButton* m_pCopyToClipboardBtn;
    QPushButton* m_pSaveToFileBtn;
    QPushButton* m_pOkBtn;

    QVBoxLayout* m_pSoftwareInfoLayout;
    QVBoxLayout* m_pSoftwareVersionLayout;

  public slots:
    virtual void languageChange();
    virtual void slotCopyToClipboard();
    virtual void slotSaveToFile();
    virtual void slotPrint();
};

class XJGSystemDetailsDialog : public XJGSystemDetailsDialog_base
{
    Q_OBJECT

  public:
    XJGSystemDetailsDialog(XJRenderContextUnix* renderContext, QWidget* parent = nullptr,
                           const char* name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJGSystemDetailsDialog() override;

    void SetMainSoftwareVersion(const XJString& label, const XJString& version);
    void AddCustomVersionInfo(const XJString& label, const XJString& version);
    QString GetDetailsText();
    // Writes the report into the file (Latin-1); false when it cannot be
    // written.
    bool SaveDetails(const XJString& fileName);
    // The file a save-dialog answer names: backslashes become '/', ".txt"
    // is added to a name without extension; empty for a blank answer.
    static XJString ReportFileName(const QString& answer);

    // The render context made current last, or null.
    static XJRenderContextUnix* CurrentRenderContext();

    // The folder "/etc" and "/proc" are looked up in; empty means the real
    // root. Process-wide, read by every dialog constructed afterwards.
    static void SetSystemRoot(const QString& root);
    static QString GetSystemRoot();

    // The pieces the constructor gathers, usable without a dialog.
    static QString ReadOSVersion(const QString& root);
    static QString ReadProcValue(const QString& path, const char* key);
    static QString ReadCPUIdentifier(const QString& root);
    // The fallback text when no release file says anything.
    static QString UnameText();

  protected slots:
    void slotCopyToClipboard() override;
    void slotSaveToFile() override;
    void slotPrint() override;

  private:
    void FillDriverInfo(XJRenderContextUnix* renderContext);
    void FillExtensions();

    QList<QLabel*> m_customVersionLabels;
};

#endif
