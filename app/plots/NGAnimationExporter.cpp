#include "NGAnimationExporter.h"

#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "XJMpeg.h"

#include "XJQRGBImage.h"

#include "XJOAnimation.h"
#include "XJOInfoHandler.h"
#include "XJOPath.h"
#include "XJORGBImage.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <cstdio>
#include <cstring>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace ng_animation_exporter
{

const int kRequiredMpegVersion = 3;

// The progress whose cancel the encoder's abort hook asks; one encoding at
// a time, as the adapter allows.
XJProgress* g_encodingProgress = nullptr;

long AbortIfCancelled()
{
    return XJProgress::IsCancelled(g_encodingProgress) ? 1 : 0;
}

// The folder's own percent signs must reach the sequence formatter as
// literal ones.
XJString EscapePercentSigns(const XJString& text)
{
    XJString out;
    for (const char* p = ~text; *p; ++p)
        out += *p == '%' ? XJString("%%") : XJString(XJString::Format("%c", *p));
    return out;
}

bool CopyField(char (&field)[256], const XJString& text)
{
    const size_t n = std::strlen(~text);
    if (n > 255)
        return false;
    std::memcpy(field, ~text, n + 1);
    return true;
}

XJString MpegText(int code)
{
    char text[64];
    XJMpegGetErrorText(code, text, sizeof text);
    return XJString(text);
}

} // namespace ng_animation_exporter

NGMpegSettings::NGMpegSettings()
{
    const int version = XJMpegInit();
    if (version != ng_animation_exporter::kRequiredMpegVersion)
        m_reason = XJString::Format("Mismatch in MPEG library versions.\nLibrary version: %d, "
                                    "required version is: %d.\nExport to MPEG is therefore "
                                    "disabled.",
                                    version, ng_animation_exporter::kRequiredMpegVersion);
    SetDefaults();
}

void NGMpegSettings::SetDefaults()
{
    m_iFramesInGop = 6;
    m_iBitRate = 3152000;
    m_iPFrameDistance = 3;
}

bool NGMpegSettings::IsMpegAvailable(XJString* reason) const
{
    if (reason)
        *reason = m_reason;
    return m_reason.IsBlank();
}

void NGMpegSettings::GetMpegSize(int width, int height, int& mpegWidth, int& mpegHeight)
{
    auto side = [](int v)
    {
        if (v < 16)
            return 16;
        if (v > 2048)
            return 2048;
        return (v + 15) / 16 * 16;
    };
    mpegWidth = side(width);
    mpegHeight = side(height);
}

NGAnimationExporter::NGAnimationExporter() : m_bAllViews(false), m_iWidth(0), m_iHeight(0) {}

NGAnimationExporter::~NGAnimationExporter() = default;

int NGAnimationExporter::GetImageCount(const XJView* view, bool repeats) const
{
    if (!view)
        return 0;
    const XJAnimationControl& control = *view->GetAnimationControl();
    int n = control.GetNumImages();
    if (n <= 0)
        return 0;
    if (control.IsCycle())
        n = 2 * n - 1;
    if (!repeats)
        return n;
    return n * GetFrameRepetition() + GetExtraFirstImages() + GetExtraLastImages();
}

bool NGAnimationExporter::GetExportSize(bool allViews, XJIntPair& size)
{
    return NGImageExporter::GetImageSize(allViews, size);
}

