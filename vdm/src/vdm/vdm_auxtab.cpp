/*
 * Names, declares and reloads the helper datasets that result datasets refer to: id lists,
 * sections, layers, degrees of freedom, steps and abscissas. A Def function looks for an equal
 * object in the caller's dictionary and returns its name; otherwise it counts up, stores a copy
 * and declares a dataset if there is a library. The Load functions rebuild such objects from a
 * library under their dataset names, and the DatasetGet functions follow a dataset's link
 * attribute to them. Dictionary entries belong to the dictionary, so pointers handed out from it
 * must not be ended by the caller. Sections and layers share one packed word, a code above a
 * 24-bit number.
 */
#include "vdm_auxtab.h"

#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_vector.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace vdm_auxtabimpl
{
// Gives the template once() the same three operations for each object class: end, equal and copy.
// There is no general definition, so a class without a specialization fails to compile.
template <class Obj> struct Once;

template <> struct Once<vis_IdTran>
{
    static void end(vis_IdTran* p) { vis_IdTranEnd(p); }
    static bool equal(const vis_IdTran* a, const vis_IdTran* b)
    {
        int e = 0;
        vis_IdTranEqual(a, b, &e);
        return e != 0;
    }
    static vis_IdTran* copy(vis_IdTran* src)
    {
        vis_IdTran* t = vis_IdTranBegin();
        if (t)
            vis_IdTranCopy(t, src);
        return t;
    }
};

template <> struct Once<vsy_CVect>
{
    static void end(vsy_CVect* p) { vsy_CVectEnd(p); }
    static bool equal(const vsy_CVect* a, const vsy_CVect* b)
    {
        int e = 0;
        vsy_CVectEqual(a, b, &e);
        return e != 0;
    }
    static vsy_CVect* copy(vsy_CVect* src)
    {
        vsy_CVect* t = vsy_CVectBegin();
        if (t)
            vsy_CVectCopy(t, src);
        return t;
    }
};

template <> struct Once<vsy_IntVec>
{
    static void end(vsy_IntVec* p) { vsy_IntVecEnd(p); }
    static bool equal(const vsy_IntVec* a, const vsy_IntVec* b)
    {
        int e = 0;
        vsy_IntVecEqual(a, b, &e);
        return e != 0;
    }
    static vsy_IntVec* copy(vsy_IntVec* src)
    {
        vsy_IntVec* t = vsy_IntVecBegin();
        if (t)
            vsy_IntVecCopy(t, src);
        return t;
    }
};

template <> struct Once<vsy_DblVec>
{
    static void end(vsy_DblVec* p) { vsy_DblVecEnd(p); }
    static bool equal(const vsy_DblVec* a, const vsy_DblVec* b)
    {
        int e = 0;
        vsy_DblVecEqual(a, b, &e);
        return e != 0;
    }
    static vsy_DblVec* copy(vsy_DblVec* src)
    {
        vsy_DblVec* t = vsy_DblVecBegin();
        if (t)
            vsy_DblVecCopy(t, src);
        return t;
    }
};

/* Only entries of the same family count: an equal list declared for
   another entity type or another abscissa has a dataset of another kind. */
bool sameFamily(const char* key, const char* base)
{
    size_t n = strlen(base);
    // The colon test keeps longer bases apart: "COMP.EN:1" is not of family "COMP.E", because the
    // character after the base is N. An equal prefix guarantees that key[n] is at worst the
    // terminator.
    return strncmp(key, base, n) == 0 && key[n] == ':';
}

/* True when a new dataset is to be declared; name is set either way. */
template <class Obj>
bool once(vsy_Dictionary* dict, int* n, const char* base, int id2, Obj* obj, char* name)
{
    // A null object leaves the name empty, so callers can tell that nothing was named.
    name[0] = '\0';
    if (!obj)
        return false;
    // Without a dictionary nothing can be found again, so each call counts up and yields a new
    // name.
    if (dict)
    {
        vsy_DictionaryInitIter(dict);
        for (;;)
        {
            char* key = NULL;
            void* value = NULL;
            vsy_DictionaryNextIter(dict, &key, &value);
            if (!key)
                break;
            // The family test comes before the cast's use, since equal() may only see values of
            // the class Obj; one dictionary must therefore not mix classes within a family. id2
            // takes no part in the comparison, so an equal object is reused under the name it
            // first received.
            if (value && sameFamily(key, base) && Once<Obj>::equal((Obj*)value, obj))
            {
                snprintf(name, VDM_NAME_MAX, "%s", key);
                return false;
            }
        }
    }
    (*n)++;
    // For example base "ENT.DOF.T" with count 3 gives "ENT.DOF.T:3", and with id2 = 5
    // "ENT.DOF.T:3:5".
    if (id2)
        snprintf(name, VDM_NAME_MAX, "%s:%d:%d", base, *n, id2);
    else
        snprintf(name, VDM_NAME_MAX, "%s:%d", base, *n);
    if (dict)
    {
        // The dictionary gets its own copy, so the caller may change or end obj afterwards without
        // disturbing later comparisons.
        Obj* copy = Once<Obj>::copy(obj);
        /* a counter started again would replace an entry: end it, not leak it */
        void* old = NULL;
        vsy_DictionaryLookup(dict, name, &old);
        if (old && copy)
            Once<Obj>::end((Obj*)old);
        if (copy)
            vsy_DictionaryInsert(dict, name, copy);
    }
    return true;
}

// Common path for integer datasets. A null result means no library or no dataset, and callers that
// add attributes must test for it.
vdm_Dataset* declare(vdm_Library* lib, const char* name, int64_t lrec, int nrow, int ncol, int kind)
{
    if (!lib)
        return NULL;
    vdm_Dataset* d = NULL;
    vdm_LibraryNewDataset(lib, kind, name, lrec, nrow, ncol, SYS_INTEGER, &d);
    return d;
}

// Sums in 64 bits, because many entries of int length can exceed an int together.
int64_t totalLength(vsy_CVect* v)
{
    int count = 0;
    vsy_CVectCount(v, &count);
    int64_t s = 0;
    for (int e = 1; e <= count; e++)
    {
        int k = 0;
        vsy_CVectNum(v, e, &k);
        if (k > 0)
            s += k;
    }
    return s;
}

/* text of a dataset attribute; false when the dataset has none */
bool attText(vdm_Dataset* d, const char* att, char* text)
{
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(d, att, 1, &index, &count);
    if (!count)
        return false;
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(d, index, &a);
    if (!a || a->type != 3)
        return false;
    // Copies the full attribute length and a terminator, so text must be large enough for the
    // attribute found.
    vdm_AttributeValue(a, text);
    return true;
}

inline int packWord(int code, int number)
{
    // Code 7 with number 1 gives 7 * 16777216 + 1 = 117440513. The number is cut to 24 bits so
    // that it cannot spill into the code; the unsigned shifts here and in unpackWord keep codes of
    // 128 and above from turning negative.
    return (int)(((unsigned)code << 24) | ((unsigned)number & 0xffffffu));
}

inline void unpackWord(int word, int* code, int* number)
{
    *code = (int)((unsigned)word >> 24);
    *number = word & 0xffffff;
}

/* positions of a layer group code, in the group's order */
std::vector<int> groupPositions(int group)
{
    switch (group)
    {
    case 2:
        return {7, 8};
    case 3:
        return {7, 1, 8};
    case 5:
        return {7, 1};
    case 6:
        return {1, 8};
    case 11:
        return {7, 9, 1, 10, 8};
    default:
        // Any other code stands for a single position, itself.
        return {group};
    }
}

int groupOf(const std::vector<int>& pos)
{
    // Reverse of groupPositions: the order counts, so {7, 1, 8} gives 3 while {7, 8} gives 2. With
    // no match the first position stands for the run, which is exact for a single position.
    for (int g : {2, 5, 6, 3, 11})
        if (groupPositions(g) == pos)
            return g;
    return pos.empty() ? 0 : pos[0];
}

template <class Obj>
void storeNamed(vsy_Dictionary* dict, const char* name, Obj* obj, void (*end)(Obj*))
{
    void* old = NULL;
    vsy_DictionaryLookup(dict, name, &old);
    // Hands obj over to the dictionary. A previous object of that name is ended first, unless it
    // is the same one, which would leave the dictionary with a dead pointer.
    if (old && old != obj)
        end((Obj*)old);
    vsy_DictionaryInsert(dict, name, obj);
}
} // namespace vdm_auxtabimpl

