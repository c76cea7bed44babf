// Opening a binary Fluent case of a million hexahedra (100 x 100 x 100
// cells, faces and nodes in binary sections, one pressure section) and
// reading the pressure, against a plain read() of the same file (target:
// within 3x).
#include "bench_ratio.h"

#include "vdm_dataset.h"
#include "vdm_fluentlib.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int N = 100;

void bytes(std::string& b, const void* p, size_t n)
{
    b.append((const char*)p, n);
}

std::string hex(long v)
{
    char t[32];
    snprintf(t, sizeof t, "%lx", v);
    return t;
}

const std::string& filePath()
{
    static std::string path;
    if (!path.empty())
        return path;
    path = "/tmp/bench_kit_fluent_" + std::to_string((long)getpid()) + ".cas";
    const int M = N + 1;
    auto node = [&](int i, int j, int k) { return 1 + i + M * (j + M * k); };
    auto cell = [&](int i, int j, int k) { return 1 + i + N * (j + N * k); };
    long ncell = (long)N * N * N, nnode = (long)M * M * M;
    /* interior faces in x, y and z, then the boundary; each listed for its
       lower cell c0 as the reader takes it */
    std::vector<int32_t> ints;
    long nface = 0;
    auto face = [&](int a, int b, int c, int d, int c0, int c1)
    {
        int32_t v[6] = {a, b, c, d, c0, c1};
        ints.insert(ints.end(), v, v + 6);
        nface++;
    };
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i < N; i++)
            {
                int c = cell(i, j, k);
                /* the faces at the high side of the cell, seen from it */
                int hx = i + 1 < N ? cell(i + 1, j, k) : 0;
                int hy = j + 1 < N ? cell(i, j + 1, k) : 0;
                int hz = k + 1 < N ? cell(i, j, k + 1) : 0;
                face(node(i + 1, j, k), node(i + 1, j + 1, k), node(i + 1, j + 1, k + 1),
                     node(i + 1, j, k + 1), c, hx);
                face(node(i, j + 1, k), node(i, j + 1, k + 1), node(i + 1, j + 1, k + 1),
                     node(i + 1, j + 1, k), c, hy);
                face(node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                     node(i, j + 1, k + 1), c, hz);
                if (i == 0)
                    face(node(0, j, k), node(0, j, k + 1), node(0, j + 1, k + 1),
                         node(0, j + 1, k), c, 0);
                if (j == 0)
                    face(node(i, 0, k), node(i + 1, 0, k), node(i + 1, 0, k + 1),
                         node(i, 0, k + 1), c, 0);
                if (k == 0)
                    face(node(i, j, 0), node(i, j + 1, 0), node(i + 1, j + 1, 0),
                         node(i + 1, j, 0), c, 0);
            }
    std::string b = "(0 \"fluent bench\")\n(2 3)\n";
    b += "(10 (0 1 " + hex(nnode) + " 0 3))\n(12 (0 1 " + hex(ncell) + " 0))\n";
    b += "(13 (0 1 " + hex(nface) + " 0))\n(12 (2 1 " + hex(ncell) + " 1 4))\n";
    b += "(2013 (3 1 " + hex(nface) + " 3 4)\n(";
    bytes(b, ints.data(), ints.size() * 4);
    b += ")\nEnd of Binary Section   2013)\n";
    b += "(3010 (1 1 " + hex(nnode) + " 1 3)\n(";
    std::vector<double> xyz;
    xyz.reserve((size_t)nnode * 3);
    for (int k = 0; k < M; k++)
        for (int j = 0; j < M; j++)
            for (int i = 0; i < M; i++)
            {
                xyz.push_back(i);
                xyz.push_back(j);
                xyz.push_back(k);
            }
    bytes(b, xyz.data(), xyz.size() * 8);
    b += ")\nEnd of Binary Section   3010)\n";
    b += "(3300 (1 2 1 0 0 1 " + std::to_string(ncell) + ")\n(";
    std::vector<double> p((size_t)ncell);
    for (long c = 0; c < ncell; c++)
        p[(size_t)c] = (double)c;
    bytes(b, p.data(), p.size() * 8);
    b += ")\nEnd of Binary Section   3300)\n";
    FILE* f = fopen(path.c_str(), "wb");
    if (f)
    {
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    return path;
}

