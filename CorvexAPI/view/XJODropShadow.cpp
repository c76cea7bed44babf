/*
 * Draws a flat shadow of the model in two stages. RenderShadow looks at the model with a camera of
 * its own, draws its polygons in one colour into a square texture and stores the four corners of
 * the shadow plane; DrawShadowQuad then lays that texture on the plane in the scene. The order
 * matters, because the corners stay undefined until a texture pass gets going, and without them
 * neither a quad nor a clip plane is made. Settings live in XJDropShadow and tell the owner about
 * changes, while GL resources and clip plane IDs are kept per draw context in XJDropShadowContext.
 */
#include "XJODropShadow.h"

#include "XJOBoundingBox.h"
#include "XJOClipPlanes.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameBuffer.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGLExtensions.h"
#include "XJOIFS.h"
#include "XJOMirrorHandler.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPlane.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOShaderProgram.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <new>

namespace XJDropShadowImpl
{
// Marks a distance or corner coordinate as not set. IsDefined tests against a slightly lower limit
// instead of comparing for equality, so a value that lost some precision on the way still counts
// as undefined.
const float kUndefined = 3.4028235e38f;

// NaN fails the comparison too and so counts as undefined.
bool IsDefined(float v)
{
    return v <= 2.99e38f;
}

// The largest power of two not above n, or 0 when n is below 1. For 700 the loop doubles p up to
// 512 and stops, since 512 is more than 350.
int FloorPowerOfTwo(int n)
{
    if (n <= 0)
        return 0;
    int p = 1;
    // Comparing with n / 2 rather than doubling p first keeps p from overflowing for large n.
    while (p <= n / 2)
        p *= 2;
    return p;
}

XJRenderContext* RenderContextOf(XJDrawContext* dc)
{
    return dc ? dc->GetRenderContext() : nullptr;
}
} // namespace XJDropShadowImpl

// ---------------------------------------------------------------------------
// GL resources of one draw context

XJDropShadowContext::XJDropShadowContext(int key, XJViewSettings* viewSettings)
    : XJContextObject(key, XJString("Drop Shadow Context Object")), m_pViewSettings(viewSettings),
      m_pFrameBuffer(nullptr), m_pDepthBuffer(nullptr), m_pTexture(nullptr),
      m_pParameters(nullptr), m_pPixels(nullptr), m_pixelBytes(0), m_iKernelWidth(0),
      m_iModelClipID(-1), m_iShadowClipID(-1)
{
}

// Deletes the objects without making a GL context current. ReleaseResources is the way to give the
// GL side back first, while the render context still exists.
XJDropShadowContext::~XJDropShadowContext()
{
    delete m_pFrameBuffer;
    delete m_pDepthBuffer;
    delete m_pTexture;
    delete m_pParameters;
    std::free(m_pPixels);
}

// Scratch memory for n by n RGBA pixels, 1048576 bytes for a side of 512. It grows but does not
// shrink until ReleaseResources, so the copy path does not allocate for each pass. The buffer
// belongs to this object; callers must not free it.
unsigned char* XJDropShadowContext::PixelBuffer(int n)
{
    const size_t bytes = size_t(n) * size_t(n) * 4;
    if (bytes > m_pixelBytes)
    {
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(m_pPixels, bytes));
        // A failed realloc leaves the old block valid, so pointer and size stay as they were and
        // still match each other.
        if (!grown)
            return nullptr;
        m_pPixels = grown;
        m_pixelBytes = bytes;
    }
    return m_pPixels;
}

bool XJDropShadowContext::IsTextureBound()
{
    return m_pTexture && m_pTexture->IsBound();
}

// Gives back all GL objects and the pixel memory, and leaves null pointers so that
// PrepareResources can build everything again. Clip plane IDs and the kernel width are not
// touched. Calling it with nothing allocated only makes the context current.
void XJDropShadowContext::ReleaseResources(XJRenderContext* renderContext)
{
    if (renderContext)
        renderContext->MakeCurrent();
    if (m_pFrameBuffer)
    {
        // Unbound before deletion, so that drawing goes back to the window rather than to an
        // object about to disappear.
        if (m_pFrameBuffer->IsBound())
            m_pFrameBuffer->Unbind(renderContext, true);
        m_pFrameBuffer->Delete(renderContext);
    }
    delete m_pFrameBuffer;
    m_pFrameBuffer = nullptr;
    if (m_pDepthBuffer)
        m_pDepthBuffer->Delete(renderContext);
    delete m_pDepthBuffer;
    m_pDepthBuffer = nullptr;
    if (m_pTexture)
    {
        if (m_pTexture->IsBound())
            m_pTexture->Unbind(true);
        m_pTexture->Delete();
    }
    delete m_pTexture;
    m_pTexture = nullptr;
    delete m_pParameters;
    m_pParameters = nullptr;
    std::free(m_pPixels);
    m_pPixels = nullptr;
    m_pixelBytes = 0;
}

