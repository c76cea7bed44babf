/*
 * Works out the matrices that repeat one sector of a symmetric model around the common line of two
 * planes. ComputeNumPasses derives the number of copies from the angle between normal 1 and the
 * reverse of normal 2, and GetPassMatrix gives the matrix of one copy, counted from 0 without the
 * original. Setting a plane does not update the count, so ComputeNumPasses or SetNumPasses has to
 * follow.
 */
#include "XJOMirrorHandler.h"

#include "XJOGeometryMath.h"
#include "XJOPropertyGroupAPI.h"

#include <cmath>

namespace XJMirrorHandlerImpl
{
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;

// Compares exactly with zero: four zeros, as ClearMasterPlane stores them, stand for no plane.
bool HasNormal(const XJPlane& p)
{
    return p.a != 0.0f || p.b != 0.0f || p.c != 0.0f;
}

// The plane scaled to a unit normal; the common line of two planes needs it.
XJPlane Normalized(const XJPlane& p)
{
    // d is divided too, so the plane stays in place: (0, 0, 2, -4) becomes (0, 0, 1, -2), still z
    // = 2. A zero normal comes back unchanged.
    XJPlane q = p;
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length > 0.0f)
        q.Set(p.a / length, p.b / length, p.c / length, p.d / length);
    return q;
}

// The rotation by angle about the line through p along axis.
void RotationAbout(const XJVector& p, const XJVector& axis, float angle, XJMatrix4& out)
{
    out.SetIdentity();
    // Each call acts after the ones before it: p moves to the origin, the turn happens there, and
    // p moves back. The angle is in radians.
    out.Translate(-p.x, -p.y, -p.z);
    out.Rotate(axis, angle);
    out.Translate(p);
}

const char* OnOff(bool on)
{
    return on ? "ON\n" : "OFF\n";
}
} // namespace XJMirrorHandlerImpl

XJMirrorHandler::XJMirrorHandler() : XJObject("XJMirrorHandler")
{
    Reset();
}

XJMirrorHandler::~XJMirrorHandler() {}

void XJMirrorHandler::Reset()
{
    m_bReflective = true;
    m_bEnabled = false;
    m_iNumPasses = 0;
    m_abShowPlane[0] = m_abShowPlane[1] = false;
    SetPlane(1, 1.0f, 0.0f, 0.0f, 0.0f);
    SetPlane(2, 0.0f, 0.0f, 1.0f, 0.0f);
    ClearMasterPlane();
    m_bShowMaster = false;
    m_fArrowSize = 1.0f;
}

XJVector XJMirrorHandler::GetDefaultOrientation(const XJPlane& plane)
{
    // The x axis is perpendicular to such a plane, so its projection has no direction and y is
    // used. A zero normal ends here too.
    if (std::fabs(plane.b) < 1e-30f && std::fabs(plane.c) < 1e-30f)
        return XJVector(0.0f, 1.0f, 0.0f);
    XJVector out;
    plane.ProjectPoint(XJVector(1.0f, 0.0f, 0.0f), out);
    return out;
}

void XJMirrorHandler::SetPlane(int number, float a, float b, float c, float d)
{
    const int i = Slot(number);
    m_aPlanes[i].Set(a, b, c, d);
    // Needs the plane stored above. A custom orientation must be set after the plane, or this line
    // replaces it.
    m_aOrientation[i] = GetDefaultOrientation(m_aPlanes[i]);
}

void XJMirrorHandler::SetShowPlane(int which, bool on)
{
    if (which == 0 || which == 1)
        m_abShowPlane[0] = on;
    if (which == 0 || which == 2)
        m_abShowPlane[1] = on;
}

void XJMirrorHandler::SetMasterPlane(float a, float b, float c, float d)
{
    m_master.Set(a, b, c, d);
    m_masterOrientation = GetDefaultOrientation(m_master);
}

