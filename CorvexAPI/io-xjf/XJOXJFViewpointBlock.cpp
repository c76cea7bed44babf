/*
 * Loads three vectors per step in two passes over the same block. ParseBlock saves the file
 * position, checks the body or header and counts the steps; ReadBlock goes back there, allocates
 * arrays for that count and fills them. Text and binary files have separate parse and read methods
 * that leave their results in the same members. GetViewpoint starts the read pass itself when
 * needed, so a caller only has to parse first.
 */
#include "XJOXJFViewpointBlock.h"

#include "XJOGeometryMath.h"
#include "XJOXJFBlockIO.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace XJFViewpointImpl
{
// Two size words (8), the 80-byte name and the step count (4) make 92; ParseBinary skips whatever
// a longer header adds.
const int kMinHeaderSize = 92;
// Step number, name, time and nine floats.
const int kStepRecordBytes = 124;
const int kValuesPerStep = 9;
const char* const kNineValues = "9 values (3 vectors) must be specified for each step.";
} // namespace XJFViewpointImpl

XJFViewpointBlock::XJFViewpointBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumSteps(0)
{
    SetClassName("XJFViewpointBlock");
    m_iType = XJF_BLOCK_VIEWPOINTS;
}

XJFViewpointBlock::~XJFViewpointBlock() {}

void XJFViewpointBlock::FreeSteps()
{
    m_pViewpoints.reset();
    m_pStepNames.reset();
    m_pStepTimes.reset();
    m_pStepNumbers.reset();
}

// Drops the values but keeps m_bParsed and the step count, so the next ReadBlock can load them
// again.
void XJFViewpointBlock::ClearData()
{
    FreeSteps();
    m_bRead = false;
}

bool XJFViewpointBlock::ParseBlock()
{
    // ReadBlock returns to this position for the second pass, so it is saved before anything is
    // consumed.
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    FreeSteps();
    m_iNumSteps = 0;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

// Counts the steps by their %STEP lines and demands exactly three lines of three values for each.
// Three data lines, a %STEP and three more lines give 2 steps: the data opens the first, the %STEP
// closes it and opens the second. A block without data fails the final check with 0 values.
bool XJFViewpointBlock::ParseText()
{
    const char* const kMethod = "XJFViewpointBlock::ParseBlock";
    int values = 0;
    bool firstStep = true;
    bool seenData = false;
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
                // Data before the first %STEP make a step of their own,
                // which this %STEP closes like any other.
                const bool opensFirst = firstStep && !seenData;
                // Two %STEP lines in a row fail here, since the first has collected 0 values.
                if (!opensFirst && values != XJFViewpointImpl::kValuesPerStep)
                    return FileError(XJFViewpointImpl::kNineValues, kMethod);
                if (m_iNumSteps == INT_MAX)
                    return FileError("Too many steps in block.", kMethod);
                if (!opensFirst || m_iNumSteps == 0)
                    ++m_iNumSteps;
                values = 0;
                firstStep = false;
            }
            else if (word != "%STEPNAME" && word != "%STEPTIME")
            {
                return FileError("Illegal directive found.", kMethod);
            }
            continue;
        }
        if (line.CountItems() != 3)
            return FileError("3 values must be specified on each line.", kMethod);
        if (m_iNumSteps == 0)
            m_iNumSteps = 1;
        // More than nine values fail at the next %STEP or at the end.
        if (values <= XJFViewpointImpl::kValuesPerStep)
            values += 3;
        seenData = true;
    }
    if (values != XJFViewpointImpl::kValuesPerStep)
        return FileError(XJFViewpointImpl::kNineValues, kMethod);
    return true;
}