// An entity type not in the table leaves the name empty and declares nothing. The dataset is
// declared on first use; an equal list later just returns the name.
void vdm_LibraryDefIndex(vdm_Library* lib, vsy_Dictionary* dict, int* n, int enttype,
                         vis_IdTran* idtran, char* name)
{
    struct Row
    {
        int type;
        const char* base;
        int kind;
        int rows;
    };
    // The last column is the number of rows: faces and edges need an element and a local number
    // per column, panels a pair of entries.
    static const Row rows[] = {{1, "INDX.NODE.T", 3101, 1},      {4, "INDX.ELEM.T", 2101, 1},
                               {3, "INDX.ELEM.FACE.T", 5115, 2}, {2, "INDX.ELEM.EDGE.T", 5114, 2},
                               {14, "INDX.MODE.T", 5109, 1},     {15, "INDX.PANEL.T", 5112, 2}};
    name[0] = '\0';
    for (const Row& r : rows)
    {
        if (r.type != enttype)
            continue;
        if (!vdm_auxtabimpl::once(dict, n, r.base, 0, idtran, name))
            return;
        int c = 0;
        vis_IdTranInq(idtran, &c);
        // Panel lists hold two entries per column: 12 entries become 2 rows by 6 columns, with a
        // record length of 12 again. Loading reverses this.
        if (enttype == 15)
            c /= 2;
        vdm_Dataset* d = vdm_auxtabimpl::declare(lib, name, (int64_t)r.rows * c, r.rows, c, r.kind);
        if (d)
        {
            int sum = 0;
            // The sum is stored with the declaration, so it describes the list as it is at this
            // moment.
            vis_IdTranCheckSum(idtran, &sum);
            vdm_DatasetAddAttributeiv(d, "CheckSum", 1, &sum);
        }
        return;
    }
}

