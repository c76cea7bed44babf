#include "../kit_test_util.h"
#include "nasop2_writer.h"
#include "vdm_naslib.h"
#include "vdm_naslibio.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vdmnaslibio_test
{
using nasop2writer::Writer;
using nasop2writer::writeFile;

struct Opened
{
    vdm_NASLibio* io = vdm_NASLibioBegin();
    int err = -1;
    int date[3] = {0, 0, 0};
    char tape[29] = {0};
    char label[9] = {0};
    float version = -1.0f;
    char vtext[64] = "untouched";
    int lerr = -1;
    Opened(const Writer& w, const char* name)
    {
        vdm_NASLibioOpen(io, writeFile(w.b, name).c_str(), &err);
        if (err == 0)
            vdm_NASLibioReadLabel(io, date, tape, label, &version, vtext, &lerr);
    }
    ~Opened()
    {
        vdm_NASLibioClose(io);
        vdm_NASLibioEnd(io);
    }
};

// A small block: one logical record of 3+2 words, one of 4 reals.
Writer sample(int ws, bool big, const std::string& lab, const int* ver = nullptr)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    if (!lab.empty())
        w.label(lab, ver);
    w.blockHead("GEOM1S  ");
    w.logical({{4501, 45, 1}, {7, -9}});
    w.key(1);
    w.rec({0});
    w.key(4);
    w.recf({1.5, -2.25, 3.0, 1e-3});
    w.key(-5);
    w.blockEnd();
    return w;
}

struct LabelCase
{
    std::string label;
    int ver[3];
    bool withver;
    float version;
    const char* text;
    int variant;
};

TEST(NASLibio, LabelsWordSizesAndByteOrders)
{
    const LabelCase cases[] = {
        {"NX10.1  ", {0, 0, 0}, false, 10.101f, "10.1  ", 7},
        {"2019.1  ", {0, 0, 0}, false, 2019.1f, "2019.1  ", 7},
        {"OS2017  ", {0, 0, 0}, false, 2017.0f, "2017  ", 6},
        {"XXXXXXXX", {20, 1, 2}, true, 20.12f, "20.1.2", 2},
        {"", {0, 0, 0}, false, -1.0f, "untouched", 2},
    };
    for (int ws : {4, 8})
        for (bool big : {false, true})
            for (const LabelCase& c : cases)
            {
                SCOPED_TRACE(c.label + " ws=" + std::to_string(ws) + (big ? " big" : " little"));
                Opened o(sample(ws, big, c.label, c.withver ? c.ver : nullptr), "label");
                ASSERT_EQ(o.err, 0);
                ASSERT_EQ(o.lerr, 0);
                EXPECT_FLOAT_EQ(o.version, c.version);
                EXPECT_STREQ(o.vtext, c.text);
                int v = -1;
                vdm_NASLibioGetParami(o.io, 1, &v);
                EXPECT_EQ(v, ws == 8);
                vdm_NASLibioGetParami(o.io, 2, &v);
                EXPECT_EQ(v, big ? 1 : 0);
                vdm_NASLibioGetParami(o.io, 3, &v);
                EXPECT_EQ(v, c.variant);
                if (c.label.empty())
                {
                    EXPECT_EQ(o.date[0], 0);
                    EXPECT_STREQ(o.label, "");
                }
                else
                {
                    EXPECT_EQ(o.date[0], 12);
                    EXPECT_EQ(o.date[2], 26);
                    EXPECT_EQ(std::string(o.label), c.label);
                    EXPECT_STREQ(o.tape, "NASTRAN FORT TAPE ID CODE - ");
                }
                char name[9];
                int trailer[7], header[4], recnum = -7, endflag = -1;
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                EXPECT_EQ(endflag, 0);
                EXPECT_STREQ(name, "GEOM1S  ");
                EXPECT_EQ(trailer[0], 101);
                EXPECT_EQ(trailer[6], 6);
                EXPECT_EQ(recnum, 0);

                int dst[8] = {0};
                int nread = -1, status = -1, failed = -1;
                vdm_NASLibioReadData(o.io, dst, 4, 0, &nread, &status, &failed);
                EXPECT_EQ(failed, 0);
                EXPECT_EQ(status, 0);
                ASSERT_EQ(nread, 4);
                EXPECT_EQ(dst[0], 4501);
                EXPECT_EQ(dst[3], 7);
                int64_t lv = 0;
                vdm_NASLibioGetLong(o.io, 3, &lv);
                EXPECT_EQ(lv, 7);
                vdm_NASLibioReadData(o.io, dst, 4, 0, &nread, &status, &failed);
                EXPECT_EQ(status, 1);
                ASSERT_EQ(nread, 1);
                EXPECT_EQ(dst[0], -9);

                vdm_NASLibioReadData(o.io, dst, 4, 0, &nread, &status, &failed);
                ASSERT_EQ(nread, 4);
                double d[4];
                vdm_NASLibioGetDouble(o.io, 0, 4, d);
                EXPECT_DOUBLE_EQ(d[1], -2.25);
                EXPECT_NEAR(d[3], 1e-3, ws == 8 ? 1e-15 : 1e-9);
                float f[2];
                vdm_NASLibioGetFloat(o.io, 0, 2, f);
                EXPECT_FLOAT_EQ(f[0], 1.5f);

                vdm_NASLibioReadData(o.io, dst, 4, 0, &nread, &status, &failed);
                EXPECT_EQ(status, 1);
                EXPECT_EQ(nread, 0);
                vdm_NASLibioReadData(o.io, dst, 4, 0, &nread, &status, &failed);
                EXPECT_EQ(status, 2);
                EXPECT_EQ(failed, 0);
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                EXPECT_EQ(endflag, 1);
                EXPECT_EQ(vdm_NASLibioError(o.io), 0);
            }
}

