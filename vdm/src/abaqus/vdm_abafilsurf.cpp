/* vdm_abafilsurf.cpp - surfaces of an ABAQUS input deck: element-face and
 * element-edge surfaces of *SURFACE and *SURFACE DEFINITION, node surfaces
 * with weight factors, and analytic surfaces.
 */
#include "vdm_abafil.h"

#include "vdm_abascan.h"
#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_vector.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <vector>

namespace vdm_abafilsurfimpl
{
/* the mesh face of ABAQUS face label S1..S6 by shape; 0 none */
const int faceTable[8][6] = {
    {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0}, {1, 2, 3, 4, 0, 0},
    {1, 2, 4, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 5, 4, 0}, {1, 2, 3, 6, 4, 5},
};

// Gives the topological dimension that vdm_ABAFil_DefSurfaceGroup starts from before it lowers it
// for a face or edge label. A shape outside the listed ones, including the 0 that surfShape starts
// with, has dimension 0.
int surfShapeDim(int shape)
{
    switch (shape)
    {
    case 1:
        return 1;
    case 2:
    case 3:
    case 8:
        return 2;
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
        return 3;
    default:
        return 0;
    }
}

// The shape code serves two purposes: surfShapeDim turns it into a dimension, and surfElementLines
// uses it as the row of faceTable. The three other topology values are required by the call and
// are dropped.
int surfShape(vdm_ABAFil* p, int el)
{
    int shape = 0, mi = 0, mj = 0, mk = 0;
    vis_ConnectTopology(p->connect, el, &shape, &mi, &mj, &mk);
    return shape;
}

/* A face label: kind 1 face, 2 edge, 0 SPOS/SNEG; -1 when there is none,
   -2 when it is not understood. */
int surfFaceLabel(const char* t, int* no)
{
    *no = 0;
    // A blank label is a case of its own and not an error. The caller then takes whole elements or
    // their free faces, depending on the keyword.
    if (!t[0])
        return -1;
    if (strcmp(t, "SPOS") == 0 || strcmp(t, "SNEG") == 0)
    {
        *no = 1;
        // Both side labels give kind 0 and number 1, so the caller flags entity 1 of the element
        // without going through faceTable. Which of the two was written is not kept.
        return 0;
    }
    // The label must be exactly two characters, with a digit up to 6 after S and up to 4 after E.
    // "S3" gives kind 1 and number 3, "E2" gives kind 2 and number 2, while "S7", "E5" and "S12"
    // fall through to -2. The number therefore stays within 1..6, which keeps the later index no -
    // 1 inside a row of faceTable.
    if ((t[0] == 'S' || t[0] == 'E') && t[1] >= '1' && t[1] <= (t[0] == 'S' ? '6' : '4') && !t[2])
    {
        *no = t[1] - '0';
        return t[0] == 'S' ? 1 : 2;
    }
    return -2;
}

/* The elements a line names in value 0: a set's members or one element;
   false when it names nothing. */
bool surfElements(vdm_ABAFil* p, std::vector<int>& els, vis_IdTran** set)
{
    els.clear();
    *set = nullptr;
    int kind = 0;
    vdm_ABAScanKind(p->reader, 0, &kind);
    // An integer is looked up as a user label and turned into the mesh index. A label that is not
    // in the table leaves el at 0, so the list stays empty and the line counts as naming nothing.
    if (kind == 1)
    {
        int label = 0, el = 0;
        vdm_ABAScanInteger(p->reader, 0, &label);
        if (p->elemlabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), label, &el);
        if (el > 0)
            els.push_back(el);
        return el > 0;
    }
    char name[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanText(p->reader, 0, name);
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, p->elsetnames, name, &v);
    // The set handed back still belongs to the deck's tables; the caller may read it but must not
    // end it.
    if (v)
    {
        *set = (vis_IdTran*)v;
        int n = 0;
        vis_IdTranInq(*set, &n);
        for (int k = 1; k <= n; k++)
        {
            int el = 0;
            vis_IdTranGetId(*set, k, &el);
            // Members outside 1..numelem are dropped, because the surface group has one entry for
            // each element up to numelem and is indexed with these values.
            if (el > 0 && el <= p->numelem)
                els.push_back(el);
        }
        // A set that exists counts as named even when no usable member is left, so an empty set
        // adds nothing to the surface but is not logged as bad data.
        return true;
    }
    // Text that is no set name gets a second chance as a single element, resolved by
    // vdm_ABAFil_ElemIndex from the same value.
    int el = 0;
    vdm_ABAFil_ElemIndex(p, &el, 0);
    if (el > 0)
        els.push_back(el);
    return el > 0;
}

// Turns the finished group into the set that stands for the surface, so it has to run after the
// data lines are read and before the caller ends the group. It returns null, with nothing entered
// and no number used, when the set cannot be made.
vis_IdTran* surfEnter(vdm_ABAFil* p, vis_Group* g, const char* name, int internal)
{
    vis_IdTran* t = vis_IdTranBegin();
    if (!t)
        return nullptr;
    vis_IdTranGroup(t, g);
    vis_IdTranSetName(t, name);
    vis_IdTranSetType(t, 14);
    vis_IdTranSetSpec(t, 6);
    vis_IdTranSetMark(t, internal);
    // The set itself carries the name as written, while the dictionary key is the qualified name,
    // so lookups by name have to go through the same qualification.
    char q[256];
    vdm_ABAFil_QualifyName(p, name, q);
    // The count is raised first, so surface numbers start at 1. The same number is both the tag of
    // the set and its key in the table.
    p->numsurface++;
    vis_IdTranSetTag(t, p->numsurface);
    vsy_HashTableInsert(p->surfaces, p->numsurface, t);
    vsy_DictionaryInsert(p->surfacenames, q, t);
    return t;
}

/* The element-face or element-edge lines of *SURFACE (`edgesAsGiven`) or
   *SURFACE DEFINITION. */
