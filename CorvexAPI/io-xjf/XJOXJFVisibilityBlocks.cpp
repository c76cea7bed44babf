/*
 * Handles two kinds of block that hold data per step: lists of results block IDs with a default
 * visibility, and lists of command lines. Both load in two passes: the parse pass checks the
 * directives and, in text files, counts the items of each step, and the read pass returns to the
 * saved position, allocates for the counted steps and stores the items, checking them against
 * those counts. The visibility block can also be built in memory, with Allocate and then SetStep,
 * and written as text or binary. Commands are loaded from text files only. The const getters
 * defined here load nothing, so ReadBlock has to run before them on a parsed block.
 */
#include "XJOXJFVisibilityBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFStepBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace XJFVisibilityImpl
{
// Two size words (8), the name (80), the visibility flag (4) and the step count (4).
const int kHeaderSize = 96;
// Step number, name, time and the ID count.
const int kStepRecordSize = 92;
// Files never need more; a longer text block is damaged.
const int kMaxTextSteps = 10000;
const char* const kTooManySteps = "Too many steps in Geometry block";

// A command line without its line end.
XJString WithoutLineEnd(const XJString& line)
{
    // Cuts line feeds and carriage returns from the end only, in any order and number: the ten
    // characters of "view fit\r\n" become eight. Blanks before the line end stay.
    int n = line.GetLength();
    while (n > 0 && ((~line)[n - 1] == '\n' || (~line)[n - 1] == '\r'))
        --n;
    return line.Left(n);
}

// Text parse pass, "%STEP" after data: one more step to count for.
bool AddStepCount(XJFBlock& block, XJIntArray& counts, const char* method)
{
    // Callers start with one entry, so a block may reach exactly 10000 steps; the %STEP that would
    // open one more fails.
    if (counts.GetNumItems() >= kMaxTextSteps)
        return block.FileError(kTooManySteps, method);
    if (!counts.Add(0))
        return block.Error("Error Allocation memory", method);
    return true;
}

// The per-step counts of the text parse pass, as the block keeps them.
bool KeepStepCounts(XJFBlock& block, const XJIntArray& counts, std::unique_ptr<int[]>& kept,
                    const char* method)
{
    // Both callers add the first entry before they read a line, so n is at least 1.
    const int n = counts.GetNumItems();
    kept.reset(new (std::nothrow) int[static_cast<size_t>(n)]);
    if (!kept)
        return block.Error("Error Allocation memory", method);
    std::memcpy(kept.get(), counts.GetData(), sizeof(int) * static_cast<size_t>(n));
    return true;
}
} // namespace XJFVisibilityImpl

// ---------------------------------------------------------------------------
// XJFCorvexVisibilityBlock

XJFCorvexVisibilityBlock::XJFCorvexVisibilityBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_sName(""), m_sDescriptionText(""), m_iDescriptionBlockID(0),
      m_iNumSteps(0), m_iDefaultVisible(1)
{
    SetClassName("XJFCorvexVisibilityBlock");
    m_iType = XJF_BLOCK_CORVEXVISIBILITY;
}

XJFCorvexVisibilityBlock::~XJFCorvexVisibilityBlock() {}

// Leaves m_pNumResultBlocks alone: ReadText compares each list with those counts, so a text block
// could not be read again after ClearData if they went too.
void XJFCorvexVisibilityBlock::FreeStepLists()
{
    m_pResultBlockIDs.reset();
    m_pStepNames.reset();
    m_pStepTimes.reset();
    m_pStepNumbers.reset();
}

void XJFCorvexVisibilityBlock::ClearData()
{
    FreeStepLists();
    m_bRead = false;
}

