// Values at a point inside a polygon from the values at its nodes.
#ifndef XJOPOLYGONINTERPOLATION_H
#define XJOPOLYGONINTERPOLATION_H

class XJVector;

// Weighs each of the polygon's first 16 nodes by the inverse of its squared
// distance to the point raised to power, the weights summing to 1; a node at
// the point gives its own values. Node indices outside coordinates, or
// outside a value array, are left out, and so are undefined values: an
// output no node can feed is left undefined (the largest float). Either
// value source and its output may be null. False when no output was asked
// or the polygon has no node to weigh.
bool XJInterpolateInPolygon(const XJVector* coordinates, int numCoordinates,
                            const int* polygonNodes, int numPolygonNodes, const float* scalars,
                            int numScalars, const XJVector* vectors, int numVectors, float power,
                            const XJVector& point, float* scalarOut, XJVector* vectorOut);

#endif
