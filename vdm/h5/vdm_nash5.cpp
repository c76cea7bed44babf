/* vdm_nash5.cpp - NASTRAN HDF5 files as the NASTRAN reader's library type
 * 34: the model of NASTRAN/INPUT is stored with the bulk data reader's
 * storing routines into the kit's objects, and the result blocks of
 * NASTRAN/RESULT (nodal, and element ones with their sections and plies)
 * become datasets read back on request. */
#include "vdm_nash5.h"
#include "vdm_nash5tab.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vdm_casedef.h"
#include "vdm_connorder.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_h5.h"
#include "vdm_gather.h"
#include "vdm_library.h"
#include "vdm_auxtab.h"
#include "vdm_loaddef.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfildata.h"
#include "vdm_nasfilmat.h"
#include "vdm_nasfilprops.h"
#include "vdm_naslib.h"
#include "vdm_nasop2xform.h"
#include "vdm_naslib_impl.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_array.h"
#include "vut_err.h"

namespace vdm_nash5
{
// The name under which fail reports errors to the kit, whichever helper of the open came upon
// them.
const char* const kOpen = "vdm_NASLibOpen";

// One row of the DOMAINS dataset, to which index rows refer by id. All members but state are taken
// from the file; state is counted in readDomains and, with subcase, goes into the definition of
// the kit dataset that the domain's results land in.
struct Domain
{
    int id = 0, subcase = 0, step = 0, analysis = 0, random = 0, state = 0;
    // Members 6 to 13 of the row in their order. Only two are used: more[0] and more[2] help to
    // tell states apart, and more[2] is also copied to random.
    int more[8] = {0};
    double v1 = 0.0, v2 = 0.0;
};

/* the rows of one data dataset that feed a kit dataset */
struct Entry
{
    // Borrowed: it points into the rows vector of vdm_NASH5, so that vector must not be changed
    // once scanResults has begun to hand out entries.
    const vdm_NASH5Row* row;
    // Rows position up to but not including position + length, counted from 0. indexRows lets in
    // only a position of 0 or more and a length above 0, so the loops over an entry need no
    // further check of the two.
    int64_t position, length;
    bool nodal; /* a dataset of NASTRAN/RESULT/NODAL, else of ELEMENTAL */
};

// What a later read needs to rebuild the record of one kit dataset: its layout per entity and the
// blocks of file rows that fill it. No values are kept here; fillResult reads them from the file
// on request.
struct Result
{
    // Values at one position of one section, such as 6 for a full stress tensor. With pairs set
    // each of them takes two floats in the record.
    int nval = 0;
    int loc = 1;        /* 1 node, 4 element, 5 element node */
    bool pairs = false; /* both complex parts, two words a value */
    int part = 0;
    // Filled in this order, so where two blocks give the same entity, section and position the
    // later one stands.
    std::vector<Entry> entries;
    std::string sectname; /* the section table it links to, if any */
};

// An element between reading and buildMesh. Its place in vdm_NASH5::elems plus 1 is its index in
// the mesh, and the queued thickness, offset and orientation records name it by that index, so
// elements may be appended but not removed or sorted.
struct Elem
{
    // row is the index into vdm_NASElemTable, not a row of the file. shape and the three max
    // values start from that table row and may be changed by the node ordering, by a grounded end
    // or by the grid count.
    int id = 0, row = 0, pid = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0;
    // implicit is the number the storing routine returned for a property made of the element's own
    // values, 0 for none. csys starts as the table's syscode and gives way to a coordinate system
    // id when the element names one.
    int mid = 0, implicit = 0, csys = 0, g0 = 0;
    // Grid ids as the file has them, not mesh indexes; solids and shells have them in the kit's
    // node order. The size is the element's number of node positions in results, on which spans
    // and fillEntry both rely.
    std::vector<int> grids;
    // Pairs of association type and value. buildMesh sets them after the values from the element
    // table, so that a pair of type 12 comes after the table's spec.
    std::vector<std::pair<int, int>> assoc; /* further element associations */
};

// A grid or scalar point as read; its place in vdm_NASH5::nodes plus 1 is its mesh index, the
// number nodeix keeps.
struct Node
{
    int id, cp, cd;
    double x[3];
    int ps, seid, kind; /* constraints, superelement, 1 grid or 2 scalar point */
};
} // namespace vdm_nash5

// The tables hold plain void pointers and know nothing of the objects behind them, so the
// destructor walks them with routines of this form, which cast an entry back to its type and end
// it. The table itself is ended after the walk.
static void vdm_NASH5FreeSystem(void* v)
{
    vis_CoordSysEnd((vis_CoordSys*)v);
}

static void vdm_NASH5FreeRCase(void* v)
{
    vis_RCaseEnd((vis_RCase*)v);
}

static void vdm_NASH5FreeLCase(void* v)
{
    vis_LCaseEnd((vis_LCase*)v);
}

static void vdm_NASH5EndIdTran(void* v)
{
    vis_IdTranEnd((vis_IdTran*)v);
}

static void vdm_NASH5EndCVect(void* v)
{
    vsy_CVectEnd((vsy_CVect*)v);
}

// The state of one open file. vdm_NASLib_OpenH5 builds it under a unique_ptr, so that a return on
// an error frees whatever stands by then; on success it passes to p->h5 and lives until
// vdm_NASLib_CloseH5 deletes it.
struct vdm_NASH5
{
    // Stays open after the model is read, since result values are fetched from it only when a
    // dataset is asked for.
    vdm_H5* h5 = nullptr;
    int64_t schema = 0;
    // Element-table row by card name. The keys are blank padded to eight characters, so a name
    // must go through vdm_NASLib_H5PadName before a lookup, as elementRow does.
    std::map<std::string, int> elemnames;
    // Subcase id to 2 for heat and 1 for the rest. It decides which result rows hold for a domain;
    // a subcase without an entry counts as class 0.
    std::map<int, int> subclass;
    // Title, subtitle and label in that order, each by subcase id.
    std::map<int, std::string> texts[3];
    // nodes[i] is mesh node i + 1, and elems[i] below is mesh element i + 1.
    std::vector<vdm_nash5::Node> nodes;
    std::vector<vdm_nash5::Elem> elems;
    std::vector<vdm_NASThickRec> thick;
    std::vector<vdm_NASElemSysRec> elemsys;
    std::vector<vdm_NASOffsetRec> offsets;
    std::vector<vdm_NASOrientRec> matorients;
    // Empty unless a shell gave a material direction. Result reads hand its address to the
    // transform, so it must outlive the open.
    std::vector<float> elemangles; /* material angles by element, degrees */
    vsy_HashTable* rcase = vsy_HashTableBegin();
    vsy_HashTable* lcase = vsy_HashTableBegin();
    // Counts CROD and CONROD elements. Only whether it is zero matters: with any present the open
    // runs vdm_NASFilBeamToTruss.
    int rods = 0;
    bool pinflags = false, orientgrid = false, typecodes = false;
    // Grid id to mesh index counted from 1. It also serves to spot repeated ids, and an id it
    // lacks makes a load or constraint be passed over but an element connection an error.
    std::unordered_map<int, int> nodeix;
    std::unordered_map<int, int> elemix; /* element id to index, once the mesh stands */
    std::map<int, vdm_nash5::Domain> domains;
    // The key is the index the dataset has in the library, taken as the library's count just
    // before appending. Anything that put datasets in between the count and the append would make
    // reads fetch the wrong result.
    std::map<int, vdm_nash5::Result> results; /* by dataset index */
    // A copy of the row table, merged or not by the convention. rowsByPath and the entries hold
    // pointers into it, so it is assigned once and left alone.
    std::vector<vdm_NASH5Row> rows;           /* the result rows in use */
    std::multimap<std::string, const vdm_NASH5Row*> rowsByPath;
    vsy_Dictionary* sectdict = nullptr; /* section tables by name */
    vsy_Dictionary* laysdict = nullptr; /* layer tables by name */
    int numsect = 0, numlays = 0;
    // The analysis of the result defined last decides this, and it is written into the model
    // information record when that is read.
    int sol = 1;                    /* the model's solution type */
    int64_t elemnodes = 0;          /* the elements' nodes, all told */
    vis_Connect* connect = nullptr; /* owned by the reader once adopted */
    vdm_Library* library = nullptr;
    vis_GridFun* gridfun = nullptr;
    vsy_Dictionary* props = vsy_DictionaryBegin();
    vsy_Dictionary* implicit = vsy_DictionaryBegin();
    // Stays empty until vdm_NASFilResolveProps fills it from props and implicit, which needs the
    // mesh and its associations.
    vsy_HashTable* eprop = vsy_HashTableBegin();
    vsy_HashTable* mprop = vsy_HashTableBegin();
    vsy_HashTable* coordsys = vsy_HashTableBegin();
    vis_GProp* gprop = vis_GPropBegin();
    std::unique_ptr<vdm_NASLibImpl> orderer; /* its node-order tables only */
    bool shells = false;

    // Contents go before their containers throughout: the tables are walked or cleared while they
    // still list their entries, and only then ended. The null checks matter because a failed open
    // may come here with any of these never made.
    ~vdm_NASH5()
    {
        vdm_H5End(h5);
        if (sectdict)
        {
            vsy_DictionaryForEach(sectdict, vdm_NASH5EndIdTran);
            vsy_DictionaryEnd(sectdict);
        }
        if (laysdict)
        {
            vsy_DictionaryForEach(laysdict, vdm_NASH5EndCVect);
            vsy_DictionaryEnd(laysdict);
        }
        // The stored properties are freed while both dictionaries still stand, since their entries
        // can be reached only through them.
        vdm_NASFilPropsFree(props, implicit);
        if (props)
            vsy_DictionaryEnd(props);
        if (implicit)
            vsy_DictionaryEnd(implicit);
        if (eprop)
            vsy_HashTableEnd(eprop);
        if (mprop)
        {
            vdm_NASFilMatTableClear(mprop);
            vsy_HashTableEnd(mprop);
        }
        if (coordsys)
        {
            vsy_HashTableForEach(coordsys, vdm_NASH5FreeSystem);
            vsy_HashTableEnd(coordsys);
        }
        // Both tables take the same two steps and differ only in the end routine, chosen by
        // comparing the pointer with rcase.
        for (vsy_HashTable* t : {rcase, lcase})
            if (t)
            {
                vsy_HashTableForEach(t, t == rcase ? vdm_NASH5FreeRCase : vdm_NASH5FreeLCase);
                vsy_HashTableEnd(t);
            }
        if (gridfun)
            vis_GridFunEnd(gridfun);
        if (gprop)
            vis_GPropEnd(gprop);
        /* before the reader adopted them, the mesh and library are ours */
        if (connect)
            vis_ConnectEnd(connect);
        if (library)
            vdm_LibraryEnd(library);
    }
};

namespace vdm_nash5
{
// Records the error on the reader and reports it, but does not stop anything: the caller has to
// return by itself. A text longer than p->errtext is cut to fit.
void fail(vdm_NASLib* p, int code, const char* text)
{
    p->ierr = code;
    snprintf(p->errtext, sizeof p->errtext, "%s", text);
    vut_reportError(kOpen, code, text);
}

/* the member positions of a dataset of the current group by name, -1 for
   names it lacks */
std::map<std::string, int> memberPositions(vdm_H5* h, const char* dataset)
{
    // Positions are the member numbers that geti and getr take. Looking them up by name is for
    // datasets whose members are not at fixed places, such as the shells' optional ones.
    std::map<std::string, int> out;
    int members = 0, rows = 0;
    vdm_H5DatasetInfo(h, dataset, &members, &rows);
    for (int k = 0; k < members; k++)
    {
        char name[VDM_H5_NAMEMAX] = "";
        vdm_H5MemberName(h, dataset, k, name);
        out.emplace(name, k);
    }
    return out;
}

int position(const std::map<std::string, int>& m, const char* name)
{
    auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}

/* walks the members of a group: f(kind, name) for each */
template <class F> void eachMember(vdm_H5* h, F f)
{
    // The iterator number is local, so f may open a group below and walk it with eachMember again,
    // as scanResults does for the element groups. The name is a buffer of one turn of the loop and
    // must be copied if it is to be kept longer.
    int iter = -1;
    vdm_H5IterBegin(h, &iter);
    for (;;)
    {
        int kind = 0;
        char name[VDM_H5_NAMEMAX] = "";
        vdm_H5IterNext(h, iter, &kind, name);
        if (kind == 0)
            break;
        f(kind, name);
    }
    vdm_H5IterEnd(h, iter);
}

/* the same for the members that are datasets: f(name) */
template <class F> void eachDataset(vdm_H5* h, F f)
{
    eachMember(h,
               [&](int kind, const char* name)
               {
                   // Members come with kind 1 for a group, 2 for a dataset and 0 for the end of
                   // the walk, which eachMember keeps to itself.
                   if (kind == 2)
                       f(name);
               });
}

/* each row of a dataset of the current group */
template <class F> void eachRow(vdm_H5* h, const char* dataset, F f)
{
    // The current row is state of the handle, which is why f takes no arguments and reads through
    // geti and getr. A function that needs two datasets together has to read one of them whole
    // first, as rigidGroup does through intRows.
    vdm_H5DatasetOpen(h, dataset, 0);
    vdm_H5Error(h);
    for (;;)
    {
        // Preset to -1 so that a call that delivers no row ends the loop.
        int row = -1;
        vdm_H5RowNext(h, &row);
        if (row < 0)
            break;
        f();
    }
    vdm_H5Error(h);
}

int geti(vdm_H5* h, int member)
{
    // The value is 0 when the call writes nothing, and callers count on 0 meaning none for ids,
    // systems and flags.
    int v = 0;
    vdm_H5GetInt(h, member, &v);
    return v;
}

double getr(vdm_H5* h, int member)
{
    double v = 0.0;
    vdm_H5GetReal(h, member, &v);
    return v;
}

// Fills subclass and the three texts from the SUBCASE dataset. Members are found by name here, so
// their order in the dataset does not matter. The results depend on this having run: without a
// class a subcase matches only result rows of class 0.
void caseControl(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h,
               [&](int kind, const char* name)
               {
                   if (kind != 2 || strcmp(name, "SUBCASE") != 0)
                       return;
                   auto pos = memberPositions(h, name);
                   int sid = position(pos, "SID"), ana = position(pos, "ANALYSIS");
                   int rnd = position(pos, "RANDOM");
                   // A RANDOM member in the first place counts as absent. From here on rnd >= 0
                   // alone says that the dataset has one.
                   if (rnd == 0)
                       rnd = -1;
                   int tpos[3] = {position(pos, "TITLE"), position(pos, "SUBTITLE"),
                                  position(pos, "LABEL")};
                   eachRow(h, name,
                           [&]()
                           {
                               int id = geti(h, sid);
                               char text[VDM_H5_TEXTMAX] = "";
                               vdm_H5GetString(h, ana, text);
                               // Only the first four letters count, so any analysis name beginning
                               // with HEAT gives class 2; an empty or other text gives 1.
                               int cls = strncmp(text, "HEAT", 4) == 0 ? 2 : 1;
                               int random = rnd >= 0 ? geti(h, rnd) : 0;
                               // The row is filed under its own id and again under its RANDOM id
                               // when that is not 0, so that domains naming either find class and
                               // titles. A row with id 1 and RANDOM 100 therefore sets subclass[1]
                               // and subclass[100].
                               for (int who : {id, random})
                               {
                                   if (who == random && (rnd < 0 || random == 0))
                                       continue;
                                   // Assigned, so the last row of an id decides the class, while
                                   // the texts below are emplaced and keep the first row's.
                                   s->subclass[who] = cls;
                                   for (int t = 0; t < 3; t++)
                                   {
                                       char raw[VDM_H5_TEXTMAX] = "", cut[VDM_H5_TEXTMAX] = "";
                                       vdm_H5GetString(h, tpos[t], raw);
                                       vdm_TrimFixedText(raw, 128, cut);
                                       s->texts[t].emplace(who, cut);
                                   }
                               }
                           });
               });
}

