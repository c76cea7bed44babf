/* vut_derive.cpp - derived quantities of one stored result item. */
#include "vut_derive.h"

#include "vut_eigen.h"

#include <math.h>

namespace vut_derive_detail
{
/* Widens item `item` of length len into v. */
void readItem(int pre, const void* values, int len, int item, double* v)
{
    // The cast comes before the multiplication, so the offset is formed in long and not in int.
    // Item 2 of a six-value tensor starts at element 12.
    const long base = (long)item * len;
    if (pre == 2)
    {
        const float* f = static_cast<const float*>(values) + base;
        for (int i = 0; i < len; i++)
            v[i] = f[i];
    }
    else
    {
        const double* d = static_cast<const double*>(values) + base;
        for (int i = 0; i < len; i++)
            v[i] = d[i];
    }
}

double norm3(const double* v)
{
    return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

/* The von Mises root: sqrt of the squared normal differences plus six times
   the squared shears. */
double misesRoot(const double* t)
{
    // The differences cancel the mean, so a hydrostatic tensor gives 0. For t = (100, 0, 0, 0, 0,
    // 0) they are 100, 0 and -100 and the root is 141.42; the callers scale it to the quantity
    // they need.
    const double a = t[0] - t[1], b = t[1] - t[2], c = t[2] - t[0];
    return sqrt(a * a + b * b + c * c + 6.0 * (t[3] * t[3] + t[4] * t[4] + t[5] * t[5]));
}
} // namespace vut_derive_detail

// Passes straight through to the symmetric solver, so V is written only when wantDirs is non-zero.
void vut_principalTensor(const double s[6], int byMagnitude, double l[3], int wantDirs, double V[9])
{
    vut_eigenSym3d(s, byMagnitude, l, wantDirs, V);
}

void vut_deriveVector(int pre, const void* values, int derive, int item, double* out)
{
    // The range test comes before any read, so a foreign code touches neither values nor out.
    // Codes 326 to 328 index the components directly and 329 takes the length.
    if (derive < 326 || derive > 329)
        return;
    double v[3];
    vut_derive_detail::readItem(pre, values, 3, item, v);
    out[0] = derive == 329 ? vut_derive_detail::norm3(v) : v[derive - 326];
}

void vut_deriveTensor(int pre, const void* values, int derive, int engShear, int item, double* out)
{
    if (derive < 331 || derive > 353)
        return;
    double t[6];
    vut_derive_detail::readItem(pre, values, 6, item, t);
    // Plain components leave here, before the shear halving below, so they come back exactly as
    // stored.
    if (derive <= 336)
    {
        out[0] = t[derive - 331];
        return;
    }
    // Works on the local copy t; the stored item keeps its engineering shears.
    if (engShear)
        for (int i = 3; i < 6; i++)
            t[i] *= 0.5;
    // These codes are direct formulas on the components; returning from here saves the eigenvalue
    // solution that the remaining codes need.
    switch (derive)
    {
    case 337:
        out[0] = (t[0] + t[1] + t[2]) * 0.3333333333333333;
        return;
    // The factor is 1/sqrt(2), so the uniaxial root 141.42 becomes 100, the von Mises value.
    case 338:
        out[0] = vut_derive_detail::misesRoot(t) * 0.7071067811865476;
        return;
    // A third of the root is the octahedral shear: 47.14 for a uniaxial 100.
    case 339:
        out[0] = vut_derive_detail::misesRoot(t) * 0.3333333333333333;
        return;
    // Determinant of the symmetric tensor, expanded along its first row.
    case 340:
        out[0] = t[0] * (t[1] * t[2] - t[4] * t[4]) - t[3] * (t[3] * t[2] - t[4] * t[5]) +
                 t[5] * (t[3] * t[4] - t[1] * t[5]);
        return;
    case 351:
        // the eight-digit constant is what the stored results were made with
        out[0] = vut_derive_detail::misesRoot(t) * 0.47140452;
        return;
    default:
        break;
    }
    // The values ascend, so p[0] is the smallest and p[2] the largest, and row i of e (e[3 * i]
    // on) is the unit direction of p[i]. The cases below rely on this order.
    double p[3], e[9];
    vut_principalTensor(t, 0, p, 1, e);
    switch (derive)
    {
    // Half the spread is the largest tensor shear; engineering shear is twice that, hence the full
    // spread. p = (10, 30, 50) gives 20, or 40 with engShear.
    case 341:
        out[0] = engShear ? (p[2] - p[0]) : (p[2] - p[0]) * 0.5;
        break;
    // e[4] and e[5] are the y and z parts of the middle principal direction, so a is the sine of
    // its angle to the x axis and the result lies between 0 and 90 degrees. A direction (0.866,
    // 0.5, 0) gives 30.
    case 342:
    {
        double a = sqrt(e[4] * e[4] + e[5] * e[5]);
        // Rounding can lift a unit vector's part just above 1, where asin gives NaN.
        if (a > 1.0)
            a = 1.0;
        if (fabs(a) <= 1e-37)
            a = 0.0;
        out[0] = asin(a) * 180.0 / 3.141592653589793;
        break;
    }
    case 343:
    case 344:
    case 345:
        out[0] = p[derive - 343];
        break;
    case 346:
    case 347:
    case 348:
        // deviatoric principal value: minus the mean of the three
        out[0] = p[derive - 346] - (p[0] + p[1] + p[2]) / 3.0;
        break;
    // Largest gap between two principal values: p = (-20, 10, 50) gives 70.
    case 349:
    {
        double m = p[2] - p[0];
        if (p[1] - p[0] > m)
            m = p[1] - p[0];
        if (p[2] - p[1] > m)
            m = p[2] - p[1];
        out[0] = m;
        break;
    }
    case 350:
        out[0] = (p[2] + p[0]) * 0.5;
        break;
    // From here on more than one value is written: out needs room for three, and for nine with
    // code 353.
    case 352:
        for (int i = 0; i < 3; i++)
            out[i] = p[i];
        break;
    case 353:
        for (int i = 0; i < 9; i++)
            out[i] = e[i];
        break;
    default:
        break;
    }
}

void vut_deriveGeneralTensor(int pre, const void* values, int derive, int item, double* out)
{
    if (derive < 361 || derive > 373)
        return;
    double g[9];
    vut_derive_detail::readItem(pre, values, 9, item, g);
    if (derive <= 369)
    {
        out[0] = g[derive - 361];
        return;
    }
    // Symmetric part in the packed order xx yy zz xy yz zx, each shear being the mean of the two
    // mirrored entries. out needs six places.
    if (derive == 370)
    {
        out[0] = g[0];
        out[1] = g[4];
        out[2] = g[8];
        if (pre == 2)
        {
            // stored singles are summed in single precision, as the writers did
            const float* f = static_cast<const float*>(values) + (long)item * 9;
            out[3] = (double)(f[1] + f[3]) * 0.5;
            out[4] = (double)(f[5] + f[7]) * 0.5;
            out[5] = (double)(f[2] + f[6]) * 0.5;
        }
        else
        {
            out[3] = (g[1] + g[3]) * 0.5;
            out[4] = (g[5] + g[7]) * 0.5;
            out[5] = (g[2] + g[6]) * 0.5;
        }
        return;
    }
    // Code 372, for example, gives row 1, which is g[3] to g[5].
    const int row = derive - 371;
    for (int i = 0; i < 3; i++)
        out[i] = g[3 * row + i];
}

void vut_deriveSixDof(int pre, const void* values, int derive, int item, double* out)
{
    if (derive < 411 || derive > 420)
        return;
    double v[6];
    vut_derive_detail::readItem(pre, values, 6, item, v);
    // Codes 417 and 418 are the lengths of the first and second triple; 419 and 420 copy the same
    // triples whole, so out then needs three places.
    if (derive <= 416)
        out[0] = v[derive - 411];
    else if (derive == 417)
        out[0] = vut_derive_detail::norm3(v);
    else if (derive == 418)
        out[0] = vut_derive_detail::norm3(v + 3);
    else
        for (int i = 0; i < 3; i++)
            out[i] = v[(derive - 419) * 3 + i];
}

void vut_deriveElemRes(int pre, const void* values, int derive, int item, double* out)
{
    // The three code ranges are aliases onto the same item: 381, 391 and 400 all mean slot 0.
    // Codes in the gaps, such as 389 or 398, leave k at -1 and write nothing.
    int k = -1;
    if (derive >= 381 && derive <= 388)
        k = derive - 381;
    else if (derive >= 391 && derive <= 397)
        k = derive - 391;
    else if (derive >= 400 && derive <= 405)
        k = derive - 400;
    if (k < 0)
        return;
    double v[8];
    vut_derive_detail::readItem(pre, values, 8, item, v);
    out[0] = v[k];
}

void vut_deriveScalars(int pre, int n, const void* values, int derive, int item, double* out)
{
    // n varies by caller, so the value is fetched in place and not through a fixed buffer. With n
    // = 4, item 2 and code 423, k is 2 and element 10 is read.
    const int k = derive - 421;
    // a component past the item would read the next item or past the array
    if (k < 0 || k >= n)
        return;
    const long at = (long)item * n + k;
    out[0] = pre == 2 ? (double)static_cast<const float*>(values)[at] : static_cast<const double*>(values)[at];
}

void vut_deriveGenTensor(int pre, const void* values, int derive, int item, double* out)
{
    vut_deriveGeneralTensor(pre, values, derive, item, out);
}

void vut_deriveElemResult(int pre, const void* values, int derive, int item, double* out)
{
    vut_deriveElemRes(pre, values, derive, item, out);
}
