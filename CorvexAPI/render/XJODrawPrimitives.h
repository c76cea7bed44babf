// Free drawing functions in immediate-mode OpenGL shared by parts,
// primitives, annotations, overlays and plots. Each issues its own
// glBegin/glEnd unless said otherwise and leaves the matrix stack as it
// found it; colours, lighting and line widths are the caller's.
#ifndef XJODRAWPRIMITIVES_H
#define XJODRAWPRIMITIVES_H

#include "XJOGeometryMath.h"

#include <cstdint>

class XJBitmapFont;
class XJColorLegend;
class XJDrawContext;

// Cap types of the solids.
enum
{
    XJCapNone = 0,
    XJCapDisk = 1,
    XJCapSphere = 2
};

// A plot curve's marker: type, size in pixels and colour.
struct XJPlotSymbol
{
    int type;
    int size;
    unsigned char color[3];
};

// Colour index i through a legend: a texture coordinate for textured
// fringes, else the legend's RGB colour.
void XJSendLegendColor(const XJColorLegend* legend, int index);

void XJDrawPoint2D(const float* p);
void XJDrawPoint(const float* p);
void XJDrawPointD(const double* p);
void XJDrawLine2D(const float* a, const float* b);
void XJDrawLine(const float* a, const float* b);
void XJDrawLine(const XJVector& a, const XJVector& b);
void XJDrawLineD(const double* a, const double* b);
void XJDrawRect2D(float x0, float y0, float x1, float y1);
void XJDrawRect2D(const float* rect);
void XJDrawRectangle(bool filled, float width, float height);
void XJDrawRectangleAt(const XJVector& point, bool filled, float width, float height);
void XJDrawQuad(const XJVector& p0, const XJVector& p1, const XJVector& p2, const XJVector& p3,
                const XJVector* normal, bool filled);
void XJDrawOrientedRectangle(const XJVector& centre, const XJVector* normal, const XJVector* u,
                             const XJVector* v, bool filled, float width, float height);

// The head of an arrow at to, pointing away from from; the shaft is the
// caller's. Styles 1/101/999, 2/102, 3/103, 4 and 105.
void XJDrawArrow(const XJVector& from, const XJVector& to, int style, float size);

void XJDrawBox(const XJVector& centre, const XJVector& size, bool filled);
void XJDrawQuadBox(const XJVector& p0, const XJVector& p1, const XJVector& p2, const XJVector& p3,
                   const XJVector& p4, const XJVector& p5, const XJVector& p6, const XJVector& p7,
                   const XJColorLegend* legend, int bottomColor, int topColor);
void XJDrawPyramid(const XJVector& apex, const XJVector& b0, const XJVector& b1, const XJVector& b2,
                   const XJVector& b3, bool filled);

void XJDrawSphere(int slices, int stacks, bool smooth, float radius);
void XJDrawSphereAt(const XJVector& point, int slices, int stacks, bool smooth, float radius);
void XJDrawDisk(int slices, int loops, bool filled, float inner, float outer);
// Start and sweep in radians.
void XJDrawPartialDisk(int slices, int loops, bool filled, float inner, float outer, float start,
                       float sweep);
void XJDrawDiskAt(const XJVector& centre, const XJVector& direction, int slices, int loops,
                  bool filled, float inner, float outer);
void XJDrawHemisphere(int slices, int stacks, bool upward, float radius, float height);
// Angle 0 along +y, positive angles toward +x. A negative count follows
// the step: a full turn of steps, at least one line.
void XJDrawRadialLines(int count, float inner, float outer, float start, float step);
void XJDrawRadialLine(float inner, float outer, float angle);

void XJDrawCylinder(int slices, bool smooth, const XJColorLegend* legend, int bottomColor,
                    int topColor, int bottomCap, float radius, float height, int topCap);
void XJDrawCone(int slices, bool smooth, const XJColorLegend* legend, int bottomColor, int topColor,
                int bottomCap, float bottomRadius, float topRadius, float height, int topCap);
void XJDrawCylinderBetween(const XJVector& from, const XJVector& to, bool smooth, int slices,
                           const XJColorLegend* legend, int bottomColor, float radius, int topColor,
                           int bottomCap, int topCap);
void XJDrawConeBetween(const XJVector& from, const XJVector& to, int slices, bool smooth,
                       const XJColorLegend* legend, int bottomColor, float bottomRadius,
                       float topRadius, int topColor, int bottomCap, int topCap);
void XJDrawPipeBetween(const XJVector& from, const XJVector& to, bool smooth, int slices,
                       const XJColorLegend* legend, int bottomColor, float outerRadius,
                       float wallThickness, int topColor, int bottomCap, int topCap);
void XJDrawSolidArrow(const XJVector& from, const XJVector& to, int slices, bool smooth,
                      bool capped, float radius, float headLengthFraction, float headRadiusFactor);

float XJGetMarkerSize(const XJVector& eye, const XJVector* direction, const XJVector& point,
                      float divisor, float fraction);
float XJDrawSphereMarker(const XJVector& eye, const XJVector* direction, const XJVector& point,
                         int slices, bool smooth, float divisor, float fraction);
float XJDrawCubeMarker(const XJVector& eye, const XJVector* direction, const XJVector& point,
                       bool filled, float divisor, float fraction);

void XJDrawPolygon(const XJVector* coordinates, const int* corners, int count, bool computeNormal,
                   const uint16_t* colorIndices, const XJColorLegend* legend, bool perCornerColors,
                   bool filled);
// Colour modes: 1 per node, 2 one colour, 3 per local node, 4 per face,
// 5 per face node; anything else draws without colours.
void XJDrawElement(XJDrawContext* drawContext, const XJVector* coordinates, const int* nodes,
                   int elementType, bool computeNormal, bool asFaces, int colorMode,
                   const uint16_t* colorIndices, const XJColorLegend* legend);

// One plot marker in window pixels centred on (x, y).
void XJDrawPlotSymbol(const XJPlotSymbol& symbol, XJBitmapFont* font, int x, int y);
// The letters of plot symbol types 100..801; empty for other types.
bool XJPlotSymbolLetters(int type, char out[3]);

// The matrix that turns the x, y and z axes into X, Y and Z and moves the
// origin onto the given point.
void XJAxisTransform(const XJVector& X, const XJVector& Y, const XJVector& Z,
                     const XJVector& origin, XJMatrix4& out);

#endif
