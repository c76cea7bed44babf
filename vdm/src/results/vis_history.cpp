/*
 * Holds result values of nodes or elements over many steps in memory and reads them back raw or as
 * derived quantities. Steps and entities are numbered from 1 in the order they first arrive, and
 * integer hash tables turn their ids into these indices. An entity has one real and one imaginary
 * array, made on demand, with a fixed-size block per step. vis_HistoryDef must come before values
 * are stored, since it creates the tables and resets the derive choice. Reads depend on the
 * section, derive and complex mode set at that moment. A failure leaves its code in ierr until
 * vis_HistoryError collects it.
 */
#include "vis_history.h"

#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_state_impl.h"
#include "vsy_hashtable.h"
#include "vut_derive.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace vis_historyimpl
{
// Formats the message into a fixed buffer, where vsnprintf cuts it to fit, and sets ierr before
// reporting. A later failure overwrites the code of an earlier one.
void fail(vis_History* h, const char* name, int code, const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    h->ierr = code;
    vut_reportError(name, code, text);
}

// Asks for at least one item, so a count of zero does not reach the allocator and a NULL result
// can be read as memory having run out.
void* zeroed(int64_t n, int width)
{
    if (n < 1)
        n = 1;
    void* p = vut_mallocMem((uint64_t)n * (uint64_t)width);
    if (p)
        memset(p, 0, (size_t)n * (size_t)width);
    return p;
}

// Takes the address of the pointer so that it can be set to NULL; a second release of the same
// field then does nothing.
void release(void** p)
{
    if (*p)
        vut_freeMem(*p);
    *p = NULL;
}

int width(const vis_History* h)
{
    return h->ipre == 4 ? (int)sizeof(double) : (int)sizeof(float);
}

// Values one entity stores per step: rows times children times sections. The cast comes first so
// that the product is formed in 64 bits. Six rows, four nodes and three sections give 72.
int64_t blockSize(const vis_History* h, int k)
{
    return (int64_t)h->nrows * h->nchild[k] * h->nsecs[k];
}

/* everything that holds values, steps or entities */
void freeStorage(vis_History* h)
{
    /* a definition that ran out of memory may have made some tables only */
    for (int k = 0; k <= h->nument; k++)
    {
        if (h->re)
            release(&h->re[k]);
        if (h->im)
            release(&h->im[k]);
        if (h->stat)
            release((void**)&h->stat[k]);
        if (h->layers)
            release((void**)&h->layers[k]);
    }
    // The tables go only after the loop above, which reaches each entity's arrays through them.
    // Setting entids to NULL here is also what makes laidOut refuse values until the next
    // definition.
    void** owned[] = {(void**)&h->re,     (void**)&h->im,     (void**)&h->stat,
                      (void**)&h->layers, (void**)&h->entids, (void**)&h->nchild,
                      (void**)&h->nsecs,  (void**)&h->laypos, (void**)&h->steptable,
                      (void**)&h->indepf, (void**)&h->indepd, (void**)&h->ranks};
    for (void** p : owned)
        release(p);
    if (h->entlookup)
        vsy_IntHashEnd(h->entlookup);
    if (h->steplookup)
        vsy_IntHashEnd(h->steplookup);
    h->entlookup = NULL;
    h->steplookup = NULL;
    h->nsteps = 0;
    h->nents = 0;
    h->maxdatasize = 0;
    h->maxsecs = 0;
    h->maxchild = 1;
}

/* empty entity tables for nument entities; false when memory ran out */
bool makeTables(vis_History* h)
{
    // Entity indices start at 1, so slot 0 stays unused and each table needs one more place than
    // nument.
    const int64_t n = (int64_t)h->nument + 1;
    h->entids = (int*)zeroed(n, sizeof(int));
    h->nchild = (int*)zeroed(n, sizeof(int));
    h->nsecs = (int*)zeroed(n, sizeof(int));
    h->laypos = (int*)zeroed(n, sizeof(int));
    h->re = (void**)zeroed(n, sizeof(void*));
    h->im = (void**)zeroed(n, sizeof(void*));
    h->stat = (int**)zeroed(n, sizeof(int*));
    h->layers = (int**)zeroed(n, sizeof(int*));
    h->entlookup = vsy_IntHashBegin();
    // Tables made before the failure stay attached to the object; both callers run freeStorage to
    // drop them.
    if (!h->entids || !h->nchild || !h->nsecs || !h->laypos || !h->re || !h->im || !h->stat ||
        !h->layers || !h->entlookup)
        return false;
    vsy_IntHashDef(h->entlookup, h->nument);
    return true;
}

// Returns 0 for an id that is not registered or when no tables exist, which is unambiguous because
// real indices start at 1.
int entityIndex(const vis_History* h, int id)
{
    if (!h->entlookup)
        return 0;
    int k = 0;
    vsy_IntHashLookup(h->entlookup, id, &k);
    return k;
}

int stepIndex(const vis_History* h, int istep)
{
    if (!h->steplookup)
        return 0;
    int s = 0;
    vsy_IntHashLookup(h->steplookup, istep, &s);
    return s;
}

/* grows every per-step array from capacity to newcap slots, new slots zero */
bool grow(vis_History* h, int newcap)
{
    const int w = width(h);
    for (int k = 1; k <= h->nents; k++)
    {
        const int64_t b = blockSize(h, k);
        // Only arrays that exist are enlarged; one made later is sized from the capacity of that
        // time.
        for (void** a : {&h->re[k], &h->im[k]})
        {
            if (!*a)
                continue;
            void* p = vut_reallocMem(*a, (uint64_t)b * newcap * w);
            if (!p)
                return false;
            // Blocks lie in step order, so old values keep their place at the front and only the
            // tail is cleared. With 72 values per step, going from 10 to 110 steps clears elements
            // 720 to 7919.
            memset((char*)p + (size_t)(b * h->capacity * w), 0,
                   (size_t)(b * (newcap - h->capacity) * w));
            *a = p;
        }
    }
    struct
    {
        void** a;
        int w;
    } vecs[] = {{(void**)&h->steptable, (int)sizeof(int)},
                {(void**)&h->ranks, (int)sizeof(int)},
                {(void**)&h->indepf, (int)sizeof(float)},
                {(void**)&h->indepd, (int)sizeof(double)}};
    for (auto& v : vecs)
    {
        if (!*v.a)
            continue;
        // These arrays are indexed by step from 1, hence the extra place; the entity blocks above
        // use s - 1 and need none.
        void* p = vut_reallocMem(*v.a, (uint64_t)(newcap + 1) * v.w);
        if (!p)
            return false;
        memset((char*)p + (size_t)(h->capacity + 1) * v.w, 0, (size_t)(newcap - h->capacity) * v.w);
        *v.a = p;
    }
    if (h->ranks)
        for (int s = h->capacity + 1; s <= newcap; s++)
            h->ranks[s] = h->numstp;
    // Raised only once every array has grown. If memory runs out partway, the arrays already
    // enlarged merely have spare room, and the old capacity still holds for all of them.
    h->capacity = newcap;
    return true;
}

/* index of step istep, registered when new; 0 after a reported failure */
int registerStep(vis_History* h, int istep, const char* name)
{
    if (istep == 0)
    {
        /* an id of 0 cannot be told from "no step" by callers; ids are
           non-zero */
        fail(h, name, SYS_ERROR_VALUE, "istep= %d", istep);
        return 0;
    }
    int s = stepIndex(h, istep);
    if (s)
        return s;
    // The declared step count is a starting size and not a limit. A history defined for 10 steps
    // grows to 110 slots when the eleventh arrives. Growing comes before nsteps is raised, so a
    // failure adds no step.
    if (h->nsteps == h->capacity && !grow(h, h->capacity + 100))
    {
        fail(h, name, SYS_ERROR_MEMORY, "Realloc data pointer");
        return 0;
    }
    if (!h->steplookup)
    {
        h->steplookup = vsy_IntHashBegin();
        h->steptable = (int*)zeroed((int64_t)h->capacity + 1, sizeof(int));
        if (!h->steplookup || !h->steptable)
        {
            fail(h, name, SYS_ERROR_MEMORY, "Realloc data pointer");
            return 0;
        }
        vsy_IntHashDef(h->steplookup, h->capacity);
    }
    s = ++h->nsteps;
    vsy_IntHashInsert(h->steplookup, istep, s);
    h->steptable[s] = istep;
    // From the first registered step on, numstp reports the steps present instead of the number
    // declared. Defined for 10 steps, it drops to 1 after the first and reaches 10 again with the
    // tenth. vis_HistoryClear restores the declared number.
    h->numstp = h->nsteps;
    return s;
}

/* index of entity id, registered (with nsecs sections) when new; 0 after a
   reported failure. Nothing is registered unless every check passed. */
int registerEntity(vis_History* h, int id, int nsecs, const char* name)
{
    if (id < 1)
    {
        fail(h, name, SYS_ERROR_VALUE, "index= %d", id);
        return 0;
    }
    int k = entityIndex(h, id);
    if (k)
        return k;
    // Unlike steps, entities cannot exceed the number given to vis_HistoryDef, because the entity
    // tables do not grow.
    if (h->nents >= h->nument)
    {
        fail(h, name, SYS_ERROR_OPERATION, "index= %d", id);
        return 0;
    }
    int nchild = 1;
    // With one point per node, the child count comes from the mesh, so the grid object must be set
    // before the first entity is registered. The count is kept from then on, as the block size
    // depends on it.
    if (h->subtype == SYS_NODE)
    {
        if (!h->gridfun)
        {
            fail(h, name, SYS_ERROR_NULLOBJECT, "GridFun object");
            return 0;
        }
        nchild = 0;
        vis_GridFunNumElemNode(h->gridfun, id, &nchild);
        if (nchild < 1)
            nchild = 1;
    }
    k = ++h->nents;
    vsy_IntHashInsert(h->entlookup, id, k);
    h->entids[k] = id;
    h->nchild[k] = nchild;
    h->nsecs[k] = nsecs < 1 ? 1 : nsecs;
    if (nchild > h->maxchild)
        h->maxchild = nchild;
    if (h->nsecs[k] > h->maxsecs)
        h->maxsecs = h->nsecs[k];
    const int64_t b = blockSize(h, k);
    // maxdatasize is an int, so a larger block is recorded as the biggest int.
    if (b > h->maxdatasize)
        h->maxdatasize = b > 0x7fffffff ? 0x7fffffff : (int)b;
    return k;
}

// Uses entids as the sign that a definition succeeded, since freeStorage sets it to NULL after a
// failed one.
bool laidOut(vis_History* h, const char* name)
{
    if (h->entids)
        return true;
    fail(h, name, SYS_ERROR_OPERATION, "");
    return false;
}

// Takes the whole block of one entity at one step: every row of every child of every section,
// whatever section or derive quantity is selected for reading. In mode 5 the input holds twice as
// many numbers, as (real, imaginary) pairs.
template <class T> void storeValues(vis_History* h, int istep, int id, const T* v, const char* name)
{
    if (!laidOut(h, name))
        return;
    const int s = registerStep(h, istep, name);
    if (!s)
        return;
    // An entity first seen here gets a single section. An element with more needs
    // vis_HistorySetDataSect before its first values.
    const int k = registerEntity(h, id, 1, name);
    if (!k)
        return;
    const int mode = h->complexmode;
    if (mode != 1 && mode != 3 && mode != 5)
        return;
    const int64_t b = blockSize(h, k);
    const int w = width(h);
    // The array is made for the full step capacity at once and zeroed, so steps that receive no
    // values for this entity read as zeros. Modes 1 and 3 make just the part they write.
    if ((mode == 1 || mode == 5) && !h->re[k] && !(h->re[k] = zeroed(b * h->capacity, w)))
    {
        fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return;
    }
    if ((mode == 3 || mode == 5) && !h->im[k] && !(h->im[k] = zeroed(b * h->capacity, w)))
    {
        fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return;
    }
    // Steps occupy consecutive blocks in registration order, not in order of their ids. With 72
    // values per block, the third registered step starts at 144.
    const int64_t o = (int64_t)(s - 1) * b;
    for (int64_t i = 0; i < b; i++)
    {
        double re = 0, im = 0;
        if (mode == 5)
        {
            // For i = 3 the pair is v[6] and v[7].
            re = (double)v[2 * i];
            im = (double)v[2 * i + 1];
        }
        else if (mode == 1)
            re = (double)v[i];
        else
            im = (double)v[i];
        if (h->ipre == 4)
        {
            if (mode != 3)
                ((double*)h->re[k])[o + i] = re;
            if (mode != 1)
                ((double*)h->im[k])[o + i] = im;
        }
        else
        {
            if (mode != 3)
                ((float*)h->re[k])[o + i] = (float)re;
            if (mode != 1)
                ((float*)h->im[k])[o + i] = (float)im;
        }
    }
}

// A part that was not stored has no array and reads as zero, so mode 5 works on a history holding
// real values alone.
double part(const vis_History* h, const void* a, int64_t i)
{
    if (!a)
        return 0.0;
    return h->ipre == 4 ? ((const double*)a)[i] : (double)((const float*)a)[i];
}

// Sends one point to the routine for the stored data type. The base address is that of the first
// selected point, and point counts on from there. Data type 0 does not arrive here, because
// readEntity copies it directly.
void derivePoint(const vis_History* h, const void* base, int point, double* out)
{
    const int pre = h->ipre == 4 ? 4 : 2;
    switch (h->datatype)
    {
    case 1:
        vut_deriveVector(pre, base, h->derive, point, out);
        break;
    case 2:
        vut_deriveTensor(pre, base, h->derive, h->engstrain, point, out);
        break;
    case 3:
        vut_deriveGenTensor(pre, base, h->derive, point, out);
        break;
    case 5:
        vut_deriveElemResult(pre, base, h->derive, point, out);
        break;
    case 9:
        vut_deriveSixDof(pre, base, h->derive, point, out);
        break;
    default:
        if (h->datatype > 10)
            vut_deriveScalars(pre, h->nrows, base, h->derive, point, out);
        break;
    }
}

// Gives the child count registerEntity would give the same id. The two must agree, so that an
// entity without values fills as much output as it would once registered.
int childCountOf(vis_History* h, int id)
{
    int n = 1;
    if (h->subtype == SYS_NODE && h->gridfun)
    {
        n = 0;
        vis_GridFunNumElemNode(h->gridfun, id, &n);
        if (n < 1)
            n = 1;
    }
    return n;
}

// For float output, magnitudes up to 1e-37 become zero, which keeps results out of the range where
// float loses precision near its smallest normal number. Double output passes unchanged, and so
// does a NaN, since the comparison is false for it.
template <class T> T narrowed(double v)
{
    return sizeof(T) == sizeof(float) && fabs(v) <= 1e-37 ? (T)0 : (T)v;
}

// Numbers handed over per value: mode 5 gives a real and an imaginary one, the other modes one.
int nrc(const vis_History* h)
{
    return h->complexmode == 5 ? 2 : 1;
}

/* the numbers of entity id at step index s into out; returns how many */
template <class T> int64_t readEntity(vis_History* h, int s, int id, T* out)
{
    const int k = entityIndex(h, id);
    const int f = nrc(h);
    // An unregistered id is not an error on reading. It yields zeros for one section and still
    // returns its count, so the entities after it land where the caller expects them.
    if (!k)
    {
        const int64_t n = (int64_t)h->nderive * childCountOf(h, id) * f;
        for (int64_t i = 0; i < n; i++)
            out[i] = 0;
        return n;
    }
    const int nc = h->nchild[k], ns = h->nsecs[k];
    int first = 0, count = ns;
    // Section 0 keeps all sections, a positive number picks that one and -2 picks the last. Only
    // the first case leaves count at ns.
    if (h->section > 0 || h->section == -2)
    {
        const int sel = h->section == -2 ? ns : h->section;
        // An entity with too few sections gives one section of zeros, which keeps the output the
        // same length as for a section that exists.
        if (sel > ns)
        {
            const int64_t n = (int64_t)h->nderive * nc * f;
            for (int64_t i = 0; i < n; i++)
                out[i] = 0;
            return n;
        }
        first = sel - 1;
        count = 1;
    }
    const int64_t b = blockSize(h, k);
    // Within a step, sections lie one after another, each with its children in turn. With 6 rows,
    // 4 children and 3 sections, section 2 of step 2 starts at 72 + 24 = 96.
    const int64_t start = (int64_t)(s - 1) * b + (int64_t)h->nrows * nc * first;
    const int64_t points = (int64_t)nc * count;
    int64_t w = 0;
    const int mode = h->complexmode;
    /* a complex history derives each part by itself, so a read hands over
       the count vis_HistoryDataNum gives */
    const bool deriving = h->datatype != 0 && h->derive != h->datatype;
    if (deriving)
    {
        const int nd = h->nderive;
        std::vector<double> r((size_t)nd + 16), q((size_t)nd + 16);
        const bool wantRe = !h->complex || mode == 1 || mode == 5;
        const bool wantIm = h->complex && (mode == 3 || mode == 5);
        // The arrays are untyped, so the offset is scaled to bytes by the storage width before it
        // is added.
        const char* bre = h->re[k] ? (const char*)h->re[k] + start * width(h) : NULL;
        const char* bim = h->im[k] ? (const char*)h->im[k] + start * width(h) : NULL;
        for (int64_t p = 0; p < points; p++)
        {
            // Cleared for each point, so a part without an array gives zeros and nothing carries
            // over from the point before.
            std::fill(r.begin(), r.end(), 0.0);
            std::fill(q.begin(), q.end(), 0.0);
            if (wantRe && bre)
                derivePoint(h, bre, (int)p, r.data());
            if (wantIm && bim)
                derivePoint(h, bim, (int)p, q.data());
            // Real and imaginary parts alternate by component: three derived values in mode 5 come
            // out as r0 q0 r1 q1 r2 q2.
            for (int j = 0; j < nd; j++)
            {
                if (wantRe)
                    out[w++] = narrowed<T>(r[(size_t)j]);
                if (wantIm)
                    out[w++] = narrowed<T>(q[(size_t)j]);
            }
        }
        return w;
    }
    // Without a derived quantity the stored rows are copied in order, with the parts paired in the
    // same way in mode 5.
    for (int64_t i = 0; i < points * h->nrows; i++)
    {
        if (mode == 1 || mode == 5)
            out[w++] = (T)part(h, h->re[k], start + i);
        if (mode == 3 || mode == 5)
            out[w++] = (T)part(h, h->im[k], start + i);
    }
    return w;
}

// Packs the entities one behind another in the order of ids, each taking as many numbers as
// readEntity returns. An unknown step is an error that leaves the output untouched, unlike an
// unknown entity.
template <class T>
void readStep(vis_History* h, int istep, int n, const int* ids, T* out, const char* name)
{
    if (!laidOut(h, name))
        return;
    const int s = stepIndex(h, istep);
    if (!s)
    {
        fail(h, name, SYS_ERROR_VALUE, "istep= %d", istep);
        return;
    }
    for (int i = 0; i < n; i++)
        out += readEntity(h, s, ids[i], out);
}

// The step is the outer loop: all requested entities of the first registered step come first, then
// those of the second. The caller's array needs room for every step.
template <class T> void readAll(vis_History* h, int n, const int* ids, T* out, const char* name)
{
    if (!laidOut(h, name))
        return;
    if (h->nsteps == 0)
    {
        fail(h, name, SYS_ERROR_VALUE, "istep= %d", 0);
        return;
    }
    for (int s = 1; s <= h->nsteps; s++)
        for (int i = 0; i < n; i++)
            out += readEntity(h, s, ids[i], out);
}

bool elementOnly(vis_History* h, const char* name, const char* text)
{
    if (h->enttype == SYS_ELEM)
        return true;
    fail(h, name, SYS_ERROR_OPERATION, "%s", text);
    return false;
}

// Lookup for calls that need a registered entity; the code to report comes from the caller,
// because the public calls differ in it.
int knownIndex(vis_History* h, int id, int code, const char* name)
{
    const int k = entityIndex(h, id);
    if (!k)
        fail(h, name, code, "index= %d", id);
    return k;
}

// Registers the step when it is new, so the variable may be set before or after the step's values.
// Only the array matching the storage precision is made, with slot 0 unused.
void storeIndep(vis_History* h, int istep, double v, const char* name)
{
    if (!laidOut(h, name))
        return;
    const int s = registerStep(h, istep, name);
    if (!s)
        return;
    if (h->ipre == 4)
    {
        if (!h->indepd && !(h->indepd = (double*)zeroed((int64_t)h->capacity + 1, sizeof(double))))
        {
            fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
            return;
        }
        h->indepd[s] = v;
    }
    else
    {
        if (!h->indepf && !(h->indepf = (float*)zeroed((int64_t)h->capacity + 1, sizeof(float))))
        {
            fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
            return;
        }
        h->indepf[s] = (float)v;
    }
}

// Reads zero while no step has been given a value.
double indepAt(const vis_History* h, int s)
{
    if (h->indepd)
        return h->indepd[s];
    if (h->indepf)
        return h->indepf[s];
    return 0.0;
}
} // namespace vis_historyimpl

