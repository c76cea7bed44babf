// The GL state cache of the draw context, its stipple tables, the texture
// lists frame sets keep and the texture coordinates of textured parts.
#include "XJODrawContext.h"

#include "XJOConstants.h"
#include "XJODisplayGeometry.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGLExtensions.h"
#include "XJORGBImage.h"
#include "XJORenderContext.h"

#include <GL/gl.h>

namespace XJDrawContextStateImpl
{
// Arguments for glLineStipple. GL reads the pattern from its lowest bit upward and repeats each
// bit factor times, so an entry with factor 2 spans 32 pixels before it repeats.
struct LineStipple
{
    int factor;
    unsigned short pattern;
};

// Entry 0 is a solid line. GetLineStipplePattern does not hand it out, because index 0 means
// stippling is off. As an example, {1, 0x00FF} draws eight pixels and then skips eight.
const LineStipple kLineStipples[9] = {{1, 0xFFFF}, {1, 0x8888}, {1, 0x3333}, {1, 0x0F0F},
                                      {1, 0x00FF}, {1, 0x07C1}, {1, 0x1F11}, {2, 0x1C47},
                                      {1, 0xAAAA}};

// Ordered dither: mask k sets the pixels whose threshold is at most k.
const int kThreshold[4][4] = {{1, 9, 3, 11}, {13, 5, 15, 7}, {4, 12, 2, 10}, {16, 8, 14, 6}};

// Holds all the masks, built once by the constructor. Mask k sets k of the 16 pixels in each 4 x 4
// cell, so mask 0 is empty, mask 8 is half filled and mask 16 is solid.
struct PolygonStipples
{
    // A mask is 32 rows of 4 bytes, the 128 bytes glPolygonStipple reads.
    unsigned char masks[17][128];
    PolygonStipples()
    {
        for (int k = 0; k <= 16; ++k)
        {
            for (int y = 0; y < 32; ++y)
            {
                for (int b = 0; b < 4; ++b)
                {
                    unsigned char byte = 0;
                    for (int bit = 0; bit < 8; ++bit)
                    {
                        // The threshold cell repeats every four pixels both ways. For mask 4 and
                        // row 0 the thresholds 1 and 3 pass, which sets x = 0, 2, 4 and 6 and
                        // gives the byte 0xAA.
                        const int x = b * 8 + bit;
                        // The leftmost pixel goes into the highest bit, GL's default bit order for
                        // stipple masks.
                        if (kThreshold[y % 4][x % 4] <= k)
                            byte |= static_cast<unsigned char>(0x80 >> bit);
                    }
                    masks[k][y * 4 + b] = byte;
                }
            }
        }
    }
};

// The table is built on the first call and lives until the program ends, so mask pointers taken
// from it stay valid.
const PolygonStipples& Stipples()
{
    static const PolygonStipples stipples;
    return stipples;
}

// Sends the switch without looking at the cache. Callers ask ChangeState first.
void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
} // namespace XJDrawContextStateImpl

// Accepts 1 to 8. For any other index it returns false and leaves both outputs untouched.
bool XJDrawContext::GetLineStipplePattern(int index, int* factor, unsigned short* pattern)
{
    if (index < 1 || index > 8)
        return false;
    *factor = XJDrawContextStateImpl::kLineStipples[index].factor;
    *pattern = XJDrawContextStateImpl::kLineStipples[index].pattern;
    return true;
}

// Returns 128 bytes inside the shared table, which the caller must not free, or null outside 0 to
// 16.
const unsigned char* XJDrawContext::GetPolygonStippleMask(int index)
{
    if (index < 0 || index > 16)
        return nullptr;
    return XJDrawContextStateImpl::Stipples().masks[index];
}

// Forgets what GL is believed to hold and sends nothing. Call it when GL state may have changed
// without going through these setters; otherwise they would skip calls that are needed.
void XJDrawContext::ResetStateCache()
{
    // 255 stands for unknown. It differs from both 0 and 1, so the next setter reaches GL
    // whichever way it switches.
    for (uint8_t& s : m_state)
        s = 255;
    m_pointSize = 0;
    m_lineWidth = 0;
    m_colorMaterialMode = 0;
    m_depthFunc = 0;
    // Stipple index 0 is a real value for lines and polygons alike, so unknown has to be -1 here.
    m_lineStipple = -1;
    m_polygonStipple = -1;
    // With this flag false, IsListCallNeeded answers true whatever the id and the in-use flag
    // hold.
    m_bLastListValid = false;
    m_lastListID = 0;
    m_bLastListInUse = true;
    m_textureMapping = kTextureAuto;
    m_textureScale.Set(1.0f, 1.0f, 1.0f);
    m_textureScaleST[0] = m_textureScaleST[1] = 1.0f;
    m_textureBox = XJBoundingBox();
}

