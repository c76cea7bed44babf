/*
 * Keeps the blocks of one database, a folder inside an archive, and moves its XML descriptions and
 * numeric arrays in and out of that archive. Parsing reads the database description, then finds
 * the blocks through the table of contents or, without one, by scanning the folder; both paths put
 * blocks into a store sorted by ID and list them in a new in-memory table of contents. Writing a
 * block adds it to the same table, which reaches the archive when it is written itself. Array
 * files go through shared write and read skeletons that handle a binary and a text form.
 */
#include "XJOXJFxDatabase.h"
#include "XJORef.h"

#include "XJOInfoHandler.h"
#include "XJOStringArray.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOVectorArrays.h"
#include "XJONumericArrays.h"
#include "XJOXmlDocument.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// ---------------------------------------------------------------------------
// XJFxBlockDB

XJFxBlockDB::XJFxBlockDB() : XJObject("XJFxBlockDB") {}

XJFxBlockDB::~XJFxBlockDB()
{
    RemoveAll();
}

void XJFxBlockDB::RemoveAll()
{
    // The block type is the index into m_blocks, so clearing the store means emptying one array
    // per type.
    for (XJFxBlockPArray& blocks : m_blocks)
        blocks.RemoveFrom(0);
}

int XJFxBlockDB::GetNumBlocks(int type) const
{
    // Type numbers may come from a caller unchecked; one outside the table counts as a type
    // without blocks instead of indexing past m_blocks.
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES)
        return 0;
    return m_blocks[type].GetNumItems();
}

int XJFxBlockDB::GetTotalNumBlocks() const
{
    int n = 0;
    for (const XJFxBlockPArray& blocks : m_blocks)
        n += blocks.GetNumItems();
    return n;
}

XJFxBlock* XJFxBlockDB::GetBlock(int type, int position) const
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES || position < 0 ||
        position >= m_blocks[type].GetNumItems())
        return nullptr;
    return m_blocks[type][position];
}

// Treats the per-type arrays as one long list in type order. With 2 blocks of type 0, none of type
// 1 and 3 of type 2, position 3 becomes 1 after type 0, stays 1 after type 1, and picks the second
// block of type 2.
XJFxBlock* XJFxBlockDB::GetBlockAt(int position) const
{
    if (position < 0)
        return nullptr;
    for (const XJFxBlockPArray& blocks : m_blocks)
    {
        if (position < blocks.GetNumItems())
            return blocks[position];
        // What remains is the position relative to the start of the next type's array.
        position -= blocks.GetNumItems();
    }
    return nullptr;
}

// Returns the position of an ID within its type, or -1. The search relies on the ascending ID
// order that AddBlock keeps; blocks placed in the array in another order could be missed. Negative
// IDs are refused at once, which leaves -1 free to stand for an empty slot during the search.
int XJFxBlockDB::FindIndex(int type, int id) const
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES || id < 0)
        return -1;
    const XJFxBlockPArray& blocks = m_blocks[type];
    const int n = blocks.GetNumItems();
    if (n == 0)
        return -1;
    // Blocks numbered from 0 or from 1 without gaps answer in one probe.
    if (id < n && blocks[id] && blocks[id]->GetID() == id)
        return id;
    // Numbering from 1: with IDs 1 to 5, ID 3 is not at index 3 (that block has ID 4) but is at
    // index 2. The guard id >= 1 keeps the index from going below zero.
    if (id >= 1 && id - 1 < n && blocks[id - 1] && blocks[id - 1]->GetID() == id)
        return id - 1;
    // Numbering with gaps needs a binary search over the closed range low to high. For IDs 2, 5, 9
    // and a search for 9, mid 1 holds 5, so low moves to 2 and mid 2 matches.
    int low = 0;
    int high = n - 1;
    while (low <= high)
    {
        // Written as low plus half the distance so that the sum of two large indexes cannot
        // overflow int.
        const int mid = low + (high - low) / 2;
        // An empty slot reads as -1, lower than the IDs that get this far, so the search moves on
        // to its right.
        const int found = blocks[mid] ? blocks[mid]->GetID() : -1;
        if (found == id)
            return mid;
        if (found < id)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

XJFxBlock* XJFxBlockDB::FindBlock(int type, int id) const
{
    const int index = FindIndex(type, id);
    return index < 0 ? nullptr : m_blocks[type][index];
}

// Returns one more than the highest ID in use, so gaps are not refilled: IDs 1, 2 and 5 give 6. An
// empty type gives 0, which GetNextBlockID raises to 1.
int XJFxBlockDB::GetNextFreeID(int type) const
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES)
        return 0;
    int highest = -1;
    const XJFxBlockPArray& blocks = m_blocks[type];
    for (int i = 0; i < blocks.GetNumItems(); ++i)
        if (blocks[i] && blocks[i]->GetID() > highest)
            highest = blocks[i]->GetID();
    return highest + 1;
}

// Returns where a block with this ID belongs so that the array stays sorted, or -1 if the ID is
// taken or the type is out of range. AddBlock has checked the type and refused a null block before
// it calls, so there -1 means a taken ID.
int XJFxBlockDB::GetInsertPosition(int type, int id) const
{
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES)
        return -1;
    const XJFxBlockPArray& blocks = m_blocks[type];
    const int n = blocks.GetNumItems();
    if (n == 0)
        return 0;
    // Blocks arriving in ascending order are appended without a search.
    if (id > blocks[n - 1]->GetID())
        return n;
    if (id < blocks[0]->GetID())
        return 0;
    // The first position whose ID is higher.
    int low = 0;
    // The range is half open, so high starts at n. For IDs 2, 5, 9 and a new ID 6, mid 1 holds 5
    // and low becomes 2, then mid 2 holds 9 and high becomes 2: the new block goes to position 2,
    // before 9.
    int high = n;
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        const int found = blocks[mid]->GetID();
        if (found == id)
            return -1;
        if (found < id)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Inserts in ID order, or replaces the block that already has the same type and ID. The optional
