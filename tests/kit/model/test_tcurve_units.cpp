/*
 * Checks piecewise linear curves and unit conversions against values worked out by hand. A curve
 * is given its points, either whole or one component at a time, and is then evaluated, queried by
 * 1-based point number or merged with others. A units object holds a base code and a conversion
 * code per quantity, from which a compute step derives the factors. In both, a refused call leaves
 * the earlier settings in place, and the error code it sets is cleared by reading it.
 */
#include "kit/kit_test_util.h"
#include "vis_tcurve.h"
#include "vis_units.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_tcurve_units
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// The line f = 10 t over 0 to 10, with one value per point. The caller ends the curve.
vis_TCurve* ramp()
{
    vis_TCurve* c = vis_TCurveBegin();
    const double t[2] = {0.0, 10.0}, f[2] = {0.0, 100.0};
    vis_TCurveSetPWLineardv(c, 2, t, f);
    return c;
}

// Takes curves with one value per point only, since a curve with more would write past y. The -999
// remains if the evaluation is refused.
double at(vis_TCurve* c, double x)
{
    double y = -999.0;
    vis_TCurveEvaldv(c, 1, &x, &y);
    return y;
}

TEST(KitTCurve, EvaluationTable)
{
    struct Case
    {
        const char* what;
        int extrap;
        double offset, divisor, scale, shift;
        double x, y;
    } cases[] = {
        {"interpolation", 1, 0, 1, 1, 0, 5, 50},
        {"extrapolation above", 1, 0, 1, 1, 0, 15, 150},
        {"extrapolation below", 1, 0, 1, 1, 0, -5, -50},
        {"held above", 0, 0, 1, 1, 0, 15, 100},
        {"held below", 0, 0, 1, 1, 0, -5, 0},
        {"offset and divisor", 1, 2, 2, 1, 0, 12, 50},
        {"scale and shift", 1, 2, 2, 2, 10, 12, 80},
    };
    // The abscissa is first mapped as (x - offset) / divisor and the curve value then as scale *
    // (f - shift). In the last case (12 - 2) / 2 = 5 gives f = 50, and 2 * (50 - 10) = 80.
    // Parameter 2 chooses between extending the end segments and holding the end values.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        vis_TCurve* c = ramp();
        vis_TCurveSetParami(c, 2, k.extrap);
        vis_TCurveSetFactord(c, 4, k.offset);
        vis_TCurveSetFactord(c, 3, k.divisor);
        vis_TCurveSetFactord(c, 1, k.scale);
        vis_TCurveSetFactord(c, 2, k.shift);
        EXPECT_DOUBLE_EQ(at(c, k.x), k.y);
        // The float entry point has to give the same result as the double one.
        float xf = (float)k.x, yf = 0;
        vis_TCurveEval(c, 1, &xf, &yf);
        EXPECT_FLOAT_EQ(yf, (float)k.y);
        EXPECT_EQ(vis_TCurveError(c), 0);
        vis_TCurveEnd(c);
    }
}

TEST(KitTCurve, UnsortedInputOnePointAndJumps)
{
    vis_TCurve* c = vis_TCurveBegin();
    vis_TCurveDef(c, 0, 2);
    // Points may come in any order and are sorted by abscissa. Both values of a point move with
    // it: 1 carries 10 and 100, 3 carries 30 and 300.
    const double t[3] = {3, 1, 2}, f[6] = {30, 300, 10, 100, 20, 200};
    vis_TCurveSetPWLineardv(c, 3, t, f);
    const int pts[3] = {1, 2, 3};
    double back[3], dep[6];
    vis_TCurveIndepdv(c, 3, pts, back);
    vis_TCurveDepdv(c, 3, pts, dep);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(dep[0], 10);
    EXPECT_EQ(dep[5], 300);
    vis_TCurveEnd(c);

    // One point gives no slope to extend, so the curve is constant on both sides of it.
    vis_TCurve* one = vis_TCurveBegin();
    const double t1 = 4.0, f1 = 7.0;
    vis_TCurveSetPWLineardv(one, 1, &t1, &f1);
    EXPECT_EQ(at(one, -100), 7.0);
    EXPECT_EQ(at(one, 100), 7.0);
    vis_TCurveEnd(one);

    // a jump: equal abscissae keep the first value of the segment
    vis_TCurve* jump = vis_TCurveBegin();
    const double tj[3] = {0, 1, 1}, fj[3] = {0, 1, 5};
    vis_TCurveSetPWLineardv(jump, 3, tj, fj);
    EXPECT_EQ(at(jump, 0.5), 0.5);
    EXPECT_EQ(at(jump, 1.0), 1.0);
    vis_TCurveEnd(jump);
}

