/*
 * Serves one XJFx archive to the rest of the API: opening reads the archive through m_pAccess and
 * parses one database into m_pDatabase, and later calls turn that database's blocks into metadata,
 * FEM parts and precomputed display items. GetMetaData is expected before GetGeometryIDOfState,
 * GetDerivedResultEntry and FindRootResultInfo give useful answers, since it fills the ID tables
 * and the derived-result map they read. Blocks are read on demand, and GetGeometry unloads mesh
 * data again once parts own it. Failures are recorded on this object, mostly copied from the
 * access or block that met them, and reported as false, null or -1.
 */
#include "XJOXJFxInterface.h"

#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataQuery.h"
#include "XJODisplayGeometry.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"
#include "XJOZipLayer.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace XJFxInterfaceImpl
{
// Frees a fresh reference-counted object that no holder took.
template <class T> void DropUnowned(T* object)
{
    (void)XJRef<T>(object);
}

// Holds a fresh object nobody took yet: dropped on the way out unless taken,
// and taken with no reference counted, as callers of part builders expect.
template <class T> class Unowned
{
  public:
    explicit Unowned(T* object) : m_pObject(object) {}
    // An early return in a part builder ends here with the pointer still set, so the unfinished
    // part is freed. After Take the pointer is null and nothing happens.
    ~Unowned()
    {
        if (m_pObject)
            DropUnowned(m_pObject);
    }
    // Two copies would each drop the same object on the way out, so copying is ruled out.
    Unowned(const Unowned&) = delete;
    Unowned& operator=(const Unowned&) = delete;
    T* operator->() const { return m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    // Hands the raw pointer over and forgets it. The caller must store the object in a holder or
    // drop it, because nothing here will free it any more.
    T* Take()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        return object;
    }

  private:
    T* m_pObject;
};

// Looks for the letters anywhere in the text, in upper or lower case: "Time 0.5" matches at
// position 0, "Runtime" matches too, and "Step 3" gives -1 and so false. GetMetaData uses it to
// choose between time and step headings.
bool ContainsTimeWord(const XJString& text)
{
    return text.ToUpper().Find("TIME") >= 0;
}

// Marks the nodes the references use, numbers them in node order and
// rewrites the references to the new numbers. On a reference that names
// no node, bad holds it and the answer is false; map stays empty when
// memory ran out.
bool CompactNodeReferences(int* refs, int numRefs, XJFxNodeBlock& nodes, bool byID, XJIntArray& map,
                           int* bad, int* used)
{
    const int numNodes = nodes.GetCoordinates()->GetNumItems();
    // The map gets one entry per node of the block, not per reference. Freeing it on failure
    // leaves it with no items, and that is how MakePartNodes tells lack of memory from a bad
    // reference.
    if (!map.SetSize(numNodes, -1, true))
    {
        map.Free();
        return false;
    }
    map.Fill(-1);
    int* marks = map.GetData();
    for (int k = 0; k < numRefs; ++k)
    {
        // Node IDs are translated to block positions here; without IDs the reference is already a
        // position. Either way the range check comes before marks is indexed, so a negative or too
        // large value from the file never reaches the array.
        const int index = byID ? nodes.GetNodeIndex(refs[k]) : refs[k];
        if (index < 0 || index >= numNodes)
        {
            *bad = refs[k];
            return false;
        }
        // The position replaces the ID at once, so after this loop the references are positions in
        // both modes and the renumbering below needs no case for IDs. A reference that fails later
        // leaves the earlier ones already rewritten, so the caller has to discard the list.
        if (byID)
            refs[k] = index;
        marks[index] = 1;
    }
    // Turns marks into new numbers in ascending node order. With 5 nodes and references 4, 1, 4
    // the marks sit at 1 and 4, the map becomes -1, 0, -1, -1, 1, the references become 1, 0, 1
    // and used is 2. Unused nodes keep -1, which MakeCompactNodes takes as the sign to skip them.
    int next = 0;
    for (int j = 0; j < numNodes; ++j)
        if (marks[j] > 0)
            marks[j] = next++;
    // Every node used: the numbers stay as they are (millions of
    // references not rewritten).
    if (next != numNodes)
        for (int k = 0; k < numRefs; ++k)
            refs[k] = marks[refs[k]];
    *used = next;
    return true;
}

// Every node of the block is used, so the part's nodes are the block's
// own in block order: its arrays move over instead of being copied (a
// million nodes are 12 MB of fresh pages to fill). The block is left
// unloaded, so a later part over the same block reads it again.
bool TakeWholeBlock(XJFxNodeBlock& block, XJNodes* nodes, int used)
{
    // The block's buffers can move only if the block really owns them, if coordinates and IDs both
    // hold exactly the used count, and if the new nodes were created with IDs just when the block
    // has some. Any other case answers false before the block is touched, so the caller can still
    // copy from it.
    XJVectorArray* coordinates = block.GetCoordinates();
    XJIntArray* blockIDs = block.GetNodeIDs();
    XJIntArray* sources = nodes->GetSourceIndexArray();
    if (coordinates->IsBorrowed() || coordinates->GetNumItems() != used ||
        (blockIDs && (blockIDs->IsBorrowed() || blockIDs->GetNumItems() != used)) ||
        (blockIDs != nullptr) != nodes->HasIDs() || !sources)
        return false;
    // The one allocation comes before any buffer is detached. If it fails the block is still
    // complete and the copying path remains open.
    if (!sources->SetSize(used, -1, true))
        return false;
    int* s = sources->GetData();
    // A fresh buffer of millions of entries: large pages spare a trap per
    // 4 KB on the first touch.
    XJZipPreferLargePages(s, static_cast<size_t>(used) * sizeof(int));
    // With every node used, new number and block position are the same, so the source index of
    // node j is j.
    for (int j = 0; j < used; ++j)
        s[j] = j;
    XJVectorArray* out = nodes->GetCoordinateArray();
    // Detach gives up the buffer and Attach takes it over, so exactly one array owns it
    // throughout. From here on the block's coordinates must not be read until it has been loaded
    // again.
    out->Attach(coordinates->Detach(), used);
    if (blockIDs)
        nodes->GetIDArray()->Attach(blockIDs->Detach(), used);
    block.FreeData();
    return true;
}

// The used nodes of the block in block order, with their IDs (when the
// block has some) and their positions in the block as source indices.
XJNodes* MakeCompactNodes(XJFxNodeBlock& block, const XJIntArray& map, int used)
{
    const bool withIDs = block.HasNodeIDs();
    XJNodes* nodes = XJNodes::Create(withIDs, true);
    if (!nodes)
        return nullptr;
    // The count of used nodes equals the map's length only when no entry is -1. If moving the
    // arrays is not possible the method goes on to copy, with the same outcome for the caller.
    if (used > 0 && used == map.GetNumItems() && TakeWholeBlock(block, nodes, used))
        return nodes;
    // Resize is skipped for zero used nodes. That is a valid outcome: each map entry is then -1,
    // the loop below writes nothing and an empty node set is returned.
    if (used > 0 && !nodes->Resize(used))
    {
        DropUnowned(nodes);
        return nullptr;
    }
    XJVector* out = nodes->GetCoordinates();
    XJIntArray* ids = nodes->GetIDArray();
    XJIntArray* sources = nodes->GetSourceIndexArray();
    const XJVector* in = block.GetCoordinates()->GetData();
    const int* blockIDs = withIDs ? block.GetNodeIDs()->GetData() : nullptr;
    for (int j = 0; j < map.GetNumItems(); ++j)
    {
        // The map gives the new number for block position j. Since numbers were handed out in
        // ascending order, the used nodes keep the block's order, and the source array records j
        // so that per-node data of the block can be found again for the compact node.
        const int l = map[j];
        if (l < 0)
            continue;
        out[l] = in[j];
        if (ids && blockIDs)
            (*ids)[l] = blockIDs[j];
        if (sources)
            (*sources)[l] = j;
    }
    return nodes;
}
} // namespace XJFxInterfaceImpl

// ---------------------------------------------------------------------------
// Object, opening and databases

XJDataXJFxInterface::XJDataXJFxInterface(XJCorvexAPIInstance* instance)
    : XJDataInterface(2, instance), m_pAccess(new (std::nothrow) XJFxAccess), m_pDatabase(nullptr),
      m_iPartBlockGeometryID(-1), m_iModelID(1), m_bSignatureVerified(false)
{
    SetClassName("XJDataXJFxInterface");
}

XJDataXJFxInterface::~XJDataXJFxInterface()
{
    // The database object was built on m_pAccess and refers to it, so it goes first, while the
    // access still exists.
    delete m_pDatabase;
    if (m_pAccess)
        m_pAccess->Close();
    delete m_pAccess;
    // The memory file goes after the archive that reads from it.
}

XJDataInterfaceInfo XJDataXJFxInterface::GetInterfaceInfo() const
{
    return XJDataInterfaceInfo("XJFx", "XJFx (XJF 2.x) File", "*.xjfx");
}

// Only the first name is judged; an empty list is not a known type. Open relies on this check
// after it has cut an ID suffix off the name.
bool XJDataXJFxInterface::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    return fileNames.GetNumItems() > 0 && XJFxAccess::IsXJFxFile(fileNames[0]);
}

// The constructor allocates the access without throwing, so an object can exist without one. Such
// a copy is deleted and null returned, which means a non-null result always has an access. The
// copy takes over settings through CopySettings and has no database parsed by this method.
XJDataInterface* XJDataXJFxInterface::CreateInstance(XJCorvexAPIInstance* instance)
{
    XJDataXJFxInterface* copy = new (std::nothrow) XJDataXJFxInterface(instance);
    if (copy && !copy->m_pAccess)
    {
        delete copy;
        return nullptr;
    }
    if (copy)
        copy->CopySettings(*this);
    return copy;
}

// Gives -1 while no database is parsed, so the error texts can print an ID without checking for a
// database first.
int XJDataXJFxInterface::DatabaseID() const
{
    return m_pDatabase ? m_pDatabase->GetDatabaseID() : -1;
}

// Drops the ID tables that belong to one database, among them the state and geometry IDs that
// GetGeometryInfo fills and GetGeometryIDOfState reads. The case-to-frame-set mapping is left
// alone, and the derived-result map is cleared by SetActiveDatabase and GetResultInfo themselves.
void XJDataXJFxInterface::ResetTables()
{
    m_aiStateIDs.Free();
    m_aiGeometryIDs.Free();
    m_aiPartBlockIDs.Free();
    m_aiPartNodeBlockIDs.Free();
    m_iPartBlockGeometryID = -1;
}

// Common exit of the opening methods. It returns false so that callers can return its result
// directly, and it is called after the error has been recorded, since the access that supplies the
// error text is closed here.
bool XJDataXJFxInterface::FailOpen()
{
    // Nothing of a failed opening stays behind: no database object over an
    // unparsed file, no open archive, no open flag.
    delete m_pDatabase;
    m_pDatabase = nullptr;
    m_bSignatureVerified = false;
    if (m_pAccess)
        m_pAccess->Close();
    ResetTables();
    XJDataInterface::Close();
    return false;
}

// Replaces m_pDatabase by a new object and parses the XML file named in info. When parsing fails
// the half-filled object stays in m_pDatabase, because the error text is taken from it; the caller
// must then delete it, as FailOpen and SetActiveDatabase do. The flag withID only chooses the
// message.
bool XJDataXJFxInterface::ParseNewDatabase(const XJFxDatabaseInfo& info, XJProgress* progress,
                                           const char* method, bool withID)
{
    delete m_pDatabase;
    m_pDatabase = new (std::nothrow) XJFxDatabase(m_pAccess);
    if (!m_pDatabase)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (m_pDatabase->Parse(info.XmlFile, progress))
        return true;
    if (withID)
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                  "Error parsing database (DB ID %d)", info.ID);
    return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "Error parsing database");
}

bool XJDataXJFxInterface::Open(const XJStringArray& fileNames, XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::Open";
    if (fileNames.GetNumItems() != 1)
        return SetError(XJ_ERROR_LOCATION(method), kErrFile, "Only one file supported, %d supplied",
                        fileNames.GetNumItems());
    const XJString name = fileNames[0];
    XJString fileName = name;
    int requested = -1;
    const int bar = name.Find('|');
    if (bar >= 0)
    {
        // Blanks around the file name are trimmed only when a bar is present; a plain name is used
        // exactly as given.
        fileName = name.Left(bar).Trimmed();
        requested = name.Mid(bar + 1).ToInt(0);
    }
    XJStringArray only;
    only.Add(fileName);
    if (!IsKnownDatabaseType(only))
        return SetError(XJ_ERROR_LOCATION(method), kErrUnsupportedFileFormat,
                        "'%s' is not a .xjfx file", ~fileName);
    if (!m_pAccess)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    XJProgress::Message(progress, "Opening XJFx file...");
    m_pAccess->Close();
    if (!m_pAccess->Open(fileName, 1))
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "Error opening XJFx file");
        return FailOpen();
    }
    // A memory file held from an earlier opening is let go only now, when the access has closed it
    // and reads from disk instead.
    m_pMemFile.Reset();
    return OpenActive(requested, progress, method);
}

