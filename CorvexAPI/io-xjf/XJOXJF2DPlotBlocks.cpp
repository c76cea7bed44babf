/*
 * Reads and writes two kinds of 2D plot block, x/y series and tables of variables by rows, each in
 * a text and a binary form. Work goes in two passes: ParseBlock saves the file position and takes
 * names and counts without keeping values, then ReadBlock returns to that position, sizes the
 * storage from those counts and fills it. WriteBlock first loads a block that was parsed but not
 * yet read, so a block can be copied without the caller reading it. A block can also be filled by
 * the setters, which need the number of series or variables set first. The value arrays being null
 * is the shared sign that nothing is loaded.
 */
#include "XJOXJF2DPlotBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFParser.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace XJF2DPlotImpl
{
// Bytes of the binary series header: two sizes (8), three 80-byte names (240), six axis words (24)
// and the series count (4), 276 together. The offsets used in WriteBlock have to add up to the
// same number.
const int kSeriesHeader = 276;
// Two sizes (8), one 80-byte name and the two counts (8) make 96 bytes.
const int kDataHeader = 96;
// The largest finite float stands for a missing number; AddRow fills new cells with it until a
// value is set.
const float kNoValue = 3.4028235e38f;
// A written line and its line feed fit one piece of the reader's line
// buffer, so that every line is read whole.
const size_t kMaxLine = XJF_LINE_PIECE - 1;
// The order is shared with m_fAxis, m_bAxisNotGiven and the six axis words of the binary header:
// %YAXIS_MIN is index 3 and so lies at byte 248 + 4 * 3 = 260. Reordering this table alone would
// swap axis values.
const char* const kAxisDirectives[6] = {"%XAXIS_MIN", "%XAXIS_MAX", "%XAXIS_UNIT",
                                        "%YAXIS_MIN", "%YAXIS_MAX", "%YAXIS_UNIT"};

// Compares the whole word, case included, so %SERIES does not match %SERIES_NAME and the
// directives can be tested in any order.
bool IsDirective(const XJString& word, const char* name)
{
    return std::strcmp(~word, name) == 0;
}

// The length is tested first, as an empty line has no character to look at.
bool StartsWith(const XJString& line, char c)
{
    return !line.IsEmpty() && (~line)[0] == c;
}

// Blanks inside the item stay. The cast to unsigned matters where char is signed: a byte of 0x80
// or above would otherwise be negative, count as a control character and be cut from the ends of
// non-ASCII names.
std::string TrimmedItem(const std::string& item)
{
    size_t a = 0, b = item.size();
    while (a < b && static_cast<unsigned char>(item[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(item[b - 1]) <= ' ')
        --b;
    return item.substr(a, b - a);
}

// The items of a table line: a run of separators is one boundary, a
// separator inside double quotes does not split, quotes are removed and
// items trimmed of white space and control characters.
std::vector<std::string> SplitItems(const char* pLine, char separator)
{
    std::vector<std::string> items;
    std::string current;
    bool quoted = false;
    // Set once the item has a character or a quote. Two separators in a row leave it false, so no
    // item comes of them: with a comma, a,,"b,c" gives the two items a and b,c.
    bool open = false;
    for (const char* p = pLine; *p && *p != '\n' && *p != '\r'; ++p)
    {
        if (*p == '"')
        {
            // The quote itself is dropped but opens the item, so "" yields an empty item instead
            // of none.
            quoted = !quoted;
            open = true;
            continue;
        }
        if (*p == separator && !quoted)
        {
            if (open)
                items.push_back(TrimmedItem(current));
            current.clear();
            open = false;
            continue;
        }
        current += *p;
        open = true;
    }
    // The last item has no separator behind it and is added here; a quote left open runs to the
    // end of the line.
    if (open)
        items.push_back(TrimmedItem(current));
    return items;
}

// Gives the name that ParseText understands after %SEPARATOR. pBuffer needs room for two
// characters and must outlive the use of the result, which may point into it.
const char* SeparatorName(char separator, char* pBuffer)
{
    if (separator == '\t')
        return "TAB";
    if (separator == ' ')
        return "SPACE";
    pBuffer[0] = separator;
    pBuffer[1] = '\0';
    return pBuffer;
}

// Joins items into lines no longer than the reader takes whole; an item
// that would make the line too long begins the next one.
bool WriteJoined(XJFParser* pParser, const std::vector<std::string>& items, char separator)
{
    std::string line;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The one added is the separator, which is needed only when the line already holds an
        // item.
        const size_t extra = items[i].size() + (line.empty() ? 0 : 1);
        // The test for an empty line keeps a single item longer than kMaxLine from writing an
        // empty line ahead of itself; such an item goes out uncut on a line of its own.
        if (!line.empty() && line.size() + extra > kMaxLine)
        {
            if (!pParser->WriteLine(XJString(line.c_str())))
                return false;
            line.clear();
        }
        if (!line.empty())
            line += separator;
        line += items[i];
    }
    // The loop writes a line only when the next item does not fit, so the last one is still
    // waiting here.
    return pParser->WriteLine(XJString(line.c_str()));
}

// The shortest text that reads back to the same float: six fixed decimals
// would turn 1e-6 into 0 and lose every digit of a large value's fraction.
std::string FormatFloat(float value)
{
    char text[64];
    // Nine significant digits are enough for any IEEE single, so the loop ends with a text that
    // reads back exactly. 0.25 gives "0.2" with one digit, which differs, then "0.25" with two,
    // which is kept. A NaN equals nothing, so it runs through to nine digits and keeps the last
    // text.
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}
} // namespace XJF2DPlotImpl

// The result says whether the type belongs here, not whether a block was made: true with a null
// *ppBlock means that the allocation failed, so a caller has to look at both.
bool XJFCreate2DPlotBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock)
{
    *ppBlock = nullptr;
    switch (typeIndex)
    {
    case XJF_BLOCK_2DPLOTSERIES:
        *ppBlock = new (std::nothrow) XJF2DPlotSeriesBlock(pParser, id);
        return true;
    case XJF_BLOCK_2DPLOTDATA:
        *ppBlock = new (std::nothrow) XJF2DPlotDataBlock(pParser, id);
        return true;
    default:
        return false;
    }
}

