/*
 * Compares an element with those across its nodes, edges or faces: the jump of a scalar state, the
 * direction of shared edges, and tetrahedra whose far corner falls in the circumsphere. These
 * operations check group and index with elemOk, set their outputs to neutral values, then collect
 * the adjacent elements with neighbours and drop those outside the group. The float forms run the
 * double forms on local copies and hand results back only when codeOf returns zero.
 * vis_ElemChkFaceWeight stands apart: it integrates over the faces flagged in a group and adds the
 * result up at the nodes.
 */
#include "vis_elemchk.h"

#include "vis_elemchk_impl.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_intrule.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_owncode.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_state.h"
#include "vut_err.h"
#include "vut_trimeasure.h"

#include <math.h>

#include <utility>
#include <vector>

namespace vis_elemchknbr
{
// Narrower than shapeDim: a polygon or polyhedron gives 0 here, which keeps it out of
// vis_ElemChkRate both as the element and as a neighbour.
int rateDim(int shape)
{
    if (shape == SYS_SHAPE_LINE)
        return 1;
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
        return 2;
    if (shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON)
        return 3;
    return 0;
}

bool surface(int shape)
{
    return shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL ||
           shape == SYS_SHAPE_POLYGON;
}

int shapeOf(vis_GridFun* gf, int id)
{
    // The shape starts at -1, for which shapeDim gives 0, in case the mesh sets nothing.
    int s = -1, mi = 0, mj = 0, mk = 0;
    vis_GridFunTopology(gf, id, &s, &mi, &mj, &mk);
    return s;
}

// An entry without data reads as 0.0. vis_ElemChkRate takes that as nothing to compare,
// vis_ElemChkFaceWeight as a sum not yet begun.
double scalarValue(vis_State* s, int id)
{
    int ndat = 0, nchild = 0, nsec = 0;
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    if (ndat < 1)
        return 0.0;
    std::vector<double> v((size_t)ndat, 0.0);
    vis_StateDatadv(s, 1, &id, v.data());
    return v[0];
}

/* elements across entity no; room for every element at one node */
void neighbours(vis_GridFun* gf, int type, int id, int no, std::vector<int>& out)
{
    // Elements that share an edge or a face also share its nodes, so the largest number of
    // elements at one node bounds the list.
    int maxne = 0, num = 0;
    vis_GridFunMaxNodeElem(gf, &maxne);
    out.assign((size_t)(maxne > 0 ? maxne : 0) + 1, 0);
    if (maxne < 1)
    {
        out.clear();
        return;
    }
    vis_GridFunElemAdj(gf, type, id, no, &num, out.data());
    // A count outside the room is dropped to 0, so the caller's loop sees no neighbours instead of
    // unset entries.
    if (num < 0 || num > maxne)
        num = 0;
    out.resize((size_t)num);
}

/* the flagged-element and index checks common to the neighbour operations */
bool elemOk(vis_ElemChk* p, vis_Group* group, bool checkGroup, int index, const char* name)
{
    // A null group selects every element, leaving just the index check. With checkGroup false the
    // test of the group against elements is skipped, but membership of index is still required.
    int gerr = 0;
    if (group && checkGroup && vis_GroupMatch(group, 0, SYS_ELEM, 0, &gerr))
    {
        vis_elemchkimpl::report(name, gerr, "Group object");
        return false;
    }
    if (group && !vis_GroupTestIndex(group, index))
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    return vis_elemchkimpl::checkIndex(p, name, index);
}

/* corner node numbers of each edge of a surface element, in edge order */
std::vector<std::pair<int, int>> edgeCorners(const vis_elemchkimpl::Elem& e)
{
    std::vector<std::pair<int, int>> out;
    if (e.shape == SYS_SHAPE_POLYGON)
    {
        // A polygon may repeat its first node to close itself. Nodes 5 7 9 5 count as 3 and give
        // the edges 5-7, 7-9 and 9-5.
        int n = e.nnode;
        if (n > 1 && e.nodes[(size_t)n - 1] == e.nodes[0])
            n--;
        for (int i = 0; i < n && n > 1; i++)
            out.push_back({e.nodes[(size_t)i], e.nodes[(size_t)((i + 1) % n)]});
        return out;
    }
    int nedge = 0;
    vis_ShapeEdgeNum(e.shape, 0, &nedge);
    for (int k = 0; k < nedge; k++)
    {
        int ix[2] = {-1, -1};
        vis_ElemEdgeCorners(e.shape, e.maxi, e.maxj, e.maxk, k, ix);
        // An edge that cannot be resolved still takes its place in the list, because
        // vis_ElemChkNorm uses the position as edge number and flag bit.
        if (ix[0] < 0 || ix[1] < 0 || ix[0] >= e.nnode || ix[1] >= e.nnode)
            out.push_back({0, 0});
        else
            out.push_back({e.nodes[(size_t)ix[0]], e.nodes[(size_t)ix[1]]});
    }
    return out;
}
} // namespace vis_elemchknbr

