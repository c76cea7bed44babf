/* vdm_nasfilread.cpp - the passes over a bulk data deck and the storing of
 * grids and elements. Grids and elements are gathered first and become the
 * kit mesh once the first pass knows how many there are. */
#include "vdm_connorder.h"
#include "vdm_nascard.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfilcase.h"
#include "vdm_nasfildata.h"
#include "vdm_nasfilfields.h"
#include "vdm_nasfilmat.h"
#include "vdm_nasfilprops.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_propset.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_nasfilreadimpl
{
/* grid id to node position: open addressing over one flat array, so that
   a million grids cost no million allocations */
class HashIndex
{
public:
    void clear()
    {
        slots.clear();
        used = 0;
    }
    /* -1 when absent */
    int find(int id) const
    {
        if (slots.empty())
            return -1;
        size_t mask = slots.size() - 1;
        for (size_t h = hash(id) & mask;; h = (h + 1) & mask)
        {
            const Slot& sl = slots[h];
            if (sl.pos < 0)
                return -1;
            if (sl.id == id)
                return sl.pos;
        }
    }
    /* room for n ids without growing on the way */
    void reserve(size_t n)
    {
        size_t want = 1024;
        while (want < 2 * n)
            want *= 2;
        if (want <= slots.size())
            return;
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(want, Slot());
        used = 0;
        for (const Slot& sl : old)
            if (sl.pos >= 0)
                insert(sl.id, sl.pos);
    }
    /* false when the id is there already */
    bool insert(int id, int pos)
    {
        if ((used + 1) * 2 > slots.size())
            grow();
        size_t mask = slots.size() - 1;
        for (size_t h = hash(id) & mask;; h = (h + 1) & mask)
        {
            Slot& sl = slots[h];
            if (sl.pos < 0)
            {
                sl.id = id;
                sl.pos = pos;
                used++;
                return true;
            }
            if (sl.id == id)
                return false;
        }
    }

    template <class F> void each(F f) const
    {
        for (const Slot& sl : slots)
            if (sl.pos >= 0)
                f(sl.id, sl.pos);
    }
    void swap(HashIndex& o)
    {
        slots.swap(o.slots);
        std::swap(used, o.used);
    }

private:
    struct Slot
    {
        int id = 0;
        int pos = -1;
    };
    std::vector<Slot> slots;
    size_t used = 0;
    static size_t hash(int id) { return (size_t)((uint32_t)id * 2654435761u); }
    void grow()
    {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(old.empty() ? 1024 : old.size() * 2, Slot());
        used = 0;
        for (const Slot& sl : old)
            if (sl.pos >= 0)
                insert(sl.id, sl.pos);
    }
};
/* a growing array of plain records: it grows by doubling through
   realloc, which moves a large block by remapping its pages instead of
   copying and faulting them in again; a failed growth leaves it as it
   was and says so */
template <class T> class PodArray
{
public:
    PodArray() = default;
    PodArray(const PodArray&) = delete;
    PodArray& operator=(const PodArray&) = delete;
    ~PodArray()
    {
        if (d)
            vut_freeMem(d);
    }
    bool push_back(const T& v)
    {
        if (n == cap && !grow(n + 1))
            return false;
        d[n++] = v;
        return true;
    }
    bool append(const T* v, size_t k)
    {
        if (n + k > cap && !grow(n + k))
            return false;
        /* the few node ids of most elements copied without a call */
        if (k <= 8)
            for (size_t i = 0; i < k; i++)
                d[n + i] = v[i];
        else
            memcpy(d + n, v, k * sizeof(T));
        n += k;
        return true;
    }
    void clear() { n = 0; }
    bool reserve(size_t k) { return k <= cap || grow(k); }
    void swap(PodArray& o)
    {
        std::swap(d, o.d);
        std::swap(n, o.n);
        std::swap(cap, o.cap);
    }
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    T* data() { return d; }
    const T* data() const { return d; }
    T& operator[](size_t i) { return d[i]; }
    const T& operator[](size_t i) const { return d[i]; }
    T& back() { return d[n - 1]; }
    T* begin() { return d; }
    T* end() { return d + n; }
    const T* begin() const { return d; }
    const T* end() const { return d + n; }

private:
    T* d = nullptr;
    size_t n = 0, cap = 0;
    bool grow(size_t want)
    {
        size_t c = cap ? cap : 256;
        while (c < want)
            c *= 2;
        /* the kit's allocator: its failures are the kit's to report */
        void* m = vut_reallocMem(d, c * sizeof(T));
        if (!m)
            return false;
        d = (T*)m;
        cap = c;
        return true;
    }
};
/* grid id to node position. Decks number their grids mostly from 1 with
   few gaps: those ids index a flat table, read in the order they were
   given; an id far beyond the ids seen (or below 0) goes to a hash. */
class IdIndex
{
public:
    void clear()
    {
        dense.clear();
        sparse.clear();
        count = 0;
    }
    /* -1 when absent */
    int find(int id) const
    {
        if (id >= 0 && (size_t)id < dense.size())
            return dense[(size_t)id];
        return count > 0 ? sparse.find(id) : -1;
    }
    /* room for about n ids without growing on the way */
    void reserve(size_t n) { dense.reserve(n + 1); }
    /* false when the id is there already */
    bool insert(int id, int pos)
    {
        if (id >= 0 && (size_t)id >= dense.size() && (size_t)id < denseLimit())
            widen((size_t)id + 1);
        if (id >= 0 && (size_t)id < dense.size())
        {
            int& at = dense[(size_t)id];
            if (at >= 0)
                return false;
            at = pos;
            return true;
        }
        if (!sparse.insert(id, pos))
            return false;
        count++;
        return true;
    }

private:
    std::vector<int> dense;
    HashIndex sparse;
    size_t count = 0; /* ids in the hash */
    /* the flat table stays within a few times the ids it holds */
    size_t denseLimit() const { return 4 * (dense.size() + count) + 65536; }
    void widen(size_t want)
    {
        size_t n = dense.size() ? dense.size() : 1024;
        while (n < want)
            n *= 2;
        if (n > denseLimit())
            n = want;
        size_t old = dense.size();
        dense.resize(n, -1);
        /* ids the hash took that the table now covers move into it */
        if (count == 0)
            return;
        HashIndex rest;
        size_t left = 0;
        sparse.each([&](int id, int pos) {
            if (id >= 0 && (size_t)id >= old && (size_t)id < n)
                dense[(size_t)id] = pos;
            else
            {
                rest.insert(id, pos);
                left++;
            }
        });
        sparse.swap(rest);
        count = left;
    }
};
} // namespace vdm_nasfilreadimpl

struct vdm_NASFilStage
{
    struct Node
    {
        int id, kind;
        double x[3];
    };
    /* a grid's systems and ids beyond its own, apart: most decks give
       none of them, and then no grid has a record of them */
    struct NodeSys
    {
        int cp, cd, ps, seid;
    };
    struct Elem
    {
        int row, eid, mid, pid, shape, maxi, maxj, maxk;
        size_t first;
        int nnode;
        /* bit 1: the element takes the values every shell of a blank or
           real THETA gives (14 as 1, 13 as -4, or -26 for a feature 2 row),
           before any extras given it; bit 2: its thickness record is one
           of zeros (TFLAG 0, no corner thickness, no ZOFFS), made only
           when the records are asked for; bit 4: the same for its
           material orientation record of a blank THETA (MCID -1, angle
           0), which nothing resolves but on a feature 1 element */
        int orient;
    };
    /* an element association beyond those of the element's row, in the
       order they were given: a later one of a type replaces an earlier */
    struct Extra
    {
        int elem; /* from 0 */
        int type, value;
    };
    struct Unrec
    {
        int line;
        std::string image, name;
    };
    vdm_nasfilreadimpl::PodArray<Node> nodes;
    /* empty while every grid's are 0, else one a grid */
    vdm_nasfilreadimpl::PodArray<NodeSys> nodeSys;
    NodeSys sysOf(size_t i) const
    {
        return i < nodeSys.size() ? nodeSys[i] : NodeSys{0, 0, 0, 0};
    }
    vdm_nasfilreadimpl::IdIndex nodeIndex;
    vdm_nasfilreadimpl::PodArray<Elem> elems;
    vdm_nasfilreadimpl::PodArray<Extra> extras;
    size_t orients = 0;    /* the elements whose orient has bit 1 */
    size_t zeroThick = 0; /* those whose orient has bit 2 */
    size_t plainOrient = 0; /* those whose orient has bit 4 */
    vdm_nasfilreadimpl::PodArray<int> conn;
    std::vector<int> scratch;
    std::vector<Unrec> unrec;
    /* CONV and RADBC records: element id, PCONV id, film node, control
       node, eight ambient grids */
    std::vector<std::array<int, 12>> conv;
    struct Radbc
    {
        int eid;
        double famb;
    };
    std::vector<Radbc> radbc;
    /* per element data for the resolution after the passes */
    vdm_nasfilreadimpl::PodArray<vdm_NASThickRec> thickness;
    vdm_nasfilreadimpl::PodArray<vdm_NASOrientRec> matorient;
    /* for each of those, the marked records queued before it */
    vdm_nasfilreadimpl::PodArray<size_t> orientAfter;
    bool pushOrient(const vdm_NASOrientRec& r)
    {
        return orientAfter.push_back(plainOrient) && matorient.push_back(r);
    }
    /* the marked orientation records made, each where it was queued;
       false when there is no room for them (nothing changed) */
    bool makeOrients()
    {
        if (!plainOrient)
            return true;
        vdm_nasfilreadimpl::PodArray<vdm_NASOrientRec> all;
        if (!all.reserve(matorient.size() + plainOrient))
            return false;
        size_t j = 0, made = 0;
        for (size_t i = 0; i < elems.size(); i++)
        {
            if (!(elems[i].orient & 4))
                continue;
            while (j < matorient.size() && orientAfter[j] <= made)
                all.push_back(matorient[j++]);
            all.push_back({(int)i + 1, 0, -1, 0.0, {0.0, 0.0, 0.0}});
            elems[i].orient &= ~4;
            made++;
        }
        while (j < matorient.size())
            all.push_back(matorient[j++]);
        matorient.swap(all);
        orientAfter.clear();
        for (size_t k = 0; k < matorient.size(); k++)
            orientAfter.push_back(0);
        plainOrient = 0;
        return true;
    }
    std::vector<vdm_NASOffsetRec> offsets;
    std::vector<vdm_NASElemSysRec> elemsys;
    /* CWELD cards, made into elements once every other element is known */
    struct Weld
    {
        int eid, pid, gs, ga, gb, shida, shidb;
        std::string type, sptyp;
        std::vector<int> patchA, patchB;
    };
    std::vector<Weld> welds;
    /* CHBDYE cards: element id, the element it lies on, the side */
    std::vector<std::array<int, 3>> sides;
    /* a surface element gathered from the CGAP cards after a "$UGSPE"
       NODSRF line: `corners` 0 when none is being gathered */
    struct NodeSurface
    {
        int corners, eid, pid, shape, maxi, maxj, maxk, count, received;
        int nodes[16];
    } surface = {};
    /* element id to index, made on the first question after the mesh */
    std::unordered_map<int, int> elemIndex;
    /* heat boundary elements by the id the deck gave them, which their
       CONV records name even when the ids were moved on */
    std::unordered_map<int, int> boundaryIndex;
    /* coordinate systems by id; the systems find the ones they refer to
       through this table */
    vsy_HashTable* csys = vsy_HashTableBegin();
    vdm_ConnOrder* order = nullptr;
    void clearCsys()
    {
        if (!csys)
            return;
        vsy_HashTableForEach(csys, [](void* v) { vis_CoordSysEnd((vis_CoordSys*)v); });
        vsy_HashTableClear(csys);
    }
    ~vdm_NASFilStage()
    {
        vdm_ConnOrderEnd(order);
        clearCsys();
        if (csys)
            vsy_HashTableEnd(csys);
    }
};

