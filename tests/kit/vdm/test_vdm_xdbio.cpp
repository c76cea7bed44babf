#include "kit/kit_test_util.h"
#include "vdm_xdbio.h"
#include "xdb_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vdmxdbio_test
{
// Test-side writer of the page layout (nothing else writes these files).
struct Db
{
    int64_t pagesize;
    bool wide, reverse;
    std::vector<unsigned char> bytes;
    Db(int64_t ps, bool w, bool r, int pages) : pagesize(ps), wide(w), reverse(r)
    {
        bytes.assign((size_t)(ps * pages * wb()), 0);
    }
    int wb() const { return wide ? 8 : 4; }
    unsigned char* at(int page, int64_t word) { return &bytes[(size_t)(((page - 1) * pagesize + word) * wb())]; }
    void put(int page, int64_t word, int64_t v) { xdbwriter::putInt(at(page, word), wide, reverse, v); }
    void putReal(int page, int64_t word, double d)
    {
        xdbwriter::putReal(at(page, word), wide, reverse, d);
    }
    void putName(int page, int64_t word, const char* name)
    {
        if (wide)
        {
            std::memcpy(at(page, word), name, 4);
            std::memcpy(at(page, word + 1), name + 4, 4);
        }
        else
            std::memcpy(at(page, word), name, 8);
    }
    // page 1: the page size words of the form, the first directory page 2
    void header()
    {
        put(1, 0, pagesize);
        if (!wide)
            put(1, 1, 1);
        put(1, 8, 2);
    }
    // entry k of a directory page
    void entry(int page, int k, const char* name, int type, int first, int reclen, int w3 = 0)
    {
        int64_t e = 4 + 24 * k;
        putName(page, e, name);
        put(page, e + 3, w3);
        put(page, e + 13, type);
        put(page, e + 15, first);
        put(page, e + 16, reclen);
    }
    std::string save()
    {
        char tmpl[] = "/tmp/kitxdbXXXXXX";
        char* d = mkdtemp(tmpl);
        std::string path = std::string(d ? d : "/tmp") + "/t.xdb";
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

// page 1 header, directory pages 2 -> 3 (3 empty), data pages 4..7
Db sample(bool wide, bool reverse)
{
    Db db(4096, wide, reverse, 7);
    db.header();
    db.put(1, 13, 2024);
    db.put(2, 1, 3);
    db.put(2, 3, 3);
    db.entry(2, 0, "DISPLACE", 1, 4, 3, 11);
    db.entry(2, 1, "GEOMETRY", 2, 6, 0, 12);
    db.entry(2, 2, "STRESSES", 1, 7, 2, 13);
    db.put(3, 1, 0);
    db.put(3, 3, 0);
    // type 1 records of 3 values: two in page 4, two in page 5
    db.put(4, 1, 5);
    db.put(4, 3, 2);
    const int recs[4][3] = {{1, 10, 11}, {2, 20, 21}, {0, 10, 0}, {25, 30, 31}};
    for (int r = 0; r < 2; r++)
        for (int k = 0; k < 3; k++)
            db.put(4, 4 + 3 * r + k, recs[r][k]);
    db.put(5, 1, 0);
    db.put(5, 3, 2);
    for (int r = 0; r < 2; r++)
        for (int k = 0; k < 3; k++)
            db.put(5, 4 + 3 * r + k, recs[2 + r][k]);
    // type 2: one record of header word 3 values
    db.put(6, 1, 0);
    db.put(6, 3, 5);
    for (int k = 0; k < 5; k++)
        db.put(6, 4 + k, 7 + k);
    // reals
    db.put(7, 1, 0);
    db.put(7, 3, 1);
    db.putReal(7, 4, 1.5);
    db.putReal(7, 5, -2.25);
    return db;
}
} // namespace vdmxdbio_test

using namespace vdmxdbio_test;

TEST(VdmXDBio, FormsWalkAndRecords)
{
    for (int wide = 0; wide < 2; wide++)
        for (int reverse = 0; reverse < 2; reverse++)
        {
            SCOPED_TRACE("wide " + std::to_string(wide) + " reverse " + std::to_string(reverse));
            Db db = sample(wide, reverse);
            std::string path = db.save();
            vdm_XDBio* io = vdm_XDBioBegin();
            char text[32] = "";
            int err = -1;
            vdm_XDBioOpen(io, path.c_str(), text, &err);
            ASSERT_EQ(err, 0);
            EXPECT_EQ(io->pagesize, 4096);
            EXPECT_EQ(io->wide, wide);
            EXPECT_EQ(io->reverse, reverse);
            EXPECT_STREQ(text, "2024");

            ASSERT_EQ(vdm_XDBioDirFirst(io), 0);
            std::vector<std::string> names;
            char name[9];
            int status = 0;
            for (;;)
            {
                vdm_XDBioDirNext(io, name, &status);
                if (status != 1)
                    break;
                names.push_back(name);
                int w3 = 0;
                vdm_XDBioEntryWord3(io, &w3);
                EXPECT_EQ(w3, 10 + (int)names.size());
            }
            EXPECT_EQ(status, 0); // the empty second directory page ends the walk
            ASSERT_EQ(names, (std::vector<std::string>{"DISPLACE", "GEOMETRY", "STRESSES"}));

            // type 1: records across two pages, keys with a divisor record
            ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
            EXPECT_STREQ(name, "DISPLACE");
            int kw = -1;
            ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
            EXPECT_EQ(kw, 1);
            vdm_XDBioNext(io, &status);
            ASSERT_EQ(status, 1);
            int key[2];
            std::vector<std::pair<int, int>> keys;
            while (vdm_XDBioNextKey(io, 2, key))
                keys.push_back({key[0], key[1]});
            EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 5}}));

            vdm_XDBioDataOpen(io, &kw);
            vdm_XDBioSkip(io, 3, &status);
            ASSERT_EQ(status, 1);
            int v[4] = {9, 9, 9, 9};
            vdm_XDBioGetInt(io, 2, 4, v);
            EXPECT_EQ(v[0], 30);
            EXPECT_EQ(v[1], 31);
            EXPECT_EQ(v[2], 0); // beyond the record
            EXPECT_EQ(v[3], 0);
            vdm_XDBioNext(io, &status);
            EXPECT_EQ(status, 0);

            // type 2: exactly one record of header word 3 values
            ASSERT_EQ(vdm_XDBioEntryAt(io, 28, 2, name), 0);
            ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
            EXPECT_EQ(kw, 0);
            vdm_XDBioNext(io, &status);
            ASSERT_EQ(status, 1);
            int n = 0;
            vdm_XDBioRecordLength(io, &n);
            EXPECT_EQ(n, 5);
            int64_t l[5];
            vdm_XDBioGetLong(io, 1, 5, l);
            for (int k = 0; k < 5; k++)
                EXPECT_EQ(l[k], 7 + k);
            vdm_XDBioNext(io, &status);
            EXPECT_EQ(status, 0);

            // reals in the word size of the form
            ASSERT_EQ(vdm_XDBioEntryAt(io, 52, 2, name), 0);
            ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
            vdm_XDBioNext(io, &status);
            ASSERT_EQ(status, 1);
            double d[3];
            float f[2];
            vdm_XDBioGetDouble(io, 1, 3, d);
            vdm_XDBioGetFloat(io, 1, 2, f);
            EXPECT_EQ(d[0], 1.5);
            EXPECT_EQ(d[1], -2.25);
            EXPECT_EQ(d[2], 0.0);
            EXPECT_EQ(f[1], -2.25f);
            vdm_XDBioEnd(io);
        }
}

