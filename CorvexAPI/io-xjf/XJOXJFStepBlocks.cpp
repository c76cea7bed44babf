/*
 * Handles the blocks that list block IDs step by step: geometry, and scalar, vector and
 * displacement results. XJFStepBlockBase supplies step lookup and the shared binary layout.
 * Parsing creates the step records; ReadBlock returns to the saved position and fills in names,
 * times and ID lists; ResolveReferences then checks those IDs. Text steps are kept sorted by
 * number, with m_fileStepNumbers remembering file order for the read pass. Binary steps stay in
 * list order under placeholder numbers until they are read, and m_bStepsUnsorted then tells
 * whether the real numbers descend anywhere.
 */
#include "XJOXJFStepBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFResultBlock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace XJFStepBlocksImpl
{
// Step records: number, name and time come first in every step block.
const int kStepHeadBytes = 88;
// Two size words, the 80-byte name and the step count make 92 bytes; the state flag and the
// geometry ID flag bring it to 100.
const int kGeometryHeaderSize = 100;
// A header that ends after the step count. Both flags then keep their preset 0.
const int kGeometryMinHeaderSize = 92;
// Step number, name, time, two counts and two reserved words.
const int kGeometryRecordBase = 104;
// The base plus the state number and the geometry ID. The writer puts both into each record and
// sets both header flags to match.
const int kGeometryRecordSize = 112;
// 92 bytes as in the geometry header, then result ID, section ID and state flag.
const int kResultHeaderSize = 104;
// 92 bytes, then result ID, state flag, default scale factor and relative flag.
const int kDisplacementHeaderSize = 108;
const int kTransformationHeaderSize = 100;
const int kIDListMinHeaderSize = 92;
// Step number, name, time and the ID count; the state word follows where
// the block carries one.
const int kIDListRecordBase = 92;
// The base plus the state word.
const int kIDListRecordSize = 96;
// Steps shown by the info text.
const int kInfoSteps = 3;

// The step in force for state number t among count numbers given by the
// accessor; see XJFFindStepIndex.
template <class Number> bool StepNumbersAscendT(int count, Number number)
{
    // Equal neighbours pass: 1, 2, 2, 5 ascends, while 1, 5, 2 does not. Fewer than two numbers
    // ascend as well, since the loop does not run.
    for (int i = 0; i + 1 < count; ++i)
        if (number(i) > number(i + 1))
            return false;
    return true;
}

// ascendingKnown: 1 or 0 when the caller knows, -1 to look.
template <class Number>
int FindStepIndexT(int stateIndex, int count, Number number, int ascendingKnown = -1)
{
    // With ascending numbers a step stays in force until the next one begins. For steps 1, 5, 10
    // the state index 6 means number 7 and gives index 1, the step numbered 5. Numbers out of
    // order leave no such span, so there an exact match is needed.
    if (stateIndex < 0 || count <= 0)
        return -1;
    // State indices count from 0 and step numbers from 1. The sum is taken in 64 bits so that
    // INT_MAX does not overflow.
    const int64_t t = static_cast<int64_t>(stateIndex) + 1;
    // A single step holds from its number onwards: a lone step 3 gives 0 for state index 2 and
    // above, and -1 for 0 and 1.
    if (count == 1)
        return number(0) <= t ? 0 : -1;
    const bool ascending =
        ascendingKnown >= 0 ? ascendingKnown != 0 : StepNumbersAscendT(count, number);
    if (ascending)
    {
        // This test and the next settle both ends, and so establish the condition the binary
        // search starts from.
        if (t < number(0))
            return -1;
        if (t >= number(count - 1))
            return count - 1;
        // number(low) <= t < number(high) throughout: at the end low is the
        // one step whose number is at most t and whose successor's is above.
        int low = 0;
        int high = count - 1;
        while (high - low > 1)
        {
            const int middle = low + (high - low) / 2;
            if (number(middle) <= t)
                low = middle;
            else
                high = middle;
        }
        return low;
    }
    // For numbers 10, 1, 5 the state index 4 gives index 2, while state index 6 finds no 7 and
    // gives -1.
    for (int i = 0; i < count; ++i)
    {
        if (number(i) == t)
            return i;
    }
    return -1;
}

// Puts a step into its place by number, for both AddStep methods. The array takes the step just
// when the result is true; on false the caller still owns it. A number already present is refused
// with the message given, as a lookup by number could not tell two such steps apart.
template <class StepT, class ArrayT>
bool InsertStep(XJFStepBlockBase& block, ArrayT& steps, StepT* pStep, const XJString& duplicate,
                const char* method)
{
    if (!pStep)
        return false;
    if (block.GetStepByNumber(pStep->m_iStepNumber))
        return block.SetError(XJ_ERROR_LOCATION(method), kErrXJF, "%s", ~duplicate);
    // Inserting at this index is what keeps the array sorted, on which the binary searches rely.
    const int at = block.GetStepInsertIndex(pStep->m_iStepNumber);
    if (!steps.InsertAt(at, pStep))
        return block.SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Text parse pass: a new record with that number, added to the block and
// noted in file order; null (with the block's error) on failure.
template <class StepT, class BlockT>
XJFStep* AddNumberedStep(BlockT& block, int number, XJIntArray& fileStepNumbers, const char* method)
{
    StepT* pStep = new (std::nothrow) StepT();
    if (!pStep)
    {
        block.SetAllocError(XJ_ERROR_LOCATION(method));
        return nullptr;
    }
    // The state starts out equal to the step number; a binary read may replace it with the state
    // word of the record.
    pStep->m_iStepNumber = number;
    pStep->m_iState = number;
    if (!block.AddStep(pStep))
    {
        // AddStep refused the record, so it is still owned here.
        delete pStep;
        return nullptr;
    }
    // No delete on this path: the block already holds the step.
    if (!fileStepNumbers.Add(number))
    {
        block.SetAllocError(XJ_ERROR_LOCATION(method));
        return nullptr;
    }
    return pStep;
}
} // namespace XJFStepBlocksImpl

// Walks through the numbers on each call to learn whether they ascend. For many lookups in one
// list, call XJFStepNumbersAscend once and pass the result to the other overload. Null gives -1.
int XJFFindStepIndex(int stateIndex, const int* pStepNumbers, int count)
{
    if (!pStepNumbers)
        return -1;
    return XJFStepBlocksImpl::FindStepIndexT(stateIndex, count,
                                             [pStepNumbers](int i) { return pStepNumbers[i]; });
}

// The caller vouches for the flag. Passing true for numbers out of order sends the binary search
// the wrong way without any error.
int XJFFindStepIndex(int stateIndex, const int* pStepNumbers, int count, bool ascending)
{
    if (!pStepNumbers)
        return -1;
    return XJFStepBlocksImpl::FindStepIndexT(
        stateIndex, count, [pStepNumbers](int i) { return pStepNumbers[i]; }, ascending ? 1 : 0);
}

// Null counts as ascending, in line with an empty list.
bool XJFStepNumbersAscend(const int* pStepNumbers, int count)
{
    return !pStepNumbers || XJFStepBlocksImpl::StepNumbersAscendT(count, [pStepNumbers](int i)
                                                                  { return pStepNumbers[i]; });
}

// ---------------------------------------------------------------------------
// XJFStepBlockBase

XJFStepBlockBase::XJFStepBlockBase(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_bStepsUnsorted(false)
{
    SetClassName("XJFStepBlockBase");
}

XJFStepBlockBase::~XJFStepBlockBase() {}

// Goes from cheap to costly: a look at the last step, then at the slot the number would have in a
// list without gaps, then a binary search or, for unsorted steps, a scan. -1 when no step has the
// number.
int XJFStepBlockBase::GetStepIndexByNumber(int number) const
{
    const int count = GetNumSteps();
    if (count == 0)
        return -1;
    // Steps kept in order: nothing past the last one. A binary file may hold
    // them out of order, and then every step has to be looked at.
    if (!m_bStepsUnsorted && GetStep(count - 1)->m_iStepNumber < number)
        return -1;
    // In a block numbered 1, 2, 3 and so on, step n sits at index n - 1, so one comparison settles
    // it, in sorted and unsorted blocks alike.
    if (number >= 1 && number <= count && GetStep(number - 1)->m_iStepNumber == number)
        return number - 1;
    if (!m_bStepsUnsorted)
    {
        // Sparse numbers in a sorted block: the open asks for every number
        // any block lists, so a scan per number would be quadratic.
        int low = 0;
        int high = count - 1;
        while (low <= high)
        {
            const int middle = low + (high - low) / 2;
            const int found = GetStep(middle)->m_iStepNumber;
            if (found == number)
            {
                // A binary file may repeat a number; the first one counts.
                int first = middle;
                // The search may land on any of several equal numbers. For 9 in 4, 9, 9, 9, 12 it
                // hits index 2 and walks back to 1.
                while (first > 0 && GetStep(first - 1)->m_iStepNumber == number)
                    --first;
                return first;
            }
            if (found < number)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return -1;
    }
    // Nothing can be ruled out by comparing sizes here, so each step is looked at until one
    // matches.
    for (int i = 0; i < count; ++i)
    {
        if (GetStep(i)->m_iStepNumber == number)
            return i;
    }
    return -1;
}

// Null when no step has the number, which InsertStep uses to detect duplicates.
const XJFStep* XJFStepBlockBase::GetStepByNumber(int number) const
{
    const int index = GetStepIndexByNumber(number);
    return index >= 0 ? GetStep(index) : nullptr;
}

XJFStep* XJFStepBlockBase::GetStepByNumber(int number)
{
    const int index = GetStepIndexByNumber(number);
    return index >= 0 ? GetStep(index) : nullptr;
}

// The index at which a step keeps the list ascending: 7 goes to index 2 in 2, 5, 9. A number above
// the last one, the usual case while a file is parsed in order, is answered without a scan.
int XJFStepBlockBase::GetStepInsertIndex(int number) const
{
    const int count = GetNumSteps();
    if (count == 0)
        return 0;
    if (GetStep(count - 1)->m_iStepNumber < number)
        return count;
    for (int i = 0; i < count; ++i)
    {
        if (GetStep(i)->m_iStepNumber > number)
            return i;
    }
    // Reached when the last step has this very number: nothing is greater, so the place is the
    // end.
    return count;
}

// The highest number as long as the steps are sorted; in an unsorted binary block it is simply
// that of the last record. -1 without steps.
int XJFStepBlockBase::GetLastStepNumber() const
{
    const int count = GetNumSteps();
    return count > 0 ? GetStep(count - 1)->m_iStepNumber : -1;
}

// Appends to the array and does not empty it first, so numbers from several blocks can be gathered
// in one.
void XJFStepBlockBase::GetStepNumbers(XJIntArray& numbers) const
{
    for (int i = 0; i < GetNumSteps(); ++i)
        numbers.Add(GetStep(i)->m_iStepNumber);
}

int XJFStepBlockBase::GetStepIndexForState(int stateIndex) const
{
    // The block knows whether its numbers ascend (as the lookup by number
    // trusts): looking again on every call made a history curve over a
    // block's steps quadratic.
    return XJFStepBlocksImpl::FindStepIndexT(
        stateIndex, GetNumSteps(), [this](int i) { return GetStep(i)->m_iStepNumber; },
        m_bStepsUnsorted ? 0 : 1);
}

// Handles a %STEP line of the parse pass. Until data has been seen, it renumbers the record
// created at the start; afterwards it adds one. For %STEP 5, IDs, %STEP 8, IDs, the initial record
// 1 becomes 5 and then 8 is added. Null means the step could not be added, for instance because
// its number repeats, and the parse has to stop.
XJFStep* XJFStepBlockBase::BeginParsedStep(XJFStep* pCurrent, int number, bool seenData)
{
    if (seenData)
        return AddParsedStep(number);
    // Before the first data line only the first record exists.
    pCurrent->m_iStepNumber = number;
    pCurrent->m_iState = number;
    // The file-order list names steps by number, so it has to follow the renumbering, or
    // GetStepOfFileOrder would look for a number that is gone.
    const int last = m_fileStepNumbers.GetNumItems() - 1;
    if (last >= 0)
        m_fileStepNumbers[last] = number;
    return pCurrent;
}

// Finds the record for the n-th step of the text, though the array is sorted by number: with steps
// 7 and 3 in the file, ordinal 0 gives step 7, at index 1. Null past the end, and also for binary
// blocks, whose list is emptied after parsing.
XJFStep* XJFStepBlockBase::GetStepOfFileOrder(int ordinal)
{
    if (ordinal < 0 || ordinal >= m_fileStepNumbers.GetNumItems())
        return nullptr;
    return GetStepByNumber(m_fileStepNumbers[ordinal]);
}

// Reads the header layout common to the step blocks. The caller presets pOptional with defaults,
// and words the header is too short for keep them. The outputs other than pOptional are set on
// success alone.
bool XJFStepBlockBase::ReadStepHeader(int minSize, int fullSize, int* pOptional, int numOptional,
                                      int* pDataSize, int* pNumSteps, XJString& name,
                                      const char* method)
{
    // The loop over the optional words compares the byte count with the header size, so counting
    // has to start at the first header byte.
    m_pParser->ResetBytesRead();
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", method);
    if (!CheckHeaderSize(sizes[0], minSize))
        return false;
    char field[80];
    int numSteps = 0;
    if (!m_pParser->ReadBytes(field, 80) || !m_pParser->ReadWords(&numSteps, 1))
        return FileError("Error reading block header", method);
    // A header of 96 bytes with a full size of 100 yields one optional word: after it 96 bytes are
    // read and the loop ends.
    const int limit = std::min(sizes[0], fullSize);
    for (int k = 0; k < numOptional && m_pParser->GetBytesRead() < limit; ++k)
    {
        if (!m_pParser->ReadWords(&pOptional[k], 1))
            return FileError("Error reading block header", method);
    }
    // A longer header is accepted and its tail passed over, so that the file stands at the data
    // section.
    if (sizes[0] > fullSize && !m_pParser->SkipBytes(sizes[0] - fullSize))
        return FileError("Error reading block header", method);
    name = XJFBlockIO::C80Name(field);
    *pDataSize = sizes[1];
    *pNumSteps = numSteps;
    return true;
}

// Leaves the real step data for the read pass: it skips the section, checks the step count against
// it and creates that many placeholder records.
bool XJFStepBlockBase::ParseStepSection(int numSteps, int minRecordBytes, int dataSize,
                                        const char* method)
{
    // Taken before the section is skipped, since the check below needs its start.
    XJFFilePosition sectionStart = 0;
    if (!m_pParser->GetFilePosition(&sectionStart))
        return FileError("Error reading block header", method);
    if (!SkipDataSection(dataSize))
        return false;
    if (numSteps < 0)
        return FileError("Illegal number of steps.", "XJFStepBlockBase::ParseBlock");
    // Comes before the loop, which allocates one record per step, so a count that cannot fit is
    // refused first. minRecordBytes covers a record with empty ID lists.
    if (!XJFCheckSectionHolds(*this, sectionStart, dataSize,
                              static_cast<int64_t>(numSteps) * minRecordBytes))
        return false;
    // Ascending numbers from 1 are never duplicates, and each one is appended at the end.
    // ReadStepHead overwrites them with the real numbers.
    for (int i = 1; i <= numSteps; ++i)
    {
        if (!AddParsedStep(i))
            return false;
    }
    // The real numbers come with the read pass, in list order.
    m_fileStepNumbers.Free();
    return true;
}

// Needed after a binary read, which replaces the numbers in place without moving the records. The
// lookups choose between searching and scanning by this flag, so a stale value would make them
// miss steps. Equal neighbours count as sorted.
void XJFStepBlockBase::UpdateSortedFlag()
{
    m_bStepsUnsorted = false;
    for (int i = 0; i + 1 < GetNumSteps(); ++i)
    {
        if (GetStep(i)->m_iStepNumber > GetStep(i + 1)->m_iStepNumber)
        {
            m_bStepsUnsorted = true;
            return;
        }
    }
}

// Reads the 88 bytes that begin each record: number, 80-byte name and time. The caller's byte
// count is lowered on success, so the caller subtracts just what it reads beyond that.
bool XJFStepBlockBase::ReadStepHead(XJFStep& step, int64_t& remaining)
{
    const char* const kMethod = "XJFStepBlockBase::ReadBlock";
    if (remaining < XJFStepBlocksImpl::kStepHeadBytes)
        return FileError("Step records do not fit the data section.", kMethod);
    int number = 0;
    char name[81];
    float time = 0.0f;
    if (!m_pParser->ReadWords(&number, 1) || !m_pParser->ReadBytes(name, 80) ||
        !m_pParser->ReadWords(&time, 1))
        return FileError("Error reading step data", kMethod);
    // The name field may fill all 80 bytes, so the terminator goes into an extra one.
    name[80] = '\0';
    step.m_iStepNumber = number;
    step.m_sName = name;
    step.m_fTime = time;
    remaining -= XJFStepBlocksImpl::kStepHeadBytes;
    return true;
}

// Replaces the list with count IDs from the section and takes their bytes off remaining.
bool XJFStepBlockBase::ReadIDs(XJIntArray& ids, int count, int64_t& remaining)
{
    const char* const kMethod = "XJFStepBlockBase::ReadBlock";
    ids.Free();
    // Checked before SetSize, so a false count cannot cause a huge allocation. The product is
    // formed in 64 bits because count times 4 can exceed an int.
    if (count < 0 || static_cast<int64_t>(count) * 4 > remaining)
        return FileError("Step records do not fit the data section.", kMethod);
    // An empty list is valid and needs neither memory nor a read.
    if (count == 0)
        return true;
    if (!ids.SetSize(count, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    if (!m_pParser->ReadWords(ids.GetData(), count))
        return FileError("Error reading step data", kMethod);
    remaining -= static_cast<int64_t>(count) * 4;
    return true;
}

// The parse pass has already taken name, flags and counts from the header, so the read pass reads
// the two size words and skips the rest, which is the size less those 8 bytes.
bool XJFStepBlockBase::SkipBinaryHeader()
{
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2) || !m_pParser->SkipBytes(sizes[0] - 8))
        return FileError("Error skipping header", "XJFStepBlockBase::ReadBlock");
    return true;
}

// A successful call has to be paired with EndReadDataBlock, which the ReadBinary methods call
// after their loops.
bool XJFStepBlockBase::StartSection(int* pValuesSize)
{
    return XJFBlockIO::OpenSection(*this, m_iDataSize, pValuesSize, "XJFStepBlockBase::ReadBlock");
}

bool XJFStepBlockBase::StartStepWrite(const char* method)
{
    // Refused before the block start is written, so a block without steps adds nothing to the
    // file.
    if (GetNumSteps() == 0)
        return Error("No steps in block", method);
    if (!WriteBlockStart())
        return Error("Error writing the header", method);
    return true;
}

// The counterpart of ReadStepHead: number at 0, name at 4, time at 84. The caller fills the record
// from offset 88 on.
void XJFStepBlockBase::PutStepHead(uint8_t* pRecord, const XJFStep& step)
{
    XJFBlockIO::PutWord(pRecord, 0, &step.m_iStepNumber);
    XJFBlockIO::PutC80(pRecord + 4, step.m_sName);
    XJFBlockIO::PutWord(pRecord, 84, &step.m_fTime);
}

// ---------------------------------------------------------------------------
// XJFCorvexGeometryBlock

XJFCorvexGeometryBlock::XJFCorvexGeometryBlock(XJFParser* pParser, int id)
    : XJFStepBlockBase(pParser, id), m_iDescriptionBlockID(0), m_bStateFlag(false),
      m_bGeometryIDFlag(false)
{
    SetClassName("XJFCorvexGeometryBlock");
    m_iType = XJF_BLOCK_CORVEXGEOMETRY;
}

XJFCorvexGeometryBlock::~XJFCorvexGeometryBlock() {}

bool XJFCorvexGeometryBlock::AddStep(XJFGeometryStep* pStep)
{
    // Checked here although InsertStep does so too, because the message below reads the step's
    // number before that call.
    if (!pStep)
        return false;
    return XJFStepBlocksImpl::InsertStep(
        *this, m_steps, pStep,
        XJString::Format("Step %d in geometry block (ID %d) already defined", pStep->m_iStepNumber,
                         m_iID),
        "XJFCorvexGeometryBlock::AddStep");
}

// The base class creates steps through this method, so its shared parsing code gets records of the
// geometry type.
XJFStep* XJFCorvexGeometryBlock::AddParsedStep(int number)
{
    return XJFStepBlocksImpl::AddNumberedStep<XJFGeometryStep>(
        *this, number, m_fileStepNumbers, "XJFCorvexGeometryBlock::ParseBlock");
}

bool XJFCorvexGeometryBlock::ParseBlock()
{
    using namespace XJFStepBlocksImpl;
    const char* const kMethod = "XJFCorvexGeometryBlock::ParseBlock";
    if (!SavePosition())
        return false;
    // Everything a former parse left is reset, so parsing again neither keeps old steps nor
    // reports their numbers as duplicates. m_bParsed returns to true at the very end.
    m_bParsed = false;
    m_bRead = false;
    m_bStateFlag = false;
    m_bGeometryIDFlag = false;
    m_bStepsUnsorted = false;
    m_steps.RemoveFrom(0);
    m_fileStepNumbers.Free();
    m_sName = "";
    m_sDescription = "";
    m_iDescriptionBlockID = 0;

    if (m_pParser->IsBinary())
    {
        int flags[2] = {0, 0};
        int dataSize = 0;
        int numSteps = 0;
        if (!ReadStepHeader(kGeometryMinHeaderSize, kGeometryHeaderSize, flags, 2, &dataSize,
                            &numSteps, m_sName, kMethod))
            return false;
        m_bStateFlag = flags[0] == 1;
        m_bGeometryIDFlag = flags[1] == 1;
        // The fixed part of a record: 104, 108 or 112 bytes, depending on the flags. It has to be
        // worked out after the flags are known and before the section is checked against it.
        const int record =
            kGeometryRecordBase + (m_bStateFlag ? 4 : 0) + (m_bGeometryIDFlag ? 4 : 0);
        if (!ParseStepSection(numSteps, record, dataSize, kMethod))
            return false;
        m_bParsed = true;
        return true;
    }

    // One record exists from the start, so text without a %STEP line makes a block with a single
    // step numbered 1.
    XJFStep* pCurrent = AddParsedStep(1);
    if (!pCurrent)
        return false;
    // Turns true at the first line that is not a directive, that is, at the first IDs, and stays
    // so.
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        // The parse pass acts on the directives of the whole block and on %STEP. Those that
        // describe a single step are accepted without effect and left to ReadText.
        const XJString word = line.GetFirstWord();
        if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%DESCRIPTION")
        {
            XJFBlockIO::TakeDescription(line, m_sDescription, m_iDescriptionBlockID);
        }
        else if (word == "%STEP")
        {
            pCurrent = BeginParsedStep(pCurrent, line.GetNextWord().ToInt(0), seenData);
            if (!pCurrent)
                return false;
        }
        else if (word == "%GEOMETRY_ID" || word == "%STEPNAME" || word == "%STEPTIME" ||
                 word == "%INDEXEDFACESET" || word == "%ELEMENTS")
        {
        }
        else if ((~line)[0] == '%')
        {
            // Unknown directives end the parse here, which is why ReadText can pass over words it
            // does not handle.
            return FileError("Illegal directive found.", kMethod);
        }
        else
        {
            seenData = true;
        }
    }
    m_bParsed = true;
    return true;
}

bool XJFCorvexGeometryBlock::ReadBlock()
{
    const char* const kMethod = "XJFCorvexGeometryBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    // The steps come from the parse pass; without them the read pass has nothing to fill.
    if (m_steps.GetNumItems() == 0)
        return Error("No steps in geometry block", kMethod);
    const bool ok = m_pParser->IsBinary() ? ReadBinary() : ReadText();
    if (!ok)
        return false;

    // Geometry IDs must tell the steps apart.
    const int count = m_steps.GetNumItems();
    // IDs can clash just between two or more steps.
    if (count >= 2)
    {
        XJIntArray ids;
        if (!ids.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        bool anyGiven = false;
        for (int i = 0; i < count; ++i)
        {
            ids[i] = m_steps[i]->m_iGeometryID;
            // Any ID of 0 or more means that the file gave IDs, which decides about the warning
            // below.
            anyGiven = anyGiven || ids[i] >= 0;
        }
        // Sorting a copy brings equal IDs next to each other, so one pass finds them, and the
        // order of the steps is left alone.
        ids.Sort(true);
        bool repeated = false;
        for (int i = 0; i + 1 < count && !repeated; ++i)
            repeated = ids[i] == ids[i + 1];
        // One clash renumbers all steps: IDs 4, 7, 4 become 1, 2, 3 in list order. If every ID is
        // negative none was given, and the renumbering goes without a warning.
        if (repeated)
        {
            if (anyGiven)
                m_pParser->PostWarning("Non-unique Geometry IDs used. IDs are reassigned.");
            for (int i = 0; i < count; ++i)
                m_steps[i]->m_iGeometryID = i + 1;
        }
    }
    m_bRead = true;
    return true;
}

bool XJFCorvexGeometryBlock::ReadText()
{
    const char* const kMethod = "XJFCorvexGeometryBlock::ReadBlock";
    // A failed earlier read may have left IDs in the lists, as m_bRead stays false then.
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        m_steps[i]->m_ifsBlockIDs.Free();
        m_steps[i]->m_elementBlockIDs.Free();
    }
    int ordinal = 0;
    // Taken by file order, not by index: if the text starts with step 7 and goes on with 3, the
    // first IDs belong to the record at index 1.
    XJFGeometryStep* pCurrent = static_cast<XJFGeometryStep*>(GetStepOfFileOrder(0));
    if (!pCurrent)
        return FileError("Internal error. Wrong number of steps.", kMethod);
    // IDs that come before any section directive count as face sets. The choice is not reset at
    // %STEP, so it carries over into the next step until a directive changes it.
    bool faceSets = true;
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        const XJString word = line.GetFirstWord();
        if (word == "%STEP")
        {
            // Mirrors BeginParsedStep: a %STEP ahead of all data just named the first record, so
            // moving on there would leave the ordinal one step ahead of the records.
            if (seenData)
            {
                pCurrent = static_cast<XJFGeometryStep*>(GetStepOfFileOrder(++ordinal));
                if (!pCurrent)
                    return FileError("Internal error. Wrong number of steps.", kMethod);
            }
        }
        else if (word == "%STEPNAME")
        {
            pCurrent->m_sName = GetQuotedText(line);
        }
        else if (word == "%STEPTIME")
        {
            pCurrent->m_fTime = line.GetNextWord().ToFloat(0.0f);
        }
        else if (word == "%GEOMETRY_ID")
        {
            pCurrent->m_iGeometryID = line.GetNextWord().ToInt(0);
        }
        else if (word == "%INDEXEDFACESET")
        {
            faceSets = true;
        }
        else if (word == "%ELEMENTS")
        {
            faceSets = false;
        }
        else if ((~line)[0] != '%')
        {
            // This line already holds IDs, so it is handed back for ReadIDList to start with.
            m_pParser->PushBackLine();
            if (!ReadIDList(faceSets ? pCurrent->m_ifsBlockIDs : pCurrent->m_elementBlockIDs))
                return false;
            seenData = true;
        }
    }
    return true;
}

// Fills the placeholder records in list order. Each consists of the step head, two counts, two
// reserved words, the optional state and geometry ID, and then the element block IDs followed by
// the face set IDs.
bool XJFCorvexGeometryBlock::ReadBinary()
{
    using namespace XJFStepBlocksImpl;
    const char* const kMethod = "XJFCorvexGeometryBlock::ReadBlock";
    if (!SkipBinaryHeader())
        return false;
    int valuesSize = 0;
    if (!StartSection(&valuesSize))
        return false;
    int64_t remaining = valuesSize;
    bool ok = true;
    for (int i = 0; ok && i < m_steps.GetNumItems(); ++i)
    {
        XJFGeometryStep& step = *m_steps[i];
        const int record =
            kGeometryRecordBase + (m_bStateFlag ? 4 : 0) + (m_bGeometryIDFlag ? 4 : 0);
        // Covers the fixed part of the record; ReadIDs checks each list against what is left after
        // it.
        if (remaining < record)
        {
            ok = FileError("Step records do not fit the data section.", kMethod);
            break;
        }
        // In order: number of element blocks, number of face sets, two reserved words, state and
        // geometry ID. The last two are read when the header flags announce them.
        int words[6] = {0, 0, 0, -1, 0, 0};
        ok = ReadStepHead(step, remaining) && m_pParser->ReadWords(words, 4);
        if (ok && m_bStateFlag)
            ok = m_pParser->ReadWords(&words[4], 1);
        if (ok && m_bGeometryIDFlag)
            ok = m_pParser->ReadWords(&words[5], 1);
        if (!ok)
        {
            // ReadStepHead reports its own error, whereas a failed ReadWords here has not been
            // reported through this block, so the general message is added when there is none yet.
            if (!HasError())
                FileError("Error reading step data", kMethod);
            break;
        }
        // ReadStepHead has already taken off its 88 bytes. With both flags set, 112 - 88 = 24
        // bytes remain to count, the six words.
        remaining -= record - kStepHeadBytes;
        const int number = step.m_iStepNumber;
        const int state = m_bStateFlag ? words[4] : number;
        // A negative state, like a missing one, falls back to the step number. A step 5 with state
        // -1 gets state 5.
        step.m_iState = state < 0 ? number : state;
        step.m_iGeometryID = m_bGeometryIDFlag ? words[5] : number;
        ok = ReadIDs(step.m_elementBlockIDs, words[0], remaining) &&
             ReadIDs(step.m_ifsBlockIDs, words[1], remaining);
    }
    // Both calls follow the loop on failure too: the section has to be closed, and some of the
    // step numbers may already have been replaced.
    m_pParser->EndReadDataBlock();
    UpdateSortedFlag();
    return ok;
}

bool XJFCorvexGeometryBlock::WriteBlock()
{
    using namespace XJFStepBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCorvexGeometryBlock::WriteBlock";
    if (!StartStepWrite(kMethod))
        return false;
    const int count = m_steps.GetNumItems();
    if (!m_pParser->IsBinary())
    {
        if (!m_sName.IsBlank())
            m_pParser->WriteFormLine("%%NAME \"%s\"", ~XJFBlockIO::TextSafeName(m_sName));
        for (int i = 0; i < count; ++i)
        {
            const XJFGeometryStep& step = *m_steps[i];
            m_pParser->WriteFormLine("%%STEP %d", step.m_iStepNumber);
            if (!step.m_sName.IsBlank())
                m_pParser->WriteFormLine("%%STEPNAME \"%s\"",
                                         ~XJFBlockIO::TextSafeName(step.m_sName));
            // Times above this bound stand for no time given and are left out.
            if (!(step.m_fTime > 2.99e38f))
                m_pParser->WriteFormLine("%%STEPTIME %s", XJFBlockIO::FloatText(step.m_fTime).c_str());
            if (step.m_iGeometryID >= 0)
                m_pParser->WriteFormLine("%%GEOMETRY_ID %d", step.m_iGeometryID);
            // Empty lists get no section directive, so each directive written is followed by IDs.
            if (step.m_ifsBlockIDs.GetNumItems() > 0)
            {
                m_pParser->WriteLine("%INDEXEDFACESET");
                WriteIDList(step.m_ifsBlockIDs);
            }
            if (step.m_elementBlockIDs.GetNumItems() > 0)
            {
                m_pParser->WriteLine("%ELEMENTS");
                WriteIDList(step.m_elementBlockIDs);
            }
        }
        if (!WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // The size of the data section, summed in 64 bits before it is held against INT_MAX. A step
    // with 2 face sets and 3 element blocks takes 112 + 4 * 5 = 132 bytes.
    int64_t expected = 0;
    for (int i = 0; i < count; ++i)
        expected += kGeometryRecordSize +
                    4 * (static_cast<int64_t>(m_steps[i]->m_ifsBlockIDs.GetNumItems()) +
                         m_steps[i]->m_elementBlockIDs.GetNumItems());
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    bool ok = true;
    for (int i = 0; ok && i < count; ++i)
    {
        const XJFGeometryStep& step = *m_steps[i];
        uint8_t record[kGeometryRecordSize];
        const int numElements = step.m_elementBlockIDs.GetNumItems();
        const int numFaceSets = step.m_ifsBlockIDs.GetNumItems();
        // The values for the two reserved words, the same ones ReadBinary presets for them.
        const int reserved[2] = {0, -1};
        PutStepHead(record, step);
        PutWord(record, 88, &numElements);
        PutWord(record, 92, &numFaceSets);
        PutWord(record, 96, &reserved[0]);
        PutWord(record, 100, &reserved[1]);
        PutWord(record, 104, &step.m_iState);
        PutWord(record, 108, &step.m_iGeometryID);
        // The order of the lists has to match ReadBinary: element blocks first, then face sets,
        // the reverse of the text form.
        ok = m_pParser->WriteBytes(record, kGeometryRecordSize) &&
             (numElements == 0 ||
              m_pParser->WriteWords(step.m_elementBlockIDs.GetData(), numElements)) &&
             (numFaceSets == 0 || m_pParser->WriteWords(step.m_ifsBlockIDs.GetData(), numFaceSets));
    }
    int dataSize = 0;
    // Called even after a failed write, since it stands left of &&, and it yields the size the
    // header needs.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    uint8_t header[kGeometryHeaderSize];
    const int headerSize = kGeometryHeaderSize;
    const int one = 1;
    PutWord(header, 0, &headerSize);
    PutWord(header, 4, &dataSize);
    PutC80(header + 8, m_sName);
    PutWord(header, 88, &count);
    // Both flags are set because each record above carries its state and geometry ID. Without them
    // a reader would take 104 bytes as the fixed part and read those two words as IDs.
    PutWord(header, 92, &one);
    PutWord(header, 96, &one);
    // The header goes to the file first, then the records collected in the data block.
    ok = ok && m_pParser->WriteBytes(header, kGeometryHeaderSize) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

bool XJFCorvexGeometryBlock::ResolveReferences()
{
    const char* const kMethod = "XJFCorvexGeometryBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Geometry block not parsed.", kMethod);
    // IDs below 1 mean that no description block is referred to; the member starts at 0.
    if (m_iDescriptionBlockID >= 1 &&
        !m_pParser->FindBlock(XJF_BLOCK_DESCRIPTION, m_iDescriptionBlockID))
        return Error(XJString::Format("Description block (*DESCRIPTION) with ID = %d not found in "
                                      "file.",
                                      m_iDescriptionBlockID),
                     kMethod);
    // The ID lists are filled by the read pass, so before it there is nothing more to check, and
    // that counts as success.
    if (!m_bRead)
        return true;
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        const XJFGeometryStep& step = *m_steps[i];
        if (!XJFBlockIO::CheckStepIDs(*this, XJF_BLOCK_INDEXEDFACESET,
                                      "Indexed face set (*INDEXEDFACESET)", step.m_ifsBlockIDs,
                                      step.m_iStepNumber, kMethod) ||
            !XJFBlockIO::CheckStepIDs(*this, XJF_BLOCK_ELEMENTS, "Element block (*ELEMENTS)",
                                      step.m_elementBlockIDs, step.m_iStepNumber, kMethod))
            return false;
    }
    return true;
}

XJString XJFCorvexGeometryBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nName: %s\nNum Steps: %d", ~m_sName, m_steps.GetNumItems());
    // Until the read pass the steps have no ID lists, and those of a binary block carry
    // placeholder numbers, so the text ends with the count.
    if (!m_bRead)
        return text;
    const int shown = std::min(XJFStepBlocksImpl::kInfoSteps, m_steps.GetNumItems());
    for (int i = 0; i < shown; ++i)
    {
        const XJFGeometryStep& step = *m_steps[i];
        text +=
            XJString::Format("\nSTEP Idx:%d - Geo:%d, State:%d, StepNum:%d, Name:%s", i + 1,
                             step.m_iGeometryID, step.m_iState, step.m_iStepNumber, ~step.m_sName);
        if (step.m_ifsBlockIDs.GetNumItems() > 0)
        {
            text += "\n%INDEXEDFACESET\n";
            XJFBlockIO::AppendIDs(text, step.m_ifsBlockIDs);
        }
        if (step.m_elementBlockIDs.GetNumItems() > 0)
        {
            text += "\n%ELEMENTS\n";
            XJFBlockIO::AppendIDs(text, step.m_elementBlockIDs);
        }
    }
    return text;
}

// Counts the listed block IDs of all steps, not the steps. That is 0 until the read pass has
// filled the lists; the sum is capped at INT_MAX.
int XJFCorvexGeometryBlock::GetNumItems()
{
    if (!m_bParsed)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
        total +=
            m_steps[i]->m_ifsBlockIDs.GetNumItems() + m_steps[i]->m_elementBlockIDs.GetNumItems();
    return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

// Drops the ID lists but keeps the step records with their numbers and names, which a later
// ReadBlock needs, as it creates none.
void XJFCorvexGeometryBlock::ClearData()
{
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        m_steps[i]->m_ifsBlockIDs.Free();
        m_steps[i]->m_elementBlockIDs.Free();
    }
    m_bRead = false;
}

XJString XJFCorvexGeometryBlock::GetNameOrDescription() const
{
    return m_sName.IsBlank() ? m_sDescription : m_sName;
}

// Appends one ID per step. The step number stands in for a negative ID, as it also does in
// GetGeometryIDOfElementBlock, so the two methods agree.
void XJFCorvexGeometryBlock::GetGeometryIDs(XJIntArray& ids) const
{
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        const XJFGeometryStep& step = *m_steps[i];
        ids.Add(step.m_iGeometryID >= 0 ? step.m_iGeometryID : step.m_iStepNumber);
    }
}

