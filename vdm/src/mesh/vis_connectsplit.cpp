/*
 * Splits line, triangle and tetrahedron elements at a given node, measures the length, area or
 * volume of linear elements, and copies the elements of a group into a second mesh. A split starts
 * in vis_ConnectSplitElem, which gathers the elements sharing the split edge or face, prepares
 * common midside nodes in a Ctx, and hands each element with a table row to splitOne. That
 * function works out all child node lists and entity maps first, then appends the new elements,
 * and rewrites the old element last as child 1. Argument errors are reported and recorded in ierr
 * before any node or element is changed.
 */
#include "vis_connect.h"

#include "vis_facegeom.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_bitvec.h"
#include "vut_err.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <vector>

namespace vis_cmsplit
{
/* corners (1-based) of the simplex edges and faces in the kit's numbering */
const int kTriEdge[3][2] = {{1, 2}, {2, 3}, {3, 1}};
// The order matters beyond lookup: a quadratic tetrahedron stores the midside node of entry e at
// position 4 + e of its node list, so reordering these rows would pair corners with the wrong
// midside nodes.
const int kTetEdge[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
const int kTetFace[4][3] = {{1, 2, 3}, {1, 4, 2}, {1, 3, 4}, {2, 4, 3}};

/* children by split: corners of each child, 0 stands for the new node */
struct Row
{
    // num counts the rows of child in use. Entries past a shape's corner count are not read, so
    // the fourth 0 in a triangle row is not a second new node.
    int num;
    int child[4][4];
};
const Row kTriInterior = {3, {{1, 2, 0}, {2, 3, 0}, {3, 1, 0}}};
const Row kTetInterior = {4, {{1, 2, 3, 0}, {1, 3, 4, 0}, {1, 4, 2, 0}, {2, 4, 3, 0}}};
// Indexed by face number minus 1. Each child drops one corner of the split face and puts the new
// node last. Read with the dropped corner in place of 0, a row is an even permutation of 1 2 3 4,
// so the child keeps the parent's orientation: for face 1, {1, 3, 4, 0} stands for 1 3 4 2.
// Swapping two corners would turn the child inside out.
const Row kTetFaceRow[4] = {{3, {{1, 3, 4, 0}, {2, 1, 4, 0}, {3, 2, 4, 0}}},
                            {3, {{1, 2, 3, 0}, {4, 1, 3, 0}, {2, 4, 3, 0}}},
                            {3, {{4, 3, 2, 0}, {1, 4, 2, 0}, {3, 1, 2, 0}}},
                            {3, {{3, 4, 1, 0}, {4, 2, 1, 0}, {2, 3, 1, 0}}}};
// Indexed by edge number minus 1, with the same orientation rule. Each child keeps one end of the
// split edge and both corners off it: edge 1 joins 1 and 2, which gives {1, 3, 4, 0} and {2, 4, 3,
// 0}.
const Row kTetEdgeRow[6] = {{2, {{1, 3, 4, 0}, {2, 4, 3, 0}}}, {2, {{3, 4, 1, 0}, {2, 1, 4, 0}}},
                            {2, {{1, 4, 2, 0}, {3, 2, 4, 0}}}, {2, {{1, 2, 3, 0}, {4, 3, 2, 0}}},
                            {2, {{2, 3, 1, 0}, {4, 1, 3, 0}}}, {2, {{3, 1, 2, 0}, {4, 2, 1, 0}}}};

// fmt must hold one int conversion, which receives v; snprintf cuts a message longer than 95
// characters.
void report(vis_Connect* c, const char* name, int code, const char* fmt, int v)
{
    char msg[96];
    snprintf(msg, sizeof msg, fmt, v);
    c->ierr = code;
    vut_reportError(name, code, msg);
}

// Corner k sets bit k, so bit 0 stays clear and the order drops out: {3, 1} gives 8 | 2 = 10, just
// as {1, 3} does. An edge or face can then be matched whichever way a child walks it.
int bitsOf(const int* corners, int n)
{
    int b = 0;
    for (int k = 0; k < n; k++)
        b |= 1 << corners[k];
    return b;
}

/* the parent entity a child entity lies on: its corners with the new node
   read as the corners of the split entity must be exactly the parent's */
int parentEntity(int shape, bool faces, int bits)
{
    // The result is a 1-based number, or 0 when the child entity lies on no parent entity of its
    // kind. Example: when edge 1 of a tetrahedron is split, the new node counts as corners {1, 2}.
    // A child edge from corner 1 to it gives {1, 2}, parent edge 1; one from corner 3 gives {1, 2,
    // 3}, which is no edge, so 0.
    if (shape == SYS_SHAPE_LINE)
        return !faces && bits == bitsOf(kTriEdge[0], 2) ? 1 : 0;
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        if (faces)
            return bits == ((1 << 1) | (1 << 2) | (1 << 3)) ? 1 : 0;
        for (int e = 0; e < 3; e++)
            if (bits == bitsOf(kTriEdge[e], 2))
                return e + 1;
        return 0;
    }
    if (faces)
    {
        for (int f = 0; f < 4; f++)
            if (bits == bitsOf(kTetFace[f], 3))
                return f + 1;
        return 0;
    }
    for (int e = 0; e < 6; e++)
        if (bits == bitsOf(kTetEdge[e], 2))
            return e + 1;
    return 0;
}

// State of one split call, shared by all elements around the split entity so that neighbours use
// the same new midside nodes. The caller sets c and nid and starts numnode at the mesh's node
// count.
struct Ctx
{
    vis_Connect* c;
    int nid;
    int A = 0, M = 0, P = 0; /* split edge: first node, moved middle, new node */
    bool edgeSplit = false;
    std::map<int, int> cornerMid; /* corner node -> node midway to nid */
    int numnode = 0;

