/*
 * Turns containers of property objects and curves into named library datasets and back. For the
 * three property families one set of templates does the work, with Traits supplying the object
 * calls and Family the names and codes. items lists a container and gather packs its objects into
 * flat streams; declaring, reading and writing all start from that packing, so the container must
 * not change between declaring a dataset and reading it. Loading walks the streams side by side,
 * one run per object, and stores the rebuilt objects. Curves follow the same steps with a column
 * layout of their own.
 */
#include "vdm_propdef.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_propdefimpl
{
/* dataset offsets from a family's base kind code */
enum
{
    // These values do double duty: added to a family's base they give the kind code, and they
    // index the tables in suffix, what, readFamily and loadFamily. Reordering them means changing
    // all of those. With base 1150 the identifiers have kind 1151.
    DS_REAL = 0,
    DS_ID = 1,
    DS_TYPE = 2,
    DS_INT = 3,
    DS_HOL = 4,
    DS_FLAG = 5,
    DS_NAME = 6
};

// What distinguishes one family from another as plain data, so that the templates need no special
// cases. hol also decides whether the objects' stream 3 is touched at all.
struct Family
{
    const char* prefix;  /* "PROP" */
    const char* subject; /* "Element Property" */
    int base;            /* kind code of the real dataset */
    int group;
    bool hol;       /* a character stream */
    bool name;      /* a name dataset is declared */
    bool writeName; /* and written */
};

const char* suffix(int ds)
{
    static const char* const s[] = {"T", "ID.T", "TYPE.T", "INT.T", "HOL.T", "FLAG.T", "NAME.T"};
    return s[ds];
}

const char* what(int ds)
{
    static const char* const s[] = {"Real Data", "Identifier", "Type", "Integer Data",
                                    "Char Data", "Type Flag",  "Name"};
    return s[ds];
}

// text must have room for 64 characters. The parts are joined by a dot, as in PROP.ID.T.
void dsName(const Family& f, int ds, char* text)
{
    snprintf(text, 64, "%s.%s", f.prefix, suffix(ds));
}

void dsText(const Family& f, int ds, char* text)
{
    // Gives texts such as "Element Property Identifier", under the same limit of 64 characters.
    snprintf(text, 64, "%s %s", f.subject, what(ds));
}

// Only declared, so using the templates with a class that has no specialisation fails at compile
// time.
template <class Obj> struct Traits;

template <> struct Traits<vis_EProp>
{
    static const Family family;
    static void size(vis_EProp* p, int k, int* n) { vis_EPropStreamSize(p, k, n); }
    static void save(vis_EProp* p, int k, void* a) { vis_EPropStreamSave(p, k, a); }
    static void load(vis_EProp* p, int k, int n, const void* a) { vis_EPropStreamLoad(p, k, n, a); }
    static void inq(vis_EProp* p, int* t) { vis_EPropInq(p, t); }
    static void getName(vis_EProp* p, char* s) { vis_EPropGetName(p, s); }
    static void setName(vis_EProp* p, const char* s) { vis_EPropSetName(p, s); }
    static void setId(vis_EProp* p, int id) { vis_EPropSetId(p, id); }
    static vis_EProp* begin() { return vis_EPropBegin(); }
    static void end(vis_EProp* p) { vis_EPropEnd(p); }
    static void def(vis_EProp* p, int t) { vis_EPropDef(p, t); }
    // Called by loadFamily for files with the older fixed number of flags, before the flags are
    // loaded.
    static void fixed(vis_EProp* p) { vis_EPropSetParami(p, 1, 1); }
};
const Family Traits<vis_EProp>::family = {"PROP", "Element Property", 1150, 2300, true, true, true};

template <> struct Traits<vis_MProp>
{
    static const Family family;
    static void size(vis_MProp* p, int k, int* n) { vis_MPropStreamSize(p, k, n); }
    static void save(vis_MProp* p, int k, void* a) { vis_MPropStreamSave(p, k, a); }
    static void load(vis_MProp* p, int k, int n, const void* a) { vis_MPropStreamLoad(p, k, n, a); }
    static void inq(vis_MProp* p, int* t) { vis_MPropInq(p, t); }
    static void getName(vis_MProp* p, char* s) { vis_MPropGetName(p, s); }
    static void setName(vis_MProp* p, const char* s) { vis_MPropSetName(p, s); }
    static void setId(vis_MProp* p, int id) { vis_MPropSetId(p, id); }
    static vis_MProp* begin() { return vis_MPropBegin(); }
    static void end(vis_MProp* p) { vis_MPropEnd(p); }
    static void def(vis_MProp* p, int t) { vis_MPropDef(p, t); }
    static void fixed(vis_MProp* p) { vis_MPropSetParami(p, 1, 1); }
};
const Family Traits<vis_MProp>::family = {"MATL", "Material Property", 1130, 2310, false, true,
                                          false};

template <> struct Traits<vis_SProp>
{
    static const Family family;
    static void size(vis_SProp* p, int k, int* n) { vis_SPropStreamSize(p, k, n); }
    static void save(vis_SProp* p, int k, void* a) { vis_SPropStreamSave(p, k, a); }
    static void load(vis_SProp* p, int k, int n, const void* a) { vis_SPropStreamLoad(p, k, n, a); }
    static void inq(vis_SProp* p, int* t) { vis_SPropInq(p, t); }
    // Solution properties have neither name nor id of their own; the empty functions let the
    // shared templates compile. Their number is the position in the list.
    static void getName(vis_SProp*, char* s) { s[0] = '\0'; }
    static void setName(vis_SProp*, const char*) {}
    static void setId(vis_SProp*, int) {}
    static vis_SProp* begin() { return vis_SPropBegin(); }
    static void end(vis_SProp* p) { vis_SPropEnd(p); }
    static void def(vis_SProp* p, int t) { vis_SPropDef(p, t); }
    static void fixed(vis_SProp* p) { vis_SPropSetParami(p, 1, 1); }
};
const Family Traits<vis_SProp>::family = {"SOLN", "Solution Property", 1160, 2280, true, false,
                                          false};

// The object stays the property of its container; an Item only points to it.
template <class Obj> struct Item
{
    Obj* obj;
    int id;
};

// Lists a table in its iteration order, with the key as id. A null value marks the end of the
// iteration, and a missing table gives an empty list, which the callers treat as nothing to do.
template <class Obj> std::vector<Item<Obj>> items(vsy_HashTable* table)
{
    std::vector<Item<Obj>> out;
    if (!table)
        return out;
    vsy_HashTableInitIter(table);
    for (;;)
    {
        int key = 0;
        void* value = NULL;
        vsy_HashTableNextIter(table, &key, &value);
        if (!value)
            break;
        out.push_back({(Obj*)value, key});
    }
    return out;
}

/* Solution properties are numbered by their position among the stored
   pointers, so a list with gaps still numbers 1..n. */
std::vector<Item<vis_SProp>> items(vsy_List* list)
{
    std::vector<Item<vis_SProp>> out;
    if (!list)
        return out;
    vsy_ListInitIter(list);
    for (;;)
    {
        int index = 0;
        void* value = NULL;
        vsy_ListNextIter(list, &index, &value);
        if (!value)
            break;
        // The number comes from the output size, not from index: pointers at 0, 3 and 7 become 1,
        // 2 and 3.
        out.push_back({(vis_SProp*)value, (int)out.size() + 1});
    }
    return out;
}

/* Every dataset's values, gathered in one pass over the objects. */
struct Values
{
    std::vector<int> flag, ints, hol, type, id, name;
    std::vector<double> reals;
};

// Appends each object's data to the shared streams in list order. Streams 0, 1, 2 and 3 are flags,
// integers, reals and characters; type, id and name get one entry per object, so position i means
// the same object in all of them.
template <class Obj> void gather(const std::vector<Item<Obj>>& list, Values* v)
{
    typedef Traits<Obj> T;
    for (const Item<Obj>& it : list)
    {
        int n[4] = {0, 0, 0, 0};
        for (int k = 0; k < (T::family.hol ? 4 : 3); k++)
        {
            T::size(it.obj, k, &n[k]);
            // A negative size counts as an empty stream, so it cannot shrink the vector below.
            if (n[k] < 0)
                n[k] = 0;
        }
        std::vector<int>* ivec[4] = {&v->flag, &v->ints, NULL, &v->hol};
        for (int k = 0; k < 4; k++)
        {
            // Reals are stream 2 and go into a vector of doubles after the loop; stream 3 exists
            // only in families with characters.
            if (k == 2 || (k == 3 && !T::family.hol))
                continue;
            std::vector<int>& dst = *ivec[k];
            size_t at = dst.size();
            // Every run is preceded by its length: objects with 3 and 2 integers give 3, a, b, c,
            // 2, d, e. An empty stream still leaves its 0, which keeps the load in step.
            dst.resize(at + 1 + (size_t)n[k], 0);
            dst[at] = n[k];
            // The address is taken after the resize, because growing the vector may move its data.
            if (n[k] > 0)
                T::save(it.obj, k, dst.data() + at + 1);
        }
        size_t at = v->reals.size();
        v->reals.resize(at + 1 + (size_t)n[2], 0.0);
        // The count is stored as a double among the values; countedReals turns it back into an
        // integer.
        v->reals[at] = n[2];
        if (n[2] > 0)
            T::save(it.obj, 2, v->reals.data() + at + 1);
        int cls = 0;
        T::inq(it.obj, &cls);
        v->type.push_back(cls);
        v->id.push_back(it.id);
        if (T::family.name)
        {
            char text[81];
            T::getName(it.obj, text);
            size_t p = v->name.size();
            // A name takes 20 ints, the room of 80 characters; the buffer above has one more for
            // the terminator.
            v->name.resize(p + 20);
            vdm_natio::packName(text, v->name.data() + p);
        }
    }
}

// Declares sizes only. The gathered values are dropped here and gathered again by readFamily when
// a dataset is asked for. An empty container declares nothing.
template <class Obj> void defFamily(vdm_Library* lib, const std::vector<Item<Obj>>& list)
{
    typedef Traits<Obj> T;
    const Family& f = T::family;
    if (!lib || list.empty())
        return;
    Values v;
    gather(list, &v);
    int64_t n = (int64_t)list.size();
    struct Decl
    {
        int ds;
        int64_t lrec;
        int nrow, type;
    };
    // The lengths of the counted streams include the count in front of each run, so they exceed
    // the number of values by one per object.
    std::vector<Decl> decl = {{DS_FLAG, (int64_t)v.flag.size(), 1, SYS_INTEGER},
                              {DS_INT, (int64_t)v.ints.size(), 1, SYS_INTEGER},
                              {DS_REAL, (int64_t)v.reals.size(), 1, SYS_DOUBLE}};
    if (f.hol)
        decl.push_back({DS_HOL, (int64_t)v.hol.size(), 1, SYS_TEXT});
    decl.push_back({DS_TYPE, n, 1, SYS_INTEGER});
    decl.push_back({DS_ID, n, 1, SYS_INTEGER});
    if (f.name)
        decl.push_back({DS_NAME, 20 * n, 20, SYS_TEXT});
    for (const Decl& d : decl)
    {
        char name[64], text[64];
        dsName(f, d.ds, name);
        dsText(f, d.ds, text);
        // Columns follow from length and rows: names have 20 * n ints in rows of 20, hence n
        // columns.
        vdm_natio::declare(lib, name, d.lrec, d.nrow, (int)(d.lrec / d.nrow), d.type, f.base + d.ds,
                           f.group, text);
    }
}

// Copies one dataset, chosen by its kind code, into ibuf or dbuf. The buffer must have the length
// that defFamily declared. Everything is gathered again at each call, even for a single dataset.
template <class Obj>
void readFamily(const std::vector<Item<Obj>>& list, int kind, int* ibuf, double* dbuf)
{
    const Family& f = Traits<Obj>::family;
    // In the PROP family kind 1153 gives 3, the integer data. Codes outside the family, or for
    // datasets it does not have, leave the buffers untouched.
    int ds = kind - f.base;
    if (list.empty() || ds < DS_REAL || ds > DS_NAME || (ds == DS_HOL && !f.hol) ||
        (ds == DS_NAME && !f.name))
        return;
    Values v;
    gather(list, &v);
    if (ds == DS_REAL)
    {
        if (dbuf)
            memcpy(dbuf, v.reals.data(), v.reals.size() * sizeof(double));
        return;
    }
    // The order follows the DS_ constants; the first place is empty because the reals have
    // returned above.
    const std::vector<int>* src[] = {NULL, &v.id, &v.type, &v.ints, &v.hol, &v.flag, &v.name};
    if (ibuf && !src[ds]->empty())
        memcpy(ibuf, src[ds]->data(), src[ds]->size() * sizeof(int));
}

// Writes the datasets of one family inside a group named after it. The only early return comes
// before the group is begun, so begin and end stay paired.
template <class Obj> void writeFamily(vdm_DataFun* df, const std::vector<Item<Obj>>& list)
{
    const Family& f = Traits<Obj>::family;
    if (!df || list.empty())
        return;
    Values v;
    gather(list, &v);
    char group[64] = "";
    vdm_ModelGroupName(f.group, group);
    vdm_DataFunBeginGroup(df, group);
    int64_t n = (int64_t)list.size();
    // Writes one dataset and then attaches its description to the index that the write returned.
    auto put = [&](int ds, int64_t lrec, int nrow, int type, const void* values)
    {
        char name[64], text[64];
        dsName(f, ds, name);
        dsText(f, ds, text);
        int idst = vdm_natio::write(df, name, lrec, nrow, (int)(lrec / nrow), type, values);
        vdm_natio::describe(df, idst, f.group, text);
    };
    put(DS_REAL, (int64_t)v.reals.size(), 1, SYS_DOUBLE, v.reals.data());
    put(DS_FLAG, (int64_t)v.flag.size(), 1, SYS_INTEGER, v.flag.data());
    put(DS_INT, (int64_t)v.ints.size(), 1, SYS_INTEGER, v.ints.data());
    if (f.hol)
        put(DS_HOL, (int64_t)v.hol.size(), 1, SYS_TEXT, v.hol.data());
    put(DS_TYPE, n, 1, SYS_INTEGER, v.type.data());
    put(DS_ID, n, 1, SYS_INTEGER, v.id.data());
    // Of the two families with names, PROP writes them and MATL only declares them.
    if (f.writeName)
        put(DS_NAME, 20 * n, 20, SYS_TEXT, v.name.data());
    vdm_DataFunEndGroup(df);
}

// Looks for the family's real dataset, whose index is what the load function expects. *count is
// set in any case, *idst only when the dataset is found, so the caller should go by *count.
template <class Obj> void searchFamily(vdm_Library* lib, int* idst, int* count)
{
    char name[64];
    dsName(Traits<Obj>::family, DS_REAL, name);
    *count = 0;
    int i = vdm_natio::find(lib, name);
    vdm_natio::Shape s;
    if (i < 0 || !vdm_natio::shape(lib, i, &s))
        return;
    *idst = i;
    /* a single-precision record of this name is some other reader's */
    *count = s.type == SYS_SINGLE ? 0 : 1;
}

/* A counted stream: its length at pos, the values after it. False, and
   the position moved to the end so that no later object reads there,
   when the length is negative or the values run past the record. */
bool counted(const std::vector<int>& data, size_t* pos, int* len, const int** values)
{
    // The first test makes sure that pos lies inside, so the subtraction after it cannot wrap.
    // With 3, a, b, c, 2, d, e and pos 0 the length is 3 and pos moves to 4, the next count.
    if (*pos >= data.size() || data[*pos] < 0 ||
        (uint64_t)data[*pos] > (uint64_t)(data.size() - *pos - 1))
    {
        *pos = data.size();
        return false;
    }
    *len = data[*pos];
    *values = data.data() + *pos + 1;
    *pos += (size_t)*len + 1;
    return true;
}

// The same for reals, where the count itself is a double. On failure pos likewise goes to the end,
// so the objects after it find nothing to read.
bool countedReals(const std::vector<double>& data, size_t* pos, int* len, const double** values)
{
    if (*pos < data.size())
    {
        double d = data[*pos];
        double left = (double)(data.size() - *pos - 1);
        // d == d is false for a NaN. The range is tested before lround, so the conversion stays
        // within the data; the margin of 0.5 on both sides admits values that round to a valid
        // count.
        if (d == d && d > -0.5 && d < left + 0.5)
        {
            *len = (int)lround(d);
            *values = data.data() + *pos + 1;
            *pos += (size_t)*len + 1;
            return true;
        }
    }
    *pos = data.size();
    return false;
}

/* Puts a loaded object into its container; an object already stored
   under the same key is ended, not leaked. False when the key cannot be
   taken and the object was ended instead. */
template <class Obj> bool store(vsy_HashTable* table, int id, Obj* obj)
{
    void* old = NULL;
    vsy_HashTableLookup(table, id, &old);
    if (old)
        Traits<Obj>::end((Obj*)old);
    vsy_HashTableInsert(table, id, obj);
    return true;
}

// Ids are 1-based and list places 0-based, so id 1 goes to place 0. n is the number of objects in
// the file: with 4 of them id 5 is refused, which keeps a bad id from stretching the list. The
// object is either stored or ended, so the caller must not use it afterwards.
bool storeList(vsy_List* list, int id, int n, vis_SProp* obj)
{
    if (id < 1 || id > n)
    {
        vis_SPropEnd(obj);
        return false;
    }
    void* old = NULL;
    vsy_ListLookup(list, id - 1, &old);
    if (old)
        vis_SPropEnd((vis_SProp*)old);
    vsy_ListInsert(list, id - 1, obj);
    return true;
}

// Takes a count it does not need, so that loadFamily can make the same call for a table and for a
// list.
template <class Obj> bool store(vsy_HashTable* table, int id, Obj* obj, size_t)
{
    return store(table, id, obj);
}

bool store(vsy_List* list, int id, vis_SProp* obj, size_t n)
{
    return storeList(list, id, (int)n, obj);
}

// Rebuilds a family's objects from its datasets and puts them into box. idreal is the index of the
// real dataset; the others are found by name. A missing required dataset ends the load silently,
// and a damaged object is left out while those after it may still load.
template <class Obj, class Container>
void loadFamily(vdm_DataFun* df, vdm_Library* lib, Container* box, int idreal)
{
    typedef Traits<Obj> T;
    const Family& f = T::family;
    if (!df || !lib || !box)
        return;
    char name[64];
    int idx[7];
    for (int ds = DS_REAL; ds <= DS_NAME; ds++)
    {
        dsName(f, ds, name);
        idx[ds] = vdm_natio::find(lib, name);
    }
    // The caller's choice replaces whatever dataset was found under that name.
    idx[DS_REAL] = idreal;
    if (!f.hol)
        idx[DS_HOL] = -1;
    if (!f.name)
        idx[DS_NAME] = -1;
    std::vector<double> reals;
    std::vector<int> flag, ints, hol, type, ids, names;
    if (!vdm_natio::readReals(df, lib, idx[DS_REAL], reals) ||
        !vdm_natio::readInts(df, lib, idx[DS_FLAG], flag) ||
        !vdm_natio::readInts(df, lib, idx[DS_INT], ints) ||
        !vdm_natio::readInts(df, lib, idx[DS_TYPE], type) ||
        !vdm_natio::readInts(df, lib, idx[DS_ID], ids))
        return;
    // Characters and names are optional: without them the objects are loaded all the same, just
    // without that data.
    bool hasHol = idx[DS_HOL] >= 0 && vdm_natio::readInts(df, lib, idx[DS_HOL], hol);
    bool hasName = idx[DS_NAME] >= 0 && vdm_natio::readInts(df, lib, idx[DS_NAME], names);
    vdm_natio::Shape fs;
    vdm_natio::shape(lib, idx[DS_FLAG], &fs);
    /* more than one row: the older layout of a fixed number of flags per
       object, one column each */
    size_t fixedRows = fs.nrow > 1 ? (size_t)fs.nrow : 0;
    // The type dataset has one value per object and so sets the number of objects.
    size_t n = type.size();
    // One position for each counted stream; they must move on together, once per object.
    size_t pf = 0, pi = 0, pr = 0, ph = 0;
    for (size_t i = 0; i < n; i++)
    {
        int nf = 0, ni = 0, nr = 0, nh = 0;
        const int *vf = NULL, *vi = NULL, *vh = NULL;
        const double* vr = NULL;
        bool ok = true;
        if (fixedRows)
        {
            // In the fixed layout the flags need no position: with 24 rows, object 2 starts at 48.
            if ((i + 1) * fixedRows <= flag.size())
            {
                nf = (int)fixedRows;
                vf = flag.data() + i * fixedRows;
            }
            else
                ok = false;
        }
        else
            ok = counted(flag, &pf, &nf, &vf) && ok;
        // The call stands before && ok on purpose. The other way round, an earlier failure would
        // skip it, this stream would not advance, and all later objects would get their
        // neighbour's values.
        ok = counted(ints, &pi, &ni, &vi) && ok;
        ok = countedReals(reals, &pr, &nr, &vr) && ok;
        if (hasHol)
            ok = counted(hol, &ph, &nh, &vh) && ok;
        // An object is skipped only here, after all the streams have moved past it.
        if (!ok || i >= ids.size())
            continue;
        Obj* obj = T::begin();
        if (!obj)
            return;
        T::def(obj, type[i]);
        /* a class the object refused leaves it undefined: no streams for it */
        int cls = -1;
        T::inq(obj, &cls);
        if (cls != type[i])
        {
            T::end(obj);
            continue;
        }
        // The object has to know about the fixed layout before its flags are loaded.
        if (fixedRows)
            T::fixed(obj);
        if (nf > 0)
            T::load(obj, 0, nf, vf);
        if (ni > 0)
            T::load(obj, 1, ni, vi);
        if (nr > 0)
            T::load(obj, 2, nr, vr);
        if (nh > 0)
            T::load(obj, 3, nh, vh);
        // Names are found by position, 20 ints each; a name dataset that is too short leaves the
        // later objects unnamed.
        if (hasName && (i + 1) * 20 <= names.size())
        {
            char text[81];
            vdm_natio::unpackName(names.data() + i * 20, text);
            T::setName(obj, text);
        }
        T::setId(obj, ids[i]);
        // From here the container owns the object, or it has already been ended; either way obj is
        // finished with.
        store(box, ids[i], obj, n);
    }
}

} // namespace vdm_propdefimpl

