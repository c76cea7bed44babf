/* vdm_nasfildata.cpp - queued element data of a NASTRAN model into its
 * element datasets, and the resolution of material orientations. */
#include "vdm_nasfildata.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_midside.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"

#include <math.h>
#include <string.h>

#include <unordered_map>
#include <vector>

namespace vdm_nasfildataimpl
{
/* where each element's first element-node value sits */
std::vector<size_t> firstPositions(vis_Connect* mesh)
{
    // Prefix sums over the element node counts, indexed from 1: elements of 4 and 3 nodes give {0,
    // 0, 4, 7}. The extra last entry holds the total, so element i spans first[i] up to first[i +
    // 1], and callers recover the element count as size() - 2.
    int n = 0;
    vis_ConnectNumber(mesh, 4, &n);
    std::vector<size_t> first((size_t)n + 2, 0);
    for (int i = 1; i <= n; i++)
    {
        int nix = 0;
        vis_ConnectNumElemNode(mesh, i, &nix);
        first[(size_t)i + 1] = first[(size_t)i] + (size_t)(nix > 0 ? nix : 0);
    }
    return first;
}

int corners(int shape)
{
    // Zero marks a shape without per-corner data; the thickness code skips such elements.
    switch (shape)
    {
    case SYS_SHAPE_POINT: return 1;
    case SYS_SHAPE_LINE: return 2;
    case SYS_SHAPE_TRIANGLE: return 3;
    case SYS_SHAPE_QUADRILATERAL: return 4;
    case SYS_SHAPE_TETRAHEDRON: return 4;
    case SYS_SHAPE_PYRAMID: return 5;
    case SYS_SHAPE_PENTAHEDRON: return 6;
    case SYS_SHAPE_HEXAHEDRON: return 8;
    default: return 0;
    }
}

int elemAssoc(vis_Connect* m, int type, int ix)
{
    int v = 0;
    vis_ConnectElemAssoc(m, type, 1, &ix, &v);
    return v;
}

vis_EProp* propOf(vsy_HashTable* props, vis_Connect* mesh, int ix)
{
    // Null when there is no table or no entry under the element's association 2, so callers test
    // the result before asking it for values.
    if (!props)
        return nullptr;
    void* v = nullptr;
    vsy_HashTableLookup(props, elemAssoc(mesh, 2, ix), &v);
    return (vis_EProp*)v;
}

bool has(vis_EProp* e, int type)
{
    int f = 0;
    vis_EPropValueFlag(e, type, &f);
    return f != 0;
}

double first(vis_EProp* e, int type)
{
    // The query fills an array whose length depends on the value type, hence a buffer wider than
    // the one number returned.
    double v[8] = {0};
    vis_EPropValueDouble(e, type, v);
    return v[0];
}

int eclass(vis_EProp* e)
{
    int c = 0;
    vis_EPropInq(e, &c);
    return c;
}

void sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; k++)
        out[k] = a[k] - b[k];
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool unit(double v[3])
{
    // A zero vector is left as it was and reported, which is how callers detect collinear grids or
    // an axis parallel to a normal.
    double l = sqrt(dot(v, v));
    if (l <= 0.0)
        return false;
    for (int k = 0; k < 3; k++)
        v[k] /= l;
    return true;
}

/* x: the axis a made normal to the unit normal n */
bool xAxis(const double n[3], const double a[3], double x[3])
{
    double d = dot(a, n);
    for (int k = 0; k < 3; k++)
        x[k] = a[k] - d * n[k];
    return unit(x);
}

/* the first three grids of an element and the unit normal they make */
bool firstGrids(vis_Connect* mesh, int ix, double p[3][3], double n[3])
{
    // The normal is (p1 - p0) x (p2 - p0), so it follows the node order by the right-hand rule.
    // Fewer than three nodes, or three collinear grids, give false.
    int nix = 0;
    vis_ConnectNumElemNode(mesh, ix, &nix);
    if (nix < 3)
        return false;
    std::vector<int> nodes((size_t)nix);
    vis_ConnectElemNode(mesh, ix, &nix, nodes.data());
    vis_ConnectCoordsdv(mesh, 3, nodes.data(), p);
    double a[3], b[3];
    sub(p[1], p[0], a);
    sub(p[2], p[0], b);
    cross(a, b, n);
    return unit(n);
}
/* the axes of system id at a global point; false when the table lacks it */
bool axesAt(vsy_HashTable* csys, int id, const double x[3], double triad[9])
{
    // Ids of zero or less are not looked up. The point matters because the axes of a cylindrical
    // or spherical system turn with position.
    void* v = nullptr;
    if (csys && id > 0)
        vsy_HashTableLookup(csys, id, &v);
    if (!v)
        return false;
    vis_CoordSysTriad((vis_CoordSys*)v, x, triad);
    return true;
}

