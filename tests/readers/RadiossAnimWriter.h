// Test-side writer of Radioss animation files: the layout the reader
// expects, written from plain arrays, in either magic and byte order, so
// that tests, the fuzz corpus and the benchmark make their own families.
// No public writer of the format exists here to make real files with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace radioss_anim_writer
{

// Turns an AnimSpec into the bytes of one animation file. Build walks the blocks in file order,
// 2D, then optional 3D and 1D, then the closing counts, and sends numbers and text through one
// Bytes object that holds the output. The helpers Titles, Names and Values write the repeated runs
// at fixed widths. The file has no separators, so a reader finds each array from the counts and
// flags written before it; a change to one must be matched in the other.
struct Named
{
    std::string name;
    std::vector<float> values;
};

// Counts are not stored but taken from the array lengths. Result arrays may be left short, since
// they are filled up with zeros on writing.
struct AnimSpec
{
    int magic = 21547;
    bool swap = false; // write every number byte-reversed
    float time = 0.0f;
    std::string timeText = "TIME=";
    bool masses = false;    // flag 0
    bool numbering = false; // flag 1
    bool has3D = false;     // flag 2
    bool has1D = false;     // flag 3
    bool partInts = false;  // flag 4
    // 2D block
    int skews = 0; // K, written only with magic 21548
    std::vector<float> xyz;
    std::vector<int> facets; // four node indices each
    std::vector<int> parts;  // running totals
    std::vector<std::string> partTitles;
    std::vector<Named> nodal, element, vectors, tensors;
    std::vector<float> elementMasses, nodeMasses;
    std::vector<int> nodeIds, facetIds;
    // 3D block
    std::vector<int> solids; // eight each
    std::vector<int> parts3;
    std::vector<std::string> partTitles3;
    std::vector<Named> element3, tensors3;
    std::vector<float> masses3;
    std::vector<int> ids3;
    // 1D block
    std::vector<int> beams; // two each
    std::vector<int> parts1;
    std::vector<std::string> partTitles1;
    std::vector<Named> element1, torsors;
    std::vector<float> masses1;
    std::vector<int> ids1;
};

class Bytes
{
  public:
    explicit Bytes(bool swap) : m_swap(swap) {}
    void Int(int32_t v) { Word(&v); }
    void Float(float v) { Word(&v); }
    // Writes exactly n numbers: a short array is filled with zeros and a long one is cut, so the
    // output keeps the length its count announces.
    void Ints(const std::vector<int>& v, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Int(i < v.size() ? v[i] : 0);
    }
    void Floats(const std::vector<float>& v, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Float(i < v.size() ? v[i] : 0.0f);
    }
    // Writes exactly width bytes, cut or filled with zero bytes. Text is not affected by the byte
    // swap.
    void Text(const std::string& s, size_t width)
    {
        std::string field = s.substr(0, width);
        field.resize(width, '\0');
        data += field;
    }
    void Zeros(size_t n) { data.append(n, '\0'); }
    std::string data;

  private:
    // Integers and floats both pass through here as four raw bytes, so the swap applies to them
    // alike. Without it they keep the host's byte order.
    void Word(const void* p)
    {
        char b[4];
        std::memcpy(b, p, 4);
        if (m_swap)
        {
            std::swap(b[0], b[3]);
            std::swap(b[1], b[2]);
        }
        data.append(b, 4);
    }
    bool m_swap;
};

inline void Titles(Bytes& out, const std::vector<std::string>& titles, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out.Text(i < titles.size() ? titles[i] : "", 50);
}

inline void Names(Bytes& out, const std::vector<Named>& list)
{
    for (const Named& item : list)
        out.Text(item.name, 81);
}

inline void Values(Bytes& out, const std::vector<Named>& list, size_t each)
{
    for (const Named& item : list)
        out.Floats(item.values, each);
}

inline std::string Build(const AnimSpec& s)
{
    Bytes out(s.swap);
    const bool b = s.magic == 21548;
    // Whole division, so an incomplete last node or facet is left out of the count and of the
    // data.
    const size_t n = s.xyz.size() / 3, f = s.facets.size() / 4, p = s.parts.size();
    out.Int(s.magic);
    out.Float(s.time);
    out.Text(s.timeText, 81);
    out.Text("second", 81);
    out.Text("third", 81);
    // Each of the first five flags must match the tests further down, because it announces whether
    // that section is present.
    const int flags[10] = {s.masses, s.numbering, s.has3D, s.has1D, s.partInts, 0, 0, 0, 0, 0};
    for (int flag : flags)
        out.Int(flag);
    out.Int(int(n));
    out.Int(int(f));
    out.Int(int(p));
    out.Int(int(s.nodal.size()));
    out.Int(int(s.element.size()));
    out.Int(int(s.vectors.size()));
    out.Int(int(s.tensors.size()));
    if (b)
    {
        out.Int(s.skews);
        out.Zeros(12 * size_t(s.skews));
    }
    out.Floats(s.xyz, 3 * n);
    out.Ints(s.facets, 4 * f);
    // One byte of value 1 per facet, not a four-byte word, so this run needs no swapping.
    out.data.append(f, '\1');
    out.Ints(s.parts, p);
    Titles(out, s.partTitles, p);
    out.Zeros(6 * n);
    // Nodal and element names come together before the values of either. Vectors and tensors
    // differ: each has its names directly followed by its values.
    Names(out, s.nodal);
    Names(out, s.element);
    Values(out, s.nodal, n);
    Values(out, s.element, f);
    Names(out, s.vectors);
    Values(out, s.vectors, 3 * n);
    Names(out, s.tensors);
    Values(out, s.tensors, 3 * f);
    if (s.masses)
    {
        out.Floats(s.elementMasses, f);
        out.Floats(s.nodeMasses, n);
    }
    if (s.numbering)
    {
        out.Ints(s.nodeIds, n);
        out.Ints(s.facetIds, f);
    }
    if (s.partInts)
        out.Zeros(12 * p);
    if (s.has3D)
    {
        const size_t e = s.solids.size() / 8, p3 = s.parts3.size();
        out.Int(int(e));
        out.Int(int(p3));
        out.Int(int(s.element3.size()));
        out.Int(int(s.tensors3.size()));
        out.Ints(s.solids, 8 * e);
        out.data.append(e, '\1');
        out.Ints(s.parts3, p3);
        Titles(out, s.partTitles3, p3);
        Names(out, s.element3);
        Values(out, s.element3, e);
        Names(out, s.tensors3);
        // A solid tensor takes six values per element, where the 2D block has three per facet.
        Values(out, s.tensors3, 6 * e);
        if (s.masses)
            out.Floats(s.masses3, e);
        if (s.numbering)
            out.Ints(s.ids3, e);
        if (s.partInts)
            out.Zeros(12 * p3);
    }
    if (s.has1D)
    {
        const size_t e = s.beams.size() / 2, p1 = s.parts1.size();
        out.Int(int(e));
        out.Int(int(p1));
        out.Int(int(s.element1.size()));
        out.Int(int(s.torsors.size()));
        // Magic 21548 adds this count to the header here and, after the torsor values, four bytes
        // per beam.
        if (b)
            out.Int(0);
        out.Ints(s.beams, 2 * e);
        out.data.append(e, '\1');
        out.Ints(s.parts1, p1);
        Titles(out, s.partTitles1, p1);
        Names(out, s.element1);
        Values(out, s.element1, e);
        Names(out, s.torsors);
        Values(out, s.torsors, 9 * e);
        if (b)
            out.Zeros(4 * e);
        if (s.masses)
            out.Floats(s.masses1, e);
        if (s.numbering)
            out.Ints(s.ids1, e);
        if (s.partInts)
            out.Zeros(12 * p1);
    }
    // Hierarchy: no subsets, no materials, no properties.
    out.Int(0);
    out.Int(0);
    out.Int(0);
    return out.data;
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A small model with every block: two quads and a triangle over six nodes
// (2D), one brick over eight further nodes (3D) and two beams (1D).
inline AnimSpec SmallModel(int magic, bool swap)
{
    AnimSpec s;
    s.magic = magic;
    s.swap = swap;
    s.time = 0.5f;
    // The fourteen nodes form one list shared by the three blocks: 0 to 5 carry the facets and 6
    // to 13 the brick, while the beams join the two groups.
    for (int i = 0; i < 14; ++i)
    {
        s.xyz.push_back(float(i));
        s.xyz.push_back(float(i % 3));
        s.xyz.push_back(0.25f * float(i));
    }
    // Facets have four places, so the triangle repeats its last node: 0, 1, 2, 2.
    s.facets = {0, 1, 4, 3, 1, 2, 5, 4, 0, 1, 2, 2};
    // Running totals: the first part ends after facet 2 and the second after facet 3, so they hold
    // two facets and one.
    s.parts = {2, 3};
    s.partTitles = {"shell one", "shell two"};
    s.solids = {6, 7, 8, 9, 10, 11, 12, 13};
    s.parts3 = {1};
    s.partTitles3 = {"brick"};
    s.beams = {0, 6, 2, 8};
    s.parts1 = {2};
    s.partTitles1 = {"beam"};
    s.has3D = true;
    s.has1D = true;
    s.masses = true;
    s.elementMasses = {1.0f, 2.0f, 3.0f};
    s.masses3 = {4.0f};
    s.masses1 = {5.0f, 6.0f};
    for (int i = 0; i < 14; ++i)
        s.nodeMasses.push_back(0.5f * float(i));
    return s;
}

} // namespace radioss_anim_writer
