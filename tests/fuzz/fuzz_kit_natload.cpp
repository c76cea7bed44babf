// Fills a memory library with the native model datasets the input
// describes, then runs every load of the native dataset families over it:
// properties, materials, solution properties, functions, index and
// history tables, element edge and face values, units, coordinate systems
// and model parameters. Each loaded object is ended again.
//
// Input: the dataset records of fuzz_dataset_records.h, without attribute
// records: names from the list below, data types 1 integer, 2 single,
// 3 text, 4 double, 6 complex, rows modulo 32.
#include "fuzz_dataset_records.h"
#include "vdm_auxtab.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_memlib.h"
#include "vdm_modelparam.h"
#include "vdm_propdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vis_units.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vsy_vector.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace FuzzKitNatLoad
{
// Installed as the error handler, it takes each message and drops it, so damaged datasets do not
// flood the run with output.
void Quiet(const char*, int, const char*) {}

// The prefixes must cover what LoadAll looks for: "GEOEDGE" and "GEOFACE" are spelled out in its
// entity loads. A load added there needs its dataset names here, or the input has no way to
// describe data for it.
const char* const kNames[] = {"PROP.T",
                              "PROP.FLAG.T",
                              "PROP.INT.T",
                              "PROP.HOL.T",
                              "PROP.TYPE.T",
                              "PROP.ID.T",
                              "PROP.NAME.T",
                              "MATL.T",
                              "MATL.FLAG.T",
                              "MATL.INT.T",
                              "MATL.TYPE.T",
                              "MATL.ID.T",
                              "MATL.NAME.T",
                              "SOLN.T",
                              "SOLN.FLAG.T",
                              "SOLN.INT.T",
                              "SOLN.HOL.T",
                              "SOLN.TYPE.T",
                              "SOLN.ID.T",
                              "FUNC.T",
                              "FUNC.INT.T",
                              "FUNC.TYPE.T",
                              "FUNC.ID.T",
                              "INDX.NODE.T:1",
                              "INDX.ELEM.FACE.T:2",
                              "INDX.PANEL.T:3",
                              "SET.ELEM.EDGE.T:4",
                              "HIST.STEP.T:1",
                              "HIST.TIME.T:1",
                              "HIST.EIGENVALUE.T:2",
                              "GEOEDGE.ELEM.EDGE.T",
                              "GEOEDGE.ELEM.EDGE.T:1",
                              "GEOFACE.ELEM.FACE.T",
                              "UNITS.TYPE.T",
                              "UNITS.T",
                              "CSYS.T",
                              "CSYS.TYPE.T",
                              "CSYS.ID.T",
                              "PARAMETER.INT.T"};
const int kNumNames = sizeof(kNames) / sizeof(kNames[0]);

// Walks the table and passes each stored object to its own end function, then ends the table
// itself. The objects have to go first, since the table is the only way left to reach them.
template <class Obj> void EndTable(vsy_HashTable* h, void (*end)(Obj*))
{
    vsy_HashTableInitIter(h);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(h, &key, &v);
        // The null value marks the end of the walk, so v is reset before each step and the integer
        // key is not tested.
        if (!v)
            break;
        end((Obj*)v);
    }
    vsy_HashTableEnd(h);
}

// The same walk for tables keyed by text. Here a null key stops the loop, not a null value as in
// EndTable.
template <class Obj> void EndDict(vsy_Dictionary* d, void (*end)(Obj*))
{
    vsy_DictionaryInitIter(d);
    for (;;)
    {
        char* key = nullptr;
        void* v = nullptr;
        vsy_DictionaryNextIter(d, &key, &v);
        if (!key)
            break;
        end((Obj*)v);
    }
    vsy_DictionaryEnd(d);
}