/* functions: four factors, then for a curve of points its abscissae and
   its ordinates point after point, in columns of the tallest curve */
namespace vdm_tcurvedefimpl
{
// A curve with the counts that fix its place in the datasets. npts stays 0 unless the type is 0,
// the only type whose points are stored.
struct Curve
{
    vis_TCurve* obj;
    int id, type, nval, npts;
};

std::vector<Curve> curves(vsy_HashTable* table)
{
    std::vector<Curve> out;
    // items needs no Traits, so the table walk is shared with the properties.
    for (const auto& it : vdm_propdefimpl::items<vis_TCurve>(table))
    {
        Curve c = {it.obj, it.id, 0, 0, 0};
        vis_TCurveInq(c.obj, &c.type, &c.nval);
        if (c.type == 0)
            vis_TCurveNum(c.obj, &c.npts);
        if (c.npts < 0)
            c.npts = 0;
        out.push_back(c);
    }
    return out;
}

/* Rows a curve's column takes: the four factors and, per point, the
   abscissa and nval ordinates. A curve without points still keeps room for
   nval values, so that nval is bounded by the column whatever the point
   count (the load sizes the curve's work values by it). */
int64_t rows(int64_t nval, int64_t npts)
{
    // With 2 ordinates per point and 10 points this is 3 * 10 + 4 = 34 rows; without points it is
    // 2 + 4 = 6.
    return npts > 0 ? (nval + 1) * npts + 4 : nval + 4;
}

// All columns share the height of the tallest curve. It is at least 4, so the factors fit even
// when no curve has anything more.
int64_t height(const std::vector<Curve>& list)
{
    int64_t h = 4;
    for (const Curve& c : list)
    {
        int64_t need = rows(c.nval, c.npts);
        if (need > h)
            h = need;
    }
    return h;
}

/* The stored points, not evaluated ones: the factors are saved beside
   them and applied again when the curve is evaluated after a load. */
std::vector<double> realValues(const std::vector<Curve>& list, int64_t h)
{
    // Starts at zero, so the rows below a shorter curve are zeros rather than leftovers.
    std::vector<double> v((size_t)(h * (int64_t)list.size()), 0.0);
    for (size_t i = 0; i < list.size(); i++)
    {
        const Curve& c = list[i];
        double* col = v.data() + (size_t)h * i;
        // Factors are numbered from 1 in the curve and from 0 in the column.
        for (int k = 0; k < 4; k++)
            vis_TCurveGetFactord(c.obj, k + 1, &col[k]);
        if (c.npts > 0)
        {
            // Points are asked for by their 1-based numbers; listing 1 to npts fetches all of them
            // in order.
            std::vector<int> pts((size_t)c.npts);
            for (int k = 0; k < c.npts; k++)
                pts[(size_t)k] = k + 1;
            // With 10 points the abscissae fill rows 4 to 13 and the ordinates start at row 14.
            // The load uses the same offsets.
            vis_TCurveIndepdv(c.obj, c.npts, pts.data(), col + 4);
            vis_TCurveDepdv(c.obj, c.npts, pts.data(), col + 4 + c.npts);
        }
    }
    return v;
}

// nums gets two values per curve, nval and then npts, matching the 2-row integer dataset.
void intValues(const std::vector<Curve>& list, std::vector<int>* nums, std::vector<int>* types,
               std::vector<int>* ids)
{
    for (const Curve& c : list)
    {
        nums->push_back(c.nval);
        nums->push_back(c.npts);
        types->push_back(c.type);
        ids->push_back(c.id);
    }
}
} // namespace vdm_tcurvedefimpl

