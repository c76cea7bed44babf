/* vdm_nash5tab.cpp - the result rows of the NASTRAN HDF5 input, grouped by
 * the layout of their datasets so that one reading serves each group. */
#include <iterator>
#include "vdm_nash5tab.h"

#include <string.h>

#include <deque>
#include <initializer_list>
#include <string>

namespace vdm_nash5tab
{
using Values = std::initializer_list<const char*>;
using Map = std::initializer_list<int>;

vdm_NASH5Row base(const char* path, const char* prefix, int loc, int nval, Values values)
{
    vdm_NASH5Row r{};
    r.path = path;
    r.cls = 1;
    r.prefix = prefix;
    r.loc = loc;
    r.nval = nval;
    r.kind = 1;
    r.id = loc == 1 ? "ID" : "EID";
    r.values = values;
    memset(r.map, -1, sizeof r.map);
    /* in the order of the values, unless a layout says otherwise */
    for (int n = 0; n < 2; n++)
        for (int k = 0; k < nval && k < 8; k++)
            r.map[n][k] = (signed char)k;
    return r;
}

void setMap(vdm_NASH5Row& r, int n, Map m)
{
    int k = 0;
    for (int v : m)
        r.map[n][k++] = (signed char)v;
    for (; k < 8; k++)
        r.map[n][k] = -1;
}

/* a name kept as long as the table: base and suffix joined */
const char* kept(const std::string& base, const char* suffix = "")
{
    static std::deque<std::string> names;
    names.push_back(base + suffix);
    return names.back().c_str();
}

/* the members of complex part 1 or 3: the real members' names with "R" or
   "I" after them; those of real data as they stand */
std::vector<const char*> parted(Values values, int part)
{
    std::vector<const char*> out;
    for (const char* v : values)
        out.push_back(part == 0 ? v : kept(v, part == 1 ? "R" : "I"));
    return out;
}

struct Table
{
    std::vector<vdm_NASH5Row> rows;

    vdm_NASH5Row& add(const vdm_NASH5Row& r)
    {
        rows.push_back(r);
        return rows.back();
    }

    /* a nodal quantity in both schema layouts: one member per component
       from new, one VALUE array member before */
    void nodal(const char* path, const char* prefix, const char* qual, int64_t fresh, int64_t old)
    {
        vdm_NASH5Row r = base(path, prefix, 1, 6, {"X", "Y", "Z", "RX", "RY", "RZ"});
        r.qual[0] = qual;
        r.low = fresh;
        add(r);
        r.values = {"VALUE"};
        r.low = 20160;
        r.high = old;
        add(r);
    }

    /* the complex parts of a nodal quantity, one member per component and
       part in every schema version */
    void nodalComplex(const char* path, const char* prefix, const char* qual)
    {
        for (int part : {1, 3})
        {
            vdm_NASH5Row& r = add(base(path, prefix, 1, 6, {}));
            r.values = parted({"X", "Y", "Z", "RX", "RY", "RZ"}, part);
            r.qual[0] = qual;
            r.part = part;
        }
    }

    /* a heat-transfer quantity of one value per grid, from one member */
    void heat(const char* path, const char* prefix, const char* value, int64_t low, int64_t high)
    {
        vdm_NASH5Row& r = add(base(path, prefix, 1, 1, {value}));
        r.cls = 2;
        r.low = low;
        r.high = high;
    }

