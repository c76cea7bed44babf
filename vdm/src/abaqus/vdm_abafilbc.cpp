/* vdm_abafilbc.cpp - restraints and constraint equations of an ABAQUS
 * input deck: *BOUNDARY, *RETAINED NODAL DOFS, *BASE MOTION, *EQUATION,
 * *MPC. Restraint cases form a chain: a step that changes the restraints
 * gets a new case holding the previous one and its own constraints,
 * unless OP=NEW starts afresh.
 */
#include "vdm_abafil.h"
#include "vdm_abafilhist.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <vector>

namespace vdm_abafilbcimpl
{
void upper(char* s)
{
    // toupper takes an int in the unsigned char range or EOF; without the cast, a byte above 127
    // in the deck would reach it as a negative number on platforms where char is signed.
    for (; *s; s++)
        *s = (char)toupper((unsigned char)*s);
}

// Looks a restraint case up by its positive id. Ids of zero and below give null without a lookup,
// so callers holding the signed p->rcid must pass its absolute value.
vis_RCase* rcaseAt(vdm_ABAFil* p, int id)
{
    void* v = nullptr;
    if (id > 0)
        vsy_HashTableLookup(p->rcases, id, &v);
    return (vis_RCase*)v;
}

// Puts rc into the deck's table under id, and the table's users own it from then on. A different
// case already held under that id is ended first, since its pointer would otherwise be lost; the
// comparison with rc keeps a case that is stored again from being ended.
void storeRCase(vdm_ABAFil* p, vis_RCase* rc, int id)
{
    vis_RCaseSetId(rc, id);
    vis_RCase* old = rcaseAt(p, id);
    if (old && old != rc)
        vis_RCaseEnd(old);
    vsy_HashTableInsert(p->rcases, id, rc);
}

/* a copy of case c with the constraints of n added, stored as id */
void storeCopyPlus(vdm_ABAFil* p, vis_RCase* c, vis_RCase* n, int id)
{
    // n is consumed on both paths: its constraints are merged into m and it is ended, or it is
    // ended at once when no case can be made. c is only read, so earlier steps that refer to its
    // id keep their restraints. A null c gives a case with n's constraints alone.
    vis_RCase* m = vis_RCaseBegin();
    if (!m)
    {
        vis_RCaseEnd(n);
        return;
    }
    if (c)
        vis_RCaseCopy(m, c);
    vis_RCaseAdd(m, n);
    vis_RCaseEnd(n);
    storeRCase(p, m, id);
}

/* The new case n folded into the chain (retained: *RETAINED NODAL DOFS). */
void foldRCase(vdm_ABAFil* p, vis_RCase* n, bool retained, bool opnew)
{
    int any = 0;
    vis_RCaseAnyCon(n, &any);
    if (!any)
    {
        // A keyword that restrained nothing makes no case. If it said OP=NEW while a chain exists,
        // that wish is kept in rcnew, which the next keyword with real constraints clears.
        vis_RCaseEnd(n);
        if (!retained && opnew && p->rcid != 0)
            p->rcnew = 1;
        return;
    }
    p->rcnew = 0;
    int a = p->rcid < 0 ? -p->rcid : p->rcid;
    vis_RCase* c = rcaseAt(p, a);
    if (p->rcid == 0)
    {
        storeRCase(p, n, 1);
        p->rcid = -1;
    }
    else if (opnew && !retained)
    {
        // OP=NEW stores n by itself under the next id, so nothing of case a carries over. With
        // rcid 2 or -2 the new case is 3.
        storeRCase(p, n, a + 1);
        p->rcid = -(a + 1);
    }
    else if (p->rcid < 0 && (retained || p->rcid < -1) && c)
    {
        // An open case grows in place. Case 1 does so only for retained degrees of freedom; an
        // ordinary restraint takes the copying branch below while rcid is -1.
        vis_RCaseAdd(c, n);
        vis_RCaseEnd(n);
    }
    else
    {
        /* the model's case 1 stays as the model data gave it */
        storeCopyPlus(p, c, n, a + 1);
        p->rcid = -(a + 1);
    }
}

// One named restraint and the degrees of freedom it stands for, as deck numbers that still have to
// go through vdm_ABAFil_DofTag. Rows with fewer than six are filled up with zeros, which the
// reader skips.
struct BoundaryType
{
    const char* name;
    int dofs[6];
};

// Names are matched on their first three characters, so a new row must differ from the others
// within those. NOOVAL and NODEFORM are recognised but hold no degree of freedom, so their lines
// restrain nothing.
const BoundaryType boundaryTypes[] = {
    {"XSYMM", {1, 5, 6}},  {"YSYMM", {2, 4, 6}},
    {"ZSYMM", {3, 4, 5}},  {"ENCASTRE", {1, 2, 3, 4, 5, 6}},
    {"PINNED", {1, 2, 3}}, {"XASYMM", {2, 3, 4}},
    {"YASYMM", {1, 3, 5}}, {"ZASYMM", {1, 2, 6}},
    {"NOWARP", {7}},       {"NOOVAL", {0}},
    {"NODEFORM", {0}},
};

/* the kit tags of dofs first..last; false when one lies outside 1..12 */
bool dofTags(int first, int last, std::vector<int>& tags)
{
    tags.clear();
    for (int d = first; d <= last; d++)
    {
        if (d < 1 || d > 12)
            return false;
        // A number within 1..12 that has no kit tag is dropped without failing the range: 9..11
        // gives tags 8 and 7, as 10 has none.
        int t = vdm_ABAFil_DofTag(d);
        if (t)
            tags.push_back(t);
    }
    return true;
}

/* the node set of a base name, null when there is none; its name into
   setname */
vis_IdTran* baseSet(vdm_ABAFil* p, const char* base, char setname[VDM_ABASCAN_TEXTLEN + 16])
{
    // The prefix keeps base sets apart from a deck set of the same name in the one dictionary:
    // base B1 is kept as BASENAME=B1. *BOUNDARY and *BASE MOTION both build the name here, so they
    // agree on it.
    snprintf(setname, VDM_ABASCAN_TEXTLEN + 16, "BASENAME=%s", base);
    void* v = nullptr;
    vsy_DictionaryLookup(p->nsetnames, setname, &v);
    return (vis_IdTran*)v;
}

/* the nodes of a restraint line's field 0: 1 resolved, 0 when the line
   is logged and passed over, -1 when the keyword ends (code 4) */
int restraintNodes(vdm_ABAFil* p, std::vector<int>& nodes)
{
    // The two failures weigh differently: an integer label that no node has costs one line, while
    // a field that names neither a node nor a set ends the keyword.
    int r = vdm_ABAFil_FieldNodes(p, 0, true, nodes);
    if (r == -1)
    {
        vdm_ABAFil_LogBadData(p);
        return 0;
    }
    if (r < 0)
    {
        vdm_ABAFil_ReportError(p, 4, nullptr);
        return -1;
    }
    return 1;
}

// *EQUATION and *MPC share one constraint case with id 1, made by whichever comes first. Making it
// also sets mcid and hasmpc, so these are set even when no line of the keyword is stored. Null
// means the case could not be made.
vis_MCase* mpcCase(vdm_ABAFil* p)
{
    void* v = nullptr;
    vsy_HashTableLookup(p->mcases, 1, &v);
    if (v)
        return (vis_MCase*)v;
    vis_MCase* m = vis_MCaseBegin();
    if (!m)
        return nullptr;
    vis_MCaseSetId(m, 1);
    vsy_HashTableInsert(p->mcases, 1, m);
    p->mcid = 1;
    p->hasmpc = 1;
    return m;
}

/* INPUT= of *EQUATION and *MPC; false when the file failed */
bool inputParams(vdm_ABAFil* p)
{
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (strncmp(name, "INPUT", 2) == 0)
                             {
                                 if (!vdm_ABAFil_OpenInput(p, value))
                                     return false;
                             }
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    return true;
}

// Sets the error code on the reader and reports the text; the caller still has to return by
// itself.
void baseMotionFail(vdm_ABAFil* p, const char* text)
{
    p->ierr = 12;
    vut_reportError("vdm_ABAFilOpen", SYS_ERROR_FORMAT, text);
}

/* the members of a set that are entities 1..limit */
int setMembers(void* v, int limit, std::vector<int>& out)
{
    vis_IdTran* t = (vis_IdTran*)v;
    int n = 0;
    vis_IdTranInq(t, &n);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(t, k, &id);
        if (id > 0 && id <= limit)
            out.push_back(id);
    }
    return 1;
}
} // namespace vdm_abafilbcimpl

