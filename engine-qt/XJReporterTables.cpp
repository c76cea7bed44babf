/*
 * Holds the macros and table cells that go with a captured situation, expands macros into HTML
 * text and merges plot curves onto one abscissa. Both tables can be filled entry by entry or from
 * a byte buffer through BufferReader, which refuses to read past the end. The macro table keeps
 * names and values in two arrays matched by index, and XJReporterEscapeHTML walks them in that
 * order. The cell table owns its rows as heap objects, so they are added and freed through its own
 * methods. XJMergeCurves stands apart and shares only the constants for missing values.
 */
#include "XJReporterTables.h"

#include "XJOArray.h"
#include "XJOTolerance.h"
#include "XJOVectorArrays.h"

#include <QString>

#include <cfloat>
#include <cstring>
#include <new>
#include <vector>

namespace xj_reporter_tables
{
constexpr float kNoValue = FLT_MAX;
// Gaps hold FLT_MAX, but they are recognised by being above this lower limit, so no exact float
// comparison is needed.
constexpr float kUndefinedAbove = 2.99e38f;

// Reads the buffer front to back; every read checks what is left first.
class BufferReader
{
  public:
    // Keeps a bare pointer into the buffer: the buffer must outlive the reader and must not be
    // resized while it is in use.
    explicit BufferReader(const XJUbyteArray& buffer)
        : m_data(buffer.GetData()), m_size(buffer.GetNumItems()), m_pos(0)
    {
    }
    int Left() const { return m_size - m_pos; }
    bool ReadInt(int& value)
    {
        if (Left() < 4)
            return false;
        uint32_t v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8 |
                     uint32_t(m_data[m_pos + 2]) << 16 | uint32_t(m_data[m_pos + 3]) << 24;
        m_pos += 4;
        value = int32_t(v);
        return true;
    }
    bool ReadText(XJString& text)
    {
        int count = 0;
        // Halving what is left avoids the overflow that doubling count could cause, and it also
        // bounds the allocation below by the real buffer size. On failure the count may already be
        // consumed, so callers give up instead of reading on.
        if (!ReadInt(count) || count < 0 || count > Left() / 2)
            return false;
        // The extra zero unit ends the text and keeps the vector non-empty when count is 0.
        std::vector<char16_t> units(size_t(count) + 1, 0);
        for (int i = 0; i < count; ++i)
            units[size_t(i)] = char16_t(m_data[m_pos + 2 * i] | m_data[m_pos + 2 * i + 1] << 8);
        m_pos += 2 * count;
        // The string holds UTF-8, so its length in bytes can differ from count: one unit for "é"
        // becomes two bytes.
        text = XJString(QString::fromUtf16(units.data(), count).toUtf8().constData());
        return true;
    }