/* components in the system of the triad made global */
void toGlobal(const double triad[9], double v[3])
{
    // The triad holds the x, y and z axes as consecutive rows. With rows (0,1,0), (-1,0,0),
    // (0,0,1) the vector (2,0,0) becomes (0,2,0). The result is gathered in g because v is still
    // being read.
    double g[3];
    for (int k = 0; k < 3; k++)
        g[k] = v[0] * triad[k] + v[1] * triad[3 + k] + v[2] * triad[6 + k];
    memcpy(v, g, sizeof g);
}

/* node indices of an element's first two grids (0 when absent) */
int endNodes(vis_Connect* mesh, int ix, int nodes[2])
{
    // Returns the full node count, which can exceed 2, so callers must cap it before indexing
    // nodes.
    int nix = 0;
    vis_ConnectNumElemNode(mesh, ix, &nix);
    nodes[0] = nodes[1] = 0;
    if (nix < 1)
        return 0;
    std::vector<int> all((size_t)nix);
    vis_ConnectElemNode(mesh, ix, &nix, all.data());
    nodes[0] = all[0];
    if (nix > 1)
        nodes[1] = all[1];
    return nix;
}

int nodeAssoc(vis_Connect* m, int type, int ix)
{
    int v = 0;
    vis_ConnectNodeAssoc(m, type, 1, &ix, &v);
    return v;
}
} // namespace vdm_nasfildataimpl

// Fills one double per element node, in the layout of firstPositions: offsets for kind 1055,
// otherwise thicknesses, which kinds 1053 and 1054 turn into fibre distances. Skipped elements
// keep what the caller put in data, and a later record for the same element overwrites an earlier
// one.
void vdm_NASFilThicknessData(const vdm_NASThickRec* recs, size_t n, vis_Connect* mesh,
                             vsy_HashTable* props, int useprop, int kind, double* data)
{
    namespace D = vdm_nasfildataimpl;
    if (!mesh || !data)
        return;
    std::vector<size_t> first = D::firstPositions(mesh);
    int nelem = (int)first.size() - 2;
    std::vector<double> v;
    for (size_t r = 0; r < n; r++)
    {
        const vdm_NASThickRec& q = recs[r];
        if (q.elem < 1 || q.elem > nelem)
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(mesh, q.elem, &shape, &maxi, &maxj, &maxk);
        int nc = D::corners(shape);
        size_t nnode = first[(size_t)q.elem + 1] - first[(size_t)q.elem];
        if (nc == 0 || (size_t)nc > nnode)
            continue;
        // The buffer is shared by the records, so it is cleared to keep one element's values out
        // of the next.
        v.assign(nnode, 0.0);
        if (kind == 1055)
            for (int k = 0; k < nc; k++)
                v[(size_t)k] = q.zoffs;
        else
        {
            for (int k = 0; k < nc; k++)
                v[(size_t)k] = k < 4 ? q.t[k] : q.t[0];
            vis_EProp* e = D::propOf(props, mesh, q.elem);
            if (useprop || q.t[0] <= 0.0)
            {
                // Zeroing the first corner before the fill drops the record's value even if the
                // property has none to offer. With useprop, t = {0.2, 0.3, 0, 0} and a property
                // thickness of 0.1, a quadrilateral ends with 0.1, 0.3, 0.1, 0.1.
                if (useprop)
                    v[0] = 0.0;
                if (e && D::eclass(e) != 2)
                    continue;
                /* the property's thickness for the first corner and for every
                   corner the element does not give */
                if (e && D::has(e, 7))
                    for (int k = 0; k < nc; k++)
                        if (k == 0 || v[(size_t)k] <= 0.0)
                            v[(size_t)k] = D::first(e, 7);
            }
            // Must follow the thickness fill, since without a fibre value in the property the
            // distance is half the corner thickness, negative for 1053 and positive for 1054: 0.3
            // gives -0.15 or 0.15.
            if (kind == 1053 || kind == 1054)
            {
                if (e && D::eclass(e) != 2)
                    continue;
                int fibre = kind == 1053 ? 12 : 13;
                if (e && D::has(e, fibre))
                    for (int k = 0; k < nc; k++)
                        v[(size_t)k] = D::first(e, fibre);
                else
                    for (int k = 0; k < nc; k++)
                        v[(size_t)k] *= kind == 1053 ? -0.5 : 0.5;
            }
        }
        // Three nodes along an edge means midside nodes, whose values are interpolated from the
        // corners; the corners must therefore be final by now.
        if (maxi == 3)
            vis_ElemInterpMidside(shape, maxi, maxj, maxk, 1, v.data());
        memcpy(data + first[(size_t)q.elem], v.data(), nnode * sizeof(double));
    }
}

