/*
 * Builds the typed blocks of an XJFx database and moves them between memory, an XML entry and
 * binary data files. A type code or name picks the block class, where a registered maker goes
 * before the built-in one. A write opens with BeginWrite, which proves the database pointer and
 * makes the root element, stores the data files and their references, and ends with FinishWrite,
 * which stores the XML. A read first checks root name and ID, clears old content, fills the block
 * and marks it loaded at the very end, so a failed read can be repeated. Errors that arise in the
 * database or archive are copied into the block, where the caller looks for them. Node indices of
 * elements and polygons count from zero in memory and from one in the files.
 */
#include "XJOXJFxBlocks.h"

#include "XJODataFEMElements.h"
#include "XJODataMetaInfo.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace XJFxBlocksImpl
{
// Indexed by type code, so the order must follow the block type constants. The names are stored as
// well: the geometry writers use them as element names and the readers map them back by exact
// comparison, so renaming one makes the parts in existing files unreadable.
const char* const kTypeNames[XJFX_NUM_BLOCK_TYPES] = {"Nodes",
                                                      "IndexedFaceSet",
                                                      "Elements",
                                                      "Geometry",
                                                      "ResultValues",
                                                      "Results",
                                                      "Texture",
                                                      "User",
                                                      "CrossSections",
                                                      "Directions",
                                                      "StateInfo",
                                                      "Set",
                                                      "Plot2D",
                                                      "PerElementProperties",
                                                      "TransformationResultValues",
                                                      "TransformationResults",
                                                      "PrecomputedItem",
                                                      "PositionResultValues",
                                                      "GeometryInfo"};

// Gives a constructor the plain function form that XJFxBlockMaker needs, so that built-in and
// registered classes are called alike. With the non-throwing new, exhausted memory comes out as a
// null block instead of an exception.
template <class Block> XJFxBlock* MakeBlock(XJFxDatabase* database, int id)
{
    return new (std::nothrow) Block(database, id);
}

// The classes built in; the types without a class stay empty for good.
XJFxBlockMaker BuiltIn(int type)
{
    switch (type)
    {
    case XJFX_BLOCK_NODES:
        return MakeBlock<XJFxNodeBlock>;
    case XJFX_BLOCK_INDEXED_FACE_SET:
        return MakeBlock<XJFxIndexedFaceSetBlock>;
    case XJFX_BLOCK_ELEMENTS:
        return MakeBlock<XJFxElementBlock>;
    // Geometry documents with several geometries per state start as this class too. The layout is
    // known only once the XML is open, and XJFxGeometryBlock::ReadBlock then passes the reading to
    // XJFxGeometryBlock_XJFx3.
    case XJFX_BLOCK_GEOMETRY:
        return MakeBlock<XJFxGeometryBlock>;
    case XJFX_BLOCK_CROSS_SECTIONS:
        return MakeBlock<XJFxCrossSectionsBlock>;
    case XJFX_BLOCK_GEOMETRY_INFO:
        return MakeBlock<XJFxGeometryInfoBlock_XJFx3>;
    case XJFX_BLOCK_RESULT_VALUES:
        return MakeBlock<XJFxResultValuesBlock>;
    case XJFX_BLOCK_RESULTS:
        return MakeBlock<XJFxResultBlock>;
    case XJFX_BLOCK_STATE_INFO:
        return MakeBlock<XJFxStateInfoBlock>;
    case XJFX_BLOCK_SET:
        return MakeBlock<XJFxSetBlock>;
    case XJFX_BLOCK_PLOT2D:
        return MakeBlock<XJFx2DPlotDataBlock>;
    case XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES:
        return MakeBlock<XJFxTransformationResultValuesBlock>;
    case XJFX_BLOCK_TRANSFORMATION_RESULTS:
        return MakeBlock<XJFxTransformationResultsBlock>;
    case XJFX_BLOCK_PRECOMPUTED_ITEM:
        return MakeBlock<XJFxPrecomputedItemBlock>;
    case XJFX_BLOCK_POSITION_RESULT_VALUES:
        return MakeBlock<XJFxPositionResultValuesBlock>;
    default:
        return nullptr;
    }
}

// Classes registered in place of the built-in ones.
XJFxBlockMaker g_makers[XJFX_NUM_BLOCK_TYPES] = {};

// These types have a name, so files may mention them, but no block object. Creation and
// registration both ask here, so a maker cannot be installed for them either.
bool HasNoClass(int type)
{
    return type == XJFX_BLOCK_TEXTURE || type == XJFX_BLOCK_USER || type == XJFX_BLOCK_DIRECTIONS ||
           type == XJFX_BLOCK_PER_ELEMENT_PROPERTIES;
}

// One code with two spellings. The keyword must be the upper-case form of the written text,
// because ParseName raises its input to upper case before comparing; otherwise a value written by
// NameText would not read back to its own code.
struct NameRow
{
    int code;
    const char* keyword;
    const char* written;
};

// Code 0 is also what XJFxParseResultType returns for text it does not know. A code without a row,
// such as 9, is written as "Unknown" and therefore reads back as 0, a scalar.
const NameRow kResultTypes[] = {
    {0, "SCALAR", "Scalar"},         {1, "VECTOR", "Vector"}, {2, "DISPLACEMENT", "Displacement"},
    {3, "VISIBILITY", "Visibility"}, {4, "TENSOR", "Tensor"}, {5, "ELEMENT", "Element"}};

// The codes start at 1. Mapping 0 has no row, so it is written as "Unknown" and comes back as 99.
const NameRow kMappings[] = {{1, "NODE", "Node"},
                             {2, "ELEMENT", "Element"},
                             {3, "ELEMENTNODE", "ElementNode"},
                             {4, "SURFACE", "Surface"},
                             {5, "SURFACENODE", "SurfaceNode"},
                             {6, "POLYGON", "Polygon"},
                             {7, "POLYGONNODE", "PolygonNode"}};

// The blanks belong to the keywords and ParseName compares whole texts: "von mises" gives 11,
// while "VonMises" matches no row and gives 99.
const NameRow kComponents[] = {{0, "NONE", "None"},
                               {1, "X COMPONENT", "X Component"},
                               {2, "Y COMPONENT", "Y Component"},
                               {3, "Z COMPONENT", "Z Component"},
                               {4, "MAGNITUDE", "Magnitude"},
                               {5, "XX COMPONENT", "XX Component"},
                               {6, "YY COMPONENT", "YY Component"},
                               {7, "ZZ COMPONENT", "ZZ Component"},
                               {8, "XY COMPONENT", "XY Component"},
                               {9, "YZ COMPONENT", "YZ Component"},
                               {10, "ZX COMPONENT", "ZX Component"},
                               {11, "VON MISES", "Von Mises"},
                               {12, "1ST PRINCIPAL", "1st Principal"},
                               {13, "2ND PRINCIPAL", "2nd Principal"},
                               {14, "3RD PRINCIPAL", "3rd Principal"},
                               {15, "1ST PRINCIPAL VECTOR", "1st Principal Vector"},
                               {16, "2ND PRINCIPAL VECTOR", "2nd Principal Vector"},
                               {17, "3RD PRINCIPAL VECTOR", "3rd Principal Vector"},
                               {18, "DISPLACEMENT VECTOR", "Displacement Vector"}};

// The row count comes from the array type, so a table can grow without a count to maintain. Case
// is ignored, and the caller chooses through none what unrecognised text becomes.
template <size_t N> int ParseName(const NameRow (&rows)[N], const XJString& text, int none)
{
    const XJString upper = text.ToUpper();
    for (const NameRow& row : rows)
        if (upper == row.keyword)
            return row.code;
    return none;
}

// The reverse of ParseName, except that a code without a row yields "Unknown", which is no keyword
// of the three tables and so falls to the reader's default.
template <size_t N> XJString NameText(const NameRow (&rows)[N], int code)
{
    for (const NameRow& row : rows)
        if (row.code == code)
            return XJString(row.written);
    return XJString("Unknown");
}
} // namespace XJFxBlocksImpl

// Never returns null, so the result can go straight into a format or an element name.
// "INVALID_BLOCK" is not in the table, and XJFxBlockTypeFromName turns it into XJFX_BLOCK_NO_TYPE.
const char* XJFxBlockTypeName(int type)
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES)
        return "INVALID_BLOCK";
    return XJFxBlocksImpl::kTypeNames[type];
}

// Case counts here, unlike in the result name tables: "elements" is no block type. Null and
// unknown names both give XJFX_BLOCK_NO_TYPE, which readers use to turn down foreign elements.
int XJFxBlockTypeFromName(const char* name)
{
    if (!name)
        return XJFX_BLOCK_NO_TYPE;
    for (int i = 0; i < XJFX_NUM_BLOCK_TYPES; ++i)
        if (std::strcmp(name, XJFxBlocksImpl::kTypeNames[i]) == 0)
            return i;
    return XJFX_BLOCK_NO_TYPE;
}

// Null means an unusable type or a failed allocation; there is no object yet that could hold an
// error, so the caller has to report it. The maker is looked up on each call, so a registration
// affects blocks created after it and leaves existing ones as they are.
XJFxBlock* XJFxCreateBlock(int type, XJFxDatabase* database, int id)
{
    // The range test must come before the table access below, since type may come straight from a
    // failed name look-up.
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES || XJFxBlocksImpl::HasNoClass(type))
        return nullptr;
    XJFxBlockMaker maker = XJFxBlocksImpl::g_makers[type];
    if (!maker)
        maker = XJFxBlocksImpl::BuiltIn(type);
    return maker ? maker(database, id) : nullptr;
}

// A null maker clears the entry and brings the built-in class back, if the type has one. The table
// is shared by all databases and has no lock, so register before blocks are being created on other
// threads.
bool XJFxRegisterBlockMaker(int type, XJFxBlockMaker maker)
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES || XJFxBlocksImpl::HasNoClass(type))
        return false;
    XJFxBlocksImpl::g_makers[type] = maker;
    return true;
}

// Unknown text counts as a scalar, so the caller cannot tell it from a real "Scalar".
int XJFxParseResultType(const XJString& text)
{
    return XJFxBlocksImpl::ParseName(XJFxBlocksImpl::kResultTypes, text, 0);
}

// 99 marks text that is no mapping. It has no row of its own, so it is written as "Unknown" and
// reads back as 99 again.
int XJFxParseResultMapping(const XJString& text)
{
    return XJFxBlocksImpl::ParseName(XJFxBlocksImpl::kMappings, text, 99);
}

int XJFxParseResultComponent(const XJString& text)
{
    return XJFxBlocksImpl::ParseName(XJFxBlocksImpl::kComponents, text, 99);
}

XJString XJFxResultTypeText(int type)
{
    return XJFxBlocksImpl::NameText(XJFxBlocksImpl::kResultTypes, type);
}

XJString XJFxResultMappingText(int mapping)
{
    return XJFxBlocksImpl::NameText(XJFxBlocksImpl::kMappings, mapping);
}

XJString XJFxResultComponentText(int component)
{
    return XJFxBlocksImpl::NameText(XJFxBlocksImpl::kComponents, component);
}

// ---------------------------------------------------------------------------

