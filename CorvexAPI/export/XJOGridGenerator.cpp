// Synthetic grid model: geometry, results and the XJF file.
#include "XJOGridGenerator.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOXJFExport.h"

namespace XJGridGeneratorImpl
{
// Offsets of the cell node codes in steps of the doubled (quadratic) grid:
// corners, edge midpoints, face centres, centre. A linear part halves the
// corner offsets.
const signed char kCodeOffsets[27][3] = {
    {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2},
    {0, 2, 2}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 0, 2}, {2, 1, 2},
    {1, 2, 2}, {0, 1, 2}, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {1, 1, 0},
    {1, 1, 2}, {1, 0, 1}, {2, 1, 1}, {1, 2, 1}, {0, 1, 1}, {1, 1, 1}};

// How a cell is cut into elements of one type: how many elements a cell yields, how many nodes
// each has, and the cell node codes of each element in node order.
struct TypePieces
{
    int piecesPerCell;
    int numNodes;
    // Sized for the largest entries: six pieces for the tetrahedra, twenty nodes for the largest
    // hexahedron. Shorter rows are filled up with zeros, which is also a valid code, so only the
    // first piecesPerCell rows and numNodes columns may be read.
    signed char codes[6][20];
};

// Cell node codes of the element types 0..20, one row per piece of a cell.
const TypePieces kTypes[21] = {
    {1, 2, {{0, 1}}},
    {1, 3, {{0, 8, 1}}},
    {2, 3, {{0, 1, 2}, {0, 2, 3}}},
    {2, 6, {{0, 1, 2, 8, 9, 20}, {0, 2, 3, 20, 10, 11}}},
    {1, 4, {{0, 1, 2, 3}}},
    {1, 8, {{0, 1, 2, 3, 8, 9, 10, 11}}},
    {1, 9, {{0, 1, 2, 3, 8, 9, 10, 11, 20}}},
    {6, 4, {{0, 1, 2, 5}, {0, 2, 3, 5}, {0, 5, 3, 4}, {3, 4, 5, 6}, {2, 3, 5, 6}, {3, 4, 6, 7}}},
    {6,
     10,
     {{0, 1, 2, 5, 8, 9, 20, 22, 17, 23},
      {0, 2, 3, 5, 20, 10, 11, 22, 23, 26},
      {0, 5, 3, 4, 22, 26, 11, 16, 12, 25},
      {3, 4, 5, 6, 25, 12, 26, 24, 21, 13},
      {2, 3, 5, 6, 10, 26, 23, 18, 24, 13},
      {3, 4, 6, 7, 25, 21, 24, 19, 15, 14}}},
    {1, 8, {{0, 1, 2, 3, 4, 5, 6, 7}}},
    {1, 16, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
    {1, 20, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}}},
    {2, 6, {{0, 1, 2, 4, 5, 6}, {0, 2, 3, 4, 6, 7}}},
    {2,
     15,
     {{0, 1, 2, 4, 5, 6, 8, 9, 20, 12, 13, 21, 16, 17, 18},
      {0, 2, 3, 4, 6, 7, 20, 10, 11, 21, 14, 15, 16, 18, 19}}},
    {1, 8, {{0, 1, 2, 3, 4, 5, 6, 7}}},
    {1, 8, {{0, 1, 2, 3, 4, 5, 6, 7}}},
    {1, 4, {{0, 1, 2, 3}}},
    {1, 4, {{0, 1, 2, 3}}},
    {1, 1, {{0}}},
    {3, 5, {{0, 1, 2, 3, 5}, {0, 3, 7, 4, 5}, {3, 2, 6, 7, 5}}},
    {1, 13, {{0, 1, 2, 3, 4, 8, 9, 10, 11, 16, 22, 26, 25}}},
};

// The pyramid of a mixed part, which has a cell of its own.
const signed char kMixedPyramid[5] = {0, 1, 2, 3, 4};

// Must stay the last index of kTypes, since IsGeneratedType is the check made before that table is
// indexed.
const int kHighestType = 20;

inline bool IsGeneratedType(int type)
{
    return type >= 0 && type <= kHighestType;
}

// A type with more nodes than corners needs the doubled node grid, because only there do midpoints
// and centres have grid nodes of their own.
inline bool IsQuadraticType(int type)
{
    return XJElementTypeNumNodes(type) != XJElementTypeNumCornerNodes(type);
}

// Rounds up for positive operands: 10 cells shared by 6 pieces give (10 + 5) / 6 = 2.
inline int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}
} // namespace XJGridGeneratorImpl

