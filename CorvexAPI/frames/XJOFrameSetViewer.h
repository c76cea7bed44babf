// What the frame sets and their annotations ask of the views that show
// them: a view's draw context, eye point and lighting, and the view
// manager's number format and frame check. The view module answers: the
// first view or view manager made installs its answers, so the frames stay
// below the views. Until then each answer is the one for no view.
#ifndef XJOFRAMESETVIEWER_H
#define XJOFRAMESETVIEWER_H

#include "XJOString.h"

class XJDrawContext;
class XJOpenGLLighting;
class XJVector;
class XJView;
class XJViewManager;

// What a view's animation shows: the particle traces are drawn for it.
struct XJFrameSetViewerAnimation
{
    int numImages = 0;
    int currentImage = -1;
    bool particleAnimation = false;
    int numAnimationFrames = 0;
    bool running = false;
};

class XJFrameSetViewer
{
  public:
    // The answers installed, or those for no view.
    static const XJFrameSetViewer& Get();
    static void Install(const XJFrameSetViewer* viewer);

    // Each takes a view or view manager that may be null; then the answer
    // is null, false, empty or nothing done.
    virtual XJDrawContext* GetDrawContext(XJView* view) const;
    virtual XJOpenGLLighting* GetLighting(XJView* view) const;
    // False where the view has no navigation.
    virtual bool GetEyePoint(const XJView* view, XJVector& eye) const;
    virtual XJString GetNumberFormat(const XJViewManager* views) const;
    // The views of the manager that show the frame set keep a frame it has.
    virtual void ValidateCurrentFrames(XJViewManager* views, int frameSetID) const;
    // False (the record untouched) without a view.
    virtual bool GetAnimation(const XJView* view, XJFrameSetViewerAnimation& out) const;
    // Asked between the items of a long interruptible drawing loop: true
    // when the interrupt hook of the view's manager wants the drawing to
    // stop.
    virtual bool CheckAbort(XJView* view, void* frameSet) const;

  protected:
    XJFrameSetViewer() = default;
    ~XJFrameSetViewer() = default;
    XJFrameSetViewer(const XJFrameSetViewer&) = default;
    XJFrameSetViewer& operator=(const XJFrameSetViewer&) = default;
};

#endif
