/* Flag, integer, real and character streams of element, material and
 * solution properties, and the copy and merge built on them. Streams come
 * back from native datasets, so a load trusts nothing it reads: every
 * header and every run of numbers is checked against what the array still
 * holds before it is used.
 */
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_propview.h"
#include "vis_sprop.h"
#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <string.h>

namespace vis_propstreamimpl
{
using vis_propstore::View;

// Maps a stream kind to the data type of the rows it carries: kind 1 to 1, kind 2 to 4, and
// anything else to 3. Kind 0 carries slot numbers rather than values, and the callers deal with it
// before they ask here.
int kindType(int kind)
{
    return kind == 1 ? 1 : kind == 2 ? 4 : 3;
}

// Returns false after reporting an enum error for a kind outside 0 to 3. The callers then return
// at once, so their outputs and arrays stay untouched.
bool kindOk(const View& v, int kind, const char* name)
{
    if (kind >= 0 && kind <= 3)
        return true;
    vis_propstore::fail(v, name, SYS_ERROR_ENUM, "type= %d", kind);
    return false;
}

// The count is in units of the kind: ints for 0 and 1, doubles for 2, words of four characters for
// 3. It has to walk the slots with the same tests as save, because the caller allocates from this
// number and save checks no bound. On an error *n keeps what the caller put there.
void size(const View& v, int kind, int* n, const char* name)
{
    if (!kindOk(v, kind, name))
        return;
    // Kind 0 has one int for every type, touched or not, and two more when a user part hangs on
    // the property.
    if (kind == 0)
    {
        *n = v.ntypes + (v.uprop ? 2 : 0);
        return;
    }
    // No material row holds text, so the character stream of a material is empty.
    if (kind == 3 && v.owner == vis_propstore::OWNER_M)
    {
        *n = 0;
        return;
    }
    // Summed in 64 bits so that many large slots cannot wrap before the test against INT_MAX.
    int64_t total = 0;
    for (int t = 0; t < v.ntypes; t++)
    {
        const vis_PropSlot* s = vis_propstore::slotOf(v, t);
        if (!s || v.rows[t].datatype != kindType(kind))
            continue;
        // Every touched slot of the data type costs a header, even when it is undefined. Numbers
        // and reals have flag and id, two entries; text has the flag alone, one character. Only
        // flag 1 is followed by values, so a real slot of 4 entries takes 6 doubles, and 2 if it
        // holds an id.
        total += kind == 3 ? 1 : 2;
        if (s->flag == 1)
            total += vis_propstore::entries(s);
    }
    if (v.uprop)
    {
        int up = 0;
        vis_UPropStreamSize(v.uprop, kind, &up);
        vis_propstore::takeUserError(v);
        total += up;
    }
    // The user part was added in characters, so the rounding up to whole words comes last. One
    // text slot of 81 entries gives 1 + 81 = 82 characters, and (82 + 3) / 4 = 21 words.
    if (kind == 3)
        total = (total + 3) / 4;
    if (total > INT_MAX)
    {
        vis_propstore::fail(v, name, SYS_ERROR_OVERFLOW, "type= %d", kind);
        return;
    }
    *n = (int)total;
}

// Writes the stream that size measured, in the same row order, and needs an array of at least that
// many units. The three typed pointers are views of the one array; which of them is used depends
// on the kind.
void save(const View& v, int kind, void* array, const char* name)
{
    if (!kindOk(v, kind, name))
        return;
    int* ia = (int*)array;
    double* da = (double*)array;
    char* ca = (char*)array;
    // A slot number for each type goes first and the user part follows at index ntypes. When
    // loading, these numbers only tell which types need a slot.
    if (kind == 0)
    {
        for (int t = 0; t < v.ntypes; t++)
            ia[t] = vis_propstore::slotNumber(v, t);
        if (v.uprop)
            vis_UPropStreamSave(v.uprop, 0, 0, ia + v.ntypes);
        return;
    }
    if (kind == 3 && v.owner == vis_propstore::OWNER_M)
        return;
    int64_t p = 0;
    for (int t = 0; t < v.ntypes; t++)
    {
        const vis_PropSlot* s = vis_propstore::slotOf(v, t);
        if (!s || v.rows[t].datatype != kindType(kind))
            continue;
        // A slot that is undefined or holds an id writes its header and no values, so p then moves
        // by the header alone.
        int64_t n = (s->flag == 1 && s->data) ? vis_propstore::entries(s) : 0;
        if (kind == 1)
        {
            ia[p++] = s->flag;
            ia[p++] = s->id;
            if (n)
                memcpy(ia + p, s->data, (size_t)n * sizeof(int));
        }
        else if (kind == 2)
        {
            // The flag and id travel as doubles here, since the stream has a single element type.
            // An int fits a double exactly, and doubleToInt turns them back on loading.
            da[p++] = s->flag;
            da[p++] = s->id;
            if (n)
                memcpy(da + p, s->data, (size_t)n * sizeof(double));
        }
        else
        {
            ca[p++] = (char)s->flag;
            if (n)
                memcpy(ca + p, s->data, (size_t)n);
        }
        p += n;
    }
    int up = 0;
    if (v.uprop)
    {
        // For the value kinds the user part gets the start of the array and the offset p where the
        // property's own values end, so both share one stream.
        vis_UPropStreamSave(v.uprop, kind, (int)p, array);
        vis_UPropStreamSize(v.uprop, kind, &up);
        vis_propstore::takeUserError(v);
    }
    // Zeroes the tail of the last word, so no undefined bytes leave in the stream. With 82
    // characters written, positions 82 and 83 are cleared and the loop stops at 84.
    if (kind == 3)
        for (int64_t k = p + up; k % 4; k++)
            ca[k] = 0;
}

// The typed setters of one owner behind a common signature, which lets load serve elements,
// materials and solutions with a single body. The obj handed to them must be of the type the table
// was made for, as the wrappers cast it without a check.
struct Setters
{
    void (*seti)(void* obj, int type, int value);
    void (*setiv)(void* obj, int type, const int* values);
    void (*setdv)(void* obj, int type, const double* values);
    void (*setc)(void* obj, int type, const char* text);
    void (*setid)(void* obj, int type, int id);
};

/* a header id or flag written as a double must be an int */
bool doubleToInt(double d, int* out)
{
    // Tested before the cast, because converting a double outside the int range is undefined.
    // Written as a negated "inside" test, it also turns away NaN, for which both comparisons are
    // false.
    if (!(d >= (double)INT_MIN && d <= (double)INT_MAX))
        return false;
    *out = (int)d;
    // Converting back catches fractions: 2.5 becomes 2, which is not 2.5, so it is refused.
    return (double)*out == d;
}

// Kinds must be loaded in rising order. Kind 0 makes the slots, and the later kinds skip types
// without one. Kind 1 brings the counts that size other values, so it has to come before the
// reals. Values go in through the setters and not straight into the slots. An error ends the load
// where it stands, and what was set before it remains.
void load(const View& v, void* obj, const Setters& fn, int kind, int n, const void* array, int fixed,
          const char* name)
{
    if (!kindOk(v, kind, name))
        return;
    if (n < 0 || (n > 0 && !array))
    {
        vis_propstore::fail(v, name, SYS_ERROR_VALUE, "n= %d", n);
        return;
    }
    const int* ia = (const int*)array;
    const double* da = (const double*)array;
    const char* ca = (const char*)array;
    // A stream in the fixed layout has no user part, so nothing is read for it.
    const bool userPart = v.uprop && !fixed;
    if (kind == 0)
    {
        // The stream may be shorter or longer than the table. Types beyond a short one get no
        // slot, and the types beyond the table are not read here.
        int m = n < v.ntypes ? n : v.ntypes;
        for (int i = 0; i < m; i++)
        {
            int e = ia[i];
            bool make;
            // Which entries call for a slot depends on the owner and layout. For a fixed element
            // 254 and 255 mean none, and even 0 makes one. Elements and solutions in the plain
            // layout stop at -1 and make a slot for any other nonzero entry. Fixed solutions and
            // all materials have no stop value, so -1 makes a slot there.
            if (v.owner == vis_propstore::OWNER_E && fixed)
                make = e != 254 && e != 255;
            else if (v.owner == vis_propstore::OWNER_E || (v.owner == vis_propstore::OWNER_S && !fixed))
            {
                if (e == -1)
                    break;
                make = e != 0;
            }
            else
                make = e != 0;
            if (make && !vis_propstore::getSlot(v, i, name))
                return;
        }
        if (userPart)
        {
            vis_UPropStreamLoad(v.uprop, 0, n, 0, array);
            vis_propstore::takeUserError(v);
        }
        return;
    }
    if (kind == 3 && v.owner == vis_propstore::OWNER_M)
        return;
    // Only solutions and materials can come without headers; a fixed element stream still has
    // them.
    const bool headers = !(fixed && v.owner != vis_propstore::OWNER_E);
    // The size of a character stream is in words, so the bound is n times 4. At n = 536870912 that
    // is 2147483648, one more than INT_MAX, and it is refused because the user part takes its
    // bound as an int.
    int64_t limit = kind == 3 ? (int64_t)n * 4 : n;
    if (limit > INT_MAX)
    {
        vis_propstore::fail(v, name, SYS_ERROR_VALUE, "n= %d", n);
        return;
    }
    int64_t p = 0;
    for (int t = 0; t < v.ntypes; t++)
    {
        vis_PropSlot* s = vis_propstore::slotOf(v, t);
        if (!s || v.rows[t].datatype != kindType(kind))
            continue;
        // Without headers, each slot of this data type is taken to be defined, with its values
        // following directly.
        int flag = 1, id = 0;
        if (headers)
        {
            int width = kind == 3 ? 1 : 2;
            // The whole header must lie inside the stream before any part of it is read.
            if (p + width > limit)
            {
                vis_propstore::fail(v, name, SYS_ERROR_VALUE, "n= %d", n);
                return;
            }
            if (kind == 1)
            {
                flag = ia[p];
                id = ia[p + 1];
            }
            else if (kind == 2)
            {
                if (!doubleToInt(da[p], &flag) || !doubleToInt(da[p + 1], &id))
                {
                    vis_propstore::fail(v, name, SYS_ERROR_VALUE, "n= %d", n);
                    return;
                }
            }
            else
                flag = (unsigned char)ca[p];
            p += width;
        }
        // An id has no values behind its header, so p already stands at the next header.
        if (flag == 2)
        {
            fn.setid(obj, t, id);
            continue;
        }
        // An undefined value has a header only. The slot exists but is left unset.
        if (flag != 1)
            continue;
        /* a solution value takes its size from its count as the set will */
        if (v.owner == vis_propstore::OWNER_S)
            s = vis_propstore::getSlot(v, t, name);
        if (!s)
            return;
        if (s->length < 0 || s->nloc <= 0)
        {
            /* the set reports the undefined size; where the next value starts
               is then unknown */
            double zero[1] = {0.0};
            if (kind == 2)
                fn.setdv(obj, t, zero);
            else if (kind == 1)
                fn.setiv(obj, t, (const int*)zero);
            else
                fn.setc(obj, t, "");
            return;
        }
        // The number of values is not in the stream; it comes from the slot. This is why counts
        // must be set before the values they size.
        int64_t cnt = vis_propstore::entries(s);
        // Compared with what is left and not as p + cnt. At this point p never exceeds limit, so
        // the difference cannot be negative.
        if (cnt > limit - p)
        {
            vis_propstore::fail(v, name, SYS_ERROR_VALUE, "n= %d", n);
            return;
        }
        // Solutions take the array setter even for one integer. Elements use the scalar setter for
        // one and the array setter for two or more, and set nothing for none. Materials pass the
        // first value only, which is all their integer rows hold.
        if (kind == 1)
        {
            if (v.owner == vis_propstore::OWNER_S)
                fn.setiv(obj, t, ia + p);
            else if (cnt == 1 || (v.owner == vis_propstore::OWNER_M && cnt > 0))
                fn.seti(obj, t, ia[p]);
            else if (cnt >= 2)
                fn.setiv(obj, t, ia + p);
        }
        else if (kind == 2)
        {
            // With no entries, da + p may point just past the end of the stream, so the setter is
            // given a valid zero to look at instead.
            double none = 0.0;
            fn.setdv(obj, t, cnt ? da + p : &none);
        }
        else
        {
            // A full text field has no terminating zero in the stream, but the setter takes a C
            // string. The copy has one byte more: 81 entries need 82 bytes.
            char* text = (char*)vut_mallocMem((uint64_t)cnt + 1);
            if (!text)
            {
                vis_propstore::fail(v, name, SYS_ERROR_MEMORY, "n= %d", n);
                return;
            }
            memcpy(text, ca + p, (size_t)cnt);
            text[cnt] = 0;
            fn.setc(obj, t, text);
            vut_freeMem(text);
        }
        // Moves over the full length of the field, whatever the setter made of it, so the next
        // header is found.
        p += cnt;
    }
    // The user values start where the property's own ended. The bound is passed in entries,
    // characters for kind 3, to match p.
    if (userPart)
    {
        vis_UPropStreamLoad(v.uprop, kind, (int)limit, (int)p, array);
        vis_propstore::takeUserError(v);
    }
}

// Bytes per unit as counted by size. Kind 3 is 4 and not 1 because its unit is a word of four
// characters.
int kindWidth(int kind)
{
    return kind == 2 ? 8 : kind == 3 ? 4 : 4;
}

/* Streams every kind of src into dst; false when a buffer cannot be made. */
template <class Obj>
bool copyStreams(Obj* dst, Obj* src, int kinds, void (*sizeFn)(Obj*, int, int*),
                 void (*saveFn)(Obj*, int, void*), void (*loadFn)(Obj*, int, int, const void*),
                 const char* name)
{
    // The rising order is what load depends on: slots first, then integers with the counts, then
    // reals and text.
    for (int kind = 0; kind < kinds; kind++)
    {
        int n = 0;
        sizeFn(src, kind, &n);
        // Asks for at least one unit, so that an empty stream does not become a request for zero
        // bytes whose null answer would look like a lack of memory.
        void* work = vut_mallocMem((uint64_t)(n > 0 ? n : 1) * (uint64_t)kindWidth(kind));
        if (!work)
        {
            // The error goes to the target, which keeps the kinds already loaded.
            dst->ierr = SYS_ERROR_MEMORY;
            vut_reportError(name, SYS_ERROR_MEMORY, "");
            return false;
        }
        saveFn(src, kind, work);
        loadFn(dst, kind, n, work);
        vut_freeMem(work);
    }
    return true;
}

void eSeti(void* o, int t, int x)
{
    vis_EPropSetValuei((vis_EProp*)o, t, x);
}
void eSetiv(void* o, int t, const int* x)
{
    vis_EPropSetValueiv((vis_EProp*)o, t, x);
}
void eSetdv(void* o, int t, const double* x)
{
    vis_EPropSetValuedv((vis_EProp*)o, t, x);
}
void eSetc(void* o, int t, const char* x)
{
    vis_EPropSetValuec((vis_EProp*)o, t, x);
}
void eSetid(void* o, int t, int id)
{
    vis_EPropSetValueId((vis_EProp*)o, t, id);
}
void sSeti(void* o, int t, int x)
{
    vis_SPropSetValuei((vis_SProp*)o, t, x);
}
void sSetiv(void* o, int t, const int* x)
{
    vis_SPropSetValueiv((vis_SProp*)o, t, x);
}
void sSetdv(void* o, int t, const double* x)
{
    vis_SPropSetValuedv((vis_SProp*)o, t, x);
}
void sSetc(void* o, int t, const char* x)
{
    vis_SPropSetValuec((vis_SProp*)o, t, x);
}
void sSetid(void* o, int t, int id)
{
    vis_SPropSetValueId((vis_SProp*)o, t, id);
}
void mSeti(void* o, int t, int x)
{
    vis_MPropSetValuei((vis_MProp*)o, t, x);
}
// Passes on the first integer only, since the integer rows of materials have a single entry.
void mSetiv(void* o, int t, const int* x)
{
    vis_MPropSetValuei((vis_MProp*)o, t, x[0]);
}
void mSetdv(void* o, int t, const double* x)
{
    vis_MPropSetValuedv((vis_MProp*)o, t, x);
}
// Does nothing: load returns before the setters for material text. It is here so that the table
// has no null entry.
void mSetc(void*, int, const char*) {}
void mSetid(void* o, int t, int id)
{
    vis_MPropSetValueId((vis_MProp*)o, t, id);
}

// The order must follow the fields of Setters. The first and last entries have the same signature,
// so the compiler would accept them swapped, and ids would then be stored as plain integers.
const Setters eSetters = {eSeti, eSetiv, eSetdv, eSetc, eSetid};
const Setters sSetters = {sSeti, sSetiv, sSetdv, sSetc, sSetid};
const Setters mSetters = {mSeti, mSetiv, mSetdv, mSetc, mSetid};

// A source without a name clears the target's name, so the old one does not outlive the copy.
void copyName(char** dst, const char* src, int* ierr, const char* name)
{
    if (src)
        vis_propstore::setName(dst, src, ierr, name);
    else if (*dst)
    {
        vut_freeMem(*dst);
        *dst = NULL;
    }
}
} // namespace vis_propstreamimpl

