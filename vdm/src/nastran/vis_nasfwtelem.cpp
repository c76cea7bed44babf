/* The elements section of the NASTRAN deck (vis_nasfwt_impl.h): one card,
 * or a card family, per element by its feature, shape and orders. */
#include "vis_nasfwt.h"
#include "vis_nasfwt_impl.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_shape.h"
#include "vis_userids.h"
#include "vsy_hashtable.h"
#include "vut_array.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace vis_nasfwtelem
{
using vis_nasfwtimpl::Deck;
using vis_nasfwtimpl::elemAssoc;

// One element as the card writers see it. writeElements keeps a single Elem for its whole loop and
// refills it per element, so a field that just some features use must still be reset for the
// others, or the previous element's value would reach the next card. A writer may rearrange g in
// place, since the next element loads it afresh.
struct Elem
{
    int index = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
    int eid = 0, pid = 0, cid = 0, feature = 0, special = 0, planar = 0;
    // g0 is the user number of an orientation node, 0 for none. pins packs two six-bit masks, the
    // first end in the low bits. cd is the coordinate system associated with the first node.
    int g0 = 0, pins = 0, cd = 0;
    // Model indices, unlike the user numbers in g: coordinate and association lookups take these.
    int first[2] = {0, 0}; /* the first two node indices */
    // Kept as text so that an element without a material system leaves the field blank, while
    // system 0 is still written as a number.
    char mcid[16] = "";
    char card[12] = ""; /* the card the element was read from */
    double orient[3] = {0.0, 0.0, 0.0};
    std::vector<int> g; /* node numbers */
    vis_EProp* prop = NULL;
};

// Finds one kind of element data by its id. NULL means the deck has none, so callers test the
// result before reading values.
vis_ElemDat* elemData(Deck& d, int id)
{
    void* v = NULL;
    if (d.edat)
        vsy_HashTableLookup(d.edat, id, &v);
    return (vis_ElemDat*)v;
}

// This and the next three helpers wrap the pointer in a Prop, which takes a null property as one
// without values. That is why shell and spring may pass e.prop untested.
int pint(vis_EProp* ep, int type, int dflt)
{
    return vis_nasfwtimpl::Prop{ep}.i1(type, dflt);
}

std::vector<double> pdoubles(vis_EProp* ep, int type, size_t n)
{
    return vis_nasfwtimpl::Prop{ep}.d(type, n);
}

std::vector<int> pints(vis_EProp* ep, int type, size_t n)
{
    return vis_nasfwtimpl::Prop{ep}.i(type, n);
}

bool pset(vis_EProp* ep, int type)
{
    return vis_nasfwtimpl::Prop{ep}.set(type);
}

// Turns the six low bits of a component mask into the single integer a card's component field
// takes. A mask of 63 stands for all six components, the case rigid writes out as 123456.
int code(int mask)
{
    int flags[32], c = 0;
    vut_unpackBits(6, mask, flags);
    vut_encodeDigits(6, flags, &c);
    return c;
}

// pos holds positions in e.g, not node numbers. Positions between the stored nodes and 27 were
// zeroed by writeElements and print as 0.
void nodes(FILE* f, const Elem& e, std::initializer_list<int> pos)
{
    for (int k : pos)
        fprintf(f, "%8d", e.g[(size_t)k]);
}

/* the element's card name, unless its property names one for its shape */
std::string cardName(const Elem& e, int shape, const char* dflt)
{
    // Each shape number has its own name value in the property, types 66 to 73; the bounds on
    // shape keep the lookup inside that range.
    if (e.prop && shape >= 0 && shape <= 7 && pset(e.prop, 66 + shape))
    {
        char t[256] = {0};
        vis_EPropValueString(e.prop, 66 + shape, t);
        vis_FwtDropControl(t);
        /* the name field is eight columns: a longer name would shift every
           field after it */
        t[8] = 0;
        if (t[0])
            return t;
    }
    return dflt;
}

/* a card of a name and the element's number, property and nodes at the
   positions listed, a continuation line after every group */
void card(FILE* f, const Elem& e, const std::string& name,
          std::initializer_list<std::initializer_list<int>> lines)
{
    vis_nasfwtimpl::Line l;
    l.left(name.c_str(), 8);
    l.num(e.eid, 8);
    l.num(e.pid, 8);
    bool first = true;
    // The first line holds the name, number, property and up to six nodes; later lines open with a
    // blank name field and hold up to eight. Callers split their position lists to match, because
    // nothing here checks the width.
    for (const std::initializer_list<int>& line : lines)
    {
        if (!first)
        {
            l.put(f);
            l.raw("        ");
        }
        first = false;
        for (int k : line)
            l.num(e.g[(size_t)k], 8);
    }
    l.put(f);
}

// Writes solids and planar elements of the same feature, linear (maxi up to 2) or quadratic (maxi
// 3); higher orders get no card. The position lists below translate the model's node order into
// the card's order.
void solid(FILE* f, Elem& e, int planar)
{
    const char* nm = NULL;
    int shape = e.shape;
    if (e.maxi > 3 || shape <= 1)
        return;
    bool quad = e.maxi == 3;
    // High bits in maxj flag missing midside nodes. Expanding first puts 0 at those positions, so
    // the fixed lists below still pick the right node for every other position.
    if (quad && (e.maxj >> 16))
        vis_NASFwtExpandElemNodes(e.shape, e.maxi, e.maxj, e.maxk, e.g.data());
    if (shape == SYS_SHAPE_PYRAMID)
    {
        /* a pyramid goes as a hexahedron whose top face is the apex */
        std::vector<int> h(e.g);
        if (!quad)
        {
            for (int k = 0; k < 4; k++)
                e.g[(size_t)(4 + k)] = h[4];
        }
        else
        {
            // The apex h[4] fills the top corners 4 to 7 and the top midsides 12 to 15; the base
            // midsides h[5..8] go to 8 to 11 and the rising edges h[9..12] to 16 to 19. Reading
            // from the copy matters: the first pass overwrites e.g[8] and e.g[12], which the last
            // pass still needs as h[8] and h[12].
            for (int k = 0; k < 4; k++)
            {
                e.g[(size_t)(4 + k)] = h[4];
                e.g[(size_t)(8 + k)] = h[(size_t)(5 + k)];
                e.g[(size_t)(12 + k)] = h[4];
                e.g[(size_t)(16 + k)] = h[(size_t)(9 + k)];
            }
        }
    }
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        nm = planar == 3 ? "CTRIAX" : quad ? "CTRIA6" : "CTRIA3";
        if (quad)
            card(f, e, cardName(e, shape, nm), {{0, 1, 2, 3, 4, 5}});
        else
            card(f, e, cardName(e, shape, nm), {{0, 1, 2}});
        break;
    case SYS_SHAPE_QUADRILATERAL:
        nm = planar == 3 ? "CQUADX" : quad ? "CQUAD8" : "CQUAD4";
        if (quad)
            card(f, e, cardName(e, shape, nm), {{0, 1, 2, 3, 4, 5}, {6, 7}});
        else
            card(f, e, cardName(e, shape, nm), {{0, 1, 2, 3}});
        break;
    case SYS_SHAPE_TETRAHEDRON:
        // With 3 in the low half of maxj the ten nodes are stored row by row, with corners at 0,
        // 2, 5 and 9 and midside nodes between them. Otherwise the four corners already come first
        // and the order passes through.
        if (!quad)
            card(f, e, cardName(e, shape, "CTETRA"), {{0, 1, 2, 3}});
        else if ((e.maxj & 0xffff) == 3)
            card(f, e, cardName(e, shape, "CTETRA"), {{0, 2, 5, 9, 1, 4}, {3, 6, 7, 8}});
        else
            card(f, e, cardName(e, shape, "CTETRA"), {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9}});
        break;
    case SYS_SHAPE_PENTAHEDRON:
        // The card wants the midside nodes of the rising edges (12 to 14) before those of the top
        // triangle (9 to 11), so the two groups change places.
        if (quad)
            card(f, e, cardName(e, shape, "CPENTA"),
                 {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 12, 13, 14, 9, 10}, {11}});
        else
            card(f, e, cardName(e, shape, "CPENTA"), {{0, 1, 2, 3, 4, 5}});
        break;
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_HEXAHEDRON:
        // As for the pentahedron, rising-edge midsides 16 to 19 go ahead of the top-face midsides
        // 12 to 15. Collapsed pyramids take the same path.
        if (quad)
            card(f, e, cardName(e, shape, "CHEXA"),
                 {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11, 16, 17}, {18, 19, 12, 13, 14, 15}});
        else
            card(f, e, cardName(e, shape, "CHEXA"), {{0, 1, 2, 3, 4, 5}, {6, 7}});
        break;
    default:
        break;
    }
}

