// Reading the mesh of one forming-process step file of a million nodes and
// five million tetrahedra (8-byte positions, one connectivity block), as the
// reader's geometry request does it, against read() of the same file's bytes
// in the same run with the connectivity summed straight from the buffer.
// Both sum the 0-based node indices of all elements; the ratio is printed
// only when the sums and counts agree. Each run is timed three times and
// the fastest kept.
#include "NGForgeReader.h"

#include "bench_ratio.h"

#include "XJOError.h"
#include "XJOFEMReader.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench_forge_mesh
{
const int kNodes = 1000000;
const int kTets = 5000000;

// The counts stay at -1, which no real mesh gives, until a run stores its result. The two globals
// carry the last run's totals of each side to main().
struct Result
{
    long long nodes = -1;
    long long elements = -1;
    unsigned long long sum = 0;
};
Result g_raw, g_reader;

// Frames the payload with its byte length as a 4-byte integer before and after it. The length must
// fit int32_t; the largest record here is the connectivity, 5,000,000 * 5 * 4 = 100,000,000 bytes.
void Record(FILE* f, const void* data, int32_t length)
{
    fwrite(&length, 4, 1, f);
    fwrite(data, 1, size_t(length), f);
    fwrite(&length, 4, 1, f);
}

void Text(FILE* f, const std::string& s)
{
    Record(f, s.data(), int32_t(s.size()));
}

// Offset of the connectivity payload in the file.
long long g_connectivityAt = 0;

// Writes the step file on the first call only and returns its path without "00001.fg3", the form
// the reader is given. That first call also sets g_connectivityAt, so it has to come before any
// use of the offset.
const std::string& Base()
{
    static const std::string base = []
    {
        const char* dir = std::getenv("TMPDIR");
        const std::string b = std::string(dir && *dir ? dir : "/tmp") + "/bench_forge_" +
                              std::to_string(long(getpid())) + "_step";
        FILE* f = std::fopen((b + "00001.fg3").c_str(), "wb");
        if (!f)
            std::abort();
        Text(f, ".POSITIONS");
        Text(f, "TYPE=RE8,NBVAL=" + std::to_string(kNodes) + ",DIM=3");
        std::vector<double> xyz(size_t(kNodes) * 3);
        for (size_t i = 0; i < xyz.size(); ++i)
            xyz[i] = double(i % 1000) * 0.001;
        Record(f, xyz.data(), int32_t(xyz.size() * 8));
        Text(f, ".CONNECTIONS");
        Text(f, "TYPE=3D,NBVAL=" + std::to_string(kTets));
        // Five integers per element: its 1-based number, then four 1-based node numbers.
        std::vector<int32_t> conn(size_t(kTets) * 5);
        for (int e = 0; e < kTets; ++e)
        {
            conn[size_t(e) * 5] = e + 1;
            // Five successive elements share the same four nodes, and the modulo keeps node
            // numbers within 1 to kNodes. For e = 7 and c = 2 this gives (1 + 15838) % 1000000 + 1
            // = 15840.
            for (int c = 0; c < 4; ++c)
                conn[size_t(e) * 5 + 1 + size_t(c)] = int32_t((e / 5 + c * 7919) % kNodes) + 1;
        }
        // Taken just before the record is written; the 4 skips its leading length, so the offset
        // points at the first element number.
        g_connectivityAt = ftell(f) + 4;
        Record(f, conn.data(), int32_t(conn.size() * 4));
        std::fclose(f);
        return b;
    }();
    return base;
}

void BM_RawRead(benchmark::State& state)
{
    const std::string path = Base() + "00001.fg3";
    for (auto _ : state)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        const off_t size = lseek(fd, 0, SEEK_END);
        lseek(fd, 0, SEEK_SET);
        std::vector<char> bytes(static_cast<size_t>(size));
        size_t done = 0;
        // read() may return fewer bytes than asked for, so it is repeated from where the last call
        // stopped until the buffer is full, or until end of file or an error.
        while (done < bytes.size())
        {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        close(fd);
        Result r;
        // Both counts come from the constants, so on this side only the sum depends on the bytes
        // read.
        r.nodes = kNodes;
        r.elements = kTets;
        // The record need not be aligned in the buffer.
        const char* conn = bytes.data() + g_connectivityAt;
        for (long long e = 0; e < kTets; ++e)
            for (int c = 0; c < 4; ++c)
            {
                int32_t v;
                // The 1 steps over the element number: element 2, corner 0 lies at 4 * (2 * 5 + 1)
                // = 44 bytes into the payload. Subtracting 1 below turns the stored node number
                // into a 0-based index.
                std::memcpy(&v, conn + 4 * (e * 5 + 1 + c), 4);
                r.sum += (unsigned long long)(v - 1);
            }
        g_raw = r;
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_ReaderGeometry(benchmark::State& state)
{
    const std::string& base = Base();
    for (auto _ : state)
    {
        // A new reader for every pass keeps its setup inside the timed work and reuses nothing
        // held by an earlier reader object.
        NGForgeReader reader;
        reader.AddGeometry(0, base.c_str(), "");
        // Step 1 with zero padding corresponds to the 00001 in the name of the file Base() wrote.
        reader.GetSteps() = {1};
        reader.SetZeroPaddedSteps(true);
        XJFRGeometryRequest request;
        request.m_iStateID = 0;
        request.m_iGeometryID = 0;
        XJFRGeometry geometry;
        Result r;
        // The file has one connectivity block, so exactly one element group is expected. On
        // failure the loop is left before g_reader is assigned.
        if (!reader.GetGeometry(request, &geometry, nullptr) ||
            geometry.m_apElements.GetNumItems() != 1)
        {
            state.SkipWithError("geometry failed");
            break;
        }
        const XJFRElements& e = *geometry.m_apElements[0];
        r.nodes = geometry.m_apNodes[0]->m_iNumNodes;
        r.elements = e.m_iNumElements;
        // The indices are added as they are, so the sum matches the raw one only if the reader has
        // already made them 0-based and dropped the element numbers.
        for (int i = 0; i < e.m_iConnectivityLength; ++i)
            r.sum += (unsigned long long)e.m_piConnectivity[i];
        g_reader = r;
    }
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ReaderGeometry)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
} // namespace bench_forge_mesh

int main(int argc, char** argv)
{
    using namespace bench_forge_mesh;
    XJSetErrorLogEnabled(false);
    // Creates the file before any benchmark starts, so that writing it is not part of a timed run.
    Base();
    benchmark::Initialize(&argc, argv);
    BenchRatio::Options options(BenchRatio::RunNameBeforeRealTime, BenchRatio::RealTime,
                                BenchRatio::Runs::Iterations);
    options.keepFastest = true;
    BenchRatio::RatioReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("read() and sum:  %lld nodes, %lld elements, index sum %llu\n", g_raw.nodes,
                g_raw.elements, g_raw.sum);
    std::printf("reader geometry: %lld nodes, %lld elements, index sum %llu\n", g_reader.nodes,
                g_reader.elements, g_reader.sum);
    const bool same = g_raw.nodes == g_reader.nodes && g_raw.elements == g_reader.elements &&
                      g_raw.sum == g_reader.sum;
    // These names must follow the Iterations and Repetitions settings of the registrations; the
    // real-time suffix is left off, as the reporter is set up with RunNameBeforeRealTime.
    const auto ratio = reporter.Ratio("BM_ReaderGeometry/iterations:1/repeats:3",
                                      "BM_RawRead/iterations:1/repeats:3");
    if (same && ratio)
        std::printf("reader geometry / read() of the file (fastest of 3): %.2f\n", *ratio);
    else
        std::printf("no ratio: the two did not read the same mesh\n");
    std::remove((Base() + "00001.fg3").c_str());
    return same ? 0 : 1;
}