void surfElementLines(vdm_ABAFil* p, vis_Group* g, bool edgesAsGiven)
{
    // Holds the free faces or edges of the whole model. It is built at the first line that needs
    // it and reused by later ones, so a long list of sets costs one search.
    vis_Group* all = nullptr;
    int line = 0, dim = 2;
    std::vector<int> els;
    // Each data line is handled on its own and adds its flags to g, so lines naming the same
    // element accumulate.
    for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
    {
        char label[VDM_ABASCAN_TEXTLEN] = "";
        // With a single value on the line the label stays empty, which surfFaceLabel reports as
        // -1.
        if (nt >= 2)
            vdm_ABAScanText(p->reader, 1, label);
        int no = 0;
        int kind = surfFaceLabel(label, &no);
        if (kind == -2)
        {
            // This skip comes before the line count is raised, so after a bad label the next line
            // still counts as the first and gets to define the group.
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        vis_IdTran* set = nullptr;
        bool named = surfElements(p, els, &set);
        // The first understood line fixes for the whole surface whether g holds faces or edges.
        // The call must happen while this line is current, since without a set it reads value 0
        // from the reader again. A missing label is treated like a face label here.
        if (line == 0)
            vdm_ABAFil_DefSurfaceGroup(p, set, g, kind < 0 ? 1 : kind, &dim);
        line++;
        if (!named)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        if (kind < 0 && !edgesAsGiven)
        {
            /* a plain element list */
            if (line == 1)
                vis_GroupDef(g, p->numelem, 4, 0);
            // For *SURFACE DEFINITION without a label the elements themselves are flagged and no
            // face is chosen. The group has child type 0 for this, which ctGroup later recognises
            // and replaces by the boundary of those elements.
            for (int el : els)
                vis_GroupSetIndex(g, el, 1);
            continue;
        }
        if (kind < 0)
        {
            /* every free face (or edge) of the elements */
            if (!all)
            {
                all = vis_GroupBegin();
                if (!all)
                    continue;
                // The child type matches the one vdm_ABAFil_DefSurfaceGroup gave g, 2 for edges
                // and 3 for faces, so entity numbers can be carried from this group to g
                // unchanged.
                vis_GroupDef(all, p->numelem, 4, dim == 1 ? 2 : 3);
                vis_ConnectKernel(p->connect, 0);
                if (dim == 1)
                    vis_ConnectEdgeGroup(p->connect, 1, nullptr, all);
                else
                    vis_ConnectFaceGroup(p->connect, 1, nullptr, all);
            }
            for (int el : els)
            {
                int num = 0, last = 0;
                vis_GroupNumEntFlag(all, el, &num, &last);
                // Flagged entities of an element may have gaps, so each number up to last is
                // tested. With entities 2 and 5 flagged, the loop runs from 1 to 5 and sets two
                // flags in g.
                for (int k = 1; k <= last; k++)
                    if (vis_GroupTestEntFlag(all, el, k))
                        vis_GroupSetEntFlag(g, el, k, 1);
            }
            continue;
        }
        for (int el : els)
        {
            int f = no;
            // Face labels follow the deck's numbering and need translating to the mesh's. Edge
            // labels are translated only for *SURFACE DEFINITION; *SURFACE uses the edge number as
            // it stands, and SPOS or SNEG keep their 1.
            if (kind == 1 || (kind == 2 && !edgesAsGiven))
            {
                int shape = surfShape(p, el);
                // For shape 7 the label S4 becomes face 6 and S5 becomes face 4; for shape 4, S3
                // and S4 change places. Shapes beyond the table's eight rows give 0, as does a
                // label the shape has no face for, such as S5 on shape 4.
                f = shape >= 0 && shape < 8 ? faceTable[shape][no - 1] : 0;
            }
            // A zero means that the element has no such face. It is passed over quietly, because a
            // set may mix shapes of which only some have the labelled face.
            if (f > 0)
                vis_GroupSetEntFlag(g, el, f, 1);
        }
    }
    if (all)
        vis_GroupEnd(all);
}

// Adapts the vector's end call to the untyped values that the dictionary walk hands over.
void endWeights(void* v)
{
    vsy_DblVecEnd((vsy_DblVec*)v);
}

/* e: the axis along which d has its smallest absolute component, the later
   axis of equal ones */
void surfLeastAxis(const double d[3], double e[3])
{
    // Crossing d with the axis it leans on least gives a vector that is not zero for any nonzero
    // d, which is what readAnalyticSurface needs. For d = (0, 0, 5) the tie between the first two
    // axes goes to the second, so e = (0, 1, 0).
    int k = 0;
    for (int i = 1; i < 3; i++)
        if (fabs(d[i]) <= fabs(d[k]))
            k = i;
    e[0] = e[1] = e[2] = 0.;
    e[k] = 1.;
}
} // namespace vdm_abafilsurfimpl

using namespace vdm_abafilsurfimpl;

// Takes over the vector: from here on it is ended either by a later call for the same name or by
// vdm_ABAFil_EndSurfaceWeights, so the caller must not end it.
void vdm_ABAFil_PutSurfaceWeights(vdm_ABAFil* p, const char* name, vsy_DblVec* weights)
{
    void* old = nullptr;
    vsy_DictionaryLookup(p->nsurfweights, name, &old);
    if (old)
    {
        // The entry is removed before its vector is ended, so the dictionary does not hold a
        // pointer to a vector that is gone.
        vsy_DictionaryRemove(p->nsurfweights, name);
        vsy_DblVecEnd((vsy_DblVec*)old);
    }
    vsy_DictionaryInsert(p->nsurfweights, name, weights);
}

void vdm_ABAFil_EndSurfaceWeights(vdm_ABAFil* p)
{
    if (p->nsurfweights)
    {
        // The vectors have to go first, since they are reachable only through the dictionary.
        vsy_DictionaryForEach(p->nsurfweights, endWeights);
        vsy_DictionaryEnd(p->nsurfweights);
    }
    // Clearing the pointer makes a second call harmless and lets later code test whether weights
    // exist.
    p->nsurfweights = nullptr;
}

