#include "NGDerivedCurveEvaluators.h"

#include "XJONumericArrays.h"

#include <cfloat>

NGAbstractDerivedCurveEvaluator::~NGAbstractDerivedCurveEvaluator() = default;

void NGAbstractDerivedCurveEvaluator::AddCurve(const XJFloatArray* values, float weight)
{
    m_curves.push_back(Entry{values->GetData(), weight});
}

float NGDerivedCurveEvaluatorSum::Evaluate(int index) const
{
    float sum = 0.0f;
    for (const Entry& e : m_curves)
        sum += e.weight * e.values[index];
    return sum;
}

float NGDerivedCurveEvaluatorAverage::Evaluate(int index) const
{
    float sum = 0.0f;
    for (const Entry& e : m_curves)
        sum += e.weight * e.values[index];
    return sum / float(m_curves.size());
}

float NGDerivedCurveEvaluatorMinimum::Evaluate(int index) const
{
    float result = FLT_MAX;
    for (const Entry& e : m_curves)
    {
        const float v = e.weight * e.values[index];
        if (v < result)
            result = v;
    }
    return result;
}

float NGDerivedCurveEvaluatorMaximum::Evaluate(int index) const
{
    float result = -FLT_MAX;
    for (const Entry& e : m_curves)
    {
        const float v = e.weight * e.values[index];
        if (v > result)
            result = v;
    }
    return result;
}

namespace ng_derived_curve
{
void AddCurves(NGAbstractDerivedCurveEvaluator& evaluator,
               const std::vector<NGDerivedCurveSource>& curves)
{
    for (const NGDerivedCurveSource& curve : curves)
        evaluator.AddCurve(curve.y, 1.0f);
}
} // namespace ng_derived_curve

bool NGComputeDerivedCurve(NGDerivedCurveOperator op, const std::vector<NGDerivedCurveSource>& left,
                           const std::vector<NGDerivedCurveSource>& right, XJFloatArray& x,
                           XJFloatArray& y, XJString* message)
{
    using ng_derived_curve::AddCurves;
    if (left.empty())
    {
        if (message)
            *message = XJString("Cannot create derived curve: no curve selected");
        return false;
    }
    const bool twoLists = op == NGDerivedCurveOperator::kSubtract ||
                          op == NGDerivedCurveOperator::kMultiply ||
                          op == NGDerivedCurveOperator::kDivide;
    const XJFloatArray& firstX = *left.front().x;
    const int n = firstX.GetNumItems();
    // Every curve, the first left one included, must have a value for
    // every abscissa of the first left curve and no more.
    std::vector<NGDerivedCurveSource> checked(left);
    if (twoLists)
        checked.insert(checked.end(), right.begin(), right.end());
    for (const NGDerivedCurveSource& curve : checked)
        if (curve.y->GetNumItems() != n)
        {
            if (message)
                *message = XJString::Format(
                    "Cannot create derived curve: curve \"%s\" has %d values, \"%s\" has %d",
                    ~curve.name, curve.y->GetNumItems(), ~left.front().name, n);
            return false;
        }

    std::shared_ptr<NGAbstractDerivedCurveEvaluator> evaluator;
    switch (op)
    {
    case NGDerivedCurveOperator::kAverage:
        evaluator = std::make_shared<NGDerivedCurveEvaluatorAverage>();
        break;
    case NGDerivedCurveOperator::kMinimum:
        evaluator = std::make_shared<NGDerivedCurveEvaluatorMinimum>();
        break;
    case NGDerivedCurveOperator::kMaximum:
        evaluator = std::make_shared<NGDerivedCurveEvaluatorMaximum>();
        break;
    default:
        evaluator = std::make_shared<NGDerivedCurveEvaluatorSum>();
        break;
    }
    AddCurves(*evaluator, left);
    x = firstX;
    if (x.GetNumItems() != n || !y.SetSize(n, -1, true))
        return false;
    float* out = y.GetData();
    if (!twoLists)
    {
        for (int i = 0; i < n; ++i)
            out[i] = evaluator->Evaluate(i);
        return true;
    }
    auto rightSum = std::make_shared<NGDerivedCurveEvaluatorSum>();
    AddCurves(*rightSum, right);
    const NGDerivedCurveEvaluator pair(evaluator, rightSum);
    const NGAbstractDerivedCurveEvaluator& a = *pair.GetLeft();
    const NGAbstractDerivedCurveEvaluator& b = *pair.GetRight();
    for (int i = 0; i < n; ++i)
    {
        const float l = a.Evaluate(i);
        const float r = b.Evaluate(i);
        out[i] = op == NGDerivedCurveOperator::kSubtract   ? l - r
                 : op == NGDerivedCurveOperator::kMultiply ? l * r
                                                           : l / r;
    }
    return true;
}
