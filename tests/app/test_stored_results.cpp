// A stored result or state found again in a file written anew: by its id only
// while the file gives that id the stored name, else by the name (a state
// then by its reference value), else gone.
#include <gtest/gtest.h>

#include "NGStoredResults.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"

namespace
{

struct Meta
{
    XJDatabaseMetaData meta{nullptr};

    // The list is passed in, because scalar and vector results have lists of their own and the
    // same id may stand in both with different meanings.
    void Result(XJDataResultInfoINPArray& list, int id, const char* name, bool group = false)
    {
        auto* info = new XJDataResultInfo;
        info->m_iID = id;
        info->m_sName = name;
        // A group is a heading in the list and not a result. It has an id and a name like the
        // others, which is why the search must pass over it.
        info->m_bGroup = group;
        list.Add(info);
    }
    void State(int id, const char* name, float value, bool group = false)
    {
        auto* info = new XJDataStateInfo;
        info->m_iID = id;
        info->m_sName = name;
        info->m_fReferenceValue = value;
        info->m_bGroup = group;
        meta.m_apStateInfo.Add(info);
    }
};

// Without the last two arguments the state has no reference value to go by, and hasValue tells
// that apart from a stored value of 0.
NGStoredState Stored(int id, const char* name, bool hasValue = false, float value = 0.0f)
{
    NGStoredState s;
    s.id = id;
    s.name = name;
    s.hasValue = hasValue;
    s.value = value;
    return s;
}

} // namespace

TEST(StoredResults, ResultByIdWhileNamedElseByNameElseGone)
{
    // The file written anew gave von Mises id 3 and id 1 to Temperature.
    Meta m;
    // A result stored as "Von Mises stress" with id 1 now meets "Temperature" under that id. Going
    // by the id alone would show the wrong result.
    m.Result(m.meta.m_apScalarInfo, 1, "Temperature");
    m.Result(m.meta.m_apScalarInfo, 3, "Von Mises stress");
    m.Result(m.meta.m_apScalarInfo, 4, "Stresses", true);
    // Two results of one name: the name alone cannot choose between them, but id 5 with the name
    // "Twice" still can.
    m.Result(m.meta.m_apScalarInfo, 5, "Twice");
    m.Result(m.meta.m_apScalarInfo, 6, "Twice");
    m.Result(m.meta.m_apVectorInfo, 1, "Von Mises stress");
    struct Row
    {
        NGResultKind kind;
        int id;
        const char* name;
        NGFound how;
        int found;
    } rows[] = {
        {NGResultKind::kScalar, 1, "Von Mises stress", NGFound::kByName, 3},
        {NGResultKind::kScalar, 3, "Von Mises stress", NGFound::kByID, 3},
        {NGResultKind::kScalar, 1, "Temperature", NGFound::kByID, 1},
        {NGResultKind::kScalar, 1, "", NGFound::kByID, 1},      // no name kept
        {NGResultKind::kScalar, 2, "", NGFound::kItemGone, -1}, // id gone, no name
        {NGResultKind::kScalar, 9, "Pressure", NGFound::kItemGone, -1},
        {NGResultKind::kScalar, 4, "Stresses", NGFound::kItemGone, -1}, // a heading
        {NGResultKind::kScalar, 7, "Twice", NGFound::kItemGone, -1},    // two of that name
        {NGResultKind::kScalar, 5, "Twice", NGFound::kByID, 5},
        {NGResultKind::kVector, 3, "Von Mises stress", NGFound::kByName, 1}, // its own list
        {NGResultKind::kDisplacement, 1, "Von Mises stress", NGFound::kItemGone, -1},
    };
    for (const Row& row : rows)
    {
        // -99 is neither an id of the list nor the -1 of a loss, so the check below shows that the
        // function wrote an answer in both cases.
        int found = -99;
        EXPECT_EQ(NGFindStoredResult(&m.meta, row.kind, row.id, row.name, &found), row.how)
            << row.id << " " << row.name;
        EXPECT_EQ(found, row.found) << row.id << " " << row.name;
    }
    int found = -99;
    EXPECT_EQ(NGFindStoredResult(nullptr, NGResultKind::kScalar, 1, "", &found), NGFound::kNoModel);
    // The name comes from the list of the kind asked for; an id that is not there gives an empty
    // name.
    EXPECT_EQ(NGResultName(&m.meta, NGResultKind::kScalar, 3), XJString("Von Mises stress"));
    EXPECT_TRUE(NGResultName(&m.meta, NGResultKind::kScalar, 2).IsEmpty());
}