void vdm_NASFilVectorData(const vdm_NASOrientRec* recs, size_t n, vis_Connect* mesh, float* data)
{
    if (!mesh || !data)
        return;
    int nelem = 0;
    vis_ConnectNumber(mesh, 4, &nelem);
    for (size_t r = 0; r < n; r++)
    {
        // Records still flagged byid hold an element id, not an index, and would land in the wrong
        // slot. vdm_NASFilResolveMatOrient has to run first to convert them and to fill v.
        int e = recs[r].elem;
        if (recs[r].byid || e < 1 || e > nelem)
            continue;
        for (int k = 0; k < 3; k++)
            data[3 * (size_t)(e - 1) + (size_t)k] = (float)recs[r].v[k];
    }
}

// Turns each record's angle or material system into an angle and, for features 1 and 2, the vector
// that vdm_NASFilVectorData copies out. Records are updated in place, and associations 13 and 14
// of the mesh may be set on the way.
void vdm_NASFilResolveMatOrient(vdm_NASOrientRec* recs, size_t n, vis_Connect* mesh,
                                vsy_HashTable* csys, float* angles)
{
    namespace D = vdm_nasfildataimpl;
    if (!mesh)
        return;
    int nelem = 0;
    vis_ConnectNumber(mesh, 4, &nelem);
    /* the feature types read at once when most elements have a record
       (nothing below changes them) */
    std::vector<int> features;
    // Reading in bulk starts at one record per eight elements: with 800 elements, from 100 records
    // on. Below that, features stays empty and the loop asks per element.
    if (nelem > 0 && n >= (size_t)nelem / 8)
    {
        features.resize((size_t)nelem);
        vis_ConnectElemAssocArray(mesh, 0, features.data());
    }
    for (size_t r = 0; r < n; r++)
    {
        vdm_NASOrientRec& q = recs[r];
        int ix = q.elem;
        if (q.byid)
        {
            ix = 0;
            vis_ConnectElemIndex(mesh, q.elem, &ix);
            if (ix < 1)
                continue;
            // Index and flag change together, so a second pass does not take the index for an id.
            // An id that is not found keeps its flag and is skipped later.
            q.elem = ix;
            q.byid = 0;
        }
        if (ix < 1 || ix > nelem)
            continue;
        int feature = features.empty() ? D::elemAssoc(mesh, 0, ix) : features[(size_t)ix - 1];
        double theta = q.theta;
        if (q.mcid >= 0)
        {
            // Other features keep a reference to the system instead of an angle. System 0 leaves
            // the associations untouched.
            if (feature != 2)
            {
                if (q.mcid != 0)
                {
                    vis_ConnectSetElemAssoc(mesh, 14, ix, 1);
                    vis_ConnectSetElemAssoc(mesh, 13, ix, q.mcid);
                }
                continue;
            }
            // Set before the geometry is tested, so an element with degenerate grids still carries
            // these two values although no angle is computed for it.
            vis_ConnectSetElemAssoc(mesh, 14, ix, 1);
            vis_ConnectSetElemAssoc(mesh, 13, ix, -26);
            double p[3][3], nrm[3];
            if (!D::firstGrids(mesh, ix, p, nrm))
                continue;
            // The angle runs from the first edge (grid 1 to grid 2) to the system's x axis, both
            // projected into the element plane. An axis along the normal has no projection, and
            // the record is left without an angle.
            double a[3], ex[3];
            D::sub(p[1], p[0], a);
            if (!D::xAxis(nrm, a, ex))
                continue;
            // System 0 is the global one, so its x axis needs no table entry.
            double axis[3] = {1.0, 0.0, 0.0};
            if (q.mcid != 0)
            {
                void* v = nullptr;
                if (csys)
                    vsy_HashTableLookup(csys, q.mcid, &v);
                if (!v)
                    continue;
                double triad[9];
                // The axes are taken at the element's first grid; the first three numbers of the
                // triad are the x axis.
                vis_CoordSysTriad((vis_CoordSys*)v, p[0], triad);
                for (int k = 0; k < 3; k++)
                    axis[k] = triad[k];
            }
            double mx[3];
            if (!D::xAxis(nrm, axis, mx))
                continue;
            double c = D::dot(ex, mx);
            // Rounding can push the dot product of two unit vectors just past 1, where acos would
            // return NaN.
            c = c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c;
            theta = acos(c) * 180.0 / M_PI;
            double w[3];
            // acos covers 0 to 180 degrees, so the turning sense comes from the cross product
            // against the normal. With normal z, edge x and axis (0,-1,0), acos gives 90, the
            // cross product points along -z, and the angle becomes 270.
            D::cross(ex, mx, w);
            if (D::dot(w, nrm) < 0.0)
                theta = 360.0 - theta;
            q.theta = theta;
        }
        // A zero angle is written out just for records with mcid -1; in the other cases angles and
        // v keep their present values.
        if (theta == 0.0 && q.mcid != -1)
            continue;
        if (angles)
            angles[ix - 1] = (float)theta;
        // Reached by records with a negative mcid, as feature 1 with a system has already left the
        // loop above.
        if (feature == 1)
        {
            double p[3][3], nrm[3];
            if (!D::firstGrids(mesh, ix, p, nrm))
                continue;
            double t = theta * M_PI / 180.0;
            double d[3];
            // The direction lies in the global xy plane unless the normal is close to the y axis,
            // where the xz plane is used instead. For 90 degrees that is (0,1,0) or (0,0,-1).
            if (fabs(nrm[1]) <= 0.9)
                d[0] = cos(t), d[1] = sin(t), d[2] = 0.0;
            else
                d[0] = cos(t), d[1] = 0.0, d[2] = -sin(t);
            // Clears rounding residue such as cos(90 degrees), about 6e-17, so that axis-aligned
            // directions come out exact.
            for (int k = 0; k < 3; k++)
                if (fabs(d[k]) < 1e-12)
                    d[k] = 0.0;
            D::unit(d);
            memcpy(q.v, d, sizeof d);
        }
        else if (feature == 2)
        {
            // Here the vector slot carries the angle in degrees as its first component, not a
            // direction.
            q.v[0] = theta;
            q.v[1] = q.v[2] = 0.0;
        }
    }
}

