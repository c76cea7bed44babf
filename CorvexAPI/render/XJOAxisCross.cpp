/*
 * Draws a view's two axis crosses through OpenGL and keeps their settings. The fixed cross is
 * placed in whole pixels, gets a small viewport and frustum of its own, and is turned by the
 * camera's rotation alone. The origin cross is drawn with the matrices already in force, at a
 * length taken from the scene's size. Setters report to the owning view settings, while copying
 * the settings does not. Drawing changes shared GL state, so the order of pushes, depth changes
 * and lighting calls matters throughout.
 */
#include "XJOAxisCross.h"

#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOLightConfig.h"
#include "XJOOpenGLLighting.h"
#include "XJORef.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

namespace xjaxis_cross
{
// 0.1 x tan(20 degrees): the cross's frustum at its near plane.
const float kFrustumHalf = 0.03639702f;

void Bytes(const XJColor& c, unsigned char out[3])
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

} // namespace xjaxis_cross

// Elements 12 to 14 hold the translation of a column-major matrix. With those cleared and the step
// back multiplied on the left, the step is applied after the rotation, so the cross's centre stays
// at z = -2 however the camera turns. An axis 0.6 long then lies between -2.6 and -1.4, inside the
// 0.1 to 5 clip range used by DrawFixed.
void XJOverlayRotationModelview(XJDrawContext& context, XJMatrix4& out)
{
    XJMatrix4 view;
    context.GetModelviewMatrix(view);
    view.m[12] = view.m[13] = view.m[14] = 0.0f;
    XJMatrix4 eye;
    eye.SetIdentity();
    eye.m[14] = -2.0f;
    out = eye * view;
}

// Draws a rectangle that writes depth but no colour, so the picture beneath survives. GL_ALWAYS is
// needed because the rectangle has to replace the stored depth whatever it was.
void XJClearOverlayDepth(XJDrawContext& context)
{
    context.SetLighting(false);
    context.SetColorMask(false);
    GLint func = GL_LESS;
    // The depth function in force is read before it is changed, so that it can be put back at the
    // end.
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    context.SetDepthFunc(GL_ALWAYS);
    if (context.BeginOverlayNormalized())
    {
        // The identity matrix keeps the camera's transform from moving the rectangle away from the
        // overlay.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        XJDrawRectangleAt(XJVector(0.0f, 0.0f, -0.99f), true, 2.0f, 2.0f);
        context.EndOverlay2D();
    }
    context.SetColorMask(true);
    context.SetDepthFunc(GLenum(func));
}

XJAxisCross::XJAxisCross()
    : XJObject("XJAxisCross"), m_bShowFixed(true), m_bShowOrigin(false), m_bFixedDraw3D(true),
      m_bOriginDraw3D(true), m_fFixedShaft(0.045f), m_fFixedHead(0.12f), m_fFixedHeadLength(0.2f),
      m_fOriginShaft(0.02f), m_fOriginHead(0.06f), m_fOriginHeadLength(0.15f), m_iFixedAnchor(2),
      m_bDimInwardAxis(true), m_origin(0.0f, 0.0f, 0.0f), m_fOriginAxisSize(0.2f),
      m_bWithOriginSphere(true), m_iOriginMaxTicks(3), m_labelColor(255, 255, 255),
      m_fArrowSize(1.25f), m_pOwner(nullptr)
{
    // The offset places the symbol's centre, so 45 with a size of 90 puts its lower-left corner at
    // 45 - 45 = 0, flush with the viewport's corner.
    m_aiFixedOffset[0] = m_aiFixedOffset[1] = 45;
    m_aiFixedSize[0] = m_aiFixedSize[1] = 90;
    m_axes[0].Set(1.0f, 0.0f, 0.0f);
    m_axes[1].Set(0.0f, 1.0f, 0.0f);
    m_axes[2].Set(0.0f, 0.0f, 1.0f);
    m_names[0] = XJString("x");
    m_names[1] = XJString("y");
    m_names[2] = XJString("z");
    m_colors[0] = XJColor(255, 75, 75);
    m_colors[1] = XJColor(75, 255, 75);
    m_colors[2] = XJColor(75, 75, 255);
}

