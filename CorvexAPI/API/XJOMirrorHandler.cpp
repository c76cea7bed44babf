/*
 * Turns plane equations into reflection matrices and moves the mirror settings to and from a
 * property group. Passes stack: each multiplies one more reflection onto the product of those
 * before it, alternating between the two mirror planes. The master plane stands apart and yields a
 * single matrix. The pass count and the enable flag are plain settings that the matrix methods do
 * not consult.
 */
#include "XJOMirrorHandler.h"

#include "XJOGeometryMath.h"
#include "XJOPropertyGroupAPI.h"

#include <cmath>

namespace XJMirrorHandlerImpl
{
// Moves a point along the normal by twice its distance to the plane. Dividing by the squared
// length lets the normal have any non-zero length: plane 2x = 6 gives len2 = 4, m[0] = 1 - 2*4/4 =
// -1 and m[12] = 2*6*2/4 = 6, so x = 1 lands on 5. A zero normal returns false before out is
// touched.
bool ReflectionMatrix(const float plane[4], XJMatrix4& out)
{
    const float a = plane[0], b = plane[1], c = plane[2], d = plane[3];
    const float len2 = a * a + b * b + c * c;
    if (len2 == 0.0f)
        return false;
    const float n[3] = {a, b, c};
    out.SetIdentity();
    // Column-major: element (row r, column k) at m[k * 4 + r].
    for (int r = 0; r < 3; ++r)
    {
        for (int k = 0; k < 3; ++k)
            out.m[k * 4 + r] = (r == k ? 1.0f : 0.0f) - 2.0f * n[r] * n[k] / len2;
        out.m[12 + r] = 2.0f * d * n[r] / len2;
    }
    return true;
}
} // namespace XJMirrorHandlerImpl

XJMirrorHandler::XJMirrorHandler() : XJObject("XJMirrorHandler")
{
    Reset();
}

XJMirrorHandler::~XJMirrorHandler() {}

void XJMirrorHandler::Reset()
{
    m_bEnabled = false;
    m_bReflective = true;
    m_iNumPasses = 0;
    SetPlane(0, 1.0f, 0.0f, 0.0f, 0.0f);
    SetPlane(1, 0.0f, 0.0f, 1.0f, 0.0f);
    // With a zero normal the master plane gives no matrix until a real one is set.
    SetMasterPlane(0.0f, 0.0f, 0.0f, 0.0f);
}

void XJMirrorHandler::SetPlane(int k, float a, float b, float c, float d)
{
    if (k < 0 || k > 1)
        return;
    m_aPlanes[k][0] = a;
    m_aPlanes[k][1] = b;
    m_aPlanes[k][2] = c;
    m_aPlanes[k][3] = d;
}

void XJMirrorHandler::SetMasterPlane(float a, float b, float c, float d)
{
    m_aMaster[0] = a;
    m_aMaster[1] = b;
    m_aMaster[2] = c;
    m_aMaster[3] = d;
}

bool XJMirrorHandler::GetMasterPlaneMatrix(XJMatrix4& out) const
{
    return XJMirrorHandlerImpl::ReflectionMatrix(m_aMaster, out);
}

bool XJMirrorHandler::GetPassMatrix(int pass, XJMatrix4& out) const
{
    out.SetIdentity();
    if (pass < 0)
        return false;
    for (int p = 0; p <= pass; ++p)
    {
        XJMatrix4 reflection;
        if (!XJMirrorHandlerImpl::ReflectionMatrix(m_aPlanes[p % 2], reflection))
            return false;
        // The newest reflection goes on the left so that it acts after the earlier ones.
        out = reflection * out;
    }
    return true;
}

bool XJMirrorHandler::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    m_bEnabled = group.GetBool(XJ_PB_MI_ENABLE_MIRRORING, m_bEnabled) != 0;
    m_bReflective = group.GetBool(XJ_PB_MI_REFLECTIVE_SYMMETRY, m_bReflective) != 0;
    // Goes through the setter so that a negative count becomes 0.
    SetNumPasses(group.GetInt(XJ_PI_MI_NUM_PASSES, m_iNumPasses));
    // The ids run in blocks of four: plane 0 has 17006 to 17009, plane 1 has 17010 to 17013.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            m_aPlanes[k][i] = group.GetFloat(XJ_PF_MI_PLANE_1_A + 4 * k + i, m_aPlanes[k][i]);
    for (int i = 0; i < 4; ++i)
        m_aMaster[i] = group.GetFloat(XJ_PF_MI_MASTER_PLANE_A + i, m_aMaster[i]);
    return true;
}

bool XJMirrorHandler::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(120);
    group.SetTargetID(0, frameSetID);
    group.SetBool(XJ_PB_MI_ENABLE_MIRRORING, m_bEnabled, true);
    group.SetBool(XJ_PB_MI_REFLECTIVE_SYMMETRY, m_bReflective, true);
    group.SetInt(XJ_PI_MI_NUM_PASSES, m_iNumPasses, true);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            group.SetFloat(XJ_PF_MI_PLANE_1_A + 4 * k + i, m_aPlanes[k][i], true);
    for (int i = 0; i < 4; ++i)
        group.SetFloat(XJ_PF_MI_MASTER_PLANE_A + i, m_aMaster[i], true);
    return true;
}