// flag tells the two apart. It is cleared before the first check, so a caller can read it after a
// failure too.
bool XJFxBlockDB::AddBlock(XJFxBlock* block, bool* replaced)
{
    if (replaced)
        *replaced = false;
    if (!block)
        return false;
    const int type = block->GetBlockType();
    if (type < 0 || type >= XJFX_NUM_BLOCK_TYPES)
        return false;
    const int id = block->GetID();
    XJFxBlockPArray& blocks = m_blocks[type];
    const int position = GetInsertPosition(type, id);
    if (position < 0)
    {
        // The same ID keeps its place; the new reference is taken before the
        // old block (which may be this very one) is let go.
        const int old = FindIndex(type, id);
        // FindIndex refuses negative IDs, so a second block with the same negative ID ends here as
        // a failure and not as a replacement.
        if (old < 0)
            return false;
        if (replaced)
            *replaced = true;
        blocks.Replace(old, block);
        return true;
    }
    // Add grows the array at its end, and the new pointer is then moved into place. Adding ID 4 to
    // 1, 3, 5 first gives 1, 3, 5, 4 with last at 3 and position at 2; one shift and the final
    // store make it 1, 3, 4, 5.
    const int last = blocks.Add(block);
    // Checked before any pointer is shifted, so a failed Add leaves the order as it was.
    if (last < 0)
        return false;
    // Moving the pointers within the array leaves the references as they are.
    for (int i = last; i > position; --i)
        blocks[i] = blocks[i - 1];
    blocks[position] = block;
    return true;}

// ---------------------------------------------------------------------------
// XJFxDatabase

namespace XJFxDatabaseImpl
{
const char* const kDatabaseXml = "Database.xml";
const char* const kTOCXml = "Database-TOC.xml";

// Brings entry names with either kind of slash into one form, so that ParseArchive can compare
// them with a prefix that ends in a backslash.
XJString WithBackslashes(const XJString& name)
{
    XJString copy(name);
    copy.ReplaceChar('/', '\\');
    return copy;
}
} // namespace XJFxDatabaseImpl

// A new database has no ID, no block store and no table of contents, and writes its data files in
// binary form. Parse makes both the store and the table; Create makes just the table, and the
// block queries answer 0, null or -1 while there is no store.
XJFxDatabase::XJFxDatabase(XJFxAccess* access)
    : XJObject("XJFxDatabase"), m_iID(-1), m_pAccess(access), m_pBlockDB(nullptr), m_pTOC(nullptr),
      m_iWriteASCII(0)
{
}

// The block store and the table of contents belong to this object. The archive is borrowed: it is
// not deleted here.
XJFxDatabase::~XJFxDatabase()
{
    delete m_pBlockDB;
    delete m_pTOC;
}

int XJFxDatabase::BlockTypeFromName(const XJString& name)
{
    // The ~ operator gives the string's C text. A null string is passed on as a null pointer
    // instead of being converted.
    return XJFxBlockTypeFromName(name.IsNull() ? nullptr : ~name);
}

const char* XJFxDatabase::BlockTypeName(int type)
{
    return XJFxBlockTypeName(type);
}

// Without a folder the name stands at the top of the archive: an entry
// beginning with a bare separator would be an absolute path to whoever
// unpacks the archive.
XJString XJFxDatabase::EntryName(const XJString& fileName) const
{
    if (m_sFolder.IsEmpty())
        return fileName;
    const char separator = m_pAccess ? m_pAccess->GetPathSeparator() : '\\';
    // For a folder Database007 and the file Database.xml this gives the folder, the archive's own
    // separator and the file name. File names handed to the methods here are therefore relative to
    // the database folder.
    return m_sFolder + separator + fileName;
}

// Sets up a new, empty database in the archive: it registers the description through AddDatabase
// and starts an empty table of contents. The table is not written here; that takes a call to
// WriteTOC once the blocks are in.
bool XJFxDatabase::Create(const XJString& name, int id, const XJString& sourceName)
{
    const char* method = "XJFxDatabase::Create()";
    if (!m_pAccess)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "No archive");
    XJFxDatabaseInfo existing;
    // Done before any member is set, so a refused ID leaves this object's name, ID and folder
    // untouched.
    if (m_pAccess->GetDatabaseByID(id, &existing))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Database with ID=%d already exists", id);
    m_sName = name;
    m_sSourceName = sourceName;
    m_iID = id;
    // The ID is padded to at least three digits and is not cut when longer: 7 gives Database007
    // and 1000 gives Database1000.
    m_sFolder = XJString::Format("Database%.3d", id);

    XJFxXmlDocument document(true);
    TiXmlElement* root =
        XJXmlElement::AddChildElement(&document, "Database", id, XJ_XJFX_NAMESPACE);
    if (!root)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    XJXmlElement::SetAttributeString(root, "Name", m_sName);
    XJXmlElement::SetAttributeString(root, "Folder", m_sFolder);
    XJXmlElement::SetAttributeString(root, "SourceName", m_sSourceName);
    if (!m_pAccess->AddDatabase(&document, false))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    // Comes last because CreateTOC copies m_iID into the new table.
    return CreateTOC();
}

bool XJFxDatabase::CreateTOC()
{
    const char* method = "XJFxDatabase::CreateTOC()";
    // Any earlier table is dropped with its entries. The pointer is assigned again straight away,
    // null if the allocation fails, so it does not keep pointing at the deleted document.
    delete m_pTOC;
    m_pTOC = new (std::nothrow) XJFxXmlDocument(true);
    if (!m_pTOC)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    TiXmlElement* root =
        XJXmlElement::AddChildElement(m_pTOC, "DatabaseTOC", -1, XJ_XJFX_NAMESPACE);
    if (!root)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // ParseTOC compares this attribute with the ID from the database description and refuses a
    // table that names another database, so m_iID must be set before this runs.
    XJXmlElement::SetAttributeInt(root, "DatabaseID", m_iID);
    return true;
}

bool XJFxDatabase::ReadXml(const XJString& fileName, XJFxXmlDocument* document)
{
    // Without an archive this answers false and raises no error here; WriteXml does the same, and
    // its callers have to supply the message.
    if (!m_pAccess)
        return false;
    return m_pAccess->ReadXmlFile(EntryName(fileName), document);
}

bool XJFxDatabase::WriteXml(const XJString& fileName, XJFxXmlDocument* document, bool overwrite)
{
    if (!m_pAccess)
        return false;
    return m_pAccess->WriteXmlFile(EntryName(fileName), document, overwrite);
}

// Adds one element, named after the block type and carrying ID and file name, to the table in
// memory. ParseTOCElement reads back the same two attributes.
bool XJFxDatabase::ListInTOC(const XJString& typeName, int id, const XJString& fileName,
                             const char* method)
{
    TiXmlElement* root = m_pTOC ? m_pTOC->GetRootElement("DatabaseTOC") : nullptr;
    // A database without a table is not an error: there is nothing to list in, and the block
    // itself has already been dealt with.
    if (!root)
        return true;
    TiXmlElement* listed = XJXmlElement::AddTextElement(root, typeName, "");
    if (!listed)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    XJXmlElement::SetAttributeInt(listed, "ID", id);
    XJXmlElement::SetAttributeString(listed, "File", fileName);
    return true;
}