// ----------------------------------------------------------------- series

XJF2DPlotSeriesBlock::XJF2DPlotSeriesBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumSeries(0)
{
    SetClassName("XJF2DPlotSeriesBlock");
    m_iType = XJF_BLOCK_2DPLOTSERIES;
    // No axis value counts as given until a text directive, a binary header or SetAxisValue
    // supplies it; the text writer leaves out those not given.
    for (int i = 0; i < 6; ++i)
    {
        m_fAxis[i] = 0.0f;
        m_bAxisNotGiven[i] = true;
    }
}

XJF2DPlotSeriesBlock::~XJF2DPlotSeriesBlock() {}

// Frees points and colours but leaves names, units and the series count. The null m_pXValues it
// leaves behind makes the point methods refuse and makes WriteBlock load a parsed block again.
void XJF2DPlotSeriesBlock::FreeStorage()
{
    m_pXValues.reset();
    m_pYValues.reset();
    m_pColors.reset();
}

// Keeps what parsing found, so that ReadBlock can load the values again from the saved position.
void XJF2DPlotSeriesBlock::ClearData()
{
    FreeStorage();
    m_bRead = false;
}

// Needs n of at least 1. It is all or nothing: when one allocation fails the others are released
// too, so a non-null m_pXValues implies that the y values and colours exist as well.
bool XJF2DPlotSeriesBlock::MakeStorage(int n)
{
    FreeStorage();
    const size_t count = static_cast<size_t>(n);
    m_pXValues.reset(new (std::nothrow) XJFloatArray[count]);
    m_pYValues.reset(new (std::nothrow) XJFloatArray[count]);
    // Three floats per series, r, g and b of series i from index 3 * i.
    m_pColors.reset(new (std::nothrow) float[count * 3]);
    if (!m_pXValues || !m_pYValues || !m_pColors || !m_seriesNames.SetSize(n, -1, true) ||
        !m_seriesUnits.SetSize(n, -1, true))
    {
        FreeStorage();
        return false;
    }
    // -1 marks a colour that was not given and is what the writer puts out for it.
    for (size_t i = 0; i < count * 3; ++i)
        m_pColors[i] = -1.0f;
    return true;
}

// Starts the block afresh: points and colours held so far are lost, and names and units are
// blanked. Call it before the other setters, which ignore or refuse an index outside the new
// count. With n below 1 there is no storage, and WriteBlock refuses the block.
bool XJF2DPlotSeriesBlock::SetNumSeries(int n)
{
    m_iNumSeries = n;
    if (n < 1)
    {
        FreeStorage();
        return true;
    }
    if (!MakeStorage(n))
        return SetAllocError(XJ_ERROR_LOCATION("XJF2DPlotSeriesBlock::SetNumSeries"));
    // MakeStorage presets only the colours, so the texts are cleared here.
    for (int i = 0; i < n; ++i)
    {
        m_seriesNames[i] = "";
        m_seriesUnits[i] = "";
    }
    return true;
}

// An index outside the list is ignored without an error, so names can be set only after
// SetNumSeries or a read has sized it.
void XJF2DPlotSeriesBlock::SetSeriesName(int index, const XJString& name)
{
    if (index >= 0 && index < m_seriesNames.GetNumItems())
        m_seriesNames[index] = name;
}

void XJF2DPlotSeriesBlock::SetSeriesUnit(int index, const XJString& unit)
{
    if (index >= 0 && index < m_seriesUnits.GetNumItems())
        m_seriesUnits[index] = unit;
}

// Ignored without storage or for an index out of range. The components are stored as given, with
// no limit to 0..1.
void XJF2DPlotSeriesBlock::SetSeriesColor(int index, float r, float g, float b)
{
    if (!m_pColors || index < 0 || index >= m_iNumSeries)
        return;
    m_pColors[3 * index] = r;
    m_pColors[3 * index + 1] = g;
    m_pColors[3 * index + 2] = b;
}

bool XJF2DPlotSeriesBlock::AddPoint(int index, float x, float y)
{
    if (!m_pXValues || index < 0 || index >= m_iNumSeries)
        return false;
    // Setting the element just past the end appends it. x and y grow together, so that point k is
    // the k-th entry of both.
    XJFloatArray& xs = m_pXValues[index];
    XJFloatArray& ys = m_pYValues[index];
    return xs.SetGrow(xs.GetNumItems(), x) && ys.SetGrow(ys.GetNumItems(), y);
}

// Replaces the points of one series. x and y must be equally long: the number of points is taken
// from x alone, and the writer reads y up to that number.
bool XJF2DPlotSeriesBlock::SetSeriesValues(int index, const XJFloatArray& x,
                                           const XJFloatArray& y)
{
    if (!m_pXValues || index < 0 || index >= m_iNumSeries)
        return false;
    m_pXValues[index] = x;
    m_pYValues[index] = y;
    return true;
}

// On false the two output arrays are left as they were.
bool XJF2DPlotSeriesBlock::GetSeriesValues(int index, XJFloatArray& x, XJFloatArray& y) const
{
    if (!m_pXValues || index < 0 || index >= m_iNumSeries)
        return false;
    x = m_pXValues[index];
    y = m_pYValues[index];
    return true;
}

int XJF2DPlotSeriesBlock::GetNumSeriesValues(int index) const
{
    if (!m_pXValues || index < 0 || index >= m_iNumSeries)
        return 0;
    return m_pXValues[index].GetNumItems();
}

// White stands in when there are no colours or the index is out of range. A series whose colour
// was not given still returns its stored -1 components, so a caller has to test for them.
void XJF2DPlotSeriesBlock::GetSeriesColor(int index, float color[3]) const
{
    const bool known = m_pColors && index >= 0 && index < m_iNumSeries;
    for (int k = 0; k < 3; ++k)
        color[k] = known ? m_pColors[3 * index + k] : 1.0f;
}

