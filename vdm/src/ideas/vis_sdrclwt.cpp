/* I-DEAS universal file writer (vis_sdrclwt.h). */
#include "vis_sdrclwt.h"

#include "vut_array.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_fwtframe.h"
#include "vis_fwtmodel.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_midside.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_gridfun.h"
#include "vis_rewrite.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_stateops.h"
#include "vis_userids.h"
#include "vdm_nametab.h"
#include "vis_units.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_number.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <map>
#include <string>
#include <vector>

// The number is formatted at offset 24 of the buffer so that the blanks can be laid down in front
// of it in place. A text of 22 characters gets pad 3, so output starts at text + 21; a text of 25
// or more gets no blanks and is written uncut.
void vis_SDRCLwt_WriteD25(FILE* f, double value, int newline)
{
    /* right-aligned in 25 columns without a format string to parse */
    char text[48];
    vut_formatNumber(22, 2, 1, 0, text + 24, value);
    const size_t n = strlen(text + 24);
    const size_t pad = n < 25 ? 25 - n : 0;
    char* start = text + 24 - pad;
    memset(start, ' ', pad);
    fwrite(start, 1, pad + n, f);
    if (newline)
        fputc('\n', f);
}

// The width of 13 comes from fprintf here, so a text longer than 13 characters would push the
// columns after it to the right. A nonzero newline marks the value as the last on its line.
void vis_SDRCLwt_WriteE13(FILE* f, double value, int newline)
{
    char text[32];
    vut_formatNumber(12, 2, 1, 0, text, value);
    fprintf(f, "%13s", text);
    if (newline)
        fputc('\n', f);
}

