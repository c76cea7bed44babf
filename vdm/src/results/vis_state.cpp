/*
 * Holds one result over the entities of a mesh: values in flat arrays per part and precision, a
 * flag per entity that tells whether it was filled, and settings that decide what a read returns.
 * vis_StateDef fixes the shape; sections may follow; the first store, clear or alloc then makes
 * the layout, after which section counts are frozen. maxdatasize is 0 until that point and is the
 * test for it. Stores go through store(), storeRun() or storeRecordBytes(), reads through
 * fastPath() or readPlain(). Flag arrays may be shared between states and are copied before a
 * change. Face and edge states keep their values in elemdat and their flags in group.
 */
#include "vis_state.h"

#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vis_owncode.h"
#include "vis_state_impl.h"
#include "vsy_cvect.h"
#include "vsy_hugepage.h"
#include "vut_derive.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VIS_STATE_AVX2 1
#include <immintrin.h>
#endif

namespace vis_stateimpl
{
// For calls that change the state: the code stays in ierr until vis_StateError fetches it.
// vsnprintf cuts a text longer than the buffer, so long arguments do no harm.
void fail(vis_State* s, const char* name, int code, const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    s->ierr = code;
    vut_reportError(name, code, text);
}

// The same message without a state to mark. Query calls use it, so a bad index in a read is
// announced but leaves ierr as it was.
void report(const char* name, int code, const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    vut_reportError(name, code, text);
}

// Types above 10 carry their count in the code itself: type 14 has 4 values per point, and 266 has
// 256. Unknown codes and type 4 give 0.
int valuesPerPoint(int datatype)
{
    static const int table[11] = {1, 3, 6, 9, 0, 8, 1, 1, 1, 6, 1};
    if (datatype >= 0 && datatype <= 10)
        return table[datatype];
    if (datatype > 10 && datatype <= 266)
        return datatype - 10;
    return 0;
}

// The branch point for nearly every operation: for these states realf, reald and the offsets stay
// unused.
bool isFaceEdge(const vis_State* s)
{
    return s->parenttype == SYS_FACE || s->parenttype == SYS_EDGE;
}

// True when entities can differ in length, by their points or their sections. Start positions then
// have to come from an offset table instead of a multiplication.
bool offsetLayout(const vis_State* s)
{
    return s->childtype != 0 || s->sectioned;
}

// Two settings mean stored values as they are: -1, and the state's own data type.
bool deriving(const vis_State* s)
{
    return s->derive != -1 && s->derive != s->datatype;
}

// First number of entity k in the value arrays. Without a table the blocks are of equal size and
// entity 0 keeps an unused one, so that 1-based ids need no shift: with 3 values per entity,
// entity 5 covers numbers 15 to 17.
int64_t entStart(const vis_State* s, int k)
{
    if (s->offsets64)
        return s->offsets64[k];
    if (s->offsets)
        return s->offsets[k];
    return (int64_t)k * s->nval;
}

// One past the last number of entity k, which is where the next one starts. It works for the last
// entity too, as the offset tables have nument + 2 entries.
int64_t entEnd(const vis_State* s, int k)
{
    return entStart(s, k + 1);
}

/* A shared flag array: its header, then cap bytes, [0] 0 and the rest
   `value`. The one of each value last made (for the most entities yet) is
   kept for the states to come, so a program that makes and fills states
   of one mesh again and again touches no flag memory after the first.
   These arrays are the kit's own, made with the C library and not the
   host's functions, as they outlive any one state. */
struct FlagShare
{
    // One reference for each state that uses the array and one for the slot in keptShare. cap
    // counts bytes with the unused byte 0 included, so it must be at least nument + 1 for a user.
    int64_t refs;
    int64_t cap;
    int value;
};

// Guards the counts of all shares and the two slots below, which states in different threads may
// use at once. The flag bytes need no lock, since they are not written once the share is handed
// out.
std::mutex shareLock;
FlagShare* keptShare[2];

unsigned char* shareBytes(FlagShare* f)
{
    return (unsigned char*)(f + 1);
}

// While a share sits in its slot the count cannot fall to 0 here. That happens only to one that a
// larger share has replaced, when its last state lets go.
void releaseShare(FlagShare* f)
{
    std::lock_guard<std::mutex> hold(shareLock);
    if (--f->refs == 0)
        free(f);
}

/* a share of flags `value` of at least n bytes, or NULL */
FlagShare* acquireShare(int value, int64_t n)
{
    std::lock_guard<std::mutex> hold(shareLock);
    FlagShare*& kept = keptShare[value];
    // A kept share that is long enough serves any smaller state as well. Only a state with more
    // entities than seen so far for this value leads to a new one.
    if (!kept || kept->cap < n)
    {
        /* zeros from calloc, which hands a large block over as fresh
           pages without writing them */
        FlagShare* f = (FlagShare*)(value ? malloc(sizeof(FlagShare) + (size_t)n)
                                          : calloc(1, sizeof(FlagShare) + (size_t)n));
        if (!f)
            return NULL;
        // This first reference belongs to the slot; the caller's own is added at the end, on both
        // the new and the reused path.
        f->refs = 1;
        f->cap = n;
        f->value = value;
        if (value)
        {
            shareBytes(f)[0] = 0;
            memset(shareBytes(f) + 1, value, (size_t)n - 1);
        }
        // The slot gives up its reference to the shorter share. States still using that one keep
        // it alive; without any it goes at once.
        if (kept && --kept->refs == 0)
            free(kept);
        kept = f;
    }
    kept->refs++;
    return kept;
}

// Lets go of the flags whichever way they are held: a share loses a reference, an array of the
// state's own is freed. dataflag points into the share in the first case, so it must not be freed
// there.
void dropFlags(vis_State* s)
{
    if (s->flagshare)
        releaseShare((FlagShare*)s->flagshare);
    else if (s->dataflag)
        vut_freeMem(s->dataflag);
    s->flagshare = NULL;
    s->dataflag = NULL;
}

// A cheap sufficient test. An array of the state's own may also be all ones, but that is not
// looked for and gives false.
bool flagsAllSet(const vis_State* s)
{
    return s->flagshare && ((const FlagShare*)s->flagshare)->value == 1;
}

// Sets the flags of all entities to one value, if possible by pointing to a share and writing
// nothing. Returns false only when no memory can be had, and the old flags then stay.
bool shareFlags(vis_State* s, int value)
{
    const FlagShare* had = (const FlagShare*)s->flagshare;
    // The share is long enough still, as the number of entities changes only in vis_StateDef,
    // which drops the flags before it sets the new number.
    if (had && had->value == value)
        return true;
    FlagShare* f = acquireShare(value ? 1 : 0, (int64_t)s->nument + 1);
    if (f)
    {
        dropFlags(s);
        s->flagshare = f;
        s->dataflag = shareBytes(f);
        return true;
    }
    /* short of memory for a share: flags of the state's own */
    unsigned char* own = s->flagshare ? NULL : s->dataflag;
    // Only an array of the state's own may be overwritten. The bytes of a share belong to other
    // states too, so in that case a new array is needed even here.
    if (!own)
    {
        own = (unsigned char*)vut_mallocMem((uint64_t)s->nument + 1);
        if (!own)
            return false;
        dropFlags(s);
        s->dataflag = own;
    }
    own[0] = 0;
    memset(own + 1, value ? 1 : 0, (size_t)s->nument);
    return true;
}

// Gives flags that may be written. A share is replaced by a private copy first; without this,
// setting one entity would set it in every state that uses the share. On NULL the state still
// holds what it had.
unsigned char* ownFlags(vis_State* s)
{
    if (!s->flagshare)
        return s->dataflag;
    FlagShare* f = (FlagShare*)s->flagshare;
    unsigned char* own = (unsigned char*)vut_mallocMem((uint64_t)s->nument + 1);
    if (!own)
        return NULL;
    own[0] = 0;
    // All bytes of a share after the first have the same value, so filling with it is the copy.
    memset(own + 1, f->value, (size_t)s->nument);
    releaseShare(f);
    s->flagshare = NULL;
    s->dataflag = own;
    return own;
}

// The step to take before any write to single flags, with the failure recorded under the caller's
// name. The pointer it returns replaces dataflag, which may have moved.
unsigned char* changeFlags(vis_State* s, const char* name)
{
    unsigned char* flags = ownFlags(s);
    if (!flags)
        fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
    return flags;
}

// An entity already marked needs no write, so a state on the shared all-ones array keeps that
// share.
bool setFlag(vis_State* s, int id)
{
    if (s->dataflag[id])
        return true;
    unsigned char* flags = changeFlags(s, "vis_StateSetData");
    if (flags)
        flags[id] = 1;
    return flags != NULL;
}

// Gives s the flags of source. A share costs only one more reference; private flags are copied
// byte by byte into flags of the state's own. s must have flags already and at least as many
// entities as source.
bool copyFlags(vis_State* s, const vis_State* source)
{
    if (source->flagshare)
    {
        if (s->flagshare == source->flagshare)
            return true;
        FlagShare* f = (FlagShare*)source->flagshare;
        {
            std::lock_guard<std::mutex> hold(shareLock);
            f->refs++;
        }
        dropFlags(s);
        s->flagshare = f;
        s->dataflag = shareBytes(f);
        return true;
    }
    unsigned char* own = ownFlags(s);
    if (!own)
        return false;
    memcpy(own, source->dataflag, (size_t)source->nument + 1);
    return true;
}

// Frees all value, offset, section and work arrays and sets each pointer to NULL, so that calling
// it again does nothing and a later layout sees that the arrays are missing.
void freeArrays(vis_State* s)
{
    dropFlags(s);
    void** owned[] = {(void**)&s->realf, (void**)&s->imagf,   (void**)&s->reald,
                      (void**)&s->imagd, (void**)&s->offsets, (void**)&s->offsets64,
                      (void**)&s->nsecs, (void**)&s->laypos};
    for (void** p : owned)
    {
        if (*p)
            vut_freeMem(*p);
        *p = NULL;
    }
    for (void*& w : s->work)
    {
        if (w)
            vut_freeMem(w);
        w = NULL;
    }
}

/* Room for an array written whole at once (cleared or filled): a million
   entities fill several MB, which, where it is fresh from the system, is
   made present in one call rather than a fault per 4 KB (advice only: the
   array is the same either way). Not on huge pages: those blocks went
   back to the system at every release, so a program filling state after
   state took them afresh each time, 5-6 ms a pair of node states against
   2-3 ms. */
void* wholeRoom(uint64_t bytes)
{
    void* p = vut_mallocMem(bytes);
    if (p)
        vsy_PopulateFresh(p, (size_t)bytes);
    return p;
}

void* zeroed(int64_t n, int width)
{
    // At least one item is allocated, so NULL can only mean a lack of memory and not an empty
    // request.
    if (n < 1)
        n = 1;
    void* p = wholeRoom((uint64_t)n * (uint64_t)width);
    if (p)
        memset(p, 0, (size_t)n * (size_t)width);
    return p;
}

/* points of entity k: element nodes, integration points, or 1 */
int entityPoints(vis_State* s, int k)
{
    // For child types that need the grid the count starts at 0, so an element the grid knows
    // nothing about gets no room. A negative answer is treated as 0 as well, since it would make
    // the offsets run backwards.
    int n = 1;
    if (s->childtype == 1)
    {
        n = 0;
        vis_GridFunNumElemNode(s->gridfun, k, &n);
    }
    else if (s->childtype == SYS_INTPNT)
    {
        n = 0;
        vis_GridFunNumEIP(s->gridfun, k, &n);
    }
    return n < 0 ? 0 : n;
}

/* The 32-bit offsets suffice for most results; past this sum they move to
   64 bits, which only huge integration-point results need. */
const int64_t OFFSET32_LIMIT = 2000000000;

// Builds the table of start positions as a running sum. With 6 values per point and elements of 4
// and 8 points, one section each, the entries 1 to 3 are 0, 24 and 72. On failure it may leave a
// table behind, which layoutFor frees.
int offsetsLayout(vis_State* s)
{
    if ((s->childtype != 0) && !s->gridfun)
        return SYS_ERROR_NULLOBJECT;
    s->offsets = (int*)zeroed((int64_t)s->nument + 2, sizeof(int));
    if (!s->offsets)
        return SYS_ERROR_MEMORY;
    int64_t sum = 0;
    int maxchild = 0, maxsecs = 0, maxsize = 0;
    for (int k = 1; k <= s->nument; k++)
    {
        const int points = entityPoints(s, k);
        const int secs = s->nsecs ? s->nsecs[k] : 1;
        if (points > maxchild)
            maxchild = points;
        if (secs > maxsecs)
            maxsecs = secs;
        int64_t n = (int64_t)s->nval * points * secs;
        int64_t size = n;
        // The block length for reads may exceed the stored one: a tensor has 6 stored values, but
        // a derived quantity can have 9. With 4 points 24 numbers are stored and 36 are counted
        // for maxdatasize.
        if (s->datatype == SYS_TENSOR && 9LL * points * secs > size)
            size = 9LL * points * secs;
        // maxdatasize is an int, so a longer entity is entered as the largest int; the running sum
        // keeps the true 64-bit length.
        if (size > maxsize)
            maxsize = size > 0x7fffffff ? 0x7fffffff : (int)size;
        sum += n;
        // The test comes before the sum is narrowed to int, and the limit lies below the largest
        // int, so no 32-bit entry can overflow.
        if (!s->offsets64 && sum > OFFSET32_LIMIT)
        {
            s->offsets64 = (int64_t*)zeroed((int64_t)s->nument + 2, sizeof(int64_t));
            if (!s->offsets64)
                return SYS_ERROR_MEMORY;
            // Entries 0 to k are filled by now and move over; k + 1 is written right after, into
            // the wide table.
            for (int i = 0; i <= k; i++)
                s->offsets64[i] = s->offsets[i];
            vut_freeMem(s->offsets);
            s->offsets = NULL;
            s->bigoffsets = 1;
        }
        if (s->offsets64)
            s->offsets64[k + 1] = sum;
        else
            s->offsets[k + 1] = (int)sum;
    }
    // The extra number keeps the arrays non-empty when no entity has any points.
    s->total = sum + 1;
    s->maxchild = maxchild;
    s->maxsecs = maxsecs;
    /* a state of entities without values still counts as laid out */
    s->maxdatasize = maxsize > 0 ? maxsize : (s->datatype == SYS_TENSOR ? 9 : s->nval);
    return 0;
}

int layoutFor(vis_State* s, bool realFilled);

int layout(vis_State* s)
{
    return layoutFor(s, false);
}

/* realFilled: the caller writes every real value of a new float array
   itself, so that array is not cleared first */
int layoutFor(vis_State* s, bool realFilled)
{
    // The layout is made once and then kept. Later calls skip this part and only add an array that
    // a changed complex mode or precision now needs.
    if (s->maxdatasize == 0)
    {
        if (isFaceEdge(s))
        {
            if (!s->gridfun)
                return SYS_ERROR_NULLOBJECT;
            return faceLayout(s) ? 0 : SYS_ERROR_MEMORY;
        }
        if (offsetLayout(s))
        {
            int code = offsetsLayout(s);
            if (code)
            {
                // Puts the state back to having no layout, so that a later call, for instance
                // after the grid object was set, starts again from nothing.
                if (s->offsets)
                    vut_freeMem(s->offsets);
                if (s->offsets64)
                    vut_freeMem(s->offsets64);
                s->offsets = NULL;
                s->offsets64 = NULL;
                s->bigoffsets = 0;
                s->maxdatasize = 0;
                return code;
            }
        }
        else
        {
            s->maxchild = 1;
            s->maxsecs = 1;
            s->maxdatasize = s->datatype == SYS_TENSOR ? 9 : s->nval;
            // Counts nument + 1 blocks, as the block of entity 0 exists too.
            s->total = (int64_t)s->nval * ((int64_t)s->nument + 1);
        }
    }
    if (isFaceEdge(s))
        return 0;
    const int mode = s->complexmode;
    // Mode 1 needs the real part, 3 the imaginary one and 5 both. Each part gets its array when a
    // mode first calls for it, so a state can have one without the other; readers take a missing
    // part as zeros.
    const bool re = mode == 1 || mode == 5, im = mode == 3 || mode == 5;
    if (s->precision == 4)
    {
        if (re && !s->reald && !(s->reald = (double*)zeroed(s->total, sizeof(double))))
            return SYS_ERROR_MEMORY;
        if (im && !s->imagd && !(s->imagd = (double*)zeroed(s->total, sizeof(double))))
            return SYS_ERROR_MEMORY;
    }
    else
    {
        // Skipping the clear saves a pass over the memory, but the array then holds arbitrary
        // bytes until the caller has written all of it, the block of entity 0 included.
        if (re && !s->realf &&
            !(s->realf = realFilled ? (float*)wholeRoom((uint64_t)(s->total > 0 ? s->total : 1) *
                                                        sizeof(float))
                                    : (float*)zeroed(s->total, sizeof(float))))
            return SYS_ERROR_MEMORY;
        if (im && !s->imagf && !(s->imagf = (float*)zeroed(s->total, sizeof(float))))
            return SYS_ERROR_MEMORY;
    }
    return 0;
}

// Sections that one read of entity k returns. For an element with 3 sections: setting 0 gives 3,
// setting -2 gives 1, being the last, setting 2 gives 1, and setting 4 gives 0.
int readSections(const vis_State* s, int k)
{
    if (!s->sectioned || !s->nsecs || isFaceEdge(s))
        return 1;
    const int ns = s->nsecs[k];
    if (s->section == 0)
        return ns;
    if (s->section == -2)
        return ns > 0 ? 1 : 0;
    return ns >= s->section ? 1 : 0;
}

// Values up to 1e-37 in size become zero. This lies above the smallest normal float, so no
// subnormal numbers get into the arrays. A NaN fails the comparison and is converted as it is.
float narrow(double v)
{
    return fabs(v) <= 1e-37 ? 0.0f : (float)v;
}

/* narrow() without a branch or a call, for loops over whole records: the
   same conversion, masked to zero where narrow() gives zero (a NaN fails
   the test in both) */
inline float narrowQuick(double v)
{
#if defined(__SSE2__)
    // Clearing the sign bit gives the absolute value, and the comparison makes a mask of all ones
    // for tiny values. Masking x with its inverse leaves either x or a plain zero.
    const __m128d x = _mm_set_sd(v);
    const __m128d tiny = _mm_cmple_sd(_mm_andnot_pd(_mm_set_sd(-0.0), x), _mm_set_sd(1e-37));
    return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_andnot_pd(tiny, x)));
