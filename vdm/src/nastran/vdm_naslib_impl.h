/* vdm_naslib_impl.h - what the NASTRAN reader object holds: the model as
 * read (grids, elements, properties, materials, cases), the mesh and the
 * library made of it. Shared by the OUTPUT2 and XDB inputs. */
#ifndef VDM_NASLIB_IMPL_H
#define VDM_NASLIB_IMPL_H


#include "vdm_naslibio.h"
#include "vdm_nasidindex.h"
#include "vdm_nasbig.h"
#include "vdm_naselemtable.h"
#include "vdm_library.h"
#include "vdm_dataset.h"
#include "vdm_connorder.h"
#include "vdm_nasfilmat.h"
#include "vdm_nasfildata.h"
#include "vdm_nasfilprops.h"
#include "vdm_nasfil_impl.h"
#include "vdm_propdef.h"
#include "vdm_nasop2prop.h"
#include "vdm_nasop2geom4.h"
#include "vdm_casedef.h"
#include "vdm_nasop2case.h"
#include "vdm_nasfilbeam.h"
#include "vdm_globdef.h"
#include "vdm_modelparam.h"
#include "vis_gprop.h"
#include "vis_sprop.h"
#include "vis_units.h"
#include "vdm_nasop2edt.h"
#include "vdm_nasop2grid.h"
#include "vdm_nasop2elem.h"
#include "vdm_nasop2eig.h"
#include "vdm_nasop2mat.h"
#include "vdm_nasop2read.h"
#include "vdm_nasop2hist.h"
#include "vdm_nasop2summary.h"
#include "vdm_setdef.h"
#include "vdm_nametab.h"
#include "vdm_loaddef.h"
#include "vis_lcase.h"
#include "vis_rcase.h"
#include "vis_mcase.h"
#include "vsy_dictionary.h"
#include "vdm_meshdef.h"
#include "vis_shape.h"
#include "vis_eprop.h"
#include "vut_matrix.h"
#include "vut_rotate.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vdm_readutil.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vdm_plex.h"
#include "vdm_datafun.h"

#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vdm_naslib_detail
{
inline void freeSystem(void* v)
{
    vis_CoordSysEnd((vis_CoordSys*)v);
}
inline void freeRCase(void* v)
{
    vis_RCaseEnd((vis_RCase*)v);
}
inline void freeMCase(void* v)
{
    vis_MCaseEnd((vis_MCase*)v);
}
inline void freeLCase(void* v)
{
    vis_LCaseEnd((vis_LCase*)v);
}
inline void freeIdTran(void* v)
{
    vis_IdTranEnd((vis_IdTran*)v);
}
} // namespace vdm_naslib_detail

/* A set of ids that keeps no node per id (the tables give hundreds of
   thousands): ids from 0 to a few times the count held in a bit array,
   others by open addressing over a power-of-two table. */
class vdm_NASOP2IdSet
{
  public:
    /* true when the id was not in the set yet */
    bool insert(int id)
    {
        /* the bit array covers the id: the one test of most inserts */
        if (id >= 0 && denseHolds(id))
            return setBit(id);
        return insertFurther(id);
    }
    /* room for n ids without growing */
    void reserve(size_t n)
    {
        size_t want = std::min(kDenseMax, 2 * n + 1024);
        if (want > m_bits.size() * 64)
            growDense(want);
    }
    size_t size() const { return m_count; }

