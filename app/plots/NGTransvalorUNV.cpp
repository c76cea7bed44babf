/*
 * Formats a part's mesh and results as text records, gathers them in a string and hands that to
 * the stream in large blocks. The dataset methods share the same pieces: Number opens a dataset,
 * Int10, Real and Line fill it and Separator closes it, and their output passes through Text,
 * which flushes when the buffer is full. A failed write only clears m_bGood, so a caller can write
 * on and ask Flush at the end. Vector results need Begin, Add and End in that order, because the
 * open dataset and its running label are kept in members.
 */
#include "NGTransvalorUNV.h"

#include "XJODataFEMElements.h"
#include "XJOGeometryMath.h"
#include "XJOPath.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace ng_transvalor_unv
{
// Flushed to the stream whenever it passes this size.
const size_t kBufferLimit = 1 << 20;

// Writes no terminating NUL; out needs room for the width or for the digits and sign, whichever is
// longer.
char* PutInt(char* out, long value, int width);

// Each name carries its own trailing dash, so FormatDate adds a dash only after the day.
const char* const kMonths[12] = {"Jan-", "Feb-", "Mar-", "Apr-", "May-", "Jun-",
                                 "Jul-", "Aug-", "Sep-", "Oct-", "Nov-", "Des-"};
} // namespace ng_transvalor_unv

NGTransvalorUNVWriter::NGTransvalorUNVWriter(FILE* file) : m_pFile(file)
{
    // The extra 4096 bytes take the piece that crosses the limit, so the string need not move
    // before Text flushes it.
    m_buffer.reserve(ng_transvalor_unv::kBufferLimit + 4096);
}

NGTransvalorUNVWriter::~NGTransvalorUNVWriter()
{
    // The last partial block goes out here, where a failure can no longer be reported; a caller
    // that needs the outcome calls Flush first. The stream must still be open and is not closed.
    Flush();
}

// Writes with fwrite and does not fflush, so true means that the stream took the bytes, not that
// they reached the disk.
bool NGTransvalorUNVWriter::Flush()
{
    if (!m_buffer.empty())
    {
        // A null stream counts as a failed write, but only once there is something to write.
        if (!m_pFile ||
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_pFile) != m_buffer.size())
            m_bGood = false;
        // Cleared after a failure too: the lost block is not tried again and the buffer cannot
        // grow without bound, while m_bGood stays false.
        m_buffer.clear();
    }
    return m_bGood;
}

// The outputs are left untouched when the type is not mapped.
bool NGTransvalorUNVWriter::MapElementType(int engineType, int& descriptor, int& numNodes)
{
    switch (engineType)
    {
    case 2: // triangle
        descriptor = 91;
        numNodes = 3;
        return true;
    case 4: // quadrilateral
        descriptor = 94;
        numNodes = 4;
        return true;
    case 7: // tetrahedron
        descriptor = 111;
        numNodes = 4;
        return true;
    default:
        return false;
    }
}

int NGTransvalorUNVWriter::SpecificDataType(const XJString& name)
{
    static const struct
    {
        const char* name;
        int type;
    } table[] = {{"TEMPERATURE", 5},  {"DELTA_TEMP", 5}, {"DISPLACEMENT", 8}, {"VELOCITY", 8},
                 {"PREV_VEL", 11},    {"PRESSURE", 11},  {"PREV_PRESS", 2},   {"EQ_STRESS", 2},
                 {"STRESSTENSOR", 2}, {"EQ_STRAIN", 3},  {"STRAIN_RATE", 3}};
    for (const auto& row : table)
        if (name == row.name)
            return row.type;
    return 0;
}

XJString NGTransvalorUNVWriter::FormatDate(const std::tm& when)
{
    // tm_mon counts from 0 and tm_year from 1900: day 5, tm_mon 11 and tm_year 124 give a date of
    // "05-Des-24".
    const int month = when.tm_mon + 1;
    const char* name = month >= 1 && month <= 12 ? ng_transvalor_unv::kMonths[month - 1] : "Mnd-";
    return XJString::Format("%02d-%s%02d %02d:%02d:%02d", when.tm_mday, name,
                            (when.tm_year + 1900) % 100, when.tm_hour, when.tm_min, when.tm_sec);
}

XJString NGTransvalorUNVWriter::PartFileName(const XJString& base, const XJString& partName)
{
    XJString name(partName);
    name.StripEnclosing('"');
    // A name comes from the analysis file: it must not climb out of the
    // folder the user chose, nor name one of its own.
    name.ReplaceChar('/', '_');
    name.ReplaceChar('\\', '_');
    // Joined without adding a separator, so a base that means a folder has to end in one: "/out/"
    // and "die" give "/out/die.unv".
    XJString path = XJFileToUnixPath(base) + name;
    XJFileSetExtension(path, XJString("unv"), true);
    return path;
}