// Expands to an expression, so a bool method can record the error and return in one statement. The
// method name must be a string literal, as it is joined to the class name by literal
// concatenation. CreatePart also uses it for settings it rejects, so the recorded error need not
// mean that memory ran out.
#define XJ_GRID_ALLOC_FAILED(method) SetAllocError(XJ_ERROR_LOCATION("XJGridGenerator::" method))

// The defaults vary both element type and result mapping. The fixed mapping 99 is outside 1..5 and
// is not read while the mapping varies. Undefined interval 0 leaves no gaps in the values, and
// geometry interval 0 shares one geometry among all states. If the database cannot be allocated,
// the error is set here and Generate checks the pointer again.
XJGridGenerator::XJGridGenerator()
    : XJObject("XJGridGenerator"), XJErrorBase(false), m_iNumParts(10), m_iCellsX(10),
      m_iCellsY(10), m_iCellsZ(10), m_iElementType(XJET_Hexahedron),
      m_iHighestElementType(XJET_Pyramid13), m_bVaryElementType(true), m_bMixTypesInPart(false),
      m_iNumResults(10), m_bVaryResultMapping(true), m_iResultMapping(99), m_iUndefinedInterval(0),
      m_fValueScale(1.0f), m_iNumStates(10), m_iGeometryInterval(0), m_sFileName("Grid.xjf")
{
    m_box.Set(0, 0, 0, 100, 100, 100);
    m_pDatabase.reset(new (std::nothrow) XJDatabase());
    if (m_pDatabase)
        m_pDatabase->SetID(1);
    else
        XJ_GRID_ALLOC_FAILED("XJGridGenerator");
}

XJGridGenerator::~XJGridGenerator() {}

// Copies the settings only. Each generator keeps its own database, whose content still reflects
// the earlier settings until Generate runs again.
XJGridGenerator& XJGridGenerator::operator=(const XJGridGenerator& other)
{
    if (this == &other)
        return *this;
    m_iNumParts = other.m_iNumParts;
    m_iCellsX = other.m_iCellsX;
    m_iCellsY = other.m_iCellsY;
    m_iCellsZ = other.m_iCellsZ;
    m_iElementType = other.m_iElementType;
    m_iHighestElementType = other.m_iHighestElementType;
    m_bVaryElementType = other.m_bVaryElementType;
    m_bMixTypesInPart = other.m_bMixTypesInPart;
    m_box = other.m_box;
    m_iNumResults = other.m_iNumResults;
    m_bVaryResultMapping = other.m_bVaryResultMapping;
    m_iResultMapping = other.m_iResultMapping;
    m_iUndefinedInterval = other.m_iUndefinedInterval;
    m_fValueScale = other.m_fValueScale;
    m_iNumStates = other.m_iNumStates;
    m_iGeometryInterval = other.m_iGeometryInterval;
    m_sFileName = other.m_sFileName;
    return *this;
}

// Rebuilds the database state by state, then exports it to m_sFileName. A failure returns at once
// and leaves the states appended so far in the database.
bool XJGridGenerator::Generate()
{
    if (!m_pDatabase)
        return XJ_GRID_ALLOC_FAILED("Generate");
    m_pDatabase->Clear();
    for (int j = 0; j < m_iNumStates; ++j)
    {
        XJRef<XJDataState> state(new (std::nothrow) XJDataState());
        XJRef<XJDataFEMModel> model(new (std::nothrow) XJDataFEMModel());
        if (!state.Get() || !model.Get())
            return XJ_GRID_ALLOC_FAILED("Generate");
        state->SetID(j);
        model->SetID(1);
        // The model has to be in the state before CreateGeometry and CreateScalarResult run,
        // because both fetch it as model 0 of the state.
        if (state->AddFEMModel(model.Get()) < 0)
            return XJ_GRID_ALLOC_FAILED("Generate");
        if (!CreateGeometry(state.Get(), j))
            return false;
        // Appended only after its geometry exists, so while CreateGeometry works on state j the
        // database holds exactly the states 0 to j - 1 that it may share from. The results come
        // later, as they are sized from the geometry.
        if (!m_pDatabase->AppendState(state.Get()))
            return XJ_GRID_ALLOC_FAILED("Generate");
        for (int i = 0; i < m_iNumResults; ++i)
        {
            if (!CreateScalarResult(state.Get(), i, j))
                return false;
        }
    }
    XJFExport exporter;
    exporter.SetFileName(m_sFileName);
    if (!exporter.ExportDatabase(m_pDatabase.get(), nullptr))
    {
        XJError error;
        // The exporter is a local object, so its error is copied into this one before it goes
        // away.
        if (exporter.GetError(error))
            SetErrorFrom(XJ_ERROR_LOCATION("XJGridGenerator::Generate"), error);
        return false;
    }
    return true;
}

