/*
 * Turns line elements and three-node curves lying about a plane into directed two-node edges, then
 * sorts those edges into loops. vis_ConnectTess drives it: flatten and merge a copy, turn curves
 * into chords, cut edges where nodes, crossings or overlaps fall on them, put the nodes back in
 * space, and walk the loops. Graph carries the intermediate edge set through the cutting steps,
 * FlatEdges and Loops the plane coordinates and findings through the loop steps. The order
 * matters: both search trees need the finished chords, and the loop walk needs a kernel built on
 * the distinct edges before reverse edges are added.
 */
#include "vis_connect.h"

#include "vis_shape.h"
#include "vsy_adtree.h"
#include "vsy_dictionary.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_proximity.h"
#include "vut_proximityface.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <vector>

namespace vis_cmtess
{
const double kPi = 3.14159265358979323846;

// The order of the nodes counts: 3 to 7 gives "3 7" and 7 to 3 gives "7 3", so an edge and its
// reverse are separate entries. Two ints with sign, the blank and the end mark take at most 24
// characters of the 32.
void key(char* buf, int a, int b)
{
    snprintf(buf, 32, "%d %d", a, b);
}

// Working state of the cutting steps. Nodes and edges are numbered from 1 without gaps; numnode
// and numedge are the last numbers given out, which leaves 0 free to mean "none". The edge tree
// has to follow each change to an edge, so once the trees exist, edges are changed through cut and
// nodes are added through addNode.
struct Graph
{
    vis_Connect* m; /* the intermediate edge set */
    // Borrowed from the result object's workvec, which vis_ConnectTess ends; it is not the graph's
    // to free.
    vsy_IntVec* work;
    vsy_ADTree* edges = NULL;
    vsy_ADTree* points = NULL;
    int numedge = 0;
    int numnode = 0;
    double tol = 0.;

    void ends(int e, int* a, int* b)
    {
        int ix[2] = {0, 0}, n = 0;
        vis_ConnectElemNode(m, e, &n, ix);
        *a = ix[0];
        *b = ix[1];
    }
    void xy(int node, double x[3])
    {
        double y[1][3];
        vis_ConnectCoordsdv(m, 1, &node, y);
        x[0] = y[0][0];
        x[1] = y[0][1];
        x[2] = 0.;
    }
    void seg(int e, double s[6])
    {
        int a, b;
        ends(e, &a, &b);
        xy(a, s);
        xy(b, s + 3);
    }
    /* e becomes (first, node); the rest goes to a new edge with e's values */
    void cut(int e, int node)
    {
        // The old end b is read before edge e is reset, as the second piece needs it. With e = (1,
        // 2) and node 9, e becomes (1, 9) and the new edge (9, 2). Nothing here looks for an equal
        // edge, so cuts can leave several edges with the same ends; distinctEdges folds them
        // later.
        int a, b;
        ends(e, &a, &b);
        vis_ConnectResetLine(m, edges, e, a, node);
        vis_ConnectAddLine(m, edges, node, b, &numedge);
        // After the call above numedge is the number of the new piece, so it serves as the target
        // of the transfer.
        vis_ConnectTransferElemAssoc(m, numedge, m, e, work);
    }
    int addNode(const double x[3])
    {
        // The node also goes into the point tree, so that a later crossing at the same place finds
        // it through nearestNode and shares it.
        vis_ConnectSetCoordsdv(m, ++numnode, x);
        vis_ConnectSetNodeAssoc(m, 10, numnode, numnode);
        double p[3] = {x[0], x[1], 0.};
        vsy_ADTreeInsertPoint(points, numnode, p);
        return numnode;
    }
    std::vector<int> hits(vsy_ADTree* t)
    {
        // The hits are gathered in full before the caller acts on them, because cutting changes
        // the tree being iterated. Sorting makes the order of the cuts follow the edge numbers and
        // not the layout of the tree.
        std::vector<int> h;
        int k = 0;
        for (vsy_ADTreeNextIter(t, &k); k != 0; vsy_ADTreeNextIter(t, &k))
            h.push_back(k);
        std::sort(h.begin(), h.end());
        return h;
    }
};

/* the existing node nearest x within tol in each coordinate, else 0 */
int nearestNode(Graph& g, const double x[3])
{
    double p[3] = {x[0], x[1], 0.};
    vsy_ADTreeRefPoint(g.points, p);
    std::vector<int> h = g.hits(g.points);
    // The test is a square box, not a circle: with tol 0.01 a node off by 0.009 in both x and y
    // qualifies though it is 0.0127 away. Of two nodes equally near, the lower number stays, since
    // hits come sorted and the comparison is strict.
    int best = 0;
    double bd = 0.;
    for (int n : h)
    {
        double y[3];
        g.xy(n, y);
        if (fabs(y[0] - x[0]) >= g.tol || fabs(y[1] - x[1]) >= g.tol)
            continue;
        double d = (y[0] - x[0]) * (y[0] - x[0]) + (y[1] - x[1]) * (y[1] - x[1]);
        if (!best || d < bd)
        {
            best = n;
            bd = d;
        }
    }
    return best;
}

// Makes u, v and n a right-handed set of unit axes (u cross v gives n), so that anticlockwise in
// the plane is anticlockwise seen against n. The normal is scaled in place, which changes the
// caller's array; a zero normal becomes the z axis.
void frame(double n[3], double u[3], double v[3])
{
    double len = sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len == 0.)
    {
        n[0] = n[1] = 0.;
        n[2] = 1.;
    }
    else
        for (int k = 0; k < 3; k++)
            n[k] /= len;
    // A normal along z keeps u on the x axis and turns v over for a downward normal, so a drawing
    // in the xy plane keeps its x coordinates, measured from the origin node.
    if (n[0] == 0. && n[1] == 0.)
    {
        double s = n[2] < 0. ? -1. : 1.;
        u[0] = 1.;
        u[1] = u[2] = 0.;
        v[0] = v[2] = 0.;
        v[1] = s;
        return;
    }
    double ax = fabs(n[0]), ay = fabs(n[1]), az = fabs(n[2]);
    // The helper axis e is the one along which n is smallest, which keeps the cross product well
    // away from zero length. For n = (1, 0, 0) e is the y axis, v becomes (0, 0, 1) and u becomes
    // (0, 1, 0).
    double e[3] = {0., 0., 0.};
    if (ax > az && ay > az)
        e[2] = 1.;
    else if (ax > ay)
        e[1] = 1.;
    else
        e[0] = 1.;
    v[0] = n[1] * e[2] - n[2] * e[1];
    v[1] = n[2] * e[0] - n[0] * e[2];
    v[2] = n[0] * e[1] - n[1] * e[0];
    double lv = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; k++)
        v[k] /= lv;
    u[0] = v[1] * n[2] - v[2] * n[1];
    u[1] = v[2] * n[0] - v[0] * n[2];
    u[2] = v[0] * n[1] - v[1] * n[0];
}