// Opens an archive held in memory. A negative databaseID selects the first database. A null memory
// file is refused only after the current archive was closed, so this failure ends in the same
// clean-out by FailOpen as the others.
bool XJDataXJFxInterface::Open(XJZipMemFile* memFile, int databaseID, XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::Open";
    if (!m_pAccess)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    XJProgress::Message(progress, "Opening XJFx file...");
    m_pAccess->Close();
    if (!memFile || !m_pAccess->Open(memFile, 1))
    {
        if (memFile)
            SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "Error opening XJFx file");
        else
            SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "No memory file");
        return FailOpen();
    }
    // The memory file is stored only after everything succeeded. On each failing path this method
    // has not put it into m_pMemFile, so it stays with the caller.
    if (!OpenActive(databaseID, progress, method))
        return false;
    // When the file passed in is the one already held, the holder is left as it is. Otherwise the
    // earlier memory file is replaced, which is possible because the access was closed on it
    // above.
    if (memFile != m_pMemFile.Get())
        m_pMemFile.Reset(memFile);
    return true;
}

// Shared second half of both Open methods, run with the archive open: set the password, count the
// databases, check the signature, pick the database, parse it and mark the interface as opened.
// Each failure goes through FailOpen, so callers need no clean-up of their own.
bool XJDataXJFxInterface::OpenActive(int requested, XJProgress* progress, const char* method)
{
    // The password has to be in place before the first read of the database list, which may be
    // encrypted. A blank one is not passed on at all.
    if (!m_sPassword.IsBlank() && !m_pAccess->SetPassword(m_sPassword))
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess);
        return FailOpen();
    }
    const int count = m_pAccess->GetNumDatabases();
    // Zero and a negative count are told apart: zero is followed by the question whether the main
    // document can be read, which separates an empty file from a password that does not fit, while
    // a negative count is reported as missing data straight away.
    if (count == 0)
    {
        // A main document that reads but lists no database is no question of
        // the password.
        if (m_pAccess->CanReadMainDocument())
            SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFxMissingData,
                              "No databases found in file");
        else
            SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrGeneral,
                              "The password set for the password protected file is incorrect");
        return FailOpen();
    }
    if (count < 0)
    {
        SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFxMissingData,
                          "No databases found in file");
        return FailOpen();
    }
    // A stored signature that does not match is told, not refused: another
    // writer signs with its own text, which never verifies here, though its
    // data are whole. Only a match makes the file details say "Signed".
    m_bSignatureVerified = false;
    bool mismatch = false;
    XJString signature;
    // A file without a signature, or with a blank one, is neither verified nor a mismatch, so it
    // opens without a warning.
    if (m_pAccess->GetDigitalSignature(&signature) && !signature.IsBlank())
    {
        m_bSignatureVerified = m_pAccess->VerifyDigitalSignature();
        mismatch = !m_bSignatureVerified;
    }
    // The signature checks may leave an error on the access. It is cleared so that a later failure
    // does not name it as its cause.
    m_pAccess->ClearError();
    XJFxDatabaseInfo info;
    // An ID of 0 or more must exist in the file; there is no falling back to the first database
    // when it does not.
    const bool found = requested >= 0 ? m_pAccess->GetDatabaseByID(requested, &info)
                                      : m_pAccess->GetDatabase(0, &info);
    if (!found)
    {
        SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFxInvalidBlockXML);
        return FailOpen();
    }
    // The tables hold IDs of the database that was active before and would give wrong answers for
    // the new one, so they go before parsing starts.
    ResetTables();
    if (!ParseNewDatabase(info, progress, method, false))
        return FailOpen();
    // The warning waits until parsing has succeeded, so a file that fails to open reports its
    // error alone. It goes to the info handler and does not change the result.
    if (mismatch)
    {
        XJCorvexAPIInstance* instance = GetAPIInstance();
        XJInfoHandler::WarningText(instance ? instance->GetInfoHandler() : nullptr,
                                   "Digital signature does not match the file contents");
    }
    XJProgress::Message(progress, "XJFx file opened");
    return SetOpened();
}

// Closes the archive and drops the ID tables, but keeps the parsed m_pDatabase until the next
// parse, FailOpen or the destructor removes it. A non-null database is therefore no proof of an
// open interface, which is why GetGeometry asks IsOpen as well.
bool XJDataXJFxInterface::Close()
{
    if (m_pAccess)
        m_pAccess->Close();
    ResetTables();
    return XJDataInterface::Close();
}

// Opens the archive again after CloseFile without parsing anything, so the database, tables and
// open state are as before. With the archive already open it does nothing and succeeds.
bool XJDataXJFxInterface::OpenFile()
{
    const char* method = "XJDataXJFxInterface::OpenFile";
    if (!m_pAccess)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!m_pAccess->IsClosed())
        return true;
    if (!m_pAccess->Reopen())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess);
    // The password is set again after reopening, before anything is read, in the same way as at
    // the first opening.
    if (!m_sPassword.IsBlank() && !m_pAccess->SetPassword(m_sPassword))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess);
    return true;
}

// Lets go of the archive while the parsed database stays, as the counterpart of OpenFile. An
// archive that is already closed counts as success.
bool XJDataXJFxInterface::CloseFile()
{
    const char* method = "XJDataXJFxInterface::CloseFile";
    if (!m_pAccess)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (m_pAccess->IsClosed() || m_pAccess->Close())
        return true;
    return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess);
}

// Runs a full Close and Open, so the database is parsed afresh. The name goes in without an ID
// suffix, so the first database becomes active whichever one was active before. The name is copied
// ahead of Close so that closing cannot affect it.
bool XJDataXJFxInterface::Reopen()
{
    if (!m_pAccess)
        return false;
    const XJString name = m_pAccess->GetFileName();
    Close();
    XJStringArray names;
    names.Add(name);
    return Open(names, nullptr);
}

// Switches to another database of the open archive. The optional changed flag is set to true only
// after a successful parse; asking for the active database succeeds at once with changed false,
// which lets a caller keep what it already loaded.
bool XJDataXJFxInterface::SetActiveDatabase(int databaseID, bool* changed)
{
    const char* method = "XJDataXJFxInterface::SetActiveDatabase";
    if (changed)
        *changed = false;
    if (m_pDatabase && m_pDatabase->GetDatabaseID() == databaseID)
        return true;
    XJFxDatabaseInfo info;
    // An unknown ID is refused before anything is reset, so the current database stays active and
    // its tables stay valid.
    if (!m_pAccess || !m_pAccess->GetDatabaseByID(databaseID, &info))
    {
        if (m_pAccess)
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFxInvalidBlockXML,
                                     "(DB ID %d)", databaseID);
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML, "(DB ID %d)",
                        databaseID);
    }
    // Result IDs are unique only within one database, so the derived-result map is emptied
    // together with the ID tables. GetMetaData has to run again before either holds entries for
    // the new database.
    ResetTables();
    DerivedResultMap.clear();
    if (!ParseNewDatabase(info, nullptr, method, true))
    {
        // No half-parsed database stays active.
        delete m_pDatabase;
        m_pDatabase = nullptr;
        return false;
    }
    if (changed)
        *changed = true;
    return true;
}

// This and the following list queries pass straight to the access. They record no error on this
// object; without an access the counts are -1 and the lookups false.
int XJDataXJFxInterface::GetNumDatabases()
{
    return m_pAccess ? m_pAccess->GetNumDatabases() : -1;
}

bool XJDataXJFxInterface::GetDatabase(int index, XJFxDatabaseInfo* info)
{
    return m_pAccess && m_pAccess->GetDatabase(index, info);
}

bool XJDataXJFxInterface::GetDatabaseByID(int id, XJFxDatabaseInfo* info)
{
    return m_pAccess && m_pAccess->GetDatabaseByID(id, info);
}

int XJDataXJFxInterface::GetNumCases()
{
    return m_pAccess ? m_pAccess->GetNumCases() : -1;
}

bool XJDataXJFxInterface::GetCase(int index, XJFxCaseInfo* info)
{
    return m_pAccess && m_pAccess->GetCase(index, info);
}

bool XJDataXJFxInterface::GetCaseByID(int id, XJFxCaseInfo* info)
{
    return m_pAccess && m_pAccess->GetCaseByID(id, info);
}

XJString XJDataXJFxInterface::GetFileName() const
{
    return m_pAccess ? m_pAccess->GetFileName() : XJString();
}

// Works on an access of its own, so it can be asked about any file without disturbing the one open
// here. A file of another type or one that cannot be opened also gives false, so false does not
// prove the file readable.
bool XJDataXJFxInterface::IsEncrypted(const XJString& fileName)
{
    if (!XJFxAccess::IsXJFxFile(fileName))
        return false;
    XJFxAccess access;
    if (!access.Open(fileName, 1))
        return false;
    const bool encrypted = access.HasEncryptedEntries();
    access.Close();
    return encrypted;
}

// Uses a separate access like IsEncrypted. The password is set before the cases are counted, and a
// password that is not accepted gives false, the same answer as for a single case.
bool XJDataXJFxInterface::HasMultipleCases(const XJString& fileName, const XJString& password)
{
    if (!XJFxAccess::IsXJFxFile(fileName))
        return false;
    XJFxAccess access;
    if (!access.Open(fileName, 1))
        return false;
    const bool several = access.SetPassword(password) && access.GetNumCases() > 1;
    access.Close();
    return several;
}

// ---------------------------------------------------------------------------
// File, case and configuration information

bool XJDataXJFxInterface::GetVendorAppName(XJString* name)
{
    if (!m_pAccess)
        return false;
    if (m_pAccess->GetVendorAppName(name))
        return true;
    // False has two meanings here: the file has no such entry, which is no error, or reading
    // failed. Only in the second case does the access hold an error, and it is then copied to this
    // object. The getters for vendor name, export date and case snapshot follow the same pattern.
    if (m_pAccess->HasError())
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetVendorAppName"), *m_pAccess);
    return false;
}

bool XJDataXJFxInterface::GetVendorName(XJString* name)
{
    if (!m_pAccess)
        return false;
    if (m_pAccess->GetVendorName(name))
        return true;
    if (m_pAccess->HasError())
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetVendorName"), *m_pAccess);
    return false;
}

int XJDataXJFxInterface::GetVendorID()
{
    if (!m_pAccess)
        return -1;
    const int id = m_pAccess->GetVendorID();
    // An ID of -1 alone does not mean failure; the access must hold an error as well before one is
    // recorded here.
    if (id == -1 && m_pAccess->HasError())
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetVendorID"), *m_pAccess);
    return id;
}

bool XJDataXJFxInterface::GetExportDate(XJDateTime* dateTime)
{
    if (!m_pAccess)
        return false;
    if (m_pAccess->GetExportDate(dateTime))
        return true;
    if (m_pAccess->HasError())
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetExportDate"), *m_pAccess);
    return false;
}

bool XJDataXJFxInterface::GetCaseDescription(int caseID, XJString* description)
{
    // Works in two steps: the case's XML file names a text entry, then that entry is read from the
    // archive into description. An error in either step is reported with the case ID.
    const char* method = "XJDataXJFxInterface::GetCaseDescription";
    if (!m_pAccess || !description)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    XJFxCaseInfo info;
    if (!m_pAccess->GetCaseByID(caseID, &info))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "(C ID %d)", caseID);
    XJXmlDocument document;
    if (!m_pAccess->ReadXmlFile(info.XmlFile, &document))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFxInvalidBlockXML,
                                 "(C ID %d)", caseID);
    const TiXmlElement* root = document.GetRootElement("Case");
    if (!root)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid Case.xml file (C ID %d)", caseID);
    const TiXmlElement* text = root->FirstChildElement("Description");
    // A case without a Description element is valid and gives an empty text and true.
    if (!text)
    {
        *description = "";
        return true;
    }
    // The entry name in the XML is relative to the case's folder, so folder "Case1" and text
    // "info.txt" give Case1\info.txt. GetText is null for an empty element and is turned into an
    // empty string before it reaches the XJString.
    const XJString entry = info.Folder + "\\" + XJString(text->GetText() ? text->GetText() : "");
    if (m_pAccess->FindFile(entry) < 0)
        // The archive's lookup raises nothing for an entry it lacks.
        m_pAccess->SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                            "Cannot find description (case ID %d)", caseID);
    else if (m_pAccess->ReadDataString(entry, description))
        return true;
    // Both the entry that was not found and the one that could not be read end here. The first had
    // its error put on the access above, so one statement can report either.
    return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "(C ID %d)", caseID);
}

bool XJDataXJFxInterface::GetCaseSnapshot(int caseID, XJRGBImage* image)
{
    if (!m_pAccess)
        return false;
    if (m_pAccess->GetCaseSnapshot(caseID, image))
        return true;
    if (m_pAccess->HasError())
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetCaseSnapshot"), *m_pAccess,
                           "(C ID %d)", caseID);
    return false;
}

bool XJDataXJFxInterface::GetViewportConfiguration(XJFxViewportConfiguration* configuration)
{
    if (!m_pAccess)
        return false;
    if (m_pAccess->GetViewportConfiguration(configuration))
        return true;
    // Also without an error held, so the caller sees this call failed.
    return SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetViewportConfiguration"),
                              *m_pAccess);
}