namespace vis_sdrclwt
{
/* a dataset goes between two -1 lines */
struct Writer : vis_FwtModel
{
    // Must be paired with close(). A function that decides it has nothing to write has to return
    // before this call, or the file keeps a header without its end line.
    void open(int dataset)
    {
        fprintf(f, "%6d\n%6d\n", -1, dataset);
    }
    void close()
    {
        fprintf(f, "%6d\n", -1);
    }
};

// Falls back to preset in four cases: no property object, value not set, value not a string of
// positive length, or nothing left once control characters are dropped. Callers can therefore
// print the result without a check.
std::string gpropText(vis_GProp* g, int type, const char* preset)
{
    if (!g)
        return preset;
    int flag = 0;
    vis_GPropValueFlag(g, type, &flag);
    if (!flag)
        return preset;
    int length = 0, datatype = 0;
    vis_GPropValueParams(g, type, &length, &datatype);
    if (length <= 0 || datatype != 3)
        return preset;
    // One byte more than the stated length, zeroed, so the forced terminator below always has a
    // place.
    std::vector<char> text((size_t)length + 1, 0);
    vis_GPropValueString(g, type, text.data());
    text[(size_t)length] = 0;
    // A line break inside a title would shift every later record of the dataset, because the
    // format is read line by line.
    vis_FwtDropControl(text.data());
    return text[0] ? std::string(text.data()) : std::string(preset);
}

void writeHeader(Writer& w)
{
    void* obj = NULL;
    vis_ModelGetObject(w.p->model, 2674, &obj);
    vis_GProp* g = (vis_GProp*)obj;
    const std::string title = gpropText(g, 3, " ");
    const std::string sub = gpropText(g, 4, "NONE");
    const std::string code = gpropText(g, 5, "NONE");
    // Cut to 9 characters because the field is printed with %10s: at least one blank stays in
    // front, and a long text cannot widen the column.
    const std::string date = gpropText(g, 8, " ").substr(0, 9);
    const std::string clock = gpropText(g, 7, " ").substr(0, 9);
    int version = 0;
    // Text that does not start with a number makes sscanf return something other than 1, and the
    // version is then written as 0.
    if (sscanf(gpropText(g, 6, "").c_str(), "%d", &version) != 1)
        version = 0;
    char kit[80];
    vut_versionText(kit);
    char today[32], clockNow[32];
    vis_FwtNow(today, clockNow);
    w.open(151);
    fprintf(w.f, "%s\n%s\n%s\n", title.c_str(), sub.c_str(), code.c_str());
    fprintf(w.f, "%10s%10s%10d\n", date.c_str(), clock.c_str(), version);
    // The same date and clock fill two records of the header; the time of writing itself goes into
    // the last record, from vis_FwtNow.
    fprintf(w.f, "%10s%10s\n", date.c_str(), clock.c_str());
    fprintf(w.f, "%s\n", kit);
    fprintf(w.f, "%10s%10s%5d\n", today, clockNow, 447);
    w.close();
}

// Writes the unit system code and the factors from SI to the model's units. The kit hands out
// factors to SI, so the length, force and temperature factors are inverted on output, while the
// temperature offset is written as it is.
void writeUnits(Writer& w, vis_Units* u)
{
    int length = 0, mass = 0, temp = 0;
    vis_UnitsGetBase(u, 1, &length);
    vis_UnitsGetBase(u, 2, &mass);
    vis_UnitsGetBase(u, 4, &temp);
    double massFactor = 1.0;
    vis_UnitsGetFactor(u, 2, &massFactor);
    // Stays 9 when no pair below matches. Length 1 with mass 107 gives 3. Length 8 with mass 109
    // gives 7 only if massFactor also lies within about 3.5e-05 of the constant; with another
    // factor the code remains 9.
    int code = 9;
    if (length == 1 && mass == 101)
        code = 1;
    else if (length == 1 && mass == 107)
        code = 3;
    else if (length == 3 && mass == 101)
        code = 5;
    else if (length == 3 && mass == 108)
        code = 8;
    else if (length == 3 && mass == 105)
        code = 10;
    else if (length == 2 && mass == 101)
        code = 6;
    else if (length == 8 && mass == 109 &&
             fabs(massFactor - 175.12683524647636) <= 3.502536704929527e-05)
        code = 7;
    double L = 1.0, M = 1.0, T = 1.0, T0 = 0.0;
    vis_UnitsGetBaseSIFactor(u, 1, &L);
    vis_UnitsGetBaseSIFactor(u, 2, &M);
    vis_UnitsGetBaseSIFactor(u, 4, &T);
    vis_UnitsGetBaseSIFactor(u, 5, &T0);
    // Length 11, mass 109 and temperature 305 take their factor from the units object itself,
    // overriding the SI factor fetched above. These overrides must stay after the SI calls, which
    // would otherwise replace them.
    if (length == 11)
        vis_UnitsGetFactor(u, 1, &L);
    if (mass == 109)
        M = massFactor;
    if (temp == 305)
    {
        vis_UnitsGetFactor(u, 4, &T);
        vis_UnitsGetFactor(u, 5, &T0);
    }
    w.open(164);
    fprintf(w.f, "%10d%20s%10d\n", code, "", (temp == 301 || temp == 303) ? 1 : 2);
    /* a zero factor would print inf: write 0 instead */
    vis_SDRCLwt_WriteD25(w.f, L != 0.0 ? 1.0 / L : 0.0, 0);
    // Force is mass times length over time squared, and time is in seconds, so M * L is the force
    // factor. With L = 0.001 and M = 1000 the length factor is written as 1000 and the force
    // factor as 1.
    vis_SDRCLwt_WriteD25(w.f, M * L != 0.0 ? 1.0 / (M * L) : 0.0, 0);
    vis_SDRCLwt_WriteD25(w.f, T != 0.0 ? 1.0 / T : 0.0, 1);
    vis_SDRCLwt_WriteD25(w.f, T0, 1);
    w.close();
}

// Needs w.c, which the caller checks. Nodes are visited by internal index from 1 and written under
// the id that w.node() returns, the same id that elements, loads and restraints refer to.
void writeNodes(Writer& w)
{
    w.open(2411);
    for (int n = 1; n <= w.nnode; n++)
    {
        if (!w.nodeLive(n))
            continue;
        int csys = 0, color = 0;
        vis_ConnectNodeAssoc(w.c, 4, 1, &n, &csys);
        vis_ConnectNodeAssoc(w.c, 5, 1, &n, &color);
        // The coordinate call takes a list of nodes and returns one row for each, so a single node
        // is passed as a list of length one.
        double x[1][3];
        vis_ConnectCoordsdv(w.c, 1, &n, x);
        fprintf(w.f, "%10d%10d%10d%10d\n", w.node(n), 0, csys, color);
        vis_SDRCLwt_WriteD25(w.f, x[0][0], 0);
        vis_SDRCLwt_WriteD25(w.f, x[0][1], 0);
        vis_SDRCLwt_WriteD25(w.f, x[0][2], 1);
    }
    w.close();
}

/* The descriptor id and the connectivity positions of an element, or 0
   for a form the format has no row for. order holds the positions; a -1
   ends a line. */
int descriptor(int shape, int num, int feature, int spec, int twod, int maxj, std::vector<int>& order)
{
    // assign() replaces what the previous element left, as the caller uses one vector for all
    // elements. On a return of 0 the vector may hold stale or partial positions and must not be
    // read.
    auto seq = [&](std::initializer_list<int> l) { order.assign(l); };
    // Picks the id of a surface element: a feature other than 1 gives the first argument,
    // otherwise twod decides. For the 3-node triangle, feature 1 gives 81 with twod 3, 51 with
    // twod 1 and 41 with any other value; other features give 91.
    auto plates = [&](int nonsolid, int twod3, int twod1, int other) {
        if (feature != 1)
            return nonsolid;
        return twod == 3 ? twod3 : twod == 1 ? twod1 : other;
    };
    // Only the low 16 bits of maxj tell how the nodes are numbered. The high bits carry the
    // midside information that writeElements tests, so they are masked off here.
    const bool grid = (maxj & 0xffff) != 0;
    switch (shape)
    {
    case 0:
        if (feature == 10 && spec == 2)
        {
            if (num < 2)
                return 0;
            seq({0, 1});
            return 121;
        }
        if (feature == 10)
        {
            order.clear();
            for (int k = 0; k < num; k++)
            {
                // Breaks the line after every eighth position but not after the last one, since
                // writeElements ends the final line itself. Ten nodes give 0 to 7, -1, 8, 9; eight
                // nodes give no -1 at all.
                order.push_back(k);
                if (k % 8 == 7 && k != num - 1)
                    order.push_back(-1);
            }
            return 122;
        }
        if (feature == 13)
        {
            if (num != 1 && num >= 2)
                seq({0, 1});
            else
                seq({0});
            return 161;
        }
        seq({0});
        return 181;
    case 1:
        if (num == 2)
        {
            seq({0, 1});
            // A two-node line of feature 2 has a row only with twod 3; with any other value the
            // element is left out of the dataset.
            if (feature == 2)
                return twod == 3 ? 171 : 0;
            if (feature == 9)
                return 136;
            if (feature == 13)
                return 161;
            return 21;
        }
        if (num == 3)
        {
            seq({0, 1, 2});
            if (feature == 2)
                return twod == 3 ? 172 : 0;
            return 24;
        }
        if (num == 4 && feature != 2)
        {
            seq({0, 1, 2, 3});
            return 25;
        }
        return 0;
    case 2:
        if (num == 3)
        {
            seq({0, 1, 2});
            return plates(91, 81, 51, 41);
        }
        if (num == 6)
        {
            // The file lists nodes round the border, corner and midside in turn. Normally corners
            // are stored first, hence 0, 3, 1, 4, 2, 5. In the grid numbering the nodes lie in
            // rows 0 1 2, 3 4 and 5, so the same walk is 0, 1, 2, 4, 5, 3.
            if (!grid)
                seq({0, 3, 1, 4, 2, 5});
            else
                seq({0, 1, 2, 4, 5, 3});
            return plates(92, 82, 52, 42);
        }
        if (num == 9)
        {
            // Eight positions fit on a line, so the -1 stands before the ninth. With two nodes on
            // each edge, twod 1 and 3 share one id, unlike the lower orders.
            seq({0, 3, 4, 1, 5, 6, 2, 7, -1, 8});
            return feature != 1 ? 93 : (twod == 1 || twod == 3) ? 53 : 43;
        }
        return 0;
    case 3:
        if (num == 4)
        {
            seq({0, 1, 2, 3});
            return plates(94, 84, 54, 44);
        }
        if (num == 8)
        {
            seq({0, 4, 1, 5, 2, 6, 3, 7});
            return plates(95, 85, 55, 45);
        }
        if (num == 12)
        {
            seq({0, 4, 5, 1, 6, 7, 2, 8, -1, 9, 3, 10, 11});
            return feature != 1 ? 96 : (twod == 1 || twod == 3) ? 56 : 46;
        }
        return 0;
    case 4:
        if (num == 4)
        {
            seq({0, 1, 2, 3});
            return 111;
        }
        if (num == 10)
        {
            // Goes round the base, then takes the three nodes halfway up, and ends with the apex,
            // position 3. The list has 11 entries for 10 nodes because of the -1.
            if (!grid)
                seq({0, 4, 1, 5, 2, 6, 7, 8, -1, 9, 3});
            else
                seq({0, 1, 2, 4, 5, 3, 6, 7, -1, 8, 9});
            return 118;
        }
        if (num == 16)
        {
            // Between the base and the apex come two levels: positions 10, 12, 14 first, then 11,
            // 13, 15, because the two nodes of an upright edge are stored next to each other.
            seq({0, 4, 5, 1, 6, 7, 2, 8, -1, 9, 10, 12, 14, 11, 13, 15, 3});
            return 126;
        }
        return 0;
    case 5:
        if (num == 5)
        {
            seq({0, 1, 2, 3, 4});
            return 119;
        }
        if (num == 13)
        {
            seq({0, 5, 1, 6, 2, 7, 3, 8, -1, 9, 10, 11, 12, 4});
            return 120;
        }
        if (num == 21)
        {
            seq({0, 5, 6, 1, 7, 8, 2, 9, -1, 10, 3, 11, 12, 13, 15, 17, 19, -1, 14, 16, 18, 20, 4});
            return 125;
        }
        return 0;
    case 6:
        if (num == 6)
        {
            seq({0, 1, 2, 3, 4, 5});
            return 112;
        }
        if (num == 15)
        {
            seq({0, 6, 1, 7, 2, 8, 12, 13, -1, 14, 3, 9, 4, 10, 5, 11});
            return 113;
        }
        return 0;
    case 7:
        if (num == 8)
        {
            seq({0, 1, 2, 3, 4, 5, 6, 7});
            return 115;
        }
        if (num == 20)
        {
            // Bottom ring, then the four upright midside nodes 16 to 19, then the top ring.
            // nodeMap holds the inverse of this order in hex3, so a change here needs the same
            // change there.
            seq({0, 8, 1, 9, 2, 10, 3, 11, -1, 16, 17, 18, 19, 4, 12, 5, 13, -1, 6, 14, 7, 15});
            return 116;
        }
        return 0;
    default:
        return 0;
    }
}

// Each element passes through the same steps: read topology and nodes, swap or complete the node
// list where needed, ask descriptor() for id and order, turn indices into ids, write. Elements
// without a matching row are skipped silently.
void writeElements(Writer& w)
{
    int maxnode = 0;
    vis_ConnectMaxElemNode(w.c, &maxnode);
    // Room for at least 27 nodes even in a model of small elements, because the midside fill
    // lengthens the list in place beyond what the connectivity reported.
    std::vector<int> ix((size_t)(maxnode > 27 ? maxnode : 27) + 1);
    std::vector<int> order;
    w.open(2412);
    for (int e = 1; e <= w.nelem; e++)
    {
        int feature = 0;
        vis_ConnectElemAssoc(w.c, 0, 1, &e, &feature);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(w.c, e, &shape, &maxi, &maxj, &maxk);
        if (feature == 0 || shape == 8 || shape == 9)
            continue;
        int num = 0;
        vis_ConnectElemNode(w.c, e, &num, ix.data());
        int spec = 0, twod = 0, matl = 0, prop = 0;
        vis_ConnectElemAssoc(w.c, 12, 1, &e, &spec);
        vis_ConnectElemAssoc(w.c, 25, 1, &e, &twod);
        vis_ConnectElemAssoc(w.c, 1, 1, &e, &matl);
        vis_ConnectElemAssoc(w.c, 2, 1, &e, &prop);
        // This kind of element is written as its first boundary. The call replaces shape, sizes
        // and nodes together, so it must come before the midside fill and before descriptor(),
        // which both go by the new shape.
        if (feature == 14 && spec == 37)
            vis_ElemFirstBoundary(&shape, &maxi, &maxj, &maxk, &num, ix.data());
        /* edges without their midside node: the full quadratic list, node 0
           where a midside node is missing */
        if (maxi == 3 && (maxj & 0xffff) == 0 && (maxj >> 16) != 0)
            vis_ElemFillMissingMidside(shape, &num, &maxi, &maxj, ix.data());
        if (num <= 0)
            continue;
        const int id = descriptor(shape, num, feature, spec, twod, maxj, order);
        if (id == 0)
            continue;
        // Turned into ids before output and after every step that works on internal indices. A 0
        // marks a missing midside node and is kept as 0 rather than looked up.
        for (int k = 0; k < num; k++)
            ix[(size_t)k] = ix[(size_t)k] ? w.node(ix[(size_t)k]) : 0;
        // The record needs the number of nodes, not the number of entries, so the -1 line breaks
        // are left out: the 10-node tetrahedron has 11 entries and writes 10.
        int written = 0;
        for (int k : order)
            written += k >= 0;
        // The ids 121 and 122 carry 0 in the material field whatever the element's own material
        // number is.
        fprintf(w.f, "%10d%10d%10d%10d%10d%10d\n", w.elem(e), id, prop,
                (id == 121 || id == 122) ? 0 : matl, 1, written);
        // These line element ids have one more record between the header and the nodes; a reader
        // would take the node line for it if it were left out.
        if (id == 21 || id == 24 || id == 25)
            fprintf(w.f, "%10d%10d%10d\n", 0, 1, 1);
        for (int k : order)
        {
            if (k < 0)
                fputc('\n', w.f);
            else
                fprintf(w.f, "%10d", ix[(size_t)k]);
        }
        // Ends the last node line, which is why no order list finishes with a -1.
        fputc('\n', w.f);
    }
    w.close();
}

void writeSystems(Writer& w, vsy_HashTable* h)
{
    w.open(18);
    // A system is written as three points, not as axes: the origin, a point along the first axis
    // and a point along the third. t holds the axes row by row, so the third starts at t[6].
    // Origin (1,0,0) with first axis (0,1,0) gives (1,1,0) as the second point.
    vis_FwtEachFrame(h, [&](int id, int type, const double* o, const double* t) {
        // The kit counts system types from 1 and the file from 0, hence type - 1.
        fprintf(w.f, "%10d%10d%10d%10d%10d\n", id, type - 1, 0, 0, 1);
        fprintf(w.f, "COORDINATE SYSTEM %d\n", id);
        for (int k = 0; k < 3; k++)
            vis_SDRCLwt_WriteE13(w.f, o[k], 0);
        for (int k = 0; k < 3; k++)
            vis_SDRCLwt_WriteE13(w.f, o[k] + t[k], k == 2);
        for (int k = 0; k < 3; k++)
            vis_SDRCLwt_WriteE13(w.f, o[k] + t[6 + k], k == 2);
    });
    w.close();
}

void group(FILE* f, int id, const std::string& name, const std::vector<vis_FwtMember>& m)
{
    // An empty set writes nothing, so no group header with a count of 0 appears.
    if (m.empty())
        return;
    const int n = (int)m.size();
    fprintf(f, "%10d%10d%10d%10d%10d%10d%10d%10d\n", id, 0, 0, 0, 0, 0, 0, n);
    fprintf(f, "%-s\n", name.c_str());
    for (int k = 0; k < n; k++)
    {
        fprintf(f, "%10d%10d%10d%10d", m[(size_t)k].type, m[(size_t)k].id, 0, 0);
        // Two members share a line. With three members the breaks fall after the second and the
        // third; with four, after the second and the fourth, without a blank line.
        if (k % 2 == 1 || k == n - 1)
            fputc('\n', f);
    }
}

void writeGroups(Writer& w, vsy_HashTable* nsets, vsy_HashTable* esets)
{
    // Tested before open(), so that two empty tables do not leave an empty dataset behind.
    if (vis_FwtCount(nsets) == 0 && vis_FwtCount(esets) == 0)
        return;
    w.open(2452);
    // The first lambda gives the member type code of the file, 7 for nodes and 8 for elements; the
    // second writes each finished group.
    w.eachGroup(
        nsets, esets, [](bool nodes, int) { return nodes ? 7 : 8; },
        [&](int id, const std::string& name, const std::vector<vis_FwtMember>& m) {
            group(w.f, id, name, m);
        });
    w.close();
}

/* the universal file's face number of a kit face */
int ideasFace(int shape, int face)
{
    // Indexed by face - 1. Tetrahedron faces 3 and 4 change places, and hexahedron faces 4, 5, 6
    // become 5, 6, 4.
    static const int tet[4] = {1, 2, 4, 3}, wedge[5] = {1, 2, 3, 5, 4}, hex[6] = {1, 2, 3, 5, 6, 4};
    if (shape >= 1 && shape <= 3)
        return 1;
    if (shape == 4 && face >= 1 && face <= 4)
        return tet[face - 1];
    if (shape == 6 && face >= 1 && face <= 5)
        return wedge[face - 1];
    if (shape == 7 && face >= 1 && face <= 6)
        return hex[face - 1];
    // Shapes without a table, and face numbers outside a table's range, pass through unchanged.
    return face;
}

/* One load set of element loads (790 of loadset type) from the sides of
   one distributed load type; nothing when the case has none. record
   writes one side's lines after its EID, EID, side, 1 line. */
template <class F>
void writeSideSet(Writer& w, int lcid, vis_LCase* lc, int enttype, int type, int loadset, F record)
{
    int max = 0;
    vis_LCaseDistMax(lc, enttype, type, &max);
    if (max <= 0)
        return;
    w.open(790);
    fprintf(w.f, "%10d%10d\n", lcid, loadset);
    fprintf(w.f, "LOAD SET %d\n", lcid);
    // The callback is a lambda without captures that receives one void pointer, so everything it
    // needs travels in this struct. It lives on the stack and is valid only while
    // vis_FwtEachLoadedSide runs.
    struct Ctx
    {
        Writer* w;
        int enttype;
        F* record;
    } ctx = {&w, enttype, &record};
    vis_FwtEachLoadedSide(
        w.p->gridfun, lc, enttype, type, 0,
        [](void* data, int e, int shape, int, int, int, int side, const double* v) {
            Ctx* x = (Ctx*)data;
            /* edge loads belong to elements that are not solids */
            if (x->enttype == 2 && shape >= 4)
                return;
            // Only faces are renumbered; an edge keeps the kit's side number.
            const int no = x->enttype == 3 ? ideasFace(shape, side) : side;
            fprintf(x->w->f, "%10d%10d%10d%10d\n", x->w->elem(e), x->w->elem(e), no, 1);
            (*x->record)(v);
        },
        &ctx);
    w.close();
}

// Called twice for each load case, once for mechanical loads and once with heat set, so that
// writeLoads can place the nodal heat set between the two. The last number passed to writeSideSet
// is the load set type written to the file.
void writeElementLoads(Writer& w, int lcid, vis_LCase* lc, bool heat)
{
    FILE* f = w.f;
    if (!heat)
    {
        writeSideSet(w, lcid, lc, 3, 2, 2, [f](const double* v) {
            vis_SDRCLwt_WriteD25(f, v[0], 1);
            fprintf(f, "%10d\n", 0);
        });
        writeSideSet(w, lcid, lc, 2, 2, 4, [f](const double* v) {
            // The edge record has four rows of two values, one for each end of the edge. Only the
            // first row is filled, with the same value at both ends; the zero rows must still be
            // written to keep the record complete.
            const double rows[4][2] = {{v[0], v[0]}, {0, 0}, {0, 0}, {0, 0}};
            for (const auto& r : rows)
            {
                vis_SDRCLwt_WriteD25(f, r[0], 0);
                vis_SDRCLwt_WriteD25(f, r[1], 1);
            }
            fprintf(f, "%10d%10d%10d%10d\n", 0, 0, 0, 0);
        });
        return;
    }
    writeSideSet(w, lcid, lc, 3, 5, 3, [f](const double* v) {
        vis_SDRCLwt_WriteD25(f, v[0], 1);
        fprintf(f, "%10d\n", 0);
    });
    writeSideSet(w, lcid, lc, 2, 5, 5, [f](const double* v) {
        vis_SDRCLwt_WriteD25(f, v[0], 0);
        vis_SDRCLwt_WriteD25(f, v[0], 1);
        fprintf(f, "%10d\n", 0);
    });
    /* the two convection values of the first node, in the file's order:
       the universal-file reader stores them the other way round */
    writeSideSet(w, lcid, lc, 3, 6, 9, [f](const double* v) {
        vis_SDRCLwt_WriteD25(f, v[1], 1);
        vis_SDRCLwt_WriteD25(f, v[0], 1);
    });
    writeSideSet(w, lcid, lc, 2, 6, 7, [f](const double* v) {
        vis_SDRCLwt_WriteD25(f, v[1], 0);
        vis_SDRCLwt_WriteD25(f, v[1], 1);
        vis_SDRCLwt_WriteD25(f, v[0], 0);
        vis_SDRCLwt_WriteD25(f, v[0], 1);
        fprintf(f, "%10d\n", 0);
    });
}

// Writes the sets of one case in a fixed order: nodal forces, face and edge pressures, nodal heat,
// heat on faces and edges, nodal temperatures. Each set is a dataset of its own and is opened only
// if the case reports data for it.
void writeLoads(Writer& w, int lcid, vis_LCase* lc)
{
    int max = 0;
    vis_LCaseConcMax(lc, 7, &max);
    if (max > 0)
    {
        w.open(790);
        fprintf(w.f, "%10d%10d\n", lcid, 1);
        fprintf(w.f, "LOAD SET %d\n", lcid);
        w.eachLoadedNode(lc, 7, [&](int n) {
            double fm[6] = {0.0};
            // Type 1 fills the first three places and type 2 the last three, making one row of
            // six. The row starts at zero, so a node loaded with only one of the types writes
            // zeros for the other.
            vis_LCaseConcdv(lc, n, 1, fm);
            vis_LCaseConcdv(lc, n, 2, fm + 3);
            bool any = false;
            for (double v : fm)
                any |= v != 0.0;
            // A node whose six values are all zero gets no record.
            if (!any)
                return;
            fprintf(w.f, "%10d%10d", w.node(n), 1);
            // Six on/off switches come before the values. A load of 5 in the second component
            // prints 0 1 0 0 0 0, then all six values, three to a line.
            for (double v : fm)
                fprintf(w.f, "%2d", v != 0.0 ? 1 : 0);
            fputc('\n', w.f);
            for (int k = 0; k < 6; k++)
                vis_SDRCLwt_WriteD25(w.f, fm[k], k % 3 == 2);
            fprintf(w.f, "%10d%10d%10d%10d%10d%10d\n", 0, 0, 0, 0, 0, 0);
        });
        w.close();
    }
    writeElementLoads(w, lcid, lc, false);
    vis_LCaseConcMax(lc, 3, &max);
    if (max > 0)
    {
        w.open(790);
        fprintf(w.f, "%10d%10d\n", lcid, 6);
        fprintf(w.f, "LOAD SET %d\n", lcid);
        w.eachLoadedNode(lc, 3, [&](int n) {
            double q[6] = {0.0};
            vis_LCaseConcdv(lc, n, 3, q);
            fprintf(w.f, "%10d%10d", w.node(n), 1);
            vis_SDRCLwt_WriteD25(w.f, q[0], 0);
            fprintf(w.f, "%10d\n", 0);
        });
        w.close();
    }
    writeElementLoads(w, lcid, lc, true);
    vis_LCaseConcMax(lc, 4, &max);
    if (max > 0)
    {
        w.open(792);
        fprintf(w.f, "%10d%10d\n", lcid, 3);
        fprintf(w.f, "TEMPERATURE SET %d\n", lcid);
        w.eachLoadedNode(lc, 4, [&](int n) {
            double t[6] = {0.0};
            vis_LCaseConcdv(lc, n, 4, t);
            fprintf(w.f, "%10d%10d\n", w.node(n), 1);
            vis_SDRCLwt_WriteD25(w.f, t[0], 1);
            fprintf(w.f, "%10d\n", 0);
        });
        w.close();
    }
}

// Prescribed values go out as one set per case. A case whose only tag is 7 becomes a temperature
// set of type 2; as soon as other tags are present the set is type 1 and tag 7 is left out node by
// node.
void writeRestraints(Writer& w, int rcid, vis_RCase* rc)
{
    int ntag = 0, used[32];
    vis_RCaseSPCUseTag(rc, &ntag, used);
    if (ntag <= 0)
        return;
    const bool tempOnly = ntag == 1 && used[0] == 7;
    w.open(791);
    fprintf(w.f, "%10d%10d\n", rcid, tempOnly ? 2 : 1);
    fprintf(w.f, "RESTRAINT SET %d\n", rcid);
    w.eachRestrainedNode(rc, [&](int n, int num, const int* tags) {
        if (tempOnly)
        {
            int type = 0, master = 0;
            double value[8] = {0.0};
            vis_RCaseSPCdv(rc, n, tags[0], &type, value, &master);
            fprintf(w.f, "%10d%10d%10d\n", w.node(n), 2, 0);
            vis_SDRCLwt_WriteD25(w.f, value[0], 1);
            return;
        }
        int sw[6] = {0};
        double values[6] = {0.0};
        bool any = false;
        for (int k = 0; k < num; k++)
        {
            const int t = tags[k];
            // Tags 1 to 6 are the places in sw and values; anything else would index outside both
            // arrays.
            if (t < 1 || t > 6)
                continue;
            int type = 0, master = 0;
            double value[8] = {0.0};
            vis_RCaseSPCdv(rc, n, t, &type, value, &master);
            sw[t - 1] = 1;
            values[t - 1] = value[0];
            any = true;
        }
        // A node restrained only by tags outside 1 to 6 has nothing to put in this record and is
        // skipped.
        if (!any)
            return;
        fprintf(w.f, "%10d%10d", w.node(n), 1);
        for (int s : sw)
            fprintf(w.f, "%2d", s);
        fprintf(w.f, "%2d%2d%2d\n", 0, 7, 0);
        for (int k = 0; k < 6; k++)
            vis_SDRCLwt_WriteD25(w.f, values[k], k % 3 == 2);
        fprintf(w.f, "%10d%10d%10d%10d%10d%10d\n", 0, 0, 0, 0, 0, 0);
    });
    w.close();
}

// All constraint cases share one dataset, each starting with its own id and title, unlike loads
// and restraints, which open a dataset for each case.
void writeConstraints(Writer& w, vsy_HashTable* h)
{
    w.open(751);
    vis_FwtEach(h, [&](int mcid, void* v) {
        vis_MCase* mc = (vis_MCase*)v;
        fprintf(w.f, "%10d%10d\n", mcid, 2);
        fprintf(w.f, "CONSTRAINT SET %d\n", mcid);
        // One equation is a header with its number of terms and the constant k0, then one line per
        // term with node, freedom and coefficient. Each real value is followed by a second one
        // that is fixed at 0.
        vis_FwtEachMPC(mc, [&](int i, int n, const int* ix, const int* ig, const double* coef,
                               double k0) {
            fprintf(w.f, "%10d%10d%10d%10d", i, n, 2, 1);
            vis_SDRCLwt_WriteE13(w.f, k0, 0);
            vis_SDRCLwt_WriteE13(w.f, 0.0, 0);
            fprintf(w.f, "%10d\n", 0);
            for (int j = 0; j < n; j++)
            {
                fprintf(w.f, "%10d%2d", w.node(ix[j]), ig[j]);
                vis_SDRCLwt_WriteE13(w.f, coef[j], 0);
                vis_SDRCLwt_WriteE13(w.f, 0.0, 1);
            }
        });
    });
    w.close();
}
} // namespace vis_sdrclwt

