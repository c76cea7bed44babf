/*
 * Runs operations that work on a whole history: ranking steps by importance, smoothing, extent,
 * copying, listing to a file and printing. Curve builds one-node scalar histories whose step ids
 * are 10, 20, 30 and so on, and Ranks reads the ranks back by those same ids, so the two belong
 * together. Sampling has to come before the cutoff queries, which use the ranks it assigns. The
 * listing tests compare the text exactly, so column widths and labels are part of what they fix.
 */
#include "corvex_test_env.h"
#include "corvex_file_size_limit.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_history.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_history_ops
{
using kittest::ReportCapture;

// Owns one handle and ends it on scope exit, so it must not be copied.
struct History
{
    vis_History* h = vis_HistoryBegin();
    ~History() { vis_HistoryEnd(h); }
};

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the line ends as written. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scalar node history of one node: value y[i] at time t[i], step ids 10, 20, ...
void Curve(vis_History* h, const std::vector<double>& t, const std::vector<double>& y)
{
    // The number of steps is taken from t, so y must hold at least as many values.
    vis_HistoryDef(h, (int)t.size(), 1, SYS_NODE, 0, SYS_SCALAR);
    for (size_t i = 0; i < t.size(); i++)
    {
        const int istep = 10 * (int)(i + 1);
        vis_HistorySetIndepdv(h, istep, t[i]);
        vis_HistorySetDatadv(h, istep, 1, &y[i]);
    }
}

std::vector<int> Ranks(vis_History* h)
{
    int n = 0;
    vis_HistoryGetNumStep(h, &n);
    std::vector<int> r;
    for (int i = 1; i <= n; i++)
    {
        int rank = 0;
        // Asks for ids 10, 20, ..., so it fits histories numbered as Curve does; element 0 of the
        // result is the rank of step 10.
        vis_HistoryGetRank(h, 10 * i, &rank);
        r.push_back(rank);
    }
    return r;
}

TEST(KitHistoryOps, SamplingRanksStepsByHowMuchTheyTell)
{
    ReportCapture cap;
    History two;
    Curve(two.h, {0, 1}, {0, 5});
    // Before sampling, each step's rank equals the number of steps, here 2.
    EXPECT_EQ(Ranks(two.h), (std::vector<int>{2, 2}));
    vis_HistorySample(two.h);
    EXPECT_EQ(Ranks(two.h), (std::vector<int>{1, 2}));

    History three;
    Curve(three.h, {0, 1, 2}, {0, 4, 0});
    vis_HistorySample(three.h);
    // The ends get the two highest ranks, n - 1 for the first step and n for the last, so they are
    // kept longest. Steps between them are numbered from 1 upward, the least telling first.
    EXPECT_EQ(Ranks(three.h), (std::vector<int>{2, 1, 3}));

    // step 2 lies on the line through its neighbours, step 4 far off it
    History five;
    Curve(five.h, {0, 1, 2, 3, 4}, {0, 1, 2, 9, 4});
    vis_HistorySample(five.h);
    EXPECT_EQ(Ranks(five.h), (std::vector<int>{4, 1, 2, 3, 5}));
    int cutoff = -1;
    // A range of 0, 0 takes in all steps. Keeping 5 of 5 drops nothing, so the cutoff lies below
    // the lowest rank, 1.
    vis_HistoryCutoffRank(five.h, 0, 0, 5, &cutoff);
    EXPECT_EQ(cutoff, 0);
    // keep 3 of 5: the ranks above the cutoff are the first, last and step 4
    vis_HistoryCutoffRank(five.h, 0, 0, 3, &cutoff);
    EXPECT_EQ(cutoff, 2);
    // steps 20..40 hold ranks 1, 2, 3: keeping 1 leaves only rank 3
    vis_HistoryCutoffRank(five.h, 20, 40, 1, &cutoff);
    EXPECT_EQ(cutoff, 2);
    EXPECT_TRUE(cap.reports().empty());
    // A range that runs backwards is reported with both ids instead of being swapped.
    vis_HistoryCutoffRank(five.h, 40, 20, 1, &cutoff);
    EXPECT_EQ(cap.reports().back().text, "istep1= 40, istep2= 20");
    vis_HistoryGetRank(five.h, 15, &cutoff);
    EXPECT_EQ(cap.reports().back().text, "istep= 15");
}

TEST(KitHistoryOps, CollinearStepsAreTheFirstToGo)
{
    // a three-component history: steps 2 and 3 are collinear with their
    // neighbours in every component, only step 4 bends
    History hi;
    vis_HistoryDef(hi.h, 5, 2, SYS_NODE, 0, SYS_VECTOR);
    const double t[5] = {0, 1, 2, 3, 4};
    for (int s = 0; s < 5; s++)
    {
        vis_HistorySetIndepdv(hi.h, 10 * (s + 1), t[s]);
        // The bend sits in one component of one entity. Entity 2 is linear throughout, so step 40
        // gets the top interior rank only if all components and entities are looked at.
        const double bend = s == 3 ? 50 : 0;
        const double a[3] = {t[s], 2 * t[s], -t[s] + bend};
        const double b[3] = {5, 5 - t[s], 0};
        vis_HistorySetDatadv(hi.h, 10 * (s + 1), 1, a);
        vis_HistorySetDatadv(hi.h, 10 * (s + 1), 2, b);
    }
    vis_HistorySample(hi.h);
    const std::vector<int> r = Ranks(hi.h);
    // Step 40 holds the highest rank below the two ends. The order of steps 20 and 30, both
    // collinear, is left unchecked.
    EXPECT_EQ(r[3], 3);
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[4], 5);
}

