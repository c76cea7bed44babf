/*
 * Parses, reads and writes the state info block in its text and binary forms, and answers lookups
 * on the records it holds. ParseBlock saves the block's position and counts the records; ReadBlock
 * returns to that position, adds that many empty records to m_states and fills them in file order,
 * so it needs a successful parse first. WriteBlock works from m_states alone and takes its form
 * from the parser's mode. The factory at the end creates this block and three related types by
 * type index.
 */
#include "XJOXJFStateInfoBlock.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFViewpointBlock.h"
#include "XJOXJFVisibilityBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace XJFStateInfoImpl
{
// Three words: header size, data section size and record count.
const int kHeaderSize = 12;
// The 100 bytes of the shortest record plus three words: reference type, group flag and parent ID.
// WriteBlock puts out this size for each record.
const int kRecordSize = 112;
// The fields up to the reference value; shorter records are refused.
const int kMinRecordSize = 100;
// Shared by the checks in ReadBinary that find a record cut short or larger than the bytes left.
const char* const kRecordError = "Error reading state info record";

// The directives that fill the record selected by the last %STATE_ID.
enum Directive
{
    kNone,
    kStep,
    kStateName,
    kRefValue,
    kRefTime,
    kRefFrequency,
    kRefLoadCase,
    kRefOther,
    kGroup,
    kParent
};

// Looks a word up in the table by linear search. %STATE_ID is missing from it because ReadText
// handles that directive before it calls here. Words not in the table give kNone, which ReadText
// skips, so an unfamiliar directive does not fail the read.
Directive FindDirective(const XJString& word)
{
    struct Entry
    {
        const char* text;
        Directive directive;
    };
    static const Entry kTable[] = {
        {"%STEP", kStep},
        {"%STATE_NAME", kStateName},
        {"%REF_VALUE", kRefValue},
        {"%REF_TIME", kRefTime},
        {"%REF_FREQUENCY", kRefFrequency},
        {"%REF_LOADCASE", kRefLoadCase},
        {"%REF_OTHER", kRefOther},
        {"%GROUP", kGroup},
        {"%PARENT", kParent},
    };
    for (const Entry& entry : kTable)
    {
        if (word == entry.text)
            return entry.directive;
    }
    return kNone;
}

// The reverse of the mapping in ReadText. A type outside 0 .. 3 gives null, and WriteBlock then
// leaves the line out.
const char* RefTypeDirective(int refType)
{
    switch (refType)
    {
    case 0:
        return "%REF_TIME";
    case 1:
        return "%REF_FREQUENCY";
    case 2:
        return "%REF_LOADCASE";
    case 3:
        return "%REF_OTHER";
    default:
        return nullptr;
    }
}
} // namespace XJFStateInfoImpl

// ---------------------------------------------------------------------------

XJFCorvexStateInfoBlock::XJFCorvexStateInfoBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumStatesInFile(0)
{
    SetClassName("XJFCorvexStateInfoBlock");
    m_iType = XJF_BLOCK_CORVEXSTATEINFO;
}

XJFCorvexStateInfoBlock::~XJFCorvexStateInfoBlock() {}

void XJFCorvexStateInfoBlock::DeleteStates()
{
    m_states.RemoveFrom(0);
}

int XJFCorvexStateInfoBlock::GetNumItems()
{
    return m_states.GetNumItems() > 0 ? m_states.GetNumItems() : m_iNumStatesInFile;
}

// m_bParsed, the saved position and the file's count stay as they are, so ReadBlock can load the
// records again, and GetNumItems falls back to the count from the parse pass.
void XJFCorvexStateInfoBlock::ClearData()
{
    DeleteStates();
    m_bRead = false;
}

XJFStateInfoItem* XJFCorvexStateInfoBlock::FindState(int stateID) const
{
    const int index = GetStateIndex(stateID);
    return index >= 0 ? m_states[index] : nullptr;
}

// Linear search; where IDs repeat, the first record wins. FindState and, through it,
// GetFreeStateID build on this.
int XJFCorvexStateInfoBlock::GetStateIndex(int stateID) const
{
    const int n = m_states.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (m_states[i]->m_iStateID == stateID)
            return i;
    }
    return -1;
}

XJFStateInfoItem* XJFCorvexStateInfoBlock::FindStateByStep(int step) const
{
    const int n = m_states.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (m_states[i]->m_iStep == step)
            return m_states[i];
    }
    return nullptr;
}

// The step of the last record in list order, which is the highest step just when the records
// ascend. -1 when there are no records.
int XJFCorvexStateInfoBlock::GetLastStep() const
{
    const int n = m_states.GetNumItems();
    return n > 0 ? m_states[n - 1]->m_iStep : -1;
}

