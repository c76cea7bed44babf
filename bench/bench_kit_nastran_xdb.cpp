// Opening a generated XDB database through the NASTRAN reader and reading its
// displacements: a square of 1M grids by default (CORVEX_BENCH_SIDE grids per
// edge sets it), its quadrilaterals, the grids' sequence numbers and one
// displacement table, written page by page in the layout the reader reads.
// The baseline is a plain read() of the same file in the same run; prints
// the ratio.
#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A missing variable, text that atoi turns into 0, or a value of 1 or less all give 1000. At least
// two grids per edge are needed, because the element table divides by n - 1.
int side()
{
    const char* n = std::getenv("CORVEX_BENCH_SIDE");
    int v = n ? std::atoi(n) : 1000;
    return v > 1 ? v : 1000;
}

// The page length in 4-byte words, not bytes, so a page takes 16,384 bytes in the file.
const int64_t kPage = 4096;

/* 4-byte words in the machine's order: page 1 the header, page 2 the
   directory, then the tables' data pages */
struct XdbFile
{
    // Opened and closed by xdbPath, not by this struct.
    FILE* f;
    // Pages flushed so far. Page numbers in the file start at 1, so the page being filled in the
    // buffer is number pages + 1.
    int64_t pages = 0;
    std::vector<uint32_t> page = std::vector<uint32_t>((size_t)kPage, 0);
    struct Entry
    {
        // Padded with blanks to eight characters and not null-terminated.
        char name[8];
        int64_t first, reclen;
        int subcase;
    };
    std::vector<Entry> entries;

    // Clearing the buffer after the write matters: fill callbacks leave some words of a record
    // unset, and those must reach the file as 0 rather than as leftovers of the page before.
    void flush()
    {
        std::fwrite(page.data(), 4, page.size(), f);
        std::fill(page.begin(), page.end(), 0u);
        pages++;
    }
    /* a table of n records of reclen words, filled record by record */
    void table(const char* name, int subcase, int64_t n, int64_t reclen,
               const std::function<void(int64_t, uint32_t*)>& fill)
    {
        Entry e;
        // The terminator of the name is not copied, so the blanks behind it stay. The name must
        // have at most eight characters, or the copy would run past the field.
        std::memset(e.name, ' ', 8);
        std::memcpy(e.name, name, std::strlen(name));
        // Recorded before any data page of the table is flushed, so it names the page that the
        // first flush below writes.
        e.first = pages + 1;
        e.reclen = reclen;
        e.subcase = subcase;
        entries.push_back(e);
        // The first four words of a page are its own header, and a record is never split over two
        // pages. With reclen 8 this gives 4092 / 8 = 511 records per page, with four words left
        // unused at the end.
        int64_t per = (kPage - 4) / reclen;
        for (int64_t r = 0; r < n; r += per)
        {
            int64_t count = std::min(per, n - r);
            // The link to the table's next page. The current page is pages + 1, so the next is
            // pages + 2; 0 ends the chain. For 1,000,000 records at 511 per page the table takes
            // 1957 pages, and the last one holds 484 records.
            page[1] = r + per < n ? (uint32_t)(pages + 2) : 0u;
            page[3] = (uint32_t)count;
            for (int64_t k = 0; k < count; k++)
                fill(r + k, &page[(size_t)(4 + k * reclen)]);
            flush();
        }
    }
};

// Copies the bits of the float into a page word. memcpy does this without breaking the aliasing
// rules, which a pointer cast would.
uint32_t real(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}

