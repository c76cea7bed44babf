// Plot axes: the raw-to-displayed scale, the range with its automatic
// ends, and the ticks with their labels.
#include "XJOPlot.h"

#include "XJOTolerance.h"

#include <climits>
#include <cmath>

// Turns an axis range into tick positions and label texts. The range setters store raw values and
// hand over to ComputeTicks, which settles the two ends, picks or accepts a step, counts the ticks
// and formats their labels. It reasons in displayed units, so the steps are round numbers for the
// reader even when the raw values are not. The results go back into the same range and step it
// started from, so a later call begins with the adjusted values.
const char* const XJPlotNumberFormat = "%.5G";

namespace xjplot_axis
{
// trunc(v / s) as a whole number; a quotient too large for an int (or one over a step
// of nothing) is INT_MAX with its sign, so the caller never converts an
// out-of-range float.
double TruncQuotient(double v, double s)
{
    if (std::fabs(s) < 1e-30)
        return v < 0.0 ? -double(INT_MAX) : double(INT_MAX);
    const double q = v / s;
    // Only NaN differs from itself; it has to leave here because converting it to int is
    // undefined.
    if (!(q == q))
        return 0.0;
    if (q >= double(INT_MAX))
        return double(INT_MAX);
    if (q <= -double(INT_MAX))
        return -double(INT_MAX);
    // Steps are floats: 4.5 / 0.1 must count as 45, not 44.999...
    const double nearest = std::round(q);
    if (std::fabs(q - nearest) < 1e-5 * (std::fabs(q) > 1.0 ? std::fabs(q) : 1.0))
        return nearest;
    // The cast drops the fraction toward zero: 2.5 gives 2 and -2.5 gives -2. ComputeTicks makes
    // up for this below zero.
    return double(static_cast<int>(q));
}

// The nice number at or above x: 1, 2, 5 or 10 times a power of ten.
double NiceNumber(double x)
{
    // The 0 returned for zero, negative, NaN or infinite input reaches ComputeTicks as a step it
    // cannot use, which leaves the axis without ticks.
    if (!(x > 0.0) || std::isinf(x))
        return 0.0;
    const double p = std::floor(std::log10(x));
    const double unit = std::pow(10.0, p);
    // m runs from 1 to 10. For x = 23 the unit is 10 and m is 2.3, so the answer is 50; 3.7 gives
    // 5.
    const double m = x / unit;
    if (m <= 1.0)
        return unit;
    if (m <= 2.0)
        return 2.0 * unit;
    if (m <= 5.0)
        return 5.0 * unit;
    return 10.0 * unit;
}

bool IsUndefinedRange(float min, float max)
{
    return min > XJ_FLOAT_UNDEFINED_LIMIT || max > XJ_FLOAT_UNDEFINED_LIMIT ||
           (min == XJ_FLOAT_RANGE_EMPTY_MIN && max == XJ_FLOAT_RANGE_EMPTY_MAX);
}
} // namespace xjplot_axis

void XJAxisScale::Get(float* scale, float* offset) const
{
    if (scale)
        *scale = m_fScale;
    if (offset)
        *offset = m_fOffset;
}

bool XJAxisScale::Set(float scale, float offset)
{
    // ComputeTicks divides by the scale, so zero must never be stored. A refused pair leaves the
    // old scale and offset in place.
    if (!(scale != 0.0f) || !std::isfinite(scale) || !std::isfinite(offset))
        return false;
    m_fScale = scale;
    m_fOffset = offset;
    return true;
}

void XJAxisScale::Reset()
{
    m_fScale = 1.0f;
    m_fOffset = 0.0f;
}

XJPlotAxis::XJPlotAxis() : XJObject("XJPlotAxis")
{
    Init();
}

void XJPlotAxis::Init()
{
    m_bChanged = false;
    m_scale.Reset();
    m_range.SetUndefined();
    m_title = "";
    m_tickLabels.Free();
    m_minLabel = "";
    m_maxLabel = "";
    m_fPosition = 0.0f;
    // Zero is not a usable step; ComputeTicks replaces it on its first run.
    m_fStep = 0.0f;
    m_fFirstTick = 0.0f;
    m_iTickCount = 0;
    m_bCountLabelsInLayout = true;
    m_bShowTicks = true;
    m_bShowGridLines = true;
    m_bShowTitle = true;
    m_bAutoMin = true;
    m_bAutoMax = true;
    m_bAutoStep = true;
    m_bCrossAtZero = false;
    m_bIncludeZero = false;
    m_bCrossAtFirstTick = false;
    m_bSnapFirstTick = false;
    m_bShowEndLabels = false;
    m_bExactRange = false;
}