vdm_NASFilStage* vdm_NASFilStageBegin(void)
{
    return new (std::nothrow) vdm_NASFilStage();
}

void vdm_NASFilStageEnd(vdm_NASFilStage* s)
{
    delete s;
}

void vdm_NASFilStageClear(vdm_NASFilStage* s)
{
    s->nodes.clear();
    s->nodeSys.clear();
    s->nodeIndex.clear();
    s->elems.clear();
    s->extras.clear();
    s->orients = 0;
    s->zeroThick = 0;
    s->plainOrient = 0;
    s->orientAfter.clear();
    s->elemIndex.clear();
    s->boundaryIndex.clear();
    s->conn.clear();
    s->conv.clear();
    s->radbc.clear();
    s->unrec.clear();
    s->thickness.clear();
    s->matorient.clear();
    s->offsets.clear();
    s->elemsys.clear();
    s->welds.clear();
    s->sides.clear();
    s->surface = {};
    s->clearCsys();
}

bool vdm_NASFilStageThickness(vdm_NASFilStage* s, const vdm_NASThickRec** recs, size_t* n)
{
    /* the records of zeros the elements carry as a mark take their
       places: an element's own record comes after its mark, as it was
       queued after it. Without room for them the records are not handed
       out: elements would lose their zero thickness without a word */
    vdm_nasfilreadimpl::PodArray<vdm_NASThickRec> all;
    if (s->zeroThick && !all.reserve(s->thickness.size() + s->zeroThick))
    {
        *recs = NULL;
        *n = 0;
        return false;
    }
    if (s->zeroThick)
    {
        const vdm_NASThickRec zero = {0, 0, {0.0, 0.0, 0.0, 0.0}, 0.0};
        size_t j = 0;
        for (size_t i = 0; i < s->elems.size(); i++)
        {
            const int elem = (int)i + 1;
            while (j < s->thickness.size() && s->thickness[j].elem < elem)
                all.push_back(s->thickness[j++]);
            if (s->elems[i].orient & 2)
            {
                all.push_back(zero);
                all.back().elem = elem;
                s->elems[i].orient &= ~2;
            }
        }
        while (j < s->thickness.size())
            all.push_back(s->thickness[j++]);
        s->thickness.swap(all);
        s->zeroThick = 0;
    }
    *recs = s->thickness.data();
    *n = s->thickness.size();
    return true;
}

size_t vdm_NASFilStageNumMatOrient(vdm_NASFilStage* s)
{
    return s->matorient.size() + s->plainOrient;
}

void vdm_NASFilStageMatOrient(vdm_NASFilStage* s, vdm_NASOrientRec** recs, size_t* n)
{
    s->makeOrients();
    *recs = s->matorient.data();
    *n = s->matorient.size();
}

int vdm_NASFilStageNumUnrec(vdm_NASFilStage* s)
{
    return s ? (int)s->unrec.size() : 0;
}

void vdm_NASFilStageUnrecInts(vdm_NASFilStage* s, int type, int* values)
{
    for (size_t i = 0; s && i < s->unrec.size(); i++)
        values[i] = type == -2 ? s->unrec[i].line : -5;
}

void vdm_NASFilStageUnrecTexts(vdm_NASFilStage* s, int type, const char** texts)
{
    for (size_t i = 0; s && i < s->unrec.size(); i++)
        texts[i] = type == -4 ? s->unrec[i].image.c_str()
                   : type == -5 ? s->unrec[i].name.c_str()
                                : NULL;
}

int vdm_NASFilStoreGrid(vdm_NASFil* p, int kind, int id, int cp, const double x[3], int cd,
                        int ps, int seid)
{
    vdm_NASFilStage* s = p->stage;
    if (!s->nodeIndex.insert(id, (int)s->nodes.size()))
        return 0;
    vdm_NASFilStage::Node n;
    n.id = id;
    n.kind = kind;
    for (int i = 0; i < 3; i++)
        n.x[i] = kind == 2 ? 0.0 : x[i];
    bool ok = true;
    const bool given = cp != 0 || cd != 0 || ps != 0 || seid != 0;
    if (given && s->nodeSys.size() < s->nodes.size())
    {
        /* the first grid with any: every grid before it has zeros */
        ok = s->nodeSys.reserve(s->nodes.size() + 1);
        while (ok && s->nodeSys.size() < s->nodes.size())
            s->nodeSys.push_back({0, 0, 0, 0});
    }
    if (ok && (given || !s->nodeSys.empty()))
        ok = s->nodeSys.push_back({cp, cd, ps, seid});
    if (!ok || !s->nodes.push_back(n))
    {
        vdm_NASFilFail(p, "vdm_NASFilStoreGrid", SYS_ERROR_MEMORY, "Allocation");
        return 0;
    }
    p->frame.numnode = (int)s->nodes.size();
    return 1;
}

namespace vdm_nasfilreadimpl
{
/* the system of this id, made and registered when absent; its type is
   (re)defined */
vis_CoordSys* coordSys(vdm_NASFil* p, int id, int type)
{
    vsy_HashTable* t = p->stage->csys;
    if (!t)
        return nullptr;
    void* v = nullptr;
    vsy_HashTableLookup(t, id, &v);
    vis_CoordSys* cs = (vis_CoordSys*)v;
    if (!cs)
    {
        cs = vis_CoordSysBegin();
        if (!cs)
            return nullptr;
        vis_CoordSysSetId(cs, id);
        vsy_HashTableInsert(t, id, cs);
    }
    vis_CoordSysDef(cs, type);
    vis_CoordSysSetObject(cs, 1020, t);
    return cs;
}
} // namespace vdm_nasfilreadimpl

/* the triad of a NASTRAN system: A the origin, B on the z axis, C in the
   xz plane */
#define VDM_NASFIL_TRIADKIND 2

void vdm_NASFilStoreCoordNodes(vdm_NASFil* p, int id, int type, const int gids[3])
{
    vis_CoordSys* cs = vdm_nasfilreadimpl::coordSys(p, id, type);
    if (cs)
        vis_CoordSysSetGids(cs, VDM_NASFIL_TRIADKIND, gids[0], gids[1], gids[2]);
}

void vdm_NASFilStoreCoordPoints(vdm_NASFil* p, int id, int type, int rid, const double a[3],
                                const double b[3], const double c[3])
{
    vis_CoordSys* cs = vdm_nasfilreadimpl::coordSys(p, id, type);
    if (cs)
        vis_CoordSysSetPointsdv(cs, VDM_NASFIL_TRIADKIND, a, b, c, rid);
}

void vdm_NASFilStoreCoordTriad(vdm_NASFil* p, int id, int type, const double origin[3],
                               const double triad[9])
{
    vis_CoordSys* cs = vdm_nasfilreadimpl::coordSys(p, id, type);
    if (cs)
        vis_CoordSysSetOriginTriad(cs, origin, triad);
}

void* vdm_NASFilCoordSysTable(vdm_NASFil* p)
{
    return p->stage ? p->stage->csys : nullptr;
}

namespace vdm_nasfilreadimpl
{
/* a scalar element with a missing grid is a point on the other one */
void groundedScalar(int row, int* shape, int* maxi, int* nodes, int nnode)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    bool scalar = (r.feature == 13 && r.spec == 0) ||
                  (r.feature == 9 && (r.spec == 0 || r.spec == 1 || r.spec == 3 || r.spec == 4));
    if (!scalar || *maxi == 1 || nnode < 2)
        return;
    if (nodes[0] <= 0)
    {
        nodes[0] = nodes[1];
        *shape = SYS_SHAPE_POINT;
        *maxi = 1;
    }
    else if (nodes[1] <= 0)
    {
        *shape = SYS_SHAPE_POINT;
        *maxi = 1;
    }
}

/* quadratic solids and shells keep the midside grids they have; each edge
   without one is flagged in maxj from bit 16 on */
void compactMidside(int shape, int* maxi, int* maxj, int maxk, int* nodes, int* nnode)
{
    int corners = 0, complete = 0;
    vis_ShapeCornerNum(shape, 0, &corners);
    vis_ElemNodeNum(shape, 3, *maxj & 0xffff, maxk, &complete);
    if (complete > *nnode || complete <= corners)
        return;
    int missing = 0;
    for (int k = corners; k < complete; k++)
        if (nodes[k] <= 0)
            missing++;
    if (missing == 0)
        return;
    if (missing == complete - corners)
    {
        *maxi = 2;
        *maxj = 0;
        *nnode = corners;
        return;
    }
    int n = corners;
    for (int k = corners; k < complete; k++)
    {
        if (nodes[k] > 0)
            nodes[n++] = nodes[k];
        else
            *maxj |= 1 << (16 + (k - corners));
    }
    *nnode = n;
}

/* a file order applies to a list of n grids only when it takes every grid
   from among those n: a nine-grid order on eight grids would read past
   them */
/* +0.0 and no other value */
bool positiveZero(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits == 0;
}

bool orderFits(vdm_ConnOrder* order, int n, int shape, int variant)
{
    if (n <= 0 || n > VDM_CONNORDER_MAXNODE)
        return false;
    int from[VDM_CONNORDER_MAXNODE];
    vdm_ConnOrderGet(order, n, shape, variant, from);
    for (int i = 0; i < n; i++)
        if (from[i] < 0 || from[i] >= n)
            return false;
    return true;
}
} // namespace vdm_nasfilreadimpl

using namespace vdm_nasfilreadimpl;

void vdm_NASFilAddElement(vdm_NASFil* p, int row, int eid, int mid, int pid, int shape, int maxi,
                          int maxj, int maxk, const int* nodes, int nnode)
{
    /* rigid elements may tie thousands of grids; the cap only keeps a bad
       count from asking for unbounded memory */
    if (row < 0 || row >= VDM_NASELEM_NUMROW || nnode < 0 || nnode > VDM_NASFIL_MAXELEMNODE)
        return;
    vdm_NASFilStage* s = p->stage;
    /* room for 20 grids at least, zeros up to the 20th beyond those given;
       nothing reads past the grids given, so the rest stays unset */
    int local[64];
    int* ids = local;
    if (nnode <= 44)
    {
        memcpy(local, nodes, sizeof(int) * (size_t)nnode);
        if (nnode < 20)
            memset(local + nnode, 0, sizeof(int) * (size_t)(20 - nnode));
    }
    else
    {
        std::vector<int>& buf = s->scratch;
        buf.assign(nodes, nodes + nnode);
        ids = buf.data();
    }
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    groundedScalar(row, &shape, &maxi, ids, nnode);
    /* a point element holds maxi grids: one, or those of a rigid element */
    if (shape == SYS_SHAPE_POINT && nnode > maxi)
        nnode = maxi > 0 ? maxi : 1;
    /* the grids in the kit's node order first, so that the midside flags
       name the kit's edges */
    if (!s->order)
    {
        s->order = vdm_ConnOrderBegin();
        if (s->order)
            vdm_ConnOrderDef(s->order, VDM_NASFIL_TYPE);
    }
    if (s->order && r.ordervariant && shape > SYS_SHAPE_POINT && shape <= SYS_SHAPE_HEXAHEDRON &&
        orderFits(s->order, nnode, shape, r.ordervariant))
        vdm_ConnOrderApplyInPlace(s->order, nnode, shape, r.ordervariant, ids);
    if ((r.feature == 1 || r.feature == 2) && maxi == 3 && (maxj & 0xffff) == 0 &&
        shape >= SYS_SHAPE_TRIANGLE)
        compactMidside(shape, &maxi, &maxj, maxk, ids, &nnode);
    vdm_NASFilStage::Elem e;
    e.row = row;
    e.eid = eid;
    e.mid = mid;
    e.pid = pid;
    e.shape = shape;
    e.maxi = maxi;
    e.maxj = maxj;
    e.maxk = maxk;
    e.first = s->conn.size();
    e.nnode = nnode;
    e.orient = 0;
    if (!s->conn.append(ids, (size_t)nnode) || !s->elems.push_back(e))
    {
        vdm_NASFilFail(p, "vdm_NASFilAddElement", SYS_ERROR_MEMORY, "Allocation");
        return;
    }
    p->frame.numelem = (int)s->elems.size();
    if (r.feature == 1 && shape == SYS_SHAPE_HEXAHEDRON && maxi == 2 && maxj == 0)
        vdm_NASFilLastElemAssoc(p, 11, 4);
}