using namespace vdm_abafilbcimpl;

int vdm_ABAFil_FieldKind(vdm_ABAFil* p, int i)
{
    int k = 0;
    vdm_ABAScanKind(p->reader, i, &k);
    return k;
}

double vdm_ABAFil_FieldReal(vdm_ABAFil* p, int i)
{
    double v = 0.;
    vdm_ABAScanDouble(p->reader, i, &v);
    return v;
}

int vdm_ABAFil_FieldInt(vdm_ABAFil* p, int i)
{
    /* an integer written as a real, as "1." */
    if (vdm_ABAFil_FieldKind(p, i) == 4)
    {
        double d = vdm_ABAFil_FieldReal(p, i);
        // The range test comes before the cast because converting a double that does not fit an
        // int is undefined. "3." gives 3, 3.7 is cut to 3, and 5e9 gives 0.
        return d >= -2e9 && d <= 2e9 ? (int)d : 0;
    }
    int v = 0;
    vdm_ABAScanInteger(p->reader, i, &v);
    return v;
}

int vdm_ABAFil_DofTag(int dof)
{
    // Indexed by the deck's number: 1 to 6 keep their value, 7 becomes 9, 8 becomes 10, 9 becomes
    // 8 and 11 becomes 7. Zeros at 10 and 12 mark numbers that are accepted but have no tag.
    static const int tags[13] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 8, 0, 7, 0};
    return dof >= 1 && dof <= 12 ? tags[dof] : 0;
}

