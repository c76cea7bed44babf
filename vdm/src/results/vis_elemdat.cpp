/*
 * Keeps result values for elements, or for their faces or edges, as one record per entity in a
 * hash table keyed by id and number. The set calls allocate a record and its real and imaginary
 * parts one by one, while a batch packs records into chained blocks that the object takes over
 * when the batch is entered. Both kinds share the table, so each record's packed mark and the
 * object's loose counter tell the freeing code what was allocated separately. vis_ElemDatDef has
 * to fix the entity and data types, and a mesh has to be set, before values are stored.
 */
#include "vis_elemdat.h"
#include "vis_elemdatstore.h"

#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_hugepage.h"
#include "vsy_vhashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace vis_elemdatimpl
{
// Leaves the code in ierr for vis_ElemDatError and reports it at once. fmt must take exactly one
// int; a message over 79 characters is cut.
void fail(vis_ElemDat* p, const char* name, int code, const char* fmt, int v)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v);
    p->ierr = code;
    vut_reportError(name, code, msg);
}

// Number of values at one point, or 0 for a datatype that is not accepted, which vis_ElemDatDef
// turns into an error. From 11 to 266 the count is part of the code itself: 11 gives 1 and 266
// gives 256, while 10 gives 0.
int valuesPerPoint(int datatype)
{
    switch (datatype)
    {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 6;
    case 3:
        return 9;
    case 5:
        return 8;
    case 9:
        return 6;
    default:
        return datatype >= 11 && datatype <= 266 ? datatype - 10 : 0;
    }
}

// Size of one stored value in the current precision. It describes the arrays held only because
// ipre and the arrays change together in vis_ElemDatPre.
size_t valueBytes(const vis_ElemDat* p)
{
    return p->ipre == 4 ? sizeof(double) : sizeof(float);
}

// Frees what a record owns, going by packed: 0 means the record and its parts are separate
// allocations, 1 that the record and its real part lie in a block, 2 that the record lies in a
// block but its real part was replaced by a separate one. An imaginary part is a separate
// allocation in all three cases.
void freeRecord(void* v)
{
    Record* r = (Record*)v;
    if (r->re && r->packed != 1)
        vut_freeMem(r->re);
    if (r->im)
        vut_freeMem(r->im);
    if (!r->packed)
        vut_freeMem(r);
}

/* a record block: the next in the chain, then its records */
struct BlockHead
{
    void* next;
    void* pad;
};

void freeBlocks(void* b)
{
    while (b)
    {
        // The link lies inside the block, so it has to be read before the block is freed.
        void* next = ((BlockHead*)b)->next;
        vut_freeMem(b);
        b = next;
    }
}

/* Frees every record; the store is cleared too unless the caller drops
   it, when clearing would only write memory about to be freed. */
void freeRecords(vis_ElemDat* p, bool clear)
{
    // The store is NULL once vis_ElemDatTerm has run.
    if (!p->store)
        return;
    /* records in blocks have nothing of their own to free unless a part
       was added to one since: the store's slots need not be visited */
    if (p->loose)
        vsy_VHashTableForEach(p->store, freeRecord);
    // The blocks go after the visit above, because freeRecord reads the packed mark of records
    // that lie in them.
    freeBlocks(p->blocks);
    p->blocks = NULL;
    if (clear)
        vsy_VHashTableClear(p->store);
    p->total = 0;
    p->count = 0;
    p->loose = 0;
}

/* Every record's values in the precision ipre. The parts in the new width
   are all made before any record changes, so that a failed allocation,
   reported under name, leaves the records as they were (false then). */