  private:
    static constexpr int kEmpty = INT_MIN;
    /* the bit array never covers more ids than this (16 MB) */
    static constexpr size_t kDenseMax = (size_t)1 << 27;
    bool denseHolds(int id) const { return (size_t)id < m_bits.size() * 64; }
    bool setBit(int id)
    {
        uint64_t& w = m_bits[(size_t)id >> 6];
        uint64_t bit = (uint64_t)1 << (id & 63);
        if (w & bit)
            return false;
        w |= bit;
        m_count++;
        return true;
    }
    /* an id past the bit array: grown over it while ids stay dense, else
       hashed (kept out of line: the many inserts inside it stay small) */
    __attribute__((noinline)) bool insertFurther(int id)
    {
        if (id >= 0 && denseGrowsTo(id))
            return setBit(id);
        return hashInsert(id);
    }
    /* grows the bit array over id while ids stay dense */
    bool denseGrowsTo(int id)
    {
        size_t bound = std::min(kDenseMax, 4 * (m_count + 1) + 1024);
        if ((size_t)id >= bound)
            return false;
        growDense(std::min(bound, std::max((size_t)id + 1, 2 * m_bits.size() * 64)));
        return true;
    }
    void growDense(size_t ids)
    {
        size_t old = m_bits.size() * 64;
        m_bits.resize((ids + 63) / 64, 0);
        size_t now = m_bits.size() * 64;
        /* ids the table held that the bit array now covers move there */
        if (m_slots.empty())
            return;
        std::vector<int> keep;
        for (int v : m_slots)
            if (v != kEmpty)
            {
                if (v >= 0 && (size_t)v >= old && (size_t)v < now)
                {
                    m_bits[(size_t)v >> 6] |= (uint64_t)1 << (v & 63);
                    m_hashed--;
                }
                else
                    keep.push_back(v);
            }
        m_slots.assign(m_slots.size(), kEmpty);
        size_t mask = m_slots.size() - 1;
        for (int v : keep)
        {
            size_t h = slotOf(v) & mask;
            while (m_slots[h] != kEmpty)
                h = (h + 1) & mask;
            m_slots[h] = v;
        }
    }
    bool hashInsert(int id)
    {
        if (id == kEmpty)
        {
            bool fresh = !m_hasempty;
            m_hasempty = true;
            m_count += fresh ? 1 : 0;
            return fresh;
        }
        if (2 * (m_hashed + 1) > m_slots.size())
            rehash(2 * (m_hashed + 1));
        size_t mask = m_slots.size() - 1;
        for (size_t h = slotOf(id) & mask;; h = (h + 1) & mask)
        {
            if (m_slots[h] == id)
                return false;
            if (m_slots[h] == kEmpty)
            {
                m_slots[h] = id;
                m_count++;
                m_hashed++;
                return true;
            }
        }
    }
    /* every bit of the id stirs the low bits the table uses: ids that
       step by a power of two do not pile up */
    static size_t slotOf(int id)
    {
        uint32_t x = (uint32_t)id;
        x ^= x >> 16;
        x *= 0x85ebca6bu;
        x ^= x >> 13;
        x *= 0xc2b2ae35u;
        x ^= x >> 16;
        return x;
    }
    void rehash(size_t want)
    {
        size_t n = 64;
        while (n < want)
            n *= 2;
        std::vector<int> old(n, kEmpty);
        old.swap(m_slots);
        size_t mask = n - 1;
        for (int id : old)
            if (id != kEmpty)
            {
                size_t h = slotOf(id) & mask;
                while (m_slots[h] != kEmpty)
                    h = (h + 1) & mask;
                m_slots[h] = id;
            }
    }
    std::vector<uint64_t> m_bits;
    std::vector<int> m_slots;
    size_t m_count = 0, m_hashed = 0;
    bool m_hasempty = false;
};

/* the reader object (vdm_naslib.h), known here by name only so that the
   inputs that fill this model need not include each other */
typedef struct vdm_NASLib vdm_NASLib;
void vdm_NASLibEnd(vdm_NASLib* p);

struct vdm_NASXDB;
void vdm_NASXDBFree(vdm_NASXDB* x);

/* Room for more records in a list of one record an entry, which may
   reach millions: it grows fourfold (each move touches all of it again),
   never past room records in all, the most the rest of the file holds. */
template <class T> void vdm_NASGrowList(std::vector<T>& v, size_t more, size_t room)
{
    if (v.capacity() - v.size() < more)
        vdm_NASReserve(v, std::max(v.size() + more, std::min(4 * v.capacity(), v.size() + room)));
}

/* A list of plain records, millions of them at times, kept in blocks
   that never move: it grows without copying what it holds, and each
   record's memory is written once, when it is made. A small first block
   serves the many small models; the blocks after it are large and go on
   huge pages. */