void XJPlotAxis::SetRange(const XJFloatRange& range)
{
    m_range = range;
    ComputeTicks();
}

void XJPlotAxis::SetMinMax(float min, float max)
{
    m_range.Set(min, max);
    ComputeTicks();
}

void XJPlotAxis::SetMin(float min)
{
    // Only this end is replaced. While m_bAutoMin is set, ComputeTicks may still move the new
    // value down to a whole step.
    m_range.min = min;
    m_bChanged = true;
    ComputeTicks();
}

void XJPlotAxis::SetMax(float max)
{
    m_range.max = max;
    m_bChanged = true;
    ComputeTicks();
}

// Widens only the automatic ends, and tests each end separately because one may be undefined while
// the other is not. The ticks are not recomputed here; true tells the caller that the range moved.
bool XJPlotAxis::IncludeRange(const XJFloatRange& range)
{
    if (range.IsUndefined())
        return false;
    bool changed = false;
    if (m_bAutoMin && !(range.min > XJ_FLOAT_UNDEFINED_LIMIT) && range.min < m_range.min)
    {
        m_range.min = range.min;
        changed = true;
    }
    if (m_bAutoMax && !(range.max > XJ_FLOAT_UNDEFINED_LIMIT) && range.max > m_range.max)
    {
        m_range.max = range.max;
        changed = true;
    }
    return changed;
}

// Empties the automatic ends so that IncludeRange can grow them again from nothing; fixed ends
// keep their values.
void XJPlotAxis::ClearAutoEnds()
{
    if (m_bAutoMin)
        m_range.min = XJ_FLOAT_RANGE_EMPTY_MIN;
    if (m_bAutoMax)
        m_range.max = XJ_FLOAT_RANGE_EMPTY_MAX;
}

float XJPlotAxis::ClampPosition(const XJFloatRange& range) const
{
    float p = m_fPosition;
    if (p < range.min)
        p = range.min;
    else if (p > range.max)
        p = range.max;
    return p;
}

// Restores the scaling flags only. The range, step, ticks and m_bCrossAtZero stay as they are
// until something else changes them.
void XJPlotAxis::ResetScaling()
{
    m_bAutoMin = true;
    m_bAutoMax = true;
    m_bAutoStep = true;
    m_bIncludeZero = false;
    m_bCrossAtFirstTick = false;
    m_bSnapFirstTick = false;
    m_bShowEndLabels = false;
    m_bExactRange = false;
}

