// The constant topology records of the element types. Every reader and
// format depends on these numbers and orders: change nothing here without
// running the element-type consistency test.
#include "XJOElementTypes.h"

namespace XJElementTypeTables
{
// Holds the connectivity of the element types as constant arrays and joins them into one record
// per type code. Polygons, faces and edges name local nodes, which count within one element and
// become mesh nodes only through that element's own node list. The records at the end point at
// these arrays and repeat their lengths by hand, so an array and its counts must change together.
// Record k carries code k in its first column, because lookups index the table by code. Quadratic
// surfaces and solids reuse the corner faces and edges of their linear type, which works because
// their corners are numbered before their mid-edge nodes.
const uint8_t NF = XJET_NoFace;

// -- display polygons ---------------------------------------------------------
const XJElementTypePolygon kBeamPolygons[] = {{NF, 2, {0, 1}}};

// Node 1 is the middle node, so the beam is drawn as two segments that meet there. Each segment
// counts its own ends, hence 2 + 2 = 4 face-node values in the record for 3 nodes.
const XJElementTypePolygon kBeam3Polygons[] = {{NF, 2, {0, 1}}, {NF, 2, {1, 2}}};

// Surface types tag their polygons with face 0, their single face, so a request for face 0 finds
// them. Beams carry NF instead and are found by a request for all faces.
const XJElementTypePolygon kTrianglePolygons[] = {{0, 3, {0, 1, 2}}};

// Nodes 3, 4 and 5 lie on edges 0-1, 1-2 and 2-0. Each corner gets one triangle and 3-4-5 fills
// the middle, so 4 polygons of 3 nodes give the record's 12 face-node values.
const XJElementTypePolygon kTriangle6Polygons[] = {
    {0, 3, {0, 3, 5}}, {0, 3, {3, 1, 4}}, {0, 3, {4, 2, 5}}, {0, 3, {3, 4, 5}}};

const XJElementTypePolygon kQuadPolygons[] = {{0, 4, {0, 1, 2, 3}}};

// Nodes 4 to 7 lie on edges 0-1, 1-2, 2-3 and 3-0. Four corner triangles leave the inner
// quadrilateral 4-5-6-7, which is cut along 5-7; 6 triangles give 18 face-node values.
const XJElementTypePolygon kQuad8Polygons[] = {{0, 3, {0, 4, 7}}, {0, 3, {4, 1, 5}},
                                               {0, 3, {5, 2, 6}}, {0, 3, {6, 3, 7}},
                                               {0, 3, {4, 5, 7}}, {0, 3, {5, 6, 7}}};

// The corner triangles are those of Quad_8, but the inner quadrilateral becomes a fan of four
// triangles round centre node 8, so that node takes part in the drawing. 8 triangles give 24
// values.
const XJElementTypePolygon kQuad9Polygons[] = {
    {0, 3, {0, 4, 7}}, {0, 3, {4, 1, 5}}, {0, 3, {5, 2, 6}}, {0, 3, {6, 3, 7}},
    {0, 3, {4, 8, 7}}, {0, 3, {4, 5, 8}}, {0, 3, {5, 6, 8}}, {0, 3, {6, 7, 8}}};

// In the linear solids, polygon k lies on face k and repeats ring k of the face list, so the two
// lists must be kept alike.
const XJElementTypePolygon kTetrahedronPolygons[] = {
    {0, 3, {0, 2, 1}}, {1, 3, {0, 1, 3}}, {2, 3, {1, 2, 3}}, {3, 3, {0, 3, 2}}};

// Nodes 4 to 9 lie on edges 0-1, 1-2, 0-2, 0-3, 1-3 and 2-3. Each row is one face cut into four
// triangles. The polygons name 16 x 3 = 48 nodes, while the record's 24 values count each node
// once per face.
const XJElementTypePolygon kTetrahedron10Polygons[] = {
    {0, 3, {0, 6, 4}}, {0, 3, {6, 5, 4}}, {0, 3, {6, 2, 5}}, {0, 3, {4, 5, 1}},
    {1, 3, {0, 4, 7}}, {1, 3, {4, 8, 7}}, {1, 3, {4, 1, 8}}, {1, 3, {7, 8, 3}},
    {2, 3, {1, 5, 8}}, {2, 3, {5, 9, 8}}, {2, 3, {5, 2, 9}}, {2, 3, {8, 9, 3}},
    {3, 3, {2, 6, 9}}, {3, 3, {6, 7, 9}}, {3, 3, {6, 0, 7}}, {3, 3, {9, 7, 3}}};

// Faces 0 and 1 are the two ends, and faces 2 to 5 go round the sides starting at edge 0-1. Face 0
// runs 0-3-2-1, against the numbering, because it is seen from the other side than face 1.
const XJElementTypePolygon kHexahedronPolygons[] = {{0, 4, {0, 3, 2, 1}}, {1, 4, {4, 5, 6, 7}},
                                                    {2, 4, {0, 1, 5, 4}}, {3, 4, {1, 2, 6, 5}},
                                                    {4, 4, {2, 3, 7, 6}}, {5, 4, {0, 4, 7, 3}}};

// Mid-edge nodes exist only round the two ends: 8 to 11 on face 0 and 12 to 15 on face 1. Each end
// takes six triangles, and each side splits into two quadrilaterals, on face 2 along 8-12. That
// makes 12 + 8 = 20 polygons of mixed size.
const XJElementTypePolygon kHexahedron16Polygons[] = {
    {0, 3, {3, 10, 11}},    {0, 3, {10, 9, 11}},    {0, 3, {10, 2, 9}},     {0, 3, {11, 8, 0}},
    {0, 3, {11, 9, 8}},     {0, 3, {8, 9, 1}},      {1, 3, {4, 12, 15}},    {1, 3, {12, 13, 15}},
    {1, 3, {12, 5, 13}},    {1, 3, {15, 14, 7}},    {1, 3, {15, 13, 14}},   {1, 3, {14, 13, 6}},
    {2, 4, {0, 8, 12, 4}},  {2, 4, {8, 1, 5, 12}},  {3, 4, {1, 9, 13, 5}},  {3, 4, {9, 2, 6, 13}},
    {4, 4, {2, 10, 14, 6}}, {4, 4, {10, 3, 7, 14}}, {5, 4, {3, 11, 15, 7}}, {5, 4, {11, 0, 4, 15}}};

// Nodes 16 to 19 lie on edges 0-4, 1-5, 2-6 and 3-7, so each face has eight nodes and takes six
// triangles, 36 in all. On face 2 the four corner triangles leave 8-17-12-16, which is cut along
// 16-17.
const XJElementTypePolygon kHexahedron20Polygons[] = {
    {0, 3, {3, 10, 11}},  {0, 3, {10, 9, 11}},  {0, 3, {10, 2, 9}},   {0, 3, {11, 8, 0}},
    {0, 3, {11, 9, 8}},   {0, 3, {8, 9, 1}},    {1, 3, {4, 12, 15}},  {1, 3, {12, 13, 15}},
    {1, 3, {12, 5, 13}},  {1, 3, {15, 14, 7}},  {1, 3, {15, 13, 14}}, {1, 3, {14, 13, 6}},
    {2, 3, {0, 8, 16}},   {2, 3, {8, 17, 16}},  {2, 3, {8, 1, 17}},   {2, 3, {16, 12, 4}},
    {2, 3, {16, 17, 12}}, {2, 3, {12, 17, 5}},  {3, 3, {1, 9, 17}},   {3, 3, {9, 18, 17}},
    {3, 3, {9, 2, 18}},   {3, 3, {17, 13, 5}},  {3, 3, {17, 18, 13}}, {3, 3, {13, 18, 6}},
    {4, 3, {2, 10, 18}},  {4, 3, {10, 19, 18}}, {4, 3, {10, 3, 19}},  {4, 3, {18, 14, 6}},
    {4, 3, {18, 19, 14}}, {4, 3, {14, 19, 7}},  {5, 3, {3, 11, 19}},  {5, 3, {11, 16, 19}},
    {5, 3, {11, 0, 16}},  {5, 3, {19, 15, 7}},  {5, 3, {19, 16, 15}}, {5, 3, {15, 16, 4}}};

// Two triangular ends come first, then three quadrilateral sides. Polygon sizes differ within one
// element, so a total must be summed: 3 + 3 + 4 + 4 + 4 = 18.
const XJElementTypePolygon kPentahedronPolygons[] = {{0, 3, {0, 2, 1}},
                                                     {1, 3, {3, 4, 5}},
                                                     {2, 4, {0, 1, 4, 3}},
                                                     {3, 4, {1, 2, 5, 4}},
                                                     {4, 4, {0, 3, 5, 2}}};

// Nodes 6 to 8 lie on edges 0-1, 1-2 and 0-2, 9 to 11 on the matching edges of the other end, and
// 12 to 14 on 0-3, 1-4 and 2-5. Ends take four triangles and sides six: 2 x 4 + 3 x 6 = 26.
const XJElementTypePolygon kPentahedron15Polygons[] = {
    {0, 3, {0, 8, 6}},   {0, 3, {8, 7, 6}},   {0, 3, {8, 2, 7}},   {0, 3, {6, 7, 1}},
    {1, 3, {5, 11, 10}}, {1, 3, {11, 9, 10}}, {1, 3, {11, 3, 9}},  {1, 3, {10, 9, 4}},
    {2, 3, {0, 6, 12}},  {2, 3, {6, 1, 13}},  {2, 3, {12, 6, 9}},  {2, 3, {6, 13, 9}},
    {2, 3, {12, 9, 3}},  {2, 3, {9, 13, 4}},  {3, 3, {1, 7, 13}},  {3, 3, {7, 2, 14}},
    {3, 3, {13, 7, 10}}, {3, 3, {7, 14, 10}}, {3, 3, {13, 10, 4}}, {3, 3, {10, 14, 5}},
    {4, 3, {2, 8, 14}},  {4, 3, {8, 0, 12}},  {4, 3, {14, 8, 11}}, {4, 3, {8, 12, 11}},
    {4, 3, {14, 11, 5}}, {4, 3, {11, 12, 3}}};

// A polygon of one node lets a point go through the same polygon walk as the other types. It has
// no face or edge list, so those pointers in its record are null and their counts 0.
const XJElementTypePolygon kPointPolygons[] = {{NF, 1, {0}}};

// Node 4 is the apex and face 0 the base, the only quadrilateral: 4 + 4 x 3 = 16 face-node values.
const XJElementTypePolygon kPyramidPolygons[] = {{0, 4, {0, 3, 2, 1}},
                                                 {1, 3, {0, 1, 4}},
                                                 {2, 3, {1, 2, 4}},
                                                 {3, 3, {2, 3, 4}},
                                                 {4, 3, {0, 4, 3}}};

// Nodes 5 to 8 lie on base edges 0-1, 1-2, 2-3 and 3-0, and 9 to 12 on the edges from corners 0 to
// 3 up to the apex. The base takes six triangles and each side four: 6 + 16 = 22.
const XJElementTypePolygon kPyramid13Polygons[] = {
    {0, 3, {1, 5, 6}},  {0, 3, {5, 8, 6}},   {0, 3, {5, 0, 8}},  {0, 3, {6, 7, 2}},
    {0, 3, {6, 8, 7}},  {0, 3, {7, 8, 3}},   {1, 3, {0, 5, 9}},  {1, 3, {5, 10, 9}},
    {1, 3, {5, 1, 10}}, {1, 3, {9, 10, 4}},  {2, 3, {1, 6, 10}}, {2, 3, {6, 11, 10}},
    {2, 3, {6, 2, 11}}, {2, 3, {10, 11, 4}}, {3, 3, {2, 7, 11}}, {3, 3, {7, 12, 11}},
    {3, 3, {7, 3, 12}}, {3, 3, {11, 12, 4}}, {4, 3, {3, 8, 12}}, {4, 3, {8, 9, 12}},
    {4, 3, {8, 0, 9}},  {4, 3, {12, 9, 4}}};

// -- faces (all nodes in ring order) ------------------------------------------
// For the linear types this is also the corner-face list.
const XJElementTypeFace kTriangleFaces[] = {{3, {0, 1, 2}}};

// The ring alternates corner and mid-edge node, so its corners are entries 0, 2 and 4.
const XJElementTypeFace kTriangle6Faces[] = {{6, {0, 3, 1, 4, 2, 5}}};

// A ring shorter than eight leaves the other slots zero, and zero is a real local node, so readers
// have to stop at the node count.
const XJElementTypeFace kQuadFaces[] = {{4, {0, 1, 2, 3}}};

// Shared by Quad_8 and Quad_9.
const XJElementTypeFace kQuad8Faces[] = {{8, {0, 4, 1, 5, 2, 6, 3, 7}}};

// The sense of each ring gives its plane its outward side, which the point-inside test depends on;
// reversing one ring would flip the sign of that face's distance.
const XJElementTypeFace kTetrahedronFaces[] = {
    {3, {0, 2, 1}}, {3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {0, 3, 2}}};

// Without its mid-edge nodes, ring k is corner face k: 0-6-2-5-1-4 reduces to 0-2-1. Both lists
// are addressed with the same face number, so their order must agree.
const XJElementTypeFace kTetrahedron10Faces[] = {{6, {0, 6, 2, 5, 1, 4}},
                                                 {6, {0, 4, 1, 8, 3, 7}},
                                                 {6, {1, 5, 2, 9, 3, 8}},
                                                 {6, {0, 7, 3, 9, 2, 6}}};

// Hexahedron, Brick and Thick shell use this list for both their faces and their corner faces, and
// Hexahedron_16 and Hexahedron_20 for their corner faces, so a change here reaches five types.
const XJElementTypeFace kHexahedronFaces[] = {{4, {0, 3, 2, 1}}, {4, {4, 5, 6, 7}},
                                              {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}},
                                              {4, {2, 3, 7, 6}}, {4, {0, 4, 7, 3}}};