// A missing or empty table gives an empty list, and then no datasets are declared.
void vdm_LibraryDefEProp(vdm_Library* lib, vsy_HashTable* eprop)
{
    vdm_propdefimpl::defFamily(lib, vdm_propdefimpl::items<vis_EProp>(eprop));
}

// kind is the code given at the declaration, and the table must still hold the same objects, since
// the values are gathered afresh. Integer and character data go to ibuf, reals to dbuf.
void vdm_LibraryReadEProp(vsy_HashTable* eprop, int kind, int* ibuf, double* dbuf)
{
    vdm_propdefimpl::readFamily(vdm_propdefimpl::items<vis_EProp>(eprop), kind, ibuf, dbuf);
}

void vdm_LibrarySearchEProp(vdm_Library* lib, int* idst, int* count)
{
    vdm_propdefimpl::searchFamily<vis_EProp>(lib, idst, count);
}

// idst is the index that vdm_LibrarySearchEProp returned. Objects are added to what the table
// already holds; one with the same id is replaced.
void vdm_LibraryLoadEProp(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* eprop, int idst)
{
    vdm_propdefimpl::loadFamily<vis_EProp>(df, lib, eprop, idst);
}

void vdm_DataFunWriteEProp(vdm_DataFun* df, vsy_HashTable* eprop)
{
    vdm_propdefimpl::writeFamily(df, vdm_propdefimpl::items<vis_EProp>(eprop));
}

