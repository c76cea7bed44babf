/*
 * Stores and checks the data of one surface object: points carrying segments, facets or NURBS, or
 * a plane, box, sphere, cylinder or cone given by a few numbers. vis_ASurfDef picks the type and
 * empties the object, so it has to come before the setters, which test the type before they store.
 * Float entry points widen to double and share one implementation with their dv twins. Segments,
 * facets and NURBS use one entity array whose records refer by offset to pooled ids, weights and
 * knots. Failures are reported and kept in ierr for vis_ASurfError to fetch.
 */
#include "vis_asurf.h"

#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vis_asurfimpl
{
// Indexed by the type number that typeIs expected, not the one found. Entries 0 and 1 are NULL, so
// typeIs may only be called with types 2 to 8.
const char* const typeText[9] = {NULL,           NULL,         "type not SEGMENT_RULE", "type not SEGMENT_REV",
                                 "type not PLANE", "type not BOX", "type not SPHERE",      "type not CYLINDER",
                                 "type not CONE"};

// Formats into a fixed buffer, so a message is cut at 255 characters. ierr holds one code only: a
// later failure overwrites an earlier one that was not yet fetched.
void fail(vis_ASurf* s, const char* name, int code, const char* format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    s->ierr = code;
    vut_reportError(name, code, text);
}

// Callback for the walk over the trim table. Each stored value is one allocated block, count and
// ids together, so a single free releases a list.
void freeTrim(void* q)
{
    if (q)
        vut_freeMem(q);
}

// Releases what the object owns but not the object itself. It also wipes ierr and the type, which
// is why callers that want to keep the error code save it first.
void clear(vis_ASurf* s)
{
    if (s->name)
        vut_freeMem(s->name);
    void* arrays[5] = {s->pts, s->ents, s->ids, s->weights, s->knots};
    for (void* a : arrays)
        if (a)
            vut_freeMem(a);
    if (s->trims)
    {
        // The lists go before the table, since the table is the only holder of their pointers.
        vsy_HashTableForEach(s->trims, freeTrim);
        vsy_HashTableEnd(s->trims);
    }
    // Null pointers and zero capacities make a second clear harmless and let reserve start from
    // nothing.
    memset(s, 0, sizeof(*s));
}

/* capacity for n items of size bytes; false after a failed growth */
bool reserve(vis_ASurf* s, void** a, int* cap, int n, size_t size, const char* name)
{
    // cap and n count items, not bytes. For pts an item is one double, so a point takes three.
    if (n <= *cap)
        return true;
    // Doubling keeps the number of reallocations low when items arrive one at a time; a larger
    // request is met exactly. From cap 16, n = 17 gives 32 and n = 300 gives 300; from cap 0, n =
    // 3 gives 16.
    int m = *cap * 2;
    if (m < n)
        m = n;
    if (m < 16)
        m = 16;
    // The result goes to a local first: on failure *a and *cap still describe the old array, which
    // clear can then free. On success the array may have moved, so pointers into it must not be
    // held across a call.
    void* q = vut_reallocMem(*a, (uint64_t)m * size);
    if (!q)
    {
        fail(s, name, SYS_ERROR_MEMORY, "n= %d", n);
        return false;
    }
    *a = q;
    *cap = m;
    return true;
}

// Types 1 to 3, 9 and 10 are the ones built on numbered points. Types 4 to 8 are described by
// vectors and lengths alone and refuse points.
bool pointType(vis_ASurf* s, const char* name)
{
    int t = s->type;
    if (t == 1 || t == 2 || t == 3 || t == 9 || t == 10)
        return true;
    fail(s, name, SYS_ERROR_OPERATION, "Invalid type");
    return false;
}

// For conditions that cover several types or have no entry in typeText; the caller evaluates the
// test and passes the outcome.
bool isType(vis_ASurf* s, bool ok, const char* name)
{
    if (!ok)
        fail(s, name, SYS_ERROR_OPERATION, "Invalid type");
    return ok;
}

bool typeIs(vis_ASurf* s, int type, const char* name)
{
    if (s->type == type)
        return true;
    fail(s, name, SYS_ERROR_OPERATION, "%s", typeText[type]);
    return false;
}

// Ids must arrive as 1, 2, 3 and so on without gaps or repeats. With count 4 only id 5 is
// accepted. This lets id - 1 serve as the array index, and means a stored item cannot be set again
// short of a new vis_ASurfDef.
bool nextId(vis_ASurf* s, int id, int count, const char* name)
{
    if (id == count + 1)
        return true;
    fail(s, name, SYS_ERROR_VALUE, "id= %d not in strict ascending order", id);
    return false;
}

// Accepts a, b and c only if they span a plane: both differences from a must be non-zero and so
// must their cross product.
bool threePoints(vis_ASurf* s, const double a[3], const double b[3], const double c[3], const char* name)
{
    double d1[3], d2[3];
    for (int i = 0; i < 3; i++)
    {
        d1[i] = b[i] - a[i];
        d2[i] = c[i] - a[i];
    }
    // Squared lengths are enough, as they are only compared with zero. For a = (0,0,0), b =
    // (1,0,0), c = (2,0,0) the lengths are 1 and 4 but the cross product is zero, so the points
    // are refused as parallel.
    double n1 = d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2];
    double n2 = d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2];
    double x[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
    double nx = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    // The order matters: a zero difference also makes the cross product zero, so coinciding points
    // are tested first to get the more exact message.
    const char* text = n1 == 0 ? "a = b" : n2 == 0 ? "a = c" : nx == 0 ? "a-b is parallel to a-c" : NULL;
    if (!text)
        return true;
    fail(s, name, SYS_ERROR_VALUE, "%s", text);
    return false;
}