TEST(NASLibio, ZeroWordsSkipAndOverLongRequests)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("NX2019  ");
        w.blockHead("GEOM2S  ");
        w.logical({{1, 2, 3}, {4, 5}});
        w.logical({{6, 7}});
        w.logical({{8}});
        w.blockEnd();
        Opened o(w, "skip");
        ASSERT_EQ(o.lerr, 0);
        char name[9];
        int trailer[7], header[4], recnum, endflag;
        vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
        ASSERT_EQ(endflag, 0);
        int dst[16] = {0};
        int nread, status, failed;
        // 0 words without skip: nothing delivered, the record goes on
        vdm_NASLibioReadData(o.io, dst, 0, 0, &nread, &status, &failed);
        EXPECT_EQ(nread, 0);
        EXPECT_EQ(status, 0);
        // skip 2, then 0 words with skip: the rest of record 1 is passed over
        vdm_NASLibioReadData(o.io, dst, -2, 0, &nread, &status, &failed);
        vdm_NASLibioReadData(o.io, dst, 1, 0, &nread, &status, &failed);
        EXPECT_EQ(dst[0], 3);
        vdm_NASLibioReadData(o.io, dst, 0, 1, &nread, &status, &failed);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(failed, 0);
        // more words than the record holds: what it has, status 1
        vdm_NASLibioReadData(o.io, dst, 10, 0, &nread, &status, &failed);
        EXPECT_EQ(nread, 2);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(dst[1], 7);
        int64_t pos;
        vdm_NASLibioTell(o.io, &pos);
        vdm_NASLibioReadData(o.io, dst, 1, 0, &nread, &status, &failed);
        EXPECT_EQ(dst[0], 8);
        int peek[2] = {-1, -1}, count = -1;
        vdm_NASLibioPeek(o.io, peek, 2, &count, &failed);
        EXPECT_EQ(count, 0);
        vdm_NASLibioSeek(o.io, pos);
        dst[0] = 0;
        vdm_NASLibioReadData(o.io, dst, 1, 1, &nread, &status, &failed);
        EXPECT_EQ(dst[0], 8);
        EXPECT_EQ(status, 1);
        vdm_NASLibioReadData(o.io, dst, 1, 0, &nread, &status, &failed);
        EXPECT_EQ(status, 2);
    }
}

// Taking words without keeping them for the Get functions delivers what the
// ordinary read delivers, across physical records, in every word size and
// byte order, whatever the size of each request.
TEST(NASLibio, WordsTakenAloneAreTheWordsRead)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
            for (int ask : {1, 2, 4, 7, 64})
            {
                SCOPED_TRACE(testing::Message() << ws << (big ? " big " : " little ") << ask);
                Writer w;
                w.ws = ws;
                w.big = big;
                w.label("NX2019  ");
                w.blockHead("OUGV1   ");
                w.logical({{1, -2, 3}, {4, 5}, {6}, {7, 8, 9, 10, 11}});
                w.logical({{12, 13}});
                w.blockEnd();
                std::vector<int> got[2], statuses[2];
                for (int way = 0; way < 2; way++)
                {
                    Opened o(w, "words");
                    ASSERT_EQ(o.lerr, 0);
                    char name[9];
                    int trailer[7], header[4], recnum, endflag;
                    vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                    ASSERT_EQ(endflag, 0);
                    for (int k = 0; k < 40; k++)
                    {
                        std::vector<int> dst((size_t)ask, -99);
                        int nread = -1, status = -1, failed = -1;
                        if (way == 0)
                            vdm_NASLibioReadData(o.io, dst.data(), ask, 0, &nread, &status,
                                                 &failed);
                        else
                            vdm_NASLibioReadWords(o.io, dst.data(), ask, &nread, &status, &failed);
                        ASSERT_EQ(failed, 0);
                        got[way].insert(got[way].end(), dst.begin(), dst.begin() + nread);
                        statuses[way].push_back(status);
                        if (status == 2)
                            break;
                    }
                }
                EXPECT_EQ(got[1], got[0]);
                EXPECT_EQ(statuses[1], statuses[0]);
                EXPECT_EQ(got[1], (std::vector<int>{1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
            }
}

// Entries taken where they lie: as many whole ones as the loaded physical
// record holds, none when not one lies there whole (the reader goes on
// with the words across records), none of 8-byte words.
TEST(NASLibio, WholeEntriesTakenWhereTheyLie)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(testing::Message() << ws << (big ? " big" : " little"));
            Writer w;
            w.ws = ws;
            w.big = big;
            w.label("NX2019  ");
            w.blockHead("GEOM1   ");
            w.logical({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12}});
            w.blockEnd();
            Opened o(w, "entries");
            ASSERT_EQ(o.lerr, 0);
            char name[9];
            int trailer[7], header[4], recnum, endflag;
            vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
            ASSERT_EQ(endflag, 0);
            int dst[4] = {0}, nread = 0, status = 0, failed = 0, count = -1;
            // the first word loads the record
            vdm_NASLibioReadData(o.io, dst, 1, 0, &nread, &status, &failed);
            ASSERT_EQ(dst[0], 1);
            const int* at = vdm_NASLibioTakeEntries(o.io, 3, &count);
            if (ws == 8)
            {
                EXPECT_EQ(at, nullptr);
                EXPECT_EQ(count, 0);
                continue;
            }
            ASSERT_NE(at, nullptr);
            ASSERT_EQ(count, 2);
            EXPECT_EQ(std::vector<int>(at, at + 6), (std::vector<int>{2, 3, 4, 5, 6, 7}));
            EXPECT_EQ(vdm_NASLibioTakeEntries(o.io, 3, &count), nullptr);
            EXPECT_EQ(count, 0);
            vdm_NASLibioReadData(o.io, dst, 3, 0, &nread, &status, &failed);
            EXPECT_EQ(std::vector<int>(dst, dst + 3), (std::vector<int>{8, 9, 10}));
            at = vdm_NASLibioTakeEntries(o.io, 2, &count);
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(std::vector<int>(at, at + 2), (std::vector<int>{11, 12}));
            EXPECT_EQ(vdm_NASLibioTakeEntries(o.io, 1, &count), nullptr);
            vdm_NASLibioReadData(o.io, dst, 1, 0, &nread, &status, &failed);
            EXPECT_EQ(nread, 0);
            EXPECT_EQ(status, 1);
        }
}