TEST(KitHistoryOps, FilterAveragesWithThePreviousStepOverTheWholeBlock)
{
    ReportCapture cap;
    History hi;
    Curve(hi.h, {0, 1, 2}, {1, 3, 5});
    vis_HistoryFilter(hi.h, 0);
    const int one = 1;
    std::vector<double> got;
    for (int s = 1; s <= 3; s++)
    {
        double v = 0;
        vis_HistoryDatadv(hi.h, 10 * s, 1, &one, &v);
        got.push_back(v);
    }
    // Each step is averaged with the unsmoothed value before it: (1 + 3) / 2 = 2 and (3 + 5) / 2 =
    // 4. Using the smoothed 2 would give 3.5 for the last step. The first step has no predecessor
    // and stays 1.
    EXPECT_EQ(got, (std::vector<double>{1, 2, 4}));
    vis_HistoryFilter(hi.h, 1);
    EXPECT_EQ(cap.reports().back().text, "filter= 1");

    // 20 values per point: every one of them is smoothed
    History wide;
    vis_HistoryDef(wide.h, 2, 1, SYS_NODE, 0, 30);
    vis_HistoryPre(wide.h, 4);
    std::vector<double> a(20), b(20);
    for (int i = 0; i < 20; i++)
    {
        a[(size_t)i] = i;
        b[(size_t)i] = 3 * i;
    }
    vis_HistorySetDatadv(wide.h, 1, 1, a.data());
    vis_HistorySetDatadv(wide.h, 2, 1, b.data());
    // Value i goes from i to 3i, so the second step becomes (i + 3i) / 2 = 2i. A filter that
    // stopped early would leave 3i in the tail.
    vis_HistoryFilter(wide.h, 0);
    std::vector<double> out(20);
    vis_HistoryDatadv(wide.h, 2, 1, &one, out.data());
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(out[(size_t)i], 2.0 * i) << i;
}

