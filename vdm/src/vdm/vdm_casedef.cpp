/*
 * Moves restraint, initial condition and multipoint constraint cases between hash tables keyed by
 * case number and datasets named with that number. The Def functions declare datasets under kind
 * numbers, and the Read functions later walk the same case again to supply the values of one kind,
 * so the case must stay unchanged in between. The DataFunWrite functions walk a case and write its
 * values at once. Both routes use row builders that flatten a case into dense arrays. Loading
 * starts from an anchor dataset found by a Search function, gathers its companions by link
 * attribute or by name, and checks them before it changes any case.
 */
#include "vdm_casedef.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vis_icase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

namespace vdm_casedefimpl
{
// Joins base and case number with a colon: "REST.COMP.N" and 7 give "REST.COMP.N:7". Loading
// rebuilds companion names the same way, so writers and readers must both go through here. A name
// too long for VDM_NAME_MAX is cut, not refused.
std::string caseName(const char* base, int number)
{
    char text[VDM_NAME_MAX];
    snprintf(text, sizeof(text), "%s:%-d", base, number);
    return text;
}

/* text of a dataset attribute; false when the dataset has none of that
   name or it is no text */
bool attText(vdm_Library* lib, int idst, const char* att, char* text)
{
    // Emptied first, so the text is a valid string on the false returns too. Type 3 is the
    // attribute type linkIndex writes; an attribute of another type is treated like a missing one.
    text[0] = '\0';
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    if (!d)
        return false;
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(d, att, 1, &index, &count);
    if (!count)
        return false;
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(d, index, &a);
    if (!a || a->type != 3)
        return false;
    /* attribute values hold at most 256 bytes plus the terminator */
    vdm_AttributeValue(a, text);
    return true;
}

// Only reports; the loaders return by themselves right after the call, which leaves the case table
// as it was.
void skipCase(const char* fn, const char* name, const char* what)
{
    char msg[VDM_NAME_MAX * 2 + 64];
    snprintf(msg, sizeof(msg), "%s, dataset= %s", what, name);
    vut_reportError(fn, SYS_ERROR_FORMAT, msg);
}

// Takes a snapshot of keys and values, so the iterator kept in the table is finished before the
// callers start their work. A null value marks the end of the walk. A null table gives an empty
// list.
std::vector<std::pair<int, void*>> entries(vsy_HashTable* table)
{
    std::vector<std::pair<int, void*>> out;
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
        out.push_back(std::make_pair(key, value));
    }
    return out;
}

// Appends to idst from *count onward and never resets the count, so several patterns can fill one
// list. The caller zeroes *count first. Matches beyond maximum are dropped without a message.
void search(vdm_Library* lib, const char* pattern, int maximum, int* idst, int* count)
{
    std::vector<int> found = vdm_natio::search(lib, pattern);
    for (size_t i = 0; i < found.size() && *count < maximum; i++)
        idst[(*count)++] = found[i];
}

/* tags a case object takes: 1 to 31 */
bool tagsOk(const std::vector<int>& tags, int t)
{
    // Reads t entries without looking at the vector's size; the callers compare tags.size() with t
    // earlier in the same condition.
    for (int j = 0; j < t; j++)
        if (tags[(size_t)j] < 1 || tags[(size_t)j] > 31)
            return false;
    return true;
}

// Leaves the group open: the caller must pair it with vdm_DataFunEndGroup.
void caseGroup(vdm_DataFun* df, int number)
{
    char text[64];
    snprintf(text, sizeof(text), "Case %d", number);
    vdm_DataFunBeginGroup(df, text);
}

// Declares shape and kind without values. The kind is what the matching Read function later
// switches on, so the two lists of numbers must agree. A link is stored as the name of the index
// dataset for the same case number.
void declare(vdm_Library* lib, const char* base, int number, int64_t lrec, int nrow, int ncol,
             int type, int kind, int group, const char* text, const char* link = NULL)
{
    vdm_Dataset* d = vdm_natio::declare(lib, caseName(base, number).c_str(), lrec, nrow, ncol,
                                        type, kind, group, text);
    if (d && link)
        vdm_DatasetAddAttributec(d, "Link.Index", caseName(link, number).c_str());
}

// Counterpart of declare for a data function: the values go out at once. The returned dataset
// index is what linkIndex needs for adding attributes.
int put(vdm_DataFun* df, const char* base, int number, int64_t lrec, int nrow, int ncol,
        int type, const void* values, int group, const char* text)
{
    int idst = vdm_natio::write(df, caseName(base, number).c_str(), lrec, nrow, ncol, type,
                                values);
    vdm_natio::describe(df, idst, group, text);
    return idst;
}

// Stores the target's name, not its index, so the target may be written before or after this call.
// The length includes the terminating zero. A negative idst, from a dataset that was not written,
// is ignored.
void linkIndex(vdm_DataFun* df, int idst, const char* att, const char* base, int number)
{
    if (idst < 0)
        return;
    std::string link = caseName(base, number);
    vdm_DataFunAddAttribute(df, idst, att, (int)link.size() + 1, 3, link.c_str());
}

/* a companion dataset read whole; present false when the library lacks it */
bool readIntsNamed(vdm_DataFun* df, vdm_Library* lib, const std::string& name,
                   std::vector<int>& out, bool* present = NULL)
{
    int idst = vdm_natio::find(lib, name.c_str());
    if (present)
        *present = idst >= 0;
    // False covers both a missing dataset and one that cannot be read as integers; present is what
    // lets a caller tell the two apart.
    return idst >= 0 && vdm_natio::readInts(df, lib, idst, out);
}

bool readRealsNamed(vdm_DataFun* df, vdm_Library* lib, const std::string& name,
                    std::vector<double>& out, int* type = NULL)
{
    int idst = vdm_natio::find(lib, name.c_str());
    vdm_natio::Shape s;
    // The type is 0 when no shape can be had. Callers need it because complex values arrive as
    // pairs of doubles in out, which the vector alone does not show.
    if (type)
        *type = vdm_natio::shape(lib, idst, &s) ? s.type : 0;
    return idst >= 0 && vdm_natio::readReals(df, lib, idst, out);
}

/* ---- restraints ---- */

const int kRestGroup = 2330;

// Dense table of one case's restraints: one row per index entry, t columns in the order of tags.
// comp, mast and dot hold n*t entries, disp and tid n*t*p, where p is 2 for a complex case. The
// num counters tell whether the optional datasets are worth storing.
struct RestRows
{
    int n = 0, t = 0, p = 1;
    int numvalue = 0, nummaster = 0, numtid = 0, numdot = 0;
    int tags[31];
    std::vector<int> index, comp, mast, tid, dot;
    std::vector<double> disp;
};

