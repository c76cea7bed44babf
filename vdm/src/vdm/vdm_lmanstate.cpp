/* vdm_lmanstate.cpp - result datasets into vis_State objects, whole or for
 * the entities of an id list. Every entity's block is checked against the
 * dataset's length before the state is defined, so a short or corrupt
 * dataset defines nothing.
 */
#include "vdm_lman.h"

#include "vdm_lman_impl.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"

#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vdm_lmanimpl;

namespace vdm_lmanstate
{
// Working set of one load. lookup fills in the facts about the dataset, layout turns the links
// into the list of blocks to walk, and define, walk and store only use what those two left here.
// They must therefore run in that order on the same object.
struct Ctx
{
    const char* fn = "";
    vdm_Library* lib = NULL;
    vdm_Dataset* d = NULL;
    int idst = -1;
    int parent = 0, child = 0;
    int n = 0;
    vis_GridFun* gf = NULL;
    vdm_natio::Shape s;
    int datatype = 0;
    // Numbers per record: 2 for complex data, otherwise 1.
    int c = 1;
    // Precision of the state, 2 for single and 4 for double; it need not match the dataset's.
    int precision = 2;
    /* walked entities: entity, sub-entity number (0 none), value count */
    std::vector<int> ent, no;
    // Counted in single numbers, so a complex pair counts as 2.
    std::vector<int64_t> count;
    // Set when the index has a second row with sub-entity numbers; values then go to the state per
    // entity and sub-entity.
    bool twoRow = false;
    bool sequential = false; /* entities 1..n in order */
    /* entities 1..n without sections or locations all take `uniform`
       values and keep no per-entity lists */
    int64_t uniform = -1;
    // Number of blocks to walk, valid in both the uniform and the listed form.
    size_t nw = 0;
    // An empty list means the uniform layout, where block k belongs to entity k + 1. Read entities
    // through these accessors, since the vectors may have no elements.
    int entAt(size_t k) const { return ent.empty() ? (int)k + 1 : ent[k]; }
    int noAt(size_t k) const { return no.empty() ? 0 : no[k]; }
    int64_t countAt(size_t k) const { return uniform >= 0 ? uniform : count[k]; }
    std::vector<int> sect;   /* per entity number, empty without sections */
    std::vector<int> layers; /* concatenated layer words */
    RawBuf raw;
    // Bytes per single number in raw, 4 or 8.
    int width = 4;
};

/* steps shared by every state load up to the dataset's shape; false ends
   the call (the error code tells whether it failed) */
bool lookup(vdm_LMan* p, Ctx& x, vis_State* state, vis_RProp* rprop)
{
    vdm_DataFun* df = p->datafun;
    x.lib = lmanLibrary(p);
    vis_RPropInq(rprop, &x.parent, &x.child);
    // Parents 2 and 3 take the same entity count as parent 4, because their index entries name an
    // element plus a sub-entity number on it.
    if (x.parent >= 1 && x.parent <= 4)
        vdm_DataFunGetNumEntities(df, x.parent == 1 ? 1 : 4, &x.n);
    // For these two child types the number of locations per entity comes from the grid, so the
    // state must already have one attached.
    if (x.child == 1 || x.child == 12)
    {
        void* gf = NULL;
        vis_StateGetObject(state, 2070, &gf);
        if (!gf)
        {
            lmanFail(p, x.fn, SYS_ERROR_NULLOBJECT, "GridFun object");
            return false;
        }
        x.gf = (vis_GridFun*)gf;
    }
    x.idst = requestDataset(p, x.fn, x.lib, rprop);
    if (x.idst < 0)
        return false;
    x.d = lmanDataset(x.lib, x.idst);
    int pt = 0, ct = 0;
    vdm_DatasetEntType(x.d, &pt, &ct);
    // The request, not the dataset, decided the entity count and the grid above, so a dataset of
    // another kind cannot be laid out with them.
    if (pt != x.parent || ct != x.child)
    {
        lmanFail(p, x.fn, SYS_ERROR_OPERATION, "Non matching entity types");
        return false;
    }
    vdm_natio::shape(x.lib, x.idst, &x.s);
    /* parents the reader cannot count take the dataset's columns */
    if (x.parent < 1 || x.parent > 4)
        x.n = x.s.ncol;
    /* a damaged library can declare fewer than no entities: a walk over
       them would run past the values */
    if (x.n < 0)
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Number of entities= %d", x.n);
        return false;
    }
    int hist = 0;
    vdm_DatasetHistFlag(x.d, &hist);
    if (hist)
    {
        lmanFail(p, x.fn, SYS_ERROR_OPERATION, "History dataset");
        return false;
    }
    char name[VDM_NAME_MAX] = "";
    vdm_DatasetGetName(x.d, name);
    vis_RPropSetDatasetName(rprop, name);
    // Without a DataType attribute the shape decides, if there is one column per entity: 1 row
    // gives code 0 and 3 rows give code 1. Another shape ends the load with no error set at this
    // point.
    std::string dt;
    if (attText(x.d, "DataType", dt))
        vdm_DataTypeCode(dt.c_str(), &x.datatype);
    else if (x.s.ncol == x.n && (x.s.nrow == 1 || x.s.nrow == 3))
        x.datatype = x.s.nrow == 1 ? 0 : 1;
    else
        return false;
    copyRequestValues(x.d, rprop, true);
    if (x.s.type != 1 && x.s.type != 2 && x.s.type != 4 && x.s.type != 6 && x.s.type != 7)
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset type= %d", x.s.type);
        return false;
    }
    // Types 6 and 7 are complex, types 4 and 7 hold 8-byte numbers; type 1 is integer.
    x.c = x.s.type == 6 || x.s.type == 7 ? 2 : 1;
    x.width = x.s.type == 4 || x.s.type == 7 ? 8 : 4;
    // Code 10 leaves the row count open, so it is folded into the code: 4 rows become 14. Code 1
    // stored with 6 rows becomes code 9, the one with six values.
    if (x.datatype == 10)
        x.datatype = 10 + x.s.nrow;
    else if (x.datatype == 1 && x.s.nrow == 6)
        x.datatype = 9;
    int p9 = p->iparam[9];
    // Parameter 9 set to 2 asks for single and another nonzero value for double. At 0 the dataset
    // decides: integer and 4-byte types load as single, 8-byte types as double.
    x.precision = p9 == 2 ? 2 : p9 ? 4 : (x.s.type == 1 || x.s.type == 2 || x.s.type == 6 ? 2 : 4);
    return true;
}