// Declares one integer per column for m entities. The optional group is copied into groupdict
// under the same name as the section list, which lets vdm_DatasetGetSection find both through one
// link.
void vdm_LibraryDefElemSect(vdm_Library* lib, vsy_Dictionary* dict, int* n, vis_IdTran* sect, int m,
                            int id2, char* name, vsy_Dictionary* groupdict, vis_Group* group)
{
    // On reuse the group is not stored again; the one from the first declaration stays.
    if (!vdm_auxtabimpl::once(dict, n, "ELEM.SECT.E", id2, sect, name))
        return;
    if (groupdict && group)
    {
        vis_Group* copy = vis_GroupBegin();
        if (copy)
        {
            vis_GroupCopy(copy, group);
            vdm_auxtabimpl::storeNamed(groupdict, name, copy, vis_GroupEnd);
        }
    }
    vdm_auxtabimpl::declare(lib, name, m, 1, m, 5105);
}

// The flag tells whether there are layers at all, not whether a dataset was declared: it is 1 for
// a reused list too, and 0 with an empty name when the list is null or has no words.
void vdm_LibraryDefElemLays(vdm_Library* lib, vsy_Dictionary* dict, int* n, vsy_CVect* lays,
                            char* name, int* flag)
{
    *flag = 0;
    name[0] = '\0';
    int64_t s = lays ? vdm_auxtabimpl::totalLength(lays) : 0;
    if (s == 0)
        return;
    *flag = 1;
    if (!vdm_auxtabimpl::once(dict, n, "ELEM.LAYS.T", 0, lays, name))
        return;
    vdm_auxtabimpl::declare(lib, name, s, 1, (int)s, 5106);
}