int XJDataXJFxInterface::GetCustomConfigurationItemNames(XJStringArray* names)
{
    if (!m_pAccess)
        return 0;
    const int count = m_pAccess->GetCustomConfigurationItemNames(names);
    // A count of zero is a normal answer for a file without custom items. It becomes an error only
    // when the access holds one.
    if (count == 0 && m_pAccess->HasError())
        SetErrorFromObject(
            XJ_ERROR_LOCATION("XJDataXJFxInterface::GetCustomConfigurationItemNames"), *m_pAccess);
    return count;
}

XJString XJDataXJFxInterface::GetCustomConfigurationItem(const XJString& name)
{
    if (!m_pAccess)
        return XJString("");
    const XJString value = m_pAccess->GetCustomConfigurationItem(name);
    // An absent item and a failed read both give an empty string; a caller that must tell them
    // apart has to look at the error state of this object.
    if (value.IsEmpty() && m_pAccess->HasError())
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetCustomConfigurationItem"),
                           *m_pAccess);
    return value;
}

// Keeps two parallel arrays in which one index belongs to one case and its frame set. A case
// already known gets its frame set overwritten instead of a second entry, so a case ID occurs at
// most once. GetCaseID reads the pair in the other direction.
int XJDataXJFxInterface::MapCaseToFrameSet(int caseID, int frameSetID)
{
    for (int k = 0; k < m_aiCaseIDs.GetNumItems(); ++k)
        if (m_aiCaseIDs[k] == caseID)
        {
            m_aiFrameSetIDs[k] = frameSetID;
            return k;
        }
    if (!m_aiCaseIDs.Add(caseID))
        return 0;
    // If the second array cannot grow, the case ID just added is removed again. Without this the
    // arrays would differ in length and later pairs would be shifted against each other.
    if (!m_aiFrameSetIDs.Add(frameSetID))
    {
        m_aiCaseIDs.Remove(m_aiCaseIDs.GetNumItems() - 1, 1);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Metadata

bool XJDataXJFxInterface::GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::GetMetaData";
    if (!metaData)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    XJProgress::SetPercent(progress, 0);
    // With no database or no geometry block there is nothing to describe: the call succeeds and
    // leaves metaData as it came.
    if (!m_pDatabase || !m_pDatabase->GetGeometryBlock())
        return true;
    bool found = false;
    // The overload with the found flag is tried first and fills geometry and state infos together
    // when the database has a geometry info block. If it reports found as false, the two lists are
    // built separately from the older layout.
    if (!GetGeometryInfo(metaData, &found))
        return false;
    if (!found && (!GetGeometryInfo(&metaData->m_apFEMGeometryInfo) ||
                   !GetStateInfo(&metaData->m_apStateInfo)))
        return false;
    XJProgress::SetPercent(progress, 16);
    // Result infos come before section infos, because GetResultSectionInfo collects the section
    // IDs from the scalar and vector lists filled here, derived results included.
    if (!GetResultInfo(metaData))
        return false;
    XJProgress::SetPercent(progress, 33);
    if (!GetTransformationInfo(&metaData->m_apTransformationInfo))
        return false;
    XJProgress::SetPercent(progress, 50);
    if (!GetResultSectionInfo(&metaData->m_apResultSectionInfo, &metaData->m_apScalarInfo,
                              &metaData->m_apVectorInfo))
        return false;
    XJProgress::SetPercent(progress, 66);
    if (!GetSetInfo(&metaData->m_apSetInfo))
        return false;
    XJProgress::SetPercent(progress, 83);
    XJDataFEMModelInfo* model = new (std::nothrow) XJDataFEMModelInfo;
    if (!model)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // GetStateInfo writes the same m_iModelID into each state of the older layout, so those states
    // refer to the model added here.
    model->m_iID = m_iModelID;
    model->m_bReadFromInterface = true;
    if (metaData->m_apFEMModelInfo.Add(model) < 0)
    {
        delete model;
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    metaData->m_analysisType = 4;
    metaData->m_sOccurrenceHeading = "Step";
    metaData->m_bPreComputedFeatures = HasPrecomputedItems() ? 1 : 0;
    bool compressed = false;
    bool encrypted = false;
    bool binary = false;
    m_pAccess->GetFileDetails(&compressed, nullptr, &encrypted, &binary);
    const auto yes = [](bool b) { return b ? "Yes" : "No"; };
    // Signed only when the stored signature matched the contents at opening.
    metaData->m_sAnalysisDescription =
        XJString::Format("Compressed : %s Signed : %s Encrypted : %s Binary : %s", yes(compressed),
                         yes(m_bSignatureVerified), yes(encrypted), yes(binary));
    // Only the first state's name decides. If it contains the word time, as in "Time 0.1", the
    // step settings made above are replaced by the time ones; with no states the step settings
    // stay.
    if (metaData->m_apStateInfo.GetNumItems() > 0 &&
        XJFxInterfaceImpl::ContainsTimeWord(metaData->m_apStateInfo[0]->m_sName))
    {
        metaData->m_analysisType = 1;
        metaData->m_sOccurrenceHeading = "Time";
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Handles databases with a geometry info block, which can hold several geometries per state.
// Returning true with found false means there is no such block and the caller should use the older
// path; false means an error was recorded. On success the geometry, model and state lists are
// filled and linked to each other.
bool XJDataXJFxInterface::GetGeometryInfo(XJDatabaseMetaData* metaData, bool* found)
{
    const char* method = "XJDataXJFxInterface::GetGeometryInfo";
    *found = false;
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    XJFxGeometryInfoBlock_XJFx3* info =
        dynamic_cast<XJFxGeometryInfoBlock_XJFx3*>(m_pDatabase->GetGeometryInfoBlock(nullptr));
    if (!info)
        return true;
    if (!info->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *info, "(DB ID %d", DatabaseID());
    // The count comes from the file: every geometry index takes an element
    // of the description, so a count the description cannot hold is refused
    // before an info is made for it.
    const XJString entry = m_pDatabase->GetFolder().IsEmpty()
                               ? info->GetFileName()
                               : m_pDatabase->GetFolder() + "\\" + info->GetFileName();
    const int index = m_pAccess->FindFile(entry);
    uint64_t packed = 0;
    uint64_t bytes = 0;
    // Allows one geometry per 16 bytes of the unpacked description: 1600 bytes admit at most 100
    // geometries and a count of 101 is refused. A negative count turns into a huge unsigned number
    // in the cast and is refused by the same comparison.
    if (index < 0 || !m_pAccess->GetEntrySizes(index, &packed, &bytes) ||
        static_cast<uint64_t>(info->GetNumGeometries()) > bytes / 16)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Geometry info block declares %d geometries its description cannot hold "
                        "(DB ID %d)",
                        info->GetNumGeometries(), DatabaseID());
    for (int g = 0; g < info->GetNumGeometries(); ++g)
    {
        XJIntArray ids;
        XJStringArray names;
        info->GetGeometry(g, &ids, &names);
        XJDataFEMGeometryInfo* geometry = new (std::nothrow) XJDataFEMGeometryInfo;
        // Geometries get their index in the block as ID, starting at 0.
        if (!geometry || !geometry->m_aiIDs.Add(g))
        {
            delete geometry;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        // The names array may be shorter than the IDs; parts beyond its end get an empty name.
        for (int i = 0; i < ids.GetNumItems(); ++i)
        {
            XJDataFEMPartInfo* part = new (std::nothrow) XJDataFEMPartInfo;
            // Until the geometry is in metaData's list nothing else owns it, so each failing exit
            // deletes it here by hand. Deleting a null part is harmless.
            if (!part || geometry->m_apPartInfo.Add(part) < 0)
            {
                delete part;
                delete geometry;
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            part->m_iID = ids[i];
            part->m_sName = i < names.GetNumItems() ? names[i] : XJString();
        }
        if (metaData->m_apFEMGeometryInfo.Add(geometry) < 0)
        {
            delete geometry;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        XJDataFEMModelInfo* model = new (std::nothrow) XJDataFEMModelInfo;
        if (!model || metaData->m_apFEMModelInfo.Add(model) < 0)
        {
            delete model;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        // Model and geometry share the index g. GetGeometry later takes the model ID as the index
        // of a geometry within the state, so this numbering has to stay zero-based and without
        // gaps.
        model->m_iID = g;
        model->m_bReadFromInterface = true;
    }
    // For this layout GetStateInfo leaves the geometry and model IDs of the states empty.
    // AssignGeometryIDs below gets both lists to join them, so it must run after both are
    // complete.
    if (!GetStateInfo(&metaData->m_apStateInfo))
        return false;
    XJFxGeometryBlock* block = dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
    XJFxGeometryBlock_XJFx3* layout = block ? block->GetXJFx3Block() : nullptr;
    // A geometry-info block beside a geometry block of the older layout
    // cannot name the geometries of the states.
    if (!layout)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Geometry info block without a geometry block of several geometries per "
                        "state (DB ID %d)",
                        DatabaseID());
    if (!layout->AssignGeometryIDs(&metaData->m_apFEMGeometryInfo, &metaData->m_apStateInfo))
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "The geometry block does not match the geometry info block (DB ID %d)",
                        DatabaseID());
    *found = true;
    return true;
}

// Describes the older layout, with one geometry per state, and checks it on the way: state IDs and
// geometry IDs must be unique, and all states must list the same parts in the same order. As a
// side effect it rebuilds m_aiStateIDs and m_aiGeometryIDs, on which GetGeometryIDOfState depends.
bool XJDataXJFxInterface::GetGeometryInfo(XJDataFEMGeometryInfoINPArray* list)
{
    const char* method = "XJDataXJFxInterface::GetGeometryInfo";
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    XJFxGeometryBlock* block = dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "No geometry block found (DB ID %d)", DatabaseID());
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d", DatabaseID());
    list->RemoveFrom(0);
    const int n = block->GetNumStates();
    if (n == 0)
        return true;
    m_aiStateIDs.Free();
    m_aiGeometryIDs.Free();
    XJIntArray expected;
    int numParts = -1;
    for (int k = 0; k < n; ++k)
    {
        const XJFxGeometryState* state = block->GetState(k);
        std::unique_ptr<XJDataFEMGeometryInfo> info(new (std::nothrow) XJDataFEMGeometryInfo);
        if (!info)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The tables hold the states before this one, one entry each, so the position found is
        // also the index of the earlier state and can be printed in the message.
        const int j = m_aiStateIDs.Find(state->StateID);
        if (j >= 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                            "State at Idx %d has state ID %d, which is already in use by state at "
                            "Idx %d (DB ID %d)",
                            k, state->StateID, j, DatabaseID());
        const int g = m_aiGeometryIDs.Find(state->GeometryID);
        if (g >= 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                            "State at Idx %d has geometry ID %d, which is already in use by state "
                            "at Idx %d (DB ID %d)",
                            k, state->GeometryID, g, DatabaseID());
        info->m_sName = block->GetName();
        if (!info->m_aiIDs.Add(state->GeometryID) || !m_aiStateIDs.Add(state->StateID) ||
            !m_aiGeometryIDs.Add(state->GeometryID))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        const int count = state->Parts.GetNumItems();
        // The first state sets the number and order of the parts. INT_MAX marks a place in
        // expected whose ID is not known yet; the loop below fills it and later states are
        // compared with it.
        if (k == 0)
        {
            numParts = count;
            if (count > 0 && !expected.SetSize(count, -1, true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            expected.Fill(INT_MAX);
        }
        else if (count != numParts)
            return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                            "State ID %d defines %d parts, differing from a previous definition "
                            "(%d parts) (DB ID %d)",
                            state->StateID, count, numParts, DatabaseID());
        for (int i = 0; i < count; ++i)
        {
            const XJFxGeometryPart* part = state->Parts[i];
            // A part ID of -1 is accepted and means that the file gives none; anything below is
            // refused.
            if (part->PartID < -1)
                return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                "State ID %d defined invalid part ID %d for part at Idx %d (DB ID "
                                "%d)",
                                state->StateID, part->PartID, i, DatabaseID());
            if (expected[i] == INT_MAX)
                expected[i] = part->PartID;
            else if (expected[i] != part->PartID)
                return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                "State ID %d defined a part ordering different from a previous "
                                "definition (Part at Idx %d has ID %d, expected %d) (DB ID %d)",
                                state->StateID, i, part->PartID, expected[i], DatabaseID());
            XJDataFEMPartInfo* partInfo = new (std::nothrow) XJDataFEMPartInfo;
            if (!partInfo || info->m_apPartInfo.Add(partInfo) < 0)
            {
                delete partInfo;
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            // A part without an ID is numbered by its place: at indices 0 and 1 the IDs become 1
            // and 2. GetGeometry applies the same rule when it builds the parts, and the two must
            // stay alike or part infos and parts would no longer match.
            partInfo->m_iID = part->PartID == -1 ? i + 1 : part->PartID;
            // A blank name is replaced by one made from the final ID, such as "Part 2" for the
            // second part without an ID.
            partInfo->m_sName = part->PartName.IsBlank()
                                    ? XJString::Format("Part %d", partInfo->m_iID)
                                    : part->PartName;
        }
        // The unique pointer gives the info up only after the list has taken it, so a failing Add
        // still frees it.
        if (list->Add(info.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info.release();
    }
    return true;
}

// Lists the states with their names and reference values, and for the older layout also ties each
// state to its geometry and to the model m_iModelID. It needs both the state info block and the
// geometry block, since it compares their state counts.
bool XJDataXJFxInterface::GetStateInfo(XJDataStateInfoINPArray* list)
{
    const char* method = "XJDataXJFxInterface::GetStateInfo";
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    XJFxStateInfoBlock* states =
        dynamic_cast<XJFxStateInfoBlock*>(m_pDatabase->GetStateInfoBlock());
    if (!states)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "No state info block found (DB ID %d)", DatabaseID());
    if (!states->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *states, "(DB ID %d", DatabaseID());
    XJFxGeometryBlock* block = dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "No geometry block found (DB ID %d)", DatabaseID());
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d", DatabaseID());
    list->RemoveFrom(0);
    XJFxGeometryBlock_XJFx3* layout = block->GetXJFx3Block();
    const int n = states->GetNumStates();
    const int g = layout ? layout->GetNumStates() : block->GetNumStates();
    if (n == 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "State info block defines no states, at least one state definition is "
                        "required. (DB ID %d)",
                        DatabaseID());
    // A geometry block with a single state may serve many states, so 10 states with 1 geometry
    // state pass while 10 with 3 are refused. A count of 0 also passes here; in the older layout
    // FindState below then decides whether a state has a geometry.
    if (g != n && g >= 2)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "State info block defines %d states, and the geometry block %d states.\nIf "
                        "the geometry changes per state, it has to be defined for every state. (DB "
                        "ID %d)",
                        n, g, DatabaseID());
    for (int i = 0; i < n; ++i)
    {
        const XJFxStateInfoEntry* entry = states->GetState(i);
        std::unique_ptr<XJDataStateInfo> info(new (std::nothrow) XJDataStateInfo);
        if (!info)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info->m_iID = entry->ID;
        info->m_sName = entry->Name;
        info->m_fReferenceValue = entry->RefValue;
        info->m_refType = entry->RefType;
        info->m_bGroup = entry->Group;
        info->m_iParentID = entry->ParentID;
        // States of the newer layout can have several geometries, so their IDs are not set here
        // but by AssignGeometryIDs, which the caller runs afterwards.
        if (!layout)
        {
            const XJFxGeometryState* state = block->FindState(entry->ID);
            if (!state)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                                "No geometry defined for state ID %d (DB ID %d)", entry->ID,
                                DatabaseID());
            if (!info->m_aiGeometryIDs.Add(state->GeometryID) || !info->m_aiModelIDs.Add(m_iModelID))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        if (list->Add(info.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info.release();
    }
    return true;
}

// Makes one info per transformation block. The result ID is the key by which a transformation is
// found, so a negative or repeated one is refused instead of hiding another block's result.
bool XJDataXJFxInterface::GetTransformationInfo(XJDataTransformationInfoINPArray* list)
{
    const char* method = "XJDataXJFxInterface::GetTransformationInfo";
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    list->RemoveFrom(0);
    for (int b = 0; b < m_pDatabase->GetNumBlocks(XJFX_BLOCK_TRANSFORMATION_RESULTS); ++b)
    {
        XJFxTransformationResultsBlock* block = dynamic_cast<XJFxTransformationResultsBlock*>(
            m_pDatabase->GetBlock(XJFX_BLOCK_TRANSFORMATION_RESULTS, b));
        if (!block)
            continue;
        if (!block->ReadBlock())
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d", DatabaseID());
        const int id = block->GetResultID();
        if (id < 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Transformation result block (block ID %d) uses invalid result ID %d "
                            "(DB ID %d)",
                            block->GetBlockID(), id, DatabaseID());
        if (list->FindByID(id))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Transformation result block (block ID %d) uses non unique result ID "
                            "%d (DB ID %d)",
                            block->GetBlockID(), id, DatabaseID());
        XJDataTransformationInfo* info = new (std::nothrow) XJDataTransformationInfo;
        // The info is added to the list first and filled afterwards. Once it is in, the list owns
        // it and only the failing branch has to delete it.
        if (!info || list->Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        info->m_iID = id;
        info->m_sName = block->GetName();
    }
    return true;
}

// Lists the sets of the database. A readable geometry block is required first although nothing is
// taken from it. For the sets only ReadMetaData is called, which is enough for ID, name, item type
// and total count.
bool XJDataXJFxInterface::GetSetInfo(XJDataSetInfoINPArray* list)
{
    const char* method = "XJDataXJFxInterface::GetSetInfo";
    XJFxGeometryBlock* geometry =
        m_pDatabase ? dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock()) : nullptr;
    if (!geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "No geometry block found (DB ID %d)", DatabaseID());
    if (!geometry->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *geometry, "(DB ID %d", DatabaseID());
    list->RemoveFrom(0);
    for (int b = 0; b < m_pDatabase->GetNumBlocks(XJFX_BLOCK_SET); ++b)
    {
        XJFxSetBlock* block = dynamic_cast<XJFxSetBlock*>(m_pDatabase->GetBlock(XJFX_BLOCK_SET, b));
        if (!block)
            continue;
        if (!block->ReadMetaData())
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d", DatabaseID());
        XJDataSetInfo* info = new (std::nothrow) XJDataSetInfo;
        if (!info || list->Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        info->m_iID = block->GetSetID();
        info->m_sName = block->GetName();
        info->m_type = block->GetItemType();
        info->m_iNumItems = block->GetTotalNumItems();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Result information

namespace XJFxInterfaceImpl
{
// Maps a result type to its list: 0 scalar, 1 vector, 2 displacement, 3 visibility, 4 tensor, 5
// element result. Any other number gives null, and GetResultInfo relies on that to refuse types it
// reads from a file.
XJDataResultInfoINPArray* ResultList(XJDatabaseMetaData* metaData, int type)
{
    switch (type)
    {
    case 0:
        return &metaData->m_apScalarInfo;
    case 1:
        return &metaData->m_apVectorInfo;
    case 2:
        return &metaData->m_apDisplacementInfo;
    case 3:
        return &metaData->m_apVisibilityResultInfo;
    case 4:
        return &metaData->m_apTensorInfo;
    case 5:
        return &metaData->m_apElementResultInfo;
    default:
        return nullptr;
    }
}

// Gives the words put before the base name: operation 2 on "Velocity" makes "Y Velocity".
// Operations 12 to 14 and 15 to 17 share their words because the first three are scalars and the
// others vectors, in different lists. Operation 18 and numbers outside the table give no prefix,
// so that result keeps the base name.
const char* ComponentPrefix(int operation)
{
    static const char* const kPrefixes[] = {"",
                                            "X ",
                                            "Y ",
                                            "Z ",
                                            "All ",
                                            "XX ",
                                            "YY ",
                                            "ZZ ",
                                            "XY ",
                                            "YZ ",
                                            "ZX ",
                                            "vonMises ",
                                            "1st Principal ",
                                            "2nd Principal ",
                                            "3rd Principal ",
                                            "1st Principal ",
                                            "2nd Principal ",
                                            "3rd Principal "};
    return operation >= 1 && operation <= 17 ? kPrefixes[operation] : "";
}

// One more than the highest ID in use, so new IDs cannot meet stored ones: 3, 7, 5 gives 8, and an
// empty list gives 0.
int GetNextResultID(const XJDataResultInfoINPArray& list)
{
    int next = 0;
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i]->m_iID >= next)
            next = list[i]->m_iID + 1;
    return next;
}
} // namespace XJFxInterfaceImpl

// Result IDs are unique only within a type, so the key is the pair of both. An unknown pair gives
// a shared default entry, which spares callers a null check. A reference to a stored entry is
// valid only until the map is cleared by GetResultInfo or SetActiveDatabase.
const DerivedResultEntry& XJDataXJFxInterface::GetDerivedResultEntry(int resultType,
                                                                     int resultID) const
{
    static const DerivedResultEntry kNone;
    const auto found = DerivedResultMap.find(std::make_pair(resultType, resultID));
    return found == DerivedResultMap.end() ? kNone : found->second;
}

// Rebuilds all six result lists and the derived-result map from the result blocks. Several blocks
// may describe one result, one block per section; they are merged into one info. Derived component
// results are added at the end for a full database with a single case.
bool XJDataXJFxInterface::GetResultInfo(XJDatabaseMetaData* metaData)
{
    const char* method = "XJDataXJFxInterface::GetResultInfo";
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    // The types run from 0 to 5, where ResultList always has a list, so its answer is used without
    // a null check.
    for (int type = 0; type <= 5; ++type)
        XJFxInterfaceImpl::ResultList(metaData, type)->RemoveFrom(0);
    DerivedResultMap.clear();
    const int db = DatabaseID();
    for (int b = 0; b < m_pDatabase->GetNumBlocks(XJFX_BLOCK_RESULTS); ++b)
    {
        XJFxResultBlock* block =
            dynamic_cast<XJFxResultBlock*>(m_pDatabase->GetBlock(XJFX_BLOCK_RESULTS, b));
        if (!block)
            continue;
        if (!block->ReadBlock())
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d", db);
        const int id = block->GetResultID().resultID;
        const int section = block->GetResultID().secondID;
        const int type = block->GetResultType();
        const int blockID = block->GetBlockID();
        if (id < 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Illegal result ID %d found in result block (block ID %d) (DB ID %d)",
                            id, blockID, db);
        if (block->GetName().IsBlank())
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Result block (block ID %d) has empty result name (DB ID %d)", blockID,
                            db);
        XJDataResultInfoINPArray* list = XJFxInterfaceImpl::ResultList(metaData, type);
        if (!list)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Illegal result type %d found in result block (block ID %d) (DB ID %d)",
                            type, blockID, db);
        // A known ID is allowed only as a further section of the same result. Blocks with ID 5 and
        // sections 1 and 2 give one info with the sections 1 and 2, while a later block without a
        // section, or one that repeats a section, is an error. Name and mapping stay those of the
        // first block.
        if (XJDataResultInfo* known = list->FindByID(id))
        {
            if (section < 0)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Result (block ID %d) uses the result ID %d which has already been "
                                "used. (DB ID %d)",
                                blockID, id, db);
            if (known->m_aiResultSectionIDs.Find(section) >= 0)
                return SetError(
                    XJ_ERROR_LOCATION(method), kErrInconsistentData,
                    "Result block (block ID %d) uses the result section ID %d which has "
                    "already been used. (DB ID %d)",
                    blockID, section, db);
            if (!known->m_aiResultSectionIDs.Add(section))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            continue;
        }
        const int baseID = block->GetBaseResultID();
        // The base type named in the file counts only if a block for that base exists in the same
        // section. Otherwise 6 is stored, a number that matches no list, and FindRootResultInfo
        // then stops at this result instead of following the link.
        const int baseType =
            FindResultBlock(block->GetBaseResultType(), XJResultID(baseID, section))
                ? block->GetBaseResultType()
                : 6;
        std::unique_ptr<XJDataResultInfo> info(new (std::nothrow) XJDataResultInfo);
        if (!info)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info->m_iID = id;
        info->m_sName = block->GetName();
        info->m_resultType = type;
        info->m_iParentID = -1;
        info->m_bGroup = false;
        info->m_mappingType = block->GetResultMapping();
        DerivedResultEntry entry;
        entry.BaseResultID = baseID;
        entry.BaseResultType = baseType;
        entry.DeriveOperation = block->GetDeriveOperation();
        DerivedResultMap[std::make_pair(type, id)] = entry;
        if (type == 2)
        {
            // Displacements move nodes, so values stored per anything but node are refused, and
            // sections are not supported for them: the section ID must be -1.
            if (block->GetResultMapping() != 1)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Displacement result (result block ID %d) is not a nodal result. "
                                "(DB ID %d)",
                                blockID, db);
            if (section != -1)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Displacement result (result block ID %d) uses a section ID %d, "
                                "not supported. (DB ID %d)",
                                blockID, section, db);
            info->m_bLoadDefault = true;
            info->m_fDefaultScaleFactor = block->GetDefaultScaleFactor();
        }
        if (section < -1)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Result block (block ID %d) uses the result section ID %d which has "
                            "already been used. (DB ID %d)",
                            blockID, section, db);
        // A section of -1 means the result has no sections and leaves the ID list empty; 0 is a
        // valid section.
        if (section >= 0 && !info->m_aiResultSectionIDs.Add(section))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (list->Add(info.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info.release();
    }
    XJFxCaseInfo caseInfo;
    if (m_pAccess->GetNumCases() == 1 && m_pAccess->GetCase(0, &caseInfo) && caseInfo.FullDatabase)
        AddDerivedResultInfos(metaData);
    // Asking for the case may leave an error on the access although the results were read. It is
    // cleared so that it does not turn up as the cause of a later error.
    m_pAccess->ClearError();
    return true;
}

// Adds a heading that carries the base result's name and holds its components as children. Its map
// entry names the base but sets neither an operation nor Computed, which tells a heading from a
// component. After Add the list owns the object.
bool XJDataXJFxInterface::AddGroupResultInfo(const XJDataResultInfo& base, int type, int id,
                                             XJDataResultInfoINPArray* list)
{
    XJDataResultInfo* group = new (std::nothrow) XJDataResultInfo;
    if (!group || list->Add(group) < 0)
    {
        delete group;
        return SetAllocError(XJ_ERROR_LOCATION("XJDataXJFxInterface::AddDerivedResultInfos"));
    }
    group->m_bGroup = true;
    group->m_sName = base.m_sName;
    group->m_iID = id;
    group->m_resultType = type;
    DerivedResultEntry entry;
    entry.BaseResultID = base.m_iID;
    entry.BaseResultType = base.m_resultType;
    DerivedResultMap[std::make_pair(type, id)] = entry;
    return true;
}

// Adds one computed component below the heading parentID. The sections and the mapping are copied
// from the base, so the component can be asked for in the same sections and at the same places as
// the values it comes from.
bool XJDataXJFxInterface::AddComponentResultInfo(const XJDataResultInfo& base, int operation,
                                                 XJDataResultInfoINPArray* list, int parentID,
                                                 int newID)
{
    XJDataResultInfo* info = new (std::nothrow) XJDataResultInfo;
    if (!info || list->Add(info) < 0)
    {
        delete info;
        return SetAllocError(XJ_ERROR_LOCATION("XJDataXJFxInterface::AddComponentResultInfo"));
    }
    info->m_iID = newID;
    info->m_iParentID = parentID;
    info->m_aiResultSectionIDs = base.m_aiResultSectionIDs;
    info->m_mappingType = base.m_mappingType;
    // Operations 15 to 18 yield vectors, the others scalars. This type is also half of the map key
    // below, so the list passed in has to be of the same kind or the entry would not be found for
    // this result.
    info->m_resultType = operation >= 15 && operation <= 18 ? 1 : 0;
    info->m_sName = XJString(XJFxInterfaceImpl::ComponentPrefix(operation)) + base.m_sName;
    DerivedResultEntry entry;
    entry.BaseResultID = base.m_iID;
    entry.BaseResultType = base.m_resultType;
    entry.DeriveOperation = operation;
    // Marks a result whose values are worked out from the base. GetResultInfo does not set it for
    // results that have a block of their own.
    entry.Computed = true;
    DerivedResultMap[std::make_pair(info->m_resultType, newID)] = entry;
    return true;
}

// Adds component results for stored vectors, tensors and displacements, each set under a heading.
// The counters s and v hold the next free scalar and vector ID and must move by exactly the number
// of IDs used. A failed addition ends the method at once, and what was added before stays in the
// lists, unsorted.
void XJDataXJFxInterface::AddDerivedResultInfos(XJDatabaseMetaData* metaData)
{
    XJDataResultInfoINPArray* scalars = &metaData->m_apScalarInfo;
    XJDataResultInfoINPArray* vectors = &metaData->m_apVectorInfo;
    int s = XJFxInterfaceImpl::GetNextResultID(*scalars);
    int v = XJFxInterfaceImpl::GetNextResultID(*vectors);
    const int numVectors = vectors->GetNumItems();
    const int numTensors = metaData->m_apTensorInfo.GetNumItems();
    const int numDisplacements = metaData->m_apDisplacementInfo.GetNumItems();
    for (int i = 0; i < numVectors; ++i)
    {
        const XJDataResultInfo base = *(*vectors)[i];
        if (!AddGroupResultInfo(base, 0, s, scalars))
            return;
        // A vector takes five scalar IDs: with s at 10 the heading is 10, X, Y, Z and All are 11
        // to 14, and the next free ID is 15.
        for (int op = 1; op <= 4; ++op)
            if (!AddComponentResultInfo(base, op, scalars, s, s + op))
                return;
        s += 5;
    }
    for (int i = 0; i < numTensors; ++i)
    {
        const XJDataResultInfo base = *metaData->m_apTensorInfo[i];
        if (!AddGroupResultInfo(base, 0, s, scalars))
            return;
        // The order here is the order of the new IDs, with vonMises last. With s at 20 the heading
        // is 20, XX to ZX are 21 to 26, the principal values 27 to 29 and vonMises 30, so s moves
        // on by 11.
        static const int kScalarOps[] = {5, 6, 7, 8, 9, 10, 12, 13, 14, 11};
        for (int k = 0; k < 10; ++k)
            if (!AddComponentResultInfo(base, kScalarOps[k], scalars, s, s + 1 + k))
                return;
        s += 11;
        if (!AddGroupResultInfo(base, 1, v, vectors))
            return;
        // Operation 15 gets ID v + 1: with v at 4 the heading is 4, the three principal vectors
        // are 5 to 7 and the next free ID is 8.
        for (int op = 15; op <= 17; ++op)
            if (!AddComponentResultInfo(base, op, vectors, v, v + op - 14))
                return;
        v += 4;
    }
    for (int i = 0; i < numDisplacements; ++i)
    {
        const XJDataResultInfo base = *metaData->m_apDisplacementInfo[i];
        bool stored = false;
        // The file may already store the displacement as a vector result, known by this base and
        // operation 18. Then no second one is made. The scalar components below are added in both
        // cases.
        for (int k = 0; k < vectors->GetNumItems() && !stored; ++k)
        {
            const DerivedResultEntry& e = GetDerivedResultEntry(1, (*vectors)[k]->m_iID);
            stored = e.BaseResultID == base.m_iID && e.DeriveOperation == 18;
        }
        if (!stored)
        {
            if (!AddGroupResultInfo(base, 1, v, vectors) ||
                !AddComponentResultInfo(base, 18, vectors, v, v + 1))
                return;
            v += 2;
        }
        if (!AddGroupResultInfo(base, 0, s, scalars))
            return;
        for (int op = 1; op <= 4; ++op)
            if (!AddComponentResultInfo(base, op, scalars, s, s + op))
                return;
        s += 5;
    }
    // Sorting comes last because it needs the finished map and lists to trace each result to its
    // root.
    SortResultInfos(metaData, 0);
    SortResultInfos(metaData, 1);
}

// Follows the base links from a result to the stored one it finally comes from. The X component of
// a displacement leads to the displacement's own info. The walk ends at a result without a base,
// at a base type other than vector, displacement or tensor, at a base that is not listed, or at
// one that names itself.
const XJDataResultInfo* XJDataXJFxInterface::FindRootResultInfo(const XJDataResultInfo* info,
                                                                XJDatabaseMetaData* metaData) const
{
    // Each step moves to a stored result of another list; the bound stops a
    // circle of bases a file could describe.
    for (int steps = 0; info && steps < 64; ++steps)
    {
        const DerivedResultEntry& entry = GetDerivedResultEntry(info->m_resultType, info->m_iID);
        if (entry.BaseResultID < 0 ||
            (entry.BaseResultType != 1 && entry.BaseResultType != 2 && entry.BaseResultType != 4))
            return info;
        const XJDataResultInfo* base = XJFxInterfaceImpl::ResultList(metaData, entry.BaseResultType)
                                           ->FindByID(entry.BaseResultID);
        if (!base || base == info)
            return info;
        info = base;
    }
    return info;
}

// Orders one list by origin in four passes while keeping the order inside each group: headings and
// results without a base, then those rooted in vectors, in tensors and in displacements, and last
// whatever matched no pass. For "Temp", "X Disp", "X Vel" and a heading the outcome is "Temp", the
// heading, "X Vel", "X Disp".
void XJDataXJFxInterface::SortResultInfos(XJDatabaseMetaData* metaData, int which)
{
    XJDataResultInfoINPArray* list =
        which == 0 ? &metaData->m_apScalarInfo : &metaData->m_apVectorInfo;
    std::vector<XJDataResultInfo*> rest;
    // The passes work on copies of the pointers. The list itself must stay whole until they are
    // done, because FindRootResultInfo looks up bases in it.
    for (int i = 0; i < list->GetNumItems(); ++i)
        rest.push_back((*list)[i]);
    std::vector<XJDataResultInfo*> placed;
    for (int pass = 0; pass < 4; ++pass)
    {
        std::vector<XJDataResultInfo*> behind;
        for (XJDataResultInfo* info : rest)
        {
            bool moves = false;
            if (pass == 0)
                moves = info->m_bGroup ||
                        GetDerivedResultEntry(info->m_resultType, info->m_iID).BaseResultID < 0;
            else
            {
                // Indexed by pass; the first entry only fills the place of pass 0, which is
                // decided by the branch above.
                static const int kRootTypes[] = {0, 1, 4, 2};
                const XJDataResultInfo* root = FindRootResultInfo(info, metaData);
                moves = root && root->m_resultType == kRootTypes[pass];
            }
            (moves ? placed : behind).push_back(info);
        }
        rest.swap(behind);
    }
    placed.insert(placed.end(), rest.begin(), rest.end());
    // The same records in the new order: detached, then appended again into
    // the room they held.
    list->RemoveAt(0, list->GetNumItems(), false);
    for (XJDataResultInfo* info : placed)
        list->Add(info);
}

// Collects the section IDs that the scalar and vector infos use, giving each ID one record however
// many results share it. IDs already in the list are kept and not added twice. The file offers no
// names here, so section 3 is called "Section 3".
bool XJDataXJFxInterface::GetResultSectionInfo(XJDataResultSectionInfoINPArray* sections,
                                               XJDataResultInfoINPArray* scalars,
                                               XJDataResultInfoINPArray* vectors)
{
    const char* method = "XJDataXJFxInterface::GetResultSectionInfo";
    for (XJDataResultInfoINPArray* list : {scalars, vectors})
        for (int i = 0; i < list->GetNumItems(); ++i)
        {
            const XJIntArray& ids = (*list)[i]->m_aiResultSectionIDs;
            for (int k = 0; k < ids.GetNumItems(); ++k)
            {
                if (ids[k] < 0 || sections->FindByID(ids[k]))
                    continue;
                XJDataResultSectionInfo* info = new (std::nothrow) XJDataResultSectionInfo;
                if (!info || sections->Add(info) < 0)
                {
                    delete info;
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                }
                info->m_iID = ids[k];
                info->m_sName = XJString::Format("Section %d", ids[k]);
            }
        }
    return true;
}

// ---------------------------------------------------------------------------
// Geometry and FEM parts

bool XJDataXJFxInterface::GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                      XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::GetGeometry";
    // The parsed database outlives Close, so both it and the open state are checked.
    if (!m_pDatabase || !IsOpen())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    if (!geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    const int db = DatabaseID();
    XJFxGeometryBlock* block = dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                        "No geometry block found (DB ID %d)", db);
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", db);
    // The part entries of the state: (part ID, block ID, block type).
    struct Entry
    {
        int partID;
        int blockID;
        int blockType;
    };
    // The two layouts store their parts in different records. They are copied into one plain list
    // here, and everything after this works the same way for both.
    std::vector<Entry> entries;
    if (XJFxGeometryBlock_XJFx3* layout = block->GetXJFx3Block())
    {
        const XJFxGeometryState_XJFx3* state = layout->FindState(spec.m_iStateID);
        if (!state)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                            "No geometry defined for state ID %d (DB ID %d)", spec.m_iStateID, db);
        const int model = spec.m_iFEMModelID;
        // In the newer layout the model ID selects a geometry of the state by index, so it is
        // checked against the count before use. The older layout has one geometry per state and
        // does not look at the model ID.
        if (model < 0 || model >= layout->GetGeometryCountPerState())
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                            "Model ID %d is not a geometry of state ID %d (DB ID %d)", model,
                            spec.m_iStateID, db);
        for (int i = 0; i < state->GetNumParts(model); ++i)
        {
            const XJFxGeometryPart_XJFx3 part = state->GetPart(model, i);
            entries.push_back({part.PartID, part.BlockID, part.BlockType});
        }
    }
    else
    {
        const XJFxGeometryState* state = block->FindState(spec.m_iStateID);
        if (!state)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                            "No geometry defined for state ID %d (DB ID %d)", spec.m_iStateID, db);
        for (int i = 0; i < state->Parts.GetNumItems(); ++i)
        {
            const XJFxGeometryPart* part = state->Parts[i];
            entries.push_back({part->PartID, part->BlockID, part->BlockType});
        }
    }
    geometry->RemoveParts(0);
    geometry->SetID(spec.m_iGeometryID);
    const int n = static_cast<int>(entries.size());
    // One empty place per entry is made first, so each part can be set at the index it has in the
    // file.
    for (int i = 0; i < n; ++i)
        if (geometry->AddPart(nullptr) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
    XJProgress::Message(progress, "Getting geometry...");
    bool ok = true;
    for (int i = 0; i < n && ok; ++i)
    {
        const Entry& e = entries[static_cast<size_t>(i)];
        // Parts without an ID are numbered by place from 1, as in the part infos of the older
        // layout: entry 0 becomes part 1.
        const int partID = e.partID < 0 ? i + 1 : e.partID;
        XJDataFEMPart* part = nullptr;
        if (e.blockType == XJFX_BLOCK_INDEXED_FACE_SET)
        {
            XJFxIndexedFaceSetBlock* faces = dynamic_cast<XJFxIndexedFaceSetBlock*>(
                m_pDatabase->FindBlock(XJFX_BLOCK_INDEXED_FACE_SET, e.blockID));
            if (!faces)
                ok = SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                              "The geometry part (Idx %d, ID %d) refers to an IFS block with ID %d "
                              "which does not exist. (DB ID %d)",
                              i, e.partID, e.blockID, db);
            else
                part = CreateFEMPart(faces, partID);
        }
        else if (e.blockType == XJFX_BLOCK_ELEMENTS)
        {
            XJFxElementBlock* elements = dynamic_cast<XJFxElementBlock*>(
                m_pDatabase->FindBlock(XJFX_BLOCK_ELEMENTS, e.blockID));
            if (!elements)
                ok = SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                              "The geometry part (Idx %d, ID %d) refers to an element block with "
                              "ID %d which does not exist. (DB ID %d)",
                              i, e.partID, e.blockID, db);
            else
                part = CreateFEMPart(elements, partID);
        }
        else
            ok =
                SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                         "Illegal block type specified for geometry part (Idx %d ID %d) (DB ID %d)",
                         i, e.partID, db);
        // A null part without a message set here means CreateFEMPart failed, and it has recorded
        // the error itself. The loop is left by break, not by return, so that the block data below
        // is freed on failure too.
        if (!ok || !part)
        {
            ok = false;
            break;
        }
        if (!geometry->SetPart(i, part))
        {
            // The geometry refused the part because its ID is taken, so no holder has it and it
            // has to be dropped here.
            XJFxInterfaceImpl::DropUnowned(part);
            ok = SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                          "Could not add part (Idx %d ID %d) to geometry. The part ID is not "
                          "unique. (DB ID %d)",
                          i, partID, db);
            break;
        }
        // Progress counts finished parts: after the second of four it shows 50.
        XJProgress::SetPercent(progress, (i + 1) * 100 / n);
    }
    // One copy of the mesh is enough: the data model's.
    for (int type : {XJFX_BLOCK_ELEMENTS, XJFX_BLOCK_NODES})
        for (int b = 0; b < m_pDatabase->GetNumBlocks(type); ++b)
            if (XJFxBlock* data = m_pDatabase->GetBlock(type, b))
                data->FreeData();
    if (!ok)
        return false;
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Builds a part from an element block and the node block it refers to. The elements are taken from
// the block, get their beam sections and property arrays, and are then renumbered onto a compact
// node set holding just the nodes they use. Null means an error was recorded; the unfinished part
// is freed on each such path.
XJDataFEMPart* XJDataXJFxInterface::CreateFEMPart(XJFxElementBlock* block, int partID)
{
    const char* method = "XJDataXJFxInterface::CreateFEMPart";
    const int db = DatabaseID();
    XJFxInterfaceImpl::Unowned<XJDataFEMPart> part(new (std::nothrow) XJDataFEMPart);
    if (!part)
    {
        SetAllocError(XJ_ERROR_LOCATION(method));
        return nullptr;
    }
    if (!block->ReadBlock())
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", db);
        return nullptr;
    }
    const int blockID = block->GetBlockID();
    const int nodeBlockID = block->GetNodeBlockID();
    // The block IDs are recorded on the part so that it can later be matched with results stored
    // for the same blocks.
    XJPartBlockIDs ids;
    ids.elementBlockID = blockID;
    ids.nodeBlockID = nodeBlockID;
    part->SetBlockIDs(ids);
    if (nodeBlockID < 0)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                 "Element block (block ID %d) is not associated with any node block. (DB ID %d)",
                 blockID, db);
        return nullptr;
    }
    XJFxNodeBlock* nodeBlock =
        dynamic_cast<XJFxNodeBlock*>(m_pDatabase->FindBlock(XJFX_BLOCK_NODES, nodeBlockID));
    if (!nodeBlock)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                 "Element block (block ID %d) references node block (block ID %d) which does not "
                 "exist. (DB ID %d)",
                 blockID, nodeBlockID, db);
        return nullptr;
    }
    part->SetID(partID);
    // The part owns its connectivity from here on; the block reads it again
    // when asked a second time.
    XJRef<XJDataFEMElements> elements(block->GetFEMElements(true));
    if (!elements)
    {
        SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrXJF,
                          "Error creating elements from XJFx file. Element block ID %d, node block "
                          "ID %d (DB ID %d)",
                          blockID, nodeBlockID, db);
        return nullptr;
    }
    if (!CreateFEMElementExpansions(elements.Get(), block))
        return nullptr;
    // A property array that is not there is skipped, so the position of an array on the elements
    // can differ from its index in the block.
    for (int k = 0; k < block->GetNumPropertyArrays(); ++k)
        if (const XJIntArray* values = block->GetPropertyArray(k))
            elements->AddUserPropertyArray(*values);
    if (!nodeBlock->ReadBlock())
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *nodeBlock, "(DB ID %d)", db);
        return nullptr;
    }
    // A node block without nodes gives a part with an empty node set and no elements attached, and
    // that counts as success.
    if (nodeBlock->GetCoordinates()->GetNumItems() == 0)
    {
        XJNodes* empty = XJNodes::Create(false, false);
        if (!empty)
        {
            SetAllocError(XJ_ERROR_LOCATION(method));
            return nullptr;
        }
        part->SetNodes(empty);
        return part.Take();
    }
    // This is a reference to the elements' own array, not a copy. MakePartNodes rewrites it in
    // place.
    XJIntArray& refs = elements->GetConnectivity();
    // Without any reference there is nothing to number, and the part is returned with its IDs but
    // without elements and nodes.
    if (refs.GetNumItems() < 1)
        return part.Take();
    XJNodes* nodes =
        MakePartNodes(refs, nodeBlock, block->GetMapToNodeIDs(), "element block", blockID, method);
    if (!nodes)
        return nullptr;
    // Elements and nodes go in together, after the renumbering: the references are positions in
    // this compact node set and would point at wrong nodes in any other.
    part->SetElements(elements.Get());
    part->SetNodes(nodes);
    return part.Take();
}

