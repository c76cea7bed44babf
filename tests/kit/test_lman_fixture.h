// A small model and helpers shared by the library manager tests: a
// hexahedron and a wedge with systems, sets, cases and contact, written
// into memory libraries through the manager.
#ifndef TEST_LMAN_FIXTURE_H
#define TEST_LMAN_FIXTURE_H

#include "kit/vdm/natlib_fixture.h"
#include "vdm_casedef.h"
#include "vdm_loaddef.h"
#include "vdm_lman.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_cpair.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_units.h"
#include "vsy_hashtable.h"

#include <string>
#include <vector>

namespace test_lman_fixture
{
// the manager bound to a fresh memory library
struct Lib
{
    // Declared before the manager because members are built in order: the data function has to
    // exist when the constructor binds it.
    natlib::MemLib mem;
    vdm_LMan* lm = vdm_LManBegin();
    Lib() { vdm_LManSetObject(lm, VDM_DATAFUN, mem.df); }
    // The destructor body runs before members are destroyed, so the manager ends while the memory
    // library it is bound to still exists.
    ~Lib() { vdm_LManEnd(lm); }
    // A copy would hold the same manager pointer and end it a second time.
    Lib(const Lib&) = delete;
    Lib& operator=(const Lib&) = delete;
    vdm_Library* lib() { return mem.lib(); }
};

// node ids of the hexahedron 1..8, of the wedge 9..14
inline vis_Model* makeModel()
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 4);
    vis_ConnectDef(c, 14, 2);
    for (int i = 1; i <= 14; i++)
    {
        // Coordinates follow from the node id so that tests can recompute them: node 13 lies at
        // (13, 1, 1.5), from 13 % 3 = 1 and 13 % 5 = 3 halves.
        const double x[3] = {(double)i, (double)(i % 3), (double)(i % 5) * 0.5};
        vis_ConnectSetCoordsdv(c, i, x);
    }
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int wedge[6] = {9, 10, 11, 12, 13, 14};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_PENTAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, wedge);
    vis_ConnectSetElemAssoc(c, 1, 1, 11);
    vis_ConnectSetElemAssoc(c, 1, 2, 12);
    vis_ConnectSetElemAssoc(c, 4, 2, -2);
    vis_ModelSetObject(model, 2080, c);
    // Derived from the finished connectivity, so it comes after nodes and elements are set. The
    // load case and the contact pair below use the same object.
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, 2070, gf);
    vis_ModelSetIntParam(model, 42);

    vis_Units* u = vis_UnitsBegin();
    vis_UnitsSetFactor(u, 3, 2.5);
    vis_ModelSetObject(model, 2640, u);

    vsy_HashTable* cs = vsy_HashTableBegin();
    // Two systems with identity axes, stored under their own ids. The origin's x equals the id,
    // which tells them apart.
    for (int id : {5, 7})
    {
        vis_CoordSys* s = vis_CoordSysBegin();
        vis_CoordSysDef(s, 1);
        const double o[3] = {(double)id, 0, 0};
        const double t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        vis_CoordSysSetOriginTriad(s, o, t);
        vis_CoordSysSetId(s, id);
        vsy_HashTableInsert(cs, id, s);
    }
    vis_ModelSetHashTable(model, 2100, cs);

    vsy_HashTable* ns = vsy_HashTableBegin();
    vis_IdTran* set = vis_IdTranBegin();
    // Three entries numbered from 1, holding the ids 2, 4 and 6.
    vis_IdTranDef(set, 3);
    vis_IdTranSetEntType(set, 1, 0);
    for (int i = 1; i <= 3; i++)
        vis_IdTranSetId(set, i, 2 * i);
    vis_IdTranSetName(set, "corner");
    vsy_HashTableInsert(ns, 3, set);
    vis_ModelSetHashTable(model, 2113, ns);

    vsy_HashTable* rest = vsy_HashTableBegin();
    vis_RCase* rc = nullptr;
    // Creates the case in the table under key 1 and hands it back through rc, which is why no
    // separate insert follows.
    vdm_RCaseHashGet(rest, 1, &rc);
    vis_RCaseSetSPCdv(rc, 4, 2, 1, nullptr, 0);
    vis_ModelSetHashTable(model, 2330, rest);

    vsy_HashTable* load = vsy_HashTableBegin();
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(load, gf, 2, &lc);
    const double temp = 3.;
    vis_LCaseSetConcdv(lc, 3, 4, &temp);
    vis_ModelSetHashTable(model, 2320, load);

    vsy_HashTable* init = vsy_HashTableBegin();
    // Unlike the two cases above, this one is created and inserted by hand, under key 4.
    vis_ICase* ic = vis_ICaseBegin();
    const int tags[1] = {1};
    const double v0[1] = {0.5};
    vis_ICaseSetSPVdv(ic, 6, 1, 1, tags, v0);
    vsy_HashTableInsert(init, 4, ic);
    vis_ModelSetHashTable(model, 2340, init);

    vsy_HashTable* cont = vsy_HashTableBegin();
    vis_CPair* cp = vis_CPairBegin();
    vis_CPairSetObject(cp, 2070, gf);
    vis_CPairDef(cp, 3, 1);
    vis_CPairSetMaster(cp, 1, 2);
    vis_CPairSetSlaveNodedv(cp, 9, 0.25);
    vsy_HashTableInsert(cont, 1, cp);
    vis_ModelSetHashTable(model, 2600, cont);
    return model;
}

// Frees the attached objects first, while the model can still reach them, then the model itself.
// An object detached by a test must be put back before this call or it is left behind.
inline void endModel(vis_Model* m)
{
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
}

// a library holding the model, and that model loaded back with its grid
// function
struct World
{
    // First member, so it is destroyed last, after the destructor body has freed both models.
    Lib l;
    vis_Model* src = makeModel();
    vis_Model* m = vis_ModelBegin();
    vis_GridFun* gf = nullptr;
    // Saving comes before loading, since the library starts empty. The grid function fetched at
    // the end belongs to the loaded model and must not be freed separately.
    World()
    {
        vdm_LManSaveModel(l.lm, src);
        vdm_LManLoadModel(l.lm, m);
        vis_ModelGetObject(m, 2070, (void**)&gf);
    }
    ~World()
    {
        endModel(src);
        endModel(m);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// every dataset of a library as "NAME lrec nrow ncol type" and its bytes
inline std::vector<std::string> contents(natlib::MemLib& m)
{
    std::vector<std::string> out;
    vdm_Library* lib = m.lib();
    // A missing library gives an empty result instead of a null access.
    for (int i = 0; lib && i < lib->numdataset; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, i, &d);
        std::string s = std::string(d->name) + " " + std::to_string(d->lrec) + " " +
                        std::to_string(d->nrow) + " " + std::to_string(d->ncol) + " " +
                        std::to_string(d->type);
        // Bytes per value: 16 for type 7, 8 for types 4 and 6, none for type 0 and 4 for the rest.
        // A type 4 dataset of 42 values thus reads 336 bytes.
        int w = d->type == 7 ? 16 : d->type == 4 || d->type == 6 ? 8 : d->type ? 4 : 0;
        if (w && d->lrec > 0)
        {
            std::vector<unsigned char> b((size_t)d->lrec * (size_t)w);
            vdm_DataFunReadDataset(m.df, i, b.data());
            s += " ";
            // Bytes are compared rather than numbers, so even 0.0 against -0.0 shows up as a
            // difference.
            for (unsigned char ch : b)
                s += std::to_string(ch) + ",";
        }
        out.push_back(s);
    }
    return out;
}
} // namespace test_lman_fixture

#endif