bool convertRecords(vis_ElemDat* p, int ipre, const char* name)
{
    struct Parts
    {
        Record* r;
        void* re;
        void* im;
    };
    std::vector<Parts> made;
    made.reserve((size_t)p->count);
    const size_t width = ipre == 4 ? sizeof(double) : sizeof(float);
    bool ok = true;
    int key[3];
    void* v = NULL;
    vsy_VHashTableInitIter(p->store);
    while (ok)
    {
        vsy_VHashTableNextIter(p->store, key, &v);
        if (!v)
            break;
        Record* r = (Record*)v;
        // A record with no values still gets room for one, so that a NULL from the allocation can
        // only mean failure and a part that exists keeps a non-NULL pointer.
        const size_t bytes = (size_t)(r->n > 0 ? r->n : 1) * width;
        Parts m = {r, NULL, NULL};
        if (r->re)
            ok = (m.re = vut_mallocMem(bytes)) != NULL;
        if (ok && r->im)
            ok = (m.im = vut_mallocMem(bytes)) != NULL;
        // Also done when the imaginary part has just failed, so that the real part made for the
        // same record is among those freed below.
        made.push_back(m);
    }
    // Nothing has been stored in a record yet, so undoing means freeing the new arrays alone.
    if (!ok)
    {
        for (const Parts& m : made)
        {
            if (m.re)
                vut_freeMem(m.re);
            if (m.im)
                vut_freeMem(m.im);
        }
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return false;
    }
    const bool wide = ipre == 4;
    for (const Parts& m : made)
    {
        Record* r = m.r;
        // Addresses of the record's own pointers, so that one loop can both read the old part and
        // replace it.
        void** old[2] = {&r->re, &r->im};
        void* now[2] = {m.re, m.im};
        for (int k = 0; k < 2; k++)
        {
            // A part the record does not have stays absent and goes on reading as zeros.
            if (!now[k])
                continue;
            for (int i = 0; i < r->n; i++)
                if (wide)
                    ((double*)now[k])[i] = ((const float*)*old[k])[i];
                else
                    ((float*)now[k])[i] = (float)((const double*)*old[k])[i];
            /* a real part made with its record in a block stays there */
            if (k == 1 || r->packed != 1)
                vut_freeMem(*old[k]);
            *old[k] = now[k];
            // The new part is a separate allocation even if the record is in a block, so
            // freeRecords must visit the records from now on. The counter may run higher than the
            // number of parts; what matters is whether it is zero.
            p->loose++;
        }
        // From 1 to 2: the old real part stays unused in the block until the block goes, and the
        // new one has to be freed by freeRecord. A second conversion then frees that separate part
        // as usual.
        if (r->packed && m.re)
            r->packed = 2;
    }
    return true;
}

/* number of nodes the record's entity has; 0 when the mesh cannot tell */
int pointCount(vis_ElemDat* p, int id, int no)
{
    // Without a point per node the record holds a single point, and the mesh is not needed.
    if (!p->childtype)
        return 1;
    vis_GridFun* gf = p->gridfun;
    if (p->parenttype == 4)
    {
        int s = -1, mi = 0, mj = 0, mk = 0, n = 0;
        vis_GridFunTopology(gf, id, &s, &mi, &mj, &mk);
        if (s >= 0)
            vis_ElemNodeNum(s, mi, mj, mk, &n);
        // For these two shapes the node count is mi as the mesh gives it, not something worked out
        // from the shape's orders.
        if (s == SYS_SHAPE_POLYGON || s == SYS_SHAPE_POLYHEDRON)
            n = mi;
        return n;
    }
    // Faces and edges: s stays -1 if the mesh sets no shape, and the count is then 0.
    int s = -1, mi = 0, mj = 0, n = 0;
    vis_GridFunElemTopo(gf, p->parenttype, id, no, &s, &mi, &mj);
    // An order of 0 means the plain line with 2 nodes; otherwise mi is already the number of
    // nodes, so 3 gives 3.
    if (s == SYS_SHAPE_LINE)
        return mi == 0 ? 2 : mi;
    if (s == SYS_SHAPE_POLYGON)
        return mi;
    if (s >= 0)
        vis_ElemNodeNum(s, mi, mj, 0, &n);
    return n;
}