TEST(StoredResults, StateByIdWhileNamedElseByNameElseByValueElseGone)
{
    // The file lost "Time 0.25" and numbered the rest from 1.
    Meta m;
    m.State(1, "Time 0.5", 0.5f);
    m.State(2, "Time 0.75", 0.75f);
    m.State(3, "Time 1", 1.0f);
    m.State(4, "Load cases", 0.0f, true);
    // These two differ only in value. A state stored as "Mode 1" with 7.5 is thus found as 6,
    // while 8.0 fits neither and is gone.
    m.State(5, "Mode 1", 7.0f);
    m.State(6, "Mode 1", 7.5f);
    struct Row
    {
        NGStoredState stored;
        NGFound how;
        int found;
        // True only where the reference value decided. Id 3 without a name but with 0.75 is state
        // 2 by value, since state 3 has 1.0; with 1.0 the id stands and this is false.
        bool byValue;
    } rows[] = {
        {Stored(2, "Time 0.5", true, 0.5f), NGFound::kByName, 1, false},
        {Stored(1, "Time 0.25", true, 0.25f), NGFound::kItemGone, -1, false},
        {Stored(2, "Time 0.75", true, 0.75f), NGFound::kByID, 2, false},
        {Stored(3, "", true, 0.75f), NGFound::kByName, 2, true}, // no name: the value
        {Stored(3, "", true, 1.0f), NGFound::kByID, 3, false},
        {Stored(3, "", false), NGFound::kByID, 3, false},                     // nothing but the id
        {Stored(9, "Step 3", true, 1.0f), NGFound::kByName, 3, true},         // renamed: its value
        {Stored(4, "Load cases", true, 0.0f), NGFound::kItemGone, -1, false}, // a heading
        {Stored(7, "Mode 1", true, 7.5f), NGFound::kByName, 6, true},         // two of the name
        {Stored(8, "Mode 1", true, 8.0f), NGFound::kItemGone, -1, false},
    };
    for (const Row& row : rows)
    {
        int found = -99;
        // Starts as the opposite of what is expected, so a function that left it untouched would
        // fail the row.
        bool byValue = !row.byValue;
        EXPECT_EQ(NGFindStoredState(&m.meta, row.stored, &found, &byValue), row.how)
            << row.stored.id << " " << ~row.stored.name;
        EXPECT_EQ(found, row.found) << row.stored.id << " " << ~row.stored.name;
        EXPECT_EQ(byValue, row.byValue) << row.stored.id << " " << ~row.stored.name;
    }
    // The place for the found id may be null, and the last argument may be left out, when only the
    // answer is wanted.
    EXPECT_EQ(NGFindStoredState(nullptr, Stored(1, ""), nullptr), NGFound::kNoModel);

    const NGStoredState kept = NGKeepState(&m.meta, 2);
    // The id, name and value kept here are what NGFindStoredState takes, so a state can be kept
    // from one file and looked up in another.
    EXPECT_EQ(kept.id, 2);
    EXPECT_EQ(kept.name, XJString("Time 0.75"));
    EXPECT_TRUE(kept.hasValue);
    EXPECT_FLOAT_EQ(kept.value, 0.75f);
    // An id the metadata does not have gives a state without a name, not a failure.
    EXPECT_TRUE(NGKeepState(&m.meta, 12).name.IsEmpty());
}
