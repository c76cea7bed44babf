/*
 * Fills the two measure styles with their starting look. Both constructors run SetDefaults and the
 * plain fields have no other initial value, so a field added to a style must be set here too.
 */
#include "XJOMeasureStyle.h"

namespace XJMeasureStyleImpl
{
void SetRGB(unsigned char* out, unsigned char r, unsigned char g, unsigned char b)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
}
} // namespace XJMeasureStyleImpl

void XJDistanceMeasureStyle::SetDefaults()
{
    showPoints = true;
    showLine = true;
    // Off here, while the angle style starts with its label on.
    showLabel = false;
    onTop = false;
    XJMeasureStyleImpl::SetRGB(firstPointColor, 192, 192, 192);
    XJMeasureStyleImpl::SetRGB(secondPointColor, 192, 192, 192);
    XJMeasureStyleImpl::SetRGB(lineColor, 255, 255, 255);
    lineWidth = 1;
    prefix = XJString();
    suffix = XJString();
    text = XJString();
    labelStyle.SetDefaults();
}

void XJAngleMeasureStyle::SetDefaults()
{
    showPoints = true;
    showLines = true;
    showArc = true;
    showLabel = true;
    onTop = false;
    degrees = true;
    XJMeasureStyleImpl::SetRGB(firstPointColor, 192, 192, 192);
    XJMeasureStyleImpl::SetRGB(vertexColor, 192, 192, 192);
    XJMeasureStyleImpl::SetRGB(thirdPointColor, 192, 192, 192);
    XJMeasureStyleImpl::SetRGB(lineColor, 255, 255, 255);
    XJMeasureStyleImpl::SetRGB(arcColor, 255, 0, 255);
    lineWidth = 1;
    arcLineWidth = 1;
    // About a third of the shorter leg: with legs of 30 and 60 the radius is about 10.
    arcRadius = 33.33f;
    prefix = XJString();
    suffix = XJString();
    text = XJString();
    labelStyle.SetDefaults();
}
