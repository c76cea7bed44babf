/*
 * Moves load cases between vis_LCase objects and datasets named LOAD.*, in both directions. The
 * gather functions flatten one load type of a case into index, value and table-id arrays. The
 * library side declares datasets from the counts and fills them later by kind, while the DataFun
 * side writes the same arrays at once. Loading goes the other way: a search finds value datasets,
 * and the loader checks one against its index, table ids and grid before it changes a case. These
 * paths share the name and Row tables, which must change together.
 */
#include "vdm_loaddef.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

// Indexed by type - 1; the first two rows are fillers, since node loads here start at type 3. The
// first string goes into the dataset name and the second is the description, so type 7 of case 5
// has its values in LOAD.CONC.N:5.
const char* const vdm_loadnodename[7][2] = {{"", ""},
                                            {"", ""},
                                            {"HEAT", "Load Case Node Heat Flux"},
                                            {"TEMP", "Load Case Node Temperature"},
                                            {"CSCA", "Load Case Node Scalar"},
                                            {"CVEC", "Load Case Node Vector"},
                                            {"CONC", "Load Case Node Force and Moment"}};
// Indexed by type - 1 as well. HEAT also stands in the node table, so node and element heat loads
// of one case share the table-id name LOAD.HEAT.TID.T:n, which the loader has to sort out.
const char* const vdm_loadelemname[2][2] = {{"ACCL", "Load Case Element Body Forces"},
                                            {"HEAT", "Load Case Element Heat Generation"}};
// Goes row by row with kDist. TFRC and TMOM have names here but an all-zero row there; reading,
// searching, loading and writing pass over them.
const char* const vdm_loaddistname[10][2] = {
    {"TRAC", "Load Case Element Distributed Traction"},
    {"PRES", "Load Case Element Distributed Pressure"},
    {"TFRC", "Load Case Element Distributed Tangent Force"},
    {"TMOM", "Load Case Element Distributed Tangent Moment"},
    {"HFLX", "Load Case Element Distributed Heat Flux"},
    {"HCNV", "Load Case Element Distributed Heat Convection"},
    {"DMOM", "Load Case Element Distributed Moment"},
    {"DSCA", "Load Case Element Distributed Scalar"},
    {"DVEC", "Load Case Element Distributed Vector"},
    {"HRAD", "Load Case Element Distributed Heat Radiation"}};

namespace vdm_loaddefimpl
{
const int kGroup = 2320;

/* value, index and table-id kinds (edge and face for distributed loads),
   components and DataType code */
struct Row
{
    // Slot 0 is for edges (location 2) and slot 1 for faces (location 3), hence the index loc - 2
    // further down. Node and element rows use slot 0 and leave 0 in the other.
    int value[2], index[2], tid[2];
    // k counts the components at one node and is also the row count of the value dataset, which
    // the loader compares with nrow. dtype goes to dataTypeText.
    int k, dtype;
};
/* concentrated types 3..7 */
const Row kNode[5] = {{{1141, 0}, {1146, 0}, {1126, 0}, 1, 0},
                      {{1140, 0}, {1145, 0}, {1125, 0}, 1, 0},
                      {{1142, 0}, {1147, 0}, {1127, 0}, 1, 0},
                      {{1143, 0}, {1148, 0}, {1128, 0}, 3, 1},
                      {{1144, 0}, {1149, 0}, {1129, 0}, 6, 9}};
// vdm_LibraryReadLCase finds a load by its kind alone and takes the first match over the three
// tables, so a nonzero kind must stand in one place only.
const Row kElem[2] = {{{1234, 0}, {1235, 0}, {1236, 0}, 3, 1},
                      {{1230, 0}, {1231, 0}, {1232, 0}, 1, 0}};
const Row kDist[10] = {{{1220, 1225}, {1221, 1226}, {1222, 1227}, 3, 1},
                       {{1200, 1205}, {1201, 1206}, {1202, 1207}, 1, 0},
                       {{0, 0}, {0, 0}, {0, 0}, 0, 0},
                       {{0, 0}, {0, 0}, {0, 0}, 0, 0},
                       {{1210, 1215}, {1211, 1216}, {1212, 1217}, 1, 0},
                       {{1240, 1245}, {1241, 1246}, {1242, 1247}, 2, 10},
                       {{1250, 1255}, {1251, 1256}, {1252, 1257}, 3, 1},
                       {{1260, 1265}, {1261, 1266}, {1262, 1267}, 1, 0},
                       {{1270, 1275}, {1271, 1276}, {1272, 1277}, 3, 1},
                       {{1290, 1295}, {1291, 1296}, {1292, 1297}, 2, 10}};

// Code 0, which the one-component rows carry, falls to the default.
const char* dataTypeText(int code)
{
    switch (code)
    {
    case 1:
        return "Vector";
    case 9:
        return "SixDof";
    case 10:
        return "Scalars";
    default:
        return "Scalar";
    }
}

// Builds the dataset names, with b and c optional: ("NAME.T", NULL, NULL, 5) gives LOAD.NAME.T:5,
// ("CONC", "N", NULL, 5) gives LOAD.CONC.N:5 and ("TRAC", "EDGE", "EEN", 5) gives
// LOAD.TRAC.EDGE.EEN:5. Writer and loader meet through these names, so the form must not change on
// one side.
std::string fmt(const char* a, const char* b, const char* c, int n)
{
    char text[VDM_NAME_MAX];
    if (c)
        snprintf(text, sizeof(text), "LOAD.%s.%s.%s:%-d", a, b, c, n);
    else if (b)
        snprintf(text, sizeof(text), "LOAD.%s.%s:%-d", a, b, n);
    else
        snprintf(text, sizeof(text), "LOAD.%s:%-d", a, n);
    return text;
}

std::string suffixed(const char* desc, const char* suffix)
{
    // Cuts the text at 80 characters and keeps the last place for the zero.
    char text[81];
    snprintf(text, sizeof(text), "%s%s", desc, suffix);
    return text;
}

// Gives NULL for a missing table as well as for an unknown number, so callers need one test for
// both.
vis_LCase* lookup(vsy_HashTable* cases, int number)
{
    void* v = NULL;
    if (cases)
        vsy_HashTableLookup(cases, number, &v);
    return (vis_LCase*)v;
}

vis_GridFun* gridOf(vis_LCase* lc)
{
    void* gf = NULL;
    vis_LCaseGetObject(lc, 2070, &gf);
    return (vis_GridFun*)gf;
}

// The node count follows from the element's shape and its maxi, maxj and maxk, so it can differ
// from one element to the next. That is why element loads have no fixed length per entry.
int elemNodes(vis_GridFun* gf, int elem)
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
    vis_GridFunTopology(gf, elem, &shape, &maxi, &maxj, &maxk);
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    return n;
}

