/*
 * Answers questions about a part's nodes and polygons from the nodes currently drawn. ID lookups
 * turn to the part's own display nodes when the drawn ones carry no IDs, while polygon centres use
 * the drawn positions.
 */
#include "XJOPartQueries.h"

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPart.h"

namespace XJPartQueries
{
const XJDisplayNodes* DrawnNodes(const XJPart& part)
{
    bool displaced = false;
    const XJDisplayNodes* nodes = part.GetDisplayNodes(&displaced);
    // Falls back to the part's own display nodes when there are no others to draw.
    return nodes ? nodes : part.GetDisplayNodes();
}

int NodeID(const XJPart& part, int index)
{
    const XJNodes* lists[2] = {XJDisplayNodes::GetNodes(DrawnNodes(part)),
                               XJDisplayNodes::GetNodes(part.GetDisplayNodes())};
    for (const XJNodes* nodes : lists)
    {
        const XJIntArray* ids = nodes ? nodes->GetIDArray() : nullptr;
        // The first list with an ID array decides: an index outside it gives -1 without trying the
        // second list.
        if (ids)
            return index >= 0 && index < ids->GetNumItems() ? (*ids)[index] : -1;
    }
    return -1;
}

int FindNodeIndex(const XJPart& part, int id)
{
    const XJNodes* lists[2] = {XJDisplayNodes::GetNodes(DrawnNodes(part)),
                               XJDisplayNodes::GetNodes(part.GetDisplayNodes())};
    for (const XJNodes* nodes : lists)
        if (nodes && nodes->HasIDs())
            return nodes->FindNodeIndex(id);
    return -1;
}

// Averages the corners, leaving out invalid node indices: (0,0,0), (3,0,0), (0,3,0) and one
// invalid corner give used = 3 and the centre (1,1,0). On false, out is unchanged.
bool PolygonCenter(const XJPart& part, int polygon, XJVector& out)
{
    const XJPartIFS* ifs = part.GetPartIFS();
    const XJNodes* nodes = XJDisplayNodes::GetNodes(DrawnNodes(part));
    if (!ifs || !ifs->GetIFS() || !nodes || polygon < 0 || polygon >= ifs->GetNumPolygons())
        return false;
    const int count = ifs->GetPolygonNodeCount(polygon);
    const int start = ifs->GetPolygonStart(polygon);
    // Guards the corner reads below against a polygon that reaches past the node list.
    if (count <= 0 || start < 0 || start + count > ifs->GetNumPolygonNodes())
        return false;
    const int* corners = ifs->GetPolygonNodes(polygon);
    const XJVector* xyz = nodes->GetCoordinates();
    double sum[3] = {0.0, 0.0, 0.0};
    int used = 0;
    for (int k = 0; k < count; ++k)
    {
        if (!nodes->IsValidIndex(corners[k]))
            continue;
        sum[0] += xyz[corners[k]].x;
        sum[1] += xyz[corners[k]].y;
        sum[2] += xyz[corners[k]].z;
        ++used;
    }
    if (used == 0)
        return false;
    out.Set(float(sum[0] / used), float(sum[1] / used), float(sum[2] / used));
    return true;
}
} // namespace XJPartQueries
