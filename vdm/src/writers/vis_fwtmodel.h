/* vis_fwtmodel.h - what the model writers that walk a model by node and
 * element index share (the PATRAN neutral and I-DEAS universal writers):
 * the numbers and featypes of every node and element read at once, the
 * model's tables, the nodes its cases name, its constraint equations and
 * its named sets paired into groups.
 */
#ifndef VIS_FWTMODEL_H
#define VIS_FWTMODEL_H

#include "vis_modelwriters.h"

#include "vis_coordsys.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

struct vis_RProp;

/* The numbers written for entities 1 to n of type 1 (nodes) or 4
   (elements): user ids, or indices when those repeat. */
void vis_FwtEntityNumbers(vis_ModelWriter* w, int enttype, int n, int* ids);
/* The featypes (association 0) of entities 1 to n of type 1 or 4: from the
   mesh when the model has one, else through the grid function. */
void vis_FwtEntityKinds(vis_ModelWriter* w, int enttype, int n, int* kinds);

/* The model's table of a type, or NULL; its count (0 for none). */
vsy_HashTable* vis_FwtTable(struct vis_Model* m, int type);
int vis_FwtCount(vsy_HashTable* h);
/* The entry of a table under a key, or NULL (also for no table). */
void* vis_FwtLookup(vsy_HashTable* h, int key);

/* Every entry of a table in its own order: f(key, value). */
template <class F> void vis_FwtEach(vsy_HashTable* h, F f)
{
    if (!h)
        return;
    int key = 0;
    void* v = NULL;
    vsy_HashTableInitIter(h);
    for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
        f(key, v);
}

/* Every coordinate system of a table: f(id, type, origin[3], triad[9]). */
template <class F> void vis_FwtEachFrame(vsy_HashTable* h, F f)
{
    vis_FwtEach(h, [&](int id, void* v) {
        vis_CoordSys* cs = (vis_CoordSys*)v;
        int type = 0;
        vis_CoordSysInq(cs, &type);
        double o[3], t[9];
        vis_CoordSysGetOriginTriad(cs, o, t);
        f(id, type, o, t);
    });
}

/* Every constraint equation of type 1 with its terms:
   f(i, n, ix, ig, coef, k0), the arrays writable. */
template <class F> void vis_FwtEachMPC(vis_MCase* mc, F f)
{
    int maxmpc = 0, maxterms = 0, maxrhs = 0;
    vis_MCaseMax(mc, &maxmpc, &maxterms, &maxrhs);
    if (maxterms <= 0)
        return;
    std::vector<int> ix((size_t)maxterms), ig((size_t)maxterms);
    std::vector<double> coef((size_t)maxterms);
    for (int i = 1; i <= maxmpc; i++)
    {
        int n = 0, type = 0;
        vis_MCaseNum(mc, i, &n);
        vis_MCaseType(mc, i, &type);
        if (n <= 0 || n > maxterms || type != 1)
            continue;
        double k0 = 0.0;
        vis_MCaseMPCdv(mc, i, &n, ix.data(), ig.data(), coef.data(), &k0);
        if (n <= 0 || n > maxterms)
            continue;
        f(i, n, ix.data(), ig.data(), coef.data(), k0);
    }
}

/* A set's name with its control characters dropped ("" for none). */
std::string vis_FwtSetName(vis_IdTran* t);
/* A text value of a request ("Title", "Subtitle", "Label"), or fallback. */
std::string vis_FwtRequestText(struct vis_RProp* r, int type, const std::string& fallback);
/* The local date as "02-Jan-27" and time as "07:50:46"; both hold 32 bytes. */
void vis_FwtNow(char* date, char* clock);

/* One member of a written group: the format's type code and the number. */
struct vis_FwtMember
{
    int type, id;
};

/* One model write: the writer, its file and mesh, and the numbers and
   featypes of every node and element by index from 1. */
