// Derived plot curves: the evaluators through the computation the dialog
// uses, and the dialog adding its curve to the active plot.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGDerivedCurveDialog.h"
#include "NGDerivedCurveEvaluators.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJONumericArrays.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace test_derived_curve
{
// SetGrow lengthens the array when the index lies past its end; going up from 0 leaves no gaps.
XJFloatArray Floats(const std::vector<float>& v)
{
    XJFloatArray a;
    for (size_t i = 0; i < v.size(); ++i)
        a.SetGrow(int(i), v[i]);
    return a;
}

std::vector<float> Values(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Each test starts with a new project and one empty active plot, and puts its own curves there.
class DerivedCurve : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        // A fatal assertion or a skip in the base SetUp returns from that function only, so it
        // must be asked for here before commands run.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(Run("project new"), 256u) << Messages();
        ASSERT_EQ(Run("plot new P"), 256u) << Messages();
        plot = NGGetProject()->GetPlotManager()->GetActivePlot();
        ASSERT_NE(plot, nullptr);
    }
    // The x values are 0, 0.5, 1 and so on, one for each y, so curves made here differ in length
    // only by their y list. The plot makes the curve; tests check the pointer for null before they
    // use it.
    const NGPOCurve* Curve(const char* name, const std::vector<float>& y)
    {
        std::vector<float> x;
        for (size_t i = 0; i < y.size(); ++i)
            x.push_back(float(i) * 0.5f);
        return plot->AddDerivedCurve(XJString(name), Floats(x), Floats(y));
    }
    NGPOPlot* plot = nullptr;
};

// Each source points at the curve's own x and y arrays, so the curves must outlive the list
// returned.
std::vector<NGDerivedCurveSource> Sources(const std::vector<const NGPOCurve*>& curves)
{
    std::vector<NGDerivedCurveSource> out;
    for (const NGPOCurve* c : curves)
        out.push_back({c->GetName(), &c->GetXValues(), &c->GetYValues()});
    return out;
}

