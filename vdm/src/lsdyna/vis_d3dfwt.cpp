/* LS-DYNA keyword deck writer (vis_d3dfwt.h). */
#include "vis_d3dfwt.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_fwtmodel.h"
#include "vis_gridfun.h"
#include "vis_lcase.h"
#include "vis_localsys.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_natcoords.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_number.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace vis_d3dfwt
{
/* 10-column real: up to 8 characters leave a blank after them */
void real10(FILE* f, double v)
{
    char t[64];
    vut_formatField(10, 1, 1, t, v);
    // A text of 9 or 10 characters uses the full width and may touch the field before it. "12.5"
    // comes out as five blanks, the text and one blank, while a 10-character text fills the
    // column, so the card's later fields stay in place either way.
    if (strlen(t) <= 8)
        fprintf(f, "%9s ", t);
    else
        fprintf(f, "%10s", t);
}

// Same scheme as real10, but 16 columns wide: texts of up to 14 characters keep one trailing
// blank, and 15 or 16 characters take the whole field.
void real16(FILE* f, double v)
{
    char t[64];
    vut_formatField(16, 1, 1, t, v);
    if (strlen(t) <= 14)
        fprintf(f, "%15s ", t);
    else
        fprintf(f, "%16s", t);
}

// Takes the first entry that the iterator of list 2280 hands out. The result can be NULL, so the
// functions that receive it test for that before use.
vis_SProp* firstSProp(vis_Model* m)
{
    vsy_List* l = NULL;
    vis_ModelGetList(m, 2280, &l);
    if (!l)
        return NULL;
    int index = 0;
    void* v = NULL;
    vsy_ListInitIter(l);
    vsy_ListNextIter(l, &index, &v);
    return (vis_SProp*)v;
}

// Returns the first integer stored under type. An unset value also gives 0, so callers cannot tell
// "not set" from a stored 0; writeLoads treats both as nothing to write.
int spropInt(vis_SProp* sp, int type)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag)
        return 0;
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    // The buffer is sized from the stored length although one entry is returned, because the value
    // call fills in the whole array.
    std::vector<int> v((size_t)(len > 1 ? len : 1), 0);
    vis_SPropValueInteger(sp, type, v.data());
    return v[0];
}

/* all doubles stored under type, at least n (the missing ones 0) */
std::vector<double> epropDoubles(vis_EProp* ep, int type, size_t n)
{
    int flag = 0;
    if (ep)
        vis_EPropValueFlag(ep, type, &flag);
    if (!flag)
        return std::vector<double>(n, 0.0);
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(ep, type, &len, &nloc, &dt);
    // The count is length times locations, each taken as at least 1. With len 1 and nloc 4 a
    // caller asking for n = 1 still gets room for all 4 values.
    size_t total = (size_t)(len > 0 ? len : 1) * (size_t)(nloc > 0 ? nloc : 1);
    std::vector<double> v(total > n ? total : n, 0.0);
    vis_EPropValueDouble(ep, type, v.data());
    return v;
}

// Maps an element's feature code to its card heading. Codes 2 and 3 share the shell card, and NULL
// tells writeElements to leave the element out.
const char* keyword(int feature)
{
    switch (feature)
    {
    case 1:
        return "*ELEMENT_SOLID\n";
    case 2:
    case 3:
        return "*ELEMENT_SHELL\n";
    case 4:
        return "*ELEMENT_BEAM\n";
    case 13:
        return "*ELEMENT_MASS\n";
    default:
        return NULL;
    }
}

// Bundle passed to each section writer. It owns none of the three pointers; vis_D3DFwtWriteModel
// opens and closes the file around its use.
struct Writer
{
    vis_D3DFwt* p;
    FILE* f;
    vis_Model* m;
};

