// The kit reader base: the class frame, the metadata frame and the geometry.
#include "NGVdmReader.h"

#include "XJOElementTypes.h"

#include "vis_shape.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace NGVdmReaderGeometry
{
// Given to an element whose shape and layout match no engine type. GetElements also fills the
// whole type column with it when the layouts cannot be read.
const int kUnknownType = 21;

// Kit layouts with more nodes than the engine's nearest type: the element is
// shown in that type's form from some of its nodes, and the rest stay in the
// node list with their results.
enum NGVdmNodeForm
{
    kFormAsIs = 0,
    kFormBrick27 = 1, // the kit's 3 x 3 x 3 brick grid -> Hexahedron_20
    kFormQuad9 = 2    // the kit's 3 x 3 quadrilateral grid -> Quad_9
};

// Only the exact full grids match. A quadrilateral must have maxk 0 and a brick must have 3 in all
// three directions, so a hexahedron with (3, 3, 2) stays kFormAsIs and VdmEngineType then finds no
// type for it.
int VdmNodeForm(int shape, int maxi, int maxj, int maxk)
{
    if (shape == SYS_SHAPE_HEXAHEDRON && maxi == 3 && maxj == 3 && maxk == 3)
        return kFormBrick27;
    if (shape == SYS_SHAPE_QUADRILATERAL && maxi == 3 && maxj == 3 && maxk == 0)
        return kFormQuad9;
    return kFormAsIs;
}

// The kit numbers a full grid with i fastest, then j, then k (node i + 3j +
// 9k). The engine's forms take the corners in its order, then the node in
// the middle of each edge in its edge order, then (Quad_9) the centre.
const int kBrick27To20[20] = {0, 2, 8,  6,  18, 20, 26, 24, 1,  5,
                              7, 3, 19, 23, 25, 21, 9,  11, 17, 15};
// Read as (i, j) on the grid, 0, 2, 8, 6 are the corners (0,0), (2,0), (2,2), (0,2), then 1, 5, 7,
// 3 are the edge middles in the same turn and 4 is the centre. All nine nodes are kept; only their
// order changes.
const int kQuad9ToEngine[9] = {0, 2, 8, 6, 1, 5, 7, 3, 4};

// Engine element type of a kit shape with its (maxi, maxj, maxk).
int VdmEngineType(int shape, int maxi, int maxj, int maxk)
{
    // The grid forms must be settled first, because the test on maxj below turns away every layout
    // with a nonzero maxj, these two included.
    switch (VdmNodeForm(shape, maxi, maxj, maxk))
    {
    case kFormBrick27:
        return XJET_Hexahedron20;
    case kFormQuad9:
        return XJET_Quad9;
    default:
        break;
    }
    if (maxj != 0)
        return kUnknownType;
    // A maxi of 0 counts as 2, corner nodes only: a hexahedron with (0, 0, 0) becomes type 9, just
    // as one with (2, 0, 0) does.
    if (maxi == 0)
        maxi = 2;
    // The range test relies on the kit numbering its solid shapes consecutively from tetrahedron
    // to hexahedron. For points, lines and flat shapes maxk is not looked at here.
    const bool solid = shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON;
    if (solid && maxk != 0)
        return kUnknownType;
    // From here maxi alone decides: 2 nodes along an edge give the linear type, 3 the one with
    // mid-edge nodes. A tetrahedron gives 7 for maxi 2, 8 for maxi 3 and the unknown type for maxi
    // 4.
    switch (shape)
    {
    case SYS_SHAPE_POINT:
        return maxi == 1 ? 18 : kUnknownType;
    case SYS_SHAPE_LINE:
        return maxi == 2 ? 0 : maxi == 3 ? 1 : kUnknownType;
    case SYS_SHAPE_TRIANGLE:
        return maxi == 2 ? 2 : maxi == 3 ? 3 : kUnknownType;
    case SYS_SHAPE_QUADRILATERAL:
        return maxi == 2 ? 4 : maxi == 3 ? 5 : kUnknownType;
    case SYS_SHAPE_TETRAHEDRON:
        return maxi == 2 ? 7 : maxi == 3 ? 8 : kUnknownType;
    case SYS_SHAPE_PYRAMID:
        return maxi == 2 ? 19 : maxi == 3 ? 20 : kUnknownType;
    case SYS_SHAPE_PENTAHEDRON:
        return maxi == 2 ? 12 : maxi == 3 ? 13 : kUnknownType;
    case SYS_SHAPE_HEXAHEDRON:
        return maxi == 2 ? 9 : maxi == 3 ? 11 : kUnknownType;
    default:
        return kUnknownType;
    }
}
const char* VdmShapeName(int shape)
{
    // Indexed directly by the kit's shape number, so the order of the names must follow the kit's
    // constants. A number outside 0 to 7 gets the neutral word.
    static const char* const names[8] = {"point",       "line",    "triangle", "quadrilateral",
                                         "tetrahedron", "pyramid", "wedge",    "hexahedron"};
    return shape >= 0 && shape < 8 ? names[shape] : "element";
}
} // namespace NGVdmReaderGeometry