/* an integer link dataset named by an attribute; absent gives true and
   nothing */
bool readLink(vdm_LMan* p, Ctx& x, const char* att, std::vector<int>& v, int* nrow, int* ncol)
{
    // Cleared first, so a caller can tell a missing link by the empty vector. A link that is named
    // but cannot be found or read is an error, not an absence.
    v.clear();
    std::string name;
    if (!attText(x.d, att, name))
        return true;
    int i = lmanFind(x.lib, name.c_str());
    vdm_natio::Shape s;
    if (i < 0 || !vdm_natio::shape(x.lib, i, &s) || !lmanReadInts(p->datafun, x.lib, i, v))
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset not found= %s", name.c_str());
        return false;
    }
    if (nrow)
        *nrow = s.nrow;
    if (ncol)
        *ncol = s.ncol;
    return true;
}

// Number of places in an entity that hold values: 1 without a child type, otherwise a count from
// the grid. Parents 2 and 3 with a sub-entity number take the nodes of that part alone, found
// through its topology. A negative count becomes 0, so the products in layout stay non-negative.
int locations(Ctx& x, int entity, int no)
{
    if (x.child == 0)
        return 1;
    int m = 0;
    if (x.child == 12)
        vis_GridFunNumEIP(x.gf, entity, &m);
    else if ((x.parent == 2 || x.parent == 3) && no > 0)
    {
        int shape = 0, maxi = 0, maxj = 0;
        vis_GridFunElemTopo(x.gf, x.parent, entity, no, &shape, &maxi, &maxj);
        vis_ElemNodeNum(shape, maxi, maxj, 0, &m);
    }
    else
        vis_GridFunNumElemNode(x.gf, entity, &m);
    return m > 0 ? m : 0;
}

/* whether the dataset holds count blocks of size values: the product is
   taken without overflow, the dataset's own length too */
bool holds(const Ctx& x, int64_t size, int64_t count)
{
    // With 300 complex records the dataset has 600 numbers: 100 blocks of 6 fit, 101 blocks need
    // 606 and do not. An overflow in either product, or a negative argument, counts as not
    // fitting.
    int64_t need = 0, have = 0;
    return size >= 0 && count >= 0 && !__builtin_mul_overflow(size, count, &need) &&
           !__builtin_mul_overflow(x.s.lrec, (int64_t)x.c, &have) && need <= have;
}

