/*
 * Tests the library manager's parameters and errors, and the saving and loading of whole models.
 * Most tests build the shared sample model, save it into a memory library, sometimes add or
 * replace datasets by hand, and load the result into a new model. Extra datasets go in after the
 * save and before the load, so the load meets both the regular ones and the altered ones. Models
 * are freed together with their attached objects, so an object detached for a save is put back
 * afterwards.
 */
#include "kit/kit_test_util.h"
#include "kit/test_lman_fixture.h"
#include "vdm_modelsave.h"
#include "vis_elemdat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test_lman_model
{
using test_lman_fixture::Lib;

// Returns the model even when the load fails. The caller checks the manager's error and frees the
// model.
vis_Model* loaded(Lib& l)
{
    vis_Model* m = vis_ModelBegin();
    vdm_LManLoadModel(l.lm, m);
    return m;
}

// A refused call records an error and one report and leaves the setting as it was.
TEST(LManObject, ParametersObjectsAndErrors)
{
    kittest::ReportCapture cap;
    // Made without the fixture, so no data function is bound. The load at the end depends on that.
    vdm_LMan* lm = vdm_LManBegin();
    int v = -1;
    vdm_LManGetParami(lm, 7, &v);
    EXPECT_EQ(v, 1);
    // Parameter 9 does not accept 3. The report names the value, and reading the parameter back
    // still gives 0.
    vdm_LManSetParami(lm, 9, 3);
    EXPECT_EQ(vdm_LManError(lm), SYS_ERROR_ENUM);
    vdm_LManGetParami(lm, 9, &v);
    EXPECT_EQ(v, 0);
    vdm_LManSetParami(lm, 17, 4);
    EXPECT_EQ(vdm_LManError(lm), 0);
    // Here the parameter number itself is unknown, so the report gives the type and not the value.
    vdm_LManSetParami(lm, 4, 1);
    EXPECT_EQ(vdm_LManError(lm), SYS_ERROR_ENUM);
    // Type 2070 is valid for a model, as the fixture shows, but the manager does not take it.
    vdm_LManSetObject(lm, 2070, nullptr);
    EXPECT_EQ(vdm_LManError(lm), SYS_ERROR_OBJECTTYPE);
    // Three refusals, three reports: the accepted setting of parameter 17 in between adds none.
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "iparam= 3");
    EXPECT_EQ(cap.reports()[1].text, "type= 4");
    EXPECT_EQ(cap.reports()[2].text, "objecttype= 2070");
    // the error is cleared when read
    EXPECT_EQ(vdm_LManError(lm), 0);

    vis_Model* m = vis_ModelBegin();
    // Both the model and the data function are missing, and the model is reported, so it is
    // checked first.
    vdm_LManLoadModel(lm, nullptr);
    EXPECT_EQ(vdm_LManError(lm), SYS_ERROR_NULLOBJECT);
    vdm_LManLoadModel(lm, m);
    EXPECT_EQ(vdm_LManError(lm), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports()[3].text, "Model object");
    EXPECT_EQ(cap.reports()[4].text, "DataFun object");
    vis_ModelEnd(m);
    vdm_LManEnd(lm);
}

