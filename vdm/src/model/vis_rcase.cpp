/*
 * Keeps the constraints of nodes and elements in two hash tables keyed by index, where each entry
 * is a record of parallel arrays addressed by tag - 1. A setter checks its arguments, finds or
 * makes the record, grows it to the tag and then fills the arrays the current complex mode asks
 * for; a query looks the record up and creates nothing. Table ids and dot types attach only to a
 * node tag that already has type 2, so the constraint must be set first. Add, Copy and Print may
 * change the complex mode of the case they read while they work, and put it back at the end.
 */
#include "vis_rcase.h"

#include "vis_group.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <algorithm>
#include <stdio.h>
#include <limits.h>
#include <string.h>

namespace vis_rcaseimpl
{
// The format takes exactly one int, the offending argument. The code stays in ierr until
// vis_RCaseError collects it.
void fail(vis_RCase* p, const char* name, int code, const char* format, int a)
{
    char text[128];
    snprintf(text, sizeof(text), format, a);
    p->ierr = code;
    vut_reportError(name, code, text);
}

// Has the void* signature that vsy_HashTableForEach expects. Arrays the record never needed are
// NULL and are skipped.
void freeRecord(void* q)
{
    vis_RCaseRecord* r = (vis_RCaseRecord*)q;
    if (!r)
        return;
    void* arrays[7] = {r->types, r->vr, r->vi, r->master, r->tr, r->ti, r->dot};
    for (void* a : arrays)
        if (a)
            vut_freeMem(a);
    vut_freeMem(r);
}

// v starts as NULL, so an index without an entry reads as no record.
vis_RCaseRecord* lookup(vsy_HashTable* h, int index)
{
    void* v = NULL;
    vsy_HashTableLookup(h, index, &v);
    return (vis_RCaseRecord*)v;
}

/* Stands for "no tag to check" in the queries that take none; -1 cannot,
   since a caller may pass it and every tag indexes the 31-entry tables. */
const int kNoTag = INT_MIN;

/* index, tag, type and dot checks in their order; -1 (kNoTag for the tag)
   skips a check */
bool argsOk(vis_RCase* p, int index, int tag, int type, int maxtype, int dottype, const char* name)
{
    if (index < 1)
    {
        fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    // Tags 1 to 31 keep tag - 1 within spctag, elctag and the 31-entry tag lists of Add, Copy and
    // Print.
    if (tag != kNoTag && (tag < 1 || tag > 31))
    {
        fail(p, name, SYS_ERROR_ENUM, "tag= %d", tag);
        return false;
    }
    if (maxtype >= 0 && (type < 0 || type > maxtype))
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return false;
    }
    if (dottype != -1 && (dottype < 0 || dottype > 2))
    {
        fail(p, name, SYS_ERROR_ENUM, "dottype= %d", dottype);
        return false;
    }
    return true;
}

/* an array of the record made zeroed at its present size */
template <class T> bool need(vis_RCase* p, T** a, int size, const char* name)
{
    // An existing array is kept as it is. growRecord must have run for the tag before, so that
    // every array present already has r->size entries and tag - 1 lies inside.
    if (*a)
        return true;
    *a = (T*)vut_mallocMem((uint64_t)size * sizeof(T));
    if (!*a)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "");
        return false;
    }
    // Zero is what the queries report for a tag that never got this kind of data.
    memset(*a, 0, (size_t)size * sizeof(T));
    return true;
}

template <class T> bool grow(T** a, int from, int to)
{
    // An array not yet in use stays absent; need makes it later at the full size.
    if (!*a)
        return true;
    T* n = (T*)vut_reallocMem(*a, (uint64_t)to * sizeof(T));
    if (!n)
        return false;
    // Only the new tail is cleared. Growing from 1 to 6 zeroes entries 1 to 5 and keeps entry 0.
    memset(n + from, 0, (size_t)(to - from) * sizeof(T));
    *a = n;
    return true;
}

// Brings all present arrays of the record to the length tag, so that one size describes them all.
// A tag within the present size changes nothing, and a record never shrinks.
bool growRecord(vis_RCase* p, vis_RCaseRecord* r, int tag, const char* name)
{
    if (tag <= r->size)
        return true;
    int from = r->size;
    bool ok = grow(&r->types, from, tag) && grow(&r->vr, from, tag) && grow(&r->vi, from, tag) &&
              grow(&r->master, from, tag) && grow(&r->tr, from, tag) && grow(&r->ti, from, tag) &&
              grow(&r->dot, from, tag);
    if (!ok)
    {
        /* arrays already grown stay usable at the old size */
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "");
        return false;
    }
    // The size is raised only after all seven arrays have grown; raised earlier, a failure would
    // let later calls index past the arrays that stayed short.
    r->size = tag;
    return true;
}