#else
    return narrow(v);
#endif
}

// Lets one reading routine serve both output types: floats pass through narrow(), doubles go out
// unchanged.
template <class T> T outValue(double v);
template <> float outValue<float>(double v)
{
    return narrow(v);
}
template <> double outValue<double>(double v)
{
    return v;
}

template <class A> double partValue(const A* a, int64_t i)
{
    // A part that was never allocated reads as zero, so mode 5 works on a state of which only one
    // part has been stored.
    return a ? (double)a[i] : 0.0;
}

/* Copies the numbers [start, start + n) of the part arrays into out as the
   complex mode asks; returns the numbers written. */
template <class T, class A>
int64_t copyNumbers(const vis_State* s, const A* re, const A* im, int64_t start, int64_t n, T* out)
{
    // In mode 5 the parts alternate, so 3 values give 6 numbers: real, imaginary, real and so on.
    // Any mode besides 1, 3 and 5 writes nothing and returns 0.
    const int mode = s->complexmode;
    int64_t w = 0;
    for (int64_t i = 0; i < n; i++)
    {
        if (mode == 1 || mode == 5)
            out[w++] = outValue<T>(partValue(re, start + i));
        if (mode == 3 || mode == 5)
            out[w++] = outValue<T>(partValue(im, start + i));
    }
    return w;
}

/* Derived quantities of `points` points from part array a (or of both
   parts, interleaved per value, in mode 5). */
template <class T, class A>
int64_t deriveNumbers(vis_State* s, const A* re, const A* im, int64_t start, int64_t points, T* out)
{
    // The derive routines get the width of the input as the same codes that the state's precision
    // uses: 2 for float, 4 for double.
    const int pre = sizeof(A) == sizeof(float) ? 2 : 4;
    const int mode = s->complexmode;
    const int nd = s->nderive;
    double r[9], q[9];
    int64_t w = 0;
    if (!s->complex)
    {
        // Without stored values the right number of zeros still goes out, as callers advance by
        // the count returned.
        if (!re)
        {
            for (int64_t p = 0; p < points * nd; p++)
                out[w++] = 0;
            return w;
        }
        const A* base = re + start;
        for (int64_t p = 0; p < points; p++)
        {
            vis_StateDeriveValues(s, pre, base, (int)p, r);
            for (int j = 0; j < nd; j++)
                out[w++] = outValue<T>(r[j]);
        }
        return w;
    }
    /* a complex state derives each part by itself: the count stays what
       vis_StateDataNum says */
    for (int64_t p = 0; p < points; p++)
    {
        // Both results start at zero for each point, so a part without an array contributes zeros
        // and not the values of the point before.
        for (int j = 0; j < nd; j++)
            r[j] = q[j] = 0.0;
        if ((mode == 1 || mode == 5) && re)
            vis_StateDeriveValues(s, pre, re + start, (int)p, r);
        if ((mode == 3 || mode == 5) && im)
            vis_StateDeriveValues(s, pre, im + start, (int)p, q);
        for (int j = 0; j < nd; j++)
        {
            if (mode == 1 || mode == 5)
                out[w++] = outValue<T>(r[j]);
            if (mode == 3 || mode == 5)
                out[w++] = outValue<T>(q[j]);
        }
    }
    return w;
}