void writeTitle(Writer& w, vis_SProp* sp)
{
    if (!sp)
        return;
    int flag = 0;
    vis_SPropValueFlag(sp, 19, &flag);
    if (!flag)
        return;
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, 19, &len, &dt);
    // The zero fill and the spare characters keep the text terminated even if the stored length
    // does not count a terminator.
    std::vector<char> t((size_t)(len > 0 ? len : 0) + 82, 0);
    vis_SPropValueString(sp, 19, t.data());
    /* a line break in the title would start a card of its own */
    vis_FwtDropControl(t.data());
    // Tested after the control characters are dropped, so a title made up of nothing else does not
    // leave a *TITLE keyword with a blank card.
    if (!t[0])
        return;
    fprintf(w.f, "*TITLE\n%s\n", t.data());
}

void writeCoordSys(Writer& w)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2100);
    if (!h)
        return;
    fputs("$***       Coordinate systems\n", w.f);
    fputs("*DEFINE_COORDINATE_SYSTEM\n", w.f);
    int key = 0;
    void* v = NULL;
    vsy_HashTableInitIter(h);
    for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
    {
        double o[3], t[9];
        vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, t);
        fprintf(w.f, "%10d", key);
        for (int k = 0; k < 3; k++)
            real10(w.f, o[k]);
        // The card wants points, not directions, so the origin is added to each axis. Origin
        // (1,0,0) with first axis (0,1,0) gives the point (1,1,0). The second card does the same
        // with the second triad row, and the third axis follows from these two.
        for (int k = 0; k < 3; k++)
            real10(w.f, o[k] + t[k]);
        fputc('\n', w.f);
        for (int k = 0; k < 3; k++)
            real10(w.f, o[k] + t[3 + k]);
        fputc('\n', w.f);
    }
}

void writeNodes(Writer& w)
{
    vis_D3DFwt* p = w.p;
    fputs("$***       Nodes\n", w.f);
    fputs("*NODE\n", w.f);
    vis_Connect* c = p->connect;
    int nn = 0;
    vis_ConnectNumber(c, 1, &nn);
    for (int i = 1; i <= nn; i++)
    {
        // The maximum is raised before the skip below, so ids of nodes left out of the deck are
        // counted too. beamNode later numbers its extra nodes from this maximum and so cannot
        // reuse one of them.
        int id = vis_FwtNodeId(p, i);
        if (id > p->maxnodeid)
            p->maxnodeid = id;
        int kind = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
        if (kind == 0 || kind == 2)
            continue;
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &i, x);
        fprintf(w.f, "%8d", id);
        for (int k = 0; k < 3; k++)
            real16(w.f, x[0][k]);
        fputc('\n', w.f);
    }
}

/* The added third node of a beam along its orientation vector. */
void beamNode(Writer& w, vis_ElemDat* ed, int e, int maxi, int n, int* ix, int* ids)
{
    vis_D3DFwt* p = w.p;
    // Holds the coordinates of the beam's own nodes, three doubles per node, with the first node
    // at index 0. That first node is the base point for the added node below.
    std::vector<double> coords((size_t)3 * (size_t)(n > 0 ? n : 1));
    for (int k = 0; k < n; k++)
    {
        double x[1][3];
        vis_ConnectCoordsdv(p->connect, 1, &ix[k], x);
        memcpy(&coords[(size_t)3 * k], x[0], sizeof x[0]);
    }
    /* room for whatever the data type stores, of which the first three
       are the vector */
    size_t room =
        (size_t)(ed->nval > 3 ? ed->nval : 3) * (size_t)(ed->childtype ? (n > 1 ? n : 1) : 1);
    std::vector<double> vec(room, 0.0);
    vis_ElemDatDatadv(ed, e, 0, vec.data());
    double centre[3] = {0.0, 0.0, 0.0};
    vis_ShapeCenterNat(1, centre);
    int sys = 0;
    vis_ConnectElemAssoc(p->connect, 4, 1, &e, &sys);
    double triad[9];
    vis_ElemSystemLine(maxi, sys, vec.data(), coords.data(), triad, 0.0, centre[0]);
    // Taking the next id above the maximum keeps it unique, which relies on writeNodes having run
    // over all nodes first. numnp is raised along with it.
    p->maxnodeid++;
    p->numnp++;
    fputs("*NODE\n", w.f);
    fprintf(w.f, "%8d", p->maxnodeid);
    // The new node sits at the first beam node plus the second row of the triad, so beam axis and
    // added node span the plane of the orientation vector.
    for (int k = 0; k < 3; k++)
        real16(w.f, coords[(size_t)k] + triad[3 + k]);
    fputc('\n', w.f);
    // Appends the id after the n existing ones; the caller must have room for n + 1 entries and
    // must raise its own count.
    ids[n] = p->maxnodeid;
}

