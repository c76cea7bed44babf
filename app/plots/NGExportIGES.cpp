/*
 * Builds the text of an IGES point file in three parts and hands them to NGExportTextFile::Write
 * as plain builder functions, each of which casts the owner pointer back to the exporter. The
 * first part holds the S and G lines, the second the D and P lines, the third the single T line.
 * The parts refer to each other by line number: D entries point at P lines, P lines point back,
 * and the T line repeats the line counts, so a change to the number of lines in one part has to be
 * followed in the others.
 */
#include "NGExportIGES.h"

#include "NGExportDXF.h"

#include "XJOPath.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace ng_export_iges
{

// The section letter sits at index 72 and seven digits follow it, which makes 80 columns.
const int kDataColumns = 72;

// Columns 1 to 72 as given (blank-padded), the section letter and the
// sequence number right-justified in seven columns.
void AppendLine(std::string& out, const char* data, char section, int sequence, bool lineFeed)
{
    const size_t length = std::strlen(data);
    // Longer data is cut here, so the line keeps its 80 columns whatever it is given. Its length
    // alone therefore can't show an overflow, and BuildStartAndGlobal tests its composed fields as
    // well.
    out.append(data, length < size_t(kDataColumns) ? length : size_t(kDataColumns));
    if (length < size_t(kDataColumns))
        out.append(size_t(kDataColumns) - length, ' ');
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d", section, sequence);
    out += tail;
    if (lineFeed)
        out += '\n';
}

// value right-justified in the width columns ending before end; the
// columns are blank already. Values here are never negative.
void PutInt(char* end, int value)
{
    // The loop runs at least once, so 0 is written as a digit rather than left blank.
    do
    {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
}

// A blank line of 80 columns with its section letter and sequence number,
// the data columns left to the caller; a million points make three million
// of them, so no printf takes part.
void StartLine(char (&line)[81], char section, int sequence)
{
    // The line gets no terminating null; callers append it by its length of 81.
    std::memset(line, ' ', 80);
    line[80] = '\n';
    line[72] = section;
    PutInt(line + 80, sequence);
}

void AppendParameterLine(std::string& out, int pointNumber, const XJVector& p)
{
    char line[81];
    StartLine(line, 'P', pointNumber);
    // The largest float has 39 digits before the point, so a coordinate takes at most 47
    // characters with sign and decimals. Three of them with the prefix and separators make 148,
    // within the 160.
    char text[160] = "116,";
    char* at = text + 4;
    char* const textEnd = text + sizeof text;
    const float xyz[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k)
    {
        // "%f" of the widened float.
        at = std::to_chars(at, textEnd - 2, static_cast<double>(xyz[k]), std::chars_format::fixed,
                           6)
                 .ptr;
        *at++ = k < 2 ? ',' : ';';
    }
    // The length comes from the pointers because to_chars writes no terminator. The point (1, 2,
    // 3) gives "116,1.000000,2.000000,3.000000;", 31 characters.
    int n = static_cast<int>(at - text);
    // Very large coordinates do not fit the 64 columns in fixed notation;
    // the exponent form always does and reads back the same.
    if (n > 64)
        n = std::snprintf(text, sizeof text, "116,%.6E,%.6E,%.6E;", static_cast<double>(p.x),
                          static_cast<double>(p.y), static_cast<double>(p.z));
    // Columns 65 to 72 belong to the back pointer, so the copy below may take no more than 64
    // characters.
    if (n < 0 || n > 64)
        n = 0;
    std::memcpy(line, text, static_cast<size_t>(n));
    PutInt(line + 72, 2 * pointNumber - 1);
    out.append(line, 81);
}

void AppendDirectoryEntry(std::string& out, int pointNumber, int colorNumber)
{
    char line[81];
    StartLine(line, 'D', 2 * pointNumber - 1);
    // Nine fields of eight columns, each right-justified. The second is the number of the point's
    // P line, which equals the point number because a point has exactly one such line.
    const int first[9] = {116, pointNumber, 0, 1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k)
        PutInt(line + 8 * (k + 1), first[k]);
    out.append(line, 81);
    StartLine(line, 'D', 2 * pointNumber);
    // Fields 6 to 8 of the second line stay blank.
    const int second[9] = {116, 1, colorNumber, 1, 0, -1, -1, -1, 0};
    for (int k = 0; k < 9; ++k)
        if (second[k] >= 0)
            PutInt(line + 8 * (k + 1), second[k]);
    out.append(line, 81);
}

// The owner is the pointer Export passes as this; the cast is valid only for an NGExportIGES.
bool StartAndGlobal(const void* owner, XJString* target)
{
    return static_cast<const NGExportIGES*>(owner)->BuildStartAndGlobal(target);
}
bool DirectoryAndParameters(const void* owner, XJString* target)
{
    return static_cast<const NGExportIGES*>(owner)->BuildDirectoryAndParameters(target);
}
bool Terminate(const void* owner, XJString* target)
{
    return static_cast<const NGExportIGES*>(owner)->BuildTerminate(target);
}

} // namespace ng_export_iges

NGExportIGES::NGExportIGES() = default;

NGExportIGES::~NGExportIGES() = default;

bool NGExportIGES::Export()
{
    using namespace ng_export_iges;
    const NGExportTextFile::Builder builders[3] = {StartAndGlobal, DirectoryAndParameters,
                                                   Terminate};
    return NGExportTextFile::Write(m_fileName, this, builders);
}

XJString NGExportIGES::HollerithField(const XJString& text, int width)
{
    std::string kept(~text);
    // Shortened until count, H and characters fit in width - 1 columns; the
    // count's own digits shrink with it.
    for (;;)
    {
        // With width 12, "abcdefghijkl" is cut to nine characters: ten would need 2 + 1 + 10 = 13
        // columns, nine need 1 + 1 + 9 = 11, and the comma fills the twelfth.
        const std::string count = std::to_string(kept.size());
        if (int(count.size() + 1 + kept.size()) <= width - 1 || kept.empty())
            break;
        kept.pop_back();
    }
    std::string field = std::to_string(kept.size()) + "H" + kept + ",";
    if (int(field.size()) < width)
        field.append(size_t(width) - field.size(), ' ');
    return XJString(field.c_str());
}

XJString NGExportIGES::DirectoryEntry(int pointNumber, int colorNumber)
{
    std::string out;
    ng_export_iges::AppendDirectoryEntry(out, pointNumber, colorNumber);
    return XJString(out.c_str());
}

XJString NGExportIGES::ParameterLine(int pointNumber, const XJVector& point)
{
    std::string out;
    ng_export_iges::AppendParameterLine(out, pointNumber, point);
    return XJString(out.c_str());
}

XJString NGExportIGES::DateField()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The text is 17 characters: 13 for date, point and time, plus "13H" and the comma.
    return XJString::Format("13H%.2d%.2d%.2d.%.2d%.2d%.2d,", local.tm_year % 100, local.tm_mon + 1,
                            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

bool NGExportIGES::BuildStartAndGlobal(XJString* target) const
{
    using namespace ng_export_iges;
    if (!target)
        return false;
    *target = "";
    if (m_fileName.IsBlank())
        return false;
    const XJString fileName = XJFileGetFileName(m_fileName, true);
    const XJString product = XJFileGetFileName(m_fileName, false);
    std::string out;
    out.reserve(405);
    AppendLine(out, "", 'S', 1, true);
    // The fixed text has 23 characters and the padded name 41, 64 of the 72 columns.
    const XJString g1 = XJString("1H,,1H;,11HCorvexPelta,") + HollerithField(fileName, 41);
    AppendLine(out, ~g1, 'G', 1, true);
    AppendLine(out, "13H{unspecified},13H{unspecified},32,38,6,38,15,", 'G', 2, true);
    const XJString g3 =
        HollerithField(product, 12) + "1.,1,4HINCH,8,0.08," + DateField() + "1.E-06,6.,";
    AppendLine(out, ~g3, 'G', 3, true);
    AppendLine(out, "12HCorvex Pelta,10HBrannic AS,4,0;", 'G', 4, true);
    // Five lines of 80 columns and their line feeds, or a field overflowed.
    if (out.size() != 405 || g1.GetLength() > kDataColumns || g3.GetLength() > kDataColumns)
        return false;
    target->Set(out.data(), static_cast<int>(out.size()));
    return true;
}

bool NGExportIGES::BuildDirectoryAndParameters(XJString* target) const
{
    using namespace ng_export_iges;
    if (!target)
        return false;
    *target = "";
    const int n = m_points.GetNumItems();
    if (n == 0 || n > kMaxPoints)
        return false;
    std::string out;
    out.reserve(static_cast<size_t>(n) * 243);
    // Two passes, since all D lines come before the first P line.
    for (int i = 1; i <= n; ++i)
        AppendDirectoryEntry(out, i, 2);
    for (int i = 1; i <= n; ++i)
        AppendParameterLine(out, i, m_points[i - 1]);
    // At kMaxPoints the text has 4999999 * 243 = 1214999757 characters, which still fits an int.
    target->Set(out.data(), static_cast<int>(out.size()));
    return !target->IsNull();
}

bool NGExportIGES::BuildTerminate(XJString* target) const
{
    using namespace ng_export_iges;
    if (!target)
        return false;
    *target = "";
    // The same limits as in BuildDirectoryAndParameters, so the counts below describe lines that
    // were really built.
    const int n = m_points.GetNumItems();
    if (n == 0 || n > kMaxPoints)
        return false;
    char data[96];
    // One S line, four G lines, two D lines and one P line a point: three points give D 6 and P 3.
    std::snprintf(data, sizeof data, "S      1G      4D%7dP%7d", 2 * n, n);
    std::string out;
    AppendLine(out, data, 'T', 1, false);
    target->Set(out.data(), static_cast<int>(out.size()));
    return true;
}