    // Numbers run on from numnode, so the order of the calls decides how the new nodes are
    // numbered.
    int newNode(const double x[3])
    {
        vis_ConnectSetCoordsdv(c, ++numnode, x);
        return numnode;
    }
    void coords(int node, double x[3])
    {
        double y[1][3];
        vis_ConnectCoordsdv(c, 1, &node, y);
        x[0] = y[0][0];
        x[1] = y[0][1];
        x[2] = y[0][2];
    }
    // The first request for a corner creates the node; later ones, also from a neighbouring
    // element, return the same number, so elements stay joined along a shared face. The key is the
    // mesh node number, because local corner numbers differ between neighbours.
    int straightMid(int corner)
    {
        auto it = cornerMid.find(corner);
        if (it != cornerMid.end())
            return it->second;
        double a[3], b[3], m[3];
        coords(corner, a);
        coords(nid, b);
        for (int k = 0; k < 3; k++)
            m[k] = 0.5 * (a[k] + b[k]);
        int n = newNode(m);
        cornerMid[corner] = n;
        return n;
    }
};

/* moves M to the -0.5 point of the curve A, N, B and makes the +0.5 point */
void splitCurve(Ctx& x, int a, int m, int b)
{
    // The weights are the quadratic shape functions for nodes at -1, 0 and 1, taken at -0.5 and
    // 0.5, with nid as the middle. Coordinates 0, 1 and 2 give 0.75 - 0.25 = 0.5 and 0.75 + 0.75 =
    // 1.5. All three points are read before m is overwritten.
    double pa[3], pn[3], pb[3], lo[3], hi[3];
    x.coords(a, pa);
    x.coords(x.nid, pn);
    x.coords(b, pb);
    for (int k = 0; k < 3; k++)
    {
        lo[k] = 0.375 * pa[k] + 0.75 * pn[k] - 0.125 * pb[k];
        hi[k] = -0.125 * pa[k] + 0.75 * pn[k] + 0.375 * pb[k];
    }
    vis_ConnectSetCoordsdv(x.c, m, lo);
    x.A = a;
    x.M = m;
    x.P = x.newNode(hi);
    x.edgeSplit = true;
}

// Finds the parent's midside node between corners ca and cb, given in either order, and writes 0
// when no edge joins them. Midside nodes follow the nc corners in edge order: corners 3 and 4 of a
// tetrahedron match entry 5, hence con[9].
void parentMid(int shape, const int* con, int ca, int cb, int* node)
{
    const int(*edges)[2] = shape == SYS_SHAPE_TETRAHEDRON ? kTetEdge : kTriEdge;
    int ne = shape == SYS_SHAPE_TETRAHEDRON ? 6 : shape == SYS_SHAPE_TRIANGLE ? 3 : 1;
    int nc = shape == SYS_SHAPE_TETRAHEDRON ? 4 : shape == SYS_SHAPE_TRIANGLE ? 3 : 2;
    for (int e = 0; e < ne; e++)
        if ((edges[e][0] == ca && edges[e][1] == cb) || (edges[e][0] == cb && edges[e][1] == ca))
        {
            *node = shape == SYS_SHAPE_LINE ? con[1] : con[nc + e];
            return;
        }
    *node = 0;
}

/* splits one element by one row; splitCorners are the corners of the split
   entity; extra holds curved midpoints of a quadratic triangle's interior */
void splitOne(Ctx& x, int id, int shape, int maxi, const Row& row, const int* splitCorners,
              int nsplit, const int* interiorMid)
{
    vis_Connect* c = x.c;
    // Ten entries fit the largest element accepted, a quadratic tetrahedron with 4 corners and 6
    // midside nodes.
    int con[10] = {0};
    int n = 0;
    vis_ConnectElemNode(c, id, &n, con);
    bool quad = maxi == 3;
    int nc = shape == SYS_SHAPE_TETRAHEDRON ? 4 : shape == SYS_SHAPE_TRIANGLE ? 3 : 2;
    const int(*edges)[2] = shape == SYS_SHAPE_TETRAHEDRON ? kTetEdge : kTriEdge;
    int nedge = shape == SYS_SHAPE_TETRAHEDRON ? 6 : shape == SYS_SHAPE_TRIANGLE ? 3 : 1;
    int nface = shape == SYS_SHAPE_TETRAHEDRON ? 4 : shape == SYS_SHAPE_TRIANGLE ? 1 : 0;
    int splitBits = bitsOf(splitCorners, nsplit);
    /* a quadratic line lists its middle between its ends */
    int cpos[4] = {0, 1, 2, 3};
    if (shape == SYS_SHAPE_LINE && quad)
        cpos[1] = 2;

    /* the maps read the parent's values, so every copy precedes the rewrite
       of child 1 */
    std::vector<std::vector<int>> lists((size_t)row.num);
    std::vector<std::vector<int>> emaps((size_t)row.num), fmaps((size_t)row.num);
    for (int ch = 0; ch < row.num; ch++)
    {
        const int* cc = row.child[ch];
        auto cornerNode = [&](int k) { return cc[k] == 0 ? x.nid : con[cpos[cc[k] - 1]]; };
        // The new node counts as every corner of the split entity, which is what lets parentEntity
        // recognise a piece of the split edge or face.
        auto cornerBits = [&](int k) { return cc[k] == 0 ? splitBits : (1 << cc[k]); };
        std::vector<int>& l = lists[(size_t)ch];
        for (int k = 0; k < nc; k++)
            l.push_back(cornerNode(k));
        std::vector<int>& em = emaps[(size_t)ch];
        for (int e = 0; e < nedge; e++)
        {
            int a = shape == SYS_SHAPE_LINE ? 0 : edges[e][0] - 1;
            int b = shape == SYS_SHAPE_LINE ? 1 : edges[e][1] - 1;
            em.push_back(parentEntity(shape, false, cornerBits(a) | cornerBits(b)));
        }
        std::vector<int>& fm = fmaps[(size_t)ch];
        for (int f = 0; f < nface; f++)
        {
            int bits = 0;
            for (int k = 0; k < (shape == SYS_SHAPE_TRIANGLE ? 3 : 3); k++)
                bits |= cornerBits(shape == SYS_SHAPE_TRIANGLE ? k : kTetFace[f][k] - 1);
            fm.push_back(parentEntity(shape, true, bits));
        }
        if (!quad)
            continue;
        // A child edge between two old corners keeps the parent's midside node. An edge ending at
        // the new node takes M or P if it is half of a split curve, else a ready curved point if
        // interiorMid is given, else the straight midpoint.
        for (int e = 0; e < nedge; e++)
        {
            int a = shape == SYS_SHAPE_LINE ? 0 : edges[e][0] - 1;
            int b = shape == SYS_SHAPE_LINE ? 1 : edges[e][1] - 1;
            int mid = 0;
            if (cc[a] != 0 && cc[b] != 0)
                parentMid(shape, con, cc[a], cc[b], &mid);
            else
            {
                int corner = cc[a] == 0 ? cc[b] : cc[a];
                int cnode = con[cpos[corner - 1]];
                // The halves are told apart by the mesh node at their old end, since a neighbour
                // may walk the edge the other way. An edge from a corner off the split edge to nid
                // has 0 in em and so falls through to a straight middle.
                if (x.edgeSplit && em[(size_t)e] != 0)
                    mid = cnode == x.A ? x.M : x.P;
                else if (interiorMid)
                    mid = interiorMid[corner - 1];
                else
                    mid = x.straightMid(cnode);
            }
            l.push_back(mid);
        }
        if (shape == SYS_SHAPE_LINE)
            std::swap(l[1], l[2]);
    }
    // The count is read again for each element, so the children of a neighbour follow those
    // already appended. With 10 elements, a tetrahedron split in its interior keeps id for child 1
    // and adds 11, 12 and 13.
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    for (int ch = 1; ch < row.num; ch++)
    {
        int newid = ne + ch;
        vis_ConnectCopyElemAssoc(c, id, newid, emaps[(size_t)ch].data(),
                                 nface ? fmaps[(size_t)ch].data() : NULL);
        vis_ConnectSetElemNode(c, newid, lists[(size_t)ch].data());
    }
    /* child 1: its own edge and face values renumbered by its map */
    for (int t = 0; t < 45; t++)
        for (int ent = 2; ent <= 3; ent++)
        {
            if (!(ent == 2 ? c->edgeassoc[t] : c->faceassoc[t]))
                continue;
            int nent = ent == 2 ? nedge : nface;
            const std::vector<int>& map = ent == 2 ? emaps[0] : fmaps[0];
            // All entities are saved before the first is written, because they take values from
            // each other's old slots. For child {1, 3, 4, 0} of a split edge 1 the edge map is 3,
            // 6, 4, 1, 0, 0: edge 1 takes old edge 3, and edge 4 later needs old edge 1, which is
            // overwritten by then.
            std::vector<std::vector<int>> old((size_t)nent + 1);
            for (int j = 1; j <= nent; j++)
            {
                int num = 1;
                vis_ConnectNumElemEntAssoc(c, t, ent, id, j, &num);
                // At least one slot is kept, so v[0] below exists even for a count of 0.
                old[(size_t)j].resize((size_t)std::max(num, 1));
                vis_ConnectAllElemEntAssoc(c, t, ent, id, j, &num, old[(size_t)j].data());
                old[(size_t)j].resize((size_t)std::max(num, 1));
            }
            for (int j = 1; j <= nent; j++)
            {
                int m = map[(size_t)j - 1];
                vis_ConnectDelElemEntAssoc(c, t, ent, id, j);
                // This entity was created by the split and lies on no parent entity, so it
                // inherits nothing and is given 0.
                if (m == 0)
                {
                    vis_ConnectSetElemEntAssoc(c, t, ent, id, j, 0);
                    continue;
                }
                const std::vector<int>& v = old[(size_t)m];
                vis_ConnectSetElemEntAssoc(c, t, ent, id, j, v[0]);
                for (size_t k = 1; k < v.size(); k++)
                    vis_ConnectAddElemEntAssoc(c, t, ent, id, j, v[k]);
            }
        }
    vis_ConnectSetElemNode(c, id, lists[0].data());
}

// A maxi of 3 marks a quadratic element, lower values a linear one. The ten-entry node arrays of
// the split code rely on these limits.
bool simplexOk(int shape, int maxi, int maxj)
{
    return (shape == SYS_SHAPE_LINE || shape == SYS_SHAPE_TRIANGLE ||
            shape == SYS_SHAPE_TETRAHEDRON) &&
           maxi <= 3 && maxj == 0;
}

/* the curved points between the centroid and each corner of a quadratic
   triangle, made before anything moves */
void triInteriorMids(Ctx& x, const int* con, int mids[3])
{
    // In natural coordinates each point lies halfway between the centroid and a corner: r = s =
    // 1/6 leaves l1 = 2/3, the mean of 1 and 1/3.
    static const double nat[3][2] = {{1. / 6., 1. / 6.}, {2. / 3., 1. / 6.}, {1. / 6., 2. / 3.}};
    double p[6][3];
    for (int k = 0; k < 6; k++)
        x.coords(con[k], p[k]);
    for (int q = 0; q < 3; q++)
    {
        double r = nat[q][0], s = nat[q][1], l1 = 1. - r - s, l2 = r, l3 = s;
        // Quadratic shape functions, corners first, then edges 1-2, 2-3 and 3-1. At the first
        // point they are 2/9, -1/9, -1/9, 4/9, 1/9 and 4/9, which add up to 1. Only the parent's
        // six nodes enter, not the coordinates of nid.
        double w[6] = {l1 * (2 * l1 - 1), l2 * (2 * l2 - 1), l3 * (2 * l3 - 1),
                       4 * l1 * l2,       4 * l2 * l3,       4 * l3 * l1};
        double y[3] = {0, 0, 0};
        for (int k = 0; k < 6; k++)
            for (int d = 0; d < 3; d++)
                y[d] += w[k] * p[k][d];
        mids[q] = x.newNode(y);
    }
}
} // namespace vis_cmsplit

