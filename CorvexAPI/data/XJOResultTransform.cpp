/*
 * Rewrites vectors of three floats and symmetric tensors of six floats in place, from global
 * Cartesian components into those of a reference frame. TransformValue does the arithmetic for one
 * value by projecting it onto three unit axes. A Cartesian frame has the same axes everywhere, so
 * callers build them once with GetAxes and pass them in; for the other frames they pass null and
 * the axes are built at each position. The enabled flag is not consulted here, so testing it is up
 * to the caller.
 */
#include "XJOResultTransform.h"

#include "XJOTolerance.h"
#include "XJOValueTypes.h"

#include <cfloat>
#include <cmath>

namespace XJResultTransformImpl
{
// Row-vector rotation about the X axis: (0, 1, 0) turns towards (0, 0, 1).
void RotationX(double t, double R[3][3])
{
    const double c = std::cos(t), s = std::sin(t);
    R[0][0] = 1.0, R[0][1] = 0.0, R[0][2] = 0.0;
    R[1][0] = 0.0, R[1][1] = c, R[1][2] = s;
    R[2][0] = 0.0, R[2][1] = -s, R[2][2] = c;
}

// Row-vector rotation about the Y axis: (0, 0, 1) turns towards (1, 0, 0).
void RotationY(double t, double R[3][3])
{
    const double c = std::cos(t), s = std::sin(t);
    R[0][0] = c, R[0][1] = 0.0, R[0][2] = -s;
    R[1][0] = 0.0, R[1][1] = 1.0, R[1][2] = 0.0;
    R[2][0] = s, R[2][1] = 0.0, R[2][2] = c;
}

// The negated comparison also catches NaN, which fails every ordering test. One undefined
// component makes the whole value undefined, because each rotated component can draw on all the
// inputs.
bool IsUndefinedValue(const float* value, int components)
{
    for (int i = 0; i < components; ++i)
    {
        if (!(value[i] <= XJ_FLOAT_UNDEFINED_LIMIT))
            return true;
    }
    return false;
}

void SetUndefinedValue(float* value, int components)
{
    for (int i = 0; i < components; ++i)
        value[i] = FLT_MAX;
}
} // namespace XJResultTransformImpl

XJReferenceFrame::XJReferenceFrame()
    : m_iType(kCartesian), m_origin(0.0f, 0.0f, 0.0f), m_direction(0.0f, 0.0f, 1.0f),
      m_fXAxisRotation(0.0f), m_fYAxisRotation(0.0f)
{
}

XJResultTransform::XJResultTransform() : m_iEnabled(0) {}

bool XJResultTransform::IsHandled(int mapping) const
{
    const int type = m_frame.GetType();
    if (type != XJReferenceFrame::kCartesian && type != XJReferenceFrame::kCylindrical &&
        type != XJReferenceFrame::kSpherical)
        return false;
    return mapping == 1 || mapping == 3;
}

bool XJResultTransform::GetAxes(const XJVector& position, XJVector axes[3]) const
{
    const int type = m_frame.GetType();
    if (type == XJReferenceFrame::kCartesian)
    {
        double Rx[3][3], Ry[3][3], Q[3][3];
        XJResultTransformImpl::RotationX(m_frame.GetXAxisRotation(), Rx);
        XJResultTransformImpl::RotationY(m_frame.GetYAxisRotation(), Ry);
        // The X rotation acts first, then the Y rotation, and the columns of the product become
        // the axes. With X at 90 degrees and Y at 0 the axes are (1, 0, 0), (0, 0, -1) and (0, 1,
        // 0), so the vector (0, 1, 0) comes out as (0, 0, 1).
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Q[r][c] = Rx[r][0] * Ry[0][c] + Rx[r][1] * Ry[1][c] + Rx[r][2] * Ry[2][c];
        for (int c = 0; c < 3; ++c)
            axes[c].Set(float(Q[0][c]), float(Q[1][c]), float(Q[2][c]));
        return true;
    }

    const XJVector d = position - m_frame.GetOrigin();
    const XJVector& a = m_frame.GetDirection();
    // On the axis line (or with a zero axis or offset) there is no radial
    // direction to build the frame from.
    const float angle = a.GetAngle(d);
    if (std::fabs(angle) < 1e-30f || XJFloatEqual(angle, 3.1415927f))
        return false;

    if (type == XJReferenceFrame::kCylindrical)
    {
        // Radial, tangential, axial. The double cross product removes the part of d along the
        // axis: a = (0, 0, 1) and d = (2, 0, 5) give (2, 0, 0), then (0, 2, 0). Lengths are
        // corrected by the loop at the end.
        axes[0] = a.Cross(d.Cross(a));
        axes[1] = a.Cross(axes[0]);
        axes[2] = a;
    }
    else if (type == XJReferenceFrame::kSpherical)
    {
        // Away from the origin, round the axis, then the part of a perpendicular to d. With a =
        // (0, 0, 1) and d = (1, 0, 0) these are (1, 0, 0), (0, 1, 0) and (0, 0, 1).
        axes[0] = d;
        axes[1] = a.Cross(d);
        axes[2] = d.Cross(a.Cross(d));
    }
    else
    {
        return false;
    }
    for (int i = 0; i < 3; ++i)
        axes[i].Normalize();
    return true;
}

