/* vdm_abafilcoupling.cpp - couplings of an ABAQUS input deck: *COUPLING
 * with *KINEMATIC or *DISTRIBUTING define them, and after the last reading
 * each becomes one point element of its reference node and the nodes of
 * its surface, with a class-10 property of weights and dof masks.
 */
#include "vdm_abafil.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_elemchk.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_state.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_vector.h"
#include "vut_mem.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

// One coupling as read from the deck. vdm_ABAFil_ReadCoupling stores it in p->couplings under its
// qualified name, vdm_ABAFil_ReadCouplingOption sets weighting and the two masks, and
// vdm_ABAFil_BuildCouplings turns it into an element. It is allocated with vut_mallocMem and freed
// with vut_freeMem, so it must stay plain data without constructors or destructors.
struct vdm_ABAFilCoupling
{
    int refnode;
    int weighting; /* 0 kinematic; 1 uniform, 2 linear, 3 quadratic, 4 cubic */
    // Bit d-1 stands for degree of freedom d: 1 to 3 give 7, all six give 63.
    int dofmask;
    int nodemask;
    int orientation;
    char surface[81];
    double radius;
};

namespace vdm_abafilcouplingimpl
{
// Tests just the first n characters, so with n = 2 both "RE" and "REFNODE" match. A new name must
// therefore differ from its siblings within the first two letters. The comparison is
// case-sensitive, and a one-letter name does not match.
bool coupParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

double coupDistance(vdm_ABAFil* p, int node, const double ref[3])
{
    double x[3] = {0., 0., 0.};
    vis_ConnectCoordsdv(p->connect, 1, &node, &x);
    double d[3] = {x[0] - ref[0], x[1] - ref[1], x[2] - ref[2]};
    return sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// One node of the element being built. Entry 0 is the reference node and carries its mask in m86;
// the rest are surface nodes with their mask in m85. For a distributing coupling m85, m86 and
// value go to the property values 85, 86 and 84.
struct Entry
{
    int node;
    int m85, m86;
    double value; /* distance or weight */
    double factor;
};

/* the element-surface members as face nodes, face weights for uniform
   weighting */
void coupFaces(vdm_ABAFil* p, const vdm_ABAFilCoupling* c, vis_IdTran* surf, int child,
               int maxnode, const double ref[3], std::vector<Entry>& out)
{
    // Two groups do the work: faces collects the accepted element faces for the weight
    // computation, nodes collects their nodes, so a node shared by several faces gives one entry.
    vis_Group* faces = vis_GroupBegin();
    vis_Group* nodes = vis_GroupBegin();
    if (!faces || !nodes)
    {
        if (faces)
            vis_GroupEnd(faces);
        if (nodes)
            vis_GroupEnd(nodes);
        return;
    }
    vis_GroupDef(faces, p->numelem, 4, child);
    vis_GroupDef(nodes, p->numnode, 1, 0);
    std::vector<int> ix((size_t)maxnode + 1);
    int n = 0;
    vis_IdTranInq(surf, &n);
    for (int k = 1; k <= n; k++)
    {
        int el = 0, no = 0, nix = 0;
        vis_IdTranGetId(surf, k, &el);
        vis_IdTranGetEnt(surf, k, &no);
        if (el <= 0 || el > p->numelem)
            continue;
        vis_ConnectElemCon(p->connect, child, el, no, &nix, ix.data());
        if (nix <= 0 || nix > maxnode)
            continue;
        bool keep = true;
        // A face is taken whole or not at all: with radius 5 and node distances 3, 4 and 6 the
        // face is dropped, and its nearer nodes come in only through another accepted face.
        for (int j = 0; j < nix && keep; j++)
            keep = !(c->radius > 0. && coupDistance(p, ix[(size_t)j], ref) > c->radius);
        if (!keep)
            continue;
        vis_GroupSetEntFlag(faces, el, no, 1);
        for (int j = 0; j < nix; j++)
            if (ix[(size_t)j] > 0 && ix[(size_t)j] <= p->numnode)
                vis_GroupSetIndex(nodes, ix[(size_t)j], 1);
    }
    vis_State* state = nullptr;
    vis_ElemChk* chk = nullptr;
    if (c->weighting == 1)
    {
        chk = vis_ElemChkBegin();
        state = vis_StateBegin();
        if (chk && state)
        {
            vis_ElemChkSetObject(chk, VIS_GRIDFUN, p->gridfun);
            vis_StatePre(state, 4);
            vis_StateDef(state, p->numnode, 1, 0, 0);
            vis_ElemChkFaceWeight(chk, faces, state);
        }
    }
    int index = 0, value = 0;
    vis_GroupInitIter(nodes);
    for (;;)
    {
        vis_GroupNextIter(nodes, &index, &value);
        if (index == 0)
            break;
        double w = 0.;
        if (c->weighting == 1 && state)
            vis_StateDatadv(state, 1, &index, &w);
        else
            w = coupDistance(p, index, ref);
        out.push_back({index, c->nodemask, 0, w, 1.});
    }
    if (state)
        vis_StateEnd(state);
    if (chk)
        vis_ElemChkEnd(chk);
    vis_GroupEnd(faces);
    vis_GroupEnd(nodes);
}

void endCoupling(void* v)
{
    vut_freeMem(v);
}
} // namespace vdm_abafilcouplingimpl

using namespace vdm_abafilcouplingimpl;

// Frees the records before the table that points to them. Table pointer and current name are both
// cleared, so a later option keyword finds no coupling and a second call has nothing to free.
void vdm_ABAFil_EndCouplings(vdm_ABAFil* p)
{
    if (p->couplings)
    {
        vsy_DictionaryForEach(p->couplings, endCoupling);
        vsy_DictionaryEnd(p->couplings);
    }
    p->couplings = nullptr;
    p->curcoupling[0] = '\0';
}

// Reads the parameters of one coupling keyword into a local record and stores a copy only when a
// reference node and a name were found. The stored key also becomes p->curcoupling, by which the
// option keyword finds the record, so this must run first.
void vdm_ABAFil_ReadCoupling(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], name[VDM_ABASCAN_TEXTLEN] = "";
    vdm_ABAFilCoupling c;
    memset(&c, 0, sizeof c);
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        vdm_ABAScanValue(p->reader, i, value);
        if (coupParam(pname, "CONSTRAINTNAME", 2))
            snprintf(name, sizeof name, "%s", value);
        else if (coupParam(pname, "REFNODE", 2))
        {
            vdm_ABAScanKind(p->reader, i, &kind);
            // Kind 1 is an integer node label; other text is taken as the name of a node set,
            // whose first member is used.
            if (kind == 1)
            {
                int label = 0;
                vdm_ABAScanIntegerAt(p->reader, i, &label);
                if (p->nodelabels)
                    vsy_IntHashLookup(p->nodelabels, label, &c.refnode);
                // An unknown label leaves refnode at 0; the remaining parameters are still read,
                // and the test after the loop drops the record.
                if (!c.refnode)
                    vdm_ABAFil_LogBadData(p);
            }
            else
            {
                void* v = nullptr;
                vdm_ABAFil_FindNamed(p, p->nsetnames, value, &v);
                if (!v)
                {
                    vdm_ABAFil_ReportError(p, 4, value);
                    return;
                }
                vis_IdTranGetId((vis_IdTran*)v, 1, &c.refnode);
            }
        }
        else if (coupParam(pname, "SURFACE", 2))
            snprintf(c.surface, sizeof c.surface, "%s", value);
        else if (coupParam(pname, "INFLUENCERADIUS", 2))
            vdm_ABAScanDoubleAt(p->reader, i, &c.radius);
        else if (coupParam(pname, "ORIENTATION", 2))
            vdm_ABAFil_FindCoordSys(p, value, &c.orientation, nullptr);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!c.refnode || !name[0] || !p->couplings)
        return;
    char q[256];
    vdm_ABAFil_QualifyName(p, name, q);
    q[80] = '\0';
    vdm_ABAFilCoupling* rec = (vdm_ABAFilCoupling*)vut_mallocMem(sizeof c);
    if (!rec)
        return;
    *rec = c;
    void* old = nullptr;
    // A repeated name replaces the earlier definition. The old record is taken out of the table
    // before it is freed, so the table does not point to freed memory.
    vsy_DictionaryLookup(p->couplings, q, &old);
    if (old)
    {
        vsy_DictionaryRemove(p->couplings, q);
        vut_freeMem(old);
    }
    vsy_DictionaryInsert(p->couplings, q, rec);
    snprintf(p->curcoupling, sizeof p->curcoupling, "%s", q);
}

