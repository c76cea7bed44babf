/*
 * Computes one curve from several, point by point. An evaluator holds weighted curves and gives
 * their sum, average, minimum or maximum; subtract, multiply and divide join the sum of a left
 * list with that of a right list. FLT_MAX stands for an undefined point throughout. Evaluate gives
 * a single point and EvaluateRange a run of them, and the two must agree, so a change to one
 * belongs in the other too.
 */
#include "NGDerivedCurveEvaluators.h"

#include "XJONumericArrays.h"

#include <algorithm>
#include <cfloat>

NGAbstractDerivedCurveEvaluator::~NGAbstractDerivedCurveEvaluator() = default;

// Keeps the pointer to the values, not a copy: the array must outlive the evaluator and not be
// resized meanwhile. The shortest curve limits the count, so curves of 10 and 7 values leave at
// most 7.
void NGAbstractDerivedCurveEvaluator::AddCurve(const XJFloatArray* values, float weight)
{
    m_curves.push_back(Entry{values->GetData(), weight});
    if (values->GetNumItems() < m_iNumValues)
        m_iNumValues = values->GetNumItems();
}

void NGAbstractDerivedCurveEvaluator::EvaluateRange(int first, int count, float* out) const
{
    for (int i = 0; i < count; ++i)
        out[i] = Evaluate(first + i);
}

// Completes a range after its defined points. With 7 values, first 4 and count 5, it starts at i =
// 3 and marks out[3] and out[4], points 7 and 8; with first 10 it marks the whole range.
void NGAbstractDerivedCurveEvaluator::MarkMissing(int first, int count, float* out) const
{
    for (int i = m_iNumValues > first ? m_iNumValues - first : 0; i < count; ++i)
        out[i] = FLT_MAX;
}

namespace ng_derived_curve
{
// How many of the count points from first every curve has a value for.
int Defined(int numValues, int first, int count)
{
    // The same split as in MarkMissing: 7 values, first 4 and count 5 leave 3 defined points. A
    // first beyond the end gives 0, not a negative count.
    const int left = numValues > first ? numValues - first : 0;
    return left < count ? left : count;
}

// Each point starts at start and takes the curves in order through
// combine(value so far, weighted value): what Evaluate does point by point.
// A block of points at a time, so that the values so far stay in the cache
// while each curve is added.
template <class Entries, class Combine>
void Fold(const Entries& curves, int first, int count, float start, float* out, Combine combine)
{
    const int kBlock = 1024;
    // A count of 2500 runs as blocks of 1024, 1024 and 452. out must not overlap a curve's values,
    // as each block is overwritten with start before the curves are read.
    for (int b = 0; b < count; b += kBlock)
    {
        const int m = count - b < kBlock ? count - b : kBlock;
        float* o = out + b;
        for (int i = 0; i < m; ++i)
            o[i] = start;
        for (const auto& e : curves)
        {
            // The curves are indexed by absolute point and out from the start of the range, so
            // first is added only here.
            const float* v = e.values + first + b;
            const float w = e.weight;
            for (int i = 0; i < m; ++i)
                o[i] = combine(o[i], w * v[i]);
        }
    }
}
} // namespace ng_derived_curve

void NGDerivedCurveEvaluatorSum::EvaluateRange(int first, int count, float* out) const
{
    // Folding only the defined points keeps the reads within the shortest curve.
    ng_derived_curve::Fold(m_curves, first, ng_derived_curve::Defined(m_iNumValues, first, count),
                           0.0f, out, [](float sum, float v) { return sum + v; });
    MarkMissing(first, count, out);
}

void NGDerivedCurveEvaluatorAverage::EvaluateRange(int first, int count, float* out) const
{
    const int defined = ng_derived_curve::Defined(m_iNumValues, first, count);
    ng_derived_curve::Fold(m_curves, first, defined, 0.0f, out,
                           [](float sum, float v) { return sum + v; });
    // Divides by the number of curves, not by the sum of weights: values 3 and 5 with weights 2
    // and 1 give (6 + 5) / 2 = 5.5.
    const float n = float(m_curves.size());
    for (int i = 0; i < defined; ++i)
        out[i] = out[i] / n;
    MarkMissing(first, count, out);
}

void NGDerivedCurveEvaluatorMinimum::EvaluateRange(int first, int count, float* out) const
{
    ng_derived_curve::Fold(m_curves, first, ng_derived_curve::Defined(m_iNumValues, first, count),
                           FLT_MAX, out,
                           [](float result, float v) { return v < result ? v : result; });
    MarkMissing(first, count, out);
}