void vdm_LibraryDefMProp(vdm_Library* lib, vsy_HashTable* mprop)
{
    vdm_propdefimpl::defFamily(lib, vdm_propdefimpl::items<vis_MProp>(mprop));
}

void vdm_LibraryReadMProp(vsy_HashTable* mprop, int kind, int* ibuf, double* dbuf)
{
    vdm_propdefimpl::readFamily(vdm_propdefimpl::items<vis_MProp>(mprop), kind, ibuf, dbuf);
}

void vdm_LibrarySearchMProp(vdm_Library* lib, int* idst, int* count)
{
    vdm_propdefimpl::searchFamily<vis_MProp>(lib, idst, count);
}

void vdm_LibraryLoadMProp(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* mprop, int idst)
{
    vdm_propdefimpl::loadFamily<vis_MProp>(df, lib, mprop, idst);
}

void vdm_DataFunWriteMProp(vdm_DataFun* df, vsy_HashTable* mprop)
{
    vdm_propdefimpl::writeFamily(df, vdm_propdefimpl::items<vis_MProp>(mprop));
}

// Works from a list instead of a table, so positions serve as the ids.
void vdm_LibraryDefSProp(vdm_Library* lib, vsy_List* sprop)
{
    vdm_propdefimpl::defFamily(lib, vdm_propdefimpl::items(sprop));
}

