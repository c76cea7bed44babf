/* vis_fluentlwt.cpp - the Fluent mesh writer. */
#include "vis_fluentlwt.h"

#include "vis_connect.h"
#include "vis_model.h"
#include "vis_modelwriters.h"
#include "vis_rewrite.h"
#include "vis_shape.h"
#include "vsy_enum.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace vis_fluentlwtimpl
{
// Turns a model's elements into Fluent cells, faces and zones and writes them as a text mesh.
// build works in a fixed order: gather the elements, settle and name the parts, renumber nodes,
// orient cells, number cells zone by zone, then pair up the faces and sort them into zones. The
// result rests in vis_FLUENTLwtTables, which the file writer and the query functions both read.
// Node, cell and face numbers count from 1, while the vectors that hold them count from 0. The
// last error stays in the writer object until vis_FLUENTLwtError reads it.
struct Cell
{
    int elem = 0; /* model element index */
    int shape = 0;
    int n = 0;
    int nodes[8] = {0};
    /* a polyhedron: its faces one after another, each closed by a repeat of
       its first node (n is 0 then) */
    std::vector<int> poly;
    int part = 0;
    int subkind = 0;
    int ftype = 0;
    int id = 0; /* Fluent cell id */
    int windex = 0; /* writer-mesh element index (interface elements count too) */
};

// In a plane mesh an edge takes the place of a face, with n equal to 2. n always matches the
// length of nodes.
struct Face
{
    int n = 0;
    std::vector<int> nodes;
    // While faces are collected, owner is the cell met first. orderFaces swaps the two for a
    // shared face, so in the finished tables owner holds the neighbour.
    int owner = 0, other = 0; /* cell ids; other 0 on the boundary */
};

// One zone for each part that has cells. Its cells have the ids first to first + count - 1 without
// gaps. ctype is the cell type they share, or 0 when the zone mixes types.
struct CellZone
{
    int part = 0, first = 0, count = 0, ctype = 0, ztype = 1;
    std::string name;
    std::vector<int> cells; /* indices into cells, in cell-id order */
};

struct FaceZone
{
    // key is the text makeFaceZones groups by, name the text the file shows. Two faces share a
    // zone exactly when their keys are equal.
    std::string key, name;
    int first = 0, count = 0, ftype = 0, btype = 3, id = 0;
    // Indices into the faces as collected, not into the faces of the tables. After orderFaces the
    // zone's faces lie in the tables from first - 1 on, count of them in a row.
    std::vector<int> faces;
};
} // namespace vis_fluentlwtimpl

struct vis_FLUENTLwtTables
{
    bool built = false; /* a build was made (it may have failed) */
    bool failed = false; /* the face build failed: no file is written */
    int dim = 3;
    // Counts of nodes whose y or z is not 0. vis_FLUENTLwtCoords uses them to tell a plane mesh
    // that lies in x and z.
    int ynonzero = 0, znonzero = 0;
    std::vector<double> xyz; /* renumbered nodes */
    std::vector<vis_fluentlwtimpl::Cell> cells;
    std::vector<vis_fluentlwtimpl::CellZone> czones;
    std::vector<vis_fluentlwtimpl::Face> faces; /* in zone order once built */
    std::vector<vis_fluentlwtimpl::FaceZone> fzones;
};

namespace vis_fluentlwtimpl
{
// The code is stored as well as reported, and a later error overwrites an earlier one.
// vis_FLUENTLwtError hands it out once.
void report(vis_FLUENTLwt* w, const char* op, int code, const char* text)
{
    w->ierr = code;
    vut_reportError(op, code, text);
}

// The type number that goes into the file. 0 means the shape has no Fluent cell, and gatherElement
// leaves such elements out; in a zone the same 0 stands for mixed types.
int fluentCellType(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return 1;
    case SYS_SHAPE_QUADRILATERAL:
        return 3;
    case SYS_SHAPE_TETRAHEDRON:
        return 2;
    case SYS_SHAPE_PYRAMID:
        return 5;
    case SYS_SHAPE_PENTAHEDRON:
        return 6;
    case SYS_SHAPE_HEXAHEDRON:
        return 4;
    case SYS_SHAPE_POLYHEDRON:
        return 7;
    default:
        return 0;
    }
}

/* picks corners by position */
void pick(Cell& c, int shape, std::initializer_list<int> pos)
{
    // The old corners are copied first because the positions may point at slots already
    // overwritten. Corners 5 5 7 8 with positions 0, 2, 3 become 5 7 8. Slots past the new n keep
    // stale values, so loops must stop at n.
    int old[8];
    memcpy(old, c.nodes, sizeof old);
    int k = 0;
    for (int q : pos)
        c.nodes[k++] = old[q];
    c.n = k;
    c.shape = shape;
}

/* a degenerate solid as the polyhedron of its faces that keep an area;
   false when fewer than four are left */
bool toPolyhedron(Cell& c)
{
    int conn[8], list[64], num = 0;
    memcpy(conn, c.nodes, sizeof conn);
    vis_ElemToPolyhedron(c.shape, 0, conn, &num, list);
    int faces = 0;
    for (int i = 0; i < num; faces++)
    {
        // A face ends where its first node comes again, and the next one starts right after that.
        // The list 1 2 3 1 1 4 2 1 holds two faces: the first closes at index 3, the second runs
        // from 4 to 7.
        int j = i + 1;
        while (j < num && list[j] != list[i])
            j++;
        i = j + 1;
    }
    if (faces < 4)
        return false;
    c.poly.assign(list, list + num);
    c.shape = SYS_SHAPE_POLYHEDRON;
    // With n at 0 the loops over nodes skip this cell, and poly alone describes it from here on.
    c.n = 0;
    return true;
}

