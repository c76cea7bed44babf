/*
 * Exercises a database's metadata object: the ID and key lists it derives, part look-up, position
 * tables for results and their groups, ID search, clearing and the dump. Small builders allocate
 * entries with new and the tests hand them to the lists through Add; converters turn the project's
 * arrays into standard vectors, so one comparison covers order, repeats and length. Output arrays
 * often start with a leftover value, which shows whether a call replaces the contents or appends.
 * The trace settings are global, so a fixture saves and restores them around the dump test.
 */
#include "XJODataMetaData.h"
#include "XJOIdArrays.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_metadata
{

namespace MetaDataTest
{
// Copies the range from the first item to one past the last; with zero items both ends are equal
// and the vector is empty.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Also used to prefill output arrays, as with {99} or {42}, so that a getter which appends gives a
// visibly wrong result.
XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// A parent of -1 puts the entry at the top level. Without sections the result later yields a
// single key whose second ID is -1.
XJDataResultInfo* Result(int id, int parent = -1, bool group = false,
                         std::initializer_list<int> sections = {})
{
    XJDataResultInfo* info = new XJDataResultInfo;
    info->m_iID = id;
    info->m_iParentID = parent;
    info->m_bGroup = group;
    for (int s : sections)
        info->m_aiResultSectionIDs.Add(s);
    return info;
}

XJDataStateInfo* State(int id, bool group = false)
{
    XJDataStateInfo* info = new XJDataStateInfo;
    info->m_iID = id;
    info->m_bGroup = group;
    return info;
}

// One geometry may carry several IDs that share a single part list. An empty ID list is meaningful
// too: FindPartInfo falls back to such a geometry.
XJDataFEMGeometryInfo* Geometry(std::initializer_list<int> ids,
                                std::initializer_list<std::pair<int, const char*>> parts)
{
    XJDataFEMGeometryInfo* info = new XJDataFEMGeometryInfo;
    for (int id : ids)
        info->m_aiIDs.Add(id);
    for (const auto& p : parts)
    {
        XJDataFEMPartInfo* part = new XJDataFEMPartInfo;
        part->m_iID = p.first;
        part->m_sName = p.second;
        info->m_apPartInfo.Add(part);
    }
    return info;
}

// Pairs compare and print in gtest without further help, so a failed check shows both IDs of the
// keys in their order.
std::vector<std::pair<int, int>> Keys(const XJResultIDArray& keys)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < keys.GetNumItems(); ++i)
        out.emplace_back(keys.Get(i).resultID, keys.Get(i).secondID);
    return out;
}

// Guards the process-wide trace file name and switch. TearDown also runs after a failed ASSERT, so
// later tests get the old settings back in that case as well.
class MetaDataTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old name has to be read before the next line replaces it.
        m_savedName = XJTraceGetFileName();
        XJTraceSetFileName(XJString(""));
        m_savedTrace = XJTraceEnabled;
        // Switched on whatever the state was before, so the dump test does not depend on the tests
        // run ahead of it.
        XJTraceEnabled = true;
    }
    void TearDown() override
    {
        XJTraceSetFileName(m_savedName);
        XJTraceEnabled = m_savedTrace;
    }
    bool m_savedTrace = false;
    XJString m_savedName;
};

TEST(MetaData, NewMetadataIsTransientAndTypeNamesFollowTheCodes)
{
    XJDatabaseMetaData meta(nullptr);
    EXPECT_EQ(meta.m_analysisType, 1);
    EXPECT_EQ(meta.m_bPreComputedFeatures, 0);
    EXPECT_STREQ(meta.GetClassName(), "XJDatabaseMetaD");

    // Codes 0 to 4 have names of their own. 5 and 7 lie above that range and -1 below it, and they
    // must give the fallback name.
    const struct
    {
        int code;
        const char* name;
    } cases[] = {{0, "Static"}, {1, "Transient"}, {2, "Modal"},   {3, "Non-Linear"},
                 {4, "Other"},  {5, "Unknown"},   {7, "Unknown"}, {-1, "Unknown"}};
    // The ~ operator yields the C string that EXPECT_STREQ needs; the streamed code tells which
    // row failed.
    for (const auto& c : cases)
        EXPECT_STREQ(~XJDatabaseMetaData::GetAnalysisTypeName(c.code), c.name) << c.code;
}