XJFxBlock::XJFxBlock(XJFxDatabase* database, int id)
    : XJRefCountClass("XJFxBlock"), m_iID(id), m_iType(XJFX_BLOCK_NO_TYPE), m_pDatabase(database),
      m_bDataLoaded(false), m_bMetaDataRead(false)
{
}

// Frees nothing itself: the derived classes release their data in their own destructors, because
// their members are already gone when this one runs.
XJFxBlock::~XJFxBlock() = default;

// The base block has nothing to look up, so it just records that the step is done and reports
// success.
bool XJFxBlock::ReadMetaData()
{
    m_bMetaDataRead = true;
    return true;
}

// Gives folder and file name without extension. Type name "Nodes" and ID 7 give "Nodes\Nodes0007";
// IDs above 9999 simply take more digits. The backslash is part of the entry name and does not
// depend on the platform. The XML entry adds ".xml", and further data files add endings such as
// "-IDs".
XJString XJFxBlock::GetDataFileBaseName() const
{
    const char* name = GetTypeName();
    return XJString::Format("%s%c%s%.4d", name, '\\', name, m_iID);
}

// Reads the block's XML into the caller's document and returns its root after checking that it
// belongs to this block. The element lives inside the document, so the document must outlive its
// use. A non-null result also proves that m_pDatabase is set, which the readers rely on
// afterwards.
TiXmlElement* XJFxBlock::GetRootElement(XJFxXmlDocument* document)
{
    const char* method = "XJFxBlock::GetRootElement()";
    if (!m_pDatabase || !document)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
        return nullptr;
    }
    if (!m_pDatabase->ReadXml(m_sFileName, document))
    {
        // The reader leaves its error where it arose: in the archive.
        XJFxAccess* access = m_pDatabase->GetAccess();
        if (access && access->HasError())
            SetErrorFromObject(XJ_ERROR_LOCATION(method), *access, "%s", "");
        else
            SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
        return nullptr;
    }
    const char* typeName = GetTypeName();
    TiXmlElement* root = document->GetRootElement(typeName);
    if (!root)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                 "Illegal root element in %s block Xml '%s'", typeName, ~m_sFileName);
        return nullptr;
    }
    // A root without an "ID" counts as -1 and fails against any other block ID. The comparison
    // catches a table of contents that points to another block's file.
    const int id = XJXmlElement::GetAttributeInt(root, "ID", -1);
    if (id != m_iID)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                 "%s block ID %d in '%s' does not match ID %d in Database-TOC", typeName, id,
                 ~m_sFileName, m_iID);
        return nullptr;
    }
    return root;
}

// The root gets the block's type name and ID, the two things GetRootElement checks when the
// document is read again.
TiXmlElement* XJFxBlock::CreateRootElement(XJFxXmlDocument* document)
{
    if (!document)
        return nullptr;
    return XJXmlElement::AddChildElement(document, GetTypeName(), m_iID, XJ_XJFX_NAMESPACE);
}

// The entry name is made from type and ID, not from m_sFileName, so a block that was read from an
// entry of another name is written under the standard one.
bool XJFxBlock::WriteBlockXml(XJFxXmlDocument* document)
{
    const char* method = "XJFxBlock::WriteBlockXml()";
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    const XJString entry = GetDataFileBaseName() + ".xml";
    if (!m_pDatabase->WriteBlock(GetTypeName(), m_iID, entry, document, true))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    return true;
}

// The WriteBlock methods start here. The test of m_pDatabase covers the whole write, so the code
// after a non-null result uses the pointer without testing it again. The document must live until
// FinishWrite has stored it.
TiXmlElement* XJFxBlock::BeginWrite(XJFxXmlDocument* document, const char* method)
{
    if (!m_pDatabase)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
        return nullptr;
    }
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        SetAllocError(XJ_ERROR_LOCATION(method));
    return root;
}

// Comes last in a write: the XML refers to the data files and should be stored once they are
// written. The file error is pushed after the one WriteBlockXml has set, so the cause is not
// replaced.
bool XJFxBlock::FinishWrite(XJFxXmlDocument* document, const char* method)
{
    if (!WriteBlockXml(document))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite, "%s", "");
    return true;
}

// Adds the reading method's location to the error GetRootElement has set. Callers only need to
// return false when the result is null.
TiXmlElement* XJFxBlock::BeginRead(XJFxXmlDocument* document, const char* method)
{
    TiXmlElement* root = GetRootElement(document);
    if (!root)
        PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "%s", "");
    return root;
}

// Tests zero-based positions against the size of the node block they refer to, so it must not be
// used for connectivity that holds node IDs. The size may come from the node block's XML alone,
// without loading coordinates. An empty list passes, but only if the node block exists.
bool XJFxBlock::CheckNodeIndices(const XJIntArray& indices, int nodeBlockID, const char* method)
{
    // The cast also guards against a registered class that does not derive from XJFxNodeBlock;
    // such a block is reported as not found.
    XJFxNodeBlock* nodes =
        m_pDatabase
            ? dynamic_cast<XJFxNodeBlock*>(m_pDatabase->GetBlockByID(XJFX_BLOCK_NODES, nodeBlockID))
            : nullptr;
    if (!nodes)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Node block %d of %s block %d not found", nodeBlockID, GetTypeName(),
                        m_iID);
    const int count = nodes->GetNumNodes();
    const int n = indices.GetNumItems();
    const int* p = indices.GetData();
    // The range of millions of indices in one pass the compiler can widen;
    // the first index outside is looked for only when there is one.
    int low = 0;
    // Starting at 0 and count - 1 makes an empty list pass without a special case. With 4 nodes
    // and the indices 0, 3, 5, high ends at 5, which is not below 4, and the second loop finds 5
    // as the entry to report.
    int high = count - 1;
    for (int k = 0; k < n; ++k)
    {
        low = std::min(low, p[k]);
        high = std::max(high, p[k]);
    }
    if (low >= 0 && high < count)
        return true;
    for (int k = 0; k < n; ++k)
        if (p[k] < 0 || p[k] >= count)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                            "Node index %d outside the %d nodes of node block %d (%s block %d)",
                            p[k], count, nodeBlockID, GetTypeName(), m_iID);
    return true;
}

// Peeks at one attribute without loading the block. Unlike GetRootElement it does not compare the
// block ID and sets no error in the block: a failed read simply gives the default. Each call reads
// and parses the XML again.
int XJFxBlock::ReadRootAttributeInt(const char* name, int defaultValue)
{
    XJFxXmlDocument document(false);
    if (!m_pDatabase || m_sFileName.IsEmpty() || !m_pDatabase->ReadXml(m_sFileName, &document))
        return defaultValue;
    return XJXmlElement::GetAttributeInt(document.GetRootElement(GetTypeName()), name,
                                         defaultValue);
}

// Lends the block to another database for one write. WriteBlock works through m_pDatabase, so the
// pointer is swapped for the call and put back whether or not the write succeeds. Type and ID stay
// the same in the target, and errors end up in this block. The WriteBlock methods here store what
// is in memory, so a block from a file must be read first.
bool XJFxBlock::WriteBlockToDatabase(XJFxDatabase* database)
{
    XJFxDatabase* own = m_pDatabase;
    m_pDatabase = database;
    const bool ok = WriteBlock();
    m_pDatabase = own;
    return ok;
}

// ---------------------------------------------------------------------------
// XJFxNodeBlock

XJFxNodeBlock::XJFxNodeBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_pIDs(nullptr), m_pIDLookup(nullptr)
{
    SetClassName("XJFxNodeBlock");
    // The base constructor leaves the type at XJFX_BLOCK_NO_TYPE, so the concrete class has to set
    // its own.
    SetBlockType(XJFX_BLOCK_NODES);
}

XJFxNodeBlock::~XJFxNodeBlock()
{
    DropIDs();
}

// The look-up is built from the ID array and therefore goes first. Both pointers are reset, so the
// call may be repeated, and a null m_pIDs afterwards means that the nodes have no IDs.
void XJFxNodeBlock::DropIDs()
{
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    delete m_pIDs;
    m_pIDs = nullptr;
}

// Clearing the loaded flag lets the next ReadBlock fetch the data again instead of returning at
// once.
void XJFxNodeBlock::FreeData()
{
    m_nodes.Free();
    DropIDs();
    SetDataLoaded(false);
}

// Reserves room for n nodes to be filled with AddNode, which does not enlarge the arrays. A count
// below 1 returns false without setting an error. Without IDs, an ID array from earlier use is
// dropped so that it cannot be paired with the new nodes.
bool XJFxNodeBlock::Allocate(int n, bool withIDs)
{
    const char* method = "XJFxNodeBlock::Allocate()";
    if (n < 1)
        return false;
    if (!m_nodes.SetSize(n))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!withIDs)
    {
        DropIDs();
        return true;
    }
    // The look-up would answer for the old IDs. The ID array itself is kept and only resized.
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    if (!m_pIDs)
        m_pIDs = new (std::nothrow) XJIntArray;
    if (!m_pIDs || !m_pIDs->SetSize(n))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Replaces the nodes and their IDs; null ids leave a block without IDs. The coordinates are taken