// The ends have 8 nodes and the sides 6, giving 16 + 24 = 40. On a side ring such as 0-8-1-5-12-4,
// edges 1-5 and 4-0 have no middle node, so the corners are not every second entry.
const XJElementTypeFace kHexahedron16Faces[] = {
    {8, {0, 11, 3, 10, 2, 9, 1, 8}}, {8, {4, 12, 5, 13, 6, 14, 7, 15}}, {6, {0, 8, 1, 5, 12, 4}},
    {6, {1, 9, 2, 6, 13, 5}},        {6, {2, 10, 3, 7, 14, 6}},         {6, {0, 4, 15, 7, 3, 11}}};

// Eight nodes fill the ring array completely, and 6 x 8 gives the record's 48 face-node values.
const XJElementTypeFace kHexahedron20Faces[] = {
    {8, {0, 11, 3, 10, 2, 9, 1, 8}},   {8, {4, 12, 5, 13, 6, 14, 7, 15}},
    {8, {0, 8, 1, 17, 5, 12, 4, 16}},  {8, {1, 9, 2, 18, 6, 13, 5, 17}},
    {8, {2, 10, 3, 19, 7, 14, 6, 18}}, {8, {0, 16, 4, 15, 7, 19, 3, 11}}};

// The face sizes 3, 3, 4, 4, 4 put the faces at offsets 0, 3, 6, 10 and 14 in a per-face-node list
// of 18 values.
const XJElementTypeFace kPentahedronFaces[] = {
    {3, {0, 2, 1}}, {3, {3, 4, 5}}, {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}}, {4, {0, 3, 5, 2}}};

