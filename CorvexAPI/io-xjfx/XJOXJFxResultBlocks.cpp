/*
 * Moves result values, state lists, element sets, plot curves and precomputed items between memory
 * and the block documents of an XJFx database. The larger arrays go through the database into data
 * files, which the document only names with their item counts. WriteBlock begins a document, adds
 * attributes and child elements and then finishes it. ReadBlock returns at once when the data is
 * loaded, otherwise it replaces the old content and raises the loaded flag last. FreeData drops
 * the bulk content together with that flag, so the next ReadBlock fetches it again. Blocks own the
 * state, group and variable objects added to them.
 */
#include "XJOXJFxResultBlocks.h"

#include "XJOXJFPositionResultBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include <memory>
#include <new>

namespace XJFxResultBlocksImpl
{
// The largest finite float. It fills RefValue when a state element lacks that attribute, which
// keeps 0 available as a real reference value.
const float kUndefinedFloat = 3.4028235e38f;

// One row of a table that pairs a number held in memory with its text in a document. CodeOf and
// NameOf search from the top, so the first matching row counts.
struct CodeName
{
    int code;
    const char* name;
};

// Values of the ItemType attribute. There is no "Unknown" row, so that text, which is written for
// an unlisted code, reads back as XJFX_PRECOMPUTED_UNKNOWN.
const CodeName kItemTypes[] = {
    {0, "Cutplane"}, {1, "IsoSurface"}, {2, "IsoVolume"}, {3, "CutSurface"}, {4, "ParticleTrace"}};

// The row order matters: the state info reader searches only the first three rows. A new keyword
// has to stand before "Other", and the row count passed to CodeOf has to grow with it.
const CodeName kRefTypes[] = {{0, "Time"}, {1, "Frequency"}, {2, "LoadCase"}, {3, "Other"}};

// Compares upper-case copies of the whole text, so "isosurface" and "IsoSurface" both give 1 in
// kItemTypes. The caller decides through none what an unmatched text yields. count limits the
// search to the leading rows and must not exceed N, as the loop has no other bound.
template <size_t N>
int CodeOf(const CodeName (&rows)[N], const XJString& text, int none, size_t count = N)
{
    const XJString upper = text.ToUpper();
    for (size_t i = 0; i < count; ++i)
        if (upper == XJString(rows[i].name).ToUpper())
            return rows[i].code;
    return none;
}

// The reverse of CodeOf, over the whole table. A code without a row becomes the text in none, so
// its number is lost in the document: a RefType of 7 is written as "Unknown" and read back as 3.
template <size_t N> XJString NameOf(const CodeName (&rows)[N], int code, const char* none)
{
    for (const CodeName& row : rows)
        if (row.code == code)
            return XJString(row.name);
    return XJString(none);
}

// Deletes the objects and then empties the array, so no dangling pointer stays behind and a second
// call does nothing. This works only because the arrays own what they point to; an object must not
// sit in two of them.
template <class T> void DeleteAll(XJOArray<T*>& items)
{
    for (int i = 0; i < items.GetNumItems(); ++i)
        delete items[i];
    items.SetSize(0);
}

// Ownership passes to the array only when this returns true. After false, for a null item or a
// failed growth, the caller still has to delete the item, which is why the readers release their
// unique_ptr after this call and not before.
template <class T> bool Append(XJOArray<T*>& items, T* item)
{
    // The index equal to the item count is one past the last entry, so the item goes to the end
    // and the order of insertion is kept.
    return item && items.SetAt(items.GetNumItems(), item);
}

// Per state its "ID" and, when it lists blocks, "ResultValues" with them.
bool WriteStates(TiXmlElement* root, const XJOArray<XJFxStateBlockIDs*>& states)
{
    // A state without blocks still gets its element, just without the "ResultValues" child, and
    // ReadStates turns it back into a state with an empty list. After a failure root holds a
    // partial list, so the callers return before FinishWrite.
    for (int i = 0; i < states.GetNumItems(); ++i)
    {
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "State", "");
        if (!e)
            return false;
        XJXmlElement::SetAttributeInt(e, "ID", states[i]->StateID);
        if (states[i]->BlockIDs.GetNumItems() > 0 &&
            !XJXmlElement::AddIntArray(e, "ResultValues", states[i]->BlockIDs))
            return false;
    }
    return true;
}

// Adds one entry per "State" element in document order. It does not clear the array, so callers
// empty it first. After a failure the entries read so far remain in the array and are still
// deleted by its owner.
bool ReadStates(const TiXmlElement* root, XJOArray<XJFxStateBlockIDs*>& states)
{
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "State"); e;
         e = XJXmlElement::NextSiblingElement(e, "State"))
    {
        // Held by the unique_ptr until the array has accepted it, so the early returns below do
        // not leak the half-filled state.
        std::unique_ptr<XJFxStateBlockIDs> state(new (std::nothrow) XJFxStateBlockIDs);
        if (!state)
            return false;
        state->StateID = XJXmlElement::GetAttributeInt(e, "ID", -1);
        // A missing "ResultValues" is valid and leaves the list empty, whereas one that is present
        // but cannot be read ends the whole read. Testing for the child first keeps the two cases
        // apart.
        if (XJXmlElement::FirstChildElement(e, "ResultValues") &&
            !XJXmlElement::GetIntArray(e, "ResultValues", &state->BlockIDs))
            return false;
        if (!Append(states, state.get()))
            return false;
        state.release();
    }
    return true;
}

// A single state of ID -1 answers for every state; otherwise the first of
// that ID.
template <class State, class ID>
State* FindStateOrEvery(const XJOArray<State*>& states, int stateID, ID State::*field)
{
    const int n = states.GetNumItems();
    if (n == 1 && states[0]->*field == -1)
        return states[0];
    for (int i = 0; i < n; ++i)
        if (states[i]->*field == stateID)
            return states[i];
    return nullptr;
}

// A missing attribute is looked up as an empty name. The temporary string lives until the end of
// the full expression, so its characters stay valid during the call.
int BlockTypeOf(const TiXmlElement* e, const char* name)
{
    return XJFxBlockTypeFromName(~XJXmlElement::GetAttributeString(e, name, ""));
}

// Leaves a negative ID out of the document. The reader uses -1 for a missing attribute, so an
// unset ID comes back as -1 either way.
void SetIfDefined(TiXmlElement* e, const char* name, int value)
{
    if (value >= 0)
        XJXmlElement::SetAttributeInt(e, name, value);
}
} // namespace XJFxResultBlocksImpl

// The older XJF files carry the same arrow names.
int XJFxArrowTypeFromName(const XJString& name)
{
    return XJFArrowTypeFromName(name);
}

XJString XJFxArrowTypeName(int type)
{
    return XJFArrowTypeToName(type);
}

XJString XJFxPrecomputedItemTypeName(int type)
{
    return XJFxResultBlocksImpl::NameOf(XJFxResultBlocksImpl::kItemTypes, type, "Unknown");
}

int XJFxPrecomputedItemTypeFromName(const XJString& name)
{
    return XJFxResultBlocksImpl::CodeOf(XJFxResultBlocksImpl::kItemTypes, name,
                                        XJFX_PRECOMPUTED_UNKNOWN);
}

// ---------------------------------------------------------------------------
// Database look-ups

XJFxResultBlock* XJFxDatabase::FindResultBlock(int resultType, const XJResultID& id) const
{
    // A linear search in the database's block order that returns the first block whose type and ID
    // both agree. The result is a pointer to the block itself, not a copy.
    for (int i = 0; i < GetNumBlocks(XJFX_BLOCK_RESULTS); ++i)
    {
        // The cast gives null for a null pointer and for a block of another class, and the test
        // below passes over both.
        XJFxResultBlock* block = dynamic_cast<XJFxResultBlock*>(GetBlock(XJFX_BLOCK_RESULTS, i));
        if (block && block->GetResultType() == resultType && block->GetResultID() == id)
            return block;
    }
    return nullptr;
}