void vis_ConnectSplitElem(vis_Connect* c, int enttype, int id, int no, int nid)
{
    using namespace vis_cmsplit;
    const char* name = "vis_ConnectSplitElem";
    int ne = 0, nn = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    vis_ConnectNumber(c, SYS_NODE, &nn);
    if (id < 1 || id > ne)
        return report(c, name, SYS_ERROR_VALUE, "id= %d", id);
    if (nid < 1 || nid > nn)
        return report(c, name, SYS_ERROR_VALUE, "nid= %d", nid);
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, id, &shape, &maxi, &maxj, &maxk);
    if (!simplexOk(shape, maxi, maxj))
        return report(c, name, SYS_ERROR_OPERATION,
                      "Only serendipity simplex elements allowed, shape= %d", shape);
    bool quad = maxi == 3;
    Ctx x;
    x.c = c;
    x.nid = nid;
    x.numnode = nn;
    int con[10] = {0};
    int n = 0;
    vis_ConnectElemNode(c, id, &n, con);
    static const int lineCorners[2] = {1, 2};
    static const int allCorners[4] = {1, 2, 3, 4};
    // A line can only be split along its length, so enttype and no are not looked at.
    if (shape == SYS_SHAPE_LINE)
    {
        static const Row lineRow = {2, {{1, 0}, {0, 2}}};
        if (quad)
            splitCurve(x, con[0], con[1], con[2]);
        splitOne(x, id, shape, maxi, lineRow, lineCorners, 2, NULL);
        return;
    }
    // For a triangle, splitting its face and splitting the element are the same, and no is not
    // used. Only a quadratic triangle passes curved midpoints; a quadratic tetrahedron gets
    // straight ones towards its four corners.
    if (enttype == 4 || (enttype == 3 && shape == SYS_SHAPE_TRIANGLE))
    {
        if (shape == SYS_SHAPE_TRIANGLE)
        {
            int mids[3] = {0, 0, 0};
            if (quad)
                triInteriorMids(x, con, mids);
            splitOne(x, id, shape, maxi, kTriInterior, allCorners, 3, quad ? mids : NULL);
        }
        else
            splitOne(x, id, shape, maxi, kTetInterior, allCorners, 4, NULL);
        return;
    }
    // Other entity types end here with the mesh unchanged and no error reported.
    if (enttype != 2 && enttype != 3)
        return;
    int nent = 0;
    vis_ConnectElemNum(c, enttype, id, &nent);
    if (no < 1 || no > nent)
        return report(c, name, SYS_ERROR_VALUE, "no= %d", no);

    /* the neighbours across the entity, with their own numbers of it */
    int maxne = 0;
    vis_ConnectMaxNodeElem(c, &maxne);
    std::vector<int> elems((size_t)maxne + 8), ents((size_t)maxne + 8);
    int nadj = 0;
    // The neighbours are collected before the first split, because splitOne changes the
    // connectivity that tells who shares the entity.
    vis_ConnectElemAdjEnt(c, enttype, id, no, &nadj, elems.data(), ents.data());
    std::vector<std::pair<int, int>> work;
    work.push_back({id, no});
    for (int k = 0; k < nadj; k++)
    {
        int s2 = -1, i2 = 0, j2 = 0, k2 = 0;
        vis_ConnectTopology(c, elems[(size_t)k], &s2, &i2, &j2, &k2);
        // A neighbour of another shape or order, or without a positive number for the entity, is
        // passed over.
        bool sameOrder = (i2 == 3) == quad;
        if (s2 == shape && j2 == 0 && sameOrder && ents[(size_t)k] > 0)
            work.push_back({elems[(size_t)k], ents[(size_t)k]});
    }
    // The named triangle moves behind its neighbours, so their children and midside nodes are
    // numbered first. Without neighbours the list has one entry and stays as it is.
    if (quad && shape == SYS_SHAPE_TRIANGLE)
        std::rotate(work.begin(), work.begin() + 1, work.end());
    /* a quadratic face split numbers the midpoints to the face's corners
       first, in the face's order, shared by both elements; each element's
       opposite corner then takes the next number when its split needs it */
    if (quad && enttype == 3)
        for (int k = 0; k < 3; k++)
            x.straightMid(con[kTetFace[no - 1][k] - 1]);
    // Done once for the whole edge: every element in work then finds the moved middle and the one
    // new node through the Ctx. Moving the middle per element would create a separate second
    // middle for each of them.
    if (quad && enttype == 2)
    {
        int pos[3] = {0, 0, 0}, m = 0;
        vis_ElemEdgeNodes(shape, maxi, maxj, maxk, no - 1, &m, pos);
        if (m == 3)
            splitCurve(x, con[pos[0]], con[pos[1]], con[pos[2]]);
    }
    for (const auto& w : work)
    {
        int wcon[10] = {0}, wn = 0;
        vis_ConnectElemNode(c, w.first, &wn, wcon);
        if (enttype == 2)
        {
            const int* sc =
                shape == SYS_SHAPE_TRIANGLE ? kTriEdge[w.second - 1] : kTetEdge[w.second - 1];
            if (shape == SYS_SHAPE_TRIANGLE)
            {
                // Edge b runs from corner b to b % 3 + 1, and (b + 1) % 3 + 1 is the corner
                // opposite. For b = 3 the ends are 3 and 1 and the rows become {1, 2, 0} and {2,
                // 3, 0}, which turn the same way as the parent.
                int b = w.second;
                Row r = {2, {{b % 3 + 1, (b + 1) % 3 + 1, 0}, {(b + 1) % 3 + 1, b, 0}}};
                splitOne(x, w.first, shape, maxi, r, sc, 2, NULL);
            }
            else
                splitOne(x, w.first, shape, maxi, kTetEdgeRow[w.second - 1], sc, 2, NULL);
        }
        else
            splitOne(x, w.first, shape, maxi, kTetFaceRow[w.second - 1], kTetFace[w.second - 1], 3,
                     NULL);
    }
}