// The low 24 bits of the entity's section word. Without section words an entity has 1 section;
// with them a zero word means 0 sections, and so no values. The entity must lie in 1 to n, which
// layout checks before calling.
int sections(const Ctx& x, int entity)
{
    if (x.sect.empty())
        return 1;
    return x.sect[(size_t)entity - 1] & 0xffffff;
}

/* entity list, per-entity counts and the total checked against the
   dataset; false with SYS_ERROR_VALUE for a dataset shorter than its
   layout */
bool layout(vdm_LMan* p, Ctx& x, const std::vector<int>& index, int irow)
{
    // An index holds irow numbers per block: 100 numbers in 2 rows describe 50 blocks.
    size_t nw = index.empty() ? (size_t)x.n : (size_t)(index.size() / (size_t)irow);
    x.twoRow = irow == 2;
    x.sequential = index.empty();
    // Section words are looked up by entity number, even when the index names only a few entities,
    // so they must reach up to n.
    if (!x.sect.empty() && x.sect.size() < (size_t)x.n)
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Link.Section length= %d", (int)x.sect.size());
        return false;
    }
    x.nw = nw;
    x.ent.clear();
    x.no.clear();
    x.count.clear();
    // Without index, child type or sections the blocks are equal, so a single product replaces the
    // lists. For 1000 entities with 6 real rows that is 6 numbers each and 6000 to be held by the
    // dataset.
    if (index.empty() && x.child == 0 && x.sect.empty())
    {
        x.uniform = (int64_t)x.c * x.s.nrow;
        if (x.s.nrow < 0 || !holds(x, x.uniform, (int64_t)nw))
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
            return false;
        }
        return true;
    }
    // The general case gives each block its own entity, sub-entity number and count.
    x.ent.resize(nw);
    x.no.assign(nw, 0);
    x.count.resize(nw);
    int64_t total = 0, nsectotal = 0;
    for (size_t k = 0; k < nw; k++)
    {
        // Index values are stored column by column, so with two rows the entity is at 2k and its
        // sub-entity number at 2k + 1.
        int e = index.empty() ? (int)k + 1 : index[k * (size_t)irow];
        if (e < 1 || e > x.n)
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "index= %d", e);
            return false;
        }
        x.ent[k] = e;
        if (irow == 2)
            x.no[k] = index[k * 2 + 1];
        int s = sections(x, e);
        nsectotal += x.sect.empty() || x.sect[(size_t)e - 1] == 0 ? 0 : s;
        // An entity with no sections takes no values, and the grid is not asked about it.
        int m = s ? locations(x, e, x.no[k]) : 0;
        int64_t cnt = 0;
        // A block is rows times locations times sections, doubled for complex: 6 rows, 8 nodes and
        // 2 sections make 96 numbers. The running total is compared with the dataset at each step,
        // so a bad link stops the load at the first block that goes too far.
        if (x.s.nrow < 0 || __builtin_mul_overflow((int64_t)x.c * x.s.nrow, (int64_t)m * s, &cnt) ||
            __builtin_add_overflow(total, cnt, &total) || !holds(x, total, 1))
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
            return false;
        }
        x.count[k] = cnt;
    }
    // Catches what the loop cannot when there are no blocks, such as a negative record length.
    if (!holds(x, total, 1))
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
        return false;
    }
    if (!x.layers.empty() && (int64_t)x.layers.size() < nsectotal)
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Link.Layers length= %d", (int)x.layers.size());
        return false;
    }
    return true;
}