// Guard for keywords that make sense only inside a step; it reports code 7 itself, so a caller
// just returns on false.
bool vdm_ABAFil_InStep(vdm_ABAFil* p)
{
    if (p->instep)
        return true;
    vdm_ABAFil_ReportError(p, 7, nullptr);
    return false;
}

/* nodes (elems 0) or elements (1) named by data field i */
static int vdm_ABAFil_FieldEntities(vdm_ABAFil* p, int i, bool inst, int elems,
                                    std::vector<int>& out)
{
    // Fills out with indices into the mesh, not with deck labels. The result is 1 when the field
    // was resolved, -1 for an integer label that is not defined, and -2 for a field that names
    // nothing usable. After a negative result out is empty.
    out.clear();
    int kind = vdm_ABAFil_FieldKind(p, i);
    if (kind == 1)
    {
        int index = 0;
        vsy_IntHash* labels = elems ? p->elemlabels : p->nodelabels;
        // The table is asked for through vdm_ABAFil_Labels because labels may still wait in the
        // reader's mirrors; a direct lookup could miss a node that is defined.
        if (labels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, labels), vdm_ABAFil_FieldInt(p, i), &index);
        if (index <= 0)
            return -1;
        out.push_back(index);
        return 1;
    }
    if (kind != 3)
        return -2;
    char text[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanText(p->reader, i, text);
    void* v = nullptr;
    // A text is tried as a set name first, so a set wins over an instance-qualified label spelled
    // the same way. The label is tried only when the caller allows it through inst.
    vdm_ABAFil_FindNamed(p, elems ? p->elsetnames : p->nsetnames, text, &v);
    if (v)
        return setMembers(v, elems ? p->numelem : p->numnode, out);
    if (!inst)
        return -2;
    int index = 0;
    if (elems)
        vdm_ABAFil_ElemIndex(p, &index, i);
    else
        vdm_ABAFil_NodeIndex(p, &index, i);
    if (index <= 0)
        return -2;
    out.push_back(index);
    return 1;
}

