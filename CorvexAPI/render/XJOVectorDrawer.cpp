/*
 * Draws many vectors in one pass, either as lit 3D glyphs or as lines with arrow heads. In 3D a
 * glyph one unit long is tessellated and kept until the wanted parameters differ from the built
 * ones; each vector then draws it through a matrix that turns, scales and places it. BeginDraw
 * prepares the GL state and the glyph's source, DrawVector runs once per vector, and EndDraw
 * closes an open line batch and takes the array state back. Settings that this pairing depends on
 * are locked meanwhile. Filter, clamp, scale and offset act in TransformVector, which the caller
 * applies itself, as DrawVector takes its vector as final.
 */
#include "XJOVectorDrawer.h"

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOGLExtensions.h"
#include "XJOIFS.h"
#include "XJORenderContext.h"
#include "XJOShapes.h"

#include <GL/gl.h>

#include <cmath>

namespace XJVectorDrawerImpl
{

// Shared by tubes, cones and discs, so that the rims of adjoining pieces have the same division.
// More slices mean more nodes, which BuildGlyph limits.
const int kGlyphSlices = 20;

// Types with a 3D shape of their own. Type 4 exists only for lines, so SetGlyphParams turns it
// into 0, the plain cylinder.
bool IsGlyphType(int type)
{
    return (type >= 0 && type <= 3) || (type >= 101 && type <= 105);
}

// One piece of the glyph along z from a to b: a frustum (or cylinder) with
// the caps asked for.
bool AddTube(XJIFS& faces, XJNodes& nodes, float a, float b, float r0, float r1, bool capA,
             bool capB)
{
    XJIFS f;
    XJNodes n;
    return XJCreateTubeBetween(XJVector(0.0f, 0.0f, a), XJVector(0.0f, 0.0f, b), kGlyphSlices, true,
                               capA, capB, r0, r1, f, n, 1) &&
           XJAppendShape(faces, nodes, f, n, XJVector(0.0f, 0.0f, 0.0f));
}

// A cone with its base of radius r at a and its apex at b, base closed.
bool AddCone(XJIFS& faces, XJNodes& nodes, float a, float b, float r)
{
    XJIFS f;
    XJNodes n;
    return XJCreateConeBetween(XJVector(0.0f, 0.0f, a), XJVector(0.0f, 0.0f, b), kGlyphSlices, true,
                               true, false, r, f, n) &&
           XJAppendShape(faces, nodes, f, n, XJVector(0.0f, 0.0f, 0.0f));
}

bool AddDisc(XJIFS& faces, XJNodes& nodes, float z, float r, bool facingUp)
{
    XJIFS f;
    XJNodes n;
    return XJCreateDisc(kGlyphSlices, !facingUp, &f, n, r) &&
           XJAppendShape(faces, nodes, f, n, XJVector(0.0f, 0.0f, z));
}

// The glyph of unit length along +z (centred on the origin for the types
// above 100).
bool Tessellate(const XJVectorGlyphParams& p, XJIFS& faces, XJNodes& nodes)
{
    // Heads are cut out of the unit length, not added to it, so the tip lands exactly on the
    // vector's end. With L = 0.2, type 1 has its shaft from 0 to 0.8 and its cone from 0.8 to 1;
    // type 3 has cones from 0.6 to 0.8 and from 0.8 to 1.
    const float r = p.m_fShaftRadius, R = p.m_fHeadRadius, L = p.m_fHeadLength;
    switch (p.m_iType)
    {
    case 1:
        return AddTube(faces, nodes, 0.0f, 1.0f - L, r, r, true, false) &&
               AddCone(faces, nodes, 1.0f - L, 1.0f, R);
    case 2:
        // The head is a tube that widens from r to R and is closed at the wide end. Both pieces
        // have radius r at the joint, so neither needs a cap there.
        return AddTube(faces, nodes, 0.0f, 1.0f - L, r, r, true, false) &&
               AddTube(faces, nodes, 1.0f - L, 1.0f, r, R, false, true);
    case 3:
        return AddTube(faces, nodes, 0.0f, 1.0f - 2.0f * L, r, r, true, false) &&
               AddCone(faces, nodes, 1.0f - 2.0f * L, 1.0f - L, R) &&
               AddCone(faces, nodes, 1.0f - L, 1.0f, R);
    case 101:
    {
        // Half the shaft length: L = 0.2 gives 0.3, and the heads fill 0.3 to 0.5 on both sides of
        // the origin.
        const float h = 0.5f * (1.0f - 2.0f * L);
        return AddTube(faces, nodes, -h, h, r, r, false, false) &&
               AddCone(faces, nodes, h, 0.5f, R) && AddCone(faces, nodes, -h, -0.5f, R);
    }
    case 102:
    {
        const float h = 0.5f * (1.0f - 2.0f * L);
        return AddTube(faces, nodes, -h, h, r, r, false, false) &&
               AddTube(faces, nodes, h, 0.5f, r, R, false, true) &&
               AddTube(faces, nodes, -h, -0.5f, r, R, false, true);
    }
    case 103:
    {
        // Two cones at each end take 2L there: L = 0.2 gives 0.1, with cones from 0.1 to 0.3 and
        // from 0.3 to 0.5, mirrored below the origin.
        const float h = 0.5f * (1.0f - 4.0f * L);
        return AddTube(faces, nodes, -h, h, r, r, false, false) &&
               AddCone(faces, nodes, h, h + L, R) && AddCone(faces, nodes, h + L, 0.5f, R) &&
               AddCone(faces, nodes, -h, -h - L, R) && AddCone(faces, nodes, -h - L, -0.5f, R);
    }
    case 104:
        return AddTube(faces, nodes, -0.5f, 0.5f, r, r, true, true);
    case 105:
        // The discs stand in for caps, each facing away from the middle, so the tube is built
        // without any.
        return AddTube(faces, nodes, -0.5f, 0.5f, r, r, false, false) &&
               AddDisc(faces, nodes, 0.5f, R, true) && AddDisc(faces, nodes, -0.5f, R, false);
    default:
        return AddTube(faces, nodes, 0.0f, 1.0f, r, r, true, true);
    }
}

// Signed bytes are not symmetric about zero: 127 becomes 1 and -128 becomes -1, so neither end
// leaves the range.
float UnpackNormal(signed char c)
{
    return c >= 0 ? float(c) / 127.0f : float(c) / 128.0f;
}

} // namespace XJVectorDrawerImpl