using namespace NGVdmReaderGeometry;

FILE* XJFOpen(const XJString& name, const XJString& mode)
{
    return std::fopen(~name, ~mode);
}

// freopen closes the old stream even when the new file cannot be opened, so after a null result
// the passed stream must not be used again.
FILE* XJFReopen(const XJString& name, const XJString& mode, FILE* stream)
{
    return std::freopen(~name, ~mode, stream);
}

// The pair (-1, -1) means no substitute, the same value CloseBase puts back, and an element kind
// filter of 0 hides nothing.
NGVdmReader::NGVdmReader()
    : m_iNumNodes(0), m_iNumElements(0), m_iNumElementNodes(0),
      m_bCoordinatesAsDisplacements(false), m_iNumResultDatasets(0), m_iNumResults(0),
      m_substitute(-1, -1), m_iElementKindFilter(0), m_bDecorateResultNames(true)
{
}

NGVdmReader::~NGVdmReader()
{
    // An override of Close in a derived class can no longer be reached from a base destructor, so
    // the base part is released directly. After an earlier Close this runs a second time.
    CloseBase();
}

bool NGVdmReader::GetReaderInfo(XJFEMReaderInfo* info)
{
    if (!info)
        return false;
    info->m_bFlag1 = false;
    info->m_bFlag2 = false;
    info->m_bFlag3 = false;
    info->m_bAnswersQueries = true;
    info->m_bFlag5 = true;
    info->m_bFlag6 = false;
    info->m_bElementNodeResults = true;
    return true;
}

// Opens nothing and ignores both arguments: the files must already be in the access layer, as
// InitWithFileType arranges. The counts and shapes read here are the sizes every later geometry
// check compares against, so this has to run before any geometry is requested.
bool NGVdmReader::Init(const XJStringArray&, XJProgress*)
{
    m_aiElementShapes.Free();
    m_access.GetModelSizes(&m_iNumNodes, &m_iNumElements, &m_iNumElementNodes,
                           m_aiElementShapes);
    // A model without shapes still opens; its geometry read says why.
    m_access.ClearError();
    m_access.SetSubtractCoordinates(m_bCoordinatesAsDisplacements);
    BuildResultInfo();
    return true;
}

// Appends every name under the same file type and stops at the first failure with the access
// layer's own error. Files appended before the failing one stay in the access layer until it is
// closed.
bool NGVdmReader::InitWithFileType(const XJStringArray& fileNames, int fileType,
                                   XJProgress* progress)
{
    for (int i = 0; i < fileNames.GetNumItems(); i++)
        if (!m_access.Append(fileType, fileNames[i]))
            return SetErrorFromObject(XJ_ERROR_LOCATION("NGVdmReader::InitWithFileType()"),
                                      m_access);
    // The qualified name keeps the call from going to a derived Init, which would open files by
    // itself.
    return NGVdmReader::Init(fileNames, progress);
}

