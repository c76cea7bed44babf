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

// One record per *COUPLING, kept in p->couplings under the qualified constraint name. It is
// cleared with memset, copied by plain assignment and allocated with vut_mallocMem, so it must
// stay plain data: a member with a constructor, such as std::string, would break all three.
struct vdm_ABAFilCoupling
{
    int refnode;
    int weighting; /* 0 kinematic; 1 uniform, 2 linear, 3 quadratic, 4 cubic */
    // Bit d - 1 stands for degree of freedom d, so 7 is the first three and 63 is all six. It
    // stays 0 until vdm_ABAFil_ReadCouplingOption fills it in.
    int dofmask;
    // Mask with the same bit layout, given to each surface node of a distributing coupling. The
    // kinematic branch of vdm_ABAFil_BuildCouplings writes fixed masks and does not use it.
    int nodemask;
    int orientation;
    // Holds 80 characters and the terminator; snprintf cuts a longer name. It is kept as a name
    // and resolved again when the couplings are built.
    char surface[81];
    // Zero or less means no limit, as each test asks for radius > 0 first.
    double radius;
};

namespace vdm_abafilcouplingimpl
{
// Compares the first n characters only, so with n = 2 both "RE" and "REFNODE" match, while "R"
// does not. The names tested against each other in one chain must therefore differ within their
// first n characters.
bool coupParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

// Straight-line distance from a node to the reference point, used both for the influence radius
// and as raw input for the weights.
double coupDistance(vdm_ABAFil* p, int node, const double ref[3])
{
    double x[3] = {0., 0., 0.};
    vis_ConnectCoordsdv(p->connect, 1, &node, &x);
    double d[3] = {x[0] - ref[0], x[1] - ref[1], x[2] - ref[2]};
    return sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// One node of the coupling element with its two masks, named after the property values 85 and 86
// they are written to. Entry 0 is the reference node, and the order of the entries is also the
// node order of the element.
struct Entry
{
    int node;
    int m85, m86;
    double value; /* distance or weight */
    // Weight given for the node in a node-based surface, 1 otherwise. It multiplies the final
    // weight after the distance formula has been applied.
    double factor;
};

/* the element-surface members as face nodes, face weights for uniform
   weighting */
void coupFaces(vdm_ABAFil* p, const vdm_ABAFilCoupling* c, vis_IdTran* surf, int child,
               int maxnode, const double ref[3], std::vector<Entry>& out)
{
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
    // maxnode is the largest node count of an element, which bounds the nodes of one of its faces.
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
        // One node beyond the radius drops the whole face. The test is strict, so with a radius of
        // 5 a face with nodes at 3, 4 and 5 stays, and one with nodes at 3, 4 and 5.1 goes.
        bool keep = true;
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
            // The state has one row per node, up to p->numnode, so the weights can be read back
            // below by node index.
            vis_ElemChkSetObject(chk, VIS_GRIDFUN, p->gridfun);
            vis_StatePre(state, 4);
            vis_StateDef(state, p->numnode, 1, 0, 0);
            vis_ElemChkFaceWeight(chk, faces, state);
        }
    }
    // The iterator signals its end with index 0, which is no node number since nodes count from 1.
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

// Callback for vsy_DictionaryForEach. It must release with vut_freeMem because
// vdm_ABAFil_ReadCoupling allocates the records with vut_mallocMem.
void endCoupling(void* v)
{
    vut_freeMem(v);
}
} // namespace vdm_abafilcouplingimpl

using namespace vdm_abafilcouplingimpl;

// Frees the records while the dictionary can still reach them, then the dictionary itself.
// Clearing the pointer makes a second call do nothing, and clearing curcoupling keeps a later
// option line from looking up a record that is gone.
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