// One reader opened on file after file, of every word size and byte order,
// and closed in between: each open reads its own file's words only (the
// words of a record taken where they lie included), never the file before.
TEST(NASLibio, ReopenedReaderReadsOnlyItsNewFile)
{
    struct Form
    {
        int ws;
        bool big;
        int base;
    };
    const Form forms[] = {{4, false, 100}, {8, true, 200}, {4, true, 300}, {8, false, 400},
                          {4, false, 500}};
    vdm_NASLibio* io = vdm_NASLibioBegin();
    for (int round = 0; round < 2; round++)
        for (const Form& f : forms)
        {
            SCOPED_TRACE(testing::Message() << round << " " << f.ws << (f.big ? " big" : ""));
            Writer w;
            w.ws = f.ws;
            w.big = f.big;
            w.label("NX2019  ");
            w.blockHead("GEOM1   ");
            // a longer record for each later file, so that no file is a
            // prefix of another
            std::vector<int64_t> words;
            for (int k = 0; k < 6 + f.base / 50; k++)
                words.push_back(f.base + k);
            w.logical({words});
            w.blockEnd();
            int err = -1, lerr = -1, date[3];
            char tape[29], label[9], vtext[64];
            float version = 0.0f;
            vdm_NASLibioOpen(io, writeFile(w.b, ("reopen" + std::to_string(f.base)).c_str()).c_str(),
                             &err);
            ASSERT_EQ(err, 0);
            vdm_NASLibioReadLabel(io, date, tape, label, &version, vtext, &lerr);
            ASSERT_EQ(lerr, 0);
            char name[9];
            int trailer[7], header[4], recnum, endflag;
            vdm_NASLibioReadDBHead(io, name, trailer, header, &recnum, &endflag);
            ASSERT_EQ(endflag, 0);
            EXPECT_STREQ(name, "GEOM1   ");
            int first = 0, nread = 0, status = 0, failed = 0, count = 0;
            vdm_NASLibioReadData(io, &first, 1, 0, &nread, &status, &failed);
            EXPECT_EQ(first, f.base);
            std::vector<int> rest(words.size() - 1, 0);
            if (const int* at = vdm_NASLibioTakeEntries(io, 1, &count))
                rest.assign(at, at + count);
            else
                vdm_NASLibioReadData(io, rest.data(), (int)rest.size(), 0, &nread, &status,
                                     &failed);
            EXPECT_EQ(std::vector<int64_t>(rest.begin(), rest.end()),
                      std::vector<int64_t>(words.begin() + 1, words.end()));
            vdm_NASLibioReadData(io, &first, 1, 0, &nread, &status, &failed);
            EXPECT_EQ(status, 1);
            vdm_NASLibioReadData(io, &first, 1, 0, &nread, &status, &failed);
            EXPECT_EQ(status, 2);
            EXPECT_EQ(failed, 0);
            // every other file is closed before the next open
            if (f.base % 200 == 0)
                vdm_NASLibioClose(io);
        }
    vdm_NASLibioEnd(io);
}

// A file cut short while it is open (a solver writing it again): a read
// after a seek gives the words still there and then fails as a short
// file does, for words it had read before as well; it never stops the
// program.
TEST(NASLibio, FileCutWhileOpenFailsItsReads)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(testing::Message() << ws << (big ? " big" : ""));
            Writer w;
            w.ws = ws;
            w.big = big;
            w.label("NX2019  ");
            w.blockHead("GEOM1   ");
            std::vector<std::vector<int64_t>> parts(3);
            for (int k = 0; k < 3000; k++)
                parts[(size_t)k / 1000].push_back(k + 1);
            w.logical(parts);
            w.blockEnd();
            const std::string path = writeFile(w.b, "cutopen");
            int err = -1, lerr = -1, date[3];
            char tape[29], label[9], vtext[64];
            float version = 0.0f;
            vdm_NASLibio* io = vdm_NASLibioBegin();
            vdm_NASLibioOpen(io, path.c_str(), &err);
            ASSERT_EQ(err, 0);
            vdm_NASLibioReadLabel(io, date, tape, label, &version, vtext, &lerr);
            char name[9];
            int trailer[7], header[4], recnum, endflag;
            vdm_NASLibioReadDBHead(io, name, trailer, header, &recnum, &endflag);
            ASSERT_EQ(endflag, 0);
            int64_t start = 0;
            vdm_NASLibioTell(io, &start);
            std::vector<int> words(3000, 0);
            int nread = 0, status = 0, failed = 0;
            vdm_NASLibioReadData(io, words.data(), 3000, 0, &nread, &status, &failed);
            ASSERT_EQ(nread, 3000);
            EXPECT_EQ(words[2999], 3000);
            // cut inside the second physical record of the words
            const int64_t cut = start + 4 * ws + 1500 * ws;
            ASSERT_EQ(truncate(path.c_str(), (off_t)cut), 0);
            vdm_NASLibioSeek(io, start);
            std::fill(words.begin(), words.end(), 0);
            vdm_NASLibioReadData(io, words.data(), 800, 0, &nread, &status, &failed);
            EXPECT_EQ(failed, 0);
            EXPECT_EQ(nread, 800);
            EXPECT_EQ(words[799], 800);
            vdm_NASLibioReadData(io, words.data(), 2200, 0, &nread, &status, &failed);
            EXPECT_EQ(failed, 1);
            vdm_NASLibioClose(io);
            vdm_NASLibioEnd(io);
        }
}

