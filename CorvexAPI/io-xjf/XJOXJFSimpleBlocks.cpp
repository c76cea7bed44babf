/*
 * Parses, reads and writes three kinds of text block: colour lists, materials and descriptions.
 * Work runs in two passes: ParseBlock saves the stream position, checks the body line by line and
 * sets m_bParsed, then ReadBlock goes back to that position and sets m_bRead. For colours the
 * parse pass only counts lines and the read pass loads the arrays; materials and descriptions take
 * their values while parsing, so their read pass just moves the stream on. WriteBlock refuses a
 * block that was not parsed, and for colours also one whose arrays are not loaded. Failures are
 * reported through Error or FileError, and the method then ends with their result.
 */
#include "XJOXJFSimpleBlocks.h"

#include "XJOXJFBlockIO.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace XJFSimpleBlocksImpl
{
using XJFBlockIO::NextBodyLine;

// These blocks are only ever written as text; in a binary file their
// "lines" would be data bytes, so the block is refused there.
bool RefuseBinary(XJFBlock& block, const char* method)
{
    // The result is inverted against the usual success flag: true means the block was refused and
    // the caller has to stop, false means parsing may go on.
    if (!block.GetParser()->IsBinary())
        return false;
    block.FileError("Block not supported in binary files.", method);
    return true;
}

// Expects the directive word to be taken off the line already, so that the next three words are
// the values. Callers check the word count first, because this function reports nothing itself.
void ReadTriple(XJString& line, float* pTarget)
{
    for (int k = 0; k < 3; ++k)
        pTarget[k] = line.GetNextWord().ToFloat(0.0f);
}
} // namespace XJFSimpleBlocksImpl

// ---------------------------------------------------------------------------
// XJFColorBlock

XJFColorBlock::XJFColorBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_bWithIDs(false), m_bByteColors(true), m_iNumColors(0)
{
    SetClassName("XJFColorBlock");
    m_iType = XJF_BLOCK_COLORS;
}

XJFColorBlock::~XJFColorBlock() {}

// Drops both arrays together, so a failed read never leaves colours without their IDs. The count
// and the directive flags stay, since they belong to the parse pass.
void XJFColorBlock::FreeColors()
{
    m_pColors.reset();
    m_pColorIDs.reset();
}

bool XJFColorBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    if (XJFSimpleBlocksImpl::RefuseBinary(*this, "XJFColorBlock::ParseBlock"))
        return false;
    // The values that hold when the body has no directives: three byte components per line and no
    // ID. They are set again here so a second parse does not start from the flags or count of the
    // first.
    m_bWithIDs = false;
    m_bByteColors = true;
    m_iNumColors = 0;
    for (;;)
    {
        XJString line = XJFSimpleBlocksImpl::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        const XJString word = line.GetFirstWord();
        if (word == "%NO_ID")
            m_bWithIDs = false;
        else if (word == "%WITH_ID")
            m_bWithIDs = true;
        else if (word == "%BYTE_COLORS")
            m_bByteColors = true;
        else if (word == "%FLOAT_COLORS")
            m_bByteColors = false;
        else if ((~line)[0] == '%')
            return FileError("Unknown Identifier found in block.", "XJFColorBlock::ParseBlock");
        else
        {
            // The ID counts as an item of the line, hence 4 with IDs and 3 without. A quick scan
            // skips this check and just counts the lines.
            if (!m_pParser->IsQuickScan() && line.CountItems() != (m_bWithIDs ? 4 : 3))
                return FileError(m_bWithIDs
                                     ? "Error in normal values. \nEach line must contain 4 values "
                                       "when using %WITH_ID"
                                     : "Error in normal values. \nEach line must contain 3 values "
                                       "when using %NO_ID (default)",
                                 "XJFColorBlock::ParseBlock");
            // Checked before the increment, as stepping an int past its maximum is undefined
            // behaviour.
            if (m_iNumColors == INT32_MAX)
                return FileError("Too many colors in block.", "XJFColorBlock::ParseBlock");
            ++m_iNumColors;
        }
    }
    m_bParsed = true;
    return true;
}

