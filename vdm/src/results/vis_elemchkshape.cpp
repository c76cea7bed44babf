/*
 * Computes quality measures of a single element from its corners, edges and faces. shapeChecks is
 * the way in: it looks at the switches in p->type, decides by shape which checks apply, and has
 * each write to the slot of values with the same number. A slot whose check is off or does not fit
 * the shape is left as the caller set it. The helpers turn corner or edge positions into
 * coordinates from the element's node list and keep the worst value found over its faces or edges.
 * vis_ElemChkWarp can also be called directly with plain coordinates.
 */
#include "vis_elemchk.h"

#include "vis_elemchk_impl.h"
#include "vis_elemchkgeom.h"
#include "vis_facegeom.h"
#include "vis_gridfun.h"
#include "vis_jacobian.h"
#include "vis_nodejac.h"
#include "vis_shape.h"
#include "vis_shapemeasure.h"
#include "vut_trimeasure.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vis_elemchkshape
{
// Relies on the solid shape constants from tetrahedron to hexahedron being consecutive.
bool solid(int shape)
{
    return shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON;
}

// The range from line to hexahedron leaves out points, polygons and polyhedra, which have no fixed
// set of corners and edges to work on.
bool linearShape(int shape)
{
    return shape >= SYS_SHAPE_LINE && shape <= SYS_SHAPE_HEXAHEDRON;
}

// A triangle or quadrilateral is its own single face. Lines and polygons give 0, so the face loops
// below do nothing for them.
int faceCount(int shape)
{
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
        return 1;
    int n = 0;
    if (solid(shape))
        vis_ShapeFaceNum(shape, 0, &n);
    return n;
}

/* corner positions of face f in the element's node list; the face of a
   triangle or quadrilateral is the element */
int faceCorners(const vis_elemchkimpl::Elem& e, int f, int ix[8])
{
    // A position outside the node list turns the count into 0. The callers go on only with 3 or 4
    // corners, so such a face is skipped.
    int n = 0;
    if (e.dim == 2)
    {
        vis_ShapeCornerNum(e.shape, e.maxi, &n);
        vis_ElemCornerNodes(e.shape, e.maxi, e.maxj, e.maxk, ix);
    }
    else
        vis_ElemFaceCorners(e.shape, e.maxi, e.maxj, e.maxk, f, &n, ix);
    for (int i = 0; i < n; i++)
        if (ix[i] < 0 || ix[i] >= e.nnode)
            return 0;
    return n;
}

// Does not check ix; callers pass positions that faceCorners or corners has tested.
void gather(const vis_elemchkimpl::Elem& e, int n, const int* ix, double* p)
{
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            p[3 * i + k] = e.x[(size_t)ix[i] * 3 + k];
}

double dist(const double* a, const double* b)
{
    double s = 0.0;
    for (int k = 0; k < 3; k++)
        s += (a[k] - b[k]) * (a[k] - b[k]);
    return sqrt(s);
}

double triArea(const double* a, const double* b, const double* c)
{
    double p[9];
    memcpy(p, a, 3 * sizeof(double));
    memcpy(p + 3, b, 3 * sizeof(double));
    memcpy(p + 6, c, 3 * sizeof(double));
    double area = 0.0;
    vut_triNormal(3, p, &area);
    return area;
}

/* corner coordinates in corner order; count 0 when the list is short */
int corners(const vis_elemchkimpl::Elem& e, double p[8 * 3])
{
    // The limit of 8 matches the room in ix and in the callers' arrays of 24 doubles.
    int nc = 0;
    vis_ShapeCornerNum(e.shape, e.maxi, &nc);
    if (nc < 1 || nc > 8)
        return 0;
    int ix[8];
    vis_ElemCornerNodes(e.shape, e.maxi, e.maxj, e.maxk, ix);
    for (int i = 0; i < nc; i++)
        if (ix[i] < 0 || ix[i] >= e.nnode)
            return 0;
    gather(e, nc, ix, p);
    return nc;
}

// Largest ratio of a corner triangle to the mean corner triangle over the four-cornered faces. An
// element without such a face gets 1.0, the value of a parallelogram.
void taper(const vis_elemchkimpl::Elem& e, double* value)
{
    double v = 1.0;
    for (int f = 0; f < faceCount(e.shape); f++)
    {
        int ix[8];
        if (faceCorners(e, f, ix) != 4)
            continue;
        double p[12];
        gather(e, 4, ix, p);
        double S = 0.0, M = 0.0;
        for (int k = 0; k < 4; k++)
        {
            // Each corner triangle joins three successive corners, the index wrapping round at 4.
            double a = triArea(p + 3 * k, p + 3 * ((k + 1) % 4), p + 3 * ((k + 2) % 4));
            S += a;
            if (a > M)
                M = a;
        }
        if (S > 0.0)
        {
            // S / 4 is the mean area. Triangles of 3, 2, 1 and 2 give S 8 and M 3, so t is 3 / 2 =
            // 1.5.
            double t = M / (S * 0.5 * 0.5);
            if (t > v)
                v = t;
        }
    }
    *value = v;
}

// Circumradius over the longest edge: about 0.577 for an equilateral triangle and 0.612 for a
// regular tetrahedron. The value is left alone when an edge cannot be resolved, the corners cannot
// be read or the length is zero.
void circumRatio(const vis_elemchkimpl::Elem& e, double* value)
{
    int nedge = 0;
    vis_ShapeEdgeNum(e.shape, 0, &nedge);
    if (nedge > 6)
        nedge = 6;
    double big = 0.0;
    for (int k = 0; k < nedge; k++)
    {
        int ix[2];
        vis_ElemEdgeCorners(e.shape, e.maxi, e.maxj, e.maxk, k, ix);
        if (ix[0] < 0 || ix[1] < 0 || ix[0] >= e.nnode || ix[1] >= e.nnode)
            return;
        double s = 0.0;
        for (int c = 0; c < 3; c++)
        {
            double d = e.x[(size_t)ix[0] * 3 + c] - e.x[(size_t)ix[1] * 3 + c];
            // Differences up to 1e-12 count as none, so nearly coincident corners give a length of
            // exactly 0 and the test on L catches them before the division.
            if (fabs(d) > 1.0e-12)
                s += d * d;
        }
        if (s > big)
            big = s;
    }
    const double L = sqrt(big);
    if (L == 0.0)
        return;
    double p[24], centre[3] = {0, 0, 0}, R = 0.0;
    if (!corners(e, p))
        return;
    if (e.shape == SYS_SHAPE_TETRAHEDRON)
        vut_circumSphere(p, centre, &R);
    else
        vut_circumCircle3D(p, centre, &R);
    *value = R / L;
}

// Smallest and largest corner angle over the faces. With no usable face the starting values of 360
// and 0 remain.
void cornerAngles(const vis_elemchkimpl::Elem& e, double* amin, double* amax)
{
    *amin = 360.0;
    *amax = 0.0;
    for (int f = 0; f < faceCount(e.shape); f++)
    {
        int ix[8];
        const int n = faceCorners(e, f, ix);
        if (n != 3 && n != 4)
            continue;
        double p[12], nrm[3] = {0, 0, 0}, len[4], ang[4], big = 0.0;
        int imax = 0;
        gather(e, n, ix, p);
        // The normal has to be found first, because vut_faceAngles measures the angles with
        // respect to it.
        vis_FaceNormalExt(n, p, 0, NULL, nrm);
        vut_faceAngles(n == 4 ? SYS_SHAPE_QUADRILATERAL : SYS_SHAPE_TRIANGLE, nrm, p, len, ang,
                       &imax, &big);
        for (int k = 0; k < n; k++)
        {
            if (ang[k] < *amin)
                *amin = ang[k];
            if (ang[k] > *amax)
                *amax = ang[k];
        }
    }
}

// Smallest and largest angle between adjoining faces, taken edge by edge from the face normals. If
// the corners cannot be read, the values stay at 360 and 0.
void dihedral(const vis_elemchkimpl::Elem& e, double* dmin, double* dmax)
{
    *dmin = 360.0;
    *dmax = 0.0;
    double xc[24];
    if (!corners(e, xc))
        return;
    const int nf = faceCount(e.shape);
    double nrm[6][3] = {};
    for (int f = 0; f < nf && f < 6; f++)
    {
        int n = 0, ix[8];
        // The sizes 2, 0, 0 ask for the linear element, whose node positions are corner numbers.
        // They therefore index xc directly, whatever the order of the element itself.
        vis_ElemFaceNodes(e.shape, 2, 0, 0, f, &n, ix);
        if (n < 3 || n > 4)
            continue;
        double p[12];
        for (int i = 0; i < n; i++)
            memcpy(p + 3 * i, xc + 3 * ix[i], 3 * sizeof(double));
        vis_FaceNormalExt(n, p, 0, NULL, nrm[f]);
    }
    int nedge = 0;
    vis_ShapeEdgeNum(e.shape, 0, &nedge);
    for (int k = 0; k < nedge; k++)
    {
        int nfa = 0, fa[2] = {0, 0}, ne = 0, ix[4];
        vis_ShapeEdgeFaces(e.shape, k, &nfa, fa);
        vis_ElemEdgeNodes(e.shape, 2, 0, 0, k, &ne, ix);
        // An angle needs two faces and an edge with two ends.
        if (nfa != 2 || ne < 2)
            continue;
        const double* na = nrm[fa[0]];
        const double* nb = nrm[fa[1]];
        // The length of the cross product is the sine of the angle between the normals, but
        // without a sign.
        double w[3] = {na[1] * nb[2] - na[2] * nb[1], na[2] * nb[0] - na[0] * nb[2],
                       na[0] * nb[1] - na[1] * nb[0]};
        double s = sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        double ev[3];
        for (int c = 0; c < 3; c++)
            ev[c] = xc[3 * ix[0] + c] - xc[3 * ix[ne - 1] + c];
        // The edge direction supplies the sign and so tells a convex edge from a folded one. This
        // depends on the face order from vis_ShapeEdgeFaces matching the node order of the edge.
        if (ev[0] * w[0] + ev[1] * w[1] + ev[2] * w[2] < 0.0)
            s = -s;
        if (s > 1.0)
            s = 1.0;
        if (s < -1.0)
            s = -1.0;
        // Removes a stray sign next to zero. With c at -1, an s of -1e-40 would make atan2 return
        // -180 degrees and the angle 360, whereas 0.0 gives 180 and an angle of 0.
        if (fabs(s) <= 1.0e-37)
            s = 0.0;
        // An edge of a cube has c 0 and s 1, so atan2 gives 90 and the angle is 90. Two faces in
        // one plane have c 1 and s 0, which gives 180.
        const double c = na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2];
        /* interior angle: the outward normals turn by its supplement, so a
           convex edge lies below 180 and a folded one above */
        const double a = 180.0 - atan2(s, c) * 180.0 / M_PI;
        if (a < *dmin)
            *dmin = a;
        if (a > *dmax)
            *dmax = a;
    }
}

