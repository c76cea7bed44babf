/* The loads section of the NASTRAN deck (vis_nasfwt_impl.h). Ids the
 * section adds (surface elements, scalar points, a rotation centre,
 * convection properties and materials) come from the writer's counters,
 * which start above every id of the model. */
#include "vis_nasfwt.h"
#include "vis_nasfwt_impl.h"

#include "vis_fwtframe.h"
#include "vis_gridfun.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_matrix.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace vis_nasfwtload
{
using vis_nasfwtimpl::Deck;
using vis_nasfwtimpl::elemAssoc;
using vis_nasfwtimpl::nodeKind;

// Gives the text of a value for a %8s field inside a longer format. fit drops trailing zeros, so
// the text may be shorter than the field and the format pads it.
std::string fitted(double v)
{
    char t[40];
    vis_nasfwtimpl::fit(8, t, v);
    return t;
}

// A load case keeps its own upper index, so the range is tested before the grid function is asked
// about the node. Kind 0 counts as no node, and loads on it are dropped.
bool nodeOk(Deck& d, int i)
{
    return i >= 1 && i <= d.p->numnp && nodeKind(d.p->gridfun, i) != 0;
}

// The element counterpart of nodeOk: first the range, then a feature other than 0.
bool elemOk(Deck& d, int e)
{
    return e >= 1 && e <= d.p->numel && elemAssoc(d.p->gridfun, 0, e) != 0;
}

// Writes concentrated vectors as a magnitude and a unit direction in system 0: (3, 0, 4) goes out
// as 5 with the direction 0.6, 0, 0.8.
void vectors(Deck& d, vis_LCase* lc, int sid, int type, const char* card)
{
    int max = 0;
    vis_LCaseConcMax(lc, type, &max);
    for (int i = 1; i <= max; i++)
    {
        int flag = 0;
        vis_LCaseConcFlag(lc, i, type, &flag);
        if (!flag || !nodeOk(d, i))
            continue;
        double v[3] = {0, 0, 0};
        vis_LCaseConcdv(lc, i, type, v);
        double m = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A zero vector has no direction, and dividing by its length would put invalid numbers on
        // the card.
        if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0)
            continue;
        fprintf(d.f, "%-8s%8d%8d%8d", card, sid, vis_FwtNodeId(d.p, i), 0);
        vis_NASFwtWriteReal8(d.f, 0, 0, m);
        double u[3] = {v[0] / m, v[1] / m, v[2] / m};
        vis_NASFwtWriteReals8(d.f, 0, 3, u, 1);
    }
}

// Writes the temperatures of a case, shortened in larger models by a TEMPD default that covers the
// most common value. The first pass stores the values and looks for that default; the second
// writes a TEMP card for each node that differs from it.
void temperatures(Deck& d, vis_LCase* lc, int sid)
{
    int max = 0;
    vis_LCaseConcMax(lc, 4, &max);
    if (max == 0)
        return;
    // Keeps the highest set id that has temperatures, whatever order the cases come in.
    if (sid > d.p->nastemp)
        d.p->nastemp = sid;
    int nn = d.p->numnp, nl = 0;
    vis_LCaseConcNum(lc, 4, &nl);
    double cand = 0.0;
    // Nodes without a load count as zero, so 0.0 is the first candidate, with as many nodes as are
    // missing from the case.
    int candCount = nn - nl;
    bool gaps = false, inRun = false;
    double runValue = 0.0;
    int runLen = 0;
    std::vector<double> value((size_t)max + 1, 0.0);
    std::vector<char> loaded((size_t)max + 1, 0);
    for (int i = 1; i <= max; i++)
    {
        int flag = 0;
        vis_LCaseConcFlag(lc, i, 4, &flag);
        if (!flag)
        {
            gaps = true;
            continue;
        }
        double v[3] = {0, 0, 0};
        vis_LCaseConcdv(lc, i, 4, v);
        loaded[(size_t)i] = 1;
        value[(size_t)i] = v[0];
        // Counts runs of equal values in index order, not totals: a value scattered over the model
        // does not add up. A node without a load does not end a run.
        if (inRun && v[0] == runValue)
            runLen++;
        else
        {
            if (inRun && runLen > candCount)
                cand = runValue, candCount = runLen;
            inRun = true;
            runValue = v[0];
            runLen = 1;
        }
    }
    if (inRun && runLen > candCount)
        cand = runValue, candCount = runLen;
    // TEMPD applies to every node without a TEMP card. A nonzero default is therefore allowed just
    // when all nodes are loaded; otherwise unloaded nodes would pick it up. With 200 loaded nodes,
    // 150 of them in one run at 20 and 50 at 35, this gives TEMPD 20 and 50 TEMP cards.
    bool dflt = nn >= 100 && candCount >= nn / 2 && ((nn == nl && !gaps) || cand == 0.0);
    if (dflt)
    {
        fprintf(d.f, "TEMPD   %8d", sid);
        vis_NASFwtWriteReal8(d.f, 0, 1, cand);
    }
    for (int i = 1; i <= max; i++)
    {
        if (!loaded[(size_t)i] || !nodeOk(d, i))
            continue;
        if (dflt && value[(size_t)i] == cand)
            continue;
        fprintf(d.f, "TEMP    %8d%8d", sid, vis_FwtNodeId(d.p, i));
        vis_NASFwtWriteReal8(d.f, 0, 1, value[(size_t)i]);
    }
}