bool XJFxDatabase::WriteBlock(const XJString& typeName, int id, const XJString& fileName,
                              XJFxXmlDocument* document, bool overwrite)
{
    const char* method = "XJFxDatabase::WriteBlock()";
    // The file is written before it is listed, so a block whose write failed does not appear in
    // the table of contents.
    if (!WriteXml(fileName, document, overwrite))
    {
        // WriteXml fails in two ways. Without an archive there is no object to take the error
        // from, so it has to be raised here; otherwise the archive holds the cause.
        if (!m_pAccess)
            return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "No archive");
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess,
                                  "Error writing block xml file (type '%s' ID %d)", ~typeName, id);
    }
    return ListInTOC(typeName, id, fileName, method);
}

// Writes out the listing gathered so far, so it belongs after the blocks have been written or
// parsed. With no table it answers false without raising an error here.
bool XJFxDatabase::WriteTOC()
{
    const char* method = "XJFxDatabase::WriteTOC()";
    if (!m_pTOC)
        return false;
    // Overwriting is allowed so that the table can be written again after more blocks were added.
    if (!WriteXml(XJFxDatabaseImpl::kTOCXml, m_pTOC, true))
    {
        if (!m_pAccess)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                            "Cannot write Database TOC to archive");
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrFileWrite,
                                 "Cannot write Database TOC to archive");
    }
    return true;
}

bool XJFxDatabase::MakeBlockDB(const char* method)
{
    // Drops the blocks of an earlier parse. If the allocation fails, the pointer is null and the
    // queries see a database without blocks.
    delete m_pBlockDB;
    m_pBlockDB = new (std::nothrow) XJFxBlockDB;
    return m_pBlockDB || SetAllocError(XJ_ERROR_LOCATION(method));
}

// Reads an XML entry and returns its root element, or null with the error raised. The element
// lives in the caller's document, which must outlast it. The archive pointer is used unchecked, so
// callers test it first, as Parse and ParseTOC do.
TiXmlElement* XJFxDatabase::ReadRoot(const XJString& entry, XJFxXmlDocument* document,
                                     const char* rootName, const char* method,
                                     const char* unreadableText, const char* illegalText)
{
    if (!m_pAccess->ReadXmlFile(entry, document))
    {
        // The text is passed as an argument to a fixed format, so a percent sign in it would not
        // be taken as a conversion.
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", unreadableText);
        return nullptr;
    }
    TiXmlElement* root = document->GetRootElement(rootName);
    if (!root)
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC, "%s", illegalText);
    return root;
}

// Loads the description of one database and the metadata of its blocks. It can be called again on
// the same object, since the block store and the table are both rebuilt. A failure part way leaves
// the members read so far in place.
bool XJFxDatabase::Parse(const XJString& databaseXml, XJProgress* progress)
{
    const char* method = "XJFxDatabase::Parse()";
    if (!m_pAccess)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "No archive");
    XJProgress::Message(progress, "Parsing XJFx file...");
    XJFxXmlDocument document(false);
    TiXmlElement* root =
        ReadRoot(databaseXml, &document, "Database", method, "Database Xml file not found",
                 "Illegal root element in database.xml file");
    if (!root)
        return false;
    // A missing ID reads as -1 and so fails the same check below as a negative one. Name and
    // source name may be missing; ID and folder may not.
    m_iID = XJXmlElement::GetAttributeInt(root, "ID", -1);
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    m_sFolder = XJXmlElement::GetAttributeString(root, "Folder", "");
    m_sSourceName = XJXmlElement::GetAttributeString(root, "SourceName", "");
    if (m_iID < 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid Database ID %d specified", m_iID);
    // The folder goes into the entry names that follow and into the prefix ParseArchive filters
    // by. Without it, files of other databases in the archive could not be told apart.
    if (m_sFolder.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid Database Folder, is blank");

    // Both must exist before the blocks are read: AddBlockMade puts each block into the store and
    // ListInTOC lists it in the table. The members above come first because CreateTOC needs the ID
    // and EntryName the folder.
    if (!MakeBlockDB(method) || !CreateTOC())
        return false;
    const XJString toc = EntryName(XJFxDatabaseImpl::kTOCXml);
    // A table of contents, when present, decides which files are blocks. The slower scan, which
    // opens the XML files of the folder to learn their type, is for archives without one.
    if (m_pAccess->FindFile(toc) >= 0)
        return ParseTOC(toc);
    return ParseArchive();
}

bool XJFxDatabase::AddBlockMade(XJFxBlock* block, const char* typeName, int id, const char* method)
{
    // The block DB takes its own reference; this one only keeps the block
    // alive until then.
    const XJRef<XJFxBlock> held(block);
    // No flag is asked for, so a second block with the same type and ID takes the place of the
    // first without an error.
    const bool added = m_pBlockDB && m_pBlockDB->AddBlock(block, nullptr);
    if (!added)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                        "Error adding block (type '%s', ID %d)", typeName, id);
    return true;
}

// Turns one entry of the table of contents into a block: check the attributes, create the block,
// read its metadata, store it, then list it in the new table. The element's name is the block
// type.
bool XJFxDatabase::ParseTOCElement(TiXmlElement* child, const char* method)
{
    const int id = XJXmlElement::GetAttributeInt(child, "ID", -1);
    const XJString file = XJXmlElement::GetAttributeString(child, "File", "");
    const char* typeName = child->Value();
    const int type = XJFxBlockTypeFromName(typeName);
    if (file.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                        "No filename specified for block");
    if (id < 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                        "Invalid ID %d specified for block", id);
    // An unknown type is an error here because the table claims it is a block. ParseArchive, which
    // meets arbitrary XML files, skips unknown types instead.
    if (type == XJFX_BLOCK_NO_TYPE)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                        "Invalid block type '%s' specified", typeName);
    XJFxBlock* block = XJFxCreateBlock(type, this, id);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                        "Error create block (type '%s', ID %d)", typeName, id);
    // Keeps the block alive through the failure path below, which still reads the error from it,
    // and lets it go on return if the store did not take a reference.
    const XJRef<XJFxBlock> held(block);
    block->SetFileName(file);
    // The metadata is read before the block is stored, so a block that cannot be read does not
    // enter the database.
    const bool read = block->ReadMetaData();
    if (!read)
    {
        // The block's own error is taken over first and the general message is put on top, so the
        // cause is kept.
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "%s", "");
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                         "Error reading block meta data");
    }
    const bool added = AddBlockMade(block, typeName, id, method);
    // The document being parsed is local to ParseTOC. Listing the block again fills m_pTOC, so
    // that a later WriteTOC also covers blocks that were parsed and not just those newly written.
    return added && ListInTOC(typeName, id, file, method);
}

