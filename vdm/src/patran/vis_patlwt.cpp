/* PATRAN neutral file writer (vis_patlwt.h). */
#include "vis_patlwt.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_fwtframe.h"
#include "vis_fwtmodel.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_gridfun.h"
#include "vis_userids.h"
#include "vis_rewrite.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vdm_nametab.h"
#include "vis_shape.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_number.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vis_patlwt
{
/* connectivity maps, 0-based positions into the kit's list */
const int kQuad2[] = {0, 1, 3, 2};
// The kit numbers nodes row by row, PATRAN walks round each face, so the third and fourth of every
// four change places: a b c d e f g h leaves as a b d c e f h g.
const int kHex2[] = {0, 1, 3, 2, 4, 5, 7, 6};
// The kit keeps the middle node between the ends; the file wants both ends first, so a m b becomes
// a b m.
const int kLine3[] = {0, 2, 1};
// Corners and the first three midside nodes stay; the last two groups of three midside nodes
// change places. kHex20 does the same with groups of four.
const int kWedge20[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 9, 10, 11};
const int kHex20[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 12, 13, 14, 15};
// The kit's triangle comes in rows 0 1 2, 3 4 and 5, so the corners sit at 0, 2 and 5 and the
// midside nodes at 1, 4 and 3.
const int kTri27[] = {0, 2, 5, 1, 4, 3};
// In a 3 by 3 grid the corners are 0 2 8 6, the midside nodes 1 5 7 3 and the centre 4.
const int kQuad27[] = {0, 2, 8, 6, 1, 5, 7, 3, 4};
const int kTet27[] = {0, 2, 5, 9, 1, 4, 3, 6, 7, 8};
const int kWedge27[] = {0, 2, 5, 12, 14, 17, 1, 4, 3, 6, 8, 11, 13, 16, 15};
// Position is i + 3j + 9k. Corners come first, then the bottom, upright and top midside nodes,
// then the body centre 13 and the six face centres, bottom (4) and top (22) leading.
const int kHex27[] = {0,  2,  8,  6, 18, 20, 26, 24, 1,  5,  7, 3,  9, 11,
                      17, 15, 19, 23, 25, 21, 13, 4,  22, 12, 14, 10, 16};

/* The row of the order table an element falls in (0 for none) and, for a
   shape of the row, its new count and map (NULL: identity). */
int row(int maxi, int maxj, int maxk)
{
    // Orders that fit no row give 0 and the nodes keep the kit's order: (2,2,0) falls in row 1,
    // (2,0,0) in none.
    if ((maxi == 0 || maxi == 2) && maxj == 2)
        return 1;
    if (maxi == 3 && maxj == 0)
        return 2;
    if (maxi == 3 && maxj != 0 && maxk == 0)
        return 3;
    return 0;
}

// Needs r from 1 to 3, since it indexes counts with r - 1. For a shape without a column, such as 0
// or 5, it returns false and leaves count and map untouched, so callers preset both.
bool mapOf(int shape, int r, int* count, const int** map)
{
    /* line, triangle, quadrilateral, tetrahedron, wedge, hexahedron */
    static const int counts[3][6] = {{2, 3, 4, 4, 6, 8}, {3, 6, 8, 10, 15, 20}, {3, 6, 9, 10, 15, 27}};
    int col;
    switch (shape)
    {
    case 1: col = 0; break;
    case 2: col = 1; break;
    case 3: col = 2; break;
    case 4: col = 3; break;
    case 6: col = 4; break;
    case 7: col = 5; break;
    default: return false;
    }
    *count = counts[r - 1][col];
    *map = NULL;
    // A NULL map still comes with a count: a tetrahedron in row 1 is copied in order but always as
    // 4 nodes.
    if (r == 1)
        *map = shape == 3 ? kQuad2 : shape == 7 ? kHex2 : NULL;
    else if (r == 2)
        *map = shape == 1 ? kLine3 : shape == 6 ? kWedge20 : shape == 7 ? kHex20 : NULL;
    else
    {
        const int* m[] = {kLine3, kTri27, kQuad27, kTet27, kWedge27, kHex27};
        *map = m[col];
    }
    return true;
}

/* The count the order table gives for an element, or its own count when
   the table copies it. */
int orderedCount(int shape, int maxi, int maxj, int maxk, int num)
{
    // Must decide as vis_PatLwt_NodeOrder does, shape 0 included, because writeElements uses this
    // count to make sure that the reordering reads no node the element lacks.
    if (shape == 0)
        return num;
    const int r = row(maxi, maxj, maxk);
    int count = num;
    const int* map = NULL;
    if (r && mapOf(shape, r, &count, &map))
        return count;
    return num;
}

// Two columns of packet type, then eight fields of eight. kc announces how many data lines follow,
// so a change to what a caller prints must change its kc too.
void header(FILE* f, int it, int id, int iv, int kc, int n1 = 0, int n2 = 0, int n3 = 0,
            int n4 = 0, int n5 = 0)
{
    fprintf(f, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", it, id, iv, kc, n1, n2, n3, n4, n5);
}

// One card of flags plus the values at five to a line, as vis_PatLwt_WriteValues breaks them: 5
// values give 2 cards, 6 give 3.
int cards(int n)
{
    return (n + 4) / 5 + 1;
}

using Writer = vis_FwtModel;

void writeTitle(Writer& w)
{
    char version[80];
    vut_versionText(version);
    /* no comment line before the title: a neutral file starts with packet
       25, our reader and others read the first line as a header card */
    header(w.f, 25, 0, 0, 1);
    fprintf(w.f, "%s\n", version);
    char date[32], clock[32];
    vis_FwtNow(date, clock);
    vis_Model* m = w.p->model;
    // The last count comes from table 2100, the one writeFrames walks, so it announces the
    // coordinate frames written later.
    header(w.f, 26, 0, 0, 1, w.p->numnp, w.p->numel, vis_FwtCount(vis_FwtTable(m, 2310)),
           vis_FwtCount(vis_FwtTable(m, 2300)), vis_FwtCount(vis_FwtTable(m, 2100)));
    fprintf(w.f, "%-12s%8s%12s\n", date, clock, "3.0");
}

// Each live node gives a header and two cards: its coordinates, then a card on which only the
// frame and the six constraint flags vary. The user's node number goes out, while n stays the
// index for the kit's queries.
void writeNodes(Writer& w)
{
    for (int n = 1; n <= w.nnode; n++)
    {
        if (!w.nodeLive(n))
            continue;
        double x[1][3];
        vis_ConnectCoordsdv(w.c, 1, &n, x);
        int csys = 0, spc = 0;
        vis_ConnectNodeAssoc(w.c, 4, 1, &n, &csys);
        vis_ConnectNodeAssoc(w.c, 7, 1, &n, &spc);
        int flags[6];
        // The six flags are packed as decimal digits in one integer and are spread here to one
        // flag per component.
        vut_decodeDigits(6, spc, flags);
        header(w.f, 1, w.node(n), 0, 2);
        vis_PatLwt_WriteValues(w.f, 3, x[0]);
        fprintf(w.f, "%1dG%8d%8d%8d  %1d%1d%1d%1d%1d%1d\n", 1, 6, 0, csys, flags[0], flags[1],
                flags[2], flags[3], flags[4], flags[5]);
    }
}

void writeElements(Writer& w)
{
    int maxnode = 0;
    vis_ConnectMaxElemNode(w.c, &maxnode);
    // The floor of 27 matters because an element can grow after it is read: a pyramid becomes a
    // hexahedron with more nodes, and a single node is doubled into ix[1].
    const size_t room = (size_t)(maxnode > 27 ? maxnode : 27) + 1;
    std::vector<int> ix(room), out(room);
    // Indexed by kit shape. A point (0) shares 2 with the line, and a pyramid (5) shares 8 with
    // the hexahedron it is turned into.
    static const int ivOf[8] = {2, 2, 3, 4, 5, 8, 7, 8};
    char zero[20];
    vis_PatLwt_FormatE16(0.0, zero);
    for (int e = 1; e <= w.nelem; e++)
    {
        int feature = 0;
        vis_ConnectElemAssoc(w.c, 0, 1, &e, &feature);
        if (feature == 0)
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(w.c, e, &shape, &maxi, &maxj, &maxk);
        // The shape test also keeps the index into ivOf in range. Orders above 3 are dropped, as
        // are mixed ones: (3,2,0) is skipped because its maxj is neither 0 nor equal to maxi or
        // maxk.
        if (shape < 0 || shape > 7 || maxi > 3 || (maxj != 0 && maxj != maxi && maxj != maxk))
            continue;
        int num = 0;
        vis_ConnectElemNode(w.c, e, &num, ix.data());
        if (num <= 0)
            continue;
        // These elements are cut down to their first boundary. Shape, orders, count and node list
        // are all replaced, so this has to come before the pyramid step and the ordering.
        if (feature == 14)
        {
            int spec = 0;
            vis_ConnectElemAssoc(w.c, 12, 1, &e, &spec);
            if (spec == 37)
                vis_ElemFirstBoundary(&shape, &maxi, &maxj, &maxk, &num, ix.data());
        }
        if (shape == 5)
        {
            /* with face nodes the 27-entry order would read positions the
               degenerate hexahedron does not have: such pyramids are not
               written */
            if (maxi == 3 && maxj != 0)
                continue;
            vis_ElemPyramidToHex(&shape, maxi, &num, ix.data());
        }
        /* a row of the order table that needs more nodes than the element
           has would write positions it never filled */
        int written = orderedCount(shape, maxi, maxj, maxk, num);
        // A quadrilateral of orders (3,0,0) with 6 nodes is skipped, as row 2 asks for 8. A count
        // below num passes, and only the nodes the table names are written.
        if (written > num)
            continue;
        // From here ix holds user node numbers, no longer indices, so it can't be passed back to
        // the connectivity.
        for (int k = 0; k < num; k++)
            ix[(size_t)k] = w.node(ix[(size_t)k]);
        int pid = 0;
        vis_ConnectElemAssoc(w.c, 2, 1, &e, &pid);
        // Without a property number the material stands in with its sign turned: material 7 gives
        // -7. With neither, the element gets 1.
        if (pid == 0)
        {
            int mid = 0;
            vis_ConnectElemAssoc(w.c, 1, 1, &e, &mid);
            pid = mid != 0 ? -mid : 1;
        }
        // A one-node element goes out as a line with the same node at both ends. out is filled
        // here because the order table is bypassed.
        if (num == 1)
        {
            shape = 1;
            ix[1] = ix[0];
            num = written = 2;
            out[0] = out[1] = ix[0];
        }
        else
            vis_PatLwt_NodeOrder(shape, maxi, maxj, maxk, &written, ix.data(), out.data());
        /* NODES and the node cards agree: the reader takes one from the other */
        const int nodes = written;
        // One property card plus the nodes at ten to a line: 8 or 10 nodes give 2 cards, 20 give
        // 3. The loop below must break lines the same way.
        header(w.f, 2, w.elem(e), ivOf[shape], (nodes + 9) / 10 + 1);
        fprintf(w.f, "%8d%8d%8d%8d%s%s%s\n", nodes, 0, pid, 0, zero, zero, zero);
        for (int k = 0; k < nodes; k++)
        {
            fprintf(w.f, "%8d", out[(size_t)k]);
            if ((k + 1) % 10 == 0 || k == nodes - 1)
                fputc('\n', w.f);
        }
    }
}

void writeFrames(Writer& w)
{
    vis_FwtEachFrame(vis_FwtTable(w.p->model, 2100), [&](int id, int type, const double* o,
                                                         const double* t) {
        header(w.f, 5, id, type, 4);
        // The 18 values run on across four cards: the origin, the origin plus the third row of t,
        // the origin plus its first row, then t itself column by column (t0 t3 t6, t1 t4 t7, t2 t5
        // t8), starting at the end of c2.
        const double c1[5] = {o[0], o[1], o[2], o[0] + t[6], o[1] + t[7]};
        const double c2[5] = {o[2] + t[8], o[0] + t[0], o[1] + t[1], o[2] + t[2], t[0]};
        const double c3[5] = {t[3], t[6], t[1], t[4], t[7]};
        const double c4[3] = {t[2], t[5], t[8]};
        vis_PatLwt_WriteValues(w.f, 5, c1);
        vis_PatLwt_WriteValues(w.f, 5, c2);
        vis_PatLwt_WriteValues(w.f, 5, c3);
        vis_PatLwt_WriteValues(w.f, 3, c4);
    });
}

/* One value per node of a concentrated load type as packet it. */
void writeNodeScalar(Writer& w, vis_LCase* lc, int lcid, int type, int kind, int it)
{
    // type picks the nodes to visit and kind the quantity read at each. v starts at zero and only
    // its first entry is written.
    w.eachLoadedNode(lc, type, [&](int n) {
        double v[6] = {0.0};
        vis_LCaseConcdv(lc, n, kind, v);
        header(w.f, it, w.node(n), lcid, 1, 1);
        vis_PatLwt_WriteValues(w.f, 1, v);
    });
}

void writeForces(Writer& w)
{
    vis_FwtEach(vis_FwtTable(w.p->model, 2320), [&](int lcid, void* v) {
        vis_LCase* lc = (vis_LCase*)v;
        w.eachLoadedNode(lc, 7, [&](int n) {
            double fm[6] = {0.0};
            // The two reads fill one array, forces in entries 0 to 2 and moments in 3 to 5, in the
            // order of the six flags on the card.
            vis_LCaseConcdv(lc, n, 1, fm);
            vis_LCaseConcdv(lc, n, 2, fm + 3);
            int flags[6] = {0};
            double kept[6];
            int k = 0;
            for (int j = 0; j < 6; j++)
                if (fm[j] != 0.0)
                {
                    // Only nonzero components are stored, closed up, and the flags tell which they
                    // are: (0,5,0,0,0,2) gives flags 010001 and the values 5 and 2.
                    flags[j] = 1;
                    kept[k++] = fm[j];
                }
            // The return leaves only this node's callback, so a node whose components are all zero
            // gets no packet and the walk goes on.
            if (k == 0)
                return;
            header(w.f, 7, w.node(n), lcid, cards(k));
            fprintf(w.f, "%8d%1d%1d%1d%1d%1d%1d\n", 0, flags[0], flags[1], flags[2], flags[3],
                    flags[4], flags[5]);
            vis_PatLwt_WriteValues(w.f, k, kept);
        });
    });
}

/* Corner positions of side f (from 1) of an element, face or edge, in
   ascending order, and the first eight PATRAN node flags of the side's
   corners (the element's own shape and orders: a pyramid is not turned
   into a hexahedron here); the number of corners. */
int sideCorners(int shape, int maxi, int maxj, int maxk, bool face, int f, int pos[4],
                int flags[8])
{
    // The edge query returns no count, so n starts at 2 for it; the face query overwrites n. A
    // count outside 1 to 4 becomes 0, which callers take as nothing to write.
    int n = 2;
    pos[0] = pos[1] = pos[2] = pos[3] = -1;
    if (face)
        vis_ElemFaceCorners(shape, maxi, maxj, maxk, f - 1, &n, pos);
    else
        vis_ElemEdgeCorners(shape, maxi, maxj, maxk, f - 1, pos);
    if (n < 1 || n > 4)
        n = 0;
    // Corners are marked by kit position and the marks go through the same reordering as the
    // nodes, which turns them into PATRAN positions. For a (2,2,0) quadrilateral, corners 1 and 3
    // give marks 0101, which come out as 0110.
    int all[27] = {0}, out[27] = {0};
    for (int k = 0; k < n; k++)
        if (pos[k] >= 0 && pos[k] < 27)
            all[pos[k]] = 1;
    int num = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &num);
    if (num < 0 || num > 27)
        num = 27;
    vis_PatLwt_NodeOrder(shape, maxi, maxj, maxk, &num, all, out);
    for (int k = 0; k < 8; k++)
        flags[k] = k < num ? out[k] : 0;
    // The values are written in this order, which is the kit's ascending position. The flags were
    // built from marks and don't depend on it.
    std::sort(pos, pos + n);
    return n;
}

/* the shared side walk with a lambda */
template <class F> void eachLoadedSide(Writer& w, vis_LCase* lc, int enttype, int type, F f)
{
    // The walk takes a plain function pointer, so the inner lambda captures nothing and reaches f
    // through the data pointer. f lives in this call, so the pointer is good only while the walk
    // runs.
    vis_FwtEachLoadedSide(
        w.p->gridfun, lc, enttype, type, 1,
        [](void* data, int e, int shape, int maxi, int maxj, int maxk, int side,
           const double* values) { (*(F*)data)(e, shape, maxi, maxj, maxk, side, values); },
        &f);
}

/* Pressures on faces (by corner node) and on edges (one mean value). */
void writePressures(Writer& w)
{
    vis_FwtEach(vis_FwtTable(w.p->model, 2320), [&](int lcid, void* v) {
        vis_LCase* lc = (vis_LCase*)v;
        eachLoadedSide(w, lc, 3, 2,
                       [&](int e, int shape, int maxi, int maxj, int maxk, int side,
                           const double* at) {
                           int pos[4], flags[8];
                           const int c = sideCorners(shape, maxi, maxj, maxk, true, side, pos, flags);
                           if (!c)
                               return;
                           // at is indexed by the element's node position, not by corner number,
                           // hence the step through pos.
                           double data[4];
                           for (int k = 0; k < c; k++)
                               data[k] = at[pos[k]];
                           // The load goes in the first component for a solid and in the third for
                           // any other shape.
                           const int comp = vis_ShapeDimension(shape) == 3 ? 1 : 3;
                           header(w.f, 6, w.elem(e), lcid, cards(c));
                           fprintf(w.f, "%1d%1d%1d", 1, 0, 1);
                           for (int k = 1; k <= 6; k++)
                               fprintf(w.f, "%1d", k == comp ? 1 : 0);
                           for (int k = 0; k < 8; k++)
                               fprintf(w.f, "%1d", flags[k]);
                           fprintf(w.f, "%2d\n", 0);
                           vis_PatLwt_WriteValues(w.f, c, data);
                       });
        eachLoadedSide(w, lc, 2, 2,
                       [&](int e, int shape, int maxi, int maxj, int maxk, int side,
                           const double* at) {
                           int pos[4], flags[8];
                           if (sideCorners(shape, maxi, maxj, maxk, false, side, pos, flags) != 2)
                               return;
                           // Only one value fits this form, so end values of 3 and 5 are written
                           // as 4.
                           double mean = 0.5 * (at[pos[0]] + at[pos[1]]);
                           /* a quadrilateral's edges 1 and 3 carry their load in
                              the second component, 2 and 4 in the first, each with
                              the sign the reader gives it back */
                           int comp = 1;
                           if (shape == 3)
                           {
                               static const int sign[4] = {1, -1, -1, 1};
                               // With a mean of 4, edge 1 writes 4 and edge 3 writes -4 in
                               // component 2; edge 2 writes -4 and edge 4 writes 4 in component 1.
                               mean *= sign[side - 1];
                               comp = (side == 1 || side == 3) ? 2 : 1;
                           }
                           header(w.f, 6, w.elem(e), lcid, 2);
                           fprintf(w.f, "%1d%1d%1d", 0, 1, 0);
                           for (int k = 1; k <= 6; k++)
                               fprintf(w.f, "%1d", k == comp ? 1 : 0);
                           for (int k = 0; k < 8; k++)
                               fprintf(w.f, "%1d", flags[k]);
                           fprintf(w.f, "%2d\n", 0);
                           vis_PatLwt_WriteValues(w.f, 1, &mean);
                       });
    });
}

/* Heat fluxes (type 5, packet 16) or convection (type 6, packet 17) on
   edges of planar elements, then on faces. */
void writeHeatSides(Writer& w, int type)
{
    // Convection has two values per node in the side data and heat flux one; the stride below
    // depends on it.
    const int ncomp = type == 6 ? 2 : 1;
    vis_FwtEach(vis_FwtTable(w.p->model, 2320), [&](int lcid, void* v) {
        vis_LCase* lc = (vis_LCase*)v;
        for (int enttype : {2, 3})
            eachLoadedSide(w, lc, enttype, type,
                           [&](int e, int shape, int maxi, int maxj, int maxk, int side,
                               const double* at) {
                               const int dim = vis_ShapeDimension(shape);
                               // Edges are taken from planar shapes only, faces from planar and
                               // solid ones; any other side is passed over.
                               if (enttype == 2 ? dim != 2 : (dim != 2 && dim != 3))
                                   return;
                               int pos[4], flags[8];
                               const int c =
                                   sideCorners(shape, maxi, maxj, maxk, enttype == 3, side, pos, flags);
                               if (!c)
                                   return;
                               /* corners in node order, as the reader assigns them */
                               double data[4];
                               // Takes the last component at each corner: for position 3 that is
                               // entry 7 with two components and entry 3 with one.
                               for (int k = 0; k < c; k++)
                                   data[k] = at[pos[k] * ncomp + ncomp - 1];
                               // Equal corner values shrink to one value with flag 0; otherwise
                               // flag 1 announces one value per corner. Four corners at 10 give a
                               // single 10. The comparison is exact, so values that differ only by
                               // rounding are all written.
                               bool same = true;
                               for (int k = 1; k < c; k++)
                                   same = same && data[k] == data[0];
                               const int m = same ? 1 : c;
                               if (type == 5)
                                   header(w.f, 16, w.elem(e), lcid, cards(m), 1, 0, 2);
                               else
                                   header(w.f, 17, w.elem(e), lcid, cards(m), 1, 0, 0);
                               fprintf(w.f, "%1d ", same ? 0 : 1);
                               for (int k = 0; k < 8; k++)
                                   fprintf(w.f, "%1d", flags[k]);
                               fputc('\n', w.f);
                               vis_PatLwt_WriteValues(w.f, m, data);
                           });
    });
}

/* Initial temperatures (tag 7) as packets 10 with N2 -1. */
void writeInitialTemperatures(Writer& w)
{
    vis_FwtEach(vis_FwtTable(w.p->model, 2340), [&](int icid, void* v) {
        vis_ICase* ic = (vis_ICase*)v;
        int max = 0;
        vis_ICaseSPVMax(ic, 1, &max);
        for (int n = 1; n <= max; n++)
        {
            if (!w.nodeLive(n))
                continue;
            int ntags = 0, tags[32];
            double values[32];
            vis_ICaseSPVdv(ic, n, 1, &ntags, tags, values);
            for (int k = 0; k < ntags && k < 32; k++)
                if (tags[k] == 7)
                {
                    // The -1 in N2 sets these apart from the other packets 10, which
                    // writeNodeScalar and writeRestraints write with N2 left at 0.
                    header(w.f, 10, w.node(n), icid, 1, 1, -1);
                    vis_PatLwt_WriteValues(w.f, 1, &values[k]);
                }
        }
    });
}

void writeRestraints(Writer& w)
{
    vis_FwtEach(vis_FwtTable(w.p->model, 2330), [&](int rcid, void* v) {
        vis_RCase* rc = (vis_RCase*)v;
        int ntag = 0, used[32];
        vis_RCaseSPCUseTag(rc, &ntag, used);
        if (ntag <= 0)
            return;
        bool temp = false, dof = false;
        for (int k = 0; k < ntag && k < 32; k++)
        {
            temp |= used[k] == 7;
            dof |= used[k] >= 1 && used[k] <= 6;
        }
        // Two walks over the same nodes keep the packets apart: within a case all temperatures
        // (packet 10) come before all displacement restraints (packet 8). A pass whose tags the
        // case doesn't use is skipped.
        for (int pass = 0; pass < 2; pass++)
        {
            if ((pass == 0 && !temp) || (pass == 1 && !dof))
                continue;
            w.eachRestrainedNode(rc, [&](int n, int num, const int* tags) {
                const int nid = w.node(n);
                if (pass == 0)
                {
                    for (int k = 0; k < num; k++)
                    {
                        if (tags[k] != 7)
                            continue;
                        int type = 0, master = 0;
                        double value[8] = {0.0};
                        vis_RCaseSPCdv(rc, n, 7, &type, value, &master);
                        header(w.f, 10, nid, rcid, 1, 1);
                        vis_PatLwt_WriteValues(w.f, 1, value);
                    }
                    return;
                }
                int flags[6] = {0};
                double values[6];
                int k = 0;
                for (int j = 0; j < num; j++)
                {
                    const int t = tags[j];
                    // The flag doubles as a seen mark: a component listed twice is taken once, so
                    // values can't grow past its six entries.
                    if (t < 1 || t > 6 || flags[t - 1])
                        continue;
                    int type = 0, master = 0;
                    double value[8] = {0.0};
                    vis_RCaseSPCdv(rc, n, t, &type, value, &master);
                    flags[t - 1] = 1;
                    // Only type 2 carries a value to write; a restraint of any other type goes out
                    // as 0.
                    values[k++] = type == 2 ? value[0] : 0.0;
                }
                // Reached by a node that is restrained in temperature alone, since this pass
                // ignores tag 7.
                if (k == 0)
                    return;
                int csys = 0;
                vis_GridFunNodeAssoc(w.p->gridfun, 4, 1, &n, &csys);
                header(w.f, 8, nid, rcid, cards(k));
                fprintf(w.f, "%8d%1d%1d%1d%1d%1d%1d\n", csys, flags[0], flags[1], flags[2],
                        flags[3], flags[4], flags[5]);
                vis_PatLwt_WriteValues(w.f, k, values);
            });
        }
    });
}

void writeMPCs(Writer& w)
{
    vis_FwtEach(vis_FwtTable(w.p->model, 2550), [&](int mcid, void* v) {
        // The callback changes the term arrays in place. Term 0 is the dependent one, the rest are
        // what it is expressed by.
        vis_FwtEachMPC((vis_MCase*)v, [&](int i, int n, int* ix, int* ig, double* coef, double k0) {
            for (int j = 0; j < n; j++)
            {
                ix[j] = w.node(ix[j]);
                if (ig[j] == 7)
                    ig[j] = 1;
            }
            // Solves the equation for its first term. 2a - 4b = 6 becomes a = 3 + 2b, so k0 goes
            // out as 3 and the coefficient of b as 2. With a zero first coefficient the numbers
            // are written as they stand, which avoids dividing by it.
            const double c1 = coef[0];
            if (c1 != 0.0)
            {
                k0 /= c1;
                for (int j = 1; j < n; j++)
                    if (coef[j] != 0.0)
                        coef[j] = -coef[j] / c1;
            }
            // The cards are the MPC line, the dependent term and the other n - 1 terms at two to a
            // line: 4 terms give 2 + 2 = 4 cards.
            header(w.f, 14, i, mcid, n / 2 + 2, n - 1, n - 2);
            fprintf(w.f, "                        %12s\n", "MPC");
            char field[20];
            vis_PatLwt_FormatE16(k0, field);
            fprintf(w.f, "%8d%8d%s\n", ix[0], ig[0], field);
            for (int j = 1; j < n; j++)
            {
                vis_PatLwt_FormatE16(coef[j], field);
                fprintf(w.f, "%8d%8d%s", ix[j], ig[j], field);
                /* terms counted from 1: a line ends after 3, 5, 7 ... and the last */
                if ((j + 1) % 2 == 1 || j == n - 1)
                    fputc('\n', w.f);
            }
        });
    });
}

void component(FILE* f, int id, const std::string& name, const std::vector<vis_FwtMember>& m)
{
    // An empty group leaves no packet, not even its name.
    if (m.empty())
        return;
    const int n = (int)m.size();
    // IV counts integers, two per member, and ten fit a line after the name card: 7 members give
    // IV 14 and 3 cards.
    header(f, 21, id, 2 * n, (2 * n + 9) / 10 + 1);
    fprintf(f, "%-s\n", name.c_str());
    for (int k = 0; k < n; k++)
    {
        fprintf(f, "%8d%8d", m[(size_t)k].type, m[(size_t)k].id);
        if ((k + 1) % 5 == 0 || k == n - 1)
            fputc('\n', f);
    }
}

void writeComponents(Writer& w)
{
    // Each entry is the shape code of the element packets plus 4, so a triangle, 3 there, is 7
    // here. The table must stay in step with ivOf in writeElements.
    static const int typeOf[8] = {6, 6, 7, 8, 9, 12, 11, 12};
    w.eachGroup(
        vis_FwtTable(w.p->model, 2113), vis_FwtTable(w.p->model, 2114),
        [&](bool nodes, int index) {
            if (nodes)
                return 5;
            int shape = 0, maxi = 0, maxj = 0, maxk = 0;
            vis_GridFunTopology(w.p->gridfun, index, &shape, &maxi, &maxj, &maxk);
            return shape < 0 || shape > 7 ? 0 : typeOf[shape];
        },
        [&](int id, const std::string& name, const std::vector<vis_FwtMember>& m) {
            component(w.f, id, name, m);
        });
}
} // namespace vis_patlwt