// Returns the record of the index, or inserts a new one that has only the types array, with one
// entry of type 0. NULL means that memory ran out and the error was reported.
vis_RCaseRecord* makeRecord(vis_RCase* p, vsy_HashTable* h, int index, const char* name)
{
    vis_RCaseRecord* r = lookup(h, index);
    if (r)
        return r;
    r = (vis_RCaseRecord*)vut_mallocMem(sizeof(vis_RCaseRecord));
    if (r)
    {
        memset(r, 0, sizeof(*r));
        r->size = 1;
        r->types = (unsigned char*)vut_mallocMem(1);
        if (!r->types)
        {
            // A record without types is given up before it reaches the table, because the readers
            // use types without testing it.
            vut_freeMem(r);
            r = NULL;
        }
        else
            r->types[0] = 0;
    }
    if (!r)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "");
        return NULL;
    }
    vsy_HashTableInsert(h, index, r);
    return r;
}

// Common setter of both kinds: elem selects the element table, where types end at 2, otherwise the
// node table, where type 3 also stores a master. Values are used for type 2 only, and with NULL
// values the entry keeps what it held, or reads as 0.
void setCon(vis_RCase* p, bool elem, int index, int tag, int type, const double* values, int master,
            const char* name)
{
    if (!argsOk(p, index, tag, type, elem ? 2 : 3, -1, name))
        return;
    vsy_HashTable* h = elem ? p->elc : p->spc;
    vis_RCaseRecord* r = makeRecord(p, h, index, name);
    if (!r)
        return;
    if (elem)
    {
        // Marks the tag as used somewhere in the case; the UseTag queries list these marks without
        // walking the records.
        p->elctag[tag - 1] = 1;
        // The maximum must cover every key in the table, since vis_RCaseCopy looks up the indexes
        // from 1 up to it.
        if (index > p->maxelcindex)
            p->maxelcindex = index;
        if (type == 2)
            p->numelvalue++;
    }
    else
    {
        p->spctag[tag - 1] = 1;
        if (index > p->maxspcindex)
            p->maxspcindex = index;
        if (type == 2)
            p->numvalue++;
        if (type == 3)
            p->nummaster++;
    }
    // Must come before types and the other arrays are written at tag - 1, as a new record has room
    // for tag 1 only.
    if (!growRecord(p, r, tag, name))
        return;
    r->types[tag - 1] = (unsigned char)type;
    // Mode 1 stores the real part, mode 3 the imaginary part and mode 5 both. With values {2, 3}
    // mode 5 gives vr = 2 and vi = 3, while mode 3 with {3} sets vi = 3 and leaves vr alone.
    int m = p->complexmode;
    if (type == 2 && values)
    {
        if ((m == 1 || m == 5) && need(p, &r->vr, r->size, name))
            r->vr[tag - 1] = values[0];
        if (m == 3 || m == 5)
        {
            // From here on Copy and Print treat the case as complex, whatever mode is set later.
            p->complexflag = 1;
            if (need(p, &r->vi, r->size, name))
                r->vi[tag - 1] = m == 3 ? values[0] : values[1];
        }
    }
    if (type == 3 && need(p, &r->master, r->size, name))
        r->master[tag - 1] = master;
}

// Reads one tag in the current complex mode. The tag must already be checked to be at least 1.
// Values are written for type 2 only and master for type 3 only, so callers preset them.
void getCon(vis_RCase* p, bool elem, int index, int tag, int* type, double* values, int* master)
{
    vis_RCaseRecord* r = lookup(elem ? p->elc : p->spc, index);
    // A tag beyond the record's size was never set and counts as unconstrained, just like a
    // missing record.
    if (!r || tag > r->size)
    {
        *type = 0;
        return;
    }
    int t = r->types[tag - 1];
    *type = t;
    int m = p->complexmode;
    if (t == 2 && values)
    {
        // Cleared first, because the array of a part that was never stored does not exist. A value
        // set in mode 1 and read in mode 5 gives its real part and 0.
        values[0] = 0;
        if (m == 5)
            values[1] = 0;
        if ((m == 1 || m == 5) && r->vr)
            values[0] = r->vr[tag - 1];
        // In mode 3 the imaginary part travels in values[0], the same place setCon takes it from,
        // so the caller needs room for one value only.
        if (m == 3 && r->vi)
            values[0] = r->vi[tag - 1];
        if (m == 5 && r->vi)
            values[1] = r->vi[tag - 1];
    }
    if (t == 3 && master && r->master)
        *master = r->master[tag - 1];
}