int vdm_ABAFil_FieldNodes(vdm_ABAFil* p, int i, bool instnode, std::vector<int>& nodes)
{
    return vdm_ABAFil_FieldEntities(p, i, instnode, 0, nodes);
}

int vdm_ABAFil_FieldElems(vdm_ABAFil* p, int i, bool instelem, std::vector<int>& elems)
{
    return vdm_ABAFil_FieldEntities(p, i, instelem, 1, elems);
}

// Gathers all data lines into one new case and folds that into the chain at the end. A line gives
// either a range of degrees of freedom with a value or a named restraint type. With BASENAME, the
// restrained nodes are also collected in a base set from which *BASE MOTION can later take its
// nodes.
void vdm_ABAFil_Boundary(vdm_ABAFil* p)
{
    bool opnew = false;
    char base[VDM_ABASCAN_TEXTLEN] = "";
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char* value)
                         {
                             if (name[0] == 'O')
                                 opnew = value[0] == 'N';
                             else if (strcmp(name, "BASENAME") == 0)
                                 snprintf(base, sizeof base, "%s", value);
                             else
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    vis_RCase* rc = vis_RCaseBegin();
    if (!rc)
        return;
    vis_IdTran* baseset = nullptr;
    std::set<int> members;
    if (base[0])
    {
        char setname[VDM_ABASCAN_TEXTLEN + 16];
        baseset = baseSet(p, base, setname);
        if (!baseset && (baseset = vis_IdTranBegin()) != nullptr)
        {
            vis_IdTranSetName(baseset, setname);
            vis_IdTranSetEntType(baseset, 1, 0);
            vsy_DictionaryInsert(p->nsetnames, setname, baseset);
            // The same set object is entered by name and by its new id, so nodes added further
            // down show up under both.
            vsy_HashTableInsert(p->nsets, ++p->numnset, baseset);
        }
        if (p->instep)
            p->basemotion = 1;
    }
    std::vector<int> nodes, tags;
    for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
    {
        int kind = vdm_ABAFil_FieldKind(p, 1);
        double value = 0.;
        if (kind == 1 || kind == 4)
        {
            // An empty last field reads as 0 and means the first alone: "7, 2" restrains degree 2
            // of node 7, and "7, 1, 3" restrains 1 to 3 with value 0.
            int first = vdm_ABAFil_FieldInt(p, 1), last = vdm_ABAFil_FieldInt(p, 2);
            if (last == 0)
                last = first;
            value = vdm_ABAFil_FieldReal(p, 3);
            if (!dofTags(first, last, tags))
            {
                /* a degree of freedom the solver does not know */
                vdm_ABAFil_LogBadData(p);
                continue;
            }
        }
        else if (kind == 3)
        {
            char text[VDM_ABASCAN_TEXTLEN];
            vdm_ABAScanText(p->reader, 1, text);
            upper(text);
            const BoundaryType* type = nullptr;
            // Only three characters are compared, so shortened or longer spellings are taken too:
            // "ENC" and "ENCASTRE" give the same row.
            for (const BoundaryType& b : boundaryTypes)
                if (strncmp(text, b.name, 3) == 0)
                {
                    type = &b;
                    break;
                }
            if (!type)
            {
                // An unknown type name ends the whole keyword. The case is ended without being
                // folded, so the lines read before it are lost as well.
                vdm_ABAFil_ReportError(p, 5, nullptr);
                vis_RCaseEnd(rc);
                return;
            }
            tags.clear();
            for (int d : type->dofs)
                if (d && vdm_ABAFil_DofTag(d))
                    tags.push_back(vdm_ABAFil_DofTag(d));
        }
        else
            continue;
        // Type 2 is used when a value is prescribed, and with BASENAME even at value 0. A plain
        // line such as "7, 1, 3" gives type 1, and "7, 1, 1, 0.5" gives type 2.
        int ctype = base[0] || value != 0. ? 2 : 1;
        int r = restraintNodes(p, nodes);
        if (r == 0)
            continue;
        if (r < 0)
        {
            vis_RCaseEnd(rc);
            return;
        }
        for (int node : nodes)
        {
            for (int tag : tags)
                vis_RCaseSetSPCdv(rc, node, tag, ctype, &value, 0);
            // The members set lets a node named on several lines of this keyword enter the base
            // set once.
            if (baseset && members.insert(node).second)
                vis_IdTranAddId(baseset, node);
        }
    }
    // foldRCase takes rc over, so it is not ended here. The early returns above must end it
    // themselves.
    foldRCase(p, rc, false, opnew);
}