// Does for a face set what the element version does for elements: the polygons' node references
// are renumbered in place onto a compact node set, and both are then given to the part. It has no
// beam sections, and a face set without references gets an empty node set.
XJDataFEMPart* XJDataXJFxInterface::CreateFEMPart(XJFxIndexedFaceSetBlock* block, int partID)
{
    const char* method = "XJDataXJFxInterface::CreateFEMPart";
    const int db = DatabaseID();
    if (!block->ReadBlock())
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", db);
        return nullptr;
    }
    XJFxInterfaceImpl::Unowned<XJDataFEMPart> part(new (std::nothrow) XJDataFEMPart);
    if (!part)
    {
        SetAllocError(XJ_ERROR_LOCATION(method));
        return nullptr;
    }
    const int blockID = block->GetBlockID();
    const int nodeBlockID = block->GetNodeBlockID();
    // Here the polygon block ID is set in place of the element block ID, which shows later what
    // kind of block the part came from.
    XJPartBlockIDs ids;
    ids.polygonBlockID = blockID;
    ids.nodeBlockID = nodeBlockID;
    part->SetBlockIDs(ids);
    part->SetID(partID);
    if (nodeBlockID < 0)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                 "IFS block (block ID %d) is not associated with any node block. (DB ID %d)",
                 blockID, db);
        return nullptr;
    }
    XJFxNodeBlock* nodeBlock =
        dynamic_cast<XJFxNodeBlock*>(m_pDatabase->FindBlock(XJFX_BLOCK_NODES, nodeBlockID));
    if (!nodeBlock)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                 "IFS block (block ID %d) references node block (block ID %d) which does not "
                 "exist. (DB ID %d)",
                 blockID, nodeBlockID, db);
        return nullptr;
    }
    XJRef<XJPartIFS> ifs(block->GetIFS());
    if (!ifs)
    {
        SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrXJF,
                          "Error creating IFS from XJFx file. IFS block ID %d, node block ID %d "
                          "(DB ID %d)",
                          blockID, nodeBlockID, db);
        return nullptr;
    }
    if (!nodeBlock->ReadBlock())
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *nodeBlock, "(DB ID %d)", db);
        return nullptr;
    }
    XJNodes* nodes = MakePartNodes(ifs->GetPolygonNodeIndices(), nodeBlock,
                                   block->GetMapToNodeIDs(), "IFS block", blockID, method);
    if (!nodes)
        return nullptr;
    part->SetIFS(ifs.Get());
    part->SetNodes(nodes);
    return part.Take();
}