// The first step that lists the block decides, even if later steps list it too; -1 when none does.
int XJFCorvexGeometryBlock::GetGeometryIDOfElementBlock(int elementBlockID) const
{
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        const XJFGeometryStep& step = *m_steps[i];
        if (step.m_elementBlockIDs.Find(elementBlockID) >= 0)
            return step.m_iGeometryID >= 0 ? step.m_iGeometryID : step.m_iStepNumber;
    }
    return -1;
}

// Takes the index of a step in the list, unlike GetIFSBlockID, which takes a state index and finds
// the step in force.
int XJFCorvexGeometryBlock::GetNumIFSBlocks(int stepIndex) const
{
    if (stepIndex < 0 || stepIndex >= m_steps.GetNumItems())
        return 0;
    return m_steps[stepIndex]->m_ifsBlockIDs.GetNumItems();
}

int XJFCorvexGeometryBlock::GetNumElementBlocks(int stepIndex) const
{
    if (stepIndex < 0 || stepIndex >= m_steps.GetNumItems())
        return 0;
    return m_steps[stepIndex]->m_elementBlockIDs.GetNumItems();
}

int XJFCorvexGeometryBlock::GetIFSBlockID(int stateIndex, int part) const
{
    const int index = GetStepIndexForState(stateIndex);
    if (index < 0)
        return -1;
    const XJIntArray& ids = m_steps[index]->m_ifsBlockIDs;
    return part >= 0 && part < ids.GetNumItems() ? ids[part] : -1;
}

