/*
 * Checks the records that describe a data set: its states, results, geometries, parts and
 * properties. The main concern is ownership: copies must hold their own lists and child records,
 * and assignment must cope with null sources and with an object assigned to itself. For a state's
 * result ID lists, null and empty mean different things, and the helpers keep the two apart. The
 * dump tests run in a fixture that saves and restores the shared trace settings and compares the
 * text captured from stderr.
 */
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_meta_info
{

namespace MetaInfoTest
{
// Turns a list into a vector for comparison. A null list becomes {-999}, so a test that expects an
// empty list fails if it gets null instead.
std::vector<int> Items(const XJIntArray* a)
{
    if (!a)
        return {-999};
    return std::vector<int>(a->GetData(), a->GetData() + a->GetNumItems());
}

XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Builds a result record with just the fields that sorting by kind looks at. The tests put the
// pointer straight into one of the meta data's lists and do not delete it themselves.
XJDataResultInfo* Result(int id, bool group = false)
{
    XJDataResultInfo* info = new XJDataResultInfo;
    info->m_iID = id;
    info->m_bGroup = group;
    return info;
}

// Trace name and enable flag outlive a single test, so both are saved before they are changed.
// GoogleTest calls TearDown even after a failed assertion, so the old values come back in that
// case too.
class MetaInfoTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedName = XJTraceGetFileName();
        XJTraceSetFileName(XJString(""));
        m_savedTrace = XJTraceEnabled;
        XJTraceEnabled = true;
    }
    void TearDown() override
    {
        XJTraceSetFileName(m_savedName);
        XJTraceEnabled = m_savedTrace;
    }
    bool m_savedTrace = false;
    // Takes the base class, so one helper serves the different record types; the call reaches the
    // record's own Dump. Capturing starts just before the call and ends right after it, so the
    // string holds nothing from earlier steps.
    std::string Dump(XJObject& record)
    {
        ::testing::internal::CaptureStderr();
        record.Dump();
        return ::testing::internal::GetCapturedStderr();
    }
    XJString m_savedName;
};

TEST(MetaInfo, Defaults)
{
    XJDataSetInfo set;
    // With no count given, the number of items is the largest int, which acts as no limit.
    EXPECT_EQ(set.m_iNumItems, INT_MAX);
    EXPECT_EQ(set.m_type, 0);
    EXPECT_EQ(set.m_iID, -1);

    XJDataResultInfo result;
    EXPECT_EQ(result.m_mappingType, 99);
    EXPECT_EQ(result.m_fDefaultScaleFactor, 1.0f);
    EXPECT_EQ(result.m_iParentID, -1);
    EXPECT_FALSE(result.m_bGroup);
    EXPECT_FALSE(result.m_bLoadDefault);

    XJDataStateInfo state;
    // A new state has no scalar list, which stands for all scalar results, not for none.
    EXPECT_EQ(state.GetScalarResultIDs(), nullptr);
    EXPECT_EQ(state.m_fReferenceValue, 0.0f);

    XJDataTransformationInfo transformation;
    EXPECT_FALSE(transformation.m_bLoadDefault);
    EXPECT_FALSE(XJDataFEMModelInfo().m_bReadFromInterface);
    EXPECT_EQ(XJDataFEMPartInfo().GetPartAttributes(), nullptr);
    EXPECT_STREQ(state.GetClassName(), "XJDataStateInfo");
    EXPECT_STREQ(result.GetClassName(), "XJDataResultInf");
}

TEST(MetaInfo, ComponentsAndReferenceNamesByType)
{
    // Pairs of result type and expected component count. Types 3 and 5 have no fixed count and
    // give 0, as do -1 and 6 on either side of the range.
    const int components[][2] = {{0, 1}, {1, 3}, {2, 3}, {3, 0}, {4, 6}, {5, 0}, {-1, 0}, {6, 0}};
    XJDataResultInfo info;
    for (const auto& c : components)
    {
        info.m_resultType = c[0];
        EXPECT_EQ(info.GetNumComponents(), c[1]) << c[0];
    }
    const struct
    {
        int type;
        const char* name;
    } refs[] = {{0, "Time"}, {1, "Frequency"}, {2, "Load case"}, {3, ""}, {-1, ""}};
    XJDataStateInfo state;
    for (const auto& r : refs)
    {
        state.m_refType = r.type;
        // An unknown type gives an empty string. A null pointer would fail here, since
        // EXPECT_STREQ tells null from "".
        EXPECT_STREQ(~state.GetReferenceTypeName(), r.name) << r.type;
    }
}

