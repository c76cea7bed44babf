/*
 * Moves the model-wide records between live objects and named datasets. The writers gather values
 * into plain arrays and pass them on with a name and a shape; the loaders find a dataset by name,
 * check how many values came back and only then set objects. The functions that take a kind fill
 * the caller's buffers from the live objects, and the writers for units and coordinate systems
 * call them too, so both routes share one layout. No state is held between calls: the parameter
 * words live in the caller's array, which one function clears and fills and another then adds to.
 */
#include "vdm_modelparam.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gridfun.h"
#include "vis_sprop.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <string.h>

#include <vector>

namespace vdm_modelparamimpl
{
/* unit quantities of UNITS.TYPE.T, in order */
const int unitTypes[6] = {1, 2, 3, 4, 6, 7};

// One table entry with its key. cs is borrowed: the table goes on holding the system, and nothing
// ends it through this list.
struct System
{
    vis_CoordSys* cs;
    int id;
};

// Flattens the table in iteration order, so that a system can be addressed by position.
// vdm_DataFunWriteCoordSys depends on that order staying the same from call to call, since column
// i of its data, types and ids must describe one system. A null table gives an empty list.
std::vector<System> systems(vsy_HashTable* table)
{
    std::vector<System> out;
    if (!table)
        return out;
    vsy_HashTableInitIter(table);
    for (;;)
    {
        int key = 0;
        void* value = NULL;
        vsy_HashTableNextIter(table, &key, &value);
        // The iteration reports its end by a null value, not by a count.
        if (!value)
            break;
        out.push_back({(vis_CoordSys*)value, key});
    }
    return out;
}

void writeInt(vdm_DataFun* df, const int words[200])
{
    int idst = vdm_natio::write(df, "PARAMETER.INT.T", 200, 1, 200, SYS_INTEGER, words);
    vdm_natio::describeNamed(df, idst, "Parameters", "Model Integer Parameters");
}
} // namespace vdm_modelparamimpl

void vdm_ParametersFromConnect(vis_Connect* connect, int modelinteger, int words[200])
{
    // Cleared before the test, so a null connect still leaves a defined record in which only word
    // 13 is set.
    memset(words, 0, VDM_NUMPARAMETER * sizeof(int));
    if (connect)
    {
        int dim = 0;
        vis_ConnectNumber(connect, SYS_NODE, &words[0]);
        vis_ConnectNumber(connect, SYS_ELEM, &words[1]);
        vis_ConnectGetDimension(connect, &dim);
        words[2] = dim;
        // Dimension 2 gives word 2 = 2 and word 10 = 3; dimension 3 gives 3 and 0.
        words[10] = dim == 2 ? 3 : 0;
    }
    words[13] = modelinteger;
}

// Adds to words that are already filled, so it has to follow vdm_ParametersFromConnect, which
// would clear words 8, 9 and 11 again. A null or empty list changes nothing.
void vdm_ParametersFromSProp(vsy_List* sprop, int words[200])
{
    std::vector<vis_SProp*> list;
    if (sprop)
    {
        vsy_ListInitIter(sprop);
        for (;;)
        {
            int index = 0;
            void* value = NULL;
            vsy_ListNextIter(sprop, &index, &value);
            if (!value)
                break;
            list.push_back((vis_SProp*)value);
            // Two entries are enough, as the second is consulted only when the first is of class
            // 1.
            if (list.size() == 2)
                break;
        }
    }
    if (list.empty())
        return;
    /* values left alone when the type holds nothing */
    vis_SPropValueInteger(list[0], 0, &words[8]);
    vis_SPropValueInteger(list[0], 16, &words[11]);
    int cls = 0;
    vis_SPropInq(list[0], &cls);
    // Class 1 gives way to the class of the next property: classes 1 then 4 store 4 in word 9,
    // while a lone 1 stores 1.
    if (cls == 1 && list.size() > 1)
        vis_SPropInq(list[1], &cls);
    words[9] = cls;
}

void vdm_DataFunWriteParameters(vdm_DataFun* df, const int words[200], int hol)
{
    if (!df)
        return;
    if (!hol)
    {
        vdm_modelparamimpl::writeInt(df, words);
        return;
    }
    vdm_DataFunBeginGroup(df, "Parameters");
    vdm_modelparamimpl::writeInt(df, words);
    int text[VDM_NUMPARAMETER];
    memset(text, 0, sizeof(text));
    // Nine characters without their terminator; the zeros set just before supply it and fill the
    // rest of the 200 words.
    memcpy(text, "ZID Model", 9);
    int idst = vdm_natio::write(df, "PARAMETER.HOL.T", 200, 1, 200, SYS_TEXT, text);
    vdm_natio::describeNamed(df, idst, "Parameters", "Model Hollerith Parameters");
    vdm_DataFunEndGroup(df);
}

// Sets words 0 and 1 only and opens no group; the dimension and the model integer stay 0.
void vdm_DataFunWriteGridParameters(vdm_DataFun* df, vis_GridFun* gridfun)
{
    if (!df || !gridfun)
        return;
    int words[VDM_NUMPARAMETER];
    memset(words, 0, sizeof(words));
    vis_GridFunNumber(gridfun, SYS_NODE, &words[0]);
    vis_GridFunNumber(gridfun, SYS_ELEM, &words[1]);
    vdm_modelparamimpl::writeInt(df, words);
}