// Writes the body loads of a case: GRAV for the linear acceleration g, RFORCE for the angular
// velocity w and angular acceleration a about the point c.
void accelerations(Deck& d, vis_LCase* lc, int sid)
{
    int flag = 0;
    vis_LCaseAccelFlag(lc, &flag);
    if (!flag)
        return;
    double g[3], c[3], w[3], a[3];
    vis_LCaseAcceldv(lc, g, c, w, a);
    FILE* f = d.f;
    if (g[0] != 0.0 || g[1] != 0.0 || g[2] != 0.0)
    {
        fprintf(f, "GRAV    %8d%8d", sid, 0);
        // The scale is 1 because the vector that follows carries the full magnitude.
        vis_NASFwtWriteReal8(f, 0, 0, 1.0);
        vis_NASFwtWriteReals8(f, 0, 3, g, 1);
    }
    double wl = sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    double al = sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (wl == 0.0 && al == 0.0)
        return;
    int centre = 0;
    // RFORCE names its centre by a grid point, so a node lying exactly at c is used if there is
    // one. Kind 1 is required, so a node of another kind at the same coordinates is passed over.
    for (int i = 1; i <= d.p->numnp; i++)
    {
        double x[1][3];
        vis_GridFunCoordsdv(d.p->gridfun, 1, &i, x);
        if (x[0][0] == c[0] && x[0][1] == c[1] && x[0][2] == c[2] && nodeKind(d.p->gridfun, i) == 1)
        {
            centre = vis_FwtNodeId(d.p, i);
            break;
        }
    }
    if (centre == 0)
    {
        /* a grid of its own above every node number of the deck */
        centre = ++d.p->nasnode;
        fprintf(f, "GRID    %8d%8d", centre, 0);
        vis_NASFwtWriteReals8(f, 0, 3, c, 1);
    }
    const double twopi = 6.283185307179586;
    fprintf(f, "RFORCE  %8d%8d        ", sid, centre);
    // The card counts revolutions, not radians: a speed of 62.83185307179586 is written as 10. The
    // angular acceleration below is divided in the same way.
    vis_NASFwtWriteReal8(f, 0, 0, wl / twopi);
    double ax[3] = {w[0], w[1], w[2]};
    if (wl != 0.0)
        ax[0] /= wl, ax[1] /= wl, ax[2] /= wl;
    vis_NASFwtWriteReals8(f, 0, 3, ax, 1);
    if (al != 0.0)
        vis_NASFwtWriteReal8(f, 1, 1, al / twopi);
}

struct ElemInfo
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0, eid = 0, feature = 0;
};

