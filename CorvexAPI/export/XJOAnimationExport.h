// Writes the animation of a view as a numbered image sequence or as one
// animated GIF: for every image it steps the view's animation control,
// renders off screen once and saves the image as often as the repetition
// settings ask. Applications derive exporters that replace the sequence
// writer.
#ifndef XJOANIMATIONEXPORT_H
#define XJOANIMATIONEXPORT_H

#include "XJOImageExport.h"

class XJProgress;
class XJStringArray;

class XJAnimGIFSettings
{
  public:
    XJAnimGIFSettings() { Reset(); }
    void Reset()
    {
        m_bLoopForever = false;
        m_iNumLoops = 0;
        m_fFramesPerSecond = 25.0f;
        m_iTransparencyMode = 0;
    }

    void SetLoopForever(bool on) { m_bLoopForever = on; }
    bool IsLoopForever() const { return m_bLoopForever; }
    // 0 writes no repetition block unless looping forever.
    void SetNumLoops(int n) { m_iNumLoops = n; }
    int GetNumLoops() const { return m_iNumLoops; }
    // Refuses 0 or less (and NaN).
    bool SetFramesPerSecond(float fps);
    float GetFramesPerSecond() const { return m_fFramesPerSecond; }
    // 0 off, 1 the background becomes a key colour, 2 key index 255, 3 key
    // index 0; refuses anything else.
    bool SetTransparencyMode(int mode);
    int GetTransparencyMode() const { return m_iTransparencyMode; }
    bool IsTransparent() const { return m_iTransparencyMode != 0; }
    // Hundredths of a second between images.
    int GetDelay() const;

  private:
    bool m_bLoopForever;
    int m_iNumLoops;
    float m_fFramesPerSecond;
    int m_iTransparencyMode;
};

class XJAnimationExporter : public XJImageExporter
{
  public:
    XJAnimationExporter();
    ~XJAnimationExporter() override;

    void ResetSettings();
    XJAnimGIFSettings& GetGIFSettings() { return m_gifSettings; }
    const XJAnimGIFSettings& GetGIFSettings() const { return m_gifSettings; }
    // Refuses 0 and negative counts.
    bool SetFrameRepetition(int n);
    int GetFrameRepetition() const { return m_iFrameRepetition; }
    void SetExtraFirstImages(int n) { m_iExtraFirstImages = n > 0 ? n : 0; }
    int GetExtraFirstImages() const { return m_iExtraFirstImages; }
    void SetExtraLastImages(int n) { m_iExtraLastImages = n > 0 ? n : 0; }
    int GetExtraLastImages() const { return m_iExtraLastImages; }

    // Images of one pass (forward and back with cycling); with repetition
    // the files that pass writes. 0 without a view.
    int GetNumImagesToWrite(bool withRepetition) const;
    int GetNumImagesToWriteTotal() const { return GetNumImagesToWrite(true); }

    // pattern: a file name with exactly one "%d" (a width allowed, as in
    // "%05d") and "%%" for a percent sign; anything else is refused (1806).
    // Without writeEveryCopy only the first copy of an image is written and
    // the names of the further copies are deleted.
    virtual bool SaveSequence(int format, const XJString& pattern, int firstNumber,
                              bool writeEveryCopy, XJProgress* progress);
    // Through a temporary GIF sequence in the output's folder, which is
    // deleted again whatever happens; files of that name that this export
    // did not write are left alone.
    bool SaveAnimGIF(const XJString& outputPath, XJProgress* progress);

    // True for a pattern SaveSequence takes.
    static bool IsSequencePattern(const XJString& pattern);
    // The pattern with its number filled in; the pattern must pass.
    static XJString FormatSequenceName(const XJString& pattern, int number);

  protected:
    // Every frame file a sequence writes is told here, so that the GIF
    // export can remove its temporary frames again (a sequence of another
    // class's own too).
    void NoteWritten(const XJString& name);

  private:
    XJAnimGIFSettings m_gifSettings;
    int m_iFrameRepetition;
    int m_iExtraFirstImages;
    int m_iExtraLastImages;
    // Names written by the running sequence, when recorded.
    XJStringArray* m_pWritten;
};

#endif
