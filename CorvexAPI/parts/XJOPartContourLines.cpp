/*
 * Turns scalar results into line segments by splitting each polygon into triangles and cutting
 * every triangle at each contour level. ComputeContourLines first lays the result out as one value
 * per polygon corner, once from node values and once from element-node values, and hands each
 * layout to ComputeLines. That method builds the level table, fans out the polygons and lets
 * CutTriangle append what it finds. The result must be set with SetDataPartResult beforehand,
 * since without one nothing can be computed for a part that has polygons.
 */
#include "XJOPartContourLines.h"

#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOTolerance.h"

#include <cfloat>
#include <new>

namespace XJPartContourLinesImpl
{
// Corners without a value are filled with FLT_MAX, about 3.4e38, which lies above this limit and
// so drops their triangles in ComputeLines.
const float kUndefinedLimit = 2.99e38f;

struct Level
{
    // Position and stored value are separate because a line that follows the legend lies on a
    // level's upper boundary but stores a value slightly below it.
    float cut;
    float value;
};

bool AppendSegment(XJVectorArray& vertices, XJFloatArray& values, const XJVector& a,
                   const XJVector& b, float value)
{
    // Read once, before the array grows, so that both ends land side by side: segment s owns
    // vertices 2s and 2s + 1 and value s. DrawContourLetters relies on this pairing.
    const int n = vertices.GetNumItems();
    return vertices.SetGrow(n, a) && vertices.SetGrow(n + 1, b) &&
           values.SetGrow(values.GetNumItems(), value);
}

// The segment of one level through one triangle, if any.
bool CutTriangle(const XJVector* p[3], const float v[3], const Level& level,
                 XJVectorArray& vertices, XJFloatArray& values)
{
    const float c = level.cut;
    XJVector found[2];
    int numFound = 0;
    for (int edge = 0; edge < 3; ++edge)
    {
        // The edges run 0-1, 1-2 and 2-0.
        const int a = edge, b = (edge + 1) % 3;
        // With corner values 0, 10, 20 and a cut at 10, edge 0-1 is refused because 10 is its
        // upper end, edge 1-2 gives corner 1, and edge 2-0 gives its midpoint. If two triangles
        // share an edge lying on the level, only one whose third corner is higher draws it.
        const float lo = v[a] < v[b] ? v[a] : v[b];
        const float hi = v[a] < v[b] ? v[b] : v[a];
        // Half-open, so that a level through a corner is taken once.
        if (!(lo <= c && c < hi))
            continue;
        // An edge whose ends are equal within tolerance is taken whole, which avoids dividing by a
        // tiny difference below. Points found on earlier edges are dropped, so the triangle still
        // gives one segment.
        if (XJFloatEqual(lo, hi))
            return AppendSegment(vertices, values, *p[a], *p[b], level.value);
        if (numFound < 2)
        {
            // Measured from a to b whichever end is higher: from 20 down to 0 with a cut at 5, f
            // is -15 / -20 = 0.75.
            const float f = (c - v[a]) / (v[b] - v[a]);
            found[numFound++] = *p[a] + (*p[b] - *p[a]) * f;
        }
    }
    if (numFound == 2)
        return AppendSegment(vertices, values, found[0], found[1], level.value);
    // A triangle that the level misses is a success; false is kept for a failed append.
    return true;
}
} // namespace XJPartContourLinesImpl

XJPartContourLines::XJPartContourLines()
    : XJRefCountClass("XJPartContourLines"), m_iFaceSetSerial(-1)
{
}

XJPartContourLines::~XJPartContourLines()
{
    m_data.Reset();
}

XJResultMapping XJPartContourLines::GetMapping() const
{
    return m_data ? m_data->GetMapping() : XJ_RM_UNSET;
}

void XJPartContourLines::SetDataPartResult(XJDataPartScalarResult* data)
{
    if (data == m_data.Get())
        return;
    m_data.Reset(data);
}

XJPartContourLines* XJPartContourLines::Clone() const
{
    XJPartContourLines* copy = new (std::nothrow) XJPartContourLines;
    if (!copy)
    {
        XJAllocationError("XJPartContourLines::Clone()", "XJOPartResults", __LINE__);
        return nullptr;
    }
    copy->m_resultID = m_resultID;
    copy->m_nodeLineVertices = m_nodeLineVertices;
    copy->m_nodeLineValues = m_nodeLineValues;
    copy->m_elementNodeLineVertices = m_elementNodeLineVertices;
    copy->m_elementNodeLineValues = m_elementNodeLineValues;
    // The scalar result is shared with the source, not duplicated.
    copy->SetDataPartResult(m_data.Get());
    return copy;
}