/* ---- life and definition ---- */

vis_History* vis_HistoryBegin(void)
{
    // A failed allocation is passed on to vis_HistoryInit, which reports it and returns, so the
    // caller receives NULL with the error already reported.
    vis_History* h = (vis_History*)vut_mallocMem(sizeof(vis_History));
    vis_HistoryInit(h);
    return h;
}

// Clearing the struct gives every table pointer the NULL that freeStorage and laidOut rely on. An
// object that still holds tables must go through vis_HistoryTerm first, or their addresses are
// lost.
void vis_HistoryInit(vis_History* h)
{
    if (!h)
    {
        vut_reportError("History", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(h, 0, sizeof *h);
    h->ipre = 2;
    h->complexmode = 1;
    h->iparam1 = 13;
    h->section = 1;
    h->maxchild = 0;
}

// Frees the tables and the variable's name, but not the grid, the other set objects or the hash
// tables, which the history only points to. Freed pointers become NULL, so a second call finds
// nothing to free.
void vis_HistoryTerm(vis_History* h)
{
    vis_historyimpl::freeStorage(h);
    vis_historyimpl::release((void**)&h->indepname);
}

void vis_HistoryEnd(vis_History* h)
{
    if (!h)
        return;
    vis_HistoryTerm(h);
    vut_freeMem(h);
}

// Reading the code also clears it, so a second call returns 0 until something else fails.
int vis_HistoryError(vis_History* h)
{
    const int e = h->ierr;
    h->ierr = 0;
    return e;
}

// All arguments are checked before anything is freed, so a refused definition leaves the old one
// and its values in place.
void vis_HistoryDef(vis_History* h, int numstp, int nument, int parenttype, int childtype,
                    int datatype)
{
    const char* name = "vis_HistoryDef";
    if (numstp < 1)
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_VALUE, "numstp= %d", numstp);
        return;
    }
    if (nument < 1)
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_VALUE, "nument= %d", nument);
        return;
    }
    if ((parenttype != SYS_NODE && parenttype != SYS_ELEM) || (childtype != 0 && childtype != 1))
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_ENUM, "parenttype= %d, childtype= %d", parenttype,
                              childtype);
        return;
    }
    if (!(datatype == 0 || datatype == 1 || datatype == 2 || datatype == 3 || datatype == 5 ||
          datatype == 9 || (datatype >= 11 && datatype <= 266)))
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_ENUM, "datatype= %d", datatype);
        return;
    }
    // Has to run before nument changes: it walks the old entity tables, and that count is their
    // length.
    vis_historyimpl::freeStorage(h);
    h->nument = nument;
    h->enttype = parenttype;
    // A node history asked for node children has one point per entity, so the child type is
    // dropped and registerEntity does not consult the mesh.
    h->subtype = childtype == parenttype ? 0 : childtype;
    h->datatype = datatype;
    h->numstp = h->capacity = h->defnumstp = numstp;
    // A definition resets the strain flag and the derived quantity, so both must be set after it.
    // Precision, complex mode, section and the attached objects carry over.
    h->engstrain = 0;
    h->derive = datatype;
    h->nrows = h->nderive = vis_stateimpl::valuesPerPoint(datatype);
    h->maxchild = 1;
    if (!vis_historyimpl::makeTables(h))
    {
        // Leaves entids NULL, so later calls that store values are refused with an error instead
        // of reaching half-made tables.
        vis_historyimpl::freeStorage(h);
        vis_historyimpl::fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
    }
}

