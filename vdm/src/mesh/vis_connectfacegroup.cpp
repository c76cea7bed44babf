/*
 * Selects faces or edges of mesh elements into a destination group, according to an operation
 * number and a source group. Both public entry points run the same checks, then pass control to a
 * flood from seeds, to a pass over the edges of flagged faces, or to a general pass over each
 * element's entities. Results are flags kept per element under 1-based entity numbers, and they
 * are added to what the destination already holds. Feature cosine, view matrix, counts,
 * association choice and seeds are read from the connect object, so they must be set beforehand,
 * and the element adjacency must already exist.
 */
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_connectgroup_impl.h"
#include "vis_curvature.h"
#include "vis_elemdat.h"
#include "vis_group.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <math.h>

#include <algorithm>
#include <utility>
#include <vector>

// Edge and returned faces are 0-based here, while the cg helpers it calls count from 1; hence the
// edge + 1 going in and the f - 1 coming out. The caller's array needs room for two entries.
// Shapes other than polyhedra return a count of 0.
void vis_ConnectPolyEdgeFaces(vis_Connect* c, int id, int edge, int* num, int* faces)
{
    *num = 0;
    int shape = -1, mi, mj, mk;
    vis_ConnectTopology(c, id, &shape, &mi, &mj, &mk);
    if (shape != SYS_SHAPE_POLYHEDRON)
        return;
    std::vector<int> en, fn;
    // The first and last node stand for the whole edge: a face is taken as soon as its node list
    // holds both, whatever lies between them.
    vis_cgrp::cgEntNodes(c, 2, id, edge + 1, en);
    if (en.size() < 2)
        return;
    int nf = vis_cgrp::cgEntCount(c, 3, id);
    // Stopping at two faces also keeps the write into the caller's array within its two entries.
    for (int f = 1; f <= nf && *num < 2; f++)
    {
        vis_cgrp::cgEntNodes(c, 3, id, f, fn);
        if (std::find(fn.begin(), fn.end(), en.front()) != fn.end() &&
            std::find(fn.begin(), fn.end(), en.back()) != fn.end())
            faces[(*num)++] = f - 1;
    }
}

namespace vis_cgrp
{
typedef std::pair<int, int> cgRecord; /* element, 1-based face */

/* shape, orders and nodes of face f of e; a 2-D element is its own face */
void cgFaceOf(vis_Connect* c, int e, int f, int* shape, int* mi, int* mj, std::vector<int>& nodes)
{
    vis_ConnectElemTopo(c, 3, e, f, shape, mi, mj);
    cgEntNodes(c, 3, e, f, nodes);
}

// A vector of zero length is left as it is rather than divided by zero, so a caller may get a zero
// vector back and its dot products then come out as 0.
void cgUnit(double v[3])
{
    double l = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0)
        for (int k = 0; k < 3; k++)
            v[k] /= l;
}

double cgDot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cgCross(const double a[3], const double b[3], double r[3])
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

/* node normals of face r: those the caller stored on the mesh for this
   face win over the ones the face's geometry gives, so that a model's own
   (smoothed or shell) normals decide what counts as a feature */
void cgNodeNormals(vis_Connect* c, const cgRecord& r, int shape, int mi, int mj,
                   const std::vector<double>& x, std::vector<double>& m)
{
    if (c->elemnorm)
    {
        // The flag starts at 0, so a face without stored normals falls through to the geometric
        // ones.
        int flag = 0;
        vis_ElemDatDataStat(c->elemnorm, r.first, r.second, &flag);
        if (flag)
        {
            // Written straight into m, which the caller must already have sized to three doubles
            // per node of the face.
            vis_ElemDatDatadv(c->elemnorm, r.first, r.second, m.data());
            return;
        }
    }
    vis_ElemNodeNormals(shape, mi, mj, (const double(*)[3])x.data(), (double(*)[3])m.data());
}