void vdm_LibraryReadSProp(vsy_List* sprop, int kind, int* ibuf, double* dbuf)
{
    vdm_propdefimpl::readFamily(vdm_propdefimpl::items(sprop), kind, ibuf, dbuf);
}

void vdm_LibrarySearchSProp(vdm_Library* lib, int* idst, int* count)
{
    vdm_propdefimpl::searchFamily<vis_SProp>(lib, idst, count);
}

// Ids in the file become places in the list, and those outside 1 to the number of objects are
// dropped.
void vdm_LibraryLoadSProp(vdm_DataFun* df, vdm_Library* lib, vsy_List* sprop, int idst)
{
    vdm_propdefimpl::loadFamily<vis_SProp>(df, lib, sprop, idst);
}

void vdm_DataFunWriteSProp(vdm_DataFun* df, vsy_List* sprop)
{
    vdm_propdefimpl::writeFamily(df, vdm_propdefimpl::items(sprop));
}

// Declares four datasets under kinds 1180 to 1183: reals, ids, types and the pairs of counts. The
// reals form a matrix with one column per curve and the height of the tallest.
void vdm_LibraryDefTCurve(vdm_Library* lib, vsy_HashTable* tcurve)
{
    std::vector<vdm_tcurvedefimpl::Curve> list = vdm_tcurvedefimpl::curves(tcurve);
    if (!lib || list.empty())
        return;
    int64_t n = (int64_t)list.size(), h = vdm_tcurvedefimpl::height(list);
    vdm_natio::declare(lib, "FUNC.T", h * n, (int)h, (int)n, SYS_DOUBLE, 1180, 2560,
                       "TCurve Property Real Data");
    vdm_natio::declare(lib, "FUNC.INT.T", 2 * n, 2, (int)n, SYS_INTEGER, 1183, 2560,
                       "TCurve Property Integer Data");
    vdm_natio::declare(lib, "FUNC.TYPE.T", n, 1, (int)n, SYS_INTEGER, 1182, 2560,
                       "TCurve Property Type");
    vdm_natio::declare(lib, "FUNC.ID.T", n, 1, (int)n, SYS_INTEGER, 1181, 2560,
                       "TCurve Property Identifier");
}