// The index follows kAxisDirectives: 0 to 2 are minimum, maximum and unit of x, 3 to 5 those of y.
// Setting a value, even 0, also marks it as given, so that the text form carries it.
void XJF2DPlotSeriesBlock::SetAxisValue(int which, float value)
{
    if (which < 0 || which >= 6)
        return;
    m_fAxis[which] = value;
    m_bAxisNotGiven[which] = false;
}

bool XJF2DPlotSeriesBlock::ParseBlock()
{
    const char* const kMethod = "XJF2DPlotSeriesBlock::ParseBlock";
    // Must come before anything is read, as ReadBlock goes back to this position.
    if (!SavePosition())
        return false;
    // Values from an earlier read are dropped, since the count they were sized by is about to
    // change.
    m_bRead = false;
    FreeStorage();
    if (!m_pParser->IsBinary())
    {
        if (!ParseText())
            return false;
        m_bParsed = true;
        return true;
    }
    // First the size of the header, then that of the data section.
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], XJF2DPlotImpl::kSeriesHeader))
        return false;
    char names[3][80];
    int numSeries = 0;
    if (!m_pParser->ReadBytes(names, 240) || !m_pParser->ReadWords(m_fAxis, 6) ||
        !m_pParser->ReadWords(&numSeries, 1) ||
        !m_pParser->SkipBytes(sizes[0] - XJF2DPlotImpl::kSeriesHeader))
        return FileError("Error reading block header", kMethod);
    m_sName = XJFBlockIO::C80Name(names[0]);
    m_sXAxisName = XJFBlockIO::C80Name(names[1]);
    m_sYAxisName = XJFBlockIO::C80Name(names[2]);
    // The binary header carries all six axis values: each one is given, so
    // that a text copy of the block keeps them.
    for (int i = 0; i < 6; ++i)
        m_bAxisNotGiven[i] = false;
    // A negative count is refused before it can size anything. Zero passes here, but ReadBinary
    // turns it down.
    if (numSeries < 0)
        return FileError("Illegal number of series found.", kMethod);
    m_iNumSeries = numSeries;
    if (!SkipDataSection(sizes[1]))
        return false;
    m_bParsed = true;
    return true;
}

bool XJF2DPlotSeriesBlock::ParseText()
{
    const char* const kMethod = "XJF2DPlotSeriesBlock::ParseBlock";
    // Points without any %SERIES line form one series, so the count starts at 1.
    m_iNumSeries = 1;
    // True until the first data line. A %SERIES before that only introduces the series already
    // counted; later ones add one. The lines %SERIES, 0 1, %SERIES, 0 2 therefore count 2.
    // ReadText must keep to the same rule, or its index would not match the count.
    bool start = true;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if (XJF2DPlotImpl::StartsWith(line, '%'))
        {
            const XJString word = line.GetFirstWord();
            bool axis = false;
            for (int i = 0; i < 6; ++i)
            {
                if (XJF2DPlotImpl::IsDirective(word, XJF2DPlotImpl::kAxisDirectives[i]))
                {
                    // GetFirstWord has already taken the directive, so the next word is its value.
                    m_fAxis[i] = line.GetNextWord().ToFloat(0.0f);
                    m_bAxisNotGiven[i] = false;
                    axis = true;
                }
            }
            if (axis)
                continue;
            if (XJF2DPlotImpl::IsDirective(word, "%NAME"))
                m_sName = GetQuotedText(line);
            else if (XJF2DPlotImpl::IsDirective(word, "%XAXIS_NAME"))
                m_sXAxisName = GetQuotedText(line);
            else if (XJF2DPlotImpl::IsDirective(word, "%YAXIS_NAME"))
                m_sYAxisName = GetQuotedText(line);
            else if (XJF2DPlotImpl::IsDirective(word, "%SERIES"))
            {
                if (!start)
                {
                    // Stops before the increment would overflow the int.
                    if (m_iNumSeries == INT_MAX)
                        return FileError("Too many series in block.", kMethod);
                    ++m_iNumSeries;
                }
            }
            else if (!XJF2DPlotImpl::IsDirective(word, "%SERIES_NAME") &&
                     !XJF2DPlotImpl::IsDirective(word, "%SERIES_UNIT") &&
                     !XJF2DPlotImpl::IsDirective(word, "%SERIES_COLOR"))
                return FileError("Illegal directive found.", kMethod);
            continue;
        }
        // Checked in this pass, so that ReadText can take two words from each data line without
        // counting again.
        if (line.CountItems() != 2)
            return FileError("2 values (x y) must be specified on each line.", kMethod);
        start = false;
    }
    return true;
}

// Loads at most once; further calls return at once until ClearData or a new parse resets m_bRead.
// After a failure the flag stays false, so the next call tries again from the saved position.
bool XJF2DPlotSeriesBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    const bool ok = m_pParser->IsBinary() ? ReadBinary() : ReadText();
    if (!ok)
        return false;
    m_bRead = true;
    return true;
}