bool XJPartContourLines::ComputeContourLines(const XJScalarSettings& settings,
                                             const XJColorLegend& legend, const XJPartIFS* ifs,
                                             const XJVectorArray* coordinates,
                                             const XJDataFEMElements* elements,
                                             const XJUbyteArray* polygonFlags,
                                             unsigned char partFlags)
{
    // No polygons means nothing to draw, which counts as success, whereas a missing result or
    // missing coordinates further down is a failure.
    if (!ifs || !ifs->GetIFS() || ifs->GetNumPolygons() < 1)
        return true;
    const int total = ifs->GetNumPolygonNodes();
    if (total < 1 || !m_data || !coordinates)
        return false;
    // One entry per polygon corner rather than per node, so that polygons meeting at a node can
    // hold different values there, as element-node results need.
    XJFloatArray values;
    if (!values.SetSize(total, -1, true))
        return XJAllocationError("XJPartContourLines::ComputeContourLines()", "XJOPartResults",
                                 __LINE__);
    const int* indices = ifs->GetPolygonNodeIndices().GetData();

    bool ok = true;
    if (const XJFloatArray* nodeValues = m_data->GetValuesForMapping(XJ_RM_PER_NODE))
    {
        const int n = nodeValues->GetNumItems();
        for (int k = 0; k < total; ++k)
        {
            const int node = indices[k];
            values[k] = node >= 0 && node < n ? (*nodeValues)[node] : FLT_MAX;
        }
        // A failure here is remembered but does not stop the element-node pass.
        ok = ComputeLines(settings, legend, *ifs, *coordinates, values, m_nodeLineVertices,
                          m_nodeLineValues, polygonFlags, partFlags);
    }

    const XJFloatArray* elementNodeValues = m_data->GetValuesForMapping(XJ_RM_PER_ELEMENT_NODE);
    if (!elementNodeValues || !elements)
        return ok;
    // Clears the node values of the first pass, so that a corner without a matching element value
    // counts as undefined instead of keeping an old number.
    values.Fill(FLT_MAX);
    const int numValues = elementNodeValues->GetNumItems();
    const int numElements = elements->GetNumElements();
    const int numPolygons = ifs->GetNumPolygons();
    for (int i = 0; i < numPolygons; ++i)
    {
        // The polygon ID serves as the index of the element the polygon belongs to.
        const int e = ifs->GetPolygonID(i);
        if (e < 0 || e >= numElements || !elements->IsElementSliceValid(e))
            continue;
        const int start = ifs->GetPolygonStart(i);
        const int count = ifs->GetPolygonNodeCount(i);
        if (start < 0 || start + count > total)
            continue;
        const int* elementNodes = elements->GetElementNodes(e);
        const int numElementNodes = elements->GetNumElementNodes(e);
        const int first = elements->GetStartIndex(e);
        for (int k = 0; k < count; ++k)
        {
            // Finds the corner's node within the element. If the element's nodes are 7, 8, 9 and
            // its values start at 30, a corner on node 8 takes value 31. For a node listed twice
            // the later entry wins.
            for (int p = 0; p < numElementNodes; ++p)
            {
                if (elementNodes[p] == indices[start + k] && first + p < numValues)
                    values[start + k] = (*elementNodeValues)[first + p];
            }
        }
    }
    const bool elementOk =
        ComputeLines(settings, legend, *ifs, *coordinates, values, m_elementNodeLineVertices,
                     m_elementNodeLineValues, polygonFlags, partFlags);
    return ok && elementOk;
}