TEST(KitHistoryOps, ExtentAndCopy)
{
    ReportCapture cap;
    History hi;
    Curve(hi.h, {0, 1, 2}, {1, -3, 5});
    vis_HistorySetIndepName(hi.h, "Time");
    float mm[2] = {0, 0};
    // Fills the minimum and then the maximum over all steps, here -3 from step 20 and 5 from step
    // 30.
    vis_HistoryExtent(hi.h, mm);
    EXPECT_EQ(mm[0], -3.f);
    EXPECT_EQ(mm[1], 5.f);

    // Copying a history onto itself must leave it whole; clearing the target first would lose the
    // three steps.
    vis_HistoryCopy(hi.h, hi.h);
    int n = 0;
    vis_HistoryGetNumStep(hi.h, &n);
    EXPECT_EQ(n, 3);

    History cp;
    // Set before the copy to show that the target keeps its own precision while taking steps,
    // values and the name.
    vis_HistoryPre(cp.h, 4);
    vis_HistoryCopy(cp.h, hi.h);
    EXPECT_TRUE(cap.reports().empty());
    const int one = 1;
    double v = 0, t = 0;
    vis_HistoryDatadv(cp.h, 20, 1, &one, &v);
    vis_HistoryIndepdv(cp.h, 30, &t);
    EXPECT_EQ(v, -3.0);
    EXPECT_EQ(t, 2.0);
    char name[81];
    vis_HistoryGetIndepName(cp.h, name);
    EXPECT_STREQ(name, "Time");
    int pre = 0;
    vis_HistoryGetPre(cp.h, &pre);
    EXPECT_EQ(pre, 4);

    History empty, dst;
    vis_HistoryDef(empty.h, 4, 2, SYS_ELEM, 0, SYS_TENSOR);
    // Without data the definition is still carried over, and the maximum value count stays 0
    // because no entity is registered.
    vis_HistoryCopy(dst.h, empty.h);
    int numstp, nument, parent, child, datatype;
    vis_HistoryInq(dst.h, &numstp, &nument, &parent, &child, &datatype);
    EXPECT_EQ(numstp, 4);
    EXPECT_EQ(parent, SYS_ELEM);
    EXPECT_EQ(datatype, SYS_TENSOR);
    int num, mc, ms;
    vis_HistoryDataMax(dst.h, &num, &mc, &ms);
    EXPECT_EQ(num, 0);
}

TEST(KitHistoryOps, ListingByEntityAndByStep)
{
    corvex_test::TempFolder tmp("histlist");
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 2, 1, SYS_NODE, 0, SYS_VECTOR);
    const float a[3] = {1, 2, 3}, b[3] = {-1, 0.5f, 0};
    vis_HistorySetIndep(hi.h, 1, 0.f);
    vis_HistorySetIndep(hi.h, 2, 0.25f);
    vis_HistorySetData(hi.h, 1, 7, a);
    vis_HistorySetData(hi.h, 2, 7, b);
    const std::string path = tmp.Path("list.txt");
    vis_HistoryList(hi.h, -6, nullptr, path.c_str());
    EXPECT_EQ(ReadAll(path), "Node History Listing\n"
                             " Node Id        7, Index        7\n"
                             "    Step         Time            x            y            z\n"
                             "       1  0.00000e+00  1.00000e+00  2.00000e+00  3.00000e+00\n"
                             "       2  2.50000e-01 -1.00000e+00  5.00000e-01  0.00000e+00\n");
    // Parameter 2 switches from one table per entity to one per step. Parameter 1 sets the column
    // width: at 10, values print as 1.00e+00 instead of 1.00000e+00.
    vis_HistorySetParami(hi.h, 2, 1);
    vis_HistorySetParami(hi.h, 1, 10);
    const std::string byStep = tmp.Path("bystep.txt");
    vis_HistoryList(hi.h, -6, nullptr, byStep.c_str());
    const std::string want = "Node History Listing\n"
                             "step:        1, time:  0.00e+00\n"
                             " Node Id         x         y         z\n"
                             "       7  1.00e+00  2.00e+00  3.00e+00\n"
                             "step:        2, time:  2.50e-01\n";
    // Compares up to the heading of step 2; the table under that heading is not checked.
    EXPECT_EQ(ReadAll(byStep).substr(0, want.size()), want);

    const std::string none = tmp.Path("none.txt");
    // Type -5 is accepted but writes no text, whereas -4 below is refused as an unknown type.
    vis_HistoryList(hi.h, -5, nullptr, none.c_str());
    EXPECT_TRUE(cap.reports().empty());
    EXPECT_TRUE(ReadAll(none).empty());
    vis_HistoryList(hi.h, -4, nullptr, none.c_str());
    EXPECT_EQ(cap.reports().back().text, "type= -4");
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_ENUM);
}