// Triangular ends have 6 nodes and sides 8, so the total is 2 x 6 + 3 x 8 = 36.
const XJElementTypeFace kPentahedron15Faces[] = {{6, {0, 8, 2, 7, 1, 6}},
                                                 {6, {3, 9, 4, 10, 5, 11}},
                                                 {8, {0, 6, 1, 13, 4, 9, 3, 12}},
                                                 {8, {1, 7, 2, 14, 5, 10, 4, 13}},
                                                 {8, {0, 12, 3, 11, 5, 14, 2, 8}}};

// Only the base has a fourth corner, so the point-inside test builds a second plane for face 0
// alone.
const XJElementTypeFace kPyramidFaces[] = {
    {4, {0, 3, 2, 1}}, {3, {0, 1, 4}}, {3, {1, 2, 4}}, {3, {2, 3, 4}}, {3, {0, 4, 3}}};

// The total is 8 + 4 x 6 = 32, whereas the 22 display triangles name 66 nodes.
const XJElementTypeFace kPyramid13Faces[] = {{8, {0, 8, 3, 7, 2, 6, 1, 5}},
                                             {6, {0, 5, 1, 10, 4, 9}},
                                             {6, {1, 6, 2, 11, 4, 10}},
                                             {6, {2, 7, 3, 12, 4, 11}},
                                             {6, {0, 9, 4, 12, 3, 8}}};

