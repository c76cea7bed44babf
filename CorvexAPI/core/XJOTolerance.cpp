/*
 * Compares floats and doubles by ratio instead of by difference, and adds divisions, powers of
 * two, rounding and range helpers that return a fixed value where the plain operation would fail.
 * The float ordering tests first ask whether the two values are equal within tolerance and only
 * then compare them, so they agree with XJFloatEqual. Nothing here keeps state.
 */
#include "XJOTolerance.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
const double kLn2 = 0.6931471805599453;

// The same four steps serve float and double; only the zero limit differs.
template <typename T> bool RelativeEqual(T a, T b, T zeroLimit)
{
    // Dividing the smaller magnitude by the larger keeps the ratio between -1 and 1, so it cannot
    // overflow and argument order does not matter.
    T large = b, small = a;
    if (std::fabs(a) > std::fabs(b))
    {
        large = a;
        small = b;
    }
    if (!(std::fabs(large) > T(0)))
        return true;
    // No ratio to zero is meaningful, so the other value is held against the limit: 1e-31 equals 0
    // as a float but not as a double.
    if (small == T(0))
        return std::fabs(large) < zeroLimit;
    // 1000 and 1000.001 give about 0.999999 and are equal; 1000 and 1001 give 0.999 and are not.
    // Opposite signs give a negative ratio and differ.
    const T r = small / large;
    return !(r < T(0.99999)) && !(r > T(1.00001));
}
} // namespace

bool XJFloatRelativeEqual(float a, float b) { return RelativeEqual<float>(a, b, 1e-30f); }

bool XJFloatEqual(float a, float b) { return a == b || XJFloatRelativeEqual(a, b); }

bool XJIsZero(float v) { return std::fabs(v) < 1e-30f; }

// Values within tolerance are neither less nor greater, so 1 is not less than 1.000001.
bool XJFloatLess(float a, float b)
{
    if (a == b || XJFloatRelativeEqual(a, b))
        return false;
    return a < b;
}

bool XJFloatGreater(float a, float b)
{
    if (a == b || XJFloatRelativeEqual(a, b))
        return false;
    return a > b;
}

// Accepts an a slightly above b: 1.000001 passes against 1.
bool XJFloatLessOrEqual(float a, float b)
{
    if (a == b || XJFloatRelativeEqual(a, b))
        return true;
    return a <= b;
}

bool XJFloatGreaterOrEqual(float a, float b)
{
    if (a == b || XJFloatRelativeEqual(a, b))
        return true;
    return a >= b;
}

bool XJDoubleEqual(double a, double b) { return RelativeEqual<double>(a, b, 1e-60); }

bool XJDoubleIsZero(double v) { return std::fabs(v) < 1e-60; }

// Only an exact zero divisor is caught, and the result is positive whatever the sign of a.
float XJSafeDivide(float a, float b) { return b == 0.0f ? FLT_MAX : a / b; }

double XJSafeDivide(double a, double b) { return b == 0.0 ? DBL_MAX : a / b; }

int XJSafeDivideToInt(float a, float b)
{
    if (std::fabs(b) < 1e-30f)
        return INT_MAX;
    // The cast truncates toward zero: 7 / -2 gives -3. A NaN quotient fails the first test and
    // gives INT_MAX.
    const float q = a / b;
    // Out-of-range quotients would be undefined as an int conversion.
    if (!(q < 2147483520.0f))
        return INT_MAX;
    if (!(q > -2147483648.0f))
        return INT_MIN;
    return static_cast<int>(q);
}

int XJSignedSquare(int v, bool keepSign)
{
    // Widened because 46341 squared, 2147488281, no longer fits an int. Clamping to INT_MAX also
    // keeps the negation below in range.
    const long long sq = static_cast<long long>(v) * v;
    const int r = sq > INT_MAX ? INT_MAX : static_cast<int>(sq);
    return (keepSign && v < 0) ? -r : r;
}

