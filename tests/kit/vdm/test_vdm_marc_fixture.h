// Test-side writer of MARC post files in their three physical forms:
// 1 formatted text, 2 a plain word stream, 3 framed binary records, the
// binary forms in either byte order. The same calls give the same logical
// content in every form, so one model checks all of them.
#ifndef TEST_VDM_MARC_FIXTURE_H
#define TEST_VDM_MARC_FIXTURE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace marcfixture
{
struct Writer
{
    int form = 1;
    bool swap = false;
    bool dExponent = false; // formatted floats as 1.5000D+02
    int perLine = 6;        // formatted numbers per line
    std::string out;

    Writer(int f = 1, bool s = false) : form(f), swap(s) {}

    void word(std::string& to, uint32_t w, bool number) const
    {
        if (number && swap)
            w = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
        char b[4];
        std::memcpy(b, &w, 4);
        to.append(b, 4);
    }
    void charWord(std::string& to, char c) const
    {
        char b[4] = {c, 0, 0, 0};
        to.append(b, 4);
    }
    void record(const std::string& body)
    {
        if (form == 3)
            word(out, (uint32_t)body.size(), true);
        out += body;
        if (form == 3)
            word(out, (uint32_t)body.size(), true);
    }
    static std::string pad(std::string s, size_t n)
    {
        s.resize(n, ' ');
        return s;
    }

    void header(int id, const std::string& title)
    {
        char idt[16];
        std::snprintf(idt, sizeof idt, "%5d", id);
        std::string h = "=beg=" + std::string(idt) + "  " + title + ")";
        if (form == 1)
        {
            out += h + "\n";
            return;
        }
        h = pad(h, 70);
        std::string body;
        for (char c : h)
            charWord(body, c);
        record(body);
    }
    void ints(const std::vector<int>& v)
    {
        if (form == 1)
        {
            for (size_t k = 0; k < v.size(); k++)
            {
                char f[32];
                std::snprintf(f, sizeof f, "%13d", v[k]);
                out += f;
                if ((k + 1) % perLine == 0 || k + 1 == v.size())
                    out += "\n";
            }
            return;
        }
        std::string body;
        for (int x : v)
            word(body, (uint32_t)x, true);
        record(body);
    }
    void floats(const std::vector<float>& v)
    {
        if (form == 1)
        {
            for (size_t k = 0; k < v.size(); k++)
            {
                char f[32];
                std::snprintf(f, sizeof f, "%13.6E", (double)v[k]);
                if (dExponent)
                    for (char* c = f; *c; c++)
                        if (*c == 'E')
                            *c = 'D';
                out += f;
                if ((k + 1) % perLine == 0 || k + 1 == v.size())
                    out += "\n";
            }
            return;
        }
        std::string body;
        for (float x : v)
        {
            uint32_t w;
            std::memcpy(&w, &x, 4);
            word(body, w, true);
        }
        record(body);
    }
    void text(const std::string& s, size_t width)
    {
        std::string t = pad(s, width);
        if (form == 1)
        {
            out += t + "\n";
            return;
        }
        std::string body;
        for (char c : t)
            charWord(body, c);
        record(body);
    }
    // integers and a name on one line (one record), as post-code lists hold
    void intText(const std::vector<int>& v, const std::string& s, size_t width)
    {
        std::string t = pad(s, width);
        if (form == 1)
        {
            for (int x : v)
            {
                char f[32];
                std::snprintf(f, sizeof f, "%13d", x);
                out += f;
            }
            // trailing blanks of the name are dropped as editors do
            size_t end = t.find_last_not_of(' ');
            out += (end == std::string::npos ? std::string() : t.substr(0, end + 1)) + "\n";
            return;
        }
        std::string body;
        for (int x : v)
            word(body, (uint32_t)x, true);
        for (char c : t)
            charWord(body, c);
        record(body);
    }

    bool save(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        return std::fclose(f) == 0 && ok;
    }
};

inline std::string tempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    char pid[32];
    std::snprintf(pid, sizeof pid, "%ld", (long)getpid());
    return base + "/marc_" + pid + "_" + name;
}