    /* stresses or strains of a shell at its two fibres: at the element, or
       at its corners, where each value is an array whose first value is
       the centre (the midside nodes of a quadratic shell are completed
       from the corners) */
    void fibres(const char* path, const char* prefix, bool corners, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, prefix, corners ? 5 : 4, 6, {}));
        r.values = parted({"X1", "Y1", "XY1", "X2", "Y2", "XY2"}, part);
        r.part = part;
        int w = corners ? 5 : 1, c = corners ? 1 : 0;
        setMap(r, 0, {c, w + c, -1, 2 * w + c, -1, -1});
        setMap(r, 1, {2 * c, w + 2 * c, -1, 2 * w + 2 * c, -1, -1});
        r.group = 2;
        r.nsect = 2;
        r.sstride = 3 * w;
        r.pstride = c;
        r.arrays = corners ? w : 0;
        r.npos = corners ? 4 : 0;
    }

    /* a solid at its centre, the first of each array; the components are
       in the element's material system and turned into the basic one */
    void solid(const char* path, const char* prefix, int points, int code, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, prefix, 4, 6, {}));
        r.values = parted({"X", "Y", "Z", "TXY", "TYZ", "TZX"}, part);
        r.part = part;
        for (int n = 0; n < 2; n++)
            for (int k = 0; k < 6; k++)
                r.map[n][k] = (signed char)(k * points);
        r.arrays = points;
        r.nsect = 1;
        r.solid = code;
    }

    /* a bar's four stress points at each end, the axial value added */
    void bar(const char* path, const char* prefix, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, prefix, 5, 6, {}));
        r.values = parted({"X1A", "X2A", "X3A", "X4A", "AX", "X1B", "X2B", "X3B", "X4B"}, part);
        r.part = part;
        setMap(r, 0, {0, -1, -1, -1, -1, -1});
        setMap(r, 1, {5, -1, -1, -1, -1, -1});
        r.nsect = 4;
        r.sstride = 1;
        r.npos = 2;
        r.bar = 1;
    }

    /* a bar's margins of safety, given as safety factors at both ends */
    void margins(const char* path)
    {
        static const char* const kinds[2][2] = {{"TENS", "MST"}, {"COMP", "MSC"}};
        for (const auto& k : kinds)
        {
            vdm_NASH5Row& r = add(base(path, "SAFE_FACT", 5, 1, {k[1]}));
            r.qual[0] = k[0];
            r.npos = 2;
            r.bar = 2;
        }
    }

    /* a rod's axial value and its torsion; complex rows in two parts */
    void rod(const char* path, const char* prefix, bool cplx)
    {
        // The parts live in arrays of their own: the lists of a conditional
        // would be gone before the loop reads them.
        static const int kComplexParts[] = {1, 3};
        static const int kRealParts[] = {0};
        const int* first = cplx ? kComplexParts : kRealParts;
        const int* last = cplx ? std::end(kComplexParts) : std::end(kRealParts);
        for (const int* p = first; p != last; ++p)
        {
            const int part = *p;
            const char* axial = part == 0 ? "A" : part == 1 ? "ASR" : "ASI";
            const char* torsion = part == 0 ? "T" : part == 1 ? "TSR" : "TSI";
            vdm_NASH5Row& a = add(base(path, prefix, 4, 6, {axial}));
            setMap(a, 0, {0, -1, -1, -1, -1, -1});
            a.part = part;
            vdm_NASH5Row& t = add(base(path, prefix, 4, 1, {torsion}));
            t.qual[0] = "TORSION";
            t.part = part;
        }
    }

    /* one value of each element */
    void scalar(const char* path, const char* prefix, const char* value, const char* id = "EID",
                int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, prefix, 4, 1, {}));
        r.values = parted({value}, part);
        r.id = id;
        r.part = part;
    }

    /* plies of a composite shell: in-plane values at each ply and the
       interlaminar shears between plies */
    void plies(const char* path, const char* prefix, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, prefix, 4, 6, {}));
        r.values = parted({"X1", "Y1", "T1"}, part);
        setMap(r, 0, {0, 1, -1, 2, -1, -1});
        r.qual[0] = "PLY";
        r.second = "PLY";
        r.group = 1;
        r.part = part;
        vdm_NASH5Row& l = add(base(path, prefix, 4, 6, {}));
        l.values = parted({"L1", "L2"}, part);
        setMap(l, 0, {-1, -1, -1, -1, 1, 0});
        l.qual[0] = "INTERLAMINAR";
        l.second = "PLY";
        l.group = 1;
        l.part = part;
    }

    /* membrane forces, moments and shears of a shell */
    /* at the element, or at the corners as arrays whose first value is
       the centre */
    void shellForces(const char* path, bool corners, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, "SFM", corners ? 5 : 4, 8, {}));
        r.values = parted({"MX", "MY", "MXY", "BMX", "BMY", "BMXY", "TX", "TY"}, part);
        r.part = part;
        if (!corners)
            return;
        for (int n = 0; n < 2; n++)
            for (int k = 0; k < 8; k++)
                r.map[n][k] = (signed char)(5 * k + 1 + n);
        r.arrays = 5;
        r.pstride = 1;
        r.npos = 4;
    }

    /* a bar's forces at its two ends: axial force, shears, torque and the
       bending moments of each end, in the kit's order */
    void barForces(const char* path, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, "SFM", 5, 8, {}));
        r.values = parted({"BM1A", "BM2A", "BM1B", "BM2B", "TS1", "TS2", "AF", "TRQ"}, part);
        r.part = part;
        setMap(r, 0, {6, 1, 0, 7, 4, 5, -1, -1});
        setMap(r, 1, {6, 3, 2, 7, 4, 5, -1, -1});
        r.npos = 2;
    }

    /* a rod's axial force and torque */
    void rodForces(const char* path, int part = 0)
    {
        vdm_NASH5Row& r = add(base(path, "SFM", 4, 8, {}));
        r.values = parted({"AF", "TRQ"}, part);
        r.part = part;
        setMap(r, 0, {0, -1, -1, 1, -1, -1, -1, -1});
    }
};