// Gives the state's model a new geometry or one that an earlier state already uses. A new one
// takes the state's ID and is listed under that ID in the metadata; a shared one adds no metadata.
bool XJGridGenerator::CreateGeometry(XJDataState* state, int j)
{
    XJDataFEMModel* model = state->GetFEMModel(0);
    const int n = m_iGeometryInterval;
    // With interval 3, states 0, 3, 6 and 9 build a geometry. State 5 takes it from state 4, which
    // took it from state 3, so all three point to the same object. Interval 1 builds one for every
    // state, and 0 or less only for state 0. The test on n also keeps the modulo from dividing by
    // zero.
    const bool fresh = n >= 1 ? j % n == 0 : j == 0;
    if (!fresh)
    {
        // Shared with the state before (interval n) or with state 0.
        const int from = n >= 1 ? j - 1 : 0;
        XJDataState* earlier =
            from < m_pDatabase->GetNumStates() ? m_pDatabase->GetState(from) : nullptr;
        XJDataFEMModel* earlierModel =
            earlier && earlier->GetNumFEMModels() > 0 ? earlier->GetFEMModel(0) : nullptr;
        if (!earlierModel || !earlierModel->GetGeometry())
            return XJ_GRID_ALLOC_FAILED("CreateGeometry");
        model->SetGeometry(earlierModel->GetGeometry());
        return true;
    }

    // Held by a unique_ptr until the metadata array has accepted it, so every early return below
    // deletes it. The part infos follow the same pattern, and release must come only after a
    // successful Add.
    std::unique_ptr<XJDataFEMGeometryInfo> info(new (std::nothrow) XJDataFEMGeometryInfo());
    XJRef<XJDataFEMGeometry> geometry(new (std::nothrow) XJDataFEMGeometry());
    if (!info || !geometry.Get() || !info->m_aiIDs.Add(state->GetID()))
        return XJ_GRID_ALLOC_FAILED("CreateGeometry");
    geometry->SetID(state->GetID());
    model->SetGeometry(geometry.Get());
    for (int p = 0; p < m_iNumParts; ++p)
    {
        XJRef<XJDataFEMPart> part(new (std::nothrow) XJDataFEMPart());
        std::unique_ptr<XJDataFEMPartInfo> partInfo(new (std::nothrow) XJDataFEMPartInfo());
        if (!part.Get() || !partInfo)
            return XJ_GRID_ALLOC_FAILED("CreateGeometry");
        // Set before CreatePart, which copies the part's ID into the part info. The IDs count from
        // 1, while p counts from 0.
        part->SetID(p + 1);
        if (!CreatePart(part.Get(), partInfo.get(), p, GetPartBox(p)))
            return false;
        if (geometry->AddPart(part.Get()) < 0 || info->m_apPartInfo.Add(partInfo.get()) < 0)
            return XJ_GRID_ALLOC_FAILED("CreateGeometry");
        partInfo.release();
    }
    if (m_pDatabase->GetMetaData()->m_apFEMGeometryInfo.Add(info.get()) < 0)
        return XJ_GRID_ALLOC_FAILED("CreateGeometry");
    info.release();
    return true;
}

// Places the parts in a cube of g by g by g equal boxes, x running fastest, then y, then z. A
// single part gets the whole box.
XJBoundingBox XJGridGenerator::GetPartBox(int p) const
{
    if (m_iNumParts <= 1)
        return m_box;
    // The smallest g whose cube holds all parts, found in integers to avoid a rounded cube root.
    // Ten parts give g = 3, as 8 is too few; part 5 then lies in column 2, row 1, layer 0, and 17
    // of the 27 places stay empty.
    int g = 1;
    while (g * g * g < m_iNumParts)
        ++g;
    const float sx = (m_box.max.x - m_box.min.x) / float(g);
    const float sy = (m_box.max.y - m_box.min.y) / float(g);
    const float sz = (m_box.max.z - m_box.min.z) / float(g);
    const int column = p % g;
    const int row = (p % (g * g)) / g;
    const int layer = p / (g * g);
    XJBoundingBox box;
    box.Set(float(column) * sx, float(row) * sy, float(layer) * sz, float(column + 1) * sx,
            float(row + 1) * sy, float(layer + 1) * sz);
    return box;
}

// Returns 0 for a type outside the table; GetCellCounts treats that like 1.
int XJGridGenerator::GetElementsPerCell(int type)
{
    return XJGridGeneratorImpl::IsGeneratedType(type)
               ? XJGridGeneratorImpl::kTypes[type].piecesPerCell
               : 0;
}