bool NGVdmReader::GetReadFileNames(XJStringArray* fileNames) const
{
    return fileNames && m_access.GetReadFileNames(*fileNames);
}

bool NGVdmReader::CloseBase()
{
    m_access.Close();
    m_sections.clear();
    m_substitute = std::make_pair(-1, -1);
    return true;
}

bool NGVdmReader::Close()
{
    return CloseBase();
}

// Fails only on a null argument or when the geometry or part record cannot be allocated. The
// results of the helper calls are not looked at, so a model without sets, properties or titles
// still yields metadata with those entries left out.
bool NGVdmReader::GetMetaData(XJFRMetaData* metaData, XJProgress*)
{
    if (!metaData)
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetMetaData()"), kErrFileRead,
                        "Error reading geometries");
    GetTitles(metaData);
    XJFRGeometryInfo* geometry = new (std::nothrow) XJFRGeometryInfo();
    XJFRGroupInfo* part = new (std::nothrow) XJFRGroupInfo();
    if (!geometry || !part)
    {
        // Only one of the two may have failed; deleting a null pointer does nothing, so both can
        // be released without a test.
        delete geometry;
        delete part;
        return false;
    }
    geometry->m_iID = 0;
    part->m_iID = 1;
    part->m_sName = "One and only group";
    // Index 0 is also the index GetElementPropertyInfo gives its property and the slot in which
    // GetElementProperties stores the part ids.
    part->m_iGroupByIndex = 0;
    NGVdmAppend(geometry->m_apGroupInfo, part);
    NGVdmAppend(metaData->m_apGeometryInfo, geometry);
    GetElementSetInfo(metaData->m_apSetInfo);
    GetElementPropertyInfo(metaData->m_apElementPropertyInfo);
    GetResultMetaData(metaData->m_apResultInfo);
    // The list is emptied before it is filled, so entries it already held are not mixed with the
    // new ones.
    metaData->m_apResultSectionInfo.RemoveFrom(0);
    FillResultMetaData(metaData->m_apResultSectionInfo);
    GetStateInfo(metaData->m_apStateInfo);
    metaData->m_iAnalysisType = GetMetaDataFlags();
    return true;
}

bool NGVdmReader::GetTitles(XJFRMetaData* metaData)
{
    const VdmResultDatasetInfo* chosen = nullptr;
    XJString text;
    // The loop does not stop at the first hit, so the last dataset with a title wins: with titles
    // on the second and fifth records, the fifth is chosen. Title and subtitle are then both read
    // from that one dataset and cannot come from different ones.
    for (const auto& record : m_datasets)
        if (m_access.GetStringAttribute(record->sDatasetName, "Title", text))
            chosen = record.get();
    metaData->m_sAnalysisTitle = XJString();
    metaData->m_sAnalysisDescription = XJString();
    if (chosen)
    {
        m_access.GetStringAttribute(chosen->sDatasetName, "Title", metaData->m_sAnalysisTitle);
        m_access.GetStringAttribute(chosen->sDatasetName, "Subtitle",
                                    metaData->m_sAnalysisDescription);
    }
    return true;
}

bool NGVdmReader::GetGeometry(const XJFRGeometryRequest&, XJFRGeometry* geometry, XJProgress*)
{
    if (!geometry)
        return false;
    // Remembered so that a failure can be undone without touching records the caller already had:
    // with 2 records before the call and 1 added, RemoveFrom(2) drops just the new one.
    const int nodeRecords = geometry->m_apNodes.GetNumItems();
    if (!GetNodes(geometry))
        return false;
    if (GetElements(geometry))
        return true;
    // Nodes without their elements would be a half-built geometry.
    geometry->m_apNodes.RemoveFrom(nodeRecords);
    return false;
}