// Prepares the state so that values can follow. The calls that store values pass no length, so the
// state has to know its type, sections and sub-entities beforehand. With an id list only the
// listed entities get sections and layers.
void define(vdm_LMan* p, Ctx& x, vis_State* state, vis_IdTran* only)
{
    (void)p;
    vis_StatePre(state, x.precision);
    vis_StateDef(state, x.n, x.parent, x.child, x.datatype);
    if (x.c == 2)
    {
        // The state is told how the two parts of a number are meant; without a Complex attribute
        // they are taken as real and imaginary.
        vis_StateSetComplexMode(state, 5);
        std::string cx;
        attText(x.d, "Complex", cx);
        vis_StateSetMagPhase(state, cx == "MagnitudePhase" ? 1 : 0);
    }
    if (x.s.type == 1)
        vis_StateSetIntData(state, 1);
    if (!x.sect.empty())
    {
        size_t lay = 0;
        std::vector<int> kinds, nums;
        for (int e = 1; e <= x.n; e++)
        {
            int w = x.sect[(size_t)e - 1];
            if (w == 0)
                continue;
            // Undoes the packing of the save: 33554437 gives position 2 and 5 sections.
            int ns = w & 0xffffff, kind = (int)((unsigned)w >> 24);
            // Starts at 1 so that entities count as wanted when there is no id list.
            int idx = 1;
            if (only)
                vis_IdTranIndex(only, e, &idx);
            if (idx && ns > 0)
            {
                vis_StateSetDataSect(state, e, ns);
                if (kind)
                    vis_StateSetDataLayPos(state, e, kind);
            }
            // The layer cursor must also move over entities outside the id list. The words are
            // stored back to back without offsets, so skipping a run would give later entities the
            // wrong layers.
            if (!x.layers.empty() && ns > 0)
            {
                kinds.resize((size_t)ns);
                nums.resize((size_t)ns);
                for (int j = 0; j < ns; j++, lay++)
                {
                    int lw = x.layers[lay];
                    kinds[(size_t)j] = (int)((unsigned)lw >> 24);
                    nums[(size_t)j] = lw & 0xffffff;
                }
                if (idx)
                    vis_StateSetDataLayers(state, e, kinds.data(), nums.data());
            }
        }
    }
    // Each pair is announced on its own, since an entity may occur in several blocks with
    // different sub-entity numbers.
    if (x.twoRow)
        for (size_t k = 0; k < x.nw; k++)
            vis_StateSetDataEnt(state, x.ent[k], 1, &x.no[k]);
}

/* one block into the state, converted to the state's precision */
void store(Ctx& x, vis_State* state, size_t k, const unsigned char* block, int64_t cnt,
           std::vector<float>& f, std::vector<double>& dv)
{
    // The block is passed on directly where its type already fits the state; otherwise it is
    // copied into f or dv. The caller owns both vectors and hands them in again for the next
    // block, so their memory is reused.
    int e = x.entAt(k);
    if (x.precision == 2)
    {
        const float* v = (const float*)block;
        // Integers beyond 2^24 are rounded here: 16777217 becomes 16777216.
        if (x.s.type == 1)
        {
            f.resize((size_t)cnt);
            for (int64_t j = 0; j < cnt; j++)
            {
                int iv;
                memcpy(&iv, block + 4 * j, 4);
                f[(size_t)j] = (float)iv;
            }
            v = f.data();
        }
        else if (x.width == 8)
        {
            // Narrows to float because the state was defined in single precision.
            f.resize((size_t)cnt);
            for (int64_t j = 0; j < cnt; j++)
            {
                double d;
                memcpy(&d, block + 8 * j, 8);
                f[(size_t)j] = (float)d;
            }
            v = f.data();
        }
        else if (((uintptr_t)block & 3) != 0)
        {
            f.assign(v, v + cnt);
            v = f.data();
        }
        if (x.twoRow)
            vis_StateSetDataElemEnt(state, e, x.noAt(k), v);
        else
            vis_StateSetData(state, e, v);
    }
    else
    {
        const double* v = (const double*)block;
        if (x.width == 4)
        {
            dv.resize((size_t)cnt);
            for (int64_t j = 0; j < cnt; j++)
            {
                // Integers pass through float on the way to double, so a double state receives the
                // same rounded value as a single one.
                if (x.s.type == 1)
                {
                    int iv;
                    memcpy(&iv, block + 4 * j, 4);
                    dv[(size_t)j] = (double)(float)iv;
                }
                else
                {
                    float fv;
                    memcpy(&fv, block + 4 * j, 4);
                    dv[(size_t)j] = fv;
                }
            }
            v = dv.data();
        }
        else if (((uintptr_t)block & 7) != 0)
        {
            dv.resize((size_t)cnt);
            memcpy(dv.data(), block, (size_t)cnt * 8);
            v = dv.data();
        }
        if (x.twoRow)
            vis_StateSetDataElemEntdv(state, e, x.noAt(k), v);
        else
            vis_StateSetDatadv(state, e, v);
    }
}

