/*
 * Turns the scalar values of a part's result into 16-bit legend colour indices, kept in two arrays
 * owned by the object: one laid out for the result's own mapping, one for node averages.
 * UpdateFringeColors() chooses a filler by mapping. Each filler sizes the array first, then sends
 * values through the legend, either in stored order or by looking up element, face and node for
 * each polygon. The getters hand out the arrays themselves, so a pointer ends with the next resize
 * or free. Setting new data does not refresh the colours, so an update has to follow.
 */
#include "XJOPartScalarResult.h"

#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJOIFS.h"
#include "XJOPart.h"

#include <cstring>
#include <new>

namespace XJPartScalarResultImpl
{
const char* const kSourceFile = "XJOPartResults";

// Colour index of value number index; 0 when the data does not hold it.
uint16_t MapOne(const XJColorLegend& legend, const XJFloatArray& values, int index)
{
    uint16_t out = 0;
    // The index list has one entry and selects a single value. The fillers for node and polygon
    // results pass nullptr there instead and map the values in stored order.
    legend.MapValuesToColorIndices(values.GetData(), values.GetNumItems(), &index, 1, &out);
    return out;
}

} // namespace XJPartScalarResultImpl

// Null pointers go with counts of 0. The sizing methods rely on this pairing.
XJPartScalarResult::XJPartScalarResult()
    : XJRefCountClass("XJPartScalarResult"), m_iNumResultColorIndices(0),
      m_pResultColorIndices(nullptr), m_iNumNodeAverageColorIndices(0),
      m_pNodeAverageColorIndices(nullptr), m_iFaceSetSerial(-1)
{
}

// Both arrays come from new[] and belong to this object, while the data is held by reference and
// just let go.
XJPartScalarResult::~XJPartScalarResult()
{
    FreeResultColorIndices();
    FreeNodeAverageColorIndices();
    m_data.Reset();
}

// Without data the mapping is XJ_RM_UNSET, so callers can ask before any result is set.
XJResultMapping XJPartScalarResult::GetMapping() const
{
    return m_data ? m_data->GetMapping() : XJ_RM_UNSET;
}

// Replaces the data but leaves the colour arrays as they are. They describe the previous data
// until an update method runs or they are freed.
void XJPartScalarResult::SetDataPartResult(XJDataPartScalarResult* data)
{
    if (data == m_data.Get())
        return;
    m_data.Reset(data);
}

// Node averages come first. The result's own array serves when the result is itself per node. Null
// means there are no node colours. The method is static, so a missing result can be passed as
// null.
const uint16_t* XJPartScalarResult::GetNodeColorIndices(const XJPartScalarResult* p)
{
    if (!p)
        return nullptr;
    if (p->m_pNodeAverageColorIndices)
        return p->m_pNodeAverageColorIndices;
    return p->GetMapping() == XJ_RM_PER_NODE ? p->m_pResultColorIndices : nullptr;
}

// Here the result's own array comes first, the reverse of GetNodeColorIndices(): a per-node result
// gives its own colours even if averages exist. An element result asked for XJ_RM_PER_NODE gives
// the averages.
const uint16_t* XJPartScalarResult::GetColorIndicesForMapping(const XJPartScalarResult* p,
                                                              XJResultMapping mapping)
{
    if (!p)
        return nullptr;
    if (mapping == p->GetMapping())
        return p->m_pResultColorIndices;
    return mapping == XJ_RM_PER_NODE ? p->m_pNodeAverageColorIndices : nullptr;
}

// The count has to fall to 0 together with the pointer. SizeResultColorIndices() takes an equal
// count as proof that the array exists.
void XJPartScalarResult::FreeResultColorIndices()
{
    delete[] m_pResultColorIndices;
    m_pResultColorIndices = nullptr;
    m_iNumResultColorIndices = 0;
}

void XJPartScalarResult::FreeNodeAverageColorIndices()
{
    delete[] m_pNodeAverageColorIndices;
    m_pNodeAverageColorIndices = nullptr;
    m_iNumNodeAverageColorIndices = 0;
}

// Makes room for n indices but does not set them: a new array is uninitialized and one of equal
// size keeps its old contents. A size below 1 frees the array and still counts as success, so
// callers must test the pointer before writing.
bool XJPartScalarResult::SizeResultColorIndices(int n, const char* function)
{
    if (n < 1)
    {
        FreeResultColorIndices();
        return true;
    }
    if (n == m_iNumResultColorIndices)
        return true;
    FreeResultColorIndices();
    // With nothrow a failure gives null instead of an exception. The old array is gone and the
    // count is already 0, so the object is left consistently empty.
    m_pResultColorIndices = new (std::nothrow) uint16_t[size_t(n)];
    if (!m_pResultColorIndices)
        return XJAllocationError(function, XJPartScalarResultImpl::kSourceFile, __LINE__);
    // Set after the allocation succeeded, so that the count never claims an array that is not
    // there.
    m_iNumResultColorIndices = n;
    return true;
}