void vdm_NASFilQueueThickness(vdm_NASFil* p, int tflag, const double t[4], double zoffs)
{
    vdm_NASFilStage* s = p->stage;
    if (s->elems.empty())
        return;
    const int elem = (int)s->elems.size();
    /* the usual record, of zeros, is a mark on the element (one only when
       the element has no record yet) */
    vdm_NASFilStage::Elem& last = s->elems.back();
    if (tflag == 0 && t[1] <= 0.0 && t[2] <= 0.0 && t[3] <= 0.0 && positiveZero(t[0]) &&
        positiveZero(zoffs) && !(last.orient & 2) &&
        (s->thickness.empty() || s->thickness.back().elem != elem))
    {
        last.orient |= 2;
        s->zeroThick++;
        return;
    }
    vdm_NASThickRec r;
    r.elem = elem;
    r.tflag = tflag;
    for (int k = 0; k < 4; k++)
        r.t[k] = t[k] > 0.0 ? t[k] : t[0];
    r.zoffs = zoffs;
    if (!s->thickness.push_back(r))
    {
        vdm_NASFilFail(p, "vdm_NASFilStoreThickness", SYS_ERROR_MEMORY, "Allocation");
        return;
    }
}

void vdm_NASFilQueueOffsets(vdm_NASFil* p, const double wa[3], const double wb[3])
{
    vdm_NASFilStage* s = p->stage;
    if (s->elems.empty())
        return;
    bool any = false;
    for (int k = 0; k < 3; k++)
        any = any || wa[k] != 0.0 || wb[k] != 0.0;
    if (!any)
        return;
    vdm_NASOffsetRec r = {(int)s->elems.size(), 0, 0.0, {wa[0], wa[1], wa[2]},
                          {wb[0], wb[1], wb[2]}};
    s->offsets.push_back(r);
}

void vdm_NASFilQueueOrient(vdm_NASFil* p, int kind, const double v[3], double frac)
{
    vdm_NASFilStage* s = p->stage;
    if (s->elems.empty())
        return;
    vdm_NASOffsetRec r = {(int)s->elems.size(), kind, frac, {0, 0, 0}, {0, 0, 0}};
    if (kind != -1)
        for (int k = 0; k < 3; k++)
            r.a[k] = v[k];
    s->offsets.push_back(r);
}

void vdm_NASFilQueueElemSys(vdm_NASFil* p, int g0, const double x[3])
{
    vdm_NASFilStage* s = p->stage;
    if (s->elems.empty())
        return;
    s->elemsys.push_back({(int)s->elems.size(), g0, {x[0], x[1], x[2]}});
}

void vdm_NASFilStageOffsets(vdm_NASFilStage* s, vdm_NASOffsetRec** recs, size_t* n)
{
    *recs = s->offsets.data();
    *n = s->offsets.size();
}

void vdm_NASFilStageElemSys(vdm_NASFilStage* s, vdm_NASElemSysRec** recs, size_t* n)
{
    *recs = s->elemsys.data();
    *n = s->elemsys.size();
}

void vdm_NASFilQueueMatOrient(vdm_NASFil* p, int mcid, double theta)
{
    vdm_NASFilStage* s = p->stage;
    if (s->elems.empty())
        return;
    int elem = (int)s->elems.size();
    if (mcid >= 0)
    {
        vdm_NASFilLastElemAssoc(p, 14, 1);
        if (!s->pushOrient({elem, 0, mcid, 0.0, {0.0, 0.0, 0.0}}))
            vdm_NASFilFail(p, "vdm_NASFilStoreMatOrient", SYS_ERROR_MEMORY, "Allocation");
        return;
    }
    if (mcid != -1 && theta == 0.0)
        return;
    vdm_NASFilStage::Elem& last = s->elems.back();
    if (mcid == -1 && positiveZero(theta) && !(last.orient & 4))
    {
        /* the usual record, a mark on the element */
        last.orient |= 4 | 1;
        s->plainOrient++;
        s->orients++;
        return;
    }
    if (!s->pushOrient({elem, 0, mcid, theta, {0.0, 0.0, 0.0}}))
    {
        vdm_NASFilFail(p, "vdm_NASFilStoreMatOrient", SYS_ERROR_MEMORY, "Allocation");
        return;
    }
    /* the two values every such shell gives, marked on the element: no
       extra of those types comes before them */
    s->elems.back().orient |= 1;
    s->orients++;
}

void vdm_NASFilLastElemAssoc(vdm_NASFil* p, int type, int value)
{
    vdm_NASFilElemAssocAt(p, (int)p->stage->elems.size() - 1, type, value);
}

void vdm_NASFilElemAssocAt(vdm_NASFil* p, int at, int type, int value)
{
    vdm_NASFilStage* s = p->stage;
    if (at < 0 || at >= (int)s->elems.size())
        return;
    if (!s->extras.push_back({at, type, value}))
        vdm_NASFilFail(p, "vdm_NASFilElemAssocAt", SYS_ERROR_MEMORY, "Allocation");
}

namespace vdm_nasfilreadimpl
{
bool progressPoint(vdm_NASFil* p, int pass, int line)
{
    if (line % 1000 != 0)
        return true;
    snprintf(p->frame.text, sizeof p->frame.text, "pass %d line number %d", pass, line + 1);
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return false;
    }
    return true;
}

bool begins(const char* s, const char* w)
{
    return strncmp(s, w, strlen(w)) == 0;
}

/* a blank CP, CD or PS takes the GRDSET default */
template <class F> void gridFrom(vdm_NASFil* p, const F& f)
{
    int id = vdm_NASFilFieldInt(f, 0);
    int cp = vdm_NASFilFieldBlank(f, 1) && p->grdset ? p->grdcp : vdm_NASFilFieldInt(f, 1);
    int cd = vdm_NASFilFieldBlank(f, 5) && p->grdset ? p->grdcd : vdm_NASFilFieldInt(f, 5);
    int ps = vdm_NASFilFieldBlank(f, 6) && p->grdset ? p->grdps : vdm_NASFilFieldInt(f, 6);
    double x[3];
    for (int i = 0; i < 3; i++)
        x[i] = vdm_NASFilFieldReal(f, 2 + i);
    vdm_NASFilStoreGrid(p, 1, id, cp, x, cd, ps, vdm_NASFilFieldInt(f, 7));
}

void gridCard(vdm_NASFil* p)
{
    gridFrom(p, vdm_NASFilTableFields{p->card});
}

void spointCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    const double zero[3] = {0, 0, 0};
    if (strstr(vdm_NASCardText(c, 1), "THRU"))
    {
        long long a = vdm_NASCardInt(c, 0), b = vdm_NASCardInt(c, 2);
        /* a range is cut like a replication count */
        if (b - a >= VDM_NASCARD_MAXREPL)
            b = a + VDM_NASCARD_MAXREPL - 1;
        for (long long id = a; id <= b; id++)
            vdm_NASFilStoreGrid(p, 2, (int)id, 0, zero, 0, 0, 0);
    }
    else
        for (int k = 0; k < 8 && !vdm_NASCardIsBlank(c, k); k++)
            vdm_NASFilStoreGrid(p, 2, vdm_NASCardInt(c, k), 0, zero, 0, 0, 0);
    p->scalarpoints = 1;
}

/* the include sets: the grids and elements added since the last INCLUDE */
void includeSets(vdm_NASFil* p, int* lastdepth, int* notedN, int* notedE)
{
    int depth = vdm_NASCardDepth(p->card);
    if (depth == *lastdepth)
        return;
    *lastdepth = depth;
    int counts[2] = {p->frame.numnode, p->frame.numelem};
    int noted[2] = {*notedN, *notedE};
    vsy_HashTable* tables[2] = {p->nodesets, p->elemsets};
    int* nums[2] = {&p->numnodesets, &p->numelemsets};
    for (int k = 0; k < 2; k++)
    {
        if (noted[k] < 0 || noted[k] >= counts[k])
            continue;
        vis_IdTran* t = vis_IdTranBegin();
        if (!t)
            continue;
        for (int i = noted[k] + 1; i <= counts[k]; i++)
            vis_IdTranAddId(t, i);
        vis_IdTranSetName(t, p->includename);
        (*nums[k])++;
        vsy_HashTableInsert(tables[k], *nums[k], t);
    }
    *notedN = *notedE = -1;
}

/* CORD1R, CORD1C, CORD1S: one or two systems on three grids each */
void cord1Card(vdm_NASFil* p, int type)
{
    vdm_NASCard* c = p->card;
    for (int k = 0; k < 8; k += 4)
    {
        int id = vdm_NASCardInt(c, k);
        int g[3] = {vdm_NASCardInt(c, k + 1), vdm_NASCardInt(c, k + 2), vdm_NASCardInt(c, k + 3)};
        if (k == 4 && (id == 0 || g[0] == 0 || g[1] == 0 || g[2] == 0))
            break;
        /* the basic system cannot be redefined */
        if (id > 0)
            vdm_NASFilStoreCoordNodes(p, id, type, g);
    }
}

/* CORD2R, CORD2C, CORD2S: three points in a reference system */
void cord2Card(vdm_NASFil* p, int type)
{
    vdm_NASCard* c = p->card;
    int id = vdm_NASCardInt(c, 0);
    double a[3], b[3], d[3];
    vdm_NASCardReal3(c, 2, a);
    vdm_NASCardReal3(c, 5, b);
    vdm_NASCardReal3(c, 8, d);
    if (id > 0)
        vdm_NASFilStoreCoordPoints(p, id, type, vdm_NASCardInt(c, 1), a, b, d);
}

int coordType(char letter)
{
    return letter == 'R' ? 1 : letter == 'C' ? 2 : letter == 'S' ? 4 : 0;
}

/* "$UGSPE NODSRF n m": the next n CGAP cards are the sides of one element,
   a point (GA of the first) over the surface of their GB grids */
void nodeSurfaceCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    if (!strstr(vdm_NASCardText(c, 0), "NODSRF"))
        return;
    vdm_NASFilStage::NodeSurface& s = p->stage->surface;
    int n = vdm_NASCardInt(c, 1);
    int m = vdm_NASCardInt(c, 2);
    s = {};
    int first = 0;
    if (n == 2)
    {
        s.shape = SYS_SHAPE_TRIANGLE;
        s.maxj = 1;
        first = 3;
    }
    else if (n == 3 || n == 4)
    {
        s.shape = n == 3 ? SYS_SHAPE_TETRAHEDRON : SYS_SHAPE_PYRAMID;
        s.maxk = 1;
        first = n + 1;
    }
    else
        return;
    s.maxi = m != 0 ? 3 : 2;
    if (m != 0)
        for (int k = 0; k < n; k++)
            s.nodes[first + k] = vdm_NASCardInt(c, 3 + k);
    vis_ElemNodeNum(s.shape, s.maxi, s.maxj, s.maxk, &s.count);
    if (s.count <= 0 || s.count > 16)
    {
        s = {};
        return;
    }
    s.corners = n;
}