// Reads one entity of an ordinary state under the current section, derive and complex settings. It
// returns how many numbers it wrote, by which the callers move their output pointer on to the next
// entity.
template <class T> int64_t readPlain(vis_State* s, int k, T* out)
{
    // Nothing has been stored or laid out yet, so there are no arrays to read. The entity yields
    // as many zeros as vis_StateDataNum promises.
    if (s->maxdatasize == 0)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
        for (int i = 0; i < ndat; i++)
            out[i] = 0;
        return ndat;
    }
    int64_t start = entStart(s, k);
    // This counts the points of all sections together; it is cut down to a single section below if
    // one is selected.
    int64_t points = s->nval > 0 ? (entEnd(s, k) - start) / s->nval : 0;
    if (s->sectioned && s->nsecs)
    {
        const int ns = s->nsecs[k];
        // An element without sections has no numbers. Leaving here also keeps the division by ns
        // below from meeting a zero.
        if (ns <= 0)
            return 0;
        if (s->section != 0)
        {
            const int sel = s->section == -2 ? ns : s->section;
            /* an element without the selected section hands over nothing,
               as vis_StateDataNum counts it */
            if (sel > ns)
                return 0;
            // Sections lie one after another in equal shares. With 6 values, 4 points and 3
            // sections, points goes from 12 to 4, and section 2 starts 4 * 6 * 1 = 24 numbers in.
            points /= ns;
            start += points * s->nval * (sel - 1);
        }
    }
    const int mode = s->complexmode;
    if (mode != 1 && mode != 3 && mode != 5 && (s->complex || !deriving(s)))
        return 0;
    if (!deriving(s))
    {
        if (s->precision == 4)
            return copyNumbers(s, s->reald, s->imagd, start, points * s->nval, out);
        return copyNumbers(s, s->realf, s->imagf, start, points * s->nval, out);
    }
    if (s->precision == 4)
        return deriveNumbers(s, s->reald, s->imagd, start, points, out);
    return deriveNumbers(s, s->realf, s->imagf, start, points, out);
}

/* The quantities a viewer asks for most, read in one tight loop over the
   plain layout; the formulas are those of vut_deriveVector and
   vut_deriveTensor, so results do not depend on the path taken. */
template <class T, class A> bool fastRead(const vis_State* s, int nix, const int* ix, const A* re, T* out)
{
    const int d = s->derive;
    if (s->datatype == SYS_TENSOR && d >= 331 && d <= 336)
    {
        // The codes 331 to 336 name the six stored components in order, so the code less 331 is
        // the position within the tensor.
        for (int i = 0; i < nix; i++)
            out[i] = outValue<T>((double)re[(int64_t)ix[i] * 6 + (d - 331)]);
        return true;
    }
    if (s->datatype == SYS_TENSOR && (d == 338 || d == 339 || d == 351))
    {
        // The three quantities share one root and differ in the factor. For a tensor with 100 in
        // the first component and zeros elsewhere the root is sqrt(20000) = 141.42; code 338 gives
        // 100, code 339 gives 47.14 and code 351 gives 66.67.
        const double k = d == 338 ? 0.7071067811865476 : (d == 339 ? 0.3333333333333333 : 0.47140452);
        // With engineering strains the stored shear values are twice the tensor ones, so they are
        // halved before they are squared.
        const double h = s->engstrain ? 0.5 : 1.0;
        for (int i = 0; i < nix; i++)
        {
            const A* t = re + (int64_t)ix[i] * 6;
            const double a = (double)t[0] - (double)t[1], b = (double)t[1] - (double)t[2],
                         c = (double)t[2] - (double)t[0];
            const double x = (double)t[3] * h, y = (double)t[4] * h, z = (double)t[5] * h;
            out[i] = outValue<T>(sqrt(a * a + b * b + c * c + 6.0 * (x * x + y * y + z * z)) * k);
        }
        return true;
    }
    if (s->datatype == SYS_VECTOR && d >= 326 && d <= 329)
    {
        for (int i = 0; i < nix; i++)
        {
            const A* v = re + (int64_t)ix[i] * 3;
            out[i] = outValue<T>(d == 329 ? sqrt((double)v[0] * v[0] + (double)v[1] * v[1] +
                                                 (double)v[2] * v[2])
                                          : (double)v[d - 326]);
        }
        return true;
    }
    return false;
}

// Tells beforehand whether fastPath would serve a read, without reading. The codes listed must
// stay in step with the cases in fastRead.
bool fastReadable(const vis_State* s)
{
    if (isFaceEdge(s) || offsetLayout(s) || s->maxdatasize == 0 || s->complex || !deriving(s))
        return false;
    if (s->precision == 4 ? !s->reald : !s->realf)
        return false;
    const int d = s->derive;
    return (s->datatype == SYS_TENSOR && ((d >= 331 && d <= 336) || d == 338 || d == 339 || d == 351)) ||
           (s->datatype == SYS_VECTOR && d >= 326 && d <= 329);
}

// Tries the tight loops and returns false when they do not apply. Nothing has been written in that
// case, so the caller can start the general read at the same output position.
template <class T> bool fastPath(const vis_State* s, int nix, const int* ix, T* out)
{
    if (isFaceEdge(s) || offsetLayout(s) || s->maxdatasize == 0 || s->complex || !deriving(s))
        return false;
    if (s->precision == 4)
        return s->reald && fastRead(s, nix, ix, s->reald, out);
    return s->realf && fastRead(s, nix, ix, s->realf, out);
}

// One entity by whichever storage the state uses. The return value is again the count of numbers
// written.
int64_t readEntity(vis_State* s, int k, float* out)
{
    if (isFaceEdge(s))
    {
        bool stop = false;
        return faceRead(s, k, out, NULL, "vis_StateData", &stop);
    }
    return readPlain(s, k, out);
}

int64_t readEntitydv(vis_State* s, int k, double* out)
{
    if (isFaceEdge(s))
    {
        bool stop = false;
        return faceRead(s, k, NULL, out, "vis_StateDatadv", &stop);
    }
    return readPlain(s, k, out);
}

// Part 0 is the real array, part 1 the imaginary one. The array for that part must exist already,
// which layout() has seen to for the current mode.
template <class T> void putValue(vis_State* s, int64_t i, int part, T v)
{
    if (s->precision == 4)
        (part ? s->imagd : s->reald)[i] = (double)v;
    else
        (part ? s->imagf : s->realf)[i] = narrow((double)v);
}

// Stores all numbers of one entity, over all its points and sections. values must hold that many
// numbers, or twice as many in mode 5; a section setting does not shorten a store. The layout is
// made on the way if this is the first store.
template <class T> void store(vis_State* s, int id, const T* values, const char* name)
{
    if (id < 1 || id > s->nument)
    {
        fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (isFaceEdge(s))
    {
        int code = layout(s);
        if (code)
        {
            fail(s, name, code, code == SYS_ERROR_NULLOBJECT ? "GridFun object" : "Malloc state");
            return;
        }
        // The template is used with float and double only, so the size tells them apart. The cast
        // is needed because both branches are compiled for both types.
        if (sizeof(T) == sizeof(float))
            faceStore(s, id, (const float*)(const void*)values, NULL);
        else
            faceStore(s, id, NULL, (const double*)(const void*)values);
        return;
    }
    int code = layout(s);
    if (code)
    {
        fail(s, name, code, code == SYS_ERROR_NULLOBJECT ? "GridFun object" : "Malloc state");
        return;
    }
    const int mode = s->complexmode;
    if (mode != 1 && mode != 3 && mode != 5)
        return;
    unsigned char* flags = NULL;
    // Flags that can be written are obtained before any value changes: if memory runs out, the
    // entity keeps its old values and its old flag. An entity already marked needs none.
    if (!s->dataflag[id] && !(flags = changeFlags(s, name)))
        return;
    const int64_t o = entStart(s, id), c = entEnd(s, id) - o;
    for (int64_t i = 0; i < c; i++)
    {
        if (mode == 5)
        {
            // The input alternates real and imaginary numbers, which go to separate arrays at the
            // same position. For value i = 2 they are input numbers 4 and 5.
            putValue(s, o + i, 0, values[2 * i]);
            putValue(s, o + i, 1, values[2 * i + 1]);
        }
        else
            putValue(s, o + i, mode == 3, values[i]);
    }
    if (flags)
        flags[id] = 1;
}

/* Copies total values with the rule of narrow() (the two agree on every
   float but signalling NaNs, which a flat copy keeps as they are), unless
   some value has the bits of an integer -1: then it stops early, having
   stored a part, and returns false. The look and the copy are one pass, so
   the values cross memory once. */
bool copyFlat(float* to, const float* from, int64_t total, float tiny)
{
    int64_t i = 0;
#if defined(__SSE2__)
    // The vector loop needs a full group of eight, as its last step moves back to total - 8. For
    // 10 values the groups start at 0 and at 2.
    if (total >= 8)
    {
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 limit = _mm_set1_ps(tiny);
        // The marker's bits form a NaN when seen as a float, and a NaN equals nothing, so the
        // search has to compare integers.
        const __m128i marker = _mm_set1_epi32(-1);
        for (;; i += 8)
        {
            /* the last group ends at the end, overlapping the one before:
               those values are looked at and stored twice, alike */
            if (i + 8 > total)
                i = total - 8;
            __m128 a = _mm_loadu_ps(from + i), b = _mm_loadu_ps(from + i + 4);
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi32(_mm_castps_si128(a), marker),
                                             _mm_cmpeq_epi32(_mm_castps_si128(b), marker));
            // The look comes before the stores, so a group with a marker leaves its target as it
            // was, though earlier groups are already written.
            if (_mm_movemask_epi8(hit))
                return false;
            // The mask is set where the size is at most the limit, and those values become zero. A
            // NaN compares false and passes through.
            a = _mm_andnot_ps(_mm_cmple_ps(_mm_and_ps(a, magnitude), limit), a);
            b = _mm_andnot_ps(_mm_cmple_ps(_mm_and_ps(b, magnitude), limit), b);
            _mm_storeu_ps(to + i, a);
            _mm_storeu_ps(to + i + 4, b);
            if (i + 8 >= total)
                return true;
        }
    }
#endif
    // Serves fewer than eight values, and all values on builds without SSE2. memcpy gives the bits
    // without breaking the aliasing rules.
    for (; i < total; i++)
    {
        uint32_t bits;
        memcpy(&bits, from + i, sizeof bits);
        if (bits == 0xffffffffu)
            return false;
        to[i] = fabsf(from[i]) <= tiny ? 0.0f : from[i];
    }
    return true;
}