// Only the count is wanted; the connectivity lands in work and is ignored. work must be large
// enough for it, so both callers size it from the grid's largest element.
int entNodes(vis_GridFun* gf, int loc, int elem, int no, std::vector<int>& work)
{
    int n = 0;
    vis_GridFunElemCon(gf, loc, elem, no, &n, work.data());
    return n;
}

struct Gather
{
    // c counts the loaded nodes, elements or edges and faces. v is the length for the dataset,
    // where a complex value counts once although it takes two doubles in values.
    int c = 0;
    int64_t v = 0;
    std::vector<int> index, tids;
    std::vector<double> values;
};

/* loaded nodes of concentrated type 3..7 in the case's order */
void gatherNode(vis_LCase* lc, int type, int p, bool full, Gather& g)
{
    // Without full only the counts are set, which is enough to declare a dataset. With full the
    // arrays are filled as well, in the iterator's order, until it gives node 0.
    vis_LCaseConcNum(lc, type, &g.c);
    int k = kNode[type - 3].k;
    g.v = (int64_t)g.c * k;
    if (!full || g.c <= 0)
        return;
    vis_LCaseConcInitIter(lc, type);
    for (;;)
    {
        int node = 0;
        vis_LCaseConcNextIter(lc, type, &node);
        if (node == 0)
            break;
        g.index.push_back(node);
        // values and tids grow by the same k * p places per node, so one offset serves both.
        size_t at = g.values.size();
        g.values.resize(at + (size_t)k * p, 0.);
        g.tids.resize(at + (size_t)k * p, 0);
        // Type 7 is kept in the case as two parts, force under 1 and moment under 2, and is joined
        // here into six components. The moment starts 3 * p places in: at 3 for a real case, at 6
        // for a complex one.
        if (type == 7)
        {
            vis_LCaseConcdv(lc, node, 1, &g.values[at]);
            vis_LCaseConcdv(lc, node, 2, &g.values[at + 3 * (size_t)p]);
            vis_LCaseConcTId(lc, node, 1, &g.tids[at]);
            vis_LCaseConcTId(lc, node, 2, &g.tids[at + 3 * (size_t)p]);
        }
        else
        {
            vis_LCaseConcdv(lc, node, type, &g.values[at]);
            vis_LCaseConcTId(lc, node, type, &g.tids[at]);
        }
    }
}

// Works like gatherNode, but each element has k * p doubles for each of its nodes. The full form
// needs the grid for the node counts; without one it returns with the counts set and the arrays
// empty.
void gatherElem(vis_LCase* lc, int type, int p, bool full, Gather& g)
{
    int v = 0;
    vis_LCaseElemNum(lc, type, &g.c, &v);
    g.v = v;
    vis_GridFun* gf = gridOf(lc);
    if (!full || g.c <= 0 || !gf)
        return;
    int k = kElem[type - 1].k;
    vis_LCaseElemInitIter(lc, type);
    for (;;)
    {
        int elem = 0;
        vis_LCaseElemNextIter(lc, type, &elem);
        if (elem == 0)
            break;
        g.index.push_back(elem);
        int tid[2] = {0, 0};
        vis_LCaseElemTId(lc, elem, type, tid);
        // Table ids belong to the whole element, one for a real case and two for a complex one,
        // unlike node loads, which have one for each component.
        for (int q = 0; q < p; q++)
            g.tids.push_back(tid[q]);
        size_t at = g.values.size();
        g.values.resize(at + (size_t)k * p * elemNodes(gf, elem), 0.);
        vis_LCaseElemdv(lc, elem, type, &g.values[at]);
    }
    // Replaces the count asked for at the start with what was collected, so that the length passed
    // on fits the array.
    g.v = (int64_t)g.values.size() / p;
}