bool XJPartScalarResult::SetNumResultColorIndices(int n, bool clear)
{
    if (!SizeResultColorIndices(n, "XJPartScalarResult::SetNumResultColorIndices()"))
        return false;
    // After success the pointer can still be null, when n was below 1.
    if (clear && m_pResultColorIndices)
        std::memset(m_pResultColorIndices, 0, size_t(m_iNumResultColorIndices) * sizeof(uint16_t));
    return true;
}

// Follows the same rules as SizeResultColorIndices() for the averages. With clear off, the
// contents are left for the caller to fill.
bool XJPartScalarResult::SetNumNodeAverageResultColorIndices(int n, bool clear)
{
    if (n < 1)
    {
        FreeNodeAverageColorIndices();
        return true;
    }
    if (n != m_iNumNodeAverageColorIndices)
    {
        FreeNodeAverageColorIndices();
        m_pNodeAverageColorIndices = new (std::nothrow) uint16_t[size_t(n)];
        if (!m_pNodeAverageColorIndices)
            return XJAllocationError("XJPartScalarResult::SetNumNodeAverageResultColorIndices()",
                                     XJPartScalarResultImpl::kSourceFile, __LINE__);
        m_iNumNodeAverageColorIndices = n;
    }
    // No null test is needed: n is at least 1 here, and the array either had this size already or
    // was just allocated.
    if (clear)
        std::memset(m_pNodeAverageColorIndices, 0, size_t(n) * sizeof(uint16_t));
    return true;
}

// Returns false when no colours could be made. Missing values also free the old colours, whereas a
// missing face set or an unhandled mapping leaves them in place.
bool XJPartScalarResult::UpdateFringeColors(const XJColorLegend& legend, const XJPart& part)
{
    // The fillers dereference GetValues() after testing at most m_data, so values have to be
    // checked before any of them is called.
    if (!m_data || !m_data->GetValues())
    {
        FreeResultColorIndices();
        return false;
    }
    const XJPartIFS* ifs = part.GetPartIFS();
    if (!ifs || !ifs->GetIFS())
        return false;
    const XJDataFEMPart* dataPart = part.GetDataFEMPart();
    const XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
    // The mapping also decides the array length: one index per node, per polygon, or per polygon
    // corner. Element and element-face results are spread over polygons, and the three
    // element-node and polygon-node kinds over corners.
    switch (m_data->GetMapping())
    {
    case XJ_RM_PER_NODE:
        return UpdateNodeFringeColors(legend, part.GetNumNodes());
    case XJ_RM_PER_ELEMENT:
        return UpdateElementFringeColors(legend, ifs->GetPolygonIDArray());
    case XJ_RM_PER_ELEMENT_NODE:
        return UpdateElementNodeFringeColors(legend, elements, *ifs);
    case XJ_RM_PER_ELEMENT_FACE:
        return UpdateElementSurfaceFringeColors(legend, elements, *ifs);
    case XJ_RM_PER_ELEMENT_FACE_NODE:
        return UpdateElementSurfaceNodeFringeColors(legend, elements, *ifs);
    case XJ_RM_PER_POLYGON:
        return UpdatePolygonFringeColors(legend, ifs->GetNumPolygons());
    case XJ_RM_PER_POLYGON_NODE:
        return UpdatePolygonNodeFringeColors(legend, ifs->GetNumPolygonNodes());
    default:
        return false;
    }
}

// Independent of UpdateFringeColors(): it fills the second array, so a caller that shows averages
// has to run it as well. n is the number of indices wanted, and a value below 1 leaves no array
// but still returns true.
bool XJPartScalarResult::UpdateNodeAverageResultColors(const XJColorLegend& legend, int n)
{
    const XJFloatArray* averages = m_data ? m_data->GetNodeAverageValues() : nullptr;
    if (!averages)
    {
        FreeNodeAverageColorIndices();
        return false;
    }
    // Clearing is not asked for, since the mapping below is requested for the whole array.
    if (!SetNumNodeAverageResultColorIndices(n, false))
        return false;
    if (m_pNodeAverageColorIndices)
        legend.MapValuesToColorIndices(averages->GetData(), averages->GetNumItems(), nullptr,
                                       m_iNumNodeAverageColorIndices, m_pNodeAverageColorIndices);
    return true;
}