/* degenerate corners to the shape they really have; false drops it */
bool repair(Cell& c)
{
    int* r = c.nodes;
    auto eq = [&](int a, int b) { return r[a] == r[b]; };
    // Counts equal pairs, not equal corners: one doubled corner makes 1 pair, two separate doubles
    // make 2, three corners on one node make 3 and four make 6. The tests below read the kind of
    // collapse from this number. A polyhedron has n 0, thus no pairs, and passes unchanged.
    int pairs = 0;
    for (int i = 0; i < c.n; i++)
        for (int j = i + 1; j < c.n; j++)
            pairs += r[i] == r[j];
    if (!pairs)
        return true;
    switch (c.shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return false;
    case SYS_SHAPE_QUADRILATERAL:
        // More than one pair leaves at most two different nodes, which is no longer an area.
        if (pairs > 1)
            return false;
        if (eq(0, 1))
            pick(c, SYS_SHAPE_TRIANGLE, {0, 2, 3});
        else if (eq(1, 2))
            pick(c, SYS_SHAPE_TRIANGLE, {0, 1, 3});
        else
            pick(c, SYS_SHAPE_TRIANGLE, {0, 1, 2});
        return true;
    case SYS_SHAPE_PENTAHEDRON:
        if (eq(3, 4) && eq(4, 5))
        {
            pick(c, SYS_SHAPE_TETRAHEDRON, {0, 1, 2, 3});
            return true;
        }
        /* a collapsed triangle edge would leave a pyramid with a repeated
           corner: the faces that keep an area make a polyhedron instead */
        if (pairs != 1)
            return toPolyhedron(c);
        // One upright edge has shrunk to a point. The side face opposite it becomes the base of
        // the pyramid and the shrunken edge its apex: with corner 3 on corner 0, the base is 1 4 5
        // 2 and the apex is 0.
        if (eq(3, 0))
            pick(c, SYS_SHAPE_PYRAMID, {1, 4, 5, 2, 0});
        else if (eq(4, 1))
            pick(c, SYS_SHAPE_PYRAMID, {2, 5, 3, 0, 1});
        else if (eq(5, 2))
            pick(c, SYS_SHAPE_PYRAMID, {0, 3, 4, 1, 2});
        else
            return toPolyhedron(c);
        return true;
    case SYS_SHAPE_HEXAHEDRON:
    {
        // All four top corners on one node leave a pyramid over the bottom face. If corners 2 and
        // 3 also agree, the bottom is a triangle and the cell a tetrahedron.
        bool top = eq(4, 5) && eq(5, 6) && eq(6, 7);
        if (top && eq(2, 3))
        {
            pick(c, SYS_SHAPE_TETRAHEDRON, {0, 1, 2, 4});
            return true;
        }
        if (top)
        {
            pick(c, SYS_SHAPE_PYRAMID, {0, 1, 2, 3, 4});
            return true;
        }
        // Just two collapsed edges can leave a wedge; any other count goes to the general
        // polyhedron.
        if (pairs != 2)
            return toPolyhedron(c);
        // A rule applies when corner a equals b and corner c equals d; pos then gives the six
        // wedge corners as positions in the hexahedron. The twelve rules cover the six faces, each
        // with its two pairs of opposite edges. By the first rule 1 2 3 3 5 6 7 7 becomes the
        // wedge 1 2 3 5 6 7.
        struct Rule
        {
            int a, b, c, d;
            int pos[6];
        };
        static const Rule rules[] = {
            {2, 3, 6, 7, {0, 1, 2, 4, 5, 6}}, {2, 6, 3, 7, {4, 0, 3, 5, 1, 2}},
            {0, 1, 2, 3, {4, 5, 1, 7, 6, 2}}, {3, 0, 2, 1, {4, 0, 7, 5, 1, 6}},
            {4, 5, 6, 7, {4, 1, 0, 7, 2, 3}}, {4, 7, 5, 6, {4, 0, 3, 5, 1, 2}},
            {0, 1, 4, 5, {0, 2, 3, 4, 6, 7}}, {4, 0, 5, 1, {4, 3, 7, 5, 2, 6}},
            {3, 0, 4, 7, {0, 1, 2, 4, 5, 6}}, {4, 0, 3, 7, {4, 5, 1, 7, 6, 2}},
            {2, 1, 5, 6, {0, 1, 3, 4, 5, 7}}, {5, 1, 2, 6, {4, 5, 0, 7, 6, 3}}};
        for (const Rule& u : rules)
            if (eq(u.a, u.b) && eq(u.c, u.d))
            {
                int old[8];
                memcpy(old, r, sizeof old);
                for (int k = 0; k < 6; k++)
                    r[k] = old[u.pos[k]];
                c.n = 6;
                c.shape = SYS_SHAPE_PENTAHEDRON;
                return true;
            }
        // Two pairs that do not lie on opposite edges of one face match no rule.
        return toPolyhedron(c);
    }
    case SYS_SHAPE_TETRAHEDRON:
    case SYS_SHAPE_PYRAMID:
        return toPolyhedron(c);
    default:
        return false;
    }
}