// as XJVector items, so they must have that type's memory layout, and count is the number of
// nodes, not of floats. Old data is freed before the new is added, so neither pointer may point
// into this block's own arrays.
bool XJFxNodeBlock::SetNodes(const float* coordinates, int count, const int* ids)
{
    const char* method = "XJFxNodeBlock::SetNodes()";
    if (count < 0 || (count > 0 && !coordinates))
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    m_nodes.Free();
    if (count > 0 && !m_nodes.AddGrow(reinterpret_cast<const XJVector*>(coordinates), count))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    DropIDs();
    if (!ids)
        return true;
    m_pIDs = new (std::nothrow) XJIntArray;
    if (!m_pIDs || (count > 0 && !m_pIDs->SetData(ids, count)))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Checks the two lengths here because the pointer version takes one count for both and would read
// past the end of a shorter ID array.
bool XJFxNodeBlock::SetNodes(const XJVectorArray& nodes, const XJIntArray* ids)
{
    if (ids && ids->GetNumItems() != nodes.GetNumItems())
        return SetError(XJ_ERROR_LOCATION("XJFxNodeBlock::SetNodes()"), kErrIllegalParameters,
                        "%d node IDs for %d nodes", ids->GetNumItems(), nodes.GetNumItems());
    return SetNodes(reinterpret_cast<const float*>(nodes.GetData()), nodes.GetNumItems(),
                    ids ? ids->GetData() : nullptr);
}

// Fills room made by Allocate. A negative id means a node without ID. Give an ID with every node
// or with none, since WriteBlock turns down differing counts. False sets no error.
bool XJFxNodeBlock::AddNode(const XJVector& node, int id)
{
    const int n = m_nodes.GetNumItems();
    // Both capacity tests come before the first change, so a refused node leaves coordinates and
    // IDs in step. After Allocate(2, true), a third call returns false and the block keeps its two
    // nodes.
    if (n >= m_nodes.GetNumAllocated())
        return false;
    if (id >= 0 && (!m_pIDs || m_pIDs->GetNumItems() >= m_pIDs->GetNumAllocated()))
        return false;
    m_nodes.SetGrow(n, node);
    if (id >= 0)
    {
        m_pIDs->Add(id);
        // The look-up does not know the new ID, so it is dropped and GetNodeIndex builds a new one
        // when needed.
        delete m_pIDLookup;
        m_pIDLookup = nullptr;
    }
    return true;
}

void XJFxNodeBlock::TransformNodes(const XJMatrix4& matrix)
{
    m_nodes.TransformPoints(matrix);
}

// Answers from memory when the block is loaded or was filled by SetNodes or AddNode, and otherwise
// from the XML without reading coordinates. Unreadable XML and a root without "File" both give 0,
// while a "File" without "NumItems" gives -1. The XML answer is not kept, so repeated calls parse
// it again.
int XJFxNodeBlock::GetNumNodes()
{
    if (IsDataLoaded() || m_nodes.GetNumItems() > 0)
        return m_nodes.GetNumItems();
    XJFxXmlDocument document(false);
    if (!m_pDatabase || !m_pDatabase->ReadXml(m_sFileName, &document))
        return 0;
    const TiXmlElement* file =
        XJXmlElement::FirstChildElement(document.GetRootElement(GetTypeName()), "File");
    if (!file)
        return 0;
    return XJXmlElement::GetAttributeInt(file, "NumItems", -1);
}

// Works on the data in memory and does not load the block. Without an ID array an ID is its own
// index: with 10 nodes, 9 gives 9 and 10 gives -1.
int XJFxNodeBlock::GetNodeIndex(int id)
{
    if (!m_pIDs)
        return id >= 0 && id < m_nodes.GetNumItems() ? id : -1;
    // Built on the first request and kept until the IDs change, so blocks that are only read and
    // written never pay for it. After a failed build the pointer is null again and the next call
    // makes a new attempt.
    if (!m_pIDLookup)
    {
        m_pIDLookup = new (std::nothrow) XJIntArrayLookup(*m_pIDs);
        if (!m_pIDLookup || !m_pIDLookup->Build())
        {
            delete m_pIDLookup;
            m_pIDLookup = nullptr;
            SetAllocError(XJ_ERROR_LOCATION("XJFxNodeBlock::GetNodeIndex()"));
            return -1;
        }
    }
    return m_pIDLookup->FindIndex(id);
}

// Loads coordinates and, if present, one ID per node. Returns at once when the block is already
// loaded, so FreeData must come first to read a changed file.
bool XJFxNodeBlock::ReadBlock()
{
    const char* method = "XJFxNodeBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    const bool withIDs = XJXmlElement::GetAttributeBool(root, "WithID", false);
    // Leftovers of an earlier failed read, or of nodes set by hand, are removed before the arrays
    // are filled.
    m_nodes.Free();
    DropIDs();
    XJString file;
    XJString idFile;
    int count = 0;
    // WriteBlock stores no file reference for a block without nodes, so a false answer is taken as
    // an empty node block, which still counts as loaded.
    if (m_pDatabase->GetFile(root, &file, &count, &idFile))
    {
        if (!m_pDatabase->ReadDataVector(file, &m_nodes, count))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading node data");
        // A block that says it has IDs but names no file for them loads
        // without IDs, as the element and result blocks do.
        if (withIDs && !idFile.IsBlank())
        {
            m_pIDs = new (std::nothrow) XJIntArray;
            if (!m_pIDs)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            if (!m_pDatabase->ReadDataInt(idFile, m_pIDs, count))
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                          "Error reading node IDs");
            // The index is built on the first look-up.
        }
    }
    SetDataLoaded(true);
    return true;
}

// Stores coordinates, IDs and then the XML. An empty block writes its XML only, without a "File"
// element.
bool XJFxNodeBlock::WriteBlock()
{
    const char* method = "XJFxNodeBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeBool(root, "WithID", m_pIDs != nullptr);
    const int n = m_nodes.GetNumItems();
    if (n > 0)
    {
        const XJString base = GetDataFileBaseName();
        const XJString idBase = m_pIDs ? base + "-IDs" : XJString("");
        // Tested before the first data file is written, so a block whose IDs do not match its
        // nodes leaves no files behind.
        if (m_pIDs && m_pIDs->GetNumItems() != n)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "%d node IDs for %d nodes", m_pIDs->GetNumItems(), n);
        // The order matters: the reference is added only after both data files are stored, and the
        // first failure stops the chain. Block 3 of type name "Nodes" writes "Nodes\Nodes0003"
        // and, with IDs, "Nodes\Nodes0003-IDs".
        if (!m_pDatabase->WriteDataVector(base, &m_nodes) ||
            (m_pIDs && !m_pDatabase->WriteDataInt(idBase, m_pIDs, 1)) ||
            !m_pDatabase->AddFile(root, base, n, idBase))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    }
    return FinishWrite(&document, method);
}

// ---------------------------------------------------------------------------
// XJFxGeometryBlock

XJFxGeometryState::~XJFxGeometryState()
{
    // The state owns the parts given to AddPart, so they must come from new and belong to one
    // state only.
    for (int i = 0; i < Parts.GetNumItems(); ++i)
        delete Parts[i];
}

// Takes ownership only when it returns true; after false the caller still has to delete the part.
bool XJFxGeometryState::AddPart(XJFxGeometryPart* part)
{
    return part && Parts.SetAt(Parts.GetNumItems(), part);
}

XJFxGeometryBlock::XJFxGeometryBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id)
{
    SetClassName("XJFxGeometryBlock");
    SetBlockType(XJFX_BLOCK_GEOMETRY);
}

XJFxGeometryBlock::~XJFxGeometryBlock()
{
    FreeData();
}

// Drops the states and also the helper block that holds the layout with several geometries per
// state, so pointers obtained from either are invalid afterwards.
void XJFxGeometryBlock::FreeData()
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        delete m_states[i];
    m_states.SetSize(0);
    m_pXJFx3.Reset();
    SetDataLoaded(false);
}

// On success the block owns the state and deletes it in FreeData or SetNumStates; on false it
// stays with the caller.
bool XJFxGeometryBlock::AddState(XJFxGeometryState* state)
{
    return state && m_states.SetAt(m_states.GetNumItems(), state);
}

// Replaces the states by n new, empty ones. The old states are deleted before n is checked, so a
// negative n also leaves the block without states. Zero is allowed and just clears it.
bool XJFxGeometryBlock::SetNumStates(int n)
{
    const char* method = "XJFxGeometryBlock::SetNumStates()";
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        delete m_states[i];
    m_states.SetSize(0);
    if (n < 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    if (n > 0 && !m_states.SetSize(n))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int i = 0; i < n; ++i)
    {
        m_states[i] = new (std::nothrow) XJFxGeometryState;
        if (!m_states[i])
        {
            // Cuts the array to the states really made. The entries from i on hold no valid
            // object, and FreeData would otherwise delete them.
            m_states.SetSize(i);
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
    }
    return true;
}

// A single state stands for all: a block that holds only state 1 returns it when asked for state 7
// as well. With several states the ID must match, and null means that there is none.
XJFxGeometryState* XJFxGeometryBlock::FindState(int stateID) const
{
    if (m_states.GetNumItems() == 1)
        return m_states[0];
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->StateID == stateID)
            return m_states[i];
    return nullptr;
}

// Compares the whole ID list of a state, so a state with further IDs does not match.
// FindStateWithGeometryID is the looser search for a single ID within the lists.
XJFxGeometryState* XJFxGeometryBlock::FindStateByGeometryIDs(const XJIntArray& ids) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->APIGeometryIDs == ids)
            return m_states[i];
    return nullptr;
}

XJFxGeometryState* XJFxGeometryBlock::FindStateWithGeometryID(int id) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJIntArray& ids = m_states[i]->APIGeometryIDs;
        for (int k = 0; k < ids.GetNumItems(); ++k)
            if (ids[k] == id)
                return m_states[i];
    }
    return nullptr;
}

// Looks through the parts for a block and returns the GeometryID of the state around it. A block
// used by several states gives the first state's ID, and -1 means that no part refers to it.
int XJFxGeometryBlock::FindGeometryIDOfBlock(int blockType, int blockID) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJFxGeometryState* state = m_states[i];
        for (int k = 0; k < state->Parts.GetNumItems(); ++k)
            if (state->Parts[k]->BlockType == blockType && state->Parts[k]->BlockID == blockID)
                return state->GeometryID;
    }
    return -1;
}

// Part ID and API geometry ID must both match. The block type goes out through the optional
// pointer only on a hit, so after -1 the caller's variable is unchanged.
int XJFxGeometryBlock::FindPartBlock(int apiGeometryID, int partID, int* blockType) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJFxGeometryState* state = m_states[i];
        for (int k = 0; k < state->Parts.GetNumItems(); ++k)
        {
            const XJFxGeometryPart* part = state->Parts[k];
            if (part->PartID == partID && part->APIGeometryID == apiGeometryID)
            {
                if (blockType)
                    *blockType = part->BlockType;
                return part->BlockID;
            }
        }
    }
    return -1;
}

// The IDs 2, 5 and 3 give 6; a single state with ID -4 gives 1. Nothing is reserved: until a state
// with the new ID is added, a second call returns the same number.
int XJFxGeometryBlock::GetNextGeometryID() const
{
    if (m_states.GetNumItems() == 0)
        return 1;
    // Negative IDs never push the next one below 1.
    int highest = 0;
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->GeometryID > highest)
            highest = m_states[i]->GeometryID;
    return highest + 1;
}

// Stores everything in the XML, without data files: one "State" per state and inside it one
// element per part.
bool XJFxGeometryBlock::WriteBlock()
{
    const char* method = "XJFxGeometryBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeString(root, "Name", m_sName);
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJFxGeometryState* state = m_states[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "State", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(e, "ID", state->StateID);
        XJXmlElement::SetAttributeInt(e, "GeometryID", state->GeometryID);
        // An empty list writes no element, and the reader leaves the list empty when it finds
        // none.
        if (state->APIGeometryIDs.GetNumItems() > 0 &&
            !XJXmlElement::AddIntArray(e, "CorvexAPIGeometryIDs", state->APIGeometryIDs))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        for (int k = 0; k < state->Parts.GetNumItems(); ++k)
        {
            // The element name carries the block type, so it has to be Elements or IndexedFaceSet;
            // ReadBlock turns down the whole block for any other name.
            const XJFxGeometryPart* part = state->Parts[k];
            TiXmlElement* p =
                XJXmlElement::AddTextElement(e, XJFxBlockTypeName(part->BlockType), "");
            if (!p)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJXmlElement::SetAttributeInt(p, "BlockID", part->BlockID);
            XJXmlElement::SetAttributeInt(p, "PartID", part->PartID);
            XJXmlElement::SetAttributeString(p, "PartName", part->PartName);
            XJXmlElement::SetAttributeInt(p, "APIGeometryID", part->APIGeometryID);
        }
    }
    return FinishWrite(&document, method);
}

