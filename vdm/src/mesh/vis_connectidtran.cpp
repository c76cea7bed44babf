#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_connectgroup_impl.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vut_err.h"

#include <math.h>

#include <algorithm>
#include <vector>

namespace vis_cgrp
{
bool cgIdTranChecks(vis_Connect* c, const char* name, const vis_Group* src, bool nodes,
                    const vis_IdTran* idtran)
{
    int kind = cgSourceKind(c, src);
    bool ok =
        kind == SRC_ALL ||
        (nodes ? kind == SRC_NODE : (kind == SRC_ELEM || kind == SRC_FACE || kind == SRC_EDGE));
    if (!ok)
    {
        cgFail(c, name, SYS_ERROR_VALUE, "");
        return false;
    }
    if (!idtran)
    {
        cgFail(c, name, SYS_ERROR_NULLOBJECT, "IdTran object");
        return false;
    }
    return true;
}

void cgFillList(vis_IdTran* t, const std::vector<int>& ids)
{
    vis_IdTranDef(t, (int)ids.size() - 1);
    for (size_t i = 1; i < ids.size(); i++)
        vis_IdTranSetId(t, (int)i, ids[i]);
}

/* work groups of oper 53: feature, boundary and non-manifold edges of the
   shell elements, flagged on every element that shares them */
vis_Group* cgShellEdges(vis_Connect* c, const vis_Group* src)
{
    int ne = cgNumElem(c);
    vis_Group* faces = vis_GroupBegin();
    vis_Group* edges = vis_GroupBegin();
    if (!faces || !edges)
    {
        if (faces)
            vis_GroupEnd(faces);
        if (edges)
            vis_GroupEnd(edges);
        c->ierr = SYS_ERROR_MEMORY;
        return NULL;
    }
    vis_GroupDef(faces, ne, SYS_ELEM, 3);
    vis_GroupDef(edges, ne, SYS_ELEM, 2);
    /* the face selection takes whole elements: a source of faces or edges
       stands for the elements it touches */
    vis_Group* elems = NULL;
    if (src && src->subtype != 0)
    {
        elems = vis_GroupBegin();
        if (elems)
        {
            vis_GroupDef(elems, ne, SYS_ELEM, 0);
            for (int e = 1; e <= ne; e++)
                if (vis_GroupTestIndex(src, e))
                    vis_GroupSetIndex(elems, e, 1);
        }
    }
    vis_ConnectFaceGroup(c, 2, elems ? elems : (vis_Group*)src, faces);
    if (elems)
        vis_GroupEnd(elems);
    vis_ConnectEdgeGroup(c, 3, faces, edges);
    vis_GroupEnd(faces);
    std::vector<int> adj((size_t)ne + 1), ents((size_t)ne + 1);
    std::vector<std::pair<int, int>> extra;
    for (int e = 1; e <= ne; e++)
    {
        int nk = cgEntCount(c, 2, e);
        for (int k = 1; k <= nk; k++)
        {
            if (!vis_GroupTestEntFlag(edges, e, k))
                continue;
            int num = 0;
            vis_ConnectElemAdjEnt(c, 2, e, k, &num, adj.data(), ents.data());
            for (int i = 0; i < num; i++)
                if (ents[(size_t)i] > 0)
                    extra.push_back(std::make_pair(adj[(size_t)i], ents[(size_t)i]));
        }
    }
    for (const auto& p : extra)
        vis_GroupSetEntFlag(edges, p.first, p.second, 1);
    return edges;
}

/* connected regions numbered in the order of their lowest element */
void cgRegions(vis_Connect* c, int oper, const vis_Group* src, std::vector<int>& region)
{
    int ne = cgNumElem(c);
    region.assign((size_t)ne + 1, 0);
    vis_Group* barrier = NULL;
    if (oper == 53)
    {
        barrier = cgShellEdges(c, src);
        if (!barrier)
            return;
    }
    std::vector<int> stack, nodes, adj((size_t)ne + 1), buf;
    int count = 0;
    auto dimOf = [&](int e)
    {
        int s = -1, mi, mj, mk;
        vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        return cgShapeDim(s);
    };
    auto prop = [&](int e)
    {
        int v = 0;
        vis_ConnectElemAssoc(c, 2, 1, &e, &v);
        return v;
    };
    for (int e = 1; e <= ne; e++)
    {
        if (!vis_GroupTestIndex(src, e) || region[(size_t)e])
            continue;
        int nn = 0;
        vis_ConnectNumElemNode(c, e, &nn);
        if (nn <= 0)
            continue;
        region[(size_t)e] = ++count;
        stack.push_back(e);
        while (!stack.empty())
        {
            int a = stack.back();
            stack.pop_back();
            int da = dimOf(a);
            auto join = [&](int b)
            {
                if (b < 1 || b > ne || region[(size_t)b] || !vis_GroupTestIndex(src, b))
                    return;
                region[(size_t)b] = count;
                stack.push_back(b);
            };
            if (oper == 50)
            {
                cgElemNodes(c, a, nodes);
                for (int n : nodes)
                {
                    int num = 0;
                    vis_ConnectNumNodeElem(c, n, &num);
                    buf.resize((size_t)num + 1);
                    vis_ConnectNodeElem(c, n, &num, buf.data());
                    for (int i = 0; i < num; i++)
                        join(buf[(size_t)i]);
                }
                continue;
            }
            if (oper == 53 && da < 2)
                continue;
            int type = da == 3 ? 3 : da == 2 ? 2 : 1;
            int nent = 0;
            if (type == 1)
                vis_ConnectNumElemNode(c, a, &nent);
            else
                nent = cgEntCount(c, type, a);
            for (int k = 1; k <= nent; k++)
            {
                if (oper == 53 && type == 2 && vis_GroupTestEntFlag(barrier, a, k))
                    continue;
                int num = 0;
                vis_ConnectElemAdj(c, type, a, k, &num, adj.data());
                for (int i = 0; i < num; i++)
                {
                    int b = adj[(size_t)i];
                    if (oper == 51 ? dimOf(b) != da : prop(b) != prop(a))
                        continue;
                    join(b);
                }
            }
        }
    }
    if (barrier)
        vis_GroupEnd(barrier);
}
} // namespace vis_cgrp