void coordinateSystems(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachDataset(h,
                [&](const char* name)
                {
                    /* the six kinds only: any other name gives no system, rather than
                       taking the kind of the one before it */
                    static const char* const kNames[6] = {"CORD2R", "CORD2C", "CORD2S",
                                                          "CORD1R", "CORD1C", "CORD1S"};
                    int which = -1;
                    for (int k = 0; k < 6; k++)
                        if (strcmp(name, kNames[k]) == 0)
                            which = k;
                    if (which < 0)
                        return;
                    // The names are laid out so that the remainder by 3 gives the kind whatever
                    // the CORD1 or CORD2 form: rectangular 1, cylindrical 2, spherical 4. CORD1C
                    // has index 4, and 4 % 3 = 1 gives type 2.
                    int type = which % 3 == 0 ? 1 : which % 3 == 1 ? 2 : 4;
                    eachRow(h, name,
                            [&]()
                            {
                                int id = geti(h, 0);
                                vis_CoordSys* cs = nullptr;
                                void* v = nullptr;
                                // A repeated id is defined anew on the object already in the
                                // table, so the last definition stands and nothing is left behind.
                                vsy_HashTableLookup(s->coordsys, id, &v);
                                cs = (vis_CoordSys*)v;
                                if (!cs)
                                {
                                    cs = vis_CoordSysBegin();
                                    if (!cs)
                                        return;
                                    vis_CoordSysSetId(cs, id);
                                    vsy_HashTableInsert(s->coordsys, id, cs);
                                }
                                vis_CoordSysDef(cs, type);
                                // The system is given the whole table because it may refer to
                                // another system by id, perhaps one read later. That is why
                                // nothing is resolved here; buildMesh does it once the systems and
                                // the nodes are known.
                                vis_CoordSysSetObject(cs, 1020, s->coordsys);
                                if (which < 3)
                                {
                                    // CORD2 kinds give three points, in members 2 to 4, 5 to 7 and
                                    // 8 to 10, and the id of the system they are measured in as
                                    // member 1. CORD1 kinds give three grid ids in members 1 to 3
                                    // instead, whose coordinates come in only when the system is
                                    // resolved.
                                    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 0};
                                    vdm_H5GetReal3(h, 2, &a[0], &a[1], &a[2]);
                                    vdm_H5GetReal3(h, 5, &b[0], &b[1], &b[2]);
                                    vdm_H5GetReal3(h, 8, &c[0], &c[1], &c[2]);
                                    vis_CoordSysSetPointsdv(cs, 2, a, b, c, geti(h, 1));
                                }
                                else
                                    vis_CoordSysSetGids(cs, 2, geti(h, 1), geti(h, 2), geti(h, 3));
                            });
                });
}

void grids(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachDataset(h,
                [&](const char* name)
                {
                    bool grid = strcmp(name, "GRID") == 0;
                    if (!grid && strcmp(name, "SPOINT") != 0)
                        return;
                    eachRow(h, name,
                            [&]()
                            {
                                // Starts out as a scalar point: kind 2, at the origin, without
                                // systems or constraints. Only a GRID row overwrites this.
                                Node n = {geti(h, 0), 0, 0, {0.0, 0.0, 0.0}, 0, 0, 2};
                                if (grid)
                                {
                                    n.cp = geti(h, 1);
                                    int count = 0;
                                    // The three coordinates are one array member, so the next
                                    // member is 3. vdm_H5GetReals reads such an array, while
                                    // vdm_H5GetReal3 reads three members of one value each; the
                                    // member numbers after them differ accordingly all through
                                    // this code.
                                    vdm_H5GetReals(h, 2, 3, n.x, &count);
                                    n.cd = geti(h, 3);
                                    n.ps = geti(h, 4);
                                    n.seid = geti(h, 5);
                                    n.kind = 1;
                                }
                                /* a repeated id keeps its first definition */
                                if (s->nodeix.count(n.id))
                                    return;
                                // The node is appended before its index is taken, so that size()
                                // is already the index counted from 1.
                                s->nodes.push_back(n);
                                s->nodeix.emplace(n.id, (int)s->nodes.size());
                            });
                });
}

/* the kit's node order of a solid or shell as the file lists its grids,
   quadratic ones keeping the midside grids they have (none: linear), by
   the rules the other NASTRAN inputs share */
void kitOrder(vdm_NASH5* s, Elem& e)
{
    // Made at the first solid or shell and kept for the file, so the order tables it holds serve
    // the elements that follow.
    if (!s->orderer)
        s->orderer.reset(new vdm_NASLibImpl);
    vdm_NASLibImpl::Elem g{};
    g.row = e.row;
    g.shape = e.shape;
    g.maxi = e.maxi;
    g.maxj = e.maxj;
    g.maxk = e.maxk;
    g.grids = std::move(e.grids);
    // May change the shape values as well as the order and number of grids: a quadratic element
    // whose midside grids are all 0 comes back linear. All of them are therefore copied back, not
    // the grids alone.
    vdm_NASLib_OrderElem(s->orderer.get(), g, vdm_NASElemTable[e.row].ordervariant);
    e.shape = g.shape;
    e.maxi = g.maxi;
    e.maxj = g.maxj;
    e.maxk = g.maxk;
    e.grids = std::move(g.grids);
}

/* runs f with the group current when it exists */
template <class F> bool inGroup(vdm_H5* h, const char* path, F f)
{
    // Returns false without calling f when the group does not exist. Only the CASECC caller treats
    // that as an error; the other groups are optional and simply add nothing.
    int exists = 0;
    vdm_H5GroupOpen(h, path, &exists);
    if (!exists)
        return false;
    f();
    vdm_H5GroupClose(h);
    return true;
}