// Counts and ID lists treat repeats differently. Of four scalar entries one is a group, so the
// count is 3, but ID 7 occurs twice and the list is {7, 3}, in order of first appearance.
TEST(MetaData, CountsAndIdListsSkipGroups)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_apScalarInfo.Add(Result(100, -1, true));
    meta.m_apScalarInfo.Add(Result(7, 100));
    meta.m_apScalarInfo.Add(Result(3, 100));
    meta.m_apScalarInfo.Add(Result(7));
    EXPECT_EQ(meta.GetNumScalarResults(), 3);
    EXPECT_EQ(meta.GetNumVectorResults(), 0);

    // The 99 must be gone afterwards: the getter replaces the contents.
    XJIntArray ids = Ints({99});
    meta.GetScalarResultIDs(&ids);
    EXPECT_EQ(Items(ids), (std::vector<int>{7, 3}));

    meta.m_apStateInfo.Add(State(5));
    meta.m_apStateInfo.Add(State(50, true));
    meta.m_apStateInfo.Add(State(6));
    meta.m_apStateInfo.Add(State(5));
    // The returned 4 matches the entries in the list, with the group and the repeat, not the two
    // IDs written. Take the number of IDs from the array itself.
    EXPECT_EQ(meta.GetStateIDs(&ids), 4);
    EXPECT_EQ(Items(ids), (std::vector<int>{5, 6}));
    EXPECT_EQ(meta.GetNumStates(), 3);

    // Sets keep their repeats; states above did not.
    for (int id : {4, 4, 2})
    {
        XJDataSetInfo* set = new XJDataSetInfo;
        set->m_iID = id;
        meta.m_apSetInfo.Add(set);
    }
    meta.GetSetIDs(&ids);
    EXPECT_EQ(Items(ids), (std::vector<int>{4, 4, 2}));
}

// Geometry ID 2 and part ID 11 occur in both geometries and are reported once, at their first
// place.
TEST(MetaData, GeometryAndPartIdsAreUniqueOverAllGeometries)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_apFEMGeometryInfo.Add(Geometry({1, 2}, {{10, "a"}, {11, "b"}}));
    meta.m_apFEMGeometryInfo.Add(Geometry({2, 3}, {{11, "c"}, {12, "d"}}));
    XJIntArray ids;
    meta.GetGeometryIDs(&ids);
    EXPECT_EQ(Items(ids), (std::vector<int>{1, 2, 3}));
    // The same array is reused, so the geometry IDs must be replaced. The returned 2 matches the
    // number of geometries, while three part IDs are written.
    EXPECT_EQ(meta.GetPartIDs(&ids), 2);
    EXPECT_EQ(Items(ids), (std::vector<int>{10, 11, 12}));
}

// A result gives one key per section, or (ID, -1) without sections. Result 8 with {3, 5} gives (8,
// 3) and (8, 5), 9 gives (9, -1), group 20 gives nothing, and the second 8 repeats (8, 5), which
// is dropped.
TEST(MetaData, ResultKeysPerSectionWithoutGroupsOrRepeats)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_apScalarInfo.Add(Result(8, -1, false, {3, 5}));
    meta.m_apScalarInfo.Add(Result(9));
    meta.m_apScalarInfo.Add(Result(20, -1, true));
    meta.m_apScalarInfo.Add(Result(8, -1, false, {5}));
    XJResultIDArray keys;
    keys.Add(XJResultID(1, 1));
    meta.GetScalarResultKeys(keys);
    EXPECT_EQ(Keys(keys), (std::vector<std::pair<int, int>>{{8, 3}, {8, 5}, {9, -1}}));

    meta.m_apVectorInfo.Add(Result(4));
    meta.GetVectorResultKeys(keys);
    EXPECT_EQ(Keys(keys), (std::vector<std::pair<int, int>>{{4, -1}}));
    // With no displacement results the call must still empty the array, which holds the vector key
    // (4, -1) at this point.
    meta.GetDisplacementResultKeys(keys);
    EXPECT_EQ(keys.GetNumItems(), 0);
}

