#include "XJOAnimationExport.h"

#include "XJOAnimatedGIF.h"
#include "XJOAnimation.h"
#include "XJOBackground.h"
#include "XJOInfoHandler.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJORGBImage.h"
#include "XJOStringArray.h"
#include "XJOView.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>
#include <stdlib.h>
#include <unistd.h>

namespace XJAnimationExportImpl
{

// Widths beyond this make no sensible file name.
const int kMaxPatternWidth = 64;

// Parses "%<digits>d" at p (just after the '%'); the width and zero flag
// out, the length of the conversion after the '%' returned, 0 when it is
// not one.
int ParseConversion(const char* p, int* width, bool* zero)
{
    int n = 0;
    int w = 0;
    *zero = p[0] == '0';
    while (p[n] >= '0' && p[n] <= '9')
    {
        w = w * 10 + (p[n] - '0');
        if (w > kMaxPatternWidth)
            return 0;
        ++n;
    }
    if (p[n] != 'd')
        return 0;
    *width = w;
    return n + 1;
}

// Walks the pattern once: false unless it holds exactly one "%<width>d"
// and otherwise only "%%"; out (may be null) receives the name.
bool FillPattern(const XJString& pattern, int number, XJString* out)
{
    int conversions = 0;
    for (const char* p = ~pattern; *p; ++p)
    {
        if (*p != '%')
        {
            if (out)
                *out += *p;
            continue;
        }
        if (p[1] == '%')
        {
            if (out)
                *out += "%";
            ++p;
            continue;
        }
        int width = 0;
        bool zero = false;
        const int n = ParseConversion(p + 1, &width, &zero);
        if (n == 0)
            return false;
        if (out)
            *out += zero ? XJString::Format("%0*d", width, number)
                         : XJString::Format("%*d", width, number);
        p += n;
        ++conversions;
    }
    return conversions == 1;
}

// The folder's own percent signs must reach the GIF writer's printf as
// literal ones.
XJString EscapePercent(const XJString& text)
{
    XJString out;
    for (const char* p = ~text; *p; ++p)
    {
        if (*p == '%')
            out += "%%";
        else
            out += *p;
    }
    return out;
}

} // namespace XJAnimationExportImpl

using namespace XJAnimationExportImpl;

bool XJAnimGIFSettings::SetFramesPerSecond(float fps)
{
    if (!(fps > 0.0f) || !std::isfinite(fps))
        return false;
    m_fFramesPerSecond = fps;
    return true;
}

bool XJAnimGIFSettings::SetTransparencyMode(int mode)
{
    if (mode < 0 || mode > 3)
        return false;
    m_iTransparencyMode = mode;
    return true;
}

int XJAnimGIFSettings::GetDelay() const
{
    return int(1.0f / m_fFramesPerSecond * 100.0f);
}

// ---------------------------------------------------------------------------

XJAnimationExporter::XJAnimationExporter() : m_pWritten(nullptr)
{
    ResetSettings();
}

XJAnimationExporter::~XJAnimationExporter() = default;

void XJAnimationExporter::ResetSettings()
{
    m_gifSettings.Reset();
    m_iFrameRepetition = 1;
    m_iExtraFirstImages = 0;
    m_iExtraLastImages = 0;
}

bool XJAnimationExporter::SetFrameRepetition(int n)
{
    if (n < 1)
        return false;
    m_iFrameRepetition = n;
    return true;
}

int XJAnimationExporter::GetNumImagesToWrite(bool withRepetition) const
{
    const XJView* view = GetView();
    if (!view)
        return 0;
    const XJAnimationControl& control = *view->GetAnimationControl();
    const int n = control.GetNumImages();
    if (n <= 0)
        return 0;
    const int pass = control.IsCycle() ? 2 * n - 1 : n;
    if (!withRepetition)
        return pass;
    return pass * m_iFrameRepetition + m_iExtraFirstImages + m_iExtraLastImages;
}

void XJAnimationExporter::NoteWritten(const XJString& name)
{
    if (m_pWritten)
        m_pWritten->Add(name);
}

bool XJAnimationExporter::IsSequencePattern(const XJString& pattern)
{
    return FillPattern(pattern, 0, nullptr);
}

