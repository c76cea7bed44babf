/* vdm_nasxdb.cpp - NASTRAN XDB databases: the three directory passes of the
 * open, the model tables and the result tables. */
#include "vdm_nasxdb.h"

#include "vdm_naslib.h"
#include "vdm_naslib_impl.h"
#include "vdm_nasxdbtab.h"
#include "vdm_xdbio.h"
#include "vdm_resultdef.h"
#include "vdm_describe.h"
#include "vdm_nametab.h"
#include "vdm_nasop2xform.h"
#include "vdm_nasop2grid.h"
#include "vdm_auxtab.h"
#include "vdm_gather.h"

#include <array>
#include <set>

#include "vis_mprop.h"
#include "vis_gprop.h"
#include "vis_midside.h"
#include "vsy_cvect.h"
#include "vut_matrix.h"

#include <math.h>
#include <stdarg.h>

namespace vdm_nasxdb_detail
{
/* where a result dataset's values lie: the directory entries (word and
   page) of the tables that hold them, the row that tells how */
struct Loc
{
    struct Part
    {
        int64_t word, page;
        int row;
    };
    std::vector<Part> parts;
    int step = 0;
    int ncomp = 0;
    bool element = false, elemnode = false;
    int part = 0;
    int subcase = 0;
    /* section words by element index (empty: one section each), and from
       them the first value of each element */
    std::vector<int> sect;
    std::vector<int64_t> first;
    /* layer numbers by element index, of layered rows */
    std::vector<std::vector<int>> lays;
};

/* a further record of an element (negative entity): its link to the
   next, and its words from 1 */
struct Side
{
    int link = 0;
    std::vector<float> words;
};

struct Subcase
{
    char title[129] = "", subtitle[129] = "", label[129] = "";
};

struct Pool
{
    int next = 0;
    std::vector<int> grids;
};

struct Ext
{
    int next = 0;
    std::vector<int> mids;
    std::vector<double> t, theta;
};
} // namespace vdm_nasxdb_detail

struct vdm_NASXDB
{
    vdm_XDBio* io = nullptr;
    std::string path;
    char version[24] = "";
    /* the directory entry being read */
    char table[9] = "";
    int setnum = 0;
    int subcase = 1;
    /* subcase id to titles */
    std::map<int, vdm_nasxdb_detail::Subcase> subcases;
    std::unordered_map<int, vdm_nasxdb_detail::Pool> pools;
    std::unordered_map<int, vdm_nasxdb_detail::Ext> exts;
    std::vector<float> eigen, freq, times;
    bool complexeig = false;
    /* grid id to its position in the grids read (from 0) */
    vdm_NASIdIndex gridpos;
    /* by grid position: the solver's sequence number (0 none) */
    std::vector<int> seq;
    /* per element type code: external element id to internal code */
    std::unordered_map<int, std::unordered_map<int, int>> eqexine;
    /* the model's 2-D kind: -1 none met, 0 three-dimensional, else that of
       its plane or axisymmetric elements */
    int twod = -1;
    /* element ids met, one bit each (the usual range) */
    std::vector<uint64_t> idbits;
    /* by element position: the type code of its row */
    std::vector<int> elemtype;
    /* after assembly: sequence number to node index, internal element code
       to element index */
    vdm_NASIdIndex seqnode;
    std::unordered_map<int, int> elemcode;
    /* external element id to internal code (kept for the force balance) */
    std::unordered_map<int, int> eqexid;
    /* grid point force points by subcase: point number to node index */
    std::unordered_map<int, std::unordered_map<int, int>> gpfp;
    /* element and node sets by set number (element and grid positions) */
    std::map<int, std::vector<int>> elemsets, nodesets;
    /* node index to 1 for nodes of fluid elements */
    std::vector<char> fluidnode;
    int nfluid = 0, nstruct = 0;
    /* the analysis of the entry being read in pass 3 */
    int solkind = 1, modekind = 0, heat = 0;
    /* the solution kind of the last result table, and 2 once a table of
       temperatures, gradients or fluxes was met */
    int resultsol = 0, thermal = 0;
    /* a weld table was read */
    bool welds = false;
    /* result datasets by state key until they are declared; then their
       places by dataset index */
    std::map<std::string, std::pair<vdm_Dataset*, vdm_nasxdb_detail::Loc>> pending;
    std::unordered_map<int, vdm_nasxdb_detail::Loc> locs;
    int step = 0;

    ~vdm_NASXDB()
    {
        for (auto& pd : pending)
            if (pd.second.first)
                vdm_DatasetEnd(pd.second.first);
        if (io)
            vdm_XDBioEnd(io);
    }
};

void vdm_NASXDBFree(vdm_NASXDB* x)
{
    delete x;
}

namespace vdm_nasxdb_detail
{
const char* const kFn = "vdm_NASLibOpen";

/* the open's state: the object, its model and the database */
struct Open
{
    vdm_NASLib* p;
    vdm_NASLibImpl* m;
    vdm_NASXDB* x;
    const char* path;
    /* set once the open must end (the error is set) */
    bool failed = false;

    void fail(int code, const char* fmt, ...)
    {
        va_list ap;
        va_start(ap, fmt);
        char text[512];
        vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
        vdm_naslib_detail::slotFail(p, kFn, code, "%s", text);
        failed = true;
    }
    void invalid() { fail(SYS_ERROR_FILE, "Invalid XDB file= %.400s", path); }

    /* records of the current table the file could hold at most */
    size_t room() const
    {
        int64_t bytes = (int64_t)x->io->reclen * (x->io->wide ? 8 : 4);
        return (size_t)(x->io->filesize / (bytes > 0 ? bytes : 1));
    }
    int I(int w) const { return vdm_XDBioInt(x->io, w); }
    /* word w as a real unless it holds the integer -1 (a blank field) */
    bool given(int w, double* v) const
    {
        uint64_t raw = vdm_XDBioWord(x->io, w);
        if ((int)(uint32_t)raw == -1)
            return false;
        *v = vdm_XDBioWordReal(x->io, raw);
        return true;
    }
    double D(int w) const { return vdm_XDBioDouble(x->io, w); }
    float F(int w) const { return vdm_XDBioFloat(x->io, w); }
    int length()
    {
        int n = 0;
        vdm_XDBioRecordLength(x->io, &n);
        return n;
    }
    /* the current entry's table opened; false (and the open ended) when
       its first page cannot be read */
    bool openTable(int* keys = nullptr)
    {
        int kw = 0;
        if (vdm_XDBioDataOpen(x->io, &kw) != 0)
        {
            invalid();
            return false;
        }
        if (keys)
            *keys = kw;
        return true;
    }
    /* the next record: true for one, false at the end; a record that
       cannot be read ends the open */
    bool next()
    {
        if (failed)
            return false;
        int status = 0;
        vdm_XDBioNextQuick(x->io, &status);
        if (status == -1)
            invalid();
        return status == 1;
    }
    bool external() const { return m->given; }
    /* the next record of a model table: those of a mesh the caller gives
       are passed over */
    bool record()
    {
        while (next())
            if (!external())
                return true;
        return false;
    }
};

/* ----- elements ----- */

/* the XDB form of an element kind: its row of the element table */
struct Kind
{
    const vdm_NASXDBElem* e;
    int row;
};

Kind kindOf(const char* table)
{
    const vdm_NASXDBElem* e = vdm_NASXDBElemFind(table);
    return {e, e ? vdm_NASElemTableFind(e->card) : -1};
}

int nodeCount(const vdm_NASElemRow& r)
{
    int n = 0;
    vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &n);
    return n;
}

/* an element id not met before; a repeat ends the open */
bool freshId(Open& o, int id)
{
    /* ids of the usual range in a bit per id (they come mostly in order,
       so the bits are met in order too); others in the id set */
    const int kDense = 1 << 26;
    std::vector<uint64_t>& bits = o.x->idbits;
    if (id > 0 && id < kDense)
    {
        size_t w = (size_t)id >> 6;
        if (w >= bits.size())
            bits.resize(std::max(w + 1, 2 * bits.size()), 0);
        uint64_t b = (uint64_t)1 << (id & 63);
        if (!(bits[w] & b))
        {
            bits[w] |= b;
            return true;
        }
    }
    else if (o.m->elemids.insert(id))
        return true;
    o.fail(SYS_ERROR_VALUE, "Duplicate element id= %d", id);
    return false;
}

/* one element stored: its kit order, type code and set */
void addElem(Open& o, vdm_NASLibImpl::Elem&& el, int type, int variant)
{
    /* plane and axisymmetric kinds make the model two-dimensional unless
       a solid of such a kind says otherwise */
    int twod = vdm_NASElemTable[el.row].twod;
    if (twod != 0)
    {
        if (el.shape >= SYS_SHAPE_TETRAHEDRON && el.shape <= SYS_SHAPE_HEXAHEDRON)
            o.x->twod = 0;
        else if (el.shape == SYS_SHAPE_TRIANGLE || el.shape == SYS_SHAPE_QUADRILATERAL)
            o.x->twod = twod;
    }
    vdm_NASLib_OrderElem(o.m, el, variant);
    o.m->elems.push_back(std::move(el));
    if (o.x->elemtype.size() == o.x->elemtype.capacity())
        vdm_NASGrowList(o.x->elemtype, 1, o.room());
    o.x->elemtype.push_back(type);
    if (o.x->setnum)
        o.x->elemsets[o.x->setnum].push_back((int)o.m->elems.size());
}

/* el made afresh from the record (its grid list keeps its room) */
void baseElem(Open& o, const Kind& k, int n, vdm_NASLibImpl::Elem& el)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[k.row];
    static_cast<vdm_NASLibImpl::ElemHead&>(el) = vdm_NASLibImpl::ElemHead();
    el.id = o.I(k.e->idw);
    el.row = k.row;
    el.pid = k.e->pidw > 0 ? o.I(k.e->pidw) : 0;
    el.mid = k.e->midw > 0 ? o.I(k.e->midw) : 0;
    el.shape = r.shape;
    el.maxi = r.maxi;
    el.maxj = r.maxj;
    el.maxk = r.maxk;
    if (k.e->nodew > 0 && n > 0)
    {
        /* every grid word is written: the list keeps its length */
        el.grids.resize((size_t)n);
        for (int i = 0; i < n; i++)
            el.grids[(size_t)i] = o.I(k.e->nodew + i);
    }
    else
        el.grids.clear();
}

/* shells: corner thicknesses, offset and material orientation */
void shellExtras(Open& o, const vdm_NASXDBElem& e, int at, int corners)
{
    if (e.thick > 0 || e.offset > 0)
    {
        vdm_NASThickRec t;
        memset(&t, 0, sizeof t);
        t.elem = at;
        if (e.thick > 0)
            for (int i = 0; i < corners && i < 4; i++)
                o.given(e.thick + 1 + i, &t.t[i]);
        if (e.offset > 0)
            o.given(e.offset + 1, &t.zoffs);
        if (o.m->thick.size() == o.m->thick.capacity())
            vdm_NASGrowList(o.m->thick, 1, o.room());
        o.m->thick.push_back(t);
    }
    int mcid = -1;
    double angle = 0.0;
    bool theta = false;
    double th = 0.0;
    if (e.theta > 0 && o.given(e.theta + 1, &th))
    {
        if (th >= 512.0 && th < 512.0 * 2147483647.0)
        {
            mcid = (int)floor(th / 512.0) - 1;
            theta = mcid >= 0;
        }
        else if (th < 512.0 && th != 0.0)
        {
            angle = th;
            theta = true;
        }
    }
    if (!theta && e.mcid > 0 && o.I(e.mcid + 1) >= 0)
        mcid = o.I(e.mcid + 1);
    if (mcid < 0 && angle == 0.0)
        return;
    o.m->extraelemflags |= angle != 0.0 ? 0x0C : 0x04;
    vdm_NASOrientRec r;
    memset(&r, 0, sizeof r);
    r.elem = at;
    r.mcid = mcid >= 0 ? mcid : -1;
    r.theta = angle;
    if (o.m->matorients.size() == o.m->matorients.capacity())
        vdm_NASGrowList(o.m->matorients, 1, o.room());
    o.m->matorients.push_back(r);
}

/* beams and other lines: grounded ends, fastener grids, offsets and the
   orientation grid or vector */
void lineGrids(Open& o, std::vector<int>& g)
{
    if (g.size() < 2)
        return;
    if (g[1] < 1)
    {
        g[1] = g[0];
        if (g[0] == 0 && strncmp(o.x->table, "CFAST", 5) == 0)
        {
            g[0] = o.I(9);
            for (int w = 10; w <= 40; w++)
            {
                int v = o.I(w);
                if (v < 1)
                    break;
                g[1] = v;
            }
        }
    }
    if (g.size() == 3)
        std::swap(g[1], g[2]);
}

void lineExtras(Open& o, const vdm_NASXDBElem& e, int at, vdm_NASLibImpl::Elem& el)
{
    /* a line's positions: end A and end B offsets, the third point's
       (which the kit's offsets do not hold) and the orientation */
    const int enda = e.thick, endb = e.offset, orient = e.theta;
    if (enda > 0 && endb > 0)
    {
        vdm_NASOffsetRec r;
        memset(&r, 0, sizeof r);
        r.elem = at;
        bool any = false;
        for (int i = 0; i < 3; i++)
        {
            if (o.I(enda + 1 + i) != -1)
            {
                r.a[i] = o.D(enda + 1 + i);
                any = true;
            }
            if (o.I(endb + 1 + i) != -1)
            {
                r.b[i] = o.D(endb + 1 + i);
                any = true;
            }
        }
        if (any)
            o.m->offsets.push_back(r);
    }
    if (orient > 0)
    {
        vdm_NASElemSysRec r;
        memset(&r, 0, sizeof r);
        r.elem = at;
        if (o.I(orient + 2) == -1)
        {
            /* an orientation grid is the element's system code, its
               dataset declared, as for a deck */
            el.g0 = r.g0 = o.I(orient + 1);
            el.csys = -2;
            o.m->extraelemflags |= 0x1000;
        }
        else
            for (int i = 0; i < 3; i++)
                r.v[i] = o.D(orient + 1 + i);
        o.m->elemsys.push_back(r);
    }
}