/* normal of a face at the edge a-b: its node normals at the two ends */
void cgEdgeNormal(vis_Connect* c, const cgRecord& r, int a, int b, double n[3])
{
    int shape = -1, mi = 0, mj = 0;
    std::vector<int> nodes;
    cgFaceOf(c, r.first, r.second, &shape, &mi, &mj, nodes);
    // Cleared before the early return, so a face without nodes yields a zero normal instead of
    // stale values.
    n[0] = n[1] = n[2] = 0.0;
    if (nodes.empty())
        return;
    std::vector<double> x, m(3 * nodes.size(), 0.0);
    cgCoords(c, nodes, x);
    cgNodeNormals(c, r, shape, mi, mj, x, m);
    // The normals at both ends are added and the sum is scaled to unit length, which averages
    // their direction: (0,0,1) and (1,0,0) give about (0.707,0,0.707). Other nodes of the face
    // have no say.
    for (size_t i = 0; i < nodes.size(); i++)
        if (nodes[i] == a || nodes[i] == b)
            for (int k = 0; k < 3; k++)
                n[k] += m[3 * i + (size_t)k];
    cgUnit(n);
}

// An edge is a feature when its two faces turn by more than the feature angle. Cosines fall as
// angles grow, hence the less-than: with featcos 0.866, normals 45 degrees apart give 0.707 and
// pass, while 20 degrees gives 0.94 and does not.
bool cgFeature(vis_Connect* c, const cgRecord r[2], int a, int b)
{
    double n0[3], n1[3];
    cgEdgeNormal(c, r[0], a, b, n0);
    cgEdgeNormal(c, r[1], a, b, n1);
    double d = cgDot(n0, n1);
    // With gflag4 at 0 the sign is dropped, so two coplanar faces numbered in opposite senses (d =
    // -1) count as flat. With another value that same pair is a feature.
    if (c->gflag4 == 0)
        d = fabs(d);
    return d < c->featcos;
}

// Normal from the corner coordinates alone, without stored normals. It is not scaled to unit
// length, which is enough for cgSilhouette because that looks at signs. Fewer than three corners
// give a zero vector.
void cgCornerNormal(vis_Connect* c, const cgRecord& r, double n[3])
{
    std::vector<int> corners;
    std::vector<double> x;
    cgEntCorners(c, 3, r.first, r.second, corners);
    n[0] = n[1] = n[2] = 0.0;
    if (corners.size() < 3)
        return;
    cgCoords(c, corners, x);
    const double* p = x.data();
    double u[3], v[3];
    for (int k = 0; k < 3; k++)
    {
        // Four corners use the two diagonals, so all of them count even if the face is warped. The
        // unit square gives u = (1,1,0), v = (-1,1,0) and a normal of (0,0,2). Other faces use the
        // first three corners.
        if (corners.size() == 4)
        {
            u[k] = p[6 + k] - p[k];
            v[k] = p[9 + k] - p[3 + k];
        }
        else
        {
            u[k] = p[3 + k] - p[k];
            v[k] = p[6 + k] - p[k];
        }
    }
    cgCross(u, v, n);
}

// True when one face looks towards the viewer and the other looks away or is seen edge-on.
bool cgSilhouette(vis_Connect* c, const cgRecord r[2])
{
    double n0[3], n1[3];
    cgCornerNormal(c, r[0], n0);
    cgCornerNormal(c, r[1], n1);
    // The view direction is taken from three entries of the 4 by 4 view matrix; with the default
    // identity it is (0,0,1).
    const double v[3] = {c->gview[2], c->gview[6], c->gview[10]};
    double a = cgDot(n0, v), b = cgDot(n1, v);
    // Values 0.5 and -0.2 pass, and so do 0.5 and 0. Two negative values fail, as do -0.3 and 0,
    // because at least one face must be turned to the viewer.
    return (a > 0.0 || b > 0.0) && a * b <= 0.0;
}