/* the record of a prescribed value for a table id or dot type; NULL when
   refused */
vis_RCaseRecord* prescribed(vis_RCase* p, int index, int tag, const char* name)
{
    vis_RCaseRecord* r = lookup(p->spc, index);
    if (!r)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "");
        return NULL;
    }
    // Grown before the type is looked at, so types[tag - 1] exists. A tag that is new here has
    // type 0 and is refused just below.
    if (!growRecord(p, r, tag, name))
        return NULL;
    if (r->types[tag - 1] != 2)
    {
        vut_reportError(name, SYS_ERROR_OPERATION, "");
        return NULL;
    }
    return r;
}

// Lists the tags with a nonzero type in ascending order; types {1, 0, 2} give num = 2 and tags 1,
// 3. The caller's array needs room for as many as 31, and a NULL record gives num = 0.
void tagList(vis_RCaseRecord* r, int* num, int* tags)
{
    *num = 0;
    if (!r)
        return;
    for (int t = 1; t <= r->size; t++)
        if (r->types[t - 1])
            tags[(*num)++] = t;
}

// Turns the 31 flags of a case into a list of tags, again ascending and up to 31 long.
void useTags(const int* flags, int* num, int* tags)
{
    *num = 0;
    for (int t = 1; t <= 31; t++)
        if (flags[t - 1])
            tags[(*num)++] = t;
}

// Takes a sorted snapshot of the keys, k being 0 for nodes and 1 for elements. Indexes added
// afterwards do not appear until the next call.
void initIter(vis_RCase* p, int k)
{
    vsy_HashTable* h = k ? p->elc : p->spc;
    if (p->order[k])
        vut_freeMem(p->order[k]);
    // Reset before the early returns, so that an empty table or a failed allocation leaves an
    // iteration that ends at once.
    p->order[k] = NULL;
    p->norder[k] = 0;
    p->iter[k] = 0;
    int n = 0;
    vsy_HashTableCount(h, &n);
    if (n == 0)
        return;
    p->order[k] = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (!p->order[k])
        return;
    vsy_HashTableAllKeys(h, p->order[k]);
    std::sort(p->order[k], p->order[k] + n);
    p->norder[k] = n;
}

// 0 can mark the end because argsOk admits no index below 1. Further calls keep returning 0.
void nextIter(vis_RCase* p, int k, int* index)
{
    *index = p->iter[k] < p->norder[k] ? p->order[k][p->iter[k]++] : 0;
}

// Selects in out the indexes that have a record and, when in is given, also belong to in. Nothing
// here empties out first, and a NULL in admits every index.
void group(vis_RCase* p, int k, vis_Group* in, vis_Group* out, const char* name)
{
    // The entity type of in must match the table, 4 for elements and 1 for nodes.
    if (in && in->enttype != (k ? 4 : 1))
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError(name, SYS_ERROR_VALUE, "");
        return;
    }
    vsy_HashTable* h = k ? p->elc : p->spc;
    vsy_HashTableInitIter(h);
    for (;;)
    {
        int key;
        void* v;
        vsy_HashTableNextIter(h, &key, &v);
        // The end is recognised by a NULL value; this works because makeRecord inserts none.
        if (!v)
            break;
        if (!in || vis_GroupTestIndex(in, key))
            vis_GroupSetIndex(out, key, 1);
    }
}

/* keys of a table in ascending order; the caller frees them */
int* sortedKeys(vsy_HashTable* h, int* n)
{
    *n = 0;
    vsy_HashTableCount(h, n);
    if (*n == 0)
        return NULL;
    // An empty table and a failed allocation both return NULL with a count of 0, so a loop over
    // the result simply does not run.
    int* keys = (int*)vut_mallocMem((uint64_t)*n * sizeof(int));
    if (!keys)
    {
        *n = 0;
        return NULL;
    }
    vsy_HashTableAllKeys(h, keys);
    std::sort(keys, keys + *n);
    return keys;
}
} // namespace vis_rcaseimpl

