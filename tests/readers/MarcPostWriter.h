// Test-side writer of MARC post files: one model, written from plain arrays
// in any of the forms the reader takes (unformatted with or without record
// length words, in either byte order, or formatted; block-marked or plain),
// so that tests, the fuzz corpus and the benchmark make their own files.
// No public post file or writer of the format is available here.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace marc_post_writer
{

// Turns a Model and a Form into the bytes of one post file, built up in a string that WriteFile
// puts on disk. Build writes the model blocks first and then, for each increment, a marker, the
// header and step records and the results. The records pass through one Emitter, which holds the
// growing output and hides the differences in number form, byte order and length words. In the
// plain layout no markers separate the blocks, so the order of the calls and the counts written
// beforehand must agree with the records that follow.
struct Node
{
    int id;
    float x, y, z;
};

// Serves both the model's mesh and the dies. In a block-marked die of kind 0 just the id is
// written, so type and nodes may be left unset there.
struct Element
{
    int id;
    int type;
    std::vector<int> nodes;
};

struct ElementVar
{
    int code;
    std::string label;
};

struct Set
{
    std::string name;
    int type; // 0 element set
    std::vector<int> items;
};

struct Die
{
    int kind = 2; // 0 contact body, 1 lines, 2 patches, 3/4 analytical
    std::string name = "die";
    float reference[3] = {0, 0, 0};
    float axis[3] = {0, 0, 1};
    std::vector<Element> elements; // kind 1/2; kind 0: ids only
    std::vector<Node> nodes;
    float position[3] = {0, 0, 0}; // block 22 of every increment
    float angle = 0.0f;
    // The group word. Block-marked kinds 1 and 2: the elements and nodes
    // in this many groups (0: none written); the plain layout writes one
    // group whatever the word says.
    int groups = 1;
};

// The block-marked layout writes each entry with its own header. The plain layout finds entries by
// code and uses neither the name, hasValues nor valueKind.
struct NodalVar
{
    int code;
    int components;
    std::vector<float> values; // node by node, components together
    // When false, the block-marked header gets 0 instead of -1 in its seventh word and no value
    // record follows.
    bool hasValues = true;
    // With 4 or 5 the block-marked layout writes the value record twice.
    int valueKind = 0;
    std::string name = "nodal";
};

struct Increment
{
    int number = 1;
    float step = 0.0f;
    int stepKind = 0; // header word 41 (block-marked files only)
    // Repeats the model blocks, without the title, between the step block and block 20 of this
    // increment.
    bool newModel = false;
    // Takes effect if the model also has element variables and elements; otherwise no element
    // results are written.
    bool elementResults = true;
    int analysisTypeOverride = -1; // word 36 mod 100; -1: the model's
    std::vector<NodalVar> nodal;
    std::vector<float> elementValues; // element, point, variable
};

struct Model
{
    std::string title = "marc test model";
    int revision = 11;
    int stepValueCount = 24; // block 18 from revision 10 on (at least 2)
    bool revision12Data = false; // contact data in blocks 30 to 36
    int analysisType = 1;
    int coords = 3;
    // Width of the node list in each element record. No element may hold more nodes than this,
    // because the record is padded to exactly this width while its count word gives the real
    // length.
    int maxNodesPerElement = 8;
    int intPoints = 1;
    int topology = 1;
    int complexSpace = 0;
    int domains = 0;
    int domainId = 0;
    std::vector<Node> nodes;
    std::vector<Element> elements;
    std::vector<ElementVar> elementVars;
    std::vector<Set> sets;
    std::vector<Die> dies;
    std::vector<Increment> increments;
};

// The formatted flag wins over markers and swap: each record method tests it first and then writes
// text lines, where length words and byte order have no place.
struct Form
{
    bool formatted = false;
    bool markers = true;   // record length words (unformatted)
    bool swap = false;     // other byte order (unformatted)
    bool blockMarked = true;
};

// Codes written per node record in the plain layout, by analysis type; the
// subset of types the tests use. Vectors take the coordinate count.
inline std::vector<int> PlainLayout(int type)
{
    switch (type)
    {
    case 1: return {1, 2};
    case 2: return {1, 2, 3};
    case 7: return {15};
    case 11: return {1};
    case 12: return {1, 3};
    // An unlisted type gives an empty list, so the plain layout then writes one empty record per
    // node.
    default: return {};
    }
}

// Codes listed here take one value per coordinate in a plain node record; other codes take a
// single value.
inline bool PlainVector(int code) { return code == 1 || code == 2 || code == 3 || code == 4 || code == 5 || code == 27 || code == 28 || code == 29; }

// Appends records to one string. Callers hand over a whole record at a time, and the Form given at
// construction decides how it is encoded, so the code that lays out blocks stays the same for text
// and binary.
class Emitter
{
  public:
    explicit Emitter(const Form& form) : f(form) {}

    void Word(uint32_t w)
    {
        // Reverses the four bytes, so 0x01020304 becomes 0x04030201. Without swap the word keeps
        // the byte order of the host.
        if (f.swap)
            w = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
        char b[4];
        std::memcpy(b, &w, 4);
        out.append(b, 4);
    }
    // Unformatted Fortran records carry their length in bytes before and after the data. Each
    // record method therefore calls this twice with the same size; without markers both calls
    // write nothing.
    void Marker(size_t bytes)
    {
        if (f.markers)
            Word(static_cast<uint32_t>(bytes));
    }
    // Copies the bits rather than converting the value, so floats can go through Word and get the
    // same byte swap as integers.
    static uint32_t FloatBits(float v)
    {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return w;
    }
    void Line(const std::string& text) { out += text + "\n"; }
    // Breaks a record into lines of six: eight items give a line of six and a line of two.
    void Numbers(const std::vector<std::string>& items)
    {
        for (size_t i = 0; i < items.size(); i += 6)
        {
            std::string line;
            for (size_t j = i; j < items.size() && j < i + 6; ++j)
                line += (j > i ? " " : "") + items[j];
            Line(line);
        }
        // An empty record still takes up a line, so a reader going line by line stays in step.
        if (items.empty())
            Line("");
    }
    static std::string I(int v) { return std::to_string(v); }
    static std::string F(float v)
    {
        // Nine significant digits are enough for a 32-bit float to read back as the same value.
        char b[32];
        std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
        return b;
    }

    // One record of ints; formatted: six to a line.
    void Ints(const std::vector<int>& v)
    {
        if (f.formatted)
        {
            std::vector<std::string> s;
            for (int x : v)
                s.push_back(I(x));
            Numbers(s);
            return;
        }
        Marker(v.size() * 4);
        for (int x : v)
            Word(static_cast<uint32_t>(x));
        Marker(v.size() * 4);
    }
    void Floats(const std::vector<float>& v)
    {
        if (f.formatted)
        {
            std::vector<std::string> s;
            for (float x : v)
                s.push_back(F(x));
            Numbers(s);
            return;
        }
        Marker(v.size() * 4);
        for (float x : v)
            Word(FloatBits(x));
        Marker(v.size() * 4);
    }
    // An id and floats in one record (nodes).
    void IdFloats(int id, const std::vector<float>& v)
    {
        if (f.formatted)
        {
            std::vector<std::string> s{I(id)};
            for (float x : v)
                s.push_back(F(x));
            Numbers(s);
            return;
        }
        // The id is an integer and the rest are floats, yet they share one record: with three
        // coordinates the length is (3 + 1) * 4 = 16 bytes.
        Marker((v.size() + 1) * 4);
        Word(static_cast<uint32_t>(id));
        for (float x : v)
            Word(FloatBits(x));
        Marker((v.size() + 1) * 4);
    }
    // Each character fills a four-byte word, followed by three spaces. The bytes go straight to
    // the output and not through Word, so swapping leaves text readable. Short text is padded with
    // spaces to n characters and longer text is cut.
    void RawChars(const std::string& text, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const char c = i < text.size() ? text[i] : ' ';
            out += c;
            out += "   ";
        }
    }
    // A text field of n characters: a record, or a line.
    void Chars(const std::string& text, size_t n)
    {
        if (f.formatted)
        {
            // The line is cut at n characters but not padded, unlike the binary record, which has
            // a fixed size of 4 * n bytes.
            Line(text.substr(0, n));
            return;
        }
        Marker(n * 4);
        RawChars(text, n);
        Marker(n * 4);
    }
    void IntAndChars(int code, const std::string& text, size_t n)
    {
        if (f.formatted)
        {
            Line(I(code) + " " + text);
            return;
        }
        // The code takes one word and each character another, so a 24-character label makes a
        // record of (24 + 1) * 4 = 100 bytes.
        Marker((n + 1) * 4);
        Word(static_cast<uint32_t>(code));
        RawChars(text, n);
        Marker((n + 1) * 4);
    }
    // A begin marker holds the block's five-digit id, as a real file does:
    // 5, the block in two digits, and the variant of its layout (our own
    // parser looks at the first eight characters only, other readers at
    // the whole id).
    void Begin(int block, int variant = 0)
    {
        if (!f.blockMarked)
            return;
        char t[32];
        // Block 7 gives "=beg=50700  (block)", and block 13 with variant 1 starts "=beg=51301".
        // Chars pads the text to 70 characters in the binary forms.
        std::snprintf(t, sizeof t, "=beg=5%02d%02d  (%s)", block, variant, block == 1 ? "title" : "block");
        Chars(t, 70);
    }
    // Must be paired with Begin. Both write nothing in the plain layout, so callers need no test
    // of their own.
    void End()
    {
        if (f.blockMarked)
            Chars("=end=", 5);
    }
    void IncrementMarker()
    {
        if (f.formatted)
        {
            Line("****");
            return;
        }
        // The four stars fill one word together, not one word each as in RawChars, so the record
        // is 4 bytes long. The plain layout has this marker too.
        Marker(4);
        out += "****";
        Marker(4);
    }

    Form f;
    std::string out;
};

