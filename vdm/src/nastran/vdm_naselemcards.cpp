/* vdm_naselemcards.cpp - the element cards of the first pass over a bulk
 * data deck: each card becomes one element of its element table row. */
#include "vdm_nascard.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfilfields.h"
#include "vdm_nasfilprops.h"
#include "vis_shape.h"
#include "vut_array.h"

#include <string.h>

#include <vector>

namespace vdm_naselemcardsimpl
{
// The result is an index into vdm_NASElemTable and may be negative; rigid, axisym and storeCQUAD
// give up on a negative row before they index the table with it.
int rowOf(const char* card)
{
    return vdm_NASElemTableFind(card);
}

// The short form for elements without a material id and with no third order. It must run before
// any vdm_NASFilLastElemAssoc or queue call for the card, since those carry no element id and
// refer to the element added last.
void add(vdm_NASFil* p, const char* card, int eid, int pid, int shape, int maxi, int maxj,
         const int* nodes, int n)
{
    vdm_NASFilAddElement(p, rowOf(card), eid, 0, pid, shape, maxi, maxj, 0, nodes, n);
}

// Grids go through the reader's grid rule, not vdm_NASCardInt; `from` is a field index counted
// from 0, so 2 is the first field after the id and property.
void grids(vdm_NASCard* c, int from, int n, int* out)
{
    vdm_NASCardRealsAsInts(c, from, n, out);
}

/* a solid of element table row `row` */
template <class F> void solid(vdm_NASFil* p, const F& f, int row, int shape, int n)
{
    // 20 is the largest grid count of a solid in shellSolidRows (CHEXA); a solid row with more
    // grids needs a larger array here.
    int nodes[20] = {0};
    vdm_NASFilFieldGrids(f, 2, n, nodes);
    // The order passed is 3 and the count is the full n of the row, however many midside grids the
    // card gives: a CHEXA with corners alone still hands over 20 entries.
    vdm_NASFilAddElement(p, row, vdm_NASFilFieldInt(f, 0), 0, vdm_NASFilFieldInt(f, 1), shape, 3,
                         0, 0, nodes, n);
}

/* the six component flags of a code such as 456, bit d-1 for digit d */
int componentBits(int code)
{
    // Zero and negative codes give no bits. For 456 the digits set bits 3, 4 and 5, so the word is
    // 8 + 16 + 32 = 56; 123456 gives 63, the value used elsewhere for all six components.
    int word = 0;
    if (code > 0)
        vut_digitsToBits(0, 6, code, &word);
    return word;
}

// Both ends share one word, end A in bits 0 to 5 and end B in bits 6 to 11. Codes 45 and 4 give 24
// | (8 << 6) = 536. With neither end released nothing is attached and p->pinflag keeps its value.
void pinFlags(vdm_NASFil* p, int pa, int pb)
{
    if (pa == 0 && pb == 0)
        return;
    int word = componentBits(pa) | (componentBits(pb) << 6);
    vdm_NASFilLastElemAssoc(p, 41, word);
    p->pinflag = 1;
}

// Chooses one source of the element's axes, in this order: a positive coordinate system, an
// orientation grid, a vector. Association 4 holds the system id, or -2 when a grid gives the
// direction, in which case association 30 names the grid.
void orientation(vdm_NASFil* p, int g0, const double x[3], int cid)
{
    if (cid > 0)
    {
        vdm_NASFilLastElemAssoc(p, 4, cid);
        return;
    }
    // Grid and vector both go through the same queue; an element with neither queues nothing.
    if (g0 != 0 || x[0] != 0 || x[1] != 0 || x[2] != 0)
        vdm_NASFilQueueElemSys(p, g0, x);
    if (g0 != 0)
    {
        vdm_NASFilLastElemAssoc(p, 4, -2);
        vdm_NASFilLastElemAssoc(p, 30, g0);
        p->orientgrid = 1;
        return;
    }
    // Reached with g0 zero. A nonzero vector was queued above and leaves association 4 unset here;
    // with no orientation at all the given cid, zero or negative, is recorded.
    if (x[0] == 0 && x[1] == 0 && x[2] == 0)
        vdm_NASFilLastElemAssoc(p, 4, cid);
}

/* CBAR and CBEAM: blank property and orientation from BAROR / BEAMOR */
void barBeam(vdm_NASFil* p, const char* card, int hasor, int orpid, int org0, const double* orx)
{
    // The order of the steps matters: the element is added first, then its offsets, orientation
    // and pin flags are hung on it as the last element.
    vdm_NASCard* c = p->card;
    int eid = vdm_NASCardInt(c, 0);
    int pid = vdm_NASCardInt(c, 1);
    // A blank property takes the default card's one when that is not zero, else the element's own
    // id: element 12 with no default gets property 12.
    if (vdm_NASCardIsBlank(c, 1))
        pid = hasor && orpid != 0 ? orpid : eid;
    int g[2];
    grids(c, 2, 2, g);
    int g0 = 0;
    double x[3] = {0, 0, 0};
    // An integer in field 4 is an orientation grid. A blank one takes the default grid if there is
    // one. Otherwise the three fields are a vector, and each blank component is filled from the
    // default vector separately: default 0, 0, 1 with a card giving 1.0 and two blanks makes 1, 0,
    // 1.
    if (!vdm_NASCardIsBlank(c, 4) && vdm_NASCardIsInteger(c, 4))
        g0 = vdm_NASCardInt(c, 4);
    else if (vdm_NASCardIsBlank(c, 4) && hasor && org0 != 0)
        g0 = org0;
    else
        for (int k = 0; k < 3; k++)
            x[k] = vdm_NASCardIsBlank(c, 4 + k) && hasor ? orx[k] : vdm_NASCardReal(c, 4 + k);
    add(p, card, eid, pid, SYS_SHAPE_LINE, 2, 0, g, 2);
    double wa[3], wb[3];
    // Fields 10 to 12 are the offset at the first end, 13 to 15 that at the second; they are
    // queued even when zero.
    vdm_NASCardReal3(c, 10, wa);
    vdm_NASCardReal3(c, 13, wb);
    vdm_NASFilQueueOffsets(p, wa, wb);
    orientation(p, g0, x, 0);
    pinFlags(p, vdm_NASCardInt(c, 8), vdm_NASCardInt(c, 9));
}

// Keeps the defaults barBeam later falls back on. The orientation is held as a grid or as a
// vector, never both, so the form not used is zeroed and a later default card leaves nothing of an
// earlier one behind.
void barorDefaults(vdm_NASCard* c, int* present, int* pid, int* g0, double* x)
{
    *present = 1;
    *pid = vdm_NASCardInt(c, 1);
    // The blank test sends an empty field 4 to the vector branch, where the other two components
    // may still be given.
    if (vdm_NASCardIsBlank(c, 4) || !vdm_NASCardIsInteger(c, 4))
    {
        vdm_NASCardReal3(c, 4, x);
        *g0 = 0;
    }
    else
    {
        *g0 = vdm_NASCardInt(c, 4);
        x[0] = x[1] = x[2] = 0;
    }
}

/* CELAS, CMASS and CDAMP in their four forms */
void scalarElem(vdm_NASFil* p, const char* card, int form)
{
    // The forms differ in two ways: 1 and 3 name a property in field 1 where 2 and 4 hold the
    // value itself, and 1 and 2 give a component after each grid where 3 and 4 list two points
    // side by side.
    vdm_NASCard* c = p->card;
    int eid = vdm_NASCardInt(c, 0);
    int pid = 0;
    if (form == 1 || form == 3)
    {
        // Field 1 is a property id in these forms; a blank or zero one stands for the element's
        // own id. Forms 2 and 4 keep pid 0, because their field 1 is a value.
        pid = vdm_NASCardInt(c, 1);
        if (pid == 0)
            pid = eid;
    }
    int g[2];
    if (form <= 2)
    {
        // Fields 3 and 5 are the components of the two grids, so the second grid is in field 4.
        g[0] = vdm_NASCardInt(c, 2);
        g[1] = vdm_NASCardInt(c, 4);
    }
    else
    {
        // Scalar points have no component, so the second one follows directly in field 3, and c1
        // and c2 stay 0 below.
        g[0] = vdm_NASCardInt(c, 2);
        g[1] = vdm_NASCardInt(c, 3);
    }
    add(p, card, eid, pid, SYS_SHAPE_LINE, 2, 0, g, 2);
    p->numscalar++;
    double value = form == 2 || form == 4 ? vdm_NASCardReal(c, 1) : 0.0;
    int c1 = form <= 2 ? vdm_NASCardInt(c, 3) : 0;
    int c2 = form <= 2 ? vdm_NASCardInt(c, 5) : 0;
    // CELAS2 is the one card of the twelve that carries damping and stress coefficients, in fields
    // 6 and 7; the others pass zeros.
    bool celas2 = !strcmp(card, "CELAS2");
    int id = vdm_NASFilStoreScalarProp(p->props, p->implicit, NULL, card, pid, c1, value,
                                       celas2 ? vdm_NASCardReal(c, 6) : 0.0,
                                       celas2 ? vdm_NASCardReal(c, 7) : 0.0, c2);
    // A zero id means no implicit property came back, so there is nothing to attach.
    if (id)
        vdm_NASFilLastElemAssoc(p, 15, id);
}

/* the mass, offset and inertia of a CONM2 (products of inertia negated) */
void conm2(vdm_NASFil* p, int cid)
{
    // Expects the point element to have been added already, as both associations below go to the
    // last element.
    vdm_NASCard* c = p->card;
    double x[3];
    vdm_NASCardReal3(c, 4, x);
    // The card lists the lower triangle by rows: I11, I21, I22, I31, I32, I33 in fields 8 to 13.
    // It is reordered here to the three diagonal terms, then 21, 32 and 31. The sign change of the
    // last three is part of the stored form.
    double in[6] = {vdm_NASCardReal(c, 8),   vdm_NASCardReal(c, 10), vdm_NASCardReal(c, 13),
                    -vdm_NASCardReal(c, 9),  -vdm_NASCardReal(c, 12),
                    -vdm_NASCardReal(c, 11)};
    // Counts masses whose offset is given in a system other than the basic one; a zero offset
    // needs no transformation and is left out.
    if (cid != 0 && (x[0] != 0 || x[1] != 0 || x[2] != 0))
        p->numoffsetmass++;
    int id = vdm_NASFilStoreCONM2(p->props, p->implicit, NULL, vdm_NASCardReal(c, 3), x, in);
    vdm_NASFilLastElemAssoc(p, 15, id);
    if (cid != 0)
        vdm_NASFilLastElemAssoc(p, 4, cid);
}

/* the 21 values of a CONM1's mass matrix */
void conm1(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    // 21 is 6 * 7 / 2, one triangle of a symmetric six by six matrix, read from fields 3 to 23 in
    // the card's order.
    double m[21];
    for (int k = 0; k < 21; k++)
        m[k] = vdm_NASCardReal(c, 3 + k);
    int id = vdm_NASFilStoreCONM1(p->props, p->implicit, NULL, m);
    vdm_NASFilLastElemAssoc(p, 15, id);
}

/* a rigid element of its row's shape on these grids, and its implicit
   property from the dof flags (and RBE3 weights) */
void rigid(vdm_NASFil* p, const char* card, int eid, const std::vector<int>& g,
           const std::vector<int>& indep, const std::vector<int>& dep,
           const std::vector<double>* weights, int shape = -1, int maxi = 0)
{
    // A card with no table row or no grids stores neither element nor property.
    int row = rowOf(card);
    if (row < 0 || g.empty())
        return;
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    int n = (int)g.size();
    // A negative shape means the table row decides. For a point or line row the order is the
    // number of grids, so an RBE2 with one independent and five dependent grids gets maxi 6. A
    // caller that passes a shape must pass maxi as well.
    if (shape < 0)
    {
        shape = r.shape;
        maxi = r.shape <= SYS_SHAPE_LINE ? n : r.maxi;
    }
    vdm_NASFilAddElement(p, row, eid, 0, 0, shape, maxi, 0, 0, g.data(), n);
    // The length handed over is that of indep, so dep, and weights when given, must hold at least
    // as many entries. The lists may be shorter than the grid list, as RBE2 and RBE3 make them.
    int id = vdm_NASFilStoreRigidProp(p->props, p->implicit, NULL, card, (int)indep.size(),
                                      indep.data(), dep.data(),
                                      weights ? weights->data() : NULL);
    if (id)
        vdm_NASFilLastElemAssoc(p, 15, id);
}

// Matches `what` anywhere in the field, but first requires the field to be a name, so numbers and
// blanks do not match.
bool hasText(vdm_NASCard* c, int n, const char* what)
{
    return vdm_NASCardIsName(c, n) && strstr(vdm_NASCardText(c, n), what) != NULL;
}

/* RBE2: GN and its dependent grids, up to a blank or a real (ALPHA) */
void rbe2(vdm_NASFil* p)
{
    // Fields are the id, GN, the component code CM, then the dependent grids from field 3 on.
    vdm_NASCard* c = p->card;
    int nf = vdm_NASCardNumFields(c);
    std::vector<int> g = {vdm_NASCardInt(c, 1)};
    for (int k = 3; k < nf && !vdm_NASCardIsBlank(c, k) && vdm_NASCardIsInteger(c, k); k++)
        g.push_back(vdm_NASCardInt(c, k));
    // Two entries describe the whole element: GN holds all six components, and one entry stands
    // for all dependent grids. CM 123 gives indep {63, 0} and dep {0, 7}.
    rigid(p, "RBE2", vdm_NASCardInt(c, 0), g, {63, 0}, {0, componentBits(vdm_NASCardInt(c, 2))},
          NULL);
}

/* a group of an RBE3 starts where the field two places on holds an
   integer (a blank counts, a field past the end does not) */
bool rbe3GroupAt(vdm_NASCard* c, int k, int nf)
{
    // A group is a weight, a component code and then grids, hence the look two fields ahead. A
    // name at k is a keyword such as UM or ALPHA, not a weight.
    return k + 2 < nf && !vdm_NASCardIsName(c, k) &&
           (vdm_NASCardIsBlank(c, k + 2) || vdm_NASCardIsInteger(c, k + 2));
}

void rbe3(vdm_NASFil* p)
{
    // Walks the fields once with k, and each turn of the outer loop moves k on, so the walk ends.
    // The lists run in step: entry 0 is the reference grid with its dependent components and
    // weight 0, later entries are the averaged grids with their group's components and weight.
    vdm_NASCard* c = p->card;
    int nf = vdm_NASCardNumFields(c);
    std::vector<int> g = {vdm_NASCardInt(c, 2)};
    std::vector<int> indep = {0}, dep = {componentBits(vdm_NASCardInt(c, 3))};
    std::vector<double> w = {0.0};
    int k = 4;
    while (k < nf)
    {
        if (vdm_NASCardIsName(c, k))
        {
            // The UM list is passed over up to its first blank field; its grids are not added to
            // the element.
            if (hasText(c, k, "UM"))
            {
                while (k < nf && !vdm_NASCardIsBlank(c, k))
                    k++;
            }
            else
                k += hasText(c, k, "ALPHA") ? 2 : 1;
            continue;
        }
        // Fields that cannot begin a group are stepped over one by one, which brings k back in
        // step after blanks that pad a line.
        if (vdm_NASCardIsBlank(c, k) || !rbe3GroupAt(c, k, nf))
        {
            k++;
            continue;
        }
        // One weight and one component code serve the grids that follow, up to the next field that
        // is not an integer.
        double weight = vdm_NASCardReal(c, k);
        int comp = componentBits(vdm_NASCardInt(c, k + 1));
        k += 2;
        while (k < nf)
        {
            if (vdm_NASCardIsBlank(c, k))
            {
                /* a blank may end the grids, when a new group starts past it */
                int q = k;
                while (q < nf && vdm_NASCardIsBlank(c, q))
                    q++;
                // The next filled field tells what the blank means. With fields 1.0, 123, 5,
                // blank, 9, 0.5, 3, 11 the integer 9 continues the first group, so 5 and 9 get
                // weight 1.0; the real 0.5 ends it and 11 gets weight 0.5. At a break the outer
                // loop skips the blanks.
                if (q >= nf || !vdm_NASCardIsInteger(c, q))
                    break;
                k = q;
                continue;
            }
            if (!vdm_NASCardIsInteger(c, k))
                break;
            g.push_back(vdm_NASCardInt(c, k));
            indep.push_back(comp);
            dep.push_back(0);
            w.push_back(weight);
            k++;
        }
    }
    /* identical trailing entries say nothing new */
    while (indep.size() > 2 && indep.back() == indep[indep.size() - 2] &&
           w.back() == w[w.size() - 2])
    {
        // The three lists shrink together to keep their lengths equal; dep needs no test, as it is
        // 0 in each entry after the first. Components {0, 7, 7, 7} with equal weights become {0,
        // 7}. The grid list keeps its full length.
        indep.pop_back();
        dep.pop_back();
        w.pop_back();
    }
    rigid(p, "RBE3", vdm_NASCardInt(c, 0), g, indep, dep, &w);
}

/* RBE1: pairs of a grid and its components, independent ones first, the
   dependent ones after a line starting "UM" */
void rbe1(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int nf = vdm_NASCardNumFields(c);
    std::vector<int> g, indep, dep;
    bool dependent = false;
    // The card is taken in lines of eight fields, because a UM keyword can stand only at the head
    // of a line. Each line holds up to three pairs, starting at its second field.
    for (int line = 0; line * 8 < nf; line++)
    {
        int first = line == 0 ? 1 : line * 8 + 1;
        // Once set, the flag holds for the rest of the card, since lines after the UM line
        // continue the dependent list.
        if (line > 0 && hasText(c, line * 8, "UM"))
            dependent = true;
        bool ended = false;
        for (int k = first; k < first + 6 && k + 1 <= nf; k += 2)
        {
            // A blank grid ends the pairs of this line. Independent lines may be partly filled, so
            // the next line is still read; after UM a blank ends the card.
            if (vdm_NASCardIsBlank(c, k))
            {
                ended = true;
                break;
            }
            int comp = componentBits(vdm_NASCardInt(c, k + 1));
            g.push_back(vdm_NASCardInt(c, k));
            // Each grid gets an entry in both lists, with zero on the side it does not belong to,
            // so the indices match those of the grids.
            indep.push_back(dependent ? 0 : comp);
            dep.push_back(dependent ? comp : 0);
        }
        if (ended && dependent)
            break;
    }
    rigid(p, "RBE1", vdm_NASCardInt(c, 0), g, indep, dep, NULL);
}

/* RBAR, RROD and RJOINT: two grids with the components of each end */
void rigidBar(vdm_NASFil* p, const char* card)
{
    // All three cards have the id and two grids in fields 0 to 2; the meaning of the codes from
    // field 3 on differs, and each branch turns them into one independent and one dependent word
    // per grid.
    vdm_NASCard* c = p->card;
    std::vector<int> g = {vdm_NASCardInt(c, 1), vdm_NASCardInt(c, 2)};
    std::vector<int> indep(2, 0), dep(2, 0);
    if (!strcmp(card, "RBAR"))
    {
        indep = {componentBits(vdm_NASCardInt(c, 3)), componentBits(vdm_NASCardInt(c, 4))};
        dep = {componentBits(vdm_NASCardInt(c, 5)), componentBits(vdm_NASCardInt(c, 6))};
        // With no dependent codes, each end depends in what it does not hold: independent codes
        // 123456 and blank give indep {63, 0} and dep {0, 63}.
        if (dep[0] == 0 && dep[1] == 0)
            dep = {63 & ~indep[0], 63 & ~indep[1]};
    }
    else if (!strcmp(card, "RROD"))
    {
        // A rod constrains translation alone, hence the mask 7. The dependent end holds nothing
        // independent: with code 1 at the first grid, dep is {1, 0} and indep goes from {6, 7} to
        // {0, 7}.
        int cma = vdm_NASCardInt(c, 3), cmb = vdm_NASCardInt(c, 4);
        dep = {componentBits(cma) & 7, componentBits(cmb) & 7};
        indep = {7 & ~dep[0], 7 & ~dep[1]};
        indep[cma != 0 ? 0 : 1] = 0;
    }
    else
    {
        // The second grid follows the first in the listed components, so the same word is
        // independent at one end and dependent at the other.
        int cb = componentBits(vdm_NASCardInt(c, 3));
        indep = {cb, 0};
        dep = {0, cb};
    }
    rigid(p, card, vdm_NASCardInt(c, 0), g, indep, dep, NULL);
}

/* RTRPLT: a rigid triangle; with no dependent codes at all, each grid's
   dependent components are those it does not hold */
void rtrplt(vdm_NASFil* p)
{
    // Fields 1 to 3 are the grids, 4 to 6 the independent codes and 8 to 10 the dependent ones;
    // field 7 is not used.
    vdm_NASCard* c = p->card;
    int g3[3];
    grids(c, 1, 3, g3);
    std::vector<int> g(g3, g3 + 3), indep(3), dep(3);
    bool anyDependent = false;
    for (int k = 0; k < 3; k++)
    {
        indep[(size_t)k] = componentBits(vdm_NASCardInt(c, 4 + k));
        dep[(size_t)k] = componentBits(vdm_NASCardInt(c, 8 + k));
        anyDependent = anyDependent || vdm_NASCardInt(c, 8 + k) != 0;
    }
    if (!anyDependent)
        for (int k = 0; k < 3; k++)
            dep[(size_t)k] = 63 & ~indep[(size_t)k];
    rigid(p, "RTRPLT", vdm_NASCardInt(c, 0), g, indep, dep, NULL, SYS_SHAPE_TRIANGLE, 2);
}

/* RSPLINE: G1, then pairs of a grid and the components it follows the
   spline in (none given: the grid is independent) */
void rspline(vdm_NASFil* p)
{
    // Field 1 is not a grid and is not read; the first grid is in field 2 and is fully
    // independent.
    vdm_NASCard* c = p->card;
    int nf = vdm_NASCardNumFields(c);
    std::vector<int> g = {vdm_NASCardInt(c, 2)}, indep = {63}, dep = {0};
    // A blank, a real or a zero where a grid is due ends the list.
    for (int k = 3; k < nf && !vdm_NASCardIsBlank(c, k) && vdm_NASCardIsInteger(c, k) &&
                    vdm_NASCardInt(c, k) != 0;
         k += 2)
    {
        g.push_back(vdm_NASCardInt(c, k));
        if (k + 1 >= nf || vdm_NASCardIsBlank(c, k + 1))
        {
            indep.push_back(63);
            dep.push_back(0);
        }
        else
        {
            // The components not named stay independent: code 123 gives dep 7 and indep 63 & ~7 =
            // 56.
            int bits = componentBits(vdm_NASCardInt(c, k + 1));
            dep.push_back(bits);
            indep.push_back(63 & ~bits);
        }
    }
    rigid(p, "RSPLINE", vdm_NASCardInt(c, 0), g, indep, dep, NULL, SYS_SHAPE_LINE,
          (int)g.size());
}

// Stores the element alone, without thickness or orientation; shellOriented adds those, and CSHEAR
// uses it as it is. It takes at most eight grids.
template <class F> void shell(vdm_NASFil* p, const F& f, int row, int shape, int maxi, int n)
{
    /* the usual card: the id, property and grids all plain digits */
    int v[10];
    // One call tries to read id, property and grids together; v has room for the two ids and eight
    // grids, which is what n <= 8 guards. If any of the fields is not plain digits, the slower
    // reading below starts afresh and must give the same element for the same values.
    if (n <= 8 && vdm_NASFilPlainInts(f, 0, n + 2, v))
    {
        vdm_NASFilAddElement(p, row, v[0], 0, v[1], shape, maxi, 0, 0, v + 2, n);
        return;
    }
    int g[8] = {0};
    vdm_NASFilFieldGrids(f, 2, n, g);
    vdm_NASFilAddElement(p, row, vdm_NASFilFieldInt(f, 0), 0, vdm_NASFilFieldInt(f, 1), shape,
                         maxi, 0, 0, g, n);
}
/* CQUAD4, CQUADR, CQUAD8, CTRIA3, CTRIAR, CTRIA6: the element, its corner
   thicknesses and its material orientation, an angle THETA (a real) or a
   system MCID (an integer) */
template <class F>
void shellOriented(vdm_NASFil* p, const F& f, int row, int shape, int maxi, int n, int fTheta,
                   int fZoffs, int fTflag)
{
    // The element must be stored first, as the thickness and orientation queued below belong to
    // it.
    shell(p, f, row, shape, maxi, n);
    // -1 stands for no system given, so that an MCID of 0 remains a valid choice.
    int mcid = -1;
    double theta = 0.0;
    bool given = !vdm_NASFilFieldBlank(f, fTheta);
    if (given && vdm_NASFilFieldInteger(f, fTheta))
        mcid = vdm_NASFilFieldInt(f, fTheta);
    else if (given)
        theta = vdm_NASFilFieldReal(f, fTheta);
    double zoffs = vdm_NASFilFieldReal(f, fZoffs);
    if (zoffs != 0.0)
        p->offsetflag = 1;
    // The thicknesses begin at field 10 for each oriented shell in the table, so unlike the angle,
    // offset and flag their place is not a parameter.
    double t[4];
    for (int k = 0; k < 4; k++)
        t[k] = vdm_NASFilFieldReal(f, 10 + k);
    // Both queues get an entry for each oriented shell, even when the card gives no thickness or
    // angle.
    vdm_NASFilQueueThickness(p, vdm_NASFilFieldInt(f, fTflag), t, zoffs);
    vdm_NASFilQueueMatOrient(p, mcid, theta);
    // An integer system counts even when it is 0, while an angle of 0.0 counts as no orientation.
    if (theta != 0.0 || mcid >= 0)
        p->contentbits |= 4 | 8;
    p->numshell++;
}

/* the shells and solids whose cards are read the same from the table
   and from a plain image; kind 0 oriented shell, 1 solid, 2 plain shell.
   A solid is stored under the name in `as` when one is given. */
struct ShellSolidRow
{
    const char* name;
    // Lets one solid be filed under another's table row: CHEXCZ goes with CHEXA and CPENTCZ with
    // CPENTA. NULL keeps the card's own name.
    const char* as;
    // maxi is 2 for corner grids alone and 3 with midside grids; n is the number of grids read
    // from field 2 on. The last three are field numbers used by kind 0 and are 0 for the others.
    int kind, shape, maxi, n, fTheta, fZoffs, fTflag;
};
// The position in this table is the number vdm_NASFilShellSolidRow returns and
// vdm_NASFilPlainShellSolid takes. Field numbers count from 0 after the card name: CTRIA6 has six
// grids in fields 2 to 7, so its angle is in 8 and its offset in 9.
const ShellSolidRow shellSolidRows[] = {
    {"CQUAD4", NULL, 0, SYS_SHAPE_QUADRILATERAL, 2, 4, 6, 7, 9},
    {"CTRIA3", NULL, 0, SYS_SHAPE_TRIANGLE, 2, 3, 5, 6, 9},
    {"CQUADR", NULL, 0, SYS_SHAPE_QUADRILATERAL, 2, 4, 6, 7, 9},
    {"CTRIAR", NULL, 0, SYS_SHAPE_TRIANGLE, 2, 3, 5, 6, 9},
    {"CHEXA", "CHEXA", 1, SYS_SHAPE_HEXAHEDRON, 3, 20, 0, 0, 0},
    {"CHEXCZ", "CHEXA", 1, SYS_SHAPE_HEXAHEDRON, 3, 20, 0, 0, 0},
    {"CPENTA", "CPENTA", 1, SYS_SHAPE_PENTAHEDRON, 3, 15, 0, 0, 0},
    {"CPENTCZ", "CPENTA", 1, SYS_SHAPE_PENTAHEDRON, 3, 15, 0, 0, 0},
    {"CTETRA", NULL, 1, SYS_SHAPE_TETRAHEDRON, 3, 10, 0, 0, 0},
    {"CPYRAM", NULL, 1, SYS_SHAPE_PYRAMID, 3, 13, 0, 0, 0},
    {"CQUAD8", NULL, 0, SYS_SHAPE_QUADRILATERAL, 3, 8, 14, 15, 16},
    {"CTRIA6", NULL, 0, SYS_SHAPE_TRIANGLE, 3, 6, 8, 9, 13},
    {"CSHEAR", NULL, 2, SYS_SHAPE_QUADRILATERAL, 2, 4, 0, 0, 0},
};

const int numShellSolid = (int)(sizeof shellSolidRows / sizeof shellSolidRows[0]);

/* the element table row each name is stored under, found once */
int shellSolidTableRow(int k)
{
    // Built on the first call and kept for the life of the program, in the order of shellSolidRows
    // so that k indexes both. It spares a name lookup for each shell and solid card.
    static const std::vector<int> rows = [] {
        std::vector<int> v;
        for (const ShellSolidRow& r : shellSolidRows)
            v.push_back(rowOf(r.kind == 1 && r.as ? r.as : r.name));
        return v;
    }();
    return rows[(size_t)k];
}

// F is the way fields are read, from the split card or straight from an 80 column image; both take
// this same path, so the two ways of reading cannot drift apart.
template <class F> void shellSolid(vdm_NASFil* p, int k, const F& f)
{
    const ShellSolidRow& r = shellSolidRows[k];
    const int row = shellSolidTableRow(k);
    if (r.kind == 0)
        shellOriented(p, f, row, r.shape, r.maxi, r.n, r.fTheta, r.fZoffs, r.fTflag);
    else if (r.kind == 1)
        solid(p, f, row, r.shape, r.n);
    else
        shell(p, f, row, r.shape, r.maxi, r.n);
}
/* the plane strain, plane stress and axisymmetric cards: the grids of the
   row's shape and orders from field 2, a two-dimensional model */
void axisym(vdm_NASFil* p, const char* card)
{
    vdm_NASCard* c = p->card;
    int row = rowOf(card);
    if (row < 0)
        return;
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    int n = 0;
    // The grid count follows from the row's shape and orders, and is checked against the 20
    // entries of g before any grid is read.
    vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &n);
    if (n <= 0 || n > 20)
        return;
    int g[20] = {0};
    grids(c, 2, n, g);
    bool triax6 = !strcmp(card, "CTRIAX6");
    bool triax = !strcmp(card, "CTRIAX");
    // Field 1 of CTRIAX6 is a material id; on the other cards it is a property id. The one that
    // does not apply is passed as 0.
    int mid = triax6 ? vdm_NASCardInt(c, 1) : 0;
    int pid = triax6 ? 0 : vdm_NASCardInt(c, 1);
    // The angle normally follows the grids. The CPLSTS cards keep it at the place fixed by the
    // larger element: CPLSTS3 has three grids, which would give 5, but its angle is in field 6 as
    // on CPLSTS4.
    int fTheta = 2 + n;
    if (!strcmp(card, "CPLSTS3") || !strcmp(card, "CPLSTS4"))
        fTheta = 6;
    else if (!strcmp(card, "CPLSTS6") || !strcmp(card, "CPLSTS8"))
        fTheta = 10;
    double theta = triax ? 0.0 : vdm_NASCardReal(c, fTheta);
    vdm_NASFilAddElement(p, row, vdm_NASCardInt(c, 0), mid, pid, r.shape, r.maxi, r.maxj, r.maxk,
                         g, n);
    // One such card marks the whole model as two-dimensional, and the row's twod value is kept for
    // the model as well as on the element.
    p->dimension = 2;
    p->featwod = r.twod;
    vdm_NASFilQueueMatOrient(p, -1, theta);
    if (theta != 0.0)
        p->contentbits |= 4 | 8;
    vdm_NASFilLastElemAssoc(p, 25, r.twod);
}
/* CQUAD, CQUADX: nine grids in the solver's order (corners, midsides,
   centre); all nine make the full quadratic lattice, the first eight the
   quadratic quadrilateral without centre, anything less its corners */