bool NGVdmReader::GetNodes(XJFRGeometry* geometry)
{
    int numCoordinates = 0, numIDs = 0;
    // Both reads return an array that belongs to this method until it is handed to the node
    // record, or null. Coordinates come as three floats per node, so 10 nodes need at least 30
    // floats and 10 ids; surplus values are accepted.
    float* coordinates = m_access.ReadFloatValues("X.N", &numCoordinates);
    int* ids = m_access.ReadIntValues("NID.N", &numIDs);
    // Both buffers must hold every node the model counts.
    const bool ok = coordinates && ids && m_iNumNodes > 0 &&
                    numCoordinates / 3 >= m_iNumNodes && numIDs >= m_iNumNodes;
    // The record is made only for usable data, so the one null test below covers bad data and lack
    // of memory alike.
    XJFRNodes* nodes = ok ? new (std::nothrow) XJFRNodes() : nullptr;
    if (!nodes)
    {
        delete[] coordinates;
        delete[] ids;
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetNodes()"), kErrFileRead,
                        "Error reading nodes");
    }
    // From here the node record holds both buffers, so they must not be deleted here any more.
    nodes->SetCoordinates(coordinates);
    nodes->SetIDs(ids);
    nodes->m_iNumNodes = m_iNumNodes;
    NGVdmAppend(geometry->m_apNodes, nodes);
    return true;
}

// The order of steps matters. The sizes are checked against the kit's counts first,
// GetElementOrders then fills m_aiNodeForms, ToEngineNodeForms uses it to rewrite the
// connectivity, and only then is the record allocated for the resulting node count.
bool NGVdmReader::GetElements(XJFRGeometry* geometry)
{
    XJIntArray connectivity, offsets, ids;
    if (!GetElementConnectivity(connectivity, offsets))
        return false;
    if (!GetElementIds(ids))
        return false;
    // The connectivity must match the kit's total here, before conversion: each 27-node brick
    // later shortens it by 7 entries.
    if (m_iNumElements <= 0 || ids.GetNumItems() < m_iNumElements ||
        offsets.GetNumItems() < m_iNumElements + 1 ||
        connectivity.GetNumItems() != m_iNumElementNodes)
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetElements()"), kErrFileRead,
                        "Error reading elements");
    XJIntArray types;
    // Unreadable layouts are not an error. The elements are still delivered with the kit's own
    // node order, all marked with the unknown type.
    const bool typed = GetElementOrders(types) && types.GetNumItems() >= m_iNumElements;
    if (typed && !ToEngineNodeForms(connectivity, offsets))
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetElements()"), kErrFileRead,
                        "Error reading elements");
    XJFRElements* elements = new (std::nothrow) XJFRElements();
    if (!elements ||
        !elements->Allocate(m_iNumElements, connectivity.GetNumItems(), 1, false, true))
    {
        delete elements;
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetElements()"), kErrAllocationFailed);
    }
    // Detach gives the arrays' buffers to the record, so the three local arrays must not be read
    // after this. The types are copied instead and stay with their local array.
    elements->SetConnectivity(connectivity.Detach());
    elements->SetElementStarts(offsets.Detach());
    elements->SetIDs(ids.Detach());
    elements->m_iNodeRecordIndex = 0;
    // Elements without a property read as none, not as what memory held.
    if (XJIntArray* properties = elements->GetUserPropertyArray(0))
        properties->Fill(-1);
    if (typed)
        std::copy(types.GetData(), types.GetData() + m_iNumElements, elements->m_piTypes);
    else
        std::fill(elements->m_piTypes, elements->m_piTypes + m_iNumElements, kUnknownType);
    // The result is ignored on purpose of the fill above: when no part ids can be read, the
    // elements keep the property -1 and the geometry is still delivered.
    GetElementProperties(elements);
    NGVdmAppend(geometry->m_apElements, elements);
    return true;
}