using namespace XJVectorDrawerImpl;

XJVectorDrawer::XJVectorDrawer(int id, const XJString& name)
    : XJContextObject(id, name), m_b3D(true), m_iLineWidth(1), m_iVectorType(1), m_fArrowSize(1.0f),
      m_bFilter(false), m_fFilterMin2(0.0f), m_fFilterMax2(0.0f), m_bClamp(false),
      m_fClampMin(0.0f), m_fClampMax(0.0f), m_fClampMin2(0.0f), m_fClampMax2(0.0f), m_fScale(1.0f),
      m_offset(0.0f, 0.0f, 0.0f), m_bOffset(false), m_fNullSquared(1e-30f), m_bNullPoints(false),
      m_iPointSize(1), m_iRenderMode(0), m_pDrawingOn(nullptr), m_bSavedTwoSided(false),
      m_bSavedNormalize(false), m_iNumNullVectors(0), m_iNumArrows(0), m_vertexBuffer(true),
      m_normalBuffer(true), m_indexBuffer(false), m_bLinesOpen(false)
{
    // Marks the glyph as not built, so that the first 3D BeginDraw tessellates it.
    m_built.Invalidate();
}

XJVectorDrawer::~XJVectorDrawer() = default;

// Needs the context and must come before destruction. The glyph in memory stays, so a later
// BeginDraw can upload it again.
void XJVectorDrawer::Release(XJRenderContext* renderContext)
{
    m_vertexBuffer.Release(renderContext);
    m_normalBuffer.Release(renderContext);
    m_indexBuffer.Release(renderContext);
}