// Tests a single number for the "no data" marker, choosing the test by the width stored in the
// dataset rather than the state's precision.
bool marker(const Ctx& x, const unsigned char* v)
{
    return x.width == 8 ? isNodata8(v) : isNodata4(v);
}

// Zero bytes are the value 0 in both widths, so no distinction is needed.
void setZero(const Ctx& x, unsigned char* v)
{
    memset(v, 0, (size_t)x.width);
}

/* the walk over the values; only: entities outside the list are passed;
   messages: the "no data" report of parameter 19 */
void walk(vdm_LMan* p, Ctx& x, vis_State* state, vis_IdTran* only, bool messages)
{
    std::vector<float> f;
    std::vector<double> dv;
    // Position in raw in single numbers, not bytes; it is multiplied by the width where a pointer
    // is formed.
    int64_t pos = 0;
    int p7 = p->iparam[7], p19 = p->iparam[19];
    /* every entity in order with one block of single values each: the
       state takes them in one call, with the same first-value rule */
    if (!only && p7 && !p19 && x.sequential && x.child == 0 && x.sect.empty() && !x.twoRow &&
        x.precision == 2 && (x.s.type == 2 || x.s.type == 6) && x.n > 0 &&
        (int)x.nw == x.n)
    {
        // The state's own count for the first entity must equal the block size, and raw must hold
        // n such blocks; otherwise the slower loop below does the work.
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(state, 1, &ndat, &nchild, &nsec);
        if (ndat == x.countAt(0) && (int64_t)ndat * x.n <= (int64_t)(x.raw.size() / 4))
        {
            vis_StateSetDataArray(state, 0, NULL, (const float*)x.raw.data());
            return;
        }
    }
    for (size_t k = 0; k < x.nw; k++)
    {
        int64_t cnt = x.countAt(k);
        if (cnt == 0)
            continue;
        unsigned char* block = x.raw.data() + pos * x.width;
        // Moves on before the id list is asked, so that a skipped entity still uses up its part of
        // the buffer.
        pos += cnt;
        if (only)
        {
            int idx = 0;
            vis_IdTranIndex(only, x.entAt(k), &idx);
            if (!idx)
                continue;
        }
        bool keep = true;
        // Two rules decide whether an entity has data. With an id list or parameter 19 the whole
        // block is scanned, markers become zeros, and one real number is enough to keep the
        // entity. Otherwise only the first number is looked at and the block is passed on
        // unchanged. With parameter 7 off no test is made.
        if (p7 && (p19 || only))
        {
            bool anydata = false, seenMarker = false;
            int m = x.child ? locations(x, x.entAt(k), x.noAt(k)) : 1;
            int s = sections(x, x.entAt(k));
            for (int64_t j = 0; j < cnt; j++)
            {
                unsigned char* v = block + j * x.width;
                if (marker(x, v))
                {
                    setZero(x, v);
                    seenMarker = true;
                    // Reports blocks that mix both: a marker after real data here, and the first
                    // real number after leading markers below. A block made of markers alone
                    // prints nothing.
                    if (messages && anydata)
                        printf("NODATA, ind= %d, j= %d, nix= %d, nsec= %d\n", x.entAt(k), (int)j, m,
                               s);
                }
                else
                {
                    if (messages && !anydata && seenMarker)
                        printf("NODATA, ind= %d, j= %d, nix= %d, nsec= %d\n", x.entAt(k), (int)j,
                               m, s);
                    anydata = true;
                }
            }
            keep = anydata;
        }
        else if (p7)
            keep = !marker(x, block);
        if (keep)
            store(x, state, k, block, cnt, f, dv);
    }
}

