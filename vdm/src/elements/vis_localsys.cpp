/*
 * Builds a 3x3 triad, whose rows are the local axes, at a point, line, surface or solid from a
 * negative type code. Each of the four system routines starts from the identity, forms axes from
 * the element geometry or the code's data, and ends with a turn by an angle in degrees; a code
 * without a case therefore yields the identity plus that turn. Some plane and mid-surface cases
 * return early and skip the last step. The separate data routines check a code against lists for
 * the element kind and copy its data to double, the form the system routines read. Nothing is kept
 * between calls.
 */
#include "vis_localsys.h"

#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_eigen.h"
#include "vut_matrix.h"
#include "vut_rotate.h"

#include <cmath>
#include <cstring>

namespace vis_localsys
{
const double kPi = 3.141592653589793;
// Cosine of about 0.1 degree: 1 - 0.0017453^2 / 2 = 0.9999985. A unit axis whose z component
// reaches this is treated as parallel to global z.
const double kNearAxis = 0.99999847691;
// Largest node count of the supported shapes and orders (4x4x4 grid).
const int kMaxNodes = 125;

void setIdentity(double t[9])
{
    for (int i = 0; i < 9; i++)
        t[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

// The result is formed in r first, so c may be the same array as a or b.
void cross(const double a[3], const double b[3], double c[3])
{
    double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                   a[0] * b[1] - a[1] * b[0]};
    c[0] = r[0];
    c[1] = r[1];
    c[2] = r[2];
}

// A zero vector stays as it is: degenerate elements must not divide by zero.
void unit(double v[3])
{
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l != 0.0) {
        v[0] /= l;
        v[1] /= l;
        v[2] /= l;
    }
}

// Gives a - b, the vector that points from b to a.
void sub(const double a[3], const double b[3], double c[3])
{
    for (int i = 0; i < 3; i++)
        c[i] = a[i] - b[i];
}

void mid(const double a[3], const double b[3], double c[3])
{
    for (int i = 0; i < 3; i++)
        c[i] = 0.5 * (a[i] + b[i]);
}

// Fixes the storage rule for every triad: x in t[0..2], y in t[3..5], z in t[6..8].
void setRows(double t[9], const double x[3], const double y[3], const double z[3])
{
    for (int i = 0; i < 3; i++) {
        t[i] = x[i];
        t[3 + i] = y[i];
        t[6 + i] = z[i];
    }
}

// Applies a further rotation about axis 1 or 3 to an existing triad, with the angle in degrees.
void turn(double t[9], int axis, double angle)
{
    if (angle == 0.0)
        return;
    // The product goes to a scratch matrix because t is one of its inputs.
    double r[9], out[9];
    vut_rotMatAxis(r, axis, angle * kPi / 180.0);
    vut_mulMat3d(r, t, out);
    std::memcpy(t, out, sizeof out);
}

// Takes a rotation vector in degrees: its direction is the axis and its length the angle. {0, 0,
// 90} becomes {0, 0, 1.5708} before conversion.
void rotVecDeg(const double d[3], double t[9])
{
    double v[3] = {d[0] * kPi / 180.0, d[1] * kPi / 180.0, d[2] * kPi / 180.0};
    vut_rotVecToMat(v, t);
}

// Weighted sum of nodal vectors stored three per node, node i at vals[3 * i]. It is not divided by
// the weight total, so the weights should be shape function values.
void interp(int n, const double* w, const double* vals, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            out[k] += w[i] * vals[3 * i + k];
}

// Views a flat coordinate array as rows of three without copying, so the result lives only as long
// as c.
const double (*pts(const double* c))[3]
{
    return reinterpret_cast<const double(*)[3]>(c);
}

// The common tail of the line and surface codes -2, -4, -12, -15, -16, -18.
void axisRow0(const double v[3], double r[3])
{
    // Only the first row of the triad built on v is kept; callers use it as a reference direction
    // instead of v itself.
    double a[9];
    vut_triadFromAxis(a, v);
    r[0] = a[0];
    r[1] = a[1];
    r[2] = a[2];
}

// Stays 0 if the count is not set, which the callers that evaluate shape functions treat as
// unsupported.
int surfNodeCount(int shape, int maxi, int maxj)
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    return n;
}