// Smallest cosine between a face normal and the direction from the element's centre to that face.
// Near 1 the normals point outward; a negative value means at least one points inward.
void faceOrient(vis_ElemChk* p, const vis_elemchkimpl::Elem& e, double* value)
{
    double v = 1.0;
    // The centre is the plain mean of the nodes.
    double G[3] = {0, 0, 0};
    for (int i = 0; i < e.nnode; i++)
        for (int k = 0; k < 3; k++)
            G[k] += e.x[(size_t)i * 3 + k] / e.nnode;
    const int type = e.dim == 2 ? 2 : 3;
    int num = 0;
    vis_GridFunElemNum(p->gridfun, type, e.index, &num);
    for (int no = 1; no <= num; no++)
    {
        int nix = 0, ix[16] = {};
        vis_GridFunElemCorn(p->gridfun, type, e.index, no, &nix, ix);
        if (nix < 2 || nix > 16)
            continue;
        /* positions in the mesh's own connectivity, which a reduced
           element no longer follows */
        int ids[16];
        // One bad position drops the whole face, since the mean and the normal need its full set
        // of nodes.
        bool ok = true;
        for (int i = 0; i < nix; i++)
        {
            const int q = ix[i] - 1;
            if (q < 0 || q >= (int)e.meshNodes().size())
                ok = false;
            else
                ids[i] = e.meshNodes()[(size_t)q];
        }
        if (!ok)
            continue;
        std::vector<double> pts((size_t)nix * 3);
        vis_GridFunCoordsdv(p->gridfun, nix, ids, (double(*)[3])pts.data());
        double F[3] = {0, 0, 0};
        for (int i = 0; i < nix; i++)
            for (int k = 0; k < 3; k++)
                F[k] += pts[(size_t)i * 3 + k] / nix;
        double d[3] = {F[0] - G[0], F[1] - G[1], F[2] - G[2]};
        double l = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // When the face centre falls on the element centre there is no direction; d becomes zero
        // and the cosine 0.
        for (int k = 0; k < 3; k++)
            d[k] = l > 0.0 ? d[k] / l : 0.0;
        double n[3] = {0, 0, 0};
        vis_FaceNormalExt(nix, pts.data(), 0, NULL, n);
        const double c = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
        if (c < v)
            v = c;
    }
    *value = v;
}