TEST(VdmXDBio, FileGivenSizesAndLinksAreChecked)
{
    kittest::ReportCapture cap;
    char text[32];
    int err = 0, status = 0, kw = 0;
    {
        // page size larger than the file
        Db db = sample(false, false);
        db.put(1, 0, 100000);
        vdm_XDBio* io = vdm_XDBioBegin();
        vdm_XDBioOpen(io, db.save().c_str(), text, &err);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(io->fp, nullptr);
        vdm_XDBioOpen(io, "/nonexistent/t.xdb", text, &err);
        EXPECT_EQ(err, 1);
        vdm_XDBioEnd(io);
    }
    {
        // both words above the limit in either order
        Db db = sample(false, false);
        db.put(1, 0, (int)0xC0C0C0C0u);
        db.put(1, 1, (int)0xC1C1C1C1u);
        vdm_XDBio* io = vdm_XDBioBegin();
        vdm_XDBioOpen(io, db.save().c_str(), text, &err);
        EXPECT_EQ(err, 1);
        vdm_XDBioEnd(io);
    }
    {
        // record length beyond the file
        Db db = sample(false, false);
        db.put(2, 4 + 16, 2000000000);
        vdm_XDBio* io = vdm_XDBioBegin();
        vdm_XDBioOpen(io, db.save().c_str(), text, &err);
        ASSERT_EQ(err, 0);
        char name[9];
        ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
        EXPECT_EQ(vdm_XDBioDataOpen(io, &kw), 1);
        vdm_XDBioEnd(io);
    }
    {
        // a data chain and a directory chain that come back to a page
        Db db = sample(false, false);
        db.put(5, 1, 4);
        db.put(3, 1, 2);
        db.put(3, 3, 0);
        vdm_XDBio* io = vdm_XDBioBegin();
        vdm_XDBioOpen(io, db.save().c_str(), text, &err);
        ASSERT_EQ(err, 0);
        char name[9];
        ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
        ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
        int records = 0;
        do
        {
            vdm_XDBioNext(io, &status);
            records += status == 1;
        } while (status == 1 && records < 1000);
        EXPECT_EQ(status, -1);
        EXPECT_LT(records, 1000);
        ASSERT_EQ(vdm_XDBioDirFirst(io), 0);
        int entries = 0;
        do
        {
            vdm_XDBioDirNext(io, name, &status);
            entries += status == 1;
        } while (status == 1 && entries < 1000);
        EXPECT_EQ(status, -1);
        EXPECT_LT(entries, 1000);
        vdm_XDBioEnd(io);
    }
}