void vdm_NASFilBeamToTruss(vsy_HashTable* props, vis_Connect* mesh, int nelem)
{
    namespace D = vdm_nasfildataimpl;
    if (!props || !mesh)
        return;
    for (int i = 1; i <= nelem; i++)
    {
        // An element changes from feature 4 to 5 when its association 12 is 1 and its property is
        // of class 5. Association 12 is then reset to 0; elements without a property stay as they
        // are.
        if (D::elemAssoc(mesh, 0, i) != 4 || D::elemAssoc(mesh, 12, i) != 1)
            continue;
        vis_EProp* e = D::propOf(props, mesh, i);
        if (e && D::eclass(e) == 5)
        {
            vis_ConnectSetElemAssoc(mesh, 0, i, 5);
            vis_ConnectSetElemAssoc(mesh, 12, i, 0);
        }
    }
}

void vdm_NASFilElemSysData(const vdm_NASElemSysRec* recs, size_t n, vis_Connect* mesh, float* data)
{
    if (!mesh || !data)
        return;
    int nelem = 0;
    vis_ConnectNumber(mesh, 4, &nelem);
    for (size_t r = 0; r < n; r++)
    {
        int e = recs[r].elem;
        if (e < 1 || e > nelem)
            continue;
        // Three floats per element, element 1 at position 0. The vector is copied as it stands, so
        // vdm_NASFilResolveOrient must come first for global components.
        for (int k = 0; k < 3; k++)
            data[3 * (size_t)(e - 1) + (size_t)k] = (float)recs[r].v[k];
    }
}

void vdm_NASFilOffsetData(const vdm_NASOffsetRec* recs, size_t n, vis_Connect* mesh, double* data)
{
    namespace D = vdm_nasfildataimpl;
    if (!mesh || !data)
        return;
    std::vector<size_t> first = D::firstPositions(mesh);
    int nelem = (int)first.size() - 2;
    for (size_t r = 0; r < n; r++)
    {
        const vdm_NASOffsetRec& q = recs[r];
        if (q.elem < 1 || q.elem > nelem)
            continue;
        size_t at = first[(size_t)q.elem], nnode = first[(size_t)q.elem + 1] - at;
        if (nnode < 1)
            continue;
        // Three doubles per element node: an element starting at node position 4 has its first
        // offset at data + 12 and its second at data + 15. The second end is written for two-node
        // elements alone; other elements get just the first.
        memcpy(data + 3 * at, q.a, sizeof q.a);
        if (nnode == 2)
            memcpy(data + 3 * (at + 1), q.b, sizeof q.b);
    }
}