void vis_EPropStreamSize(vis_EProp* p, int kind, int* n)
{
    vis_propstreamimpl::size(vis_propstore::viewOf(p), kind, n, "vis_EPropStreamSize");
}

void vis_EPropStreamSave(vis_EProp* p, int kind, void* array)
{
    vis_propstreamimpl::save(vis_propstore::viewOf(p), kind, array, "vis_EPropStreamSave");
}

// Load kind 0 first and then 1, 2 and 3, as vis_EPropCopy does. The fixed flag of p must be set to
// the layout of the stream before the first call.
void vis_EPropStreamLoad(vis_EProp* p, int kind, int n, const void* array)
{
    vis_propstreamimpl::load(vis_propstore::viewOf(p), p, vis_propstreamimpl::eSetters, kind, n, array,
                             p->fixed, "vis_EPropStreamLoad");
}

void vis_SPropStreamSize(vis_SProp* p, int kind, int* n)
{
    vis_propstreamimpl::size(vis_propstore::viewOf(p), kind, n, "vis_SPropStreamSize");
}

void vis_SPropStreamSave(vis_SProp* p, int kind, void* array)
{
    vis_propstreamimpl::save(vis_propstore::viewOf(p), kind, array, "vis_SPropStreamSave");
}

void vis_SPropStreamLoad(vis_SProp* p, int kind, int n, const void* array)
{
    vis_propstreamimpl::load(vis_propstore::viewOf(p), p, vis_propstreamimpl::sSetters, kind, n, array,
                             p->fixed, "vis_SPropStreamLoad");
}