// Replaces the lists with fresh ones, for the read pass and for Allocate alike. If one allocation
// fails, all are released, so the null tests in the getters and in WriteBlock never meet a
// half-made set.
bool XJFCorvexVisibilityBlock::MakeStepLists(int numSteps, const char* method)
{
    FreeStepLists();
    const size_t n = static_cast<size_t>(numSteps > 0 ? numSteps : 1);
    m_pResultBlockIDs.reset(new (std::nothrow) XJIntArray[n]);
    m_pStepNames.reset(new (std::nothrow) XJString[n]);
    m_pStepTimes.reset(new (std::nothrow) float[n]);
    m_pStepNumbers.reset(new (std::nothrow) int[n]);
    if (!m_pResultBlockIDs || !m_pStepNames || !m_pStepTimes || !m_pStepNumbers)
    {
        FreeStepLists();
        return Error("Error allocating memory", method);
    }
    // Plain new leaves times and numbers unset, and a text block may start with IDs and no %STEP,
    // so the defaults go in first.
    XJFBlockIO::DefaultStepHeads(m_pStepNames.get(), m_pStepTimes.get(), m_pStepNumbers.get(), n);
    return true;
}

bool XJFCorvexVisibilityBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    FreeStepLists();
    // A second parse must not keep a name, description or flag from the first, so these members go
    // back to the constructor's values before the directives are looked at.
    m_pNumResultBlocks.reset();
    m_iNumSteps = 0;
    m_sName = "";
    m_sDescriptionText = "";
    m_iDescriptionBlockID = 0;
    m_iDefaultVisible = 1;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFCorvexVisibilityBlock::ParseText()
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::ParseBlock";
    XJIntArray counts;
    // The first step exists from the start, so IDs may come without any %STEP. An empty body gives
    // one step with no IDs.
    if (!counts.Add(0))
        return Error("Error Allocation memory", kMethod);
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] != '%')
        {
            int& count = counts[counts.GetNumItems() - 1];
            // The sum is formed in 64 bits and held at INT_MAX, since an int could wrap to a
            // negative count.
            const int64_t sum = static_cast<int64_t>(count) + CountIDListItems(line);
            count = static_cast<int>(std::min<int64_t>(sum, INT_MAX));
            // Not lowered again: after the first data line each %STEP opens a step, even one that
            // gets no IDs. The lines %STEP 1, IDs 5 and 6, %STEP 2, %STEP 3, ID 7 give the counts
            // 2, 0 and 1.
            seenData = true;
            continue;
        }
        const XJString word = line.GetFirstWord();
        if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%DESCRIPTION")
        {
            XJFBlockIO::TakeDescription(line, m_sDescriptionText, m_iDescriptionBlockID);
        }
        else if (word == "%DEFAULTVISIBLE")
        {
            m_iDefaultVisible = 1;
        }
        else if (word == "%DEFAULTINVISIBLE")
        {
            m_iDefaultVisible = 0;
        }
        else if (word == "%STEP")
        {
            // Before any data line a %STEP only renumbers the first step.
            if (seenData && !XJFVisibilityImpl::AddStepCount(*this, counts, kMethod))
                return false;
        }
        else if (word != "%STEPNAME" && word != "%STEPTIME")
        {
            return FileError("Illegal directive found.", kMethod);
        }
    }
    if (!XJFVisibilityImpl::KeepStepCounts(*this, counts, m_pNumResultBlocks, kMethod))
        return false;
    m_iNumSteps = counts.GetNumItems();
    return true;
}

bool XJFCorvexVisibilityBlock::ParseBinary()
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], XJFVisibilityImpl::kHeaderSize))
        return false;
    char name[80];
    int fields[2] = {1, 0};
    if (!m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(fields, 2) ||
        !m_pParser->SkipBytes(sizes[0] - XJFVisibilityImpl::kHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_sName = XJFBlockIO::C80Name(name);
    m_iDefaultVisible = fields[0];
    XJFFilePosition sectionStart = 0;
    // The check below needs the place where the section begins, and SkipDataSection moves past it,
    // so the position is taken first.
    if (!m_pParser->GetFilePosition(&sectionStart))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(sizes[1]))
        return false;
    // The read pass makes lists for every step: the section has to hold
    // their records.
    if (fields[1] < 0)
        return FileError("The counts in the header do not fit the data section.", kMethod);
    // Each step takes at least its 92-byte record, so 10 steps need 920 bytes even without IDs.
    // The 64-bit product keeps a huge count from wrapping. Room for the IDs is checked step by
    // step in ReadBinary.
    if (!XJFCheckSectionHolds(*this, sectionStart, sizes[1],
                              static_cast<int64_t>(fields[1]) * XJFVisibilityImpl::kStepRecordSize))
        return false;
    m_iNumSteps = fields[1];
    return true;
}