TEST(KitTCurve, RefusalsKeepTheCurve)
{
    ReportCapture cap;
    vis_TCurve* c = ramp();
    // A divisor of zero is refused, and the curve keeps its divisor of 1.
    vis_TCurveSetFactord(c, 3, 0.0);
    EXPECT_EQ(vis_TCurveError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "type= 3");
    double d = 0;
    vis_TCurveGetFactord(c, 3, &d);
    EXPECT_EQ(d, 1.0);
    vis_TCurveSetFactord(c, 5, 1.0);
    EXPECT_EQ(cap.reports().back().text, "type= 5");
    EXPECT_EQ(vis_TCurveError(c), SYS_ERROR_ENUM);

    // point queries report without keeping the code
    const int bad[2] = {1, 0};
    float t[2] = {-1, -1};
    // The valid point 1 is still answered with its abscissa 0; only the second number, 0, is
    // reported, as point numbers start at 1.
    vis_TCurveIndep(c, 2, bad, t);
    EXPECT_EQ(cap.reports().back().text, "pts[1]= 0");
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(vis_TCurveError(c), 0);

    vis_TCurveDef(c, 3, 1);
    EXPECT_EQ(cap.reports().back().text, "type= 3");
    vis_TCurveDef(c, 1, 0);
    EXPECT_EQ(cap.reports().back().text, "nval= 0");
    // Neither refused definition changed the type or the number of values per point.
    int type = -1, nval = -1;
    vis_TCurveInq(c, &type, &nval);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(nval, 1);
    vis_TCurveEnd(c);
}

// Curves without points, and components past the points their abscissae
// made, are refused instead of read.
TEST(KitTCurve, NoPointsAndComponentsBeyondThePointsAreRefused)
{
    ReportCapture cap;
    vis_TCurve* c = vis_TCurveBegin();
    double x = 1.0, y = -3.0;
    vis_TCurveEvaldv(c, 1, &x, &y);
    EXPECT_EQ(vis_TCurveError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "npts= 0");
    // With no points there is nothing to evaluate, and the output keeps what the caller put there.
    EXPECT_EQ(y, -3.0);
    float xf = 1.0f, yf = -3.0f;
    vis_TCurveEval(c, 1, &xf, &yf);
    EXPECT_EQ(yf, -3.0f);

    vis_TCurveDef(c, 0, 2);
    const float abscissae[2] = {0.0f, 1.0f};
    // Component 0 stands for the abscissae, and setting it fixes the number of points at two. It
    // has to come first, because the other components are checked against that number.
    vis_TCurveSetCompPWLinear(c, 2, 0, abscissae);
    const float comp[4] = {1, 2, 3, 4};
    // Four values for two points are refused as a whole instead of growing the curve.
    vis_TCurveSetCompPWLinear(c, 4, 2, comp);
    EXPECT_EQ(vis_TCurveError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "npts= 4");
    vis_TCurveSetCompPWLinear(c, 2, 2, comp);
    vis_TCurveSetCompPWLinear(c, 2, 3, comp);
    EXPECT_EQ(cap.reports().back().text, "ival= 3");
    double both[2];
    x = 0.5;
    vis_TCurveEvaldv(c, 1, &x, both);
    // Component 1 was never set and reads as zero; component 2 runs from 1 to 2 and gives 1.5
    // halfway.
    EXPECT_EQ(both[0], 0.0);
    EXPECT_EQ(both[1], 1.5);
    vis_TCurveEnd(c);
}