void vis_HistoryInq(vis_History* h, int* numstp, int* nument, int* parenttype, int* childtype,
                    int* datatype)
{
    *numstp = h->numstp;
    *nument = h->nument;
    *parenttype = h->enttype;
    *childtype = h->subtype;
    *datatype = h->datatype;
}

// Drops values, steps and entities but keeps the definition and the settings. Section counts,
// layer data and status flags go too and must be given again. On a history without tables it does
// nothing.
void vis_HistoryClear(vis_History* h)
{
    if (!h->entids)
        return;
    vis_historyimpl::freeStorage(h);
    // Capacity may have grown and numstp may have followed the registered steps, so both return to
    // the declared count.
    h->numstp = h->capacity = h->defnumstp;
    if (!vis_historyimpl::makeTables(h))
    {
        vis_historyimpl::freeStorage(h);
        vis_historyimpl::fail(h, "vis_HistoryClear", SYS_ERROR_MEMORY, "Malloc data pointer");
    }
}

/* ---- settings ---- */

void vis_HistoryPre(vis_History* h, int ipre)
{
    // Arrays are sized by this when they are made and read by it on every access, so the precision
    // must be chosen before the first value is stored.
    if (ipre != 2 && ipre != 4)
    {
        vis_historyimpl::fail(h, "vis_HistoryPre", SYS_ERROR_VALUE, "ipre= %d", ipre);
        return;
    }
    h->ipre = ipre;
}