void vdm_LibraryLoadParameters(vdm_DataFun* df, vdm_Library* lib, int words[200], int* found)
{
    memset(words, 0, VDM_NUMPARAMETER * sizeof(int));
    *found = 0;
    std::vector<int> all = vdm_natio::search(lib, "PARAMETER.INT.T");
    std::vector<int> v;
    if (!df || all.empty() || !vdm_natio::readInts(df, lib, all.back(), v))
        return;
    *found = 1;
    // The stored record may have another length: 150 values fill words 0 to 149 and leave the
    // others 0, and of 250 the first 200 are taken.
    size_t n = v.size() < VDM_NUMPARAMETER ? v.size() : VDM_NUMPARAMETER;
    if (n)
        memcpy(words, v.data(), n * sizeof(int));
}

// units only decides whether anything is declared; none of its values are read. The numbers 1103
// and 1104 are the kinds that vdm_LibraryReadUnits tells its two buffers apart by.
void vdm_LibraryDefUnits(vis_Units* units, vdm_Library* lib)
{
    if (!units || !lib)
        return;
    vdm_natio::declare(lib, "UNITS.TYPE.T", 12, 12, 1, SYS_INTEGER, 1103, 2640, "Units Type");
    vdm_natio::declare(lib, "UNITS.T", 7, 7, 1, SYS_DOUBLE, 1104, 2640, "Units Real Data");
}

void vdm_LibraryReadUnits(vis_Units* units, int kind, int* ibuf, double* dbuf)
{
    if (!units)
        return;
    if (kind == 1103 && ibuf)
        for (int i = 0; i < 6; i++)
        {
            // Pairs are packed by position in unitTypes, not by quantity number: quantity 6 is
            // entry 4 and lands in ibuf[8] and ibuf[9]. Quantity 5 has a factor but no pair.
            vis_UnitsGetBase(units, vdm_modelparamimpl::unitTypes[i], &ibuf[2 * i]);
            vis_UnitsGetConv(units, vdm_modelparamimpl::unitTypes[i], &ibuf[2 * i + 1]);
        }
    else if (kind == 1104 && dbuf)
        for (int t = 1; t <= 7; t++)
            vis_UnitsGetFactor(units, t, &dbuf[t - 1]);
}

// UNITS.T alone decides the answer. idst is left as it was when count is 0, so test count first.
void vdm_LibrarySearchUnits(vdm_Library* lib, int* idst, int* count)
{
    *count = 0;
    int i = vdm_natio::find(lib, "UNITS.T");
    if (i < 0)
        return;
    *idst = i;
    *count = 1;
}

void vdm_LibraryLoadUnits(vdm_DataFun* df, vdm_Library* lib, vis_Units* units)
{
    if (!df || !lib || !units)
        return;
    std::vector<int> codes;
    std::vector<double> factors;
    // Each dataset stands on its own: if one cannot be read or is too short, its part of the units
    // stays as it was and the other is still applied.
    bool haveCodes = vdm_natio::readInts(df, lib, vdm_natio::find(lib, "UNITS.TYPE.T"), codes) &&
                     codes.size() >= 12;
    bool haveFactors = vdm_natio::readReals(df, lib, vdm_natio::find(lib, "UNITS.T"), factors) &&
                       factors.size() >= 7;
    /* codes first: setting a base unit resets its factor */
    if (haveCodes)
        for (int i = 0; i < 6; i++)
        {
            vis_UnitsSetBase(units, vdm_modelparamimpl::unitTypes[i], codes[2 * (size_t)i]);
            vis_UnitsSetConv(units, vdm_modelparamimpl::unitTypes[i], codes[2 * (size_t)i + 1]);
        }
    if (haveFactors)
        for (int t = 1; t <= 7; t++)
            vis_UnitsSetFactor(units, t, factors[(size_t)t - 1]);
}

void vdm_DataFunWriteUnits(vdm_DataFun* df, vis_Units* units)
{
    if (!df || !units)
        return;
    int codes[12];
    double factors[7];
    // The kind picks the buffer, so the pointer for the other one may be null.
    vdm_LibraryReadUnits(units, 1103, codes, NULL);
    vdm_LibraryReadUnits(units, 1104, NULL, factors);
    vdm_DataFunBeginGroup(df, "Units");
    int idst = vdm_natio::write(df, "UNITS.TYPE.T", 12, 12, 1, SYS_INTEGER, codes);
    vdm_natio::describe(df, idst, 2640, "Units Type");
    idst = vdm_natio::write(df, "UNITS.T", 7, 7, 1, SYS_DOUBLE, factors);
    vdm_natio::describe(df, idst, 2640, "Units Real Data");
    vdm_DataFunEndGroup(df);
}