// Largest ratio, rate[0], and largest difference, rate[1], between the element's value and its
// neighbours'. The two maxima may come from different neighbours. A failed check returns before
// rate is touched.
void vis_ElemChkRate(vis_ElemChk* p, vis_State* state, vis_Group* group, int index,
                     double rate[2])
{
    using namespace vis_elemchknbr;
    const char* name = "vis_ElemChkRate";
    if (!state)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "State object");
        return;
    }
    int nument = 0, parent = 0, child = 0, datatype = 0;
    vis_StateInq(state, &nument, &parent, &child, &datatype);
    if (datatype != SYS_SCALAR)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_VALUE, "%s", "");
        return;
    }
    if (!elemOk(p, group, true, index, name))
        return;
    // The result for an element with no neighbour to compare: ratio 1, difference 0.
    rate[0] = 1.0;
    rate[1] = 0.0;
    vis_GridFun* gf = p->gridfun;
    const int dim = rateDim(shapeOf(gf, index));
    const double v = scalarValue(state, index);
    // A zero value would end up as a divisor below, so the neutral result stands.
    if (v == 0.0 || dim == 0)
        return;
    // Neighbours are sought across the entity one dimension down: faces of solids, edges of
    // surfaces, end nodes of lines.
    const int type = dim == 3 ? SYS_FACE : (dim == 2 ? SYS_EDGE : SYS_NODE);
    int count = 0;
    vis_GridFunElemNum(gf, type, index, &count);
    std::vector<int> adj;
    for (int i = 1; i <= count; i++)
    {
        neighbours(gf, type, index, i, adj);
        for (int j : adj)
        {
            // A neighbour of another dimension, such as a surface element lying on the face of a
            // solid, is not compared.
            if ((group && !vis_GroupTestIndex(group, j)) || rateDim(shapeOf(gf, j)) != dim)
                continue;
            const double vj = scalarValue(state, j);
            if (vj == 0.0)
                continue;
            // The larger value goes on top, so for positive values the ratio is at least 1. With v
            // 4, a neighbour of 10 gives 2.5 and a difference of 6, and a neighbour of 2 gives 2
            // and 2.
            const double r = vj > v ? vj / v : v / vj;
            if (r > rate[0])
                rate[0] = r;
            if (fabs(v - vj) > rate[1])
                rate[1] = fabs(v - vj);
        }
    }
}

void vis_ElemChkRatef(vis_ElemChk* p, vis_State* state, vis_Group* group, int index,
                      float rate[2])
{
    // Seeded from the caller, so d holds defined values even if vis_ElemChkRate returns before
    // setting them.
    double d[2] = {rate[0], rate[1]};
    if (vis_owncode::codeOf(p, [&] { vis_ElemChkRate(p, state, group, index, d); }))
        return;
    rate[0] = vis_elemchkimpl::narrow(d[0]);
    rate[1] = vis_elemchkimpl::narrow(d[1]);
}

// Unit normal at the middle of a surface element, and a bit in flags for each edge that a
// neighbour runs through in the same direction.
void vis_ElemChkNorm(vis_ElemChk* p, vis_Group* group, int index, double normal[3], int* flags)
{
    using namespace vis_elemchknbr;
    const char* name = "vis_ElemChkNorm";
    if (!elemOk(p, group, true, index, name))
        return;
    normal[0] = normal[1] = normal[2] = 0.0;
    *flags = 0;
    vis_GridFun* gf = p->gridfun;
    vis_elemchkimpl::Elem e;
    if (!vis_elemchkimpl::readElem(gf, index, false, e) || !surface(e.shape))
        return;
    // The normal is the cross product of the two tangents at the natural centre, found by summing
    // node coordinates times the shape function derivatives.
    double c[3] = {0, 0, 0};
    vis_ShapeCenterNat(e.shape, c);
    int nf = 0;
    vis_ElemShapeFuncNum(e.shape, e.maxi, e.maxj, 0, &nf);
    // Room for the larger of function count and node count, since the loop below reads two
    // derivatives for each node.
    std::vector<double> dN((size_t)(nf > e.nnode ? nf : e.nnode) * 2 + 8, 0.0);
    vis_ElemShapeFunc2D(2, e.shape, e.maxi, e.maxj, c, NULL, dN.data());
    double t1[3] = {0, 0, 0}, t2[3] = {0, 0, 0};
    for (int j = 0; j < e.nnode; j++)
        for (int k = 0; k < 3; k++)
        {
            t1[k] += e.x[(size_t)j * 3 + k] * dN[(size_t)j * 2];
            t2[k] += e.x[(size_t)j * 3 + k] * dN[(size_t)j * 2 + 1];
        }
    double n[3] = {t1[1] * t2[2] - t1[2] * t2[1], t1[2] * t2[0] - t1[0] * t2[2],
                   t1[0] * t2[1] - t1[1] * t2[0]};
    const double l = sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A degenerate element with no normal keeps the zero vector; dividing by l would give NaN.
    for (int k = 0; k < 3; k++)
        normal[k] = l > 0.0 ? n[k] / l : n[k];
    const auto mine = edgeCorners(e);
    std::vector<int> adj;
    // flags is an int with one bit per edge, so edges past the 32nd are left out.
    for (int k = 0; k < (int)mine.size() && k < 32; k++)
    {
        // The list counts edges from 0, the mesh from 1.
        neighbours(gf, SYS_EDGE, index, k + 1, adj);
        for (int j : adj)
        {
            if (group && !vis_GroupTestIndex(group, j))
                continue;
            vis_elemchkimpl::Elem o;
            if (!vis_elemchkimpl::readElem(gf, j, false, o) || !surface(o.shape))
                continue;
            // Neighbours that agree in orientation run their common edge in opposite directions.
            // If edge 2 here is 3-7, a neighbour with 7-3 sets nothing and one with 3-7 sets bit
            // 2, adding 4 to flags.
            for (const auto& ab : edgeCorners(o))
                if (ab.first == mine[(size_t)k].first && ab.second == mine[(size_t)k].second)
                    *flags |= 1 << k;
        }
    }
}