void vis_HistoryGetPre(vis_History* h, int* ipre)
{
    *ipre = h->ipre;
}

namespace vis_historyimpl
{
// Maps an object type to the field that holds it, so setting and getting accept the same types.
// NULL means the type is not known.
void** objectSlot(vis_History* h, int objecttype)
{
    switch (objecttype)
    {
    case VIS_GRIDFUN:
        return (void**)&h->gridfun;
    case 2090:
        return (void**)&h->dircos;
    case 2091:
        return (void**)&h->rotang;
    case 2110:
        return (void**)&h->idtran;
    case 2580:
        return &h->obj2580;
    default:
        return NULL;
    }
}
} // namespace vis_historyimpl

void vis_HistorySetObject(vis_History* h, int objecttype, void* object)
{
    void** slot = vis_historyimpl::objectSlot(h, objecttype);
    if (!slot)
    {
        vis_historyimpl::fail(h, "vis_HistorySetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    *slot = object;
}

void vis_HistoryGetObject(vis_History* h, int objecttype, void** object)
{
    void** slot = vis_historyimpl::objectSlot(h, objecttype);
    if (!slot)
    {
        vis_historyimpl::fail(h, "vis_HistoryGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    *object = *slot;
}

void vis_HistorySetHashTable(vis_History* h, int type, vsy_HashTable* table)
{
    if (type == 2100)
        h->csyshash = table;
    else if (type == 2540)
        h->elemdathash = table;
    else
        vis_historyimpl::fail(h, "vis_HistorySetHashTable", SYS_ERROR_OBJECTTYPE, "type= %d", type);
}

void vis_HistorySetParami(vis_History* h, int type, int iparam)
{
    const char* name = "vis_HistorySetParami";
    if (type == 1)
    {
        if (iparam < 9 || iparam > 25)
        {
            vis_historyimpl::fail(h, name, SYS_ERROR_VALUE, "iparam= %d", iparam);
            return;
        }
        h->iparam1 = iparam;
    }
    else if (type == 2)
        h->iparam2 = iparam;
    else
        vis_historyimpl::fail(h, name, SYS_ERROR_ENUM, "type= %d", type);
}

// The complex flag is set by modes 3 and 5 and stays set when the mode returns to 1, since
// imaginary values may still be stored. A mode other than 1, 3 or 5 is accepted here, but
// storeValues then stores nothing.
void vis_HistorySetComplexMode(vis_History* h, int mode)
{
    h->complexmode = mode;
    if (mode == 3 || mode == 5)
        h->complex = 1;
}

void vis_HistoryGetComplexMode(vis_History* h, int* mode)
{
    *mode = h->complexmode;
}

void vis_HistoryGetComplex(vis_History* h, int* complexflag)
{
    *complexflag = h->complex;
}

void vis_HistorySetEngStrain(vis_History* h, int flag)
{
    h->engstrain = flag;
}

void vis_HistoryGetEngStrain(vis_History* h, int* flag)
{
    *flag = h->engstrain;
}

void vis_HistorySetSection(vis_History* h, int section)
{
    if (section < -2)
    {
        vis_historyimpl::fail(h, "vis_HistorySetSection", SYS_ERROR_VALUE, "section= %d", section);
        return;
    }
    // -1 is taken as section 1, while 0 and -2 are kept for readEntity, where they mean all
    // sections and the last one.
    h->section = section == -1 ? 1 : section;
}

void vis_HistoryGetSection(vis_History* h, int* section)
{
    *section = h->section;
}

void vis_HistorySetSystem(vis_History* h, int system)
{
    /* kept even when refused: callers store what the file said */
    h->system = system;
    if (system != 0 && system != 1)
        vis_historyimpl::fail(h, "vis_HistorySetSystem", SYS_ERROR_ENUM, "system= %d", system);
}

void vis_HistoryGetSystem(vis_History* h, int* system)
{
    *system = h->system;
}

// Chooses what reads return and how many numbers that makes per point; stored values do not
// change. It is judged against the current data type, so it belongs after vis_HistoryDef.
void vis_HistorySetDerive(vis_History* h, int derive)
{
    const int dt = h->datatype;
    h->derive = derive;
    // Asking for the stored type turns deriving off, which is how the plain values are brought
    // back.
    if (derive == dt)
    {
        h->nderive = h->nrows;
        return;
    }
    // nd stays -1 for an unknown code. need and need2 name the data types a quantity can come
    // from, and -1 in need means that no type is demanded.
    int nd = -1, need = -1, need2 = -1;
    if (derive == 0)
        nd = 1;
    else if (derive == 1)
    {
        nd = 3;
        // Six-component data has its own code for this vector, so vis_HistoryGetDerive returns 419
        // after a request for 1.
        if (dt == SYS_SIXDOF)
            h->derive = 419;
    }
    else if (derive == 2 || derive == 9)
        nd = 6;
    else if (derive == 3)
        nd = 9;
    else if (derive == 5)
        nd = 8;
    else if (derive >= 326 && derive <= 329)
    {
        nd = 1;
        need = SYS_VECTOR;
        need2 = SYS_SIXDOF;
        if (dt == SYS_SIXDOF)
        {
            // The vector codes are exchanged for those of six-component data: 327 gives index 1
            // and becomes 412, and 329 becomes 417.
            static const int sixdof[4] = {411, 412, 413, 417};
            h->derive = sixdof[derive - 326];
        }
    }
    else if (derive >= 331 && derive <= 351)
        nd = 1, need = SYS_TENSOR;
    else if (derive == 352)
        nd = 3, need = SYS_TENSOR;
    else if (derive == 353)
        nd = 9, need = SYS_TENSOR;
    else if (derive >= 361 && derive <= 369)
        nd = 1, need = SYS_GENERALTENSOR;
    else if ((derive >= 381 && derive <= 388) || (derive >= 391 && derive <= 397) ||
             (derive >= 400 && derive <= 405))
        nd = 1, need = SYS_ELEMRESULT;
    else if (derive >= 411 && derive <= 418)
        nd = 1, need = SYS_SIXDOF;
    else if (derive == 419 || derive == 420)
        nd = 3, need = SYS_SIXDOF;
    if (nd < 0)
    {
        vis_historyimpl::fail(h, "vis_HistorySetDerive", SYS_ERROR_ENUM, "derive= %d", derive);
        return;
    }
    h->nderive = nd;
    if (need >= 0 && dt != need && dt != need2)
        vis_historyimpl::fail(h, "vis_HistorySetDerive", SYS_ERROR_ENUM, "derive= %d", derive);
}

void vis_HistoryGetDerive(vis_History* h, int* derive)
{
    *derive = h->derive;
}

void vis_HistoryGetDeriveNum(vis_History* h, int* nderive)
{
    *nderive = h->nderive;
}

/* ---- entities, sections and layers ---- */

void vis_HistorySetDataSect(vis_History* h, int id, int nsecs)
{
    const char* name = "vis_HistorySetDataSect";
    if (!vis_historyimpl::laidOut(h, name))
        return;
    if (!vis_historyimpl::elementOnly(h, name, "Section specified for node state"))
        return;
    if (nsecs < 1)
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_VALUE, "id= %d, nsecs= %d", id, nsecs);
        return;
    }
    // The section count fixes the block size, so it cannot change once the element is registered,
    // even by its first values. This call must therefore come before them, and only once per
    // element.
    if (vis_historyimpl::entityIndex(h, id))
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_OPERATION, "Number of sections redefined, id= %d",
                              id);
        return;
    }
    vis_historyimpl::registerEntity(h, id, nsecs, name);
}

