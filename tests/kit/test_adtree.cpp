/*
 * Tests a tree that finds stored points or boxes near a query point or box. Items go in under a
 * key other than 0, a query gathers the matching keys inside the tree, and the caller then takes
 * them one by one until 0 marks the end. Levels split the cube at midpoints, x first and then y,
 * and the helpers read the tree's own nodes so that the tests can check its shape as well as its
 * answers. Other tests cover reported errors, the printout, a failed allocation and a random
 * comparison with a plain scan.
 */
#include "kit_test_util.h"
#include "vsy_adtree.h"
#include "vsy_linklist.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_adtree
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Takes the keys gathered by the last query, so one must have run before. 0 can serve as the end
// mark because inserts refuse it as a key.
std::vector<int> hits(vsy_ADTree* t)
{
    std::vector<int> out;
    int k;
    for (vsy_ADTreeRefNext(t, &k); k; vsy_ADTreeRefNext(t, &k))
        out.push_back(k);
    return out;
}

std::vector<int> nearPoint(vsy_ADTree* t, double x, double y, double z)
{
    double p[3] = {x, y, z};
    vsy_ADTreeRefPoint(t, p);
    return hits(t);
}

// Node entries as the tree keeps them: key, left, right, then coordinates.
struct NodeView
{
    // Laid over the tree's own node memory, so order and size of these ints must follow the real
    // node; a change there breaks the shape checks, not the build.
    int key, left, right, pad;
};

const NodeView* view(vsy_ADTree* t, int n)
{
    void* d = nullptr;
    vsy_LinkListLookup(t->nodes, n, &d);
    return (const NodeView*)d;
}

// A child id of 0 means no child and ends the branch.
void preorder(vsy_ADTree* t, int n, std::vector<int>& keys)
{
    if (n <= 0)
        return;
    const NodeView* v = view(t, n);
    keys.push_back(v->key);
    preorder(t, v->left, keys);
    preorder(t, v->right, keys);
}

// Type 1 holds points, type 2 boxes. The 10 is no limit on the items, as one test inserts 1500.
// The caller must end the tree.
vsy_ADTree* unitTree(int type)
{
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    vsy_ADTree* t = vsy_ADTreeBegin();
    vsy_ADTreeDef(t, type, 10, lo, hi);
    return t;
}

