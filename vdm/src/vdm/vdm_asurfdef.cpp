/*
 * Moves analytic surfaces between an in-memory hash table and named datasets in a library or data
 * file, one group of datasets per surface id. Outgoing data takes one path: a surface is flattened
 * into plain arrays, and a fixed table of thirteen entries then says how each array is named,
 * typed and shaped. Declaring, fetching by kind and writing all share that path, so their sizes
 * agree for an unchanged surface. Loading runs the other way: it finds surfaces by their type
 * dataset, rebuilds each one and checks stored counts against the data actually read before using
 * them as offsets.
 */
#include "vdm_asurfdef.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vis_asurf.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

namespace vdm_asurfdefimpl
{
// Passed to both declare and describe, so library entries and written datasets carry the same
// group number.
const int kGroup = 2660;

// Number of connection integers one segment takes in the flat segment array. The writer and the
// loader both step by it, so a change here alters the stored layout.
int segInts(int segtype)
{
    return segtype == 1 ? 2 : 3;
}

// Number of connection integers per facet kind; kinds outside 1 to 4 give 0. The loader treats
// that 0 as a reason to stop, since it could not tell where the next facet starts.
int facetInts(int kind)
{
    static const int n[5] = {0, 3, 6, 4, 8};
    return kind >= 1 && kind <= 4 ? n[kind] : 0;
}

/* connection integers and real values of a NURBS patch */
void patchSizes(int kind, int a, int b, int c, int d, int* nix, int* nweight, int* nknot)
{
    *nix = kind == 1 ? a : a * c;
    *nweight = *nix;
    *nknot = kind == 1 ? a + b : a + b + c + d;
}

// Flat copy of one surface, filled by gather and read through values. An empty array means that
// its dataset is neither declared nor written.
struct Data
{
    int type = 0;
    std::string name;
    // pts holds three reals per point. The layout of dbl depends on type: vectors first and then
    // scalars for the simple shapes, or weights followed by knots for each patch of type 10.
    std::vector<double> pts, dbl;
    // segtype, facettype and trimnum hold one entry per item, while segs, facet and trim hold the
    // items' integers end to end without offsets. A reader has to walk them in order, adding up
    // lengths. nurbsnum holds six integers per patch.
    std::vector<int> segs, segtype, facet, facettype, trim, trimnum, nurbs, nurbsnum, nurbstrim;
};

// Queries every list whatever the surface type, then adds the type's own real values. The order in
// which values are pushed into dbl is the stored format, and the switch in vdm_LibraryLoadASurf
// picks them out by the same positions.
void gather(vis_ASurf* s, Data& d)
{
    vis_ASurfInq(s, &d.type);
    char name[VDM_NAME_MAX] = "";
    vis_ASurfGetName(s, name);
    d.name = name;
    int np = 0, ns = 0, nf = 0, nn = 0, nt = 0;
    vis_ASurfGetNumPoint(s, &np);
    // Points, segments, facets, trims and patches are numbered from 1 in the vis_ASurf calls, but
    // from 0 in the flat arrays.
    for (int i = 1; i <= np; i++)
    {
        double x[3];
        vis_ASurfGetPointdv(s, i, x);
        d.pts.insert(d.pts.end(), x, x + 3);
    }
    vis_ASurfGetNumSegment(s, &ns);
    for (int i = 1; i <= ns; i++)
    {
        int t = 1, ix[3] = {0, 0, 0};
        vis_ASurfGetSegment(s, i, &t, ix);
        d.segtype.push_back(t);
        d.segs.insert(d.segs.end(), ix, ix + segInts(t));
    }
    vis_ASurfGetNumFacet(s, &nf);
    for (int i = 1; i <= nf; i++)
    {
        // Eight slots cover the largest facet, kind 4; only the first facetInts(k) of them are
        // kept.
        int k = 1, ix[8] = {0};
        vis_ASurfGetFacet(s, i, &k, ix);
        d.facettype.push_back(k);
        d.facet.insert(d.facet.end(), ix, ix + facetInts(k));
    }
    vis_ASurfGetNumTrim(s, &nt);
    for (int i = 1; i <= nt; i++)
    {
        int n = 0;
        vis_ASurfGetNURBSTrimNum(s, i, &n);
        // One spare element keeps the buffer non-empty when the loop has no entries; just n values
        // are copied on.
        std::vector<int> ix((size_t)(n > 0 ? n : 0) + 1);
        if (n > 0)
            vis_ASurfGetNURBSTrim(s, i, ix.data());
        d.trimnum.push_back(n);
        d.trim.insert(d.trim.end(), ix.begin(), ix.begin() + (n > 0 ? n : 0));
    }
    double a[3], b[3], c[3], v1 = 0, v2 = 0, v3 = 0;
    auto vec = [&](double w, double x, double y) { d.dbl.push_back(w), d.dbl.push_back(x), d.dbl.push_back(y); };
    // Both lambdas capture by reference, so abc must run after the getter has filled a, b and c.
    // It appends nine reals, which is why the scalars of types using it start at index 9.
    auto abc = [&]() { vec(a[0], a[1], a[2]), vec(b[0], b[1], b[2]), vec(c[0], c[1], c[2]); };
    switch (d.type)
    {
    case 1:
        vis_ASurfGetFilletdv(s, &v1);
        d.dbl.push_back(v1);
        break;
    case 2:
    case 3:
        if (d.type == 2)
            vis_ASurfGetSegmentRuledv(s, a, b, c);
        else
            vis_ASurfGetSegmentRevdv(s, a, b, c);
        vis_ASurfGetFilletdv(s, &v1);
        abc();
        d.dbl.push_back(v1);
        break;
    case 4:
        vis_ASurfGetPlanedv(s, a, b, c, &v1, &v2);
        abc();
        d.dbl.push_back(v1), d.dbl.push_back(v2);
        break;
    case 5:
        vis_ASurfGetBoxdv(s, a, b, c, &v1, &v2, &v3);
        abc();
        d.dbl.push_back(v1), d.dbl.push_back(v2), d.dbl.push_back(v3);
        break;
    case 6:
        vis_ASurfGetSpheredv(s, a, &v1);
        vec(a[0], a[1], a[2]);
        d.dbl.push_back(v1);
        break;
    case 7:
        vis_ASurfGetCylinderdv(s, a, b, c, &v1, &v2);
        abc();
        d.dbl.push_back(v1), d.dbl.push_back(v2);
        break;
    case 8:
        vis_ASurfGetConedv(s, a, b, c, &v1, &v2, &v3);
        abc();
        d.dbl.push_back(v1), d.dbl.push_back(v2), d.dbl.push_back(v3);
        break;
    case 10:
        vis_ASurfGetNumNURBS(s, &nn);
        for (int i = 1; i <= nn; i++)
        {
            int k = 0, pa = 0, pb = 0, pc = 0, pd = 0, t = 0, nix = 0, nw = 0, nk = 0;
            // The sizes are asked for first because the buffers for the full query below must
            // already be large enough. For example, a patch of kind 2 with sizes 4, 3, 5, 2 needs
            // 4*5 = 20 connections, 20 weights and 4+3+5+2 = 14 knots.
            vis_ASurfGetNURBSNum(s, i, &k, &pa, &pb, &pc, &pd, &t);
            patchSizes(k, pa, pb, pc, pd, &nix, &nw, &nk);
            std::vector<int> ix((size_t)nix + 1), tr((size_t)(t > 0 ? t : 0) + 1);
            std::vector<double> w((size_t)nw + 1), kn((size_t)nk + 1);
            vis_ASurfGetNURBSdv(s, i, &k, &pa, &pb, &pc, &pd, ix.data(), w.data(), kn.data(), &t,
                                tr.data());
            const int num[6] = {k, pa, pb, pc, pd, t};
            d.nurbsnum.insert(d.nurbsnum.end(), num, num + 6);
            d.nurbs.insert(d.nurbs.end(), ix.begin(), ix.begin() + nix);
            d.nurbstrim.insert(d.nurbstrim.end(), tr.begin(), tr.begin() + (t > 0 ? t : 0));
            // Weights go in before knots, patch after patch, so this patch's reals stay
            // contiguous. The loader relies on that when it places the knots nw values after the
            // weights.
            d.dbl.insert(d.dbl.end(), w.begin(), w.begin() + nw);
            d.dbl.insert(d.dbl.end(), kn.begin(), kn.begin() + nk);
        }
        break;
    default:
        break;
    }
}

// Builds the dataset name from base and id, so "ASURF.TYPE.T" with id 7 gives "ASURF.TYPE.T:7".
// Text that does not fit VDM_NAME_MAX is cut off.
std::string dsName(const char* base, int id)
{
    char text[VDM_NAME_MAX];
    snprintf(text, sizeof(text), "%s:%d", base, id);
    return text;
}

// Describes one dataset of a surface. An entry's position in kEntries is also the index used by
// values and by the write order, so adding or moving an entry means changing those places too.
struct Entry
{
    const char* base;
    // Distinct for each entry; vdm_LibraryReadASurf uses it to find which array the caller wants.
    int kind;
    int rows; /* 0: one row */
    int type;
    const char* text;
};
/* in declaration order; writing puts TYPE before NAME */
const Entry kEntries[13] = {{"ASURF.NAME.T", 6005, 0, SYS_TEXT, "Analytic Surface Name"},
                            {"ASURF.TYPE.T", 6000, 0, SYS_INTEGER, "Analytic Surface Type"},
                            {"ASURF.PNTS.T", 6003, 3, SYS_DOUBLE, "Analytic Surface Points"},
                            {"ASURF.SEGS.T", 6001, 0, SYS_INTEGER, "Analytic Surface Segments"},
                            {"ASURF.SEGTYPE.T", 6002, 0, SYS_INTEGER, "Analytic Surface Segment Type"},
                            {"ASURF.FACET.T", 6006, 0, SYS_INTEGER, "Analytic Surface Facets"},
                            {"ASURF.FACETTYPE.T", 6007, 0, SYS_INTEGER, "Analytic Surface Facet Type"},
                            {"ASURF.TRIM.T", 6008, 0, SYS_INTEGER, "Analytic Surface NURBS Trim"},
                            {"ASURF.TRIMNUM.T", 6009, 0, SYS_INTEGER,
                             "Analytic Surface NURBS Trim Number"},
                            {"ASURF.NURBS.T", 6010, 0, SYS_INTEGER,
                             "Analytic Surface NURBS Connection Data"},
                            {"ASURF.NURBSNUM.T", 6011, 6, SYS_INTEGER, "Analytic Surface NURBS Number"},
                            {"ASURF.NURBSTRIM.T", 6012, 0, SYS_INTEGER,
                             "Analytic Surface NURBS Integer Data"},
                            {"ASURF.DBL.T", 6004, 0, SYS_DOUBLE, "Analytic Surface NURBS Real Data"}};

/* values of entry e of a surface; count 0 when the dataset is absent */
const void* values(const Data& d, int e, int* count, std::vector<int>& work)
{
    // The returned pointer refers either to work or to an array inside d, so both must outlive its
    // use. Only name and type go through work, as they are not stored as integer arrays.
    switch (e)
    {
    case 0:
        *count = d.name.empty() ? 0 : 20;
        work.assign(20, 0);
        vdm_natio::packName(d.name.c_str(), work.data());
        return work.data();
    case 1:
        *count = 1;
        // The count is 1 for every surface, so the type dataset is always present. Loading depends
        // on this, because it finds surfaces by that dataset.
        work.assign(1, d.type);
        return work.data();
    case 2:
        *count = (int)d.pts.size();
        return d.pts.data();
    case 12:
        *count = (int)d.dbl.size();
        return d.dbl.data();
    default:
        break;
    }
    // The NULL slots are entries 0, 1, 2 and 12, which the switch has already returned for, so the
    // dereference below never meets them.
    const std::vector<int>* v[13] = {NULL,       NULL,        NULL,       &d.segs,     &d.segtype,
                                     &d.facet,   &d.facettype, &d.trim,   &d.trimnum,  &d.nurbs,
                                     &d.nurbsnum, &d.nurbstrim, NULL};
    *count = (int)v[e]->size();
    return v[e]->data();
}

// Lists the table's surfaces with their ids, in the order the iterator yields them. The pointers
// are borrowed: the table still holds the surfaces. A null table gives an empty list.
std::vector<std::pair<int, vis_ASurf*>> sorted(vsy_HashTable* h)
{
    std::vector<std::pair<int, vis_ASurf*>> out;
    if (!h)
        return out;
    vsy_HashTableInitIterOrder(h);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(h, &key, &v);
        // A null value marks the end of the iteration.
        if (!v)
            break;
        out.push_back(std::make_pair(key, (vis_ASurf*)v));
    }
    return out;
}