// Damaged forms: byte offsets are patched into a good file.
TEST(NASLibio, DamagedRecordsAreFormatErrors)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little"));
            // first marker neither 4 nor 8
            {
                Writer w = sample(ws, big, "NX10.1  ");
                w.b[big ? 3 : 0] = 12;
                Opened o(w, "marker");
                EXPECT_EQ(o.err, 12);
            }
            // first key neither 3 nor 2
            {
                Writer w;
                w.ws = ws;
                w.big = big;
                w.key(5);
                Opened o(w, "key");
                EXPECT_EQ(o.err, 12);
            }
            // label's trailing marker disagrees with its leading one
            {
                Writer w;
                w.ws = ws;
                w.big = big;
                w.key(3);
                w.rec({1, 2, 3});
                w.b[w.b.size() - (big ? 1 : 4)] ^= 0x40;
                w.key(7);
                Opened o(w, "trail");
                EXPECT_EQ(o.err, 0);
                EXPECT_EQ(o.lerr, 12);
            }
            // a data record whose leading marker is not words x word size
            {
                Writer w = sample(ws, big, "");
                Writer probe;
                probe.ws = ws;
                probe.big = big;
                probe.blockHead("GEOM1S  ");
                probe.key(1);
                probe.rec({0});
                probe.key(3);
                size_t at = probe.b.size() + (big ? 3 : 0);
                w.b[at] = (unsigned char)(w.b[at] + 4);
                Opened o(w, "lead");
                char name[9];
                int trailer[7], header[4], recnum, endflag;
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                ASSERT_EQ(endflag, 0);
                int dst[4], nread, status, failed;
                vdm_NASLibioReadData(o.io, dst, 3, 0, &nread, &status, &failed);
                EXPECT_EQ(failed, 1);
                vdm_NASLibioReadData(o.io, dst, 3, 0, &nread, &status, &failed);
                EXPECT_EQ(failed, 1); // stays failed until the code is taken
                EXPECT_EQ(vdm_NASLibioError(o.io), 12);
            }
            // a key beyond the bytes left: refused before the buffers grow
            {
                Writer w;
                w.ws = ws;
                w.big = big;
                w.blockHead("OUGV1   ");
                w.key(1);
                w.rec({0});
                w.key(0x7ffffff0);
                w.rec({1, 2});
                Opened o(w, "huge");
                char name[9];
                int trailer[7], header[4], recnum, endflag;
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                ASSERT_EQ(endflag, 0);
                int dst[4], nread, status, failed;
                vdm_NASLibioReadData(o.io, dst, 2, 0, &nread, &status, &failed);
                EXPECT_EQ(failed, 1);
                EXPECT_EQ(o.io->capacity, 100000);
                EXPECT_EQ(vdm_NASLibioError(o.io), 12);
            }
            // file cut inside a data record
            {
                Writer w = sample(ws, big, "NX10.1  ");
                size_t cut = w.b.size() - 3 * (8 + ws) - 20;
                w.b.resize(cut);
                Opened o(w, "cutrec");
                char name[9];
                int trailer[7], header[4], recnum, endflag;
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                ASSERT_EQ(endflag, 0);
                int dst[8], nread, status = 0, failed = 0;
                for (int i = 0; i < 6 && !failed && status != 2; i++)
                    vdm_NASLibioReadData(o.io, dst, 4, 0, &nread, &status, &failed);
                EXPECT_EQ(failed, 1);
                EXPECT_EQ(vdm_NASLibioError(o.io), 12);
            }
            // file cut inside a block head: the end of the blocks, no error,
            // and the cut is still told
            {
                Writer w;
                w.ws = ws;
                w.big = big;
                w.label("NX10.1  ");
                w.blockHead("GEOM1S  ");
                w.b.resize(w.b.size() - 10);
                Opened o(w, "cuthead");
                char name[9];
                int trailer[7], header[4], recnum, endflag;
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                EXPECT_EQ(endflag, 1);
                EXPECT_EQ(vdm_NASLibioError(o.io), 0);
                EXPECT_EQ(o.io->endcut, 1);
                EXPECT_STREQ(name, "GEOM1S  ");
                char why[200];
                vdm_NASLibioFailReason(o.io, why, sizeof why);
                EXPECT_NE(std::string(why).find("it is cut short"), std::string::npos) << why;
            }
            // a block head whose key is not the one its place calls for is
            // damage, not an end: still an error
            {
                Writer w;
                w.ws = ws;
                w.big = big;
                w.label("NX10.1  ");
                w.key(2);
                w.text("GEOM1S  ");
                w.key(-1);
                w.key(5);
                w.rec({1, 2, 3, 4, 5});
                w.key(-2);
                Opened o(w, "badkey");
                char name[9];
                int trailer[7], header[4], recnum, endflag;
                vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
                EXPECT_EQ(endflag, 1);
                EXPECT_EQ(vdm_NASLibioError(o.io), 12);
                EXPECT_EQ(o.io->endcut, 0);
            }
        }
}

TEST(NASLibio, UnknownParameterTypeIsEnumError)
{
    vdm_NASLibio* io = vdm_NASLibioBegin();
    vdm_NASLibioSetParami(io, 1, 1);
    EXPECT_EQ(io->param1, 1);
    {
        kittest::ReportCapture cap;
        vdm_NASLibioSetParami(io, 4, 1);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vdm_NASLibioSetParami");
        EXPECT_EQ(cap.reports()[0].text, "type= 4");
    }
    EXPECT_EQ(vdm_NASLibioError(io), 2);
    int v = 99;
    vdm_NASLibioGetParami(io, 3, &v);
    EXPECT_EQ(v, 2);
    int err = -1;
    vdm_NASLibioOpen(io, "/nonexistent/dir/x.op2", &err);
    EXPECT_EQ(err, 6);
    vdm_NASLibioEnd(io);
}
std::string dataDir()
{
    return corvex_test::DataPath("nastran/");
}

// node id -> basic coordinates of the mesh a reader built
std::map<int, std::vector<double>> nodesOf(vdm_NASLib* lib, bool byindex = false)
{
    std::map<int, std::vector<double>> out;
    vis_Connect* c = vdm_NASLibGetConnect(lib);
    if (!c)
        return out;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        int id = 0;
        double x[1][3];
        vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        vis_ConnectCoordsdv(c, 1, &i, x);
        out[byindex ? i : id] = {x[0][0], x[0][1], x[0][2]};
    }
    return out;
}

struct RealFile
{
    const char* path;
    int wide;
    int nodes;
    int sample;
    double x[3];
    bool byindex; // grids only from the grid point definitions: no ids
};

// Counts and sample grids as the independent reader gave them (expected.json).
TEST(NASLib, RealFilesGiveTheirGrids)
{
    const RealFile files[] = {
        {"unit_pload4_chexa/chexa.op2", 0, 8, 28, {0.0, 1.0, 2.0}, false},
        {"unit_pload4_ctetra10/ctetra10.op2", 0, 10, 26, {0.5, 0.5, 0.0}, false},
        {"sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2",
         0,
         25,
         25,
         {1.0, 0.0, -3.0},
         false},
        {"sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2",
         0,
         25,
         13,
         {0.5, 0.5, 3.0},
         false},
        {"d173_64bit/d173.op2", 1, 172, 172, {2418.0, 4.31591, 1800.0}, false},
    };
    for (const RealFile& f : files)
    {
        SCOPED_TRACE(f.path);
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, (dataDir() + f.path).c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        float version;
        char text[64];
        int variant, wide = -1, swap = -1;
        vdm_NASLibGetVersion(lib, &version, text, &variant, &wide, &swap);
        EXPECT_EQ(wide, f.wide);
        EXPECT_EQ(swap, 0);
        EXPECT_GE(vdm_NASLibFindBlock(lib, "OUGV1   "), 0);
        auto nodes = nodesOf(lib, f.byindex);
        EXPECT_EQ((int)nodes.size(), f.nodes);
        ASSERT_EQ(nodes.count(f.sample), 1u);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(nodes[f.sample][k], f.x[k], 1e-5 * (1.0 + std::fabs(f.x[k])));
    }
}