// Collects loads on element edges (loc 2) or faces (loc 3). One element may give several entries,
// so index holds pairs of element number and edge or face number, and has twice as many places as
// there are entries.
void gatherDist(vis_LCase* lc, int loc, int type, int p, bool full, Gather& g)
{
    int v = 0;
    vis_LCaseDistNum(lc, loc, type, &g.c, &v);
    g.v = v;
    vis_GridFun* gf = gridOf(lc);
    if (!full || g.c <= 0 || !gf)
        return;
    int k = kDist[type - 1].k;
    int maxnode = 0;
    vis_GridFunMaxElemNode(gf, &maxnode);
    // At least one place even if the grid reports no nodes, so that work.data() is usable in
    // entNodes.
    std::vector<int> work((size_t)(maxnode > 0 ? maxnode : 1) + 1);
    vis_LCaseDistInitIter(lc, loc, type);
    int top = loc == 2 ? 12 : 6;
    for (;;)
    {
        int elem = 0;
        vis_LCaseDistNextIter(lc, loc, type, &elem);
        if (elem == 0)
            break;
        int mask = 0, num = 0;
        vis_LCaseDistFlag(lc, loc, elem, type, &mask);
        vis_GridFunElemNum(gf, loc, elem, &num);
        for (int i = 1; i <= num && i <= top; i++)
        {
            // Bit i - 1 of the mask stands for edge or face i: a mask of 5 means that numbers 1
            // and 3 are loaded. The loop is bounded by the element's own count and by top.
            if (!(mask & (1 << (i - 1))))
                continue;
            g.index.push_back(elem);
            g.index.push_back(i);
            int tid[2] = {0, 0};
            vis_LCaseDistTId(lc, loc, elem, i, type, tid);
            for (int q = 0; q < p; q++)
                g.tids.push_back(tid[q]);
            size_t at = g.values.size();
            g.values.resize(at + (size_t)k * p * entNodes(gf, loc, elem, i, work), 0.);
            vis_LCaseDistdv(lc, loc, elem, i, type, 0, &g.values[at]);
        }
    }
    g.v = (int64_t)g.values.size() / p;
}

// Gives the number of doubles per value, 1 or 2. It appears as the factor p in the sizes and
// offsets of this code.
int complexOf(vis_LCase* lc)
{
    int flag = 0;
    vis_LCaseGetComplex(lc, &flag);
    return flag ? 2 : 1;
}

// Enters a dataset in the library with sizes and attributes but no values. The kind given here is
// the one that vdm_LibraryReadLCase later matches to produce them. A NULL structure or dtype, or
// an empty link, leaves that attribute out.
void declare(vdm_Library* lib, const std::string& name, int64_t lrec, int nrow, int ncol,
             int type, int kind, const std::string& text, const char* dtype,
             const char* structure, const std::string& link)
{
    vdm_Dataset* d = vdm_natio::declare(lib, name.c_str(), lrec, nrow, ncol, type, kind, kGroup,
                                        text.c_str());
    if (!d)
        return;
    if (structure)
        vdm_DatasetAddAttributec(d, "Structure", structure);
    if (dtype)
        vdm_DatasetAddAttributec(d, "DataType", dtype);
    if (!link.empty())
        vdm_DatasetAddAttributec(d, "Link.Index", link.c_str());
}

// The counterpart of declare for values that are at hand: it writes them at once. The number
// returned is needed to attach attributes with attr.
int put(vdm_DataFun* df, const std::string& name, int64_t lrec, int nrow, int ncol, int type,
        const void* values, const std::string& text)
{
    int idst = vdm_natio::write(df, name.c_str(), lrec, nrow, ncol, type, values);
    vdm_natio::describe(df, idst, kGroup, text.c_str());
    return idst;
}

void attr(vdm_DataFun* df, int idst, const char* name, const std::string& value)
{
    // A negative number, from a write that gave no dataset, is passed over. The length includes
    // the closing zero, so Vector is stored with 7.
    if (idst >= 0)
        vdm_DataFunAddAttribute(df, idst, name, (int)value.size() + 1, 3, value.c_str());
}

// Reports why a dataset is not loaded and leaves it at that; the caller returns, and no load from
// that dataset enters the case.
void skipLoad(const char* name, const char* what)
{
    char msg[VDM_NAME_MAX + 64];
    snprintf(msg, sizeof(msg), "%s, dataset= %s", what, name);
    vut_reportError("vdm_LibraryLoadLCase", SYS_ERROR_FORMAT, msg);
}

// True only if the attribute exists and is text (type 3); otherwise text is left untouched. The
// caller's array must have room for the whole value.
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
    vdm_AttributeValue(a, text);
    return true;
}
} // namespace vdm_loaddefimpl

// Gives the case with this number, making and entering it if the table has none. The grid is
// attached only to a new case; one already there keeps its own. Without a table, or if no case can
// be made, *lcase is NULL.
void vdm_LCaseHashGet(vsy_HashTable* cases, vis_GridFun* gridfun, int number, vis_LCase** lcase)
{
    *lcase = vdm_loaddefimpl::lookup(cases, number);
    if (*lcase || !cases)
        return;
    *lcase = vis_LCaseBegin();
    if (!*lcase)
        return;
    if (gridfun)
        vis_LCaseSetObject(*lcase, 2070, gridfun);
    vsy_HashTableInsert(cases, number, *lcase);
}