/* rows of restrained nodes (elem false) or elements, ascending index */
void restRows(vis_RCase* rc, bool elem, bool rows, RestRows& r)
{
    // Stays 0 for elements, so element rows have one value per position even when the case itself
    // is complex.
    int cflag = 0;
    if (elem)
    {
        vis_RCaseElemCNum(rc, &r.n, &r.numvalue);
        vis_RCaseElemCUseTag(rc, &r.t, r.tags);
    }
    else
    {
        vis_RCaseSPCNum(rc, &r.n, &r.numvalue, &r.nummaster);
        vis_RCaseSPCNumTId(rc, &r.numtid);
        vis_RCaseSPCNumDot(rc, &r.numdot);
        vis_RCaseGetComplex(rc, &cflag);
        vis_RCaseSPCUseTag(rc, &r.t, r.tags);
    }
    r.p = cflag ? 2 : 1;
    // With rows false only the counts, p and the tags are filled, which is enough for declaring
    // datasets. An empty case stops here too, before the complex mode is changed.
    if (!rows || r.n <= 0 || r.t <= 0)
        return;
    // Maps a tag to its column, -1 for a tag the case does not use. Tags run from 1 to 31, so slot
    // 0 stays unused. With tags 1, 2, 6 the entry pos[6] is 2.
    int pos[32];
    for (int j = 0; j < 32; j++)
        pos[j] = -1;
    for (int j = 0; j < r.t; j++)
        if (r.tags[j] >= 1 && r.tags[j] <= 31)
            pos[r.tags[j]] = j;
    int max = 0;
    if (elem)
        vis_RCaseElemCMax(rc, &max);
    else
        vis_RCaseSPCMax(rc, &max);
    // A complex case is read in mode 5 so that values come as pairs, and is put in mode 1 after
    // the loop. The mode it had on entry is not kept.
    if (cflag)
        vis_RCaseSetComplexMode(rc, 5);
    // Indices run from 1 to the highest one in use. Those without tags add no row, which keeps the
    // index list ascending and free of gaps in storage.
    for (int idx = 1; idx <= max; idx++)
    {
        int nt = 0, its[31];
        if (elem)
            vis_RCaseElemCTag(rc, idx, &nt, its);
        else
            vis_RCaseSPCTag(rc, idx, &nt, its);
        if (nt <= 0)
            continue;
        size_t row = r.index.size();
        size_t t = (size_t)r.t, p = (size_t)r.p;
        r.index.push_back(idx);
        // Every array grows by a full row of zeros, so a tag this node or element lacks keeps type
        // 0, and the loader skips type 0.
        r.comp.resize((row + 1) * t, 0);
        r.disp.resize((row + 1) * t * p, 0.);
        r.mast.resize((row + 1) * t, 0);
        r.tid.resize((row + 1) * t * p, 0);
        r.dot.resize((row + 1) * t, 0);
        for (int k = 0; k < nt && k < 31; k++)
        {
            int tag = its[k];
            if (tag < 1 || tag > 31 || pos[tag] < 0)
                continue;
            // Row-major position. With 3 tags, row 1 and column 2 give 1*3+2 = 5; in a complex
            // case the value pair for it sits at disp[10] and disp[11].
            size_t at = row * t + (size_t)pos[tag];
            int type = 0, master = 0;
            double v[2] = {0., 0.};
            if (elem)
                vis_RCaseElemCdv(rc, idx, tag, &type, v);
            else
                vis_RCaseSPCdv(rc, idx, tag, &type, v, &master);
            r.comp[at] = type;
            // Only type 2 carries a value, and for nodes also table ids and a dot type; only type
            // 3 carries a master. For other types the arrays keep their zeros.
            if (type == 2)
            {
                for (size_t q = 0; q < p; q++)
                    r.disp[at * p + q] = v[q];
                if (!elem)
                {
                    int tids[2] = {0, 0}, dot = 0;
                    vis_RCaseSPCTId(rc, idx, tag, tids);
                    vis_RCaseSPCDot(rc, idx, tag, &dot);
                    for (size_t q = 0; q < p; q++)
                        r.tid[at * p + q] = tids[q];
                    r.dot[at] = dot;
                }
            }
            else if (type == 3)
                r.mast[at] = master;
        }
    }
    if (cflag)
        vis_RCaseSetComplexMode(rc, 1);
}

// Accepts a null table and gives null for an unknown number, so callers need a single test.
vis_RCase* lookupRCase(vsy_HashTable* cases, int number)
{
    void* v = NULL;
    if (cases)
        vsy_HashTableLookup(cases, number, &v);
    return (vis_RCase*)v;
}

/* ---- initial conditions ---- */

const int kInitGroup = 2340;
// Indexed by type minus 1: type 1 is the first prefix, type 2 the second.
const char* const kInitPrefix[2] = {"INIT.DOF", "INIT.DOFDOT"};

// One type's initial values as a dense table: a row per entry of index, a column per entry of
// tags, n*t doubles in all.
struct InitRows
{
    int n = 0, t = 0;
    int tags[31];
    std::vector<int> index;
    std::vector<double> values;
};

// Same scheme as restRows, for type 1 or 2: with rows false only n, t and tags are set, otherwise
// index and values are built as well.
void initRows(vis_ICase* ic, int type, bool rows, InitRows& r)
{
    vis_ICaseSPVNum(ic, type, &r.n);
    vis_ICaseSPVUseTag(ic, type, &r.t, r.tags);
    if (!rows || r.n <= 0 || r.t <= 0)
        return;
    int pos[32];
    for (int j = 0; j < 32; j++)
        pos[j] = -1;
    for (int j = 0; j < r.t && j < 31; j++)
        if (r.tags[j] >= 1 && r.tags[j] <= 31)
            pos[r.tags[j]] = j;
    int max = 0;
    vis_ICaseSPVMax(ic, type, &max);
    for (int idx = 1; idx <= max; idx++)
    {
        int nt = 0, its[31];
        double v[31];
        vis_ICaseSPVdv(ic, idx, type, &nt, its, v);
        if (nt <= 0)
            continue;
        size_t row = r.index.size();
        r.index.push_back(idx);
        // New rows start at zero, so a tag in use elsewhere in the case but not at this index is
        // stored as 0. The table cannot show the difference between that and a given zero.
        r.values.resize((row + 1) * (size_t)r.t, 0.);
        for (int k = 0; k < nt && k < 31; k++)
            if (its[k] >= 1 && its[k] <= 31 && pos[its[k]] >= 0)
                r.values[row * (size_t)r.t + (size_t)pos[its[k]]] = v[k];
    }
}