// The field is 16 characters wide and is written without a length check on text, so the caller's
// buffer must also have room for the terminator.
void vis_PatLwt_FormatE16(double value, char* text)
{
    vut_formatNumber(16, 2, 1, 0, text, value);
}

// Every line is closed, including a short last one, so 6 values take two lines. With n at 0
// nothing is written, not even a line end.
void vis_PatLwt_WriteValues(FILE* f, int n, const double* values)
{
    char field[24];
    for (int i = 0; i < n; i++)
    {
        vis_PatLwt_FormatE16(values[i], field);
        fputs(field, f);
        if ((i + 1) % 5 == 0 || i == n - 1)
            fputc('\n', f);
    }
}

// num is the element's count on entry and the written count on return. in must hold every position
// the map names, and in and out must be separate arrays: reordering in place would overwrite nodes
// that are still to be read.
void vis_PatLwt_NodeOrder(int shape, int maxi, int maxj, int maxk, int* num, const int* in,
                          int* out)
{
    using namespace vis_patlwt;
    int r = 0;
    if (shape != 0)
        r = row(maxi, maxj, maxk);
    int count = *num;
    const int* map = NULL;
    if (r == 0 || !mapOf(shape, r, &count, &map))
    {
        for (int i = 0; i < *num; i++)
            out[i] = in[i];
        return;
    }
    for (int i = 0; i < count; i++)
        out[i] = map ? in[map[i]] : in[i];
    *num = count;
}