// Node values are already in node order, so no index list is needed. With no nodes the array is
// freed and the method still returns true.
bool XJPartScalarResult::UpdateNodeFringeColors(const XJColorLegend& legend, int numNodes)
{
    if (!SizeResultColorIndices(numNodes, "XJPartScalarResult::UpdateNodeFringeColors()"))
        return false;
    if (m_pResultColorIndices && m_data.Get())
    {
        const XJFloatArray* values = m_data->GetValues();
        legend.MapValuesToColorIndices(values->GetData(), values->GetNumItems(), nullptr,
                                       m_iNumResultColorIndices, m_pResultColorIndices);
    }
    return true;
}

// The polygon IDs serve directly as the index list: polygon i takes the value at polygonIDs[i].
// IDs 0, 0, 1 colour the first two polygons with value 0 and the third with value 1.
bool XJPartScalarResult::UpdateElementFringeColors(const XJColorLegend& legend,
                                                   const XJIntArray* polygonIDs)
{
    if (!polygonIDs)
    {
        FreeResultColorIndices();
        return false;
    }
    if (!SizeResultColorIndices(polygonIDs->GetNumItems(),
                                "XJPartScalarResult::UpdateElementFringeColors()"))
        return false;
    if (m_pResultColorIndices && m_data.Get())
    {
        const XJFloatArray* values = m_data->GetValues();
        legend.MapValuesToColorIndices(values->GetData(), values->GetNumItems(),
                                       polygonIDs->GetData(), m_iNumResultColorIndices,
                                       m_pResultColorIndices);
    }
    return true;
}

// Stores one index per polygon corner. The value's place is the start index of the element plus
// the corner's local node number: start 8 and local node 3 read value 11.
bool XJPartScalarResult::UpdateElementNodeFringeColors(const XJColorLegend& legend,
                                                       const XJDataFEMElements* elements,
                                                       const XJPartIFS& ifs)
{
    using namespace XJPartScalarResultImpl;
    if (!ifs.GetPolygonIDArray() || !elements || !m_data)
    {
        FreeResultColorIndices();
        return false;
    }
    if (!SizeResultColorIndices(ifs.GetNumPolygonNodes(),
                                "XJPartScalarResult::UpdateElementNodeFringeColors()"))
        return false;
    if (!m_pResultColorIndices)
        return true;
    const XJFloatArray& values = *m_data->GetValues();
    const int numElements = elements->GetNumElements();
    const int numPolygons = ifs.GetNumPolygons();
    for (int i = 0; i < numPolygons; ++i)
    {
        const int start = ifs.GetPolygonStart(i);
        const int count = ifs.GetPolygonNodeCount(i);
        // Corners are written at start + k, so a polygon that would reach past the array is left
        // out.
        if (start < 0 || start + count > m_iNumResultColorIndices)
            continue;
        const int* nodes = ifs.GetPolygonNodes(i);
        const int e = ifs.GetPolygonID(i);
        for (int k = 0; k < count; ++k)
        {
            // A corner keeps index 0 when its element is out of range or does not contain the
            // node.
            uint16_t index = 0;
            if (e >= 0 && e < numElements)
            {
                const int p = elements->FindLocalNode(e, nodes[k]);
                if (p >= 0)
                    index = MapOne(legend, values, elements->GetStartIndex(e) + p);
            }
            m_pResultColorIndices[start + k] = index;
        }
    }
    return true;
}

// Stores one index per polygon, taken from the element face the polygon lies on. With a face start
// of 12 for the element, face 4 reads value 16. Polygons without a valid element or face get index
// 0.
bool XJPartScalarResult::UpdateElementSurfaceFringeColors(const XJColorLegend& legend,
                                                          const XJDataFEMElements* elements,
                                                          const XJPartIFS& ifs)
{
    using namespace XJPartScalarResultImpl;
    if (!ifs.GetPolygonIDArray() || !elements || !m_data)
    {
        FreeResultColorIndices();
        return false;
    }
    if (!SizeResultColorIndices(ifs.GetNumPolygons(),
                                "XJPartScalarResult::UpdateElementSurfaceFringeColors()"))
        return false;
    if (!m_pResultColorIndices)
        return true;
    XJIntArray faceStarts;
    // The starts are worked out once for all elements, as the loop needs one for each polygon.
    if (!XJDataResultLayout::GetElementItemStarts(XJ_RM_PER_ELEMENT_FACE, *elements, faceStarts))
        return XJAllocationError("XJPartScalarResult::UpdateElementSurfaceFringeColors()",
                                 kSourceFile, __LINE__);
    const XJFloatArray& values = *m_data->GetValues();
    const int numElements = elements->GetNumElements();
    for (int i = 0; i < m_iNumResultColorIndices; ++i)
    {
        uint16_t index = 0;
        const int e = ifs.GetPolygonID(i);
        const int face = ifs.GetFaceNumber(i);
        // The element number is tested against the starts as well as the element count, because it
        // indexes both.
        if (e >= 0 && e < numElements && e < faceStarts.GetNumItems() && face >= 0 &&
            face != XJIFS::kNoFace)
            index = MapOne(legend, values, faceStarts[e] + face);
        m_pResultColorIndices[i] = index;
    }
    return true;
}