TEST(MetaData, FindPartInfoLooksUpPartsPerGeometry)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_apFEMGeometryInfo.Add(Geometry({1, 2}, {{10, "g12-p10"}}));
    meta.m_apFEMGeometryInfo.Add(Geometry({3}, {{10, "g3-p10"}}));
    // A geometry without IDs acts as the fallback. Its part 10 is found for geometry 7 but not for
    // 1, 2 or 3, which have their own part 10. Geometry 1 lacks part 20, so that search ends here
    // too.
    meta.m_apFEMGeometryInfo.Add(Geometry({}, {{10, "any-p10"}, {20, "any-p20"}}));

    const struct
    {
        int geometry, part;
        const char* name; // null: none
    } cases[] = {{1, 10, "g12-p10"}, {2, 10, "g12-p10"}, {3, 10, "g3-p10"},
                 {7, 10, "any-p10"}, {1, 20, "any-p20"}, {-1, 20, "any-p20"},
                 {3, 30, nullptr}};
    for (const auto& c : cases)
    {
        const XJDataFEMPartInfo* info = meta.FindPartInfo(XJPartKey(c.geometry, c.part));
        if (!c.name)
        {
            EXPECT_EQ(info, nullptr);
        }
        else
        {
            // ASSERT rather than EXPECT, because the next check dereferences the pointer.
            ASSERT_NE(info, nullptr) << c.geometry << "/" << c.part;
            EXPECT_STREQ(~info->m_sName, c.name);
        }
    }

    XJDatabaseMetaData empty(nullptr);
    EXPECT_EQ(empty.FindPartInfo(XJPartKey(1, 1)), nullptr);
}

// Positions:        0        1          2         3          4          5
// entries:     G50 top, G20 in 50, R1 in 20, R2 top, R3 in 20, G60 (empty)
class MetaDataIndices : public ::testing::Test
{
protected:
    // The expected vectors in the tests hold positions in this list, so inserting or moving an
    // entry changes them.
    void SetUp() override
    {
        list.Add(Result(50, -1, true));
        list.Add(Result(20, 50, true));
        list.Add(Result(1, 20));
        list.Add(Result(2));
        list.Add(Result(3, 20));
        list.Add(Result(60, -1, true));
    }
    // Starts from {42}, so each expected vector also proves that the old contents were dropped.
    std::vector<int> Positions(bool withGroups, const XJIntArray* filter)
    {
        XJIntArray positions = Ints({42});
        XJDatabaseMetaData::GetResultInfoIndices(list, withGroups, &positions, filter);
        return Items(positions);
    }
    XJDataResultInfoINPArray list;
};

// Results come first in list order, then the groups above them. Group 20 at position 1 precedes
// group 50 at position 0 because of the ID order. Group 60 is missing since no result lies below
// it.
TEST_F(MetaDataIndices, FilterAndGroupTable)
{
    // Null and empty filters differ: null takes the whole list, an empty array selects nothing.
    const XJIntArray empty;
    const XJIntArray only1 = Ints({1});
    const XJIntArray only2 = Ints({2});
    // The filter names 3 before 1, yet the positions come out as 2, 4: list order wins over filter
    // order.
    const XJIntArray r3r1 = Ints({3, 1, 77});
    const XJIntArray group20 = Ints({20});
    const struct
    {
        const char* what;
        bool withGroups;
        const XJIntArray* filter;
        std::vector<int> expected;
    } cases[] = {
        {"no filter, no groups", false, nullptr, {2, 3, 4}},
        {"no filter, groups above results", true, nullptr, {2, 3, 4, 1, 0}},
        {"empty filter", true, &empty, {}},
        {"empty filter without groups", false, &empty, {}},
        // The chain climbs two levels; groups follow in ascending ID order.
        {"two-level chain", true, &only1, {2, 1, 0}},
        {"chain without groups", false, &only1, {2}},
        {"top-level result", true, &only2, {3}},
        {"shared parent once, unknown ID ignored", true, &r3r1, {2, 4, 1, 0}},
        // A group named in the filter is taken as it stands.
        {"group in filter", false, &group20, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Positions(c.withGroups, c.filter), c.expected) << c.what;
}

TEST_F(MetaDataIndices, EmptyListAndCyclesEnd)
{
    XJDataResultInfoINPArray none;
    XJIntArray positions = Ints({1, 2});
    XJDatabaseMetaData::GetResultInfoIndices(none, true, &positions, nullptr);
    EXPECT_EQ(positions.GetNumItems(), 0);

    // A group that names itself as parent must not hang the climb.
    list[5]->m_iParentID = 60;
    // Position 3 is result 2, now placed under group 60, so the climb really reaches the cycle.
    // Position 5 then appears once, after groups 20 and 50.
    list[3]->m_iParentID = 60;
    EXPECT_EQ(Positions(true, nullptr), (std::vector<int>{2, 3, 4, 1, 0, 5}));
}

TEST_F(MetaDataIndices, KindOperationsReadTheirOwnList)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_apTensorInfo.Add(Result(5, 9));
    meta.m_apTensorInfo.Add(Result(9, -1, true));
    XJIntArray positions;
    meta.GetTensorInfoIndices(true, &positions, nullptr);
    EXPECT_EQ(Items(positions), (std::vector<int>{0, 1}));
    // Scalars have no entries here, so the tensor positions from the call before must disappear.
    meta.GetScalarInfoIndices(true, &positions, nullptr);
    EXPECT_EQ(positions.GetNumItems(), 0);
}