// Completes the record named by p->curcoupling; kind 1 is distributing, any other value kinematic.
// The results are gathered in locals and written at the end, so an unknown weighting method leaves
// the record as it was.
void vdm_ABAFil_ReadCouplingOption(vdm_ABAFil* p, int kind)
{
    void* v = nullptr;
    if (p->couplings && p->curcoupling[0])
        vsy_DictionaryLookup(p->couplings, p->curcoupling, &v);
    vdm_ABAFilCoupling* c = (vdm_ABAFilCoupling*)v;
    if (!c)
        return;
    // Distributing starts with uniform weights and dofs 1 to 3, kinematic with no weighting and
    // all six dofs.
    int weighting = kind == 1 ? 1 : 0, nodemask = kind == 1 ? 7 : 63;
    if (kind == 1)
    {
        int n = vdm_ABAScanNumTokens(p->reader, nullptr);
        char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
        static const char* const methods[] = {"UNIFORM", "LINEAR", "QUADRATIC", "CUBIC"};
        for (int i = 0; i < n; i++)
        {
            int pk = 0;
            vdm_ABAScanParam(p->reader, i, pname, &pk);
            vdm_ABAScanValue(p->reader, i, value);
            if (coupParam(pname, "WEIGHTINGMETHOD", 2))
            {
                // 0 serves as "no match" here; a match stores the list index plus 1, so QUADRATIC
                // gives 3.
                weighting = 0;
                for (int m = 0; m < 4; m++)
                    if (coupParam(value, methods[m], 2))
                        weighting = m + 1;
                if (!weighting)
                {
                    vdm_ABAFil_ReportError(p, 5, "");
                    return;
                }
            }
            else if (coupParam(pname, "COUPLING", 2))
            {
                if (coupParam(value, "CONTINUUM", 2))
                    nodemask = 7;
                else if (coupParam(value, "STRUCTURAL", 2))
                    nodemask = 63;
            }
        }
    }
    // Data lines add up: "1, 2" sets 3, a further "6" adds 32, giving 35. If the mask is still 0
    // at the end, all six dofs are taken.
    int mask = 0;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        int first = 0, last = 0;
        vdm_ABAScanInteger(p->reader, 0, &first);
        vdm_ABAScanInteger(p->reader, 1, &last);
        if (first == 0)
        {
            mask = 63;
            continue;
        }
        if (last == 0)
            last = first;
        // Values outside 1 to 6 are ignored, which keeps the shift within the six bits.
        for (int d = first; d <= last && d <= 6; d++)
            if (d >= 1)
                mask |= 1 << (d - 1);
    }
    c->weighting = weighting;
    c->dofmask = mask ? mask : 63;
    c->nodemask = nodemask;
}