XJString XJAnimationExporter::FormatSequenceName(const XJString& pattern, int number)
{
    XJString out;
    return FillPattern(pattern, number, &out) ? out : XJString();
}

bool XJAnimationExporter::SaveSequence(int format, const XJString& pattern, int firstNumber,
                                       bool writeEveryCopy, XJProgress* progress)
{
    const XJString location = XJ_ERROR_LOCATION("XJAnimationExporter::SaveSequence()");
    XJView* view = GetView();
    if (!view)
        return SetError(location, kErrAnimationExport, "%s",
                        "No view is attached to animation exporter");
    // The name reaches a formatter: only the one number and "%%" may be in
    // it, whatever the user typed.
    if (!IsSequencePattern(pattern))
        return SetError(location, kErrAnimationExport, "Invalid image file name pattern \"%s\"",
                        ~pattern);
    XJAnimationControl& control = *view->GetAnimationControl();
    const int numImages = GetNumImagesToWrite(false);
    const int numFiles = GetNumImagesToWrite(true);
    if (numImages <= 0)
        return SetError(location, kErrAnimationExport, "%s", "No frames present in view");

    auto cancelled = [&]()
    {
        if (!XJProgress::IsCancelled(progress))
            return false;
        XJProgress::MessageText(progress, XJString("Aborted by user"));
        SetError(location, kErrAbortedByUser, "%s", "");
        return true;
    };
    auto show = [&](int k, int image)
    {
        if (!progress)
            return;
        const XJString text = numFiles == numImages
                                  ? XJString::Format("Writing frame %d of %d", k, numImages)
                                  : XJString::Format("Writing frame %d of %d  (image %d of %d)", k,
                                                     numImages, image, numFiles);
        XJProgress::SetStep(progress, image, numFiles);
        XJProgress::MessageText(progress, text);
    };

    // Every number the sequence writes (and every stale one it removes) is
    // asked of the output guard before the first image is drawn; the images
    // go to temporaries and take their names together once all were saved.
    XJOutputFileSet files;
    std::vector<int> fileOf;
    for (int k = 1, n = 0; k <= numImages; ++k)
    {
        const int copies = m_iFrameRepetition + (k == 1 ? m_iExtraFirstImages : 0) +
                           (k == numImages ? m_iExtraLastImages : 0);
        for (int c = 0; c < copies; ++c, ++n)
        {
            const XJString name = FormatSequenceName(pattern, firstNumber + n);
            if (c == 0 || writeEveryCopy)
                fileOf.push_back(files.Add(name));
            else
            {
                fileOf.push_back(-1);
                files.AddRemoval(name);
            }
        }
    }
    if (!files.Begin())
        return SetError(location, kErrAnimationSave, "%s", ~files.GetError());

    XJProgress::SetPercent(progress, 0);
    XJProgress::MessageText(progress, XJString("Generating image sequence"));
    bool cycle = control.IsCycle();
    int done = 0;
    for (int k = 1; k <= numImages; ++k)
    {
        bool changed = true;
        if (k == 1)
            control.GoToStart();
        else
        {
            const int direction = control.GetCurrentDirection();
            // Sub-steps only when the view animates the particles: the image
            // count counts them only then, and a trace's sub-steps would
            // otherwise keep every image in the first frame.
            changed = control.Step(direction, control.IsParticleAnimation(), false, cycle);
            // The animation turns once, at its end.
            if (cycle && control.GetCurrentDirection() != direction)
                cycle = false;
        }
        if (!changed)
            break;
        int copies = m_iFrameRepetition;
        if (k == 1)
            copies += m_iExtraFirstImages;
        if (k == numImages)
            copies += m_iExtraLastImages;
        show(k, done + 1);
        if (cancelled())
            return false;
        if (!Render(nullptr))
            return SetError(location, kErrAnimationExport, "%s", "Error rendering image");
        for (int c = 0; c < copies; ++c)
        {
            if (cancelled())
                return false;
            const int index = done + c < static_cast<int>(fileOf.size()) ? fileOf[done + c] : -1;
            if (index >= 0)
            {
                if (c > 0)
                    show(k, done + c + 1);
                const XJString temporary = files.Open(index);
                if (temporary.IsBlank() || !ExportToFile(format, temporary, false, nullptr))
                    return SetError(location, kErrAnimationSave, "%s", "Error saving image");
                NoteWritten(FormatSequenceName(pattern, firstNumber + done + c));
            }
        }
        done += copies;
    }
    if (!files.Commit(true))
        return SetError(location, kErrAnimationSave, "%s", ~files.GetError());
    XJProgress::SetPercent(progress, 100);
    XJProgress::MessageText(progress, XJString("Done generating image sequence"));
    return true;
}