bool XJFxGeometryBlock::ReadBlock()
{
    const char* method = "XJFxGeometryBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    // A retry after a failed read starts afresh instead of appending.
    FreeData();
    // The layout with several geometries per state has a reader of its own;
    // this block stays unloaded, so every call hands the reading on.
    if (root->Attribute("GeometryCountPerState"))
    {
        // A helper block reads the same entry once more with its own parser, which is why it needs
        // the database and the file name. Its result is reached through m_pXJFx3, while m_states
        // stays empty.
        m_pXJFx3.Reset(new (std::nothrow) XJFxGeometryBlock_XJFx3(m_pDatabase, 1));
        if (!m_pXJFx3)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        m_pXJFx3->SetFileName(m_sFileName);
        // The caller knows only this block, so the helper's error is copied here.
        if (!m_pXJFx3->ReadBlock())
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pXJFx3, "%s", "");
        return true;
    }
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "State"); e;
         e = XJXmlElement::NextSiblingElement(e, "State"))
    {
        XJFxGeometryState* state = new (std::nothrow) XJFxGeometryState;
        if (!state)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Frees the state together with the parts read so far on every early return below. It is
        // released only after AddState has taken the state over.
        std::unique_ptr<XJFxGeometryState> holder(state);
        state->StateID = XJXmlElement::GetAttributeInt(e, "ID", -1);
        state->GeometryID = XJXmlElement::GetAttributeInt(e, "GeometryID", 1);
        TiXmlElement* ids = XJXmlElement::FirstChildElement(e, "CorvexAPIGeometryIDs");
        // The parent element and the name are passed here; the pointer ids is kept so that the
        // loop below can skip this child, which is no part.
        if (ids && !XJXmlElement::GetIntArray(e, "CorvexAPIGeometryIDs", &state->APIGeometryIDs))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            if (c == ids)
                continue;
            // The element name is the block type. Unknown names become XJFX_BLOCK_NO_TYPE and fail
            // the same test as known types that hold no geometry.
            const int type = XJFxBlockTypeFromName(c->Value());
            if (type != XJFX_BLOCK_ELEMENTS && type != XJFX_BLOCK_INDEXED_FACE_SET)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                                "Only Elements and Indexed face sets are allowed in geometry "
                                "spec");
            XJFxGeometryPart* part = new (std::nothrow) XJFxGeometryPart;
            if (!part)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            part->BlockType = type;
            part->BlockID = XJXmlElement::GetAttributeInt(c, "BlockID", -1);
            part->PartID = XJXmlElement::GetAttributeInt(c, "PartID", -1);
            part->PartName = XJXmlElement::GetAttributeString(c, "PartName", "");
            part->APIGeometryID = XJXmlElement::GetAttributeInt(c, "APIGeometryID", -1);
            // AddPart did not take a refused part, and the state's destructor will not see it, so
            // it is deleted by hand.
            if (!state->AddPart(part))
            {
                delete part;
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
        }
        if (!AddState(state))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        holder.release();
    }
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxElementBlock

namespace XJFxBlocksImpl
{
// An invalid type counts as 0 nodes per element, so that sizes computed from it become 0 instead
// of the type being looked up in vain.
int NodesPerElement(int type)
{
    return XJElementTypeIsValid(type) ? XJElementTypeNumNodes(type) : 0;
}

// Adds the number of the group or property list and an ending: base "Elements\Elements0002", g 3
// and "-IDs" give "Elements\Elements0002-0003-IDs". Numbers count from 1, while array positions
// count from 0.
XJString GroupFileName(const XJString& base, int g, const char* suffix)
{
    return XJString::Format("%s-%.4d%s", ~base, g, suffix);
}
} // namespace XJFxBlocksImpl

XJFxElementBlock::XJFxElementBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iNodeBlockID(-1), m_iCrossSectionsID(-1), m_iNumEccPerElement(-1),
      m_bWithID(false), m_bMapToNodeIDs(false)
{
    // The -1 values mean "not set": GetNodeBlockID then asks the XML, and without a cross sections
    // ID no cross section data is written or read.
    SetClassName("XJFxElementBlock");
    SetBlockType(XJFX_BLOCK_ELEMENTS);
}

XJFxElementBlock::~XJFxElementBlock()
{
    FreeData();
}

// Deletes groups and property lists but keeps the node block ID and the flags, which
// GetNodeBlockID can still answer from.
void XJFxElementBlock::FreeData()
{
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        delete m_groups[i];
    m_groups.SetSize(0);
    for (int i = 0; i < m_properties.GetNumItems(); ++i)
        delete m_properties[i];
    m_properties.SetSize(0);
    SetDataLoaded(false);
}

// The first group decides whether the block has IDs, and later ones must agree: after a group with
// 10 IDs, one without is refused. A group counts as having IDs as soon as its list is not empty.
// The block owns the group after true; after false it stays with the caller.
bool XJFxElementBlock::AddElementGroup(XJFxElementGroup* group)
{
    const char* method = "XJFxElementBlock::AddElementGroup()";
    if (!group)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    const bool withIDs = group->IDs.GetNumItems() > 0;
    if (m_groups.GetNumItems() > 0 && withIDs != m_bWithID)
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral,
                        "Either all element groups must have IDs or none. (Element block ID %d)",
                        m_iID);
    if (!m_groups.SetAt(m_groups.GetNumItems(), group))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // Set only after the group is really in the array, so a refused first group does not fix the
    // ID rule for the next one.
    if (m_groups.GetNumItems() == 1)
        m_bWithID = withIDs;
    return true;
}

// Stores a copy, so the caller's array can be changed or destroyed afterwards. An empty list is
// kept in memory as an empty entry.
bool XJFxElementBlock::AddProperties(const XJIntArray& values)
{
    const char* method = "XJFxElementBlock::AddProperties()";
    XJIntArray* copy = new (std::nothrow) XJIntArray;
    if (!copy || (values.GetNumItems() > 0 && !copy->SetData(values)) ||
        !m_properties.SetAt(m_properties.GetNumItems(), copy))
    {
        // The copy is not yet in the array on any of these failures, so deleting it here cannot
        // free it twice.
        delete copy;
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return true;
}

// Asks the XML for the one attribute when the block is not loaded and no ID was set, so a block
// can be matched to its nodes without reading its connectivity.
int XJFxElementBlock::GetNodeBlockID()
{
    if (IsDataLoaded() || m_iNodeBlockID >= 0)
        return m_iNodeBlockID;
    return ReadRootAttributeInt("NodeBlock", -1);
}

// Adds up the groups in memory or, before loading, the "NumItems" of the files named in the XML:
// groups of 100 and 20 elements give 120. Unreadable XML gives 0 without an error in the block.
int XJFxElementBlock::GetNumElements()
{
    int n = 0;
    if (m_groups.GetNumItems() > 0 || IsDataLoaded())
    {
        for (int i = 0; i < m_groups.GetNumItems(); ++i)
            n += m_groups[i]->NumElements;
        return n;
    }
    XJFxXmlDocument document(false);
    if (!m_pDatabase || !m_pDatabase->ReadXml(m_sFileName, &document))
        return 0;
    TiXmlElement* root = document.GetRootElement(GetTypeName());
    if (!root)
        return 0;
    // The document is open anyway, so node block and flags are remembered; the present values
    // serve as defaults for absent attributes. A later GetNodeBlockID then needs no second read.
    m_iNodeBlockID = XJXmlElement::GetAttributeInt(root, "NodeBlock", m_iNodeBlockID);
    m_bMapToNodeIDs = XJXmlElement::GetAttributeBool(root, "MapToNodeIDs", m_bMapToNodeIDs);
    m_bWithID = XJXmlElement::GetAttributeBool(root, "WithID", m_bWithID);
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "ElementGroup"); e;
         e = XJXmlElement::NextSiblingElement(e, "ElementGroup"))
        n += XJXmlElement::GetAttributeInt(XJXmlElement::FirstChildElement(e, "File"), "NumItems",
                                           0);
    return n;
}

// The length of all connectivity lists as the element types imply it: 10 elements of 8 nodes and 4
// of 4 nodes give 96. Counts only groups in memory and gives 0 before loading.
int XJFxElementBlock::GetNumNodeReferences() const
{
    int n = 0;
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        n += XJFxBlocksImpl::NodesPerElement(m_groups[i]->ElementType) * m_groups[i]->NumElements;
    return n;
}

// The index runs through the groups in order, as in the combined arrays. With groups of 100 and 20
// elements, the third ID of the second group gives 102. The search is linear and the first of
// several equal IDs wins.
int XJFxElementBlock::FindElementIndex(int id) const
{
    int offset = 0;
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
    {
        const XJFxElementGroup* group = m_groups[i];
        for (int k = 0; k < group->IDs.GetNumItems(); ++k)
            if (group->IDs[k] == id)
                return offset + k;
        // Advances by the element count and not by the number of IDs, so a group without IDs still
        // takes up its place.
        offset += group->NumElements;
    }
    return -1;
}

// Appends the lists in group order, the same order GetFEMElements and FindElementIndex use. The
// result is empty when the groups have no IDs.
bool XJFxElementBlock::GetCombinedElementIDArray(XJIntArray* ids)
{
    const char* method = "XJFxElementBlock::GetCombinedElementIDArray()";
    if (!ids)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    ids->Free();
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        if (m_groups[i]->IDs.GetNumItems() > 0 && !ids->AddGrow(m_groups[i]->IDs))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Joins the groups into one new element object that the block does not keep. It uses what is in
// memory and does not call ReadBlock. With takeData a single group may give its connectivity away
// instead of having it copied, after which the block has to be read again.
XJDataFEMElements* XJFxElementBlock::GetFEMElements(bool takeData)
{
    const char* method = "XJFxElementBlock::GetFEMElements()";
    // The groups come from a file: their counts must agree before anything
    // is sized from them.
    long long numElements = 0;
    long long length = 0;
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
    {
        const XJFxElementGroup* group = m_groups[i];
        // Widened before multiplying: both factors fit an int, but their product need not.
        const long long references = static_cast<long long>(group->NumElements) *
                                     XJFxBlocksImpl::NodesPerElement(group->ElementType);
        if (group->NumElements < 0 || group->Connectivity.GetNumItems() != references ||
            (m_bWithID && group->IDs.GetNumItems() != group->NumElements))
        {
            SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                     "Element group %d of element block %d does not hold its %d elements", i + 1,
                     m_iID, group->NumElements);
            return nullptr;
        }
        numElements += group->NumElements;
        length += references;
    }
    // The sums are cast to int below for the allocation, so they have to fit first.
    if (numElements > INT_MAX || length > INT_MAX)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                 "Element block %d is too large", m_iID);
        return nullptr;
    }
    // With MapToNodeIDs the connectivity holds node IDs rather than positions, so comparing it
    // with the node count would mean nothing.
    for (int i = 0; i < m_groups.GetNumItems() && !m_bMapToNodeIDs; ++i)
        if (!CheckNodeIndices(m_groups[i]->Connectivity, m_iNodeBlockID, method))
            return nullptr;
    XJDataFEMElements* elements = new (std::nothrow) XJDataFEMElements;
    const bool several = m_groups.GetNumItems() > 1;
    // A buffer can be handed over only when it already is the complete result: one group, not
    // empty, and memory that the array itself owns. Several groups have to be copied together.
    const bool take = takeData && m_groups.GetNumItems() == 1 && length > 0 &&
                      !m_groups[0]->Connectivity.IsBorrowed();
    // When the buffer is taken, a connectivity length of 0 is requested, as the group's own memory
    // is attached further down. Per-element types are requested only for several groups.
    if (!elements ||
        !elements->Allocate(static_cast<int>(numElements), take ? 0 : static_cast<int>(length),
                            several, m_bWithID, false, 0, true))
    {
        delete elements;
        SetAllocError(XJ_ERROR_LOCATION(method));
        return nullptr;
    }
    // One type serves the whole object when there is a single group; otherwise the type array is
    // filled element by element in the loop.
    if (m_groups.GetNumItems() == 1)
        elements->SetCommonElementType(m_groups[0]->ElementType);
    int* starts = elements->GetStartIndices().GetData();
    int* types = several ? elements->GetElementTypes() : nullptr;
    // An empty block allocates nothing, ID array included.
    XJIntArray* idArray = m_bWithID ? elements->GetElementIDArray() : nullptr;
    int* ids = idArray ? idArray->GetData() : nullptr;
    int* connectivity = take ? nullptr : elements->GetConnectivity().GetData();
    int e = 0;
    int position = 0;
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
    {
        // e counts elements and position counts connectivity entries. Two elements of 4 nodes
        // followed by one of 3 nodes get the starts 0, 4 and 8, and position ends at 11.
        const XJFxElementGroup* group = m_groups[i];
        const int perElement = XJFxBlocksImpl::NodesPerElement(group->ElementType);
        const int n = group->NumElements;
        for (int k = 0; k < n; ++k)
            starts[e + k] = position + k * perElement;
        if (types)
            std::fill(types + e, types + e + n, group->ElementType);
        if (ids && n > 0)
            std::copy(group->IDs.GetData(), group->IDs.GetData() + n, ids + e);
        if (connectivity && n > 0 && perElement > 0)
            std::copy(group->Connectivity.GetData(),
                      group->Connectivity.GetData() + n * perElement, connectivity + position);
        e += n;
        position += n * perElement;
    }
    if (take)
    {
        // The group keeps its element count but loses its connectivity. Clearing the loaded flag
        // makes the next ReadBlock fetch the group again instead of working with the emptied one.
        elements->GetConnectivity().Attach(m_groups[0]->Connectivity.Detach(),
                                           static_cast<int>(length));
        SetDataLoaded(false);
    }
    return elements;
}

