/*
 * Checks XJDataValueCollection, a list of float records keyed by result, state, part, item and
 * sub-index, together with the single XJDataValue record. Value builds a record, Fill puts six of
 * them into a collection in unsorted order, and the selection tests query that collection with -1
 * as the wildcard for a key. A sorted wildcard query reorders the collection itself, so the table
 * test fills a fresh one for each case. The refused query is checked through both its untouched
 * outputs and the error the collection holds.
 */
#include "XJODataValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_data_values
{

namespace DataValTest
{
XJDataValue Value(int result, int state, int part, int item, int sub, std::vector<float> floats)
{
    XJDataValue v;
    v.m_iResultID = result;
    v.m_iStateID = state;
    v.m_iPartID = part;
    v.m_iItemID = item;
    v.m_iSubIndex = uint8_t(sub);
    for (float f : floats)
        v.AddValue(f);
    return v;
}

// Copies the array into a std::vector so that one EXPECT_EQ compares length and contents together;
// an empty array gives an empty vector.
std::vector<float> Floats(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

std::vector<int> Ints(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Result 7 on item 4 of part 2 in states 3, 1, 2 and, as an element-node
// value with sub-index 1, 4; one record of another item and one of another
// result.
void Fill(XJDataValueCollection& c)
{
    c.AddValue(Value(7, 3, 2, 4, 255, {30}));
    c.AddValue(Value(7, 1, 2, 4, 255, {10}));
    c.AddValue(Value(7, 2, 2, 5, 255, {99}));
    c.AddValue(Value(8, 1, 2, 4, 255, {80, 81, 82}));
    c.AddValue(Value(7, 2, 2, 4, 255, {20}));
    c.AddValue(Value(7, 4, 2, 4, 1, {41}));
}
} // namespace DataValTest

using namespace DataValTest;

TEST(DataVal, NewRecordHasUnsetKeysAndNoValues)
{
    XJDataValue v;
    EXPECT_EQ(v.m_iModelID, -1);
    EXPECT_EQ(v.m_iResultID, -1);
    EXPECT_EQ(v.m_iStateID, -1);
    EXPECT_EQ(v.m_iPartID, -1);
    EXPECT_EQ(v.m_iItemID, -1);
    EXPECT_EQ(v.m_iSubIndex, 255);
    // A record without values answers with FLT_MAX, so zero stays usable as a real value.
    EXPECT_EQ(v.GetScalar(), FLT_MAX);
    v.AddValue(1.0f);
    v.AddValue(2.0f);
    XJVector p(9, 9, 9);
    // Two values are one short of a vector. The later SetVector replaces them rather than
    // appending, which is why three values remain and not five.
    EXPECT_FALSE(v.GetVector(p));
    v.SetVector(XJVector(4, 5, 6));
    ASSERT_TRUE(v.GetVector(p));
    EXPECT_TRUE(p == XJVector(4, 5, 6));
    EXPECT_EQ(v.m_afValues.GetNumItems(), 3);
    EXPECT_EQ(v.GetScalar(), 4.0f);
}

TEST(DataVal, CollectionKeepsItsOwnCopies)
{
    XJDataValueCollection c;
    XJDataValue v = Value(1, 1, 1, 1, 255, {5});
    EXPECT_EQ(c.AddValue(v), 0);
    v.m_iStateID = 9;
    v.AddValue(6);
    EXPECT_EQ(c.AddValue(v), 1);
    ASSERT_EQ(c.GetNumValues(), 2);
    EXPECT_EQ(c.GetValue(0)->m_iStateID, 1);
    EXPECT_EQ(Floats(c.GetValue(0)->m_afValues), std::vector<float>({5}));
    c.Clear();
    EXPECT_EQ(c.GetNumValues(), 0);
}

TEST(DataVal, SelectionTable)
{
    // A key of -1 is the wildcard, while sub-index 255 matches any sub-index without counting as
    // one: the first case also returns 41, stored under sub-index 1. The key list gets one entry
    // per matching record, not per value, so result 8 adds 80, 81 and 82 but a single 8. Without a
    // wildcard the key list holds the result ID.
    struct Case
    {
        const char* label;
        int result, state, part, item, sub;
        bool sort;
        std::vector<float> values;
        std::vector<int> keys;
    } cases[] = {
        {"all states of one item, sorted", 7, -1, 2, 4, 255, true, {10, 20, 30, 41}, {1, 2, 3, 4}},
        {"all states unsorted keep insertion order",
         7,
         -1,
         2,
         4,
         255,
         false,
         {30, 10, 20, 41},
         {3, 1, 2, 4}},
        {"sub-index selects element node", 7, -1, 2, 4, 1, true, {41}, {4}},
        {"all items of one state", 7, 2, 2, -1, 255, true, {20, 99}, {4, 5}},
        {"all results", -1, 1, 2, 4, 255, true, {10, 80, 81, 82}, {7, 8}},
        {"no wildcard: exact match only", 7, 2, 2, 4, 255, true, {20}, {7}},
        {"nothing matches", 7, 9, 2, 4, 255, true, {}, {}},
    };
    for (const Case& c : cases)
    {
        XJDataValueCollection collection;
        Fill(collection);
        XJFloatArray values;
        XJIntArray keys;
        EXPECT_TRUE(collection.GetValues(c.result, c.state, c.part, c.item, uint8_t(c.sub), &values,
                                         &keys, c.sort))
            << c.label;
        EXPECT_EQ(Floats(values), c.values) << c.label;
        EXPECT_EQ(Ints(keys), c.keys) << c.label;
        EXPECT_FALSE(collection.HasError()) << c.label;
    }
}

TEST(DataVal, NoWildcardLeavesTheOrderAlone)
{
    XJDataValueCollection c;
    Fill(c);
    XJFloatArray values;
    // Sorting is requested, but with no wildcard there is no key to sort by, so states 3 and 1
    // stay in insertion order.
    ASSERT_TRUE(c.GetValues(7, 2, 2, 4, 255, &values, nullptr, true));
    EXPECT_EQ(c.GetValue(0)->m_iStateID, 3);
    EXPECT_EQ(c.GetValue(1)->m_iStateID, 1);
}

TEST(DataVal, SortedSelectionLeavesTheCollectionSorted)
{
    XJDataValueCollection c;
    Fill(c);
    XJFloatArray values;
    ASSERT_TRUE(c.GetValues(7, -1, 2, 4, 255, &values, nullptr, true));
    // The sort runs over the whole collection, including the records of item 5 and result 8 that
    // the query does not return.
    for (int i = 1; i < c.GetNumValues(); ++i)
        EXPECT_LE(c.GetValue(i - 1)->m_iStateID, c.GetValue(i)->m_iStateID);
}

TEST(DataVal, TwoWildcardsAreRefused)
{
    XJDataValueCollection c;
    Fill(c);
    XJFloatArray values;
    // Both outputs start with a marker value, so a refused call that cleared or extended them
    // would show.
    values.SetGrow(0, 0.5f);
    XJIntArray keys;
    keys.Add(42);
    EXPECT_FALSE(c.GetValues(7, -1, 2, -1, 255, &values, &keys, true));
    EXPECT_EQ(Floats(values), std::vector<float>({0.5f}));
    EXPECT_EQ(Ints(keys), std::vector<int>({42}));
    XJError error;
    ASSERT_TRUE(c.GetError(error));
    EXPECT_EQ(error.GetCode(), 1007);
    EXPECT_EQ(XJString(~error.GetText()), XJString("More than one wildcard specified"));
}

TEST(DataVal, SortDescendingAndByEveryKey)
{
    XJDataValueCollection c;
    // The four keys put these three records in different ascending orders.
    c.AddValue(Value(1, 5, 9, 2, 255, {}));
    c.AddValue(Value(3, 4, 7, 3, 255, {}));
    c.AddValue(Value(2, 6, 8, 1, 255, {}));
    ASSERT_TRUE(c.SortValues(XJDataValueCollection::kKeyStateID, false));
    EXPECT_EQ(c.GetValue(0)->m_iStateID, 6);
    EXPECT_EQ(c.GetValue(2)->m_iStateID, 4);
    ASSERT_TRUE(c.SortValues(XJDataValueCollection::kKeyPartID, true));
    EXPECT_EQ(c.GetValue(0)->m_iPartID, 7);
    ASSERT_TRUE(c.SortValues(XJDataValueCollection::kKeyItemID, true));
    EXPECT_EQ(c.GetValue(0)->m_iItemID, 1);
    ASSERT_TRUE(c.SortValues(XJDataValueCollection::kKeyResultID, true));
    EXPECT_EQ(c.GetValue(0)->m_iResultID, 1);
    EXPECT_EQ(c.GetValue(2)->m_iResultID, 3);
}

} // namespace test_data_values