// A small model: a cylindrical system from CSTM, a grid in it, a grid in the
// basic system, a result block before the model and an unknown block.
// ends: where the label and each block end; cstmHead: where the CSTM
// block's head ends
Writer smallModel(int ws, bool big, std::vector<size_t>* ends = nullptr, size_t* cstmHead = nullptr)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    if (ends)
        ends->push_back(w.b.size());
    w.blockHead("OUGV1   ");
    w.logical({{1, 2, 3}});
    w.blockEnd();
    if (ends)
        ends->push_back(w.b.size());
    w.blockHead("GEOM1   ");
    w.key(1);
    w.rec({0});
    w.key(3);
    w.rec({4501, 45, 1});
    for (int g = 0; g < 2; g++)
    {
        w.key(8);
        w.marker(8 * ws);
        w.put((uint64_t)(int64_t)(g == 0 ? 7 : 8), ws);
        w.put((uint64_t)(int64_t)(g == 0 ? 5 : 0), ws);
        for (double d : {2.0, 90.0, 4.0})
        {
            if (ws == 8)
            {
                uint64_t u;
                std::memcpy(&u, &d, 8);
                w.put(u, 8);
            }
            else
            {
                float fl = (float)d;
                uint32_t u;
                std::memcpy(&u, &fl, 4);
                w.put(u, 4);
            }
        }
        w.put(0, ws);
        w.put(0, ws);
        w.put(0, ws);
        w.marker(8 * ws);
    }
    w.key(-1);
    w.blockEnd();
    if (ends)
        ends->push_back(w.b.size());
    // CSTM, older layout: system 5 cylindrical at (10, 0, 0), axes of the basic system;
    // system 6 of type 9 is no system at all and is passed over
    w.key(2);
    w.text("CSTM    ");
    w.key(-1);
    w.key(7);
    w.rec({101, 2, 2, 0, 0, 0, 0});
    w.key(-2);
    w.key(1);
    w.rec({0});
    w.key(2);
    w.text("CSTM    ");
    w.key(-3);
    if (cstmHead)
        *cstmHead = w.b.size();
    w.key(1);
    w.rec({0});
    for (int sys : {6, 5})
    {
        w.key(14);
        w.marker(14 * ws);
        w.put((uint64_t)(int64_t)sys, ws);
        w.put((uint64_t)(int64_t)(sys == 5 ? 2 : 9), ws);
        for (double d : {10.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0})
        {
            if (ws == 8)
            {
                uint64_t u;
                std::memcpy(&u, &d, 8);
                w.put(u, 8);
            }
            else
            {
                float fl = (float)d;
                uint32_t u;
                std::memcpy(&u, &fl, 4);
                w.put(u, 4);
            }
        }
        w.marker(14 * ws);
    }
    w.key(-1);
    w.blockEnd();
    if (ends)
        ends->push_back(w.b.size());
    w.blockHead("XYZZY   ");
    w.logical({{1}, {2}});
    w.blockEnd();
    if (ends)
        ends->push_back(w.b.size());
    return w;
}

TEST(NASLib, GridsInLocalSystemsAndTheBlockDirectory)
{
    for (int ws : {4, 8})
        for (bool big : {false, true})
        {
            SCOPED_TRACE(std::to_string(ws) + (big ? " big" : " little"));
            Writer w = smallModel(ws, big);
            std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                     vdm_NASLibEnd);
            vdm_NASLib* lib = owner.get();
            vdm_NASLibOpen(lib, writeFile(w.b, "model").c_str());
            ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
            ASSERT_EQ(vdm_NASLibNumBlocks(lib), 4);
            char name[9];
            int64_t pos;
            int trailer[7];
            vdm_NASLibGetBlock(lib, 2, name, &pos, trailer);
            EXPECT_STREQ(name, "CSTM    ");
            EXPECT_EQ(trailer[2], 2);
            EXPECT_GT(pos, 0);
            EXPECT_EQ(vdm_NASLibFindBlock(lib, "XYZZY   "), 3);
            EXPECT_EQ(vdm_NASLibNumCoordSys(lib), 1);
            auto nodes = nodesOf(lib);
            ASSERT_EQ(nodes.size(), 2u);
            // r 2 at 90 degrees about the system's z axis, z 4: (10, 2, 4)
            EXPECT_NEAR(nodes[7][0], 10.0, 1e-6);
            EXPECT_NEAR(nodes[7][1], 2.0, 1e-6);
            EXPECT_NEAR(nodes[7][2], 4.0, 1e-6);
            EXPECT_NEAR(nodes[8][1], 90.0, 1e-6);

            kittest::ReportCapture cap;
            vdm_NASLibOpen(lib, "again");
            EXPECT_EQ(vdm_NASLibError(lib), 8);
            EXPECT_STREQ(lib->errtext, "Library already open");
        }
}

