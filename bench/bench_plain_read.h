// The baselines of the reader benchmarks: the whole file read with read(),
// nothing done with the bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BenchPlainRead
{
// Each run: the file in blocks of 1 MB.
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

// One read of the file into a buffer of its size, the floor of a reader
// that keeps all of it; false, with the run marked failed, when it cannot
// be opened.
inline bool ReadIntoOneBuffer(benchmark::State& state, const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
    {
        if (fd >= 0)
            close(fd);
        state.SkipWithError("cannot open");
        return false;
    }
    std::unique_ptr<char[]> all(new char[size_t(st.st_size)]);
    size_t done = 0;
    ssize_t n = 0;
    while (done < size_t(st.st_size) &&
           (n = read(fd, all.get() + done, size_t(st.st_size) - done)) > 0)
        done += size_t(n);
    close(fd);
    benchmark::DoNotOptimize(all.get());
    return true;
}
} // namespace BenchPlainRead