// Contact data of a revision 12 file (blocks 30 to 36), two entries each,
// every record as the layout has it; the values mean nothing to the reader.
inline void WriteRevision12Block(Emitter& e, int block, bool blockMarked)
{
    const int c = 2;
    // Writes one record of n integers, each 7. The record lengths are what counts here, and they
    // belong to the numbers in the header records, so the two have to be changed together.
    auto words = [&e](int n) { e.Ints(std::vector<int>(static_cast<size_t>(n), 7)); };
    e.Ints({c});
    switch (block)
    {
    case 30:
        for (int i = 0; i < c; ++i)
            words(4);
        break;
    case 31: // f = 4, n = 2, h = 1
        e.Ints({0, 4, 2, 1, 0, 0});
        words(6);
        words(9);
        for (int i = 0; i < 2; ++i)
            words(3);
        break;
    case 32: // f = 9, a = 1, b = 1, d = 2, e = 1, g = 3
        e.Ints({0, 9, 1, 1, 2, 1, 3});
        words(6);
        words(15);
        for (int i = 0; i < 2; ++i)
            words(3);
        words(3);
        break;
    case 33:
        words(2 * c);
        break;
    case 34:
    case 35:
        for (int i = 0; i < c; ++i)
        {
            e.Ints({0, 3});
            words(3);
            words(3);
        }
        break;
    case 36:
        for (int i = 0; i < c; ++i)
        {
            // The last entry of a block-marked file runs to the end marker.
            const int k = blockMarked && i == c - 1 ? -1 : 1;
            words(32);
            // The fifth word is k and selects the tail of the entry: 1 is followed by records of 2
            // and 80 words, -1 by records of 5 and 11. In a block-marked file the first entry has
            // 1 and the second -1; in a plain file both have 1.
            e.Ints({0, 0, 0, 2, k, 0, 0, 2, 1});
            words(2);
            words(2);
            words(2);
            words(2);
            words(1);
            if (k == -1)
            {
                words(5);
                words(11);
            }
            else
            {
                words(2);
                words(80);
            }
        }
        break;
    default:
        break;
    }
}

