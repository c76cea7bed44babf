/*
 * Keeps a contact pair, that is the flagged master faces or edges, the slave faces, edges or nodes
 * and a table of typed settings, and finds which of them lie opposite each other. vis_CPairDef
 * fixes the entity types and empties both sides, and vis_CPairSetObject supplies the grid function
 * that range checks and geometry need, so both come before the element setters. Entries sit in one
 * hash table per side and take their memory from a shared pool. The search for a slave node's
 * master builds a tree on first use and keeps it, so the master side must be complete by then.
 */
#include "vis_cpair.h"

#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_projpoint.h"
#include "vsy_adtree.h"
#include "vsy_concat.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace vis_cpairimpl
{
// One entry per element. Bit no - 1 of flags stands for face or edge no, so an element with faces
// 1 and 3 flagged holds 1 + 4 = 5.
struct ElemEntry
{
    int index;
    int flags;
};

// Used in the slave table instead of ElemEntry when slavent is 1. The entry has no tag of its own,
// so slavent must be tested before the pointer from the table is cast. The pad field fills the gap
// between the int and the 8-byte aligned double.
struct NodeEntry
{
    int index;
    int pad;
    double area;
};

// datatype 1 means the value is stored as int, 2 as double. Setters and getters compare against it
// before they touch the untyped data block.
struct ValueType
{
    const char* name;
    int datatype;
};

// The position in this table is the type number that callers pass, so the order is part of the
// interface. Moving "Position tolerance" from index 9 would break buildTree and
// vis_CPairSlaveNodeMaster, which use 9 as a literal.
const ValueType kValues[VIS_CPAIR_NUMVAL] = {
    {"Property Id", 1},     {"Adjust distance", 2},       {"Small sliding option", 1},
    {"Unused option", 1},   {"Smooth factor", 2},         {"HCrit factor", 2},
    {"Extension zone factor", 2}, {"Symmetric contact option", 1}, {"Surface to surface technology", 1},
    {"Position tolerance", 2},    {"Project option", 1},
};

/* Faces and edges of an element live in one flag word. */
const int kMaxFlagged = 32;

// Records the code in ierr and reports a text. A format takes at most one int; a format without %d
// ignores value. ierr holds a single code, so a second failure replaces one that has not been read
// yet.
void fail(vis_CPair* p, const char* name, int code, const char* format = "", int value = 0)
{
    char text[1024];
    snprintf(text, sizeof(text), format, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}

// Overwrites the pointers without freeing them, so they must already be clear: vis_CPairInit calls
// it after the memset and vis_CPairDef after freeSearch.
void makeSearch(vis_CPair* p)
{
    p->master = vsy_HashTableBegin();
    p->slave = vsy_HashTableBegin();
    if (p->master)
        vsy_HashTableDef(p->master, 0);
    if (p->slave)
        vsy_HashTableDef(p->slave, 0);
    p->pool = vsy_ConcatBegin();
    p->slavenodes = vsy_IntHashBegin();
    if (p->slavenodes)
        vsy_IntHashDef(p->slavenodes, 0);
    p->tree = NULL;
    p->masterlist = NULL;
    p->built = 0;
}

// Table entries are not freed one by one because their memory comes from the pool, which is ended
// here along with the tables. The pointers are cleared afterwards, so a second call finds nothing
// to release.
void freeSearch(vis_CPair* p)
{
    if (p->master)
        vsy_HashTableEnd(p->master);
    if (p->slave)
        vsy_HashTableEnd(p->slave);
    if (p->pool)
        vsy_ConcatEnd(p->pool);
    if (p->slavenodes)
        vsy_IntHashEnd(p->slavenodes);
    if (p->tree)
        vsy_ADTreeEnd(p->tree);
    if (p->masterlist)
        vis_IdTranEnd(p->masterlist);
    p->master = p->slave = NULL;
    p->pool = NULL;
    p->slavenodes = NULL;
    p->tree = NULL;
    p->masterlist = NULL;
    p->built = 0;
}

void freeValues(vis_CPair* p)
{
    for (int t = 0; t < VIS_CPAIR_NUMVAL; t++)
    {
        if (p->values[t].data)
            vut_freeMem(p->values[t].data);
        p->values[t].data = NULL;
        p->values[t].set = 0;
    }
}

bool haveGridFun(vis_CPair* p, const char* name)
{
    if (p->gf)
        return true;
    fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
    return false;
}

/* element index and face or edge number of type enttype, both in range */
bool checkEntity(vis_CPair* p, int index, int no, int enttype, const char* name)
{
    // The index is tested before the face or edge count is asked for, since that count is a
    // question about one existing element. Starting from 0 means that a count left unset lets no
    // number pass.
    int numel = 0;
    vis_GridFunNumber(p->gf, 4, &numel);
    if (index < 1 || index > numel)
    {
        fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    int count = 0;
    vis_GridFunElemNum(p->gf, enttype, index, &count);
    // The kMaxFlagged test is needed beside the element's own count: number 33 would need bit 32,
    // which a 32-bit flag word does not have.
    if (no < 1 || no > count || no > kMaxFlagged)
    {
        fail(p, name, SYS_ERROR_VALUE, "no= %d", no);
        return false;
    }
    return true;
}

void* find(vsy_HashTable* t, int index)
{
    void* v = NULL;
    vsy_HashTableLookup(t, index, &v);
    return v;
}

// Adds a face or edge to an element, creating the entry on first use. An entry is found by pointer
// and changed in place, so it needs no second insert. Flagging the same number twice sets the same
// bit and changes nothing.
void flagEntry(vis_CPair* p, vsy_HashTable* table, int index, int no)
{
    ElemEntry* e = (ElemEntry*)find(table, index);
    if (e)
    {
        // The shift is done on an unsigned 1 because number 32 reaches the top bit, which a signed
        // shift could not form without overflow.
        e->flags |= (int)(1u << (no - 1));
        return;
    }
    void* mem = NULL;
    vsy_ConcatMem(p->pool, (int)sizeof(ElemEntry), &mem);
    if (!mem)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    e = (ElemEntry*)mem;
    e->index = index;
    e->flags = (int)(1u << (no - 1));
    vsy_HashTableInsert(table, index, e);
}

int bitCount(int flags)
{
    return __builtin_popcount((unsigned)flags);
}

// Turns a flag word into rising numbers from 1: flags 0x12 has bits 1 and 4 set and gives 2 and 5.
// The caller's nos needs room for up to 32 numbers; with flags 0 it is left untouched.
void listOf(int flags, int* num, int* nos)
{
    int n = 0;
    for (int k = 0; k < kMaxFlagged; k++)
        if ((unsigned)flags & (1u << k))
            nos[n++] = k + 1;
    *num = n;
}

// Gives the size of a node buffer for one face or edge. The largest element node count is asked
// for only when the grid function returns a function for 4; otherwise, and for smaller counts, 64
// is used.
int nodeBuffer(vis_CPair* p)
{
    int m = 0;
    vis_GridFunAny fn = NULL;
    vis_GridFunGet(p->gf, 4, &fn);
    if (fn)
        vis_GridFunMaxElemNode(p->gf, &m);
    return m > 64 ? m : 64;
}

/* Geometry of face or edge no of an element: shape, orders, nodes and
   their coordinates. */
struct Facet
{
    int shape = -1, maxi = 0, maxj = 0, n = 0;
    // Sized to the node buffer and not to n, so loops must run to n. The x array holds exactly 3 *
    // n values, with node k starting at x[3 * k].
    std::vector<int> nodes;
    std::vector<double> x;
};

bool facet(vis_CPair* p, int enttype, int index, int no, Facet* f)
{
    f->nodes.assign((size_t)nodeBuffer(p), 0);
    f->n = 0;
    vis_GridFunElemTopo(p->gf, enttype, index, no, &f->shape, &f->maxi, &f->maxj);
    vis_GridFunElemCon(p->gf, enttype, index, no, &f->n, f->nodes.data());
    // An entity with no nodes, or with more than the buffer holds, is refused before its
    // coordinates are fetched. The callers skip such an entity and carry on.
    if (f->n < 1 || f->n > (int)f->nodes.size())
        return false;
    f->x.assign((size_t)f->n * 3, 0.0);
    vis_GridFunCoordsdv(p->gf, f->n, f->nodes.data(), (double(*)[3])f->x.data());
    return true;
}

// Evaluates the normal at the centre of the shape. masterSlave uses only the sign of a dot
// product, so the length does not matter there. If no normal is written it stays zero, the product
// is 0 and the pair is not ruled out.
void centreNormal(const Facet& f, double nrm[3])
{
    double c[3] = {0, 0, 0};
    vis_ShapeCenterNat(f.shape, c);
    nrm[0] = nrm[1] = nrm[2] = 0.0;
    vis_ElemNormal(f.shape, f.maxi, f.maxj, (const double(*)[3])f.x.data(), c, nrm);
}

/* status of the projection of point x onto the facet; the projected point
   in proj */
int project(const Facet& f, int enttype, const double x[3], double proj[3])
{
    // Starts as a miss, because callers take 0 and nothing else as a successful projection.
    int status = 1;
    if (enttype == 2)
    {
        double r = 0, rc = 0;
        vis_LineProjPoint(f.n, (const double(*)[3])f.x.data(), x, &r, &rc, proj, &status);
    }
    else
    {
        double rs[2] = {0, 0}, rsc[2] = {0, 0};
        vis_SurfProjPoint(f.shape, f.maxi, f.maxj, f.n, (const double(*)[3])f.x.data(), x, rs, rsc, proj,
                          &status);
    }
    return status;
}

/* Walks a side's table into the list: element index as id and face or
   edge number as entity, numbered from 1; the item count. */
int fillList(vis_CPair* p, int side, vis_IdTran* list, bool declare)
{
    vsy_HashTable* table = side == 1 ? p->master : p->slave;
    int enttype = side == 1 ? p->mastent : p->slavent;
    vis_IdTranSetEntType(list, 4, enttype);
    int total = 0;
    // With declare set, pass 0 only counts, as vis_IdTranDef needs the number of items, and pass 1
    // writes them. Without it only the writing pass runs and the list is not defined here.
    for (int pass = declare ? 0 : 1; pass < 2; pass++)
    {
        int item = 0;
        vsy_HashTableInitIter(table);
        for (;;)
        {
            int key = 0;
            void* v = NULL;
            vsy_HashTableNextIter(table, &key, &v);
            // The walk ends when v is still NULL after the call, which is why v is reset in each
            // round and why an entry pointer in the table must not be NULL.
            if (!v)
                break;
            const ElemEntry* e = (const ElemEntry*)v;
            int n = 0;
            vis_GridFunElemNum(p->gf, enttype, e->index, &n);
            if (n > kMaxFlagged)
                n = kMaxFlagged;
            for (int k = 1; k <= n; k++)
            {
                if (!((unsigned)e->flags & (1u << (k - 1))))
                    continue;
                item++;
                if (pass == 1)
                {
                    vis_IdTranSetId(list, item, e->index);
                    vis_IdTranSetEnt(list, item, k);
                }
            }
        }
        if (pass == 0)
        {
            vis_IdTranDef(list, item);
            vis_IdTranSetEntType(list, 4, enttype);
        }
        total = item;
    }
    return total;
}

bool sideOk(vis_CPair* p, int side, const char* name)
{
    if (side != 1 && side != 2)
    {
        fail(p, name, SYS_ERROR_ENUM);
        return false;
    }
    return haveGridFun(p, name);
}

// The shift needs no between 1 and 32, so callers run checkEntity first.
bool masterFlagged(vis_CPair* p, int index, int no)
{
    const ElemEntry* m = (const ElemEntry*)find(p->master, index);
    return m && ((unsigned)m->flags & (1u << (no - 1)));
}

/* Slave faces or edges against one master face or edge; at most cap rows
   are stored, all are counted. */
void masterSlave(vis_CPair* p, int index, int no, int* num, int* ix, int* nos, int cap, const char* name)
{
    // The loop below reads slave entries as ElemEntry, which holds only for edges and faces. This
    // refusal comes before *num is written, as does a failed entity check, so *num then keeps the
    // caller's value. A valid but unflagged master gives 0.
    if (p->slavent != 2 && p->slavent != 3)
    {
        fail(p, name, SYS_ERROR_OPERATION);
        return;
    }
    if (!haveGridFun(p, name) || !checkEntity(p, index, no, p->mastent, name))
        return;
    *num = 0;
    if (!masterFlagged(p, index, no))
        return;
    Facet mf;
    if (!facet(p, p->mastent, index, no, &mf))
        return;
    double mn[3];
    centreNormal(mf, mn);
    // The position of the walk is kept in the table itself, so nothing called inside this loop may
    // start another walk over p->slave.
    vsy_HashTableInitIter(p->slave);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(p->slave, &key, &v);
        if (!v)
            break;
        const ElemEntry* s = (const ElemEntry*)v;
        int count = 0;
        vis_GridFunElemNum(p->gf, p->slavent, s->index, &count);
        if (count > kMaxFlagged)
            count = kMaxFlagged;
        for (int i = 1; i <= count; i++)
        {
            if (!((unsigned)s->flags & (1u << (i - 1))))
                continue;
            Facet sf;
            if (!facet(p, p->slavent, s->index, i, &sf))
                continue;
            double sn[3];
            centreNormal(sf, sn);
            /* both facing the same way: no contact */
            if (sn[0] * mn[0] + sn[1] * mn[1] + sn[2] * mn[2] > 0.0)
                continue;
            // Two faces match if a node of either projects onto the other. The second loop is
            // needed when the slave face is much larger: a master of 1 by 1 opposite the middle of
            // a slave of 10 by 10 is missed by the slave's corners but hit by its own. The
            // projected point is not read, so the gap is not measured here.
            bool hit = false;
            double proj[3];
            for (int k = 0; k < sf.n && !hit; k++)
                hit = project(mf, p->mastent, &sf.x[(size_t)3 * k], proj) == 0;
            for (int k = 0; k < mf.n && !hit; k++)
                hit = project(sf, p->slavent, &mf.x[(size_t)3 * k], proj) == 0;
            if (!hit)
                continue;
            if (ix && *num < cap)
            {
                ix[*num] = s->index;
                nos[*num] = i;
            }
            (*num)++;
        }
    }
}

void buildTree(vis_CPair* p)
{
    // Set before the work starts, so an empty master side or a failed allocation is not tried
    // again on each query. The tree is then NULL and vis_CPairSlaveNodeMaster answers 0.
    p->built = 1;
    p->masterlist = vis_IdTranBegin();
    if (!p->masterlist)
        return;
    int n = fillList(p, 1, p->masterlist, p->mastent == 3);
    // Any ordering has to come before the boxes are made, because a tree item is a position in
    // this list: item 7 from the tree is looked up as item 7 here.
    if (p->mastent == 3)
        vis_IdTranOrder(p->masterlist);
    if (n == 0)
        return;
    // Six numbers per item, the low corner and then the high corner, so item 2 starts at offset 6.
    // They are kept because the tree can be defined only when the region around them is known, and
    // is filled after that.
    std::vector<double> boxes((size_t)n * 6);
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0}, diag = 0.0;
    for (int i = 1; i <= n; i++)
    {
        int index = 0, no = 0;
        vis_IdTranGetId(p->masterlist, i, &index);
        vis_IdTranGetEnt(p->masterlist, i, &no);
        Facet f;
        double* b = &boxes[(size_t)6 * (i - 1)];
        if (!facet(p, p->mastent, index, no, &f))
        {
            /* an item without geometry gets an empty box far from nothing */
            for (int k = 0; k < 6; k++)
                b[k] = 0.0;
            continue;
        }
        for (int k = 0; k < 3; k++)
            b[k] = b[3 + k] = f.x[k];
        for (int j = 1; j < f.n; j++)
            for (int k = 0; k < 3; k++)
            {
                b[k] = fmin(b[k], f.x[(size_t)3 * j + k]);
                b[3 + k] = fmax(b[3 + k], f.x[(size_t)3 * j + k]);
            }
        double d = sqrt((b[3] - b[0]) * (b[3] - b[0]) + (b[4] - b[1]) * (b[4] - b[1]) +
                        (b[5] - b[2]) * (b[5] - b[2]));
        // Keeps the largest box diagonal on the master side; the value passed to the tree is
        // derived from it below.
        if (d > diag)
            diag = d;
        for (int k = 0; k < 3; k++)
        {
            if (i == 1 || b[k] < lo[k])
                lo[k] = b[k];
            if (i == 1 || b[3 + k] > hi[k])
                hi[k] = b[3 + k];
        }
    }
    p->tree = vsy_ADTreeBegin();
    if (!p->tree)
        return;
    /* the region is the box of the master side itself, so the tree needs
       no whole-mesh box from the grid function */
    vsy_ADTreeDef(p->tree, 2, n, lo, hi);
    for (int i = 1; i <= n; i++)
    {
        double* b = &boxes[(size_t)6 * (i - 1)];
        vsy_ADTreeInsertExtent(p->tree, i, b, b + 3);
    }
    // Half the largest diagonal, raised to the position tolerance if that is greater. A largest
    // box of 3 by 4 by 0 has diagonal 5 and gives 2.5; a tolerance of 4 raises it to 4, while a
    // tolerance of 1 leaves 2.5 and is applied later, to each projection.
    double tol = diag / 2.0;
    // Addresses the slot directly. This agrees with valueOf(p, 9) as long as vis_CPairInit gives
    // type t the slot t + 1.
    if (p->values[9].set && p->values[9].data && *(double*)p->values[9].data > tol)
        tol = *(double*)p->values[9].data;
    vsy_DataTableSetParamd(p->tree, 1, tol);
}

bool valueTypeOk(vis_CPair* p, int type, const char* name)
{
    if (type >= 0 && type < VIS_CPAIR_NUMVAL)
        return true;
    fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
    return false;
}

// Common path of the three setters. Integers travel as double, which holds every 32-bit int
// exactly, so the cast back loses nothing. The type is checked first because it indexes kValues
// and the length table.
void setValue(vis_CPair* p, int type, int datatype, double value, const char* name)
{
    if (!valueTypeOk(p, type, name))
        return;
    if (kValues[type].datatype != datatype)
    {
        fail(p, name, SYS_ERROR_OPERATION, "Improper data type, type= %d", type);
        return;
    }
    int length = p->vallength[type];
    if (length < 0)
    {
        fail(p, name, SYS_ERROR_OPERATION, "Undefined length, type= %d", type);
        return;
    }
    if (length == 0)
        return;
    // Slots are numbered from 1, hence the - 1. The block is allocated on the first set and reused
    // later, which works because the datatype of a type is fixed; each element of it receives the
    // same value.
    vis_CPairValue* v = &p->values[p->valslot[type] - 1];
    if (!v->data)
    {
        v->data = vut_mallocMem((uint64_t)length * (datatype == 1 ? sizeof(int) : sizeof(double)));
        if (!v->data)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    for (int k = 0; k < length; k++)
    {
        if (datatype == 1)
            ((int*)v->data)[k] = (int)value;
        else
            ((double*)v->data)[k] = value;
    }
    v->set = 1;
}

const vis_CPairValue* valueOf(const vis_CPair* p, int type)
{
    return &p->values[p->valslot[type] - 1];
}
} // namespace vis_cpairimpl

// Accepts NULL so that vis_CPairBegin can pass on a failed allocation: it is reported here and
// Begin returns NULL. The memory is overwritten without being looked at, so an object in use must
// go through vis_CPairTerm first.
void vis_CPairInit(vis_CPair* p)
{
    if (!p)
    {
        vut_reportError("CPair", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->ctype = 1;
    p->numvaltype = VIS_CPAIR_NUMVAL;
    for (int t = 0; t < VIS_CPAIR_NUMVAL; t++)
    {
        p->valslot[t] = t + 1;
        p->vallength[t] = 1;
    }
    vis_cpairimpl::makeSearch(p);
}

vis_CPair* vis_CPairBegin(void)
{
    vis_CPair* p = (vis_CPair*)vut_mallocMem(sizeof(vis_CPair));
    vis_CPairInit(p);
    return p;
}

// Releases what the pair allocated but not the struct or the grid function. The tables are gone
// afterwards, so the struct needs vis_CPairInit before further use.
void vis_CPairTerm(vis_CPair* p)
{
    vis_cpairimpl::freeValues(p);
    vis_cpairimpl::freeSearch(p);
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_CPairEnd(vis_CPair* p)
{
    if (!p)
        return;
    vis_CPairTerm(p);
    vut_freeMem(p);
}

// Reading the code clears it, so a second call in a row returns 0. Keep the result if it is needed
// twice.
int vis_CPairError(vis_CPair* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_CPairDef(vis_CPair* p, int mastent, int slavent)
{
    const char* name = "vis_CPairDef";
    if (mastent != 2 && mastent != 3 && mastent != 2660)
    {
        vis_cpairimpl::fail(p, name, SYS_ERROR_ENUM, "mastent= %d", mastent);
        return;
    }
    p->mastent = mastent;
    if (slavent < 0 || slavent > 3)
    {
        vis_cpairimpl::fail(p, name, SYS_ERROR_ENUM, "slavent= %d", slavent);
        return;
    }
    p->slavent = slavent;
    // The slave table may hold entries of the other layout, so both sides are emptied whenever the
    // entity types are defined. Settings go too and must be set after this call, while name,
    // contact type and grid function stay.
    vis_cpairimpl::freeValues(p);
    vis_cpairimpl::freeSearch(p);
    vis_cpairimpl::makeSearch(p);
    p->asid = 0;
}

void vis_CPairInq(vis_CPair* p, int* mastent, int* slavent)
{
    *mastent = p->mastent;
    *slavent = p->slavent;
}

void vis_CPairSetObject(vis_CPair* p, int objecttype, void* object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_cpairimpl::fail(p, "vis_CPairSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        return;
    }
    // Only the pointer is kept and the pair does not end the object, so it has to live as long as
    // the pair uses it.
    p->gf = (vis_GridFun*)object;
}

void vis_CPairSetType(vis_CPair* p, int ctype)
{
    if (ctype != 1 && ctype != 2)
    {
        vis_cpairimpl::fail(p, "vis_CPairSetType", SYS_ERROR_ENUM, "ctype= %d", ctype);
        return;
    }
    p->ctype = ctype;
}

void vis_CPairGetType(vis_CPair* p, int* ctype)
{
    *ctype = p->ctype;
}

void vis_CPairSetName(vis_CPair* p, const char* name)
{
    if (!p->name)
    {
        // Room for 80 characters and the closing zero. strncpy writes no zero when the name has 80
        // or more characters, so it is set by hand below. Later calls reuse the buffer.
        p->name = (char*)vut_mallocMem(81);
        if (!p->name)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    strncpy(p->name, name, 80);
    p->name[80] = 0;
}

// The caller's buffer needs up to 81 bytes. A pair that was given no name yields an empty string.
void vis_CPairGetName(vis_CPair* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

void vis_CPairSetAsid(vis_CPair* p, int asid)
{
    p->asid = asid;
}

void vis_CPairGetAsid(vis_CPair* p, int* asid)
{
    *asid = p->asid;
}

void vis_CPairSetMaster(vis_CPair* p, int index, int no)
{
    const char* name = "vis_CPairSetMaster";
    if (!vis_cpairimpl::haveGridFun(p, name) || !vis_cpairimpl::checkEntity(p, index, no, p->mastent, name))
        return;
    vis_cpairimpl::flagEntry(p, p->master, index, no);
    if (index > p->maxmastindex)
        p->maxmastindex = index;
}

void vis_CPairSetSlaveElem(vis_CPair* p, int index, int no)
{
    const char* name = "vis_CPairSetSlaveElem";
    if (p->slavent != 2 && p->slavent != 3)
    {
        vis_cpairimpl::fail(p, name, SYS_ERROR_OPERATION);
        return;
    }
    if (!vis_cpairimpl::haveGridFun(p, name) || !vis_cpairimpl::checkEntity(p, index, no, p->slavent, name))
        return;
    vis_cpairimpl::flagEntry(p, p->slave, index, no);
    if (index > p->maxslavindex)
        p->maxslavindex = index;
    // The nodes of the face or edge also go into slavenodes, the set that vis_CPairSlaveNodeMaster
    // and vis_CPairNodeIdTran read. The stored value is 1 because the later lookup takes 0 as not
    // a slave node.
    std::vector<int> nodes((size_t)vis_cpairimpl::nodeBuffer(p), 0);
    int n = 0;
    vis_GridFunElemCon(p->gf, p->slavent, index, no, &n, nodes.data());
    for (int k = 0; k < n && k < (int)nodes.size(); k++)
        vsy_IntHashInsert(p->slavenodes, nodes[k], 1);
}

void vis_CPairSetSlaveNodedv(vis_CPair* p, int index, double area)
{
    if (p->slavent != 1)
    {
        vis_cpairimpl::fail(p, "vis_CPairSetSlaveNodedv", SYS_ERROR_OPERATION);
        return;
    }
    // A node that is already present keeps its entry and only gets the new area. The grid function
    // is not consulted, so nodes can be set before it is supplied.
    vis_cpairimpl::NodeEntry* e = (vis_cpairimpl::NodeEntry*)vis_cpairimpl::find(p->slave, index);
    if (!e)
    {
        void* mem = NULL;
        vsy_ConcatMem(p->pool, (int)sizeof(vis_cpairimpl::NodeEntry), &mem);
        if (!mem)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        e = (vis_cpairimpl::NodeEntry*)mem;
        e->index = index;
        e->pad = 0;
        vsy_HashTableInsert(p->slave, index, e);
    }
    e->area = area;
    if (index > p->maxslavindex)
        p->maxslavindex = index;
    vsy_IntHashInsert(p->slavenodes, index, 1);
}

void vis_CPairSetSlaveNode(vis_CPair* p, int index, float area)
{
    vis_CPairSetSlaveNodedv(p, index, area);
}

void vis_CPairMaxMasterIndex(vis_CPair* p, int* index)
{
    *index = p->maxmastindex;
}

void vis_CPairMaxSlaveIndex(vis_CPair* p, int* index)
{
    *index = p->maxslavindex;
}

// Counts elements and flagged faces or edges separately: two elements with flags 5 and 2 give 2
// entries and 2 + 1 = 3 entities.
void vis_CPairMasterNum(vis_CPair* p, int* numentry, int* nument)
{
    vsy_HashTableCount(p->master, numentry);
    int bits = 0;
    vsy_HashTableInitIter(p->master);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(p->master, &key, &v);
        if (!v)
            break;
        bits += vis_cpairimpl::bitCount(((const vis_cpairimpl::ElemEntry*)v)->flags);
    }
    *nument = bits;
}

void vis_CPairSlaveNum(vis_CPair* p, int* numentry, int* nument)
{
    vsy_HashTableCount(p->slave, numentry);
    // A node entry has no flag word, so the bit count below would read the wrong layout; here each
    // entry is one entity.
    if (p->slavent == 1)
    {
        *nument = *numentry;
        return;
    }
    int bits = 0;
    vsy_HashTableInitIter(p->slave);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(p->slave, &key, &v);
        if (!v)
            break;
        bits += vis_cpairimpl::bitCount(((const vis_cpairimpl::ElemEntry*)v)->flags);
    }
    *nument = bits;
}

void vis_CPairGetMasterFlags(vis_CPair* p, int index, int* flags)
{
    const vis_cpairimpl::ElemEntry* e = (const vis_cpairimpl::ElemEntry*)vis_cpairimpl::find(p->master, index);
    *flags = e ? e->flags : 0;
}

void vis_CPairGetMasterList(vis_CPair* p, int index, int* num, int* nos)
{
    int flags = 0;
    vis_CPairGetMasterFlags(p, index, &flags);
    vis_cpairimpl::listOf(flags, num, nos);
}

void vis_CPairGetSlaveFlags(vis_CPair* p, int index, int* flags)
{
    void* v = vis_cpairimpl::find(p->slave, index);
    // A node has no face numbers, so presence is reported as bit 0, and vis_CPairGetSlaveList then
    // returns the single number 1.
    if (p->slavent == 1)
        *flags = v ? 1 : 0;
    else
        *flags = v ? ((const vis_cpairimpl::ElemEntry*)v)->flags : 0;
}

void vis_CPairGetSlaveList(vis_CPair* p, int index, int* num, int* nos)
{
    int flags = 0;
    vis_CPairGetSlaveFlags(p, index, &flags);
    vis_cpairimpl::listOf(flags, num, nos);
}

// A node that is not in the slave table, or a pair without slave nodes, gives 0 and no error, so
// the result cannot be told from a node set with area 0.
void vis_CPairGetSlaveNodedv(vis_CPair* p, int index, double* area)
{
    *area = 0.0;
    if (p->slavent != 1)
        return;
    const vis_cpairimpl::NodeEntry* e = (const vis_cpairimpl::NodeEntry*)vis_cpairimpl::find(p->slave, index);
    if (e)
        *area = e->area;
}

void vis_CPairGetSlaveNode(vis_CPair* p, int index, float* area)
{
    double d = 0.0;
    vis_CPairGetSlaveNodedv(p, index, &d);
    *area = (float)d;
}

// Works from the largest indices alone: element indices start at 1, so a nonzero maximum shows
// that something was set.
void vis_CPairGetDefined(vis_CPair* p, int* flag)
{
    *flag = (p->maxmastindex != 0 || p->maxslavindex != 0) ? 1 : 0;
}

void vis_CPairSetValuei(vis_CPair* p, int type, int value)
{
    vis_cpairimpl::setValue(p, type, 1, value, "vis_CPairSetValuei");
}

void vis_CPairSetValuef(vis_CPair* p, int type, float value)
{
    vis_cpairimpl::setValue(p, type, 2, value, "vis_CPairSetValuef");
}

void vis_CPairSetValued(vis_CPair* p, int type, double value)
{
    vis_cpairimpl::setValue(p, type, 2, value, "vis_CPairSetValued");
}

// Lists the type numbers in rising order. The caller's array needs room for up to VIS_CPAIR_NUMVAL
// entries.
void vis_CPairValueList(vis_CPair* p, int* num, int* types)
{
    int n = 0;
    for (int t = 0; t < VIS_CPAIR_NUMVAL; t++)
        if (vis_cpairimpl::valueOf(p, t)->set)
            types[n++] = t;
    *num = n;
}

void vis_CPairValueFlag(vis_CPair* p, int type, int* flag)
{
    if (vis_cpairimpl::valueTypeOk(p, type, "vis_CPairValueFlag"))
        *flag = vis_cpairimpl::valueOf(p, type)->set;
}

void vis_CPairValueParams(vis_CPair* p, int type, int* length, int* datatype)
{
    if (!vis_cpairimpl::valueTypeOk(p, type, "vis_CPairValueParams"))
        return;
    *length = p->vallength[type] < 0 ? 0 : p->vallength[type];
    *datatype = vis_cpairimpl::kValues[type].datatype;
}

void vis_CPairValueName(vis_CPair* p, int type, char* name)
{
    if (vis_cpairimpl::valueTypeOk(p, type, "vis_CPairValueName"))
        strcpy(name, vis_cpairimpl::kValues[type].name);
}

void vis_CPairValueInteger(vis_CPair* p, int type, int* values)
{
    if (!vis_cpairimpl::valueTypeOk(p, type, "vis_CPairValueInteger"))
        return;
    const vis_CPairValue* v = vis_cpairimpl::valueOf(p, type);
    // An unset value, or one of the other datatype, leaves the caller's array as it was and raises
    // no error, so a default can be placed there beforehand. A set value has a length of at least
    // 1, because setValue returns early for zero and negative lengths.
    if (v->set && v->data && vis_cpairimpl::kValues[type].datatype == 1)
        memcpy(values, v->data, (size_t)p->vallength[type] * sizeof(int));
}

void vis_CPairValueFloat(vis_CPair* p, int type, float* values)
{
    if (!vis_cpairimpl::valueTypeOk(p, type, "vis_CPairValueFloat"))
        return;
    const vis_CPairValue* v = vis_cpairimpl::valueOf(p, type);
    if (v->set && v->data && vis_cpairimpl::kValues[type].datatype == 2)
        for (int k = 0; k < p->vallength[type]; k++)
            values[k] = (float)((const double*)v->data)[k];
}

void vis_CPairValueDouble(vis_CPair* p, int type, double* values)
{
    if (!vis_cpairimpl::valueTypeOk(p, type, "vis_CPairValueDouble"))
        return;
    const vis_CPairValue* v = vis_cpairimpl::valueOf(p, type);
    if (v->set && v->data && vis_cpairimpl::kValues[type].datatype == 2)
        memcpy(values, v->data, (size_t)p->vallength[type] * sizeof(double));
}

// Lists the slave nodes by id, whether they were set directly or came from faces or edges. The ids
// arrive in the order of the hash walk and are sorted only by the final call.
void vis_CPairNodeIdTran(vis_CPair* p, vis_IdTran* idtran)
{
    int n = 0;
    vsy_IntHashCount(p->slavenodes, &n);
    vis_IdTranDef(idtran, n);
    vis_IdTranSetEntType(idtran, 1, 0);
    vsy_IntHashInitIter(p->slavenodes);
    for (int item = 1; item <= n; item++)
    {
        int key = 0, value = 0;
        vsy_IntHashNextIter(p->slavenodes, &key, &value);
        vis_IdTranSetId(idtran, item, key);
    }
    vis_IdTranOrder(idtran);
}

void vis_CPairFaceIdTran(vis_CPair* p, int side, vis_IdTran* idtran)
{
    if (!vis_cpairimpl::sideOk(p, side, "vis_CPairFaceIdTran"))
        return;
    // A slave side made of nodes has no faces or edges to list; the call returns without an error
    // and leaves idtran alone. Despite the name, entities of type 2 are listed too.
    if (side == 2 && p->slavent != 2 && p->slavent != 3)
        return;
    vis_cpairimpl::fillList(p, side, idtran, true);
    vis_IdTranOrder(idtran);
}

void vis_CPairEdgeIdTran(vis_CPair* p, int side, vis_IdTran* idtran)
{
    if (!vis_cpairimpl::sideOk(p, side, "vis_CPairEdgeIdTran"))
        return;
    // A side whose entity type is not 2 returns silently with idtran untouched.
    if ((side == 1 ? p->mastent : p->slavent) != 2)
        return;
    vis_cpairimpl::fillList(p, side, idtran, false);
}

void vis_CPairMasterSlaveElem(vis_CPair* p, int index, int no, int* num, int* ix, int* nos)
{
    // The cap is the largest int, so every match is stored. Call vis_CPairMasterSlaveElemNum first
    // to size ix and nos.
    vis_cpairimpl::masterSlave(p, index, no, num, ix, nos, 0x7fffffff, "vis_CPairMasterSlaveElem");
}

/* Only the count is wanted, so nothing is stored, however many match. */
void vis_CPairMasterSlaveElemNum(vis_CPair* p, int index, int no, int* num)
{
    const char* name = "vis_CPairMasterSlaveElemNum";
    if (!vis_cpairimpl::haveGridFun(p, name) ||
        !vis_cpairimpl::checkEntity(p, index, no, p->mastent, name))
        return;
    /* the count is written before the slave side is looked at, so a pair of
       slave nodes still gives 0 */
    *num = 0;
    // With ix NULL and a cap of 0, masterSlave counts and does not reach nos. An unflagged master
    // ends here with 0, so for a pair of slave nodes the operation error is raised only when the
    // master is flagged.
    if (vis_cpairimpl::masterFlagged(p, index, no))
        vis_cpairimpl::masterSlave(p, index, no, num, NULL, NULL, 0, name);
}

void vis_CPairSlaveNodeMaster(vis_CPair* p, int node, int* index, int* no)
{
    const char* name = "vis_CPairSlaveNodeMaster";
    if (!vis_cpairimpl::haveGridFun(p, name))
        return;
    int numnode = 0;
    vis_GridFunNumber(p->gf, 1, &numnode);
    *index = 0;
    *no = 0;
    if (node < 1 || node > numnode)
    {
        vis_cpairimpl::fail(p, name, SYS_ERROR_VALUE, "index= %d", node);
        return;
    }
    int inset = 0;
    vsy_IntHashLookup(p->slavenodes, node, &inset);
    // A node outside the slave set, or an analytic master surface, ends with index and no at 0 and
    // no error.
    if (!inset || p->mastent == 2660)
        return;
    if (!p->built)
        vis_cpairimpl::buildTree(p);
    if (!p->tree)
        return;
    const vis_CPairValue* tv = vis_cpairimpl::valueOf(p, 9);
    const bool bounded = tv->set && tv->data;
    const double tol = bounded ? *(const double*)tv->data : 0.0;
    double x[3] = {0, 0, 0};
    vis_GridFunCoordsdv(p->gf, 1, &node, (double(*)[3]) x);
    // Sets the point for the search; the loop then takes candidates one at a time until item 0,
    // which can mark the end because items are numbered from 1.
    vsy_ADTreeRefPoint(p->tree, x);
    double best = 0.0;
    for (;;)
    {
        int item = 0;
        vsy_ADTreeNextIter(p->tree, &item);
        if (item == 0)
            break;
        int mindex = 0, mno = 0;
        vis_IdTranGetId(p->masterlist, item, &mindex);
        vis_IdTranGetEnt(p->masterlist, item, &mno);
        vis_cpairimpl::Facet f;
        if (!vis_cpairimpl::facet(p, p->mastent, mindex, mno, &f))
            continue;
        double proj[3];
        if (vis_cpairimpl::project(f, p->mastent, x, proj) != 0)
            continue;
        double d2 = 0.0;
        for (int k = 0; k < 3; k++)
            d2 += (proj[k] - x[k]) * (proj[k] - x[k]);
        // Candidates are compared by squared distance, and the root is taken only for the
        // tolerance. Projections at distances 0.3 and 0.2 give 0.09 and 0.04, so the second wins;
        // with a tolerance of 0.1 both are dropped and the answer stays 0.
        if (bounded && sqrt(d2) > tol)
            continue;
        // An index of 0 means nothing has been found yet, so best is not read before it is set.
        // The comparison is strict, so of two equally near masters the first one met is kept.
        if (*index == 0 || d2 < best)
        {
            best = d2;
            *index = mindex;
            *no = mno;
        }
    }
}

// Writes to the error file and shows ierr without clearing it. It walks both tables, so it must
// not be called from inside another walk over them.
void vis_CPairPrint(vis_CPair* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n CPair Object:\n");
    fprintf(out, " ierr         = %d\n", p->ierr);
    fprintf(out, " mastent      = %d\n", p->mastent);
    fprintf(out, " slavent      = %d\n", p->slavent);
    fprintf(out, " ctype        = %d\n", p->ctype);
    fprintf(out, " maxmastindex = %d\n", p->maxmastindex);
    fprintf(out, " maxslavindex = %d\n", p->maxslavindex);
    fprintf(out, " asid         = %d\n", p->asid);
    if (p->name)
        fprintf(out, " name     = %s\n", p->name);
    else
        fprintf(out, " name     = NULL\n");
    for (int side = 1; side <= 2; side++)
    {
        vsy_HashTable* table = side == 1 ? p->master : p->slave;
        vsy_HashTableInitIter(table);
        for (;;)
        {
            int key = 0;
            void* v = NULL;
            vsy_HashTableNextIter(table, &key, &v);
            if (!v)
                break;
            // The slave table holds one of two entry layouts, and slavent is what tells them
            // apart.
            if (side == 2 && p->slavent == 1)
            {
                const vis_cpairimpl::NodeEntry* e = (const vis_cpairimpl::NodeEntry*)v;
                fprintf(out, "slave node index= %d, area= %e\n", e->index, e->area);
            }
            else
            {
                const vis_cpairimpl::ElemEntry* e = (const vis_cpairimpl::ElemEntry*)v;
                fprintf(out, "%s elem index= %d, flags= %x\n", side == 1 ? "master" : "slave", e->index,
                        (unsigned)e->flags);
            }
        }
    }
    for (int t = 0; t < VIS_CPAIR_NUMVAL; t++)
    {
        const vis_CPairValue* v = vis_cpairimpl::valueOf(p, t);
        fprintf(out, " %s:", vis_cpairimpl::kValues[t].name);
        if (!v->set || !v->data)
        {
            fprintf(out, " undefined\n");
            continue;
        }
        for (int k = 0; k < p->vallength[t]; k++)
        {
            if (vis_cpairimpl::kValues[t].datatype == 1)
                fprintf(out, " %d", ((const int*)v->data)[k]);
            else
                fprintf(out, " %e", ((const double*)v->data)[k]);
        }
        fprintf(out, "\n");
    }
}