TEST(NASLib, CutBlockHeadIsIOErrorAndMissingFileNamesIt)
{
    Writer w = smallModel(4, false);
    Writer head;
    head.label("NX10.1  ");
    head.blockHead("OUGV1   ");
    head.logical({{1, 2, 3}});
    head.blockEnd();
    w.b.resize(head.b.size() + 30); // inside the GEOM1 block's head
    kittest::ReportCapture cap;
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_NASLibOpen(lib, writeFile(w.b, "cut").c_str());
    EXPECT_EQ(vdm_NASLibError(lib), 12);
    // a read error says what the reading met; each of these files is cut
    EXPECT_EQ(std::string(lib->errtext).rfind("IO error: ", 0), 0u) << lib->errtext;
    EXPECT_NE(std::string(lib->errtext).find("cut short"), std::string::npos) << lib->errtext;
    EXPECT_EQ(vdm_NASLibNumBlocks(lib), 0);
    vdm_NASLibOpen(lib, "/nonexistent/m.op2");
    EXPECT_EQ(vdm_NASLibError(lib), 6);
    EXPECT_STREQ(lib->errtext, "filename= /nonexistent/m.op2");
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vdm_NASLibOpen");
    vdm_NASLibEnd(lib);
}
// A refused header says, after the file's name, which of its records the
// reading found wrong and how.
TEST(NASLib, DamagedHeaderIsRefusedWithItsReason)
{
    Writer head;
    head.label("NX10.1  ");
    head.blockHead("OUGV1   ");
    head.logical({{1, 2, 3}});
    head.blockEnd();
    // little-endian 4-byte words: the first key's word at 4, the date
    // record at 12..31, the title key's word at 36, the end mark's at 124
    auto word = [](std::vector<unsigned char> b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    std::vector<unsigned char> cut(head.b.begin(), head.b.begin() + 60);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    } cases[] = {
        {"first-mark", word(head.b, 0, 12),
         "not a NASTRAN OUTPUT2 file: its first record is not one word long in either byte "
         "order"},
        {"first-key", word(head.b, 4, 5),
         "not a NASTRAN OUTPUT2 file: it begins with the count 5 where 3 (a header) or 2 (a "
         "data block) belongs"},
        {"title-key", word(head.b, 36, 5),
         "the file header is damaged: the title record is announced with the count 5 where 7 "
         "belongs"},
        {"date-mark", word(head.b, 28, 16),
         "the file header is damaged: the date record does not fit its length marks"},
        {"end-key", word(head.b, 124, 9),
         "the file header is damaged: the header's end mark is announced with the count 9 "
         "where 0 belongs"},
        {"cut", cut, "the file ends inside the header, in the title record: it is cut short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = writeFile(c.bytes, (std::string("head_") + c.name).c_str());
        kittest::ReportCapture cap;
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_NASLibOpen(lib, path.c_str());
        EXPECT_EQ(vdm_NASLibError(lib), 12);
        EXPECT_EQ(std::string(lib->errtext), "filename= " + path + "\n" + c.reason);
        vdm_NASLibEnd(lib);
    }
}

// A logical record with a record number: every call hands over one whole
// physical record (its k+1 words), and the skip ends with 10R+1.
TEST(NASLibio, NumberedRecordsComeWholeAndEndWithTheirNumber)
{
    for (int ws : {4, 8})
    {
        SCOPED_TRACE(ws);
        Writer w;
        w.ws = ws;
        w.label("OS2017  ");
        w.blockHead("OPHIG   ");
        w.key(1);
        w.rec({3});
        w.key(2);
        w.rec({11, 12, 13});
        w.key(1);
        w.rec({14, 15});
        w.key(-1);
        w.blockEnd();
        Opened o(w, "numbered");
        ASSERT_EQ(o.lerr, 0);
        char name[9];
        int trailer[7], header[4], recnum, endflag;
        vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
        ASSERT_EQ(endflag, 0);
        int dst[8] = {0};
        int nread, status, failed;
        vdm_NASLibioReadData(o.io, dst, 8, 0, &nread, &status, &failed);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(nread, 3);
        EXPECT_EQ(dst[2], 13);
        // a request shorter than the record still takes it whole, but the
        // destination only gets the words asked for
        dst[1] = -1;
        vdm_NASLibioReadData(o.io, dst, 1, 1, &nread, &status, &failed);
        EXPECT_EQ(nread, 2);
        EXPECT_EQ(status, 31);
        EXPECT_EQ(dst[0], 14);
        EXPECT_EQ(dst[1], -1);
        int both[2];
        vdm_NASLibioGetInteger(o.io, 0, 2, both);
        EXPECT_EQ(both[1], 15);
    }
}

// Files without a label may give a block head as one 8-word record: trailer
// words 1 to 4, then the name.
TEST(NASLibio, EightWordHeadOfUnlabelledFiles)
{
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big);
        Writer w;
        w.big = big;
        w.blockHead("FIRST   ");
        w.blockEnd();
        w.marker(32);
        for (int64_t v : {7, 8, 9, 10})
            w.put((uint64_t)v, 4);
        const char nm[] = "BGPDT   ";
        w.b.insert(w.b.end(), nm, nm + 8);
        w.put(0, 4);
        w.put(0, 4);
        w.marker(32);
        Opened o(w, "unlabelled");
        ASSERT_EQ(o.err, 0);
        ASSERT_EQ(o.lerr, 0);
        char name[9];
        int trailer[7], header[4], recnum, endflag;
        vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
        ASSERT_EQ(endflag, 0);
        EXPECT_STREQ(name, "FIRST   ");
        int nread, status, failed;
        vdm_NASLibioReadData(o.io, nullptr, 0, 1, &nread, &status, &failed);
        EXPECT_EQ(status, 2);
        vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
        ASSERT_EQ(endflag, 0);
        EXPECT_STREQ(name, "BGPDT   ");
        EXPECT_EQ(trailer[0], 7);
        EXPECT_EQ(trailer[3], 10);
        EXPECT_EQ(recnum, -1);
        vdm_NASLibioReadDBHead(o.io, name, trailer, header, &recnum, &endflag);
        EXPECT_EQ(endflag, 1);
        EXPECT_EQ(vdm_NASLibioError(o.io), 0);
    }
}
TEST(NASLib, RecordKeysDecode)
{
    struct Case
    {
        int key[3];
        int type, variant, hint;
    } cases[] = {
        {{4501, 45, 1}, 1, 1, 0},     {{65535, 65535, 65535}, 65535, 0, 0},
        {{2408, 24, 10008}, 8, 1, 0},                              // w3 / 10000 = 1: odd
        {{1, 1, 20001}, 1, 2, 0},     {{1, 1, 1030001}, 1, 1, 10}, // hint 10, w3 / 10000 = 103: odd
        {{1, 1, 1040001}, 1, 2, 10},
    };
    for (const Case& c : cases)
    {
        int type = -1, variant = -1, hint = -1;
        vdm_NASLib_DecodeKey(c.key, &type, &variant, &hint);
        EXPECT_EQ(type, c.type) << c.key[2];
        EXPECT_EQ(variant, c.variant) << c.key[2];
        EXPECT_EQ(hint, c.hint) << c.key[2];
    }
}

// One word of a GEOM1 entry: an integer, a real in the file's word, or a
// double spread over two 4-byte words.
struct Word
{
    int kind; // 0 integer, 1 real, 2 double pair
    double v;
};

void putEntryWords(Writer& w, const std::vector<Word>& ws)
{
    int64_t words = 0;
    for (const Word& x : ws)
        words += x.kind == 2 ? 2 : 1;
    w.marker(words * w.ws);
    for (const Word& x : ws)
    {
        if (x.kind == 0)
            w.put((uint64_t)(int64_t)x.v, w.ws);
        else if (x.kind == 2 || w.ws == 8)
        {
            uint64_t u;
            std::memcpy(&u, &x.v, 8);
            w.put(u, 8);
        }
        else
        {
            float f = (float)x.v;
            uint32_t u;
            std::memcpy(&u, &f, 4);
            w.put(u, 4);
        }
    }
    w.marker(words * w.ws);
}