// Writes triangles and quadrilaterals up to quadratic order. Corner thicknesses go on the card
// just when the element's own values differ from the property's; where the thickness and material
// system fields sit depends on the card, so each variant lays out its own blanks.
void shell(Deck& d, FILE* f, Elem& e)
{
    if (e.shape != SYS_SHAPE_TRIANGLE && e.shape != SYS_SHAPE_QUADRILATERAL)
        return;
    if (e.maxi > 3)
        return;
    int corners = e.shape == SYS_SHAPE_TRIANGLE ? 3 : 4;
    std::vector<double> pt = pdoubles(e.prop, 7, 4);
    double t[4] = {0.0, 0.0, 0.0, 0.0};
    // The element data holds values by node position, so the corners are picked out through cix.
    // Without such data t stays 0 and the property's thickness applies.
    if (vis_ElemDat* ed = elemData(d, 2))
    {
        std::vector<double> at((size_t)(e.n > 64 ? e.n : 64), 0.0);
        vis_ElemDatDatadv(ed, e.index, 0, at.data());
        int cix[8] = {0};
        vis_ElemCornerNodes(e.shape, e.maxi, e.maxj & 0xffff, e.maxk, cix);
        for (int i = 0; i < corners; i++)
            t[i] = at[(size_t)cix[i]];
        bool same = true;
        for (int i = 0; i < corners; i++)
            same = same && fabs(t[i] - pt[(size_t)i]) <= 2e-7;
        // All zero is the mark for no thickness of its own, which thick tests through t[0]. One
        // corner off by more than 2e-7 keeps the whole set, because the card takes the corners
        // together.
        if (same)
            t[0] = t[1] = t[2] = t[3] = 0.0;
    }
    bool thick = t[0] != 0.0;
    bool quad = e.maxi == 3;
    if (quad && (e.maxj >> 16))
        vis_NASFwtExpandElemNodes(e.shape, e.maxi, e.maxj, e.maxk, e.g.data());
    if (e.shape == SYS_SHAPE_TRIANGLE)
    {
        fprintf(f, "%-8s%8d%8d", cardName(e, e.shape, quad ? "CTRIA6" : "CTRIA3").c_str(), e.eid,
                e.pid);
        if (!quad)
        {
            nodes(f, e, {0, 1, 2});
            fprintf(f, "%8s\n", e.mcid);
            // Three blank fields: the continuation's name field and the two fields ahead of the
            // first thickness.
            if (thick)
                vis_NASFwtWriteReals8(f, 3, 3, t, 1);
            return;
        }
        // A nonzero low half of maxj means row order, with corners at 0, 2 and 5. The card wants
        // the three corners first, then the midsides 1, 4 and 3 around the edge.
        if ((e.maxj & 0xffff) == 0)
            nodes(f, e, {0, 1, 2, 3, 4, 5});
        else
            nodes(f, e, {0, 2, 5, 1, 4, 3});
        fputc('\n', f);
        if (thick)
        {
            fprintf(f, "        %8s        ", e.mcid);
            vis_NASFwtWriteReals8(f, 0, 3, t, 1);
        }
        else if (e.mcid[0])
            fprintf(f, "        %8s\n", e.mcid);
        return;
    }
    fprintf(f, "%-8s%8d%8d", cardName(e, e.shape, quad ? "CQUAD8" : "CQUAD4").c_str(), e.eid,
            e.pid);
    if (!quad)
    {
        nodes(f, e, {0, 1, 2, 3});
        fprintf(f, "%8s\n", e.mcid);
        if (thick)
            vis_NASFwtWriteReals8(f, 3, 4, t, 1);
        return;
    }
    nodes(f, e, {0, 1, 2, 3, 4, 5});
    fputs("\n        ", f);
    nodes(f, e, {6, 7});
    // The four thickness fields must be filled or left blank as 32 columns, since the material
    // system field comes after them on the same line.
    if (thick)
        vis_NASFwtWriteReals8(f, 0, 4, t, 0);
    else
        fputs("                                ", f);
    fprintf(f, "%8s\n", e.mcid);
}