// Fixed while drawing, because EndDraw looks at the same flag to decide what BeginDraw has to have
// undone.
void XJVectorDrawer::SetDraw3D(bool on)
{
    if (!IsDrawing())
        m_b3D = on;
}

// Acts on lines only; the 3D glyph follows when SetGlyphFromLineStyle is called.
void XJVectorDrawer::SetLineStyle(int lineWidth, int vectorType, float arrowSize)
{
    if (IsDrawing())
        return;
    m_iLineWidth = lineWidth;
    m_iVectorType = vectorType;
    m_fArrowSize = arrowSize;
}

void XJVectorDrawer::SetGlyphParams(int type, float shaftRadius, float headRadius, float headLength)
{
    if (IsDrawing())
        return;
    // Only the wanted parameters change; the next 3D BeginDraw compares them with the built ones.
    // The tests below turn negative sizes and NaN into 0.
    m_wanted.m_iType = IsGlyphType(type) ? type : 0;
    m_wanted.m_fShaftRadius = shaftRadius > 0.0f ? shaftRadius : 0.0f;
    m_wanted.m_fHeadRadius = headRadius > 0.0f ? headRadius : 0.0f;
    m_wanted.m_fHeadLength = headLength > 0.0f ? headLength : 0.0f;
}

void XJVectorDrawer::SetGlyphFromLineStyle()
{
    if (IsDrawing())
        return;
    // The shaft radius grows by 0.0125 per unit of line width and is held between 0.02 and 0.07:
    // width 1 gives 0.02, width 3 gives 0.045, and from width 5 on it stays at 0.07.
    float shaft = float(m_iLineWidth - 1) * 0.25f * 0.05f + 0.02f;
    shaft = shaft < 0.02f ? 0.02f : (shaft > 0.07f ? 0.07f : shaft);
    SetGlyphParams(m_iVectorType, shaft, 0.07f * m_fArrowSize, 0.2f * m_fArrowSize);
}

bool XJVectorDrawer::SetFilterRange(float min, float max)
{
    // Negated comparisons refuse NaN as well; a refused range leaves the old one in place.
    if (!(min >= 0.0f) || !(min <= max))
        return false;
    // Kept squared, so that TransformVector can test a vector without a square root. Setting the
    // range does not switch the filter on.
    m_fFilterMin2 = min * min;
    m_fFilterMax2 = max * max;
    return true;
}

bool XJVectorDrawer::SetClampRange(float min, float max)
{
    if (!(min >= 0.0f) || !(min <= max))
        return false;
    // The plain limits are kept beside the squares, because clamping needs them as target lengths.
    m_fClampMin = min;
    m_fClampMax = max;
    m_fClampMin2 = min * min;
    m_fClampMax2 = max * max;
    return true;
}

bool XJVectorDrawer::SetScaleFactor(float s)
{
    // Zero is accepted and shrinks vectors to nothing; negative factors and NaN are refused.
    if (!(s >= 0.0f))
        return false;
    m_fScale = s;
    return true;
}

// The offset is added to the vector itself, not to the point where it is drawn. The flag spares
// TransformVector the addition when it is zero.
void XJVectorDrawer::SetDisplayOffset(const XJVector& offset)
{
    m_offset = offset;
    m_bOffset = offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f;
}

void XJVectorDrawer::SetNullThreshold(float t)
{
    // Squared to match the squared lengths it is compared with. At threshold 0 a zero vector still
    // counts as null, because DrawVector asks for a length strictly above it.
    m_fNullSquared = t < 0.0f ? 0.0f : t * t;
}

void XJVectorDrawer::SetNullVectorPoints(bool on, int pointSize)
{
    m_bNullPoints = on;
    m_iPointSize = pointSize > 0 ? pointSize : 1;
}

bool XJVectorDrawer::GetFilter(float* min, float* max) const
{
    // Taken back from the square, so rounding can make it differ slightly from the value that was
    // set.
    if (min)
        *min = std::sqrt(m_fFilterMin2);
    if (max)
        *max = std::sqrt(m_fFilterMax2);
    return m_bFilter;
}