bool XJFColorBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return false;
    // At least one element is allocated, so an empty block still gets a non-null m_pColors, which
    // WriteBlock takes as the sign that the data is loaded. With 0 colours, n is 1 and 3 floats
    // are allocated, but the loop below touches none of them.
    const size_t n = static_cast<size_t>(std::max(m_iNumColors, 1));
    m_pColors.reset(new (std::nothrow) float[3 * n]);
    if (m_bWithIDs)
        m_pColorIDs.reset(new (std::nothrow) int[n]);
    else
        m_pColorIDs.reset();
    // The nothrow form of new gives null instead of throwing. A null ID array is a failure only
    // when the block has IDs.
    if (!m_pColors || (m_bWithIDs && !m_pColorIDs))
    {
        FreeColors();
        return Error("Error allocating memory for normals", "XJFColorBlock::ReadBlock");
    }
    // The restored position lies before the directives, so they have to be passed before the
    // numeric lines can be read.
    if (!SkipHeader())
    {
        FreeColors();
        return FileError("Error skipping directives", "XJFColorBlock::ReadBlock");
    }
    if (!Read3DData(m_pColorIDs.get(), m_pColors.get(), nullptr, m_iNumColors))
    {
        FreeColors();
        return FileError("Error reading normals values", "XJFColorBlock::ReadBlock");
    }
    const size_t components = 3 * static_cast<size_t>(m_iNumColors);
    // Brings the components to 0..1 in place, whichever range the file used. A byte value of 51
    // becomes 0.2, 300 becomes about 1.18 and is cut to 1, and -5 ends as 0. A float value of 1.5
    // is not divided, only cut to 1.
    for (size_t k = 0; k < components; ++k)
    {
        float c = m_pColors[k];
        if (m_bByteColors)
            c /= 255.0f;
        m_pColors[k] = c > 1.0f ? 1.0f : (c < 0.0f ? 0.0f : c);
    }
    m_bRead = true;
    return true;
}

bool XJFColorBlock::WriteBlock()
{
    if (!m_bParsed)
        return Error("Block not parsed", "XJFColorBlock::WriteBlock");
    if (!m_pColors)
        return Error("No normals in block", "XJFColorBlock::WriteBlock");
    m_pParser->WriteFormLine("%s %d", ~GetKeyword(), m_iID);
    // Without IDs no directive is needed, because ParseBlock starts from that setting.
    if (m_bWithIDs)
        m_pParser->WriteLine(XJString("%WITH_ID"));
    // The components are held in 0..1: they are written in the range the
    // written directive announces, so the file reads back the same colours.
    m_pParser->WriteLine(XJString(m_bByteColors ? "%BYTE_COLORS" : "%FLOAT_COLORS"));
    const float scale = m_bByteColors ? 255.0f : 1.0f;
    for (int i = 0; i < m_iNumColors && !m_pParser->HasError(); ++i)
    {
        const float* c = m_pColors.get() + 3 * static_cast<size_t>(i);
        if (m_bWithIDs)
            m_pParser->WriteFormLine("%d %s %s %s", m_pColorIDs[i], XJFBlockIO::FloatText(c[0] * scale).c_str(),
                                     XJFBlockIO::FloatText(c[1] * scale).c_str(),
                                     XJFBlockIO::FloatText(c[2] * scale).c_str());
        else
            m_pParser->WriteFormLine("%s %s %s", XJFBlockIO::FloatText(c[0] * scale).c_str(),
                                     XJFBlockIO::FloatText(c[1] * scale).c_str(),
                                     XJFBlockIO::FloatText(c[2] * scale).c_str());
    }
    if (m_pParser->HasError())
        return FileError("Error writing block", "XJFColorBlock::WriteBlock");
    return true;
}

// Gives the memory back but keeps the block parsed. With m_bRead cleared, the next ReadBlock loads
// the colours again from the saved position.
void XJFColorBlock::ClearData()
{
    FreeColors();
    m_bRead = false;
}

// ---------------------------------------------------------------------------
// XJFMaterialBlock

XJFMaterialBlock::XJFMaterialBlock(XJFParser* pParser, int id) : XJFBlock(pParser, id)
{
    SetClassName("XJFMaterialBlock");
    m_iType = XJF_BLOCK_MATERIALS;
    SetDefaults();
}

XJFMaterialBlock::~XJFMaterialBlock() {}

void XJFMaterialBlock::SetDefaults()
{
    std::fill(m_ambient, m_ambient + 3, 0.2f);
    std::fill(m_diffuse, m_diffuse + 3, 0.8f);
    std::fill(m_specular, m_specular + 3, 0.0f);
    std::fill(m_emissive, m_emissive + 3, 0.0f);
    m_fShininess = 0.0f;
    m_fAlpha = 1.0f;
}

bool XJFMaterialBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    if (XJFSimpleBlocksImpl::RefuseBinary(*this, "XJFMaterialBlock::ParseBlock"))
        return false;
    // Directives are optional, so a value the body does not mention keeps its default: a block
    // holding only "%DIFFUSE 1 0 0" still has an ambient of 0.2 0.2 0.2. A repeated directive
    // overwrites the earlier value.
    SetDefaults();
    struct Triple
    {
        const char* word;
        float* target;
    };
    // Each target points into this object's own arrays, so ReadTriple fills the members directly.
    const Triple triples[4] = {{"%AMBIENT", m_ambient},
                               {"%DIFFUSE", m_diffuse},
                               {"%SPECULAR", m_specular},
                               {"%EMISSIVE", m_emissive}};
    for (;;)
    {
        XJString line = XJFSimpleBlocksImpl::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        const XJString word = line.GetFirstWord();
        bool known = false;
        for (const Triple& t : triples)
        {
            if (word != t.word)
                continue;
            // Four items are the directive itself plus its three values.
            if (line.CountItems() != 4)
                return FileError(XJString::Format("Not 3 parameters to %s section", t.word),
                                 "XJFMaterialBlock::ParseBlock");
            XJFSimpleBlocksImpl::ReadTriple(line, t.target);
            known = true;
        }
        // The flag is needed because a continue inside the table loop would only move on to the
        // next table entry, not to the next line.
        if (known)
            continue;
        if (word == "%SHININESS" || word == "%ALPHA")
        {
            if (line.CountItems() != 2)
                return FileError(XJString::Format("Not 3 parameters to %s section", ~word),
                                 "XJFMaterialBlock::ParseBlock");
            const float value = line.GetNextWord().ToFloat(0.0f);
            if (word == "%SHININESS")
                m_fShininess = value;
            else
                m_fAlpha = value;
            continue;
        }
        // Reached by every line that does not begin with one of the six directives, so a line of
        // bare numbers is an error here too.
        return FileError("Unknown Identifier found in block.", "XJFMaterialBlock::ParseBlock");
    }
    m_bParsed = true;
    return true;
}

