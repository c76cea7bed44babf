#include "XJOImageExport.h"

#include "XJODrawContext.h"
#include "XJOGlobals.h"
#include "XJORGBImage.h"
#include "XJORenderContextUnix.h"
#include "XJORenderTexture.h"
#include "XJOView.h"
#include "XJOXErrorTrap.h"

#include <climits>
#include <new>

// The X pixmap behind the off-screen context and the GLX pixmap on it.
class XJOffscreenBuffer
{
  public:
    XJOffscreenBuffer() { Clear(); }
    void Clear()
    {
        pixmap = 0;
        glxPixmap = 0;
        visual = nullptr;
        display = nullptr;
        size = XJIntPair(INT_MAX, INT_MAX);
    }
    bool IsValid() const
    {
        return pixmap && glxPixmap && visual && display && size.first != INT_MAX &&
               size.second != INT_MAX;
    }

    Pixmap pixmap;
    GLXPixmap glxPixmap;
    XVisualInfo* visual; // from XJChooseOffscreenVisual, freed with the buffer
    Display* display;    // not owned
    XJIntPair size;
};

namespace xjimage_export
{
bool SideFits(int side)
{
    return side > 0 && side <= XJImageExporter::kMaxImageSide;
}

// The connection closes under the exporter: the pixmaps go now, while it
// still works; the visual record is client memory and goes with the buffer.
void ForgetPixmaps(void* owner, Display* display)
{
    XJOffscreenBuffer& buffer = *static_cast<XJOffscreenBuffer*>(owner);
    if (buffer.glxPixmap)
        glXDestroyGLXPixmap(display, buffer.glxPixmap);
    if (buffer.pixmap)
        XFreePixmap(display, buffer.pixmap);
    buffer.glxPixmap = 0;
    buffer.pixmap = 0;
    buffer.display = nullptr;
}
} // namespace xjimage_export

XJImageExporter::XJImageExporter()
    : XJObject("XJImageExporter"), m_pView(nullptr), m_imageSize(0, 0), m_bFollowWindowSize(true),
      m_pOffscreenRC(nullptr), m_pViewRC(nullptr), m_viewViewportSize(0, 0),
      m_bViewFlipbookActive(false), m_pBuffer(nullptr), m_iExportFormat(0)
{
}

XJImageExporter::~XJImageExporter()
{
    DetachView();
    DestroyOffscreenRC();
    FreeOffscreenBuffer();
    delete m_pBuffer;
}

XJRenderContext* XJImageExporter::GetOffscreenRC() const
{
    return m_pOffscreenRC;
}

bool XJImageExporter::AttachView(XJView* view)
{
    if (m_pView)
        DetachView();
    if (!view)
        return false;
    if (m_bFollowWindowSize)
    {
        const int* size = view->GetViewportSize();
        m_imageSize = XJIntPair(size[0], size[1]);
    }
    if (!CreateOffscreenRC())
        return SetError(XJ_ERROR_LOCATION("XJImageExporter::AttachView"),
                        kErrOffscreenRenderContext, "Error creating offscreen render context");
    XJFlipbookAnimation* flipbook = view->GetDrawContext()->GetFlipbookAnimation();
    m_bViewFlipbookActive = flipbook->IsActive();
    const int* size = view->GetViewportSize();
    m_viewViewportSize = XJIntPair(size[0], size[1]);
    m_pViewRC = view->SetRenderContext(m_pOffscreenRC);
    const float* frustum = view->GetFrustumExtents();
    for (int i = 0; i < 4; ++i)
        m_afViewFrustum[i] = frustum[i];
    const float viewAspect = view->GetAspectRatio();
    view->SetViewport(0, 0, m_imageSize.first, m_imageSize.second);
    // A resize keeps the height the view shows; a picture narrower than the
    // view keeps its width instead, so what the window showed beside the
    // legend stays beside it and nothing is cut at the sides.
    const float aspect = view->GetAspectRatio();
    if (aspect > 0.0f && aspect < viewAspect && m_afViewFrustum[2] > 0.0f)
    {
        const float right = m_afViewFrustum[2];
        view->SetFrustumExtents(XJRectF(-right, -right / aspect, right, right / aspect));
    }
    m_pView = view;
    return true;
}