TEST(KitHistoryOps, ElementNodeListingByEntity)
{
    corvex_test::TempFolder tmp("histlist");
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 3, 1);
    for (int i = 0; i < 3; i++)
    {
        const double x[3] = {(double)i, (double)(i % 2), 0};
        vis_ConnectSetCoordsdv(c, i + 1, x);
    }
    const int ix[3] = {1, 2, 3};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, ix);
    // The listing heads the element with this user id, 501, and gives the index 1 beside it.
    vis_ConnectSetElemAssoc(c, 10, 1, 501);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    History hi;
    vis_HistorySetObject(hi.h, VIS_GRIDFUN, gf);
    vis_HistoryDef(hi.h, 1, 1, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    const float v[3] = {1, 2, 3};
    vis_HistorySetData(hi.h, 1, 1, v);
    const std::string path = tmp.Path("en.txt");
    vis_HistoryList(hi.h, -6, nullptr, path.c_str());
    EXPECT_EQ(ReadAll(path), "Elem Node History Listing\n"
                             " Elem Id      501, Index=        1\n"
                             "    Step         Time  No            s\n"
                             "       1  0.00000e+00   1  1.00000e+00\n"
                             "                        2  2.00000e+00\n"
                             "                        3  3.00000e+00\n");

    // two sections, by step: each section's node lines under its layer label
    History two;
    vis_HistorySetObject(two.h, VIS_GRIDFUN, gf);
    vis_HistoryDef(two.h, 1, 1, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    // Sections and positions are set before the data because they decide its size: two sections of
    // three nodes take six values, the first three for Bot and the last three for Top.
    vis_HistorySetDataSect(two.h, 1, 2);
    vis_HistorySetDataLayPos(two.h, 1, 2);
    const float w[6] = {1, 2, 3, 4, 5, 6};
    vis_HistorySetData(two.h, 1, 1, w);
    // Selector 0 takes both sections into the listing.
    vis_HistorySetSection(two.h, 0);
    vis_HistorySetParami(two.h, 2, 1);
    const std::string bystep = tmp.Path("en2.txt");
    vis_HistoryList(two.h, -6, nullptr, bystep.c_str());
    EXPECT_EQ(ReadAll(bystep), "Elem Node History Listing\n"
                               "step:        1, time:  0.00000e+00\n"
                               " Elem Id  No            s\n"
                               "     501\n"
                               "  Bot  1   1  1.00000e+00\n"
                               "           2  2.00000e+00\n"
                               "           3  3.00000e+00\n"
                               "  Top  1   1  4.00000e+00\n"
                               "           2  5.00000e+00\n"
                               "           3  6.00000e+00\n");
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

TEST(KitHistoryOps, PrintOfAnUnfilledHistory)
{
    kittest::ErrorFileCapture out;
    History hi;
    vis_HistoryPrint(hi.h);
    const std::string text = out.text();
    EXPECT_EQ(text.substr(0, 19), "\n History Object:\n ");
    // The tail is 22 characters long, the length of the expected text; an undefined history must
    // end there.
    EXPECT_EQ(text.substr(text.size() - 22), "history data\n no data\n");

    History cx;
    vis_HistoryDef(cx.h, 1, 1, SYS_NODE, 0, SYS_SCALAR);
    vis_HistorySetComplexMode(cx.h, 5);
    const float v[2] = {2, -1};
    vis_HistorySetData(cx.h, 3, 4, v);
    vis_HistoryPrint(cx.h);
    // The independent value was never set and prints as zero. The rank is 1, the number of steps,
    // as no sampling was done. The imaginary part follows the real one, marked (i).
    EXPECT_NE(out.text().find("step: 3, indep= 0.000000e+00, rank= 1\n4 2.000000e+00 "
                              "-1.000000e+00(i)\n"),
              std::string::npos)
        << out.text();
}
// A listing cut by a full disk is reported as a file error.
TEST(KitHistoryOps, AListingTheDiskCannotHoldIsAFileError)
{
    corvex_test::TempFolder tmp("histlistfull");
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 2, 1, SYS_NODE, 0, SYS_VECTOR);
    const float a[3] = {1, 2, 3};
    vis_HistorySetIndep(hi.h, 1, 0.f);
    vis_HistorySetData(hi.h, 1, 7, a);
    const std::string path = tmp.Path("list.txt");
    {
        // The heading and the entity line need 55 characters, so a limit of 40 cuts the listing in
        // its second line. The inner scope ends the limit before the checks run.
        corvex_test::FileSizeLimit limit(40);
        vis_HistoryList(hi.h, -6, nullptr, path.c_str());
    }
    // Stops the test when nothing was reported, since back() on an empty list is undefined.
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().code, SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "pathname= " + path);
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_FILE);
}

} // namespace test_history_ops
