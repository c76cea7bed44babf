/*
 * Builds the transformation and position-result blocks from a type index and loads the matrices
 * and step lists of the transformation ones. Loading runs in two passes: ParseBlock saves the
 * position, checks the layout and keeps names, IDs and counts, then ReadBlock returns to that
 * position and fills in the matrices. Both passes branch on text or binary, and the step count of
 * the first sizes the arrays of the second, so the two must agree on what makes a step.
 * ResolveReferences checks afterwards that the target blocks exist. The step-list block leaves its
 * read pass to its base class and supplies the parts that differ.
 */
#include "XJOXJFTransformationBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFPositionResultBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace XJFTransformationBlocksImpl
{
// Sizes are in bytes. This header is two size words (8), an 80-byte name, then the ID flag and the
// step count (8), which makes 96.
const int kTransformationsHeaderSize = 96;
// Step number, name, time and the two entry counts.
const int kTransformationsStepBytes = 96;
// Four rows of three columns; the fourth column is constant and is not stored.
const int kStoredMatrixValues = 12;
// Two size words and the two target block IDs, four bytes each.
const int kResultHeaderSize = 16;
// 12 values of 4 bytes.
const int kResultDataSize = 48;
// The name sits at offset 8, the step count at 88, the result ID at 92 and the state flag at 96.
// The minimum size of 92 therefore ends right behind the step count.
const int kCorvexHeaderSize = 100;
const int kCorvexMinHeaderSize = 92;
const int kInfoSteps = 3;

// Rows 0..3, columns 0..2 as a file carries them, into a full matrix with
// column 3 = (0, 0, 0, 1).
void ExpandMatrix(const float* pStored, float* pMatrix)
{
    // The source has a stride of 3 and the target a stride of 4: pStored[9], the x translation,
    // lands in pMatrix[12]. The two arrays must not overlap, because pMatrix[3] is set before
    // pStored[3] is read.
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 3; ++c)
            pMatrix[4 * r + c] = pStored[3 * r + c];
        pMatrix[4 * r + 3] = r == 3 ? 1.0f : 0.0f;
    }
}

// One stored matrix row: the first three words of a text line, 0 for a
// word that is no number.
void ReadMatrixRow(XJString& line, float* pRow)
{
    // GetFirstWord starts the walk along the line that GetNextWord continues, so the three calls
    // must stay in this order. Words behind the third are not looked at.
    pRow[0] = line.GetFirstWord().ToFloat(0.0f);
    pRow[1] = line.GetNextWord().ToFloat(0.0f);
    pRow[2] = line.GetNextWord().ToFloat(0.0f);
}
} // namespace XJFTransformationBlocksImpl

// ---------------------------------------------------------------------------
// Factory of the transformation and position-result blocks