bool is(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

/* a new element of a row: its topology from the row, grids to come */
Elem& newElem(vdm_NASH5* s, int rowno, int id, int pid)
{
    // The reference returned points into s->elems and holds only until the next element is
    // appended. The queue functions below take the last element as theirs, so they have to be
    // called before another newElem.
    const vdm_NASElemRow& r = vdm_NASElemTable[rowno];
    Elem e;
    e.id = id;
    e.row = rowno;
    e.pid = pid;
    e.shape = r.shape;
    e.maxi = r.maxi;
    e.maxj = r.maxj;
    e.maxk = r.maxk;
    e.csys = r.syscode;
    s->elems.push_back(std::move(e));
    return s->elems.back();
}

/* a spring, damper or mass with one end grounded is a point on the other,
   by the rule the other NASTRAN inputs share */
void grounded(Elem& e)
{
    // The shared rule works on the reader's own element type, hence the copy there and back. Where
    // it leaves the shape alone only the grids are taken back; a changed shape is the point, which
    // has a count in maxi and no second or third extent.
    vdm_NASLibImpl::Elem g{};
    g.grids = std::move(e.grids);
    g.shape = e.shape;
    g.maxi = e.maxi;
    g.maxj = e.maxj;
    g.maxk = e.maxk;
    vdm_NASLib_GroundScalar(g);
    e.grids = std::move(g.grids);
    if (g.shape != e.shape)
    {
        e.shape = g.shape;
        e.maxi = g.maxi;
        e.maxj = e.maxk = 0;
    }
}

/* a point element of the grids given (rigid elements and their lists) */
void pointGrids(Elem& e, const std::vector<int>& grids)
{
    // The number of grids goes into maxi, so the point shape has a node for each: an RBE2 with one
    // independent and four dependent grids has maxi 5.
    e.grids = grids;
    e.shape = SYS_SHAPE_POINT;
    e.maxi = (int)grids.size();
    e.maxj = e.maxk = 0;
}

/* the pin flags of two component codes packed into one association */
void pinFlags(vdm_NASH5* s, Elem& e, int pa, int pb)
{
    // An element without releases gets no association at all, which keeps s->pinflags unset and
    // the pin flag attribute out of the library.
    if (!pa && !pb)
        return;
    // Places 0 to 5 are components 1 to 6 of end A, places 6 to 11 those of end B. Codes 456 at A
    // and 5 at B set places 3, 4, 5 and 10.
    int flags[12] = {0};
    vdm_DofDigits(pa, flags);
    vdm_DofDigits(pb, flags + 6);
    int word = 0;
    vut_packBits(12, flags, &word);
    e.assoc.emplace_back(41, word);
    s->pinflags = true;
}

void queueElemSys(vdm_NASH5* s, int g0, const double v[3])
{
    // size() is the mesh index of the element appended last. The vector and the grid are both
    // kept, and the direction is worked out by vdm_NASFilResolveOrient once node coordinates are
    // in the mesh.
    vdm_NASElemSysRec r = {(int)s->elems.size(), g0, {v[0], v[1], v[2]}};
    s->elemsys.push_back(r);
    if (g0)
    {
        s->orientgrid = true;
        s->elems.back().g0 = g0;
    }
}

void queueOffsets(vdm_NASH5* s, const double wa[3], const double wb[3])
{
    // Offsets that are all zero leave no record. The list being empty is what tells the open not
    // to declare the offset attribute.
    bool any = false;
    for (int k = 0; k < 3; k++)
        any = any || wa[k] != 0.0 || wb[k] != 0.0;
    if (!any)
        return;
    vdm_NASOffsetRec r;
    memset(&r, 0, sizeof r);
    r.elem = (int)s->elems.size();
    for (int k = 0; k < 3; k++)
    {
        r.a[k] = wa[k];
        r.b[k] = wb[k];
    }
    s->offsets.push_back(r);
}

/* the dataset's rows as elements of one kind; kinds this input does not
   read are passed over */
void elementDataset(vdm_NASH5* s, const char* name, int rowno)
{
    vdm_H5* h = s->h5;
    const vdm_NASElemRow& r = vdm_NASElemTable[rowno];
    int nnode = 0;
    // The node count from the table's shape sets how many grids a row is asked for. A kind without
    // a fixed count, or with more nodes than the order tables cover, is left out here.
    vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &nnode);
    if (nnode <= 0 || nnode > VDM_CONNORDER_MAXNODE)
        return;
    // CSHEAR goes with the solids because only its property and grids are read; it gets no
    // thickness or material direction record, and its node order still comes from kitOrder.
    bool solid = r.feature == 1 || strcmp(name, "CSHEAR") == 0;
    bool shell = !solid && r.feature == 2;
    std::map<std::string, int> pos;
    int theta = -1, zoffs = -1, tflag = -1, t = -1, mcid = -1;
    if (shell)
    {
        pos = memberPositions(h, name);
        // Members 0 to 2 are the element id, property id and grid array, so the optional ones are
        // looked for from 3 on. Those the dataset lacks keep position -1 and are skipped row by
        // row below.
        for (auto& m : pos)
            if (m.second >= 3)
            {
                int* at = m.first == "THETA"   ? &theta
                          : m.first == "ZOFFS" ? &zoffs
                          : m.first == "TFLAG" ? &tflag
                          : m.first == "T"     ? &t
                          : m.first == "MCID"  ? &mcid
                                               : nullptr;
                if (at)
                    *at = m.second;
            }
    }
    /* the scalar kinds: form 1 with a property, 2 with its own value, 3 and
       4 on scalar points */
    int form = 0;
    // The length check keeps longer names out, so that the sixth letter is the last one and gives
    // the form: CELAS2 gives 2, CDAMP4 gives 4. For other names form stays 0.
    if (strlen(name) == 6 && (strncmp(name, "CELAS", 5) == 0 || strncmp(name, "CMASS", 5) == 0 ||
                              strncmp(name, "CDAMP", 5) == 0))
        form = name[5] - '0';
    eachRow(h, name,
            [&]()
            {
                auto I = [&](int k) { return geti(h, k); };
                auto R = [&](int k) { return getr(h, k); };
                int eid = I(0);
                if (solid || shell)
                {
                    // Zeros are put in first, so places the row does not fill read as grids not
                    // given, which is how kitOrder sees an absent midside node.
                    Elem& e = newElem(s, rowno, eid, I(1));
                    e.grids.assign((size_t)nnode, 0);
                    int count = 0;
                    vdm_H5GetInts(h, 2, nnode, e.grids.data(), &count);
                    kitOrder(s, e);
                    if (!shell)
                        return;
                    // Solids have left by now, so each shell gets a record, even one whose
                    // thicknesses are all 0. elem is the mesh index of the element just appended.
                    vdm_NASThickRec th = {(int)s->elems.size(), 0, {0.0, 0.0, 0.0, 0.0}, 0.0};
                    if (tflag >= 0)
                        th.tflag = I(tflag);
                    if (t >= 0)
                        vdm_H5GetReals(h, t, 4, th.t, &count);
                    /* a triangle has three corners: the fourth is cleared */
                    if (r.shape == SYS_SHAPE_TRIANGLE)
                        th.t[3] = 0.0;
                    if (zoffs >= 0)
                        th.zoffs = R(zoffs);
                    s->thick.push_back(th);
                    /* the material direction: a system, or an angle when
                       MCID is negative or missing */
                    if (mcid >= 0 || theta >= 0)
                    {
                        vdm_NASOrientRec o;
                        memset(&o, 0, sizeof o);
                        o.elem = (int)s->elems.size();
                        // A dataset without MCID gives -1, the value that makes the angle count
                        // rather than a coordinate system. MCID 0 is a system, so 0 could not be
                        // used for this.
                        o.mcid = mcid >= 0 ? I(mcid) : -1;
                        o.theta = theta >= 0 ? R(theta) : 0.0;
                        s->matorients.push_back(o);
                    }
                    s->shells = true;
                    return;
                }
                if (form)
                {
                    // Forms 1 and 3 name a property in member 1. Forms 2 and 4 have their own
                    // value there, so they get property id 0 and a property made from the row.
                    Elem& e = newElem(s, rowno, eid, form == 1 || form == 3 ? I(1) : 0);
                    e.grids = {I(2), I(3)};
                    if (form == 1 || form == 2)
                    {
                        bool celas2 = strcmp(name, "CELAS2") == 0;
                        // Components are members 4 and 5 in both forms. Form 1 passes the property
                        // id with no value, because the stiffness, mass or damping is on the
                        // property card; form 2 passes property 0 and its value from member 1.
                        // Members 6 and 7 exist only for CELAS2 and must not be read for the
                        // others.
                        e.implicit = vdm_NASFilStoreScalarProp(
                            s->props, s->implicit, nullptr, name, form == 1 ? e.pid : 0, I(4),
                            form == 1 ? 0.0 : R(1), celas2 ? R(6) : 0.0, celas2 ? R(7) : 0.0, I(5));
                    }
                    else if (form == 4)
                        e.implicit = vdm_NASFilStoreScalarProp(s->props, s->implicit, nullptr, name,
                                                               0, 0, R(1), 0.0, 0.0, 0);
                    // Has to come after both grids are set, since a grid of 0 is what marks the
                    // grounded end.
                    grounded(e);
                    return;
                }
                if (strcmp(name, "CONM2") == 0)
                {
                    double x[3] = {R(4), R(5), R(6)};
                    double i2[2] = {0, 0}, i3[3] = {0, 0, 0};
                    int n = 0;
                    vdm_H5GetReals(h, 8, 2, i2, &n);
                    vdm_H5GetReals(h, 9, 3, i3, &n);
                    // The lower triangle comes split as I11 in member 7, I21 and I22 in member 8,
                    // and I31, I32, I33 in member 9. It is passed as the three diagonal terms,
                    // then 21, 32 and 31 with their signs turned: i2 of {2, 5} puts 5 in in[1] and
                    // -2 in in[3].
                    double in[6] = {R(7), i2[1], i3[2], -i2[0], -i3[1], -i3[0]};
                    Elem& e = newElem(s, rowno, eid, 0);
                    e.grids = {I(1)};
                    e.implicit = vdm_NASFilStoreCONM2(s->props, s->implicit, nullptr, R(3), x, in);
                    // A system id of 0 leaves the code newElem took from the element table.
                    if (int cid = I(2))
                        e.csys = cid;
                    return;
                }
                if (strcmp(name, "PLOTEL") == 0)
                {
                    Elem& e = newElem(s, rowno, eid, 0);
                    e.grids.assign(2, 0);
                    int n = 0;
                    vdm_H5GetInts(h, 1, 2, e.grids.data(), &n);
                    return;
                }
                if (is(name, {"CBEND", "CGAP", "CBAR", "CBEAM", "CBUSH"}))
                {
                    Elem& e = newElem(s, rowno, eid, I(1));
                    int gb = I(3);
                    // A bush without a second grid stays a line, both ends on GA, unlike the
                    // scalar springs, which become points.
                    if (gb == 0 && strcmp(name, "CBUSH") == 0)
                        gb = I(2);
                    e.grids = {I(2), gb};
                    bool beam = strcmp(name, "CBEAM") == 0;
                    double v[3] = {0, 0, 0};
                    int n = 0;
                    // CBEAM has its orientation vector as one array, member 6, so its G0 is member
                    // 7. The others have three single members, 5 to 7, and G0 in 8.
                    if (beam)
                        vdm_H5GetReals(h, 6, 3, v, &n);
                    else
                        vdm_H5GetReal3(h, 5, &v[0], &v[1], &v[2]);
                    int g0 = I(beam ? 7 : 8);
                    // Only gaps and bushes have a coordinate system in member 9; for bars and
                    // beams the same member is the pin code of end A.
                    int cid = is(name, {"CGAP", "CBUSH"}) ? I(9) : 0;
                    if (cid)
                        s->elems.back().csys = cid;
                    queueElemSys(s, g0, v);
                    Elem& el = s->elems.back();
                    /* a bush's spring location: a fraction S along it (OCID -1) or
                       the offset S1..S3 in system OCID */
                    if (strcmp(name, "CBUSH") == 0)
                    {
                        // Queued for each bush, zero offset or not, because kind and frac also say
                        // where the spring lies. With OCID -1 the three offset members are not
                        // read and stay 0.
                        vdm_NASOffsetRec o;
                        memset(&o, 0, sizeof o);
                        o.elem = (int)s->elems.size();
                        o.kind = I(11);
                        o.frac = R(10);
                        if (o.kind != -1)
                            vdm_H5GetReal3(h, 12, &o.a[0], &o.a[1], &o.a[2]);
                        s->offsets.push_back(o);
                    }
                    if (strcmp(name, "CBAR") == 0 || beam)
                    {
                        // Both layouts have the pin codes in members 9 and 10, though the offsets
                        // after them differ: two arrays, 11 and 12, for a beam, and six single
                        // members from 11 for a bar.
                        pinFlags(s, el, I(9), I(10));
                        double wa[3] = {0, 0, 0}, wb[3] = {0, 0, 0};
                        if (beam)
                        {
                            vdm_H5GetReals(h, 11, 3, wa, &n);
                            vdm_H5GetReals(h, 12, 3, wb, &n);
                        }
                        else
                        {
                            vdm_H5GetReal3(h, 11, &wa[0], &wa[1], &wa[2]);
                            vdm_H5GetReal3(h, 14, &wb[0], &wb[1], &wb[2]);
                        }
                        queueOffsets(s, wa, wb);
                    }
                    return;
                }
                if (strcmp(name, "CBUSH1D") == 0)
                {
                    /* a line from GA to GB, in the system along it that
                       its kind's row gives; with one end grounded a point
                       on the other, by the rule the other NASTRAN inputs
                       share */
                    Elem& e = newElem(s, rowno, eid, I(1));
                    e.grids = {I(2), I(3)};
                    grounded(e);
                    return;
                }
                if (is(name, {"CFAST", "CWELD", "CWELDC", "CFASTP", "CWELDP"}))
                {
                    Elem& e = newElem(s, rowno, eid, I(1));
                    // CFASTP and CWELDP have their two grids one member earlier than the other
                    // three kinds.
                    int at = is(name, {"CFASTP", "CWELDP"}) ? 3 : 4;
                    e.grids = {I(at), I(at + 1)};
                    return;
                }
                if (is(name, {"CROD", "CVISC", "CTUBE"}))
                {
                    Elem& e = newElem(s, rowno, eid, I(1));
                    e.grids.assign(2, 0);
                    int n = 0;
                    vdm_H5GetInts(h, 2, 2, e.grids.data(), &n);
                    // CVISC and CTUBE share the layout but do not count as rods, so alone they do
                    // not start the turning of beam properties into truss ones.
                    if (strcmp(name, "CROD") == 0)
                        s->rods++;
                    return;
                }
                if (strcmp(name, "CONROD") == 0)
                {
                    Elem& e = newElem(s, rowno, eid, 0);
                    e.grids = {I(1), I(2)};
                    // A CONROD has no property card: the material id is kept on the element, and
                    // members 4 to 7 go into a property of its own, returned as implicit.
                    e.mid = I(3);
                    e.implicit = vdm_NASFilStoreCONROD(s->props, s->implicit, nullptr, e.mid, R(4),
                                                       R(5), R(6), R(7));
                    e.assoc.emplace_back(11, 1);
                    s->rods++;
                    return;
                }
                if (is(name, {"RBAR", "RROD", "RJOINT", "RTRPLT"}))
                {
                    Elem& e = newElem(s, rowno, eid, 0);
                    e.grids = {I(1), I(2)};
                    if (strcmp(name, "RTRPLT") == 0)
                        e.grids.push_back(I(3));
                    return;
                }
                if (strcmp(name, "CHBDYG") == 0 || strcmp(name, "CHBDYP") == 0)
                {
                    bool g = strcmp(name, "CHBDYG") == 0;
                    int grids[8] = {0}, n = 0, count = 0;
                    int type = I(g ? 1 : 2);
                    if (g)
                    {
                        vdm_H5GetInts(h, 6, 8, grids, &n);
                        // Grids fill the array from the front, so the first 0 ends them: 11, 12,
                        // 13, 0 gives three corners. The count goes to the topology routine along
                        // with the type.
                        while (count < n && grids[count] != 0)
                            count++;
                    }
                    else
                    {
                        grids[0] = I(5);
                        grids[1] = I(6);
                        count = 2;
                    }
                    int shape = 0, maxi = 0, maxj = 0, maxk = 0, nodes[16] = {0};
                    // The shape depends on the surface type and grids, not on the element table,
                    // so the element is made only after the topology is known. A result of 0 or
                    // less adds none.
                    int got = g ? vdm_NASFilRigidTopology(0, type, count, grids, &shape, &maxi,
                                                          &maxj, &maxk, nodes)
                                : vdm_NASFilLineTopology(0, type, count, grids, I(10), &shape,
                                                         &maxi, &maxj, nodes);
                    if (got <= 0)
                        return;
                    Elem& e = newElem(s, rowno, eid, g ? 0 : I(1));
                    e.shape = shape;
                    e.maxi = maxi;
                    e.maxj = maxj;
                    e.maxk = maxk;
                    e.grids.assign(nodes, nodes + got);
                    e.assoc.emplace_back(12, 6);
                    return;
                }
            });
}

/* a dataset of the current group, read whole into rows of ints: the
   members asked for, -1 standing for one the dataset lacks */
std::vector<std::vector<int>> intRows(vdm_H5* h, const char* name, std::vector<int> members)
{
    // Reading the rows into memory first lets callers go through one dataset while looking up
    // others, which the single current row of the handle would not allow.
    std::vector<std::vector<int>> out;
    eachRow(h, name,
            [&]()
            {
                std::vector<int> row;
                for (int m : members)
                    row.push_back(m >= 0 ? geti(h, m) : 0);
                out.push_back(std::move(row));
            });
    return out;
}

/* RBE2: the independent grid, then its dependent grids; RBE3: the
   reference grid, then the grids of its weight groups */
void rigidGroup(vdm_NASH5* s, const char* name, int rowno)
{
    vdm_H5* h = s->h5;
    bool rbe2 = strcmp(name, "RBE2") == 0;
    auto list = intRows(h, rbe2 ? "GM" : "G", {0});
    // Taken as element id, first grid, and the start and length of a range. For RBE2 the range is
    // in the list of dependent grids; for RBE3 it is in WTCG, whose rows in turn hold ranges of
    // the grid list.
    auto ident = intRows(h, rbe2 ? "RB" : "IDENTITY", {0, 1, 3, 4});
    // Calls f for rows at up to at + len - 1, cut off at the end of v; a negative start or a
    // length of 0 or less gives none. Start 2 and length 3 on four rows visit rows 2 and 3. The
    // sum is made in 64 bits, so large file values cannot overflow it.
    auto range = [](const std::vector<std::vector<int>>& v, int at, int len, auto f)
    {
        for (int64_t k = at; at >= 0 && len > 0 && k < (int64_t)at + len && k < (int64_t)v.size();
             k++)
            f(v[(size_t)k]);
    };
    std::vector<std::vector<int>> wtcg;
    if (!rbe2)
        wtcg = intRows(h, "WTCG", {2, 3});
    for (const auto& row : ident)
    {
        std::vector<int> grids = {row[1]};
        if (rbe2)
            range(list, row[2], row[3], [&](const std::vector<int>& g) { grids.push_back(g[0]); });
        else
            range(wtcg, row[2], row[3],
                  [&](const std::vector<int>& w) {
                      range(list, w[0], w[1],
                            [&](const std::vector<int>& g) { grids.push_back(g[0]); });
                  });
        Elem& e = newElem(s, rowno, row[0], 0);
        // The independent or reference grid stands first in the list, followed by the others in
        // file order.
        pointGrids(e, grids);
    }
}

/* the element-table row of a member name, -1 for names it does not know */
int elementRow(vdm_NASH5* s, const char* name)
{
    char padded[9];
    vdm_NASLib_H5PadName(name, padded);
    auto it = s->elemnames.find(padded);
    return it == s->elemnames.end() ? -1 : it->second;
}

// Two walks over the same group: CHBDYE faces take their nodes from other elements, and those may
// come later in the group than the faces do. The first walk leaves CHBDYE out and the second reads
// nothing else.
void elements(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h,
               [&](int kind, const char* name)
               {
                   int row = elementRow(s, name);
                   if (row < 0)
                       return;
                   if (vdm_NASElemTable[row].syscode != 0)
                       s->typecodes = true;
                   // RBE2 and RBE3 are groups of several datasets; the other kinds read here are
                   // single ones. A name of the wrong kind for its sort is passed over.
                   if (kind == 1 && (strcmp(name, "RBE2") == 0 || strcmp(name, "RBE3") == 0))
                       inGroup(h, name, [&]() { rigidGroup(s, name, row); });
                   else if (kind == 2 && strcmp(name, "CHBDYE") != 0)
                       elementDataset(s, name, row);
               });
    /* faces on sides of the elements read so far */
    std::unordered_map<int, size_t> byid;
    // Positions here count from 0, unlike in nodeix and elemix, because they index s->elems
    // directly. The first element of a repeated id is kept, and faces made in the second walk are
    // not in the map.
    for (size_t k = 0; k < s->elems.size(); k++)
        byid.emplace(s->elems[k].id, k);
    eachMember(h,
               [&](int kind, const char* name)
               {
                   int row = elementRow(s, "CHBDYE");
                   if (kind != 2 || strcmp(name, "CHBDYE") != 0 || row < 0)
                       return;
                   eachRow(h, name,
                           [&]()
                           {
                               auto of = byid.find(geti(h, 1));
                               if (of == byid.end())
                                   return;
                               /* a copy: the new element may move the one it lies on */
                               Elem under = s->elems[of->second];
                               int shape = 0, maxi = 0, maxj = 0, maxk = 0, nodes[54] = {0};
                               // The grids of the underlying element are already in the kit's
                               // order, so the side number from member 2 is looked up against its
                               // final shape, linear or quadratic.
                               int n = vdm_NASFilSideTopology(
                                   vdm_NASElemTable[under.row].feature, under.shape, under.maxi,
                                   under.maxj, under.grids.data(), (int)under.grids.size(), 0,
                                   geti(h, 2), &shape, &maxi, &maxj, &maxk, nodes);
                               if (n <= 0)
                                   return;
                               Elem& e = newElem(s, row, geti(h, 0), 0);
                               e.shape = shape;
                               e.maxi = maxi;
                               e.maxj = maxj;
                               e.maxk = maxk;
                               e.grids.assign(nodes, nodes + n);
                               e.assoc.emplace_back(12, 6);
                           });
               });
}