// Gathers what pressures and sides need to know of an element. It also overwrites ix with the
// element's node indices, which pressures goes on to use, so ix must hold the largest element of
// the model.
ElemInfo info(Deck& d, int e, std::vector<int>& ix)
{
    ElemInfo r;
    vis_GridFunTopology(d.p->gridfun, e, &r.shape, &r.maxi, &r.maxj, &r.maxk);
    vis_GridFunElemNode(d.p->gridfun, e, &r.n, ix.data());
    r.eid = vis_FwtElemId(d.p, e);
    r.feature = elemAssoc(d.p->gridfun, 0, e);
    return r;
}

// Turns distributed face loads into pressure cards. Type 1 holds a vector per node and type 2 a
// scalar; the cards take corner values, so midside values are not written.
void pressures(Deck& d, vis_LCase* lc, int sid, std::vector<int>& ix)
{
    FILE* f = d.f;
    int m1 = 0, m2 = 0;
    vis_LCaseDistMax(lc, 3, 1, &m1);
    vis_LCaseDistMax(lc, 3, 2, &m2);
    int max = m1 > m2 ? m1 : m2;
    for (int e = 1; e <= max; e++)
    {
        if (!elemOk(d, e))
            continue;
        int mask = 0, type = 1;
        vis_LCaseDistFlag(lc, 3, e, 1, &mask);
        // An element with vector loads uses those alone; the scalar pressures are looked up just
        // when no face has a vector.
        if (!mask)
        {
            type = 2;
            vis_LCaseDistFlag(lc, 3, e, 2, &mask);
        }
        if (!mask)
            continue;
        ElemInfo el = info(d, e, ix);
        int nf = 0;
        vis_GridFunElemNum(d.p->gridfun, 3, e, &nf);
        // Bit k - 1 of the mask stands for face k, so faces beyond 31 cannot be told apart in it.
        for (int k = 1; k <= nf && k <= 31; k++)
        {
            if (!(mask & (1 << (k - 1))))
                continue;
            std::vector<double> val((size_t)(el.n > 0 ? el.n : 1) * 3 + 64, 0.0);
            vis_LCaseDistdv(lc, 3, e, k, type, 0, val.data());
            int fs = 0, fi = 0, fj = 0;
            vis_GridFunElemTopo(d.p->gridfun, 3, e, k, &fs, &fi, &fj);
            // Just triangular and quadrilateral faces have corner fields on the cards; any other
            // face leaves nc at 0 and is skipped.
            int cpos[8] = {0}, nc = fs == SYS_SHAPE_TRIANGLE        ? 3
                                    : fs == SYS_SHAPE_QUADRILATERAL ? 4
                                                                    : 0;
            if (nc == 0)
                continue;
            vis_ElemCornerNodes(fs, fi, fj & 0xffff, 0, cpos);
            double P[4] = {0, 0, 0, 0}, dir[3] = {0, 0, 0};
            for (int c = 0; c < nc; c++)
            {
                if (type == 1)
                {
                    const double* v = &val[(size_t)cpos[c] * 3];
                    P[c] = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                    // The card has room for one direction, so the first corner's is used for the
                    // whole face while each corner keeps its own magnitude.
                    if (c == 0 && P[0] != 0.0)
                        dir[0] = v[0] / P[0], dir[1] = v[1] / P[0], dir[2] = v[2] / P[0];
                }
                else
                    P[c] = val[(size_t)cpos[c]];
            }
            bool uniform = true;
            for (int c = 1; c < nc; c++)
                uniform = uniform && P[c] == P[0];
            if (el.feature == 1)
            {
                int fc[8] = {0}, nfc = 0;
                vis_ElemFaceCorners(el.shape, el.maxi, el.maxj, el.maxk, k - 1, &nfc, fc);
                if (nfc <= 0)
                    continue;
                // A solid's face is named by nodes: one of its corners and, on four-sided faces,
                // the corner diagonally across from it. A triangular face of a pentahedron leaves
                // g2 at 0. A tetrahedron takes node position 4 - k instead, 3 for face 1 down to 0
                // for face 4.
                int g1 = vis_FwtNodeId(d.p, ix[(size_t)fc[0]]), g2 = 0;
                if (el.shape == SYS_SHAPE_HEXAHEDRON && nfc >= 3)
                    g2 = vis_FwtNodeId(d.p, ix[(size_t)fc[2]]);
                else if (el.shape == SYS_SHAPE_PENTAHEDRON && nfc == 4)
                    g2 = vis_FwtNodeId(d.p, ix[(size_t)fc[2]]);
                else if (el.shape == SYS_SHAPE_TETRAHEDRON && 4 - k >= 0 && 4 - k < el.n)
                    g2 = vis_FwtNodeId(d.p, ix[(size_t)(4 - k)]);
                fprintf(f, "PLOAD4  %8d%8d", sid, el.eid);
                vis_NASFwtWriteReal8(f, 0, 0, P[0]);
                // The card reads an absent value as equal to the first, so a uniform load leaves
                // three fields blank. Those blanks, and the extra one for a triangle, keep the
                // node fields in their columns.
                if (uniform)
                    fputs("                        ", f);
                else
                {
                    vis_NASFwtWriteReals8(f, 0, nc - 1, P + 1, 0);
                    if (nc == 3)
                        fputs("        ", f);
                }
                fprintf(f, "%8d", g1);
                vis_NASFwtWriteInt8(f, 0, g2, 1);
                if (type == 1)
                    vis_NASFwtWriteReals8(f, 2, 3, dir, 1);
            }
            else if (el.feature == 2 || el.feature == 3)
            {
                if (type == 1)
                {
                    fprintf(f, "PLOAD4  %8d%8d", sid, el.eid);
                    vis_NASFwtWriteReals8(f, 0, uniform ? 1 : nc, P, 1);
                    vis_NASFwtWriteReals8(f, 2, 3, dir, 1);
                }
                else if (uniform && el.maxi <= 2)
                {
                    // PLOAD2 holds a single value and is used for uniform pressure on linear
                    // shells. The scalar changes sign on its way to either shell card, so 5
                    // becomes -5; on solids it keeps its sign.
                    fprintf(f, "PLOAD2  %8d", sid);
                    vis_NASFwtWriteReal8(f, 0, 0, -P[0]);
                    fprintf(f, "%8d\n", el.eid);
                }
                else
                {
                    double neg[4] = {-P[0], -P[1], -P[2], -P[3]};
                    fprintf(f, "PLOAD4  %8d%8d", sid, el.eid);
                    vis_NASFwtWriteReals8(f, 0, uniform ? 1 : nc, neg, 1);
                }
            }
        }
    }
}