void storeCQUAD(vdm_NASFil* p, const char* card)
{
    vdm_NASCard* c = p->card;
    int row = rowOf(card);
    if (row < 0)
        return;
    int g[9] = {0};
    grids(c, 2, 9, g);
    // Counts the grids up to the first gap. With five grids and the sixth missing present is 5, so
    // the element falls back to its four corners and the fifth grid is dropped.
    int present = 0;
    while (present < 9 && g[present] != 0)
        present++;
    int maxi = 2, maxj = 0, n = 4;
    if (present == 9)
    {
        // A nonzero maxj marks the full lattice with a centre grid; the eight grid form keeps maxj
        // at 0.
        maxi = 3;
        maxj = 3;
        n = 9;
    }
    else if (present >= 8 && g[8] == 0)
    {
        maxi = 3;
        n = 8;
    }
    vdm_NASFilAddElement(p, row, vdm_NASCardInt(c, 0), 0, vdm_NASCardInt(c, 1),
                         SYS_SHAPE_QUADRILATERAL, maxi, maxj, 0, g, n);
    p->dimension = 2;
    p->featwod = vdm_NASElemTable[row].twod;
    vdm_NASFilLastElemAssoc(p, 25, vdm_NASElemTable[row].twod);
}

/* CHBDYG: a boundary surface on its grids, by its type, stored two-sided */
void chbdyg(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    const char* type = vdm_NASCardText(c, 2);
    // The numbers are the codes vdm_NASFilRigidTopology switches on. An unknown type gives 0,
    // which it rejects, so no element is stored.
    int code = strstr(type, "REV")     ? 2
               : strstr(type, "AREA3") ? 4
               : strstr(type, "AREA4") ? 5
               : strstr(type, "AREA6") ? 8
               : strstr(type, "AREA8") ? 9
                                       : 0;
    int g[8] = {0};
    int n = 0;
    // The grids start in field 8, the second line of the card, and end at the first blank.
    while (n < 8 && !vdm_NASCardIsBlank(c, 8 + n))
    {
        g[n] = vdm_NASCardInt(c, 8 + n);
        n++;
    }
    // 16 entries hold the largest surface, eight grids, listed twice for the two sides.
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, nodes[16];
    int count = vdm_NASFilRigidTopology(1, code, n, g, &shape, &maxi, &maxj, &maxk, nodes);
    if (count <= 0)
        return;
    // After doubling, a quadrilateral can only have come from a line, the REV type, which belongs
    // to a two-dimensional model; the area types have become solids by now.
    if (shape == SYS_SHAPE_QUADRILATERAL)
    {
        p->dimension = 2;
        p->featwod = 3;
    }
    // Field 5 goes in the place where axisym passes a material id, and the property is 0.
    vdm_NASFilAddElement(p, rowOf("CHBDYG"), vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 5), 0,
                         shape, maxi, maxj, maxk, nodes, count);
}