struct OpenFile
{
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    int idst = -1;
    explicit OpenFile(const std::string& path)
    {
        vdm_FLUENTLibOpen(lib, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
        if (vdm_FLUENTLibError(lib))
            return;
        for (int i = 0; i < lib->frame.numdataset; i++)
        {
            char name[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(lib->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            if (strcmp(name, "PRES.E:1") == 0)
                idst = i;
        }
    }
    ~OpenFile() { vdm_FLUENTLibEnd(lib); }
};

void BM_FluentOpenAndReadField(benchmark::State& state)
{
    const std::string& path = filePath();
    std::vector<float> p((size_t)N * N * N);
    for (auto _ : state)
    {
        OpenFile f(path);
        if (f.idst < 0)
        {
            state.SkipWithError("open failed or no PRES.E:1");
            break;
        }
        vdm_FLUENTLibReadDataset(f.lib, f.idst, p.data());
        benchmark::DoNotOptimize(p.data());
    }
}

void BM_RawReadOfTheSameBytes(benchmark::State& state)
{
    const std::string& path = filePath();
    std::vector<char> buf((size_t)160 * N * N * N);
    for (auto _ : state)
    {
        int fd = open(path.c_str(), O_RDONLY);
        ssize_t total = 0, got = 0;
        while ((got = read(fd, buf.data() + total, buf.size() - (size_t)total)) > 0)
            total += got;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

/* The floor: what any reader of this file has to do, done as plainly as it
   can be on one thread. The file read whole with read(); the face, node and
   pressure sections found by their heads; each cell's faces gathered; each
   cell's eight nodes made from its faces (a first face as the base, the
   node across each base node from the side faces); each face's local
   number in its first cell; the pressures narrowed. It knows this file's
   layout (binary sections of quadrilateral faces, hexahedral cells) and
   nothing else. */
struct LeastCase
{
    std::vector<double> xyz;
    std::vector<int> conn;   /* 8 per cell */
    std::vector<int> faceNo; /* local face of each face in its first cell */
    std::vector<float> p;
};

/* the payload of section `index` and its head's hex numbers, or null */
const char* leastSection(const std::vector<char>& b, const char* index, long v[5])
{
    const std::string head = std::string("(") + index + " (";
    const char* at = (const char*)memmem(b.data(), b.size(), head.data(), head.size());
    if (!at)
        return nullptr;
    const char* q = at + head.size();
    for (int k = 0; k < 5; k++)
        v[k] = strtol(q, (char**)&q, 16);
    q = strchr(q, '(');
    return q ? q + 1 : nullptr;
}

void leastRead(const std::string& path, std::vector<char>& b, LeastCase& m)
{
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t total = 0, got = 0;
    while ((got = read(fd, b.data() + total, b.size() - (size_t)total)) > 0)
        total += got;
    close(fd);
    b.resize((size_t)total);
    long fh[5], nh[5], ph[5];
    const char* fp = leastSection(b, "2013", fh);
    const char* np = leastSection(b, "3010", nh);
    const char* pp = leastSection(b, "3300", ph);
    if (!fp || !np || !pp)
        return;
    const long nf = fh[2] - fh[1] + 1, nn = nh[2] - nh[1] + 1;
    const int32_t* f = (const int32_t*)fp;
    m.xyz.resize(3 * (size_t)nn);
    memcpy(m.xyz.data(), np, m.xyz.size() * sizeof(double));
    /* each cell's faces, face index times two plus the side */
    long nc = 0;
    for (long i = 0; i < nf; i++)
        nc = std::max<long>(nc, std::max(f[6 * i + 4], f[6 * i + 5]));
    std::vector<int> start((size_t)nc + 2, 0), at, sides((size_t)nf * 2);
    for (long i = 0; i < nf; i++)
        for (int s = 0; s < 2; s++)
            if (f[6 * i + 4 + s] > 0)
                start[(size_t)f[6 * i + 4 + s] + 1]++;
    for (size_t c = 1; c < start.size(); c++)
        start[c] += start[c - 1];
    at.assign(start.begin(), start.end() - 1);
    for (long i = 0; i < nf; i++)
        for (int s = 0; s < 2; s++)
            if (int c = f[6 * i + 4 + s])
                sides[(size_t)at[(size_t)c]++] = (int)(2 * i + s);
    m.conn.assign(8 * (size_t)nc, 0);
    for (long c = 1; c <= nc; c++)
    {
        int* ce = &m.conn[8 * (size_t)(c - 1)];
        const int first = sides[(size_t)start[(size_t)c]];
        const int32_t* base = f + 6 * (first >> 1);
        /* the base seen from inside the cell */
        for (int k = 0; k < 4; k++)
            ce[k] = (first & 1) ? base[k] : base[3 - k];
        for (int j = start[(size_t)c] + 1; j < start[(size_t)c + 1]; j++)
        {
            const int32_t* q = f + 6 * (sides[(size_t)j] >> 1);
            for (int k = 0; k < 4; k++)
                for (int i = 0; i < 4; i++)
                    if (q[k] == ce[i])
                    {
                        /* the node before or after it on the side face that
                           is no base node lies across from it */
                        for (int d : {1, 3})
                        {
                            const int x = q[(k + d) % 4];
                            if (x != ce[0] && x != ce[1] && x != ce[2] && x != ce[3])
                                ce[4 + i] = x;
                        }
                    }
        }
    }
    /* the local face of each face in its first cell, by its corners */
    static const unsigned masks[6] = {017, 0360, 063, 0146, 0314, 0231};
    m.faceNo.assign((size_t)nf, 0);
    for (long i = 0; i < nf; i++)
    {
        const int c = f[6 * i + 4];
        if (c <= 0)
            continue;
        const int* ce = &m.conn[8 * (size_t)(c - 1)];
        unsigned mask = 0;
        for (int k = 0; k < 4; k++)
            for (int j = 0; j < 8; j++)
                mask |= (unsigned)(ce[j] == f[6 * i + k]) << j;
        for (int q = 0; q < 6; q++)
            if (masks[q] == mask)
                m.faceNo[(size_t)i] = q + 1;
    }
    m.p.resize((size_t)nc);
    const double* pv = (const double*)pp;
    for (long c = 0; c < nc; c++)
        m.p[(size_t)c] = (float)pv[c];
}

/* the floor made the same cells (as sets of nodes), gave every face a
   local number and the same pressures as the kit */
bool leastAgrees(const std::string& path)
{
    std::vector<char> b((size_t)160 * N * N * N);
    LeastCase m;
    leastRead(path, b, m);
    OpenFile f(path);
    if (f.idst < 0 || m.p.size() != (size_t)N * N * N)
        return false;
    std::vector<float> p(m.p.size());
    vdm_FLUENTLibReadDataset(f.lib, f.idst, p.data());
    if (p != m.p)
        return false;
    vis_Connect* c = nullptr;
    vdm_FLUENTLibGetObject(f.lib, &c);
    if (!c)
        return false;
    for (int e = 1; e <= N * N * N; e++)
    {
        int n = 0, ix[8];
        vis_ConnectElemNode(c, e, &n, ix);
        std::vector<int> a(ix, ix + 8), w(m.conn.begin() + 8 * (e - 1), m.conn.begin() + 8 * e);
        std::sort(a.begin(), a.end());
        std::sort(w.begin(), w.end());
        if (n != 8 || a != w)
            return false;
    }
    for (int no : m.faceNo)
        if (no == 0)
            return false;
    return true;
}

void BM_LeastReader(benchmark::State& state)
{
    const std::string& path = filePath();
    if (!leastAgrees(path))
    {
        state.SkipWithError("the least reader and the kit disagree");
        return;
    }
    std::vector<char> b((size_t)160 * N * N * N);
    for (auto _ : state)
    {
        b.resize((size_t)160 * N * N * N);
        LeastCase m;
        leastRead(path, b, m);
        benchmark::DoNotOptimize(m.p.data());
    }
}

BENCHMARK(BM_FluentOpenAndReadField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeastReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter({BenchRatio::FunctionName, BenchRatio::RealTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchRatio::PrintRatio("Fluent open + one field / raw read of the file",
                           reporter.Time("BM_FluentOpenAndReadField"),
                           reporter.Time("BM_RawReadOfTheSameBytes"));
    BenchRatio::PrintRatio("the least reader (one thread) / raw read of the file",
                           reporter.Time("BM_LeastReader"),
                           reporter.Time("BM_RawReadOfTheSameBytes"));
    BenchRatio::PrintRatio("Fluent open + one field / the least reader",
                           reporter.Time("BM_FluentOpenAndReadField"),
                           reporter.Time("BM_LeastReader"));
    std::remove(filePath().c_str());
    benchmark::Shutdown();
    return 0;
}
