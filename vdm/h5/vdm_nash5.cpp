/* vdm_nash5.cpp - NASTRAN HDF5 files as the NASTRAN reader's library type
 * 34: the model of NASTRAN/INPUT is stored with the bulk data reader's
 * storing routines into the kit's objects, and the nodal result blocks of
 * NASTRAN/RESULT become datasets read back on request. */
#include "vdm_nash5.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vdm_connorder.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_h5.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vdm_naselemtable.h"
#include "vdm_nasfildata.h"
#include "vdm_nasfilmat.h"
#include "vdm_nasfilprops.h"
#include "vdm_naslib.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

namespace vdm_nash5
{
const char* const kOpen = "vdm_NASLibOpen";

/* a nodal result of the file: its dataset, class, kit prefix, values per
   node, value members and the schema versions it holds for (high 0:
   unbounded) */
struct NodalRow
{
    const char* path;
    int cls;
    const char* prefix;
    int nval;
    const char* values[6];
    int64_t low, high;
};

const NodalRow kNodal[] = {
    {"DISPLACEMENT", 1, "D", 6, {"X", "Y", "Z", "RX", "RY", "RZ"}, 20170, 0},
    {"DISPLACEMENT", 1, "D", 6, {"VALUE"}, 20160, 20170},
    {"EIGENVECTOR", 1, "D", 6, {"X", "Y", "Z", "RX", "RY", "RZ"}, 20170, 0},
    {"EIGENVECTOR", 1, "D", 6, {"VALUE"}, 20160, 20170},
    {"VELOCITY", 1, "V", 6, {"X", "Y", "Z", "RX", "RY", "RZ"}, 20170, 0},
    {"VELOCITY", 1, "V", 6, {"VALUE"}, 20160, 20170},
    {"VELOCITY", 2, "H", 1, {"X"}, 0, 0},
    {"ACCELERATION", 1, "A", 6, {"X", "Y", "Z", "RX", "RY", "RZ"}, 20170, 0},
    {"ACCELERATION", 1, "A", 6, {"VALUE"}, 20160, 20170},
    {"SPC_FORCE", 1, "R", 6, {"X", "Y", "Z", "RX", "RY", "RZ"}, 20170, 0},
    {"SPC_FORCE", 1, "R", 6, {"VALUE"}, 20160, 20170},
    {"APPLIED_LOAD", 1, "XF", 6, {"X", "Y", "Z", "RX", "RY", "RZ"}, 20170, 0},
    {"APPLIED_LOAD", 1, "XF", 6, {"VALUE"}, 20160, 20170},
};

struct Domain
{
    int id = 0, subcase = 0, step = 0, analysis = 0, random = 0, state = 0;
    int more[8] = {0};
    double v1 = 0.0, v2 = 0.0;
};

/* the rows of one data dataset that feed a kit dataset */
struct Entry
{
    const NodalRow* row;
    int64_t position, length;
};

struct Result
{
    int nval = 0;
    std::vector<Entry> entries;
};

struct Elem
{
    int id, row, pid, shape, maxi, maxj, maxk;
    std::vector<int> grids;
};

struct Node
{
    int id, cp, cd;
    double x[3];
};
} // namespace vdm_nash5

static void vdm_NASH5FreeSystem(void* v)
{
    vis_CoordSysEnd((vis_CoordSys*)v);
}

