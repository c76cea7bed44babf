/* vdm_naselemcards.cpp - the element cards of the first pass over a bulk
 * data deck: each card becomes one element of its element table row. */
#include "vdm_nascard.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfilprops.h"
#include "vis_shape.h"
#include "vut_array.h"

#include <string.h>

namespace vdm_naselemcardsimpl
{
// Looks the row up by card name, so the name passed in must be one the element table knows;
// solid() can hand over a substitute name for that reason.
int rowOf(const char* card)
{
    return vdm_NASElemTableFind(card);
}

// Appends one element, which then counts as the last one: the association calls in the functions
// below attach to it, so they must come after add(). maxi is 1 for a point, 2 for shapes with
// corner nodes only and 3 where midside nodes are allowed for; maxj is 0 for every card here.
void add(vdm_NASFil* p, const char* card, int eid, int pid, int shape, int maxi, int maxj,
         const int* nodes, int n)
{
    vdm_NASFilAddElement(p, rowOf(card), eid, 0, pid, shape, maxi, maxj, 0, nodes, n);
}

void grids(vdm_NASCard* c, int from, int n, int* out)
{
    vdm_NASCardRealsAsInts(c, from, n, out);
}

// n is the node count with all midside nodes, and that many fields are read from field 2 on. It
// must not exceed the 20 places of nodes.
void solid(vdm_NASFil* p, const char* card, const char* as, int shape, int n)
{
    vdm_NASCard* c = p->card;
    int nodes[20] = {0};
    grids(c, 2, n, nodes);
    // With as given, the element goes under that name's row: a CHEXCZ is stored in the CHEXA row.
    add(p, as ? as : card, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), shape, 3, 0, nodes, n);
}

/* the six component flags of a code such as 456, bit d-1 for digit d */
int componentBits(int code)
{
    int word = 0;
    if (code > 0)
        vut_digitsToBits(0, 6, code, &word);
    return word;
}

// Packs the pin codes of both ends into one word. With neither end pinned no association is
// written and the model-wide flag stays as it was.
void pinFlags(vdm_NASFil* p, int pa, int pb)
{
    if (pa == 0 && pb == 0)
        return;
    // End A takes bits 0 to 5 and end B bits 6 to 11. Codes 456 and 5 give 56 and 16, so the word
    // is 56 + 16 * 64 = 1080.
    int word = componentBits(pa) | (componentBits(pb) << 6);
    vdm_NASFilLastElemAssoc(p, 41, word);
    p->pinflag = 1;
}

// Association 4 holds the coordinate system or a marker for how the element is oriented. A
// positive cid wins over a grid, and a grid over the vector.
void orientation(vdm_NASFil* p, int g0, const double x[3], int cid)
{
    if (cid > 0)
    {
        vdm_NASFilLastElemAssoc(p, 4, cid);
        return;
    }
    if (g0 != 0)
    {
        // -2 marks orientation by grid point; the grid itself goes under association 30.
        vdm_NASFilLastElemAssoc(p, 4, -2);
        vdm_NASFilLastElemAssoc(p, 30, g0);
        p->orientgrid = 1;
        return;
    }
    if (x[0] == 0 && x[1] == 0 && x[2] == 0)
        vdm_NASFilLastElemAssoc(p, 4, cid);
}

/* CBAR and CBEAM: blank property and orientation from BAROR / BEAMOR */
void barBeam(vdm_NASFil* p, const char* card, int hasor, int orpid, int org0, const double* orx)
{
    vdm_NASCard* c = p->card;
    int eid = vdm_NASCardInt(c, 0);
    int pid = vdm_NASCardInt(c, 1);
    // The test is for a blank field, not for zero. With a default property of 3, element 7 with a
    // blank field gets 3; without a default it gets its own id, 7.
    if (vdm_NASCardIsBlank(c, 1))
        pid = hasor && orpid != 0 ? orpid : eid;
    int g[2];
    grids(c, 2, 2, g);
    int g0 = 0;
    double x[3] = {0, 0, 0};
    // An integer in field 4 is a grid, anything else starts a vector. A blank there takes the
    // default grid if there is one; otherwise each blank component is filled separately from the
    // default vector.
    if (!vdm_NASCardIsBlank(c, 4) && vdm_NASCardIsInteger(c, 4))
        g0 = vdm_NASCardInt(c, 4);
    else if (vdm_NASCardIsBlank(c, 4) && hasor && org0 != 0)
        g0 = org0;
    else
        for (int k = 0; k < 3; k++)
            x[k] = vdm_NASCardIsBlank(c, 4 + k) && hasor ? orx[k] : vdm_NASCardReal(c, 4 + k);
    // The element has to exist before orientation and pin flags, since both attach to the last
    // element added.
    add(p, card, eid, pid, SYS_SHAPE_LINE, 2, 0, g, 2);
    orientation(p, g0, x, 0);
    pinFlags(p, vdm_NASCardInt(c, 8), vdm_NASCardInt(c, 9));
}