// Decides from one element, the first of the set or the one labelled on the current line, whether
// the surface is made of faces or edges, and defines the group to match. The result in dim is 1
// for edges and is used again when free entities are collected.
void vdm_ABAFil_DefSurfaceGroup(vdm_ABAFil* p, vis_IdTran* set, vis_Group* group, int kind, int* dim)
{
    int el = 0;
    if (set)
        vis_IdTranGetId(set, 1, &el);
    else
    {
        int label = 0, k = 0;
        vdm_ABAScanKind(p->reader, 0, &k);
        vdm_ABAScanInteger(p->reader, 0, &label);
        if (k == 1 && p->elemlabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), label, &el);
    }
    // Without a usable first element the surface is taken to be made of faces. This also covers a
    // name that was not found, so the group is defined in either case.
    if (el <= 0 || el > p->numelem)
    {
        *dim = 2;
        vis_GroupDef(group, p->numelem, 4, 3);
        return;
    }
    *dim = surfShapeDim(surfShape(p, el));
    int cls = 0;
    vis_ConnectElemAssoc(p->connect, 0, 1, &el, &cls);
    // For association class 1 a face label lowers the dimension by 1 and an edge label by 2. A
    // three-dimensional shape with S1 gives 3 - 1 = 2, so faces, and with E1 gives 1, so edges. A
    // two-dimensional shape with S1 gives 2 - 1 = 1: its labelled "face" is an edge of the mesh
    // element.
    if (cls == 1 && kind != 0)
        *dim -= kind;
    else if ((cls == 2 || cls == 3) && kind == 2)
        *dim -= 1;
    vis_GroupDef(group, p->numelem, 4, *dim == 1 ? 2 : 3);
}

void vdm_ABAFil_ReadSurfaceDef(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "", name[VDM_ABASCAN_TEXTLEN] = "";
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        // Remembers the latest parameter so that the message about a missing name has something to
        // point at.
        snprintf(last, sizeof last, "%s", pname);
        // Four characters decide the match. Unknown parameters are logged, but the surface is
        // still read.
        if (strncmp(pname, "NAME", 4) == 0)
            vdm_ABAScanValue(p->reader, i, name);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    vis_Group* g = vis_GroupBegin();
    if (!g)
        return;
    // A provisional definition that keeps the group valid when no data line follows; the first
    // understood line defines it anew. The size is held to at least 1 for a deck that has no
    // elements yet.
    vis_GroupDef(g, p->numelem > 0 ? p->numelem : 1, 4, 3);
    surfElementLines(p, g, false);
    surfEnter(p, g, name, 0);
    vis_GroupEnd(g);
}

namespace vdm_abafilsurfread
{
/* a node surface: the nodes of its data lines (or of the node sets they
   name) and their weight factors, kept as a node set of the surface's
   name and as the surface's weights */
void readNodeSurface(vdm_ABAFil* p, const char* name, const char* q, int internal)
{
    // The map settles duplicates and order together. A node named again keeps its latest weight,
    // and walking the map gives nodes in ascending order, which vdm_ABAFil_BuildContactPairs
    // relies on when it matches weights to nodes by position.
    std::map<int, double> weights;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        double w = 0.;
        vdm_ABAScanDouble(p->reader, 1, &w);
        // A blank field leaves 0, so a blank and a written zero both become weight 1.
        if (w == 0.)
            w = 1.;
        int kind = 0;
        vdm_ABAScanKind(p->reader, 0, &kind);
        if (kind == 3)
        {
            char sname[VDM_ABASCAN_TEXTLEN];
            vdm_ABAScanText(p->reader, 0, sname);
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->nsetnames, sname, &v);
            if (v)
            {
                int count = 0;
                vis_IdTranInq((vis_IdTran*)v, &count);
                for (int k = 1; k <= count; k++)
                {
                    int node = 0;
                    vis_IdTranGetId((vis_IdTran*)v, k, &node);
                    // One weight applies to each member of the set. With set members 4 and 9 on a
                    // line of weight 2, followed by a line for node 9 with weight 3, the map ends
                    // as 4 with 2 and 9 with 3.
                    if (node > 0)
                        weights[node] = w;
                }
                continue;
            }
        }
        int label = 0, node = 0;
        vdm_ABAScanInteger(p->reader, 0, &label);
        // The check on the kind keeps text that named no node set from being looked up as label 0;
        // such a line ends in the bad data branch below.
        if (kind == 1 && p->nodelabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &node);
        if (node > 0)
            weights[node] = w;
        else
            vdm_ABAFil_LogBadData(p);
    }
    vis_IdTran* t = vis_IdTranBegin();
    vsy_DblVec* wv = vsy_DblVecBegin();
    if (!t || !wv)
    {
        // The set and its weights are only useful together, so when one cannot be made the other
        // is given back and no surface is entered.
        if (t)
            vis_IdTranEnd(t);
        if (wv)
            vsy_DblVecEnd(wv);
        return;
    }
    // Parent type 1 marks the set as one of nodes. ctParent reads it later to tell node surfaces
    // from element surfaces, whose parent type is 4.
    vis_IdTranSetEntType(t, 1, 0);
    for (const auto& e : weights)
    {
        // Nodes and weights are appended in step, so weight k belongs to the k-th node of the set.
        vis_IdTranAddId(t, e.first);
        vsy_DblVecAppend(wv, e.second);
    }
    vis_IdTranSetName(t, name);
    vis_IdTranSetType(t, 14);
    vis_IdTranSetSpec(t, 6);
    vis_IdTranSetMark(t, internal);
    p->numnset++;
    // A node surface is numbered among the node sets but found by name among the surfaces, so
    // contact keywords can look up both sorts of surface in one dictionary.
    vsy_HashTableInsert(p->nsets, p->numnset, t);
    vsy_DictionaryInsert(p->surfacenames, q, t);
    // The key is the same qualified name as in the surface dictionary, so one resolved name finds
    // both the nodes and their weights.
    vdm_ABAFil_PutSurfaceWeights(p, q, wv);
}

/* an analytic surface of the type given (2 segments, 3 cylinder, 4
   revolution): its definition lines, then its START and segment lines */
