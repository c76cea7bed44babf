/*
 * Draws a small cube with named or pictured faces into its own viewport in a corner of a view,
 * then arrow and home buttons over it. Placement comes from the anchor, the pixel offset and the
 * pixel size, and both drawing and the mouse test go through the same calculation. Draw sets up
 * the viewport, projection and light, passes the cube to DrawCube and DrawFace, and leaves the
 * flat buttons to DrawButtons. The hovered item is shared state that colours both face pieces and
 * buttons. All settings can be read from and written to a property group by numeric id.
 */
#include "XJONavigationCube.h"

#include "XJOAxisCross.h"

#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOLightConfig.h"
#include "XJOOpenGLLighting.h"
#include "XJOPolygonFont.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJORef.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace xjnavigation_cube
{
// Half the cube's edge, so the edge is 0.65 long and the cube is centred on the origin.
const float kHalf = 0.325f;
// Width of a border piece as a fraction of the face edge: 0.175 x 0.65 = 0.11375, which leaves
// 0.65 of the edge for the middle piece.
const float kPiece = 0.175f;
// 0.1 x tan(20 degrees)
const float kFrustumTop = 0.036397022f;

// Property ids. Several entries name only the start of a run: six face names from 23007, three
// axis colours from 23017, six images from 23021 and three axis labels from 23028. A new id must
// stay clear of these runs.
enum
{
    kEnable = 23001,
    kAnchor = 23002,
    kOffsetX = 23003,
    kOffsetY = 23004,
    kSizeX = 23005,
    kSizeY = 23006,
    kFirstName = 23007,
    kXFaceColor = 23013,
    kYFaceColor = 23014,
    kZFaceColor = 23015,
    kShowAxisCross = 23016,
    kXAxisColor = 23017,
    kFontSize = 23020,
    kFirstImage = 23021,
    kShowAxisLabels = 23027,
    kXAxisLabel = 23028
};

// The weights add up to 1, so a grey keeps its own value: 128/255 gives about 0.502.
float Luminance(const XJColorF& c)
{
    return 0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b;
}

void SetColorF(XJDrawContext& context, const XJColorF& c)
{
    const float rgb[3] = {c.r, c.g, c.b};
    context.SetColor3f(rgb);
}

void Vertex(const XJVector& v)
{
    glVertex3f(v.x, v.y, v.z);
}
} // namespace xjnavigation_cube

XJNavigationCube::XJNavigationCube(XJView* view)
    : XJObject("XJNavigationCube"), m_pView(view), m_bEnabled(false), m_up(0.0f, 0.0f, 1.0f),
      m_bottomUp(0.0f, -1.0f, 0.0f), m_iAnchor(1), m_fFontSize(0.18f), m_bShowAxisCross(true),
      m_bShowAxisLabels(false), m_iHovered(0), m_bBusy(false)
{
    // Together with anchor 1 this puts a 125 pixel square 2 pixels in from the top right corner,
    // though nothing is drawn until the cube is enabled.
    m_aiOffset[0] = m_aiOffset[1] = 2;
    m_aiSize[0] = m_aiSize[1] = 125;
    // The order fixes the face numbers used throughout: 1 and 2 are plus and minus X, 3 and 4 are
    // Y, 5 and 6 are Z. GetFaceFrame derives its normals from the same order.
    const char* names[6] = {"Pos X", "Neg X", "Pos Y", "Neg Y", "Pos Z", "Neg Z"};
    for (int i = 0; i < 6; ++i)
    {
        m_faceNames[i] = XJString(names[i]);
        m_apFaceImages[i].Reset();
    }
    // One colour per axis, shared by the two opposite faces.
    m_faceColors[0] = XJColor(255, 75, 75);
    m_faceColors[1] = XJColor(100, 255, 100);
    m_faceColors[2] = XJColor(100, 135, 255);
    m_axisColors[0] = XJColor(255, 0, 0);
    m_axisColors[1] = XJColor(0, 255, 0);
    m_axisColors[2] = XJColor(0, 0, 255);
    m_axisLabels[0] = XJString("x");
    m_axisLabels[1] = XJString("y");
    m_axisLabels[2] = XJString("z");
}