#if defined(VIS_STATE_AVX2)
/* copyFlat with sixteen values a step, where the processor has AVX2 */
__attribute__((target("avx2"))) bool copyFlatAvx2(float* to, const float* from, int64_t total,
                                                  float tiny)
{
    // Below sixteen values the last group would start before the array, so short runs go to the
    // narrower version.
    if (total < 16)
        return copyFlat(to, from, total, tiny);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 limit = _mm256_set1_ps(tiny);
    const __m256i marker = _mm256_set1_epi32(-1);
    for (int64_t i = 0;; i += 16)
    {
        if (i + 16 > total)
            i = total - 16;
        __m256 a = _mm256_loadu_ps(from + i), b = _mm256_loadu_ps(from + i + 8);
        const __m256i hit =
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_castps_si256(a), marker),
                            _mm256_cmpeq_epi32(_mm256_castps_si256(b), marker));
        if (!_mm256_testz_si256(hit, hit))
            return false;
        a = _mm256_andnot_ps(_mm256_cmp_ps(_mm256_and_ps(a, magnitude), limit, _CMP_LE_OQ), a);
        b = _mm256_andnot_ps(_mm256_cmp_ps(_mm256_and_ps(b, magnitude), limit, _CMP_LE_OQ), b);
        _mm256_storeu_ps(to + i, a);
        _mm256_storeu_ps(to + i + 8, b);
        if (i + 16 >= total)
            return true;
    }
}
#endif

// When set, flatCopier() passes over the AVX2 version, so both builds of the copy can be run on
// one machine.
bool baselineCopies = false;

void keepBaselineCopies(bool on)
{
    baselineCopies = on;
}

using FlatCopy = bool (*)(float*, const float*, int64_t, float);

/* The build is chosen at the call, not by the loader (a loader-time
   resolver runs before the library's calls are bound). */
FlatCopy flatCopier()
{
#if defined(VIS_STATE_AVX2)
    // The processor is asked once, at the first call; the switch for the baseline version is
    // looked at every time.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && !baselineCopies)
        return copyFlatAvx2;
#endif
    return copyFlat;
}

/* Real values of a plain layout, entity after entity, straight into the
   storage: what store() does for each, without its checks per entity (the
   caller made them once). An entity whose first value has the bits of an
   integer -1 is skipped. */
/* the cases storeRun serves */
bool runnable(const vis_State* s)
{
    return !isFaceEdge(s) && !offsetLayout(s) && s->complexmode == 1 && s->nval > 0 &&
           s->dataflag;
}

/* ordered: the caller found ids to be 1..n (or n 0); fresh: the float array
   was just made and not cleared, so every value the run does not store is
   cleared here */
bool storeRun(vis_State* s, int n, const int* ids, const float* values, int ordered, bool fresh,
              const char* name)
{
    // False means that nothing was stored and the caller must go entity by entity. True means that
    // the run is dealt with, even if it ended early for lack of memory, which is then recorded in
    // ierr.
    if (!runnable(s))
        return false;
    const int count = n ? n : s->nument;
    const int nval = s->nval;
    float* rf = s->precision == 4 ? NULL : s->realf;
    double* rd = s->precision == 4 ? s->reald : NULL;
    if (!rf && !rd)
        return false;
    /* ids 1, 2, ... n in order name the first n entities just as no ids
       name them all: the same flat copy serves */
    bool inOrder = !n;
    if (n && rf)
    {
        // 1 and 0 are what the caller found out about the ids; a negative value means that it did
        // not look, and the ids are compared here.
        if (ordered >= 0)
            inOrder = ordered != 0;
        else
        {
            inOrder = true;
            for (int i = 0; i < n && inOrder; i++)
                inOrder = ids[i] == i + 1;
        }
    }
    // An array that was not cleared can only be taken on when every block is sure to be written,
    // which holds for the ordered float run. Otherwise the caller clears it.
    if (fresh && (!inOrder || !rf))
        return false;
    if (fresh)
    {
        /* entity 0 and those after the run hold no values */
        memset(rf, 0, sizeof(float) * (size_t)nval);
        // With 3 values, 10 entities stored and 12 in the state, the run ends at number 33 of 39,
        // and the last 6 are cleared here.
        const int64_t end = (int64_t)(count + 1) * nval;
        if (s->total > end)
            memset(rf + end, 0, sizeof(float) * (size_t)(s->total - end));
    }
    /* flags all set stay so whatever the run stores */
    const bool allSet = flagsAllSet(s);
    if (inOrder && rf)
    {
        /* every entity in order, a chunk at a time: a chunk without a value
           that has the marker's bits is copied flat; a chunk with one is
           stored again from its start entity by entity, so what it holds
           never depends on where in it the look stopped */
        static const float tiny = [] {
            /* the largest float that narrow() turns into 0 */
            float f = (float)1e-37;
            // Rounding 1e-37 to float may land above it. The next float below is then taken, as
            // otherwise the flat copy would clear a value that narrow() keeps.
            return (double)f > 1e-37 ? nextafterf(f, 0.0f) : f;
        }();
        // About a thousand values per chunk, in whole entities: 6 values each make 170 entities or
        // 1020 values. Larger entities go one at a time. Small chunks limit what has to be stored
        // twice when a marker turns up.
        const int chunk = nval < 1024 ? 1024 / nval : 1;
        /* the flags of flat chunks are set in one stretch, when a marked
           chunk or the end is reached; a run of every entity without a
           marked one sets them all, which the shared flags say */
        unsigned char* flags = NULL;
        int flat0 = 0;
        const FlatCopy copy = flatCopier();
        for (int i0 = 0; i0 < count; i0 += chunk)
        {
            const int i1 = count - i0 > chunk ? i0 + chunk : count;
            const int64_t total = (int64_t)(i1 - i0) * nval;
            // The target is one block further on than the source, as the input starts with entity
            // 1 while the array starts with the unused entity 0.
            if (copy(rf + (int64_t)(i0 + 1) * nval, values + (int64_t)i0 * nval, total, tiny))
                continue;
            // The first marked chunk means that the flags may differ between entities, so flags of
            // the state's own are fetched now and kept for the rest of the run.
            if (!allSet && !flags && !(flags = changeFlags(s, name)))
                return true;
            // Catches up on the flat chunks since the last marked one. With chunks of 1024
            // entities and the third one marked, flags 1 to 2048 are set here, and the next
            // stretch begins after entity 3072.
            if (flags)
                memset(flags + 1 + flat0, 1, (size_t)(i0 - flat0));
            flat0 = i1;
            for (int i = i0; i < i1; i++)
            {
                const float* v = values + (int64_t)i * nval;
                uint32_t bits;
                memcpy(&bits, v, sizeof bits);
                const int64_t o = (int64_t)(i + 1) * nval;
                // A marked entity keeps its earlier values and flag. In a fresh array there are no
                // earlier values, so its block is cleared.
                if (bits == 0xffffffffu)
                {
                    /* the copy may have stored part of the chunk already */
                    if (fresh)
                        memset(rf + o, 0, sizeof(float) * (size_t)nval);
                    continue;
                }
                for (int j = 0; j < nval; j++)
                    rf[o + j] = narrow((double)v[j]);
                if (flags)
                    flags[i + 1] = 1;
            }
        }
        if (allSet)
            return true;
        // No chunk was marked and the run covered the whole state, so the shared all-ones array
        // says it all and no flag is written.
        if (!flags && count == s->nument)
        {
            if (!shareFlags(s, 1))
                fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
            return true;
        }
        if (!flags && !(flags = changeFlags(s, name)))
            return true;
        // The stretch of flat chunks after the last marked one, up to the end of the run. If the
        // last chunk was itself marked, its length is 0.
        memset(flags + 1 + flat0, 1, (size_t)(count - flat0));
        return true;
    }
    unsigned char* flags = NULL;
    if (!allSet && !(flags = changeFlags(s, name)))
        return true;
    // The general order: ids in any sequence, or values kept as doubles. The position in the input
    // follows i, the position in the array follows the id.
    for (int i = 0; i < count; i++)
    {
        const int k = n ? ids[i] : i + 1;
        const float* v = values + (int64_t)i * nval;
        uint32_t bits;
        memcpy(&bits, v, sizeof bits);
        if (bits == 0xffffffffu)
            continue;
        const int64_t o = (int64_t)k * nval;
        // Doubles are stored as they come; only the float array goes through narrow().
        if (rf)
            for (int j = 0; j < nval; j++)
                rf[o + j] = narrow((double)v[j]);
        else
            for (int j = 0; j < nval; j++)
                rd[o + j] = v[j];
        if (flags)
            flags[k] = 1;
    }
    return true;
}

// Stores doubles from records that lie stride bytes apart, the first one belonging to entity
// first. False means the state is of a kind not served here and nothing has happened; true with
// ierr set means that it failed. The caller must keep first and count within the state.
bool storeRecordBytes(vis_State* s, int first, int count, const char* src, size_t stride,
                      int per, const char* name)
{
    if (isFaceEdge(s) || s->complexmode != 1 || per < 0)
        return false;
    const int code = layout(s);
    if (code)
    {
        fail(s, name, code, code == SYS_ERROR_NULLOBJECT ? "GridFun object" : "Malloc state");
        return true;
    }
    /* records of every entity set every flag */
    unsigned char* flags = NULL;
    // A full set of records can use the shared all-ones flags. A partial one needs private flags,
    // unless all are set already; then flags stays NULL and the loops leave them alone. All this
    // is settled before a value is stored.
    if (first == 1 && count == s->nument ? !shareFlags(s, 1)
                                         : !flagsAllSet(s) && !(flags = ownFlags(s)))
    {
        fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
        return true;
    }
    /* the usual case: one point per entity, as many values as a record
       holds, kept in single precision; the same stores without a test per
       value */
    if (!s->offsets && !s->offsets64 && per == s->nval && s->precision != 4 && s->realf)
    {
        float* rf = s->realf;
        const int nval = s->nval;
        for (int k = first; k < first + count; k++)
        {
            const char* v = src + (size_t)(k - first) * stride;
            float* to = rf + (int64_t)k * nval;
            for (int j = 0; j < nval; j++)
            {
                double x;
                // The records are bytes at any address, so a double is copied out instead of being
                // read through a pointer that might be misaligned.
                memcpy(&x, v + 8 * (size_t)j, sizeof x);
                to[j] = narrowQuick(x);
            }
        }
        if (flags)
            memset(flags + first, 1, (size_t)count);
        return true;
    }
    for (int k = first; k < first + count; k++)
    {
        const char* v = src + (size_t)(k - first) * stride;
        const int64_t o = entStart(s, k), c = entEnd(s, k) - o;
        for (int64_t i = 0; i < c; i++)
        {
            /* a record shorter than the entity leaves zeros, as the single
               store of a zero-filled record does */
            double x = 0.0;
            // Numbers past the entity's length are not looked at, while missing ones become 0. A
            // record of 6 values for an entity of 24 fills the first 6 and sets the other 18 to
            // zero.
            if (i < per)
                memcpy(&x, v + 8 * (size_t)i, sizeof x);
            if (s->precision == 4)
                s->reald[o + i] = x;
            else
                s->realf[o + i] = narrow(x);
        }
        if (flags)
            flags[k] = 1;
    }
    return true;
}