// Parts are numbered through a step's face sets first and then its element blocks. With 2 face
// sets and 3 element blocks, part 3 is the second element block, while parts 0 and 1 are face sets
// and give -1 here.
int XJFCorvexGeometryBlock::GetElementBlockID(int stateIndex, int part) const
{
    const int index = GetStepIndexForState(stateIndex);
    if (index < 0)
        return -1;
    const XJFGeometryStep& step = *m_steps[index];
    const int k = part - step.m_ifsBlockIDs.GetNumItems();
    return part >= 0 && k >= 0 && k < step.m_elementBlockIDs.GetNumItems()
               ? step.m_elementBlockIDs[k]
               : -1;
}

// Finds the step with the most parts, the first one if several are equal. *pStepIndex is left
// alone when no step has any part, so the caller has to preset it.
int XJFCorvexGeometryBlock::GetMaxPartsStep(int* pStepIndex) const
{
    int most = 0;
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        const int parts =
            m_steps[i]->m_ifsBlockIDs.GetNumItems() + m_steps[i]->m_elementBlockIDs.GetNumItems();
        if (parts > most)
        {
            most = parts;
            if (pStepIndex)
                *pStepIndex = i;
        }
    }
    return most;
}

const XJFBlock* XJFCorvexGeometryBlock::GetPartBlock(int part, int stepIndex) const
{
    // A negative index asks for the step with the most parts. It is set to -1 before the call, so
    // that a block without parts fails the range check below.
    if (stepIndex < 0)
    {
        stepIndex = -1;
        GetMaxPartsStep(&stepIndex);
    }
    if (stepIndex < 0 || stepIndex >= m_steps.GetNumItems() || part < 0 || !m_pParser)
        return nullptr;
    const XJFGeometryStep& step = *m_steps[stepIndex];
    const int numFaceSets = step.m_ifsBlockIDs.GetNumItems();
    // Part numbers run as in GetElementBlockID: face sets first, then element blocks counted from
    // the end of the face sets.
    if (part < numFaceSets)
        return m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, step.m_ifsBlockIDs[part]);
    if (part - numFaceSets < step.m_elementBlockIDs.GetNumItems())
        return m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, step.m_elementBlockIDs[part - numFaceSets]);
    return nullptr;
}