// Writes the data files of one group and adds the references to them under a new "ElementGroup".
// The element belongs to the caller's document, which is stored only if all groups succeed.
bool XJFxElementBlock::WriteGroup(TiXmlElement* root, int g, const XJString& base,
                                  const char* method)
{
    // g counts from 1 because it also becomes part of the file names.
    XJFxElementGroup* group = m_groups[g - 1];
    TiXmlElement* e = XJXmlElement::AddTextElement(root, "ElementGroup", "");
    if (!e)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // The type is stored as a name, and ReadGroup resolves it the same way, so the numeric type
    // codes never reach the file.
    XJXmlElement::SetAttributeString(e, "Type", XJElementTypeName(group->ElementType));
    const XJString file = XJFxBlocksImpl::GroupFileName(base, g, "");
    const XJString idFile = XJFxBlocksImpl::GroupFileName(base, g, "-IDs");
    if (m_bWithID && !m_pDatabase->WriteDataInt(idFile, &group->IDs, 1))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    // Stored one-based unless the entries are node IDs.
    XJIntArray connectivity(group->Connectivity);
    // A copy constructor cannot report failure, so a different count shows that the copy ran out
    // of memory. The shift below works on the copy and leaves the group in memory zero-based.
    if (connectivity.GetNumItems() != group->Connectivity.GetNumItems())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!m_bMapToNodeIDs)
        connectivity.AddToAll(1);
    if (!m_pDatabase->WriteDataInt(file, &connectivity, 1))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    if (!m_pDatabase->AddFile(e, file, group->NumElements, m_bWithID ? idFile : XJString("")))
        return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite, "Error adding '%s' to database.",
                        ~file);
    // Plain elements are complete here. Cross section data is written only when the block names a
    // cross sections block and the group has a mapping.
    if (m_iCrossSectionsID < 0 || group->CrossSectionMapping.GetNumItems() == 0)
        return true;
    XJIntArray& mapping = group->CrossSectionMapping;
    XJVectorArray& directions = group->Directions;
    XJVectorArray& eccentricities = group->Eccentricities;
    const XJString mappingFile = XJFxBlocksImpl::GroupFileName(base, g, "-ExpansionMapping");
    const XJString directionFile = XJFxBlocksImpl::GroupFileName(base, g, "-Directions");
    const XJString eccentricityFile = XJFxBlocksImpl::GroupFileName(base, g, "-Eccentricities");
    // Mapping, directions and eccentricities are written together, even if a vector list is empty,
    // because ReadGroup refuses a mapping without the other two.
    if (!m_pDatabase->WriteDataInt(mappingFile, &mapping, 1) ||
        !m_pDatabase->WriteDataVector(directionFile, &directions) ||
        !m_pDatabase->WriteDataVector(eccentricityFile, &eccentricities))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    // Each list gets its own count in the XML, so the three may differ in length.
    if (!m_pDatabase->AddFileInfo(e, "ElementToCrossSectionMapping", mappingFile,
                                  mapping.GetNumItems()) ||
        !m_pDatabase->AddFileInfo(e, "Directions", directionFile, directions.GetNumItems()) ||
        !m_pDatabase->AddFileInfo(e, "Eccentricities", eccentricityFile,
                                  eccentricities.GetNumItems()))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Writes the attributes first, then the groups, then the property lists. The XML is stored last,
// so a failure in between leaves data files but no new block document.
bool XJFxElementBlock::WriteBlock()
{
    const char* method = "XJFxElementBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "NodeBlock", m_iNodeBlockID);
    XJXmlElement::SetAttributeBool(root, "MapToNodeIDs", m_bMapToNodeIDs);
    XJXmlElement::SetAttributeBool(root, "WithID", m_bWithID);
    // Left out when no cross sections block is set; the reader's default of -1 then restores the
    // same state.
    if (m_iCrossSectionsID >= 0)
    {
        XJXmlElement::SetAttributeInt(root, "CrossSectionsID", m_iCrossSectionsID);
        XJXmlElement::SetAttributeInt(root, "NumEccPerElement", m_iNumEccPerElement);
    }
    const XJString base = GetDataFileBaseName();
    for (int g = 1; g <= m_groups.GetNumItems(); ++g)
        if (!WriteGroup(root, g, base, method))
            return false;
    for (int p = 1; p <= m_properties.GetNumItems(); ++p)
    {
        // Empty lists leave no element but keep their number: with lists 1 and 3 filled, the files
        // end in "-0001-Properties" and "-0003-Properties". Reading back gives only the filled
        // lists.
        XJIntArray* values = m_properties[p - 1];
        if (!values || values->GetNumItems() == 0)
            continue;
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "Properties", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        const XJString file = XJFxBlocksImpl::GroupFileName(base, p, "-Properties");
        if (!m_pDatabase->WriteDataInt(file, values, 1))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
        if (!m_pDatabase->AddFile(e, file, values->GetNumItems(), ""))
            return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                            "Error adding '%s' to database.", ~file);
    }
    return FinishWrite(&document, method);
}

// Builds one group completely before it joins m_groups, so a failure leaves no half-read group in
// the block. It relies on the flags and IDs that ReadBlock has taken from the root element.
bool XJFxElementBlock::ReadGroup(TiXmlElement* e, const char* method)
{
    std::unique_ptr<XJFxElementGroup> group(new (std::nothrow) XJFxElementGroup);
    if (!group)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    const char* typeName = e->Attribute("Type");
    group->ElementType = XJElementTypeFromName(typeName ? XJString(typeName) : XJString());
    XJString file;
    XJString idFile;
    int count = -1;
    if (!m_pDatabase->GetFile(e, &file, &count, &idFile))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "Cannot get element info from Xml (Element block ID %d)", m_iID);
    const long long references =
        static_cast<long long>(count) * XJFxBlocksImpl::NodesPerElement(group->ElementType);
    // The product of two outside numbers must still be an item count.
    if (references > INT_MAX)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Error reading element data");
    // A group of 1000 elements with 8 nodes reads 8000 integers. Nothing is read for a group
    // without elements or of a type that has no nodes.
    if (references > 0 &&
        !m_pDatabase->ReadDataInt(file, &group->Connectivity, static_cast<int>(references)))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                  "Error reading element data");
    group->NumElements = count;
    if (m_bWithID && !idFile.IsBlank() && !m_pDatabase->ReadDataInt(idFile, &group->IDs, count))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                  "Error reading element data");
    XJString mappingFile;
    int n = -1;
    if (m_iCrossSectionsID >= 0 &&
        m_pDatabase->GetFileInfo(e, "ElementToCrossSectionMapping", &mappingFile, &n))
    {
        XJString name;
        if (!m_pDatabase->ReadDataInt(mappingFile, &group->CrossSectionMapping, n))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading element data");
        // A mapping without its vectors is no valid block.
        if (!m_pDatabase->GetFileInfo(e, "Directions", &name, &n) ||
            !m_pDatabase->ReadDataVector(name, &group->Directions, n) ||
            !m_pDatabase->GetFileInfo(e, "Eccentricities", &name, &n) ||
            !m_pDatabase->ReadDataVector(name, &group->Eccentricities, n))
        {
            // GetFileInfo can fail because the element is not there, which need not leave an error
            // in the database. In that case there is nothing to copy and an error of its own is
            // set.
            if (!m_pDatabase->HasError())
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                                "Error reading element data");
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading element data");
        }
    }
    // The reverse of the shift in WriteGroup; it must happen exactly once per group, since nothing
    // in the data tells whether it was done.
    if (!m_bMapToNodeIDs)
        group->Connectivity.AddToAll(-1);
    if (!m_groups.SetAt(m_groups.GetNumItems(), group.get()))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    group.release();
    return true;
}

bool XJFxElementBlock::ReadBlock()
{
    const char* method = "XJFxElementBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    // A retry after a failed read starts afresh instead of appending.
    FreeData();
    // The attributes come before the groups because ReadGroup decides by them whether to read IDs
    // and cross section data and whether to shift the connectivity.
    m_iNodeBlockID = XJXmlElement::GetAttributeInt(root, "NodeBlock", -1);
    m_bMapToNodeIDs = XJXmlElement::GetAttributeBool(root, "MapToNodeIDs", false);
    m_bWithID = XJXmlElement::GetAttributeBool(root, "WithID", false);
    m_iCrossSectionsID = XJXmlElement::GetAttributeInt(root, "CrossSectionsID", -1);
    m_iNumEccPerElement = XJXmlElement::GetAttributeInt(root, "NumEccPerElement", -1);
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "ElementGroup"); e;
         e = XJXmlElement::NextSiblingElement(e, "ElementGroup"))
        if (!ReadGroup(e, method))
            return false;
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "Properties"); e;
         e = XJXmlElement::NextSiblingElement(e, "Properties"))
    {
        XJString file;
        int count = -1;
        // A "Properties" element without a file reference is skipped and does not fail the block.
        if (!m_pDatabase->GetFile(e, &file, &count))
            continue;
        XJIntArray values;
        if (!m_pDatabase->ReadDataInt(file, &values, count))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading element data");
        if (!AddProperties(values))
            return false;
    }
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxIndexedFaceSetBlock

XJFxIndexedFaceSetBlock::XJFxIndexedFaceSetBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iNodeBlockID(-1), m_bMapToNodeIDs(false), m_pIDs(nullptr)
{
    SetClassName("XJFxIndexedFaceSetBlock");
    SetBlockType(XJFX_BLOCK_INDEXED_FACE_SET);
}