// The case of records packed without gaps, from entity 1 to the last. A negative per is passed on
// as it is, so that the function below refuses it.
bool storeRecords(vis_State* s, const double* values, int per, const char* name)
{
    return storeRecordBytes(s, 1, s->nument, (const char*)values,
                            sizeof(double) * (size_t)(per > 0 ? per : 0), per, name);
}

// Guards the list reads: an empty list or an index outside 1 to nument stops the whole call before
// any output is written. Only the first bad index is reported.
bool listOk(vis_State* s, int nix, const int* ix, const char* name)
{
    if (nix < 1)
    {
        report(name, SYS_ERROR_VALUE, "nix= %d", nix);
        return false;
    }
    /* the range first, in a loop the compiler vectorises; the culprit only
       when there is one */
    int lo = ix[0], hi = ix[0];
    for (int i = 1; i < nix; i++)
    {
        lo = ix[i] < lo ? ix[i] : lo;
        hi = ix[i] > hi ? ix[i] : hi;
    }
    if (lo >= 1 && hi <= s->nument)
        return true;
    for (int i = 0; i < nix; i++)
        if (ix[i] < 1 || ix[i] > s->nument)
        {
            report(name, SYS_ERROR_VALUE, "ix[%d]= %d", i, ix[i]);
            break;
        }
    return false;
}

// Section and layer data belong to elements only; their setters ask here first and leave on false,
// with the failure already recorded.
bool elementOnly(vis_State* s, const char* name)
{
    if (s->parenttype == SYS_ELEM)
        return true;
    fail(s, name, SYS_ERROR_OPERATION, "Section specified for non-element state");
    return false;
}

// Makes the array at first use and leaves an existing one as it is. The start value should be what
// readers assume without the array, 1 for sections and 0 for layer positions, so that making it
// changes no answer.
bool makeIntArray(vis_State* s, int** a, int value)
{
    if (*a)
        return true;
    *a = (int*)zeroed((int64_t)s->nument + 1, sizeof(int));
    if (!*a)
        return false;
    for (int k = 0; k <= s->nument; k++)
        (*a)[k] = value;
    return true;
}

// Explicit layer lists are rare, so their container is made when the first list arrives. It gets
// nument + 1 slots, so that ids index it directly.
bool makeLayers(vis_State* s)
{
    if (s->layers)
        return true;
    s->layers = vsy_CVectBegin();
    if (!s->layers)
        return false;
    vsy_CVectDef(s->layers, s->nument + 1);
    return true;
}
} // namespace vis_stateimpl

/* ---- life cycle ---- */

vis_State* vis_StateBegin(void)
{
    // The result is not tested here, as vis_StateInit reports a NULL; the caller gets the NULL
    // back.
    vis_State* s = (vis_State*)vut_mallocMem(sizeof(vis_State));
    vis_StateInit(s);
    return s;
}

// Meant for raw memory: the memset drops every pointer without freeing it, so a state in use must
// go through vis_StateTerm first.
void vis_StateInit(vis_State* s)
{
    if (!s)
    {
        vut_reportError("State", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(s, 0, sizeof *s);
    // The nonzero defaults: single precision, real values only, the first section, and no derived
    // quantity.
    s->precision = 2;
    s->nrc = 1;
    s->complexmode = 1;
    s->nstore = 1;
    s->section = 1;
    s->derive = -1;
    s->iparam6 = 8;
    s->iparam7 = 8;
    s->iparam18 = 19;
    s->iparam5 = 1;
    s->iparam16 = 13;
    s->gparam[0] = 0.0f;
    s->gparam[1] = 1.0f;
}

// Frees what the state itself made. The grid, the other objects and the hash tables set from
// outside are not freed, and their pointers stay. Before the state holds values again it needs
// vis_StateDef.
void vis_StateTerm(vis_State* s)
{
    vis_stateimpl::freeArrays(s);
    if (s->elemdat)
        vis_ElemDatEnd(s->elemdat);
    if (s->workelemdat)
        vis_ElemDatEnd(s->workelemdat);
    if (s->group)
        vis_GroupEnd(s->group);
    if (s->layers)
        vsy_CVectEnd(s->layers);
    s->elemdat = NULL;
    s->workelemdat = NULL;
    s->group = NULL;
    s->layers = NULL;
    s->bigoffsets = 0;
    s->total = 0;
    s->maxdatasize = 0;
}

void vis_StateEnd(vis_State* s)
{
    if (!s)
        return;
    vis_StateTerm(s);
    vut_freeMem(s);
}

// Reading the code also clears it, so a failure is told once.
int vis_StateError(vis_State* s)
{
    const int e = s->ierr;
    s->ierr = 0;
    return e;
}

// Gives the state its shape and empties it. All arguments are checked before the old content is
// released, so a refused call leaves the state as it was. Precision, section setting and attached
// objects outlast the call, while derive and complex mode are reset.
void vis_StateDef(vis_State* s, int nument, int parenttype, int childtype, int datatype)
{
    const char* name = "vis_StateDef";
    if (nument < 1)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "nument= %d", nument);
        return;
    }
    bool pairOk = false;
    // Which child types go with which parent: none for nodes, particles and modes, also 1 for
    // edges and faces, and integration points for elements alone.
    switch (parenttype)
    {
    case SYS_NODE:
    case SYS_PARTICLE:
    case SYS_MODE:
        pairOk = childtype == 0;
        break;
    case SYS_EDGE:
    case SYS_FACE:
        pairOk = childtype == 0 || childtype == 1;
        break;
    case SYS_ELEM:
        pairOk = childtype == 0 || childtype == 1 || childtype == SYS_INTPNT;
        break;
    default:
        break;
    }
    if (!pairOk)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "parenttype= %d, childtype= %d", parenttype,
                            childtype);
        return;
    }
    if (!(datatype == 0 || datatype == 1 || datatype == 2 || datatype == 3 || datatype == 5 ||
          datatype == 9 || (datatype >= 11 && datatype <= 266)))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "datatype= %d", datatype);
        return;
    }
    // This also drops the flags, which must happen while the old number of entities is still in
    // force.
    vis_StateTerm(s);
    s->nument = nument;
    s->parenttype = parenttype;
    s->childtype = childtype;
    s->datatype = datatype;
    s->sectioned = 0;
    s->derive = datatype;
    s->derivetype = datatype;
    s->nval = vis_stateimpl::valuesPerPoint(datatype);
    s->nderive = s->nval;
    s->engstrain = s->magphase = s->intdata = 0;
    s->nrc = 1;
    s->complexmode = 1;
    s->complex = 0;
    s->nstore = 1;
    s->systemtype = parenttype;
    s->maxchild = 1;
    // Marks the layout as not made, so section counts may be set from here on until the first
    // store, clear or alloc.
    s->maxdatasize = 0;
    s->maxsecs = 0;
    if (!vis_stateimpl::shareFlags(s, 0))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
        return;
    }
    if (vis_stateimpl::isFaceEdge(s))
    {
        s->elemdat = vis_ElemDatBegin();
        s->group = vis_GroupBegin();
        if (!s->elemdat || !s->group)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
            return;
        }
        // The precision is passed on at this point only. A later vis_StatePre changes the state's
        // own field but does not reach elemdat.
        vis_ElemDatPre(s->elemdat, s->precision);
        vis_ElemDatDef(s->elemdat, nument, parenttype, childtype, datatype);
        // A grid set before the definition is handed on here; one set afterwards is passed on by
        // vis_StateSetObject.
        if (s->gridfun)
            vis_ElemDatSetObject(s->elemdat, VIS_GRIDFUN, s->gridfun);
        vis_GroupDef(s->group, nument, SYS_ELEM, parenttype);
    }
}

void vis_StateInq(vis_State* s, int* nument, int* parenttype, int* childtype, int* datatype)
{
    *nument = s->nument;
    *parenttype = s->parenttype;
    *childtype = s->childtype;
    *datatype = s->datatype;
}

// Arguments of 0 for the counts and types are not checked. ierr is written only on a mismatch, so
// the caller must set it to 0 beforehand.
void vis_StateCheck(vis_State* s, int nument, int parenttype, int childtype, int datatype,
                    int* ierr)
{
    if (!s)
    {
        *ierr = SYS_ERROR_NULLOBJECT;
        return;
    }
    if ((nument && nument != s->nument) || (parenttype && parenttype != s->parenttype) ||
        (childtype && childtype != s->childtype))
    {
        *ierr = SYS_ERROR_VALUE;
        return;
    }
    int want = -1;
    switch (datatype)
    {
    case 0:
        want = 1;
        break;
    case 1:
        want = 3;
        break;
    case 2:
        want = 6;
        break;
    case 3:
        want = 9;
        break;
    case 5:
        want = 8;
        break;
    case 9:
        want = 6;
        break;
    default:
        break;
    }
    // The type is judged by the number of values a read returns per point, with the derive setting
    // applied. Types 2 and 9 both ask for 6 and so cannot be told apart here, and types outside
    // the list pass.
    if (want >= 0 && s->nderive != want)
        *ierr = SYS_ERROR_VALUE;
}

/* ---- settings ---- */

void vis_StatePre(vis_State* s, int ipre)
{
    if (ipre != 2 && ipre != 4)
    {
        vis_stateimpl::fail(s, "vis_StatePre", SYS_ERROR_VALUE, "ipre= %d", ipre);
        return;
    }
    s->precision = ipre;
}

void vis_StateGetPre(vis_State* s, int* ipre)
{
    *ipre = s->precision;
}