// The copy starts without an owner, so changes to it are not reported to the view settings that
// own the source.
XJAxisCross::XJAxisCross(const XJAxisCross& other) : XJObject("XJAxisCross"), m_pOwner(nullptr)
{
    CopySettings(other);
}

XJAxisCross& XJAxisCross::operator=(const XJAxisCross& other)
{
    if (this != &other)
        CopySettings(other);
    return *this;
}

XJAxisCross::~XJAxisCross() = default;

// Each new setting must be added here as well. The copy constructor sets plain members nowhere
// else, so one left out would hold an indeterminate value. The owner is left out on purpose, and
// no notification is sent.
void XJAxisCross::CopySettings(const XJAxisCross& o)
{
    m_bShowFixed = o.m_bShowFixed;
    m_bShowOrigin = o.m_bShowOrigin;
    m_bFixedDraw3D = o.m_bFixedDraw3D;
    m_bOriginDraw3D = o.m_bOriginDraw3D;
    m_fFixedShaft = o.m_fFixedShaft;
    m_fFixedHead = o.m_fFixedHead;
    m_fFixedHeadLength = o.m_fFixedHeadLength;
    m_fOriginShaft = o.m_fOriginShaft;
    m_fOriginHead = o.m_fOriginHead;
    m_fOriginHeadLength = o.m_fOriginHeadLength;
    m_iFixedAnchor = o.m_iFixedAnchor;
    for (int i = 0; i < 2; ++i)
    {
        m_aiFixedOffset[i] = o.m_aiFixedOffset[i];
        m_aiFixedSize[i] = o.m_aiFixedSize[i];
    }
    m_bDimInwardAxis = o.m_bDimInwardAxis;
    m_origin = o.m_origin;
    m_fOriginAxisSize = o.m_fOriginAxisSize;
    m_bWithOriginSphere = o.m_bWithOriginSphere;
    m_iOriginMaxTicks = o.m_iOriginMaxTicks;
    for (int i = 0; i < 3; ++i)
    {
        m_axes[i] = o.m_axes[i];
        m_names[i] = o.m_names[i];
        m_colors[i] = o.m_colors[i];
    }
    m_labelColor = o.m_labelColor;
    m_fArrowSize = o.m_fArrowSize;
}

// Both numbers are stored before the single notification, so the owner never sees a half-changed
// pair.
void XJAxisCross::SetFixedAnchorOffset(const int xy[2])
{
    m_aiFixedOffset[0] = xy[0];
    m_aiFixedOffset[1] = xy[1];
    Notify();
}

void XJAxisCross::SetFixedAnchorSize(const int xy[2])
{
    m_aiFixedSize[0] = xy[0];
    m_aiFixedSize[1] = xy[1];
    Notify();
}

bool XJAxisCross::ComputeFixedPlacement(int width, int height, int* x, int* y) const
{
    // Wide enough that offsets and sizes from files cannot overflow.
    const long long ox = m_aiFixedOffset[0], oy = m_aiFixedOffset[1];
    const long long sx = m_aiFixedSize[0], sy = m_aiFixedSize[1];
    const long long W = width, H = height;
    if (sx <= 0 || sy <= 0 || W <= 0 || H <= 0)
        return false;
    long long ax = 0, ay = 0;
    // The anchor picks the point the offset is measured from: 0 top left, 1 top right, 2 bottom
    // left, 3 bottom right, 4 the middle; any other value puts the centre at 0, 0. In 800 by 600
    // with offset 45 and size 90, anchor 1 gives the centre 755, 555 and the corner 710, 510,
    // which just fits.
    switch (m_iFixedAnchor)
    {
    case 0:
        ax = ox;
        ay = H - oy;
        break;
    case 1:
        ax = W - ox;
        ay = H - oy;
        break;
    case 2:
        ax = ox;
        ay = oy;
        break;
    case 3:
        ax = W - ox;
        ay = oy;
        break;
    case 4:
        ax = W / 2 + ox;
        ay = H / 2 + oy;
        break;
    default:
        break;
    }
    long long cx = ax - sx / 2;
    long long cy = ay - sy / 2;
    // Clamping only mends the left and bottom sides. Anchor 2 with offset 20 gives -25, which
    // becomes 0 and fits, while anchor 3 gives 735, and 735 + 90 exceeds 800, so the result is
    // false and the outputs stay unset.
    cx = cx < 0 ? 0 : (cx > W - 1 ? W - 1 : cx);
    cy = cy < 0 ? 0 : (cy > H - 1 ? H - 1 : cy);
    if (cx + sx > W || cy + sy > H)
        return false;
    *x = int(cx);
    *y = int(cy);
    return true;
}

