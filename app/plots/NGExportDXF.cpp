#include "NGExportDXF.h"

#include "NGOutputFiles.h"

#include "XJOFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace ng_export_dxf
{

// One point's group lines are put together in a small buffer and appended
// at once: a million points are millions of short lines.
class Lines
{
  public:
    template <size_t N> void Add(const char (&text)[N])
    {
        std::memcpy(m_pAt, text, N - 1);
        m_pAt += N - 1;
        *m_pAt++ = '\n';
    }
    // As "%g" of the widened float prints it (six significant digits,
    // 1e+06 for a million): the value is the same, so are its six digits.
    void Add(float value)
    {
        m_pAt = std::to_chars(m_pAt, m_buffer + sizeof m_buffer - 1, value,
                              std::chars_format::general, 6)
                    .ptr;
        *m_pAt++ = '\n';
    }
    void Coordinates(const XJVector& p)
    {
        Add("10");
        Add(p.x);
        Add("20");
        Add(p.y);
        Add("30");
        Add(p.z);
    }
    void AppendTo(std::string& out)
    {
        out.append(m_buffer, m_pAt);
        m_pAt = m_buffer;
    }

  private:
    char m_buffer[512];
    char* m_pAt = m_buffer;
};

void Vertex(Lines& lines, const XJVector& p)
{
    lines.Add("VERTEX");
    lines.Add("8");
    lines.Add("0");
    lines.Coordinates(p);
    lines.Add("0");
}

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
    // Built whole before anything is written; written beside the file and
    // put in place only when complete.
    XJString texts[3];
    for (int i = 0; i < 3; ++i)
        if (!builders[i](owner, &texts[i]))
            return false;
    return NGWriteTextOutput(path,
                             [&texts](XJASCIIFile& file)
                             {
                                 bool ok = true;
                                 for (int i = 0; i < 3 && ok; ++i)
                                     ok = texts[i].IsEmpty() ||
                                          file.Write(~texts[i], 1,
                                                     static_cast<size_t>(texts[i].GetLength())) ==
                                              static_cast<size_t>(texts[i].GetLength());
                                 return ok;
                             });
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
    *target = "999\n"
              "Exported by Corvex Pelta (https://www.brannic.com)\n"
              "0\n"
              "SECTION\n"
              "2\n"
              "ENTITIES\n"
              "0\n";
    return true;
}

bool NGExportDXF::BuildEntities(XJString* target) const
{
    using namespace ng_export_dxf;
    if (!target)
        return false;
    *target = "";
    const int n = m_points.GetNumItems();
    if (n == 0 || (m_iMode != 0 && m_iMode != 1))
        return false;
    std::string out;
    out.reserve(static_cast<size_t>(n) * 64 + 128);
    Lines lines;
    if (m_iMode == 0)
    {
        for (int i = 0; i < n; ++i)
        {
            lines.Add("POINT");
            // Every point carries the same handle, as the readers we write
            // for have always been given.
            lines.Add("5");
            lines.Add("185");
            lines.Add("8");
            lines.Add("0");
            lines.Coordinates(m_points[i]);
            lines.Add("0");
            lines.AppendTo(out);
        }
    }
    else
    {
        out += "POLYLINE\n8\n0\n66\n1\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n0\n";
        for (int i = 0; i < n; ++i)
        {
            Vertex(lines, m_points[i]);
            lines.AppendTo(out);
        }
        // The first point again closes the outline.
        Vertex(lines, m_points[0]);
        lines.Add("SEQEND");
        lines.Add("0");
        lines.AppendTo(out);
    }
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