// Later settings override earlier ones: 0 to begin with, 1 or 3 when a Link.Cid attribute exists,
// and finally 2 if there is a Link.RotAng attribute. Keep that order.
void systems(Ctx& x, vis_State* state, bool emtKind)
{
    vis_StateSetSystem(state, 0);
    std::string cid;
    if (attText(x.d, "Link.Cid", cid))
    {
        // The value 3 needs both the name "EMT.CID.E" and a load without an id list, since
        // loadWhole passes emtKind only then.
        vis_StateSetSystem(state, emtKind && cid == "EMT.CID.E" ? 3 : 1);
        int i = lmanFind(x.lib, cid.c_str());
        if (i >= 0)
        {
            int pt = 0, ct = 0;
            vdm_DatasetEntType(lmanDataset(x.lib, i), &pt, &ct);
            // Passed on only when the coordinate dataset belongs to another entity type than the
            // result.
            if (pt != x.parent)
                vis_StateSetSystemType(state, pt);
        }
    }
    if (hasAtt(x.d, "Link.RotAng"))
        vis_StateSetSystem(state, 2);
    // Without the attribute the state's strain setting stays untouched.
    std::string strain;
    if (attText(x.d, "StrainType", strain))
        vis_StateSetEngStrain(state, strain == "Engineering" ? 1 : 0);
}

/* links, layout, read, define, walk; raw may be handed in already read */
void loadWhole(vdm_LMan* p, Ctx& x, vis_State* state, vis_IdTran* only, bool haveRaw)
{
    // Layout is checked before the values are read, and the state is defined only after the read
    // succeeded, so an error on the way leaves the state undefined. The id list, if given, filters
    // what is stored, while the layout still covers the full dataset.
    std::vector<int> index;
    int irow = 1, icol = 0;
    if (!readLink(p, x, "Link.Index", index, &irow, &icol))
        return;
    if (!index.empty())
    {
        // One row lists entities, two rows add sub-entity numbers. The vector is then cut to rows
        // times columns, so surplus numbers at its end do not become blocks.
        if ((irow != 1 && irow != 2) || icol < 0 || (size_t)irow * (size_t)icol > index.size())
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Link.Index rows= %d", irow);
            return;
        }
        index.resize((size_t)irow * (size_t)icol);
    }
    if (!readLink(p, x, "Link.Section", x.sect, NULL, NULL) ||
        !readLink(p, x, "Link.Layers", x.layers, NULL, NULL))
        return;
    if (!layout(p, x, index, index.empty() ? 1 : irow))
        return;
    if (!haveRaw)
    {
        // Mode 1 is on just for this read and is switched off before the result is tested, so a
        // failed read does not leave it set for later ones.
        if (p->iparam[7])
            vdm_DataFunSetMode(p->datafun, 1, 1);
        bool ok = lmanReadRaw(p->datafun, x.lib, x.idst, x.raw);
        if (p->iparam[7])
            vdm_DataFunSetMode(p->datafun, 1, 0);
        if (!ok)
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset not read= %s", x.d->name);
            return;
        }
    }
    define(p, x, state, only);
    // Messages are limited to loads without an id list, and only with parameter 19 on.
    walk(p, x, state, only, only == NULL && p->iparam[19] != 0);
    systems(x, state, only == NULL);
}

} // namespace vdm_lmanstate

void vdm_LManLoadState(vdm_LMan* p, vis_State* state, vis_RProp* rprop)
{
    using namespace vdm_lmanstate;
    Ctx x;
    x.fn = "vdm_LManLoadState";
    if (!objectsOk(p, x.fn, state, "State object", rprop) || !lookup(p, x, state, rprop))
        return;
    /* a request that leaves the solution open learns it here, so that a
       writer given it back does not take a frequency result for statics */
    int solution = 0;
    vis_RPropGetSolution(rprop, &solution);
    // A dataset with a Frequency attribute gives solution 2, otherwise 1. A solution already set
    // in the request is kept.
    if (solution == 0)
        vis_RPropSetSolution(rprop, hasAtt(x.d, "Frequency") ? 2 : 1);
    loadWhole(p, x, state, NULL, false);
}