std::string initName(int type, const char* suffix)
{
    return std::string(kInitPrefix[type - 1]) + suffix;
}

/* ---- multipoint constraints ---- */

const int kMpcGroup = 2550;

// Constraints laid end to end: node, comp and coef hold s terms in all, while size, elem, type and
// rhs hold one entry for each of the c constraints. w is the largest term count and r the number
// of nonzero right-hand sides.
struct MpcRows
{
    int c = 0, s = 0, w = 0, r = 0;
    bool uneven = false;
    std::vector<int> node, comp, size, elem, type;
    std::vector<double> coef, rhs;
};

void mpcRows(vis_MCase* mc, MpcRows& m)
{
    int max = 0, maxterms = 0, maxrhs = 0;
    vis_MCaseMax(mc, &max, &maxterms, &maxrhs);
    m.w = maxterms;
    // Empty constraint numbers are skipped and the number itself is kept in elem. If 2 and 4 of 5
    // are empty, c is 3 and elem is 1, 3, 5, so a reload puts the constraints back under their old
    // numbers.
    for (int k = 1; k <= max; k++)
    {
        int n = 0;
        vis_MCaseNum(mc, k, &n);
        if (n <= 0)
            continue;
        // One constraint shorter than the widest makes a fixed row length impossible, and a
        // separate size list is then needed. Sizes 3, 3, 3 need none; 3, 2, 3 do.
        if (n != m.w)
            m.uneven = true;
        int type = 1;
        vis_MCaseType(mc, k, &type);
        // At least two places, so a pair of nodes from vis_MCaseCon fits even if the count is 1.
        // ig and c stay zero for constraints that are not of type 1.
        size_t room = (size_t)(n > 2 ? n : 2);
        std::vector<int> ix(room, 0), ig(room, 0);
        std::vector<double> c(room, 0.);
        double rhs = 0.;
        int got = n;
        if (type == 1)
            vis_MCaseMPCdv(mc, k, &got, ix.data(), ig.data(), c.data(), &rhs);
        else
            vis_MCaseCon(mc, k, &type, &got, ix.data());
        // room is never below n, so got always leaves here equal to n. The stored sizes then agree
        // with uneven, which was decided from n.
        if (got != n || got > (int)room)
            got = n < (int)room ? n : (int)room;
        m.c++;
        m.s += got;
        m.node.insert(m.node.end(), ix.begin(), ix.begin() + got);
        m.comp.insert(m.comp.end(), ig.begin(), ig.begin() + got);
        m.coef.insert(m.coef.end(), c.begin(), c.begin() + got);
        m.size.push_back(got);
        // Only type 1 has a right-hand side; the others get 0, so that rhs keeps one entry per
        // constraint and stays in step with elem and type.
        m.rhs.push_back(type == 1 ? rhs : 0.);
        if (type == 1 && rhs != 0.)
            m.r++;
        m.elem.push_back(k);
        m.type.push_back(type);
    }
}
} // namespace vdm_casedefimpl

/* ==== restraint cases ==== */

void vdm_RCaseHashGet(vsy_HashTable* cases, int number, vis_RCase** rcase)
{
    *rcase = vdm_casedefimpl::lookupRCase(cases, number);
    // An existing case is returned as it is. With no table the result is null and no case is made,
    // since nothing would hold it.
    if (*rcase || !cases)
        return;
    *rcase = vis_RCaseBegin();
    // The table keeps the new case, so the caller must not end it separately. If the case cannot
    // be begun, *rcase stays null and the table is unchanged.
    if (*rcase)
        vsy_HashTableInsert(cases, number, *rcase);
}

int vdm_LibraryDefRCase(vdm_Library* lib, vsy_HashTable* cases, int number, int count)
{
    using namespace vdm_casedefimpl;
    vis_RCase* rc = lookupRCase(cases, number);
    if (!rc || !lib)
        return 0;
    // 80 characters and a terminator. Packed four to an integer, the 80 characters make the 20
    // words declared below.
    char name[81] = "";
    vis_RCaseGetName(rc, name);
    if (name[0])
        declare(lib, "REST.NAME.T", number, 20, 20, 1, SYS_TEXT, 1115, kRestGroup,
                "Restraint Case Name");
    RestRows r;
    // Counts only; the rows are built later, when vdm_LibraryReadRCase is asked for one of the
    // kinds declared here.
    restRows(rc, false, false, r);
    if (r.n > 0)
    {
        // Widened before multiplying, so a large case does not overflow int. The column count
        // passed below is count, not the number of rows: 3 restrained nodes with 6 tags and a
        // count of 100 have length 18 with 100 columns.
        int64_t nt = (int64_t)r.n * r.t;
        declare(lib, "REST.INDEX.T", number, r.n, 1, r.n, SYS_INTEGER, 1112, kRestGroup,
                "Restraint Case Node Indices");
        declare(lib, "REST.COMP.N", number, nt, r.t, count, SYS_INTEGER, 1110, kRestGroup,
                "Restraint Case Type", "REST.INDEX.T");
        declare(lib, "REST.TAG.T", number, r.t, r.t, 1, SYS_INTEGER, 1113, kRestGroup,
                "Restraint Case Dof Tags");
        // The length stays nt for a complex case as well, because the complex type already makes
        // one entry a pair.
        if (r.numvalue > 0)
            declare(lib, "REST.DISP.N", number, nt, r.t, count,
                    r.p == 2 ? SYS_DOUBLECOMPLEX : SYS_DOUBLE, 1111, kRestGroup,
                    "Restraint Case Real Data", "REST.INDEX.T");
        if (r.nummaster > 0)
            declare(lib, "REST.MAST.N", number, nt, r.t, count, SYS_INTEGER, 1114, kRestGroup,
                    "Restraint Case Masters", "REST.INDEX.T");
        // Table ids are plain integers, so a complex case needs the factor p in the length: 4
        // nodes with 3 tags give 24 ids, against 12 entries in REST.DISP.N.
        if (r.numtid > 0)
            declare(lib, "REST.TID.N", number, r.p * nt, r.p * r.t, count, SYS_INTEGER, 1120,
                    kRestGroup, "Restraint Case Table Id", "REST.INDEX.T");
        if (r.numdot > 0)
            declare(lib, "REST.DOT.N", number, nt, r.t, count, SYS_INTEGER, 1121, kRestGroup,
                    "Restraint Case Dot Type", "REST.INDEX.T");
    }
    // Elements have their own tags and index list, independent of the nodes; a case may have
    // either part or both.
    RestRows e;
    restRows(rc, true, false, e);
    if (e.n > 0)
    {
        int64_t mu = (int64_t)e.n * e.t;
        declare(lib, "REST.ELEM.INDEX.T", number, e.n, 1, e.n, SYS_INTEGER, 1118, kRestGroup,
                "Restraint Case Element Indices");
        declare(lib, "REST.ELEM.COMP.E", number, mu, e.t, count, SYS_INTEGER, 1116, kRestGroup,
                "Restraint Case Element Type", "REST.ELEM.INDEX.T");
        declare(lib, "REST.ELEM.TAG.T", number, e.t, e.t, 1, SYS_INTEGER, 1119, kRestGroup,
                "Restraint Case Element Dof Tags");
        if (e.numvalue > 0)
            declare(lib, "REST.ELEM.DISP.N", number, mu, e.t, count, SYS_DOUBLE, 1117,
                    kRestGroup, "Restraint Case Element Real Data", "REST.ELEM.INDEX.T");
    }
    return 0;
}