bool XJF2DPlotSeriesBlock::ReadText()
{
    const char* const kMethod = "XJF2DPlotSeriesBlock::ReadBlock";
    if (m_iNumSeries < 1 || !MakeStorage(m_iNumSeries))
        return Error("Error allocating memory", kMethod);
    int i = 0;
    bool start = true;
    bool inData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if (XJF2DPlotImpl::StartsWith(line, '%'))
        {
            // The first directive after a data line ends the opening series; from then on each
            // %SERIES moves to the next index. For %SERIES, 0 1, %SERIES, 0 2 the points go to
            // series 0 and 1, in step with the count of 2 from ParseText.
            if (inData)
                start = false;
            inData = false;
            const XJString word = line.GetFirstWord();
            if (XJF2DPlotImpl::IsDirective(word, "%SERIES"))
            {
                if (!start)
                    ++i;
                // The arrays hold just the number of series counted in the first pass, so an index
                // beyond it must stop here before it is used.
                if (i >= m_iNumSeries)
                    return FileError("Internal error. Wrong number of series.", kMethod);
            }
            else if (XJF2DPlotImpl::IsDirective(word, "%SERIES_NAME"))
                m_seriesNames[i] = GetQuotedText(line);
            else if (XJF2DPlotImpl::IsDirective(word, "%SERIES_UNIT"))
                m_seriesUnits[i] = GetQuotedText(line);
            else if (XJF2DPlotImpl::IsDirective(word, "%SERIES_COLOR"))
            {
                // The -1 components written for a colour not given come back as -1, so that state
                // survives a text copy.
                for (int k = 0; k < 3; ++k)
                    m_pColors[3 * i + k] = line.GetNextWord().ToFloat(0.0f);
            }
            continue;
        }
        inData = true;
        const float x = line.GetFirstWord().ToFloat(XJF2DPlotImpl::kNoValue);
        const float y = line.GetNextWord().ToFloat(XJF2DPlotImpl::kNoValue);
        if (!AddPoint(i, x, y))
            return Error("Error allocating memory", kMethod);
    }
    return true;
}