XJString XJFCorvexGeometryBlock::GetPartName(int part, int stepIndex) const
{
    // The part may be of either block type, so the type is tried by cast. A null block fails both
    // casts and ends at the empty name.
    const XJFBlock* pBlock = GetPartBlock(part, stepIndex);
    if (const XJFIndexedFaceSetBlock* pFaces = dynamic_cast<const XJFIndexedFaceSetBlock*>(pBlock))
        return pFaces->GetName();
    if (const XJFElementBlock* pElements = dynamic_cast<const XJFElementBlock*>(pBlock))
        return pElements->GetName();
    return XJString("");
}

int XJFCorvexGeometryBlock::GetPartID(int part, int stepIndex) const
{
    // The ID is the one stored in the part's own block, not the block ID listed in the step. -1
    // when no block is found.
    const XJFBlock* pBlock = GetPartBlock(part, stepIndex);
    if (const XJFIndexedFaceSetBlock* pFaces = dynamic_cast<const XJFIndexedFaceSetBlock*>(pBlock))
        return pFaces->GetPartID();
    if (const XJFElementBlock* pElements = dynamic_cast<const XJFElementBlock*>(pBlock))
        return pElements->GetPartID();
    return -1;
}

bool XJFCorvexGeometryBlock::GetPartColor(float* pRGB, int part, int stepIndex) const
{
    const XJFBlock* pBlock = GetPartBlock(part, stepIndex);
    const float* pColor = nullptr;
    if (const XJFIndexedFaceSetBlock* pFaces = dynamic_cast<const XJFIndexedFaceSetBlock*>(pBlock))
        pColor = pFaces->GetColor();
    else if (const XJFElementBlock* pElements = dynamic_cast<const XJFElementBlock*>(pBlock))
        pColor = pElements->GetColor();
    // A part may have no block or no colour. pRGB is written just when the result is true, so a
    // caller's default survives.
    if (!pColor || !pRGB)
        return false;
    pRGB[0] = pColor[0];
    pRGB[1] = pColor[1];
    pRGB[2] = pColor[2];
    return true;
}