XJFxIndexedFaceSetBlock::~XJFxIndexedFaceSetBlock()
{
    FreeData();
}

// Leaves the node block ID and the mapping flag as they are; only the lists, the IDs and the
// loaded flag go.
void XJFxIndexedFaceSetBlock::FreeData()
{
    m_nodes.Free();
    m_starts.Free();
    delete m_pIDs;
    m_pIDs = nullptr;
    SetDataLoaded(false);
}

int XJFxIndexedFaceSetBlock::GetNodeBlockID()
{
    if (IsDataLoaded() || m_iNodeBlockID >= 0)
        return m_iNodeBlockID;
    return ReadRootAttributeInt("NodeBlock", -1);
}

namespace XJFxBlocksImpl
{
// Replaces the target's content. The old memory is freed first, so values must not point into the
// target. A count of 0 leaves the target empty and succeeds; a negative count, or null with a
// positive count, fails before anything is freed.
bool CopyInts(XJIntArray& target, const int* values, int count)
{
    if (count < 0 || (count > 0 && !values))
        return false;
    target.Free();
    return count == 0 || target.SetData(values, count);
}
} // namespace XJFxBlocksImpl

// The nodes of all polygons in one list, one polygon after the other. They are meaningless without
// the starts that divide them, so both setters have to be called.
bool XJFxIndexedFaceSetBlock::SetPolygonNodes(const int* nodes, int count)
{
    return XJFxBlocksImpl::CopyInts(m_nodes, nodes, count) ||
           SetAllocError(XJ_ERROR_LOCATION("XJFxIndexedFaceSetBlock::SetPolygonNodes()"));
}

bool XJFxIndexedFaceSetBlock::SetPolygonNodes(const XJIntArray& nodes)
{
    return SetPolygonNodes(nodes.GetData(), nodes.GetNumItems());
}

// Position of each polygon's first entry in the node list, in rising order. There is no list of
// ends: a polygon ends where the next one starts, the last at the end of the list. A triangle
// followed by a quad has 7 entries and the starts 0 and 3.
bool XJFxIndexedFaceSetBlock::SetPolygonStarts(const int* starts, int count)
{
    return XJFxBlocksImpl::CopyInts(m_starts, starts, count) ||
           SetAllocError(XJ_ERROR_LOCATION("XJFxIndexedFaceSetBlock::SetPolygonStarts()"));
}

bool XJFxIndexedFaceSetBlock::SetPolygonStarts(const XJIntArray& starts)
{
    return SetPolygonStarts(starts.GetData(), starts.GetNumItems());
}

// Takes one ID per polygon. The count is not compared here; GetIFS uses the IDs only if it equals
// the number of polygons.
bool XJFxIndexedFaceSetBlock::SetIDs(const XJIntArray& ids)
{
    if (!m_pIDs)
        m_pIDs = new (std::nothrow) XJIntArray;
    if (!m_pIDs || !XJFxBlocksImpl::CopyInts(*m_pIDs, ids.GetData(), ids.GetNumItems()))
        return SetAllocError(XJ_ERROR_LOCATION("XJFxIndexedFaceSetBlock::SetIDs()"));
    return true;
}

// Reserves room for AddPolygon. numEntries is the total over all polygons, so two quads and a
// triangle need 3 polygons and 11 entries.
bool XJFxIndexedFaceSetBlock::Allocate(int numPolygons, int numEntries, bool withIDs)
{
    const char* method = "XJFxIndexedFaceSetBlock::Allocate()";
    if (numPolygons < 1 || numEntries < 1)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    if (!m_starts.SetSize(numPolygons) || !m_nodes.SetSize(numEntries))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!withIDs)
        return true;
    if (!m_pIDs)
        m_pIDs = new (std::nothrow) XJIntArray;
    if (!m_pIDs || !m_pIDs->SetSize(numPolygons))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Adds a polygon within the reserved room. It returns false without setting an error, and since
// all tests come first, a refused polygon changes nothing.
bool XJFxIndexedFaceSetBlock::AddPolygon(const int* nodes, int count, int id)
{
    // The free room is computed by subtraction, because adding a large count to the present number
    // of items could overflow.
    if (!nodes || count < 1 || m_starts.GetNumItems() >= m_starts.GetNumAllocated() ||
        count > m_nodes.GetNumAllocated() - m_nodes.GetNumItems())
        return false;
    // IDs are all or nothing: a polygon with an ID needs an ID array with room, and one without an
    // ID is refused when the block has such an array.
    if (id >= 0 ? (!m_pIDs || m_pIDs->GetNumItems() >= m_pIDs->GetNumAllocated())
                : m_pIDs != nullptr)
        return false;
    // Must come before the nodes are appended, as the start is the number of entries so far. After
    // a triangle, the next polygon starts at 3.
    m_starts.Add(m_nodes.GetNumItems());
    m_nodes.AppendNoGrow(nodes, count);
    if (id >= 0)
        m_pIDs->Add(id);
    return true;
}

// Keeps no separate starts in the file: the polygon ends are marked in the node list itself, and
// ReadBlock rebuilds the starts from them.
bool XJFxIndexedFaceSetBlock::WriteBlock()
{
    const char* method = "XJFxIndexedFaceSetBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "NodeBlock", m_iNodeBlockID);
    XJXmlElement::SetAttributeBool(root, "MapToNodeIDs", m_bMapToNodeIDs);
    XJXmlElement::SetAttributeBool(root, "WithID", m_pIDs != nullptr);
    XJXmlElement::SetAttributeInt(root, "NumPolygons", m_starts.GetNumItems());
    const int n = m_nodes.GetNumItems();
    if (n > 0)
    {
        // One-based, the last entry of every polygon negated.
        XJIntArray stored(m_nodes);
        if (stored.GetNumItems() != n)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The shift is what makes the marking possible, as a zero could carry no sign. The
        // polygons 0 1 2 and 2 3 4 5 are stored as 1 2 -3 3 4 5 -6. It is applied to node IDs too,
        // and ReadBlock takes it back in either case.
        stored.AddToAll(1);
        const int polygons = m_starts.GetNumItems();
        for (int i = 0; i < polygons; ++i)
        {
            const int end = i + 1 < polygons ? m_starts[i + 1] : n;
            // An empty polygon has no last entry; marking it would flip the sign of the polygon
            // before it a second time and so remove that one's end. It is left unmarked and does
            // not come back on reading.
            if (end > m_starts[i] && end <= n)
                stored[end - 1] = -stored[end - 1];
        }
        const XJString base = GetDataFileBaseName();
        const XJString idBase = m_pIDs ? base + "-IDs" : XJString("");
        if (!m_pDatabase->WriteDataInt(base, &stored, 1) ||
            (m_pIDs && !m_pDatabase->WriteDataInt(idBase, m_pIDs, 1)))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
        if (!m_pDatabase->AddFile(root, base, n, idBase))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return FinishWrite(&document, method);
}

// Restores zero-based nodes and the polygon starts from the marked list. It checks the number of
// polygons, but not the node indices, which GetIFS compares with the node block.
bool XJFxIndexedFaceSetBlock::ReadBlock()
{
    const char* method = "XJFxIndexedFaceSetBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = GetRootElement(&document);
    if (!root)
        return false;
    FreeData();
    m_iNodeBlockID = XJXmlElement::GetAttributeInt(root, "NodeBlock", -1);
    m_bMapToNodeIDs = XJXmlElement::GetAttributeBool(root, "MapToNodeIDs", false);
    const bool withIDs = XJXmlElement::GetAttributeBool(root, "WithID", false);
    const int numPolygons = XJXmlElement::GetAttributeInt(root, "NumPolygons", 0);
    // An empty face set is written without a "File".
    if (!XJXmlElement::FirstChildElement(root, "File"))
    {
        SetDataLoaded(true);
        return true;
    }
    XJString file;
    XJString idFile;
    int count = -1;
    if (!m_pDatabase->GetFile(root, &file, &count, &idFile))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "Cannot get element info from Xml (IFS block ID %d)", m_iID);
    if (!m_pDatabase->ReadDataInt(file, &m_nodes, count))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                  "Error reading IFS connects (IFS block ID %d)", m_iID);
    // The end markers make the starts, whatever "NumPolygons" says; more
    // of them than it announces is no valid block.
    // Room for the announced polygons, but no more than the entries can end.
    const int room = numPolygons < m_nodes.GetNumItems() ? numPolygons : m_nodes.GetNumItems();
    // Reserving is only a saving of memory work. An announced count of 0 or less reserves nothing,
    // and the starts then grow as they are found.
    if (room > 0 && !m_starts.SetSize(room))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // marker is the start of the polygon being read. For 1 2 -3 3 4 5 -6 the entry -3 adds start 0
    // and moves marker to 3, and -6 adds start 3. The nodes become 0 1 2 2 3 4 5.
    int marker = 0;
    for (int i = 0; i < m_nodes.GetNumItems(); ++i)
    {
        int v = m_nodes[i];
        if (v < 0)
        {
            // The limit applies only when the file announces a positive number of polygons.
            if (numPolygons > 0 && m_starts.GetNumItems() >= numPolygons)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                                "More polygons than the %d announced (IFS block ID %d)",
                                numPolygons, m_iID);
            if (!m_starts.Add(marker))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            marker = i + 1;
            // INT_MIN has no positive counterpart in an int, and negating it would overflow, so it
            // is mapped to INT_MAX. The index check in GetIFS then deals with the value like any
            // other.
            v = v == INT_MIN ? INT_MAX : -v;
        }
        m_nodes[i] = v - 1;
    }
    if (withIDs && !idFile.IsBlank())
    {
        m_pIDs = new (std::nothrow) XJIntArray;
        if (!m_pIDs)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // One ID per polygon.
        if (!m_pDatabase->ReadDataInt(idFile, m_pIDs, m_starts.GetNumItems()))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading IFS IDs");
    }
    // Reached only when nodes, starts and any IDs are complete; GetIFS and GetNodeBlockID trust
    // the members from here on.
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxCrossSectionsBlock

namespace XJFxBlocksImpl
{
// Position is the type code, but files hold the name. New names belong at the end, so that the
// codes of the others stay the same.
const char* const kCrossSectionTypes[] = {"IORH",    "PIPE", "BOX",           "CYLINDER", "L",
                                          "CHANNEL", "BAR",  "UNSYMMETRIC_I", "CONE"};
// Limits each loop and range test over the table, so it must change together with it.
const int kNumCrossSectionTypes = 9;
} // namespace XJFxBlocksImpl

// "UNKNOWN" is not in the table, so such a section comes back from a file with type -999, which is
// written as "UNKNOWN" again.
XJString XJFxCrossSectionTypeName(int type)
{
    if (type < 0 || type >= XJFxBlocksImpl::kNumCrossSectionTypes)
        return XJString("UNKNOWN");
    return XJString(XJFxBlocksImpl::kCrossSectionTypes[type]);
}

// Blanks around the name and its case do not matter: " pipe " gives 1.
int XJFxCrossSectionTypeFromName(const XJString& name)
{
    const XJString upper = name.Trimmed().ToUpper();
    for (int i = 0; i < XJFxBlocksImpl::kNumCrossSectionTypes; ++i)
        if (upper == XJFxBlocksImpl::kCrossSectionTypes[i])
            return i;
    return -999;
}