// Runs each load into a container made just for it and ends the contents before the next load
// starts. A container is ended even when its search found nothing, so an input without that family
// leaks nothing.
void LoadAll(vdm_DataFun* df, vdm_Library* lib)
{
    // The four searches below share these two variables, so each load must use idst before the
    // next search overwrites it. A count of zero skips the load.
    int idst = -1, n = 0;
    vsy_HashTable* eprop = vsy_HashTableBegin();
    vdm_LibrarySearchEProp(lib, &idst, &n);
    if (n)
        vdm_LibraryLoadEProp(df, lib, eprop, idst);
    EndTable(eprop, vis_EPropEnd);

    vsy_HashTable* mprop = vsy_HashTableBegin();
    vdm_LibrarySearchMProp(lib, &idst, &n);
    if (n)
        vdm_LibraryLoadMProp(df, lib, mprop, idst);
    EndTable(mprop, vis_MPropEnd);

    vsy_List* sprop = vsy_ListBegin();
    vdm_LibrarySearchSProp(lib, &idst, &n);
    if (n)
        vdm_LibraryLoadSProp(df, lib, sprop, idst);
    // The list holds plain pointers, so the lambda casts each one back for vis_SPropEnd before the
    // list is ended.
    vsy_ListForEach(sprop, [](void* p) { vis_SPropEnd((vis_SProp*)p); });
    vsy_ListEnd(sprop);

    vsy_HashTable* tcurve = vsy_HashTableBegin();
    vdm_LibrarySearchTCurve(lib, &idst, &n);
    if (n)
        vdm_LibraryLoadTCurve(df, lib, tcurve, idst);
    EndTable(tcurve, vis_TCurveEnd);

    vsy_Dictionary* index = vsy_DictionaryBegin();
    // No search comes first here: the load runs even when the library has no such dataset. The
    // count in n is not used afterwards.
    vdm_DataFunLoadIndex(df, lib, index, &n);
    EndDict(index, vis_IdTranEnd);
    vsy_Dictionary* steps = vsy_DictionaryBegin();
    vdm_DataFunLoadHistSteps(df, lib, steps, &n);
    EndDict(steps, vsy_IntVecEnd);
    // Each type from 1 to 5 gets a fresh dictionary, so entries loaded for one type cannot mix
    // with those of the next.
    for (int type = 1; type <= 5; type++)
    {
        vsy_Dictionary* absc = vsy_DictionaryBegin();
        vdm_DataFunLoadHistAbscissa(df, lib, absc, type, &n);
        EndDict(absc, vsy_DblVecEnd);
    }

    // The edge and face loads take a connectivity, so a small one is built with a hexahedron as
    // element 1 and a tetrahedron as element 2.
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 8, 2);
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TETRAHEDRON, 0, 0, 0);
    // The entity loads take a read function and its object instead of df, so the function is
    // fetched from df and passed together with df->obj.
    vdm_ReadDatasetFunc read = nullptr;
    vdm_DataFunGet(df, 9, (vdm_SlotFunc*)&read);
    vdm_LibraryLoadElemEntAssoc(df->obj, read, lib, c, "GEOEDGE", 2, 34);
    vdm_LibraryLoadElemEntAssoc(df->obj, read, lib, c, "GEOFACE", 3, 35);
    vis_ConnectEnd(c);

    vis_Units* units = vis_UnitsBegin();
    vdm_LibraryLoadUnits(df, lib, units);
    vis_UnitsEnd(units);
    vsy_HashTable* csys = vsy_HashTableBegin();
    vdm_LibraryLoadCoordSys(df, lib, csys);
    EndTable(csys, vis_CoordSysEnd);
    int words[VDM_NUMPARAMETER];
    vdm_LibraryLoadParameters(df, lib, words, &n);
}
} // namespace FuzzKitNatLoad

// Builds the memory library behind df, lets the input fill it, runs LoadAll over the result and
// tears everything down. No state but the error settings outlives one call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNatLoad;
    // The static initializer runs once per process. The file stays open on purpose of use: it
    // remains the error file for later inputs.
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
    vdm_MemLibDataFun(mem, df);
    vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    static const int types[] = {1, 2, 3, 4, 6};
    const corvex_fuzz::DatasetRecordFormat format = {kNames, kNumNames, types, 32, nullptr, 0, 0};
    corvex_fuzz::DecodeDatasetRecords(df, data, size, format);
    // Starts null so that a failed request leaves it null and the loads are skipped.
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(df, &lib);
    if (lib)
        LoadAll(df, lib);
    vdm_DataFunError(df);
    // Both objects are ended on every path, the memory library before the df it was attached to.
    vdm_MemLibEnd(mem);
    vdm_DataFunEnd(df);
    return 0;
}