// A small job: two 4-node quadrilaterals (type 3, four Gauss points) on
// six nodes, post codes 11 and 17, one increment with element results,
// nodal displacements in two halves (codes 1 and 2) and a fluid velocity
// (code 7) written with six values per node although it has three.
struct Model
{
    int revision = 9;
    int analysis = 101;
    int deletedAt = 0; // position (from 1) of a deleted element, 0 none
    int ninth = 3;     // coordinate values per node
    int slots = 4;
    std::vector<int> codes = {11, 17}; // element post codes as written
    bool remesh = false;  // a second increment that starts a new mesh
    std::vector<int> nodeIds = {1, 2, 3, 4, 5, 6};
    int domains = 0;      // written into a 50500 block when above 0
    bool unknownBlock = false; // a block 55555 before the elements
    bool withMesh = true; // false: no element or node blocks
    int tempKind = 0;     // above 0: a temperature (code 14) of that complex kind
    int kindCode = 0;     // seventh integer of the increment header
    bool contact = false; // three bodies: deformable, segments, facets
    int increments = 1;
    int points = 4; // integration points per element in the header
    // above 0: one element of this MARC type on the nodes 1..n in place of
    // the two quadrilaterals, node id k at soloXyz[k - 1]
    int soloType = 0;
    std::vector<std::vector<float>> soloXyz;
    int numElems() const { return soloType ? 1 : (deletedAt ? 3 : 2); }
};

inline float nodeValue(int node, int j)
{
    return (float)(node * 10 + j);
}

inline float pointValue(int elem, int point, int code)
{
    return (float)(elem * 100 + point * 10 + code % 1000) + (float)(code / 1000) * 0.25f;
}