void vis_ElemChkNormf(vis_ElemChk* p, vis_Group* group, int index, float normal[3], int* flags)
{
    double d[3];
    int f = 0;
    // The caller's normal and flags keep their values when a nonzero code comes back.
    if (vis_owncode::codeOf(p, [&] { vis_ElemChkNorm(p, group, index, d, &f); }))
        return;
    for (int k = 0; k < 3; k++)
        normal[k] = vis_elemchkimpl::narrow(d[k]);
    *flags = f;
}

// Lists the face neighbours of a tetrahedron that break the empty circumsphere rule. There is no
// argument for the size of list, so the caller has to provide room for the neighbours over four
// faces. Other shapes give a count of 0.
void vis_ElemChkDelaunay(vis_ElemChk* p, vis_Group* group, int index, int* num, int* list)
{
    using namespace vis_elemchknbr;
    const char* name = "vis_ElemChkDelaunay";
    if (!elemOk(p, group, false, index, name))
        return;
    *num = 0;
    vis_GridFun* gf = p->gridfun;
    vis_elemchkimpl::Elem e;
    if (!vis_elemchkimpl::readElem(gf, index, false, e) || e.shape != SYS_SHAPE_TETRAHEDRON)
        return;
    int nc = 0;
    std::vector<int> pos((size_t)e.nnode + 8, 0);
    vis_GridFunElemCorn(gf, SYS_ELEM, index, 0, &nc, pos.data());
    if (nc != 4)
        return;
    double pts[12];
    int corner[4];
    for (int i = 0; i < 4; i++)
    {
        // The mesh gives corner positions from 1, while nodes and x are indexed from 0.
        const int q = pos[(size_t)i] - 1;
        if (q < 0 || q >= e.nnode)
            return;
        corner[i] = e.nodes[(size_t)q];
        for (int k = 0; k < 3; k++)
            pts[3 * i + k] = e.x[(size_t)q * 3 + k];
    }
    double O[3] = {0, 0, 0}, R = 0.0;
    vut_circumSphere(pts, O, &R);
    std::vector<int> adj;
    for (int f = 1; f <= 4; f++)
    {
        neighbours(gf, SYS_FACE, index, f, adj);
        for (int j : adj)
        {
            if (group && !vis_GroupTestIndex(group, j))
                continue;
            vis_elemchkimpl::Elem o;
            if (!vis_elemchkimpl::readElem(gf, j, false, o) || o.shape != SYS_SHAPE_TETRAHEDRON)
                continue;
            // Finds the neighbour's corner off the shared face: with corners 1 2 3 4 here and 1 2
            // 3 9 there, it is node 9. A neighbour on the same four nodes has none and is skipped.
            int far = -1;
            for (int i = 0; i < 4 && i < o.nnode && far < 0; i++)
            {
                const int id = o.nodes[(size_t)i];
                if (id != corner[0] && id != corner[1] && id != corner[2] && id != corner[3])
                    far = i;
            }
            if (far < 0)
                continue;
            double d = 0.0;
            for (int k = 0; k < 3; k++)
                d += (o.x[(size_t)far * 3 + k] - O[k]) * (o.x[(size_t)far * 3 + k] - O[k]);
            // A corner exactly on the sphere counts as inside.
            if (sqrt(d) <= R)
                list[(*num)++] = j;
        }
    }
}

