// What the benches share apart from the reporter (bench_ratio.h): sizes
// read from the environment, the fastest of a few timed runs, and the
// plain read and fwrite their baselines compare with, and a child run for
// its printed output.
#pragma once

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace BenchCommon
{
// The environment's number when it is at least `least`, else the fallback
// (an unset or unreadable variable counts as 0).
inline int EnvInt(const char* name, int fallback, int least = 1)
{
    const char* s = std::getenv(name);
    const int v = s ? std::atoi(s) : 0;
    return v >= least ? v : fallback;
}

// The fastest of `runs` calls of f, in seconds. A call that returns false
// clears *ok; any other result is kept from the optimiser, so a call whose
// value is unused is still timed in full.
template <class F> double MinSeconds(F&& f, bool* ok = nullptr, int runs = 3)
{
    using Result = std::invoke_result_t<F&>;
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        if constexpr (std::is_void_v<Result>)
            f();
        else if constexpr (std::is_same_v<Result, bool>)
        {
            if (!f() && ok)
                *ok = false;
        }
        else
        {
            auto result = f();
            benchmark::DoNotOptimize(result);
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The baseline of the writers: the bytes in one fwrite, the close checked.
inline bool PlainWrite(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
// Freed memory stays with the allocator, for every side of a bench. Left to
// itself, the allocator's history decides which side's arrays are fresh
// pages in a round, and that side pays the kernel's first touch of them
// (7-10 us a page on some virtual machines, against a tenth of that on
// most): the order the rows run in then moves the ratios. Unless
// CORVEX_BENCH_FRESH_PAGES is set, to see them with that cost.
inline void KeepFreedMemory()
{
#ifdef __GLIBC__
    if (EnvInt("CORVEX_BENCH_FRESH_PAGES", 0) > 0)
        return;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

// Runs the program at path with argv (no shell) and collects what it
// prints; false unless it ran and exited with 0.
inline bool RunForOutput(const char* path, char* const argv[], std::string& out)
{
    out.clear();
    int fd[2];
    if (pipe(fd) != 0)
        return false;
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_adddup2(&acts, fd[1], 1);
    posix_spawn_file_actions_addclose(&acts, fd[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path, &acts, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acts);
    close(fd[1]);
    char buf[256];
    ssize_t got = 0;
    while (rc == 0 && (got = read(fd[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(got));
    close(fd[0]);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
} // namespace BenchCommon
