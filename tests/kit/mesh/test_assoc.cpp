/*
 * Checks a store of integers by index whose representation widens with the values it holds, along
 * with the further values an index may carry. The tests start an object, drive it through the
 * setters, read it back through all or vis_AssocGet and end it. Expected values come from short
 * tables or from a map that repeats each operation in plain containers. Refusals and failed
 * allocations are seen through a ReportCapture, and memory failures are brought about by the hooks
 * and the flag that FailGuard manages.
 */
#include "kit/kit_test_util.h"
#include "vis_assoc.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_assoc
{

namespace test_assoc
{
using kittest::ReportCapture;

bool failAlloc = false;
void* mallocHook(size_t n)
{
    return failAlloc ? nullptr : std::malloc(n);
}
void* reallocHook(void* p, size_t n)
{
    return failAlloc ? nullptr : std::realloc(p, n);
}

// Scope object for allocation failures: the hooks go in on construction, and the destructor clears
// the flag and hands null back for all three functions, even when an assertion leaves the scope
// early. Construction alone makes nothing fail, because the flag is still false until the test
// sets it.
struct FailGuard
{
    FailGuard() { vut_setMemFunctions(mallocHook, reallocHook, nullptr); }
    ~FailGuard()
    {
        failAlloc = false;
        vut_setMemFunctions(nullptr, nullptr, nullptr);
    }
};

bool hasReport(const ReportCapture& cap, const std::string& name, const std::string& text)
{
    for (const kittest::Report& r : cap.reports())
        if (r.name == name && r.text == text && r.code == SYS_ERROR_MEMORY)
            return true;
    return false;
}

std::vector<int> all(const vis_Assoc* a, int index)
{
    int num = 0;
    // The count is asked first to size the buffer, since vis_AssocAll takes no length and writes
    // as many values as it finds. Both calls must then agree on the count.
    vis_AssocNum(a, index, &num);
    std::vector<int> v(num);
    int got = 0;
    vis_AssocAll(a, index, &got, v.data());
    EXPECT_EQ(got, num);
    return v;
}

struct SetCase
{
    const char* name;
    std::vector<std::pair<int, int>> sets; // (index, aid) in order
    int rep;                               // after the last set
    int nument;
};

// The representation after each sequence, and every value read back.
TEST(KitAssoc, RepresentationFollowsTheValues)
{
    // Neighbouring rows pin the limits. A smallest value of -127 stays CHAR while -128 goes to
    // SHORT, and -32768 goes to INT. In "const gap" index 4 is skipped and must read 0, so one
    // shared value no longer describes indices 1 to 5 and the object turns into an array.
    const SetCase cases[] = {
        {"serial", {{1, 1}, {2, 2}, {3, 3}}, VIS_ASSOC_SERIAL, 3},
        {"serial gap", {{1, 1}, {2, 2}, {3, 3}, {5, 5}}, VIS_ASSOC_CHAR, 5},
        {"const", {{1, 7}, {2, 7}, {3, 7}}, VIS_ASSOC_CONST, 3},
        {"const gap", {{1, 7}, {2, 7}, {3, 7}, {5, 7}}, VIS_ASSOC_CHAR, 5},
        {"char", {{1, 100}, {2, 100}, {3, 5}}, VIS_ASSOC_CHAR, 3},
        {"short", {{1, 100}, {2, 100}, {3, 5}, {4, 200}}, VIS_ASSOC_SHORT, 4},
        {"short -128", {{1, 100}, {2, 100}, {3, 5}, {4, 200}, {5, -128}}, VIS_ASSOC_SHORT, 5},
        {"int", {{1, 100}, {2, 100}, {3, 5}, {4, 200}, {5, -128}, {6, 40000}}, VIS_ASSOC_INT, 6},
        {"char -127", {{1, 3}, {2, 4}, {3, -127}}, VIS_ASSOC_CHAR, 3},
        {"char -128", {{1, 3}, {2, 4}, {3, -128}}, VIS_ASSOC_SHORT, 3},
        {"short -32768", {{1, 3}, {2, 400}, {3, -32768}}, VIS_ASSOC_INT, 3},
        {"serial then big", {{1, 1}, {2, 2}, {3, 70000}}, VIS_ASSOC_INT, 3},
        {"const overwritten", {{1, 9}, {2, 9}, {1, 4}}, VIS_ASSOC_CHAR, 2},
        {"far index", {{50000, 1}}, VIS_ASSOC_CHAR, 50000},
    };
    for (const SetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        vis_Assoc* a = vis_AssocBegin();
        std::map<int, int> model;
        for (auto& s : c.sets)
        {
            vis_AssocSet(a, s.first, s.second);
            model[s.first] = s.second;
        }
        EXPECT_EQ(a->assoc, c.rep);
        EXPECT_EQ(a->nument, c.nument);
        EXPECT_EQ(vis_AssocError(a), 0);
        // Starts at index 0 and runs two past nument, so both ends outside the stored range are
        // read too and must give 0.
        for (int i = 0; i <= c.nument + 2; i++)
        {
            auto it = model.find(i);
            int want = (it != model.end() && i <= c.nument) ? it->second : 0;
            EXPECT_EQ(vis_AssocGet(a, i), want) << "index " << i;
        }
        vis_AssocEnd(a);
    }
}

TEST(KitAssoc, FurtherValuesNewestFirst)
{
    vis_Assoc* a = vis_AssocBegin();
    for (int i = 1; i <= 5; i++)
        vis_AssocSet(a, i, i == 5 ? 3 : 1);
    // A further value goes in directly behind the first one: 3 becomes 3, 8 and then 3, 9, 8.
    // Removing them later leaves the first value alone.
    vis_AssocAdd(a, 5, 8);
    vis_AssocAdd(a, 5, 9);
    EXPECT_EQ(all(a, 5), (std::vector<int>{3, 9, 8}));
    vis_AssocDel(a, 5);
    EXPECT_EQ(all(a, 5), (std::vector<int>{3}));
    EXPECT_EQ(a->asfnum, 256);

    // Uni on a first value of 0 sets it; a repeat changes nothing
    vis_AssocUni(a, 6, 4);
    vis_AssocUni(a, 6, 4);
    EXPECT_EQ(all(a, 6), (std::vector<int>{4}));
    vis_AssocUni(a, 6, 5);
    vis_AssocUni(a, 6, 5);
    EXPECT_EQ(all(a, 6), (std::vector<int>{4, 5}));

    // an array object keeps nument when a further value goes above it
    vis_AssocAdd(a, 9, 4);
    EXPECT_EQ(a->nument, 6);
    EXPECT_EQ(all(a, 9), (std::vector<int>{0, 4}));
    EXPECT_EQ(all(a, 0), (std::vector<int>{0}));
    vis_AssocEnd(a);
}

TEST(KitAssoc, AddOnConstConvertsAndRaisesNument)
{
    vis_Assoc* a = vis_AssocBegin();
    // 300 does not fit the CHAR range, so when the add at index 6 turns the constant into an array
    // it has to become SHORT for index 4 to keep its value.
    vis_AssocSetConst(a, 4, 300);
    vis_AssocAdd(a, 6, 1);
    EXPECT_EQ(a->assoc, VIS_ASSOC_SHORT);
    EXPECT_EQ(a->nument, 6);
    EXPECT_EQ(all(a, 4), (std::vector<int>{300}));
    EXPECT_EQ(all(a, 6), (std::vector<int>{0, 1}));
    vis_AssocEnd(a);
}

TEST(KitAssoc, PoolGrowth)
{
    vis_Assoc* a = vis_AssocBegin();
    vis_AssocSet(a, 1, 1);
    for (int k = 0; k < 257; k++)
        vis_AssocAdd(a, 1 + k % 3, k);
    EXPECT_EQ(a->asmmax, 1280);
    for (int k = 257; k < 1281; k++)
        vis_AssocAdd(a, 2, k);
    EXPECT_EQ(a->asmmax, 2560);
    int num = 0;
    vis_AssocNum(a, 2, &num);
    // One first value, which is 0 as index 2 was not set, then 86 values from the first loop (k =
    // 1, 4, ... 256) and 1024 from the second (k = 257 to 1280).
    EXPECT_EQ(num, 1 + 86 + 1024);
    vis_AssocEnd(a);
}

// Random first and further values against a map of vectors.
TEST(KitAssoc, MatchesModelOnRandomOperations)
{
    std::mt19937 rng(56);
    vis_Assoc* a = vis_AssocBegin();
    std::map<int, std::vector<int>> model; // first value, then newest-first further
    int nument = 0;
    // Each range holds for 5000 steps and is wider than the one before, so the object is pushed
    // through its representations while it already carries values.
    const int ranges[] = {2, 100, 30000, 2000000000};
    for (int step = 0; step < 20000; step++)
    {
        int index = 1 + (int)(rng() % 400);
        int r = ranges[(step / 5000) % 4];
        // For the widest range 2 * r + 1 is 4000000001, which no 32-bit int holds, so the
        // remainder is taken unsigned and shifted down in 64 bits. Only the result, between -r and
        // r, is narrowed to int.
        int aid = (int)((int64_t)(rng() % (2ull * r + 1)) - r);
        switch (rng() % 4)
        {
        case 0:
        case 1:
            vis_AssocSet(a, index, aid);
            model[index].resize(std::max<size_t>(1, model[index].size()));
            model[index][0] = aid;
            nument = std::max(nument, index);
            break;
        case 2:
        {
            vis_AssocAdd(a, index, aid);
            auto& v = model[index];
            if (v.empty())
                v.push_back(0);
            v.insert(v.begin() + 1, aid);
            break;
        }
        default:
            vis_AssocDel(a, index);
            if (model.count(index) && model[index].size() > 1)
                model[index].resize(1);
            break;
        }
    }
    ASSERT_EQ(vis_AssocError(a), 0);
    for (int i = 1; i <= 400; i++)
    {
        std::vector<int> want = model.count(i) ? model[i] : std::vector<int>{0};
        if (i > a->nument)
            want[0] = 0;
        ASSERT_EQ(all(a, i), want) << "index " << i;
    }
    vis_AssocCompact(a);
    EXPECT_EQ(a->maxent, a->nument);
    EXPECT_EQ(all(a, 17), model.count(17) ? model[17] : std::vector<int>{0});
    vis_AssocEnd(a);
}

TEST(KitAssoc, SetArrayChoosesRepresentation)
{
    vis_Assoc* a = vis_AssocBegin();
    const int same[] = {5, 5, 5};
    vis_AssocSetArray(a, 3, same);
    EXPECT_EQ(a->assoc, VIS_ASSOC_CONST);
    EXPECT_EQ(vis_AssocGet(a, 3), 5);
    const int mixed[] = {1, -200, 7, 0};
    vis_AssocSetArray(a, 4, mixed);
    EXPECT_EQ(a->assoc, VIS_ASSOC_SHORT);
    int back[6];
    vis_AssocGetArray(a, 6, back);
    EXPECT_EQ(std::vector<int>(back, back + 6), (std::vector<int>{1, -200, 7, 0, 0, 0}));
    vis_AssocEnd(a);
}

TEST(KitAssoc, RefusedArgumentsChangeNothing)
{
    ReportCapture cap;
    vis_Assoc* a = vis_AssocBegin();
    vis_AssocSet(a, 1, 4);
    vis_AssocSet(a, 2, 6);
    vis_AssocDef(a, -1);
    vis_AssocSet(a, 0, 9);
    vis_AssocAdd(a, -3, 9);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vis_AssocDef");
    EXPECT_EQ(cap.reports()[0].text, "nument= -1");
    EXPECT_EQ(cap.reports()[1].name, "vis_AssocSet");
    EXPECT_EQ(cap.reports()[1].text, "index= 0, aid= 9");
    EXPECT_EQ(cap.reports()[2].text, "index= -3, aid= 9");
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_VALUE);
    // Reading the error also clears it, which is why the second call gives 0.
    EXPECT_EQ(vis_AssocError(a), SYS_ERROR_VALUE);
    EXPECT_EQ(vis_AssocError(a), 0);
    EXPECT_EQ(all(a, 2), (std::vector<int>{6}));
    EXPECT_EQ(a->nument, 2);
    vis_AssocEnd(a);
}

TEST(KitAssoc, FailedGrowthKeepsTheOldValues)
{
    ReportCapture cap;
    vis_Assoc* a = vis_AssocBegin();
    vis_AssocSet(a, 1, 4);
    vis_AssocSet(a, 2, 6);
    {
        FailGuard guard;
        // Switched on only after the object exists and holds two values, so the failures hit the
        // growth and the pool and not the setup.
        failAlloc = true;
        vis_AssocSet(a, 30000, 8); // needs the array to grow
        vis_AssocAdd(a, 1, 5);     // needs the pool
        failAlloc = false;
    }
    EXPECT_EQ(vis_AssocError(a), SYS_ERROR_MEMORY);
    EXPECT_TRUE(hasReport(cap, "vis_Assoc_Realloc", ""));
    EXPECT_TRUE(hasReport(cap, "vis_AssocAdd", "Malloc asmsta"));
    EXPECT_EQ(vis_AssocGet(a, 30000), 0);
    EXPECT_EQ(all(a, 1), (std::vector<int>{4}));
    EXPECT_EQ(all(a, 2), (std::vector<int>{6}));
    EXPECT_EQ(a->nument, 2);
    vis_AssocEnd(a);
}

TEST(KitAssoc, PrintNamesRepresentationAndStatistics)
{
    kittest::ErrorFileCapture out;
    vis_Assoc* a = vis_AssocBegin();
    // The runs are 3 3, -2, 9 9 and 0, which gives irle = 4. The smallest value -2 stands at index
    // 3 and the largest, 9, first at index 4, matching inv and ixv.
    const int v[] = {3, 3, -2, 9, 9, 0};
    vis_AssocSetArray(a, 6, v);
    vis_AssocPrint(a);
    std::string t = out.text();
    EXPECT_NE(t.find(" association = CHAR\n"), std::string::npos);
    EXPECT_NE(t.find("   assoc[1,2] = 3 3\n"), std::string::npos);
    EXPECT_NE(t.find("   inv = 3, ixv= 4\n"), std::string::npos);
    EXPECT_NE(t.find("   min = -2, max= 9\n"), std::string::npos);
    EXPECT_NE(t.find("   irle = 4, nval= 3\n"), std::string::npos);
    vis_AssocEnd(a);
}
} // namespace test_assoc

} // namespace test_assoc