// Collects the parameters in a local record and copies it to the heap only after the checks, so a
// return on an error leaves the table unchanged. The qualified name is left in curcoupling, which
// is how a following *KINEMATIC or *DISTRIBUTING finds the record to complete.
void vdm_ABAFil_ReadCoupling(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], name[VDM_ABASCAN_TEXTLEN] = "";
    vdm_ABAFilCoupling c;
    // Zero is a meaningful start for each member: no reference node, kinematic weighting, no
    // orientation, an empty surface name and no radius limit.
    memset(&c, 0, sizeof c);
    int hasref = 0, hasradius = 0, surfparam = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        vdm_ABAScanValue(p->reader, i, value);
        if (coupParam(pname, "CONSTRAINTNAME", 2))
            snprintf(name, sizeof name, "%s", value);
        else if (coupParam(pname, "REFNODE", 2))
        {
            hasref = 1;
            vdm_ABAScanKind(p->reader, i, &kind);
            // Kind 1 is an integer label, looked up in the node label table. Any other kind is
            // taken as the name of a node set, of which the first node becomes the reference node.
            if (kind == 1)
            {
                int label = 0;
                vdm_ABAScanIntegerAt(p->reader, i, &label);
                if (p->nodelabels)
                    vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &c.refnode);
                /* a label of no node is logged and counts as no reference
                   node at all */
                if (!c.refnode)
                {
                    vdm_ABAFil_LogBadData(p);
                    hasref = 0;
                }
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
        {
            snprintf(c.surface, sizeof c.surface, "%s", value);
            // Keeps the position of the parameter so that an unknown surface can be logged against
            // it after the loop.
            surfparam = i;
        }
        else if (coupParam(pname, "INFLUENCERADIUS", 2))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &c.radius);
            hasradius = 1;
        }
        else if (coupParam(pname, "ORIENTATION", 2))
        {
            vis_CoordSys* cs = nullptr;
            vdm_ABAFil_FindCoordSys(p, value, &c.orientation, &cs);
            /* an orientation of element nodes gives no direction here */
            void* ps = nullptr;
            if (cs)
                vis_CoordSysGetObject(cs, 1060, &ps);
            if (ps)
            {
                vdm_ABAFil_ReportError(p, 5, "");
                return;
            }
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // One error is reported at most, in the order reference node, constraint name, surface. An
    // influence radius is accepted here in place of a surface name.
    if (!hasref || !name[0] || (!c.surface[0] && !hasradius))
    {
        vdm_ABAFil_ReportError(p, 2, !hasref ? "REF NODE" : !name[0] ? "CONSTRAINT NAME" : "SURFACE");
        return;
    }
    if (!c.refnode || !p->couplings)
        return;
    // This lookup serves the log only. The record is stored even when the surface is unknown so
    // far, because vdm_ABAFil_BuildCouplings looks the name up again after the last reading, when
    // a surface defined further down the deck exists too.
    if (c.surface[0])
    {
        void* sv = nullptr;
        vdm_ABAFil_FindNamed(p, p->surfacenames, c.surface, &sv);
        if (!sv)
            vdm_ABAFil_LogBadValue(p, surfparam);
    }
    char q[256];
    vdm_ABAFil_QualifyName(p, name, q);
    // The cut comes before the lookup, the insert and the copy to curcoupling, so all of them use
    // the same key. Names that agree in their first 80 characters share one entry.
    q[80] = '\0';
    vdm_ABAFilCoupling* rec = (vdm_ABAFilCoupling*)vut_mallocMem(sizeof c);
    if (!rec)
        return;
    *rec = c;
    // A repeated constraint name replaces the earlier definition. The old record leaves the table
    // before it is freed, so the table holds no pointer to freed memory.
    void* old = nullptr;
    vsy_DictionaryLookup(p->couplings, q, &old);
    if (old)
    {
        vsy_DictionaryRemove(p->couplings, q);
        vut_freeMem(old);
    }
    vsy_DictionaryInsert(p->couplings, q, rec);
    snprintf(p->curcoupling, sizeof p->curcoupling, "%s", q);
}