// Fills the step lists once; later calls return at once until ClearData or ParseBlock lowers
// m_bRead. A successful parse must come first, as it supplies the position and the step count. A
// failed read drops the lists and leaves m_bRead false, so the next call tries again from the
// saved position.
bool XJFCorvexVisibilityBlock::ReadBlock()
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    if (!MakeStepLists(m_iNumSteps, kMethod))
        return false;
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
    {
        FreeStepLists();
        return false;
    }
    m_bRead = true;
    return true;
}

bool XJFCorvexVisibilityBlock::ReadText()
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::ReadBlock";
    int index = 0;
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] != '%')
        {
            // The IDs up to the next directive; exactly what the parse pass
            // counted for the step. The list grows with what the file holds,
            // whatever count it claims.
            m_pParser->PushBackLine();
            XJIntArray& ids = m_pResultBlockIDs[index];
            // ReadIDList begins with the line just pushed back. The list is emptied first so that
            // only the IDs read now are compared with the count.
            ids.Free();
            if (!ReadIDList(ids))
                return false;
            if (ids.GetNumItems() != m_pNumResultBlocks[index])
                return FileError("ReadCommaSeparatedData: Internal error. To many values found.",
                                 "XJFBlock::ReadCommaSeparatedData");
            seenData = true;
            continue;
        }
        // Directives without a branch here, such as %NAME and %DEFAULTVISIBLE, were stored by the
        // parse pass and are passed over.
        const XJString word = line.GetFirstWord();
        if (word == "%STEP")
        {
            // The && skips the increment until data has been seen, which mirrors the use of
            // AddStepCount in the parse pass. With counts 2, 0 and 1, the three %STEP lines fill
            // indexes 0, 1 and 2.
            if (seenData && ++index >= m_iNumSteps)
                return FileError("Internal error. Wrong number of steps.", kMethod);
            m_pStepNumbers[index] = line.GetNextWord().ToInt(0);
            m_pStepNames[index] = "";
            m_pStepTimes[index] = XJF_UNDEFINED_FLOAT;
        }
        else if (word == "%STEPNAME")
        {
            m_pStepNames[index] = GetQuotedText(line);
        }
        else if (word == "%STEPTIME")
        {
            m_pStepTimes[index] = line.GetNextWord().ToFloat(0.0f);
        }
    }
    return true;
}

// Reads each step as a fixed record followed directly by its IDs. The variable remaining holds the
// bytes not yet used, and a count from the file is tested against it before a list is sized.
// Errors inside the loop clear ok and break instead of returning, because EndReadDataBlock has to
// follow a successful StartReadDataBlock.
bool XJFCorvexVisibilityBlock::ReadBinary()
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::ReadBlock";
    if (!SkipHeader())
        return false;
    int valuesSize = 0;
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &valuesSize))
        return ErrorCode(kErrAllocationFailed, "Error reading data section of a block into memory",
                         kMethod);
    // In a binary file the ID counts stand in the step records, so the parse pass leaves this
    // pointer null and the array is made only here.
    m_pNumResultBlocks.reset(
        new (std::nothrow) int[static_cast<size_t>(m_iNumSteps > 0 ? m_iNumSteps : 1)]());
    if (!m_pNumResultBlocks)
    {
        m_pParser->EndReadDataBlock();
        return Error("Error Allocation memory", kMethod);
    }
    int64_t remaining = valuesSize;
    bool ok = true;
    for (int i = 0; ok && i < m_iNumSteps; ++i)
    {
        int number = 0;
        char name[81];
        float time = 0.0f;
        int count = 0;
        if (remaining < XJFVisibilityImpl::kStepRecordSize || !m_pParser->ReadWords(&number, 1) ||
            !m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(&time, 1) ||
            !m_pParser->ReadWords(&count, 1))
        {
            ok = FileError("Error reading step data", kMethod);
            break;
        }
        remaining -= XJFVisibilityImpl::kStepRecordSize;
        // The name fills its 80 bytes without a sure terminator; the extra byte provides one.
        name[80] = '\0';
        m_pStepNumbers[i] = number;
        m_pStepNames[i] = name;
        m_pStepTimes[i] = time;
        // In a section of 100 bytes the first record leaves 8: a count of 2 fits exactly, while 3
        // fails before its list is sized.
        if (count < 0 || static_cast<int64_t>(count) * 4 > remaining)
        {
            ok = FileError("Step records do not fit the data section.", kMethod);
            break;
        }
        XJIntArray& ids = m_pResultBlockIDs[i];
        if (count > 0 && !ids.SetSize(count, -1, true))
        {
            ok = Error("Error allocating memory", kMethod);
            break;
        }
        if (count > 0 && !m_pParser->ReadWords(ids.GetData(), count))
        {
            ok = FileError("Error reading step data", kMethod);
            break;
        }
        remaining -= static_cast<int64_t>(count) * 4;
        m_pNumResultBlocks[i] = count;
    }
    m_pParser->EndReadDataBlock();
    return ok;
}