// -- edges ---------------------------------------------------------------------
const XJElementTypeEdge kBeamEdges[] = {{{0, 1}}};

// Joins the two ends and passes over middle node 1; 0-1 would be only half the beam.
const XJElementTypeEdge kBeam3Edges[] = {{{0, 2}}};

// Edge k runs from corner k to the next one, and its middle node in Triangle_6 is 3 + k.
const XJElementTypeEdge kTriangleEdges[] = {{{0, 1}}, {{1, 2}}, {{2, 0}}};

// Edge k has middle node 4 + k in Quad_8 and Quad_9. Shell and Rigid Shell share this list.
const XJElementTypeEdge kQuadEdges[] = {{{0, 1}}, {{1, 2}}, {{2, 3}}, {{3, 0}}};

// This order does not follow the mid-edge numbering: edge 0 is 0-3, whose middle is node 7 in
// Tetrahedron_10, so a middle node cannot be computed from the edge index.
const XJElementTypeEdge kTetrahedronEdges[] = {{{0, 3}}, {{0, 1}}, {{1, 3}},
                                               {{1, 2}}, {{0, 2}}, {{2, 3}}};

// Each edge is listed once, lower node first, though two faces share it: 6 x 4 / 2 = 12. Edge 0 is
// 1-5, whose middle is node 17 in Hexahedron_20 and which has none in Hexahedron_16.
const XJElementTypeEdge kHexahedronEdges[] = {{{1, 5}}, {{0, 1}}, {{0, 4}}, {{0, 3}},
                                              {{1, 2}}, {{2, 6}}, {{5, 6}}, {{4, 5}},
                                              {{4, 7}}, {{3, 7}}, {{6, 7}}, {{2, 3}}};

