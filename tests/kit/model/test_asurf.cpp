/*
 * Exercises the analytic surface object, whose type, chosen by vis_ASurfDef, decides which setters
 * and getters it accepts. Each test defines a type, stores data, then reads it back or checks the
 * text and code of the latest captured report. A refused call is expected to leave stored values
 * and counts as they were. The same object is redefined several times within a test, so the order
 * of the calls matters.
 */
#include "kit/kit_test_util.h"
#include "vis_asurf.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_asurf
{
using kittest::ReportCapture;

TEST(ASurf, PointsAndSegmentsInRisingOrder)
{
    ReportCapture rc;
    vis_ASurf* s = vis_ASurfBegin();
    double x[3] = {1, 2, 3};
    vis_ASurfSetPointdv(s, 1, x);
    EXPECT_EQ(rc.reports().back().text, "Invalid type");
    // A point is accepted only once a type is defined, as the refusal just before shows. Ids then
    // start at 1: id 2 is turned down while the object is empty, and the count stays 0.
    vis_ASurfDef(s, 1);
    vis_ASurfSetPointdv(s, 2, x);
    EXPECT_EQ(rc.reports().back().text, "id= 2 not in strict ascending order");
    int n = -1;
    vis_ASurfGetNumPoint(s, &n);
    EXPECT_EQ(n, 0);
    vis_ASurfSetPointdv(s, 1, x);
    vis_ASurfSetPointdv(s, 2, x);
    vis_ASurfSetPointdv(s, 3, x);
    int ix[3] = {1, 2, 3};
    vis_ASurfSegSegment(s, 1, 4, ix);
    EXPECT_EQ(rc.reports().back().text, "type= 4");
    // Type 2 takes three point ids here, so got[2] reads back the last of them, 3.
    vis_ASurfSegSegment(s, 1, 2, ix);
    int st = 0, got[3] = {};
    vis_ASurfGetSegment(s, 1, &st, got);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(got[2], 3);
    vis_ASurfGetSegment(s, 2, &st, got);
    EXPECT_EQ(rc.reports().back().text, "id= 2 not defined");
    float p[3];
    vis_ASurfGetPoint(s, 3, p);
    EXPECT_EQ(p[2], 3.0f);
    vis_ASurfEnd(s);
}

TEST(ASurf, ThreePointAndSizeChecksKeepThePreviousValues)
{
    ReportCapture rc;
    vis_ASurf* s = vis_ASurfBegin();
    vis_ASurfDef(s, 4);
    // With cl the edges are (1, 0, 0) and (2, 0, 0), whose cross product is zero, so they span no
    // plane. Coinciding points would give zero too, but they have messages of their own.
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, cl[3] = {2, 0, 0};
    vis_ASurfSetPlanedv(s, a, b, c, 2.0, 3.0);
    vis_ASurfSetPlanedv(s, a, b, cl, 5.0, 6.0);
    EXPECT_EQ(rc.reports().back().text, "a-b is parallel to a-c");
    EXPECT_EQ(rc.reports().back().code, SYS_ERROR_VALUE);
    vis_ASurfSetPlanedv(s, a, a, c, 5.0, 6.0);
    EXPECT_EQ(rc.reports().back().text, "a = b");
    vis_ASurfSetPlanedv(s, a, b, a, 5.0, 6.0);
    EXPECT_EQ(rc.reports().back().text, "a = c");
    double ga[3], gb[3], gc[3], l = 0, w = 0;
    // Three refused calls carried the sizes 5 and 6; reading 2 and 3 with the first c shows that
    // none of them stored anything.
    vis_ASurfGetPlanedv(s, ga, gb, gc, &l, &w);
    EXPECT_EQ(gc[1], 1.0);
    EXPECT_EQ(l, 2.0);
    EXPECT_EQ(w, 3.0);
    double r = 0, h = 0;
    vis_ASurfGetCylinderdv(s, ga, gb, gc, &r, &h);
    EXPECT_EQ(rc.reports().back().text, "type not CYLINDER");
    vis_ASurfDef(s, 7);
    vis_ASurfSetCylinderdv(s, a, b, c, 0.0, 1.0);
    EXPECT_EQ(rc.reports().back().text, "radius= 0.000000e+00");
    vis_ASurfDef(s, 8);
    vis_ASurfSetConedv(s, a, b, c, 1.0, -1.0, 1.0);
    EXPECT_EQ(rc.reports().back().text, "r1= 1.000000e+00, r2= -1.000000e+00");
    vis_ASurfSetConedv(s, a, b, c, 1.0, 2.0, 4.0);
    double r1 = 0, r2 = 0;
    vis_ASurfGetConedv(s, ga, gb, gc, &r1, &r2, &h);
    EXPECT_EQ(r2, 2.0);
    EXPECT_EQ(h, 4.0);
    // Type 10 is accepted in the NURBS test, so 11 is the first number past the range.
    vis_ASurfDef(s, 11);
    EXPECT_EQ(rc.reports().back().text, "type= 11");
    vis_ASurfEnd(s);
}

TEST(ASurf, NurbsOffsetsOrdersAndTrims)
{
    vis_ASurf* s = vis_ASurfBegin();
    vis_ASurfDef(s, 10);
    std::vector<int> ix(20);
    for (int i = 0; i < 20; i++)
        ix[i] = i + 1;
    // The surface has 4 by 5 points, hence 20 weights, and (4 + 3) + (5 + 2) = 14 knots. The line
    // below has 4 points of order 4, hence 4 weights and 4 + 4 = 8 knots.
    std::vector<double> w(20, 1.0), k(14, 0.5);
    int trims[1] = {7};
    vis_ASurfSetNURBSdv(s, 1, ASURF_NURBS_SURF, 4, 3, 5, 2, ix.data(), w.data(), k.data(), 1, trims);
    std::vector<double> w2(4, 2.0), k2(8, 0.25);
    vis_ASurfSetNURBSdv(s, 2, ASURF_NURBS_LINE, 4, 4, 0, 0, ix.data(), w2.data(), k2.data(), 0, NULL);
    // Weights and knots of all entries sit end to end, so the second entry starts where the first
    // one's 20 weights and 14 knots stop.
    EXPECT_EQ(s->ents[1].woff, 20);
    EXPECT_EQ(s->ents[1].koff, 14);
    int m = 0;
    vis_ASurfGetNURBSMaxOrder(s, &m);
    EXPECT_EQ(m, 4);
    int trim[2] = {3, 4};
    vis_ASurfSetNURBSTrim(s, 7, 2, trim);
    int kind, nptu, nordu, nptv, nordv, ntrim;
    std::vector<int> gix(20);
    std::vector<float> gw(20), gk(14);
    int gt[1];
    vis_ASurfGetNURBS(s, 2, &kind, &nptu, &nordu, &nptv, &nordv, gix.data(), gw.data(), gk.data(), &ntrim, gt);
    EXPECT_EQ(kind, ASURF_NURBS_LINE);
    // The last weight and last knot of the line. Reading from the start of the shared arrays would
    // give the surface's 1.0 and 0.5 instead.
    EXPECT_EQ(gw[3], 2.0f);
    EXPECT_EQ(gk[7], 0.25f);
    int tn = 0;
    vis_ASurfGetNURBSTrimNum(s, 7, &tn);
    EXPECT_EQ(tn, 2);
    vis_ASurfGetNumTrim(s, &tn);
    EXPECT_EQ(tn, 1);
    ReportCapture rc;
    // The double precision getter reports under the name without the dv ending.
    vis_ASurfGetNURBSdv(s, 3, &kind, &nptu, &nordu, &nptv, &nordv, gix.data(), NULL, NULL, &ntrim, gt);
    EXPECT_EQ(rc.reports().back().name, "vis_ASurfGetNURBS");
    EXPECT_EQ(rc.reports().back().text, "id= 3");
    vis_ASurfSetNURBSdv(s, 3, ASURF_NURBS_LINE, -4, 2, 0, 0, ix.data(), w.data(), k.data(), 0, NULL);
    EXPECT_EQ(rc.reports().back().code, SYS_ERROR_VALUE);
    vis_ASurfGetNumNURBS(s, &tn);
    EXPECT_EQ(tn, 2);
    vis_ASurfEnd(s);
}

TEST(ASurf, PrintAndRedefine)
{
    kittest::ErrorFileCapture out;
    vis_ASurf* s = vis_ASurfBegin();
    vis_ASurfDef(s, 6);
    vis_ASurfSetName(s, "ball");
    double c[3] = {1, 2, 3};
    vis_ASurfSetSpheredv(s, c, 0.5);
    vis_ASurfPrint(s);
    EXPECT_EQ(out.text(), "\n ASurf Object:\n type    = 6\n name     = ball\n c = 1.000000e+00, 2.000000e+00, "
                          "3.000000e+00\n r = 5.000000e-01\n");
    // Redefining drops the name along with the sphere's data, so the next print shows NULL in
    // place of "ball".
    vis_ASurfDef(s, 9);
    int ix[4] = {1, 2, 3, 4};
    vis_ASurfSetFacet(s, 1, ASURF_FACET_QUAD, ix);
    vis_ASurfPrint(s);
    std::string t = out.text();
    EXPECT_NE(t.find(" name     = NULL\n numpts:    0\n numfacets: 1\n id: 1, type: ASURF_FACET_QUAD\n  ix:\n"
                     "        1        2        3        4\n"),
              std::string::npos)
        << t;
    vis_ASurfEnd(s);
}
} // namespace test_asurf
