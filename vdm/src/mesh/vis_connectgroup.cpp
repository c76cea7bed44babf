/*
 * Reads element topology, nodes and coordinates for the group operations, stores their parameters,
 * and selects elements and nodes into groups. Parameters stay on the connect object until they are
 * changed, and later selection calls read them there. The two selection functions check operation,
 * source and destination before they select anything; a refusal sets the error code on the connect
 * object and reports it. Orientation, thinning and penetration need a view of the whole mesh and
 * have routines of their own, while the remaining operations mostly decide element by element or
 * node by node. Node and element numbers start at 1, and a null source is classed as everything.
 */
#include "vis_connectgroup.h"

#include "vis_connect.h"
#include "vis_connectgroup_impl.h"
#include "vis_group.h"
#include "vis_jacobian.h"
#include "vis_shape.h"
#include "vsy_adtree.h"
#include "vsy_pred.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

/* ---- helpers shared with the face, edge and region operations ---- */

namespace vis_cgrp
{
// Records the code and reports it but does not stop anything, so the caller has to return by
// itself.
void cgFail(vis_Connect* c, const char* name, int code, const char* text)
{
    c->ierr = code;
    vut_reportError(name, code, text);
}

// The format must take exactly one int. Longer text is cut to fit the buffer.
void cgFailInt(vis_Connect* c, const char* name, int code, const char* fmt, int v)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v);
    cgFail(c, name, code, msg);
}

int cgNumNode(vis_Connect* c)
{
    int n = 0;
    vis_ConnectNumber(c, SYS_NODE, &n);
    return n;
}

int cgNumElem(vis_Connect* c)
{
    int n = 0;
    vis_ConnectNumber(c, SYS_ELEM, &n);
    return n;
}

// The adjacency is kept in one of two members depending on mode, so testing just one of them would
// misjudge the other mode.
bool cgAdjReady(const vis_Connect* c)
{
    return c->mode == 1 ? c->nodeelemv != NULL : c->nodeelem != NULL;
}

// Association type 0 serves as the presence mark: numbers up to the node count may have gaps, and
// a gap answers 0.
bool cgNodeExists(vis_Connect* c, int n)
{
    int v = 0;
    vis_ConnectNodeAssoc(c, 0, 1, &n, &v);
    return v != 0;
}

// Points and unknown shapes give 0, as does the -1 that callers preset before asking for the
// topology.
int cgShapeDim(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        return 1;
    case SYS_SHAPE_TRIANGLE:
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_POLYGON:
        return 2;
    case SYS_SHAPE_TETRAHEDRON:
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_PENTAHEDRON:
    case SYS_SHAPE_HEXAHEDRON:
    case SYS_SHAPE_POLYHEDRON:
        return 3;
    default:
        return 0;
    }
}

// Parent type and count must both fit this mesh, so a group made for another mesh size is refused.
// The child type then tells whole elements (0) from face flags (3) and edge flags (2).
int cgSourceKind(vis_Connect* c, const vis_Group* g)
{
    if (!g)
        return SRC_ALL;
    int n = 0, parent = 0, child = 0;
    vis_GroupInq(g, &n, &parent, &child);
    if (parent == SYS_ELEM && n == cgNumElem(c))
    {
        if (child == 0)
            return SRC_ELEM;
        if (child == 3)
            return SRC_FACE;
        if (child == 2)
            return SRC_EDGE;
        return SRC_BAD;
    }
    if (parent == SYS_NODE && child == 0 && n == cgNumNode(c))
        return SRC_NODE;
    return SRC_BAD;
}

bool cgCheckGroup(vis_Connect* c, const char* name, const vis_Group* g, int nument, int parent,
                  int child, const char* what)
{
    int err = 0;
    // A mismatch found here comes with its own error code, which is passed on to the caller.
    if (vis_GroupMatch(g, nument, parent, child, &err))
    {
        cgFail(c, name, err, what);
        return false;
    }
    /* the match lets a count or child type of 0 pass anything */
    int n = 0, p = 0, ch = 0;
    vis_GroupInq(g, &n, &p, &ch);
    if (n != nument || ch != child)
    {
        cgFail(c, name, SYS_ERROR_VALUE, what);
        return false;
    }
    return true;
}

// Size for buffers that are filled before their length is known, since the queries are given no
// capacity. An element of 8 nodes at most gives 65, one of 100 nodes gives 101.
int cgListCap(vis_Connect* c)
{
    int m = 0;
    vis_ConnectMaxElemNode(c, &m);
    return (m > 64 ? m : 64) + 1;
}

// Grows the list to full capacity, lets the query fill it and trims it to the reported count. A
// count of 0 or less leaves it empty.
void cgElemNodes(vis_Connect* c, int e, std::vector<int>& v)
{
    v.resize((size_t)cgListCap(c));
    int n = 0;
    vis_ConnectElemNode(c, e, &n, v.data());
    v.resize((size_t)(n > 0 ? n : 0));
}

int cgEntCount(vis_Connect* c, int type, int e)
{
    int n = 0;
    vis_ConnectElemNum(c, type, e, &n);
    return n;
}

// Nodes are returned in the order of the entity, so callers can take the first and last node of an
// edge as its ends.
void cgEntNodes(vis_Connect* c, int type, int e, int no, std::vector<int>& v)
{
    v.resize((size_t)cgListCap(c));
    int n = 0;
    vis_ConnectElemCon(c, type, e, no, &n, v.data());
    v.resize((size_t)(n > 0 ? n : 0));
}

