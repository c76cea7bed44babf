/*
 * Moves contact pairs between vis_CPair objects, held in a hash table by pair number, and groups
 * of datasets whose names end in that number. For a library, vdm_LibraryDefCPair declares the
 * datasets with a numeric kind each, and vdm_LibraryReadCPair fills a buffer for one such kind.
 * vdm_DataFunWriteCPair writes the same datasets directly. In the other direction
 * vdm_LibrarySearchCPair finds the CONT.T datasets, and vdm_LibraryLoadCPair rebuilds a pair from
 * one of them and its companions. Reading and writing share values(), entities() and slaveNodes(),
 * so both give the same layout.
 */
#include "vdm_contdef.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vis_cpair.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace vdm_contdefimpl
{
const int kGroup = 2600;
// This table and kIntTypes together hold each value type from 0 to 10 once. A type's place in its
// table picks its slot in reals or ints, while the type itself picks its flag: type 4 is at place
// 1, so its value is in reals[2] and its flag in flags[5]. Reordering either table changes the
// stored layout.
const int kRealTypes[5] = {1, 4, 5, 6, 9};
const int kIntTypes[6] = {0, 2, 3, 7, 8, 10};
const int kNumValues = 128;

// Builds the name that ties the datasets of one pair together: "CONT.T" and 7 give "CONT.T:7". A
// result too long for VDM_NAME_MAX is cut.
std::string pairName(const char* base, int number)
{
    char text[VDM_NAME_MAX];
    snprintf(text, sizeof(text), "%s:%-d", base, number);
    return text;
}

vis_CPair* lookup(vsy_HashTable* pairs, int number)
{
    void* v = NULL;
    if (pairs)
        vsy_HashTableLookup(pairs, number, &v);
    return (vis_CPair*)v;
}

// Only reports; the caller has to leave the pair or dataset alone itself. The 64 extra characters
// make room for the text put before the dataset name.
void skipPair(const char* name, const char* what)
{
    char msg[VDM_NAME_MAX + 64];
    snprintf(msg, sizeof(msg), "%s, dataset= %s", what, name);
    vut_reportError("vdm_LibraryLoadCPair", SYS_ERROR_FORMAT, msg);
}

// The stored form of a pair's scalar data. Slot 0 of reals, flags and ints is unused, but types is
// not shifted: it holds the master type, the slave type and the value of vis_CPairGetType.
struct Values
{
    double reals[kNumValues];
    int flags[kNumValues];
    int ints[kNumValues];
    int types[3];
};

void values(vis_CPair* cp, Values& v)
{
    // Whole arrays of 128 are written out, so the slots that no value type uses must be zero
    // rather than stack contents.
    memset(&v, 0, sizeof(v));
    int buf[16];
    double dbuf[16];
    for (int i = 0; i < 5; i++)
    {
        int flag = 0;
        vis_CPairValueFlag(cp, kRealTypes[i], &flag);
        dbuf[0] = 0.;
        if (flag)
            vis_CPairValueDouble(cp, kRealTypes[i], dbuf);
        // A value that is not set is stored as 0, so only its flag tells it from a value set to 0.
        v.reals[i + 1] = dbuf[0];
    }
    for (int i = 0; i < 6; i++)
    {
        int flag = 0;
        vis_CPairValueFlag(cp, kIntTypes[i], &flag);
        buf[0] = 0;
        if (flag)
            vis_CPairValueInteger(cp, kIntTypes[i], buf);
        v.ints[i + 1] = buf[0];
    }
    for (int t = 0; t < VIS_CPAIR_NUMVAL; t++)
        vis_CPairValueFlag(cp, t, &v.flags[t + 1]);
    vis_CPairInq(cp, &v.types[0], &v.types[1]);
    vis_CPairGetType(cp, &v.types[2]);
}

/* (element, number) per flagged face or edge, or per element its index
   (what 1) or its flag word (what 2) */
std::vector<int> entities(vis_CPair* cp, bool slave, int what)
{
    // Element indices start at 1, and elements without flags are passed over. If element 5 has
    // faces 2 and 6 flagged, what 0 gives 5, 2, 5, 6, while what 1 gives a single 5 and what 2 a
    // single flag word. Lists made with 1 and 2 therefore match place by place.
    std::vector<int> out;
    int max = 0;
    if (slave)
        vis_CPairMaxSlaveIndex(cp, &max);
    else
        vis_CPairMaxMasterIndex(cp, &max);
    for (int i = 1; i <= max; i++)
    {
        int flags = 0;
        if (slave)
            vis_CPairGetSlaveFlags(cp, i, &flags);
        else
            vis_CPairGetMasterFlags(cp, i, &flags);
        if (!flags)
            continue;
        if (what == 1)
            out.push_back(i);
        else if (what == 2)
            out.push_back(flags);
        else
        {
            int num = 0, nos[32];
            if (slave)
                vis_CPairGetSlaveList(cp, i, &num, nos);
            else
                vis_CPairGetMasterList(cp, i, &num, nos);
            for (int k = 0; k < num && k < 32; k++)
            {
                out.push_back(i);
                out.push_back(nos[k]);
            }
        }
    }
    return out;
}

/* slave node indices (areas false) or their areas */
void slaveNodes(vis_CPair* cp, std::vector<int>& nodes, std::vector<double>& areas)
{
    // Both vectors grow in step, so areas[k] belongs to nodes[k]. Entries are appended, so the
    // caller passes empty vectors.
    int max = 0;
    vis_CPairMaxSlaveIndex(cp, &max);
    for (int i = 1; i <= max; i++)
    {
        int flags = 0;
        vis_CPairGetSlaveFlags(cp, i, &flags);
        if (!flags)
            continue;
        double a = 0.;
        vis_CPairGetSlaveNodedv(cp, i, &a);
        nodes.push_back(i);
        areas.push_back(a);
    }
}

// Any type other than 3 gets the edge name, so callers that declare or write entities first check
// that the type is 2 or 3.
const char* entityBase(bool slave, int enttype)
{
    if (slave)
        return enttype == 3 ? "CONT.SLAV.ELEM.FACE.T" : "CONT.SLAV.ELEM.EDGE.T";
    return enttype == 3 ? "CONT.MAST.ELEM.FACE.T" : "CONT.MAST.ELEM.EDGE.T";
}

bool readNamed(vdm_DataFun* df, vdm_Library* lib, const std::string& name, std::vector<int>& out)
{
    return vdm_natio::readInts(df, lib, vdm_natio::find(lib, name.c_str()), out);
}

/* pairs of a dataset, as many as its column count and its record hold */
bool applyPairs(vdm_DataFun* df, vdm_Library* lib, const std::string& name, vis_CPair* cp,
                bool slave, const char* anchor)
{
    int idst = vdm_natio::find(lib, name.c_str());
    // False means only that the dataset does not exist, which lets the caller try another name. A
    // dataset that is present but short is reported and still returns true, so no second name is
    // tried.
    if (idst < 0)
        return false;
    std::vector<int> v;
    vdm_natio::Shape s;
    vdm_natio::shape(lib, idst, &s);
    // The dataset holds one (element, number) column per entity, so 3 columns need 6 integers. A
    // negative column count is refused before the cast to size_t, which would turn it into a huge
    // number.
    if (!vdm_natio::readInts(df, lib, idst, v) || s.ncol < 0 ||
        v.size() < 2 * (size_t)s.ncol)
    {
        skipPair(anchor, "Short entity dataset");
        return true;
    }
    for (size_t i = 0; i < (size_t)s.ncol; i++)
        if (slave)
            vis_CPairSetSlaveElem(cp, v[2 * i], v[2 * i + 1]);
        else
            vis_CPairSetMaster(cp, v[2 * i], v[2 * i + 1]);
    return true;
}

/* older form: element indices with one flag word each */
void applyFlags(vdm_DataFun* df, vdm_Library* lib, int number, vis_CPair* cp, bool slave,
                int enttype, const char* anchor)
{
    // The two datasets run in parallel: words[i] holds the flags of elems[i]. A missing element
    // dataset is no error, since pairs stored in the newer form have none; once it exists, the
    // flag words must be there too.
    std::vector<int> elems, words;
    if (!readNamed(df, lib, pairName(slave ? "CONT.SLAV.ELEM.T" : "CONT.MAST.ELEM.T", number),
                   elems))
        return;
    const char* fb = slave ? (enttype == 3 ? "CONT.SLAV.FACE.E" : "CONT.SLAV.EDGE.E")
                           : (enttype == 3 ? "CONT.MAST.FACE.E" : "CONT.MAST.EDGE.E");
    if (!readNamed(df, lib, pairName(fb, number), words) || words.size() < elems.size())
    {
        skipPair(anchor, "Missing or short flag words");
        return;
    }
    // Bit k - 1 stands for face or edge k, so the word 5 sets entities 1 and 3. Bits above the 6
    // faces or 12 edges are ignored.
    int top = enttype == 3 ? 6 : 12;
    for (size_t i = 0; i < elems.size(); i++)
        for (int k = 1; k <= top; k++)
            if ((unsigned)words[i] & (1u << (k - 1)))
            {
                if (slave)
                    vis_CPairSetSlaveElem(cp, elems[i], k);
                else
                    vis_CPairSetMaster(cp, elems[i], k);
            }
}
} // namespace vdm_contdefimpl

