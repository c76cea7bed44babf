// Reading ahead on a thread: whatever the order of reads, peeks, skips and
// seeks, every word comes back as it lies in the file, and no thread is
// left once the reader rests, closes, fails to open or ends.
#include "../kit_test_util.h"
#include "test_vdm_ansscratch.h"
#include "vdm_anslibio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_ansahead
{
using Words = std::vector<int>;
const int kInt = (int)0x80000000u;

// A results file's two leading records, then words that each tell their
// own position: a word read from the wrong place cannot pass.
Words fileWords(int64_t total)
{
    Words w;
    Words head(100, 0);
    std::memcpy(&head[9], "19.2", 4);
    w.push_back(100);
    w.push_back(kInt);
    w.insert(w.end(), head.begin(), head.end());
    w.push_back(0);
    w.push_back(80);
    w.push_back(kInt);
    w.push_back(12);
    w.resize(w.size() + 79, 0);
    w.push_back(0);
    for (int64_t k = (int64_t)w.size(); k < total; k++)
        w.push_back((int)(uint32_t)(k * 2654435761u) ^ 0x5a5a);
    return w;
}

std::string saveWords(const Words& w)
{
    std::string path = test_vdm_ansscratch::scratchDir("kitansahead") + "/ahead.rst";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f)
    {
        std::fwrite(w.data(), 4, w.size(), f);
        std::fclose(f);
    }
    return path;
}

// the first word at or after `at` that differs from the file, else -1
int64_t firstWrong(const Words& file, int64_t at, const int* got, int64_t n)
{
    for (int64_t k = 0; k < n; k++)
        if (at + k >= (int64_t)file.size() || got[k] != file[(size_t)(at + k)])
            return at + k;
    return -1;
}

// The steps of one way of reading: read n words, peek n and skip some,
// seek to a word, or rest.
struct Step
{
    char op; // 'r' read, 'p' peek then skip `skip`, 's' seek, 'z' rest
    int64_t n;
    int64_t skip;
};
} // namespace test_vdm_ansahead

namespace ansahead = test_vdm_ansahead;