// Declares the datasets that a case would fill, working from counts alone, so no load values are
// copied. It returns 0 in all cases, also when there is no such case.
int vdm_LibraryDefLCase(vdm_Library* lib, vsy_HashTable* cases, int number, int unused,
                        int numnode, int numelem)
{
    using namespace vdm_loaddefimpl;
    (void)unused;
    vis_LCase* lc = lookup(cases, number);
    if (!lc || !lib)
        return 0;
    char name[81] = "";
    vis_LCaseGetName(lc, name);
    if (name[0])
        declare(lib, fmt("NAME.T", NULL, NULL, number), 20, 20, 1, SYS_TEXT, 1124,
                "Load Case Name", NULL, NULL, "");
    int p = complexOf(lc);
    int vtype = p == 2 ? SYS_DOUBLECOMPLEX : SYS_DOUBLE;
    for (int type = 3; type <= 7; type++)
    {
        Gather g;
        gatherNode(lc, type, p, false, g);
        if (g.c <= 0)
            continue;
        const Row& r = kNode[type - 3];
        const char* t = vdm_loadnodename[type - 1][0];
        const char* desc = vdm_loadnodename[type - 1][1];
        // An index is needed only if some nodes carry no load. With 8 nodes and 3 loaded it lists
        // the 3; with all 8 loaded it is left out, and entry i then means node i + 1 to the
        // loader.
        std::string indx = g.c != numnode ? fmt(t, "INDX.T", NULL, number) : "";
        if (!indx.empty())
            declare(lib, indx, g.c, 1, g.c, SYS_INTEGER, r.index[0], suffixed(desc, " Indices"),
                    NULL, NULL, "");
        // The length counts values of vtype, so a complex case has the same length as a real one.
        // The table ids below are plain integers and need the factor p: 6 * 2 = 12 per node for
        // complex CONC.
        declare(lib, fmt(t, "N", NULL, number), (int64_t)g.c * r.k, r.k, g.c, vtype, r.value[0],
                desc, dataTypeText(r.dtype), NULL, indx);
        int ntid = 0;
        vis_LCaseConcNumTId(lc, type, &ntid);
        if (ntid)
            declare(lib, fmt(t, "TID.T", NULL, number), (int64_t)r.k * p * g.c, r.k * p, g.c,
                    SYS_INTEGER, r.tid[0], suffixed(desc, " Table Id"), NULL, NULL, indx);
    }
    int accel = 0;
    vis_LCaseAccelFlag(lc, &accel);
    // Twelve doubles in any case, also when the loads are complex: four groups of three, as the
    // reader takes them.
    if (accel)
        declare(lib, fmt("ACCL.T", NULL, NULL, number), 12, 1, 12, SYS_DOUBLE, 1123,
                "Load Case Accelerations", NULL, NULL, "");
    for (int type = 1; type <= 2; type++)
    {
        Gather g;
        gatherElem(lc, type, p, false, g);
        if (g.c <= 0)
            continue;
        const Row& r = kElem[type - 1];
        const char* t = vdm_loadelemname[type - 1][0];
        const char* desc = vdm_loadelemname[type - 1][1];
        std::string indx = g.c != numelem ? fmt(t, "ELEM.INDX.T", NULL, number) : "";
        if (!indx.empty())
            declare(lib, indx, g.c, 1, g.c, SYS_INTEGER, r.index[0], suffixed(desc, " Indices"),
                    NULL, NULL, "");
        declare(lib, fmt(t, "ELEM.EL", NULL, number), g.v, r.k, g.c, vtype, r.value[0], desc,
                dataTypeText(r.dtype), "ElementNode", indx);
        int ntid = 0;
        vis_LCaseElemNumTId(lc, type, &ntid);
        if (ntid)
            declare(lib, fmt(t, "TID.T", NULL, number), (int64_t)p * g.c, r.k, g.c, SYS_INTEGER,
                    r.tid[0], suffixed(desc, " Table Id"), NULL, NULL, indx);
    }
    for (int type = 1; type <= 10; type++)
        for (int loc = 2; loc <= 3; loc++)
        {
            Gather g;
            gatherDist(lc, loc, type, p, false, g);
            if (g.c <= 0)
                continue;
            const Row& r = kDist[type - 1];
            int s = loc - 2;
            const char* t = vdm_loaddistname[type - 1][0];
            const char* desc = vdm_loaddistname[type - 1][1];
            const char* e = loc == 2 ? "EDGE" : "FACE";
            // Declared even if everything is loaded, because an element number alone does not say
            // which edge or face is meant.
            std::string indx = fmt(t, e, "INDX.T", number);
            declare(lib, indx, 2 * (int64_t)g.c, 2, g.c, SYS_INTEGER, r.index[s],
                    suffixed(desc, " Indices"), NULL, NULL, "");
            // The length comes from the case's count and is not r.k * g.c, since edges and faces
            // may differ in their number of nodes.
            declare(lib, fmt(t, e, loc == 2 ? "EEN" : "EFN", number), g.v, r.k, g.c, vtype,
                    r.value[s], desc, dataTypeText(r.dtype),
                    loc == 2 ? "ElementEdgeNode" : "ElementFaceNode", indx);
            int ntid = 0;
            vis_LCaseDistNumTId(lc, type, &ntid);
            if (ntid)
                declare(lib, fmt(t, e, "TID.T", number), (int64_t)p * g.c, p, g.c, SYS_INTEGER,
                        r.tid[s], suffixed(desc, " Table Id"), NULL, NULL, indx);
        }
    return 0;
}

