// Test-side writer of NASTRAN OUTPUT2 files for the kit tests: framed
// records in either word size and byte order, data-block heads, logical
// records and model tables.
#ifndef NASOP2_WRITER_H
#define NASOP2_WRITER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace nasop2writer
{
// Test-side writer of the framed record layout, in either word size and
// byte order; characters are written as they read, whatever the order.
struct Writer
{
    int ws = 4;
    bool big = false;
    std::vector<unsigned char> b;

    void put(uint64_t v, int n)
    {
        for (int i = 0; i < n; i++)
        {
            int shift = big ? 8 * (n - 1 - i) : 8 * i;
            b.push_back((unsigned char)(v >> shift));
        }
    }
    void marker(int64_t m) { put((uint64_t)m, 4); }
    void rec(const std::vector<int64_t>& w)
    {
        marker((int64_t)w.size() * ws);
        for (int64_t v : w)
            put((uint64_t)v, ws);
        marker((int64_t)w.size() * ws);
    }
    void recf(const std::vector<double>& w)
    {
        marker((int64_t)w.size() * ws);
        for (double d : w)
        {
            if (ws == 8)
            {
                uint64_t u;
                std::memcpy(&u, &d, 8);
                put(u, 8);
            }
            else
            {
                float f = (float)d;
                uint32_t u;
                std::memcpy(&u, &f, 4);
                put(u, 4);
            }
        }
        marker((int64_t)w.size() * ws);
    }
    void key(int64_t k) { rec({k}); }
    void text(const std::string& s)
    {
        int n = (int)s.size() / 4;
        marker((int64_t)n * ws);
        for (int i = 0; i < n; i++)
        {
            b.insert(b.end(), s.begin() + 4 * i, s.begin() + 4 * i + 4);
            for (int j = 4; j < ws; j++)
                b.push_back(' ');
        }
        marker((int64_t)n * ws);
    }
    // label: "" none; "v:p q r" writes a version record after label "XXXXXXXX"
    void label(const std::string& lab, const int* ver = nullptr)
    {
        key(3);
        rec({12, 18, 26});
        key(7);
        text("NASTRAN FORT TAPE ID CODE - ");
        key(2);
        text(lab);
        if (ver)
        {
            key(3);
            char v[13];
            std::snprintf(v, sizeof v, "%4d%4d%4d", ver[0], ver[1], ver[2]);
            text(v);
        }
        key(-1);
        key(0);
    }
    void blockHead(const std::string& name,
                   const std::vector<int64_t>& trailer = {101, 1, 2, 3, 4, 5, 6})
    {
        key(2);
        text(name);
        key(-1);
        key(7);
        rec(trailer);
        key(-2);
        key(1);
        rec({0});
        key(2);
        text(name);
        key(5);
        rec({int64_t(0), 0, 0, 0, 0}); // continuation of the header, skipped
        key(-3);
    }
    // one logical record of the given words, split into physical records
    void logical(const std::vector<std::vector<int64_t>>& parts, int64_t endkey = -4)
    {
        key(1);
        rec({0});
        for (const auto& p : parts)
        {
            key((int64_t)p.size());
            rec(p);
        }
        key(endkey);
    }
    // the word of a real: a float, or a double in files of 8-byte words
    uint64_t real(double d) const
    {
        if (ws == 8)
        {
            uint64_t u;
            std::memcpy(&u, &d, 8);
            return u;
        }
        float f = (float)d;
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    }
    // the word of 4 characters of a text field: they come first in the
    // file in either byte order, 4 blanks after them in 8-byte words
    uint64_t chars(const char* s) const
    {
        uint64_t v = 0;
        for (int i = 0; i < ws; i++)
        {
            unsigned char c = i < 4 ? (unsigned char)s[i] : ' ';
            int shift = big ? 8 * (ws - 1 - i) : 8 * i;
            v |= (uint64_t)c << shift;
        }
        return v;
    }
    // a text field of 4n characters (blank padded) into words from first
    void textWords(std::vector<uint64_t>& w, size_t first, std::string s, size_t n) const
    {
        s.resize(4 * n, ' ');
        for (size_t k = 0; k < n; k++)
            w[first + k] = chars(s.c_str() + 4 * k);
    }
    // the two words of a double in a file of 4-byte words, low half first
    // as the file's byte order lays the 8 bytes down
    void pair(std::vector<uint64_t>& w, double d) const
    {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        uint32_t lo = (uint32_t)u, hi = (uint32_t)(u >> 32);
        w.push_back(big ? hi : lo);
        w.push_back(big ? lo : hi);
    }
    // one physical record of raw words
    void raw(const std::vector<uint64_t>& w)
    {
        marker((int64_t)w.size() * ws);
        for (uint64_t v : w)
            put(v, ws);
        marker((int64_t)w.size() * ws);
    }
    // one logical record of raw words in one physical record
    void logicalRaw(const std::vector<uint64_t>& w, int64_t endkey = -4)
    {
        key(1);
        rec({0});
        key((int64_t)w.size());
        raw(w);
        key(endkey);
    }
    // a model table: one logical record per entry of records, each a key
    // of three words followed by its entries' words
    void table(const std::string& name, const std::vector<std::vector<uint64_t>>& records,
               const std::vector<int64_t>& trailer = {101, 1, 2, 3, 4, 5, 6})
    {
        blockHead(name, trailer);
        int64_t n = -4;
        for (const auto& r : records)
        {
            key(1);
            rec({0});
            key((int64_t)r.size());
            raw(r);
            key(n--);
        }
        blockEnd();
    }
    void blockEnd()
    {
        key(1);
        rec({0});
        key(0);
    }
    // a GRID record (4501, 45, 1) of the points given, ids from first on
    std::vector<uint64_t> grids(const std::vector<std::vector<double>>& pts, int first) const
    {
        std::vector<uint64_t> g = {4501, 45, 1};
        for (size_t k = 0; k < pts.size(); k++)
            g.insert(g.end(), {(uint64_t)first + k, 0, real(pts[k][0]), real(pts[k][1]),
                               real(pts[k][2]), 0, 0, 0});
        return g;
    }
    // an OUGV1 table of one static subcase: the displacements 0, 0.5, ...
    // 2.5 at each grid given
    void displacements(const std::vector<int>& gridids)
    {
        std::vector<uint64_t> ident(146, 0);
        ident[0] = 11; // statics
        ident[1] = 1;  // displacements
        ident[3] = 1;  // subcase
        ident[8] = 1;  // real
        ident[9] = 8;  // words per entry
        for (int k = 50; k < 146; k++)
            ident[(size_t)k] = 0x20202020u;
        std::vector<uint64_t> values;
        for (int g : gridids)
        {
            values.insert(values.end(), {(uint64_t)(10 * g + 1), 1});
            for (int c = 0; c < 6; c++)
                values.push_back(real(0.5 * c));
        }
        table("OUGV1   ", {ident, values});
    }
};

// the IDENT record of a statics element result subtable of one subcase:
// table code, element type, words per entry, stresses flagged
inline std::vector<uint64_t> elemIdent(int table, int type, int len)
{
    std::vector<uint64_t> r(146, 0);
    r[0] = 11;
    r[1] = (uint64_t)table;
    r[2] = (uint64_t)type;
    r[3] = 1;
    r[8] = 1;
    r[9] = (uint64_t)len;
    r[10] = 1; // stresses
    for (int k = 50; k < 146; k++)
        r[(size_t)k] = 0x20202020u;
    return r;
}

inline std::string writeFile(const std::vector<unsigned char>& bytes, const char* name)
{
    std::string path = ::testing::TempDir() + "naslibio_" + name + ".op2";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f)
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

} // namespace nasop2writer

#endif