XJNavigationCube::~XJNavigationCube() {}

// Faces count from 1; a number outside 1 to 6 is ignored.
void XJNavigationCube::SetFaceName(int face, const XJString& name)
{
    if (face >= 1 && face <= 6)
        m_faceNames[face - 1] = name;
}

XJString XJNavigationCube::GetFaceName(int face) const
{
    return face >= 1 && face <= 6 ? m_faceNames[face - 1] : XJString("N/A");
}

void XJNavigationCube::SetFaceImage(int face, XJRefCountClass* image)
{
    // The range test must come first, as the last test already indexes the array.
    if (face < 1 || face > 6 || m_apFaceImages[face - 1].Get() == image)
        return;
    m_apFaceImages[face - 1].Reset(image);
}

// Null both for a face without an image and for a number outside 1 to 6.
XJRefCountClass* XJNavigationCube::GetFaceImage(int face) const
{
    return face >= 1 && face <= 6 ? m_apFaceImages[face - 1].Get() : nullptr;
}

// Uses the same constant as DrawCube, so the reported box and the drawn cube change together.
void XJNavigationCube::GetCubeBox(XJVector& min, XJVector& max)
{
    using xjnavigation_cube::kHalf;
    min.Set(-kHalf, -kHalf, -kHalf);
    max.Set(kHalf, kHalf, kHalf);
}

// Lower left corner and size of the cube's area in pixels, with y counted from the bottom as
// OpenGL does. On false the output arrays are left untouched.
bool XJNavigationCube::ComputeViewport(int origin[2], int size[2]) const
{
    if (!m_pView)
        return false;
    // Wide enough that offsets and sizes from files cannot overflow.
    const int* viewport = GetViewViewportSize();
    const long long W = viewport[0];
    const long long H = viewport[1];
    const long long ox = m_aiOffset[0], oy = m_aiOffset[1];
    const long long w = m_aiSize[0], h = m_aiSize[1];
    long long x = 0, y = 0;
    // Anchors 0 and 1 are top left and top right, 2 and 3 bottom left and bottom right, and 4
    // gives no placement. Any other number ignores the offsets and uses the lower left corner. In
    // an 800 x 600 view the default settings give x = 800 - 2 - 125 = 673 and y = 600 - 2 - 125 =
    // 473.
    switch (m_iAnchor)
    {
    case 0:
        x = ox, y = H - oy - h;
        break;
    case 1:
        x = W - ox - w, y = H - oy - h;
        break;
    case 2:
        x = ox, y = oy;
        break;
    case 3:
        x = W - ox - w, y = oy;
        break;
    case 4:
        return false;
    default:
        break;
    }
    // In a tight view the margin is given up before the cube is. At width 126 the default x is -1
    // and becomes 0, and the 125 pixels still fit; at width 100 they do not, and the test below
    // fails. The size is never reduced.
    x = std::max(0LL, std::min(x, W - 1));
    y = std::max(0LL, std::min(y, H - 1));
    if (x + w > W || y + h > H)
        return false;
    // The checks above keep the origin inside the viewport, so narrowing to int loses nothing.
    origin[0] = int(x);
    origin[1] = int(y);
    size[0] = int(w);
    size[1] = int(h);
    return true;
}

bool XJNavigationCube::GetViewport(int origin[2], int size[2]) const
{
    // Rejects empty or negative sizes, which ComputeViewport does not test. Draw relies on this
    // when it divides by the height.
    if (m_aiSize[0] <= 0 || m_aiSize[1] <= 0)
        return false;
    return ComputeViewport(origin, size);
}

bool XJNavigationCube::PlacementFits(int origin[2], int size[2]) const
{
    return GetViewport(origin, size);
}