/* curvature of face r across the edge a-b with unit tangent t */
void cgAcross(vis_Connect* c, const cgRecord& r, int a, int b, const double t[3], double* cross,
              double k[2])
{
    int shape = -1, mi = 0, mj = 0;
    std::vector<int> nodes;
    cgFaceOf(c, r.first, r.second, &shape, &mi, &mj, nodes);
    *cross = 0.0;
    // Results are zeroed before any early return, so a face that can't be evaluated is reported as
    // flat.
    k[0] = k[1] = 0.0;
    size_t n = nodes.size();
    if (n == 0)
        return;
    std::vector<double> x, m(3 * n, 0.0);
    cgCoords(c, nodes, x);
    cgNodeNormals(c, r, shape, mi, mj, x, m);
    std::vector<double> nat(3 * n, 0.0);
    // The curvature is evaluated at the middle of the edge, found in the face's natural
    // coordinates as the mean of the two end nodes: ends at (-1,-1) and (1,-1) give (0,-1).
    vis_ElemNatCoords(shape, mi, mj, 0, (double(*)[3])nat.data());
    float rs[2] = {0, 0};
    int found = 0;
    for (size_t i = 0; i < n; i++)
        if (nodes[i] == a || nodes[i] == b)
        {
            rs[0] += (float)(0.5 * nat[3 * i]);
            rs[1] += (float)(0.5 * nat[3 * i + 1]);
            found++;
        }
    // Unless both ends were matched exactly once, rs is not the middle of the edge, so the zero
    // results stand.
    if (found != 2)
        return;
    std::vector<float> xf(x.begin(), x.end()), mf(m.begin(), m.end());
    float normal[3], curv[2], dir[6];
    vis_ElemCurvaturef(shape, mi, mj, xf.data(), mf.data(), rs, normal, curv, dir);
    double nn[3] = {normal[0], normal[1], normal[2]}, w[3];
    // The cross product of normal and tangent lies in the surface and is perpendicular to the
    // edge, which is the direction wanted for the curvature.
    cgCross(nn, t, w);
    double d1[3] = {dir[0], dir[1], dir[2]}, d2[3] = {dir[3], dir[4], dir[5]};
    // Euler's formula: each principal curvature is weighted by the squared component of w along
    // its direction. With curvatures 2 and 0 and w halfway between the directions, the result is 2
    // * 0.5 + 0 = 1.
    double p = cgDot(w, d1), q = cgDot(w, d2);
    *cross = curv[0] * p * p + curv[1] * q * q;
    k[0] = curv[0];
    k[1] = curv[1];
}

/* a jump of curvature across an edge: one side flat, the other curved */
bool cgCurvatureJump(vis_Connect* c, const cgRecord r[2], int edge, int a, int b)
{
    std::vector<int> en;
    // The edge number belongs to the element of r[0], so that record must come first;
    // cgEdgesOfFaces ensures this by recording the current element's own faces before its
    // neighbours'.
    cgEntNodes(c, 2, r[0].first, edge, en);
    if (en.size() < 2)
        return false;
    std::vector<double> ex;
    cgCoords(c, en, ex);
    int es, emi = 0, emj;
    vis_ConnectElemTopo(c, 2, r[0].first, edge, &es, &emi, &emj);
    double t[3];
    // Parameter 0.0 is the middle of the edge, whose ends lie at -1 and 1, so the tangent matches
    // the point at which cgAcross takes the curvature.
    vis_LineTangent(emi, (const double(*)[3])ex.data(), t, 0.0);
    double cj[2], k[2][2], K[2];
    for (int j = 0; j < 2; j++)
    {
        cgAcross(c, r[j], a, b, t, &cj[j], k[j]);
        // K holds the larger principal curvature of each face by magnitude, whichever direction it
        // has; cj holds the signed curvature straight across the edge.
        K[j] = std::max(fabs(k[j][0]), fabs(k[j][1]));
    }
    double kmax = std::max(K[0], K[1]);
    double kmin =
        std::min(std::min(fabs(k[0][0]), fabs(k[0][1])), std::min(fabs(k[1][0]), fabs(k[1][1])));
    double m = std::max(fabs(cj[0]), fabs(cj[1])), mn = std::min(fabs(cj[0]), fabs(cj[1]));
    double T = c->gcurvature;
    // With gflag26 at 0 the edge is given up when hardly any of the curvature runs across it. For
    // kmax = 1 and m = 0.1 the test 0.2 > 0.1 holds, and the answer is false.
    if (c->gflag26 == 0 && (0.2 * kmax > m || 0.5 * kmin > m))
        return false;
    // One face counts as flat below 1e-7 or below 2 percent of the other, which must itself exceed
    // the threshold. With T = 1, values of 0.01 and 2 pass, since 0.01 < 0.04 and 2 > 1.
    if ((K[0] < 1e-7 && K[1] > T) || (K[1] < 1e-7 && K[0] > T) ||
        (K[0] < 0.02 * K[1] && K[1] > T) || (K[1] < 0.02 * K[0] && K[0] > T))
        return true;
    // With gflag26 at 0 the curvature across the edge may also decide: a ratio of at least 5, or a
    // change of sign. With T = 1, values of 1.2 and -1 pass because their product is negative.
    if (c->gflag26 == 0 && ((mn < 1e-7 && m > T) || (m >= T && (m >= 5 * mn || cj[0] * cj[1] < 0))))
        return true;
    return false;
}