/* own values of springs, dampers and masses (form 1 to 4 of the card) */
int scalarProp(Open& o, const char* card, vdm_NASLibImpl::Elem& el)
{
    int form = card[5] - '0';
    if (form == 1 || form == 3)
    {
        if (el.pid < 1)
            el.pid = el.id;
    }
    else
        el.pid = 0;
    if (form == 3)
        return 0;
    bool elas2 = strcmp(card, "CELAS2") == 0;
    int c1 = form == 4 ? 0 : o.I(5), c2 = form == 4 ? 0 : o.I(6);
    double value = form == 1 ? 0.0 : o.D(2);
    return vdm_NASFilStoreScalarProp(o.m->props, o.m->implicit, nullptr, card,
                                     form == 1 ? el.pid : 0, c1, value, elas2 ? o.D(7) : 0.0,
                                     elas2 ? o.D(8) : 0.0, c2);
}

/* one element table of pass 1 */
void readElements(Open& o)
{
    Kind k = kindOf(o.x->table);
    if (!k.e || k.row < 0 || !o.openTable())
        return;
    const vdm_NASElemRow& r = vdm_NASElemTable[k.row];
    int n = nodeCount(r);
    int h = k.e->handler;
    /* every element of the table has the table's shape */
    int corners = 0;
    vis_ShapeCornerNum(r.shape, 0, &corners);
    /* one element made record by record: the list copies what it keeps */
    vdm_NASLibImpl::Elem el;
    while (o.record())
    {
        if (!freshId(o, o.I(1)))
            return;
        baseElem(o, k, n, el);
        int variant = r.ordervariant;
        int at = (int)o.m->elems.size() + 1;
        if (h == VDM_NASXDB_SCALAR)
        {
            el.implicit = scalarProp(o, r.card, el);
            vdm_NASLib_GroundScalar(el);
        }
        else if (h == VDM_NASXDB_LINE)
        {
            lineGrids(o, el.grids);
            lineExtras(o, *k.e, at, el);
        }
        else if (h == VDM_NASXDB_SHELL)
        {
            /* an eight-node quadrilateral of a nine-node kind */
            if (r.feature == 1 && r.shape == SYS_SHAPE_QUADRILATERAL && r.maxi == 3 &&
                r.maxj == 3 && el.grids.size() == 9 && el.grids[8] == -1)
            {
                el.maxj = 0;
                el.grids.resize(8);
                variant = 0;
            }
            shellExtras(o, *k.e, at, corners);
        }
        else if (h == VDM_NASXDB_CONROD)
        {
            el.mid = o.I(2);
            el.implicit = vdm_NASFilStoreCONROD(o.m->props, o.m->implicit, nullptr, el.mid, o.D(5),
                                                o.D(6), o.D(7), o.D(8));
        }
        else if (h == VDM_NASXDB_CONM1 || h == VDM_NASXDB_CONM2)
        {
            if (o.I(3) != -1)
                el.csys = o.I(3);
            if (h == VDM_NASXDB_CONM1)
            {
                double v[21];
                for (int i = 0; i < 21; i++)
                    v[i] = o.D(4 + i);
                el.implicit = vdm_NASFilStoreCONM1(o.m->props, o.m->implicit, nullptr, v);
            }
            else
            {
                double off[3] = {o.D(5), o.D(6), o.D(7)};
                double in[6] = {o.D(8), o.D(10), o.D(13), -o.D(9), -o.D(11), -o.D(12)};
                el.implicit =
                    vdm_NASFilStoreCONM2(o.m->props, o.m->implicit, nullptr, o.D(4), off, in);
            }
        }
        addElem(o, std::move(el), k.e->type, variant);
    }
}

/* welds: a line between two grids, or a point element of patch grids */
void readWelds(Open& o)
{
    int row = vdm_NASElemTableFind(strncmp(o.x->table, "CWELDP", 6) == 0 ? "CWELDP" : "CWELD");
    const vdm_NASXDBElem* e = vdm_NASXDBElemFind(o.x->table);
    if (row < 0 || !e || !o.openTable())
        return;
    o.x->welds = true;
    int shapes[2] = {0, 0};
    while (o.record())
    {
        int id = o.I(1), pid = o.I(2), gs = o.I(3), type = o.I(4);
        int ga = std::max(0, o.I(5)), gb = std::max(0, o.I(6));
        if (!freshId(o, id))
            return;
        vdm_NASLibImpl::Elem el;
        el.id = id;
        el.row = row;
        el.pid = pid;
        el.mid = 0;
        if (type == 1)
        {
            el.shape = SYS_SHAPE_LINE;
            el.maxi = 0;
            el.maxj = 0;
            el.grids = {ga, gb};
            addElem(o, std::move(el), e->type, 0);
            continue;
        }
        std::vector<int> a, b;
        /* the ends' patch shapes and orders */
        int ends[2][2] = {{0, 0}, {0, 0}};
        auto order = [](size_t n) { return n == 3 || n == 4 ? 2 : 3; };
        if (type == 0 || type == 2)
        {
            static const int codes[6][3] = {{30, 2, 0}, {33, 2, 2}, {34, 2, 3},
                                            {40, 3, 0}, {43, 3, 2}, {44, 3, 3}};
            int code = o.I(7);
            for (const auto& c : codes)
                if (c[0] == code)
                {
                    shapes[0] = c[1];
                    shapes[1] = c[2];
                }
            for (int w = 9; w <= 16 && o.I(w) >= 1; w++)
                a.push_back(o.I(w));
            if (shapes[1])
                for (int w = 17; w <= 24 && o.I(w) >= 1; w++)
                    b.push_back(o.I(w));
            else
                b.push_back(gs);
            ends[0][0] = shapes[0];
            ends[0][1] = order(a.size());
            ends[1][0] = shapes[1];
            ends[1][1] = shapes[1] ? order(b.size()) : 1;
        }
        else
        {
            int na = std::min(std::max(o.I(52), 0), 11), nb = std::min(std::max(o.I(64), 0), 11);
            for (int i = 0; i < na; i++)
                a.push_back(o.I(53 + i));
            for (int i = 0; i < nb; i++)
                b.push_back(o.I(65 + i));
            ends[0][0] = na > 3 ? 3 : 2;
            ends[0][1] = na;
            ends[1][0] = nb > 3 ? 3 : 2;
            ends[1][1] = nb;
        }
        el.shape = SYS_SHAPE_POINT;
        el.grids = a;
        el.grids.insert(el.grids.end(), b.begin(), b.end());
        el.maxi = (int)el.grids.size();
        el.maxj = 0;
        el.connector = true;
        el.patches = true;
        el.shapea = ends[0][0];
        el.enda = ends[0][1];
        el.shapeb = ends[1][0];
        el.endb = ends[1][1];
        el.cona = ga;
        el.conb = gb;
        if (el.grids.empty())
            continue;
        addElem(o, std::move(el), e->type, 0);
    }
}

/* ----- grids, systems, equivalence, rigid elements ----- */

/* the position of a grid id, a new grid when unknown */
int gridAt(Open& o, int id, bool* fresh)
{
    auto it = o.x->gridpos.find(id);
    *fresh = it == o.x->gridpos.end();
    if (!*fresh)
        return it->second;
    int at = (int)o.m->grids.size();
    vdm_NASLibImpl::Grid g;
    g.id = id;
    g.cp = 0;
    g.kind = 1;
    g.x[0] = g.x[1] = g.x[2] = 0.0;
    if (o.m->grids.size() == o.m->grids.capacity())
    {
        vdm_NASGrowList(o.m->grids, 1, o.room());
        vdm_NASGrowList(o.x->seq, 1, o.room());
    }
    o.m->grids.push_back(g);
    o.x->seq.push_back(0);
    o.x->gridpos.emplace(id, at);
    return at;
}

void readGrids(Open& o, bool gridx)
{
    if (!o.openTable())
        return;
    while (o.record())
    {
        int id = o.I(gridx ? 1 : 2);
        if (id <= 0)
            continue;
        bool fresh = false;
        int at = gridAt(o, id, &fresh);
        vdm_NASLibImpl::Grid& g = o.m->grids[(size_t)at];
        g.kind = 1;
        for (int i = 0; i < 3; i++)
            g.x[i] = o.D(3 + i);
        int cp = o.I(7), cd = o.I(6), ps = o.I(8);
        g.cp = cp > 0 ? cp : 0;
        g.cd = cd > 0 ? cd : 0;
        g.ps = ps > 0 ? ps : 0;
        o.m->nodesys = o.m->nodesys || cd > 0;
        if (cd == -1)
            o.m->fluidgrids.insert(id);
        if (o.x->setnum)
            o.x->nodesets[o.x->setnum].push_back(at + 1);
    }
}

void readCSTM(Open& o)
{
    if (!o.openTable())
        return;
    while (o.record())
    {
        int id = o.I(1), type = o.I(2);
        if (id <= 0 || type < 1 || type > 3)
            continue;
        double v[12];
        for (int i = 0; i < 3; i++)
            v[i] = o.D(3 + i);
        /* the file holds the axes as rows */
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                v[3 + c * 3 + r] = o.D(6 + r * 3 + c);
        vdm_NASLib_DefineSystem(o.m, id, type, v);
        o.m->cstm = true;
    }
}

void readEQEXINE(Open& o)
{
    if (!o.openTable())
        return;
    while (o.next())
    {
        int id = o.I(1), code = o.I(2);
        if (id < 1)
            continue;
        int type = code % 100;
        o.x->eqexine[type][id] = code;
        o.x->eqexid[id] = code;
    }
}

void applyEquiv(Open& o, int id, int code, int factor)
{
    int seqno = code / factor, kind = code % factor;
    auto it = o.x->gridpos.find(id);
    if (it == o.x->gridpos.end() && o.external())
    {
        int index = 0;
        vis_ConnectNodeIndex(o.m->connect ? o.m->connect : o.p->connectgiven, id, &index);
        if (index > 0)
            o.x->seqnode[seqno] = index;
        return;
    }
    bool fresh = false;
    int at = it != o.x->gridpos.end() ? it->second : gridAt(o, id, &fresh);
    if (fresh)
        o.m->grids[(size_t)at].kind = kind == 1 ? 1 : 2;
    o.x->seq[(size_t)at] = seqno;
}

void readEQEXING(Open& o)
{
    if (!o.openTable())
        return;
    int factor = 0;
    std::vector<std::pair<int, int>> waiting;
    while (o.next())
    {
        int id = o.I(1), code = o.I(2);
        if (id < 0)
            continue;
        if (id == 0)
        {
            /* a factor that cannot divide gives no numbers: its pairs are
               left waiting as without one */
            if (code <= 0)
                continue;
            factor = code;
            for (const auto& pr : waiting)
                applyEquiv(o, pr.first, pr.second, factor);
            waiting.clear();
            continue;
        }
        if (factor > 0)
            applyEquiv(o, id, code, factor);
        else
            waiting.emplace_back(id, code);
    }
    if (!o.failed && !waiting.empty())
        o.fail(SYS_ERROR_FILE, "Invalid EQEXING block. ifact not defined");
}

void readPools(Open& o)
{
    if (!o.openTable())
        return;
    while (o.record())
    {
        int id = o.I(1);
        if (o.x->pools.count(id))
            continue;
        Pool pl;
        pl.next = o.I(2);
        for (int k = 0; k < 6; k++)
        {
            int g = o.I(4 + 2 * k);
            if (g <= 0)
                break;
            pl.grids.push_back(g);
        }
        o.x->pools.emplace(id, std::move(pl));
    }
}

/* the grids of a pool chain; a missing pool or one met again ends the
   open */
bool poolChain(Open& o, int id, std::vector<int>& out)
{
    std::unordered_set<int> seen;
    while (id != 0)
    {
        auto it = o.x->pools.find(id);
        if (it == o.x->pools.end() || !seen.insert(id).second)
        {
            o.fail(SYS_ERROR_FILE, "Invalid RBEPOOL= %d", id);
            return false;
        }
        out.insert(out.end(), it->second.grids.begin(), it->second.grids.end());
        id = it->second.next;
    }
    return true;
}

void readRigids(Open& o)
{
    Kind k = kindOf(o.x->table);
    if (!k.e || k.row < 0 || !o.openTable())
        return;
    bool rbe1 = strcmp(o.x->table, "RBE1    ") == 0;
    while (o.record())
    {
        int id = o.I(1);
        std::vector<int> grids;
        if (rbe1)
        {
            if (!poolChain(o, o.I(2), grids) || !poolChain(o, o.I(3), grids))
                return;
        }
        else
        {
            grids.push_back(o.I(2));
            if (!poolChain(o, o.I(4), grids))
                return;
        }
        if (!freshId(o, id))
            return;
        vdm_NASLibImpl::Elem el;
        el.id = id;
        el.row = k.row;
        el.pid = 0;
        el.mid = 0;
        el.shape = SYS_SHAPE_POINT;
        el.maxi = (int)grids.size();
        el.maxj = 0;
        el.grids = std::move(grids);
        if (el.grids.empty())
            continue;
        addElem(o, std::move(el), k.e->type, 0);
    }
}