// Fills ibuf or dbuf for one kind declared by vdm_LibraryDefRCase. The buffer must hold the
// declared length, since no size is passed or checked. An unknown case or kind, or a null buffer,
// leaves the buffers untouched.
void vdm_LibraryReadRCase(vsy_HashTable* cases, int number, int kind, int* ibuf, double* dbuf)
{
    using namespace vdm_casedefimpl;
    vis_RCase* rc = lookupRCase(cases, number);
    if (!rc)
        return;
    if (kind == 1115)
    {
        char name[81] = "";
        vis_RCaseGetName(rc, name);
        if (ibuf)
            vdm_natio::packName(name, ibuf);
        return;
    }
    // Kinds 1116 to 1119 belong to elements, the other accepted ones to nodes. The test also keeps
    // foreign numbers out of the default branch of the switch below, which stands for the real
    // data.
    bool elem = kind >= 1116 && kind <= 1119;
    if (!elem && !((kind >= 1110 && kind <= 1114) || kind == 1120 || kind == 1121))
        return;
    RestRows r;
    restRows(rc, elem, true, r);
    const std::vector<int>* iv = NULL;
    switch (kind)
    {
    case 1112:
    case 1118:
        iv = &r.index;
        break;
    case 1110:
    case 1116:
        iv = &r.comp;
        break;
    case 1114:
        iv = &r.mast;
        break;
    case 1120:
        iv = &r.tid;
        break;
    case 1121:
        iv = &r.dot;
        break;
    case 1113:
    case 1119:
        if (ibuf && r.t > 0)
            memcpy(ibuf, r.tags, (size_t)r.t * sizeof(int));
        return;
    // What remains is 1111 and 1117, the real data. disp already holds p doubles per position, so
    // a complex case copies pairs.
    default:
        if (dbuf && !r.disp.empty())
            memcpy(dbuf, r.disp.data(), r.disp.size() * sizeof(double));
        return;
    }
    if (ibuf && !iv->empty())
        memcpy(ibuf, iv->data(), iv->size() * sizeof(int));
}

void vdm_LibrarySearchRCase(vdm_Library* lib, int maximum, int* idst, int* count)
{
    *count = 0;
    // The restraint type datasets serve as anchors. A case with both node and element restraints
    // is found twice, and the two loads fill the same case.
    vdm_casedefimpl::search(lib, "REST.COMP.N:*", maximum, idst, count);
    vdm_casedefimpl::search(lib, "REST.ELEM.COMP.E:*", maximum, idst, count);
}

void vdm_LibraryLoadRCase(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* cases, int idst)
{
    using namespace vdm_casedefimpl;
    const char* fn = "vdm_LibraryLoadRCase";
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    if (!df || !d || !cases)
        return;
    char base[VDM_NAME_MAX], name[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    vdm_DatasetGetName(d, name);
    bool node = strcmp(base, "REST.COMP.N") == 0;
    // Number of tag columns. The number of rows comes from the index list instead, because the
    // writers put count in ncol.
    int t = d->nrow;
    std::vector<int> anchor, index, tags;
    if (!vdm_natio::readInts(df, lib, idst, anchor))
    {
        skipCase(fn, name, "Not integer");
        return;
    }
    // The index list is found through the attribute on the anchor, whereas tags, values and the
    // other companions are found by name and case number. Without the link the rows cannot be
    // assigned to nodes or elements.
    char link[VDM_NAME_MAX + 8];
    if (!attText(lib, idst, "Link.Index", link) ||
        !vdm_natio::readInts(df, lib, vdm_natio::find(lib, link), index))
    {
        skipCase(fn, name, "Missing Link.Index");
        return;
    }
    if (!readIntsNamed(df, lib, caseName(node ? "REST.TAG.T" : "REST.ELEM.TAG.T", number), tags))
    {
        skipCase(fn, name, "Missing tags");
        return;
    }
    // More tags than columns are accepted and the first t used, but not more than 31, nor a tag
    // outside 1 to 31.
    if (t < 1 || t > 31 || tags.size() > 31 || (int)tags.size() < t || !tagsOk(tags, t))
    {
        skipCase(fn, name, "Improper tag count");
        return;
    }
    size_t n = index.size(), nt = n * (size_t)t;
    // Only a shortage matters; entries beyond nt are never read. 4 rows with 3 tags need at least
    // 12.
    if (anchor.size() < nt)
    {
        skipCase(fn, name, "Short dataset");
        return;
    }
    std::vector<double> real;
    int rtype = 0;
    // Real data is optional. Without it, type 2 restraints are set with the value 0.
    bool hasReal = readRealsNamed(
        df, lib, caseName(node ? "REST.DISP.N" : "REST.ELEM.DISP.N", number), real, &rtype);
    // double-complex real data makes the case complex for element anchors as well
    bool complex = hasReal && rtype == SYS_DOUBLECOMPLEX;
    size_t p = complex ? 2 : 1;
    /* a complex single-precision dataset reads as pairs too; only type 7
       is complex here, so take its real parts */
    size_t stride = hasReal && (rtype == SYS_COMPLEX || rtype == SYS_DOUBLECOMPLEX) ? 2 : 1;
    if (hasReal && real.size() < nt * stride)
    {
        skipCase(fn, name, "Short real data");
        return;
    }
    std::vector<int> mast, tid, dot;
    bool hasMast = false, hasTid = false, hasDot = false;
    if (node)
    {
        hasMast = readIntsNamed(df, lib, caseName("REST.MAST.N", number), mast);
        hasTid = readIntsNamed(df, lib, caseName("REST.TID.N", number), tid);
        hasDot = readIntsNamed(df, lib, caseName("REST.DOT.N", number), dot);
        // p ids per position are needed for tid, one entry for the others. A companion that was
        // not read is not checked and is left out below.
        if ((hasMast && mast.size() < nt) || (hasTid && tid.size() < nt * p) ||
            (hasDot && dot.size() < nt))
        {
            skipCase(fn, name, "Short dataset");
            return;
        }
    }
    // An existing case is added to, so the node and element anchors of one number meet in one
    // object. A fresh one enters the table only after it has been filled.
    vis_RCase* rc = lookupRCase(cases, number);
    bool fresh = rc == NULL;
    if (fresh && !(rc = vis_RCaseBegin()))
        return;
    if (complex)
        vis_RCaseSetComplexMode(rc, 5);
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < (size_t)t; j++)
        {
            size_t at = i * (size_t)t + j;
            int k = anchor[at];
            // Type 0 marks a tag this row does not have, the filler left by restRows. Setting it
            // would create a restraint that was never there.
            if (k == 0)
                continue;
            double v[2] = {0., 0.};
            // stride steps over what is stored, p takes what is wanted. At position 5, double
            // complex data gives real[10] and real[11], single complex only real[10], real data
            // real[5].
            if (k == 2 && hasReal)
                for (size_t q = 0; q < p; q++)
                    v[q] = real[at * stride + q];
            if (!node)
            {
                vis_RCaseSetElemCdv(rc, index[i], tags[j], k, v);
                continue;
            }
            // A type 3 restraint without a masters dataset gets master 0; for other types the
            // stored master is ignored.
            int master = k == 3 && hasMast ? mast[at] : 0;
            vis_RCaseSetSPCdv(rc, index[i], tags[j], k, v, master);
            if (k != 2)
                continue;
            // Ids and dot type go on top of the type 2 restraint just set, so they must follow
            // vis_RCaseSetSPCdv.
            if (hasTid)
            {
                int ids[2] = {tid[at * p], complex ? tid[at * p + 1] : 0};
                vis_RCaseSetSPCTId(rc, index[i], tags[j], ids);
            }
            if (hasDot)
                vis_RCaseSetSPCDot(rc, index[i], tags[j], dot[at]);
        }
    vis_RCaseError(rc);
    // Id and name are given only to a case made here; one that was already in the table keeps its
    // own.
    if (fresh)
    {
        vis_RCaseSetId(rc, number);
        std::vector<int> words;
        if (readIntsNamed(df, lib, caseName("REST.NAME.T", number), words))
        {
            // Padded or cut to the 20 words that vdm_natio::unpackName is given, so a short name
            // dataset is not read past its end.
            words.resize(20, 0);
            char text[81];
            vdm_natio::unpackName(words.data(), text);
            vis_RCaseSetName(rc, text);
        }
        vsy_HashTableInsert(cases, number, rc);
    }
    // Ends in mode 1, the same state restRows leaves behind after reading a complex case.
    vis_RCaseSetComplexMode(rc, 1);
}