/* faces of g at its edge l that the source flags */
void cgFlaggedAtEdge(vis_Connect* c, const vis_Group* src, int g, int l, std::vector<cgRecord>& rec)
{
    // Two entries are enough, as cgFacesAtEdge reports no more than two faces for one element.
    int fs[2];
    int n = cgFacesAtEdge(c, g, l, fs);
    for (int i = 0; i < n; i++)
        if (vis_GroupTestEntFlag(src, g, fs[i]))
            rec.push_back(cgRecord(g, fs[i]));
}

// For each edge, the flagged faces that meet there are gathered, first from the element itself and
// then from its neighbours. Their number, and for some operations their geometry, decides whether
// the edge is selected.
void cgEdgesOfFaces(vis_Connect* c, int oper, const vis_Group* src, vis_Group* dst)
{
    int ne = cgNumElem(c);
    std::vector<int> adj((size_t)ne + 1), ends;
    std::vector<cgRecord> rec;
    for (int e = 1; e <= ne; e++)
    {
        if (!vis_GroupTestIndex(src, e))
            continue;
        int shape = -1, mi, mj, mk;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        if (cgShapeDim(shape) < 2)
            continue;
        int nedge = cgEntCount(c, 2, e);
        for (int L = 1; L <= nedge; L++)
        {
            rec.clear();
            cgFlaggedAtEdge(c, src, e, L, rec);
            // An edge without a flagged face on this element is left to the neighbour that has
            // one.
            if (rec.empty())
                continue;
            cgEntCorners(c, 2, e, L, ends);
            if (ends.size() != 2)
                continue;
            // The global end nodes identify the edge in other elements, where its local number is
            // usually different.
            int a = ends[0], b = ends[1];
            int num = 0, firstother = 0;
            vis_ConnectElemAdj(c, 2, e, L, &num, adj.data());
            // The later choice separates one, two and more faces, so gathering can stop once there
            // are more than three records.
            for (int i = 0; i < num && rec.size() <= 3; i++)
            {
                int g = adj[(size_t)i];
                if (!vis_GroupTestIndex(src, g))
                    continue;
                int l = cgEdgeNumber(c, g, a, b);
                if (l == 0)
                    continue;
                size_t before = rec.size();
                cgFlaggedAtEdge(c, src, g, l, rec);
                if (!firstother && rec.size() > before)
                    firstother = g;
            }
            size_t f = rec.size();
            // An edge shared by several contributing elements would be met again from each of
            // them. It is flagged here if no other contributes or if e is numbered below the first
            // other contributor found.
            bool once = firstother == 0 || e < firstother;
            bool sel = false;
            // Operations 8 and 18 compare two faces, so they need exactly two. For the others a
            // lone face marks the border of the face set and is taken at once; it must belong to
            // e, so it needs no test for repeats. Operation 3 sends pairs to cgFeature and accepts
            // three or more faces if gflag33 is 1.
            if (oper == 8)
                sel = f == 2 && once && cgSilhouette(c, rec.data());
            else if (oper == 18)
                sel = f == 2 && once && cgCurvatureJump(c, rec.data(), L, a, b);
            else if (f == 1)
                sel = true;
            else if (oper == 0)
                sel = once;
            else if (oper == 3 && once)
                sel = f == 2 ? cgFeature(c, rec.data(), a, b) : c->gflag33 == 1;
            if (sel)
                vis_GroupSetEntFlag(dst, e, L, 1);
        }
    }
}