// An axis index outside 0 to 2 falls back to the first colour. A direction exactly across the
// view, with z of 0, keeps full brightness.
XJColor XJAxisCross::GetShadedAxisColor(int axis, float turnedZ) const
{
    XJColor c = m_colors[axis < 0 || axis > 2 ? 0 : axis];
    if (m_bDimInwardAxis && turnedZ < 0.0f)
        c.Scale(axis == 2 ? 0.7f : 0.6f);
    return c;
}

void XJAxisCross::DrawFixed(XJDrawContext& context, const XJColor& textColor)
{
    if (!m_bShowFixed)
        return;
    const XJIntPair size = context.GetViewportSize();
    const int W = size.first, H = size.second;
    int x = 0, y = 0;
    if (!ComputeFixedPlacement(W, H, &x, &y))
        return;
    // The doubled viewport is cut at the right and top edges of the view. At x = 710 in a width of
    // 800, a size of 90 gets 90 pixels and not 180.
    const int sx = m_aiFixedSize[0], sy = m_aiFixedSize[1];
    // Twice the symbol's size leaves room for the labels.
    const int vw = 2 * sx > W - x ? W - x : 2 * sx;
    const int vh = 2 * sy > H - y ? H - y : 2 * sy;
    const XJIntPair origin = context.GetViewportOrigin();
    XJMatrix4 rotation;
    // The rotation is taken from the context before the overlay and lighting code below replaces
    // the modelview matrix.
    XJOverlayRotationModelview(context, rotation);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    context.PushViewport(origin.first + x, origin.second + y, vw, vh);
    // Runs after the viewport is narrowed, so depth outside the symbol's area is kept for the rest
    // of the scene.
    if (m_bFixedDraw3D)
        XJClearOverlayDepth(context);

    // The frustum reaches equally far left and down from the centre, and right and up in
    // proportion to the pixels available. With size 90 and a viewport of 180 the right edge is a *
    // (180 - 45) / 45 = 3a, which puts the centre 45 pixels in. Cut to 90 pixels it is a, so the
    // scale stays the same.
    const float hx = float(sx / 2), hy = float(sy / 2);
    const float a = float(sx) / float(sy) * xjaxis_cross::kFrustumHalf;
    const XJRectF extents(-a, -xjaxis_cross::kFrustumHalf, a * (float(vw) - hx) / hx,
                          xjaxis_cross::kFrustumHalf * (float(vh) - hy) / hy);
    if (context.BeginOverlay(true, extents, 0.1f, 5.0f))
    {
        {
            XJOpenGLLighting lighting;
            const XJRef<XJLightConfigBase> light(
                XJLightConfigBase::CreateLightConfig(XJLightConfigBase::kBasicHeadlight));
            if (light)
                light->AttachLighting(&lighting);
            // OpenGL transforms a light's position by the modelview matrix in force when it is
            // set. With the identity loaded the light stays with the viewer; loading the rotation
            // first would turn it with the cross.
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            lighting.Apply(&context);
            lighting.ApplyLightSources(&context, false);
        }
        glLoadMatrixf(rotation.m);
        XJColor colors[3];
        for (int i = 0; i < 3; ++i)
        {
            XJVector axis(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
            axis.TransformVector(rotation);
            colors[i] = GetShadedAxisColor(i, axis.z);
        }
        unsigned char rgb[3][3], text[3];
        for (int i = 0; i < 3; ++i)
            xjaxis_cross::Bytes(colors[i], rgb[i]);
        xjaxis_cross::Bytes(textColor, text);
        context.SetLighting(false);
        context.SetLineWidth(2);
        const XJVector zero(0.0f, 0.0f, 0.0f);
        // The fixed cross uses the unit directions, so the axis vectors set by callers affect only
        // DrawOrigin.
        const XJVector dirs[3] = {XJVector(1.0f, 0.0f, 0.0f), XJVector(0.0f, 1.0f, 0.0f),
                                  XJVector(0.0f, 0.0f, 1.0f)};
        // Two triangles in the xy plane share the edge to 0.12, 0.12, one in the x colour and one
        // in the y colour.
        auto plane = [&]() {
            glBegin(GL_TRIANGLES);
            context.SetColor3ub(rgb[0]);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glVertex3f(0.3f, 0.0f, 0.0f);
            glVertex3f(0.12f, 0.12f, 0.0f);
            context.SetColor3ub(rgb[1]);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glVertex3f(0.12f, 0.12f, 0.0f);
            glVertex3f(0.0f, 0.3f, 0.0f);
            glEnd();
        };
        if (!m_bFixedDraw3D)
        {
            // Flat mode does not reset depth, so it paints in call order: z first, then the plane,
            // then x and y over it.
            context.SetDepthFunc(GL_ALWAYS);
            context.DrawLineAxis(zero, dirs[2], rgb[2], text, &m_names[2], 0.6f, m_fArrowSize,
                                 false, 0);
            plane();
            for (int i = 0; i < 2; ++i)
                context.DrawLineAxis(zero, dirs[i], rgb[i], text, &m_names[i], 0.6f, m_fArrowSize,
                                     false, 0);
            // The z axis is drawn again with a real depth test, so it returns to the front only
            // where it is nearer than what covered it.
            context.SetDepthFunc(GL_LESS);
            context.DrawLineAxis(zero, dirs[2], rgb[2], text, &m_names[2], 0.6f, m_fArrowSize,
                                 false, 0);
        }
        else
        {
            plane();
            for (int i = 0; i < 3; ++i)
                context.DrawSolidAxis(zero, dirs[i], rgb[i], text, &m_names[i], 0.6f,
                                      m_fFixedShaft, m_fFixedHead, m_fFixedHeadLength, false, 0,
                                      false, false);
        }
        context.SetLineWidth(1);
        context.SetLighting(true);
        context.EndOverlay2D();
    }
    // Viewport and matrix were pushed before the overlay began, so they are popped here even if it
    // could not start.
    context.PopViewport();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void XJAxisCross::DrawOrigin(XJDrawContext& context, const XJColor& textColor)
{
    if (!m_bShowOrigin)
        return;
    // A scene size of 50 and a relative size of 0.2 give axes 10 units long. The tests below are
    // phrased in the negative because comparisons with NaN are false, so a NaN size or length also
    // ends the call.
    const float L = context.GetSceneSize() * m_fOriginAxisSize;
    // Without a model there is no size to draw at.
    if (!(context.GetSceneSize() <= 2.99e38f) || !(L == L))
        return;
    unsigned char text[3];
    xjaxis_cross::Bytes(textColor, text);
    if (m_bOriginDraw3D)
    {
        for (int i = 0; i < 3; ++i)
        {
            unsigned char rgb[3];
            xjaxis_cross::Bytes(m_colors[i], rgb);
            context.DrawSolidAxis(m_origin, m_axes[i], rgb, text, &m_names[i], L, m_fOriginShaft,
                                  m_fOriginHead, m_fOriginHeadLength, true, m_iOriginMaxTicks,
                                  false, false);
        }
    }
    else
    {
        if (m_bWithOriginSphere)
        {
            // Colour material lets the plain grey act as the lit surface colour of the sphere.
            // Both states are switched off again before the line axes are drawn.
            context.SetLighting(true);
            context.SetColorMaterial(true);
            const unsigned char grey[3] = {200, 200, 200};
            context.SetColor3ub(grey);
            XJDrawSphereAt(m_origin, 8, 8, true, L * 0.075f);
            context.SetLighting(false);
            context.SetColorMaterial(false);
        }
        for (int i = 0; i < 3; ++i)
        {
            unsigned char rgb[3];
            xjaxis_cross::Bytes(m_colors[i], rgb);
            context.DrawLineAxis(m_origin, m_axes[i], rgb, text, &m_names[i], L, m_fArrowSize,
                                 true, m_iOriginMaxTicks);
        }
    }
    // Labels come last, after all three axes, and the list is then emptied so that a later
    // DrawLabels on this context does not repeat them.
    context.DrawLabels();
    context.ClearLabels();
}

// The view settings that own it hear of every change; one owned by none
// tells nobody.
void XJAxisCross::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}