/* one CGAP of a node surface: its GB is the next corner */
void nodeSurfaceGap(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    vdm_NASFilStage::NodeSurface& s = p->stage->surface;
    if (s.received == 0)
    {
        s.eid = vdm_NASCardInt(c, 0);
        s.pid = vdm_NASCardInt(c, 1);
        s.nodes[s.corners] = vdm_NASCardInt(c, 2);
    }
    s.nodes[s.received++] = vdm_NASCardInt(c, 3);
    if (s.received < s.corners)
        return;
    vdm_NASFilAddElement(p, vdm_NASElemTableFind("UGSPE"), s.eid, 0, s.pid, s.shape, s.maxi,
                         s.maxj, s.maxk, s.nodes, s.count);
    s = {};
}

/* a contact card's property set under its id, in place of one before */
void storeContact(vsy_HashTable* table, int* count, int id, vsy_PropSet* set)
{
    void* old = nullptr;
    vsy_HashTableLookup(table, id, &old);
    if (old)
        vsy_PropSetEnd((vsy_PropSet*)old);
    vsy_HashTableInsert(table, id, set);
    (*count)++;
}

/* the text of field n, trimmed, at most `max` characters */
std::string fieldText(vdm_NASCard* c, int n, size_t max)
{
    std::string t = vdm_NASCardText(c, n);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    size_t lead = t.find_first_not_of(' ');
    t = lead == std::string::npos ? "" : t.substr(lead);
    return t.substr(0, std::min(t.size(), max));
}

/* BCPARA: name and value pairs from field 1; one whose name holds
   "ERROR" gives the error value */
void bcparaCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int nf = vdm_NASCardNumFields(c);
    for (int k = 1; k + 1 < nf && !vdm_NASCardIsBlank(c, k); k += 2)
        if (fieldText(c, k, 16).find("ERROR") != std::string::npos)
            p->bcparaerror = vdm_NASCardReal(c, k + 1);
}

/* BCPROP: the properties of a contact body, up to the first blank field;
   a field with no digit is a name, not a property */
void bcpropCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    vsy_PropSet* set = vsy_PropSetBegin();
    if (!set)
        return;
    std::vector<int> pids;
    int nf = vdm_NASCardNumFields(c);
    for (int k = 1; k < nf && !vdm_NASCardIsBlank(c, k); k++)
    {
        std::string t = fieldText(c, k, 16);
        if (t.find_first_of("0123456789") != std::string::npos)
            pids.push_back(vdm_NASCardInt(c, k));
    }
    vsy_PropSetInsertc(set, "com", "BCPROP");
    vsy_PropSetInsertiv(set, "pid", (int)pids.size(), pids.data());
    storeContact(p->contactprops, &p->numcontactprops, vdm_NASCardInt(c, 0), set);
}

/* BCBODY: a contact body's dimension, behaviour and set */
void bcbodyCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    vsy_PropSet* set = vsy_PropSetBegin();
    if (!set)
        return;
    vsy_PropSetInsertc(set, "dim", fieldText(c, 1, 16).c_str());
    vsy_PropSetInsertc(set, "behav", fieldText(c, 2, 16).c_str());
    vsy_PropSetInserti(set, "bsid", vdm_NASCardInt(c, 3));
    storeContact(p->contactbodies, &p->numcontactbodies, vdm_NASCardInt(c, 0), set);
}

/* CONV: a convection record; blank ambient grids repeat the first */
void convCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    std::array<int, 12> r;
    for (int k = 0; k < 12; k++)
        r[(size_t)k] = vdm_NASCardInt(c, k);
    for (int k = 5; k < 12; k++)
        if (r[(size_t)k] == 0)
            r[(size_t)k] = r[4];
    p->stage->conv.push_back(r);
}

/* RADBC: a convection record to the ambient grid and the radiation
   property of its element, given once all elements are known */
void radbcCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int eid = vdm_NASCardInt(c, 3);
    if (eid < 0)
        return;
    int amb = vdm_NASCardInt(c, 0);
    std::array<int, 12> r = {eid, 0, 0, vdm_NASCardInt(c, 2), amb, amb, amb, amb, amb, amb, amb, amb};
    p->stage->conv.push_back(r);
    p->stage->radbc.push_back({eid, vdm_NASCardReal(c, 1)});
}

/* the radiation properties of the RADBC cards; the element is found by
   its id (an id no element has is passed over) */
void radbcProps(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    if (s->radbc.empty() || !p->props)
        return;
    /* a RADBC names a boundary element; other elements only when no
       boundary element has the id */
    std::unordered_map<int, size_t> byId;
    for (int boundary = 0; boundary < 2; boundary++)
        for (size_t i = s->elems.size(); i-- > 0;)
            if ((vdm_NASElemTable[s->elems[i].row].feature == 14) == (boundary == 1))
                byId[s->elems[i].eid] = i;
    for (const auto& rb : s->radbc)
    {
        auto it = byId.find(rb.eid);
        if (it == byId.end())
            continue;
        char text[64];
        snprintf(text, sizeof text, "RADBC %e", rb.famb);
        void* v = nullptr;
        vsy_DictionaryLookup(p->props, text, &v);
        vis_EProp* e = (vis_EProp*)v;
        int id = 0;
        if (e)
            vis_EPropGetId(e, &id);
        else
        {
            e = vis_EPropBegin();
            if (!e)
                return;
            vis_EPropDef(e, 14);
            vis_EPropSetValued(e, 14, 1.0);
            vis_EPropSetValued(e, 64, rb.famb);
            vis_EPropSetValuei(e, 62, 4);
            vsy_DictionaryCount(p->props, &id);
            id++;
            vis_EPropSetId(e, id);
            vsy_DictionaryInsert(p->props, text, e);
        }
        vdm_NASFilStage::Elem& el = s->elems[it->second];
        char name[9];
        snprintf(name, sizeof name, "%-8s", vdm_NASElemTable[el.row].card);
        vdm_NASFilDictKey(p->props, name, 0, id, e);
        vdm_NASFilElemAssocAt(p, (int)it->second, 15, id);
    }
}

/* CWELD: its fields, kept for when all elements are known */
void weldCard(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    p->numcweld++;
    vdm_NASFilStage::Weld w;
    w.eid = vdm_NASCardInt(c, 0);
    w.pid = vdm_NASCardInt(c, 1);
    w.gs = vdm_NASCardInt(c, 2);
    w.type = std::string(vdm_NASCardText(c, 3)).substr(0, 16);
    w.ga = vdm_NASCardInt(c, 4);
    w.gb = vdm_NASCardInt(c, 5);
    w.sptyp = vdm_NASCardText(c, 6);
    w.shida = vdm_NASCardInt(c, 8);
    w.shidb = vdm_NASCardInt(c, 9);
    for (int k = 8; k < 16 && !vdm_NASCardIsBlank(c, k); k++)
        w.patchA.push_back(vdm_NASCardInt(c, k));
    for (int k = 16; k < 24 && !vdm_NASCardIsBlank(c, k); k++)
        w.patchB.push_back(vdm_NASCardInt(c, k));
    p->stage->welds.push_back(std::move(w));
}

int packTopology(int shape, int maxi)
{
    return (int)(((unsigned)shape << 28) + ((unsigned)maxi << 16));
}

/* CHBDYE elements, after the others in card order: the surface of a side
   of an element the deck has, two-sided; a side of no element, or one the
   element does not have, makes nothing */
void sideElements(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    if (s->sides.empty())
        return;
    std::unordered_map<int, size_t> byId;
    for (size_t i = s->elems.size(); i-- > 0;)
        byId[s->elems[i].eid] = i;
    int row = vdm_NASElemTableFind("CHBDYE");
    std::vector<int> nodes;
    for (const auto& b : s->sides)
    {
        auto it = byId.find(b[1]);
        if (it == byId.end())
            continue;
        const vdm_NASFilStage::Elem& e = s->elems[it->second];
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        nodes.assign(64, 0);
        int n = vdm_NASFilSideTopology(vdm_NASElemTable[e.row].feature, e.shape, e.maxi, e.maxj,
                                       s->conn.data() + e.first, e.nnode, 1, b[2], &shape, &maxi,
                                       &maxj, &maxk, nodes.data());
        if (n <= 0)
            continue;
        /* the element list may move as this one is added */
        vdm_NASFilAddElement(p, row, b[0], 0, 0, shape, maxi, maxj, maxk, nodes.data(), n);
    }
}

/* the weld elements, after the other elements in card order; false when
   a weld names an element the deck does not have */
bool weldElements(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    if (s->welds.empty())
        return true;
    std::unordered_map<int, size_t> byId;
    for (size_t i = s->elems.size(); i-- > 0;)
        byId[s->elems[i].eid] = i;
    int row = vdm_NASElemTableFind("CWELD");
    for (const auto& w : s->welds)
    {
        std::vector<int> nodes;
        int shapeA = 0, maxiA = 0, shapeB = 0, maxiB = 0;
        int ga = w.ga, gb = w.gb;
        bool ends = true;
        auto typeHas = [&](const char* t) { return w.type.find(t) != std::string::npos; };
        auto spHas = [&](const char* t) { return w.sptyp.find(t) != std::string::npos; };
        if (typeHas("ELEMID") || typeHas("ELPAT"))
        {
            const int ids[2] = {w.shida, w.shidb};
            for (int k = 0; k < 2; k++)
            {
                if (k == 1 && ids[1] == 0)
                    break;
                auto it = byId.find(ids[k]);
                if (it == byId.end())
                {
                    vdm_NASFilFail(p, "vdm_NASFil_bdCWELD", SYS_ERROR_OPERATION,
                                   "element id= %d not found", ids[k]);
                    return false;
                }
                const vdm_NASFilStage::Elem& e = s->elems[it->second];
                (k == 0 ? shapeA : shapeB) = e.shape;
                (k == 0 ? maxiA : maxiB) = e.maxi;
                nodes.insert(nodes.end(), s->conn.begin() + (long)e.first,
                             s->conn.begin() + (long)e.first + e.nnode);
            }
            if (ga == 0)
                ga = w.gs;
            if (gb == 0)
                gb = w.gs;
        }
        else if (typeHas("GRIDID"))
        {
            int a = -1, b = -1;
            if (spHas("QQ"))
                a = b = SYS_SHAPE_QUADRILATERAL;
            else if (spHas("TT"))
                a = b = SYS_SHAPE_TRIANGLE;
            else if (spHas("QT"))
                a = SYS_SHAPE_QUADRILATERAL, b = SYS_SHAPE_TRIANGLE;
            else if (spHas("TQ"))
                a = SYS_SHAPE_TRIANGLE, b = SYS_SHAPE_QUADRILATERAL;
            else if (spHas("Q"))
                a = SYS_SHAPE_QUADRILATERAL;
            else if (spHas("T"))
                a = SYS_SHAPE_TRIANGLE;
            else
                continue; /* no patch shape: nothing to join */
            auto orderOf = [](size_t n) { return n == 3 || n == 4 ? 2 : 3; };
            shapeA = a;
            maxiA = orderOf(w.patchA.size());
            nodes = w.patchA;
            if (b >= 0)
            {
                shapeB = b;
                maxiB = orderOf(w.patchB.size());
                nodes.insert(nodes.end(), w.patchB.begin(), w.patchB.end());
                if (ga == 0)
                    ga = w.gs;
                if (gb == 0)
                    gb = w.gs;
            }
            else
            {
                shapeB = SYS_SHAPE_POINT;
                maxiB = 1;
                nodes.push_back(w.gs);
            }
        }
        else if (typeHas("ALIGN") || typeHas("PARTPAT"))
        {
            ends = false;
            if (typeHas("PARTPAT"))
            {
                ga = ga ? ga : w.gs;
                gb = gb ? gb : w.gs;
            }
            nodes = {ga, gb};
        }
        else
            continue; /* a weld form this reader does not know */
        if (nodes.empty())
            continue;
        if (ends)
            vdm_NASFilAddElement(p, row, w.eid, 0, w.pid, SYS_SHAPE_POINT, (int)nodes.size(), 0, 0,
                                 nodes.data(), (int)nodes.size());
        else
            vdm_NASFilAddElement(p, row, w.eid, 0, w.pid, SYS_SHAPE_LINE, 2, 0, 0, nodes.data(), 2);
        if (ends)
        {
            vdm_NASFilLastElemAssoc(p, 26, packTopology(shapeA, maxiA));
            vdm_NASFilLastElemAssoc(p, 27, packTopology(shapeB, maxiB));
            p->weldtopo = 1;
            if (ga != 0)
                vdm_NASFilLastElemAssoc(p, 28, ga);
            if (gb != 0)
                vdm_NASFilLastElemAssoc(p, 29, gb);
            if (ga != 0 || gb != 0)
                p->weldcon = 1;
        }
    }
    return true;
}