// Two integers per entity, so m = 10 gives 2 rows by 10 columns and a record length of 20.
void vdm_LibraryDefEntDof(vdm_Library* lib, vsy_Dictionary* dict, int* n, vis_IdTran* dof, int m,
                          int id2, char* name)
{
    if (!vdm_auxtabimpl::once(dict, n, "ENT.DOF.T", id2, dof, name))
        return;
    vdm_auxtabimpl::declare(lib, name, 2 * (int64_t)m, 2, m, 5107);
}

// The highest index used in steps sets the column count; a negative one, for an empty vector,
// counts as 0.
void vdm_LibraryDefHistSteps(vdm_Library* lib, vsy_Dictionary* dict, int* n, vsy_IntVec* steps,
                             char* name)
{
    if (!vdm_auxtabimpl::once(dict, n, "HIST.STEP.T", 0, steps, name))
        return;
    int m = 0;
    vsy_IntVecMaxIndex(steps, &m);
    if (m < 0)
        m = 0;
    vdm_auxtabimpl::declare(lib, name, m, 1, m, 5102);
}

void vdm_LibraryDefHistAbscissa(vdm_Library* lib, vsy_Dictionary* dict, int* n, int type,
                                vsy_DblVec* values, char* name)
{
    name[0] = '\0';
    const char* base = type == 1                ? "HIST.TIME.T"
                       : type == 2              ? "HIST.FREQUENCY.T"
                       : type == 3              ? "HIST.LOADFACTOR.T"
                       : type == 4 || type == 7 ? "HIST.EIGENVALUE.T"
                       : type == 8              ? "HIST.ARCLENGTH.T"
                                                : NULL;
    // The library is tested last, so the name is chosen and the list remembered even when there is
    // nowhere to declare it.
    if (!base || !vdm_auxtabimpl::once(dict, n, base, 0, values, name) || !lib)
        return;
    int m = 0;
    vsy_DblVecMaxIndex(values, &m);
    if (m < 0)
        m = 0;
    vdm_Dataset* d = NULL;
    // Type 7 keeps complex values as pairs of reals in the vector: 10 entries become 5 complex
    // columns. The other types declare one single-precision column per entry.
    if (type == 7)
        vdm_LibraryNewDataset(lib, 5101, name, m / 2, 1, m / 2, SYS_COMPLEX, &d);
    else
        vdm_LibraryNewDataset(lib, 5101, name, m, 1, m, SYS_SINGLE, &d);
}

void vdm_LibraryDefMatrixEqun(vdm_Library* lib, vsy_Dictionary* dict, int* n, vsy_CVect* rows,
                              char* name, char* sizename)
{
    sizename[0] = '\0';
    bool fresh = vdm_auxtabimpl::once(dict, n, "MAT.EQUN.D", 0, rows, name);
    // The size dataset takes its name from the row dataset by swapping one word: "MAT.EQUN.D:2"
    // gives "MAT.SIZE.D:2". This runs before the reuse test, so the caller gets both names for a
    // known matrix as well.
    const char* at = strstr(name, "EQUN");
    if (at)
        snprintf(sizename, VDM_NAME_MAX, "%.*sSIZE%s", (int)(at - name), name, at + 4);
    if (!fresh || !lib)
        return;
    int k = 0;
    vsy_CVectCount(rows, &k);
    int64_t s = vdm_auxtabimpl::totalLength(rows);
    // Row lengths are declared beside the row entries, as rows of different length cannot be
    // separated without them; Link.Size leads a reader from the entries to the lengths.
    vdm_auxtabimpl::declare(lib, sizename, k, 1, k, 5117);
    vdm_Dataset* d = vdm_auxtabimpl::declare(lib, name, s, k, k, 5118);
    if (d)
    {
        vdm_DatasetAddAttributec(d, "Structure", "SparseLowerTriangle");
        vdm_DatasetAddAttributec(d, "Link.Size", sizename);
    }
}

