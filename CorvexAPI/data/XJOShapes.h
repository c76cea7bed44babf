// Simple shapes built as display geometry: a node set and, where asked, a
// face set whose polygons index it. Vector glyphs and test commands build
// their solids from these. Every function answers false when an array
// cannot be allocated; the outputs may then be partly filled.
//
// Rings of n nodes put node i at angle i * 2 pi / n, the first on +y, the
// points running counter-clockwise seen from +z.
#ifndef XJOSHAPES_H
#define XJOSHAPES_H

#include "XJOGeometryMath.h"
#include "XJOValueTypes.h"

class XJFloatArray;
class XJIFS;
class XJNodes;

bool XJCreateLine(XJVector p0, XJVector p1, XJIFS& faces, XJNodes& nodes);
// Appends its ring to the nodes already held (so rings stack up); the face
// set, when given, gets the n ring edges.
bool XJCreateCircle(XJVector centre, int n, XJIFS* faces, XJNodes& nodes, float r);
bool XJCreateGrid(float z, XJVector2F min, XJVector2F max, int nx, int ny, XJIFS& faces,
                  XJNodes& nodes);
bool XJCreateBox(XJVector centre, XJVector size, XJIFS& faces, XJNodes& nodes);
// Node 0 the centre, a ring of radius r in z = 0; facing +z, or -z with
// reverse.
bool XJCreateDisc(int n, bool reverse, XJIFS* faces, XJNodes& nodes, float r);
// profile: (u, v) pairs, treated as a closed loop. A negative sweep is a
// full closed turn.
bool XJCreateRevolution(const XJFloatArray& profile, int n, XJIFS& faces, XJNodes& nodes,
                        float offset, float startAngle, float sweep);
bool XJCreateCircleProfile(int n, XJFloatArray& profile, float r);
bool XJCreateTorus(int n, int m, XJIFS& faces, XJNodes& nodes, float R, float r);
bool XJCreateTorusSegment(int n, int m, XJIFS& faces, XJNodes& nodes, float R, float r,
                          float startAngle, float sweep);
// n slices, m stacks; the poles on the z axis.
bool XJCreateSphere(XJVector centre, int n, int m, bool outward, XJIFS& faces, XJNodes& nodes,
                    float R);
// A half ellipsoid above z = 0 (below with outward off), open at z = 0.
bool XJCreateHemisphere(int n, int m, bool outward, XJIFS& faces, XJNodes& nodes, float rxy,
                        float rz);
// Rings of radius r0 at the origin to r1 at the axis, all parallel to
// z = 0. Faces point outward with reverse set.
bool XJCreateTube(int n, bool reverse, bool capBase, bool capTop, XJIFS& faces, XJNodes& nodes,
                  float r0, float r1, XJVector axis, int segments);
bool XJCreateTubeZ(int n, bool reverse, bool capBase, bool capTop, XJIFS& faces, XJNodes& nodes,
                   float r0, float r1, float length, int segments);
bool XJCreateTubeBetween(XJVector start, XJVector end, int n, bool reverse, bool capBase,
                         bool capTop, float r0, float r1, XJIFS& faces, XJNodes& nodes,
                         int segments);
// Base ring of radius r in z = 0, apex at (0, 0, height); one shared apex
// node, or one per side triangle for sharp normals.
bool XJCreateCone(int n, bool reverse, bool capBase, bool singleApex, XJIFS& faces, XJNodes& nodes,
                  float r, float height);
bool XJCreateConeBetween(XJVector start, XJVector end, int n, bool reverse, bool capBase,
                         bool singleApex, float r, XJIFS& faces, XJNodes& nodes);
// Appends a second shape's nodes, moved by the offset, and its polygons
// with their node numbers shifted past the nodes already held.
bool XJAppendShape(XJIFS& faces, XJNodes& nodes, const XJIFS& moreFaces, const XJNodes& moreNodes,
                   const XJVector& offset);
// A rotation that carries +z to the direction with a fixed roll about it;
// the identity for a zero direction or +z itself.
void XJRotationFromZ(XJVector direction, XJMatrix4& out);

#endif