/* SPC and SPCD rows, and the grid ranges of SPC1 */
void constraints(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    // Shared by the SPC forms. Grids the model lacks are passed over without an error.
    auto constrain = [&](int sid, int grid, int comp, double value)
    {
        auto it = s->nodeix.find(grid);
        if (it == s->nodeix.end())
            return;
        vis_RCase* rc = nullptr;
        // Nothing else here puts cases into the table, so the restraint cases of the library are
        // those this call has provided.
        vdm_RCaseHashGet(s->rcase, sid, &rc);
        if (!rc)
            return;
        // Each digit of the component code sets one flag, and flag d stands for freedom d + 1:
        // code 13 with value 0.5 sets freedoms 1 and 3 to 0.5. A code without digits 1 to 6 sets
        // nothing.
        int flags[6] = {0};
        vdm_DofDigits(comp, flags);
        double v[2] = {value, 0.0};
        for (int d = 0; d < 6; d++)
            if (flags[d])
                vis_RCaseSetSPCdv(rc, it->second, d + 1, 2, v, 0);
    };
    eachMember(h,
               [&](int kind, const char* name)
               {
                   if (kind == 2 && (strcmp(name, "SPC") == 0 || strcmp(name, "SPCD") == 0))
                       eachRow(h, name,
                               [&]()
                               { constrain(geti(h, 0), geti(h, 1), geti(h, 2), getr(h, 3)); });
                   else if (kind == 1 && strcmp(name, "SPC1") == 0)
                       inGroup(h, "SPC1/SPC1_G",
                               [&]()
                               {
                                   // The grid list is read whole before IDENTITY is walked. A row
                                   // gives set id, components, start and length, and its grids get
                                   // the value 0; ranges are clipped to the list as in rigidGroup.
                                   auto grids = intRows(h, "G", {0});
                                   for (const auto& row : intRows(h, "IDENTITY", {0, 1, 2, 3}))
                                       for (int64_t k = row[2];
                                            row[2] >= 0 && k < (int64_t)row[2] + row[3] &&
                                            k < (int64_t)grids.size();
                                            k++)
                                           constrain(row[0], grids[(size_t)k][0], row[1], 0.0);
                               });
               });
}

/* FORCE and MOMENT: the direction times the scale at the grid */
void loads(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h,
               [&](int kind, const char* name)
               {
                   bool force = strcmp(name, "FORCE") == 0;
                   if (kind != 2 || (!force && strcmp(name, "MOMENT") != 0))
                       return;
                   eachRow(h, name,
                           [&]()
                           {
                               auto it = s->nodeix.find(geti(h, 1));
                               if (it == s->nodeix.end())
                                   return;
                               vis_LCase* lc = nullptr;
                               // The case takes the grid functions, which buildMesh makes, so
                               // loads must be read after the mesh is built.
                               vdm_LCaseHashGet(s->lcase, s->gridfun, geti(h, 0), &lc);
                               if (!lc)
                                   return;
                               double scale = getr(h, 3), dir[3] = {0, 0, 0};
                               int n = 0;
                               vdm_H5GetReals(h, 4, 3, dir, &n);
                               // The direction need not be a unit vector; it is multiplied as it
                               // stands, so a scale of 100 with (0, 0, -2) gives (0, 0, -200).
                               // Forces are added as kind 1, moments as kind 2.
                               double v[3] = {dir[0] * scale, dir[1] * scale, dir[2] * scale};
                               vis_LCaseAddConcdv(lc, it->second, force ? 1 : 2, v);
                           });
               });
}

/* CONM1: the lower triangle of the 6 x 6 mass matrix, row by row */
void massMatrices(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h,
               [&](int kind, const char* name)
               {
                   int row = elementRow(s, name);
                   if (kind != 2 || row < 0)
                       return;
                   eachRow(h, name,
                           [&]()
                           {
                               // Members 3 to 8 hold rows of 1 to 6 values, put one after the
                               // other at places 0, 1, 3, 6, 10 and 15, which makes 21 in all.
                               double m[21] = {0};
                               int at = 0;
                               for (int r = 0; r < 6; r++)
                               {
                                   int n = 0;
                                   vdm_H5GetReals(h, 3 + r, r + 1, m + at, &n);
                                   at += r + 1;
                               }
                               Elem& e = newElem(s, row, geti(h, 0), 0);
                               e.grids = {geti(h, 1)};
                               e.implicit = vdm_NASFilStoreCONM1(s->props, s->implicit, nullptr, m);
                               if (int cid = geti(h, 2))
                                   e.csys = cid;
                           });
               });
}

// One storing call per row, keyed by the material id in member 0. The member numbers are those of
// each card's dataset, and the datasets can come in any order since nothing here refers to another
// material.
void materials(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(
        h,
        [&](int kind, const char* name)
        {
            if (kind != 2)
                return;
            auto R = [&](int k) { return getr(h, k); };
            auto mid = [&]() { return geti(h, 0); };
            if (strcmp(name, "MAT1") == 0)
                eachRow(h, name,
                        [&]()
                        {
                            // G is used only to work out the other two and is not stored itself. E
                            // of 210 and G of 80 with NU 0 give 210 / 160 - 1 = 0.3125; with G
                            // also 0, NU stays 0.
                            double e = R(1), g = R(2), nu = R(3);
                            /* the one of E and NU left 0 follows from the others */
                            if (e == 0.0)
                                e = 2.0 * (1.0 + nu) * g;
                            else if (nu == 0.0)
                                nu = g != 0.0 ? e / (2.0 * g) - 1.0 : 0.0;
                            vdm_NASFilStoreMAT1(s->mprop, mid(), e, nu, R(4), R(5), R(6), R(7),
                                                R(8), R(9), R(10));
                        });
            else if (strcmp(name, "MAT2") == 0)
                eachRow(h, name,
                        [&]()
                        {
                            // The 21 places are the lower triangle of a 6 x 6 matrix row by row,
                            // with the in-plane shear fourth. The card's 3 x 3 matrix therefore
                            // lands in rows 1, 2 and 4: its third diagonal term goes to place 9,
                            // and its coupling terms 13 and 23 to places 6 and 7.
                            double d[21] = {};
                            d[0] = R(1);
                            d[1] = R(2);
                            d[2] = R(4);
                            d[6] = R(3);
                            d[7] = R(5);
                            d[9] = R(6);
                            // The card says nothing of the thickness direction or the transverse
                            // shears, so their diagonal places are filled here instead of being
                            // left 0. With G11 of 7 the last one is (7 + 1) / 4 = 2.
                            d[5] = 1.0;
                            d[14] = (d[2] + 1.0) / 4.0;
                            d[20] = (d[0] + 1.0) / 4.0;
                            // The expansions follow the same order as the matrix: the shear one
                            // goes to the fourth place, not the third.
                            double a[6] = {R(8), R(9), 0.0, R(10), 0.0, 0.0};
                            vdm_NASFilStoreMAT2(s->mprop, mid(), d, a, R(7), R(11), R(12), R(13),
                                                R(14), R(15));
                        });
            else if (strcmp(name, "MAT3") == 0)
                eachRow(h, name,
                        [&]()
                        {
                            double e[3] = {R(1), R(2), R(3)};
                            // The third ratio is given for the opposite pair of directions and is
                            // turned round by the ratio of the moduli: 0.1 with e[0] of 200 and
                            // e[2] of 100 becomes 0.2. An e[2] of 0 gives 0 rather than a division
                            // by it.
                            double nu[3] = {R(4), R(5), e[2] != 0.0 ? R(6) * e[0] / e[2] : 0.0};
                            double g[3] = {0.0, 0.0, R(9)};
                            double al[3] = {R(10), R(11), R(12)};
                            vdm_NASFilStoreOrthoMat(s->mprop, mid(), e, nu, g, al, R(7), R(13),
                                                    R(14));
                        });
            else if (strcmp(name, "MAT4") == 0)
                eachRow(h, name,
                        [&]() { vdm_NASFilStoreMAT4(s->mprop, mid(), R(1), R(2), R(3), R(4)); });
            else if (strcmp(name, "MAT5") == 0)
                eachRow(h, name,
                        [&]()
                        {
                            double k[6] = {R(1), R(2), R(3), R(4), R(5), R(6)};
                            vdm_NASFilStoreMAT5(s->mprop, mid(), k, R(7), R(8));
                        });
            else if (strcmp(name, "MAT8") == 0)
                eachRow(h, name,
                        [&]()
                        {
                            // Transverse shear moduli left 0 take the in-plane one. They are
                            // swapped when stored, since the kit's order is 12, 23, 31 and the
                            // card has 1Z before 2Z.
                            double g12 = R(4), g1z = R(5), g2z = R(6);
                            if (g1z == 0.0)
                                g1z = g12;
                            if (g2z == 0.0)
                                g2z = g12;
                            // The card is for plane stress and has no modulus through the
                            // thickness; 1.0 keeps that place from being 0.
                            double e[3] = {R(1), R(2), 1.0};
                            double nu[3] = {R(3), 0.0, 0.0};
                            double g[3] = {g12, g2z, g1z};
                            double al[3] = {R(8), R(9), 0.0};
                            vdm_NASFilStoreOrthoMat(s->mprop, mid(), e, nu, g, al, R(7), R(10),
                                                    R(16));
                        });
            else if (strcmp(name, "MAT9") == 0)
                eachRow(h, name,
                        [&]()
                        {
                            double upper[21] = {0}, a[6] = {0};
                            int n = 0;
                            vdm_H5GetReals(h, 1, 21, upper, &n);
                            vdm_H5GetReals(h, 3, 6, a, &n);
                            /* the upper triangle row by row becomes the lower one */
                            double g[6][6] = {};
                            // The matrix is symmetric, so reading g[j][i] turns one packing into
                            // the other. Upper places 0, 1, 2 and 6 are terms 11, 12, 13 and 22;
                            // in the result they are places 0, 1, 3 and 2.
                            int f = 0;
                            for (int i = 0; i < 6; i++)
                                for (int j = i; j < 6; j++)
                                    g[i][j] = upper[f++];
                            double d[21];
                            int k = 0;
                            for (int i = 0; i < 6; i++)
                                for (int j = 0; j <= i; j++)
                                    d[k++] = g[j][i];
                            vdm_NASFilStoreMAT2(s->mprop, mid(), d, a, R(2), R(4), R(5), 0.0, 0.0,
                                                0.0);
                        });
        });
}

/* PCOMP and PCOMPG: plies in a PLY list, each lay-up a range of it; a
   negative count mirrors the plies */
void composite(vdm_NASH5* s, const char* name)
{
    // The plies are read whole first, because the lay-ups in IDENTITY refer to them by range.
    vdm_H5* h = s->h5;
    bool global = strcmp(name, "PCOMPG") == 0;
    struct Ply
    {
        int gid, mid;
        double t, theta;
    };
    std::vector<Ply> plies;
    eachRow(
        h, "PLY",
        [&]()
        {
            // PCOMPG rows begin with a global ply id, which moves material, thickness and angle on
            // by one member.
            int o = global ? 1 : 0;
            plies.push_back({global ? geti(h, 0) : 0, geti(h, o), getr(h, o + 1), getr(h, o + 2)});
        });
    eachRow(h, "IDENTITY",
            [&]()
            {
                // Members 8 and 9 are the start and length of the lay-up's range in PLY. The
                // number of plies stored comes from that range; of nply only the sign is used.
                int pid = geti(h, 0), nply = geti(h, 1), at = geti(h, 8), len = geti(h, 9);
                double z0 = getr(h, 2), nsm = getr(h, 3);
                std::vector<int> gids, mids;
                std::vector<double> t, theta;
                for (int64_t k = at;
                     at >= 0 && len > 0 && k < (int64_t)at + len && k < (int64_t)plies.size(); k++)
                {
                    const Ply& p = plies[(size_t)k];
                    gids.push_back(p.gid);
                    mids.push_back(p.mid);
                    t.push_back(p.t);
                    theta.push_back(p.theta);
                }
                // The loop starts from the count before anything is added and runs backwards, so
                // plies A, B become A, B, B, A. All four lists grow together and must stay of one
                // length.
                if (nply < 0)
                    for (size_t k = mids.size(); k-- > 0;)
                    {
                        gids.push_back(gids[k]);
                        mids.push_back(mids[k]);
                        t.push_back(t[k]);
                        theta.push_back(theta[k]);
                    }
                if (mids.empty())
                    return;
                double total = 0.0;
                for (double x : t)
                    total += x;
                // z0 is the distance to the bottom of the lay-up, and adding half the thickness
                // gives its middle: z0 of -0.5 with a total of 1 gives 0, a lay-up centred on the
                // grids. The total is summed after mirroring, so it covers both halves.
                vdm_NASFilStorePCOMP(s->props, 2, pid, global ? 1 : 0, (int)mids.size(),
                                     global ? gids.data() : nullptr, total, z0 + total / 2.0, nsm,
                                     mids.data(), t.data(), theta.data(), 0, 0);
            });
}