void vis_ConnectElemIdTran(vis_Connect* c, int oper, vis_Group* srcgroup, vis_IdTran* idtran)
{
    using namespace vis_cgrp;
    const char* name = "vis_ConnectElemIdTran";
    if (oper != 50 && oper != 51 && oper != 53 && oper != 54)
    {
        cgFailInt(c, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    if (!cgIdTranChecks(c, name, srcgroup, false, idtran))
        return;
    int ne = cgNumElem(c);
    std::vector<int> ids((size_t)ne + 1, 0);
    if (oper == 54)
    {
        for (int e = 1; e <= ne; e++)
            if (vis_GroupTestIndex(srcgroup, e))
                vis_ConnectElemAssoc(c, 10, 1, &e, &ids[(size_t)e]);
        cgFillList(idtran, ids);
        return;
    }
    /* regions need the node-element lists like every other adjacency */
    if (!cgAdjReady(c))
    {
        cgFail(c, name, SYS_ERROR_OPERATION, "ConnectKernel not called");
        return;
    }
    cgRegions(c, oper, srcgroup, ids);
    cgFillList(idtran, ids);
}

void vis_ConnectNodeIdTran(vis_Connect* c, int oper, vis_Group* srcgroup, vis_IdTran* idtran)
{
    using namespace vis_cgrp;
    const char* name = "vis_ConnectNodeIdTran";
    if (oper != 52 && oper != 54)
    {
        cgFailInt(c, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    if (!cgIdTranChecks(c, name, srcgroup, true, idtran))
        return;
    int nn = cgNumNode(c);
    if (oper == 54)
    {
        std::vector<int> ids((size_t)nn + 1, 0);
        for (int n = 1; n <= nn; n++)
            if (vis_GroupTestBit(srcgroup, n) && cgNodeExists(c, n))
                vis_ConnectNodeAssoc(c, 10, 1, &n, &ids[(size_t)n]);
        cgFillList(idtran, ids);
        return;
    }
    /* extremes: largest x, y, z, then smallest x, y, z */
    int ext[6] = {0, 0, 0, 0, 0, 0};
    double ex[6][3] = {};
    for (int n = 1; n <= nn; n++)
    {
        if (!vis_GroupTestBit(srcgroup, n) || !cgNodeExists(c, n))
            continue;
        double x[3];
        vis_ConnectCoordsdv(c, 1, &n, (double(*)[3])x);
        for (int j = 0; j < 6; j++)
        {
            int k = j % 3;
            bool beyond = j < 3 ? x[k] > ex[j][k] : x[k] < ex[j][k];
            if (ext[j] == 0 || beyond)
            {
                ext[j] = n;
                for (int q = 0; q < 3; q++)
                    ex[j][q] = x[q];
            }
        }
    }
    int ref[4] = {0, 0, 0, 0};
    if (ext[0])
    {
        ref[1] = ext[0];
        double best = 0.0;
        int bp = -1, bq = -1;
        for (int p = 0; p < 6; p++)
            for (int q = p + 1; q < 6; q++)
            {
                double d = 0.0;
                for (int k = 0; k < 3; k++)
                    d += (ex[p][k] - ex[q][k]) * (ex[p][k] - ex[q][k]);
                if (d > best)
                {
                    best = d;
                    bp = p;
                    bq = q;
                }
            }
        /* a single distinct point leaves the second and third entries 0 */
        if (bp >= 0)
        {
            ref[1] = ext[bp];
            ref[2] = ext[bq];
            double u[3], l = 0.0;
            for (int k = 0; k < 3; k++)
            {
                u[k] = ex[bp][k] - ex[bq][k];
                l += u[k] * u[k];
            }
            l = sqrt(l);
            for (double& v : u)
                v /= l;
            /* rounding must not lift a point of the line off it */
            double farthest = 1e-12 * best;
            for (int n = 1; n <= nn; n++)
            {
                if (!vis_GroupTestBit(srcgroup, n) || !cgNodeExists(c, n))
                    continue;
                double x[3], d[3];
                vis_ConnectCoordsdv(c, 1, &n, (double(*)[3])x);
                for (int k = 0; k < 3; k++)
                    d[k] = x[k] - ex[bp][k];
                double du = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
                double dist = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - du * du;
                if (dist > farthest)
                {
                    farthest = dist;
                    ref[3] = n;
                }
            }
        }
    }
    vis_IdTranDef(idtran, 3);
    for (int i = 1; i <= 3; i++)
        vis_IdTranSetId(idtran, i, ref[i]);
}