// The height is worked out again from the table, so it agrees with the declaration only while the
// curves are unchanged.
void vdm_LibraryReadTCurve(vsy_HashTable* tcurve, int kind, int* ibuf, double* dbuf)
{
    std::vector<vdm_tcurvedefimpl::Curve> list = vdm_tcurvedefimpl::curves(tcurve);
    if (list.empty() || kind < 1180 || kind > 1183)
        return;
    if (kind == 1180)
    {
        std::vector<double> v =
            vdm_tcurvedefimpl::realValues(list, vdm_tcurvedefimpl::height(list));
        if (dbuf)
            memcpy(dbuf, v.data(), v.size() * sizeof(double));
        return;
    }
    std::vector<int> nums, types, ids;
    vdm_tcurvedefimpl::intValues(list, &nums, &types, &ids);
    const std::vector<int>& src = kind == 1181 ? ids : (kind == 1182 ? types : nums);
    if (ibuf)
        memcpy(ibuf, src.data(), src.size() * sizeof(int));
}

// Follows searchFamily: *count is set in any case, and a single-precision FUNC.T counts as none.
void vdm_LibrarySearchTCurve(vdm_Library* lib, int* idst, int* count)
{
    *count = 0;
    int i = vdm_natio::find(lib, "FUNC.T");
    vdm_natio::Shape s;
    if (i < 0 || !vdm_natio::shape(lib, i, &s))
        return;
    *idst = i;
    *count = s.type == SYS_SINGLE ? 0 : 1;
}