// Works like FindResultBlock but compares a single number. The default ID of such a block is -1,
// so searching for -1 can find one whose ID was never set.
XJFxTransformationResultsBlock* XJFxDatabase::FindTransformationResultsBlock(int resultID) const
{
    for (int i = 0; i < GetNumBlocks(XJFX_BLOCK_TRANSFORMATION_RESULTS); ++i)
    {
        XJFxTransformationResultsBlock* block = dynamic_cast<XJFxTransformationResultsBlock*>(
            GetBlock(XJFX_BLOCK_TRANSFORMATION_RESULTS, i));
        if (block && block->GetResultID() == resultID)
            return block;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// XJFxResultBlock

XJFxResultBlock::XJFxResultBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iResultType(0), m_iResultMapping(99), m_fDefaultScaleFactor(1.0f),
      m_bAddToNodePositions(false), m_iBaseResultID(-1), m_iDeriveOperation(0), m_iBaseResultType(6)
{
    SetClassName("XJFxResultBlock");
    // FindResultBlock asks the database for blocks under this type and casts them to this class,
    // so the two have to stay paired.
    SetBlockType(XJFX_BLOCK_RESULTS);
}

XJFxResultBlock::~XJFxResultBlock()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
}

// Name, IDs and the other attributes stay; only the states go. Pointers obtained from FindState
// are invalid afterwards.
void XJFxResultBlock::FreeData()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
    SetDataLoaded(false);
}

// A block with a single state of ID -1 returns that state for whatever ID is asked, which suits a
// result that does not change between states. Null means that no state matches.
XJFxStateBlockIDs* XJFxResultBlock::FindState(int stateID) const
{
    return XJFxResultBlocksImpl::FindStateOrEvery(m_states, stateID, &XJFxStateBlockIDs::StateID);
}

// On true the block owns the state and will delete it. A repeated StateID is accepted, but
// FindState then keeps returning the earlier entry.
bool XJFxResultBlock::AddState(XJFxStateBlockIDs* state)
{
    return XJFxResultBlocksImpl::Append(m_states, state);
}

// Shared by ReadMetaData and ReadBlock, so both leave the same values behind. Each field is
// assigned, with a default when its attribute is missing, and nothing from an earlier read
// remains: IDs fall back to -1 and the scale factor to 1.
void XJFxResultBlock::ReadAttributes(const TiXmlElement* root)
{
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    m_sDescription = XJXmlElement::GetAttributeString(root, "Description", "");
    m_iResultType = XJFxParseResultType(XJXmlElement::GetAttributeString(root, "ResultType", ""));
    m_iResultMapping =
        XJFxParseResultMapping(XJXmlElement::GetAttributeString(root, "ResultMapping", ""));
    m_resultID.Set(XJXmlElement::GetAttributeInt(root, "ResultID", -1),
                   XJXmlElement::GetAttributeInt(root, "SectionID", -1));
    m_fDefaultScaleFactor = XJXmlElement::GetAttributeFloat(root, "DefaultScaleFactor", 1.0f);
    m_iBaseResultID = XJXmlElement::GetAttributeInt(root, "BaseResultID", -1);
    m_iBaseResultType =
        XJFxParseResultType(XJXmlElement::GetAttributeString(root, "BaseResultType", "Unknown"));
    m_iDeriveOperation =
        XJFxParseResultComponent(XJXmlElement::GetAttributeString(root, "DeriveOperation", "None"));
}

// Reads the attributes without building the state list, so a caller can learn what the block
// describes before it loads the data.
bool XJFxResultBlock::ReadMetaData()
{
    if (IsMetaDataRead())
        return true;
    // Raised before the document is opened, so the attempt is made once and later calls return
    // true straight away.
    SetMetaDataRead(true);
    XJFxXmlDocument document(false);
    TiXmlElement* root = GetRootElement(&document);
    if (!root)
        return false;
    ReadAttributes(root);
    return true;
}

// Reads the attributes again even after ReadMetaData, because the document is opened afresh and
// the states come from the same root.
bool XJFxResultBlock::ReadBlock()
{
    const char* method = "XJFxResultBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = GetRootElement(&document);
    if (!root)
        return false;
    ReadAttributes(root);
    // A retry after a failed read starts afresh instead of appending.
    XJFxResultBlocksImpl::DeleteAll(m_states);
    if (!XJFxResultBlocksImpl::ReadStates(root, m_states))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // Set only after everything has been read. An earlier return leaves the flag down, and the
    // next call then tries again.
    SetDataLoaded(true);
    return true;
}

// The attribute names have to match those in ReadAttributes. Types, mapping and derive operation
// are stored as text and parsed back there, while the IDs are stored as numbers.
bool XJFxResultBlock::WriteBlock()
{
    const char* method = "XJFxResultBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeString(root, "Name", m_sName);
    XJXmlElement::SetAttributeString(root, "Description", m_sDescription);
    XJXmlElement::SetAttributeString(root, "ResultType", XJFxResultTypeText(m_iResultType));
    XJXmlElement::SetAttributeString(root, "ResultMapping",
                                     XJFxResultMappingText(m_iResultMapping));
    XJXmlElement::SetAttributeInt(root, "ResultID", m_resultID.resultID);
    XJXmlElement::SetAttributeInt(root, "SectionID", m_resultID.secondID);
    XJXmlElement::SetAttributeFloat(root, "DefaultScaleFactor", m_fDefaultScaleFactor);
    XJXmlElement::SetAttributeInt(root, "BaseResultID", m_iBaseResultID);
    XJXmlElement::SetAttributeString(root, "BaseResultType", XJFxResultTypeText(m_iBaseResultType));
    XJXmlElement::SetAttributeString(root, "DeriveOperation",
                                     XJFxResultComponentText(m_iDeriveOperation));
    if (!XJFxResultBlocksImpl::WriteStates(root, m_states))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return FinishWrite(&document, method);
}

// ---------------------------------------------------------------------------
// XJFxResultValuesBlock

XJFxResultValuesBlock::XJFxResultValuesBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iMapToBlockID(-1), m_iMapToBlockType(0), m_iNumDimensions(1),
      m_pIDs(nullptr), m_pIDLookup(nullptr)
{
    // A new block starts with one dimension and no ID list, so it holds scalars, and an item's
    // position doubles as its ID until IDs are supplied.
    SetClassName("XJFxResultValuesBlock");
    SetBlockType(XJFX_BLOCK_RESULT_VALUES);
}

XJFxResultValuesBlock::~XJFxResultValuesBlock()
{
    DropIDs();
}

// The lookup is built from the ID list, so it goes first. Both pointers are reset, which makes
// repeated calls harmless and lets GetValueIndex fall back to plain positions.
void XJFxResultValuesBlock::DropIDs()
{
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    delete m_pIDs;
    m_pIDs = nullptr;
}

// Frees both arrays whatever the dimension is, since the dimension may have changed after one of
// them was filled. The mapping and the number of dimensions stay.
void XJFxResultValuesBlock::FreeData()
{
    m_values.Free();
    m_vectors.Free();
    DropIDs();
    SetDataLoaded(false);
}

// Counts items, not floats. Tensors lie flat in m_values with six floats each, so 12 floats make 2
// items. An unsupported dimension counts as empty.
int XJFxResultValuesBlock::GetNumItems() const
{
    switch (m_iNumDimensions)
    {
    case 1:
        return m_values.GetNumItems();
    case 3:
        return m_vectors.GetNumItems();
    case 6:
        return m_values.GetNumItems() / 6;
    default:
        return 0;
    }
}

// Tensors share the scalar array, so with six dimensions the caller gets six consecutive floats
// per item. With three dimensions the result is null, and GetVectorValues has to be used instead.
XJFloatArray* XJFxResultValuesBlock::GetScalarValues()
{
    return m_iNumDimensions == 1 || m_iNumDimensions == 6 ? &m_values : nullptr;
}

XJVectorArray* XJFxResultValuesBlock::GetVectorValues()
{
    return m_iNumDimensions == 3 ? &m_vectors : nullptr;
}

// Turns an ID into an item position. Without an ID list the ID is the position itself, checked
// against the item count. With IDs {10, 20, 30} the ID 20 gives 1. For tensors the result is an
// item position, so the first float of that item is at six times the result.
int XJFxResultValuesBlock::GetValueIndex(int id)
{
    if (!m_pIDs)
        return id >= 0 && id < GetNumItems() ? id : -1;
    // Built on first use and kept for later calls. Methods here that change the IDs delete it, and
    // a new one that does so has to delete it too, or searches would use outdated positions.
    if (!m_pIDLookup)
    {
        m_pIDLookup = new (std::nothrow) XJIntArrayLookup(*m_pIDs);
        // Creating the object and building its index can fail separately. Deleting it in both
        // cases means that a later call starts again and does not search an unbuilt index.
        if (!m_pIDLookup || !m_pIDLookup->Build())
        {
            delete m_pIDLookup;
            m_pIDLookup = nullptr;
            SetAllocError(XJ_ERROR_LOCATION("XJFxResultValuesBlock::GetValueIndex()"));
            return -1;
        }
    }
    return m_pIDLookup->FindIndex(id);
}