// The triple product of three edge vectors: positive when they form a right-handed set, as x, y, z
// do with 1, and 0 when they lie in one plane.
double det(const double* a, const double* b, const double* c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Works on renumbered nodes, so renumberNodes must have run before. The tests ask for a value
// below 0, so a flat cell counts as upright.
bool inverted(const Cell& c, const std::vector<double>& xyz)
{
    if (c.shape == SYS_SHAPE_POLYHEDRON)
        return false;
    // Node numbers start at 1 and take three values each, so node 5 begins at index 12.
    auto P = [&](int k) { return &xyz[(size_t)(c.nodes[k] - 1) * 3]; };
    double u[3], v[3], q[3];
    auto sub = [](const double* a, const double* b, double* o)
    {
        for (int i = 0; i < 3; i++)
            o[i] = a[i] - b[i];
    };
    switch (c.shape)
    {
    case SYS_SHAPE_TRIANGLE:
        sub(P(1), P(0), u);
        sub(P(2), P(0), v);
        return u[0] * v[1] - u[1] * v[0] < 0;
    case SYS_SHAPE_QUADRILATERAL:
        /* both corner triangles: a concave corner turns one of them over */
        sub(P(1), P(0), u);
        sub(P(2), P(0), v);
        sub(P(3), P(0), q);
        return u[0] * v[1] - u[1] * v[0] < 0 && v[0] * q[1] - v[1] * q[0] < 0;
    case SYS_SHAPE_TETRAHEDRON:
    case SYS_SHAPE_PENTAHEDRON:
        sub(P(1), P(0), u);
        sub(P(2), P(0), v);
        sub(P(3), P(0), q);
        return det(u, v, q) < 0;
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_HEXAHEDRON:
        // Here corner 0 has its base neighbours at 1 and 3, and corner 4 lies off the base, so
        // these three edges span the cell. Corner 2 would be the far end of the base diagonal.
        sub(P(1), P(0), u);
        sub(P(3), P(0), v);
        sub(P(4), P(0), q);
        return det(u, v, q) < 0;
    }
    return false;
}

// Mirrors the corner order and keeps corner 0 in place: the quadrilateral 1 2 3 4 becomes 1 4 3 2.
// In wedges and hexahedra both end faces are turned alike, so each bottom corner keeps its partner
// on top.
void flip(Cell& c)
{
    int* r = c.nodes;
    switch (c.shape)
    {
    case SYS_SHAPE_TRIANGLE:
        std::swap(r[1], r[2]);
        break;
    case SYS_SHAPE_QUADRILATERAL:
        std::swap(r[1], r[3]);
        break;
    case SYS_SHAPE_TETRAHEDRON:
        std::swap(r[1], r[2]);
        break;
    case SYS_SHAPE_PENTAHEDRON:
        std::swap(r[1], r[2]);
        std::swap(r[4], r[5]);
        break;
    case SYS_SHAPE_PYRAMID:
        std::swap(r[1], r[3]);
        break;
    case SYS_SHAPE_HEXAHEDRON:
        std::swap(r[1], r[3]);
        std::swap(r[5], r[7]);
        break;
    }
}

// kit names an interface part that has no name of its own, word opens the name of a boundary zone,
// and code is the boundary type number in the zone's header.
struct Kind
{
    const char* kit;
    const char* word;
    int code;
};

// A row's position is the kind number of an interface element, so rows must not be moved.
// makeFaceZones also picks rows 2, 3 and 14 by number, which give the codes 2, 3 and 24.
const Kind kinds[] = {
{"none", "wall", 3},
{"contact", "wall", 3},
{"interior", "interior", 2},
{"wall", "wall", 3},
{"pressure-inlet", "pressure-inlet", 4},
{"pressure-outlet", "pressure-outlet", 5},
{"surf", "wall", 3},
{"symmetry", "symmetry", 7},
{"periodic-shadow", "periodic-shadow", 8},
{"pressure-farfield", "pressure-far-field", 9},
{"velocity-inlet", "velocity-inlet", 10},
{"periodic", "periodic", 12},
{"fan", "fan", 14},
{"massflow-inlet", "mass-flow-inlet", 20},
{"interface", "interface", 24},
{"parent", "parent", 31},
{"outflow", "outflow", 36},
{"axis", "axis", 37},
{"user-defined", "wall", 3},
{"degenerate-line", "axis", 37},
{"dirichlet", "wall", 3},
{"farfield", "pressure-far-field", 9},
{"neumann", "wall", 3},
{"general", "wall", 3},
{"inflow-subsonic", "velocity-inlet", 10},
{"outflow-subsonic", "outflow", 36},
{"inflow-supersonic", "velocity-inlet", 10},
{"outflow-supersonic", "outflow", 36},
{"tunnel-inflow", "wall", 3},
{"symmetry-polar", "axis", 37},
{"tunnel-outflow", "wall", 3},
{"wall-viscous", "wall", 3},
{"wall-viscous-heatflux", "wall", 3},
{"wall-viscous-isothermal", "wall", 3},
{"wall-inviscid", "wall", 3},
{"degenerate-point", "axis", 37},
{"extrapolate", "outflow", 36},
{"surf-environment", "wall", 3},
{"stagnation", "wall", 3},
{"pressure", "wall", 3},
{"baffle", "wall", 3},
{"free-stream", "wall", 3},
{"gasket", "wall", 3},
{"cohesive", "wall", 3},
{"patch", "wall", 3},
{"opening", "wall", 3},
{"inlet", "pressure-inlet", 4},
{"outlet", "pressure-outlet", 5}
};

// A kind outside the table, negative ones included, falls back to row 0 and so to a wall.
const Kind& kindOf(int k)
{
    return k >= 0 && k < (int)(sizeof kinds / sizeof kinds[0]) ? kinds[k] : kinds[0];
}

/* an interface element: a face (an edge in two dimensions) over the cells */
struct Skin
{
    int n = 0;
    int nodes[4] = {0};
    int part = 0, kind = 0;
};

/* what the build gathers from the model before it makes the tables */
struct Gathered
{
    vis_Connect* con = NULL;
    int nn = 0;
    // 0 marks a node that merges into no other. An entry is always lower than its own index, so
    // following entries from node to node must come to an end.
    std::vector<int> equiv; /* node to the node it merges into */
    std::vector<Cell> cells;
    std::vector<Skin> skins;
    int maxpart = 0;
    bool anypart = false;
    std::map<int, std::string> pname; /* part names, blanks made dashes */
};

void coordsOf(vis_Connect* con, int node, double* p)
{
    vis_ConnectCoordsdv(con, 1, &node, (double(*)[3])p);
}

/* corners of a linear quadrilateral or hexahedron that lie on one another
   are one node */
void mergeCoincidentCorners(vis_Connect* con, Cell& c, std::vector<int>& equiv)
{
    double p[8][3], lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int k = 0; k < c.n; k++)
    {
        coordsOf(con, c.nodes[k], p[k]);
        for (int a = 0; a < 3; a++)
        {
            lo[a] = std::min(lo[a], p[k][a]);
            hi[a] = std::max(hi[a], p[k][a]);
        }
    }
    double dd = 0;
    for (int a = 0; a < 3; a++)
        dd += (hi[a] - lo[a]) * (hi[a] - lo[a]);
    // The tolerance grows with the cell's box: a diagonal of 2 gives 8e-14. A cell whose corners
    // all lie on one point has tolerance 0, and the strict test below then merges nothing.
    double tol = 4e-14 * sqrt(dd);
    for (int j = 0; j < c.n; j++)
        for (int k = j + 1; k < c.n; k++)
        {
            if (c.nodes[j] == c.nodes[k])
                continue;
            double q = 0;
            for (int a = 0; a < 3; a++)
                q += (p[j][a] - p[k][a]) * (p[j][a] - p[k][a]);
            if (sqrt(q) < tol)
            {
                // The higher node is recorded as merging into the lower for the whole mesh. The
                // corner itself is also set equal to its partner at once, because repair finds
                // collapsed edges by equal node numbers.
                int lo2 = std::min(c.nodes[j], c.nodes[k]), hi2 = std::max(c.nodes[j], c.nodes[k]);
                equiv[(size_t)hi2] = lo2;
                c.nodes[j] = c.nodes[k];
            }
        }
}

/* one element of the model: a cell, an interface element or nothing; its
   part counts even when the element is left out */
void gatherElement(int e, std::vector<int>& ix, Gathered& g)
{
    vis_Connect* con = g.con;
    int feat = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, nix = 0;
    vis_ConnectElemAssoc(con, 0, 1, &e, &feat);
    // Elements of the third kind, 14, become interface elements; the other two become cells.
    if (feat != 1 && feat != 12 && feat != 14)
        return;
    vis_ConnectTopology(con, e, &shape, &maxi, &maxj, &maxk);
    if (shape == SYS_SHAPE_POINT)
        return;
    vis_ConnectElemNode(con, e, &nix, ix.data());
    Cell c;
    c.elem = e;
    c.shape = shape;
    if (shape == SYS_SHAPE_POLYHEDRON)
    {
        // The smallest polyhedron has four triangles, each closed by a repeat of its first node: 4
        // times 4 makes 16 entries.
        if (feat == 14 || nix < 16)
            return;
        c.poly.assign(ix.begin(), ix.begin() + nix);
        for (int v : c.poly)
            if (v < 1 || v > g.nn)
                return;
    }
    else
    {
        // Only the corners are taken, so an element with nodes along its edges is written as its
        // linear shape. The limit of 8 below is the size of the nodes array.
        vis_ShapeCornerNum(shape, 0, &c.n);
        if (c.n > 8 || c.n > nix || c.n < 1)
            return;
        for (int k = 0; k < c.n; k++)
            c.nodes[k] = ix[(size_t)k];
    }
    bool badnode = false;
    for (int k = 0; k < c.n; k++)
        badnode = badnode || c.nodes[k] < 1 || c.nodes[k] > g.nn;
    if (badnode)
        return;
    // Read before the tests that follow, since from here on the part counts towards maxpart even
    // if the element is dropped.
    vis_ConnectElemAssoc(con, 12, 1, &e, &c.subkind);
    vis_ConnectElemAssoc(con, 3, 1, &e, &c.part);
    if (c.part)
        g.anypart = true;
    g.maxpart = std::max(g.maxpart, c.part);
    if (feat == 14)
    {
        if (shape != SYS_SHAPE_LINE && shape != SYS_SHAPE_TRIANGLE &&
            shape != SYS_SHAPE_QUADRILATERAL)
            return;
        Skin k;
        k.n = c.n;
        memcpy(k.nodes, c.nodes, sizeof k.nodes);
        k.part = c.part;
        k.kind = c.subkind;
        g.skins.push_back(k);
        return;
    }
    if (fluentCellType(shape) == 0)
        return;
    if (shape == SYS_SHAPE_QUADRILATERAL || shape == SYS_SHAPE_HEXAHEDRON)
        mergeCoincidentCorners(con, c, g.equiv);
    // Relies on the shape numbers of solids starting at the tetrahedron. repair may change a
    // shape, but a cell must not pass from solid to flat or back.
    int oldsolid = shape >= SYS_SHAPE_TETRAHEDRON;
    if (!repair(c))
        return;
    if ((c.shape >= SYS_SHAPE_TETRAHEDRON) != (oldsolid != 0))
        return;
    // Cells and interface elements are counted together: after 3 cells and 2 interface elements
    // the next cell gets 6. Error texts name this number.
    c.windex = (int)(g.cells.size() + g.skins.size()) + 1;
    g.cells.push_back(c);
}