// Writes the whole model in one run: title and summary first, then mesh, frames, loads, restraints
// and components, and packet 99 to end the file. A failed open returns before anything is written.
void vis_PatLwtWriteModel(vis_PatLwt* p, vis_Model* model, const char* path)
{
    using namespace vis_patlwt;
    const char* fn = "vis_PatLwtWriteModel";
    if (!vis_FwtOpen(p, model, path, fn, "w", 1))
        return;
    Writer w;
    w.take(p);
    writeTitle(w);
    // Without connectivity the node and element packets are left out, though the packets below are
    // still attempted.
    if (w.c)
    {
        writeNodes(w);
        writeElements(w);
    }
    writeFrames(w);
    /* the cases name nodes and elements through the grid function, so a
       model without a mesh still gets them */
    writePressures(w);
    writeForces(w);
    writeRestraints(w);
    vis_FwtEach(vis_FwtTable(model, 2320),
         [&](int lcid, void* v) { writeNodeScalar(w, (vis_LCase*)v, lcid, 4, 4, 10); });
    writeInitialTemperatures(w);
    writeMPCs(w);
    vis_FwtEach(vis_FwtTable(model, 2320),
         [&](int lcid, void* v) { writeNodeScalar(w, (vis_LCase*)v, lcid, 3, 3, 15); });
    writeHeatSides(w, 5);
    writeHeatSides(w, 6);
    writeComponents(w);
    header(w.f, 99, 0, 0, 1);
    vis_FwtClose(p, fn);
}