void vdm_LibraryDefCPair(vdm_Library* lib, vsy_HashTable* pairs, int number, int count)
{
    using namespace vdm_contdefimpl;
    vis_CPair* cp = lookup(pairs, number);
    if (!cp || !lib)
        return;
    const int n = kNumValues;
    // The kind given here, 1300, is the one vdm_LibraryReadCPair switches on, and the declared
    // size must match what it copies for that kind. The same holds for the declarations below.
    vdm_Dataset* d = vdm_natio::declare(lib, pairName("CONT.T", number).c_str(), n, n, 1,
                                        SYS_DOUBLE, 1300, kGroup, "Contact Pair Real Data");
    char name[VDM_NAME_MAX] = "";
    vis_CPairGetName(cp, name);
    if (d && name[0])
        vdm_DatasetAddAttributec(d, "Name", name);
    vdm_natio::declare(lib, pairName("CONT.FLAG.T", number).c_str(), n, n, 1, SYS_INTEGER, 1301,
                       kGroup, "Contact Pair Type Flag");
    vdm_natio::declare(lib, pairName("CONT.INT.T", number).c_str(), n, n, 1, SYS_INTEGER, 1302,
                       kGroup, "Contact Pair Integer Data");
    vdm_natio::declare(lib, pairName("CONT.TYPE.T", number).c_str(), 3, 3, 1, SYS_INTEGER, 1310,
                       kGroup, "Contact Pair Type");
    int mast = 0, slav = 0, entries = 0, e = 0, f = 0;
    vis_CPairInq(cp, &mast, &slav);
    // entries is overwritten by the next call and not used; e and f size the entity datasets. They
    // must agree with the number of pairs entities() returns, because vdm_LibraryReadCPair copies
    // two integers for each of those.
    vis_CPairMasterNum(cp, &entries, &e);
    vis_CPairSlaveNum(cp, &entries, &f);
    if ((mast == 2 || mast == 3) && e > 0)
        vdm_natio::declare(lib, pairName(entityBase(false, mast), number).c_str(), 2 * e, 2, e,
                           SYS_INTEGER, mast == 3 ? 1324 : 1325, kGroup,
                           "Contact Pair Master Element Entities");
    else if (mast == 2660)
        vdm_natio::declare(lib, pairName("CONT.MAST.ASURF.T", number).c_str(), 1, 1, 1,
                           SYS_INTEGER, 1323, kGroup, "Contact Pair Analytic Surface Identifier");
    if (slav == 1)
    {
        std::vector<int> nodes;
        std::vector<double> areas;
        slaveNodes(cp, nodes, areas);
        int s = (int)nodes.size();
        vdm_natio::declare(lib, pairName("CONT.SLAV.NODE.T", number).c_str(), s, 1, s,
                           SYS_INTEGER, 1334, kGroup, "Contact Pair Slave Node Indices");
        // The area dataset is given count columns although it holds only s values. Link.Index
        // names the dataset that tells which node index each value belongs to.
        vdm_Dataset* a =
            vdm_natio::declare(lib, pairName("CONT.SLAV.AREA.N", number).c_str(), s, 1, count,
                               SYS_DOUBLE, 1333, kGroup, "Contact Pair Slave Node Areas");
        if (a)
            vdm_DatasetAddAttributec(a, "Link.Index",
                                     pairName("CONT.SLAV.NODE.T", number).c_str());
    }
    else if ((slav == 2 || slav == 3) && f > 0)
        vdm_natio::declare(lib, pairName(entityBase(true, slav), number).c_str(), 2 * f, 2, f,
                           SYS_INTEGER, slav == 3 ? 1335 : 1336, kGroup,
                           "Contact Pair Slave Element Entities");
}

