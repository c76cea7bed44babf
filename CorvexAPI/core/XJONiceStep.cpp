#include "XJOTolerance.h"

#include <climits>
#include <cmath>

float XJNiceStep(float value)
{
    if (!(value > 0.0f) || std::isinf(value))
        return 0.0f;
    const double v = value;
    const double base = std::pow(10.0, std::floor(std::log10(v)));
    // A float such as 0.1f lies a hair above the decimal it stands for.
    const double target = v * (1.0 - 1e-6);
    static const double kMultiples[3] = {1.0, 2.0, 5.0};
    for (const double m : kMultiples)
    {
        if (m * base >= target)
            return static_cast<float>(m * base);
    }
    return static_cast<float>(10.0 * base);
}

int XJIntQuotient(float a, float b)
{
    if (!(std::fabs(b) >= 1e-30f))
        return INT_MAX;
    const double q = std::trunc(static_cast<double>(a) / b);
    if (!(q < 2147483647.0 && q > -2147483648.0))
        return INT_MAX;
    return static_cast<int>(q);
}
