// A test-side writer of XDB databases from their page layout: page 1 the
// header, then the directory pages, then each table's data pages. Nothing
// else here writes these files, and no peer reads them, so the fixtures of
// the XDB reader's tests and of its fuzz seeds come from this writer.
#ifndef TESTS_KIT_VDM_XDB_WRITER_H
#define TESTS_KIT_VDM_XDB_WRITER_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace xdbwriter
{
// a record word: an integer, a real, or four characters
struct Word
{
    int kind; // 0 integer, 1 real, 2 text
    int64_t i;
    double d;
    char text[4];
};
inline Word I(int64_t v)
{
    return Word{0, v, 0.0, {0, 0, 0, 0}};
}
inline Word R(double v)
{
    return Word{1, 0, v, {0, 0, 0, 0}};
}
inline Word T(const char* four)
{
    Word w{2, 0, 0.0, {' ', ' ', ' ', ' '}};
    for (int k = 0; k < 4 && four[k]; k++)
        w.text[k] = four[k];
    return w;
}
typedef std::vector<Word> Record;

// `words` as 4-character words of a blank-padded text of `count` words
inline void text(Record& r, const std::string& s, int count)
{
    std::string t = s;
    t.resize((size_t)count * 4, ' ');
    for (int k = 0; k < count; k++)
        r.push_back(T(t.substr((size_t)k * 4, 4).c_str()));
}

// one word of the file at `at`: 4 or 8 bytes, byte-reversed or not
inline void putInt(unsigned char* at, bool wide, bool reverse, int64_t v)
{
    if (wide)
    {
        uint64_t u = (uint64_t)v;
        if (reverse)
            u = __builtin_bswap64(u);
        std::memcpy(at, &u, 8);
    }
    else
    {
        uint32_t u = (uint32_t)v;
        if (reverse)
            u = __builtin_bswap32(u);
        std::memcpy(at, &u, 4);
    }
}
// a real: single precision in 4-byte words, double in 8-byte ones
inline void putReal(unsigned char* at, bool wide, bool reverse, double d)
{
    int64_t v = 0;
    if (wide)
        std::memcpy(&v, &d, 8);
    else
    {
        float f = (float)d;
        int32_t i32;
        std::memcpy(&i32, &f, 4);
        v = i32;
    }
    putInt(at, wide, reverse, v);
}

struct Table
{
    char name[8];
    int subcase = 0, set = 0, acode = 0;
    std::vector<Record> records;
    bool badfirst = false; // first data page beyond the file
    bool badlink = false;  // the last data page links to a page beyond it
    bool datalast = false; // its data pages after every other table's
    // records keyed by one word (1), none (2) or `keys` words (3)
    int layout = 1, keys = 0;
};

struct Writer
{
    int64_t pagesize = 128;
    bool wide = false, reverse = false;
    int version = 2005;
    // header words 0 and 1 of a 4-byte file as they are stored, when set
    bool rawhead = false;
    uint32_t head[2] = {0, 0};
    bool baddir = false; // directory page beyond the file
    std::vector<Table> tables;

    Table& add(const char* name, int subcase = 0, int set = 0, int acode = 0)
    {
        tables.emplace_back();
        Table& t = tables.back();
        std::memset(t.name, ' ', 8);
        for (int k = 0; k < 8 && name[k]; k++)
            t.name[k] = name[k];
        // the subcase table's name ends in a NUL, not a blank
        if (std::strcmp(name, "SUBCASE") == 0)
            t.name[7] = '\0';
        t.subcase = subcase;
        t.set = set;
        t.acode = acode;
        return t;
    }

    std::vector<unsigned char> bytes;
    int wb() const { return wide ? 8 : 4; }
    unsigned char* at(int64_t page, int64_t word)
    {
        size_t need = (size_t)((page * pagesize) * wb());
        if (bytes.size() < need)
            bytes.resize(need, 0);
        return &bytes[(size_t)(((page - 1) * pagesize + word) * wb())];
    }
    void put(int64_t page, int64_t word, int64_t v) { putInt(at(page, word), wide, reverse, v); }
    void putWord(int64_t page, int64_t word, const Word& w)
    {
        if (w.kind == 0)
            put(page, word, w.i);
        else if (w.kind == 1)
            putReal(at(page, word), wide, reverse, w.d);
        else
        {
            unsigned char* p = at(page, word);
            std::memset(p, ' ', (size_t)wb());
            std::memcpy(p, w.text, 4);
        }
    }
    void putName(int64_t page, int64_t word, const char* name)
    {
        unsigned char* p = at(page, word);
        if (wide)
        {
            std::memcpy(p, name, 4);
            std::memcpy(at(page, word + 1), name + 4, 4);
        }
        else
            std::memcpy(p, name, 8);
    }

    std::vector<unsigned char> build()
    {
        bytes.clear();
        int64_t perdir = (pagesize - 4) / 24;
        int64_t ndir = ((int64_t)tables.size() + perdir - 1) / perdir;
        if (ndir == 0)
            ndir = 1;
        int64_t next = 2 + ndir;
        // data pages first, so that every entry knows its first page
        std::vector<int64_t> first(tables.size(), 0), reclen(tables.size(), 1);
        std::vector<size_t> order;
        for (int last = 0; last < 2; last++)
            for (size_t t = 0; t < tables.size(); t++)
                if (tables[t].datalast == (last == 1))
                    order.push_back(t);
        for (size_t t : order)
        {
            Table& tb = tables[t];
            size_t len = 1;
            for (const Record& r : tb.records)
                len = std::max(len, r.size());
            reclen[t] = (int64_t)len;
            // pages of records keyed by several words have a fifth header
            // word: the words used and the record length in words 3 and 4
            const int64_t head = tb.layout == 3 ? 5 : 4;
            int64_t per = (pagesize - head) / (int64_t)len;
            int64_t n = (int64_t)tb.records.size();
            int64_t pages = n == 0 ? 1 : (n + per - 1) / per;
            first[t] = next;
            for (int64_t p = 0; p < pages; p++)
            {
                int64_t page = next + p;
                int64_t count = std::min<int64_t>(per, n - p * per);
                put(page, 1, p + 1 < pages ? page + 1 : tb.badlink ? page + 1000 : 0);
                if (tb.layout == 3)
                {
                    put(page, 3, head + (count < 0 ? 0 : count) * (int64_t)len);
                    put(page, 4, (int64_t)len);
                }
                else
                    put(page, 3, count < 0 ? 0 : count);
                for (int64_t k = 0; k < count; k++)
                {
                    const Record& r = tb.records[(size_t)(p * per + k)];
                    for (size_t w = 0; w < r.size(); w++)
                        putWord(page, head + k * (int64_t)len + (int64_t)w, r[w]);
                }
            }
            next += pages;
        }
        put(1, 0, pagesize);
        if (!wide)
            put(1, 1, 1);
        put(1, 8, baddir ? next + 50 : 2);
        put(1, 13, version);
        for (int64_t d = 0; d < ndir; d++)
        {
            int64_t page = 2 + d;
            int64_t n = std::min<int64_t>(perdir, (int64_t)tables.size() - d * perdir);
            put(page, 1, d + 1 < ndir ? page + 1 : 0);
            put(page, 3, n < 0 ? 0 : n);
            for (int64_t k = 0; k < n; k++)
            {
                size_t t = (size_t)(d * perdir + k);
                int64_t e = 4 + 24 * k;
                putName(page, e, tables[t].name);
                put(page, e + 5, tables[t].subcase);
                put(page, e + 6, tables[t].set);
                put(page, e + 7, tables[t].acode);
                put(page, e + 13, tables[t].layout);
                put(page, e + 17, tables[t].keys);
                put(page, e + 15, tables[t].badfirst ? next + 100 : first[t]);
                put(page, e + 16, reclen[t]);
            }
        }
        at(next - 1, pagesize - 1);
        if (rawhead && !wide)
        {
            std::memcpy(&bytes[0], &head[0], 4);
            std::memcpy(&bytes[4], &head[1], 4);
        }
        return bytes;
    }

    std::string save(const std::string& path)
    {
        std::vector<unsigned char> b = build();
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f)
        {
            std::fwrite(b.data(), 1, b.size(), f);
            std::fclose(f);
        }
        return path;
    }
};
} // namespace xdbwriter

#endif