bool XJPartContourLines::ComputeLines(const XJScalarSettings& settings,
                                      const XJColorLegend& legend, const XJPartIFS& ifs,
                                      const XJVectorArray& coordinates, const XJFloatArray& values,
                                      XJVectorArray& vertices, XJFloatArray& lineValues,
                                      const XJUbyteArray* polygonFlags, unsigned char partFlags)
{
    using namespace XJPartContourLinesImpl;
    const int numPolygons = ifs.GetNumPolygons();
    vertices.Free();
    lineValues.Free();
    // Starts from an estimate of one segment per polygon; AppendSegment grows the arrays when
    // there are more.
    if (!vertices.SetSize(2 * numPolygons) || !lineValues.SetSize(numPolygons))
        return XJAllocationError("XJPartContourLines::ComputeLines()", "XJOPartResults",
                                 __LINE__);

    int numLevels = settings.GetNumContourLevels();
    // A negative level count asks for the legend's own levels, which needs legend mode 0 and at
    // least two levels.
    const bool followLegend =
        numLevels < 0 && legend.GetLegendMode() == 0 && legend.GetNumLevels() >= 2;
    // Lines run between neighbouring levels, so ten legend levels give nine lines.
    if (followLegend)
        numLevels = legend.GetNumLevels() - 1;
    // Reached with a count of zero, or a negative one when the legend cannot be followed; both
    // outputs are left empty.
    if (numLevels < 1)
    {
        vertices.Free();
        lineValues.Free();
        return false;
    }
    XJOArray<Level> levels;
    if (!levels.SetSize(numLevels))
        return XJAllocationError("XJPartContourLines::ComputeLines()", "XJOPartResults",
                                 __LINE__);
    const float min = legend.GetRange().min;
    const float step = (legend.GetRange().max - min) / float(numLevels);
    for (int i = 0; i < numLevels; ++i)
    {
        // Evenly spaced from the minimum, without the maximum: a range of 0 to 100 with four
        // levels cuts at 0, 25, 50 and 75.
        levels[i].cut = levels[i].value = min + float(i) * step;
        if (followLegend)
        {
            // Valued just below the boundary, so the line takes the colour
            // of the level beneath it.
            const XJFloatRange& r = legend.GetLevel(i).range;
            levels[i].cut = r.max;
            // A level from 10 to 20 is cut at 20 and valued 19.9.
            levels[i].value = r.min + 0.99f * (r.max - r.min);
        }
    }

    const int numCoordinates = coordinates.GetNumItems();
    const int numFlags = polygonFlags ? polygonFlags->GetNumItems() : 0;
    const int total = ifs.GetNumPolygonNodes();
    const int* indices = ifs.GetPolygonNodeIndices().GetData();
    for (int i = 0; i < numPolygons; ++i)
    {
        if (i < numFlags && ((*polygonFlags)[i] & partFlags) != 0)
            continue;
        const int count = ifs.GetPolygonNodeCount(i);
        const int start = ifs.GetPolygonStart(i);
        if (count < 3 || start < 0 || start + count > total || start + count > values.GetNumItems())
            continue;
        // Fans the polygon out from its first corner: a quad starting at 20 gives corners 20, 21,
        // 22 and 20, 22, 23.
        for (int k = 1; k + 1 < count; ++k)
        {
            const int corners[3] = {start, start + k, start + k + 1};
            const XJVector* p[3];
            float v[3];
            bool usable = true;
            for (int c = 0; c < 3 && usable; ++c)
            {
                const int node = indices[corners[c]];
                // Values are looked up by corner position, coordinates by node index.
                v[c] = values[corners[c]];
                // A corner without a position or without a value gives no line.
                usable = node >= 0 && node < numCoordinates && !(v[c] > kUndefinedLimit);
                if (usable)
                    p[c] = &coordinates[node];
            }
            // Only this triangle is skipped; the rest of the polygon is still cut.
            if (!usable)
                continue;
            const float tmin = v[0] < v[1] ? (v[0] < v[2] ? v[0] : v[2]) : (v[1] < v[2] ? v[1] : v[2]);
            const float tmax = v[0] > v[1] ? (v[0] > v[2] ? v[0] : v[2]) : (v[1] > v[2] ? v[1] : v[2]);
            for (int l = 0; l < numLevels; ++l)
            {
                // A quick rejection that lets both ends through; CutTriangle's half-open test
                // settles levels that touch a corner.
                if (levels[l].cut < tmin || levels[l].cut > tmax)
                    continue;
                if (!CutTriangle(p, v, levels[l], vertices, lineValues))
                    return XJAllocationError("XJPartContourLines::ComputeLines()",
                                             "XJOPartResults", __LINE__);
            }
        }
    }
    vertices.Resize(vertices.GetNumItems());
    lineValues.Resize(lineValues.GetNumItems());
    return true;
}