void vis_MPropStreamSize(vis_MProp* p, int kind, int* n)
{
    vis_propstreamimpl::size(vis_propstore::viewOf(p), kind, n, "vis_MPropStreamSize");
}

void vis_MPropStreamSave(vis_MProp* p, int kind, void* array)
{
    vis_propstreamimpl::save(vis_propstore::viewOf(p), kind, array, "vis_MPropStreamSave");
}

// The headerless flag of the material plays the part that fixed has for the other two: values
// follow each other with no flag and id between them.
void vis_MPropStreamLoad(vis_MProp* p, int kind, int n, const void* array)
{
    vis_propstreamimpl::load(vis_propstore::viewOf(p), p, vis_propstreamimpl::mSetters, kind, n, array,
                             p->headerless, "vis_MPropStreamLoad");
}

/* The target's own layout flag must not bend the reading of streams that
   were just written in the plain layout, so it is set aside meanwhile. */
void vis_EPropCopy(vis_EProp* p, vis_EProp* src)
{
    // Copying onto itself would free the values before they were read.
    if (p == src)
        return;
    // Slots go first, so types the source has not touched do not linger in the target.
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    if (p->uprop)
        vis_UPropEnd(p->uprop);
    // The user part is replaced by a new one, so a pointer to the old one taken earlier must not
    // be used after the copy.
    p->uprop = vis_UPropBegin();
    p->etype = src->etype;
    int fixed = p->fixed;
    p->fixed = 0;
    vis_propstreamimpl::copyStreams<vis_EProp>(p, src, 4, vis_EPropStreamSize, vis_EPropStreamSave,
                                               vis_EPropStreamLoad, "vis_EPropCopy");
    p->fixed = fixed;
    p->pid = src->pid;
    vis_propstreamimpl::copyName(&p->name, src->name, &p->ierr, "vis_EPropCopy");
}