// Builds the node set for one list of references and rewrites the list to fit it. With byID the
// references are node IDs, otherwise positions in the block. The node block must have been read
// before. If all its nodes are used it may be unloaded afterwards, so callers must not touch its
// coordinates after this call without reading it again.
XJNodes* XJDataXJFxInterface::MakePartNodes(XJIntArray& refs, XJFxNodeBlock* nodeBlock, bool byID,
                                            const char* blockKind, int blockID, const char* method)
{
    XJIntArray map;
    int bad = 0;
    int used = 0;
    if (!XJFxInterfaceImpl::CompactNodeReferences(refs.GetData(), refs.GetNumItems(), *nodeBlock,
                                                  byID, map, &bad, &used))
    {
        // An empty map although the block has nodes means that the map could not be allocated. In
        // the other cases a reference named no node, and the message gives that ID or index. A
        // block with no nodes also lands there, since any reference to it is bad.
        if (map.GetNumItems() == 0 && nodeBlock->GetCoordinates()->GetNumItems() > 0)
            SetAllocError(XJ_ERROR_LOCATION(method));
        else
            SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                     "Node block (block ID %d) referenced by %s (block ID %d) does not contain "
                     "node %s %d. (DB ID %d)",
                     nodeBlock->GetBlockID(), blockKind, blockID, byID ? "ID" : "Idx", bad,
                     DatabaseID());
        return nullptr;
    }
    XJNodes* nodes = XJFxInterfaceImpl::MakeCompactNodes(*nodeBlock, map, used);
    if (!nodes)
        SetAllocError(XJ_ERROR_LOCATION(method));
    return nodes;
}