// Completes the coupling named in curcoupling from its option lines; kind 1 is distributing, any
// other value kinematic. The results are gathered in locals and written at the end, so a weighting
// method that is not known leaves the record as it was. Without a current coupling it returns
// before reading a data line.
void vdm_ABAFil_ReadCouplingOption(vdm_ABAFil* p, int kind)
{
    void* v = nullptr;
    if (p->couplings && p->curcoupling[0])
        vsy_DictionaryLookup(p->couplings, p->curcoupling, &v);
    vdm_ABAFilCoupling* c = (vdm_ABAFilCoupling*)v;
    if (!c)
        return;
    // Defaults by kind: a distributing coupling starts as uniform with the first three degrees of
    // freedom of the surface nodes, a kinematic one with all six.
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
                // Zero doubles as "no match" here, which works because the four methods number
                // from 1. "QUADRATIC" matches at m = 2 and gives 3.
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
    // The data lines add up. A line "1, 3" sets bits 0 to 2, giving 7, and a further line "5" has
    // no last value, so it covers 5 alone and adds 16, giving 23. A first value of zero selects
    // all six.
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
        // The lower bound keeps the shift count from going negative, and the upper one confines
        // the mask to six bits.
        for (int d = first; d <= last && d <= 6; d++)
            if (d >= 1)
                mask |= 1 << (d - 1);
    }
    c->weighting = weighting;
    // With no usable data line, all six degrees of freedom are coupled.
    c->dofmask = mask ? mask : 63;
    c->nodemask = nodemask;
}

// Turns each stored record into a property and an element appended after the existing ones. For
// each, it lists the reference node and the surface nodes, works out the weights, then writes
// masks and weights in the same order as the element's nodes. It has to run once the surfaces,
// nodes and elements are complete, as it resolves surface names and measures distances here.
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
    // The comma expression tests the key after the call, and a null key ends the walk. New
    // property and element numbers follow this walk, not necessarily the order in the deck.
    while (vsy_DictionaryNextIter(p->couplings, &key, &v), key)
        defs.push_back({key, (vdm_ABAFilCoupling*)v});
    for (auto& def : defs)
    {
        vdm_ABAFilCoupling* c = def.second;
        void* s = nullptr;
        vdm_ABAFil_FindNamed(p, p->surfacenames, c->surface, &s);
        // Definitions that cannot be resolved are dropped before a property or element number is
        // taken, so they leave no gaps.
        if (!s || c->refnode <= 0 || c->refnode > p->numnode)
            continue;
        vis_IdTran* surf = (vis_IdTran*)s;
        int parent = 0, child = 0, n = 0;
        vis_IdTranGetEntType(surf, &parent, &child);
        vis_IdTranInq(surf, &n);
        double ref[3] = {0., 0., 0.};
        vis_ConnectCoordsdv(p->connect, 1, &c->refnode, &ref);
        std::vector<Entry> entries;
        // The reference node must come first: the weighting loops start at index 1 to leave it
        // out.
        entries.push_back({c->refnode, 0, c->dofmask, 0., 1.});
        // A parent type of 1 marks a surface made of nodes; otherwise its members are element
        // entities of type child.
        bool nodesurf = parent == 1;
        if (nodesurf)
        {
            void* wv = nullptr;
            if (p->nsurfweights)
                vsy_DictionaryLookup(p->nsurfweights, c->surface, &wv);
            int nw = 0;
            if (wv)
                vsy_DblVecCount((vsy_DblVec*)wv, &nw);
            for (int k = 1; k <= n; k++)
            {
                int node = 0;
                vis_IdTranGetId(surf, k, &node);
                if (node <= 0 || node > p->numnode)
                    continue;
                double r = coupDistance(p, node, ref);
                // Nodes are judged one by one here, and one exactly at the radius is left out,
                // while coupFaces keeps a face that just reaches it.
                if (c->radius > 0. && r >= c->radius)
                    continue;
                // The weights are matched by position in the surface, counted from 1. If the
                // surface has three nodes and two weights, the third node keeps 1.
                double f = 1.;
                if (wv && k <= nw)
                    vsy_DblVecGetN((vsy_DblVec*)wv, 1, k, &f);
                // Linear, quadratic and cubic weighting need the distance. For the rest 1 is
                // stored, so a uniform node surface ends up with the factors alone as weights.
                entries.push_back({node, c->nodemask, 0, c->weighting >= 2 ? r : 1., f});
            }
        }
        else
            coupFaces(p, c, surf, child, maxnode, ref, entries);
        size_t k = entries.size();
        if (c->weighting >= 1 && k > 1)
        {
            // Distances are scaled by the largest one among the kept nodes, not by the influence
            // radius. With distances 1 and 2 the nearer node has s2 = 0.5 and gets 0.5 for linear,
            // 0.75 for quadratic and 0.5 for cubic, while the farther one gets 0. If all nodes lie
            // on the reference point, big is 0 and the division is avoided by giving each weight
            // 1. Uniform weights pass through unscaled.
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
        int id = p->numeprop + 1;
        p->numeprop = id;
        vis_EPropDef(e, 10);
        vis_EPropSetId(e, id);
        vsy_HashTableInsert(p->eprops, id, e);
        vdm_ABAFil_NamePart(p->partnames, "COUPLING", def.first.c_str(),
                            p->ininstance ? p->instance : "", id);
        // k includes the reference node, and conn follows the order of entries, which ties each
        // node to its mask and weight by position.
        int el = ++p->numelem;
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
        vis_ConnectSetElemAssoc(p->connect, 32, el, 'L' | 'I' << 8 | 'N' << 16 | 'G' << 24);
        // Two entries describe a kinematic coupling of any size: the first for the reference node,
        // the second for the surface nodes, which all share one mask. No weights are written, and
        // the orientation is stored in this branch alone.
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
        vis_EPropSetValuei(e, 83, (int)count + 1);
        vis_EPropSetValueiv(e, 85, m85.data());
        vis_EPropSetValueiv(e, 86, m86.data());
        vis_EPropSetValuedv(e, 84, w.data());
        vis_ConnectSetElemAssoc(p->connect, 12, el, 1);
    }
}