// Keeps either a grid or a vector and clears the other, so barBeam can tell which applies by
// testing the grid for zero. Defaults are read when a bar or beam card arrives, so they reach only
// cards that follow.
void barorDefaults(vdm_NASCard* c, int* present, int* pid, int* g0, double* x)
{
    *present = 1;
    *pid = vdm_NASCardInt(c, 1);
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
    vdm_NASCard* c = p->card;
    int eid = vdm_NASCardInt(c, 0);
    int pid = 0;
    // Forms 1 and 3 name a property in field 1; in forms 2 and 4 that field is the value itself,
    // so pid stays 0.
    if (form == 1 || form == 3)
    {
        pid = vdm_NASCardInt(c, 1);
        if (pid == 0)
            pid = eid;
    }
    int g[2];
    // Forms 1 and 2 give a component after each grid, which puts the second grid in field 4. Forms
    // 3 and 4 have no components and the grids are adjacent.
    if (form <= 2)
    {
        g[0] = vdm_NASCardInt(c, 2);
        g[1] = vdm_NASCardInt(c, 4);
    }
    else
    {
        g[0] = vdm_NASCardInt(c, 2);
        g[1] = vdm_NASCardInt(c, 3);
    }
    add(p, card, eid, pid, SYS_SHAPE_LINE, 2, 0, g, 2);
    p->numscalar++;
    double value = form == 2 || form == 4 ? vdm_NASCardReal(c, 1) : 0.0;
    int c1 = form <= 2 ? vdm_NASCardInt(c, 3) : 0;
    int c2 = form <= 2 ? vdm_NASCardInt(c, 5) : 0;
    bool celas2 = !strcmp(card, "CELAS2");
    // Only CELAS2 carries the two further values in fields 6 and 7. A returned id of 0 means there
    // is no property to attach.
    int id = vdm_NASFilStoreScalarProp(p->props, p->implicit, NULL, card, pid, c1, value,
                                       celas2 ? vdm_NASCardReal(c, 6) : 0.0,
                                       celas2 ? vdm_NASCardReal(c, 7) : 0.0, c2);
    if (id)
        vdm_NASFilLastElemAssoc(p, 15, id);
}

/* the mass, offset and inertia of a CONM2 (products of inertia negated) */
void conm2(vdm_NASFil* p, int cid)
{
    // The CONM2 element must already have been added, as mass property and coordinate system go to
    // the last element.
    vdm_NASCard* c = p->card;
    double x[3];
    vdm_NASCardReal3(c, 4, x);
    // The card lists the lower triangle by rows (11, 21, 22, 31, 32, 33) in fields 8 to 13. The
    // array wants the diagonal first, then 21, 32 and 31.
    double in[6] = {vdm_NASCardReal(c, 8),   vdm_NASCardReal(c, 10), vdm_NASCardReal(c, 13),
                    -vdm_NASCardReal(c, 9),  -vdm_NASCardReal(c, 12),
                    -vdm_NASCardReal(c, 11)};
    // Counts only masses whose offset is non-zero and given in a system other than the basic one.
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
    double m[21];
    // A symmetric 6 by 6 matrix has 6 * 7 / 2 = 21 independent terms, here in fields 3 to 23.
    for (int k = 0; k < 21; k++)
        m[k] = vdm_NASCardReal(c, 3 + k);
    int id = vdm_NASFilStoreCONM1(p->props, p->implicit, NULL, m);
    vdm_NASFilLastElemAssoc(p, 15, id);
}

// n may be at most 8, the size of g; nodes start at field 2.
void shell(vdm_NASFil* p, const char* card, int shape, int maxi, int n)
{
    vdm_NASCard* c = p->card;
    int g[8] = {0};
    grids(c, 2, n, g);
    add(p, card, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), shape, maxi, 0, g, n);
}
} // namespace vdm_naselemcardsimpl

using namespace vdm_naselemcardsimpl;