bool XJImageExporter::DetachView()
{
    if (!m_pView)
        return false;
    XJView* view = m_pView;
    if (m_pViewRC)
        view->SetRenderContext(m_pViewRC);
    else
        view->DetachRenderContext(); // an unshown view must not keep ours
    // The viewport comes back also for a view that had no context, and the
    // view volume it had with it.
    view->SetViewport(0, 0, m_viewViewportSize.first, m_viewViewportSize.second);
    if (m_afViewFrustum[2] > m_afViewFrustum[0] && m_afViewFrustum[3] > m_afViewFrustum[1])
        view->SetFrustumExtents(XJRectF(m_afViewFrustum[0], m_afViewFrustum[1], m_afViewFrustum[2],
                                        m_afViewFrustum[3]));
    if (m_pViewRC)
    {
        view->GetDrawContext()->GetFlipbookAnimation()->SetActive(m_pViewRC,
                                                                  m_bViewFlipbookActive);
        if (m_bViewFlipbookActive)
            view->Touch();
    }
    m_pView = nullptr;
    m_pViewRC = nullptr;
    m_bViewFlipbookActive = false;
    // While attached, every redraw the view asked for and every paint of its
    // window went into the pixmap: the window still holds what it showed
    // before (or what covered it, a closed dialog), not the frame the export
    // left it on. The window is told once it is the view's again.
    view->RequestRedraw(false);
    return true;
}

bool XJImageExporter::SetImageSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return SetError(XJ_ERROR_LOCATION("XJImageExporter::SetImageSize"), kErrParameterRange,
                        "Image dimensions cannot be negative");
    // An X server refuses larger pixmaps with an error that would end the
    // program.
    if (!xjimage_export::SideFits(width) || !xjimage_export::SideFits(height))
        return SetError(XJ_ERROR_LOCATION("XJImageExporter::SetImageSize"), kErrParameterRange);
    m_bFollowWindowSize = false;
    if (width == m_imageSize.first && height == m_imageSize.second)
        return true;
    m_imageSize = XJIntPair(width, height);
    if (!m_pView)
        return true;
    XJView* view = m_pView;
    DetachView();
    return AttachView(view);
}

bool XJImageExporter::SetFollowWindowSize(bool follow)
{
    if (follow == m_bFollowWindowSize)
        return true;
    m_bFollowWindowSize = follow;
    if (!m_pView)
        return true;
    XJView* view = m_pView;
    DetachView();
    return AttachView(view);
}

bool XJImageExporter::Render(XJRGBImage* image)
{
    // A context whose display was closed cannot draw.
    if (!m_pView || (m_pOffscreenRC && !m_pOffscreenRC->HasContext()))
        return false;
    m_pView->Draw(false, false);
    return image ? CopyImage(image) : true;
}

bool XJImageExporter::CopyImage(XJRGBImage* image)
{
    if (!m_pView || !image || !m_pOffscreenRC || !m_pOffscreenRC->MakeCurrent())
        return false;
    return image->CaptureFramebuffer(XJIntPair(0, 0), m_imageSize, true);
}

bool XJImageExporter::ExportToFile(int format, const XJString& fileName, bool render,
                                   XJRGBImage* image)
{
    m_iExportFormat = format;
    m_exportFileName = fileName;
    if (!m_pView)
        return false;
    if (render && !Render(nullptr))
        return false;
    XJRGBImage local;
    XJRGBImage* target = image ? image : &local;
    if (!CopyImage(target))
        return false;
    return target->Save(format, fileName);
}