void readAnalyticSurface(vdm_ABAFil* p, const char* name, const char* q, int type)
{
    double a[3] = {0., 0., 0.}, b[3] = {0., 0., 0.}, c[3] = {0., 0., 0.};
    int defline = 0, npts = 0, nseg = 0;
    vis_ASurf* s = nullptr;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        char word[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanText(p->reader, 0, word);
        double v[4] = {0., 0., 0., 0.};
        // Up to four numbers after the keyword are read ahead for START and the segment lines.
        // Definition lines have no leading keyword and are read again from value 0 further down.
        for (int k = 0; k < 4; k++)
            vdm_ABAScanDouble(p->reader, k + 1, &v[k]);
        if (!s)
        {
            if (strcmp(word, "START") != 0)
            {
                // Before START a cylinder may have two definition lines, a revolution one, and a
                // segment surface none. Anything more stops the reading with an error, and since
                // the surface object is made only at START, nothing has been entered by then.
                bool definition = (type == 3 && defline < 2) || (type == 4 && defline < 1);
                if (!definition)
                {
                    vdm_ABAFil_ReportError(p, 5, "");
                    return;
                }
                // The first cylinder line fills a and b, and the second fills c; the order of the
                // lines alone tells them apart.
                if (type == 3 && defline == 1)
                    vdm_ABAScanDouble3(p->reader, 0, c);
                else if (!(type == 4 && p->inpart))
                {
                    vdm_ABAScanDouble3(p->reader, 0, a);
                    vdm_ABAScanDouble3(p->reader, 3, b);
                }
                defline++;
                continue;
            }
            s = vis_ASurfBegin();
            if (!s)
                return;
            p->numasurf++;
            vsy_HashTableInsert(p->asurfs, p->numasurf, s);
            // The dictionary holds the surface number in place of a pointer. Numbers start at 1,
            // so a lookup that leaves null reads as 0, which vdm_ABAFil_ContactPair takes as not
            // found.
            vsy_DictionaryInsert(p->asurfnames, q, (void*)(intptr_t)p->numasurf);
            vis_ASurfDef(s, type - 1);
            vis_ASurfSetName(s, name);
            double x[3] = {v[0], v[1], 0.};
            // START gives profile point 1. Points are numbered upward from there, and each later
            // segment begins at the latest point.
            vis_ASurfSetPointdv(s, ++npts, x);
            if (type == 3)
            {
                // c is an offset from a, while the call receives a point, so the two are added.
                // With a = (1, 0, 0) and c = (0, 0, 2) the point passed is (1, 0, 2).
                double ac[3] = {a[0] + c[0], a[1] + c[1], a[2] + c[2]};
                vis_ASurfSetSegmentRuledv(s, a, b, ac);
            }
            else if (type == 4)
            {
                double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e[3];
                surfLeastAxis(d, e);
                // m is a plus the cross product of d and e, a point off the axis in a direction at
                // right angles to it. For a = (0, 0, 0) and b = (0, 0, 5), e is (0, 1, 0) and m
                // becomes (-5, 0, 0).
                double m[3] = {a[0] + d[1] * e[2] - d[2] * e[1], a[1] + d[2] * e[0] - d[0] * e[2],
                               a[2] + d[0] * e[1] - d[1] * e[0]};
                vis_ASurfSetSegmentRevdv(s, a, m, b);
            }
            continue;
        }
        /* the profile */
        if (strcmp(word, "LINE") == 0)
        {
            double x[3] = {v[0], v[1], 0.};
            vis_ASurfSetPointdv(s, ++npts, x);
            // A line joins the previous point to the new one. The first LINE after START makes
            // point 2 and segment 1 with points 1 and 2; the third index is unused and stays 0.
            int ix[3] = {npts - 1, npts, 0};
            vis_ASurfSegSegment(s, ++nseg, 1, ix);
            continue;
        }
        double x1[3] = {v[0], v[1], 0.}, x2[3] = {v[2], v[3], 0.};
        vis_ASurfSetPointdv(s, ++npts, x1);
        vis_ASurfSetPointdv(s, ++npts, x2);
        int segtype = strcmp(word, "CIRCL") == 0 ? 2 : strcmp(word, "PARAB") == 0 ? 3 : 0;
        if (segtype)
        {
            // The three points are the previous end and the two pairs in the order written. After
            // START and one LINE, a CIRCL line adds points 3 and 4 and makes segment 2 from points
            // 2, 3 and 4.
            int ix[3] = {npts - 2, npts - 1, npts};
            vis_ASurfSegSegment(s, ++nseg, segtype, ix);
        }
    }
}
} // namespace vdm_abafilsurfread