// Grids of both layouts: a filler key, a scalar point (CP -1), a repeated id
// (first definition kept), a negative id (dropped) and grids whose
// coordinates are doubles in word pairs.
TEST(NASLib, GridRecordsOfBothLayouts)
{
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big);
        Writer w;
        w.big = big;
        w.label("NX10.1  ");
        w.blockHead("GEOM1   ");
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({65535, 65535, 65535});
        w.key(3);
        w.rec({4501, 45, 1});
        const double third = 1.0 / 3.0;
        for (auto e : std::vector<std::vector<Word>>{
                 {{0, 1}, {0, -1}, {1, 1.5}, {1, 2.5}, {1, 3.5}, {0, -1}, {0, 0}, {0, 0}},
                 {{0, 1}, {0, 0}, {1, 9}, {1, 9}, {1, 9}, {0, 0}, {0, 0}, {0, 0}},
                 {{0, -4}, {0, 0}, {1, 9}, {1, 9}, {1, 9}, {0, 0}, {0, 0}, {0, 0}}})
        {
            w.key(8);
            putEntryWords(w, e);
        }
        w.key(-1);
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({4501, 45, 1020001}); // hint 10, doubles in pairs
        w.key(10);
        putEntryWords(w, {{0, 2}, {0, 0}, {2, third}, {2, -1e300}, {2, 0.1}, {0, 0}, {0, 0}});
        w.key(-1);
        w.blockEnd();
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, writeFile(w.b, "grids").c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        auto nodes = nodesOf(lib);
        ASSERT_EQ(nodes.size(), 2u);
        // the scalar point stands at the origin, whatever the entry gives
        EXPECT_EQ(nodes[1], (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(nodes[2], (std::vector<double>{third, -1e300, 0.1}));
    }
}
// CSTM of two records: entries (id, type, -, position) and then the values,
// as floats (trailer word 5 = 1) or as doubles in word pairs (any other).
TEST(NASLib, TwoRecordSystemTables)
{
    // precision 3: the trailer says single precision over values written as
    // doubles, as some files have it; the directions read as floats are no
    // cosines and the values are read again as doubles
    for (int ws : {4, 8})
        for (bool big : {false, true})
            for (int prec : {1, 2, 3})
            {
                SCOPED_TRACE(std::to_string(ws) + (big ? " big " : " little ") +
                             std::to_string(prec));
                Writer w;
                w.ws = ws;
                w.big = big;
                w.label("NX10.1  ");
                w.blockHead("GEOM1   ");
                w.key(1);
                w.rec({0});
                w.key(3);
                w.rec({4501, 45, 1});
                w.key(16);
                putEntryWords(w, {{0, 7}, {0, 5}, {1, 2}, {1, 90}, {1, 4}, {0, 0}, {0, 0}, {0, 0},
                                  {0, 8}, {0, 9}, {1, 1}, {1, 2}, {1, 3}, {0, 0}, {0, 0}, {0, 0}});
                w.key(-1);
                w.blockEnd();
                w.key(2);
                w.text("CSTM    ");
                w.key(-1);
                w.key(7);
                w.rec({101, 0, 2, 1, prec == 3 ? 1 : prec, 24, 0});
                w.key(-2);
                w.key(1);
                w.rec({0});
                w.key(2);
                w.text("CSTM    ");
                w.key(-3);
                // system 5 is cylindrical; system 9 of type 4 has no kit form and
                // is still placed: its origin and axes turn its grids
                w.logical({{9, 4, 0, 13, 5, 2, 0, 1}});
                w.key(1);
                w.rec({0});
                const int kind = (prec == 1 || ws == 8) ? 1 : 2;
                std::vector<Word> values;
                for (double d : {10.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0})
                    values.push_back({kind, d});
                // system 9: origin (0, 0, 5), its x along global y, y along -x
                for (double d : {0.0, 0.0, 5.0, 0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0})
                    values.push_back({kind, d});
                int64_t words = 0;
                for (const Word& x : values)
                    words += (x.kind == 2 ? 2 : 1);
                w.key(words);
                putEntryWords(w, values);
                w.key(-1);
                w.blockEnd();
                std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                         vdm_NASLibEnd);
                vdm_NASLib* lib = owner.get();
                vdm_NASLibOpen(lib, writeFile(w.b, "cstm2").c_str());
                ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
                EXPECT_EQ(vdm_NASLibNumCoordSys(lib), 2);
                auto nodes = nodesOf(lib);
                ASSERT_EQ(nodes.size(), 2u);
                EXPECT_NEAR(nodes[7][0], 10.0, 1e-6);
                EXPECT_NEAR(nodes[7][1], 2.0, 1e-6);
                EXPECT_NEAR(nodes[7][2], 4.0, 1e-6);
                // (1, 2, 3) in system 9: -2, 1, 5 + 3
                EXPECT_NEAR(nodes[8][0], -2.0, 1e-6);
                EXPECT_NEAR(nodes[8][1], 1.0, 1e-6);
                EXPECT_NEAR(nodes[8][2], 8.0, 1e-6);
            }
}
// The model cut at many places, as a run killed while it wrote leaves it. A
// cut between two blocks is a clean end of the file (the blocks before it
// open, or, before any grid, there is no model). A cut inside a block the
// model is read from, or before any grid, is an "IO error" that says the
// file is cut short. A cut anywhere else (inside a block head, inside a
// block the model does not need) opens the whole blocks before it and
// says so once, with no error.
TEST(NASLib, EveryCutOpensTheWholeBlocksBeforeItOrIsAnIOError)
{
    for (int ws : {4, 8})
    {
        std::vector<size_t> ends;
        // blocks in the file: OUGV1 (no model), GEOM1 and CSTM (the
        // model), XYZZY (no model)
        size_t cstmHeadEnd = 0;
        Writer whole = smallModel(ws, ws == 8, &ends, &cstmHeadEnd);
        // every block end and the bytes beside it, and a spread of cuts
        // inside records and heads
        std::vector<size_t> cuts;
        for (size_t e : ends)
            for (size_t c : {e - 1, e, e + 1})
                if (c >= ends.front() && c < whole.b.size())
                    cuts.push_back(c);
        for (size_t c = ends.front() + 3; c < whole.b.size(); c += 29)
            cuts.push_back(c);
        for (size_t cut : cuts)
        {
            SCOPED_TRACE(std::to_string(ws) + " cut " + std::to_string(cut));
            Writer w = whole;
            w.b.resize(cut);
            kittest::ReportCapture cap;
            std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(),
                                                                     vdm_NASLibEnd);
            vdm_NASLib* lib = owner.get();
            const std::string path = writeFile(w.b, "cutmodel");
            vdm_NASLibOpen(lib, path.c_str());
            // the block (from 1) the cut lies in or, at a block end, the
            // blocks before it
            size_t block = 0;
            bool boundary = false;
            for (size_t k = 0; k < ends.size(); k++)
            {
                if (ends[k] == cut)
                    boundary = true;
                if (ends[k] <= cut)
                    block = k + (ends[k] == cut ? 0 : 1);
            }
            const bool kept = !boundary && (block == 4 || (block == 3 && cut < cstmHeadEnd));
            if (boundary && block < 2)
            {
                // a clean end before the grids of the second block: no model
                EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_OPERATION);
                EXPECT_STREQ(lib->errtext, "No nodes or elements defined");
            }
            else if (boundary)
            {
                ASSERT_EQ(vdm_NASLibError(lib), 0);
                EXPECT_EQ(vdm_NASLibNumBlocks(lib), (int)block);
                EXPECT_TRUE(cap.reports().empty());
            }
            else if (kept)
            {
                ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
                EXPECT_EQ(vdm_NASLibNumBlocks(lib), (int)block - 1);
                EXPECT_EQ(nodesOf(lib).size(), 2u);
                // told once, as the file opens: which block, what opened
                ASSERT_EQ(cap.reports().size(), 1u);
                const std::string& text = cap.reports()[0].text;
                EXPECT_EQ(text.rfind("Data block " + std::to_string(block), 0), 0u) << text;
                EXPECT_NE(text.find(" is incomplete, filename= " + path + "; " +
                                    std::to_string(block - 1) + " whole data blocks opened"),
                          std::string::npos)
                    << text;
            }
            else
            {
                ASSERT_EQ(vdm_NASLibError(lib), 12);
                // a read error says what the reading met; each of these files is cut
                EXPECT_EQ(std::string(lib->errtext).rfind("IO error: ", 0), 0u) << lib->errtext;
                EXPECT_NE(std::string(lib->errtext).find("cut short"), std::string::npos)
                    << lib->errtext;
            }
        }
    }
}