void writeElements(Writer& w)
{
    vis_D3DFwt* p = w.p;
    vis_Connect* c = p->connect;
    fputs("$***       Elements\n", w.f);
    int ne = 0, maxnode = 0;
    vis_ConnectNumber(c, 4, &ne);
    vis_ConnectMaxElemNode(c, &maxnode);
    // At least 12 entries: the ten-node tetrahedron and the fixed-size node copies below read
    // within bounds, and beamNode has a slot for its extra id.
    size_t room = (size_t)(maxnode > 10 ? maxnode : 10) + 2;
    std::vector<int> ix(room, 0), ids(room, 0);
    vsy_HashTable* eprops = vis_FwtTable(w.m, 2300);
    vis_ElemDat* orient = (vis_ElemDat*)vis_FwtLookup(vis_FwtTable(w.m, 2540), 28);
    int lastFeature = -1;
    for (int e = 1; e <= ne; e++)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        // A zero count along the first direction is taken as 2 nodes per edge, so these elements
        // reach the linear branches below, which test for maxi == 2.
        if (maxi == 0)
            maxi = 2;
        int feature = 0, pid = 0, a25 = 0;
        vis_ConnectElemAssoc(c, 0, 1, &e, &feature);
        vis_ConnectElemAssoc(c, 2, 1, &e, &pid);
        vis_ConnectElemAssoc(c, 25, 1, &e, &a25);
        if (shape == 8 || shape == 9 || a25 != 0 || feature == 0 || feature == 10 || feature == 11)
            continue;
        int n = 0;
        vis_ConnectElemNode(c, e, &n, ix.data());
        for (int k = 0; k < n; k++)
            ids[(size_t)k] = vis_FwtNodeId(p, ix[(size_t)k]);
        int eid = vis_FwtElemId(p, e);
        // Must come before the keyword test, since beamNode writes a *NODE block of its own.
        // Resetting lastFeature makes *ELEMENT_BEAM appear again after it; otherwise the beam card
        // would be read as a node.
        if (feature == 4 && orient)
        {
            beamNode(w, orient, e, maxi, n, ix.data(), ids.data());
            n++;
            lastFeature = -1;
        }
        const char* kw = keyword(feature);
        if (!kw)
            continue;
        // A keyword stays in force until the next one, so it is repeated just when the feature
        // changes. Elements with features 1, 1, 2, 1 produce three headings.
        if (feature != lastFeature)
        {
            fputs(kw, w.f);
            lastFeature = feature;
        }
        const int* N = ids.data();
        if (feature == 1 && maxi == 2)
        {
            int nodes[8];
            switch (shape)
            {
            // Solid cards have eight node fields, so shapes with fewer corners repeat nodes. A
            // tetrahedron 1 2 3 4 becomes 1 2 3 4 4 4 4 4, the pattern vis_D3DFwtElemShape tests
            // first.
            case 4:
            {
                int a[8] = {N[0], N[1], N[2], N[3], N[3], N[3], N[3], N[3]};
                memcpy(nodes, a, sizeof a);
                break;
            }
            case 5:
            {
                int a[8] = {N[0], N[1], N[2], N[3], N[4], N[4], N[4], N[4]};
                memcpy(nodes, a, sizeof a);
                break;
            }
            // A wedge 1 2 3 4 5 6 becomes 4 5 2 1 6 6 3 3: two edges collapse to a point each.
            // vis_D3DFwtElemShape undoes exactly this order, so the two must change together.
            case 6:
            {
                int a[8] = {N[3], N[4], N[1], N[0], N[5], N[5], N[2], N[2]};
                memcpy(nodes, a, sizeof a);
                break;
            }
            case 7:
                memcpy(nodes, N, sizeof nodes);
                break;
            default:
                /* no solid card for this shape: its node fields would be
                   left unfilled */
                continue;
            }
            // Indexed by shape, which the switch has narrowed to 4 through 7. An element with
            // fewer nodes than its shape needs is dropped here, because its node array would
            // contain ids left from an earlier element.
            static const int need[8] = {0, 0, 0, 0, 4, 5, 6, 8};
            if (n < need[shape])
                continue;
            fprintf(w.f, "%8d%8d", eid, pid);
            for (int k = 0; k < 8; k++)
                fprintf(w.f, "%8d", nodes[k]);
            fputc('\n', w.f);
        }
        else if (feature == 1 && maxi == 3 && shape == 4 && n >= 10)
        {
            // The ten-node form takes two cards, with element and part id alone on the first. This
            // tells it apart from the single card with eight nodes written above.
            fprintf(w.f, "%8d%8d\n", eid, pid);
            for (int k = 0; k < 10; k++)
                fprintf(w.f, "%8d", N[k]);
            fputc('\n', w.f);
        }
        else if ((feature == 2 || feature == 3) && maxi == 2 && (shape == 2 || shape == 3) &&
                 n >= shape + 1)
        {
            // A triangle repeats its third node in the fourth field: 1 2 3 becomes 1 2 3 3, which
            // vis_D3DFwtElemShape recognises by the equal pair.
            fprintf(w.f, "%8d%8d%8d%8d%8d%8d\n", eid, pid, N[0], N[1], N[2],
                    shape == 2 ? N[2] : N[3]);
        }
        else if (feature == 4 && maxi == 2 && shape == 1)
        {
            // n counts the node added by beamNode, so an oriented two-node beam arrives here with
            // three ids and its last one gives the orientation.
            if (n >= 3)
                fprintf(w.f, "%8d%8d%8d%8d%8d\n", eid, pid, N[0], N[1], N[2]);
            else if (n == 2)
                fprintf(w.f, "%8d%8d%8d%8d\n", eid, pid, N[0], N[1]);
        }
        else if (feature == 13 && n >= 1)
        {
            // The mass comes from the element property whose key is the part id. With no such
            // property, or no value of type 51, the card is still written with mass 0.
            vis_EProp* ep = (vis_EProp*)vis_FwtLookup(eprops, pid);
            double mass = ep ? epropDoubles(ep, 51, 3)[0] : 0.0;
            fprintf(w.f, "%8d%8d", eid, N[0]);
            real16(w.f, mass);
            fputc('\n', w.f);
        }
    }
}