/* heat boundary surfaces: on a side of another element, of their own
   grids, or points and lines */
void readBoundary(Open& o)
{
    Kind k = kindOf(o.x->table);
    if (!k.e || k.row < 0 || !o.openTable())
        return;
    char which = o.x->table[5];
    /* element id to position, of the elements the surfaces lie on */
    std::unordered_map<int, size_t> hosts;
    while (o.record())
    {
        int id = o.I(1);
        vdm_NASLibImpl::Elem el;
        el.id = id;
        el.row = k.row;
        el.pid = 0;
        el.mid = 0;
        el.maxj = 0;
        int shape = 0, maxi = 0, maxj = 0;
        if (which == 'E')
        {
            /* the side of an element read in pass 1 */
            int on = o.I(2), side = o.I(3);
            if (hosts.empty())
                for (size_t k = 0; k < o.m->elems.size(); k++)
                    hosts.emplace(o.m->elems[k].id, k);
            auto found = hosts.find(on);
            if (found == hosts.end())
                continue;
            const vdm_NASLibImpl::ElemRec* host = &o.m->elems[found->second];
            int feat = vdm_NASElemTable[host->row].feature;
            int sides[54];
            int mk = 0;
            int ns = vdm_NASFilSideTopology(feat, host->shape, host->maxi, host->maxj,
                                            host->grids.data(), (int)host->grids.size(), 0, side,
                                            &shape, &maxi, &maxj, &mk, sides);
            if (ns <= 0 || ns > 54)
                continue;
            el.grids.assign(sides, sides + ns);
        }
        else if (which == 'G')
        {
            for (int w = 9; w <= 16; w++)
            {
                int g = o.I(w);
                if (g == 0)
                    break;
                el.grids.push_back(g);
            }
            size_t n = el.grids.size();
            /* other counts make no surface: the record is passed over */
            if (n != 3 && n != 4 && n != 6 && n != 8)
                continue;
            int mk = 0, nodes[16];
            int nk = vdm_NASFilRigidTopology(0, o.I(3), (int)n, el.grids.data(), &shape, &maxi,
                                             &maxj, &mk, nodes);
            if (nk <= 0 || nk > 16)
                continue;
            el.grids.assign(nodes, nodes + nk);
        }
        else
        {
            int type = o.I(3);
            if (type == 1)
                el.grids = {o.I(6)};
            else if (type == 2)
                el.grids = {o.I(6), o.I(7)};
            else
                continue;
            el.pid = o.I(2);
            int gmid = std::max(0, o.I(11));
            int nodes[16];
            int nk = vdm_NASFilLineTopology(0, type, (int)el.grids.size(), el.grids.data(), gmid,
                                            &shape, &maxi, &maxj, nodes);
            if (nk <= 0 || nk > 16)
                continue;
            el.grids.assign(nodes, nodes + nk);
        }
        if (!freshId(o, id))
            return;
        el.shape = shape;
        el.maxi = maxi;
        el.maxj = maxj;
        addElem(o, std::move(el), k.e->type, 0);
    }
}

/* ----- properties and materials ----- */

/* one record of a property table */
void storeProperty(Open& o)
{
    const char* t = o.x->table;
    auto is = [&](const char* n) { return strcmp(t, n) == 0; };
    vsy_Dictionary* d = o.m->props;
    int pid = o.I(1);
    if (is("PSHEAR  "))
        vdm_NASFilStorePSHEAR(d, pid, o.I(2), o.F(3), o.F(4), o.F(5), o.F(6));
    else if (is("PTUBE   "))
        vdm_NASFilStorePTUBE(d, pid, o.I(2), o.F(3), o.F(4), o.F(6), o.F(5));
    else if (is("PSHELL  "))
    {
        double th = o.I(3) == -1 ? 0.0 : o.D(3);
        bool z1 = o.I(9) != -1, z2 = o.I(10) != -1;
        vdm_NASFilStorePSHELL(d, pid, o.I(2), o.I(4), o.I(6), o.I(11), th, o.D(8), o.D(5), o.D(7),
                              z1 ? o.D(9) : 0.0, z2 ? o.D(10) : 0.0, z1, z2);
    }
    else if (is("PBAR    "))
    {
        double cdef[8];
        for (int i = 0; i < 8; i++)
            cdef[i] = o.D(11 + i);
        vdm_NASFilStorePBAR(d, pid, o.I(2), o.D(3), o.D(4), o.D(5), o.D(6), o.D(7), o.D(9), o.D(10),
                            o.D(8), cdef);
    }
    else if (is("PBEAM   "))
    {
        double v[2][14];
        for (int e = 0; e < 2; e++)
            for (int i = 0; i < 14; i++)
                v[e][i] = o.D(3 + 16 * e + i);
        double off[4] = {o.D(45), o.D(46), o.D(47), o.D(48)};
        double cdef[16];
        for (int e = 0; e < 2; e++)
            for (int pt = 0; pt < 4; pt++)
            {
                cdef[e * 8 + pt * 2] = v[e][6 + pt * 2] + off[e * 2 + 1];
                cdef[e * 8 + pt * 2 + 1] = v[e][7 + pt * 2] - off[e * 2];
            }
        auto pair = [&](int i, double* out)
        {
            out[0] = v[0][i];
            out[1] = v[1][i];
        };
        double a[2], i1[2], i2[2], i12[2], j[2], nsm[2];
        pair(0, a);
        pair(1, i1);
        pair(2, i2);
        pair(3, i12);
        pair(4, j);
        pair(5, nsm);
        double k1[2] = {o.D(33), o.D(33)}, k2[2] = {o.D(34), o.D(34)};
        double cw[2] = {o.D(39), o.D(40)};
        double n1[2] = {-off[1], -off[3]}, n2[2] = {off[0], off[2]};
        vdm_NASFilStorePBEAM(d, pid, o.I(2), a, i1, i2, i12, j, k1, k2, cw, n1, n2, nsm, cdef);
    }
    else if (is("PBUSH   "))
    {
        double k[6], b[6], ge[6];
        for (int i = 0; i < 6; i++)
        {
            k[i] = o.D(2 + i);
            b[i] = o.D(8 + i);
            ge[i] = o.D(14 + i);
        }
        vdm_NASFilStorePBUSH(d, pid, k, b, o.D(20), o.D(21), o.D(22), o.D(23), ge);
    }
    else if (is("PHBDY   "))
        vdm_NASFilStorePHBDY(d, pid, o.F(2));
    else if (is("PSOLID  "))
        vdm_NASFilStoreSolidProp(d, "PSOLID  ", pid, o.I(2), 1, o.I(3), 0.0, 0.0);
    else if (is("PROD    "))
        vdm_NASFilStorePROD(d, pid, o.I(2), o.F(3), o.F(4), o.F(5), o.F(6));
    else if (is("PDAMP   "))
        vdm_NASFilStorePDAMP(d, pid, o.F(2));
    else if (is("PELAS   "))
        vdm_NASFilStorePELAS(d, pid, o.F(2), o.F(3), o.F(4));
    else if (is("PMASS   "))
        vdm_NASFilStorePMASS(d, pid, o.F(2));
    else if (is("PGAP    "))
        vdm_NASFilStorePGAP(d, pid, o.F(2), o.F(3), o.F(4), o.F(5), o.F(6), o.F(7), o.F(8), o.F(9),
                            o.F(10));
    else if (is("PVISC   "))
        vdm_NASFilStorePVISC(d, pid, o.F(2), o.F(3));
    else if (is("PWELD   "))
        vdm_NASFilStorePWELD(d, pid, o.I(2), o.F(3));
    else if (is("PCOMPEXT"))
    {
        if (o.x->exts.count(pid))
            return;
        Ext ex;
        ex.next = o.I(2);
        for (int ply = 0; ply < 5; ply++)
        {
            int mid = o.I(3 + 4 * ply);
            if (mid == 0)
                break;
            ex.mids.push_back(mid);
            ex.t.push_back(o.F(4 + 4 * ply));
            ex.theta.push_back(o.F(5 + 4 * ply));
        }
        o.x->exts.emplace(pid, std::move(ex));
    }
}

/* composites over their ply extensions; a chain that names a missing
   extension or comes back to one ends there */
void readComposites(Open& o)
{
    if (!o.openTable())
        return;
    while (o.record())
    {
        int pid = o.I(1);
        std::vector<int> mids;
        std::vector<double> t, theta;
        double total = 0.0;
        std::unordered_set<int> seen;
        for (int id = o.I(2); id != 0 && seen.insert(id).second;)
        {
            auto it = o.x->exts.find(id);
            if (it == o.x->exts.end())
                break;
            for (size_t k = 0; k < it->second.mids.size(); k++)
            {
                mids.push_back(it->second.mids[k]);
                t.push_back(it->second.t[k]);
                theta.push_back(it->second.theta[k]);
                total += it->second.t[k];
            }
            id = it->second.next;
        }
        double z0 = o.D(4);
        if (z0 == 0.0)
            z0 = -0.5 * total;
        vdm_NASFilStorePCOMP(o.m->props, 2, pid, 0, (int)mids.size(), nullptr, total,
                             z0 + 0.5 * total, o.D(5), mids.data(), t.data(), theta.data(), 0, 0);
    }
}

/* one record of a material table */
void storeMaterial(Open& o)
{
    const char* t = o.x->table;
    auto is = [&](const char* n) { return strcmp(t, n) == 0; };
    vsy_HashTable* mat = o.m->mprop;
    int mid = o.I(1);
    if (is("MAT1    "))
        vdm_NASFilStoreMAT1(mat, mid, o.D(2), o.D(4), o.D(5), o.D(6), o.D(7), o.D(8), o.D(9),
                            o.D(10), o.D(11));
    else if (is("MAT2    "))
    {
        double dm[21] = {0.0};
        /* packed lower triangle: (i, j) at i (i + 1) / 2 + j, from 0 */
        auto at = [](int i, int j) { return i * (i + 1) / 2 + j; };
        dm[at(0, 0)] = o.D(2);
        dm[at(1, 0)] = o.D(3);
        dm[at(3, 0)] = o.D(4);
        dm[at(1, 1)] = o.D(5);
        dm[at(3, 1)] = o.D(6);
        dm[at(3, 3)] = o.D(7);
        dm[at(2, 2)] = 1.0;
        dm[at(4, 4)] = (o.D(5) + 1.0) / 4.0;
        dm[at(5, 5)] = (o.D(2) + 1.0) / 4.0;
        double a[6] = {o.D(9), o.D(10), o.D(11), 0.0, 0.0, 0.0};
        vdm_NASFilStoreMAT2(mat, mid, dm, a, o.D(8), o.D(12), o.D(13), o.D(14), o.D(15), o.D(16));
    }
    else if (is("MAT3    "))
    {
        double ez = o.D(4);
        double e[3] = {o.D(2), o.D(3), ez};
        double nu[3] = {o.D(5), o.D(6), ez != 0.0 ? o.D(7) * o.D(2) / ez : 0.0};
        double g[3] = {0.0, 0.0, o.D(11)};
        double a[3] = {o.D(12), o.D(13), o.D(14)};
        vdm_NASFilStoreOrthoMat(mat, mid, e, nu, g, a, o.D(8), o.D(15), o.D(16));
    }
    else if (is("MAT4    "))
        vdm_NASFilStoreMAT4(mat, mid, o.D(2), o.D(3), o.I(4) == -1 ? 1.0 : o.D(4), o.D(5));
    else if (is("MAT5    "))
    {
        double k[6];
        for (int i = 0; i < 6; i++)
            k[i] = o.D(2 + i);
        vdm_NASFilStoreMAT5(mat, mid, k, o.D(8), o.D(9));
    }
    else if (is("MAT8    "))
    {
        double g12 = o.D(5), g1z = o.D(6), g2z = o.D(7);
        double e[3] = {o.D(2), o.D(3), 1.0};
        double nu[3] = {o.D(4), 0.0, 0.0};
        double g[3] = {g12, g2z == 0.0 ? g12 : g2z, g1z == 0.0 ? g12 : g1z};
        double a[3] = {o.D(9), o.D(10), 0.0};
        vdm_NASFilStoreOrthoMat(mat, mid, e, nu, g, a, o.D(8), o.D(11), o.D(17));
    }
    else if (is("MAT9    "))
    {
        /* G11 .. G66 by rows of the upper triangle, into the lower */
        double gm[6][6] = {{0.0}};
        int w = 2;
        for (int i = 0; i < 6; i++)
            for (int j = i; j < 6; j++)
                gm[i][j] = o.D(w++);
        if (gm[4][4] == 0.0)
            gm[4][4] = gm[3][3];
        if (gm[5][5] == 0.0)
            gm[5][5] = gm[4][4];
        double dm[21];
        for (int i = 0; i < 6; i++)
            for (int j = 0; j <= i; j++)
                dm[i * (i + 1) / 2 + j] = gm[j][i];
        double a[6];
        for (int i = 0; i < 6; i++)
            a[i] = o.D(24 + i);
        vdm_NASFilStoreMAT2(mat, mid, dm, a, o.D(23), o.D(30), o.D(31), 0.0, 0.0, 0.0);
    }
    else if (is("MAT10   "))
        vdm_NASFilStoreMAT10(mat, mid, o.D(2), o.D(3), o.D(4), o.D(5));
}

/* a property or material table, record by record */
void readPropTable(Open& o, void (*store)(Open&))
{
    if (!o.openTable())
        return;
    while (o.record())
        store(o);
}