// Build calls this once with the title at the start of the file, and again without it for each
// increment that brings a new model. The block order is fixed, and several blocks drop out by
// revision or when the model has nothing for them.
inline void WriteModelBlocks(Emitter& e, const Model& m, bool withTitle)
{
    const Form& f = e.f;
    const int nev = static_cast<int>(m.elementVars.size());
    if (withTitle)
    {
        e.Begin(1);
        e.Chars(m.title, 70);
        e.End();
    }
    // These totals take in sets of type 0 alone, while the control record counts sets of any type.
    // Two element sets of one item each give 2 and 2.
    int elementSets = 0, elementItems = 0;
    for (const Set& s : m.sets)
        if (s.type == 0)
            ++elementSets, elementItems += static_cast<int>(s.items.size());
    const std::vector<int> control = {nev,
                                      static_cast<int>(m.nodes.size()),
                                      static_cast<int>(m.elements.size()),
                                      3,
                                      m.intPoints,
                                      0,
                                      m.topology,
                                      0,
                                      m.coords,
                                      m.maxNodesPerElement,
                                      m.analysisType,
                                      m.complexSpace,
                                      0,
                                      m.revision,
                                      3,
                                      static_cast<int>(m.sets.size()),
                                      0,
                                      static_cast<int>(m.dies.size())};
    const std::vector<int> setCounts = {elementSets, 0, 0, 0, 0, 0, elementItems, 0, 0, 0, 0, 0};
    e.Begin(2);
    e.Ints(control);
    // The set counts belong inside block 2, before its end marker. In either layout they are the
    // record right after the control words.
    if (f.blockMarked)
        e.Ints(setCounts);
    e.End();
    if (!f.blockMarked)
        e.Ints(setCounts);
    if (m.revision >= 7)
    {
        e.Begin(4);
        e.Ints({0});
        e.End();
        e.Begin(5);
        e.Ints({m.domains, m.domainId});
        e.End();
    }
    if (nev > 0)
    {
        e.Begin(6);
        for (const ElementVar& v : m.elementVars)
            e.IntAndChars(v.code, v.label, 24);
        e.End();
    }
    if (!m.elements.empty())
    {
        e.Begin(7);
        for (const Element& el : m.elements)
        {
            std::vector<int> r = {el.id, el.type, static_cast<int>(el.nodes.size())};
            // Pads with node number 0 to a fixed width: an element of four nodes in a model with a
            // maximum of eight gets four zeros, and the record has 3 + 8 = 11 words.
            for (int i = 0; i < m.maxNodesPerElement; ++i)
                r.push_back(i < static_cast<int>(el.nodes.size()) ? el.nodes[static_cast<size_t>(i)] : 0);
            e.Ints(r);
        }
        e.End();
    }
    if (!m.nodes.empty())
    {
        e.Begin(8);
        for (const Node& n : m.nodes)
        {
            std::vector<float> c = {n.x, n.y, n.z};
            // Drops z for a model with two coordinates, so the record length follows the
            // coordinate count in the control record.
            c.resize(static_cast<size_t>(m.coords), 0.0f);
            e.IdFloats(n.id, c);
        }
        e.End();
        // From revision 12 on the seven contact blocks appear even without contact data; each then
        // holds a single zero count.
        if (m.revision >= 12)
            for (int b = 30; b <= 36; ++b)
            {
                e.Begin(b);
                if (m.revision12Data)
                    WriteRevision12Block(e, b, f.blockMarked);
                else
                    e.Ints({0});
                e.End();
            }
        e.Begin(10);
        e.Ints(std::vector<int>(m.nodes.size(), 0));
        e.End();
    }
    // The block-marked layout has this block even with no sets. The plain layout writes it if
    // there are sets and the topology word is not zero.
    if (f.blockMarked || (!m.sets.empty() && m.topology != 0))
    {
        e.Begin(13, m.revision >= 11 ? 1 : 0);
        if (m.revision >= 11)
            e.Ints({static_cast<int>(m.sets.size())});
        for (const Set& s : m.sets)
        {
            // The name field grows from 12 to 32 characters at revision 11, the same step that
            // adds the leading set count and the layout variant in the marker.
            e.Chars(s.name, m.revision >= 11 ? 32 : 12);
            e.Ints({static_cast<int>(s.items.size()), s.type});
            if (!s.items.empty())
            {
                e.Ints(s.items);
                // Sets of these four types carry a second list as long as the first; the same
                // items serve for both.
                if (m.revision >= 11 && (s.type == 12 || s.type == 13 || s.type == 18 || s.type == 19))
                    e.Ints(s.items);
            }
        }
        e.End();
    }
    if (m.revision >= 7 && !m.dies.empty())
    {
        e.Begin(14);
        const int c = m.coords > 2 ? 3 : 2;
        for (const Die& d : m.dies)
        {
            const std::vector<float> frame = {d.reference[0], d.reference[1], d.reference[2],
                                              d.axis[0], d.axis[1], d.axis[2]};
            if (f.blockMarked)
            {
                e.Ints({0, d.kind, d.groups, 0});
                e.Chars(d.name, 24);
                e.Floats(frame);
                if (d.kind == 0)
                {
                    std::vector<int> ids;
                    for (const Element& el : d.elements)
                        ids.push_back(el.id);
                    e.Ints({static_cast<int>(ids.size())});
                    // A body without elements still gets this record, empty, after its zero count.
                    // The continue then skips the groups, which this kind does not have.
                    e.Ints(ids);
                    continue;
                }
            }
            else
            {
                e.Ints({0, d.kind, d.groups});
                // In the plain layout a kind 0 die ends after its three words, with no frame and
                // no groups.
                if (d.kind == 0)
                    continue;
                e.Floats(frame);
            }
            // A group word of zero or less gives no groups, so the loop body, which divides by
            // this number, does not run.
            const size_t groups = f.blockMarked ? static_cast<size_t>(std::max(0, d.groups)) : 1;
            for (size_t g = 0; g < groups; ++g)
            {
                // Group g: its share of the elements and of the nodes.
                const size_t e0 = d.elements.size() * g / groups, e1 = d.elements.size() * (g + 1) / groups;
                // The end of one group is the start of the next, so nothing is lost or written
                // twice: five nodes in two groups split into 0 to 1 and 2 to 4. Nodes and elements
                // are split separately, so an element may name a node from another group.
                const size_t n0 = d.nodes.size() * g / groups, n1 = d.nodes.size() * (g + 1) / groups;
                e.Ints({static_cast<int>(e1 - e0), static_cast<int>(n1 - n0)});
                for (size_t k = e0; k < e1; ++k)
                {
                    const Element& el = d.elements[k];
                    // A die element has no node count and no padding, unlike the elements of block
                    // 7.
                    std::vector<int> r = {el.id, el.type};
                    r.insert(r.end(), el.nodes.begin(), el.nodes.end());
                    e.Ints(r);
                }
                for (size_t k = n0; k < n1; ++k)
                {
                    const Node& n = d.nodes[k];
                    std::vector<float> xyz = {n.x, n.y, n.z};
                    xyz.resize(static_cast<size_t>(c));
                    e.IdFloats(n.id, xyz);
                }
            }
        }
        e.End();
    }
}