void vdm_ABAFil_ReadSurface(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    char name[VDM_ABASCAN_TEXTLEN] = "";
    static const char* const types[] = {"NODE", "ELEMENT", "SEGMENTS", "CYLINDER", "REVOLUTION"};
    // Without a TYPE parameter the surface is one of elements.
    int type = 1, internal = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        snprintf(last, sizeof last, "%s", pname);
        if (strncmp(pname, "NAME", 4) == 0)
            vdm_ABAScanValue(p->reader, i, name);
        else if (strncmp(pname, "TYPE", 4) == 0)
        {
            vdm_ABAScanValue(p->reader, i, value);
            type = -1;
            // The position in the list is the type code used below: 0 for nodes, 1 for elements,
            // and 2 to 4 for the analytic types, passed on as they are. The value must match in
            // full, unlike the parameter names.
            for (int t = 0; t < 5; t++)
                if (strcmp(value, types[t]) == 0)
                    type = t;
            // An unknown type ends the keyword before anything is made, since the data lines
            // cannot be interpreted without it.
            if (type < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (strncmp(pname, "INTERNAL", 4) == 0)
            internal = 1;
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    char q[256];
    vdm_ABAFil_QualifyName(p, name, q);
    if (type == 1)
    {
        vis_Group* g = vis_GroupBegin();
        if (!g)
            return;
        // Unlike *SURFACE DEFINITION, the group itself also gets the qualified name and the
        // internal mark before it is turned into a set.
        vis_GroupSetName(g, q);
        vis_GroupSetMark(g, internal);
        vis_GroupDef(g, p->numelem > 0 ? p->numelem : 1, 4, 3);
        surfElementLines(p, g, true);
        surfEnter(p, g, name, internal);
        vis_GroupEnd(g);
        return;
    }
    if (type == 0)
        vdm_abafilsurfread::readNodeSurface(p, name, q, internal);
    else
        vdm_abafilsurfread::readAnalyticSurface(p, name, q, type);
}

/* interactions, ties and contact pairs of an
 * ABAQUS input deck. The keywords record each pair by surface names; after
 * the last reading the pairs become contact objects of faces, edges or
 * nodes, since a pair may name a surface defined later in the deck.
 */
#include "vdm_abafilhist.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_eprop.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

// One pair as written on a data line. Surfaces are held by name and looked up again in
// vdm_ABAFil_BuildContactPairs, so a record stays valid while the surface tables still grow.
struct vdm_ABAFilContact
{
    std::string slave, master, name;
    // imaster is the number of an analytic master surface, and 0 when the master is made of
    // elements.
    int type = 1, pid = 0, imaster = 0;
    // A value of -1 means that the keyword said nothing, and the setting is then left out of the
    // contact object; 0 and 1 are written.
    int small = -1, surftosurf = -1, project = -1;
    // These flags are needed because 0 is a legitimate value for the numbers below and cannot mean
    // "not given".
    bool hasadjust = false, hasextend = false, hashcrit = false, hassmooth = false,
         haspostol = false;
    double adjust = 0., extend = 0., hcrit = 0., smooth = 0., postol = 0.;
};

// Made by ctList at the first need and deleted by vdm_ABAFil_EndContacts. The order of the list is
// the order in which pairs are numbered.
struct vdm_ABAFilContacts
{
    std::vector<vdm_ABAFilContact> list;
    /* surfaces named by *CO-SIMULATION, resolved in their scope */
    std::vector<std::string> cosim;
};

namespace vdm_abafilcontactimpl
{
// Compares the first n characters only, so abbreviated names are accepted: with n = 4 "INTE"
// matches "INTERACTION". A name shorter than n does not match, because the comparison reaches its
// end mark.
bool ctParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

vdm_ABAFilContacts* ctList(vdm_ABAFil* p)
{
    // Allocation failure gives null and not an exception. Callers test for it and go on reading
    // their data lines without recording pairs.
    if (!p->contacts)
        p->contacts = new (std::nothrow) vdm_ABAFilContacts;
    return p->contacts;
}

/* the interaction property of the name, made (class 14) when missing */
vis_EProp* ctInteraction(vdm_ABAFil* p, const char* name)
{
    if (!p->interactnames)
        return nullptr;
    void* v = nullptr;
    if (name)
        vsy_DictionaryLookup(p->interactnames, name, &v);
    if (v)
        return (vis_EProp*)v;
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 14, &id);
    if (!e)
        return nullptr;
    char zid[32];
    // A null name skips the lookup, so each such call makes a property of its own. Its name is
    // built from the new number; id 7 gives "ZID7".
    if (!name)
    {
        snprintf(zid, sizeof zid, "ZID%d", id);
        name = zid;
    }
    vis_EPropSetName(e, name);
    vsy_DictionaryInsert(p->interactnames, name, e);
    return e;
}

int ctPropId(vis_EProp* e)
{
    // A missing property gives id 0, so callers can pass on the result of ctInteraction untested.
    int id = 0;
    if (e)
        vis_EPropGetId(e, &id);
    return id;
}

vis_IdTran* ctSurface(vdm_ABAFil* p, const char* name)
{
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, p->surfacenames, name, &v);
    return (vis_IdTran*)v;
}

/* the key under which the surface of a name is held, resolved where the
   keyword stands (the pairs are built after the pass, outside any
   instance); the name as written when it names none */
std::string ctResolved(vdm_ABAFil* p, const std::string& name)
{
    void* v = nullptr;
    if (!p->surfacenames)
        return name;
    // The name as written is tried first and the second form only when that fails. The result is
    // the actual dictionary key, so the same surface written in two ways yields equal strings,
    // which the tests for self contact and for repeated co-simulation surfaces depend on.
    vsy_DictionaryLookup(p->surfacenames, name.c_str(), &v);
    if (v)
        return name;
    char q[256];
    if (!vdm_ABAFil_SecondName(p, name.c_str(), q))
        return name;
    vsy_DictionaryLookup(p->surfacenames, q, &v);
    return v ? std::string(q) : name;
}

// The result is 1 for a node surface and 4 for an element surface. The set must not be null.
int ctParent(vis_IdTran* s)
{
    int parent = 0, child = 0;
    vis_IdTranGetEntType(s, &parent, &child);
    return parent;
}

/* a group of the surface's entities; an element surface without faces
   becomes the free faces (solids) or free edges of its elements */
vis_Group* ctGroup(vdm_ABAFil* p, vis_IdTran* s)
{
    int parent = 0, child = 0;
    vis_IdTranGetEntType(s, &parent, &child);
    vis_Group* g = vis_GroupBegin();
    if (!g)
        return nullptr;
    // Nodes have no child entities, so the group is sized by the node count and takes the set's
    // members directly.
    if (parent != 4)
    {
        vis_GroupDef(g, p->numnode, 1, 0);
        vis_GroupIdTran(g, s);
        return g;
    }
    // The set already records which faces or edges belong to it, so its flags are copied and no
    // boundary has to be found.
    if (child != 0)
    {
        vis_GroupDef(g, p->numelem, 4, child);
        vis_GroupIdTran(g, s);
        return g;
    }
    // Only whole elements are known. The first one decides for all whether faces or edges are
    // wanted; an empty set leaves shape 0 and yields a group of edges with nothing in it.
    int first = 0, n = 0;
    vis_IdTranInq(s, &n);
    if (n > 0)
        vis_IdTranGetId(s, 1, &first);
    int shape = 0, mi = 0, mj = 0, mk = 0;
    if (first > 0 && first <= p->numelem)
        vis_ConnectTopology(p->connect, first, &shape, &mi, &mj, &mk);
    bool solid = shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON;
    solid = solid || shape == SYS_SHAPE_POLYHEDRON;
    /* a face (edge) is on the boundary when no other element of the set
       holds the same nodes; elements outside the set, shells lying on
       a solid's face among them, do not close it */
    int type = solid ? 3 : 2;
    vis_GroupDef(g, p->numelem, 4, type);
    // Maps the sorted nodes of a face or edge to the element and entity number that first showed
    // it. The element is set to 0 once a second element shows the same nodes.
    std::map<std::vector<int>, std::pair<int, int>> seen;
    int maxnode = 0;
    vis_ConnectMaxElemNode(p->connect, &maxnode);
    // One buffer, sized for the largest element in the model, serves for the nodes of each face or
    // edge.
    std::vector<int> ix((size_t)maxnode + 1);
    for (int k = 1; k <= n; k++)
    {
        int el = 0, num = 0;
        vis_IdTranGetId(s, k, &el);
        if (el <= 0 || el > p->numelem)
            continue;
        vis_ConnectElemNum(p->connect, type, el, &num);
        for (int j = 1; j <= num; j++)
        {
            int nix = 0;
            vis_ConnectElemCon(p->connect, type, el, j, &nix, ix.data());
            if (nix <= 0 || nix > maxnode)
                continue;
            std::vector<int> key(ix.begin(), ix.begin() + nix);
            // Neighbours list a shared face in different node orders, so sorting is what makes the
            // keys equal. Faces 4 3 7 8 and 3 4 8 7 both become 3 4 7 8.
            std::sort(key.begin(), key.end());
            auto it = seen.find(key);
            if (it == seen.end())
                seen.emplace(key, std::make_pair(el, j));
            else if (it->second.first != el)
                it->second.first = 0;
        }
    }
    for (const auto& f : seen)
        if (f.second.first > 0)
            vis_GroupSetEntFlag(g, f.second.first, f.second.second, 1);
    return g;
}

/* every flagged face or edge of the group, as master or slave */
void ctEntities(vis_CPair* cp, vis_Group* g, bool slave)
{
    int index = 0, value = 0;
    vis_GroupInitIter(g);
    for (;;)
    {
        vis_GroupNextIter(g, &index, &value);
        // Index 0 marks the end of the walk, which works because mesh indices start at 1.
        if (index == 0)
            break;
        for (int j = 1; j <= 32; j++)
            if ((unsigned)value & (1u << (j - 1)))
            {
                if (slave)
                    vis_CPairSetSlaveElem(cp, index, j);
                else
                    vis_CPairSetMaster(cp, index, j);
            }
    }
}

// The kind expected by the contact object: 1 for nodes, otherwise the child type, 2 for edges or 3
// for faces.
int ctChild(vis_Group* g)
{
    int n = 0, parent = 0, child = 0;
    vis_GroupInq(g, &n, &parent, &child);
    return parent == 1 ? 1 : child;
}

/* the surface name of data field i */
std::string ctText(vdm_ABAFil* p, int i)
{
    char t[VDM_ABASCAN_TEXTLEN] = "";
    vdm_ABAScanText(p->reader, i, t);
    return t;
}
} // namespace vdm_abafilcontactimpl