bool readI(vdm_DataFun* df, vdm_Library* lib, const char* base, int id, std::vector<int>& v)
{
    return vdm_natio::readInts(df, lib, vdm_natio::find(lib, dsName(base, id).c_str()), v);
}

void skip(int id, const char* what)
{
    char msg[128];
    snprintf(msg, sizeof(msg), "%s, surface= %d", what, id);
    vut_reportError("vdm_LibraryLoadASurf", SYS_ERROR_FORMAT, msg);
}
} // namespace vdm_asurfdefimpl

// Declares names, shapes and kinds only, without passing values. The values are fetched later by
// kind through vdm_LibraryReadASurf.
void vdm_LibraryDefASurf(vdm_Library* lib, vsy_HashTable* asurf)
{
    using namespace vdm_asurfdefimpl;
    if (!lib)
        return;
    for (const auto& s : sorted(asurf))
    {
        Data d;
        gather(s.second, d);
        for (int e = 0; e < 13; e++)
        {
            std::vector<int> work;
            int count = 0;
            values(d, e, &count, work);
            if (count <= 0)
                continue;
            const Entry& en = kEntries[e];
            // The column count follows from the total: four points give 12 reals, so 3 rows by 4
            // columns, and two patches give 12 integers, so 6 rows by 2 columns.
            int rows = en.rows ? en.rows : 1;
            vdm_natio::declare(lib, dsName(en.base, s.first).c_str(), count, rows, count / rows,
                               en.type, en.kind, kGroup, en.text);
        }
    }
}