// ---------------------------------------------------------------------------
// XJFIDListStepBlock

XJFIDListStepBlock::XJFIDListStepBlock(XJFParser* pParser, int id)
    : XJFStepBlockBase(pParser, id), m_sName(""), m_sDescription(""), m_iResultID(-1)
{
}

XJFIDListStepBlock::~XJFIDListStepBlock() {}

bool XJFIDListStepBlock::AddStep(XJFResultStep* pStep)
{
    return XJFStepBlocksImpl::InsertStep(*this, m_steps, pStep, XJString("Step already defined"),
                                         "XJFIDListStepBlock::AddStep");
}

// Writes the text lines of all steps. With stopAtFailure the first failed line ends the work;
// without it every line is tried, and the result still tells whether one of them failed.
bool XJFIDListStepBlock::WriteStepLines(bool stopAtFailure)
{
    bool ok = true;
    // True while another line may be written. It takes ok by reference, so it sees the outcome of
    // the line just written.
    const auto more = [&ok, stopAtFailure]() { return ok || !stopAtFailure; };
    for (int i = 0; more() && i < m_steps.GetNumItems(); ++i)
    {
        const XJFResultStep& step = *m_steps[i];
        // The write stands left of && so that it happens even when ok is already false.
        ok = m_pParser->WriteFormLine("%%STEP %d", step.m_iStepNumber) && ok;
        if (more() && !step.m_sName.IsBlank())
            ok = m_pParser->WriteFormLine("%%STEPNAME \"%s\"",
                                          ~XJFBlockIO::TextSafeName(step.m_sName)) &&
                 ok;
        if (more() && !(step.m_fTime > 2.99e38f))
            ok = m_pParser->WriteFormLine("%%STEPTIME %s", XJFBlockIO::FloatText(step.m_fTime).c_str()) && ok;
        if (more() && step.m_resultBlockIDs.GetNumItems() > 0)
            ok = WriteIDList(step.m_resultBlockIDs) && ok;
    }
    return ok;
}

