/*
 * Blends node values by inverse distance, once for a scalar and once for a vector. One pass over
 * the node list either gathers weights or stops at a node that coincides with the point, and the
 * two output blocks then read that shared result independently. Each block divides by the weights
 * of the nodes it could use, so a gap in the scalars does not disturb the vector.
 */
#include "XJOPolygonInterpolation.h"

#include "XJOGeometryMath.h"

#include <cmath>

namespace xj_polygon_interpolation
{

const int kMaxNodes = 16;
const float kUndefined = 3.4028235e38f;

// Written as a negated comparison so that NaN counts as undefined too. The limit sits below
// kUndefined, so a marker that lost some precision is still recognised.
bool Undefined(float x)
{
    return !(x <= 2.99e38f);
}

} // namespace xj_polygon_interpolation

bool XJInterpolateInPolygon(const XJVector* coordinates, int numCoordinates,
                            const int* polygonNodes, int numPolygonNodes, const float* scalars,
                            int numScalars, const XJVector* vectors, int numVectors, float power,
                            const XJVector& point, float* scalarOut, XJVector* vectorOut)
{
    using namespace xj_polygon_interpolation;
    const bool wantScalar = scalarOut && scalars;
    const bool wantVector = vectorOut && vectors;
    if (scalarOut)
        *scalarOut = kUndefined;
    if (vectorOut)
        *vectorOut = XJVector(kUndefined, kUndefined, kUndefined);
    if ((!wantScalar && !wantVector) || !coordinates || !polygonNodes || numPolygonNodes <= 0)
        return false;
    const int count = numPolygonNodes < kMaxNodes ? numPolygonNodes : kMaxNodes;
    double weights[kMaxNodes];
    int nodes[kMaxNodes];
    int used = 0;
    int exact = -1;
    for (int i = 0; i < count; ++i)
    {
        const int n = polygonNodes[i];
        if (n < 0 || n >= numCoordinates)
            continue;
        const XJVector& c = coordinates[n];
        const double dx = double(c.x) - point.x;
        const double dy = double(c.y) - point.y;
        const double dz = double(c.z) - point.z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        // Closer than about 1e-15 the weight would blow up or divide by zero, so the node's own
        // values are taken and the weights gathered before it are ignored.
        if (d2 < 1e-30)
        {
            exact = n;
            break;
        }
        nodes[used] = n;
        // The exponent acts on the squared distance: with power 1, nodes at distances 1 and 2
        // weigh 1 and 0.25, so scalars 10 and 20 blend to 15 / 1.25 = 12.
        weights[used] = 1.0 / std::pow(d2, double(power));
        ++used;
    }
    if (exact < 0 && used == 0)
        return false;

    if (wantScalar)
    {
        if (exact >= 0)
        {
            if (exact < numScalars && !Undefined(scalars[exact]))
                *scalarOut = scalars[exact];
        }
        else
        {
            double sum = 0.0, total = 0.0;
            for (int i = 0; i < used; ++i)
                if (nodes[i] < numScalars && !Undefined(scalars[nodes[i]]))
                {
                    sum += weights[i] * scalars[nodes[i]];
                    total += weights[i];
                }
            if (total > 0.0)
                *scalarOut = float(sum / total);
        }
    }
    if (wantVector)
    {
        auto defined = [&](int n)
        {
            return n < numVectors && !Undefined(vectors[n].x) && !Undefined(vectors[n].y) &&
                   !Undefined(vectors[n].z);
        };
        if (exact >= 0)
        {
            if (defined(exact))
                *vectorOut = vectors[exact];
        }
        else
        {
            double x = 0.0, y = 0.0, z = 0.0, total = 0.0;
            for (int i = 0; i < used; ++i)
                if (defined(nodes[i]))
                {
                    const XJVector& v = vectors[nodes[i]];
                    x += weights[i] * v.x;
                    y += weights[i] * v.y;
                    z += weights[i] * v.z;
                    total += weights[i];
                }
            if (total > 0.0)
                *vectorOut = XJVector(float(x / total), float(y / total), float(z / total));
        }
    }
    // True even when an output stayed undefined, so callers have to test the values as well.
    return true;
}