// Adds the directed edge a to b, or, when that edge exists, only hands the source element's values
// on to it. A lookup that leaves found at 0 means absent, which works because edge numbers start
// at 1.
void addEdge(Graph& g, vsy_IntDict* dict, vis_Connect* w, int srcElem, int a, int b)
{
    char k[32];
    key(k, a, b);
    int found = 0;
    vsy_IntDictLookup(dict, k, &found);
    if (found)
    {
        vis_ConnectTransferElemAssoc(g.m, found, w, srcElem, g.work);
        return;
    }
    int id = ++g.numedge;
    int con[2] = {a, b};
    vis_ConnectSetTopology(g.m, id, SYS_SHAPE_LINE, 2, 0, 0);
    vis_ConnectSetElemNode(g.m, id, con);
    vis_ConnectTransferElemAssoc(g.m, id, w, srcElem, g.work);
    vsy_IntDictInsert(dict, k, id);
}

// Lays chords along the arc that runs from ix[0] through ix[1] to ix[2], each half on its own, so
// that the middle node stays an end of an edge. The new nodes go straight into the edge set
// without the point tree, which is built only afterwards.
void addArc(Graph& g, vsy_IntDict* dict, vis_Connect* w, int srcElem, const int ix[3], double piece)
{
    double p[3][3];
    for (int k = 0; k < 3; k++)
        g.xy(ix[k], p[k]);
    /* circle through three points of the plane */
    double ax = p[0][0], ay = p[0][1], bx = p[1][0], by = p[1][1], cx = p[2][0], cy = p[2][1];
    // d is four times the signed area of the triangle of the three points. Zero means they lie in
    // a line; r then stays 0 and each half becomes one straight edge.
    double d = 2. * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    double r = 0., mx = 0., my = 0.;
    if (d != 0.)
    {
        double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        mx = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
        my = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
        r = sqrt((ax - mx) * (ax - mx) + (ay - my) * (ay - my));
    }
    for (int half = 0; half < 2; half++)
    {
        int na = ix[half], nb = ix[half + 1];
        const double* A = p[half];
        const double* B = p[half + 1];
        double count = 0.;
        double a[2] = {0, 0}, b[2] = {0, 0}, angle = 0.;
        if (r > 0.)
        {
            a[0] = (A[0] - mx) / r;
            a[1] = (A[1] - my) / r;
            b[0] = (B[0] - mx) / r;
            b[1] = (B[1] - my) / r;
            double la = sqrt(a[0] * a[0] + a[1] * a[1]), lb = sqrt(b[0] * b[0] + b[1] * b[1]);
            if (la > 0. && lb > 0.)
            {
                a[0] /= la;
                a[1] /= la;
                b[0] /= lb;
                b[1] /= lb;
            }
            // Clamping keeps acos from giving NaN when rounding takes the product just past 1. The
            // angle lies between 0 and pi, so each half follows the shorter way round.
            double cs = std::max(-1., std::min(1., a[0] * b[0] + a[1] * b[1]));
            angle = acos(cs);
            count = piece > 0. ? r * angle / piece : 0.;
        }
        // k counts the points on this half, both ends included. With r = 1, a quarter turn and
        // piece 0.25, count is 6.28 and k is 6: four new nodes and five edges. The negated
        // comparison also catches NaN, and with counts of 1e7 and more falls back to a single
        // chord, as does a piece of zero or less.
        int k = count < 2. || !(count < 1.e7) ? 2 : (int)count;
        if (k <= 2)
        {
            addEdge(g, dict, w, srcElem, na, nb);
            continue;
        }
        double step = angle / (k - 1);
        // The sign of the cross product tells which way b lies from a, and wv is the unit vector
        // square to a on that side. The points cos * a + sin * wv therefore move from A towards B
        // for clockwise and anticlockwise arcs alike.
        double cr = a[0] * b[1] - a[1] * b[0];
        double sg = cr < 0. ? -1. : 1.;
        double wv[2] = {-sg * a[1], sg * a[0]};
        int prev = na;
        for (int j = 1; j <= k - 2; j++)
        {
            double x[3] = {mx + r * (cos(j * step) * a[0] + sin(j * step) * wv[0]),
                           my + r * (cos(j * step) * a[1] + sin(j * step) * wv[1]), 0.};
            vis_ConnectSetCoordsdv(g.m, ++g.numnode, x);
            vis_ConnectSetNodeAssoc(g.m, 10, g.numnode, g.numnode);
            addEdge(g, dict, w, srcElem, prev, g.numnode);
            prev = g.numnode;
        }
        addEdge(g, dict, w, srcElem, prev, nb);
    }
}