// Prepares storage for count items, and for as many IDs when withIDs is set. setCount is passed on
// to the arrays: SetValue and SetVector need existing items, while AddScalar and AddVector need
// allocated room beyond the current item count. The dimension has to be set beforehand because it
// selects the array.
bool XJFxResultValuesBlock::Allocate(int count, bool withIDs, bool setCount)
{
    const char* method = "XJFxResultValuesBlock::Allocate()";
    if (count <= 0)
        return false;
    // Dividing first keeps count * 6 within int: 357913941 tensors need 2147483646 floats, and one
    // tensor more would overflow.
    bool ok;
    if (m_iNumDimensions == 1)
        ok = m_values.SetSize(count, -1, setCount);
    else if (m_iNumDimensions == 6)
        ok = count <= INT_MAX / 6 && m_values.SetSize(count * 6, -1, setCount);
    else
        ok = m_vectors.SetSize(count, -1, setCount);
    if (!ok)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (withIDs)
    {
        // The lookup describes the old list, so it must not outlive the resizing below.
        delete m_pIDLookup;
        m_pIDLookup = nullptr;
        if (!m_pIDs)
            m_pIDs = new (std::nothrow) XJIntArray;
        if (!m_pIDs || !m_pIDs->SetSize(count, -1, setCount))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return true;
}

// Shared by the SetResults methods as their last step. Null ids count as success and leave an ID
// list that already exists in place. The lookup is dropped in either case and is rebuilt when next
// needed.
bool XJFxResultValuesBlock::CopyIDs(const int* ids, int count, const char* method)
{
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    if (!ids)
        return true;
    if (!m_pIDs)
        m_pIDs = new (std::nothrow) XJIntArray;
    // SetData brings in the values and Resize then fixes the length at count, so the list matches
    // the number of results that the caller has just stored.
    if (!m_pIDs || !m_pIDs->SetData(ids, count) || !m_pIDs->Resize(count, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// count is the number of items, so values must hold count, 3 * count or 6 * count floats depending
// on the dimension: 10 vectors need 30 floats. ids, when given, must hold one entry per item, even
// for tensors.
bool XJFxResultValuesBlock::SetResults(const float* values, int count, const int* ids)
{
    const char* method = "XJFxResultValuesBlock::SetResults()";
    if (count <= 0 || !values)
        return false;
    bool ok;
    // The vector branch reads the floats as XJVector objects, which relies on that type being
    // exactly three consecutive floats.
    if (m_iNumDimensions == 1)
        ok = m_values.SetData(values, count) && m_values.Resize(count, -1, true);
    else if (m_iNumDimensions == 3)
        ok = m_vectors.SetData(reinterpret_cast<const XJVector*>(values), count) &&
             m_vectors.Resize(count, -1, true);
    else if (m_iNumDimensions == 6)
        // Tensors: six floats per item.
        ok = count <= INT_MAX / 6 && m_values.SetData(values, count * 6) &&
             m_values.Resize(count * 6, -1, true);
    else
        return false;
    if (!ok)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return CopyIDs(ids, count, method);
}

// For scalars only; tensors have to go through the pointer version. The old values are freed
// before the copy, so the argument must not be the array that GetScalarValues returned for this
// same block.
bool XJFxResultValuesBlock::SetResults(const XJFloatArray& values, const XJIntArray* ids)
{
    const char* method = "XJFxResultValuesBlock::SetResults()";
    if (m_iNumDimensions != 1)
        return false;
    m_values.Free();
    if (!m_values.AddGrow(values))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // The length of ids is not compared with that of values here. WriteBlock makes that comparison
    // and refuses a mismatch.
    return CopyIDs(ids ? ids->GetData() : nullptr, ids ? ids->GetNumItems() : 0, method);
}

// The counterpart for vectors. Here too the block's own array must not be the argument, because it
// is emptied before the copy.
bool XJFxResultValuesBlock::SetResults(const XJVectorArray& values, const XJIntArray* ids)
{
    const char* method = "XJFxResultValuesBlock::SetResults()";
    if (m_iNumDimensions != 3)
        return false;
    m_vectors.Free();
    if (!m_vectors.AddGrow(values))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return CopyIDs(ids ? ids->GetData() : nullptr, ids ? ids->GetNumItems() : 0, method);
}

// Appends one value within the room that Allocate obtained and refuses when that room is used up.
// A negative id means that no ID is stored. In a block with an ID list each value needs its ID,
// since WriteBlock demands equal counts.
bool XJFxResultValuesBlock::AddScalar(float value, int id)
{
    const int n = m_values.GetNumItems();
    if (m_iNumDimensions != 1 || n >= m_values.GetNumAllocated())
        return false;
    // The ID list is tested before the value is stored, so a refused call changes neither array
    // and the two stay in step.
    if (id >= 0 && (!m_pIDs || m_pIDs->GetNumItems() >= m_pIDs->GetNumAllocated()))
        return false;
    m_values.SetGrow(n, value);
    if (id >= 0)
    {
        m_pIDs->Add(id);
        delete m_pIDLookup;
        m_pIDLookup = nullptr;
    }
    return true;
}

// Follows the same rules as AddScalar, with the capacity taken from the vector array. A negative
// id again adds the value alone.
bool XJFxResultValuesBlock::AddVector(const XJVector& value, int id)
{
    const int n = m_vectors.GetNumItems();
    if (m_iNumDimensions != 3 || n >= m_vectors.GetNumAllocated())
        return false;
    if (id >= 0 && (!m_pIDs || m_pIDs->GetNumItems() >= m_pIDs->GetNumAllocated()))
        return false;
    m_vectors.SetGrow(n, value);
    if (id >= 0)
    {
        m_pIDs->Add(id);
        delete m_pIDLookup;
        m_pIDLookup = nullptr;
    }
    return true;
}

// Overwrites an existing value and does not extend the array. For tensors index counts single
// floats, not items. A negative id leaves the stored ID as it is.
bool XJFxResultValuesBlock::SetValue(int index, int id, float value)
{
    if ((m_iNumDimensions != 1 && m_iNumDimensions != 6) || index < 0 ||
        index >= m_values.GetNumItems())
        return false;
    // Converts a float position into an item position: with six dimensions index 13 belongs to
    // item 2, whose floats are 12 to 17. With one dimension both are the same. The division comes
    // after the dimension check, so the divisor is 1 or 6.
    const int item = index / m_iNumDimensions;
    if (id >= 0 && (!m_pIDs || item >= m_pIDs->GetNumItems()))
        return false;
    m_values[index] = value;
    if (id >= 0)
    {
        (*m_pIDs)[item] = id;
        // An ID has changed in place, which the lookup would not notice.
        delete m_pIDLookup;
        m_pIDLookup = nullptr;
    }
    return true;
}

// Here index is an item position, unlike in SetValue, so it serves for the vector and its ID
// alike. Both bounds are checked before anything is written.
bool XJFxResultValuesBlock::SetVector(int index, const XJVector& value, int id)
{
    if (m_iNumDimensions != 3 || index < 0 || index >= m_vectors.GetNumItems())
        return false;
    if (id >= 0 && (!m_pIDs || index >= m_pIDs->GetNumItems()))
        return false;
    m_vectors[index] = value;
    if (id >= 0)
    {
        (*m_pIDs)[index] = id;
        delete m_pIDLookup;
        m_pIDLookup = nullptr;
    }
    return true;
}

// Maps range.min to 0 and range.max to 1: with a range of 2 to 6 the value 3 becomes 0.25. Values
// outside the range are not clamped, so 8 becomes 1.5. A range of zero length sets each value to 1
// and so avoids a division by zero. Vectors are not touched.
void XJFxResultValuesBlock::NormalizeValues(const XJFloatRange& range)
{
    const float length = range.max - range.min;
    for (int i = 0; i < m_values.GetNumItems(); ++i)
        m_values[i] = length == 0.0f ? 1.0f : (m_values[i] - range.min) / length;
}

// The document receives the mapping, the dimension and the file names; the numbers themselves go
// to one data file, and the IDs to a second one if there are any.
bool XJFxResultValuesBlock::WriteBlock()
{
    const char* method = "XJFxResultValuesBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    // The reader loads both files with one shared count, so a differing number of IDs could not be
    // restored. It is rejected before a data file is written.
    const int n = GetNumItems();
    if (m_pIDs && m_pIDs->GetNumItems() != n)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "%d result IDs for %d items", m_pIDs->GetNumItems(), n);
    XJXmlElement::SetAttributeInt(root, "MapToBlockID", m_iMapToBlockID);
    XJXmlElement::SetAttributeString(root, "MapToBlockType", XJFxBlockTypeName(m_iMapToBlockType));
    XJXmlElement::SetAttributeInt(root, "NumDimensions", m_iNumDimensions);
    XJXmlElement::SetAttributeBool(root, "WithID", m_pIDs != nullptr);
    const XJString base = GetDataFileBaseName();
    bool ok = true;
    if (m_iNumDimensions == 1)
        ok = m_pDatabase->WriteDataFloat(base, &m_values);
    else if (m_iNumDimensions == 3)
        ok = m_pDatabase->WriteDataVector(base, &m_vectors);
    else if (m_iNumDimensions == 6)
        ok = m_pDatabase->WriteDataTensor(base, &m_values);
    // The ID file takes its name from the data file: a base of "A" gives "A-IDs". The same text is
    // passed to WriteDataInt and AddFile, so the document refers to the file that was written.
    const XJString idBase = m_pIDs ? base + "-IDs" : XJString("");
    if (!ok || (m_pIDs && !m_pDatabase->WriteDataInt(idBase, m_pIDs, 1)) ||
        !m_pDatabase->AddFile(root, base, n, idBase))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    return FinishWrite(&document, method);
}

// Reads the mapping and dimension first, since the dimension selects the array and the database
// method for the data file.
bool XJFxResultValuesBlock::ReadBlock()
{
    const char* method = "XJFxResultValuesBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = GetRootElement(&document);
    if (!root)
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                         "Cannot get info from Xml (Result values block ID %d)", m_iID);
    // Cleared before reading, so a retry after a failure, or a document with another dimension,
    // does not mix with older values.
    m_values.Free();
    m_vectors.Free();
    DropIDs();
    m_iMapToBlockID = XJXmlElement::GetAttributeInt(root, "MapToBlockID", -1);
    m_iMapToBlockType = XJFxResultBlocksImpl::BlockTypeOf(root, "MapToBlockType");
    m_iNumDimensions = XJXmlElement::GetAttributeInt(root, "NumDimensions", 1);
    const bool withIDs = XJXmlElement::GetAttributeBool(root, "WithID", false);
    // Checked before the data is touched. The last branch of the read below relies on it, since it
    // takes whatever is not 1 or 3 as a tensor.
    if (m_iNumDimensions != 1 && m_iNumDimensions != 3 && m_iNumDimensions != 6)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Illegal number of dimensions for result values");
    XJString file;
    XJString idFile;
    int count = 0;
    // Without a data file the block holds no values.
    if (m_pDatabase->GetFile(root, &file, &count, &idFile))
    {
        bool ok;
        if (m_iNumDimensions == 1)
            ok = m_pDatabase->ReadDataFloat(file, &m_values, count);
        else if (m_iNumDimensions == 3)
            ok = m_pDatabase->ReadDataVector(file, &m_vectors, count);
        else
            ok = m_pDatabase->ReadDataTensor(file, &m_values, count);
        if (!ok)
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading node data");
        // IDs are loaded only when the document both announces them and names a file. Otherwise
        // m_pIDs stays null and positions serve as IDs.
        if (withIDs && !idFile.IsBlank())
        {
            m_pIDs = new (std::nothrow) XJIntArray;
            if (!m_pIDs)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            if (!m_pDatabase->ReadDataInt(idFile, m_pIDs, count))
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                          "Error reading result IDs");
            // The index is built on the first look-up.
        }
    }
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxPositionResultValuesBlock

XJFxPositionResultValuesBlock::XJFxPositionResultValuesBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iDimension(1), m_iMapToBlockID(-1), m_bGlobalPositions(true),
      m_bGlobalResults(true), m_color{255, 255, 255}, m_fScalingFactor(1.0f)
{
    SetClassName("XJFxPositionResultValuesBlock");
    SetBlockType(XJFX_BLOCK_POSITION_RESULT_VALUES);
}

XJFxPositionResultValuesBlock::~XJFxPositionResultValuesBlock() = default;

// Only the arrays go. Dimension, mapping, colour and scaling factor keep their values.
void XJFxPositionResultValuesBlock::FreeData()
{
    m_elementIndices.Free();
    m_positions.Free();
    m_scalars.Free();
    m_vectors.Free();
    m_vectorTypes.Free();
    SetDataLoaded(false);
}

void XJFxPositionResultValuesBlock::SetVectorColor(unsigned char red, unsigned char green,
                                                   unsigned char blue)
{
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
}

// Sizes the arrays with their item counts set, so the setters can then fill them by index in any
// order. The dimension has to be chosen first: 1 prepares scalars, any other value prepares
// vectors with their types. False can leave some arrays already resized.
bool XJFxPositionResultValuesBlock::Allocate(int count)
{
    if (count <= 0)
        return false;
    if (m_iDimension == 1)
    {
        if (!m_scalars.SetSize(count, -1, true))
            return false;
    }
    else if (!m_vectors.SetSize(count, -1, true) || !m_vectorTypes.SetSize(count, -1, true))
        return false;
    return m_elementIndices.SetSize(count, -1, true) && m_positions.SetSize(count, -1, true);
}

// Writes directly at index without a range check of its own, so the caller keeps it from 0 up to
// one below the count given to Allocate. The same holds for the three setters that follow.
bool XJFxPositionResultValuesBlock::SetPosition(int index, const XJVector& position,
                                                int elementIndex)
{
    m_positions[index] = position;
    m_elementIndices[index] = elementIndex;
    return true;
}

// The element index comes before the value here, but last in the other setters. Since int and
// float convert into each other, swapped arguments would still compile.
bool XJFxPositionResultValuesBlock::SetScalarValue(int index, int elementIndex, float value)
{
    m_scalars[index] = value;
    m_elementIndices[index] = elementIndex;
    return true;
}

// Needs a block allocated with a dimension other than 1, because only then does Allocate size the
// vector array.
bool XJFxPositionResultValuesBlock::SetVectorValue(int index, const XJVector& value,
                                                   int elementIndex)
{
    m_vectors[index] = value;
    m_elementIndices[index] = elementIndex;
    return true;
}

// Like the other setters it stores the element index as well. They share one slot per index and
// the last call wins, so the same element has to be passed each time.
bool XJFxPositionResultValuesBlock::SetVectorType(int index, int type, int elementIndex)
{
    m_vectorTypes[index] = type;
    m_elementIndices[index] = elementIndex;
    return true;
}

// Checks the block before the document is begun, so a refused block writes nothing. Positions and
// element indices are stored for both dimensions, followed by either the scalars or the vectors
// with their types.
bool XJFxPositionResultValuesBlock::WriteBlock()
{
    const char* method = "XJFxPositionResultValuesBlock::WriteBlock()";
    // An error already recorded on this block keeps its code, and the messages below are pushed
    // with it. Without one the general code is used.
    const int code = HasError() ? GetErrorRecord()->GetCode() : kErrGeneral;
    if (m_iDimension != 1 && m_iDimension != 3)
        return PushError(XJ_ERROR_LOCATION(method), code, "Result has illegal dimension.");
    if (m_iMapToBlockID < 0)
        return PushError(XJ_ERROR_LOCATION(method), code,
                         "No map to block ID (element) specified.");
    // The dimension decides which array counts as the results. Element indices may be absent
    // altogether, but if there are any, there has to be one per result.
    const int results = m_iDimension == 1 ? m_scalars.GetNumItems() : m_vectors.GetNumItems();
    if (m_elementIndices.GetNumItems() > 0 && m_elementIndices.GetNumItems() != results)
        return PushError(XJ_ERROR_LOCATION(method), code, "Num IDs differs from num. results");
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "Dimension", m_iDimension);
    XJXmlElement::SetAttributeInt(root, "MapToBlockID", m_iMapToBlockID);
    XJXmlElement::SetAttributeBool(root, "GlobalPositions", m_bGlobalPositions);
    XJXmlElement::SetAttributeBool(root, "GlobalResults", m_bGlobalResults);
    XJXmlElement::SetAttributeColor(root, "VectorColor", m_color[0], m_color[1], m_color[2]);
    XJXmlElement::SetAttributeFloat(root, "ScalingFactor", m_fScalingFactor);
    const XJString base = GetDataFileBaseName();
    XJFxDatabase* db = m_pDatabase;
    const XJString positions = base + "-Positions";
    const XJString indices = base + "-PositionIDs";
    // The reader needs the element indices, so an empty list is written
    // too: a file it refused could otherwise be written.
    bool ok = db->WriteDataVector(positions, &m_positions) &&
              db->AddFileInfo(root, "Positions", positions, m_positions.GetNumItems()) &&
              db->WriteDataInt(indices, &m_elementIndices, 1) &&
              db->AddFileInfo(root, "ElementIndices", indices, m_elementIndices.GetNumItems());
    // The element names used here are the ones ReadBlock asks for. Each file is written before it
    // is registered, and the first failure skips whatever follows.
    if (ok && m_iDimension == 1)
    {
        const XJString scalars = base + "-ScalarResult";
        ok = db->WriteDataFloat(scalars, &m_scalars) &&
             db->AddFileInfo(root, "ScalarResult", scalars, m_scalars.GetNumItems());
    }
    else if (ok)
    {
        const XJString vectors = base + "-VectorResult";
        const XJString types = base + "-VectorTypes";
        ok = db->WriteDataVector(vectors, &m_vectors) &&
             db->AddFileInfo(root, "VectorResult", vectors, m_vectors.GetNumItems()) &&
             db->WriteDataInt(types, &m_vectorTypes, 1) &&
             db->AddFileInfo(root, "VectorTypes", types, m_vectorTypes.GetNumItems());
    }
    if (!ok)
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *db, "%s", "");
    return FinishWrite(&document, method);
}

