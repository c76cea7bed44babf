/*
 * Tests the small helpers that readers share: digit codes, id renumbering, fixed-width text, text
 * detection, filling of midside values, resolving node ids, naming datasets and gathering values.
 * Most tests hand a helper a tiny input and compare the whole answer, with buffers filled
 * beforehand so that an entry left alone can be told from one written. Objects from a Begin call
 * are ended by the test itself, except datasets appended to a library.
 */
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_dataset.h"
#include "vdm_gather.h"
#include "vdm_library.h"
#include "vdm_readutil.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test_vdm_readutil
{
// The vector starts at -1, so a flag the helper failed to write would show up as neither 0 nor 1.
std::vector<int> flagsOf(int code)
{
    std::vector<int> f(6, -1);
    vdm_DofDigits(code, f.data());
    return f;
}

TEST(VdmReadUtil, DofDigits)
{
    EXPECT_EQ(flagsOf(123456), std::vector<int>({1, 1, 1, 1, 1, 1}));
    // Each digit names a freedom, whatever its place: 1030 holds the digits 1 and 3, so the first
    // and third flags are set, and its zeros name nothing.
    EXPECT_EQ(flagsOf(1030), std::vector<int>({1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(flagsOf(0), std::vector<int>(6, 0));
}

TEST(VdmReadUtil, RenumberModes)
{
    struct Row
    {
        int mode;
        std::vector<int> want;
    };
    // With offset 10 and ids 3, 4, 7: mode 0 adds the offset, giving 13, 14, 17. Mode 1 maps the
    // first id to the offset and keeps the distances, giving 10, 11, 14. Mode 2 gives every id the
    // offset, and mode 7 changes nothing.
    const Row rows[] = {{0, {13, 14, 17}}, {1, {10, 11, 14}}, {2, {10, 10, 10}}, {7, {3, 4, 7}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        // -1 means no first id yet. The helper stores the first one it meets here, so the variable
        // must live across the whole list and start afresh for each mode.
        int first = -1;
        std::vector<int> ids = {3, 4, 7};
        for (int& id : ids)
            vdm_IdOffsetCombine(row.mode, 10, &first, &id);
        EXPECT_EQ(ids, row.want);
    }
    const int off[3] = {100, 200, 300};
    int first[3] = {-1, -1, -1}, id[3] = {5, 6, 7};
    vdm_IdOffsetCombine3(1, off, first, id);
    EXPECT_EQ(id[0], 100);
    EXPECT_EQ(id[2], 300);
    int id2[3] = {8, 6, 9};
    // The first ids 5, 6, 7 are remembered per component from the call before: 8 becomes 100 + 8 -
    // 5 = 103 and 9 becomes 300 + 9 - 7 = 302.
    vdm_IdOffsetCombine3(1, off, first, id2);
    EXPECT_EQ(id2[0], 103);
    EXPECT_EQ(id2[2], 302);
}

TEST(VdmReadUtil, TrimFixedText)
{
    char out[300];
    // Only the first 7 characters belong to the field, so XYZ is never seen. Blanks on both sides
    // go, and in the second call a carriage return ends the text.
    vdm_TrimFixedText("  ABC  XYZ", 7, out);
    EXPECT_STREQ(out, "ABC");
    vdm_TrimFixedText(" AB\rCD", 6, out);
    EXPECT_STREQ(out, "AB");
}

TEST(VdmReadUtil, FileCheckText)
{
    corvex_test::TempFolder dir("readutil");
    struct Row
    {
        std::string bytes;
        int code;
    };
    // Text with tabs and line ends passes with 0. An empty file, a zero byte or another control
    // character gives 12.
    const Row rows[] = {{"", 12},
                        {"plain text\r\n\tmore", 0},
                        {std::string("\0abc", 4), 12},
                        {std::string("ab\x01", 3), 12}};
    for (const Row& row : rows)
    {
        std::string path = dir.Path("f.txt");
        // Opening for writing truncates the file, so each row is checked on its own bytes only.
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(row.bytes.data(), 1, row.bytes.size(), f);
        std::rewind(f);
        int code = -1;
        vdm_FileCheckText(f, 1000, &code);
        EXPECT_EQ(code, row.code) << row.bytes;
        // The check puts the file back at its start, so a reader can go on from the first line.
        EXPECT_EQ(std::ftell(f), 0);
        std::fclose(f);
    }
}

TEST(VdmReadUtil, SmallConversions)
{
    int ints[3] = {-1, 5, -1};
    vdm_IntsUnsetToZero(ints, 3);
    EXPECT_EQ(ints[0] + ints[2], 0);
    double d[2];
    // Writes the marker for an unset value into both doubles; d[1] is then given a real value,
    // which the conversion must leave as it is.
    vdm_DataTypeFill(d, 2, 4, 1);
    d[1] = 2.5;
    vdm_DoublesUnsetToZero(d, 2);
    EXPECT_EQ(d[0], 0.);
    EXPECT_EQ(d[1], 2.5);
    char name[32];
    vdm_ElemFeatureName(2, 3, name);
    EXPECT_STREQ(name, "Shell3D");
    vdm_ElemFeatureName(1, 2, name);
    EXPECT_STREQ(name, "Solid2D");
    int keys[4] = {30, 10, 40, 20}, index[4];
    // Keys stay in place and the index is sorted, counting from 0. For 30, 10, 40, 20 the order is
    // 1, 3, 0, 2.
    vdm_SortIndex(4, keys, index);
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[3], 2);
    const int sorted[3] = {4, 9, 15}, values[3] = {40, 90, 150};
    int out = 0;
    vdm_IdLookup(2, 3, sorted, values, 9, &out);
    EXPECT_EQ(out, 90);
    // An id missing from the sorted list gives -1, overwriting the 90 left from the lookup before.
    vdm_IdLookup(1, 3, sorted, values, 5, &out);
    EXPECT_EQ(out, -1);
}

TEST(VdmReadUtil, MidsideFillSizedFromTheElement)
{
        // Twenty nodes of 4 values, with 8 more as a guard. Corner k gets the value k + 1, and
        // entry 80 is the first one behind the element.
        std::vector<float> v(20 * 4 + 8, 7.f);
    for (int k = 0; k < 8; k++)
        for (int j = 0; j < 4; j++)
            v[(size_t)k * 4 + j] = (float)(k + 1);
    vdm_ElemMidsideFill(SYS_SHAPE_HEXAHEDRON, 3, 0, 4, v.data());
    EXPECT_EQ(v[80], 7.f); // past the element: untouched
    // 20 nodes of 100 values: more than 1728, every midside value filled
    std::vector<float> big((size_t)20 * 100 + 1, 0.f);
    // With every corner value at 1, each midside value between corners must also be 1, so one
    // comparison covers all 2000 entries; the last entry is the guard.
    for (size_t i = 0; i < 8 * 100; i++)
        big[i] = 1.f;
    big.back() = 5.f;
    vdm_ElemMidsideFill(SYS_SHAPE_HEXAHEDRON, 3, 0, 100, big.data());
    for (size_t i = 0; i + 1 < big.size(); i++)
        ASSERT_EQ(big[i], 1.f) << i;
    EXPECT_EQ(big.back(), 5.f);
}

TEST(VdmReadUtil, FirstFailingElementIsReported)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 3, 3);
    // Element 2 names node 999, which has no entry, and element 3 starts with node 0. The search
    // stops at the first failure, so element 2 is the one reported.
    const int e1[2] = {100, 200}, e2[2] = {100, 999}, e3[2] = {0, 300};
    const int* conn[3] = {e1, e2, e3};
    for (int i = 1; i <= 3; i++)
    {
        vis_ConnectSetTopology(c, i, SYS_SHAPE_LINE, 0, 0, 0);
        vis_ConnectSetElemNode(c, i, conn[i - 1]);
    }
    vis_IdTran* nodes = vis_IdTranBegin();
    vis_IdTranDef(nodes, 3);
    for (int i = 1; i <= 3; i++)
        vis_IdTranSetId(nodes, i, 100 * i);
    int element = -1, nodeid = -1;
    vdm_ConnectResolveNodeIds(c, nodes, &element, &nodeid);
    EXPECT_EQ(element, 2);
    EXPECT_EQ(nodeid, 999);
    int nix = 0, ix[2];
    vis_ConnectElemNode(c, 1, &nix, ix);
    // Element 1 lies before the failure and is already converted from the ids 100 and 200 to the
    // indices 1 and 2.
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(ix[1], 2);
    vis_IdTran* elems = vis_IdTranBegin();
    vis_IdTranDef(elems, 3);
    vis_IdTranSetId(elems, 2, 77);
    kittest::ReportCapture cap;
    // The message shows the element's id, 77, looked up from its index 2 in the table of elements.
    EXPECT_EQ(vdm_ReportUndefConnect(elems, element, nodeid, "reader"), 8);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "reader");
    EXPECT_EQ(cap.reports()[0].text, "Undefined element connection, element= 77, index= 2, node= 999");
    vis_IdTranEnd(elems);
    vis_IdTranEnd(nodes);
    vis_ConnectEnd(c);
}

TEST(VdmReadUtil, ModelDatasetFillByKind)
{
    vsy_HashTable* sets = vsy_HashTableBegin();
    vis_IdTran* set = vis_IdTranBegin();
    vis_IdTranDef(set, 2);
    vis_IdTranSetId(set, 1, 11);
    vis_IdTranSetId(set, 2, 12);
    vsy_HashTableInsert(sets, 4, set);
    int buf[2] = {-1, -1}, filled = -1;
    // kind 1019 without an element-set table: left to the caller
    vdm_LibraryReadModelDataset(nullptr, nullptr, nullptr, sets, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, 1019, 4, 0, buf, &filled);
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(buf[0], -1);
    // The same table under kind 1021 is found: set 4 writes its ids 11 and 12 and filled becomes
    // 1.
    vdm_LibraryReadModelDataset(nullptr, nullptr, nullptr, sets, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, 1021, 4, 0, buf, &filled);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(buf[1], 12);
    vis_IdTranEnd(set);
    vsy_HashTableEnd(sets);
}

TEST(VdmReadUtil, UniqueNameTakesTheDatasetCount)
{
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "u", 1);
    for (const char* name : {"D.N:1", "S.N"})
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, name, 3, 1, 3, 4);
        vdm_LibraryAppendDataset(lib, d);
    }
    // The twin is never appended, so the test still owns it and ends it. The library holds two
    // datasets at this point, and that count becomes the suffix in D.N:1:2.
    vdm_Dataset* twin = vdm_DatasetBegin();
    vdm_DatasetDef(twin, "D.N:1", 3, 1, 3, 4);
    int n = -1;
    vdm_LibraryUniqueName(lib, twin, &n);
    EXPECT_EQ(n, 2);
    char name[VDM_NAME_MAX];
    vdm_DatasetGetName(twin, name);
    EXPECT_STREQ(name, "D.N:1:2");
    vdm_Dataset* other = vdm_DatasetBegin();
    vdm_DatasetDef(other, "E.N", 3, 1, 3, 4);
    vdm_LibraryUniqueName(lib, other, &n);
    // Without a clash the count comes back as 0 and the name stays as it was.
    EXPECT_EQ(n, 0);
    vdm_DatasetGetName(other, name);
    EXPECT_STREQ(name, "E.N");
    vdm_DatasetEnd(twin);
    vdm_DatasetEnd(other);
    vdm_LibraryEnd(lib);
}