// Prepares storage the caller already owns. It overwrites every field without freeing, so a case
// in use needs vis_RCaseTerm before.
void vis_RCaseInit(vis_RCase* p)
{
    if (!p)
    {
        vut_reportError("RCase", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // The zeroing has to precede the table creation, and it leaves every pointer NULL for
    // vis_RCaseTerm to test.
    memset(p, 0, sizeof(*p));
    p->complexmode = 1;
    p->spc = vsy_HashTableBegin();
    p->elc = vsy_HashTableBegin();
}

vis_RCase* vis_RCaseBegin(void)
{
    vis_RCase* p = (vis_RCase*)vut_mallocMem(sizeof(vis_RCase));
    if (!p)
        return NULL;
    vis_RCaseInit(p);
    // vis_RCaseInit does not report a table that could not be made, so it is noticed here and the
    // half-built case is released.
    if (!p->spc || !p->elc)
    {
        vis_RCaseEnd(p);
        return NULL;
    }
    return p;
}

// Frees what the case owns but not the case itself, which suits storage set up by vis_RCaseInit.
// Pointers become NULL, so a second call finds nothing to free, and new use needs vis_RCaseInit
// again.
void vis_RCaseTerm(vis_RCase* p)
{
    vsy_HashTable* tables[2] = {p->spc, p->elc};
    for (vsy_HashTable* h : tables)
        if (h)
        {
            // The records go before their table, which is the only place that holds their
            // addresses.
            vsy_HashTableForEach(h, vis_rcaseimpl::freeRecord);
            vsy_HashTableEnd(h);
        }
    p->spc = p->elc = NULL;
    for (int k = 0; k < 2; k++)
    {
        if (p->order[k])
            vut_freeMem(p->order[k]);
        p->order[k] = NULL;
        p->norder[k] = p->iter[k] = 0;
    }
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

// Counterpart of vis_RCaseBegin; it also frees the case itself and accepts NULL.
void vis_RCaseEnd(vis_RCase* p)
{
    if (!p)
        return;
    vis_RCaseTerm(p);
    vut_freeMem(p);
}

// Returns the last error and resets it, so a second call in a row gives 0.
int vis_RCaseError(vis_RCase* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// The mode selects which parts later calls read and write; stored values are not converted.
// complexflag is only ever raised here, so going back to mode 1 does not clear it.
void vis_RCaseSetComplexMode(vis_RCase* p, int mode)
{
    p->complexmode = mode;
    if (mode == 3 || mode == 5)
        p->complexflag = 1;
}

void vis_RCaseGetComplexMode(vis_RCase* p, int* mode)
{
    *mode = p->complexmode;
}

void vis_RCaseGetComplex(vis_RCase* p, int* flag)
{
    *flag = p->complexflag;
}

void vis_RCaseSetId(vis_RCase* p, int id)
{
    p->rid = id;
}

void vis_RCaseGetId(vis_RCase* p, int* id)
{
    *id = p->rid;
}

void vis_RCaseSetName(vis_RCase* p, const char* name)
{
    if (!p->name)
    {
        // Room for 80 characters and the terminator; later names reuse the same buffer.
        p->name = (char*)vut_mallocMem(81);
        if (!p->name)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    strncpy(p->name, name, 80);
    // strncpy writes no terminator when the name has 80 or more characters.
    p->name[80] = 0;
}

// The caller's buffer must hold up to 81 bytes. A case without a name gives an empty string.
void vis_RCaseGetName(vis_RCase* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

// Drops all constraints but keeps the name, the id and the complex mode.
void vis_RCaseClear(vis_RCase* p)
{
    p->maxspcindex = p->numvalue = p->nummaster = p->numtid = p->numdot = 0;
    p->maxelcindex = p->numelvalue = 0;
    // Each record is freed while the table can still reach it; clearing first would lose the
    // pointers.
    vsy_HashTableForEach(p->spc, vis_rcaseimpl::freeRecord);
    vsy_HashTableClear(p->spc);
    vsy_HashTableForEach(p->elc, vis_rcaseimpl::freeRecord);
    vsy_HashTableClear(p->elc);
    // The key arrays stay allocated for initIter to replace, but with a count of 0 a running
    // iteration ends.
    for (int k = 0; k < 2; k++)
        p->norder[k] = p->iter[k] = 0;
}

// Works from the maxima, which start at 0 and are raised by a setter to an index of at least 1.
void vis_RCaseAnyCon(vis_RCase* p, int* flag)
{
    *flag = p->maxspcindex != 0 || p->maxelcindex != 0;
}

void vis_RCaseSetSPCdv(vis_RCase* p, int index, int tag, int type, const double* values, int master)
{
    vis_rcaseimpl::setCon(p, false, index, tag, type, values, master, "vis_RCaseSetSPCdv");
}

// Float form of vis_RCaseSetSPCdv, which widens the values and passes them on.
void vis_RCaseSetSPC(vis_RCase* p, int index, int tag, int type, const float* values, int master)
{
    const char* fn = "vis_RCaseSetSPC";
    if (!vis_rcaseimpl::argsOk(p, index, tag, type, 3, -1, fn))
        return;
    double d[2] = {0, 0};
    if (values && type == 2)
    {
        d[0] = values[0];
        // The second value is read in mode 5 only, so in modes 1 and 3 the caller may pass a
        // single float.
        if (p->complexmode == 5)
            d[1] = values[1];
    }
    // NULL is passed on as NULL; giving d instead would overwrite a stored value with zeros.
    vis_rcaseimpl::setCon(p, false, index, tag, type, values ? d : NULL, master, fn);
}

// Attaches table ids to a prescribed value. They follow the modes as the values do: tids[0] is the
// real id in modes 1 and 5 and the imaginary one in mode 3, and tids[1] is read in mode 5 only.
void vis_RCaseSetSPCTId(vis_RCase* p, int index, int tag, const int* tids)
{
    const char* fn = "vis_RCaseSetSPCTId";
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, fn))
        return;
    vis_RCaseRecord* r = vis_rcaseimpl::prescribed(p, index, tag, fn);
    if (!r)
        return;
    int m = p->complexmode;
    if ((m == 1 || m == 5) && vis_rcaseimpl::need(p, &r->tr, r->size, fn))
        r->tr[tag - 1] = tids[0];
    if (m == 3 || m == 5)
    {
        p->complexflag = 1;
        if (vis_rcaseimpl::need(p, &r->ti, r->size, fn))
            r->ti[tag - 1] = m == 3 ? tids[0] : tids[1];
    }
    p->numtid++;
}

void vis_RCaseSetSPCDot(vis_RCase* p, int index, int tag, int dottype)
{
    const char* fn = "vis_RCaseSetSPCDot";
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, dottype, fn))
        return;
    vis_RCaseRecord* r = vis_rcaseimpl::prescribed(p, index, tag, fn);
    if (!r)
        return;
    // The array is made at the first dot type set in this record, with 0 for all its other tags.
    if (vis_rcaseimpl::need(p, &r->dot, r->size, fn))
        r->dot[tag - 1] = dottype;
    p->numdot++;
}

void vis_RCaseSPCdv(vis_RCase* p, int index, int tag, int* type, double* values, int* master)
{
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, "vis_RCaseSPCdv"))
        return;
    vis_rcaseimpl::getCon(p, false, index, tag, type, values, master);
}