bool firstPassCard(vdm_NASFil* p, const char* name)
{
    if (!strncmp(name, "CORD", 4) && (name[4] == '1' || name[4] == '2') &&
        coordType(name[5]) && name[6] == '\0')
    {
        if (name[4] == '1')
            cord1Card(p, coordType(name[5]));
        else
            cord2Card(p, coordType(name[5]));
        return true;
    }
    vdm_NASCard* c = p->card;
    /* grids and elements first: they are most of a deck's cards, and no
       element card has one of the names below */
    if (!strcmp(name, "GRID"))
        gridCard(p);
    else if (p->stage->surface.corners && !strcmp(name, "CGAP"))
        nodeSurfaceGap(p);
    else if (vdm_NASFilElementCard(p, name))
        return true;
    else if (!strcmp(name, "GRDSET"))
    {
        p->grdset = 1;
        p->grdcp = vdm_NASCardInt(c, 1);
        p->grdcd = vdm_NASCardInt(c, 5);
        p->grdps = vdm_NASCardInt(c, 6);
    }
    else if (!strcmp(name, "SPOINT"))
        spointCard(p);
    else if (!strcmp(name, "VUGSPE"))
        nodeSurfaceCard(p);
    else if (!strcmp(name, "BCPARA"))
        bcparaCard(p);
    else if (!strcmp(name, "BCPROP"))
        bcpropCard(p);
    else if (!strcmp(name, "BCBODY"))
        bcbodyCard(p);
    else if (!strcmp(name, "CONV"))
        convCard(p);
    else if (!strcmp(name, "RADBC"))
        radbcCard(p);
    else if (!strcmp(name, "CWELD"))
        weldCard(p);
    else if (!strcmp(name, "CHBDYE"))
    {
        p->numchbdye++;
        p->stage->sides.push_back(
            {vdm_NASCardInt(c, 0), vdm_NASCardInt(c, 1), vdm_NASCardInt(c, 2)});
    }
    else
        return false;
    return true;
}

/* the deck's grids become the nodes of the kit mesh, sized for the
   elements too */
bool buildMesh(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    const char* fn = "vdm_NASFil_ReadBULKDATA";
    if (!p->own)
        p->own = vis_ConnectBegin();
    if (!p->own)
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    vis_Connect* m = p->own;
    if (p->frame.convention & 0x10)
        vis_ConnectPre(m, 4);
    vis_ConnectDef(m, (int)s->nodes.size(), (int)s->elems.size());
    if (vis_ConnectError(m))
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_MEMORY, "Allocation");
        return false;
    }
    const size_t nn = s->nodes.size();
    /* the coordinates in runs, in the mesh's precision: what a call a node
       gives, the doubles made floats as that call makes them */
    const bool dbl = (p->frame.convention & 0x10) != 0;
    const size_t chunk = 2048;
    std::vector<double> xd(dbl ? 3 * chunk : 0);
    std::vector<float> xf(dbl ? 0 : 3 * chunk);
    for (size_t at = 0; at < nn; at += chunk)
    {
        const size_t cnt = nn - at < chunk ? nn - at : chunk;
        for (size_t i = 0; i < cnt; i++)
            for (int k = 0; k < 3; k++)
            {
                if (dbl)
                    xd[3 * i + (size_t)k] = s->nodes[at + i].x[k];
                else
                    xf[3 * i + (size_t)k] = (float)s->nodes[at + i].x[k];
            }
        if (dbl)
            vis_ConnectSetCoordsRangedv(m, (int)at + 1, (int)cnt, (const double(*)[3])xd.data());
        else
            vis_ConnectSetCoordsRange(m, (int)at + 1, (int)cnt, (const float(*)[3])xf.data());
    }
    /* the node values a type at a time, each where the deck gives it; a
       type no grid gives gets no table */
    std::vector<int> vals(nn);
    for (int type : {0, 10, 9, 4, 7, 3})
    {
        bool any = false;
        for (size_t i = 0; i < nn; i++)
        {
            const vdm_NASFilStage::Node& n = s->nodes[i];
            const vdm_NASFilStage::NodeSys y = s->sysOf(i);
            int v = type == 0 ? n.kind : type == 10 ? n.id : type == 9 ? y.cp
                  : type == 4 ? y.cd : type == 7 ? y.ps : y.seid;
            bool given = type == 0 || (type == 4 ? v >= 0 : type == 3 ? v != 0 : v > 0);
            vals[i] = given ? v : 0;
            any = any || given;
        }
        if (any && nn > 0)
            vis_ConnectSetNodeAssocArray(m, type, (int)nn, vals.data());
    }
    return true;
}

/* the systems resolved against the grids, then every grid given in a
   local system moved to basic coordinates; false when a system cannot be
   built or a grid names a system no card defines */
bool resolveCoordSystems(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    const char* fn = "vdm_NASFil_ReadBULKDATA";
    int numsys = 0;
    if (s->csys)
        vsy_HashTableCount(s->csys, &numsys);
    bool local = false;
    for (const auto& y : s->nodeSys)
        local = local || y.cp != 0;
    if (numsys == 0 && !local)
        return true;
    vis_Connect* m = p->own;
    vis_IdTran* ids = vis_IdTranBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    bool ok = ids && gf && s->csys;
    if (ok)
    {
        std::vector<int> nodeIds(s->nodes.size());
        for (size_t i = 0; i < s->nodes.size(); i++)
            nodeIds[i] = s->nodes[i].id;
        vis_IdTranSetIdEnts(ids, (int)nodeIds.size(), nodeIds.data(), nullptr);
        vis_ConnectGridFun(m, gf);
        vsy_HashTableInitIter(s->csys);
        int key = 0;
        void* v = nullptr;
        for (;;)
        {
            vsy_HashTableNextIter(s->csys, &key, &v);
            if (!v)
                break;
            vis_CoordSysSetObject((vis_CoordSys*)v, 2110, ids);
            vis_CoordSysSetObject((vis_CoordSys*)v, VIS_GRIDFUN, gf);
        }
        vsy_HashTableInitIter(s->csys);
        for (;;)
        {
            vsy_HashTableNextIter(s->csys, &key, &v);
            if (!v)
                break;
            int resolved = 0;
            vis_CoordSysResolve((vis_CoordSys*)v, &resolved);
            ok = ok && resolved;
        }
    }
    /* every system reads the grids in their own systems, so the grids
       move only once all systems are built */
    for (size_t i = 0; ok && i < s->nodes.size(); i++)
    {
        vdm_NASFilStage::Node& n = s->nodes[i];
        const int cp = s->sysOf(i).cp;
        if (cp == 0 || n.kind != 1)
            continue;
        void* v = nullptr;
        vsy_HashTableLookup(s->csys, cp, &v);
        if (!v)
        {
            ok = false;
            break;
        }
        double g[3];
        vis_CoordSysLocalToGlobaldv((vis_CoordSys*)v, n.x, g);
        memcpy(n.x, g, sizeof g);
    }
    if (ok)
        for (size_t i = 0; i < s->nodes.size(); i++)
            if (s->sysOf(i).cp != 0 && s->nodes[i].kind == 1)
                vis_ConnectSetCoordsdv(m, (int)i + 1, s->nodes[i].x);
    /* the systems keep no pointer to what is freed here */
    if (s->csys)
    {
        vsy_HashTableInitIter(s->csys);
        int key = 0;
        void* v = nullptr;
        for (;;)
        {
            vsy_HashTableNextIter(s->csys, &key, &v);
            if (!v)
                break;
            vis_CoordSysSetObject((vis_CoordSys*)v, 2110, nullptr);
            vis_CoordSysSetObject((vis_CoordSys*)v, VIS_GRIDFUN, nullptr);
        }
    }
    if (gf)
        vis_GridFunEnd(gf);
    if (ids)
        vis_IdTranEnd(ids);
    if (!ok)
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_OPERATION, "Resolve coordinate systems");
        return false;
    }
    return true;
}

/* an element value that follows from the element and its row: its id,
   material, property, row, card name (two words of four characters),
   feature, sub-kind, element system code and part; 0 for other types */
int rowValue(const vdm_NASFilStage::Elem& e, int type)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[e.row];
    switch (type)
    {
    case 10:
        return e.eid;
    case 1:
        return e.mid;
    case 2:
    case 3:
        return e.pid;
    case 8:
        return e.row;
    case 31:
    case 32:
    {
        /* the card names as words, made once */
        static const std::vector<std::array<int, 2>> words = [] {
            std::vector<std::array<int, 2>> w(VDM_NASELEM_NUMROW);
            for (int i = 0; i < VDM_NASELEM_NUMROW; i++)
            {
                char nm[9] = {0};
                strncpy(nm, vdm_NASElemTable[i].card, 8);
                memcpy(w[(size_t)i].data(), nm, 8);
            }
            return w;
        }();
        return words[(size_t)e.row][(size_t)(type - 31)];
    }
    case 0:
        return r.feature;
    case 12:
        return r.spec;
    case 4:
        return r.syscode;
    default:
        return 0;
    }
}

/* the same for n elements at once, a loop per type; rows holds the
   elements' rows, so that the values that follow from the row alone are
   read without the elements */
void rowValues(const vdm_NASFilStage::Elem* e, const unsigned char* rows, size_t n, int type,
               int* out)
{
    switch (type)
    {
    case 10:
        for (size_t i = 0; i < n; i++)
            out[i] = e[i].eid;
        return;
    case 2:
    case 3:
        for (size_t i = 0; i < n; i++)
            out[i] = e[i].pid;
        return;
    case 8:
        for (size_t i = 0; i < n; i++)
            out[i] = rows[i];
        return;
    case 1:
        for (size_t i = 0; i < n; i++)
            out[i] = e[i].mid;
        return;
    default:
        break;
    }
    /* the values that follow from the row alone, made once */
    static const std::vector<std::array<int, 45>> byRow = [] {
        std::vector<std::array<int, 45>> t(VDM_NASELEM_NUMROW);
        vdm_NASFilStage::Elem probe = {};
        for (int r = 0; r < VDM_NASELEM_NUMROW; r++)
        {
            probe.row = r;
            for (int k : {0, 4, 12, 31, 32})
                t[(size_t)r][(size_t)k] = rowValue(probe, k);
        }
        return t;
    }();
    if (type == 0 || type == 4 || type == 12 || type == 31 || type == 32)
        for (size_t i = 0; i < n; i++)
            out[i] = byRow[rows[i]][(size_t)type];
    else
        /* no other type follows from the element's row */
        std::fill(out, out + n, 0);
}