// The pointers are kept and not owned, so each object has to live as long as the state uses it.
// Setting a new one frees nothing.
void vis_StateSetObject(vis_State* s, int objecttype, void* object)
{
    switch (objecttype)
    {
    case VIS_GRIDFUN:
        s->gridfun = (vis_GridFun*)object;
        if (s->elemdat)
            vis_ElemDatSetObject(s->elemdat, VIS_GRIDFUN, object);
        break;
    case 2090:
        s->dircos = (vis_State*)object;
        break;
    case 2091:
        s->rotang = (vis_State*)object;
        break;
    case 2110:
        s->idtran = (vis_IdTran*)object;
        break;
    case 2580:
        s->obj2580 = object;
        break;
    default:
        vis_stateimpl::fail(s, "vis_StateSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                            objecttype);
        break;
    }
}

void vis_StateGetObject(vis_State* s, int objecttype, void** object)
{
    switch (objecttype)
    {
    case VIS_GRIDFUN:
        *object = s->gridfun;
        break;
    case 2090:
        *object = s->dircos;
        break;
    case 2091:
        *object = s->rotang;
        break;
    case 2110:
        *object = s->idtran;
        break;
    case 2580:
        *object = s->obj2580;
        break;
    default:
        vis_stateimpl::fail(s, "vis_StateGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                            objecttype);
        break;
    }
}

void vis_StateSetHashTable(vis_State* s, int type, vsy_HashTable* table)
{
    if (type == 2100)
        s->csyshash = table;
    else if (type == 2540)
        s->elemdathash = table;
    else
        vis_stateimpl::fail(s, "vis_StateSetHashTable", SYS_ERROR_OBJECTTYPE, "type= %d", type);
}

void vis_StateGetHashTable(vis_State* s, int type, vsy_HashTable** table)
{
    if (type == 2100)
        *table = s->csyshash;
    else if (type == 2540)
        *table = s->elemdathash;
    else
        vis_stateimpl::fail(s, "vis_StateSetHashTable", SYS_ERROR_OBJECTTYPE, "type= %d", type);
}

// The switch picks the field and judges the value, and the field is written only at the very end.
// A refused type or value therefore leaves the earlier setting in place.
void vis_StateSetParami(vis_State* s, int type, int iparam)
{
    const char* name = "vis_StateSetParami";
    int* slot = NULL;
    bool ok = true;
    switch (type)
    {
    case 2:
        slot = &s->iparam2;
        break;
    case 3:
        slot = &s->iparam3;
        break;
    case 4:
        slot = &s->iparam4;
        break;
    case 5:
        slot = &s->iparam5;
        break;
    case 15:
        slot = &s->iparam15;
        break;
    case 17:
        slot = &s->iparam17;
        break;
    case 6:
        slot = &s->iparam6;
        ok = iparam >= 8 && iparam <= 13;
        break;
    case 7:
        slot = &s->iparam7;
        ok = iparam == 1 || (iparam >= 8 && iparam <= 12) || iparam == 14;
        break;
    case 16:
        slot = &s->iparam16;
        if (iparam < 9 || iparam > 25)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "iparam= %d", iparam);
            return;
        }
        break;
    case 18:
        slot = &s->iparam18;
        ok = iparam == 19 || iparam == 20;
        break;
    default:
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (!ok)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "iparam= %d", iparam);
        return;
    }
    *slot = iparam;
}

// Selects which part later stores and reads deal with. To fill a state in two passes, store in
// mode 1, switch to 3 and store again; mode 5 then returns both parts.
void vis_StateSetComplexMode(vis_State* s, int complexmode)
{
    if (complexmode == SYS_COMPLEX_MAGNITUDEPHASE)
    {
        vis_stateimpl::fail(s, "vis_StateSetComplexMode", SYS_ERROR_ENUM, "complexmode= %d",
                            complexmode);
        return;
    }
    s->complexmode = complexmode;
    if (s->elemdat)
        vis_ElemDatSetComplexMode(s->elemdat, complexmode);
    // Once set, complex stays set when the mode goes back to 1, as the state may still hold an
    // imaginary part. Only vis_StateDef and vis_StateInit reset it.
    if (complexmode == 3 || complexmode == 5)
    {
        s->complex = 1;
        s->nstore = 2;
    }
    // Numbers per value in a read: two for the pairs of mode 5, otherwise one. vis_StateDataNum
    // multiplies by it.
    s->nrc = complexmode == 5 ? 2 : 1;
}

void vis_StateGetComplexMode(vis_State* s, int* complexmode)
{
    *complexmode = s->complexmode;
}

void vis_StateGetComplex(vis_State* s, int* complex)
{
    *complex = s->complex;
}

// Positive numbers select one section, 0 all of them and -2 the last one; -1 is turned into 1. The
// setting affects reads and status queries, not stores.
void vis_StateSetSection(vis_State* s, int section)
{
    if (section < -2)
    {
        vis_stateimpl::fail(s, "vis_StateSetSection", SYS_ERROR_VALUE, "section= %d", section);
        return;
    }
    s->section = section == -1 ? 1 : section;
}

void vis_StateGetSection(vis_State* s, int* section)
{
    *section = s->section;
}

void vis_StateSetSystem(vis_State* s, int system)
{
    if (system < 0 || system > 3)
    {
        vis_stateimpl::fail(s, "vis_StateSetSystem", SYS_ERROR_ENUM, "system= %d", system);
        return;
    }
    s->system = system;
}

void vis_StateGetSystem(vis_State* s, int* system)
{
    *system = s->system;
}

void vis_StateSetSystemType(vis_State* s, int systemtype)
{
    const char* name = "vis_StateSetSystemType";
    if (systemtype != 1 && systemtype != 4)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "systemtype= %d", systemtype);
        return;
    }
    // Two combinations make no sense and are refused: type 1 for whole-element results without
    // child points, and type 4 for nodal states.
    if ((systemtype == 1 && s->parenttype == SYS_ELEM && s->childtype == 0) ||
        (systemtype == 4 && s->parenttype == SYS_NODE))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "systemtype= %d", systemtype);
        return;
    }
    s->systemtype = systemtype;
}

void vis_StateGetSystemType(vis_State* s, int* systemtype)
{
    *systemtype = s->systemtype;
}

// Takes effect when tensor quantities are derived, not when values are stored, so it can be
// changed between reads.
void vis_StateSetEngStrain(vis_State* s, int flag)
{
    s->engstrain = flag;
}
void vis_StateGetEngStrain(vis_State* s, int* flag)
{
    *flag = s->engstrain;
}
void vis_StateSetMagPhase(vis_State* s, int flag)
{
    s->magphase = flag;
}
void vis_StateGetMagPhase(vis_State* s, int* flag)
{
    *flag = s->magphase;
}
void vis_StateSetIntData(vis_State* s, int flag)
{
    s->intdata = flag;
}
void vis_StateGetIntData(vis_State* s, int* flag)
{
    *flag = s->intdata;
}
void vis_StateSetRotInterp(vis_State* s, int flag)
{
    s->rotinterp = flag;
}
void vis_StateGetRotInterp(vis_State* s, int* flag)
{
    *flag = s->rotinterp;
}

/* ---- derived quantities ---- */

namespace vis_stateimpl
{
/* data type a derive code applies to, its values per point and its result
   type; false for codes outside the table */
bool deriveEntry(int derive, int datatype, int* need, int* num, int* type)
{
    *num = 1;
    *type = SYS_SCALAR;
    // The codes fall into ranges by the type they read. Codes 326 to 329 suit both vectors and
    // six-component data, and the caller translates them for the latter. For a general type, code
    // 424 is component 3 and so needs a type of at least 14; otherwise need is -2, which matches
    // no data type.
    if (derive >= 326 && derive <= 329)
        *need = datatype == SYS_SIXDOF ? SYS_SIXDOF : SYS_VECTOR;
    else if (derive >= 331 && derive <= 351)
        *need = SYS_TENSOR;
    else if (derive == 352)
    {
        *need = SYS_TENSOR;
        *num = 3;
        *type = SYS_VECTOR;
    }
    else if (derive == 353)
    {
        *need = SYS_TENSOR;
        *num = 9;
        *type = SYS_GENERALTENSOR;
    }
    else if (derive >= 361 && derive <= 369)
        *need = SYS_GENERALTENSOR;
    else if (derive == 370)
    {
        *need = SYS_GENERALTENSOR;
        *num = 6;
        *type = SYS_TENSOR;
    }
    else if (derive >= 371 && derive <= 373)
    {
        *need = SYS_GENERALTENSOR;
        *num = 3;
        *type = SYS_VECTOR;
    }
    else if ((derive >= 381 && derive <= 388) || (derive >= 391 && derive <= 397) ||
             (derive >= 400 && derive <= 405))
        *need = SYS_ELEMRESULT;
    else if (derive >= 411 && derive <= 418)
        *need = SYS_SIXDOF;
    else if (derive == 419 || derive == 420)
    {
        *need = SYS_SIXDOF;
        *num = 3;
        *type = SYS_VECTOR;
    }
    else if (derive >= 421 && derive <= 676)
    {
        /* a component of a general type: only the types that have it */
        const int k = derive - 421;
        *need = datatype > 10 && k < datatype - 10 ? datatype : -2;
    }
    else
        return false;
    return true;
}
} // namespace vis_stateimpl

// Chooses what reads return and keeps derive, nderive and derivetype in step, as buffer sizes are
// worked out from them. A refused code changes none of the three.
void vis_StateSetDerive(vis_State* s, int derive)
{
    const char* name = "vis_StateSetDerive";
    if (derive == -1)
    {
        s->derive = -1;
        s->nderive = s->nval;
        s->derivetype = s->datatype;
        return;
    }
    /* every code up to 265 names a data type, so one below -1 is one the
       state does not hold */
    if (derive <= 265)
    {
        if (derive != s->datatype)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Data type mismatch, derive= %d",
                                derive);
            return;
        }
        s->derive = derive;
        s->nderive = s->nval;
        s->derivetype = s->datatype;
        return;
    }
    int need = -2, num = 0, type = 0;
    // The code must exist and apply to the type the state holds; both failures give the same
    // error.
    if (!vis_stateimpl::deriveEntry(derive, s->datatype, &need, &num, &type) ||
        need != s->datatype)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "derive= %d", derive);
        return;
    }
    // Six-component data has codes of its own for the same quantities: 326 becomes 411, 328
    // becomes 413 and 329 becomes 417. vis_StateGetDerive returns the translated code.
    if (s->datatype == SYS_SIXDOF && derive >= 326 && derive <= 329)
        derive = derive == 329 ? 417 : derive - 326 + 411;
    s->derive = derive;
    s->nderive = num;
    s->derivetype = type;
}

void vis_StateGetDerive(vis_State* s, int* derive)
{
    *derive = s->derive;
}

void vis_StateGetDeriveNum(vis_State* s, int* nderive)
{
    *nderive = s->nderive;
}

void vis_StateGetDeriveType(vis_State* s, int* derivetype)
{
    *derivetype = s->derivetype;
}

// Passes one point on to the derive routine for the state's data type. values points to the first
// point of the block and point counts from there. result needs room for 9 numbers, the longest
// result; types without a routine leave it unchanged.
void vis_StateDeriveValues(vis_State* s, int precision, const void* values, int point,
                           double* result)
{
    switch (s->datatype)
    {
    case SYS_VECTOR:
        vut_deriveVector(precision, values, s->derive, point, result);
        break;
    case SYS_TENSOR:
        vut_deriveTensor(precision, values, s->derive, s->engstrain, point, result);
        break;
    case SYS_GENERALTENSOR:
        vut_deriveGeneralTensor(precision, values, s->derive, point, result);
        break;
    case SYS_ELEMRESULT:
        vut_deriveElemRes(precision, values, s->derive, point, result);
        break;
    case SYS_SIXDOF:
        vut_deriveSixDof(precision, values, s->derive, point, result);
        break;
    default:
        if (s->datatype > 10)
            vut_deriveScalars(precision, s->nval, values, s->derive, point, result);
        break;
    }
}

/* ---- storage ---- */

