// Opening a Tecplot binary file of a million nodes (one ordered zone of
// 100 x 100 x 100 points, block-packed floats: X, Y, Z and one result) and
// reading the result variable, against a plain read() of the same file
// (target: within 3x).
#include "bench_ratio.h"

#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_tecplotlib.h"
#include "vis_connect.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Points along each edge of the zone. One variable is N^3 floats, 4,000,000 bytes.
const int N = 100;

// Appends n raw bytes, so all numbers go out in the byte order of the machine that runs the
// benchmark.
void words(std::vector<unsigned char>& b, const void* p, size_t n)
{
    const unsigned char* c = (const unsigned char*)p;
    b.insert(b.end(), c, c + n);
}
void putInt(std::vector<unsigned char>& b, int32_t v)
{
    words(b, &v, 4);
}
void putFloat(std::vector<unsigned char>& b, float v)
{
    words(b, &v, 4);
}
void putDouble(std::vector<unsigned char>& b, double v)
{
    words(b, &v, 8);
}
// Each character takes a 32-bit integer and a zero integer ends the string, so "P" takes 8 bytes.
// The cast keeps characters above 127 from turning negative.
void putString(std::vector<unsigned char>& b, const char* s)
{
    for (; *s; s++)
        putInt(b, (unsigned char)*s);
    putInt(b, 0);
}

// Writes the test file on the first call and returns the remembered path afterwards. The process
// id in the name keeps parallel runs apart.
const std::string& filePath()
{
    static std::string path;
    if (!path.empty())
        return path;
    path = "/tmp/bench_kit_tecplot_" + std::to_string((long)getpid()) + ".plt";
    std::vector<unsigned char> b;
    const char* head = "#!TDV112";
    // Exactly the 8 characters, without the terminating zero.
    words(b, head, 8);
    putInt(b, 1);
    putInt(b, 0);
    putString(b, "bench");
    putInt(b, 4);
    // The order of the names is the order of the data blocks below. The last, P, is the result
    // that OpenFile looks for as PRES.N.
    for (const char* v : {"X", "Y", "Z", "P"})
        putString(b, v);
    putFloat(b, 299.0f);
    putString(b, "Block");
    for (int v : {-1, -1})
        putInt(b, v);
    putDouble(b, 0);
    // The three N are the points of the ordered zone in each direction.
    for (int v : {-1, 0, 0, 0, 0, N, N, N, 0})
        putInt(b, v);
    putFloat(b, 357.0f);
    putFloat(b, 299.0f);
    for (int v : {1, 1, 1, 1, 0, 0, -1})
        putInt(b, v);
    // One pair of doubles for each of the four variables, 64 bytes ahead of the data blocks.
    for (int k = 0; k < 4; k++)
        putDouble(b, 0), putDouble(b, 1);
    const size_t nn = (size_t)N * N * N;
    std::vector<float> col(nn);
    // One whole column after another, with X running fastest. Point i = 12345 gets X = 45, Y = 23,
    // Z = 1 and P = 0.001 * 381 = 0.381. P has to stay the last column, as BM_RawReadOfOneVariable
    // finds it by counting back from the end of the file.
    for (int c = 0; c < 4; c++)
    {
        for (size_t i = 0; i < nn; i++)
            col[i] = c == 0 ? (float)(i % N) : c == 1 ? (float)(i / N % N)
                   : c == 2 ? (float)(i / N / N) : 0.001f * (float)(i % 997);
        words(b, col.data(), nn * 4);
    }
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    return path;
}

/* the file opened through the library; the number of "PRES.N", -1 when
   the open failed or the dataset is missing */
struct OpenFile
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_TecplotLib* lib = vdm_TecplotLibBegin();
    // Stays -1 unless the dataset is found, so callers need to test only this one value.
    int idst = -1;

    explicit OpenFile(const std::string& path)
    {
        // Ties the library to df before the open, which goes through df.
        vdm_TecplotLibDataFun(lib, df);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_TECPLOT_LIBTYPE);
        // The constructor still completes here, so the destructor runs and releases both objects
        // after a failed open too.
        if (vdm_DataFunError(df))
            return;
        int num = 0;
        vdm_DataFunNumDataset(df, &num);
        for (int i = 0; i < num; i++)
        {
            char name[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
            if (strcmp(name, "PRES.N") == 0)
                idst = i;
        }
    }
    ~OpenFile()
    {
        // df works through lib, so it is closed while lib still exists.
        vdm_DataFunClose(df);
        vdm_TecplotLibEnd(lib);
        vdm_DataFunEnd(df);
    }
};