// Spreads the types 0 to the highest over the elements in consecutive runs of nearly equal length.
// With 1000 elements and 21 types, element 47 gives 987 / 1000 = 0, element 48 gives 1008 / 1000 =
// 1 and element 999 gives type 20. The product is formed in 64 bits because it can exceed int for
// large parts.
int XJGridGenerator::GetMixedElementType(int element, int count) const
{
    const int types = m_iHighestElementType + 1;
    if (count <= 0 || types <= 0)
        return 0;
    return int((long long)element * types / count) % types;
}

// A part has m_iCellsX * m_iCellsY * m_iCellsZ elements whatever its type, so types that cut a
// cell into pieces need fewer cells, saved along x only. For 10 x 10 x 10 and six tetrahedra per
// cell this gives 2 x 10 x 10 cells, room for 1200 pieces. The 1000 elements end in cell 166, and
// the nodes of later cells may remain unused.
void XJGridGenerator::GetCellCounts(int elementsPerCell, int counts[3]) const
{
    const int k = elementsPerCell > 0 ? elementsPerCell : 1;
    counts[0] = XJGridGeneratorImpl::CeilDiv(m_iCellsX, k);
    counts[1] = m_iCellsY;
    counts[2] = m_iCellsZ;
}

// One more node than intervals along each axis: 10 cells need 11 nodes, or 21 when each cell has
// two steps.
void XJGridGenerator::GetNodeGridSize(bool quadratic, int elementsPerCell, int sizes[3]) const
{
    int cells[3];
    GetCellCounts(elementsPerCell, cells);
    for (int a = 0; a < 3; ++a)
        sizes[a] = quadratic ? 2 * cells[a] + 1 : cells[a] + 1;
}

// Splits the cell number into x, y and z, adds the code's offset and numbers the nodes with x
// fastest. In a linear 10 x 10 x 10 grid, cell 11 is at (1, 1, 0); code 6 adds one step each way,
// giving (2, 2, 1) and index 2 + 2 * 11 + 1 * 121 = 145.
int XJGridGenerator::GetCellNodeIndex(int cell, int code, bool quadratic, int elementsPerCell) const
{
    int cells[3], sizes[3];
    GetCellCounts(elementsPerCell, cells);
    GetNodeGridSize(quadratic, elementsPerCell, sizes);
    const int step = quadratic ? 2 : 1;
    const int x = (cell % cells[0]) * step;
    const int y = ((cell / cells[0]) % cells[1]) * step;
    const int z = (cell / (cells[0] * cells[1])) * step;
    const signed char* o = XJGridGeneratorImpl::kCodeOffsets[code];
    // Halving is exact for the corner codes 0 to 7, the only ones linear types use. A midpoint
    // offset of 1 would become 0 and fall onto a corner, so higher codes need the quadratic grid.
    const int div = quadratic ? 1 : 2;
    return (x + o[0] / div) + (y + o[1] / div) * sizes[0] + (z + o[2] / div) * sizes[0] * sizes[1];
}

// Writes the element's node indices. The caller's buffer must have room for numNodes entries, and
// CreatePart reserves it by XJElementTypeNumNodes, so the two counts must agree for every type.
bool XJGridGenerator::SetElementNodes(int element, int type, bool quadratic, int* nodes,
                                      bool mixed) const
{
    using namespace XJGridGeneratorImpl;
    if (!IsGeneratedType(type))
        return false;
    const TypePieces& t = kTypes[type];
    // In a mixed part each element has a cell to itself and uses the first piece of its type.
    // Otherwise consecutive elements share a cell: tetrahedron 13 is piece 1 of cell 2.
    const int k = mixed ? 1 : t.piecesPerCell;
    const int cell = element / k;
    const signed char* codes =
        mixed && type == XJET_Pyramid ? kMixedPyramid : t.codes[mixed ? 0 : element % k];
    for (int n = 0; n < t.numNodes; ++n)
        nodes[n] = GetCellNodeIndex(cell, codes[n], quadratic, k);
    return true;
}

