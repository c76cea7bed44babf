// Evaluators of derived plot curves: each combines, point by point, the
// values of the curves handed to it, every curve with a weight. Curves are
// combined by point index; the arrays are borrowed and must outlive the
// evaluator. At an index past the end of one of its curves an evaluator
// gives the undefined value (3.4028235e38), which plots leave out.
#ifndef NGDERIVEDCURVEEVALUATORS_H
#define NGDERIVEDCURVEEVALUATORS_H

#include "XJOString.h"

#include <memory>
#include <vector>

class XJFloatArray;

class NGAbstractDerivedCurveEvaluator
{
  public:
    NGAbstractDerivedCurveEvaluator() = default;
    virtual ~NGAbstractDerivedCurveEvaluator();
    virtual float Evaluate(int index) const = 0;
    // Evaluate(first + i) into out[i] for i below count, curve by curve
    // over the range: one call for the range where Evaluate cost one per
    // point. The same operations in the same order, so the same values.
    virtual void EvaluateRange(int first, int count, float* out) const;
    virtual void AddCurve(const XJFloatArray* values, float weight);

    int GetNumCurves() const { return int(m_curves.size()); }
    // The number of values of its shortest curve: every index below it has
    // a value in every curve. The largest int without curves.
    int GetNumValues() const { return m_iNumValues; }
    bool HasValuesAt(int index) const { return index >= 0 && index < m_iNumValues; }

  protected:
    struct Entry
    {
        const float* values;
        float weight;
    };
    // out[i] = undefined wherever first + i has no value in some curve.
    void MarkMissing(int first, int count, float* out) const;
    std::vector<Entry> m_curves;
    int m_iNumValues = 0x7fffffff;
};

class NGDerivedCurveEvaluatorSum : public NGAbstractDerivedCurveEvaluator
{
  public:
    float Evaluate(int index) const override;
    void EvaluateRange(int first, int count, float* out) const override;
};

class NGDerivedCurveEvaluatorAverage : public NGAbstractDerivedCurveEvaluator
{
  public:
    float Evaluate(int index) const override;
    void EvaluateRange(int first, int count, float* out) const override;
};

class NGDerivedCurveEvaluatorMinimum : public NGAbstractDerivedCurveEvaluator
{
  public:
    float Evaluate(int index) const override;
    void EvaluateRange(int first, int count, float* out) const override;
};

class NGDerivedCurveEvaluatorMaximum : public NGAbstractDerivedCurveEvaluator
{
  public:
    float Evaluate(int index) const override;
    void EvaluateRange(int first, int count, float* out) const override;
};

// The two sides of a difference, product or quotient.
class NGDerivedCurveEvaluator
{
  public:
    NGDerivedCurveEvaluator(std::shared_ptr<NGAbstractDerivedCurveEvaluator> left,
                            std::shared_ptr<NGAbstractDerivedCurveEvaluator> right)
        : m_pLeft(std::move(left)), m_pRight(std::move(right))
    {
    }
    const std::shared_ptr<NGAbstractDerivedCurveEvaluator>& GetLeft() const { return m_pLeft; }
    const std::shared_ptr<NGAbstractDerivedCurveEvaluator>& GetRight() const { return m_pRight; }

  private:
    std::shared_ptr<NGAbstractDerivedCurveEvaluator> m_pLeft;
    std::shared_ptr<NGAbstractDerivedCurveEvaluator> m_pRight;
};

// The operators in the dialog's button order.
enum class NGDerivedCurveOperator
{
    kAdd,
    kAverage,
    kMinimum,
    kMaximum,
    kSubtract,
    kMultiply,
    kDivide
};

// One curve as the computation sees it: its name (for messages), its
// abscissae and its values, borrowed.
struct NGDerivedCurveSource
{
    XJString name;
    const XJFloatArray* x;
    const XJFloatArray* y;
};

// Computes a derived curve from the left curves (and for the two-list
// operators the right ones): the abscissae and point count are those of
// the first left curve; longer curves give their first values. A point
// that some curve has no value for is undefined (3.4028235e38). An empty
// left list is refused with a message. The other values are stored as
// computed (inf, NaN included).
bool NGComputeDerivedCurve(NGDerivedCurveOperator op, const std::vector<NGDerivedCurveSource>& left,
                           const std::vector<NGDerivedCurveSource>& right, XJFloatArray& x,
                           XJFloatArray& y, XJString* message);

#endif
