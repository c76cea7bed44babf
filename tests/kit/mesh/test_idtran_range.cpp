/*
 * Checks that vis_IdTranAddIdRange leaves a list just as adding the same ids one at a time does.
 * Each case prepares two lists alike, extends one id by id and the other in a single call, then
 * compares ids, mode, checksum, equality and lookups. A last single add to both shows that the
 * range call also left the list ready to go on.
 */
#include "vis_idtran.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_idtran_range
{
// The starting content and the run to add: n ids from first, so 5 and 20 mean 5 to 24. With n of 0
// nothing is added.
struct Case
{
    const char* what;
    // Run once on each of the two lists, so it must do the same thing both times.
    std::function<void(vis_IdTran*)> before;
    int first, n;
};

// Starts each read from -99, so an entry that could not be read differs from one without an id.
std::vector<int> ids(const vis_IdTran* t)
{
    int n = 0;
    vis_IdTranInq(t, &n);
    std::vector<int> v;
    for (int i = 1; i <= n; i++)
    {
        int id = -99;
        vis_IdTranGetId(t, i, &id);
        v.push_back(id);
    }
    return v;
}

/* A run of consecutive ids added at once leaves the list as adding them
   one by one does: its ids, count, storage mode, checksum and lookups,
   from lists of every kind, continued or not. */
TEST(KitIdTranRange, SameListAsOneByOne)
{
    // The run either continues the last id or does not. After 10 to 14, starting at 15 extends the
    // run, 17 leaves a gap and 3 goes back, so the last two can no longer be held as one run.
    const std::vector<Case> cases = {
        {"empty", [](vis_IdTran*) {}, 1, 1000},
        {"empty, one id", [](vis_IdTran*) {}, 7, 1},
        {"nothing added", [](vis_IdTran* t) { vis_IdTranAddId(t, 4); }, 9, 0},
        {"one id, continued", [](vis_IdTran* t) { vis_IdTranAddId(t, 4); }, 5, 20},
        {"one id, not continued", [](vis_IdTran* t) { vis_IdTranAddId(t, 4); }, 9, 20},
        {"consecutive, continued",
         [](vis_IdTran* t)
         {
             for (int id = 10; id < 15; id++)
                 vis_IdTranAddId(t, id);
         },
         15, 300},
        {"consecutive, a gap",
         [](vis_IdTran* t)
         {
             for (int id = 10; id < 15; id++)
                 vis_IdTranAddId(t, id);
         },
         17, 30},
        {"consecutive, going back",
         [](vis_IdTran* t)
         {
             for (int id = 10; id < 15; id++)
                 vis_IdTranAddId(t, id);
         },
         3, 30},
        {"one id repeated",
         [](vis_IdTran* t)
         {
             vis_IdTranAddId(t, 6);
             vis_IdTranAddId(t, 6);
         },
         6, 10},
        {"ids in an array",
         [](vis_IdTran* t)
         {
             for (int id : {9, 2, 40})
                 vis_IdTranAddId(t, id);
         },
         41, 50},
        {"declared size",
         [](vis_IdTran* t)
         {
             // Only two of 100 declared entries are set, so the run must go on at entry 3 and not
             // after entry 100.
             vis_IdTranDef(t, 100);
             vis_IdTranAddId(t, 1);
             vis_IdTranAddId(t, 2);
         },
         3, 40},
        {"looked up before",
         [](vis_IdTran* t)
         {
             for (int id = 1; id <= 4; id++)
                 vis_IdTranAddId(t, id);
             int i = 0;
             // Only the lookup itself matters here, not its result: the run is then added to a
             // list that has already been searched.
             vis_IdTranIndex(t, 3, &i);
         },
         5, 40},
        {"with sub-entities",
         [](vis_IdTran* t)
         {
             vis_IdTranAddId(t, 1);
             vis_IdTranAddId(t, 2);
             vis_IdTranSetEnt(t, 2, 3);
         },
         3, 10},
        {"negative ids", [](vis_IdTran*) {}, -20, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vis_IdTran* each = vis_IdTranBegin();
        vis_IdTran* run = vis_IdTranBegin();
        c.before(each);
        c.before(run);
        for (int k = 0; k < c.n; k++)
            vis_IdTranAddId(each, c.first + k);
        vis_IdTranAddIdRange(run, c.first, c.n);
        EXPECT_EQ(vis_IdTranError(run), vis_IdTranError(each));
        EXPECT_EQ(ids(run), ids(each));
        // Each pair of results starts from different values, so two calls that write nothing
        // cannot look equal.
        int m1 = -1, m2 = -2;
        vis_IdTranType(each, &m1);
        vis_IdTranType(run, &m2);
        EXPECT_EQ(m2, m1);
        int s1 = -1, s2 = -2, eq = 0;
        vis_IdTranCheckSum(each, &s1);
        vis_IdTranCheckSum(run, &s2);
        EXPECT_EQ(s2, s1);
        vis_IdTranEqual(each, run, &eq);
        EXPECT_EQ(eq, 1);
        // Also tries three ids beyond each end of the run, where a wrong limit would show. For -20
        // with 30 ids that is -23 to 12.
        for (int id = c.first - 3; id < c.first + c.n + 3; id++)
        {
            int a = -1, b = -2;
            vis_IdTranIndex(each, id, &a);
            vis_IdTranIndex(run, id, &b);
            EXPECT_EQ(b, a) << "id " << id;
        }
        // both go on alike afterwards
        vis_IdTranAddId(each, c.first + c.n);
        vis_IdTranAddId(run, c.first + c.n);
        EXPECT_EQ(ids(run), ids(each));
        vis_IdTranEnd(each);
        vis_IdTranEnd(run);
    }
}
} // namespace test_idtran_range