bool XJF2DPlotSeriesBlock::ReadBinary()
{
    const char* const kMethod = "XJF2DPlotSeriesBlock::ReadBlock";
    if (m_iNumSeries < 1)
        return Error("Error allocating memory", kMethod);
    // The restored position lies at the start of the block, so the header has to be passed before
    // the data section can be opened.
    if (!SkipHeader())
        return false;
    // Bytes of the section not yet accounted for. Each count read from the file is compared with
    // it before memory is made for it.
    int64_t remaining = 0;
    if (!XJFBlockIO::StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    // The lambda lets every early return inside it still reach EndReadDataBlock below.
    const bool ok = [&]() -> bool {
        // Every series takes at least 96 bytes of the section.
        if (static_cast<int64_t>(m_iNumSeries) * 96 > remaining)
            return FileError("The counts in the header do not fit the data section.", kMethod);
        if (!MakeStorage(m_iNumSeries))
            return Error("Error allocating memory", kMethod);
        for (int i = 0; i < m_iNumSeries; ++i)
        {
            char name[80];
            int n = 0;
            if (!m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(&m_pColors[3 * i], 3) ||
                !m_pParser->ReadWords(&n, 1))
                return FileError("Error reading block data", kMethod);
            // The fixed part of a series: 80 bytes of name, three colour floats and the point
            // count.
            remaining -= 96;
            m_seriesNames[i] = XJFBlockIO::C80Name(name);
            // The binary form has no field for the unit.
            m_seriesUnits[i] = "";
            // A point takes 8 bytes. The product is made in 64 bits because it can pass the int
            // range: 300,000,000 points need 2,400,000,000 bytes.
            if (n < 0 || static_cast<int64_t>(n) * 8 > remaining)
                return FileError("The counts in the header do not fit the data section.",
                                 kMethod);
            remaining -= static_cast<int64_t>(n) * 8;
            // Points are stored as x, y pairs and are read in one go, then split into the two
            // arrays. The extra element keeps the buffer from having length zero for a series
            // without points.
            std::unique_ptr<float[]> xy(new (std::nothrow) float[2 * static_cast<size_t>(n) + 1]);
            if (!xy || !m_pXValues[i].SetSize(n, -1, true) || !m_pYValues[i].SetSize(n, -1, true))
                return Error("Error allocating memory", kMethod);
            if (n > 0 && !m_pParser->ReadWords(xy.get(), 2 * static_cast<int64_t>(n)))
                return FileError("Error reading block data", kMethod);
            for (int k = 0; k < n; ++k)
            {
                m_pXValues[i][k] = xy[2 * k];
                m_pYValues[i][k] = xy[2 * k + 1];
            }
        }
        return true;
    }();
    m_pParser->EndReadDataBlock();
    // A half-read block is dropped, so the null arrays show that nothing is loaded.
    if (!ok)
        FreeStorage();
    return ok;
}

bool XJF2DPlotSeriesBlock::WriteBlock()
{
    const char* const kMethod = "XJF2DPlotSeriesBlock::WriteBlock";
    if (m_iNumSeries < 1)
        return Error("No series in block", kMethod);
    // Has to happen before the block start is written. Values put in by the setters leave
    // m_pXValues non-null and are not replaced from the file.
    if (!m_pXValues && m_bParsed && !ReadBlock())
        return false;
    if (!m_pParser || !WriteBlockStart())
        return Error("Error writing the header", kMethod);
    if (!m_pParser->IsBinary())
    {
        if (!m_sName.IsBlank())
            m_pParser->WriteFormLine("%%NAME \"%s\"", ~m_sName);
        if (!m_sXAxisName.IsBlank())
            m_pParser->WriteFormLine("%%XAXIS_NAME \"%s\"", ~m_sXAxisName);
        if (!m_sYAxisName.IsBlank())
            m_pParser->WriteFormLine("%%YAXIS_NAME \"%s\"", ~m_sYAxisName);
        // Values not given are left out, so that reading the text back does not turn them into
        // given zeros.
        for (int i = 0; i < 6; ++i)
            if (!m_bAxisNotGiven[i])
                m_pParser->WriteFormLine("%s %s", XJF2DPlotImpl::kAxisDirectives[i],
                                         XJF2DPlotImpl::FormatFloat(m_fAxis[i]).c_str());
        for (int j = 0; j < m_iNumSeries; ++j)
        {
            // The number is for people reading the file: the readers go by the order of the
            // %SERIES lines and do not look at it.
            m_pParser->WriteFormLine("%%SERIES %d", j + 1);
            if (j < m_seriesNames.GetNumItems() && !m_seriesNames[j].IsBlank())
                m_pParser->WriteFormLine("%%SERIES_NAME \"%s\"", ~m_seriesNames[j]);
            if (j < m_seriesUnits.GetNumItems() && !m_seriesUnits[j].IsBlank())
                m_pParser->WriteFormLine("%%SERIES_UNIT \"%s\"", ~m_seriesUnits[j]);
            // Float components, -1 for none given, read back exactly.
            if (m_pColors)
                m_pParser->WriteFormLine("%%SERIES_COLOR %.9g %.9g %.9g",
                                         static_cast<double>(m_pColors[3 * j]),
                                         static_cast<double>(m_pColors[3 * j + 1]),
                                         static_cast<double>(m_pColors[3 * j + 2]));
            const int n = GetNumSeriesValues(j);
            for (int k = 0; k < n; ++k)
                m_pParser->WriteFormLine("%s %s",
                                         XJF2DPlotImpl::FormatFloat(m_pXValues[j][k]).c_str(),
                                         XJF2DPlotImpl::FormatFloat(m_pYValues[j][k]).c_str());
        }
        if (!WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }
    // 96 bytes per series and 8 per point: series of 10 and 5 points need 96 + 80 + 96 + 40 = 312.
    // The sum is kept in 64 bits and compared with the int range before it is narrowed.
    int64_t expected = 0;
    for (int j = 0; j < m_iNumSeries; ++j)
        expected += 96 + 8 * static_cast<int64_t>(GetNumSeriesValues(j));
    if (expected > INT_MAX - 1024 || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
    bool ok = true;
    for (int j = 0; ok && j < m_iNumSeries; ++j)
    {
        float color[3];
        // The test is made here because GetSeriesColor would answer white when there are no
        // colours, while the file should say -1, not given.
        if (m_pColors)
            GetSeriesColor(j, color);
        else
            color[0] = color[1] = color[2] = -1.0f;
        const int n = GetNumSeriesValues(j);
        // The order and sizes must match ReadBinary: name, three colour floats, point count, then
        // the pairs.
        ok = m_pParser->WriteC80(j < m_seriesNames.GetNumItems() ? m_seriesNames[j] : XJString()) &&
             m_pParser->WriteFloat(color[0]) && m_pParser->WriteFloat(color[1]) &&
             m_pParser->WriteFloat(color[2]) && m_pParser->WriteInt(n);
        for (int k = 0; ok && k < n; ++k)
            ok = m_pParser->WriteFloat(m_pXValues[j][k]) && m_pParser->WriteFloat(m_pYValues[j][k]);
    }
    int dataSize = 0;
    // The call stands before ok so that it also runs after a failed write.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // The header comes after the data has been put together, because it holds the data size that
    // FinishWriteDataBlock returns. The names lie at 8, 88 and 168, the axis words from 248 and
    // the count at 272, which ends at 276.
    uint8_t header[XJF2DPlotImpl::kSeriesHeader];
    XJFBlockIO::PutInt(header, 0, XJF2DPlotImpl::kSeriesHeader);
    XJFBlockIO::PutInt(header, 4, dataSize);
    XJFBlockIO::PutC80(header + 8, m_sName);
    XJFBlockIO::PutC80(header + 88, m_sXAxisName);
    XJFBlockIO::PutC80(header + 168, m_sYAxisName);
    for (int i = 0; i < 6; ++i)
        XJFBlockIO::PutWord(header, 248 + 4 * i, &m_fAxis[i]);
    XJFBlockIO::PutInt(header, 272, m_iNumSeries);
    ok = ok && m_pParser->WriteBytes(header, XJF2DPlotImpl::kSeriesHeader) &&
         m_pParser->WriteDataBlock();
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ------------------------------------------------------------------- data

XJF2DPlotDataBlock::XJF2DPlotDataBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_cSeparator(' '), m_iNumVariables(0), m_iNumRows(0)
{
    SetClassName("XJF2DPlotDataBlock");
    m_iType = XJF_BLOCK_2DPLOTDATA;
}

XJF2DPlotDataBlock::~XJF2DPlotDataBlock() {}

// Names, types and the parsed counts stay, so ReadBlock can fill the values again.
void XJF2DPlotDataBlock::ClearData()
{
    m_pValues.reset();
    m_bRead = false;
}

// Drops the values, blanks the names and sets the types to 0. It has to precede SetNumRows, AddRow
// and the value setters, which work on the columns made here. A negative n is taken as 0. Units
// are not touched: SetVariableUnit makes that list itself.
bool XJF2DPlotDataBlock::SetNumVariables(int n)
{
    m_iNumVariables = n > 0 ? n : 0;
    m_pValues.reset();
    if (n <= 0)
    {
        m_variableNames.Free();
        m_variableTypes.Free();
        return true;
    }
    m_pValues.reset(new (std::nothrow) XJFloatArray[static_cast<size_t>(n)]);
    if (!m_pValues || !m_variableNames.SetSize(n, -1, true) ||
        !m_variableTypes.SetSize(n, -1, true))
    {
        m_pValues.reset();
        return SetAllocError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::SetNumVariables"));
    }
    for (int i = 0; i < n; ++i)
        m_variableNames[i] = "";
    m_variableTypes.Fill(0);
    return true;
}

// Sizes every column alike; n below 1 empties them. Without columns it succeeds only when there
// are no variables either. m_iNumRows is not changed, as it holds the count found by parsing.
bool XJF2DPlotDataBlock::SetNumRows(int n)
{
    if (!m_pValues)
        return m_iNumVariables == 0;
    for (int i = 0; i < m_iNumVariables; ++i)
    {
        if (n < 1)
            m_pValues[i].SetSize(0, -1, true);
        else if (!m_pValues[i].SetSize(n, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::SetNumRows"));
    }
    return true;
}

// Adds one cell to each column, to be filled by SetLastRowValue for each variable. A cell not
// filled keeps kNoValue.
bool XJF2DPlotDataBlock::AddRow()
{
    for (int i = 0; m_pValues && i < m_iNumVariables; ++i)
        if (!m_pValues[i].SetGrow(m_pValues[i].GetNumItems(), XJF2DPlotImpl::kNoValue))
            return SetAllocError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::AddRow"));
    return true;
}

// An error without a row to write to, so AddRow or SetNumRows has to come first.
bool XJF2DPlotDataBlock::SetLastRowValue(int variable, float value)
{
    if (!m_pValues || variable < 0 || variable >= m_iNumVariables ||
        m_pValues[variable].GetNumItems() < 1)
        return SetError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::SetLastRowValue"),
                        kErrInconsistentData);
    m_pValues[variable][m_pValues[variable].GetNumItems() - 1] = value;
    return true;
}

// The array must be as long as the column it replaces, which keeps all columns at one length;
// SetNumRows therefore has to set that length beforehand.
bool XJF2DPlotDataBlock::SetAllVariableValues(int variable, const XJFloatArray& values)
{
    if (!m_pValues || variable < 0 || variable >= m_iNumVariables ||
        values.GetNumItems() != m_pValues[variable].GetNumItems())
        return SetError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::SetAllVariableValues"),
                        kErrInconsistentData);
    m_pValues[variable] = values;
    return true;
}

// An index out of range is ignored and still gives true.
bool XJF2DPlotDataBlock::SetVariableName(int index, const XJString& name)
{
    if (index >= 0 && index < m_variableNames.GetNumItems())
        m_variableNames[index] = name;
    return true;
}

bool XJF2DPlotDataBlock::SetVariableUnit(int index, const XJString& unit)
{
    if (index < 0)
        return true;
    // The list grows as needed, with empty texts in the gaps: index 2 on an empty list adds three
    // entries and then sets the third. The index is not compared with the number of variables.
    while (m_variableUnits.GetNumItems() <= index)
        if (!m_variableUnits.Add(XJString("")))
            return SetAllocError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::SetVariableUnit"));
    m_variableUnits[index] = unit;
    return true;
}

// 1 is written as TIME and 2 as STEP; other values go out as NONE in the text form and unchanged
// in the binary one.
bool XJF2DPlotDataBlock::SetVariableType(int index, int type)
{
    if (index >= 0 && index < m_variableTypes.GetNumItems())
        m_variableTypes[index] = type;
    return true;
}

// Counts the rows held in memory, so it gives 0 for a block that is parsed but not read.
int XJF2DPlotDataBlock::GetNumRows() const
{
    return m_pValues && m_iNumVariables > 0 ? m_pValues[0].GetNumItems() : 0;
}

bool XJF2DPlotDataBlock::ParseBlock()
{
    const char* const kMethod = "XJF2DPlotDataBlock::ParseBlock";
    if (!SavePosition())
        return false;
    m_bRead = false;
    m_pValues.reset();
    m_iNumVariables = 0;
    m_iNumRows = 0;
    if (!m_pParser->IsBinary())
    {
        if (!ParseText())
            return false;
        m_bParsed = true;
        return true;
    }
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], XJF2DPlotImpl::kDataHeader))
        return false;
    char name[80];
    int counts[2] = {0, 0};
    if (!m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(counts, 2) ||
        !m_pParser->SkipBytes(sizes[0] - XJF2DPlotImpl::kDataHeader))
        return FileError("Error reading block header", kMethod);
    m_sName = XJFBlockIO::C80Name(name);
    // Only the signs are checked here; ReadBinary checks that the table fits its section before it
    // allocates.
    if (counts[0] < 0 || counts[1] < 0)
        return FileError("The counts in the header do not fit the data section.", kMethod);
    m_iNumVariables = counts[0];
    m_iNumRows = counts[1];
    if (!SkipDataSection(sizes[1]))
        return false;
    m_bParsed = true;
    return true;
}

bool XJF2DPlotDataBlock::ParseText()
{
    const char* const kMethod = "XJF2DPlotDataBlock::ParseBlock";
    // Says which section the plain lines belong to. Lines ahead of the first section directive are
    // passed over.
    enum
    {
        kNone,
        kNames,
        kTypes,
        kUnits,
        kData
    } mode = kNone;
    int64_t count = 0;
    int64_t variables = 0;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if (XJF2DPlotImpl::StartsWith(line, '%'))
        {
            const XJString word = line.GetFirstWord();
            if (XJF2DPlotImpl::IsDirective(word, "%NAME"))
                m_sName = GetQuotedText(line);
            else if (XJF2DPlotImpl::IsDirective(word, "%SEPARATOR"))
            {
                // Works on the raw rest of the line, since the separator may be a character that
                // splitting would remove. A tab or space is given by name because trimming would
                // take the character itself away.
                const std::string rest =
                    XJF2DPlotImpl::TrimmedItem(std::string(~line).substr(std::strlen("%SEPARATOR")));
                if (rest == "TAB")
                    m_cSeparator = '\t';
                else if (rest == "SPACE")
                    m_cSeparator = ' ';
                else if (rest.size() == 1)
                    m_cSeparator = rest[0];
                else
                    return FileError("Illegal separator specified", kMethod);
            }
            else if (XJF2DPlotImpl::IsDirective(word, "%VARIABLE_NAMES"))
                mode = kNames;
            else if (XJF2DPlotImpl::IsDirective(word, "%VARIABLE_TYPES"))
                mode = kTypes;
            else if (XJF2DPlotImpl::IsDirective(word, "%VARIABLE_UNITS"))
                mode = kUnits;
            else if (XJF2DPlotImpl::IsDirective(word, "%DATA"))
                mode = kData;
            else
                m_pParser->PostWarning("Unknown directive found.");
            continue;
        }
        // Names may run over several lines, so they add up. They are split properly because a
        // quoted name can hold the separator.
        if (mode == kNames)
            variables += static_cast<int64_t>(XJF2DPlotImpl::SplitItems(~line, m_cSeparator).size());
        else if (mode == kData)
        {
            // A cheap count of separators plus one per line: two lines of "1 2 3" give 3 + 3 = 6
            // items, so 2 rows of 3 variables. Repeated separators make it too high, which does no
            // harm, as it is an estimate for sizing and ReadText appends the values it really
            // finds.
            for (const char* p = ~line; *p; ++p)
                if (*p == m_cSeparator)
                    ++count;
            ++count;
        }
    }
    if (variables > INT_MAX)
        return FileError("Too many variables in block.", kMethod);
    m_iNumVariables = static_cast<int>(variables);
    // Guards the division when the block names no variables.
    const int64_t rows = m_iNumVariables < 1 ? 0 : count / m_iNumVariables;
    m_iNumRows = rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
    return true;
}

