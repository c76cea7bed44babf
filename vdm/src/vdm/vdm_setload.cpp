/*
 * Moves sets between a data file and a hash table of vis_IdTran objects keyed by set id. A loader
 * reads the values, checks their number against the columns, puts a new set in the table in place
 * of any old one, then fills in ids and attributes. The writers go the other way, with face and
 * edge sets stored as id and entity pairs in the layout the loader expects. The table is treated
 * as owner of its sets: replacing one frees it, and vdm_IdTranHashEnd frees all of them.
 */
#include "vdm_setload.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_setdef.h"
#include "vis_idtran.h"
#include "vis_uprop.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace vdm_setloadimpl
{
/* attributes with a meaning of their own; "Type" and "Spec" only for
   face and edge sets */
void applyAttributes(vdm_Dataset* d, vis_IdTran* set, bool entity)
{
    // Created only when the first user attribute turns up, so a set without any gets no property
    // object. user counts positions from 1.
    vis_UProp* uprop = NULL;
    int user = 0;
    for (int i = 0; i < d->numatt; i++)
    {
        vdm_Attribute* a = NULL;
        vdm_DatasetGetAttribute(d, i, &a);
        if (!a)
            continue;
        char name[VDM_NAME_MAX] = "";
        int length = 0, type = 0;
        vdm_AttributeInq(a, name, &length, &type);
        /* attribute values hold at most 256 bytes and a terminator */
        union
        {
            // All three views span 288 bytes, 72 values of four bytes each, which covers the 257
            // bytes named above.
            int i[72];
            float f[72];
            char c[288];
        } value;
        // Cleared on each pass, so nothing from the previous attribute shows through when a value
        // is shorter or not fetched.
        memset(&value, 0, sizeof(value));
        if (type == 1 || type == 2 || type == 3)
            vdm_AttributeValue(a, &value);
        // These describe the dataset, not the set, and must not turn into user values.
        if (!strcmp(name, "Model") || !strcmp(name, "Description"))
            continue;
        if (!strcmp(name, "Name"))
        {
            if (type == 3)
                vis_IdTranSetName(set, value.c);
            continue;
        }
        // For node and element sets entity is false, so attributes called Type or Spec fall
        // through and are kept as user values.
        if (entity && (!strcmp(name, "Type") || !strcmp(name, "Spec")))
        {
            if (type == 1 && length > 0)
            {
                // Only the two names reach this point, so the first letter is enough to tell them
                // apart.
                if (name[0] == 'T')
                    vis_IdTranSetListType(set, value.i[0]);
                else
                    vis_IdTranSetSpec(set, value.i[0]);
            }
            continue;
        }
        if (!uprop)
        {
            uprop = vis_UPropBegin();
            if (!uprop)
                return;
            vis_IdTranSetUProp(set, uprop);
        }
        user++;
        if (type != 1 && type != 2 && type != 3)
            continue;
        // The slot gets its name, length and type before the value call, which passes no length of
        // its own.
        vis_UPropSetType(uprop, user, name, length, type);
        if (type == 1)
            vis_UPropSetValueiv(uprop, user, value.i);
        else if (type == 2)
            vis_UPropSetValuefv(uprop, user, value.f);
        else
            vis_UPropSetValuec(uprop, user, value.c);
    }
}

// Frees the set already stored under this number, its properties first while the set still exists,
// and then stores the new one. Pointers to the old set held elsewhere are invalid afterwards.
void replace(vsy_HashTable* sets, int number, vis_IdTran* set)
{
    void* old = NULL;
    vsy_HashTableLookup(sets, number, &old);
    if (old)
    {
        vis_IdTranEndUProp((vis_IdTran*)old);
        vis_IdTranEnd((vis_IdTran*)old);
    }
    vsy_HashTableInsert(sets, number, set);
}

// Gives NULL both for a missing table and for an unknown key, so callers need a single test.
vis_IdTran* lookup(vsy_HashTable* sets, int key)
{
    void* v = NULL;
    if (sets)
        vsy_HashTableLookup(sets, key, &v);
    return (vis_IdTran*)v;
}
} // namespace vdm_setloadimpl

