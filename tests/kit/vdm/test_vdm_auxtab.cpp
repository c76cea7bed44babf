/*
 * Checks how the auxiliary tables of a results library are declared, compressed and read back. The
 * declaring tests pass a Lib, a dictionary and a counter to the vdm_LibraryDef calls; a table not
 * seen before gets the next number in its dataset name, while a repeated one gets its earlier name
 * from the dictionary. Dictionary and counter therefore belong together and must last for the
 * whole sequence of calls. The loading tests fill a MemLib with raw datasets, load them into a
 * dictionary and look the objects up by dataset name.
 */
#include "kit/vdm/natlib_fixture.h"
#include "vdm_auxtab.h"
#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vis_group.h"
#include "vdm_describe.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_vector.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_auxtab
{
using natlib::MemLib;

// Builds a list whose positions count from 1, so ids[0] lands at position 1. With parent 0 the
// entity type is never set and child is ignored, which gives the untyped lists some tests need.
// The caller owns the result and must end it with vis_IdTranEnd.
vis_IdTran* list(std::vector<int> ids, int parent = 0, int child = 0)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, (int)ids.size());
    for (size_t i = 0; i < ids.size(); i++)
        vis_IdTranSetId(t, (int)i + 1, ids[i]);
    if (parent)
        vis_IdTranSetEntType(t, parent, child);
    return t;
}

