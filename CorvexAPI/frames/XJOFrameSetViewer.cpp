/*
 * Hands the frame code one object to put its questions about views to, held in a single global
 * pointer. Get reads that pointer on each call and falls back to a default object whose base class
 * methods give the empty answers, so callers need no null check. The installed object is not owned
 * here and must outlive its use.
 */
#include "XJOFrameSetViewer.h"

namespace XJFrameSetViewerImpl
{
// The answers for no view.
class Unviewed : public XJFrameSetViewer
{
};

const Unviewed g_unviewed;
// Constant-initialised, so a view made during another file's start-up code
// installs its answers for good.
const XJFrameSetViewer* g_pViewer = nullptr;
} // namespace XJFrameSetViewerImpl

const XJFrameSetViewer& XJFrameSetViewer::Get()
{
    return XJFrameSetViewerImpl::g_pViewer ? *XJFrameSetViewerImpl::g_pViewer
                                           : XJFrameSetViewerImpl::g_unviewed;
}

// The last call wins; null brings the default answers back.
void XJFrameSetViewer::Install(const XJFrameSetViewer* viewer)
{
    XJFrameSetViewerImpl::g_pViewer = viewer;
}

XJDrawContext* XJFrameSetViewer::GetDrawContext(XJView*) const
{
    return nullptr;
}

XJOpenGLLighting* XJFrameSetViewer::GetLighting(XJView*) const
{
    return nullptr;
}

bool XJFrameSetViewer::GetEyePoint(const XJView*, XJVector&) const
{
    return false;
}

XJString XJFrameSetViewer::GetNumberFormat(const XJViewManager*) const
{
    return XJString();
}

void XJFrameSetViewer::ValidateCurrentFrames(XJViewManager*, int) const
{
}

bool XJFrameSetViewer::GetAnimation(const XJView*, XJFrameSetViewerAnimation&) const
{
    // The record stays as it was, so a caller keeps its own defaults.
    return false;
}

bool XJFrameSetViewer::CheckAbort(XJView*, void*) const
{
    return false;
}