// Records the wanted value and tells whether GL must be told. The cache is already updated on
// return, so a caller that gets true has to send the call or the two drift apart. After a reset,
// ChangeState(kFog, false) gives true once and then false.
bool XJDrawContext::ChangeState(int state, bool on)
{
    const uint8_t value = on ? 1 : 0;
    if (m_state[state] == value)
        return false;
    m_state[state] = value;
    return true;
}

void XJDrawContext::SetSmoothShading(bool on)
{
    if (ChangeState(kSmoothShading, on))
        glShadeModel(on ? GL_SMOOTH : GL_FLAT);
}

void XJDrawContext::SetLighting(bool on)
{
    if (ChangeState(kLighting, on))
        XJDrawContextStateImpl::Enable(GL_LIGHTING, on);
}

void XJDrawContext::SetNormalize(bool on)
{
    if (ChangeState(kNormalize, on))
        XJDrawContextStateImpl::Enable(GL_NORMALIZE, on);
}

void XJDrawContext::SetTwoSidedLighting(bool on)
{
    if (ChangeState(kTwoSidedLighting, on))
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? 1 : 0);
}

void XJDrawContext::SetColorMaterial(bool on)
{
    if (ChangeState(kColorMaterial, on))
        XJDrawContextStateImpl::Enable(GL_COLOR_MATERIAL, on);
}

void XJDrawContext::SetDither(bool on)
{
    if (ChangeState(kDither, on))
        XJDrawContextStateImpl::Enable(GL_DITHER, on);
}

void XJDrawContext::SetDepthTest(bool on)
{
    if (ChangeState(kDepthTest, on))
        XJDrawContextStateImpl::Enable(GL_DEPTH_TEST, on);
}

void XJDrawContext::SetDepthMask(bool on)
{
    if (ChangeState(kDepthMask, on))
        glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void XJDrawContext::SetColorMask(bool on)
{
    if (ChangeState(kColorMask, on))
    {
        const GLboolean v = on ? GL_TRUE : GL_FALSE;
        glColorMask(v, v, v, v);
    }
}

// Line smoothing and blending share GL_BLEND: neither switches it off
// while the other still needs it.
void XJDrawContext::SetLineSmooth(bool on)
{
    if (!ChangeState(kLineSmooth, on))
        return;
    if (on)
    {
        glEnable(GL_LINE_SMOOTH);
        // Smoothing writes its coverage into alpha, so it shows only with alpha blending on.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        return;
    }
    glDisable(GL_LINE_SMOOTH);
    // Unknown (255) counts as not needed here, so right after a cache reset GL_BLEND does get
    // switched off.
    if (m_state[kBlending] != 1)
        glDisable(GL_BLEND);
}

void XJDrawContext::SetBlending(bool on)
{
    if (!ChangeState(kBlending, on))
        return;
    if (on)
    {
        // The same blend function as in SetLineSmooth, so the two can be on together and be
        // switched on in either order.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        return;
    }
    if (m_state[kLineSmooth] != 1)
        glDisable(GL_BLEND);
}

void XJDrawContext::SetFog(bool on)
{
    if (ChangeState(kFog, on))
        XJDrawContextStateImpl::Enable(GL_FOG, on);
}

void XJDrawContext::SetPolygonOffset(bool on)
{
    if (!ChangeState(kPolygonOffset, on))
        return;
    // The offset pushes filled polygons slightly away from the viewer, so that lines drawn on the
    // same surface pass the depth test. Lines and points are not shifted.
    XJDrawContextStateImpl::Enable(GL_POLYGON_OFFSET_FILL, on);
    if (on)
        glPolygonOffset(1.0f, 1.0f);
}

void XJDrawContext::SetTexture2D(bool on)
{
    if (ChangeState(kTexture2D, on))
        XJDrawContextStateImpl::Enable(GL_TEXTURE_2D, on);
}

void XJDrawContext::SetSphereMapping(bool on)
{
    if (!ChangeState(kSphereMapping, on))
        return;
    // S and T generation share one cache entry and must change together. While they are on, GL
    // ignores the s and t sent by glTexCoord2f.
    XJDrawContextStateImpl::Enable(GL_TEXTURE_GEN_S, on);
    XJDrawContextStateImpl::Enable(GL_TEXTURE_GEN_T, on);
    if (on)
    {
        const GLint mode = GL_SPHERE_MAP;
        glTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
        glTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    }
}

void XJDrawContext::SetTextureModulate(bool on)
{
    // Modulate multiplies the texture with the lit colour. Decal lays the texture over it, so an
    // opaque texel hides the shading.
    if (ChangeState(kTextureModulate, on))
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                  static_cast<float>(on ? GL_MODULATE : GL_DECAL));
}