// Copies the array of one kind into the caller's buffer, which must hold the full count that was
// declared. An unknown id, an unknown kind or an empty array leaves both buffers untouched.
void vdm_LibraryReadASurf(vsy_HashTable* asurf, int id, int kind, int* ibuf, double* dbuf)
{
    using namespace vdm_asurfdefimpl;
    void* v = NULL;
    if (asurf)
        vsy_HashTableLookup(asurf, id, &v);
    if (!v)
        return;
    Data d;
    // The whole surface is flattened again on each call, even though a single array is wanted.
    gather((vis_ASurf*)v, d);
    for (int e = 0; e < 13; e++)
    {
        if (kEntries[e].kind != kind)
            continue;
        std::vector<int> work;
        int count = 0;
        const void* src = values(d, e, &count, work);
        if (count <= 0)
            return;
        // The entry's type decides which buffer is used, so the other one may be null.
        if (kEntries[e].type == SYS_DOUBLE && dbuf)
            memcpy(dbuf, src, (size_t)count * sizeof(double));
        else if (kEntries[e].type != SYS_DOUBLE && ibuf)
            memcpy(ibuf, src, (size_t)count * sizeof(int));
    }
}

// Reports at most one dataset, the first type dataset found, however many surfaces exist. When
// count comes back 0, idst has not been set.
void vdm_LibrarySearchASurf(vdm_Library* lib, int* idst, int* count)
{
    *count = 0;
    std::vector<int> found = vdm_natio::search(lib, "ASURF.TYPE.T:*");
    vdm_natio::Shape s;
    if (found.empty() || !vdm_natio::shape(lib, found[0], &s) || s.type == SYS_SINGLE)
        return;
    *idst = found[0];
    *count = 1;
}