/* CHBDYP: a point or line boundary element, stored two-sided */
void chbdyp(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int code = strstr(vdm_NASCardText(c, 2), "POINT") ? 1
               : strstr(vdm_NASCardText(c, 2), "LINE") ? 2
                                                        : 0;
    int g[2] = {0, 0};
    int n = 0;
    // The second grid is looked at only when the first is there, so n counts grids without a gap.
    if (!vdm_NASCardIsBlank(c, 5))
    {
        g[n++] = vdm_NASCardInt(c, 5);
        if (!vdm_NASCardIsBlank(c, 6))
            g[n++] = vdm_NASCardInt(c, 6);
    }
    if (n == 0)
        return;
    // Six entries hold a line of three grids listed twice; the middle grid comes from field 10,
    // with 0 meaning none.
    int shape = 0, maxi = 0, maxj = 0, nodes[6];
    int count = vdm_NASFilLineTopology(1, code, n, g, vdm_NASCardInt(c, 10), &shape, &maxi, &maxj,
                                       nodes);
    if (count <= 0)
        return;
    vdm_NASFilAddElement(p, rowOf("CHBDYP"), vdm_NASCardInt(c, 0), 0, vdm_NASCardInt(c, 1), shape,
                         maxi, maxj, 0, nodes, count);
}
} // namespace vdm_naselemcardsimpl