// The test is written as v > 0 so that a NaN, for which the comparison is false, is refused along
// with zero and negative values.
bool positive(vis_ASurf* s, double v, const char* what, const char* name)
{
    if (v > 0)
        return true;
    fail(s, name, SYS_ERROR_VALUE, "%s= %e", what, v);
    return false;
}

// Does no checking of its own; callers run threePoints first.
void storeABC(vis_ASurf* s, const double a[3], const double b[3], const double c[3])
{
    for (int i = 0; i < 3; i++)
    {
        s->a[i] = a[i];
        s->b[i] = b[i];
        s->c[i] = c[i];
    }
}

// T is float or double, taken from the caller's arrays. The float form loses precision, as the
// object keeps doubles.
template <class T> void getABC(const vis_ASurf* s, T a[3], T b[3], T c[3])
{
    for (int i = 0; i < 3; i++)
    {
        a[i] = (T)s->a[i];
        b[i] = (T)s->b[i];
        c[i] = (T)s->c[i];
    }
}

void to3(const float* f, double* d)
{
    for (int i = 0; i < 3; i++)
        d[i] = f[i];
}

/* appends n ids to the pool; -1 when it cannot grow */
int pushIds(vis_ASurf* s, int n, const int* ix, const char* name)
{
    // Ids are handed out as offsets rather than pointers because this growth may move the pool.
    // With 5 ids stored, adding 3 returns 5 and leaves nids at 8.
    if (!reserve(s, (void**)&s->ids, &s->mids, s->nids + n, sizeof(int), name))
        return -1;
    int off = s->nids;
    if (n > 0)
        memcpy(s->ids + off, ix, (size_t)n * sizeof(int));
    s->nids += n;
    return off;
}

// Prepares the slot after the last counted entity. The entity does not exist for readers until the
// caller raises its own count, so a caller that fails later can simply return and the slot is
// reused. The pointer holds only until the next growth of ents; pushIds does not touch that array.
vis_ASurfEnt* newEnt(vis_ASurf* s, int count, const char* name)
{
    if (!reserve(s, (void**)&s->ents, &s->ments, count + 1, sizeof(vis_ASurfEnt), name))
        return NULL;
    vis_ASurfEnt* e = &s->ents[count];
    memset(e, 0, sizeof(*e));
    return e;
}

// The checks stop at the first failure, so one call reports one error. They all run before
// anything is stored, so a refused call leaves the earlier values whole. The other shape setters
// below follow the same pattern.
void setPlane(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double l, double w,
              const char* name)
{
    if (!typeIs(s, 4, name) || !positive(s, l, "length", name) || !positive(s, w, "width", name) ||
        !threePoints(s, a, b, c, name))
        return;
    storeABC(s, a, b, c);
    s->length = l;
    s->width = w;
}

void setBox(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double l, double w, double h,
            const char* name)
{
    if (!typeIs(s, 5, name) || !positive(s, l, "length", name) || !positive(s, w, "width", name) ||
        !positive(s, h, "height", name) || !threePoints(s, a, b, c, name))
        return;
    storeABC(s, a, b, c);
    s->length = l;
    s->width = w;
    s->height = h;
}

// radius and height are fields shared with other types; the type check keeps one shape's values
// from being read as another's.
void setCylinder(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double r, double h,
                 const char* name)
{
    if (!typeIs(s, 7, name) || !positive(s, r, "radius", name) || !positive(s, h, "height", name) ||
        !threePoints(s, a, b, c, name))
        return;
    storeABC(s, a, b, c);
    s->radius = r;
    s->height = h;
}

void setCone(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double r1, double r2,
             double h, const char* name)
{
    if (!typeIs(s, 8, name))
        return;
    // Both radii are tested together so that the message shows the pair. Each must be above zero,
    // so a cone that ends in a point is refused; a NaN is refused too.
    if (!(r1 > 0) || !(r2 > 0))
    {
        fail(s, name, SYS_ERROR_VALUE, "r1= %e, r2= %e", r1, r2);
        return;
    }
    if (!positive(s, h, "height", name) || !threePoints(s, a, b, c, name))
        return;
    storeABC(s, a, b, c);
    // The first radius goes into the field that the sphere and cylinder also use; only the second
    // has a field of its own.
    s->radius = r1;
    s->r2 = r2;
    s->height = h;
}

void setSphere(vis_ASurf* s, const double c[3], double r, const char* name)
{
    if (!typeIs(s, 6, name) || !positive(s, r, "radius", name))
        return;
    for (int i = 0; i < 3; i++)
        s->centre[i] = c[i];
    s->radius = r;
}

// Serves types 2 and 3, which store the same three vectors and differ only in the type that is
// demanded.
void setRule(vis_ASurf* s, int type, const double a[3], const double b[3], const double c[3], const char* name)
{
    if (!typeIs(s, type, name) || !threePoints(s, a, b, c, name))
        return;
    storeABC(s, a, b, c);
}

void setPoint(vis_ASurf* s, int id, const double x[3], const char* name)
{
    if (!pointType(s, name) || !nextId(s, id, s->numpnt, name))
        return;
    // Points lie as flat x, y, z triples. Point 3 needs room for 9 doubles and fills indices 6 to
    // 8.
    if (!reserve(s, (void**)&s->pts, &s->mpts, (id) * 3, sizeof(double), name))
        return;
    for (int i = 0; i < 3; i++)
        s->pts[(id - 1) * 3 + i] = x[i];
    // Raised last, so a point becomes visible to getPoint only once its coordinates are in place.
    s->numpnt = id;
}