// A lumped mass goes out as CONM2 when value 51 is set, otherwise as CONM1 when the full matrix in
// value 54 is set. With neither, or without a property, no card is written.
void mass(Deck& d, FILE* f, Elem& e)
{
    if (!e.prop)
        return;
    if (pset(e.prop, 51))
    {
        std::vector<double> m = pdoubles(e.prop, 51, 3);
        std::vector<double> x = pdoubles(e.prop, 52, 3);
        std::vector<double> in = pdoubles(e.prop, 53, 6);
        fprintf(f, "CONM2   %8d%8d%8d", e.eid, e.g[0], e.cid);
        vis_NASFwtWriteReal8(f, 0, 0, m[0]);
        double off[3] = {x[0], x[1], x[2]};
        // The card's offset is read in the system named by cid, so the offset is turned into that
        // system at the node's position. If the system cannot be found, the offset goes out as
        // stored.
        if (e.cid != 0 && d.csys)
        {
            void* cs = NULL;
            vsy_HashTableLookup(d.csys, e.cid, &cs);
            if (cs)
            {
                double at[1][3];
                vis_ConnectCoordsdv(d.c, 1, &e.first[0], at);
                double r[3];
                int st = 0;
                vis_NASFwtRotateVector(d.csys, e.cid, at[0], off, r, &st);
                if (!st)
                    off[0] = r[0], off[1] = r[1], off[2] = r[2];
            }
        }
        vis_NASFwtWriteReals8(f, 0, 3, off, 1);
        bool any = false;
        for (int k = 0; k < 6; k++)
            any = any || in[(size_t)k] != 0.0;
        if (any)
        {
            // The property lists the three moments first and then the products; the card takes the
            // lower triangle row by row with the products negated. For example 1, 2, 3, 0.1, 0.2,
            // 0.3 becomes 1, -0.1, 2, -0.3, -0.2, 3.
            double i6[6] = {in[0], -in[3], in[1], -in[5], -in[4], in[2]};
            vis_NASFwtWriteReals8(f, 1, 6, i6, 1);
        }
    }
    else if (pset(e.prop, 54))
    {
        // The 21 values are the lower triangle of a symmetric 6 by 6 matrix, split 5, 8 and 8
        // because the number, node and system already take three fields of the first line.
        std::vector<double> m = pdoubles(e.prop, 54, 21);
        fprintf(f, "CONM1   %8d%8d%8d", e.eid, e.g[0], e.cid);
        vis_NASFwtWriteReals8(f, 0, 5, m.data(), 1);
        vis_NASFwtWriteReals8(f, 1, 8, m.data() + 5, 1);
        vis_NASFwtWriteReals8(f, 1, 8, m.data() + 13, 1);
    }
}

