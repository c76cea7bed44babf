/*
 * Captures a view for a report, as an off-screen image or as an export into a memory file. Each
 * form has a plain function and one that wraps it: remember the display settings, apply the
 * report's, capture, put the old ones back. Restoring is an explicit call and not a destructor's
 * work, so no path may return between applying and restoring.
 */
#include "XJReporterCapture.h"

#include "XJOAnimation.h"
#include "XJOBackground.h"
#include "XJODrawSettings.h"
#include "XJQImageSave.h"

#include "XJOImageExport.h"
#include "XJORGBImage.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJOView.h"
#include "XJOViewSettings.h"
#include "XJOXJFxExport.h"

namespace xj_reporter_capture
{
// The six display settings a report capture may change, remembered and
// put back whole.
class SavedSettings
{
  public:
    // Takes the snapshot at construction, so it must be built before Apply. The view is
    // dereferenced at once and must not be null.
    explicit SavedSettings(XJView* view)
        : m_pView(view), m_navCube(view->GetNavigationCube().IsEnabled()),
          m_legend(view->GetViewSettings().GetShowLegend()),
          m_infoBox(view->GetInfoBox().GetShow()), m_background(view->GetBackground()),
          m_mesh(view->GetDrawSettings().GetMeshColor()),
          m_text(view->GetDrawSettings().GetTextColor())
    {
    }
    static void Apply(XJView* view, bool navCube, bool legend, bool infoBox,
                      const XJColor& background, const XJColor& mesh, const XJColor& text)
    {
        view->GetNavigationCube().SetEnabled(navCube);
        view->GetViewSettings().SetShowLegend(legend);
        view->GetInfoBox().SetShow(infoBox);
        view->GetBackground().SetColor(background);
        view->GetDrawSettings().SetMeshColor(mesh);
        view->GetDrawSettings().SetTextColor(text);
    }
    void Restore()
    {
        m_pView->GetNavigationCube().SetEnabled(m_navCube);
        m_pView->GetViewSettings().SetShowLegend(m_legend);
        m_pView->GetInfoBox().SetShow(m_infoBox);
        // Assigns the whole background object, not just its color, so whatever else SetColor may
        // have altered comes back too.
        m_pView->GetBackground() = m_background;
        m_pView->GetDrawSettings().SetMeshColor(m_mesh);
        m_pView->GetDrawSettings().SetTextColor(m_text);
    }

  private:
    // Not owned; the view must outlive the snapshot.
    XJView* m_pView;
    bool m_navCube;
    bool m_legend;
    bool m_infoBox;
    XJBackground m_background;
    XJColor m_mesh;
    XJColor m_text;
};
} // namespace xj_reporter_capture

bool XJReporterCaptureImage(XJView* view, int width, int height, XJRGBImage* image)
{
    if (!view || !image)
        return false;
    // Off screen at the size asked, top row first as images are sent.
    const int size[2] = {width, height};
    // A rendering that succeeds at another size counts as a failure: if 800 by 600 was asked and
    // the image is 800 by 599, the result is false.
    return XJQRenderViewImage(image, view, size, nullptr, true) && image->GetWidth() == width &&
           image->GetHeight() == height;
}

bool XJReporterCaptureImageWithSettings(XJView* view, int width, int height, bool showNavCube,
                                        bool showLegend, bool showInfoBox,
                                        const XJColor& background, const XJColor& mesh,
                                        const XJColor& text, XJRGBImage* image)
{
    using namespace xj_reporter_capture;
    if (!view || !image)
        return false;
    SavedSettings saved(view);
    SavedSettings::Apply(view, showNavCube, showLegend, showInfoBox, background, mesh, text);
    // The result is kept rather than returned, so that a failed capture still reaches Restore.
    const bool ok = XJReporterCaptureImage(view, width, height, image);
    saved.Restore();
    return ok;
}

bool XJReporterCaptureXJFx(XJView* view, XJFxExport* exporter, XJZipMemFile* file,
                           XJProgress* progress)
{
    if (!view || !exporter || !file)
        return false;
    // Comes before the animation is touched, so this early return has nothing to undo.
    if (!exporter->Create(file))
        return false;
    XJAnimationControl* animation = view->GetAnimationControl();
    // Remembered so that an animation that was already stopped is not started afterwards.
    const bool running = animation->IsAnimationRunning();
    animation->SetAnimationRunning(false);
    const int added = exporter->AddCase(view, progress, -1, true);
    // A failed case still closes the export: the memory file is not left
    // open under an export that nobody finishes.
    const bool closed = exporter->Close();
    animation->SetAnimationRunning(running);
    // A negative result from AddCase means failure and 0 is a success. Both the case and the close
    // must succeed.
    return added >= 0 && closed;
}

bool XJReporterCaptureXJFxWithSettings(XJView* view, XJFxExport* exporter, bool showNavCube,
                                       bool showLegend, bool showInfoBox, const XJColor& background,
                                       const XJColor& mesh, const XJColor& text, XJZipMemFile* file,
                                       XJProgress* progress)
{
    using namespace xj_reporter_capture;
    // Only the view is needed for the settings. A null exporter or file is refused by the inner
    // call, after which the settings are still restored.
    if (!view)
        return false;
    SavedSettings saved(view);
    SavedSettings::Apply(view, showNavCube, showLegend, showInfoBox, background, mesh, text);
    view->RequestRedraw(true);
    const bool ok = XJReporterCaptureXJFx(view, exporter, file, progress);
    saved.Restore();
    // The second request follows the restore, so the view is drawn again with its own settings.
    view->RequestRedraw(true);
    return ok;
}