// Chooses length, area or volume from the element's dimension and enttype. Only a supported pair
// writes size; after an error, or for a pair such as a line with enttype 3, the caller's value
// stays.
void vis_ConnectSizeElemdv(vis_Connect* c, int enttype, int id, int no, double* size)
{
    using namespace vis_cmsplit;
    const char* name = "vis_ConnectSizeElemdv";
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (id < 1 || id > ne)
        return report(c, name, SYS_ERROR_VALUE, "id= %d", id);
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, id, &shape, &maxi, &maxj, &maxk);
    if (maxi > 2 || shape <= SYS_SHAPE_POINT || shape >= SYS_SHAPE_POLYGON)
        return report(c, name, SYS_ERROR_OPERATION, "Only linear elements allowed, shape= %d",
                      shape);
    // This relies on the order of the shape constants: the line first, then the flat shapes up to
    // the quadrilateral, then the solids.
    int dim = shape == SYS_SHAPE_LINE ? 1 : shape <= SYS_SHAPE_QUADRILATERAL ? 2 : 3;
    int con[8] = {0}, ncon = 0;
    vis_ConnectElemNode(c, id, &ncon, con);
    /* type 4 the element's corners, 2 those of edge ent, 3 of face ent */
    auto cornerCoords = [&](int type, int ent, std::vector<double>& p)
    {
        int pos[8] = {0}, m = 0;
        if (type == 4)
        {
            vis_ShapeCornerNum(shape, 0, &m);
            vis_ElemCornerNodes(shape, maxi, maxj, maxk, pos);
        }
        else if (type == 2)
        {
            m = 2;
            vis_ElemEdgeCorners(shape, maxi, maxj, maxk, ent - 1, pos);
        }
        else
            vis_ElemFaceCorners(shape, maxi, maxj, maxk, ent - 1, &m, pos);
        p.resize(3 * (size_t)m);
        for (int k = 0; k < m; k++)
        {
            // One position outside the node list voids the whole entity: the count of 0 makes
            // length and area return 0.
            if (pos[k] < 0 || pos[k] >= ncon)
                return 0;
            double y[1][3];
            vis_ConnectCoordsdv(c, 1, &con[pos[k]], y);
            for (int d = 0; d < 3; d++)
                p[3 * (size_t)k + (size_t)d] = y[0][d];
        }
        return m;
    };
    // The lambdas share p and refill it on each call, so its contents hold only until the next
    // one.
    std::vector<double> p;
    auto length = [&](int type, int ent)
    {
        int m = cornerCoords(type, ent, p);
        if (m < 2)
            return 0.;
        double dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
        return sqrt(dx * dx + dy * dy + dz * dz);
    };
    auto area = [&](int type, int ent)
    {
        int m = cornerCoords(type, ent, p);
        double total = 0.;
        // A fan from the first corner: a quadrilateral gives 0 1 2 and 0 2 3, so a unit square
        // adds up to 0.5 + 0.5 = 1. With fewer than three corners no step runs and the area is 0.
        for (int k = 1; k + 1 < m; k++)
        {
            double tri[9];
            for (int d = 0; d < 3; d++)
            {
                tri[d] = p[(size_t)d];
                tri[3 + d] = p[3 * (size_t)k + (size_t)d];
                tri[6 + d] = p[3 * ((size_t)k + 1) + (size_t)d];
            }
            double a = 0.;
            vut_triNormal(3, tri, &a);
            total += a;
        }
        return total;
    };
    // The edge of a line and the face of a flat element are the element itself, so these pairs
    // measure all its corners and ignore no.
    if (dim == 1 && (enttype == 2 || enttype == 4))
        *size = length(4, 0);
    else if (dim == 2 && (enttype == 3 || enttype == 4))
        *size = area(4, 0);
    else if (dim == 2 && enttype == 2)
        *size = length(2, no);
    else if (dim == 3 && enttype == 4)
    {
        int m = cornerCoords(4, 0, p);
        double vol = 0.;
        vis_SolidVolume(m, p.data(), &vol);
        *size = vol;
    }
    else if (dim == 3 && enttype == 3)
        *size = area(3, no);
    else if (dim == 3 && enttype == 2)
        *size = length(2, no);
}