/* point masses, rotary inertia, springs and dashpots,
 * kinematic and distributing coupling elements, and node systems
 * (*TRANSFORM) of an ABAQUS input deck.
 */
#include "vdm_abafilhist.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vsy_csystem.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_abafilpointimpl
{
// The count n sets how much of a name must match: "EL" passes for ELSET with n = 2, but n = 4
// needs at least "ELSE".
bool ptParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

void ptElemAssoc(vdm_ABAFil* p, vis_IdTran* set, int type, int value)
{
    // A null set is accepted and does nothing, so a property whose element set is unknown is still
    // made but assigned to no element.
    if (set)
        vdm_ABAFil_SetGroupAssoc(p, set, type, value);
}

/* the element set of an ELSET value; null when unknown (not logged) */
vis_IdTran* ptElset(vdm_ABAFil* p, const char* value, char* setname)
{
    snprintf(setname, VDM_ABASCAN_TEXTLEN, "%s", value);
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, p->elsetnames, value, &v);
    return (vis_IdTran*)v;
}

/* the part index coupling elements take: the instance's, or the
   assembly's outside one; 0 when parts are not tracked */
int ptPartId(vdm_ABAFil* p)
{
    // The -1 tells ptShapeCoupling to leave the part of the element alone. It differs from 0,
    // which is what an owner without an entry in partids yields and which does get stored.
    if (!p->partsbydeck || p->inpart || !p->partids)
        return -1;
    int pid = 0;
    const char* owner = p->ininstance && p->curinstance ? p->curinstance->name : p->assembly;
    if (owner[0])
        vsy_IntDictLookup(p->partids, owner, &pid);
    return pid;
}

/* one node of a REF NODE value or of data field i: a label, or the first
   node of a set; 0 with kind 5 for a label that is no node, -1 with kind 4
   for an unknown set */