// The corner query answers with 1-based positions within the element, which are turned into global
// nodes here. For element nodes {11,12,13,14}, positions {2,3} become {12,13}. Positions outside
// the list are dropped, so callers must check the size they get.
void cgEntCorners(vis_Connect* c, int type, int e, int no, std::vector<int>& v)
{
    std::vector<int> all;
    cgElemNodes(c, e, all);
    v.resize((size_t)cgListCap(c));
    int n = 0;
    vis_ConnectElemCorn(c, type, e, no, &n, v.data());
    int k = 0;
    // Rewriting in place works because the write index k never passes the read index i.
    for (int i = 0; i < n; i++)
    {
        int p = v[(size_t)i];
        if (p >= 1 && p <= (int)all.size())
            v[(size_t)k++] = all[(size_t)p - 1];
    }
    v.resize((size_t)k);
}

// Finds the local edge of e between two global nodes. The query counts from 0 and -1 stands for no
// edge, so adding 1 gives a 1-based number with 0 for none.
int cgEdgeNumber(vis_Connect* c, int e, int a, int b)
{
    int ix2[2] = {a, b};
    int no = -1;
    vis_ConnectElemEdgeNo(c, ix2, e, &no);
    return no + 1;
}

// Returns how many faces of e meet at the edge, with 1-based numbers. A surface element is its own
// face 1, points and lines have none, and a solid yields two at most.
int cgFacesAtEdge(vis_Connect* c, int e, int edge, int faces[2])
{
    int shape = -1, mi, mj, mk;
    vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
    int dim = cgShapeDim(shape);
    if (dim == 2)
    {
        faces[0] = 1;
        return 1;
    }
    if (dim != 3)
        return 0;
    int num = 0;
    // Both queries count edges and faces from 0, hence the edge - 1 here and the + 1 applied to
    // the results below.
    if (shape == SYS_SHAPE_POLYHEDRON)
        vis_ConnectPolyEdgeFaces(c, e, edge - 1, &num, faces);
    else
        vis_ShapeEdgeFaces(shape, edge - 1, &num, faces);
    if (num > 2)
        num = 2;
    for (int i = 0; i < num; i++)
        faces[i] += 1;
    return num;
}

// The reverse of cgFacesAtEdge: all edges of a surface element, or those of a solid that border
// face f.
void cgFaceEdges(vis_Connect* c, int e, int f, std::vector<int>& edges)
{
    edges.clear();
    int shape = -1, mi, mj, mk;
    vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
    int ne = cgEntCount(c, 2, e);
    if (cgShapeDim(shape) == 2)
    {
        for (int k = 1; k <= ne; k++)
            edges.push_back(k);
        return;
    }
    // A polyhedron has no fixed table of face edges, so each of its edges is asked which faces it
    // borders.
    if (shape == SYS_SHAPE_POLYHEDRON)
    {
        for (int k = 1; k <= ne; k++)
        {
            int fs[2];
            int n = cgFacesAtEdge(c, e, k, fs);
            for (int i = 0; i < n; i++)
                if (fs[i] == f)
                    edges.push_back(k);
        }
        return;
    }
    // Faces of the fixed solids are triangles or quadrilaterals, so four entries are enough.
    int num = 0, ed[4];
    vis_ShapeFaceEdges(shape, f - 1, &num, ed);
    for (int i = 0; i < num && i < 4; i++)
        edges.push_back(ed[i] + 1);
}

// Fills x with three doubles per node in the order of the list. An empty list makes no query and
// leaves x empty.
void cgCoords(vis_Connect* c, const std::vector<int>& nodes, std::vector<double>& x)
{
    x.assign(3 * nodes.size(), 0.0);
    if (!nodes.empty())
        vis_ConnectCoordsdv(c, (int)nodes.size(), nodes.data(), (double(*)[3])x.data());
}
} // namespace vis_cgrp

/* ---- group parameters ---- */