bool XJFCreateTransformationBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock)
{
    *ppBlock = nullptr;
    // A true result means that the type index belongs here, not that a block was made. After a
    // failed allocation *ppBlock is null and the result is still true, so a caller has to look at
    // both. Another type index gives false and null.
    switch (typeIndex)
    {
    case XJF_BLOCK_TRANSFORMATIONS:
        *ppBlock = new (std::nothrow) XJFTransformationBlock(pParser, id);
        return true;
    case XJF_BLOCK_TRANSFORMATIONRESULT:
        *ppBlock = new (std::nothrow) XJFTransformationResultBlock(pParser, id);
        return true;
    case XJF_BLOCK_CORVEXTRANSFORMATION:
        *ppBlock = new (std::nothrow) XJFCorvexTransformationBlock(pParser, id);
        return true;
    case XJF_BLOCK_POSITIONRESULTS:
        *ppBlock = new (std::nothrow) XJFPositionResultBlock(pParser, id);
        return true;
    case XJF_BLOCK_CORVEXPOSITIONRESULT:
        *ppBlock = new (std::nothrow) XJFCorvexPositionResultBlock(pParser, id);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// XJFTransformationBlock

XJFTransformationBlock::XJFTransformationBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_sName(""), m_bWithID(false), m_iNumSteps(0), m_iLoadedSteps(0)
{
    SetClassName("XJFTransformationBlock");
    m_iType = XJF_BLOCK_TRANSFORMATIONS;
}

XJFTransformationBlock::~XJFTransformationBlock() {}

bool XJFTransformationBlock::ParseBlock()
{
    // ReadBlock comes back to this position, so it is saved before a line or word of the block is
    // consumed.
    if (!SavePosition())
        return false;
    // A repeated parse starts from nothing. The flags are lowered and old steps freed first, so a
    // failure below leaves a block that counts as neither parsed nor read.
    m_bParsed = false;
    m_bRead = false;
    FreeSteps();
    m_sName = "";
    m_bWithID = false;
    m_iNumSteps = 0;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

// Walks the body without storing a matrix: it checks the shape of the lines and counts the steps,
// until NextBodyLine returns an empty line. ReadText leans on these checks and silently passes
// over directives it has no use for.
bool XJFTransformationBlock::ParseText()
{
    using namespace XJFTransformationBlocksImpl;
    const char* const kMethod = "XJFTransformationBlock::ParseBlock";
    // Values of the current step: 12 per matrix, 13 with its block ID.
    int64_t values = 0;
    bool firstStep = true;
    bool leadingEntries = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%STEP")
            {
                // A step has to end on a whole matrix, and values restarts at 0 for each step.
                // Without IDs, 24 values are two matrices and pass, while 21 leave the second one
                // short and fail.
                if ((!m_bWithID && values % 12 != 0) ||
                    (m_bWithID && !firstStep && values % 13 != 0))
                    return FileError("12 or 13 values must be specified for matrix in each step.",
                                     kMethod);
                // Tested before the increment, since overflowing a signed int is undefined.
                if (m_iNumSteps == INT_MAX)
                    return FileError("Too many steps in block.", kMethod);
                ++m_iNumSteps;
                values = 0;
                firstStep = false;
            }
            else if (word == "%NAME")
            {
                m_sName = GetQuotedText(line);
            }
            else if (word == "%WITH_ID")
            {
                // The setting left at the end of the parse is the one ReadText applies to the
                // whole body; it does not look at this directive again.
                m_bWithID = true;
            }
            else if (word == "%NO_ID")
            {
                m_bWithID = false;
            }
            else if (word == "%ELEMENTS" || word == "%INDEXEDFACESET" || word == "%STEPNAME" ||
                     word == "%STEPTIME")
            {
            }
            else
            {
                // An unknown directive fails the parse here, while the transformation-result block
                // just posts a warning for it.
                return FileError("Illegal directive found.", kMethod);
            }
            continue;
        }
        // Notes data lines that come ahead of the first "%STEP"; they need a step of their own,
        // added after the loop.
        if (firstStep)
            leadingEntries = true;
        const int items = line.CountItems();
        // With IDs a matrix counts as 13 values, one for the ID line and 3 for each of four rows.
        // The total runs 0, 1, 4, 7, 10, 13, and a multiple of 13 means that the next line must be
        // an ID.
        if (m_bWithID && values % 13 == 0)
        {
            if (items != 1)
                return FileError("The block ID must be specifed on a separate line.", kMethod);
            values += 1;
        }
        else
        {
            if (items != 3)
                return FileError("3 values must be specified on each line.", kMethod);
            values += 3;
        }
    }
    // No "%STEP" follows the last step, so its total is checked here. A total of 0 passes: a step
    // may be empty.
    if ((!m_bWithID && values % 12 != 0) || (m_bWithID && values % 13 != 0))
        return FileError("12 or 13 values must be specified for each step.", kMethod);
    // The read pass keeps entries before the first "%STEP" as a step of
    // their own and opens one more step at every later "%STEP": that step
    // is counted here, so that the read pass never runs past the steps.
    if (leadingEntries)
    {
        // One matrix ahead of a single "%STEP" and one behind it make 1 + 1 = 2 steps. A body with
        // matrices and no "%STEP" makes 0 + 1 = 1.
        if (m_iNumSteps == INT_MAX)
            return FileError("Too many steps in block.", kMethod);
        ++m_iNumSteps;
    }
    return true;
}

// Takes name, ID flag and step count from the header and steps over the data section. The records
// themselves are left to ReadBinary.
bool XJFTransformationBlock::ParseBinary()
{
    using namespace XJFTransformationBlocksImpl;
    const char* const kMethod = "XJFTransformationBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    // Has to come before the skip below, which subtracts the 96 known bytes from this size. A
    // longer header is accepted, and its extra bytes are stepped over.
    if (!CheckHeaderSize(sizes[0], kTransformationsHeaderSize))
        return false;
    char name[80];
    int fields[2] = {0, 0};
    if (!m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(fields, 2) ||
        !m_pParser->SkipBytes(sizes[0] - kTransformationsHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_sName = XJFBlockIO::C80Name(name);
    m_bWithID = fields[0] != 0;
    if (!SkipDataSection(sizes[1]))
        return false;
    // The section is never compressed: its size bounds the step count.
    const int numSteps = std::max(fields[1], 0);
    // Each step needs at least its fixed 96-byte record, so a section of 200 bytes can hold 2
    // steps (192) but not 3 (288). The product is formed in 64 bits so that a large count cannot
    // overflow it. A negative count was already raised to 0.
    if (static_cast<int64_t>(numSteps) * kTransformationsStepBytes > sizes[1])
        return FileError("The counts in the header do not fit the data section.", kMethod);
    m_iNumSteps = numSteps;
    return true;
}

void XJFTransformationBlock::FreeSteps()
{
    // IsStepLoaded tests this count and not the pointers, so it must drop to 0 together with the
    // arrays. The step accessors then return their defaults or null.
    m_iLoadedSteps = 0;
    m_pStepNames.reset();
    m_stepTimes.Free();
    m_stepNumbers.Free();
    m_pElementTransformations.reset();
    m_pIFSTransformations.reset();
}

// Sizes the per-step arrays by the count of the parse pass, after freeing what an earlier read
// left.
bool XJFTransformationBlock::AllocateSteps()
{
    FreeSteps();
    const int n = m_iNumSteps;
    // A block without steps is a success with null arrays, so HasStepData stays false for it even
    // after a good read.
    if (n <= 0)
        return true;
    m_pStepNames.reset(new (std::nothrow) XJString[n]);
    m_pElementTransformations.reset(new (std::nothrow) XJFTransformationEntryArray[n]);
    m_pIFSTransformations.reset(new (std::nothrow) XJFTransformationEntryArray[n]);
    // The arrays are allocated one by one. If one fails the others are dropped too, so they exist
    // either together or not at all.
    if (!m_pStepNames || !m_pElementTransformations || !m_pIFSTransformations ||
        !m_stepTimes.SetSize(n, -1, true) || !m_stepNumbers.SetSize(n, -1, true))
    {
        FreeSteps();
        return false;
    }
    // Defaults for steps the file does not describe: step 0 gets number 1 and time 0. A text step
    // made of entries ahead of the first "%STEP" keeps these values.
    for (int i = 0; i < n; ++i)
    {
        m_pStepNames[i] = "";
        m_stepTimes[i] = static_cast<float>(i);
        m_stepNumbers[i] = i + 1;
    }
    // Raised last, once each array has n elements, because it opens them to the accessors.
    m_iLoadedSteps = n;
    return true;
}

bool XJFTransformationBlock::ReadBlock()
{
    const char* const kMethod = "XJFTransformationBlock::ReadBlock";
    // A second call keeps the loaded data and does not touch the file position.
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    if (!AllocateSteps())
        return Error("Error allocating memory", kMethod);
    // A failed read drops the steps filled so far, so no half-loaded data shows. m_bRead stays
    // false, and a later call starts over from the saved position.
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
    {
        FreeSteps();
        return false;
    }
    m_bRead = true;
    return true;
}

// Gathers the rows in a local array and writes to pMatrix once four are in, so a failure leaves
// the caller's matrix untouched.
bool XJFTransformationBlock::ReadMatrixLines(float* pMatrix)
{
    using namespace XJFTransformationBlocksImpl;
    float stored[kStoredMatrixValues];
    for (int r = 0; r < 4; ++r)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        // A matrix cut short would take the next directive or block as
        // its rows: the entries behind it would all be shifted.
        if (line.IsEmpty() || (~line)[0] == '%')
        {
            // Gives the directive back, so that the next call for a line starts with it.
            if (!line.IsEmpty())
                m_pParser->PushBackLine();
            return Error("Error reading matrix values. Each matrix must be given on 4 lines.",
                         "XJFTransformationBlock::ReadBlock");
        }
        ReadMatrixRow(line, stored + 3 * r);
    }
    ExpandMatrix(stored, pMatrix);
    return true;
}

// Sorts the entries of the body into the element or face-set list of their step. It must open
// steps by the same rule by which ParseText counted them.
bool XJFTransformationBlock::ReadText()
{
    using namespace XJFTransformationBlocksImpl;
    const char* const kMethod = "XJFTransformationBlock::ReadBlock";
    int step = 0;
    bool seenEntry = false;
    bool toIFS = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%ELEMENTS")
            {
                // The chosen list stays in force until the other directive turns up, across
                // "%STEP" as well. Elements are the target until a directive says otherwise.
                toIFS = false;
            }
            else if (word == "%INDEXEDFACESET")
            {
                toIFS = true;
            }
            else if (word == "%STEP")
            {
                // A "%STEP" ahead of the data labels index 0. Once an entry has been stored, each
                // further "%STEP" moves to the next index.
                if (seenEntry)
                    ++step;
                // Guards the per-step arrays, whose length was fixed by the parse pass, before
                // step is used as an index.
                if (!IsStepLoaded(step))
                    return Error("Internal error. Wrong number of steps.", kMethod);
                // Replaces the defaults of AllocateSteps. The time becomes undefined, not the step
                // index, until a "%STEPTIME" follows; a number that cannot be read becomes 0.
                m_stepNumbers[step] = line.GetNextWord().ToInt(0);
                m_pStepNames[step] = "";
                m_stepTimes[step] = XJF_UNDEFINED_FLOAT;
            }
            else if (word == "%STEPNAME" && IsStepLoaded(step))
            {
                m_pStepNames[step] = GetQuotedText(line);
            }
            else if (word == "%STEPTIME" && IsStepLoaded(step))
            {
                m_stepTimes[step] = line.GetNextWord().ToFloat(0.0f);
            }
            continue;
        }
        XJFTransformationEntry entry;
        entry.targetID = -1;
        // With IDs this line is the ID and the matrix starts on the next one. Without IDs it is
        // already row 0, so it is pushed back for ReadMatrixLines, which expects to fetch four
        // lines itself.
        if (m_bWithID)
            entry.targetID = line.GetFirstWord().ToInt(0);
        else
            m_pParser->PushBackLine();
        if (!ReadMatrixLines(entry.matrix))
            return false;
        if (!IsStepLoaded(step))
            return Error("Internal error. Wrong number of steps.", kMethod);
        XJFTransformationEntryArray& list =
            toIFS ? m_pIFSTransformations[step] : m_pElementTransformations[step];
        // Setting the element one past the end appends the entry.
        if (!list.SetAt(list.GetNumItems(), entry))
            return Error("Error allocating memory", kMethod);
        seenEntry = true;
    }
    return true;
}

