// Reading a large record file through the ANSYS record reader and a large
// XDB database through its page reader, record by record, against a plain
// read() of the same file in the same run. Prints both ratios at the end.
// CORVEX_BENCH_MB sets the size of each generated file (400 by default).
#include "vdm_anslibio.h"
#include "vdm_xdbio.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_plain_read.h"
#include "bench_ratio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kRecordWords = 1000; // doubles: 500 values a record
const int kPage = 4096;        // XDB page words
const int kXdbRec = 8;         // XDB record length

// Size of each generated file in 4-byte words: 400 MB gives 400 * 1024 * 1024 / 4 = 104857600.
// Zero, negative or non-numeric settings fall back to 400.
int64_t fileWords()
{
    const char* mb = std::getenv("CORVEX_BENCH_MB");
    int64_t n = mb ? std::atoll(mb) : 400;
    return (n > 0 ? n : 400) * 1024 * 1024 / 4;
}

std::string scratch(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + std::to_string(getpid());
}

const std::string& ansPath()
{
    static std::string path = []
    {
        std::string p = scratch("bench_kit_fileio_rst");
        FILE* f = std::fopen(p.c_str(), "wb");
        std::vector<int> w;
        // Writes one record as length, flags, data and a trailing zero word, and returns the words
        // it took, which is the data plus 3. The caller adds these up to know how far the file has
        // grown. The buffer w is reused between calls.
        auto rec = [&](int flags, const std::vector<int>& data)
        {
            w.clear();
            w.push_back((int)data.size());
            w.push_back(flags);
            w.insert(w.end(), data.begin(), data.end());
            w.push_back(0);
            std::fwrite(w.data(), 4, w.size(), f);
            return (int64_t)w.size();
        };
        std::vector<int> head(100, 0);
        // Just the four characters are copied, without a terminator, to fill exactly one word.
        std::memcpy(&head[9], "0.81", 4);
        int64_t words = rec((int)0x80000000u, head);
        std::vector<int> res(80, 0);
        res[0] = 12;
        words += rec((int)0x80000000u, res);
        // 500 doubles fill the 1000 words of a record. They are copied bit by bit into an int
        // vector because rec takes its data as words.
        std::vector<double> vals(kRecordWords / 2);
        for (size_t i = 0; i < vals.size(); i++)
            vals[i] = 1.0 + (double)i * 0.25;
        std::vector<int> data(kRecordWords);
        std::memcpy(data.data(), vals.data(), kRecordWords * 4);
        // The size is tested before each record, so the file ends at the target or less than one
        // record of 1003 words beyond it. At 400 MB that makes 104544 data records after the 186
        // words of headers.
        while (words < fileWords())
            words += rec(0, data);
        std::fclose(f);
        return p;
    }();
    return path;
}

const std::string& xdbPath()
{
    static std::string path = []
    {
        std::string p = scratch("bench_kit_fileio_xdb");
        FILE* f = std::fopen(p.c_str(), "wb");
        // With 4096 words a page, 400 MB gives 25600 pages. At least four are written, so two data
        // pages follow the two leading ones.
        int64_t pages = fileWords() / kPage;
        if (pages < 4)
            pages = 4;
        std::vector<int> page(kPage, 0);
        page[0] = kPage;
        page[1] = 1;
        page[8] = 2;
        std::fwrite(page.data(), 4, kPage, f);
        std::fill(page.begin(), page.end(), 0);
        // The second page describes one table, BENCHREC. Its entry holds the record length, and
        // the 3 agrees with the page number at which the data loop below starts.
        page[3] = 1;
        std::memcpy(&page[4], "BENCHREC", 8);
        page[4 + 13] = 1;
        page[4 + 15] = 3;
        page[4 + 16] = kXdbRec;
        std::fwrite(page.data(), 4, kPage, f);
        // Four words lead each data page, which leaves room for (4096 - 4) / 8 = 511 records. They
        // end at word 4092, and the last four words of the page stay 0.
        const int per = (kPage - 4) / kXdbRec;
        for (int64_t pg = 3; pg <= pages; pg++)
        {
            std::fill(page.begin(), page.end(), 0);
            // Each data page names the next one, counting pages from 1, and the last holds 0 to
            // end the chain.
            page[1] = pg < pages ? (int)(pg + 1) : 0;
            page[3] = per;
            // Each word holds its own position in the page, so the last word of the first record
            // is 11 and that of the second is 19.
            for (int k = 4; k < 4 + per * kXdbRec; k++)
                page[k] = k;
            std::fwrite(page.data(), 4, kPage, f);
        }
        std::fclose(f);
        return p;
    }();
    return path;
}