// Finds a value in three steps: the element's face start plus the face number, the node start of
// that face, and the corner's place within the face. If the face start is 6, face 2 is number 8.
// If the nodes of face 8 start at 32, its fourth node reads value 35.
bool XJPartScalarResult::UpdateElementSurfaceNodeFringeColors(const XJColorLegend& legend,
                                                              const XJDataFEMElements* elements,
                                                              const XJPartIFS& ifs)
{
    using namespace XJPartScalarResultImpl;
    if (!ifs.GetPolygonIDArray() || !elements || !m_data)
    {
        FreeResultColorIndices();
        return false;
    }
    const char* const function = "XJPartScalarResult::UpdateElementSurfaceNodeFringeColors()";
    if (!SizeResultColorIndices(ifs.GetNumPolygonNodes(), function))
        return false;
    if (!m_pResultColorIndices)
        return true;
    XJIntArray faceNodeStarts;
    XJIntArray faceStarts;
    if (!elements->ComputeElementSurfaceNodeStartArray(faceNodeStarts) ||
        !XJDataResultLayout::GetElementItemStarts(XJ_RM_PER_ELEMENT_FACE, *elements, faceStarts))
        return XJAllocationError(function, kSourceFile, __LINE__);
    const XJFloatArray& values = *m_data->GetValues();
    const int numElements = elements->GetNumElements();
    const int numPolygons = ifs.GetNumPolygons();
    for (int i = 0; i < numPolygons; ++i)
    {
        const int start = ifs.GetPolygonStart(i);
        const int count = ifs.GetPolygonNodeCount(i);
        if (start < 0 || start + count > m_iNumResultColorIndices)
            continue;
        // Zeroed before the tests below, since each of them may leave the polygon early. An array
        // of unchanged size would otherwise keep the previous colours there.
        for (int k = 0; k < count; ++k)
            m_pResultColorIndices[start + k] = 0;
        const int e = ifs.GetPolygonID(i);
        const int face = ifs.GetFaceNumber(i);
        if (e < 0 || e >= numElements || face < 0 || face == XJIFS::kNoFace ||
            e >= faceStarts.GetNumItems())
            continue;
        const int type = elements->GetElementType(e);
        // The type and face number are checked before the face table is indexed with them.
        if (!XJElementTypeIsValid(type) || face >= XJElementTypeNumFaces(type))
            continue;
        const int facePosition = faceStarts[e] + face;
        if (facePosition < 0 || facePosition >= faceNodeStarts.GetNumItems())
            continue;
        const int base = faceNodeStarts[facePosition];
        const XJElementTypeFace& faceNodes = XJElementTypeFaces(type)[face];
        const int* nodes = ifs.GetPolygonNodes(i);
        for (int k = 0; k < count; ++k)
        {
            // Corners hold part node numbers, but the face table holds local ones, so each corner
            // is translated through its element first.
            const int p = elements->FindLocalNode(e, nodes[k]);
            if (p < 0)
                continue;
            // The place q within the face, not the local node number, is what counts from base. A
            // corner that is not on the face keeps index 0.
            for (int q = 0; q < faceNodes.numNodes; ++q)
            {
                if (faceNodes.nodes[q] == p)
                {
                    m_pResultColorIndices[start + k] = MapOne(legend, values, base + q);
                    break;
                }
            }
        }
    }
    return true;
}

// The values are stored one per polygon in polygon order, so they map straight across.
bool XJPartScalarResult::UpdatePolygonFringeColors(const XJColorLegend& legend, int numPolygons)
{
    if (!SizeResultColorIndices(numPolygons, "XJPartScalarResult::UpdatePolygonFringeColors()"))
        return false;
    if (m_pResultColorIndices && m_data.Get())
    {
        const XJFloatArray* values = m_data->GetValues();
        legend.MapValuesToColorIndices(values->GetData(), values->GetNumItems(), nullptr,
                                       m_iNumResultColorIndices, m_pResultColorIndices);
    }
    return true;
}