void vis_RCaseSPC(vis_RCase* p, int index, int tag, int* type, float* values, int* master)
{
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, "vis_RCaseSPC"))
        return;
    // getCon writes two doubles in mode 5, so both are provided whatever the mode is.
    double d[2] = {0, 0};
    vis_rcaseimpl::getCon(p, false, index, tag, type, d, master);
    // For other types the caller's values stay untouched.
    if (*type == 2)
    {
        values[0] = (float)d[0];
        if (p->complexmode == 5)
            values[1] = (float)d[1];
    }
}

void vis_RCaseSPCTId(vis_RCase* p, int index, int tag, int* tids)
{
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, "vis_RCaseSPCTId"))
        return;
    int m = p->complexmode;
    // Cleared before the lookup, so a tag without a record, without type 2 or without table ids
    // gives 0.
    tids[0] = 0;
    if (m == 5)
        tids[1] = 0;
    vis_RCaseRecord* r = vis_rcaseimpl::lookup(p->spc, index);
    if (!r || tag > r->size || r->types[tag - 1] != 2)
        return;
    if ((m == 1 || m == 5) && r->tr)
        tids[0] = r->tr[tag - 1];
    if (m == 3 && r->ti)
        tids[0] = r->ti[tag - 1];
    if (m == 5 && r->ti)
        tids[1] = r->ti[tag - 1];
}

