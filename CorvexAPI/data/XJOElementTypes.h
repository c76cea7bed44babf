// The element-type table: one constant topology record per type code that
// every reader, the XJF format, the FEM elements and the display side share,
// and the free functions that answer questions from it.
//
// Codes 0..21 are element types, 22 ("NULL") means that no type is set.
// Local nodes 0..corners-1 are the corner nodes (Beam_3 is the exception:
// its ends are 0 and 2). Every face ring, in the face lists and in the
// display polygons of solids, is counter-clockwise seen from outside.
//
// The inline lookups do not check the code: callers hold 0..22.
#ifndef XJOELEMENTTYPES_H
#define XJOELEMENTTYPES_H

#include <cstdint>

#include "XJOString.h"

class XJIntArray;
class XJPartIFS;
class XJVector;

enum XJElementTypeCode
{
    XJET_Beam = 0,
    XJET_Beam3 = 1,
    XJET_Triangle = 2,
    XJET_Triangle6 = 3,
    XJET_Quad = 4,
    XJET_Quad8 = 5,
    XJET_Quad9 = 6,
    XJET_Tetrahedron = 7,
    XJET_Tetrahedron10 = 8,
    XJET_Hexahedron = 9,
    XJET_Hexahedron16 = 10,
    XJET_Hexahedron20 = 11,
    XJET_Pentahedron = 12,
    XJET_Pentahedron15 = 13,
    XJET_Brick = 14,
    XJET_ThickShell = 15,
    XJET_Shell = 16,
    XJET_RigidShell = 17,
    XJET_Point = 18,
    XJET_Pyramid = 19,
    XJET_Pyramid13 = 20,
    XJET_Unknown = 21,
    XJET_NULL = 22,
    XJET_NumRecords = 23
};

// Face tag of a display polygon that lies on no face (beams, points).
const int XJET_NoFace = 255;

// 10 bytes: the face the polygon lies on, its node count, local nodes.
struct XJElementTypePolygon
{
    uint8_t face;
    uint8_t numNodes;
    uint8_t nodes[8];
};

// 9 bytes: node count and local nodes in ring order.
struct XJElementTypeFace
{
    uint8_t numNodes;
    uint8_t nodes[8];
};

// The two corner nodes of an edge.
struct XJElementTypeEdge
{
    uint8_t nodes[2];
};

struct XJElementTypeInfo
{
    int32_t type;
    uint8_t numNodes;
    uint8_t numCornerNodes;
    uint8_t numPolygons;
    // Values one element carries in a per-face-node result: the face node
    // total for solids, the display-polygon node total otherwise.
    uint8_t numFaceNodeValues;
    uint8_t numFaces;
    uint8_t numEdges;
    uint8_t solid;
    uint8_t reserved[5];
    const char* name;
    const char* xjfKeyword;
    const XJElementTypePolygon* polygons; // null when absent
    const XJElementTypeFace* faces;
    const XJElementTypeFace* cornerFaces;
    const XJElementTypeEdge* edges;
};

// Indexed by the type code (XJOElementTypeTables.cpp).
extern const XJElementTypeInfo XJElementTypeTable[XJET_NumRecords];

inline const XJElementTypeInfo& XJElementTypeGetInfo(int type)
{
    return XJElementTypeTable[type];
}
inline int XJElementTypeNumNodes(int type)
{
    return XJElementTypeTable[type].numNodes;
}
inline int XJElementTypeNumCornerNodes(int type)
{
    return XJElementTypeTable[type].numCornerNodes;
}
inline int XJElementTypeNumPolygons(int type)
{
    return XJElementTypeTable[type].numPolygons;
}
inline int XJElementTypeNumFaceNodeValues(int type)
{
    return XJElementTypeTable[type].numFaceNodeValues;
}
inline int XJElementTypeNumFaces(int type)
{
    return XJElementTypeTable[type].numFaces;
}
inline int XJElementTypeNumEdges(int type)
{
    return XJElementTypeTable[type].numEdges;
}
inline bool XJElementTypeIsSolid(int type)
{
    return XJElementTypeTable[type].solid != 0;
}
inline const XJElementTypePolygon* XJElementTypePolygons(int type)
{
    return XJElementTypeTable[type].polygons;
}
inline const XJElementTypeFace* XJElementTypeFaces(int type)
{
    return XJElementTypeTable[type].faces;
}
inline const XJElementTypeFace* XJElementTypeCornerFaces(int type)
{
    return XJElementTypeTable[type].cornerFaces;
}
inline const XJElementTypeEdge* XJElementTypeEdges(int type)
{
    return XJElementTypeTable[type].edges;
}
inline bool XJElementTypeIsValid(int type)
{
    return type >= 0 && type < XJET_NumRecords;
}

// -- names --------------------------------------------------------------------
XJString XJElementTypeName(int type);
XJString XJElementTypeXJFKeyword(int type);
// Exact, case-sensitive; 21 (Unknown) when nothing matches or name is null.
int XJElementTypeFromName(const XJString& name);
// Exact; 22 (NULL) when nothing matches or keyword is null.
int XJElementTypeFromXJFKeyword(const XJString& keyword);
int XJElementTypeMaxNodes();

// -- face walks ---------------------------------------------------------------
// The face functions need a type with faces and a face below its count.
int XJElementTypeFaceNodeCount(int type, int face);
int XJElementTypeFaceNodeTotal(int type);
// Running sums of the face node counts (0 first); false for a type without
// faces, and false with the allocation flag set when the array cannot be
// sized.
bool XJElementTypeFaceStarts(int type, XJIntArray* starts);
// What XJElementTypeGetPolygons adds for the same arguments; face -1 means
// all display polygons.
void XJElementTypeGetFace(int type, int face, int* numPolygons, int* numNodes, bool cornersOnly);
// Appends the display polygons of one element (its node indices in local
// order) to the face set; face -1 means all. False at the first refusal.
bool XJElementTypeGetPolygons(int type, const int* elementNodes, XJPartIFS* surface,
                              int elementIndex, int face, bool cornersOnly);

// -- natural coordinates and evaluation ------------------------------------
// (0, 0, 0) for codes 18..22 and for a node beyond its type's list.
void XJElementTypeGetNodeNaturalCoordinates(int type, int localNode, XJVector& out);
// The position at natural coordinates from the element's node positions
// (positions[elementNodes[k]]); false, out untouched, for a type without
// nodes. The caller vouches for the indices.
bool XJElementTypeGetPositionAtNaturalCoordinates(int type, const XJVector* positions,
                                                  const int* elementNodes, const XJVector& natural,
                                                  XJVector& out);
// Natural coordinates pulled towards the centre by the shrink factor, corner
// and face values always to at most 0.75.
void XJElementTypeShrinkNaturalCoordinates(const XJVector& natural, float factor, XJVector& out);
// The element as a convex body bounded by its corner-face planes. face
// receives the face the point lies on (within a relative tolerance) or -1.
// The caller vouches for the indices.
bool XJElementTypeIsPointInside(const XJVector& point, const XJVector* positions,
                                const int* elementNodes, int type, int* face);

#endif