// Makes edges that cross or overlap share nodes. numedge is read anew on each turn, so pieces made
// by a cut get their own turn as l; a pair is handled from its lower number, hence the skip of
// hits up to l.
void crossings(Graph& g)
{
    for (int l = 1; l <= g.numedge; l++)
    {
        double s[6];
        g.seg(l, s);
        double lo[3] = {std::min(s[0], s[3]) - g.tol, std::min(s[1], s[4]) - g.tol, 0.};
        double hi[3] = {std::max(s[0], s[3]) + g.tol, std::max(s[1], s[4]) + g.tol, 0.};
        vsy_ADTreeRefExtent(g.edges, lo, hi);
        std::vector<int> h = g.hits(g.edges);
        for (int mm : h)
        {
            if (mm <= l)
                continue;
            // Ends and coordinates are read again for each hit, since an earlier hit in this same
            // list may have cut l short.
            int l0, l1, m0, m1;
            g.ends(l, &l0, &l1);
            g.ends(mm, &m0, &m1);
            // An edge and its exact reverse are meant to lie on top of each other, so they are
            // left alone.
            if (m0 == l1 && m1 == l0)
                continue;
            double sl[6], sm[6];
            g.seg(l, sl);
            g.seg(mm, sm);
            double L = hypot(sl[3] - sl[0], sl[4] - sl[1]);
            double M = hypot(sm[3] - sm[0], sm[4] - sm[1]);
            if (L == 0. || M == 0.)
                continue;
            double dl[2] = {(sl[3] - sl[0]) / L, (sl[4] - sl[1]) / L};
            double dm[2] = {(sm[3] - sm[0]) / M, (sm[4] - sm[1]) / M};
            double sn = dl[0] * dm[1] - dl[1] * dm[0];
            // sn is the sine of the angle between the two directions; its square below 1e-12 means
            // an angle under about one millionth of a radian, or as near to opposite.
            bool parallel = sn * sn < 1.e-12;
            if (!parallel)
            {
                // Two straight edges that are not parallel and share an end can meet nowhere else,
                // so there is nothing to cut.
                if (l0 == m0 || l0 == m1 || l1 == m0 || l1 == m1)
                    continue;
                double ts = 0., tt = 0., ka[3], kb[3];
                int par = 0;
                vut_segSegDistd(sl, sm, &ts, &tt, ka, kb, &par);
                if (par)
                    continue;
                double dist =
                    sqrt((ka[0] - kb[0]) * (ka[0] - kb[0]) + (ka[1] - kb[1]) * (ka[1] - kb[1]));
                if (!(dist < g.tol))
                    continue;
                // An existing node is preferred to a new one: first an end of l, then an end of
                // mm, then a node close to the crossing. ts and tt run from 0 to 1, so they are
                // scaled by the lengths to compare with the tolerance: with L = 10, tol = 0.01 and
                // ts = 0.9995 the crossing is 0.005 from l1, and l1 is used.
                int node = 0;
                if (ts >= 0.5 && (1. - ts) * L < g.tol)
                    node = l1;
                else if (ts < 0.5 && ts * L < g.tol)
                    node = l0;
                else if (tt >= 0.5 && (1. - tt) * M < g.tol)
                    node = m1;
                else if (tt < 0.5 && tt * M < g.tol)
                    node = m0;
                else
                    node = nearestNode(g, ka);
                if (!node)
                    node = g.addNode(ka);
                // An edge that already ends at the node is not cut, which would leave a piece from
                // the node to itself. Where the end of one edge touches the inside of the other,
                // only the other is cut.
                if (node != m0 && node != m1)
                    g.cut(mm, node);
                if (node != l0 && node != l1)
                    g.cut(l, node);
                continue;
            }
            /* collinear overlap: each cut at the other's inner end points */
            double q1[2] = {sm[3] - sl[0], sm[4] - sl[1]};
            double off = fabs(q1[0] * dl[1] - q1[1] * dl[0]);
            if (!(off < g.tol))
                continue;
            // Positions are distances along the edge from its first node. With l from 0 to 10 and
            // mm from 4 to 14 on one line, l is cut at 4 and mm at 10, giving 0-4, 4-10, 4-10 and
            // 10-14; distinctEdges later folds the two equal pieces. Points within tol of an end
            // cause no cut.
            double pos0 = (sm[0] - sl[0]) * dl[0] + (sm[1] - sl[1]) * dl[1];
            double pos1 = (sm[3] - sl[0]) * dl[0] + (sm[4] - sl[1]) * dl[1];
            double lp0 = (sl[0] - sm[0]) * dm[0] + (sl[1] - sm[1]) * dm[1];
            double lp1 = (sl[3] - sm[0]) * dm[0] + (sl[4] - sm[1]) * dm[1];
            std::vector<std::pair<double, int>> onL, onM;
            if (pos0 > g.tol && pos0 < L - g.tol)
                onL.push_back({pos0, m0});
            if (pos1 > g.tol && pos1 < L - g.tol)
                onL.push_back({pos1, m1});
            if (lp0 > g.tol && lp0 < M - g.tol)
                onM.push_back({lp0, l0});
            if (lp1 > g.tol && lp1 < M - g.tol)
                onM.push_back({lp1, l1});
            /* cut from the far end back, so that the edge keeps its first
               piece and each cut lands on the piece that holds the point */
            std::sort(onL.rbegin(), onL.rend());
            // With points at 3 and 7 on an edge from 0 to 10, the cut at 7 leaves 0-7 and the cut
            // at 3 then leaves 0-3. The other order would leave 0-3 first, and the point at 7
            // would no longer be on this edge.
            std::sort(onM.rbegin(), onM.rend());
            for (auto& q : onL)
            {
                int e = l;
                g.cut(e, q.second);
            }
            for (auto& q : onM)
                g.cut(mm, q.second);
        }
    }
}

/* Builds m's kernel and tells whether that build failed. An error code an
   earlier call left in m is no failure of this one: it is put back when
   the build succeeds. */
bool kernelBuilt(vis_Connect* m)
{
    // The code is set to 0 first, since otherwise an old error could not be told from one raised
    // by this build. On failure the new code stays in m.
    const int before = m->ierr;
    m->ierr = 0;
    vis_ConnectKernel(m, 0);
    if (m->ierr)
        return false;
    m->ierr = before;
    return true;
}