// Starts from -FLT_MAX, the lowest finite float; FLT_MIN is the smallest positive normal one and
// would hide negative values.
void NGDerivedCurveEvaluatorMaximum::EvaluateRange(int first, int count, float* out) const
{
    ng_derived_curve::Fold(m_curves, first, ng_derived_curve::Defined(m_iNumValues, first, count),
                           -FLT_MAX, out,
                           [](float result, float v) { return v > result ? v : result; });
    MarkMissing(first, count, out);
}

float NGDerivedCurveEvaluatorSum::Evaluate(int index) const
{
    if (!HasValuesAt(index))
        return FLT_MAX;
    float sum = 0.0f;
    for (const Entry& e : m_curves)
        sum += e.weight * e.values[index];
    return sum;
}

float NGDerivedCurveEvaluatorAverage::Evaluate(int index) const
{
    if (!HasValuesAt(index))
        return FLT_MAX;
    float sum = 0.0f;
    for (const Entry& e : m_curves)
        sum += e.weight * e.values[index];
    return sum / float(m_curves.size());
}

float NGDerivedCurveEvaluatorMinimum::Evaluate(int index) const
{
    if (!HasValuesAt(index))
        return FLT_MAX;
    float result = FLT_MAX;
    for (const Entry& e : m_curves)
    {
        // The weight comes before the comparison, so a negative one turns the order round: 2 and
        // 5, both weighted -1, give the minimum -5.
        const float v = e.weight * e.values[index];
        if (v < result)
            result = v;
    }
    return result;
}

float NGDerivedCurveEvaluatorMaximum::Evaluate(int index) const
{
    if (!HasValuesAt(index))
        return FLT_MAX;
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

// Fills x with the first left curve's x values and y with the result; message is set only when
// left is empty. y must not be one of the input arrays, because their data pointers are taken
// before it is resized and written.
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
    // The point count is the first left curve's, whatever the others hold:
    // the evaluators make the points a shorter curve lacks undefined.
    const XJFloatArray& firstX = *left.front().x;
    // With a first curve of 10 points and a second of 7, the result has 10 points and the last 3
    // are FLT_MAX. Points a later curve has beyond the first one's count are dropped.
    const int n = firstX.GetNumItems();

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
    // Also taken by subtract, multiply and divide, whose left side is a sum: left values 3 and 4
    // with right values 2 and 1 give 7 - 3 = 4, 7 * 3 = 21 or 7 / 3.
    default:
        evaluator = std::make_shared<NGDerivedCurveEvaluatorSum>();
        break;
    }
    AddCurves(*evaluator, left);
    x = firstX;
    if (x.GetNumItems() != n || !y.SetSize(n, -1, true))
        return false;
    float* out = y.GetData();
    // For these operators the right list is ignored.
    if (!twoLists)
    {
        evaluator->EvaluateRange(0, n, out);
        return true;
    }
    auto rightSum = std::make_shared<NGDerivedCurveEvaluatorSum>();
    AddCurves(*rightSum, right);
    const NGDerivedCurveEvaluator pair(evaluator, rightSum);
    const NGAbstractDerivedCurveEvaluator& a = *pair.GetLeft();
    const NGAbstractDerivedCurveEvaluator& b = *pair.GetRight();
    // The right side a block at a time beside the left, which goes into out.
    const int kBlock = 4096;
    float r[kBlock];
    for (int first = 0; first < n; first += kBlock)
    {
        // For n = 10000 the blocks hold 4096, 4096 and 1808 points, so r never overflows.
        const int count = n - first < kBlock ? n - first : kBlock;
        float* l = out + first;
        a.EvaluateRange(first, count, l);
        b.EvaluateRange(first, count, r);
        // Only where both sides have values; the rest stays undefined.
        const int defined = std::min(ng_derived_curve::Defined(a.GetNumValues(), first, count),
                                     ng_derived_curve::Defined(b.GetNumValues(), first, count));
        if (op == NGDerivedCurveOperator::kSubtract)
            for (int i = 0; i < defined; ++i)
                l[i] = l[i] - r[i];
        else if (op == NGDerivedCurveOperator::kMultiply)
            for (int i = 0; i < defined; ++i)
                l[i] = l[i] * r[i];
        else
            for (int i = 0; i < defined; ++i)
                l[i] = l[i] / r[i];
        // Needed where the right side is the shorter: the left has already put real values into l
        // there, which would otherwise pass for results.
        for (int i = defined; i < count; ++i)
            l[i] = FLT_MAX;
    }
    return true;
}