// One storing call per row into props, by property id. Elements are linked to these later through
// vdm_NASFilResolveProps, so a property may be stored here that no element uses.
void properties(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(
        h,
        [&](int kind, const char* name)
        {
            if (kind == 1 && (strcmp(name, "PCOMP") == 0 || strcmp(name, "PCOMPG") == 0))
            {
                inGroup(h, name, [&]() { composite(s, name); });
                return;
            }
            if (kind != 2)
                return;
            auto I = [&](int k) { return geti(h, k); };
            auto R = [&](int k) { return getr(h, k); };
            auto rows = [&](auto f) { eachRow(h, name, f); };
            if (strcmp(name, "PSOLID") == 0)
                rows(
                    [&]()
                    { vdm_NASFilStoreSolidProp(s->props, "PSOLID  ", I(0), I(1), 1, I(3), 0, 0); });
            else if (is(name, {"PLPLANE", "PLSOLID"}))
            {
                char padded[9];
                vdm_NASLib_H5PadName(name, padded);
                rows([&]() { vdm_NASFilStoreSolidProp(s->props, padded, I(0), I(1), 0, 0, 0, 0); });
            }
            else if (strcmp(name, "PSHELL") == 0)
                rows(
                    [&]()
                    {
                        vdm_NASFilStorePSHELL(s->props, I(0), I(1), I(3), I(5), I(10), R(2), R(7),
                                              R(4), R(6), R(8), R(9), 1, 1);
                    });
            else if (strcmp(name, "PSHEAR") == 0)
                rows([&]()
                     { vdm_NASFilStorePSHEAR(s->props, I(0), I(1), R(2), R(3), R(4), R(5)); });
            else if (strcmp(name, "PBAR") == 0)
                rows(
                    [&]()
                    {
                        // Four stress recovery points as pairs of single members, 8 and 9 up to 14
                        // and 15. Being single members, they put the shear factors at 16 and 17
                        // and the product of inertia at 18.
                        double cdef[8];
                        for (int k = 0; k < 4; k++)
                            vdm_H5GetReal2(h, 8 + 2 * k, &cdef[2 * k], &cdef[2 * k + 1]);
                        vdm_NASFilStorePBAR(s->props, I(0), I(1), R(2), R(3), R(4), R(18), R(5),
                                            R(16), R(17), R(6), cdef);
                    });
            else if (strcmp(name, "PBEAM") == 0)
                rows(
                    [&]()
                    {
                        /* members 7 to 20: eleven stations each, A the first, B the last */
                        double st[14][11] = {};
                        for (int m = 0; m < 14; m++)
                        {
                            int n = 0;
                            vdm_H5GetReals(h, 7 + m, 11, st[m], &n);
                        }
                        // Only the two end stations are passed on: place 0 is end A and place 10
                        // is end B, so out is always an A, B pair.
                        auto ends = [&](int m, double out[2])
                        {
                            out[0] = st[m][0];
                            out[1] = st[m][10];
                        };
                        double a[2], i1[2], i2[2], i12[2], j[2], nsm[2];
                        ends(0, a);
                        ends(1, i1);
                        ends(2, i2);
                        ends(3, i12);
                        ends(4, j);
                        ends(5, nsm);
                        double cdef[16];
                        // The four recovery points of end A fill the first eight places, those of
                        // end B the last eight.
                        for (int p = 0; p < 8; p++)
                        {
                            cdef[p] = st[6 + p][0];
                            cdef[8 + p] = st[6 + p][10];
                        }
                        // The shear factors are given once for the beam and doubled to the pair
                        // form. The warping values and neutral axis offsets come per end, the
                        // offsets listed end by end, hence 33 with 35 and 34 with 36.
                        double k1[2] = {R(21), R(21)}, k2[2] = {R(22), R(22)};
                        double cw[2] = {R(27), R(28)};
                        double n1[2] = {R(33), R(35)}, n2[2] = {R(34), R(36)};
                        vdm_NASFilStorePBEAM(s->props, I(0), I(1), a, i1, i2, i12, j, k1, k2, cw,
                                             n1, n2, nsm, cdef);
                    });
            else if (strcmp(name, "PROD") == 0)
                rows([&]() { vdm_NASFilStorePROD(s->props, I(0), I(1), R(2), R(3), R(4), R(5)); });
            else if (strcmp(name, "PTUBE") == 0)
                rows([&]() { vdm_NASFilStorePTUBE(s->props, I(0), I(1), R(2), R(3), 0.0, R(4)); });
            else if (strcmp(name, "PVISC") == 0)
                rows([&]() { vdm_NASFilStorePVISC(s->props, I(0), R(1), R(2)); });
            else if (strcmp(name, "PGAP") == 0)
                rows(
                    [&]() {
                        vdm_NASFilStorePGAP(s->props, I(0), R(1), R(2), R(3), R(4), R(5), R(6),
                                            R(7), R(8), R(9));
                    });
            else if (strcmp(name, "PMASS") == 0)
                rows([&]() { vdm_NASFilStorePMASS(s->props, I(0), R(1)); });
            else if (strcmp(name, "PELAS") == 0)
                rows([&]() { vdm_NASFilStorePELAS(s->props, I(0), R(1), R(2), R(3)); });
            else if (strcmp(name, "PBUSH") == 0)
                rows(
                    [&]()
                    {
                        double k[6] = {0}, b[6] = {0}, ge[6] = {0};
                        int n = 0;
                        vdm_H5GetReals(h, 1, 6, k, &n);
                        vdm_H5GetReals(h, 2, 6, b, &n);
                        vdm_H5GetReals(h, 3, 6, ge, &n);
                        vdm_NASFilStorePBUSH(s->props, I(0), k, b, R(4), R(5), R(6), R(7), ge);
                    });
            else if (strcmp(name, "PFAST") == 0)
                rows(
                    [&]()
                    {
                        double kt[3] = {0}, kr[3] = {0};
                        int n = 0;
                        vdm_H5GetReals(h, 16, 3, kt, &n);
                        vdm_H5GetReals(h, 17, 3, kr, &n);
                        vdm_NASFilStorePFAST(s->props, I(0), R(2), I(14), I(15), kt, kr, R(12),
                                             R(13));
                    });
            else if (strcmp(name, "PWELD") == 0)
                rows([&]() { vdm_NASFilStorePWELD(s->props, I(0), I(1), R(2)); });
            else if (strcmp(name, "PDAMP") == 0)
                rows([&]() { vdm_NASFilStorePDAMP(s->props, I(0), R(1)); });
            else if (strcmp(name, "PHBDY") == 0)
                rows([&]() { vdm_NASFilStorePHBDY(s->props, I(0), R(1)); });
        });
}

/* the mesh from the nodes and elements read; false (reported) at the
   first element grid without a node */