// Builds elements, part info and nodes in that order. The connectivity is computed from grid
// indices alone, before the nodes exist, so both halves must agree on the quadratic flag and on
// the elements per cell.
bool XJGridGenerator::CreatePart(XJDataFEMPart* part, XJDataFEMPartInfo* info, int p,
                                 const XJBoundingBox& box)
{
    using namespace XJGridGeneratorImpl;
    // Widened before multiplying, so that 2000 cells each way show up as 8,000,000,000 and are
    // rejected instead of wrapping around in int.
    const long long total = (long long)m_iCellsX * m_iCellsY * m_iCellsZ;
    if (m_iCellsX < 1 || m_iCellsY < 1 || m_iCellsZ < 1 || total > INT_MAX / 27)
        return XJ_GRID_ALLOC_FAILED("CreatePart");
    const int count = int(total);
    const bool mixed = m_bVaryElementType && m_bMixTypesInPart;
    int type = m_iElementType;
    // Each part takes the next type and wraps after the highest: with highest type 20, part 21 is
    // type 0 again.
    if (m_bVaryElementType && !mixed)
        type = m_iHighestElementType >= 0 ? p % (m_iHighestElementType + 1) : 0;
    if (!mixed && !IsGeneratedType(type))
        return XJ_GRID_ALLOC_FAILED("CreatePart");
    // GetMixedElementType yields types from 0 to the highest, so checking the highest one covers
    // every element of the part.
    if (mixed && !IsGeneratedType(m_iHighestElementType))
        return XJ_GRID_ALLOC_FAILED("CreatePart");

    // A first pass finds the connectivity length for the allocation and whether any element is
    // quadratic. One such element puts the whole part on the doubled grid, so that all its
    // elements index the same nodes; linear ones then use its corner nodes.
    bool quadratic = false;
    long long length = 0;
    if (mixed)
    {
        for (int e = 0; e < count; ++e)
        {
            const int t = GetMixedElementType(e, count);
            quadratic = quadratic || IsQuadraticType(t);
            length += XJElementTypeNumNodes(t);
        }
    }
    else
    {
        quadratic = IsQuadraticType(type);
        length = (long long)count * XJElementTypeNumNodes(type);
    }
    XJRef<XJDataFEMElements> elements(new (std::nothrow) XJDataFEMElements());
    if (!elements.Get() || length > INT_MAX ||
        !elements->Allocate(count, int(length), mixed, false, false, 0, true))
        return XJ_GRID_ALLOC_FAILED("CreatePart");
    if (!mixed)
        elements->SetCommonElementType(type);
    int* starts = elements->GetStartIndices().GetData();
    int* connectivity = elements->GetConnectivity().GetData();
    int* types = elements->GetElementTypes();
    int offset = 0;
    // The second pass must pick the same type for each element as the first, or the offsets would
    // run past the allocated length. Starts are the running sum of node counts: 0, 8, 16 for
    // eight-node elements.
    for (int e = 0; e < count; ++e)
    {
        const int t = mixed ? GetMixedElementType(e, count) : type;
        if (types)
            types[e] = t;
        starts[e] = offset;
        SetElementNodes(e, t, quadratic, connectivity + offset, mixed);
        offset += XJElementTypeNumNodes(t);
    }
    part->SetElements(elements.Get());

    info->m_iID = part->GetID();
    if (mixed)
        info->m_sName = XJString::Format("%d: Mult. types (%d e)", p + 1, count);
    else
    {
        const XJString typeName = XJElementTypeName(type);
        if (typeName.IsEmpty())
            return XJ_GRID_ALLOC_FAILED("CreatePart");
        info->m_sName = XJString::Format("%d: %s (%d e)", p + 1, ~typeName, count);
    }
    // A string that could not be stored comes back empty.
    if (info->m_sName.IsEmpty())
        return XJ_GRID_ALLOC_FAILED("CreatePart");

    int sizes[3];
    // The same elements per cell as in SetElementNodes, 1 for a mixed part. A different value
    // would change the row length and make the connectivity point to the wrong nodes.
    GetNodeGridSize(quadratic, mixed ? 1 : kTypes[type].piecesPerCell, sizes);
    const long long numNodes = (long long)sizes[0] * sizes[1] * sizes[2];
    if (numNodes > INT_MAX)
        return XJ_GRID_ALLOC_FAILED("CreatePart");
    // The node object first, so that the position buffer always has an owner.
    XJRef<XJNodes> nodes(XJNodes::Create(false, false));
    // No return may come between this allocation and SetCoordinates, or the buffer would leak.
    XJVector* positions = nodes.Get() ? new (std::nothrow) XJVector[size_t(numNodes)] : nullptr;
    if (!positions)
        return XJ_GRID_ALLOC_FAILED("CreatePart");
    nodes->SetCoordinates(positions, int(numNodes));
    // At least one cell along each axis means at least two nodes, so the divisor is never zero. A
    // side of 100 with 10 cells has steps of 10, or 5 on the quadratic grid.
    const float step[3] = {(box.max.x - box.min.x) / float(sizes[0] - 1),
                           (box.max.y - box.min.y) / float(sizes[1] - 1),
                           (box.max.z - box.min.z) / float(sizes[2] - 1)};
    // Filled with x innermost and z outermost, the order GetCellNodeIndex assumes.
    XJVector* out = positions;
    for (int c = 0; c < sizes[2]; ++c)
        for (int b = 0; b < sizes[1]; ++b)
            for (int a = 0; a < sizes[0]; ++a)
                (out++)->Set(box.min.x + float(a) * step[0], box.min.y + float(b) * step[1],
                             box.min.z + float(c) * step[2]);
    part->SetNodes(nodes.Get());
    return true;
}