// The null entry at position 1 must be stepped over, as in the search for the missing ID 8, which
// passes the whole list.
TEST(MetaData, FindByIdSearchesGivenPositionsInTheirOrder)
{
    XJDataResultInfoINPArray list;
    list.Add(Result(4));
    list.Add(nullptr);
    list.Add(Result(4));
    list.Add(Result(6));
    EXPECT_EQ(list.FindIndexByID(4), 0);
    const XJIntArray subset = Ints({3, 2, 1, 0});
    // Position 3 holds ID 6, so the search goes on to position 2 and stops there, ahead of the
    // match at 0. The result is a position in the list, not in the subset, where it would be 1.
    EXPECT_EQ(list.FindIndexByID(4, &subset), 2);
    EXPECT_EQ(list.FindByID(6, &subset), list[3]);
    EXPECT_EQ(list.FindIndexByID(8), -1);
    EXPECT_EQ(list.FindByID(8), nullptr);
}

// Analysis type, title and precomputed flag survive Clear, so code that reuses the object must set
// them itself.
TEST(MetaData, ClearDeletesEntriesAndKeepsTheRest)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_analysisType = 2;
    meta.m_sAnalysisTitle = "Crash";
    meta.m_bPreComputedFeatures = 1;
    meta.m_apScalarInfo.Add(Result(1));
    meta.m_apStateInfo.Add(State(1));
    meta.m_apFEMGeometryInfo.Add(Geometry({1}, {{1, "p"}}));
    meta.m_apElementPropertyInfo.Add(new XJDataElementPropertyInfo);
    meta.Clear();
    EXPECT_EQ(meta.m_apScalarInfo.GetNumItems(), 0);
    EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), 0);
    EXPECT_EQ(meta.m_apFEMGeometryInfo.GetNumItems(), 0);
    EXPECT_EQ(meta.m_apElementPropertyInfo.GetNumItems(), 0);
    EXPECT_EQ(meta.m_analysisType, 2);
    EXPECT_STREQ(~meta.m_sAnalysisTitle, "Crash");
    EXPECT_EQ(meta.m_bPreComputedFeatures, 1);
}

TEST_F(MetaDataTrace, DumpWritesEveryListUnderItsHeading)
{
    XJDatabaseMetaData meta(nullptr);
    meta.m_apScalarInfo.Add(Result(12));
    XJDataSetInfo* set = new XJDataSetInfo;
    set->m_iID = 3;
    meta.m_apSetInfo.Add(set);

    ::testing::internal::CaptureStderr();
    meta.Dump();
    const std::string out = ::testing::internal::GetCapturedStderr();
    // Searching backwards from offset 0 can match at the very start alone, which makes this a
    // "starts with" test. It also shows that an empty list still gets its heading.
    EXPECT_EQ(out.rfind(">>XJDatabaseMetaData\n>>------------------------------------\n"
                        "\n#### Dumping m_apFEMModelInfo\n\n\n#### Dumping m_apStateInfo\n",
                        0),
              0u)
        << out;
    // The first two lists are missing here because the prefix check above covers them. The order
    // of this table is the order the dump must follow.
    const char* headings[] = {"m_apFEMGeometryInfo", "m_apScalarInfo",     "m_apVectorInfo",
                              "m_apDisplacementInfo", "m_apTransformationInfo",
                              "m_apVisibilityResultInfo", "m_apTensorInfo",
                              "m_apElementResultInfo", "m_apSetInfo", "m_apResultSectionInfo",
                              "m_apElementPropertyInfo"};
    size_t last = 0;
    for (const char* h : headings)
    {
        const size_t at = out.find(std::string("\n\n#### Dumping ") + h + "\n");
        // Stops before npos could become the lower bound for the next heading.
        ASSERT_NE(at, std::string::npos) << h;
        EXPECT_GT(at, last) << h;
        last = at;
    }
    // Heading and entry are matched as one string, so the entry must stand directly under its own
    // heading, with the same column spacing.
    const size_t scalar = out.find("#### Dumping m_apScalarInfo\n>>XJDataResultInfo\n  m_iID:          12\n");
    EXPECT_NE(scalar, std::string::npos) << out;
    EXPECT_NE(out.find("#### Dumping m_apSetInfo\n>>XJDataSetInfo\n  m_iID:          3\n"),
              std::string::npos);
}
} // namespace MetaDataTest

} // namespace test_metadata