// Gives the record a zeroed part if it has none. An existing part is kept with its values, which
// lets the real and imaginary parts be filled by separate calls.
bool makeArray(vis_ElemDat* p, Record* r, void** a, const char* name)
{
    if (*a)
        return true;
    size_t bytes = (size_t)(r->n > 0 ? r->n : 1) * valueBytes(p);
    *a = vut_mallocMem(bytes);
    if (!*a)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return false;
    }
    // Counted so that freeRecords visits the records, also when the part was added to a record
    // that lies in a block.
    p->loose++;
    memset(*a, 0, bytes);
    return true;
}

// Finds the record of an entity and, if make is set, creates a missing one without any parts. With
// make false nothing is allocated or reported, so name may be NULL. NULL comes back for a missing
// record or a failed allocation.
Record* record(vis_ElemDat* p, int id, int no, bool make, const char* name)
{
    // A whole element has no number of its own, so it is always keyed with 1 and whatever the
    // caller passed as no is ignored.
    int key[2] = {id, p->parenttype == 4 ? 1 : no};
    void* v = NULL;
    vsy_VHashTableLookup(p->store, key, &v);
    if (v || !make)
        return (Record*)v;
    Record* r = (Record*)vut_mallocMem(sizeof(Record));
    if (!r)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return NULL;
    }
    p->loose++;
    // The length is fixed here from the mesh as it is now: 6 values per point on 8 nodes give 48.
    // Later calls for the same entity use this length and do not ask the mesh again.
    r->n = p->nval * pointCount(p, id, no);
    r->packed = 0;
    r->re = NULL;
    r->im = NULL;
    vsy_VHashTableInsert(p->store, key, r);
    p->count++;
    p->total += r->n;
    return r;
}