// The buffer must have room for the whole table: 12 values per system for kind 1100, one integer
// for 1101 and 1102. A kind whose buffer is null does nothing.
void vdm_LibraryReadCoordSys(vsy_HashTable* coordsys, int kind, int dbl, int* ibuf, float* fbuf,
                             double* dbuf)
{
    std::vector<vdm_modelparamimpl::System> list = vdm_modelparamimpl::systems(coordsys);
    for (size_t i = 0; i < list.size(); i++)
    {
        vis_CoordSys* cs = list[i].cs;
        // System i starts at 12 * i with its origin, and the triad follows three values later: for
        // i = 2 the origin is at 24 to 26 and the triad at 27 to 35.
        if (kind == 1100 && dbl && dbuf)
            vis_CoordSysGetOriginTriad(cs, dbuf + 12 * i, dbuf + 12 * i + 3);
        else if (kind == 1100 && !dbl && fbuf)
            vis_CoordSysGetOriginTriadf(cs, fbuf + 12 * i, fbuf + 12 * i + 3);
        else if (kind == 1102 && ibuf)
            vis_CoordSysInq(cs, &ibuf[i]);
        else if (kind == 1101 && ibuf)
            ibuf[i] = list[i].id;
    }
}

void vdm_LibrarySearchCoordSys(vdm_Library* lib, int* idst, int* count)
{
    *count = 0;
    int i = vdm_natio::find(lib, "CSYS.T");
    if (i < 0)
        return;
    *idst = i;
    *count = 1;
}

// All three datasets are read before the table is touched, so a failed read leaves it unchanged.
// The systems made here pass to the table.
void vdm_LibraryLoadCoordSys(vdm_DataFun* df, vdm_Library* lib, vsy_HashTable* coordsys)
{
    if (!df || !lib || !coordsys)
        return;
    int idst = vdm_natio::find(lib, "CSYS.T");
    vdm_natio::Shape s;
    std::vector<double> data;
    std::vector<int> types, ids;
    if (!vdm_natio::shape(lib, idst, &s) || !vdm_natio::readReals(df, lib, idst, data) ||
        !vdm_natio::readInts(df, lib, vdm_natio::find(lib, "CSYS.TYPE.T"), types) ||
        !vdm_natio::readInts(df, lib, vdm_natio::find(lib, "CSYS.ID.T"), ids))
        return;
    size_t n = s.ncol > 0 ? (size_t)s.ncol : 0;
    for (size_t i = 0; i < n; i++)
    {
        // Stops at the first system that one of the arrays does not cover in full: with 30 values
        // in data, systems 0 and 1 are loaded and system 2, which needs 36, ends the loop.
        if (12 * (i + 1) > data.size() || i >= types.size() || i >= ids.size())
            break;
        vis_CoordSys* cs = vis_CoordSysBegin();
        if (!cs)
            return;
        vis_CoordSysDef(cs, types[i]);
        vis_CoordSysSetOriginTriad(cs, data.data() + 12 * i, data.data() + 12 * i + 3);
        vis_CoordSysSetId(cs, ids[i]);
        void* old = NULL;
        // An id stands for one system, so the one already stored under it is ended before the new
        // one takes its place. An id that occurs twice in the data therefore ends up with the
        // later column.
        vsy_HashTableLookup(coordsys, ids[i], &old);
        if (old)
            vis_CoordSysEnd((vis_CoordSys*)old);
        vsy_HashTableInsert(coordsys, ids[i], cs);
    }
}

void vdm_DataFunWriteCoordSys(vdm_DataFun* df, vsy_HashTable* coordsys)
{
    std::vector<vdm_modelparamimpl::System> list = vdm_modelparamimpl::systems(coordsys);
    if (!df || list.empty())
        return;
    int n = (int)list.size();
    std::vector<double> data((size_t)n * 12);
    std::vector<int> types((size_t)n), ids((size_t)n);
    vdm_LibraryReadCoordSys(coordsys, 1100, 1, NULL, NULL, data.data());
    vdm_LibraryReadCoordSys(coordsys, 1102, 1, types.data(), NULL, NULL);
    vdm_LibraryReadCoordSys(coordsys, 1101, 1, ids.data(), NULL, NULL);
    vdm_DataFunBeginGroup(df, "Coordinate Systems");
    int d = -1, t = -1, i = -1;
    // All three are defined and described before any values are written. An id still at -1
    // afterwards was not defined, and its write is skipped.
    vdm_DataFunDefDataset(df, "CSYS.T", 12 * (int64_t)n, 12, n, SYS_DOUBLE, &d);
    vdm_natio::describe(df, d, 2100, "Coordinate System Data");
    vdm_DataFunDefDataset(df, "CSYS.TYPE.T", n, 1, n, SYS_INTEGER, &t);
    vdm_natio::describe(df, t, 2100, "Coordinate System Type");
    vdm_DataFunDefDataset(df, "CSYS.ID.T", n, 1, n, SYS_INTEGER, &i);
    vdm_natio::describe(df, i, 2100, "Coordinate System Identifier");
    if (d >= 0)
        vdm_DataFunWriteDataset(df, d, data.data());
    if (i >= 0)
        vdm_DataFunWriteDataset(df, i, ids.data());
    if (t >= 0)
        vdm_DataFunWriteDataset(df, t, types.data());
    vdm_DataFunEndGroup(df);
}