// Returns false with x untouched when the type has no points or the id is outside 1 to numpnt. The
// float getter relies on the result to avoid copying unset values.
bool getPoint(vis_ASurf* s, int id, double x[3], const char* name)
{
    if (!pointType(s, name))
        return false;
    if (id < 1 || id > s->numpnt)
    {
        fail(s, name, SYS_ERROR_VALUE, "id= %d not defined", id);
        return false;
    }
    for (int i = 0; i < 3; i++)
        x[i] = s->pts[(id - 1) * 3 + i];
    return true;
}

// Appends one NURBS line (kind 1) or surface (kind 2), converting weights and knots from T to
// double. ix and weights are read for np entries, knots for nk and trims for ntrim, so the
// caller's arrays must be that long. The ids in ix and trims are stored without checking that such
// points or trim lists exist.
template <class T>
void setNURBS(vis_ASurf* s, int id, int kind, int nptu, int nordu, int nptv, int nordv, const int* ix,
              const T* weights, const T* knots, int ntrim, const int* trims, const char* name)
{
    if (!isType(s, s->type == 10, name) || !nextId(s, id, s->numnurbs, name))
        return;
    if (kind != 1 && kind != 2)
    {
        fail(s, name, SYS_ERROR_ENUM, "type= %d", kind);
        return;
    }
    // A line has no second direction and no trims, so whatever the caller passed there is dropped.
    // The zeros also let the readers use one sum for the knot count of both kinds.
    if (kind == 1)
        nptv = nordv = ntrim = 0;
    /* counts size the copies below */
    const char* bad = nptu < 1 ? "nptu= %d" : nordu < 1 ? "nordu= %d" : NULL;
    int badv = nptu < 1 ? nptu : nordu;
    if (!bad && kind == 2)
    {
        bad = nptv < 1 ? "nptv= %d" : nordv < 1 ? "nordv= %d" : ntrim < 0 ? "ntrim= %d" : NULL;
        badv = nptv < 1 ? nptv : nordv < 1 ? nordv : ntrim;
    }
    // The sums are done in 64 bits because the product of two int counts can exceed an int. A
    // surface with nptu 4, nordu 3, nptv 5, nordv 2 has np = 20 control points and weights, and nk
    // = 14 knots, those of u before those of v.
    int64_t np = kind == 1 ? (int64_t)nptu : (int64_t)nptu * nptv;
    int64_t nk = kind == 1 ? (int64_t)nptu + nordu : (int64_t)nptu + nordu + nptv + nordv;
    if (!bad && (np > 100000000 || nk > 100000000))
    {
        bad = "nptu= %d";
        badv = nptu;
    }
    if (bad)
    {
        fail(s, name, SYS_ERROR_VALUE, bad, badv);
        return;
    }
    // Space is secured before any count moves. nweight, nknot and numnurbs are raised only at the
    // end, so a failure on the way leaves the stored entities as they were; at most some ids stay
    // in the pool with no entity referring to them.
    if (!reserve(s, (void**)&s->weights, &s->mweights, s->nweight + (int)np, sizeof(double), name) ||
        !reserve(s, (void**)&s->knots, &s->mknots, s->nknot + (int)nk, sizeof(double), name))
        return;
    vis_ASurfEnt* e = newEnt(s, s->numnurbs, name);
    if (!e)
        return;
    int off = pushIds(s, (int)np, ix, name);
    if (off < 0)
        return;
    // Trim ids share the pool with the point indices. Without trims the offset is 0 and means
    // nothing, as readers look at ntrim first.
    int toff = ntrim ? pushIds(s, ntrim, trims, name) : 0;
    if (toff < 0)
        return;
    e->kind = kind;
    e->nix = (int)np;
    e->ixoff = off;
    e->nptu = nptu;
    e->nordu = nordu;
    e->nptv = nptv;
    e->nordv = nordv;
    e->ntrim = ntrim;
    e->troff = toff;
    // The offsets must be taken before the pool counts are raised below.
    e->woff = s->nweight;
    e->koff = s->nknot;
    for (int64_t i = 0; i < np; i++)
        s->weights[s->nweight + i] = weights[i];
    for (int64_t i = 0; i < nk; i++)
        s->knots[s->nknot + i] = knots[i];
    s->nweight += (int)np;
    s->nknot += (int)nk;
    // Keeps the largest order in either direction over all entities so far; it goes back to zero
    // only when the object is cleared.
    if (nordu > s->maxorder)
        s->maxorder = nordu;
    if (nordv > s->maxorder)
        s->maxorder = nordv;
    s->numnurbs = id;
}

// Common gate for reading by id: checks the type and the range 1 to numnurbs. The pointer returned
// is into ents, so it must not be kept while further entities are added.
vis_ASurfEnt* nurbsEnt(vis_ASurf* s, int id, const char* name)
{
    if (!isType(s, s->type == 10, name))
        return NULL;
    if (id < 1 || id > s->numnurbs)
    {
        fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return NULL;
    }
    return &s->ents[id - 1];
}