// Returns the whole file in memory, so a caller can alter or cut the bytes before writing them.
// The model is taken as given: missing result values become zeros rather than errors.
inline std::string Build(const Model& m, const Form& form)
{
    Emitter e(form);
    const Form& f = e.f;
    WriteModelBlocks(e, m, true);
    const int nev = static_cast<int>(m.elementVars.size());
    const size_t nn = m.nodes.size();
    for (const Increment& inc : m.increments)
    {
        e.IncrementMarker();
        if (m.revision >= 7)
        {
            e.Begin(16);
            e.Chars("increment", 70);
            e.End();
        }
        const int type = inc.analysisTypeOverride >= 0 ? inc.analysisTypeOverride : m.analysisType;
        // Decided once and used twice, for the header word and for writing block 23, so the header
        // cannot announce results that are absent.
        const bool elementResults = inc.elementResults && nev > 0 && !m.elements.empty();
        // The fourth word packs two things: type 1 with element results gives 101, without them 1.
        // A reader gets the type back as the remainder by 100.
        std::vector<int> w17 = {inc.newModel ? 1 : 0, inc.number, 0, type + (elementResults ? 100 : 0),
                                static_cast<int>(inc.nodal.size()), 0};
        // A block-marked header has twelve words, a plain one six; the step kind is the first of
        // the added ones.
        if (f.blockMarked)
            w17.insert(w17.end(), {inc.stepKind, 0, 0, 0, 0, 0});
        e.Begin(17, 1);
        e.Ints(w17);
        e.End();
        e.Begin(18, m.revision >= 10 ? 1 : 0);
        if (m.revision >= 10)
        {
            std::vector<float> v(static_cast<size_t>(m.stepValueCount), 0.0f);
            // The first two places are set without a check, which is why the count must be at
            // least 2.
            v[0] = inc.step;
            v[1] = inc.step;
            e.Ints({m.stepValueCount});
            e.Floats(v);
        }
        else
            e.Floats({inc.step, inc.step, 0, 0, 0, 0});
        e.End();
        // The repeated blocks come from the same Model, so the mesh and the counts do not change
        // between increments.
        if (inc.newModel)
            WriteModelBlocks(e, m, false);
        e.Begin(20);
        e.Ints({0, 0, 0});
        e.End();
        if (!m.dies.empty())
        {
            e.Begin(22);
            for (const Die& d : m.dies)
            {
                // Position goes in places 0 to 2 and the angle in place 5; the remaining numbers
                // stay zero.
                std::vector<float> r(f.blockMarked ? 36 : 18, 0.0f);
                r[0] = d.position[0], r[1] = d.position[1], r[2] = d.position[2];
                r[5] = d.angle;
                if (f.formatted)
                {
                    // Three lines per die (six block-marked), the first six
                    // numbers on the first.
                    e.Floats({r[0], r[1], r[2], r[3], r[4], r[5]});
                    // The other lines hold a lone zero as filler. Their number matches the binary
                    // record at six numbers a line: 36 make six lines, 18 make three.
                    for (int l = 1; l < (f.blockMarked ? 6 : 3); ++l)
                        e.Line("0");
                }
                else
                    e.Floats(r);
            }
            e.End();
        }
        if (elementResults)
        {
            e.Begin(23);
            const size_t per = static_cast<size_t>(nev);
            const size_t records = m.elements.size() * static_cast<size_t>(m.intPoints);
            // One record per integration point, running through the points of an element before
            // the next element. With 4 points and 2 variables, point 2 of element 1 (both from 0)
            // is record 6 and takes values 12 and 13. Values missing at the end are written as
            // zero.
            for (size_t r = 0; r < records; ++r)
            {
                std::vector<float> v(per, 0.0f);
                for (size_t k = 0; k < per; ++k)
                    if (r * per + k < inc.elementValues.size())
                        v[k] = inc.elementValues[r * per + k];
                e.Floats(v);
            }
            e.End();
        }
        if (f.blockMarked)
        {
            e.Begin(24);
            e.Ints({static_cast<int>(inc.nodal.size()), 0});
            for (const NodalVar& v : inc.nodal)
            {
                e.Chars(v.name, 48);
                e.Ints({v.code, 0, 0, v.components, 0, v.valueKind, v.hasValues ? -1 : 0, 0, 0, 0, 0, 0});
                if (v.hasValues)
                {
                    std::vector<float> vals = v.values;
                    // Fits the record to nodes times components, padding with zeros or cutting, so
                    // its length agrees with the header whatever the test supplied.
                    vals.resize(nn * static_cast<size_t>(v.components), 0.0f);
                    e.Floats(vals);
                    if (v.valueKind == 4 || v.valueKind == 5)
                        e.Floats(vals);
                }
            }
            e.End();
        }
        else
        {
            // The analysis type alone fixes the record here. A listed code without a variable is
            // written as zeros, and a variable whose code is not listed is left out. Type 1 with
            // three coordinates gives six floats per node.
            const std::vector<int> layout = PlainLayout(type);
            for (size_t n = 0; n < nn; ++n)
            {
                std::vector<float> rec;
                for (int code : layout)
                {
                    const size_t width = PlainVector(code) ? static_cast<size_t>(m.coords) : 1;
                    const NodalVar* var = nullptr;
                    // The search does not stop at a match, so of two variables with the same code
                    // the last one is used.
                    for (const NodalVar& v : inc.nodal)
                        if (v.code == code)
                            var = &v;
                    for (size_t k = 0; k < width; ++k)
                    {
                        float x = 0.0f;
                        if (var && k < static_cast<size_t>(var->components))
                        {
                            // Values lie node by node: component 1 of node 2 with three components
                            // is at 2 * 3 + 1 = 7.
                            const size_t at = n * static_cast<size_t>(var->components) + k;
                            if (at < var->values.size())
                                x = var->values[at];
                        }
                        rec.push_back(x);
                    }
                }
                e.Floats(rec);
            }
        }
    }
    return e.out;
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed first, even after a short write, and its result counts because buffered
    // data may fail to reach the disk until then.
    return std::fclose(f) == 0 && ok;
}

