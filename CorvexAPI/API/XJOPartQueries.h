// Item look-ups on a display part that picking, selection, highlights and
// the minimum and maximum labels share: node IDs and indices through the
// nodes the part draws, and polygon centres.
#ifndef XJOPARTQUERIES_H
#define XJOPARTQUERIES_H

class XJPart;
class XJDisplayNodes;
class XJVector;

namespace XJPartQueries
{
// The nodes the part draws (displaced when shown), else its own.
const XJDisplayNodes* DrawnNodes(const XJPart& part);
// From the drawn nodes' ID list, else the own nodes' list; -1 without.
int NodeID(const XJPart& part, int index);
// -1 when no node has the ID.
int FindNodeIndex(const XJPart& part, int id);
// Mean of the polygon's drawn node coordinates, in the part's own frame;
// false for a polygon out of range or without usable nodes.
bool PolygonCenter(const XJPart& part, int polygon, XJVector& out);
} // namespace XJPartQueries

#endif