void writeParts(Writer& w)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2300);
    if (!h)
        return;
    fputs("$***       Element properties\n", w.f);
    int key = 0;
    void* v = NULL;
    vsy_HashTableInitIter(h);
    for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
    {
        vis_EProp* ep = (vis_EProp*)v;
        char name[260] = {0};
        vis_EPropGetName(ep, name);
        vis_FwtDropControl(name);
        fputs("*PART\n", w.f);
        // The line after *PART is a heading that has to be present, so an unnamed property gets a
        // generated one, for example "element property 12".
        if (!name[0])
            fprintf(w.f, "element property %d\n", key);
        else
            fprintf(w.f, "%s\n", name);
        int mid = 0, flag = 0;
        vis_EPropValueFlag(ep, 0, &flag);
        if (flag)
            vis_EPropValueInteger(ep, 0, &mid);
        // The property key serves both as part id and as section id, which ties the part to the
        // section written just below. The material id stays 0 when none is set.
        fprintf(w.f, "%10d%10d%10d\n", key, key, mid);
        int eclass = 0;
        vis_EPropInq(ep, &eclass);
        if (eclass == 1)
            fprintf(w.f, "*SECTION_SOLID\n%10d\n", key);
        else if (eclass == 2)
        {
            fprintf(w.f, "*SECTION_SHELL\n%10d%10d", key, 2);
            // When no factor is stored, 5/6 is written. flag is reused for each query, so it has
            // to be fetched again before the thickness is judged.
            vis_EPropValueFlag(ep, 9, &flag);
            real10(w.f, flag ? epropDoubles(ep, 9, 1)[0] : 0.8333333333333334);
            fputc('\n', w.f);
            std::vector<double> t = epropDoubles(ep, 7, 4);
            vis_EPropValueFlag(ep, 7, &flag);
            int len = 0, nloc = 0, dt = 0;
            vis_EPropValueParams(ep, 7, &len, &nloc, &dt);
            /* one thickness for the whole shell stands for all four */
            int given = flag ? len * (nloc > 0 ? nloc : 1) : 4;
            // Copies the last given thickness forward: 2.5 alone becomes 2.5 four times, and 1, 2
            // becomes 1, 2, 2, 2. With no thickness set the loop does not run and the four zeros
            // from epropDoubles stand.
            for (int k = given > 0 ? given : 4; k < 4; k++)
                t[(size_t)k] = t[(size_t)k - 1];
            for (int k = 0; k < 4; k++)
                real10(w.f, t[(size_t)k]);
            real10(w.f, 0.0);
            real10(w.f, epropDoubles(ep, 11, 1)[0]);
            fputc('\n', w.f);
        }
    }
}