bool XJVectorDrawer::GetClamp(float* min, float* max) const
{
    if (min)
        *min = m_fClampMin;
    if (max)
        *max = m_fClampMax;
    return m_bClamp;
}

// Invalidating the built parameters along with the arrays makes the next 3D BeginDraw build again.
void XJVectorDrawer::ClearGlyph()
{
    m_vertices.Free();
    m_normals.Free();
    m_indices.Free();
    m_intIndices.Free();
    m_built.Invalidate();
}

// Clears first and records the parameters last, so any failure in between leaves an empty glyph
// that counts as not built.
bool XJVectorDrawer::BuildGlyph()
{
    ClearGlyph();
    XJIFS faces;
    XJNodes* nodes = new (std::nothrow) XJNodes();
    if (!nodes)
        return false;
    XJDisplayNodes display;
    display.SetNodes(nodes);
    if (!Tessellate(m_wanted, faces, *nodes) ||
        !faces.ComputeNormals(&display, false, nullptr, 3.1415927f))
        return false;
    const int n = nodes->GetNumNodes();
    const XJNormals* normals = display.GetNodeNormals();
    // One index picks both a position and a normal, so there must be exactly one normal per node.
    // The node limit matters because the indices are stored in 16 bits.
    if (n > kMaxGlyphNodes || !normals || normals->GetNumNormals() != n ||
        !m_vertices.SetData(*nodes->GetCoordinateArray()) || !m_normals.SetSize(n))
    {
        ClearGlyph();
        return false;
    }
    const signed char* packed = normals->GetNormals();
    for (int i = 0; i < n; ++i)
        m_normals.SetGrow(i, XJVector(UnpackNormal(packed[3 * i]), UnpackNormal(packed[3 * i + 1]),
                                      UnpackNormal(packed[3 * i + 2])));
    // Keeps the 16-bit list that GL draws from and an int copy of it in step.
    auto corner = [&](int node) {
        return m_indices.SetGrow(m_indices.GetNumItems(), uint16_t(node)) && m_intIndices.Add(node);
    };
    for (int i = 0; i < faces.GetNumPolygons(); ++i)
    {
        const int* p = faces.GetPolygonNodes(i);
        const int count = faces.GetPolygonNodeCount(i);
        bool ok = true;
        // A quad is split along the diagonal from its first to its third corner: 0 1 2 3 becomes 0
        // 1 2 and 2 3 0, which keeps the winding. Polygons with other corner counts add nothing.
        if (count == 3)
            ok = corner(p[0]) && corner(p[1]) && corner(p[2]);
        else if (count == 4)
            ok = corner(p[0]) && corner(p[1]) && corner(p[2]) && corner(p[2]) && corner(p[3]) &&
                 corner(p[0]);
        if (!ok)
        {
            ClearGlyph();
            return false;
        }
    }
    m_built = m_wanted;
    return true;
}

// Sends the glyph at 12 bytes per position or normal and 2 per index. A false result makes
// BeginDraw fall back to vertex arrays.
bool XJVectorDrawer::UploadBuffers(XJRenderContext* rc)
{
    XJOGLExtensions* e = rc ? rc->GetGLExtensions() : nullptr;
    const int n = m_vertices.GetNumItems();
    if (!XJOGLExtensions::HasVertexBufferObjects(e) || n != m_normals.GetNumItems() || n <= 0 ||
        m_indices.GetNumItems() <= 2)
        return false;
    return m_vertexBuffer.Upload(rc, unsigned(n) * 12u, m_vertices.GetData(), GL_DYNAMIC_DRAW) &&
           m_normalBuffer.Upload(rc, unsigned(n) * 12u, m_normals.GetData(), GL_DYNAMIC_DRAW) &&
           m_indexBuffer.Upload(rc, unsigned(m_indices.GetNumItems()) * 2u, m_indices.GetData(),
                                GL_DYNAMIC_DRAW);
}