void vdm_LibraryLoadTCurve(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* tcurve, int idst)
{
    if (!df || !lib || !tcurve)
        return;
    std::vector<double> reals;
    std::vector<int> nums, types, ids;
    vdm_natio::Shape s;
    if (!vdm_natio::shape(lib, idst, &s) || !vdm_natio::readReals(df, lib, idst, reals) ||
        !vdm_natio::readInts(df, lib, vdm_natio::find(lib, "FUNC.INT.T"), nums) ||
        !vdm_natio::readInts(df, lib, vdm_natio::find(lib, "FUNC.TYPE.T"), types) ||
        !vdm_natio::readInts(df, lib, vdm_natio::find(lib, "FUNC.ID.T"), ids))
        return;
    // Four rows are the least that hold the factors. The product is formed in 64 bits and compared
    // with what was really read, so that each column lies inside reals.
    if (s.nrow < 4 || s.ncol < 0 || (uint64_t)s.nrow * (uint64_t)s.ncol > reals.size())
        return;
    // The height is taken from the file, as the tallest curve there need not be one that is
    // loaded.
    size_t h = (size_t)s.nrow, n = (size_t)s.ncol;
    int count = 0;
    vsy_HashTableCount(tcurve, &count);
    /* sizing drops every entry, so only an empty table is sized */
    if (count == 0)
        vsy_HashTableDef(tcurve, (int)n);
    for (size_t i = 0; i < n; i++)
    {
        // Curves are stored in order, so once one lacks its counts, type or id the ones after it
        // do too.
        if (2 * i + 1 >= nums.size() || i >= types.size() || i >= ids.size())
            break;
        int nval = nums[2 * i], npts = nums[2 * i + 1];
        const double* col = reals.data() + h * i;
        // The curve must fit its column: with 34 rows, 3 ordinates at 10 points would need 44, so
        // that curve is skipped. This also bounds nval before the curve is sized by it.
        if (npts < 0 || nval < 0 || vdm_tcurvedefimpl::rows(nval, npts) > (int64_t)h)
            continue;
        vis_TCurve* c = vis_TCurveBegin();
        if (!c)
            return;
        vis_TCurveDef(c, types[i], nval);
        int type = -1, have = -1;
        vis_TCurveInq(c, &type, &have);
        /* a curve the object refused is not taken half made */
        if (type != types[i] || have != nval)
        {
            vis_TCurveEnd(c);
            continue;
        }
        for (int k = 0; k < 4; k++)
            vis_TCurveSetFactord(c, k + 1, col[k]);
        // Points belong to type 0 only; other types carry just their factors.
        if (type == 0 && npts > 0)
            vis_TCurveSetPWLineardv(c, npts, col + 4, col + 4 + npts);
        vis_TCurveSetId(c, ids[i]);
        // A curve already stored under this id is ended before its entry is replaced, as it would
        // otherwise be lost.
        void* old = NULL;
        vsy_HashTableLookup(tcurve, ids[i], &old);
        if (old)
            vis_TCurveEnd((vis_TCurve*)old);
        vsy_HashTableInsert(tcurve, ids[i], c);
    }
}