// Adds to each node of a flagged face the integral of its squared shape function over that face.
// The faces come from the flags in the group, so a group is needed here.
void vis_ElemChkFaceWeight(vis_ElemChk* p, vis_Group* group, vis_State* state)
{
    using namespace vis_elemchknbr;
    const char* name = "vis_ElemChkFaceWeight";
    if (!p->gridfun)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    vis_GridFun* gf = p->gridfun;
    int numel = 0, numnode = 0;
    vis_GridFunNumber(gf, SYS_ELEM, &numel);
    vis_GridFunNumber(gf, SYS_NODE, &numnode);
    int gerr = 0;
    if (vis_GroupMatch(group, numel, SYS_ELEM, SYS_FACE, &gerr))
    {
        vis_elemchkimpl::report(name, gerr, "Group object");
        return;
    }
    if (!state)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "State object");
        return;
    }
    vis_StateDef(state, numnode, SYS_NODE, 0, SYS_SCALAR);
    int maxnode = 0;
    vis_GridFunMaxElemNode(gf, &maxnode);
    std::vector<int> fnodes((size_t)(maxnode > 0 ? maxnode : 0) + 16, 0);
    vis_GroupInitIter(group);
    int index = 0, flag = 0;
    // An index of 0 marks the end of the iteration, which vis_GroupInitIter has to start first.
    for (vis_GroupNextIter(group, &index, &flag); index; vis_GroupNextIter(group, &index, &flag))
    {
        const int s = shapeOf(gf, index);
        const int dim = vis_elemchkimpl::shapeDim(s);
        if (dim != 2 && dim != 3)
            continue;
        int nflags = 0, last = 0;
        vis_GroupNumEntFlag(group, index, &nflags, &last);
        // Flagged faces can have gaps between them, so each number up to last is tested.
        for (int k = 1; k <= last; k++)
        {
            int on = 0;
            vis_GroupGetEntFlag(group, index, k, &on);
            if (!on)
                continue;
            int nix = 0, fshape = -1, fmaxi = 0, fmaxj = 0;
            vis_GridFunElemCon(gf, SYS_FACE, index, k, &nix, fnodes.data());
            vis_GridFunElemTopo(gf, SYS_FACE, index, k, &fshape, &fmaxi, &fmaxj);
            if (fshape != SYS_SHAPE_TRIANGLE && fshape != SYS_SHAPE_QUADRILATERAL)
                continue;
            // 0 stands for the linear form; the rule order below is fmaxi - 1 and would be -1
            // without this.
            if (fmaxi == 0)
                fmaxi = 2;
            int nf = 0;
            vis_ElemNodeNum(fshape, fmaxi, fmaxj, 0, &nf);
            // Keeps nf within the fixed arrays x, N and dN, which hold 16 nodes, and makes sure
            // the connectivity supplies that many.
            if (nix < nf || nf < 3 || nix > (int)fnodes.size() || nf > 16)
                continue;
            double x[16][3];
            vis_GridFunCoordsdv(gf, nf, fnodes.data(), x);
            int np = 0;
            // The leading 2 has to be the same here and in vis_SurfGaussPoint, so that points and
            // count belong to one rule.
            vis_SurfRuleNum(2, fmaxi - 1, fshape, &np);
            std::vector<double> add((size_t)nf, 0.0);
            for (int i = 0; i < np; i++)
            {
                double xi[3] = {0, 0, 0}, w[2] = {1, 1}, N[16] = {}, dN[32] = {}, T[6];
                vis_SurfGaussPoint(2, fshape, i, np, xi, w);
                vis_ElemShapeFunc2D(0, fshape, fmaxi, fmaxj, xi, N, dN);
                vis_ElemJacobianSurf(nf, (const double(*)[2])dN, x, T);
                // T holds the two surface tangents one after the other; the length of their cross
                // product scales the weights to area, also for a face tilted in space.
                const double c[3] = {T[1] * T[5] - T[2] * T[4], T[2] * T[3] - T[0] * T[5],
                                     T[0] * T[4] - T[1] * T[3]};
                const double dA = sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) * w[0] * w[1];
                // A point with N[j] 0.5 and dA 0.2 adds 0.25 * 0.2 = 0.05 to node j.
                for (int j = 0; j < nf; j++)
                    add[(size_t)j] += N[j] * N[j] * dA;
            }
            for (int j = 0; j < nf; j++)
            {
                const int node = fnodes[(size_t)j];
                if (node < 1 || node > numnode)
                    continue;
                // Read, add and write back, so a node shared by several flagged faces collects the
                // sum of their parts.
                double v = scalarValue(state, node) + add[(size_t)j];
                vis_StateSetDatadv(state, node, &v);
            }
        }
    }
}