bool XJFxDatabase::ParseTOC(const XJString& tocEntry)
{
    const char* method = "XJFxDatabase::ParseTOC()";
    if (!m_pAccess)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "No archive");
    // Parse has made the store already; this serves a direct call, and a store that exists keeps
    // its blocks.
    if (!m_pBlockDB && !MakeBlockDB(method))
        return false;
    XJFxXmlDocument document(false);
    TiXmlElement* root =
        ReadRoot(tocEntry, &document, "DatabaseTOC", method, "Cannot find database TOC file",
                 "Illegal root element in database TOC file");
    if (!root)
        return false;
    // Guards against a table that belongs to another database. A missing attribute reads as -1,
    // which differs from the ID Parse accepted.
    if (XJXmlElement::GetAttributeInt(root, "DatabaseID", -1) != m_iID)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                        "Illegal database ID in TOC file");
    // The first bad entry ends the parse with an error; blocks added before it stay in the store.
    for (TiXmlElement* child = root->FirstChildElement(); child;
         child = child->NextSiblingElement())
        if (!ParseTOCElement(child, method))
            return false;
    return true;
}

// Finds the blocks without a table of contents by opening the XML files under the database folder
// and going by their first element. Files that are not blocks are passed over, but a file with a
// known block type must have a valid ID and readable metadata or the whole parse fails.
bool XJFxDatabase::ParseArchive()
{
    const char* method = "XJFxDatabase::ParseArchive()";
    if (!m_pAccess)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "No archive");
    if (!m_pBlockDB && !MakeBlockDB(method))
        return false;
    XJStringArray names;
    if (!m_pAccess->FindFiles(m_sFolder, true, &names))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    // The listing matches folders by prefix: Database100 would also list
    // Database1000. Only names inside this very folder count.
    const XJString prefix = m_sFolder + '\\';
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        const XJString name = XJFxDatabaseImpl::WithBackslashes(names[i]);
        if (!name.StartsWith(prefix))
            continue;
        const int slash = name.Find('\\', -1, false);
        const XJString file = name.Mid(slash + 1);
        const int dot = file.Find('.', -1, false);
        if (dot < 0)
            continue;
        // The piece cut off keeps its dot and is lowered, so a file ending in .XML counts as well.
        XJString extension = file.Mid(dot).ToLower();
        extension.Trim();
        if (extension != ".xml")
            continue;
        XJString lower = file.ToLower();
        lower.Trim();
        // These two describe the database itself and are no blocks. The comparison is with lowered
        // names because the case inside an archive may differ.
        if (lower == "database.xml" || lower == "database-toc.xml")
            continue;
        XJFxXmlDocument document(false);
        if (!m_pAccess->ReadXmlFile(name, &document))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
        TiXmlElement* first = document.FirstChildElement();
        if (!first)
            continue;
        const char* typeName = first->Value();
        const int type = XJFxBlockTypeFromName(typeName);
        const int id = XJXmlElement::GetAttributeInt(first, "ID", -1);
        // Tested before the ID, so a foreign XML file without an ID is skipped instead of stopping
        // the parse.
        if (type == XJFX_BLOCK_NO_TYPE)
            continue;
        if (id < 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                            "Invalid ID specified for block (type '%s', ID %d)", typeName, id);
        XJFxBlock* block = XJFxCreateBlock(type, this, id);
        if (!block)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidTOC,
                            "Error create block (type '%s', ID %d)", typeName, id);
        const XJRef<XJFxBlock> held(block);
        // Cuts the folder and its backslash, 12 characters for Database001, because EntryName puts
        // the folder back in front. Any folders below it stay part of the name.
        const XJString relative = name.Mid(prefix.GetLength());
        block->SetFileName(relative);
        if (!block->ReadMetaData())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrXJFxInvalidBlockXML,
                                     "Error reading block meta data (type '%s', ID %d)", typeName,
                                     id);
        const bool added = AddBlockMade(block, typeName, id, method);
        if (!added || !ListInTOC(typeName, id, relative, method))
            return false;
    }
    return true;
}

int XJFxDatabase::GetNumBlocks(int type) const
{
    return m_pBlockDB ? m_pBlockDB->GetNumBlocks(type) : 0;
}

XJFxBlock* XJFxDatabase::GetBlock(int type, int position) const
{
    return m_pBlockDB ? m_pBlockDB->GetBlock(type, position) : nullptr;
}

XJFxBlock* XJFxDatabase::GetBlockByID(int type, int id) const
{
    return m_pBlockDB ? m_pBlockDB->FindBlock(type, id) : nullptr;
}

int XJFxDatabase::FindBlockIndex(int type, int id) const
{
    return m_pBlockDB ? m_pBlockDB->FindIndex(type, id) : -1;
}

int XJFxDatabase::GetNextBlockID(int type) const
{
    // Block IDs handed out start at 1, though ID 0 is accepted when read: no store, an empty one,
    // or one whose highest ID is below 0 all give 1.
    const int next = m_pBlockDB ? m_pBlockDB->GetNextFreeID(type) : 1;
    return next < 1 ? 1 : next;
}

XJFxBlock* XJFxDatabase::GetGeometryBlock() const
{
    return GetBlock(XJFX_BLOCK_GEOMETRY, 0);
}

XJFxBlock* XJFxDatabase::GetStateInfoBlock() const
{
    return GetBlock(XJFX_BLOCK_STATE_INFO, 0);
}

// Returns the first block of this kind, the one with the lowest ID, and optionally how many there
// are. The count is set even when the result is null.
XJFxBlock* XJFxDatabase::GetGeometryInfoBlock(int* count) const
{
    if (count)
        *count = GetNumBlocks(XJFX_BLOCK_GEOMETRY_INFO);
    return GetBlock(XJFX_BLOCK_GEOMETRY_INFO, 0);
}

// ---------------------------------------------------------------------------
// Data files