bool XJF2DPlotDataBlock::ReadBlock()
{
    const char* const kMethod = "XJF2DPlotDataBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return ErrorCode(kErrFileRead, "Cannot return to the block.", kMethod);
    // The columns are made per variable, so without one there is nothing to read into.
    if (m_iNumVariables < 1)
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrNoData);
    const bool ok = m_pParser->IsBinary() ? ReadBinary() : ReadText();
    if (!ok)
    {
        // Drops columns that were filled only in part, so that m_pValues stays null after a
        // failure.
        m_pValues.reset();
        return false;
    }
    m_bRead = true;
    return true;
}

// Equal column lengths mean that the number of items was a multiple of the number of variables: 7
// items for 3 variables leave columns of 3, 2 and 2 and are refused. The line serves only for the
// error text; one variable has nothing to compare.
bool XJF2DPlotDataBlock::CheckRows(const XJString& line)
{
    if (m_iNumVariables < 2)
        return true;
    const int rows = m_pValues[0].GetNumItems();
    for (int i = 1; i < m_iNumVariables; ++i)
        if (m_pValues[i].GetNumItems() != rows)
            return SetError(XJ_ERROR_LOCATION("XJF2DPlotDataBlock::ReadBlock"),
                            kErrXJFxInvalidFileStructure, "Illegal 2D plot line:\n%s", ~line);
    return true;
}

