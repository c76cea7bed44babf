/* ANSYS element type lookups (vis_anselem.h). The rows themselves are the
 * readers' table (vdm_anselemtab.cpp); nothing is kept twice. */
#include "vis_anselem.h"

#include "vdm_anselemtab.h"
#include "vis_shape.h"

#include <string.h>

#include <vector>

namespace vis_anselemimpl
{
/* the full ANSYS shape of each degenerate form: line, quadrilateral or
   hexahedron */
const int kFormShape[12] = {1, 3, 3, 7, 7, 7, 7, 7, 7, 3, 7, 7};
// Corner node count by kit shape 0 to 7: a tetrahedron (4) has 4, a wedge (6) has 6, a hexahedron
// (7) has 8. Nodes from this index on are midside nodes.
const int kCorners[10] = {1, 2, 3, 4, 4, 5, 6, 8, 0, 0};

// Key options are indexed by their own number, so the array must reach index k and entry 0 goes
// unused here. A null array reads as every option being 0.
int ko(const int* keyopt, int k)
{
    return keyopt ? keyopt[k] : 0;
}

/* a named row: unnamed numbers read as no row at all */
const vdm_ANSElemEntry* row(int number)
{
    const vdm_ANSElemEntry* e = vdm_ANSElemTable(number);
    if (!e || !e->name || e->name[0] == 0 || strcmp(e->name, " ") == 0)
        return NULL;
    return e;
}
} // namespace vis_anselemimpl

// Linear search that compares names exactly, case included; the lowest matching number wins, and 0
// means no such name.
void vis_ANSElemNumber(const char* name, int* number)
{
    *number = 0;
    /* the blank names of unused numbers name no element */
    if (!name || name[0] == 0 || strcmp(name, " ") == 0)
        return;
    for (int n = 1; n <= VDM_ANSELEM_NUM; n++)
    {
        const vdm_ANSElemEntry* e = vis_anselemimpl::row(n);
        if (e && strcmp(e->name, name) == 0)
        {
            *number = n;
            return;
        }
    }
}

void vis_ANSElemMaxNumber(int* number)
{
    *number = VDM_ANSELEM_NUM;
}

// The name buffer must hold 16 bytes, since strncpy pads up to 15 and the terminator follows. The
// table is read directly rather than through row(), so an unused number gives one blank while a
// number without an entry gives an empty string.
void vis_ANSElemName(int number, char* name)
{
    const vdm_ANSElemEntry* e = vdm_ANSElemTable(number);
    name[0] = 0;
    if (!e)
        return;
    /* every number of the table without an element type is named by one blank */
    strncpy(name, e->name && e->name[0] ? e->name : " ", 15);
    // strncpy leaves no terminator when the name has 15 characters or more.
    name[15] = 0;
}

void vis_ANSElemTopology(int number, const int* keyopt, int override, int* shape, int* maxi,
                         int* maxj, int* maxk, int* nodes, int* flag)
{
    vdm_ANSElemTopology(number, keyopt, override, shape, maxi, maxj, maxk, nodes, flag);
}

// Column 4 of the table, except that key option 1 set to 1 turns types 181 and 281 into feature 3.
void vis_ANSElemFeature(int number, const int* keyopt, int* feature)
{
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    *feature = e ? e->col[4] : 0;
    if ((number == 181 || number == 281) && vis_anselemimpl::ko(keyopt, 1) == 1)
        *feature = 3;
}

void vis_ANSElemPlanar(int number, const int* keyopt, int* planar)
{
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    *planar = 0;
    if (!e)
        return;
    // A code of zero or more is the answer itself; a negative one names a rule that depends on key
    // option 3. With code -1, option values 0 and 3 give 2, value 1 gives 3, values 2 and 5 give
    // 1, and anything else gives 0.
    int code = e->col[8];
    if (code >= 0)
    {
        *planar = code;
        return;
    }
    int k3 = vis_anselemimpl::ko(keyopt, 3);
    switch (code)
    {
    case -1:
        *planar = (k3 == 0 || k3 == 3) ? 2 : k3 == 1 ? 3 : (k3 == 2 || k3 == 5) ? 1 : 0;
        break;
    case -2:
        *planar = (k3 == 0 || k3 == 2) ? 1 : k3 == 1 ? 3 : 0;
        break;
    case -3:
        *planar = k3 == 0 ? 1 : k3 == 1 ? 3 : k3 == 2 ? 2 : 0;
        break;
    case -4:
        *planar = k3 == 0 ? 1 : k3 == 1 ? 3 : 0;
        break;
    default:
        break;
    }
}