// Loads only the listed entities. If the library has a column reader and the parent is 1 or 4,
// only their blocks are read; otherwise the dataset is read whole and filtered. Both routes end
// with the state defined for all n entities.
void vdm_LManLoadIdTranState(vdm_LMan* p, vis_IdTran* idtran, vis_State* state, vis_RProp* rprop)
{
    using namespace vdm_lmanstate;
    Ctx x;
    x.fn = "vdm_LManLoadIdTranState";
    if (!idtran)
    {
        lmanFail(p, x.fn, SYS_ERROR_NULLOBJECT, "IdTran object");
        return;
    }
    if (!objectsOk(p, x.fn, state, "State object", rprop))
        return;
    vdm_SlotFunc cols = NULL;
    vdm_DataFunGet(p->datafun, 33, &cols);
    int parent = 0, child = 0;
    vis_RPropInq(rprop, &parent, &child);
    // Without the slot, or for other parents, the id list is applied during the walk instead.
    if (!cols || (parent != 1 && parent != 4))
    {
        if (lookup(p, x, state, rprop))
            loadWhole(p, x, state, idtran, false);
        return;
    }
    int nids = 0;
    int* ids = NULL;
    vis_IdTranPtrIds(idtran, &nids, &ids);
    int n = 0;
    vdm_DataFunGetNumEntities(p->datafun, parent == 1 ? 1 : 4, &n);
    // The ids go straight to the reader and later serve as entity numbers, so a single one out of
    // range refuses the load before anything is read.
    for (int i = 0; i < nids; i++)
        if (ids[i] < 1 || ids[i] > n)
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "index= %d", ids[i]);
            return;
        }
    if (!lookup(p, x, state, rprop))
        return;
    /* the full-size buffer: a reader may hand back the whole dataset */
    int64_t nvals = x.s.lrec * x.c;
    // With at most 2^36 records, 2 numbers per record and 8 bytes per number the buffer stays
    // within 2^40 bytes, so the size computation below cannot overflow.
    if (x.s.lrec < 0 || (uint64_t)x.s.lrec > ((uint64_t)1 << 36))
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
        return;
    }
    // Allocates 16 bytes beyond the values for the read; the resize afterwards drops them again.
    if (!x.raw.assignZero((size_t)nvals * (size_t)x.width + 16))
    {
        lmanFail(p, x.fn, SYS_ERROR_MEMORY, "%s", "values");
        return;
    }
    // One position per id, plus a last entry for the end of the values read. Entries start at -1,
    // which stays the sign for an id without values.
    std::vector<int64_t> pos((size_t)nids + 1, -1);
    if (p->iparam[7])
        vdm_DataFunSetMode(p->datafun, 1, 1);
    vdm_DataFunReadDatasetCols(p->datafun, x.idst, nids, ids, x.raw.data(), pos.data());
    if (p->iparam[7])
        vdm_DataFunSetMode(p->datafun, 1, 0);
    if (vdm_DataFunError(p->datafun))
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset not read= %s", x.d->name);
        return;
    }
    x.raw.resize((size_t)nvals * (size_t)x.width);
    // A first position of -2 means the reader delivered the whole dataset, so the normal layout
    // and walk take over with the buffer as it is.
    if (nids > 0 && pos[0] == -2)
    {
        loadWhole(p, x, state, idtran, true);
        return;
    }
    /* section words and layers of the same ids, by the same slot */
    std::vector<int> sect((size_t)n, 0), lays;
    // A word of 0 stands for an entity without section information.
    std::vector<int> secword((size_t)nids, 0);
    std::vector<int64_t> laypos;
    for (const char* att : {"Link.Section", "Link.Layers"})
    {
        std::string name;
        if (!attText(x.d, att, name))
            continue;
        int li = lmanFind(x.lib, name.c_str());
        vdm_natio::Shape ls;
        // Link words must be integers, and the record length is limited before it is used to size
        // the buffer.
        if (li < 0 || !vdm_natio::shape(x.lib, li, &ls) || ls.type != 1 || ls.lrec < 0 ||
            (uint64_t)ls.lrec > ((uint64_t)1 << 32))
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset not found= %s", name.c_str());
            return;
        }
        std::vector<int> buf((size_t)ls.lrec + 1, 0);
        std::vector<int64_t> lp((size_t)nids + 1, -1);
        vdm_DataFunReadDatasetCols(p->datafun, li, nids, ids, buf.data(), lp.data());
        vdm_DataFunError(p->datafun);
        if (strcmp(att, "Link.Section") == 0)
        {
            // Only the first word at an id's position is taken; ids without a position inside the
            // dataset keep 0.
            for (int i = 0; i < nids; i++)
                if (lp[(size_t)i] >= 0 && lp[(size_t)i] < ls.lrec)
                    secword[(size_t)i] = buf[(size_t)lp[(size_t)i]];
        }
        else
        {
            // Layer words stay in one buffer and laypos keeps where each id's run begins, because
            // the run length is known only from the section word.
            lays.assign(buf.begin(), buf.begin() + ls.lrec);
            laypos = lp;
        }
    }
    /* block lengths from the positions, sorted so each ends where the
       next larger starts; every block must lie inside the buffer */
    std::vector<int64_t> sorted;
    for (int i = 0; i < nids; i++)
        if (pos[(size_t)i] >= 0)
            sorted.push_back(pos[(size_t)i]);
    int64_t end = pos[(size_t)nids];
    // The end bounds the last block, so it must be present and lie inside the buffer.
    if (end < 0 || end > nvals)
    {
        lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
        return;
    }
    std::sort(sorted.begin(), sorted.end());
    x.ent.clear();
    x.no.clear();
    x.count.clear();
    // Makes countAt use the per-block counts filled in below.
    x.uniform = -1;
    std::vector<int64_t> start;
    for (int i = 0; i < nids; i++)
    {
        int64_t s0 = pos[(size_t)i];
        if (s0 < 0)
            continue;
        // Positions 0, 12 and 6 with an end of 18 sort to 0, 6, 12, so the block at 6 ends at 12
        // and the one at 12 ends at 18. Searching for a strictly larger position lets ids that
        // share a position get the same end.
        auto it = std::upper_bound(sorted.begin(), sorted.end(), s0);
        int64_t e0 = it == sorted.end() ? end : *it;
        if (s0 > e0 || e0 > nvals)
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
            return;
        }
        /* the state takes its own count from the block: it must fit */
        int w = secword[(size_t)i];
        // No section word counts as one section. A real block of 6 rows with 1 location and 2
        // sections needs 12 numbers, which must fit between its start and the end of the buffer.
        int ns = w ? (w & 0xffffff) : 1;
        int64_t need = 0;
        if (x.s.nrow < 0 ||
            __builtin_mul_overflow((int64_t)x.c * x.s.nrow, (int64_t)locations(x, ids[i], 0) * ns,
                                   &need) ||
            need > nvals - s0)
        {
            lmanFail(p, x.fn, SYS_ERROR_VALUE, "Dataset too short= %s", x.d->name);
            return;
        }
        x.ent.push_back(ids[i]);
        x.no.push_back(0);
        x.count.push_back(need < e0 - s0 ? need : e0 - s0);
        start.push_back(s0);
    }
    // x.sect is empty on this route, so define sets no sections; the loop that follows does it
    // from the words read per id, before values are stored.
    define(p, x, state, NULL);
    for (int i = 0; i < nids; i++)
    {
        int w = secword[(size_t)i];
        if (pos[(size_t)i] == -1 || w == 0)
            continue;
        int ns = w & 0xffffff, kind = (int)((unsigned)w >> 24);
        vis_StateSetDataSect(state, ids[i], ns);
        if (kind)
            vis_StateSetDataLayPos(state, ids[i], kind);
        // Layers are set only if the id's full run lies inside the words read; otherwise the
        // entity keeps its sections without them.
        if (!laypos.empty() && laypos[(size_t)i] >= 0 &&
            laypos[(size_t)i] + ns <= (int64_t)lays.size())
        {
            std::vector<int> kinds((size_t)ns), nums((size_t)ns);
            for (int j = 0; j < ns; j++)
            {
                int lw = lays[(size_t)(laypos[(size_t)i] + j)];
                kinds[(size_t)j] = (int)((unsigned)lw >> 24);
                nums[(size_t)j] = lw & 0xffffff;
            }
            vis_StateSetDataLayers(state, ids[i], kinds.data(), nums.data());
        }
    }
    std::vector<float> f;
    std::vector<double> dv;
    x.nw = x.ent.size();
    for (size_t k = 0; k < x.nw; k++)
    {
        int64_t cnt = x.count[k];
        if (cnt == 0)
            continue;
        // Uses the stored start instead of a running position, because the reader decides where
        // each id's block lies.
        unsigned char* block = x.raw.data() + start[k] * x.width;
        bool keep = true;
        if (p->iparam[7])
        {
            // Same rule as the full scan in walk, without messages: markers turn into zeros, and a
            // block of markers alone is not stored.
            keep = false;
            for (int64_t j = 0; j < cnt; j++)
            {
                unsigned char* v = block + j * x.width;
                if (marker(x, v))
                    setZero(x, v);
                else
                    keep = true;
            }
        }
        if (keep)
            store(x, state, k, block, cnt, f, dv);
    }
    // With emtKind false a Link.Cid attribute gives system 1 whatever its name, as in loadWhole
    // with an id list.
    systems(x, state, false);
}