// Fills a buffer for one dataset, picked by the kind given when it was declared. Values go to
// dbuf, while the name, indices and table ids go to ibuf. The caller provides room for the
// declared length; an unknown case or kind leaves both buffers alone.
void vdm_LibraryReadLCase(vsy_HashTable* cases, int number, int nconc, int kind, int* ibuf,
                          double* dbuf)
{
    using namespace vdm_loaddefimpl;
    (void)nconc;
    vis_LCase* lc = lookup(cases, number);
    if (!lc)
        return;
    if (kind == 1124)
    {
        char name[81] = "";
        vis_LCaseGetName(lc, name);
        if (ibuf)
            vdm_natio::packName(name, ibuf);
        return;
    }
    int p = complexOf(lc);
    // Set before gathering so that the case hands out complex values in the form stored here. It
    // is put back to 1 at the end, since the case object is shared with other callers.
    if (p == 2)
        vis_LCaseSetComplexMode(lc, 5);
    Gather g;
    int what = -1; /* 0 values, 1 index, 2 table ids */
    // No row of the tables has this kind, so the loops below find nothing and control runs on to
    // the reset of the complex mode.
    if (kind == 1123)
    {
        if (dbuf)
            vis_LCaseAcceldv(lc, dbuf, dbuf + 3, dbuf + 6, dbuf + 9);
    }
    for (int type = 3; type <= 7 && what < 0; type++)
    {
        const Row& r = kNode[type - 3];
        // Turns the kind into the array wanted. As soon as what is 0 or more, this loop and the
        // ones after it stop, so one load type at most is gathered.
        what = kind == r.value[0] ? 0 : kind == r.index[0] ? 1 : kind == r.tid[0] ? 2 : -1;
        if (what >= 0)
            gatherNode(lc, type, p, true, g);
    }
    for (int type = 1; type <= 2 && what < 0; type++)
    {
        const Row& r = kElem[type - 1];
        what = kind == r.value[0] ? 0 : kind == r.index[0] ? 1 : kind == r.tid[0] ? 2 : -1;
        if (what >= 0)
            gatherElem(lc, type, p, true, g);
    }
    for (int type = 1; type <= 10 && what < 0; type++)
        for (int s = 0; s < 2 && what < 0; s++)
        {
            const Row& r = kDist[type - 1];
            // A row without components has 0 for its kinds and would match a kind of 0.
            if (r.k == 0)
                continue;
            what = kind == r.value[s] ? 0 : kind == r.index[s] ? 1 : kind == r.tid[s] ? 2 : -1;
            // Slot s is turned back into the location: 0 into 2 for edges, 1 into 3 for faces.
            if (what >= 0)
                gatherDist(lc, s + 2, type, p, true, g);
        }
    if (what == 0 && dbuf && !g.values.empty())
        memcpy(dbuf, g.values.data(), g.values.size() * sizeof(double));
    else if (what == 1 && ibuf && !g.index.empty())
        memcpy(ibuf, g.index.data(), g.index.size() * sizeof(int));
    else if (what == 2 && ibuf && !g.tids.empty())
        memcpy(ibuf, g.tids.data(), g.tids.size() * sizeof(int));
    vis_LCaseSetComplexMode(lc, 1);
}

// Lists the value datasets of one load type over all cases. Location 1 means nodes, 2 edges, 3
// faces and 4 elements, with type 0 there for accelerations: location 3 and type 2 search for
// LOAD.PRES.FACE.E*. A pair without a pattern gives a count of 0. At most maximum numbers are
// stored in idst.
void vdm_LibrarySearchLCase(vdm_Library* lib, int location, int type, int maximum, int* idst,
                            int* count)
{
    *count = 0;
    std::string pattern;
    if (location == 1 && type >= 3 && type <= 7)
        pattern = std::string("LOAD.") + vdm_loadnodename[type - 1][0] + ".N:*";
    else if (location == 4 && (type == 1 || type == 2))
        pattern = std::string("LOAD.") + vdm_loadelemname[type - 1][0] + ".ELEM.E*";
    else if (location == 4 && type == 0)
        pattern = "LOAD.ACCL.T:*";
    else if ((location == 2 || location == 3) && type >= 1 && type <= 10 && type != 3 &&
             type != 4)
        pattern = std::string("LOAD.") + vdm_loaddistname[type - 1][0] +
                  (location == 2 ? ".EDGE.E*" : ".FACE.E*");
    if (pattern.empty())
        return;
    std::vector<int> found = vdm_natio::search(lib, pattern.c_str());
    for (size_t i = 0; i < found.size() && *count < maximum; i++)
    {
        char name[VDM_NAME_MAX];
        vdm_natio::name(lib, found[i], name);
        /* the pattern also meets the index and table-id datasets */
        if (strstr(name, "INDX") || strstr(name, "TID"))
            continue;
        idst[(*count)++] = found[i];
    }
}