bool XJF2DPlotDataBlock::ReadText()
{
    const char* const kMethod = "XJF2DPlotDataBlock::ReadBlock";
    m_pValues.reset(new (std::nothrow) XJFloatArray[static_cast<size_t>(m_iNumVariables)]);
    if (!m_pValues)
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    for (int i = 0; i < m_iNumVariables; ++i)
        if (!m_pValues[i].SetSize(m_iNumRows, -1, false))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    // The texts and types are appended while reading, so entries left from before would push the
    // new ones to wrong indices.
    m_variableNames.Free();
    m_variableUnits.Free();
    m_variableTypes.Free();
    enum
    {
        kNone,
        kNames,
        kTypes,
        kUnits,
        kData
    } mode = kNone;
    // The column the next value goes to. It is kept from line to line, so a row may be wrapped
    // anywhere: with 3 variables, the lines "1 2" and "3 4 5 6" give the columns 1 4, 2 5 and 3 6.
    // A passed CheckRows means it is back at 0.
    int v = 0;
    XJString lastData;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if (XJF2DPlotImpl::StartsWith(line, '%'))
        {
            const XJString word = line.GetFirstWord();
            // Stays -1 for directives that open no section, such as %NAME and %SEPARATOR; they
            // leave the mode alone. The separator was already stored by ParseText.
            int next = -1;
            if (XJF2DPlotImpl::IsDirective(word, "%VARIABLE_NAMES"))
                next = kNames;
            else if (XJF2DPlotImpl::IsDirective(word, "%VARIABLE_TYPES"))
                next = kTypes;
            else if (XJF2DPlotImpl::IsDirective(word, "%VARIABLE_UNITS"))
                next = kUnits;
            else if (XJF2DPlotImpl::IsDirective(word, "%DATA"))
                next = kData;
            if (next >= 0)
            {
                // Rows may be wrapped over several lines: the counts are
                // compared once the data section ends.
                if (mode == kData && !CheckRows(lastData))
                    return false;
                mode = static_cast<decltype(mode)>(next);
            }
            continue;
        }
        const std::vector<std::string> items = XJF2DPlotImpl::SplitItems(~line, m_cSeparator);
        for (const std::string& item : items)
        {
            if (item.empty())
                break;
            bool added = true;
            if (mode == kNames)
                added = m_variableNames.Add(XJString(item.c_str()));
            else if (mode == kUnits)
                added = m_variableUnits.Add(XJString(item.c_str()));
            else if (mode == kTypes)
            {
                // Types are compared in upper case, and a word other than TIME or STEP becomes 0.
                const XJString type = XJString(item.c_str()).ToUpper();
                added = m_variableTypes.Add(type == "TIME" ? 1 : (type == "STEP" ? 2 : 0));
            }
            else if (mode == kData)
            {
                XJFloatArray& values = m_pValues[v];
                added = values.SetGrow(values.GetNumItems(), XJString(item.c_str()).ToFloat(0.0f));
                v = v + 1 < m_iNumVariables ? v + 1 : 0;
            }
            if (!added)
                return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
        if (mode == kData)
            lastData = line;
    }
    // The end of the block closes a data section too, without a directive to trigger the check
    // above.
    if (mode == kData && !CheckRows(lastData))
        return false;
    return true;
}