void vis_StateAlloc(vis_State* s)
{
    const int code = vis_stateimpl::layout(s);
    if (code)
        vis_stateimpl::fail(s, "vis_StateAlloc", code,
                            code == SYS_ERROR_NULLOBJECT ? "GridFun object" : "Malloc state");
}

void vis_StateClear(vis_State* s)
{
    vis_stateimpl::clearState(s, false);
}

namespace vis_stateimpl
{
// Empties all entities: flags to 0, arrays to zero. With realFilled the caller promises to write
// the whole real float array itself if it is newly made; one that existed before is cleared as
// usual.
void clearState(vis_State* s, bool realFilled)
{
    const char* name = "vis_StateClear";
    if (s->nument == 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "No entities defined");
        return;
    }
    if ((s->childtype != 0 || vis_stateimpl::isFaceEdge(s)) && !s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    // Compares the entity count with the grid before a large allocation is made. Particles and
    // modes have no count in the grid and are passed over.
    if (s->gridfun && s->parenttype != SYS_PARTICLE && s->parenttype != SYS_MODE)
    {
        int n = 0;
        vis_GridFunNumber(s->gridfun, s->parenttype == SYS_NODE ? SYS_NODE : SYS_ELEM, &n);
        if (n != s->nument)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Entity number mismatch");
            return;
        }
    }
    if (!vis_stateimpl::shareFlags(s, 0))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
        return;
    }
    /* arrays the layout makes now come cleared: only those held before
       are cleared again */
    const bool had[4] = {s->realf != NULL, s->imagf != NULL, s->reald != NULL, s->imagd != NULL};
    const int code = vis_stateimpl::layoutFor(s, realFilled);
    if (code)
    {
        vis_stateimpl::fail(s, name, code, "Malloc state");
        return;
    }
    if (vis_stateimpl::isFaceEdge(s))
    {
        vis_ElemDatClear(s->elemdat);
        return;
    }
    // total covers the block of entity 0 and the spare number as well, so the whole array is
    // cleared.
    const size_t n = (size_t)s->total;
    if (s->realf && had[0])
        memset(s->realf, 0, n * sizeof(float));
    if (s->imagf && had[1])
        memset(s->imagf, 0, n * sizeof(float));
    if (s->reald && had[2])
        memset(s->reald, 0, n * sizeof(double));
    if (s->imagd && had[3])
        memset(s->imagd, 0, n * sizeof(double));
}
} // namespace vis_stateimpl

void vis_StateSetData(vis_State* s, int id, const float* values)
{
    vis_stateimpl::store(s, id, values, "vis_StateSetData");
}

void vis_StateSetDatadv(vis_State* s, int id, const double* values)
{
    vis_stateimpl::store(s, id, values, "vis_StateSetDatadv");
}

// Stores many entities whose values lie back to back. n = 0 means every entity in order, and ids
// is not read then. The ids are checked first, then the layout is made, then storeRun takes the
// run if it can, and the loop at the end does the rest.
void vis_StateSetDataArray(vis_State* s, int n, const int* ids, const float* values)
{
    const char* name = "vis_StateSetDataArray";
    if (n < 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "n= %d", n);
        return;
    }
    /* ids 1..n in order, as a fill of the whole state gives them, lie in
       range when n does: a block at a time without branches (the compiler
       takes several ids at a time in it) tells whether they are so; only
       otherwise is the range looked at, and the culprit only when there
       is one */
    int unordered = 0;
    // The exclusive or is 0 only where the id equals its position plus 1, and the or keeps any
    // difference. Ids 1, 2, 4 leave 4 ^ 3 = 7, so the list is not in order.
    for (int i0 = 0; i0 < n && !unordered; i0 += 4096)
    {
        const int i1 = n - i0 > 4096 ? i0 + 4096 : n;
        for (int i = i0; i < i1; i++)
            unordered |= ids[i] ^ (i + 1);
    }
    // An ordered list is within range when its length is, so this scan is needed only for other
    // lists or ones that are too long. It settles the question before anything is stored.
    if (unordered || n > s->nument)
    {
        int lo = 1, hi = 1;
        for (int i = 0; i < n; i++)
        {
            lo = ids[i] < lo ? ids[i] : lo;
            hi = ids[i] > hi ? ids[i] : hi;
        }
        if (lo < 1 || hi > s->nument)
            for (int i = 0; i < n; i++)
                if (ids[i] < 1 || ids[i] > s->nument)
                {
                    vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "ix[%d]= %d", i, ids[i]);
                    return;
                }
    }
    const bool ordered = unordered == 0;
    /* a new float array that the run fills in order is not cleared first */
    const bool fresh = ordered && !s->realf && s->precision != 4 && vis_stateimpl::runnable(s);
    // With fresh set the new array holds arbitrary bytes from here on, so each path below has to
    // fill or clear it.
    const int code = vis_stateimpl::layoutFor(s, fresh);
    if (code)
    {
        vis_stateimpl::fail(s, name, code, "Malloc state");
        return;
    }
    if (vis_stateimpl::isFaceEdge(s))
        return;
    if (vis_stateimpl::storeRun(s, n, ids, values, ordered ? 1 : 0, fresh && s->realf, name))
        return;
    // The run was refused after the array had been made without clearing, so the clearing is made
    // up for here.
    if (fresh && s->realf)
        memset(s->realf, 0, sizeof(float) * (size_t)(s->total > 0 ? s->total : 1));
    const int count = n ? n : s->nument;
    const int64_t factor = s->complexmode == 5 ? 2 : 1;
    int64_t at = 0;
    for (int i = 0; i < count; i++)
    {
        const int k = n ? ids[i] : i + 1;
        // The length in the input doubles in mode 5: one point of 3 values takes 6 numbers.
        const int64_t len = (vis_stateimpl::entEnd(s, k) - vis_stateimpl::entStart(s, k)) * factor;
        if (len > 0)
        {
            uint32_t bits;
            memcpy(&bits, values + at, sizeof bits);
            /* an integer -1 in place of the first value marks an entity the
               writer had no values for */
            if (bits != 0xffffffffu)
                vis_stateimpl::store(s, k, values + at, name);
        }
        // The position moves on for a marked entity too, since its place in the input is there
        // even though its values are not used.
        at += len;
    }
}

// Sets one entity back to zero and not filled. An entity without data returns at once, and its
// flags stay shared.
void vis_StateClearData(vis_State* s, int id)
{
    const char* name = "vis_StateClearData";
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (!s->dataflag || !s->dataflag[id])
        return;
    /* flags of its own first: short of memory for them, nothing changes */
    unsigned char* flags = vis_stateimpl::changeFlags(s, name);
    if (!flags)
        return;
    int64_t n = 0;
    if (vis_stateimpl::isFaceEdge(s))
    {
        for (int no : vis_stateimpl::flaggedFaces(s, id))
            n += (int64_t)vis_stateimpl::facePoints(s, id, no) * s->nval;
    }
    else
        n = vis_stateimpl::entEnd(s, id) - vis_stateimpl::entStart(s, id);
    // The store expects pairs in mode 5, hence the factor nrc. Only the part or parts of the
    // current mode are zeroed. The extra element keeps the vector from being empty.
    std::vector<float> zeros((size_t)(n * s->nrc) + 1, 0.0f);
    vis_StateSetData(s, id, zeros.data());
    // The flag is cleared last, because the store just made leaves the entity marked as filled.
    s->dataflag[id] = 0;
}

// An entity counts as filled only if the selected section exists in it: with section 3 selected,
// an element of 2 sections gives 0. Settings 0 and -2 look at the flag alone.
void vis_StateDataStat(vis_State* s, int nix, const int* ix, int* flags)
{
    if (!vis_stateimpl::listOk(s, nix, ix, "vis_StateDataStat"))
        return;
    for (int i = 0; i < nix; i++)
    {
        const int k = ix[i];
        int f = s->dataflag ? s->dataflag[k] : 0;
        if (f && s->sectioned && s->nsecs && s->section > 0 && s->nsecs[k] < s->section)
            f = 0;
        flags[i] = f;
    }
}