// Cuts edges at nodes that no edge uses yet. The kernel is built first because the count of
// elements at a node is asked of it; false means that build failed and nothing was cut.
bool cutAtStrayNodes(Graph& g)
{
    if (!kernelBuilt(g.m))
        return false;
    int nn = g.numnode;
    // The unused nodes are listed before the first cut, while the edges are still those the kernel
    // was built from.
    std::vector<int> lonely;
    for (int i = 1; i <= nn; i++)
    {
        int num = 0;
        vis_ConnectNumNodeElem(g.m, i, &num);
        if (num == 0)
            lonely.push_back(i);
    }
    for (int node : lonely)
    {
        double x[3];
        g.xy(node, x);
        double lo[3] = {x[0] - g.tol, x[1] - g.tol, -g.tol};
        double hi[3] = {x[0] + g.tol, x[1] + g.tol, g.tol};
        vsy_ADTreeRefExtent(g.edges, lo, hi);
        std::vector<int> h = g.hits(g.edges);
        for (int e : h)
        {
            double s[6];
            g.seg(e, s);
            double d[2] = {s[3] - s[0], s[4] - s[1]};
            double dd = d[0] * d[0] + d[1] * d[1];
            if (dd == 0.)
                continue;
            // t places the foot of the perpendicular from the node on the edge's line, as a
            // fraction of the edge from its first node. Edges of zero length are passed over
            // above, as dd divides here.
            double t = ((x[0] - s[0]) * d[0] + (x[1] - s[1]) * d[1]) / dd;
            double f[2] = {s[0] + t * d[0], s[1] + t * d[1]};
            if (fabs(f[0] - x[0]) < g.tol && fabs(f[1] - x[1]) < g.tol)
            {
                g.cut(e, node);
                break;
            }
        }
    }
    return true;
}
/* every value of one association of a node or an element; the pointer holds
   until the next call */
class AssocList
{
  public:
    int* operator()(vis_Connect* mesh, bool nodes, int t, int i, int* num)
    {
        *num = 1;
        // The count is asked for first so that the buffer can be made large enough before the
        // values are written. The buffer does not shrink, so entries past num may be left from an
        // earlier call.
        if (nodes)
            vis_ConnectNumNodeAssoc(mesh, t, i, num);
        else
            vis_ConnectNumElemAssoc(mesh, t, i, num);
        if ((int)vals.size() < *num)
            vals.resize((size_t)*num);
        if (nodes)
            vis_ConnectAllNodeAssoc(mesh, t, i, num, vals.data());
        else
            vis_ConnectAllElemAssoc(mesh, t, i, num, vals.data());
        return vals.data();
    }

  private:
    std::vector<int> vals = std::vector<int>(16);
};

/* the plane the curves are laid into: its origin (the first node) and axes */
struct Plane
{
    double x0[3], u[3], v[3];
};

/* a merged copy of the input with every node in plane coordinates */
vis_Connect* flatCopy(vis_Connect* c, vis_Connect* src, double tol, Plane& pl)
{
    // The work is done on a copy, so the curves in src keep their coordinates and can still be
    // asked for region values at the end. The caller owns the copy and has to end it.
    vis_Connect* w = vis_ConnectBegin();
    vis_ConnectCopy(w, src);
    {
        // The origin is taken before the loop below overwrites node 1 with its plane coordinates.
        // The caller has made sure that there is a node 1.
        int one = 1;
        double y[1][3];
        vis_ConnectCoordsdv(w, 1, &one, y);
        for (int k = 0; k < 3; k++)
            pl.x0[k] = y[0][k];
    }
    frame(c->normal, pl.u, pl.v);
    int wnn = 0;
    vis_ConnectNumber(w, SYS_NODE, &wnn);
    for (int i = 1; i <= wnn; i++)
    {
        double y[1][3];
        vis_ConnectCoordsdv(w, 1, &i, y);
        // The offset from the origin is projected on u and v, and the part along the normal is
        // dropped. This comes before the merge, so that nodes are compared by their place in the
        // plane.
        double d[3] = {y[0][0] - pl.x0[0], y[0][1] - pl.x0[1], y[0][2] - pl.x0[2]};
        double loc[3] = {pl.u[0] * d[0] + pl.u[1] * d[1] + pl.u[2] * d[2],
                         pl.v[0] * d[0] + pl.v[1] * d[1] + pl.v[2] * d[2], 0.};
        vis_ConnectSetCoordsdv(w, i, loc);
    }
    w->tolerance = (float)tol;
    c->tolerance = (float)tol;
    vis_ConnectMerge(w, NULL);
    return w;
}

/* the edge set starts with the flat copy's nodes and their values; which
   element and edge values are carried on is noted */
void startGraph(Graph& g, vis_Connect* c, vis_Connect* w, double tol, AssocList& list)
{
    // The merge may have changed the number of nodes, so the counts are read from w and not
    // carried over from src.
    int wnn = 0, wne = 0;
    vis_ConnectNumber(w, SYS_NODE, &wnn);
    vis_ConnectNumber(w, SYS_ELEM, &wne);
    g.m = vis_ConnectBegin();
    vis_ConnectPre(g.m, 4);
    g.m->tolerance = (float)tol;
    g.tol = tol;
    if (!c->workvec)
        c->workvec = vsy_IntVecBegin();
    g.work = c->workvec;
    for (int i = 1; i <= wnn; i++)
    {
        double y[1][3];
        vis_ConnectCoordsdv(w, 1, &i, y);
        vis_ConnectSetCoordsdv(g.m, i, y[0]);
    }
    g.numnode = wnn;
    for (int t = 0; t < 45; t++)
    {
        if (!w->nodeassoc[t])
            continue;
        for (int i = 1; i <= wnn; i++)
        {
            int num = 0;
            int* a = list(w, true, t, i, &num);
            // The first value is set and the others are joined to it, so a node with several
            // values keeps them.
            vis_ConnectSetNodeAssoc(g.m, t, i, a[0]);
            for (int k = 1; k < num; k++)
                vis_ConnectUniNodeAssoc(g.m, t, i, a[k]);
        }
    }
    // Type 10 holds each node's own number in this set. It is written after the copy above, which
    // would otherwise put the input's type 10 values over it.
    for (int i = 1; i <= wnn; i++)
        vis_ConnectSetNodeAssoc(g.m, 10, i, i);
    g.m->numtranselem = g.m->numtransedge = 0;
    for (int t = 0; t < 45; t++)
    {
        if (w->elemassoc[t])
            g.m->transelem[g.m->numtranselem++] = t;
        if (!w->edgeassoc[t])
            continue;
        // An edge type is noted as soon as one element has a value other than a single 0 on its
        // edge; a type with nothing but zeros is left out.
        for (int e = 1; e <= wne; e++)
        {
            int num = 1;
            vis_ConnectNumElemEntAssoc(w, t, 2, e, 1, &num);
            int first = 0;
            vis_ConnectElemEntAssoc(w, t, 2, e, 1, &first);
            if (num != 1 || first != 0)
            {
                g.m->transedge[g.m->numtransedge++] = t;
                break;
            }
        }
    }
}