// Must be matched by EndDraw; a second call in between is refused. In line mode it sets only
// widths and counters and needs no glyph.
bool XJVectorDrawer::BeginDraw(XJDrawContext* dc, int renderMode)
{
    if (!dc || IsDrawing())
        return false;
    m_iNumNullVectors = 0;
    m_iNumArrows = 0;
    dc->SetPointSize(m_iPointSize);
    XJRenderContext* rc = dc->GetRenderContext();
    if (!m_b3D)
    {
        dc->SetLineWidth(m_iLineWidth);
        m_pDrawingOn = rc;
        return true;
    }
    // Fails before drawing counts as begun and before any array is enabled, so there is nothing to
    // undo.
    if (!m_wanted.IsEqual(m_built) && !BuildGlyph())
        return false;
    XJOGLExtensions* e = rc ? rc->GetGLExtensions() : nullptr;
    m_iRenderMode =
        renderMode != kChooseMode
            ? renderMode
            : (XJOGLExtensions::HasVertexBufferObjects(e) ? kBufferObjects : kVertexArrays);
    m_pDrawingOn = rc;
    if (m_iRenderMode == kBufferObjects)
    {
        // The mode is changed for real, so that DrawGlyph and EndDraw follow the path actually
        // taken.
        if (!UploadBuffers(rc))
            m_iRenderMode = kVertexArrays;
        else
        {
            // A pointer call remembers the array buffer bound at that moment, so each buffer is
            // bound just before its own call.
            XJVBOSet::BindBuffer(rc, m_normalBuffer);
            glNormalPointer(GL_FLOAT, 0, nullptr);
            XJVBOSet::BindBuffer(rc, m_vertexBuffer);
            glVertexPointer(3, GL_FLOAT, 0, nullptr);
            glEnableClientState(GL_NORMAL_ARRAY);
            glEnableClientState(GL_VERTEX_ARRAY);
            // Stays bound until EndDraw, because DrawGlyph passes a null index pointer that means
            // the start of this buffer.
            XJVBOSet::BindBuffer(rc, m_indexBuffer);
        }
    }
    // A test of its own rather than an else, so that a failed upload arrives here too.
    if (m_iRenderMode == kVertexArrays)
    {
        // GL reads these arrays during each draw call, so they must not be changed or freed before
        // EndDraw.
        glNormalPointer(GL_FLOAT, 0, m_normals.GetData());
        glVertexPointer(3, GL_FLOAT, 0, m_vertices.GetData());
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    // Remembered for EndDraw. Normalizing is needed because the glyph matrix scales by the
    // vector's length and would stretch the normals with it.
    m_bSavedTwoSided = dc->GetCachedState(XJDrawContext::kTwoSidedLighting) == 1;
    m_bSavedNormalize = dc->GetCachedState(XJDrawContext::kNormalize) == 1;
    dc->SetTwoSidedLighting(false);
    dc->SetNormalize(true);
    dc->SetSmoothShading(true);
    return true;
}

// Works in a fixed order: offset, filter, clamp, scale. Filter and clamp therefore see the length
// with the offset but before scaling. False means do not draw; out may have been written by then,
// so its contents count only on true.
bool XJVectorDrawer::TransformVector(const XJVector& v, XJVector* out) const
{
    float d = v.x * v.x + v.y * v.y + v.z * v.z;
    // Also false for NaN.
    if (!(d < 2.99e38f))
        return false;
    XJVector local;
    XJVector& w = out ? *out : local;
    w = v;
    if (m_bOffset)
    {
        w += m_offset;
        d = w.x * w.x + w.y * w.y + w.z * w.z;
    }
    if (m_bFilter && (d < m_fFilterMin2 || d > m_fFilterMax2))
        return false;
    const float s2 = m_fScale * m_fScale;
    float e = d * s2;
    // Example with scale 2 and clamp range 1 to 3: a vector of length 6 has d = 36, above 9, so
    // the target is 3. The factor is 2 * 3 / 6 = 1 and the result has length 6, the clamped 3
    // times the scale.
    if (m_bClamp && (d < m_fClampMin2 || d > m_fClampMax2))
    {
        const float length = std::sqrt(d);
        // A zero vector has no direction to stretch to the minimum, and dividing by its length
        // must be avoided.
        if (length == 0.0f)
        {
            w.Set(0.0f, 0.0f, 0.0f);
            e = 0.0f;
        }
        else
        {
            const float target = d < m_fClampMin2 ? m_fClampMin : m_fClampMax;
            e = target * target * s2;
            w *= m_fScale * target / length;
        }
    }
    else
        w *= m_fScale;
    // e is the squared length after scaling. Null vectors still pass when points are wanted,
    // because DrawVector marks them.
    return e >= m_fNullSquared || m_bNullPoints;
}

// Draws the unit glyph under the current matrix, relying on the arrays or buffers BeginDraw set up
// for the chosen mode.
void XJVectorDrawer::DrawGlyph(XJDrawContext* dc)
{
    const int count = m_indices.GetNumItems();
    XJOGLExtensions* e =
        dc->GetRenderContext() ? dc->GetRenderContext()->GetGLExtensions() : nullptr;
    if (m_iRenderMode == kImmediate)
    {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < count; ++i)
        {
            const int k = m_indices[i];
            // Passing the address of x relies on a vector being three floats in a row. The normal
            // comes first, as glVertex takes the normal current at that time.
            glNormal3fv(&m_normals[k].x);
            glVertex3fv(&m_vertices[k].x);
        }
        glEnd();
    }
    else if (m_iRenderMode == kVertexArrays)
    {
        // The range call also tells GL that the indices lie between 0 and the last vertex.
        if (XJOGLExtensions::HasOpenGL12(e))
            e->glDrawRangeElements(GL_TRIANGLES, 0, GLuint(m_vertices.GetNumItems() - 1), count,
                                   GL_UNSIGNED_SHORT, m_indices.GetData());
        else
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, m_indices.GetData());
    }
    else if (m_iRenderMode == kBufferObjects)
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
}