void vdm_LibraryDefComp(vdm_Library* lib, vsy_Dictionary* dict, int* n, int enttype, int subtype,
                        vsy_IntVec* comps, int64_t lrec, int nrow, int ncol, const char* indexname,
                        char* name)
{
    // Components exist for nodes, elements and element nodes; any other entity type leaves the
    // name empty. Node lists use kind 5103, both element forms 5104, told apart by the Structure
    // attribute.
    name[0] = '\0';
    const bool elemnode = enttype == 4 && subtype == 1;
    const char* base = enttype == 1   ? "COMP.N"
                       : elemnode     ? "COMP.EN"
                       : enttype == 4 ? "COMP.E"
                                      : NULL;
    if (!base || !vdm_auxtabimpl::once(dict, n, base, 0, comps, name) || !lib)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryNewDataset(lib, enttype == 1 ? 5103 : 5104, name, lrec, nrow, ncol, SYS_INTEGER, &d);
    if (!d)
        return;
    vdm_DatasetAddAttributec(d, "Link.Index", indexname ? indexname : "");
    if (elemnode)
        vdm_DatasetAddAttributec(d, "Structure", "ElementNode");
}

namespace vdm_auxtabimpl
{
/* entity types an index or set dataset name stands for; the sub-entity
   words first, since element face lists also carry ELEM */
bool nameEntity(const char* name, int* parent, int* child)
{
    // Dots at both ends let the words match whole name parts, also the first and last.
    // "INDX.ELEM.FACE.T:3" becomes ".INDX.ELEM.FACE.T.", matches ".FACE." first and yields parent
    // 4, child 3.
    std::string s = std::string(".") + name;
    size_t colon = s.find(':');
    if (colon != std::string::npos)
        s.resize(colon);
    s += ".";
    struct Word
    {
        const char* word;
        int parent, child;
    };
    static const Word words[] = {{".FACE.", 4, 3},   {".EDGE.", 4, 2}, {".MODE.", 14, 0},
                                 {".PANEL.", 15, 0}, {".NODE.", 1, 0}, {".ELEM.", 4, 0}};
    for (const Word& w : words)
        if (s.find(w.word) != std::string::npos)
        {
            *parent = w.parent;
            *child = w.child;
            return true;
        }
    return false;
}

// Datasets whose name, shape or data do not fit are skipped and not counted, so one bad dataset
// does not stop the rest; a failed allocation ends the loop with what has been stored so far.
void loadIndexPattern(vdm_DataFun* df, vdm_Library* lib, vsy_Dictionary* dict, const char* pattern,
                      int* count)
{
    for (int idst : vdm_natio::search(lib, pattern))
    {
        char name[VDM_NAME_MAX];
        vdm_natio::Shape s;
        int parent = 0, child = 0;
        if (!vdm_natio::name(lib, idst, name) || !vdm_natio::shape(lib, idst, &s) ||
            !nameEntity(name, &parent, &child))
            continue;
        std::vector<int> v;
        // The sign of ncol is tested before the 64-bit product, where a negative count would turn
        // into a huge one. The data must cover the whole shape, since the loop below indexes it
        // unchecked.
        if ((s.nrow != 1 && s.nrow != 2) || s.ncol < 0 || !vdm_natio::readInts(df, lib, idst, v) ||
            (uint64_t)s.nrow * (uint64_t)s.ncol > v.size())
            continue;
        vis_IdTran* t = vis_IdTranBegin();
        if (!t)
            return;
        /* panels pair their entries two to a column, as they were declared */
        bool pairs = s.nrow == 2 && (child == 2 || child == 3);
        // Two-row edge and face lists give one entry per column, id and sub-entity together. A
        // two-row panel list is flat: 6 columns give 12 entries. One row gives one entry per
        // column.
        int entries = pairs || s.nrow == 1 ? s.ncol : 2 * s.ncol;
        vis_IdTranDef(t, entries);
        if (parent == 1 || parent == 4)
            vis_IdTranSetEntType(t, parent, child);
        else
            t->enttype = parent;
        for (int i = 0; i < entries; i++)
        {
            if (pairs)
            {
                // Column i lies at 2i and 2i + 1, as the two rows are stored column by column;
                // entry numbers start at 1.
                vis_IdTranSetId(t, i + 1, v[2 * (size_t)i]);
                vis_IdTranSetEnt(t, i + 1, v[2 * (size_t)i + 1]);
            }
            else
                vis_IdTranSetId(t, i + 1, v[(size_t)i]);
        }
        storeNamed(dict, name, t, vis_IdTranEnd);
        (*count)++;
    }
}
} // namespace vdm_auxtabimpl