void vis_ANSElemPhysics(int number, int flags[5])
{
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    for (int k = 0; k < 5; k++)
        flags[k] = e ? e->col[9 + k] : 0;
}

void vis_ANSElemNoResults(int number, int* flag)
{
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    *flag = e ? e->col[16] : 0;
}

void vis_ANSElemDegenerate(int shape, int maxi, int maxj, int maxk, int number, int* form)
{
    *form = 0;
    // An element that already has its type's own shape is not degenerate, so form stays 0, as it
    // does for an unnamed number.
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    if (!e || shape == e->col[0])
        return;
    for (int f = 1; f <= 12; f++)
    {
        // All four numbers must agree. maxj is compared whole, so missing-midside bits added by
        // vis_ANSElemMidside take part in the comparison.
        const vdm_ANSCollapse* c = vdm_ANSCollapseRow(f);
        if (c && c->shape == shape && c->maxi == maxi && c->maxj == maxj && c->maxk == maxk)
        {
            *form = f;
            return;
        }
    }
}

void vis_ANSElemDegenTopo(int form, int* shape, int* maxi, int* maxj, int* maxk)
{
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    *shape = c ? c->shape : 0;
    *maxi = c ? c->maxi : 0;
    *maxj = c ? c->maxj : 0;
    *maxk = c ? c->maxk : 0;
}

void vis_ANSElemDegenNodes(int form, int* ansshape, int* ansnodes)
{
    // kFormShape has 12 entries, so indexing it with form - 1 relies on the table having rows for
    // forms 1 to 12 only.
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    *ansshape = c ? vis_anselemimpl::kFormShape[form - 1] : 0;
    *ansnodes = c ? c->nperm : 0;
}

void vis_ANSElemDegenMap(int form, int* count, int* map)
{
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    // Form 0 means not degenerate and is handled below; any other form without a row is unknown
    // and leaves map untouched.
    if (!c && form != 0)
    {
        *count = 0;
        return;
    }
    if (!c)
    {
        /* not a degenerate form: nothing moves */
        *count = 32;
        // The identity map always fills 32 entries, so the caller's array needs that much room
        // whatever the element's node count.
        for (int i = 0; i < 32; i++)
            map[i] = i;
        return;
    }
    *count = c->nperm;
    memcpy(map, c->perm, sizeof(int) * (size_t)c->nperm);
}

// Direction 1 fills ans from kit, any other value fills kit from ans. The count argument matters
// only for form 0; a degenerate form moves as many nodes as its permutation has. An unknown form
// changes nothing.
void vis_ANSElemPermute(int direction, int form, int count, int* ans, int* kit)
{
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    if (!c && form != 0)
        return;
    if (!c)
    {
        if (direction == 1)
            memmove(ans, kit, sizeof(int) * (size_t)(count > 0 ? count : 0));
        else
            memmove(kit, ans, sizeof(int) * (size_t)(count > 0 ? count : 0));
        return;
    }
    // Gathering: a kit node that the permutation names more than once is repeated in ans, which is
    // how the collapsed ANSYS node list comes about. ans and kit must not overlap here, unlike in
    // the plain copy above.
    if (direction == 1)
    {
        for (int i = 0; i < c->nperm; i++)
            ans[i] = kit[c->perm[i]];
        return;
    }
    int corners = c->shape >= 0 && c->shape < 10 ? vis_anselemimpl::kCorners[c->shape] : 0;
    // Several ANSYS positions can land on one kit node, and the last one written stays. A zero
    // aimed at a corner is skipped so that it can't wipe out a node number already stored: if
    // positions 2 and 3 both map to corner 2 and ans[3] is 0, kit[2] keeps ans[2]. Zeros for
    // midside nodes are written, as they mark missing nodes.
    for (int i = 0; i < c->nperm; i++)
        if (!(ans[i] == 0 && c->perm[i] < corners))
            kit[c->perm[i]] = ans[i];
}