// Returns, for each engine node, its position within the kit's element. kitCount is the node count
// the kit element must have, count the number kept: 27 and 20 for the brick, 9 and 9 for the
// quadrilateral. For other forms the result is null and the two counts are left as they were.
const int* NGVdmReader::KitNodePositions(int form, int* count, int* kitCount)
{
    switch (form)
    {
    case kFormBrick27:
        *count = 20;
        *kitCount = 27;
        return kBrick27To20;
    case kFormQuad9:
        *count = 9;
        *kitCount = 9;
        return kQuad9ToEngine;
    default:
        return nullptr;
    }
}

// Rewrites connectivity and offsets together, as one is meaningless without the other. A 27-node
// brick followed by an 8-node one has offsets 0, 27, 35, which become 0, 20, 28. The new arrays
// are built aside, so on failure the caller's are unchanged.
bool NGVdmReader::ToEngineNodeForms(XJIntArray& connectivity, XJIntArray& offsets) const
{
    // Also true for an empty list of forms, in which case there is nothing to convert.
    if (std::all_of(m_aiNodeForms.GetData(), m_aiNodeForms.GetData() + m_aiNodeForms.GetNumItems(),
                    [](int form) { return form == kFormAsIs; }))
        return true;
    XJIntArray nodes, starts;
    if (!starts.SetSize(m_iNumElements + 1, -1, true) ||
        !nodes.SetSize(connectivity.GetNumItems(), -1, false))
        return false;
    starts[0] = 0;
    for (int e = 0; e < m_iNumElements; e++)
    {
        const int from = offsets[e], size = offsets[e + 1] - offsets[e];
        int count = 0, kitCount = 0;
        const int form = e < m_aiNodeForms.GetNumItems() ? m_aiNodeForms[e] : kFormAsIs;
        const int* positions = KitNodePositions(form, &count, &kitCount);
        // The positions reach up to 26, so an element with fewer nodes than its layout claims
        // would pick up nodes of the next element or run past the end.
        if (positions && size != kitCount)
            return false;
        if (positions)
            for (int k = 0; k < count; k++)
                nodes.Add(connectivity[from + positions[k]]);
        else
            for (int k = 0; k < size; k++)
                nodes.Add(connectivity[from + k]);
        starts[e + 1] = nodes.GetNumItems();
    }
    connectivity = nodes;
    offsets = starts;
    return true;
}

// Applies the node selection of ToEngineNodeForms to results stored per element node, so that
// values and connectivity stay in step. The input holds the kit's nodes element after element,
// with all components of a node side by side.
bool NGVdmReader::ToEngineElementNodes(XJFloatArray& values, int components)
{
    XJIntArray sizes;
    if (components <= 0 || !GetElementSizes(sizes) || sizes.GetNumItems() < m_iNumElements)
        return false;
    // The forms are a by-product of GetElementOrders. When results are read before any geometry
    // they are not there yet and are fetched here.
    if (m_aiNodeForms.GetNumItems() < m_iNumElements)
    {
        XJIntArray types;
        if (!GetElementOrders(types))
            return true; // no layouts known: the values stay as the kit gave them
    }
    if (std::all_of(m_aiNodeForms.GetData(), m_aiNodeForms.GetData() + m_iNumElements,
                    [](int form) { return form == kFormAsIs; }))
        return true;
    std::vector<float> out;
    out.reserve((size_t)values.GetNumItems());
    // Start of the current element in the kit's values, kept in 64 bits so that size times
    // components cannot overflow before it is compared with the array's length.
    int64_t at = 0;
    for (int e = 0; e < m_iNumElements; e++)
    {
        const int size = std::max(0, sizes[e]);
        if (at + (int64_t)size * components > values.GetNumItems())
            return false;
        int count = 0, kitCount = 0;
        const int* positions = KitNodePositions(m_aiNodeForms[e], &count, &kitCount);
        if (positions && size != kitCount)
            return false;
        const int kept = positions ? count : size;
        for (int k = 0; k < kept; k++)
        {
            // For a brick with 3 components starting at 0, kit node 26 is read from values 78 to
            // 80.
            const int64_t node = at + (int64_t)(positions ? positions[k] : k) * components;
            for (int c = 0; c < components; c++)
                out.push_back(values[(int)(node + c)]);
        }
        // Advances by the kit's full size, not by the number kept: the same brick consumes 81
        // values although only 60 are written.
        at += (int64_t)size * components;
    }
    if (out.empty() || !values.SetSize((int)out.size(), -1, true))
        return false;
    std::copy(out.begin(), out.end(), values.GetData());
    return true;
}