struct vdm_NASH5
{
    vdm_H5* h5 = nullptr;
    int64_t schema = 0;
    std::map<std::string, int> elemnames;
    std::map<int, int> subclass;
    std::map<int, std::string> texts[3];
    std::vector<vdm_nash5::Node> nodes;
    std::vector<vdm_nash5::Elem> elems;
    std::vector<vdm_NASThickRec> thick;
    std::unordered_map<int, int> nodeix;
    std::map<int, vdm_nash5::Domain> domains;
    std::map<int, vdm_nash5::Result> results; /* by dataset index */
    vis_Connect* connect = nullptr;           /* owned by the reader once adopted */
    vdm_Library* library = nullptr;
    vis_GridFun* gridfun = nullptr;
    vsy_Dictionary* props = vsy_DictionaryBegin();
    vsy_Dictionary* implicit = vsy_DictionaryBegin();
    vsy_HashTable* eprop = vsy_HashTableBegin();
    vsy_HashTable* mprop = vsy_HashTableBegin();
    vsy_HashTable* coordsys = vsy_HashTableBegin();
    vis_GProp* gprop = vis_GPropBegin();
    vdm_ConnOrder* order = nullptr;
    bool shells = false;

    ~vdm_NASH5()
    {
        vdm_H5End(h5);
        if (order)
            vdm_ConnOrderEnd(order);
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
template <class F>
void eachMember(vdm_H5* h, F f)
{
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

/* each row of a dataset of the current group */
template <class F>
void eachRow(vdm_H5* h, const char* dataset, F f)
{
    vdm_H5DatasetOpen(h, dataset, 0);
    vdm_H5Error(h);
    for (;;)
    {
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

void caseControl(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h, [&](int kind, const char* name) {
        if (kind != 2 || strcmp(name, "SUBCASE") != 0)
            return;
        auto pos = memberPositions(h, name);
        int sid = position(pos, "SID"), ana = position(pos, "ANALYSIS");
        int rnd = position(pos, "RANDOM");
        if (rnd == 0)
            rnd = -1;
        int tpos[3] = {position(pos, "TITLE"), position(pos, "SUBTITLE"), position(pos, "LABEL")};
        eachRow(h, name, [&]() {
            int id = geti(h, sid);
            char text[VDM_H5_TEXTMAX] = "";
            vdm_H5GetString(h, ana, text);
            int cls = strncmp(text, "HEAT", 4) == 0 ? 2 : 1;
            int random = rnd >= 0 ? geti(h, rnd) : 0;
            for (int who : {id, random})
            {
                if (who == random && (rnd < 0 || random == 0))
                    continue;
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
    eachMember(h, [&](int kind, const char* name) {
        if (kind != 2)
            return;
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
        int type = which % 3 == 0 ? 1 : which % 3 == 1 ? 2 : 4;
        eachRow(h, name, [&]() {
            int id = geti(h, 0);
            vis_CoordSys* cs = nullptr;
            void* v = nullptr;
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
            vis_CoordSysSetObject(cs, 1020, s->coordsys);
            if (which < 3)
            {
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
    eachMember(h, [&](int kind, const char* name) {
        if (kind != 2)
            return;
        bool grid = strcmp(name, "GRID") == 0;
        if (!grid && strcmp(name, "SPOINT") != 0)
            return;
        eachRow(h, name, [&]() {
            Node n = {geti(h, 0), 0, 0, {0.0, 0.0, 0.0}};
            if (grid)
            {
                n.cp = geti(h, 1);
                int count = 0;
                vdm_H5GetReals(h, 2, 3, n.x, &count);
                n.cd = geti(h, 3);
            }
            /* a repeated id keeps its first definition */
            if (s->nodeix.count(n.id))
                return;
            s->nodes.push_back(n);
            s->nodeix.emplace(n.id, (int)s->nodes.size());
        });
    });
}

/* grids into the kit's node order for the row's shape */
void kitOrder(vdm_NASH5* s, const vdm_NASElemRow& r, std::vector<int>& g)
{
    int variant = r.ordervariant;
    if (!variant || r.shape <= SYS_SHAPE_POINT || r.shape > SYS_SHAPE_HEXAHEDRON)
        return;
    if (!s->order)
    {
        s->order = vdm_ConnOrderBegin();
        if (!s->order)
            return;
        vdm_ConnOrderDef(s->order, 10);
    }
    int count = (int)g.size();
    if (count > VDM_CONNORDER_MAXNODE)
        return;
    int from[VDM_CONNORDER_MAXNODE];
    vdm_ConnOrderGet(s->order, count, r.shape, variant, from);
    for (int k = 0; k < count; k++)
        if (from[k] < 0 || from[k] >= count)
            return;
    vdm_ConnOrderApplyInPlace(s->order, count, r.shape, variant, g.data());
}

/* one element family dataset: EID, PID and the grids where the row keeps
   them; false for kinds this input does not read */
void elementDataset(vdm_NASH5* s, const char* name, int rowno)
{
    vdm_H5* h = s->h5;
    const vdm_NASElemRow& r = vdm_NASElemTable[rowno];
    int nnode = 0;
    vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &nnode);
    bool solid = r.feature == 1 || strcmp(name, "CSHEAR") == 0;
    bool shell = !solid && r.feature == 2;
    bool line = strcmp(name, "CROD") == 0 || strcmp(name, "CTUBE") == 0 ||
                strcmp(name, "CVISC") == 0 || strcmp(name, "PLOTEL") == 0;
    bool beam = strcmp(name, "CBAR") == 0 || strcmp(name, "CBEAM") == 0;
    if ((!solid && !shell && !line && !beam) || nnode <= 0 || nnode > VDM_CONNORDER_MAXNODE)
        return;
    auto pos = memberPositions(h, name);
    int theta = -1, zoffs = -1, tflag = -1, t = -1;
    if (shell)
        for (auto& m : pos)
            if (m.second >= 3)
            {
                if (m.first == "THETA")
                    theta = m.second;
                else if (m.first == "ZOFFS")
                    zoffs = m.second;
                else if (m.first == "TFLAG")
                    tflag = m.second;
                else if (m.first == "T")
                    t = m.second;
            }
    (void)theta;
    eachRow(h, name, [&]() {
        Elem e;
        e.id = geti(h, 0);
        e.row = rowno;
        e.shape = r.shape;
        e.maxi = r.maxi;
        e.maxj = r.maxj;
        e.maxk = r.maxk;
        bool plotel = strcmp(name, "PLOTEL") == 0;
        e.pid = plotel ? 0 : geti(h, 1);
        e.grids.assign((size_t)nnode, 0);
        int count = 0;
        if (beam)
        {
            e.grids[0] = geti(h, 2);
            if (nnode > 1)
                e.grids[1] = geti(h, 3);
        }
        else
            vdm_H5GetInts(h, plotel ? 1 : 2, nnode, e.grids.data(), &count);
        if (solid || shell)
            kitOrder(s, r, e.grids);
        s->elems.push_back(std::move(e));
        if (shell)
        {
            vdm_NASThickRec th = {(int)s->elems.size(), 0, {0.0, 0.0, 0.0, 0.0}, 0.0};
            if (tflag >= 0)
                th.tflag = geti(h, tflag);
            if (t >= 0)
                vdm_H5GetReals(h, t, 4, th.t, &count);
            if (zoffs >= 0)
                th.zoffs = getr(h, zoffs);
            /* a corner not above 0 takes the first corner's thickness */
            for (int k = 1; k < 4; k++)
                if (!(th.t[k] > 0.0))
                    th.t[k] = th.t[0];
            s->thick.push_back(th);
            s->shells = true;
        }
    });
}

void elements(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h, [&](int kind, const char* name) {
        if (kind != 2)
            return;
        char padded[9];
        vdm_NASLib_H5PadName(name, padded);
        auto it = s->elemnames.find(padded);
        if (it == s->elemnames.end())
            return;
        elementDataset(s, name, it->second);
    });
}

void materials(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h, [&](int kind, const char* name) {
        if (kind != 2)
            return;
        if (strcmp(name, "MAT1") == 0)
            eachRow(h, name, [&]() {
                double e = getr(h, 1), g = getr(h, 2), nu = getr(h, 3);
                /* a shear modulus given without the ratio gives the ratio */
                if (nu == 0.0 && e > 0.0 && g > 0.0)
                    nu = e / (2.0 * g) - 1.0;
                vdm_NASFilStoreMAT1(s->mprop, geti(h, 0), e, nu, getr(h, 4), getr(h, 5),
                                    getr(h, 6), getr(h, 7), getr(h, 8), getr(h, 9),
                                    getr(h, 10));
            });
        else if (strcmp(name, "MAT4") == 0)
            eachRow(h, name, [&]() {
                vdm_NASFilStoreMAT4(s->mprop, geti(h, 0), getr(h, 1), getr(h, 2), getr(h, 3),
                                    getr(h, 4));
            });
    });
}

void properties(vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    eachMember(h, [&](int kind, const char* name) {
        if (kind != 2)
            return;
        if (strcmp(name, "PSOLID") == 0)
            eachRow(h, name, [&]() {
                vdm_NASFilStoreSolidProp(s->props, "PSOLID  ", geti(h, 0), geti(h, 1), 1,
                                         geti(h, 3), 0.0, 0.0);
            });
        else if (strcmp(name, "PSHELL") == 0)
            eachRow(h, name, [&]() {
                vdm_NASFilStorePSHELL(s->props, geti(h, 0), geti(h, 1), geti(h, 3), geti(h, 5),
                                      geti(h, 10), getr(h, 2), getr(h, 7), getr(h, 4),
                                      getr(h, 6), getr(h, 8), getr(h, 9), 1, 1);
            });
        else if (strcmp(name, "PROD") == 0)
            eachRow(h, name, [&]() {
                vdm_NASFilStorePROD(s->props, geti(h, 0), geti(h, 1), getr(h, 2), getr(h, 3),
                                    getr(h, 4), getr(h, 5));
            });
        else if (strcmp(name, "PBAR") == 0)
            eachRow(h, name, [&]() {
                double cdef[8];
                for (int k = 0; k < 4; k++)
                    vdm_H5GetReal2(h, 8 + 2 * k, &cdef[2 * k], &cdef[2 * k + 1]);
                vdm_NASFilStorePBAR(s->props, geti(h, 0), geti(h, 1), getr(h, 2), getr(h, 3),
                                    getr(h, 4), getr(h, 18), getr(h, 5), getr(h, 16),
                                    getr(h, 17), getr(h, 6), cdef);
            });
    });
}

/* runs f with the group current when it exists */
template <class F>
bool inGroup(vdm_H5* h, const char* path, F f)
{
    int exists = 0;
    vdm_H5GroupOpen(h, path, &exists);
    if (!exists)
        return false;
    f();
    vdm_H5GroupClose(h);
    return true;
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
    s->connect = m;
    if (p->convention & 0x10)
        vis_ConnectPre(m, 4);
    vis_ConnectDef(m, nn, ne);
    for (int i = 0; i < nn; i++)
    {
        const Node& n = s->nodes[(size_t)i];
        vis_ConnectSetCoordsdv(m, i + 1, n.x);
        vis_ConnectSetNodeAssoc(m, 10, i + 1, n.id);
        if (n.cp > 0)
            vis_ConnectSetNodeAssoc(m, 9, i + 1, n.cp);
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
                ix[k] = 1;
            }
            else
                ix[k] = it->second;
        }
        vis_ConnectSetTopology(m, i + 1, e.shape, e.maxi, e.maxj, e.maxk);
        vis_ConnectSetElemNode(m, i + 1, ix.data());
        vis_ConnectSetElemAssoc(m, 10, i + 1, e.id);
        vis_ConnectSetElemAssoc(m, 0, i + 1, r.feature);
        vis_ConnectSetElemAssoc(m, 12, i + 1, r.spec);
        vis_ConnectSetElemAssoc(m, 2, i + 1, e.pid);
    }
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
    s->gridfun = vis_GridFunBegin();
    if (s->gridfun)
        vis_ConnectGridFun(m, s->gridfun);
    if (nsys && s->gridfun)
    {
        vis_IdTran* ids = vis_IdTranBegin();
        if (ids)
        {
            vis_IdTranDef(ids, nn);
            for (int i = 0; i < nn; i++)
                vis_IdTranSetId(ids, i + 1, s->nodes[(size_t)i].id);
            int status = 0;
            /* a system left unresolved is not told */
            vdm_CoordSysResolveAll(s->coordsys, ids, s->gridfun, &status);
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
    size_t n = name ? strnlen(name, 8) : 0;
    memset(out, ' ', 8);
    if (n)
        memcpy(out, name, n);
    out[8] = '\0';
}

int64_t vdm_NASLib_H5Schema(vdm_NASLib* p)
{
    return p && p->h5 ? p->h5->schema : 0;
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
    if (!p || !p->h5 || which < 1 || which > 3)
        return "";
    auto& t = p->h5->texts[which - 1];
    auto it = t.find(sid);
    return it == t.end() ? "" : it->second.c_str();
}

void vdm_NASLib_OpenH5(vdm_NASLib* p, const char* path)
{
    if (!path)
    {
        fail(p, SYS_ERROR_FILE, "filename= ");
        return;
    }
    std::unique_ptr<vdm_NASH5> s(new vdm_NASH5);
    for (int k = 0; k < VDM_NASELEM_NUMROW; k++)
    {
        const vdm_NASElemRow& r = vdm_NASElemTable[k];
        if (r.family != 0 && r.family != 2)
            continue;
        char padded[9];
        vdm_NASLib_H5PadName(r.card, padded);
        s->elemnames[padded] = k;
    }
    s->h5 = vdm_H5Begin();
    if (!s->h5 || !s->props || !s->implicit || !s->eprop || !s->mprop || !s->coordsys ||
        !s->gprop)
    {
        fail(p, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_H5Open(s->h5, path, &s->schema);
    if (int e = vdm_H5Error(s->h5))
    {
        char text[1100];
        snprintf(text, sizeof text, "filename= %.1024s", path);
        fail(p, e, text);
        return;
    }
    if (s->schema == 0)
        s->schema = 20160;
    vdm_H5* h = s->h5;
    if (!inGroup(h, "NASTRAN/INPUT/PARAMETER/CASECC", [&]() { caseControl(s.get()); }))
    {
        fail(p, SYS_ERROR_FORMAT, "No CASECC defined");
        return;
    }
    inGroup(h, "NASTRAN/INPUT/COORDINATE_SYSTEM", [&]() { coordinateSystems(s.get()); });
    inGroup(h, "NASTRAN/INPUT/NODE", [&]() { grids(s.get()); });
    if (s->nodes.empty())
    {
        fail(p, SYS_ERROR_FILE, "No nodes defined");
        return;
    }
    inGroup(h, "NASTRAN/INPUT/ELEMENT", [&]() { elements(s.get()); });
    if (s->elems.empty())
    {
        fail(p, SYS_ERROR_FILE, "No elements defined");
        return;
    }
    inGroup(h, "NASTRAN/INPUT/MATERIAL", [&]() { materials(s.get()); });
    inGroup(h, "NASTRAN/INPUT/PROPERTY", [&]() { properties(s.get()); });
    if (!buildMesh(p, s.get()))
        return;
    vdm_NASFilResolveProps(s->props, s->eprop, s->connect);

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
    vdm_LibraryDefConnect(s->connect, lib, dbl ? 19 : 3, s->shells ? 0x2C11 : 0x411);
    int count = 0;
    vsy_HashTableCount(s->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(lib, s->mprop);
    vsy_HashTableCount(s->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(lib, s->eprop);
    vdm_LibraryDefGProp(s->gprop, lib);
    p->h5 = s.get();
    scanResults(p, s.get());
    /* the reader ends the mesh and the library from here on */
    vdm_NASLib_AdoptModel(p, s->connect, s->library);
    s->connect = nullptr;
    s->library = nullptr;
    p->libtype = 34;
    s.release();
}

void vdm_NASLib_CloseH5(vdm_NASLib* p)
{
    if (!p || !p->h5)
        return;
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
    eachRow(h, "DOMAINS", [&]() {
        Domain d;
        d.id = geti(h, 0);
        d.subcase = geti(h, 1);
        d.step = geti(h, 2);
        d.analysis = geti(h, 3);
        d.v1 = getr(h, 4);
        d.v2 = getr(h, 5);
        for (int k = 0; k < 8; k++)
            d.more[k] = geti(h, 6 + k);
        d.random = d.more[2];
        std::vector<double> key = {(double)d.step, d.v1, d.v2, (double)d.more[0],
                                   (double)d.more[2]};
        auto& sub = keys[d.subcase];
        auto it = sub.find(key);
        if (it == sub.end())
            it = sub.emplace(key, (int)sub.size() + 1).first;
        d.state = it->second;
        s->domains.emplace(d.id, d);
    });
}

int qualifier(const char* name)
{
    for (int k = 0; k < VDM_NUMQUAL; k++)
        if (vdm_QualTable[k].name && strcmp(vdm_QualTable[k].name, name) == 0)
            return k;
    return -1;
}

void defineNodal(vdm_NASLib* p, vdm_NASH5* s, const NodalRow& row, const Domain& d,
                 int64_t position, int64_t length)
{
    int prefix = -1;
    vdm_DatasetPrefixCode(row.prefix, &prefix);
    if (prefix < 0)
        return;
    int qual[1], nqual = 0;
    int q = d.random == 1 ? qualifier("PSD")
            : d.random == 3 ? qualifier("RMS")
            : d.random == 4 ? qualifier("NOZ")
                            : -1;
    if (q >= 0)
        qual[nqual++] = q;
    vdm_Dataset* ds = nullptr;
    vdm_DatasetDefResult(0, prefix, nqual, qual, "", 0, 0, 0, 0, row.nval, (int)s->nodes.size(),
                         d.subcase, d.state, 0, &ds);
    if (!ds)
        return;
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    int idx = -1, found = 0;
    vdm_LibrarySearchDataset(s->library, name, 1, &idx, &found);
    if (found)
        vdm_DatasetEnd(ds);
    else
    {
        vdm_DatasetSetTitles(ds, vdm_NASLib_H5SubcaseText(p, d.subcase, 1),
                             vdm_NASLib_H5SubcaseText(p, d.subcase, 2),
                             vdm_NASLib_H5SubcaseText(p, d.subcase, 3), "");
        vdm_DatasetAddAttributec(ds, "DataSource", row.path);
        float v = (float)d.v1;
        float freq = v < 0.0f ? -sqrtf(fabsf(v)) / (2.0f * (float)M_PI)
                              : sqrtf(v) / (2.0f * (float)M_PI);
        if (d.analysis == 2)
            vdm_DatasetAddAttributec(ds, "Category", "Vibration");
        if (d.analysis == 2 || d.analysis == 5)
        {
            vdm_DatasetAddAttributefv(ds, "Frequency", 1, &freq);
            vdm_DatasetAddAttributefv(ds, "Eigenvalue", 1, &v);
        }
        else if (d.analysis == 6)
            vdm_DatasetAddAttributefv(ds, "Time", 1, &v);
        else if (d.analysis == 8)
            vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &v);
        vdm_LibraryNumDataset(s->library, &idx);
        vdm_LibraryAppendDataset(s->library, ds);
        s->results[idx].nval = row.nval;
    }
    s->results[idx].entries.push_back({&row, position, length});
}

void scanResults(vdm_NASLib* p, vdm_NASH5* s)
{
    vdm_H5* h = s->h5;
    inGroup(h, "NASTRAN/RESULT", [&]() { readDomains(s); });
    inGroup(h, "INDEX/NASTRAN/RESULT/NODAL", [&]() {
        eachMember(h, [&](int kind, const char* name) {
            if (kind != 2)
                return;
            eachRow(h, name, [&]() {
                auto dom = s->domains.find(geti(h, 0));
                int64_t at = 0, len = 0;
                int v[2] = {0, 0}, n = 0;
                vdm_H5GetInts(h, 1, 1, &v[0], &n);
                vdm_H5GetInts(h, 2, 1, &v[1], &n);
                at = v[0];
                len = v[1];
                if (dom == s->domains.end() || at < 0 || len <= 0)
                    return;
                int cls = vdm_NASLib_H5SubcaseClass(p, dom->second.subcase);
                for (const NodalRow& row : kNodal)
                    if (strcmp(row.path, name) == 0 && row.cls == cls &&
                        (!row.low || s->schema >= row.low) &&
                        (!row.high || s->schema < row.high))
                        defineNodal(p, s, row, dom->second, at, len);
            });
        });
    });
}
} // namespace vdm_nash5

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
        float* out = (float*)values;
        int nval = res->second.nval;
        if (lrec != (int64_t)nval * nn)
            return;
        /* entities read start from 0; the others stay unset */
        memset(out, p->markundef ? 0xff : 0, (size_t)lrec * sizeof(float));
        for (const Entry& e : res->second.entries)
        {
            char path[VDM_H5_NAMEMAX + 32];
            snprintf(path, sizeof path, "NASTRAN/RESULT/NODAL/%s", e.row->path);
            const char* idname[1] = {"ID"};
            int nvalues = 0;
            while (nvalues < 6 && e.row->values[nvalues])
                nvalues++;
            int64_t* ids = nullptr;
            double* vals = nullptr;
            int perid = 0, perrow = 0;
            vdm_H5ReadInts(s->h5, path, 1, idname, e.position, e.length, &ids, &perid);
            vdm_H5ReadReals(s->h5, path, nvalues, e.row->values, e.position, e.length, &vals,
                            &perrow);
            /* a failed read defines nothing, rather than being read as
               though it had values */
            if (vdm_H5Error(s->h5) || !ids || !vals || perid != 1 || perrow < nval)
            {
                free(ids);
                free(vals);
                continue;
            }
            for (int64_t r = 0; r < e.length; r++)
            {
                int64_t id = ids[r];
                auto it = id > INT32_MIN && id < INT32_MAX ? s->nodeix.find((int)id)
                                                             : s->nodeix.end();
                if (it == s->nodeix.end() || it->second > nn)
                    continue;
                float* at = out + (size_t)(it->second - 1) * (size_t)nval;
                for (int k = 0; k < nval; k++)
                {
                    double v = vals[(size_t)r * (size_t)perrow + (size_t)k];
                    at[k] = isfinite(v) ? (float)v : 0.0f;
                }
            }
            free(ids);
            free(vals);
        }
        return;
    }
    if (kind == 1012 && lrec >= 14)
    {
        int* w = (int*)values;
        memset(w, 0, (size_t)lrec * sizeof(int));
        w[0] = nn;
        w[1] = ne;
        w[13] = 34;
        return;
    }
    if (kind == 1013 && lrec >= 96)
    {
        char* t = (char*)values;
        memset(t, 0, (size_t)lrec);
        memcpy(t + 80, "NASTRAN", 7);
        return;
    }
    if (kind == 1050 || kind == 1053 || kind == 1054)
    {
        vdm_NASFilThicknessData(s->thick.data(), s->thick.size(), m, s->eprop, 1, kind,
                                (double*)values);
        return;
    }
    int filled = 0;
    vdm_LibraryReadModelDataset(m, s->coordsys, nullptr, nullptr, nullptr, s->mprop, s->eprop,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, s->gprop, nullptr, kind, 0, (p->convention & 0x10) != 0,
                                values, &filled);
}
