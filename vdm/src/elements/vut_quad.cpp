/* Planar quadrilaterals (vut_quad.h). */
#include "vut_quad.h"

namespace vut_quadimpl
{
/* edges as (first, second) vertex; the reversed order makes the line value
   positive inside a counter-clockwise quadrilateral */
const int kEdges[4][2] = {{1, 0}, {2, 1}, {3, 2}, {0, 3}};
} // namespace vut_quadimpl

// The coefficients are not normalised, so the value at a point is its distance from the line times
// the length of pq. For p (0,0) and q (1,0) they are 0, -1 and 0: the point (0,-2), on the right,
// gives 2.
void vut_lineCoeffsf(const float p[2], const float q[2], float* a, float* b, float* c)
{
    *a = q[1] - p[1];
    *b = p[0] - q[0];
    *c = (p[1] - q[1]) * p[0] + (q[0] - p[0]) * p[1];
}

void vut_quadInQuadf(const float a[8], const float b[8], int* status)
{
    using vut_quadimpl::kEdges;
    *status = 1;
    // Sides met on the edges handled so far. Comparing sides instead of demanding a positive one
    // makes the test independent of the winding of b.
    bool posSeen = false, negSeen = false;
    for (int e = 0; e < 4; e++)
    {
        float ca, cb, cc;
        vut_lineCoeffsf(&b[2 * kEdges[e][0]], &b[2 * kEdges[e][1]], &ca, &cb, &cc);
        int pos = 0, neg = 0;
        for (int v = 0; v < 4; v++)
        {
            float value = (a[2 * v] * ca + a[2 * v + 1] * cb) + cc;
            if (value == 0.0f)
            {
                *status = 2;
                return;
            }
            if (value < 0.0f)
                neg++;
            else
                pos++; /* not-a-number counts here too */
        }
        // Fails when a's vertices straddle this line, or all lie on the other side than for an
        // earlier edge. With b the counter-clockwise unit square and a spanning x 2 to 3, y 0.2 to
        // 0.8, the bottom edge gives four positive values and the right edge, 1 - x, four negative
        // ones.
        if ((pos && neg) || (!pos && posSeen) || (!neg && negSeen))
        {
            *status = 0;
            return;
        }
        posSeen = posSeen || pos;
        negSeen = negSeen || neg;
    }
}

void vut_quadOverlapf(const float a[8], const float b[8], int* overlap)
{
    using vut_quadimpl::kEdges;
    *overlap = 0;
    int status = 0;
    vut_quadInQuadf(a, b, &status);
    if (status == 0)
        vut_quadInQuadf(b, a, &status);
    if (status != 0)
    {
        *overlap = 1;
        return;
    }
    // Looks for a crossing between each edge of a and each edge of b, which catches shapes that
    // cut through each other without containing one another.
    for (int i = 0; i < 4; i++)
    {
        const float* p0 = &a[2 * kEdges[i][0]];
        const float u[2] = {a[2 * kEdges[i][1]] - p0[0], a[2 * kEdges[i][1] + 1] - p0[1]};
        for (int j = 0; j < 4; j++)
        {
            const float* q0 = &b[2 * kEdges[j][0]];
            const float v[2] = {b[2 * kEdges[j][1]] - q0[0], b[2 * kEdges[j][1] + 1] - q0[1]};
            float uu = u[0] * u[0] + u[1] * u[1];
            float vv = v[0] * v[0] + v[1] * v[1];
            float uv = u[0] * v[0] + u[1] * v[1];
            // Equals the squared cross product of u and v. s and t solve p0 + s u = q0 + t v
            // through its dot products with u and v. For u (2,0) from (0,0) and v (0,2) from
            // (1,-1), det is 16 and s and t are both 0.5, meeting at (1,0).
            float det = uu * vv - uv * uv;
            if (det == 0.0f)
                continue; /* parallel, or an edge of no length */
            const float w[2] = {q0[0] - p0[0], q0[1] - p0[1]};
            float uw = u[0] * w[0] + u[1] * w[1];
            float nvw = (-w[0]) * v[0] - w[1] * v[1];
            float s = (vv / det) * uw + nvw * (uv / det);
            // Written as a negated range so that a not-a-number is rejected too. Both ends are
            // included, so edges that meet at an end point count.
            if (!(s >= 0.0f && s <= 1.0f))
                continue;
            float t = (uv / det) * uw + (uu / det) * nvw;
            if (t >= 0.0f && t <= 1.0f)
            {
                *overlap = 1;
                return;
            }
        }
    }
}