bool NGVdmReader::GetElementSizes(XJIntArray& sizes)
{
    return m_access.ReadArrayDataset("ELEM.SIZE.E", sizes);
}

bool NGVdmReader::GetElementIds(XJIntArray& ids)
{
    return m_access.ReadArrayDataset("EID.E", ids);
}

// Delivers node indices counted from 0 and the start of each element in them. The indices are
// shifted in place, so the range test has to come before the subtraction: with 8 nodes, 1 to 8
// become 0 to 7, while 0 and 9 are refused.
bool NGVdmReader::GetElementConnectivity(XJIntArray& connectivity, XJIntArray& offsets)
{
    if (!m_access.ReadArrayDataset("ELEM.NODE.EL", connectivity) ||
        !GetConnectivityOffsets(offsets))
        return false;
    // Kit node indices count from 1; anything outside the nodes is refused.
    int* c = connectivity.GetData();
    const int n = connectivity.GetNumItems();
    for (int i = 0; i < n; i++)
    {
        if (c[i] < 1 || c[i] > m_iNumNodes)
            return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetElementConnectivity()"),
                            kErrFileRead, "Error reading elements");
        c[i] -= 1;
    }
    // The last offset is the sum of the element sizes. Sizes 4 and 3 give offsets 0, 4, 7 and so
    // need exactly 7 connectivity entries; otherwise elements would be cut at the wrong places.
    if (offsets.GetNumItems() > 0 && offsets[offsets.GetNumItems() - 1] != n)
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetElementConnectivity()"), kErrFileRead,
                        "Error reading elements");
    return true;
}

// Running sum of the element sizes with one entry more than there are elements, so that element e
// covers offsets[e] up to but not including offsets[e + 1], the last one too.
bool NGVdmReader::GetConnectivityOffsets(XJIntArray& offsets)
{
    XJIntArray sizes;
    if (!GetElementSizes(sizes))
        return false;
    if (sizes.GetNumItems() < m_iNumElements)
        return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetConnectivityOffsets()"), kErrFileRead,
                        "Error reading elements");
    XJIntArray out;
    if (!out.SetSize(m_iNumElements + 1, -1, true))
        return false;
    out[0] = 0;
    for (int k = 0; k < m_iNumElements; k++)
    {
        // Summed in 64 bits so that a total beyond INT_MAX is noticed before it is narrowed. A
        // negative size is refused as well, which keeps the offsets from ever decreasing.
        const int64_t next = (int64_t)out[k] + sizes[k];
        if (sizes[k] < 0 || next > INT_MAX)
            return SetError(XJ_ERROR_LOCATION("NGVdmReader::GetConnectivityOffsets()"),
                            kErrFileRead, "Error reading elements");
        out[k + 1] = (int)next;
    }
    offsets = out;
    return true;
}