// Makes one element and one property for each usable definition. Nodes, surfaces and ordinary
// elements must be in place, as coordinates and face nodes come from p->connect and new elements
// are numbered after p->numelem.
void vdm_ABAFil_BuildCouplings(vdm_ABAFil* p)
{
    int maxnode = 0;
    vis_ConnectMaxElemNode(p->connect, &maxnode);
    if (maxnode == 0 || !p->couplings)
        return;
    char* key = nullptr;
    void* v = nullptr;
    /* the definitions first: making elements does not change the table,
       but a stable list keeps the walk simple */
    std::vector<std::pair<std::string, vdm_ABAFilCoupling*>> defs;
    vsy_DictionaryInitIter(p->couplings);
    while (vsy_DictionaryNextIter(p->couplings, &key, &v), key)
        defs.push_back({key, (vdm_ABAFilCoupling*)v});
    for (auto& def : defs)
    {
        vdm_ABAFilCoupling* c = def.second;
        void* s = nullptr;
        vdm_ABAFil_FindNamed(p, p->surfacenames, c->surface, &s);
        if (!s || c->refnode <= 0 || c->refnode > p->numnode)
            continue;
        vis_IdTran* surf = (vis_IdTran*)s;
        int parent = 0, child = 0, n = 0;
        vis_IdTranGetEntType(surf, &parent, &child);
        vis_IdTranInq(surf, &n);
        double ref[3] = {0., 0., 0.};
        vis_ConnectCoordsdv(p->connect, 1, &c->refnode, &ref);
        std::vector<Entry> entries;
        // The reference node must stay first: the element's node list and the property arrays
        // follow the order of entries, and the weight loops start at 1.
        entries.push_back({c->refnode, 0, c->dofmask, 0., 1.});
        bool nodesurf = parent == 1;
        if (nodesurf)
        {
            void* wv = nullptr;
            if (p->nsurfweights)
                vsy_DictionaryLookup(p->nsurfweights, c->surface, &wv);
            int nw = 0;
            if (wv)
                vsy_DblVecCount((vsy_DblVec*)wv, &nw);
            // k counts surface members from 1 and also picks the member's weight from wv, so
            // skipped nodes must still advance it.
            for (int k = 1; k <= n; k++)
            {
                int node = 0;
                vis_IdTranGetId(surf, k, &node);
                if (node <= 0 || node > p->numnode)
                    continue;
                double r = coupDistance(p, node, ref);
                if (c->radius > 0. && r >= c->radius)
                    continue;
                double f = 1.;
                if (wv && k <= nw)
                    vsy_DblVecGetN((vsy_DblVec*)wv, 1, k, &f);
                // Linear and higher methods store the distance for now; it becomes a weight below,
                // once the largest distance is known.
                entries.push_back({node, c->nodemask, 0, c->weighting >= 2 ? r : 1., f});
            }
        }
        else
            coupFaces(p, c, surf, child, maxnode, ref, entries);
        size_t k = entries.size();
        if (c->weighting >= 1 && k > 1)
        {
            // s2 is the distance over the largest one. For distance 2 and largest 4 it is 0.5,
            // giving 0.5 linear, 0.75 quadratic and 0.5 cubic. The farthest node gets 0. When all
            // nodes lie at the reference point the weight is 1, which avoids a division by zero.
            double big = 0.;
            for (size_t j = 1; j < k; j++)
                big = fmax(big, entries[j].value);
            for (size_t j = 1; j < k; j++)
            {
                Entry& e = entries[j];
                double s2 = big > 0. ? e.value / big : 0.;
                if (c->weighting == 2)
                    e.value = big > 0. ? 1. - s2 : 1.;
                else if (c->weighting == 3)
                    e.value = big > 0. ? 1. - s2 * s2 : 1.;
                else if (c->weighting == 4)
                    e.value = big > 0. ? 1. - 3. * s2 * s2 + 2. * s2 * s2 * s2 : 1.;
                if (nodesurf)
                    e.value *= e.factor;
            }
        }
        entries[0].value = 0.;
        vis_EProp* e = vis_EPropBegin();
        if (!e)
            continue;
        // The id is taken only after the property exists, so a failed allocation leaves no gap in
        // the numbering.
        int id = p->numeprop + 1;
        p->numeprop = id;
        vis_EPropDef(e, 10);
        vis_EPropSetId(e, id);
        vsy_HashTableInsert(p->eprops, id, e);
        vdm_ABAFil_NamePart(p->partnames, "COUPLING", def.first.c_str(),
                            p->ininstance ? p->instance : "", id);
        int el = ++p->numelem;
        // The node count goes in with the topology; vis_ConnectSetElemNode receives only a
        // pointer, so this comes first.
        vis_ConnectSetTopology(p->connect, el, 0, (int)k, 0, 0);
        std::vector<int> conn;
        for (const Entry& en : entries)
            conn.push_back(en.node);
        vis_ConnectSetElemNode(p->connect, el, conn.data());
        if (p->partsbydeck && !p->inpart && p->partids)
        {
            /* the part of the instance, or of the assembly outside one; no
               part is made here */
            int pid = 0;
            const char* owner = p->ininstance && p->curinstance ? p->curinstance->name : p->assembly;
            if (owner[0])
                vsy_IntDictLookup(p->partids, owner, &pid);
            vis_ConnectSetElemAssoc(p->connect, 3, el, pid);
        }
        vis_ConnectSetElemAssoc(p->connect, 0, el, 10);
        vis_ConnectSetElemAssoc(p->connect, 2, el, id);
        /* "COUP" and "LING", the first character in the lowest byte */
        vis_ConnectSetElemAssoc(p->connect, 31, el, 'C' | 'O' << 8 | 'U' << 16 | 'P' << 24);
        // Shifts bind tighter than |, so this gives 0x474E494C.
        vis_ConnectSetElemAssoc(p->connect, 32, el, 'L' | 'I' << 8 | 'N' << 16 | 'G' << 24);
        // Kinematic needs two entries: the first for the reference node, the second for all the
        // others. The masks are swapped against the distributing case: here value 85 is set for
        // the reference node and 86 for the surface nodes.
        if (c->weighting == 0)
        {
            const int m85[2] = {63, 0}, m86[2] = {0, c->dofmask};
            vis_EPropSetValuei(e, 83, 2);
            vis_EPropSetValueiv(e, 85, m85);
            vis_EPropSetValueiv(e, 86, m86);
            vis_ConnectSetElemAssoc(p->connect, 12, el, 0);
            vis_ConnectSetElemAssoc(p->connect, 4, el, c->orientation);
            continue;
        }
        /* trailing entries of the same weight are one entry repeated */
        size_t count = k - 1;
        // For weights 0.5, 1, 1, 1 count falls from 4 to 2, so the arrays hold the reference node,
        // 0.5 and 1. The test count > 1 keeps the first surface node from being merged with the
        // reference node. Comparing weights is enough, as the surface entries share their masks.
        while (count > 1 && entries[count].value == entries[count - 1].value)
            count--;
        std::vector<int> m85, m86;
        std::vector<double> w;
        for (size_t j = 0; j <= count; j++)
        {
            m85.push_back(entries[j].m85);
            m86.push_back(entries[j].m86);
            w.push_back(entries[j].value);
        }
        // Value 83 is the length of the arrays 84 to 86, which are passed without a count.
        vis_EPropSetValuei(e, 83, (int)count + 1);
        vis_EPropSetValueiv(e, 85, m85.data());
        vis_EPropSetValueiv(e, 86, m86.data());
        vis_EPropSetValuedv(e, 84, w.data());
        vis_ConnectSetElemAssoc(p->connect, 12, el, 1);
    }
}