void vis_RCaseSPCDot(vis_RCase* p, int index, int tag, int* dottype)
{
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, "vis_RCaseSPCDot"))
        return;
    *dottype = 0;
    vis_RCaseRecord* r = vis_rcaseimpl::lookup(p->spc, index);
    // The size test must stand before the access to types, since the record may be shorter than
    // the tag.
    if (r && tag <= r->size && r->types[tag - 1] == 2 && r->dot)
        *dottype = r->dot[tag - 1];
}

void vis_RCaseSPCTag(vis_RCase* p, int index, int* num, int* tags)
{
    // There is no tag to check here, so kNoTag is passed. A refused index leaves num and tags as
    // they were.
    if (!vis_rcaseimpl::argsOk(p, index, vis_rcaseimpl::kNoTag, 0, -1, -1, "vis_RCaseSPCTag"))
        return;
    vis_rcaseimpl::tagList(vis_rcaseimpl::lookup(p->spc, index), num, tags);
}

void vis_RCaseSPCMax(vis_RCase* p, int* max)
{
    *max = p->maxspcindex;
}

// num is the number of node records in the table, not the number of constrained tags.
void vis_RCaseSPCNum(vis_RCase* p, int* num, int* numvalue, int* nummaster)
{
    vsy_HashTableCount(p->spc, num);
    *numvalue = p->numvalue;
    *nummaster = p->nummaster;
}

void vis_RCaseSPCNumTId(vis_RCase* p, int* num)
{
    *num = p->numtid;
}

void vis_RCaseSPCNumDot(vis_RCase* p, int* num)
{
    *num = p->numdot;
}

void vis_RCaseSPCUseTag(vis_RCase* p, int* num, int* tags)
{
    vis_rcaseimpl::useTags(p->spctag, num, tags);
}

// Has to be called before vis_RCaseSPCNextIter, which otherwise finds no keys and returns 0.
void vis_RCaseSPCInitIter(vis_RCase* p)
{
    vis_rcaseimpl::initIter(p, 0);
}

void vis_RCaseSPCNextIter(vis_RCase* p, int* index)
{
    vis_rcaseimpl::nextIter(p, 0, index);
}

void vis_RCaseNodeGroup(vis_RCase* p, vis_Group* in, vis_Group* out)
{
    vis_rcaseimpl::group(p, 0, in, out, "vis_RCaseNodeGroup");
}

// Elements have no masters, so 0 is passed and setCon refuses type 3 for them.
void vis_RCaseSetElemCdv(vis_RCase* p, int index, int tag, int type, const double* values)
{
    vis_rcaseimpl::setCon(p, true, index, tag, type, values, 0, "vis_RCaseSetElemCdv");
}

void vis_RCaseSetElemC(vis_RCase* p, int index, int tag, int type, const float* values)
{
    const char* fn = "vis_RCaseSetElemC";
    if (!vis_rcaseimpl::argsOk(p, index, tag, type, 2, -1, fn))
        return;
    double d[2] = {0, 0};
    if (values && type == 2)
    {
        d[0] = values[0];
        if (p->complexmode == 5)
            d[1] = values[1];
    }
    vis_rcaseimpl::setCon(p, true, index, tag, type, values ? d : NULL, 0, fn);
}

/* the tag indexes the record, so it is checked like everywhere else */
void vis_RCaseElemCdv(vis_RCase* p, int index, int tag, int* type, double* values)
{
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, "vis_RCaseElemCdv"))
        return;
    vis_rcaseimpl::getCon(p, true, index, tag, type, values, NULL);
}

// Hands out one float only, although getCon needs room for two doubles in mode 5.
void vis_RCaseElemC(vis_RCase* p, int index, int tag, int* type, float* value)
{
    if (!vis_rcaseimpl::argsOk(p, index, tag, 0, -1, -1, "vis_RCaseElemC"))
        return;
    double d[2] = {0, 0};
    vis_rcaseimpl::getCon(p, true, index, tag, type, d, NULL);
    if (*type == 2)
        value[0] = (float)d[0];
}

void vis_RCaseElemCTag(vis_RCase* p, int index, int* num, int* tags)
{
    if (!vis_rcaseimpl::argsOk(p, index, vis_rcaseimpl::kNoTag, 0, -1, -1, "vis_RCaseElemCTag"))
        return;
    vis_rcaseimpl::tagList(vis_rcaseimpl::lookup(p->elc, index), num, tags);
}

void vis_RCaseElemCMax(vis_RCase* p, int* max)
{
    *max = p->maxelcindex;
}