// Fills the engine types and, as a side effect, m_aiNodeForms, on which both conversions to engine
// node order depend. The dataset holds maxi, maxj and maxk for each element, so element e starts
// at index 3 * e.
bool NGVdmReader::GetElementOrders(XJIntArray& types)
{
    int n = 0;
    int* mijk = m_access.ReadIntValues("ELEM.MIJK.E", &n);
    if (!mijk)
        return false;
    // Both tables must cover every element before either is indexed.
    if (n < 3 * (int64_t)m_iNumElements || m_aiElementShapes.GetNumItems() < m_iNumElements ||
        !types.SetSize(m_iNumElements, -1, true))
    {
        delete[] mijk;
        return false;
    }
    int unshown = 0, example = -1;
    m_aiNodeForms.SetSize(m_iNumElements, -1, true);
    for (int e = 0; e < m_iNumElements; e++)
    {
        types[e] = VdmEngineType(m_aiElementShapes[e], mijk[3 * e], mijk[3 * e + 1], mijk[3 * e + 2]);
        m_aiNodeForms[e] =
            VdmNodeForm(m_aiElementShapes[e], mijk[3 * e], mijk[3 * e + 1], mijk[3 * e + 2]);
        // A layout of nodes the engine has no type for (a 27-node brick, a
        // 9-node quadrilateral) is not drawn: the user must hear of it.
        if (types[e] == kUnknownType && m_aiElementShapes[e] >= SYS_SHAPE_POINT &&
            m_aiElementShapes[e] <= SYS_SHAPE_HEXAHEDRON)
        {
            // The old value of the counter is tested, so only the first such element is kept as
            // the example for the single message below.
            if (unshown++ == 0)
                example = e;
        }
    }
    if (unshown > 0)
    {
        int nodes = 0;
        vis_ElemNodeNum(m_aiElementShapes[example], mijk[3 * example], mijk[3 * example + 1],
                        mijk[3 * example + 2], &nodes);
        PostInfoMessage(XJString::Format(
            "%d of %d elements have a node layout the program cannot show (the first: %s of "
            "%d nodes) and are left out",
            unshown, m_iNumElements, VdmShapeName(m_aiElementShapes[example]), nodes));
    }
    delete[] mijk;
    return true;
}

// Kinds 1 to 15 map to single bits, but not in plain order: kind 4 is 16, kind 12 is 32768 and
// kind 13 is 4096. Kinds outside the range share 32768 with kind 12.
int NGVdmReader::ElementKindFlag(int kind)
{
    static const int flags[15] = {1,    2,    4,     16,   32,   64,   128,  256,
                                  512,  1024, 2048,  32768, 4096, 8192, 16384};
    return kind >= 1 && kind <= 15 ? flags[kind - 1] : 32768;
}

// The filter bits name the kinds to hide, not those to show: a filter of 20 (4 + 16) hides kinds 3
// and 4. Hidden elements stay in the list with part id -1, so positions still match the elements.
// Once any filter is set, kinds with flag 32768 are hidden too.
bool NGVdmReader::GetFilteredPartIds(XJIntArray& partIDs)
{
    if (!m_access.GetElementPartIds(partIDs))
        return false;
    if (m_iElementKindFilter == 0)
        return true;
    int n = 0;
    int* kinds = m_access.ReadIntValues("ELEM.TYPE.E", &n);
    if (!kinds || n < partIDs.GetNumItems())
    {
        delete[] kinds;
        return false;
    }
    for (int e = 0; e < partIDs.GetNumItems(); e++)
    {
        const int flag = ElementKindFlag(kinds[e]);
        if (flag == 32768 || (flag & m_iElementKindFilter))
            partIDs[e] = -1;
    }
    delete[] kinds;
    return true;
}

