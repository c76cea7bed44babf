// The animation export dialog: file, format (GIF or MPEG) with its own
// settings, picture size, frame repetition and which viewports are drawn.
// It exports nothing itself; its caller reads the choice after OK and runs
// the export command. The choice is remembered for the rest of the run.
#ifndef NGANIMEXPORTDIALOG_H
#define NGANIMEXPORTDIALOG_H

#include "NGAnimExportDialog_base.h"

#include "XJOString.h"
#include "XJOValueTypes.h"

class NGDocInfo;
class XJView;

class NGAnimExportDialog : public NGAnimExportDialog_base
{
    Q_OBJECT

  public:
    enum
    {
        kNone = 0,
        kAvi = 1,
        kGif = 2,
        kMpeg = 3
    };
    struct FileSettings
    {
        XJString fileName;
        int frameRepetition = 1;
        int width = 0;
        int height = 0;
    };
    struct AviSettings
    {
        int framesPerSecond = 15;
        int bitsPerPixel = 24;
        XJString codec = XJString("DIB ");
    };
    // The defaults of a new engine exporter.
    struct GifSettings
    {
        int loopCount = 0;
        bool loopForever = false;
        int transparencyMode = 0;
        int framesPerSecond = 25;
    };
    struct MpegSettings
    {
        int framesInGop = 6;
        int bitRate = 3152000;
        int pFrameDistance = 3;
    };

    NGAnimExportDialog(QWidget* parent, const char* name, XJView* view, bool modal = true,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimExportDialog() override;

    void EnableAllViews(bool on);
    void SetDirectory(const XJString& path);
    void SetFileName(const XJString& path);
    void SetReferenceSizes(const XJIntPair& activeViewport, const XJIntPair& allViewports);
    void SelectFormat(int format);
    int GetFormat() const;
    FileSettings GetFileSettings() const;
    AviSettings GetAviSettings() const;
    GifSettings GetGifSettings() const;
    MpegSettings GetMpegSettings() const;
    XJIntPair GetSize() const;
    bool IsAllViews() const;
    XJString GetDirectory() const;
    int GetDocInfo(NGDocInfo& info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return info ? GetDocInfo(*info) : 0; }

    // Forgets what earlier dialogs of this run remembered (the start of a
    // run, and the tests).
    static void ForgetRememberedSettings();

  public slots:
    void slotFilenameChanged(const QString& text);
    void slotAnimationFormatChanged(const QString& name);
    void slotWidthChanged(int width);
    void slotHeightChanged(int height);
    void slotKeepAspectRatio();
    void slotLockSize(bool on);
    void slotResetResolution();
    void slotToogleLoopGifForever(bool on);
    void slotViewportsSelectionChanged(int id);
    void slotBrowseBtn();
    void slotOkBtn();
    void slotCancelBtn();
    void slotSetDefaultBtn();
    void slotSelectCodecBtn();
    void slotHelp();

  private:
    void InitDialog();
    void ResetSettings();
    void ShowSettings();
    void StoreSettings();
    void ApplySize(const XJIntPair& size);
    void UpdateResetButton();
    void UpdateExtension();
    bool SyncFormatToExtension();
    XJIntPair CurrentReferenceSize() const;

    XJView* m_pView;
    double m_dAspectRatio;
    XJIntPair m_activeViewportSize;
    XJIntPair m_allViewportsSize;
    XJString m_aviCodec;
};

#endif