// For faces and edges the answer comes from the group, which holds one flag for each face or edge
// number no of element id. Elements ignore no, and nodes count as filled throughout.
void vis_StateDataStatElemEnt(vis_State* s, int id, int no, int* flag)
{
    if (s->parenttype == SYS_NODE)
    {
        *flag = 1;
        return;
    }
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::report("vis_StateDataStatElemEnt", SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (s->parenttype == SYS_ELEM)
        *flag = s->dataflag ? s->dataflag[id] : 0;
    else if (vis_stateimpl::isFaceEdge(s))
        *flag = vis_GroupTestEntFlag(s->group, id, no) ? 1 : 0;
    else
        *flag = 1;
}

// Asks vis_StateDataStat entity by entity, so the count follows the section setting as well.
void vis_StateDataStatNum(vis_State* s, int* n)
{
    int count = 0;
    for (int k = 1; k <= s->nument; k++)
    {
        int f = 0;
        vis_StateDataStat(s, 1, &k, &f);
        count += f;
    }
    *n = count;
}

// Tells how many numbers a read of one entity returns, which callers need to size their buffers.
// The outputs are set to 0 first, so a refused call leaves a usable answer. In mode 5 a vector at
// 8 element nodes and one section gives 2 * 3 * 8 * 1 = 48.
void vis_StateDataNum(vis_State* s, int id, int* ndat, int* nchild, int* nsec)
{
    *ndat = *nchild = *nsec = 0;
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::report("vis_StateDataNum", SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    int points = 1;
    if (vis_stateimpl::isFaceEdge(s))
    {
        if (!s->gridfun)
        {
            vis_stateimpl::report("vis_StateDataNum", SYS_ERROR_NULLOBJECT, "");
            return;
        }
        vis_stateimpl::faceNumbers(s, id, &points);
    }
    else if (s->childtype)
    {
        if (!s->gridfun)
        {
            vis_stateimpl::report("vis_StateDataNum", SYS_ERROR_NULLOBJECT, "");
            return;
        }
        points = vis_stateimpl::entityPoints(s, id);
    }
    *nchild = points;
    *nsec = vis_stateimpl::readSections(s, id);
    *ndat = s->nrc * s->nderive * points * *nsec;
}

// Writes the entities of the list one behind another without gaps, so values needs the sum of
// their vis_StateDataNum counts. An entity with no numbers takes up no place, and the next one
// moves up.
void vis_StateData(vis_State* s, int nix, const int* ix, float* values)
{
    if (!vis_stateimpl::listOk(s, nix, ix, "vis_StateData"))
        return;
    if (vis_stateimpl::isFaceEdge(s))
    {
        // faceRead can end the whole list through stop, as the output position is no longer
        // certain after a failed entity.
        bool stop = false;
        for (int i = 0; i < nix && !stop; i++)
            values += vis_stateimpl::faceRead(s, ix[i], values, NULL, "vis_StateData", &stop);
        return;
    }
    if (vis_stateimpl::fastPath(s, nix, ix, values))
        return;
    for (int i = 0; i < nix; i++)
        values += vis_stateimpl::readPlain(s, ix[i], values);
}

void vis_StateDatadv(vis_State* s, int nix, const int* ix, double* values)
{
    if (!vis_stateimpl::listOk(s, nix, ix, "vis_StateDatadv"))
        return;
    if (vis_stateimpl::isFaceEdge(s))
    {
        bool stop = false;
        for (int i = 0; i < nix && !stop; i++)
            values += vis_stateimpl::faceRead(s, ix[i], NULL, values, "vis_StateDatadv", &stop);
        return;
    }
    if (vis_stateimpl::fastPath(s, nix, ix, values))
        return;
    for (int i = 0; i < nix; i++)
        values += vis_stateimpl::readPlain(s, ix[i], values);
}

// Copies stored double values in bulk, with no derived quantity applied. States in single
// precision, with offsets or for faces and edges return without writing, so the caller has to know
// the kind of state. n = 0 means all entities.
void vis_StateDataArraydv(vis_State* s, int n, const int* ids, double* values)
{
    const char* name = "vis_StateDataArraydv";
    if (s->precision != 4 || vis_stateimpl::offsetLayout(s) || vis_stateimpl::isFaceEdge(s))
        return;
    if (s->maxdatasize == 0)
    {
        vis_stateimpl::report(name, SYS_ERROR_OPERATION, "maxdatasize");
        return;
    }
    if (n < 0 || (n > 0 && !vis_stateimpl::listOk(s, n, ids, name)))
        return;
    const int count = n ? n : s->nument;
    int64_t w = 0;
    for (int i = 0; i < count; i++)
    {
        const int64_t o = vis_stateimpl::entStart(s, n ? ids[i] : i + 1);
        for (int j = 0; j < s->nval; j++)
        {
            // A complex state gives pairs here whatever its mode is, so the output needs 2 * nval
            // numbers per entity.
            values[w++] = s->reald ? s->reald[o + j] : 0.0;
            if (s->complex)
                values[w++] = s->imagd ? s->imagd[o + j] : 0.0;
        }
    }
}

/* ---- sections and layers ---- */

void vis_StateSetDataSect(vis_State* s, int id, int nsecs)
{
    const char* name = "vis_StateSetDataSect";
    if (!vis_stateimpl::elementOnly(s, name))
        return;
    // The offsets were worked out from the old counts; changing one now would shift all later
    // entities against their stored values. Section counts therefore go in after vis_StateDef and
    // before the first store.
    if (s->maxdatasize != 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Number of sections redefined, id= %d",
                            id);
        return;
    }
    if (id < 1 || id > s->nument || nsecs < 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "id= %d, nsecs= %d", id, nsecs);
        return;
    }
    // The first call gives all other elements one section each, so only those that differ need a
    // call of their own. A count of 0 is allowed and means an element without values.
    if (!vis_stateimpl::makeIntArray(s, &s->nsecs, 1))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "id= %d, nsecs= %d", id, nsecs);
        return;
    }
    s->sectioned = 1;
    s->nsecs[id] = nsecs;
}

void vis_StateDataSect(vis_State* s, int nix, const int* ix, int* nsecs)
{
    if (!vis_stateimpl::listOk(s, nix, ix, "vis_StateDataSect"))
        return;
    for (int i = 0; i < nix; i++)
        nsecs[i] = s->nsecs ? s->nsecs[ix[i]] : 1;
}

void vis_StateGetSectioned(vis_State* s, int* sectioned)
{
    *sectioned = s->sectioned;
}

// The position code only describes the sections and does not affect the layout, so it may be set
// at any time after the definition.
void vis_StateSetDataLayPos(vis_State* s, int id, int laypos)
{
    const char* name = "vis_StateSetDataLayPos";
    if (!vis_stateimpl::elementOnly(s, name))
        return;
    if (id < 1 || id > s->nument || laypos < 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "id= %d, laypos= %d", id, laypos);
        return;
    }
    if (!vis_stateimpl::makeIntArray(s, &s->laypos, 0))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "id= %d, laypos= %d", id, laypos);
        return;
    }
    s->laypos[id] = laypos;
}

void vis_StateDataLayPos(vis_State* s, int nix, const int* ix, int* laypos)
{
    if (!vis_stateimpl::listOk(s, nix, ix, "vis_StateDataLayPos"))
        return;
    for (int i = 0; i < nix; i++)
        laypos[i] = s->laypos ? s->laypos[ix[i]] : 0;
}

// Stores an explicit position and layer number for each section of an element. Its section count
// must be set first, because it says how many entries of the two lists are read.
void vis_StateSetDataLayers(vis_State* s, int id, const int* positions, const int* layernumbers)
{
    const char* name = "vis_StateSetDataLayers";
    if (!vis_stateimpl::elementOnly(s, name))
        return;
    if (!s->sectioned)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Number of sections not defined");
        return;
    }
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (!vis_stateimpl::makeLayers(s))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "id= %d", id);
        return;
    }
    // nsecs exists here, since sectioned is set only where that array has been made.
    const int ns = s->nsecs[id];
    std::vector<int> words((size_t)ns + 1);
    for (int i = 0; i < ns; i++)
        vut_packTypeId(positions[i], layernumbers[i], &words[(size_t)i]);
    vsy_CVectSet(s->layers, id, ns, words.data());
}

void vis_StateDataLayers(vis_State* s, int id, int* positions, int* layernumbers)
{
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::report("vis_StateDataLayers", SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    // Explicit lists take precedence over the position codes for the whole state. The buffer is
    // sized for the longest list held, and n says how many pairs came back.
    if (s->layers)
    {
        int max = 0, n = 0;
        vsy_CVectMaxNum(s->layers, &max);
        std::vector<int> words((size_t)max + 1);
        vsy_CVectGet(s->layers, id, &n, words.data());
        for (int i = 0; i < n; i++)
            vut_unpackTypeId(words[(size_t)i], &positions[i], &layernumbers[i]);
        return;
    }
    const int ns = s->nsecs ? s->nsecs[id] : 1;
    const int code = s->laypos ? s->laypos[id] : 0;
    // Position orders within one layer for the codes with three and five sections per layer. Code
    // 3 at i = 4 gives three[1] = 1 in layer 2; code 11 at i = 7 gives five[2] = 1, also in layer
    // 2.
    static const int three[3] = {7, 1, 8};
    static const int five[5] = {7, 9, 1, 10, 8};
    for (int i = 0; i < ns; i++)
    {
        switch (code)
        {
        // Two sections per layer, alternating between positions 7 and 8: i = 3 is position 8 of
        // layer 2. Codes 5 and 6 work alike with other pairs.
        case 2:
            positions[i] = i % 2 ? 8 : 7;
            layernumbers[i] = i / 2 + 1;
            break;
        case 3:
            positions[i] = three[i % 3];
            layernumbers[i] = i / 3 + 1;
            break;
        case 5:
            positions[i] = i % 2 ? 1 : 7;
            layernumbers[i] = i / 2 + 1;
            break;
        case 6:
            positions[i] = i % 2 ? 8 : 1;
            layernumbers[i] = i / 2 + 1;
            break;
        case 11:
            positions[i] = five[i % 5];
            layernumbers[i] = i / 5 + 1;
            break;
        // Any other code is itself the position, and each section is a layer of its own.
        default:
            positions[i] = code;
            layernumbers[i] = i + 1;
            break;
        }
    }
}

void vis_StateGetLayered(vis_State* s, int* flag)
{
    *flag = (s->laypos || s->layers) ? 1 : 0;
}

// Compares the sections entity by entity and stops at the first difference. A missing count array
// means one section everywhere, so it equals an array of ones.
void vis_StateSameSect(vis_State* s, vis_State* other, int* differ)
{
    *differ = 0;
    for (int k = 1; k <= other->nument; k++)
    {
        const int a = (k <= s->nument && s->nsecs) ? s->nsecs[k] : 1;
        const int b = other->nsecs ? other->nsecs[k] : 1;
        if (k > s->nument || a != b)
        {
            *differ = 1;
            return;
        }
        if (s->laypos && s->laypos[k] != (other->laypos ? other->laypos[k] : 0))
        {
            *differ = 1;
            return;
        }
    }
}

// Copies section counts, position codes and layer lists. s must be defined and not yet laid out,
// as the counts are refused otherwise; the first failure ends the copy.
void vis_StateCopySect(vis_State* s, vis_State* source)
{
    // The test of ierr in the loop must see only failures of this copy, so an older code is kept
    // aside until the end.
    const vis_owncode::OwnCode<vis_State> own(s);
    std::vector<int> pos((size_t)source->maxsecs + 1), lay((size_t)source->maxsecs + 1);
    for (int k = 1; k <= source->nument; k++)
    {
        const int ns = source->nsecs ? source->nsecs[k] : 1;
        vis_StateSetDataSect(s, k, ns);
        if (s->ierr)
            return;
        if (source->laypos)
            vis_StateSetDataLayPos(s, k, source->laypos[k]);
        if (source->layers)
        {
            // maxsecs is 0 until source has a layout, so the buffers may be too short at first and
            // grow with the elements met.
            if ((size_t)ns + 1 > pos.size())
            {
                pos.resize((size_t)ns + 1);
                lay.resize((size_t)ns + 1);
            }
            vis_StateDataLayers(source, k, pos.data(), lay.data());
            vis_StateSetDataLayers(s, k, pos.data(), lay.data());
        }
    }
}

// Sets the sections of all elements in one call. words holds a packed position code and section
// count per element, counted from 0 while ids count from 1. layerlists may be NULL; otherwise it
// holds the packed lists of all elements one after another.
void vis_StateSetSectArray(vis_State* s, const int* words, const int* layerlists)
{
    const char* name = "vis_StateSetSectArray";
    /* the layout was made for the sections in force; new counts would not
       match the stored slices */
    if (s->maxdatasize != 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Number of sections redefined, id= %d",
                            0);
        return;
    }
    if (!vis_stateimpl::makeIntArray(s, &s->nsecs, 1) ||
        !vis_stateimpl::makeIntArray(s, &s->laypos, 0) ||
        (layerlists && !vis_stateimpl::makeLayers(s)))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
        return;
    }
    s->sectioned = 1;
    int64_t next = 0;
    for (int k = 1; k <= s->nument; k++)
    {
        int code = 0, ns = 1;
        // A word of 0 stands for one section with position code 0, which the start values already
        // say, so it is not unpacked.
        if (words[k - 1] != 0)
            vut_unpackTypeId(words[k - 1], &code, &ns);
        s->nsecs[k] = ns;
        s->laypos[k] = code;
        if (layerlists)
        {
            // Each list is as long as the element's section count: with counts 3 and 2 the lists
            // start at words 0 and 3, and the next one would start at 5.
            vsy_CVectSet(s->layers, k, ns, layerlists + next);
            next += ns;
        }
    }
}