// Attaches cross sections, orientations and eccentricities to the elements of a block. A cross
// sections ID below 1 means the block has none, which is success with nothing attached. The
// manager is given to the elements only when complete, so a failure leaves them without one.
bool XJDataXJFxInterface::CreateFEMElementExpansions(XJDataFEMElements* elements,
                                                     XJFxElementBlock* block)
{
    const char* method = "XJDataXJFxInterface::CreateFEMElementExpansions";
    const int sectionsID = block->GetCrossSectionsID();
    if (sectionsID < 1)
        return true;
    const int total = block->GetNumElements();
    // A negative count is taken as 0, so sizes and loops below need no further check.
    const int e = std::max(block->GetNumEccPerElement(), 0);
    std::unique_ptr<XJElementExpansionManager> manager(new (std::nothrow)
                                                           XJElementExpansionManager(e));
    if (!manager || !manager->SetNumItems(total, true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    XJFxCrossSectionsBlock* sections = dynamic_cast<XJFxCrossSectionsBlock*>(
        m_pDatabase->FindBlock(XJFX_BLOCK_CROSS_SECTIONS, sectionsID));
    if (!sections)
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral,
                        "Could not find cross section %d. (DB ID %d)", sectionsID, DatabaseID());
    const int numSections = sections->ReadBlock() ? sections->GetNumCrossSections() : 0;
    for (int s = 0; s < numSections; ++s)
    {
        const XJFxCrossSection* record = sections->GetCrossSection(s);
        // Shapes are added in the order of the block, so the place of a section in the manager is
        // its index in the file. The manager owns a shape once Add has succeeded.
        XJBeamCrossSection* shape = XJBeamCrossSection::Create(record->Type, record->Values);
        if (manager->Add(shape) < 0)
        {
            delete shape;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
    }
    // Groups follow each other in the element numbering: after a group of 10 elements, the second
    // group of 5 covers the elements 10 to 14.
    int offset = 0;
    for (int g = 0; g < block->GetNumElementGroups(); ++g)
    {
        const XJFxElementGroup* group = block->GetElementGroup(g);
        const int count = group->NumElements;
        if (group->CrossSectionMapping.GetNumItems() > 0)
        {
            // Each element needs e values, so 3 elements with 2 eccentricities need 6, and element
            // 1 finds its pair at places 2 and 3. The exact count checked here is what keeps the
            // index i * e + j in range below.
            if (e >= 1 && group->Eccentricities.GetNumItems() != e * count)
                return SetError(XJ_ERROR_LOCATION(method), kErrGeneral,
                                "Illegal number of eccentricities in Element Block (ID:%d, Group "
                                "Idx: %d). Found: %d, expected: %d",
                                block->GetBlockID(), g + 1, group->Eccentricities.GetNumItems(),
                                e * count);
            // Entries a short list lacks leave their elements without a section.
            for (int i = 0; i < count && offset + i < total; ++i)
            {
                // The bound on total in the loop keeps groups that together declare more elements
                // than the block from writing past the manager's items. Orientations may be fewer
                // than elements too, and the rest then keep the manager's default.
                if (i < group->CrossSectionMapping.GetNumItems())
                    manager->SetExpansionIndex(offset + i, group->CrossSectionMapping[i]);
                if (i < group->Directions.GetNumItems())
                    manager->SetOrientation(offset + i, group->Directions[i]);
                for (int j = 0; j < e; ++j)
                    manager->SetEccentricity(offset + i, j, group->Eccentricities[i * e + j]);
            }
        }
        // The offset moves on for groups without a mapping as well; otherwise the sections of
        // later groups would land on wrong elements.
        offset += count;
    }
    elements->SetElementExpansionManager(manager.release());
    return true;
}

// ---------------------------------------------------------------------------
// Precomputed display items

bool XJDataXJFxInterface::HasPrecomputedItems() const
{
    return m_pDatabase && m_pDatabase->GetNumBlocks(XJFX_BLOCK_PRECOMPUTED_ITEM) > 0;
}

bool XJDataXJFxInterface::HasGeometryBlock() const
{
    return m_pDatabase && m_pDatabase->GetGeometryBlock();
}

// Looks up the geometry for a state in the tables filled by GetGeometryInfo and gives -1 if they
// are empty or do not list the state.
int XJDataXJFxInterface::GetGeometryIDOfState(int stateID) const
{
    // The tables are filled one after the other, so after a failed addition one may be longer. The
    // shorter length keeps the lookup within both.
    const int n = std::min(m_aiStateIDs.GetNumItems(), m_aiGeometryIDs.GetNumItems());
    if (n == 0)
        return -1;
    // A single geometry serves all states, so the state ID is not compared: state 7 gets it even
    // if the table names state 1.
    if (n == 1)
        return m_aiGeometryIDs[0];
    const int at = m_aiStateIDs.Find(stateID);
    return at >= 0 && at < n ? m_aiGeometryIDs[at] : -1;
}

// A frame set that was never mapped is taken to have the same ID as its case, so files work
// without any call to MapCaseToFrameSet.
int XJDataXJFxInterface::GetCaseID(int frameSetID) const
{
    const int at = m_aiFrameSetIDs.Find(frameSetID);
    return at >= 0 && at < m_aiCaseIDs.GetNumItems() ? m_aiCaseIDs[at] : frameSetID;
}

// Searches the precomputed items for one that matches kind, item ID and case, and returns the
// first. Each block has to be read before it can be compared. Null without an error means that
// nothing matched; a block that cannot be read ends the search with an error, even if it is not
// the one looked for.
XJFxPrecomputedItemBlock* XJDataXJFxInterface::GetPrecomputedItemBlock(int kind, int itemID,
                                                                      int frameSetID)
{
    const char* method = "XJDataXJFxInterface::GetPrecomputedItemBlock";
    if (!m_pDatabase)
        return nullptr;
    const int caseID = GetCaseID(frameSetID);
    for (int i = 0; i < m_pDatabase->GetNumBlocks(XJFX_BLOCK_PRECOMPUTED_ITEM); ++i)
    {
        auto* block = dynamic_cast<XJFxPrecomputedItemBlock*>(
            m_pDatabase->GetBlock(XJFX_BLOCK_PRECOMPUTED_ITEM, i));
        if (!block)
            continue;
        if (!block->ReadBlock())
        {
            SetErrorFromObject(XJ_ERROR_LOCATION(method), *block,
                               "Unable to read precomputed item block (block ID %d) (DB ID %d)",
                               block->GetBlockID(), m_pDatabase->GetDatabaseID());
            return nullptr;
        }
        if (block->GetItemType() == kind && block->GetItemID() == itemID &&
            block->GetCaseID() == caseID)
            return block;
    }
    return nullptr;
}

namespace XJFxInterfacePrecomputed
{
// Holds what differs between the four item kinds that share ReadItemParts: the block's type, the
// type given to the display part and the wording of errors. The notDefined text is used as a
// format string with item ID, state ID and database ID, so it must take exactly three integers in
// this order.
struct Kind
{
    int type;
    unsigned char partKind;
    const char* name;        // in the "Could not find" texts
    const char* notDefined;  // "... (ID %d) not defined for state ID %d (DB ID %d)"
};

const Kind kCutPlane = {XJFX_PRECOMPUTED_CUTPLANE, XJPart::kCutPlane, "cutplane",
                        "Cutplane (ID %d) not defined for state ID %d (DB ID %d)"};
const Kind kCutSurface = {XJFX_PRECOMPUTED_CUTSURFACE, XJPart::kCutSurface, "cut surface",
                          "Cutsurface (ID %d) not defined for state ID %d (DB ID %d)"};
const Kind kIsoSurface = {XJFX_PRECOMPUTED_ISOSURFACE, XJPart::kIsoSurface, "iso surface",
                          "Iso surface (ID %d) not defined for state ID %d (DB ID %d)"};
const Kind kIsoVolume = {XJFX_PRECOMPUTED_ISOVOLUME, XJPart::kIsoVolume, "iso volume",
                         "Iso volume (ID %d) not defined for state ID %d (DB ID %d)"};
} // namespace XJFxInterfacePrecomputed

// Finds a block and reads it, so a non-null result is ready for use. The caller must have made
// sure that a database is present, as FindItemState does. The two text arguments are used only to
// word the error.
XJFxBlock* XJDataXJFxInterface::FindItemBlock(int type, int blockID, const char* what,
                                              const char* kindName, int itemID)
{
    const char* method = "XJDataXJFxInterface::FindItemBlock";
    const int databaseID = m_pDatabase->GetDatabaseID();
    // A negative ID means that the file names no block, so it is reported as not found without a
    // lookup.
    XJFxBlock* block = blockID >= 0 ? m_pDatabase->FindBlock(type, blockID) : nullptr;
    if (!block)
    {
        // The message is built in two steps: the first puts in the words and turns each doubled
        // percent sign into a single one, giving "Could not find node block (block ID %d) for
        // cutplane (ID %d) (DB ID %d)", and SetError then fills the numbers. The words passed in
        // must therefore contain no percent sign.
        const XJString text =
            XJString::Format("Could not find %s (block ID %%d) for %s (ID %%d) (DB ID %%d)", what,
                             kindName);
        SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound, ~text, blockID, itemID,
                 databaseID);
        return nullptr;
    }
    if (!block->ReadBlock())
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", databaseID);
        return nullptr;
    }
    return block;
}