namespace XJFxDataFilesImpl
{
// The largest finite float marks a value that is undefined.
const float kUndefined = 3.4028235e38f;
// Holds for both directions: WriteDataInt refuses longer lines, and ReadDataInt takes no more than
// this many numbers from one line.
const int kMaxIntsPerLine = 20;
// Longest line text quoted in an error; a line may be of any length.
const int kQuotedLine = 200;
// The text writer hands the archive this much at a time.
const size_t kChunk = 1 << 16;

bool IsUndefined(float v)
{
    // The limit lies below the marker so that a marker changed slightly by rounding still counts;
    // infinity counts too. A NaN compares false and is treated as an ordinary value.
    return v > 2.99e38f;
}

XJString Quoted(const char* line, size_t length)
{
    if (length > static_cast<size_t>(kQuotedLine))
        return XJString::Format("%.*s...", kQuotedLine, line);
    return XJString(line);
}

// Writes one line and returns how many values it used. Full lines are written while enough values
// remain, the rest one per line: 8 values at 3 per line give two lines of three and then two lines
// of one. A perLine below 2 gives one value per line throughout.
int FormatInts(const void* values, int index, int count, int perLine, char* line, int size)
{
    const int* v = static_cast<const int*>(values);
    if (perLine >= 2 && count - index >= perLine)
    {
        int used = 0;
        for (int k = 0; k < perLine; ++k)
            used +=
                std::snprintf(line + used, static_cast<size_t>(size - used), "%d ", v[index + k]);
        std::snprintf(line + used, static_cast<size_t>(size - used), "\n");
        return perLine;
    }
    std::snprintf(line, static_cast<size_t>(size), "%d\n", v[index]);
    return 1;
}

// The unnamed parameters are there because the formatters share one signature, which lets
// WriteText call any of them through a TextFormat.
int FormatFloats(const void* values, int index, int, int, char* line, int size)
{
    const float v = static_cast<const float*>(values)[index];
    if (IsUndefined(v))
        std::snprintf(line, static_cast<size_t>(size), "UNDEF\n");
    else
        std::snprintf(line, static_cast<size_t>(size), "%g\n", static_cast<double>(v));
    return 1;
}

// Three or six floats per item.
template <int N> int FormatGroups(const void* values, int index, int, int, char* line, int size)
{
    // Widened before the multiplication, so a large index times N is not computed in int.
    const float* v = static_cast<const float*>(values) + static_cast<size_t>(index) * N;
    for (int k = 0; k < N; ++k)
        if (IsUndefined(v[k]))
        {
            std::snprintf(line, static_cast<size_t>(size), "UNDEF\n");
            return 1;
        }
    int used = 0;
    for (int k = 0; k < N; ++k)
        used += std::snprintf(line + used, static_cast<size_t>(size - used),
                              k + 1 < N ? "%g " : "%g\n", static_cast<double>(v[k]));
    return 1;
}

int FormatBytes(const void* values, int index, int, int, char* line, int size)
{
    std::snprintf(line, static_cast<size_t>(size), "%d\n",
                  static_cast<const uint8_t*>(values)[index]);
    return 1;
}

// The lines of an entry's text, read only within its bytes: a line ends at
// a line feed or at the end; nothing after the last line feed is no line.
class Lines
{
  public:
    Lines(const uint8_t* data, unsigned int size) : m_data(data), m_size(size), m_position(0) {}
    // The next line, terminated, in the buffer; false at the end.
    bool Next(std::string& line)
    {
        if (m_position >= m_size)
            return false;
        const uint8_t* start = m_data + m_position;
        // The search is bounded by the bytes left, so the data needs no terminating zero. Text 1,
        // line feed, 2 gives two lines with or without a final line feed, while two line feeds in
        // a row give an empty line, which the parsers here reject.
        const void* feed = std::memchr(start, '\n', m_size - m_position);
        const size_t length = feed ? static_cast<size_t>(static_cast<const uint8_t*>(feed) - start)
                                   : static_cast<size_t>(m_size - m_position);
        line.assign(reinterpret_cast<const char*>(start), length);
        // Steps over the line feed only if there was one, so the position does not pass the size
        // on an unterminated last line.
        m_position += static_cast<unsigned int>(length) + (feed ? 1u : 0u);
        return true;
    }