// Writes the binary form for ID-list blocks. The caller fills the header except for the word at
// offset 4, the data size, which is put in here once the records are finished. withState must
// agree with the state flag the caller wrote.
bool XJFIDListStepBlock::WriteStepSection(uint8_t* pHeader, int headerSize, bool withState,
                                          const char* method)
{
    using namespace XJFStepBlocksImpl;
    const int count = m_steps.GetNumItems();
    const int recordSize = withState ? kIDListRecordSize : kIDListRecordBase;
    // A step with a state and 3 IDs takes 96 + 12 = 108 bytes.
    int64_t expected = 0;
    for (int i = 0; i < count; ++i)
        expected +=
            recordSize + 4 * static_cast<int64_t>(m_steps[i]->m_resultBlockIDs.GetNumItems());
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    bool ok = true;
    for (int i = 0; ok && i < count; ++i)
    {
        const XJFResultStep& step = *m_steps[i];
        uint8_t record[kIDListRecordSize];
        const int numIDs = step.m_resultBlockIDs.GetNumItems();
        PutStepHead(record, step);
        XJFBlockIO::PutWord(record, 88, &numIDs);
        if (withState)
            XJFBlockIO::PutWord(record, 92, &step.m_iState);
        // Without a state just the first 92 bytes go out, so the unused last word of the buffer
        // never reaches the file.
        ok = m_pParser->WriteBytes(record, recordSize) &&
             (numIDs == 0 || m_pParser->WriteWords(step.m_resultBlockIDs.GetData(), numIDs));
    }
    int dataSize = 0;
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    XJFBlockIO::PutWord(pHeader, 4, &dataSize);
    ok = ok && m_pParser->WriteBytes(pHeader, headerSize) && m_pParser->WriteDataBlock();
    // The block end is written just when everything before it succeeded.
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", method);
    return true;
}

// ---------------------------------------------------------------------------
// XJFStateIDListStepBlock

XJFStateIDListStepBlock::XJFStateIDListStepBlock(XJFParser* pParser, int id)
    : XJFIDListStepBlock(pParser, id), m_bStateFlag(false)
{
}

XJFStateIDListStepBlock::~XJFStateIDListStepBlock() {}

// 92 or 96 bytes. It depends on m_bStateFlag, so a binary parse has to set the flag before it asks
// for the size.
int XJFStateIDListStepBlock::GetRecordBytes() const
{
    return XJFStepBlocksImpl::kIDListRecordBase + (m_bStateFlag ? 4 : 0);
}

bool XJFStateIDListStepBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    // Former results are cleared before parsing, steps included, as old steps would clash with the
    // new numbers.
    m_bParsed = false;
    m_bRead = false;
    m_bStateFlag = false;
    m_bStepsUnsorted = false;
    m_steps.RemoveFrom(0);
    m_fileStepNumbers.Free();
    m_sName = "";
    m_sDescription = "";
    m_iResultID = -1;
    // Members that belong to the derived block are reset there, while this class resets those it
    // shares with its subclasses.
    ResetHeader();
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFStateIDListStepBlock::ParseText()
{
    const char* const kMethod = "XJFStateIDListStepBlock::ParseBlock";
    XJFStep* pCurrent = AddParsedStep(1);
    if (!pCurrent)
        return false;
    // A negative limit means the IDs need not be counted. Otherwise the limit applies to the sum
    // over all steps, not to one list.
    const int64_t idLimit = GetTextIDLimit();
    int64_t numIDs = 0;
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        // Data lines are tested first. They are counted at most, never stored: the lists are
        // filled by ReadText.
        if ((~line)[0] != '%')
        {
            seenData = true;
            if (idLimit >= 0)
            {
                numIDs += CountIDListItems(line);
                if (numIDs > idLimit)
                    return FileError("ID list too long.", kMethod);
            }
            continue;
        }
        const XJString word = line.GetFirstWord();
        if (word == "%STEP")
        {
            pCurrent = BeginParsedStep(pCurrent, line.GetNextWord().ToInt(0), seenData);
            if (!pCurrent)
                return false;
        }
        else if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%RESULT_ID")
        {
            m_iResultID = GetHashID(line);
        }
        else if (word == "%STEPNAME" || word == "%STEPTIME")
        {
        }
        else if (!ParseDirective(word, line))
        {
            // ParseDirective has the last word on directives this class does not know. Its false
            // means that the directive does not belong in this block.
            return FileError("Illegal directive found.", kMethod);
        }
    }
    return true;
}