/* curves to straight directed edges */
void curvesToEdges(Graph& g, vis_Connect* w, double piece)
{
    int wne = 0;
    vis_ConnectNumber(w, SYS_ELEM, &wne);
    // This dictionary is good only while edges keep their ends. The cuts that follow make its keys
    // stale, so it is dropped here and distinctEdges fills a new one.
    vsy_IntDict* dict = vsy_IntDictBegin();
    vsy_IntDictDef(dict, wne + 16);
    for (int e = 1; e <= wne; e++)
    {
        int n = 0;
        vis_ConnectNumElemNode(w, e, &n);
        if (n < 2)
            continue;
        std::vector<int> ix((size_t)n + 1);
        vis_ConnectElemNode(w, e, &n, ix.data());
        int i1 = ix[0], i2 = ix[1];
        // Three nodes give an arc with ix[1] as the point in the middle. When two of them are the
        // same node no circle is defined, and a straight edge between the differing nodes takes
        // its place.
        if (n == 3)
        {
            int i3 = ix[2];
            if (i1 == i2)
            {
                if (i3 != i1)
                    addEdge(g, dict, w, e, i1, i3);
            }
            else if (i1 == i3 || i2 == i3)
                addEdge(g, dict, w, e, i1, i2);
            else
                addArc(g, dict, w, e, ix.data(), piece);
        }
        else if (i1 != i2)
            addEdge(g, dict, w, e, i1, i2);
    }
    vsy_IntDictEnd(dict);
}

/* the search trees of the edges and the nodes, over the edges' extent */
void buildSearchTrees(Graph& g, double tol)
{
    // Needs the finished chords, as the box comes from the extent of the edge set and the trees
    // are filled from it. For an extent of 10 by 0 and tol 0.001 the margin is 0.001 + 0.000011 =
    // 0.001011, which gives the flat box some height.
    double ext[6] = {0, 0, 0, 0, 0, 0};
    vis_ConnectExtentdv(g.m, NULL, ext);
    /* a margin keeps a flat or single-point extent a proper box */
    double margin = tol + 1.e-6 * (1. + fabs(ext[3] - ext[0]) + fabs(ext[4] - ext[1]));
    double lo[3] = {ext[0] - margin, ext[1] - margin, -margin};
    double hi[3] = {ext[3] + margin, ext[4] + margin, margin};
    g.edges = vsy_ADTreeBegin();
    vsy_ADTreeDef(g.edges, 2, g.numedge + 16, lo, hi);
    for (int e = 1; e <= g.numedge; e++)
    {
        double s[6];
        g.seg(e, s);
        double blo[3] = {std::min(s[0], s[3]), std::min(s[1], s[4]), 0.};
        double bhi[3] = {std::max(s[0], s[3]), std::max(s[1], s[4]), 0.};
        vsy_ADTreeInsertExtent(g.edges, e, blo, bhi);
        vis_ConnectSetElemAssoc(g.m, 10, e, e);
    }
    g.points = vsy_ADTreeBegin();
    vsy_ADTreeDef(g.points, 1, g.numnode + 16, lo, hi);
    vsy_DataTableSetParamd(g.points, 1, tol);
    for (int i = 1; i <= g.numnode; i++)
    {
        double x[3];
        g.xy(i, x);
        vsy_ADTreeInsertPoint(g.points, i, x);
    }
}

/* nodes lying inside edges cut them; an edge's own ends do not */
void cutAtInnerNodes(Graph& g, double tol)
{
    // Runs ahead of crossings, so that where an edge ends on the inside of another the two already
    // share a node there, and crossings passes over the pair. Cutting adds edges but no nodes, so
    // the node count can be fixed at the start.
    int present = g.numnode;
    for (int i = 1; i <= present; i++)
    {
        double x[3];
        g.xy(i, x);
        vsy_ADTreeRefPoint(g.edges, x);
        std::vector<int> h = g.hits(g.edges);
        for (int e : h)
        {
            int a, b;
            g.ends(e, &a, &b);
            if (a == i || b == i)
                continue;
            double s[6], k[3], t = 0., dist = 0.;
            g.seg(e, s);
            vut_pointSegDistd(s, x, k, &t, &dist);
            if (dist < tol)
                g.cut(e, i);
        }
    }
}

/* the result's edges with their plane coordinates, numbered from 1 */
struct FlatEdges
{
    // Slot 0 is filler in all four vectors, so node and edge numbers index them directly.
    std::vector<double> lx, ly; /* by node */
    std::vector<int> ea, eb;    /* first and second node by edge */
};

/* the nodes back in space with their values; fe gets their plane
   coordinates */
void placeResultNodes(vis_Connect* c, Graph& g, const Plane& pl, AssocList& list, FlatEdges& fe)
{
    fe.lx.assign((size_t)g.numnode + 1, 0.);
    fe.ly.assign((size_t)g.numnode + 1, 0.);
    for (int i = 1; i <= g.numnode; i++)
    {
        double x[3];
        g.xy(i, x);
        fe.lx[(size_t)i] = x[0];
        fe.ly[(size_t)i] = x[1];
        double y[3];
        // The reverse of the projection in flatCopy. The part along the normal was dropped there,
        // so the result lies in the plane through the first node.
        for (int k = 0; k < 3; k++)
            y[k] = pl.x0[k] + x[0] * pl.u[k] + x[1] * pl.v[k];
        vis_ConnectSetCoordsdv(c, i, y);
    }
    for (int t = 0; t < 45; t++)
    {
        if (!g.m->nodeassoc[t])
            continue;
        for (int i = 1; i <= g.numnode; i++)
        {
            int num = 0;
            int* a = list(g.m, true, t, i, &num);
            // A single 0 is taken as no value and is not written to the result.
            if (num == 1 && a[0] == 0)
                continue;
            vis_ConnectSetNodeAssoc(c, t, i, a[0]);
            for (int k = 1; k < num; k++)
                vis_ConnectAddNodeAssoc(c, t, i, a[k]);
        }
    }
    // The lists of carried types are copied here, ahead of the transfers into c that distinctEdges
    // makes.
    c->numtranselem = g.m->numtranselem;
    c->numtransedge = g.m->numtransedge;
    std::copy(g.m->transelem, g.m->transelem + 45, c->transelem);
    std::copy(g.m->transedge, g.m->transedge + 45, c->transedge);
}