TEST(KitTCurve, MergeGathersTheAbscissae)
{
    vis_TCurve* a = vis_TCurveBegin();
    vis_TCurve* b = vis_TCurveBegin();
    const double ta[2] = {0, 1}, fa[2] = {0, 10};
    const double tb[2] = {0.5, 1}, fb[2] = {5, 6};
    vis_TCurveSetPWLineardv(a, 2, ta, fa);
    vis_TCurveSetPWLineardv(b, 2, tb, fb);
    vis_TCurve* m = vis_TCurveBegin();
    // The target needs one value per point for each component of its sources, here one from a and
    // one from b.
    vis_TCurveDef(m, 0, 2);
    vis_TCurve* both[2] = {a, b};
    vis_TCurveMerge(m, 2, both);
    EXPECT_EQ(vis_TCurveError(m), 0);
    int n = 0;
    vis_TCurveNum(m, &n);
    // The union of {0, 1} and {0.5, 1} is {0, 0.5, 1}: the shared abscissa counts once.
    ASSERT_EQ(n, 3);
    const int pts[3] = {1, 2, 3};
    double t[3], f[6];
    vis_TCurveIndepdv(m, 3, pts, t);
    vis_TCurveDepdv(m, 3, pts, f);
    EXPECT_EQ(t[1], 0.5);
    EXPECT_DOUBLE_EQ(f[0], 0.0);
    // Values are stored point by point, a before b. The slope of b is (6 - 5) / 0.5 = 2, so at 0
    // it gives 5 - 2 * 0.5 = 4.
    EXPECT_DOUBLE_EQ(f[1], 4.0); // b extrapolated back to 0
    EXPECT_DOUBLE_EQ(f[2], 5.0);
    EXPECT_DOUBLE_EQ(f[5], 6.0);

    // a sloped two-component curve whose first point repeats its first value
    // is no constant: both of its abscissae count
    vis_TCurve* s = vis_TCurveBegin();
    vis_TCurveDef(s, 0, 2);
    const double ts[2] = {0, 2}, fs[4] = {3, 3, 3, 9};
    vis_TCurveSetPWLineardv(s, 2, ts, fs);
    vis_TCurve* m2 = vis_TCurveBegin();
    vis_TCurveDef(m2, 0, 3);
    vis_TCurve* pair[2] = {s, b};
    vis_TCurveMerge(m2, 2, pair);
    vis_TCurveNum(m2, &n);
    EXPECT_EQ(n, 4); // 0, 0.5, 1, 2
    double x = 2.0, y[3];
    vis_TCurveEvaldv(m2, 1, &x, y);
    // The sources fill the components in order, so index 1 is the second component of s, which
    // ends at 9.
    EXPECT_DOUBLE_EQ(y[1], 9.0);
    // a truly constant two-point curve gives only its first abscissa
    vis_TCurve* k = vis_TCurveBegin();
    vis_TCurveDef(k, 0, 2);
    const double fk[4] = {3, 4, 3, 4};
    vis_TCurveSetPWLineardv(k, 2, ts, fk);
    vis_TCurve* only[1] = {k};
    // The target s already has points of its own; the merge replaces them, leaving the one
    // abscissa taken from k.
    vis_TCurveMerge(s, 1, only);
    vis_TCurveNum(s, &n);
    EXPECT_EQ(n, 1);

    ReportCapture cap;
    // One source was enough for k with its two components, but a alone brings one value where m
    // needs two.
    vis_TCurveMerge(m, 1, both);
    EXPECT_EQ(cap.reports().back().text, "num= 1");
    // Merging takes no ownership: sources and targets are each ended here.
    for (vis_TCurve* c : {a, b, m, s, m2, k})
        vis_TCurveEnd(c);
}

TEST(KitTCurve, Print)
{
    ErrorFileCapture out;
    vis_TCurve* c = ramp();
    vis_TCurveSetId(c, 4);
    vis_TCurvePrint(c);
    EXPECT_NE(out.text().find(" tid     = 4\n name     = NULL\nt[0]= 0.000000e+00, f= 0.000000e+00\n"
                              "t[1]= 1.000000e+01, f= 1.000000e+02\n"),
              std::string::npos)
        << out.text();
    vis_TCurveEnd(c);
}