// Fills the caller's arrays, which must already be large enough. vis_ASurfGetNURBSNum gives the
// counts for this: nptu indices and weights for a line, nptu * nptv for a surface, and the sum of
// both counts and both orders for the knots. On a bad type or id no output is written.
template <class T>
void getNURBS(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv, int* ix,
              T* weights, T* knots, int* ntrim, int* trims)
{
    const char* name = "vis_ASurfGetNURBS";
    vis_ASurfEnt* e = nurbsEnt(s, id, name);
    if (!e)
        return;
    *kind = e->kind;
    *nptu = e->nptu;
    *nordu = e->nordu;
    *nptv = e->nptv;
    *nordv = e->nordv;
    *ntrim = e->ntrim;
    memcpy(ix, s->ids + e->ixoff, (size_t)e->nix * sizeof(int));
    for (int i = 0; i < e->nix; i++)
        weights[i] = (T)s->weights[e->woff + i];
    int nk = e->nptu + e->nordu + e->nptv + e->nordv;
    for (int i = 0; i < nk; i++)
        knots[i] = (T)s->knots[e->koff + i];
    if (e->ntrim)
        memcpy(trims, s->ids + e->troff, (size_t)e->ntrim * sizeof(int));
}

// Finds the block stored for a trim id: element 0 is the number of ids and the ids follow. The
// block stays owned by the table. v starts as NULL so that an object without a table gives NULL.
int* trimList(vis_ASurf* s, int id)
{
    void* v = NULL;
    if (s->trims)
        vsy_HashTableLookup(s->trims, id, &v);
    return (int*)v;
}
} // namespace vis_asurfimpl

