/*
 * Checks the point locator: pairing duplicates among its own points, finding the point near a
 * query, and turning down bad input. Coordinates come in through one callback over a Points vector
 * and answers go out through another, so a test installs both before it asks for anything. Ids run
 * from 1, and an answer of 0 stands for no match. No test sets a tolerance; the expected values
 * rest on the initial one, about 0.001, applied to each coordinate separately.
 */
#include "kit/kit_test_util.h"
#include "vis_idtran.h"
#include "vis_pntloc.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_pntloc
{

namespace test_pntloc
{
using kittest::ReportCapture;
using Points = std::vector<std::array<double, 3>>;

// Ids are 1-based, so id 3 reads p[2]. The object handed over is the vector itself rather than its
// data, so a test may append points between calls without leaving a stale pointer behind.
void coordsf(void* obj, int n, int* ids, float (*x)[3])
{
    const Points& p = *(const Points*)obj;
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 3; c++)
            x[k][c] = (float)p[ids[k] - 1][c];
}

void coordsd(void* obj, int n, int* ids, double (*x)[3])
{
    const Points& p = *(const Points*)obj;
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 3; c++)
            x[k][c] = p[ids[k] - 1][c];
}

// the last answer for each number, and every call in order
struct Answers
{
    std::map<int, int> last;
    // The map keeps just the final answer for a number; this list is needed where one number is
    // answered more than once, as in a type 3 search.
    std::vector<std::pair<int, int>> calls;
};

void answer(void* obj, int number, int id)
{
    Answers* a = (Answers*)obj;
    a->last[number] = id;
    a->calls.push_back({number, id});
}

// A flag of 0 drops the point from the search. Id 2 gets 0 and every other id gets 1.
void skipTwo(void*, int id, int* flag)
{
    *flag = id != 2;
}

TEST(KitPntLoc, DuplicatesByType)
{
    // Points 1 and 3 lie 0.0005 apart and point 2 stands alone. No point has more than one
    // possible partner, so the four types must agree: 1 gives 3, 3 gives 1, 2 gives 0.
    const Points pts = {{0, 0, 0}, {1, 0, 0}, {0.0005, 0, 0}};
    for (int type : {1, 2, 3, 4})
    {
        SCOPED_TRACE(type);
        vis_PntLoc* pl = vis_PntLocBegin();
        vis_PntLocSetCoordFuncdv(pl, 3, coordsd, (void*)&pts);
        Answers a;
        vis_PntLocSetIdFunc(pl, answer, &a);
        vis_PntLocFindDupe(pl, type);
        EXPECT_EQ(a.last, (std::map<int, int>{{1, 3}, {2, 0}, {3, 1}}));
        EXPECT_EQ(vis_PntLocError(pl), 0);
        vis_PntLocEnd(pl);
    }
}

TEST(KitPntLoc, ChoiceAmongSeveral)
{
    // 2 and 4 both within the tolerance of 1; 4 is nearer, 2 lower
    const Points pts = {{0, 0, 0}, {0.0009, 0.0009, 0.0009}, {3, 3, 3}, {0.0001, 0, 0}};
    struct Case
    {
        int type;
        int want;
    };
    // Type 1 takes the nearest match and type 2 the lowest id. Point 2 is 0.0009 off in each
    // coordinate, about 0.00156 in a straight line, and still matches, so the tolerance is a box
    // and not a sphere.
    for (Case c : {Case{1, 4}, Case{2, 2}})
    {
        vis_PntLoc* pl = vis_PntLocBegin();
        vis_PntLocSetCoordFunc(pl, 4, coordsf, (void*)&pts);
        Answers a;
        vis_PntLocSetIdFunc(pl, answer, &a);
        vis_PntLocFindDupe(pl, c.type);
        EXPECT_EQ(a.last[1], c.want) << c.type;
        EXPECT_EQ(a.last[3], 0);
        // The first query is 0.0001 from point 4 and 0.0002 from point 1, so type 1 answers 4 and
        // type 2 answers 1.
        float q[2][3] = {{0.0002f, 0, 0}, {0.002f, 0, 0}};
        // Duplicate answers are numbered by point and search answers by query position. Both use 1
        // and 2, so the old entries have to go first.
        a.last.clear();
        vis_PntLocSearchId(pl, c.type, 2, q);
        EXPECT_EQ(a.last[1], c.type == 1 ? 4 : 1);
        EXPECT_EQ(a.last[2], 0); // 0.0011 from 2 along x, 0.0009 off in y and z
        vis_PntLocEnd(pl);
    }
}