// Element records: shell entries one word longer than the usual layout (as
// older producers write them) and a 20-grid solid record holding only its
// corners. (An element on a grid the file never defines fails the open:
// NASOP2Elem.ElementOnAnUndefinedGridFailsTheOpen.)
TEST(NASLib, ElementRecordsOfTheModelTables)
{
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big);
        Writer w;
        w.big = big;
        w.label("NX10.1  ");
        w.blockHead("GEOM1   ");
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({4501, 45, 1});
        for (int id = 1; id <= 8; id++)
        {
            w.key(8);
            putEntryWords(
                w,
                {{0, (double)id}, {0, 0}, {1, (double)id}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}});
        }
        w.key(-1);
        w.blockEnd();
        w.blockHead("GEOM2   ");
        // CQUAD4 entries of 15 words: id, PID, 4 grids, theta, ZOFFS, 0,
        // TFLAG, T1..T4 and one more word
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({5408, 54, 177});
        for (int id : {10, 11})
        {
            w.key(15);
            putEntryWords(w, {{0, (double)id},
                              {0, 7},
                              {0, (double)id - 9},
                              {0, (double)id - 8},
                              {0, (double)id - 7},
                              {0, (double)id - 6},
                              {1, 0},
                              {1, 0},
                              {0, 0},
                              {0, 0},
                              {1, 0.5},
                              {1, 0.5},
                              {1, 0.5},
                              {1, 0.5},
                              {0, 0}});
        }
        w.key(-1);
        // CHEXA of 22 words with the twelve midside grids 0
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({7308, 73, 253});
        w.key(22);
        w.rec({20, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // the same id and shape again: the first definition stays
        w.key(22);
        w.rec({20, 5, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        w.key(-2);
        // scalar points: 0 and an id already a grid are passed over
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({5551, 49, 105});
        w.key(4);
        w.rec({50, 0, 3, 51});
        w.key(-4);
        // CONROD: grids from word 1, MID word 3
        w.key(1);
        w.rec({0});
        w.key(3);
        w.rec({1601, 16, 47});
        w.key(8);
        w.rec({40, 3, 4, 9, 0, 0, 0, 0});
        w.key(-4);
        w.blockEnd();
        std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> owner(vdm_NASLibBegin(), vdm_NASLibEnd);
        vdm_NASLib* lib = owner.get();
        vdm_NASLibOpen(lib, writeFile(w.b, "elems").c_str());
        ASSERT_EQ(vdm_NASLibError(lib), 0) << lib->errtext;
        vis_Connect* c = vdm_NASLibGetConnect(lib);
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        ASSERT_EQ(nn, 10);
        ASSERT_EQ(ne, 4);
        int sp[2] = {9, 10}, spids[2] = {0, 0};
        vis_ConnectNodeAssoc(c, 10, 2, sp, spids);
        EXPECT_EQ(std::vector<int>(spids, spids + 2), (std::vector<int>{50, 51}));
        const int ids[4] = {10, 11, 20, 40};
        // the rod's own values make the model's first property
        const int pids[4] = {7, 7, 2, 1};
        const std::vector<int> nodes[4] = {
            {1, 2, 3, 4}, {2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4}};
        const int shapes[4] = {SYS_SHAPE_QUADRILATERAL, SYS_SHAPE_QUADRILATERAL,
                               SYS_SHAPE_HEXAHEDRON, SYS_SHAPE_LINE};
        const int maxis[4] = {0, 0, 2, 0}; // the solid falls back to its corners
        int mid = 0, four = 4;
        vis_ConnectElemAssoc(c, 1, 1, &four, &mid);
        EXPECT_EQ(mid, 9);
        for (int i = 1; i <= 4; i++)
        {
            int id = 0, pid = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0, ix[32];
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
            vis_ConnectElemAssoc(c, 2, 1, &i, &pid);
            vis_ConnectTopology(c, i, &shape, &maxi, &maxj, &maxk);
            vis_ConnectElemNode(c, i, &n, ix);
            EXPECT_EQ(id, ids[i - 1]);
            EXPECT_EQ(pid, pids[i - 1]);
            EXPECT_EQ(shape, shapes[i - 1]);
            EXPECT_EQ(maxi, maxis[i - 1]);
            // node indices are the grid ids here: grids 1..8 in order
            EXPECT_EQ(std::vector<int>(ix, ix + n), nodes[i - 1]);
        }
    }
}
} // namespace vdmnaslibio_test