/* the elements' grid ids become node indices; false on an element naming
   a grid no GRID or SPOINT defines */
bool buildElements(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    const char* fn = "vdm_NASFil_ReadBULKDATA";
    vis_Connect* m = p->own;
    /* heat boundary elements number apart from the others: when their ids
       collide with the others', they are numbered on after the highest */
    int maxId = 0;
    /* the elements' rows and marks in one pass over the staged elements,
       which are read apart from them only where a value needs them */
    const size_t ne = s->elems.size();
    static_assert(VDM_NASELEM_NUMROW <= 256, "a row in a byte");
    std::vector<unsigned char> rows(ne), marked(s->orients ? ne : 0);
    if (s->orients)
        for (size_t i = 0; i < ne; i++)
        {
            rows[i] = (unsigned char)s->elems[i].row;
            marked[i] = (unsigned char)(s->elems[i].orient & 1);
        }
    else
        for (size_t i = 0; i < ne; i++)
            rows[i] = (unsigned char)s->elems[i].row;
    bool anyBoundary = false;
    for (size_t i = 0; i < ne && !anyBoundary; i++)
        anyBoundary = vdm_NASElemTable[rows[i]].feature == 14;
    bool collide = false;
    std::unordered_map<int, int> others;
    if (anyBoundary)
    {
        for (const auto& e : s->elems)
            if (vdm_NASElemTable[e.row].feature != 14)
            {
                others[e.eid] = 1;
                if (e.eid > maxId)
                    maxId = e.eid;
            }
        for (const auto& e : s->elems)
            if (vdm_NASElemTable[e.row].feature == 14 && others.count(e.eid))
                collide = true;
    }
    for (size_t i = 0; anyBoundary && i < ne; i++)
        if (vdm_NASElemTable[rows[i]].feature == 14)
            s->boundaryIndex.emplace(s->elems[i].eid, (int)i + 1);
    if (collide)
    {
        /* past the largest id while there is room; at the largest int the
           rest take the free ids from 1 up */
        int low = 0;
        for (auto& e : s->elems)
            if (vdm_NASElemTable[e.row].feature == 14)
            {
                if (maxId < INT_MAX)
                    e.eid = ++maxId;
                else
                {
                    do
                        ++low;
                    while (others.count(low));
                    e.eid = low;
                }
            }
    }
    int badElem = 0, badIndex = 0, badNode = 0;
    /* the element values go in whole arrays, a type at a time; a type
       the deck never gives no table */
    std::vector<int> vals(ne);
    /* the ids, materials and properties taken in the element loop, which
       reads each element anyway and sets every one (so no zeros first) */
    std::unique_ptr<int[]> eids(new int[ne]), mids(new int[ne]), pids(new int[ne]);
    auto column = [&](int type, bool always) {
        const int* from = type == 10               ? eids.get()
                          : type == 1              ? mids.get()
                          : type == 2 || type == 3 ? pids.get()
                                                   : nullptr;
        if (!from)
        {
            rowValues(s->elems.data(), rows.data(), ne, type, vals.data());
            from = vals.data();
        }
        bool any = always;
        for (size_t i = 0; i < ne && !any; i++)
            any = from[i] != 0;
        if (any && ne > 0)
            vis_ConnectSetElemAssocArray(m, type, (int)ne, from);
    };
    std::vector<int> ix;
    /* elements of one topology whose node lists are whole go to the mesh
       a run at a time; any other alone, as before */
    /* a run's node lists are looked up straight into its buffer, which
       keeps the room it grew to; used counts what the run holds */
    struct Run
    {
        int first = 0, n = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0;
        size_t used = 0;
        std::vector<int> nodes;
    } run;
    auto flush = [&] {
        if (run.n > 0)
            vis_ConnectSetElemRange(m, run.first, run.n, run.shape, run.maxi, run.maxj, run.maxk,
                                    run.nodes.data());
        run.n = 0;
        run.used = 0;
    };
    int npeShape = -2, npeMaxi = 0, npeMaxj = 0, npeMaxk = 0, npe = 0;
    for (size_t i = 0; i < ne; i++)
    {
        const vdm_NASFilStage::Elem& e = s->elems[i];
        int index = (int)i + 1;
        eids[i] = e.eid;
        mids[i] = e.mid;
        pids[i] = e.pid;
        if (e.shape != npeShape || e.maxi != npeMaxi || e.maxj != npeMaxj || e.maxk != npeMaxk)
        {
            npeShape = e.shape;
            npeMaxi = e.maxi;
            npeMaxj = e.maxj;
            npeMaxk = e.maxk;
            npe = 0;
            if (e.shape >= 0 && e.shape < SYS_SHAPE_POLYGON)
                vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &npe);
        }
        bool whole = npe > 0 && npe == e.nnode;
        bool joins = whole && run.n > 0 && run.n < 4096 && run.shape == e.shape &&
                     run.maxi == e.maxi && run.maxj == e.maxj && run.maxk == e.maxk;
        if (!joins)
            flush();
        int* to;
        if (whole)
        {
            if (run.n == 0)
            {
                run.first = index;
                run.shape = e.shape;
                run.maxi = e.maxi;
                run.maxj = e.maxj;
                run.maxk = e.maxk;
            }
            if (run.nodes.size() < run.used + (size_t)e.nnode)
                run.nodes.resize(std::max(run.used + (size_t)e.nnode, (size_t)e.nnode * 4096));
            to = run.nodes.data() + run.used;
        }
        else
        {
            if (ix.size() < (size_t)e.nnode)
                ix.resize((size_t)e.nnode);
            to = ix.data();
        }
        for (int k = 0; k < e.nnode; k++)
        {
            int id = s->conn[e.first + (size_t)k];
            int at = s->nodeIndex.find(id);
            if (at < 0)
            {
                badElem = e.eid;
                badIndex = index;
                badNode = id;
                to[k] = 0;
                continue;
            }
            to[k] = at + 1;
        }
        if (whole)
        {
            run.used += (size_t)e.nnode;
            run.n++;
            continue;
        }
        vis_ConnectSetTopology(m, index, e.shape, e.maxi, e.maxj, e.maxk);
        vis_ConnectSetElemNode(m, index, ix.data());
    }
    flush();
    /* the row's values first, then those given beyond them in the order
       they were given, so the last of a type stands */
    std::vector<char> extra(45, 0);
    for (const auto& x : s->extras)
        if (x.type >= 0 && x.type < (int)extra.size())
            extra[(size_t)x.type] = 1;
    if (s->orients)
        extra[13] = extra[14] = 1;
    static const int rowTypes[] = {10, 1, 2, 8, 31, 32, 0, 12, 4, 3};
    for (int type : rowTypes)
        if (!extra[(size_t)type])
            column(type, type == 10 || type == 8 || type == 31 || type == 32 || type == 0 ||
                             type == 3);
    for (int type = 0; type < (int)extra.size(); type++)
    {
        if (!extra[(size_t)type])
            continue;
        rowValues(s->elems.data(), rows.data(), ne, type, vals.data());
        if (s->orients && (type == 13 || type == 14))
            for (size_t i = 0; i < ne; i++)
                if (marked[i])
                    vals[i] = type == 14 ? 1
                              : vdm_NASElemTable[rows[i]].feature == 2 ? -26
                                                                      : -4;
        for (const auto& x : s->extras)
            if (x.type == type && x.elem >= 0 && (size_t)x.elem < ne)
                vals[(size_t)x.elem] = x.value;
        vis_ConnectSetElemAssocArray(m, type, (int)ne, vals.data());
    }
    p->frame.inuse = m;
    if (badNode || badElem)
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_OPERATION,
                       "Undefined element connection, element= %d, index= %d, node= %d", badElem,
                       badIndex, badNode);
        return false;
    }
    return true;
}

/* scalar elements may name points no GRID or SPOINT defines */
void scalarPoints(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    const double zero[3] = {0, 0, 0};
    for (const auto& e : s->elems)
    {
        const vdm_NASElemRow& r = vdm_NASElemTable[e.row];
        if (!((r.feature == 13 && r.spec == 0) || (r.feature == 9 && (r.spec == 0 || r.spec == 4))))
            continue;
        for (int k = 0; k < e.nnode; k++)
        {
            int id = s->conn[e.first + (size_t)k];
            if (id != 0 && vdm_NASFilStoreGrid(p, 2, id, 0, zero, 0, 0, 0))
                p->scalarpoints = 1;
        }
    }
}
} // namespace vdm_nasfilreadimpl

namespace vdm_nasfilreadimpl
{
/* a card name of up to eight characters as one word */
uint64_t nameWord(const char* name)
{
    uint64_t w = 0;
    memcpy(&w, name, strnlen(name, 8));
    return w;
}

/* the cards the first pass reads; the second passes over them */
bool firstPassKnows(const char* name)
{
    static const char* const names[] = {
        "GRID",   "GRDSET", "SPOINT", "CORD1R", "CORD1C", "CORD1S", "CORD2R", "CORD2C",
        "CORD2S", "CONV",   "RADBC",  "CELAS1", "CELAS2", "CELAS3", "CELAS4", "CMASS1",
        "CMASS2", "CMASS3", "CMASS4", "CDAMP1", "CDAMP2", "CDAMP3", "CDAMP4", "CDAMP5",
        "CHEXA",  "CHEXCZ", "CPENTA", "CPENTCZ", "CTETRA", "CPYRAM", "CQUAD4", "CQUADR",
        "CQUAD8", "CTRIA3", "CTRIAR", "CTRIA6", "CSHEAR", "BAROR",  "BEAMOR", "CBAR",
        "CBEAM",  "CROD",   "CTUBE",  "CVISC",  "CONROD", "CONM1",  "CONM2",  "CBUSH",
        "CBUSH1D", "CGAP",  "CBEND",  "CFAST",  "RBE1",   "RBE2",   "RBE3",   "RBAR",
        "RROD",   "RJOINT", "RTRPLT", "RSPLINE", "PLOTEL", "CQUAD", "CQUADX", "CQUADX4", "CQUADX8", "CTRAX3", "CTRAX6", "CTRIAX",
        "CTRIAX6", "CPLSTN3", "CPLSTN4", "CPLSTN6", "CPLSTN8", "CPLSTS3", "CPLSTS4", "CPLSTS6",
        "CPLSTS8", "PLOTEL3", "PLOTEL4", "PLOTEL6", "PLOTEL8", "PLOTHEX", "PLOTTET", "PLOTPEN",
        "PLOTPYR", "CHBDYE", "CHBDYG", "CHBDYP", "CWELD", "VUGSPE", "BCPARA", "BCPROP",
        "BCBODY"};
    /* every card of a large deck asks: the names as eight-byte words,
       sorted once, then searched by halves */
    static const std::vector<uint64_t> sorted = [] {
        std::vector<uint64_t> v;
        for (const char* n : names)
            v.push_back(nameWord(n));
        std::sort(v.begin(), v.end());
        return v;
    }();
    return strnlen(name, 9) <= 8 && std::binary_search(sorted.begin(), sorted.end(), nameWord(name));
}

/* material systems of elements named by id (stored before this card) */
void matcid(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int cid = vdm_NASCardInt(c, 0), e1 = vdm_NASCardInt(c, 1);
    vdm_NASFilStage* q = p->stage;
    if (strstr(std::string(vdm_NASCardText(c, 2)).substr(0, 16).c_str(), "THRU"))
    {
        int e2 = vdm_NASCardInt(c, 3);
        int step = strstr(std::string(vdm_NASCardText(c, 4)).substr(0, 16).c_str(), "BY")
                       ? vdm_NASCardInt(c, 5)
                       : 1;
        /* only the elements the deck has: ids in a range may be sparse */
        for (int e : vdm_NASFilElemIdsIn(p, e1, e2, step))
            q->pushOrient({e, 1, cid, 0.0, {0.0, 0.0, 0.0}});
    }
    else
        q->pushOrient({e1, 1, cid, 0.0, {0.0, 0.0, 0.0}});
    if (cid > 0)
        p->contentbits |= 4 | 8;
}

/* the material and table cards of the second pass; false for any other */
bool materialCard(vdm_NASFil* p, const char* name)
{
    vdm_NASCard* c = p->card;
    if (!strncmp(name, "MATT", 4))
    {
        int kind = atoi(name + 4);
        /* an orthotropic shell material has no temperature table card */
        if (name[4] < '1' || name[4] > '9' || name[5] || kind == 8)
            return false;
        vdm_NASFil_bdMATPlain(c, p->mpropt, kind);
        return true;
    }
    if (!strncmp(name, "MAT", 3) && name[3] >= '1' && name[3] <= '9')
    {
        int kind = atoi(name + 3);
        if (kind < 1 || kind > 11 || kind == 6 || kind == 7)
            return false;
        vdm_NASFil_bdMAT(c, p->mprop, kind);
        return true;
    }
    if (!strcmp(name, "MATCID"))
        matcid(p);
    else if (!strcmp(name, "MATHP"))
        vdm_NASFil_bdMATHP(c, p->mprop);
    else if (!strcmp(name, "RADM"))
        vdm_NASFil_bdRADM(c, p->mprop);
    else if (!strcmp(name, "TABLEM1") || !strcmp(name, "TABLEM2") || !strcmp(name, "TABLEM3"))
        vdm_NASFil_bdTABLE(c, p->tcurve, name[6] - '0');
    else if (!strcmp(name, "TABLES1"))
        vdm_NASFil_bdTABLE(c, p->tcurve, 4);
    else
        return false;
    return true;
}

/* a card no reader handles: its line, first image and name are kept */
void unrecognized(vdm_NASFil* p, const char* name)
{
    vdm_NASFilStage::Unrec u;
    u.line = p->card->cardline;
    u.image = p->card->saved;
    u.name = name;
    p->stage->unrec.push_back(std::move(u));
}

} // namespace vdm_nasfilreadimpl