/* distinct directed edges of the edge set into the result, each with the
   values of every edge it stands for; answers their number */
int distinctEdges(vis_Connect* c, Graph& g, vsy_IntDict* dict, FlatEdges& fe)
{
    // E counts only the edges kept, so the result is numbered without gaps even where edges are
    // folded or skipped. The dictionary belongs to the caller and is used again by
    // addReverseEdges, which needs it to hold these edges.
    int E = 0;
    fe.ea.assign(1, 0);
    fe.eb.assign(1, 0);
    char k[32];
    for (int e = 1; e <= g.numedge; e++)
    {
        int a, b;
        g.ends(e, &a, &b);
        if (a == b)
            continue;
        key(k, a, b);
        int found = 0;
        vsy_IntDictLookup(dict, k, &found);
        if (found)
        {
            vis_ConnectTransferElemAssoc(c, found, g.m, e, g.work);
            continue;
        }
        E++;
        int con[2] = {a, b};
        vis_ConnectSetTopology(c, E, SYS_SHAPE_LINE, 2, 0, 0);
        vis_ConnectSetElemNode(c, E, con);
        vis_ConnectTransferElemAssoc(c, E, g.m, e, g.work);
        // Type 10 notes which edge of the intermediate set came first for this one; it is set
        // after the transfer so that a carried value cannot replace it.
        vis_ConnectSetElemAssoc(c, 10, E, e);
        vsy_IntDictInsert(dict, k, E);
        fe.ea.push_back(a);
        fe.eb.push_back(b);
    }
    return E;
}

/* the loops the edges make: each edge's loop, each loop's signed area and
   status (0 closed, 1 open, 2 an edge with its twin) */
struct Loops
{
    // Slot 0 of area, status and members is filler: loops are numbered from 1, and 0 in loop marks
    // an edge not yet reached.
    std::vector<int> loop;
    std::vector<float> area = std::vector<float>(1, 0.f);
    std::vector<int> status = std::vector<int>(1, 0);
    std::vector<std::vector<int>> members; /* edges by loop */
    int count() const { return (int)area.size() - 1; }
};

/* at a branch after edge e (from a to b), the edge that turns right the
   sharpest, 0 for none */
int sharpestRightTurn(const FlatEdges& fe, int b, double dx, double dy, const int* adj, int nb)
{
    double el = hypot(dx, dy);
    double ex = el > 0. ? dx / el : 0., ey = el > 0. ? dy / el : 0.;
    // The score is the angle between the way back along the edge and the candidate, from 0 to 2
    // pi, and the smallest wins. Heading along +x, a candidate going down scores pi / 2, straight
    // on pi, and up 3 pi / 2, so the one going down is taken.
    float best = (float)(2. * kPi);
    int win = 0;
    for (int q = 0; q < nb; q++)
    {
        int f = adj[q];
        // A candidate may start or end at b, so its other node is picked by comparison. The caller
        // checks the direction of the winner.
        int o = fe.ea[(size_t)f] == b ? fe.eb[(size_t)f] : fe.ea[(size_t)f];
        double ox = (double)(float)fe.lx[(size_t)o] - (double)(float)fe.lx[(size_t)b];
        double oy = (double)(float)fe.ly[(size_t)o] - (double)(float)fe.ly[(size_t)b];
        double ol = hypot(ox, oy);
        if (ol > 0.)
        {
            ox /= ol;
            oy /= ol;
        }
        double cs = std::max(-1., std::min(1., -(ex * ox + ey * oy)));
        double score = acos(cs);
        if (ex * oy - ey * ox > 0.)
            score = 2. * kPi - score;
        // Compared as floats, so that turns which differ only by rounding tie and the earlier
        // candidate stays.
        if ((float)score < best)
        {
            best = (float)score;
            win = f;
        }
    }
    return win;
}

