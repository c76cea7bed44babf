/*
 * Holds a camera both as eye, reference point and up vector and as a world-to-eye matrix, and
 * derives either form from the other. Setting the state goes through the look-at functions;
 * setting the matrix carries a fixed eye-space camera back through its inverse.
 */
#include "XJONavigation.h"

XJNavigationHandler::XJNavigationHandler(XJView* view)
    : XJObject("XJNavigationHandler"), m_pView(view), m_rotationPoint(0.0f, 0.0f, 0.0f),
      m_bReset(false)
{
    m_navigationMatrix.SetIdentity();
}

XJNavigationHandler::~XJNavigationHandler() {}

bool XJNavigationHandler::SetRotationPoint(const XJVector& point, int mode)
{
    if (mode != 0)
        return false;
    m_rotationPoint = point;
    return true;
}

void XJNavigationHandler::SetNavigationState(const XJNavigationState& state)
{
    m_state = state;
    XJLookAt(state.GetEyePoint(), state.GetReferencePoint(), state.GetUpVector(),
             m_navigationMatrix);
}

bool XJNavigationHandler::SetNavigationMatrix(const XJMatrix4& matrix)
{
    XJMatrix4 inverse;
    if (!matrix.GetInverse(inverse))
        return false;
    m_navigationMatrix = matrix;
    float distance = m_state.GetViewDirection().GetLength();
    // Written as a negation so that a NaN length also falls back to 1.
    if (!(distance > 0.0f))
        distance = 1.0f;
    // In eye space the camera sits at the origin, looks down -z and has +y up.
    XJVector eye(0.0f, 0.0f, 0.0f);
    XJVector vrp(0.0f, 0.0f, -distance);
    XJVector up(0.0f, 1.0f, 0.0f);
    eye.TransformPoint(inverse);
    vrp.TransformPoint(inverse);
    up.TransformVector(inverse);
    // A matrix that scales would otherwise leave an up vector of another length.
    up.Normalize();
    m_state.Set(eye, vrp, up);
    return true;
}

bool XJLookAt(const XJVector& eye, const XJVector& vrp, const XJVector& up, XJMatrix4& out)
{
    if (eye == vrp)
        return false;
    return XJLookAtDir(eye, vrp - eye, up, out);
}

bool XJLookAtDir(const XJVector& eye, const XJVector& direction, const XJVector& up,
                 XJMatrix4& out)
{
    if (direction.IsZero(true))
        return false;
    XJVector f = direction;
    f.Normalize();
    XJVector s = f.Cross(up);
    // The cross product vanishes when up is parallel to the direction, which leaves the roll
    // undefined.
    if (s.IsZero(true))
        return false;
    s.Normalize();
    // Recomputed from s and f, so the caller's up need not be perpendicular to the direction.
    const XJVector u = s.Cross(f);
    // Rows s, u and -f: column-major storage puts them across the columns.
    XJMatrix4 m;
    m.SetIdentity();
    m.m[0] = s.x, m.m[4] = s.y, m.m[8] = s.z;
    m.m[1] = u.x, m.m[5] = u.y, m.m[9] = u.z;
    m.m[2] = -f.x, m.m[6] = -f.y, m.m[10] = -f.z;
    // The translation acts before the rotation, so the eye maps to the origin: for an eye at (0,
    // 0, 5) looking down -z, the world origin lands at z = -5.
    m.PostTranslate(-eye.x, -eye.y, -eye.z);
    out = m;
    return true;
}