/* elements without a part go to part 1 when no element has one, else to a
   part after the last; answers the highest part then */
int settleParts(Gathered& g)
{
    // With parts 2 and 3 in the model, an element without a part gets 4; when no element has a
    // part, all get 1.
    auto fixPart = [&](int& part)
    {
        if (!g.anypart)
            part = 1;
        else if (part == 0)
            part = g.maxpart + 1;
    };
    for (Cell& c : g.cells)
        fixPart(c.part);
    for (Skin& k : g.skins)
        fixPart(k.part);
    int top = 0;
    for (const Cell& c : g.cells)
        top = std::max(top, c.part);
    for (const Skin& k : g.skins)
        top = std::max(top, k.part);
    return top;
}

// The name is asked for once and then kept in pname, where later steps may replace it. An empty
// name is kept as well, and nameParts fills it in.
std::string partName(Gathered& g, int part)
{
    auto it = g.pname.find(part);
    if (it != g.pname.end())
        return it->second;
    char b[81] = "";
    vis_ConnectPartName(g.con, part, b);
    // Blanks become dashes because a zone line in the file separates the type word from the name
    // by a blank.
    for (char* q = b; *q; q++)
        if (*q == ' ')
            *q = '-';
    return g.pname[part] = b;
}

/* interface elements leave the parts of the cells for parts of their own */
void moveSkinsOutOfCellParts(Gathered& g, int top)
{
    std::map<int, bool> cellpart;
    for (const Cell& c : g.cells)
        cellpart[c.part] = true;
    // Each old part maps to a single new one, so its interface elements stay together. If cells
    // and interface elements share part 1 and the highest part is 3, the interface elements move
    // to part 4 and take along the name of part 1.
    std::map<int, int> moved;
    for (Skin& k : g.skins)
        if (cellpart.count(k.part))
        {
            auto it = moved.find(k.part);
            if (it == moved.end())
            {
                it = moved.emplace(k.part, ++top).first;
                g.pname[it->second] = partName(g, k.part);
            }
            k.part = it->second;
        }
}

/* a part without a name is named for its kind and id; names that two parts
   would share are made unique by their ids */
void nameParts(Gathered& g)
{
    std::map<int, int> kindOfPart;
    std::map<int, int> subOfPart;
    // emplace keeps the first entry, so the first cell of a part decides whether an unnamed part
    // is called fluid or solid.
    for (const Cell& c : g.cells)
        subOfPart.emplace(c.part, c.subkind == 1 ? 1 : 0);
    for (const Skin& k : g.skins)
        kindOfPart.emplace(k.part, k.kind);
    std::map<std::string, std::vector<int>> byname;
    std::vector<int> order;
    for (const Cell& c : g.cells)
        order.push_back(c.part);
    for (const Skin& k : g.skins)
        order.push_back(k.part);
    // Parts are visited in the order cells and then interface elements mention them, and each is
    // named just once.
    std::map<int, bool> seenpart;
    for (int part : order)
    {
        if (seenpart[part])
            continue;
        seenpart[part] = true;
        std::string n = partName(g, part);
        if (n.empty())
        {
            const char* kn = NULL;
            if (subOfPart.count(part))
                kn = subOfPart[part] ? "fluid" : "solid";
            else
                kn = kindOf(kindOfPart[part]).kit;
            char b[128];
            snprintf(b, sizeof b, "%s-%d", kn, part);
            n = b;
            g.pname[part] = n;
        }
        std::vector<int>& users = byname[n];
        users.push_back(part);
        // The first user had the bare name until now, so it is renamed together with the second:
        // parts 2 and 5 both called inlet end as inlet-2 and inlet-5. Later users rewrite the same
        // names and add their own.
        if (users.size() >= 2)
            for (int u : users)
            {
                char b[128];
                snprintf(b, sizeof b, "%s-%d", n.c_str(), u);
                g.pname[u] = b;
            }
    }
}

/* nodes in use, renumbered from 1 and copied to the tables; merged nodes
   take their partner's */
void renumberNodes(vis_FLUENTLwtTables* t, Gathered& g)
{
    const int nn = g.nn;
    // 0 means not in use, -1 in use but not yet numbered, and a positive value is the new number.
    std::vector<int> newid((size_t)nn + 1, 0);
    for (const Cell& c : g.cells)
    {
        for (int k = 0; k < c.n; k++)
            newid[(size_t)c.nodes[k]] = -1;
        for (int v : c.poly)
            newid[(size_t)v] = -1;
    }
    for (const Skin& k : g.skins)
        for (int i = 0; i < k.n; i++)
            newid[(size_t)k.nodes[i]] = -1;
    int count = 0;
    // Going upwards matters: a merged node points to a lower one, which has its number by the time
    // it is needed. With nodes 4, 7 and 9 in use and 9 merged into 4, they become 1, 2 and 1.
    for (int i = 1; i <= nn; i++)
    {
        if (!newid[(size_t)i])
            continue;
        int to = g.equiv[(size_t)i];
        // Merges can form a chain, such as 9 into 6 and 6 into 4, so it is followed to its end.
        while (to && g.equiv[(size_t)to])
            to = g.equiv[(size_t)to];
        // The partner's number is taken only if that node is itself in use; otherwise this node
        // gets a number and coordinates of its own.
        if (to && to < i && newid[(size_t)to] > 0)
        {
            newid[(size_t)i] = newid[(size_t)to];
            continue;
        }
        newid[(size_t)i] = ++count;
        double p[3];
        coordsOf(g.con, i, p);
        t->xyz.insert(t->xyz.end(), p, p + 3);
        t->ynonzero += p[1] != 0;
        t->znonzero += p[2] != 0;
    }
    for (Cell& c : g.cells)
    {
        for (int k = 0; k < c.n; k++)
            c.nodes[k] = newid[(size_t)c.nodes[k]];
        for (int& v : c.poly)
            v = newid[(size_t)v];
    }
    for (Skin& k : g.skins)
        for (int i = 0; i < k.n; i++)
            k.nodes[i] = newid[(size_t)k.nodes[i]];
}

/* the faces of a cell, each turned outwards (edges in two dimensions): a
   polyhedron keeps them as seen from inside, closed by their first node */