// Makes the offsets global, in place. Call it once per set of records and before
// vdm_NASFilOffsetData: a second call would rotate vectors that are already global.
void vdm_NASFilResolveOffsets(vdm_NASOffsetRec* recs, size_t n, vis_Connect* mesh,
                              vsy_HashTable* csys)
{
    namespace D = vdm_nasfildataimpl;
    if (!mesh)
        return;
    int nelem = 0;
    vis_ConnectNumber(mesh, 4, &nelem);
    for (size_t r = 0; r < n; r++)
    {
        vdm_NASOffsetRec& q = recs[r];
        if (q.elem < 1 || q.elem > nelem)
            continue;
        int nodes[2];
        int nix = D::endNodes(mesh, q.elem, nodes);
        if (nix < 1)
            continue;
        double p[2][3] = {{0, 0, 0}, {0, 0, 0}};
        vis_ConnectCoordsdv(mesh, nix > 1 ? 2 : 1, nodes, p);
        double triad[9];
        // For feature 4 the two ends are independent, each given in the system named by
        // association 4 of its own node and evaluated at that node. System 0, or one the table
        // lacks, leaves the components unchanged.
        if (D::elemAssoc(mesh, 0, q.elem) == 4)
        {
            double* ends[2] = {q.a, q.b};
            for (int k = 0; k < 2 && k < nix; k++)
            {
                int cd = D::nodeAssoc(mesh, 4, nodes[k]);
                if (cd != 0 && D::axesAt(csys, cd, p[k], triad))
                    D::toGlobal(triad, ends[k]);
            }
            continue;
        }
        // Stays zero for a one-node element, which makes both offsets equal in the system case
        // below.
        double u[3] = {0, 0, 0};
        if (nix > 1)
            D::sub(p[1], p[0], u);
        // The offset point lies at a fraction of the way from grid 1 to grid 2, and both ends
        // point to it. With u = (10,0,0) and frac 0.3, a is (3,0,0) and b is (-7,0,0).
        if (q.kind == -1)
            for (int k = 0; k < 3; k++)
            {
                q.a[k] = q.frac * u[k];
                q.b[k] = (q.frac - 1.0) * u[k];
            }
        else
        {
            if (q.kind > 0 && D::axesAt(csys, q.kind, p[0], triad))
                D::toGlobal(triad, q.a);
            // Both offsets must meet in one point: p1 + b = p0 + a, hence b = a - u.
            for (int k = 0; k < 3; k++)
                q.b[k] = q.a[k] - u[k];
        }
    }
}

// Replaces v in place with either the position of an orientation grid or the vector turned into
// global axes. As with the offsets, a repeated call would rotate the vectors again.
void vdm_NASFilResolveOrient(vdm_NASElemSysRec* recs, size_t n, vis_Connect* mesh,
                             vsy_HashTable* csys)
{
    namespace D = vdm_nasfildataimpl;
    if (!mesh)
        return;
    int nelem = 0, nnode = 0;
    vis_ConnectNumber(mesh, 4, &nelem);
    vis_ConnectNumber(mesh, 1, &nnode);
    std::unordered_map<int, int> byId;
    for (size_t r = 0; r < n; r++)
    {
        vdm_NASElemSysRec& q = recs[r];
        if (q.elem < 1 || q.elem > nelem)
            continue;
        if (D::elemAssoc(mesh, 4, q.elem) == -2)
        {
            /* the orientation grid by id; an unknown grid leaves the vector */
            if (byId.empty())
                for (int i = 1; i <= nnode; i++)
                    byId.emplace(D::nodeAssoc(mesh, 10, i), i);
            auto it = byId.find(q.g0);
            if (it != byId.end())
            {
                int i = it->second;
                double x[1][3];
                vis_ConnectCoordsdv(mesh, 1, &i, x);
                // In this case v becomes a point, the grid's coordinates, and not a direction from
                // the element.
                memcpy(q.v, x[0], sizeof q.v);
            }
            continue;
        }
        int nodes[2];
        if (D::endNodes(mesh, q.elem, nodes) < 1)
            continue;
        // The vector is given in the system of the element's first node, with the axes taken at
        // that node; 0 means it is already global.
        int cd = D::nodeAssoc(mesh, 4, nodes[0]);
        double x[1][3], triad[9];
        vis_ConnectCoordsdv(mesh, 1, nodes, x);
        if (cd != 0 && D::axesAt(csys, cd, x[0], triad))
            D::toGlobal(triad, q.v);
    }
}