// Puts one value dataset into the case named by its number. All checks on the data come first and
// the case is created or changed only after them, so a refused dataset leaves no half-loaded case
// behind. location and type have the same meaning as in vdm_LibrarySearchLCase.
void vdm_LibraryLoadLCase(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* cases, int idst,
                          vis_GridFun* gridfun, int location, int type)
{
    using namespace vdm_loaddefimpl;
    vdm_Dataset* d = vdm_natio::dataset(lib, idst);
    if (!df || !d || !cases)
        return;
    char base[VDM_NAME_MAX], name[VDM_NAME_MAX];
    int number = 0, id2 = 0, id3 = 0;
    // The case number comes from the dataset's name, not from the caller; the other two qualifiers
    // are not used.
    vdm_DatasetNameQual(d, base, &number, &id2, &id3);
    vdm_DatasetGetName(d, name);
    bool accel = location == 4 && type == 0;
    bool dist = (location == 2 || location == 3) && type >= 1 && type <= 10 && type != 3 &&
                type != 4;
    bool node = location == 1 && type >= 3 && type <= 7;
    bool elem = location == 4 && (type == 1 || type == 2);
    if (!accel && !dist && !node && !elem)
        return;
    std::vector<double> values;
    if (!vdm_natio::readReals(df, lib, idst, values))
    {
        skipLoad(name, "Not real");
        return;
    }
    if (accel && values.size() < 12)
    {
        skipLoad(name, "Short dataset");
        return;
    }
    // A reference has to be bound to something, so accelerations get an arbitrary row. They never
    // use it: the layout test skips them, counts is empty for them, and they return before the
    // load loop.
    const Row& r = node ? kNode[type - 3] : elem ? kElem[type - 1] : dist ? kDist[type - 1]
                                                                      : kElem[0];
    // Taken from the stored type, not from a case, which may not exist yet. values holds two
    // doubles for each complex value.
    int p = d->type == SYS_DOUBLECOMPLEX || d->type == SYS_COMPLEX ? 2 : 1;
    size_t c = d->ncol > 0 ? (size_t)d->ncol : 0;
    // The row count must equal the components of the load type, otherwise the offsets computed
    // from r.k would run through the values wrongly.
    if (!accel && d->nrow != r.k)
    {
        skipLoad(name, "Foreign layout");
        return;
    }
    std::vector<int> index, tids;
    char link[VDM_NAME_MAX + 8];
    bool indexed = !accel && attText(d, "Link.Index", link);
    // A linked index must be readable and long enough: one number per column, or two for edges and
    // faces. Without a link, entry i belongs to node or element i + 1.
    if (indexed && (!vdm_natio::readInts(df, lib, vdm_natio::find(lib, link), index) ||
                    index.size() < (dist ? 2 * c : c)))
    {
        skipLoad(name, "Missing Link.Index");
        return;
    }
    // The edge or face number comes only from the index, so there is no default to fall back on.
    if (dist && !indexed)
        return;
    bool hasTid = false;
    if (!accel)
    {
        std::string tname;
        if (dist)
            tname = fmt(vdm_loaddistname[type - 1][0], location == 2 ? "EDGE" : "FACE", "TID.T",
                        number);
        else
            tname = fmt(node ? vdm_loadnodename[type - 1][0] : vdm_loadelemname[type - 1][0],
                        "TID.T", NULL, number);
        /* node and element heat ids share a name: the columns tell them
           apart, elements written after nodes */
        std::vector<int> found = vdm_natio::search(lib, tname.c_str());
        // A node load keeps the first dataset whose column count fits and an element load the
        // last. This relies on the order in which vdm_DataFunWriteLCase writes them. Without a fit
        // the load goes in without table ids.
        int pick = -1;
        for (size_t i = 0; i < found.size(); i++)
        {
            vdm_natio::Shape s;
            vdm_natio::shape(lib, found[i], &s);
            if (s.ncol == (int)c && (pick < 0 || elem))
                pick = found[i];
        }
        // Node loads have an id for each component, so 10 nodes with real CONC need 10 * 6 = 60.
        // The other loads have p ids per entry.
        size_t need = node ? c * (size_t)r.k * p : c * (size_t)p;
        if (pick >= 0)
        {
            if (!vdm_natio::readInts(df, lib, pick, tids) || tids.size() < need)
            {
                skipLoad(name, "Short table ids");
                return;
            }
            hasTid = true;
        }
    }
    // The number of values per entry depends on the nodes of the element, edge or face, which only
    // the grid knows.
    if ((elem || dist) && !gridfun)
        return;
    int numelem = 0;
    if (gridfun)
        vis_GridFunNumber(gridfun, SYS_ELEM, &numelem);
    /* check the whole record before the case takes anything */
    size_t need = 0;
    // Node counts per entry, found while checking and used again in the load loop to step through
    // values. Empty for accelerations, so the check loop does not run for them.
    std::vector<int> counts(accel ? 0 : c, 0);
    int maxnode = 0;
    if (gridfun)
        vis_GridFunMaxElemNode(gridfun, &maxnode);
    std::vector<int> work((size_t)(maxnode > 0 ? maxnode : 1) + 1);
    for (size_t i = 0; i < counts.size(); i++)
    {
        // A node load has one set of components per entry, so 1 stays for it.
        int nn = 1;
        if (elem || dist)
        {
            // For edges and faces the element number is the first of each pair in index, and the
            // edge or face number the second.
            int e = indexed ? index[dist ? 2 * i : i] : (int)i + 1;
            if (e < 1 || e > numelem)
            {
                skipLoad(name, "Element index out of range");
                return;
            }
            if (elem)
                nn = elemNodes(gridfun, e);
            else
            {
                int num = 0, no = index[2 * i + 1];
                vis_GridFunElemNum(gridfun, location, e, &num);
                if (no < 1 || no > num)
                {
                    skipLoad(name, "Entity number out of range");
                    return;
                }
                nn = entNodes(gridfun, location, e, no, work);
            }
        }
        counts[i] = nn;
        // Sums the doubles that the load loop will use. Real PRES on a face of four nodes adds 1 *
        // 1 * 4 = 4, and a complex one adds 8.
        need += (size_t)r.k * p * nn;
    }
    if (values.size() < need)
    {
        skipLoad(name, "Short dataset");
        return;
    }
    vis_LCase* lc = lookup(cases, number);
    // A case already in the table is added to, so the datasets of one case can be loaded one by
    // one. Number and name are set only when this call creates it.
    if (!lc)
    {
        vdm_LCaseHashGet(cases, gridfun, number, &lc);
        if (!lc)
            return;
        vis_LCaseSetId(lc, number);
        std::vector<int> words;
        if (vdm_natio::readInts(df, lib, vdm_natio::find(lib, fmt("NAME.T", NULL, NULL, number).c_str()),
                                words))
        {
            // unpackName gets the 20 words that packName fills; a shorter name dataset is filled
            // up with zeros.
            words.resize(20, 0);
            char text[81];
            vdm_natio::unpackName(words.data(), text);
            vis_LCaseSetName(lc, text);
        }
    }
    if (accel)
    {
        vis_LCaseSetAcceldv(lc, &values[0], &values[3], &values[6], &values[9]);
        return;
    }
    if (p == 2)
        vis_LCaseSetComplexMode(lc, 5);
    size_t off = 0;
    for (size_t i = 0; i < c; i++)
    {
        const double* v = &values[off];
        if (node)
        {
            int n = indexed ? index[i] : (int)i + 1;
            // Force and moment are set separately, and a part that is zero throughout is skipped
            // together with its table ids. A node with a force alone does not get a zero moment
            // set.
            if (type == 7)
            {
                for (int part = 0; part < 2; part++)
                {
                    const double* pv = v + 3 * (size_t)p * part;
                    bool any = false;
                    for (int q = 0; q < 3 * p; q++)
                        any = any || pv[q] != 0.;
                    if (!any)
                        continue;
                    vis_LCaseSetConcdv(lc, n, part + 1, pv);
                    // Each node has 6 * p ids, the moment's starting 3 * p in: for the third node
                    // (i = 2) of a real case the moment ids start at 12 + 3 = 15.
                    if (hasTid)
                        vis_LCaseSetConcTId(lc, n, part + 1,
                                            &tids[i * 6 * (size_t)p + 3 * (size_t)p * part]);
                }
            }
            else
            {
                vis_LCaseSetConcdv(lc, n, type, v);
                if (hasTid)
                    vis_LCaseSetConcTId(lc, n, type, &tids[i * (size_t)r.k * p]);
            }
        }
        else if (elem)
        {
            int e = indexed ? index[i] : (int)i + 1;
            vis_LCaseSetElemdv(lc, e, type, v);
            if (hasTid)
                vis_LCaseSetElemTId(lc, e, type, &tids[i * (size_t)p]);
        }
        else
        {
            vis_LCaseSetDistdv(lc, location, index[2 * i], index[2 * i + 1], type, v);
            if (hasTid)
                vis_LCaseSetDistTId(lc, location, index[2 * i], index[2 * i + 1], type,
                                    &tids[i * (size_t)p]);
        }
        // Entries can differ in length, so the start of the next one is added up rather than
        // computed from i. The sum stays within need, which was compared with values.size() above.
        off += (size_t)r.k * p * counts[i];
    }
    vis_LCaseError(lc);
    vis_LCaseSetComplexMode(lc, 1);
}