// Gathers the corner nodes whatever the numbering of the element, so callers can rely on corner
// order. Entries past the shape's corner count are zeroed: a triangle fills c[0..2] and leaves
// c[3..7] at the origin.
void corners(int shape, int maxi, int maxj, int maxk, const double* coords, double c[8][3])
{
    // Preset to the plain order so that the indices are defined even if the lookup leaves them
    // alone.
    int ix[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    vis_ElemCornerNodes(shape, maxi, maxj, maxk, ix);
    int nc = 0;
    vis_ShapeCornerNum(shape, 0, &nc);
    if (nc <= 0 || nc > 8)
        nc = 8;
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 3; k++)
            c[i][k] = i < nc ? coords[3 * ix[i] + k] : 0.0;
}

// Tangents along the two natural directions, not normalised: the rows of the 2x3 surface Jacobian.
// A node count outside 1..kMaxNodes gives two zero vectors, since dN has fixed size.
void surfDerivs(int shape, int maxi, int maxj, const double* coords, const double nat[2],
                double j0[3], double j1[3])
{
    int n = surfNodeCount(shape, maxi, maxj);
    j0[0] = j0[1] = j0[2] = j1[0] = j1[1] = j1[2] = 0.0;
    if (n <= 0 || n > kMaxNodes)
        return;
    double dN[kMaxNodes][2];
    vis_ElemShapeFunc2D(2, shape, maxi, maxj, nat, nullptr, &dN[0][0]);
    double T[6];
    vis_ElemJacobianSurf(n, dN, pts(coords), T);
    for (int k = 0; k < 3; k++) {
        j0[k] = T[k];
        j1[k] = T[3 + k];
    }
}

// Like surfDerivs but for solids. The third Jacobian row, J[6..8], is dropped because two
// directions are enough to fix a triad.
void solidDerivs(int shape, int maxi, int maxj, int maxk, const double* coords,
                 const double nat[3], double j0[3], double j1[3])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    j0[0] = j0[1] = j0[2] = j1[0] = j1[1] = j1[2] = 0.0;
    if (n <= 0 || n > kMaxNodes)
        return;
    double dN[kMaxNodes][3];
    vis_ElemShapeFunc3D(2, shape, maxi, maxj, maxk, nat, nullptr, &dN[0][0]);
    double J[9];
    vis_ElemJacobian(n, dN, pts(coords), J);
    for (int k = 0; k < 3; k++) {
        j0[k] = J[k];
        j1[k] = J[3 + k];
    }
}

bool inList(int type, const int* list, int n)
{
    for (int i = 0; i < n; i++)
        if (list[i] == type)
            return true;
    return false;
}

// Shared body of the data routines: count < 0 means the code is refused.
void copyData(int count, int prec, int type, const void* data, double angle, int* typeOut,
              double* dataOut, double* angleOut, int* err)
{
    *err = 0;
    // A refused code sets only err; the type, data and angle outputs keep their former contents.
    if (count < 0) {
        *err = 1;
        return;
    }
    // With null data, the type and angle are still passed on and dataOut is left untouched.
    if (count > 0 && data != nullptr) {
        // prec 2 means the input is float; any other value reads it as double.
        if (prec == 2) {
            const float* f = static_cast<const float*>(data);
            for (int i = 0; i < count; i++)
                dataOut[i] = f[i];
        } else {
            const double* d = static_cast<const double*>(data);
            for (int i = 0; i < count; i++)
                dataOut[i] = d[i];
        }
    }
    *typeOut = type;
    *angleOut = angle;
}

// Returns how many values a code carries: 0, 3, 6 or three per node, and -1 when no list holds it.
// A code without data is thus told apart from a refused one. A 4-node surface with a per-node code
// gives 12, so dataOut must have room for that many doubles.
int dataCount(int type, const int* none, int nNone, const int* three, int nThree,
              const int* six, int nSix, const int* perNode, int nPerNode, int nodes)
{
    if (inList(type, none, nNone))
        return 0;
    if (inList(type, three, nThree))
        return 3;
    if (inList(type, six, nSix))
        return 6;
    if (inList(type, perNode, nPerNode))
        return 3 * nodes;
    return -1;
}
} // namespace vis_localsys

void vis_ElemSystemPoint(int type, const double* data, const double pos[3], double triad[9],
                         double angle)
{
    using namespace vis_localsys;
    int err = 0;
    setIdentity(triad);
    // These codes read six values from data, passed on as two triples together with the position
    // itself.
    if (type == -15 || type == -16)
        vut_triadFromPoints(triad, type == -15 ? 3 : 4, data, data + 3, pos, &err);
    else if (type == -18)
        rotVecDeg(data, triad);
    // Points turn about the third axis.
    turn(triad, 3, angle);
}

