// Copies of id lists in their compact forms (one id for all, a run of
// consecutive ids) must be the lists an entry-by-entry copy makes: the same
// ids, form, look-ups and behaviour when changed afterwards.
#include "vis_idtran.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_idtran_copy
{
// One source list, described by the function that fills it. The function works on a list made by
// the test, which also ends it.
struct Case
{
    const char* what;
    std::function<void(vis_IdTran*)> fill;
};

// What a copy made one entry at a time holds.
vis_IdTran* copiedByEntries(vis_IdTran* src)
{
    int n = 0;
    vis_IdTranInq(src, &n);
    vis_IdTran* t = vis_IdTranBegin();
    // Declaring n first keeps the full size, also where the source set fewer entries. With six
    // declared and three set to 5, the reference is written as 5, 5, 5, 0, 0, 0.
    vis_IdTranDef(t, n);
    for (int i = 1; i <= n; i++)
    {
        int id = 0;
        vis_IdTranGetId(src, i, &id);
        vis_IdTranSetId(t, i, id);
    }
    return t;
}

// Reads up to the declared size, so unset entries take part in the comparison as 0.
std::vector<int> ids(vis_IdTran* t)
{
    int n = 0;
    vis_IdTranInq(t, &n);
    std::vector<int> out;
    for (int i = 1; i <= n; i++)
    {
        int id = 0;
        vis_IdTranGetId(t, i, &id);
        out.push_back(id);
    }
    return out;
}

// Returns the storage mode. Comparing it catches a copy that holds the right ids in another form
// than single sets would give.
int formOf(vis_IdTran* t)
{
    int type = -1;
    vis_IdTranType(t, &type);
    return type;
}

// A result of 0 means the id is absent; -1 remains only if the lookup writes nothing.
int indexOf(vis_IdTran* t, int id)
{
    int index = -1;
    vis_IdTranIndex(t, id, &index);
    return index;
}
} // namespace test_idtran_copy

using namespace test_idtran_copy;

TEST(KitIdTranCopy, CompactListsCopyAsEntryByEntry)
{
    // The run of 9 from 11 ends at 19, and the run of 7 from -3 ends at 3, passing through 0, the
    // value that otherwise means no id.
    const Case cases[] = {
        {"one id for all", [](vis_IdTran* t) { vis_IdTranDef(t, 6); vis_IdTranSetAllId(t, 7); }},
        {"one id, entry by entry",
         [](vis_IdTran* t) { for (int i = 0; i < 5; i++) vis_IdTranAddId(t, 4); }},
        {"all zero", [](vis_IdTran* t) { vis_IdTranDef(t, 4); vis_IdTranSetAllId(t, 0); }},
        {"a run", [](vis_IdTran* t) { vis_IdTranAddIdRange(t, 11, 9); }},
        {"a run through zero", [](vis_IdTran* t) { vis_IdTranAddIdRange(t, -3, 7); }},
        {"a single id", [](vis_IdTran* t) { vis_IdTranAddId(t, 42); }},
        {"fewer set than defined",
         [](vis_IdTran* t) { vis_IdTranDef(t, 6); for (int i = 1; i <= 3; i++) vis_IdTranSetId(t, i, 5); }},
        {"a run then a gap", [](vis_IdTran* t) { vis_IdTranAddIdRange(t, 1, 4); vis_IdTranAddId(t, 9); }},
        {"nothing", [](vis_IdTran* t) { vis_IdTranDef(t, 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vis_IdTran* src = vis_IdTranBegin();
        c.fill(src);
        vis_IdTran* want = copiedByEntries(src);
        vis_IdTran* got = vis_IdTranBegin();
        vis_IdTranCopy(got, src);
        EXPECT_EQ(vis_IdTranError(got), 0);
        EXPECT_EQ(ids(got), ids(want));
        EXPECT_EQ(formOf(got), formOf(want));
        int eq = 0;
        vis_IdTranEqual(got, want, &eq);
        EXPECT_EQ(eq, 1);
        // Kept from before the changes, to show at the end that altering the copy did not reach
        // the source.
        const std::vector<int> before = ids(src);
        for (int id : {7, 4, 0, 11, 19, -3, 42, 5, 9, 1000})
            EXPECT_EQ(indexOf(got, id), indexOf(want, id)) << id;
        // Changed afterwards, the copy changes alone, as the other would.
        if (!before.empty())
        {
            // Halfway entry, counted from 1: six entries give 3. An empty list would give 0, which
            // is no entry, so it is left out.
            const int middle = (int)(before.size() + 1) / 2;
            // Both lists get the same two changes in the same order, one inside and one at the
            // end, so later differences can only come from how they were made.
            vis_IdTranSetId(got, middle, 99);
            vis_IdTranSetId(want, middle, 99);
            vis_IdTranAddId(got, 123);
            vis_IdTranAddId(want, 123);
            EXPECT_EQ(ids(got), ids(want));
            EXPECT_EQ(indexOf(got, 99), indexOf(want, 99));
            EXPECT_EQ(indexOf(got, 123), indexOf(want, 123));
            EXPECT_EQ(ids(src), before);
        }
        vis_IdTranEnd(got);
        vis_IdTranEnd(want);
        vis_IdTranEnd(src);
    }
}