using namespace vdm_naselemcardsimpl;

// Picks shape, order and node count from the code, copies the grids, then doubles them if two
// sides are wanted. Returns the number of nodes written, or 0 for an unknown code or too few
// grids, when the other outputs are not to be used. `nodes` needs room for twice the surface's
// grids, at most 16.
int vdm_NASFilRigidTopology(int twosided, int code, int n, const int* grids, int* shape,
                            int* maxi, int* maxj, int* maxk, int* nodes)
{
    int count = 0;
    *maxj = *maxk = 0;
    switch (code)
    {
    case 1:
        *shape = SYS_SHAPE_POINT;
        *maxi = 1;
        count = 1;
        break;
    // Both line codes take three nodes when a third grid is given, else two.
    case 2:
    case 3:
        *shape = SYS_SHAPE_LINE;
        *maxi = n > 2 ? 3 : 2;
        count = *maxi;
        break;
    case 4:
    case 8:
        *shape = SYS_SHAPE_TRIANGLE;
        *maxi = code == 8 ? 3 : 2;
        count = code == 8 ? 6 : 3;
        break;
    case 5:
    case 9:
        *shape = SYS_SHAPE_QUADRILATERAL;
        *maxi = code == 9 ? 3 : 2;
        count = code == 9 ? 8 : 4;
        break;
    default:
        return 0;
    }
    // Surplus grids are ignored, but too few make the element fail as a whole.
    if (n < count)
        return 0;
    for (int k = 0; k < count; k++)
        nodes[k] = grids[k];
    if (count == 3 && *shape == SYS_SHAPE_LINE)
    {
        /* a curved line lists its ends first */
        nodes[1] = grids[2];
        // Stored nodes run along the line: grids 10, 20, 30 with 30 in the middle become 10, 30,
        // 20.
        nodes[2] = grids[1];
    }
    if (!twosided)
    {
        // A one-sided linear surface is reported with order 0 rather than 2; quadratic ones keep
        // 3.
        if (*maxi == 2 && *shape >= SYS_SHAPE_TRIANGLE)
            *maxi = 0;
        return count;
    }
    /* one dimension up, of zero thickness: the surface's nodes twice */
    if (*shape == SYS_SHAPE_POINT)
    {
        *shape = SYS_SHAPE_LINE;
        *maxi = 2;
    }
    else if (*shape == SYS_SHAPE_LINE)
    {
        *shape = SYS_SHAPE_QUADRILATERAL;
        *maxj = 2;
    }
    else
    {
        *shape = *shape == SYS_SHAPE_TRIANGLE ? SYS_SHAPE_PENTAHEDRON : SYS_SHAPE_HEXAHEDRON;
        *maxk = 2;
    }
    // The copy comes after the reordering, so both sides list their nodes alike. A line on grids 5
    // and 6 becomes a quadrilateral on 5, 6, 5, 6 and the count returned is 4; four corner grids
    // become a hexahedron of eight nodes.
    for (int k = 0; k < count; k++)
        nodes[count + k] = nodes[k];
    return 2 * count;
}