TEST_F(DerivedCurve, EvaluatorsCombineByPointIndex)
{
    const NGPOCurve* p = Curve("P", {1, 2, 3});
    const NGPOCurve* q = Curve("Q", {4, 5, 6});
    const NGPOCurve* r = Curve("R", {2, 0, -1});
    const NGPOCurve* neg1 = Curve("N1", {-3, -1, 0});
    const NGPOCurve* neg2 = Curve("N2", {-2, -5, 0});
    ASSERT_TRUE(p && q && r && neg1 && neg2);
    using Op = NGDerivedCurveOperator;
    const float inf = INFINITY;
    struct Case
    {
        const char* what;
        Op op;
        std::vector<const NGPOCurve*> left, right;
        std::vector<float> expected;
    };
    // Each list is summed before the two-list operators combine them: the first point of "P + Q -
    // R" is (1 + 4) - 2 = 3, and that of the product is 1 * (4 + 2) = 6. The negative curves would
    // show a maximum that starts from 0 instead of from a very low value.
    const std::vector<Case> cases = {
        {"sum", Op::kAdd, {p, q}, {}, {5, 7, 9}},
        {"average", Op::kAverage, {p, q}, {}, {2.5f, 3.5f, 4.5f}},
        {"minimum", Op::kMinimum, {neg1, neg2}, {}, {-3, -5, 0}},
        {"maximum", Op::kMaximum, {neg1, neg2}, {}, {-2, -1, 0}},
        {"P + Q - R", Op::kSubtract, {p, q}, {r}, {3, 7, 10}},
        {"product", Op::kMultiply, {p}, {q, r}, {6, 10, 15}},
        {"divide by zero gives inf", Op::kDivide, {p}, {r}, {0.5f, inf, -3}},
        {"a one-curve sum", Op::kAdd, {q}, {}, {4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        XJFloatArray x, y;
        XJString message("");
        ASSERT_TRUE(NGComputeDerivedCurve(c.op, Sources(c.left), Sources(c.right), x, y, &message))
            << c.what;
        EXPECT_EQ(Values(y), c.expected) << c.what;
        EXPECT_EQ(Values(x), (std::vector<float>{0, 0.5f, 1})) << c.what;
    }
}

// A range of points at once gives, bit for bit, what point after point
// gives: every operator, weights, values past one block of the two-list
// operators, NaN, infinities and both zeros among them.
TEST(DerivedCurveRanges, RangesGiveWhatSinglePointsGive)
{
    const int n = 10000;
    std::vector<float> va(n), vb(n), vc(n);
    for (int i = 0; i < n; ++i)
    {
        // The three lists mix plain values, exact zeros and special ones: vb is 0 at i = 6, and vc
        // is -0.0 at 3, NaN at 7 and infinity at 9.
        va[size_t(i)] = std::sin(0.37f * float(i)) * 1e3f;
        vb[size_t(i)] = float(i % 13) - 6.0f;
        vc[size_t(i)] = i % 101 == 7 ? NAN : i % 103 == 9 ? INFINITY : i % 107 == 3 ? -0.0f : 1.0f / float(i + 1);
    }
    const XJFloatArray a = Floats(va), b = Floats(vb), c = Floats(vc);
    // Compares the stored bits because == would hide what matters here: it calls -0.0 and 0.0
    // equal, and a NaN unequal even to itself.
    auto bits = [](float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    // Zeros of both signs and NaN against each other: which of two equal
    // values a minimum or maximum keeps shows in the sign.
    std::vector<float> vz1(n), vz2(n);
    for (int i = 0; i < n; ++i)
    {
        // The second list is one step ahead, so the pairs are (-0, 0), (0, NaN), (NaN, 1) and (1,
        // -0), over and over.
        const float z[4] = {-0.0f, 0.0f, NAN, 1.0f};
        vz1[size_t(i)] = z[i % 4];
        vz2[size_t(i)] = z[(i + 1) % 4];
    }
    const XJFloatArray z1 = Floats(vz1), z2 = Floats(vz2);
    struct Weighted
    {
        const XJFloatArray* values;
        float weight;
    };
    // A curve that ends halfway: past its end every operator is undefined.
    const XJFloatArray half = Floats(std::vector<float>(vb.begin(), vb.begin() + n / 2 + 3));
    const std::vector<std::vector<Weighted>> sets = {{{&a, 0.3f}, {&b, -1.7f}, {&c, 2.0f}},
                                                     {{&z1, 1.0f}, {&z2, 1.0f}},
                                                     {{&a, 1.0f}, {&half, 0.5f}}};
    for (const std::vector<Weighted>& set : sets)
    {
        // AddCurve adds to what an evaluator already holds, so every set needs new evaluators.
        NGDerivedCurveEvaluatorSum sum;
        NGDerivedCurveEvaluatorAverage average;
        NGDerivedCurveEvaluatorMinimum minimum;
        NGDerivedCurveEvaluatorMaximum maximum;
        NGAbstractDerivedCurveEvaluator* all[] = {&sum, &average, &minimum, &maximum};
        for (NGAbstractDerivedCurveEvaluator* e : all)
        {
            for (const Weighted& w : set)
                e->AddCurve(w.values, w.weight);
            // The range starts at point 5, not 0, and reaches the last point: range[0] belongs to
            // point 5, which is why the loop below subtracts 5. An evaluator that ignored its
            // start would differ here.
            std::vector<float> range(n - 5);
            e->EvaluateRange(5, n - 5, range.data());
            int differ = 0;
            for (int i = 5; i < n; ++i)
                differ += bits(range[size_t(i - 5)]) != bits(e->Evaluate(i));
            EXPECT_EQ(differ, 0) << typeid(*e).name() << " over " << set.size() << " curves";
        }
    }
    using Op = NGDerivedCurveOperator;
    // "b" stands in both lists, and the right list is handed to every operator. The first four
    // must take no notice of it: their expected values below come from the left list alone.
    const std::vector<NGDerivedCurveSource> left = {{XJString("a"), &a, &a}, {XJString("b"), &a, &b}};
    const std::vector<NGDerivedCurveSource> right = {{XJString("c"), &a, &c}, {XJString("b"), &a, &b}};
    for (Op op : {Op::kAdd, Op::kAverage, Op::kMinimum, Op::kMaximum, Op::kSubtract, Op::kMultiply,
                  Op::kDivide})
    {
        XJFloatArray x, y;
        XJString message("");
        ASSERT_TRUE(NGComputeDerivedCurve(op, left, right, x, y, &message)) << ~message;
        ASSERT_EQ(y.GetNumItems(), n);
        int differ = 0;
        for (int i = 0; i < n; ++i)
        {
            // The sum has to start at 0.0f and add in list order to match bit for bit, since float
            // addition depends on the order. The start also shows in the sign: 0.0f + -0.0f is
            // +0.0f.
            const float s = (0.0f + va[size_t(i)]) + vb[size_t(i)];
            const float r = (0.0f + vc[size_t(i)]) + vb[size_t(i)];
            float want = 0.0f;
            switch (op)
            {
            case Op::kAdd: want = s; break;
            case Op::kAverage: want = s / 2.0f; break;
            case Op::kMinimum:
                // Starts from FLT_MAX and replaces the value only when the next one is strictly
                // smaller, so the earlier of two equal values stays. The maximum mirrors this from
                // -FLT_MAX.
                want = va[size_t(i)] < FLT_MAX ? va[size_t(i)] : FLT_MAX;
                want = vb[size_t(i)] < want ? vb[size_t(i)] : want;
                break;
            case Op::kMaximum:
                want = va[size_t(i)] > -FLT_MAX ? va[size_t(i)] : -FLT_MAX;
                want = vb[size_t(i)] > want ? vb[size_t(i)] : want;
                break;
            case Op::kSubtract: want = s - r; break;
            case Op::kMultiply: want = s * r; break;
            case Op::kDivide: want = s / r; break;
            }
            // Counted instead of asserted point by point, so a broken operator gives one message
            // and not up to 10000.
            differ += bits(y[i]) != bits(want);
        }
        EXPECT_EQ(differ, 0) << int(op);
    }
}

// Curves of other lengths: the first left curve gives the points; a longer
// curve gives its first values, and where a shorter one has run out the
// point is undefined, however the curve lies in the lists.
TEST_F(DerivedCurve, PointsPastTheEndOfAShorterCurveAreUndefined)
{
    const NGPOCurve* three = Curve("Three", {1, 2, 3});
    const NGPOCurve* five = Curve("Five", {10, 20, 30, 40, 50});
    const NGPOCurve* two = Curve("Two", {4, 0});
    ASSERT_TRUE(three && five && two);
    using Op = NGDerivedCurveOperator;
    // FLT_MAX is the value that marks an undefined point in the results.
    const float u = FLT_MAX;
    struct Case
    {
        Op op;
        std::vector<const NGPOCurve*> left, right;
        std::vector<float> expected;
    };
    // The first left curve sets the number of points, even when it is the shorter: Three / Five
    // has three. In the last case Five gives five points, (10 + 4) / 1 = 14 and (20 + 0) / 2 = 10,
    // and from the third on Two has run out.
    const Case cases[] = {{Op::kAdd, {five, three}, {}, {11, 22, 33, u, u}},
                          {Op::kAverage, {five, three}, {}, {5.5f, 11, 16.5f, u, u}},
                          {Op::kMaximum, {three, five}, {}, {10, 20, 30}},
                          {Op::kMinimum, {five, two, three}, {}, {1, 0, u, u, u}},
                          {Op::kSubtract, {five}, {three}, {9, 18, 27, u, u}},
                          {Op::kDivide, {three}, {five}, {0.1f, 0.1f, 0.1f}},
                          {Op::kMultiply, {three}, {two}, {4, 0, u}},
                          {Op::kDivide, {five, two}, {three}, {14, 10, u, u, u}}};
    for (const Case& c : cases)
    {
        XJFloatArray x, y;
        XJString message("");
        ASSERT_TRUE(NGComputeDerivedCurve(c.op, Sources(c.left), Sources(c.right), x, y, &message))
            << ~message;
        // The x values are those of the first left curve, taken whole, also for points whose y is
        // undefined.
        EXPECT_EQ(Values(x), Values(c.left.front()->GetXValues())) << int(c.op);
        EXPECT_EQ(Values(y), c.expected) << int(c.op);
    }
    // Point by point the evaluators say the same past the shorter end.
    NGDerivedCurveEvaluatorSum sum;
    sum.AddCurve(&five->GetYValues(), 1.0f);
    sum.AddCurve(&two->GetYValues(), 2.0f);
    // The count is that of the shortest curve, 2. Point 1 is 20 * 1 + 0 * 2 = 20; points 2 and 4
    // exist in Five but not in Two, so asking for them gives the undefined mark.
    EXPECT_EQ(sum.GetNumValues(), 2);
    EXPECT_EQ(sum.Evaluate(1), 20.0f);
    EXPECT_EQ(sum.Evaluate(2), u);
    EXPECT_EQ(sum.Evaluate(4), u);
}

TEST_F(DerivedCurve, DialogButtonsFollowTheSelectionsAndCreateAddsTheCurve)
{
    Curve("A", {1, 2, 3});
    Curve("B", {4, 5, 6});
    Curve("C", {1, 1, 1});
    // The curves must be in the plot before this, as the lists are checked right after the dialog
    // is built.
    NGDerivedCurveDialog dialog(plot, nullptr, "derivedcurvedialog", true);
    ASSERT_EQ(dialog.m_pListBoxCurvesLeft->count(), 3);
    EXPECT_EQ(dialog.m_pLineEditName->text(), QStringLiteral("NewCurve"));
    // Gives the state as text: a 1 or 0 for each of the seven operator buttons, then + if Create
    // is enabled and - if not.
    auto enabled = [&dialog]
    {
        std::string s;
        for (int i = 0; i < 7; ++i)
            s += dialog.GetOperatorButton(i)->isEnabled() ? '1' : '0';
        return s + (dialog.m_pButtonCreate->isEnabled() ? "+" : "-");
    };
    // One left curve alone enables nothing; a second enables the first four operators, which work
    // on the left list by itself. Create waits until an operator is also checked.
    dialog.m_pListBoxCurvesLeft->item(0)->setSelected(true);
    EXPECT_EQ(enabled(), "0000000-");
    dialog.m_pListBoxCurvesLeft->item(1)->setSelected(true);
    EXPECT_EQ(enabled(), "1111000-");
    dialog.m_pButtonAdd->setChecked(true);
    EXPECT_EQ(enabled(), "1111000+");
    // Checking one operator unchecks the other, yet the checked one can be switched off again,
    // leaving none and Create disabled. A plain exclusive button group would not allow that.
    dialog.m_pButtonAverage->setChecked(true);
    EXPECT_FALSE(dialog.m_pButtonAdd->isChecked());
    dialog.m_pButtonAverage->setChecked(false);
    EXPECT_EQ(enabled(), "1111000-");
    // A right curve enables the last three operators. Create stays off, as the operator was
    // unchecked above.
    dialog.m_pListBoxCurvesRight->item(2)->setSelected(true);
    EXPECT_EQ(enabled(), "1111111-");
    dialog.m_pButtonSubtract->setChecked(true);
    dialog.m_pLineEditName->setText(QStringLiteral("A+B-C"));
    dialog.m_pButtonCreate->click();
    // Three curves were there, so the new one is the fourth, at index 3. The assertion stops the
    // test before GetCurve could be asked for a curve that was not made.
    ASSERT_EQ(plot->GetNumCurves(), 4) << Messages();
    const NGPOCurve* made = plot->GetCurve(3);
    EXPECT_EQ(std::string(~made->GetName()), "A+B-C");
    // A + B - C point by point: 1 + 4 - 1 = 4, 2 + 5 - 1 = 6, 3 + 6 - 1 = 8.
    EXPECT_EQ(Values(made->GetYValues()), (std::vector<float>{4, 6, 8}));
    EXPECT_TRUE(Said("Added new derived curve")) << Messages();
}

TEST_F(DerivedCurve, TheDialogMakesACurveFromCurvesOfOtherLengths)
{
    Curve("Three", {1, 2, 3});
    Curve("Five", {1, 2, 3, 4, 5});
    NGDerivedCurveDialog dialog(plot, nullptr, "derivedcurvedialog", true);
    // Row 1 is selected before row 0 on purpose: if the order of selection counted, "Five" would
    // come first and the result would have five points, the last two undefined.
    dialog.m_pListBoxCurvesLeft->item(1)->setSelected(true);
    dialog.m_pListBoxCurvesLeft->item(0)->setSelected(true);
    dialog.m_pButtonMaximum->setChecked(true);
    dialog.m_pButtonCreate->click();
    ASSERT_EQ(plot->GetNumCurves(), 3) << Messages();
    // Rows in ascending order: "Three" is the first left curve.
    EXPECT_EQ(Values(plot->GetCurve(2)->GetYValues()), (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(Said("Added new derived curve")) << Messages();
}
} // namespace test_derived_curve