void vis_SPropCopy(vis_SProp* p, vis_SProp* src)
{
    if (p == src)
        return;
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    if (p->uprop)
        vis_UPropEnd(p->uprop);
    p->uprop = vis_UPropBegin();
    p->stype = src->stype;
    int fixed = p->fixed;
    // With the flag left on, load would expect no headers and would take each flag and id for
    // values of the solution, and would skip the user part.
    p->fixed = 0;
    vis_propstreamimpl::copyStreams<vis_SProp>(p, src, 4, vis_SPropStreamSize, vis_SPropStreamSave,
                                               vis_SPropStreamLoad, "vis_SPropCopy");
    p->fixed = fixed;
    p->sid = src->sid;
    vis_propstreamimpl::copyName(&p->name, src->name, &p->ierr, "vis_SPropCopy");
}

void vis_MPropCopy(vis_MProp* p, vis_MProp* src)
{
    if (p == src)
        return;
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    p->mtype = src->mtype;
    int headerless = p->headerless;
    p->headerless = 0;
    // Three kinds are enough, as materials have no text stream. They have no user part to renew
    // either.
    vis_propstreamimpl::copyStreams<vis_MProp>(p, src, 3, vis_MPropStreamSize, vis_MPropStreamSave,
                                               vis_MPropStreamLoad, "vis_MPropCopy");
    p->headerless = headerless;
    p->mid = src->mid;
    vis_propstreamimpl::copyName(&p->name, src->name, &p->ierr, "vis_MPropCopy");
}