bool XJNavigationCube::IsPointInViewport(const int pixel[2]) const
{
    int o[2], s[2];
    if (!PlacementFits(o, s))
        return false;
    const int H = GetViewViewportSize()[1];
    // Mouse rows count from the top, OpenGL rows from the bottom. With height 600 and the default
    // area of rows 473 to 597, mouse row 2 becomes 597 and hits, while row 1 becomes 598 and
    // misses.
    const int gy = H - pixel[1] - 1;
    return pixel[0] >= o[0] && pixel[0] < o[0] + s[0] && gy >= o[1] && gy < o[1] + s[1];
}

// Picks two colours that stand out from the background: the highlight is black or white, whichever
// is the opposite extreme, and the normal colour is the weaker contrast.
void XJNavigationCube::GetContrastColors(XJColorF& normal, XJColorF& highlight) const
{
    const XJColor c = GetBackgroundBehind();
    const XJColorF bg(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    const float L = xjnavigation_cube::Luminance(bg);
    const float G = xjnavigation_cube::Luminance(XJColorF(128 / 255.0f, 128 / 255.0f, 128 / 255.0f));
    const XJColorF grey(128 / 255.0f, 128 / 255.0f, 128 / 255.0f);
    if (L > 0.5f)
    {
        highlight = XJColorF(0.0f, 0.0f, 0.0f);
        // Of white and mid grey, takes the one farther from the background. On white (L = 1) that
        // is grey; at L = 0.6 the distances are 0.4 and about 0.1, so white wins. The dark branch
        // mirrors this with black.
        normal = std::fabs(1.0f - L) > std::fabs(L - G) ? XJColorF(1.0f, 1.0f, 1.0f) : grey;
    }
    else
    {
        highlight = XJColorF(1.0f, 1.0f, 1.0f);
        normal = std::fabs(L) > std::fabs(L - G) ? XJColorF(0.0f, 0.0f, 0.0f) : grey;
    }
}

// Outward normal, up and right directions of a face as seen from outside, all of unit length. The
// face must be 1 to 6.
void XJNavigationCube::GetFaceFrame(int face, XJVector& n, XJVector& u, XJVector& r) const
{
    // Face 4, for example, gives axis 1 and sign -1, the normal (0, -1, 0).
    const int axis = (face - 1) / 2;
    const float sign = (face - 1) % 2 == 0 ? 1.0f : -1.0f;
    n.Set(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f);
    XJVector up = m_up.GetNormalized();
    const float c = n.Dot(up);
    // On the faces looking along or against the up vector, up itself cannot serve as the text
    // direction, because its cross product with the normal would vanish. With the default vectors
    // the top face uses +Y and the bottom face -Y.
    if (c >= 0.999f)
        u = -m_bottomUp;
    else if (c <= -0.999f)
        u = m_bottomUp;
    else
        u = m_up;
    // For face 1 with up = +Z this is Z x X = +Y, the direction to the right when looking at that
    // face.
    r = u.Cross(n);
    n.Normalize();
    u.Normalize();
    r.Normalize();
}

void XJNavigationCube::Draw(XJDrawContext& context)
{
    int o[2], s[2];
    // Leaves before anything is pushed, so the matrix and viewport stacks stay balanced.
    if (!m_bEnabled || !PlacementFits(o, s))
        return;
    XJMatrix4 modelview;
    XJOverlayRotationModelview(context, modelview);
    const XJIntPair origin = context.GetViewportOrigin();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    context.PushViewport(origin.first + o[0], origin.second + o[1], s[0], s[1]);

    // The model must not hide the cube.
    XJClearOverlayDepth(context);

    const float top = xjnavigation_cube::kFrustumTop;
    // Widens the frustum by the aspect ratio so the cube is not stretched: a 200 x 100 area gets a
    // right edge twice the top.
    const float right = top * float(s[0]) / float(s[1]);
    if (context.BeginOverlay(true, XJRectF(-right, -top, right, top), 0.1f, 5.0f))
    {
        XJOpenGLLighting lighting;
        {
            const XJRef<XJLightConfigBase> light(
                XJLightConfigBase::CreateLightConfig(XJLightConfigBase::kMultiHeadlight));
            if (light)
                light->AttachLighting(&lighting);
        }
        // OpenGL transforms light positions by the modelview matrix current when they are set.
        // Applying them under the identity fixes them to the eye; loading the rotation first would
        // turn the lights with the cube.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        lighting.Apply(&context);
        lighting.ApplyLightSources(&context, false);
        glLoadMatrixf(modelview.m);
        DrawCube(context);
        context.EndOverlay2D();
    }
    // Needs the cube's viewport still pushed, but not the perspective overlay, which has ended by
    // now. The buttons are drawn even if that overlay could not begin.
    DrawButtons(context);
    context.PopViewport();
    // glPopMatrix works on the selected stack, so modelview is chosen again to match the push
    // above.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void XJNavigationCube::DrawCube(XJDrawContext& context)
{
    using xjnavigation_cube::kHalf;
    context.SetLighting(true);
    context.SetColorMaterial(true);
    const float s = kHalf;
    // Corners 0 to 3 run round the bottom (z = -s), and 4 to 7 lie directly above them.
    const XJVector c[8] = {XJVector(-s, -s, -s), XJVector(s, -s, -s), XJVector(s, s, -s),
                           XJVector(-s, s, -s),  XJVector(-s, -s, s), XJVector(s, -s, s),
                           XJVector(s, s, s),    XJVector(-s, s, s)};
    struct FaceCorners
    {
        int face;
        int p[4];
    };
    // Each face lists its corners counterclockwise seen from outside. DrawFace reports its quarter
    // turn relative to this numbering, so changing a starting corner changes which item a piece
    // maps to.
    const FaceCorners faces[6] = {{4, {0, 1, 5, 4}}, {3, {2, 3, 7, 6}}, {5, {4, 5, 6, 7}},
                                  {6, {3, 2, 1, 0}}, {2, {3, 0, 4, 7}}, {1, {1, 2, 6, 5}}};
    for (const FaceCorners& f : faces)
    {
        const XJVector corners[4] = {c[f.p[0]], c[f.p[1]], c[f.p[2]], c[f.p[3]]};
        DrawFace(context, f.face, corners);
    }
    if (m_bShowAxisCross)
    {
        XJColorF normal, highlight;
        GetContrastColors(normal, highlight);
        // The highlight holds only 0 or 1 per channel, so the bytes are 0 or 255.
        const unsigned char label[3] = {(unsigned char)(highlight.r * 255.0f),
                                        (unsigned char)(highlight.g * 255.0f),
                                        (unsigned char)(highlight.b * 255.0f)};
        for (int i = 0; i < 3; ++i)
        {
            const XJVector dir(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
            const unsigned char rgb[3] = {m_axisColors[i].r, m_axisColors[i].g, m_axisColors[i].b};
            context.DrawSolidAxis(c[0], dir, rgb, label,
                                  m_bShowAxisLabels ? &m_axisLabels[i] : nullptr, 0.8f, 0.03f,
                                  0.06f, 0.1f, false, 0, i == 0, true);
        }
    }
}

// Draws one face as nine pieces, a 3 x 3 grid in which each piece can light up by itself, and then
// the face name unless an image is shown.
void XJNavigationCube::DrawFace(XJDrawContext& context, int face, const XJVector P[4])
{
    using namespace xjnavigation_cube;
    XJVector n, u, r;
    GetFaceFrame(face, n, u, r);
    // The corners in screen order: bottom left, bottom right, top right,
    // top left; k is the quarter turn of the canonical numbering.
    int order[4] = {0, 1, 2, 3};
    float key[4];
    // The weight 10 makes height decide before left and right. For face 1 with up = +Z the keys
    // are -3.575, -2.925, 3.575 and 2.925, so the sorted order is 0, 1, 3, 2. The last two are
    // swapped below to walk round the face.
    for (int i = 0; i < 4; ++i)
        key[i] = r.Dot(P[i]) + 10.0f * u.Dot(P[i]);
    std::sort(order, order + 4, [&](int a, int b) { return key[a] < key[b]; });
    const XJVector Q[4] = {P[order[0]], P[order[1]], P[order[3]], P[order[2]]};
    // 0 for every face with the default up vectors. With up = +Y, face 1 has its bottom left at
    // its corner 3, so k is 3.
    const int k = order[0];
    const XJVector du = Q[1] - Q[0];
    const XJVector dv = Q[3] - Q[0];
    auto at = [&](float a, float b) { return Q[0] + du * a + dv * b; };
    const float lo = kPiece, hi = 1.0f - kPiece;
    // Region (in screen order) and its u, v span.
    struct Span
    {
        int region;
        float u0, u1, v0, v1;
    };
    // The first six spans are the four corners and the bottom and top edges. The last three,
    // right, left and centre, form the middle row and must stay last, as the loops below split the
    // array there.
    const Span spans[9] = {{2, 0, lo, 0, lo},   {4, hi, 1, 0, lo}, {6, hi, 1, hi, 1},
                           {8, 0, lo, hi, 1},   {3, lo, hi, 0, lo}, {7, lo, hi, hi, 1},
                           {5, hi, 1, lo, hi},  {9, 0, lo, lo, hi}, {1, lo, hi, lo, hi}};
    const int colorIndex = (face - 1) / 2;
    const XJColor& fc = m_faceColors[colorIndex];
    XJRefCountClass* image = m_apFaceImages[face - 1].Get();
    auto quad = [&](const Span& sp, bool textured) {
        const XJNavigationCubeItem item = GetPieceItem(face, sp.region, k);
        const unsigned char grey[3] = {128, 128, 128};
        const unsigned char own[3] = {fc.r, fc.g, fc.b};
        // Item 0 never lights up, so the idle hover value 0 cannot highlight a piece.
        context.SetColor3ub(item == m_iHovered && item != 0 ? grey : own);
        const float uv[4][2] = {{sp.u0, sp.v0}, {sp.u1, sp.v0}, {sp.u1, sp.v1}, {sp.u0, sp.v1}};
        for (const auto& c : uv)
        {
            if (textured)
                glTexCoord2f(c[0], c[1]);
            Vertex(at(c[0], c[1]));
        }
    };
    glBegin(GL_QUADS);
    glNormal3f(n.x, n.y, n.z);
    // Drawn as a separate batch because OpenGL does not allow texture state to change between
    // glBegin and glEnd.
    for (int i = 0; i < 6; ++i)
        quad(spans[i], false);
    glEnd();
    // The cast yields null for no image as well as for an object of another type; both fall back
    // to the plain face with its name.
    XJRGBImage* rgb = dynamic_cast<XJRGBImage*>(image);
    if (rgb)
    {
        XJPartTextureAttributes texture = {};
        texture.m_bEnabled = true;
        texture.m_pImage.Reset(rgb);
        texture.m_iWrapMode = GL_CLAMP;
        texture.m_fTileFactor = 1.0f;
        context.ApplyTexture(texture);
        context.SetTexture2D(true);
        context.SetTextureModulate(true);
    }
    glBegin(GL_QUADS);
    glNormal3f(n.x, n.y, n.z);
    for (int i = 6; i < 9; ++i)
        quad(spans[i], rgb != nullptr);
    glEnd();
    if (rgb)
    {
        // Texturing is switched off before leaving, so the next face starts untextured.
        context.SetTextureModulate(false);
        context.SetTexture2D(false);
        return;
    }
    XJPolygonFont font;
    if (!font.Load())
        return;
    // The text is plain black whatever the light; lighting comes back on at the end for the next
    // face.
    context.SetLighting(false);
    const unsigned char black[3] = {0, 0, 0};
    context.SetColor3ub(black);
    float extent[3] = {0.0f, 0.0f, 0.0f};
    const XJString& name = m_faceNames[face - 1];
    font.GetTextSize(name, m_fFontSize, extent);
    // Lifts the text slightly off the face so that the two do not fight in the depth buffer.
    const XJVector centre = (Q[0] + Q[1] + Q[2] + Q[3]) * 0.25f + n * 0.005f;
    // Steps back half the text size from the centre: an extent of 0.4 x 0.18 starts the text 0.2
    // to the left and 0.09 down.
    const XJVector position = centre - r * (0.5f * extent[0]) - u * (0.5f * extent[1]);
    font.DrawOriented(&context, position, r, u, name, m_fFontSize, 0.0f);
    context.SetLighting(true);
}

// An arrow from (sx, sy) to (tx, ty), with the shaft over the first half and the head over the
// second. From (-0.7, 0) to (-0.9, 0) the shaft ends at x = -0.8, where the head is 0.24 wide.
void XJNavigationCube::DrawArrowButton(XJDrawContext& context, float sx, float sy, float tx,
                                       float ty, bool hovered, const XJColorF& normal,
                                       const XJColorF& highlight)
{
    XJVector start(sx, sy, 0.0f), tip(tx, ty, 0.0f);
    XJVector d = tip - start;
    const float L = d.GetLength();
    d.Normalize();
    XJVector p(-d.y, d.x, 0.0f);
    p.Normalize();
    const XJVector m = start + d * (L / 2.0f);
    xjnavigation_cube::SetColorF(context, hovered ? highlight : normal);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    xjnavigation_cube::Vertex(m + p * 0.042f);
    xjnavigation_cube::Vertex(start + p * 0.042f);
    xjnavigation_cube::Vertex(start - p * 0.042f);
    xjnavigation_cube::Vertex(m - p * 0.042f);
    xjnavigation_cube::Vertex(m - p * 0.12f);
    // The tip is given twice, which turns the quad into the triangle of the head.
    xjnavigation_cube::Vertex(tip);
    xjnavigation_cube::Vertex(tip);
    xjnavigation_cube::Vertex(m + p * 0.12f);
    glEnd();
}

void XJNavigationCube::DrawButtons(XJDrawContext& context)
{
    if (!context.BeginOverlayNormalized())
        return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    context.SetLighting(false);
    XJColorF normal, highlight;
    GetContrastColors(normal, highlight);
    // The arrows appear only while the view looks along an axis and the cube is not busy; the home
    // button is always drawn.
    if (IsViewAxisAligned() && !m_bBusy)
    {
        // Start, tip and item number of each arrow. The numbers are compared with the hovered item
        // and do not follow the drawing order: down is 30, up is 29.
        const struct
        {
            float sx, sy, tx, ty;
            int item;
        } arrows[6] = {{-0.7f, 0.0f, -0.9f, 0.0f, 27}, {0.7f, 0.0f, 0.9f, 0.0f, 28},
                       {0.0f, -0.7f, 0.0f, -0.9f, 30}, {0.0f, 0.7f, 0.0f, 0.9f, 29},
                       {0.75f, 0.65f, 0.87f, 0.49f, 32}, {0.71f, 0.7f, 0.59f, 0.86f, 33}};
        for (const auto& a : arrows)
            DrawArrowButton(context, a.sx, a.sy, a.tx, a.ty, m_iHovered == a.item, normal,
                            highlight);
    }
    xjnavigation_cube::SetColorF(context, m_iHovered == kItemHome ? highlight : normal);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    // roof (a quad with two equal corners), body and chimney
    glVertex3f(-0.97f, 0.86f, 0.0f);
    glVertex3f(-0.68f, 0.86f, 0.0f);
    glVertex3f(-0.825f, 1.0f, 0.0f);
    glVertex3f(-0.825f, 1.0f, 0.0f);
    glVertex3f(-0.9f, 0.76f, 0.0f);
    glVertex3f(-0.75f, 0.76f, 0.0f);
    glVertex3f(-0.75f, 0.86f, 0.0f);
    glVertex3f(-0.9f, 0.86f, 0.0f);
    glVertex3f(-0.77f, 0.86f, 0.0f);
    glVertex3f(-0.75f, 0.86f, 0.0f);
    glVertex3f(-0.75f, 1.0f, 0.0f);
    glVertex3f(-0.77f, 1.0f, 0.0f);
    glEnd();
    context.EndOverlay2D();
}

// Only the values present in the group change anything; null entries and unknown ids are skipped,
// and of a repeated id the last one counts.
bool XJNavigationCube::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace xjnavigation_cube;
    // Starts from the current values, so a group that holds only one coordinate keeps the other.
    // Both pairs go to their setters after the loop.
    int offset[2] = {m_aiOffset[0], m_aiOffset[1]};
    int size[2] = {m_aiSize[0], m_aiSize[1]};
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        const int id = value->GetId();
        if (id == kEnable)
            m_bEnabled = value->GetBool() != 0;
        else if (id == kAnchor)
            m_iAnchor = value->GetInt();
        else if (id == kOffsetX)
            offset[0] = value->GetInt();
        else if (id == kOffsetY)
            offset[1] = value->GetInt();
        else if (id == kSizeX)
            size[0] = value->GetInt();
        else if (id == kSizeY)
            size[1] = value->GetInt();
        else if (id >= kFirstName && id < kFirstName + 6)
            m_faceNames[id - kFirstName] = value->GetString();
        else if (id >= kXFaceColor && id <= kZFaceColor)
            m_faceColors[id - kXFaceColor] = value->GetColor();
        else if (id == kShowAxisCross)
            m_bShowAxisCross = value->GetBool() != 0;
        else if (id >= kXAxisColor && id < kXAxisColor + 3)
            m_axisColors[id - kXAxisColor] = value->GetColor();
        else if (id == kFontSize)
            m_fFontSize = value->GetFloat();
        else if (id >= kFirstImage && id < kFirstImage + 6)
            SetFaceImage(id - kFirstImage + 1, value->GetPointer());
        else if (id == kShowAxisLabels)
            m_bShowAxisLabels = value->GetBool() != 0;
        else if (id >= kXAxisLabel && id < kXAxisLabel + 3)
            m_axisLabels[id - kXAxisLabel] = value->GetString();
    }
    SetAnchorOffset(offset[0], offset[1]);
    SetViewportSize(size[0], size[1]);
    return true;
}

// Writes every id that ApplyPropertyGroup reads, so the two must be extended together. The view is
// named as the target.
bool XJNavigationCube::GetPropertyGroup(XJPropertyGroupAPI& group, int viewID) const
{
    using namespace xjnavigation_cube;
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, viewID);
    group.SetBool(kEnable, m_bEnabled ? 1 : 0, true);
    group.SetInt(kAnchor, m_iAnchor, true);
    group.SetInt(kOffsetX, m_aiOffset[0], true);
    group.SetInt(kOffsetY, m_aiOffset[1], true);
    group.SetInt(kSizeX, m_aiSize[0], true);
    group.SetInt(kSizeY, m_aiSize[1], true);
    for (int i = 0; i < 6; ++i)
        group.SetString(kFirstName + i, m_faceNames[i], true);
    for (int i = 0; i < 3; ++i)
        group.SetColor(kXFaceColor + i, m_faceColors[i], true);
    group.SetBool(kShowAxisCross, m_bShowAxisCross ? 1 : 0, true);
    for (int i = 0; i < 3; ++i)
        group.SetColor(kXAxisColor + i, m_axisColors[i], true);
    group.SetFloat(kFontSize, m_fFontSize, true);
    // Faces without an image are written too, as null pointers, so applying the group elsewhere
    // also clears images there.
    for (int i = 0; i < 6; ++i)
        group.SetPointer(kFirstImage + i, m_apFaceImages[i].Get(), true);
    group.SetBool(kShowAxisLabels, m_bShowAxisLabels ? 1 : 0, true);
    for (int i = 0; i < 3; ++i)
        group.SetString(kXAxisLabel + i, m_axisLabels[i], true);
    return true;
}