// Unlike the result values block, this one treats a missing file entry as an error, since a result
// without its position or element cannot be used.
bool XJFxPositionResultValuesBlock::ReadBlock()
{
    const char* method = "XJFxPositionResultValuesBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    // Removes what an earlier failed read may have left in the arrays before they are filled
    // again.
    FreeData();
    m_iDimension = XJXmlElement::GetAttributeInt(root, "Dimension", -1);
    m_iMapToBlockID = XJXmlElement::GetAttributeInt(root, "MapToBlockID", -1);
    m_bGlobalPositions = XJXmlElement::GetAttributeBool(root, "GlobalPositions", true);
    m_bGlobalResults = XJXmlElement::GetAttributeBool(root, "GlobalResults", true);
    // White goes in first as the default, so a colour from an earlier read does not carry over to
    // a document without "VectorColor".
    SetVectorColor(255, 255, 255);
    XJXmlElement::GetAttributeColor(root, "VectorColor", m_color);
    m_fScalingFactor = XJXmlElement::GetAttributeFloat(root, "ScalingFactor", 1.0f);

    XJFxDatabase* db = m_pDatabase;
    // Combines the steps common to all arrays: find the file entry, then load it with the given
    // database method. The method is passed as a member pointer because integers, floats and
    // vectors each have their own. missing is the error text for an absent entry, and failures are
    // recorded here, so the caller only has to return false.
    auto read = [&](const char* element, const char* missing, auto* array, auto reader) -> bool
    {
        XJString file;
        int count = 0;
        if (!db->GetFileInfo(root, element, &file, &count))
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure, "%s", missing);
        if (!(db->*reader)(file, array, count))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *db,
                                      "Error reading position data");
        return true;
    };
    bool ok = read("ElementIndices", "No element indices specified for position result values",
                   &m_elementIndices, &XJFxDatabase::ReadDataInt) &&
              read("Positions", "No positions specified for position result values", &m_positions,
                   &XJFxDatabase::ReadDataVector);
    // Mirrors the writer: a dimension of 1 expects scalars, another one expects vectors and their
    // types. A failure in the common part skips both branches.
    if (ok && m_iDimension == 1)
        ok = read("ScalarResult", "No scalar values specified for position result values",
                  &m_scalars, &XJFxDatabase::ReadDataFloat);
    else if (ok)
        ok = read("VectorResult", "No vector values specified for position result values",
                  &m_vectors, &XJFxDatabase::ReadDataVector) &&
             read("VectorTypes", "No vector types specified for position result values",
                  &m_vectorTypes, &XJFxDatabase::ReadDataInt);
    if (!ok)
        return false;
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxTransformationResultValuesBlock

