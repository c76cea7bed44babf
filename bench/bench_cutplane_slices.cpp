// Slice pictures of a model of a million hexahedra (a 100 x 100 x 100 grid
// written as binary XJF): the program runs "cutplane exportslices" with 10
// slices along each axis at 800 x 600, and, as the baseline in the same run,
// 30 "export image save" of the same view at the same size. Both are command
// files of the program as a user runs it; the run that only opens the model
// and exits is timed too and taken off both, so the ratio compares the
// pictures alone. Both must leave 30 PNG files of 800 x 600. The fastest of
// three runs of each counts. Needs an X server (xvfb-run); the program is
// found beside the benchmark's build folder (../app/corvexpelta) or named by
// CORVEX_PROGRAM.
#include "XJOString.h"
#include "XJOXJFExport.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
const int kSide = 100;
const int kSlicesPerAxis = 10;
const int kWidth = 800;
const int kHeight = 600;

std::string Folder()
{
    static const std::string folder =
        "/tmp/corvex_bench_cutplane_slices_" + std::to_string(getpid());
    return folder;
}

std::string Program()
{
    if (const char* named = std::getenv("CORVEX_PROGRAM"))
        return named;
    char self[4096] = {0};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string("./bench");
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../app/corvexpelta";
}

struct Setup
{
    bool ok = false;
    Setup()
    {
        if (std::system(("mkdir -p " + Folder()).c_str()) != 0)
            return;
        XJFExport exporter;
        exporter.SetFileName(XJString((Folder() + "/grid.xjf").c_str()));
        ok = exporter.Export3DGrid(kSide, kSide, kSide, 0, 0);
    }
    ~Setup() { std::system(("rm -rf " + Folder()).c_str()); }
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

// The program on the grid with the commands in a folder of their own;
// seconds of wall time, negative when it failed.
double RunProgram(const std::string& name, const std::string& commands)
{
    const std::string dir = Folder() + "/" + name;
    if (std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()) != 0)
        return -1.0;
    {
        std::ofstream batch(dir + "/batch.pxc");
        batch << "suppresserrordialog on\nexitonerror on\n" << commands << "exit\n";
    }
    const std::string line = "cd " + dir + " && HOME=" + dir + " XDG_CONFIG_HOME=" + dir +
                             " CORVEXPELTA_HOME=" + dir + " QT_QPA_PLATFORM=xcb " + Program() +
                             " " + Folder() + "/grid.xjf -c " + dir + "/batch.pxc > " + dir +
                             "/log.txt 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(line.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (status != 0)
        return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

// Width and height from the PNG header; false for anything else.
bool PngSize(const std::string& path, int* width, int* height)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {0};
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head)))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != signature[i])
            return false;
    auto word = [&](int at)
    { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    *width = word(16);
    *height = word(20);
    return true;
}

// The number of the named pictures that are PNG files of the size.
int CountPictures(const std::string& dir, const std::string& (*nameOf)(int, std::string&))
{
    int good = 0;
    std::string name;
    for (int i = 0; i < 3 * kSlicesPerAxis; ++i)
    {
        int w = 0, h = 0;
        if (PngSize(dir + "/" + nameOf(i, name), &w, &h) && w == kWidth && h == kHeight)
            ++good;
    }
    return good;
}

const std::string& SliceName(int i, std::string& out)
{
    static const char axes[3] = {'X', 'Y', 'Z'};
    out = std::string("s_") + axes[i / kSlicesPerAxis] + "_" +
          std::to_string(i % kSlicesPerAxis + 1) + ".png";
    return out;
}

const std::string& SaveName(int i, std::string& out)
{
    out = "i_" + std::to_string(i + 1) + ".png";
    return out;
}

void Time(benchmark::State& state, const char* name, const std::string& commands,
          const std::string& (*nameOf)(int, std::string&))
{
    if (!Shared().ok)
    {
        state.SkipWithError("the grid could not be written");
        return;
    }
    for (auto _ : state)
    {
        const double seconds = RunProgram(name, commands);
        if (seconds < 0.0)
        {
            state.SkipWithError("the program failed (see its log.txt)");
            return;
        }
        state.SetIterationTime(seconds);
    }
    if (nameOf && CountPictures(Folder() + "/" + name, nameOf) != 3 * kSlicesPerAxis)
        state.SkipWithError("not every picture was written at 800 x 600");
}

void BM_OpenOnly(benchmark::State& state)
{
    Time(state, "open", "", nullptr);
}

void BM_ExportSlices(benchmark::State& state)
{
    const std::string n = std::to_string(kSlicesPerAxis);
    Time(state, "slices",
         "cutplane exportslices \"s\", " + n + ", " + n + ", " + n + ", 0, " +
             std::to_string(kWidth) + ", " + std::to_string(kHeight) + "\n",
         SliceName);
}

void BM_ImageSaves(benchmark::State& state)
{
    std::string commands;
    std::string name;
    for (int i = 0; i < 3 * kSlicesPerAxis; ++i)
        commands += "export image save \"" + SaveName(i, name) + "\", png, " +
                    std::to_string(kWidth) + ", " + std::to_string(kHeight) + "\n";
    Time(state, "saves", commands, SaveName);
}

BENCHMARK(BM_OpenOnly)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ExportSlices)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ImageSaves)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::Options options(BenchRatio::FunctionName, BenchRatio::RealSeconds,
                                BenchRatio::Runs::Iterations);
    options.skipFailed = true;
    options.keepFastest = true;
    BenchRatio::RatioReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double open = reporter.Time("BM_OpenOnly");
    const double slices = reporter.Time("BM_ExportSlices") - open;
    const double saves = reporter.Time("BM_ImageSaves") - open;
    std::printf("\nopening the model and leaving: %.2f s (taken off both)\n", open);
    std::printf("30 slice pictures: %.2f s, 30 picture saves: %.2f s\n", slices, saves);
    BenchRatio::PrintRatio("exportslices / export image save (fastest of 3)", slices, saves);
    benchmark::Shutdown();
    return 0;
}