// Works like *BOUNDARY, but its constraints are type 2 with value zero, and the fold is told they
// are retained: they join an open case in place, case 1 included, and do not touch rcnew.
void vdm_ABAFil_RetainedDofs(vdm_ABAFil* p)
{
    vdm_ABAFil_ForParams(p,
                         [&](int i, const char* name, const char*)
                         {
                             if (strncmp(name, "SORTED", 4) != 0)
                                 vdm_ABAFil_LogBadParam(p, i);
                             return true;
                         });
    vis_RCase* rc = vis_RCaseBegin();
    if (!rc)
        return;
    std::vector<int> nodes, tags;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // With no first degree of freedom the line retains 1 to 6; "4, 3" retains 3 alone, and "4,
        // 1, 3" retains 1 to 3.
        int first = vdm_ABAFil_FieldInt(p, 1), last = vdm_ABAFil_FieldInt(p, 2);
        /* an empty last degree of freedom retains the first, as in
         *BOUNDARY */
        if (first == 0)
            first = 1, last = 6;
        else if (last == 0)
            last = first;
        if (!dofTags(first, last, tags))
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        int r = restraintNodes(p, nodes);
        if (r == 0)
            continue;
        if (r < 0)
        {
            vis_RCaseEnd(rc);
            return;
        }
        double zero = 0.;
        for (int node : nodes)
            for (int tag : tags)
                vis_RCaseSetSPCdv(rc, node, tag, 2, &zero, 0);
    }
    foldRCase(p, rc, true, false);
}