std::vector<std::vector<int>> cellSides(const Cell& c, int dim)
{
    std::vector<std::vector<int>> sides;
    if (c.shape == SYS_SHAPE_POLYHEDRON)
        for (size_t i = 0; i < c.poly.size();)
        {
            size_t j = i + 1;
            while (j < c.poly.size() && c.poly[j] != c.poly[i])
                j++;
            std::vector<int> side(c.poly.begin() + (long)i, c.poly.begin() + (long)j);
            // Dropping the closing node and reversing the rest turns the face outwards while its
            // first node stays in front: 1 2 3 4 1 becomes 1 4 3 2.
            std::reverse(side.begin() + 1, side.end());
            sides.push_back(side);
            i = j + 1;
        }
    else if (dim == 3)
    {
        int nface = 0;
        vis_ShapeFaceNum(c.shape, 0, &nface);
        for (int f = 0; f < nface; f++)
        {
            int pos[4], np = 0;
            vis_ElemFaceCorners(c.shape, 2, 0, 0, f, &np, pos);
            std::vector<int> side((size_t)np);
            for (int i = 0; i < np; i++)
                side[(size_t)i] = c.nodes[pos[i]];
            sides.push_back(side);
        }
    }
    else
        for (int f = 0; f < c.n; f++)
            sides.push_back({c.nodes[f], c.nodes[(f + 1) % c.n]});
    return sides;
}

/* whether a face seen from two cells runs the same way in both */
bool sameWay(const std::vector<int>& a, const std::vector<int>& b)
{
    // Finds b's first node in a and looks at the node after it. Against 1 2 3 4, the face 3 4 1 2
    // runs the same way and 3 2 1 4 the other way. Two upright neighbours see their shared face in
    // opposite ways, as each has it turned outwards.
    const size_t n = a.size();
    if (n == 2)
        return a[0] == b[0];
    for (size_t i = 0; i < n; i++)
        if (a[i] == b[0])
            return a[(i + 1) % n] == b[1];
    return false;
}

/* the dimension from the cells; the inverted cells turned over when every
   cell is inverted, or when each inverted cell is confirmed by its
   neighbours: across a face running the other way the neighbour must be
   inverted too, across one running the same way it must be upright */
void orientCells(vis_FLUENTLwtTables* t, std::vector<Cell>& cells)
{
    bool solid = false;
    for (const Cell& c : cells)
        solid = solid || c.shape >= SYS_SHAPE_TETRAHEDRON;
    // One solid cell is enough to make the whole mesh three-dimensional.
    t->dim = solid ? 3 : 2;
    std::vector<char> inv(cells.size(), 0);
    bool any = false, all = true;
    for (size_t k = 0; k < cells.size(); k++)
    {
        inv[k] = inverted(cells[k], t->xyz);
        any = any || inv[k];
        all = all && inv[k];
    }
    bool confirmed = true;
    if (any && !all)
    {
        std::vector<std::vector<std::vector<int>>> sides(cells.size());
        // The sorted nodes of a side lead to each cell and side that has it, whatever order or
        // start node the cells use.
        std::map<std::vector<int>, std::vector<std::pair<size_t, size_t>>> at;
        for (size_t k = 0; k < cells.size(); k++)
        {
            sides[k] = cellSides(cells[k], t->dim);
            for (size_t f = 0; f < sides[k].size(); f++)
            {
                std::vector<int> key = sides[k][f];
                std::sort(key.begin(), key.end());
                at[key].push_back({k, f});
            }
        }
        for (auto it = at.begin(); it != at.end() && confirmed; ++it)
        {
            const auto& by = it->second;
            // Only a side between exactly two cells, at least one of them inverted, says anything.
            // An inverted cell without such a side has nothing against it.
            if (by.size() != 2 || (!inv[by[0].first] && !inv[by[1].first]))
                continue;
            const bool same = sameWay(sides[by[0].first][by[0].second],
                                      sides[by[1].first][by[1].second]);
            /* for each inverted cell of the pair, its neighbour decides */
            for (int side = 0; side < 2 && confirmed; side++)
            {
                size_t me = by[(size_t)side].first, other = by[(size_t)(1 - side)].first;
                // A single contradiction clears the flag for the whole mesh, so with some cells
                // upright either all the inverted ones are turned or none.
                if (inv[me])
                    confirmed = same ? !inv[other] : inv[other] != 0;
            }
        }
    }
    for (size_t k = 0; k < cells.size(); k++)
    {
        Cell& c = cells[k];
        if (inv[k] && (all || confirmed))
            flip(c);
        // Taken here because repair has settled the shapes by now and turning a cell does not
        // change its type.
        c.ftype = fluentCellType(c.shape);
    }
}

/* cell zones by part id, cells numbered zone by zone; answers the id after
   the last cell */
int makeCellZones(vis_FLUENTLwtTables* t, std::vector<Cell>& cells,
                  std::map<int, std::string>& pname)
{
    std::map<int, int> zoneOfPart;
    for (const Cell& c : cells)
        zoneOfPart[c.part] = 0;
    // The map is sorted, so zones come in rising part number, whatever order the elements had.
    for (auto& kv : zoneOfPart)
    {
        kv.second = (int)t->czones.size();
        CellZone z;
        z.part = kv.first;
        z.name = "fluid " + pname[kv.first];
        t->czones.push_back(z);
    }
    for (int k = 0; k < (int)cells.size(); k++)
        t->czones[(size_t)zoneOfPart[cells[(size_t)k].part]].cells.push_back(k);
    // Ids run on across zones: with 10 and 5 cells the zones get 1 to 10 and 11 to 15, and 16 is
    // returned. A cell's id therefore usually differs from its place in cells.
    int next = 1;
    for (CellZone& z : t->czones)
    {
        z.first = next;
        z.count = (int)z.cells.size();
        z.ctype = cells[(size_t)z.cells[0]].ftype;
        for (int k : z.cells)
        {
            Cell& c = cells[(size_t)k];
            c.id = next++;
            if (c.ftype != z.ctype)
                z.ctype = 0;
            // Set again for each cell, so the last cell of the zone decides its type.
            z.ztype = c.subkind == 1 ? 1 : 17;
        }
    }
    return next;
}

typedef std::map<std::vector<int>, int> FaceIndex; /* sorted nodes to face index */

/* each shared face once, on the lower cell; false (reported) when a third
   cell meets a face */
bool collectFaces(vis_FLUENTLwt* w, vis_FLUENTLwtTables* t, std::vector<Face>& faces,
                  FaceIndex& open)
{
    // Runs beside faces: 1 once a second cell has met the face. The face stays in open even then,
    // so that a third cell is noticed and makeFaceZones can still find shared faces by their
    // nodes.
    std::vector<int> paired;
    for (int k = 0; k < (int)t->cells.size(); k++)
    {
        const Cell& c = t->cells[(size_t)k];
        const std::vector<std::vector<int>> sides = cellSides(c, t->dim);
        for (const std::vector<int>& side : sides)
        {
            Face fc;
            fc.n = (int)side.size();
            fc.nodes = side;
            std::vector<int> key(fc.nodes.begin(), fc.nodes.end());
            // Two neighbours list the same face from different corners and in opposite order;
            // sorted, the nodes agree.
            std::sort(key.begin(), key.end());
            auto it = open.find(key);
            if (it != open.end() && paired[(size_t)it->second])
            {
                /* a third cell on one face: no face table can hold it */
                char text[64];
                snprintf(text, sizeof text, "Excessive adjacency, element= %d", k + 1);
                report(w, "vis_FLUENTLwtInit", SYS_ERROR_OPERATION, text);
                t->failed = true;
                return false;
            }
            if (it != open.end())
            {
                faces[(size_t)it->second].other = c.id;
                paired[(size_t)it->second] = 1;
                continue;
            }
            fc.owner = c.id;
            open[key] = (int)faces.size();
            faces.push_back(fc);
            paired.push_back(0);
        }
    }
    return true;
}