XJFxTransformationResultValuesBlock::XJFxTransformationResultValuesBlock(XJFxDatabase* database,
                                                                         int id)
    : XJFxBlock(database, id), m_iMapToBlockID(-1), m_iMapToBlockType(XJFX_BLOCK_NO_TYPE)
{
    SetClassName("XJFxTransformationResultValuesBlock");
    SetBlockType(XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES);
    // With the identity as its start value, a block whose matrix was never set describes no
    // movement.
    m_matrix.SetIdentity();
}

// The matrix is stored inside the document, so unlike the value blocks this one has no data file.
bool XJFxTransformationResultValuesBlock::WriteBlock()
{
    const char* method = "XJFxTransformationResultValuesBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "MapToBlockID", m_iMapToBlockID);
    XJXmlElement::SetAttributeString(root, "MapToBlockType", XJFxBlockTypeName(m_iMapToBlockType));
    if (!XJXmlElement::AddMatrix(root, m_matrix))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return FinishWrite(&document, method);
}

// The mapping falls back to block ID -1 when the attribute is missing.
bool XJFxTransformationResultValuesBlock::ReadBlock()
{
    const char* method = "XJFxTransformationResultValuesBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    m_iMapToBlockID = XJXmlElement::GetAttributeInt(root, "MapToBlockID", -1);
    m_iMapToBlockType = XJFxResultBlocksImpl::BlockTypeOf(root, "MapToBlockType");
    XJXmlElement::GetMatrix(root, m_matrix);
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxTransformationResultsBlock

XJFxTransformationResultsBlock::XJFxTransformationResultsBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iResultID(-1)
{
    SetClassName("XJFxTransformationResultsBlock");
    SetBlockType(XJFX_BLOCK_TRANSFORMATION_RESULTS);
}

XJFxTransformationResultsBlock::~XJFxTransformationResultsBlock()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
}

void XJFxTransformationResultsBlock::FreeData()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
    SetDataLoaded(false);
}

// Requires an exact match. Unlike XJFxResultBlock, a single state with ID -1 does not stand for
// the others here, so a search for 7 in {-1} gives null.
XJFxStateBlockIDs* XJFxTransformationResultsBlock::FindState(int stateID) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->StateID == stateID)
            return m_states[i];
    return nullptr;
}

// The block takes over the state when this returns true, just as the result block does.
bool XJFxTransformationResultsBlock::AddState(XJFxStateBlockIDs* state)
{
    return XJFxResultBlocksImpl::Append(m_states, state);
}

// Fetches the name and the result ID without the state list. As in the result block, the flag goes
// up first and the document is tried once.
bool XJFxTransformationResultsBlock::ReadMetaData()
{
    if (IsMetaDataRead())
        return true;
    SetMetaDataRead(true);
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, "XJFxTransformationResultsBlock::ReadMetaData()");
    if (!root)
        return false;
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    m_iResultID = XJXmlElement::GetAttributeInt(root, "ResultID", -1);
    return true;
}

bool XJFxTransformationResultsBlock::ReadBlock()
{
    const char* method = "XJFxTransformationResultsBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    m_iResultID = XJXmlElement::GetAttributeInt(root, "ResultID", -1);
    // ReadStates only appends, so states from an earlier attempt or added by hand have to go
    // first.
    XJFxResultBlocksImpl::DeleteAll(m_states);
    if (!XJFxResultBlocksImpl::ReadStates(root, m_states))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    SetDataLoaded(true);
    return true;
}

bool XJFxTransformationResultsBlock::WriteBlock()
{
    const char* method = "XJFxTransformationResultsBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeString(root, "Name", m_sName);
    XJXmlElement::SetAttributeInt(root, "ResultID", m_iResultID);
    if (!XJFxResultBlocksImpl::WriteStates(root, m_states))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return FinishWrite(&document, method);
}

// ---------------------------------------------------------------------------
// XJFxStateInfoBlock

XJFxStateInfoBlock::XJFxStateInfoBlock(XJFxDatabase* database, int id) : XJFxBlock(database, id)
{
    SetClassName("XJFxStateInfoBlock");
    SetBlockType(XJFX_BLOCK_STATE_INFO);
}

XJFxStateInfoBlock::~XJFxStateInfoBlock()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
}

void XJFxStateInfoBlock::FreeData()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
    SetDataLoaded(false);
}

// Exact match only, and the first entry wins if an ID occurs twice. The entry stays owned by the
// block and is gone after FreeData or the next read.
XJFxStateInfoEntry* XJFxStateInfoBlock::FindState(int stateID) const
{
    for (int i = 0; i < m_states.GetNumItems(); ++i)
        if (m_states[i]->ID == stateID)
            return m_states[i];
    return nullptr;
}

bool XJFxStateInfoBlock::AddState(XJFxStateInfoEntry* state)
{
    return XJFxResultBlocksImpl::Append(m_states, state);
}

