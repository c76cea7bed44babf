// The reporter every benchmark uses to print its closing ratios: it prints the
// usual console table and keeps one time per run (and optionally one counter)
// under a name, so main() can divide our time by the baseline's from the same
// run. The benches differ in how they name a run, which clock they compare and
// which runs count; those are the options, not separate copies.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace BenchRatio
{
using Run = benchmark::BenchmarkReporter::Run;

// How a run is named in the reporter.
inline std::string BenchmarkName(const Run& run)
{
    return run.benchmark_name();
}
inline std::string RunName(const Run& run)
{
    return run.run_name.str();
}
inline std::string FunctionName(const Run& run)
{
    return run.run_name.function_name;
}
inline std::string FunctionAndArgs(const Run& run)
{
    return run.run_name.function_name +
           (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
}
// The run name up to "/real_time", so callers need not spell the options.
inline std::string RunNameBeforeRealTime(const Run& run)
{
    std::string name = run.run_name.str();
    const size_t suffix = name.find("/real_time");
    if (suffix != std::string::npos)
        name.erase(suffix);
    return name;
}

// Which time of a run is kept.
inline double RealTime(const Run& run)
{
    return run.GetAdjustedRealTime();
}
inline double CpuTime(const Run& run)
{
    return run.GetAdjustedCPUTime();
}
inline double RealSeconds(const Run& run)
{
    return run.real_accumulated_time / static_cast<double>(run.iterations);
}

enum class Runs
{
    All,                 // every run and aggregate
    IterationsAndMedian, // repetitions and their median, no other aggregate
    Iterations,          // repetitions only
};

struct Options
{
    using KeyOf = std::string (*)(const Run&);
    using TimeOf = double (*)(const Run&);
    Options(KeyOf keyOf = BenchmarkName, TimeOf timeOf = RealTime, Runs which = Runs::All)
        : key(keyOf), time(timeOf), runs(which)
    {
    }

    KeyOf key;
    TimeOf time;
    Runs runs;
    bool skipFailed = false;       // drop runs with an error or no iteration
    bool keepFastest = false;      // of several runs under one name, the fastest
    const char* counter = nullptr; // a user counter to keep as well
};

class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    RatioReporter() = default;
    explicit RatioReporter(const Options& options) : m_options(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            Keep(run);
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> Find(const std::string& name) const
    {
        auto it = m_times.find(name);
        return it == m_times.end() ? std::nullopt : std::optional<double>(it->second);
    }
    // 0 for a run that did not happen (filtered out, or VTK missing).
    double Time(const std::string& name) const
    {
        return Find(name).value_or(0.0);
    }
    std::optional<double> FindCounter(const std::string& name) const
    {
        auto it = m_counters.find(name);
        return it == m_counters.end() ? std::nullopt : std::optional<double>(it->second);
    }
    double Counter(const std::string& name) const
    {
        return FindCounter(name).value_or(0.0);
    }
    // a / b when both ran and b took time.
    std::optional<double> Ratio(const std::string& a, const std::string& b) const
    {
        const std::optional<double> ta = Find(a), tb = Find(b);
        if (!ta || !tb || *tb <= 0.0)
            return std::nullopt;
        return *ta / *tb;
    }

  private:
    void Keep(const Run& run)
    {
        if (m_options.skipFailed && (run.error_occurred || run.iterations == 0))
            return;
        if (m_options.runs == Runs::Iterations && run.run_type != Run::RT_Iteration)
            return;
        if (m_options.runs == Runs::IterationsAndMedian && run.run_type != Run::RT_Iteration &&
            run.aggregate_name != "median")
            return;
        const std::string name = m_options.key(run);
        const double t = m_options.time(run);
        auto it = m_times.find(name);
        if (!m_options.keepFastest || it == m_times.end() || t < it->second)
            m_times[name] = t;
        if (m_options.counter)
        {
            auto counter = run.counters.find(m_options.counter);
            if (counter != run.counters.end())
                m_counters[name] = counter->second.value;
        }
    }

    Options m_options;
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_counters;
};

// The thread count of the benches that time n threads against one, on our
// side and the peer's alike: CORVEX_BENCH_THREADS, else 6.
inline int Threads()
{
    static const int n = []
    {
        const char* s = std::getenv("CORVEX_BENCH_THREADS");
        const int v = s ? std::atoi(s) : 0;
        return v > 0 ? v : 6;
    }();
    return n;
}

// One line "<what>   <a / b>", skipped when either side did not run.
inline void PrintRatio(const char* what, double a, double b, int labelWidth = 58,
                       int valueWidth = 8)
{
    if (a > 0.0 && b > 0.0)
        std::printf("%-*s %*.2f\n", labelWidth, what, valueWidth, a / b);
}
} // namespace BenchRatio