float XJSignedSquare(bool keepSign, float v)
{
    if (std::fabs(static_cast<double>(v)) < 1e-18)
        return 0.0f;
    return (keepSign && v < 0.0f) ? -(v * v) : v * v;
}

// Counted in bits: the logarithm of an exact power is not always exact in
// double (2^29 came out above 29 and gave 2^30). Beyond 2^30 no int holds
// the answer: 0, as XJPowerOfTwo gives past its range.
int XJNextPowerOfTwo(unsigned n)
{
    if (n > (1u << 30))
        return 0;
    // For n = 5, p runs 1, 2, 4, 8. Without the guard above, an n over 2^31 would shift p to 0 and
    // the loop would never end.
    unsigned p = 1;
    while (p < n)
        p <<= 1;
    return static_cast<int>(p);
}

int XJPowerOfTwo(unsigned n) { return n > 30 ? 0 : (1 << n); }

double XJLog2(double x) { return std::log(x) / kLn2; }

bool XJIsPowerOfTwo(unsigned n)
{
    if (n == 0)
        return false;
    // The logarithm only proposes the nearest exponent; the integer comparison decides, so
    // rounding does no harm. For 6 the shift is 3, and 8 is not 6. Zero is excluded earlier
    // because its logarithm is minus infinity.
    const int shift = static_cast<int>(std::log(static_cast<double>(n)) / kLn2 + 0.5);
    if (shift > 31)
        return false;
    return static_cast<unsigned long long>(n) == (1ULL << shift);
}

int XJSign(float v) { return v < 0.0f ? -1 : 1; }

float XJRound(float v)
{
    // Halves go away from zero: 2.5 gives 3, -2.5 gives -3. In float, adding 0.5 to the largest
    // value below 0.5 would round up to 1.
    const double d = v;
    return static_cast<float>(d < 0.0 ? std::ceil(d - 0.5) : std::floor(d + 0.5));
}

double XJRoundToDecimals(int n, double v)
{
    // Scales to one digit more than wanted, adds half a unit, then truncates that digit away:
    // 1.236 with n = 2 becomes 1236, 1241, 124, 1.24.
    const double p = std::pow(10.0, n + 1);
    const double t = v >= 0.0 ? v * p + 5.0 : v * p - 5.0;
    return std::trunc(t / 10.0) / std::pow(10.0, n);
}

float XJRoundToDecimals(int n, float v)
{
    const float p = std::pow(10.0f, static_cast<float>(n + 1));
    const float t = v >= 0.0f ? v * p + 5.0f : v * p - 5.0f;
    return std::trunc(t / 10.0f) / std::pow(10.0f, static_cast<float>(n));
}

double XJRoundToSignificantDigits(int n, double v)
{
    double m = std::fabs(v);
    if (m < 1e-60)
        return 0.0;
    // Dividing infinity by ten would never bring it down to 1, so the loop below would not end.
    if (!std::isfinite(m))
        return v;
    int e = 0;
    if (m > 1.0)
    {
        while (m > 1.0)
        {
            m /= 10.0;
            ++e;
        }
    }
    else
    {
        while (m < 0.1)
        {
            m *= 10.0;
            --e;
        }
    }
    const double scale = std::pow(10.0, n);
    // m now lies between 0.1 and 1 and e holds the power of ten. 1234 with n = 2: m = 0.1234, e =
    // 4, q = 0.12, result 1200.
    const double q = std::floor(0.5 + m * scale) / scale;
    const double r = std::pow(10.0, e) * q;
    return v < 0.0 ? -r : r;
}

float XJLinearMap(float v, float a0, float a1, float b0, float b1)
{
    if (std::fabs(a1 - a0) < 1e-30f)
        return FLT_MAX;
    // Not clamped: mapping 0..10 to 0..100 sends 15 to 150.
    return (v - a0) / (a1 - a0) * (b1 - b0) + b0;
}

bool XJIsInRange(float v, float min, float max) { return !std::isnan(v) && min <= v && v <= max; }

bool XJIsInRange(double v, double min, double max)
{
    return !std::isnan(v) && min <= v && v <= max;
}