// Writes the lists as they stand in memory. A block built with Allocate and SetStep has them
// already; a parsed one that was never read, or was cleared, is read first. In binary form the
// step records are collected before the header is made, because the header carries their finished
// size.
bool XJFCorvexVisibilityBlock::WriteBlock()
{
    using namespace XJFVisibilityImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCorvexVisibilityBlock::WriteBlock";
    if (m_iNumSteps < 1)
        return Error("No steps in block", kMethod);
    // A parsed block writes what its file holds.
    if (!m_pStepNumbers || !m_pResultBlockIDs)
    {
        if (!m_bParsed)
            return Error("No steps in block", kMethod);
        if (!ReadBlock())
            return false;
    }
    if (!m_pParser || !WriteBlockStart())
        return Error("Error writing the header", kMethod);
    if (!m_pParser->IsBinary())
    {
        // WriteFormLine takes a format, so the directive's percent sign is doubled; WriteLine
        // below gets its text with a single one.
        if (!m_sName.IsEmpty())
            m_pParser->WriteFormLine("%%NAME \"%s\"", ~XJFBlockIO::TextSafeName(m_sName));
        // ParseBinary stores the flag as it finds it, so it can be something other than 0 or 1; no
        // directive is written then, and a text parse would fall back to 1.
        if (m_iDefaultVisible == 1)
            m_pParser->WriteLine("%DEFAULTVISIBLE");
        else if (m_iDefaultVisible == 0)
            m_pParser->WriteLine("%DEFAULTINVISIBLE");
        for (int i = 0; i < m_iNumSteps; ++i)
        {
            m_pParser->WriteFormLine("%%STEP %d", m_pStepNumbers[i]);
            if (!m_pStepNames[i].IsEmpty())
                m_pParser->WriteFormLine("%%STEPNAME \"%s\"",
                                         ~XJFBlockIO::TextSafeName(m_pStepNames[i]));
            // A time above 2.99e38 gets no %STEPTIME line. Reading the text back leaves such a
            // step at XJF_UNDEFINED_FLOAT, which ReadText sets at each %STEP.
            if (!(m_pStepTimes[i] > 2.99e38f))
                m_pParser->WriteFormLine("%%STEPTIME %s", XJFBlockIO::FloatText(m_pStepTimes[i]).c_str());
            if (m_pResultBlockIDs[i].GetNumItems() > 0 && !WriteIDList(m_pResultBlockIDs[i]))
                return false;
        }
        if (!WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // Two steps with 3 and 0 IDs need 92 + 12 + 92 = 196 bytes. The sum is 64-bit because
    // StartWriteDataBlock is given an int, and a total beyond INT_MAX has to be caught before the
    // cast.
    int64_t expected = 0;
    for (int i = 0; i < m_iNumSteps; ++i)
        expected += kStepRecordSize + 4 * static_cast<int64_t>(m_pResultBlockIDs[i].GetNumItems());
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
    bool ok = true;
    for (int i = 0; ok && i < m_iNumSteps; ++i)
    {
        const XJIntArray& ids = m_pResultBlockIDs[i];
        const int count = ids.GetNumItems();
        uint8_t record[kStepRecordSize];
        // The offsets follow the order in which ReadBinary takes the fields: number at 0, name at
        // 4, time at 84 and ID count at 88, which ends the record at 92.
        PutWord(record, 0, &m_pStepNumbers[i]);
        PutC80(record + 4, m_pStepNames[i]);
        PutWord(record, 84, &m_pStepTimes[i]);
        PutWord(record, 88, &count);
        ok = m_pParser->WriteBytes(record, kStepRecordSize) &&
             (count == 0 || m_pParser->WriteWords(ids.GetData(), count));
    }
    int dataSize = 0;
    // The call stands left of the && so that it is made even after a failed write, to finish what
    // StartWriteDataBlock began. It also supplies dataSize for the header.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    uint8_t header[kHeaderSize];
    const int headerSize = kHeaderSize;
    PutWord(header, 0, &headerSize);
    PutWord(header, 4, &dataSize);
    PutC80(header + 8, m_sName);
    PutWord(header, 88, &m_iDefaultVisible);
    PutWord(header, 92, &m_iNumSteps);
    // The header goes out before the collected data, the order in which ParseBinary takes them.
    ok = ok && m_pParser->WriteBytes(header, kHeaderSize) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// Hands the IDs of each step to CheckStepIDs together with the results block type, and stops at
// the first step that fails. A block that was parsed but not read returns true with nothing
// checked, so ReadBlock has to come first if the IDs matter.
bool XJFCorvexVisibilityBlock::ResolveReferences()
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Block not parsed.", kMethod);
    // The IDs are known only once the block has been read.
    if (!m_bRead || m_iNumSteps < 1 || !m_pResultBlockIDs || !m_pParser)
        return true;
    for (int i = 0; i < m_iNumSteps; ++i)
    {
        if (!XJFBlockIO::CheckStepIDs(*this, XJF_BLOCK_RESULTS, "Results block (*RESULTS)",
                                      m_pResultBlockIDs[i], m_pStepNumbers[i], kMethod))
            return false;
    }
    return true;
}

// Turns a step number into a place in the step arrays; the two differ whenever the file does not
// number its steps from 0 upwards. Callers take a negative result as no such step.
int XJFCorvexVisibilityBlock::GetStepIndexForState(int stateIndex) const
{
    if (!m_pStepNumbers)
        return -1;
    return XJFFindStepIndex(stateIndex, m_pStepNumbers.get(), m_iNumSteps);
}

int XJFCorvexVisibilityBlock::GetNumResultBlocks(int stateIndex) const
{
    const int index = GetStepIndexForState(stateIndex);
    // Here -1 means no step or no counts, while 0 means a step without IDs. A text block has its
    // counts after parsing, but the step numbers arrive with ReadBlock, so until then the answer
    // is -1.
    return index >= 0 && m_pNumResultBlocks ? m_pNumResultBlocks[index] : -1;
}

int XJFCorvexVisibilityBlock::GetResultBlockID(int stateIndex, int j) const
{
    const int index = GetStepIndexForState(stateIndex);
    if (index < 0 || !m_pResultBlockIDs || !m_pNumResultBlocks)
        return -1;
    const XJIntArray& ids = m_pResultBlockIDs[index];
    // The smaller of the stored count and the list's own length is the limit, so j cannot pass the
    // end of the list.
    const int count = std::min(m_pNumResultBlocks[index], ids.GetNumItems());
    return j >= 0 && j < count ? ids[j] : -1;
}

// Starts a block built in memory, with empty lists, zero counts and default step heads for SetStep
// to replace. 0 steps are accepted, but then SetStep refuses every index and WriteBlock reports an
// error.
bool XJFCorvexVisibilityBlock::Allocate(int numSteps)
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::Allocate";
    if (numSteps < 0)
        return Error("Illegal number of steps.", kMethod);
    if (!MakeStepLists(numSteps, kMethod))
        return false;
    m_pNumResultBlocks.reset(
        new (std::nothrow) int[static_cast<size_t>(numSteps > 0 ? numSteps : 1)]());
    if (!m_pNumResultBlocks)
    {
        FreeStepLists();
        return Error("Error allocating memory", kMethod);
    }
    m_iNumSteps = numSteps;
    return true;
}

// Replaces what is held for one step. stepIndex is a position below the number given to Allocate,
// while stepNumber is the value written to the file and searched by the getters. The IDs are
// copied, so the caller's array is not needed afterwards.
bool XJFCorvexVisibilityBlock::SetStep(int stepIndex, int stepNumber, const XJString& name,
                                       const XJIntArray& ids, float time)
{
    const char* const kMethod = "XJFCorvexVisibilityBlock::SetStep";
    if (stepIndex < 0 || stepIndex >= m_iNumSteps || !m_pResultBlockIDs || !m_pNumResultBlocks)
        return Error("Illegal step index.", kMethod);
    XJIntArray& list = m_pResultBlockIDs[stepIndex];
    const int count = ids.GetNumItems();
    list.Free();
    if (count > 0)
    {
        if (!list.SetSize(count, -1, true))
            return Error("Error allocating memory", kMethod);
        std::memcpy(list.GetData(), ids.GetData(), sizeof(int) * static_cast<size_t>(count));
    }
    m_pNumResultBlocks[stepIndex] = count;
    m_pStepNumbers[stepIndex] = stepNumber;
    m_pStepNames[stepIndex] = name;
    m_pStepTimes[stepIndex] = time;
    return true;
}

// ---------------------------------------------------------------------------
// XJFCorvexCommandBlock

XJFCorvexCommandBlock::XJFCorvexCommandBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_sName(""), m_bStartup(false), m_iNumSteps(0)
{
    SetClassName("XJFCorvexCommandBlock");
    m_iType = XJF_BLOCK_CORVEXCOMMANDS;
}

XJFCorvexCommandBlock::~XJFCorvexCommandBlock() {}

// Keeps m_pNumCommands, from which ReadBlock works out sizes and starts; without it a cleared text
// block would be taken for one with nothing to load.
void XJFCorvexCommandBlock::FreeStepLists()
{
    m_pCommands.reset();
    m_pCommandStarts.reset();
    m_pStepNames.reset();
    m_pStepTimes.reset();
    m_pStepNumbers.reset();
}

void XJFCorvexCommandBlock::ClearData()
{
    FreeStepLists();
    m_bRead = false;
}

bool XJFCorvexCommandBlock::ParseBlock()
{
    const char* const kMethod = "XJFCorvexCommandBlock::ParseBlock";
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    FreeStepLists();
    m_pNumCommands.reset();
    m_iNumSteps = 0;
    m_sName = "";
    m_bStartup = false;
    if (m_pParser->IsBinary())
    {
        // Commands have no binary layout: such a block is passed over by
        // its framing, with no steps.
        int sizes[2] = {0, 0};
        if (!m_pParser->ReadWords(sizes, 2))
            return FileError("Error reading block header", kMethod);
        // The 8 bytes are the two size words just read; whatever else the header holds is skipped.
        if (!CheckHeaderSize(sizes[0], 8))
            return false;
        if (!m_pParser->SkipBytes(sizes[0] - 8))
            return FileError("Error reading block header", kMethod);
        if (!SkipDataSection(sizes[1]))
            return false;
        // m_iNumSteps is still 0 and m_pNumCommands null, so ReadBlock succeeds on such a block
        // without making any arrays.
        m_bParsed = true;
        return true;
    }
    XJIntArray counts;
    if (!counts.Add(0))
        return Error("Error Allocation memory", kMethod);
    int64_t total = 0;
    bool seenCommand = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] != '%')
        {
            // Every line becomes a string of its own in the read pass.
            if (total >= INT_MAX)
                return Error("Error Allocation memory", kMethod);
            ++counts[counts.GetNumItems() - 1];
            // The total over all steps is kept within int because ReadBlock stores the commands in
            // one array and their start positions as int.
            ++total;
            seenCommand = true;
            continue;
        }
        const XJString word = line.GetFirstWord();
        if (word == "%STARTUP")
        {
            m_bStartup = true;
        }
        else if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%STEP")
        {
            // A %STEP before the first command only describes step 0, so it adds no count;
            // ReadBlock applies the same rule.
            if (seenCommand && !XJFVisibilityImpl::AddStepCount(*this, counts, kMethod))
                return false;
        }
        else if (word != "%STEPNAME" && word != "%STEPTIME")
        {
            return FileError("Illegal directive found.", kMethod);
        }
    }
    if (!XJFVisibilityImpl::KeepStepCounts(*this, counts, m_pNumCommands, kMethod))
        return false;
    m_iNumSteps = counts.GetNumItems();
    m_bParsed = true;
    return true;
}

