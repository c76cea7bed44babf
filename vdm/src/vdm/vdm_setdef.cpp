/*
 * Publishes sets and identifier lists as integer datasets. The vdm_LibraryDef functions only
 * declare: they append datasets with name, size and attributes to a library, without the ids.
 * vdm_DataFun_WriteIdTran writes the ids themselves to a data file, and vdm_LibraryReadIdList
 * later fills a caller's buffer for a declared list. Declaring and writing share userAtts, so both
 * select and shorten a set's user values in the same way.
 */
#include "vdm_setdef.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"
#include "vis_idtran.h"
#include "vis_uprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vdm_setdefimpl
{
/* sets of the table in increasing id */
std::vector<int> orderedKeys(vsy_HashTable* sets)
{
    // The keys are gathered before any set is handled, so callers can look sets up without an
    // iteration open on the table. A null table gives an empty list, which is why the callers do
    // not test for it.
    std::vector<int> keys;
    if (!sets)
        return keys;
    vsy_HashTableInitIter(sets);
    for (;;)
    {
        int key = 0;
        void* value = NULL;
        vsy_HashTableNextIter(sets, &key, &value);
        // A null value, not a zero key, marks the end of the iteration.
        if (!value)
            break;
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

/* One user value as an attribute: its name, data type (1, 2 or 3),
   length and value bytes. */
struct UserAtt
{
    std::string name;
    int type = 0;
    // For types 1 and 2 the number of values to publish, at most kMaxUserValues, while the vector
    // may hold more. For type 3 it is the product of the dimensions, not the length of the text.
    int length = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::string text;
    // Points into this object's own storage, so it is good only while the UserAtt lives and is not
    // changed. Types other than 1 and 2 fall to the text.
    const void* value() const
    {
        return type == 1   ? (const void*)ints.data()
               : type == 2 ? (const void*)floats.data()
                           : (const void*)text.c_str();
    }
};

/* at most what an attribute holds */
const int64_t kMaxUserValues = 64;

// Copies the set's user values out. A set without user properties gives an empty list, and entries
// that lack a name or data, or have another data type, are passed over.
std::vector<UserAtt> userAtts(vis_IdTran* set)
{
    std::vector<UserAtt> out;
    vis_UProp* u = NULL;
    vis_IdTranGetUProp(set, &u);
    if (!u)
        return out;
    for (int k = 1; k <= u->num; k++)
    {
        // The entries array counts from 0, but the vis_UPropValue calls below take the position k
        // counted from 1.
        const vis_UPropEntry* e = &u->entries[k - 1];
        if (!e->name || !e->name[0] || !e->data)
            continue;
        int64_t n = 1;
        // Dimensions 3 and 4 give 12 values, and no dimensions give 1. A zero or negative
        // dimension makes the product 0, which drops the entry below.
        for (int j = 0; j < e->ndim && e->dims; j++)
            n *= e->dims[j] > 0 ? e->dims[j] : 0;
        // The upper limit of 16777216 values also keeps the later cast to int exact.
        if (n <= 0 || n > ((int64_t)1 << 24))
            continue;
        UserAtt a;
        a.name = e->name;
        a.length = (int)n;
        if (e->datatype == 1)
        {
            a.type = 1;
            // The value call gets no length to stop at, so the buffer is sized for all n values.
            // Only the reported length is cut: 100 values are fetched, 64 published.
            a.ints.resize((size_t)n);
            vis_UPropValueInteger(u, k, a.ints.data());
            if (n > kMaxUserValues)
                a.length = (int)kMaxUserValues;
        }
        else if (e->datatype == 2)
        {
            a.type = 2;
            a.floats.resize((size_t)n);
            vis_UPropValueFloat(u, k, a.floats.data());
            if (n > kMaxUserValues)
                a.length = (int)kMaxUserValues;
        }
        else if (e->datatype == 3)
        {
            a.type = 3;
            // The extra zero byte keeps the text terminated even if it fills all n characters.
            std::vector<char> buf((size_t)n + 1, '\0');
            vis_UPropValueString(u, k, buf.data());
            a.text = buf.data();
        }
        else
            continue;
        out.push_back(a);
    }
    return out;
}

void addUserAtts(vdm_Dataset* d, vis_IdTran* set)
{
    for (const UserAtt& a : userAtts(set))
    {
        if (a.type == 1)
            vdm_DatasetAddAttributeiv(d, a.name.c_str(), a.length, a.ints.data());
        else if (a.type == 2)
            vdm_DatasetAddAttributefv(d, a.name.c_str(), a.length, a.floats.data());
        else
            vdm_DatasetAddAttributec(d, a.name.c_str(), a.text.c_str());
    }
}

// Appends one dataset for the set, or nothing when the set is empty or no dataset can be begun.
// The ids are not stored here, just their count.
void declareSet(vdm_Library* lib, vis_IdTran* set, int id, const char* base, int kind, int group,
                const char* description, bool entity)
{
    int n = 0;
    vis_IdTranCount(set, 0, &n);
    if (n <= 0)
        return;
    char name[VDM_NAME_MAX];
    snprintf(name, sizeof(name), "%s:%-d", base, id);
    // Face and edge sets need a pair per member, the id and the entity number. Ten faces make 2
    // rows by 10 columns, 20 values.
    int rows = entity ? 2 : 1;
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!d)
        return;
    vdm_DatasetDef(d, name, (int64_t)rows * n, rows, n, SYS_INTEGER);
    vdm_DatasetSetDescription(d, group, description);
    vdm_DatasetSetKind(d, kind);
    char setname[81];
    vis_IdTranGetName(set, setname);
    if (setname[0])
        vdm_DatasetAddAttributec(d, "Name", setname);
    if (entity)
    {
        // Zero Type and Spec values are left out, each independently of the other.
        int type = 0, spec = 0;
        vis_IdTranGetListType(set, &type);
        vis_IdTranGetSpec(set, &spec);
        if (type)
            vdm_DatasetAddAttributeiv(d, "Type", 1, &type);
        if (spec)
            vdm_DatasetAddAttributeiv(d, "Spec", 1, &spec);
    }
    addUserAtts(d, set);
    int sum = 0;
    vis_IdTranCheckSum(set, &sum);
    vdm_DatasetAddAttributeiv(d, "CheckSum", 1, &sum);
    // Comes last, after all attributes are in place, because the library takes the dataset over
    // here.
    vdm_LibraryAppendDataset(lib, d);
}
} // namespace vdm_setdefimpl

void vdm_LibraryDefSets(vsy_HashTable* sets, vdm_Library* lib, int kind)
{
    // Any other kind is ignored without a message; below, whatever is not 1021 is treated as an
    // element set.
    if (!lib || (kind != 1021 && kind != 1019))
        return;
    for (int id : vdm_setdefimpl::orderedKeys(sets))
    {
        void* set = NULL;
        vsy_HashTableLookup(sets, id, &set);
        if (kind == 1021)
            vdm_setdefimpl::declareSet(lib, (vis_IdTran*)set, id, "SET.NODE.T", kind, 2113,
                                       "Node Set", false);
        else
            vdm_setdefimpl::declareSet(lib, (vis_IdTran*)set, id, "SET.ELEM.T", kind, 2114,
                                       "Element Set", false);
    }
}

void vdm_LibraryDefEntSets(vsy_HashTable* sets, vdm_Library* lib)
{
    if (!lib)
        return;
    for (int id : vdm_setdefimpl::orderedKeys(sets))
    {
        void* set = NULL;
        vsy_HashTableLookup(sets, id, &set);
        // Only sets with parent 4 and child 3 (faces) or 2 (edges) are declared. Both share kind
        // 1024 and group 2116, so the name and description tell them apart.
        int parent = 0, child = 0;
        vis_IdTranGetEntType((vis_IdTran*)set, &parent, &child);
        if (parent == 4 && child == 3)
            vdm_setdefimpl::declareSet(lib, (vis_IdTran*)set, id, "SET.ELEM.FACE.T", 1024, 2116,
                                       "Element Face Set", true);
        else if (parent == 4 && child == 2)
            vdm_setdefimpl::declareSet(lib, (vis_IdTran*)set, id, "SET.ELEM.EDGE.T", 1024, 2116,
                                       "Element Edge Set", true);
    }
}

void vdm_DataFun_WriteIdTran(vdm_DataFun* df, vsy_HashTable* sets, int maxsize, int kind)
{
    /* the ids go through a buffer of each set's own size: a set can hold
       more entries than the largest size the caller names */
    (void)maxsize;
    if (!df || !sets || (kind != 1021 && kind != 1019))
        return;
    const bool nodes = kind == 1021;
    // The group stays open for the whole loop, and the loop is left only through break, so the
    // matching end call is reached.
    vdm_DataFunBeginGroup(df, nodes ? "Node Sets" : "Element Sets");
    std::vector<int> ids;
    vsy_HashTableInitIter(sets);
    for (;;)
    {
        int key = 0;
        void* value = NULL;
        vsy_HashTableNextIter(sets, &key, &value);
        if (!value)
            break;
        vis_IdTran* set = (vis_IdTran*)value;
        int n = 0;
        vis_IdTranInq(set, &n);
        if (n <= 0)
            continue;
        // Resizes and clears the shared buffer for this set, so no ids from a larger previous set
        // remain in it.
        ids.assign((size_t)n, 0);
        for (int i = 1; i <= n; i++)
            vis_IdTranGetId(set, i, &ids[(size_t)i - 1]);
        char name[VDM_NAME_MAX];
        snprintf(name, sizeof(name), "%s:%-d", nodes ? "SET.NODE.T" : "SET.ELEM.T", key);
        int idst = vdm_natio::write(df, name, n, 1, n, SYS_INTEGER, ids.data());
        // A negative index means there is no dataset to attach attributes to, so this set is given
        // up and the next one tried.
        if (idst < 0)
            continue;
        vdm_natio::describe(df, idst, nodes ? 2113 : 2114, nodes ? "Node Set" : "Element Set");
        char setname[81];
        vis_IdTranGetName(set, setname);
        if (setname[0])
            vdm_DataFunAddAttribute(df, idst, "Name", 0, 3, setname);
        for (const vdm_setdefimpl::UserAtt& a : vdm_setdefimpl::userAtts(set))
            vdm_DataFunAddAttribute(df, idst, a.name.c_str(), a.length, a.type, a.value());
    }
    vdm_DataFunEndGroup(df);
}

void vdm_LibraryDefIdLists(vsy_Dictionary* lists, vdm_Library* lib)
{
    if (!lists || !lib)
        return;
    vsy_DictionaryInitIter(lists);
    for (;;)
    {
        char* key = NULL;
        void* value = NULL;
        vsy_DictionaryNextIter(lists, &key, &value);
        // Here the null key ends the iteration, so an entry with a null value can be skipped
        // without stopping.
        if (!key)
            break;
        vis_IdTran* list = (vis_IdTran*)value;
        if (!list)
            continue;
        int n = 0, q = 0, parent = 0, child = 0;
        vis_IdTranInq(list, &n);
        vis_IdTranGetQualCode(list, &q);
        vis_IdTranGetEntType(list, &parent, &child);
        if (n <= 0 || (parent != 4 && parent != 1))
            continue;
        char name[VDM_NAME_MAX];
        // snprintf returns the full length it wanted, so a name that would be cut is detected and
        // its list skipped. Key "abc" with parent 4 gives "ID.[abc]:E".
        if (snprintf(name, sizeof(name), "ID.[%s]:%s", key, parent == 4 ? "E" : "N") >=
            (int)sizeof(name))
            continue;
        vdm_Dataset* d = vdm_DatasetBegin();
        if (!d)
            return;
        vdm_DatasetDef(d, name, n, 1, n, SYS_INTEGER);
        vdm_DatasetSetKind(d, parent == 4 ? 1090 : 1091);
        // The list is identified by its qualifier code if it has one, otherwise by the key text,
        // never by both. vdm_LibraryReadIdList relies on this to find the key again.
        vdm_DatasetSetContents(d, 36, q ? 1 : 0, &q, q ? NULL : key, 0);
        vdm_DatasetSetDataType(d, 0);
        vdm_LibraryAppendDataset(lib, d);
    }
}

// Rebuilds the dictionary key from the dataset's qualifiers: the plain text when there is no code,
// else the name of the first code. If no list has that key, ibuf is left untouched.
void vdm_LibraryReadIdList(vsy_Dictionary* lists, vdm_Dataset* dataset, int* ibuf)
{
    if (!lists || !dataset)
        return;
    int nqual = 0, qual[VDM_MAXQUAL];
    char other[VDM_NAME_MAX] = "";
    vdm_DatasetQual(dataset, &nqual, qual, other);
    char key[VDM_NAME_MAX] = "";
    if (nqual == 0)
        strcpy(key, other);
    else
        vdm_DatasetQualName(qual[0], key);
    void* list = NULL;
    vsy_DictionaryLookup(lists, key, &list);
    if (list)
        vdm_IdTranCopyIds((vis_IdTran*)list, ibuf);
}

// ibuf must have room for the count vis_IdTranInq reports, as no size is passed. Position 1 of the
// list goes to ibuf[0].
void vdm_IdTranCopyIds(vis_IdTran* idtran, int* ibuf)
{
    int n = 0;
    vis_IdTranInq(idtran, &n);
    for (int i = 1; i <= n; i++)
        vis_IdTranGetId(idtran, i, &ibuf[i - 1]);
}

// The face-set name readers use for the same declarations.
void vdm_LibraryDefFaceSets(vsy_HashTable* sets, vdm_Library* lib)
{
    // Edge sets are declared too, since this simply forwards.
    vdm_LibraryDefEntSets(sets, lib);
}