bool XJFStateIDListStepBlock::ReadBlock()
{
    const char* const kMethod = "XJFStateIDListStepBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    if (m_steps.GetNumItems() == 0)
        return Error("No steps in scalar result block", kMethod);
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    m_bRead = true;
    return true;
}

bool XJFStateIDListStepBlock::ReadText()
{
    const char* const kMethod = "XJFStateIDListStepBlock::ReadBlock";
    // Removes IDs that a failed earlier read may have left in the lists.
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
        m_steps[i]->m_resultBlockIDs.Free();
    // The records as the parse pass met them, by number: steps given out
    // of order, or twice, still get their own IDs.
    int ordinal = 0;
    XJFResultStep* pCurrent = static_cast<XJFResultStep*>(GetStepOfFileOrder(0));
    if (!pCurrent)
        return WrongStepCount(kMethod);
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] != '%')
        {
            // The line read to recognise the data holds IDs itself, so it goes back for
            // ReadIDList.
            m_pParser->PushBackLine();
            if (!ReadIDList(pCurrent->m_resultBlockIDs))
                return false;
            seenData = true;
            continue;
        }
        // Words without a branch below are skipped: the parse pass has already dealt with them or
        // refused them.
        const XJString word = line.GetFirstWord();
        if (word == "%STEP")
        {
            // The same rule as in BeginParsedStep: a %STEP before any IDs belongs to the first
            // record, later ones move on by one.
            if (seenData)
            {
                pCurrent = static_cast<XJFResultStep*>(GetStepOfFileOrder(++ordinal));
                if (!pCurrent)
                    return WrongStepCount(kMethod);
            }
        }
        else if (word == "%STEPNAME")
        {
            pCurrent->m_sName = GetQuotedText(line);
        }
        else if (word == "%STEPTIME")
        {
            pCurrent->m_fTime = line.GetNextWord().ToFloat(0.0f);
        }
    }
    return true;
}

// Fills the placeholder records in list order: step head, ID count, optional state, then the IDs.
bool XJFStateIDListStepBlock::ReadBinary()
{
    using namespace XJFStepBlocksImpl;
    const char* const kMethod = "XJFStateIDListStepBlock::ReadBlock";
    if (!SkipRecordHeader())
        return false;
    int valuesSize = 0;
    if (!StartSection(&valuesSize))
        return false;
    int64_t remaining = valuesSize;
    const int record = GetRecordBytes();
    bool ok = true;
    for (int i = 0; ok && i < m_steps.GetNumItems(); ++i)
    {
        XJFResultStep& step = *m_steps[i];
        if (remaining < record)
        {
            ok = FileError("Step records do not fit the data section.", kMethod);
            break;
        }
        int words[2] = {0, 0};
        // The state word is read when the header announced it; otherwise words[1] goes unused and
        // the step number serves as the state.
        ok = ReadStepHead(step, remaining) && m_pParser->ReadWords(&words[0], 1) &&
             (!m_bStateFlag || m_pParser->ReadWords(&words[1], 1));
        if (!ok)
        {
            if (!HasError())
                FileError("Error reading step data", kMethod);
            break;
        }
        // What follows the 88 bytes already taken off: 4 bytes for the count, or 8 with the state.
        remaining -= record - kStepHeadBytes;
        const int state = m_bStateFlag ? words[1] : step.m_iStepNumber;
        step.m_iState = state < 0 ? step.m_iStepNumber : state;
        ok = ReadIDs(step.m_resultBlockIDs, words[0], remaining);
    }
    // Also reached after an error, so the section is closed and the sorted flag matches the
    // numbers read so far.
    m_pParser->EndReadDataBlock();
    UpdateSortedFlag();
    return ok;
}

bool XJFStateIDListStepBlock::SkipRecordHeader()
{
    return SkipBinaryHeader();
}

bool XJFStateIDListStepBlock::WrongStepCount(const char* method)
{
    return FileError("Internal error. Wrong number of steps.", method);
}

// Checks that the IDs listed in the steps refer to blocks of the given type. Before the read pass
// the lists are empty, so a parsed block passes without a check.
bool XJFStateIDListStepBlock::ResolveStepIDs(int type, const char* what, const char* method)
{
    if (!m_bParsed)
        return Error("Block not parsed.", method);
    if (!m_bRead)
        return true;
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
    {
        const XJFResultStep& step = *m_steps[i];
        if (!XJFBlockIO::CheckStepIDs(*this, type, what, step.m_resultBlockIDs, step.m_iStepNumber,
                                      method))
            return false;
    }
    return true;
}

// The step records stay, since ReadBlock fills existing ones and cannot create them.
void XJFStateIDListStepBlock::ClearData()
{
    for (int i = 0; i < m_steps.GetNumItems(); ++i)
        m_steps[i]->m_resultBlockIDs.Free();
    m_bRead = false;
}

// -1 means that no step is in force for the state, while 0 means a step with an empty list.
int XJFStateIDListStepBlock::GetNumResultBlocks(int stateIndex) const
{
    const int index = GetStepIndexForState(stateIndex);
    return index >= 0 ? m_steps[index]->m_resultBlockIDs.GetNumItems() : -1;
}

int XJFStateIDListStepBlock::GetResultBlockID(int stateIndex, int k) const
{
    const int index = GetStepIndexForState(stateIndex);
    if (index < 0)
        return -1;
    const XJIntArray& ids = m_steps[index]->m_resultBlockIDs;
    return k >= 0 && k < ids.GetNumItems() ? ids[k] : -1;
}

// ---------------------------------------------------------------------------
// Scalar, vector and displacement step blocks

XJFCorvexResultStepBlock::XJFCorvexResultStepBlock(XJFParser* pParser, int id, Kind kind)
    : XJFStateIDListStepBlock(pParser, id), m_iDescriptionBlockID(0), m_fScaleFactor(1.0f),
      m_bXValues(false), m_bYValues(false), m_bZValues(false), m_bDeformation(false),
      m_iSectionID(-1), m_bRelative(false), m_kind(kind)
{
    m_offset[0] = m_offset[1] = m_offset[2] = 0.0f;
    // The kind fixes the name and type of the block here, and later which directives, header words
    // and output lines apply.
    switch (kind)
    {
    case kScalar:
        SetClassName("XJFCorvexScalarBlock");
        m_iType = XJF_BLOCK_CORVEXSCALAR;
        break;
    case kVector:
        SetClassName("XJFCorvexVectorBlock");
        m_iType = XJF_BLOCK_CORVEXVECTOR;
        break;
    case kDisplacement:
        SetClassName("XJFCorvexDisplacementBlock");
        m_iType = XJF_BLOCK_CORVEXDISPLACEMENT;
        break;
    }
}

XJFCorvexResultStepBlock::~XJFCorvexResultStepBlock() {}

// The three subclasses contribute just their kind; the base class holds the behaviour and branches
// on m_kind.
XJFCorvexScalarBlock::XJFCorvexScalarBlock(XJFParser* pParser, int id)
    : XJFCorvexResultStepBlock(pParser, id, kScalar)
{
}

XJFCorvexVectorBlock::XJFCorvexVectorBlock(XJFParser* pParser, int id)
    : XJFCorvexResultStepBlock(pParser, id, kVector)
{
}

XJFCorvexDisplacementBlock::XJFCorvexDisplacementBlock(XJFParser* pParser, int id)
    : XJFCorvexResultStepBlock(pParser, id, kDisplacement)
{
}

XJFStep* XJFCorvexResultStepBlock::AddParsedStep(int number)
{
    return XJFStepBlocksImpl::AddNumberedStep<XJFResultStep>(
        *this, number, m_fileStepNumbers, "XJFCorvexResultStepBlock::ParseBlock");
}

// Restores the values set by the constructor. ParseBlock calls it so that directives missing from
// the text do not keep values of a former parse.
void XJFCorvexResultStepBlock::ResetHeader()
{
    m_iDescriptionBlockID = 0;
    m_iSectionID = -1;
    m_fScaleFactor = 1.0f;
    m_offset[0] = m_offset[1] = m_offset[2] = 0.0f;
    m_bXValues = m_bYValues = m_bZValues = false;
    m_bDeformation = false;
    m_bRelative = false;
}