bool XJFMaterialBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return false;
    // The values came with the parse pass; only the stream is moved on.
    SkipHeader();
    m_bRead = true;
    return true;
}

bool XJFMaterialBlock::WriteBlock()
{
    // Being parsed is enough, without a ReadBlock, since the parse pass already filled the values.
    // All six directives are written, defaults included.
    if (!m_bParsed)
        return Error("Block not parsed", "XJFMaterialBlock::WriteBlock");
    m_pParser->WriteFormLine("%s %d", ~GetKeyword(), m_iID);
    const float* triples[4] = {m_ambient, m_diffuse, m_specular, m_emissive};
    const char* words[4] = {"%AMBIENT", "%DIFFUSE", "%SPECULAR", "%EMISSIVE"};
    for (int k = 0; k < 4; ++k)
        m_pParser->WriteFormLine("%s %s %s %s", words[k], XJFBlockIO::FloatText(triples[k][0]).c_str(),
                                 XJFBlockIO::FloatText(triples[k][1]).c_str(),
                                 XJFBlockIO::FloatText(triples[k][2]).c_str());
    // The doubled percent sign puts a single one into the output. The words in the loop above need
    // no doubling, as they are passed as arguments and not as part of the format.
    m_pParser->WriteFormLine("%%SHININESS %s", XJFBlockIO::FloatText(m_fShininess).c_str());
    m_pParser->WriteFormLine("%%ALPHA %s", XJFBlockIO::FloatText(m_fAlpha).c_str());
    if (m_pParser->HasError())
        return FileError("Error writing block", "XJFMaterialBlock::WriteBlock");
    return true;
}

// ---------------------------------------------------------------------------
// XJFDescriptionBlock

XJFDescriptionBlock::XJFDescriptionBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_sText("")
{
    SetClassName("XJFDescriptionBlock");
    m_iType = XJF_BLOCK_DESCRIPTION;
}

XJFDescriptionBlock::~XJFDescriptionBlock() {}

// Collects the text between %BEGIN and %END into m_sText. %BEGIN has to be the first line after
// the block header, and the text is complete once this pass succeeds.
bool XJFDescriptionBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    if (XJFSimpleBlocksImpl::RefuseBinary(*this, "XJFDescriptionBlock::ParseBlock"))
        return false;
    m_sText = "";
    XJString line = m_pParser->ReadLine();
    if (line.GetFirstWord() != "%BEGIN")
        return FileError("%BEGIN not found in *DESCRIPTION block",
                         "XJFDescriptionBlock::ParseBlock");
    for (;;)
    {
        line = m_pParser->ReadLine();
        // A line starting with '*' is taken as the start of the next block, so a description
        // cannot hold such a line. Stopping here keeps a missing %END from swallowing the blocks
        // that follow.
        if (line.IsEmpty() || (~line)[0] == '*')
            return FileError("No end of description block found. Missing %END",
                             "XJFDescriptionBlock::ParseBlock");
        if (line.GetFirstWord() == "%END")
            break;
        m_sText += line;
    }
    m_bParsed = true;
    return true;
}

bool XJFDescriptionBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return false;
    // Discards the lines up to %END, because m_sText is already filled. Appending them here would
    // double the text.
    for (;;)
    {
        XJString line = XJFSimpleBlocksImpl::NextBodyLine(m_pParser);
        if (line.IsEmpty() || line.GetFirstWord() == "%END")
            break;
    }
    m_bRead = true;
    return true;
}

bool XJFDescriptionBlock::WriteBlock()
{
    if (!m_bParsed)
        return Error("Block not parsed", "XJFDescriptionBlock::WriteBlock");
    m_pParser->WriteFormLine("%s %d", ~GetKeyword(), m_iID);
    m_pParser->WriteLine(XJString("%BEGIN"));
    m_pParser->WriteLine(m_sText);
    m_pParser->WriteLine(XJString("%END"));
    if (m_pParser->HasError())
        return FileError("Error writing block", "XJFDescriptionBlock::WriteBlock");
    return true;
}