// Meant for storage that holds no data yet: existing pointers are overwritten, not freed. A null
// object is reported but has no ierr to set.
void vis_ASurfInit(vis_ASurf* s)
{
    if (!s)
    {
        vut_reportError("ASurf", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(s, 0, sizeof(*s));
}

vis_ASurf* vis_ASurfBegin(void)
{
    vis_ASurf* s = (vis_ASurf*)vut_mallocMem(sizeof(vis_ASurf));
    // A failed allocation is passed on as NULL on purpose, since vis_ASurfInit does the reporting;
    // the caller then gets NULL.
    vis_ASurfInit(s);
    return s;
}

// Counterpart of vis_ASurfInit for an object whose storage belongs to the caller. The pending
// error code survives, so it can still be fetched afterwards. Unlike vis_ASurfEnd it does not
// accept NULL.
void vis_ASurfTerm(vis_ASurf* s)
{
    int e = s->ierr;
    vis_asurfimpl::clear(s);
    s->ierr = e;
}

void vis_ASurfEnd(vis_ASurf* s)
{
    if (!s)
        return;
    vis_asurfimpl::clear(s);
    vut_freeMem(s);
}

// Reading resets the code, so a second call returns 0 unless something failed in between.
int vis_ASurfError(vis_ASurf* s)
{
    int e = s->ierr;
    s->ierr = 0;
    return e;
}

// Discards all earlier content, including name and fillet radius, so those must be set after this
// call. An invalid type is refused before the clearing and leaves the object as it was.
void vis_ASurfDef(vis_ASurf* s, int type)
{
    if (type < 1 || type > 10)
    {
        vis_asurfimpl::fail(s, "vis_ASurfDef", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    int e = s->ierr;
    vis_asurfimpl::clear(s);
    s->ierr = e;
    s->type = type;
    // Only type 10 has a trim table; the trim functions check for that type before they use it.
    if (type == 10)
        s->trims = vsy_HashTableBegin();
}

void vis_ASurfInq(vis_ASurf* s, int* type)
{
    *type = s->type;
}

void vis_ASurfSetName(vis_ASurf* s, const char* name)
{
    if (!s->name)
    {
        // 80 characters and the terminator. The buffer is allocated once and reused when the name
        // changes.
        s->name = (char*)vut_mallocMem(81);
        if (!s->name)
        {
            s->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    // strncpy writes no terminator when the name has 80 characters or more, so the last byte is
    // set by hand. A name of 100 characters keeps its first 80.
    strncpy(s->name, name, 80);
    s->name[80] = 0;
}

void vis_ASurfGetName(vis_ASurf* s, char* name)
{
    // An unset name comes back as an empty string. A buffer of 81 bytes holds any name stored by
    // vis_ASurfSetName.
    strcpy(name, s->name ? s->name : "");
}

void vis_ASurfSetPoint(vis_ASurf* s, int id, const float x[3])
{
    double d[3];
    vis_asurfimpl::to3(x, d);
    vis_asurfimpl::setPoint(s, id, d, "vis_ASurfSetPoint");
}

void vis_ASurfSetPointdv(vis_ASurf* s, int id, const double x[3])
{
    vis_asurfimpl::setPoint(s, id, x, "vis_ASurfSetPointdv");
}

void vis_ASurfGetPoint(vis_ASurf* s, int id, float x[3])
{
    double d[3];
    if (vis_asurfimpl::getPoint(s, id, d, "vis_ASurfGetPoint"))
        for (int i = 0; i < 3; i++)
            x[i] = (float)d[i];
}

void vis_ASurfGetPointdv(vis_ASurf* s, int id, double x[3])
{
    vis_asurfimpl::getPoint(s, id, x, "vis_ASurfGetPointdv");
}

void vis_ASurfGetNumPoint(vis_ASurf* s, int* n)
{
    *n = s->numpnt;
}

// Adds a segment for types 1 to 3. The point indices are copied without comparing them with
// numpnt, so the points may also be set later.
void vis_ASurfSegSegment(vis_ASurf* s, int id, int segtype, const int* ix)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfSegSegment";
    if (!isType(s, s->type >= 1 && s->type <= 3, fn) || !nextId(s, id, s->numseg, fn))
        return;
    if (segtype < 1 || segtype > 3)
    {
        fail(s, fn, SYS_ERROR_ENUM, "type= %d", segtype);
        return;
    }
    vis_ASurfEnt* e = newEnt(s, s->numseg, fn);
    if (!e)
        return;
    // Segment type 1 takes two indices, types 2 and 3 take three; ix must hold that many.
    int n = segtype == 1 ? 2 : 3;
    int off = pushIds(s, n, ix, fn);
    if (off < 0)
        return;
    e->kind = segtype;
    e->nix = n;
    e->ixoff = off;
    s->numseg = id;
}

void vis_ASurfGetSegment(vis_ASurf* s, int id, int* segtype, int* ix)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfGetSegment";
    if (!isType(s, s->type >= 1 && s->type <= 3, fn))
        return;
    if (id < 1 || id > s->numseg)
    {
        fail(s, fn, SYS_ERROR_VALUE, "id= %d not defined", id);
        return;
    }
    vis_ASurfEnt* e = &s->ents[id - 1];
    *segtype = e->kind;
    // Copies two or three indices depending on the segment type, so an array of three is enough.
    memcpy(ix, s->ids + e->ixoff, (size_t)e->nix * sizeof(int));
}

void vis_ASurfGetNumSegment(vis_ASurf* s, int* n)
{
    *n = s->numseg;
}

// The radius is stored as given, whatever the type or value.
void vis_ASurfSetFillet(vis_ASurf* s, float r)
{
    s->fillet = r;
}

void vis_ASurfSetFilletdv(vis_ASurf* s, double r)
{
    s->fillet = r;
}

void vis_ASurfGetFillet(vis_ASurf* s, float* r)
{
    *r = (float)s->fillet;
}

void vis_ASurfGetFilletdv(vis_ASurf* s, double* r)
{
    *r = s->fillet;
}

// Declares da, db and dc in the calling function and fills them from float vectors. It expands to
// several statements, so it can stand once per scope and not as the body of an if. The last
// semicolon is left to the caller.
#define VIS_ASURF_ABC_F(a, b, c)                                                                                   \
    double da[3], db[3], dc[3];                                                                                    \
    vis_asurfimpl::to3(a, da);                                                                                     \
    vis_asurfimpl::to3(b, db);                                                                                     \
    vis_asurfimpl::to3(c, dc)

void vis_ASurfSetSegmentRule(vis_ASurf* s, const float a[3], const float b[3], const float c[3])
{
    VIS_ASURF_ABC_F(a, b, c);
    vis_asurfimpl::setRule(s, 2, da, db, dc, "vis_ASurfSetSegmentRule");
}

void vis_ASurfSetSegmentRuledv(vis_ASurf* s, const double a[3], const double b[3], const double c[3])
{
    vis_asurfimpl::setRule(s, 2, a, b, c, "vis_ASurfSetSegmentRuledv");
}

// The getters for vectors and shapes write their outputs only after the type check, so on a
// mismatch the caller's variables keep their old contents and ierr tells of the failure.
void vis_ASurfGetSegmentRule(vis_ASurf* s, float a[3], float b[3], float c[3])
{
    if (vis_asurfimpl::typeIs(s, 2, "vis_ASurfGetSegmentRule"))
        vis_asurfimpl::getABC(s, a, b, c);
}

void vis_ASurfGetSegmentRuledv(vis_ASurf* s, double a[3], double b[3], double c[3])
{
    if (vis_asurfimpl::typeIs(s, 2, "vis_ASurfGetSegmentRuledv"))
        vis_asurfimpl::getABC(s, a, b, c);
}

void vis_ASurfSetSegmentRev(vis_ASurf* s, const float a[3], const float b[3], const float c[3])
{
    VIS_ASURF_ABC_F(a, b, c);
    vis_asurfimpl::setRule(s, 3, da, db, dc, "vis_ASurfSetSegmentRev");
}

void vis_ASurfSetSegmentRevdv(vis_ASurf* s, const double a[3], const double b[3], const double c[3])
{
    vis_asurfimpl::setRule(s, 3, a, b, c, "vis_ASurfSetSegmentRevdv");
}

void vis_ASurfGetSegmentRev(vis_ASurf* s, float a[3], float b[3], float c[3])
{
    if (vis_asurfimpl::typeIs(s, 3, "vis_ASurfGetSegmentRev"))
        vis_asurfimpl::getABC(s, a, b, c);
}

void vis_ASurfGetSegmentRevdv(vis_ASurf* s, double a[3], double b[3], double c[3])
{
    if (vis_asurfimpl::typeIs(s, 3, "vis_ASurfGetSegmentRevdv"))
        vis_asurfimpl::getABC(s, a, b, c);
}

void vis_ASurfSetPlane(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float length,
                       float width)
{
    VIS_ASURF_ABC_F(a, b, c);
    // length and width widen to double implicitly; only the vectors need the macro.
    vis_asurfimpl::setPlane(s, da, db, dc, length, width, "vis_ASurfSetPlane");
}

void vis_ASurfSetPlanedv(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double length,
                         double width)
{
    vis_asurfimpl::setPlane(s, a, b, c, length, width, "vis_ASurfSetPlanedv");
}

void vis_ASurfGetPlane(vis_ASurf* s, float a[3], float b[3], float c[3], float* length, float* width)
{
    if (!vis_asurfimpl::typeIs(s, 4, "vis_ASurfGetPlane"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *length = (float)s->length;
    *width = (float)s->width;
}

void vis_ASurfGetPlanedv(vis_ASurf* s, double a[3], double b[3], double c[3], double* length, double* width)
{
    if (!vis_asurfimpl::typeIs(s, 4, "vis_ASurfGetPlanedv"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *length = s->length;
    *width = s->width;
}

void vis_ASurfSetBox(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float length,
                     float width, float height)
{
    VIS_ASURF_ABC_F(a, b, c);
    vis_asurfimpl::setBox(s, da, db, dc, length, width, height, "vis_ASurfSetBox");
}

void vis_ASurfSetBoxdv(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double length,
                       double width, double height)
{
    vis_asurfimpl::setBox(s, a, b, c, length, width, height, "vis_ASurfSetBoxdv");
}

void vis_ASurfGetBox(vis_ASurf* s, float a[3], float b[3], float c[3], float* length, float* width,
                     float* height)
{
    if (!vis_asurfimpl::typeIs(s, 5, "vis_ASurfGetBox"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *length = (float)s->length;
    *width = (float)s->width;
    *height = (float)s->height;
}

void vis_ASurfGetBoxdv(vis_ASurf* s, double a[3], double b[3], double c[3], double* length, double* width,
                       double* height)
{
    if (!vis_asurfimpl::typeIs(s, 5, "vis_ASurfGetBoxdv"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *length = s->length;
    *width = s->width;
    *height = s->height;
}

void vis_ASurfSetCylinder(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float radius,
                          float height)
{
    VIS_ASURF_ABC_F(a, b, c);
    vis_asurfimpl::setCylinder(s, da, db, dc, radius, height, "vis_ASurfSetCylinder");
}

void vis_ASurfSetCylinderdv(vis_ASurf* s, const double a[3], const double b[3], const double c[3],
                            double radius, double height)
{
    vis_asurfimpl::setCylinder(s, a, b, c, radius, height, "vis_ASurfSetCylinderdv");
}

void vis_ASurfGetCylinder(vis_ASurf* s, float a[3], float b[3], float c[3], float* radius, float* height)
{
    if (!vis_asurfimpl::typeIs(s, 7, "vis_ASurfGetCylinder"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *radius = (float)s->radius;
    *height = (float)s->height;
}

void vis_ASurfGetCylinderdv(vis_ASurf* s, double a[3], double b[3], double c[3], double* radius,
                            double* height)
{
    if (!vis_asurfimpl::typeIs(s, 7, "vis_ASurfGetCylinderdv"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *radius = s->radius;
    *height = s->height;
}

void vis_ASurfSetCone(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float r1, float r2,
                      float height)
{
    VIS_ASURF_ABC_F(a, b, c);
    vis_asurfimpl::setCone(s, da, db, dc, r1, r2, height, "vis_ASurfSetCone");
}

void vis_ASurfSetConedv(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double r1,
                        double r2, double height)
{
    vis_asurfimpl::setCone(s, a, b, c, r1, r2, height, "vis_ASurfSetConedv");
}

void vis_ASurfGetCone(vis_ASurf* s, float a[3], float b[3], float c[3], float* r1, float* r2, float* height)
{
    if (!vis_asurfimpl::typeIs(s, 8, "vis_ASurfGetCone"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *r1 = (float)s->radius;
    *r2 = (float)s->r2;
    *height = (float)s->height;
}

void vis_ASurfGetConedv(vis_ASurf* s, double a[3], double b[3], double c[3], double* r1, double* r2,
                        double* height)
{
    if (!vis_asurfimpl::typeIs(s, 8, "vis_ASurfGetConedv"))
        return;
    vis_asurfimpl::getABC(s, a, b, c);
    *r1 = s->radius;
    *r2 = s->r2;
    *height = s->height;
}

void vis_ASurfSetSphere(vis_ASurf* s, const float centre[3], float radius)
{
    double c[3];
    vis_asurfimpl::to3(centre, c);
    vis_asurfimpl::setSphere(s, c, radius, "vis_ASurfSetSphere");
}

void vis_ASurfSetSpheredv(vis_ASurf* s, const double centre[3], double radius)
{
    vis_asurfimpl::setSphere(s, centre, radius, "vis_ASurfSetSpheredv");
}

void vis_ASurfGetSphere(vis_ASurf* s, float centre[3], float* radius)
{
    if (!vis_asurfimpl::typeIs(s, 6, "vis_ASurfGetSphere"))
        return;
    // A sphere has no a, b, c vectors, so the centre is copied by itself.
    for (int i = 0; i < 3; i++)
        centre[i] = (float)s->centre[i];
    *radius = (float)s->radius;
}

void vis_ASurfGetSpheredv(vis_ASurf* s, double centre[3], double* radius)
{
    if (!vis_asurfimpl::typeIs(s, 6, "vis_ASurfGetSpheredv"))
        return;
    for (int i = 0; i < 3; i++)
        centre[i] = s->centre[i];
    *radius = s->radius;
}

void vis_ASurfSetFacet(vis_ASurf* s, int id, int kind, const int* ix)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfSetFacet";
    if (!isType(s, s->type == 9, fn) || !nextId(s, id, s->numfacets, fn))
        return;
    if (kind < 1 || kind > 4)
    {
        fail(s, fn, SYS_ERROR_ENUM, "type= %d", kind);
        return;
    }
    // Number of point indices by facet kind; slot 0 is a filler so that kind can index directly.
    // Kind 2 reads 6 entries of ix, kind 3 reads 4.
    static const int counts[5] = {0, 3, 6, 4, 8};
    vis_ASurfEnt* e = newEnt(s, s->numfacets, fn);
    if (!e)
        return;
    int off = pushIds(s, counts[kind], ix, fn);
    if (off < 0)
        return;
    e->kind = kind;
    e->nix = counts[kind];
    e->ixoff = off;
    s->numfacets = id;
}

void vis_ASurfGetFacet(vis_ASurf* s, int id, int* kind, int* ix)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfSetFacet";
    if (!isType(s, s->type == 9, fn))
        return;
    if (id < 1 || id > s->numfacets)
    {
        fail(s, fn, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    vis_ASurfEnt* e = &s->ents[id - 1];
    *kind = e->kind;
    // Up to 8 indices are written, the count of facet kind 4.
    memcpy(ix, s->ids + e->ixoff, (size_t)e->nix * sizeof(int));
}

void vis_ASurfGetNumFacet(vis_ASurf* s, int* n)
{
    *n = s->numfacets;
}

void vis_ASurfSetNURBS(vis_ASurf* s, int id, int kind, int nptu, int nordu, int nptv, int nordv, const int* ix,
                       const float* weights, const float* knots, int ntrim, const int* trims)
{
    vis_asurfimpl::setNURBS(s, id, kind, nptu, nordu, nptv, nordv, ix, weights, knots, ntrim, trims,
                            "vis_ASurfSetNURBS");
}

void vis_ASurfSetNURBSdv(vis_ASurf* s, int id, int kind, int nptu, int nordu, int nptv, int nordv,
                         const int* ix, const double* weights, const double* knots, int ntrim, const int* trims)
{
    vis_asurfimpl::setNURBS(s, id, kind, nptu, nordu, nptv, nordv, ix, weights, knots, ntrim, trims,
                            "vis_ASurfSetNURBSdv");
}

void vis_ASurfGetNURBS(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv, int* ix,
                       float* weights, float* knots, int* ntrim, int* trims)
{
    vis_asurfimpl::getNURBS(s, id, kind, nptu, nordu, nptv, nordv, ix, weights, knots, ntrim, trims);
}

void vis_ASurfGetNURBSdv(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv,
                         int* ix, double* weights, double* knots, int* ntrim, int* trims)
{
    vis_asurfimpl::getNURBS(s, id, kind, nptu, nordu, nptv, nordv, ix, weights, knots, ntrim, trims);
}

// Gives the sizes only, so that a caller can allocate arrays before it asks for the data itself.
void vis_ASurfGetNURBSNum(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv,
                          int* ntrim)
{
    vis_ASurfEnt* e = vis_asurfimpl::nurbsEnt(s, id, "vis_ASurfGetNURBSNum");
    if (!e)
        return;
    *kind = e->kind;
    *nptu = e->nptu;
    *nordu = e->nordu;
    *nptv = e->nptv;
    *nordv = e->nordv;
    *ntrim = e->ntrim;
}

void vis_ASurfGetNumNURBS(vis_ASurf* s, int* n)
{
    *n = s->numnurbs;
}

void vis_ASurfGetNURBSMaxOrder(vis_ASurf* s, int* n)
{
    *n = s->maxorder;
}

// Defines or replaces the list for a trim id. Unlike points and entities, trim ids may come in any
// order and be set again.
void vis_ASurfSetNURBSTrim(vis_ASurf* s, int id, int n, const int* ix)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfSetNURBSTrim";
    if (!isType(s, s->type == 10, fn))
        return;
    if (n < 0)
    {
        fail(s, fn, SYS_ERROR_VALUE, "n= %d", n);
        return;
    }
    // The new block is made before the old one is touched, so when memory runs out the earlier
    // list stays in place. The extra int in front holds the count.
    int* list = (int*)vut_mallocMem((uint64_t)(n + 1) * sizeof(int));
    if (!list)
    {
        fail(s, fn, SYS_ERROR_MEMORY, "n= %d", n);
        return;
    }
    list[0] = n;
    // An empty list is still stored, as a block with count 0, which keeps a defined but empty trim
    // apart from an unknown id.
    if (n)
        memcpy(list + 1, ix, (size_t)n * sizeof(int));
    // numtrim counts distinct ids: setting id 7 twice frees the first list and leaves the count at
    // 1. The insert below has to follow at once, because until then the table still holds the
    // freed pointer.
    int* old = trimList(s, id);
    if (old)
        vut_freeMem(old);
    else
        s->numtrim++;
    vsy_HashTableInsert(s->trims, id, list);
}

void vis_ASurfGetNURBSTrimNum(vis_ASurf* s, int id, int* n)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfGetNURBSTrimNum";
    if (!isType(s, s->type == 10, fn))
        return;
    // A stored list of length 0 gives 0; an id that was never set is an error and leaves n
    // untouched.
    int* list = trimList(s, id);
    if (!list)
    {
        fail(s, fn, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    *n = list[0];
}

// ix needs room for the number that vis_ASurfGetNURBSTrimNum returns for the same id.
void vis_ASurfGetNURBSTrim(vis_ASurf* s, int id, int* ix)
{
    using namespace vis_asurfimpl;
    const char* fn = "vis_ASurfGetNURBSTrim";
    if (!isType(s, s->type == 10, fn))
        return;
    int* list = trimList(s, id);
    if (!list)
    {
        fail(s, fn, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (list[0])
        memcpy(ix, list + 1, (size_t)list[0] * sizeof(int));
}

void vis_ASurfGetNumTrim(vis_ASurf* s, int* n)
{
    *n = s->numtrim;
}

void vis_ASurfPrint(vis_ASurf* s)
{
    // The listing goes to the kit's error file, or to standard output when there is none.
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    fprintf(f, "\n ASurf Object:\n");
    fprintf(f, " type    = %d\n", s->type);
    if (s->name)
        fprintf(f, " name     = %s\n", s->name);
    else
        fprintf(f, " name     = NULL\n");
    // Captures by reference, so it prints from the same object and file as the code around it.
    auto abc = [&]()
    {
        fprintf(f, " a: %e, %e, %e\n", s->a[0], s->a[1], s->a[2]);
        fprintf(f, " b: %e, %e, %e\n", s->b[0], s->b[1], s->b[2]);
        fprintf(f, " c: %e, %e, %e\n", s->c[0], s->c[1], s->c[2]);
    };
    auto points = [&]()
    {
        for (int i = 0; i < s->numpnt; i++)
            fprintf(f, " pt[%d]: %e, %e, %e\n", i + 1, s->pts[3 * i], s->pts[3 * i + 1], s->pts[3 * i + 2]);
    };
    switch (s->type)
    {
    case 1:
    case 2:
    case 3:
        fprintf(f, " numpnt: %d\n", s->numpnt);
        points();
        fprintf(f, " numseg: %d\n", s->numseg);
        for (int i = 0; i < s->numseg; i++)
        {
            const vis_ASurfEnt* e = &s->ents[i];
            fprintf(f, " segment[%d]: type= %d, ix=", i + 1, e->kind);
            // k picks the format: the first index gets a blank in front, later ones a comma, as in
            // "ix= 4, 5, 6".
            for (int k = 0; k < e->nix; k++)
                fprintf(f, k ? ", %d" : " %d", s->ids[e->ixoff + k]);
            fprintf(f, "\n");
        }
        fprintf(f, " fillet radius= %e\n", s->fillet);
        // Type 1 has no setter for a, b and c, so they are left out for it.
        if (s->type != 1)
            abc();
        break;
    case 4:
    case 5:
        abc();
        fprintf(f, " length = %e\n", s->length);
        fprintf(f, " width  = %e\n", s->width);
        if (s->type == 5)
            fprintf(f, " height = %e\n", s->height);
        break;
    case 7:
        abc();
        fprintf(f, " height = %e\n", s->height);
        break;
    case 6:
        fprintf(f, " c = %e, %e, %e\n", s->centre[0], s->centre[1], s->centre[2]);
        fprintf(f, " r = %e\n", s->radius);
        break;
    case 9:
    {
        // Indexed by the facet kind 1 to 4, in the same order as the index counts in
        // vis_ASurfSetFacet.
        static const char* const kinds[5] = {"", "ASURF_FACET_TRI", "ASURF_FACET_PARATRI", "ASURF_FACET_QUAD",
                                             "ASURF_FACET_PARAQUAD"};
        fprintf(f, " numpts:    %d\n", s->numpnt);
        fprintf(f, " numfacets: %d\n", s->numfacets);
        points();
        for (int i = 0; i < s->numfacets; i++)
        {
            const vis_ASurfEnt* e = &s->ents[i];
            fprintf(f, " id: %d, type: %s\n", i + 1, kinds[e->kind]);
            fprintf(f, "  ix:\n");
            for (int k = 0; k < e->nix; k++)
                fprintf(f, " %8d", s->ids[e->ixoff + k]);
            fprintf(f, "\n");
        }
        break;
    }
    case 10:
        fprintf(f, " numpts:   %d\n", s->numpnt);
        fprintf(f, " numnurbs: %d\n", s->numnurbs);
        points();
        for (int i = 0; i < s->numnurbs; i++)
        {
            const vis_ASurfEnt* e = &s->ents[i];
            if (e->kind == 1)
            {
                fprintf(f, " id: %d, type: ASURF_NURBS_LINE\n", i + 1);
                fprintf(f, "   nptu= %d, nordu= %d\n", e->nptu, e->nordu);
            }
            else
            {
                fprintf(f, " id: %d, type: ASURF_NURBS_SURF\n", i + 1);
                fprintf(f, "   nptu= %d, nordu= %d, nptv= %d, nordv= %d, ntrim= %d\n", e->nptu, e->nordu, e->nptv,
                        e->nordv, e->ntrim);
            }
            fprintf(f, "  ix:\n");
            for (int k = 0; k < e->nix; k++)
                fprintf(f, " %8d", s->ids[e->ixoff + k]);
            fprintf(f, "\n  homogeneous:\n");
            for (int k = 0; k < e->nix; k++)
                fprintf(f, " %e", s->weights[e->woff + k]);
            fprintf(f, "\n  knots:\n");
            // For a line nptv and nordv were stored as zero, so the sum is right for both kinds.
            int nk = e->nptu + e->nordu + e->nptv + e->nordv;
            for (int k = 0; k < nk; k++)
                fprintf(f, " %e", s->knots[e->koff + k]);
            fprintf(f, "\n");
            for (int t = 0; t < e->ntrim; t++)
            {
                int tid = s->ids[e->troff + t];
                fprintf(f, "   trim %d:", tid);
                // The entity may name a trim whose list was never set, since setNURBS does not
                // check. The loop condition then prints just the id with an empty list.
                int* list = vis_asurfimpl::trimList(s, tid);
                for (int k = 0; list && k < list[0]; k++)
                    fprintf(f, " %8d", list[k + 1]);
                fprintf(f, "\n");
            }
        }
        break;
    default:
        break;
    }
    // Pushes the listing out at once, so it is not left in the buffer if the program stops later.
    fflush(f);
}