// Cycles through the mappings 1 to 5: result 7 gives 7 % 5 + 1 = 3. A fixed mapping is returned
// unchecked.
int XJGridGenerator::GetResultMapping(int resultIndex) const
{
    return m_bVaryResultMapping ? resultIndex % 5 + 1 : m_iResultMapping;
}

// Kind 0 is named after its mapping, so result 7 becomes "Element node result [7]" with varying
// mappings. An unknown kind or a mapping outside 1..5 gives "N/A" with the index.
XJString XJGridGenerator::GetResultName(int kind, int resultIndex) const
{
    static const char* const kScalarNames[5] = {"Node result", "Element result",
                                                "Element node result", "Element surface result",
                                                "Element surface node result"};
    const char* name = "N/A";
    if (kind == 0)
    {
        const int m = GetResultMapping(resultIndex);
        if (m >= 1 && m <= 5)
            name = kScalarNames[m - 1];
    }
    else if (kind == 1)
        name = "Vector result";
    else if (kind == 2)
        name = "Displacement result";
    return XJString::Format("%s [%d]", name, resultIndex);
}

// Adds result i to state j, with one part result per part of the geometry and in the same order.
// The state's geometry must already be set; without one the result stays without parts.
bool XJGridGenerator::CreateScalarResult(XJDataState* state, int i, int j)
{
    XJDataFEMModel* model = state->GetFEMModel(0);
    XJRef<XJDataScalarResult> result(new (std::nothrow) XJDataScalarResult());
    if (!result.Get())
        return XJ_GRID_ALLOC_FAILED("CreateScalarResult");
    result->SetResultID(XJResultID(i, -1));
    if (model->AddScalarResult(result.Get()) < 0)
        return XJ_GRID_ALLOC_FAILED("CreateScalarResult");

    // One info per result, not one per state and result.
    XJDatabaseMetaData* meta = m_pDatabase->GetMetaData();
    if (!meta->m_apScalarInfo.FindByID(i))
    {
        std::unique_ptr<XJDataResultInfo> info(new (std::nothrow) XJDataResultInfo());
        if (!info)
            return XJ_GRID_ALLOC_FAILED("CreateScalarResult");
        info->m_iID = i;
        info->m_sName = GetResultName(0, i);
        if (info->m_sName.IsEmpty())
            return XJ_GRID_ALLOC_FAILED("CreateScalarResult");
        info->m_resultType = 0;
        info->m_mappingType = GetResultMapping(i);
        if (meta->m_apScalarInfo.Add(info.get()) < 0)
            return XJ_GRID_ALLOC_FAILED("CreateScalarResult");
        info.release();
    }

    XJDataFEMGeometry* geometry = model->GetGeometry();
    const int parts = geometry ? geometry->GetNumParts() : 0;
    for (int p = 0; p < parts; ++p)
    {
        XJRef<XJDataPartScalarResult> partResult(new (std::nothrow) XJDataPartScalarResult());
        if (!partResult.Get())
            return XJ_GRID_ALLOC_FAILED("CreateScalarResult");
        if (!CreateScalarResultPart(partResult.Get(), geometry->GetPart(p), i, j))
            return false;
        if (result->AddPartResult(partResult.Get()) < 0)
            return XJ_GRID_ALLOC_FAILED("CreateScalarResult");
    }
    return true;
}