void vis_ElemSystemLine(int n, int type, const double* data, const double* coords, double triad[9],
                        double angle, double x)
{
    using namespace vis_localsys;
    int err = 0;
    // Repeats the rule that a line count of 0 stands for 2 nodes, needed here to size the weights
    // and nodal data.
    int nn = n == 0 ? 2 : n;
    double t[3], p[3], v[3];
    vis_LineTangent(n, pts(coords), t, x);
    setIdentity(triad);
    switch (type) {
    case -1:
    case -5:
    case -27:
        vut_triadFromXDirY(triad, t);
        break;
    case -17:
        // The tangent is taken again at natural coordinate 0, so every x on the element gets the
        // same triad.
        vis_LineTangent(n, pts(coords), t, 0.0);
        vut_triadFromXDirY(triad, t);
        break;
    case -2:
        vis_LinePoint(n, pts(coords), p, x);
        // Here data is a position and the reference vector runs from the line point to it; code -4
        // uses data directly as a direction.
        sub(data, p, v);
        vut_triadFromVectors(triad, t, v, &err);
        break;
    case -3:
    case -9: {
        // Both codes set x to the tangent, y to r cross x and z to x cross y, and differ only in
        // the reference r. For a tangent (1, 0, 0), code -3 has r = (0, 0, -1), giving y = (0, -1,
        // 0) and z = (0, 0, -1); code -9 has r = (0, 0, 1), giving y = (0, 1, 0) and z = (0, 0,
        // 1).
        double xa[3] = {t[0], t[1], t[2]};
        unit(xa);
        double r[3];
        if (type == -3) {
            // Near global z the reference switches to global x, as r cross xa would otherwise
            // vanish and leave no y axis.
            bool inside = xa[2] > -kNearAxis && xa[2] < kNearAxis;
            r[0] = inside ? 0.0 : 1.0;
            r[1] = 0.0;
            r[2] = inside ? -1.0 : 0.0;
        } else {
            // This switch is wider than for -3: 0.9999 is the cosine of about 0.8 degrees.
            bool nearZ = std::fabs(xa[2]) > 0.9999;
            r[0] = nearZ ? -1.0 : 0.0;
            r[1] = 0.0;
            r[2] = nearZ ? 0.0 : 1.0;
        }
        double ya[3], za[3];
        cross(r, xa, ya);
        unit(ya);
        cross(xa, ya, za);
        unit(za);
        setRows(triad, xa, ya, za);
        break;
    }
    case -4:
        vut_triadFromVectors(triad, t, data, &err);
        break;
    case -8:
    case -13:
    case -19: {
        // Larger elements would overrun w; they keep the identity and still receive the final
        // turn.
        if (nn > kMaxNodes)
            break;
        double w[kMaxNodes];
        vis_LineShapeFunc(1, n, w, nullptr, x);
        interp(nn, w, data, v);
        if (type == -8) {
            vut_triadFromVectors(triad, t, v, &err);
        } else if (type == -13) {
            double r[3];
            axisRow0(v, r);
            vut_triadFromVectors(triad, t, r, &err);
        } else {
            // The interpolated vector is itself the rotation here, so the tangent plays no part.
            rotVecDeg(v, triad);
        }
        break;
    }
    case -12: {
        double r[3];
        axisRow0(data, r);
        vut_triadFromVectors(triad, t, r, &err);
        break;
    }
    case -14:
        vut_triadFromXDir(triad, t);
        break;
    case -15:
    case -16:
        vis_LinePoint(n, pts(coords), p, x);
        vut_triadFromPoints(triad, type == -15 ? 3 : 4, data, data + 3, p, &err);
        break;
    case -18:
        rotVecDeg(data, triad);
        break;
    default:
        break;
    }
    // Lines turn about their first axis, while points, surfaces and solids turn about the third.
    turn(triad, 1, angle);
}