// All entries are stored inside the document, so no data file is involved. An early return skips
// FinishWrite.
bool XJFxStateInfoBlock::WriteBlock()
{
    const char* method = "XJFxStateInfoBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJFxStateInfoEntry* s = m_states[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "State", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(e, "ID", s->ID);
        XJXmlElement::SetAttributeString(e, "Name", s->Name);
        XJXmlElement::SetAttributeFloat(e, "RefValue", s->RefValue);
        XJXmlElement::SetAttributeString(
            e, "RefType",
            XJFxResultBlocksImpl::NameOf(XJFxResultBlocksImpl::kRefTypes, s->RefType, "Unknown"));
        XJXmlElement::SetAttributeInt(e, "ParentID", s->ParentID);
        XJXmlElement::SetAttributeBool(e, "Group", s->Group);
        // The export settings get a child element of their own, written for each state even when
        // the two lists are empty.
        TiXmlElement* info = XJXmlElement::AddTextElement(e, "XJFxExportInfo", "");
        if (!info)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeBool(info, "PolygonModel", s->PolygonModel);
        XJXmlElement::SetAttributeBool(info, "VisiblePartsOnly", s->VisiblePartsOnly);
        XJXmlElement::SetAttributeBool(info, "FirstOrderNodesOnly", s->FirstOrderNodesOnly);
        if (!XJXmlElement::AddIntArray(info, "VisibleSetIDs", s->VisibleSetIDs) ||
            !XJXmlElement::AddIntArray(info, "PartFlags", s->PartFlags))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return FinishWrite(&document, method);
}