// The mapping decides how many values the part needs. A missing part or an unknown mapping gives a
// count of 0, for which GenerateData leaves the values untouched and succeeds.
bool XJGridGenerator::CreateScalarResultPart(XJDataPartScalarResult* partResult,
                                             const XJDataFEMPart* part, int i, int j)
{
    const int m = GetResultMapping(i);
    const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
    const XJNodes* nodes = part ? part->GetNodes() : nullptr;
    int count = 0;
    switch (m)
    {
    case XJ_RM_PER_NODE:
        count = nodes ? nodes->GetNumNodes() : 0;
        break;
    case XJ_RM_PER_ELEMENT:
        count = elements ? elements->GetNumElements() : 0;
        break;
    case XJ_RM_PER_ELEMENT_NODE:
        // One value for each node of each element, which is the connectivity length: 1000
        // eight-node elements need 8000.
        count = elements ? elements->GetConnectivity().GetNumItems() : 0;
        break;
    case XJ_RM_PER_ELEMENT_FACE:
        count = elements ? elements->GetTotalNumFaces() : 0;
        break;
    case XJ_RM_PER_ELEMENT_FACE_NODE:
        count = elements ? elements->GetNumFaceNodeValues(-1) : 0;
        break;
    default:
        break;
    }
    partResult->SetMapping(XJResultMapping(m));
    // The pattern moves on with the state, so result 3 in state 4 has pattern 7, the same as
    // result 4 in state 3.
    if (!GenerateData(partResult->GetValues(), count, i + j))
        return XJ_GRID_ALLOC_FAILED("CreateScalarResultPart");
    // Runs after the values are filled, since the averages are formed from them. Values per node
    // need no averaging.
    if (m != XJ_RM_PER_NODE && part && !partResult->ComputeNodeAverage(part))
        return XJ_GRID_ALLOC_FAILED("CreateScalarResultPart");
    return true;
}