// Translates the model's face number into the side number CHBDYE uses: face 2 of a hexahedron
// becomes side 6, and faces 3 and 4 of a tetrahedron change places. A shape without a table keeps
// its own number.
int chbdyeSide(int shape, int face)
{
    static const int tet[4] = {1, 2, 4, 3}, pyr[5] = {1, 2, 3, 4, 5}, pen[5] = {1, 5, 2, 4, 3},
                     hex[6] = {1, 6, 2, 4, 5, 3};
    if (shape == SYS_SHAPE_TETRAHEDRON && face >= 1 && face <= 4)
        return tet[face - 1];
    if (shape == SYS_SHAPE_PYRAMID && face >= 1 && face <= 5)
        return pyr[face - 1];
    if (shape == SYS_SHAPE_PENTAHEDRON && face >= 1 && face <= 5)
        return pen[face - 1];
    if (shape == SYS_SHAPE_HEXAHEDRON && face >= 1 && face <= 6)
        return hex[face - 1];
    return face;
}

/* 1-based positions of the side's values in QBDY2 order, NULL for the
   side's own order */
const int* qbdyOrder(int shape, int face)
{
    // The first entries place the corners and the later ones the midside nodes, so one table
    // serves linear and quadratic faces. The zeros that pad the triangle tables are not positions;
    // sides checks for them.
    static const int a[8] = {2, 3, 1, 5, 6, 4, 0, 0}, b[8] = {3, 1, 2, 6, 4, 5, 0, 0},
                     c[8] = {2, 3, 4, 1, 6, 7, 8, 5}, e[8] = {4, 1, 2, 3, 8, 5, 6, 7};
    switch (shape)
    {
    case SYS_SHAPE_TETRAHEDRON:
        return face == 1 ? a : face == 3 ? b : NULL;
    case SYS_SHAPE_PYRAMID:
        return face == 1 ? c : NULL;
    case SYS_SHAPE_PENTAHEDRON:
        return face == 1 ? a : face == 4 ? e : NULL;
    case SYS_SHAPE_HEXAHEDRON:
        return face == 1 ? c : face == 4 ? e : NULL;
    default:
        return NULL;
    }
}