TEST(KitPntLoc, SearchTypesAndFilter)
{
    const Points pts = {{0, 0, 0}, {1, 0, 0}, {0.0005, 0, 0}};
    vis_PntLoc* pl = vis_PntLocBegin();
    Answers a;
    vis_PntLocSetIdFunc(pl, answer, &a);
    vis_PntLocSetCoordFuncdv(pl, 3, coordsd, (void*)&pts);
    // The first query is 0.0001 from point 3 and 0.0004 from point 1, which separates nearest from
    // lowest. The second is 0.0009 off point 2 in all three coordinates and still matches. The
    // third is 0.0015 from point 3, its closest, and finds nothing.
    float q[3][3] = {{0.0004f, 0, 0}, {1.0009f, 0.0009f, -0.0009f}, {0.002f, 0, 0}};
    vis_PntLocSearchId(pl, 1, 3, q);
    EXPECT_EQ(a.last, (std::map<int, int>{{1, 3}, {2, 2}, {3, 0}}));
    vis_PntLocSearchId(pl, 2, 3, q);
    EXPECT_EQ(a.last, (std::map<int, int>{{1, 1}, {2, 2}, {3, 0}}));
    a.calls.clear();
    vis_PntLocSearchId(pl, 3, 1, q);
    ASSERT_EQ(a.calls.size(), 2u); // 0 first, then the answer
    EXPECT_EQ(a.calls[0], std::make_pair(1, 0));
    // Points 1 and 3 are both in reach and type 3 promises neither, so either id passes.
    EXPECT_TRUE(a.calls[1].second == 1 || a.calls[1].second == 3);

    vis_PntLocSetFilterFunc(pl, skipTwo, nullptr);
    // Point 2 was the sole match for the second query; with it filtered out the answer falls to 0.
    vis_PntLocSearchId(pl, 1, 3, q);
    EXPECT_EQ(a.last[2], 0);
    vis_PntLocEnd(pl);
}

// The nearest projection may belong to a point outside the tolerance while
// a matching point projects farther away: the window around the query
// still holds it.
TEST(KitPntLoc, OffsetNearestProjectionStillMatches)
{
    Points pts = {{0, 0, 0}, {10, 10, 10}};
    vis_PntLoc* pl = vis_PntLocBegin();
    vis_PntLocSetCoordFuncdv(pl, 2, coordsd, (void*)&pts);
    // The direction is read once a first set of points is in. Moving A by -0.0015 / d[0] along x
    // then shifts its projection by -0.0015 whatever the direction is.
    const double d[3] = {pl->dir[0], pl->dir[1], pl->dir[2]};
    const double q[3] = {5, 5, 5};
    // A: 0.0015 below in projection, 0.0026 away in x: no match
    pts.push_back({q[0] - 0.0015 / d[0], q[1], q[2]});
    // B: within 0.00095 in each coordinate, 0.00165 above in projection
    pts.push_back({q[0] + 0.00095, q[1] + 0.00095, q[2] + 0.00095});
    // The grown vector is handed over again with its new count, making A id 3 and B id 4.
    vis_PntLocSetCoordFuncdv(pl, 4, coordsd, (void*)&pts);
    Answers a;
    vis_PntLocSetIdFunc(pl, answer, &a);
    float x[1][3] = {{5, 5, 5}};
    for (int type = 1; type <= 3; type++)
    {
        a.last.clear();
        vis_PntLocSearchId(pl, type, 1, x);
        EXPECT_EQ(a.last[1], 4) << type;
    }
    vis_PntLocEnd(pl);
}

// Through an id list, as the mesh merge uses it.
TEST(KitPntLoc, AnswersIntoAnIdList)
{
    Points pts;
    for (int i = 0; i < 200; i++)
        pts.push_back({(double)(i % 20), (double)(i / 20), 0.0});
    // Every third grid point gets a near copy: i = 0, 3, ..., 198 gives 67 copies with ids 201 to
    // 267. Grid points are 1 apart, so a copy can match just its own source.
    for (int i = 0; i < 200; i += 3)
        pts.push_back({pts[i][0] + 1e-4, pts[i][1], pts[i][2] - 1e-4});
    vis_PntLoc* pl = vis_PntLocBegin();
    vis_PntLocSetCoordFuncdv(pl, (int)pts.size(), coordsd, (void*)&pts);
    vis_IdTran* t = vis_IdTranBegin();
    // The list's setter serves as the answer callback, with t as its object, so each answer lands
    // in the list under the point's id.
    vis_PntLocSetIdFunc(pl, (vis_PntLocIdFunc)vis_IdTranSetId, t);
    vis_PntLocFindDupe(pl, 2);
    for (int i = 0; i < (int)pts.size(); i++)
    {
        int id = 0;
        vis_IdTranGetId(t, i + 1, &id);
        int want = 0;
        // For example i = 6 is id 7 and its copy is 201 + 2 = 203; going back, i = 202 gives 1 + 2
        // * 3 = 7.
        if (i < 200 && i % 3 == 0)
            want = 201 + i / 3;
        else if (i >= 200)
            want = 1 + (i - 200) * 3;
        ASSERT_EQ(id, want) << i + 1;
    }
    vis_IdTranEnd(t);
    vis_PntLocEnd(pl);
}