// Writes the cases under one outer group. With grouping set, name, node part and element part each
// open and close a case group of their own, so the groups stay balanced when a part is absent.
// With no cases no group is begun.
void vdm_DataFunWriteRCase(vdm_DataFun* df, vsy_HashTable* cases, int grouping, int count)
{
    using namespace vdm_casedefimpl;
    std::vector<std::pair<int, void*>> all = entries(cases);
    if (!df || all.empty())
        return;
    vdm_DataFunBeginGroup(df, "Restraint Cases");
    for (size_t c = 0; c < all.size(); c++)
    {
        int number = all[c].first;
        vis_RCase* rc = (vis_RCase*)all[c].second;
        if (grouping)
            caseGroup(df, number);
        char name[81] = "";
        vis_RCaseGetName(rc, name);
        if (name[0])
        {
            int words[20];
            vdm_natio::packName(name, words);
            put(df, "REST.NAME.T", number, 20, 20, 1, SYS_TEXT, words, kRestGroup,
                "Restraint Case Name");
        }
        if (grouping)
            vdm_DataFunEndGroup(df);
        RestRows r;
        restRows(rc, false, true, r);
        if (r.n > 0 && r.t > 0)
        {
            if (grouping)
                caseGroup(df, number);
            // Taken from the rows really built, so the length passed on matches the arrays handed
            // over.
            int n = (int)r.index.size();
            int64_t nt = (int64_t)n * r.t;
            put(df, "REST.INDEX.T", number, n, 1, n, SYS_INTEGER, r.index.data(), kRestGroup,
                "Restraint Case Node Indices");
            int a = put(df, "REST.COMP.N", number, nt, r.t, count, SYS_INTEGER, r.comp.data(),
                        kRestGroup, "Restraint Case Type");
            // Needed for reading back: vdm_LibraryLoadRCase refuses an anchor that has no
            // Link.Index.
            linkIndex(df, a, "Link.Index", "REST.INDEX.T", number);
            put(df, "REST.TAG.T", number, r.t, r.t, 1, SYS_INTEGER, r.tags, kRestGroup,
                "Restraint Case Dof Tags");
            if (r.numvalue > 0)
                put(df, "REST.DISP.N", number, nt, r.t, count,
                    r.p == 2 ? SYS_DOUBLECOMPLEX : SYS_DOUBLE, r.disp.data(), kRestGroup,
                    "Restraint Case Real Data");
            if (r.nummaster > 0)
                put(df, "REST.MAST.N", number, nt, r.t, count, SYS_INTEGER, r.mast.data(),
                    kRestGroup, "Restraint Case Masters");
            if (r.numtid > 0)
                put(df, "REST.TID.N", number, r.p * nt, r.t, count, SYS_INTEGER, r.tid.data(),
                    kRestGroup, "Restraint Case Table Id");
            if (r.numdot > 0)
                put(df, "REST.DOT.N", number, nt, r.t, count, SYS_INTEGER, r.dot.data(), kRestGroup,
                    "Restraint Case Dot Type");
            if (grouping)
                vdm_DataFunEndGroup(df);
        }
        RestRows e;
        restRows(rc, true, true, e);
        if (e.n > 0 && e.t > 0)
        {
            if (grouping)
                caseGroup(df, number);
            int m = (int)e.index.size();
            int64_t mu = (int64_t)m * e.t;
            put(df, "REST.ELEM.INDEX.T", number, m, 1, m, SYS_INTEGER, e.index.data(),
                kRestGroup, "Restraint Case Element Indices");
            int a = put(df, "REST.ELEM.COMP.E", number, mu, e.t, count, SYS_INTEGER, e.comp.data(),
                        kRestGroup, "Restraint Case Element Type");
            linkIndex(df, a, "Link.Index", "REST.ELEM.INDEX.T", number);
            put(df, "REST.ELEM.TAG.T", number, e.t, e.t, 1, SYS_INTEGER, e.tags, kRestGroup,
                "Restraint Case Element Dof Tags");
            if (e.numvalue > 0)
                put(df, "REST.ELEM.DISP.N", number, mu, e.t, count, SYS_DOUBLE, e.disp.data(),
                    kRestGroup, "Restraint Case Element Real Data");
            if (grouping)
                vdm_DataFunEndGroup(df);
        }
    }
    vdm_DataFunEndGroup(df);
}