bool buildMesh(vdm_NASLib* p, vdm_NASH5* s)
{
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    vis_Connect* m = vis_ConnectBegin();
    if (!m)
    {
        fail(p, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    // Held by the state at once, so that a failure further down ends the mesh through the
    // destructor.
    s->connect = m;
    // The precision is chosen before the mesh is sized. The same bit gives dbl in the open and the
    // precision asked for when model data is read.
    if (p->convention & 0x10)
        vis_ConnectPre(m, 4);
    vis_ConnectDef(m, nn, ne);
    for (int i = 0; i < nn; i++)
    {
        const Node& n = s->nodes[(size_t)i];
        vis_ConnectSetCoordsdv(m, i + 1, n.x);
        vis_ConnectSetNodeAssoc(m, 10, i + 1, n.id);
        /* the grid's own values, as a deck's grids keep them (a system 0
           stands as none) */
        vis_ConnectSetNodeAssoc(m, 0, i + 1, n.kind);
        if (n.cp > 0)
            vis_ConnectSetNodeAssoc(m, 9, i + 1, n.cp);
        if (n.cd > 0)
            vis_ConnectSetNodeAssoc(m, 4, i + 1, n.cd);
        if (n.ps > 0)
            vis_ConnectSetNodeAssoc(m, 7, i + 1, n.ps);
        if (n.seid != 0)
            vis_ConnectSetNodeAssoc(m, 3, i + 1, n.seid);
    }
    /* the last undefined reference is the one told */
    int badelem = 0, badindex = 0, badnode = 0;
    std::vector<int> ix;
    for (int i = 0; i < ne; i++)
    {
        const Elem& e = s->elems[(size_t)i];
        const vdm_NASElemRow& r = vdm_NASElemTable[e.row];
        ix.assign(e.grids.size(), 0);
        for (size_t k = 0; k < e.grids.size(); k++)
        {
            auto it = s->nodeix.find(e.grids[k]);
            if (it == s->nodeix.end())
            {
                badelem = e.id;
                badindex = i + 1;
                badnode = e.grids[k];
                // The loop goes on after an undefined grid, and index 1 keeps the node call below
                // within the mesh, which has at least one node. The mesh is refused after the
                // loop, so this link is never used.
                ix[k] = 1;
            }
            else
                ix[k] = it->second;
        }
        // The topology has to come before the nodes: the node call takes no count, so the length
        // of ix must match the shape set here.
        vis_ConnectSetTopology(m, i + 1, e.shape, e.maxi, e.maxj, e.maxk);
        vis_ConnectSetElemNode(m, i + 1, ix.data());
        vis_ConnectSetElemAssoc(m, 10, i + 1, e.id);
        // A repeated element id keeps its first element, and results given for that id go there.
        s->elemix.emplace(e.id, i + 1);
        vis_ConnectSetElemAssoc(m, 0, i + 1, r.feature);
        vis_ConnectSetElemAssoc(m, 12, i + 1, r.spec);
        vis_ConnectSetElemAssoc(m, 2, i + 1, e.pid);
        /* what the property resolution reads: the kind's row, the part
           and the own-values property */
        vis_ConnectSetElemAssoc(m, 8, i + 1, e.row);
        vis_ConnectSetElemAssoc(m, 3, i + 1, e.pid);
        if (e.implicit)
            vis_ConnectSetElemAssoc(m, 15, i + 1, e.implicit);
        if (e.mid)
            vis_ConnectSetElemAssoc(m, 1, i + 1, e.mid);
        if (e.csys)
            vis_ConnectSetElemAssoc(m, 4, i + 1, e.csys);
        if (e.g0)
            vis_ConnectSetElemAssoc(m, 30, i + 1, e.g0);
        // Last on purpose, so that the element's own pairs follow the table values set above, as
        // with type 12 for the heat surfaces.
        for (auto [type, value] : e.assoc)
            vis_ConnectSetElemAssoc(m, type, i + 1, value);
    }
    // Told once after the loop rather than for each bad link, and the mesh is left to the
    // destructor.
    if (badelem)
    {
        char text[256];
        snprintf(text, sizeof text,
                 "Undefined element connection, element= %d, index= %d, node= %d", badelem,
                 badindex, badnode);
        fail(p, SYS_ERROR_OPERATION, text);
        return false;
    }
    int nsys = 0;
    vsy_HashTableCount(s->coordsys, &nsys);
    // Made whether or not the model has coordinate systems, because the load cases need it too.
    s->gridfun = vis_GridFunBegin();
    if (s->gridfun)
        vis_ConnectGridFun(m, s->gridfun);
    if (nsys && s->gridfun)
    {
        // A temporary table from node index to grid id, by which the CORD1 systems find the nodes
        // they are defined on.
        vis_IdTran* ids = vis_IdTranBegin();
        if (ids)
        {
            vis_IdTranDef(ids, nn);
            for (int i = 0; i < nn; i++)
                vis_IdTranSetId(ids, i + 1, s->nodes[(size_t)i].id);
            int status = 0;
            /* a system left unresolved is not told */
            vdm_CoordSysResolveAll(s->coordsys, ids, s->gridfun, &status);
            // Only after resolving: the nodes still have coordinates in their own systems
            // (association 9), and those systems must be usable by then.
            vdm_ConnectNodesToGlobal(m, s->coordsys);
            vis_IdTranEnd(ids);
        }
    }
    return true;
}

void scanResults(vdm_NASLib* p, vdm_NASH5* s);
} // namespace vdm_nash5

using namespace vdm_nash5;

void vdm_NASLib_H5PadName(const char* name, char* out)
{
    // out needs nine bytes. Longer names are cut to eight letters, and a null name gives eight
    // blanks; CBAR becomes CBAR and four blanks.
    size_t n = name ? strnlen(name, 8) : 0;
    memset(out, ' ', 8);
    if (n)
        memcpy(out, name, n);
    out[8] = '\0';
}

int64_t vdm_NASLib_H5Schema(vdm_NASLib* p)
{
    // 0 stands for no open HDF5 file, since the open replaces a schema of 0 by a number.
    return p && p->h5 ? p->h5->schema : 0;
}

void vdm_NASLib_H5Tables(vdm_NASLib* p, vsy_HashTable** eprop, vsy_HashTable** mprop,
                         vsy_HashTable** rcase, vsy_HashTable** lcase)
{
    // The tables stay with the reader and end with vdm_NASLib_CloseH5; callers must neither end
    // nor keep them. Without an HDF5 file all four are set to null.
    vdm_NASH5* s = p ? p->h5 : nullptr;
    *eprop = s ? s->eprop : nullptr;
    *mprop = s ? s->mprop : nullptr;
    *rcase = s ? s->rcase : nullptr;
    *lcase = s ? s->lcase : nullptr;
}

int vdm_NASLib_H5SubcaseClass(vdm_NASLib* p, int sid)
{
    if (!p || !p->h5)
        return 0;
    auto it = p->h5->subclass.find(sid);
    return it == p->h5->subclass.end() ? 0 : it->second;
}

const char* vdm_NASLib_H5SubcaseText(vdm_NASLib* p, int sid, int which)
{
    // Never returns null: an unknown subcase or a which outside 1 to 3 gives an empty text. A text
    // found belongs to the reader and is gone after the close.
    if (!p || !p->h5 || which < 1 || which > 3)
        return "";
    auto& t = p->h5->texts[which - 1];
    auto it = t.find(sid);
    return it == t.end() ? "" : it->second.c_str();
}

void vdm_NASLib_OpenH5(vdm_NASLib* p, const char* path)
{
    /* a file to be written is never read in its place */
    if (p->status == 2)
    {
        fail(p, SYS_ERROR_OPERATION, "HDF5 not supported for writing");
        return;
    }
    if (!path)
    {
        fail(p, SYS_ERROR_FILE, "filename= ");
        return;
    }
    // Until the release at the end the state is owned here, so each return below closes the file
    // and frees what was made. p->h5 is not set before the last error return has been passed.
    std::unique_ptr<vdm_NASH5> s(new vdm_NASH5);
    for (int k = 0; k < VDM_NASELEM_NUMROW; k++)
    {
        const vdm_NASElemRow& r = vdm_NASElemTable[k];
        // Other families are left out so that their names are not taken for cards. Where two rows
        // of the table share a name, the later one stands.
        if (r.family != 0 && r.family != 2)
            continue;
        char padded[9];
        vdm_NASLib_H5PadName(r.card, padded);
        s->elemnames[padded] = k;
    }
    s->h5 = vdm_H5Begin();
    if (!s->h5 || !s->props || !s->implicit || !s->eprop || !s->mprop || !s->coordsys || !s->gprop)
    {
        fail(p, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_H5Open(s->h5, path, &s->schema);
    if (int e = vdm_H5Error(s->h5))
    {
        char text[1100];
        // Room for the prefix and the 1024 letters of the path let through.
        snprintf(text, sizeof text, "filename= %.1024s", path);
        fail(p, e, text);
        return;
    }
    // A file without a schema number is taken as 20160, so that the limits of the result rows have
    // something to be compared with.
    if (s->schema == 0)
        s->schema = 20160;
    vdm_H5* h = s->h5;
    if (!inGroup(h, "NASTRAN/INPUT/PARAMETER/CASECC", [&]() { caseControl(s.get()); }))
    {
        fail(p, SYS_ERROR_FORMAT, "No CASECC defined");
        return;
    }
    // The groups are read in an order that matters further on: nodes and elements must be in
    // before the mesh is built, and the mass matrices come after the other elements so that they
    // are appended behind them. Groups the file lacks are skipped.
    inGroup(h, "NASTRAN/INPUT/COORDINATE_SYSTEM", [&]() { coordinateSystems(s.get()); });
    inGroup(h, "NASTRAN/INPUT/NODE", [&]() { grids(s.get()); });
    if (s->nodes.empty())
    {
        fail(p, SYS_ERROR_FILE, "No nodes defined");
        return;
    }
    inGroup(h, "NASTRAN/INPUT/ELEMENT", [&]() { elements(s.get()); });
    inGroup(h, "NASTRAN/INPUT/MATRIX", [&]() { massMatrices(s.get()); });
    if (s->elems.empty())
    {
        fail(p, SYS_ERROR_FILE, "No elements defined");
        return;
    }
    inGroup(h, "NASTRAN/INPUT/MATERIAL", [&]() { materials(s.get()); });
    inGroup(h, "NASTRAN/INPUT/PROPERTY", [&]() { properties(s.get()); });
    // An error has been reported when this returns false. Loads must wait until after it, as they
    // use the grid functions it makes.
    if (!buildMesh(p, s.get()))
        return;
    inGroup(h, "NASTRAN/INPUT/CONSTRAINT", [&]() { constraints(s.get()); });
    inGroup(h, "NASTRAN/INPUT/LOAD", [&]() { loads(s.get()); });
    // Works from the associations buildMesh gave the elements: table row, property id and
    // own-values property.
    vdm_NASFilResolveProps(s->props, s->eprop, s->connect);
    int ne = (int)s->elems.size(), nn = (int)s->nodes.size();
    vdm_NASFilResolveOffsets(s->offsets.data(), s->offsets.size(), s->connect, s->coordsys);
    // Follows the property resolution because it works on eprop, which is empty before that.
    if (s->rods)
        vdm_NASFilBeamToTruss(s->eprop, s->connect, ne);

    s->library = vdm_LibraryBegin();
    if (!s->library)
    {
        fail(p, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_Library* lib = s->library;
    vdm_LibraryDef(lib, path, 34);
    char schema[32];
    snprintf(schema, sizeof schema, "%lld", (long long)s->schema);
    vis_GPropSetValuec(s->gprop, 5, "Nastran h5");
    vis_GPropSetValuec(s->gprop, 6, schema);
    vis_GPropSetValuei(s->gprop, 2, 34);
    int dbl = (p->convention & 0x10) != 0;
    int nsys = 0;
    vsy_HashTableCount(s->coordsys, &nsys);
    if (nsys)
        vdm_LibraryDefCoordSys(s->coordsys, lib, dbl);
    // The base value depends on shells being present, and each further bit is added only when the
    // model read has something for that attribute, so that no attribute is declared without
    // records behind it.
    int flags = (s->shells ? 0x2C11 : 0x411) | (s->elemsys.empty() ? 0 : 0x02) |
                (s->offsets.empty() ? 0 : 0x20000) | (s->orientgrid ? 0x1000 : 0) |
                (s->pinflags ? 0x40000 : 0) | (s->matorients.empty() ? 0 : 0x08);
    vdm_LibraryDefConnect(s->connect, lib, dbl ? 19 : 3, flags);
    int count = 0;
    vsy_HashTableCount(s->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(lib, s->mprop);
    vsy_HashTableCount(s->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(lib, s->eprop);
    vdm_LibraryDefGProp(s->gprop, lib);
    // The keys are sorted so that cases enter the library by ascending id, whatever order the hash
    // table gives them in.
    for (vsy_HashTable* cases : {s->rcase, s->lcase})
    {
        vsy_HashTableCount(cases, &count);
        std::vector<int> keys((size_t)count);
        if (count)
            vsy_HashTableAllKeys(cases, keys.data());
        std::sort(keys.begin(), keys.end());
        for (int key : keys)
            if (cases == s->rcase)
                vdm_LibraryDefRCase(lib, cases, key, nn);
            else
                vdm_LibraryDefLCase(lib, cases, key, 6, nn, ne);
    }
    vdm_NASFilResolveOrient(s->elemsys.data(), s->elemsys.size(), s->connect, s->coordsys);
    if (!s->matorients.empty())
    {
        // Starts at 0 for each element, so elements without a material direction have angle 0. It
        // must be filled before the first result read, which passes it to the stress transform.
        s->elemangles.assign((size_t)ne, 0.0f);
        vdm_NASFilResolveMatOrient(s->matorients.data(), s->matorients.size(), s->connect,
                                   s->coordsys, s->elemangles.data());
    }
    // Set before the scan because the scan asks for subcase classes and titles through p. The
    // unique_ptr still owns the state at this point, and no return lies between here and the
    // release.
    p->h5 = s.get();
    scanResults(p, s.get());
    /* the reader ends the mesh and the library from here on */
    vdm_NASLib_AdoptModel(p, s->connect, s->library);
    // Both belong to the reader now; cleared so that the destructor does not end them a second
    // time.
    s->connect = nullptr;
    s->library = nullptr;
    p->libtype = 34;
    s.release();
}

void vdm_NASLib_CloseH5(vdm_NASLib* p)
{
    if (!p || !p->h5)
        return;
    // Ends the file and the tables, but not the mesh and library, which the reader took over.
    delete p->h5;
    p->h5 = nullptr;
}

namespace vdm_nash5
{
void readDomains(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    /* states count from 1 per subcase in the order their keys appear */
    std::map<int, std::map<std::vector<double>, int>> keys;
    eachRow(h, "DOMAINS",
            [&]()
            {
                Domain d;
                d.id = geti(h, 0);
                d.subcase = geti(h, 1);
                d.step = geti(h, 2);
                d.analysis = geti(h, 3);
                d.v1 = getr(h, 4);
                d.v2 = getr(h, 5);
                // Fourteen members are read in all, so this loop covers 6 to 13.
                for (int k = 0; k < 8; k++)
                    d.more[k] = geti(h, 6 + k);
                d.random = d.more[2];
                // Two rows of a subcase with equal step, values and these two codes are the same
                // state. Rows with v1 of 10, 20 and 10, otherwise alike, get states 1, 2 and 1;
                // another subcase begins at 1 again.
                std::vector<double> key = {(double)d.step, d.v1, d.v2, (double)d.more[0],
                                           (double)d.more[2]};
                auto& sub = keys[d.subcase];
                auto it = sub.find(key);
                if (it == sub.end())
                    it = sub.emplace(key, (int)sub.size() + 1).first;
                d.state = it->second;
                // The first row of a domain id stands if the id is repeated.
                s->domains.emplace(d.id, d);
            });
}

int qualifier(const char* name)
{
    // The index in the qualifier table is the code the dataset definitions take. Names not in the
    // table give -1 and are left out by defineResult.
    for (int k = 0; k < VDM_NUMQUAL; k++)
        if (vdm_QualTable[k].name && strcmp(vdm_QualTable[k].name, name) == 0)
            return k;
    return -1;
}

/* an element result of a subgroup, appended once its sections are known */
struct Pending
{
    // Owned here until appendPending gives it to the library or ends it, so a filled map must go
    // through that function.
    vdm_Dataset* ds = nullptr;
    Result result;
};

bool layered(const vdm_NASH5Row& row)
{
    // The second id of a row means a ply number for kind 1 and a grid for kind 2, so the presence
    // of second alone is not enough.
    return row.second && row.kind == 1;
}

/* the state attributes of a new result dataset */
void stateAttributes(vdm_NASLib* p, vdm_Dataset* ds, const vdm_NASH5Row& row, const Domain& d)
{
    vdm_DatasetSetTitles(ds, vdm_NASLib_H5SubcaseText(p, d.subcase, 1),
                         vdm_NASLib_H5SubcaseText(p, d.subcase, 2),
                         vdm_NASLib_H5SubcaseText(p, d.subcase, 3), "");
    /* the path up to its first '/' */
    char source[81];
    // A path such as STRESS/NAME gives the source STRESS; one without a slash is used whole.
    snprintf(source, sizeof source, "%.*s", (int)strcspn(row.path, "/"), row.path);
    vdm_DatasetAddAttributec(ds, "DataSource", source);
    // For modes v1 is the eigenvalue, and the frequency is its root over two pi: 100 gives 10 /
    // 6.283, about 1.59. A negative eigenvalue gives a negative frequency instead of the root of a
    // negative number.
    float v = (float)d.v1;
    float freq =
        v < 0.0f ? -sqrtf(fabsf(v)) / (2.0f * (float)M_PI) : sqrtf(v) / (2.0f * (float)M_PI);
    // Codes 2 and 5 get frequency and eigenvalue, 6 a time, 8 a load factor. Other analyses have
    // no attribute for the value.
    if (d.analysis == 2 || d.analysis == 5)
    {
        vdm_DatasetAddAttributefv(ds, "Frequency", 1, &freq);
        vdm_DatasetAddAttributefv(ds, "Eigenvalue", 1, &v);
    }
    else if (d.analysis == 6)
        vdm_DatasetAddAttributefv(ds, "Time", 1, &v);
    else if (d.analysis == 8)
        vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &v);
}

/* the dataset of a table row for one block of its rows: made, or the one
   of the same name found again. Nodal results go to the library at once;
   the element results of a subgroup wait in pending until their sections
   are known. */
void defineResult(vdm_NASLib* p, vdm_NASH5* s, const vdm_NASH5Row& row, const Domain& d,
                  const Entry& entry, std::map<std::string, Pending>* pending)
{
    // Nodal results have no sections, so their length is known at once and they need not wait.
    if (row.loc == 1)
        pending = nullptr;
    int prefix = -1;
    vdm_DatasetPrefixCode(row.prefix, &prefix);
    if (prefix < 0)
        return;
    // Overwritten by each result defined, so the last one decides the solution type of the model.
    s->sol = d.analysis == 2   ? 2
             : d.analysis == 5 ? 6
             : d.analysis == 6 ? 4
             : d.analysis == 8 ? 3
                               : 1;
    int qual[3], nqual = 0;
    for (const char* q : row.qual)
        if (q && qualifier(q) >= 0)
            qual[nqual++] = qualifier(q);
    // The random code of the domain adds a qualifier of its own, which keeps, for instance, RMS
    // values in a dataset apart from the plain ones of the same table row.
    int q = d.random == 1   ? qualifier("PSD")
            : d.random == 3 ? qualifier("RMS")
            : d.random == 4 ? qualifier("NOZ")
                            : -1;
    if (q >= 0)
        qual[nqual++] = q;
    vdm_Dataset* ds = nullptr;
    int ne = (int)s->elems.size();
    /* the mode kind of the analysis: real eigenvalues give vibration modes
       ("Category" and the Contents' mode); the other codes name no kit
       category (as codes, 1 would read as buckling) */
    const int category = d.analysis == 2 ? 2 : 0;
    // The length given here takes one section per element. For element results declareSections
    // puts the final length in once the sections are known.
    if (row.loc == 5)
        vdm_DatasetDefResultEL(0, prefix, nqual, qual, "", 0, row.part, category, 0, 0,
                               (int64_t)row.nval * s->elemnodes, row.nval, ne, d.subcase, d.state,
                               0, &ds);
    else if (row.loc == 4)
        vdm_DatasetDefResultE(0, prefix, nqual, qual, "", 0, row.part, category, 0, 0, row.nval,
                              ne, d.subcase, d.state, 0, &ds);
    else
        vdm_DatasetDefResult(0, prefix, nqual, qual, "", 0, row.part, category, 0, row.nval,
                             (int)s->nodes.size(), d.subcase, d.state, 0, &ds);
    if (!ds)
        return;
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    // The kit builds the name from prefix, qualifiers, subcase and state. That name is how a
    // further block of the same result is recognised, so it is asked for even if the new dataset
    // is then dropped.
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    Result* res = nullptr;
    bool fresh = true;
    if (pending)
    {
        char key[300];
        // Zero padding makes the order of the map that of the numbers: subcase, then state, then
        // name. Without it, state 10 would be appended before state 2.
        snprintf(key, sizeof key, "%010d %010d %s\n", d.subcase, d.state, name);
        auto it = pending->find(key);
        fresh = it == pending->end();
        if (fresh)
            it = pending->emplace(key, Pending()).first;
        else
            vdm_DatasetEnd(ds);
        if (fresh)
            it->second.ds = ds;
        res = &it->second.result;
    }
    else
    {
        // When the name is new, the library's count is the index the dataset will get when
        // appended below. When it is found, the new dataset is ended and the block joins the
        // result already at that index.
        int idx = -1, found = 0;
        vdm_LibrarySearchDataset(s->library, name, 1, &idx, &found);
        fresh = !found;
        if (found)
            vdm_DatasetEnd(ds);
        else
            vdm_LibraryNumDataset(s->library, &idx);
        res = &s->results[idx];
    }
    if (fresh)
    {
        // Marks the strain results, tensors with prefix E and those with prefix SEK, with strain
        // type 2. It is done once per dataset, as are the attributes.
        if ((strcmp(row.prefix, "E") == 0 && row.nval == 6) || strcmp(row.prefix, "SEK") == 0)
            vdm_DatasetSetStrainType(ds, 2);
        stateAttributes(p, ds, row, d);
        res->nval = row.nval;
        res->loc = row.loc;
        res->part = row.part;
        res->pairs = row.part == 5;
        if (!pending)
            vdm_LibraryAppendDataset(s->library, ds);
    }
    // Done for new and found datasets alike: this is how the blocks of several element kinds come
    // together in one result.
    res->entries.push_back(entry);
}

/* the rows of an index dataset of the current group (domain id, position,
   length): each defines or extends the datasets of the table rows of its
   path that hold for the domain's subcase class and the schema */
void indexRows(vdm_NASLib* p, vdm_NASH5* s, const char* name, const std::string& path, bool nodal,
               std::map<std::string, Pending>* pending)
{
    vdm_H5* h = s->h5;
    // A path no table row names is left before its index dataset is opened.
    auto rows = s->rowsByPath.equal_range(path);
    if (rows.first == rows.second)
        return;
    eachRow(h, name,
            [&]()
            {
                auto dom = s->domains.find(geti(h, 0));
                int v[2] = {0, 0}, n = 0;
                vdm_H5GetInts(h, 1, 1, &v[0], &n);
                vdm_H5GetInts(h, 2, 1, &v[1], &n);
                // Blocks of unknown domains, with a negative start or without rows define nothing.
                if (dom == s->domains.end() || v[0] < 0 || v[1] <= 0)
                    return;
                int cls = vdm_NASLib_H5SubcaseClass(p, dom->second.subcase);
                for (auto it = rows.first; it != rows.second; ++it)
                {
                    const vdm_NASH5Row& row = *it->second;
                    // The schema range includes low and excludes high, and 0 leaves that side
                    // open. With low 20180 and high 20200, schema 20190 fits and 20200 does not,
                    // so two rows can share a path on either side of a change of layout.
                    if (row.cls == cls && (!row.low || s->schema >= row.low) &&
                        (!row.high || s->schema < row.high))
                        defineResult(p, s, row, dom->second, {&row, v[0], v[1], nodal}, pending);
                }
            });
}

/* the entity ids of rows [first, first + rows) of a data dataset: the
   row's id member (element rows also under "EID"), and the second id
   member when the row has one; NULL (nothing written) when unreadable */
int64_t* readIds(vdm_NASH5* s, const char* path, const vdm_NASH5Row& row, int64_t first,
                 int64_t rows, int* per)
{
    // The result has per values for each row, one after the other: the id at r * per and the
    // second id behind it. The caller frees the array.
    const char* names[2] = {row.id, row.second};
    int count = row.second ? 2 : 1;
    int64_t* ids = nullptr;
    *per = 0;
    vdm_H5ReadInts(s->h5, path, count, names, first, rows, &ids, per);
    // Element rows whose id member cannot be read under the table's name are tried once more under
    // EID. Nodal rows, and those already using EID, are not.
    if ((vdm_H5Error(s->h5) || !ids) && row.loc != 1 && strcmp(row.id, "EID") != 0)
    {
        free(ids);
        ids = nullptr;
        names[0] = "EID";
        vdm_H5ReadInts(s->h5, path, count, names, first, rows, &ids, per);
    }
    // Also refuses a number of values per row other than the one asked for, since callers step
    // through the array by it.
    if (vdm_H5Error(s->h5) || !ids || *per != count)
    {
        free(ids);
        return nullptr;
    }
    return ids;
}

// Rows are read in pieces of this size, so that the memory in use at one time does not grow with
// the block.
const int64_t kPiece = 65536;
/* plies of one element kept as sections at most */
const size_t kMaxPlies = 65535;

/* the element index of an element row, 0 when the model lacks it or the
   row is to be passed over: an id of 0 is the element of the row before
   (grid point forces list the grid's loads under it: none of theirs) */
int elementOfRow(vdm_NASH5* s, const vdm_NASH5Row& row, int prefix, int64_t id, int* previous)
{
    // The caller keeps previous outside its loop over pieces, so a row of id 0 at the start of a
    // piece still finds its element. Ids 12, 0, 0 all give element 12; after an id the model
    // lacks, the zeros give none as well.
    int ix = 0;
    if (id == 0)
        ix = row.kind == 2 ? 0 : *previous;
    else if ((prefix == 51 || prefix == 98 || prefix == 125) && id == 10000000)
        ix = 0;
    else if (id > INT32_MIN && id < INT32_MAX)
    {
        // Only ids that fit an int get here, so the cast cannot turn a large id into that of
        // another element.
        auto it = s->elemix.find((int)id);
        ix = it == s->elemix.end() ? 0 : it->second;
    }
    *previous = ix;
    return ix;
}

/* The section of a ply of an element: the place of its id among the
   element's plies in the order the rows give them, a new ply taking the
   next place; -1 for a ply number beyond what an int holds or beyond the
   plies a section word can count. */
int plySection(std::unordered_map<int, std::vector<int>>& plies, int ix, int64_t ply)
{
    if (ply <= INT32_MIN || ply >= INT32_MAX)
        return -1;
    // Sections count from 0. Ply ids 101, 102, 101 of one element give 0, 1, 0. declareSections
    // and fillEntry must both go through this function with the rows in the same order, or values
    // land in the wrong ply.
    std::vector<int>& list = plies[ix];
    auto at = std::find(list.begin(), list.end(), (int)ply);
    if (at != list.end())
        return (int)(at - list.begin());
    if (list.size() >= kMaxPlies)
        return -1;
    list.push_back((int)ply);
    return (int)list.size() - 1;
}

/* where each entity's values start (from 1; the total at the end), by the
   section words of the elements (none: one section each) */
std::vector<int64_t> spans(const vdm_NASH5* s, const Result& res, const std::vector<int>& sect)
{
    int n = res.loc == 1 ? (int)s->nodes.size() : (int)s->elems.size();
    // Two places more than entities: place 0 is unused, as indexes start at 1, and the last holds
    // the total. The room of entity e is therefore first[e + 1] - first[e] for the last one too.
    std::vector<int64_t> first((size_t)n + 2, 0);
    int64_t total = 0;
    for (int e = 1; e <= n; e++)
    {
        first[(size_t)e] = total;
        // The low 24 bits of a section word are the number of sections; the type is above them.
        int nsect = (size_t)e < sect.size() ? sect[(size_t)e] & 0xffffff : 1;
        int positions = res.loc == 5 ? (int)s->elems[(size_t)e - 1].grids.size() : 1;
        // Two sections on a four-node element with six values take 2 x 4 x 6 = 48 floats, or 96 as
        // complex pairs. For results per element or node the positions are 1.
        total += (int64_t)nsect * positions * res.nval * (res.pairs ? 2 : 1);
    }
    first[(size_t)n + 1] = total;
    return first;
}

/* the section words of a result's elements from the table it links to;
   none without one */
std::vector<int> sectionWords(const vdm_NASH5* s, const Result& res)
{
    void* t = nullptr;
    if (!res.sectname.empty() && s->sectdict)
        vsy_DictionaryLookup(s->sectdict, res.sectname.c_str(), &t);
    // No table means one section for each element, which spans reads from the empty vector. With a
    // table, elements beyond its end keep word 0 and so get no room.
    if (!t)
        return {};
    int ne = (int)s->elems.size(), have = 0;
    vis_IdTranInq((vis_IdTran*)t, &have);
    std::vector<int> sect((size_t)ne + 1, 0);
    for (int e = 1; e <= ne && e <= have; e++)
        vis_IdTranGetId((vis_IdTran*)t, e, &sect[(size_t)e]);
    return sect;
}

/* The section words of an element result's elements and the plies of a
   layered one, read from the rows; the tables it links to; the record
   length. Only the tables are kept: a read finds its layout again from
   them, so that many states of a large model hold no per-element lists. */
void declareSections(vdm_NASH5* s, vdm_Dataset* ds, Result& res)
{
    // Runs once per element result during the open and reads only the id members, not the values.
    // It must run before the dataset is appended, as it sets links and the final length on it.
    int ne = (int)s->elems.size();
    bool sectioned = false, layers = false;
    for (const Entry& e : res.entries)
    {
        // One sectioned or layered block is enough to give the whole result a table, in which
        // elements of the other blocks then have one section.
        sectioned = sectioned || e.row->nsect > 0 || layered(*e.row);
        layers = layers || layered(*e.row);
    }
    std::vector<int> sect;
    if (sectioned)
    {
        sect.assign((size_t)ne + 1, 0);
        std::unordered_map<int, std::vector<int>> plies;
        int prefix = -1;
        for (const Entry& e : res.entries)
        {
            if (e.row->nsect <= 0 && !layered(*e.row))
                continue;
            vdm_DatasetPrefixCode(e.row->prefix, &prefix);
            char path[VDM_H5_NAMEMAX + 32];
            snprintf(path, sizeof path, "NASTRAN/RESULT/%s/%s", e.nodal ? "NODAL" : "ELEMENTAL",
                     e.row->path);
            int previous = 0;
            for (int64_t first = 0; first < e.length; first += kPiece)
            {
                int64_t rows = std::min(e.length - first, kPiece);
                int per = 0;
                // An unreadable block ends here without an error; its elements keep what other
                // blocks gave them, or the single section given below.
                int64_t* ids = readIds(s, path, *e.row, e.position + first, rows, &per);
                if (!ids)
                    break;
                for (int64_t r = 0; r < rows; r++)
                {
                    int ix = elementOfRow(s, *e.row, prefix, ids[r * per], &previous);
                    if (ix <= 0 || ix > ne)
                        continue;
                    if (layered(*e.row))
                        plySection(plies, ix, ids[r * per + 1]);
                    else
                        vut_packTypeId(e.row->group, e.row->nsect, &sect[(size_t)ix]);
                }
                free(ids);
            }
        }
        vsy_CVect* lays = layers ? vsy_CVectBegin() : nullptr;
        if (lays)
            vsy_CVectDef(lays, ne);
        vis_IdTran* table = vis_IdTranBegin();
        if (table)
            vis_IdTranDef(table, ne);
        for (int e = 1; e <= ne; e++)
        {
            // Plies count first: an element met in layered rows gets type 1 and as many sections
            // as it has plies. One that no row gave a word gets type 0 with one section, so that
            // no element is left without room.
            int& word = sect[(size_t)e];
            auto it = plies.find(e);
            if (it != plies.end() && !it->second.empty())
            {
                vut_packTypeId(1, (int)it->second.size(), &word);
                if (lays)
                    for (int ply : it->second)
                        vdm_LayerAppend(lays, e, 1, ply);
            }
            if ((word & 0xffffff) == 0)
                vut_packTypeId(0, 1, &word);
            if (table)
                vis_IdTranSetId(table, e, word);
        }
        if (table)
        {
            if (!s->sectdict)
                s->sectdict = vsy_DictionaryBegin();
            char name[VDM_NAME_MAX] = "";
            vdm_LibraryDefElemSect(s->library, s->sectdict, &s->numsect, table, ne, 0, name,
                                   nullptr, nullptr);
            vis_IdTranEnd(table);
            // The name the library gave the table is kept twice: as the dataset's link, and in the
            // result, where sectionWords looks it up at each read.
            vdm_DatasetAddAttributec(ds, "Link.Section", name);
            res.sectname = name;
        }
        if (lays)
        {
            /* the plies need a table of their own only where they are not
               1, 2, 3 ... of every element */
            int irregular = 0;
            vdm_LayerCompress(lays, ne, nullptr, &irregular);
            if (irregular)
            {
                if (!s->laysdict)
                    s->laysdict = vsy_DictionaryBegin();
                char name[VDM_NAME_MAX] = "";
                int flag = 0;
                vdm_LibraryDefElemLays(s->library, s->laysdict, &s->numlays, lays, name, &flag);
                if (flag)
                    vdm_DatasetAddAttributec(ds, "Link.Layers", name);
            }
            vsy_CVectEnd(lays);
        }
    }
    // spans counts floats, while a complex record counts one value for both parts: 96 floats make
    // a length of 48. fillResult doubles it again to compare the two.
    int64_t total = spans(s, res, sect).back();
    vdm_DatasetSetLenRec(ds, res.pairs ? total / 2 : total);
}

/* the element results of one group, in the order of their keys, each
   with its sections */
void appendPending(vdm_NASH5* s, std::map<std::string, Pending>& pending)
{
    for (auto& pd : pending)
    {
        /* a name another group gave already keeps its first rows */
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0, idx = 0, found = 0;
        vdm_DatasetInq(pd.second.ds, name, &lrec, &nrow, &ncol, &type);
        vdm_LibrarySearchDataset(s->library, name, 1, &idx, &found);
        if (found)
        {
            vdm_DatasetEnd(pd.second.ds);
            continue;
        }
        declareSections(s, pd.second.ds, pd.second.result);
        // Asked for only after declareSections, which defines tables in the same library, so that
        // the index is the one this dataset gets.
        vdm_LibraryNumDataset(s->library, &idx);
        vdm_LibraryAppendDataset(s->library, pd.second.ds);
        s->results[idx] = std::move(pd.second.result);
    }
    pending.clear();
}

void scanResults(vdm_NASLib* p, vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    const std::vector<vdm_NASH5Row>& rows = vdm_NASH5ResultRows();
    // Copied or merged by a bit of the convention before the pointers into it are taken in the
    // loop below.
    s->rows = (p->convention & 0x100000) ? vdm_NASH5MergedRows(rows) : rows;
    for (const vdm_NASH5Row& r : s->rows)
        s->rowsByPath.emplace(r.path, &r);
    // Needed as the first length of element-node results, so it is summed before any result is
    // defined.
    for (const Elem& e : s->elems)
        s->elemnodes += (int64_t)e.grids.size();
    // The index rows name their domains by id, so the domains must be read before them.
    inGroup(h, "NASTRAN/RESULT", [&]() { readDomains(s); });
    /* grid point forces are nodal datasets of element-node results */
    std::map<std::string, Pending> pending;
    inGroup(h, "INDEX/NASTRAN/RESULT/NODAL",
            [&]()
            {
                eachMember(h,
                           [&](int kind, const char* name)
                           {
                               if (kind == 2)
                                   indexRows(p, s, name, name, true, &pending);
                           });
            });
    // Appended before the element groups are walked, so a result of the same name found there
    // gives way to the nodal group's.
    appendPending(s, pending);
    inGroup(h, "INDEX/NASTRAN/RESULT/ELEMENTAL",
            [&]()
            {
                eachMember(h,
                           [&](int kind, const char* group)
                           {
                               if (kind != 1)
                                   return;
                               std::string sub = group;
                               inGroup(h, group,
                                       [&]()
                                       {
                                           eachMember(h,
                                                      [&](int k, const char* name)
                                                      {
                                                          // The path of an element result is its group and
                                                          // dataset name together, the form the table rows
                                                          // use; nodal ones above have the dataset name alone.
                                                          if (k == 2)
                                                              indexRows(p, s, name,
                                                                        sub + "/" + name, false,
                                                                        &pending);
                                                      });
                                       });
                               appendPending(s, pending);
                           });
            });
}

/* the values of one block of rows into a result's record */
struct Fill
{
    // Shared by the entries of one read: touched and plies carry over from block to block, so one
    // Fill must serve the whole result and no other.
    vdm_NASH5* s;
    const Result& res;
    float* out;
    bool markundef;
    // By entity index, 1 once a row has given it values. The column read uses it to tell absent
    // entities.
    std::vector<char> touched;
    vdm_NASOP2Xform xf;
    /* the layout of the record: the section words of its elements (none
       without a table), where each entity starts, the plies met */
    std::vector<int> sect;
    std::vector<int64_t> first;
    // Built anew in each read by plySection, as the open kept only the number of plies and not
    // their places.
    std::unordered_map<int, std::vector<int>> plies;
};

/* the sign the kit gives element forces: the moments of shells, the
   shears of beams */
void forceSigns(const Fill& f, const vdm_NASH5Row& row, int ix, float* at, int sect, int npos)
{
    // Shells have values 3 to 5 turned and beams 1 and 2; for other features to is -1 and the loop
    // does nothing.
    int feature = vdm_NASElemTable[f.s->elems[(size_t)ix - 1].row].feature;
    int from = feature == 2 ? 3 : feature == 4 ? 1 : 0;
    int to = feature == 2 ? 5 : feature == 4 ? 2 : -1;
    int w = f.res.pairs ? 2 : 1;
    for (int n = 0; n < sect * npos; n++)
        for (int k = from; k <= to && k < row.nval; k++)
            for (int h = 0; h < w; h++)
            {
                float& v = at[((size_t)n * row.nval + k) * w + h];
                // In a complex pair both parts are turned. A single part goes through
                // vdm_NASLibNegate, which is told which part it is.
                v = w == 2 ? -v : vdm_NASLibNegate(row.part, v);
            }
}

void fillEntry(Fill& f, const Entry& e)
{
    vdm_NASH5* s = f.s;
    const vdm_NASH5Row& row = *e.row;
    const Result& res = f.res;
    bool nodal = row.loc == 1;
    char path[VDM_H5_NAMEMAX + 32];
    snprintf(path, sizeof path, "NASTRAN/RESULT/%s/%s", e.nodal ? "NODAL" : "ELEMENTAL", row.path);
    int prefix = -1;
    vdm_DatasetPrefixCode(row.prefix, &prefix);
    int w = res.pairs ? 2 : 1;
    int nvalues = (int)row.values.size();
    // When the members are arrays, each must have exactly row.arrays values, because the map
    // addresses them by place. -1 leaves the width unchecked for rows of single members.
    int width = row.arrays ? nvalues * row.arrays : -1;
    // The number of entities, from the two extra places spans adds.
    int nent = (int)f.first.size() - 2;
    int previous = 0;
    std::vector<float> corner;
    for (int64_t first = 0; first < e.length; first += kPiece)
    {
        int64_t rows = std::min(e.length - first, kPiece);
        int perid = 0, perrow = 0;
        double* vals = nullptr;
        int64_t* ids = readIds(s, path, row, e.position + first, rows, &perid);
        if (ids)
            vdm_H5ReadReals(s->h5, path, nvalues, row.values.data(), e.position + first, rows,
                            &vals, &perrow);
        /* a failed read defines nothing, rather than being read as though
           it had values; arrays of another length than the row's are not
           the layout the map reads */
        if (!ids || vdm_H5Error(s->h5) || !vals || perrow < nvalues ||
            (width > 0 && perrow != width))
        {
            free(ids);
            free(vals);
            return;
        }
        for (int64_t r = 0; r < rows; r++)
        {
            int64_t id = ids[r * perid];
            int ix = 0;
            if (nodal)
            {
                auto it =
                    id > INT32_MIN && id < INT32_MAX ? s->nodeix.find((int)id) : s->nodeix.end();
                ix = it == s->nodeix.end() ? 0 : it->second;
            }
            else
                ix = elementOfRow(s, row, prefix, id, &previous);
            if (ix <= 0 || ix > nent)
                continue;
            int nsect = (size_t)ix < f.sect.size() ? f.sect[(size_t)ix] & 0xffffff : 1;
            int positions = row.loc == 5 ? (int)s->elems[(size_t)ix - 1].grids.size() : 1;
            /* which sections and positions the row gives */
            int s0 = 0, s1 = std::min(std::max(row.nsect, 1), nsect);
            if (layered(row))
            {
                /* the plies take their sections in the order the open met
                   them, the rows being met in the same order */
                s0 = plySection(f.plies, ix, ids[r * perid + 1]);
                if (s0 < 0 || s0 >= nsect)
                    continue;
                s1 = s0 + 1;
            }
            // npos limits a row to the first positions, such as a centre alone or the corners; 0
            // means all of them.
            int n0 = 0, n1 = row.npos ? std::min(row.npos, positions) : positions;
            if (row.kind == 2)
            {
                int64_t grid = ids[r * perid + 1];
                // A row of kind 2 gives one grid of the element, so only its place in the
                // element's grids is written. The other places are filled by other rows.
                const std::vector<int>& g = s->elems[(size_t)ix - 1].grids;
                auto at = std::find(g.begin(), g.end(), (int)grid);
                if (grid <= INT32_MIN || grid >= INT32_MAX || at == g.end())
                    continue;
                n0 = (int)(at - g.begin());
                n1 = n0 + 1;
            }
            // The room found by spans and the size worked out here must agree, or the writes below
            // would run into the next entity.
            int64_t span = f.first[(size_t)ix + 1] - f.first[(size_t)ix];
            if ((int64_t)nsect * positions * row.nval * w != span)
                continue;
            float* base = f.out + f.first[(size_t)ix];
            /* the values of an entity read are 0 where the rows give none */
            if (f.markundef && !f.touched[(size_t)ix])
                std::fill(base, base + span, 0.0f);
            // Clearing is done only at the first row of an entity, so that later rows add their
            // sections and positions without wiping the earlier ones.
            f.touched[(size_t)ix] = 1;
            const double* v = vals + (size_t)r * (size_t)perrow;
            bool finite = true;
            for (int sc = s0; sc < s1; sc++)
                for (int n = n0; n < n1; n++)
                {
                    // The order in the record is section, then position, then value, and innermost
                    // the real and imaginary part.
                    float* at = base + ((size_t)sc * positions + n) * row.nval * w;
                    for (int k = 0; k < row.nval && k < 8; k++)
                    {
                        // The first position has a map of its own; the others share the second,
                        // moved on by pstride for each position after the second. With a map value
                        // of 5, sstride 0 and pstride 9, position 3 reads place 5 + 2 x 9 = 23. A
                        // map value of -1 gives 0.
                        int from = row.map[n ? 1 : 0][k];
                        if (from >= 0)
                            from += sc * row.sstride + (n > 1 ? (n - 1) * row.pstride : 0);
                        for (int h = 0; h < w; h++)
                        {
                            // Imaginary parts lie nreal places after the real ones in the row. A
                            // place beyond the end of the row gives 0.
                            int idx = from >= 0 ? from + h * row.nreal : -1;
                            double x = idx >= 0 && idx < perrow ? v[idx] : 0.0;
                            // Infinite and undefined numbers are stored as 0 and also switch off
                            // the transform below for this row, since a tensor with such a hole
                            // cannot be turned.
                            if (idx >= 0 && !isfinite(x))
                            {
                                finite = false;
                                x = 0.0;
                            }
                            at[k * w + h] = (float)x;
                        }
                    }
                    /* the axial value belongs to every stress point */
                    if (row.bar == 1)
                        for (int h = 0; h < w; h++)
                        {
                            // Place 4 of the row is the axial stress; it is added to the first
                            // value of the position, real to real and imaginary to imaginary.
                            int idx = 4 + h * row.nreal;
                            double x = idx < perrow ? v[idx] : 0.0;
                            at[h] += isfinite(x) ? (float)x : 0.0f;
                        }
                    /* margins of safety become safety factors */
                    if (row.bar == 2)
                        for (int k = 0; k < row.nval * w; k++)
                            if (at[k] != 0.0f)
                                at[k] += 1.0f;
                }
            // The transform takes whole tensors of six values, section by section. The sign of
            // row.solid is passed apart from its size, as a flag.
            if (finite && row.solid && row.nval == 6)
                for (int sc = s0; sc < s1; sc++)
                    vdm_NASLibTransform(&f.xf, ix, abs(row.solid), 0, 0, 0, 0, 6, row.solid < 0,
                                        row.part, base + (size_t)sc * positions * 6 * w);
            // Only element forces need the signs turned, and only at the sections and positions
            // this row has written; turning others would undo an earlier row's change.
            if (prefix == 94)
                for (int sc = s0; sc < s1; sc++)
                    forceSigns(f, row, ix, base + ((size_t)sc * positions + n0) * row.nval * w, 1,
                               n1 - n0);
            const Elem& el = s->elems[(size_t)ix - 1];
            // The rows give corner values only, so on quadratic elements the midside ones are made
            // from them. It comes last, so that they follow from corners already transformed and
            // with their final signs.
            if (row.loc == 5 && row.kind == 1 && el.maxi == 3)
                for (int sc = s0; sc < s1; sc++)
                    vdm_ElemMidsideFill(el.shape, el.maxi, el.maxj, row.nval * w,
                                        base + (size_t)sc * positions * row.nval * w);
        }
        free(ids);
        free(vals);
    }
}
} // namespace vdm_nash5

namespace vdm_nash5
{
/* the whole record of a result: where each entity starts (the total
   last) and which entities the rows gave; false when the record's
   length is not the result's */
bool fillResult(vdm_NASLib* p, vdm_NASH5* s, vis_Connect* m, const Result& r, int64_t lrec,
                float* values, std::vector<int64_t>* first, std::vector<char>* touched)
{
    // The record length counts values, so pairs double it. If it does not agree with the spans,
    // nothing is written to values.
    int64_t floats = lrec * (r.pairs ? 2 : 1);
    // The section words come from the stored table here, not from the rows, so each read lays the
    // record out as the open declared it.
    Fill f{s, r, values, p->markundef != 0, {}, {}, sectionWords(s, r), {}, {}};
    f.first = spans(s, r, f.sect);
    if (floats != f.first.back())
        return false;
    // The same length as first, so that the entity index serves both; places 0 and the last are
    // never set.
    f.touched.assign(f.first.size(), 0);
    f.xf.connect = m;
    f.xf.coordsys = s->coordsys;
    f.xf.eprop = s->eprop;
    f.xf.elemangles = &s->elemangles;
    /* entities read start from 0; the others stay unset */
    memset(f.out, p->markundef ? 0xff : 0, (size_t)floats * sizeof(float));
    for (const Entry& e : r.entries)
        fillEntry(f, e);
    // Swapped out only after the last entry has been filled, since fillEntry reads both.
    if (first)
        first->swap(f.first);
    if (touched)
        touched->swap(f.touched);
    return true;
}
} // namespace vdm_nash5

int vdm_NASLib_ReadDatasetColsH5(vdm_NASLib* p, int idst, int n, const int* list, void* values,
                                 int64_t* offsets)
{
    vdm_NASH5* s = p ? p->h5 : nullptr;
    vdm_Library* lib = nullptr;
    vis_Connect* m = nullptr;
    vdm_NASLibGetLibrary(p, &lib);
    vdm_NASLibGetConnect(p, &m);
    vdm_Dataset* d = nullptr;
    if (lib)
        vdm_LibraryGetDataset(lib, idst, &d);
    // offsets needs n + 1 places, the last for the total. Returns 0 for unusable arguments or a
    // record that cannot be laid out, 1 otherwise.
    if (!s || !d || !values || !offsets || n < 0 || (n > 0 && !list))
        return 0;
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    // All the packing is in 4-byte words, so a type of 8 bytes counts as two words a value.
    const int width = vdm_DataTypeSize(type);
    const int64_t words = lrec * (width > 4 ? width / 4 : 1);
    /* the whole record, then the listed entities packed one after the
       other, as the OUTPUT2 column reads give them */
    std::vector<uint32_t> whole((size_t)std::max<int64_t>(words, 1));
    std::vector<int64_t> first;
    std::vector<char> touched;
    auto res = s->results.find(idst);
    if (res != s->results.end())
    {
        // The file is read for the whole result even when few entities are asked for, because
        // plies and sections find their places only by going through the rows.
        if (!fillResult(p, s, m, res->second, lrec, (float*)whole.data(), &first, &touched))
            return 0;
    }
    else
    {
        /* other datasets: equal columns */
        if (ncol <= 0 || words % ncol != 0)
            return 0;
        vdm_NASLib_ReadDatasetH5(p, idst, whole.data());
        // Laid out as spans does it, from index 1 with the total last: 12 words in 4 columns start
        // at 0, 3, 6 and 9 and end at 12.
        first.assign((size_t)ncol + 2, 0);
        for (int e = 1; e <= ncol + 1; e++)
            first[(size_t)e] = (int64_t)(e - 1) * (words / ncol);
        touched.assign(first.size(), 1);
    }
    const int count = (int)first.size() - 2;
    uint32_t* out = (uint32_t*)values;
    int64_t running = 0;
    for (int k = 0; k < n; k++)
    {
        // Stays -1 for an index out of range, an entity no row gave, or one that would not fit.
        offsets[k] = -1;
        const int e = list[k];
        if (e < 1 || e > count || !touched[(size_t)e])
            continue;
        const int64_t span = first[(size_t)e + 1] - first[(size_t)e];
        // The packed values never pass the length of the whole record, even if the list names an
        // entity more than once, so a buffer of that length is enough.
        if (span <= 0 || running + span > words)
            continue;
        memcpy(out + running, whole.data() + first[(size_t)e], (size_t)span * sizeof(uint32_t));
        offsets[k] = running;
        running += span;
    }
    offsets[n] = running;
    return 1;
}

void vdm_NASLib_ReadDatasetH5(vdm_NASLib* p, int idst, void* values)
{
    vdm_NASH5* s = p ? p->h5 : nullptr;
    vdm_Library* lib = nullptr;
    vis_Connect* m = nullptr;
    vdm_NASLibGetLibrary(p, &lib);
    vdm_NASLibGetConnect(p, &m);
    if (!s || !lib || !values)
        return;
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idst, &d);
    if (!d)
        return;
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0, kind = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    vdm_DatasetKind(d, &kind);
    int nn = 0, ne = 0;
    if (m)
        vis_ConnectInq(m, &nn, &ne);
    auto res = s->results.find(idst);
    if (res != s->results.end())
    {
        // For a result of the file; the return value is not needed, as a record of another length
        // leaves values as they were.
        fillResult(p, s, m, res->second, lrec, (float*)values, nullptr, nullptr);
        return;
    }
    if (kind == 1012 && lrec >= 14)
    {
        // The model information record: zeros but for the node and element counts, the solution
        // type found in the scan and the library type. The check of lrec covers the highest place
        // written, 13.
        int* w = (int*)values;
        memset(w, 0, (size_t)lrec * sizeof(int));
        w[0] = nn;
        w[1] = ne;
        w[9] = s->sol;
        w[13] = 34;
        return;
    }
    if (kind == 5105 || kind == 5106)
    {
        // Section and layer tables live in the dictionaries under the name of their dataset, by
        // which they are found again. The record is zeroed first, so places the table does not
        // give read 0.
        memset(values, 0, (size_t)lrec * sizeof(int));
        if (kind == 5105)
            vdm_IdTranDictGetIds(s->sectdict, name, ne, 0, nullptr, (int*)values, nullptr);
        else
            vdm_CVectDictGetValues(s->laysdict, name, ne, 0, nullptr, (int*)values, nullptr);
        return;
    }
    if (kind == 1013 && lrec >= 96)
    {
        // A record of characters, zeroed and given the program name at 80; 96 characters leave
        // room for it and an ending zero.
        char* t = (char*)values;
        memset(t, 0, (size_t)lrec);
        memcpy(t + 80, "NASTRAN", 7);
        return;
    }
    int filled = 0, id1 = 0, id2 = 0, id3 = 0;
    vdm_DatasetIds(d, &id1, &id2, &id3);
    // Model data that the kit can write from the mesh and tables is left to it. Only when filled
    // comes back 0 are the records queued during the open used, for the attributes below.
    vdm_LibraryReadModelDataset(m, s->coordsys, nullptr, nullptr, nullptr, s->mprop, s->eprop,
                                nullptr, s->rcase, nullptr, s->lcase, nullptr, nullptr, nullptr,
                                nullptr, s->gprop, nullptr, kind, id1, (p->convention & 0x10) != 0,
                                values, &filled);
    if (filled || lrec <= 0)
        return;
    if (kind == 1050 || kind == 1053 || kind == 1054 || kind == 1055)
    {
        // The record is cleared before the queued records are written into it, as they cover only
        // some of the elements. The size differs by kind: thicknesses and offsets are doubles, the
        // orientation vectors and element systems floats.
        memset(values, 0, (size_t)lrec * sizeof(double));
        vdm_NASFilThicknessData(s->thick.data(), s->thick.size(), m, s->eprop, 0, kind,
                                (double*)values);
    }
    else if (kind == 1061)
    {
        memset(values, 0, (size_t)lrec * sizeof(float));
        vdm_NASFilVectorData(s->matorients.data(), s->matorients.size(), m, (float*)values);
    }
    else if (kind == 1018)
    {
        memset(values, 0, (size_t)lrec * sizeof(float));
        vdm_NASFilElemSysData(s->elemsys.data(), s->elemsys.size(), m, (float*)values);
    }
    else if (kind == 1052)
    {
        memset(values, 0, (size_t)lrec * sizeof(double));
        vdm_NASFilOffsetData(s->offsets.data(), s->offsets.size(), m, (double*)values);
    }
}