// Writes the cases of the table in four passes: names and node loads, then accelerations, then
// edge and face loads, then element loads. The passes are the outer loop, so one kind of load is
// written for all cases before the next. Nothing is written for an empty table.
void vdm_DataFunWriteLCase(vdm_DataFun* df, vsy_HashTable* cases, int grouping, int numnode,
                           int numelem)
{
    using namespace vdm_loaddefimpl;
    // Collected once, since the list is walked four times; the iterator ends with a NULL value.
    std::vector<std::pair<int, vis_LCase*>> all;
    if (cases)
    {
        vsy_HashTableInitIter(cases);
        for (;;)
        {
            int key = 0;
            void* v = NULL;
            vsy_HashTableNextIter(cases, &key, &v);
            if (!v)
                break;
            all.push_back(std::make_pair(key, (vis_LCase*)v));
        }
    }
    if (!df || all.empty())
        return;
    vdm_DataFunBeginGroup(df, "Load Cases");
    for (int pass = 1; pass <= 4; pass++)
        for (size_t ci = 0; ci < all.size(); ci++)
        {
            int number = all[ci].first;
            vis_LCase* lc = all[ci].second;
            // A case opens its group anew in each pass, so Case n is begun and ended four times.
            if (grouping)
            {
                char text[64];
                snprintf(text, sizeof(text), "Case %d", number);
                vdm_DataFunBeginGroup(df, text);
            }
            int p = complexOf(lc);
            int vtype = p == 2 ? SYS_DOUBLECOMPLEX : SYS_DOUBLE;
            if (p == 2)
                vis_LCaseSetComplexMode(lc, 5);
            if (pass == 1)
            {
                char name[81] = "";
                vis_LCaseGetName(lc, name);
                if (name[0])
                {
                    int words[20];
                    vdm_natio::packName(name, words);
                    put(df, fmt("NAME.T", NULL, NULL, number), 20, 20, 1, SYS_TEXT, words,
                        "Load Case Name");
                }
                for (int type = 3; type <= 7; type++)
                {
                    Gather g;
                    gatherNode(lc, type, p, true, g);
                    // Counts what was collected, not what the case reported, so the sizes below
                    // always fit the arrays.
                    int c = (int)g.index.size();
                    if (c <= 0)
                        continue;
                    const Row& r = kNode[type - 3];
                    const char* t = vdm_loadnodename[type - 1][0];
                    const char* desc = vdm_loadnodename[type - 1][1];
                    std::string indx = c != numnode ? fmt(t, "INDX.T", NULL, number) : "";
                    if (!indx.empty())
                        put(df, indx, c, 1, c, SYS_INTEGER, g.index.data(),
                            suffixed(desc, " Indices"));
                    // Node loads have a fixed size, so c * r.k values of vtype describe the array:
                    // 3 nodes of CONC give 18, real or complex.
                    int a = put(df, fmt(t, "N", NULL, number), (int64_t)c * r.k, r.k, c, vtype,
                                g.values.data(), desc);
                    attr(df, a, "DataType", dataTypeText(r.dtype));
                    if (!indx.empty())
                        attr(df, a, "Link.Index", indx);
                    int ntid = 0;
                    vis_LCaseConcNumTId(lc, type, &ntid);
                    if (ntid)
                        put(df, fmt(t, "TID.T", NULL, number), (int64_t)r.k * p * c, r.k * p, c,
                            SYS_INTEGER, g.tids.data(), suffixed(desc, " Table Id"));
                }
            }
            else if (pass == 2)
            {
                int accel = 0;
                vis_LCaseAccelFlag(lc, &accel);
                if (accel)
                {
                    double a[12];
                    // The accelerations are written as twelve doubles for complex cases too, so
                    // the complex mode is switched back before they are read into a.
                    vis_LCaseSetComplexMode(lc, 1);
                    vis_LCaseAcceldv(lc, a, a + 3, a + 6, a + 9);
                    put(df, fmt("ACCL.T", NULL, NULL, number), 12, 1, 12, SYS_DOUBLE, a,
                        "Load Case Accelerations");
                }
            }
            else if (pass == 3)
            {
                for (int type = 1; type <= 10; type++)
                    for (int loc = 2; loc <= 3; loc++)
                    {
                        const Row& r = kDist[type - 1];
                        // These types have no components, so there would be nothing to store under
                        // their names.
                        if (r.k == 0)
                            continue;
                        Gather g;
                        gatherDist(lc, loc, type, p, true, g);
                        // Two places in index make one entry. A case without a grid gathers
                        // nothing, which gives 0 here and skips the dataset.
                        int c = (int)g.index.size() / 2;
                        if (c <= 0)
                            continue;
                        int s = loc - 2;
                        const char* t = vdm_loaddistname[type - 1][0];
                        const char* desc = vdm_loaddistname[type - 1][1];
                        const char* e = loc == 2 ? "EDGE" : "FACE";
                        std::string indx = fmt(t, e, "INDX.T", number);
                        put(df, indx, 2 * (int64_t)c, 2, c, SYS_INTEGER, g.index.data(),
                            suffixed(desc, " Indices"));
                        // g.v was recomputed from the gathered values, so it follows the real node
                        // counts of the edges or faces.
                        int a = put(df, fmt(t, e, loc == 2 ? "EEN" : "EFN", number), g.v, r.k, c,
                                    vtype, g.values.data(), desc);
                        attr(df, a, "DataType", dataTypeText(r.dtype));
                        attr(df, a, "Link.Index", indx);
                        int ntid = 0;
                        vis_LCaseDistNumTId(lc, type, &ntid);
                        (void)s;
                        if (ntid)
                            put(df, fmt(t, e, "TID.T", number), (int64_t)p * c, p, c, SYS_INTEGER,
                                g.tids.data(), suffixed(desc, " Table Id"));
                    }
            }
            else
            {
                // Element loads come last, after the node loads of the first pass. The loader
                // needs this order to tell the two table-id datasets with the shared HEAT name
                // apart.
                for (int type = 1; type <= 2; type++)
                {
                    Gather g;
                    gatherElem(lc, type, p, true, g);
                    int c = (int)g.index.size();
                    if (c <= 0)
                        continue;
                    const Row& r = kElem[type - 1];
                    const char* t = vdm_loadelemname[type - 1][0];
                    const char* desc = vdm_loadelemname[type - 1][1];
                    std::string indx = c != numelem ? fmt(t, "ELEM.INDX.T", NULL, number) : "";
                    if (!indx.empty())
                        put(df, indx, c, 1, c, SYS_INTEGER, g.index.data(),
                            suffixed(desc, " Indices"));
                    int a = put(df, fmt(t, "ELEM.EL", NULL, number), g.v, r.k, c, vtype,
                                g.values.data(), desc);
                    // Tells readers that the entry length follows the element's node count.
                    // vdm_LManList, for one, looks the count up by element number.
                    attr(df, a, "Structure", "ElementNode");
                    attr(df, a, "DataType", dataTypeText(r.dtype));
                    if (!indx.empty())
                        attr(df, a, "Link.Index", indx);
                    int ntid = 0;
                    vis_LCaseElemNumTId(lc, type, &ntid);
                    if (ntid)
                        put(df, fmt(t, "TID.T", NULL, number), (int64_t)p * c, p, c, SYS_INTEGER,
                            g.tids.data(), suffixed(desc, " Table Id"));
                }
            }
            // Put back after each pass, so the case leaves this function in mode 1 whichever
            // branch ran.
            vis_LCaseSetComplexMode(lc, 1);
            if (grouping)
                vdm_DataFunEndGroup(df);
        }
    // Closes the outer Load Cases group; the group of each case is already closed inside the loop.
    vdm_DataFunEndGroup(df);
}
