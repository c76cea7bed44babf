// What the text reader benchmarks share: the cube they generate (side
// nodes per edge, CORVEX_BENCH_SIDE, 100 by default, and its node ids) and
// their baseline, std::from_chars over every number of the file's text.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace BenchTextNumbers
{
inline int Side()
{
    const char* n = std::getenv("CORVEX_BENCH_SIDE");
    int v = n ? std::atoi(n) : 100;
    return v > 1 ? v : 100;
}

inline int CubeNode(int i, int j, int k)
{
    int n = Side();
    return 1 + i + n * (j + n * k);
}

/* every number of the text: blanks, commas and line ends separate them */
inline double ParseAll(const std::string& text)
{
    double sum = 0.0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end)
    {
        while (p < end && (*p == ' ' || *p == ',' || *p == '\n'))
            p++;
        const char* b = p;
        while (p < end && *p != ' ' && *p != ',' && *p != '\n')
            p++;
        double v = 0.0;
        if (std::from_chars(b, p, v).ec == std::errc())
            sum += v;
    }
    return sum;
}

inline std::string Slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/* the baseline: the file read whole, then every number converted */
inline void FromChars(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
    {
        std::string text = Slurp(file);
        benchmark::DoNotOptimize(ParseAll(text));
    }
}
} // namespace BenchTextNumbers