void vis_HistoryDataSect(vis_History* h, int n, const int* ids, int* nsecs)
{
    if (n < 1)
    {
        vis_historyimpl::fail(h, "vis_HistoryDataSect", SYS_ERROR_VALUE, "nix= %d", n);
        return;
    }
    // An unregistered id gives 0 sections without an error, so the call can be used to ask whether
    // an element is present.
    for (int i = 0; i < n; i++)
    {
        const int k = vis_historyimpl::entityIndex(h, ids[i]);
        nsecs[i] = k ? h->nsecs[k] : 0;
    }
}

void vis_HistorySetDataLayPos(vis_History* h, int id, int laypos)
{
    const char* name = "vis_HistorySetDataLayPos";
    if (!vis_historyimpl::elementOnly(h, name, "Section specified for node state"))
        return;
    // The element must be registered already, by its section count or its first values; this call
    // does not register it.
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_OPERATION, name);
    if (k)
        h->laypos[k] = laypos;
}

void vis_HistoryDataLayPos(vis_History* h, int id, int* laypos)
{
    const char* name = "vis_HistoryDataLayPos";
    if (!vis_historyimpl::elementOnly(h, name, "Section specified for node state"))
        return;
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_OPERATION, name);
    if (k)
        *laypos = h->laypos[k];
}