namespace vis_propstreamimpl
{
/* entries the target will read for a code, so the buffer covers them */
int64_t targetEntries(vis_EProp* p, int code)
{
    // Codes from 0 up are rows of the element table; negative ones are user values. A type the
    // target has not touched gives 0, and the caller then sizes the buffer from the source alone.
    if (code >= 0)
    {
        const vis_PropSlot* s = vis_propstore::slotOf(vis_propstore::viewOf(p), code);
        return s ? vis_propstore::entries(s) : 0;
    }
    int num = 0;
    vis_UPropNum(p->uprop, &num);
    // The remainder is the position among the target's user values. Code -4999997 gives 3, so a
    // target with 3 user values, numbered 0 to 2, does not have it, while one with 4 is asked for
    // its length.
    if ((code + 5000000) % 1000000 >= num)
        return 0;
    int length = 0, datatype = 0;
    vis_UPropValueParams(p->uprop, code, &length, &datatype);
    return length > 0 ? length : 0;
}
} // namespace vis_propstreamimpl

// Overwrites the target with each value defined in the source and keeps the rest of the target.
// Unlike the copy, it leaves element type, id and name alone. Values go one by one through the
// getters and setters, not through streams.
void vis_EPropMerge(vis_EProp* p, vis_EProp* src)
{
    if (p == src)
        return;
    int n = 0;
    vis_EPropNumValue(src, &n);
    if (n <= 0)
        return;
    int* codes = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (!codes)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vis_EPropValueTypes(src, &n, codes);
    for (int k = 0; k < n; k++)
    {
        int code = codes[k], flag = 0;
        vis_EPropValueFlag(src, code, &flag);
        // An undefined source value must not wipe out one the target has.
        if (flag == 0)
            continue;
        int length = 0, nloc = 1, datatype = 0;
        vis_EPropValueParams(src, code, &length, &nloc, &datatype);
        // Negative sizes, such as the -1 of a value whose count is not set, count as no entries.
        int64_t cnt = (int64_t)(length > 0 ? length : 0) * (nloc > 0 ? nloc : 0);
        int64_t room = cnt;
        int64_t need = vis_propstreamimpl::targetEntries(p, code);
        if (need > room)
            room = need;
        // Room for the larger of what the source writes and the target reads. A double is wide
        // enough for each data type, and the extra entry leaves a terminating zero for text.
        void* buf = vut_mallocMem((uint64_t)(room + 1) * sizeof(double));
        if (!buf)
        {
            p->ierr = SYS_ERROR_MEMORY;
            break;
        }
        // If the source has 3 entries and the target's slot 5, the setter reads zeros for the last
        // two and not stray memory.
        memset(buf, 0, (size_t)(room + 1) * sizeof(double));
        if (datatype == 1)
        {
            vis_EPropValueInteger(src, code, (int*)buf);
            if (cnt == 1)
                vis_EPropSetValuei(p, code, *(int*)buf);
            else if (cnt >= 2)
                vis_EPropSetValueiv(p, code, (int*)buf);
        }
        else if (datatype == 3)
        {
            vis_EPropValueString(src, code, (char*)buf);
            vis_EPropSetValuec(p, code, (char*)buf);
        }
        else if (flag == 2)
        {
            int id = 0;
            vis_EPropValueId(src, code, &id);
            vis_EPropSetValueId(p, code, id);
        }
        else
        {
            vis_EPropValueDouble(src, code, (double*)buf);
            vis_EPropSetValuedv(p, code, (double*)buf);
        }
        vut_freeMem(buf);
    }
    vut_freeMem(codes);
}