// Creates what is missing for a texture of the given size and keeps what already fits, so repeated
// passes cost little. Any failure releases everything, so a caller finds either a complete set or
// none. On success the frame buffer is left unbound, and the caller binds it again to draw.
bool XJDropShadowContext::PrepareResources(XJRenderContext* renderContext, int width, int height,
                                           bool withFrameBuffer)
{
    if (!renderContext || width <= 0 || height <= 0)
        return false;
    // A change of size, or going from frame buffer to copying, drops the whole set. That is why
    // the depth buffer needs no size check of its own below: it lives and dies with a texture of
    // the same size.
    if ((!withFrameBuffer && m_pFrameBuffer) ||
        (m_pTexture && (!m_pTexture->IsCreated() || m_pTexture->GetWidth() != width ||
                        m_pTexture->GetHeight() != height)))
        ReleaseResources(renderContext);
    bool newFrameBuffer = false;
    if (withFrameBuffer)
    {
        if (!m_pDepthBuffer)
        {
            m_pDepthBuffer = new (std::nothrow) XJRenderBufferObject;
            if (!m_pDepthBuffer || !m_pDepthBuffer->Create(renderContext, width, height))
            {
                ReleaseResources(renderContext);
                return false;
            }
            newFrameBuffer = true;
        }
        if (!m_pFrameBuffer)
        {
            m_pFrameBuffer = new (std::nothrow) XJFrameBufferObject;
            if (!m_pFrameBuffer || !m_pFrameBuffer->Create(renderContext))
            {
                ReleaseResources(renderContext);
                return false;
            }
            newFrameBuffer = true;
        }
        if (!m_pFrameBuffer->Bind(renderContext))
        {
            ReleaseResources(renderContext);
            return false;
        }
        // A new frame buffer gets its depth attachment while bound. Drawing and reading are set to
        // none because there is no colour attachment yet; BeginPass selects the colour attachment
        // before it draws.
        if (newFrameBuffer)
        {
            m_pFrameBuffer->AttachDepthBuffer(renderContext, m_pDepthBuffer);
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        }
    }
    if (!m_pParameters)
    {
        m_pParameters = new (std::nothrow) XJTextureParameters;
        if (!m_pParameters)
        {
            ReleaseResources(renderContext);
            return false;
        }
        const bool gl12 = XJOGLExtensions::HasOpenGL12(renderContext->GetGLExtensions());
        m_pParameters->m_minFilter = GL_LINEAR;
        m_pParameters->m_magFilter = GL_LINEAR;
        // Clamping keeps linear filtering and the blur kernel from picking up texels of the
        // opposite edge. GL_CLAMP_TO_EDGE came with OpenGL 1.2, hence the fallback.
        m_pParameters->m_wrapS = m_pParameters->m_wrapT = gl12 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
        m_pParameters->m_target = GL_TEXTURE_2D;
        m_pParameters->m_level = 0;
        m_pParameters->m_internalFormat = GL_RGBA8;
        m_pParameters->m_border = 0;
        m_pParameters->m_format = GL_RGBA;
        m_pParameters->m_type = GL_UNSIGNED_BYTE;
        // No pixels are supplied: the pass fills the texture by drawing into it or by copying from
        // the window.
        m_pParameters->m_pPixels = nullptr;
    }
    bool newTexture = false;
    if (!m_pTexture)
    {
        m_pTexture = new (std::nothrow) XJFlipbookAnimTexture;
        if (!m_pTexture || !m_pTexture->Create(width, height, *m_pParameters))
        {
            ReleaseResources(renderContext);
            return false;
        }
        newTexture = true;
    }
    if (withFrameBuffer)
    {
        // Attached again when either side is new, since a fresh texture is unknown to an old frame
        // buffer and the other way round.
        if (newTexture || newFrameBuffer)
            m_pFrameBuffer->AttachColorTexture(renderContext, m_pTexture);
        // Completeness is asked while the frame buffer is still bound, and the unbinding comes
        // before the result is looked at, so both outcomes leave the window as the target.
        const bool complete = m_pFrameBuffer->IsComplete(renderContext);
        m_pFrameBuffer->Unbind(renderContext, true);
        if (!complete)
        {
            ReleaseResources(renderContext);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Settings

XJDropShadow::XJDropShadow(XJViewSettings* owner)
    : XJObject("XJDropShadow"), m_bEnabled(false), m_iType(kBottom), m_iRenderMethod(kAutomatic),
      m_iBlur(50), m_fRelativeDistance(0.5f), m_fFixedDistance(XJDropShadowImpl::kUndefined),
      m_color(64, 64, 64), m_pOwner(owner), m_iTextureSize(512), m_fScale(0.75f),
      m_bClipModel(false), m_bClipShadowModel(true), m_bOverlayModelOnShadow(false),
      m_bShowTexture(false), m_afOverlayRect{0.8f, 0.05f, 0.95f, 0.2f}, m_bAlphaAvailable(false),
      m_pView(nullptr)
{
    // No shadow plane exists before the first texture pass, so DrawShadowQuad draws nothing until
    // then.
    for (XJVector& corner : m_aCorners)
        corner.Set(XJDropShadowImpl::kUndefined, XJDropShadowImpl::kUndefined,
                   XJDropShadowImpl::kUndefined);
}

XJDropShadow::~XJDropShadow() {}

void XJDropShadow::NotifyChanged()
{
    if (m_pOwner)
        m_pOwner->NotifyIfChanged(true);
}

// Stores a setting and notifies the owner only when the value differs, so that setting the same
// value again causes no redraw request. The value expression is evaluated more than once and must
// have no side effects. The do-while form makes it one statement, which the unbraced if in
// SetTextureSize depends on.
#define XJ_DROP_SHADOW_SET(member, value)                                                          \
    do                                                                                             \
    {                                                                                              \
        if (member != (value))                                                                     \
        {                                                                                          \
            member = (value);                                                                      \
            NotifyChanged();                                                                       \
        }                                                                                          \
    } while (0)

void XJDropShadow::SetEnabled(bool on)
{
    if (on == m_bEnabled)
        return;
    m_bEnabled = on;
    // The planes are taken out of the frame set's list, otherwise the model would go on being cut
    // at a shadow plane that is no longer shown. The view is the one RenderShadow saw last; before
    // that there are no planes to remove.
    if (!on && m_pView)
    {
        RemoveClipPlane(0, m_pView->GetDrawContext());
        RemoveClipPlane(1, m_pView->GetDrawContext());
    }
    NotifyChanged();
}

void XJDropShadow::SetType(int type)
{
    XJ_DROP_SHADOW_SET(m_iType, type);
}

void XJDropShadow::SetColor(const XJColor& color)
{
    if (color.r == m_color.r && color.g == m_color.g && color.b == m_color.b)
        return;
    m_color = color;
    NotifyChanged();
}

void XJDropShadow::SetFixedDistance(float distance)
{
    // A distance counts by its size, so -3 is stored as 3. The undefined value passes unchanged
    // and makes the relative distance apply again.
    const float value = XJDropShadowImpl::IsDefined(distance) ? std::fabs(distance) : distance;
    XJ_DROP_SHADOW_SET(m_fFixedDistance, value);
}

void XJDropShadow::SetClipModel(bool on)
{
    if (on == m_bClipModel)
        return;
    // Switching on only records the wish; the plane itself is placed by SetClipPlane. Switching
    // off has to remove plane 0 at once, because that plane stays enabled in the frame set's list
    // between draws.
    m_bClipModel = on;
    if (!on && m_pView)
        RemoveClipPlane(0, m_pView->GetDrawContext());
    NotifyChanged();
}

void XJDropShadow::SetClipShadowmodel(bool on)
{
    XJ_DROP_SHADOW_SET(m_bClipShadowModel, on);
}

void XJDropShadow::SetOverlayModelOnShadow(bool on)
{
    XJ_DROP_SHADOW_SET(m_bOverlayModelOnShadow, on);
}

void XJDropShadow::SetRenderMethod(int method)
{
    XJ_DROP_SHADOW_SET(m_iRenderMethod, method);
}

// Asks the owner's view first and the view drawn last otherwise. Without a render context the
// answer is false, so the automatic method means copying until a view is ready.
bool XJDropShadow::HasFrameBufferSupport() const
{
    XJDrawContext* dc = m_pOwner && m_pOwner->GetView()
                            ? const_cast<XJView*>(m_pOwner->GetView())->GetDrawContext()
                            : (m_pView ? m_pView->GetDrawContext() : nullptr);
    XJRenderContext* rc = XJDropShadowImpl::RenderContextOf(dc);
    return rc && XJOGLExtensions::HasFramebufferObjects(rc->GetGLExtensions());
}

// Automatic is resolved on each call and not stored, so the answer follows the render context in
// use.
int XJDropShadow::GetEffectiveRenderMethod() const
{
    if (m_iRenderMethod == kAutomatic)
        return HasFrameBufferSupport() ? kFrameBuffer : kCopy;
    return m_iRenderMethod;
}

// Only a frame buffer asked for explicitly can be unusable; automatic falls back to copying.
bool XJDropShadow::IsRenderMethodUsable() const
{
    return m_iRenderMethod != kFrameBuffer || HasFrameBufferSupport();
}

void XJDropShadow::SetBlur(int percent)
{
    // Capped at 100, which limits the kernel to 25 texels a side. Values of 0 and below are kept
    // and mean no blur.
    XJ_DROP_SHADOW_SET(m_iBlur, percent > 100 ? 100 : percent);
}

void XJDropShadow::SetRelativeDistance(float distance)
{
    XJ_DROP_SHADOW_SET(m_fRelativeDistance, distance);
}

// Rounds down to a power of two and returns the side now in force, so 1000 gives 512.
int XJDropShadow::SetTextureSize(int size)
{
    // A size below 1 keeps the one there: a texture needs a side.
    const int side = XJDropShadowImpl::FloorPowerOfTwo(size);
    if (side > 0)
        XJ_DROP_SHADOW_SET(m_iTextureSize, side);
    return m_iTextureSize;
}

void XJDropShadow::SetScale(float scale)
{
    XJ_DROP_SHADOW_SET(m_fScale, scale);
}

void XJDropShadow::SetShowTexture(bool on)
{
    XJ_DROP_SHADOW_SET(m_bShowTexture, on);
}

// The corners are fractions of the viewport, as DrawTextureOverlay uses a projection from 0 to 1.
// However many of the four values change, the owner is told once.
void XJDropShadow::SetOverlayRect(float x0, float y0, float x1, float y1)
{
    const float r[4] = {x0, y0, x1, y1};
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        if (m_afOverlayRect[i] != r[i])
        {
            m_afOverlayRect[i] = r[i];
            changed = true;
        }
    if (changed)
        NotifyChanged();
}

#undef XJ_DROP_SHADOW_SET

// The side the texture pass can really use. A frame buffer of its own is independent of the
// window. Copying draws into the window first, so the square must fit there: with size 512 and a
// viewport of 800 by 300 the side is 256. An empty viewport gives 0, which makes BeginPass give
// up.
int XJDropShadow::GetTextureSide(int viewportWidth, int viewportHeight) const
{
    if (IsFrameBufferUsed())
        return m_iTextureSize;
    int n = m_iTextureSize;
    if (viewportWidth < n)
        n = viewportWidth;
    if (viewportHeight < n)
        n = viewportHeight;
    return XJDropShadowImpl::FloorPowerOfTwo(n);
}

// False as soon as one coordinate is undefined. Some of the output may be written by then, so use
// it only after true.
bool XJDropShadow::GetQuadCorners(XJVector corners[4]) const
{
    for (int i = 0; i < 4; ++i)
    {
        const XJVector& c = m_aCorners[i];
        if (!XJDropShadowImpl::IsDefined(c.x) || !XJDropShadowImpl::IsDefined(c.y) ||
            !XJDropShadowImpl::IsDefined(c.z))
            return false;
        corners[i] = c;
    }
    return true;
}

XJDropShadowContext* XJDropShadow::FindContext(XJDrawContext* dc) const
{
    // The cast depends on the type ID passed to the search, which must stay the one of
    // XJDropShadowContext.
    return dc ? static_cast<XJDropShadowContext*>(
                    dc->FindContextObject(kContextKey, XJDropShadowContext::kTypeId))
              : nullptr;
}

XJDropShadowContext* XJDropShadow::CreateContext(XJDrawContext* dc)
{
    if (!dc)
        return nullptr;
    XJDropShadowContext* context = new (std::nothrow) XJDropShadowContext(kContextKey, m_pOwner);
    if (!context)
        return nullptr;
    // Once added, the object belongs to the draw context; a refused one is still ours to delete.
    if (!dc->AddContextObject(context))
    {
        delete context;
        return nullptr;
    }
    return context;
}

// With alpha, the background has the shadow's own colour at alpha 0, so filtering at the outline
// changes only the opacity and brings in no foreign colour. Without alpha it is the inverted
// colour, 191 for 64, used as a key. Shadow and key cannot coincide, since no whole number equals
// 255 minus itself.
XJColor XJDropShadow::ClearColor() const
{
    if (m_bAlphaAvailable)
        return m_color;
    return XJColor(uint8_t(255 - m_color.r), uint8_t(255 - m_color.g), uint8_t(255 - m_color.b));
}

// ---------------------------------------------------------------------------
// Camera and quad

bool XJDropShadow::ComputeCameraAndQuad(const XJView* view, XJVector& eye, XJVector& lookAt,
                                        XJVector& up, float& nearDistance, float& farDistance,
                                        float& halfHeight)
{
    // Places the shadow camera and the plane from the navigation state and the view's bounding
    // box. The corners are stored only at the very end, so a false return leaves the members
    // unchanged. The corner order has to match the texture coordinates in DrawQuad: 0,0 then 1,0
    // then 1,1 then 0,1.
    const XJNavigationHandler* navigation = view ? view->GetNavigationHandler() : nullptr;
    if (!navigation)
        return false;
    const XJNavigationState state = navigation->GetNavigationState();
    const XJVector u = state.GetUpVector();
    if (u.x == 0.0f && u.y == 0.0f && u.z == 0.0f)
        return false;
    XJBoundingBox B;
    if (!view->GetBoundingBox(&B, false, false, true) || !B.IsValid())
        return false;
    const XJVector c = B.GetCenter();
    const XJVector E = B.GetExtent();
    const float M = B.GetMaxExtent();
    // R is half the box diagonal, the radius of a sphere around the box, so the model fits the
    // camera from any direction. The negated tests below also refuse NaN.
    const float R = 0.5f * E.GetLength();
    if (!(R > 0.0f) || !(m_fScale > 0.0f))
        return false;
    const XJVector d = state.GetReferencePoint() - state.GetEyePoint();
    const float uLength = u.GetLength();
    const int* viewport = view->GetViewportSize();
    const float a = viewport[1] > 0 ? float(viewport[0]) / float(viewport[1]) : 1.0f;
    // The pass shrinks the model by m_fScale to leave a margin around it, so the quad is enlarged
    // by the same factor. With R 3 and scale 0.75, s is 4: the texture shows 4 units each way and
    // the quad covers 4 units each way, which keeps the shadow at the model's size.
    const float s = R / m_fScale;
    halfHeight = R;
    XJVector q[4];
    if (m_iType == kFollowModel)
    {
        // This plane is fixed to the model's z axis and turns with it. For a box from z -1 to 1
        // the eye is at 2, the near distance 1 and the far distance 6, so the box at distances 1
        // to 3 lies inside.
        eye = c + XJVector(0.0f, 0.0f, E.z);
        lookAt = c;
        up.Set(0.0f, 1.0f, 0.0f);
        nearDistance = eye.z - B.max.z;
        farDistance = 2.0f * (eye.z - B.min.z);
        // A fixed distance is the plane's z coordinate itself, negated, and does not depend on the
        // box. A relative one is counted from the bottom of the box in units of R.
        const float h = XJDropShadowImpl::IsDefined(m_fFixedDistance)
                            ? -m_fFixedDistance
                            : B.min.z - R * m_fRelativeDistance;
        q[0].Set(c.x - a * s, c.y - s, h);
        q[1].Set(c.x + a * s, c.y - s, h);
        q[2].Set(c.x + a * s, c.y + s, h);
        q[3].Set(c.x - a * s, c.y + s, h);
    }
    else if (m_iType == kBelowModel || m_iType == kBottom)
    {
        // The camera looks down along the up vector from 3 R. For an up vector of length 1 the
        // model's sphere lies between 2 R and 4 R, inside the range of 1 R to 5 R. Since u need
        // not have length 1, the near and far distances are scaled by its length as well.
        eye = c + u * (3.0f * R);
        lookAt = c;
        // The viewing direction serves as the camera's up, so the top of the texture is the edge
        // away from the viewer, in agreement with the quad's ahead direction.
        up = d;
        nearDistance = R * uLength;
        farDistance = 5.0f * R * uLength;
        const XJMatrix4& N = navigation->GetNavigationMatrix();
        XJVector centre;
        if (m_iType == kBelowModel)
        {
            // The height is chosen in navigated coordinates, g below the rotation point and
            // centred under the model, then brought back to model coordinates. Without an inverse
            // of the navigation matrix there is no such point.
            XJVector p = c, r = navigation->GetRotationPoint();
            p.TransformPoint(N);
            r.TransformPoint(N);
            const float g = XJDropShadowImpl::IsDefined(m_fFixedDistance)
                                ? m_fFixedDistance
                                : 2.0f * R * m_fRelativeDistance;
            XJMatrix4 inverse;
            if (!N.GetInverse(inverse))
                return false;
            centre.Set(p.x, r.y - g, p.z);
            centre.TransformPoint(inverse);
        }
        else
        {
            // Subtracting p.y cancels the navigated height of the model's centre. With a unit up
            // vector that navigation turns to +y, the plane ends at height -g however high the
            // model is moved. The fixed distance plays no part for this type.
            const float g = 2.0f * R * m_fRelativeDistance;
            XJVector p = c;
            p.TransformPoint(N);
            centre = c - u * g - u * p.y;
        }
        // Side points to the viewer's right and ahead lies in the plane, away from the viewer.
        // Looking straight along the up vector makes the cross product zero, and then no plane can
        // be set up.
        XJVector side = d.Cross(u);
        if (!side.Normalize())
            return false;
        XJVector ahead = u.Cross(side);
        if (!ahead.Normalize())
            return false;
        const XJVector X = side * (s * a);
        const XJVector Y = ahead * s;
        q[0] = centre - X - Y;
        q[1] = centre + X - Y;
        q[2] = centre + X + Y;
        q[3] = centre - X + Y;
        // In a parallel projection a level plane seen from the side would shrink to a line. The
        // near edge is therefore lowered and the far edge raised by 15 percent of the largest
        // extent, which tilts the plane towards the viewer.
        if (!view->IsPerspectiveProjection())
        {
            const XJVector along = u * (0.15f * M);
            q[0] = q[0] - along;
            q[1] = q[1] - along;
            q[2] = q[2] + along;
            q[3] = q[3] + along;
        }
    }
    else
        return false;
    for (int i = 0; i < 4; ++i)
        m_aCorners[i] = q[i];
    return true;
}

// ---------------------------------------------------------------------------
// Texture pass

void XJDropShadow::RenderShadow(XJView* view)
{
    // Cleared before any test, so that leaving early for whatever reason also keeps an old shadow
    // from being drawn.
    for (XJVector& corner : m_aCorners)
        corner.Set(XJDropShadowImpl::kUndefined, XJDropShadowImpl::kUndefined,
                   XJDropShadowImpl::kUndefined);
    XJDrawContext* dc = view ? view->GetDrawContext() : nullptr;
    XJRenderContext* rc = XJDropShadowImpl::RenderContextOf(dc);
    if (!rc)
        return;
    // Remembered for the clip plane methods, which find the current frame set through it.
    m_pView = view;
    XJDropShadowContext* context = FindContext(dc);
    if (!context)
        context = CreateContext(dc);
    if (!context)
        return;
    // A shadow that is off, or whose demanded method is not supported, gives its GL memory back
    // instead of holding it.
    if (!m_bEnabled || (m_iRenderMethod == kFrameBuffer &&
                        !XJOGLExtensions::HasFramebufferObjects(rc->GetGLExtensions())))
    {
        context->ReleaseResources(rc);
        return;
    }
    int side = 0;
    bool resourcesOk = false;
    const bool begun = BeginPass(view, dc, context, side, resourcesOk);
    if (begun && resourcesOk)
    {
        // The plane is set after BeginPass for two reasons: it needs the corners computed there,
        // and OpenGL transforms a clip plane by the modelview matrix current when it is loaded,
        // which must be the shadow camera's.
        if (m_bClipShadowModel)
            SetClipPlane(1, dc, true);
        DrawShadowModel(view, dc);
        if (m_bClipShadowModel)
            SetClipPlane(1, dc, false);
    }
    // Runs even when the resources failed, since BeginPass has by then pushed matrices and
    // attributes that must come off again.
    if (begun)
        EndPass(dc, context, side, resourcesOk);
}

bool XJDropShadow::BeginPass(XJView* view, XJDrawContext* dc, XJDropShadowContext* context,
                             int& side, bool& resourcesOk)
{
    // Three outcomes: false means nothing was pushed and EndPass must not run; true with
    // resourcesOk false means only the outer state was pushed; true with both means the target is
    // cleared and ready for drawing.
    resourcesOk = false;
    XJVector eye, lookAt, up;
    float nearDistance = 0.0f, farDistance = 0.0f, halfHeight = 0.0f;
    if (!ComputeCameraAndQuad(view, eye, lookAt, up, nearDistance, farDistance, halfHeight))
        return false;
    const XJIntPair viewport = dc->GetViewportSize();
    side = GetTextureSide(viewport.first, viewport.second);
    XJMatrix4 lookAtMatrix;
    if (side <= 0 || !XJLookAt(eye, lookAt, up, lookAtMatrix))
    {
        // The corners were already stored by ComputeCameraAndQuad, so they are taken back when no
        // texture will belong to them.
        for (XJVector& corner : m_aCorners)
            corner.Set(XJDropShadowImpl::kUndefined, XJDropShadowImpl::kUndefined,
                       XJDropShadowImpl::kUndefined);
        return false;
    }
    XJRenderContext* rc = dc->GetRenderContext();
    dc->BeginOverlayOrtho(nearDistance, farDistance, halfHeight);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, side, side);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Multiplied before the camera matrix, the scale acts in eye coordinates on x and y only.
    // Depth stays unscaled, so the near and far distances still hold.
    glScalef(m_fScale, m_fScale, 1.0f);
    glMultMatrixf(lookAtMatrix.m);
    dc->ReadModelviewMatrix();

    rc->MakeCurrent();
    if (IsFrameBufferUsed())
    {
        XJFlipbookAnimTexture* texture = context->GetTexture();
        // The blur shader has the texel size written into its text. A width of 0 matches no real
        // kernel, so BeginBlurShader will build it anew. This must be checked before
        // PrepareResources replaces the texture.
        if (texture && (texture->GetWidth() != side || texture->GetHeight() != side))
            context->SetKernelWidth(0);
        if (!context->PrepareResources(rc, side, side, true) ||
            !context->GetFrameBuffer()->Bind(rc))
        {
            context->ReleaseResources(rc);
            return true;
        }
        // Pushed after binding, so that the draw buffer saved here is that of the frame buffer
        // object; EndPass pops it before unbinding for the same reason.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        m_bAlphaAvailable = true;
    }
    else
    {
        if (!context->PrepareResources(rc, side, side, false))
        {
            context->ReleaseResources(rc);
            return true;
        }
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // Copying depends on the window's own format: without alpha bits, EndPass has to derive
        // transparency from the background colour.
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        m_bAlphaAvailable = alphaBits > 0;
    }
    resourcesOk = true;
    const XJColor clear = ClearColor();
    // Alpha 0 makes everything the model does not cover transparent. Blending is off below, so the
    // polygons write their alpha of 255 as it is.
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Flat, unlit, untextured: only the outline of the model counts.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColor4ub(m_color.r, m_color.g, m_color.b, 255);
    return true;
}

void XJDropShadow::EndPass(XJDrawContext* dc, XJDropShadowContext* context, int side,
                           bool resourcesOk)
{
    XJRenderContext* rc = dc->GetRenderContext();
    if (resourcesOk)
    {
        // Undoes BeginPass in reverse order: inner attributes, modelview matrix, outer attributes,
        // projection. When the resources failed the inner attributes were never pushed, hence the
        // test around this block.
        if (IsFrameBufferUsed())
        {
            dc->ResetDisplayListCache();
            glPopAttrib();
            context->GetFrameBuffer()->Unbind(rc, true);
        }
        else
        {
            XJFlipbookAnimTexture* texture = context->GetTexture();
            texture->Bind();
            // Takes the lower left square of the window, the same area the viewport was set to.
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, side, side, 0);
            unsigned char* pixels = m_bAlphaAvailable ? nullptr : context->PixelBuffer(side);
            if (pixels)
            {
                // Without alpha in the frame buffer the background is the
                // inverted shadow colour: that becomes transparent.
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
                const XJColor key = ClearColor();
                for (int i = 0; i < side * side; ++i)
                {
                    unsigned char* p = pixels + 4 * i;
                    // For a shadow colour of 64, 64, 64 the cleared pixels read 191, 191, 191 and
                    // get alpha 0; pixels of the model get 255. The comparison is exact, which
                    // suits a pass drawn in a single flat colour.
                    p[3] = (p[0] == key.r && p[1] == key.g && p[2] == key.b) ? 0 : 255;
                }
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             pixels);
            }
            texture->Unbind(true);
            glPopAttrib();
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    dc->EndOverlay2D();
    // The matrix was changed by direct GL calls, so the draw context reads it again.
    dc->ReadModelviewMatrix();
}

void XJDropShadow::DrawShadowModel(XJView* view, XJDrawContext* dc)
{
    // The current frame casts a shadow together with the matching frame of each synchronised frame
    // set. A shorter set shows its last frame: index 7 in a set of 5 frames becomes 4. With a
    // negative index only the current frame is drawn.
    DrawShadowFrame(view->GetCurrentFrame(), dc);
    const int index = view->GetCurrentFrameRef()->frameIndex;
    for (int i = 0; i < view->GetNumSynchronisedFrameSets(); ++i)
    {
        const XJFrameSet* frameSet = view->GetSynchronisedFrameSet(i);
        if (!frameSet || frameSet->IsBlocked() || frameSet->GetNumFrames() == 0 || index < 0)
            continue;
        const int clamped = index < frameSet->GetNumFrames() ? index : frameSet->GetNumFrames() - 1;
        DrawShadowFrame(frameSet->GetFrame(clamped), dc);
    }
}

namespace XJDropShadowImpl
{
// The part's visible polygons as flat geometry.
void DrawPartPolygons(const XJPart* part)
{
    // A part without attributes counts as visible. Parts lacking coordinates or polygons are
    // skipped before any matrix is pushed, so pushes and pops stay paired.
    const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
    if (attributes && (!attributes->m_draw.m_bVisible || attributes->m_draw.m_iDrawStyle >= 5))
        return;
    const XJDisplayNodes* nodes = part->GetDisplayNodes(nullptr);
    const XJPartIFS* ifs = part->GetPartIFS();
    const XJVector* points = nodes && nodes->GetNodes() ? nodes->GetNodes()->GetCoordinates()
                                                        : nullptr;
    if (!points || !ifs)
        return;
    const int numNodes = nodes->GetNumNodes();
    XJMatrix4 matrix;
    const bool moved = part->GetEffectiveTransformationMatrix(matrix);
    if (moved)
    {
        glPushMatrix();
        glMultMatrixf(matrix.m);
    }
    for (int p = 0; p < ifs->GetNumPolygons(); ++p)
    {
        // Fewer than three nodes enclose no area.
        const int count = ifs->GetPolygonNodeCount(p);
        if (count < 3)
            continue;
        const int* polygon = ifs->GetPolygonNodes(p);
        glBegin(GL_POLYGON);
        // A node index outside the part's nodes is left out, so a bad index never reads past the
        // coordinates. Passing the address of x requires x, y and z to lie one after the other in
        // XJVector.
        for (int k = 0; k < count; ++k)
            if (polygon[k] >= 0 && polygon[k] < numNodes)
                glVertex3fv(&points[polygon[k]].x);
        glEnd();
    }
    if (moved)
        glPopMatrix();
}
} // namespace XJDropShadowImpl

void XJDropShadow::DrawShadowFrame(const XJFrame* frame, XJDrawContext* dc)
{
    if (!frame)
        return;
    const XJFrameSet* frameSet = frame->GetFrameSet();
    const XJMirrorHandler* mirror = frameSet ? frameSet->GetMirrorHandler() : nullptr;
    const bool mirroring = mirror && mirror->IsEnabled();
    // The original counts as one copy beside the mirror passes, and a master matrix doubles them
    // all. With 3 passes and a master matrix the frame is drawn 2 times 4, or 8 times.
    const int copies = mirroring ? mirror->GetNumPasses() + 1 : 1;
    XJMatrix4 master;
    const int reflections = mirroring && mirror->GetMasterMatrix(master) ? 2 : 1;
    glMatrixMode(GL_MODELVIEW);
    for (int r = 0; r < reflections; ++r)
    {
        for (int c = 0; c < copies; ++c)
        {
            XJMatrix4 pass;
            pass.SetIdentity();
            if (c > 0 && !mirror->GetPassMatrix(c - 1, pass))
                continue;
            // A reflection reverses the winding of the polygons and a second one restores it, so
            // the front face is swapped only when exactly one of the two applies.
            const bool turned = (c > 0 && mirror->IsPassMirrored(c - 1)) != (r == 1);
            glPushMatrix();
            // The master matrix comes first in the product, so vertices go through the pass matrix
            // and then through the master reflection.
            if (r == 1)
                glMultMatrixf(master.m);
            glMultMatrixf(pass.m);
            dc->ReadModelviewMatrix();
            glFrontFace(turned ? GL_CW : GL_CCW);
            for (int i = 0; i < frame->GetNumParts(); ++i)
                if (const XJPart* part = frame->GetPart(i))
                    XJDropShadowImpl::DrawPartPolygons(part);
            glPopMatrix();
            dc->ReadModelviewMatrix();
        }
    }
    // Puts the usual winding back for whatever is drawn next.
    glFrontFace(GL_CCW);
}

// ---------------------------------------------------------------------------
// The shadow in the scene

void XJDropShadow::DrawQuad() const
{
    // Pairs each corner with its texture coordinate in the order ComputeCameraAndQuad stored them.
    // The corners are not tested here, so callers must have made sure they are defined.
    static const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glTexCoord2fv(st[i]);
        glVertex3fv(&m_aCorners[i].x);
    }
    glEnd();
}

void XJDropShadow::DrawShadowQuad(XJDrawContext* dc)
{
    // Needs a texture and corners from an earlier RenderShadow on the same draw context; if either
    // is missing, nothing is drawn and no GL state changes.
    XJVector corners[4];
    XJDropShadowContext* context = FindContext(dc);
    if (!m_bEnabled || !dc || !GetQuadCorners(corners) || !context || !context->GetTexture())
        return;
    dc->MakeCurrent();
    glPushMatrix();
    // Every GL state touched here comes back with the attributes, so the
    // draw context's cached states stay true.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // When the model is to overlay the shadow, the quad leaves no depth behind, so model parts
    // drawn later appear even where they lie beyond the plane.
    glDepthMask(m_bOverlayModelOnShadow ? GL_FALSE : GL_TRUE);
    glNormal3f(0.0f, 0.0f, 1.0f);
    // The shadow is seen from one side of the plane only; from the other side the quad is culled
    // and does not cover the model.
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_COLOR_MATERIAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // White under GL_MODULATE leaves the texture's colour and alpha as they are.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    context->GetTexture()->Bind();
    // Blurring happens while the quad is drawn, so the texture itself stays sharp. It is limited
    // to the frame buffer method; a copied texture is shown as it is.
    if (m_iBlur > 0 && IsFrameBufferUsed())
    {
        BeginBlurShader(dc, context, kBlurProgramID);
        DrawQuad();
        EndBlurShader(dc, context, kBlurProgramID, false);
    }
    else
        DrawQuad();
    context->GetTexture()->Unbind(true);
    glPopAttrib();
    glPopMatrix();
    if (m_bShowTexture)
        DrawTextureOverlay(dc, context);
}

void XJDropShadow::DrawTextureOverlay(XJDrawContext* dc, XJDropShadowContext* context)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Fractions of the viewport become coordinates, so the default rectangle of 0.8, 0.05 to 0.95,
    // 0.2 sits near the lower right corner at any window size.
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glShadeModel(GL_FLAT);
    const float* r = m_afOverlayRect;
    // The inverted colour is laid underneath so the shadow's silhouette stands out from it, 64
    // against 191. It must be drawn before texturing is enabled.
    glColor3ub(uint8_t(255 - m_color.r), uint8_t(255 - m_color.g), uint8_t(255 - m_color.b));
    glRectf(r[0], r[1], r[2], r[3]);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_COLOR_MATERIAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    context->GetTexture()->Bind();
    const bool blur = m_iBlur > 0 && IsFrameBufferUsed();
    if (blur)
        BeginBlurShader(dc, context, kBlurProgramID);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(r[0], r[1]);
    glTexCoord2f(1, 0);
    glVertex2f(r[2], r[1]);
    glTexCoord2f(1, 1);
    glVertex2f(r[2], r[3]);
    glTexCoord2f(0, 1);
    glVertex2f(r[0], r[3]);
    glEnd();
    if (blur)
        EndBlurShader(dc, context, kBlurProgramID, false);
    context->GetTexture()->Unbind(true);
    // Each matrix is popped under the mode it was pushed in; the attributes come last and bring
    // back the caller's matrix mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// Clip planes at the shadow plane

void XJDropShadow::SetClipPlane(int which, XJDrawContext* dc, bool on)
{
    // Plane 0 cuts the model and plane 1 the shadow pass. Both lie in the shadow plane and come
    // from the current frame set's manager, found through the view of the last RenderShadow.
    XJDropShadowContext* context = FindContext(dc);
    XJFrameSet* frameSet = m_pView ? m_pView->GetCurrentFrameSet() : nullptr;
    XJClipPlaneManager* manager = frameSet ? frameSet->GetClipPlaneManager() : nullptr;
    if (!context || !manager)
        return;
    if (!on)
    {
        if (which == 1)
            RemoveClipPlane(1, dc);
        else if (XJClipPlane* plane = manager->FindClipPlane(context->ClipPlaneID(0)))
        {
            // Off in GL for what follows the scene; still enabled in the
            // list, so the frame set cuts the model with it.
            plane->SetEnabled(true);
            manager->ApplyClipPlane(dc, plane->GetID(), false);
        }
        return;
    }
    XJVector q[4];
    if (!GetQuadCorners(q))
        return;
    XJPlane equation;
    // Three corners are enough to fix the plane, and their order decides which side is kept.
    equation.SetFromPoints(q[0], q[1], q[2]);
    // A reference into the context object, so an ID created here is remembered and the same plane
    // is moved next time instead of using up another. When no plane is free the drawing goes on
    // unclipped.
    int& id = context->ClipPlaneID(which);
    if (id < 0 && manager->GetNumFreeClipPlanes() > 0)
    {
        const int index = manager->CreateClipPlane(-1);
        if (index >= 0)
            id = manager->GetClipPlane(index)->GetID();
    }
    XJClipPlane* plane = id >= 0 ? manager->FindClipPlane(id) : nullptr;
    if (!plane)
        return;
    plane->SetEnabled(true);
    plane->SetPlane(equation.a, equation.b, equation.c, equation.d);
    // Loaded into GL now: the shadow pass, or what the view draws into the
    // model after its frame sets (rotation point, locators, origin axes).
    manager->ApplyClipPlane(dc, id, true);
    if (which == 1)
    {
        // Only the shadow pass is clipped by this one.
        plane->SetEnabled(false);
    }
}

void XJDropShadow::RemoveClipPlane(int which, XJDrawContext* dc)
{
    XJDropShadowContext* context = FindContext(dc);
    XJFrameSet* frameSet = m_pView ? m_pView->GetCurrentFrameSet() : nullptr;
    XJClipPlaneManager* manager = frameSet ? frameSet->GetClipPlaneManager() : nullptr;
    if (!context || !manager)
        return;
    // An ID of -1 means no plane was made, so a second removal does nothing.
    int& id = context->ClipPlaneID(which);
    XJClipPlane* plane = id >= 0 ? manager->FindClipPlane(id) : nullptr;
    if (!plane)
        return;
    if (which == 1)
    {
        // Plane 1 is normally disabled in the list, so it is enabled for the moment in which it is
        // switched off in GL, the counterpart of the steps in SetClipPlane.
        plane->SetEnabled(true);
        manager->ApplyClipPlane(dc, id, false);
        plane->SetEnabled(false);
    }
    manager->RemoveClipPlaneByID(id);
    // Makes the next SetClipPlane create a plane instead of looking for the removed one.
    id = -1;
}

// ---------------------------------------------------------------------------
// Blur

int XJDropShadow::GetKernelWidth(int blurPercent)
{
    // A quarter of the percentage in texels, at least 3 and made odd so that the kernel has a
    // middle texel. 50 gives 12 and then 13; 100 gives 25; 10 gives 2 and so 3.
    const int k = int(25.0f / 100.0f * float(blurPercent));
    if (k < 3)
        return 3;
    return k % 2 == 1 ? k : k + 1;
}

namespace XJDropShadowBlurImpl
{
// GLSL wants a decimal point whatever the process locale says (under a
// decimal-comma locale printf writes "0,001953", which does not compile), so
// the shader text is formatted in the "C" numeric locale on this thread.
class CNumericScope
{
  public:
    // If the locale cannot be made, the thread keeps its own and the destructor has nothing to
    // undo.
    CNumericScope() : m_c(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr)))
    {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~CNumericScope()
    {
        if (!m_c)
            return;
        // The old locale goes back before the new one is freed, because a locale still in use by
        // the thread must not be freed.
        uselocale(m_previous);
        freelocale(m_c);
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

  private:
    locale_t m_c;
    locale_t m_previous = locale_t(nullptr);
};
} // namespace XJDropShadowBlurImpl

// Writes the shader with every sample spelled out, so kernel width and texel size are constants in
// the text and a change of either needs a new shader. Width 3 gives h 1 and 9 samples weighted
// 0.111111; width 13 gives 169 samples. The weights add up to 1 for an odd width, as
// GetKernelWidth supplies.
void XJDropShadow::BuildMeanFilterShader(XJString& out, int kernelWidth, bool debug, float step)
{
    const XJDropShadowBlurImpl::CNumericScope cNumbers;
    const int w = kernelWidth < 1 ? 1 : kernelWidth;
    const int h = (w - 1) / 2;
    const float f = 1.0f / float(w * w);
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    XJString text;
    text.SetFormat("// Fragment shader: Mean filter with %d wide 2D kernel\n", w);
    text += XJString::Format("// Automatically generated by Corvex API %04d-%02d-%02d\n",
                             local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (debug)
        text += "// Debug version\n";
    text += "//-----------------------------------------------------------------\n"
            "uniform sampler2D u_textureUnit;\n"
            "void main()\n"
            "{\n"
            "   vec4 color = vec4(0.0, 0.0, 0.0, 0.0);\n"
            "   \n";
    if (!debug)
    {
        for (int j = -h; j <= h; ++j)
            for (int i = -h; i <= h; ++i)
                text += XJString::Format(
                    "   color += texture2D(u_textureUnit, gl_TexCoord[0].st + vec2(%f, %f));\n",
                    double(float(i) * step), double(float(j) * step));
        text += "   \n";
        text += XJString::Format("   color *= %f;\n", double(f));
    }
    else
    {
        text += "   // Apply mean filter up until 49.5%\n"
                "   if (gl_TexCoord[0].s<0.495)\n"
                "   {\n";
        // Here the weight is applied to each sample, not once at the end, since the other branches
        // set a finished colour that must not be scaled.
        for (int j = -h; j <= h; ++j)
            for (int i = -h; i <= h; ++i)
                text += XJString::Format("      color += texture2D(u_textureUnit, gl_TexCoord[0].st "
                                         "+ vec2(%f, %f)) * %f;\n",
                                         double(float(i) * step), double(float(j) * step),
                                         double(f));
        text += "   }\n"
                "   \n"
                "   // Normal (original texture) from 50.5% and up\n"
                "   else if (gl_TexCoord[0].s>0.505)\n"
                "   {\n"
                "      color = texture2D(u_textureUnit, gl_TexCoord[0].xy);\n"
                "   }\n"
                "   \n"
                "   // Fixed color representing a line 1% wide in the center\n"
                "   else\n"
                "   {\n"
                "      color = vec4(1.0, 0.0, 0.0, 1.0);\n"
                "   }\n";
    }
    text += "   \n"
            "   gl_FragColor = color;\n"
            "}";
    out = text;
}

void XJDropShadow::BeginBlurShader(XJDrawContext* dc, XJDropShadowContext* context, int programID)
{
    if (programID != kBlurProgramID || !dc || !context || !context->GetTexture())
        return;
    XJRenderContext* rc = dc->GetRenderContext();
    XJShaderProgramINPArray* programs = dc->GetShaderPrograms();
    if (!rc || !programs)
        return;
    // Reuses the draw context's program as long as the width it was built for still applies. A
    // different width, or 0 after a texture change or a failure, disbands it so that it is
    // assembled again below.
    const int width = GetKernelWidth(m_iBlur);
    const int index = programs->IndexOfID(programID);
    XJShaderProgram* program = index >= 0 ? (*programs)[index] : nullptr;
    if (program)
    {
        // Taken out of use first, so that a program is not disbanded while GL is still drawing
        // with it.
        if (program->IsInUseOn(rc))
            program->EndUse(rc);
        if (width != context->GetKernelWidth())
            program->Disband(rc);
    }
    else
    {
        program = new (std::nothrow) XJShaderProgram(programID, XJString("DropShadowShaderMeanFilter"));
        if (!program || !programs->Add(program))
            return;
    }
    if (!program->IsAssembled())
    {
        XJString text;
        const int textureWidth = context->GetTexture()->GetWidth();
        BuildMeanFilterShader(text, width, false, textureWidth > 0 ? 1.0f / float(textureWidth) : 0.0f);
        XJShaderSource source(XJShaderSource::kFragment,
                              XJString("DropShadowShaderMeanFilter_FragmentSource"), text);
        if (!program->SetFragmentShader(source) || !program->Assemble(rc))
        {
            // The shadow is drawn unblurred.
            context->SetKernelWidth(0);
            return;
        }
    }
    context->SetKernelWidth(width);
    // A uniform can be set only on the program in use. Unit 0 is where the shadow texture is
    // expected to be bound.
    if (program->BeginUse(rc))
        program->SetUniform1i(XJString("u_textureUnit"), 0);
}

void XJDropShadow::EndBlurShader(XJDrawContext* dc, XJDropShadowContext* context, int programID,
                                 bool remove)
{
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    XJShaderProgramINPArray* programs = dc ? dc->GetShaderPrograms() : nullptr;
    if (!rc || !programs)
        return;
    // Without remove the program only goes out of use and stays assembled for the next frame,
    // which saves compiling it each time. With remove it leaves the list, and the width of 0
    // records that none is left.
    const int index = programs->IndexOfID(programID);
    if (index < 0)
        return;
    XJShaderProgram* program = (*programs)[index];
    if (program->IsInUseOn(rc))
        program->EndUse(rc);
    if (remove)
    {
        program->Disband(rc);
        programs->RemoveAt(index, 1, true);
        if (context)
            context->SetKernelWidth(0);
    }
}

// Works on the texture the caller has bound: draws it over the given area with small shifts and
// copies the result back into it. The area is drawn into the current target, whose contents are
// overwritten.
void XJDropShadow::BlurByAccumulation(XJDrawContext* dc, int repeat, int width, int height)
{
    if (!dc || width <= 0 || height <= 0)
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, double(width), 0.0, double(height), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Half a texel for a texture of this size, 0.5 / 512 for a width of 512. With linear filtering
    // such a shift samples between texels and so mixes neighbours.
    const float ds = 0.5f / float(width), dt = 0.5f / float(height);
    for (int n = 0; n < repeat; ++n)
    {
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
            {
                // The four draws shift the image towards each of the four diagonal directions.
                const float s0 = j == 0 ? -ds : ds, t0 = k == 0 ? -dt : dt;
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f / float(2 * j + k + 1));
                glBegin(GL_QUADS);
                glTexCoord2f(s0, t0);
                glVertex2f(0.0f, 0.0f);
                glTexCoord2f(1.0f + s0, t0);
                glVertex2f(float(width), 0.0f);
                glTexCoord2f(1.0f + s0, 1.0f + t0);
                glVertex2f(float(width), float(height));
                glTexCoord2f(s0, 1.0f + t0);
                glVertex2f(0.0f, float(height));
                glEnd();
            }
        // Each repeat starts from the result of the one before, so more repeats spread the outline
        // further; with 0 the texture stays unchanged.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
