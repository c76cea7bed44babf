// Test-side writer of ABAQUS results-file records, binary (any block size,
// either byte order) and ASCII (LF or CR LF lines), for forms no shared
// file shows: the other byte order, damaged records, records across block
// ends.
#ifndef TEST_VDM_ABAWRITER_H
#define TEST_VDM_ABAWRITER_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace abawriter
{
struct Word
{
    char type; // 'I', 'D' or 'A'
    int i;
    double d;
    std::string a;
};

inline Word I(int v)
{
    return Word{'I', v, 0.0, ""};
}
inline Word D(double v)
{
    return Word{'D', 0, v, ""};
}
inline Word A(const std::string& s)
{
    return Word{'A', 0, 0.0, s};
}

struct Record
{
    int key;
    std::vector<Word> words;
    int length = -1; // a length word other than the true one, for damage
};

class FilWriter
{
public:
    std::vector<Record> records;

    FilWriter& rec(int key, std::vector<Word> words)
    {
        records.push_back(Record{key, std::move(words), -1});
        return *this;
    }

    // the words of all records as 8-byte words in the given byte order
    std::vector<uint64_t> stream(bool swap) const
    {
        std::vector<uint64_t> out;
        auto putInt = [&](int v) {
            uint32_t u = (uint32_t)v;
            if (swap)
                u = __builtin_bswap32(u);
            uint64_t w = 0;
            std::memcpy(&w, &u, 4);
            out.push_back(w);
        };
        for (const Record& r : records)
        {
            putInt(r.length >= 0 ? r.length : (int)r.words.size() + 2);
            putInt(r.key);
            for (const Word& w : r.words)
            {
                if (w.type == 'I')
                    putInt(w.i);
                else if (w.type == 'D')
                {
                    uint64_t u;
                    std::memcpy(&u, &w.d, 8);
                    if (swap)
                        u = __builtin_bswap64(u);
                    out.push_back(u);
                }
                else
                {
                    char t[8];
                    std::memset(t, ' ', 8);
                    std::memcpy(t, w.a.data(), w.a.size() < 8 ? w.a.size() : 8);
                    uint64_t u;
                    std::memcpy(&u, t, 8);
                    out.push_back(u);
                }
            }
        }
        return out;
    }

    // blocks of blockwords words, each between two length words; the last
    // block filled with zero words
    std::string binary(int blockwords = 512, bool swap = false) const
    {
        std::vector<uint64_t> s = stream(swap);
        while (s.size() % (size_t)blockwords)
            s.push_back(0);
        std::string out;
        uint32_t L = (uint32_t)blockwords * 8;
        if (swap)
            L = __builtin_bswap32(L);
        for (size_t b = 0; b < s.size(); b += (size_t)blockwords)
        {
            out.append((const char*)&L, 4);
            out.append((const char*)&s[b], (size_t)blockwords * 8);
            out.append((const char*)&L, 4);
        }
        return out;
    }

    std::string ascii(bool crlf = false) const
    {
        std::string s;
        auto putInt = [&](int v) {
            char t[32];
            std::snprintf(t, sizeof t, "%d", v);
            char w[4];
            std::snprintf(w, sizeof w, "%2d", (int)std::strlen(t));
            s += "I";
            s += w;
            s += t;
        };
        for (const Record& r : records)
        {
            s += "*";
            putInt(r.length >= 0 ? r.length : (int)r.words.size() + 2);
            putInt(r.key);
            for (const Word& w : r.words)
            {
                if (w.type == 'I')
                    putInt(w.i);
                else if (w.type == 'D')
                {
                    char t[40];
                    std::snprintf(t, sizeof t, "%22.15E", w.d);
                    t[18] = 'D';
                    s += "D";
                    s += t;
                }
                else
                {
                    std::string a = w.a.substr(0, 8);
                    a.resize(8, ' ');
                    s += "A" + a;
                }
            }
            // the rest of the line after an increment's end is blank
            if (r.key == 2001 && s.size() % 80)
                s.append(80 - s.size() % 80, ' ');
        }
        if (s.size() % 80)
            s.append(80 - s.size() % 80, ' ');
        std::string out;
        for (size_t k = 0; k < s.size(); k += 80)
        {
            out += s.substr(k, 80);
            out += crlf ? "\r\n" : "\n";
        }
        return out;
    }
};

inline std::vector<Word> text80(const std::string& t)
{
    std::vector<Word> w;
    std::string s = t;
    s.resize(80, ' ');
    for (int k = 0; k < 10; k++)
        w.push_back(A(s.substr((size_t)k * 8, 8)));
    return w;
}

// a unit cube of one C3D8 element, nodes 1..8, one increment (step 1,
// increment 1) with stress at 8 integration points (S11 = ip, S22 = 10 ip,
// S33 = 100, S12 = 1, S13 = 2, S23 = 3) and displacements D = (id, 2 id,
// 3 id) / 100
inline FilWriter hexModel(bool withResults = true)
{
    FilWriter f;
    f.rec(1921, {A("6.23-1"), A("07-Nov-2"), A("024"), A("16:50:01"), I(1), I(8)});
    f.rec(1900, {I(1), A("C3D8R"), I(1), I(2), I(4), I(3), I(5), I(6), I(8), I(7)});
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (int n = 0; n < 8; n++)
        f.rec(1901, {I(n + 1), D(xyz[n][0]), D(xyz[n][1]), D(xyz[n][2])});
    f.rec(1933, {A("1"), I(1)});
    f.rec(1931, {A("2"), I(1), I(2), I(3)});
    f.rec(1932, {I(4)});
    f.rec(1940, {I(2), A("BOTTOM_N"), A("ODES")});
    std::vector<Word> dof = {I(1), I(2), I(3)};
    for (int k = 0; k < 27; k++)
        dof.push_back(I(0));
    f.rec(1902, dof);
    f.rec(1922, text80("  Cube under load  "));
    f.rec(2001, {});
    if (!withResults)
        return f;
    std::vector<Word> inc = {D(1.5), D(0.5), D(0.0), D(1.0), I(1), I(1), I(1), I(0), I(0),
                             D(0.0), I(0)};
    std::vector<Word> sub = text80("Loading");
    inc.insert(inc.end(), sub.begin(), sub.end());
    f.rec(2000, inc);
    f.rec(1911, {I(0), A("ALL"), A("C3D8R")});
    for (int ip = 1; ip <= 8; ip++)
    {
        f.rec(1, {I(1), I(ip), I(0), I(0), A(""), I(3), I(3), I(0), I(0)});
        f.rec(11, {D(ip), D(10.0 * ip), D(100.0), D(1.0), D(2.0), D(3.0)});
    }
    f.rec(1911, {I(1)});
    for (int n = 1; n <= 8; n++)
        f.rec(101, {I(n), D(n / 100.0), D(2 * n / 100.0), D(3 * n / 100.0)});
    f.rec(2001, {});
    return f;
}
} // namespace abawriter

#endif