// Ends every value of a dictionary with the given function.
template <class Obj> void endDict(vsy_Dictionary* d, void (*end)(Obj*))
{
    // A null key marks the end of the iteration. The values are ended before the dictionary, since
    // the pointers to them are reached through it. The cast is unchecked, so every stored value
    // must really be an Obj.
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

// Holds the library that datasets are declared in and ends it with the scope, also when an ASSERT
// leaves the test early.
struct Lib
{
    vdm_Library* lib = vdm_LibraryBegin();
    Lib() { vdm_LibraryDef(lib, "decl", 1); }
    ~Lib() { vdm_LibraryEnd(lib); }
};

// The counter n numbers new tables across entity types. Six calls with a library leave it at 4,
// because the second node list and the second use of the plain list get their earlier names back.
TEST(VdmAuxTab, IndexListsAreDeclaredOncePerFamily)
{
    Lib l;
    vsy_Dictionary* dict = vsy_DictionaryBegin();
    int n = 0;
    char name[VDM_NAME_MAX];
    vis_IdTran* nodes = list({4, 5, 6}, 1);
    vdm_LibraryDefIndex(l.lib, dict, &n, 1, nodes, name);
    EXPECT_STREQ(name, "INDX.NODE.T:1");
    vis_IdTran* again = list({4, 5, 6}, 1);
    vdm_LibraryDefIndex(l.lib, dict, &n, 1, again, name);
    EXPECT_STREQ(name, "INDX.NODE.T:1");
    EXPECT_EQ(l.lib->numdataset, 1);
    // the same ids for elements are a dataset of their own
    vis_IdTran* elems = list({4, 5, 6}, 4);
    vdm_LibraryDefIndex(l.lib, dict, &n, 4, elems, name);
    EXPECT_STREQ(name, "INDX.ELEM.T:2");
    // Same ids and same requested type 4 as the list before, but no entity type set on the list
    // itself. That difference alone makes a new table, number 3.
    vis_IdTran* plain = list({4, 5, 6});
    vdm_LibraryDefIndex(l.lib, dict, &n, 4, plain, name);
    EXPECT_STREQ(name, "INDX.ELEM.T:3");
    vdm_LibraryDefIndex(l.lib, dict, &n, 4, plain, name);
    EXPECT_STREQ(name, "INDX.ELEM.T:3");
    // A face entry needs a pair, the element id and the face number, so two entries make a 2 by 2
    // table of 4 integers. Id 7 occurs twice here, once with face 1 and once with face 6.
    vis_IdTran* faces = list({7, 7}, 4, 3);
    vis_IdTranSetEnt(faces, 1, 1);
    vis_IdTranSetEnt(faces, 2, 6);
    vdm_LibraryDefIndex(l.lib, dict, &n, 3, faces, name);
    EXPECT_STREQ(name, "INDX.ELEM.FACE.T:4");
    // With a null library and entity type 9 the call clears name, which still held the face
    // table's name, and uses up no number.
    vdm_LibraryDefIndex(nullptr, dict, &n, 9, faces, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(natlib::shapes(l.lib, true),
              std::vector<std::string>({"INDX.NODE.T:1 3 1 3 1 3101", "INDX.ELEM.T:2 3 1 3 1 2101",
                                        "INDX.ELEM.T:3 3 1 3 1 2101",
                                        "INDX.ELEM.FACE.T:4 4 2 2 1 5115"}));
    // The checksum is the sum of the stored integers: 4+5+6 = 15 for the node list and 7+1+7+6 =
    // 21 for the faces, where the face numbers count too.
    EXPECT_EQ(natlib::attText(l.lib, 0, "CheckSum"), "15");
    EXPECT_EQ(natlib::attText(l.lib, 3, "CheckSum"), "21");
    // The dictionary holds lists of its own. These five are the caller's and are ended here;
    // endDict then ends the stored ones.
    for (vis_IdTran* t : {nodes, again, elems, plain, faces})
        vis_IdTranEnd(t);
    endDict(dict, vis_IdTranEnd);
}

// One dictionary and one counter serve all families here, so the number in a name gives the order
// of declaration across families, not the position within one.
TEST(VdmAuxTab, OtherDeclareOnceFamilies)
{
    Lib l;
    vsy_Dictionary* dict = vsy_DictionaryBegin();
    int n = 0, flag = -1;
    char name[VDM_NAME_MAX], size[VDM_NAME_MAX];

    // An empty layer set is not an error: flag goes from -1 to 0, and neither a dataset nor a
    // number is used.
    vsy_CVect* empty = vsy_CVectBegin();
    vdm_LibraryDefElemLays(l.lib, dict, &n, empty, name, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(l.lib->numdataset, 0);
    // Code 3 expands to three entries and code 2 to two, so the three appended groups make 3+2+2 =
    // 7 entries, the length of ELEM.LAYS.T:1 in the shapes below.
    vsy_CVect* lays = vsy_CVectBegin();
    vdm_LayerAppend(lays, 1, 3, 1);
    vdm_LayerAppend(lays, 2, 2, 1);
    vdm_LayerAppend(lays, 2, 2, 2);
    vdm_LibraryDefElemLays(l.lib, dict, &n, lays, name, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(name, "ELEM.LAYS.T:1");

    // Abscissa 7 takes the ten values as complex pairs, so its table has length 5 and type 6.
    // Abscissa 1 stores the same vector as ten single values of type 2.
    vsy_DblVec* eig = vsy_DblVecBegin();
    for (int i = 1; i <= 10; i++)
        vsy_DblVecSet(eig, i, i * 0.5);
    vdm_LibraryDefHistAbscissa(l.lib, dict, &n, 7, eig, name);
    EXPECT_STREQ(name, "HIST.EIGENVALUE.T:2");
    // equal values for another abscissa are not the same table
    vdm_LibraryDefHistAbscissa(l.lib, dict, &n, 1, eig, name);
    EXPECT_STREQ(name, "HIST.TIME.T:3");
    // Abscissa 5 is turned down with an empty name. The step table that follows gets number 4, so
    // the refusal used up no number.
    vdm_LibraryDefHistAbscissa(l.lib, dict, &n, 5, eig, name);
    EXPECT_STREQ(name, "");

    vsy_IntVec* steps = vsy_IntVecBegin();
    for (int i = 1; i <= 4; i++)
        vsy_IntVecSet(steps, i, 10 * i);
    vdm_LibraryDefHistSteps(l.lib, dict, &n, steps, name);
    EXPECT_STREQ(name, "HIST.STEP.T:4");

    // Each row lists its columns, none beyond the row number, as a lower triangle requires. The
    // row lengths 1, 2 and 1 go to MAT.SIZE.D and the 1+2+1 = 4 columns to MAT.EQUN.D. Both share
    // number 5, and the size table is declared first.
    vsy_CVect* rows = vsy_CVectBegin();
    const int r1[] = {1}, r2[] = {1, 2}, r3[] = {3};
    vsy_CVectSet(rows, 1, 1, r1);
    vsy_CVectSet(rows, 2, 2, r2);
    vsy_CVectSet(rows, 3, 1, r3);
    vdm_LibraryDefMatrixEqun(l.lib, dict, &n, rows, name, size);
    EXPECT_STREQ(name, "MAT.EQUN.D:5");
    EXPECT_STREQ(size, "MAT.SIZE.D:5");
    vdm_LibraryDefMatrixEqun(l.lib, dict, &n, rows, name, size);
    EXPECT_STREQ(name, "MAT.EQUN.D:5");
    EXPECT_STREQ(size, "MAT.SIZE.D:5");

    vdm_LibraryDefComp(l.lib, dict, &n, 4, 1, steps, 12, 1, 3, "INDX.ELEM.T:9", name);
    EXPECT_STREQ(name, "COMP.EN:6");
    vdm_LibraryDefComp(l.lib, dict, &n, 1, 0, steps, 4, 1, 4, "", name);
    EXPECT_STREQ(name, "COMP.N:7");

    // The argument 2 comes back as the second suffix of ELEM.SECT.E:8:2. With 0 in its place, as
    // in SectionTableOfAResultDataset, the name stops after the number.
    vis_IdTran* sect = list({2, 1, 3});
    vdm_LibraryDefElemSect(l.lib, dict, &n, sect, 3, 2, name, nullptr, nullptr);
    EXPECT_STREQ(name, "ELEM.SECT.E:8:2");
    vdm_LibraryDefEntDof(l.lib, dict, &n, sect, 3, 0, name);
    EXPECT_STREQ(name, "ENT.DOF.T:9");

    EXPECT_EQ(
        natlib::shapes(l.lib, true),
        std::vector<std::string>({"ELEM.LAYS.T:1 7 1 7 1 5106", "HIST.EIGENVALUE.T:2 5 1 5 6 5101",
                                  "HIST.TIME.T:3 10 1 10 2 5101", "HIST.STEP.T:4 4 1 4 1 5102",
                                  "MAT.SIZE.D:5 3 1 3 1 5117", "MAT.EQUN.D:5 4 3 3 1 5118",
                                  "COMP.EN:6 12 1 3 1 5104", "COMP.N:7 4 1 4 1 5103",
                                  "ELEM.SECT.E:8:2 3 1 3 1 5105", "ENT.DOF.T:9 6 2 3 1 5107"}));
    EXPECT_EQ(natlib::attText(l.lib, 5, "Structure"), "SparseLowerTriangle");
    EXPECT_EQ(natlib::attText(l.lib, 5, "Link.Size"), "MAT.SIZE.D:5");
    EXPECT_EQ(natlib::attText(l.lib, 6, "Link.Index"), "INDX.ELEM.T:9");
    EXPECT_EQ(natlib::attText(l.lib, 6, "Structure"), "ElementNode");
    EXPECT_EQ(natlib::attText(l.lib, 7, "Structure"), "");

    vsy_DictionaryInitIter(dict);
    for (;;)
    {
        char* key = nullptr;
        void* v = nullptr;
        vsy_DictionaryNextIter(dict, &key, &v);
        if (!key)
            break;
        std::string k = key;
        // The dictionary mixes value types, so the key prefix picks the end function. HIST.STEP
        // must be tested before the general HIST. prefix, or an integer vector would be ended as a
        // vector of doubles.
        if (k.rfind("ELEM.LAYS", 0) == 0 || k.rfind("MAT.", 0) == 0)
            vsy_CVectEnd((vsy_CVect*)v);
        else if (k.rfind("HIST.STEP", 0) == 0 || k.rfind("COMP", 0) == 0)
            vsy_IntVecEnd((vsy_IntVec*)v);
        else if (k.rfind("HIST.", 0) == 0)
            vsy_DblVecEnd((vsy_DblVec*)v);
        else
            vis_IdTranEnd((vis_IdTran*)v);
    }
    vsy_DictionaryEnd(dict);
    vsy_CVectEnd(empty);
    vsy_CVectEnd(lays);
    vsy_CVectEnd(rows);
    vsy_DblVecEnd(eig);
    vsy_IntVecEnd(steps);
    vis_IdTranEnd(sect);
}

// Puts code into the bits from 24 up and n into the 24 bits below, so pack(3, 6) is 3 * 16777216 +
// 6 = 50331654. n must stay below 16777216, or it would run into the code.
int pack(int code, int n)
{
    return (code << 24) | n;
}

// A complex abscissa of a single value makes a table of no length: the
// library refuses it, and the refused dataset is freed, not left behind
// (the run's leak check sees it).
TEST(VdmAuxTab, AbscissaOfNoLengthIsNotDeclared)
{
    Lib l;
    vsy_Dictionary* dict = vsy_DictionaryBegin();
    int n = 0;
    char name[VDM_NAME_MAX];
    vsy_DblVec* one = vsy_DblVecBegin();
    vsy_DblVecSet(one, 1, 0.5);
    // The handler is set without naming any object, so it would stay in force for later tests. It
    // is swapped just around the one call that is expected to report, and put back before the
    // checks.
    vut_ErrorHandler old = nullptr;
    vut_getErrorHandler(&old);
    vut_setErrorHandler([](const char*, int, const char*) {});
    vdm_LibraryDefHistAbscissa(l.lib, dict, &n, 7, one, name);
    vut_setErrorHandler(old);
    EXPECT_EQ(l.lib->numdataset, 0);
    vsy_DblVecEnd(one);
    endDict(dict, vsy_DblVecEnd);
}

TEST(VdmAuxTab, LayerCompression)
{
    // pos and layers describe the entries of one element in parallel. word is the expected result:
    // a group code packed over the entry count, or the bare count when irregular is 1.
    struct Case
    {
        std::vector<int> pos, layers;
        int word, irregular;
    };
    // A layout is regular when the layers start at 1, have no gap and repeat the same positions in
    // the same order. Positions 7, 1, 8 on layers 1 and 2 give code 3 with 6 entries. The same
    // positions on layers 1 and 3, a different order on the second layer, a shorter second layer,
    // or a single layer numbered 2 all fall back to the bare count. No entries at all give 0 and
    // still count as regular.
    const std::vector<Case> cases = {
        {{7, 1, 8, 7, 1, 8}, {1, 1, 1, 2, 2, 2}, pack(3, 6), 0},
        {{7, 1, 8, 7, 1, 8}, {1, 1, 1, 3, 3, 3}, 6, 1},
        {{7, 8, 7, 8}, {1, 1, 2, 2}, pack(2, 4), 0},
        {{7, 9, 1, 10, 8}, {1, 1, 1, 1, 1}, pack(11, 5), 0},
        {{1, 8, 1, 8, 1, 8}, {1, 1, 2, 2, 3, 3}, pack(6, 6), 0},
        {{4, 4}, {1, 2}, pack(4, 2), 0},
        {{7, 1, 8, 1, 7, 8}, {1, 1, 1, 2, 2, 2}, 6, 1},
        {{7, 1, 7}, {1, 1, 2}, 3, 1},
        {{7, 8}, {2, 2}, 2, 1},
        {{}, {}, 0, 0},
    };
    for (size_t c = 0; c < cases.size(); c++)
    {
        vsy_CVect* lays = vsy_CVectBegin();
        for (size_t k = 0; k < cases[c].pos.size(); k++)
            vsy_CVectAppend(lays, 1, pack(cases[c].pos[k], cases[c].layers[k]));
        vis_IdTran* words = vis_IdTranBegin();
        int irregular = -1;
        // Two elements are asked for but only the first has entries, so the second word must come
        // out as 0. The start values of -1 reveal an output that the call did not write.
        vdm_LayerCompress(lays, 2, words, &irregular);
        int w = -1, w2 = -1;
        vis_IdTranGetId(words, 1, &w);
        vis_IdTranGetId(words, 2, &w2);
        EXPECT_EQ(w, cases[c].word) << c;
        EXPECT_EQ(w2, 0) << c;
        EXPECT_EQ(irregular, cases[c].irregular) << c;
        vis_IdTranEnd(words);
        vsy_CVectEnd(lays);
    }
}

// A group code is spread into its single positions, in a fixed order and all on the given layer:
// 11 on layer 2 becomes 7, 9, 1, 10, 8. Code 9 stands for itself, and the second call adds it
// behind the first five entries.
TEST(VdmAuxTab, LayerAppendFollowsTheGroup)
{
    vsy_CVect* lays = vsy_CVectBegin();
    vdm_LayerAppend(lays, 3, 11, 2);
    vdm_LayerAppend(lays, 3, 9, 3);
    int n = 0, v[8];
    vsy_CVectGet(lays, 3, &n, v);
    EXPECT_EQ(std::vector<int>(v, v + n), std::vector<int>({pack(7, 2), pack(9, 2), pack(1, 2),
                                                            pack(10, 2), pack(8, 2), pack(9, 3)}));
    vsy_CVectEnd(lays);
}

TEST(VdmAuxTab, SectionOffsets)
{
    vis_IdTran* sect = list({pack(3, 2), 1, pack(5, 3)});
    vis_IdTran* off = vis_IdTranBegin();
    // Only the count in the low 24 bits matters for the offsets. The counts 2, 1 and 3 with 6
    // values per section start the elements at 0, 2*6 = 12 and 12 + 1*6 = 18.
    vdm_ElemSectOffsets(sect, nullptr, 3, 0, nullptr, 6, off);
    std::vector<int> got(3);
    for (int i = 1; i <= 3; i++)
        vis_IdTranGetId(off, i, &got[(size_t)i - 1]);
    EXPECT_EQ(got, std::vector<int>({0, 12, 18}));

    // element nodes of a listed subset: quadrilateral 2 (4 nodes), triangle 3
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 6, 3);
    const int quad[] = {1, 2, 3, 4}, tri[] = {4, 5, 6};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, tri);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, quad);
    vis_ConnectSetTopology(c, 3, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 3, tri);
    vis_IdTran* elist = list({3, 2});
    // Offsets run in the order of the list but are stored under the element id. Element 3 comes
    // first at 0; its 3 sections times 3 nodes take 9 places, so element 2 starts at 9. The
    // connectivity is needed for the node counts.
    vdm_ElemSectOffsets(sect, elist, 2, 2, c, 1, off);
    int a = -1, b = -1;
    vis_IdTranGetId(off, 3, &a);
    vis_IdTranGetId(off, 2, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 9);
    vis_ConnectEnd(c);
    vis_IdTranEnd(elist);
    vis_IdTranEnd(off);
    vis_IdTranEnd(sect);
}

TEST(VdmAuxTab, TablesLoadBack)
{
    MemLib m;
    m.put("INDX.NODE.T:1", 1, 3, 1, std::vector<int>{4, 5, 6});
    // Stored as pairs of element id and face number, so the second entry is element 9 with face 6.
    m.put("INDX.ELEM.FACE.T:2", 2, 2, 1, std::vector<int>{7, 1, 9, 6});
    m.put("SET.ELEM.T:3", 1, 2, 1, std::vector<int>{11, 12});
    // more columns than values: not taken
    m.put("INDX.ELEM.T:4", 1, 9, 1, std::vector<int>{1, 2});
    m.put("INDX.MODE.T:5", 1, 2, 4, std::vector<double>{1, 2});
    m.put("HIST.STEP.T:1", 1, 3, 1, std::vector<int>{10, 20, 30});
    m.put("HIST.TIME.T:2", 1, 2, 2, std::vector<float>{0.5f, 1.5f});
    m.put("HIST.EIGENVALUE.T:3", 1, 2, 6, std::vector<float>{1, -1, 2, -2});

    vsy_Dictionary* dict = vsy_DictionaryBegin();
    int count = 0;
    // Three of the five candidates load: the node, face and set tables. The one with too few
    // values and the one holding doubles are left out, and the HIST tables are not index lists.
    vdm_DataFunLoadIndex(m.df, m.lib(), dict, &count);
    EXPECT_EQ(count, 3);
    void* v = nullptr;
    vsy_DictionaryLookup(dict, "INDX.ELEM.FACE.T:2", &v);
    ASSERT_NE(v, nullptr);
    vis_IdTran* faces = (vis_IdTran*)v;
    int parent = 0, child = 0, id = 0, no = 0, nent = 0;
    vis_IdTranGetEntType(faces, &parent, &child);
    vis_IdTranInq(faces, &nent);
    EXPECT_EQ(nent, 2);
    EXPECT_EQ(parent, 4);
    EXPECT_EQ(child, 3);
    vis_IdTranGetId(faces, 2, &id);
    vis_IdTranGetEnt(faces, 2, &no);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(no, 6);
    vsy_DictionaryLookup(dict, "SET.ELEM.T:3", &v);
    ASSERT_NE(v, nullptr);
    vis_IdTranGetEntType((vis_IdTran*)v, &parent, &child);
    EXPECT_EQ(parent, 4);
    // v still points to the set list from the lookup before, so this also shows that a failed
    // lookup writes null.
    vsy_DictionaryLookup(dict, "INDX.ELEM.T:4", &v);
    EXPECT_EQ(v, nullptr);

    // a result dataset linking to an index gets the list and its count
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "D.N", 9, 3, 3, 2);
    vis_IdTran* got = nullptr;
    vdm_DatasetGetIndex(d, dict, &count, &got);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(count, 3);
    vdm_DatasetAddAttributec(d, "Link.Index", "INDX.NODE.T:1");
    // The list handed out stays the property of the dictionary. It is not ended here, and it must
    // not be used after endDict.
    vdm_DatasetGetIndex(d, dict, &count, &got);
    ASSERT_NE(got, nullptr);
    vis_IdTranGetId(got, 3, &id);
    EXPECT_EQ(id, 6);
    vdm_DatasetEnd(d);
    endDict(dict, vis_IdTranEnd);

    vsy_Dictionary* steps = vsy_DictionaryBegin();
    vdm_DataFunLoadHistSteps(m.df, m.lib(), steps, &count);
    EXPECT_EQ(count, 1);
    vsy_DictionaryLookup(steps, "HIST.STEP.T:1", &v);
    ASSERT_NE(v, nullptr);
    int s3 = 0;
    vsy_IntVecGet((vsy_IntVec*)v, 3, &s3);
    EXPECT_EQ(s3, 30);
    endDict(steps, vsy_IntVecEnd);

    vsy_Dictionary* absc = vsy_DictionaryBegin();
    // The abscissa number selects the table family: 1 picks up just the time table. The float 1.5
    // is exact in binary, so comparing it for equality as a double is sound.
    vdm_DataFunLoadHistAbscissa(m.df, m.lib(), absc, 1, &count);
    EXPECT_EQ(count, 1);
    vsy_DictionaryLookup(absc, "HIST.TIME.T:2", &v);
    ASSERT_NE(v, nullptr);
    double t2 = 0;
    vsy_DblVecGet((vsy_DblVec*)v, 2, &t2);
    EXPECT_EQ(t2, 1.5);
    // count is set afresh by each load, not added to, while the dictionary keeps the time table
    // from the call before.
    vdm_DataFunLoadHistAbscissa(m.df, m.lib(), absc, 5, &count);
    EXPECT_EQ(count, 1);
    vsy_DictionaryLookup(absc, "HIST.EIGENVALUE.T:3", &v);
    ASSERT_NE(v, nullptr);
    int maxi = 0;
    // The two complex values arrive as four consecutive doubles, so the largest index is 4 and the
    // last one holds -2.
    vsy_DblVecMaxIndex((vsy_DblVec*)v, &maxi);
    EXPECT_EQ(maxi, 4);
    vsy_DblVecGet((vsy_DblVec*)v, 4, &t2);
    EXPECT_EQ(t2, -2.0);
    endDict(absc, vsy_DblVecEnd);
}