bool NGAnimationExporter::SaveMPEG(const XJString& path, XJString* errorText, XJProgress* progress)
{
    using namespace ng_animation_exporter;
    const XJString location = XJ_ERROR_LOCATION("NGAnimationExporter::SaveMPEG()");
    const XJString prefix("MPEG generation error:\n");
    auto fail = [&](int code, const XJString& text)
    {
        if (errorText)
            *errorText = prefix + text;
        SetErrorText(location, code, prefix + text);
        return false;
    };

    const int count = GetNumImagesToWriteTotal();
    int mpegWidth = 16, mpegHeight = 16;
    NGMpegSettings::GetMpegSize(m_iWidth, m_iHeight, mpegWidth, mpegHeight);
    XJMpegParameters record;
    record.m_iNumFrames = count;
    record.m_iFirstFrame = 0;
    record.m_iFramesInGop = m_mpegSettings.GetFramesInGop();
    record.m_iPFrameDistance = m_mpegSettings.GetPFrameDistance();
    record.m_iWidth = mpegWidth;
    record.m_iHeight = mpegHeight;
    record.m_fBitRate = float(m_mpegSettings.GetBitRate());
    record.m_bRequireAllFrames = false;
    record.m_bWriteStatistics = false;
    SetImageSize(mpegWidth, mpegHeight);

    // A path cut to the record's length would name another file: refused.
    if (!CopyField(record.m_szOutputFile, path))
        return fail(1806, MpegText(XJMPEG_OUTPUT_ERROR));
    const int check = XJMpegCheckParameters(record, false, true);
    if (check != XJMPEG_OK)
        return fail(1806, MpegText(check));
    if (count <= 0)
        return fail(1806, XJString("Couldn't generate image sequence."));

    // The frames go into a folder of this export's own: no file of the
    // user's beside the video is written over or removed.
    const XJString folderTemplate = XJFileGetDirectory(path, true) + XJString("crx_XXXXXX");
    std::vector<char> folderName(std::strlen(~folderTemplate) + 1);
    std::memcpy(folderName.data(), ~folderTemplate, folderName.size());
    if (!mkdtemp(folderName.data()))
        return fail(1806, XJString("Couldn't generate image sequence."));
    const XJString folder(folderName.data());
    const XJString escaped = EscapePercentSigns(folder);
    auto removeFrames = [&]()
    {
        for (int i = 0; i < count; ++i)
            std::remove(
                ~XJAnimationExporter::FormatSequenceName(escaped + XJString("/crx_%d.ppm"), i));
        rmdir(~folder);
    };
    if (!CopyField(record.m_szFramePattern, escaped + XJString("/crx_%d")) ||
        std::strlen(record.m_szFramePattern) > 250)
    {
        removeFrames();
        return fail(1806, MpegText(XJMPEG_READ_ERROR));
    }

    const int savedWidth = m_iWidth;
    const int savedHeight = m_iHeight;
    m_iWidth = mpegWidth;
    m_iHeight = mpegHeight;
    const bool sequence =
        SaveSequence(XJ_IMAGE_FORMAT_PPM, escaped + XJString("/crx_%d.ppm"), 0, true, progress);
    m_iWidth = savedWidth;
    m_iHeight = savedHeight;
    if (!sequence)
    {
        removeFrames();
        // A cancel keeps its code, so that the caller can tell it.
        const int code =
            GetErrorCode() == kErrAbortedByUser ? kErrAbortedByUser : kErrAnimationExport;
        return fail(code, XJString("Couldn't generate image sequence."));
    }

    // Only with a progress to ask is there a cancel to see.
    g_encodingProgress = progress;
    XJMpegSetAbortCallback(progress ? &AbortIfCancelled : nullptr);
    const int result = XJMpegEncode(record);
    XJMpegSetProgressCallback(nullptr);
    XJMpegSetAbortCallback(nullptr);
    g_encodingProgress = nullptr;
    removeFrames();
    if (result == XJMPEG_OK)
        return true;
    if (result == XJMPEG_ABORTED)
    {
        // A stopped export is not a video: the part written goes.
        std::remove(~path);
        XJProgress::MessageText(progress, XJString("Aborted by user"));
        if (errorText)
            *errorText = prefix + MpegText(result);
        return SetError(location, kErrAbortedByUser, "%s", "");
    }
    // What the encoder began is no video: a file of 0 bytes or a broken
    // stream is not left where the user looks for one. An output it could
    // not write is not its own to remove.
    if (result != XJMPEG_OUTPUT_ERROR)
        std::remove(~path);
    return fail(1806, MpegText(result));
}