namespace vdmxdbio_test
{
// A chain of 150 data pages of 100 records of 7 words, its first half in
// file order and its second half backwards, then two records each longer
// than a page. Record r of the chain holds r + 1, then 10 (r + 1) + k.
const int kChainPages = 150, kPerPage = 100, kLong = 1500;
Db chain(bool wide, bool reverse)
{
    const int first = 3, longfirst = first + kChainPages;
    Db db(1024, wide, reverse, longfirst + 3);
    db.header();
    db.put(2, 3, 2);
    db.entry(2, 0, "CHAIN   ", 1, first, 7);
    db.entry(2, 1, "LONG    ", 1, longfirst, kLong);
    std::vector<int> order;
    for (int p = 0; p < kChainPages / 2; p++)
        order.push_back(first + p);
    for (int p = kChainPages - 1; p >= kChainPages / 2; p--)
        order.push_back(first + p);
    for (size_t k = 0; k < order.size(); k++)
    {
        int page = order[k];
        db.put(page, 1, k + 1 < order.size() ? order[k + 1] : 0);
        db.put(page, 3, kPerPage);
        for (int r = 0; r < kPerPage; r++)
        {
            int id = (int)k * kPerPage + r + 1;
            db.put(page, 4 + 7 * r, id);
            for (int w = 1; w < 7; w++)
                db.put(page, 4 + 7 * r + w, 10 * id + w);
        }
    }
    // each long record fills one page and goes on in the next
    for (int rec = 0; rec < 2; rec++)
    {
        int a = longfirst + 2 * rec, b = a + 1;
        db.put(a, 1, b);
        db.put(a, 3, 1);
        db.put(b, 1, rec == 0 ? b + 1 : 0);
        db.put(b, 3, 1);
        for (int w = 0; w < kLong; w++)
        {
            int page = w < 1020 ? a : b, at = w < 1020 ? 4 + w : 4 + w - 1020;
            db.put(page, at, (rec + 1) * 100000 + w);
        }
    }
    return db;
}
} // namespace vdmxdbio_test