void vis_ConnectGroupParamDefaults(vis_Connect* c)
{
    c->featangle = 30.0f;
    /* the stored start value, not the cosine of 30 degrees */
    c->featcos = 0.866f;
    c->gflag4 = 0;
    c->gflag33 = 1;
    c->gassoctype = c->gassocval = c->gshape = c->gdim = 0;
    // The unit box, stored as the three minima followed by the three maxima.
    const float box[6] = {0, 0, 0, 1, 1, 1};
    memcpy(c->gbox, box, sizeof box);
    // Entries 0, 5, 10 and 15 form the diagonal, so the view starts as the identity matrix.
    for (int i = 0; i < 16; i++)
        c->gview[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // Stride 1 with offset 1 lets every number through, because (n - 1) % 1 is 0.
    c->gstride = c->goffset = c->gcount = 1;
    c->gcurvature = 1.0f;
    c->gflag26 = 1;
    c->gcellsize = 1.0f;
    c->gseednode = c->gseedelem = c->gseededge = c->gseedface = 0;
    c->gseedgroup = NULL;
}

void vis_ConnectSetGroupParamf(vis_Connect* c, int type, float value)
{
    switch (type)
    {
    case 0:
        // The angle is in degrees. Its cosine is updated together with it because the feature
        // tests compare dot products with featcos; 60 degrees stores 0.5.
        c->featangle = value;
        c->featcos = (float)cos((double)value * 3.14159265358979323846 / 180.0);
        break;
    case 16:
        c->tolerance = value;
        break;
    case 19:
        c->gcurvature = value;
        break;
    case 21:
        c->gcellsize = value;
        break;
    default:
        vis_cgrp::cgFailInt(c, "vis_ConnectSetGroupParamf", SYS_ERROR_ENUM, "type= %d", type);
    }
}

// The caller must supply as many floats as the target holds: 6 for the box, 16 for the view
// matrix.
void vis_ConnectSetGroupParamfv(vis_Connect* c, int type, const float* values)
{
    if (type == 7)
        memcpy(c->gbox, values, sizeof c->gbox);
    else if (type == 3)
        memcpy(c->gview, values, sizeof c->gview);
    else
        vis_cgrp::cgFailInt(c, "vis_ConnectSetGroupParamfv", SYS_ERROR_ENUM, "type= %d", type);
}

// Each case only picks the field and checks the value; the store comes last, so a refused value
// leaves the old one in place.
void vis_ConnectSetGroupParami(vis_Connect* c, int type, int value)
{
    const char* name = "vis_ConnectSetGroupParami";
    int* field = NULL;
    bool ok = true;
    int code = SYS_ERROR_VALUE;
    switch (type)
    {
    case 1:
        field = &c->gassoctype;
        ok = value >= 0 && value <= 44;
        code = SYS_ERROR_ENUM;
        break;
    case 2:
        field = &c->gassocval;
        break;
    case 4:
        field = &c->gflag4;
        break;
    case 5:
        field = &c->gshape;
        ok = value >= 0 && value <= 9;
        code = SYS_ERROR_ENUM;
        break;
    case 6:
        field = &c->gdim;
        ok = value >= 0 && value <= 3;
        break;
    case 10:
        field = &c->gstride;
        ok = value >= 1;
        break;
    case 11:
        field = &c->goffset;
        // The offset is checked against the current stride, so the stride has to be set first.
        // While it has its default of 1, an offset of 2 is refused.
        ok = value >= 1 && value <= c->gstride;
        break;
    case 14:
        field = &c->gcount;
        ok = value >= 0;
        break;
    case 24:
        field = &c->gseednode;
        // The limit is the current node count, so the mesh size must be known before the seed is
        // set. A value of 0 clears the seed.
        ok = value >= 0 && value <= vis_cgrp::cgNumNode(c);
        break;
    case 26:
        field = &c->gflag26;
        break;
    case 28:
        field = &c->gseedelem;
        ok = value >= 0 && value <= vis_cgrp::cgNumElem(c);
        break;
    case 29:
        field = &c->gseededge;
        // The upper limit depends on the seed element, which may be set later, so the flood itself
        // checks it.
        ok = value >= 0;
        break;
    case 30:
        field = &c->gseedface;
        ok = value >= 0;
        break;
    case 33:
        field = &c->gflag33;
        break;
    default:
        vis_cgrp::cgFailInt(c, name, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (!ok)
    {
        vis_cgrp::cgFailInt(c, name, code, "iparam= %d", value);
        return;
    }
    *field = value;
}

void vis_ConnectSetGroupObject(vis_Connect* c, int type, void* object)
{
    if (type != 25)
    {
        vis_cgrp::cgFailInt(c, "vis_ConnectSetGroupObject", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // The pointer is stored without a copy, so the group must stay alive for as long as floods may
    // use it.
    c->gseedgroup = (vis_Group*)object;
}

/* ---- element and node groups ---- */

namespace vis_cgrp
{
// Elements without nodes are passed over by the selections, as they have no position or extent.
bool cgElemHasNodes(vis_Connect* c, int e)
{
    int n = 0;
    vis_ConnectNumElemNode(c, e, &n);
    return n > 0;
}

int cgFirstElemAssoc(vis_Connect* c, int type, int e)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &e, &v);
    return v;
}

// The plain mean of all nodes, midside nodes included. An element without nodes gives the origin,
// so callers filter those out first.
void cgCentroid(vis_Connect* c, int e, double p[3])
{
    std::vector<int> nodes;
    std::vector<double> x;
    cgElemNodes(c, e, nodes);
    cgCoords(c, nodes, x);
    p[0] = p[1] = p[2] = 0.0;
    size_t n = nodes.size();
    if (n == 0)
        return;
    for (size_t i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            p[k] += x[3 * i + (size_t)k];
    for (int k = 0; k < 3; k++)
        p[k] /= (double)n;
}

// Points lying on the box faces count as inside.
bool cgInBox(const float box[6], const double p[3])
{
    for (int k = 0; k < 3; k++)
        if (p[k] < box[k] || p[k] > box[3 + k])
            return false;
    return true;
}

/* bounding box of the existing nodes; false when there is none */
bool cgMeshExtent(vis_Connect* c, double ext[6])
{
    // When no node exists, ext is left unset, so callers must look at the result before they use
    // it.
    int nn = cgNumNode(c);
    bool any = false;
    for (int n = 1; n <= nn; n++)
    {
        if (!cgNodeExists(c, n))
            continue;
        double x[3];
        vis_ConnectCoordsdv(c, 1, &n, (double(*)[3])x);
        for (int k = 0; k < 3; k++)
        {
            // The first existing node sets all six limits, which spares the need for artificial
            // start values.
            if (!any || x[k] < ext[k])
                ext[k] = x[k];
            if (!any || x[k] > ext[3 + k])
                ext[3 + k] = x[k];
        }
        any = true;
    }
    return any;
}

/* One candidate per cell of the thinning grid, the nearest to the cell
   centre; nodes use single-precision coordinates as the node box does. */
void cgThin(vis_Connect* c, const char* name, bool nodes, const vis_Group* src, vis_Group* dst)
{
    // Lays a grid of cube cells over the mesh box and keeps one node or element per occupied cell
    // in the destination.
    double h = c->gcellsize;
    char msg[80];
    snprintf(msg, sizeof msg, "fparam= %g", h);
    // Written as a negated comparison so that a NaN is refused along with zero and negative sizes.
    if (!(h > 0.0) || !isfinite(h))
    {
        cgFail(c, name, SYS_ERROR_VALUE, msg);
        return;
    }
    double ext[6];
    if (!cgMeshExtent(c, ext))
        return;
    // Node positions are read in single precision below, so the box is rounded the same way to
    // match them.
    if (nodes)
        for (double& v : ext)
            v = (float)v;
    int64_t dims[3];
    for (int k = 0; k < 3; k++)
    {
        // The + 1 gives even a flat direction one cell. An extent of 10 with cell size 3 gives
        // 4.33, hence 4 cells that cover 12.
        double d = (ext[3 + k] - ext[k]) / h + 1.0;
        if (!(d < (double)INT_MAX))
        {
            cgFail(c, name, SYS_ERROR_VALUE, msg);
            return;
        }
        dims[k] = (int64_t)d;
    }
    // Checked in two steps so that the 64-bit product can't overflow: each factor is below
    // INT_MAX, and the first product must have passed before the third factor is applied.
    int64_t cells = dims[0] * dims[1];
    if (cells > INT_MAX || cells * dims[2] > INT_MAX)
    {
        cgFail(c, name, SYS_ERROR_VALUE, msg);
        return;
    }
    cells *= dims[2];
    int* grid = (int*)vut_mallocMem((uint64_t)cells * sizeof(int));
    if (!grid)
    {
        c->ierr = SYS_ERROR_MEMORY;
        return;
    }
    // Each cell holds the number of its current winner. Numbers start at 1, so 0 marks an empty
    // cell.
    memset(grid, 0, (size_t)cells * sizeof(int));
    int count = nodes ? cgNumNode(c) : cgNumElem(c);
    auto point = [&](int i, double p[3])
    {
        if (nodes)
        {
            float x[3];
            vis_ConnectCoords(c, 1, &i, (float(*)[3])x);
            for (int k = 0; k < 3; k++)
                p[k] = x[k];
        }
        else
            cgCentroid(c, i, p);
    };
    for (int i = 1; i <= count; i++)
    {
        if (!vis_GroupTestBit(src, i))
            continue;
        if (nodes ? !cgNodeExists(c, i) : !cgElemHasNodes(c, i))
            continue;
        double p[3], ctr[3];
        point(i, p);
        int64_t idx[3];
        for (int k = 0; k < 3; k++)
        {
            /* clamped before the cast: rounding may put a point past the box */
            double t = (p[k] - ext[k]) / h;
            // Positions below the box go to cell 0 and those past it to the last cell: with 4
            // cells, t = 4.2 becomes 3. Without the clamp the grid would be indexed outside its
            // bounds.
            idx[k] = t > 0 ? (t < (double)dims[k] ? (int64_t)t : dims[k] - 1) : 0;
            ctr[k] = ext[k] + ((double)idx[k] + 0.5) * h;
        }
        // The first direction varies fastest. For dims {4,3,2}, cell {1,2,1} becomes 1 + 4 * 2 +
        // 12 * 1 = 21.
        int64_t cell = idx[0] + dims[0] * idx[1] + dims[0] * dims[1] * idx[2];
        int old = grid[cell];
        if (old)
        {
            double q[3], dnew = 0, dold = 0;
            point(old, q);
            for (int k = 0; k < 3; k++)
            {
                dnew += (p[k] - ctr[k]) * (p[k] - ctr[k]);
                dold += (q[k] - ctr[k]) * (q[k] - ctr[k]);
            }
            // The newcomer must be strictly nearer to the cell centre, so a tie keeps the lower
            // number. Squared distances give the same ranking without a root.
            if (!(dold > dnew))
                continue;
            // The displaced winner was already entered in the destination and has to be taken out
            // again.
            vis_GroupSetIndex(dst, old, 0);
        }
        grid[cell] = i;
        vis_GroupSetIndex(dst, i, 1);
    }
    vut_freeMem(grid);
}

// Returns the ends in the direction in which the element runs along its edge, which is what
// cgOrientation compares.
void cgEdgeEnds(vis_Connect* c, int e, int k, int* a, int* b)
{
    std::vector<int> v;
    cgEntNodes(c, 2, e, k, v);
    *a = v.empty() ? 0 : v.front();
    *b = v.empty() ? 0 : v.back();
}

/* Flood each patch of faces from a triangle or quadrilateral; an element
   whose shared edge runs the same way as its neighbour's is reversed
   against it. */
void cgOrientation(vis_Connect* c, const vis_Group* src, vis_Group* dst)
{
    int ne = cgNumElem(c);
    // A mark is 0 for an unvisited element; otherwise it is the patch number, positive if the
    // element agrees with the first one of its patch and negative if it is reversed.
    std::vector<int> mark((size_t)ne + 1, 0), stack;
    std::vector<int> adj((size_t)ne + 1), adj2((size_t)ne + 1);
    int patch = 0;
    for (int e = 1; e <= ne; e++)
    {
        if (!vis_GroupTestIndex(src, e) || mark[(size_t)e])
            continue;
        int shape = -1, mi, mj, mk;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        if (shape != SYS_SHAPE_TRIANGLE && shape != SYS_SHAPE_QUADRILATERAL)
            continue;
        // The first element sets the sense of its patch and is itself never reported as reversed.
        mark[(size_t)e] = ++patch;
        stack.push_back(e);
        while (!stack.empty())
        {
            int a = stack.back();
            stack.pop_back();
            int m = mark[(size_t)a];
            int na = cgEntCount(c, 2, a);
            for (int k = 1; k <= na; k++)
            {
                int num = 0;
                vis_ConnectElemAdj(c, 2, a, k, &num, adj.data());
                // Only an edge with exactly one neighbour carries the sense across. Borders and
                // edges where three or more elements meet end the patch there.
                if (num != 1 || mark[(size_t)adj[0]])
                    continue;
                int b = adj[0];
                int nb = cgEntCount(c, 2, b), found = 0;
                // Looks for the neighbour's own edge that leads back to a and to no other element;
                // without one the two directions can't be compared.
                for (int l = 1; l <= nb && !found; l++)
                {
                    int n2 = 0;
                    vis_ConnectElemAdj(c, 2, b, l, &n2, adj2.data());
                    if (n2 == 1 && adj2[0] == a)
                        found = l;
                }
                if (!found)
                    continue;
                int a0, a1, b0, b1;
                cgEdgeEnds(c, a, k, &a0, &a1);
                cgEdgeEnds(c, b, found, &b0, &b1);
                // Elements of equal orientation run along a shared edge in opposite directions. If
                // a goes 5 to 8 and b goes 8 to 5, b inherits m; if both go 5 to 8, b gets -m. A
                // neighbour reversed against a reversed element thus becomes positive again.
                mark[(size_t)b] = (a0 == b0 && a1 == b1) ? -m : m;
                /* reversed against the patch's first element */
                if (mark[(size_t)b] < 0)
                    vis_GroupSetIndex(dst, b, 1);
                stack.push_back(b);
            }
        }
    }
}

// Writes nothing to lo and hi for an element without nodes, so callers test for nodes first.
void cgElemBox(vis_Connect* c, int e, double lo[3], double hi[3])
{
    std::vector<int> nodes;
    std::vector<double> x;
    cgElemNodes(c, e, nodes);
    cgCoords(c, nodes, x);
    for (size_t i = 0; i < nodes.size(); i++)
        for (int k = 0; k < 3; k++)
        {
            double v = x[3 * i + (size_t)k];
            if (i == 0 || v < lo[k])
                lo[k] = v;
            if (i == 0 || v > hi[k])
                hi[k] = v;
        }
}

/* an edge of e crosses a face of g, faces touching the edge's ends aside */
bool cgCrosses(vis_Connect* c, vsy_Pred* pred, int e, int g)
{
    // Tests the edges of e against the faces of g and not the other way round. cgPenetration
    // covers the reverse when its loop reaches g.
    int nedge = cgEntCount(c, 2, e), nface = cgEntCount(c, 3, g);
    std::vector<int> ends, corners;
    std::vector<double> seg, fx;
    for (int k = 1; k <= nedge; k++)
    {
        // Edges are reduced to the straight segment between their corners, and faces to their
        // corner polygon.
        cgEntCorners(c, 2, e, k, ends);
        if (ends.size() != 2)
            continue;
        cgCoords(c, ends, seg);
        for (int j = 1; j <= nface; j++)
        {
            cgEntCorners(c, 3, g, j, corners);
            if (corners.size() < 3)
                continue;
            if (std::find(corners.begin(), corners.end(), ends[0]) != corners.end() ||
                std::find(corners.begin(), corners.end(), ends[1]) != corners.end())
                continue;
            cgCoords(c, corners, fx);
            // The face is split into a fan around its first corner: four corners give the
            // triangles 0,1,2 and 0,2,3.
            for (size_t t = 1; t + 1 < corners.size(); t++)
            {
                double tri[9];
                const size_t ix[3] = {0, t, t + 1};
                for (int v = 0; v < 3; v++)
                    for (int q = 0; q < 3; q++)
                        tri[3 * v + q] = fx[3 * ix[v] + (size_t)q];
                int kind = 0, index = 0, degen = 0;
                vsy_PredTriSegment(pred, tri, seg.data(), &kind, &index, &degen);
                // Any result other than 0 counts as a crossing, and one is enough to settle the
                // pair.
                if (kind != 0)
                    return true;
            }
        }
    }
    return false;
}

// Finds elements that cut into each other. A spatial tree of bounding boxes narrows the
// candidates, and cgCrosses then tests each pair of elements.
void cgPenetration(vis_Connect* c, const vis_Group* src, vis_Group* dst)
{
    int ne = cgNumElem(c);
    double ext[6];
    if (!cgMeshExtent(c, ext))
        return;
    vsy_ADTree* tree = vsy_ADTreeBegin();
    vsy_Pred* pred = vsy_PredBegin();
    // One of the two may have been created while the other failed, so each is released only if it
    // exists.
    if (!tree || !pred)
    {
        if (tree)
            vsy_ADTreeEnd(tree);
        if (pred)
            vsy_PredEnd(pred);
        c->ierr = SYS_ERROR_MEMORY;
        return;
    }
    // Counted with the same filter as the insertion below, so the tree is sized for what goes in;
    // an empty source still asks for one.
    int count = 0;
    for (int e = 1; e <= ne; e++)
        count += vis_GroupTestIndex(src, e) && cgElemHasNodes(c, e);
    vsy_ADTreeDef(tree, 2, count > 0 ? count : 1, ext, ext + 3);
    vsy_DataTableSetParamd(tree, 1, c->tolerance);
    for (int e = 1; e <= ne; e++)
    {
        if (!vis_GroupTestIndex(src, e) || !cgElemHasNodes(c, e))
            continue;
        double lo[3], hi[3];
        cgElemBox(c, e, lo, hi);
        vsy_ADTreeInsertExtent(tree, e, lo, hi);
    }
    std::vector<int> hits;
    for (int e = 1; e <= ne; e++)
    {
        if (!vis_GroupTestIndex(src, e) || !cgElemHasNodes(c, e))
            continue;
        double lo[3], hi[3];
        cgElemBox(c, e, lo, hi);
        vsy_ADTreeRefExtent(tree, lo, hi);
        hits.clear();
        // A key of 0 starts the iteration and also ends it, which works because elements are
        // numbered from 1.
        for (int key = 0;;)
        {
            vsy_ADTreeNextIter(tree, &key);
            if (key == 0)
                break;
            // An element's own box always overlaps itself, so it is left out.
            if (key != e)
                hits.push_back(key);
        }
        for (int g : hits)
            if (cgCrosses(c, pred, e, g))
            {
                // Both partners are marked, because a crossing may show up in one direction only.
                vis_GroupSetIndex(dst, e, 1);
                vis_GroupSetIndex(dst, g, 1);
            }
    }
    vsy_PredEnd(pred);
    vsy_ADTreeEnd(tree);
}
} // namespace vis_cgrp

void vis_ConnectElemGroup(vis_Connect* c, int oper, vis_Group* srcgroup, vis_Group* dstgroup)
{
    using namespace vis_cgrp;
    const char* name = "vis_ConnectElemGroup";
    const int opers[] = {4, 5, 6, 7, 9, 12, 15, 17, 20, 29, 31};
    if (std::find(std::begin(opers), std::end(opers), oper) == std::end(opers))
    {
        cgFailInt(c, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    int kind = cgSourceKind(c, srcgroup);
    bool nodesrc = oper == 12 || oper == 15;
    // Face and edge sources are accepted as well; they are asked about the element as a whole and
    // not about its single flags.
    bool ok = nodesrc
                  ? (kind == SRC_ALL || kind == SRC_NODE)
                  : (kind == SRC_ALL || kind == SRC_ELEM || kind == SRC_FACE || kind == SRC_EDGE);
    if (!ok)
    {
        cgFail(c, name, SYS_ERROR_VALUE, "");
        return;
    }
    int ne = cgNumElem(c);
    // Checked ahead of the special routines too, since these write to the destination without a
    // test of their own.
    if (!cgCheckGroup(c, name, dstgroup, ne, SYS_ELEM, 0, "Destination Group"))
        return;
    if (oper == 17)
    {
        cgOrientation(c, srcgroup, dstgroup);
        return;
    }
    if (oper == 20)
    {
        cgThin(c, name, false, srcgroup, dstgroup);
        return;
    }
    if (oper == 31)
    {
        cgPenetration(c, srcgroup, dstgroup);
        return;
    }
    std::vector<int> nodes;
    for (int e = 1; e <= ne; e++)
    {
        bool sel = false;
        if (nodesrc)
        {
            cgElemNodes(c, e, nodes);
            if (nodes.empty())
                continue;
            int in = 0;
            for (int n : nodes)
                in += vis_GroupTestBit(srcgroup, n) != 0;
            // Operation 12 needs all nodes of the element in the source, operation 15 exactly
            // gcount: a quadrilateral with two nodes in the group passes 15 when gcount is 2.
            if (oper == 12)
                sel = in == (int)nodes.size();
            else
                sel = in == c->gcount;
        }
        else
        {
            if (!vis_GroupTestIndex(srcgroup, e) || !cgElemHasNodes(c, e))
                continue;
            int shape = -1, mi, mj, mk;
            switch (oper)
            {
            case 4:
                sel = cgFirstElemAssoc(c, c->gassoctype, e) == c->gassocval;
                break;
            case 5:
                vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
                sel = shape == c->gshape;
                break;
            case 6:
                vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
                sel = cgShapeDim(shape) == c->gdim;
                break;
            case 7:
            {
                /* the average is taken in single precision */
                std::vector<float> x;
                cgElemNodes(c, e, nodes);
                x.assign(3 * nodes.size(), 0.0f);
                vis_ConnectCoords(c, (int)nodes.size(), nodes.data(), (float(*)[3])x.data());
                float s[3] = {0, 0, 0};
                for (size_t i = 0; i < nodes.size(); i++)
                    for (int k = 0; k < 3; k++)
                        s[k] += x[3 * i + (size_t)k];
                double p[3];
                for (int k = 0; k < 3; k++)
                    p[k] = s[k] / (float)nodes.size();
                sel = cgInBox(c->gbox, p);
                break;
            }
            case 9:
                // Takes every gstride-th element starting at goffset, by element number and not by
                // position in the source: stride 3 and offset 2 select 2, 5, 8 and so on.
                sel = (e - 1) % c->gstride == c->goffset - 1;
                break;
            case 29:
                // Any nonzero association value will do, in contrast to operation 4, which wants
                // one particular value.
                sel = cgFirstElemAssoc(c, c->gassoctype, e) != 0;
                break;
            default:
                break;
            }
        }
        if (sel)
            vis_GroupSetIndex(dstgroup, e, 1);
    }
}

namespace vis_cgrp
{
/* elements of node n in the source */
int cgNodeElemCount(vis_Connect* c, int n, const vis_Group* src, std::vector<int>& buf, bool* dim0)
{
    // Counts the elements at node n that are in the source, and sets dim0 if one of them has
    // dimension 0. The buffer belongs to the caller so that a loop over nodes can reuse its
    // storage.
    int num = 0;
    vis_ConnectNumNodeElem(c, n, &num);
    // One spare entry gives a node without elements a valid buffer.
    buf.resize((size_t)num + 1);
    vis_ConnectNodeElem(c, n, &num, buf.data());
    int k = 0;
    *dim0 = false;
    for (int i = 0; i < num; i++)
    {
        int e = buf[(size_t)i];
        if (!vis_GroupTestIndex(src, e))
            continue;
        k++;
        int shape = -1, mi, mj, mk;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        if (cgShapeDim(shape) == 0)
            *dim0 = true;
    }
    return k;
}

/* corner nodes of element e (all nodes of linear elements and polygons) */
void cgElemCornerNodes(vis_Connect* c, int e, std::vector<int>& out)
{
    int shape = -1, mi, mj, mk;
    vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
    cgElemNodes(c, e, out);
    // More than two nodes in a direction means there are nodes besides the corners. Only the low
    // 16 bits of mj are compared; higher bits don't make an element count as higher order.
    bool higher = mi > 2 || (mj & 0xffff) > 2 || mk > 2;
    if (!higher || shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON || shape < 0)
        return;
    int nc = 0;
    vis_ShapeCornerNum(shape, 0, &nc);
    std::vector<int> pos((size_t)(nc > 0 ? nc : 1));
    vis_ElemCornerNodes(shape, mi, mj, mk, pos.data());
    // The copy is needed because out is both the source of the nodes and the list being refilled.
    // Positions count from 0 here, unlike those in cgEntCorners.
    std::vector<int> all = out;
    out.clear();
    for (int i = 0; i < nc; i++)
        if (pos[(size_t)i] >= 0 && pos[(size_t)i] < (int)all.size())
            out.push_back(all[(size_t)pos[(size_t)i]]);
}

// The same reduction as cgElemCornerNodes for a single face or edge: a three-node edge keeps just
// its two ends.
void cgEntCornerNodes(vis_Connect* c, int type, int e, int no, std::vector<int>& out)
{
    int shape = -1, mi = 0, mj = 0;
    vis_ConnectElemTopo(c, type, e, no, &shape, &mi, &mj);
    cgEntNodes(c, type, e, no, out);
    bool higher = mi > 2 || (mj & 0xffff) > 2;
    if (!higher || shape == SYS_SHAPE_POLYGON || shape < 0)
        return;
    int nc = 0;
    vis_ShapeCornerNum(shape, 0, &nc);
    std::vector<int> pos((size_t)(nc > 0 ? nc : 1));
    vis_ElemCornerNodes(shape, mi, mj, 0, pos.data());
    std::vector<int> all = out;
    out.clear();
    for (int i = 0; i < nc; i++)
        if (pos[(size_t)i] >= 0 && pos[(size_t)i] < (int)all.size())
            out.push_back(all[(size_t)pos[(size_t)i]]);
}

/* Node oper 3: a node ends an edge chain, sits where three or more flagged
   edges meet, or where two turn by more than the feature angle. */
bool cgCornerOfEdges(vis_Connect* c, int n, const vis_Group* src, std::vector<int>& buf)
{
    int num = 0;
    vis_ConnectNumNodeElem(c, n, &num);
    buf.resize((size_t)num + 1);
    vis_ConnectNodeElem(c, n, &num, buf.data());
    int rec[2][2];
    int found = 0;
    std::vector<int> en;
    for (int i = 0; i < num; i++)
    {
        int e = buf[(size_t)i];
        if (!vis_GroupTestIndex(src, e))
            continue;
        int ne = cgEntCount(c, 2, e);
        for (int k = 1; k <= ne; k++)
        {
            if (!vis_GroupTestEntFlag(src, e, k))
                continue;
            cgEntNodes(c, 2, e, k, en);
            if (en.empty() || (en.front() != n && en.back() != n))
                continue;
            // A third edge at the node settles the answer and also protects rec, which has room
            // for two. An edge flagged on two elements would count twice, so the source should
            // flag each edge once, as the edge selection aims to do.
            if (found == 2)
                return true;
            rec[found][0] = e;
            rec[found][1] = k;
            found++;
        }
    }
    if (found == 0)
        return false;
    // A single edge means that the chain ends at this node.
    if (found == 1)
        return true;
    double t[2][3];
    bool first[2];
    for (int r = 0; r < 2; r++)
    {
        cgEntNodes(c, 2, rec[r][0], rec[r][1], en);
        std::vector<double> x;
        cgCoords(c, en, x);
        int shape, mi = 0, mj;
        vis_ConnectElemTopo(c, 2, rec[r][0], rec[r][1], &shape, &mi, &mj);
        // Tells whether the edge starts at n; this chooses the end for the tangent and later
        // whether to flip it.
        first[r] = en.front() == n;
        /* tangent at the edge's end that is n */
        vis_LineTangent(mi, (const double(*)[3])x.data(), t[r], first[r] ? -1.0 : 1.0);
    }
    /* the first edge runs towards n, the second away from it */
    if (first[0])
        for (double& v : t[0])
            v = -v;
    if (!first[1])
        for (double& v : t[1])
            v = -v;
    double d = t[0][0] * t[1][0] + t[0][1] * t[1][1] + t[0][2] * t[1][2];
    // A turn of 45 degrees gives 0.707, below the default 0.866, and makes the node a corner.
    if (c->featcos > d)
        return true;
    // With gflag4 set, a node where both edges start or both end is a corner too, even on a
    // straight line, because their directions disagree.
    return c->gflag4 != 0 && first[0] == first[1];
}
} // namespace vis_cgrp

void vis_ConnectNodeGroup(vis_Connect* c, int oper, vis_Group* srcgroup, vis_Group* dstgroup)
{
    using namespace vis_cgrp;
    const char* name = "vis_ConnectNodeGroup";
    const int opers[] = {0, 1, 2, 3, 4, 7, 9, 13, 20, 28, 29};
    if (std::find(std::begin(opers), std::end(opers), oper) == std::end(opers))
    {
        cgFailInt(c, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    int kind = cgSourceKind(c, srcgroup);
    // These operations judge the node itself and so take a node source; the others reach the nodes
    // through elements, faces or edges.
    bool nodesrc = oper == 4 || oper == 7 || oper == 9 || oper == 20 || oper == 29;
    bool ok;
    if (nodesrc)
        ok = kind == SRC_ALL || kind == SRC_NODE;
    else
        ok = kind == SRC_ALL || kind == SRC_ELEM || kind == SRC_FACE || kind == SRC_EDGE;
    if (!ok)
    {
        cgFail(c, name, SYS_ERROR_VALUE, "");
        return;
    }
    int nn = cgNumNode(c), ne = cgNumElem(c);
    if (!cgCheckGroup(c, name, dstgroup, nn, SYS_NODE, 0, "Destination Group"))
        return;
    // These look up the elements around a node, which needs the adjacency. The others either walk
    // the elements or look at the node alone.
    if ((oper == 1 || oper == 2 || oper == 3 || oper == 13) && !cgAdjReady(c))
    {
        cgFail(c, name, SYS_ERROR_OPERATION, "ConnectKernel not called");
        return;
    }
    bool entsrc = kind == SRC_FACE || kind == SRC_EDGE;
    int enttype = kind == SRC_FACE ? 3 : 2;
    /* a face or edge source serves opers 0, 1, 28 and (edges) 3 only */
    if (entsrc && oper != 0 && oper != 1 && oper != 28 && !(oper == 3 && kind == SRC_EDGE))
        return;
    // Operation 3 works on flagged edges, so an element source selects nothing and raises no
    // error.
    if (oper == 3 && kind != SRC_EDGE && kind != SRC_ALL)
        return;
    if (oper == 20)
    {
        cgThin(c, name, true, srcgroup, dstgroup);
        return;
    }
    std::vector<int> buf, nodes;
    // These cases walk the elements instead of the nodes, which is why they work without the
    // node-to-element adjacency, apart from operation 1, checked above.
    if (oper == 0 || oper == 28 || (oper == 1 && entsrc))
    {
        /* per-node counts of flagged faces or edges for oper 1 */
        std::vector<int> count(oper == 1 ? (size_t)nn + 1 : 0, 0);
        for (int e = 1; e <= ne; e++)
        {
            if (!vis_GroupTestIndex(srcgroup, e))
                continue;
            if (!entsrc)
            {
                // Operation 0 takes all nodes of the element, operation 28 only its corners.
                if (oper == 0)
                    cgElemNodes(c, e, nodes);
                else
                    cgElemCornerNodes(c, e, nodes);
                for (int n : nodes)
                    if (n >= 1 && n <= nn && cgNodeExists(c, n))
                        vis_GroupSetIndex(dstgroup, n, 1);
                continue;
            }
            int nent = cgEntCount(c, enttype, e);
            for (int k = 1; k <= nent; k++)
            {
                if (!vis_GroupTestEntFlag(srcgroup, e, k))
                    continue;
                if (oper == 28)
                    cgEntCornerNodes(c, enttype, e, k, nodes);
                else
                    cgEntNodes(c, enttype, e, k, nodes);
                // Repeated nodes are removed so that one face or edge adds at most 1 to a node's
                // count.
                std::sort(nodes.begin(), nodes.end());
                nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
                for (int n : nodes)
                {
                    if (n < 1 || n > nn || !cgNodeExists(c, n))
                        continue;
                    if (oper == 1)
                        count[(size_t)n]++;
                    else
                        vis_GroupSetIndex(dstgroup, n, 1);
                }
            }
        }
        // Must wait until all elements are done, since a count of 1 may still rise. For flagged
        // edges 1-2 and 2-3 the counts are 1, 2 and 1, which selects the chain ends 1 and 3.
        if (oper == 1)
            for (int n = 1; n <= nn; n++)
                if (count[(size_t)n] == 1)
                    vis_GroupSetIndex(dstgroup, n, 1);
        return;
    }
    std::vector<int> aids;
    for (int n = 1; n <= nn; n++)
    {
        if (!cgNodeExists(c, n))
            continue;
        if (nodesrc && !vis_GroupTestBit(srcgroup, n))
            continue;
        bool sel = false, dim0 = false;
        switch (oper)
        {
        case 1:
            // With an element source the node must belong to exactly one source element.
            sel = cgNodeElemCount(c, n, srcgroup, buf, &dim0) == 1;
            break;
        case 2:
        {
            int k = cgNodeElemCount(c, n, srcgroup, buf, &dim0);
            // Takes nodes of elements with dimension 0, and also nodes used by just one element if
            // a source was given. With a null source the second rule is off.
            sel = dim0 || (srcgroup && k == 1);
            break;
        }
        case 3:
            sel = cgCornerOfEdges(c, n, srcgroup, buf);
            break;
        case 4:
        {
            int num = 0;
            vis_ConnectNumNodeAssoc(c, c->gassoctype, n, &num);
            if (num <= 0)
            {
                /* a node without stored values still answers its first */
                int v = 0;
                vis_ConnectNodeAssoc(c, c->gassoctype, 1, &n, &v);
                sel = v == c->gassocval;
                break;
            }
            aids.assign((size_t)num, 0);
            vis_ConnectAllNodeAssoc(c, c->gassoctype, n, &num, aids.data());
            // A node may carry several values of one type, and a single match is enough.
            for (int i = 0; i < num && !sel; i++)
                sel = aids[(size_t)i] == c->gassocval;
            break;
        }
        case 7:
        {
            float x[3];
            // The box test on nodes uses single-precision coordinates, like operation 7 for
            // elements.
            vis_ConnectCoords(c, 1, &n, (float(*)[3])x);
            double p[3] = {x[0], x[1], x[2]};
            sel = cgInBox(c->gbox, p);
            break;
        }
        case 9:
            // The same stride rule as for elements, applied to node numbers: stride 4 and offset 1
            // select 1, 5, 9.
            sel = (n - 1) % c->gstride == c->goffset - 1;
            break;
        case 13:
            // A gcount of 0 selects existing nodes that no source element uses.
            sel = cgNodeElemCount(c, n, srcgroup, buf, &dim0) == c->gcount;
            break;
        case 29:
        {
            int v = 0;
            vis_ConnectNodeAssoc(c, c->gassoctype, 1, &n, &v);
            sel = v != 0;
            break;
        }
        default:
            break;
        }
        if (sel)
            vis_GroupSetIndex(dstgroup, n, 1);
    }
}