void vdm_NASFilUnrecognizedLine(vdm_NASFil* p)
{
    const char* img = p->card->line;
    if (!img[0])
        return;
    vdm_NASFilStage::Unrec u;
    u.line = p->card->imageline;
    u.image = img;
    while (!u.image.empty() && (u.image.back() == '\n' || u.image.back() == '\r'))
        u.image.pop_back();
    size_t end = strcspn(img, " =(,\n\r");
    u.name.assign(img, end);
    p->stage->unrec.push_back(std::move(u));
}

namespace vdm_nasfilreadimpl
{
/* a deck's size bounds its cards: room for the grid ids up front saves
   rehashing the table again and again on a large deck. The guess is
   capped. */
void reserveForDeck(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    if (c->depth < 1 || !c->stack[0].file)
        return;
    struct stat st;
    if (fstat(fileno(c->stack[0].file), &st) != 0 || st.st_size <= 0)
        return;
    /* a small field card line is rarely under 24 bytes; about half the
       cards of a deck are grids */
    size_t cards = (size_t)st.st_size / 24;
    if (cards > ((size_t)1 << 24))
        cards = (size_t)1 << 24;
    p->stage->nodeIndex.reserve(cards / 2);
    /* the staged grids, elements and their grid ids likewise: grown by
       doubling, each step below the allocator's mapping size copies the
       whole array. Room asked for and never used is never touched; a
       failure here only leaves the arrays to grow as they go. */
    vdm_NASFilStage* s = p->stage;
    (void)s->nodes.reserve(cards / 2);
    (void)s->elems.reserve(cards / 2);
    (void)s->conn.reserve(cards * 2);
}

/* the cards of a run of plain images of one name, as the first pass
   reads each from its image */
struct PlainRun
{
    vdm_NASFil* p;
    int kind; /* -1 GRID, else the shell or solid row */
};

int plainRunCard(void* data, const char* image)
{
    const PlainRun* r = (const PlainRun*)data;
    if (r->kind == -1)
        gridFrom(r->p, vdm_NASFilImageFields(image));
    else
        vdm_NASFilPlainShellSolid(r->p, r->kind, image);
    return !r->p->frame.ierr;
}

/* A run of lines of the main deck that the second pass reads for nothing:
   comments and first-pass cards whose every line is in fixed fields. The
   second pass steps from its first line to the line after it, where it
   reads on as it would have. */
struct SkipRun
{
    long long start; /* where the run's first line begins */
    int count;       /* the lines of the pass it stands for */
    long long end;   /* where the line after the run begins */
    int endlines;    /* the deck's lines before that line */
    char last[VDM_NASCARD_ITEMLEN]; /* the name of its last card, or "" */
};

/* one pass over the deck; false on an interrupt. The first pass notes
   the runs the second steps over. */
bool readPass(vdm_NASFil* p, int pass, int* bulkonly, std::vector<SkipRun>* runs)
{
    vdm_NASCard* c = p->card;
    int section = pass == 2 && *bulkonly ? 2 : 0;
    int line = 0;
    if (section == 2)
        vdm_NASCardReadImage(c);
    int lastdepth = vdm_NASCardDepth(c);
    int notedN = -1, notedE = -1;
    char name[VDM_NASCARD_ITEMLEN];
    uint64_t lastWord = 0;
    bool lastKnown = false;
    /* the cards the first pass may read from their image unsplit: GRID
       (-1) and the shells and solids (their row), else -2 */
    int lastPlain = -2;
    const uint64_t gridWord = nameWord("GRID"), includeWord = nameWord("INCLUDE");
    SkipRun run = {};
    size_t nextRun = 0;
    /* the image at hand was read from the main deck's own text */
    auto fromDeck = [c] { return c->imagedepth == 1 && c->depth == 1 && !c->replica; };
    /* the first pass: the line just read extends the run or ends it */
    /* cardname: a name buffer of the card reader's item size */
    auto note = [&](bool skippable, long long start, const char* cardname) {
        skippable = skippable && runs && !p->frame.ierr && (c->end ? c->depth == 1 : fromDeck());
        if (skippable)
        {
            if (run.count == 0)
            {
                run.start = start;
                run.last[0] = '\0';
            }
            run.count++;
            run.end = c->imageoff;
            run.endlines = c->imagebefore;
            if (cardname)
                memcpy(run.last, cardname, sizeof run.last);
        }
        if ((!skippable || c->end) && run.count > 0)
        {
            if (run.count > 1)
                runs->push_back(run);
            run.count = 0;
        }
    };
    while (!vdm_NASCardAtEnd(c))
    {
        if (!progressPoint(p, pass, line))
            return false;
        line++;
        if (section < 2)
        {
            vdm_NASCardReadControl(c);
            if (vdm_NASCardAtEnd(c))
                break;
            const char* img = c->line;
            if (img[0] == '$' || img[0] == '\0')
                continue;
            if (begins(img, "INCLUDE"))
            {
                vdm_NASFil_ssINCLUDE(p, section);
                lastdepth = vdm_NASCardDepth(c);
                notedN = p->frame.numnode;
                notedE = p->frame.numelem;
            }
            else if (begins(img, "CEND"))
            {
                if (section == 0)
                    section = 1;
            }
            else if (pass == 1 ? begins(img, "BEGIN") : begins(img, "BEGIN "))
            {
                vdm_NASCardReadImage(c);
                section = 2;
            }
            else
            {
                if (section == 0 && begins(img, "ECHO"))
                    section = 1;
                else if (pass == 2)
                    vdm_NASFilControl(p);
                if (pass == 1 && begins(img, "GRID"))
                {
                    *bulkonly = 1;
                    /* a deck of bulk data only */
                    vdm_NASCardRewind(c);
                    vdm_NASCardReadImage(c);
                    section = 2;
                }
            }
        }
        else
        {
            bool startsRun = fromDeck();
            long long start = c->imageoff;
            if (pass == 2 && runs && startsRun)
            {
                while (nextRun < runs->size() && (*runs)[nextRun].start < start)
                    nextRun++;
                if (nextRun < runs->size() && (*runs)[nextRun].start == start)
                {
                    const SkipRun& r = (*runs)[nextRun++];
                    /* the lines stepped over still count and still reach
                       the progress points */
                    int from = line;
                    for (int k = 1; k < r.count; k++)
                    {
                        if (!progressPoint(p, pass, line))
                            return false;
                        line++;
                    }
                    char prevname[VDM_NASCARD_ITEMLEN];
                    memcpy(prevname, c->prevname, sizeof prevname);
                    if (r.last[0])
                        memcpy(c->prevname, r.last, sizeof c->prevname);
                    if (vdm_NASCardSeek(c, r.end, r.endlines))
                        continue;
                    memcpy(c->prevname, prevname, sizeof prevname);
                    line = from;
                }
            }
            if (c->comment)
            {
                vdm_NASCardReadImage(c);
                if (pass == 1)
                    note(startsRun, start, nullptr);
                continue;
            }
            vdm_NASCardClearFields(c);
            memcpy(name, c->name, sizeof name);
            name[sizeof name - 1] = '\0';
            bool beginLine = c->line[0] == 'B' && begins(c->line, "BEGIN");
            /* the second pass passes over the first pass's cards without
               splitting them into fields */
            /* cards come in runs of one name: the last answer is kept */
            /* a name of more than eight characters has no word */
            uint64_t word = 0;
            memcpy(&word, name, 8);
            /* the bytes from the name's end on cleared; its end found a
               word at a time (the lowest zero byte is exact) */
            uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
            size_t namelen = zero ? (size_t)__builtin_ctzll(zero) / 8 : name[8] ? 9 : 8;
            if (namelen < 8)
                word &= namelen == 0 ? 0 : ~0ull >> (64 - 8 * namelen);
            bool include = word == includeWord && namelen <= 8;
            if (word != lastWord || namelen > 8)
            {
                lastKnown = firstPassKnows(name);
                lastWord = namelen > 8 ? 0 : word;
                int row = lastKnown && word != gridWord ? vdm_NASFilShellSolidRow(name) : -1;
                lastPlain = !lastKnown ? -2 : word == gridWord ? -1 : row >= 0 ? row : -2;
            }
            bool known = lastKnown;
            /* a card that is one plain image is read from it where it
               lies; any other is split and read from the field table */
            int plainKind = pass == 1 ? lastPlain : -2;
            bool held = false;
            c->nosplit = pass == 2 && known;
            if (plainKind >= -1)
                held = vdm_NASCardReadPlain(c) != 0;
            else
                vdm_NASCardRead(c);
            c->nosplit = 0;
            if (const int cardError = vdm_NASCardError(c))
            {
                vdm_NASFilFail(p, "vdm_NASFil_ReadBULKDATA", SYS_ERROR_FORMAT,
                               cardError == 13
                                   ? "NUL bytes in the line, the deck is damaged, line= %d, filename= %s"
                                   : "Free field data beyond the card's fields, line= %d, filename= %s",
                               c->errorline, c->errorfile);
                break;
            }
            if (include)
            {
                vdm_NASFil_ssINCLUDE(p, 2);
                lastdepth = vdm_NASCardDepth(c);
                notedN = p->frame.numnode;
                notedE = p->frame.numelem;
                if (!p->frame.ierr)
                    vdm_NASCardReadImage(c);
            }
            else if (held && plainKind == -1)
                gridFrom(p, vdm_NASFilImageFields(vdm_NASCardPlainImage(c)));
            else if (held)
                vdm_NASFilPlainShellSolid(p, plainKind, vdm_NASCardPlainImage(c));
            else if (!beginLine && pass == 1)
                firstPassCard(p, name);
            else if (!beginLine && !known && !materialCard(p, name) &&
                     !vdm_NASFilPropertyCard(p, name) && !vdm_NASFilCaseCard(p, name))
                unrecognized(p, name);
            if (pass == 1)
            {
                includeSets(p, &lastdepth, &notedN, &notedE);
                note(startsRun && known && !beginLine && !c->cardfree && !c->include &&
                         !include,
                     start, name);
            }
            /* the cards of the same name that follow, one plain image each,
               read in one run up to the next progress point; each counts
               as a line and joins the run the second pass steps over */
            if (held && pass == 1 && !p->frame.ierr && !vdm_NASCardAtEnd(c))
            {
                PlainRun pr = {p, plainKind};
                long long first = c->imageoff;
                int room = line % 1000 == 0 ? 0 : 1000 - line % 1000;
                int k = vdm_NASCardPlainRun(c, name, room, plainRunCard, &pr);
                line += k;
                if (k > 0 && runs && !p->frame.ierr)
                {
                    if (run.count == 0)
                        run.start = first;
                    run.count += k;
                    run.end = c->imageoff;
                    run.endlines = c->imagebefore;
                    memcpy(run.last, name, sizeof run.last);
                }
            }
        }
        if (p->frame.ierr)
            break;
    }
    /* bulk data opened by BEGIN BULK is closed by ENDDATA, as the solver
       and the writers of decks have it: a deck that ends before it was cut
       short, and what it lost cannot be told */
    if (pass == 1 && section == 2 && !*bulkonly && !c->enddata && !p->frame.ierr)
        vdm_NASFilFail(p, "vdm_NASFil_ReadBULKDATA", SYS_ERROR_FORMAT,
                       "ENDDATA not found, the deck is incomplete, filename= %s",
                       c->stack[0].key);
    return true;
}
} // namespace vdm_nasfilreadimpl

