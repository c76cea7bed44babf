// The baseline of the reader benchmarks: the whole file read with read()
// in blocks of 1 MB, nothing done with the bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace BenchPlainRead
{
inline void ReadWhole(benchmark::State& state, const std::string& path)
{
    std::vector<char> buf(1 << 20);
    for (auto _ : state)
    {
        int fd = open(path.c_str(), O_RDONLY);
        int64_t total = 0;
        ssize_t n;
        while (fd >= 0 && (n = read(fd, buf.data(), buf.size())) > 0)
            total += n;
        if (fd >= 0)
            close(fd);
        benchmark::DoNotOptimize(total);
    }
}
} // namespace BenchPlainRead