double distance(const double a[3], const double b[3])
{
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                (a[2] - b[2]) * (a[2] - b[2]));
}

// special 0 gives a scalar spring between two components, special 3 a bushing; other kinds get no
// card. Both record in propkind which card uses the property, one kind per property id, so the
// last element written decides.
void spring(Deck& d, FILE* f, Elem& e)
{
    if (e.special == 0)
    {
        int c1 = pint(e.prop, 49, 0), c2 = pint(e.prop, 50, 0);
        if (e.n == 1)
            fprintf(f, "CELAS1  %8d%8d%8d%8d\n", e.eid, e.pid, e.g[0], c1);
        else
            fprintf(f, "CELAS1  %8d%8d%8d%8d%8d%8d\n", e.eid, e.pid, e.g[0], c1, e.g[1], c2);
        d.propkind[e.pid] = 8;
        return;
    }
    if (e.special != 3)
        return;
    d.propkind[e.pid] = 59;
    // A bushing on one node, or on two equal ones, has no axis of its own. The second node and the
    // orientation fields stay blank and the system alone orients it.
    if (e.n == 1 || e.g[0] == e.g[1])
    {
        fprintf(f, "CBUSH   %8d%8d%8d%32s%8d\n", e.eid, e.pid, e.g[0], "", e.cid);
        return;
    }
    fprintf(f, "CBUSH   %8d%8d%8d%8d", e.eid, e.pid, e.g[0], e.g[1]);
    // The orientation is taken in this order: a coordinate system, a given vector (cid -4), a
    // third node, and at last system 0. The 24 blanks skip the vector's fields to reach the system
    // field.
    if (e.cid > 0)
        fprintf(f, "%24s%8d", "", e.cid);
    else if (e.cid == -4)
        fprintf(f, "%8.4f%8.4f%8.4f", e.orient[0], e.orient[1], e.orient[2]);
    else if (e.g0 > 0)
        fprintf(f, "%8d", e.g0);
    else
        fprintf(f, "%24s%8d", "", 0);
    fputc('\n', f);
    vis_ElemDat* ed = elemData(d, 37);
    if (!ed)
        return;
    double off[6] = {0.0};
    vis_ElemDatDatadv(ed, e.index, 0, off);
    double x[2][3];
    vis_ConnectCoordsdv(d.c, 2, e.first, x);
    double len = distance(x[0], x[1]);
    double zero[3] = {0.0, 0.0, 0.0};
    // off holds the vectors from each end to the spring's location. When their lengths add up to
    // the element length, the location lies on the line between the nodes and a fraction describes
    // it.
    double da = distance(off, zero), db = distance(off + 3, zero);
    // Without offsets there is nothing to add, and a zero length would be divided by below.
    if (da + db < 1e-12 || len <= 0.0)
        return;
    // With a length of 10, distances 3 and 7 lie on the line and give the fraction 0.3; 5 and 5
    // give 0.5, the card's default, so no line is written. Distances 4 and 8 miss by 0.2 of the
    // length and are written as an offset vector in system 0.
    if (fabs((da + db - len) / len) >= 1e-4)
    {
        fprintf(f, "                %8d", 0);
        vis_NASFwtWriteReals8(f, 0, 3, off, 1);
    }
    else if (fabs(da / len - 0.5) > 1e-4)
        vis_NASFwtWriteReal8(f, 1, 1, da / len);
}