using namespace vdm_abafilcontactimpl;

void vdm_ABAFil_EndContacts(vdm_ABAFil* p)
{
    // Deleting null is allowed, so this also works for a deck without contact keywords and may be
    // called twice.
    delete p->contacts;
    p->contacts = nullptr;
}

void vdm_ABAFil_SurfaceInteraction(vdm_ABAFil* p)
{
    char name[VDM_ABASCAN_TEXTLEN] = "";
    vdm_ABAFil_ForParams(p, [&](int i, const char* pname, const char* value) {
        if (ctParam(pname, "NAME", 4))
            snprintf(name, sizeof name, "%s", value);
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, "NAME");
        return;
    }
    // An interaction already made under this name is reused, so naming it again adds to the same
    // property.
    vis_EProp* e = ctInteraction(p, name);
    bool first = true;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        double area = vdm_ABAFil_FieldReal(p, 0);
        // Only the first field of the first data line counts, and a zero or blank leaves the
        // property as it was. Further lines are read so that the reader moves past them.
        if (first && e && area != 0.)
            vis_EPropSetValued(e, 14, area);
        first = false;
    }
    if (e)
        p->cursection = e;
}

void vdm_ABAFil_SurfaceBehavior(vdm_ABAFil* p)
{
    // The behaviour has no name of its own and applies to the current property, so it must come
    // after the keyword that made that property current.
    vis_EProp* e = p->cursection;
    int noseparation = 0, linear = 0;
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* pname, const char* value) {
        if (ctParam(pname, "NOSE", 4))
            noseparation = 1;
        else if (ctParam(pname, "PRESSURE-OVERCLOSURE", 4))
        {
            if (ctParam(value, "LINEAR", 2))
                linear = 1;
            else if (!ctParam(value, "HARD", 2))
            {
                // Only linear and hard behaviour are known. Any other value stops the keyword
                // before the property is touched.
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
    /* no data line with LINEAR: no stiffness given, so 0 */
    double stiffness = 0.;
    bool first = true;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // The first field is a stiffness only for linear behaviour. With hard behaviour data lines
        // are read past and the value stays 0.
        if (first && linear)
            stiffness = vdm_ABAFil_FieldReal(p, 0);
        first = false;
    }
    if (!e)
        return;
    if (noseparation)
        vis_EPropSetValuei(e, 45, 1);
    // This is written in both cases, so a later hard behaviour resets a stiffness set earlier.
    vis_EPropSetValued(e, 36, stiffness);
}

void vdm_ABAFil_Tie(vdm_ABAFil* p)
{
    char name[VDM_ABASCAN_TEXTLEN] = "";
    // Adjustment is on unless the parameter is given with something other than YES, and the
    // surface-to-surface form is the default.
    int adjust = 1, nodetype = 0;
    double postol = 0.;
    vdm_ABAFil_ForParams(p, [&](int i, const char* pname, const char* value) {
        if (ctParam(pname, "NAME", 4))
            snprintf(name, sizeof name, "%s", value);
        else if (ctParam(pname, "ADJUST", 4))
            adjust = ctParam(value, "YES", 3);
        else if (ctParam(pname, "POSITION", 4))
            vdm_ABAScanDoubleAt(p->reader, i, &postol);
        else if (ctParam(pname, "TYPE", 4))
            nodetype = ctParam(value, "NODE", 4);
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, "NAME");
        return;
    }
    // The lookup has to come before ctInteraction, which would create the entry. Value 136 is then
    // set only on a property made for this tie, and an existing interaction of the same name is
    // left unchanged.
    void* old = nullptr;
    if (p->interactnames)
        vsy_DictionaryLookup(p->interactnames, name, &old);
    vis_EProp* e = ctInteraction(p, name);
    if (e && !old)
        vis_EPropSetValuei(e, 136, 1);
    vdm_ABAFilContacts* list = ctList(p);
    int lines = 0;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        lines++;
        std::string slave = ctText(p, 0), master = ctText(p, 1);
        if (!ctSurface(p, slave.c_str()) || !ctSurface(p, master.c_str()))
        {
            // A line with an unknown surface ends the keyword, but pairs recorded from earlier
            // lines stay.
            vdm_ABAFil_LogBadData(p);
            return;
        }
        if (!list)
            continue;
        vdm_ABAFilContact c;
        c.slave = ctResolved(p, slave);
        c.master = ctResolved(p, master);
        c.name = std::string(name).substr(0, 80);
        c.surftosurf = nodetype ? 0 : 1;
        // With adjustment off the value keeps its -1, so nothing about it is written to the
        // contact object.
        if (adjust)
            c.project = 1;
        // A tolerance of zero is treated the same as none given.
        c.haspostol = postol != 0.;
        c.postol = postol;
        c.pid = ctPropId(e);
        list->list.push_back(c);
        p->numcontact++;
    }
    if (!lines)
        vdm_ABAFil_ReportError(p, 3, "");
}