void vis_ElemSystemSurf(int shape, int maxi, int maxj, int type, const double* data,
                        const double* coords, double angle, const double nat[2], double triad[9])
{
    using namespace vis_localsys;
    int err = 0;
    double nrm[3], j0[3], j1[3], p[3], v[3];
    double c[8][3];
    setIdentity(triad);
    bool quad = shape == 3;
    switch (type) {
    case -1:
        surfDerivs(shape, maxi, maxj, coords, nat, j0, j1);
        vut_triadFromVectors(triad, j0, j1, &err);
        break;
    case -17: {
        double cn[3] = {0.0, 0.0, 0.0};
        // Evaluating at the shape's centre instead of nat gives one triad for the whole element.
        vis_ShapeCenterNat(shape, cn);
        surfDerivs(shape, maxi, maxj, coords, cn, j0, j1);
        vut_triadFromVectors(triad, j0, j1, &err);
        break;
    }
    case -2:
        vis_ElemNormal(shape, maxi, maxj, pts(coords), nat, nrm);
        vis_ElemPoint2D(shape, maxi, maxj, pts(coords), nat, p);
        sub(data, p, v);
        // The ZX form takes the normal first and the in-plane reference second, in contrast to the
        // tangent pair used for -1.
        vut_triadFromVectorsZX(triad, nrm, v, &err);
        break;
    case -3:
        vis_ElemNormal(shape, maxi, maxj, pts(coords), nat, nrm);
        vut_triadFromAxis(triad, nrm);
        break;
    case -4:
        vis_ElemNormal(shape, maxi, maxj, pts(coords), nat, nrm);
        vut_triadFromVectorsZX(triad, nrm, data, &err);
        break;
    case -5:
        // Linear elements are handled from their corners alone, so nat has no effect; higher
        // orders use the tangents at nat.
        if (maxi < 3) {
            corners(shape, maxi, maxj, 0, coords, c);
            if (quad && maxj != 0) {
                // Grid numbering: the linear grid's nodes in cyclic order.
                const int order[4] = {0, 1, 3, 2};
                for (int i = 0; i < 4; i++)
                    for (int k = 0; k < 3; k++)
                        c[i][k] = coords[3 * order[i] + k];
            }
            vut_triadFromCorners(triad, quad ? 4 : 3, c);
        } else if (shape == 2) {
            surfDerivs(shape, maxi, maxj, coords, nat, j0, j1);
            vut_triadFromVectors(triad, j0, j1, &err);
        } else if (quad) {
            // Shares the skew of the tangents equally between x and y. s bisects the unit
            // tangents, zs is s turned 90 degrees about z, and their sum puts y 45 degrees past s.
            // With tangents at 0 and 60 degrees, s lies at 30, y at 75 and x at -15, so each axis
            // is 15 degrees off its tangent.
            surfDerivs(shape, maxi, maxj, coords, nat, j0, j1);
            double z[3], s[3], y[3], xa[3], zs[3];
            cross(j0, j1, z);
            unit(z);
            unit(j0);
            unit(j1);
            for (int k = 0; k < 3; k++)
                s[k] = j0[k] + j1[k];
            unit(s);
            cross(z, s, zs);
            unit(zs);
            for (int k = 0; k < 3; k++)
                y[k] = zs[k] + s[k];
            unit(y);
            cross(y, z, xa);
            setRows(triad, xa, y, z);
        }
        break;
    case -8:
    case -13:
    case -19: {
        int n = surfNodeCount(shape, maxi, maxj);
        if (n <= 0 || n > kMaxNodes)
            break;
        double w[kMaxNodes];
        vis_ElemShapeFunc2D(1, shape, maxi, maxj, nat, w, nullptr);
        interp(n, w, data, v);
        // Leaves before the normal is computed, since the interpolated rotation alone defines the
        // triad.
        if (type == -19) {
            rotVecDeg(v, triad);
            break;
        }
        vis_ElemNormal(shape, maxi, maxj, pts(coords), nat, nrm);
        if (type == -13) {
            double r[3];
            axisRow0(v, r);
            vut_triadFromVectorsZX(triad, nrm, r, &err);
        } else {
            vut_triadFromVectorsZX(triad, nrm, v, &err);
        }
        break;
    }
    case -9: {
        // A linear element takes its normal at the centre and so has one triad throughout; higher
        // orders follow nat.
        double at[2] = {nat[0], nat[1]};
        if (maxi < 3)
            vis_ShapeCenterNat(shape, at);
        vis_ElemNormal(shape, maxi, maxj, pts(coords), at, nrm);
        corners(shape, maxi, maxj, 0, coords, c);
        sub(c[1], c[0], v);
        vut_triadFromVectorsZX(triad, nrm, v, &err);
        break;
    }
    case -12: {
        double r[3];
        vis_ElemNormal(shape, maxi, maxj, pts(coords), nat, nrm);
        axisRow0(data, r);
        vut_triadFromVectorsZX(triad, nrm, r, &err);
        break;
    }
    case -14:
        vis_ElemNormal(shape, maxi, maxj, pts(coords), nat, nrm);
        vut_triadFromZDir(triad, nrm);
        break;
    case -15:
    case -16:
        vis_ElemPoint2D(shape, maxi, maxj, pts(coords), nat, p);
        vut_triadFromPoints(triad, type == -15 ? 3 : 4, data, data + 3, p, &err);
        break;
    case -18:
        rotVecDeg(data, triad);
        break;
    case -21:
    case -22: {
        // A plane system: returned without the extra angle off quadrilaterals.
        if (!quad || (maxj != 0 && maxj != 2 && maxj != 3))
            return;
        const double(*q)[3] = pts(coords);
        double a[3], b[3];
        // a and b become the middles of two opposite edges, and y runs from a to b. For -21 the
        // edges are 0-3 and 1-2, for -22 they are 0-1 and 3-2, in cyclic corner order.
        if (maxj == 0) {
            corners(shape, maxi, maxj, 0, coords, c);
            if (type == -21) {
                mid(c[0], c[3], a);
                mid(c[1], c[2], b);
            } else {
                mid(c[0], c[1], a);
                mid(c[3], c[2], b);
            }
        } else if (maxj == 2) {
            // The same edges as above in grid numbering, where the last two corners are swapped.
            if (type == -21) {
                mid(q[0], q[2], a);
                mid(q[1], q[3], b);
            } else {
                mid(q[0], q[1], a);
                mid(q[2], q[3], b);
            }
        } else if (type == -21) {
            // With three nodes along the second direction, nodes 2 and 3 already are the mid-edge
            // points, so nothing is averaged.
            std::memcpy(a, q[2], sizeof a);
            std::memcpy(b, q[3], sizeof b);
        } else {
            mid(q[0], q[1], a);
            mid(q[4], q[5], b);
        }
        double y[3], z[3] = {0.0, 0.0, 1.0};
        sub(b, a, y);
        unit(y);
        // This is y cross z written out for z = (0, 0, 1): y = (0, 1, 0) gives x = (1, 0, 0). The
        // rows are orthonormal when the line from a to b lies in the global xy plane.
        double xa[3] = {y[1], -y[0], 0.0};
        setRows(triad, xa, y, z);
        break;
    }
    // The sum and difference of two unit vectors are perpendicular, so after scaling, s + d and s
    // - d are perpendicular too and no cross product is needed for x and y. Tangents at 0 and 60
    // degrees give s at 30 and d at -60, hence x at -15 and y at 75.
    case -24: {
        surfDerivs(shape, maxi, maxj, coords, nat, j0, j1);
        unit(j0);
        unit(j1);
        double s[3], d[3], xa[3], y[3], z[3];
        for (int k = 0; k < 3; k++) {
            s[k] = j0[k] + j1[k];
            d[k] = j0[k] - j1[k];
        }
        unit(s);
        unit(d);
        for (int k = 0; k < 3; k++) {
            xa[k] = s[k] + d[k];
            y[k] = s[k] - d[k];
        }
        unit(xa);
        unit(y);
        cross(xa, y, z);
        setRows(triad, xa, y, z);
        break;
    }
    case -25:
    case -28: {
        corners(shape, maxi, maxj, 0, coords, c);
        double xa[3], w[3], y[3], z[3];
        if (!quad) {
            // Triangles have no -25 system and keep the identity; for -28 they take x along edge
            // 0-1 and z normal to the corner plane.
            if (type == -25)
                break;
            sub(c[1], c[0], xa);
            unit(xa);
            sub(c[2], c[0], w);
            cross(xa, w, z);
            unit(z);
            cross(z, xa, y);
            setRows(triad, xa, y, z);
            break;
        }
        for (int k = 0; k < 3; k++) {
            // xa joins the middles of edges 0-3 and 1-2, w those of edges 0-1 and 2-3. Both are
            // independent of nat.
            xa[k] = 0.5 * (c[1][k] + c[2][k]) - 0.5 * (c[0][k] + c[3][k]);
            w[k] = 0.5 * (c[2][k] + c[3][k]) - 0.5 * (c[0][k] + c[1][k]);
        }
        unit(xa);
        unit(w);
        cross(xa, w, z);
        unit(z);
        // Code -25 keeps xa exactly and moves only y to make the triad orthogonal.
        if (type == -25) {
            cross(z, xa, y);
            setRows(triad, xa, y, z);
            break;
        }
        // Code -28 splits the skew instead: s bisects xa and w, sz is s turned back 90 degrees,
        // and their bisector x2 lies 45 degrees before s. For a square this returns xa itself.
        double s[3], sz[3];
        for (int k = 0; k < 3; k++)
            s[k] = 0.5 * (xa[k] + w[k]);
        unit(s);
        cross(s, z, sz);
        double x2[3];
        for (int k = 0; k < 3; k++)
            x2[k] = 0.5 * (s[k] + sz[k]);
        unit(x2);
        cross(z, x2, y);
        setRows(triad, x2, y, z);
        break;
    }
    case -26: {
        if (maxi < 3) {
            double tri[3][3];
            for (int i = 0; i < 3; i++)
                for (int k = 0; k < 3; k++)
                    tri[i][k] = coords[3 * i + k];
            vut_triadFromCorners(triad, 3, tri);
        } else {
            surfDerivs(shape, maxi, maxj, coords, nat, j0, j1);
            vut_triadFromVectors(triad, j0, j1, &err);
        }
        // The first data value is an angle of its own in degrees, added to the general angle
        // applied at the end.
        turn(triad, 3, data[0]);
        break;
    }
    case -27: {
        if (!quad)
            break;
        corners(shape, maxi, maxj, 0, coords, c);
        double d0[3], d1[3], e[3], xa[3], y[3], z[3];
        // The cross product of the diagonals gives a single normal even for a warped
        // quadrilateral. Edge 0-1 need not lie in that plane, so x is rebuilt as y cross z, which
        // drops the edge's part along z.
        sub(c[2], c[0], d0);
        sub(c[3], c[1], d1);
        cross(d0, d1, z);
        unit(z);
        sub(c[1], c[0], e);
        cross(z, e, y);
        unit(y);
        cross(y, z, xa);
        setRows(triad, xa, y, z);
        break;
    }
    default:
        break;
    }
    turn(triad, 3, angle);
}