void vdm_DataFunWriteASurf(vdm_DataFun* df, vsy_HashTable* asurf)
{
    using namespace vdm_asurfdefimpl;
    std::vector<std::pair<int, vis_ASurf*>> all = sorted(asurf);
    // Returning before the group is opened avoids an empty group in the file when there are no
    // surfaces.
    if (!df || all.empty())
        return;
    vdm_DataFunBeginGroup(df, "Analytical Surfaces");
    // Indexes into kEntries: 1 is the type and 0 the name, and the rest follow in table order.
    static const int order[13] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const auto& s : all)
    {
        Data d;
        gather(s.second, d);
        for (int e : order)
        {
            std::vector<int> work;
            int count = 0;
            const void* src = values(d, e, &count, work);
            if (count <= 0)
                continue;
            const Entry& en = kEntries[e];
            int rows = en.rows ? en.rows : 1;
            int idst = vdm_natio::write(df, dsName(en.base, s.first).c_str(), count, rows,
                                        count / rows, en.type, src);
            vdm_natio::describe(df, idst, kGroup, en.text);
        }
    }
    vdm_DataFunEndGroup(df);
}

// Each type dataset found yields one surface. Points, segments, facets and trims are set first,
// then the real values, then the patches. A part that is too short is reported and abandoned, but
// the surface keeps what was set before it.
void vdm_LibraryLoadASurf(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* asurf)
{
    using namespace vdm_asurfdefimpl;
    if (!df || !lib || !asurf)
        return;
    for (int idst : vdm_natio::search(lib, "ASURF.TYPE.T:*"))
    {
        vdm_Dataset* ds = vdm_natio::dataset(lib, idst);
        std::vector<int> tv;
        if (!ds || !vdm_natio::readInts(df, lib, idst, tv) || tv.empty())
            continue;
        // This id is used to build the names of all the other datasets of the surface, and it is
        // the key in the table.
        int id = ds->ids[0];
        // The new surface is created before the old one is looked up, so a failure here leaves an
        // existing entry with this id in place. It also ends the load for the remaining surfaces.
        vis_ASurf* s = vis_ASurfBegin();
        if (!s)
            return;
        void* old = NULL;
        vsy_HashTableLookup(asurf, id, &old);
        // The table is about to lose its pointer to the old surface, so it is released before
        // being replaced.
        if (old)
            vis_ASurfEnd((vis_ASurf*)old);
        // From here on the table holds the surface, so leaving the loop body early does not lose
        // it.
        vsy_HashTableInsert(asurf, id, s);
        int type = tv[0];
        vis_ASurfDef(s, type);
        std::vector<int> a, b, c;
        if (readI(df, lib, "ASURF.NAME.T", id, a))
        {
            // Pads a shorter name with zeros so that unpackName gets the 20 integers that the
            // writer packs. With four-byte integers that is 80 characters, plus one for the
            // terminator in text.
            a.resize(20, 0);
            char text[81];
            vdm_natio::unpackName(a.data(), text);
            vis_ASurfSetName(s, text);
        }
        std::vector<double> pts, dbl;
        vdm_natio::readReals(df, lib, vdm_natio::find(lib, dsName("ASURF.PNTS.T", id).c_str()),
                             pts);
        // The bound ignores an incomplete triple at the end. Index 3 in the array becomes point 2.
        for (size_t i = 0; i + 3 <= pts.size(); i += 3)
            vis_ASurfSetPointdv(s, (int)(i / 3) + 1, &pts[i]);
        /* ruled and revolved surfaces keep their profile segments too:
           the writer stores them for all three segment types */
        if (type >= 1 && type <= 3 && readI(df, lib, "ASURF.SEGTYPE.T", id, a) &&
            readI(df, lib, "ASURF.SEGS.T", id, b))
        {
            size_t pos = 0;
            for (size_t i = 0; i < a.size(); i++)
            {
                size_t n = (size_t)segInts(a[i]);
                // Checked before b is touched. With types 1 and 2 the segments take 2 and 3
                // integers, so the second starts at b[2] and b must hold at least 5.
                if (pos + n > b.size())
                {
                    skip(id, "Short segments");
                    break;
                }
                vis_ASurfSegSegment(s, (int)i + 1, a[i], &b[pos]);
                pos += n;
            }
        }
        if (type == 9 && readI(df, lib, "ASURF.FACETTYPE.T", id, a) &&
            readI(df, lib, "ASURF.FACET.T", id, b))
        {
            size_t pos = 0;
            for (size_t i = 0; i < a.size(); i++)
            {
                size_t n = (size_t)facetInts(a[i]);
                // Kinds 1 and 3 take 3 and 4 integers, so the second facet starts at b[3]. A kind
                // with length 0 stops the loop as well, since everything after it would be
                // misplaced.
                if (n == 0 || pos + n > b.size())
                {
                    skip(id, "Short facets");
                    break;
                }
                vis_ASurfSetFacet(s, (int)i + 1, a[i], &b[pos]);
                pos += n;
            }
        }
        if (readI(df, lib, "ASURF.TRIMNUM.T", id, a) && readI(df, lib, "ASURF.TRIM.T", id, b))
        {
            size_t pos = 0;
            for (size_t i = 0; i < a.size(); i++)
            {
                // The negative test must come first, because the cast would turn a negative count
                // into a huge one. The subtraction cannot wrap, as pos only advances by counts
                // that have passed this test.
                if (a[i] < 0 || (size_t)a[i] > b.size() - pos)
                {
                    skip(id, "Short trim loops");
                    break;
                }
                vis_ASurfSetNURBSTrim(s, (int)i + 1, a[i], b.data() + pos);
                pos += (size_t)a[i];
            }
        }
        bool haveDbl = vdm_natio::readReals(
            df, lib, vdm_natio::find(lib, dsName("ASURF.DBL.T", id).c_str()), dbl);
        // Fewest reals for each type, matching what gather pushes: type 5 has three vectors and
        // three scalars, 9 + 3 = 12, and type 6 has one vector and a radius, 3 + 1 = 4. The range
        // test on type also keeps the index inside the table.
        static const size_t need[11] = {0, 1, 10, 10, 11, 12, 4, 11, 12, 0, 0};
        if (haveDbl && type >= 1 && type <= 8 && dbl.size() < need[type])
        {
            skip(id, "Short real data");
            continue;
        }
        const double* d = dbl.data();
        if (haveDbl)
            switch (type)
            {
            case 1:
                vis_ASurfSetFilletdv(s, d[0]);
                break;
            case 2:
                vis_ASurfSetSegmentRuledv(s, d, d + 3, d + 6);
                vis_ASurfSetFilletdv(s, d[9]);
                break;
            case 3:
                vis_ASurfSetSegmentRevdv(s, d, d + 3, d + 6);
                vis_ASurfSetFilletdv(s, d[9]);
                break;
            case 4:
                vis_ASurfSetPlanedv(s, d, d + 3, d + 6, d[9], d[10]);
                break;
            case 5:
                vis_ASurfSetBoxdv(s, d, d + 3, d + 6, d[9], d[10], d[11]);
                break;
            case 6:
                vis_ASurfSetSpheredv(s, d, d[3]);
                break;
            case 7:
                vis_ASurfSetCylinderdv(s, d, d + 3, d + 6, d[9], d[10]);
                break;
            case 8:
                vis_ASurfSetConedv(s, d, d + 3, d + 6, d[9], d[10], d[11]);
                break;
            default:
                break;
            }
        if (type == 10 && readI(df, lib, "ASURF.NURBSNUM.T", id, a) &&
            readI(df, lib, "ASURF.NURBS.T", id, b))
        {
            // The result is ignored because this dataset is absent when no patch has trims. c then
            // stays empty, and the check below accepts only patches whose t is 0.
            readI(df, lib, "ASURF.NURBSTRIM.T", id, c);
            // Running offsets into the connections, reals and trims. They move forward only after
            // a patch has been accepted, so they never exceed the array sizes and the subtractions
            // below do not wrap.
            size_t pi = 0, pd = 0, pt = 0;
            for (size_t i = 0; i + 6 <= a.size(); i += 6)
            {
                int kind = a[i], pa = a[i + 1], pb = a[i + 2], pc = a[i + 3], pdd = a[i + 4],
                    t = a[i + 5];
                int nix = 0, nw = 0, nk = 0;
                /* counts from the file: each must fit what the datasets hold */
                bool ok = pa >= 0 && pb >= 0 && pc >= 0 && pdd >= 0 && t >= 0 && pa < 65536 &&
                          pc < 65536 && pb < 65536 && pdd < 65536;
                if (ok)
                    patchSizes(kind, pa, pb, pc, pdd, &nix, &nw, &nk);
                ok = ok && (size_t)nix <= b.size() - pi && (size_t)(nw + nk) <= dbl.size() - pd &&
                     (size_t)t <= c.size() - pt;
                if (!ok)
                {
                    // Later patches cannot be located once one is rejected, so the loop ends here;
                    // patches already set remain.
                    skip(id, "Short NURBS data");
                    break;
                }
                vis_ASurfSetNURBSdv(s, (int)(i / 6) + 1, kind, pa, pb, pc, pdd, b.data() + pi,
                                    dbl.data() + pd, dbl.data() + pd + nw, t, c.data() + pt);
                pi += (size_t)nix;
                // Weights and knots share one array, so a patch with 20 weights and 14 knots moves
                // this offset by 34.
                pd += (size_t)(nw + nk);
                pt += (size_t)t;
            }
        }
        vis_ASurfError(s);
    }
}