// Finds the record of one precomputed item for a state, going from the frame to its frame set,
// from there to the case and then to the block. Without a frame or frame set the search runs with
// ID -1. The record belongs to the block, so the caller must not free it. Each null answer comes
// with an error.
const XJFxPrecomputedItemState* XJDataXJFxInterface::FindItemState(XJFrame* frame, int kind,
                                                                  int itemID, int stateID,
                                                                  const char* notDefined)
{
    const char* method = "XJDataXJFxInterface::FindItemState";
    if (!m_pDatabase)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen, "%s", "");
        return nullptr;
    }
    const XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    XJFxPrecomputedItemBlock* block =
        GetPrecomputedItemBlock(kind, itemID, frameSet ? frameSet->GetID() : -1);
    if (!block)
    {
        PushError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound, "%s", "");
        return nullptr;
    }
    const XJFxPrecomputedItemState* state = block->FindState(stateID);
    if (!state)
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData, notDefined, itemID, stateID,
                 m_pDatabase->GetDatabaseID());
    return state;
}

// Turns the stored parts of a cut plane, cut surface, iso surface or iso volume into display parts
// and adds them to object. For each record it loads the polygons and nodes, sets the normals, then
// attaches fringes, contour lines and vectors if the record names blocks for them. The state goes
// out through found before any part is read. If a later part fails the result is false, and parts
// added before it stay on object.
bool XJDataXJFxInterface::ReadItemParts(XJFrame* frame, const XJDerivedObjectSettings* settings,
                                        const XJResultID& contourID, int kindType, int stateID,
                                        int partID, XJDisplayDerivedObject* object,
                                        const XJFxPrecomputedItemState** found)
{
    using namespace XJFxInterfacePrecomputed;
    const char* method = "XJDataXJFxInterface::ReadItemParts";
    // A type other than the first three is treated as an iso volume, so a new kind needs a record
    // of its own and a branch here.
    const Kind& kind = kindType == XJFX_PRECOMPUTED_CUTPLANE     ? kCutPlane
                       : kindType == XJFX_PRECOMPUTED_CUTSURFACE ? kCutSurface
                       : kindType == XJFX_PRECOMPUTED_ISOSURFACE ? kIsoSurface
                                                                 : kIsoVolume;
    const int itemID = settings->GetID();
    const XJFxPrecomputedItemState* state =
        FindItemState(frame, kind.type, itemID, stateID, kind.notDefined);
    if (!state)
        return false;
    *found = state;
    const int databaseID = m_pDatabase->GetDatabaseID();
    // These casts give null when the settings are of another kind, and the pointers serve below as
    // tests for cut planes and cut surfaces.
    const XJCutPlane* plane = dynamic_cast<const XJCutPlane*>(settings);
    const XJCutSurface* surface = dynamic_cast<const XJCutSurface*>(settings);
    for (int k = 0; k < state->Parts.GetNumItems(); ++k)
    {
        const XJFxPrecomputedItemPart* record = state->Parts[k];
        auto* ifsBlock = dynamic_cast<XJFxIndexedFaceSetBlock*>(FindItemBlock(
            XJFX_BLOCK_INDEXED_FACE_SET, record->IFSBlockID, "IFS block", kind.name, itemID));
        if (!ifsBlock)
            return false;
        auto* nodeBlock = dynamic_cast<XJFxNodeBlock*>(FindItemBlock(
            XJFX_BLOCK_NODES, record->NodeBlockID, "node block", kind.name, itemID));
        if (!nodeBlock)
            return false;
        std::unique_ptr<XJPart> part(new (std::nothrow) XJPart(kind.partKind));
        XJRef<XJDisplayNodes> displayNodes(new (std::nothrow) XJDisplayNodes);
        XJNodes* nodes = new (std::nothrow) XJNodes;
        if (!part || !displayNodes || !nodes)
        {
            // The node object has no holder until SetNodes, so it is freed by hand when one of the
            // other allocations failed.
            delete nodes;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        displayNodes->SetNodes(nodes);
        XJRef<XJPartIFS> ifs(ifsBlock->GetIFS());
        if (!ifs)
        {
            if (kind.type == XJFX_PRECOMPUTED_CUTPLANE)
                return PushError(XJ_ERROR_LOCATION(method), kErrGeneral,
                                 "Unable to create IFS part for cutplane %d (DB ID %d)", itemID,
                                 databaseID);
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *ifsBlock, "(DB ID %d)",
                                      databaseID);
        }
        part->SetPartIFS(ifs.Get());
        XJVectorArray* xyz = nodeBlock->GetCoordinates();
        // The block keeps its own array: the nodes get a copy.
        for (int i = 0; i < xyz->GetNumItems(); ++i)
            if (nodes->AddNode((*xyz)[i]) < 0)
                return SetAllocError(XJ_ERROR_LOCATION(method));
        // A flat plane has one normal for all its polygons, taken from the settings. When a vector
        // result is shown as displacement the surface is no longer flat, so the normals are
        // computed from the polygons, as for the other kinds.
        if (plane && !plane->GetVectorResultAsDisplacement())
        {
            if (!displayNodes->SetConstantNormals(plane->GetNormal(), ifs->GetNumPolygons()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        else
            ifs->ComputeNormals(displayNodes.Get(), false, nullptr, 3.4028235e38f);
        part->SetDisplayNodes(displayNodes.Get());
        part->SetID(partID);
        part->SetFrame(frame);
        ifs->SetFlag(false);
        part->UpdateEdgeTypes();
        // Only cut surfaces carry a matrix, and an identity is not set at all. This happens ahead
        // of the bounding box update below so that the boxes are made with the matrix in place.
        if (surface && !surface->GetTransformationMatrix().IsIdentity())
            part->SetTransformationMatrix(&surface->GetTransformationMatrix());
        part->UpdateBoundingBoxes(true, true, true);
        // A block ID of -1 means that the item was stored without this result; any other ID must
        // lead to a readable block of values, or the whole item fails.
        if (record->FringesResultBlockID != -1)
        {
            auto* values = dynamic_cast<XJFxResultValuesBlock*>(
                FindItemBlock(XJFX_BLOCK_RESULT_VALUES, record->FringesResultBlockID,
                              "fringes scalar result values block", kind.name, itemID));
            if (!values)
                return false;
            XJRef<XJPartScalarResult> fringes(new (std::nothrow) XJPartScalarResult);
            XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
            if (!fringes || !data)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // Cut planes store how their fringe values are laid out; for the other kinds the
            // values are taken as one per node.
            data->SetMapping(kind.type == XJFX_PRECOMPUTED_CUTPLANE
                                 ? XJResultMapping(record->FringesResultMapping)
                                 : XJ_RM_PER_NODE);
            const XJFloatArray* v = values->GetFloatValues();
            // An empty value array is accepted and leaves the result without values; only a failed
            // addition is an error.
            if (v && v->GetNumItems() > 0 && !data->AddValues(v->GetData(), v->GetNumItems()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            fringes->SetDataPartResult(data.Get());
            fringes->SetResultID(settings->GetMappedScalarResultID());
            part->SetScalarResult(fringes.Get());
            part->UpdateScalarResult(false);
        }
        // Iso volumes have no contour lines, so a block named for them is ignored, which fits
        // GetIsoVolume passing an empty contour ID.
        if (record->ContourLinesResultBlockID != -1 && kind.type != XJFX_PRECOMPUTED_ISOVOLUME)
        {
            auto* values = dynamic_cast<XJFxResultValuesBlock*>(
                FindItemBlock(XJFX_BLOCK_RESULT_VALUES, record->ContourLinesResultBlockID,
                              "contour scalar result values block", kind.name, itemID));
            if (!values)
                return false;
            XJRef<XJPartContourLines> lines(new (std::nothrow) XJPartContourLines);
            XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
            if (!lines || !data)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            data->SetMapping(XJ_RM_PER_NODE);
            const XJFloatArray* v = values->GetFloatValues();
            if (v && v->GetNumItems() > 0 && !data->AddValues(v->GetData(), v->GetNumItems()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // The ranges are worked out here for cut planes only, after the values are in and
            // before the data is attached.
            if (plane)
                data->UpdateRanges();
            lines->SetDataPartResult(data.Get());
            lines->SetResultID(contourID);
            part->SetContourLines(lines.Get());
            part->UpdateContourLines();
        }
        if (record->VectorResultBlockID != -1)
        {
            auto* values = dynamic_cast<XJFxResultValuesBlock*>(
                FindItemBlock(XJFX_BLOCK_RESULT_VALUES, record->VectorResultBlockID,
                              "vector result values block", kind.name, itemID));
            if (!values)
                return false;
            XJRef<XJPartVectorResult> vector(new (std::nothrow) XJPartVectorResult);
            XJRef<XJDataPartVectorResult> data(new (std::nothrow) XJDataPartVectorResult);
            if (!vector || !data)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            data->SetMapping(XJ_RM_PER_NODE);
            const XJVectorArray* v = values->GetVectorValues();
            for (int i = 0; v && i < v->GetNumItems(); ++i)
                if (!data->AddVector((*v)[i]))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
            if (plane)
                data->UpdateRanges();
            vector->SetDataPartResult(data.Get());
            vector->SetResultID(settings->GetMappedVectorResultID());
            part->AddVectorResult(vector.Get());
        }
        // The unique pointer gives the finished part to the object; until this line an early
        // return frees it together with all that was attached.
        object->AddPart(part.release());
    }
    return true;
}

// Adds the regular grid that a cut plane may store next to its polygons: points, a flag for each
// point and optional scalars and vectors. A grid node block of -1 means there is none, which is
// success. The grid is set on cutPlane only when it is completely filled.
bool XJDataXJFxInterface::ReadCutPlaneGrid(const XJFxPrecomputedItemState* state, int itemID,
                                           XJDisplayCutPlane* cutPlane)
{
    const char* method = "XJDataXJFxInterface::ReadCutPlaneGrid";
    if (state->GridNodeBlockID == -1)
        return true;
    const int databaseID = m_pDatabase->GetDatabaseID();
    // Finds and reads a block as FindItemBlock does, but with a message that mentions the grid, so
    // the reader can tell which of the item's blocks is concerned.
    auto find = [&](int type, int blockID, const char* what) -> XJFxBlock* {
        XJFxBlock* block = blockID >= 0 ? m_pDatabase->FindBlock(type, blockID) : nullptr;
        if (!block)
        {
            const XJString text = XJString::Format(
                "Could not find %s (block ID %%d) for cutplane (ID %%d) regular grid. (DB ID %%d)",
                what);
            SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound, ~text, blockID, itemID,
                     databaseID);
            return nullptr;
        }
        if (!block->ReadBlock())
        {
            SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", databaseID);
            return nullptr;
        }
        return block;
    };
    auto* nodes = dynamic_cast<XJFxNodeBlock*>(find(XJFX_BLOCK_NODES, state->GridNodeBlockID,
                                                    "node block"));
    if (!nodes)
        return false;
    // The flags are required for a grid, so an ID of -1 is an error here, unlike for the scalars
    // and vectors below.
    auto* flags = dynamic_cast<XJFxResultValuesBlock*>(
        find(XJFX_BLOCK_RESULT_VALUES, state->ComputedResultBlockID, "result values block"));
    if (!flags)
        return false;
    XJFxResultValuesBlock* scalars = nullptr;
    XJFxResultValuesBlock* vectors = nullptr;
    if (state->GridScalarResultBlockID != -1 &&
        !(scalars = dynamic_cast<XJFxResultValuesBlock*>(find(
              XJFX_BLOCK_RESULT_VALUES, state->GridScalarResultBlockID,
              "scalar result values block"))))
        return false;
    if (state->GridVectorResultBlockID != -1 &&
        !(vectors = dynamic_cast<XJFxResultValuesBlock*>(find(
              XJFX_BLOCK_RESULT_VALUES, state->GridVectorResultBlockID,
              "vector result values block"))))
        return false;
    // The sizes come from the file: the grid is made only when every block
    // holds one item per grid point, so a forged size allocates nothing.
    const int numI = state->NumI;
    const int numJ = state->NumJ;
    const int count = nodes->GetCoordinates()->GetNumItems();
    const XJFloatArray* flagValues = flags->GetFloatValues();
    const XJFloatArray* scalarValues = scalars ? scalars->GetFloatValues() : nullptr;
    const XJVectorArray* vectorValues = vectors ? vectors->GetVectorValues() : nullptr;
    // The division comes before the product so that numI * numJ cannot overflow: for 65536 by
    // 65536 the limit is 32767 and the test ends there. A grid of 3 by 4 needs exactly 12 points,
    // 12 flags and, if given, 12 scalars and 12 vectors. This is what makes the loop below stay in
    // range.
    const bool sized = numI > 0 && numJ > 0 && numI <= INT_MAX / numJ && numI * numJ == count &&
                       flagValues && flagValues->GetNumItems() == count &&
                       (!scalars || (scalarValues && scalarValues->GetNumItems() == count)) &&
                       (!vectors || (vectorValues && vectorValues->GetNumItems() == count));
    if (!sized)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Regular grid of cutplane (ID %d) does not match its %d points (DB ID %d)",
                        itemID, count, databaseID);
    std::unique_ptr<XJCutPlaneGrid> grid(
        new (std::nothrow) XJCutPlaneGrid(numI, numJ, scalars != nullptr, vectors != nullptr));
    if (!grid || !grid->IsComplete())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    const XJVectorArray& points = *nodes->GetCoordinates();
    // All arrays use the same running index, so values and points belong together in the order of
    // the file.
    for (int k = 0; k < count; ++k)
    {
        grid->m_pPoints[k] = points[k];
        // The flag is stored as a float and cut to a whole number first: 1.0 marks a valid point,
        // while 0.4 becomes 0 and marks an invalid one.
        grid->m_pValid[k] = static_cast<unsigned char>(static_cast<int>((*flagValues)[k])) != 0;
        if (scalars)
            grid->m_pScalars[k] = (*scalarValues)[k];
        if (vectors)
            grid->m_pVectors[k] = (*vectorValues)[k];
    }
    cutPlane->SetGrid(grid.release());
    return true;
}

// Reads the parts first and then the grid. The state pointer is set only if reading the parts got
// that far, so the order of the two calls must stay. If the grid fails the result is false
// although the parts are already on cutPlane.
bool XJDataXJFxInterface::GetCutPlane(XJFrame* frame, XJCutPlane* settings, int stateID,
                                      int partID, XJDisplayCutPlane* cutPlane)
{
    if (!settings || !cutPlane)
        return false;
    const XJFxPrecomputedItemState* state = nullptr;
    return ReadItemParts(frame, settings, settings->GetContourLinesResultID(),
                         XJFX_PRECOMPUTED_CUTPLANE, stateID, partID, cutPlane, &state) &&
           ReadCutPlaneGrid(state, settings->GetID(), cutPlane);
}

// Uses the shared part reader alone, since only cut planes have a grid. The state it returns is
// not needed; null settings or a null target give false without an error, as in the other item
// getters.
bool XJDataXJFxInterface::GetCutSurface(XJFrame* frame, XJCutSurface* settings, int stateID,
                                        int partID, XJDisplayCutSurface* cutSurface)
{
    const XJFxPrecomputedItemState* state = nullptr;
    return settings && cutSurface &&
           ReadItemParts(frame, settings, settings->GetContourLinesResultID(),
                         XJFX_PRECOMPUTED_CUTSURFACE, stateID, partID, cutSurface, &state);
}

// Differs from GetCutSurface in the kind passed on, which chooses the block searched for, the
// display part type and the error texts.
bool XJDataXJFxInterface::GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int stateID,
                                        int partID, XJDisplayIsoSurface* isoSurface)
{
    const XJFxPrecomputedItemState* state = nullptr;
    return settings && isoSurface &&
           ReadItemParts(frame, settings, settings->GetContourLinesResultID(),
                         XJFX_PRECOMPUTED_ISOSURFACE, stateID, partID, isoSurface, &state);
}

// Passes an empty result ID for the contour lines, because ReadItemParts makes none for this kind.
bool XJDataXJFxInterface::GetIsoVolume(XJFrame* frame, XJIsoVolume* settings, int stateID,
                                       int partID, XJDisplayIsoVolume* isoVolume)
{
    const XJFxPrecomputedItemState* state = nullptr;
    return settings && isoVolume &&
           ReadItemParts(frame, settings, XJResultID(), XJFX_PRECOMPUTED_ISOVOLUME, stateID,
                         partID, isoVolume, &state);
}

// Loads a stored particle trace: positions from a node block and, if present, times, scalars and
// vectors with one value per position. It does not use ReadItemParts, since a trace has points and
// values but no polygon parts. All is checked before trace is changed.
bool XJDataXJFxInterface::GetParticleTrace(XJFrame* frame, XJParticleTrace* settings, int stateID,
                                           XJDisplayParticleTrace* trace)
{
    const char* method = "XJDataXJFxInterface::GetParticleTrace";
    if (!settings || !trace)
        return false;
    const int itemID = settings->GetID();
    const XJFxPrecomputedItemState* state =
        FindItemState(frame, XJFX_PRECOMPUTED_PARTICLETRACE, itemID, stateID,
                      "Particle trace (ID %d) not defined for state ID %d (DB ID %d)");
    if (!state)
        return false;
    auto* nodes = dynamic_cast<XJFxNodeBlock*>(FindItemBlock(
        XJFX_BLOCK_NODES, state->PositionNodeBlockID, "node block", "particle trace", itemID));
    if (!nodes)
        return false;
    // Treats -1 as "not stored": it answers true and leaves the output null. Any other ID must
    // lead to a readable block of values, and false means that FindItemBlock failed or the block
    // is of another kind.
    auto values = [&](int blockID, const char* what, XJFxResultValuesBlock** out) {
        *out = nullptr;
        if (blockID == -1)
            return true;
        *out = dynamic_cast<XJFxResultValuesBlock*>(
            FindItemBlock(XJFX_BLOCK_RESULT_VALUES, blockID, what, "particle trace", itemID));
        return *out != nullptr;
    };
    XJFxResultValuesBlock* times = nullptr;
    XJFxResultValuesBlock* scalars = nullptr;
    XJFxResultValuesBlock* vectors = nullptr;
    if (!values(state->TimeResultBlockID, "trace time result values block", &times) ||
        !values(state->TraceScalarResultBlockID, "trace scalar result values block", &scalars) ||
        !values(state->TraceVectorResultBlockID, "trace vector result values block", &vectors))
        return false;
    const XJVectorArray& points = *nodes->GetCoordinates();
    const XJFloatArray* timeValues = times ? times->GetFloatValues() : nullptr;
    const XJFloatArray* scalarValues = scalars ? scalars->GetFloatValues() : nullptr;
    const XJVectorArray* vectorValues = vectors ? vectors->GetVectorValues() : nullptr;
    // Every value the file gives belongs to a point: other counts are a
    // damaged file, not a shorter trace.
    const int count = points.GetNumItems();
    // With 50 points an array may hold 50 values or none; 49 or 51 are refused for all three
    // arrays alike.
    auto fits = [count](int n) { return n == 0 || n == count; };
    if ((timeValues && !fits(timeValues->GetNumItems())) ||
        (scalarValues && !fits(scalarValues->GetNumItems())) ||
        (vectorValues && !fits(vectorValues->GetNumItems())))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Failed to set data on particle trace (ID %d) (DB ID %d)", itemID,
                        m_pDatabase->GetDatabaseID());
    // An empty array becomes a null pointer, so Set sees either a full array or none and has no
    // empty case to handle. A trace without points passes no values at all.
    auto given = [count](const auto* a) { return a && count > 0 && a->GetNumItems() > 0 ? a : nullptr; };
    if (!trace->Set(points, given(timeValues), given(scalarValues), given(vectorValues)))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Failed to set data on particle trace (ID %d) (DB ID %d)", itemID,
                        m_pDatabase->GetDatabaseID());
    return true;
}
