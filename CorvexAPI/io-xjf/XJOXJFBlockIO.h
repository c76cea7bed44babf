// Pieces of block input and output that several XJF block classes share:
// packing binary header and step records, walking a text block body,
// writing text in chunks, opening data sections and checking the ID lists
// of steps. Internal to the block classes.
#ifndef XJOXJFBLOCKIO_H
#define XJOXJFBLOCKIO_H

#include "XJOXJFBlocks.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace XJFBlockIO
{
// More block IDs than any file names: a text block asking for more is a
// forged range list, refused before the read pass would expand it.
const int64_t kMaxBlockIDs = int64_t(1) << 26;
// Text bodies go to the parser in chunks of about this size.
const size_t kTextChunk = 1 << 16;

// The four bytes of a word at that offset of a record being packed.
inline void PutWord(uint8_t* pRecord, int offset, const void* pValue)
{
    std::memcpy(pRecord + offset, pValue, 4);
}

inline void PutInt(uint8_t* pRecord, int offset, int value)
{
    PutWord(pRecord, offset, &value);
}

// An 80-byte name field: at most 79 characters, zero-filled.
void PutC80(uint8_t* pField, const XJString& text);
// The name an 80-byte field holds: up to the first zero, white space
// trimmed.
XJString C80Name(const char* pField);
// A name as a text file can carry it between double quotes on one line: a
// byte that would end the line or the quotes, or that would make the file
// look binary to the form test, becomes "?" (a quote becomes "'").
XJString TextSafeName(const XJString& name);

// The next line of a text block body; empty at its end, that is at the end
// of the file or at the next keyword line (which is pushed back for the
// next block).
XJString NextBodyLine(XJFParser* pParser);
// The same as a view into the parser's line buffer (valid until the next
// read); null at the end of the body.
const char* NextBodyLineView(XJFParser* pParser, int* pLength);

// Appends the printf output of one short line; longer output is cut at
// 255 characters.
template <class... Args> void AppendFormat(std::string& out, const char* format, Args... args)
{
    char line[256];
    const int n = std::snprintf(line, sizeof(line), format, args...);
    if (n > 0)
        out.append(line, static_cast<size_t>(std::min<int>(n, sizeof(line) - 1)));
}

// The shortest text that reads back to the same float, as every reader of
// the text form converts it (printf's %g keeps six digits: a round trip
// would move every value).
inline void AppendFloat(std::string& out, float value)
{
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof(text), value);
    out.append(text, r.ptr);
}

// The three components the same way, separated by blanks.
void AppendVector(std::string& out, const XJVector& v);

inline void AppendInt(std::string& out, int value)
{
    char text[16];
    const std::to_chars_result r = std::to_chars(text, text + sizeof(text), value);
    out.append(text, r.ptr);
}

// The same text for a printf-formed line ("%s").
struct FloatText
{
    explicit FloatText(float value)
    {
        *std::to_chars(m_text, m_text + sizeof(m_text) - 1, value).ptr = '\0';
    }
    const char* c_str() const { return m_text; }
    char m_text[32];
};

// Hands the text to the parser and empties it.
bool FlushText(XJFParser* pParser, std::string& text);

// Opens the block's data section for reading. A section that cannot be
// opened leaves the parser's reason on the block, else the allocation
// error.
bool OpenSection(XJFBlock& block, int dataSize, int* pValuesSize, const char* method);
// The same for a data size that may be negative (refused); remaining
// receives the bytes the section holds.
bool StartSection(XJFBlock& block, int dataSize, int64_t* pRemaining, const char* method);

// A "%DESCRIPTION" line: with a "#" anywhere it names a description block,
// else it gives the text.
void TakeDescription(const XJString& line, XJString& text, int& blockID);

// The per-step heads of a block that keeps them in arrays, before its read
// pass: numbers 1, 2, ..., empty names, no times but time 0 for the first.
void DefaultStepHeads(XJString* pNames, float* pTimes, int* pNumbers, size_t count);

// Info texts: "%d, " for every ID.
void AppendIDs(XJString& text, const XJIntArray& ids);

// Every ID of a step must name a block of that type, else the block error
// "<what> with ID = <id> not found in file. Referenced in step <number>".
bool CheckStepIDs(XJFBlock& block, int type, const char* what, const XJIntArray& ids,
                  int stepNumber, const char* method);
} // namespace XJFBlockIO

#endif