void vis_HistorySetDataLayers(vis_History* h, int id, const int* positions, const int* layers)
{
    const char* name = "vis_HistorySetDataLayers";
    if (!vis_historyimpl::elementOnly(h, name, "Section specified for non-element state"))
        return;
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_OPERATION, name);
    if (!k)
        return;
    // Both input arrays need one entry per section. Each pair is packed into a single int, and a
    // second call overwrites the first in place.
    const int ns = h->nsecs[k];
    if (!h->layers[k] && !(h->layers[k] = (int*)vis_historyimpl::zeroed(ns, sizeof(int))))
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return;
    }
    for (int i = 0; i < ns; i++)
        vut_packTypeId(positions[i], layers[i], &h->layers[k][i]);
}

void vis_HistoryDataLayers(vis_History* h, int id, int* positions, int* layers)
{
    const char* name = "vis_HistoryDataLayers";
    if (!vis_historyimpl::elementOnly(h, name, "Section specified for non-element state"))
        return;
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_OPERATION, name);
    if (!k)
        return;
    const int ns = h->nsecs[k];
    // Layers given one by one take precedence over the position code, which serves only while none
    // were set.
    if (h->layers[k])
    {
        for (int i = 0; i < ns; i++)
            vut_unpackTypeId(h->layers[k][i], &positions[i], &layers[i]);
        return;
    }
    static const int three[3] = {7, 1, 8};
    const int code = h->laypos[k];
    for (int i = 0; i < ns; i++)
    {
        // Code 2 means two sections per layer: four sections give positions 7, 8, 7, 8 in layers
        // 1, 1, 2, 2.
        if (code == 2)
        {
            positions[i] = i % 2 ? 8 : 7;
            layers[i] = i / 2 + 1;
        }
        else if (code == 3)
        {
            // Code 3 means three sections per layer, in the order 7, 1, 8. The fifth section, i =
            // 4, has position 1 in layer 2.
            positions[i] = three[i % 3];
            layers[i] = i / 3 + 1;
        }
        else
        {
            // With other codes each section is a layer of its own, and the code itself is the
            // position.
            positions[i] = code;
            layers[i] = i + 1;
        }
    }
}

