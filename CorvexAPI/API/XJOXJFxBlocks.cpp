/*
 * Maps block types and result codes to names and back, creates blocks through registered makers,
 * and gives blocks their shared XML reading and writing. A maker must be registered before its
 * type can be created. Reading checks the root element's name and ID against the block, and
 * writing derives the entry name from the type name and ID. Errors of the database or its archive
 * are copied to the block, so that the block itself reports them.
 */
#include "XJOXJFxBlocks.h"

#include "XJOXJFxAccess.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include <cstring>

namespace XJFxBlocksImpl
{
// The position is the block type: lookups index this table or return the index found, so the order
// must match the XJFX_BLOCK_ constants. A name inserted out of place would shift the types after
// it.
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

// The makers the block classes register; the types without a class stay
// empty for good.
XJFxBlockMaker g_makers[XJFX_NUM_BLOCK_TYPES] = {};

// These types have names but can be neither created nor given a maker.
bool HasNoClass(int type)
{
    return type == XJFX_BLOCK_TEXTURE || type == XJFX_BLOCK_USER || type == XJFX_BLOCK_DIRECTIONS ||
           type == XJFX_BLOCK_PER_ELEMENT_PROPERTIES;
}

// One code with two spellings: keyword is what ParseName compares with, written is what NameText
// returns. A keyword has to be all upper case, or no text could match it.
struct NameRow
{
    int code;
    const char* keyword;
    const char* written;
};

const NameRow kResultTypes[] = {
    {0, "SCALAR", "Scalar"},         {1, "VECTOR", "Vector"}, {2, "DISPLACEMENT", "Displacement"},
    {3, "VISIBILITY", "Visibility"}, {4, "TENSOR", "Tensor"}, {5, "ELEMENT", "Element"}};

const NameRow kMappings[] = {{1, "NODE", "Node"},
                             {2, "ELEMENT", "Element"},
                             {3, "ELEMENTNODE", "ElementNode"},
                             {4, "SURFACE", "Surface"},
                             {5, "SURFACENODE", "SurfaceNode"},
                             {6, "POLYGON", "Polygon"},
                             {7, "POLYGONNODE", "PolygonNode"}};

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

// Upper-cases the text and compares whole strings: in kComponents both "Von Mises" and "von mises"
// give 11, while "Mises" gives the fallback passed in none.
template <size_t N> int ParseName(const NameRow (&rows)[N], const XJString& text, int none)
{
    const XJString upper = text.ToUpper();
    for (const NameRow& row : rows)
        if (upper == row.keyword)
            return row.code;
    return none;
}

// Searches by code instead of indexing, since kMappings starts at 1. A code without a row, such as
// the 99 used for unmatched text, becomes "Unknown".
template <size_t N> XJString NameText(const NameRow (&rows)[N], int code)
{
    for (const NameRow& row : rows)
        if (row.code == code)
            return XJString(row.written);
    return XJString("Unknown");
}
} // namespace XJFxBlocksImpl

const char* XJFxBlockTypeName(int type)
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES)
        return "INVALID_BLOCK";
    return XJFxBlocksImpl::kTypeNames[type];
}

// Case-sensitive, unlike the result parsers below: "nodes" finds nothing.
int XJFxBlockTypeFromName(const char* name)
{
    if (!name)
        return XJFX_BLOCK_NO_TYPE;
    for (int i = 0; i < XJFX_NUM_BLOCK_TYPES; ++i)
        if (std::strcmp(name, XJFxBlocksImpl::kTypeNames[i]) == 0)
            return i;
    return XJFX_BLOCK_NO_TYPE;
}

// Null can mean a type out of range, a type without a class or a type with no maker registered, so
// callers must test for it.
XJFxBlock* XJFxCreateBlock(int type, XJFxDatabase* database, int id)
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES || XJFxBlocksImpl::HasNoClass(type))
        return nullptr;
    XJFxBlockMaker maker = XJFxBlocksImpl::g_makers[type];
    return maker ? maker(database, id) : nullptr;
}

// The table is zero-initialised before dynamic initialisers run, so a static initialiser in
// another source file can register here. A second call for the same type replaces its maker.
bool XJFxRegisterBlockMaker(int type, XJFxBlockMaker maker)
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES || XJFxBlocksImpl::HasNoClass(type))
        return false;
    XJFxBlocksImpl::g_makers[type] = maker;
    return true;
}

// Unknown text gives 0, the same code as SCALAR, so the result does not tell the two apart.
int XJFxParseResultType(const XJString& text)
{
    return XJFxBlocksImpl::ParseName(XJFxBlocksImpl::kResultTypes, text, 0);
}

// Unknown text gives 99, which stays distinct from the mapping codes 1 to 7.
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

XJFxBlock::~XJFxBlock() = default;

bool XJFxBlock::ReadMetaData()
{
    m_bMetaDataRead = true;
    return true;
}

// With type name Nodes and ID 7 this gives Nodes\Nodes0007: the ID is padded to four digits.
// Longer IDs are not cut, so 12345 gives Nodes\Nodes12345.
XJString XJFxBlock::GetDataFileBaseName() const
{
    const char* name = GetTypeName();
    return XJString::Format("%s%c%s%.4d", name, '\\', name, m_iID);
}

// Loads m_sFileName into the caller's document and returns the root only if its name and ID both
// fit this block. The element belongs to the document's tree and is usable only while that lives.
// On null, an error has been set on the block.
TiXmlElement* XJFxBlock::GetRootElement(XJFxXmlDocument* document)
{
    const char* method = "XJFxBlock::GetRootElement()";
    if (!m_pDatabase || !document)
    {
        SetError(XJ_ERROR_LOCATION(method), 1004, "%s", "");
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
        // The ~ operator gives the C string that %s needs; an XJString object cannot stand in for
        // it among variadic arguments.
        SetError(XJ_ERROR_LOCATION(method), 1251, "Illegal root element in %s block Xml '%s'",
                 typeName, ~m_sFileName);
        return nullptr;
    }
    const int id = XJXmlElement::GetAttributeInt(root, "ID", -1);
    // Catches an entry listed under another ID, for example 3 in the file against 4 in m_iID.
    if (id != m_iID)
    {
        SetError(XJ_ERROR_LOCATION(method), 1251,
                 "%s block ID %d in '%s' does not match ID %d in Database-TOC", typeName, id,
                 ~m_sFileName, m_iID);
        return nullptr;
    }
    return root;
}

// Hands over the type name and m_iID, the pair GetRootElement checks on reading.
TiXmlElement* XJFxBlock::CreateRootElement(XJFxXmlDocument* document)
{
    if (!document)
        return nullptr;
    return XJXmlElement::AddChildElement(document, GetTypeName(), m_iID, XJ_XJFX_NAMESPACE);
}

bool XJFxBlock::WriteBlockXml(XJFxXmlDocument* document)
{
    const char* method = "XJFxBlock::WriteBlockXml()";
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), 1004, "%s", "");
    const XJString entry = GetDataFileBaseName() + ".xml";
    if (!m_pDatabase->WriteBlock(GetTypeName(), m_iID, entry, document, true))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    return true;
}

// Swaps m_pDatabase for the length of the write, because WriteBlock takes no target and
// WriteBlockXml writes to whatever m_pDatabase points at. The block's own database is put back
// whether the write succeeded or failed.
bool XJFxBlock::WriteBlockToDatabase(XJFxDatabase* database)
{
    XJFxDatabase* own = m_pDatabase;
    m_pDatabase = database;
    const bool ok = WriteBlock();
    m_pDatabase = own;
    return ok;
}