  private:
    const uint8_t* m_data;
    unsigned int m_size;
    unsigned int m_position;
};

// One int token at p: digits with an optional sign, ended by white space
// or the end of the line; false for anything else or a value beyond int.
bool ReadIntToken(const char*& p, int* value)
{
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    if (!*p)
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    // Parsed wider than int so that a number such as 3000000000 can be recognised as out of range
    // instead of being cut.
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    // Refuses a number that runs into other text: 12.5 or 7x is no token, although strtoll would
    // accept its leading digits.
    if (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\v' && *end != '\f')
        return false;
    *value = static_cast<int>(v);
    p = end;
    return true;
}

// n floats from the start of the line; trailing text is ignored.
bool ReadFloats(const char* p, float* values, int n)
{
    for (int k = 0; k < n; ++k)
    {
        char* end = nullptr;
        // Each call continues where the previous number ended. If a number is missing, the values
        // before it have already been stored, so the array is of use only when the result is true.
        values[k] = std::strtof(p, &end);
        if (end == p)
            return false;
        p = end;
    }
    return true;
}

// Owns the bytes ReadText gets from the archive and frees them on each way out of ReadDataFile. It
// uses free, so the pointer put here must come from malloc or be null.
struct RawBuffer
{
    uint8_t* data = nullptr;
    ~RawBuffer() { std::free(data); }
};
} // namespace XJFxDataFilesImpl

XJString XJFxDatabase::GetDataFileName(const XJString& baseName) const
{
    // The current setting picks the extension: Coords becomes Coords.dat, or Coords.txt in text
    // form. The same call names the file when it is written and when AddFileInfo or AddFile
    // records it, so m_iWriteASCII must not change between the two.
    return baseName + (m_iWriteASCII ? ".txt" : ".dat");
}

// Writes an entry as text, gathering lines into larger pieces before they go to the archive. With
// a count of 0 the entry is opened and closed without content, and ReadText accepts such an empty
// entry.
bool XJFxDatabase::WriteText(const XJString& entry, const char* method, const char* openText,
                             const char* writeText, int count, TextFormat format,
                             const void* values, int perLine)
{
    if (!m_pAccess->OpenNewFile(entry))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", openText);
    std::string chunk;
    // The longest line is 20 ints of up to 11 characters, each followed by a space, plus the line
    // feed: 241 characters, well within the buffer.
    char line[512];
    for (int i = 0; i < count;)
    {
        // The formatter reports how many values it used, at least one, so the loop moves on by
        // whole lines and ends.
        i += format(values, i, count, perLine, line, static_cast<int>(sizeof(line)));
        chunk += line;
        // The second condition sends off the last, smaller piece.
        if (chunk.size() >= XJFxDataFilesImpl::kChunk || i >= count)
        {
            if (!m_pAccess->WriteNewFile(XJString(chunk.c_str())))
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", writeText);
            chunk.clear();
        }
    }
    if (!m_pAccess->CloseNewFile())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    return true;
}

// The one skeleton of the five writers: the whole array to the archive's
// typed writer in binary form, line by line in text form.
template <class Array>
bool XJFxDatabase::WriteDataFile(const XJString& baseName, Array* array, const char* method,
                                 bool (XJZipArchive::*binaryWriter)(const XJString&, Array*),
                                 const char* binaryFailText, const char* openText,
                                 const char* writeText, int count, TextFormat format, int perLine)
{
    // The writers pass a null array through with a count of 0, so this one check raises the error
    // for all of them, under the caller's method name.
    if (!m_pAccess || !array)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    const XJString entry = EntryName(GetDataFileName(baseName));
    if (m_iWriteASCII)
        return WriteText(entry, method, openText, writeText, count, format, array->GetData(),
                         perLine);
    // The typed writer is a member of XJZipArchive called on the XJFxAccess object, so one
    // skeleton serves each array type.
    if (!(m_pAccess->*binaryWriter)(entry, array))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", binaryFailText);
    return true;
}

bool XJFxDatabase::WriteDataInt(const XJString& baseName, XJIntArray* array, int valuesPerLine)
{
    const char* method = "XJFxDatabase::WriteDataInt()";
    // The cast makes a negative request a huge number, so one comparison refuses both -1 and 21.
    // The values 0 and 1 pass and mean one number per line.
    if (static_cast<unsigned int>(valuesPerLine) > XJFxDataFilesImpl::kMaxIntsPerLine)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Max number of items per line is 20, %d were requested", valuesPerLine);
    // The arguments are evaluated before WriteDataFile can test for null, so the count has to
    // guard against a null array itself.
    return WriteDataFile(baseName, array, method, &XJZipArchive::WriteDataInt,
                         "Could not write new file for binary int data.",
                         "Could not open new file for ASCII int data.",
                         "Could not write new file for ASCII int data.",
                         array ? array->GetNumItems() : 0, XJFxDataFilesImpl::FormatInts,
                         valuesPerLine);
}

bool XJFxDatabase::WriteDataFloat(const XJString& baseName, XJFloatArray* array)
{
    return WriteDataFile(baseName, array, "XJFxDatabase::WriteDataFloat()",
                         &XJZipArchive::WriteDataFloat, "Error writing binary float data",
                         "Could not open new file for ASCII float data.",
                         "Error writing ASCII float value", array ? array->GetNumItems() : 0,
                         XJFxDataFilesImpl::FormatFloats, 0);
}

bool XJFxDatabase::WriteDataVector(const XJString& baseName, XJVectorArray* array)
{
    return WriteDataFile(baseName, array, "XJFxDatabase::WriteDataVector()",
                         &XJZipArchive::WriteDataVector, "Error writing binary vector data",
                         "Could not open new file for ASCII vector data.",
                         "Error writing ASCII vector value", array ? array->GetNumItems() : 0,
                         XJFxDataFilesImpl::FormatGroups<3>, 0);
}

bool XJFxDatabase::WriteDataTensor(const XJString& baseName, XJFloatArray* array)
{
    const char* method = "XJFxDatabase::WriteDataTensor()";
    // A partial tensor would be written in one form and lost in the other.
    if (array && array->GetNumItems() % 6 != 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Tensor data of %d floats is not a multiple of six", array->GetNumItems());
    // In binary form the tensors are a plain run of floats. The text form counts items, one line
    // for six floats, so 12 floats become two lines.
    return WriteDataFile(
        baseName, array, method, &XJZipArchive::WriteDataFloat, "Error writing binary tensor data",
        "Could not open new file for ASCII tensor data.", "Error writing ASCII tensor value",
        array ? array->GetNumItems() / 6 : 0, XJFxDataFilesImpl::FormatGroups<6>, 0);
}

bool XJFxDatabase::WriteData(const XJString& baseName, XJUbyteArray* array)
{
    return WriteDataFile(baseName, array, "XJFxDatabase::WriteData()", &XJZipArchive::WriteData,
                         "Error writing binary unsigned byte data",
                         "Could not open new file for ASCII unsigned byte data.",
                         "Error writing ASCII unsigned byte value",
                         array ? array->GetNumItems() : 0, XJFxDataFilesImpl::FormatBytes, 0);
}

// Must come before the count is cast to an unsigned type, where -1 would turn into a very large
// number. GetFileInfo gives -1 when the count is missing, and that case is caught here.
bool XJFxDatabase::CheckExpected(const XJString& entry, const char* method, int expected)
{
    if (expected < 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid number of items (%d) specified for '%s'", expected, ~entry);
    return true;
}

// Compares items of the file, not array elements: for tensors the callers divide by six first.
bool XJFxDatabase::CheckCount(const XJString& entry, const char* method, int expected, int found)
{
    if (found != expected)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Number of specified items (%d) does not match number of items (%d) in "
                        "'%s'",
                        expected, found, ~entry);
    return true;
}

// Compares the count in the XML with the entry's size. A vector takes 12 bytes, so an entry of 120
// bytes must be announced as 10 items.
bool XJFxDatabase::CheckBinaryCount(const XJString& entry, const char* method, int expected,
                                    int itemSize)
{
    if (!CheckExpected(entry, method, expected))
        return false;
    // The count comes from the file: it must match the entry's size before
    // anything is allocated for it. A missing entry is left to the reader.
    const int index = m_pAccess->FindFile(entry);
    uint64_t compressed = 0;
    uint64_t size = 0;
    if (index < 0 || !m_pAccess->GetEntrySizes(index, &compressed, &size))
        return true;
    // Rounds down, so a few bytes after the last whole item do not change the count.
    const uint64_t items = size / static_cast<uint64_t>(itemSize);
    // Compared in 64 bits. A count too large for int is reduced to INT_MAX just for the message;
    // when expected is itself INT_MAX, the reduced number would compare equal.
    if (items != static_cast<uint64_t>(expected))
        return CheckCount(entry, method, expected,
                          items > static_cast<uint64_t>(INT_MAX) ? INT_MAX
                                                                 : static_cast<int>(items));
    return true;
}

// Fetches the text of an entry into a buffer the caller must free. True with a null buffer and
// size 0 means an empty entry; whether that fits the expected count is left to the final
// CheckCount in ReadDataFile.
bool XJFxDatabase::ReadText(const XJString& entry, const char* method, const char* failText,
                            int expected, uint8_t** data, unsigned int* size)
{
    *data = nullptr;
    *size = 0;
    if (!CheckExpected(entry, method, expected))
        return false;
    // A missing entry is not reported at this point: it skips the size checks and fails in
    // ReadDataRaw, which supplies the error.
    const int index = m_pAccess->FindFile(entry);
    uint64_t compressed = 0;
    uint64_t declared = 0;
    if (index >= 0 && m_pAccess->GetEntrySizes(index, &compressed, &declared))
    {
        // An empty array is written as an empty entry.
        if (declared == 0)
            return true;
        // Every item takes at least one byte of text.
        if (static_cast<uint64_t>(expected) > declared)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                            "Number of specified items (%d) exceeds the %llu bytes of '%s'",
                            expected, static_cast<unsigned long long>(declared), ~entry);
    }
    *data = m_pAccess->ReadDataRaw(entry, size);
    if (!*data)
    {
        // No buffer, no size and no error for an entry that exists means it is empty, which is a
        // valid result. Anything else without a buffer is a failed read.
        if (index >= 0 && *size == 0 && !m_pAccess->HasError())
            return true;
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", failText);
    }
    // The check above used the size the archive declares; this one uses the bytes actually
    // delivered. Both bound the count before ReadDataFile reserves memory for it.
    if (static_cast<unsigned int>(expected) > *size)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Number of specified items (%d) exceeds the %u bytes of '%s'", expected,
                        *size, ~entry);
    return true;
}