// Finds an ID no record uses. The first try is n + 1: with IDs 1, 2, 3 that gives 4. With 1, 2, 4
// the ID 4 is taken, and the search from 0 upwards returns 0. An empty block gives 1.
int XJFCorvexStateInfoBlock::GetFreeStateID() const
{
    const int n = m_states.GetNumItems();
    if (!FindState(n + 1))
        return n + 1;
    // n + 1 is taken, so fewer than n records lie in 0 .. n - 1.
    std::unique_ptr<unsigned char[]> used(new (std::nothrow) unsigned char[n]());
    // Without memory for the table each candidate costs a scan of the records. The loop needs no
    // upper bound, since a free number below n is certain here.
    if (!used)
    {
        for (int candidate = 0;; ++candidate)
        {
            if (!FindState(candidate))
                return candidate;
        }
    }
    for (int i = 0; i < n; ++i)
    {
        const int id = m_states[i]->m_iStateID;
        // IDs outside 0 .. n - 1 cannot occupy a candidate and would index past the table.
        if (id >= 0 && id < n)
            used[id] = 1;
    }
    for (int candidate = 0; candidate < n; ++candidate)
    {
        if (!used[candidate])
            return candidate;
    }
    return n;
}

// A negative result from Add counts as failure. Neither repeated IDs nor the order of steps is
// checked here.
bool XJFCorvexStateInfoBlock::AddState(XJFStateInfoItem* pState)
{
    return pState && m_states.Add(pState) >= 0;
}

// ---------------------------------------------------------------------------
// Parse pass

bool XJFCorvexStateInfoBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    // Both flags drop before any work, so a parse that fails halfway leaves a block that ReadBlock
    // refuses. Records from an earlier read stay until ReadBlock deletes them.
    m_bParsed = false;
    m_bRead = false;
    m_iNumStatesInFile = 0;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

// Counts the %STATE_ID lines up to the end of the block. The test has to match the one in
// ReadText, which takes one prepared record per such line.
bool XJFCorvexStateInfoBlock::ParseText()
{
    int count = 0;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if (line.GetFirstWord() == "%STATE_ID" && count < INT_MAX)
            ++count;
    }
    m_iNumStatesInFile = count;
    return true;
}

bool XJFCorvexStateInfoBlock::ParseBinary()
{
    const char* const kMethod = "XJFCorvexStateInfoBlock::ParseBlock";
    int header[3] = {0, 0, 0};
    if (!m_pParser->ReadWords(header, 3))
        return FileError("Error reading block header", kMethod);
    // The size is checked before the skip below subtracts 12 from it. Longer headers are accepted:
    // a size of 20 skips 8 more bytes.
    if (!CheckHeaderSize(header[0], XJFStateInfoImpl::kHeaderSize))
        return false;
    if (!m_pParser->SkipBytes(header[0] - XJFStateInfoImpl::kHeaderSize))
        return FileError("Error reading block header", kMethod);
    XJFFilePosition sectionStart = 0;
    // The position has to be taken between header and data, because the check of the count further
    // down needs the start of the section after the file has moved past it.
    if (!m_pParser->GetFilePosition(&sectionStart))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(header[1]))
        return false;
    // The count sizes the read pass: the section has to hold that many
    // records of the shortest size.
    if (header[2] < 0)
        return FileError("The counts in the header do not fit the data section.", kMethod);
    // The product is formed in 64 bits: 30 million records of 100 bytes make 3 billion, more than
    // an int holds.
    if (!XJFCheckSectionHolds(*this, sectionStart, header[1],
                              static_cast<int64_t>(header[2]) * XJFStateInfoImpl::kMinRecordSize))
        return false;
    m_iNumStatesInFile = header[2];
    return true;
}

// ---------------------------------------------------------------------------
// Read pass

bool XJFCorvexStateInfoBlock::ReadBlock()
{
    const char* const kMethod = "XJFCorvexStateInfoBlock::ReadBlock";
    // A second call costs nothing and keeps changes made to the records since the first.
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    // Records a failed read left behind are not counted twice.
    DeleteStates();
    // A block without records is read successfully and does not touch the file any further.
    if (m_iNumStatesInFile < 1)
    {
        m_bRead = true;
        return true;
    }
    for (int i = 0; i < m_iNumStatesInFile; ++i)
    {
        // The records are made up front, so both read functions just fill existing ones and can
        // compare the file with the parse count.
        XJFStateInfoItem* pState = new (std::nothrow) XJFStateInfoItem();
        if (!pState || !AddState(pState))
        {
            // AddState did not take the record, so it still belongs to this function. Deleting
            // null is harmless when the allocation itself failed.
            delete pState;
            return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
        }
    }
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    const int n = m_states.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        XJFStateInfoItem& state = *m_states[i];
        // The ID is settled before the name, which is built from it. A record with ID -1, step 5
        // and no name becomes ID 5, "State 5".
        if (state.m_iStateID < 0)
            state.m_iStateID = state.m_iStep;
        if (state.m_sName.IsEmpty())
            state.m_sName = XJString::Format("State %d", state.m_iStateID);
    }
    m_bRead = true;
    return true;
}