bool XJFViewpointBlock::ParseBinary()
{
    const char* const kMethod = "XJFViewpointBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], XJFViewpointImpl::kMinHeaderSize))
        return false;
    char name[80];
    int numSteps = 0;
    if (!m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(&numSteps, 1) ||
        !m_pParser->SkipBytes(sizes[0] - XJFViewpointImpl::kMinHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_sName = XJFBlockIO::C80Name(name);
    if (!SkipDataSection(sizes[1]))
        return false;
    // The step records are never compressed: the section size bounds them.
    if (numSteps < 0 ||
        static_cast<int64_t>(numSteps) * XJFViewpointImpl::kStepRecordBytes > sizes[1])
        return FileError("The counts in the header do not fit the data section.", kMethod);
    // Reached only when the records fit: 3 steps need 372 bytes, so a section of 371 has been
    // refused above. The 64-bit product keeps a huge count from wrapping round to a small size.
    m_iNumSteps = numSteps;
    return true;
}

bool XJFViewpointBlock::AllocateSteps()
{
    const size_t n = static_cast<size_t>(m_iNumSteps > 0 ? m_iNumSteps : 1);
    m_pViewpoints.reset(new (std::nothrow) float[n * XJFViewpointImpl::kValuesPerStep]());
    m_pStepNames.reset(new (std::nothrow) XJString[n]);
    m_pStepTimes.reset(new (std::nothrow) float[n]);
    m_pStepNumbers.reset(new (std::nothrow) int[n]);
    if (!m_pViewpoints || !m_pStepNames || !m_pStepTimes || !m_pStepNumbers)
    {
        FreeSteps();
        return Error("Error allocating memory", "XJFViewpointBlock::ReadBlock");
    }
    // Plain new leaves the times and numbers unset, and a text block may open with data and no
    // %STEP, so the defaults have to go in before either reader runs.
    XJFBlockIO::DefaultStepHeads(m_pStepNames.get(), m_pStepTimes.get(), m_pStepNumbers.get(), n);
    return true;
}

// Runs the second pass once; further calls return at once until ClearData or ParseBlock lowers
// m_bRead. A failed read frees the arrays and leaves the flag down, so a later call starts over.
bool XJFViewpointBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    if (!AllocateSteps())
        return false;
    const bool ok = m_pParser->IsBinary() ? ReadBinary() : ReadText();
    if (!ok)
    {
        FreeSteps();
        return false;
    }
    m_bRead = true;
    return true;
}

bool XJFViewpointBlock::ReadText()
{
    const char* const kMethod = "XJFViewpointBlock::ReadBlock";
    int index = 0;
    int linesInStep = 0;
    bool seenData = false;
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
                // A %STEP before any data describes step 0; after data, each one moves on by one.
                // This has to match the counting in ParseText, otherwise the index runs past
                // m_iNumSteps and the test below fails.
                if (seenData)
                {
                    ++index;
                    linesInStep = 0;
                }
                if (index >= m_iNumSteps)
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
            continue;
        }
        if (index >= m_iNumSteps || linesInStep >= 3)
            return FileError("Internal error. Wrong number of steps.", kMethod);
        // Words split at blanks, tabs and commas, as the parse pass counted them.
        float* pTarget = m_pViewpoints.get() +
                         static_cast<size_t>(index) * XJFViewpointImpl::kValuesPerStep +
                         3 * linesInStep;
        // For the second line of step 1 the offset is 9 + 3 = 12, so its values go to places 12,
        // 13 and 14. GetFirstWord must come first, because GetNextWord carries on from it.
        pTarget[0] = line.GetFirstWord().ToFloat(0.0f);
        pTarget[1] = line.GetNextWord().ToFloat(0.0f);
        pTarget[2] = line.GetNextWord().ToFloat(0.0f);
        ++linesInStep;
        seenData = true;
    }
    return true;
}

bool XJFViewpointBlock::ReadBinary()
{
    const char* const kMethod = "XJFViewpointBlock::ReadBlock";
    if (!SkipHeader())
        return false;
    // Read from the file value by value: the section carries no size word
    // even in a compressed file.
    for (int i = 0; i < m_iNumSteps; ++i)
    {
        char name[81];
        if (!m_pParser->ReadWords(&m_pStepNumbers[i], 1) || !m_pParser->ReadBytes(name, 80) ||
            !m_pParser->ReadWords(&m_pStepTimes[i], 1) ||
            !m_pParser->ReadWords(m_pViewpoints.get() +
                                      static_cast<size_t>(i) * XJFViewpointImpl::kValuesPerStep,
                                  XJFViewpointImpl::kValuesPerStep))
            return FileError("Error reading step data", kMethod);
        // The 80 name bytes need not contain a terminator, so the 81st byte supplies one before
        // the conversion to a string.
        name[80] = '\0';
        m_pStepNames[i] = name;
    }
    return true;
}

bool XJFViewpointBlock::WriteBlock()
{
    return Error("XJFViewpointBlock::WriteBlock, not implemented yet",
                 "XJFViewpointBlock::WriteBlock");
}

bool XJFViewpointBlock::GetViewpoint(int index, XJVector& first, XJVector& second, XJVector& third)
{
    // The index is tested before ReadBlock, so a bad one costs no file access. Index 2 starts at
    // value 18, and its vectors are 18 to 20, 21 to 23 and 24 to 26.
    if (index < 0 || index >= m_iNumSteps || !ReadBlock())
        return false;
    const float* p =
        m_pViewpoints.get() + static_cast<size_t>(index) * XJFViewpointImpl::kValuesPerStep;
    first.Set(p[0], p[1], p[2]);
    second.Set(p[3], p[4], p[5]);
    third.Set(p[6], p[7], p[8]);
    return true;
}
