#include "vis_elemchk.h"

#include "vis_deriv.h"
#include "vis_elemchkgeom.h"
#include "vis_elemchk_impl.h"
#include "vis_gridfun.h"
#include "vis_intrule.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_owncode.h"
#include "vis_polyfunc.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_eigen.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <algorithm>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vis_elemchkimpl
{
void report(const char* name, int code, const char* fmt, ...)
{
    char msg[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    vut_reportError(name, code, msg);
}

void fail(vis_ElemChk* p, const char* name, int code, const char* fmt, ...)
{
    char msg[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(name, code, msg);
}

bool checkIndex(vis_ElemChk* p, const char* name, int index)
{
    if (!p->gridfun)
    {
        fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    int numel = 0;
    vis_GridFunNumber(p->gridfun, 4, &numel);
    if (index < 1 || index > numel)
    {
        fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    return true;
}

bool readElem(vis_GridFun* gf, int index, bool withFeature, Elem& e)
{
    e.index = index;
    e.shape = -1;
    e.reordered = false;
    vis_GridFunTopology(gf, index, &e.shape, &e.maxi, &e.maxj, &e.maxk);
    e.dim = shapeDim(e.shape);
    int maxnode = 0;
    vis_GridFunMaxElemNode(gf, &maxnode);
    if (maxnode < 1 || e.shape < 0 || e.shape > 9)
        return false;
    /* elements come one after another mostly of one size: the lists keep
       their room, and only the entries the mesh is asked for are cleared */
    e.nodes.resize((size_t)maxnode);
    std::fill_n(e.nodes.data(), maxnode, 0);
    int nix = 0;
    vis_GridFunElemNode(gf, index, &nix, e.nodes.data());
    if (nix < 1 || nix > maxnode)
        return false;
    e.nnode = nix;
    e.nodes.resize((size_t)nix);
    e.x.resize((size_t)nix * 3);
    std::fill_n(e.x.data(), (size_t)nix * 3, 0.0);
    vis_GridFunCoordsdv(gf, nix, e.nodes.data(), (double(*)[3])e.x.data());
    e.featype = 0;
    if (withFeature)
        vis_GridFunElemAssoc(gf, 0, 1, &index, &e.featype);
    return true;
}

double clampAcosDeg(double c)
{
    if (c > 1.0)
        c = 1.0;
    if (c < -1.0)
        c = -1.0;
    return acos(c) * 180.0 / M_PI;
}

float narrow(double v)
{
    return fabs(v) <= 1.0e-37 ? 0.0f : (float)v;
}

/* orders the shape functions cover */
inline bool ordersSupported(const Elem& e)
{
    if (e.shape == SYS_SHAPE_POLYGON || e.shape == SYS_SHAPE_POLYHEDRON)
        return true;
    return e.maxi <= 4 && (e.maxj & 0xffff) <= 4 && e.maxk <= 4;
}

void sub(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = a[i] - b[i];
}

double norm3(const double a[3])
{
    return sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

void unit(const double a[3], double out[3])
{
    double l = norm3(a);
    for (int i = 0; i < 3; i++)
        out[i] = l > 0.0 ? a[i] / l : 0.0;
}

/* Frames of natural directions: one per corner for simplices and wedges,
   else one; each with as many vectors as the shape has dimensions. */
int frames(int shape, int dim, const double J[3][3], double F[4][3][3])
{
    double neg0[3], neg1[3], neg2[3];
    for (int i = 0; i < 3; i++)
    {
        neg0[i] = -J[0][i];
        neg1[i] = -J[1][i];
        neg2[i] = -J[2][i];
    }
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_PENTAHEDRON)
    {
        for (int i = 0; i < 3; i++)
        {
            F[0][0][i] = J[0][i];
            F[0][1][i] = J[1][i];
            F[1][0][i] = J[1][i] - J[0][i];
            F[1][1][i] = neg0[i];
            F[2][0][i] = neg1[i];
            F[2][1][i] = J[0][i] - J[1][i];
            for (int f = 0; f < 3; f++)
                F[f][2][i] = shape == SYS_SHAPE_PENTAHEDRON ? J[2][i] : 0.0;
        }
        return 3;
    }
    if (shape == SYS_SHAPE_TETRAHEDRON)
    {
        for (int i = 0; i < 3; i++)
        {
            F[0][0][i] = J[0][i];
            F[0][1][i] = J[1][i];
            F[0][2][i] = J[2][i];
            F[1][0][i] = J[1][i] - J[0][i];
            F[1][1][i] = neg0[i];
            F[1][2][i] = J[2][i] - J[0][i];
            F[2][0][i] = J[2][i] - J[1][i];
            F[2][1][i] = neg1[i];
            F[2][2][i] = J[0][i] - J[1][i];
            F[3][0][i] = J[0][i] - J[2][i];
            F[3][1][i] = neg2[i];
            F[3][2][i] = J[1][i] - J[2][i];
        }
        return 4;
    }
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++)
            F[0][k][i] = k < dim ? J[k][i] : 0.0;
    return 1;
}

void idealAngles(int shape, double a[3])
{
    a[0] = a[1] = a[2] = 60.0;
    if (shape == SYS_SHAPE_QUADRILATERAL || shape == SYS_SHAPE_PYRAMID ||
        shape == SYS_SHAPE_HEXAHEDRON)
        a[0] = a[1] = a[2] = 90.0;
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        a[1] = a[2] = 90.0;
}

double shapeSizeFactor(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return 1.519671371303185;
    case SYS_SHAPE_TETRAHEDRON:
        return 2.0396487712860107;
    case SYS_SHAPE_PYRAMID:
        return 1.6188703775405884;
    case SYS_SHAPE_PENTAHEDRON:
        return 1.3218021392822266;
    default:
        return 1.0;
    }
}

inline int ruleNumber(const vis_ElemChk* p, const Elem& e)
{
    if (e.shape == SYS_SHAPE_POLYGON)
        return e.nnode;
    if (!p->reduced)
    {
        if (e.maxi >= 3)
            return 3;
        return e.shape == SYS_SHAPE_TRIANGLE || e.shape == SYS_SHAPE_TETRAHEDRON ? 1 : 2;
    }
    return e.maxi >= 3 ? 2 : 1;
}

inline bool isSolid(int shape)
{
    return shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON;
}

inline bool isSurface(int shape)
{
    return shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL ||
           shape == SYS_SHAPE_POLYGON;
}

inline int pointCount(const Elem& e, int r)
{
    if (isSolid(e.shape) || isSurface(e.shape))
    {
        /* the count of these rules follows from the shape and the rule
           alone: the last one asked is kept */
        static thread_local struct
        {
            int shape = -1, r = 0, n = 0;
        } last;
        if (last.shape != e.shape || last.r != r)
        {
            int n = 0;
            if (isSolid(e.shape))
                vis_SolidRuleNum(r, e.shape, &n);
            else
                vis_SurfRuleNum(1, r, e.shape, &n);
            last.shape = e.shape;
            last.r = r;
            last.n = n;
        }
        return last.n;
    }
    int n = 0;
    if (e.shape == SYS_SHAPE_POLYHEDRON)
        vis_PolyhedronRuleNum(e.nodes.data(), e.nnode, &n);
    else if (e.shape == SYS_SHAPE_LINE)
        n = r;
    else
        n = 1;
    return n;
}

/* Shape functions, Jacobian and its determinant of the linear hexahedron
   at xi, with the sums in the order vis_ElemJacobian and vut_invMat3d use:
   it is by far the most common solid, and the general functions spend most
   of their time on order bookkeeping it does not need. */
/* The shape functions and their derivatives at one point, as
   trilinearSums makes them, so that each element only sums its corners. */
struct TrilinearPoint
{
    double xi[3];
    double N[8];
    double d[8][3];
};

void trilinearPoint(const double (*nat)[3], const double xi[3], TrilinearPoint& t)
{
    memcpy(t.xi, xi, sizeof t.xi);
    for (int b = 0; b < 8; b++)
    {
        const double* q = nat[b];
        const double r = 1.0 + q[0] * xi[0], s = 1.0 + q[1] * xi[1], u = 1.0 + q[2] * xi[2];
        t.N[b] = 0.125 * r * s * u;
        t.d[b][0] = 0.125 * q[0] * s * u;
        t.d[b][1] = 0.125 * q[1] * r * u;
        t.d[b][2] = 0.125 * q[2] * r * s;
    }
}

bool trilinearJacobian(const Elem& e, const double xi[3], double* N, double J[3][3],
                       double* det)
{
    /* the natural corners of the form last asked, and the functions at the
       points last asked (the points of one rule, element after element) */
    static thread_local struct
    {
        int maxi = -1, maxj = -1, maxk = -1;
        bool corners = false;
        double nat[8][3];
        int npt = 0, next = 0;
        TrilinearPoint pt[64];
    } c;
    if (c.maxi != e.maxi || c.maxj != e.maxj || c.maxk != e.maxk)
    {
        vis_ElemNatCoords(SYS_SHAPE_HEXAHEDRON, e.maxi, e.maxj, e.maxk, c.nat);
        c.maxi = e.maxi;
        c.maxj = e.maxj;
        c.maxk = e.maxk;
        c.corners = true;
        for (int b = 0; b < 8; b++)
            for (int k = 0; k < 3; k++)
                c.corners = c.corners && fabs(c.nat[b][k]) == 1.0;
        c.npt = 0;
        c.next = 0;
    }
    /* a form whose nodes are not the corners of the natural cube takes
       the general functions */
    if (!c.corners)
        return false;
    /* points come in the rule's order: look where the last one left off */
    const TrilinearPoint* t = nullptr;
    for (int k = 0; k < c.npt && !t; k++)
    {
        const TrilinearPoint& q = c.pt[(c.next + k) % c.npt];
        if (memcmp(q.xi, xi, sizeof q.xi) == 0)
        {
            t = &q;
            c.next = (c.next + k + 1) % c.npt;
        }
    }
    if (!t)
    {
        if (c.npt == 64)
            c.npt = 0;
        trilinearPoint(c.nat, xi, c.pt[c.npt]);
        t = &c.pt[c.npt++];
        c.next = 0;
    }
    const double (*x)[3] = e.xyz();
    double m[9];
    for (int i = 0; i < 9; i++)
        m[i] = 0.0;
    for (int b = 0; b < 8; b++)
    {
        N[b] = t->N[b];
        for (int a = 0; a < 3; a++)
            for (int k = 0; k < 3; k++)
                m[a * 3 + k] += t->d[b][a] * x[b][k];
    }
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c10 = m[2] * m[7] - m[1] * m[8];
    const double c20 = m[1] * m[5] - m[2] * m[4];
    *det = m[0] * c00 + m[3] * c10 + m[6] * c20;
    memcpy(J, m, sizeof m);
    return true;
}

/* Point i of the n-point rule of a solid shape. Elements are checked one
   after another, mostly of one shape: the rule's points are kept for the
   shape and count last asked. */
void solidPoint(int shape, int i, int n, double xi[3], double w[3])
{
    static thread_local struct
    {
        int shape = -1, n = -1;
        double xi[64][3], w[64][3];
    } rule;
    if (n > 64 || i < 0 || i >= n)
    {
        vis_SolidGaussPoint(shape, i, n, xi, w);
        return;
    }
    if (rule.shape != shape || rule.n != n)
    {
        for (int k = 0; k < n; k++)
        {
            /* a rule the shape does not have leaves the point as it was */
            memcpy(rule.xi[k], xi, sizeof rule.xi[k]);
            memcpy(rule.w[k], w, sizeof rule.w[k]);
            vis_SolidGaussPoint(shape, k, n, rule.xi[k], rule.w[k]);
        }
        rule.shape = shape;
        rule.n = n;
    }
    memcpy(xi, rule.xi[i], sizeof rule.xi[i]);
    memcpy(w, rule.w[i], sizeof rule.w[i]);
}

/* The eight points of the 2 x 2 x 2 rule of a linear hexahedron, all at
   once: each Jacobian entry of each point is the same sum over the corners,
   in the same order, as trilinearJacobian makes it, and the eight points
   go side by side so that the compiler can take several in one step. */
struct HexRule
{
    static const int kPoints = 8;
    int maxi = -1, maxj = -1, maxk = -1;
    bool ok = false;
    double w[kPoints][3];
    double N[kPoints][8];
    double d[8][3][kPoints]; /* corner, direction, point */
};

inline const HexRule* hexRule(const Elem& e)
{
    static thread_local HexRule r;
    if (r.maxi == e.maxi && r.maxj == e.maxj && r.maxk == e.maxk)
        return r.ok ? &r : nullptr;
    r.maxi = e.maxi;
    r.maxj = e.maxj;
    r.maxk = e.maxk;
    double nat[8][3];
    vis_ElemNatCoords(SYS_SHAPE_HEXAHEDRON, e.maxi, e.maxj, e.maxk, nat);
    r.ok = true;
    for (int b = 0; b < 8; b++)
        for (int k = 0; k < 3; k++)
            r.ok = r.ok && fabs(nat[b][k]) == 1.0;
    for (int p = 0; p < HexRule::kPoints && r.ok; p++)
    {
        double xi[3] = {0, 0, 0};
        r.w[p][0] = r.w[p][1] = r.w[p][2] = 1.0;
        solidPoint(SYS_SHAPE_HEXAHEDRON, p, HexRule::kPoints, xi, r.w[p]);
        TrilinearPoint t;
        trilinearPoint(nat, xi, t);
        for (int b = 0; b < 8; b++)
        {
            r.N[p][b] = t.N[b];
            for (int a = 0; a < 3; a++)
                r.d[b][a][p] = t.d[b][a];
        }
    }
    return r.ok ? &r : nullptr;
}

/* One Jacobian entry (direction a, coordinate k) at every point: the sum
   over the corners in corner order, held in registers (an array of all
   nine entries lived on the stack, loaded and stored for every corner). */
__attribute__((always_inline)) inline void hexRuleEntry(const HexRule& r, const double (*x)[3],
                                                        int a, int k,
                                                        double out[HexRule::kPoints])
{
    const int P = HexRule::kPoints;
    double acc[HexRule::kPoints];
    for (int p = 0; p < P; p++)
        acc[p] = 0.0;
    for (int b = 0; b < 8; b++)
    {
        const double xb = x[b][k];
        for (int p = 0; p < P; p++)
            acc[p] += r.d[b][a][p] * xb;
    }
    for (int p = 0; p < P; p++)
        out[p] = acc[p];
}

template <bool withRows>
__attribute__((always_inline)) inline void hexRuleJacobiansBody(
    const HexRule& r, const double (*x)[3], double J[HexRule::kPoints][9],
    double det[HexRule::kPoints])
{
    const int P = HexRule::kPoints;
    double m[9][HexRule::kPoints];
    for (int a = 0; a < 3; a++)
        for (int k = 0; k < 3; k++)
            hexRuleEntry(r, x, a, k, m[a * 3 + k]);
    for (int p = 0; p < P; p++)
    {
        const double c00 = m[4][p] * m[8][p] - m[5][p] * m[7][p];
        const double c10 = m[2][p] * m[7][p] - m[1][p] * m[8][p];
        const double c20 = m[1][p] * m[5][p] - m[2][p] * m[4][p];
        det[p] = m[0][p] * c00 + m[3][p] * c10 + m[6][p] * c20;
        if (withRows)
            for (int i = 0; i < 9; i++)
                J[p][i] = m[i][p];
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
/* The same operations in the same order four points to a register where
   the processor has AVX2 (no fused multiply-add: the sums stay bit for bit
   those of the baseline build). */
template <bool withRows>
__attribute__((target("avx2"))) void hexRuleJacobiansAvx2(const HexRule& r, const double (*x)[3],
                                                          double J[HexRule::kPoints][9],
                                                          double det[HexRule::kPoints])
{
    hexRuleJacobiansBody<withRows>(r, x, J, det);
}
#endif

template <bool withRows>
void hexRuleJacobiansBase(const HexRule& r, const double (*x)[3], double J[HexRule::kPoints][9],
                          double det[HexRule::kPoints])
{
    hexRuleJacobiansBody<withRows>(r, x, J, det);
}

bool baselineJacobians = false;

void keepBaselineJacobians(bool on)
{
    baselineJacobians = on;
}

/* J null: the determinants alone (most checks read no rows) */
inline void hexRuleJacobians(const HexRule& r, const double (*x)[3], double J[HexRule::kPoints][9],
                      double det[HexRule::kPoints])
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && !baselineJacobians)
    {
        if (J)
            hexRuleJacobiansAvx2<true>(r, x, J, det);
        else
            hexRuleJacobiansAvx2<false>(r, x, J, det);
        return;
    }
#endif
    if (J)
        hexRuleJacobiansBase<true>(r, x, J, det);
    else
        hexRuleJacobiansBase<false>(r, x, J, det);
}

/* Jacobian rows and determinant at point i; N gets the shape functions */
void pointJacobian(const Elem& e, int i, int n, double w[3], double J[3][3], double* det,
                   std::vector<double>& N, std::vector<double>& dN)
{
    double xi[3] = {0, 0, 0};
    w[0] = w[1] = w[2] = 1.0;
    memset(J, 0, sizeof(double) * 9);
    *det = 0.0;
    const int nn = e.nnode;
    const bool linearHex = e.shape == SYS_SHAPE_HEXAHEDRON && nn == 8;
    if (!linearHex)
    {
        std::fill(N.begin(), N.end(), 0.0);
        std::fill(dN.begin(), dN.end(), 0.0);
    }
    if (isSolid(e.shape) || e.shape == SYS_SHAPE_POLYHEDRON)
    {
        if (e.shape == SYS_SHAPE_POLYHEDRON)
        {
            vis_PolyhedronGaussPoint(e.nodes.data(), nn, i, xi, w);
            vis_PolyhedronShapeFunc(0, e.nodes.data(), nn, xi, N.data(), dN.data());
        }
        else
        {
            solidPoint(e.shape, i, n, xi, w);
            if (linearHex && trilinearJacobian(e, xi, N.data(), J, det))
                return;
            if (linearHex)
            {
                std::fill(N.begin(), N.end(), 0.0);
                std::fill(dN.begin(), dN.end(), 0.0);
            }
            vis_ElemShapeFunc3D(0, e.shape, e.maxi, e.maxj, e.maxk, xi, N.data(), dN.data());
        }
        double Jm[9], Ji[9];
        vis_ElemJacobian(nn, (const double(*)[3])dN.data(), e.xyz(), Jm);
        vut_invMat3d(1, Jm, Ji, det);
        memcpy(J, Jm, sizeof Jm);
    }
    else if (isSurface(e.shape))
    {
        vis_SurfGaussPoint(1, e.shape, i, n, xi, w);
        vis_ElemShapeFunc2D(0, e.shape, e.maxi, e.maxj, xi, N.data(), dN.data());
        double T[6];
        vis_ElemJacobianSurf(nn, (const double(*)[2])dN.data(), e.xyz(), T);
        for (int k = 0; k < 3; k++)
        {
            J[0][k] = T[k];
            J[1][k] = T[3 + k];
        }
        double c[3] = {J[0][1] * J[1][2] - J[0][2] * J[1][1], J[0][2] * J[1][0] - J[0][0] * J[1][2],
                       J[0][0] * J[1][1] - J[0][1] * J[1][0]};
        *det = norm3(c);
    }
    else if (e.shape == SYS_SHAPE_LINE)
    {
        vis_GaussPoint(1, i, n, &xi[0], &w[0]);
        int ln = e.maxi == 0 ? 2 : e.maxi;
        if (ln > nn)
            ln = nn;
        vis_LineShapeFuncOrder(0, ln, N.data(), dN.data(), xi[0]);
        /* the tangent is the derivative-weighted sum of the nodes */
        vut_interpPoint(ln, dN.data(), e.xyz(), J[0]);
        *det = norm3(J[0]);
    }
}

/* What the point loop reads of an element's form alone; elements are
   checked one after another, mostly of one form, so the last is kept. */
struct FormTables
{
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    int nfun = 0; /* apex forms write more functions than they have nodes */
    double range[3];
    double ideal[3];
};

inline const FormTables& formTables(const Elem& e)
{
    static thread_local FormTables f;
    if (f.shape == e.shape && f.maxi == e.maxi && f.maxj == e.maxj && f.maxk == e.maxk)
        return f;
    f.shape = e.shape;
    f.maxi = e.maxi;
    f.maxj = e.maxj;
    f.maxk = e.maxk;
    f.nfun = 0;
    vis_ElemShapeFuncNum(e.shape, e.maxi, e.maxj, e.maxk, &f.nfun);
    f.range[0] = f.range[1] = f.range[2] = 1.0;
    int nrange = 0;
    vis_ShapeNatExtent(e.shape, &nrange, f.range);
    if (e.shape == SYS_SHAPE_POLYGON || e.shape == SYS_SHAPE_POLYHEDRON)
        f.range[0] = f.range[1] = f.range[2] = 1.0;
    idealAngles(e.shape, f.ideal);
    return f;
}

void integrationPass(const vis_ElemChk* p, const Elem& e, int n, double* values)
{
    const int dim = e.dim;
    /* pointJacobian clears them for the shapes that need it */
    static thread_local std::vector<double> N, dN;
    double size = 0.0, detmax = 0.0, detmin = 0.0, aspect = 0.0, skew = 0.0, vol = 0.0;
    double cen[3] = {0, 0, 0}, lastdet = 0.0;
    std::vector<double> units; /* per point: 4 frames x 3 vectors x 3 */
    const int* on = p->type;
    const bool wantAxes = on[SYS_ELEMCHK_AXISCHANGE] == 1;
    const bool wantAspect = on[SYS_ELEMCHK_ASPECT] == 1;
    const bool wantSkew = on[SYS_ELEMCHK_SKEW] == 1;
    const bool wantCentroid = on[SYS_ELEMCHK_CENTROIDX] == 1 || on[SYS_ELEMCHK_CENTROIDY] == 1 ||
                              on[SYS_ELEMCHK_CENTROIDZ] == 1;
    /* the frames, their unit vectors and the angles between them cost more
       than the Jacobian itself: only the checks that read them make them */
    const bool wantFrames = wantAxes || wantAspect || wantSkew;
    if (wantAxes)
        units.assign((size_t)n * 36, 0.0);
    int nframes = 1;
    /* the usual linear hexahedron with the usual rule: every point at once */
    const HexRule* rule = e.shape == SYS_SHAPE_HEXAHEDRON && e.nnode == 8 &&
                                  n == HexRule::kPoints
                              ? hexRule(e)
                              : nullptr;
    double ruleJ[HexRule::kPoints][9], ruleDet[HexRule::kPoints];
    if (rule)
        hexRuleJacobians(*rule, e.xyz(), wantFrames ? ruleJ : nullptr, ruleDet);
    /* the rule's determinants alone: size and extremes in a short loop, the
       same sums in the same order as the loop below makes them */
    const bool detsOnly = rule && !wantFrames && !wantCentroid;
    if (detsOnly)
    {
        detmax = detmin = ruleDet[0];
        for (int i = 0; i < n; i++)
        {
            const double det = ruleDet[i];
            size += rule->w[i][0] * rule->w[i][1] * rule->w[i][2] * det;
            detmax = det > detmax ? det : detmax;
            detmin = det < detmin ? det : detmin;
        }
        lastdet = ruleDet[n - 1];
    }
    /* the tables of the point loop below; the determinants alone need none */
    const FormTables* form = detsOnly ? nullptr : &formTables(e);
    if (form)
    {
        const size_t nsize = (size_t)std::max(e.nnode, form->nfun) + 4;
        if (N.size() < nsize)
            N.resize(nsize);
        if (dN.size() < nsize * 3)
            dN.resize(nsize * 3);
    }
    for (int i = 0; i < n && !detsOnly; i++)
    {
        double w[3], J[3][3], det;
        if (rule)
        {
            /* the rows and the functions only for the checks that read them */
            memcpy(w, rule->w[i], sizeof w);
            det = ruleDet[i];
            if (wantFrames)
                memcpy(J, ruleJ[i], sizeof J);
            if (wantCentroid)
                memcpy(N.data(), rule->N[i], sizeof rule->N[i]);
        }
        else
            pointJacobian(e, i, n, w, J, &det, N, dN);
        lastdet = det;
        const double dV = w[0] * w[1] * w[2] * det;
        size += dV;
        if (i == 0 || det > detmax)
            detmax = det;
        if (i == 0 || det < detmin)
            detmin = det;
        if (wantCentroid)
        {
            double pos[3] = {0, 0, 0};
            vut_interpPoint(e.nnode, N.data(), e.xyz(), pos);
            vol += dV;
            for (int k = 0; k < 3; k++)
                cen[k] += pos[k] * dV;
        }
        if (!wantFrames)
            continue;
        double F[4][3][3] = {}, U[4][3][3] = {};
        nframes = frames(e.shape, dim, J, F);
        if (wantSkew || wantAxes)
            for (int f = 0; f < nframes; f++)
                for (int k = 0; k < 3; k++)
                    unit(F[f][k], U[f][k]);
        if (wantAspect)
        {
            double lmax = 0.0, lmin = 0.0;
            bool first = true;
            for (int f = 0; f < nframes; f++)
                for (int k = 0; k < dim && k < 3; k++)
                {
                    double L = norm3(F[f][k]) * form->range[k];
                    if (first || L > lmax)
                        lmax = L;
                    if (first || L < lmin)
                        lmin = L;
                    first = false;
                }
            double ratio = lmin != 0.0 ? lmax / lmin : 0.0;
            if (ratio > aspect)
                aspect = ratio;
        }
        for (int f = 0; f < nframes && wantSkew; f++)
        {
            if (dim == 3)
            {
                const int pa[3][2] = {{0, 1}, {1, 2}, {2, 0}};
                for (int q = 0; q < 3; q++)
                {
                    double c = U[f][pa[q][0]][0] * U[f][pa[q][1]][0] +
                               U[f][pa[q][0]][1] * U[f][pa[q][1]][1] +
                               U[f][pa[q][0]][2] * U[f][pa[q][1]][2];
                    double d = fabs(clampAcosDeg(c) - form->ideal[q]);
                    if (d > skew)
                        skew = d;
                }
            }
            else if (dim == 2)
            {
                double c = U[f][0][0] * U[f][1][0] + U[f][0][1] * U[f][1][1] +
                           U[f][0][2] * U[f][1][2];
                double d = fabs(clampAcosDeg(c) - form->ideal[0]);
                if (d > skew)
                    skew = d;
            }
        }
        if (wantAxes)
            memcpy(&units[(size_t)i * 36], U, sizeof U);
    }
    if (on[SYS_ELEMCHK_SIZE] == 1)
        values[SYS_ELEMCHK_SIZE] = size;
    if (on[SYS_ELEMCHK_JACRATIO] == 1)
        values[SYS_ELEMCHK_JACRATIO] = detmin != 0.0 ? detmax / detmin : 0.0;
    if (on[SYS_ELEMCHK_JACMIN] == 1)
        values[SYS_ELEMCHK_JACMIN] = detmin;
    if (on[SYS_ELEMCHK_ASPECT] == 1)
        values[SYS_ELEMCHK_ASPECT] = aspect;
    if (on[SYS_ELEMCHK_SKEW] == 1)
        values[SYS_ELEMCHK_SKEW] = skew;
    if (wantAxes)
    {
        double axis = 0.0;
        for (int a = 0; a < n; a++)
            for (int b = a + 1; b < n; b++)
                for (int f = 0; f < nframes; f++)
                    for (int k = 0; k < dim && k < 3; k++)
                    {
                        const double* ua = &units[(size_t)a * 36 + (size_t)f * 9 + (size_t)k * 3];
                        const double* ub = &units[(size_t)b * 36 + (size_t)f * 9 + (size_t)k * 3];
                        double ang = clampAcosDeg(ua[0] * ub[0] + ua[1] * ub[1] + ua[2] * ub[2]);
                        if (ang > axis)
                            axis = ang;
                    }
        values[SYS_ELEMCHK_AXISCHANGE] = axis;
    }
    if (wantCentroid)
        for (int k = 0; k < 3; k++)
            values[SYS_ELEMCHK_CENTROIDX + k] = vol != 0.0 ? cen[k] / vol : 0.0;
    if (on[SYS_ELEMCHK_CHARSIZE] == 1)
    {
        double h = dim == 3 ? pow(lastdet, 0.3333333333333333)
                            : (dim == 2 ? sqrt(lastdet) : lastdet);
        values[SYS_ELEMCHK_CHARSIZE] = h * shapeSizeFactor(e.shape);
    }
}

void cornerPass(const Elem& e, double* values)
{
    const int s = e.shape;
    if (!(s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_QUADRILATERAL || isSolid(s)))
        return;
    int nc = 0;
    vis_ElemNodeNum(s, 0, 0, 0, &nc);
    int pos[8] = {};
    vis_ElemCornerNodes(s, e.maxi, e.maxj, e.maxk, pos);
    double xc[8][3] = {}, nat[8][3] = {};
    for (int c = 0; c < nc; c++)
    {
        if (pos[c] < 0 || pos[c] >= e.nnode)
            return;
        for (int k = 0; k < 3; k++)
            xc[c][k] = e.x[(size_t)pos[c] * 3 + k];
    }
    vis_ElemNatCoords(s, 0, 0, 0, nat);
    double Jc[8][3][3] = {};
    for (int c = 0; c < nc; c++)
    {
        if (e.dim == 3)
        {
            double dN[8][3] = {}, J[9];
            vis_ElemShapeFunc3D(2, s, 2, 0, 0, nat[c], nullptr, &dN[0][0]);
            vis_ElemJacobian(nc, dN, xc, J);
            memcpy(Jc[c], J, sizeof J);
        }
        else
        {
            double dN[8][2] = {}, T[6];
            vis_ElemShapeFunc2D(2, s, 2, 0, nat[c], nullptr, &dN[0][0]);
            vis_ElemJacobianSurf(nc, dN, xc, T);
            memcpy(Jc[c], T, sizeof T);
        }
    }
    double centre[3] = {0, 0, 0}, g[8][3] = {};
    vis_ShapeCenterNat(s, centre);
    if (e.dim == 3)
        vis_ElemGlobalDerivs3D(s, 2, 0, 0, xc, centre, g);
    else
        vis_ElemGlobalDerivsSurf(s, 2, 0, xc, centre, g);
    double value = 0.0;
    for (int d = 0; d < e.dim; d++)
    {
        double M[9] = {};
        for (int c = 0; c < nc; c++)
        {
            double u[3];
            unit(Jc[c][d], u);
            for (int r = 0; r < 3; r++)
                for (int k = 0; k < 3; k++)
                    M[r * 3 + k] += u[r] * g[c][k];
        }
        int nreal = 0, err = 0;
        double eig[6] = {}, vec[18] = {};
        vut_eigenGeneral3(M, 0, &nreal, eig, vec, &err);
        if (!err && nreal == 1 && fabs(eig[3]) > value)
            value = fabs(eig[3]);
    }
    values[SYS_ELEMCHK_CORNERROT] = value;
}
} // namespace vis_elemchkimpl

vis_ElemChk* vis_ElemChkBegin(void)
{
    vis_ElemChk* p = (vis_ElemChk*)vut_mallocMem(sizeof(vis_ElemChk));
    vis_ElemChkInit(p);
    return p;
}

void vis_ElemChkInit(vis_ElemChk* p)
{
    if (!p)
    {
        vut_reportError("ElemChk", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = 0;
    p->reduced = 0;
    for (int i = 0; i < SYS_ELEMCHK_MAX; i++)
        p->type[i] = 0;
    p->gridfun = NULL;
    p->target = 0.1;
    p->cmin = 0.0;
}

void vis_ElemChkTerm(vis_ElemChk* p)
{
    (void)p;
}

void vis_ElemChkEnd(vis_ElemChk* p)
{
    if (!p)
        return;
    vis_ElemChkTerm(p);
    vut_freeMem(p);
}

int vis_ElemChkError(vis_ElemChk* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_ElemChkSetObject(vis_ElemChk* p, int objecttype, void* object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_elemchkimpl::fail(p, "vis_ElemChkSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    p->gridfun = (vis_GridFun*)object;
}

void vis_ElemChkSetType(vis_ElemChk* p, int type, int flag)
{
    if (type < -1 || type >= SYS_ELEMCHK_MAX)
    {
        vis_elemchkimpl::fail(p, "vis_ElemChkSetType", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (type == -1)
        for (int i = 0; i < SYS_ELEMCHK_MAX; i++)
            p->type[i] = flag;
    else
        p->type[type] = flag;
}

void vis_ElemChkGetType(vis_ElemChk* p, int type, int* flag)
{
    if (type < 0 || type >= SYS_ELEMCHK_MAX)
    {
        vis_elemchkimpl::fail(p, "vis_ElemChkGetType", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *flag = p->type[type];
}

void vis_ElemChkSetParami(vis_ElemChk* p, int type, int iparam)
{
    if (type != 1)
    {
        vis_elemchkimpl::fail(p, "vis_ElemChkSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->reduced = iparam;
}

void vis_ElemChkSetParamd(vis_ElemChk* p, int type, double dparam)
{
    if (type != 1 && type != 2)
    {
        vis_elemchkimpl::fail(p, "vis_ElemChkSetParamd", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (dparam < 0.0)
    {
        vis_elemchkimpl::fail(p, "vis_ElemChkSetParamd", SYS_ERROR_VALUE, "param= %e", dparam);
        return;
    }
    if (type == 1)
        p->target = dparam;
    else
        p->cmin = dparam;
}

void vis_ElemChkDatadv(vis_ElemChk* p, int index, double* values)
{
    using namespace vis_elemchkimpl;
    if (!checkIndex(p, "vis_ElemChkDatadv", index))
        return;
    /* four stores a step: a plain loop becomes a string store whose start
       costs more than the element's whole fetch */
    int z = 0;
    for (; z + 4 <= SYS_ELEMCHK_MAX; z += 4)
    {
        values[z] = 0.0;
        values[z + 1] = 0.0;
        values[z + 2] = 0.0;
        values[z + 3] = 0.0;
    }
    for (; z < SYS_ELEMCHK_MAX; z++)
        values[z] = 0.0;
    static const int ipTypes[] = {0, 1, 2, 3, 5, 7, 11, 12, 13, 18};
    bool ipNeeded = false;
    for (int t : ipTypes)
        ipNeeded = ipNeeded || p->type[t] == 1;
    /* checks run element after element: the element's lists keep their
       room from one call to the next */
    static thread_local Elem e;
    if (!readElem(p->gridfun, index, p->type[SYS_ELEMCHK_FACEORIENT] == 1, e) || e.dim == 0)
        return;
    const bool cornerNeeded = p->type[SYS_ELEMCHK_CORNERROT] == 1 &&
                              e.shape != SYS_SHAPE_POLYGON && e.shape != SYS_SHAPE_POLYHEDRON;
    /* Orders beyond what the shape functions cover are measured on the
       order-4 element through the same points; forms that cannot be
       reduced so get their dimension and order only. */
    if (!ordersSupported(e))
    {
        int done = 0, nr = 0;
        const int mj = e.shape == SYS_SHAPE_LINE ? 0 : 4;
        const int mk = e.shape == SYS_SHAPE_HEXAHEDRON ? 4 : 0;
        vis_ElemNodeNum(e.shape, 4, mj, mk, &nr);
        std::vector<double> rx((size_t)(nr > 0 ? nr : 0) * 3 + 3, 0.0);
        vis_ElemReduceOrderdv(e.shape, e.maxi, e.maxj, e.maxk, e.xyz(), (double(*)[3])rx.data(),
                              &done);
        if (done)
        {
            rx.resize((size_t)nr * 3);
            e.x = rx;
            e.nnode = nr;
            e.meshOwn.swap(e.nodes);
            e.reordered = true;
            e.nodes.assign((size_t)nr, 0);
            e.maxi = 4;
            e.maxj = mj;
            e.maxk = mk;
        }
    }
    if (ordersSupported(e))
    {
        const int n = ipNeeded ? pointCount(e, ruleNumber(p, e)) : 0;
        if (n > 0)
            integrationPass(p, e, n, values);
        if (cornerNeeded && e.dim >= 2)
            cornerPass(e, values);
        shapeChecks(p, e, values);
    }
    if (p->type[SYS_ELEMCHK_DIMENSION] == 1)
        values[SYS_ELEMCHK_DIMENSION] = e.dim;
    if (p->type[SYS_ELEMCHK_ORDER] == 1)
        values[SYS_ELEMCHK_ORDER] =
            e.shape == SYS_SHAPE_POLYGON || e.shape == SYS_SHAPE_POLYHEDRON || e.maxi == 0
                ? 1.0
                : e.maxi - 1.0;
}

void vis_ElemChkData(vis_ElemChk* p, int index, float* values)
{
    double d[SYS_ELEMCHK_MAX];
    if (vis_owncode::codeOf(p, [&] { vis_ElemChkDatadv(p, index, d); }))
        return;
    for (int i = 0; i < SYS_ELEMCHK_MAX; i++)
        values[i] = vis_elemchkimpl::narrow(d[i]);
}
