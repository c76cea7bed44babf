#include "vut_stiffness.h"

#include "vut_rotate.h"

#include <cmath>

namespace vut_stiffness
{
// Packed position of (i, j), 0-based, either order.
int at(int i, int j)
{
    if (i < j) {
        int k = i;
        i = j;
        j = k;
    }
    return i * (i + 1) / 2 + j;
}

void zero(double K[21])
{
    for (int i = 0; i < 21; i++)
        K[i] = 0.0;
}
} // namespace vut_stiffness

void vut_elasticStiffness(int type, const double props[], double K[21], int* error)
{
    using vut_stiffness::at;
    *error = 0;
    if (type == 0) {
        double E = props[0], nu = props[1];
        double f = (1.0 - 2.0 * nu) * (1.0 + nu);
        vut_stiffness::zero(K);
        for (int i = 0; i < 3; i++) {
            K[at(i, i)] = (1.0 - nu) * E / f;
            K[at(i + 3, i + 3)] = E / (2.0 * (1.0 + nu));
            for (int j = 0; j < i; j++)
                K[at(i, j)] = nu * E / f;
        }
    } else if (type == 1) {
        double a = 1.0 / props[0];
        double na = props[2] * a;
        double det = a / props[1] - na * na;
        if (!(det > 0.0)) {
            *error = 1;
            return;
        }
        vut_stiffness::zero(K);
        K[at(0, 0)] = (1.0 / props[1]) / det;
        K[at(1, 1)] = a / det;
        K[at(1, 0)] = na / det;
        K[at(3, 3)] = props[3];
        K[at(4, 4)] = props[4];
        K[at(5, 5)] = props[5];
    } else if (type == 2) {
        double S[3][3];
        S[0][0] = 1.0 / props[0];
        S[1][1] = 1.0 / props[1];
        S[2][2] = 1.0 / props[2];
        S[1][0] = S[0][1] = -props[3] / props[0];
        S[2][1] = S[1][2] = -props[4] / props[1];
        S[2][0] = S[0][2] = -props[5] / props[0];
        double c00 = S[1][1] * S[2][2] - S[1][2] * S[2][1];
        double c01 = S[1][2] * S[2][0] - S[1][0] * S[2][2];
        double c02 = S[1][0] * S[2][1] - S[1][1] * S[2][0];
        double det = S[0][0] * c00 + S[0][1] * c01 + S[0][2] * c02;
        if (!(det > 0.0)) {
            *error = 1;
            return;
        }
        double c11 = S[0][0] * S[2][2] - S[0][2] * S[2][0];
        double c12 = S[0][2] * S[1][0] - S[0][0] * S[1][2];
        double c22 = S[0][0] * S[1][1] - S[0][1] * S[1][0];
        vut_stiffness::zero(K);
        K[at(0, 0)] = c00 / det;
        K[at(1, 0)] = c01 / det;
        K[at(1, 1)] = c11 / det;
        K[at(2, 0)] = c02 / det;
        K[at(2, 1)] = c12 / det;
        K[at(2, 2)] = c22 / det;
        K[at(3, 3)] = props[6];
        K[at(4, 4)] = props[7];
        K[at(5, 5)] = props[8];
    } else if (type == 3) {
        for (int i = 0; i < 21; i++)
            K[i] = props[i];
    }
}

void vut_condenseStiffness(int full, const int flags[6], double K[21])
{
    using vut_stiffness::at;
    int m = full ? 6 : 3;
    for (int d = 0; d < 3; d++) {
        if (!flags[d])
            continue;
        double kdd = K[at(d, d)];
        if (kdd == 0.0)
            continue;
        for (int i = 0; i < m; i++) {
            if (i == d)
                continue;
            for (int j = 0; j <= i; j++) {
                if (j == d)
                    continue;
                K[at(i, j)] -= K[at(i, d)] * K[at(j, d)] / kdd;
            }
        }
        for (int i = 0; i < m; i++)
            K[at(i, d)] = 0.0;
    }
    for (int k = 3; k < 6; k++) {
        if (!flags[k])
            continue;
        for (int i = 0; i < 6; i++)
            K[at(i, k)] = 0.0;
    }
}

void vut_rotStiffnessZ(int full, double K[21], double theta)
{
    using vut_stiffness::at;
    double c = std::cos(theta), s = std::sin(theta);
    const double T[6][6] = {{c * c, s * s, 0, -2 * c * s, 0, 0}, {s * s, c * c, 0, 2 * c * s, 0, 0},
                            {0, 0, 1, 0, 0, 0},          {c * s, -c * s, 0, c * c - s * s, 0, 0},
                            {0, 0, 0, 0, c, s},          {0, 0, 0, 0, -s, c}};
    double A[6][6];
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) {
            // Orthotropic input: only the normal block and the shear diagonal count.
            bool kept = full || (i < 3 && j < 3) || i == j;
            A[i][j] = kept ? K[at(i, j)] : 0.0;
        }
    double TA[6][6];
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) {
            double v = 0.0;
            for (int k = 0; k < 6; k++)
                v += T[i][k] * A[k][j];
            TA[i][j] = v;
        }
    for (int i = 0; i < 6; i++)
        for (int j = 0; j <= i; j++) {
            double v = 0.0;
            for (int k = 0; k < 6; k++)
                v += TA[i][k] * T[j][k];
            K[at(i, j)] = v;
        }
}

void vut_rotSymTensorZ(double t[6], double theta)
{
    double c = std::cos(theta), s = std::sin(theta);
    double xx = t[0], yy = t[1], xy = t[3], yz = t[4], zx = t[5];
    t[0] = c * c * xx + s * s * yy + 2.0 * c * s * xy;
    t[1] = s * s * xx + c * c * yy - 2.0 * c * s * xy;
    t[3] = c * s * (yy - xx) + (c * c - s * s) * xy;
    t[4] = c * yz - s * zx;
    t[5] = s * yz + c * zx;
}

void vut_rotVec2(double v[2], double theta)
{
    double c = std::cos(theta), s = std::sin(theta);
    double a = v[0], b = v[1];
    v[0] = c * a + s * b;
    v[1] = c * b - s * a;
}

void vut_rotVecAxis(const double axis[3], double v[3], double theta)
{
    double R[9];
    vut_rotMatAxisAngle(R, axis, theta);
    double w[3];
    for (int i = 0; i < 3; i++)
        w[i] = R[3 * i] * v[0] + R[3 * i + 1] * v[1] + R[3 * i + 2] * v[2];
    v[0] = w[0];
    v[1] = w[1];
    v[2] = w[2];
}