// Reads the step records one after another, taking each piece off the bytes remaining before it
// goes on. Sizes given by the file are checked against that rest before they lead to an allocation
// or a read.
bool XJFTransformationBlock::ReadBinary()
{
    using namespace XJFTransformationBlocksImpl;
    const char* const kMethod = "XJFTransformationBlock::ReadBlock";
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    // Read straight from the file, also in a compressed one: the section
    // never went through the section buffer.
    int64_t remaining = m_iDataSize;
    // An entry is 13 words (52 bytes) with its ID and 12 words (48 bytes) without.
    const int entryWords = kStoredMatrixValues + (m_bWithID ? 1 : 0);
    const int64_t entryBytes = 4 * static_cast<int64_t>(entryWords);
    for (int step = 0; step < m_iLoadedSteps; ++step)
    {
        // The parse pass only checked the fixed records. Entries of earlier steps may have used up
        // the room, so it is tested again for each step.
        if (remaining < kTransformationsStepBytes)
            return FileError("Step records do not fit the data section.", kMethod);
        int number = 0;
        char name[81];
        float time = 0.0f;
        int counts[2] = {0, 0};
        if (!m_pParser->ReadWords(&number, 1) || !m_pParser->ReadBytes(name, 80) ||
            !m_pParser->ReadWords(&time, 1) || !m_pParser->ReadWords(counts, 2))
            return FileError("Error reading step data", kMethod);
        remaining -= kTransformationsStepBytes;
        // The name may fill its 80 bytes without a terminator; the extra byte of the buffer ends
        // it.
        name[80] = '\0';
        m_stepNumbers[step] = number;
        m_pStepNames[step] = name;
        m_stepTimes[step] = time;
        // The order is that of the file: counts[0] and the first run of entries belong to the
        // elements, counts[1] and the second run to the face sets.
        XJFTransformationEntryArray* lists[2] = {&m_pElementTransformations[step],
                                                 &m_pIFSTransformations[step]};
        for (int k = 0; k < 2; ++k)
        {
            const int count = counts[k];
            // entryBytes is 64 bits wide, so the product cannot overflow. With IDs, 10 entries
            // take 520 bytes and are refused if 519 remain.
            if (count < 0 || count * entryBytes > remaining)
                return FileError("Step records do not fit the data section.", kMethod);
            if (count == 0)
                continue;
            // Read as plain words because an entry mixes an integer ID with floats. The whole list
            // is fetched at once and split up below.
            std::unique_ptr<int[]> words(new (std::nothrow)
                                             int[static_cast<size_t>(count) * entryWords]);
            if (!words || !lists[k]->SetSize(count))
                return Error("Error allocating memory", kMethod);
            if (!m_pParser->ReadWords(words.get(), static_cast<int64_t>(count) * entryWords))
                return FileError("Error reading step data", kMethod);
            remaining -= count * entryBytes;
            for (int e = 0; e < count; ++e)
            {
                const int* pWords = words.get() + static_cast<size_t>(e) * entryWords;
                XJFTransformationEntry& entry = (*lists[k])[e];
                entry.targetID = m_bWithID ? pWords[0] : -1;
                float stored[kStoredMatrixValues];
                // Copies the bits. Assigning the ints would convert their values: the word
                // 0x3F800000 stands for 1.0f but would turn into 1065353216.0f.
                std::memcpy(stored, pWords + (m_bWithID ? 1 : 0), sizeof(stored));
                ExpandMatrix(stored, entry.matrix);
            }
        }
    }
    return true;
}