// Writes heat flux (type 5) or convection (type 6) on element edges (enttype 2) or faces (enttype
// 3). These loads refer to a surface element, so one is added for each loaded side unless the
// element is itself a surface.
void sides(Deck& d, vis_LCase* lc, int sid, int type, int enttype, std::vector<int>& ix)
{
    FILE* f = d.f;
    int max = 0;
    vis_LCaseDistMax(lc, enttype, type, &max);
    for (int e = 1; e <= max; e++)
    {
        if (!elemOk(d, e))
            continue;
        int mask = 0;
        vis_LCaseDistFlag(lc, enttype, e, type, &mask);
        if (!mask)
            continue;
        ElemInfo el = info(d, e, ix);
        int planar = elemAssoc(d.p->gridfun, 25, e);
        int ns = 0;
        vis_GridFunElemNum(d.p->gridfun, enttype, e, &ns);
        bool twoD = el.shape == SYS_SHAPE_TRIANGLE || el.shape == SYS_SHAPE_QUADRILATERAL ||
                    el.shape == SYS_SHAPE_POLYGON;
        bool solidShape = el.shape >= SYS_SHAPE_TETRAHEDRON && el.shape <= SYS_SHAPE_HEXAHEDRON;
        for (int n = 1; n <= ns && n <= 31; n++)
        {
            if (!(mask & (1 << (n - 1))))
                continue;
            int cnt = 0;
            std::vector<int> pos((size_t)(el.n > 0 ? el.n : 1) + 8, 0);
            vis_GridFunElemCnn(d.p->gridfun, enttype, e, n, &cnt, pos.data());
            if (cnt <= 0 || cnt > el.n + 8)
                continue;
            // Convection stores two values per node, the ambient temperature and the film
            // coefficient; flux stores one.
            size_t per = type == 6 ? 2 : 1;
            std::vector<double> val((size_t)cnt * per + 8, 0.0);
            vis_LCaseDistdv(lc, enttype, e, n, type, 0, val.data());
            int s = 0;
            // An interface element already has its CHBDYG card, so the load names it directly.
            if (el.feature == 14)
                s = el.eid;
            else if (enttype == 2 && !twoD)
                /* a surface element needs an edge of a planar element */
                continue;
            else
            {
                s = ++d.p->naselem;
                // Shell edges start at side 2 because side 1 is the shell's face: edge 1 becomes
                // side 2. Planar elements are numbered likewise, except for planar kind 3, whose
                // edges keep their number.
                int side = 0;
                if (el.feature == 1)
                    side = enttype == 2 ? (planar == 3 ? n : n + 1) : chbdyeSide(el.shape, n);
                else if (el.feature == 2 || el.feature == 3)
                    side = enttype == 2 ? n + 1 : 1;
                if (side)
                    fprintf(f, "CHBDYE  %8d%8d%8d\n", s, el.eid, side);
            }
            if (type == 5)
            {
                int eq = 0;
                // Equal values need just the one-value card; otherwise every node of the side gets
                // its own.
                vut_rowsEqual(cnt, 1, val.data(), &eq);
                if (eq)
                    fprintf(f, "QBDY1   %8d%8s%8d\n", sid, fitted(val[0]).c_str(), s);
                else
                {
                    fprintf(f, "QBDY2   %8d%8d", sid, s);
                    const int* order = enttype == 3 && solidShape && el.feature != 14
                                           ? qbdyOrder(el.shape, n)
                                           : NULL;
                    for (int k = 0; k < cnt; k++)
                    {
                        // An entry of the order table counts just when it lies within cnt; padding
                        // zeros and midside entries of a linear side fall back to the side's own
                        // position.
                        int at =
                            order && k < 8 && order[k] >= 1 && order[k] <= cnt ? order[k] - 1 : k;
                        // The set and element numbers leave six value fields on the first line, so
                        // the seventh value opens the continuation.
                        if (k == 6)
                            fputs("\n        ", f);
                        fprintf(f, "%8s", fitted(val[(size_t)at]).c_str());
                    }
                    fputc('\n', f);
                }
            }
            else
            {
                // Each convecting side gets its own ambient point, property and material. The
                // counters run on across all load cases, so no number is used twice in the deck.
                int point = ++d.p->nasnode;
                int pconv = ++d.p->nasprop;
                int mat4 = ++d.p->nasmat;
                fprintf(f, "SPOINT  %8d\n", point);
                fprintf(f, "TEMP    %8d%8d%8s\n", sid, point, fitted(val[0]).c_str());
                // The cards form a chain: CONV ties the surface to the ambient point and to PCONV,
                // and PCONV leads to the MAT4 that holds the coefficient. The first two values of
                // the side serve the whole of it.
                fprintf(f, "CONV    %8d%8d                %8d\n", s, pconv, point);
                fprintf(f, "PCONV   %8d%8d\n", pconv, mat4);
                fprintf(f, "MAT4    %8d                        %8s\n", mat4,
                        fitted(val[1]).c_str());
            }
        }
    }
}
} // namespace vis_nasfwtload