// Creates the file anew and writes the whole model in one call. Parts the model does not have are
// passed over, and the order of the calls is the order of the datasets in the file.
void vis_SDRCLwtWriteModel(vis_SDRCLwt* p, vis_Model* model, const char* path)
{
    using namespace vis_sdrclwt;
    const char* fn = "vis_SDRCLwtWriteModel";
    if (!vis_FwtOpen(p, model, path, fn, "w", 1))
        return;
    Writer w;
    // Has to precede writeHeader, the first function to write through w.
    w.take(p);
    writeHeader(w);
    void* units = NULL;
    vis_ModelGetObject(model, 2640, &units);
    if (units)
        writeUnits(w, (vis_Units*)units);
    // Without connectivity there are no nodes or elements to write, but systems, sets and cases
    // still follow.
    if (w.c)
    {
        writeNodes(w);
        writeElements(w);
    }
    vsy_HashTable* systems = vis_FwtTable(model, 2100);
    if (vis_FwtCount(systems) > 0)
        writeSystems(w, systems);
    vsy_HashTable* nsets = vis_FwtTable(model, 2113);
    vsy_HashTable* esets = vis_FwtTable(model, 2114);
    if (nsets || esets)
        writeGroups(w, nsets, esets);
    vis_FwtEach(vis_FwtTable(model, 2320), [&](int lcid, void* v) { writeLoads(w, lcid, (vis_LCase*)v); });
    vis_FwtEach(vis_FwtTable(model, 2330), [&](int rcid, void* v) { writeRestraints(w, rcid, (vis_RCase*)v); });
    vsy_HashTable* mpcs = vis_FwtTable(model, 2550);
    if (vis_FwtCount(mpcs) > 0)
        writeConstraints(w, mpcs);
    vis_FwtClose(p, fn);
}