bool XJFTransformationBlock::WriteBlock()
{
    return Error("XJFTransformationBlock::WriteBlock, not implemented yet",
                 "XJFTransformationBlock::WriteBlock");
}

bool XJFTransformationBlock::ResolveReferences()
{
    const char* const kMethod = "XJFTransformationBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Block not parsed.", kMethod);
    // Without IDs there is no target to look up, and before the read pass there are no entries.
    // Both cases return true, so this result proves the targets exist only if ReadBlock has run.
    if (!m_bWithID || !m_bRead)
        return true;
    for (int step = 0; step < m_iLoadedSteps; ++step)
    {
        const XJFTransformationEntryArray& faces = m_pIFSTransformations[step];
        for (int k = 0; k < faces.GetNumItems(); ++k)
        {
            // The first missing target ends the check; later ones are not reported.
            if (!m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, faces[k].targetID))
                return Error(XJString::Format("Indexed face set block (*INDEXEDFACESET) with ID = "
                                              "%d not found in file.",
                                              faces[k].targetID),
                             kMethod);
        }
        const XJFTransformationEntryArray& elements = m_pElementTransformations[step];
        for (int k = 0; k < elements.GetNumItems(); ++k)
        {
            if (!m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, elements[k].targetID))
                return Error(XJString::Format("Element block (*ELEMENTS) with ID = %d not found "
                                              "in file.",
                                              elements[k].targetID),
                             kMethod);
        }
    }
    return true;
}