// Gets the orientation vector that gap and beam put on their cards. False means a coordinate
// system was not found, and the callers then leave the element out.
bool axis(Deck& d, Elem& e, double v[3])
{
    double x[2][3] = {{0, 0, 0}, {0, 0, 0}};
    vis_ConnectCoordsdv(d.c, e.n >= 2 ? 2 : 1, e.first, x);
    int st = 0;
    vis_NASFwtBeamAxisVector(d.csys, e.cid, e.cd, x, e.orient, v, &st);
    return st == 0;
}

void gap(Deck& d, FILE* f, Elem& e)
{
    if (e.n < 2)
        return;
    // A named system orients the gap by itself, so the vector goes out as zeros and needs no
    // lookup.
    if (e.cid > 0)
    {
        fprintf(f, "CGAP    %8d%8d%8d%8d%8.4f%8.4f%8.4f%8d\n", e.eid, e.pid, e.g[0], e.g[1], 0.0,
                0.0, 0.0, e.cid);
        return;
    }
    double v[3];
    if (axis(d, e, v))
        fprintf(f, "CGAP    %8d%8d%8d%8d%8.4f%8.4f%8.4f\n", e.eid, e.pid, e.g[0], e.g[1], v[0],
                v[1], v[2]);
}

void beam(Deck& d, FILE* f, Elem& e)
{
    if (e.n != 2)
        return;
    double off[6] = {0.0};
    if (vis_ElemDat* ed = elemData(d, 37))
        vis_ElemDatDatadv(ed, e.index, 0, off);
    double v[3];
    // This comes before propkind is set, so an element that is dropped here does not claim its
    // property for a card.
    if (!axis(d, e, v))
        return;
    // CBAR is kept for elements read as one; every other two-node beam becomes a CBEAM.
    bool bar = strncmp(e.card, "CBAR", 4) == 0;
    d.propkind[e.pid] = bar ? 5 : 6;
    fprintf(f, bar ? "CBAR    %8d%8d%8d%8d" : "CBEAM   %8d%8d%8d%8d", e.eid, e.pid, e.g[0], e.g[1]);
    if (e.g0 > 0)
        fprintf(f, "%8d\n", e.g0);
    else
        vis_NASFwtWriteReals8(f, 0, 3, v, 1);
    bool offsets = false;
    for (int k = 0; k < 6; k++)
        offsets = offsets || off[k] != 0.0;
    // The continuation line is optional, and is written just for released components or nonzero
    // offsets.
    if (!e.pins && !offsets)
        return;
    fputs("        ", f);
    // Pins 3128, for example, split into 56 for the first end and 48 for the second. Without pins
    // both fields stay blank so that the offsets keep their columns.
    if (e.pins)
        fprintf(f, "%8d%8d", code(e.pins & 63), code((e.pins >> 6) & 63));
    else
        fprintf(f, "%8s%8s", " ", " ");
    if (offsets)
    {
        // Each offset is turned into the coordinate system associated with its own end node, which
        // may differ between the two ends.
        for (int end = 0; end < 2; end++)
        {
            int node = e.first[end], cd = 0;
            vis_ConnectNodeAssoc(d.c, 4, 1, &node, &cd);
            double at[1][3];
            vis_ConnectCoordsdv(d.c, 1, &node, at);
            double w[3];
            int st = 0;
            vis_NASFwtRotateVector(d.csys, cd, at[0], off + 3 * end, w, &st);
            if (st)
                break;
            vis_NASFwtWriteReals8(f, 0, 3, w, 0);
        }
    }
    fputc('\n', f);
}