// Fills the caller's buffer with the data of one kind and does nothing for an unknown pair or
// kind. No length is passed, so the buffer must already hold the full data: 128 values for kinds
// 1300 to 1302, 3 for 1310, and otherwise as many as the pair yields.
void vdm_LibraryReadCPair(vsy_HashTable* pairs, int number, int kind, int* ibuf, double* dbuf)
{
    using namespace vdm_contdefimpl;
    vis_CPair* cp = lookup(pairs, number);
    if (!cp)
        return;
    Values v;
    std::vector<int> iv;
    std::vector<double> dv;
    switch (kind)
    {
    case 1300:
    case 1301:
    case 1302:
    case 1310:
        values(cp, v);
        if (kind == 1300 && dbuf)
            memcpy(dbuf, v.reals, sizeof(v.reals));
        else if (kind == 1301 && ibuf)
            memcpy(ibuf, v.flags, sizeof(v.flags));
        else if (kind == 1302 && ibuf)
            memcpy(ibuf, v.ints, sizeof(v.ints));
        else if (kind == 1310 && ibuf)
            memcpy(ibuf, v.types, sizeof(v.types));
        return;
    // The flag-word and index kinds, 1320 to 1322 and 1330 to 1332, serve the older layout;
    // vdm_LibraryDefCPair does not declare them.
    case 1320:
    case 1321:
        iv = entities(cp, false, 2);
        break;
    case 1322:
        iv = entities(cp, false, 1);
        break;
    case 1324:
    case 1325:
        iv = entities(cp, false, 0);
        break;
    case 1330:
    case 1331:
        iv = entities(cp, true, 2);
        break;
    case 1332:
        iv = entities(cp, true, 1);
        break;
    case 1335:
    case 1336:
        iv = entities(cp, true, 0);
        break;
    case 1333:
        slaveNodes(cp, iv, dv);
        // slaveNodes() fills both vectors, so the indices are dropped here to keep them out of
        // ibuf when only areas are asked for. For kind 1334 the test on kind below holds back the
        // areas instead.
        iv.clear();
        break;
    case 1334:
        slaveNodes(cp, iv, dv);
        break;
    case 1323:
        if (ibuf)
            vis_CPairGetAsid(cp, ibuf);
        return;
    default:
        return;
    }
    // An empty result leaves the buffer untouched, and the test also avoids calling memcpy with
    // the null pointer an empty vector may return.
    if (ibuf && !iv.empty())
        memcpy(ibuf, iv.data(), iv.size() * sizeof(int));
    if (dbuf && kind == 1333 && !dv.empty())
        memcpy(dbuf, dv.data(), dv.size() * sizeof(double));
}