void vis_ElemSystem(int shape, int maxi, int maxj, int maxk, int type, const double* data,
                    double angle, const double* coords, const double nat[3], double triad[9])
{
    using namespace vis_localsys;
    int err = 0;
    double j0[3], j1[3], p[3], v0[3], v1[3];
    double c[8][3];
    setIdentity(triad);
    switch (type) {
    case -1:
        solidDerivs(shape, maxi, maxj, maxk, coords, nat, j0, j1);
        vut_triadFromVectors(triad, j0, j1, &err);
        break;
    case -17: {
        double cn[3] = {0.0, 0.0, 0.0};
        vis_ShapeCenterNat(shape, cn);
        solidDerivs(shape, maxi, maxj, maxk, coords, cn, j0, j1);
        vut_triadFromVectors(triad, j0, j1, &err);
        break;
    }
    case -9:
        corners(shape, maxi, maxj, maxk, coords, c);
        sub(c[1], c[0], v0);
        sub(c[2], c[0], v1);
        vut_triadFromVectors(triad, v0, v1, &err);
        break;
    case -10: {
        // Other shapes have no averaged gradient here and keep the identity.
        if (shape != 4 && shape != 6 && shape != 7)
            break;
        // Corners, so that grid-numbered elements keep a proper rotation.
        corners(shape, maxi, maxj, maxk, coords, c);
        // Each row of F is a vector between the middles of opposite parts: edges for shape 4,
        // faces for shape 7, and edges plus the two end triangles for shape 6. A unit cube gives F
        // equal to the identity.
        double F[9];
        for (int k = 0; k < 3; k++) {
            if (shape == 4) {
                F[k] = 0.5 * (c[2][k] + c[3][k]) - 0.5 * (c[0][k] + c[1][k]);
                F[3 + k] = 0.5 * (c[3][k] + c[1][k]) - 0.5 * (c[2][k] + c[0][k]);
                F[6 + k] = 0.5 * (c[1][k] + c[2][k]) - 0.5 * (c[3][k] + c[0][k]);
            } else if (shape == 6) {
                F[k] = 0.5 * (c[1][k] + c[4][k]) - 0.5 * (c[0][k] + c[3][k]);
                F[3 + k] = 0.5 * (c[2][k] + c[5][k]) - 0.5 * (c[0][k] + c[3][k]);
                F[6 + k] = (c[3][k] + c[4][k] + c[5][k]) / 3.0 - (c[0][k] + c[1][k] + c[2][k]) / 3.0;
            } else {
                F[k] = 0.25 * (c[1][k] + c[2][k] + c[5][k] + c[6][k]) -
                       0.25 * (c[0][k] + c[3][k] + c[4][k] + c[7][k]);
                F[3 + k] = 0.25 * (c[2][k] + c[3][k] + c[6][k] + c[7][k]) -
                           0.25 * (c[0][k] + c[1][k] + c[4][k] + c[5][k]);
                F[6 + k] = 0.25 * (c[4][k] + c[5][k] + c[6][k] + c[7][k]) -
                           0.25 * (c[0][k] + c[1][k] + c[2][k] + c[3][k]);
            }
        }
        double U[6];
        // Splitting F leaves its rotation in triad and the stretch in U, which is discarded. All
        // corners thus influence the axes, not just one edge.
        vut_polarDecomp3d(F, triad, U, &err);
        break;
    }
    case -15:
    case -16:
        vis_ElemPoint3D(shape, maxi, maxj, maxk, pts(coords), nat, p);
        vut_triadFromPoints(triad, type == -15 ? 3 : 4, data, data + 3, p, &err);
        break;
    case -18:
        rotVecDeg(data, triad);
        break;
    case -19: {
        int n = 0;
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
        if (n <= 0 || n > kMaxNodes)
            break;
        double w[kMaxNodes];
        vis_ElemShapeFunc3D(1, shape, maxi, maxj, maxk, nat, w, nullptr);
        interp(n, w, data, v0);
        rotVecDeg(v0, triad);
        break;
    }
    case -21:
    case -22:
    case -23: {
        // The solid is collapsed to a mid-surface m, and its surface system -3 is used. Layouts
        // that do not fit return the bare identity without the angle.
        const double(*q)[3] = pts(coords);
        double m[4][3];
        double sn[2];
        int sshape = 3;
        // The mid-surface is linear; higher orders would read past its nodes.
        if (maxi > 2)
            return;
        if (shape == 6) {
            sshape = 2;
            for (int i = 0; i < 3; i++) {
                // With three layers, nodes 3 to 5 form the middle one and are copied; otherwise
                // the two end triangles are averaged.
                if (maxk == 3)
                    std::memcpy(m[i], q[3 + i], sizeof m[i]);
                else
                    mid(q[i], q[3 + i], m[i]);
            }
            sn[0] = nat[0];
            sn[1] = nat[1];
        } else if (shape == 7 && maxk == 3 && maxj == 0) {
            // Only the middle layer is stored ready for use, so the other two directions are not
            // supported for this layout.
            if (type != -23)
                return;
            for (int i = 0; i < 4; i++)
                std::memcpy(m[i], q[4 + i], sizeof m[i]);
            sn[0] = nat[0];
            sn[1] = nat[1];
        } else if (shape == 7 && ((maxj == 0 && maxk == 0) || (maxj == 2 && maxk == 2))) {
            bool grid = maxj == 2;
            // Each pair joins two nodes that face each other across the collapsed direction. The
            // order of the pairs must match the numbering that maxj selects in the surface call:
            // cyclic for the corner tables, row by row for the grid tables. both23 serves both, as
            // the second layer starts 4 nodes later in either numbering.
            static const int corner21[4][2] = {{0, 1}, {3, 2}, {7, 6}, {4, 5}};
            static const int corner22[4][2] = {{0, 3}, {4, 7}, {5, 6}, {1, 2}};
            static const int grid21[4][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
            static const int grid22[4][2] = {{0, 2}, {4, 6}, {1, 3}, {5, 7}};
            static const int both23[4][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}};
            const int(*pairs)[2] = both23;
            if (type == -21) {
                pairs = grid ? grid21 : corner21;
                // The remaining coordinates follow in cyclic order, (1, 2) here, (2, 0) for -22
                // and (0, 1) for -23, matching the order of the pairs so that the normal is
                // evaluated at the right place.
                sn[0] = nat[1];
                sn[1] = nat[2];
            } else if (type == -22) {
                pairs = grid ? grid22 : corner22;
                sn[0] = nat[2];
                sn[1] = nat[0];
            } else {
                sn[0] = nat[0];
                sn[1] = nat[1];
            }
            for (int i = 0; i < 4; i++)
                mid(q[pairs[i][0]], q[pairs[i][1]], m[i]);
        } else {
            return;
        }
        // The surface routine already applies angle, so this case returns instead of reaching the
        // turn below, which would apply it twice.
        vis_ElemSystemSurf(sshape, maxi, maxj, -3, nullptr, &m[0][0], angle, sn, triad);
        return;
    }
    case -27: {
        corners(shape, maxi, maxj, maxk, coords, c);
        double e[3], xa[3], y[3], z[3];
        // Uses corners 0 to 3 only: z from their diagonals and x from edge 0-1 made perpendicular
        // to z.
        sub(c[2], c[0], v0);
        sub(c[3], c[1], v1);
        cross(v0, v1, z);
        unit(z);
        sub(c[1], c[0], e);
        cross(z, e, y);
        unit(y);
        cross(y, z, xa);
        setRows(triad, xa, y, z);
        break;
    }
    default:
        break;
    }
    turn(triad, 3, angle);
}