// A small model: two hexahedra over twelve nodes, two element sets, one
// element variable, and increments with a displacement and a scalar.
inline Model SmallModel(int increments = 2)
{
    Model m;
    // Lays out a grid of 3 by 2 by 2 nodes with x running fastest. For k = 7 the id is 8 and the
    // position is (1, 0, 1).
    for (int k = 0; k < 12; ++k)
        m.nodes.push_back({k + 1, static_cast<float>(k % 3), static_cast<float>((k / 3) % 2),
                           static_cast<float>(k / 6)});
    // Four nodes of the lower layer, then the four above them. The two elements share the face
    // with nodes 2, 5, 8 and 11.
    m.elements.push_back({1, 7, {1, 2, 5, 4, 7, 8, 11, 10}});
    m.elements.push_back({2, 7, {2, 3, 6, 5, 8, 9, 12, 11}});
    m.elementVars.push_back({17, ""});
    m.sets.push_back({"left", 0, {1}});
    m.sets.push_back({"right", 0, {2}});
    for (int i = 1; i <= increments; ++i)
    {
        Increment inc;
        inc.number = i;
        inc.step = 0.5f * static_cast<float>(i);
        // Codes 1 and 2 are the ones the plain layout lists for analysis type 1, the model's
        // default, so both variables reach the file in either layout.
        NodalVar disp{1, 3, {}};
        NodalVar force{2, 3, {}};
        for (int k = 0; k < 12; ++k)
        {
            disp.values.insert(disp.values.end(), {0.1f * static_cast<float>(i), static_cast<float>(k), -1.0f});
            force.values.insert(force.values.end(), {static_cast<float>(k), 0.0f, 2.0f});
        }
        inc.nodal = {disp, force};
        // Two elements with one point and one variable need two values; increment 2 gets 20 and
        // 40.
        inc.elementValues = {10.0f * static_cast<float>(i), 20.0f * static_cast<float>(i)};
        m.increments.push_back(inc);
    }
    return m;
}

} // namespace marc_post_writer