void XJDrawContext::SetSeparateSpecular(bool on)
{
    // The colour control is OpenGL 1.2; older contexts keep single colour.
    XJOGLExtensions* e = m_pRenderContext ? m_pRenderContext->GetGLExtensions() : nullptr;
    if (!XJOGLExtensions::HasOpenGL12(e))
    {
        // Records single colour, GL's own default, without sending an enum that such a context
        // does not know.
        m_state[kSeparateSpecular] = 0;
        return;
    }
    if (ChangeState(kSeparateSpecular, on))
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                      on ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
}

void XJDrawContext::SetFrontFaceCW(bool on)
{
    if (ChangeState(kFrontFaceCW, on))
        glFrontFace(on ? GL_CW : GL_CCW);
}

void XJDrawContext::SetPointSize(int size)
{
    if (size == m_pointSize)
        return;
    glPointSize(static_cast<float>(size));
    m_pointSize = size;
}

void XJDrawContext::SetLineWidth(int width)
{
    if (width == m_lineWidth)
        return;
    glLineWidth(static_cast<float>(width));
    m_lineWidth = width;
}

void XJDrawContext::SetColorMaterialMode(unsigned int mode)
{
    if (mode == m_colorMaterialMode)
        return;
    glColorMaterial(GL_FRONT_AND_BACK, mode);
    m_colorMaterialMode = mode;
}

void XJDrawContext::SetDepthFunc(unsigned int func)
{
    if (func == m_depthFunc)
        return;
    glDepthFunc(func);
    m_depthFunc = func;
}

// Index 0 switches stippling off and 1 to 8 pick a table entry. Zero is tested first because the
// table lookup rejects it.
void XJDrawContext::SetLineStipple(int index)
{
    if (index == m_lineStipple)
        return;
    int factor = 1;
    unsigned short pattern = 0xFFFF;
    if (index == 0)
        glDisable(GL_LINE_STIPPLE);
    else if (GetLineStipplePattern(index, &factor, &pattern))
    {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(factor, pattern);
    }
    else
        return; // not in the table: nothing to send
    // An index outside the table has returned before this point, so the cache still describes what
    // GL holds.
    m_lineStipple = index;
}

void XJDrawContext::SetPolygonStipple(int index)
{
    if (index == m_polygonStipple)
        return;
    // 99 means no stippling. It is not the same as index 0, whose mask lets no pixel through.
    if (index == 99)
        glDisable(GL_POLYGON_STIPPLE);
    else if (const unsigned char* mask = GetPolygonStippleMask(index))
    {
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(mask);
    }
    else
        return; // not in the table
    m_polygonStipple = index;
}

// The colour, normal and vertex calls go straight to GL with no cache. They are legal between
// glBegin and glEnd, unlike the glEnable switches above.
void XJDrawContext::SetColor3ub(const unsigned char* rgb) { glColor3ubv(rgb); }
void XJDrawContext::SetColor3f(const float* rgb) { glColor3fv(rgb); }
void XJDrawContext::SetColor4f(const float* rgba) { glColor4fv(rgba); }
// GL maps signed bytes to the range -1 to 1, so 127 stands for a component of 1.
void XJDrawContext::SetNormal3b(const signed char* n)
{
    glNormal3bv(reinterpret_cast<const GLbyte*>(n));
}
void XJDrawContext::SetNormal3f(const float* n) { glNormal3fv(n); }
void XJDrawContext::EmitVertex3f(const float* v) { glVertex3fv(v); }

// ---------------------------------------------------------------------------