void vis_ElemSystemDataPoint(int prec, int type, const void* data, int* typeOut, double* dataOut,
                             double* angleOut, double angle, int* err)
{
    using namespace vis_localsys;
    // Codes 0 and -20 carry no data and have no case in the system routines, so they stand for the
    // identity turned by angle.
    static const int none[] = {0, -20};
    static const int three[] = {-18};
    static const int six[] = {-15, -16};
    // Points have no nodes, hence the empty per-node list; its length of 0 keeps the null pointer
    // from being read.
    int count = dataCount(type, none, 2, three, 1, six, 2, nullptr, 0, 0);
    copyData(count, prec, type, data, angle, typeOut, dataOut, angleOut, err);
}

void vis_ElemSystemDataLine(int n, int prec, int type, const void* data, int* typeOut,
                            double* dataOut, double angle, double* angleOut, int* err)
{
    using namespace vis_localsys;
    static const int none[] = {0, -1, -3, -5, -9, -14, -17, -20, -27};
    static const int three[] = {-2, -4, -12, -18, -26};
    static const int six[] = {-15, -16};
    static const int perNode[] = {-8, -13, -19};
    // The list lengths are written out by hand and must be changed together with the arrays above.
    int count = dataCount(type, none, 9, three, 5, six, 2, perNode, 3, n == 0 ? 2 : n);
    copyData(count, prec, type, data, angle, typeOut, dataOut, angleOut, err);
}