TEST(VdmGather, IdTranAssignAndDictionaryOffsets)
{
    vis_IdTran* t = vis_IdTranBegin();
    const int ids[3] = {5, 6, 7};
    // The result tells whether the table already held exactly these ids: 0 after a change, 1 when
    // nothing differed. An assignment of no ids empties the table.
    EXPECT_EQ(vdm_IdTranAssign(t, 3, ids), 0);
    EXPECT_EQ(vdm_IdTranAssign(t, 3, ids), 1);
    const int changed[3] = {5, 8, 7};
    EXPECT_EQ(vdm_IdTranAssign(t, 3, changed), 0);
    int id = 0;
    vis_IdTranGetId(t, 2, &id);
    EXPECT_EQ(id, 8);
    EXPECT_EQ(vdm_IdTranAssign(t, 0, ids), 0);
    int n = -1;
    vis_IdTranInq(t, &n);
    EXPECT_EQ(n, 0);
    vis_IdTranEnd(t);

    vsy_CVect* cv = vsy_CVectBegin();
    // Entry 2 is never set, so it counts as empty. The offsets are running sums of the lengths 2,
    // 0 and 3, which gives 0, 2, 2, 5; entry 3 starts at 2 and its last value, 9, lands in buf[4].
    vsy_CVectDef(cv, 3);
    const int a[2] = {1, 2}, c[3] = {7, 8, 9};
    vsy_CVectSet(cv, 1, 2, a);
    vsy_CVectSet(cv, 3, 3, c);
    vsy_Dictionary* d = vsy_DictionaryBegin();
    vsy_DictionaryInsert(d, "LIST", cv);
    const int entries[3] = {1, 2, 3};
    int buf[8] = {0};
    int64_t off[4] = {-9, -9, -9, -9};
    EXPECT_EQ(vdm_CVectDictGetValues(d, "LIST", 0, 3, entries, buf, off), 3);
    EXPECT_EQ(std::vector<int64_t>(off, off + 4), std::vector<int64_t>({0, 2, 2, 5}));
    EXPECT_EQ(buf[4], 9);
    int64_t pos[4];
    // Takes one place more than the count: the three positions become -1, meaning absent, and the
    // last becomes 0.
    vdm_PositionsInit(pos, 3);
    EXPECT_EQ(pos[2], -1);
    EXPECT_EQ(pos[3], 0);
    vsy_DictionaryEnd(d);
    vsy_CVectEnd(cv);
}
} // namespace test_vdm_readutil