void XJDrawContext::SetDefaultState()
{
    // The test is against 0 and not for 1, so an unknown 255 is sent as well. Normalize, fog,
    // polygon offset and separate specular are not touched by this method.
    if (m_state[kSmoothShading] != 0)
    {
        glShadeModel(GL_FLAT);
        m_state[kSmoothShading] = 0;
    }
    SetLighting(false);
    if (m_state[kTwoSidedLighting] != 0)
    {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        m_state[kTwoSidedLighting] = 0;
    }
    SetColorMaterial(false);
    SetDither(true);
    SetDepthTest(true);
    if (m_state[kDepthMask] != 1)
    {
        glDepthMask(GL_TRUE);
        m_state[kDepthMask] = 1;
    }
    SetColorMask(true);
    // With smoothing and blending both on, this call leaves GL_BLEND alone because blending is
    // still 1. The next call then finds smoothing at 0 and switches it off.
    SetLineSmooth(false);
    SetBlending(false);
    SetTexture2D(false);
    SetSphereMapping(false);
    SetTextureModulate(false);
    // With enable false the index is ignored and no list is called.
    CallFrameSetDisplayList(false, -1);
    if (m_state[kFrontFaceCW] != 0)
    {
        glFrontFace(GL_CCW);
        m_state[kFrontFaceCW] = 0;
    }
    SetPointSize(1);
    SetLineWidth(1);
    SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
    SetDepthFunc(GL_LESS);
    SetLineStipple(0);
    SetPolygonStipple(99);
    m_textureMapping = kTextureAuto;
    m_textureScale.Set(1.0f, 1.0f, 1.0f);
    m_textureScaleST[0] = m_textureScaleST[1] = 1.0f;
    m_textureBox = XJBoundingBox();
    // Must follow SetColorMaterial(false): while GL_COLOR_MATERIAL is on, GL overrides material
    // values that track the current colour.
    XJGLMaterial().Apply();
    m_fontIndex = 0;
}

// Marks only the texture entries as unknown and sends nothing, so lighting, blending and the rest
// stay cached. The mapping, scale and box are not GL state but the inputs of
// ComputeTextureCoordinate, and they return to their defaults.
void XJDrawContext::ResetTextureStateCache()
{
    m_state[kTexture2D] = m_state[kSphereMapping] = m_state[kTextureModulate] =
        m_state[kSeparateSpecular] = 255;
    m_textureMapping = kTextureAuto;
    m_textureScale.Set(1.0f, 1.0f, 1.0f);
    m_textureScaleST[0] = m_textureScaleST[1] = 1.0f;
    m_textureBox = XJBoundingBox();
    ResetDisplayListCache();
}

// ---------------------------------------------------------------------------
// Texture lists of the current frame set.

void XJDrawContext::SetLastCalledList(unsigned int id, bool inUse)
{
    m_bLastListValid = true;
    m_lastListID = id;
    m_bLastListInUse = inUse;
}

// The in-use flag is part of the key. The same id counts as new when the flag has changed since
// the last call.
bool XJDrawContext::IsListCallNeeded(unsigned int id, bool inUse) const
{
    return !(m_bLastListValid && m_bLastListInUse == inUse && m_lastListID == id);
}

void XJDrawContext::BindFrameSetList(XJDisplayListArray* lists, int index)
{
    // An index the frame set never built a list for has nothing to bind.
    if (!lists || !lists->IsValidIndex(index))
        return;
    const unsigned int id = lists->GetListID(index);
    const bool inUse = lists->GetUseDisplayLists();
    if (!IsListCallNeeded(id, inUse))
        return;
    if (inUse)
        glCallList(id);
    // Recorded even when lists are not in use and nothing was called. If lists are switched on
    // later, the flag differs and the list is called then.
    SetLastCalledList(id, inUse);
}

// Turning the texture off keeps the last list on record. Turning it on again with the same index
// therefore skips glCallList and only enables texturing.
void XJDrawContext::CallFrameSetDisplayList(bool enable, int index)
{
    if (enable)
    {
        XJFrameSetDisplayLists* lists = GetCurrentFrameSetDisplayLists();
        if (lists)
            BindFrameSetList(&lists->m_legendTextureLists, index);
    }
    SetTexture2D(enable);
    SetSphereMapping(false);
}

// Returns true when the caller has to send texture coordinates. False means either that no texture
// was applied, in which case texturing is left as it was, or that environment mapping is on and GL
// generates the coordinates itself.
bool XJDrawContext::ApplyTexture(const XJPartTextureAttributes& attributes)
{
    XJRGBImage* image = attributes.GetImage();
    if (!attributes.IsEnabled() || !image || image->GetManagerIndex() < 0)
        return false;
    XJFrameSetDisplayLists* lists = GetCurrentFrameSetDisplayLists();
    // Has to come before the glTexParameteri calls, which act on the texture bound at that moment.
    if (lists)
        BindFrameSetList(&lists->m_imageTextureLists, image->GetManagerIndex());
    SetTexture2D(true);
    SetSphereMapping(attributes.IsEnvironmentMapping());
    SetTextureModulate(!attributes.IsDecal());
    // GL_CLAMP is the fallback for other wrap modes, and for clamp to edge in a context older than
    // OpenGL 1.2.
    GLint wrap = GL_CLAMP;
    if (attributes.GetWrapMode() == GL_REPEAT)
        wrap = GL_REPEAT;
    else if (attributes.GetWrapMode() == GL_CLAMP_TO_EDGE && m_pRenderContext &&
             m_pRenderContext->IsGLVersionAtLeast(1, 2))
        wrap = GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint filter = attributes.IsFilterNearest() ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Neither filter value uses mipmaps, so one image level is enough. GL's default minifying
    // filter would need the full chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    return !attributes.IsEnvironmentMapping();
}