int ptOneNode(vdm_ABAFil* p, int kind, int label, const char* name)
{
    if (kind == 1)
    {
        int node = 0;
        if (p->nodelabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &node);
        if (node <= 0)
        {
            vdm_ABAFil_ReportError(p, 5, "");
            return 0;
        }
        return node;
    }
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, p->nsetnames, name, &v);
    int node = 0, n = 0;
    if (v)
    {
        // The count is checked before the first member is read, so an empty set is reported in the
        // same way as an unknown one.
        vis_IdTranInq((vis_IdTran*)v, &n);
        if (n > 0)
            vis_IdTranGetId((vis_IdTran*)v, 1, &node);
    }
    if (node <= 0)
    {
        vdm_ABAFil_ReportError(p, 4, name);
        return -1;
    }
    return node;
}

/* a coupling's entries: node, weight, independent and dependent flags */
struct PtEntry
{
    int node;
    double weight;
    int m85, m86;
};

// Writes the entries into the property. count may be smaller than the list, because callers leave
// out a run of equal entries at its end; the element still receives every node through
// ptShapeCoupling.
void ptStoreCoupling(vis_EProp* e, const std::vector<PtEntry>& list, int count, bool weights)
{
    std::vector<int> m85, m86;
    std::vector<double> w;
    for (const PtEntry& en : list)
    {
        m85.push_back(en.m85);
        m86.push_back(en.m86);
        w.push_back(en.weight);
    }
    vis_EPropSetValuei(e, 83, count);
    if (weights)
        vis_EPropSetValuedv(e, 84, w.data());
    vis_EPropSetValueiv(e, 85, m85.data());
    vis_EPropSetValueiv(e, 86, m86.data());
}

/* element el becomes a point element of the entries' nodes */
void ptShapeCoupling(vdm_ABAFil* p, int el, const std::vector<PtEntry>& list)
{
    std::vector<int> conn;
    for (const PtEntry& en : list)
        conn.push_back(en.node);
    vis_ConnectSetTopology(p->connect, el, 0, (int)conn.size(), 0, 0);
    vis_ConnectSetElemNode(p->connect, el, conn.data());
    int pid = ptPartId(p);
    if (pid >= 0)
        vis_ConnectSetElemAssoc(p->connect, 3, el, pid);
}
} // namespace vdm_abafilpointimpl

using namespace vdm_abafilpointimpl;

// Makes a property from the first field of one data line and assigns it to the element set. The
// property is created after the data line is found, so a missing line uses up no property number.
void vdm_ABAFil_Mass(vdm_ABAFil* p)
{
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (ptParam(name, "ELSET", 2))
            set = ptElset(p, value, setname);
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    double m = vdm_ABAFil_FieldReal(p, 0);
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 13, &id);
    if (!e)
        return;
    vis_EPropSetValued(e, 51, m);
    ptElemAssoc(p, set, 2, id);
}

// Builds the same class of property as vdm_ABAFil_Mass, but fills in the six inertia terms of
// value 53 instead of the mass in value 51.
void vdm_ABAFil_RotaryInertia(vdm_ABAFil* p)
{
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int system = 0, hassystem = 0;
    vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (ptParam(name, "ELSET", 2))
            set = ptElset(p, value, setname);
        else if (ptParam(name, "ORIENTATION", 2))
        {
            vdm_ABAFil_FindCoordSys(p, value, &system, nullptr);
            hassystem = 1;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    /* I11, I22, I33, I12, I13, I23 into xx, yy, zz, xy, yz, zx */
    double in[6];
    for (int k = 0; k < 6; k++)
        in[k] = vdm_ABAFil_FieldReal(p, k);
    // The last two fields change places: with I13 = 5 and I23 = 6 the array ends in 6, 5, since yz
    // comes before zx.
    const double v[6] = {in[0], in[1], in[2], in[3], in[5], in[4]};
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 13, &id);
    if (!e)
        return;
    vis_EPropSetValuedv(e, 53, v);
    if (hassystem)
    {
        vis_EPropSetValuei(e, 5, system);
        ptElemAssoc(p, set, 13, system);
    }
    ptElemAssoc(p, set, 2, id);
}

