// Opening a 1M-node, 10-state LS-DYNA family (4-byte words, one state per
// member) and reading the node coordinates and element stresses of every
// state, against a plain read() of all members in the same run.
#include "bench_ratio.h"
#include "vdm_d3dlib.h"
#include "vdm_library.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int G = 1000; // nodes per side: G * G nodes
const int S = 500;  // shells on an S x S corner of the grid
const int STATES = 10;
const int NV2D = 7; // one point: six stresses and the plastic strain

std::string dir()
{
    const char* d = std::getenv("TMPDIR");
    return std::string(d && *d ? d : "/tmp");
}

// The family's files, root first and then one per state. The list is empty until familyPath has
// run; the raw read goes through it and main deletes by it.
std::vector<std::string>& members()
{
    static std::vector<std::string> m;
    return m;
}

void put(FILE* f, const std::vector<int32_t>& w)
{
    std::fwrite(w.data(), 4, w.size(), f);
}

const std::string& familyPath()
{
    static std::string path;
    // The family is written on the first call only. A second pass would also add each member to
    // the list twice.
    if (!path.empty())
        return path;
    path = dir() + "/bench_kit_d3plot";
    // This gives 1,000,000 nodes and 499 * 499 = 249001 shells.
    int nn = G * G, ns = (S - 1) * (S - 1);
    // The control block has 64 words, and words not set below stay 0. The node count in w[16], the
    // shell count in w[31] and the values per shell in w[33] must match the arrays and the state
    // records written later.
    std::vector<int32_t> w(64, 0);
    float version = 971.0f;
    // The version is a float stored in an integer word, so its bits are copied; an assignment
    // would convert it to the integer 971.
    std::memcpy(&w[14], &version, 4);
    w[15] = 4;
    w[16] = nn;
    w[17] = 6;
    w[18] = 1;
    w[20] = 1;
    w[31] = ns;
    w[32] = 1;
    w[33] = NV2D;
    w[36] = 1;
    w[43] = w[44] = 1000;
    w[45] = w[46] = 999;
    FILE* f = std::fopen(path.c_str(), "wb");
    put(f, w);
    std::vector<float> xyz((size_t)3 * nn);
    for (int j = 0; j < G; j++)
        for (int i = 0; i < G; i++)
        {
            size_t n = (size_t)j * G + (size_t)i;
            xyz[3 * n] = 0.01f * (float)i;
            xyz[3 * n + 1] = 0.01f * (float)j;
            xyz[3 * n + 2] = 0.0f;
        }
    std::fwrite(xyz.data(), 4, xyz.size(), f);
    std::vector<int32_t> conn;
    conn.reserve((size_t)5 * ns);
    for (int j = 0; j < S - 1; j++)
        for (int i = 0; i < S - 1; i++)
        {
            // Shells cover only a corner, but their nodes are numbered on the full grid, hence the
            // factor G and not S. For j = 1, i = 0 the shell gets nodes 1001, 1002, 2002, 2001,
            // followed by its material number 1.
            int a = j * G + i + 1;
            conn.insert(conn.end(), {a, a + 1, a + G + 1, a + G, 1});
        }
    put(f, conn);
    // This value ends the root file and also closes each state record below.
    float marker = -999999.0f;
    std::fwrite(&marker, 4, 1, f);
    std::fclose(f);
    members().push_back(path);
    // One state is the time, one global value, three coordinates per node, seven values per shell
    // and the end marker: 2 + 3000000 + 1743007 + 1 = 4743010 words, about 19 MB. The offsets used
    // in the loop follow this order.
    std::vector<float> rec((size_t)2 + 3 * (size_t)nn + (size_t)NV2D * ns + 1);
    for (int s = 0; s < STATES; s++)
    {
        char name[64];
        // Members are named by the root plus 01 to 10. The states count from 0 here, while the
        // dataset names in the benchmark count from 1.
        std::snprintf(name, sizeof name, "%02d", s + 1);
        std::string m = path + name;
        rec[0] = 0.001f * (float)s;
        rec[1] = 1.0f;
        // Coordinates move by 0.001 per state and shell values rise by 1, so the states differ
        // from each other.
        for (size_t k = 0; k < 3 * (size_t)nn; k++)
            rec[2 + k] = xyz[k] + 0.001f * (float)s;
        for (size_t k = 0; k < (size_t)NV2D * ns; k++)
            rec[2 + 3 * (size_t)nn + k] = (float)(k % 97) + (float)s;
        rec.back() = marker;
        FILE* g = std::fopen(m.c_str(), "wb");
        std::fwrite(rec.data(), 4, rec.size(), g);
        std::fclose(g);
        members().push_back(m);
    }
    return path;
}