// Index and set datasets go into the same dictionary under their full names, and count covers
// both. A missing argument gives count 0.
void vdm_DataFunLoadIndex(vdm_DataFun* df, vdm_Library* lib, vsy_Dictionary* dict, int* count)
{
    *count = 0;
    if (!df || !lib || !dict)
        return;
    vdm_auxtabimpl::loadIndexPattern(df, lib, dict, "INDX.*.T:*", count);
    vdm_auxtabimpl::loadIndexPattern(df, lib, dict, "SET.*.T:*", count);
}

void vdm_DataFunLoadHistSteps(vdm_DataFun* df, vdm_Library* lib, vsy_Dictionary* dict, int* count)
{
    *count = 0;
    if (!df || !lib || !dict)
        return;
    for (int idst : vdm_natio::search(lib, "HIST.STEP.T:*"))
    {
        char name[VDM_NAME_MAX];
        vdm_natio::Shape s;
        std::vector<int> v;
        // At least ncol values must have been read before the copy; extra ones are ignored.
        if (!vdm_natio::name(lib, idst, name) || !vdm_natio::shape(lib, idst, &s) || s.ncol < 0 ||
            !vdm_natio::readInts(df, lib, idst, v) || (size_t)s.ncol > v.size())
            continue;
        vsy_IntVec* steps = vsy_IntVecBegin();
        if (!steps)
            return;
        vsy_IntVecDef(steps, s.ncol);
        for (int i = 0; i < s.ncol; i++)
            vsy_IntVecSet(steps, i + 1, v[(size_t)i]);
        vdm_auxtabimpl::storeNamed(dict, name, steps, vsy_IntVecEnd);
        (*count)++;
    }
}

void vdm_DataFunLoadHistAbscissa(vdm_DataFun* df, vdm_Library* lib, vsy_Dictionary* dict, int type,
                                 int* count)
{
    *count = 0;
    // Each call loads one kind of abscissa; a type outside this list loads nothing and gives count
    // 0.
    const char* pattern = type == 1                ? "HIST.TIME.T:*"
                          : type == 2              ? "HIST.FREQUENCY.T:*"
                          : type == 3              ? "HIST.LOADFACTOR.T:*"
                          : type == 4 || type == 5 ? "HIST.EIGENVALUE.T:*"
                                                   : NULL;
    if (!df || !lib || !dict || !pattern)
        return;
    for (int idst : vdm_natio::search(lib, pattern))
    {
        char name[VDM_NAME_MAX];
        vdm_natio::Shape s;
        std::vector<double> v;
        if (!vdm_natio::name(lib, idst, name) || !vdm_natio::shape(lib, idst, &s) || s.ncol < 0 ||
            !vdm_natio::readReals(df, lib, idst, v))
            continue;
        // A complex column yields two entries, real and imaginary part: 5 columns fill 10, the
        // same pairing a type 7 declaration halves.
        size_t parts = s.type == SYS_COMPLEX || s.type == SYS_DOUBLECOMPLEX ? 2 : 1;
        size_t n = (size_t)s.ncol * parts;
        if (n > v.size())
            continue;
        vsy_DblVec* values = vsy_DblVecBegin();
        if (!values)
            return;
        vsy_DblVecDef(values, (int)n);
        for (size_t i = 0; i < n; i++)
            vsy_DblVecSet(values, (int)i + 1, v[i]);
        vdm_auxtabimpl::storeNamed(dict, name, values, vsy_DblVecEnd);
        (*count)++;
    }
}

