/*
 * Tests an octree that files integer ids by point and answers a query with the ids on the path of
 * cells down to the query point. A tree needs Begin, then Def with its box and threshold, before
 * inserts and queries are accepted. Once a cell is full, a further id splits it and goes into a
 * child, while the ids already there stay. Two tests swap the allocator to refuse memory and check
 * that the failed insert changes nothing.
 */
#include "kit_test_util.h"
#include "vsy_octtree.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_octtree
{
using kittest::ReportCapture;

// Runs one query to its end: RefInit places it, and RefNext hands out ids until it gives 0, so 0
// cannot serve as an id. The position is kept in the tree itself, so two queries on one tree
// cannot be interleaved.
std::vector<int> candidates(vsy_OctTree* t, double x, double y, double z)
{
    double p[3] = {x, y, z};
    vsy_OctTreeRefInit(t, p);
    std::vector<int> out;
    int id;
    for (vsy_OctTreeRefNext(t, &id); id; vsy_OctTreeRefNext(t, &id))
        out.push_back(id);
    vsy_OctTreeRefNext(t, &id);
    EXPECT_EQ(id, 0) << "an ended query stays ended";
    return out;
}

void insert(vsy_OctTree* t, int id, double x, double y, double z)
{
    double p[3] = {x, y, z};
    vsy_OctTreeInsert(t, id, p);
}

// The -1 stays visible if the call writes nothing. As used here, type 1 counts inserts including
// repeats, type 2 the filed ids and type 3 the cells.
int get(vsy_OctTree* t, int type)
{
    int v = -1;
    vsy_OctTreeGetInteger(t, type, &v);
    return v;
}

TEST(KitOctTree, ThresholdTwoExample)
{
    vsy_OctTree* t = vsy_OctTreeBegin();
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    vsy_OctTreeDef(t, lo, hi, 2);
    EXPECT_TRUE(candidates(t, 0.5, 0.5, 0.5).empty());
    insert(t, 1, 0.1, 0.1, 0.1);
    insert(t, 2, 0.1, 0.1, 0.1);
    insert(t, 3, 0.9, 0.1, 0.1);
    insert(t, 4, 0.1, 0.9, 0.9);
    // Ids 1 and 2 fill the root, and id 3 splits it: 1 + 8 = 9 cells.
    EXPECT_EQ(get(t, 3), 9);
    // The child index adds 1 for the upper half in x, 2 in y and 4 in z. (0.9, 0.1, 0.1) gives 1
    // and (0.1, 0.9, 0.9) gives 2 + 4 = 6.
    EXPECT_EQ(t->root->children[1].count, 1);
    EXPECT_EQ(t->root->children[1].items[0], 3);
    EXPECT_EQ(t->root->children[6].items[0], 4);
    // Root ids come first and are candidates for any point; the child adds its own. The answer
    // goes by cell and not by distance.
    EXPECT_EQ(candidates(t, 0.9, 0.2, 0.2), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(candidates(t, 0.2, 0.8, 0.8), std::vector<int>({1, 2, 4}));
    EXPECT_EQ(candidates(t, 0.2, 0.2, 0.2), std::vector<int>({1, 2}));
    // the same id twice in a row is filed once
    insert(t, 4, 0.1, 0.9, 0.9);
    EXPECT_EQ(get(t, 1), 5);
    EXPECT_EQ(get(t, 2), 4);
    vsy_OctTreeEnd(t);
}

TEST(KitOctTree, FailureTable)
{
    ReportCapture cap;
    vsy_OctTree* t = vsy_OctTreeBegin();
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1}, flat[3] = {1, 0, 1}, x[3] = {0.5, 0.5, 0.5};
    // The calls run in the order of the rows in want. These two come before any Def, so the tree
    // has no box yet.
    vsy_OctTreeInsert(t, 1, x);
    vsy_OctTreeRefInit(t, x);
    vsy_OctTreeDef(t, lo, hi, 0);
    // flat has equal bounds in y alone, so axis 1 is named. The swapped box after it already fails
    // on axis 0.
    vsy_OctTreeDef(t, lo, flat, 3);
    vsy_OctTreeDef(t, hi, lo, 3);
    int v;
    vsy_OctTreeGetInteger(t, 0, &v);
    vsy_OctTreeInit(nullptr);
    struct Row
    {
        const char* name;
        int code;
        const char* text;
    };
    const Row want[] = {
        {"vsy_OctTreeInsert", SYS_ERROR_OPERATION, "Def not called"},
        {"vsy_OctTreeRefInit", SYS_ERROR_OPERATION, "Def not called"},
        {"vsy_OctTreeDef", SYS_ERROR_VALUE, "threshold= 0"},
        {"vsy_OctTreeDef", SYS_ERROR_VALUE, "xmin[1]= 0.000000e+00, xmax[1]= 0.000000e+00"},
        {"vsy_OctTreeDef", SYS_ERROR_VALUE, "xmin[0]= 1.000000e+00, xmax[0]= 0.000000e+00"},
        {"vsy_OctTreeGetInteger", SYS_ERROR_ENUM, "type= 0"},
        {"Random", SYS_ERROR_MEMORY, "Creation Failure"},
    };
    // Must stop the test on a mismatch, because the loop indexes want by the number of reports.
    ASSERT_EQ(cap.reports().size(), sizeof(want) / sizeof(want[0]));
    for (size_t i = 0; i < cap.reports().size(); i++)
    {
        EXPECT_EQ(cap.reports()[i].name, want[i].name) << i;
        EXPECT_EQ(cap.reports()[i].code, want[i].code) << i;
        EXPECT_EQ(cap.reports()[i].text, want[i].text) << i;
    }
    // All three refused Defs left the threshold as it was at Begin.
    EXPECT_EQ(t->threshold, 0);
    // a failed Def leaves a defined tree as it was
    vsy_OctTreeDef(t, lo, hi, 1);
    insert(t, 5, 0.5, 0.5, 0.5);
    vsy_OctTreeDef(t, lo, hi, -1);
    EXPECT_EQ(candidates(t, 0.5, 0.5, 0.5), std::vector<int>({5}));
    EXPECT_EQ(vsy_OctTreeError(t), SYS_ERROR_VALUE);
    vsy_OctTreeEnd(t);
}

// Many ids, several pool blocks: each id is a candidate of its own point,
// and every candidate was filed on the path to that point.
TEST(KitOctTree, EveryIdIsACandidateOfItsPoint)
{
    // The fixed seed gives the same points on each run with the same library.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-3.0, 5.0);
    vsy_OctTree* t = vsy_OctTreeBegin();
    double lo[3] = {-3, -3, -3}, hi[3] = {5, 5, 5};
    vsy_OctTreeDef(t, lo, hi, 1);
    const int n = 30000;
    // One extra element, since ids start at 1 and index the vector directly.
    std::vector<std::vector<double>> pts(n + 1);
    for (int id = 1; id <= n; id++)
    {
        pts[id] = {u(rng), u(rng), u(rng)};
        // Id 50 gets the point of id 49, for example. Coincident points cannot be separated by
        // splitting, yet both ids must be found.
        if (id % 50 == 0)
            pts[id] = pts[id - 1]; // coincident points
        vsy_OctTreeInsert(t, id, pts[id].data());
    }
    EXPECT_EQ(vsy_OctTreeError(t), 0);
    EXPECT_GT(t->numblocks, 1);
    EXPECT_EQ(get(t, 2), n);
    for (int id = 1; id <= n; id += 7)
    {
        std::vector<int> c = candidates(t, pts[id][0], pts[id][1], pts[id][2]);
        EXPECT_NE(std::find(c.begin(), c.end(), id), c.end()) << id;
        // A query follows a single path, so it returns a handful of ids and not a large share of
        // the 30000.
        EXPECT_LT(c.size(), 40u);
    }
    vsy_OctTreeEnd(t);
}

// A global switch, because the allocator hook receives nothing but the size.
bool g_failMalloc = false;
void* failingMalloc(size_t n)
{
    return g_failMalloc ? nullptr : std::malloc(n);
}

// A pool block that cannot be had refuses the insert instead of writing
// through NULL; the tree keeps working once memory is back.
TEST(KitOctTree, FailedPoolBlockRefusesTheInsert)
{
    vsy_OctTree* t = vsy_OctTreeBegin();
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // With threshold 1 the second insert has to split the root and so needs new memory. The first
    // goes in while the allocator still works.
    vsy_OctTreeDef(t, lo, hi, 1);
    insert(t, 1, 0.2, 0.2, 0.2);
    ReportCapture cap;
    vut_setMemFunctions(failingMalloc, nullptr, nullptr);
    g_failMalloc = true;
    insert(t, 2, 0.7, 0.7, 0.7);
    g_failMalloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vsy_OctTreeInsert");
    EXPECT_EQ(cap.reports().back().code, SYS_ERROR_MEMORY);
    EXPECT_EQ(vsy_OctTreeError(t), SYS_ERROR_MEMORY);
    EXPECT_EQ(get(t, 2), 1);
    EXPECT_EQ(get(t, 3), 1);
    // A repeat of the last filed id would be skipped, so this retry also shows that the refused
    // insert was not remembered as filed.
    insert(t, 2, 0.7, 0.7, 0.7);
    EXPECT_EQ(candidates(t, 0.7, 0.7, 0.7), std::vector<int>({1, 2}));
    EXPECT_EQ(get(t, 3), 9);
    vsy_OctTreeEnd(t);
}
size_t g_largest = 0;
// Records the largest request and refuses those above 4 GiB, so the huge block is asked for but
// never allocated.
void* recordingMalloc(size_t n)
{
    g_largest = std::max(g_largest, n);
    return n > ((size_t)1 << 32) ? nullptr : std::malloc(n);
}

// threshold x 65536 ints overflows 32 bits here: the request must carry
// the full size, and its refusal must be reported.
TEST(KitOctTree, ItemBlockSizeIsFormedIn64Bits)
{
    vsy_OctTree* t = vsy_OctTreeBegin();
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // 40000 x 65536 x 4 is 10485760000 bytes; cut to 32 bits it would be 1895825408, which this
    // allocator would pass on to malloc.
    const int threshold = 40000;
    vsy_OctTreeDef(t, lo, hi, threshold);
    // Fills the root exactly to its threshold, so the next insert is the one that splits it and
    // asks for the large block.
    for (int id = 1; id <= threshold; id++)
        insert(t, id, 0.5, 0.5, 0.5);
    ReportCapture cap;
    g_largest = 0;
    vut_setMemFunctions(recordingMalloc, nullptr, nullptr);
    insert(t, threshold + 1, 0.5, 0.5, 0.5);
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_GE(g_largest, (size_t)threshold * 65536 * sizeof(int));
    EXPECT_EQ(vsy_OctTreeError(t), SYS_ERROR_MEMORY);
    EXPECT_EQ(get(t, 2), threshold);
    vsy_OctTreeEnd(t);
}
} // namespace test_octtree