TEST(KitADTree, ThreePointTreeAndTolerance)
{
    vsy_ADTree* t = unitTree(1);
    double a[3] = {0.5, 0.5, 0.5}, b[3] = {0.25, 0.5, 0.5}, c[3] = {0.75, 0.5, 0.5};
    vsy_ADTreeInsertPoint(t, 1, a);
    vsy_ADTreeInsertPoint(t, 2, b);
    vsy_ADTreeInsertPoint(t, 3, c);
    // The root splits x at 0.5, the middle of the cube: key 2 with 0.25 goes left, key 3 with 0.75
    // goes right.
    EXPECT_EQ(view(t, t->root)->key, 1);
    EXPECT_EQ(view(t, view(t, t->root)->left)->key, 2);
    EXPECT_EQ(view(t, view(t, t->root)->right)->key, 3);
    int v;
    vsy_ADTreeGetInteger(t, 3, &v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(nearPoint(t, 0.25, 0.5, 0.5), std::vector<int>({2}));
    vsy_ADTreeGetInteger(t, 1, &v);
    EXPECT_EQ(v, 1);
    // Key 1 lies 0.25 away in x, within 0.3; key 3 lies 0.5 away and stays out. Key 1 comes first
    // because hits follow the tree's order from the root.
    vsy_DataTableSetParamd(t, 1, 0.3);
    EXPECT_EQ(nearPoint(t, 0.25, 0.5, 0.5), std::vector<int>({1, 2}));
    int k;
    vsy_ADTreeNextIter(t, &k);
    EXPECT_EQ(k, 0);
    // a point on the split goes right
    double m[3] = {0.75, 0.5, 0.5};
    vsy_ADTreeRemove(t, 3);
    vsy_ADTreeInsertPoint(t, 4, m);
    EXPECT_EQ(view(t, view(t, t->root)->right)->key, 4);
    double onSplit[3] = {0.5, 0.7, 0.5};
    vsy_ADTreeInsertPoint(t, 5, onSplit);
    EXPECT_EQ(view(t, view(t, view(t, t->root)->right)->right)->key, 5) << "y 0.7 >= 0.5 goes right";
    vsy_ADTreeEnd(t);
}

TEST(KitADTree, RootRemovalAndReinsertion)
{
    vsy_ADTree* t = unitTree(1);
    double a[3] = {0.5, 0.5, 0.5}, b[3] = {0.25, 0.5, 0.5}, c[3] = {0.75, 0.5, 0.5};
    vsy_ADTreeInsertPoint(t, 1, a);
    vsy_ADTreeInsertPoint(t, 2, b);
    vsy_ADTreeInsertPoint(t, 3, c);
    vsy_ADTreeRemove(t, 1);
    EXPECT_EQ(vsy_ADTreeError(t), 0);
    // A node from below takes the freed root: key 2 moves up and key 3 stays on the right.
    EXPECT_EQ(view(t, t->root)->key, 2);
    EXPECT_EQ(view(t, view(t, t->root)->right)->key, 3);
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    vsy_ADTreeRefExtent(t, lo, hi);
    std::vector<int> h = hits(t);
    std::sort(h.begin(), h.end());
    EXPECT_EQ(h, std::vector<int>({2, 3}));
    vsy_ADTreeInsertPoint(t, 1, a);
    EXPECT_EQ(vsy_ADTreeError(t), 0);
    EXPECT_EQ(nearPoint(t, 0.5, 0.5, 0.5), std::vector<int>({1}));
    testing::internal::CaptureStdout();
    vsy_ADTreeCheck(t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    vsy_ADTreeEnd(t);
}

TEST(KitADTree, FailureTable)
{
    ReportCapture cap;
    vsy_ADTree* t = unitTree(1);
    // The bounds are inclusive: x = 1.0 is accepted, while 1e-7 more is refused.
    double in[3] = {1.0, 0.2, 0.2}, out[3] = {1.0000001, 0.2, 0.2};
    vsy_ADTreeInsertPoint(t, 7, in);
    struct Row
    {
        std::string name;
        int code;
        std::string text;
    };
    // Filled in step with the calls, since reports are matched by position; a call that reported
    // twice or not at all would shift the rows after it.
    std::vector<Row> want;
    vsy_ADTreeInsertPoint(t, 8, out);
    want.push_back({"vsy_ADTreeInsertPoint", SYS_ERROR_OPERATION, "Insert outside bounds, key= 8"});
    vsy_ADTreeInsertPoint(t, 0, in);
    want.push_back({"vsy_ADTreeInsertPoint", SYS_ERROR_VALUE, "key= 0"});
    vsy_ADTreeInsertPoint(t, 7, in);
    want.push_back({"vsy_ADTreeInsertPoint", SYS_ERROR_OPERATION, "Insert existing index= 7"});
    vsy_ADTreeInsertExtent(t, 9, in, in);
    want.push_back({"vsy_ADTreeInsertExtent", SYS_ERROR_OPERATION, ""});
    vsy_ADTreeRemove(t, 0);
    want.push_back({"vsy_ADTreeRemove", SYS_ERROR_VALUE, "key= 0"});
    vsy_ADTreeRemove(t, 12);
    want.push_back({"vsy_ADTreeRemove", SYS_ERROR_OPERATION, "key= 12"});
    vsy_DataTableSetParamd(t, 2, 1.0);
    want.push_back({"vsy_DataTableSetParamd", SYS_ERROR_ENUM, "type= 2"});
    int v;
    vsy_ADTreeGetInteger(t, 4, &v);
    want.push_back({"vsy_ADTreeGetInteger", SYS_ERROR_ENUM, "type= 4"});
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // The failed definition leaves the tree undefined, so the insert that follows fails and the
    // later query is empty.
    vsy_ADTreeDef(t, 3, 10, lo, hi);
    want.push_back({"vsy_ADTreeDef", SYS_ERROR_ENUM, "type= 3"});
    vsy_ADTreeInsertPoint(t, 1, in);
    want.push_back({"vsy_ADTreeInsertPoint", SYS_ERROR_OPERATION, ""});
    vsy_ADTreeInit(nullptr);
    want.push_back({"ADTree", SYS_ERROR_MEMORY, "Creation Failure"});
    ASSERT_EQ(cap.reports().size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
    {
        EXPECT_EQ(cap.reports()[i].name, want[i].name) << i;
        EXPECT_EQ(cap.reports()[i].code, want[i].code) << i;
        EXPECT_EQ(cap.reports()[i].text, want[i].text) << i;
    }
    EXPECT_EQ(vsy_ADTreeError(t), SYS_ERROR_OPERATION);
    // an undefined tree finds nothing
    EXPECT_TRUE(nearPoint(t, 0.5, 0.5, 0.5).empty());
    vsy_ADTreeGetInteger(t, 2, &v);
    EXPECT_EQ(v, 0);
    vsy_ADTreeEnd(t);

    // extents: the existing-key text and the bounds of minima and maxima
    cap.clear();
    t = unitTree(2);
    double a[3] = {0.1, 0.1, 0.1}, b[3] = {0.2, 0.2, 0.2}, big[3] = {1.5, 0.2, 0.2};
    vsy_ADTreeInsertExtent(t, 3, a, b);
    vsy_ADTreeInsertExtent(t, 3, a, b);
    vsy_ADTreeInsertExtent(t, 4, a, big);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "Insert existing key= 3");
    EXPECT_EQ(cap.reports()[1].text, "Insert outside bounds, key= 4");
    vsy_ADTreeEnd(t);
}

TEST(KitADTree, TouchingExtentsAreFound)
{
    vsy_ADTree* t = unitTree(2);
    vsy_DataTableSetParamd(t, 1, 0.0);
    double a[3] = {0.1, 0.1, 0.1}, b[3] = {0.3, 0.3, 0.3};
    double c[3] = {0.5, 0.5, 0.5}, d[3] = {0.9, 0.9, 0.9};
    vsy_ADTreeInsertExtent(t, 1, a, b);
    vsy_ADTreeInsertExtent(t, 2, c, d);
    // In x the query just meets both boxes, but its y range ends at 0.05, below the 0.1 where box
    // 1 starts. One axis without overlap rules an item out.
    double qlo[3] = {0.3, 0.0, 0.0}, qhi[3] = {0.5, 0.05, 1.0};
    vsy_ADTreeRefExtent(t, qlo, qhi);
    EXPECT_TRUE(hits(t).empty());
    qhi[1] = 0.5;
    vsy_ADTreeRefExtent(t, qlo, qhi); // touches the face x = 0.3 of 1 and x = 0.5 of 2
    std::vector<int> h = hits(t);
    std::sort(h.begin(), h.end());
    EXPECT_EQ(h, std::vector<int>({1, 2}));
    EXPECT_EQ(nearPoint(t, 0.3, 0.3, 0.3), std::vector<int>({1}));
    EXPECT_TRUE(nearPoint(t, 0.4, 0.4, 0.4).empty());
    // y falls along the line, so its ends must be sorted per axis: the box is (0.2, 0.1, 0.4) to
    // (0.6, 0.7, 0.5) and holds the point queried below.
    double p0[3] = {0.2, 0.7, 0.4}, p1[3] = {0.6, 0.1, 0.5};
    vsy_ADTreeInsertLine(t, 3, p0, p1);
    // Stored as one box from (0.9, 0.9, 0.9) to (0.95, 0.95, 0.99). The query point is none of the
    // three points, and box 2 ends at 0.9, so only key 4 answers.
    double pts[3][3] = {{0.9, 0.95, 0.9}, {0.95, 0.9, 0.92}, {0.91, 0.91, 0.99}};
    vsy_ADTreeInsertPoints(t, 4, 3, pts);
    EXPECT_EQ(nearPoint(t, 0.4, 0.4, 0.45), std::vector<int>({3}));
    EXPECT_EQ(nearPoint(t, 0.94, 0.94, 0.95), std::vector<int>({4}));
    int type, nn;
    double xmin[3], xmax[3];
    vsy_ADTreeInq(t, &type, &nn, xmin, xmax);
    EXPECT_EQ(type, 2);
    EXPECT_GE(nn, 4);
    EXPECT_EQ(xmax[2], 1.0);
    vsy_ADTreeEnd(t);
}

bool boxHit(const double* lo, const double* hi, const double* qlo, const double* qhi)
{
    for (int k = 0; k < 3; k++)
        if (lo[k] > qhi[k] || hi[k] < qlo[k])
            return false;
    return true;
}

// Random inserts, removals and queries against a brute-force scan; the hits
// come in the tree's preorder, restricted to the items that match.
TEST(KitADTree, RandomOperationsMatchBruteForce)
{
    for (int type = 1; type <= 2; type++)
    {
        std::mt19937 rng(42 + type);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        std::uniform_real_distribution<double> len(0.0, 0.1);
        vsy_ADTree* t = unitTree(type);
        const double tol = 0.02;
        vsy_DataTableSetParamd(t, 1, tol);
        std::map<int, std::vector<double>> items;
        for (int step = 0; step < 4000; step++)
        {
            int op = (int)(rng() % 10);
            if (op < 5)
            {
                int key = 1 + (int)(rng() % 600);
                if (items.count(key))
                    continue;
                std::vector<double> c(6);
                // Multiples of 1/64 are exact in double and often fall right on a split such as
                // 0.5 or 0.25, which exercises the rule for ties.
                for (int k = 0; k < 3; k++)
                {
                    // coincident items now and then
                    c[k] = (step % 13 == 0) ? 0.5 : std::floor(u(rng) * 64) / 64;
                    // A point is kept as a box of size zero so that boxHit can serve both types;
                    // the cap at 1.0 keeps boxes inside the bounds.
                    c[3 + k] = type == 1 ? c[k] : std::min(1.0, c[k] + len(rng));
                }
                if (type == 1)
                    vsy_ADTreeInsertPoint(t, key, c.data());
                else
                    vsy_ADTreeInsertExtent(t, key, c.data(), c.data() + 3);
                ASSERT_EQ(vsy_ADTreeError(t), 0);
                items[key] = c;
            }
            else if (op < 7)
            {
                if (items.empty())
                    continue;
                auto it = items.begin();
                std::advance(it, rng() % items.size());
                vsy_ADTreeRemove(t, it->first);
                ASSERT_EQ(vsy_ADTreeError(t), 0);
                items.erase(it);
            }
            else
            {
                double qlo[3], qhi[3];
                bool point = op == 7;
                for (int k = 0; k < 3; k++)
                {
                    qlo[k] = u(rng);
                    qhi[k] = point ? qlo[k] : std::min(1.0, qlo[k] + 0.2 * u(rng));
                }
                if (point)
                    vsy_ADTreeRefPoint(t, qlo);
                else
                    vsy_ADTreeRefExtent(t, qlo, qhi);
                std::vector<int> got = hits(t);
                double wlo[3], whi[3];
                for (int k = 0; k < 3; k++)
                {
                    // The tree widens a query by the tolerance on both sides, so the scan does the
                    // same: with 0.02, a point at 0.5 becomes 0.48 to 0.52.
                    wlo[k] = qlo[k] - tol;
                    whi[k] = qhi[k] + tol;
                }
                std::set<int> want;
                for (auto& kv : items)
                    if (boxHit(kv.second.data(), kv.second.data() + 3, wlo, whi))
                        want.insert(kv.first);
                std::vector<int> order;
                // Read from the tree as it now stands, since inserts and removals change its
                // shape. Comparing lists instead of sets also catches a key delivered twice.
                preorder(t, t->root, order);
                std::vector<int> expect;
                for (int key : order)
                    if (want.count(key))
                        expect.push_back(key);
                ASSERT_EQ(got, expect) << "type " << type << " step " << step;
            }
        }
        testing::internal::CaptureStdout();
        vsy_ADTreeCheck(t);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        vsy_ADTreeEnd(t);
    }
}

TEST(KitADTree, PrintWalksTheTreeDepthFirst)
{
    ErrorFileCapture out;
    vsy_ADTree* t = unitTree(1);
    double a[3] = {0.5, 0.5, 0.5}, b[3] = {0.25, 0.5, 0.5};
    vsy_ADTreeInsertPoint(t, 1, a);
    vsy_ADTreeInsertPoint(t, 2, b);
    vsy_ADTreePrint(t);
    // The node ids are read from the tree instead of assumed, and only after both inserts have set
    // the links.
    int n1 = t->root, n2 = view(t, n1)->left;
    char expect[1024];
    snprintf(expect, sizeof(expect),
             "\n ADTree Object:\n root = %d\n ndim = 3\n type = 1\n"
             " xmin = %e %e %e\n xmax = %e %e %e\n numinsert = 2\n maxlevel  = 1\n"
             "id   = %d\nindex= 1\nleft = %d\nright= 0\nnvisits= 1\nx= %e, %e %e\n"
             "id   = %d\nindex= 2\nleft = 0\nright= 0\nnvisits= 2\nx= %e, %e %e\n",
             n1, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, n1, n2, 0.5, 0.5, 0.5, n2, 0.25, 0.5, 0.5);
    EXPECT_EQ(out.text(), expect);
    vsy_ADTreeEnd(t);
}

bool g_failRealloc = false;
void* failingRealloc(void* p, size_t n)
{
    // A null result leaves the old block alive, as realloc itself does on failure, so the hits
    // gathered so far remain readable.
    return g_failRealloc ? nullptr : std::realloc(p, n);
}

// More hits than the hit array can grow to hold: the search reports and
// stops with the hits it has, instead of writing through NULL.
TEST(KitADTree, FailedHitGrowthEndsTheSearch)
{
    vsy_ADTree* t = unitTree(1);
    double a[3] = {0.5, 0.5, 0.5};
    // All 1500 points coincide and match the query. They go in before the hook, so only the search
    // can meet the failure.
    for (int k = 1; k <= 1500; k++)
        vsy_ADTreeInsertPoint(t, k, a);
    ReportCapture cap;
    vut_setMemFunctions(nullptr, failingRealloc, nullptr);
    g_failRealloc = true; // the first 1000 slots come from malloc, growth fails
    std::vector<int> h = nearPoint(t, 0.5, 0.5, 0.5);
    // The hook is taken out before the checks, because a failing ASSERT leaves the test at once
    // and later tests would keep it.
    g_failRealloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(h.size(), 1000u);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vsy_ADTreeRefPoint");
    EXPECT_EQ(cap.reports().back().code, SYS_ERROR_MEMORY);
    EXPECT_EQ(vsy_ADTreeError(t), SYS_ERROR_MEMORY);
    // The failed search must leave the tree usable: with memory back, the same query finds all
    // 1500.
    h = nearPoint(t, 0.5, 0.5, 0.5);
    EXPECT_EQ(h.size(), 1500u);
    vsy_ADTreeEnd(t);
}
} // namespace test_adtree