bool XJImageExporter::CreateOffscreenRC()
{
    using namespace xjimage_export;
    if (m_pOffscreenRC || (m_pBuffer && m_pBuffer->IsValid()))
        DestroyOffscreenRC();
    // Made with the first context, so that an exporter never used for
    // off-screen drawing costs nothing and a refusal answers 1002 here.
    if (!m_pBuffer)
        m_pBuffer = new (std::nothrow) XJOffscreenBuffer;
    if (!m_pBuffer)
        return SetAllocError(XJ_ERROR_LOCATION("XJImageExporter::CreateOffscreenRC"));
    // Refused before any X call: the server's answer would be an X error.
    if (!SideFits(m_imageSize.first) || !SideFits(m_imageSize.second))
        return SetError(XJ_ERROR_LOCATION("XJImageExporter::CreateOffscreenRC"),
                        kErrParameterRange);
    XJRenderContextUnix* context = new (std::nothrow) XJRenderContextUnix;
    if (!context)
        return SetAllocError(XJ_ERROR_LOCATION("XJImageExporter::CreateOffscreenRC"));
    // The exporter owns the context; the view's draw context must not
    // delete it.
    context->SetFlag(false);
    Display* display = XJAPIGetXConnection();
    XVisualInfo* visual =
        display ? XJChooseOffscreenVisual(display, DefaultScreen(display), nullptr) : nullptr;
    XJOffscreenBuffer& buffer = *m_pBuffer;
    buffer.display = display;
    buffer.visual = visual;
    bool ok = display && visual;
    bool contextFailed = false;
    if (ok)
    {
        // X errors while the pixmap and its context are made are caught here
        // instead of ending the program.
        XJXErrorTrap trap(display);
        buffer.pixmap = XCreatePixmap(display, RootWindow(display, visual->screen),
                                      static_cast<unsigned>(m_imageSize.first),
                                      static_cast<unsigned>(m_imageSize.second),
                                      static_cast<unsigned>(visual->depth));
        if (buffer.pixmap && !trap.Failed())
            buffer.glxPixmap = glXCreateGLXPixmap(display, visual, buffer.pixmap);
        ok = buffer.pixmap && buffer.glxPixmap && !trap.Failed();
        if (ok)
            ok = XJWatchDisplayClose(display, ForgetPixmaps, &buffer);
        if (ok)
        {
            buffer.size = m_imageSize;
            contextFailed = !context->CreateOffscreen(display, buffer.glxPixmap, visual);
            // A context that cannot draw on the pixmap shows only here.
            XJRenderContext* current = XJGetCurrentRenderContext();
            contextFailed = contextFailed || !context->MakeCurrent() || trap.Failed();
            context->ReleaseCurrent();
            if (current)
                current->MakeCurrent();
            contextFailed = contextFailed || trap.Failed();
            ok = !contextFailed;
        }
        if (!ok)
        {
            delete context;
            context = nullptr;
            FreeOffscreenBuffer();
        }
    }
    else
    {
        delete context;
        FreeOffscreenBuffer();
        return false;
    }
    if (!ok)
        return SetError(XJ_ERROR_LOCATION("XJImageExporter::CreateOffscreenRC"),
                        kErrOffscreenRenderContext, "Error creating offscreen render context");
    m_pOffscreenRC = context;
    return true;
}

bool XJImageExporter::DestroyOffscreenRC()
{
    if (!m_pOffscreenRC)
        return false;
    // A view still drawing into the context would be left with a dangling one.
    if (m_pView)
        DetachView();
    m_pOffscreenRC->Destroy();
    delete m_pOffscreenRC;
    m_pOffscreenRC = nullptr;
    FreeOffscreenBuffer();
    return true;
}

void XJImageExporter::FreeOffscreenBuffer()
{
    if (!m_pBuffer)
        return;
    XJOffscreenBuffer& buffer = *m_pBuffer;
    XJUnwatchDisplayClose(&buffer);
    if (buffer.display)
    {
        XJXErrorTrap trap(buffer.display);
        if (buffer.glxPixmap)
            glXDestroyGLXPixmap(buffer.display, buffer.glxPixmap);
        if (buffer.pixmap)
            XFreePixmap(buffer.display, buffer.pixmap);
    }
    if (buffer.visual)
        XFree(buffer.visual);
    buffer.Clear();
}