/* ==== initial conditions ==== */

int vdm_LibraryDefICase(vdm_Library* lib, vsy_HashTable* cases, int number, int count)
{
    using namespace vdm_casedefimpl;
    void* v = NULL;
    if (cases)
        vsy_HashTableLookup(cases, number, &v);
    if (!v || !lib)
        return 0;
    // The two types are independent datasets with their own tags and index list; a type without
    // values declares nothing.
    for (int type = 1; type <= 2; type++)
    {
        InitRows r;
        initRows((vis_ICase*)v, type, false, r);
        if (r.n <= 0 || r.t <= 0)
            continue;
        // Each type has three kinds in a row: base for the values, base+1 for the indices, base+2
        // for the tags. vdm_LibraryReadICase relies on this spacing.
        int base = type == 1 ? 1190 : 1193;
        // With as many rows as count the index list is left out, and row i then stands for node
        // i+1. This holds as long as no node index exceeds count, since the rows are ascending and
        // distinct.
        bool indexed = r.n != count;
        std::string indx = initName(type, ".INDX.T");
        if (indexed)
            declare(lib, indx.c_str(), number, r.n, 1, r.n, SYS_INTEGER, base + 1, kInitGroup,
                    "Initial Condition Case Node Indices");
        declare(lib, initName(type, ".N").c_str(), number, (int64_t)r.n * r.t, r.t, count,
                SYS_DOUBLE, base, kInitGroup, "Initial Condition Case Node Data",
                indexed ? indx.c_str() : NULL);
        declare(lib, initName(type, ".TAG.T").c_str(), number, r.t, r.t, 1, SYS_INTEGER,
                base + 2, kInitGroup, "Initial Condition Case Node Dof Tags");
    }
    return 0;
}

void vdm_LibraryReadICase(vsy_HashTable* cases, int number, int kind, int* ibuf, double* dbuf)
{
    using namespace vdm_casedefimpl;
    void* v = NULL;
    if (cases)
        vsy_HashTableLookup(cases, number, &v);
    if (!v || kind < 1190 || kind > 1195)
        return;
    // Undoes the numbering of vdm_LibraryDefICase. Kind 1194 gives type 2 and (1194-1190)%3 = 1,
    // the indices of the second type; 1192 gives type 1 and 2, its tags.
    int type = kind <= 1192 ? 1 : 2;
    int which = (kind - 1190) % 3;
    InitRows r;
    // Tags need no rows, so the walk over the nodes is saved for them.
    initRows((vis_ICase*)v, type, which != 2, r);
    if (which == 2 && ibuf && r.t > 0)
        memcpy(ibuf, r.tags, (size_t)r.t * sizeof(int));
    else if (which == 1 && ibuf && !r.index.empty())
        memcpy(ibuf, r.index.data(), r.index.size() * sizeof(int));
    else if (which == 0 && dbuf && !r.values.empty())
        memcpy(dbuf, r.values.data(), r.values.size() * sizeof(double));
}

void vdm_LibrarySearchICase(vdm_Library* lib, int maximum, int* idst, int* count)
{
    *count = 0;
    // Finds the value datasets of both types in one search; the index and tag datasets end in .T
    // before the number.
    vdm_casedefimpl::search(lib, "INIT.*.N:*", maximum, idst, count);
}