// Pages are read ahead along a chain: a chain longer than what is read at
// a time, pages out of file order, records longer than a page and the
// record at hand while other pages are read give the words as written.
TEST(VdmXDBio, LongChainsOutOfOrderGiveTheirRecords)
{
    for (int wide = 0; wide < 2; wide++)
        for (int reverse = 0; reverse < 2; reverse++)
        {
            SCOPED_TRACE("wide " + std::to_string(wide) + " reverse " + std::to_string(reverse));
            std::string path = chain(wide, reverse).save();
            vdm_XDBio* io = vdm_XDBioBegin();
            char text[32] = "", name[9];
            int err = -1, kw = 0, status = 0;
            vdm_XDBioOpen(io, path.c_str(), text, &err);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
            ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
            int count = 0, wrong = 0;
            int v[8];
            for (;;)
            {
                vdm_XDBioNext(io, &status);
                if (status != 1)
                    break;
                count++;
                vdm_XDBioGetInt(io, 1, 8, v);
                wrong += v[0] != count || v[7] != 0;
                for (int w = 1; w < 7; w++)
                    wrong += v[w] != 10 * count + w;
                if (count == 1234)
                {
                    // the directory page read again: the record stays
                    ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
                    EXPECT_STREQ(name, "CHAIN   ");
                    int again[7];
                    vdm_XDBioGetInt(io, 1, 7, again);
                    EXPECT_EQ(again[0], 1234);
                    EXPECT_EQ(again[6], 12346);
                    // the chain read again from its start up to here
                    ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
                    vdm_XDBioSkip(io, count - 1, &status);
                    ASSERT_EQ(status, 1);
                }
            }
            EXPECT_EQ(status, 0);
            EXPECT_EQ(count, kChainPages * kPerPage);
            EXPECT_EQ(wrong, 0);
            // the last record stays after the end of the chain and the
            // directory page read again
            ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
            vdm_XDBioGetInt(io, 1, 7, v);
            EXPECT_EQ(v[0], kChainPages * kPerPage);
            EXPECT_EQ(v[6], 10 * kChainPages * kPerPage + 6);

            ASSERT_EQ(vdm_XDBioEntryAt(io, 28, 2, name), 0);
            EXPECT_STREQ(name, "LONG    ");
            ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
            std::vector<int> words(kLong);
            for (int rec = 0; rec < 2; rec++)
            {
                vdm_XDBioNext(io, &status);
                ASSERT_EQ(status, 1);
                int n = 0;
                vdm_XDBioRecordLength(io, &n);
                ASSERT_EQ(n, kLong);
                vdm_XDBioGetInt(io, 1, kLong, words.data());
                int bad = 0;
                for (int w = 0; w < kLong; w++)
                    bad += words[(size_t)w] != (rec + 1) * 100000 + w;
                EXPECT_EQ(bad, 0) << "record " << rec;
            }
            ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
            double d = 0.0;
            vdm_XDBioGetDouble(io, kLong, 1, &d);
            int64_t last = 0;
            vdm_XDBioGetLong(io, kLong, 1, &last);
            EXPECT_EQ(last, 200000 + kLong - 1);
            vdm_XDBioNext(io, &status);
            EXPECT_EQ(status, 0);
            vdm_XDBioEnd(io);
        }
}