std::vector<vdm_NASH5Row> build()
{
    Table t;
    t.nodal("DISPLACEMENT", "D", nullptr, 20170, 20170);
    t.nodal("EIGENVECTOR", "D", nullptr, 20170, 20170);
    t.nodal("VELOCITY", "V", nullptr, 20170, 20170);
    t.nodal("ACCELERATION", "A", nullptr, 20170, 20170);
    t.nodal("SPC_FORCE", "R", nullptr, 20170, 20170);
    t.nodal("APPLIED_LOAD", "XF", nullptr, 20170, 20170);
    /* the newer MPC force layout came a version later than the others */
    t.nodal("MPC_FORCE", "R", "MPC", 20180, 20170);
    t.nodalComplex("DISPLACEMENT_CPLX", "D", nullptr);
    t.nodalComplex("EIGENVECTOR_CPLX", "D", nullptr);
    t.nodalComplex("VELOCITY_CPLX", "V", nullptr);
    t.nodalComplex("ACCELERATION_CPLX", "A", nullptr);
    t.nodalComplex("SPC_FORCE_CPLX", "R", nullptr);
    t.nodalComplex("APPLIED_LOAD_CPLX", "XF", nullptr);
    t.nodalComplex("MPC_FORCE_CPLX", "R", "MPC");
    /* heat transfer: temperatures, and the applied heat flows in the older
       layout or, like the MPC forces, from a version later in the newer */
    t.heat("VELOCITY", "H", "X", 0, 0);
    t.heat("TEMPERATURE", "TEMP", "VALUE", 0, 0);
    t.heat("APPLIED_LOAD", "XF_HEAT_FLOW", "VALUE", 20160, 20170);
    t.heat("APPLIED_LOAD", "XF_HEAT_FLOW", "X", 20180, 0);

    struct Group
    {
        const char* group;
        const char* prefix;
        int sign;
    };
    static const char* const shells[] = {"QUAD4", "TRIA3", "QUADR", "TRIAR", "QUAD8", "TRIA6"};
    auto path = [&](const char* group, const std::string& name)
    { return kept(std::string(group) + "/" + name); };
    for (const Group& g : {Group{"STRESS", "S", 1}, Group{"STRAIN", "E", -1}})
    {
        for (const char* s : shells)
        {
            t.fibres(path(g.group, s), g.prefix, false);
            t.plies(path(g.group, std::string(s) + "_COMP"), g.prefix);
            /* complex parts: the members of each with "R" or "I" after them */
            for (int part : {1, 3})
            {
                t.fibres(path(g.group, std::string(s) + "_CPLX"), g.prefix, false, part);
                t.plies(path(g.group, std::string(s) + "_COMP_CPLX"), g.prefix, part);
            }
        }
        struct Solid
        {
            const char* name;
            int points, code;
        };
        for (const Solid& so : {Solid{"TETRA", 5, 39}, Solid{"PENTA", 7, 68}, Solid{"HEXA", 9, 67}})
        {
            t.solid(path(g.group, so.name), g.prefix, so.points, so.code * g.sign);
            for (int part : {1, 3})
                t.solid(path(g.group, std::string(so.name) + "_CPLX"), g.prefix, so.points,
                        so.code * g.sign, part);
        }
        t.fibres(path(g.group, "QUAD_CN"), g.prefix, true);
        t.bar(path(g.group, "BAR"), g.prefix);
        for (int part : {1, 3})
        {
            t.fibres(path(g.group, "QUAD_CN_CPLX"), g.prefix, true, part);
            t.bar(path(g.group, "BAR_CPLX"), g.prefix, part);
        }
        for (const char* r : {"ROD", "CONROD", "TUBE"})
        {
            t.rod(path(g.group, r), g.prefix, false);
            t.rod(path(g.group, std::string(r) + "_CPLX"), g.prefix, true);
        }
        for (const char* e : {"ELAS1", "ELAS2", "ELAS3", "ELAS4"})
        {
            t.scalar(path(g.group, e), g.prefix, "S");
            for (int part : {1, 3})
                t.scalar(path(g.group, std::string(e) + "_CPLX"), g.prefix, "S", "EID", part);
        }
    }
    t.margins("STRESS/BAR");

    for (const char* s : shells)
    {
        t.shellForces(path("ELEMENT_FORCE", s), false);
        for (int part : {1, 3})
            t.shellForces(path("ELEMENT_FORCE", std::string(s) + "_CPLX"), false, part);
    }
    t.shellForces("ELEMENT_FORCE/QUAD4_CN", true);
    t.barForces("ELEMENT_FORCE/BAR");
    for (const char* r : {"ROD", "CONROD", "TUBE"})
        t.rodForces(path("ELEMENT_FORCE", r));
    for (const char* e : {"ELAS1", "ELAS2", "ELAS3", "ELAS4"})
        t.scalar(path("ELEMENT_FORCE", e), "SF", "F");
    for (int part : {1, 3})
    {
        /* the corners of every quadrilateral kind as QUAD4_CN has them */
        for (const char* c : {"QUAD4_CN_CPLX", "QUADR_CN_CPLX", "QUAD_CN_CPLX"})
            t.shellForces(path("ELEMENT_FORCE", c), true, part);
        t.barForces("ELEMENT_FORCE/BAR_CPLX", part);
        for (const char* r : {"ROD_CPLX", "CONROD_CPLX", "TUBE_CPLX"})
            t.rodForces(path("ELEMENT_FORCE", r), part);
        for (const char* e : {"ELAS1_CPLX", "ELAS2_CPLX", "ELAS3_CPLX", "ELAS4_CPLX"})
            t.scalar(path("ELEMENT_FORCE", e), "SF", "F", "EID", part);
    }

    /* energies by element: the file's total row is passed over */
    for (const char* e : {"STRAIN_ELEM", "KINETIC_ELEM"})
    {
        bool strain = e[0] == 'S';
        const char* p = path("ENERGY", e);
        t.scalar(p, strain ? "SE" : "KE", "ENERGY", "ID");
        t.scalar(p, strain ? "SE_PERCENT" : "KE_PERCENT", "PCT", "ID");
        t.scalar(p, strain ? "SE_DENSITY" : "KE_DENSITY", "DEN", "ID");
    }

    /* the forces on each grid from each element holding it */
    vdm_NASH5Row& gpf =
        t.add(base("GRID_FORCE", "EN_FORC", 5, 6, {"F1", "F2", "F3", "M1", "M2", "M3"}));
    gpf.kind = 2;
    gpf.second = "ID";
    return t.rows;
}