bool NGVdmReader::GetElementSetInfo(XJFRList<XJFRSetInfo>& sets)
{
    XJIntArray found;
    if (!m_access.FindDatasets("SET.ELEM.T:*", found))
        return false;
    for (int k = 0; k < found.GetNumItems(); k++)
    {
        const XJString name = m_access.GetDatasetName(found[k]);
        XJFRSetInfo* info = new (std::nothrow) XJFRSetInfo();
        if (!info)
            return false;
        // GetSet builds the dataset name again from this id, so it has to be the number in the
        // dataset's name.
        info->m_iID = GetNameNumber(name, 1);
        info->m_iGeometryID = 0;
        info->m_iGeometryKey = -1;
        info->m_iType = 4;
        const int64_t length = m_access.GetDatasetLength(name);
        // A length that does not fit an int is reported as 0 items.
        info->m_iNumItems = length > INT_MAX ? 0 : (int)length;
        if (!m_access.GetStringAttribute(name, "Name", info->m_sName))
            info->m_sName = XJString::Format("Element set ID %d", info->m_iID);
        NGVdmAppend(sets, info);
    }
    return true;
}

bool NGVdmReader::GetSet(int setID, XJFRSet* set, XJProgress*)
{
    const XJString name = XJString::Format("SET.ELEM.T:%d", setID);
    int n = 0;
    int* values = m_access.ReadIntValues(name, &n);
    // One test covers a missing dataset, a null set and a failed allocation; the buffer is
    // released in each case and the error names the dataset.
    if (!values || !set || !set->Allocate(n))
    {
        delete[] values;
        return SetErrorText(XJ_ERROR_LOCATION("NGVdmReader::GetSet()"), kErrFileRead,
                            XJString("Error reading dataset ") + name);
    }
    for (int i = 0; i < n; i++)
    {
        XJFRSetItem& item = set->GetItem(i);
        item.m_iGeometryID = 0;
        item.m_iGroupIndex = 0;
        // The kit counts elements from 1 and the set items from 0, so value 1 becomes 0. The items
        // are positions in the element list, which is why m_bIDs is set to false below.
        item.m_iValue = values[i] - 1;
    }
    delete[] values;
    set->m_bIDs = false;
    return true;
}

bool NGVdmReader::GetElementPropertyInfo(XJFRList<XJFRElementPropertyInfo>& properties)
{
    XJFRElementPropertyInfo* info = new (std::nothrow) XJFRElementPropertyInfo();
    if (!info)
        return false;
    info->m_iIndex = 0;
    XJIntArray partIDs;
    if (!GetFilteredPartIds(partIDs))
    {
        delete info;
        return false;
    }
    XJIntArray distinct;
    // Each part is named once, in ascending order of id, however many elements it has. The -1 of
    // filtered elements is no part and is skipped in the loop.
    partIDs.GetSortedUnique(distinct);
    for (int k = 0; k < distinct.GetNumItems(); k++)
    {
        if (distinct[k] == -1)
            continue;
        XJFRElementPropertyName* name = new (std::nothrow) XJFRElementPropertyName();
        if (!name)
        {
            delete info;
            return false;
        }
        name->m_iID = distinct[k];
        name->m_sName = m_access.GetPartName(distinct[k]);
        NGVdmAppend(info->m_apNames, name);
    }
    // Appended only when all names are in place, so a failure leaves the caller's list as it was.
    NGVdmAppend(properties, info);
    return true;
}

// A model with no part ids is accepted and leaves the elements as they are, while a list of the
// wrong length is refused: 0 ids give true, 5 ids for 6 elements give false.
bool NGVdmReader::GetElementProperties(XJFRElements* elements)
{
    XJIntArray partIDs;
    if (!GetFilteredPartIds(partIDs))
        return false;
    // Only a complete column of part ids fits the element record.
    if (partIDs.GetNumItems() < 1 || partIDs.GetNumItems() != elements->m_iNumElements)
        return partIDs.GetNumItems() < 1;
    // The record needs an array that outlives this call, hence a copy on the heap; it takes the
    // place of the column of -1 that GetElements put in slot 0.
    XJIntArray* values = new (std::nothrow) XJIntArray(partIDs);
    if (!values)
        return false;
    elements->SetUserPropertyArray(0, values);
    return true;
}