// Reads through the caller's function and object instead of a vdm_DataFun. The data are triples of
// element, local number and value, put on element edges for enttype 2 and on faces otherwise.
void vdm_LibraryLoadElemEntAssoc(void* obj, vdm_ReadDatasetFunc readfun, vdm_Library* lib,
                                 vis_Connect* connect, const char* base, int enttype, int type)
{
    if (!lib || !connect || !base || !readfun)
        return;
    int sub = enttype == 2 ? 2 : 3;
    char root[VDM_NAME_MAX];
    // A base too long for a dataset name is refused, since a truncated name could match another
    // dataset.
    if (snprintf(root, sizeof(root), "%s%s", base, sub == 2 ? ".ELEM.EDGE.T" : ".ELEM.FACE.T") >=
        (int)sizeof(root))
        return;
    int numelem = 0;
    vis_ConnectNumber(connect, SYS_ELEM, &numelem);
    // Tries the plain name, then ":1", ":2" and so on, up to the first missing one; without the
    // plain name nothing is loaded. A dataset that exists but cannot be read is passed over and
    // the numbering goes on.
    for (int k = 0;; k++)
    {
        char name[VDM_NAME_MAX + 16];
        if (k == 0)
            snprintf(name, sizeof(name), "%s", root);
        else
            snprintf(name, sizeof(name), "%s:%d", root, k);
        int idst = vdm_natio::find(lib, name);
        if (idst < 0)
            break;
        std::vector<int> v;
        if (!vdm_natio::readIntsWith(obj, readfun, lib, idst, v))
            continue;
        // The bound i + 3 drops an incomplete triple at the end: 8 values give two triples.
        for (size_t i = 0; i + 3 <= v.size(); i += 3)
        {
            int elem = v[i], no = v[i + 1], value = v[i + 2];
            // Element numbers come from the file and must lie in the connectivity's range before
            // they are used there.
            if (elem < 1 || elem > numelem)
                continue;
            // The plain dataset sets the association, the numbered ones add further values to it,
            // so their order must be kept.
            if (k == 0)
                vis_ConnectSetElemEntAssoc(connect, type, sub, elem, no, value);
            else
                vis_ConnectAddElemEntAssoc(connect, type, sub, elem, no, value);
        }
    }
}

// Without a dictionary, a link or an entry for it, idtran stays null and count is the dataset's
// column count, meaning the columns are not described by a list.
void vdm_DatasetGetIndex(vdm_Dataset* dataset, vsy_Dictionary* dict, int* count,
                         vis_IdTran** idtran)
{
    *idtran = NULL;
    *count = dataset->ncol;
    char link[VDM_NAME_MAX + 8];
    if (!dict || !vdm_auxtabimpl::attText(dataset, "Link.Index", link))
        return;
    void* t = NULL;
    vsy_DictionaryLookup(dict, link, &t);
    if (!t)
        return;
    *idtran = (vis_IdTran*)t;
    // With a list, its own length replaces the column count.
    vis_IdTranCount(*idtran, 0, count);
}

// Section and group are looked up under the same link name, and either may come back null by
// itself. Both remain the property of their dictionaries.
void vdm_DatasetGetSection(vdm_Dataset* dataset, vsy_Dictionary* dict, int* lockind,
                           vis_IdTran** sect, vsy_Dictionary* groupdict, vis_Group** group)
{
    *sect = NULL;
    if (group)
        *group = NULL;
    char link[VDM_NAME_MAX + 8];
    if (dict && vdm_auxtabimpl::attText(dataset, "Link.Section", link))
    {
        void* t = NULL;
        vsy_DictionaryLookup(dict, link, &t);
        *sect = (vis_IdTran*)t;
        if (groupdict && group)
        {
            void* g = NULL;
            vsy_DictionaryLookup(groupdict, link, &g);
            *group = (vis_Group*)g;
        }
    }
    // Subtypes other than 0, 1 and 12 leave lockind as it was, so the caller should set it
    // beforehand. The codes 2 and 3 are those vdm_ElemSectOffsets tests.
    if (dataset->subtype == 0)
        *lockind = 0;
    else if (dataset->subtype == 1)
        *lockind = 2;
    else if (dataset->subtype == 12)
        *lockind = 3;
}