namespace vis_sdrclwt
{
/* I-DEAS node order of element-node values: slot[map[i]] = position i */
const int* nodeMap(int shape, int maxi, int maxj, int maxk, int* n)
{
    // These tables are static because a pointer to one is returned. Each is the inverse of the
    // matching list in descriptor(): tri3 puts stored node 3 into slot 1, and the list there has 3
    // at place 1. The two have to be changed together.
    static const int line2[] = {0, 1}, line3[] = {0, 1, 2};
    static const int tri2[] = {0, 1, 2}, tri3[] = {0, 2, 4, 1, 3, 5}, tri3g[] = {0, 1, 2, 5, 3, 4};
    static const int quad2[] = {0, 1, 2, 3}, quad3[] = {0, 2, 4, 6, 1, 3, 5, 7};
    static const int tet2[] = {0, 1, 2, 3}, tet3[] = {0, 2, 4, 9, 1, 3, 5, 6, 7, 8},
                     tet3g[] = {0, 1, 2, 5, 3, 4, 6, 7, 8, 9};
    static const int pyr2[] = {0, 1, 2, 3, 4}, pyr3[] = {0, 2, 4, 6, 12, 1, 3, 5, 7, 8, 9, 10, 11};
    static const int wed2[] = {0, 1, 2, 3, 4, 5},
                     wed3[] = {0, 2, 4, 9, 11, 13, 1, 3, 5, 10, 12, 14, 6, 7, 8};
    static const int hex2[] = {0, 1, 2, 3, 4, 5, 6, 7},
                     hex3[] = {0, 2, 4, 6, 12, 14, 16, 18, 1, 3, 5, 7, 13, 15, 17, 19, 8, 9, 10, 11};
// A macro, because sizeof gives the element count only while the name is still an array; a
// function would receive a pointer. It sets *n and yields the table through the comma operator.
#define VIS_SDRCLWT_MAP(a) (*n = (int)(sizeof(a) / sizeof(a[0])), a)
    const bool q = maxi == 3;
    switch (shape)
    {
    case 1: return q ? VIS_SDRCLWT_MAP(line3) : VIS_SDRCLWT_MAP(line2);
    // Compares maxj as a whole, so the caller must pass it with the high bits already masked off.
    case 2: return q ? (maxj == 3 ? VIS_SDRCLWT_MAP(tri3g) : VIS_SDRCLWT_MAP(tri3)) : VIS_SDRCLWT_MAP(tri2);
    case 3: return q ? VIS_SDRCLWT_MAP(quad3) : VIS_SDRCLWT_MAP(quad2);
    case 4:
        return q ? ((maxj == 3 && maxk == 3) ? VIS_SDRCLWT_MAP(tet3g) : VIS_SDRCLWT_MAP(tet3))
                 : VIS_SDRCLWT_MAP(tet2);
    case 5: return q ? VIS_SDRCLWT_MAP(pyr3) : VIS_SDRCLWT_MAP(pyr2);
    case 6: return q ? VIS_SDRCLWT_MAP(wed3) : VIS_SDRCLWT_MAP(wed2);
    case 7: return q ? VIS_SDRCLWT_MAP(hex3) : VIS_SDRCLWT_MAP(hex2);
    default: *n = 0; return NULL;
    }
#undef VIS_SDRCLWT_MAP
}

// Gives 0.0 for a value that is not set, so the state header can print it without a check. Of the
// values read, the first is returned.
double rpropReal(vis_RProp* r, int type)
{
    int flag = 0;
    vis_RPropValueFlag(r, type, &flag);
    if (!flag)
        return 0.0;
    double v[4] = {0, 0, 0, 0};
    vis_RPropValueDouble(r, type, v);
    return v[0];
}

// Lays out result values six to a line. The count runs on over several calls of value(), so all
// values of one record flow together until end() closes it.
struct Fields
{
    FILE* f;
    bool integers;
    int n = 0;
    void value(double v)
    {
        // The conversion drops the fraction. Integers use the same 13 columns as reals, so the
        // line layout does not depend on the data type.
        if (integers)
            fprintf(f, "%13d", (int)v);
        else
            vis_SDRCLwt_WriteE13(f, v, 0);
        if (++n % 6 == 0)
            fputc('\n', f);
    }
    void end()
    {
        // Ends a line only if it is partly filled. Eight values break after the sixth in value()
        // and after the eighth here; twelve values need nothing more. Resetting n makes the next
        // record start on a fresh line.
        if (n % 6 != 0)
            fputc('\n', f);
        n = 0;
    }
};
} // namespace vis_sdrclwt