namespace vdm_nasfilreadimpl
{
/* CONV records: the boundary element takes its convection property and
   its second (ambient) half of nodes from the ambient grids. A record
   whose PCONV or whose element's property is not in the model has no
   property to write to and is passed over, and so is one naming no heat
   boundary element. */
void convections(vdm_NASFil* p)
{
    vdm_NASFilStage* s = p->stage;
    vis_Connect* m = p->own;
    std::vector<int> nodes;
    for (const std::array<int, 12>& r : s->conv)
    {
        /* a structural element of that id keeps its property and nodes */
        auto b = s->boundaryIndex.find(r[0]);
        if (b == s->boundaryIndex.end())
            continue;
        int ix = b->second;
        if (ix <= 0)
            continue;
        int propid = 0;
        vis_ConnectElemAssoc(m, 2, 1, &ix, &propid);
        void* v = nullptr;
        if (propid)
            vsy_HashTableLookup(p->eprop, propid, &v);
        vis_EProp* own = (vis_EProp*)v;
        if (propid && !own)
            continue;
        if (r[1] != 0)
        {
            vis_EProp* pc = vdm_NASFilDictFind(p->props, "PCONV   ", r[1]);
            if (!pc)
                continue;
            if (own)
                for (int type : {14, 64})
                {
                    int flag = 0;
                    vis_EPropValueFlag(own, type, &flag);
                    if (!flag)
                        continue;
                    /* room for a value of several components; the
                       first is the one copied */
                    double d[64] = {};
                    vis_EPropValueDouble(own, type, d);
                    vis_EPropSetValuef(pc, type, (float)d[0]);
                }
            int id = 0;
            vis_EPropGetId(pc, &id);
            vis_ConnectSetElemAssoc(m, 2, ix, id);
        }
        else
        {
            int mid = 0, flag = 0;
            vis_ConnectElemAssoc(m, 1, 1, &ix, &mid);
            void* mv = nullptr;
            if (mid)
                vsy_HashTableLookup(p->mprop, mid, &mv);
            if (mv)
                vis_MPropValueFlag((vis_MProp*)mv, 24, &flag);
            if (!flag || !own)
                continue;
            double e[64] = {};
            vis_MPropValueDouble((vis_MProp*)mv, 24, e);
            vis_EPropSetValuef(own, 135, (float)e[0]);
        }
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
        vis_ConnectTopology(m, ix, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNum(m, SYS_NODE, ix, &n);
        if (n < 2)
            continue;
        nodes.assign((size_t)n, 0);
        vis_ConnectElemNode(m, ix, &n, nodes.data());
        int h = n / 2;
        static const int swap6[6] = {0, 2, 1, 3, 5, 4};
        bool swapped = shape == SYS_SHAPE_QUADRILATERAL && maxi != 2 && maxi != 0 && n == 6;
        for (int u = 0; u < n; u++)
        {
            int su = swapped ? swap6[u] : u;
            if (su < h || su - h >= 8)
                continue;
            int at = vdm_NASFilNodeIndex(p, r[(size_t)(4 + su - h)]);
            if (at > 0)
                nodes[(size_t)u] = at;
        }
        vis_ConnectSetElemNode(m, ix, nodes.data());
    }
}
} // namespace vdm_nasfilreadimpl

int vdm_NASFilNodeIndex(vdm_NASFil* p, int id)
{
    return p->stage->nodeIndex.find(id) + 1;
}

int vdm_NASFilElemIndex(vdm_NASFil* p, int id)
{
    vdm_NASFilStage* s = p->stage;
    if (s->elemIndex.empty() && !s->elems.empty())
        for (size_t i = 0; i < s->elems.size(); i++)
            s->elemIndex.emplace(s->elems[i].eid, (int)i + 1);
    auto it = s->elemIndex.find(id);
    return it == s->elemIndex.end() ? 0 : it->second;
}

std::vector<int> vdm_NASFilElemIdsIn(vdm_NASFil* p, long long a, long long b, long long step)
{
    std::vector<int> ids;
    if (step < 1)
        step = 1;
    if (a > b)
        return ids;
    vdm_NASFilStage* s = p->stage;
    if ((b - a) / step < (long long)s->elems.size() * 4 + 64)
    {
        for (long long e = a; e <= b; e += step)
            if (vdm_NASFilElemIndex(p, (int)e) > 0)
                ids.push_back((int)e);
        return ids;
    }
    for (size_t i = 0; i < s->elems.size(); i++)
    {
        long long id = s->elems[i].eid;
        if (id >= a && id <= b && (id - a) % step == 0)
            ids.push_back((int)id);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

int vdm_NASFil_ReadBULKDATA(vdm_NASFil* p, int* interrupted)
{
    const char* fn = "vdm_NASFil_ReadBULKDATA";
    vdm_NASCard* c = p->card;
    vdm_NASFilStageClear(p->stage);
    vdm_NASFilCaseClear(p);
    vsy_HashTableClear(p->eprop);
    vdm_NASFilPropsFree(p->props, p->implicit);
    vdm_NASFilMatTableClear(p->mprop);
    vdm_NASFilMatTableClear(p->mpropt);
    vdm_NASFilCurveTableClear(p->tcurve);
    p->frame.numnode = p->frame.numelem = 0;
    p->numcweld = p->numchbdye = p->numscalar = p->numrod = p->numoffsetmass = 0;
    p->weldtopo = p->weldcon = 0;
    p->offsetflag = p->contentbits = p->numshell = 0;
    /* a second deck starts three-dimensional again */
    p->dimension = 3;
    *interrupted = 0;
    reserveForDeck(p);
    int bulkonly = 0;
    std::vector<SkipRun> runs;
    if (!readPass(p, 1, &bulkonly, &runs))
    {
        *interrupted = 1;
        return 1;
    }
    if (p->frame.ierr)
        return 0;
    if (p->frame.numnode == 0 || (p->frame.numelem == 0 && p->numcweld == 0 && p->numchbdye == 0))
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return 0;
    }
    sideElements(p);
    if (!weldElements(p))
        return 0;
    /* welds of no form this reader knows leave a deck of grids alone */
    if (p->frame.numelem == 0)
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return 0;
    }
    if (p->numscalar)
        scalarPoints(p);
    radbcProps(p);
    if (!buildMesh(p) || !resolveCoordSystems(p) || !buildElements(p))
        return 0;
    vdm_NASCardRewind(c);
    if (!readPass(p, 2, &bulkonly, &runs))
    {
        *interrupted = 1;
        return 1;
    }
    vdm_NASCardRewind(c);
    if (p->frame.ierr)
        return 0;
    vdm_NASFilBindMatTables(p->mprop, p->mpropt, p->tcurve, p->dimension);
    vdm_NASFilConvectionFilms(p);
    vdm_NASFilResolveProps(p->props, p->eprop, p->own);
    vdm_nasfilreadimpl::convections(p);
    vdm_NASFilStage* st = p->stage;
    if (p->contentbits & 4)
    {
        /* the systems as the deck gave them, before the orientations
           became angles */
        std::vector<int> elems, systems;
        if (!st->makeOrients())
        {
            vdm_NASFilFail(p, fn, SYS_ERROR_MEMORY, "Allocation");
            return 0;
        }
        for (const vdm_NASOrientRec& q : st->matorient)
        {
            elems.push_back(q.byid ? vdm_NASFilElemIndex(p, q.elem) : q.elem);
            systems.push_back(q.mcid);
        }
        vdm_NASFilMatSystemsToProps(p->eprop, p->own, elems.data(), systems.data(),
                                    (int)elems.size());
    }
    if (p->numrod)
        vdm_NASFilBeamToTruss(p->eprop, p->own, p->frame.numelem);
    /* the marked records resolve to what they hold but on feature 1
       elements: only then are they made before the resolution */
    if (st->plainOrient)
    {
        int nelem = 0;
        vis_ConnectNumber(p->own, 4, &nelem);
        std::vector<int> features(nelem > 0 ? (size_t)nelem : 0);
        if (nelem > 0)
            vis_ConnectElemAssocArray(p->own, 0, features.data());
        bool resolved = false;
        for (size_t i = 0; i < st->elems.size() && !resolved; i++)
            resolved = (st->elems[i].orient & 4) &&
                       (i >= features.size() || features[i] == 1);
        if (resolved && !st->makeOrients())
        {
            vdm_NASFilFail(p, fn, SYS_ERROR_MEMORY, "Allocation");
            return 0;
        }
    }
    vdm_NASFilResolveMatOrient(st->matorient.data(), st->matorient.size(), p->own, st->csys,
                               nullptr);
    vdm_NASFilResolveOffsets(st->offsets.data(), st->offsets.size(), p->own, st->csys);
    vdm_NASFilResolveOrient(st->elemsys.data(), st->elemsys.size(), p->own, st->csys);
    if (p->numoffsetmass)
        vdm_NASFilResolveMassOffsets(p->eprop, p->own, st->csys);
    /* plane-strain shells become solids once their orientations are set */
    if (p->numshell && vdm_NASFilTwoDimSolids(p->eprop, p->own))
    {
        p->dimension = 2;
        /* their plane-strain formulation is the last one recorded */
        p->featwod = 1;
    }
    vdm_NASFilBuildCases(p);
    return p->frame.ierr == 0;
}