/* the numbers that tell two rows of one quantity apart, but for their
   complex part and values */
bool partners(const vdm_NASH5Row& a, const vdm_NASH5Row& b)
{
    auto same = [](const char* x, const char* y)
    { return x == y || (x && y && strcmp(x, y) == 0); };
    return same(a.path, b.path) && a.cls == b.cls && same(a.prefix, b.prefix) &&
           same(a.qual[0], b.qual[0]) && same(a.qual[1], b.qual[1]) && a.loc == b.loc &&
           a.nval == b.nval && a.kind == b.kind && a.nsect == b.nsect && a.solid == b.solid &&
           a.bar == b.bar && a.low == b.low && a.high == b.high &&
           a.values.size() == b.values.size();
}
} // namespace vdm_nash5tab

const std::vector<vdm_NASH5Row>& vdm_NASH5ResultRows(void)
{
    static const std::vector<vdm_NASH5Row> rows = vdm_nash5tab::build();
    return rows;
}

std::vector<vdm_NASH5Row> vdm_NASH5MergedRows(const std::vector<vdm_NASH5Row>& rows)
{
    std::vector<vdm_NASH5Row> out;
    for (const vdm_NASH5Row& r : rows)
    {
        if (r.part == 3)
        {
            bool joined = false;
            for (const vdm_NASH5Row& q : rows)
                joined = joined || (q.part == 1 && vdm_nash5tab::partners(q, r));
            if (joined)
                continue;
        }
        if (r.part != 1)
        {
            out.push_back(r);
            continue;
        }
        const vdm_NASH5Row* im = nullptr;
        for (const vdm_NASH5Row& q : rows)
            if (q.part == 3 && vdm_nash5tab::partners(r, q))
                im = &q;
        vdm_NASH5Row m = r;
        if (im)
        {
            m.part = 5;
            m.nreal = (int)r.values.size() * (r.arrays ? r.arrays : 1);
            m.values.insert(m.values.end(), im->values.begin(), im->values.end());
        }
        out.push_back(m);
    }
    return out;
}