/* ----- subcases, eigenvalues, times ----- */

/* value k (from 1) of a list; a number beyond the words the file holds
   names no mode or step of it */
void setAt(Open& o, std::vector<float>& v, int k, float value)
{
    if (k < 1 || (int64_t)k > o.x->io->numpages * o.x->io->pagesize)
        return;
    if ((size_t)k > v.size())
        v.resize((size_t)k, 0.0f);
    v[(size_t)k - 1] = value;
}

void readLists(Open& o)
{
    const char* t = o.x->table;
    if (!o.openTable())
        return;
    if (strcmp(t, "LAMC    ") == 0)
        o.x->complexeig = true;
    while (o.next())
    {
        if (strcmp(t, "TOL     ") == 0 || strcmp(t, "FOL     ") == 0)
        {
            bool tol = t[0] == 'T';
            std::vector<float>& v = tol ? o.x->times : o.x->freq;
            if (tol)
                v.clear();
            int n = o.length();
            for (int w = 14; w <= n; w++)
                setAt(o, v, w - 13, o.F(w));
            if (!tol)
                break;
        }
        else if (strcmp(t, "LAMA    ") == 0)
        {
            int mode = o.I(1);
            if (mode < 1)
                continue;
            setAt(o, o.x->eigen, mode, o.F(3));
            setAt(o, o.x->freq, mode, o.F(5));
        }
        else if (strcmp(t, "LAMC    ") == 0)
        {
            int mode = o.I(1);
            if (mode < 1 || mode > 50000000)
                continue;
            setAt(o, o.x->eigen, 2 * mode - 1, o.F(3));
            setAt(o, o.x->freq, mode, (float)(fabs((double)o.F(4)) / (2.0 * M_PI)));
            setAt(o, o.x->eigen, 2 * mode, o.F(4));
        }
        else if (strcmp(t, "SUBCTITL") == 0 || memcmp(t, "SUBCASE\0", 8) == 0)
        {
            int id = o.I(1);
            if (t[3] == 'C' && t[4] == 'T' && id == 0)
                id = 1;
            Subcase& s = o.x->subcases[id];
            if (t[3] != 'C' || t[4] != 'T')
                continue;
            char* out[3] = {s.title, s.subtitle, s.label};
            for (int k = 0; k < 3; k++)
            {
                char cells[129];
                int64_t words[32];
                vdm_XDBioGetLong(o.x->io, 2 + 32 * k, 32, words);
                /* four characters a word, the first four bytes of the word
                   as the file holds it */
                for (int i = 0; i < 32; i++)
                {
                    uint64_t u = (uint64_t)words[i];
                    if (o.x->io->reverse)
                        u = o.x->io->wide ? __builtin_bswap64(u)
                                          : (uint64_t)__builtin_bswap32((uint32_t)u);
                    unsigned char b[8];
                    memcpy(b, &u, 8);
                    memcpy(&cells[i * 4], b, 4);
                }
                cells[128] = '\0';
                for (int i = 0; i < 128; i++)
                    if (cells[i] == '\0')
                        cells[i] = ' ';
                vdm_TrimFixedText(cells, 128, out[k]);
            }
        }
    }
}

/* ----- pass 3: analysis, loads, constraints, results ----- */

void analysis(Open& o, int code)
{
    static const int kinds[8][2] = {{1, 0}, {1, 0}, {4, 0}, {6, 0}, {2, 2}, {1, 0}, {3, 1}, {7, 2}};
    int c = code >= 1 && code <= 7 ? code : 0;
    o.x->solkind = kinds[c][0];
    o.x->modekind = kinds[c][1];
    if (code == 5)
        o.x->heat = 1;
}

/* node index of a grid id, 0 when none */
int nodeOf(Open& o, int id)
{
    auto it = o.m->nodeindex.find(id);
    return it == o.m->nodeindex.end() ? 0 : it->second;
}

/* each record of a load or constraint table on a grid of the model, with
   its node index; a grid the model does not have gives nothing */
template <class F> void eachNodeRecord(Open& o, F f)
{
    while (o.next())
    {
        int node = nodeOf(o, o.I(1));
        if (node > 0)
            f(node);
    }
}

vis_RCase* rcaseOf(Open& o, int sid)
{
    void* v = nullptr;
    vsy_HashTableLookup(o.m->rcase, sid, &v);
    if (!v)
    {
        v = vis_RCaseBegin();
        if (v)
            vsy_HashTableInsert(o.m->rcase, sid, v);
    }
    return (vis_RCase*)v;
}

vis_LCase* lcaseOf(Open& o, int sid)
{
    void* v = nullptr;
    vsy_HashTableLookup(o.m->lcase, sid, &v);
    if (!v)
    {
        vis_LCase* lc = vis_LCaseBegin();
        if (lc)
        {
            /* the grid functions are the kit mesh's: a load builds it */
            vis_Connect* mesh = vdm_NASLib_EnsureMesh(o.m);
            if (!o.m->gridfun && mesh)
            {
                o.m->gridfun = vis_GridFunBegin();
                vis_ConnectGridFun(mesh, o.m->gridfun);
            }
            vis_LCaseSetObject(lc, VIS_GRIDFUN, o.m->gridfun);
            vsy_HashTableInsert(o.m->lcase, sid, lc);
        }
        v = lc;
    }
    return (vis_LCase*)v;
}

void readConstraints(Open& o, int code)
{
    const char* t = o.x->table;
    bool temp = strcmp(t, "TEMP    ") == 0;
    if (!o.openTable())
        return;
    /* temperatures are constraints only of heat transfer */
    if (temp && code != 5)
        return;
    vis_RCase* rc = rcaseOf(o, o.x->setnum);
    if (!rc)
        return;
    eachNodeRecord(o,
                   [&](int node)
                   {
                       if (temp)
                       {
                           double v = o.F(2);
                           vis_RCaseSetSPCdv(rc, node, 7, 2, &v, 0);
                           return;
                       }
                       for (int c = 1; c <= 6; c++)
                           if (o.I(c + 1) != -1)
                           {
                               double v = o.D(c + 1);
                               vis_RCaseSetSPCdv(rc, node, c, 2, &v, 0);
                           }
                   });
}

void readLoads(Open& o)
{
    bool moment = o.x->table[0] == 'M';
    if (!o.openTable())
        return;
    vis_LCase* lc = lcaseOf(o, o.x->setnum);
    if (!lc)
        return;
    eachNodeRecord(o,
                   [&](int node)
                   {
                       double s = o.F(3);
                       double v[3] = {o.F(4) * s, o.F(5) * s, o.F(6) * s};
                       int cid = o.I(2);
                       if (cid != 0)
                       {
                           void* cs = nullptr;
                           vsy_HashTableLookup(o.m->systems, cid, &cs);
                           /* a system the model does not have: the load is passed over */
                           vis_Connect* mesh = cs ? vdm_NASLib_EnsureMesh(o.m) : nullptr;
                           if (!mesh)
                               return;
                           double x[1][3], tm[9];
                           vis_ConnectCoordsdv(mesh, 1, &node, x);
                           /* the triad's rows are the local axes at the point */
                           vis_CoordSysTriad((vis_CoordSys*)cs, x[0], tm);
                           double g[3];
                           for (int i = 0; i < 3; i++)
                               g[i] = tm[i] * v[0] + tm[3 + i] * v[1] + tm[6 + i] * v[2];
                           memcpy(v, g, sizeof v);
                       }
                       vis_LCaseAddConcdv(lc, node, moment ? 2 : 1, v);
                   });
}

/* the state attributes of a result dataset */
void stateAttributes(Open& o, vdm_Dataset* d, int step)
{
    auto at = [](const std::vector<float>& v, int k)
    { return k >= 1 && (size_t)k <= v.size() ? v[(size_t)k - 1] : 0.0f; };
    int sk = o.x->solkind;
    if (sk == 2 || sk == 6 || sk == 7)
    {
        if (o.x->complexeig)
        {
            float e[2] = {at(o.x->eigen, 2 * step - 1), at(o.x->eigen, 2 * step)};
            vdm_DatasetAddAttributefv(d, "Eigenvalue", 2, e);
        }
        else
        {
            float e = at(o.x->eigen, step);
            vdm_DatasetAddAttributefv(d, "Eigenvalue", 1, &e);
        }
        float f = at(o.x->freq, step);
        vdm_DatasetAddAttributefv(d, "Frequency", 1, &f);
    }
    else if (sk == 3)
    {
        float e = at(o.x->eigen, step);
        vdm_DatasetAddAttributefv(d, "LoadFactor", 1, &e);
    }
    else if (sk == 4)
    {
        float e = at(o.x->times, step);
        vdm_DatasetAddAttributefv(d, "Time", 1, &e);
    }
    vdm_DatasetSetDataSource(d, o.x->table);
    auto it = o.x->subcases.find(o.x->subcase);
    if (it != o.x->subcases.end())
        vdm_DatasetSetTitles(d, it->second.title, it->second.subtitle, it->second.label, "");
}

/* the complex parts of a row's datasets: both in one (5, 6) when the
   library keeps them together, else the first and second of two */
void complexParts(int together, int form, int parts[2])
{
    parts[0] = parts[1] = 0;
    if (form == 5 || form == 6)
    {
        if (together)
            parts[0] = form;
        else
        {
            parts[0] = form == 5 ? 1 : 2;
            parts[1] = parts[0] + 2;
        }
    }
}

/* one dataset of a row's quantity for (subcase, step) */
vdm_Dataset* defineResult(Open& o, const vdm_NASXDBResult& row, int part)
{
    int nn = 0, ne = 0;
    int64_t lng = 0;
    vdm_NASLib_MeshCounts(o.m, &nn, &ne, &lng);
    int prefix = -1;
    vdm_DatasetPrefixCode(row.prefix, &prefix);
    int nq = 0, qual[2] = {-1, -1};
    if (row.quals)
    {
        char names[32];
        snprintf(names, sizeof names, "%s", row.quals);
        for (char* t = strtok(names, " "); t && nq < 2; t = strtok(nullptr, " "))
            qual[nq++] = vdm_NASOP2Qual(t);
    }
    vdm_Dataset* d = nullptr;
    int cid = !row.card && (row.ncomp == 3 || row.ncomp == 6) ? 1 : 0;
    if (row.card && row.elemnode)
        vdm_DatasetDefResultEL(0, prefix, nq, qual, "", 0, part, o.x->modekind, 0, 0,
                               lng * row.ncomp, row.ncomp, ne, o.x->subcase, o.x->step, 0, &d);
    else if (row.card)
        vdm_DatasetDefResultE(0, prefix, nq, qual, "", 0, part, o.x->modekind, 0, 0, row.ncomp, ne,
                              o.x->subcase, o.x->step, 0, &d);
    else
        vdm_DatasetDefResult(0, prefix, nq, qual, "", 0, part, o.x->modekind, cid, row.ncomp, nn,
                             o.x->subcase, o.x->step, 0, &d);
    return d;
}

/* the dataset of (subcase, step) for a row, or the one declared before
   with this table's place added; false when none can be made */
bool registerResult(Open& o, int rowindex, int64_t word, int64_t page, Loc** locs = nullptr)
{
    const vdm_NASXDBResult& row = *vdm_NASXDBResultRow(rowindex);
    int together = (o.p->convention & 0x100000) != 0;
    int parts[2];
    complexParts(together, row.form, parts);
    vdm_Dataset* d = defineResult(o, row, parts[0]);
    if (!d)
        return false;
    vdm_Dataset* im = nullptr;
    char name[VDM_NAME_MAX] = "", imag[VDM_NAME_MAX] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    if (parts[1])
    {
        vdm_DatasetImagName(d, imag);
        im = defineResult(o, row, parts[1]);
        if (im)
            vdm_DatasetSetName(im, imag);
    }
    char key[2 * VDM_NAME_MAX + 64];
    snprintf(key, sizeof key, "%10d %10d %10d 0 %s %s", o.x->subcase, o.x->step, 0, name,
             parts[1] ? imag : "0");
    vdm_Dataset* both[2] = {d, im};
    for (int k = 0; k < 2; k++)
    {
        if (!both[k])
            continue;
        if (k == 1)
            snprintf(key, sizeof key, "%10d %10d %10d 1 %s %s", o.x->subcase, o.x->step, 0, imag,
                     name);
        auto it = o.x->pending.find(key);
        if (it != o.x->pending.end())
        {
            vdm_DatasetEnd(both[k]);
            it->second.second.parts.push_back({word, page, rowindex});
            if (locs)
                locs[k] = &it->second.second;
            continue;
        }
        vdm_Dataset* ds = both[k];
        stateAttributes(o, ds, o.x->step);
        if (parts[k] && !together)
            vdm_DatasetSetComplex(ds, parts[k], 1);
        /* strain tensors of the solver hold engineering shears */
        if (strcmp(row.prefix, "E") == 0 && row.ncomp == 6)
            vdm_DatasetSetStrainType(ds, 2);
        o.x->resultsol = o.x->solkind;
        Loc loc;
        loc.parts.push_back({word, page, rowindex});
        loc.step = o.x->step;
        loc.ncomp = row.ncomp;
        loc.element = row.card != nullptr;
        loc.elemnode = row.card && row.elemnode;
        loc.part = parts[k];
        loc.subcase = o.x->subcase;
        auto made = o.x->pending.emplace(key, std::make_pair(ds, std::move(loc)));
        if (locs)
            locs[k] = &made.first->second.second;
    }
    return true;
}