// Takes the directives that ParseText does not know and returns false for those that do not fit
// the kind: %RELATIVE in a scalar block is refused and fails the parse.
bool XJFCorvexResultStepBlock::ParseDirective(const XJString& word, XJString& line)
{
    const bool scalarOrVector = m_kind != kDisplacement;
    if (word == "%DESCRIPTION")
    {
        if (scalarOrVector)
            XJFBlockIO::TakeDescription(line, m_sDescription, m_iDescriptionBlockID);
        else
            m_sDescription = GetQuotedText(line);
    }
    else if (scalarOrVector && word == "%SECTION_ID")
    {
        m_iSectionID = GetHashID(line);
    }
    else if (scalarOrVector && word == "%SCALE_FACTOR")
    {
        m_fScaleFactor = line.GetNextWord().ToFloat(0.0f);
    }
    else if (scalarOrVector && word == "%OFFSET")
    {
        // A vector has an offset for each component. A scalar has one, and the other two stay 0.
        const int components = m_kind == kVector ? 3 : 1;
        for (int k = 0; k < components; ++k)
            m_offset[k] = line.GetNextWord().ToFloat(0.0f);
    }
    else if (m_kind == kVector && (word == "%XVALUES" || word == "%YVALUES" || word == "%ZVALUES"))
    {
        // Each of the three directives clears the other two, so the last one in the text counts.
        m_bXValues = word == "%XVALUES";
        m_bYValues = word == "%YVALUES";
        m_bZValues = word == "%ZVALUES";
    }
    else if (m_kind == kVector && (word == "%DEFORMATION" || word == "%VECTOR_VALUES"))
    {
        m_bDeformation = word == "%DEFORMATION";
    }
    else if (m_kind == kDisplacement && (word == "%RELATIVE" || word == "%ABSOLUTE"))
    {
        m_bRelative = word == "%RELATIVE";
    }
    else
    {
        return false;
    }
    return true;
}

bool XJFCorvexResultStepBlock::ParseBinary()
{
    using namespace XJFStepBlocksImpl;
    const char* const kMethod = "XJFCorvexResultStepBlock::ParseBlock";
    const bool displacement = m_kind == kDisplacement;
    // Scalar and vector: result ID, section ID, state flag. Displacement:
    // result ID, state flag, default scale factor, relative flag.
    const float one = 1.0f;
    // Defaults in header order for words a short header leaves out: no result ID, no section ID,
    // no state flag.
    int optional[4] = {-1, -1, 0, 0};
    // In a displacement header the second word is the state flag, so its default is 0 rather than
    // -1, and the third is a scale factor of 1.
    if (displacement)
    {
        optional[1] = 0;
        // ReadStepHeader fills ints, so the float travels as its four bytes and is copied back the
        // same way below. A displacement header of 100 bytes supplies result ID and state flag,
        // and the factor stays 1.0.
        std::memcpy(&optional[2], &one, 4);
    }
    int dataSize = 0;
    int numSteps = 0;
    if (!ReadStepHeader(kIDListMinHeaderSize,
                        displacement ? kDisplacementHeaderSize : kResultHeaderSize, optional,
                        displacement ? 4 : 3, &dataSize, &numSteps, m_sName, kMethod))
        return false;
    m_iResultID = optional[0];
    if (displacement)
    {
        m_bStateFlag = optional[1] == 1;
        std::memcpy(&m_fScaleFactor, &optional[2], 4);
        m_bRelative = optional[3] != 0;
    }
    else
    {
        m_iSectionID = optional[1];
        m_bStateFlag = optional[2] == 1;
    }
    // Has to follow the assignment of m_bStateFlag, from which GetRecordBytes takes the record
    // size.
    return ParseStepSection(numSteps, GetRecordBytes(), dataSize, kMethod);
}

bool XJFCorvexResultStepBlock::WriteBlock()
{
    using namespace XJFStepBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCorvexResultStepBlock::WriteBlock";
    if (!StartStepWrite(kMethod))
        return false;
    const bool displacement = m_kind == kDisplacement;
    if (!m_pParser->IsBinary())
    {
        if (!m_sName.IsBlank())
            m_pParser->WriteFormLine("%%NAME \"%s\"", ~XJFBlockIO::TextSafeName(m_sName));
        // The IDs that tell the result (and its section) apart.
        if (m_iResultID >= 0)
            m_pParser->WriteFormLine("%%RESULT_ID #%d", m_iResultID);
        if (!displacement && m_iSectionID >= 0)
            m_pParser->WriteFormLine("%%SECTION_ID #%d", m_iSectionID);
        if (displacement)
            m_pParser->WriteLine(m_bRelative ? "%RELATIVE" : "%ABSOLUTE");
        // Every line is tried; the block end tells whether they all went out.
        WriteStepLines(false);
        if (!WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // Sized for the larger of the two layouts and zeroed. Just headerSize bytes of it are written,
    // and the data size at offset 4 is filled in by WriteStepSection.
    uint8_t header[kDisplacementHeaderSize] = {};
    const int headerSize = displacement ? kDisplacementHeaderSize : kResultHeaderSize;
    PutInt(header, 0, headerSize);
    PutC80(header + 8, m_sName);
    PutInt(header, 88, m_steps.GetNumItems());
    PutInt(header, 92, m_iResultID);
    if (displacement)
    {
        // The state flag, at offset 96 here and at 100 in the other layout. It is set in both
        // because WriteStepSection is told to write the state word.
        PutInt(header, 96, 1);
        PutWord(header, 100, &m_fScaleFactor);
        PutInt(header, 104, m_bRelative ? 1 : 0);
    }
    else
    {
        PutInt(header, 96, m_iSectionID);
        PutInt(header, 100, 1);
    }
    return WriteStepSection(header, headerSize, true, kMethod);
}

bool XJFCorvexResultStepBlock::ResolveReferences()
{
    return ResolveStepIDs(XJF_BLOCK_RESULTS, "Results block (*RESULTS)",
                          "XJFCorvexResultStepBlock::ResolveReferences");
}

XJString XJFCorvexResultStepBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nName: %s", ~m_sName);
    if (m_kind == kDisplacement)
    {
        text += XJString::Format("\nResultID: %d", m_iResultID);
        text += XJString::Format("\nDefault Scale Factor: %f", static_cast<double>(m_fScaleFactor));
        text += XJString::Format("\nRelative results: %d", m_bRelative ? 1 : 0);
    }
    else
    {
        text += XJString::Format("\nResultID: %d, SectionID: %d", m_iResultID, m_iSectionID);
    }
    text += XJString::Format("\nNum Steps: %d", m_steps.GetNumItems());
    if (!m_bRead)
        return text;
    const int shown = std::min(XJFStepBlocksImpl::kInfoSteps, m_steps.GetNumItems());
    for (int i = 0; i < shown; ++i)
    {
        const XJFResultStep& step = *m_steps[i];
        text += XJString::Format("\n%%STEP Idx:%d - State:%d, StepNum:%d, Name:%s", i + 1,
                                 step.m_iState, step.m_iStepNumber, ~step.m_sName);
        text += "\n";
        XJFBlockIO::AppendIDs(text, step.m_resultBlockIDs);
    }
    return text;
}

// Tells whether a result block listed in the given step, or in any step for -1, has the mapping.
// It searches the ID lists, so it returns false until ReadBlock has filled them.
bool XJFCorvexResultStepBlock::HasResultMappingImpl(int mapping, int stepIndex) const
{
    const int count = m_steps.GetNumItems();
    if (count == 0 || !m_pParser || stepIndex < -1 || stepIndex >= count)
        return false;
    // -1 widens the range to all steps; any other index makes it a single one.
    const int first = stepIndex < 0 ? 0 : stepIndex;
    const int last = stepIndex < 0 ? count - 1 : stepIndex;
    for (int i = first; i <= last; ++i)
    {
        const XJIntArray& ids = m_steps[i]->m_resultBlockIDs;
        for (int k = 0; k < ids.GetNumItems(); ++k)
        {
            // An ID without a matching block gives null here and is passed over, not treated as an
            // error; ResolveReferences is where such IDs are reported.
            const XJFResultBlock* pResults = dynamic_cast<const XJFResultBlock*>(
                m_pParser->FindBlock(XJF_BLOCK_RESULTS, ids[k]));
            if (pResults && pResults->GetMapping() == mapping)
                return true;
        }
    }
    return false;
}
