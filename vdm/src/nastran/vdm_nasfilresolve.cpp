/* vdm_nasfilresolve.cpp - the property dictionary of a NASTRAN model
 * becomes its property table, and every element finds its property. */
#include "vdm_naselemtable.h"
#include "vdm_nasfilprops.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vdm_nasfilresolveimpl
{
// One usable dictionary entry: its property and the parts of its key. The key "PSHELL   0 7" gives
// the name "PSHELL  ", k1 0 and k2 7.
struct Entry
{
    std::string name; /* the 8-character card name of the key */
    // k2 is the property id the model gave, 0 for none. k1 is 0 for a property card, else the
    // number of a set of values that elements carry themselves.
    int k1, k2;
    vis_EProp* prop;
};

/* "%s %d %d" back into its parts; false for a key of another form */
bool splitKey(const char* key, Entry* e)
{
    size_t len = strlen(key);
    // Eight name characters, a blank and one digit make 10, so key + 9 below stays inside the
    // string.
    if (len < 10)
        return false;
    e->name.assign(key, 8);
    char* end = nullptr;
    long a = strtol(key + 9, &end, 10);
    if (end == key + 9 || *end != ' ')
        return false;
    const char* b = end + 1;
    long c = strtol(b, &end, 10);
    if (end == b)
        return false;
    e->k1 = (int)a;
    e->k2 = (int)c;
    return true;
}

bool valueSet(vis_EProp* e, int type)
{
    int f = 0;
    vis_EPropValueFlag(e, type, &f);
    return f != 0;
}

/* a value of the property card copied into an element's own property */
void copyValue(vis_EProp* to, vis_EProp* from, int type)
{
    if (!valueSet(from, type))
        return;
    // The value types passed in must hold no more than 16 doubles.
    double v[16] = {0};
    vis_EPropValueDouble(from, type, v);
    vis_EPropSetValuedv(to, type, v);
}

std::string trimmed(const std::string& s)
{
    size_t n = s.find_last_not_of(' ');
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// The key must match, blank for blank, the form splitKey takes apart: PELAS with 0 and 7 becomes
// "PELAS    0 7". A key not held gives null.
vis_EProp* lookupKey(vsy_Dictionary* dict, const char* name, int a, int b)
{
    char pad[9];
    snprintf(pad, sizeof pad, "%-8s", name);
    char key[64];
    snprintf(key, sizeof key, "%s %d %d", pad, a, b);
    void* v = nullptr;
    vsy_DictionaryLookup(dict, key, &v);
    return (vis_EProp*)v;
}

int elemAssoc(vis_Connect* m, int type, int ix)
{
    int v = 0;
    vis_ConnectElemAssoc(m, type, 1, &ix, &v);
    return v;
}
} // namespace vdm_nasfilresolveimpl

// Works in passes: the entries are gathered and their ids counted, each property gets its table
// number and name, then each element is tied to its property. Without a mesh only the numbering is
// done. It rewrites the elements' property ids to table ids, which the functions below look up.
void vdm_NASFilResolveProps(vsy_Dictionary* dict, vsy_HashTable* table, vis_Connect* mesh)
{
    namespace R = vdm_nasfilresolveimpl;
    if (!dict || !table)
        return;
    // The entries are gathered first because the highest id in use must be known before a new
    // number is given out.
    std::vector<R::Entry> entries;
    vsy_DictionaryInitIter(dict);
    for (;;)
    {
        char* k = nullptr;
        void* v = nullptr;
        vsy_DictionaryNextIter(dict, &k, &v);
        if (!k)
            break;
        R::Entry e;
        if (v && R::splitKey(k, &e))
        {
            e.prop = (vis_EProp*)v;
            entries.push_back(e);
        }
    }
    // How many keys name each property id, own-value keys included. A count of 1 lets the element
    // loop look the id up directly.
    std::unordered_map<int, int> perPid;
    int highest = 0;
    bool anyCordm = false;
    for (const R::Entry& e : entries)
    {
        if (e.k2 != 0)
        {
            perPid[e.k2]++;
            if (e.k2 > highest)
                highest = e.k2;
        }
        anyCordm = anyCordm || R::valueSet(e.prop, 5);
    }
    /* one property may sit under several keys: it is numbered once */
    std::unordered_set<vis_EProp*> numbered;
    // New numbers start above every id in the keys, so they cannot take an id a later entry needs:
    // with a highest id of 40 the first new one is 41.
    int next = highest;
    for (const R::Entry& e : entries)
    {
        if (numbered.count(e.prop))
            continue;
        numbered.insert(e.prop);
        int id;
        if (e.k1 == 0)
        {
            // A property card keeps its id unless the table holds something there already. With
            // PSHELL 7 and PBAR 7 and a highest id of 40, the first one met stays 7 and the other
            // becomes 41.
            void* there = nullptr;
            vsy_HashTableLookup(table, e.k2, &there);
            id = there ? ++next : e.k2;
        }
        else
        {
            // Own values that also name a property card take over that card's values, as when a
            // CELAS1 entry names PELAS 7. The card is sought in the dictionary, not the table, so
            // it does not matter whether it has been numbered yet.
            if (e.k2 != 0)
            {
                const char* card = nullptr;
                if (!e.name.compare(0, 5, "CELAS"))
                    card = "PELAS";
                else if (!e.name.compare(0, 5, "CDAMP"))
                    card = "PDAMP";
                else if (!e.name.compare(0, 5, "CMASS"))
                    card = "PMASS";
                vis_EProp* from = card ? R::lookupKey(dict, card, 0, e.k2) : nullptr;
                if (from && card[1] == 'E')
                {
                    R::copyValue(e.prop, from, 47);
                    R::copyValue(e.prop, from, 137);
                    R::copyValue(e.prop, from, 65);
                }
                else if (from && card[1] == 'D')
                    R::copyValue(e.prop, from, 48);
                else if (from)
                    R::copyValue(e.prop, from, 51);
            }
            id = ++next;
        }
        vsy_HashTableInsert(table, id, e.prop);
        vis_EPropSetId(e.prop, id);
        char name[96];
        // The name keeps the id of the model even when the number is new: a PBAR 7 stored as 41 is
        // still "PBAR PID_7". An entry without an id shows its new number.
        snprintf(name, sizeof name, "%s PID_%d", R::trimmed(e.name).c_str(), e.k2 ? e.k2 : id);
        vis_EPropSetName(e.prop, name);
    }
    if (!mesh)
        return;
    int nelem = 0;
    vis_ConnectNumber(mesh, 4, &nelem);
    if (nelem <= 0)
        return;
    std::unordered_set<int> partDone;
    /* the values each element starts from, read at once; an element's own
       values change only at its own turn below */
    std::vector<int> propids((size_t)nelem), miscids((size_t)nelem), rows((size_t)nelem),
        parts((size_t)nelem);
    vis_ConnectElemAssocArray(mesh, 2, propids.data());
    vis_ConnectElemAssocArray(mesh, 15, miscids.data());
    vis_ConnectElemAssocArray(mesh, 8, rows.data());
    vis_ConnectElemAssocArray(mesh, 3, parts.data());
    /* elements come in runs of one property and one part: the last
       answers are kept (neither table changes in this loop) */
    int lastPid = 0, lastPart = 0;
    bool lastOwn = false, anyPart = false;
    vis_EProp* lastProp = nullptr;
    for (int i = 1; i <= nelem; i++)
    {
        int propid = propids[(size_t)i - 1];
        int miscid = miscids[(size_t)i - 1];
        int row = rows[(size_t)i - 1];
        int part = parts[(size_t)i - 1];
        vis_EProp* prop = nullptr;
        if (propid != lastPid || i == 1)
        {
            auto it = propid ? perPid.find(propid) : perPid.end();
            lastPid = propid;
            // Only an id with a single key can skip the card name. When several cards share the
            // id, the table's entry under it may belong to another kind of element.
            lastOwn = propid != 0 && it != perPid.end() && it->second == 1;
            lastProp = nullptr;
            if (lastOwn)
            {
                void* v = nullptr;
                vsy_HashTableLookup(table, propid, &v);
                lastProp = (vis_EProp*)v;
            }
        }
        if (miscid == 0 && lastOwn)
            prop = lastProp;
        else if (row >= 0 && row < VDM_NASELEM_NUMROW)
        {
            const vdm_NASElemRow& r = vdm_NASElemTable[row];
            // The element's own card with its own-value number is tried first, then the property
            // cards its kind may use, with 0 as the first number. The list ends at its first empty
            // name or after four.
            prop = R::lookupKey(dict, r.card, miscid, propid);
            for (int k = 0; !prop && k < 4 && r.props[k] && r.props[k][0]; k++)
                prop = R::lookupKey(dict, r.props[k], 0, propid);
            if (prop)
            {
                int id = 0;
                vis_EPropGetId(prop, &id);
                // The property may have been stored under a new number, so the element's property
                // and part are both set to it; the naming below then works on the new part.
                vis_ConnectSetElemAssoc(mesh, 2, i, id);
                vis_ConnectSetElemAssoc(mesh, 3, i, id);
                part = id;
            }
        }
        if (!prop)
            continue;
        /* each part is looked at once: the part table is searched in a
           line, and a model may have many elements per part */
        char have[256];
        have[0] = '\0';
        // The 'x' only marks a part as dealt with, so that the naming below passes it over.
        // Comparing with the last part first saves a set lookup for each element of a run.
        if ((anyPart && part == lastPart) || !partDone.insert(part).second)
            have[0] = 'x';
        else
            vis_ConnectPartName(mesh, part, have);
        anyPart = true;
        lastPart = part;
        // Only a part without a name takes the property's name; a name already there is kept.
        if (!have[0])
        {
            char name[256] = {0};
            vis_EPropGetName(prop, name);
            if (name[0])
                vis_ConnectSetPartName(mesh, part, name);
        }
        if (anyCordm && R::elemAssoc(mesh, 0, i) == 1)
        {
            /* the property of the element card's own PID */
            void* v = nullptr;
            // propid is still the id read before the loop, not the number that may just have been
            // written to the element.
            vsy_HashTableLookup(table, propid, &v);
            if (v && R::valueSet((vis_EProp*)v, 5))
            {
                int cordm = 0;
                vis_EPropValueInteger((vis_EProp*)v, 5, &cordm);
                vis_ConnectSetElemAssoc(mesh, 14, i, 1);
                vis_ConnectSetElemAssoc(mesh, 13, i, cordm);
            }
        }
    }
}

// Turns the offsets of mass elements into offsets from their node along the basic axes. The
// elements' property ids must be table ids by now. Call it once: the record of offsets done lasts
// for one call, and an offset in a system above 0 would be turned again by a second.
void vdm_NASFilResolveMassOffsets(vsy_HashTable* table, vis_Connect* mesh, vsy_HashTable* csys)
{
    int numelem = 0;
    vis_ConnectNumber(mesh, SYS_ELEM, &numelem);
    std::unordered_set<int> done;
    for (int ix = 1; ix <= numelem; ix++)
    {
        int fea = 0, cid = 0, pid = 0;
        vis_ConnectElemAssoc(mesh, 0, 1, &ix, &fea);
        vis_ConnectElemAssoc(mesh, 4, 1, &ix, &cid);
        vis_ConnectElemAssoc(mesh, 2, 1, &ix, &pid);
        if (fea != 13 || cid == 0 || pid == 0)
            continue;
        void* v = NULL;
        vsy_HashTableLookup(table, pid, &v);
        vis_EProp* prop = (vis_EProp*)v;
        int flag = 0;
        if (prop)
            vis_EPropValueFlag(prop, 52, &flag);
        if (!flag)
            continue;
        /* masses of equal values share one property: its offset is turned
           once, never again for each mass that shares it */
        if (!done.insert(pid).second)
        {
            // The shared offset was already made relative by the first mass, so this one only
            // drops its mark.
            if (cid == -1)
                vis_ConnectSetElemAssoc(mesh, 4, ix, 0);
            continue;
        }
        double off[3];
        vis_EPropValueDouble(prop, 52, off);
        int nn = 0, nodes[8];
        vis_ConnectElemNode(mesh, ix, &nn, nodes);
        if (nn < 1)
            continue;
        double x[3];
        vis_ConnectCoordsdv(mesh, 1, &nodes[0], (double(*)[3])x);
        if (cid == -1)
        {
            /* the offset was given as the mass's own place */
            vis_ConnectSetElemAssoc(mesh, 4, ix, 0);
            // A mass placed at x = 5 whose node stands at x = 2 gets an offset of 3.
            for (int k = 0; k < 3; k++)
                off[k] -= x[k];
        }
        else
        {
            void* s = NULL;
            if (cid > 0 && csys)
                vsy_HashTableLookup(csys, cid, &s);
            // An unknown system leaves the offset as it was given.
            if (!s)
                continue;
            double t[9], g[3] = {0, 0, 0};
            // The axes are taken at the node, since those of a cylindrical or spherical system
            // change from place to place.
            vis_CoordSysTriad((vis_CoordSys*)s, x, t);
            // The rows of t are the local axes. With a first axis of (0, 1, 0), an offset of (2,
            // 0, 0) becomes (0, 2, 0). The sum goes to g because off is read until the end.
            for (int j = 0; j < 3; j++)
                for (int k = 0; k < 3; k++)
                    g[j] += off[k] * t[3 * k + j];
            off[0] = g[0], off[1] = g[1], off[2] = g[2];
        }
        vis_EPropSetValuedv(prop, 52, off);
    }
}

// Changes elements of feature code 2 whose property is of class 1 into code 1, clears their system
// associations and returns how many were changed. Ids must be table ids, as the class is read from
// the table.
int vdm_NASFilTwoDimSolids(vsy_HashTable* table, vis_Connect* mesh)
{
    int numelem = 0, made = 0;
    vis_ConnectNumber(mesh, SYS_ELEM, &numelem);
    if (numelem <= 0)
        return 0;
    /* each element changes only its own values */
    std::vector<int> feas((size_t)numelem), pids((size_t)numelem);
    vis_ConnectElemAssocArray(mesh, 0, feas.data());
    vis_ConnectElemAssocArray(mesh, 2, pids.data());
    int lastPid = 0, lastCls = 0;
    for (int ix = 1; ix <= numelem; ix++)
    {
        int fea = feas[(size_t)ix - 1], pid = pids[(size_t)ix - 1];
        if (fea != 2 || pid == 0)
            continue;
        /* shells come in runs of one property */
        if (pid != lastPid)
        {
            void* v = NULL;
            vsy_HashTableLookup(table, pid, &v);
            // Reset first, so that an id missing from the table does not inherit the class of the
            // run before it.
            lastCls = 0;
            if (v)
                vis_EPropInq((vis_EProp*)v, &lastCls);
            lastPid = pid;
        }
        if (lastCls != 1)
            continue;
        vis_ConnectSetElemAssoc(mesh, 0, ix, 1);
        vis_ConnectSetElemAssoc(mesh, 25, ix, 1);
        vis_ConnectSetElemAssoc(mesh, 4, ix, 0);
        vis_ConnectSetElemAssoc(mesh, 14, ix, 0);
        vis_ConnectSetElemAssoc(mesh, 13, ix, 0);
        made++;
    }
    return made;
}

// Stores material systems given per element on the elements' properties, as the value 5 that
// vdm_NASFilResolveProps hands to elements of code 1. elems and systems run in parallel over n
// entries. When elements share a property, the last entry wins.
void vdm_NASFilMatSystemsToProps(vsy_HashTable* table, vis_Connect* mesh, const int* elems,
                                 const int* systems, int n)
{
    int numelem = 0;
    vis_ConnectNumber(mesh, SYS_ELEM, &numelem);
    for (int k = 0; k < n; k++)
    {
        int ix = elems[k], fea = 0, pid = 0;
        /* a negative system stands for an orientation by angle */
        if (ix < 1 || ix > numelem || systems[k] <= 0)
            continue;
        // Only code 2 is taken, so elements that vdm_NASFilTwoDimSolids has already changed to
        // code 1 are passed over here.
        vis_ConnectElemAssoc(mesh, 0, 1, &ix, &fea);
        vis_ConnectElemAssoc(mesh, 2, 1, &ix, &pid);
        if (fea != 2 || pid == 0)
            continue;
        void* v = NULL;
        vsy_HashTableLookup(table, pid, &v);
        if (v)
            vis_EPropSetValuei((vis_EProp*)v, 5, systems[k]);
    }
}