void XJFTransformationBlock::ClearData()
{
    // Name, ID flag and step count of the parse pass stay, so GetNumSteps keeps its value. With
    // m_bRead lowered, the next ReadBlock loads the steps again.
    FreeSteps();
    m_bRead = false;
}

// ---------------------------------------------------------------------------
// XJFTransformationResultBlock

XJFTransformationResultBlock::XJFTransformationResultBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iIFSBlockID(-1), m_iElementBlockID(-1)
{
    SetClassName("XJFTransformationResultBlock");
    m_iType = XJF_BLOCK_TRANSFORMATIONRESULT;
}

XJFTransformationResultBlock::~XJFTransformationResultBlock() {}

// Makes the storage on first use and keeps it afterwards. New storage holds no defined values, so
// the caller must fill it or drop it again.
bool XJFTransformationResultBlock::EnsureMatrix(const char* method)
{
    if (m_pMatrix)
        return true;
    m_pMatrix.reset(new (std::nothrow) float[16]);
    if (!m_pMatrix)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

bool XJFTransformationResultBlock::SetMatrix(const float* pMatrix)
{
    // A null argument gives false and leaves a matrix already held as it was.
    if (!pMatrix || !EnsureMatrix("XJFTransformationResultBlock::SetMatrix"))
        return false;
    std::memcpy(m_pMatrix.get(), pMatrix, 16 * sizeof(float));
    return true;
}

bool XJFTransformationResultBlock::ParseBlock()
{
    using namespace XJFTransformationBlocksImpl;
    const char* const kMethod = "XJFTransformationResultBlock::ParseBlock";
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    m_pMatrix.reset();
    m_iIFSBlockID = -1;
    m_iElementBlockID = -1;
    if (m_pParser->IsBinary())
    {
        // An ID of -1 means no target. The sizes are read first and the IDs after the check, so
        // that a header too short for them is refused before they are read.
        int words[4] = {0, 0, -1, -1};
        if (!m_pParser->ReadWords(words, 2))
            return FileError("Error reading block header", kMethod);
        if (!CheckHeaderSize(words[0], kResultHeaderSize))
            return false;
        if (!m_pParser->ReadWords(words + 2, 2) ||
            !m_pParser->SkipBytes(words[0] - kResultHeaderSize))
            return FileError("Error reading block header", kMethod);
        m_iIFSBlockID = words[2];
        m_iElementBlockID = words[3];
        if (!SkipDataSection(words[1]))
            return false;
        // The read pass takes 12 values straight from the section.
        if (words[1] < kResultDataSize)
            return FileError("The counts in the header do not fit the data section.", kMethod);
        m_bParsed = true;
        return true;
    }
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            // If a directive is given more than once, the last one counts.
            if (word == "%IFS_BLOCK_ID")
                m_iIFSBlockID = GetHashID(line);
            else if (word == "%ELEMENT_BLOCK_ID")
                m_iElementBlockID = GetHashID(line);
            else
                m_pParser->PostWarning(
                    XJString("Unknown Identifier found in transformation result block."),
                    XJString());
            continue;
        }
        // A quick scan skips this check of the row width. The number of rows is not counted in
        // this pass; ReadBlock reports a matrix with fewer than four.
        if (!m_pParser->IsQuickScan() && line.CountItems() != 3)
            return FileError("Error in matrix. \nEach line must contain 3 values.", kMethod);
    }
    m_bParsed = true;
    return true;
}

