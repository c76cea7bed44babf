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

#include <cmath>
#include <string>
#include <vector>

namespace test_derived_curve
{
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

class DerivedCurve : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(Run("project new"), 256u) << Messages();
        ASSERT_EQ(Run("plot new P"), 256u) << Messages();
        plot = NGGetProject()->GetPlotManager()->GetActivePlot();
        ASSERT_NE(plot, nullptr);
    }
    const NGPOCurve* Curve(const char* name, const std::vector<float>& y)
    {
        std::vector<float> x;
        for (size_t i = 0; i < y.size(); ++i)
            x.push_back(float(i) * 0.5f);
        return plot->AddDerivedCurve(XJString(name), Floats(x), Floats(y));
    }
    NGPOPlot* plot = nullptr;
};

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

TEST_F(DerivedCurve, CurvesOfOtherLengthsAreRefused)
{
    const NGPOCurve* three = Curve("Three", {1, 2, 3});
    const NGPOCurve* five = Curve("Five", {1, 2, 3, 4, 5});
    using Op = NGDerivedCurveOperator;
    struct Case
    {
        Op op;
        std::vector<const NGPOCurve*> left, right;
    };
    // Shorter curves would be read past their end, longer ones cut.
    const Case cases[] = {{Op::kAdd, {five, three}, {}},
                          {Op::kMaximum, {three, five}, {}},
                          {Op::kDivide, {three}, {five}},
                          {Op::kSubtract, {five}, {three}}};
    for (const Case& c : cases)
    {
        XJFloatArray x, y;
        XJString message("");
        EXPECT_FALSE(
            NGComputeDerivedCurve(c.op, Sources(c.left), Sources(c.right), x, y, &message));
        EXPECT_EQ(std::string(~message).rfind("Cannot create derived curve: curve \"", 0), 0u)
            << ~message;
    }
}

TEST_F(DerivedCurve, DialogButtonsFollowTheSelectionsAndCreateAddsTheCurve)
{
    Curve("A", {1, 2, 3});
    Curve("B", {4, 5, 6});
    Curve("C", {1, 1, 1});
    NGDerivedCurveDialog dialog(plot, nullptr, "derivedcurvedialog", true);
    ASSERT_EQ(dialog.m_pListBoxCurvesLeft->count(), 3);
    EXPECT_EQ(dialog.m_pLineEditName->text(), QStringLiteral("NewCurve"));
    auto enabled = [&dialog]
    {
        std::string s;
        for (int i = 0; i < 7; ++i)
            s += dialog.GetOperatorButton(i)->isEnabled() ? '1' : '0';
        return s + (dialog.m_pButtonCreate->isEnabled() ? "+" : "-");
    };
    dialog.m_pListBoxCurvesLeft->item(0)->setSelected(true);
    EXPECT_EQ(enabled(), "0000000-");
    dialog.m_pListBoxCurvesLeft->item(1)->setSelected(true);
    EXPECT_EQ(enabled(), "1111000-");
    dialog.m_pButtonAdd->setChecked(true);
    EXPECT_EQ(enabled(), "1111000+");
    dialog.m_pButtonAverage->setChecked(true);
    EXPECT_FALSE(dialog.m_pButtonAdd->isChecked());
    dialog.m_pButtonAverage->setChecked(false);
    EXPECT_EQ(enabled(), "1111000-");
    dialog.m_pListBoxCurvesRight->item(2)->setSelected(true);
    EXPECT_EQ(enabled(), "1111111-");
    dialog.m_pButtonSubtract->setChecked(true);
    dialog.m_pLineEditName->setText(QStringLiteral("A+B-C"));
    dialog.m_pButtonCreate->click();
    ASSERT_EQ(plot->GetNumCurves(), 4) << Messages();
    const NGPOCurve* made = plot->GetCurve(3);
    EXPECT_EQ(std::string(~made->GetName()), "A+B-C");
    EXPECT_EQ(Values(made->GetYValues()), (std::vector<float>{4, 6, 8}));
    EXPECT_TRUE(Said("Added new derived curve")) << Messages();
}

TEST_F(DerivedCurve, DialogRefusesCurvesOfOtherLengthsWithAMessage)
{
    Curve("Three", {1, 2, 3});
    Curve("Five", {1, 2, 3, 4, 5});
    NGDerivedCurveDialog dialog(plot, nullptr, "derivedcurvedialog", true);
    dialog.m_pListBoxCurvesLeft->item(0)->setSelected(true);
    dialog.m_pListBoxCurvesLeft->item(1)->setSelected(true);
    dialog.m_pButtonMaximum->setChecked(true);
    dialog.m_pButtonCreate->click();
    EXPECT_EQ(plot->GetNumCurves(), 2);
    EXPECT_TRUE(Said("has 5 values")) << Messages();
}
} // namespace test_derived_curve