/* the other source elements that share entity no of e (for edges: that
   have an edge on the same two ends) */
void cgSharing(vis_Connect* c, int type, int e, int no, const vis_Group* src, std::vector<int>& adj,
               std::vector<int>& out)
{
    // The list is emptied first, so an edge that doesn't yield two end nodes is reported as
    // unshared.
    out.clear();
    int num = 0;
    vis_ConnectElemAdj(c, type, e, no, &num, adj.data());
    std::vector<int> ends;
    if (type == 2)
    {
        cgEntCorners(c, 2, e, no, ends);
        if (ends.size() != 2)
            return;
    }
    for (int i = 0; i < num; i++)
    {
        int g = adj[(size_t)i];
        if (!vis_GroupTestIndex(src, g))
            continue;
        // Adjacency alone is not trusted for edges: the neighbour must have an edge with both end
        // nodes.
        if (type == 2 && cgEdgeNumber(c, g, ends[0], ends[1]) == 0)
            continue;
        out.push_back(g);
    }
}

int cgFirstAssoc(vis_Connect* c, int type, int e)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &e, &v);
    return v;
}

/* the selections common to faces (type 3) and edges (type 2) over an
   element or node source */
void cgEntities(vis_Connect* c, int type, int oper, const vis_Group* src, vis_Group* dst)
{
    int ne = cgNumElem(c);
    // For these two operations the source holds nodes, so it can't be asked about an element and
    // all elements are visited.
    bool nodesrc = oper == 12 || oper == 15;
    std::vector<int> adj((size_t)ne + 1), share, nodes;
    for (int e = 1; e <= ne; e++)
    {
        if (!nodesrc && !vis_GroupTestIndex(src, e))
            continue;
        int nent = cgEntCount(c, type, e);
        if (nent == 0)
            continue;
        // Operation 2 marks the element itself and not one of its entities: surface elements for
        // faces, line elements for edges.
        if (oper == 2)
        {
            int shape = -1, mi, mj, mk;
            vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
            if (cgShapeDim(shape) == (type == 3 ? 2 : 1))
                vis_GroupSetIndex(dst, e, 1);
            continue;
        }
        // These edge operations compare flagged faces, which only a face source supplies; on this
        // path they select nothing.
        if (type == 2 && (oper == 3 || oper == 8 || oper == 18))
            continue;
        for (int k = 1; k <= nent; k++)
        {
            bool sel = false;
            switch (oper)
            {
            case 0:
            case 1:
            case 13:
            case 27:
            {
                // Keeps a shared entity from being flagged by each of its elements. If an edge
                // belongs to 3, 5 and 9 and the list puts 3 first, element 3 sees 5 and takes it,
                // while 5 and 9 see 3 and don't. Operation 13 counts e as well, so gcount 2 means
                // one sharer, and gcount 0 takes everything, repeats included. Operation 27 leaves
                // out entities shared by exactly two elements.
                cgSharing(c, type, e, k, src, adj, share);
                bool once = share.empty() || e < share[0];
                if (oper == 0)
                    sel = once;
                else if (oper == 1)
                    sel = share.empty();
                else if (oper == 13)
                    sel = c->gcount == 0 || ((int)share.size() + 1 == c->gcount && once);
                else
                    sel = share.size() != 1 && once;
                break;
            }
            case 30:
            {
                // Selects borders between association values. There is no test for repeats, so the
                // elements on both sides flag the entity.
                cgSharing(c, type, e, k, src, adj, share);
                int mine = cgFirstAssoc(c, c->gassoctype, e);
                for (size_t i = 0; i < share.size() && !sel; i++)
                    sel = cgFirstAssoc(c, c->gassoctype, share[i]) != mine;
                break;
            }
            case 4:
            case 29:
            {
                int v = 0;
                vis_ConnectElemEntAssoc(c, c->gassoctype, type, e, k, &v);
                sel = oper == 4 ? v == c->gassocval : v != 0;
                break;
            }
            case 12:
            case 15:
            {
                // Operation 12 wants all nodes of the entity in the source, operation 15 exactly
                // gcount of them.
                cgEntNodes(c, type, e, k, nodes);
                int in = 0;
                for (int n : nodes)
                    in += vis_GroupTestBit(src, n) != 0;
                sel = oper == 12 ? in == (int)nodes.size() : in == c->gcount;
                break;
            }
            default:
                break;
            }
            if (sel)
                vis_GroupSetEntFlag(dst, e, k, 1);
        }
    }
}