void* noMemory(size_t)
{
    return nullptr;
}

// A refused coordinate source (no object, or no memory for its arrays)
// leaves the earlier points, count and arrays in place: searches go on
// answering from them.
TEST(KitPntLoc, RefusedCoordinatesKeepTheEarlierSearch)
{
    ReportCapture cap;
    const Points pts = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    Points many(50, {{5, 5, 5}});
    vis_PntLoc* pl = vis_PntLocBegin();
    Answers a;
    vis_PntLocSetIdFunc(pl, answer, &a);
    vis_PntLocSetCoordFunc(pl, 3, coordsf, (void*)&pts);
    ASSERT_EQ(vis_PntLocError(pl), 0);
    const std::function<void()> refusals[] = {
        [&] { vis_PntLocSetCoordFunc(pl, 50, coordsf, nullptr); },
        [&] { vis_PntLocSetCoordFuncdv(pl, 50, coordsd, nullptr); },
        [&] {
            // The failing allocator is in place for this one call. The null arguments afterwards
            // end the replacement, so that later work can allocate again.
            vut_setMemFunctions(noMemory, nullptr, nullptr);
            vis_PntLocSetCoordFuncdv(pl, 50, coordsd, (void*)&many);
            vut_setMemFunctions(nullptr, nullptr, nullptr);
        },
    };
    for (size_t k = 0; k < 3; k++)
    {
        SCOPED_TRACE(k);
        refusals[k]();
        EXPECT_NE(vis_PntLocError(pl), 0);
        a.last.clear();
        // The second query sits exactly on the refused points at (5, 5, 5). An answer other than 0
        // would mean that some of them had got in.
        float q[3][3] = {{1.0005f, 0, 0}, {5, 5, 5}, {0, 2, 0.0002f}};
        vis_PntLocSearchId(pl, 1, 3, q);
        EXPECT_EQ(a.last, (std::map<int, int>{{1, 2}, {2, 0}, {3, 3}}));
    }
    vis_PntLocEnd(pl);
}

TEST(KitPntLoc, Refusals)
{
    ReportCapture cap;
    const Points pts = {{0, 0, 0}};
    vis_PntLoc* pl = vis_PntLocBegin();
    Answers a;
    float q[1][3] = {{0, 0, 0}};
    vis_PntLocSetIdFunc(pl, answer, &a);
    vis_PntLocSearchId(pl, 1, 1, q); // no points
    vis_PntLocSetCoordFunc(pl, 0, coordsf, (void*)&pts);
    vis_PntLocSetCoordFunc(pl, 1, coordsf, nullptr);
    vis_PntLocSetCoordFunc(pl, 1, coordsf, (void*)&pts);
    vis_PntLocSearchId(pl, 4, 1, q);
    vis_PntLocSetIdFunc(pl, nullptr, nullptr);
    // Six calls give five reports, since the fourth, a valid coordinate source, succeeds. It has
    // to come before the type 4 search, which would otherwise be turned down for having no points.
    const std::vector<kittest::Report> want = {
        {"vis_PntLocSearchId", SYS_ERROR_OPERATION, ""},
        {"vis_PntLocSetCoordFunc", SYS_ERROR_VALUE, ""},
        {"vis_PntLocSetCoordFunc", SYS_ERROR_NULLOBJECT, "get_coord_obj"},
        {"vis_PntLocSearchId", SYS_ERROR_ENUM, "type= 4"},
        {"vis_PntLocSetIdFunc", SYS_ERROR_NULLOBJECT, ""}};
    ASSERT_EQ(cap.reports().size(), want.size());
    for (size_t k = 0; k < want.size(); k++)
    {
        EXPECT_EQ(cap.reports()[k].name, want[k].name);
        EXPECT_EQ(cap.reports()[k].code, want[k].code);
        EXPECT_EQ(cap.reports()[k].text, want[k].text);
    }
    EXPECT_TRUE(a.calls.empty());
    // An object with neither points nor an answer callback reports a null object, unlike the
    // search above, which had its callback and lacked only points.
    vis_PntLoc* bare = vis_PntLocBegin();
    vis_PntLocFindDupe(bare, 1);
    EXPECT_EQ(vis_PntLocError(bare), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().name, "vis_PntLocFindDupe");
    vis_PntLocEnd(bare);
    vis_PntLocEnd(pl);
}
} // namespace test_pntloc

} // namespace test_pntloc