namespace XJFxDataFilesImpl
{
// Reading goes by the extension and not by m_iWriteASCII, so a database can be read whichever form
// it was written in.
bool IsText(const XJString& entry)
{
    const int dot = entry.Find('.', -1, false);
    return dot >= 0 && entry.Mid(dot).ToUpper() == ".TXT";
}

// Room for the expected items; the array starts empty.
template <class Array> bool Reserve(Array* array, int n)
{
    // With nothing expected the array is emptied, so values from an earlier use do not count as
    // read.
    if (n <= 0)
    {
        array->Free();
        return true;
    }
    return array->SetSize(n);
}
} // namespace XJFxDataFilesImpl

// The one skeleton of the five readers: the form by the extension; binary
// through the archive's typed reader after the count is checked against
// the entry's size; text line by line through the kind's parser, which
// appends to the array or raises its error and answers false. perItem is
// the number of array items that make one item of the file (six for
// tensors).
template <class Array, class ParseLine>
bool XJFxDatabase::ReadDataFile(const XJString& fileName, Array* array, int expected,
                                const char* method, int itemSize, int perItem,
                                bool (XJZipArchive::*binaryReader)(const XJString&, Array*),
                                const char* binaryFailText, const char* textFailText,
                                ParseLine parseLine)
{
    if (!m_pAccess || !array)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    const XJString entry = EntryName(fileName);
    // Six floats per tensor must still fit the array's int count.
    if (expected > INT_MAX / perItem)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid number of items (%d) specified for '%s'", expected, ~entry);
    if (!XJFxDataFilesImpl::IsText(entry))
    {
        if (!CheckBinaryCount(entry, method, expected, itemSize))
            return false;
        if (!(m_pAccess->*binaryReader)(entry, array))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", binaryFailText);
        // The reader fills the array with single numbers. For tensors, 13 floats make 2 items, and
        // the array is cut to 12 so that it holds whole tensors.
        const int items = array->GetNumItems() / perItem;
        // Numbers past the last whole item are no item.
        if (array->GetNumItems() != items * perItem && !array->Resize(items * perItem, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        return CheckCount(entry, method, expected, items);
    }
    XJFxDataFilesImpl::RawBuffer raw;
    unsigned int size = 0;
    if (!ReadText(entry, method, textFailText, expected, &raw.data, &size))
        return false;
    // The product cannot overflow after the check at the top, and ReadText has already held the
    // count against the size of the text.
    if (!XJFxDataFilesImpl::Reserve(array, expected * perItem))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    XJFxDataFilesImpl::Lines lines(raw.data, size);
    std::string line;
    while (lines.Next(line))
        if (!parseLine(line, entry))
            return false;
    // The lines decide how many items there are; too few or too many fail here, after the array
    // has been filled.
    return CheckCount(entry, method, expected, array->GetNumItems() / perItem);
}

bool XJFxDatabase::ReadDataInt(const XJString& fileName, XJIntArray* array, int expected)
{
    const char* method = "XJFxDatabase::ReadDataInt()";
    return ReadDataFile(fileName, array, expected, method, 4, 1, &XJZipArchive::ReadIntData,
                        "Could not read binary int data", "Could not read ASCII int data",
                        [&](const std::string& line, const XJString& entry)
                        {
                            const char* p = line.c_str();
                            int read = 0;
                            int value = 0;
                            // Stops at the first thing that is no int, at the end of the line or
                            // after 20 numbers. What follows on the line is not reported here;
                            // numbers lost that way show up as a shortfall in the final count.
                            while (read < XJFxDataFilesImpl::kMaxIntsPerLine &&
                                   XJFxDataFilesImpl::ReadIntToken(p, &value))
                            {
                                if (!array->Add(value))
                                    return SetAllocError(XJ_ERROR_LOCATION(method));
                                ++read;
                            }
                            // A line must give at least one number, so an empty line or plain text
                            // is an error.
                            if (read == 0)
                                return SetError(
                                    XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                    "Could not read integer values '%s' from file '%s'",
                                    ~XJFxDataFilesImpl::Quoted(line.c_str(), line.size()), ~entry);
                            return true;
                        });
}

// Float, vector and tensor lines: "U" first is an undefined item, else n
// floats from the start of the line; perItem array items make one item.
template <class Array, class Store>
bool XJFxDatabase::ReadFloatLines(const XJString& fileName, Array* array, int expected,
                                  const char* method, int itemSize, int perItem, int n,
                                  bool (XJZipArchive::*binaryReader)(const XJString&, Array*),
                                  const char* binaryFailText, const char* textFailText,
                                  const char* lineFailText, Store store)
{
    return ReadDataFile(
        fileName, array, expected, method, itemSize, perItem, binaryReader, binaryFailText,
        textFailText,
        [&](const std::string& line, const XJString& entry)
        {
            float v[6];
            for (float& f : v)
                f = XJFxDataFilesImpl::kUndefined;
            // An empty line has a zero as its first character, so it goes to ReadFloats and fails
            // there. For a line starting with U the numbers are not read and the markers set above
            // remain.
            if (line[0] != 'U' && !XJFxDataFilesImpl::ReadFloats(line.c_str(), v, n))
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData, lineFailText,
                                ~entry, ~XJFxDataFilesImpl::Quoted(line.c_str(), line.size()));
            return store(v) || SetAllocError(XJ_ERROR_LOCATION(method));
        });
}

bool XJFxDatabase::ReadDataFloat(const XJString& fileName, XJFloatArray* array, int expected)
{
    // The three numbers are the bytes per item in binary form, the array elements per item and the
    // floats per text line. They must agree with each other and with the typed reader: 4, 1, 1
    // here, 12, 1, 3 for vectors and 24, 6, 6 for tensors.
    return ReadFloatLines(fileName, array, expected, "XJFxDatabase::ReadDataFloat()", 4, 1, 1,
                          &XJZipArchive::ReadFloatData, "Could not read binary float data",
                          "Could not read ASCII float data",
                          "Could not read one float value in file '%s' (text: %s ...)",
                          [array](const float* v)
                          { return array->SetGrow(array->GetNumItems(), v[0]); });
}

bool XJFxDatabase::ReadDataVector(const XJString& fileName, XJVectorArray* array, int expected)
{
    return ReadFloatLines(
        fileName, array, expected, "XJFxDatabase::ReadDataVector()", 12, 1, 3,
        &XJZipArchive::ReadVector, "Could not read binary vector data",
        "Could not read ASCII vector data",
        "Could not read three float values in file '%s' (text: %s ...)",
        [array](const float* v)
        { return array->SetGrow(array->GetNumItems(), XJVector(v[0], v[1], v[2])); });
}

bool XJFxDatabase::ReadDataTensor(const XJString& fileName, XJFloatArray* array, int expected)
{
    return ReadFloatLines(fileName, array, expected, "XJFxDatabase::ReadDataTensor()", 24, 6, 6,
                          &XJZipArchive::ReadFloatData, "Could not read binary tensor data", "",
                          "Could not read six float values in file '%s' (text: %s ...)",
                          [array](const float* v)
                          {
                              // A tensor is stored as six consecutive floats, which is why its
                              // item counts are divided by six elsewhere.
                              for (int k = 0; k < 6; ++k)
                                  if (!array->SetGrow(array->GetNumItems(), v[k]))
                                      return false;
                              return true;
                          });
}

bool XJFxDatabase::ReadData(const XJString& fileName, XJUbyteArray* array, int expected)
{
    const char* method = "XJFxDatabase::ReadData()";
    return ReadDataFile(
        fileName, array, expected, method, 1, 1, &XJZipArchive::ReadData,
        "Could not read binary unsigned byte data", "Could not read ASCII unsigned byte data",
        [&](const std::string& line, const XJString& entry)
        {
            const char* p = line.c_str();
            char* end = nullptr;
            // Read in a wide type so that a number outside 0 to 255 is seen as such before the
            // cast to a byte could wrap it. Text after the number is ignored.
            long long value = std::strtoll(p, &end, 10);
            if (end == p)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Could not read unsigned byte value in file '%s' (text: %s ...)",
                                ~entry, ~XJFxDataFilesImpl::Quoted(line.c_str(), line.size()));
            if (value < 0 || value > 255)
            {
                // The message prints an int, so the value is limited to that range first:
                // 5000000000 is reported as 2147483647.
                if (value < INT_MIN)
                    value = INT_MIN;
                if (value > INT_MAX)
                    value = INT_MAX;
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Found value %d (index %d) outside unsigned byte range.",
                                static_cast<int>(value), array->GetNumItems());
            }
            return array->Add(static_cast<uint8_t>(value)) ||
                   SetAllocError(XJ_ERROR_LOCATION(method));
        });
}

