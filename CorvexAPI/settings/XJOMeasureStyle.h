// How a distance or an angle measure is drawn: which of its points, lines,
// arc and label show, their colours and the label's texts and style.
#ifndef XJOMEASURESTYLE_H
#define XJOMEASURESTYLE_H

#include "XJOLabel.h"
#include "XJOString.h"

struct XJDistanceMeasureStyle
{
    bool showPoints;
    bool showLine;
    bool showLabel;
    bool onTop; // drawn over the model, hidden parts dashed
    unsigned char firstPointColor[3];
    unsigned char secondPointColor[3];
    unsigned char lineColor[3];
    int lineWidth;
    XJString prefix;
    XJString suffix;
    XJString text; // blank: the measured distance is shown
    XJLabelStyle labelStyle;

    XJDistanceMeasureStyle() { SetDefaults(); }
    void SetDefaults();
};

struct XJAngleMeasureStyle
{
    bool showPoints;
    bool showLines;
    bool showArc;
    bool showLabel;
    bool onTop;
    bool degrees; // else radians
    unsigned char firstPointColor[3];
    unsigned char vertexColor[3];
    unsigned char thirdPointColor[3];
    unsigned char lineColor[3];
    unsigned char arcColor[3];
    int lineWidth;
    int arcLineWidth;
    float arcRadius; // percent of the shorter leg
    XJString prefix;
    XJString suffix;
    XJString text;
    XJLabelStyle labelStyle;

    XJAngleMeasureStyle() { SetDefaults(); }
    void SetDefaults();
};

#endif