XJFxCrossSectionsBlock::XJFxCrossSectionsBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id)
{
    SetClassName("XJFxCrossSectionsBlock");
    SetBlockType(XJFX_BLOCK_CROSS_SECTIONS);
}

XJFxCrossSectionsBlock::~XJFxCrossSectionsBlock()
{
    FreeData();
}

void XJFxCrossSectionsBlock::FreeData()
{
    for (int i = 0; i < m_sections.GetNumItems(); ++i)
        delete m_sections[i];
    m_sections.SetSize(0);
    SetDataLoaded(false);
}

// Returns the position of the new section, or -1 for null or exhausted memory. The block owns the
// section only if the result is not negative.
int XJFxCrossSectionsBlock::AddCrossSection(XJFxCrossSection* section)
{
    const int index = m_sections.GetNumItems();
    return section && m_sections.SetAt(index, section) ? index : -1;
}

// Writes the sections as XML alone: the type and each named parameter become attributes of one
// "CrossSection" element.
bool XJFxCrossSectionsBlock::WriteBlock()
{
    const char* method = "XJFxCrossSectionsBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    for (int i = 0; i < m_sections.GetNumItems(); ++i)
    {
        const XJFxCrossSection* section = m_sections[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "CrossSection", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Has to be the first attribute, because the reader passes over the first one without
        // looking at its name and takes the rest as parameters.
        XJXmlElement::SetAttributeString(e, "Type", XJFxCrossSectionTypeName(section->Type));
        // Names and values are parallel lists. Should they differ in length, the shorter one sets
        // the number of pairs, so neither is read past its end. The names become attribute names
        // and must therefore be valid XML names.
        const int n = section->Names.GetNumItems() < section->Values.GetNumItems()
                          ? section->Names.GetNumItems()
                          : section->Values.GetNumItems();
        for (int k = 0; k < n; ++k)
            XJXmlElement::SetAttributeFloat(e, section->Names[k], section->Values[k]);
    }
    return FinishWrite(&document, method);
}

bool XJFxCrossSectionsBlock::ReadBlock()
{
    const char* method = "XJFxCrossSectionsBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    // A retry after a failed read starts afresh instead of appending.
    FreeData();
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "CrossSection"); e;
         e = XJXmlElement::NextSiblingElement(e, "CrossSection"))
    {
        std::unique_ptr<XJFxCrossSection> section(new (std::nothrow) XJFxCrossSection);
        if (!section)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        const char* type = e->Attribute("Type");
        section->Type = XJFxCrossSectionTypeFromName(XJString(type ? type : ""));
        // The writer puts "Type" first; the parameters follow in order.
        const TiXmlAttribute* a = e->FirstAttribute();
        // Starts at the second attribute; an element without attributes gives no parameters.
        for (a = a ? a->Next() : nullptr; a; a = a->Next())
        {
            char* end = nullptr;
            // strtof follows the decimal point of the current C locale. It leaves end at the first
            // character it did not use, which the following test needs.
            float value = std::strtof(a->Value(), &end);
            while (end && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n'))
                ++end;
            // Only blanks may follow the number: "2.5 " gives 2.5, while "2.5mm", a word or an
            // empty text gives 3.4028235e38. A bad parameter thus does not fail the block.
            if (end == a->Value() || !end || *end)
                value = 3.4028235e38f;
            if (!section->Names.Add(XJString(a->Name())) ||
                !section->Values.SetGrow(section->Values.GetNumItems(), value))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        if (AddCrossSection(section.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        section.release();
    }
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxGeometryBlock_XJFx3 and XJFxGeometryInfoBlock_XJFx3

XJFxGeometryState_XJFx3::~XJFxGeometryState_XJFx3()
{
    for (int i = 0; i < m_lists.GetNumItems(); ++i)
        delete m_lists[i];
}

// m_indices and m_lists run in parallel: the list at position i belongs to the geometry index at
// position i. Indices need not be in order or without gaps, so they are searched. Null means that
// nothing is known of this geometry.
const XJIntArray* XJFxGeometryState_XJFx3::FindList(int geometryIndex) const
{
    for (int i = 0; i < m_indices.GetNumItems(); ++i)
        if (m_indices[i] == geometryIndex)
            return m_lists[i];
    return nullptr;
}

// A list holds three integers per part, so 6 entries are 2 parts. An unknown geometry has 0 parts.
int XJFxGeometryState_XJFx3::GetNumParts(int geometryIndex) const
{
    const XJIntArray* list = FindList(geometryIndex);
    return list ? list->GetNumItems() / 3 : 0;
}

// Part i occupies the entries 3i to 3i + 2 as part ID, block ID and block type; part 2 is found at
// 6, 7 and 8. An index outside the list gives a part with its default values.
XJFxGeometryPart_XJFx3 XJFxGeometryState_XJFx3::GetPart(int geometryIndex, int i) const
{
    XJFxGeometryPart_XJFx3 part;
    const XJIntArray* list = FindList(geometryIndex);
    if (list && i >= 0 && i < list->GetNumItems() / 3)
    {
        part.PartID = (*list)[3 * i];
        part.BlockID = (*list)[3 * i + 1];
        part.BlockType = (*list)[3 * i + 2];
    }
    return part;
}

// Returns an empty list for the geometry, either its existing one emptied or a new one. The state
// keeps ownership. Null means that memory ran out.
XJIntArray* XJFxGeometryState_XJFx3::ResetList(int geometryIndex)
{
    for (int i = 0; i < m_indices.GetNumItems(); ++i)
        if (m_indices[i] == geometryIndex)
        {
            m_lists[i]->Free();
            return m_lists[i];
        }
    XJIntArray* list = new (std::nothrow) XJIntArray;
    if (!list || !m_lists.SetAt(m_lists.GetNumItems(), list))
    {
        delete list;
        return nullptr;
    }
    // Both arrays must keep the same length. If the index cannot be added, the list just appended
    // is taken out again before it is deleted.
    if (!m_indices.Add(geometryIndex))
    {
        m_lists.SetSize(m_lists.GetNumItems() - 1);
        delete list;
        return nullptr;
    }
    return list;
}

// Adds to what the geometry already holds, in contrast to ResetList, which is called only when
// there is no list yet. The order of the three values must match GetPart.
bool XJFxGeometryState_XJFx3::AddPart(int geometryIndex, const XJFxGeometryPart_XJFx3& part)
{
    XJIntArray* list = nullptr;
    for (int i = 0; i < m_indices.GetNumItems() && !list; ++i)
        if (m_indices[i] == geometryIndex)
            list = m_lists[i];
    if (!list)
        list = ResetList(geometryIndex);
    return list && list->Add(part.PartID) && list->Add(part.BlockID) && list->Add(part.BlockType);
}

// Ownership passes to the block only when the result is true.
bool XJFxGeometryBlock_XJFx3::AddState(XJFxGeometryState_XJFx3* state)
{
    return state && m_states.SetAt(m_states.GetNumItems(), state);
}

// Writes a "Geometry" element for every index below m_iGeometryCount, also for those without
// parts. Parts under a higher index are not written, so the count has to cover all indices in use.
bool XJFxGeometryBlock_XJFx3::WriteBlock()
{
    const char* method = "XJFxGeometryBlock_XJFx3::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "GeometryCountPerState", m_iGeometryCount);
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJFxGeometryState_XJFx3* state = m_states[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "State", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(e, "ID", state->GetStateID());
        for (int g = 0; g < m_iGeometryCount; ++g)
        {
            TiXmlElement* geometry = XJXmlElement::AddTextElement(e, "Geometry", "");
            if (!geometry)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJXmlElement::SetAttributeInt(geometry, "Index", g);
            for (int k = 0; k < state->GetNumParts(g); ++k)
            {
                const XJFxGeometryPart_XJFx3 part = state->GetPart(g, k);
                TiXmlElement* c =
                    XJXmlElement::AddTextElement(geometry, XJFxBlockTypeName(part.BlockType), "");
                if (!c)
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                XJXmlElement::SetAttributeInt(c, "BlockID", part.BlockID);
                XJXmlElement::SetAttributeInt(c, "PartID", part.PartID);
            }
        }
    }
    return FinishWrite(&document, method);
}

XJFxGeometryBlock_XJFx3::XJFxGeometryBlock_XJFx3(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iGeometryCount(1)
{
    SetClassName("XJFxGeometryBlock_XJFx3");
    SetBlockType(XJFX_BLOCK_GEOMETRY);
}

XJFxGeometryBlock_XJFx3::~XJFxGeometryBlock_XJFx3()
{
    FreeData();
}

// Also forgets the distinct block lists collected by AssignGeometryIDs, so the numbering starts
// again at 0 afterwards.
void XJFxGeometryBlock_XJFx3::FreeData()
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        delete m_states[i];
    m_states.SetSize(0);
    for (int i = 0; i < m_distinct.GetNumItems(); ++i)
        delete m_distinct[i];
    m_distinct.SetSize(0);
    SetDataLoaded(false);
}

// As in XJFxGeometryBlock, a single state answers for any state ID.
XJFxGeometryState_XJFx3* XJFxGeometryBlock_XJFx3::FindState(int stateID) const
{
    if (m_states.GetNumItems() == 1)
        return m_states[0];
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->GetStateID() == stateID)
            return m_states[i];
    return nullptr;
}

// The strict question: true only if a state carries this ID. With a single state FindState always
// returns it, so it cannot tell this.
bool XJFxGeometryBlock_XJFx3::HasState(int stateID) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->GetStateID() == stateID)
            return true;
    return false;
}

namespace XJFxBlocksImpl
{
// Appends the part children of e to the list; false at a child of another
// block type.
bool ReadPartTriples(TiXmlElement* e, XJIntArray* list, bool skipAPIIDs, bool* allocFailed)
{
    for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        // The ID list sits beside the parts only when they are direct children of "State". Inside
        // a "Geometry" element it is not expected and counts as a wrong type.
        if (skipAPIIDs && std::strcmp(c->Value(), "CorvexAPIGeometryIDs") == 0)
            continue;
        const int type = XJFxBlockTypeFromName(c->Value());
        if (type != XJFX_BLOCK_ELEMENTS && type != XJFX_BLOCK_INDEXED_FACE_SET)
            return false;
        // Stored in the order GetPart expects. The flag set on failure tells the caller that
        // memory ran out, as false alone could also mean a wrong element.
        if (!list->Add(XJXmlElement::GetAttributeInt(c, "PartID", -1)) ||
            !list->Add(XJXmlElement::GetAttributeInt(c, "BlockID", -1)) || !list->Add(type))
        {
            *allocFailed = true;
            return false;
        }
    }
    return true;
}
} // namespace XJFxBlocksImpl