// The counterpart for points and lines, with the middle grid passed apart from the ends as gmid.
// Returns the number of nodes written, at most 6, or 0 when grids are lacking.
int vdm_NASFilLineTopology(int twosided, int code, int n, const int* grids, int gmid, int* shape,
                           int* maxi, int* maxj, int* nodes)
{
    if (n < 1)
        return 0;
    *maxj = 0;
    int count;
    // A point needs one grid; two-sided, it becomes a line of zero length with that grid at both
    // ends.
    if (code == 1)
    {
        nodes[0] = grids[0];
        *shape = twosided ? SYS_SHAPE_LINE : SYS_SHAPE_POINT;
        *maxi = twosided ? 2 : 1;
        if (!twosided)
            return 1;
        nodes[1] = grids[0];
        return 2;
    }
    // Codes other than 1 are handled as a line, which needs both ends.
    if (n < 2)
        return 0;
    if (gmid != 0)
    {
        // The middle grid is placed between the ends, in the order along the line, so no swap is
        // needed as for the surfaces.
        nodes[0] = grids[0];
        nodes[1] = gmid;
        nodes[2] = grids[1];
        count = 3;
    }
    else
    {
        nodes[0] = grids[0];
        nodes[1] = grids[1];
        count = 2;
    }
    *maxi = count;
    *shape = SYS_SHAPE_LINE;
    if (!twosided)
        return count;
    *shape = SYS_SHAPE_QUADRILATERAL;
    *maxj = 2;
    // Ends 1 and 3 with middle grid 2 give 1, 2, 3, 1, 2, 3 with maxi 3 and maxj 2.
    for (int k = 0; k < count; k++)
        nodes[count + k] = nodes[k];
    return 2 * count;
}