bool XJFTransformationResultBlock::ReadBlock()
{
    using namespace XJFTransformationBlocksImpl;
    const char* const kMethod = "XJFTransformationResultBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    // Text directives are passed over below; a block cut off after them
    // then reports its short matrix.
    if (m_pParser->IsBinary() && !SkipHeader())
        return FileError("Error skipping header", kMethod);
    // Storage is made ahead of the values, so the failure paths below must drop it; otherwise
    // GetMatrix would hand out numbers that were never read.
    if (!EnsureMatrix(kMethod))
        return false;
    float stored[kStoredMatrixValues] = {0.0f};
    if (m_pParser->IsBinary())
    {
        if (!m_pParser->ReadWords(stored, kStoredMatrixValues))
        {
            m_pMatrix.reset();
            return FileError("Error reading matrix values.", kMethod);
        }
    }
    else
    {
        // The first four data lines of the block; directives among them
        // were taken by the parse pass.
        int rows = 0;
        // Data lines alone advance the row count. Lines behind the fourth row are not looked at.
        while (rows < 4)
        {
            XJString line = XJFBlockIO::NextBodyLine(m_pParser);
            if (line.IsEmpty())
            {
                m_pMatrix.reset();
                return Error("Error in matrix. \nThe matrix must be given on 4 lines.", kMethod);
            }
            if ((~line)[0] == '%')
                continue;
            ReadMatrixRow(line, stored + 3 * rows);
            ++rows;
        }
    }
    ExpandMatrix(stored, m_pMatrix.get());
    m_bRead = true;
    return true;
}