namespace ng_animation_exporter
{
// The animation timer must not step a control while the export steps it:
// the export would meet the end early and write fewer images than it
// announced. Running animations are paused for the export and go on after.
class PauseAnimations
{
  public:
    void Add(XJView* view)
    {
        XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
        if (control && control->IsAnimationRunning() && control->SetAnimationRunning(false))
            m_paused.push_back(control);
    }
    ~PauseAnimations()
    {
        for (XJAnimationControl* control : m_paused)
            control->SetAnimationRunning(true);
    }

  private:
    std::vector<XJAnimationControl*> m_paused;
};
} // namespace ng_animation_exporter

bool NGAnimationExporter::SaveSequence(int format, const XJString& pattern, int firstNumber,
                                       bool writeRepeats, XJProgress* progress)
{
    ng_animation_exporter::PauseAnimations pause;
    pause.Add(GetView());
    if (m_bAllViews)
    {
        XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
        NGGetViewportViews(compact, nullptr);
        if (XJViewManager* manager = NGGetViewManager())
            pause.Add(manager->GetActiveView());
        for (XJView* view : compact)
            pause.Add(view);
    }
    if (!m_bAllViews)
    {
        if (m_iWidth > 0 && m_iHeight > 0)
            SetImageSize(m_iWidth, m_iHeight);
        return XJAnimationExporter::SaveSequence(format, pattern, firstNumber, writeRepeats,
                                                 progress);
    }
    // Held on this exporter's context the active view would report the
    // image size as its own, and the layout would be shared out as if that
    // view filled the picture: the tiles, and so the frames, came out of
    // another size than asked. Each view is drawn from its window size on a
    // context of its own; the view is taken back for the caller afterwards.
    XJView* attached = GetView();
    if (attached)
        DetachView();
    const bool saved = SaveAllViewsSequence(format, pattern, firstNumber, writeRepeats, progress);
    if (attached)
        AttachView(attached);
    return saved;
}