void BM_PlainReadRecordFile(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, ansPath());
}

void BM_RecordReaderDoubles(benchmark::State& state)
{
    // The buffer has room for 1000 doubles, twice what a record of 1000 words holds, and is kept
    // across iterations so that its allocation is not timed.
    std::vector<double> v(kRecordWords);
    for (auto _ : state)
    {
        vdm_ANSLibio* io = vdm_ANSLibioBegin();
        int err = 0, n = 0;
        vdm_ANSLibioOpen(io, ansPath().c_str(), &err);
        int skip[100];
        // The two reads step over the leading integer records of 100 and 80 words, so that the
        // loop starts at the first record of doubles. The array is sized for the longer one.
        vdm_ANSLibioReadInt(io, 100, &n, skip, &err);
        vdm_ANSLibioReadInt(io, 100, &n, skip, &err);
        double sum = 0;
        // No record count is given; the loop runs until a read past the last record sets err. The
        // test after the read keeps that failed call out of the sum.
        while (err == 0)
        {
            vdm_ANSLibioReadDouble(io, kRecordWords, &n, v.data(), &err);
            if (err == 0)
                sum += v[n - 1];
        }
        vdm_ANSLibioEnd(io);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PlainReadXdbFile(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, xdbPath());
}

void BM_XdbRecords(benchmark::State& state)
{
    for (auto _ : state)
    {
        vdm_XDBio* io = vdm_XDBioBegin();
        // The table name has eight characters, so nine leave room for a terminator.
        char text[32], name[9];
        int err = 0, status = 0, kw = 0;
        vdm_XDBioOpen(io, xdbPath().c_str(), text, &err);
        // The order matters: go to the start of the directory, step to its first entry, then open
        // the data of that entry. The file holds a single table, so one step is enough.
        vdm_XDBioDirFirst(io);
        vdm_XDBioDirNext(io, name, &status);
        vdm_XDBioDataOpen(io, &kw);
        int64_t sum = 0;
        int v[kXdbRec];
        for (;;)
        {
            // Next moves to the following record and GetInt then takes its words. A status other
            // than 1 ends the loop, before the values of a record that is not there are used.
            vdm_XDBioNext(io, &status);
            if (status != 1)
                break;
            vdm_XDBioGetInt(io, 1, kXdbRec, v);
            sum += v[kXdbRec - 1];
        }
        vdm_XDBioEnd(io);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// Plain read and reader are registered in pairs over the same file, with three iterations each.
// The suffix in the names looked up in main follows from these settings.
BENCHMARK(BM_PlainReadRecordFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RecordReaderDoubles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainReadXdbFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_XdbRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // the end of each file is reported as a failed read: keep it quiet
    vut_setErrorHandler([](const char*, int, const char*) {});
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plainA = reporter.Time("BM_PlainReadRecordFile/iterations:3/real_time");
    const double ans = reporter.Time("BM_RecordReaderDoubles/iterations:3/real_time");
    const double plainX = reporter.Time("BM_PlainReadXdbFile/iterations:3/real_time");
    const double xdb = reporter.Time("BM_XdbRecords/iterations:3/real_time");
    // A baseline without a time, for instance one filtered out on the command line, prints no
    // ratio and causes no division by zero.
    if (plainA > 0.0)
        std::printf("record reader / plain read: %.2f\n", ans / plainA);
    if (plainX > 0.0)
        std::printf("XDB records / plain read: %.2f\n", xdb / plainX);
    std::remove(ansPath().c_str());
    std::remove(xdbPath().c_str());
    return 0;
}