/* the element index of an entity of a result table, 0 when none */
int elementOf(const vdm_NASXDB* x, int entity, int type)
{
    if (type < 0 || entity < 0 || entity > INT_MAX / 100 - 1)
        return 0;
    auto it = x->elemcode.find(entity * 100 + type);
    return it == x->elemcode.end() ? 0 : it->second;
}

/* the element index of a result record's entity for a row: among the
   type codes of the row's key kind where its elements are spread over
   several, the first found */
int elementOfRow(const vdm_NASXDB* x, int entity, int type, int keykind)
{
    int first = 0, last = 0;
    if (!vdm_NASXDBScalarTypes(keykind, &first, &last))
        return elementOf(x, entity, type);
    for (int t = first; t <= last; t++)
        if (int e = elementOf(x, entity, t))
            return e;
    return 0;
}

/* rows whose records of one key word carry further records of an element
   under negative entities: layers, or a beam's stations */
bool linkedRow(const vdm_NASXDBResult& row, int kw)
{
    return kw == 1 && (row.keykind == 41 || row.keykind == 42 || row.keykind == 5 ||
                       row.keykind == 6);
}

/* the sections of an element in the datasets of a state: its packed
   section word, or with a layer one section more and the layer appended
   to the element's list */
void markSections(const std::array<Loc*, 2>& locs, int elem, int word, int ne,
                  const int* layer = nullptr)
{
    if (elem < 1 || elem > ne)
        return;
    for (Loc* l : locs)
        if (l)
        {
            if (l->sect.empty())
                l->sect.assign((size_t)ne + 1, 0);
            int& w = l->sect[(size_t)elem];
            if (!layer)
            {
                w = word;
                continue;
            }
            if (l->lays.empty())
                l->lays.resize((size_t)ne + 1);
            w = (word & ~0xffffff) | ((w & 0xffffff) + 1);
            l->lays[(size_t)elem].push_back(*layer);
        }
}

/* rows whose records are an element's layers: linked through further
   records with one key word, the layer a key word with two or three */
bool layeredRow(const vdm_NASXDBResult& row, int kw)
{
    return kw >= 1 && kw <= 3 && (row.keykind == 41 || row.keykind == 42 || row.keykind == 5);
}

/* a further record of a linked table: its key word is negative, and
   that word as it stands (not split by the divisor) is what links name */
bool furtherRecord(const vdm_XDBio* io)
{
    return vdm_XDBioInt(io, 1) < 0;
}

/* the further records of a linked table (negative entities) by entity:
   their link and words; the table is opened again after */
bool sideRecords(vdm_XDBio* io, int64_t word, int64_t page, std::unordered_map<int, Side>& out)
{
    vdm_XDBioKeyFlag(io, 1);
    int key[4] = {0, 0, 0, 0};
    while (vdm_XDBioNextKeyQuick(io, 4, key))
    {
        int b = vdm_XDBioInt(io, 1);
        if (!furtherRecord(io) || b == -1)
            continue;
        int len = 0;
        vdm_XDBioRecordLength(io, &len);
        Side& sd = out[b];
        vdm_XDBioGetInt(io, 2, 1, &sd.link);
        sd.words.assign((size_t)std::max(len, 0), 0.0f);
        if (len > 0)
            vdm_XDBioGetFloat(io, 1, len, sd.words.data());
    }
    char entry[9];
    int kw = 0;
    if (vdm_XDBioError(io) || vdm_XDBioEntryAt(io, word, page, entry) != 0 ||
        vdm_XDBioDataOpen(io, &kw) != 0)
        return false;
    vdm_XDBioKeyFlag(io, 1);
    return true;
}

/* the chain of further records a record links (its word 2), each once; a
   chain longer than any laminate or beam has is cut there */
template <class F>
void followLinks(const std::unordered_map<int, Side>& sides, int link, F f)
{
    std::unordered_set<int> met;
    while (link != 0 && met.size() < 1000 && met.insert(link).second)
    {
        auto it = sides.find(link < 0 ? link : -link);
        if (it == sides.end())
            break;
        f(it->second);
        link = it->second.link;
    }
}

/* one scan of a result table for one row: the states its records carry */
void readResults(Open& o, int rowindex)
{
    const vdm_NASXDBResult& row = *vdm_NASXDBResultRow(rowindex);
    if (strcmp(row.prefix, "TEMP") == 0 || strcmp(row.prefix, "HEAT_FLUX") == 0 ||
        strcmp(row.prefix, "TEMP_GRAD") == 0)
        o.x->thermal = 2;
    /* node rows of the structure or of the fluid only where the model has
       such elements */
    if ((row.keykind == 9 && o.x->nstruct == 0) || (row.keykind == 10 && o.x->nfluid == 0))
        return;
    if (!row.card && row.keykind != 0 && row.keykind != 9 && row.keykind != 10)
        return;
    int64_t word = 0, page = 0;
    vdm_XDBioDirPosition(o.x->io, &word, &page);
    int kw = 0;
    if (!o.openTable(&kw))
        return;
    vdm_XDBioError(o.x->io);
    /* negative entities are the further records of an element */
    bool linked = linkedRow(row, kw);
    bool layered = layeredRow(row, kw);
    std::unordered_map<int, Side> sides;
    if (layered && linked && !sideRecords(o.x->io, word, page, sides))
    {
        o.invalid();
        return;
    }
    if (linked)
        vdm_XDBioKeyFlag(o.x->io, 1);
    std::unordered_set<int> seen;
    /* the datasets of each state, for the sections of its elements */
    std::unordered_map<int, std::array<Loc*, 2>> bystep;
    int ne = 0, nn = 0;
    int64_t lng = 0;
    vdm_NASLib_MeshCounts(o.m, &nn, &ne, &lng);
    const vdm_NASXDBElem* ek = row.card ? vdm_NASXDBElemOfCard(row.card) : nullptr;
    int etype = ek ? ek->type : -1;
    int key[4] = {0, 0, 0, 0}, last = INT_MIN;
    while (vdm_XDBioNextKeyQuick(o.x->io, 4, key))
    {
        int f = kw == 3 ? key[1] : key[0];
        if (linked && (f <= 0 || furtherRecord(o.x->io)))
            continue;
        int step = kw == 1 ? key[1] : kw == 2 ? 1 : key[0];
        if (step == 0 && o.x->subcase != 0)
            step = 1;
        int elem = row.sections ? elementOfRow(o.x, f, etype, row.keykind) : 0;
        /* the layers of a record: its own (word 3 after the link, else the
           last key word) and those it links */
        auto layers = [&](const std::array<Loc*, 2>& locs)
        {
            int link = 0, layer = 0;
            if (linked)
                vdm_XDBioGetInt(o.x->io, 2, 1, &link);
            vdm_XDBioGetInt(o.x->io, linked ? 3 : kw, 1, &layer);
            markSections(locs, elem, row.sections, ne, &layer);
            followLinks(sides, link,
                        [&](const Side& sd)
                        {
                            float w3 = sd.words.size() >= 3 ? sd.words[2] : 0.0f;
                            int l = 0;
                            memcpy(&l, &w3, sizeof l);
                            markSections(locs, elem, row.sections, ne, &l);
                        });
        };
        if (row.sections && last != INT_MIN && bystep.count(step))
        {
            if (layered)
                layers(bystep[step]);
            else
                markSections(bystep[step], elem, row.sections, ne);
        }
        /* the records of a state follow each other; in a node table a
           state met again after another ends the scan */
        if (step == last)
            continue;
        last = step;
        if (seen.count(step))
        {
            if (!row.card)
                break;
            continue;
        }
        seen.insert(step);
        o.x->step = step;
        Loc* locs[2] = {nullptr, nullptr};
        if (!registerResult(o, rowindex, word, page, locs))
            break;
        bystep[step] = {locs[0], locs[1]};
        if (layered)
            layers(bystep[step]);
        else if (row.sections)
            markSections(bystep[step], elem, row.sections, ne);
    }
    if (vdm_XDBioError(o.x->io))
        o.invalid();
}

/* grid point force points of the entry's subcase */
void readPoints(Open& o)
{
    if (!o.openTable())
        return;
    std::unordered_map<int, int>& points = o.x->gpfp[o.x->subcase];
    int divisor = 1;
    while (o.next())
    {
        int a = o.I(1);
        if (a < 0)
            continue;
        if (a == 0)
        {
            divisor = o.I(2) > 0 ? o.I(2) : 1;
            continue;
        }
        auto it = o.x->seqnode.find(a / divisor);
        if (it != o.x->seqnode.end())
            points[o.I(2)] = it->second;
    }
}

/* the step and kind of a force balance record: with one key word the key's
   second part and word 3; with two the step is 1; with more word 3 is the
   step; with two or more word 2 is the kind */
void balanceKey(Open& o, int kw, const int* key, int* step, int* kind)
{
    *step = kw == 1 ? key[1] : kw == 2 ? 1 : o.I(3);
    *kind = kw == 1 ? o.I(3) : o.I(2);
}

/* the row of a force balance kind: 0 to 3, -1 for none */
int balanceRow(int kind)
{
    return kind == -1 ? 0 : kind == -2 ? 1 : kind == -3 ? 2 : kind > 0 ? 3 : -1;
}

void readForceBalance(Open& o, const char* name)
{
    int rows[4];
    for (int k = 0; k < 4; k++)
        rows[k] = vdm_NASXDBResultFind(name, k + 1);
    int64_t word = 0, page = 0;
    vdm_XDBioDirPosition(o.x->io, &word, &page);
    int kw = 0;
    if (!o.openTable(&kw))
        return;
    vdm_XDBioError(o.x->io);
    std::set<std::pair<int, int>> seen;
    int key[4] = {0, 0, 0, 0};
    while (vdm_XDBioNextKeyQuick(o.x->io, 4, key))
    {
        int step = 0, kind = 0;
        balanceKey(o, kw, key, &step, &kind);
        int r = balanceRow(kind);
        if (r < 0 || rows[r] < 0 || !seen.insert({r, step}).second)
            continue;
        o.x->step = step;
        if (!registerResult(o, rows[r], word, page))
            break;
    }
    if (vdm_XDBioError(o.x->io))
        o.invalid();
}

void passThree(Open& o, const char* name)
{
    vdm_XDBio* io = o.x->io;
    int code = 0;
    vdm_XDBioEntryWord7(io, &code);
    analysis(o, code);
    auto is = [&](const char* n) { return strcmp(name, n) == 0; };
    if (is("SPC     ") || is("SPC1    ") || is("SPCD    ") || is("TEMP    "))
        readConstraints(o, code);
    else if (is("FORCE   ") || is("MOMENT  "))
        readLoads(o);
    else if (is("GPFP    "))
        readPoints(o);
    else if (is("GPFV    ") || is("GPFVRI  ") || is("GPFVMP  "))
        readForceBalance(o, name);
    else
        for (int n = 1;; n++)
        {
            int r = vdm_NASXDBResultFind(name, n);
            if (r < 0)
                break;
            int64_t word = 0, page = 0;
            vdm_XDBioDirPosition(io, &word, &page);
            readResults(o, r);
            char again[9];
            if (o.failed || vdm_XDBioEntryAt(io, word, page, again) != 0)
                break;
        }
}

/* ----- the passes ----- */