// ---------------------------------------------------------------------------
// Texture coordinates.

bool XJDrawContext::ComputeTextureCoordinate(const float* coordinates, int vertexIndex,
                                             const XJNormals* polygonNormals, int normalIndex,
                                             const XJNormals* nodeNormals, int nodeIndex,
                                             float st[2]) const
{
    // Widened before the multiplication, since three times an index above 715827882 overflows a
    // 32-bit int.
    const float* v = coordinates + 3 * static_cast<long long>(vertexIndex);
    const float x = v[0], y = v[1], z = v[2];
    const XJVector& mn = m_textureBox.min;
    const XJVector& mx = m_textureBox.max;
    const float sx = m_textureScale.x, sy = m_textureScale.y, sz = m_textureScale.z;
    const float ss = m_textureScaleST[0], tt = m_textureScaleST[1];
    switch (m_textureMapping)
    {
    // Plane mappings measure from the minimum corner of the box. With x = 5, a minimum of 2, sx =
    // 0.5 and ss = 2, s becomes (5 - 2) * 0.5 * 2 = 3.
    case kTexturePlaneXY:
        st[0] = (x - mn.x) * sx * ss;
        st[1] = (y - mn.y) * sy * tt;
        return true;
    case kTexturePlaneXZ:
        st[0] = (x - mn.x) * sx * ss;
        st[1] = (z - mn.z) * sz * tt;
        return true;
    case kTexturePlaneYZ:
        st[0] = (y - mn.y) * sy * ss;
        st[1] = (z - mn.z) * sz * tt;
        return true;
    // Does not use the box. Adding z to both keeps the texture varying on faces that run along z.
    case kTextureAuto:
        st[0] = (x * sx + z * sz) * ss;
        st[1] = (y * sy + z * sz) * tt;
        return true;
    // Projects along the largest component of the normal. A defined node normal wins over the
    // polygon normal; with neither there is no plane to choose and the result is false.
    case kTextureNearestPlane:
    {
        XJVector n;
        if (nodeNormals && !nodeNormals->IsUndefined(nodeIndex))
            nodeNormals->Get(nodeIndex, &n);
        else if (polygonNormals)
            polygonNormals->Get(normalIndex, &n);
        else
            return false;
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        // Both comparisons are strict, so ties fall through: (0, 1, 1) goes to the y branch and
        // (1, 0, 1) to the x branch.
        if (az > ax && az > ay)
        {
            // On the side facing away, s runs from the maximum back to the minimum, so the image
            // is not mirrored. In a box from 0 to 10, x = 3 gives 3 on the front and (3 - 10) * -1
            // = 7 on the back.
            const float g = n.z >= 0.0f ? 1.0f : -1.0f;
            const float origin = g < 0.0f ? mx.x : mn.x;
            st[0] = (x - origin) * g * sx * ss;
            st[1] = (y - mn.y) * sy * tt;
        }
        else if (ay > ax)
        {
            // The sign is reversed for y: seen with z up, x runs to the right on the face that
            // looks along -y.
            const float g = -n.y >= 0.0f ? 1.0f : -1.0f;
            const float origin = g < 0.0f ? mx.x : mn.x;
            st[0] = (x - origin) * g * sx * ss;
            st[1] = (z - mn.z) * sz * tt;
        }
        else
        {
            const float g = n.x >= 0.0f ? 1.0f : -1.0f;
            const float origin = g < 0.0f ? mx.y : mn.y;
            st[0] = (y - origin) * g * sy * ss;
            st[1] = (z - mn.z) * sz * tt;
        }
        return true;
    }
    default:
        return false;
    }
}

// Call it before the vertex it belongs to, because glVertex picks up the current coordinate. When
// none can be computed nothing is sent and the previous coordinate stays current.
void XJDrawContext::EmitTextureCoordinate(const float* coordinates, int vertexIndex,
                                          const XJNormals* polygonNormals, int normalIndex,
                                          const XJNormals* nodeNormals, int nodeIndex)
{
    float st[2];
    if (ComputeTextureCoordinate(coordinates, vertexIndex, polygonNormals, normalIndex,
                                 nodeNormals, nodeIndex, st))
        glTexCoord2f(st[0], st[1]);
}