void writeMaterials(Writer& w)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2310);
    if (!h)
        return;
    fputs("$***       Material properties\n", w.f);
    int key = 0;
    void* v = NULL;
    vsy_HashTableInitIter(h);
    for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
    {
        vis_MProp* mp = (vis_MProp*)v;
        int type = -1;
        vis_MPropInq(mp, &type);
        // The card below suits type 0 alone; materials of other types leave no card, though a
        // *PART may still carry their id.
        if (type != 0)
            continue;
        fprintf(w.f, "*MAT_ELASTIC\n%10d", key);
        // The loop order is the field order on the card after the material id, so a value that is
        // not set must still fill its column with 0.
        for (int t = 0; t < 3; t++)
        {
            int flag = 0;
            double value[36] = {0.0};
            vis_MPropValueFlag(mp, t, &flag);
            if (flag == 1)
                vis_MPropValueDouble(mp, t, value);
            real10(w.f, flag == 1 ? value[0] : 0.0);
        }
        fputc('\n', w.f);
    }
}

void writeRestraints(Writer& w, vis_SProp* sp)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2330);
    if (!sp || !h)
        return;
    fputs("$***       Restraints\n", w.f);
    // Picks the restraint case named by value 8 of the solution property. A missing value looks up
    // case 0, and an unknown case ends the section after its heading comment.
    vis_RCase* rc = (vis_RCase*)vis_FwtLookup(h, spropInt(sp, 8));
    if (!rc)
        return;
    int max = 0;
    vis_RCaseSPCMax(rc, &max);
    bool first = true;
    for (int i = 1; i <= max; i++)
    {
        int num = 0, tags[32];
        vis_RCaseSPCTag(rc, i, &num, tags);
        int kind = 0;
        vis_GridFunNodeAssoc(w.p->gridfun, 0, 1, &i, &kind);
        if (num <= 0 || kind == 0)
            continue;
        int dof[6] = {0, 0, 0, 0, 0, 0};
        for (int k = 0; k < num && k < 32; k++)
        {
            int t = tags[k];
            if (t < 1 || t > 6)
                continue;
            int type = 0, master = 0;
            double value[8] = {0.0};
            vis_RCaseSPCdv(rc, i, t, &type, value, &master);
            // Tags 1 to 6 map to the card's six flags. A direction is fixed if its type is 1,
            // whatever the value, or if its value is zero. Tags 1 and 3 with value 0 give 1 0 1 0
            // 0 0.
            if (type == 1 || value[0] == 0.0)
                dof[t - 1] = 1;
        }
        if (!(dof[0] | dof[1] | dof[2] | dof[3] | dof[4] | dof[5]))
            continue;
        // The keyword waits for the first node that has a fixed direction, so a case without one
        // leaves no empty block.
        if (first)
            fputs("*BOUNDARY_SPC_NODE\n", w.f);
        first = false;
        fprintf(w.f, "%10d%10d%10d%10d%10d%10d%10d%10d\n", vis_FwtNodeId(w.p, i), 0, dof[0], dof[1],
                dof[2], dof[3], dof[4], dof[5]);
    }
}