/* face zones by the kind of each face (wall, boundary of an interface
   element, interior, interface) and the parts around it; false (reported)
   when a face has more neighbours than a zone can say */
bool makeFaceZones(vis_FLUENTLwt* w, vis_FLUENTLwtTables* t, Gathered& g,
                   const std::vector<Face>& faces, const FaceIndex& open, int next)
{
    // Both are looked up by cell id, which starts at 1 and ends at next - 1. The numbers are
    // needed because faces store ids, not places in cells.
    std::vector<int> partOfCell((size_t)next + 1, 0), indexOfCell((size_t)next + 1, 0);
    for (const Cell& c : t->cells)
    {
        partOfCell[(size_t)c.id] = c.part;
        indexOfCell[(size_t)c.id] = c.windex;
    }
    const std::vector<Skin>& skins = g.skins;
    std::map<int, std::string>& pname = g.pname;
    /* the interface elements on each face */
    std::vector<std::vector<int>> covers(faces.size());
    std::map<int, std::map<int, bool>> across; /* interface part to the cell parts it borders */
    for (int s2 = 0; s2 < (int)skins.size(); s2++)
    {
        const Skin& k = skins[(size_t)s2];
        std::vector<int> key(k.nodes, k.nodes + k.n);
        std::sort(key.begin(), key.end());
        // An interface element that lies on no cell face is left out without an error.
        auto it = open.find(key);
        if (it == open.end())
            continue;
        covers[(size_t)it->second].push_back(s2);
        across[k.part][partOfCell[(size_t)faces[(size_t)it->second].owner]] = true;
    }
    // An interface part that borders several cell parts is split into one zone per cell part, so
    // its zone names need the cell part added to stay apart.
    auto spread = [&](int part) { return across[part].size() > 1; };
    std::map<std::string, int> zoneOfKey;
    for (size_t f = 0; f < faces.size(); f++)
    {
        const Face& fc = faces[f];
        const std::vector<int>& cv = covers[f];
        int a = partOfCell[(size_t)fc.owner], b = fc.other ? partOfCell[(size_t)fc.other] : 0;
        // Counts what meets the face besides its owner. Up to 2 is accepted, and 3 only as a
        // neighbouring cell with two interface elements. Three interface elements on a boundary
        // face are improper, and a neighbour with three makes 4, which is excessive.
        int total = (fc.other ? 1 : 0) + (int)cv.size();
        if (total > 3 || (total == 3 && (cv.size() != 2 || !fc.other)))
        {
            char text[80];
            snprintf(text, sizeof text, "%s, element= %d",
                     total > 3 ? "Excessive adjacency" : "Improper solid interface",
                     indexOfCell[(size_t)fc.owner]);
            report(w, "vis_FLUENTLwtInit", SYS_ERROR_OPERATION, text);
            t->failed = true;
            return false;
        }
        char key[96], name[256];
        int kind = 3, zid = 0;
        // A bare boundary face becomes part of a default wall for its cell part; kind keeps its 3
        // and the zone id its 0.
        if (!fc.other && cv.empty())
        {
            snprintf(key, sizeof key, "3 %d 0 0", a);
            snprintf(name, sizeof name, "wall default_exterior-%d", a);
        }
        else if (!fc.other)
        {
            // With two interface elements on a boundary face the last decides the kind and the
            // first gives the name and the id. Kind 0 is written as a wall.
            const Skin& judge = skins[(size_t)cv.back()];
            const Skin& named = skins[(size_t)cv.front()];
            kind = judge.kind ? judge.kind : 3;
            snprintf(key, sizeof key, "%d %d %d %d", kind, judge.part, a,
                     cv.size() > 1 ? named.part : 0);
            std::string n = std::string(kindOf(kind).word) + " " + pname[named.part];
            if (spread(judge.part))
                n += "-" + pname[a];
            snprintf(name, sizeof name, "%s", n.c_str());
            zid = named.part;
        }
        else
        {
            // Ordering the two parts makes a face between parts 2 and 5 fall in the same zone
            // whichever of them owns it.
            int hi = std::max(a, b), lo = std::min(a, b);
            zid = a;
            if (!cv.empty())
            {
                const Skin& k = skins[(size_t)cv.back()];
                kind = 14;
                snprintf(key, sizeof key, "14 %d %d %d", hi, lo, k.part);
                snprintf(name, sizeof name, "interior interface-%s", pname[k.part].c_str());
            }
            else
            {
                kind = 2;
                snprintf(key, sizeof key, "2 %d %d 0", hi, lo);
                if (hi == lo)
                    snprintf(name, sizeof name, "interior default_interior-%d", hi);
                else
                    snprintf(name, sizeof name, "interior interface-%d-%d", hi, lo);
            }
        }
        auto it = zoneOfKey.find(key);
        // The type is the node count up to 4, and 5 for larger polygons.
        int ftype = fc.n == 2 ? 2 : fc.n == 3 ? 3 : fc.n == 4 ? 4 : 5;
        if (it == zoneOfKey.end())
        {
            FaceZone z;
            z.key = key;
            z.name = name;
            z.btype = kindOf(kind).code;
            z.ftype = ftype;
            z.id = zid;
            it = zoneOfKey.emplace(key, (int)t->fzones.size()).first;
            t->fzones.push_back(z);
        }
        FaceZone& z = t->fzones[(size_t)it->second];
        // A zone with faces of different types is marked 0, and its faces are then written with
        // their own node counts.
        if (z.ftype != ftype)
            z.ftype = 0;
        z.faces.push_back((int)f);
    }
    return true;
}

/* face output order: zone by zone; a shared face has its nodes in the
   owner's order with the neighbour first, a boundary face turned round.
   An edge of a plane mesh runs the other way: against its owner when
   shared, in its cell's order on the boundary, so that a reader that
   takes the first cell to the edge's right sees every cell the same way
   up. */
void orderFaces(vis_FLUENTLwtTables* t, const std::vector<Face>& faces)
{
    int nf = 1;
    for (FaceZone& z : t->fzones)
    {
        z.first = nf;
        z.count = (int)z.faces.size();
        for (int f : z.faces)
        {
            Face fc = faces[(size_t)f];
            Face out = fc;
            if (fc.other)
            {
                // The node order stays as the owner saw it; only the two cells change places.
                out.owner = fc.other;
                out.other = fc.owner;
                if (fc.n == 2)
                    std::swap(out.nodes[0], out.nodes[1]);
            }
            else
            {
                // Keeps the first node and reverses the rest: 1 2 3 4 becomes 1 4 3 2. An edge has
                // nothing to turn here and keeps its cell's order.
                if (fc.n > 2)
                    for (int i = 1; i < fc.n; i++)
                        out.nodes[i] = fc.nodes[fc.n - i];
                out.other = 0;
            }
            t->faces.push_back(out);
        }
        nf += z.count;
    }
}