TEST(VdmAuxTab, SectionTableOfAResultDataset)
{
    Lib l;
    vsy_Dictionary* dict = vsy_DictionaryBegin();
    vsy_Dictionary* groups = vsy_DictionaryBegin();
    vis_IdTran* sect = list({pack(3, 3), pack(3, 3)});
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, 0);
    vis_GroupSetIndex(g, 2, 1);
    int n = 0;
    char name[VDM_NAME_MAX];
    vdm_LibraryDefElemSect(l.lib, dict, &n, sect, 2, 0, name, groups, g);
    EXPECT_STREQ(name, "ELEM.SECT.E:1");
    struct Case
    {
        const char* dataset;
        int lockind;
    };
    // The ending of the dataset name decides lockind: EL gives 2, EIP gives 3 and plain E gives 0.
    // Starting from 7 shows that the 0 is really written.
    for (Case k : {Case{"S.EL", 2}, Case{"S.EIP", 3}, Case{"S.E", 0}})
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, k.dataset, 6, 6, 1, 2);
        vdm_DatasetAddAttributec(d, "Link.Section", "ELEM.SECT.E:1");
        int lockind = 7;
        vis_IdTran* got = nullptr;
        vis_Group* gg = nullptr;
        // The section list and the group are found under the same name, each in its own
        // dictionary. Both outlast the dataset, which is ended on every pass.
        vdm_DatasetGetSection(d, dict, &lockind, &got, groups, &gg);
        EXPECT_EQ(lockind, k.lockind) << k.dataset;
        ASSERT_NE(got, nullptr);
        int w = 0;
        vis_IdTranGetId(got, 2, &w);
        EXPECT_EQ(w, pack(3, 3));
        ASSERT_NE(gg, nullptr);
        int flag = 0;
        vis_GroupGetIndex(gg, 2, &flag);
        EXPECT_EQ(flag, 1);
        vdm_DatasetEnd(d);
    }
    vis_GroupEnd(g);
    vis_IdTranEnd(sect);
    endDict(dict, vis_IdTranEnd);
    endDict(groups, vis_GroupEnd);
}