// Builds each entry completely before adding it. On a failure the entries finished so far stay in
// the block, but the loaded flag remains down and the next call begins by deleting them.
bool XJFxStateInfoBlock::ReadBlock()
{
    const char* method = "XJFxStateInfoBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    XJFxResultBlocksImpl::DeleteAll(m_states);
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "State"); e;
         e = XJXmlElement::NextSiblingElement(e, "State"))
    {
        std::unique_ptr<XJFxStateInfoEntry> s(new (std::nothrow) XJFxStateInfoEntry);
        if (!s)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        s->ID = XJXmlElement::GetAttributeInt(e, "ID", -1);
        s->Name = XJXmlElement::GetAttributeString(e, "Name", "");
        s->RefValue =
            XJXmlElement::GetAttributeFloat(e, "RefValue", XJFxResultBlocksImpl::kUndefinedFloat);
        // "Other" and "Unknown" are no keywords: only the first three are.
        s->RefType =
            XJFxResultBlocksImpl::CodeOf(XJFxResultBlocksImpl::kRefTypes,
                                         XJXmlElement::GetAttributeString(e, "RefType", ""), 3, 3);
        s->ParentID = XJXmlElement::GetAttributeInt(e, "ParentID", -1);
        s->Group = XJXmlElement::GetAttributeBool(e, "Group", false);
        // Without this child the entry keeps the settings it was constructed with. When it exists,
        // a missing attribute means a polygon model, hidden parts included and nodes of higher
        // order included.
        if (TiXmlElement* info = XJXmlElement::FirstChildElement(e, "XJFxExportInfo"))
        {
            s->PolygonModel = XJXmlElement::GetAttributeBool(info, "PolygonModel", true);
            s->VisiblePartsOnly = XJXmlElement::GetAttributeBool(info, "VisiblePartsOnly", false);
            s->FirstOrderNodesOnly =
                XJXmlElement::GetAttributeBool(info, "FirstOrderNodesOnly", false);
            // Both lists are optional, so each is read only if its element exists. A list that is
            // present but fails to load gives up the whole read.
            if ((XJXmlElement::FirstChildElement(info, "VisibleSetIDs") &&
                 !XJXmlElement::GetIntArray(info, "VisibleSetIDs", &s->VisibleSetIDs)) ||
                (XJXmlElement::FirstChildElement(info, "PartFlags") &&
                 !XJXmlElement::GetIntArray(info, "PartFlags", &s->PartFlags)))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        // The entry is released from the unique_ptr only after the block has accepted it, so a
        // failed append still frees it.
        if (!AddState(s.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        s.release();
    }
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxSetBlock

XJFxSetBlock::XJFxSetBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iSetID(-1), m_iItemType(4), m_bItemsAsIDs(false),
      m_iTotalNumItems(-1)
{
    // A stored total of -1 means that none is known, and GetTotalNumItems then works from the
    // groups.
    SetClassName("XJFxSetBlock");
    SetBlockType(XJFX_BLOCK_SET);
}

XJFxSetBlock::~XJFxSetBlock()
{
    XJFxResultBlocksImpl::DeleteAll(m_groups);
}

void XJFxSetBlock::FreeData()
{
    XJFxResultBlocksImpl::DeleteAll(m_groups);
    SetDataLoaded(false);
}

// Type 4 is the only one accepted; WriteBlock stores it as "Element". Another type returns false
// and leaves the current one unchanged.
bool XJFxSetBlock::SetItemType(int type)
{
    if (type != 4)
        return false;
    m_iItemType = type;
    return true;
}

// A total read from the document takes precedence, so the size is available after ReadMetaData
// without loading any group. Without one the groups are added up: groups of 3 and 5 items give 8.
int XJFxSetBlock::GetTotalNumItems() const
{
    if (m_iTotalNumItems >= 0)
        return m_iTotalNumItems;
    // With no total, no loaded data and no groups the size is unknown. The largest 32-bit signed
    // value is returned so that the set does not pass for an empty one.
    if (!IsDataLoaded() && m_groups.GetNumItems() == 0)
        return 2147483647;
    int sum = 0;
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        sum += m_groups[i]->Items.GetNumItems();
    return sum;
}

bool XJFxSetBlock::AddItemGroup(XJFxSetItemGroup* group)
{
    return XJFxResultBlocksImpl::Append(m_groups, group);
}

// Adds to the group of blockID, or creates that group at the end if there is none yet. Items are
// not checked for duplicates. A count of 0 is allowed, even with null values, and still creates
// the group.
bool XJFxSetBlock::AddItems(const int* values, int count, int blockID)
{
    const char* method = "XJFxSetBlock::AddItems()";
    if (count < 0 || (count > 0 && !values))
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    XJFxSetItemGroup* group = nullptr;
    for (int i = 0; i < m_groups.GetNumItems() && !group; ++i)
        if (m_groups[i]->BlockID == blockID)
            group = m_groups[i];
    if (!group)
    {
        // A new group is always one of elements, the only kind that ReadBlock accepts.
        std::unique_ptr<XJFxSetItemGroup> made(new (std::nothrow) XJFxSetItemGroup);
        if (!made)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        made->BlockID = blockID;
        made->BlockType = XJFX_BLOCK_ELEMENTS;
        if (!AddItemGroup(made.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        group = made.release();
    }
    // The new values start at the present end of the list: with 3 items held and 2 added, they go
    // to positions 3 and 4 and the length becomes 5.
    const int n = group->Items.GetNumItems();
    if (count > 0 &&
        (!group->Items.SetData(values, count, n) || !group->Items.Resize(n + count, -1, true)))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Shared by the metadata and the full read. The fields are filled before the type is checked, so
// they are already overwritten when an unsupported type makes this return false.
bool XJFxSetBlock::ReadAttributes(const TiXmlElement* root, const char* method)
{
    m_iSetID = XJXmlElement::GetAttributeInt(root, "SetID", -1);
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    m_bItemsAsIDs = XJXmlElement::GetAttributeBool(root, "ItemsSpecifiedAsIDs", false);
    m_iTotalNumItems = XJXmlElement::GetAttributeInt(root, "TotalNumItems", 0);
    // Case and surrounding blanks do not matter, and a missing attribute counts as an element set.
    XJString type = XJXmlElement::GetAttributeString(root, "ItemType", "Element").ToLower();
    type.Trim();
    if (!(type == "element"))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Only element sets are supported");
    return true;
}

// Gives access to name, set ID and total without loading the item files. A document of an
// unsupported type returns false here already.
bool XJFxSetBlock::ReadMetaData()
{
    const char* method = "XJFxSetBlock::ReadMetaData()";
    if (IsMetaDataRead())
        return true;
    SetMetaDataRead(true);
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    return root && ReadAttributes(root, method);
}

// Each "Items" element becomes one group, in document order, with its items loaded from a separate
// file.
bool XJFxSetBlock::ReadBlock()
{
    const char* method = "XJFxSetBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root || !ReadAttributes(root, method))
        return false;
    XJFxResultBlocksImpl::DeleteAll(m_groups);
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "Items"); e;
         e = XJXmlElement::NextSiblingElement(e, "Items"))
    {
        std::unique_ptr<XJFxSetItemGroup> group(new (std::nothrow) XJFxSetItemGroup);
        if (!group)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        group->BlockID = XJXmlElement::GetAttributeInt(e, "BlockID", -1);
        group->BlockType = XJFxResultBlocksImpl::BlockTypeOf(e, "BlockType");
        // Checked for each group as well as for the whole set, and before its file is opened.
        if (group->BlockType != XJFX_BLOCK_ELEMENTS)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                            "Only element sets are supported");
        XJString file;
        int count = 0;
        // A group without a file entry is valid and stays empty, which matches what WriteBlock
        // produces for it. Only a file that is named but cannot be read is an error.
        if (m_pDatabase->GetFile(e, &file, &count) &&
            !m_pDatabase->ReadDataInt(file, &group->Items, count))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading set data");
        if (!AddItemGroup(group.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        group.release();
    }
    SetDataLoaded(true);
    return true;
}

// The type is checked first because "Element" is written as fixed text below.
bool XJFxSetBlock::WriteBlock()
{
    const char* method = "XJFxSetBlock::WriteBlock()";
    if (m_iItemType != 4)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Only element sets are supported");
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeInt(root, "SetID", m_iSetID);
    XJXmlElement::SetAttributeString(root, "Name", m_sName);
    XJXmlElement::SetAttributeBool(root, "ItemsSpecifiedAsIDs", m_bItemsAsIDs);
    XJXmlElement::SetAttributeInt(root, "TotalNumItems", GetTotalNumItems());
    XJXmlElement::SetAttributeString(root, "ItemType", "Element");
    const XJString base = GetDataFileBaseName();
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
    {
        XJFxSetItemGroup* group = m_groups[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "Items", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(e, "BlockID", group->BlockID);
        XJXmlElement::SetAttributeString(e, "BlockType", XJFxBlockTypeName(group->BlockType));
        // An empty group keeps its element with block ID and type, but gets no data file.
        if (group->Items.GetNumItems() == 0)
            continue;
        // Numbers start at 1 and have at least four digits. Skipped empty groups still use up a
        // number: if only the second of three groups is empty, the files end in "-0001" and
        // "-0003".
        const XJString name = XJString::Format("%s-%.4d", ~base, i + 1);
        if (!m_pDatabase->WriteDataInt(name, &group->Items, 1) ||
            !m_pDatabase->AddFile(e, name, group->Items.GetNumItems(), ""))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    }
    return FinishWrite(&document, method);
}

// ---------------------------------------------------------------------------
// XJFx2DPlotDataBlock

XJFx2DPlotDataBlock::XJFx2DPlotDataBlock(XJFxDatabase* database, int id) : XJFxBlock(database, id)
{
    SetClassName("XJFx2DPlotDataBlock");
    SetBlockType(XJFX_BLOCK_PLOT2D);
}

XJFx2DPlotDataBlock::~XJFx2DPlotDataBlock()
{
    XJFxResultBlocksImpl::DeleteAll(m_variables);
}

// Leaves the loaded flag alone; FreeData is the one that also lowers it, so that the plot can be
// read again.
void XJFx2DPlotDataBlock::DeleteVariables()
{
    XJFxResultBlocksImpl::DeleteAll(m_variables);
}

void XJFx2DPlotDataBlock::FreeData()
{
    DeleteVariables();
    SetDataLoaded(false);
}

// An index out of range gives null instead of failing. The variable remains owned by the block.
XJFx2DPlotVariable* XJFx2DPlotDataBlock::GetVariable(int i)
{
    return i >= 0 && i < m_variables.GetNumItems() ? m_variables[i] : nullptr;
}

const XJFx2DPlotVariable* XJFx2DPlotDataBlock::GetVariable(int i) const
{
    return i >= 0 && i < m_variables.GetNumItems() ? m_variables[i] : nullptr;
}

bool XJFx2DPlotDataBlock::AddVariable(XJFx2DPlotVariable* variable)
{
    return XJFxResultBlocksImpl::Append(m_variables, variable);
}

// Replaces the old variables with count fresh ones for the caller to fill. The old ones are gone
// even when the call fails, including for a negative count.
bool XJFx2DPlotDataBlock::SetNumVariables(int count)
{
    DeleteVariables();
    if (count < 0 || !m_variables.SetSize(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        m_variables[i] = new (std::nothrow) XJFx2DPlotVariable;
        if (!m_variables[i])
        {
            // Cuts the array back to the variables that were created. If the third of five fails,
            // i is 2 and two remain, so DeleteAll and GetVariable never meet an unfilled slot.
            m_variables.SetSize(i);
            return false;
        }
    }
    return true;
}

// Name and ID of each variable go into the document, its values into a numbered file of its own,
// counted from 1 in the order of the variables.
bool XJFx2DPlotDataBlock::WriteBlock()
{
    const char* method = "XJFx2DPlotDataBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeString(root, "Name", m_sName);
    const XJString base = GetDataFileBaseName();
    for (int i = 0; i < m_variables.GetNumItems(); ++i)
    {
        XJFx2DPlotVariable* v = m_variables[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "Variable", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeString(e, "Name", v->Name);
        XJXmlElement::SetAttributeInt(e, "ID", v->ID);
        // An empty variable gets its (empty) data file as well: the reader
        // requires one for every variable.
        const XJString name = XJString::Format("%s-%.4d", ~base, i + 1);
        if (!m_pDatabase->WriteDataFloat(name, &v->Values) ||
            !m_pDatabase->AddFile(e, name, v->Values.GetNumItems(), ""))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase, "%s", "");
    }
    return FinishWrite(&document, method);
}

// Restores the variables in document order, so the index passed to GetVariable is the same before
// writing and after reading.
bool XJFx2DPlotDataBlock::ReadBlock()
{
    const char* method = "XJFx2DPlotDataBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = BeginRead(&document, method);
    if (!root)
        return false;
    DeleteVariables();
    m_sName = XJXmlElement::GetAttributeString(root, "Name", "");
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "Variable"); e;
         e = XJXmlElement::NextSiblingElement(e, "Variable"))
    {
        std::unique_ptr<XJFx2DPlotVariable> v(new (std::nothrow) XJFx2DPlotVariable);
        if (!v)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        v->Name = XJXmlElement::GetAttributeString(e, "Name", "");
        v->ID = XJXmlElement::GetAttributeInt(e, "ID", -1);
        XJString file;
        int count = -1;
        // Required for each variable, in contrast to the groups of a set, where a missing file
        // stands for an empty group.
        if (!m_pDatabase->GetFile(e, &file, &count))
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                            "No data file specified for plot");
        if (!m_pDatabase->ReadDataFloat(file, &v->Values, count))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pDatabase,
                                      "Error reading plot data");
        if (!AddVariable(v.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        v.release();
    }
    SetDataLoaded(true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFxPrecomputedItemBlock

XJFxPrecomputedItemState::~XJFxPrecomputedItemState()
{
    // The state owns its parts, so deleting a state, also one given up halfway through a read,
    // frees the parts added to it.
    XJFxResultBlocksImpl::DeleteAll(Parts);
}

// Follows the same ownership rule as the AddState methods: the part belongs to the state only
// after true.
bool XJFxPrecomputedItemState::AddPart(XJFxPrecomputedItemPart* part)
{
    return XJFxResultBlocksImpl::Append(Parts, part);
}

XJFxPrecomputedItemBlock::XJFxPrecomputedItemBlock(XJFxDatabase* database, int id)
    : XJFxBlock(database, id), m_iItemType(XJFX_PRECOMPUTED_UNKNOWN), m_iItemID(-1), m_iCaseID(-1)
{
    SetClassName("XJFxPrecomputedItemBlock");
    SetBlockType(XJFX_BLOCK_PRECOMPUTED_ITEM);
}

XJFxPrecomputedItemBlock::~XJFxPrecomputedItemBlock()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
}

// Deleting the states takes their parts along through the state's destructor. Item type, item ID
// and case ID stay.
void XJFxPrecomputedItemBlock::FreeData()
{
    XJFxResultBlocksImpl::DeleteAll(m_states);
    SetDataLoaded(false);
}

// Uses the same rule as XJFxResultBlock, so an item computed once for all states can be held as a
// single state of ID -1.
XJFxPrecomputedItemState* XJFxPrecomputedItemBlock::FindState(int stateID) const
{
    return XJFxResultBlocksImpl::FindStateOrEvery(m_states, stateID, &XJFxPrecomputedItemState::ID);
}

bool XJFxPrecomputedItemBlock::AddState(XJFxPrecomputedItemState* state)
{
    return XJFxResultBlocksImpl::Append(m_states, state);
}

// The document holds only references, namely the IDs of blocks with the geometry and results, so
// no data file is written here. The item type decides which extra child a state receives.
bool XJFxPrecomputedItemBlock::WriteBlock()
{
    const char* method = "XJFxPrecomputedItemBlock::WriteBlock()";
    XJFxXmlDocument document(true);
    TiXmlElement* root = BeginWrite(&document, method);
    if (!root)
        return false;
    XJXmlElement::SetAttributeString(root, "ItemType", XJFxPrecomputedItemTypeName(m_iItemType));
    XJXmlElement::SetAttributeInt(root, "ItemID", m_iItemID);
    XJXmlElement::SetAttributeInt(root, "CaseID", m_iCaseID);
    for (int i = 0; i < m_states.GetNumItems(); ++i)
    {
        const XJFxPrecomputedItemState* s = m_states[i];
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "State", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(e, "ID", s->ID);
        // Trace references are written for particle traces only, and unset ones are left out. For
        // another item type the values in memory are not stored.
        if (m_iItemType == XJFX_PRECOMPUTED_PARTICLETRACE)
        {
            TiXmlElement* t = XJXmlElement::AddTextElement(e, "ParticleTrace", "");
            if (!t)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJFxResultBlocksImpl::SetIfDefined(t, "PositionNodeBlockID", s->PositionNodeBlockID);
            XJFxResultBlocksImpl::SetIfDefined(t, "TimeResultBlockID", s->TimeResultBlockID);
            XJFxResultBlocksImpl::SetIfDefined(t, "ScalarResultBlockID",
                                               s->TraceScalarResultBlockID);
            XJFxResultBlocksImpl::SetIfDefined(t, "VectorResultBlockID",
                                               s->TraceVectorResultBlockID);
        }
        // Parts are written for all item types. Their IDs are stored even when they are -1, unlike
        // the trace references above.
        for (int k = 0; k < s->Parts.GetNumItems(); ++k)
        {
            const XJFxPrecomputedItemPart* p = s->Parts[k];
            TiXmlElement* pe = XJXmlElement::AddTextElement(e, "Part", "");
            if (!pe)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJXmlElement::SetAttributeInt(pe, "IFSBlockID", p->IFSBlockID);
            XJXmlElement::SetAttributeInt(pe, "NodeBlockID", p->NodeBlockID);
            XJXmlElement::SetAttributeInt(pe, "FringesResultBlockID", p->FringesResultBlockID);
            XJXmlElement::SetAttributeString(pe, "FringesResultMapping",
                                             XJFxResultMappingText(p->FringesResultMapping));
            XJXmlElement::SetAttributeInt(pe, "ContourLinesResultBlockID",
                                          p->ContourLinesResultBlockID);
            XJXmlElement::SetAttributeInt(pe, "VectorResultBlockID", p->VectorResultBlockID);
        }
        // A grid needs its node block, so without that ID the whole element is omitted, sizes
        // included. It comes back with the defaults of a newly made state.
        if (m_iItemType == XJFX_PRECOMPUTED_CUTPLANE && s->GridNodeBlockID >= 0)
        {
            TiXmlElement* g = XJXmlElement::AddTextElement(e, "Grid", "");
            if (!g)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJXmlElement::SetAttributeInt(g, "NodeBlockID", s->GridNodeBlockID);
            XJXmlElement::SetAttributeInt(g, "NumI", s->NumI);
            XJXmlElement::SetAttributeInt(g, "NumJ", s->NumJ);
            XJXmlElement::SetAttributeInt(g, "ComputedResultBlockID", s->ComputedResultBlockID);
            XJXmlElement::SetAttributeInt(g, "ScalarResultBlockID", s->GridScalarResultBlockID);
            XJXmlElement::SetAttributeInt(g, "VectorResultBlockID", s->GridVectorResultBlockID);
        }
    }
    return FinishWrite(&document, method);
}

// Reads the item type before the states, because it determines which of their child elements are
// taken into account.
bool XJFxPrecomputedItemBlock::ReadBlock()
{
    const char* method = "XJFxPrecomputedItemBlock::ReadBlock()";
    if (IsDataLoaded())
        return true;
    XJFxXmlDocument document(false);
    TiXmlElement* root = GetRootElement(&document);
    if (!root)
        return false;
    XJFxResultBlocksImpl::DeleteAll(m_states);
    // A missing or unlisted type gives XJFX_PRECOMPUTED_UNKNOWN and is not an error. The states
    // and parts are then still read, but neither trace nor grid.
    m_iItemType =
        XJFxPrecomputedItemTypeFromName(XJXmlElement::GetAttributeString(root, "ItemType", ""));
    m_iItemID = XJXmlElement::GetAttributeInt(root, "ItemID", -1);
    m_iCaseID = XJXmlElement::GetAttributeInt(root, "CaseID", -1);
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, "State"); e;
         e = XJXmlElement::NextSiblingElement(e, "State"))
    {
        std::unique_ptr<XJFxPrecomputedItemState> s(new (std::nothrow) XJFxPrecomputedItemState);
        if (!s)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        s->ID = XJXmlElement::GetAttributeInt(e, "ID", -1);
        TiXmlElement* t = XJXmlElement::FirstChildElement(e, "ParticleTrace");
        // Tests the item type as well as the element, so a trace inside an item of another type is
        // ignored. Attributes that SetIfDefined left out become -1 here.
        if (t && m_iItemType == XJFX_PRECOMPUTED_PARTICLETRACE)
        {
            s->PositionNodeBlockID = XJXmlElement::GetAttributeInt(t, "PositionNodeBlockID", -1);
            s->TimeResultBlockID = XJXmlElement::GetAttributeInt(t, "TimeResultBlockID", -1);
            s->TraceScalarResultBlockID =
                XJXmlElement::GetAttributeInt(t, "ScalarResultBlockID", -1);
            s->TraceVectorResultBlockID =
                XJXmlElement::GetAttributeInt(t, "VectorResultBlockID", -1);
        }
        for (TiXmlElement* pe = XJXmlElement::FirstChildElement(e, "Part"); pe;
             pe = XJXmlElement::NextSiblingElement(pe, "Part"))
        {
            // Ownership moves in two steps, from p to the state and later from s to the block. A
            // return at any point in between frees the part, the state and the parts already added
            // to it.
            std::unique_ptr<XJFxPrecomputedItemPart> p(new (std::nothrow) XJFxPrecomputedItemPart);
            if (!p)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            p->IFSBlockID = XJXmlElement::GetAttributeInt(pe, "IFSBlockID", -1);
            p->NodeBlockID = XJXmlElement::GetAttributeInt(pe, "NodeBlockID", -1);
            p->FringesResultBlockID = XJXmlElement::GetAttributeInt(pe, "FringesResultBlockID", -1);
            // A missing mapping is taken as "Node".
            p->FringesResultMapping = XJFxParseResultMapping(
                XJXmlElement::GetAttributeString(pe, "FringesResultMapping", "Node"));
            p->ContourLinesResultBlockID =
                XJXmlElement::GetAttributeInt(pe, "ContourLinesResultBlockID", -1);
            p->VectorResultBlockID = XJXmlElement::GetAttributeInt(pe, "VectorResultBlockID", -1);
            if (!s->AddPart(p.get()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            p.release();
        }
        TiXmlElement* g = XJXmlElement::FirstChildElement(e, "Grid");
        // Accepted for cut planes only, in line with the writer. Sizes and IDs that are missing
        // from the element become -1.
        if (g && m_iItemType == XJFX_PRECOMPUTED_CUTPLANE)
        {
            s->GridNodeBlockID = XJXmlElement::GetAttributeInt(g, "NodeBlockID", -1);
            s->NumI = XJXmlElement::GetAttributeInt(g, "NumI", -1);
            s->NumJ = XJXmlElement::GetAttributeInt(g, "NumJ", -1);
            s->ComputedResultBlockID =
                XJXmlElement::GetAttributeInt(g, "ComputedResultBlockID", -1);
            s->GridScalarResultBlockID =
                XJXmlElement::GetAttributeInt(g, "ScalarResultBlockID", -1);
            s->GridVectorResultBlockID =
                XJXmlElement::GetAttributeInt(g, "VectorResultBlockID", -1);
        }
        // The state goes to the block only once its parts, trace and grid are complete, so
        // FindState does not meet a half-read one.
        if (!AddState(s.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        s.release();
    }
    SetDataLoaded(true);
    return true;
}