void writeLoads(Writer& w, vis_SProp* sp)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2320);
    if (!sp || !h || spropInt(sp, 2) == 0)
        return;
    int lid = spropInt(sp, 3);
    if (lid == 0)
        return;
    fputs("$***       Loads\n", w.f);
    vis_LCase* lc = (vis_LCase*)vis_FwtLookup(h, lid);
    if (!lc)
        return;
    int max = 0;
    vis_LCaseDistMax(lc, 3, 2, &max);
    if (max == 0)
        return;
    vis_D3DFwt* p = w.p;
    // lcid doubles as the "curve already written" mark; vis_D3DFwtWriteModel clears it for each
    // deck. The id is one above the highest curve id found there, so it does not clash with a
    // curve of the model.
    if (p->lcid == 0)
    {
        p->lcid = p->maxtcurveid + 1;
        /* a curve needs points: a constant 1 from time 0 on (the ordinate
           offset stays 0 so no reader adds it to the points) */
        fputs("*DEFINE_CURVE\n", w.f);
        fprintf(w.f, "%10d%10d%10f%10f%10f%10f\n", p->lcid, 0, 1.0, 1.0, 0.0, 0.0);
        fprintf(w.f, "%20s%20s\n", "0.", "1.");
        fprintf(w.f, "%20s%20s\n", "1.", "1.");
    }
    fputs("*LOAD_SEGMENT\n", w.f);
    int maxface = 0;
    vis_GridFunMaxElemNode(p->gridfun, &maxface);
    std::vector<int> ix((size_t)(maxface > 4 ? maxface : 4) + 1, 0);
    std::vector<double> values((size_t)3 * ix.size() + 3, 0.0);
    for (int e = 1; e <= max; e++)
    {
        int mask = 0, feature = 0;
        vis_LCaseDistFlag(lc, 3, e, 2, &mask);
        if (mask == 0)
            continue;
        vis_GridFunElemAssoc(p->gridfun, 0, 1, &e, &feature);
        if (feature == 0)
            continue;
        int nface = 0;
        vis_GridFunElemNum(p->gridfun, 3, e, &nface);
        // The mask has one bit per face, bit j - 1 for face j: a mask of 5 loads faces 1 and 3.
        // The limit of 31 keeps the shift below the sign bit of an int.
        for (int j = 1; j <= nface && j <= 31; j++)
        {
            if (!(mask & (1 << (j - 1))))
                continue;
            vis_LCaseDistdv(lc, 3, e, j, 2, 0, values.data());
            int n = 0;
            vis_GridFunElemCon(p->gridfun, 3, e, j, &n, ix.data());
            if (n <= 0)
                continue;
            int nodes[4];
            // The card has four node fields, so a face with fewer nodes repeats its last one: 7 8
            // 9 becomes 7 8 9 9. Nodes past the fourth are not written.
            for (int k = 0; k < 4; k++)
                nodes[k] = vis_FwtNodeId(p, ix[(size_t)(k < n ? k : n - 1)]);
            /* a 10-column real: "%10f" of a pressure of 1e5 or more would
               push the node fields out of their columns */
            fprintf(w.f, "%10d", p->lcid);
            real10(w.f, values[0]);
            fprintf(w.f, "%10f%10d%10d%10d%10d\n", 0.0, nodes[0], nodes[1], nodes[2], nodes[3]);
        }
    }
}
} // namespace vis_d3dfwt