// Records a data file in the XML so that GetFileInfo can find it again. The count is in items as
// the ReadData methods expect them, so for tensors it is the number of tensors and not of floats.
bool XJFxDatabase::AddFileInfo(TiXmlElement* parent, const XJString& elementName,
                               const XJString& baseName, int count)
{
    if (!parent)
        return false;
    TiXmlElement* e = XJXmlElement::AddTextElement(parent, elementName, "");
    if (!e)
        return SetAllocError(XJ_ERROR_LOCATION("XJFxDatabase::AddFileInfo()"));
    XJXmlElement::SetAttributeString(e, "Filename", GetDataFileName(baseName));
    XJXmlElement::SetAttributeInt(e, "NumItems", count);
    return true;
}

bool XJFxDatabase::AddFile(TiXmlElement* parent, const XJString& baseName, int count,
                           const XJString& idBaseName)
{
    if (!parent)
        return false;
    TiXmlElement* e = XJXmlElement::AddTextElement(parent, "File", "");
    if (!e)
        return SetAllocError(XJ_ERROR_LOCATION("XJFxDatabase::AddFile()"));
    XJXmlElement::SetAttributeString(e, "Filename", GetDataFileName(baseName));
    XJXmlElement::SetAttributeInt(e, "NumItems", count);
    // The attribute is left out when there is no ID file; GetFile then returns an empty name for
    // it.
    if (!idBaseName.IsBlank())
        XJXmlElement::SetAttributeString(e, "IDs", GetDataFileName(idBaseName));
    return true;
}

// Finds the first child with the given name and hands back its file name and count; either output
// may be null. The result is false if the element is missing or its file name is blank, and in the
// second case the outputs have been set all the same.
bool XJFxDatabase::GetFileInfo(const TiXmlElement* parent, const XJString& elementName,
                               XJString* fileName, int* count)
{
    const TiXmlElement* e = XJXmlElement::FirstChildElement(parent, elementName);
    if (!e)
        return false;
    const char* name = e->Attribute("Filename");
    XJString file(name ? name : "");
    if (fileName)
        *fileName = file;
    // A missing count becomes -1, which the ReadData methods refuse as invalid instead of taking
    // it for an empty array.
    if (count)
        *count = XJXmlElement::GetAttributeInt(e, "NumItems", -1);
    return !file.IsBlank();
}

bool XJFxDatabase::GetFile(const TiXmlElement* parent, XJString* fileName, int* count,
                           XJString* idFileName)
{
    const TiXmlElement* e = XJXmlElement::FirstChildElement(parent, "File");
    if (!e)
        return false;
    // Set before the file name is checked, so it is filled in even if the call then answers false
    // for a blank name. Without a File element it is left untouched.
    if (idFileName)
    {
        const char* ids = e->Attribute("IDs");
        *idFileName = ids ? ids : "";
    }
    return GetFileInfo(parent, "File", fileName, count);
}