bool namedIn(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

void passOne(Open& o, const char* name)
{
    if (namedIn(name, {"TOL     ", "LAMA    ", "LAMC    ", "FOL     ", "SUBCTITL"}) ||
        memcmp(name, "SUBCASE\0", 8) == 0)
        readLists(o);
    else if (strcmp(name, "CSTM    ") == 0)
        readCSTM(o);
    else if (strcmp(name, "GRIDX   ") == 0 || strcmp(name, "GRID    ") == 0)
        readGrids(o, name[4] == 'X');
    else if (strcmp(name, "EQEXINE ") == 0)
        readEQEXINE(o);
    else if (strcmp(name, "EQEXING ") == 0)
        readEQEXING(o);
    else if (strcmp(name, "RBEPOOL ") == 0)
        readPools(o);
    else if (strcmp(name, "CWELD   ") == 0 || strcmp(name, "CWELDP  ") == 0)
        readWelds(o);
    else if (namedIn(name, {"PSHEAR  ", "PTUBE   ", "PSHELL  ", "PBAR    ", "PBEAM   ", "PBUSH   ",
                            "PHBDY   ", "PSOLID  ", "PROD    ", "PDAMP   ", "PELAS   ", "PMASS   ",
                            "PGAP    ", "PVISC   ", "PWELD   ", "PCOMPEXT"}))
        readPropTable(o, storeProperty);
    else if (namedIn(name, {"MAT1    ", "MAT2    ", "MAT3    ", "MAT4    ", "MAT5    ", "MAT8    ",
                            "MAT9    ", "MAT10   "}))
        readPropTable(o, storeMaterial);
    else if (const vdm_NASXDBElem* e = vdm_NASXDBElemFind(name))
    {
        if (e->handler != VDM_NASXDB_PASS2 && e->handler != VDM_NASXDB_CARD)
            readElements(o);
    }
}

void passTwo(Open& o, const char* name)
{
    if (namedIn(name, {"RBE1    ", "RBE2    ", "RBE3    "}))
        readRigids(o);
    else if (strcmp(name, "PCOMP   ") == 0)
        readComposites(o);
    else if (namedIn(name, {"CHBDYE  ", "CHBDYG  ", "CHBDYP  "}))
        readBoundary(o);
}

/* one walk of the directory; false when the open must end */
bool walk(Open& o, int pass)
{
    vdm_XDBio* io = o.x->io;
    if (vdm_XDBioDirFirst(io) != 0)
    {
        o.invalid();
        return false;
    }
    for (;;)
    {
        char name[9] = "";
        int status = 0;
        vdm_XDBioDirNext(io, name, &status);
        if (status == -1)
        {
            o.invalid();
            return false;
        }
        if (status == 0)
            return true;
        memcpy(o.x->table, name, 9);
        vdm_XDBioEntryWord6(io, &o.x->setnum);
        int64_t word = 0, page = 0;
        vdm_XDBioDirPosition(io, &word, &page);
        if (pass == 1)
            passOne(o, name);
        else if (pass == 2)
            passTwo(o, name);
        else
        {
            int s = 0;
            vdm_XDBioEntryWord5(io, &s);
            o.x->subcase = s == 0 ? 1 : s;
            passThree(o, name);
        }
        if (o.failed)
            return false;
        /* back to the entry so that the walk goes on after it */
        char again[9];
        if (vdm_XDBioEntryAt(io, word, page, again) != 0)
        {
            o.invalid();
            return false;
        }
    }
}

/* the node and element sets of the tables with a set number, by node and
   element index (the mesh keeps the order in which they were read) */
void buildSets(Open& o)
{
    vdm_NASXDB* x = o.x;
    vdm_NASLibImpl* m = o.m;
    for (int kind = 0; kind < 2; kind++)
    {
        std::map<int, std::vector<int>>& sets = kind == 0 ? x->nodesets : x->elemsets;
        vsy_HashTable* table = kind == 0 ? m->nodesets : m->elemsets;
        for (auto& s : sets)
        {
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            int n = (int)s.second.size();
            vis_IdTranDef(t, n);
            for (int k = 0; k < n; k++)
                vis_IdTranSetId(t, k + 1, s.second[(size_t)k]);
            char name[32];
            snprintf(name, sizeof name, "%d", s.first);
            vis_IdTranSetName(t, name);
            vis_IdTranSetEntType(t, kind == 0 ? SYS_NODE : SYS_ELEM, 0);
            vsy_HashTableInsert(table, s.first, t);
        }
    }
}

/* elements of a mesh given by the caller: their card names (associations
   extnamea and extnameb, four characters each) give their type codes, and
   through the element equivalence their numbers; a card the reader does
   not know gives none */
void givenElements(Open& o)
{
    vdm_NASXDB* x = o.x;
    vis_Connect* c = o.m->connect;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    x->fluidnode.assign((size_t)nn + 1, 0);
    for (int i = 1; i <= ne && !x->eqexine.empty(); i++)
    {
        int w[2] = {0, 0}, id = 0;
        vis_ConnectElemAssoc(c, 31, 1, &i, &w[0]);
        vis_ConnectElemAssoc(c, 32, 1, &i, &w[1]);
        vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        char card[9];
        for (int k = 0; k < 8; k++)
            card[k] = (char)(((unsigned)w[k / 4] >> (8 * (k % 4))) & 0xff);
        card[8] = '\0';
        for (int k = 7; k >= 0 && (card[k] == ' ' || card[k] == '\0'); k--)
            card[k] = '\0';
        const vdm_NASXDBElem* e = vdm_NASXDBElemOfCard(card);
        if (!e)
            continue;
        auto h = x->eqexine.find(e->type);
        if (h == x->eqexine.end())
            continue;
        auto code = h->second.find(id > 0 ? id : i);
        if (code != h->second.end())
            x->elemcode[code->second] = i;
    }
    x->eqexine.clear();
}

/* the sequence numbers of the nodes, a run of numbered nodes at a time;
   each run is handed to f(first index - 1, end) */
template <class F> void seqRuns(const vdm_NASXDB* x, int nn, F f)
{
    const size_t seqs = std::min(x->seq.size(), (size_t)std::max(nn, 0));
    for (size_t i = 0; i < seqs;)
    {
        if (x->seq[i] <= 0)
        {
            i++;
            continue;
        }
        size_t from = i;
        for (; i < seqs && x->seq[i] > 0; i++)
            ;
        f(from, i);
    }
}

/* after the model stands (the kit mesh may wait for its first use):
   sequence numbers, element numbers and the fluid, kept by the reader */
void afterAssembly(Open& o)
{
    vdm_NASXDB* x = o.x;
    vdm_NASLibImpl* m = o.m;
    int nn = 0, ne = 0;
    int64_t lng = 0;
    vdm_NASLib_MeshCounts(m, &nn, &ne, &lng);
    seqRuns(x, nn,
            [x](size_t from, size_t to)
            {
                for (size_t i = from; i < to; i++)
                    x->seqnode[x->seq[i]] = (int)i + 1;
            });
    for (int i = 1; !x->eqexine.empty() && i <= ne && (size_t)i <= x->elemtype.size(); i++)
    {
        int type = x->elemtype[(size_t)i - 1];
        auto h = x->eqexine.find(type);
        if (h == x->eqexine.end())
            continue;
        auto c = h->second.find(m->elems[(size_t)i - 1].id);
        if (c != h->second.end())
            x->elemcode[c->second] = i;
    }
    x->eqexine.clear();
    /* fluid elements: a material that has a speed of sound */
    x->fluidnode.assign((size_t)nn + 1, 0);
    /* without such a material no element is fluid */
    bool anyfluid = false;
    int nmat = 0;
    if (m->mprop)
        vsy_HashTableCount(m->mprop, &nmat);
    if (nmat > 0)
    {
        std::vector<int> mids((size_t)nmat);
        vsy_HashTableAllKeys(m->mprop, mids.data());
        for (int mid : mids)
        {
            void* mp = nullptr;
            vsy_HashTableLookup(m->mprop, mid, &mp);
            int set = 0;
            if (mp)
                vis_MPropValueFlag((vis_MProp*)mp, 28, &set);
            anyfluid = anyfluid || set != 0;
        }
    }
    if (!anyfluid)
    {
        x->nstruct += ne > 0 ? ne : 0;
        if (m->connect)
            vdm_NASLib_XDBMeshBuilt(m);
        return;
    }
    /* elements of a property come together: its answer is kept */
    int lastpid = 0;
    bool lastfluid = false;
    for (int i = 1; i <= ne; i++)
    {
        const vdm_NASLibImpl::ElemRec& e = m->elems[(size_t)i - 1];
        bool fluid = false;
        void* ep = nullptr;
        if (e.pid > 0 && e.pid == lastpid)
            fluid = lastfluid;
        else if (e.pid > 0)
            vsy_HashTableLookup(m->eprop, e.pid, &ep);
        if (ep)
        {
            int mid = 0;
            vis_EPropValueInteger((vis_EProp*)ep, 0, &mid);
            void* mp = nullptr;
            if (mid > 0)
                vsy_HashTableLookup(m->mprop, mid, &mp);
            int set = 0;
            if (mp)
                vis_MPropValueFlag((vis_MProp*)mp, 28, &set);
            fluid = set != 0;
        }
        if (e.pid > 0 && e.pid != lastpid)
        {
            lastpid = e.pid;
            lastfluid = fluid;
        }
        if (!fluid)
        {
            x->nstruct++;
            continue;
        }
        x->nfluid++;
        /* the element's nodes: the mesh's when it stands, else the node
           indices the mesh will take from the grids */
        auto mark = [&](int node)
        {
            if (node >= 1 && node <= nn)
                x->fluidnode[(size_t)node] = 1;
        };
        if (m->connect)
        {
            int nix = 0;
            int* ix = nullptr;
            vis_ConnectElemNodePtr(m->connect, i, &nix, &ix);
            for (int k = 0; k < nix; k++)
                mark(ix[k]);
        }
        else
            for (int g : e.grids)
                mark(m->nodeindex.valueOr(g, 0));
    }
    if (m->connect)
        vdm_NASLib_XDBMeshBuilt(m);
}

/* a dataset whose elements have sections: its section table (one section
   where none was recorded), the link to it, its record length and the first
   value of each element */
void declareSections(Open& o, vdm_Dataset* d, Loc& loc)
{
    int ne = (int)loc.sect.size() - 1;
    vis_IdTran* sect = vis_IdTranBegin();
    if (!sect || ne < 1)
    {
        if (sect)
            vis_IdTranEnd(sect);
        loc.sect.clear();
        return;
    }
    vis_IdTranDef(sect, ne);
    loc.first.assign((size_t)ne + 2, 0);
    int64_t total = 0;
    for (int e = 1; e <= ne; e++)
    {
        int& word = loc.sect[(size_t)e];
        if ((word & 0xffffff) == 0)
            word = 1;
        vis_IdTranSetId(sect, e, word);
        loc.first[(size_t)e] = total * loc.ncomp;
        /* element-node values: the sections at each node */
        int nodes = 1;
        if (loc.elemnode && o.m->connect)
            vis_ConnectNumElemNode(o.m->connect, e, &nodes);
        else if (loc.elemnode && (size_t)e <= o.m->elems.size())
            nodes = (int)o.m->elems[(size_t)e - 1].grids.size();
        total += (int64_t)(word & 0xffffff) * nodes;
    }
    loc.first[(size_t)ne + 1] = total * loc.ncomp;
    vdm_NASOP2Results& res = o.m->results;
    if (!res.sectdict)
        res.sectdict = vsy_DictionaryBegin();
    char name[VDM_NAME_MAX] = "";
    vdm_LibraryDefElemSect(o.m->library, res.sectdict, &res.numsect, sect, ne, 0, name, nullptr,
                           nullptr);
    vis_IdTranEnd(sect);
    vdm_DatasetAddAttributec(d, "Link.Section", name);
    vdm_DatasetSetLenRec(d, total * loc.ncomp);
    vsy_CVect* lays = loc.lays.empty() ? nullptr : vsy_CVectBegin();
    if (lays)
    {
        vsy_CVectDef(lays, ne);
        for (int e = 1; e <= ne; e++)
            for (int layer : loc.lays[(size_t)e])
                vsy_CVectAppend(lays, e, layer);
        if (!res.laysdict)
            res.laysdict = vsy_DictionaryBegin();
        char lname[VDM_NAME_MAX] = "";
        int flag = 0;
        vdm_LibraryDefElemLays(o.m->library, res.laysdict, &res.numlays, lays, lname, &flag);
        vsy_CVectEnd(lays);
        if (flag)
            vdm_DatasetAddAttributec(d, "Link.Layers", lname);
    }
    loc.lays.clear();
}

/* the result datasets in the order of their keys */
void declareResults(Open& o)
{
    vdm_NASXDB* x = o.x;
    for (auto& pd : x->pending)
    {
        vdm_Dataset* d = pd.second.first;
        pd.second.first = nullptr;
        if (!pd.second.second.sect.empty())
            declareSections(o, d, pd.second.second);
        vdm_LibraryAppendDataset(o.m->library, d);
        int num = 0;
        vdm_LibraryNumDataset(o.m->library, &num);
        x->locs.emplace(num - 1, std::move(pd.second.second));
    }
    x->pending.clear();
}
} // namespace vdm_nasxdb_detail

using namespace vdm_nasxdb_detail;

void vdm_NASLib_OpenXDB(vdm_NASLib* p, const char* path)
{
    std::unique_ptr<vdm_NASLibImpl> m(new vdm_NASLibImpl);
    m->xdb = new vdm_NASXDB;
    m->variant = 2;
    vdm_NASXDB* x = m->xdb;
    Open o{p, m.get(), x, path};
    snprintf(x->version, sizeof x->version, "%s", "               ");
    x->path = path ? path : "";
    x->io = vdm_XDBioBegin();
    int err = 1;
    char text[32] = "";
    if (x->io)
        vdm_XDBioOpen(x->io, path, text, &err);
    if (err)
    {
        o.invalid();
        return;
    }
    snprintf(x->version, sizeof x->version, "%.15s", text);
    snprintf(m->verstext, sizeof m->verstext, "%s", x->version);
    if (p->connectgiven)
    {
        m->given = true;
        m->connect = p->connectgiven;
    }
    if (!walk(o, 1) || !walk(o, 2))
        return;
    m->library = vdm_LibraryBegin();
    vdm_LibraryDef(m->library, path, VDM_NASTRAN_XDB);
    if (!m->given)
    {
        if (m->grids.empty() || m->elems.empty())
        {
            o.fail(SYS_ERROR_OPERATION, "No nodes or elements defined");
            return;
        }
        buildSets(o);
        /* the plane kinds of a two-dimensional model, the ends of welds */
        if (x->twod > 0)
        {
            m->extraelemflags |= 0x20;
            m->planekind = x->twod;
        }
        if (x->welds)
            m->extraelemflags |= 0xC0;
        if (!vdm_NASLib_AssembleModel(p, m.get(), kFn, true))
            return;
    }
    else
    {
        int nn = 0, ne = 0;
        vis_ConnectInq(m->connect, &nn, &ne);
        if (nn <= 0 || ne <= 0)
        {
            o.fail(SYS_ERROR_OPERATION, "No nodes or elements defined");
            return;
        }
        for (int i = 1; i <= nn; i++)
        {
            int id = 0;
            vis_ConnectNodeAssoc(m->connect, 10, 1, &i, &id);
            m->nodeindex.emplace(id > 0 ? id : i, i);
        }
        x->nstruct = ne;
        givenElements(o);
    }
    if (!m->given)
    {
        afterAssembly(o);
        /* the shared assembly names the OUTPUT2 reader as the source */
        if (m->gprop)
            vis_GPropSetValuei(m->gprop, 2, VDM_NASTRAN_XDB);
    }
    if (!walk(o, 3))
        return;
    /* restraint and load cases of pass 3; loads only on a mesh of our own */
    vdm_NASLib_DefineCases(m.get(), !m->given);
    declareResults(o);
    p->phase = 3;
    p->impl = m.release();
}