// A byte-reversed file of 4-byte words and pages of 4096 words that is
// larger than 4 MB: its page size reversed (1048576) is one the file could
// have, and the second word (1) tells the order.
TEST(VdmXDBio, LargeReversedFileIsReadReversed)
{
    for (int reverse = 0; reverse < 2; reverse++)
    {
        SCOPED_TRACE("reverse " + std::to_string(reverse));
        Db db(4096, false, reverse, 300);
        db.header();
        db.put(1, 13, 2005);
        db.put(2, 3, 1);
        db.entry(2, 0, "DISPLACE", 1, 300, 3);
        db.put(300, 3, 1);
        db.put(300, 4, 7);
        db.put(300, 5, 70);
        db.put(300, 6, 700);
        vdm_XDBio* io = vdm_XDBioBegin();
        char text[32] = "", name[9];
        int err = -1, kw = 0, status = 0;
        vdm_XDBioOpen(io, db.save().c_str(), text, &err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(io->reverse, reverse);
        EXPECT_EQ(io->pagesize, 4096);
        EXPECT_STREQ(text, "2005");
        ASSERT_EQ(vdm_XDBioDirFirst(io), 0);
        vdm_XDBioDirNext(io, name, &status);
        ASSERT_EQ(status, 1);
        EXPECT_STREQ(name, "DISPLACE");
        ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
        vdm_XDBioNext(io, &status);
        ASSERT_EQ(status, 1);
        int v[3] = {0, 0, 0};
        vdm_XDBioGetInt(io, 1, 3, v);
        EXPECT_EQ(v[0], 7);
        EXPECT_EQ(v[2], 700);
        vdm_XDBioEnd(io);
    }
}

// Keys of one key word: a record with 0 first sets the divisor from its
// second word; a negative key word, taken with the key flag set, splits by
// the divisor as a positive one does (truncating toward zero).
TEST(VdmXDBio, NegativeKeysSplitByTheDivisor)
{
    const int recs[][2] = {{-7, 70}, {0, 10}, {-25, 0}, {25, 0}, {-3, 0},
                           {0, 1},   {-4, 0}, {9, 0}};
    const int nrec = (int)(sizeof recs / sizeof recs[0]);
    using Keys = std::vector<std::pair<int, int>>;
    const Keys withFlag = {{-7, 1}, {-2, -5}, {2, 5}, {0, -3}, {-4, 1}, {9, 1}};
    const Keys withoutFlag = {{2, 5}, {9, 1}};
    for (int wide = 0; wide < 2; wide++)
    {
        Db db(64, wide, false, 3);
        db.header();
        db.put(2, 3, 1);
        db.entry(2, 0, "STRESSES", 1, 3, 2);
        db.put(3, 3, nrec);
        for (int r = 0; r < nrec; r++)
            for (int k = 0; k < 2; k++)
                db.put(3, 4 + 2 * r + k, recs[r][k]);
        std::string path = db.save();
        for (int quick = 0; quick < 2; quick++)
            for (int flag = 0; flag < 2; flag++)
            {
                SCOPED_TRACE(testing::Message() << "wide " << wide << " quick " << quick
                                                << " flag " << flag);
                vdm_XDBio* io = vdm_XDBioBegin();
                char text[32] = "", name[9];
                int err = -1, kw = 0;
                vdm_XDBioOpen(io, path.c_str(), text, &err);
                ASSERT_EQ(err, 0);
                ASSERT_EQ(vdm_XDBioEntryAt(io, 4, 2, name), 0);
                ASSERT_EQ(vdm_XDBioDataOpen(io, &kw), 0);
                EXPECT_EQ(kw, 1);
                vdm_XDBioKeyFlag(io, flag);
                int key[4] = {0, 0, 0, 0};
                Keys keys;
                while (quick ? vdm_XDBioNextKeyQuick(io, 4, key) : vdm_XDBioNextKey(io, 4, key))
                    keys.push_back({key[0], key[1]});
                EXPECT_EQ(keys, flag ? withFlag : withoutFlag);
                EXPECT_EQ(vdm_XDBioError(io), 0);
                vdm_XDBioEnd(io);
            }
    }
}
