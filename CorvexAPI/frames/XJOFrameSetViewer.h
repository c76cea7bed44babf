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

  protected:
    XJFrameSetViewer() = default;
    ~XJFrameSetViewer() = default;
    XJFrameSetViewer(const XJFrameSetViewer&) = default;
    XJFrameSetViewer& operator=(const XJFrameSetViewer&) = default;
};

#endif