TEST(KitUnits, SIStartAndConversions)
{
    vis_Units* u = vis_UnitsBegin();
    int code = 0;
    double f = 0;
    // Number 5 is left out because it is not a quantity with a base code; it names the temperature
    // offset, read further down.
    const int quantities[6] = {1, 2, 3, 4, 6, 7};
    const int si[6] = {1, 101, 201, 301, 401, 501};
    for (int i = 0; i < 6; i++)
    {
        vis_UnitsGetBase(u, quantities[i], &code);
        EXPECT_EQ(code, si[i]);
        vis_UnitsGetFactor(u, quantities[i], &f);
        EXPECT_EQ(f, 1.0);
    }
    vis_UnitsSetBase(u, 1, 3);
    vis_UnitsSetConv(u, 1, 1);
    vis_UnitsSetBase(u, 4, 304);
    vis_UnitsSetConv(u, 4, 302);
    vis_UnitsSetBase(u, 6, 402);
    vis_UnitsSetConv(u, 6, 401);
    // Setting codes alone is not the whole conversion: the factors are derived here, after all
    // base and conversion codes are in place.
    vis_UnitsCompute(u);
    vis_UnitsGetFactor(u, 1, &f);
    EXPECT_DOUBLE_EQ(f, 0.001);
    double fac = 0, off = 0;
    vis_UnitsGetFactor(u, 4, &fac);
    vis_UnitsGetFactor(u, 5, &off);
    // The offset is added before the factor is applied: (212 - 32) * 5 / 9 = 100.
    EXPECT_DOUBLE_EQ(fac, 5.0 / 9.0);
    EXPECT_NEAR(off, -32.0, 1e-12);
    EXPECT_NEAR((212.0 + off) * fac, 100.0, 1e-12);
    vis_UnitsGetFactor(u, 6, &f);
    EXPECT_DOUBLE_EQ(f, M_PI / 180.0);
    vis_UnitsGetSIFactor(u, 5, 302, &f);
    EXPECT_EQ(f, 273.15);
    vis_UnitsSetBase(u, 2, 103);
    // This factor leads from the base unit to SI and depends on the base code just set, so no new
    // compute step is made.
    vis_UnitsGetBaseSIFactor(u, 2, &f);
    EXPECT_EQ(f, 0.45359237);
    char name[16];
    vis_UnitsGetName(u, 2, 106, name);
    EXPECT_STREQ(name, "Blob");
    vis_Units* copy = vis_UnitsBegin();
    vis_UnitsCopy(copy, u);
    vis_UnitsGetConv(copy, 4, &code);
    EXPECT_EQ(code, 302);
    vis_UnitsEnd(copy);
    vis_UnitsEnd(u);
}

TEST(KitUnits, RefusedCodesChangeNothing)
{
    ReportCapture cap;
    vis_Units* u = vis_UnitsBegin();
    struct Case
    {
        int type, code;
        // Each code is refused for its own quantity: 101, for instance, is a valid mass code but
        // no length code.
        const char* text;
    } cases[] = {{3, 202, "value= 202"}, {5, 301, "type= 5"}, {1, 0, "value= 0"}, {1, 101, "value= 101"},
                 {6, 403, "value= 403"}};
    for (const Case& c : cases)
    {
        vis_UnitsSetBase(u, c.type, c.code);
        // Reading the error here also clears it, so each round sees only its own refusal.
        EXPECT_EQ(vis_UnitsError(u), SYS_ERROR_ENUM);
        EXPECT_EQ(cap.reports().back().text, c.text);
    }
    int code = 0;
    vis_UnitsGetBase(u, 3, &code);
    // The refused 202 left the time unit at its starting code.
    EXPECT_EQ(code, 201);
    ErrorFileCapture out;
    vis_UnitsPrint(u);
    EXPECT_NE(out.text().find(" deftime    = 201, Second\n"), std::string::npos) << out.text();
    // The block of base units ends with an empty line, after which the block of conversion units
    // begins.
    EXPECT_NE(out.text().find(" defcharge  = 501, Coulomb\n\n setlength  = 1, Meter\n"), std::string::npos);
    vis_UnitsEnd(u);
}
} // namespace test_tcurve_units