// Springs and dashpots share this reader and differ in the value number that receives the
// constant. The first data line holds the degrees of freedom and the second the constant. Lines
// that are missing leave zeros, and the property is made all the same.
void vdm_ABAFil_SpringDashpot(vdm_ABAFil* p, int dashpot)
{
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int system = 0, hassystem = 0;
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (ptParam(name, "ELSET", 4))
            set = ptElset(p, value, setname);
        else if (ptParam(name, "ORIENTATION", 4))
        {
            vdm_ABAFil_FindCoordSys(p, value, &system, nullptr);
            hassystem = 1;
        }
        else if (ptParam(name, "NONLINEAR", 4) || ptParam(name, "DEPENDENCIES", 4))
        {
            vdm_ABAFil_LogBadParam(p, i);
            return false;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!ok)
        return;
    int dof1 = 0, dof2 = 0;
    double value = 0.;
    if (vdm_ABAFil_NextDataLine(p) > 0)
    {
        dof1 = vdm_ABAFil_FieldInt(p, 0);
        dof2 = vdm_ABAFil_FieldInt(p, 1);
        if (vdm_ABAFil_NextDataLine(p) > 0)
        {
            value = vdm_ABAFil_FieldReal(p, 0);
            // Reads off the remaining data lines without using them.
            while (vdm_ABAFil_NextDataLine(p) > 0)
                ;
        }
    }
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 9, &id);
    if (!e)
        return;
    vis_EPropSetValued(e, dashpot ? 48 : 47, value);
    if (dof1 || dof2)
    {
        vis_EPropSetValuei(e, 49, dof1);
        vis_EPropSetValuei(e, 50, dof2);
    }
    if (hassystem)
        ptElemAssoc(p, set, 4, system);
    ptElemAssoc(p, set, 2, id);
}

// Reshapes existing one-node elements of the set: the node each one has becomes the reference
// node, and the nodes from the data lines follow it. The elements share one property, because
// masks and weights are the same for each and the reference node alone differs.
void vdm_ABAFil_DistributingCoupling(vdm_ABAFil* p)
{
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int setparam = -1;
    vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (ptParam(name, "ELSET", 2))
        {
            set = ptElset(p, value, setname);
            setparam = i;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (setparam < 0)
    {
        vdm_ABAFil_ReportError(p, 2, "ELSET");
        return;
    }
    if (!set)
    {
        vdm_ABAFil_LogBadValue(p, setparam);
        return;
    }
    std::vector<PtEntry> list;
    // Node 0 is a placeholder, replaced by the own node of each element in the loop below.
    list.push_back({0, 0., 0, 63});
    int lines = 0;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // Counted before the line is checked, so a line with bad nodes is logged as bad data and
        // not reported again as missing data.
        lines++;
        std::vector<int> nodes;
        if (vdm_ABAFil_FieldNodes(p, 0, false, nodes) != 1 || nodes.empty())
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        double w = vdm_ABAFil_FieldReal(p, 1);
        // A field that yields several nodes gives each of them the full weight of the line; it is
        // not divided among them.
        for (int node : nodes)
            list.push_back({node, w, 7, 0});
    }
    if (!lines)
        vdm_ABAFil_ReportError(p, 3, "");
    /* trailing coupled nodes of the same weight are one entry repeated */
    int count = (int)list.size();
    // With weights 0, 2, 1, 1, 1 count drops from 5 to 3. Stopping at 2 keeps the first coupled
    // node apart from the reference node, even if its weight is 0 as well.
    while (count > 2 && list[(size_t)count - 1].weight == list[(size_t)count - 2].weight)
        count--;
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 10, &id);
    if (!e)
        return;
    ptStoreCoupling(e, list, count, true);
    int n = 0;
    vis_IdTranInq(set, &n);
    for (int k = 1; k <= n; k++)
    {
        int el = 0;
        vis_IdTranGetId(set, k, &el);
        if (el <= 0 || el > p->numelem)
            continue;
        int nn = 0;
        vis_ConnectNumElemNode(p->connect, el, &nn);
        // The buffer has room for one node, so the nodes are fetched only after the count is known
        // to be 1.
        int ix[1] = {0};
        if (nn == 1)
            vis_ConnectElemNode(p->connect, el, &nn, ix);
        if (nn != 1 || ix[0] <= 0)
        {
            vdm_ABAFil_ReportError(p, 5, "");
            return;
        }
        list[0].node = ix[0];
        // Parameter 22 is raised just around the reshaping of an element that already exists, and
        // lowered again before the next one. vdm_ABAFil_KinematicCoupling appends a new element
        // and calls ptShapeCoupling without it.
        vis_ConnectSetParami(p->connect, 22, 1);
        ptShapeCoupling(p, el, list);
        vis_ConnectSetParami(p->connect, 22, 0);
    }
    ptElemAssoc(p, set, 2, id);
}