bool XJFCorvexCommandBlock::ReadBlock()
{
    const char* const kMethod = "XJFCorvexCommandBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    if (m_iNumSteps < 1 || !m_pNumCommands)
    {
        m_bRead = true;
        return true;
    }
    FreeStepLists();
    const size_t n = static_cast<size_t>(m_iNumSteps);
    int64_t total = 0;
    m_pCommandStarts.reset(new (std::nothrow) int[n]);
    if (m_pCommandStarts)
    {
        // Running sums place each step's commands in the one shared array: counts of 2, 0 and 3
        // give the starts 0, 2 and 2 and a total of 5. An empty step shares its start with the
        // next one.
        for (size_t i = 0; i < n; ++i)
        {
            m_pCommandStarts[i] = static_cast<int>(total);
            total += m_pNumCommands[i];
        }
    }
    m_pCommands.reset(new (std::nothrow) XJString[static_cast<size_t>(total > 0 ? total : 1)]);
    m_pStepNames.reset(new (std::nothrow) XJString[n]);
    m_pStepTimes.reset(new (std::nothrow) float[n]);
    m_pStepNumbers.reset(new (std::nothrow) int[n]);
    if (!m_pCommandStarts || !m_pCommands || !m_pStepNames || !m_pStepTimes || !m_pStepNumbers)
    {
        FreeStepLists();
        return Error("Error allocating memory", kMethod);
    }
    XJFBlockIO::DefaultStepHeads(m_pStepNames.get(), m_pStepTimes.get(), m_pStepNumbers.get(), n);

    int index = 0;
    int k = 0;
    bool seenCommand = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] != '%')
        {
            // k is the position inside the current step. The parse pass set the limit: one line
            // more would land among the next step's commands or behind the end of the array.
            if (k >= m_pNumCommands[index])
            {
                FreeStepLists();
                return FileError("Internal error. Wrong number of commands.", kMethod);
            }
            m_pCommands[m_pCommandStarts[index] + k++] = XJFVisibilityImpl::WithoutLineEnd(line);
            seenCommand = true;
            continue;
        }
        const XJString word = line.GetFirstWord();
        if (word == "%STEP")
        {
            if (seenCommand)
            {
                if (++index >= m_iNumSteps)
                {
                    FreeStepLists();
                    return FileError("Internal error. Wrong number of steps.", kMethod);
                }
                k = 0;
            }
            m_pStepNumbers[index] = line.GetNextWord().ToInt(0);
            // Each %STEP clears name and time, so %STEPNAME and %STEPTIME take lasting effect only
            // after the %STEP they belong to.
            m_pStepNames[index] = "";
            m_pStepTimes[index] = XJF_UNDEFINED_FLOAT;
        }
        else if (word == "%STEPNAME")
        {
            m_pStepNames[index] = GetQuotedText(line);
        }
        else if (word == "%STEPTIME")
        {
            m_pStepTimes[index] = line.GetNextWord().ToFloat(0.0f);
        }
    }
    m_bRead = true;
    return true;
}

bool XJFCorvexCommandBlock::WriteBlock()
{
    return Error("XJFCorvexCommandBlock::WriteBlock, not implemented yet",
                 "XJFCorvexCommandBlock::WriteBlock");
}

// Gives an empty string before ReadBlock has made the arrays and for a k outside the step. With
// the starts 0, 2 and 2, command 1 of step 2 is entry 3.
XJString XJFCorvexCommandBlock::GetCommand(int stepIndex, int k) const
{
    if (!m_pCommands || !m_pCommandStarts || k < 0 || k >= GetNumCommands(stepIndex))
        return XJString("");
    return m_pCommands[m_pCommandStarts[stepIndex] + k];
}