bool XJVectorDrawer::GlyphMatrix(const XJVector& p, const XJVector& v, float m[16])
{
    // Zero length and NaN are both refused, before the division below; m is then left unset.
    const float l = v.GetLength();
    if (!(l > 0.0f))
        return false;
    // The turn that takes the glyph axis +z to the vector, as the
    // quaternion (z x u, 1 + z . u); straight down it degenerates, so the
    // half turn about y serves there.
    const XJVector u = v * (1.0f / l);
    // For v = (2, 0, 0), u is (1, 0, 0) and the quaternion is (0, 1, 0, 1). The third matrix
    // column becomes (1, 0, 0), so after scaling by 2 the glyph's tip at z = 1 lands on v.
    float qx = -u.y, qy = u.x, qz = 0.0f, qw = 1.0f + u.z;
    if (v.z < 0.0f && std::fabs(v.x) < 1e-10f && std::fabs(v.y) < 1e-10f)
    {
        qx = 0.0f;
        qy = 1.0f;
        qz = 0.0f;
        qw = 0.0f;
    }
    // Dividing by the squared norm makes it unnecessary to normalize the quaternion first.
    const float s = 2.0f / (qx * qx + qy * qy + qz * qz + qw * qw);
    const float r[16] = {1.0f - s * (qy * qy + qz * qz),
                         s * (qx * qy + qw * qz),
                         s * (qx * qz - qw * qy),
                         0.0f,
                         s * (qx * qy - qw * qz),
                         1.0f - s * (qx * qx + qz * qz),
                         s * (qy * qz + qw * qx),
                         0.0f,
                         s * (qx * qz + qw * qy),
                         s * (qy * qz - qw * qx),
                         1.0f - s * (qx * qx + qy * qy),
                         0.0f,
                         p.x,
                         p.y,
                         p.z,
                         1.0f};
    // Column-major order: the three axis columns are scaled by the length, so radii grow with it
    // too. The last column is the position and must stay unscaled.
    for (int i = 0; i < 16; ++i)
        m[i] = i < 12 && i % 4 != 3 ? r[i] * l : r[i];
    return true;
}