namespace vis_anselemimpl
{
/* kit face (or edge) 1..6 to ANSYS face, by kit shape */
const int kKitToAns[8][6] = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 2, 4, 0, 0, 0},
                             {1, 2, 3, 4, 0, 0}, {1, 2, 5, 3, 0, 0}, {1, 2, 3, 4, 5, 0},
                             {1, 6, 2, 5, 3, 0}, {1, 6, 2, 4, 5, 3}};
// Full (not collapsed) tetrahedra and triangles number their faces differently from the collapsed
// forms in kKitToAns: kit face 3 of a full tetrahedron is ANSYS face 4, of a collapsed one face 5.
const int kFullTetToAns[4] = {1, 2, 4, 3};
const int kFullTriToAns[3] = {1, 2, 3};
/* ANSYS face 1..6 to kit face: degenerate form, full element */
const int kAnsToKit[2][8][6] = {{{0, 0, 0, 0, 0, 0},
                                 {1, 1, 1, 0, 0, 0},
                                 {1, 1, 1, 2, 0, 3},
                                 {1, 1, 1, 2, 3, 4},
                                 {1, 2, 4, 0, 3, 0},
                                 {1, 2, 3, 4, 5, 0},
                                 {1, 3, 5, 0, 4, 2},
                                 {1, 3, 6, 4, 5, 2}},
                                {{0, 0, 0, 0, 0, 0},
                                 {1, 1, 1, 0, 0, 0},
                                 {1, 1, 1, 2, 0, 3},
                                 {1, 1, 1, 2, 3, 4},
                                 {1, 2, 4, 3, 0, 0},
                                 {0, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0},
                                 {1, 3, 6, 4, 5, 2}}};
/* ANSYS face to kit edge of two-dimensional types: degenerate, full */
const int kAnsToEdge[2][4][4] = {{{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 3}, {1, 2, 3, 4}},
                                 {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 3, 0}, {1, 2, 3, 4}}};
/* face node orders of solids by kit shape 4..7 (tetrahedron as a
   degenerate form), faces 1..6 */