TEST(VdmAuxTab, ElementEdgeAssociationsLoad)
{
    MemLib m;
    // Each column holds an element id, an edge number and the associated id, so edge 2 of element
    // 1 gets 50 and its edge 4 gets 60.
    m.put("GEOEDGE.ELEM.EDGE.T", 3, 3, 1, std::vector<int>{1, 2, 50, 1, 4, 60, 7, 1, 99});
    m.put("GEOEDGE.ELEM.EDGE.T:1", 3, 1, 1, std::vector<int>{1, 2, 51});
    m.put("GEOEDGE.ELEM.EDGE.T:3", 3, 1, 1, std::vector<int>{1, 4, 61});
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 8, 1);
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vdm_DataFun* df = m.df;
    vdm_ReadDatasetFunc read = nullptr;
    vdm_DataFunGet(df, 9, (vdm_SlotFunc*)&read);
    // Unnumbered and numbered datasets are read as a chain. Number 1 adds 51 to edge 2; number 2
    // does not exist, so number 3 with its 61 for edge 4 is never reached.
    vdm_LibraryLoadElemEntAssoc(df->obj, read, m.lib(), c, "GEOEDGE", 2, 34);
    int num = 0, aids[4] = {0, 0, 0, 0};
    vis_ConnectAllElemEntAssoc(c, 34, 2, 1, 2, &num, aids);
    EXPECT_EQ(std::vector<int>(aids, aids + num), std::vector<int>({50, 51}));
    // the chain stops at the first missing number
    vis_ConnectAllElemEntAssoc(c, 34, 2, 1, 4, &num, aids);
    EXPECT_EQ(std::vector<int>(aids, aids + num), std::vector<int>({60}));
    vis_ConnectEnd(c);
}
} // namespace test_vdm_auxtab