// Fills n values with one of ten patterns, chosen by the last digit of pattern. Zero or fewer
// values count as success.
bool XJGridGenerator::GenerateData(XJFloatArray* values, int n, int pattern)
{
    if (n <= 0)
        return true;
    if (!values || !values->SetSize(n, -1, true))
        return false;
    float* v = values->GetData();
    const float r = 0.5f * std::cbrt(float(n));
    // The second modulo brings a negative remainder back into 0..9: -3 becomes 7.
    const int d = ((pattern % 10) + 10) % 10;
    const int c = m_iUndefinedInterval;
    // Amplitudes grow with the number of values. Pattern 0 at scale 1 therefore yields about the
    // index itself, as i / n is multiplied by n.
    const float scale = float(n) * m_fValueScale;
    // One over 2^31; as RAND_MAX fits in an int, the product with rand stays within 0..1.
    const float toUnit = 1.0f / 2147483648.0f;
    for (int i = 0; i < n; ++i)
    {
        v[i] = FLT_MAX;
        // Undefined entries keep FLT_MAX. Interval 4 marks 0, 4, 8 and so on, interval 1 marks
        // all, and the test for c >= 1 prevents a modulo by zero. Skipped entries draw no random
        // number, so the interval also shifts the random values that follow.
        if (c >= 1 && i % c == 0)
            continue;
        const float x = float(i);
        float e = 0.0f;
        switch (d)
        {
        case 0:
            e = x / float(n);
            break;
        case 1:
            e = std::sin(x / 50.0f);
            break;
        case 2:
            e = std::cos(x / 50.0f);
            break;
        case 3:
            e = std::sin(x / r) * std::cos(x / r);
            break;
        case 4:
        case 6:
            e = std::sin(x / r) * std::sin(x / r);
            break;
        case 5:
            e = std::cos(x / r) * std::cos(x / 200.0f);
            break;
        case 7:
            e = float(std::rand()) * toUnit;
            break;
        case 8:
            e = std::sin(x / r) * (float(std::rand()) * toUnit);
            break;
        default:
            e = std::cos(x / r) * (float(std::rand()) * toUnit);
            break;
        }
        v[i] = e * scale;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Quad grid

namespace XJGridGeneratorImpl
{
// Part p of the quad grid with its node result; false when it cannot be had.
bool AddQuadGridPart(const XJQuadGridSettings& settings, int p, XJDataFEMGeometry* geometry,
                     XJDataScalarResult* result, XJDataFEMGeometryInfo* info)
{
    const int nx = settings.nx;
    const int ny = settings.ny;
    const int columns = nx + 1;
    XJRef<XJDataFEMPart> part(new (std::nothrow) XJDataFEMPart());
    XJRef<XJPartIFS> ifs(new (std::nothrow) XJPartIFS());
    XJRef<XJDataPartScalarResult> values(new (std::nothrow) XJDataPartScalarResult());
    std::unique_ptr<XJDataFEMPartInfo> partInfo(new (std::nothrow) XJDataFEMPartInfo());
    XJRef<XJNodes> nodes(XJNodes::Create(false, false));
    const int numNodes = columns * (ny + 1);
    if (!part.Get() || !ifs.Get() || !values.Get() || !partInfo || !nodes.Get() ||
        !nodes->GetCoordinateArray()->SetSize(numNodes, -1, true) ||
        !values->GetValues()->SetSize(numNodes, -1, true) ||
        !ifs->Allocate(nx * ny, 4 * nx * ny, false, 0, false, true, false))
        return false;
    XJVector* xyz = nodes->GetCoordinateArray()->GetData();
    float* v = values->GetValues()->GetData();
    for (int row = 0; row <= ny; ++row)
        for (int column = 0; column <= nx; ++column)
        {
            const int k = column + row * columns;
            // Parts lie in parallel planes 20 apart in z, with unit spacing between nodes.
            xyz[k] = XJVector(float(column), float(row), 20.0f * float(p));
            v[k] = float(column) * float(row);
        }
    for (int row = 0; row < ny; ++row)
        for (int column = 0; column < nx; ++column)
        {
            const int k = column + row * columns;
            // Runs around the cell's edge; the next row starts nx + 1 nodes later. For nx = 2,
            // cell 0 has the nodes 0, 1, 4, 3.
            const int quad[4] = {k, k + 1, k + nx + 2, k + nx + 1};
            if (!ifs->AddPolygon(quad, 4, -1))
                return false;
        }
    ifs->SetNumNodesPerPolygon(4);
    part->SetID(p);
    part->SetNodes(nodes.Get());
    part->SetIFS(ifs.Get());
    values->SetMapping(XJ_RM_PER_NODE);
    partInfo->m_iID = p;
    partInfo->m_sName = XJString::Format("Part %d", p);
    // Part and part result are added in step, so both lists share the same index. A failure
    // between them leaves the lists uneven, so the caller has to give up the whole database, as
    // XJWriteQuadGridFile does.
    if (geometry->AddPart(part.Get()) < 0 || result->AddPartResult(values.Get()) < 0 ||
        info->m_apPartInfo.Add(partInfo.get()) < 0)
        return false;
    partInfo.release();
    return true;
}
} // namespace XJGridGeneratorImpl

// Builds a database of one state, one geometry and one node result in memory and exports it. It
// returns only success or failure, without the exporter's error. Zero parts are accepted.
bool XJWriteQuadGridFile(const XJQuadGridSettings& settings, const XJString& fileName)
{
    if (settings.nx < 1 || settings.ny < 1 || settings.numParts < 0 ||
        (long long)(settings.nx + 1) * (settings.ny + 1) > INT_MAX / 4)
        return false;
    std::unique_ptr<XJDatabase> database(new (std::nothrow) XJDatabase());
    XJRef<XJDataState> state(new (std::nothrow) XJDataState());
    XJRef<XJDataFEMModel> model(new (std::nothrow) XJDataFEMModel());
    XJRef<XJDataFEMGeometry> geometry(new (std::nothrow) XJDataFEMGeometry());
    XJRef<XJDataScalarResult> result(new (std::nothrow) XJDataScalarResult());
    std::unique_ptr<XJDataFEMGeometryInfo> geometryInfo(new (std::nothrow) XJDataFEMGeometryInfo());
    std::unique_ptr<XJDataResultInfo> resultInfo(new (std::nothrow) XJDataResultInfo());
    if (!database || !state.Get() || !model.Get() || !geometry.Get() || !result.Get() ||
        !geometryInfo || !resultInfo || !geometryInfo->m_aiIDs.Add(1))
        return false;
    database->SetID(1);
    state->SetID(1);
    model->SetID(1);
    geometry->SetID(1);
    model->SetGeometry(geometry.Get());
    // The ID ties the values to the result info with ID 1 below, as geometry ID 1 matches the one
    // listed in geometryInfo.
    result->SetResultID(XJResultID(1, -1));
    if (state->AddFEMModel(model.Get()) < 0 || model->AddScalarResult(result.Get()) < 0)
        return false;
    for (int p = 0; p < settings.numParts; ++p)
        if (!XJGridGeneratorImpl::AddQuadGridPart(settings, p, geometry.Get(), result.Get(),
                                                  geometryInfo.get()))
            return false;
    resultInfo->m_iID = 1;
    resultInfo->m_sName = "Result1";
    resultInfo->m_resultType = 0;
    resultInfo->m_mappingType = XJ_RM_PER_NODE;
    XJDatabaseMetaData* meta = database->GetMetaData();
    if (meta->m_apFEMGeometryInfo.Add(geometryInfo.get()) < 0)
        return false;
    // Each info is released right after its own Add, so a failure of the second still deletes that
    // one here.
    geometryInfo.release();
    if (meta->m_apScalarInfo.Add(resultInfo.get()) < 0)
        return false;
    resultInfo.release();
    if (!database->AppendState(state.Get()))
        return false;
    XJFExport exporter;
    exporter.SetFileName(fileName);
    return exporter.ExportDatabase(database.get(), nullptr);
}