bool XJF2DPlotDataBlock::ReadBinary()
{
    const char* const kMethod = "XJF2DPlotDataBlock::ReadBlock";
    if (!SkipHeader())
        return false;
    int64_t remaining = 0;
    if (!XJFBlockIO::StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    const bool ok = [&]() -> bool {
        const int64_t nv = m_iNumVariables;
        const int64_t rows = m_iNumRows;
        // The declared table must fit the section before anything is made.
        if (84 * nv > remaining || rows * nv * 4 > remaining - 84 * nv)
            return FileError("The counts in the header do not fit the data section.", kMethod);
        m_pValues.reset(new (std::nothrow) XJFloatArray[static_cast<size_t>(nv)]);
        if (!m_pValues || !m_variableNames.SetSize(m_iNumVariables, -1, true) ||
            !m_variableTypes.SetSize(m_iNumVariables, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        for (int i = 0; i < m_iNumVariables; ++i)
        {
            char name[80];
            if (!m_pParser->ReadBytes(name, 80))
                return FileError("Error reading block data", kMethod);
            m_variableNames[i] = XJFBlockIO::C80Name(name);
        }
        if (!m_pParser->ReadWords(m_variableTypes.GetData(), nv))
            return FileError("Error reading block data", kMethod);
        for (int i = 0; i < m_iNumVariables; ++i)
            if (!m_pValues[i].SetSize(m_iNumRows, -1, true))
                return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        // The file holds the table row by row, memory holds it by variable, so each row is read
        // whole and spread over the columns.
        std::vector<float> row(static_cast<size_t>(nv));
        for (int r = 0; r < m_iNumRows; ++r)
        {
            if (!m_pParser->ReadWords(row.data(), nv))
                return FileError("Error reading block data", kMethod);
            for (int i = 0; i < m_iNumVariables; ++i)
                m_pValues[i][r] = row[static_cast<size_t>(i)];
        }
        return true;
    }();
    // Reached after a failure as well, so the section is closed in either case; ReadBlock then
    // drops the values.
    m_pParser->EndReadDataBlock();
    return ok;
}

bool XJF2DPlotDataBlock::WriteBlock()
{
    const char* const kMethod = "XJF2DPlotDataBlock::WriteBlock";
    if (m_iNumVariables < 1)
        return Error("No series in block", kMethod);
    if (!m_pValues && m_bParsed && !ReadBlock())
        return false;
    if (!m_pParser || !WriteBlockStart())
        return Error("Error writing the header", kMethod);
    // Taken from the loaded values, which may have been changed since parsing, not from
    // m_iNumRows.
    const int rows = GetNumRows();
    if (!m_pParser->IsBinary())
    {
        if (!m_sName.IsBlank())
            m_pParser->WriteFormLine("%%NAME \"%s\"", ~m_sName);
        // The reader takes the bare name of the separator, without quotes.
        char buffer[2];
        m_pParser->WriteFormLine("%%SEPARATOR %s",
                                 XJF2DPlotImpl::SeparatorName(m_cSeparator, buffer));
        std::vector<std::string> items;
        for (int i = 0; i < m_iNumVariables; ++i)
        {
            // Quoted, so that a name holding the separator stays one item.
            const char* pName = i < m_variableNames.GetNumItems() ? ~m_variableNames[i] : "";
            items.push_back(std::string("\"") + pName + "\"");
        }
        m_pParser->WriteLine("%VARIABLE_NAMES");
        bool ok = XJF2DPlotImpl::WriteJoined(m_pParser, items, m_cSeparator);
        items.clear();
        for (int i = 0; i < m_iNumVariables; ++i)
        {
            const int type = i < m_variableTypes.GetNumItems() ? m_variableTypes[i] : 0;
            // The same words that ReadText turns back into 1, 2 and 0.
            items.push_back(type == 1 ? "TIME" : (type == 2 ? "STEP" : "NONE"));
        }
        m_pParser->WriteLine("%VARIABLE_TYPES");
        // WriteJoined stands before ok so that it runs whatever the names gave, while an earlier
        // failure is kept.
        ok = XJF2DPlotImpl::WriteJoined(m_pParser, items, m_cSeparator) && ok;
        m_pParser->WriteLine("%DATA");
        for (int r = 0; ok && r < rows; ++r)
        {
            items.clear();
            for (int i = 0; i < m_iNumVariables; ++i)
                items.push_back(XJF2DPlotImpl::FormatFloat(
                    r < m_pValues[i].GetNumItems() ? m_pValues[i][r] : 0.0f));
            // Each row begins a new line, and one too long for the reader goes on in the next;
            // ReadText joins the parts again by counting columns.
            ok = XJF2DPlotImpl::WriteJoined(m_pParser, items, m_cSeparator);
        }
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }
    // The 84 bytes per variable and 4 per cell that ReadBinary checks for, in 64 bits so that the
    // comparison with the int range is made on the true size.
    const int64_t expected =
        84 * static_cast<int64_t>(m_iNumVariables) + 4 * static_cast<int64_t>(rows) * m_iNumVariables;
    if (expected > INT_MAX - 1024 || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
    bool ok = true;
    for (int i = 0; ok && i < m_iNumVariables; ++i)
        ok = m_pParser->WriteC80(i < m_variableNames.GetNumItems() ? m_variableNames[i] : XJString());
    for (int i = 0; ok && i < m_iNumVariables; ++i)
        ok = m_pParser->WriteInt(i < m_variableTypes.GetNumItems() ? m_variableTypes[i] : 0);
    // Row by row, after all names and then all types, as ReadBinary expects. A column shorter than
    // the first is filled up with 0, so that every row has its full width.
    for (int r = 0; ok && r < rows; ++r)
        for (int i = 0; ok && i < m_iNumVariables; ++i)
            ok = m_pParser->WriteFloat(r < m_pValues[i].GetNumItems() ? m_pValues[i][r] : 0.0f);
    int dataSize = 0;
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // Built last because the data size is known only now, but written ahead of the data. The name
    // lies at 8 and the two counts at 88 and 92, which ends at 96.
    uint8_t header[XJF2DPlotImpl::kDataHeader];
    XJFBlockIO::PutInt(header, 0, XJF2DPlotImpl::kDataHeader);
    XJFBlockIO::PutInt(header, 4, dataSize);
    XJFBlockIO::PutC80(header + 8, m_sName);
    XJFBlockIO::PutInt(header, 88, m_iNumVariables);
    XJFBlockIO::PutInt(header, 92, rows);
    ok = ok && m_pParser->WriteBytes(header, XJF2DPlotImpl::kDataHeader) &&
         m_pParser->WriteDataBlock();
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}