bool NGAnimationExporter::SaveAllViewsSequence(int format, const XJString& pattern, int firstNumber,
                                               bool writeRepeats, XJProgress* progress)
{
    const XJString location = XJ_ERROR_LOCATION("NGAnimationExporter::SaveSequence()");
    if (!IsSequencePattern(pattern))
        return SetError(location, kErrAnimationExport, "Invalid image file name pattern \"%s\"",
                        ~pattern);
    XJViewManager* manager = NGGetViewManager();
    XJView* master = manager ? manager->GetActiveView() : nullptr;
    if (!master)
        return SetError(location, kErrAnimationExport, "%s", "No master animation view available");
    XJAnimationControl& masterControl = *master->GetAnimationControl();
    const int masterImages = GetImageCount(master, false);
    const int masterTotal = GetImageCount(master, true);
    if (masterImages <= 0)
        return SetError(location, kErrAnimationExport, "%s",
                        "No frames present in master animation view");

    XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
    const int numViews = NGGetViewportViews(compact, nullptr);
    if (numViews <= 0)
        return SetError(location, kErrAnimationExport, "%s", "No available views to be exported");
    struct Listed
    {
        XJView* view;
        XJAnimationControl* control;
        int images;
        int total;
    };
    std::vector<Listed> listed;
    bool anyFrames = false;
    for (int i = 0; i < numViews && i < 4; ++i)
    {
        XJView* view = compact[i];
        Listed entry{view, view ? view->GetAnimationControl() : nullptr,
                     view ? GetImageCount(view, false) : 0, view ? GetImageCount(view, true) : 0};
        anyFrames |= entry.total > 0;
        listed.push_back(entry);
    }
    if (!anyFrames)
        return SetError(location, kErrAnimationExport, "No frames present in view #%d",
                        int(listed.size()) + 1);

    auto cancelled = [&]()
    {
        if (!XJProgress::IsCancelled(progress))
            return false;
        XJProgress::MessageText(progress, XJString("Aborted by user"));
        SetError(location, kErrAbortedByUser, "%s", "");
        return true;
    };

    XJProgress::SetPercent(progress, 0);
    XJProgress::MessageText(progress, XJString("Generating image sequence"));
    bool cycle = masterControl.IsCycle();
    int written = 0;
    for (int i = 1; i <= masterImages; ++i)
    {
        int copies = GetFrameRepetition();
        if (i == 1)
            copies += GetExtraFirstImages();
        if (i == masterImages)
            copies += GetExtraLastImages();
        bool advanced = true;
        if (i == 1)
            masterControl.GoToStart();
        else
        {
            const int direction = masterControl.GetCurrentDirection();
            // As the single view's export: sub-steps only with particle
            // animation on, so the images are the ones the count promises.
            advanced = masterControl.Step(direction, masterControl.IsParticleAnimation(), false,
                                          cycle);
            if (cycle && masterControl.GetCurrentDirection() != direction)
                cycle = false;
        }
        for (size_t v = 0; v < listed.size() && advanced; ++v)
        {
            const Listed& entry = listed[v];
            if (entry.total <= 0)
                continue;
            if (entry.control != &masterControl)
            {
                const int direction = entry.control->GetCurrentDirection();
                entry.control->SetCurrentAnimationFrame(
                    masterControl.GetCurrentAnimationFrameIndex());
                if (cycle && entry.control->GetCurrentDirection() != direction)
                    cycle = false;
            }
            const int number = int(v) + 1;
            const XJString text =
                entry.images == entry.total
                    ? XJString::Format("Writing frame %d of %d on view #%d", i, entry.images,
                                       number)
                    : XJString::Format("Writing frame %d of %d  (image %d of %d) on view #%d", i,
                                       entry.images, written + 1, entry.total, number);
            XJProgress::SetStep(progress, written + 1, entry.total);
            XJProgress::MessageText(progress, text);
            if (cancelled())
                return false;
        }
        for (int k = 0; k < copies; ++k)
        {
            const int l = written + k + 1;
            if (cancelled())
                return false;
            const XJString name = FormatSequenceName(pattern, firstNumber + l - 1);
            if (k == 0 || writeRepeats)
            {
                if (k > 0)
                {
                    const XJString text =
                        masterImages == masterTotal
                            ? XJString::Format("Writing frame %d of %d", i, masterImages)
                            : XJString::Format("Writing frame %d of %d  (image %d of %d)", i,
                                               masterImages, l, masterTotal);
                    XJProgress::SetStep(progress, l, masterTotal);
                    XJProgress::MessageText(progress, text);
                }
                XJQRGBImage image;
                XJString error;
                const XJIntPair size(m_iWidth, m_iHeight);
                const int drawn =
                    NGImageExporter::RenderViewports(&image, &size, 0, nullptr, nullptr, &error);
                if (drawn < 0)
                    return SetError(location, kErrAnimationExport, "%s", ~error);
                // A frame of another size would make a GIF of mixed sizes or
                // a video whose frames the encoder cannot read: told here.
                if (drawn > 0 && (image.GetWidth() != m_iWidth || image.GetHeight() != m_iHeight))
                    return SetError(location, kErrAnimationExport,
                                    "The views were drawn at %d x %d instead of %d x %d",
                                    image.GetWidth(), image.GetHeight(), m_iWidth, m_iHeight);
                // The viewports come joined as the image export saves them,
                // which turns them over on the way; the sequence writer
                // does not, so they are turned here.
                if (drawn > 0 && !image.FlipVertical())
                    return SetError(location, kErrAnimationExport, "%s",
                                    "Couldn't render the image.");
                if (drawn > 0 && !image.Save(format, name))
                {
                    const XJError* record = image.GetErrorRecord();
                    return SetError(location, kErrAnimationExport, "Error saving image: %s",
                                    record ? ~record->GetText() : "");
                }
                if (drawn > 0)
                    NoteWritten(name);
            }
            else
                std::remove(~name);
        }
        written += copies;
    }
    XJProgress::SetPercent(progress, 100);
    XJProgress::MessageText(progress, XJString("Done generating image sequence"));
    return true;
}