void build(vis_FLUENTLwt* w, vis_Model* model)
{
    // The tables are emptied first, so nothing of an earlier model remains. They count as built
    // even if a later step fails, which keeps vis_FLUENTLwtWriteModel from trying again.
    vis_FLUENTLwtTables* t = w->t;
    *t = vis_FLUENTLwtTables();
    t->built = true;
    Gathered g;
    if (model)
        vis_ModelGetObject(model, 2080, (void**)&g.con);
    if (!g.con)
    {
        report(w, "vis_FLUENTLwtInit", SYS_ERROR_NULLOBJECT, "GridFun");
        return;
    }
    int ne = 0;
    vis_ConnectNumber(g.con, 1, &g.nn);
    vis_ConnectNumber(g.con, 4, &ne);
    g.equiv.assign((size_t)g.nn + 1, 0);
    int maxnode = 0;
    vis_ConnectMaxElemNode(g.con, &maxnode);
    std::vector<int> ix((size_t)std::max(maxnode, 27) + 1);
    for (int e = 1; e <= ne; e++)
        gatherElement(e, ix, g);
    // A model without usable cells is no error yet; the tables stay empty and
    // vis_FLUENTLwtWriteModel reports it.
    if (g.cells.empty())
        return;
    // The order of these steps is fixed. Names need the final parts, the orientation test reads
    // the renumbered coordinates, and the faces need cells that are already turned.
    moveSkinsOutOfCellParts(g, settleParts(g));
    nameParts(g);
    renumberNodes(t, g);
    orientCells(t, g.cells);
    const int next = makeCellZones(t, g.cells, g.pname);
    // Copied only now, because the face steps read the ids and types that were just set.
    t->cells = g.cells;
    std::vector<Face> faces;
    FaceIndex open;
    if (!collectFaces(w, t, faces, open))
        return;
    if (!makeFaceZones(w, t, g, faces, open, next))
        return;
    orderFaces(t, faces);
}

vis_FLUENTLwtTables* tab(vis_FLUENTLwt* w)
{
    return w->t;
}
} // namespace vis_fluentlwtimpl

using namespace vis_fluentlwtimpl;