void BM_TecplotOpenAndReadVariable(benchmark::State& state)
{
    const std::string& path = filePath();
    // Allocated once outside the loop; the timed part only fills it.
    std::vector<float> p((size_t)N * N * N);
    for (auto _ : state)
    {
        // Lives for one iteration, so opening, reading and closing are all in the measured time.
        OpenFile f(path);
        if (f.idst < 0)
            state.SkipWithError("open failed or no PRES.N");
        vdm_DataFunReadDataset(f.df, f.idst, p.data());
        benchmark::DoNotOptimize(p.data());
    }
}

/* the same with the kit mesh, which Open leaves to its first use, built */
void BM_TecplotOpenAndBuildMesh(benchmark::State& state)
{
    const std::string& path = filePath();
    for (auto _ : state)
    {
        OpenFile f(path);
        vis_Connect* c = NULL;
        vdm_DataFunGetConnect(f.df, &c);
        // Without a connect object nn stays 0 and fails the test below, so a missing mesh is
        // reported and not timed as a fast success.
        int nn = 0, ne = 0;
        if (c)
            vis_ConnectInq(c, &nn, &ne);
        if (f.idst < 0 || nn != N * N * N)
            state.SkipWithError("open failed or no mesh");
        benchmark::DoNotOptimize(ne);
    }
}

void BM_RawReadOfTheSameBytes(benchmark::State& state)
{
    const std::string& path = filePath();
    // The four columns take 16 bytes per point; the 17th leaves a million bytes for the header.
    // With room to spare, the loop ends at the end of the file and not at a full buffer.
    std::vector<char> buf((size_t)17 * N * N * N);
    for (auto _ : state)
    {
        int fd = open(path.c_str(), O_RDONLY);
        ssize_t total = 0, got = 0;
        // read may return fewer bytes than asked, so it is repeated until it gives 0 at the end of
        // the file or -1 on an error.
        while ((got = read(fd, buf.data() + total, buf.size() - (size_t)total)) > 0)
            total += got;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

/* the values on demand: one result read from a file already open */
void BM_TecplotReadVariableOnly(benchmark::State& state)
{
    std::vector<float> p((size_t)N * N * N);
    // Opened before the loop, unlike in the benchmarks above, so only the read of the variable is
    // timed.
    OpenFile f(filePath());
    if (f.idst < 0)
        state.SkipWithError("open failed or no PRES.N");
    for (auto _ : state)
    {
        vdm_DataFunReadDataset(f.df, f.idst, p.data());
        benchmark::DoNotOptimize(p.data());
    }
}

/* its baseline: read() of the variable's bytes at their place in the file */
void BM_RawReadOfOneVariable(benchmark::State& state)
{
    const std::string& path = filePath();
    const size_t bytes = (size_t)4 * N * N * N;
    std::vector<char> buf(bytes);
    struct stat st;
    stat(path.c_str(), &st);
    // The file size less 4,000,000 bytes, which is where the P column starts.
    const off_t at = st.st_size - (off_t)bytes; /* P is the last block */
    for (auto _ : state)
    {
        int fd = open(path.c_str(), O_RDONLY);
        ssize_t total = 0, got = 0;
        // pread leaves the file position alone, so the offset has to move on with total.
        while ((got = pread(fd, buf.data() + total, bytes - (size_t)total, at + total)) > 0)
            total += got;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

/* first: the others' many short rounds leave the allocator handing the
   mesh fresh pages on every round */
BENCHMARK(BM_TecplotOpenAndBuildMesh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TecplotOpenAndReadVariable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TecplotReadVariableOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfOneVariable)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Times are looked up below by the bare function name, without the suffix that UseRealTime
    // adds to the reported name.
    BenchRatio::RatioReporter reporter({BenchRatio::FunctionName, BenchRatio::RealTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchRatio::PrintRatio("Tecplot open + one variable / raw read of the file",
                           reporter.Time("BM_TecplotOpenAndReadVariable"),
                           reporter.Time("BM_RawReadOfTheSameBytes"));
    BenchRatio::PrintRatio("Tecplot open + kit mesh built / raw read of the file",
                           reporter.Time("BM_TecplotOpenAndBuildMesh"),
                           reporter.Time("BM_RawReadOfTheSameBytes"));
    BenchRatio::PrintRatio("Tecplot read of one variable / raw read of its bytes",
                           reporter.Time("BM_TecplotReadVariableOnly"),
                           reporter.Time("BM_RawReadOfOneVariable"));
    // Comes after the run because the benchmarks reopen the file in every round.
    std::remove(filePath().c_str());
    benchmark::Shutdown();
    return 0;
}