// The result is a position in shellSolidRows, not an element table row; -1 means the card is not
// one of these and must go through the full dispatch.
int vdm_NASFilShellSolidRow(const char* name)
{
    /* the common shells first: CQUAD4 and CTRIA3 are found at once */
    for (int k = 0; k < numShellSolid; k++)
        if (!strcmp(name, shellSolidRows[k].name))
            return k;
    return -1;
}

// Stores a card from its image without splitting it. The image must be the 80 columns of a plain
// small field card whose name gave this k; a k out of range, such as the -1 of a failed search,
// does nothing.
void vdm_NASFilPlainShellSolid(vdm_NASFil* p, int k, const char* image)
{
    if (k >= 0 && k < numShellSolid)
        shellSolid(p, k, vdm_NASFilImageFields(image));
}

// Works on the card at hand in p->card, which must have been split into fields. Returns 1 when the
// name belongs here, even if the card was too incomplete to store an element, and 0 when the
// caller must look for another reader.
int vdm_NASFilElementCard(vdm_NASFil* p, const char* name)
{
    vdm_NASCard* c = p->card;
    // The order is part of the logic: the names stand in groups of four by form, so the place in
    // the list gives the form. CMASS2 is at 5, and 5 % 4 + 1 = 2.
    static const char* const scalarNames[12] = {"CELAS1", "CELAS2", "CELAS3", "CELAS4",
                                                "CMASS1", "CMASS2", "CMASS3", "CMASS4",
                                                "CDAMP1", "CDAMP2", "CDAMP3", "CDAMP4"};
    /* only the CELAS, CMASS and CDAMP names can match: most cards skip the
       dozen comparisons */
    bool scalar = name[0] == 'C' && (name[1] == 'E' || name[1] == 'M' || name[1] == 'D');
    for (int k = 0; scalar && k < 12; k++)
        if (!strcmp(name, scalarNames[k]))
        {
            scalarElem(p, name, k % 4 + 1);
            return 1;
        }
    /* the common shells and solids first; the names are distinct, so
       the order of the tests does not matter otherwise */
    int k = vdm_NASFilShellSolidRow(name);
    if (k >= 0)
        shellSolid(p, k, vdm_NASFilTableFields{c});
    else if (!strcmp(name, "BAROR"))
        barorDefaults(c, &p->baror, &p->barpid, &p->barg0, p->barx);
    else if (!strcmp(name, "BEAMOR"))
        barorDefaults(c, &p->beamor, &p->beampid, &p->beamg0, p->beamx);
    else if (!strcmp(name, "CBAR"))
        barBeam(p, name, p->baror, p->barpid, p->barg0, p->barx);
    else if (!strcmp(name, "CBEAM"))
        barBeam(p, name, p->beamor, p->beampid, p->beamg0, p->beamx);
    else if (!strcmp(name, "CROD") || !strcmp(name, "CTUBE") || !strcmp(name, "CVISC"))
    {
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
        if (!strcmp(name, "CROD"))
        {
            vdm_NASFilLastElemAssoc(p, 11, 1);
            p->numrod++;
        }
    }
    else if (!strcmp(name, "CONROD"))
    {
        // CONROD has no property id, so its grids begin one field earlier than those of CROD.
        int g[2] = {vdm_NASCardInt(c, 1), vdm_NASCardInt(c, 2)};
        add(p, name, vdm_NASCardInt(c, 0), 0, SYS_SHAPE_LINE, 2, 0, g, 2);
        vdm_NASFilLastElemAssoc(p, 11, 1);
        p->numrod++;
        // The material and section values of fields 3 to 7 become an implicit property, attached
        // to the element by its id.
        int id = vdm_NASFilStoreCONROD(p->props, p->implicit, NULL, vdm_NASCardInt(c, 3),
                                       vdm_NASCardReal(c, 4), vdm_NASCardReal(c, 5),
                                       vdm_NASCardReal(c, 6), vdm_NASCardReal(c, 7));
        vdm_NASFilLastElemAssoc(p, 15, id);
    }
    else if (!strcmp(name, "CDAMP5"))
    {
        int eid = vdm_NASCardInt(c, 0), pid = vdm_NASCardInt(c, 1);
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        // A missing property falls back to the element id, as for the other scalar elements.
        add(p, name, eid, pid ? pid : eid, SYS_SHAPE_LINE, 2, 0, g, 2);
        p->numscalar++;
    }
    else if (!strcmp(name, "CONM1") || !strcmp(name, "CONM2"))
    {
        // Both mass cards share the id, grid and system fields; the point is added before the mass
        // data so that this data attaches to it.
        int g = vdm_NASCardInt(c, 1);
        add(p, name, vdm_NASCardInt(c, 0), 0, SYS_SHAPE_POINT, 1, 0, &g, 1);
        int cid = vdm_NASCardInt(c, 2);
        if (!strcmp(name, "CONM2"))
            conm2(p, cid);
        else
            conm1(p);
    }
    else if (!strcmp(name, "CBUSH"))
    {
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        int g0 = 0, cid = 0;
        double x[3] = {0, 0, 0};
        if (vdm_NASCardIsInteger(c, 4))
        {
            g0 = vdm_NASCardInt(c, 4);
            // A system given on the card is kept as it is. Without one, -2 says the direction
            // comes from a grid and -4 that it does not.
            cid = vdm_NASCardIsBlank(c, 7) ? (g0 ? -2 : -4) : vdm_NASCardInt(c, 7);
        }
        else
        {
            vdm_NASCardReal3(c, 4, x);
            cid = vdm_NASCardIsBlank(c, 7) ? -4 : vdm_NASCardInt(c, 7);
        }
        add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
        double sv[3];
        vdm_NASCardReal3(c, 10, sv);
        // A blank location along the element means its middle, 0.5, and a blank offset system is
        // passed as -1.
        vdm_NASFilQueueOrient(p, vdm_NASCardIsBlank(c, 9) ? -1 : vdm_NASCardInt(c, 9), sv,
                              vdm_NASCardIsBlank(c, 8) ? 0.5 : vdm_NASCardReal(c, 8));
        // A positive system fixes the axes by itself, so no orientation is queued for it.
        if (cid <= 0 && (g0 != 0 || x[0] != 0 || x[1] != 0 || x[2] != 0))
            vdm_NASFilQueueElemSys(p, g0, x);
        vdm_NASFilLastElemAssoc(p, 4, cid);
        if (g0)
        {
            vdm_NASFilLastElemAssoc(p, 30, g0);
            p->orientgrid = 1;
        }
    }
    else if (!strcmp(name, "CBUSH1D"))
    {
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
        // -4 stands for no system given, which keeps a blank apart from an explicit 0.
        vdm_NASFilLastElemAssoc(p, 4, vdm_NASCardIsBlank(c, 4) ? -4 : vdm_NASCardInt(c, 4));
    }
    else if (!strcmp(name, "CGAP") || !strcmp(name, "CBEND"))
    {
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
        int g0 = vdm_NASCardIsInteger(c, 4) && !vdm_NASCardIsBlank(c, 4) ? vdm_NASCardInt(c, 4)
                                                                           : 0;
        // Field 7 is a coordinate system on CGAP but not on CBEND, which therefore passes 0.
        int cid = !strcmp(name, "CGAP") && vdm_NASCardIsInteger(c, 7) ? vdm_NASCardInt(c, 7) : 0;
        double x[3];
        vdm_NASCardReal3(c, 4, x);
        orientation(p, g0, x, cid);
    }
    else if (!strcmp(name, "CFAST"))
    {
        // A fastener is stored as a point when its own grid is given in field 5, else as a line
        // between the grids of fields 6 and 7. With neither field 5 nor 6 filled no element is
        // stored.
        int gs = vdm_NASCardInt(c, 5), ga = vdm_NASCardInt(c, 6);
        int g[2] = {ga, vdm_NASCardInt(c, 7)};
        if (gs)
            add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_POINT, 1, 0, &gs, 1);
        else if (ga)
            add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
    }
    else if (!strcmp(name, "CQUADX4") || !strcmp(name, "CQUADX8") || !strcmp(name, "CTRAX3") ||
             !strcmp(name, "CTRAX6") || !strcmp(name, "CTRIAX") || !strcmp(name, "CTRIAX6") ||
             (!strncmp(name, "CPLST", 5) && (name[5] == 'N' || name[5] == 'S') &&
              name[6] && strchr("3468", name[6]) && !name[7]))
        axisym(p, name);
    else if (!strcmp(name, "CQUAD") || !strcmp(name, "CQUADX"))
        storeCQUAD(p, name);
    else if (!strcmp(name, "CHBDYG"))
        chbdyg(p);
    else if (!strcmp(name, "CHBDYP"))
        chbdyp(p);
    else if (!strcmp(name, "RBE2"))
        rbe2(p);
    else if (!strcmp(name, "RBE3"))
        rbe3(p);
    else if (!strcmp(name, "RBE1"))
        rbe1(p);
    else if (!strcmp(name, "RBAR") || !strcmp(name, "RROD") || !strcmp(name, "RJOINT"))
        rigidBar(p, name);
    else if (!strcmp(name, "RTRPLT"))
        rtrplt(p);
    else if (!strcmp(name, "RSPLINE"))
        rspline(p);
    else if (!strcmp(name, "PLOTEL") || !strcmp(name, "PLOTEL3") || !strcmp(name, "PLOTEL4") ||
             !strcmp(name, "PLOTEL6") || !strcmp(name, "PLOTEL8") || !strcmp(name, "PLOTHEX") ||
             !strcmp(name, "PLOTTET") || !strcmp(name, "PLOTPEN") || !strcmp(name, "PLOTPYR"))
    {
        /* plot elements are drawn by their corners */
        int row = rowOf(name);
        int n = 0;
        vis_ShapeCornerNum(vdm_NASElemTable[row].shape, 0, &n);
        int g[8] = {0};
        // g holds eight corners. A shape outside that range stores nothing, but the card still
        // counts as handled.
        if (n < 1 || n > 8)
            return 1;
        // Plot elements have no property, so their grids start in field 1, and 0 is stored as the
        // property id.
        grids(c, 1, n, g);
        add(p, name, vdm_NASCardInt(c, 0), 0, vdm_NASElemTable[row].shape, 2, 0, g, n);
    }
    else
        return 0;
    return 1;
}