vis_FLUENTLwt* vis_FLUENTLwtBegin(void)
{
    vis_FLUENTLwt* w = (vis_FLUENTLwt*)vut_mallocMem(sizeof(vis_FLUENTLwt));
    if (!w)
    {
        vut_reportError("FLUENTLwt", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vis_FLUENTLwtInitObj(w);
    // The only thing that can fail inside vis_FLUENTLwtInitObj is the allocation of the tables, so
    // there is nothing but the object itself to give back.
    if (!w->t)
    {
        vut_freeMem(w);
        vut_reportError("FLUENTLwt", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    return w;
}

// Meant for a fresh object or one after vis_FLUENTLwtTermObj: it overwrites the table pointer
// without looking at it.
void vis_FLUENTLwtInitObj(vis_FLUENTLwt* w)
{
    w->ierr = 0;
    w->t = new (std::nothrow) vis_FLUENTLwtTables;
}

void vis_FLUENTLwtTermObj(vis_FLUENTLwt* w)
{
    delete w->t;
    w->t = NULL;
}

void vis_FLUENTLwtEnd(vis_FLUENTLwt* w)
{
    if (!w)
        return;
    vis_FLUENTLwtTermObj(w);
    vut_freeMem(w);
}

// Returns the stored code and resets it to 0, so a second call in a row gives 0.
int vis_FLUENTLwtError(vis_FLUENTLwt* w)
{
    int e = w->ierr;
    w->ierr = 0;
    return e;
}

void vis_FLUENTLwtInit(vis_FLUENTLwt* w, vis_Model* model)
{
    build(w, model);
}

// The built flag goes back to false too, so the next vis_FLUENTLwtWriteModel builds the tables
// again.
void vis_FLUENTLwtClear(vis_FLUENTLwt* w)
{
    if (w->t)
        *w->t = vis_FLUENTLwtTables();
}

// Clearing the tables at the end gives their memory back but leaves the error code, which the
// caller can still read.
void vis_FLUENTLwtWrite(vis_FLUENTLwt* w, vis_Model* model, const char* path)
{
    vis_FLUENTLwtInit(w, model);
    vis_FLUENTLwtWriteModel(w, model, path);
    vis_FLUENTLwtClear(w);
}

void vis_FLUENTLwtWriteModel(vis_FLUENTLwt* w, vis_Model* model, const char* path)
{
    vis_FLUENTLwtTables* t = w->t;
    // Tables that are already built are used as they are, and model is then not looked at. A
    // changed model needs vis_FLUENTLwtInit first.
    if (!t->built)
        build(w, model);
    if (t->failed)
        return; /* cells without faces are no mesh: leave no file */
    int ncell = (int)t->cells.size(), nnode = (int)t->xyz.size() / 3;
    if (nnode == 0 || ncell == 0)
    {
        report(w, "vis_FLUENTLwtWriteModel", SYS_ERROR_OPERATION, "No nodes or cells defined");
        return;
    }
    FILE* f = fopen(path ? path : "", "w");
    if (!f)
    {
        char text[1100];
        snprintf(text, sizeof text, "path= %s", path ? path : "");
        report(w, "vis_FLUENTLwtWriteModel", SYS_ERROR_FILE, text);
        return;
    }
    int dim = t->dim;
    char version[128];
    vut_versionText(version);
    fprintf(f, "(0 \"%s\")\n(0 \"Grid:\")\n\n(0 \"Dimensions:\")\n(2 %d)\n\n", version, dim);
    // Counts are in hexadecimal, the dimension is decimal: 26 cells are written as 1a.
    fprintf(f, "(12 (0 1 %x 0))\n(13 (0 1 %x 0))\n(10 (0 1 %x 0 %d))\n\n", ncell,
            (unsigned)t->faces.size(), nnode, dim);
    int nz = (int)t->czones.size();
    for (int i = 0; i < nz; i++)
    {
        const CellZone& z = t->czones[(size_t)i];
        int last = z.first + z.count - 1;
        // When all cells share a type the header says it all. A mixed zone has 0 there and lists
        // the type of each cell, ten to a line.
        if (z.ctype)
            fprintf(f, "(12 (%x %x %x %x %x))\n", i + 1, z.first, last, z.ztype, z.ctype);
        else
        {
            fprintf(f, "(12 (%x %x %x %x %x)(\n", i + 1, z.first, last, z.ztype, 0);
            int k = 0;
            for (int c : z.cells)
            {
                fprintf(f, "%d ", t->cells[(size_t)c].ftype);
                if (++k % 10 == 0 || k == z.count)
                    fprintf(f, "\n");
            }
            fprintf(f, "))\n");
        }
        fprintf(f, "\n");
    }
    for (int i = 0; i < (int)t->fzones.size(); i++)
    {
        const FaceZone& z = t->fzones[(size_t)i];
        // Face zones are numbered on after the cell zones: with 2 cell zones the first face zone
        // is 3.
        fprintf(f, "(13 (%x %x %x %x %x)(\n", i + 1 + nz, z.first, z.first + z.count - 1, z.btype,
                z.ftype);
        for (int k = 0; k < z.count; k++)
        {
            const Face& fc = t->faces[(size_t)(z.first - 1 + k)];
            // Without one fixed node count in the header, each face has to begin with its own. A
            // quadrilateral then reads 4, its four nodes and its two cells.
            if (z.ftype == 0 || z.ftype == 5)
                fprintf(f, "%x ", fc.n);
            for (int i2 = 0; i2 < fc.n; i2++)
                fprintf(f, "%x ", fc.nodes[i2]);
            /* the closing parentheses on a line of their own, as readers
               that take the body line by line expect */
            fprintf(f, "%x %x\n%s", fc.owner, fc.other, k + 1 < z.count ? "" : "))\n");
        }
    }
    std::vector<double> xyz((size_t)nnode * (size_t)dim);
    vis_FLUENTLwtCoords(w, xyz.data());
    fprintf(f, "\n(10 (1 1 %x 1 %d)(\n", nnode, dim);
    for (int k = 0; k < nnode; k++)
    {
        const double* p = &xyz[(size_t)k * (size_t)dim];
        if (dim == 2)
            fprintf(f, "%16.9e %16.9e", p[0], p[1]);
        else
            fprintf(f, "%16.9e %16.9e %16.9e", p[0], p[1], p[2]);
        fprintf(f, k + 1 < nnode ? "\n" : "\n))\n");
    }
    // The zone numbers match those above but are decimal here: the zone headed a in its face
    // section is 10 in this list.
    fprintf(f, "\n(0 \"Zones:\")\n");
    for (int i = 0; i < nz; i++)
        fprintf(f, "(45 (%d %s)())\n", i + 1, t->czones[(size_t)i].name.c_str());
    for (int i = 0; i < (int)t->fzones.size(); i++)
        fprintf(f, "(45 (%d %s)())\n", i + 1 + nz, t->fzones[(size_t)i].name.c_str());
    /* a write that failed on the way (a full disk) shows in the error flag
       or at the close: an error, not a mesh file */
    const bool bad = ferror(f) != 0;
    if (fclose(f) != 0 || bad)
    {
        char text[1100];
        snprintf(text, sizeof text, "path= %s", path ? path : "");
        report(w, "vis_FLUENTLwtWriteModel", SYS_ERROR_FILE, text);
    }
}

void vis_FLUENTLwtGetDimension(vis_FLUENTLwt* w, int* dim)
{
    *dim = w->t->dim;
}

void vis_FLUENTLwtGetNumbers(vis_FLUENTLwt* w, int* cells, int* faces, int* nodes)
{
    *cells = (int)w->t->cells.size();
    *faces = (int)w->t->faces.size();
    *nodes = (int)w->t->xyz.size() / 3;
}

void vis_FLUENTLwtNumCellZones(vis_FLUENTLwt* w, int* n)
{
    *n = (int)w->t->czones.size();
}

// zone counts from 1 and is not checked here, so callers must keep it within the zone count, as
// cellZoneOk does for the library functions.
void vis_FLUENTLwtCellZoneParam(vis_FLUENTLwt* w, int zone, int* first, int* last, int* type,
                                int* elemtype)
{
    const CellZone& z = w->t->czones[(size_t)zone - 1];
    *first = z.first;
    *last = z.first + z.count - 1;
    *type = z.ztype;
    *elemtype = z.ctype;
}

void vis_FLUENTLwtCellZoneType(vis_FLUENTLwt* w, int zone, int* types)
{
    const CellZone& z = w->t->czones[(size_t)zone - 1];
    for (size_t k = 0; k < z.cells.size(); k++)
        types[k] = w->t->cells[(size_t)z.cells[k]].ftype;
}

void vis_FLUENTLwtCellZoneElems(vis_FLUENTLwt* w, int zone, int* elems)
{
    const CellZone& z = w->t->czones[(size_t)zone - 1];
    for (size_t k = 0; k < z.cells.size(); k++)
        elems[k] = w->t->cells[(size_t)z.cells[k]].elem;
}

void vis_FLUENTLwtCellZoneName(vis_FLUENTLwt* w, int zone, char* name)
{
    strcpy(name, w->t->czones[(size_t)zone - 1].name.c_str());
}

// Gives the number of the part behind the zone. It can differ from the zone's number in the file,
// which follows its position.
void vis_FLUENTLwtCellZoneId(vis_FLUENTLwt* w, int zone, int* id)
{
    *id = w->t->czones[(size_t)zone - 1].part;
}

void vis_FLUENTLwtNumFaceZones(vis_FLUENTLwt* w, int* n)
{
    *n = (int)w->t->fzones.size();
}

void vis_FLUENTLwtFaceZoneParam(vis_FLUENTLwt* w, int zone, int* first, int* last, int* btype,
                                int* facetype)
{
    const FaceZone& z = w->t->fzones[(size_t)zone - 1];
    *first = z.first;
    *last = z.first + z.count - 1;
    *btype = z.btype;
    *facetype = z.ftype;
}

// Fills one node count per face, in the order in which vis_FLUENTLwtFaceZone lists the nodes;
// their sum is the length its nodes array needs.
void vis_FLUENTLwtFaceZoneType(vis_FLUENTLwt* w, int zone, int* counts)
{
    const FaceZone& z = w->t->fzones[(size_t)zone - 1];
    for (int k = 0; k < z.count; k++)
        counts[k] = w->t->faces[(size_t)(z.first - 1 + k)].n;
}

void vis_FLUENTLwtFaceZone(vis_FLUENTLwt* w, int zone, int* nodes, int* c0, int* c1)
{
    const FaceZone& z = w->t->fzones[(size_t)zone - 1];
    int at = 0;
    for (int k = 0; k < z.count; k++)
    {
        const Face& fc = w->t->faces[(size_t)(z.first - 1 + k)];
        for (int i = 0; i < fc.n; i++)
            nodes[at++] = fc.nodes[i];
        c0[k] = fc.owner;
        c1[k] = fc.other;
    }
}

void vis_FLUENTLwtFaceZoneName(vis_FLUENTLwt* w, int zone, char* name)
{
    strcpy(name, w->t->fzones[(size_t)zone - 1].name.c_str());
}

// A default wall has id 0, a boundary zone made by interface elements has their part, and a zone
// of shared faces has the cell part that owned its first face.
void vis_FLUENTLwtFaceZoneId(vis_FLUENTLwt* w, int zone, int* id)
{
    *id = w->t->fzones[(size_t)zone - 1].id;
}

// Fills dim values per node, so the array must hold nodes times dim: 2 each in a plane mesh, 3
// otherwise.
void vis_FLUENTLwtCoords(vis_FLUENTLwt* w, double* xyz)
{
    const vis_FLUENTLwtTables* t = w->t;
    int n = (int)t->xyz.size() / 3;
    // A plane mesh with every y at 0 and some z not 0 lies in x and z. Its z then takes the second
    // place, so the node (2, 0, 5) is written as 2 5.
    bool xz = t->dim == 2 && t->ynonzero == 0 && t->znonzero > 0;
    for (int k = 0; k < n; k++)
    {
        const double* p = &t->xyz[(size_t)k * 3];
        if (t->dim == 3)
        {
            xyz[3 * k] = p[0];
            xyz[3 * k + 1] = p[1];
            xyz[3 * k + 2] = p[2];
        }
        else
        {
            xyz[2 * k] = p[0];
            xyz[2 * k + 1] = xz ? p[2] : p[1];
        }
    }
}

// Returns -1 when no writer could be made, otherwise the last error of the write, which is 0 on
// success. The code must be read before the writer is freed.
int vis_ModelWriteFluent(vis_Model* model, const char* path)
{
    vis_FLUENTLwt* fw = vis_FLUENTLwtBegin();
    if (!fw)
        return -1;
    vis_FLUENTLwtWrite(fw, model, path);
    int code = vis_FLUENTLwtError(fw);
    vis_FLUENTLwtEnd(fw);
    return code;
}