bool XJFCorvexStateInfoBlock::ReadText()
{
    using namespace XJFStateInfoImpl;
    const char* const kMethod = "XJFCorvexStateInfoBlock::ReadBlock";
    // Null until the first %STATE_ID; after that, the record the following directives fill.
    XJFStateInfoItem* pCurrent = nullptr;
    int next = 0;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        const XJString word = line.GetFirstWord();
        if (word == "%STATE_ID")
        {
            // The parse pass made one record for each %STATE_ID it saw, so running out means the
            // two passes saw different text.
            if (next >= m_states.GetNumItems())
                return FileError("Internal error. Wrong number of states.", kMethod);
            pCurrent = m_states[next++];
            pCurrent->m_iStateID = line.GetNextWord().ToInt(0);
            continue;
        }
        const Directive directive = FindDirective(word);
        if (directive == kNone)
            continue;
        // A known directive needs a record to go into. Unknown words were skipped above, so they
        // may stand before the first %STATE_ID.
        if (!pCurrent)
            return Error(XJString("STATE_ID not defined before ") + word, kMethod);
        switch (directive)
        {
        case kStep:
            pCurrent->m_iStep = line.GetNextWord().ToInt(0);
            break;
        case kStateName:
            pCurrent->m_sName = GetQuotedText(line);
            break;
        case kRefValue:
            pCurrent->m_fRefValue = line.GetNextWord().ToFloat(0.0f);
            break;
        case kRefTime:
            pCurrent->m_iRefType = 0;
            break;
        case kRefFrequency:
            pCurrent->m_iRefType = 1;
            break;
        case kRefLoadCase:
            pCurrent->m_iRefType = 2;
            break;
        case kRefOther:
            pCurrent->m_iRefType = 3;
            break;
        case kGroup:
            pCurrent->m_bGroup = true;
            break;
        case kParent:
            pCurrent->m_iParentID = line.GetNextWord().ToInt(0);
            break;
        case kNone:
            break;
        }
    }
    return true;
}

// Fills the prepared records from the data section held in memory. Once StartReadDataBlock has
// succeeded, errors leave the loop by break rather than return, so that EndReadDataBlock is
// reached on every path.
bool XJFCorvexStateInfoBlock::ReadBinary()
{
    using namespace XJFStateInfoImpl;
    const char* const kMethod = "XJFCorvexStateInfoBlock::ReadBlock";
    if (!SkipHeader())
        return false;
    int valuesSize = 0;
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &valuesSize))
        return ErrorCode(kErrAllocationFailed, "Error reading data section of a block into memory",
                         kMethod);
    // Bytes of the section not yet used up by whole records. It is lowered once per record, by the
    // size the record states, which includes the size word itself.
    int64_t remaining = valuesSize;
    bool ok = true;
    for (int i = 0; ok && i < m_states.GetNumItems(); ++i)
    {
        XJFStateInfoItem& state = *m_states[i];
        int recordSize = 0;
        if (remaining < 4 || !m_pParser->ReadWords(&recordSize, 1))
        {
            ok = FileError(kRecordError, kMethod);
            break;
        }
        // At least 100 bytes are required, which keeps the subtractions of 100 below from going
        // negative.
        if (!CheckHeaderSize(recordSize, kMinRecordSize))
        {
            ok = false;
            break;
        }
        if (recordSize > remaining)
        {
            ok = FileError(kRecordError, kMethod);
            break;
        }
        // Reserved word, state ID and step; then the name and the fields
        // that the record size still covers.
        int head[3] = {0, -1, -1};
        // The name field may use all 80 bytes, so the extra one is for the terminator set further
        // down.
        char name[81];
        float refValue = XJF_UNDEFINED_FLOAT;
        int tail[3] = {0, 0, -1};
        // Whole words present after the first 100 bytes, at most three. A record of 108 bytes
        // gives 2 and nothing to skip; one of 120 gives 3 and skips the remaining 8; one of 102
        // gives 0 and skips 2.
        const int tailWords = std::min(3, (std::min(recordSize, kRecordSize) - 100) / 4);
        if (!m_pParser->ReadWords(head, 3) || !m_pParser->ReadBytes(name, 80) ||
            !m_pParser->ReadWords(&refValue, 1) ||
            (tailWords > 0 && !m_pParser->ReadWords(tail, tailWords)) ||
            !m_pParser->SkipBytes(recordSize - 100 - 4 * tailWords))
        {
            ok = FileError(kRecordError, kMethod);
            break;
        }
        remaining -= recordSize;
        name[80] = '\0';
        state.m_iStateID = head[1];
        state.m_iStep = head[2];
        state.m_sName = name;
        state.m_fRefValue = refValue;
        // Fields the record is too short for keep the defaults of XJFStateInfoItem.
        if (tailWords > 0)
            state.m_iRefType = tail[0];
        if (tailWords > 1)
            state.m_bGroup = tail[1] != 0;
        if (tailWords > 2)
            state.m_iParentID = tail[2];
    }
    m_pParser->EndReadDataBlock();
    return ok;
}