void XJMirrorHandler::SetPlane2ByAngle(const XJVector& axis, const XJVector& point, float degrees)
{
    XJMatrix4 turn;
    turn.SetIdentity();
    turn.Rotate(axis, degrees * XJMirrorHandlerImpl::kPi / 180.0f);
    XJVector normal(m_aPlanes[0].a, m_aPlanes[0].b, m_aPlanes[0].c);
    normal.TransformVector(turn);
    // ComputeNumPasses and GetPassMatrix reverse normal 2 again, so they measure the angle of this
    // turn. Normal 1 = (1, 0, 0) turned 45 degrees about z gives them 45 degrees, and a count of
    // 7.
    normal = -normal;
    XJPlane plane;
    if (!plane.SetFromPointAndNormal(point, normal))
        plane.Set(0.0f, 0.0f, 0.0f, 0.0f);
    SetPlane(2, plane);
}

void XJMirrorHandler::SetSingleMirror(const XJPlane& plane)
{
    // With reflective symmetry on, pass 0 needs plane 1 alone, so plane 2 can keep its old value.
    SetPlane(1, plane);
    m_bEnabled = true;
    m_iNumPasses = 1;
}

int XJMirrorHandler::ComputeNumPasses()
{
    using namespace XJMirrorHandlerImpl;
    const XJVector N(m_aPlanes[0].a, m_aPlanes[0].b, m_aPlanes[0].c);
    const XJVector M(-m_aPlanes[1].a, -m_aPlanes[1].b, -m_aPlanes[1].c);
    const float theta = N.GetAngle(M);
    // The negated test also catches a NaN angle. Otherwise the count is the number of whole
    // sectors in the full turn less the original: 90 degrees gives 4 - 1 = 3, and 50 degrees gives
    // 7.2, cut to 7, less 1 = 6.
    if (!(theta > 0.0f))
        m_iNumPasses = HasNormal(m_aPlanes[1]) ? 2 : 1;
    else
        // A little over the quotient, so that 45 degrees in floats still
        // gives the eight sectors of the full turn.
        m_iNumPasses = int(kTwoPi / theta + 1e-4f) - 1;
    if (m_iNumPasses < 0)
        m_iNumPasses = 0;
    return m_iNumPasses;
}

void XJMirrorHandler::GetAlignmentAngles(const XJVector& n, float& xAngle, float& yAngle)
{
    using namespace XJMirrorHandlerImpl;
    // Rounding can push a cosine just past 1, where acos returns NaN.
    const auto clamp = [](float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); };
    const float yz = std::sqrt(n.y * n.y + n.z * n.z);
    if (yz == 0.0f)
    {
        xAngle = 0.0f;
        yAngle = n.x > 0.0f ? -kPi / 2.0f : kPi / 2.0f;
        return;
    }
    // acos gives no sign, so the sign of y picks the direction of the turn. (0, 1, 0) gives 90
    // degrees about x and 0 about y; (1, 0, 1) gives 0 and -45.
    xAngle = std::acos(clamp(n.z / yz));
    if (n.y < 0.0f)
        xAngle = -xAngle;
    // After the turn about x the normal is (x, 0, yz).
    const float length = std::sqrt(n.x * n.x + yz * yz);
    yAngle = std::acos(clamp(yz / length));
    if (n.x > 0.0f)
        yAngle = -yAngle;
}

bool XJMirrorHandler::GetReflectionMatrix(const XJPlane& plane, XJMatrix4& out)
{
    out.SetIdentity();
    if (!XJMirrorHandlerImpl::HasNormal(plane))
        return false;
    // Turn the normal onto z, move the plane to z = 0, flip z, and undo.
    float ax = 0.0f, ay = 0.0f;
    GetAlignmentAngles(XJVector(plane.a, plane.b, plane.c), ax, ay);
    XJVector foot;
    plane.GetPoint(foot);
    XJMatrix4 align;
    align.SetIdentity();
    align.Translate(-foot.x, -foot.y, -foot.z);
    // x goes before y, because ay is computed for the normal as it stands after the x turn.
    align.Rotate(1.0f, 0.0f, 0.0f, ax);
    align.Rotate(0.0f, 1.0f, 0.0f, ay);
    XJMatrix4 flip;
    flip.SetIdentity();
    flip.m[10] = -1.0f;
    XJMatrix4 back;
    if (!align.GetInverse(back))
        return false;
    // Applied from right to left. For the plane z = 2, the point (0, 0, 5) moves to z = 3, flips
    // to -3 and returns to -1.
    out = back * flip * align;
    return true;
}