TEST(LManLoadModel, EmptyLibraryAndNoNodesAttachNothing)
{
    kittest::ReportCapture cap;
    Lib l;
    vis_Model* m = loaded(l);
    EXPECT_EQ(vdm_LManError(l.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "No datasets");

    // a parameter dataset but no mesh: the integer is kept, nothing else
    std::vector<int> words(200, 0);
    // Word 13 of this dataset, counted from 0, is the one that becomes the model's integer
    // parameter.
    words[13] = 77;
    l.mem.put("PARAMETER.INT.T", 200, 1, 1, words);
    // Loads into the same model again. The integer is stored before the missing nodes stop the
    // load, so it survives the error.
    vdm_LManLoadModel(l.lm, m);
    EXPECT_EQ(vdm_LManError(l.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().name, "vdm_LManLoadModel");
    EXPECT_EQ(cap.reports().back().text, "No nodes");
    int ip = 0;
    vis_ModelGetIntParam(m, &ip);
    EXPECT_EQ(ip, 77);
    void* c = nullptr;
    // Neither the mesh nor the grid function may be attached after a failed load, or callers would
    // find a half-built model.
    vis_ModelGetObject(m, 2080, &c);
    EXPECT_EQ(c, nullptr);
    void* gf = nullptr;
    vis_ModelGetObject(m, 2070, &gf);
    EXPECT_EQ(gf, nullptr);
    test_lman_fixture::endModel(m);
}

// A model written, loaded, written again and loaded again: both writes
// hold the same datasets with the same bytes.
TEST(LManLoadModel, RoundTripThroughTwoMemoryLibraries)
{
    vis_Model* src = test_lman_fixture::makeModel();
    Lib a;
    vdm_LManSaveModel(a.lm, src);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    vis_Model* m1 = loaded(a);
    ASSERT_EQ(vdm_LManError(a.lm), 0);

    Lib b;
    vdm_LManSaveModel(b.lm, m1);
    ASSERT_EQ(vdm_LManError(b.lm), 0);
    vis_Model* m2 = loaded(b);
    ASSERT_EQ(vdm_LManError(b.lm), 0);
    Lib c;
    vdm_LManSaveModel(c.lm, m2);
    ASSERT_EQ(vdm_LManError(c.lm), 0);
    // Compares the writes of two loaded models. The first library, written from the hand-built
    // model, is left out of the byte comparison.
    EXPECT_EQ(test_lman_fixture::contents(b.mem), test_lman_fixture::contents(c.mem));

    // and what came back is the model that went in
    int ip = 0;
    vis_ModelGetIntParam(m2, &ip);
    EXPECT_EQ(ip, 42);
    vis_Connect* con = nullptr;
    vis_ModelGetObject(m2, 2080, (void**)&con);
    ASSERT_NE(con, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectNumber(con, 1, &nn);
    vis_ConnectNumber(con, 4, &ne);
    EXPECT_EQ(nn, 14);
    EXPECT_EQ(ne, 2);
    // Room for the eight nodes of a hexahedron. The wedge fills six, the last being node 14.
    int nix = 0, ix[8];
    vis_ConnectElemNode(con, 2, &nix, ix);
    EXPECT_EQ(nix, 6);
    EXPECT_EQ(ix[5], 14);
    double x[3];
    // The fixture's formula puts node 13 at x = 13 and z = (13 % 5) * 0.5 = 1.5.
    int node = 13;
    vis_ConnectCoordsdv(con, 1, &node, (double(*)[3])x);
    EXPECT_EQ(x[0], 13.);
    EXPECT_EQ(x[2], 1.5);
    vsy_HashTable* h = nullptr;
    vis_ModelGetHashTable(m2, 2100, &h);
    ASSERT_NE(h, nullptr);
    void* v = nullptr;
    vsy_HashTableLookup(h, 7, &v);
    ASSERT_NE(v, nullptr);
    vis_ModelGetHashTable(m2, 2113, &h);
    ASSERT_NE(h, nullptr);
    vsy_HashTableLookup(h, 3, &v);
    ASSERT_NE(v, nullptr);
    int id = 0;
    // Third member of the node set, which the fixture fills with 2 * i, hence 6.
    vis_IdTranGetId((vis_IdTran*)v, 3, &id);
    EXPECT_EQ(id, 6);
    vis_ModelGetHashTable(m2, 2320, &h);
    ASSERT_NE(h, nullptr);
    vsy_HashTableLookup(h, 2, &v);
    ASSERT_NE(v, nullptr);
    double f[6] = {0, 0, 0, 0, 0, 0};
    vis_LCaseConcdv((vis_LCase*)v, 3, 4, f);
    EXPECT_EQ(f[0], 3.);
    for (int type : {2330, 2340, 2600})
    {
        vis_ModelGetHashTable(m2, type, &h);
        EXPECT_NE(h, nullptr) << type;
    }
    // The first loaded model is checked as well, which shows whether a missing table was lost in
    // the first pass or the second.
    for (int type : {2330, 2340, 2600})
    {
        vis_ModelGetHashTable(m1, type, &h);
        EXPECT_NE(h, nullptr) << type;
    }
    vis_Units* u = nullptr;
    vis_ModelGetObject(m2, 2640, (void**)&u);
    ASSERT_NE(u, nullptr);
    double fac = 0;
    vis_UnitsGetFactor(u, 3, &fac);
    EXPECT_EQ(fac, 2.5);
    test_lman_fixture::endModel(src);
    test_lman_fixture::endModel(m1);
    test_lman_fixture::endModel(m2);
}

// The switches act on the load: the full model is in the library before they are turned off.
TEST(LManLoadModel, ParametersOffKeepContactAndInitialConditions)
{
    vis_Model* src = test_lman_fixture::makeModel();
    Lib a;
    vdm_LManSaveModel(a.lm, src);
    for (int k : {11, 12, 13, 14})
        vdm_LManSetParami(a.lm, k, 0);
    vis_Model* m = loaded(a);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    vsy_HashTable* h = nullptr;
    // The sample model has tables for 2320, 2330 and 2113, so those three show the switches at
    // work. It sets none for 2550, 2114 and 2116.
    for (int type : {2320, 2330, 2550, 2113, 2114, 2116})
    {
        vis_ModelGetHashTable(m, type, &h);
        EXPECT_EQ(h, nullptr) << type;
    }
    for (int type : {2600, 2340, 2100})
    {
        vis_ModelGetHashTable(m, type, &h);
        EXPECT_NE(h, nullptr) << type;
    }
    test_lman_fixture::endModel(src);
    test_lman_fixture::endModel(m);
}

// Element reference vectors per element node: the element without a code
// still moves the position on by its rows times its node count.
TEST(LManLoadModel, ElementNodeSystemVectorsSkipElementsWithoutCode)
{
    vis_Model* src = test_lman_fixture::makeModel();
    Lib a;
    vdm_LManSaveModel(a.lm, src);
    // Three components for each of the 8 + 6 element nodes, 42 values. Each value equals its
    // position, so a wrong offset is visible at once.
    std::vector<double> v(3 * (8 + 6));
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (double)i;
    a.mem.put("ERS.VEC.EL", 3, 14, 4, v);
    vis_Model* m = loaded(a);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    vsy_HashTable* h = nullptr;
    vis_ModelGetHashTable(m, 2540, &h);
    ASSERT_NE(h, nullptr);
    void* ed = nullptr;
    vsy_HashTableLookup(h, 28, &ed);
    ASSERT_NE(ed, nullptr);
    int flag = -1;
    // Element 1 gets no data, which the status flag shows as 0.
    vis_ElemDatDataStat((vis_ElemDat*)ed, 1, 0, &flag);
    EXPECT_EQ(flag, 0);
    double got[18];
    vis_ElemDatDatadv((vis_ElemDat*)ed, 2, 0, got);
    // Element 2 starts after the 3 * 8 = 24 values of the hexahedron, and its 18 values run from
    // 24 to 41.
    EXPECT_EQ(got[0], 24.);
    EXPECT_EQ(got[17], 41.);
    test_lman_fixture::endModel(src);
    test_lman_fixture::endModel(m);
}

// "OFFSET.VEC.EL" is read twice into one array: elements of type 4 from
// the first reading, type 9 from the second.
TEST(LManLoadModel, OffsetVectorsFillOneArrayFromTwoReadings)
{
    vis_Model* src = test_lman_fixture::makeModel();
    vis_Connect* c = nullptr;
    vis_ModelGetObject(src, 2080, (void**)&c);
    // Set before the save, because the load learns the element types from the library: element 1
    // gets 4 and element 2 gets 9.
    vis_ConnectSetElemAssoc(c, 0, 1, 4);
    vis_ConnectSetElemAssoc(c, 0, 2, 9);
    Lib a;
    vdm_LManSaveModel(a.lm, src);
    std::vector<float> v(3 * 14);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (float)i + 0.5f;
    a.mem.put("OFFSET.VEC.EL", 3, 14, 2, v);
    vis_Model* m = loaded(a);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    vsy_HashTable* h = nullptr;
    vis_ModelGetHashTable(m, 2540, &h);
    void* ed = nullptr;
    vsy_HashTableLookup(h, 37, &ed);
    ASSERT_NE(ed, nullptr);
    // Sized at three components per node, 24 for the hexahedron and 18 for the wedge. The second
    // element must begin at position 24, value 24.5, although another reading supplies it.
    float e1[24], e2[18];
    vis_ElemDatData((vis_ElemDat*)ed, 1, 0, e1);
    vis_ElemDatData((vis_ElemDat*)ed, 2, 0, e2);
    EXPECT_EQ(e1[0], 0.5f);
    EXPECT_EQ(e1[23], 23.5f);
    EXPECT_EQ(e2[0], 24.5f);
    EXPECT_EQ(e2[17], 41.5f);
    test_lman_fixture::endModel(src);
    test_lman_fixture::endModel(m);
}

// Oversized parameter and unit datasets are never read past their
// buffers (the sanitizer watches); systems need their types and ids.
TEST(LManLoadModel, OversizedModelDatasetsAndIncompleteSystems)
{
    Lib a;
    vis_Model* src = test_lman_fixture::makeModel();
    // written without units: the oversized unit datasets stand alone
    void* units = nullptr;
    // The pointer is kept so that the units can go back after the save. Otherwise nothing would
    // free them with the model.
    vis_ModelGetObject(src, 2640, &units);
    vis_ModelSetObject(src, 2640, nullptr);
    vdm_LManSaveModel(a.lm, src);
    vis_ModelSetObject(src, 2640, units);
    std::vector<int> words(300, 0);
    // The same word as in the smaller dataset above must be picked, whatever follows it up to word
    // 299.
    words[13] = 9;
    words[299] = 5;
    a.mem.put("PARAMETER.INT.T", 300, 1, 1, words);
    std::vector<double> fac(20, 4.0);
    a.mem.put("UNITS.T", 20, 1, 4, fac);
    std::vector<int> codes(40, 1);
    a.mem.put("UNITS.TYPE.T", 40, 1, 1, codes);
    vis_Model* m = loaded(a);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    int ip = 0;
    vis_ModelGetIntParam(m, &ip);
    EXPECT_EQ(ip, 9);
    vis_Units* u = nullptr;
    vis_ModelGetObject(m, 2640, (void**)&u);
    ASSERT_NE(u, nullptr);
    double f = 0;
    // With the model's own units left out of the save, a factor of 4 can come only from the
    // oversized dataset.
    vis_UnitsGetFactor(u, 7, &f);
    EXPECT_EQ(f, 4.0);
    test_lman_fixture::endModel(m);

    // a library with CSYS.T but without CSYS.ID.T gets no systems
    Lib b;
    vsy_HashTable* cs = nullptr;
    vis_ModelGetHashTable(src, 2100, &cs);
    // Detached for the save so that the library has no system datasets of its own, then attached
    // again for the final cleanup.
    vis_ModelSetHashTable(src, 2100, nullptr);
    vdm_LManSaveModel(b.lm, src);
    vis_ModelSetHashTable(src, 2100, cs);
    std::vector<double> sys(24, 0.0);
    b.mem.put("CSYS.T", 12, 2, 4, sys);
    std::vector<int> types(2, 1);
    b.mem.put("CSYS.TYPE.T", 2, 2, 1, types);
    m = loaded(b);
    // Missing ids are not an error: the load succeeds and attaches no table of systems.
    ASSERT_EQ(vdm_LManError(b.lm), 0);
    vsy_HashTable* h = nullptr;
    vis_ModelGetHashTable(m, 2100, &h);
    EXPECT_EQ(h, nullptr);
    test_lman_fixture::endModel(m);
    test_lman_fixture::endModel(src);
}

TEST(LManSaveModel, RefusesLibraryTypesItCannotWrite)
{
    kittest::ReportCapture cap;
    Lib a;
    vdm_Library* lib = a.lib();
    char path[VDM_LIBRARY_PATHMAX];
    int type = 0;
    // Fetches the path and the type, so that the next call changes the type alone and the old one
    // can be restored.
    vdm_LibraryInq(lib, path, &type);
    vdm_LibraryDef(lib, path, 33);
    vis_Model* src = test_lman_fixture::makeModel();
    vdm_LManSaveModel(a.lm, src);
    EXPECT_EQ(vdm_LManError(a.lm), SYS_ERROR_OPERATION);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "Library type not writeable");
    // The refusal must come before the first write, leaving the library as empty as it was.
    EXPECT_EQ(lib->numdataset, 0);
    // Puts the original type back before the fixture ends its manager and memory library.
    vdm_LibraryDef(lib, path, type);
    test_lman_fixture::endModel(src);
}
} // namespace test_lman_model

namespace test_lman_model
{
// a reader without a mesh of its own: parameter 8 changes nothing
TEST(LManLoadModel, ReaderMeshAskedFirstFallsBackToTheDatasets)
{
    vis_Model* src = test_lman_fixture::makeModel();
    Lib a;
    vdm_LManSaveModel(a.lm, src);
    vdm_LManSetParami(a.lm, 8, 1);
    // Parameter 18 sets the precision of the loaded mesh: the sample is built with 4, and the
    // check below expects 2.
    vdm_LManSetParami(a.lm, 18, 2);
    vis_Model* m = loaded(a);
    EXPECT_EQ(vdm_LManError(a.lm), 0);
    vis_Connect* c = nullptr;
    vis_ModelGetObject(m, 2080, (void**)&c);
    ASSERT_NE(c, nullptr);
    int nn = 0, pre = 0;
    vis_ConnectNumber(c, 1, &nn);
    vis_ConnectGetPre(c, &pre);
    EXPECT_EQ(nn, 14);
    EXPECT_EQ(pre, 2);
    test_lman_fixture::endModel(src);
    test_lman_fixture::endModel(m);
}
} // namespace test_lman_model