void vis_RCaseElemCNum(vis_RCase* p, int* num, int* numelvalue)
{
    vsy_HashTableCount(p->elc, num);
    *numelvalue = p->numelvalue;
}

void vis_RCaseElemCUseTag(vis_RCase* p, int* num, int* tags)
{
    vis_rcaseimpl::useTags(p->elctag, num, tags);
}

// The element iteration has its own keys and position, so it can run alongside the node iteration.
void vis_RCaseElemCInitIter(vis_RCase* p)
{
    vis_rcaseimpl::initIter(p, 1);
}

void vis_RCaseElemCNextIter(vis_RCase* p, int* index)
{
    vis_rcaseimpl::nextIter(p, 1, index);
}

void vis_RCaseElemGroup(vis_RCase* p, vis_Group* in, vis_Group* out)
{
    vis_rcaseimpl::group(p, 1, in, out, "vis_RCaseElemGroup");
}

// Merges the constraints of other into p. Where both constrain the same tag, the entry of other
// replaces the type, while tags that only p has stay as they are.
void vis_RCaseAdd(vis_RCase* p, vis_RCase* other)
{
    using namespace vis_rcaseimpl;
    if (p == other)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vis_RCaseAdd", SYS_ERROR_OPERATION, "Cannot add to itself");
        return;
    }
    /* read in this case's mode */
    int saved = other->complexmode;
    // getCon places the parts according to the mode of the case it reads and the setters according
    // to that of p. With both in mode 3, v[0] is the imaginary part on either side.
    other->complexmode = p->complexmode;
    for (int k = 0; k < 2; k++)
    {
        int n = 0;
        int* keys = sortedKeys(k ? other->elc : other->spc, &n);
        for (int e = 0; e < n; e++)
        {
            // 31 entries are enough because a record never grows beyond tag 31.
            int tags[31], nt = 0;
            tagList(lookup(k ? other->elc : other->spc, keys[e]), &nt, tags);
            for (int t = 0; t < nt; t++)
            {
                int type = 0, master = 0;
                double v[2] = {0, 0};
                getCon(other, k == 1, keys[e], tags[t], &type, v, &master);
                if (k)
                    vis_RCaseSetElemCdv(p, keys[e], tags[t], type, v);
                else
                    vis_RCaseSetSPCdv(p, keys[e], tags[t], type, v, master);
            }
        }
        if (keys)
            vut_freeMem(keys);
    }
    other->complexmode = saved;
}

// Replaces the constraints, name and id of p by those of src; copying a case onto itself does
// nothing.
void vis_RCaseCopy(vis_RCase* p, vis_RCase* src)
{
    if (p == src)
        return;
    // Besides removing the old constraints this sets the counters to 0, and the setters below
    // count them up again.
    vis_RCaseClear(p);
    if (src->name)
        vis_RCaseSetName(p, src->name);
    else if (p->name)
    {
        vut_freeMem(p->name);
        p->name = NULL;
    }
    p->rid = src->rid;
    int saved = src->complexmode;
    // Decided by complexflag and not by the mode, so imaginary parts are copied even when src is
    // in mode 1 at the moment.
    bool complex = src->complexflag != 0;
    if (complex)
    {
        vis_RCaseSetComplexMode(src, 5);
        // p stays in mode 5 after the copy, while src gets its own mode back.
        vis_RCaseSetComplexMode(p, 5);
    }
    int tags[31], nt = 0;
    // Steps through every index up to the maximum and skips the gaps, so p is filled in ascending
    // order.
    for (int i = 1; i <= src->maxspcindex; i++)
    {
        vis_RCaseRecord* r = vis_rcaseimpl::lookup(src->spc, i);
        if (!r)
            continue;
        vis_rcaseimpl::tagList(r, &nt, tags);
        for (int t = 0; t < nt; t++)
        {
            int type = 0, master = 0;
            double v[2] = {0, 0};
            vis_RCaseSPCdv(src, i, tags[t], &type, v, &master);
            // Must precede the table ids and dot types, which prescribed refuses unless the tag
            // already has type 2.
            vis_RCaseSetSPCdv(p, i, tags[t], type, v, master);
            if (type != 2)
                continue;
            int tid[2] = {0, 0};
            vis_RCaseSPCTId(src, i, tags[t], tid);
            // Ids that are all 0 are left out, since 0 is read back anyway; this also keeps numtid
            // from rising for them.
            if (tid[0] || tid[1])
                vis_RCaseSetSPCTId(p, i, tags[t], tid);
            int dot = 0;
            vis_RCaseSPCDot(src, i, tags[t], &dot);
            if (dot)
                vis_RCaseSetSPCDot(p, i, tags[t], dot);
        }
    }
    for (int i = 1; i <= src->maxelcindex; i++)
    {
        vis_RCaseRecord* r = vis_rcaseimpl::lookup(src->elc, i);
        if (!r)
            continue;
        vis_rcaseimpl::tagList(r, &nt, tags);
        for (int t = 0; t < nt; t++)
        {
            int type = 0;
            double v[2] = {0, 0};
            vis_RCaseElemCdv(src, i, tags[t], &type, v);
            vis_RCaseSetElemCdv(p, i, tags[t], type, v);
        }
    }
    if (complex)
        src->complexmode = saved;
}

