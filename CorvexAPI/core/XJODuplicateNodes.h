// Merging of coinciding nodes in polygon connectivity, and compaction of
// polygon index lists that merging (or anything else) left with repeated
// or collapsed corners.
//
// Merging redirects indices only: coordinates are neither moved nor
// removed. It sorts the nodes once and compares sorted neighbours only, so
// it costs n log n instead of comparing every pair. The price: a chain of
// nodes, each coinciding with its sorted neighbour, becomes one group even
// when its ends lie further apart, and two coinciding nodes that the sort
// separates (by a node between them in the leading coordinate) stay
// apart. The survivor of a group is its first node in the sorted order.
#ifndef XJODUPLICATENODES_H
#define XJODUPLICATENODES_H

class XJVector;

// Nodes equal component by component within the float tolerance. False,
// indices untouched, only when the work arrays cannot be allocated.
// Indices outside 0..numCoordinates-1 are left as they are.
bool XJRemoveDuplicatedNodes(int* indices, int numIndices, const XJVector* coordinates,
                             int numCoordinates);
// Sorted by the given component order (0 x, 1 y, 2 z, most significant
// first; null for x, y, z), merged when nearer than the tolerance.
bool XJRemoveDuplicatedNodes(int* indices, int numIndices, const XJVector* coordinates,
                             int numCoordinates, const int componentOrder[3], float tolerance);

// One polygon: runs of equal consecutive indices written once, and for a
// closed polygon a repeat across the closing edge dropped. An open
// polyline is copied unchanged unless all its indices are equal. Returns
// the new count, 0 for a collapsed polygon or fewer than 2 indices.
// destination may be source itself or lie before it.
int XJCompactPolygonIndices(const int* source, int count, bool closed, int* destination);

// A whole list in place: sizes[j] is the index count of polygon j; collapsed
// polygons are dropped from both arrays. True when the total or the number
// of polygons changed. A list whose sizes add up to more than totalCount is
// left untouched (false, counts unchanged).
bool XJCompactPolygonList(int* indices, int totalCount, unsigned char* sizes, int numPolygons,
                          bool closed, int& newTotal, int& newNumPolygons);

#endif