// Writes the complete deck in one pass. The section order matters in one place: writeNodes must
// precede writeElements, which numbers added beam nodes from the maximum found there. Counters are
// reset first so a second call does not inherit the ids of an earlier deck.
void vis_D3DFwtWriteModel(vis_D3DFwt* p, vis_Model* model, const char* path)
{
    using namespace vis_d3dfwt;
    const char* fn = "vis_D3DFwtWriteModel";
    p->maxnodeid = p->maxtcurveid = p->lcid = 0;
    if (!vis_FwtOpen(p, model, path, fn, "w", 1))
        return;
    // The highest curve id must be known before writeLoads, which derives the id of its own load
    // curve from it. Without a curve table the maximum stays 0 and that curve gets id 1.
    vsy_HashTable* curves = vis_FwtTable(model, 2560);
    if (curves)
        vsy_HashTableMaxKey(curves, &p->maxtcurveid);
    Writer w = {p, p->file, model};
    char version[80];
    vut_versionText(version);
    fprintf(w.f, "$ %s\n", version);
    fputs("*KEYWORD\n", w.f);
    vis_SProp* sp = firstSProp(model);
    writeTitle(w, sp);
    writeCoordSys(w);
    if (p->connect)
    {
        writeNodes(w);
        writeElements(w);
    }
    writeParts(w);
    writeMaterials(w);
    writeRestraints(w, sp);
    writeLoads(w, sp);
    fputs("*END\n", w.f);
    vis_FwtClose(p, fn);
}

// Works out the shape from repeated nodes on a card and rearranges n in place into the shape's own
// order. For kinds other than 0, 1 and 2 both shape and n are left as the caller set them.
void vis_D3DFwtElemShape(int kind, int* shape, int* n)
{
    if (kind == 0 || kind == 1)
    {
        // This test has to come first: a card such as 1 2 3 4 4 4 4 4 also meets the wedge
        // condition below.
        if (n[3] == n[4] && n[4] == n[5] && n[5] == n[6] && n[6] == n[7])
            *shape = 4;
        else if (n[4] == n[5] && n[6] == n[7])
        {
            /* the inverse of the wedge card N4 N5 N2 N1 N6 N6 N3 N3 */
            int a[6] = {n[3], n[2], n[7], n[0], n[1], n[5]};
            memcpy(n, a, sizeof a);
            *shape = 6;
        }
        else
            *shape = 7;
    }
    else if (kind == 2)
    {
        if (n[2] == n[3])
        {
            *shape = 2;
            // Further nodes after the repeated corner move down one place to close the gap: 1 2 3
            // 3 5 6 7 becomes 1 2 3 5 6 7. A zero in the fifth place means there are none, so n
            // must have at least five entries, or seven when they follow.
            if (n[4] != 0)
            {
                n[3] = n[4];
                n[4] = n[5];
                n[5] = n[6];
            }
        }
        else
            *shape = 3;
    }
}

// Companion to vis_D3DFwtElemShape: reorders per-node values, ncomp floats for each node, to match
// the node order it produces. src and dst must not overlap, as both branches use memcpy.
void vis_D3DFwtElemNodeData(int shape, int nnodes, int ncomp, const float* src, float* dst)
{
    if (shape == 6)
    {
        // One-based source blocks for wedge nodes 1 to 6. Blocks 7 and 5 belong to the same nodes
        // as places 8 and 6, which vis_D3DFwtElemShape picks, since those pairs are equal on a
        // wedge card. src therefore needs at least seven blocks, and nnodes is not consulted here.
        static const int blocks[6] = {4, 3, 7, 1, 2, 5};
        for (int k = 0; k < 6; k++)
            memcpy(dst + (size_t)k * ncomp, src + (size_t)(blocks[k] - 1) * ncomp,
                   sizeof(float) * (size_t)ncomp);
        return;
    }
    memcpy(dst, src, sizeof(float) * (size_t)nnodes * (size_t)ncomp);
}