// Shortest and longest straight distance between edge ends. Both remain 0 when no edge can be
// used.
void edgeRange(const vis_elemchkimpl::Elem& e, double* emin, double* emax)
{
    *emin = 0.0;
    *emax = 0.0;
    bool first = true;
    // The first flag lets the first length replace the starting zeros; without it, no length could
    // be below an emin of 0.
    auto take = [&](int a, int b) {
        if (a < 0 || b < 0 || a >= e.nnode || b >= e.nnode)
            return;
        const double l = dist(&e.x[(size_t)a * 3], &e.x[(size_t)b * 3]);
        if (first || l < *emin)
            *emin = l;
        if (first || l > *emax)
            *emax = l;
        first = false;
    };
    if (e.shape == SYS_SHAPE_POLYGON)
    {
        // A closing node that repeats the first is dropped, as it would add an edge of length 0
        // and spoil the minimum.
        int n = e.nnode;
        if (n > 1 && e.nodes[(size_t)n - 1] == e.nodes[0])
            n--;
        for (int i = 0; i < n && n > 1; i++)
            take(i, (i + 1) % n);
        return;
    }
    int nedge = 0;
    vis_ShapeEdgeNum(e.shape, 0, &nedge);
    std::vector<int> ix((size_t)e.nnode + 8);
    for (int k = 0; k < nedge; k++)
    {
        int n = 0;
        // The node count is asked before the nodes, so that a longer edge than ix can hold is
        // skipped and not written.
        vis_ElemEdgeNodeNum(e.shape, e.maxi, e.maxj, e.maxk, k, &n);
        if (n < 2 || n > (int)ix.size())
            continue;
        vis_ElemEdgeNodes(e.shape, e.maxi, e.maxj, e.maxk, k, &n, ix.data());
        // Just the end nodes are used, so a curved edge counts with its chord.
        take(ix[0], ix[(size_t)n - 1]);
    }
}