const int kFaceOrder[4][6][4] = {
    {{2, 0, 1, 1}, {0, 1, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{3, 0, 1, 2}, {0, 1, 2, 2}, {0, 1, 2, 2}, {0, 1, 2, 2}, {0, 1, 2, 2}, {0, 0, 0, 0}},
    {{2, 0, 1, 1}, {0, 1, 2, 3}, {0, 1, 2, 3}, {3, 0, 1, 2}, {0, 1, 2, 3}, {0, 0, 0, 0}},
    {{3, 0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, {3, 0, 1, 2}, {3, 0, 1, 2}, {0, 1, 2, 3}}};
// Three nodes per face, because a full tetrahedron has no repeated node to fill a fourth place.
const int kFullTetOrder[4][3] = {{1, 2, 0}, {0, 1, 2}, {1, 2, 0}, {0, 1, 2}};

/* the kit shape an element of this number and form stands for */
int kitShape(int number, int form, const vdm_ANSElemEntry** e)
{
    *e = row(number);
    // Callers must test for -1 before they use *e, which is null in that case.
    if (!*e)
        return -1;
    // A degenerate form decides the shape; without one it is the type's own shape in column 0.
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    return c ? c->shape : (*e)->col[0];
}
} // namespace vis_anselemimpl

void vis_ANSElemFaceNumber(int direction, int number, int form, int* ansface, int* kind,
                           int* kitface)
{
    using namespace vis_anselemimpl;
    const vdm_ANSElemEntry* e = NULL;
    int shape = kitShape(number, form, &e);
    // In direction 1 kind and kitface are inputs and ansface is the result; otherwise ansface is
    // the input and the other two are set. A result of 0 means no matching face.
    if (direction == 1)
    {
        int f = *kitface;
        *ansface = 0;
        if (shape < 0 || shape > 7 || f < 1 || f > 6)
            return;
        // Kind 2 stands for an edge, other kinds for a face. The full-element tables apply only to
        // form 0; everything else goes through kKitToAns.
        if (form == 0 && shape == 4 && *kind != 2 && f <= 4)
            *ansface = kFullTetToAns[f - 1];
        else if (form == 0 && shape == 2 && *kind == 2 && f <= 3)
            *ansface = kFullTriToAns[f - 1];
        else
            *ansface = kKitToAns[shape][f - 1];
        return;
    }
    *kind = 0;
    *kitface = 0;
    int a = *ansface;
    if (shape < 0 || shape > 7 || a < 1 || a > 6)
        return;
    // Picks the second half of kAnsToKit and kAnsToEdge for a full element. ANSYS face 4 of a full
    // triangle has no kit edge, while on a collapsed one it is edge 3.
    int full = form == 0 ? 1 : 0;
    // A nonzero planar code, negative ones included, marks a two-dimensional type, whose ANSYS
    // faces are kit edges. The key options are not needed for this.
    if (e->col[8] != 0)
    {
        *kind = 2;
        *kitface = shape <= 3 && a <= 4 ? kAnsToEdge[full][shape][a - 1] : 0;
    }
    else if (e->col[4] == 14 && e->col[5] == 6)
    {
        *kind = shape == 1 ? 2 : 3;
        *kitface = 1;
    }
    else
    {
        *kind = ((e->col[4] == 4 && a <= 3) || (e->col[4] == 2 && a > 2)) ? 2 : 3;
        *kitface = kAnsToKit[full][shape][a - 1];
    }
}

// list[i] is the place on the kit face or edge of the i-th ANSYS face node. The list needs room
// for 8 entries; a count of 0 means there is no order for this combination.
void vis_ANSElemFaceOrder(int number, int form, int kind, int kitface, int* count, int* list)
{
    using namespace vis_anselemimpl;
    const vdm_ANSElemEntry* e = NULL;
    int shape = kitShape(number, form, &e);
    *count = 0;
    if (shape < 0)
        return;
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    if (kind == 2)
    {
        *count = 2;
        // The two ends of an edge are swapped. In a collapsed form with maxi 3 the far end is at
        // place 2, as a midside node lies between, giving 2, 0 instead of 1, 0.
        list[0] = c && c->maxi == 3 ? 2 : 1;
        list[1] = 0;
        return;
    }
    if (shape == 2 || shape == 3)
    {
        // For flat shapes the face is the element itself, so a collapsed form uses its own node
        // permutation, cut to the 8 places of the list.
        if (c)
        {
            *count = c->nperm > 8 ? 8 : c->nperm;
            memcpy(list, c->perm, sizeof(int) * (size_t)*count);
        }
        else
        {
            *count = kCorners[shape];
            for (int i = 0; i < *count; i++)
                list[i] = i;
        }
        return;
    }
    if (shape < 4 || shape > 7 || kitface < 1 || kitface > 6)
        return;
    if (shape == 4 && !c)
    {
        if (kitface > 4)
            return;
        *count = 3;
        memcpy(list, kFullTetOrder[kitface - 1], sizeof(int) * 3);
        return;
    }
    *count = 4;
    // Triangular faces repeat a place to fill four: 0, 1, 2, 2 gives the third node twice.
    memcpy(list, kFaceOrder[shape - 4][kitface - 1], sizeof(int) * 4);
}

void vis_ANSElemFaceValues(int direction, int number, int form, int kind, int kitface, int ncomp,
                           double* ans, double* kit)
{
    int count = 0, list[8];
    // When no order is found count stays 0 and neither array is touched. The 8 entries of list
    // match the most that vis_ANSElemFaceOrder writes.
    vis_ANSElemFaceOrder(number, form, kind, kitface, &count, list);
    for (int i = 0; i < count; i++)
        for (int k = 0; k < ncomp; k++)
        {
            // Going to kit, a repeated place is written twice and the later ANSYS value stays:
            // with order 0, 1, 2, 2 the value of ans node 3 replaces that of node 2.
            if (direction == 1)
                ans[(size_t)i * ncomp + k] = kit[(size_t)list[i] * ncomp + k];
            else
                kit[(size_t)list[i] * ncomp + k] = ans[(size_t)i * ncomp + k];
        }
}

void vis_ANSElemSpec(int number, const int* keyopt, int* spec)
{
    using vis_anselemimpl::ko;
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    *spec = e ? e->col[5] : 0;
    // Type 14 depends on key options 2 and 3. Option 2 from 1 to 8 gives 0; with option 2 at 0,
    // option 3 picks 1 or 8. Other combinations, such as 0 and 3, keep the table value.
    if (number == 14)
    {
        int k2 = ko(keyopt, 2), k3 = ko(keyopt, 3);
        if (k2 == 0 && (k3 == 0 || k3 == 2))
            *spec = 1;
        else if (k2 == 0 && k3 == 1)
            *spec = 8;
        else if (k2 >= 1 && k2 <= 8)
            *spec = 0;
    }
}

void vis_ANSElemSystem(int number, const int* keyopt, int* code)
{
    using vis_anselemimpl::ko;
    const vdm_ANSElemEntry* e = vis_anselemimpl::row(number);
    *code = 0;
    if (!e)
        return;
    *code = e->col[14];
    // Column 14 is the default code and column 15 the one used when the type's deciding key option
    // is 1. Which option decides differs by type, hence the groups below; type 13 takes a fixed
    // code instead.
    bool alt = false;
    switch (number)
    {
    case 25:
    case 42:
    case 83:
        alt = ko(keyopt, 1) == 1;
        break;
    case 45:
    case 53:
    case 55:
    case 70:
    case 74:
    case 84:
    case 86:
    case 122:
        alt = ko(keyopt, 4) == 1;
        break;
    case 64:
        alt = ko(keyopt, 6) == 1;
        break;
    case 13:
        if (ko(keyopt, 4) == 1)
            *code = -9;
        break;
    default:
        break;
    }
    if (alt)
        *code = e->col[15];
}

namespace vis_anselemimpl
{
// The same moves as vis_ANSElemPermute, for ncomp values per node stored together. Zero is an
// ordinary value here, so nothing is skipped, and of several ANSYS values for one kit node the
// last stays.
template <class T> void permuteValues(int direction, int form, int count, int ncomp, T* ans, T* kit)
{
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    if (!c && form != 0)
        return;
    size_t nc = (size_t)(ncomp > 0 ? ncomp : 0);
    if (!c)
    {
        size_t n = (size_t)(count > 0 ? count : 0) * nc;
        if (direction == 1)
            memmove(ans, kit, sizeof(T) * n);
        else
            memmove(kit, ans, sizeof(T) * n);
        return;
    }
    for (int i = 0; i < c->nperm; i++)
        for (size_t k = 0; k < nc; k++)
        {
            if (direction == 1)
                ans[(size_t)i * nc + k] = kit[(size_t)c->perm[i] * nc + k];
            else
                kit[(size_t)c->perm[i] * nc + k] = ans[(size_t)i * nc + k];
        }
}
} // namespace vis_anselemimpl

void vis_ANSElemPermutef(int direction, int form, int count, int ncomp, float* ans, float* kit)
{
    vis_anselemimpl::permuteValues(direction, form, count, ncomp, ans, kit);
}

void vis_ANSElemPermutedv(int direction, int form, int count, int ncomp, double* ans, double* kit)
{
    vis_anselemimpl::permuteValues(direction, form, count, ncomp, ans, kit);
}

// Moves midside-carrying values to a kit array in which missing midside nodes take no space. Bit
// 16 + k of missing marks midside node k, counted from the first node after the corners, as
// vis_ANSElemMidside sets it in maxj.
void vis_ANSElemPermuteMidside(int form, int corners, int missing, int count, int ncomp,
                               const double* ans, double* kit)
{
    const vdm_ANSCollapse* c = vdm_ANSCollapseRow(form);
    if (!c && form != 0)
        return;
    size_t nc = (size_t)(ncomp > 0 ? ncomp : 0);
    auto flagged = [&](int pos)
    {
        int k = pos - corners;
        // The limit of 15 keeps the shift at bit 30 or below, clear of the sign bit.
        return k >= 0 && k < 15 && (missing & (1 << (16 + k)));
    };
    // ans still has a place for each missing node, so the read index i runs on while out stands
    // still.
    if (!c)
    {
        size_t out = 0;
        for (int i = 0; i < count; i++)
        {
            if (flagged(i))
                continue;
            memcpy(kit + out * nc, ans + (size_t)i * nc, sizeof(double) * nc);
            out++;
        }
        return;
    }
    /* the first occurrence of a repeated node wins */
    std::vector<char> filled(64, 0);
    for (int i = 0; i < c->nperm; i++)
    {
        int pos = c->perm[i];
        if (flagged(pos))
            continue;
        // Each missing node before this one moves it down by one. With 8 corners and only node 9
        // missing, node 10 lands at 9 while corners and node 8 stay put.
        int shift = 0;
        for (int q = corners; q < pos; q++)
            shift += flagged(q) ? 1 : 0;
        int at = pos - shift;
        if (at < 0 || at >= 64 || filled[(size_t)at])
            continue;
        filled[(size_t)at] = 1;
        memcpy(kit + (size_t)at * nc, ans + (size_t)i * nc, sizeof(double) * nc);
    }
}

void vis_ANSElemCompact(int shape, int nnodes, int* nodes, int* maxi, int* count)
{
    // Shape 0 has no fixed node places, so zeros are squeezed out in place and both maxi and count
    // become the number left. Entries past that count keep their old contents.
    if (shape == 0)
    {
        int n = 0;
        for (int i = 0; i < nnodes; i++)
            if (nodes[i] != 0)
                nodes[n++] = nodes[i];
        *maxi = n;
        *count = n;
        return;
    }
    if (*maxi != 3 || shape < 1 || shape > 7)
        return;
    int corners = vis_anselemimpl::kCorners[shape];
    // One nonzero midside node is enough to keep the element quadratic and all arguments
    // unchanged; only when none is set does it become linear.
    for (int i = corners; i < nnodes; i++)
        if (nodes[i] != 0)
            return;
    *maxi = 2;
    *count = corners;
}

// Unlike vis_ANSElemCompact, this also handles elements with only some midside nodes, recording
// the gaps as bits in maxj. Elements whose maxi is not 3 are left alone.
void vis_ANSElemMidside(int shape, int* count, int* maxi, int* maxj, int* nodes)
{
    if (*maxi != 3 || shape < 1 || shape > 7)
        return;
    int n = 0;
    vis_ElemNodeNum(shape, 3, 0, 0, &n);
    *count = n;
    int corners = vis_anselemimpl::kCorners[shape];
    int zeros = 0;
    for (int i = corners; i < n; i++)
        zeros += nodes[i] == 0;
    if (zeros == 0)
        return;
    // With no midside node at all the element becomes linear and maxj gets no bits.
    if (zeros == n - corners)
    {
        *count = corners;
        *maxi = 2;
        return;
    }
    // The nodes present close up in place, which works because out never passes i. With 8 corners
    // and only nodes[9] zero, maxj gains bit 17 and nodes[10] moves to 9. The bits are added, not
    // or-ed, so they must be clear on entry; a second call would take the zeros at the end for
    // missing nodes.
    int out = corners;
    for (int i = corners; i < n; i++)
    {
        if (nodes[i] != 0)
            nodes[out++] = nodes[i];
        else if (i - corners < 15)
            *maxj += 1 << (16 + (i - corners));
    }
    // Clears the places freed at the end. count still includes the missing nodes.
    for (int i = out; i < n; i++)
        nodes[i] = 0;
}