/* fields run on eight to a line, every continuation line opening with a
   blank field */
struct Fields
{
    FILE* f;
    // Starts at the number of fields the caller has already printed after the card name, so the
    // first break falls in the right place.
    int used;
    void next()
    {
        // The line breaks before the ninth field, not after the eighth, so a list that just fills
        // a line leaves no empty continuation. An RBE2 starts at 3 and fits five nodes; the sixth
        // opens the next line.
        if (used == 8)
        {
            fputs("\n        ", f);
            used = 0;
        }
        used++;
    }
    void i(int v)
    {
        next();
        fprintf(f, "%8d", v);
    }
    void r(double v)
    {
        next();
        vis_NASFwtWriteReal8(f, 0, 0, v);
    }
};

// Chooses the card from special and from the component masks per node: ind for the independent
// components, dep for the dependent ones. Combinations that fit none of the cards are passed over.
void rigid(FILE* f, Elem& e)
{
    size_t n = (size_t)e.n;
    if (e.special == 0)
    {
        // At least two entries, so that index 1 is valid for a single node too. The defaults make
        // the first node fully independent and the second fully dependent.
        std::vector<int> ind(n > 2 ? n : 2, 0), dep(n > 2 ? n : 2, 0);
        ind[0] = 63;
        dep[1] = 63;
        if (e.prop)
        {
            ind = pints(e.prop, 85, ind.size());
            dep = pints(e.prop, 86, dep.size());
        }
        bool rbar = strncmp(e.card, "RBAR", 4) == 0;
        if (rbar && ind[0] == 63 && n >= 2)
            fprintf(f, "RBAR    %8d%8d%8d%8d\n", e.eid, e.g[0], e.g[1], 123456);
        else if (!rbar && ind[0] == 63)
        {
            // The card has one component field for all dependent nodes, so the second node's mask
            // stands for every one of them.
            fprintf(f, "RBE2    %8d%8d%8d", e.eid, e.g[0], code(dep[1]));
            Fields fl{f, 3};
            for (size_t k = 1; k < n; k++)
                fl.i(e.g[k]);
            fputc('\n', f);
        }
        else if (n == 2)
            fprintf(f, "RBAR    %8d%8d%8d%8d%8d%8d%8d\n", e.eid, e.g[0], e.g[1], code(ind[0]),
                    code(ind[1]), code(dep[0]), code(dep[1]));
    }
    else if (e.special == 2)
    {
        if (!e.prop || n < 2)
            return;
        std::vector<int> ind = pints(e.prop, 85, 2), dep = pints(e.prop, 86, 2);
        // A rod fixes one component, so all three translations of one end must be independent
        // (mask 7) and none of the other; the dependent component belongs to that other end.
        if (ind[0] == 7 && ind[1] == 0)
            fprintf(f, "RROD    %8d%8d%8d        %8d\n", e.eid, e.g[0], e.g[1], code(dep[1]));
        else if (ind[0] == 0 && ind[1] == 7)
            fprintf(f, "RROD    %8d%8d%8d%8d\n", e.eid, e.g[0], e.g[1], code(dep[0]));
    }
    else if (e.special == 1 || e.special == 4)
    {
        size_t m = n > 2 ? n : 2;
        std::vector<int> dep(m, 0), ind(m, 0);
        std::vector<double> w(m, 0.0);
        dep[0] = 63;
        ind[1] = 63;
        w[1] = 1.0;
        // groups is one past the last position that opens a weight group. The default of 2 lets
        // node 1 open the single group that all later nodes share.
        int groups = 2;
        if (e.prop)
        {
            dep = pints(e.prop, 86, m);
            ind = pints(e.prop, 85, m);
            w = pdoubles(e.prop, 84, m);
            groups = pint(e.prop, 83, 0);
            if (groups == 0)
                groups = 2;
        }
        fprintf(f, "RBE3    %8d        %8d%8d", e.eid, e.g[0], code(dep[0]));
        Fields fl{f, 4};
        for (size_t i = 1; i < n; i++)
        {
            // A node at or beyond groups adds just its number and so joins the group opened last.
            // With five nodes and groups 3, node 1 stands alone and nodes 2, 3 and 4 share the
            // second weight and mask.
            if ((int)i < groups)
            {
                fl.r(w[i]);
                fl.i(code(ind[i]));
            }
            fl.i(e.g[i]);
        }
        fputc('\n', f);
    }
}