// Appends one state as a single dataset. The location is settled first, then the header is
// written, then one record for each entity with data. Entities that do not fit the record layout
// are skipped without an error.
void vis_SDRCLwtWriteState(vis_SDRCLwt* p, vis_State* state, vis_RProp* rprop, const char* path)
{
    using namespace vis_sdrclwt;
    const char* fn = "vis_SDRCLwtWriteState";
    int nument = 0, parent = 0, child = 0, datatype = 0, nv = 0, section = 0, cmode = 1;
    int layered = 0, intdata = 0;
    vis_StateInq(state, &nument, &parent, &child, &datatype);
    vis_StateGetDeriveNum(state, &nv);
    vis_StateGetSection(state, &section);
    vis_StateGetComplexMode(state, &cmode);
    vis_StateGetLayered(state, &layered);
    vis_StateGetIntData(state, &intdata);
    void* obj = NULL;
    vis_StateGetObject(state, 2070, &obj);
    vis_GridFun* gf = (vis_GridFun*)obj;
    /* every refusal comes before the file is touched */
    int location = 0;
    // The location decides the record layout in the loop below: 1 for values at nodes, 3 for
    // values at element nodes, 7 for layered elements and 2 for other element values. A child
    // takes precedence over layered.
    if (parent == 1)
        location = 1;
    else if (parent == 4)
        location = child != 0 ? 3 : layered ? 7 : 2;
    else
    {
        char text[64];
        snprintf(text, sizeof text, "improper entity= %d", parent);
        vis_FwtFail(p, fn, SYS_ERROR_OPERATION, "%s", text);
        return;
    }
    // Element-node values need the element's topology for their node order, which only the grid
    // object supplies. The other locations work without it and then write internal numbers.
    if (location == 3 && !gf)
    {
        vis_FwtFail(p, fn, SYS_ERROR_NULLOBJECT, "%s", "GridFun");
        return;
    }
    if (cmode != 1 && cmode != 5)
    {
        vis_FwtFail(p, fn, SYS_ERROR_OPERATION, "%s", "Improper State complex mode");
        return;
    }
    // Append mode, so that several states, or a model and its states, can go into one file.
    p->file = path ? vut_fopen(path, "a+") : NULL;
    if (!p->file)
    {
        vis_FwtFail(p, fn, SYS_ERROR_FILE, "path= %s", path);
        return;
    }
    strncpy(p->path, path, sizeof(p->path) - 1);
    // strncpy leaves the text without a terminator when the path fills the buffer.
    p->path[sizeof(p->path) - 1] = 0;
    FILE* f = p->file;

    int prefix = 0, nqua = 0, iqua[8] = {0};
    char cqua[256] = {0};
    vis_RPropGetType(rprop, &prefix);
    vis_RPropGetQual(rprop, &nqua, iqua, cqua);
    if (nqua < 0 || nqua > 4)
        nqua = 0;
    int analysis = 0, solution = 0, id1 = 0, id2 = 0, id3 = 0;
    vis_RPropGetAnalysis(rprop, &analysis);
    vis_RPropGetSolution(rprop, &solution);
    vis_RPropGetIds(rprop, &id1, &id2, &id3);
    if (analysis == 0)
        analysis = 1;
    if (solution == 0)
        solution = 1;

    int rtype = -1, rcount = 0;
    vis_SDRCLwt_ResultTypeOf(prefix, nqua, iqua, &rtype, &rcount);
    // Indexed by datatype: result type, then data characteristic. {0, 0} marks a datatype without
    // a row. The type is used only when the lookup by result name gave no positive number, with 94
    // as the last resort.
    static const int byDatatype[10][2] = {{94, 1}, {95, 2}, {97, 4}, {98, 5}, {0, 0},
                                          {99, 6}, {0, 0},  {0, 0},  {0, 0},  {96, 3}};
    const bool known = datatype >= 0 && datatype <= 9 && byDatatype[datatype][0] != 0;
    int characteristic = known ? byDatatype[datatype][1] : 0;
    if (rtype <= 0)
        rtype = known ? byDatatype[datatype][0] : 94;
    // The number of components overrides the table: one value is always written as characteristic
    // 1 and three values as 2, whatever the datatype says.
    if (nv == 1)
        characteristic = 1;
    else if (nv == 3)
        characteristic = 2;

    char title[VDM_NAME_MAX + 1] = {0};
    vdm_DatasetContentsText(prefix, nqua, iqua, cqua, title);
    vis_FwtDropControl(title);
    char today[32], clockNow[32];
    vis_FwtNow(today, clockNow);

    /* the writer object has no field of its own for the label: the load
       curve field of the keyword writer is free in this one */
    p->lcid++;
    fprintf(f, "%6d\n%6d\n", -1, 2414);
    fprintf(f, "%10d\n", p->lcid);
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 9, title).c_str());
    fprintf(f, "%10d\n", location);
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 12, "NONE").c_str());
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 13, "NONE").c_str());
    fprintf(f, "%s\n", vis_FwtRequestText(rprop, 18, "NONE").c_str());
    fprintf(f, "Creation time %-12s%8s\n", today, clockNow);
    int rq = 0, rqual[2] = {-1, -1};
    char rname[32];
    vis_SDRCLwtResultQuals(rtype, &rq, rqual, rname);
    // The qualifier is named only when the result has exactly one and the chosen result type does
    // not already imply it; otherwise the line reads NONE, since a line must stand here in either
    // case.
    if (nqua == 1 && (rq == 0 || rqual[0] != iqua[0]))
    {
        char qname[VDM_NAME_MAX + 1] = {0};
        vdm_DatasetQualName(iqua[0], qname);
        fprintf(f, "NX_UNV_DATASET_QUALIFIER %s\n", qname);
    }
    else
        fprintf(f, "NONE\n");
    /* codes above 7 have no row: written as 0 */
    static const int modelOf[8] = {0, 1, 2, 0, 0, 3, 0, 0};
    // Indexed by solution, so solution 3 is written as 6 and solution 5 as 10. Together with the
    // range test below, an unlisted number cannot read past the table.
    static const int analysisOf[8] = {0, 1, 2, 6, 4, 10, 5, 3};
    const int model = analysis >= 0 && analysis <= 7 ? modelOf[analysis] : 0;
    const int atype = solution >= 0 && solution <= 7 ? analysisOf[solution] : 0;
    // Integer data wins over the complex mode: 1 for integers, 2 for real and 5 for complex
    // values.
    const int dtype = intdata ? 1 : cmode == 1 ? 2 : 5;
    fprintf(f, "%10d%10d%10d%10d%10d%10d\n", model, atype, characteristic, rtype, dtype, nv);
    int r[4] = {0, 0, 0, 0};
    double reals[3] = {0.0, 0.0, 0.0};
    const double rTime = rpropReal(rprop, 3), rFreq = rpropReal(rprop, 1),
                 rEig = rpropReal(rprop, 2);
    // Places the ids and the one real value that belong to the solution; what is not set stays 0.
    // Solution 4 with id1 = 1 and id2 = 7 gives r = 1, 0, 7, 0 and puts the time in reals[0].
    switch (solution)
    {
    case 1:
        /* a fresh writer knows of no nonlinear solution: the static form */
        r[0] = id2;
        break;
    case 2: r[1] = id2; reals[1] = rFreq; break;
    case 3: r[0] = id1; r[1] = id2; reals[2] = rEig; break;
    case 4: r[0] = id1; r[2] = id2; reals[0] = rTime; break;
    case 6: r[0] = id1; r[3] = id2; reals[1] = rFreq; break;
    case 7: r[0] = id1; r[1] = id2; break;
    default: break;
    }
    fprintf(f, "%10d%10d%10d%10d%10d%10d%10d%10d\n", 1, 0, id1, 0, r[0], r[1], r[2], r[3]);
    fprintf(f, "%10d%10d\n", 0, 0);
    // Twelve reals on two lines are required whatever the solution; the first three carry data and
    // the rest are zeros.
    for (int k = 0; k < 3; k++)
        vis_SDRCLwt_WriteE13(f, reals[k], 0);
    for (int k = 0; k < 3; k++)
        vis_SDRCLwt_WriteE13(f, 0.0, k == 2);
    for (int k = 0; k < 6; k++)
        vis_SDRCLwt_WriteE13(f, 0.0, k == 5);

    // Sets the id flags on p, and the grid is stored there too, before the loop asks p for the ids
    // of nodes and elements.
    if (gf)
        vis_GridFunCheckUserIds(gf, &p->nodeflag, &p->elemflag);
    p->gridfun = gf;
    // A complex value is stored as two neighbouring numbers, so every offset and count below is
    // multiplied by pair.
    const int pair = cmode == 5 ? 2 : 1;
    // The file wants a symmetric tensor in another order than the state keeps it: place 1 in the
    // file comes from component 3, place 2 from component 1. In a complex state, place 1 therefore
    // reads v[6] and v[7].
    static const int tensorOrder[6] = {0, 3, 1, 5, 4, 2};
    int maxnum = 0, maxchild = 0, maxsecs = 0;
    vis_StateDataMax(state, &maxnum, &maxchild, &maxsecs);
    std::vector<double> buf((size_t)(maxnum > 0 ? maxnum : 0) + 9);
    Fields out{f, intdata != 0};
    /* one point's NV components, tensors reordered, complex pairs together */
    auto point = [&](const double* v) {
        for (int c = 0; c < nv; c++)
        {
            const int src = datatype == 2 && nv == 6 ? tensorOrder[c] : c;
            for (int k = 0; k < pair; k++)
                out.value(v[src * pair + k]);
        }
    };
    for (int id = 1; id <= nument; id++)
    {
        int flag = 0;
        vis_StateDataStat(state, 1, &id, &flag);
        if (!flag)
            continue;
        int number = id;
        if (gf)
        {
            int kind = 0;
            if (parent == 1)
                vis_GridFunNodeAssoc(gf, 0, 1, &id, &kind);
            else
                vis_GridFunElemAssoc(gf, 0, 1, &id, &kind);
            // Kind 0 marks an entity that is not in use, the same rule by which writeElements
            // skips feature 0.
            if (kind == 0)
                continue;
            number = parent == 1 ? vis_FwtNodeId(p, id) : vis_FwtElemId(p, id);
        }
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(state, id, &ndat, &nchild, &nsec);
        // Tested before the data is fetched, because vis_StateDatadv gets no buffer size. The 9
        // matches the reserve added when buf was sized.
        if (ndat < 0 || (size_t)ndat + 9 > buf.size())
            continue;
        vis_StateDatadv(state, 1, &id, buf.data());
        const int width = nv * pair;
        if (location == 1)
        {
            fprintf(f, "%10d\n", number);
            point(buf.data());
            out.end();
            continue;
        }
        // With one section selected the state holds a single set of values; otherwise there is one
        // per section, and a count below 1 is treated as 1.
        const int L = section != 0 || nsec < 1 ? 1 : nsec;
        if (location == 2 || location == 7)
        {
            // Fewer numbers than points times width would make point() read leftovers of an
            // earlier entity. The product is formed in long long so that it cannot overflow an
            // int.
            if ((long long)L * width > ndat)
                continue;
            if (location == 2)
            {
                // All sections go into one record here, so end() is called once after the loop;
                // the layered form below writes a header and closes the line for each section.
                fprintf(f, "%10d%10d\n", number, L * width);
                for (int l = 0; l < L; l++)
                    point(buf.data() + (size_t)(l * width));
                out.end();
                continue;
            }
            std::vector<int> pos((size_t)L + 1, 0), num((size_t)L + 1, 0);
            vis_StateDataLayers(state, id, pos.data(), num.data());
            for (int l = 0; l < L; l++)
            {
                const int code = pos[(size_t)l];
                // Translates the position code of the layer: 7 becomes 1, 1 becomes 2, 8 becomes
                // 3, and any other code 0.
                fprintf(f, "%10d%10d%10d%10d\n", number, num[(size_t)l],
                        code == 7 ? 1 : code == 1 ? 2 : code == 8 ? 3 : 0, width);
                point(buf.data() + (size_t)(l * width));
                out.end();
            }
            continue;
        }
        /* location 3: element-node values */
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_GridFunTopology(gf, id, &shape, &maxi, &maxj, &maxk);
        // A maxi of 0 is taken as the linear order with two nodes on an edge.
        const int mi = maxi == 0 ? 2 : maxi;
        const bool simplex = shape == 2 || shape == 4;
        /* triangles and tetrahedra above the quadratic order have no map */
        if (shape == 0 || shape == 8 || shape == 9 || mi > 3 ||
            (!simplex && ((maxj & 0xffff) != 0 || maxk != 0)))
            continue;
        const int k = nchild;
        // Keeps k within the fixed array full, leaving some places for nodes added by the midside
        // fill, and makes sure that the data covers every node of every section.
        if (k < 1 || k > 27 || (long long)k * L * width > ndat)
            continue;
        /* node positions from 1; edges without their midside node get
           position 0 in the full quadratic list */
        int full[32] = {0}, n = k, fmaxi = mi, fmaxj = maxj;
        for (int i = 0; i < k; i++)
            full[i] = i + 1;
        if (mi == 3 && (maxj & 0xffff) == 0 && (maxj >> 16) != 0)
            vis_ElemFillMissingMidside(shape, &n, &fmaxi, &fmaxj, full);
        int nmap = 0;
        const int* map = nodeMap(shape, fmaxi, fmaxj & 0xffff, maxk, &nmap);
        // The table must describe exactly this many nodes, or the loop below would fill the wrong
        // slots or write outside slot.
        if (!map || n != nmap)
            continue;
        // Turns stored order into file order. For the 6-node triangle, full is 1 to 6 and the map
        // 0, 2, 4, 1, 3, 5, so slot becomes 1, 4, 2, 5, 3, 6.
        std::vector<int> slot((size_t)n, 0);
        for (int i = 0; i < n; i++)
            slot[(size_t)map[i]] = full[i];
        // The count is n, with missing midside nodes included, since they get values too.
        fprintf(f, "%10d%10d%10d%10d\n", number, 1, n, L * width);
        for (int sidx = 0; sidx < n; sidx++)
        {
            /* a missing node carries the values of the element's first node */
            const int at = slot[(size_t)sidx];
            const int node = at > 0 ? at - 1 : 0;
            // Data is stored section by section and, within a section, node by node. The stride is
            // k, the nodes really stored, not n: with k = 4 and width 6, section 1 and node 2
            // start at (4 + 2) * 6 = 36.
            for (int l = 0; l < L; l++)
                point(buf.data() + (size_t)((l * k + node) * width));
        }
        out.end();
    }
    // Closes the dataset opened by hand above; the skipped entities leave the loop with continue,
    // so this line is always reached.
    fprintf(f, "%6d\n", -1);
    vis_FwtClose(p, fn);
}