  private:
    const uint8_t* m_data;
    int m_size;
    int m_pos;
};

bool IsBlankName(const XJString& name)
{
    // An empty name counts as blank too, since the loop then finds nothing against it.
    for (int i = 0; i < name.GetLength(); ++i)
    {
        const char c = (~name)[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}
} // namespace xj_reporter_tables

// -- Macro table ---------------------------------------------------------------

XJReporterMacroTable::XJReporterMacroTable() = default;
XJReporterMacroTable::~XJReporterMacroTable() = default;

void XJReporterMacroTable::Add(const XJString& name, const XJString& value)
{
    // The same index in both arrays makes one entry, so they must grow together. Names are not
    // checked for duplicates; Find returns the first.
    m_names.Add(name);
    m_values.Add(value);
}

void XJReporterMacroTable::AddInt(const XJString& name, int value)
{
    Add(name, XJString::Format("%d", value));
}

void XJReporterMacroTable::AddFloat(const XJString& name, float value)
{
    // %g keeps six significant digits: 1234567 is stored as 1.23457e+06.
    Add(name, XJString::Format("%g", double(value)));
}

void XJReporterMacroTable::AddVector(const XJString& name, float x, float y, float z)
{
    Add(name, XJString::Format("%f %f %f", double(x), double(y), double(z)));
}

bool XJReporterMacroTable::Append(const XJStringArray& names, const XJStringArray& values)
{
    if (names.GetNumItems() != values.GetNumItems())
        return false;
    for (int i = 0; i < names.GetNumItems(); ++i)
        Add(names[i], values[i]);
    return true;
}

int XJReporterMacroTable::Find(const XJString& name) const
{
    for (int i = 0; i < m_names.GetNumItems(); ++i)
        if (m_names[i] == name)
            return i;
    return -1;
}

XJString XJReporterMacroTable::GetValue(const XJString& name) const
{
    const int i = Find(name);
    // A missing name and an entry with an empty value look the same here; Find tells them apart.
    return i < 0 ? XJString("") : m_values[i];
}

void XJReporterMacroTable::Clear()
{
    m_names.Remove(0, m_names.GetNumItems());
    m_values.Remove(0, m_values.GetNumItems());
}

bool XJReporterMacroTable::ReadFromBuffer(const XJUbyteArray& buffer)
{
    xj_reporter_tables::BufferReader reader(buffer);
    int count = 0;
    // The buffer must start at the entry count, without the byte size that AppendMacros writes in
    // front of it. If even the count is missing, the table keeps its old entries, because Clear
    // comes later.
    if (!reader.ReadInt(count))
        return false;
    Clear();
    for (int i = 0; i < count; ++i)
    {
        XJString name, value;
        if (!reader.ReadText(name) || !reader.ReadText(value))
        {
            // Entries read before the bad one are dropped as well, so a caller never sees part of
            // a table.
            Clear();
            return false;
        }
        Add(name, value);
    }
    return true;
}

bool XJReporterMacroTable::FillSample()
{
    XJReporterMacroTable sample;
    sample.Add("Macro1", "Value1");
    sample.Add("Macro number 2", "");
    sample.Add("", "Value");
    sample.Add("Mac 3",
               "This is a longer value that stands for the description of a captured view. "
               "It holds a few sentences of filler text, so that the builder's table has "
               "something to wrap over several lines of its cell.");
    sample.Add("", "");
    return sample.GetCount() == 5;
}

// -- Table data ----------------------------------------------------------------

XJReporterTableData::XJReporterTableData() = default;

XJReporterTableData::XJReporterTableData(const XJReporterTableData& other)
{
    // Copies the rows themselves, not the pointers: both tables free their rows when destroyed,
    // and shared ones would be freed twice.
    for (int i = 0; i < other.GetRowCount(); ++i)
        AddRow(*other.GetRow(i));
}

XJReporterTableData::~XJReporterTableData()
{
    Clear();
}

void XJReporterTableData::Clear()
{
    // The array holds only pointers, so the rows must be deleted before it is emptied. Pointers
    // handed out by GetRow are invalid from here on.
    for (int i = 0; i < m_rows.GetNumItems(); ++i)
        delete m_rows[i];
    m_rows.SetSize(0);
}

void XJReporterTableData::AddRow(const XJStringArray& cells)
{
    auto* row = new (std::nothrow) XJStringArray(cells);
    // The table owns the row only once it is stored; if storing fails, the copy is freed here and
    // the row count stays as it was.
    if (row && !m_rows.SetAt(m_rows.GetNumItems(), row))
        delete row;
}

XJStringArray* XJReporterTableData::GetRow(int i) const
{
    // The row still belongs to the table: callers must not delete it, nor keep it past Clear,
    // Resize or ReadFromBuffer.
    return i < 0 || i >= m_rows.GetNumItems() ? nullptr : m_rows[i];
}

int XJReporterTableData::GetColumnCount() const
{
    // The first row sets the width for the whole table; later rows may be shorter or longer.
    return m_rows.GetNumItems() > 0 && m_rows[0] ? m_rows[0]->GetNumItems() : 0;
}

bool XJReporterTableData::SetCell(int column, int row, const XJString& text)
{
    XJStringArray* cells = GetRow(row);
    // Both widths are tested because rows can differ: a column inside the first row may not exist
    // in this one.
    if (!cells || column < 0 || column >= GetColumnCount() || column >= cells->GetNumItems())
        return false;
    (*cells)[column] = text;
    return true;
}

void XJReporterTableData::Resize(int columns, int rows)
{
    // The old cells are not carried over; the result is a new grid of empty cells. A rows value of
    // zero or less leaves the table empty.
    Clear();
    XJStringArray empty;
    for (int c = 0; c < columns; ++c)
        empty.Add("");
    for (int r = 0; r < rows; ++r)
        AddRow(empty);
}

bool XJReporterTableData::ReadFromBuffer(const XJUbyteArray& buffer)
{
    xj_reporter_tables::BufferReader reader(buffer);
    int rows = 0, columns = 0;
    // A buffer without both counts gives false with the old rows still in place. Past this point
    // the old rows are gone, whatever the result.
    if (buffer.GetNumItems() < 8 || !reader.ReadInt(rows) || !reader.ReadInt(columns))
        return false;
    Clear();
    // No cells is a valid answer, not an error. Handling it here also means the product below is
    // taken of positive numbers: 10 rows of 10 columns need at least 400 bytes after the two
    // counts.
    if (rows <= 0 || columns <= 0)
        return true;
    // Every cell takes at least its count: a table larger than the buffer
    // is refused before anything is made.
    if (int64_t(rows) * int64_t(columns) > reader.Left() / 4)
        return false;
    for (int r = 0; r < rows; ++r)
    {
        XJStringArray cells;
        for (int c = 0; c < columns; ++c)
        {
            XJString text;
            if (!reader.ReadText(text))
            {
                Clear();
                return false;
            }
            cells.Add(text);
        }
        AddRow(cells);
    }
    return true;
}

bool XJReporterTableData::FillSample()
{
    Clear();
    for (int r = 1; r <= 3; ++r)
    {
        XJStringArray cells;
        // The column digit comes first, so the first row reads 11, 21, 31.
        for (int c = 1; c <= 3; ++c)
            cells.Add(XJString::Format("%d%d", c, r));
        AddRow(cells);
    }
    return GetRowCount() == 3 && GetColumnCount() == 3;
}

// -- Macro expansion -----------------------------------------------------------

void XJReporterEscapeHTML(const XJReporterMacroTable& macros, XJString& text)
{
    const XJStringArray& names = macros.GetNames();
    const XJStringArray& values = macros.GetValues();
    // Only the values are escaped, so markup already in the text stays. Replacement runs in table
    // order: a value that itself contains "$(B)" is expanded when a later entry is named B.
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        XJString value = values[i];
        // The ampersand must go first. "a<b" becomes "a&lt;b"; escaping & afterwards would turn
        // that into "a&amp;lt;b".
        value.Replace("&", "&amp;");
        value.Replace("<", "&lt;");
        value.Replace(">", "&gt;");
        value.Replace("\"", "&quot;");
        // Comes after the replacing of < and >, so that the tags put in here stay markup.
        value.Replace("\n", "<br>");
        text.Replace(XJString("$(") + names[i] + ")", value);
    }
    // Macros no entry names; each round removes at least one "$(", so a
    // "$(" without ")" or a name that cannot be replaced ends the loop.
    for (;;)
    {
        const int open = text.Find("$(");
        if (open < 0)
            break;
        // Searched from behind the "$(". In "$(X)" open is 0 and close is 3, and Mid(2, 1) gives
        // "X".
        const int close = text.Find(")", open + 2);
        if (close < 0)
            break;
        const XJString name = text.Mid(open + 2, close - open - 2);
        if (xj_reporter_tables::IsBlankName(name))
            break;
        if (text.Replace(XJString("$(") + name + ")", "N/A") < 1)
            break;
    }
}

// -- Curve merging -------------------------------------------------------------

bool XJMergeCurves(const XJOArray<XJVectorArray>& curves, XJFloatArray& abscissa,
                   XJOArray<XJFloatArray>& values, bool interpolate)
{
    using xj_reporter_tables::kNoValue;
    const int n = curves.GetNumItems();
    if (n < 1)
        return false;
    // For each curve, the index of its first point not yet merged.
    std::vector<int> next(size_t(n), 0);
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += curves[i].GetNumItems();
    abscissa.Remove(0, abscissa.GetNumItems());
    if (!values.SetSize(n))
        return false;
    if (total > 0)
    {
        if (!abscissa.SetSize(total))
            return false;
        for (int i = 0; i < n; ++i)
        {
            if (!values[i].SetSize(total, -1, true))
                return false;
            // With every slot marked as missing at the start, the branches below need to write
            // only where a curve has a point.
            values[i].Fill(kNoValue);
        }
    }
    else
        for (int i = 0; i < n; ++i)
            values[i].Remove(0, values[i].GetNumItems());

    const XJVectorArray& first = curves[0];
    bool same = true;
    for (int c = 1; c < n && same; ++c)
    {
        const XJVectorArray& other = curves[c];
        if (other.GetNumItems() < first.GetNumItems())
            same = false;
        // The x values must match exactly here, without the tolerance of the merge below. A curve
        // with more points than the first still passes when its leading ones match.
        for (int k = 0; same && k < first.GetNumItems(); ++k)
            same = other[k].x == first[k].x;
    }
    if (same)
    {
        for (int k = 0; k < first.GetNumItems(); ++k)
            abscissa.SetGrow(abscissa.GetNumItems(), first[k].x);
        for (int c = 0; c < n; ++c)
            for (int k = 0; k < first.GetNumItems(); ++k)
                values[c][k] = curves[c][k].y;
    }
    else
    {
        // Each round takes the smallest x among the curves' next points, so a curve's points must
        // be in ascending x order. With x values 0, 2 and 1, 2 the rounds give 0, 1, 2: the first
        // curve has a gap at 1, the second at 0.
        for (int p = 0;; ++p)
        {
            float x = 0.0f;
            bool found = false;
            for (int c = 0; c < n; ++c)
            {
                if (next[size_t(c)] >= curves[c].GetNumItems())
                    continue;
                const float cx = curves[c][next[size_t(c)]].x;
                // An x of 1e30 or more is not picked as the next abscissa value; when no curve
                // offers a smaller one, the merge ends.
                if (cx < 1e30f && (!found || cx < x))
                {
                    x = cx;
                    found = true;
                }
            }
            if (!found)
                break;
            abscissa.SetGrow(abscissa.GetNumItems(), x);
            for (int c = 0; c < n; ++c)
            {
                int& k = next[size_t(c)];
                // Points equal within the tolerance share one abscissa entry. A curve gives at
                // most one point per round, so an x it holds twice produces two entries.
                if (k < curves[c].GetNumItems() && XJFloatEqual(curves[c][k].x, x))
                {
                    values[c][p] = curves[c][k].y;
                    ++k;
                }
            }
        }
    }
    const int count = abscissa.GetNumItems();
    // The value arrays were sized for the sum of the points. Shared x values leave fewer entries,
    // as with the 3 from 4 points above, and the unused tail is cut.
    for (int c = 0; c < n; ++c)
        if (values[c].GetNumItems() > count)
            values[c].Remove(count, values[c].GetNumItems() - count);

    if (interpolate)
        for (int c = 0; c < n; ++c)
        {
            XJFloatArray& v = values[c];
            // Index of this curve's latest defined value. While it is -1 nothing is filled, so
            // gaps before the first own point stay missing, and so do those after the last.
            int last = -1;
            for (int j = 0; j < count; ++j)
            {
                if (v[j] > xj_reporter_tables::kUndefinedAbove)
                    continue;
                if (last >= 0 && j > last + 1)
                {
                    const float dx = abscissa[j] - abscissa[last];
                    // With x values 0, 1, 2 and values 10, missing, 30 the slope is 20 / 2 = 10
                    // and the gap becomes 20. When both ends share one x, slope 0 repeats the left
                    // value instead of dividing by zero.
                    const float slope = XJIsZero(dx) ? 0.0f : (v[j] - v[last]) / dx;
                    for (int m = last + 1; m < j; ++m)
                        v[m] = v[last] + (abscissa[m] - abscissa[last]) * slope;
                }
                last = j;
            }
        }
    return true;
}