bool XJMirrorHandler::GetMasterMatrix(XJMatrix4& out) const
{
    return GetReflectionMatrix(m_master, out);
}

bool XJMirrorHandler::GetPassMatrix(int pass, XJMatrix4& out) const
{
    using namespace XJMirrorHandlerImpl;
    out.SetIdentity();
    if (pass < 0)
        return false;
    const XJVector N(m_aPlanes[0].a, m_aPlanes[0].b, m_aPlanes[0].c);
    const XJVector M(-m_aPlanes[1].a, -m_aPlanes[1].b, -m_aPlanes[1].c);
    const float theta = N.GetAngle(M);
    const XJVector axis = N.Cross(M);
    XJVector p;
    const bool hasLine = HasNormal(m_aPlanes[0]) && HasNormal(m_aPlanes[1]) &&
                         Normalized(m_aPlanes[0]).Intersect(Normalized(m_aPlanes[1]), p, nullptr);
    // Without a common line, as with parallel planes, p is no usable centre. The first two
    // reflective passes do not need it; the others turn about it.
    if (!hasLine && !(m_bReflective && pass <= 1))
        return false;
    if (!m_bReflective)
    {
        // At 45 degrees, passes 0 to 6 turn by 45, 90 and so on up to 315.
        RotationAbout(p, axis, float(pass + 1) * theta, out);
        return true;
    }
    // Passes come in pairs, one to each side. At 45 degrees, 0 and 1 reflect, 2 and 3 turn by +90
    // and -90, 4 and 5 reflect and then turn by -90 and +90, and 6 turns by 180. With the
    // original, that fills eight sectors.
    const int k = pass / 2;
    const bool even = pass % 2 == 0;
    if (k % 2 == 1)
    {
        RotationAbout(p, axis, (even ? 1.0f : -1.0f) * float(k + 1) * theta, out);
        return true;
    }
    XJMatrix4 reflection;
    if (!GetReflectionMatrix(m_aPlanes[even ? 0 : 1], reflection))
        return false;
    if (k == 0)
    {
        out = reflection;
        return true;
    }
    // A reflection in plane 1 leaves the sector on the far side of plane 1,
    // so its turns go away from plane 2 (and the other way round); turning
    // towards it would lay the copy over an earlier one.
    XJMatrix4 turn;
    RotationAbout(p, axis, (even ? -1.0f : 1.0f) * float(k) * theta, turn);
    out = turn * reflection;
    return true;
}

bool XJMirrorHandler::IsPassMirrored(int pass) const
{
    // Must match the pairing in GetPassMatrix: passes 0, 1, 4 and 5 hold a reflection, while 2, 3,
    // 6 and 7 are plain turns.
    return m_bReflective && pass >= 0 && (pass / 2) % 2 == 0;
}