void vdm_NASLib_CloseXDB(vdm_NASLib* p)
{
    if (p && p->impl)
    {
        vdm_NASXDBFree(p->impl->xdb);
        p->impl->xdb = nullptr;
    }
}

void vdm_NASLib_XDBMeshBuilt(vdm_NASLibImpl* m)
{
    const vdm_NASXDB* x = m ? m->xdb : nullptr;
    vis_Connect* c = m ? m->connect : nullptr;
    if (!x || !c || m->given)
        return;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    seqRuns(x, nn,
            [&](size_t from, size_t to) {
                vis_ConnectSetNodeAssocValues(c, 37, (int)from + 1, (int)(to - from),
                                              &x->seq[from]);
            });
    /* elements of plane and axisymmetric kinds in a two-dimensional model */
    if (x->twod > 0)
        for (int i = 1; i <= ne && (size_t)i <= m->elems.size(); i++)
        {
            int kind = vdm_NASElemTable[m->elems[(size_t)i - 1].row].twod;
            if (kind)
                vis_ConnectSetElemAssoc(c, 25, i, kind);
        }
    /* the nodes of fluid elements */
    for (int i = 1; i <= nn && (size_t)i < x->fluidnode.size(); i++)
        if (x->fluidnode[(size_t)i])
            vis_ConnectSetNodeAssoc(c, 39, i, 1);
}

const char* vdm_NASLib_XDBVersion(vdm_NASLib* p)
{
    return p && p->impl && p->impl->xdb ? p->impl->xdb->version : "";
}

namespace vdm_nasxdb_detail
{
/* where the values of one entity go: the requested slots in the order met,
   or the entity's place in the whole dataset */
struct Slots
{
    int n;
    int64_t* offsets;
    std::unordered_map<int, int> want;
    int64_t running = 0, limit;

    /* the first value of an entity's span of `words` (in a whole read at
       `whole`, or by entity number when that is negative), -1 when it is
       not wanted */
    int64_t at(int entity, int64_t words, int64_t whole)
    {
        if (n == 0)
        {
            int64_t a = whole >= 0 ? whole : (int64_t)(entity - 1) * words;
            return a >= 0 && a + words <= limit ? a : -1;
        }
        auto it = want.find(entity);
        if (it == want.end())
            return -1;
        int64_t& off = offsets[it->second];
        if (off < 0)
        {
            if (running + words > limit)
                return -1;
            off = running;
            running += words;
            offsets[n] = running;
        }
        return off;
    }
};

/* how one location's components are read from the current record, or
   from a side record */
struct Group
{
    vdm_XDBio* io;
    int keys, ncomp, part;
    bool pairs, undef;
    /* a word holding the integer -1 leaves the value as it is */
    bool minusone = false;
    const Side* side = nullptr;

    float word(int w) const
    {
        if (side)
            return w >= 1 && (size_t)w <= side->words.size() ? side->words[(size_t)w - 1] : 0.0f;
        return vdm_XDBioFloat(io, w);
    }
    bool unset(int w) const
    {
        if (!minusone)
            return false;
        int i = 0;
        if (side)
        {
            float f = word(w);
            memcpy(&i, &f, sizeof i);
        }
        else
            i = vdm_XDBioInt(io, w);
        return i == -1;
    }
};

/* the components of one location into vals, taking what `at` holds where
   the row gives no position; false when the row gives none at all */
bool readGroup(const Group& g, const int* re, const int* im, const float* at, float* vals)
{
    bool any = false;
    for (int c = 0; c < g.ncomp && c < 8; c++)
    {
        if (g.pairs)
        {
            if (re[c] == 0 || im[c] == 0 || g.unset(re[c] + g.keys) ||
                g.unset(im[c] + g.keys))
            {
                vals[2 * c] = at[2 * c];
                vals[2 * c + 1] = at[2 * c + 1];
                continue;
            }
            vals[2 * c] = g.word(re[c] + g.keys);
            vals[2 * c + 1] = g.word(im[c] + g.keys);
            any = true;
            continue;
        }
        int pos = g.part > 2 ? im[c] : re[c];
        if (pos == 0 || g.unset(pos + g.keys))
        {
            vals[c] = g.undef ? 0.0f : at[c];
            continue;
        }
        vals[c] = g.word(pos + g.keys);
        any = true;
    }
    return any;
}

/* `add` added to a value of complex part `part`: real and imaginary
   values directly, a magnitude and phase pair (6) through its real and
   imaginary parts */
void addComplex(int part, float* value, const float* add)
{
    if (part == 6)
    {
        float x = 0, y = 0, ax = 0, ay = 0;
        vut_polarToRectf(&x, &y, value[0], value[1]);
        vut_polarToRectf(&ax, &ay, add[0], add[1]);
        vut_rectToPolarf(&value[0], &value[1], x + ax, y + ay);
    }
    else if (part == 5)
    {
        value[0] += add[0];
        value[1] += add[1];
    }
    else
        value[0] += add[0];
}

/* what follows a location's components: a bar's axial value added to
   each fibre value, resultants turned to the kit's sign, the rotation */
void finishGroup(const Group& g, const vdm_NASXDBResult& row, const int* re, const int* im,
                 const vdm_NASOP2Xform& xf, vis_Connect* c, int elem, float* vals)
{
    int w = g.pairs ? 2 : 1;
    const bool apart = !g.pairs && (g.part == 2 || g.part == 4);
    if (row.keykind == 11 && (row.prefix[0] == 'S' || row.prefix[0] == 'E') && !row.prefix[1] &&
        re[7] != 0 && apart && im[7] != 0)
    {
        /* magnitudes and phases kept apart: each value and the axial one
           are summed as the complex numbers they are, the other part read
           from the record */
        float am = g.word(re[7] + g.keys), ap = g.word(im[7] + g.keys), ax = 0, ay = 0;
        vut_polarToRectf(&ax, &ay, am, ap);
        for (int k = 0; k < g.ncomp && k < 7; k++)
            if (re[k] != 0 && im[k] != 0)
            {
                const float m = g.part == 2 ? vals[k] : g.word(re[k] + g.keys);
                const float p = g.part == 4 ? vals[k] : g.word(im[k] + g.keys);
                float x = 0, y = 0, r = 0, deg = 0;
                vut_polarToRectf(&x, &y, m, p);
                vut_rectToPolarf(&r, &deg, x + ax, y + ay);
                vals[k] = g.part == 2 ? r : deg;
            }
    }
    else if (row.keykind == 11 && (row.prefix[0] == 'S' || row.prefix[0] == 'E') &&
             !row.prefix[1] && re[7] != 0)
    {
        float add[2] = {g.word(re[7] + g.keys), 0.0f};
        if (g.pairs)
            add[1] = im[7] ? g.word(im[7] + g.keys) : 0.0f;
        else if (g.part > 2)
            add[0] = im[7] ? g.word(im[7] + g.keys) : 0.0f;
        for (int k = 0; k < g.ncomp && k < 7; k++)
            if (re[k] != 0)
                addComplex(g.part, vals + k * w, add);
    }
    int from = 0, to = 0;
    if (strcmp(row.prefix, "SFM") == 0)
    {
        int feature = 0;
        vis_ConnectElemAssoc(c, 0, 1, &elem, &feature);
        from = feature == 4 ? 1 : feature == 2 ? 3 : 0;
        to = feature == 4 ? 3 : feature == 2 ? 6 : 0;
        for (int k = from; k < to && k < g.ncomp; k++)
        {
            if (g.pairs)
            {
                int lo = g.part == 6 ? 2 : 1;
                vals[2 * k] = vdm_NASLibNegate(lo, vals[2 * k]);
                vals[2 * k + 1] = vdm_NASLibNegate(lo + 2, vals[2 * k + 1]);
            }
            else
                vals[k] = vdm_NASLibNegate(g.part, vals[k]);
        }
    }
    if (row.xform != 0 && apart && (g.ncomp == 3 || g.ncomp == 6))
    {
        /* a magnitude or a phase alone does not turn: the pair does, through
           its real and imaginary parts, the other part read from the record
           (and turned to the kit's sign as this one was) */
        const int other = g.part == 2 ? 4 : 2;
        float pair[12];
        for (int k = 0; k < g.ncomp; k++)
        {
            const int pos = g.part == 2 ? im[k] : re[k];
            float o = pos != 0 && !g.unset(pos + g.keys) ? g.word(pos + g.keys) : 0.0f;
            if (k >= from && k < to)
                o = vdm_NASLibNegate(other, o);
            pair[2 * k] = g.part == 2 ? vals[k] : o;
            pair[2 * k + 1] = g.part == 2 ? o : vals[k];
        }
        vdm_NASLibTransform(&xf, elem, abs(row.xform), 0, 0, 0, 0, g.ncomp, row.xform < 0, 6,
                            pair);
        for (int k = 0; k < g.ncomp; k++)
            vals[k] = pair[2 * k + (g.part == 2 ? 0 : 1)];
    }
    else if (row.xform != 0)
        vdm_NASLibTransform(&xf, elem, abs(row.xform), 0, 0, 0, 0, g.ncomp, row.xform < 0,
                            g.pairs ? g.part : 0, vals);
}

/* the records of a force balance table for one of its four rows: loads,
   single-point and multipoint forces at the nodes of the force points,
   element forces at the element's place of the node. The six values follow
   the point, kind and element words. */
void readBalance(vdm_NASLib* p, const Loc& loc, const vdm_NASXDBResult& row, int kw, Slots& slots,
                 bool undef, float* out)
{
    vdm_NASXDB* x = p->impl->xdb;
    vis_Connect* c = vdm_NASLib_EnsureMesh(p->impl);
    vdm_XDBio* io = x->io;
    auto points = x->gpfp.find(loc.subcase);
    if (points == x->gpfp.end())
        return;
    bool pairs = loc.part == 5 || loc.part == 6;
    int v = loc.ncomp * (pairs ? 2 : 1);
    Group g{io, 3, loc.ncomp, loc.part, pairs, undef};
    std::vector<float> vals((size_t)v);
    auto I = [io](int w)
    {
        int value = 0;
        vdm_XDBioGetInt(io, w, 1, &value);
        return value;
    };
    int key[4] = {0, 0, 0, 0};
    while (vdm_XDBioNextKeyQuick(io, 4, key))
    {
        int step = kw == 1 ? key[1] : kw == 2 ? 1 : I(3);
        int kind = kw == 1 ? I(3) : I(2);
        if ((step != 0 && step != loc.step) || balanceRow(kind) != row.keykind - 13)
            continue;
        auto pt = points->second.find(kw == 1 ? key[0] : I(1));
        if (pt == points->second.end())
            continue;
        int node = pt->second;
        int64_t at = -1;
        if (row.keykind < 16)
            at = slots.at(node, v, -1);
        else
        {
            auto code = x->eqexid.find(kw == 1 ? I(2) : I(3));
            auto el = code == x->eqexid.end() ? x->elemcode.end() : x->elemcode.find(code->second);
            if (el == x->elemcode.end())
                continue;
            int elem = el->second, nix = 0;
            int* ix = nullptr;
            vis_ConnectElemNodePtr(c, elem, &nix, &ix);
            int place = -1;
            for (int k = 0; k < nix && place < 0; k++)
                if (ix[k] == node)
                    place = k;
            if (place < 0)
                continue;
            int64_t first = 0;
            vis_ConnectIndElemNodeLong(c, elem, &first);
            at = slots.at(elem, (int64_t)v * nix, first * v);
            if (at >= 0)
                at += (int64_t)place * v;
        }
        if (at < 0 || !readGroup(g, row.re[0], row.im[0], out + at, vals.data()))
            continue;
        memcpy(out + at, vals.data(), sizeof(float) * (size_t)v);
    }
}

/* a table of the dataset that cannot be read: what was read stays, the
   caller hears of it, and the dataset's other tables are still read */
void readFailed(vdm_NASLib* p, const vdm_NASXDB* x)
{
    vdm_naslib_detail::slotFail(p, "vdm_NASLibReadDataset", SYS_ERROR_FILE,
                                "Invalid XDB file= %.400s", x->path.c_str());
}
} // namespace vdm_nasxdb_detail