void BM_D3DOpenAndEveryState(benchmark::State& state)
{
    const std::string& path = familyPath();
    std::vector<float> buf;
    for (auto _ : state)
    {
        vdm_D3DLib* p = vdm_D3DLibBegin();
        vdm_D3DLibOpen(p, 0, path.c_str(), 7);
        for (int s = 1; s <= STATES; s++)
        {
            const std::string names[2] = {"X.N:" + std::to_string(s), "S.E:" + std::to_string(s)};
            for (const std::string& name : names)
            {
                int n = 0;
                // The dataset is found by walking the library's list and comparing names. The
                // inquiry also delivers the length by which the buffer is grown before the read,
                // so it has to come first.
                vdm_LibraryNumDataset(p->frame.library, &n);
                for (int k = 0; k < n; k++)
                {
                    char nm[256];
                    int64_t lrec = 0;
                    int nrow, ncol, type;
                    vdm_LibraryInqDataset(p->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
                    // A std::string compared with a char array compares the text, not the
                    // addresses.
                    if (name != nm)
                        continue;
                    /* one array for every read, as a caller would keep it:
                       growing it again would time its zero-fill */
                    if (buf.size() < (size_t)lrec)
                        buf.resize((size_t)lrec);
                    vdm_D3DLibReadDataset(p, k, buf.data());
                    benchmark::DoNotOptimize(buf.data());
                    break;
                }
            }
        }
        // One test after all the reads covers the open as well, and it must precede the End call
        // that finishes with the object.
        if (vdm_D3DLibError(p) != 0)
            state.SkipWithError("the family did not read");
        vdm_D3DLibEnd(p);
    }
}

// the share of the open alone: control words, geometry and the state walk
void BM_D3DOpenOnly(benchmark::State& state)
{
    const std::string& path = familyPath();
    for (auto _ : state)
    {
        vdm_D3DLib* p = vdm_D3DLibBegin();
        vdm_D3DLibOpen(p, 0, path.c_str(), 7);
        // Using the dataset count keeps the result of the open observable, as no data is read
        // here.
        benchmark::DoNotOptimize(p->frame.numdataset);
        vdm_D3DLibEnd(p);
    }
}

void BM_RawReadOfTheMembers(benchmark::State& state)
{
    // Called for its side effect: it writes the family and fills the member list that the loop
    // goes through.
    familyPath();
    // The buffer is allocated once, outside the timing. At 64 MiB it is larger than a state file
    // of about 19 MB.
    std::vector<char> buf((size_t)64 << 20);
    for (auto _ : state)
    {
        ssize_t total = 0;
        for (const std::string& m : members())
        {
            int fd = open(m.c_str(), O_RDONLY);
            ssize_t got = 0;
            // read returns 0 at the end of the file and a negative value on failure; either one
            // ends the loop.
            while ((got = read(fd, buf.data(), buf.size())) > 0)
                total += got;
            close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_D3DOpenAndEveryState)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_D3DOpenOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfTheMembers)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    /* with --benchmark_repetitions the ratios are of the medians */
    BenchRatio::RatioReporter reporter(
        {BenchRatio::FunctionName, BenchRatio::RealTime, BenchRatio::Runs::IterationsAndMedian});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchRatio::PrintRatio("d3plot open + X.N, S.E of every state / raw read of the members",
                           reporter.Time("BM_D3DOpenAndEveryState"),
                           reporter.Time("BM_RawReadOfTheMembers"));
    BenchRatio::PrintRatio("d3plot open alone / raw read of the members",
                           reporter.Time("BM_D3DOpenOnly"), reporter.Time("BM_RawReadOfTheMembers"));
    // If no benchmark built the family, the list is empty and nothing is removed.
    for (const std::string& m : members())
        std::remove(m.c_str());
    benchmark::Shutdown();
    return 0;
}
