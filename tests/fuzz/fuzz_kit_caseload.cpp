// Fills a memory library with case, contact and set datasets the input
// describes, then runs the restraint, initial-condition, multipoint-
// constraint, load-case, contact-pair, set, global-property and analytic-
// surface loads and the mesh load over it, as a model load does.
//
// Input: the dataset records of fuzz_dataset_records.h: names from the
// list below, data types 1 integer, 2 single, 3 text, 4 double, 7 double
// complex, rows modulo 40; attribute records name "Link.Index",
// "Link.Size", "Name" (a dataset name as text), "Type" and "Spec" (integers).
#include "fuzz_dataset_records.h"
#include "vdm_asurfdef.h"
#include "vdm_casedef.h"
#include "vdm_contdef.h"
#include "vdm_datafun.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_memlib.h"
#include "vdm_meshload.h"
#include "vdm_setload.h"
#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace FuzzKitCaseLoad
{
void Quiet(const char*, int, const char*) {}

const char* const kNames[] = {
    "REST.NAME.T:1",      "REST.INDEX.T:1",        "REST.COMP.N:1",
    "REST.TAG.T:1",       "REST.DISP.N:1",         "REST.MAST.N:1",
    "REST.TID.N:1",       "REST.DOT.N:1",          "REST.ELEM.INDEX.T:1",
    "REST.ELEM.COMP.E:1", "REST.ELEM.TAG.T:1",     "REST.ELEM.DISP.N:1",
    "INIT.DOF.INDX.T:1",  "INIT.DOF.N:1",          "INIT.DOF.TAG.T:1",
    "INIT.DOFDOT.N:2",    "INIT.DOFDOT.TAG.T:2",   "MPC.NODE.T:1",
    "MPC.SIZE.T:1",       "MPC.COMP.T:1",          "MPC.COEF.T:1",
    "MPC.RHS.T:1",        "MPC.ELEM.T:1",          "MPC.TYPE.T:1",
    "CONT.T:1",           "CONT.FLAG.T:1",         "CONT.INT.T:1",
    "CONT.TYPE.T:1",      "CONT.MAST.ELEM.FACE.T:1", "CONT.MAST.ELEM.EDGE.T:1",
    "CONT.MAST.ASURF.T:1", "CONT.SLAV.NODE.T:1",   "CONT.SLAV.AREA.N:1",
    "CONT.SLAV.ELEM.FACE.T:1", "CONT.SLAV.ELEM.EDGE.T:1", "CONT.MAST.ELEM.T:1",
    "CONT.MAST.FACE.E:1", "CONT.SLAV.ELEM.T:1",    "CONT.SLAV.EDGE.E:1",
    "SET.NODE.T:1",       "SET.ELEM.T:2",          "SET.ELEM.FACE.T:3",
    "SET.ELEM.EDGE.T:4",  "LOAD.NAME.T:1",         "LOAD.CONC.N:1",
    "LOAD.CONC.INDX.T:1", "LOAD.CONC.TID.T:1",     "LOAD.HEAT.N:1",
    "LOAD.HEAT.TID.T:1",  "LOAD.ACCL.T:1",         "LOAD.ACCL.ELEM.EL:1",
    "LOAD.ACCL.ELEM.INDX.T:1", "LOAD.HEAT.ELEM.EL:1", "LOAD.PRES.FACE.EFN:1",
    "LOAD.PRES.FACE.INDX.T:1", "LOAD.PRES.FACE.TID.T:1", "LOAD.TRAC.EDGE.EEN:1",
    "LOAD.TRAC.EDGE.INDX.T:1", "LOAD.CVEC.N:1",   "X.N",
    "ELEM.NODE.EL",       "ELEM.TOPO.E",           "ELEM.SHAP.E",
    "ELEM.MIJK.E",        "ELEM.EIPS.E",           "ELEM.TYPE.HOL.E",
    "PARTID.N",           "PARTID.N:1",            "PARTNAME.ID.T",
    "PARTNAME.T",         "PARTIJK.ID.T",          "PARTIJK.T",
    "GEOEDGE.ELEM.EDGE.T", "GLOB.T",              "GLOB.FLAG.T",
    "GLOB.INT.T",         "GLOB.HOL.T",            "ASURF.TYPE.T:1",
    "ASURF.NAME.T:1",     "ASURF.PNTS.T:1",        "ASURF.SEGS.T:1",
    "ASURF.SEGTYPE.T:1",  "ASURF.FACET.T:1",       "ASURF.FACETTYPE.T:1",
    "ASURF.TRIM.T:1",     "ASURF.TRIMNUM.T:1",     "ASURF.NURBS.T:1",
    "ASURF.NURBSNUM.T:1", "ASURF.NURBSTRIM.T:1",   "ASURF.DBL.T:1",
    "ELEM.NORM.FACE.EFN", "INDX.ELEM.NORM.FACE.T", "ELEM.TANG.EDGE.EEN",
    "INDX.ELEM.TANG.EDGE.T"};
// Counted from the array, so a name added above needs no other change.
const int kNumNames = sizeof(kNames) / sizeof(kNames[0]);
// The format in the entry point repeats the length of this list as a literal 5, so a sixth name
// needs that number raised too.
const char* const kAtts[] = {"Link.Index", "Link.Size", "Name", "Type", "Spec"};

// Ends the objects a load left in the table, then the table itself. Values are cast to Obj
// unchecked, so the table must hold objects of the one type that end accepts, and it can't be used
// afterwards.
template <class Obj> void EndTable(vsy_HashTable* h, void (*end)(Obj*))
{
    vsy_HashTableInitIter(h);
    for (;;)
    {
        // Both are reset on each pass: the loop stops on a null value, and a pointer kept from the
        // pass before would be ended twice.
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(h, &key, &v);
        if (!v)
            break;
        end((Obj*)v);
    }
    vsy_HashTableEnd(h);
}

// Collects the indices of matching datasets first and loads them afterwards, one call for each
// index. With indices 3 and 7 found, n is 2 and load runs for 3, then for 7.
template <class Load>
void Each(vdm_Library* lib, void (*search)(vdm_Library*, int, int*, int*), Load load)
{
    std::vector<int> idst(64);
    int n = 0;
    // The maximum passed here must stay equal to the size of idst, since the loop below reads n
    // entries from it.
    search(lib, 64, idst.data(), &n);
    for (int i = 0; i < n; i++)
        load(idst[(size_t)i]);
}

// Runs the loads one kind after another, each kind into tables of its own that are ended before
// the next kind starts. Contact pairs and load cases also need a grid function, which comes from a
// small fixed mesh and not from the input.
void LoadAll(vdm_DataFun* df, vdm_Library* lib)
{
    vsy_HashTable* rcase = vsy_HashTableBegin();
    Each(lib, vdm_LibrarySearchRCase, [&](int i) { vdm_LibraryLoadRCase(df, lib, rcase, i); });
    EndTable(rcase, vis_RCaseEnd);
    vsy_HashTable* icase = vsy_HashTableBegin();
    Each(lib, vdm_LibrarySearchICase, [&](int i) { vdm_LibraryLoadICase(df, lib, icase, i); });
    EndTable(icase, vis_ICaseEnd);
    vsy_HashTable* mcase = vsy_HashTableBegin();
    Each(lib, vdm_LibrarySearchMCase, [&](int i) { vdm_LibraryLoadMCase(df, lib, mcase, i); });
    EndTable(mcase, vis_MCaseEnd);

    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 16, 2);
    // Two separate hexahedra: element 1 takes nodes 1 to 8 and element 2 nodes 9 to 16, which uses
    // up the 16 nodes and 2 elements declared above.
    for (int e = 1; e <= 2; e++)
    {
        int ix[8];
        for (int i = 0; i < 8; i++)
            ix[i] = 8 * (e - 1) + i + 1;
        vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
    }
    vis_GridFun* gf = vis_GridFunBegin();
    // The grid function is built on c, so both stay alive until the contact and load tables have
    // been ended, and it goes before c.
    vis_ConnectGridFun(c, gf);
    vsy_HashTable* cpair = vsy_HashTableBegin();
    Each(lib, vdm_LibrarySearchCPair,
         [&](int i) { vdm_LibraryLoadCPair(df, lib, cpair, i, gf); });
    EndTable(cpair, vis_CPairEnd);
    vsy_HashTable* lcase = vsy_HashTableBegin();
    // Each pair goes to the search and then, unchanged, to the load, so a dataset is loaded as the
    // kind it was found as. All pairs share the one lcase table, where later loads may meet cases
    // that earlier ones put there.
    static const int kLoads[][2] = {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {4, 1}, {4, 2},
                                    {3, 2}, {2, 2}, {2, 1}, {3, 1}, {4, 0}};
    for (const auto& l : kLoads)
    {
        std::vector<int> idst(64);
        int n = 0;
        vdm_LibrarySearchLCase(lib, l[0], l[1], 64, idst.data(), &n);
        for (int i = 0; i < n; i++)
            vdm_LibraryLoadLCase(df, lib, lcase, idst[(size_t)i], gf, l[0], l[1]);
    }
    EndTable(lcase, vis_LCaseEnd);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);

    vsy_HashTable* sets = vsy_HashTableBegin();
    vsy_HashTable* ents = vsy_HashTableBegin();
    // No search here: both loaders get every dataset index in the library, so they must cope with
    // datasets of other kinds.
    for (int i = 0; i < lib->numdataset; i++)
    {
        vdm_LibraryLoadIdTran(df, lib, sets, i);
        vdm_LibraryLoadEntIdTran(df, lib, ents, i);
    }
    vdm_IdTranHashEnd(sets);
    vdm_IdTranHashEnd(ents);

    int gi = -1, gn = 0;
    vdm_LibrarySearchGProp(lib, &gi, &gn);
    // gi holds a usable index only when the search reports a find; otherwise it may still be -1.
    if (gn)
    {
        vis_GProp* g = vis_GPropBegin();
        vdm_LibraryLoadGProp(df, lib, g, gi);
        vis_GPropEnd(g);
    }

    vsy_HashTable* asurf = vsy_HashTableBegin();
    vdm_LibraryLoadASurf(df, lib, asurf);
    EndTable(asurf, vis_ASurfEnd);

    vis_Connect* mesh = nullptr;
    int ierr = 0;
    for (int order = 0; order <= 1; order++)
    {
        vdm_LibraryLoadConnect(df, lib, order * 2, &mesh, "fuzz", &ierr, order);
        if (mesh)
            vis_ConnectEnd(mesh);
    }
}
} // namespace FuzzKitCaseLoad

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitCaseLoad;
    // Runs on the first input only. The handler and the error file stay set for the rest of the
    // process, so the stream has to stay open.
    static FILE* sink = []
    {
        vut_setErrorHandler(Quiet);
        FILE* f = std::fopen("/dev/null", "w");
        vut_setErrorFile(f);
        return f;
    }();
    (void)sink;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* mem = vdm_MemLibBegin();
    // The memory library is tied to df before the open, and the open comes before the records are
    // decoded, since those are written through df.
    vdm_MemLibDataFun(mem, df);
    vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    static const int types[] = {1, 2, 3, 4, 7};
    const corvex_fuzz::DatasetRecordFormat format = {kNames, kNumNames, types, 40, kAtts, 5, 3};
    corvex_fuzz::DecodeDatasetRecords(df, data, size, format);
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(df, &lib);
    // lib is borrowed from df, so it isn't ended here; without a library there is nothing to load.
    if (lib)
        LoadAll(df, lib);
    vdm_DataFunError(df);
    vdm_MemLibEnd(mem);
    vdm_DataFunEnd(df);
    return 0;
}
