/*
 * Computes a signed shape measure for a linear solid by taking the smallest edge triple product
 * over the tabulated corners. The corner count picks a table, and each row names a corner followed
 * by the three nodes its edges run to.
 */
#include "vut_cornerjac.h"

#include <math.h>

namespace vut_cornerjacimpl
{
/* per corner: the three neighbours that span a right-handed frame */
const int tet[1][4] = {{0, 1, 2, 3}};
// The apex has no row, since four edges meet there instead of three.
const int pyr[4][4] = {{0, 1, 3, 4}, {1, 2, 0, 4}, {2, 3, 1, 4}, {3, 0, 2, 4}};
// Top corners list their neighbours in the opposite turn because their third edge points down: on
// a unit wedge, row 3, 5, 4, 0 gives +1, while 3, 4, 5, 0 would give -1.
const int wedge[6][4] = {{0, 1, 2, 3}, {1, 2, 0, 4}, {2, 0, 1, 5}, {3, 5, 4, 0}, {4, 3, 5, 1}, {5, 4, 3, 2}};
const int hex[8][4] = {{0, 1, 3, 4}, {1, 2, 0, 5}, {2, 3, 1, 6}, {3, 0, 2, 7},
                       {4, 7, 5, 0}, {5, 4, 6, 1}, {6, 5, 7, 2}, {7, 6, 4, 3}};

double corner(const double* x, const int* c)
{
    double e[3][3];
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++)
            e[k][i] = x[3 * c[k + 1] + i] - x[3 * c[0] + i];
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}
} // namespace vut_cornerjacimpl

void vut_cornerJacobian(int ncorner, const double* xyz, double* measure)
{
    using namespace vut_cornerjacimpl;
    const int(*table)[4] = NULL;
    int n = 0;
    switch (ncorner)
    {
    case 4:
        table = tet;
        n = 1;
        break;
    case 5:
        table = pyr;
        n = 4;
        break;
    case 6:
        table = wedge;
        n = 6;
        break;
    case 8:
        table = hex;
        n = 8;
        break;
    default:
        *measure = 0.0;
        return;
    }
    double m = corner(xyz, table[0]);
    for (int k = 1; k < n; k++)
    {
        double v = corner(xyz, table[k]);
        // A NaN compares false with everything, so it needs its own test to reach m.
        if (isnan(v) || v < m)
            m = v;
        if (isnan(m))
            break;
    }
    *measure = m;
}