void vdm_ABAFil_ContactPair(vdm_ABAFil* p)
{
    // Collects what the parameters say once; each data line then copies it and fills in its own
    // surfaces.
    vdm_ABAFilContact proto;
    char inter[VDM_ABASCAN_TEXTLEN] = "";
    int tied = 0;
    // Sliding is always stated for contact pairs, 0 unless SMALL appears, whereas ties leave it at
    // -1.
    proto.small = 0;
    vdm_ABAFil_ForParams(p, [&](int i, const char* pname, const char* value) {
        if (ctParam(pname, "INTE", 4))
            snprintf(inter, sizeof inter, "%s", value);
        else if (ctParam(pname, "ADJU", 4))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &proto.adjust);
            proto.hasadjust = true;
            // Giving an adjustment value also turns projection on.
            proto.project = 1;
        }
        else if (ctParam(pname, "EXTE", 4))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &proto.extend);
            proto.hasextend = true;
        }
        else if (ctParam(pname, "HCRI", 4))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &proto.hcrit);
            proto.hashcrit = true;
        }
        else if (ctParam(pname, "SMAL", 4))
            proto.small = 1;
        else if (ctParam(pname, "SMOO", 4))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &proto.smooth);
            proto.hassmooth = true;
        }
        else if (ctParam(pname, "TIED", 4))
            tied = 1;
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    // Without an interaction name the keyword gets a fresh property, shared by all its data lines.
    vis_EProp* e = ctInteraction(p, inter[0] ? inter : nullptr);
    // Unlike in vdm_ABAFil_Tie, the mark is set even on a property that already existed.
    if (e && tied)
        vis_EPropSetValuei(e, 136, 1);
    proto.pid = ctPropId(e);
    vdm_ABAFilContacts* list = ctList(p);
    int lines = 0;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        lines++;
        std::string slave = ctText(p, 0), master = ctText(p, 1);
        if (master.empty())
            master = slave;
        vis_IdTran* s = ctSurface(p, slave.c_str());
        vis_IdTran* m = ctSurface(p, master.c_str());
        if (!s)
            continue;
        int imaster = 0;
        if (!m)
        {
            void* v = nullptr;
            // A master that is no element or node surface may be an analytic one, for which the
            // dictionary yields a number. If that fails too, the line is passed over.
            vdm_ABAFil_FindNamed(p, p->asurfnames, master.c_str(), &v);
            imaster = (int)(intptr_t)v;
            if (!imaster)
                continue;
        }
        // A master needs faces or edges, so a node surface given as master changes places with the
        // slave. Two node surfaces cannot form a pair.
        if (m && ctParent(m) == 1)
        {
            if (ctParent(s) == 1)
                continue;
            std::swap(slave, master);
            imaster = 0;
        }
        if (!list)
            continue;
        vdm_ABAFilContact c = proto;
        c.slave = ctResolved(p, slave);
        // After an exchange m still points to the surface written as master, but here it only
        // tells an element pair from an analytic one. An analytic name is kept as written because
        // it is not a key of the surface dictionary.
        c.master = m ? ctResolved(p, master) : master;
        c.imaster = imaster;
        list->list.push_back(c);
        p->numcontact++;
    }
    if (!lines)
        vdm_ABAFil_ReportError(p, 3, "");
}

void vdm_ABAFil_CoSimulation(vdm_ABAFil* p)
{
    /* an interface belongs to a step */
    if (!vdm_ABAFil_InStep(p))
        return;
    /* a direction must be chosen; which one the model does not keep */
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    bool direction = false;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        snprintf(last, sizeof last, "%s", pname);
        if (strncmp(pname, "EXPORT", 4) == 0 || strncmp(pname, "IMPORT", 4) == 0)
            direction = true;
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!direction)
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    vdm_ABAFilContacts* list = ctList(p);
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        std::string name = ctText(p, 0);
        // A blank or unknown name is logged and the remaining lines are still read.
        if (name.empty() || !ctSurface(p, name.c_str()))
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        /* a surface named twice is one interface */
        const std::string resolved = ctResolved(p, name);
        // The comparison is made on the resolved name, so a surface written once plainly and once
        // in qualified form is also found.
        if (list &&
            std::find(list->cosim.begin(), list->cosim.end(), resolved) == list->cosim.end())
            list->cosim.push_back(resolved);
    }
}