const std::string& xdbPath()
{
    // The lambda runs on the first call and writes the whole file; later calls return the stored
    // path. The process id in the name keeps runs side by side from sharing a file.
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_nastran_xdb" +
                        std::to_string(getpid()) + ".xdb";
        XdbFile x;
        x.f = std::fopen(p.c_str(), "wb");
        const int n = side();
        const int64_t nn = (int64_t)n * n, ne = (int64_t)(n - 1) * (n - 1);
        /* the header and the directory are written last, in place */
        x.flush();
        // The two empty pages reserve the places of the header and the directory, so the first
        // table starts at page 3.
        x.flush();
        // Ids run along x first: with n = 1000, record 1001 is grid 1002 at x = 1, y = 1. Words
        // that are not set here stay 0 from the cleared page.
        x.table("GRID", 0, nn, 8,
                [n](int64_t r, uint32_t* w)
                {
                    w[1] = (uint32_t)(r + 1);
                    w[2] = real((float)(r % n));
                    w[3] = real((float)(r / n));
                });
        x.table("CQD4", 0, ne, 14,
                [n](int64_t r, uint32_t* w)
                {
                    int64_t i = r % (n - 1), j = r / (n - 1);
                    // The first corner's grid id; a row has n grids but n - 1 elements, hence the
                    // two different divisors. With n = 1000, record 0 joins grids 1, 2, 1002 and
                    // 1001, and record 999 starts the second row at grid 1001.
                    int64_t g = 1 + i + j * n;
                    w[0] = (uint32_t)(r + 1);
                    w[1] = 1;
                    w[2] = (uint32_t)g;
                    w[3] = (uint32_t)(g + 1);
                    w[4] = (uint32_t)(g + 1 + n);
                    w[5] = (uint32_t)(g + n);
                    for (int k = 8; k < 12; k++)
                        w[k] = real(0.1f);
                    w[13] = 0xFFFFFFFFu;
                });
        // One record more than there are grids: record 0 holds the pair 0, 10, and record r pairs
        // grid r with r * 10 + 1, such as 1 with 11.
        x.table("EQEXING", 0, nn + 1, 2,
                [](int64_t r, uint32_t* w)
                {
                    w[0] = r == 0 ? 0u : (uint32_t)r;
                    w[1] = r == 0 ? 10u : (uint32_t)(r * 10 + 1);
                });
        // Component c of the grid in record r holds r + c. BM_OpenAndReadDisplacements relies on
        // this pattern to check what it read, so both must change together.
        x.table("DISPR", 1, nn, 7,
                [](int64_t r, uint32_t* w)
                {
                    w[0] = (uint32_t)(r + 1);
                    for (int c = 0; c < 6; c++)
                        w[1 + c] = real((float)(r + c));
                });
        // The directory needs the first page of every table, which is known once all tables are
        // written. The two reserved pages are therefore overwritten now, header first and
        // directory straight after it.
        std::fseek(x.f, 0, SEEK_SET);
        std::fill(x.page.begin(), x.page.end(), 0u);
        x.page[0] = (uint32_t)kPage;
        x.page[1] = 1;
        x.page[8] = 2;
        x.page[13] = 2005;
        std::fwrite(x.page.data(), 4, x.page.size(), x.f);
        std::fill(x.page.begin(), x.page.end(), 0u);
        x.page[3] = (uint32_t)x.entries.size();
        for (size_t k = 0; k < x.entries.size(); k++)
        {
            // Directory entries follow the four header words at a spacing of 24 words, so one page
            // has room for (4096 - 4) / 24 = 170 entries. The name fills words 0 and 1 of an
            // entry.
            uint32_t* e = &x.page[4 + 24 * k];
            std::memcpy(e, x.entries[k].name, 8);
            e[5] = (uint32_t)x.entries[k].subcase;
            e[7] = 1;
            e[13] = 1;
            e[15] = (uint32_t)x.entries[k].first;
            e[16] = (uint32_t)x.entries[k].reclen;
        }
        std::fwrite(x.page.data(), 4, x.page.size(), x.f);
        std::fclose(x.f);
        return p;
    }();
    return path;
}

/* the baseline: the file's bytes into memory with read() */
void BM_PlainRead(benchmark::State& state)
{
    // A 1 MiB buffer is reused for every chunk, so the baseline does not pay for memory as large
    // as the file.
    std::vector<char> buf((size_t)1 << 20);
    for (auto _ : state)
    {
        int fd = open(xdbPath().c_str(), O_RDONLY);
        int64_t total = 0;
        // Ends on 0 at the end of the file and also on -1 for a failed read.
        for (ssize_t got; (got = read(fd, buf.data(), buf.size())) > 0;)
            total += got;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

// An error handler that drops its message, so the library prints nothing through it during the
// benchmark.
void Quiet(const char*, int, const char*) {}

void BM_OpenAndReadDisplacements(benchmark::State& state)
{
    vut_setErrorHandler(Quiet);
    const int64_t nn = (int64_t)side() * side();
    // Six components per grid, allocated once outside the timed loop.
    std::vector<float> values((size_t)nn * 6);
    for (auto _ : state)
    {
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        // The NASTRAN library is attached to the data functions before the open, which then goes
        // through df alone.
        vdm_NASLibDataFun(lib, df);
        vdm_DataFunOpen(df, 0, xdbPath().c_str(), VDM_NASTRAN_XDB);
        int idst = -1, n = 0;
        vdm_DataFunNumDataset(df, &n);
        // Finds the displacements by name and by length, nn * 6 values, and stops at the first
        // match. idst stays -1 if no dataset fits.
        for (int i = 0; i < n && idst < 0; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
            if (std::strcmp(name, "D.N:1:1") == 0 && lrec == nn * 6)
                idst = i;
        }
        if (idst < 0)
        {
            state.SkipWithError("displacements not declared");
            break;
        }
        vdm_DataFunReadDataset(df, idst, values.data());
        // Checks the first component of the last grid, which the generator set to its record
        // number: 999,999 for the default size. The exact comparison works because a float holds
        // every integer up to 2^24.
        if (values[(size_t)(nn - 1) * 6] != (float)(nn - 1))
            state.SkipWithError("displacements not read");
        vdm_DataFunClose(df);
        vdm_DataFunEnd(df);
        vdm_NASLibEnd(lib);
    }
}
} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenAndReadDisplacements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The fixed iteration count and the use of real time become part of the name a benchmark is
    // reported under, so changing Iterations(3) above means changing these strings too.
    const double base = reporter.Time("BM_PlainRead/iterations:3/real_time");
    const double ours = reporter.Time("BM_OpenAndReadDisplacements/iterations:3/real_time");
    if (base > 0.0)
        std::printf("XDB open and displacement read / read() of the file: %.2f\n", ours / base);
    std::remove(xdbPath().c_str());
    return 0;
}