// Reads both layouts into the same form, so users of the states need not know which one the file
// had.
bool XJFxGeometryBlock_XJFx3::ReadBlock()
{
    const char* method = "XJFxGeometryBlock_XJFx3::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    // A retry after a failed read starts afresh instead of appending.
    FreeData();
    bool present = false;
    // The attribute's presence tells the layouts apart. Without it the count is 1 and the parts
    // stand directly under "State".
    m_iGeometryCount = XJXmlElement::GetAttributeInt(root, "GeometryCountPerState", 1, &present);
    const char* wrongType = "Only Elements and Indexed face sets are allowed in geometry spec";
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "State"); e;
         e = XJXmlElement::NextSiblingElement(e, "State"))
    {
        std::unique_ptr<XJFxGeometryState_XJFx3> state(
            new (std::nothrow) XJFxGeometryState_XJFx3(XJXmlElement::GetAttributeInt(e, "ID", -1)));
        if (!state)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        bool allocFailed = false;
        if (present)
        {
            for (TiXmlElement* g = XJXmlElement::FirstChildElement(e, "Geometry"); g;
                 g = XJXmlElement::NextSiblingElement(g, "Geometry"))
            {
                const int index = XJXmlElement::GetAttributeInt(g, "Index", -1);
                if (index < 0 || index >= m_iGeometryCount)
                    return SetError(
                        XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Illegal Geometry Index specified in Geometry::State::Geometry block");
                // A second "Geometry" with the same index in one state replaces the first one's
                // parts.
                XJIntArray* list = state->ResetList(index);
                if (!list)
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                if (!XJFxBlocksImpl::ReadPartTriples(g, list, false, &allocFailed))
                    return allocFailed ? SetAllocError(XJ_ERROR_LOCATION(method))
                                       : SetError(XJ_ERROR_LOCATION(method),
                                                  kErrXJFxInvalidBlockXML, "%s", wrongType);
            }
        }
        else
        {
            // The simple layout becomes geometry 0 of the state.
            XJIntArray* list = state->ResetList(0);
            if (!list)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            if (!XJFxBlocksImpl::ReadPartTriples(e, list, true, &allocFailed))
                return allocFailed ? SetAllocError(XJ_ERROR_LOCATION(method))
                                   : SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                                              "%s", wrongType);
        }
        if (!m_states.SetAt(m_states.GetNumItems(), state.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        state.release();
    }
    SetDataLoaded(true);
    return true;
}

// Numbers the different geometries of all states and enters the numbers in both arrays. Two
// geometries are the same if their parts name the same block IDs in the same order. For block
// lists {1}, {2} in the first state and {3}, {2} in the second, the states get the IDs 0, 1 and 2,
// 1; geometry info 0 lists 0 and 2, and geometry info 1 lists 1.
bool XJFxGeometryBlock_XJFx3::AssignGeometryIDs(XJDataFEMGeometryInfoINPArray* geometryInfos,
                                                XJDataStateInfoINPArray* stateInfos)
{
    const char* method = "XJFxGeometryBlock_XJFx3::AssignGeometryIDs()";
    const int count = m_iGeometryCount;
    const int states = m_states.GetNumItems();
    // One state may serve any number of state infos, but several states must cover them all. Each
    // geometry also needs its geometry info, as both are addressed by the same index.
    if (!stateInfos || !geometryInfos || states == 0 || count < 0 ||
        (states > 1 && states < stateInfos->GetNumItems()) || count > geometryInfos->GetNumItems())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "%d states of %d geometries do not match %d state infos and %d "
                        "geometry infos",
                        states, count, stateInfos ? stateInfos->GetNumItems() : 0,
                        geometryInfos ? geometryInfos->GetNumItems() : 0);
    for (int k = 0; k < stateInfos->GetNumItems(); ++k)
    {
        // Several states are matched to the state infos by position, not by state ID.
        const XJFxGeometryState_XJFx3* state = m_states[states < 2 ? 0 : k];
        XJDataStateInfo* info = (*stateInfos)[k];
        XJIntArray ids;
        XJIntArray models;
        for (int g = 0; g < count; ++g)
        {
            XJIntArray blocks;
            for (int i = 0; i < state->GetNumParts(g); ++i)
                if (!blocks.Add(state->GetPart(g, i).BlockID))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
            int u = -1;
            for (int d = 0; d < m_distinct.GetNumItems() && u < 0; ++d)
                if (*m_distinct[d] == blocks)
                    u = d;
            // A list not met before is kept as a copy, and its position in m_distinct is its ID.
            // The array outlives the call, so a later call gives the same lists the same IDs.
            if (u < 0)
            {
                XJIntArray* kept = new (std::nothrow) XJIntArray(blocks);
                u = m_distinct.GetNumItems();
                if (!kept || kept->GetNumItems() != blocks.GetNumItems() ||
                    !m_distinct.SetAt(u, kept))
                {
                    delete kept;
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                }
            }
            XJIntArray& known = (*geometryInfos)[g]->m_aiIDs;
            // States often share a geometry, so an ID is entered in the geometry info only once,
            // while the state's own list gets an entry for each geometry.
            bool listed = false;
            for (int i = 0; i < known.GetNumItems() && !listed; ++i)
                listed = known[i] == u;
            if ((!listed && !known.Add(u)) || !ids.Add(u) || !models.Add(g))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        // Both lists have one entry per geometry, in the same order. They are assigned after the
        // inner loop, so a state info is never left half filled, though earlier ones keep their
        // values if a later one fails.
        info->m_aiGeometryIDs = ids;
        info->m_aiModelIDs = models;
    }
    return true;
}

XJFxGeometryInfoBlock_XJFx3::XJFxGeometryInfoBlock_XJFx3(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iCount(0)
{
    SetClassName("XJFxGeometryInfoBlock_XJFx3");
    SetBlockType(XJFX_BLOCK_GEOMETRY_INFO);
}

XJFxGeometryInfoBlock_XJFx3::~XJFxGeometryInfoBlock_XJFx3()
{
    FreeData();
}

// Index, part IDs and part names are parallel lists and have to be emptied together.
void XJFxGeometryInfoBlock_XJFx3::FreeData()
{
    for (int i = 0; i < m_partIDs.GetNumItems(); ++i)
        delete m_partIDs[i];
    for (int i = 0; i < m_partNames.GetNumItems(); ++i)
        delete m_partNames[i];
    m_partIDs.SetSize(0);
    m_partNames.SetSize(0);
    m_indices.Free();
    m_iCount = 0;
    SetDataLoaded(false);
}

// Replaces the contents of both output arrays. An index within the count that has no "Geometry"
// element gives true and empty lists; false means a bad argument or exhausted memory.
bool XJFxGeometryInfoBlock_XJFx3::GetGeometry(int i, XJIntArray* partIDs,
                                              XJStringArray* partNames) const
{
    if (i < 0 || i >= m_iCount || !partIDs || !partNames)
        return false;
    partIDs->Free();
    partNames->Free();
    for (int k = 0; k < m_indices.GetNumItems(); ++k)
        if (m_indices[k] == i)
            return partIDs->AddGrow(*m_partIDs[k]) && partNames->AddGrow(*m_partNames[k]);
    return true;
}

// The count attribute is required here: its default of -1 is refused, whereas the geometry block
// falls back to the simple layout.
bool XJFxGeometryInfoBlock_XJFx3::ReadBlock()
{
    const char* method = "XJFxGeometryInfoBlock_XJFx3::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    FreeData();
    const int count = XJXmlElement::GetAttributeInt(root, "GeometryCountPerState", -1);
    if (count < 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "GeometryInfo::GeometryCountPerState invalid");
    m_iCount = count;
    for (TiXmlElement* g = XJXmlElement::FirstChildElement(root, "Geometry"); g;
         g = XJXmlElement::NextSiblingElement(g, "Geometry"))
    {
        const int index = XJXmlElement::GetAttributeInt(g, "Index", -1);
        if (index < 0 || index >= count)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                            "GeometryInfo::Geometry::Index invalid");
        // Several "Geometry" elements with the same index add to one slot, so their parts are
        // joined. The geometry block does the opposite and keeps the last one.
        int slot = -1;
        for (int k = 0; k < m_indices.GetNumItems() && slot < 0; ++k)
            if (m_indices[k] == index)
                slot = k;
        if (slot < 0)
        {
            slot = m_indices.GetNumItems();
            XJIntArray* ids = new (std::nothrow) XJIntArray;
            XJStringArray* names = new (std::nothrow) XJStringArray;
            if (!ids || !names || !m_partIDs.SetAt(slot, ids))
            {
                delete ids;
                delete names;
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            // The part IDs are already in their array at this point, which is why a failure has to
            // undo that step as well.
            if (!m_partNames.SetAt(slot, names) || !m_indices.Add(index))
            {
                delete names;
                // Cuts both arrays back to the length of m_indices, so the three stay parallel and
                // FreeData does not meet a deleted list.
                m_partIDs.SetSize(slot);
                delete ids;
                m_partNames.SetSize(slot);
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
        }
        for (TiXmlElement* p = XJXmlElement::FirstChildElement(g, "Part"); p;
             p = XJXmlElement::NextSiblingElement(p, "Part"))
            if (!m_partNames[slot]->Add(XJXmlElement::GetAttributeString(p, "PartName", "")) ||
                !m_partIDs[slot]->Add(XJXmlElement::GetAttributeInt(p, "PartID", -1)))
                return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    SetDataLoaded(true);
    return true;
}

// Builds a new face set part from the block, loading it first if needed; the block keeps no
// pointer to it. Null comes with an error set, either by the read or by the checks here.
XJPartIFS* XJFxIndexedFaceSetBlock::GetIFS()
{
    const char* method = "XJFxIndexedFaceSetBlock::GetIFS()";
    if (!ReadBlock())
        return nullptr;
    // The starts come from a file: they must run up through the node list,
    // and the face set counts a polygon's nodes in a byte.
    const int n = m_nodes.GetNumItems();
    const int polygons = m_starts.GetNumItems();
    for (int i = 0; i < polygons; ++i)
    {
        const int end = i + 1 < polygons ? m_starts[i + 1] : n;
        // With 7 nodes and the starts 0 and 3 the polygons have 3 and 4 nodes. A start beyond the
        // next one would give a negative length, and one above 255 would be cut off by the cast to
        // unsigned char below.
        if (m_starts[i] < 0 || end < m_starts[i] || end > n || end - m_starts[i] > 255)
        {
            SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                     "Polygon %d of IFS block %d is malformed", i, m_iID);
            return nullptr;
        }
    }
    // Node IDs are not positions, so only unmapped nodes are compared with the node block.
    if (!m_bMapToNodeIDs && !CheckNodeIndices(m_nodes, m_iNodeBlockID, method))
        return nullptr;
    // IDs that do not match the polygons one to one are left out altogether, and -1 is passed for
    // each polygon instead.
    const bool withIDs = m_pIDs && m_pIDs->GetNumItems() == polygons;
    XJPartIFS* part = XJPartIFS::Create();
    XJIFS* ifs = part ? part->GetIFS() : nullptr;
    // The exact numbers of polygons and entries are known, so the room is reserved once before the
    // loop. Any failed step clears ok, ends the loop and leads to the single clean-up below.
    bool ok = ifs && ifs->Allocate(polygons, n, withIDs, 0, false, false, false);
    for (int i = 0; ok && i < polygons; ++i)
    {
        const int end = i + 1 < polygons ? m_starts[i + 1] : n;
        ok = ifs->AddGrowPolygon(m_nodes.GetData() + m_starts[i],
                                 static_cast<unsigned char>(end - m_starts[i]),
                                 withIDs ? (*m_pIDs)[i] : -1);
    }
    if (!ok)
    {
        delete part;
        SetAllocError(XJ_ERROR_LOCATION(method));
        return nullptr;
    }
    return part;
}