bool XJMirrorHandler::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // The older 16xxx ids of the same settings are still read; where a
    // group holds both, the older one wins.
    float plane[3][4];
    for (int i = 0; i < 4; ++i)
    {
        // A missing coefficient keeps its present value, so a group with one d shifts that plane
        // alone. Indexing from a needs the four members of XJPlane adjacent and in order.
        const float* p1 = &m_aPlanes[0].a;
        const float* p2 = &m_aPlanes[1].a;
        const float* pm = &m_master.a;
        plane[0][i] = group.GetFloat(16006 + i, group.GetFloat(XJ_PF_MI_PLANE_1_A + i, p1[i]));
        plane[1][i] = group.GetFloat(16010 + i, group.GetFloat(XJ_PF_MI_PLANE_2_A + i, p2[i]));
        plane[2][i] = group.GetFloat(XJ_PF_MI_MASTER_PLANE_A + i, pm[i]);
    }
    // Has to run before the loop: SetPlane resets the orientation, and the loop then stores the
    // group's own.
    SetPlane(1, plane[0][0], plane[0][1], plane[0][2], plane[0][3]);
    SetPlane(2, plane[1][0], plane[1][1], plane[1][2], plane[1][3]);
    SetMasterPlane(plane[2][0], plane[2][1], plane[2][2], plane[2][3]);
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        int id = value->GetId();
        // Maps an older id to its present one, such as 16003 to 17003. Plane coefficients end in
        // default, being stored already.
        if (id >= 16001 && id <= 16016)
            id += 1000;
        switch (id)
        {
        case XJ_PB_MI_ENABLE_MIRRORING:
            m_bEnabled = value->GetBool() != 0;
            break;
        case XJ_PB_MI_REFLECTIVE_SYMMETRY:
            m_bReflective = value->GetBool() != 0;
            break;
        case XJ_PI_MI_NUM_PASSES:
            SetNumPasses(value->GetInt());
            break;
        case XJ_PB_MI_SHOW_PLANE_1:
            m_abShowPlane[0] = value->GetBool() != 0;
            break;
        case XJ_PB_MI_SHOW_PLANE_2:
            m_abShowPlane[1] = value->GetBool() != 0;
            break;
        case XJ_PV_MI_ORIETATION_PLANE_1:
            m_aOrientation[0] = value->GetVector();
            break;
        case XJ_PV_MI_ORIETATION_PLANE_2:
            m_aOrientation[1] = value->GetVector();
            break;
        case XJ_PF_MI_ARROW_SIZE:
            m_fArrowSize = value->GetFloat();
            break;
        case XJ_PB_MI_SHOW_MASTER_PLANE:
            m_bShowMaster = value->GetBool() != 0;
            break;
        default:
            break;
        }
    }
    return true;
}

bool XJMirrorHandler::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(120);
    group.SetTargetID(0, frameSetID);
    group.SetBool(XJ_PB_MI_ENABLE_MIRRORING, m_bEnabled, true);
    group.SetBool(XJ_PB_MI_REFLECTIVE_SYMMETRY, m_bReflective, true);
    group.SetInt(XJ_PI_MI_NUM_PASSES, m_iNumPasses, true);
    group.SetBool(XJ_PB_MI_SHOW_PLANE_1, m_abShowPlane[0], true);
    group.SetBool(XJ_PB_MI_SHOW_PLANE_2, m_abShowPlane[1], true);
    for (int k = 0; k < 2; ++k)
    {
        const float* p = &m_aPlanes[k].a;
        // Relies on the eight plane ids being consecutive: k = 1 and i = 3 give 17013, the d of
        // plane 2.
        for (int i = 0; i < 4; ++i)
            group.SetFloat(XJ_PF_MI_PLANE_1_A + 4 * k + i, p[i], true);
    }
    group.SetVector(XJ_PV_MI_ORIETATION_PLANE_1, m_aOrientation[0], true);
    group.SetVector(XJ_PV_MI_ORIETATION_PLANE_2, m_aOrientation[1], true);
    group.SetFloat(XJ_PF_MI_ARROW_SIZE, m_fArrowSize, true);
    const float* m = &m_master.a;
    for (int i = 0; i < 4; ++i)
        group.SetFloat(XJ_PF_MI_MASTER_PLANE_A + i, m[i], true);
    group.SetBool(XJ_PB_MI_SHOW_MASTER_PLANE, m_bShowMaster, true);
    return true;
}

XJString XJMirrorHandler::GetInfoText() const
{
    using namespace XJMirrorHandlerImpl;
    XJString text("Mirror settings:\n - Mirror drawing: ");
    text += OnOff(m_bEnabled);
    text += " - Reflection symmetry: ";
    text += OnOff(m_bReflective);
    for (int k = 0; k < 2; ++k)
    {
        const XJPlane& p = m_aPlanes[k];
        const XJVector& o = m_aOrientation[k];
        // Numbers keep their own sign, so d = -2 prints as "+ -2 = 0".
        text += XJString::Format(" - Plane %d : %gx + %gy + %gz + %g = 0\n - Plane %d preview: ",
                                 k + 1, p.a, p.b, p.c, p.d, k + 1);
        text += OnOff(m_abShowPlane[k]);
        text += XJString::Format(" - Plane %d orientation: <%g %g %g>\n", k + 1, o.x, o.y, o.z);
    }
    return text;
}