namespace vis_patlwt
{
// Fields are 13 wide here, not 16 as in the neutral file. perLine is 5 for nodal and 6 for element
// results; a nodal record's first line already holds the node number.
void resultValues(FILE* f, int n, const double* v, int perLine)
{
    char field[24];
    for (int i = 0; i < n; i++)
    {
        vut_formatNumber(13, 2, 1, 0, field, v[i]);
        fputs(field, f);
        if ((i + 1) % perLine == 0 || i == n - 1)
            fputc('\n', f);
    }
}
} // namespace vis_patlwt

void vis_PatLwtWriteState(vis_PatLwt* p, vis_State* state, vis_RProp* rprop, const char* path)
{
    using namespace vis_patlwt;
    const char* fn = "vis_PatLwtWriteState";
    p->file = path ? vut_fopen(path, "w") : NULL;
    if (!p->file)
    {
        vis_FwtFail(p, fn, SYS_ERROR_FILE, "path= %s", path);
        return;
    }
    strncpy(p->path, path, sizeof(p->path) - 1);
    p->path[sizeof(p->path) - 1] = 0;
    p->nodeflag = p->elemflag = 0;
    int nument = 0, parent = 0, child = 0, datatype = 0, section = 0, width = 0;
    vis_StateInq(state, &nument, &parent, &child, &datatype);
    vis_StateGetSection(state, &section);
    vis_StateGetDeriveNum(state, &width);
    // The file is already open at this point, so a state without a section or without values
    // leaves an empty file behind.
    if (section == 0 || width <= 0)
    {
        vis_FwtClose(p, fn);
        return;
    }
    void* obj = NULL;
    vis_StateGetObject(state, 2070, &obj);
    p->gridfun = (vis_GridFun*)obj;
    // Element results need the grid function for shapes and numbers. Nodal results can do without
    // it and then use the plain index as node number.
    if (parent == 4 && !p->gridfun)
    {
        vis_FwtFail(p, fn, SYS_ERROR_NULLOBJECT, "%s", "GridFun");
        vis_FwtClose(p, fn);
        return;
    }
    int type = 0, nqua = 0, iqua[8] = {0};
    char cqua[256] = {0};
    vis_RPropGetType(rprop, &type);
    vis_RPropGetQual(rprop, &nqua, iqua, cqua);
    if (nqua < 0 || nqua > 4)
        nqua = 0;
    char title[VDM_NAME_MAX + 1] = {0};
    vdm_DatasetContentsText(type, nqua, iqua, cqua, title);
    vis_FwtDropControl(title);
    const std::string deflt = title;

    /* node numbers and the live nodes, as both passes see them */
    auto nodeNumber = [&](int n) -> int {
        // A result of 0 means that the node is not to be written; both nodal passes test for it.
        if (!p->gridfun)
            return n;
        int kind = 0;
        vis_GridFunNodeAssoc(p->gridfun, 0, 1, &n, &kind);
        if (kind == 0)
            return 0;
        return vis_FwtNodeId(p, n);
    };
    std::vector<double> values;
    // Loads one entity into values, replacing the previous one, and returns how many numbers it
    // has, or 0 when the state holds none for it.
    auto read = [&](int id) -> int {
        int flag = 0;
        vis_StateDataStat(state, 1, &id, &flag);
        if (!flag)
            return 0;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(state, id, &ndat, &nchild, &nsec);
        // Raised to at least width so that the code below can index a full record; entries the
        // state doesn't fill stay 0.
        if (ndat < width)
            ndat = width;
        values.assign((size_t)ndat + 1, 0.0);
        vis_StateDatadv(state, 1, &id, values.data());
        return ndat;
    };

    FILE* f = p->file;
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 12, deflt).c_str());
    if (parent == 1)
    {
        p->numnp = nument;
        int maxnod = 0, ndmax = 0;
        double defmax = 0.0;
        // The summary line precedes the records, so the highest node number and the largest value
        // need a pass of their own. It is made for type 1 only; other types write zeros there.
        if (type == 1)
            for (int n = 1; n <= nument; n++)
            {
                const int nid = nodeNumber(n);
                if (nid == 0 || !read(n))
                    continue;
                if (nid > maxnod)
                    maxnod = nid;
                for (int k = 0; k < 3 && k < width; k++)
                    if (fabs(values[(size_t)k]) >= defmax)
                    {
                        // Only the first three components count, by absolute value. On a tie the
                        // later node wins: 2 at node 5 and -2 at node 9 report node 9.
                        defmax = fabs(values[(size_t)k]);
                        ndmax = nid;
                    }
            }
        char field[24];
        vut_formatNumber(15, 2, 1, 0, field, defmax);
        fprintf(f, "%9d%9d%s%9d%9d\n", nument, maxnod, field, ndmax, width);
    }
    else
    {
        p->numel = nument;
        fprintf(f, "%5d\n", width);
    }
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 13, deflt).c_str());
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 18, deflt).c_str());
    if (parent == 1)
    {
        // Applies the same tests as the first pass, so the summary speaks of nodes that are really
        // written.
        for (int n = 1; n <= nument; n++)
        {
            const int nid = nodeNumber(n);
            if (nid == 0 || !read(n))
                continue;
            fprintf(f, "%8d", nid);
            resultValues(f, width, values.data(), 5);
        }
    }
    else if (parent == 4)
    {
        static const int ivOf[8] = {2, 2, 3, 4, 5, 8, 7, 8};
        for (int e = 1; e <= nument; e++)
        {
            int kind = 0;
            vis_GridFunElemAssoc(p->gridfun, 0, 1, &e, &kind);
            if (kind == 0)
                continue;
            int shape = 0, maxi = 0, maxj = 0, maxk = 0;
            vis_GridFunTopology(p->gridfun, e, &shape, &maxi, &maxj, &maxk);
            const int ndat = read(e);
            // The shape test protects the lookup in ivOf below.
            if (!ndat || shape < 0 || shape > 7)
                continue;
            // With a child the values come as one block of width numbers per element node; the
            // file takes one record per element, so the blocks are averaged.
            if (child != 0)
            {
                int k = 0;
                vis_ElemNodeNum(shape, maxi, maxj, maxk, &k);
                /* never more blocks than the state handed over */
                if (k > ndat / width)
                    k = ndat / width;
                // Sums the later blocks into the first and divides: blocks of one value 1, 3, 5
                // and 7 leave 4 in values[0]. The test keeps a count of zero out of the division.
                if (k > 0)
                {
                    for (int b = 1; b < k; b++)
                        for (int j = 0; j < width; j++)
                            values[(size_t)j] += values[(size_t)(b * width + j)];
                    for (int j = 0; j < width; j++)
                        values[(size_t)j] /= k;
                }
            }
            fprintf(f, "%8d%8d\n", vis_FwtElemId(p, e), ivOf[shape]);
            resultValues(f, width, values.data(), 6);
        }
    }
    vis_FwtClose(p, fn);
}