// The 18 face corners pair up into 9 edges. Here too the order differs from the mid-edge
// numbering: edge 0 is 1-4, with middle node 13.
const XJElementTypeEdge kPentahedronEdges[] = {{{1, 4}}, {{0, 1}}, {{0, 3}}, {{0, 2}}, {{1, 2}},
                                               {{2, 5}}, {{4, 5}}, {{3, 4}}, {{3, 5}}};

// Unlike in the other solids, edge k has middle node 5 + k in Pyramid_13; edge 4, 0-4, has node 9.
const XJElementTypeEdge kPyramidEdges[] = {{{0, 1}}, {{1, 2}}, {{2, 3}}, {{0, 3}},
                                           {{0, 4}}, {{1, 4}}, {{2, 4}}, {{3, 4}}};
} // namespace XJElementTypeTables

// Short qualifier for the lists above; the engine is a unity build, so no
// using-directive here.
namespace XJETT = XJElementTypeTables;

// Columns: code, nodes, corners, polygons, face-node values, faces, edges,
// solid, reserved, name, keyword, polygons, faces, corner faces, edges.
const XJElementTypeInfo XJElementTypeTable[XJET_NumRecords] = {
    {0,
     2,
     2,
     1,
     2,
     0,
     1,
     0,
     {0, 0, 0, 0, 0},
     "Beam",
     "%BEAMS",
     XJETT::kBeamPolygons,
     nullptr,
     nullptr,
     XJETT::kBeamEdges},
    {1,
     3,
     2,
     2,
     4,
     0,
     1,
     0,
     {0, 0, 0, 0, 0},
     "Beam_3",
     "%BEAMS_3",
     XJETT::kBeam3Polygons,
     nullptr,
     nullptr,
     XJETT::kBeam3Edges},
    {2,
     3,
     3,
     1,
     3,
     1,
     3,
     0,
     {0, 0, 0, 0, 0},
     "Triangle",
     "%TRIANGLES",
     XJETT::kTrianglePolygons,
     XJETT::kTriangleFaces,
     XJETT::kTriangleFaces,
     XJETT::kTriangleEdges},
    {3,
     6,
     3,
     4,
     12,
     1,
     3,
     0,
     {0, 0, 0, 0, 0},
     "Triangle_6",
     "%TRIANGLES_6",
     XJETT::kTriangle6Polygons,
     XJETT::kTriangle6Faces,
     XJETT::kTriangleFaces,
     XJETT::kTriangleEdges},
    {4,
     4,
     4,
     1,
     4,
     1,
     4,
     0,
     {0, 0, 0, 0, 0},
     "Quad",
     "%QUADS",
     XJETT::kQuadPolygons,
     XJETT::kQuadFaces,
     XJETT::kQuadFaces,
     XJETT::kQuadEdges},
    {5,
     8,
     4,
     6,
     18,
     1,
     4,
     0,
     {0, 0, 0, 0, 0},
     "Quad_8",
     "%QUADS_8",
     XJETT::kQuad8Polygons,
     XJETT::kQuad8Faces,
     XJETT::kQuadFaces,
     XJETT::kQuadEdges},
    {6,
     9,
     4,
     8,
     24,
     1,
     4,
     0,
     {0, 0, 0, 0, 0},
     "Quad_9",
     "%QUADS_9",
     XJETT::kQuad9Polygons,
     XJETT::kQuad8Faces,
     XJETT::kQuadFaces,
     XJETT::kQuadEdges},
    {7,
     4,
     4,
     4,
     12,
     4,
     6,
     1,
     {0, 0, 0, 0, 0},
     "Tetrahedron",
     "%TETRAHEDRONS",
     XJETT::kTetrahedronPolygons,
     XJETT::kTetrahedronFaces,
     XJETT::kTetrahedronFaces,
     XJETT::kTetrahedronEdges},
    {8,
     10,
     4,
     16,
     24,
     4,
     6,
     1,
     {0, 0, 0, 0, 0},
     "Tetrahedron_10",
     "%TETRAHEDRONS_10",
     XJETT::kTetrahedron10Polygons,
     XJETT::kTetrahedron10Faces,
     XJETT::kTetrahedronFaces,
     XJETT::kTetrahedronEdges},
    {9,
     8,
     8,
     6,
     24,
     6,
     12,
     1,
     {0, 0, 0, 0, 0},
     "Hexahedron",
     "%HEXAHEDRONS",
     XJETT::kHexahedronPolygons,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronEdges},
    {10,
     16,
     8,
     20,
     40,
     6,
     12,
     1,
     {0, 0, 0, 0, 0},
     "Hexahedron_16",
     "%HEXAHEDRONS_16",
     XJETT::kHexahedron16Polygons,
     XJETT::kHexahedron16Faces,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronEdges},
    {11,
     20,
     8,
     36,
     48,
     6,
     12,
     1,
     {0, 0, 0, 0, 0},
     "Hexahedron_20",
     "%HEXAHEDRONS_20",
     XJETT::kHexahedron20Polygons,
     XJETT::kHexahedron20Faces,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronEdges},
    {12,
     6,
     6,
     5,
     18,
     5,
     9,
     1,
     {0, 0, 0, 0, 0},
     "Pentahedron",
     "%PENTAHEDRONS",
     XJETT::kPentahedronPolygons,
     XJETT::kPentahedronFaces,
     XJETT::kPentahedronFaces,
     XJETT::kPentahedronEdges},
    {13,
     15,
     6,
     26,
     36,
     5,
     9,
     1,
     {0, 0, 0, 0, 0},
     "Pentahedron_15",
     "%PENTAHEDRONS_15",
     XJETT::kPentahedron15Polygons,
     XJETT::kPentahedron15Faces,
     XJETT::kPentahedronFaces,
     XJETT::kPentahedronEdges},
    {14,
     8,
     8,
     6,
     24,
     6,
     12,
     1,
     {0, 0, 0, 0, 0},
     "Brick",
     "%BRICK",
     XJETT::kHexahedronPolygons,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronEdges},
    {15,
     8,
     8,
     6,
     24,
     6,
     12,
     1,
     {0, 0, 0, 0, 0},
     "Thick shell",
     "%THICKSHELL",
     XJETT::kHexahedronPolygons,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronFaces,
     XJETT::kHexahedronEdges},
    {16,
     4,
     4,
     1,
     4,
     1,
     4,
     0,
     {0, 0, 0, 0, 0},
     "Shell",
     "%SHELL",
     XJETT::kQuadPolygons,
     XJETT::kQuadFaces,
     XJETT::kQuadFaces,
     XJETT::kQuadEdges},
    {17,
     4,
     4,
     1,
     4,
     1,
     4,
     0,
     {0, 0, 0, 0, 0},
     "Rigid Shell",
     "%RIGIDSHELL",
     XJETT::kQuadPolygons,
     XJETT::kQuadFaces,
     XJETT::kQuadFaces,
     XJETT::kQuadEdges},
    {18,
     1,
     1,
     1,
     1,
     0,
     0,
     0,
     {0, 0, 0, 0, 0},
     "Point",
     "%POINTS",
     XJETT::kPointPolygons,
     nullptr,
     nullptr,
     nullptr},
    {19,
     5,
     5,
     5,
     16,
     5,
     8,
     1,
     {0, 0, 0, 0, 0},
     "Pyramid",
     "%PYRAMIDS",
     XJETT::kPyramidPolygons,
     XJETT::kPyramidFaces,
     XJETT::kPyramidFaces,
     XJETT::kPyramidEdges},
    {20,
     13,
     5,
     22,
     32,
     5,
     8,
     1,
     {0, 0, 0, 0, 0},
     "Pyramid_13",
     "%PYRAMIDS_13",
     XJETT::kPyramid13Polygons,
     XJETT::kPyramid13Faces,
     XJETT::kPyramidFaces,
     XJETT::kPyramidEdges},
    {21,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     {0, 0, 0, 0, 0},
     "Unknown",
     "%UNKNOWN",
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    {22, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0}, "NULL", "NULL", nullptr, nullptr, nullptr, nullptr},
};