// Largest skew over the faces, each judged by its corners alone. An element without faces, such as
// a line, gets 0.
void faceSkew(const vis_elemchkimpl::Elem& e, double* value)
{
    double v = 0.0;
    for (int f = 0; f < faceCount(e.shape); f++)
    {
        int ix[8];
        const int n = faceCorners(e, f, ix);
        if (n != 3 && n != 4)
            continue;
        double p[4][3], s = 0.0;
        gather(e, n, ix, &p[0][0]);
        vis_ElemSkew(n == 4 ? SYS_SHAPE_QUADRILATERAL : SYS_SHAPE_TRIANGLE, p, &s);
        if (s > v)
            v = s;
    }
    *value = v;
}

// Largest distance of a middle node from the midpoint of its edge's chord, relative to the chord
// length. It grows both when the node slides along the edge and when it bulges out.
void midside(const vis_elemchkimpl::Elem& e, double* value)
{
    double v = 0.0;
    int nedge = 0;
    vis_ShapeEdgeNum(e.shape, 0, &nedge);
    for (int k = 0; k < nedge; k++)
    {
        int n = 0, ix[8];
        vis_ElemEdgeNodeNum(e.shape, e.maxi, e.maxj, e.maxk, k, &n);
        // Only edges with exactly three nodes have a middle node; the test also keeps the write
        // below within ix.
        if (n != 3)
            continue;
        vis_ElemEdgeNodes(e.shape, e.maxi, e.maxj, e.maxk, k, &n, ix);
        if (ix[0] < 0 || ix[1] < 0 || ix[2] < 0 || ix[0] >= e.nnode || ix[1] >= e.nnode ||
            ix[2] >= e.nnode)
            continue;
        const double* a = &e.x[(size_t)ix[0] * 3];
        const double* m = &e.x[(size_t)ix[1] * 3];
        const double* b = &e.x[(size_t)ix[2] * 3];
        const double l = dist(a, b);
        // An edge whose ends coincide has no length to relate the offset to.
        if (l == 0.0)
            continue;
        double mid[3] = {(a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5, (a[2] + b[2]) * 0.5};
        // With ends at x 0 and 2 and the middle node at (1, 0.5, 0), the offset is 0.5 and r is
        // 0.25. A node at (0.5, 0, 0) gives 0.25 as well.
        const double r = dist(mid, m) / l;
        if (r > v)
            v = r;
    }
    *value = v;
}
} // namespace vis_elemchkshape