bool XJFTransformationResultBlock::WriteBlock()
{
    const char* const kMethod = "XJFTransformationResultBlock::WriteBlock";
    // A matrix aimed at two blocks at once has no file form.
    if ((m_iIFSBlockID >= 0 && m_iElementBlockID >= 0) || !m_pMatrix)
        return false;
    // Reached with at most one target set. With neither, the matrix is written without a target.
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    const float* m = m_pMatrix.get();
    bool ok = true;
    if (!m_pParser->IsBinary())
    {
        if (m_iIFSBlockID >= 0)
            ok = m_pParser->WriteFormLine("%%IFS_BLOCK_ID #%d", m_iIFSBlockID);
        else if (m_iElementBlockID >= 0)
            ok = m_pParser->WriteFormLine("%%ELEMENT_BLOCK_ID #%d", m_iElementBlockID);
        // A failed write ends the loop through ok. Column 3 is left out because ExpandMatrix puts
        // it back on reading.
        for (int r = 0; ok && r < 4; ++r)
            ok = m_pParser->WriteFormLine("%s %s %s", XJFBlockIO::FloatText(float(m[4 * r])).c_str(),
                                          XJFBlockIO::FloatText(float(m[4 * r + 1])).c_str(),
                                          XJFBlockIO::FloatText(float(m[4 * r + 2])).c_str());
    }
    else
    {
        // The binary form has a fixed place for both IDs, so an unset one is written as the
        // negative value it holds. The two leading words are the header size 16 and the data size
        // 48.
        const int header[4] = {XJFTransformationBlocksImpl::kResultHeaderSize,
                               XJFTransformationBlocksImpl::kResultDataSize, m_iIFSBlockID,
                               m_iElementBlockID};
        ok = m_pParser->WriteBytes(header, sizeof(header));
        for (int r = 0; ok && r < 4; ++r)
        {
            for (int c = 0; ok && c < 3; ++c)
                ok = m_pParser->WriteFloat(m[4 * r + c]);
        }
    }
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

XJString XJFTransformationResultBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nIFS block ID: %d", m_iIFSBlockID);
    text += XJString::Format("\nElement block ID: %d", m_iElementBlockID);
    if (!m_pMatrix)
        return text;
    // Column-vector notation: line k shows column k, the translation last.
    const float* m = m_pMatrix.get();
    // The four formats differ in their line breaks: the first opens with one, and the last ends
    // without one.
    const char* const formats[4] = {"\n %8.6f  %8.6f  %8.6f  %8.6f\n", " %8.6f  %8.6f  %8.6f  %8.6f\n",
                                    " %8.6f  %8.6f  %8.6f  %8.6f\n", " %8.6f  %8.6f  %8.6f  %8.6f"};
    // With a translation of (5, 6, 7) the first three lines end in 5, 6 and 7, and the last line
    // reads 0 0 0 1.
    for (int k = 0; k < 4; ++k)
        text += XJString::Format(formats[k], static_cast<double>(m[k]),
                                 static_cast<double>(m[4 + k]), static_cast<double>(m[8 + k]),
                                 static_cast<double>(m[12 + k]));
    return text;
}

void XJFTransformationResultBlock::ClearData()
{
    // The target IDs come from the parse pass and stay. Lowering m_bRead lets ReadBlock fetch the
    // matrix again.
    m_pMatrix.reset();
    m_bRead = false;
}

// ---------------------------------------------------------------------------
// XJFCorvexTransformationBlock

XJFCorvexTransformationBlock::XJFCorvexTransformationBlock(XJFParser* pParser, int id)
    : XJFStateIDListStepBlock(pParser, id)
{
    SetClassName("XJFCorvexTransformationBlock");
    m_iType = XJF_BLOCK_CORVEXTRANSFORMATION;
}

XJFCorvexTransformationBlock::~XJFCorvexTransformationBlock() {}