void XJPlotAxis::ComputeTicks()
{
    using namespace xjplot_axis;
    const double s = m_scale.GetScale();
    const double offset = m_scale.GetOffset();
    // D goes from raw to displayed and R back. With scale 1.8 and offset 32, raw 100 is shown as
    // 212.
    auto D = [&](double raw) { return raw * s + offset; };
    auto R = [&](double shown) { return (shown - offset) / s; };

    double mn = m_range.min, mx = m_range.max;
    if (IsUndefinedRange(m_range.min, m_range.max) || !std::isfinite(mn) || !std::isfinite(mx))
        mn = mx = 0.0;
    if (mx < mn)
        mx = mn;
    if (!(m_fStep > 0.0f) || !std::isfinite(m_fStep))
    {
        m_bAutoStep = true;
        m_fStep = float(1.0 / s);
    }
    // The raw value that is displayed as 0, which differs from raw 0 once there is an offset.
    const double z = R(0.0);
    if (m_bIncludeZero)
    {
        if (z < mn)
            mn = z;
        if (z > mx)
            mx = z;
    }
    // A range without width would give a step of 0. With scale 1 and offset 0, 0..0 becomes 0..1
    // and 50..50 becomes 45..55.
    if (XJFloatEqual(float(mn), float(mx)))
    {
        if (XJFloatEqual(float(mx), float(z)))
        {
            mx = R(1.0);
        }
        else
        {
            mx += std::fabs(0.1 * (mx - offset) / s) / s;
            mn -= std::fabs(0.1 * (mn - offset) / s) / s;
        }
    }
    double step = m_fStep;
    // The step is rounded in displayed units, then turned back to raw. At scale 1 a range of 0..37
    // gives 3.7, hence a step of 5.
    if (m_bAutoStep)
        step = NiceNumber((mx - mn) / 10.0 * s) / s;
    else if (step > mx - mn)
        step = mx - mn;

    // With no usable step there are no ticks to place.
    double S = s * step;
    if (!(std::fabs(S) > 0.0) || !std::isfinite(S))
    {
        m_range.Set(float(mn), float(mx));
        m_fFirstTick = float(mn);
        m_iTickCount = 0;
        m_tickLabels.Free();
        m_minLabel = "";
        m_maxLabel = "";
        return;
    }
    if (m_bAutoMin && !m_bExactRange)
    {
        const double v = D(mn);
        double t = TruncQuotient(v, S) * S;
        // Truncation moves a negative minimum up: -3 with step 5 gives 0, so one step is taken off
        // to reach -5.
        if (v < t)
            t -= S;
        mn = R(t);
    }
    double first = mn;
    // Starts the ticks on the first multiple of the step at or above the minimum: 3 with step 5
    // starts at 5, while the range still begins at 3.
    if (m_bSnapFirstTick && !XJFloatEqual(float(first), float(z)))
    {
        double t = TruncQuotient(D(first), S) * S;
        if (t < D(mn))
            t += S;
        first = R(t);
    }

    const double lo = D(first);
    const double hi = D(mx);
    // n counts whole steps after the first tick. Limiting it to 98 leaves room for the two that
    // may be added below, so the count stays within 100. A span of 1000 with step 1 ends at step
    // 16 and n = 62.
    double n = TruncQuotient(hi - lo, S);
    // Doubling halves n each time, so this ends within about 32 rounds.
    for (int guard = 0; n > 98.0 && guard < 64; ++guard)
    {
        S *= 2.0;
        n = TruncQuotient(hi - lo, S);
    }
    // Only absurd ranges (or a step lost in rounding) are still above: the
    // count is capped rather than converted from a number beyond an int.
    if (n > 98.0)
        n = 98.0;
    if (n < -1.0)
        n = -1.0;
    step = S / s;
    int count = 0;
    // With a fixed end no tick may pass it, except one that equals it within rounding. From 0 to
    // 10 by 2.5, n is 4 and the next tick would be 12.5, so there are 5 ticks.
    if (!m_bAutoMax || m_bExactRange)
    {
        const double next = lo + (n + 1.0) * S;
        count = int(n) + 2;
        if (next > hi && !XJFloatEqual(float(next), float(hi)))
            count = int(n) + 1;
    }
    else
    {
        // An automatic maximum moves out to the next tick. For 0..37 with step 5, n is 7 and t is
        // 35, so the end becomes 40 with 9 ticks.
        double t = lo + n * S;
        if (t < hi && !XJFloatEqual(float(t), float(hi)))
        {
            t += S;
            n += 1.0;
        }
        mx = R(t);
        count = int(n) + 1;
    }
    if (count < 0)
        count = 0;
    if (count > 100)
        count = 100;

    m_range.Set(float(mn), float(mx));
    m_fStep = float(step);
    m_fFirstTick = float(first);
    m_iTickCount = count;

    m_tickLabels.Free();
    const double shownStep = step * s;
    // The value is a running sum, so the tick at zero can come out as something like 3e-17.
    // Anything under a thousandth of a step is printed as 0.
    const double tiny = std::fabs(s * step * 0.001);
    double value = D(first);
    for (int i = 0; i < count; ++i, value += shownStep)
    {
        const double shown = std::fabs(value) < tiny ? 0.0 : value;
        if (!m_tickLabels.Add(XJString::Format(XJPlotNumberFormat, shown)))
        {
            // Keeps the tick count equal to the labels actually stored when adding one fails.
            m_iTickCount = m_tickLabels.GetNumItems();
            break;
        }
    }
    if (m_bShowEndLabels)
    {
        m_minLabel = XJString::Format(XJPlotNumberFormat, D(mn));
        m_maxLabel = XJString::Format(XJPlotNumberFormat, D(mx));
    }
}