void vdm_LibraryLoadICase(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* cases, int idst)
{
    using namespace vdm_casedefimpl;
    const char* fn = "vdm_LibraryLoadICase";
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    if (!df || !d || !cases)
        return;
    char base[VDM_NAME_MAX], name[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    vdm_DatasetGetName(d, name);
    int t = d->nrow;
    std::vector<double> data;
    // Complex data can be read as pairs of doubles, so a successful read does not prove the values
    // real and the type is tested as well.
    if (!vdm_natio::readReals(df, lib, idst, data) || d->type == SYS_COMPLEX ||
        d->type == SYS_DOUBLECOMPLEX)
    {
        skipCase(fn, name, "Not real");
        return;
    }
    std::vector<int> index;
    char link[VDM_NAME_MAX + 8];
    // A missing link is allowed here, unlike for restraints: it means that the rows are numbered
    // from 1. A link that is present but cannot be followed is an error.
    bool indexed = attText(lib, idst, "Link.Index", link);
    if (indexed && !vdm_natio::readInts(df, lib, vdm_natio::find(lib, link), index))
    {
        skipCase(fn, name, "Missing Link.Index");
        return;
    }
    // The first prefix is contained in the second, so only the longer one can tell the types
    // apart. The type picks the tag dataset and the slot the values go to.
    int type = strstr(name, "INIT.DOFDOT") ? 2 : 1;
    std::vector<int> tags;
    if (!readIntsNamed(df, lib, caseName(initName(type, ".TAG.T").c_str(), number), tags))
    {
        skipCase(fn, name, "Missing tags");
        return;
    }
    if (t < 1 || t > 31 || tags.size() > 31 || (int)tags.size() < t || !tagsOk(tags, t))
    {
        skipCase(fn, name, "Improper tag count");
        return;
    }
    // Without an index list the column count is the number of rows, and a negative one counts as
    // none. With 100 columns and 6 tags, 600 values must be there.
    size_t rows = indexed ? index.size() : (size_t)(d->ncol > 0 ? d->ncol : 0);
    if (data.size() < rows * (size_t)t)
    {
        skipCase(fn, name, "Short dataset");
        return;
    }
    // Values are added to a case already in the table, which lets the datasets of both types load
    // into one object, one call after the other.
    void* v = NULL;
    vsy_HashTableLookup(cases, number, &v);
    vis_ICase* ic = (vis_ICase*)v;
    if (!ic)
    {
        if (!(ic = vis_ICaseBegin()))
            return;
        vis_ICaseSetId(ic, number);
        vsy_HashTableInsert(cases, number, ic);
    }
    // Each row passes all t tags at once, so zeros that initRows filled in come back as given
    // values.
    for (size_t i = 0; i < rows; i++)
        vis_ICaseSetSPVdv(ic, indexed ? index[i] : (int)i + 1, type, t, tags.data(),
                          data.data() + i * (size_t)t);
    vis_ICaseError(ic);
}

void vdm_DataFunWriteICase(vdm_DataFun* df, vsy_HashTable* cases, int grouping, int count)
{
    using namespace vdm_casedefimpl;
    std::vector<std::pair<int, void*>> all = entries(cases);
    if (!df || all.empty())
        return;
    vdm_DataFunBeginGroup(df, "Initial Condition Cases");
    for (size_t c = 0; c < all.size(); c++)
    {
        int number = all[c].first;
        for (int type = 1; type <= 2; type++)
        {
            if (grouping)
            {
                caseGroup(df, number);
                vdm_DataFunEndGroup(df);
            }
            InitRows r;
            initRows((vis_ICase*)all[c].second, type, true, r);
            int n = (int)r.index.size();
            if (n <= 0 || r.t <= 0)
                continue;
            if (grouping)
                caseGroup(df, number);
            // Must agree with the loader: without the link it numbers rows from 1 and takes ncol
            // as their number, which is right because n equals count then.
            bool indexed = n != count;
            std::string indx = initName(type, ".INDX.T");
            if (indexed)
                put(df, indx.c_str(), number, n, 1, n, SYS_INTEGER, r.index.data(), kInitGroup,
                    "Initial Condition Case Node Indices");
            int a = put(df, initName(type, ".N").c_str(), number, (int64_t)n * r.t, r.t, n,
                        SYS_DOUBLE, r.values.data(), kInitGroup,
                        "Initial Condition Case Node Data");
            if (indexed)
                linkIndex(df, a, "Link.Index", indx.c_str(), number);
            put(df, initName(type, ".TAG.T").c_str(), number, r.t, r.t, 1, SYS_INTEGER, r.tags,
                kInitGroup, "Initial Condition Case Node Dof Tags");
            if (grouping)
                vdm_DataFunEndGroup(df);
        }
    }
    vdm_DataFunEndGroup(df);
}

/* ==== multipoint constraints ==== */

int vdm_LibraryDefMCase(vdm_Library* lib, vsy_HashTable* cases, int number)
{
    using namespace vdm_casedefimpl;
    void* v = NULL;
    if (cases)
        vsy_HashTableLookup(cases, number, &v);
    if (!v || !lib)
        return 0;
    // Counts and sizes need the full walk here, unlike for the other two families, so the whole
    // term list is built just to declare it.
    MpcRows m;
    mpcRows((vis_MCase*)v, m);
    /* every constraint deleted: nothing a library could hold */
    if (m.c == 0)
        return 0;
    std::string size = caseName("MPC.SIZE.T", number);
    // Kept because all three term datasets need Link.Size when the sizes differ. An entry stays
    // null if its declaration gave nothing, and is passed over.
    vdm_Dataset* d[3] = {NULL, NULL, NULL};
    d[0] = vdm_natio::declare(lib, caseName("MPC.NODE.T", number).c_str(), m.s, m.w, m.c,
                              SYS_INTEGER, 1170, kMpcGroup, "MPC Case Node Indices");
    if (m.uneven)
        declare(lib, "MPC.SIZE.T", number, m.c, 1, m.c, SYS_INTEGER, 1173, kMpcGroup,
                "MPC Case Node Size");
    d[1] = vdm_natio::declare(lib, caseName("MPC.COMP.T", number).c_str(), m.s, m.w, m.c,
                              SYS_INTEGER, 1171, kMpcGroup, "MPC Case Node Dof Tags");
    d[2] = vdm_natio::declare(lib, caseName("MPC.COEF.T", number).c_str(), m.s, m.w, m.c,
                              SYS_DOUBLE, 1172, kMpcGroup, "MPC Case Node Coefficients");
    for (int i = 0; i < 3 && m.uneven; i++)
        if (d[i])
            vdm_DatasetAddAttributec(d[i], "Link.Size", size.c_str());
    // Left out when every right-hand side is zero; the loader puts 0 in its place.
    if (m.r > 0)
        declare(lib, "MPC.RHS.T", number, m.c, 1, m.c, SYS_DOUBLE, 1174, kMpcGroup,
                "MPC Case RHS");
    declare(lib, "MPC.ELEM.T", number, m.c, 1, m.c, SYS_INTEGER, 1175, kMpcGroup,
            "MPC Case Element Indices");
    declare(lib, "MPC.TYPE.T", number, m.c, 1, m.c, SYS_INTEGER, 1176, kMpcGroup,
            "MPC Case Type");
    return 0;
}

// Rebuilds all arrays and copies the one asked for. The constraints must be those seen by
// vdm_LibraryDefMCase, as the buffer was sized from the lengths declared there.
void vdm_LibraryReadMCase(vsy_HashTable* cases, int number, int kind, int* ibuf, double* dbuf)
{
    using namespace vdm_casedefimpl;
    void* v = NULL;
    if (cases)
        vsy_HashTableLookup(cases, number, &v);
    if (!v || kind < 1170 || kind > 1176)
        return;
    MpcRows m;
    mpcRows((vis_MCase*)v, m);
    const std::vector<int>* iv = NULL;
    const std::vector<double>* dv = NULL;
    switch (kind)
    {
    case 1170:
        iv = &m.node;
        break;
    case 1171:
        iv = &m.comp;
        break;
    case 1172:
        dv = &m.coef;
        break;
    case 1173:
        iv = &m.size;
        break;
    case 1174:
        dv = &m.rhs;
        break;
    case 1175:
        iv = &m.elem;
        break;
    default:
        iv = &m.type;
        break;
    }
    // The switch sets only one of the two pointers, so at most one of the copies below takes
    // place.
    if (iv && ibuf && !iv->empty())
        memcpy(ibuf, iv->data(), iv->size() * sizeof(int));
    if (dv && dbuf && !dv->empty())
        memcpy(dbuf, dv->data(), dv->size() * sizeof(double));
}

void vdm_LibrarySearchMCase(vdm_Library* lib, int maximum, int* idst, int* count)
{
    *count = 0;
    // The node dataset is the anchor: its columns give the number of constraints and its rows the
    // widest one.
    vdm_casedefimpl::search(lib, "MPC.NODE.T:*", maximum, idst, count);
}

void vdm_LibraryLoadMCase(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* cases, int idst)
{
    using namespace vdm_casedefimpl;
    const char* fn = "vdm_LibraryLoadMCase";
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    if (!df || !d || !cases)
        return;
    char base[VDM_NAME_MAX], name[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    vdm_DatasetGetName(d, name);
    std::vector<int> nodes, sizes, comp, elem, types;
    std::vector<double> coef, rhs;
    if (!vdm_natio::readInts(df, lib, idst, nodes))
    {
        skipCase(fn, name, "Not integer");
        return;
    }
    size_t s = nodes.size();
    size_t c = d->ncol > 0 ? (size_t)d->ncol : 0;
    size_t w = d->nrow > 0 ? (size_t)d->nrow : 0;
    char link[VDM_NAME_MAX + 8];
    // With Link.Size the term count comes from a list; without it each constraint has w terms. A
    // list longer than c is cut to c.
    if (attText(lib, idst, "Link.Size", link))
    {
        if (!vdm_natio::readInts(df, lib, vdm_natio::find(lib, link), sizes) || sizes.size() < c)
        {
            skipCase(fn, name, "Missing Link.Size");
            return;
        }
        sizes.resize(c);
    }
    else
        sizes.assign(c, (int)w);
    /* the term counts must cover no more than the terms stored */
    size_t total = 0;
    // total never exceeds s, so the unsigned difference s - total cannot wrap. With 7 terms and
    // sizes 3, 4, 1 the first two pass (3 of 7, 4 of 4) and the third is refused, as nothing is
    // left.
    for (size_t i = 0; i < c; i++)
    {
        if (sizes[i] < 0 || (size_t)sizes[i] > s - total)
        {
            skipCase(fn, name, "Link.Size beyond terms");
            return;
        }
        total += (size_t)sizes[i];
    }
    bool hasRhs = false, hasType = false;
    // Tags, coefficients and constraint numbers are required. Each must cover what the loop below
    // reads: total entries for term data, c entries for data per constraint.
    bool ok = readIntsNamed(df, lib, caseName("MPC.COMP.T", number), comp) && comp.size() >= total &&
              readRealsNamed(df, lib, caseName("MPC.COEF.T", number), coef) &&
              coef.size() >= total &&
              readIntsNamed(df, lib, caseName("MPC.ELEM.T", number), elem) && elem.size() >= c;
    hasRhs = readRealsNamed(df, lib, caseName("MPC.RHS.T", number), rhs);
    // No type dataset at all is fine and makes every constraint type 1. One that exists but cannot
    // be read must stop the load, or constraints of other types would turn into type 1 silently.
    bool typePresent = false;
    hasType = readIntsNamed(df, lib, caseName("MPC.TYPE.T", number), types, &typePresent);
    if (!ok || (hasRhs && rhs.size() < c) || (hasType && types.size() < c) ||
        (typePresent && !hasType))
    {
        skipCase(fn, name, "Missing or short companion");
        return;
    }
    vis_MCase* mc = vis_MCaseBegin();
    if (!mc)
        return;
    size_t e = 0;
    for (size_t i = 0; i < c; i++)
    {
        int n = sizes[i];
        int type = hasType ? types[i] : 1;
        // Type 1 takes terms, tags, coefficients and right-hand side; the others take only their
        // nodes. One of those with fewer than two nodes is passed over, since vis_MCaseSetCon is
        // given no count to go by.
        if (type == 1)
            vis_MCaseSetMPCdv(mc, elem[i], n, nodes.data() + e, comp.data() + e,
                              coef.data() + e, hasRhs ? rhs[i] : 0.);
        else if (n >= 2)
            vis_MCaseSetCon(mc, elem[i], type, nodes.data() + e);
        // Moves on for skipped constraints too, otherwise all later ones would read the wrong
        // terms.
        e += (size_t)n;
    }
    vis_MCaseError(mc);
    vis_MCaseSetId(mc, number);
    // Unlike the other two families, a loaded case replaces the earlier one. The old case is ended
    // only now, so a refused dataset leaves it in place, and pointers to it held elsewhere become
    // invalid.
    void* old = NULL;
    vsy_HashTableLookup(cases, number, &old);
    if (old)
        vis_MCaseEnd((vis_MCase*)old);
    vsy_HashTableInsert(cases, number, mc);
}

void vdm_DataFunWriteMCase(vdm_DataFun* df, vsy_HashTable* cases, int grouping)
{
    using namespace vdm_casedefimpl;
    std::vector<std::pair<int, void*>> all = entries(cases);
    if (!df || all.empty())
        return;
    vdm_DataFunBeginGroup(df, "Multipoint Constraint Cases");
    for (size_t k = 0; k < all.size(); k++)
    {
        int number = all[k].first;
        MpcRows m;
        mpcRows((vis_MCase*)all[k].second, m);
        /* a case whose constraints were all deleted would give datasets of
           length 0, which a library refuses */
        if (m.c == 0)
            continue;
        if (grouping)
            caseGroup(df, number);
        int a = put(df, "MPC.NODE.T", number, m.s, m.w, m.c, SYS_INTEGER, m.node.data(),
                    kMpcGroup, "MPC Case Node Indices");
        if (m.uneven)
        {
            // The link is only a name, so it can be added before the size dataset is written. The
            // same link goes on tags and coefficients, which share the node list's layout.
            linkIndex(df, a, "Link.Size", "MPC.SIZE.T", number);
            put(df, "MPC.SIZE.T", number, m.c, 1, m.c, SYS_INTEGER, m.size.data(), kMpcGroup,
                "MPC Case Node Size");
        }
        a = put(df, "MPC.COMP.T", number, m.s, m.w, m.c, SYS_INTEGER, m.comp.data(), kMpcGroup,
                "MPC Case Node Dof Tags");
        if (m.uneven)
            linkIndex(df, a, "Link.Size", "MPC.SIZE.T", number);
        a = put(df, "MPC.COEF.T", number, m.s, m.w, m.c, SYS_DOUBLE, m.coef.data(), kMpcGroup,
                "MPC Case Node Coefficients");
        if (m.uneven)
            linkIndex(df, a, "Link.Size", "MPC.SIZE.T", number);
        // r counts nonzero values, but the dataset holds all c of them so that it lines up with
        // the constraint numbers: right-hand sides 0, 5, 0 give r = 1 and a length of 3.
        if (m.r > 0)
            put(df, "MPC.RHS.T", number, m.c, 1, m.c, SYS_DOUBLE, m.rhs.data(), kMpcGroup,
                "MPC Case RHS");
        put(df, "MPC.ELEM.T", number, m.c, 1, m.c, SYS_INTEGER, m.elem.data(), kMpcGroup,
            "MPC Case Element Indices");
        put(df, "MPC.TYPE.T", number, m.c, 1, m.c, SYS_INTEGER, m.type.data(), kMpcGroup,
            "MPC Case Type");
        if (grouping)
            vdm_DataFunEndGroup(df);
    }
    vdm_DataFunEndGroup(df);
}