void NGTransvalorUNVWriter::Text(const char* text, size_t n)
{
    m_buffer.append(text, n);
    // Tested after the append, so the buffer may pass the limit by one piece. The outcome of this
    // flush is remembered in m_bGood.
    if (m_buffer.size() >= ng_transvalor_unv::kBufferLimit)
        Flush();
}

void NGTransvalorUNVWriter::Line(const char* text)
{
    Text(text, std::strlen(text));
    EndLine();
}

// Right-aligned like "%*ld" into out, without the formatter's cost per
// call; the position after it.
char* ng_transvalor_unv::PutInt(char* out, long value, int width)
{
    // A 64-bit long needs at most 19 digits and a sign.
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negated as unsigned, which also gives the magnitude of the most negative long, where a
    // signed negation would overflow.
    unsigned long v =
        negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // The body runs once even for 0, so that 0 gives a digit. Digits come out last one first: -42
    // is stored as '2', '4', '-'.
    do
    {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        digits[n++] = '-';
    // In width 6, -42 gets three blanks. A number wider than its field is written whole, so
    // columns shift but no digit is lost.
    for (int pad = width - n; pad > 0; --pad)
        *out++ = ' ';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

void NGTransvalorUNVWriter::IntWidth(long value, int width)
{
    // The width must stay within these 48 characters; the callers pass 6 and 10.
    char out[48];
    const char* end = ng_transvalor_unv::PutInt(out, value, width);
    Text(out, size_t(end - out));
}

void NGTransvalorUNVWriter::Int10(long value)
{
    IntWidth(value, 10);
}

int NGTransvalorUNVWriter::FormatE(double value, int width, int precision, char* out, int size)
{
    // The shortest exact conversion gives what "%*.*e" gives, at a fraction
    // of its cost; the formatter keeps the texts of infinities and NaN.
    char digits[64];
    // Stays -1 when the value is not finite or its digits do not fit, which sends it to the
    // formatter below.
    int n = -1;
    if (std::isfinite(value))
    {
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value,
                                                     std::chars_format::scientific, precision);
        if (r.ec == std::errc())
            n = int(r.ptr - digits);
    }
    if (n < 0)
        return std::snprintf(out, size_t(size), "%*.*e", width, precision, value);
    const int pad = width > n ? width - n : 0;
    // One character is kept for the NUL, hence >= and not >.
    if (pad + n >= size)
        return -1;
    std::memset(out, ' ', size_t(pad));
    std::memcpy(out + pad, digits, size_t(n));
    out[pad + n] = '\0';
    return pad + n;
}

void NGTransvalorUNVWriter::Real(int width, int precision, double value)
{
    char out[96];
    const int n = FormatE(value, width, precision, out, int(sizeof out));
    // The formatter may report a longer text than it stored, so the length is cut to what out
    // holds. Nothing is written when the value did not fit.
    if (n > 0)
        Text(out, size_t(n) < sizeof out ? size_t(n) : sizeof out - 1);
}

// Opens a dataset; whoever calls this must write the closing Separator.
void NGTransvalorUNVWriter::Number(int dataset)
{
    Separator();
    IntWidth(dataset, 6);
    EndLine();
}

void NGTransvalorUNVWriter::WriteHeader(const XJString& fileName, const XJString& program,
                                        const XJString& versionLine, const std::tm& when)
{
    Number(151);
    Line(~fileName);
    Line(~XJString::Format("%s Results", ~program));
    Line(~XJString::Format("%s -> Interface IDEAS VI.i", ~program));
    Line("\tnever\tnever");
    Line("\tnever\tnever");
    Line(~versionLine);
    Line(~XJString::Format("%s\t1\t3\t2\t0\t1", ~FormatDate(when)));
    Separator();
}

void NGTransvalorUNVWriter::WriteUnits()
{
    Number(164);
    Int10(1);
    Line(~XJString::Format("%20s", " Meter (SI) "));
    // Single-precision factors, as the forming programs wrote them.
    Real(25, 16, double(1000.0f));
    Real(25, 16, double(1000000.0f));
    // Widened from float, this prints 1.7999999523162842e+00; a double 1.8 would change the text
    // of the file.
    Real(25, 16, double(1.8f));
    EndLine();
    Real(25, 16, double(459.67f));
    EndLine();
    Separator();
}

void NGTransvalorUNVWriter::WriteNodes(const float* coordinates, int count, const XJMatrix4* matrix)
{
    // The older node dataset, which the forming programs read; its records
    // are laid out as those of 2411.
    Number(781);
    for (int i = 0; i < count; ++i)
    {
        // The label is the index plus 1, the same rule WriteElements applies to its node indices,
        // so both need the same node order.
        Int10(i + 1);
        Int10(0);
        Int10(0);
        Int10(3);
        EndLine();
        // The index is widened before it is multiplied, so that three times a large node number
        // does not overflow an int.
        XJVector p(coordinates[3 * long(i)], coordinates[3 * long(i) + 1],
                   coordinates[3 * long(i) + 2]);
        // Moves the local copy; the caller's coordinates stay as they are.
        if (matrix)
            p.TransformPoint(*matrix);
        Real(25, 16, double(p.x));
        Real(25, 16, double(p.y));
        Real(25, 16, double(p.z));
        EndLine();
    }
    Separator();
}

long NGTransvalorUNVWriter::WriteElements(const XJDataFEMElements& elements, int numNodes,
                                          int partNumber)
{
    long label = 0;
    const int count = elements.GetNumElements();
    const int length = elements.GetConnectivity().GetNumItems();
    for (int e = 0; e < count; ++e)
    {
        int descriptor = 0;
        int unvNodes = 0;
        if (!MapElementType(elements.GetElementType(e), descriptor, unvNodes))
            continue;
        const int have = elements.GetNumElementNodes(e);
        const int start = elements.GetStartIndex(e);
        // An entry may hold several elements of its type in a row, so only a whole multiple is
        // taken: 6 nodes of type 2 become two triangles. The bound is written as a subtraction
        // because start + have could overflow.
        if (have <= 0 || have % unvNodes != 0 || start < 0 || start > length - have)
            continue;
        const int* nodes = elements.GetElementNodes(e);
        bool inside = true;
        for (int k = 0; k < have && inside; ++k)
            inside = nodes[k] >= 0 && nodes[k] < numNodes;
        // Labels that name no written node would make the file unreadable.
        if (!inside)
            continue;
        for (int g = 0; g < have; g += unvNodes)
        {
            // Opened by the first element that passes the checks; the Separator after the loop
            // depends on the same label test.
            if (label == 0)
                Number(2412);
            // Both records of the element in one piece: the bulk of a part.
            using ng_transvalor_unv::PutInt;
            // With ten-column fields and four nodes the two records take 60 + 1 + 40 + 1 = 102
            // characters.
            char line[160];
            char* end = PutInt(line, ++label, 10);
            end = PutInt(end, descriptor, 10);
            end = PutInt(end, partNumber, 10);
            end = PutInt(end, partNumber, 10);
            end = PutInt(end, partNumber, 10);
            end = PutInt(end, unvNodes, 10);
            *end++ = '\n';
            for (int k = 0; k < unvNodes; ++k)
                end = PutInt(end, nodes[g + k] + 1, 10);
            *end++ = '\n';
            Text(line, size_t(end - line));
        }
    }
    if (label > 0)
        Separator();
    return label;
}

void NGTransvalorUNVWriter::ResultHead(int dataset, const XJString& name, int kind, int dataType,
                                       int perEntity)
{
    Number(dataset);
    for (int i = 0; i < 5; ++i)
        Line(~name);
    // Structural model, static analysis, the kind, the data type, real
    // data, values per entity.
    Int10(1);
    Int10(1);
    Int10(kind);
    Int10(dataType);
    Int10(2);
    Int10(perEntity);
    EndLine();
    Int10(1);
    Int10(1);
    Int10(1);
    EndLine();
    Real(13, 4, 0.0);
    EndLine();
}

void NGTransvalorUNVWriter::WriteScalarDataset(int dataset, const XJString& name, int dataType,
                                               const float* values, int n)
{
    ResultHead(dataset, name, 1, dataType, 1);
    for (int i = 0; i < n; ++i)
    {
        Int10(i + 1);
        // An element record names its number of values after the label, 1 here and 3 in
        // AddVectors; a node record does not.
        if (dataset == 56)
            Int10(1);
        EndLine();
        Real(13, 4, double(values[i]));
        EndLine();
    }
    Separator();
}

void NGTransvalorUNVWriter::BeginVectorDataset(int dataset, const XJString& name, int dataType)
{
    // A second Begin is ignored while a dataset is open, so later results of the part go under the
    // first one's name and data type.
    if (m_iVectorDataset)
        return;
    m_iVectorDataset = dataset;
    m_lVectorLabels = 0;
    ResultHead(dataset, name, 2, dataType, 3);
}

void NGTransvalorUNVWriter::AddVectors(const XJVector* vectors, int n, bool perElement)
{
    if (!m_iVectorDataset || !vectors)
        return;
    for (int i = 0; i < n; ++i)
    {
        // Not restarted per call: after 10 vectors, a second call with 5 writes labels 11 to 15.
        Int10(++m_lVectorLabels);
        if (perElement)
            Int10(3);
        EndLine();
        Real(13, 4, double(vectors[i].x));
        Real(13, 4, double(vectors[i].y));
        Real(13, 4, double(vectors[i].z));
        EndLine();
    }
}

// Has to run before another dataset is written, or that one's records would land inside the open
// one.
void NGTransvalorUNVWriter::EndVectorDataset()
{
    if (!m_iVectorDataset)
        return;
    Separator();
    m_iVectorDataset = 0;
}