void vdm_LibraryLoadIdTran(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* sets, int idst)
{
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    std::vector<int> ids;
    // A failed read returns here, before the table is touched, so a set loaded earlier stays in
    // place.
    if (!df || !d || !sets || !vdm_natio::readInts(df, lib, idst, ids))
        return;
    char base[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    // One column per id. A negative column count becomes 0 so that the unsigned comparison below
    // stays meaningful.
    size_t c = d->ncol > 0 ? (size_t)d->ncol : 0;
    if (ids.size() < c)
    {
        char name[VDM_NAME_MAX], msg[VDM_NAME_MAX + 32];
        vdm_DatasetGetName(d, name);
        snprintf(msg, sizeof(msg), "Short dataset, dataset= %s", name);
        vut_reportError("vdm_LibraryLoadIdTran", SYS_ERROR_FORMAT, msg);
        return;
    }
    vis_IdTran* set = vis_IdTranBegin();
    if (!set)
        return;
    vis_IdTranDef(set, (int)c);
    // Any base name other than SET.ELEM.T is loaded as a node set, entity type 1.
    vis_IdTranSetEntType(set, strcmp(base, "SET.ELEM.T") == 0 ? 4 : 1, 0);
    // Done only after the read and the length check have succeeded. From here on the table holds
    // the set, and the ids are filled in through the same pointer.
    vdm_setloadimpl::replace(sets, number, set);
    for (size_t i = 0; i < c; i++)
        vis_IdTranSetId(set, (int)i + 1, ids[i]);
    vdm_setloadimpl::applyAttributes(d, set, false);
}

void vdm_LibraryLoadEntIdTran(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* sets, int idst)
{
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    std::vector<int> v;
    if (!df || !d || !sets || !vdm_natio::readInts(df, lib, idst, v))
        return;
    char base[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    size_t c = d->ncol > 0 ? (size_t)d->ncol : 0;
    // Each column holds two values, so 3 columns need at least 6.
    if (v.size() < 2 * c)
    {
        char name[VDM_NAME_MAX], msg[VDM_NAME_MAX + 32];
        vdm_DatasetGetName(d, name);
        snprintf(msg, sizeof(msg), "Short dataset, dataset= %s", name);
        vut_reportError("vdm_LibraryLoadEntIdTran", SYS_ERROR_FORMAT, msg);
        return;
    }
    vis_IdTran* set = vis_IdTranBegin();
    if (!set)
        return;
    vis_IdTranDef(set, (int)c);
    // Child type 3 is a face; every other base name is taken as an edge set, child type 2.
    vis_IdTranSetEntType(set, 4, strcmp(base, "SET.ELEM.FACE.T") == 0 ? 3 : 2);
    vdm_setloadimpl::replace(sets, number, set);
    for (size_t i = 0; i < c; i++)
    {
        // Column i = 1 fills position 2 of the set with id v[2] and entity v[3].
        vis_IdTranSetId(set, (int)i + 1, v[2 * i]);
        vis_IdTranSetEnt(set, (int)i + 1, v[2 * i + 1]);
    }
    vdm_setloadimpl::applyAttributes(d, set, true);
}

// Leaves ibuf as it is when the set does not exist. Otherwise the caller must have made room for
// the set's full count.
void vdm_LibraryReadIdTran(vsy_HashTable* sets, int number, int* ibuf)
{
    vis_IdTran* set = vdm_setloadimpl::lookup(sets, number);
    if (!set || !ibuf)
        return;
    int n = 0;
    vis_IdTranCount(set, 0, &n);
    for (int i = 1; i <= n; i++)
        vis_IdTranGetId(set, i, &ibuf[i - 1]);
}

// Writes id and entity number alternately, so ibuf needs twice the set's count. Member 2 lands in
// ibuf[2] and ibuf[3], the order vdm_LibraryLoadEntIdTran reads.
void vdm_IdTranHashPairs(vsy_HashTable* sets, int key, int* ibuf)
{
    vis_IdTran* set = vdm_setloadimpl::lookup(sets, key);
    if (!set || !ibuf)
        return;
    int n = 0;
    vis_IdTranInq(set, &n);
    for (int i = 1; i <= n; i++)
    {
        vis_IdTranGetId(set, i, &ibuf[2 * (i - 1)]);
        vis_IdTranGetEnt(set, i, &ibuf[2 * (i - 1) + 1]);
    }
}

void vdm_DataFunWriteIdTran(vdm_DataFun* df, vsy_HashTable* sets, int maxsize, int kind)
{
    int n = 0;
    if (sets)
        vsy_HashTableCount(sets, &n);
    // With no table or an empty one nothing is called, so no empty group is opened in the file.
    if (n > 0)
        vdm_DataFun_WriteIdTran(df, sets, maxsize, kind);
}

void vdm_DataFunWriteEntIdTran(vdm_DataFun* df, vsy_HashTable* sets)
{
    int num = 0;
    if (sets)
        vsy_HashTableCount(sets, &num);
    if (!df || num == 0)
        return;
    vdm_DataFunBeginGroup(df, "Element Entity Sets");
    vsy_HashTableInitIter(sets);
    for (;;)
    {
        int number = 0;
        void* value = NULL;
        vsy_HashTableNextIter(sets, &number, &value);
        if (!value)
            break;
        vis_IdTran* set = (vis_IdTran*)value;
        int c = 0, parent = 0, child = 0;
        vis_IdTranInq(set, &c);
        vis_IdTranGetEntType(set, &parent, &child);
        /* the writer names datasets for faces and edges only */
        if (c <= 0 || (child != 2 && child != 3))
            continue;
        // Two ints per member, the room vdm_IdTranHashPairs needs; the product is formed in
        // size_t.
        std::vector<int> pairs(2 * (size_t)c);
        vdm_IdTranHashPairs(sets, number, pairs.data());
        char name[VDM_NAME_MAX];
        snprintf(name, sizeof(name), "%s:%-d", child == 3 ? "SET.ELEM.FACE.T" : "SET.ELEM.EDGE.T",
                 number);
        int idst = vdm_natio::write(df, name, 2 * (int64_t)c, 2, c, SYS_INTEGER, pairs.data());
        vdm_natio::describe(df, idst, 2116, child == 3 ? "Element Face Set" : "Element Edge Set");
        if (idst < 0)
            continue;
        char text[VDM_NAME_MAX] = "";
        vis_IdTranGetName(set, text);
        if (text[0])
            vdm_DataFunAddAttribute(df, idst, "Name", (int)strlen(text) + 1, 3, text);
        // Spec is read and written only together with a nonzero Type, and then even if it is 0.
        int type = 0, spec = 0;
        vis_IdTranGetListType(set, &type);
        if (type != 0)
        {
            vis_IdTranGetSpec(set, &spec);
            vdm_DataFunAddAttribute(df, idst, "Type", 1, 1, &type);
            vdm_DataFunAddAttribute(df, idst, "Spec", 1, 1, &spec);
        }
    }
    vdm_DataFunEndGroup(df);
}

// Ends each set's properties, then the set, and the table last, since the loop still needs it to
// reach the sets. The table and all set pointers taken from it are invalid afterwards.
void vdm_IdTranHashEnd(vsy_HashTable* sets)
{
    if (!sets)
        return;
    vsy_HashTableInitIter(sets);
    for (;;)
    {
        int key = 0;
        void* value = NULL;
        vsy_HashTableNextIter(sets, &key, &value);
        if (!value)
            break;
        vis_IdTranEndUProp((vis_IdTran*)value);
        vis_IdTranEnd((vis_IdTran*)value);
    }
    vsy_HashTableEnd(sets);
}