bool XJAnimationExporter::SaveAnimGIF(const XJString& outputPath, XJProgress* progress)
{
    const XJString location = XJ_ERROR_LOCATION("XJAnimationExporter::SaveAnimGIF()");
    XJView* view = GetView();
    if (!view)
        return SetError(location, kErrAnimationExport, "%s",
                        "No view is attached to animation exporter");
    // Refused before a frame is drawn; the animation itself is written
    // whole or not at all (XJSaveAnimatedGIF).
    const XJString refusal = XJOutputRefusal(outputPath);
    if (!refusal.IsBlank())
        return SetError(location, kErrAnimationExport, "%s", ~refusal);
    // The frames go into a folder of this export's own beside the output, so
    // no file of the user's (or of a parallel export) is ever overwritten.
    char folderName[4096];
    const XJString folderTemplate = XJFileGetDirectory(outputPath, true) + XJString("crx_XXXXXX");
    if (std::snprintf(folderName, sizeof folderName, "%s", ~folderTemplate) >=
            static_cast<int>(sizeof folderName) ||
        !mkdtemp(folderName))
        return SetError(location, kErrAnimationExport, "%s", "Error creating animated GIF file");
    const XJString folder(folderName);
    const XJString pattern = EscapePercent(folder) + XJString("/crx_%05d.gif");

    const int mode = m_gifSettings.GetTransparencyMode();
    int key = 0;
    std::unique_ptr<XJBackground> saved;
    if (mode == 1)
    {
        saved.reset(new (std::nothrow) XJBackground(view->GetBackground()));
        if (!saved)
        {
            rmdir(folderName);
            return SetAllocError(location);
        }
        const XJColor& c = saved->GetCenterColor();
        const bool light = c.r > 150 || c.g > 150 || c.b > 150;
        view->GetBackground().SetType(0, false);
        view->GetBackground().SetColor(light ? XJColor(218, 255, 255) : XJColor(255, 0, 255));
        key = light ? 254 : 199;
    }
    else if (mode == 2)
        key = 255;

    // The temporary files are the ones this export writes; same-named files
    // it did not write are no business of its own.
    XJStringArray written;
    m_pWritten = &written;
    XJIntRange range = XJProgress::PushRange(progress, 0, 70);
    const bool sequence = SaveSequence(XJ_IMAGE_FORMAT_GIF, pattern, 0, true, progress);
    XJProgress::PopRange(progress, range);
    m_pWritten = nullptr;
    if (saved)
    {
        // A plain copy tells nobody: images the view cached during the
        // export carry the key colour and must not count as current.
        view->GetBackground() = *saved;
        view->GetViewSettings().NotifyChanged();
    }
    auto removeTemporaries = [&]()
    {
        for (int i = 0; i < written.GetNumItems(); ++i)
            std::remove(~written[i]);
        rmdir(~folder);
    };
    if (!sequence)
    {
        removeTemporaries();
        return false;
    }

    const int count = GetNumImagesToWriteTotal();
    range = XJProgress::PushRange(progress, 70, 100);
    const int result = XJSaveAnimatedGIF(pattern, count, m_gifSettings.IsLoopForever(),
                                         m_gifSettings.GetNumLoops(), m_gifSettings.IsTransparent(),
                                         key, m_gifSettings.GetDelay(), outputPath, progress);
    XJProgress::PopRange(progress, range);
    removeTemporaries();
    if (result == 0)
    {
        XJProgress::SetPercent(progress, 100);
        XJProgress::MessageText(progress, XJString("Done creating animated GIF file"));
        return true;
    }
    if (result == kErrAbortedByUser)
    {
        XJProgress::MessageText(progress, XJString("Aborted by user"));
        return SetError(location, kErrAbortedByUser, "%s", "");
    }
    XJProgress::MessageText(progress, XJString("Error creating animated GIF file"));
    return SetError(location, kErrAnimationExport, "%s", "Error creating animated GIF file");
}