TEST(VdmANSAhead, EveryWordAsInTheFileWhateverTheOrderOfReads)
{
    // many read-ahead blocks, the last one short
    const int64_t total = 3300007;
    const ansahead::Words file = ansahead::fileWords(total);
    const std::string path = ansahead::saveWords(file);
    const int64_t big = VDM_ANSLIBIO_BUFWORDS;
    struct Case
    {
        const char* name;
        std::vector<ansahead::Step> steps;
        int repeat; // the steps again until the file ends
    } cases[] = {
        {"small reads to the end", {{'r', 1000, 0}}, 1},
        {"peeks refilling from inside the buffer", {{'p', big, big - 13}}, 1},
        {"long reads between short ones", {{'r', 70001, 0}, {'r', 5, 0}, {'r', 3 * big + 1, 0}}, 1},
        {"back and forth",
         {{'r', 700000, 0},
          {'s', 100, 0},
          {'r', 2000, 0},
          {'s', 2500000, 0},
          {'r', 400000, 0},
          {'s', 2600000, 0},
          {'r', 10, 0},
          {'s', 1200000, 0},
          {'p', big, 7}},
         0},
        {"resting in the middle",
         {{'r', 600001, 0}, {'z', 0, 0}, {'p', big, big - 1}, {'r', 999, 0}},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vdm_ANSLibio* io = vdm_ANSLibioBegin();
        int err = -1;
        vdm_ANSLibioOpen(io, path.c_str(), &err);
        ASSERT_EQ(err, 0);
        vdm_ANSLibioSeek32(io, 0, 0, &err);
        ASSERT_EQ(err, 0);
        int64_t at = 0, checked = 0;
        ansahead::Words got;
        size_t s = 0;
        while (s < c.steps.size())
        {
            const ansahead::Step& st = c.steps[s];
            if (st.op == 'r')
            {
                got.assign((size_t)st.n, 0);
                int64_t want = st.n < total - at ? st.n : total - at;
                ASSERT_EQ(vdm_ANSLibioReadWords(io, st.n, got.data()), want) << "at " << at;
                ASSERT_EQ(ansahead::firstWrong(file, at, got.data(), want), -1);
                at += want;
                checked += want;
            }
            else if (st.op == 'p')
            {
                const int* w = vdm_ANSLibioPeek(io, st.n);
                if (w == NULL)
                {
                    // only the file's end leaves fewer words than asked
                    ASSERT_LT(total - at, st.n) << "at " << at;
                    ASSERT_TRUE(c.repeat);
                    break;
                }
                ASSERT_EQ(ansahead::firstWrong(file, at, w, st.n), -1);
                vdm_ANSLibioSkip(io, st.skip);
                at += st.skip;
                checked += st.n;
            }
            else if (st.op == 's')
            {
                vdm_ANSLibioSeek32(io, (int)st.n, 0, &err);
                ASSERT_EQ(err, 0);
                at = st.n;
            }
            else
                vdm_ANSLibioRest(io);
            if (at >= total)
                break;
            s = c.repeat ? (s + 1) % c.steps.size() : s + 1;
        }
        EXPECT_GT(checked, 1000000);
        if (c.repeat && c.steps.back().op == 'r')
        {
            EXPECT_EQ(at, total);
        }
        vdm_ANSLibioEnd(io);
    }
    std::remove(path.c_str());
}

TEST(VdmANSAhead, NoThreadOutlivesRestCloseAFailedOpenOrEnd)
{
    const ansahead::Words file = ansahead::fileWords(2000003);
    const std::string path = ansahead::saveWords(file);
    const int before = test_vdm_ansscratch::readAheadThreads();
    std::vector<int> got(1000);
    // reads word after word until the reading runs ahead of them
    auto readOn = [&](vdm_ANSLibio* io)
    {
        for (int k = 0; k < 200; k++)
            if (vdm_ANSLibioReadWords(io, 1000, got.data()) != 1000)
                return false;
        return true;
    };
    const char* endings[] = {"rest", "close", "open a missing file",
                             "open a file that is no results file", "end"};
    const std::string notResults = ansahead::saveWords(ansahead::Words(5000, 7));
    kittest::ReportCapture quiet;
    for (const char* how : endings)
    {
        SCOPED_TRACE(how);
        vdm_ANSLibio* io = vdm_ANSLibioBegin();
        int err = -1;
        vdm_ANSLibioOpen(io, path.c_str(), &err);
        ASSERT_EQ(err, 0);
        ASSERT_TRUE(readOn(io));
        EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before + 1) << "nothing read ahead";
        std::string h(how);
        if (h == "rest")
        {
            vdm_ANSLibioRest(io);
            EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before);
            // the position stays: the next words are the file's next ones
            ASSERT_EQ(vdm_ANSLibioReadWords(io, 1000, got.data()), 1000);
            EXPECT_EQ(ansahead::firstWrong(file, 200000, got.data(), 1000), -1);
            // reading on starts the thread again, which Close ends
            ASSERT_TRUE(readOn(io));
            EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before + 1);
            EXPECT_EQ(ansahead::firstWrong(file, 201000 + 199000, got.data(), 1000), -1);
            vdm_ANSLibioClose(io);
        }
        else if (h == "close")
            vdm_ANSLibioClose(io);
        else if (h == "open a missing file")
        {
            vdm_ANSLibioOpen(io, (path + ".none").c_str(), &err);
            EXPECT_NE(err, 0);
        }
        else if (h == "open a file that is no results file")
        {
            vdm_ANSLibioOpen(io, notResults.c_str(), &err);
            EXPECT_NE(err, 0);
        }
        if (h != "end")
        {
            EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before);
        }
        vdm_ANSLibioEnd(io);
        EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before);
    }
    std::remove(path.c_str());
    std::remove(notResults.c_str());
}
