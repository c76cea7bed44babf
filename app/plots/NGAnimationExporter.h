// The application's animation exporter: the engine's sequence and animated
// GIF writer, plus MPEG video through the encoder adapter, and a mode that
// draws every viewport of the main window into each image while all their
// animations follow the active view's.
#ifndef NGANIMATIONEXPORTER_H
#define NGANIMATIONEXPORTER_H

#include "XJOAnimationExport.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

class XJProgress;
class XJView;

class NGMpegSettings
{
  public:
    NGMpegSettings();
    void SetDefaults();
    void SetFramesInGop(int n) { m_iFramesInGop = n; }
    int GetFramesInGop() const { return m_iFramesInGop; }
    void SetBitRate(int bitsPerSecond) { m_iBitRate = bitsPerSecond; }
    int GetBitRate() const { return m_iBitRate; }
    void SetPFrameDistance(int m) { m_iPFrameDistance = m; }
    int GetPFrameDistance() const { return m_iPFrameDistance; }
    bool IsMpegAvailable(XJString* reason = nullptr) const;
    // Each side within 16..2048 and rounded up to a multiple of 16.
    static void GetMpegSize(int width, int height, int& mpegWidth, int& mpegHeight);

  private:
    int m_iFramesInGop;
    int m_iBitRate;
    int m_iPFrameDistance;
    XJString m_reason;
};

class NGAnimationExporter : public XJAnimationExporter
{
  public:
    NGAnimationExporter();
    ~NGAnimationExporter() override;

    NGMpegSettings& GetMpegSettings() { return m_mpegSettings; }
    const NGMpegSettings& GetMpegSettings() const { return m_mpegSettings; }
    void SetAllViews(bool on) { m_bAllViews = on; }
    bool IsAllViews() const { return m_bAllViews; }
    void SetSize(int width, int height)
    {
        m_iWidth = width;
        m_iHeight = height;
    }
    XJIntPair GetSize() const { return XJIntPair(m_iWidth, m_iHeight); }

    int GetImageCount(const XJView* view, bool repeats) const;
    static bool GetExportSize(bool allViews, XJIntPair& size);

    // The frames are written into a folder of this export's own beside the
    // output and removed again whatever happens. A cancel fails with 2001
    // and leaves no video. The video goes to the path as given: a command
    // hands it the temporary of its output file, which replaces the user's
    // file only after a video was written whole.
    bool SaveMPEG(const XJString& path, XJString* errorText = nullptr,
                  XJProgress* progress = nullptr);
    bool SaveSequence(int format, const XJString& pattern, int firstNumber, bool writeRepeats,
                      XJProgress* progress) override;

  private:
    bool SaveAllViewsSequence(int format, const XJString& pattern, int firstNumber,
                              bool writeRepeats, XJProgress* progress);

    NGMpegSettings m_mpegSettings;
    bool m_bAllViews;
    int m_iWidth;
    int m_iHeight;
};

#endif