// Has to run before state changes or another glBegin, which GL does not allow inside an open
// batch.
void XJVectorDrawer::CloseLines()
{
    if (m_bLinesOpen)
        glEnd();
    m_bLinesOpen = false;
}

// Plain lines of consecutive vectors share one batch: models carry
// millions of them.
void XJVectorDrawer::LineTo(const XJVector& a, const XJVector& b)
{
    // The batch is left open for the next vector; CloseLines ends it when something else is drawn,
    // or at EndDraw.
    if (!m_bLinesOpen)
        glBegin(GL_LINES);
    m_bLinesOpen = true;
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
}

// Expects a vector that is already transformed, and does nothing outside BeginDraw and EndDraw.
void XJVectorDrawer::DrawVector(XJDrawContext* dc, const XJVector& p, const XJVector& v)
{
    if (!IsDrawing() || !dc)
        return;
    const float d = v.x * v.x + v.y * v.y + v.z * v.z;
    // Written so that NaN also lands among the null vectors.
    if (!(d > m_fNullSquared))
    {
        ++m_iNumNullVectors;
        if (m_bNullPoints)
        {
            // The point needs a batch and a lighting state of its own, so pending lines are ended
            // first.
            CloseLines();
            dc->SetLighting(false);
            glBegin(GL_POINTS);
            glVertex3f(p.x, p.y, p.z);
            glEnd();
        }
        return;
    }
    if (m_b3D)
    {
        float m[16];
        if (!GlyphMatrix(p, v, m))
            return;
        // The glyph matrix is multiplied onto the current one and popped again, so it does not
        // carry over to the next vector.
        glPushMatrix();
        glMultMatrixf(m);
        dc->SetLighting(true);
        DrawGlyph(dc);
        ++m_iNumArrows;
        glPopMatrix();
        return;
    }
    // Before any batch opens: no state changes inside it.
    if (!m_bLinesOpen)
        dc->SetLighting(false);
    const int type = m_iVectorType;
    // Type 0 is a bare line and stays in the shared batch; the others end it so that the arrow
    // head is drawn outside. Types outside both ranges draw nothing.
    if (type >= 0 && type <= 4)
    {
        const XJVector end = p + v;
        LineTo(p, end);
        if (type >= 1)
        {
            CloseLines();
            XJDrawArrow(p, end, type, m_fArrowSize);
        }
    }
    else if (type >= 101 && type <= 105)
    {
        // Centred types reach half the vector to each side: p = (1, 0, 0) and v = (4, 0, 0) give a
        // line from x = -1 to x = 3. The heads point outward from p; type 104 has none and stays
        // in the batch.
        const XJVector half = v * 0.5f;
        const XJVector a = p - half, b = p + half;
        LineTo(a, b);
        if (type != 104)
        {
            CloseLines();
            XJDrawArrow(p, b, type, m_fArrowSize);
            XJDrawArrow(p, a, type, m_fArrowSize);
        }
    }
}

// Ends the last line batch, which would otherwise stay open. Without a draw context the arrays are
// still switched off, but the lighting state is not put back.
void XJVectorDrawer::EndDraw(XJDrawContext* dc)
{
    if (!IsDrawing())
        return;
    CloseLines();
    XJRenderContext* rc = m_pDrawingOn;
    m_pDrawingOn = nullptr;
    // Immediate mode and line mode enabled no arrays, so there is nothing to disable for them.
    if (m_b3D && (m_iRenderMode == kVertexArrays || m_iRenderMode == kBufferObjects))
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // Both targets go back to 0, or pointers to plain memory passed later would be taken as
        // buffer offsets.
        if (m_iRenderMode == kBufferObjects)
            XJVBOSet::UnbindAll(rc);
    }
    if (m_b3D && dc)
    {
        dc->SetTwoSidedLighting(m_bSavedTwoSided);
        dc->SetNormalize(m_bSavedNormalize);
    }
}
