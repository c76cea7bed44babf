// What a face set sends to GL for one polygon and for its edge lines. The
// face set's own draws and the display part's passes both send through
// these, so that a rule changed here reaches every picture; each keeps only
// its own choice of runs and its own tests of which polygons to skip.
#pragma once

#include <climits>

class XJColorLegend;
class XJDrawContext;
class XJIFS;
class XJNormals;

struct XJIFSVertexSource
{
    const XJIFS* ifs = nullptr;
    const float* coordinates = nullptr; // three floats per node
    int numNodes = 0;
    const XJNormals* polygonNormals = nullptr;
    const XJNormals* nodeNormals = nullptr;
    bool smooth = false;
    bool byteNormals = true;
    // Fringe colours; without a legend the polygons take the current
    // colour. Mapping: 1 one index per polygon, 2 per node, 3 per corner;
    // an index past numColours reads as 0 (no value).
    XJColorLegend* legend = nullptr;
    bool texturedLegend = false;
    const unsigned short* colours = nullptr;
    int numColours = INT_MAX;
    int mapping = 0;
    unsigned char alpha = 255;
    // Set while an image texture takes its coordinates from the vertex
    // positions, with the node normals its nearest-plane mapping reads.
    XJDrawContext* texture = nullptr;
    const XJNormals* textureNodeNormals = nullptr;
    // Texture coordinates the caller computed: two shorts per polygon, or
    // per node when texCoordsPerNode.
    const short* texCoords = nullptr;
    bool texCoordsPerNode = false;
};

// Whether the polygon's list and nodes lie inside the arrays.
bool XJIFSPolygonDrawable(const XJIFSVertexSource& source, int polygon);

// A normal of three signed bytes, as bytes or scaled to floats.
void XJIFSEmitNormal(const signed char* normal, bool byteNormals);

// The polygon's vertices inside an open glBegin: its colour, normals (lit
// only: flat the polygon's once, smooth each node's or, where undefined,
// the polygon's), corner colours, texture coordinates and positions.
// The polygon must be drawable.
void XJIFSEmitPolygon(const XJIFSVertexSource& source, int polygon, bool lit);

// The edges whose edge type has bit 1 (mesh) or, outlineOnly, bit 2
// (outline), as GL_LINES in one run or one begin/end each; 2-node polygons
// give their line when includeLines; a polygon whose flag byte shares a bit
// with hiddenMask gives none. With a legend the ends take per-node colours.
void XJIFSEmitEdges(const XJIFSVertexSource& source, const unsigned char* edgeTypes,
                    int numEdgeTypes, const unsigned char* flags, int numFlags,
                    unsigned char hiddenMask, bool outlineOnly, bool includeLines, bool oneAtATime);