void XJResultTransform::TransformValue(const XJVector* cartesianAxes, const XJVector& position,
                                       float* value, int components) const
{
    // An undefined value stays undefined instead of turning into overflow.
    if (XJResultTransformImpl::IsUndefinedValue(value, components))
    {
        XJResultTransformImpl::SetUndefinedValue(value, components);
        return;
    }

    XJVector local[3];
    const XJVector* e = cartesianAxes;
    if (!e)
    {
        if (!GetAxes(position, local))
        {
            XJResultTransformImpl::SetUndefinedValue(value, components);
            return;
        }
        e = local;
    }

    if (components == 3)
    {
        // Copied first because the loop overwrites value while later components still need all
        // three inputs.
        const double v[3] = {value[0], value[1], value[2]};
        for (int j = 0; j < 3; ++j)
            value[j] = float(v[0] * e[j].x + v[1] * e[j].y + v[2] * e[j].z);
        return;
    }

    // Q^T T Q: entry (a, b) is e_a . (T e_b).
    const double T[3][3] = {{value[0], value[3], value[5]},
                            {value[3], value[1], value[4]},
                            {value[5], value[4], value[2]}};
    double R[3][3];
    for (int ia = 0; ia < 3; ++ia)
    {
        const double ea[3] = {e[ia].x, e[ia].y, e[ia].z};
        for (int ib = 0; ib < 3; ++ib)
        {
            const double eb[3] = {e[ib].x, e[ib].y, e[ib].z};
            double sum = 0.0;
            for (int i = 0; i < 3; ++i)
                sum += ea[i] * (T[i][0] * eb[0] + T[i][1] * eb[1] + T[i][2] * eb[2]);
            R[ia][ib] = sum;
        }
    }
    // R is symmetric like T, so these six entries hold all of it, in the order they were read.
    value[0] = float(R[0][0]);
    value[1] = float(R[1][1]);
    value[2] = float(R[2][2]);
    value[3] = float(R[0][1]);
    value[4] = float(R[1][2]);
    value[5] = float(R[0][2]);
}

bool XJResultTransform::TransformVector(float* value, const XJVector& position) const
{
    return TransformOne(value, position, 3);
}

bool XJResultTransform::TransformTensor(float* value, const XJVector& position) const
{
    return TransformOne(value, position, 6);
}

bool XJResultTransform::TransformOne(float* value, const XJVector& position, int components) const
{
    // Mapping 1 always passes IsHandled, so only the frame type decides here.
    if (!value || !IsHandled(1))
        return false;
    XJVector cartesian[3];
    const bool isCartesian = m_frame.GetType() == XJReferenceFrame::kCartesian;
    if (isCartesian)
        GetAxes(position, cartesian);
    TransformValue(isCartesian ? cartesian : nullptr, position, value, components);
    return true;
}

bool XJResultTransform::SourceFits(const XJIntArray& sourceIndices, int item, int stride,
                                   int components, int numValues)
{
    const int index = sourceIndices[item];
    if (index < 0)
        return false;
    // Widened to 64 bits so that a large stride times index cannot overflow. With stride 3, 3
    // components and 12 floats, index 3 ends at 12 and fits; index 4 would end at 15 and is
    // refused.
    const int64_t first = static_cast<int64_t>(stride) * index;
    return first + components <= numValues;
}
