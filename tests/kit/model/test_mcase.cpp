/*
 * Exercises the constraint table through its calls: constraints are set under an index as
 * equations or ties, then read back through the count, type and maxima queries. Refused input is
 * checked by the text of the latest captured report, so the capture has to exist before the calls
 * that fail. The second test copies one table into another and compares the printed form of the
 * source. Both tests end the tables they begin.
 */
#include "kit/kit_test_util.h"
#include "vis_mcase.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>

namespace test_mcase
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

void maxima(vis_MCase* m, int* a, int* b, int* c)
{
    vis_MCaseMax(m, a, b, c);
}

TEST(KitMCase, EquationsTiesAndMaxima)
{
    ReportCapture cap;
    vis_MCase* m = vis_MCaseBegin();
    const int ix[2] = {10, 11}, ig[2] = {1, 1};
    const double c[2] = {1.0, -1.0};
    vis_MCaseSetMPCdv(m, 3, 2, ix, ig, c, 0.0);
    // The count starts at -1, so the 0 read for the undefined index 1 must have been written by
    // the call.
    int a, b, r, n = -1;
    maxima(m, &a, &b, &r);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(r, 0);
    vis_MCaseNum(m, 1, &n);
    EXPECT_EQ(n, 0);
    vis_MCaseNum(m, 3, &n);
    EXPECT_EQ(n, 2);

    // refused definitions leave constraint 3 alone
    const int badtag[2] = {1, 32};
    vis_MCaseSetMPCdv(m, 3, 2, ix, badtag, c, 0.0);
    EXPECT_EQ(cap.reports().back().text, "tag= 32");
    vis_MCaseSetMPCdv(m, 3, 0, ix, ig, c, 0.0);
    EXPECT_EQ(cap.reports().back().text, "nterms= 0");
    vis_MCaseSetCon(m, 3, 6, ix);
    EXPECT_EQ(cap.reports().back().text, "index= 3, type= 6");
    vis_MCaseNum(m, 3, &n);
    EXPECT_EQ(n, 2);

    // redefined as a tie
    const int tie[3] = {20, 21, 22};
    vis_MCaseSetCon(m, 3, 2, tie);
    // The four zeros show how far the call writes: type 2 takes two of the three nodes in tie, so
    // nodes[2] has to stay 0 and 22 must not appear.
    int type = 0, nodes[4] = {0, 0, 0, 0};
    vis_MCaseType(m, 3, &type);
    EXPECT_EQ(type, 2);
    vis_MCaseCon(m, 3, &type, &n, nodes);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(nodes[1], 21);
    EXPECT_EQ(nodes[2], 0);

    // the right-hand side counts once when it becomes non-zero
    vis_MCaseSetRHSdv(m, 5, 1.0);
    EXPECT_EQ(cap.reports().back().text, "index= 5");
    vis_MCaseSetRHSdv(m, 3, 5.0);
    // Going from 5.0 to 6.0 is a change between non-zero values, so the count of right-hand sides
    // stays at 1.
    vis_MCaseSetRHSdv(m, 3, 6.0);
    maxima(m, &a, &b, &r);
    EXPECT_EQ(r, 1);

    vis_MCaseDel(m, 3);
    int exist = 0;
    vis_MCaseExist(m, &exist);
    maxima(m, &a, &b, &r);
    EXPECT_EQ(exist, 1);
    // Deleting constraint 3 empties its type but does not lower the highest index, which is still
    // 3, and the table still counts as existing until it is cleared.
    EXPECT_EQ(a, 3);
    vis_MCaseType(m, 3, &type);
    EXPECT_EQ(type, 0);
    vis_MCaseClear(m);
    vis_MCaseExist(m, &exist);
    EXPECT_EQ(exist, 0);
    vis_MCaseNum(m, 0, &n);
    EXPECT_EQ(cap.reports().back().text, "index= 0");
    EXPECT_EQ(vis_MCaseError(m), SYS_ERROR_VALUE);
    vis_MCaseEnd(m);
}

TEST(KitMCase, AddRenumbersAfterTheTargetsHighest)
{
    ReportCapture cap;
    vis_MCase* src = vis_MCaseBegin();
    const int ix[3] = {1, 2, 3}, ig[3] = {1, 2, 3};
    const float c[3] = {1.0f, 2.0f, 3.0f};
    vis_MCaseSetMPC(src, 1, 3, ix, ig, c, 4.0f);
    vis_MCaseSetCon(src, 2, 5, ix);
    vis_MCase* dst = vis_MCaseBegin();
    vis_MCaseSetCon(dst, 5, 3, ix);
    vis_MCaseAdd(dst, src);
    // new numbers follow the source table's own order
    int t6 = 0, t7 = 0, n = 0, a, b, r;
    vis_MCaseType(dst, 6, &t6);
    vis_MCaseType(dst, 7, &t7);
    // A sum of 6 and a product of 5 hold only for the types 1 and 5, in either order, so the test
    // does not depend on which constraint became 6.
    EXPECT_EQ(t6 + t7, 6);
    EXPECT_EQ(t6 * t7, 5);
    int nix[3], nig[3];
    double nc[3], rhs = 0;
    vis_MCaseMPCdv(dst, t6 == 1 ? 6 : 7, &n, nix, nig, nc, &rhs);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(nig[2], 3);
    EXPECT_EQ(nc[1], 2.0);
    EXPECT_EQ(rhs, 4.0);
    vis_MCaseMax(dst, &a, &b, &r);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(r, 1);
    vis_MCaseAdd(dst, dst);
    EXPECT_EQ(cap.reports().back().text, "Cannot add to itself");
    EXPECT_EQ(vis_MCaseError(dst), SYS_ERROR_OPERATION);

    ErrorFileCapture out;
    vis_MCasePrint(src);
    EXPECT_NE(out.text().find("index= 1, nterms= 3, rhs= 4.000000\n term= 1, ix= 1, ig= 1, c= 1.000000\n"),
              std::string::npos)
        << out.text();
    EXPECT_NE(out.text().find("index= 2, type= 5, nterms= 2\n node= 1, ix= 1\n node= 2, ix= 2\n"),
              std::string::npos);
    vis_MCaseEnd(dst);
    vis_MCaseEnd(src);
}
} // namespace test_mcase