// Writes to the error file, or to stdout when there is none.
void vis_RCasePrint(vis_RCase* p)
{
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    int saved = p->complexmode;
    bool complex = p->complexflag != 0;
    // Mode 5 makes the queries below return both parts; the caller's mode is restored at the end.
    if (complex)
        p->complexmode = 5;
    fprintf(f, "\n RCase Object:\n");
    fprintf(f, " ierr        = %d\n", p->ierr);
    fprintf(f, " maxspcindex = %d\n", p->maxspcindex);
    fprintf(f, " numvalue    = %d\n", p->numvalue);
    fprintf(f, " nummaster   = %d\n", p->nummaster);
    fprintf(f, " numtid      = %d\n", p->numtid);
    fprintf(f, " numdot      = %d\n", p->numdot);
    fprintf(f, " maxelcindex = %d\n", p->maxelcindex);
    fprintf(f, " numelvalue  = %d\n", p->numelvalue);
    fprintf(f, " rid         = %d\n", p->rid);
    if (p->name)
        fprintf(f, " name     = %s\n", p->name);
    else
        fprintf(f, " name     = NULL\n");
    int tags[31], nt = 0;
    fprintf(f, "SPC\n");
    // Uses the table's own iterator, so the sorted iteration a caller may have running is not
    // disturbed.
    vsy_HashTableInitIter(p->spc);
    for (;;)
    {
        int key;
        void* v;
        vsy_HashTableNextIter(p->spc, &key, &v);
        if (!v)
            break;
        vis_rcaseimpl::tagList((vis_RCaseRecord*)v, &nt, tags);
        for (int t = 0; t < nt; t++)
        {
            int type = 0, master = 0;
            float val[2] = {0, 0};
            vis_RCaseSPC(p, key, tags[t], &type, val, &master);
            fprintf(f, "index,tag,type %d %d %d\n", key, tags[t], type);
            if (type == 2)
            {
                if (complex)
                    fprintf(f, " value %f, value(i) %f\n", val[0], val[1]);
                else
                    fprintf(f, " value %f\n", val[0]);
                // The ids are queried only if the case holds some; a tag without one then prints
                // 0.
                if (p->numtid)
                {
                    int tid[2] = {0, 0};
                    vis_RCaseSPCTId(p, key, tags[t], tid);
                    if (complex)
                        fprintf(f, " tid %d, tid(i) %d\n", tid[0], tid[1]);
                    else
                        fprintf(f, " tid %d\n", tid[0]);
                }
                if (p->numdot)
                {
                    int dot = 0;
                    vis_RCaseSPCDot(p, key, tags[t], &dot);
                    fprintf(f, " dot %d\n", dot);
                }
            }
            if (type == 3)
                fprintf(f, " master %d\n", master);
        }
    }
    fprintf(f, "ElemC\n");
    vsy_HashTableInitIter(p->elc);
    for (;;)
    {
        int key;
        void* v;
        vsy_HashTableNextIter(p->elc, &key, &v);
        if (!v)
            break;
        vis_rcaseimpl::tagList((vis_RCaseRecord*)v, &nt, tags);
        for (int t = 0; t < nt; t++)
        {
            int type = 0;
            float val[2] = {0, 0};
            vis_RCaseElemC(p, key, tags[t], &type, val);
            fprintf(f, "index,tag,type %d %d %d\n", key, tags[t], type);
            if (type == 2)
                fprintf(f, " value %f\n", val[0]);
        }
    }
    // Restored only now, because the queries in both loops depend on the temporary mode.
    p->complexmode = saved;
    fflush(f);
}
