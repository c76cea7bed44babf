// Reading a MARC post file of a million nodes through the own parser: open
// and scan, nodes, elements and the displacement of the increment. The
// unformatted file (.t16) runs against read() of its bytes, the formatted one
// (.t19) against std::from_chars over all its numbers, in the same run. Both
// files are written once per run by the test-side writer.
#include "XJFortranFile.h"
#include "XJMARCFileDataReader.h"

#include "../tests/readers/MarcPostWriter.h"
#include "bench_ratio.h"

#include "XJOError.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BenchMarcRead
{
using namespace marc_post_writer;

const int kSide = 1000; // nodes per side of the grid: 1M nodes

Model GridModel()
{
    Model m;
    m.maxNodesPerElement = 4;
    m.nodes.reserve(size_t(kSide) * kSide);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            m.nodes.push_back({j * kSide + i + 1, float(i), float(j), 0.0f});
    m.elements.reserve(size_t(kSide - 1) * (kSide - 1));
    for (int j = 0; j + 1 < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i)
        {
            const int a = j * kSide + i + 1;
            m.elements.push_back({int(m.elements.size()) + 1, 11, {a, a + 1, a + 1 + kSide, a + kSide}});
        }
    Increment inc;
    NodalVar disp{1, 3, std::vector<float>(size_t(3) * kSide * kSide, 0.25f)};
    inc.nodal = {disp};
    inc.elementResults = false;
    m.increments = {inc};
    return m;
}

const std::string& FilePath(bool formatted)
{
    static const std::string t16 = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/bench_marc_" + std::to_string(long(getpid())) + ".t16";
    }();
    static const std::string t19 = t16.substr(0, t16.size() - 4) + ".t19";
    static const bool written = [] {
        const Model m = GridModel();
        return WriteFile(t16, Build(m, Form{false, true, false, true})) &&
               WriteFile(t19, Build(m, Form{true, false, false, true}));
    }();
    if (!written)
        std::abort();
    return formatted ? t19 : t16;
}

// The whole file in one buffer, aligned: the kernel copies into an aligned
// buffer up to three times faster than into one a malloc header has moved
// by 16 bytes, and the floor should be the fast case.
struct FileBytes
{
    explicit FileBytes(size_t n) : size(n), data(static_cast<char*>(std::aligned_alloc(64, (n + 63) / 64 * 64))) {}
    ~FileBytes() { std::free(data); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    size_t size;
    char* data;
};

void ReadInto(const std::string& path, FileBytes& all)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        std::abort();
    size_t done = 0;
    ssize_t n = 0;
    while (done < all.size && (n = read(fd, all.data + done, all.size - done)) > 0)
        done += size_t(n);
    close(fd);
}

std::unique_ptr<FileBytes> ReadAll(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        std::abort();
    auto all = std::make_unique<FileBytes>(size_t(st.st_size));
    if (!all->data)
        std::abort();
    std::memset(all->data, 0, all->size);
    ReadInto(path, *all);
    return all;
}

class Parser : public XJMARCFileDataReader
{
  public:
    void BeginProgress(XJProgress*, const char*) override {}
    void UpdateProgress(XJProgress*, int, const char*) override {}
};

bool ParseAll(const std::string& path)
{
    Parser p;
    auto* file = new XJFortranFile(XJString(path.c_str()));
    p.SetFile(file);
    if (!file->Open() || p.DetectFileLayout() != 1 || p.Open(nullptr, nullptr) != 1)
        return false;
    float *xyz, *dxyz, *values;
    int *ids, *dids, n, dn, count;
    if (p.ReadNodes(1, xyz, ids, n, dxyz, dids, dn) != 1)
        return false;
    std::unique_ptr<float[]> a(xyz), b(dxyz);
    std::unique_ptr<int[]> c(ids), d(dids);
    XJMARCMeshChunk model, dies;
    if (p.ReadElements(1, model, dies) != 1)
        return false;
    if (p.ReadNodalVector(p.m_resultList.Get(0), 1, values, count, nullptr, nullptr) != 1)
        return false;
    std::unique_ptr<float[]> e(values);
    benchmark::DoNotOptimize(values);
    return n == kSide * kSide && count == n;
}

// The bytes into one buffer made (and touched) before the timing: the copy
// out of the page cache alone, not the first touch of fresh memory.
void BM_RawRead(benchmark::State& state)
{
    const std::string& path = FilePath(false);
    const std::unique_ptr<FileBytes> all = ReadAll(path);
    for (auto _ : state)
    {
        ReadInto(path, *all);
        benchmark::DoNotOptimize(all->data);
    }
}

void BM_ParserRead(benchmark::State& state)
{
    const std::string& path = FilePath(false);
    for (auto _ : state)
        if (!ParseAll(path))
            state.SkipWithError("read failed");
}

// The floor of any reader of the text: every number converted once.
void BM_FromChars(benchmark::State& state)
{
    const std::string& path = FilePath(true);
    const std::unique_ptr<FileBytes> all = ReadAll(path);
    for (auto _ : state)
    {
        ReadInto(path, *all);
        const char* p = all->data;
        const char* end = p + all->size;
        double sum = 0.0;
        while (p < end)
        {
            while (p < end && (*p == ' ' || *p == '\n'))
                ++p;
            float v = 0.0f;
            const auto r = std::from_chars(p, end, v);
            if (r.ec == std::errc())
                sum += v, p = r.ptr;
            else
                while (p < end && *p != ' ' && *p != '\n')
                    ++p;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ParserReadFormatted(benchmark::State& state)
{
    const std::string& path = FilePath(true);
    for (auto _ : state)
        if (!ParseAll(path))
            state.SkipWithError("read failed");
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParserRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParserReadFormatted)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace BenchMarcRead

int main(int argc, char** argv)
{
    XJSetErrorLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const std::optional<double> r = reporter.Ratio("BM_ParserRead/real_time", "BM_RawRead/real_time"))
        std::printf(".t16 parser (nodes, elements, displacement) / read() of the file: %.2f\n", *r);
    if (const std::optional<double> r =
            reporter.Ratio("BM_ParserReadFormatted/real_time", "BM_FromChars/real_time"))
        std::printf(".t19 parser / std::from_chars over its numbers: %.2f\n", *r);
    std::remove(BenchMarcRead::FilePath(false).c_str());
    std::remove(BenchMarcRead::FilePath(true).c_str());
    return 0;
}