// A flood needs a seed node or a seed element and also a seed group that stops it. That group
// holds edge flags per element for a face flood and nodes for an edge flood.
bool cgSeedsDefined(vis_Connect* c, const char* name, int seedtype)
{
    if (c->gseednode == 0 && c->gseedelem == 0)
    {
        cgFail(c, name, SYS_ERROR_OPERATION, "Seed node and/or element not defined");
        return false;
    }
    if (seedtype == 2)
        return cgCheckGroup(c, name, c->gseedgroup, cgNumElem(c), SYS_ELEM, 2, "Seed Group");
    return cgCheckGroup(c, name, c->gseedgroup, cgNumNode(c), SYS_NODE, 0, "Seed Group");
}

// State of one flood. An entity is marked when it is pushed, not when it is popped, so it can't
// enter the stack twice and the loop must end. The flood function creates visited and must release
// it on every exit; dst belongs to the caller.
struct cgFlood
{
    vis_Group* visited;
    std::vector<cgRecord> stack;
    vis_Group* dst;
    void take(int e, int no)
    {
        vis_GroupSetEntFlag(visited, e, no, 1);
        vis_GroupSetEntFlag(dst, e, no, 1);
        stack.push_back(cgRecord(e, no));
    }
};

/* Faces grow from element to element across edges that the seed group
   does not flag on either side. */