// Writes the same four datasets that vdm_LibraryDefTCurve declares, with equal names and shapes,
// so that a written file can be searched and loaded again.
void vdm_DataFunWriteTCurve(vdm_DataFun* df, vsy_HashTable* tcurve)
{
    std::vector<vdm_tcurvedefimpl::Curve> list = vdm_tcurvedefimpl::curves(tcurve);
    if (!df || list.empty())
        return;
    int64_t n = (int64_t)list.size(), h = vdm_tcurvedefimpl::height(list);
    // The height computed above sizes both the matrix and the write, so the columns line up with
    // the declared rows.
    std::vector<double> reals = vdm_tcurvedefimpl::realValues(list, h);
    std::vector<int> nums, types, ids;
    vdm_tcurvedefimpl::intValues(list, &nums, &types, &ids);
    vdm_DataFunBeginGroup(df, "Function Properties");
    int i = vdm_natio::write(df, "FUNC.T", h * n, (int)h, (int)n, SYS_DOUBLE, reals.data());
    vdm_natio::describe(df, i, 2560, "TCurve Property Real Data");
    i = vdm_natio::write(df, "FUNC.INT.T", 2 * n, 2, (int)n, SYS_INTEGER, nums.data());
    vdm_natio::describe(df, i, 2560, "TCurve Property Integer Data");
    i = vdm_natio::write(df, "FUNC.TYPE.T", n, 1, (int)n, SYS_INTEGER, types.data());
    vdm_natio::describe(df, i, 2560, "TCurve Property Type");
    i = vdm_natio::write(df, "FUNC.ID.T", n, 1, (int)n, SYS_INTEGER, ids.data());
    vdm_natio::describe(df, i, 2560, "TCurve Property Identifier");
    vdm_DataFunEndGroup(df);
}