void vis_ElemSystemDataSurf(int shape, int maxi, int maxj, int prec, int type, const void* data,
                            double angle, int* typeOut, double* dataOut, double* angleOut,
                            int* err)
{
    using namespace vis_localsys;
    static const int none[] = {0, -1, -3, -5, -9, -14, -17, -20, -21, -22, -24, -25, -27};
    static const int three[] = {-2, -4, -12, -18, -26};
    static const int six[] = {-15, -16};
    static const int perNode[] = {-8, -13, -19};
    // Per-node codes need the surface's node count; a count of 0 would accept them with nothing
    // copied.
    int count = dataCount(type, none, 13, three, 5, six, 2, perNode, 3,
                          surfNodeCount(shape, maxi, maxj));
    copyData(count, prec, type, data, angle, typeOut, dataOut, angleOut, err);
}

void vis_ElemSystemDataSolid(int shape, int maxi, int maxj, int maxk, int prec, int type,
                             double angle, const void* data, int* typeOut, double* dataOut,
                             double* angleOut, int* err)
{
    using namespace vis_localsys;
    static const int none[] = {0, -1, -9, -10, -17, -20, -21, -22, -23, -27, -28};
    static const int three[] = {-18};
    static const int six[] = {-15, -16};
    // Among the per-node codes only -19 applies to solids, as they have no tangent or normal to
    // pair with an interpolated direction.
    static const int perNode[] = {-19};
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    int count = dataCount(type, none, 11, three, 1, six, 2, perNode, 1, n);
    copyData(count, prec, type, data, angle, typeOut, dataOut, angleOut, err);
}

/* The same codes as the line data routine above: a vector of three per
   element for -2, -4, -12, -18 and -26, one per node for -8, -13 and -19. */
const int vis_ElemSysVecKind[32] = {0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 2, 0, 0,
                                    0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