void vis_HistorySetDataStat(vis_History* h, int id, const int* stat)
{
    const char* name = "vis_HistorySetDataStat";
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_VALUE, name);
    if (!k)
        return;
    // One flag per row and child, shared by all sections and all steps of the entity.
    const int n = h->nrows * h->nchild[k];
    // The new flags are complete before the old ones are released, so running out of memory leaves
    // the earlier flags in force.
    int* copy = (int*)vis_historyimpl::zeroed(n, sizeof(int));
    if (!copy)
    {
        vis_historyimpl::fail(h, name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return;
    }
    memcpy(copy, stat, (size_t)n * sizeof(int));
    vis_historyimpl::release((void**)&h->stat[k]);
    h->stat[k] = copy;
}

void vis_HistoryDataStat(vis_History* h, int id, int* stat)
{
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_VALUE, "vis_HistoryDataStat");
    if (!k)
        return;
    const int n = h->nrows * h->nchild[k];
    const bool missing = h->section > 0 && h->nsecs[k] < h->section;
    // Values count as present until flags are set. Zeros are given for a selected section the
    // entity does not have, matching the zeros readEntity returns there.
    for (int i = 0; i < n; i++)
        stat[i] = missing ? 0 : (h->stat[k] ? h->stat[k][i] : 1);
}

/* ---- values ---- */

void vis_HistorySetData(vis_History* h, int istep, int id, const float* values)
{
    vis_historyimpl::storeValues(h, istep, id, values, "vis_HistorySetData");
}

void vis_HistorySetDatadv(vis_History* h, int istep, int id, const double* values)
{
    vis_historyimpl::storeValues(h, istep, id, values, "vis_HistorySetDatadv");
}

void vis_HistoryData(vis_History* h, int istep, int n, const int* ids, float* values)
{
    vis_historyimpl::readStep(h, istep, n, ids, values, "vis_HistoryData");
}

void vis_HistoryDatadv(vis_History* h, int istep, int n, const int* ids, double* values)
{
    vis_historyimpl::readStep(h, istep, n, ids, values, "vis_HistoryDatadv");
}

void vis_HistoryDataAll(vis_History* h, int n, const int* ids, float* values)
{
    vis_historyimpl::readAll(h, n, ids, values, "vis_HistoryDataAll");
}