void vdm_LibrarySearchCPair(vdm_Library* lib, int maximum, int* idst, int* count)
{
    *count = 0;
    // The colon keeps companions such as CONT.TYPE.T out of the result, so each pair is found
    // once, by its real data. Matches beyond maximum are dropped, and count tells only how many
    // were stored.
    std::vector<int> found = vdm_natio::search(lib, "CONT.T:*");
    for (size_t i = 0; i < found.size() && *count < maximum; i++)
        idst[(*count)++] = found[i];
}

// idst must be the CONT.T dataset of a pair; the companions are found through the number in its
// name. A pair already in the table under that number is replaced only at the very end, so a load
// that gives up early leaves it in place.
void vdm_LibraryLoadCPair(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* pairs, int idst,
                          vis_GridFun* gridfun)
{
    using namespace vdm_contdefimpl;
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    if (!df || !d || !pairs)
        return;
    char base[VDM_NAME_MAX], name[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    vdm_DatasetGetName(d, name);
    std::vector<double> reals;
    std::vector<int> flags, ints, types;
    /* the values taken: reals 1..5, integers 1..6, flags 1..11, 3 types */
    if (!vdm_natio::readReals(df, lib, idst, reals) || reals.size() < 6 ||
        d->type == SYS_COMPLEX || d->type == SYS_DOUBLECOMPLEX)
    {
        // Slots 1 to 5 are read, hence at least 6 values. Complex data is turned away with the
        // same message.
        skipPair(name, "Short real data");
        return;
    }
    // Each minimum is one more than the highest slot used, because slot 0 is empty: 7 integers for
    // slots 1 to 6. types starts at 0 and needs just 3. Arrays shorter than the 128 written here
    // are accepted.
    if (!readNamed(df, lib, pairName("CONT.FLAG.T", number), flags) ||
        flags.size() < 1 + VIS_CPAIR_NUMVAL ||
        !readNamed(df, lib, pairName("CONT.INT.T", number), ints) || ints.size() < 7 ||
        !readNamed(df, lib, pairName("CONT.TYPE.T", number), types) || types.size() < 3)
    {
        skipPair(name, "Missing or short companion");
        return;
    }
    // The pair is created only after the required datasets have been checked, so the returns above
    // have nothing to release.
    vis_CPair* cp = vis_CPairBegin();
    if (!cp)
        return;
    vis_CPairDef(cp, types[0], types[1]);
    vis_CPairSetType(cp, types[2]);
    if (gridfun)
        vis_CPairSetObject(cp, 2070, gridfun);
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(d, "Name", 1, &index, &count);
    if (count)
    {
        vdm_Attribute* a = NULL;
        vdm_DatasetGetAttribute(d, index, &a);
        char text[VDM_NAME_MAX + 8] = "";
        // 3 is the attribute type vdm_DataFunWriteCPair gives the name; a Name of another type is
        // ignored and the pair stays unnamed.
        if (a && a->type == 3)
        {
            vdm_AttributeValue(a, text);
            vis_CPairSetName(cp, text);
        }
    }
    // Undoes the packing in values(): type 7 is at place 3 of kIntTypes, so flags[8] decides
    // whether ints[4] is set. Values whose flag is not 1 are never set, which keeps unset apart
    // from zero.
    for (int i = 0; i < 6; i++)
        if (flags[(size_t)kIntTypes[i] + 1] == 1)
            vis_CPairSetValuei(cp, kIntTypes[i], ints[(size_t)i + 1]);
    for (int i = 0; i < 5; i++)
        if (flags[(size_t)kRealTypes[i] + 1] == 1)
            vis_CPairSetValued(cp, kRealTypes[i], reals[(size_t)i + 1]);
    int mast = 0, slav = 0;
    vis_CPairInq(cp, &mast, &slav);
    applyFlags(df, lib, number, cp, false, mast, name);
    // The edge dataset is tried only if the face dataset does not exist, so the two are never
    // combined.
    if (!applyPairs(df, lib, pairName("CONT.MAST.ELEM.FACE.T", number), cp, false, name))
        applyPairs(df, lib, pairName("CONT.MAST.ELEM.EDGE.T", number), cp, false, name);
    std::vector<int> asid;
    if (readNamed(df, lib, pairName("CONT.MAST.ASURF.T", number), asid) && !asid.empty())
        vis_CPairSetAsid(cp, asid[0]);
    if (slav == 1)
    {
        std::vector<int> nodes;
        std::vector<double> areas;
        int ni = vdm_natio::find(lib, pairName("CONT.SLAV.NODE.T", number).c_str());
        vdm_natio::Shape s;
        if (vdm_natio::shape(lib, ni, &s) && vdm_natio::readInts(df, lib, ni, nodes) &&
            vdm_natio::readReals(df, lib,
                                 vdm_natio::find(lib, pairName("CONT.SLAV.AREA.N", number).c_str()),
                                 areas))
        {
            // The column count of the node dataset decides how many nodes are set, not that of the
            // area dataset, which is written with the count of the whole call. A negative count
            // becomes 0 and sets nothing.
            size_t n = s.ncol > 0 ? (size_t)s.ncol : 0;
            if (nodes.size() < n || areas.size() < n)
                skipPair(name, "Short slave nodes");
            else
                for (size_t i = 0; i < n; i++)
                    vis_CPairSetSlaveNodedv(cp, nodes[i], areas[i]);
        }
    }
    else if (slav == 2 || slav == 3)
    {
        if (!applyPairs(df, lib, pairName("CONT.SLAV.ELEM.FACE.T", number), cp, true, name))
            applyPairs(df, lib, pairName("CONT.SLAV.ELEM.EDGE.T", number), cp, true, name);
        applyFlags(df, lib, number, cp, true, slav, name);
    }
    vis_CPairError(cp);
    vis_CPair* old = lookup(pairs, number);
    // Once the old pair is ended, the table still holds its pointer until the insert below, so no
    // lookup of this number may come in between. After the insert the table holds the new pair.
    if (old)
        vis_CPairEnd(old);
    vsy_HashTableInsert(pairs, number, cp);
}

void vdm_DataFunWriteCPair(vdm_DataFun* df, vsy_HashTable* pairs, int count)
{
    using namespace vdm_contdefimpl;
    int num = 0;
    if (pairs)
        vsy_HashTableCount(pairs, &num);
    if (!df || num == 0)
        return;
    vdm_DataFunBeginGroup(df, "Contact Pairs");
    vsy_HashTableInitIterOrder(pairs);
    for (;;)
    {
        // Both are reset on every pass, and a null value marks the end of the table.
        int number = 0;
        void* value = NULL;
        vsy_HashTableNextIter(pairs, &number, &value);
        if (!value)
            break;
        vis_CPair* cp = (vis_CPair*)value;
        Values v;
        values(cp, v);
        const int n = kNumValues;
        int idst = vdm_natio::write(df, pairName("CONT.T", number).c_str(), n, n, 1, SYS_DOUBLE,
                                    v.reals);
        vdm_natio::describe(df, idst, kGroup, "Contact Pair Real Data");
        char name[VDM_NAME_MAX] = "";
        vis_CPairGetName(cp, name);
        // The length counts the terminating zero, so "AB" is stored as 3 characters. An unnamed
        // pair or a failed write gets no attribute.
        if (idst >= 0 && name[0])
            vdm_DataFunAddAttribute(df, idst, "Name", (int)strlen(name) + 1, 3, name);
        idst = vdm_natio::write(df, pairName("CONT.FLAG.T", number).c_str(), n, n, 1,
                                SYS_INTEGER, v.flags);
        vdm_natio::describe(df, idst, kGroup, "Contact Pair Type Flag");
        idst = vdm_natio::write(df, pairName("CONT.INT.T", number).c_str(), n, n, 1, SYS_INTEGER,
                                v.ints);
        vdm_natio::describe(df, idst, kGroup, "Contact Pair Integer Data");
        idst = vdm_natio::write(df, pairName("CONT.TYPE.T", number).c_str(), 3, 3, 1,
                                SYS_INTEGER, v.types);
        vdm_natio::describe(df, idst, kGroup, "Contact Pair Type");
        int mast = v.types[0], slav = v.types[1];
        if (mast == 2 || mast == 3)
        {
            std::vector<int> e = entities(cp, false, 0);
            /* none flagged: a dataset of 0 columns helps no reader */
            if (!e.empty())
            {
                // entities() returns two integers per face or edge, so 6 integers make 3 columns
                // of 2 rows.
                int c = (int)e.size() / 2;
                idst = vdm_natio::write(df, pairName(entityBase(false, mast), number).c_str(),
                                        2 * (int64_t)c, 2, c, SYS_INTEGER, e.data());
                vdm_natio::describe(df, idst, kGroup, "Contact Pair Master Element Entities");
            }
        }
        else if (mast == 2660)
        {
            int asid = 0;
            vis_CPairGetAsid(cp, &asid);
            idst = vdm_natio::write(df, pairName("CONT.MAST.ASURF.T", number).c_str(), 1, 1, 1,
                                    SYS_INTEGER, &asid);
            vdm_natio::describe(df, idst, kGroup, "Contact Pair Analytic Surface Identifier");
        }
        if (slav == 1)
        {
            std::vector<int> nodes;
            std::vector<double> areas;
            slaveNodes(cp, nodes, areas);
            int s = (int)nodes.size();
            if (s > 0)
            {
                // The same string names the node dataset and becomes the Link.Index value of the
                // areas, so the link cannot differ from the name.
                std::string link = pairName("CONT.SLAV.NODE.T", number);
                idst = vdm_natio::write(df, link.c_str(), s, 1, s, SYS_INTEGER, nodes.data());
                vdm_natio::describe(df, idst, kGroup, "Contact Pair Slave Node Indices");
                idst = vdm_natio::write(df, pairName("CONT.SLAV.AREA.N", number).c_str(), s, 1,
                                        count, SYS_DOUBLE, areas.data());
                vdm_natio::describe(df, idst, kGroup, "Contact Pair Slave Node Areas");
                if (idst >= 0)
                    vdm_DataFunAddAttribute(df, idst, "Link.Index", (int)link.size() + 1, 3,
                                            link.c_str());
            }
        }
        else if (slav == 2 || slav == 3)
        {
            std::vector<int> f = entities(cp, true, 0);
            if (!f.empty())
            {
                int c = (int)f.size() / 2;
                idst = vdm_natio::write(df, pairName(entityBase(true, slav), number).c_str(),
                                        2 * (int64_t)c, 2, c, SYS_INTEGER, f.data());
                vdm_natio::describe(df, idst, kGroup, "Contact Pair Slave Element Entities");
            }
        }
    }
    // The loop is left only by its break, so a group that was begun is ended here too.
    vdm_DataFunEndGroup(df);
}