void cgFaceFlood(vis_Connect* c, const char* name, const vis_Group* src, vis_Group* dst)
{
    if (!cgSeedsDefined(c, name, 2))
        return;
    const vis_Group* seed = c->gseedgroup;
    int ne = cgNumElem(c);
    cgFlood fl;
    fl.dst = dst;
    fl.visited = vis_GroupBegin();
    if (!fl.visited)
    {
        c->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vis_GroupDef(fl.visited, ne, SYS_ELEM, 3);
    std::vector<int> buf, nodes;
    if (c->gseednode)
    {
        // A seed node takes precedence over a seed element and starts from all source faces around
        // it that contain it.
        int num = 0, sn = c->gseednode;
        vis_ConnectNumNodeElem(c, sn, &num);
        buf.resize((size_t)num + 1);
        vis_ConnectNodeElem(c, sn, &num, buf.data());
        for (int i = 0; i < num; i++)
        {
            int g = buf[(size_t)i];
            int nf = cgEntCount(c, 3, g);
            for (int f = 1; f <= nf; f++)
            {
                if (!vis_GroupTestEntFlag(src, g, f) || vis_GroupTestEntFlag(fl.visited, g, f))
                    continue;
                cgEntNodes(c, 3, g, f, nodes);
                if (std::find(nodes.begin(), nodes.end(), sn) != nodes.end())
                    fl.take(g, f);
            }
        }
    }
    else
    {
        int e = c->gseedelem, f = c->gseedface;
        if (!vis_GroupTestEntFlag(src, e, f))
        {
            cgFail(c, name, SYS_ERROR_OPERATION, "Seed element face not in source group");
            vis_GroupEnd(fl.visited);
            return;
        }
        if (f < 1 || f > cgEntCount(c, 3, e))
        {
            cgFail(c, name, SYS_ERROR_OPERATION, "Seed element face out of range");
            vis_GroupEnd(fl.visited);
            return;
        }
        fl.take(e, f);
    }
    std::vector<int> edges, adj((size_t)ne + 1), ents((size_t)ne + 1);
    while (!fl.stack.empty())
    {
        cgRecord r = fl.stack.back();
        fl.stack.pop_back();
        cgFaceEdges(c, r.first, r.second, edges);
        for (int k : edges)
        {
            if (vis_GroupTestEntFlag(seed, r.first, k))
                continue;
            int num = 0;
            vis_ConnectElemAdjEnt(c, 2, r.first, k, &num, adj.data(), ents.data());
            // All neighbours are checked before any face is taken, since a flag on the last one
            // closes the edge for all of them.
            bool barrier = false;
            for (int i = 0; i < num && !barrier; i++)
                barrier = ents[(size_t)i] > 0 &&
                          vis_GroupTestEntFlag(seed, adj[(size_t)i], ents[(size_t)i]);
            if (barrier)
                continue;
            for (int i = 0; i < num; i++)
            {
                int g = adj[(size_t)i], l = ents[(size_t)i];
                // A number of 0 or less means there is no matching edge in that neighbour.
                if (l <= 0)
                    continue;
                int fs[2];
                int n = cgFacesAtEdge(c, g, l, fs);
                for (int j = 0; j < n; j++)
                    if (vis_GroupTestEntFlag(src, g, fs[j]) &&
                        !vis_GroupTestEntFlag(fl.visited, g, fs[j]))
                        fl.take(g, fs[j]);
            }
        }
    }
    vis_GroupEnd(fl.visited);
}

/* Edges grow through their end nodes unless the seed group holds them. */
void cgEdgeFlood(vis_Connect* c, const char* name, const vis_Group* src, vis_Group* dst)
{
    if (!cgSeedsDefined(c, name, 1))
        return;
    const vis_Group* seed = c->gseedgroup;
    int ne = cgNumElem(c);
    cgFlood fl;
    fl.dst = dst;
    fl.visited = vis_GroupBegin();
    if (!fl.visited)
    {
        c->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vis_GroupDef(fl.visited, ne, SYS_ELEM, 2);
    std::vector<int> buf, en, elem;
    if (c->gseednode)
    {
        int num = 0, sn = c->gseednode;
        vis_ConnectNumNodeElem(c, sn, &num);
        buf.resize((size_t)num + 1);
        vis_ConnectNodeElem(c, sn, &num, buf.data());
        for (int i = 0; i < num; i++)
        {
            int g = buf[(size_t)i];
            int nk = cgEntCount(c, 2, g);
            for (int k = 1; k <= nk; k++)
            {
                if (!vis_GroupTestEntFlag(src, g, k) || vis_GroupTestEntFlag(fl.visited, g, k))
                    continue;
                cgEntNodes(c, 2, g, k, en);
                if (std::find(en.begin(), en.end(), sn) != en.end())
                    fl.take(g, k);
            }
        }
    }
    else
    {
        int e = c->gseedelem, k = c->gseededge;
        // The default seed edge is 0, so setting a seed element without an edge is refused here.
        if (k < 1 || k > cgEntCount(c, 2, e))
        {
            cgFail(c, name, SYS_ERROR_OPERATION, "Seed element edge out of range");
            vis_GroupEnd(fl.visited);
            return;
        }
        fl.take(e, k);
    }
    std::vector<int> adj((size_t)ne + 1);
    while (!fl.stack.empty())
    {
        cgRecord r = fl.stack.back();
        fl.stack.pop_back();
        cgEntNodes(c, 2, r.first, r.second, en);
        if (en.empty())
            continue;
        const int ends[2] = {en.front(), en.back()};
        cgElemNodes(c, r.first, elem);
        for (int node : ends)
        {
            // A node in the seed group stops growth at this end; the other end may still go on.
            if (vis_GroupTestBit(seed, node))
                continue;
            // This adjacency query takes a 1-based position within the element, so the global node
            // number is looked up in the element's node list.
            int pos = (int)(std::find(elem.begin(), elem.end(), node) - elem.begin()) + 1;
            int num = 0;
            vis_ConnectElemAdj(c, 1, r.first, pos, &num, adj.data());
            for (int i = 0; i < num; i++)
            {
                int g = adj[(size_t)i];
                int nk = cgEntCount(c, 2, g);
                for (int k = 1; k <= nk; k++)
                {
                    if (!vis_GroupTestEntFlag(src, g, k) || vis_GroupTestEntFlag(fl.visited, g, k))
                        continue;
                    cgEntNodes(c, 2, g, k, en);
                    // Growth joins edges at their ends, so an edge that has the node only as a
                    // midside node is not taken.
                    if (!en.empty() && (en.front() == node || en.back() == node))
                        fl.take(g, k);
                }
            }
        }
    }
    vis_GroupEnd(fl.visited);
}

/* checks shared by the face and edge operations; false when refused */
bool cgEntityChecks(vis_Connect* c, const char* name, int type, int oper, const vis_Group* src,
                    const vis_Group* dst, int* kind)
{
    static const int faceopers[] = {0, 1, 2, 4, 12, 13, 15, 23, 29, 30};
    static const int edgeopers[] = {0, 1, 2, 3, 4, 8, 12, 13, 15, 18, 23, 27, 29, 30};
    bool known =
        type == 3
            ? std::find(std::begin(faceopers), std::end(faceopers), oper) != std::end(faceopers)
            : std::find(std::begin(edgeopers), std::end(edgeopers), oper) != std::end(edgeopers);
    if (!known)
    {
        cgFailInt(c, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return false;
    }
    if (!cgAdjReady(c))
    {
        cgFail(c, name, SYS_ERROR_OPERATION, "ConnectKernel not called");
        return false;
    }
    *kind = cgSourceKind(c, src);
    bool ok;
    // The operation fixes what the source may hold: nodes for 12 and 15, flags of the entity's own
    // type for 23, elements for 30 and the remaining face operations. Other edge operations accept
    // elements or face flags. A null source passes for all of them.
    if (oper == 12 || oper == 15)
        ok = *kind == SRC_NODE;
    else if (oper == 23)
        ok = *kind == (type == 3 ? SRC_FACE : SRC_EDGE);
    else if (oper == 30 || type == 3)
        ok = *kind == SRC_ELEM;
    else
        ok = *kind == SRC_ELEM || *kind == SRC_FACE;
    if (!ok && *kind != SRC_ALL)
    {
        cgFail(c, name, SYS_ERROR_VALUE, "");
        return false;
    }
    return cgCheckGroup(c, name, dst, cgNumElem(c), SYS_ELEM, type, "Destination Group");
}
} // namespace vis_cgrp

void vis_ConnectFaceGroup(vis_Connect* c, int oper, vis_Group* srcgroup, vis_Group* dstgroup)
{
    const char* name = "vis_ConnectFaceGroup";
    int kind = 0;
    if (!vis_cgrp::cgEntityChecks(c, name, 3, oper, srcgroup, dstgroup, &kind))
        return;
    // For operation 1 cgFreeFaces gets the first try, and the general pass runs when it returns
    // false.
    if (oper == 23)
        vis_cgrp::cgFaceFlood(c, name, srcgroup, dstgroup);
    else if (oper != 1 || !vis_cgrp::cgFreeFaces(c, srcgroup, dstgroup))
        vis_cgrp::cgEntities(c, 3, oper, srcgroup, dstgroup);
}

void vis_ConnectEdgeGroup(vis_Connect* c, int oper, vis_Group* srcgroup, vis_Group* dstgroup)
{
    const char* name = "vis_ConnectEdgeGroup";
    int kind = 0;
    if (!vis_cgrp::cgEntityChecks(c, name, 2, oper, srcgroup, dstgroup, &kind))
        return;
    // The flood is tested first, as it takes edge flags or a null source; after that the kind of
    // source, not the operation, picks the pass.
    if (oper == 23)
        vis_cgrp::cgEdgeFlood(c, name, srcgroup, dstgroup);
    else if (kind == vis_cgrp::SRC_FACE)
        vis_cgrp::cgEdgesOfFaces(c, oper, srcgroup, dstgroup);
    else
        vis_cgrp::cgEntities(c, 2, oper, srcgroup, dstgroup);
}