struct vis_FwtModel
{
    vis_ModelWriter* p = NULL;
    FILE* f = NULL;
    struct vis_Connect* c = NULL;
    int nnode = 0, nelem = 0;
    std::vector<int> nid, eid, live, ekind;

    /* the writer's open file and mesh, the counts and all the numbers */
    void take(vis_ModelWriter* writer);

    int node(int n) const
    {
        return n >= 1 && n <= nnode ? nid[(size_t)n] : n;
    }
    int elem(int e) const
    {
        return e >= 1 && e <= nelem ? eid[(size_t)e] : e;
    }
    bool nodeLive(int n) const
    {
        return n >= 1 && n <= nnode && live[(size_t)n] != 0;
    }
    bool elemLive(int e) const
    {
        return e >= 1 && e <= nelem && ekind[(size_t)e] != 0;
    }

    /* the live nodes with concentrated load type `type` in a load case: f(n) */
    template <class F> void eachLoadedNode(vis_LCase* lc, int type, F f) const
    {
        int max = 0;
        vis_LCaseConcMax(lc, type, &max);
        for (int n = 1; n <= max; n++)
        {
            int flag = 0;
            vis_LCaseConcFlag(lc, n, type, &flag);
            if (flag && nodeLive(n))
                f(n);
        }
    }

    /* the live nodes a restraint case names: f(n, num, tags), at most 32 tags */
    template <class F> void eachRestrainedNode(vis_RCase* rc, F f) const
    {
        int max = 0;
        vis_RCaseSPCMax(rc, &max);
        for (int n = 1; n <= max; n++)
        {
            int num = 0, tags[32];
            vis_RCaseSPCTag(rc, n, &num, tags);
            if (num <= 0 || !nodeLive(n))
                continue;
            if (num > 32)
                num = 32;
            f(n, num, tags);
        }
    }

    /* The named node and element sets of the model, paired by id in
       ascending order: a pair whose names differ is two groups (the
       element set's id shifted past the node sets), anything else one.
       typeOf(nodes, index) is a live member's type code, 0 to leave it
       out; group(id, name, members) writes one group. */
    template <class T, class G> void eachGroup(vsy_HashTable* nsets, vsy_HashTable* esets, T typeOf,
                                               G group) const
    {
        const int shift = vis_FwtCount(nsets);
        std::map<int, int> ids;
        vis_FwtEach(nsets, [&](int id, void*) { ids[id] = 1; });
        vis_FwtEach(esets, [&](int id, void*) { ids[id] += 2; });
        auto members = [&](vis_IdTran* t, bool nodes, std::vector<vis_FwtMember>& out) {
            if (!t)
                return;
            int n = 0;
            vis_IdTranInq(t, &n);
            for (int j = 1; j <= n; j++)
            {
                int index = 0;
                vis_IdTranGetId(t, j, &index);
                if (nodes ? !nodeLive(index) : !elemLive(index))
                    continue;
                const int type = typeOf(nodes, index);
                if (type != 0)
                    out.push_back({type, nodes ? node(index) : elem(index)});
            }
        };
        for (const auto& entry : ids)
        {
            const int id = entry.first;
            void* nv = NULL;
            void* ev = NULL;
            if (nsets)
                vsy_HashTableLookup(nsets, id, &nv);
            if (esets)
                vsy_HashTableLookup(esets, id, &ev);
            vis_IdTran* ns = (vis_IdTran*)nv;
            vis_IdTran* es = (vis_IdTran*)ev;
            const std::string nname = vis_FwtSetName(ns), ename = vis_FwtSetName(es);
            std::vector<vis_FwtMember> nm, em;
            members(ns, true, nm);
            members(es, false, em);
            if (nname != ename && ns && es)
            {
                group(id, nname, nm);
                group(id + shift, ename, em);
            }
            else
            {
                nm.insert(nm.end(), em.begin(), em.end());
                group(id, ns ? nname : ename, nm);
            }
        }
    }
};

#endif