// Checks common to storing: id from 1, a mesh present, and for faces and edges a number from 1 to
// what the element has.
bool setChecks(vis_ElemDat* p, int id, int no, const char* name)
{
    // nument is a starting size rather than a limit: a larger id is accepted and raises it.
    if (id > p->nument)
        p->nument = id;
    if (id < 1)
    {
        fail(p, name, SYS_ERROR_VALUE, "id= %d", id);
        return false;
    }
    if (!p->gridfun)
    {
        p->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    if (p->parenttype != 4)
    {
        int num = 0;
        vis_GridFunElemNum(p->gridfun, p->parenttype, id, &num);
        if (no < 1 || no > num)
        {
            fail(p, name, SYS_ERROR_VALUE, "no= %d", no);
            return false;
        }
    }
    return true;
}

template <class T> void put(const vis_ElemDat* p, void* a, int i, T v)
{
    if (p->ipre == 4)
        ((double*)a)[i] = (double)v;
    else
        ((float*)a)[i] = (float)v;
}

// Reads one value in the caller's type; a part that does not exist reads as zero, which is how
// missing records and one-sided complex records give full output.
template <class T> T get(const vis_ElemDat* p, const void* a, int i)
{
    if (!a)
        return (T)0;
    return p->ipre == 4 ? (T)((const double*)a)[i] : (T)((const float*)a)[i];
}

// Writes the whole record of one entity, creating it if needed. v must hold as many values as the
// record has, or twice that in mode 5.
template <class T> void store(vis_ElemDat* p, int id, int no, const T* v, const char* name)
{
    if (!setChecks(p, id, no, name))
        return;
    Record* r = record(p, id, no, true, name);
    if (!r)
        return;
    int mode = p->complexmode;
    // Mode 3 writes the imaginary part and leaves the real one alone, mode 5 writes both, and
    // other modes write the real part. A call in mode 1 followed by one in mode 3 thus fills both
    // parts of a record.
    bool re = mode != 3, im = mode == 3 || mode == 5;
    if ((re && !makeArray(p, r, &r->re, name)) || (im && !makeArray(p, r, &r->im, name)))
        return;
    for (int i = 0; i < r->n; i++)
    {
        if (mode == 5)
        {
            // Mode 5 takes pairs: for three values v holds six, with 0, 2 and 4 going to the real
            // part and 1, 3 and 5 to the imaginary one.
            put(p, r->re, i, v[2 * i]);
            put(p, r->im, i, v[2 * i + 1]);
        }
        else
            put(p, re ? r->re : r->im, i, v[i]);
    }
}

// Rounds up to a multiple of 8, so 12 becomes 16 and 16 stays. Pointers and doubles placed one
// after another in a block stay aligned this way.
inline size_t round8(size_t n)
{
    return (n + 7) / 8 * 8;
}

// Starts an empty batch. Records are then made with batchRecord and handed over by batchEnter, or
// dropped by batchFree; the precision of p must not change in between, as the record sizes follow
// it.
void batchBegin(Batch& b, vis_ElemDat* p)
{
    b.p = p;
    b.first = b.last = NULL;
    b.used = b.room = 0;
}

/* blocks grow as the batch does, so that a few records take little and
   many take few allocations */
const size_t FIRST_BLOCK = 16384, LARGEST_BLOCK = 4u << 20;

// Bytes one record takes in a block, head and values together. batchRecord advances by the same
// amount, so a sum of these is the right size for batchReserve.
size_t batchRecordBytes(const Batch& b, int n, int room)
{
    const size_t values = (size_t)std::max(std::max(n, room), 1);
    return round8(sizeof(Record)) + round8(values * valueBytes(b.p));
}

/* a new last block of size bytes in the chain */
bool batchBlock(Batch& b, size_t size, const char* name)
{
    void* block = vut_mallocMem(size);
    if (!block)
    {
        b.p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return false;
    }
    ((BlockHead*)block)->next = NULL;
    if (b.last)
        ((BlockHead*)b.last)->next = block;
    else
        b.first = block;
    b.last = block;
    // used counts from the block's start and so begins after the head; room is the full size, head
    // included.
    b.used = round8(sizeof(BlockHead));
    b.room = size;
    return true;
}

// Makes sure the last block has bytes left, so that records adding up to no more than that need no
// further allocation. What remained in an earlier block is not used again.
bool batchReserve(Batch& b, size_t bytes, const char* name)
{
    if (b.last && b.used + bytes <= b.room)
        return true;
    const size_t size = round8(sizeof(BlockHead)) + bytes;
    if (!batchBlock(b, size, name))
        return false;
    /* every byte is about to be written, record after record */
    vsy_PopulateFresh(b.last, size);
    return true;
}

// Makes a record with a zeroed real part in the batch. The space is for the larger of n and room,
// but at least one value. The record is not in the store until batchEnter, and its memory belongs
// to the block.
Record* batchRecord(Batch& b, int n, int room, const char* name)
{
    vis_ElemDat* p = b.p;
    const size_t head = round8(sizeof(Record));
    const size_t values = (size_t)std::max(std::max(n, room), 1);
    const size_t need = batchRecordBytes(b, n, room);
    if (!b.last || b.used + need > b.room)
    {
        // Without a reserve the sizes run 16384, 32768, 65536 and so on up to 4194304 bytes. A
        // record too large for that still gets a block that fits it.
        size_t size = b.last ? std::min(2 * b.room, LARGEST_BLOCK) : FIRST_BLOCK;
        size = std::max(size, round8(sizeof(BlockHead)) + need);
        if (!batchBlock(b, size, name))
            return NULL;
    }
    Record* r = (Record*)((char*)b.last + b.used);
    b.used += need;
    r->n = n;
    r->packed = 1;
    // The values follow the rounded head directly, which is why packed is 1 and freeRecord must
    // not free this pointer.
    r->re = (char*)r + head;
    r->im = NULL;
    memset(r->re, 0, values * valueBytes(p));
    return r;
}

// Enters the batch's records into the store in one call and empties the batch. The keys have to be
// new to the store, since count and total grow by the whole batch. nos is not read for whole
// elements.
void batchEnter(Batch& b, size_t num, const int* ids, const int* nos, Record* const* recs)
{
    vis_ElemDat* p = b.p;
    std::vector<int> keys(2 * num);
    int total = 0;
    for (size_t i = 0; i < num; i++)
    {
        keys[2 * i] = ids[i];
        keys[2 * i + 1] = p->parenttype == 4 ? 1 : nos[i];
        total += recs[i]->n;
    }
    vsy_VHashTableInsertMany(p->store, (int)num, keys.data(), (void* const*)recs);
    p->count += (int)num;
    p->total += total;
    /* the store owns the blocks from here */
    if (b.last)
    {
        ((BlockHead*)b.last)->next = p->blocks;
        // The new chain goes in front of the blocks held already, its last block linked to the old
        // first one. freeRecords then reaches all of them from p->blocks.
        p->blocks = b.first;
    }
    b.first = b.last = NULL;
    b.used = b.room = 0;
}

// Drops a batch that was not entered. After batchEnter the chain is empty and this frees nothing.
void batchFree(Batch& b)
{
    freeBlocks(b.first);
    b.first = b.last = NULL;
    b.used = b.room = 0;
}

// Gives the values of one entity, with zeros for a missing record. The length comes from the
// record, else from the mesh, else from nval when there is one point. On the error path v is left
// untouched.
template <class T> void read(vis_ElemDat* p, int id, int no, T* v, const char* name)
{
    Record* r = p->store ? record(p, id, no, false, NULL) : NULL;
    int n = 0;
    if (r)
        n = r->n;
    else if (p->gridfun)
        n = p->nval * pointCount(p, id, no);
    else if (p->childtype)
    {
        /* a point per node needs the mesh to know how many values to give */
        p->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    else
        n = p->nval;
    const void* re = r ? r->re : NULL;
    const void* im = r ? r->im : NULL;
    int mode = p->complexmode;
    for (int i = 0; i < n; i++)
    {
        if (mode == 5)
        {
            v[2 * i] = get<T>(p, re, i);
            v[2 * i + 1] = get<T>(p, im, i);
        }
        else
            v[i] = get<T>(p, mode == 3 ? im : re, i);
    }
}
} // namespace vis_elemdatimpl

vis_ElemDat* vis_ElemDatBegin(void)
{
    vis_ElemDat* p = (vis_ElemDat*)vut_mallocMem(sizeof(vis_ElemDat));
    if (!p)
    {
        vut_reportError("vis_ElemDatBegin", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vis_ElemDatInit(p);
    return p;
}

// Zeroing sets the counters, pointers and error code; what follows are the defaults that are not
// zero. The store gets two-integer keys here and is laid out again by vis_ElemDatDef.
void vis_ElemDatInit(vis_ElemDat* p)
{
    memset(p, 0, sizeof *p);
    p->ipre = 2;
    p->complexmode = 1;
    p->angle = 30.0f;
    p->store = vsy_VHashTableBegin();
    vsy_VHashTableDef(p->store, 2, 100);
}

void vis_ElemDatTerm(vis_ElemDat* p)
{
    // No clearing is needed, as the store itself ends on the next line.
    vis_elemdatimpl::freeRecords(p, false);
    vsy_VHashTableEnd(p->store);
    p->store = NULL;
}

void vis_ElemDatEnd(vis_ElemDat* p)
{
    if (!p)
        return;
    vis_ElemDatTerm(p);
    vut_freeMem(p);
}

// Returns the last error and resets it, so a second call gives 0 unless something failed in
// between.
int vis_ElemDatError(vis_ElemDat* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_ElemDatClear(vis_ElemDat* p)
{
    vis_elemdatimpl::freeRecords(p, true);
}

void vis_ElemDatPre(vis_ElemDat* p, int ipre)
{
    if (ipre != 2 && ipre != 4)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatPre", SYS_ERROR_VALUE, "ipre= %d", ipre);
        return;
    }
    if (ipre == p->ipre)
        return;
    /* the records held are carried over into the new precision */
    if (p->count && !vis_elemdatimpl::convertRecords(p, ipre, "vis_ElemDatPre"))
        return;
    // Set after the conversion has succeeded, so that a failure leaves both the old precision and
    // the old arrays in place.
    p->ipre = ipre;
}

void vis_ElemDatGetPre(vis_ElemDat* p, int* ipre)
{
    *ipre = p->ipre;
}

void vis_ElemDatSetObject(vis_ElemDat* p, int objecttype, void* object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    p->gridfun = (vis_GridFun*)object;
}

void vis_ElemDatGetObject(vis_ElemDat* p, int objecttype, void** object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    *object = p->gridfun;
}

// Sets the layout and drops the records held. The arguments are all checked first, so a refused
// call keeps the old layout and its records. Precision, mesh and complex mode are not touched.
void vis_ElemDatDef(vis_ElemDat* p, int nument, int parenttype, int childtype, int datatype)
{
    const char* name = "vis_ElemDatDef";
    if (nument < 1)
    {
        vis_elemdatimpl::fail(p, name, SYS_ERROR_VALUE, "nument= %d", nument);
        return;
    }
    if ((parenttype < 2 || parenttype > 4) || (childtype != 0 && childtype != 1))
    {
        char msg[80];
        snprintf(msg, sizeof msg, "parenttype= %d, childtype= %d", parenttype, childtype);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError(name, SYS_ERROR_ENUM, msg);
        return;
    }
    int nval = vis_elemdatimpl::valuesPerPoint(datatype);
    if (nval == 0)
    {
        vis_elemdatimpl::fail(p, name, SYS_ERROR_ENUM, "datatype= %d", datatype);
        return;
    }
    /* the store is laid out anew below */
    vis_elemdatimpl::freeRecords(p, false);
    p->nument = nument;
    p->parenttype = parenttype;
    p->childtype = childtype;
    p->datatype = datatype;
    p->nval = nval;
    vsy_VHashTableDef(p->store, 2, nument);
}

void vis_ElemDatInq(vis_ElemDat* p, int* nument, int* parenttype, int* childtype, int* datatype)
{
    *nument = p->nument;
    *parenttype = p->parenttype;
    *childtype = p->childtype;
    *datatype = p->datatype;
}

void vis_ElemDatSetData(vis_ElemDat* p, int id, int no, const float* values)
{
    vis_elemdatimpl::store(p, id, no, values, "vis_ElemDatSetData");
}

void vis_ElemDatSetDatadv(vis_ElemDat* p, int id, int no, const double* values)
{
    vis_elemdatimpl::store(p, id, no, values, "vis_ElemDatSetDatadv");
}

void vis_ElemDatData(vis_ElemDat* p, int id, int no, float* values)
{
    vis_elemdatimpl::read(p, id, no, values, "vis_ElemDatData");
}

void vis_ElemDatDatadv(vis_ElemDat* p, int id, int no, double* values)
{
    vis_elemdatimpl::read(p, id, no, values, "vis_ElemDatDatadv");
}

void vis_ElemDatDataStat(vis_ElemDat* p, int id, int no, int* flag)
{
    *flag = p->store && vis_elemdatimpl::record(p, id, no, false, NULL) ? 1 : 0;
}

void vis_ElemDatGetNum(vis_ElemDat* p, int* total, int* count)
{
    *total = p->total;
    *count = p->count;
}

namespace vis_elemdatimpl
{
// Prints one value in double whatever the stored precision; if the object is complex, a part the
// record lacks prints as zero.
void printValue(FILE* f, const vis_ElemDat* p, const Record* r, int i)
{
    if (p->complex)
        fprintf(f, " v= %11.4e %11.4e(i)", get<double>(p, r->re, i), get<double>(p, r->im, i));
    else
        fprintf(f, " v= %11.4e", get<double>(p, r->re, i));
}
} // namespace vis_elemdatimpl

void vis_ElemDatPrint(vis_ElemDat* p)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "\n ElemDat Object:\n");
    fprintf(f, " ipre     = %d\n", p->ipre);
    fprintf(f, " nument   = %d\n", p->nument);
    fprintf(f, " enttype  = %d\n", p->parenttype);
    fprintf(f, " subtype  = %d\n", p->childtype);
    fprintf(f, " datatype = %d\n", p->datatype);
    fprintf(f, " nrows    = %d\n", p->nval);
    fprintf(f, "elemdat data\n");
    int key[3];
    void* v = NULL;
    std::vector<int> nodes;
    vsy_VHashTableInitIter(p->store);
    for (;;)
    {
        vsy_VHashTableNextIter(p->store, key, &v);
        if (!v)
            break;
        const vis_elemdatimpl::Record* r = (const vis_elemdatimpl::Record*)v;
        fprintf(f, "element %d\n", key[0]);
        if (p->parenttype == 3)
            fprintf(f, " face %d\n", key[1]);
        else if (p->parenttype == 2)
            fprintf(f, " edge %d\n", key[1]);
        // With one point there are no nodes to name, so the values go on one line. nval is also
        // checked because it divides below.
        if (!p->childtype || p->nval < 1)
        {
            for (int i = 0; i < r->n; i++)
                vis_elemdatimpl::printValue(f, p, r, i);
            fprintf(f, "\n");
            continue;
        }
        // Points in the record: 48 values at 6 per point give 8 points.
        int npts = r->n / p->nval, nix = 0;
        nodes.assign((size_t)npts + 1, 0);
        if (p->gridfun)
        {
            int m = 0;
            vis_GridFunMaxElemNode(p->gridfun, &m);
            // Sized for the largest element of the mesh as well as for this record, so that the
            // connectivity call has room for either.
            nodes.assign((size_t)(m > npts ? m : npts) + 1, 0);
            if (p->parenttype == 4)
                vis_GridFunElemNode(p->gridfun, key[0], &nix, nodes.data());
            else
                vis_GridFunElemCon(p->gridfun, p->parenttype, key[0], key[1], &nix, nodes.data());
        }
        for (int k = 0; k < npts; k++)
        {
            // Node 0 is printed where the mesh is absent or gives fewer nodes than the record has
            // points.
            fprintf(f, "  %10d", k < nix ? nodes[(size_t)k] : 0);
            // Values lie point after point: with 6 per point, value 1 of point 2 is at index 13.
            for (int j = 0; j < p->nval; j++)
                vis_elemdatimpl::printValue(f, p, r, k * p->nval + j);
            fprintf(f, "\n");
        }
    }
}

void vis_ElemDatSetParami(vis_ElemDat* p, int type, int iparam)
{
    if (type == 2)
        p->iparam2 = iparam;
    else if (type == 3)
        p->iparam3 = iparam;
    else
        vis_elemdatimpl::fail(p, "vis_ElemDatSetParami", SYS_ERROR_ENUM, "type= %d", type);
}

void vis_ElemDatSetParamf(vis_ElemDat* p, int type, float fparam)
{
    if (type == 1)
        p->angle = fparam;
    else
        vis_elemdatimpl::fail(p, "vis_ElemDatSetParamf", SYS_ERROR_ENUM, "type= %d", type);
}

// The complex mark is set by modes 3 and 5 and stays set when a later call goes back to a real
// mode, since records may still hold imaginary parts.
void vis_ElemDatSetComplexMode(vis_ElemDat* p, int complexmode)
{
    p->complexmode = complexmode;
    if (complexmode == 3 || complexmode == 5)
        p->complex = 1;
}

void vis_ElemDatGetComplexMode(vis_ElemDat* p, int* complexmode)
{
    *complexmode = p->complexmode;
}

void vis_ElemDatGetComplex(vis_ElemDat* p, int* complexflag)
{
    *complexflag = p->complex;
}

// Lists the entities that have a record, numbered from 1 in the order the store gives them, which
// need not be ascending by id. Faces and edges also pass on their number.
void vis_ElemDatIdTran(vis_ElemDat* p, int oper, vis_IdTran* idtran)
{
    if (oper != 1)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatIdTran", SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    vis_IdTranDef(idtran, 0);
    /* element records carry no sub-entity: the list takes (4, 0), also for a
       point per node, since a list refuses any element child but edge and
       face and would keep the types it had */
    vis_IdTranSetEntType(idtran, 4, p->parenttype == 4 ? 0 : p->parenttype);
    int key[3];
    void* v = NULL;
    int index = 0;
    vsy_VHashTableInitIter(p->store);
    for (;;)
    {
        vsy_VHashTableNextIter(p->store, key, &v);
        if (!v)
            break;
        index++;
        vis_IdTranSetId(idtran, index, key[0]);
        if (p->parenttype != 4)
            vis_IdTranSetEnt(idtran, index, key[1]);
    }
}

// Replaces the contents of dst by those of src. The mesh pointer is not copied, and each copied
// record is a separate allocation even if its source lies in a block.
void vis_ElemDatCopy(vis_ElemDat* dst, vis_ElemDat* src)
{
    // Defining dst drops its records, which would be the source's own here.
    if (dst == src)
        return;
    /* defined first: the records it drops need no conversion */
    vis_ElemDatDef(dst, src->nument, src->parenttype, src->childtype, src->datatype);
    vis_ElemDatPre(dst, src->ipre);
    /* records are copied byte for byte, so in one precision only */
    if (dst->ipre != src->ipre)
        return;
    dst->iparam3 = src->iparam3;
    dst->angle = src->angle;
    /* records are copied as they are, so that a destination without a mesh
       of its own still receives them */
    size_t vb = vis_elemdatimpl::valueBytes(src);
    int key[3];
    void* v = NULL;
    vsy_VHashTableInitIter(src->store);
    for (;;)
    {
        vsy_VHashTableNextIter(src->store, key, &v);
        if (!v)
            break;
        const vis_elemdatimpl::Record* r = (const vis_elemdatimpl::Record*)v;
        vis_elemdatimpl::Record* d =
            (vis_elemdatimpl::Record*)vut_mallocMem(sizeof(vis_elemdatimpl::Record));
        if (!d)
        {
            dst->ierr = SYS_ERROR_MEMORY;
            vut_reportError("vis_ElemDatCopy", SYS_ERROR_MEMORY, "Malloc data pointer");
            return;
        }
        dst->loose++;
        d->n = r->n;
        d->packed = 0;
        d->re = NULL;
        d->im = NULL;
        int k2[2] = {key[0], key[1]};
        // Entered before its parts are made, so that the store already owns the record if an
        // allocation below fails.
        vsy_VHashTableInsert(dst->store, k2, d);
        dst->count++;
        dst->total += d->n;
        if ((r->re && !vis_elemdatimpl::makeArray(dst, d, &d->re, "vis_ElemDatCopy")) ||
            (r->im && !vis_elemdatimpl::makeArray(dst, d, &d->im, "vis_ElemDatCopy")))
            return;
        if (r->re)
            memcpy(d->re, r->re, (size_t)r->n * vb);
        if (r->im)
            memcpy(d->im, r->im, (size_t)r->n * vb);
    }
    vis_ElemDatSetComplexMode(dst, src->complexmode);
    // The mode alone may not set the mark: a source now in mode 1 can still hold imaginary parts
    // from earlier.
    if (src->complex)
        dst->complex = 1;
}