// Runs during the parse for a step number found in the file and returns the step that collects its
// IDs, or null on failure.
XJFStep* XJFCorvexTransformationBlock::AddParsedStep(int number)
{
    const char* const kMethod = "XJFCorvexTransformationBlock::ParseBlock";
    // Repeats are recorded too: the numbers 1, 2, 1 leave three entries here but two steps in the
    // list. This must come before the lookup, which returns early for a known number.
    if (!m_fileStepNumbers.Add(number))
    {
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    // A step number met again: its IDs join the step already listed, so
    // that the read pass finds a record for every "%STEP" of the file.
    if (XJFStep* pExisting = GetStepByNumber(number))
        return pExisting;
    XJFResultStep* pStep = new (std::nothrow) XJFResultStep();
    if (!pStep)
    {
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    // The state starts out equal to the step number.
    pStep->m_iStepNumber = number;
    pStep->m_iState = number;
    if (!AddStep(pStep))
    {
        // The list owns the step only after AddStep succeeds; until then it has to be deleted
        // here.
        delete pStep;
        return nullptr;
    }
    return pStep;
}

bool XJFCorvexTransformationBlock::ParseDirective(const XJString& word, XJString& line)
{
    // False leaves the directive to the caller, with the line not yet touched.
    if (word != "%DESCRIPTION")
        return false;
    m_sDescription = GetQuotedText(line);
    return true;
}

int64_t XJFCorvexTransformationBlock::GetTextIDLimit() const
{
    return XJFBlockIO::kMaxBlockIDs;
}

bool XJFCorvexTransformationBlock::ParseBinary()
{
    using namespace XJFTransformationBlocksImpl;
    // Older headers end before the result ID or before the state flag.
    int optional[2] = {-1, 0};
    int dataSize = 0;
    int numSteps = 0;
    // A 92-byte header leaves both optional values at their defaults, -1 and 0. One of 96 bytes
    // supplies the result ID, and one of 100 bytes the state flag as well.
    if (!ReadStepHeader(kCorvexMinHeaderSize, kCorvexHeaderSize, optional, 2, &dataSize, &numSteps,
                        m_sName, "XJFCorvexTransformationBlock::ParseBlock"))
        return false;
    m_iResultID = optional[0];
    m_bStateFlag = optional[1] != 0;
    return ParseStepSection(numSteps, GetRecordBytes(), dataSize,
                            "XJFCorvexTransformationBlock::ParseBlock");
}

bool XJFCorvexTransformationBlock::SkipRecordHeader()
{
    if (!SkipHeader())
        return FileError("Error skipping header", "XJFCorvexTransformationBlock::ReadBlock");
    return true;
}

bool XJFCorvexTransformationBlock::WrongStepCount(const char* method)
{
    return Error("Internal error. Wrong number of steps.", method);
}

bool XJFCorvexTransformationBlock::WriteBlock()
{
    using namespace XJFTransformationBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCorvexTransformationBlock::WriteBlock";
    if (!StartStepWrite(kMethod))
        return false;
    if (!m_pParser->IsBinary())
    {
        bool ok = true;
        // A blank name and a negative result ID get no line. The name passes through TextSafeName
        // because it is written between quotes.
        if (!m_sName.IsBlank())
            ok = m_pParser->WriteFormLine("%%NAME \"%s\"", ~XJFBlockIO::TextSafeName(m_sName));
        if (ok && m_iResultID >= 0)
            ok = m_pParser->WriteFormLine("%%RESULT_ID #%d", m_iResultID);
        ok = ok && WriteStepLines(true);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // Starts as zeros, so bytes not set below have a defined value in the file. The offsets match
    // the layout that ParseBinary takes apart.
    uint8_t header[kCorvexHeaderSize] = {};
    PutInt(header, 0, kCorvexHeaderSize);
    PutC80(header + 8, m_sName);
    PutInt(header, 88, m_steps.GetNumItems());
    PutInt(header, 92, m_iResultID);
    // The state flag: every record written carries its state.
    PutInt(header, 96, 1);
    return WriteStepSection(header, kCorvexHeaderSize, true, kMethod);
}

bool XJFCorvexTransformationBlock::ResolveReferences()
{
    // The IDs listed by the steps must name transformation-result blocks; the text is the wording
    // for a block that is not found.
    return ResolveStepIDs(XJF_BLOCK_TRANSFORMATIONRESULT,
                          "Transformation results block (*TRANSFORMATIONRESULT)",
                          "XJFCorvexTransformationBlock::ResolveReferences");
}

XJString XJFCorvexTransformationBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nName: %s", ~m_sName);
    text += XJString::Format("\nNum Steps: %d", m_steps.GetNumItems());
    text += XJString::Format("\nResult ID: %d", m_iResultID);
    // Before the read pass the steps have no IDs to list, so the text ends with the header values.
    if (!m_bRead)
        return text;
    // Long lists are cut: a block of 10 steps shows the first 3, one of 2 steps shows both. The
    // index printed counts from 1.
    const int shown = std::min(XJFTransformationBlocksImpl::kInfoSteps, m_steps.GetNumItems());
    for (int i = 0; i < shown; ++i)
    {
        const XJFResultStep& step = *m_steps[i];
        text += XJString::Format("\nSTEP Idx:%d, State:%d, StepNum:%d, Name:%s\n", i + 1,
                                 step.m_iState, step.m_iStepNumber, ~step.m_sName);
        XJFBlockIO::AppendIDs(text, step.m_resultBlockIDs);
    }
    return text;
}