// ---------------------------------------------------------------------------
// Write pass

bool XJFCorvexStateInfoBlock::WriteBlock()
{
    using namespace XJFStateInfoImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCorvexStateInfoBlock::WriteBlock";
    const int count = m_states.GetNumItems();
    // Refused before WriteBlockStart, so an empty block leaves no trace in the file.
    if (count == 0)
        return Error("No state info in block", kMethod);
    if (!m_pParser || !WriteBlockStart())
        return Error("Error writing the header", kMethod);
    if (!m_pParser->IsBinary())
    {
        for (int i = 0; i < count; ++i)
        {
            const XJFStateInfoItem& state = *m_states[i];
            m_pParser->WriteFormLine("%%STATE_ID %d", state.m_iStateID);
            // Step 0 and the default -1 are not written, as step numbers start at 1.
            if (state.m_iStep > 0)
                m_pParser->WriteFormLine("%%STEP %d", state.m_iStep);
            if (!state.m_sName.IsEmpty())
                m_pParser->WriteFormLine("%%STATE_NAME \"%s\"",
                                         ~XJFBlockIO::TextSafeName(state.m_sName));
            // The item's default of about 3.4e38 stands for a missing value and lies above this
            // bound, so the line is left out for it.
            if (!(state.m_fRefValue > 2.99e38f))
                m_pParser->WriteFormLine("%%REF_VALUE %s", XJFBlockIO::FloatText(state.m_fRefValue).c_str());
            if (const char* pRefType = RefTypeDirective(state.m_iRefType))
                m_pParser->WriteLine(pRefType);
            if (state.m_bGroup)
                m_pParser->WriteLine("%GROUP");
            if (state.m_iParentID >= 0)
                m_pParser->WriteFormLine("%%PARENT %d", state.m_iParentID);
        }
        if (!WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // Computed in 64 bits and then held against the int that StartWriteDataBlock takes: 19,173,962
    // records of 112 bytes are the first count that is too large.
    const int64_t expected = static_cast<int64_t>(count) * kRecordSize;
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
    bool ok = true;
    for (int i = 0; ok && i < count; ++i)
    {
        const XJFStateInfoItem& state = *m_states[i];
        uint8_t record[kRecordSize];
        // Leaves zero in the reserved word at offset 4, which no call below sets.
        std::memset(record, 0, sizeof(record));
        const int recordSize = kRecordSize;
        // The file holds a four-byte word, while the member is a bool, so it goes through an int.
        const int group = state.m_bGroup ? 1 : 0;
        PutWord(record, 0, &recordSize);
        PutWord(record, 8, &state.m_iStateID);
        PutWord(record, 12, &state.m_iStep);
        PutC80(record + 16, state.m_sName);
        PutWord(record, 96, &state.m_fRefValue);
        PutWord(record, 100, &state.m_iRefType);
        PutWord(record, 104, &group);
        PutWord(record, 108, &state.m_iParentID);
        ok = m_pParser->WriteBytes(record, kRecordSize);
    }
    int dataSize = 0;
    // The call stands left of && so that the started data block is finished even after a failed
    // write.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // The data size is known just now, so the header is built after the records, yet it goes out
    // ahead of them: WriteDataBlock follows it.
    const int header[3] = {kHeaderSize, dataSize, count};
    ok = ok && m_pParser->WriteWords(header, 3) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// The blocks of states and views: state info, visibility, commands and
// viewpoints.

bool XJFCreateStateBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock)
{
    *ppBlock = nullptr;
    // The return value tells whether the type belongs to this group, not whether the block exists:
    // if the allocation fails the result is true and *ppBlock stays null, so callers have to look
    // at both.
    switch (typeIndex)
    {
    case XJF_BLOCK_CORVEXSTATEINFO:
        *ppBlock = new (std::nothrow) XJFCorvexStateInfoBlock(pParser, id);
        return true;
    case XJF_BLOCK_CORVEXVISIBILITY:
        *ppBlock = new (std::nothrow) XJFCorvexVisibilityBlock(pParser, id);
        return true;
    case XJF_BLOCK_CORVEXCOMMANDS:
        *ppBlock = new (std::nothrow) XJFCorvexCommandBlock(pParser, id);
        return true;
    case XJF_BLOCK_VIEWPOINTS:
        *ppBlock = new (std::nothrow) XJFViewpointBlock(pParser, id);
        return true;
    default:
        return false;
    }
}