// Largest warp over the four-cornered faces. Mode 0 takes the widest angle between corner normals,
// other modes the value from vis_QuadWarp. The positions from the shape tables index x without a
// check, so x has to hold the full connectivity for maxi, maxj and maxk.
void vis_ElemChkWarp(int mode, int shape, int maxi, int maxj, int maxk, const double x[][3],
                     double* warp)
{
    *warp = 0.0;
    int nf = 0;
    if (shape == SYS_SHAPE_QUADRILATERAL)
        nf = 1;
    else if (vis_elemchkshape::solid(shape))
        vis_ShapeFaceNum(shape, 0, &nf);
    for (int f = 0; f < nf; f++)
    {
        int n = 0, ix[8];
        if (shape == SYS_SHAPE_QUADRILATERAL)
        {
            n = 4;
            vis_ElemCornerNodes(shape, maxi, maxj, maxk, ix);
        }
        else
            vis_ElemFaceCorners(shape, maxi, maxj, maxk, f, &n, ix);
        // Triangular faces are flat and cannot warp, so those of a pentahedron, for instance, are
        // passed over.
        if (n != 4)
            continue;
        double p[4][3];
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++)
                p[i][k] = x[ix[i]][k];
        double w = 0.0;
        if (mode == 0)
        {
            double nrm[4][3] = {};
            // The four corners are treated as a linear quadrilateral, hence 2 and 0, whatever the
            // order of the element.
            vis_ElemNodeNormals(SYS_SHAPE_QUADRILATERAL, 2, 0, p, nrm);
            for (int a = 0; a < 4; a++)
                for (int b = a + 1; b < 4; b++)
                {
                    double ang = vis_elemchkimpl::clampAcosDeg(
                        nrm[a][0] * nrm[b][0] + nrm[a][1] * nrm[b][1] + nrm[a][2] * nrm[b][2]);
                    if (ang > w)
                        w = ang;
                }
        }
        else
        {
            double a02 = 0.0, a13 = 0.0;
            vis_QuadWarp(p, &a02, &a13, &w);
        }
        if (w > *warp)
            *warp = w;
    }
}