void vis_HistoryDataAlldv(vis_History* h, int n, const int* ids, double* values)
{
    vis_historyimpl::readAll(h, n, ids, values, "vis_HistoryDataAlldv");
}

// Gives the count a read of this entity returns under the present settings, so it should be asked
// again after they change. A single derived value at 4 nodes in 3 sections, with section 0 and
// mode 5, makes 1 * 4 * 3 * 2 = 24. An unknown id is an error here, although reading it is not.
void vis_HistoryDataNum(vis_History* h, int id, int* num, int* nchild, int* nsecs)
{
    const int k = vis_historyimpl::knownIndex(h, id, SYS_ERROR_VALUE, "vis_HistoryDataNum");
    if (!k)
        return;
    *nchild = h->nchild[k];
    *nsecs = h->section == 0 ? h->nsecs[k] : 1;
    *num = h->nderive * *nchild * *nsecs * vis_historyimpl::nrc(h);
}

void vis_HistoryDataMax(vis_History* h, int* num, int* maxchild, int* maxsecs)
{
    *num = h->maxdatasize * vis_historyimpl::nrc(h);
    *maxchild = h->maxchild;
    *maxsecs = h->maxsecs;
}

/* ---- independent variable ---- */

void vis_HistorySetIndep(vis_History* h, int istep, float value)
{
    vis_historyimpl::storeIndep(h, istep, value, "vis_HistorySetIndep");
}

void vis_HistorySetIndepdv(vis_History* h, int istep, double value)
{
    vis_historyimpl::storeIndep(h, istep, value, "vis_HistorySetIndepdv");
}

namespace vis_historyimpl
{
/* both forms report under their own names */
void indepOf(vis_History* h, int istep, double* value, const char* name)
{
    // An unknown step is reported and leaves the value untouched.
    const int s = stepIndex(h, istep);
    if (!s)
    {
        fail(h, name, SYS_ERROR_VALUE, "istep= %d", istep);
        return;
    }
    *value = indepAt(h, s);
}
} // namespace vis_historyimpl

void vis_HistoryIndep(vis_History* h, int istep, float* value)
{
    // Starts at zero, so after an unknown step the caller gets 0; the double form leaves the
    // caller's variable as it was.
    double v = 0;
    vis_historyimpl::indepOf(h, istep, &v, "vis_HistoryIndep");
    *value = (float)v;
}

void vis_HistoryIndepdv(vis_History* h, int istep, double* value)
{
    vis_historyimpl::indepOf(h, istep, value, "vis_HistoryIndepdv");
}

void vis_HistoryIndepAll(vis_History* h, float* values)
{
    // Writes numstp values in registration order. Before any step is registered that is the
    // declared count, all zeros, so the caller's array must be sized from vis_HistoryGetNumStep.
    for (int s = 1; s <= h->numstp; s++)
        values[s - 1] = s <= h->nsteps ? (float)vis_historyimpl::indepAt(h, s) : 0.0f;
}

void vis_HistoryIndepAlldv(vis_History* h, double* values)
{
    for (int s = 1; s <= h->numstp; s++)
        values[s - 1] = s <= h->nsteps ? vis_historyimpl::indepAt(h, s) : 0.0;
}

void vis_HistorySetIndepName(vis_History* h, const char* name)
{
    // Made once with room for 80 characters and the terminator, then reused. The name survives a
    // new definition and goes only with vis_HistoryTerm.
    if (!h->indepname && !(h->indepname = (char*)vis_historyimpl::zeroed(81, 1)))
    {
        vis_historyimpl::fail(h, "vis_HistorySetIndepName", SYS_ERROR_MEMORY, "Malloc name");
        return;
    }
    // strncpy adds no terminator when the name has 80 characters or more, so the last byte is set
    // by hand.
    strncpy(h->indepname, name, 80);
    h->indepname[80] = 0;
}

void vis_HistoryGetIndepName(vis_History* h, char* name)
{
    // Copies without a length, so the caller's buffer must hold 81 bytes.
    strcpy(name, h->indepname ? h->indepname : "");
}

/* ---- index queries ---- */

void vis_HistoryGetIndex(vis_History* h, int index, int* id)
{
    // The limit is the declared number of entities. An index past the registered ones is valid and
    // gives id 0.
    if (index < 1 || index > h->nument || !h->entids)
    {
        vis_historyimpl::fail(h, "vis_HistoryGetIndex", SYS_ERROR_VALUE, "in= %d", index);
        return;
    }
    *id = h->entids[index];
}

void vis_HistoryGetIndices(vis_History* h, int* n, int* ids)
{
    *n = h->nument;
    // Fills nument entries in registration order, with zeros for places not yet taken.
    for (int k = 1; k <= h->nument; k++)
        ids[k - 1] = h->entids ? h->entids[k] : 0;
}

void vis_HistoryGetNumEnt(vis_History* h, int* n)
{
    *n = h->nument;
}

void vis_HistoryGetStep(vis_History* h, int index, int* istep)
{
    // Bounded by the registered steps, unlike vis_HistoryGetIndex. This also keeps steptable from
    // being read before the first step has created it.
    if (index < 1 || index > h->nsteps)
    {
        vis_historyimpl::fail(h, "vis_HistoryGetStep", SYS_ERROR_VALUE, "is= %d", index);
        return;
    }
    *istep = h->steptable[index];
}

void vis_HistoryGetSteps(vis_History* h, int* n, int* ids)
{
    *n = h->numstp;
    // Step ids come in the order of registration and are not sorted. Before the first step the
    // declared number of zeros is written.
    for (int s = 1; s <= h->numstp; s++)
        ids[s - 1] = s <= h->nsteps ? h->steptable[s] : 0;
}

void vis_HistoryGetNumStep(vis_History* h, int* n)
{
    *n = h->numstp;
}
