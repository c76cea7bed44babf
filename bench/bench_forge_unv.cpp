// The universal-file part writer behind "export partstransvalorunv" on a
// generated part of about a million tetrahedra (a grid of cubes, five
// tetrahedra each), against a plain fwrite of the very bytes it wrote, in
// the same run. The writer formats the header, units, nodes and elements
// datasets as the command does for each part; the ratio says what the
// formatting costs over writing the bytes. Both sides must leave identical
// files before a ratio is printed. The fastest of three runs of each counts.
// CORVEX_BENCH_CUBES sets another number of cubes along each axis.
#include "bench_common.h"

#include "NGTransvalorUNV.h"

#include "XJODataFEMElements.h"
#include "XJOString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_forge_unv
{
using BenchCommon::MinSeconds;
using BenchCommon::PlainWrite;
using BenchCommon::ReadFile;

int CubesPerAxis()
{
    // 59^3 cubes, 5 tetrahedra each: 1,026,895
    return BenchCommon::EnvInt("CORVEX_BENCH_CUBES", 59);
}

struct Part
{
    std::vector<float> coordinates;
    XJDataFEMElements elements;
    int numNodes = 0;
};

bool Generate(int n, Part& part)
{
    const int side = n + 1;
    part.numNodes = side * side * side;
    part.coordinates.reserve(size_t(part.numNodes) * 3);
    for (int k = 0; k < side; ++k)
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
            {
                part.coordinates.push_back(0.01f * float(i));
                part.coordinates.push_back(0.01f * float(j));
                part.coordinates.push_back(0.01f * float(k));
            }
    const int numElements = 5 * n * n * n;
    if (!part.elements.Allocate(numElements, 4 * numElements, false, false, false, 0, true))
        return false;
    part.elements.SetCommonElementType(7);
    int* connectivity = part.elements.GetConnectivity().GetData();
    int* starts = part.elements.GetStartIndices().GetData();
    static const int tets[5][4] = {
        {0, 1, 3, 4}, {1, 2, 3, 6}, {1, 4, 5, 6}, {3, 4, 6, 7}, {1, 3, 4, 6}};
    int e = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                auto id = [&](int di, int dj, int dk)
                { return (k + dk) * side * side + (j + dj) * side + (i + di); };
                const int corner[8] = {id(0, 0, 0), id(1, 0, 0), id(1, 1, 0), id(0, 1, 0),
                                       id(0, 0, 1), id(1, 0, 1), id(1, 1, 1), id(0, 1, 1)};
                for (const auto& t : tets)
                {
                    starts[e] = 4 * e;
                    for (int c = 0; c < 4; ++c)
                        connectivity[4 * e + c] = corner[t[c]];
                    ++e;
                }
            }
    return true;
}

bool WritePart(const std::string& path, const Part& part, long* written)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::tm when{};
    when.tm_mday = 1;
    when.tm_year = 126;
    bool ok = false;
    {
        NGTransvalorUNVWriter writer(file);
        writer.WriteHeader(XJString(path.c_str()), XJString("Corvex Pelta"),
                           XJString("Program Corvex Pelta version 10.3-1 for None by Brannic AS "
                                    "2021"),
                           when);
        writer.WriteUnits();
        writer.WriteNodes(part.coordinates.data(), part.numNodes, nullptr);
        *written = writer.WriteElements(part.elements, part.numNodes, 1);
        ok = writer.Flush();
    }
    return std::fclose(file) == 0 && ok;
}
} // namespace bench_forge_unv

int main()
{
    using namespace bench_forge_unv;
    Part part;
    if (!Generate(CubesPerAxis(), part))
    {
        std::printf("could not allocate the part\n");
        return 1;
    }
    const std::string path = "/tmp/bench_forge_unv." + std::to_string(getpid()) + ".unv";
    bool ok = true;
    long elements = 0;
    const double mine = MinSeconds([&] { return WritePart(path, part, &elements); }, &ok);
    const std::string bytes = ReadFile(path);
    const std::string plainPath = path + ".plain";
    const double plain = MinSeconds([&] { return PlainWrite(plainPath, bytes); }, &ok);
    const bool same = ok && !bytes.empty() && ReadFile(plainPath) == bytes &&
                      elements == part.elements.GetNumElements();
    unlink(plainPath.c_str());
    unlink(path.c_str());
    if (!same)
    {
        std::printf("UNV part: the two files differ, an element is missing or a write failed\n");
        return 1;
    }
    std::printf("UNV part of %d nodes and %ld tetrahedra: %zu bytes, writer %.3f s, plain "
                "fwrite %.3f s, ratio %.2f\n",
                part.numNodes, elements, bytes.size(), mine, plain, plain > 0 ? mine / plain : 0.0);
    return 0;
}