// Writes the surface of an interface element as CHBDYG: the first edge of a planar shape, or the
// first face of a solid one. sides in the loads section later refers to this element by its number
// instead of adding a surface.
void iface(Deck& d, FILE* f, Elem& e)
{
    if (e.special != 37 && e.special != 6)
        return;
    int pos[64] = {0}, count = 0;
    if (e.shape == SYS_SHAPE_TRIANGLE || e.shape == SYS_SHAPE_QUADRILATERAL)
    {
        vis_ElemEdgeNodes(e.shape, e.maxi, e.maxj, e.maxk, 0, &count, pos);
        // A three-node edge runs corner, midside, corner, while the card wants both corners ahead
        // of the midside node.
        if (count == 3)
        {
            pos[1] = 2;
            pos[2] = 1;
        }
    }
    else if (e.shape >= SYS_SHAPE_TETRAHEDRON && e.shape <= SYS_SHAPE_HEXAHEDRON)
    {
        vis_ElemFaceNodes(e.shape, e.maxi, e.maxj, e.maxk, 0, &count, pos);
        int fs = 0, fi = 0, fj = 0;
        vis_ConnectElemTopo(d.c, 3, e.index, 1, &fs, &fi, &fj);
        if (count > 0 && count <= 64)
            vis_ElemFlipNodes(fs, fi, fj, pos);
    }
    else
        return;
    const char* type = NULL;
    if (e.shape == SYS_SHAPE_TRIANGLE || e.shape == SYS_SHAPE_QUADRILATERAL)
        type = "REV";
    else if (count == 3)
        type = "AREA3";
    else if (count == 4)
        type = "AREA4";
    else if (count == 6)
        type = "AREA6";
    else if (count == 8)
        type = "AREA8";
    // Besides surfaces with an unlisted node count, this stops a count larger than the element's
    // own nodes, which would read positions that hold no node.
    if (!type || count <= 0 || count > e.n)
        return;
    std::vector<int> surf((size_t)count);
    for (int k = 0; k < count; k++)
        surf[(size_t)k] = e.g[(size_t)pos[k]];
    fprintf(f, "CHBDYG  %8d        %8s\n        ", e.eid, type);
    for (int k = 0; k < count; k++)
        fprintf(f, "%8d", surf[(size_t)k]);
    fputc('\n', f);
    // The first node after those of the surface is the ambient point of the convection, so the
    // card needs both a property and at least one such node.
    if (e.prop && count < e.n)
        fprintf(f, "CONV    %8d%8d                %8d\n", e.eid, e.pid, e.g[(size_t)count]);
}
} // namespace vis_nasfwtelem