/* a pair of one side for each co-simulation surface of elements */
static void vdm_ABAFil_BuildCosimPairs(vdm_ABAFil* p, int* number)
{
    // The caller has made sure that the contact list exists. Surfaces of nodes, and names that no
    // longer lead to a surface, are passed over.
    for (const std::string& name : p->contacts->cosim)
    {
        vis_IdTran* s = ctSurface(p, name.c_str());
        if (!s || ctParent(s) != 4)
            continue;
        vis_Group* g = ctGroup(p, s);
        if (!g)
            continue;
        int n = 0, flags = 0;
        vis_GroupCount(g, &n, &flags);
        // A surface left without entities gives no object and uses no number.
        vis_CPair* cp = n ? vis_CPairBegin() : nullptr;
        if (cp)
        {
            // The slave kind 0 says that there is only a master side, which is where the surface's
            // faces or edges go.
            vis_CPairDef(cp, ctChild(g), 0);
            vis_CPairSetObject(cp, 2070, p->gridfun);
            vis_CPairSetType(cp, 2);
            ctEntities(cp, g, false);
            vis_CPairSetName(cp, name.substr(0, 80).c_str());
            vsy_HashTableInsert(p->cpairs, ++*number, cp);
        }
        vis_GroupEnd(g);
    }
}

// Meant to run after the reading is finished, when the names in the list can be resolved against
// complete tables.
void vdm_ABAFil_BuildContactPairs(vdm_ABAFil* p)
{
    if (!p->contacts || !p->cpairs)
        return;
    int number = 0;
    // Numbering goes on from the objects already in the table, so their keys are not reused.
    vsy_HashTableCount(p->cpairs, &number);
    for (const vdm_ABAFilContact& c : p->contacts->list)
    {
        vis_IdTran* ms = ctSurface(p, c.master.c_str());
        vis_IdTran* ss = ctSurface(p, c.slave.c_str());
        // A master that exists must be of elements. One that is not found is let through, as this
        // is how an analytic master appears, with its number in imaster.
        if ((ms && ctParent(ms) != 4) || !ss)
            continue;
        vis_Group* mg = ms ? ctGroup(p, ms) : nullptr;
        vis_Group* sg = ctGroup(p, ss);
        bool self = c.slave == c.master;
        int mkind = mg ? ctChild(mg) : 2660;
        int skind = sg ? ctChild(sg) : 0;
        // With self contact the surface is entered once, as master, and slave kind 0 states that
        // no second side follows.
        if (self)
            skind = 0;
        /* a side left without entities gives no pair: there is nothing to
           meet, and the pair's datasets would be empty */
        int nm = 1, ns = 1, flags = 0;
        if (mg)
            vis_GroupCount(mg, &nm, &flags);
        if (sg && !self)
            vis_GroupCount(sg, &ns, &flags);
        // A failed group for a master that exists, a missing slave group or an empty side leaves
        // the object null; the groups are still ended at the bottom of the loop.
        vis_CPair* cp = (ms && !mg) || !sg || !nm || !ns ? nullptr : vis_CPairBegin();
        if (cp)
        {
            vis_CPairDef(cp, mkind, skind);
            vis_CPairSetObject(cp, 2070, p->gridfun);
            vis_CPairSetType(cp, c.type);
            if (!mg)
                vis_CPairSetAsid(cp, c.imaster);
            else
                ctEntities(cp, mg, false);
            if (self)
                vis_CPairSetValuei(cp, 7, 1);
            else if (skind == 1)
            {
                /* the surface's weight factors are held in ascending node
                   order, the order the group gives its nodes in; a node
                   past them keeps the weight a blank factor means */
                void* w = nullptr;
                if (p->nsurfweights)
                    vdm_ABAFil_FindNamed(p, p->nsurfweights, c.slave.c_str(), &w);
                int nw = 0;
                if (w)
                    vsy_DblVecCount((vsy_DblVec*)w, &nw);
                int index = 0, value = 0, k = 1;
                vis_GroupInitIter(sg);
                for (;;)
                {
                    vis_GroupNextIter(sg, &index, &value);
                    if (index == 0)
                        break;
                    double weight = 1.;
                    // Positions are counted from 1 in step with the walk. With three weights
                    // stored, the first three nodes take them in turn and a fourth gets 1.
                    if (k <= nw)
                        vsy_DblVecGet((vsy_DblVec*)w, k, &weight);
                    k++;
                    vis_CPairSetSlaveNodedv(cp, index, weight);
                }
            }
            else
                ctEntities(cp, sg, true);
            // The id is written even when it is 0, which is what a missing property gives.
            vis_CPairSetValuei(cp, 0, c.pid);
            // From here on only what the keyword stated is written; -1 and unset flags leave the
            // object's own defaults in force.
            if (c.small >= 0)
                vis_CPairSetValuei(cp, 2, c.small);
            if (c.surftosurf >= 0)
                vis_CPairSetValuei(cp, 8, c.surftosurf);
            if (c.project >= 0)
                vis_CPairSetValuei(cp, 10, c.project);
            if (c.hasadjust)
                vis_CPairSetValued(cp, 1, c.adjust);
            if (c.hassmooth)
                vis_CPairSetValued(cp, 4, c.smooth);
            if (c.hashcrit)
                vis_CPairSetValued(cp, 5, c.hcrit);
            if (c.hasextend)
                vis_CPairSetValued(cp, 6, c.extend);
            if (c.haspostol)
                vis_CPairSetValued(cp, 9, c.postol);
            if (!c.name.empty())
                vis_CPairSetName(cp, c.name.c_str());
            // The number is raised only for a pair that was made, so dropped records leave no
            // gaps.
            vsy_HashTableInsert(p->cpairs, ++number, cp);
        }
        // The groups are only working copies for this record and are ended whether or not a pair
        // came of it.
        if (mg)
            vis_GroupEnd(mg);
        if (sg)
            vis_GroupEnd(sg);
    }
    // Runs last and shares the counter, so co-simulation objects are numbered after the contact
    // pairs.
    vdm_ABAFil_BuildCosimPairs(p, &number);
}