namespace vis_elemchkimpl
{
void shapeChecks(vis_ElemChk* p, const Elem& e, double* values)
{
    using namespace vis_elemchkshape;
    // A check runs when its switch is exactly 1.
    const int* on = p->type;
    const int s = e.shape;
    const bool face2 = s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_QUADRILATERAL;
    if (on[SYS_ELEMCHK_TAPER] == 1 && (face2 || solid(s)))
        taper(e, &values[SYS_ELEMCHK_TAPER]);
    if (on[SYS_ELEMCHK_CIRCUMRATIO] == 1 &&
        (s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_TETRAHEDRON || s == SYS_SHAPE_PENTAHEDRON))
        circumRatio(e, &values[SYS_ELEMCHK_CIRCUMRATIO]);
    // Both angles come out of one pass, so it runs if either is wanted, and each is stored only
    // under its own switch. The dihedral and edge length pairs work the same way.
    if ((on[SYS_ELEMCHK_ANGLEMIN] == 1 || on[SYS_ELEMCHK_ANGLEMAX] == 1) && (face2 || solid(s)))
    {
        double amin, amax;
        cornerAngles(e, &amin, &amax);
        if (on[SYS_ELEMCHK_ANGLEMIN] == 1)
            values[SYS_ELEMCHK_ANGLEMIN] = amin;
        if (on[SYS_ELEMCHK_ANGLEMAX] == 1)
            values[SYS_ELEMCHK_ANGLEMAX] = amax;
    }
    // A tetrahedron has triangular faces alone, so there is nothing to warp.
    if (s == SYS_SHAPE_QUADRILATERAL || (solid(s) && s != SYS_SHAPE_TETRAHEDRON))
    {
        if (on[SYS_ELEMCHK_WARP] == 1)
            vis_ElemChkWarp(0, s, e.maxi, e.maxj, e.maxk, e.xyz(), &values[SYS_ELEMCHK_WARP]);
        if (on[SYS_ELEMCHK_WARPSPLIT] == 1)
            vis_ElemChkWarp(1, s, e.maxi, e.maxj, e.maxk, e.xyz(),
                            &values[SYS_ELEMCHK_WARPSPLIT]);
    }
    if (on[SYS_ELEMCHK_HEIGHTRATIO] == 1 &&
        (s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_TETRAHEDRON))
    {
        double c[24];
        int edge = 0;
        // Without readable corners the slot keeps what the caller put there.
        if (corners(e, c))
        {
            if (s == SYS_SHAPE_TRIANGLE)
                vis_TriAspect((double(*)[3])c, 0, &edge, &values[SYS_ELEMCHK_HEIGHTRATIO]);
            else
                vis_TetAspect((double(*)[3])c, 0, &edge, &values[SYS_ELEMCHK_HEIGHTRATIO]);
        }
    }
    if (on[SYS_ELEMCHK_CORNERJAC] == 1 && linearShape(s))
    {
        int nc = 0, bad = 0;
        vis_ShapeCornerNum(s, e.maxi, &nc);
        // Kept between calls to save an allocation per element, and one per thread so that threads
        // do not share it. assign clears it, so nothing of the previous element is seen.
        static thread_local std::vector<double> vals;
        vals.assign((size_t)e.nnode + 8, 0.0);
        if (e.dim == 1)
            vis_ElemCornerJacLine(1, s, e.maxi, e.xyz(), vals.data(), &bad);
        else if (e.dim == 2)
            vis_ElemCornerJacSurf(1, s, e.maxi, e.maxj, e.xyz(), vals.data(), &bad);
        else
            vis_ElemCornerJacSolid(1, s, e.maxi, e.maxj, e.maxk, e.xyz(), vals.data(), &bad);
        double m = 0.0;
        // The first corner is taken unconditionally. Otherwise the starting 0 would win over
        // corners that are all positive: 2, 3 and 5 must give 2.
        for (int i = 0; i < nc && i < (int)vals.size(); i++)
            if (i == 0 || vals[(size_t)i] < m)
                m = vals[(size_t)i];
        values[SYS_ELEMCHK_CORNERJAC] = m;
    }
    if ((on[SYS_ELEMCHK_DIHEDMIN] == 1 || on[SYS_ELEMCHK_DIHEDMAX] == 1) && solid(s))
    {
        double dmin, dmax;
        dihedral(e, &dmin, &dmax);
        if (on[SYS_ELEMCHK_DIHEDMIN] == 1)
            values[SYS_ELEMCHK_DIHEDMIN] = dmin;
        if (on[SYS_ELEMCHK_DIHEDMAX] == 1)
            values[SYS_ELEMCHK_DIHEDMAX] = dmax;
    }
    if (on[SYS_ELEMCHK_FACEORIENT] == 1 && e.featype == 1)
        faceOrient(p, e, &values[SYS_ELEMCHK_FACEORIENT]);
    if ((on[SYS_ELEMCHK_EDGEMIN] == 1 || on[SYS_ELEMCHK_EDGEMAX] == 1) &&
        s != SYS_SHAPE_POINT && s != SYS_SHAPE_POLYHEDRON)
    {
        double emin, emax;
        edgeRange(e, &emin, &emax);
        if (on[SYS_ELEMCHK_EDGEMIN] == 1)
            values[SYS_ELEMCHK_EDGEMIN] = emin;
        if (on[SYS_ELEMCHK_EDGEMAX] == 1)
            values[SYS_ELEMCHK_EDGEMAX] = emax;
    }
    if (on[SYS_ELEMCHK_FACESKEW] == 1 && linearShape(s))
        faceSkew(e, &values[SYS_ELEMCHK_FACESKEW]);
    // maxi 3 means three nodes along an edge, the case in which middle nodes exist.
    if (on[SYS_ELEMCHK_MIDSIDE] == 1 && e.maxi == 3 && (e.dim == 2 || e.dim == 3) &&
        linearShape(s))
        midside(e, &values[SYS_ELEMCHK_MIDSIDE]);
    if (on[SYS_ELEMCHK_CORNERVOLUME] == 1 && solid(s))
    {
        double c[24];
        // A count of 0 means the corners could not be read, and c is then not filled.
        const int nc = corners(e, c);
        if (nc)
            vut_solidVolume(nc, c, &values[SYS_ELEMCHK_CORNERVOLUME]);
    }
}
} // namespace vis_elemchkimpl