// The values must follow the corner order of the face set, polygon after polygon, as no index list
// is passed.
bool XJPartScalarResult::UpdatePolygonNodeFringeColors(const XJColorLegend& legend,
                                                       int numPolygonNodes)
{
    if (!SizeResultColorIndices(numPolygonNodes,
                                "XJPartScalarResult::UpdatePolygonNodeFringeColors()"))
        return false;
    if (m_pResultColorIndices && m_data.Get())
    {
        const XJFloatArray* values = m_data->GetValues();
        legend.MapValuesToColorIndices(values->GetData(), values->GetNumItems(), nullptr,
                                       m_iNumResultColorIndices, m_pResultColorIndices);
    }
    return true;
}

// Builds the new data completely before touching this object, so any failure leaves it unchanged.
// If either side has no data, it succeeds with an empty result that carries the ID of a. The
// colours are dropped in both cases, and an update has to follow.
bool XJPartScalarResult::CreateInterpolatedResult(const XJPartScalarResult* a,
                                                  const XJPartScalarResult* b, float t)
{
    if (!a)
        return false;
    const XJDataPartScalarResult* da = a->m_data.Get();
    // A missing b is not an error but leads to the empty result.
    const XJDataPartScalarResult* db = b ? b->m_data.Get() : nullptr;
    // A remeshed state carries arrays of another length: pairing its items
    // with ours would mix unrelated values or read past the shorter array.
    if (da && db &&
        (da->GetNumResults() != db->GetNumResults() ||
         (da->GetNodeAverageValues() && db->GetNodeAverageValues() &&
          da->GetNumNodeAverageResults() != db->GetNumNodeAverageResults())))
        return false;

    // a may be this object: take what we need from it before letting go.
    const XJResultID id = a->m_resultID;
    // Holds the new data until SetDataPartResult() takes it over, and lets it go if the
    // interpolation fails. It stays null when one side has no data.
    XJRef<XJDataPartScalarResult> interpolated;
    if (da && db)
    {
        interpolated.Reset(new (std::nothrow) XJDataPartScalarResult);
        if (!interpolated)
            return XJAllocationError("XJPartScalarResult::CreateInterpolatedResult()",
                                     XJPartScalarResultImpl::kSourceFile, __LINE__);
        if (!interpolated->CreateInterpolatedResult(*da, *db, t))
            return false;
    }
    // From here on the data of a or b may be gone if either of them is this object, so da and db
    // must not be used any more.
    SetDataPartResult(interpolated.Get());
    // The old colours were made from the data just replaced, so neither array can be kept.
    FreeResultColorIndices();
    FreeNodeAverageColorIndices();
    m_resultID = id;
    return true;
}

// Scales by interpolating from an all-zero result to the source with f as the parameter. A value
// of 5 with f = 2 gives (5 - 0) * 2 + 0 = 10. The source may be this object, since
// CreateInterpolatedResult() reads its inputs before replacing anything.
bool XJPartScalarResult::CreateScaledResult(const XJPartScalarResult* source, float f)
{
    if (!source || !source->m_data.Get())
        return false;
    const XJDataPartScalarResult& data = *source->m_data.Get();
    XJPartScalarResult zero;
    XJDataPartScalarResult* zeroData = new (std::nothrow) XJDataPartScalarResult;
    if (!zeroData)
        return XJAllocationError("XJPartScalarResult::CreateScaledResult()",
                                 XJPartScalarResultImpl::kSourceFile, __LINE__);
    // Handed over before anything else can fail, so the early return below leaves the cleanup to
    // zero.
    zero.SetDataPartResult(zeroData);
    // The interpolation takes the result ID from its first argument, which is zero here, so the
    // source's ID is set on it.
    zero.SetResultID(source->m_resultID);
    zeroData->SetMapping(data.GetMapping());
    // The counts have to match the source, or CreateInterpolatedResult() refuses the pair.
    // Averages are created just when the source has them.
    if (!zeroData->SetNumResults(data.GetNumResults(), false) ||
        (data.GetNodeAverageValues() &&
         !zeroData->SetNumNodeAverageResults(data.GetNumNodeAverageResults(), false)))
        return XJAllocationError("XJPartScalarResult::CreateScaledResult()",
                                 XJPartScalarResultImpl::kSourceFile, __LINE__);
    // Values and averages are filled separately, since the sizing calls above were not asked to
    // clear them.
    zeroData->SetAllValues(0.0f);
    if (XJFloatArray* averages = zeroData->GetNodeAverageValues())
        averages->Fill(0.0f);
    // (source - 0) * f + 0: undefined values of the source stay undefined.
    return CreateInterpolatedResult(&zero, source, f);
}