// Puts a prescribed motion on the nodes of a base, in the restraint case of the current step. It
// therefore needs an open step and a case made before it. The nodes come from the BASENAME set or,
// without one, from the restraints of an earlier frequency step.
void vdm_ABAFil_BaseMotion(vdm_ABAFil* p)
{
    if (!vdm_ABAFil_InStep(p))
        return;
    void* v = nullptr;
    vsy_ListLookup(p->steps, p->numstep, &v);
    if (!v)
        return;
    if (p->rcid == 0)
    {
        baseMotionFail(p, "No BOUNDARY defined");
        return;
    }
    vis_RCase* rc = nullptr;
    // An open case is changed in place. A closed one may serve earlier steps, so its constraints
    // go into a new case with the next id: rcid 2 makes case 3 and leaves rcid at -3.
    if (p->rcid < 0)
        rc = rcaseAt(p, -p->rcid);
    else
    {
        rc = vis_RCaseBegin();
        if (!rc)
            return;
        vis_RCase* c = rcaseAt(p, p->rcid);
        if (c)
            vis_RCaseAdd(rc, c);
        storeRCase(p, rc, p->rcid + 1);
        p->rcid = -(p->rcid + 1);
    }
    if (!rc)
        return;
    // These defaults hold when the parameter is missing: an acceleration, the real part, factor 1
    // and no curve. DOF has no default, which is why havedof is tracked.
    int dof = 0, havedof = 0, dot = 2, mode = 1, tid = 0;
    double scale = 1.0;
    char base[VDM_ABASCAN_TEXTLEN] = "";
    if (!vdm_ABAFil_ForParams(
            p,
            [&](int i, const char* name, const char* value)
            {
                if (strcmp(name, "DOF") == 0)
                {
                    char rest = 0;
                    // The %c catches text left after the number: "3" converts one item and is
                    // taken, "3x" converts two and is refused.
                    if (sscanf(value, "%d%c", &dof, &rest) != 1 || dof < 1 || dof > 12)
                    {
                        baseMotionFail(p, "Invalid BASEMOTION DOF");
                        return false;
                    }
                    havedof = 1;
                }
                else if (strcmp(name, "SCALE") == 0)
                {
                    char rest = 0;
                    if (sscanf(value, "%le%c", &scale, &rest) != 1)
                    {
                        baseMotionFail(p, "Invalid BASEMOTION SCALE");
                        return false;
                    }
                }
                else if (strcmp(name, "BASENAME") == 0)
                    snprintf(base, sizeof base, "%s", value);
                else if (strcmp(name, "AMPLITUDE") == 0)
                    vdm_ABAFil_MakeCurveName(p, value, "AMPLITUDE", &tid, nullptr);
                else if (strcmp(name, "TYPE") == 0)
                {
                    if (strcmp(value, "DISPLACEMENT") == 0)
                        dot = 0;
                    else if (strcmp(value, "VELOCITY") == 0)
                        dot = 1;
                    else if (strcmp(value, "ACCELERATION") == 0)
                        dot = 2;
                    else
                        vdm_ABAFil_LogBadValue(p, i);
                }
                else if (strcmp(name, "REAL") == 0)
                    mode = 1;
                else if (strcmp(name, "IMAGINARY") == 0)
                    mode = 3;
                else
                    vdm_ABAFil_LogBadParam(p, i);
                return true;
            }))
        return;
    if (!havedof)
    {
        vdm_ABAFil_ReportError(p, 2, "DOF");
        return;
    }
    std::vector<int> nodes;
    if (base[0])
    {
        char setname[VDM_ABASCAN_TEXTLEN + 16];
        vis_IdTran* s = baseSet(p, base, setname);
        if (!s)
        {
            baseMotionFail(p, "Invalid BASEMOTION BASENAME");
            return;
        }
        setMembers(s, p->numnode, nodes);
    }
    else
    {
        /* the nodes restrained in that degree of freedom by the earliest
           frequency step */
        vis_SProp* freq = nullptr;
        // Steps are searched in deck order and the loop stops at the first match, so a later
        // frequency step with other restraints has no influence.
        for (int k = 1; k <= p->numstep && !freq; k++)
        {
            void* s = nullptr;
            vsy_ListLookup(p->steps, k, &s);
            int stype = 0;
            if (s)
                vis_SPropInq((vis_SProp*)s, &stype);
            if (stype == 2 || stype == 5)
                freq = (vis_SProp*)s;
        }
        if (!freq)
        {
            baseMotionFail(p, "No FREQUENCY step found");
            return;
        }
        int flag = 0, rid = 0;
        // Value 8 of the step is used as the id of its restraint case. If it is not set, rid stays
        // 0, the lookup gives null and the node loop does not run.
        vis_SPropValueFlag(freq, 8, &flag);
        if (flag)
            vis_SPropValueInteger(freq, 8, &rid);
        vis_RCase* fc = rcaseAt(p, rid);
        for (int node = 1; fc && node <= p->numnode; node++)
        {
            int num = 0, tags[31];
            vis_RCaseSPCTag(fc, node, &num, tags);
            for (int k = 0; k < num; k++)
                if (tags[k] == dof)
                {
                    nodes.push_back(node);
                    break;
                }
        }
    }
    // The mode belongs to the case and governs the writes that follow, so it is set before them.
    // The case stays in the chain, so the mode goes back to 1 at the end; otherwise constraints
    // added later could land in the imaginary part.
    vis_RCaseSetComplexMode(rc, mode);
    for (int node : nodes)
    {
        vis_RCaseSetSPCdv(rc, node, dof, 2, &scale, 0);
        vis_RCaseSetSPCDot(rc, node, dof, dot);
        if (tid)
        {
            int tids[2] = {tid, tid};
            vis_RCaseSetSPCTId(rc, node, dof, tids);
        }
    }
    vis_RCaseSetComplexMode(rc, 1);
}