// Marks the nodes used by the group's elements, renumbers them without gaps, then copies
// coordinates, topology and attached values under the new numbers. nodetran receives the old
// number of each new node.
void vis_ConnectSubset(vis_Connect* c, vis_Group* group, vis_Connect* dst, vis_IdTran* nodetran)
{
    const char* name = "vis_ConnectSubset";
    if (!group)
    {
        c->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "NULL group detected");
        return;
    }
    if (!nodetran || !dst)
    {
        /* nowhere to write the node numbers or the mesh */
        c->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "NULL object detected");
        return;
    }
    int gn = 0, pt = 0, ct = 0;
    vis_GroupInq(group, &gn, &pt, &ct);
    if (pt != SYS_ELEM || ct != 0)
    {
        c->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "Invalid group type or subtype");
        return;
    }
    int ne = 0, nn = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    vis_ConnectNumber(c, SYS_NODE, &nn);
    std::vector<int> sel;
    // Going upwards makes the elements of dst keep their relative order. Elements beyond the
    // group's own size gn count as not selected.
    for (int i = 1; i <= ne && i <= gn; i++)
        if (vis_GroupTestIndex(group, i))
            sel.push_back(i);
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    std::vector<int> ix((size_t)maxn + 1);
    std::vector<int> newOf((size_t)nn + 1, 0);
    for (int e : sel)
    {
        int n = 0;
        vis_ConnectNumElemNode(c, e, &n);
        if (n < 1 || n > maxn)
            continue;
        vis_ConnectElemNode(c, e, &n, ix.data());
        for (int k = 0; k < n; k++)
            if (ix[(size_t)k] >= 1 && ix[(size_t)k] <= nn)
                newOf[(size_t)ix[(size_t)k]] = 1;
    }
    // The marks turn into numbers in ascending order: with nodes 2, 5 and 7 in use, their entries
    // become 1, 2 and 3, and the rest stay 0, meaning not copied.
    int K = 0;
    for (int i = 1; i <= nn; i++)
        if (newOf[(size_t)i])
            newOf[(size_t)i] = ++K;
    int E = (int)sel.size();
    vis_IdTranDef(nodetran, K);
    vis_ConnectDef(dst, K, E);
    // The reverse of newOf, from new to old number; entry 0 is unused.
    std::vector<int> src((size_t)K + 1);
    for (int i = 1; i <= nn; i++)
        if (newOf[(size_t)i])
        {
            int k = newOf[(size_t)i];
            src[(size_t)k] = i;
            vis_IdTranSetId(nodetran, k, i);
            double x[1][3];
            vis_ConnectCoordsdv(c, 1, &i, x);
            vis_ConnectSetCoordsdv(dst, k, x[0]);
        }
    std::vector<int> vals(100);
    // One growing buffer serves all reads. The pointer holds only until the next call, which may
    // move the storage.
    auto fetch = [&](int num)
    {
        if ((int)vals.size() < num)
            vals.resize((size_t)num);
        return vals.data();
    };
    for (int t = 0; t < 45; t++)
    {
        if (!c->nodeassoc[t])
            continue;
        for (int k = 1; k <= K; k++)
        {
            int num = 1;
            vis_ConnectNumNodeAssoc(c, t, src[(size_t)k], &num);
            int* v = fetch(num);
            vis_ConnectAllNodeAssoc(c, t, src[(size_t)k], &num, v);
            // A lone 0 is treated as no value and not written to dst; a longer list is copied in
            // full, zeros included.
            if (num == 1 && v[0] == 0)
                continue;
            vis_ConnectSetNodeAssoc(dst, t, k, v[0]);
            for (int q = 1; q < num; q++)
                vis_ConnectAddNodeAssoc(dst, t, k, v[q]);
        }
    }
    for (int d = 1; d <= E; d++)
    {
        int e = sel[(size_t)d - 1];
        int shape = -1, maxi = 0, maxj = 0, maxk = 0, n = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        vis_ConnectSetTopology(dst, d, shape, maxi, maxj, maxk);
        vis_ConnectNumElemNode(c, e, &n);
        // The element keeps its slot and topology even without a usable node list, so d stays in
        // step with sel.
        if (n < 1 || n > maxn)
            continue;
        vis_ConnectElemNode(c, e, &n, ix.data());
        // Node numbers outside 1 to nn become 0 instead of indexing newOf, and the other nodes
        // keep their positions in the list.
        for (int k = 0; k < n; k++)
            ix[(size_t)k] =
                ix[(size_t)k] >= 1 && ix[(size_t)k] <= nn ? newOf[(size_t)ix[(size_t)k]] : 0;
        vis_ConnectSetElemNode(dst, d, ix.data());
    }
    for (int t = 0; t < 45; t++)
    {
        for (int d = 1; d <= E && c->elemassoc[t]; d++)
        {
            int e = sel[(size_t)d - 1];
            int num = 1;
            vis_ConnectNumElemAssoc(c, t, e, &num);
            int* v = fetch(num);
            vis_ConnectAllElemAssoc(c, t, e, &num, v);
            if (num == 1 && v[0] == 0)
                continue;
            vis_ConnectSetElemAssoc(dst, t, d, v[0]);
            for (int q = 1; q < num; q++)
                vis_ConnectAddElemAssoc(dst, t, d, v[q]);
        }
        // Edge and face numbers are local to an element, so j carries over as it is; only the
        // element number changes from e to d.
        for (int ent = 2; ent <= 3; ent++)
        {
            if (!(ent == 2 ? c->edgeassoc[t] : c->faceassoc[t]))
                continue;
            for (int d = 1; d <= E; d++)
            {
                int e = sel[(size_t)d - 1];
                int nent = 0;
                vis_ConnectElemNum(c, ent, e, &nent);
                for (int j = 1; j <= nent; j++)
                {
                    int num = 1;
                    vis_ConnectNumElemEntAssoc(c, t, ent, e, j, &num);
                    int* v = fetch(num);
                    vis_ConnectAllElemEntAssoc(c, t, ent, e, j, &num, v);
                    if (num == 1 && v[0] == 0)
                        continue;
                    vis_ConnectSetElemEntAssoc(dst, t, ent, d, j, v[0]);
                    for (int q = 1; q < num; q++)
                        vis_ConnectAddElemEntAssoc(dst, t, ent, d, j, v[q]);
                }
            }
        }
    }
}