// Running start positions of the element data, where an element takes sections * locations * v
// values. With v = 6, 4 nodes each and 2 then 3 sections, the offsets are 0 and 48, and the data
// end at 120.
void vdm_ElemSectOffsets(vis_IdTran* sect, vis_IdTran* elist, int count, int lockind,
                         vis_Connect* connect, int v, vis_IdTran* offsets)
{
    vis_IdTranClear(offsets);
    int64_t offset = 0;
    for (int i = 1; i <= count; i++)
    {
        // Without elist the elements are taken as 1 to count.
        int e = i;
        if (elist)
            vis_IdTranGetId(elist, i, &e);
        // One location per element, unless lockind asks for the counts from the connectivity.
        int loc = 1;
        if (lockind == 2)
            vis_ConnectNumElemNode(connect, e, &loc);
        else if (lockind == 3)
            vis_ConnectNumEIP(connect, e, &loc);
        int word = 0, group = 0, nsec = 0;
        // Both sect and offsets are indexed by element number, not by place in elist; the data
        // order, however, follows elist.
        vis_IdTranGetId(sect, e, &word);
        vdm_auxtabimpl::unpackWord(word, &group, &nsec);
        vis_IdTranSetId(offsets, e, (int)offset);
        offset += (int64_t)nsec * loc * v;
    }
}

// Expands a group code into one word per position, in the group's order: group 3 at layer 2
// appends (7,2), (1,2), (8,2). vdm_LayerCompress recognizes lists built with layers 1, 2, 3 and so
// on.
void vdm_LayerAppend(vsy_CVect* lays, int entry, int group, int layer)
{
    for (int pos : vdm_auxtabimpl::groupPositions(group))
        vsy_CVectAppend(lays, entry, vdm_auxtabimpl::packWord(pos, layer));
}

// Reduces each element's layer list to one word: group code and total number of words when the
// same positions repeat in every layer, or the bare number under code 0 when they do not. Either
// way the low 24 bits give the section count.
void vdm_LayerCompress(vsy_CVect* lays, int count, vis_IdTran* words, int* irregular)
{
    *irregular = 0;
    int have = 0, maxnum = 0;
    vsy_CVectCount(lays, &have);
    vsy_CVectMaxNum(lays, &maxnum);
    // One buffer sized for the longest list serves all elements; it has at least one slot, so
    // data() is valid even if all lists are empty.
    std::vector<int> list((size_t)(maxnum > 0 ? maxnum : 1));
    for (int e = 1; e <= count; e++)
    {
        int n = 0;
        // Elements beyond the stored lists count as having no layers and get word 0.
        if (e <= have)
            vsy_CVectGet(lays, e, &n, list.data());
        int word = 0;
        if (n > 0)
        {
            std::vector<int> first;
            bool regular = true;
            int k = 0;
            for (; k < n; k++)
            {
                int pos = 0, layer = 0;
                vdm_auxtabimpl::unpackWord(list[(size_t)k], &pos, &layer);
                // The leading words of layer 1 define the pattern that the other layers must
                // repeat.
                if (layer != 1)
                    break;
                first.push_back(pos);
            }
            size_t m = first.size();
            // A list that does not start at layer 1, or whose length is no multiple of the
            // pattern, cannot be regular; this also keeps m = 0 out of the divisions below.
            if (m == 0 || n % (int)m != 0)
                regular = false;
            for (; regular && k < n; k++)
            {
                int pos = 0, layer = 0;
                vdm_auxtabimpl::unpackWord(list[(size_t)k], &pos, &layer);
                // For the list (7,1) (1,1) (7,2) (1,2) (7,3) (1,3), m is 2; at k = 4 the layer
                // must be 4 / 2 + 1 = 3 and the position first[0] = 7. The result is group 5 with
                // number 6, which counts words, not layers.
                if (layer != k / (int)m + 1 || pos != first[(size_t)k % m])
                    regular = false;
            }
            if (regular)
                word = vdm_auxtabimpl::packWord(vdm_auxtabimpl::groupOf(first), n);
            else
            {
                *irregular = 1;
                word = n;
            }
        }
        if (words)
            vis_IdTranSetId(words, e, word);
    }
}