int vdm_NASLib_ReadXDB(vdm_NASLib* p, int idst, int n, const int* list, void* values,
                       int64_t* offsets)
{
    vdm_NASLibImpl* m = p->impl;
    vdm_NASXDB* x = m ? m->xdb : nullptr;
    if (!x)
        return 0;
    auto found = x->locs.find(idst);
    if (found == x->locs.end())
    {
        /* the layer tables of layered results are the reader's own */
        vdm_Dataset* ds = nullptr;
        vdm_LibraryGetDataset(m->library, idst, &ds);
        int kind = 0;
        if (ds)
            vdm_DatasetKind(ds, &kind);
        if (kind == 1012 && values && n == 0)
        {
            /* the model parameters the database gives */
            char name[VDM_NAME_MAX];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
            if (lrec < 14)
                return 0;
            int nn = 0, ne = 0;
            int64_t lng = 0;
            vdm_NASLib_MeshCounts(m, &nn, &ne, &lng);
            int* iv = (int*)values;
            memset(iv, 0, sizeof(int) * (size_t)lrec);
            iv[0] = nn;
            iv[1] = ne;
            iv[2] = x->twod > 0 ? 2 : 3;
            iv[3] = 6;
            iv[8] = x->thermal;
            iv[9] = x->resultsol > 0 ? x->resultsol : 1;
            iv[10] = x->twod > 0 ? x->twod : 0;
            iv[11] = x->heat;
            iv[13] = VDM_NASTRAN_XDB;
            return 1;
        }
        if (kind == 1013 && values && n == 0)
        {
            /* the header: the program's name, its version and an empty
               date (the database has none) */
            char name[VDM_NAME_MAX];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
            if (lrec * 4 < 144)
                return 0;
            char* c = (char*)values;
            memset(c, 0, (size_t)lrec * 4);
            const size_t t = strnlen(m->title, 80);
            memcpy(c, m->title, t);
            memcpy(c + 80, "NASTRAN", 8);
            double zero = 0.0;
            memcpy(c + 88, &zero, sizeof zero);
            memcpy(c + 96, x->version, strnlen(x->version, 16));
            char d[32];
            snprintf(d, sizeof d, "%02d/%02d/%02d", m->date[0], m->date[1], m->date[2]);
            memcpy(c + 128, d, strnlen(d, 16));
            return 1;
        }
        if (kind != 5106 || !m->results.laysdict || !values)
            return 0;
        char name[VDM_NAME_MAX];
        vdm_DatasetGetName(ds, name);
        int nn = 0, ne = 0;
        int64_t lng = 0;
        vdm_NASLib_MeshCounts(m, &nn, &ne, &lng);
        bool cols = n > 0 && list && offsets;
        vdm_CVectDictGetValues(m->results.laysdict, name, ne, cols ? n : 0, list, (int*)values,
                               cols ? offsets : nullptr);
        return 1;
    }
    const Loc& loc = found->second;
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(m->library, idst, &ds);
    if (!ds || !values)
        return 1;
    /* values at the nodes need no mesh (but for a rotation, which builds
       it); those of elements and force balances do */
    bool balance = false;
    for (const Loc::Part& part : loc.parts)
    {
        int kk = vdm_NASXDBResultRow(part.row)->keykind;
        balance = balance || (kk >= 13 && kk <= 16);
    }
    vis_Connect* mesh = m->connect;
    if (!mesh && (loc.element || balance))
    {
        mesh = vdm_NASLib_EnsureMesh(m);
        if (!mesh)
        {
            readFailed(p, x);
            return 1;
        }
    }
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    bool undef = p->markundef != 0;
    bool pairs = loc.part == 5 || loc.part == 6;
    int v = loc.ncomp * (pairs ? 2 : 1);
    /* a column read fills only the values of the entities asked for */
    int cols = n > 0 && list && offsets ? n : 0;
    /* in floats: complex values kept together are two each */
    const int64_t floats = lrec * (pairs ? 2 : 1);
    /* the values of an element: its sections at each of its locations */
    auto sections = [&loc](int e)
    { return e >= 1 && (size_t)e + 1 < loc.first.size() ? loc.sect[(size_t)e] & 0xffffff : 1; };
    auto span = [&](int e)
    {
        int nodes = 1;
        if (loc.elemnode)
            vis_ConnectNumElemNode(mesh, e, &nodes);
        return (int64_t)sections(e) * nodes * v;
    };
    int64_t limit = floats;
    if (cols)
    {
        int64_t sum = 0;
        for (int k = 0; k < cols; k++)
            sum += loc.element ? span(list[k]) : v;
        limit = std::min<int64_t>(floats, sum);
    }
    vdm_DataTypeFill(values, (int)std::min<int64_t>(limit / (pairs ? 2 : 1), INT32_MAX), type,
                     undef ? 1 : 0);
    float* out = (float*)values;
    Slots slots{cols, offsets, {}, 0, limit};
    if (slots.n)
    {
        for (int k = 0; k <= slots.n; k++)
            offsets[k] = -1;
        offsets[slots.n] = 0;
        for (int k = 0; k < slots.n; k++)
            slots.want.emplace(list[k], k);
    }
    vdm_NASOP2Xform xf;
    xf.connect = mesh;
    if (!mesh)
    {
        xf.mesh = vdm_NASLib_MeshOfOwner;
        xf.meshowner = m;
    }
    xf.coordsys = m->systems;
    xf.eprop = m->eprop;
    xf.family = 2;
    vdm_XDBio* io = x->io;
    /* with unset values marked, an element that has a record reads 0
       where no record gives a value */
    std::unordered_set<int> cleared;
    auto clear = [&](int entity, int64_t at, int64_t words)
    {
        if (undef && cleared.insert(entity).second)
            std::fill(out + at, out + at + words, 0.0f);
    };
    for (const Loc::Part& part : loc.parts)
    {
        const vdm_NASXDBResult& row = *vdm_NASXDBResultRow(part.row);
        char entry[9];
        int kw = 0;
        vdm_XDBioError(io);
        if (vdm_XDBioEntryAt(io, part.word, part.page, entry) != 0 ||
            vdm_XDBioDataOpen(io, &kw) != 0)
        {
            readFailed(p, x);
            continue;
        }
        if (row.keykind >= 13 && row.keykind <= 16)
        {
            readBalance(p, loc, row, kw, slots, undef, out);
            if (vdm_XDBioError(io))
                readFailed(p, x);
            continue;
        }
        const vdm_NASXDBElem* ek = row.card ? vdm_NASXDBElemOfCard(row.card) : nullptr;
        int etype = ek ? ek->type : -1;
        bool linked = linkedRow(row, kw);
        /* a beam's stations: the side records first, wherever they stand */
        std::unordered_map<int, Side> sides;
        if (linked && !sideRecords(io, part.word, part.page, sides))
        {
            readFailed(p, x);
            continue;
        }
        bool layered = layeredRow(row, kw);
        /* the records of each element so far in this table */
        std::unordered_map<int, int> counter;
        int key[4] = {0, 0, 0, 0};
        std::vector<float> vals((size_t)v);
        std::unordered_set<int> taken;
        /* stations: after the key, the link and the station words; layers
           after the key, the link and the layer words */
        Group g{io, kw + (layered && linked ? 2 : row.keykind == 6 && linked ? 1 : 0), loc.ncomp,
                loc.part, pairs, undef};
        g.minusone = row.keykind == 3 || row.keykind == 36 || row.keykind == 69;
        /* rows whose values finishGroup leaves as read pass it by */
        const bool finish = row.keykind == 11 || strcmp(row.prefix, "SFM") == 0 || row.xform != 0;
        if (!row.card && !linked && !layered && !row.elemnode && !pairs && !finish &&
            !g.minusone && slots.n == 0 && loc.first.empty())
        {
            /* a node table read whole, its values as they stand: what the
               loop below does for it, without its per-record work */
            const int* pos = g.part > 2 ? row.im[0] : row.re[0];
            bool given = false;
            for (int c = 0; c < loc.ncomp && c < 8; c++)
                given = given || pos[c] != 0;
            while (vdm_XDBioNextKeyQuick(io, 4, key))
            {
                int f = kw == 3 ? key[1] : key[0];
                int step = kw == 1 ? key[1] : kw == 2 ? 1 : key[0];
                if (step != 0 && step != loc.step)
                    continue;
                int entity = x->seqnode.valueOr(f, 0);
                if (entity > 0 && (row.keykind == 9 || row.keykind == 10))
                {
                    bool fluid = (size_t)entity < x->fluidnode.size() && x->fluidnode[(size_t)entity];
                    if (fluid != (row.keykind == 10))
                        continue;
                }
                if (entity <= 0)
                    continue;
                int64_t at = (int64_t)(entity - 1) * v;
                if (at < 0 || at + v > limit)
                    continue;
                clear(entity, at, v);
                if (!given)
                    continue;
                float* to = out + at;
                for (int c = 0; c < v; c++)
                    to[c] = c >= 8 ? 0.0f
                            : pos[c] ? vdm_XDBioFloat(io, pos[c] + g.keys)
                            : undef  ? 0.0f
                                     : to[c];
            }
            if (vdm_XDBioError(io))
                readFailed(p, x);
            continue;
        }
        while (vdm_XDBioNextKeyQuick(io, 4, key))
        {
            int f = kw == 3 ? key[1] : key[0];
            if (linked && (f <= 0 || furtherRecord(io)))
                continue;
            int step = kw == 1 ? key[1] : kw == 2 ? 1 : key[0];
            if (step != 0 && step != loc.step)
                continue;
            int entity = 0;
            if (row.card)
                entity = elementOfRow(x, f, etype, row.keykind);
            else
            {
                auto it = x->seqnode.find(f);
                entity = it == x->seqnode.end() ? 0 : it->second;
                if (entity > 0 && (row.keykind == 9 || row.keykind == 10))
                {
                    bool fluid =
                        (size_t)entity < x->fluidnode.size() && x->fluidnode[(size_t)entity];
                    if (fluid != (row.keykind == 10))
                        continue;
                }
            }
            if (entity <= 0)
                continue;
            if (!row.elemnode)
            {
                /* an element's sections one after another */
                int nsect = sections(entity);
                int64_t whole = -1;
                if (!loc.first.empty() && (size_t)entity + 1 < loc.first.size())
                    whole = loc.first[(size_t)entity] * (pairs ? 2 : 1);
                int64_t at = slots.at(entity, (int64_t)v * nsect, whole);
                if (at >= 0)
                    clear(entity, at, (int64_t)v * nsect);
                if (layered)
                {
                    /* an element's records stack, whatever layer they name */
                    if (at < 0)
                        continue;
                    int& count = counter[entity];
                    auto one = [&](const Side* sd)
                    {
                        if (count >= nsect)
                            return;
                        Group gl = g;
                        gl.side = sd;
                        float* to = out + at + (int64_t)count * v;
                        count++;
                        if (readGroup(gl, row.re[0], row.im[0], to, vals.data()))
                            memcpy(to, vals.data(), sizeof(float) * (size_t)v);
                    };
                    one(nullptr);
                    int link = 0;
                    if (linked)
                        vdm_XDBioGetInt(io, 2, 1, &link);
                    followLinks(sides, link, [&](const Side& sd) { one(&sd); });
                    continue;
                }
                for (int sct = 0; at >= 0 && sct < nsect && sct * 8 < VDM_NASXDB_GROUPS; sct++)
                {
                    float* to = out + at + (int64_t)sct * v;
                    if (!readGroup(g, row.re[sct * 8], row.im[sct * 8], to, vals.data()))
                        continue;
                    if (finish)
                        finishGroup(g, row, row.re[sct * 8], row.im[sct * 8], xf, mesh,
                                    entity, vals.data());
                    memcpy(to, vals.data(), sizeof(float) * (size_t)v);
                }
                continue;
            }
            /* corner values: an element takes the first record of it, but
               where one value set serves every corner and at the stations
               of a beam */
            if (!row.shared && row.keykind != 6 && !taken.insert(entity).second)
                continue;
            int shape = 0, maxi = 0, maxj = 0, maxk = 0, nnode = 0, corners = 0;
            vis_ConnectTopology(mesh, entity, &shape, &maxi, &maxj, &maxk);
            vis_ConnectNumElemNode(mesh, entity, &nnode);
            vis_ShapeCornerNum(shape, 0, &corners);
            int nsect = sections(entity);
            int64_t whole = -1;
            if (!loc.first.empty() && (size_t)entity + 1 < loc.first.size())
                whole = loc.first[(size_t)entity] * (pairs ? 2 : 1);
            else
            {
                int64_t first = 0;
                vis_ConnectIndElemNodeLong(mesh, entity, &first);
                whole = first * v;
            }
            int64_t at = slots.at(entity, (int64_t)v * nnode * nsect, whole);
            if (at < 0)
                continue;
            clear(entity, at, (int64_t)v * nnode * nsect);
            /* the locations of this record: every corner, or a station's
               end (0.0 the first node, 1.0 the second; stations between
               them are not kept), itself and the stations it links */
            std::vector<std::pair<int, const Side*>> places;
            if (row.keykind == 6 && linked)
            {
                auto place = [&places](float station, const Side* sd)
                {
                    if (station == 0.0f || station == 1.0f)
                        places.emplace_back(station == 0.0f ? 0 : 1, sd);
                };
                int link = 0;
                float station = -1.0f;
                vdm_XDBioGetInt(io, 2, 1, &link);
                vdm_XDBioGetFloat(io, 3, 1, &station);
                place(station, nullptr);
                followLinks(sides, link, [&](const Side& sd)
                            { place(sd.words.size() >= 3 ? sd.words[2] : -1.0f, &sd); });
            }
            else
                for (int i = 0; i < corners && i < nnode && i < 8; i++)
                    places.emplace_back(i, nullptr);
            for (const auto& pl : places)
            {
                int i = pl.first;
                if (i >= nnode)
                    continue;
                Group gi = g;
                gi.side = pl.second;
                for (int sct = 0; sct < nsect && sct * 8 < VDM_NASXDB_GROUPS; sct++)
                {
                    int grp = sct * 8 + (row.shared ? 0 : i);
                    float* to = out + at + ((int64_t)sct * nnode + i) * v;
                    if (!readGroup(gi, row.re[grp], row.im[grp], to, vals.data()))
                        continue;
                    if (finish)
                        finishGroup(gi, row, row.re[grp], row.im[grp], xf, mesh, entity,
                                    vals.data());
                    memcpy(to, vals.data(), sizeof(float) * (size_t)v);
                }
            }
            /* the nodes between the corners take what the corners give */
            if (maxi == 3 && nnode > corners && nnode <= 4096)
                for (int sct = 0; sct < nsect; sct++)
                    vis_ElemInterpMidsidef(shape, maxi, maxj, maxk, v,
                                           out + at + (int64_t)sct * nnode * v);
        }
        if (vdm_XDBioError(io))
        {
            readFailed(p, x);
            continue;
        }
    }
    return 1;
}