/* loops: walk on, taking the sharpest right turn at branches */
void walkLoops(vis_Connect* c, int E, const FlatEdges& fe, Loops& lp)
{
    // Each unvisited edge starts a new loop, and the stack spreads that loop's number to the edges
    // that follow on at either end. The neighbours come from c's kernel, so that has to be built
    // first.
    const std::vector<int>& ea = fe.ea;
    const std::vector<int>& eb = fe.eb;
    lp.loop.assign((size_t)E + 1, 0);
    int maxne = 0;
    vis_ConnectMaxNodeElem(c, &maxne);
    std::vector<int> adj((size_t)maxne + 8);
    for (int s = 1; s <= E; s++)
    {
        if (lp.loop[(size_t)s])
            continue;
        int L = (int)lp.area.size();
        lp.area.push_back(0.f);
        lp.status.push_back(0);
        std::vector<int> stack(1, s);
        lp.loop[(size_t)s] = L;
        // These references hold because area and status grow only at the start of a loop, just
        // above, and not while the loop is being walked.
        int& status = lp.status.back();
        float& area = lp.area.back();
        // An edge gets its loop number when it is pushed, not when it is popped, so it cannot be
        // stacked twice; this is also what ends the walk round a closed loop.
        auto push = [&](int f)
        {
            if (lp.loop[(size_t)f])
                return;
            lp.loop[(size_t)f] = L;
            stack.push_back(f);
        };
        while (!stack.empty())
        {
            int e = stack.back();
            stack.pop_back();
            int a = ea[(size_t)e], b = eb[(size_t)e];
            double dx = fe.lx[(size_t)b] - fe.lx[(size_t)a], dy = fe.ly[(size_t)b] - fe.ly[(size_t)a];
            double mx = 0.5 * (fe.lx[(size_t)a] + fe.lx[(size_t)b]);
            double my = 0.5 * (fe.ly[(size_t)a] + fe.ly[(size_t)b]);
            // The edge's share of the signed area, positive for anticlockwise. For the unit square
            // at the origin, the right and top edges give 0.5 each and the two through the origin
            // give 0, making 1.
            area += (float)(0.5 * (mx * dy - my * dx));
            int na = 0;
            vis_ConnectElemAdj(c, 1, e, 1, &na, adj.data());
            // At the first node only a single neighbour is followed; where several meet, the walk
            // backwards stops. A lone neighbour that is the reverse of e is not followed, and one
            // that starts at the same node runs against e and makes the loop open.
            if (na == 0)
                status = 1;
            else if (na == 1)
            {
                int f = adj[0];
                if (!(ea[(size_t)f] == b && eb[(size_t)f] == a))
                {
                    if (ea[(size_t)f] == a)
                        status = 1;
                    else
                        push(f);
                }
            }
            int nb = 0;
            vis_ConnectElemAdj(c, 1, e, 2, &nb, adj.data());
            if (nb == 0)
                status = 1;
            else if (nb == 1)
            {
                int f = adj[0];
                if (!(ea[(size_t)f] == b && eb[(size_t)f] == a))
                {
                    if (eb[(size_t)f] == b)
                        status = 1;
                    else
                        push(f);
                }
            }
            else
            {
                // Where several edges meet at the second node and the reverse of e is one of them,
                // the loop is marked 2 and not continued past this node.
                bool twin = false;
                for (int q = 0; q < nb; q++)
                {
                    int f = adj[(size_t)q];
                    if (ea[(size_t)f] == b && eb[(size_t)f] == a)
                    {
                        twin = true;
                        break;
                    }
                }
                if (twin)
                {
                    status = 2;
                    continue;
                }
                int win = sharpestRightTurn(fe, b, dx, dy, adj.data(), nb);
                if (win)
                {
                    if (ea[(size_t)win] == b)
                    {
                        status = 0;
                        push(win);
                    }
                    else
                        status = 1;
                }
            }
        }
    }
    // Filled once the loop numbers are final. Each loop has at least its starting edge, which the
    // later steps count on when they take the first member.
    lp.members.assign((size_t)lp.count() + 1, std::vector<int>());
    for (int e = 1; e <= E; e++)
        lp.members[(size_t)lp.loop[(size_t)e]].push_back(e);
}

/* whether the ray from q crosses the edge (counted by vut_rayCrossEdge2d) */
int crossesEdge(const FlatEdges& fe, const double q[2], int e)
{
    double seg[4] = {fe.lx[(size_t)fe.ea[(size_t)e]], fe.ly[(size_t)fe.ea[(size_t)e]],
                     fe.lx[(size_t)fe.eb[(size_t)e]], fe.ly[(size_t)fe.eb[(size_t)e]]};
    int cross = 0;
    vut_rayCrossEdge2d(q, seg, &cross);
    return cross;
}

/* the largest closed loop turns anticlockwise, the others with it; of two
   closed outer loops, the smaller inside the other is open */
void orientAndNest(const FlatEdges& fe, Loops& lp)
{
    const int numloop = lp.count();
    std::vector<float>& area = lp.area;
    std::vector<int>& status = lp.status;
    int big = 0;
    for (int L = 1; L <= numloop; L++)
        if (status[(size_t)L] == 0 && (!big || fabsf(area[(size_t)L]) > fabsf(area[(size_t)big])))
            big = L;
    // Only the areas change sign; the edges keep their direction. With areas -100 and 4 the loops
    // become 100 and -4, so from here on a positive area means an outer loop and a negative one a
    // hole.
    if (big && area[(size_t)big] < 0.f)
        for (int L = 1; L <= numloop; L++)
            area[(size_t)L] = -area[(size_t)L];
    auto inside = [&](int node, int L)
    {
        double q[2] = {fe.lx[(size_t)node], fe.ly[(size_t)node]};
        // An odd number of crossings along a ray from the node means it is inside: one crossing
        // for a node within a square, none or two for a node outside.
        int count = 0;
        for (int e : lp.members[(size_t)L])
            count += crossesEdge(fe, q, e);
        return count % 2 == 1;
    };
    for (int i = 1; i <= numloop; i++)
    {
        if (status[(size_t)i] != 0 || area[(size_t)i] < 0.f)
            continue;
        for (int j = i + 1; j <= numloop; j++)
        {
            if (status[(size_t)j] != 0 || area[(size_t)j] < 0.f)
                continue;
            int small = area[(size_t)i] < area[(size_t)j] ? i : j;
            int other = small == i ? j : i;
            // One node stands for the whole smaller loop, here the first node of its first edge.
            int node = fe.ea[(size_t)lp.members[(size_t)small][0]];
            if (inside(node, other))
                status[(size_t)small] = 1;
        }
    }
}