inline void writeMesh(Writer& w, const Model& m, int inc)
{
    const float xy[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    const std::vector<int>& codes = m.codes;
    int nelem = m.numElems();
    w.header(50200, "Header");
    std::vector<int> h(30, 0);
    h[0] = (int)codes.size();
    h[1] = (int)m.nodeIds.size();
    h[2] = nelem;
    h[4] = m.points;
    h[8] = m.ninth;
    h[9] = m.slots;
    h[13] = m.revision;
    h[17] = m.contact ? 3 : 0;
    w.ints(h);
    if (m.domains > 0)
    {
        w.header(50500, "Domains");
        w.ints({m.domains, 0});
    }
    w.header(50600, "Post codes");
    for (int c : codes)
        w.intText({c}, c % 1000 == 11 ? "Stress xx" : "Von Mises", 24);
    if (m.unknownBlock)
    {
        w.header(55555, "Something new");
        w.ints({7, 7, 7});
    }
    if (!m.withMesh)
        return;
    if (m.revision == 13)
    {
        // one layout: four points, the post codes in reverse order
        w.header(53800, "Layouts");
        w.ints({1});
        w.ints({3, 0, 4, 0, 0, 0, 0, 0, (int)codes.size(), 0});
        std::vector<int> list;
        for (size_t k = codes.size(); k > 0; k--)
            list.push_back((int)k);
        w.ints(list);
    }
    w.header(50700, "Elements");
    int pos = 0;
    if (m.soloType)
    {
        std::vector<int> rec = {10, m.soloType, (int)m.soloXyz.size()};
        for (size_t k = 1; k <= m.soloXyz.size(); k++)
            rec.push_back((int)k);
        rec.resize(3 + (size_t)m.slots, 0);
        w.ints(rec);
    }
    for (int e = 1; e <= 2 && !m.soloType; e++)
    {
        if (m.deletedAt && ++pos == m.deletedAt)
        {
            std::vector<int> rec = {99, 0, 0};
            rec.resize(3 + (size_t)m.slots, 0);
            w.ints(rec);
        }
        ++pos;
        std::vector<int> rec = {e * 10, 3, 4};
        std::vector<int> n = e == 1 ? std::vector<int>{1, 2, 5, 4} : std::vector<int>{2, 3, 6, 5};
        rec.insert(rec.end(), n.begin(), n.end());
        rec.resize(3 + (size_t)m.slots, 0);
        w.ints(rec);
    }
    w.header(50800, "Nodes");
    for (size_t k = 0; k < m.nodeIds.size(); k++)
    {
        int id = m.nodeIds[k];
        w.ints({id});
        std::vector<float> c((size_t)m.ninth, 0.0f);
        int at = m.ninth == 11 || m.ninth == 14 ? 2 : 0;
        int step = at ? 3 : 1;
        if (m.soloType)
        {
            for (int d = 0; d < 3 && d < m.ninth; d++)
                c[(size_t)d] = m.soloXyz[(size_t)id - 1][(size_t)d];
            w.floats(c);
            continue;
        }
        c[(size_t)at] = xy[id - 1][0] + (float)inc;
        c[(size_t)(at + step)] = xy[id - 1][1];
        w.floats(c);
    }
    if (m.contact)
    {
        w.header(51400, "Contact bodies");
        w.ints({1, 0, 0, 0});
        w.text("Sheet", 24);
        w.floats({0, 0, 0, 0, 0, 0});
        w.ints({2});
        w.ints({10, 20});
        // segments: two patches, the second patch's points numbered on
        w.ints({2, 1, 2, 0});
        w.text("Die", 24);
        w.floats({0, 0, 0, 0, 0, 0});
        for (int patch = 0; patch < 2; patch++)
        {
            w.ints({1, 2});
            w.ints({1, 0, 7, 8});
            w.ints({7});
            w.floats({(float)patch, 5.0f});
            w.ints({8});
            w.floats({(float)patch + 1, 5.0f});
        }
        w.ints({3, 2, 1, 0});
        w.text("Punch", 24);
        w.floats({0, 0, 0, 0, 0, 0});
        w.ints({1, 4});
        w.ints({1, 0, 1, 2, 3, 4});
        for (int k = 1; k <= 4; k++)
        {
            w.ints({k});
            w.floats({(float)(k % 2), (float)(k / 3), 9.0f});
        }
    }
}

inline void writeIncrement(Writer& w, const Model& m, int inc, bool newMesh)
{
    const std::vector<int>& codes = m.codes;
    w.header(51600, "Increment title");
    w.text("Step " + std::to_string(inc), 70);
    w.header(51701, "Increment");
    w.ints({newMesh ? 1 : 0, inc - 1, 0, m.analysis, 1, 0, m.kindCode, 0, 0, 0, 0, 0});
    if (newMesh)
    {
        writeMesh(w, m, inc);
    }
    w.header(51800, "Values");
    w.floats({0.5f * (float)inc, 2.0f, 3.0f, 0, 0, 0});
    w.header(m.revision == 13 ? 52301 : 52300, "Element results");
    int nelem = m.numElems();
    int elem = 0;
    for (int pos = 1; pos <= nelem; pos++)
    {
        bool deleted = m.deletedAt == pos;
        if (!deleted)
            elem++;
        for (int pt = 0; pt < m.points; pt++)
        {
            std::vector<float> v;
            for (int c : codes)
            {
                float x = deleted ? -1.0f : pointValue(elem, pt, c) + (float)inc * 1000;
                if (c >= 691 && c <= 696)
                {
                    // direction vectors (1,0,0) and (0,1,0); element 2 has none
                    x = elem == 1 && (c == 691 || c == 695) ? 1.0f : 0.0f;
                }
                v.push_back(x);
            }
            if (m.revision == 13)
                std::reverse(v.begin(), v.end());
            w.floats(v);
        }
    }
    if (m.contact)
    {
        w.header(52200, "Body data");
        for (int b = 1; b <= 3; b++)
        {
            std::vector<float> v(36, 0.0f);
            v[0] = (float)inc;
            v[1] = (float)b;
            v[12] = 100.0f * b;
            v[18] = v[23] = v[28] = 1.0f; // identity rotation
            v[21] = 0.5f * inc;
            w.floats(v);
        }
    }
    w.header(52400, "Nodal results");
    w.ints({m.tempKind ? 4 : 3, 0});
    const int qcodes[3] = {1, 2, 7};
    const int nvals[3] = {3, 3, 6};
    if (m.tempKind)
    {
        // a complex temperature: the first set, then the second
        w.text("Temperature", 48);
        w.ints({14, 0, 0, 1, 0, m.tempKind, -1, 0, 0, 0, 0, 0});
        for (int part = 0; part < 2; part++)
            for (int id : m.nodeIds)
                w.floats({part ? -nodeValue(id, 0) : nodeValue(id, 0)});
    }
    for (int q = 0; q < 3; q++)
    {
        w.text(qcodes[q] == 7 ? "Fluid velocity" : "Displacement", 48);
        w.ints({qcodes[q], 0, 0, nvals[q], 0, 0, -1, 0, 0, 0, 0, 0});
        for (int id : m.nodeIds)
        {
            std::vector<float> v;
            for (int j = 0; j < nvals[q]; j++)
                v.push_back(nodeValue(id, j) + (float)q * 0.25f + (float)inc * 1000);
            w.floats(v);
        }
    }
}

inline void writeModel(Writer& w, const Model& m)
{
    w.header(50100, "");
    w.text("Plate job", 70);
    writeMesh(w, m, 0);
    for (int inc = 1; inc <= m.increments; inc++)
        writeIncrement(w, m, inc, false);
    if (m.remesh)
    {
        writeIncrement(w, m, 2, true);
        writeIncrement(w, m, 3, true);
    }
}
} // namespace marcfixture

#endif