// Writes all cards of one load case before the next, using the case's key in the table as the set
// id on every card. ix is allocated once here and shared by the writers that read element nodes.
void vis_nasfwtimpl::writeLoads(Deck& d)
{
    using namespace vis_nasfwtload;
    FILE* f = d.f;
    fputs("$          Loads\n", f);
    int maxnode = 0;
    vis_GridFunMaxElemNode(d.p->gridfun, &maxnode);
    std::vector<int> ix((size_t)(maxnode > 64 ? maxnode : 64), 0);
    int sid = 0;
    void* v = NULL;
    vsy_HashTableInitIter(d.lcases);
    // The loop ends when the iterator returns no case. The iteration runs on the table itself, so
    // nothing called inside may start another one over d.lcases.
    for (vsy_HashTableNextIter(d.lcases, &sid, &v); v; vsy_HashTableNextIter(d.lcases, &sid, &v))
    {
        vis_LCase* lc = (vis_LCase*)v;
        vectors(d, lc, sid, 1, "FORCE");
        vectors(d, lc, sid, 2, "MOMENT");
        temperatures(d, lc, sid);
        accelerations(d, lc, sid);
        pressures(d, lc, sid, ix);
        int max = 0;
        vis_LCaseConcMax(lc, 3, &max);
        for (int i = 1; i <= max; i++)
        {
            int flag = 0;
            vis_LCaseConcFlag(lc, i, 3, &flag);
            if (!flag || !nodeOk(d, i))
                continue;
            double val[3] = {0, 0, 0};
            vis_LCaseConcdv(lc, i, 3, val);
            // The star marks the long format with fields of 16 columns, which lets the value keep
            // eight decimals. QVOL below uses it too.
            fprintf(f, "SLOAD*  %16d%16d%16.8E\n", sid, vis_FwtNodeId(d.p, i), val[0]);
        }
        max = 0;
        vis_LCaseElemMax(lc, 2, &max);
        for (int e = 1; e <= max; e++)
        {
            int flag = 0;
            vis_LCaseElemFlag(lc, e, 2, &flag);
            if (!flag || !elemOk(d, e))
                continue;
            int n = 0;
            vis_GridFunElemNum(d.p->gridfun, 1, e, &n);
            if (n <= 0)
                continue;
            std::vector<double> val((size_t)n + 64, 0.0);
            vis_LCaseElemdv(lc, e, 2, val.data());
            double mean = 0.0;
            vut_sumColumns(n, 1, val.data(), &mean);
            fprintf(f, "QVOL*   %16d%16.8E%16d%16d\n", sid, mean, 0, vis_FwtElemId(d.p, e));
        }
        // Each call numbers its own surface elements, so a side with both flux and convection gets
        // two of them, one per load.
        sides(d, lc, sid, 5, 2, ix);
        sides(d, lc, sid, 5, 3, ix);
        sides(d, lc, sid, 6, 2, ix);
        sides(d, lc, sid, 6, 3, ix);
    }
}