// Returns 1 when the card name is handled and 0 when it is not an element card known here. A 1
// does not promise a new element: BAROR and BEAMOR only set defaults.
int vdm_NASFilElementCard(vdm_NASFil* p, const char* name)
{
    vdm_NASCard* c = p->card;
    static const char* const scalarNames[12] = {"CELAS1", "CELAS2", "CELAS3", "CELAS4",
                                                "CMASS1", "CMASS2", "CMASS3", "CMASS4",
                                                "CDAMP1", "CDAMP2", "CDAMP3", "CDAMP4"};
    for (int k = 0; k < 12; k++)
        if (!strcmp(name, scalarNames[k]))
        {
            // The names stand in groups of four by form, so the order of the list matters: CMASS2
            // at index 5 gives 5 % 4 + 1 = 2.
            scalarElem(p, name, k % 4 + 1);
            return 1;
        }
    if (!strcmp(name, "CHEXA") || !strcmp(name, "CHEXCZ"))
        solid(p, name, "CHEXA", SYS_SHAPE_HEXAHEDRON, 20);
    else if (!strcmp(name, "CPENTA") || !strcmp(name, "CPENTCZ"))
        solid(p, name, "CPENTA", SYS_SHAPE_PENTAHEDRON, 15);
    else if (!strcmp(name, "CTETRA"))
        solid(p, name, NULL, SYS_SHAPE_TETRAHEDRON, 10);
    else if (!strcmp(name, "CPYRAM"))
        solid(p, name, NULL, SYS_SHAPE_PYRAMID, 13);
    else if (!strcmp(name, "CQUAD4") || !strcmp(name, "CQUADR"))
        shell(p, name, SYS_SHAPE_QUADRILATERAL, 2, 4);
    else if (!strcmp(name, "CQUAD8"))
        shell(p, name, SYS_SHAPE_QUADRILATERAL, 3, 8);
    else if (!strcmp(name, "CTRIA3") || !strcmp(name, "CTRIAR"))
        shell(p, name, SYS_SHAPE_TRIANGLE, 2, 3);
    else if (!strcmp(name, "CTRIA6"))
        shell(p, name, SYS_SHAPE_TRIANGLE, 3, 6);
    else if (!strcmp(name, "CSHEAR"))
        shell(p, name, SYS_SHAPE_QUADRILATERAL, 2, 4);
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
        // CONROD has no property field, so the grids come one field earlier and the element gets
        // property 0; its section data is stored as an implicit property instead.
        int g[2] = {vdm_NASCardInt(c, 1), vdm_NASCardInt(c, 2)};
        add(p, name, vdm_NASCardInt(c, 0), 0, SYS_SHAPE_LINE, 2, 0, g, 2);
        vdm_NASFilLastElemAssoc(p, 11, 1);
        p->numrod++;
        int id = vdm_NASFilStoreCONROD(p->props, p->implicit, NULL, vdm_NASCardInt(c, 3),
                                       vdm_NASCardReal(c, 4), vdm_NASCardReal(c, 5),
                                       vdm_NASCardReal(c, 6), vdm_NASCardReal(c, 7));
        vdm_NASFilLastElemAssoc(p, 15, id);
    }
    else if (!strcmp(name, "CDAMP5"))
    {
        int eid = vdm_NASCardInt(c, 0), pid = vdm_NASCardInt(c, 1);
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        add(p, name, eid, pid ? pid : eid, SYS_SHAPE_LINE, 2, 0, g, 2);
        p->numscalar++;
    }
    else if (!strcmp(name, "CONM1") || !strcmp(name, "CONM2"))
    {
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
            // A blank system gives -2 with a grid and -4 without. A system on the card, even 0,
            // replaces the marker, while the grid is still recorded under 30.
            cid = vdm_NASCardIsBlank(c, 7) ? (g0 ? -2 : -4) : vdm_NASCardInt(c, 7);
        }
        else
        {
            vdm_NASCardReal3(c, 4, x);
            cid = vdm_NASCardIsBlank(c, 7) ? -4 : vdm_NASCardInt(c, 7);
        }
        add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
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
        vdm_NASFilLastElemAssoc(p, 4, vdm_NASCardIsBlank(c, 4) ? -4 : vdm_NASCardInt(c, 4));
    }
    else if (!strcmp(name, "CGAP") || !strcmp(name, "CBEND"))
    {
        int g[2] = {vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 3)};
        add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
        int g0 = vdm_NASCardIsInteger(c, 4) && !vdm_NASCardIsBlank(c, 4) ? vdm_NASCardInt(c, 4)
                                                                           : 0;
        // Field 7 is a coordinate system on CGAP only; for CBEND the value passed on is 0.
        int cid = !strcmp(name, "CGAP") && vdm_NASCardIsInteger(c, 7) ? vdm_NASCardInt(c, 7) : 0;
        double x[3];
        vdm_NASCardReal3(c, 4, x);
        orientation(p, g0, x, cid);
    }
    else if (!strcmp(name, "CFAST"))
    {
        int gs = vdm_NASCardInt(c, 5), ga = vdm_NASCardInt(c, 6);
        int g[2] = {ga, vdm_NASCardInt(c, 7)};
        // A non-zero field 5 makes a point element on that grid; otherwise fields 6 and 7 make a
        // line. With fields 5 and 6 both zero no element is added, yet the card counts as handled.
        if (gs)
            add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_POINT, 1, 0, &gs, 1);
        else if (ga)
            add(p, name, vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), SYS_SHAPE_LINE, 2, 0, g, 2);
    }
    else if (!strcmp(name, "PLOTEL"))
    {
        int g[2];
        // PLOTEL has no property, so its grids start at field 1.
        grids(c, 1, 2, g);
        add(p, name, vdm_NASCardInt(c, 0), 0, SYS_SHAPE_LINE, 2, 0, g, 2);
    }
    else
        return 0;
    return 1;
}