/* regions: a hole loop inside a region it does not bound is open */
void openStrayHoles(vis_Connect* c, vis_Connect* src, int E, const FlatEdges& fe,
                    AssocList& list, Loops& lp)
{
    // Relies on the signs set by orientAndNest to tell holes from outer loops. A region type
    // outside 0 to 44 names no association, and the step is left out.
    int rtype = c->regiontype;
    if (rtype < 0 || rtype >= 45)
        return;
    int sne = 0;
    vis_ConnectNumber(src, SYS_ELEM, &sne);
    // Numbers the distinct region values of the input from 1 in order of appearance, so that they
    // can index the vectors below: values 7, 7, 3 give 7 number 1 and 3 number 2.
    std::map<int, int> region;
    for (int e = 1; e <= sne; e++)
    {
        int val = 0;
        vis_ConnectElemAssoc(src, rtype, 1, &e, &val);
        if (!region.count(val))
        {
            int r = (int)region.size() + 1;
            region[val] = r;
        }
    }
    int R = (int)region.size();
    for (int L = 1; L <= lp.count(); L++)
    {
        if (lp.status[(size_t)L] != 0 || lp.area[(size_t)L] > 0.f)
            continue;
        int e0 = lp.members[(size_t)L][0];
        // The middle of the loop's first edge stands for the loop. The regions on that edge are
        // the ones the hole bounds, and they are marked so that they do not count against it.
        double q[2] = {0.5 * (fe.lx[(size_t)fe.ea[(size_t)e0]] + fe.lx[(size_t)fe.eb[(size_t)e0]]),
                       0.5 * (fe.ly[(size_t)fe.ea[(size_t)e0]] + fe.ly[(size_t)fe.eb[(size_t)e0]])};
        std::vector<char> excluded((size_t)R + 1, 0);
        int num = 0;
        int* a = list(c, false, rtype, e0, &num);
        for (int k2 = 0; k2 < num; k2++)
        {
            auto it = region.find(a[k2]);
            if (it != region.end())
                excluded[(size_t)it->second] = 1;
        }
        std::vector<int> count((size_t)R + 1, 0);
        for (int e = 1; e <= E; e++)
        {
            int cross = crossesEdge(fe, q, e);
            if (!cross)
                continue;
            // Reuses the list's buffer, which ends the use of the values read for e0; those have
            // been turned into marks in excluded by now. An edge with several region values counts
            // for each of them.
            a = list(c, false, rtype, e, &num);
            for (int k2 = 0; k2 < num; k2++)
            {
                auto it = region.find(a[k2]);
                if (it != region.end())
                    count[(size_t)it->second] += cross;
            }
        }
        // Odd crossings with the edges of a region mean that the hole lies inside it. A hole
        // bounding only region 2 but lying in region 1 gets count 1 for region 1 and is opened, so
        // that addReverseEdges gives it edges both ways.
        for (int r = 1; r <= R; r++)
            if (!excluded[(size_t)r] && count[(size_t)r] % 2 == 1)
                lp.status[(size_t)L] = 1;
    }
}

/* every edge of an open loop (or one with its twin) gets its reverse too,
   unless it is there already */
void addReverseEdges(vis_Connect* c, vsy_IntDict* dict, int E, const FlatEdges& fe,
                     const Loops& lp)
{
    // New edges are numbered after E, and the loop stops at E, so they get no reverse of their
    // own. With 8 edges, an open edge 3 to 4 without a partner adds edge 9 from 4 to 3. These
    // edges get nodes only; no values are transferred to them.
    int total = E;
    char k[32];
    for (int e = 1; e <= E; e++)
    {
        int st = lp.status[(size_t)lp.loop[(size_t)e]];
        if (st != 1 && st != 2)
            continue;
        key(k, fe.eb[(size_t)e], fe.ea[(size_t)e]);
        int found = 0;
        vsy_IntDictLookup(dict, k, &found);
        if (found)
            continue;
        total++;
        int con[2] = {fe.eb[(size_t)e], fe.ea[(size_t)e]};
        vis_ConnectSetTopology(c, total, SYS_SHAPE_LINE, 2, 0, 0);
        vis_ConnectSetElemNode(c, total, con);
        vsy_IntDictInsert(dict, k, total);
    }
}
} // namespace vis_cmtess

void vis_ConnectTess(vis_Connect* c, vis_Connect* src)
{
    using namespace vis_cmtess;
    const char* name = "vis_ConnectTess";
    int snn = 0, sne = 0;
    vis_ConnectNumber(src, SYS_NODE, &snn);
    vis_ConnectNumber(src, SYS_ELEM, &sne);
    if (snn == 0 || sne == 0)
    {
        c->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION,
                        snn == 0 ? "Input Connect object has no nodes"
                                 : "Input Connect object has no elements");
        return;
    }
    // The tolerance comes from the input, the length of the arc pieces from the result object,
    // which also supplies the normal and the region type. They are read before vis_ConnectDef is
    // called on c.
    double tol = src->tolerance;
    double piece = c->arclength;
    Plane pl;
    vis_Connect* w = flatCopy(c, src, tol, pl);
    vis_ConnectDef(c, 0, 0);

    Graph g;
    AssocList list;
    startGraph(g, c, w, tol, list);
    curvesToEdges(g, w, piece);
    // The flat copy is last needed for the curves and their values; from here on the edge set g.m
    // stands alone.
    vis_ConnectEnd(w);

    buildSearchTrees(g, tol);
    cutAtInnerNodes(g, tol);
    crossings(g);
    // No nodes are searched for or added after the crossings, so the point tree can go. The edge
    // tree has to stay, because cutAtStrayNodes still searches it and updates it through cut.
    vsy_ADTreeEnd(g.points);
    g.points = NULL;
    const bool cut = cutAtStrayNodes(g);
    vsy_ADTreeEnd(g.edges);
    g.edges = NULL;
    if (!cut) // the intermediate set's kernel failed: stop with the result as it stands
    {
        vis_ConnectEnd(g.m);
        vsy_IntVecEnd(c->workvec);
        c->workvec = NULL;
        return;
    }

    /* the result: nodes back in space, distinct directed edges */
    FlatEdges fe;
    placeResultNodes(c, g, pl, list, fe);
    vsy_IntDict* dict = vsy_IntDictBegin();
    vsy_IntDictDef(dict, g.numedge + 16);
    const int E = distinctEdges(c, g, dict, fe);
    vis_ConnectEnd(g.m);
    // All edges may have shrunk to a single node; the result then has nodes but no edges, and
    // there are no loops to look for.
    if (E == 0)
    {
        vsy_IntDictEnd(dict);
        vsy_IntVecEnd(c->workvec);
        c->workvec = NULL;
        return;
    }
    // walkLoops asks c for the neighbours of each edge, which the kernel answers.
    if (!kernelBuilt(c))
    {
        vsy_IntDictEnd(dict);
        return;
    }

    Loops lp;
    walkLoops(c, E, fe, lp);
    orientAndNest(fe, lp);
    openStrayHoles(c, src, E, fe, list, lp);

    // Type 38 gives each edge the status of its loop: 0 closed, 1 open, 2 with its reverse. It is
    // written for edges 1 to E, before the reverse edges are added.
    for (int e = 1; e <= E; e++)
        vis_ConnectSetElemAssoc(c, 38, e, lp.status[(size_t)lp.loop[(size_t)e]]);
    vsy_IntVecEnd(c->workvec);
    c->workvec = NULL;
    addReverseEdges(c, dict, E, fe, lp);
    vsy_IntDictEnd(dict);
}