TEST(MetaInfo, ResultIdListsAreOwnedCopies)
{
    XJDataStateInfo state;
    XJIntArray ids = Ints({4, 5});
    ASSERT_TRUE(state.SetVectorResultIDs(&ids));
    // Changing the caller's list after the call must not reach the state, which still holds 4 and
    // 5.
    ids.Add(6);
    EXPECT_EQ(Items(state.GetVectorResultIDs()), (std::vector<int>{4, 5}));

    // An empty list means none of that kind; null means all of them.
    const XJIntArray empty;
    ASSERT_TRUE(state.SetVectorResultIDs(&empty));
    ASSERT_NE(state.GetVectorResultIDs(), nullptr);
    EXPECT_EQ(state.GetVectorResultIDs()->GetNumItems(), 0);
    ASSERT_TRUE(state.SetVectorResultIDs(nullptr));
    EXPECT_EQ(state.GetVectorResultIDs(), nullptr);

    state.SetTensorResultIDs(&ids);
    // The list was set just before, so the null afterwards comes from the clear and not from the
    // default.
    state.ClearTensorResultIDs();
    EXPECT_EQ(state.GetTensorResultIDs(), nullptr);
}

TEST(MetaInfo, StateCopyOwnsItsListsAndFollowsNullSources)
{
    XJDataStateInfo source;
    source.m_iID = 3;
    source.m_sName = "t=1";
    source.m_fReferenceValue = 1.5f;
    const XJIntArray scalars = Ints({1, 2});
    source.SetScalarResultIDs(&scalars);
    source.m_aiModelIDs = Ints({1, 2});
    source.m_aiGeometryIDs = Ints({10, 20});

    XJDataStateInfo copy(source);
    // Different addresses show that the copy has its own list. With a shared one, destroying or
    // changing either state would affect the other.
    EXPECT_NE(copy.GetScalarResultIDs(), source.GetScalarResultIDs());
    EXPECT_EQ(Items(copy.GetScalarResultIDs()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Items(&copy.m_aiGeometryIDs), (std::vector<int>{10, 20}));
    EXPECT_STREQ(~copy.m_sName, "t=1");
    EXPECT_EQ(copy.m_fReferenceValue, 1.5f);

    XJDataStateInfo target;
    const XJIntArray vectors = Ints({9});
    // The target starts with a vector list while the source has none. Assignment must drop the old
    // list, because keeping {9} would turn "all vector results" into "just result 9".
    target.SetVectorResultIDs(&vectors);
    target = source;
    EXPECT_EQ(target.GetVectorResultIDs(), nullptr);
    EXPECT_EQ(Items(target.GetScalarResultIDs()), (std::vector<int>{1, 2}));
    const XJDataStateInfo& alias = target;
    // The reference names the same object, so source and target are one. An assignment that
    // released its lists before copying would lose 1 and 2 here.
    target = alias;
    EXPECT_EQ(Items(target.GetScalarResultIDs()), (std::vector<int>{1, 2}));
}

TEST(MetaInfo, SetResultIdsSortsIdsIntoTheirKinds)
{
    // IDs 1, 2, 6, 7 and 8 belong to one kind each. 3 is both scalar and vector, 4 is scalar and
    // visibility, 5 is a group, and 9 is not registered at all.
    XJDatabaseMetaData meta(nullptr);
    meta.m_apScalarInfo.Add(Result(1));
    meta.m_apScalarInfo.Add(Result(3));   // also a vector: ambiguous
    meta.m_apScalarInfo.Add(Result(4));   // also visibility
    meta.m_apScalarInfo.Add(Result(5, true));
    meta.m_apVectorInfo.Add(Result(2));
    meta.m_apVectorInfo.Add(Result(3));
    meta.m_apVisibilityResultInfo.Add(Result(4));
    meta.m_apDisplacementInfo.Add(Result(8));
    meta.m_apTensorInfo.Add(Result(6));
    meta.m_apElementResultInfo.Add(Result(7));

    XJDataStateInfo state;
    const XJIntArray ids = Ints({9, 8, 7, 6, 5, 4, 3, 2, 1, 1});
    // IDs that are ambiguous, groups or unknown go into no list, so 3, 4, 5 and 9 vanish without
    // making the call fail. Duplicates are kept: 1 is passed twice and appears twice.
    ASSERT_TRUE(state.SetResultIDs(meta, &ids));
    EXPECT_EQ(Items(state.GetScalarResultIDs()), (std::vector<int>{1, 1}));
    EXPECT_EQ(Items(state.GetVectorResultIDs()), (std::vector<int>{2}));
    EXPECT_EQ(Items(state.GetDisplacementResultIDs()), (std::vector<int>{8}));
    EXPECT_EQ(Items(state.GetTensorResultIDs()), (std::vector<int>{6}));
    EXPECT_EQ(Items(state.GetElementResultIDs()), (std::vector<int>{7}));

    // Nothing of a kind gives an existing empty list.
    const XJIntArray onlyTensor = Ints({6});
    ASSERT_TRUE(state.SetResultIDs(meta, &onlyTensor));
    // The scalar list left by the first call must be replaced, and by an empty list, not by null:
    // null would claim that the state has all scalar results.
    EXPECT_EQ(Items(state.GetScalarResultIDs()), (std::vector<int>{}));
    EXPECT_EQ(Items(state.GetTensorResultIDs()), (std::vector<int>{6}));

    // A null ID list resets the five kinds to null, so the state again stands for all results.
    ASSERT_TRUE(state.SetResultIDs(meta, nullptr));
    EXPECT_EQ(state.GetScalarResultIDs(), nullptr);
    EXPECT_EQ(state.GetVectorResultIDs(), nullptr);
    EXPECT_EQ(state.GetDisplacementResultIDs(), nullptr);
    EXPECT_EQ(state.GetTensorResultIDs(), nullptr);
    EXPECT_EQ(state.GetElementResultIDs(), nullptr);
}

TEST(MetaInfo, GeometryHasId)
{
    // With no IDs listed, a geometry accepts any ID, even -1. Once one is listed, just the listed
    // ones match.
    XJDataFEMGeometryInfo any;
    for (int id : {-1, 0, 17})
        EXPECT_TRUE(any.HasID(id)) << id;
    XJDataFEMGeometryInfo one;
    one.m_aiIDs = Ints({4});
    EXPECT_TRUE(one.HasID(4));
    EXPECT_FALSE(one.HasID(5));
    XJDataFEMGeometryInfo two;
    two.m_aiIDs = Ints({1, 2});
    EXPECT_TRUE(two.HasID(2));
    EXPECT_FALSE(two.HasID(3));
}

TEST(MetaInfo, GeometryCopiesPartsAndAssignmentAppends)
{
    XJDataFEMGeometryInfo source;
    source.m_aiIDs = Ints({1});
    source.m_sName = "mesh";
    for (int id : {10, 11})
    {
        XJDataFEMPartInfo* part = new XJDataFEMPartInfo;
        part->m_iID = id;
        part->m_sName = "p";
        source.m_apPartInfo.Add(part);
    }
    // A null entry is allowed in the source and skipped by the copy: three entries become two
    // parts.
    source.m_apPartInfo.Add(nullptr);

    XJDataFEMGeometryInfo copy(source);
    ASSERT_EQ(copy.m_apPartInfo.GetNumItems(), 2);
    // The parts are copied as well, so renaming one in the copy leaves the source's name at "p".
    EXPECT_NE(copy.m_apPartInfo[0], source.m_apPartInfo[0]);
    copy.m_apPartInfo[0]->m_sName = "changed";
    EXPECT_STREQ(~source.m_apPartInfo[0]->m_sName, "p");

    XJDataFEMGeometryInfo target;
    XJDataFEMPartInfo* own = new XJDataFEMPartInfo;
    own->m_iID = 99;
    target.m_apPartInfo.Add(own);
    // Parts are added to the ones already there, while plain fields such as the name are
    // overwritten. The target's part 99 stays first, followed by 10 and 11.
    target = source;
    XJIntArray ids;
    target.GetPartIDs(&ids);
    EXPECT_EQ(Items(&ids), (std::vector<int>{99, 10, 11}));
    EXPECT_STREQ(~target.m_sName, "mesh");

    // Assigning to itself must not double the parts.
    const XJDataFEMGeometryInfo& alias = target;
    // Appending its own parts would give six; the count must stay at three.
    target = alias;
    EXPECT_EQ(target.m_apPartInfo.GetNumItems(), 3);
}

TEST(MetaInfo, ElementPropertyCopyTakesItsNames)
{
    XJDataElementPropertyInfo source;
    source.m_iIndex = 1;
    source.m_sName = "Material";
    XJDataElementPropertyName* steel = new XJDataElementPropertyName;
    steel->m_iID = 3;
    steel->m_sName = "Steel";
    source.m_apPropertyNames.Add(steel);

    XJDataElementPropertyInfo copy(source);
    ASSERT_EQ(copy.m_apPropertyNames.GetNumItems(), 1);
    EXPECT_NE(copy.m_apPropertyNames[0], steel);
    EXPECT_STREQ(~copy.m_apPropertyNames[0]->m_sName, "Steel");
    // Unlike the parts of a geometry, property names are replaced on assignment: the copy already
    // holds one name and still holds one afterwards.
    copy = source;
    EXPECT_EQ(copy.m_apPropertyNames.GetNumItems(), 1);

    // The transformation's model list and its flag must both survive the copy constructor, and the
    // flag is set to true because false is its default.
    XJDataTransformationInfo t;
    t.m_iID = 2;
    t.m_aiModelIDs = Ints({5});
    t.m_bLoadDefault = true;
    XJDataTransformationInfo tc(t);
    EXPECT_EQ(Items(&tc.m_aiModelIDs), (std::vector<int>{5}));
    EXPECT_TRUE(tc.m_bLoadDefault);
}

TEST(MetaInfo, PartAssignmentReplacesAttributes)
{
    XJDataFEMPartInfo source;
    source.SetPartAttributes(new XJFrameSetPartAttributes);
    XJDataFEMPartInfo target;
    target.SetPartAttributes(new XJFrameSetPartAttributes);
    // Both sides already have attributes. The target must end with a copy of its own, since
    // sharing the source's pointer would give one object two owners.
    target = source;
    ASSERT_NE(target.GetPartAttributes(), nullptr);
    EXPECT_NE(target.GetPartAttributes(), source.GetPartAttributes());
    XJDataFEMPartInfo bare;
    // A source without attributes clears the target's, so nothing of the earlier assignment
    // remains.
    target = bare;
    EXPECT_EQ(target.GetPartAttributes(), nullptr);
}

TEST_F(MetaInfoTrace, ResultDumpShowsSectionsOrAll)
{
    XJDataResultInfo info;
    info.m_iID = 7;
    info.m_sName = "Stress";
    // An empty section list is printed as ALL, in line with the rule that no restriction means
    // everything. The whole text is compared, so labels, order and padding are part of what is
    // checked.
    std::string out = Dump(info);
    EXPECT_EQ(out, ">>XJDataResultInfo\n  m_iID:          7\n  m_iParentID:    -1\n"
                   "  m_bGroup:       0\n  m_sName:        Stress\n  m_sOrigName:    \n"
                   "  m_resultType:   0\n  m_aiSectionIDs:   ALL\n");
    // Once sections are listed, they are joined with a comma and a space. Just this line is
    // searched for, as the rest was compared above.
    info.m_aiResultSectionIDs = Ints({3, 5});
    out = Dump(info);
    EXPECT_NE(out.find("  m_aiSectionIDs:   3, 5\n"), std::string::npos) << out;
}

TEST_F(MetaInfoTrace, StateDumpShowsTheModelMap)
{
    XJDataStateInfo state;
    state.m_iID = 2;
    state.m_bGroup = true;
    state.m_aiModelIDs = Ints({1, 2});
    // Models and geometries are paired by position. Model 1 goes with geometry 30; model 2 has no
    // partner, so -1 is printed and the shorter list is not read past its end.
    state.m_aiGeometryIDs = Ints({30});
    const std::string out = Dump(state);
    EXPECT_EQ(out, ">>XJDataStateInfo\n  m_iID:          2\n  m_iParentID:    -1\n"
                   "  m_bGroup:       1\n  m_sName:        \n"
                   "  Model/Geo map:  Mod:     1 - Geo:    30\n"
                   "  Model/Geo map:  Mod:     2 - Geo:    -1\n");
}

TEST_F(MetaInfoTrace, GeometryAndSetDumps)
{
    XJDataFEMGeometryInfo geometry;
    // Two IDs show how the list is joined. The part is printed inside the geometry's dump, after a
    // line holding one space and indented by three more spaces than its parent.
    geometry.m_aiIDs = Ints({1, 2});
    geometry.m_sName = "g";
    XJDataFEMPartInfo* part = new XJDataFEMPartInfo;
    part->m_iID = 4;
    part->m_sName = "wing";
    geometry.m_apPartInfo.Add(part);
    EXPECT_EQ(Dump(geometry), ">>XJDataFEMGeometryInfo\n  m_iID:          1, 2\n"
                              "  m_sName:        g\n  m_sDescription: \n \n"
                              "   >>XJDataFEMPartInfo\n     m_iID:          4\n"
                              "     m_sName:        wing\n     m_sDescription: \n");

    XJDataSetInfo set;
    // The item count is left at its default, so the dump shows INT_MAX written out as 2147483647.
    set.m_iID = 5;
    set.m_type = 4;
    EXPECT_EQ(Dump(set), ">>XJDataSetInfo\n  m_iID:          5\n  m_sName:        \n"
                         "  m_sDescription: \n  m_type:\t\t 4\n  m_iNumItems:    2147483647\n");

    XJDataFEMModelInfo model;
    model.m_iID = 1;
    // The flag is printed as 1, and the values start further right than in the other dumps because
    // this record's longest label needs the room.
    model.m_bReadFromInterface = true;
    EXPECT_EQ(Dump(model), ">>XJDataFEMModelInfo\n  m_iID:                1\n"
                           "  m_sName:              \n  m_bReadFromInterface: 1\n");
}
} // namespace MetaInfoTest

} // namespace test_meta_info