template <class T> class vdm_NASBlocks
{
  public:
    vdm_NASBlocks() = default;
    vdm_NASBlocks(const vdm_NASBlocks&) = delete;
    vdm_NASBlocks& operator=(const vdm_NASBlocks&) = delete;
    /* a new record at the end, its members as T leaves them */
    T& add()
    {
        T* slot = nullptr;
        if (m_count < kFirst)
        {
            if (!m_first)
                m_first.reset(static_cast<T*>(vsy_HugePageBlock(kFirst * sizeof(T))));
            slot = m_first.get() + m_count;
        }
        else
        {
            size_t j = m_count - kFirst;
            if ((j & kMask) == 0)
                m_blocks.emplace_back(static_cast<T*>(vsy_HugePageBlock(kBlockBytes)));
            slot = m_blocks.back().get() + (j & kMask);
        }
        T* r = new (slot) T;
        m_count++;
        return *r;
    }
    void push_back(const T& v) { add() = v; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T& operator[](size_t i)
    {
        return i < kFirst ? m_first.get()[i] : m_blocks[(i - kFirst) >> kShift].get()[(i - kFirst) & kMask];
    }
    const T& operator[](size_t i) const
    {
        return i < kFirst ? m_first.get()[i] : m_blocks[(i - kFirst) >> kShift].get()[(i - kFirst) & kMask];
    }
    T& back() { return (*this)[m_count - 1]; }
    /* nothing kept, the memory given back */
    void clear()
    {
        m_first.reset();
        std::vector<std::unique_ptr<T, FreeBlock>>().swap(m_blocks);
        m_count = 0;
    }
    class const_iterator
    {
      public:
        const_iterator(const vdm_NASBlocks* l, size_t i) : m_l(l), m_i(i) {}
        const T& operator*() const { return (*m_l)[m_i]; }
        const T* operator->() const { return &(*m_l)[m_i]; }
        const_iterator& operator++()
        {
            m_i++;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

      private:
        const vdm_NASBlocks* m_l;
        size_t m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_count); }

  private:
    static constexpr size_t kFirst = 4096;
    /* a large block holds 2^17 records, or 2^18 or 2^19 where that fills
       its huge pages whole (records of 40 bytes) */
    static constexpr size_t shiftFor(size_t bytes)
    {
        return ((size_t)1 << 17) * bytes % vsy_kHugePage == 0   ? 17
               : ((size_t)1 << 18) * bytes % vsy_kHugePage == 0 ? 18
               : ((size_t)1 << 19) * bytes % vsy_kHugePage == 0 ? 19
                                                                : 17;
    }
    static constexpr size_t kShift = shiftFor(sizeof(T)), kBlock = (size_t)1 << kShift,
                            kMask = kBlock - 1;
    /* a large block is whole huge pages */
    static constexpr size_t kBlockBytes =
        (kBlock * sizeof(T) + vsy_kHugePage - 1) / vsy_kHugePage * vsy_kHugePage;
    /* records hold plain values only: a block goes without running
       their destructors */
    struct FreeBlock
    {
        void operator()(T* p) const { free(p); }
    };
    static_assert(std::is_trivially_destructible<T>::value, "records are freed with their block");
    std::unique_ptr<T, FreeBlock> m_first;
    std::vector<std::unique_ptr<T, FreeBlock>> m_blocks;
    size_t m_count = 0;
};

struct vdm_NASLibImpl
{
    /* the state of an XDB database read (library type 33); owned */
    vdm_NASXDB* xdb = nullptr;
    /* further element dataset flags an input asks of the assembly, and
       the plane kind of a two-dimensional model (0 none) */
    int extraelemflags = 0, planekind = 0;
    /* an element table of the geometry held a plane or axisymmetric kind:
       the elements keep their kinds */
    bool planar = false;
    vdm_NASLibio* io = nullptr;
    /* a superelement's object reads through its root's reader */
    bool ownio = true;
    /* the name of the first block that opened a superelement's model */
    char sefirst[9] = "";
    /* the objects of the further superelements (owned) */
    std::vector<vdm_NASLib*> subs;
    struct Block
    {
        char name[9];
        int64_t pos;
        int trailer[7];
    };
    std::vector<Block> blocks;
    struct Grid
    {
        int id;
        int cp;
        int kind; /* 1 grid, 2 scalar point */
        double x[3];
        int cd = 0; /* displacement system */
        int ps = 0; /* permanent constraints */
    };
    std::vector<Grid> grids;
    vdm_NASOP2IdSet gridids;
    /* grid point definitions without ids: node index, system, coordinates */
    std::vector<Grid> gpdt;
    /* what few elements have: a record keeps it apart, so that the
       records of a million elements stay small */
    struct ElemMore
    {
        int matid = 0;    /* the element's own material (the input's mid) */
        int csys = 0;     /* system of a mass, or a beam's orientation system */
        int implicit = 0; /* property made of the element's own values */
        int g0 = 0;       /* orientation grid of a beam */
        int maxk = 0;
        int spec = -1; /* the feature spec when not the row's */
        /* a connector: the grid counts of its two ends and the grids
           that join them */
        bool connector = false;
        int enda = 0, endb = 0, cona = 0, conb = 0;
        /* the ends are patches: enda and endb are their orders, shapea and
           shapeb their shape codes (0 none, 2 triangle, 3 quadrilateral) */
        bool patches = false;
        int shapea = 0, shapeb = 0;
        bool plain() const
        {
            return matid == 0 && csys == 0 && implicit == 0 && g0 == 0 && maxk == 0 &&
                   spec == -1 && !connector && enda == 0 && endb == 0 && cona == 0 && conb == 0;
        }
    };
    struct ElemHead : ElemMore
    {
        int id, row, pid, mid;
        int shape, maxi, maxj;
    };
    /* an element as an input makes it */
    struct Elem : ElemHead
    {
        std::vector<int> grids;
    };
    /* the grids of a kept element: its run of the list's pool, kept in
       three words so that an element record takes ten */
    struct __attribute__((packed, aligned(4))) GridRun
    {
        const int* p = nullptr;
        uint32_t count = 0;
        const int* data() const { return p; }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        const int* begin() const { return p; }
        const int* end() const { return p + count; }
        int operator[](size_t k) const { return p[k]; }
    };
    /* an element as kept; more: its place (from 1) among the list's
       ElemMore records, 0 for none */
    struct ElemRec
    {
        int id, row, pid;
        int shape, maxi, maxj;
        int more;
        GridRun grids;
    };
    static_assert(sizeof(ElemRec) == 40, "an element record takes ten words");
    /* The elements in the order made, their grids one after another in a
       pool. Both are kept in blocks that never move, so that a million
       elements cost no million small lists and no copying as they grow. */
    class ElemList
    {
      public:
        ElemList() = default;
        ElemList(const ElemList&) = delete;
        ElemList& operator=(const ElemList&) = delete;
        void push_back(const Elem& e)
        {
            ElemRec& r =
                add(e.id, e.row, e.pid, e.shape, e.maxi, e.maxj, e.grids.data(), e.grids.size());
            ElemMore more = e;
            more.matid = e.mid;
            if (!more.plain())
            {
                m_more.push_back(more);
                r.more = (int)m_more.size();
            }
        }
        /* what push_back does with an element that has nothing apart but
           its own material, given by its fields */
        void push_plain(int id, int row, int pid, int mid, int shape, int maxi, int maxj,
                        const int* grids, size_t n)
        {
            ElemRec& r = add(id, row, pid, shape, maxi, maxj, grids, n);
            if (mid != 0)
            {
                ElemMore more;
                more.matid = mid;
                m_more.push_back(more);
                r.more = (int)m_more.size();
            }
        }
        /* what an element has apart (the defaults for most) */
        const ElemMore& more(const ElemRec& r) const
        {
            static const ElemMore none;
            return r.more ? m_more[(size_t)r.more - 1] : none;
        }
        /* the same, made for it when it had none */
        ElemMore& moreOf(ElemRec& r)
        {
            if (!r.more)
            {
                m_more.push_back(ElemMore());
                r.more = (int)m_more.size();
            }
            return m_more[(size_t)r.more - 1];
        }
        /* whether some element is of a row that pick takes */
        template <class F> bool anyRow(F pick) const
        {
            for (size_t row = 0; row < m_rows.size(); row++)
                if (m_rows[row] && pick((int)row))
                    return true;
            return false;
        }
        size_t size() const { return m_recs.size(); }
        bool empty() const { return m_recs.empty(); }
        /* the grids of all elements */
        size_t grids() const { return m_grids; }
        ElemRec& operator[](size_t i) { return m_recs[i]; }
        const ElemRec& operator[](size_t i) const { return m_recs[i]; }
        ElemRec& back() { return m_recs.back(); }
        using const_iterator = vdm_NASBlocks<ElemRec>::const_iterator;
        const_iterator begin() const { return m_recs.begin(); }
        const_iterator end() const { return m_recs.end(); }

      private:
        ElemRec& add(int id, int row, int pid, int shape, int maxi, int maxj, const int* grids,
                     size_t n)
        {
            ElemRec& r = m_recs.add();
            r.id = id, r.row = row, r.pid = pid;
            r.shape = shape, r.maxi = maxi, r.maxj = maxj;
            r.more = 0;
            r.grids.count = (uint32_t)n;
            r.grids.p = store(grids, n);
            if (row >= 0)
            {
                if ((size_t)row >= m_rows.size())
                    m_rows.resize((size_t)row + 1, 0);
                m_rows[(size_t)row] = 1;
            }
            return r;
        }
        /* a pool block holds this many grids, or one element's when more;
           the first is smaller, for the many small models */
        static constexpr size_t kFirstPool = (size_t)1 << 16, kPoolBlock = (size_t)1 << 20;
        const int* store(const int* g, size_t n)
        {
            m_grids += n;
            if (n == 0)
                return nullptr;
            if (m_pool.empty() || m_poolused + n > m_poolsize)
            {
                m_poolsize = std::max(m_pool.empty() ? kFirstPool : kPoolBlock, n);
                m_pool.emplace_back(static_cast<int*>(vsy_HugePageBlock(m_poolsize * sizeof(int))));
                m_poolused = 0;
            }
            int* at = m_pool.back().get() + m_poolused;
            /* the usual counts as copies of a known size (inlined, no
               call per element) */
            switch (n)
            {
            case 2:
                memcpy(at, g, 2 * sizeof(int));
                break;
            case 3:
                memcpy(at, g, 3 * sizeof(int));
                break;
            case 4:
                memcpy(at, g, 4 * sizeof(int));
                break;
            case 8:
                memcpy(at, g, 8 * sizeof(int));
                break;
            default:
                std::copy(g, g + n, at);
                break;
            }
            m_poolused += n;
            return at;
        }
        struct FreePool
        {
            void operator()(int* p) const { free(p); }
        };
        vdm_NASBlocks<ElemRec> m_recs;
        vdm_NASBlocks<ElemMore> m_more;
        std::vector<std::unique_ptr<int, FreePool>> m_pool;
        size_t m_poolused = 0, m_poolsize = 0, m_grids = 0;
        /* the rows of the element table the elements are of */
        std::vector<unsigned char> m_rows;
    };
    ElemList elems;
    /* the element being made from a table entry (its grid list kept
       from entry to entry) */
    Elem making;
    /* surfaces on sides of other elements (id, element id, side), entered
       once the table that lists them has all its elements */
    std::vector<std::array<int, 3>> sides;
    /* superelements: the boundary grids of each by superelement id, their
       placement (id, three grids of the superelement, three of this
       model), the element index of each once the mesh stands, this
       object's own id and whether that id is only its place in the file */
    std::map<int, std::vector<int>> selists;
    std::vector<std::array<int, 7>> seplace;
    std::map<int, int> seelem;
    int seid = 0;
    bool seidseq = false;
    /* the mesh was given by the caller: the model tables are not read and
       the mesh is not ours to end */
    bool given = false;
    /* element extras, by position in elems (from 1) until the mesh
       stands, then by element index: shell thicknesses and offsets,
       material orientations, beam orientation vectors and end offsets */
    std::vector<vdm_NASThickRec> thick;
    std::vector<vdm_NASOrientRec> matorients;
    /* the shell extras of a file of 4-byte words as its entries give them
       (a third of the two records' size), made into thick and matorients
       records when those are first asked for; zoffs tells whether some
       offset is not zero */
    struct ShellWords
    {
        int elem, tflag, mcid;
        float t[4], zoffs, theta;
    };
    /* Shells one after another whose words are alike (thicknesses often
       all blank, no angle) are kept as one run: the first shell's words
       and how many follow it. */
    class ShellRuns
    {
      public:
        /* a run of its own for a shell whose words do not continue the
           last run (see extend) */
        void start(const ShellWords& w)
        {
            m_total++;
            Run& r = m_runs.add();
            r.w = w;
            r.count = 1;
        }
        /* one shell more for the last run when the shell of elem follows
           it and same() finds the run's words its own (bit for bit);
           false, nothing done, otherwise. The caller compares the words
           where it read them, not copied first. */
        template <class F> bool extend(int elem, F same)
        {
            if (m_runs.empty())
                return false;
            Run& r = m_runs.back();
            if ((int64_t)elem != (int64_t)r.w.elem + r.count || !same(r.w))
                return false;
            r.count++;
            m_total++;
            return true;
        }
        bool empty() const { return m_total == 0; }
        size_t size() const { return m_total; }
        void clear()
        {
            m_runs.clear();
            m_total = 0;
        }
        /* f(w) for every shell in the order they came */
        template <class F> void forEach(F f) const
        {
            for (const Run& r : m_runs)
            {
                ShellWords w = r.w;
                for (int c = 0; c < r.count; c++, w.elem++)
                    f(static_cast<const ShellWords&>(w));
            }
        }

      private:
        struct Run
        {
            ShellWords w;
            int count;
        };
        vdm_NASBlocks<Run> m_runs;
        size_t m_total = 0;
    };
    ShellRuns shellwords;
    bool shellzoffs = false;
    std::vector<vdm_NASElemSysRec> elemsys;
    std::vector<vdm_NASOffsetRec> offsets;
    /* scalar points of the element tables, after the grids */
    std::vector<int> spoints;
    vdm_NASOP2IdSet elemids;
    /* coordinate systems by id; owned */
    vsy_HashTable* systems = vsy_HashTableBegin();
    /* where the grids come from: 0 nothing yet, 1 GEOM1 grids, 2 grid ids
       of a grid-point table with coordinates still to come, 3 grids whole
       from the grid-point tables */
    int gridsource = 0;
    /* grid ids in node order (GPL or an id-carrying BGPDT) */
    std::vector<int> tableids;
    /* BGPDT points in node order, basic coordinates */
    std::vector<Grid> bgpdt;
    bool bgpdtseen = false;
    /* a CSTM table gave the coordinate systems */
    bool cstm = false;
    /* some grid has a displacement system */
    bool nodesys = false;
    /* grids of the fluid (displacement system -1) */
    std::unordered_set<int> fluidgrids;
    /* a grid-point list held an id of 0 or below */
    bool improper = false;
    /* EQEXIN: node index (the solver's internal number) to grid id */
    std::unordered_map<int, int> eqexin;
    vis_Connect* connect = nullptr;
    /* the kit mesh of an OUTPUT2 model whose datasets were declared from
       its counts: 0 built with the model, 1 still to build, 2 built
       later, -1 the later build failed; numnode, numelem and lngelemnode
       the counts declared */
    int meshlater = 0;
    int numnode = 0, numelem = 0;
    int64_t lngelemnode = 0;
    /* what the read cache takes of the elements while the mesh is not
       built */
    vdm_NASOP2MeshFacts facts;
    vdm_Library* library = nullptr;
    /* element node orders of the files, made at the first element that
       needs one */
    vdm_ConnOrder* order = nullptr;
    /* properties by card name and id, those of elements' own values, the
       final table by id (not owning), materials by id (owned) */
    vsy_Dictionary* props = vsy_DictionaryBegin();
    vsy_Dictionary* implicit = vsy_DictionaryBegin();
    vsy_HashTable* eprop = vsy_HashTableBegin();
    vsy_HashTable* mprop = vsy_HashTableBegin();
    /* the constraint tables as read, entered once the mesh stands; the
       restraint and multipoint cases by set id (owned) */
    vdm_NASOP2Geom4 geom4;
    vsy_HashTable* rcase = vsy_HashTableBegin();
    vsy_HashTable* mcase = vsy_HashTableBegin();
    /* the boundary-set cases by slot (3 attachment, 2 constraint modes, 0
       other), made on first use (owned) */
    vsy_HashTable* rcaseby = vsy_HashTableBegin();
    /* load cases by load set id (owned); they read the mesh through the
       grid function */
    vsy_HashTable* lcase = vsy_HashTableBegin();
    vis_GridFun* gridfun = nullptr;
    /* SET1 and GROUP sets as read; then, named, of the ids that are nodes
       or elements (owned) */
    std::vector<vdm_NASOP2Set> edtsets;
    std::vector<vdm_NASOP2Bolt> bolts;
    vsy_Dictionary* idlists = vsy_DictionaryBegin();
    vsy_Dictionary* elemlists = vsy_DictionaryBegin();
    bool edtbad = false;
    /* the analysis tables as read; then the solution properties (one per
       subcase, owned), by subcase id, the sets of nodes and of elements by
       set id (owned), the general properties and the units (owned) */
    vdm_NASOP2Case cases;
    std::vector<vis_SProp*> sprops;
    vsy_HashTable* spropkey = vsy_HashTableBegin();
    vsy_HashTable* nodesets = vsy_HashTableBegin();
    vsy_HashTable* elemsets = vsy_HashTableBegin();
    vis_GProp* gprop = nullptr;
    vis_Units* units = nullptr;
    int sol = 0;
    /* grid id to node index, once the mesh stands */
    vdm_NASIdIndex nodeindex;
    /* only the first table of each family is read */
    bool eptread = false, mptread = false;
    int matorient = 0, thermal = 0;
    /* material systems of the element lists */
    std::vector<vdm_NASOP2MatSys> matsys;
    float version = 0.0f;
    char verstext[64] = "";
    /* the header: its date (month, day, year), title and producer tag */
    int date[3] = {0, 0, 0};
    char title[29] = "";
    char tag[9] = "";
    int variant = 2;
    int wide = 0;
    int swap = 0;
    /* the result blocks described as datasets, with what the description
       keeps from block to block */
    vdm_NASOP2Results results;
    /* what dataset reads keep between calls (id maps, the requested
       list) and the in-plane angles of the elements, made on first use */
    vdm_NASOP2ReadCache* readcache = nullptr;
    std::vector<float> elemangles;
    bool anglesmade = false;
    /* the offsets and orientations made global, once the mesh is built */
    bool extrasresolved = false;
    /* the mesh holds rod-like beams (feature 4, spec 1), which become
       trusses where their property is one */
    bool rodlike = false;

    ~vdm_NASLibImpl()
    {
        vdm_NASXDBFree(xdb);
        vdm_NASOP2ReadCacheEnd(readcache);
        using vdm_naslib_detail::freeSystem;
        if (systems)
        {
            vsy_HashTableForEach(systems, freeSystem);
            vsy_HashTableEnd(systems);
        }
        if (library)
            vdm_LibraryEnd(library);
        if (order)
            vdm_ConnOrderEnd(order);
        if (eprop)
            vsy_HashTableEnd(eprop);
        if (rcase)
        {
            vsy_HashTableForEach(rcase, vdm_naslib_detail::freeRCase);
            vsy_HashTableEnd(rcase);
        }
        if (mcase)
        {
            vsy_HashTableForEach(mcase, vdm_naslib_detail::freeMCase);
            vsy_HashTableEnd(mcase);
        }
        if (rcaseby)
        {
            vsy_HashTableForEach(rcaseby, vdm_naslib_detail::freeRCase);
            vsy_HashTableEnd(rcaseby);
        }
        if (lcase)
        {
            vsy_HashTableForEach(lcase, vdm_naslib_detail::freeLCase);
            vsy_HashTableEnd(lcase);
        }
        if (gridfun)
            vis_GridFunEnd(gridfun);
        for (vis_SProp* sp : sprops)
            vis_SPropEnd(sp);
        if (spropkey)
            vsy_HashTableEnd(spropkey);
        for (vsy_HashTable* t : {nodesets, elemsets})
            if (t)
            {
                vsy_HashTableForEach(t, vdm_naslib_detail::freeIdTran);
                vsy_HashTableEnd(t);
            }
        if (gprop)
            vis_GPropEnd(gprop);
        if (units)
            vis_UnitsEnd(units);
        for (vsy_Dictionary* d : {idlists, elemlists})
            if (d)
            {
                vsy_DictionaryForEach(d, vdm_naslib_detail::freeIdTran);
                vsy_DictionaryEnd(d);
            }
        vdm_NASFilPropsFree(props, implicit);
        if (props)
            vsy_DictionaryEnd(props);
        if (implicit)
            vsy_DictionaryEnd(implicit);
        if (mprop)
        {
            vdm_NASFilMatTableClear(mprop);
            vsy_HashTableEnd(mprop);
        }
        if (connect && !given)
            vis_ConnectEnd(connect);
        for (vdm_NASLib* sub : subs)
            vdm_NASLibEnd(sub);
        if (io && ownio)
        {
            vdm_NASLibioClose(io);
            vdm_NASLibioEnd(io);
        }
    }
};

/* the mesh and model datasets of what was read (vdm_naslib.cpp); false with
   the error set, an undefined connection reported under fn. With later, a
   model whose Open needs nothing more of the kit mesh declares it from the
   counts and builds it at its first use (vdm_NASLib_EnsureMesh). */
bool vdm_NASLib_AssembleModel(vdm_NASLib* p, vdm_NASLibImpl* m, const char* fn,
                              bool later = false);
/* the kit mesh, built first when it was left to its first use (null when it
   cannot be built); the owner form serves the read helpers' hooks */
vis_Connect* vdm_NASLib_EnsureMesh(vdm_NASLibImpl* m);
vis_Connect* vdm_NASLib_MeshOfOwner(void* owner);
/* the node and element counts and connectivity length, built or declared */
void vdm_NASLib_MeshCounts(const vdm_NASLibImpl* m, int* nn, int* ne, int64_t* lng);
/* what the XDB input keeps on the mesh once it stands (vdm_nasxdb.cpp) */
void vdm_NASLib_XDBMeshBuilt(vdm_NASLibImpl* m);
/* the XDB input (vdm_nasxdb.cpp) as the reader object drives it: the open of
   library type 33, and the read of a result dataset (1; 0 when idst is a
   model dataset, read as those of OUTPUT2 files) */
void vdm_NASLib_OpenXDB(vdm_NASLib* p, const char* path);
int vdm_NASLib_ReadXDB(vdm_NASLib* p, int idst, int n, const int* list, void* values,
                       int64_t* offsets);

namespace vdm_naslib_detail
{
/* sets the object's error code and text and reports them under fn */
void slotFail(vdm_NASLib* p, const char* fn, int code, const char* fmt, ...);
} // namespace vdm_naslib_detail

/* the restraint, multipoint and (with loads) load cases as datasets, each
   kind in the order of its set ids */
void vdm_NASLib_DefineCases(vdm_NASLibImpl* m, bool loads);
/* a spring, damper or mass of two grids with one grounded: a point */
void vdm_NASLib_GroundScalar(vdm_NASLibImpl::Elem& el);
/* the kit's node order of an element (variant: the row's order code) and
   the midside grids it has */
void vdm_NASLib_OrderElem(vdm_NASLibImpl* m, vdm_NASLibImpl::Elem& el, int variant);
/* a system of NASTRAN type 1 to 3: origin, then the local axes column by
   column */
void vdm_NASLib_DefineSystem(vdm_NASLibImpl* m, int id, int type, const double v[12]);

#endif