// Goes through the elements in index order, gathers for each one what its feature needs and hands
// it to that feature's writer. It also refills propkind, so anything that reads the map has to run
// afterwards.
void vis_nasfwtimpl::writeElements(Deck& d)
{
    using namespace vis_nasfwtelem;
    vis_NASFwt* p = d.p;
    // Cleared ahead of the early return, so that a deck without elements does not keep kinds from
    // an earlier write.
    d.propkind.clear();
    if (p->numel <= 0)
        return;
    FILE* f = d.f;
    fputs("$          Elements\n", f);
    int maxnode = 0;
    vis_ConnectMaxElemNode(d.c, &maxnode);
    // At least 64 entries, because the position lists and the pyramid expansion reach beyond the
    // nodes a small element stores.
    size_t room = (size_t)(maxnode > 64 ? maxnode : 64);
    std::vector<int> ix(room, 0);
    vis_ElemDat* orient = elemData(d, 28);
    Elem e;
    e.g.assign(room, 0);
    for (int el = 1; el <= p->numel; el++)
    {
        e.index = el;
        vis_ConnectTopology(d.c, el, &e.shape, &e.maxi, &e.maxj, &e.maxk);
        if (e.shape == SYS_SHAPE_POLYGON || e.shape == SYS_SHAPE_POLYHEDRON)
            continue;
        e.feature = elemAssoc(d.c, 0, el);
        // These features have no card here. Passing them over before the numbering below also
        // keeps them from using up an element number.
        if (e.feature == 0 || e.feature == 6 || e.feature == 8 || e.feature == 11 ||
            e.feature == 12 || e.feature == 15)
            continue;
        e.n = 0;
        vis_ConnectElemNode(d.c, el, &e.n, ix.data());
        if (e.n <= 0 || (size_t)e.n > room)
            continue;
        e.first[0] = ix[0];
        // A single node is repeated, so both entries are valid indices whatever the node count.
        e.first[1] = e.n > 1 ? ix[1] : ix[0];
        vis_GridFunNodeUserIds(p->gridfun, p->nodeflag, e.n, ix.data(), e.g.data());
        /* positions past the stored nodes read as 0: a card's position list
           may name more than an element of that shape stores */
        std::fill(e.g.begin() + e.n, e.g.begin() + (e.n < 27 ? 27 : e.n), 0);
        e.eid = vis_FwtElemId(p, el);
        // An element without a number takes the next one from the counter that the loads section
        // also draws on for its surface elements, which keeps the two from clashing.
        if (e.eid == 0)
            e.eid = ++p->naselem;
        e.pid = elemAssoc(d.c, 2, el);
        /* the rest only where a card of the feature asks for it: a deck of
           millions of solids reads nothing more */
        const int f0 = e.feature;
        const bool line = f0 == 4 || f0 == 7 || f0 == 9;
        e.cid = f0 == 13 || line ? elemAssoc(d.c, 4, el) : 0;
        e.special = f0 == 9 || f0 == 10 || f0 == 14 ? elemAssoc(d.c, 12, el) : 0;
        e.planar = f0 == 1 ? elemAssoc(d.c, 25, el) : 0;
        e.g0 = f0 == 4 || f0 == 9 ? elemAssoc(d.c, 30, el) : 0;
        // The association gives a model index; the card needs the user number. 0 stays 0 and means
        // no orientation node.
        if (e.g0 > 0)
            e.g0 = vis_FwtNodeId(p, e.g0);
        e.pins = f0 == 4 ? elemAssoc(d.c, 41, el) : 0;
        e.cd = 0;
        if (f0 == 4 || f0 == 7)
            vis_ConnectNodeAssoc(d.c, 4, 1, &ix[0], &e.cd);
        memset(e.card, 0, sizeof e.card);
        if (f0 == 4 || f0 == 10)
        {
            int name[2] = {elemAssoc(d.c, 31, el), elemAssoc(d.c, 32, el)};
            // The card name is packed into two integers, four characters each with the lowest byte
            // first: k = 5 reads the second byte of name[1]. The cleared buffer is longer than
            // eight, so the text stays terminated.
            for (int k = 0; k < 8; k++)
                e.card[k] = (char)((name[k / 4] >> (8 * (k % 4))) & 0xff);
        }
        e.mcid[0] = 0;
        // Association 14 tells whether a material system was given at all, which the number in 13
        // cannot show because 0 is a system too.
        if ((f0 == 2 || f0 == 3) && elemAssoc(d.c, 14, el))
            snprintf(e.mcid, sizeof e.mcid, "%8d", elemAssoc(d.c, 13, el));
        e.orient[0] = e.orient[1] = e.orient[2] = 0.0;
        if (orient && line)
        {
            double o[16] = {0.0};
            vis_ElemDatDatadv(orient, el, 0, o);
            e.orient[0] = o[0], e.orient[1] = o[1], e.orient[2] = o[2];
        }
        e.prop = NULL;
        if (d.eprops)
        {
            void* v = NULL;
            vsy_HashTableLookup(d.eprops, e.pid, &v);
            e.prop = (vis_EProp*)v;
        }
        switch (e.feature)
        {
        case 1:
            solid(f, e, e.planar);
            break;
        case 2:
        case 3:
            shell(d, f, e);
            break;
        case 13:
            mass(d, f, e);
            break;
        case 9:
            spring(d, f, e);
            break;
        case 7:
            gap(d, f, e);
            break;
        case 5:
            if (e.n == 2)
                fprintf(f, "CROD    %8d%8d%8d%8d\n", e.eid, e.pid, e.g[0], e.g[1]);
            break;
        case 4:
            beam(d, f, e);
            break;
        case 10:
            rigid(f, e);
            break;
        case 14:
            iface(d, f, e);
            break;
        default:
            break;
        }
    }
}