// Gathers the reference node and the coupled nodes with their masks, then appends one new element
// with its own property. Nodes are resolved while reading, so one that is not found ends the call
// before a property or element number is taken.
void vdm_ABAFil_KinematicCoupling(vdm_ABAFil* p)
{
    int ref = 0, system = 0, hasref = 0;
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (ptParam(name, "REFNODE", 2))
        {
            hasref = 1;
            int kind = 0, label = 0;
            vdm_ABAScanKind(p->reader, i, &kind);
            if (kind == 1)
                vdm_ABAScanIntegerAt(p->reader, i, &label);
            /* a set of the assembly is found under the assembly's own name */
            ref = ptOneNode(p, kind, label, value);
            // ptOneNode has already reported the failure, so false just stops the reading.
            return ref > 0;
        }
        if (ptParam(name, "ORIENTATION", 2))
        {
            vis_CoordSys* cs = nullptr;
            vdm_ABAFil_FindCoordSys(p, value, &system, &cs);
            /* an orientation of element nodes has no direction here */
            void* ps = nullptr;
            if (cs)
                vis_CoordSysGetObject(cs, 1060, &ps);
            if (ps)
            {
                vdm_ABAFil_ReportError(p, 5, "");
                return false;
            }
            return true;
        }
        vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!ok)
        return;
    if (!hasref)
    {
        vdm_ABAFil_ReportError(p, 2, "REF NODE");
        return;
    }
    std::vector<PtEntry> list;
    list.push_back({ref, 0., 0, 63});
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        int kind = vdm_ABAFil_FieldKind(p, 0);
        char name[VDM_ABASCAN_TEXTLEN] = "";
        int node = 0;
        if (kind == 3)
        {
            vdm_ABAScanText(p->reader, 0, name);
            /* a text that names no set is a node of an instance */
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->nsetnames, name, &v);
            if (!v && strchr(name, '.'))
                vdm_ABAFil_NodeIndex(p, &node, 0);
        }
        // Skipped when the instance lookup above found a node. Otherwise a text goes in as a set
        // name with label 0, and anything else as an integer label.
        if (node <= 0)
            node = ptOneNode(p, kind == 3 ? 3 : 1, kind == 3 ? 0 : vdm_ABAFil_FieldInt(p, 0),
                             name);
        if (node <= 0)
            return;
        // A missing last value means a single degree of freedom: first 2 alone gives the mask 2,
        // while 1 to 3 gives 7. Values outside 1 to 6 set no bit.
        int first = vdm_ABAFil_FieldInt(p, 1), last = vdm_ABAFil_FieldInt(p, 2);
        if (last == 0)
            last = first;
        int flags = 0;
        for (int d = first; d <= last; d++)
            if (d >= 1 && d <= 6)
                flags |= 1 << (d - 1);
        list.push_back({node, 0., 0, flags});
    }
    /* entries up to the last one whose flags change; the first coupled
       node always counts */
    int count = 1;
    for (size_t k = 1; k < list.size(); k++)
        if (k == 1 || list[k].m86 != list[k - 1].m86)
            count = (int)k + 1;
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 10, &id);
    if (!e)
        return;
    ptStoreCoupling(e, list, count, false);
    int el = ++p->numelem;
    ptShapeCoupling(p, el, list);
    vis_ConnectSetElemAssoc(p->connect, 8, el, 0);
    vis_ConnectSetElemAssoc(p->connect, 0, el, 10);
    vis_ConnectSetElemAssoc(p->connect, 12, el, 0);
    vis_ConnectSetElemAssoc(p->connect, 2, el, id);
    vis_ConnectSetElemAssoc(p->connect, 4, el, system);
    vdm_ABAFil_NamePart(p->partnames, "KINEMATICCOUPLING", "", p->ininstance ? p->instance : "",
                        id);
}

