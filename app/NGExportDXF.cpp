/*
 * Writes a point list as a DXF file that holds only an ENTITIES section, either as separate POINT
 * entities or as one POLYLINE. Export hands three callbacks to the generic writer, which builds
 * header, entities and footer in full and then writes them in that order. The pieces interlock:
 * header and entities each end with the group code 0 whose value, the next entity type or ENDSEC,
 * opens the following piece.
 */
#include "NGExportDXF.h"

#include "XJOFile.h"

#include <cstdio>
#include <string>

namespace ng_export_dxf
{

// One group code or value line; the line feed goes before the next one, so
// that the file's last line has none.
void Line(std::string& out, const char* text)
{
    out += text;
    out += '\n';
}

// Writes a group code and its value. %g keeps six significant digits, so 0.5 stays 0.5 and 1234567
// becomes 1.23457e+06.
void Coordinate(std::string& out, const char* code, float value)
{
    Line(out, code);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    Line(out, buffer);
}

// Expects the group code 0 to be written already and leaves one behind for the next VERTEX or for
// SEQEND.
void Vertex(std::string& out, const XJVector& p)
{
    Line(out, "VERTEX");
    Line(out, "8");
    Line(out, "0");
    Coordinate(out, "10", p.x);
    Coordinate(out, "20", p.y);
    Coordinate(out, "30", p.z);
    Line(out, "0");
}

// The three callbacks turn the untyped owner back into the exporter; owner must be the NGExportDXF
// pointer that Export passed in.
bool Header(const void* owner, XJString* target)
{
    return static_cast<const NGExportDXF*>(owner)->BuildHeader(target);
}
bool Entities(const void* owner, XJString* target)
{
    return static_cast<const NGExportDXF*>(owner)->BuildEntities(target);
}
bool Footer(const void* owner, XJString* target)
{
    return static_cast<const NGExportDXF*>(owner)->BuildFooter(target);
}

} // namespace ng_export_dxf

bool NGExportTextFile::Write(const XJString& path, const void* owner, const Builder builders[3])
{
    if (path.IsBlank())
        return false;
    XJASCIIFile file(path, XJ_FILE_WRITE | XJ_FILE_TEXT);
    if (!file.Open())
        return false;
    // All texts are built before the first write, so when one builder fails nothing from the
    // others is written.
    XJString texts[3];
    for (int i = 0; i < 3; ++i)
        if (!builders[i](owner, &texts[i]))
        {
            file.Close();
            return false;
        }
    bool ok = true;
    // An empty text counts as written, and the first short write stops the loop.
    for (int i = 0; i < 3 && ok; ++i)
        ok = texts[i].IsEmpty() ||
             file.Write(~texts[i], 1, static_cast<size_t>(texts[i].GetLength())) ==
                 static_cast<size_t>(texts[i].GetLength());
    // The last buffered bytes reach the disk only at the close.
    const bool closed = file.Close();
    return ok && closed;
}

NGExportDXF::NGExportDXF() : m_iMode(0) {}

NGExportDXF::~NGExportDXF() = default;

bool NGExportDXF::Export()
{
    using namespace ng_export_dxf;
    const NGExportTextFile::Builder builders[3] = {Header, Entities, Footer};
    return NGExportTextFile::Write(m_fileName, this, builders);
}

bool NGExportDXF::BuildHeader(XJString* target) const
{
    using namespace ng_export_dxf;
    if (!target)
        return false;
    *target = "";
    if (m_fileName.IsBlank())
        return false;
    std::string out;
    Line(out, "999");
    Line(out, "Exported by Corvex Pelta (https://www.brannic.com)");
    Line(out, "0");
    Line(out, "SECTION");
    Line(out, "2");
    Line(out, "ENTITIES");
    Line(out, "0");
    target->Set(out.data(), static_cast<int>(out.size()));
    return true;
}

bool NGExportDXF::BuildEntities(XJString* target) const
{
    using namespace ng_export_dxf;
    if (!target)
        return false;
    *target = "";
    const int n = m_points.GetNumItems();
    // An empty list fails here, so the POLYLINE branch can rely on m_points[0].
    if (n == 0 || (m_iMode != 0 && m_iMode != 1))
        return false;
    std::string out;
    out.reserve(static_cast<size_t>(n) * 64 + 128);
    if (m_iMode == 0)
    {
        for (int i = 0; i < n; ++i)
        {
            const XJVector& p = m_points[i];
            Line(out, "POINT");
            // Every point carries the same handle, as the readers we write
            // for have always been given.
            Line(out, "5");
            Line(out, "185");
            Line(out, "8");
            Line(out, "0");
            Coordinate(out, "10", p.x);
            Coordinate(out, "20", p.y);
            Coordinate(out, "30", p.z);
            Line(out, "0");
        }
    }
    else
    {
        // 66/1 announces that vertices follow and 70/0 leaves the polyline open, which is why the
        // first point is repeated: three points give four VERTEX records.
        for (const char* text : {"POLYLINE", "8", "0", "66", "1", "70", "0", "10", "0.0", "20",
                                 "0.0", "30", "0.0", "0"})
            Line(out, text);
        for (int i = 0; i < n; ++i)
            Vertex(out, m_points[i]);
        // The first point again closes the outline.
        Vertex(out, m_points[0]);
        Line(out, "SEQEND");
        Line(out, "0");
    }
    // Set takes an int length, so a text near the 2 GB limit is refused before the cast could
    // overflow.
    if (out.size() > 0x7ffffff0u)
        return false;
    target->Set(out.data(), static_cast<int>(out.size()));
    return !target->IsNull();
}

bool NGExportDXF::BuildFooter(XJString* target) const
{
    if (!target)
        return false;
    *target = "";
    if (m_points.GetNumItems() == 0)
        return false;
    *target = "ENDSEC\n0\nEOF";
    return true;
}