// An equation is a line with its term count, followed by terms of three fields (node or set,
// degree of freedom, coefficient) that may run over several lines. With a count of 3, a line of
// six fields brings counted to 2 and the next line's first three fields complete it.
void vdm_ABAFil_Equation(vdm_ABAFil* p)
{
    if (!inputParams(p))
        return;
    vis_MCase* mc = mpcCase(p);
    if (!mc)
        return;
    // Parallel arrays, one entry a term: node index, degree of freedom, coefficient. They must
    // grow together, as the size of ix is passed as the length of all three.
    std::vector<int> ix, ig, nodes;
    std::vector<double> c;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        int nterms = vdm_ABAFil_FieldInt(p, 0);
        if (nterms <= 0)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        ix.clear();
        ig.clear();
        c.clear();
        int counted = 0;
        bool bad = false, ended = false;
        while (counted < nterms)
        {
            int nt = vdm_ABAFil_NextDataLine(p);
            if (nt <= 0)
            {
                ended = true;
                break;
            }
            for (int f = 0; f < nt && counted < nterms; f += 3, counted++)
            {
                int dof = vdm_ABAFil_FieldInt(p, f + 1);
                double coef = vdm_ABAFil_FieldReal(p, f + 2);
                if (dof < 1 || dof > 12)
                {
                    // The equation is given up, but its terms are still counted, so that its
                    // remaining lines are not taken for the count line of the next equation.
                    bad = true;
                    continue;
                }
                int r = vdm_ABAFil_FieldNodes(p, f, false, nodes);
                if (r < 0)
                {
                    vdm_ABAFil_LogBadData(p);
                    continue;
                }
                // A set stands for one term per member, all with the same degree of freedom and
                // coefficient, so the stored equation can have more terms than nterms.
                for (int node : nodes)
                {
                    ix.push_back(node);
                    ig.push_back(dof);
                    c.push_back(coef);
                }
            }
            if (bad)
                vdm_ABAFil_LogBadData(p);
        }
        // The keyword's lines have run out, so there is nothing further to read and the incomplete
        // equation is not stored.
        if (ended)
        {
            /* the equation's terms stop short of its count */
            vdm_ABAFil_LogBadData(p);
            return;
        }
        if (bad || ix.empty())
            continue;
        // Numbered only once it is certain to be stored, so passed-over equations leave no gaps.
        // *MPC draws from the same counter, which keeps ids distinct in the shared case.
        p->numequation++;
        vis_MCaseSetMPCdv(mc, p->numequation, (int)ix.size(), ix.data(), ig.data(), c.data(), 0.);
    }
}

// Stores a line as a constraint between two nodes when its first field is one of four names. These
// must match in full, unlike the types of *BOUNDARY, though case does not matter.
void vdm_ABAFil_Mpc(vdm_ABAFil* p)
{
    if (!inputParams(p))
        return;
    vis_MCase* mc = mpcCase(p);
    if (!mc)
        return;
    static const struct
    {
        const char* name;
        int type;
    } kinds[] = {{"TIE", 2}, {"PIN", 3}, {"LINK", 4}, {"BEAM", 5}};
    std::vector<int> all, nodes;
    for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
    {
        char text[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanText(p->reader, 0, text);
        upper(text);
        int type = 0;
        for (const auto& k : kinds)
            if (strcmp(text, k.name) == 0)
                type = k.type;
        bool bad = type == 0;
        all.clear();
        for (int f = 1; f < nt && !bad; f++)
        {
            int kind = vdm_ABAFil_FieldKind(p, f);
            // Empty fields, such as those a trailing comma leaves, do not count as errors.
            if (kind == 0)
                continue;
            int r = vdm_ABAFil_FieldNodes(p, f, false, nodes);
            if (r == -1)
                bad = true;
            all.insert(all.end(), nodes.begin(), nodes.end());
        }
        /* a constraint joins two nodes; other counts are not stored */
        if (bad || all.size() != 2)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        p->numequation++;
        vis_MCaseSetCon(mc, p->numequation, type, all.data());
    }
}