// Defines a coordinate system from two points and assigns it to each node of the set. All checks
// and the data line come first, so a rejected keyword takes no coordinate system number.
void vdm_ABAFil_Transform(vdm_ABAFil* p)
{
    vis_IdTran* set = nullptr;
    int hasset = 0, type = 1;
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (ptParam(name, "NSET", 4))
        {
            hasset = 1;
            snprintf(setname, sizeof setname, "%s", value);
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->nsetnames, value, &v);
            set = (vis_IdTran*)v;
        }
        else if (ptParam(name, "TYPE", 4))
        {
            // The first letter decides, in upper case. Without a TYPE parameter the system stays
            // rectangular, type 1.
            if (value[0] == 'R')
                type = 1;
            else if (value[0] == 'C')
                type = 2;
            else if (value[0] == 'S')
                type = 3;
            else
            {
                vdm_ABAFil_LogBadValue(p, i);
                return false;
            }
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!ok)
        return;
    if (!hasset)
    {
        vdm_ABAFil_ReportError(p, 2, "NSET");
        return;
    }
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 1, setname);
        return;
    }
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    double a[3], b[3];
    for (int k = 0; k < 3; k++)
    {
        a[k] = vdm_ABAFil_FieldReal(p, k);
        b[k] = vdm_ABAFil_FieldReal(p, 3 + k);
    }
    vsy_CSystem* g = p->csysgen;
    // The system is numbered and stored in the deck that vdm_ABAFil_DeckOf returns, while the node
    // set, the node range and the connectivity are those of p.
    vdm_ABAFil* d = vdm_ABAFil_DeckOf(p);
    vis_CoordSys* cs = vis_CoordSysBegin();
    // cs may exist even though the generator does not, so it has to be released on this path.
    if (!g || !cs)
    {
        if (cs)
            vis_CoordSysEnd(cs);
        return;
    }
    vsy_CSystemDefAxis(g, type, a, b);
    int t = 0;
    double origin[3], triad[9];
    vsy_CSystemGetOriginTriad(g, &t, origin, triad);
    // The generator belongs to p and is reused, so it is set back to type 1 here. This must follow
    // the copy of origin and triad, which would otherwise describe the reset system.
    vsy_CSystemDef(g, 1);
    vis_CoordSysDef(cs, type);
    vis_CoordSysSetOriginTriad(cs, origin, triad);
    int id = ++d->numcoordsys;
    vis_CoordSysSetId(cs, id);
    vsy_HashTableInsert(d->coordsys, id, cs);
    int n = 0;
    vis_IdTranInq(set, &n);
    for (int k = 1; k <= n; k++)
    {
        int node = 0;
        vis_IdTranGetId(set, k, &node);
        if (node > 0 && node <= p->numnode)
            vis_ConnectSetNodeAssoc(p->connect, 4, node, id);
    }
}
