// Opening an XJFx archive through the data interface and loading what a
// first picture needs (metadata, the geometry of the first state, a scalar
// and a vector result) against extracting every entry of the same archive
// with libzip alone: one million nodes in a strip of triangles, with and
// without a signature (a signed archive is verified while it opens). The
// archives live in memory, deflated as they are written, so both sides pay
// the same inflation. The engine's archive layer extracting every entry on
// its own is measured too, to tell the archive's share from the model's.
// The digest a signed opening computes is timed alone on the inflated
// bytes, as the floor of what verifying adds, and the signed opening alone
// against it. After the runs the ratios to
// the libzip extraction are printed.
//
// Run in a Release build without sanitizers; times are wall-clock.
#include "XJODigitalSignature.h"
#include "XJOError.h"
#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOZipArchive.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include "bench_ratio.h"
#include "../tests/common/corvex_xjfx_strip.h"

#include <cstdio>
#include <string>
#include <vector>

namespace BenchXjfxRead
{
const int kNodes = 1000000;

XJZipMemFile* Archive(bool sign)
{
    static XJRef<XJZipMemFile> archives[2] = {corvex_test::MakeXJFxStrip(kNodes, "bench", false),
                                              corvex_test::MakeXJFxStrip(kNodes, "bench", true)};
    return archives[sign ? 1 : 0].Get();
}

// The archive, or null with the benchmark skipped.
XJZipMemFile* ArchiveOrSkip(benchmark::State& state, bool sign)
{
    XJZipMemFile* mem = Archive(sign);
    if (!mem)
        state.SkipWithError("archive not written");
    return mem;
}

void BM_Interface(benchmark::State& state, bool sign)
{
    XJZipMemFile* mem = ArchiveOrSkip(state, sign);
    for (auto _ : state)
    {
        if (!mem)
            break;
        corvex_test::XJFxStripPicture picture;
        std::string failure;
        if (!corvex_test::LoadXJFxStripPicture(mem, &picture, &failure))
        {
            state.SkipWithError(failure.c_str());
            break;
        }
        benchmark::DoNotOptimize(picture.vector->GetPartResult(0));
    }
}

void BM_LibzipExtract(benchmark::State& state, bool sign)
{
    XJZipMemFile* mem = ArchiveOrSkip(state, sign);
    if (!mem)
        return;
    for (auto _ : state)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(mem->GetData(), mem->GetLength(), 0, &error);
        zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
        if (!archive)
        {
            zip_source_free(source);
            state.SkipWithError("libzip open failed");
            break;
        }
        const zip_int64_t n = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < n; ++i)
        {
            zip_stat_t stat;
            zip_file_t* file = zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0
                                   ? zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)
                                   : nullptr;
            if (!file)
                continue;
            // Each entry into memory of its own, as a reader that keeps the
            // data must.
            std::vector<char> buffer(static_cast<size_t>(stat.size));
            zip_fread(file, buffer.data(), stat.size);
            zip_fclose(file);
            benchmark::DoNotOptimize(buffer.data());
        }
        zip_close(archive);
        zip_error_fini(&error);
    }
}

// Opening alone: for a signed archive, the check of its signature, which
// inflates and hashes every covered entry before anything loads.
void BM_Open(benchmark::State& state, bool sign)
{
    XJZipMemFile* mem = ArchiveOrSkip(state, sign);
    if (!mem)
        return;
    for (auto _ : state)
    {
        XJDataXJFxInterface xjfx(nullptr);
        if (!xjfx.Open(mem, -1, nullptr))
        {
            state.SkipWithError("open failed");
            break;
        }
    }
}

// The engine's archive layer alone doing what the libzip extraction does:
// every entry into an array of its own. It shows how much of the
// interface's time is the archive's and how much is building the model.
void BM_ArchiveExtract(benchmark::State& state, bool sign)
{
    XJZipMemFile* mem = ArchiveOrSkip(state, sign);
    if (!mem)
        return;
    for (auto _ : state)
    {
        XJZipArchive archive;
        if (!archive.Open(mem, 1))
        {
            state.SkipWithError("open failed");
            break;
        }
        const int n = archive.GetNumEntries();
        for (int i = 0; i < n; ++i)
        {
            XJString name;
            XJUbyteArray bytes;
            if (!archive.GetEntryName(i, name) || !archive.ReadData(name, &bytes))
            {
                state.SkipWithError("read failed");
                break;
            }
            benchmark::DoNotOptimize(bytes.GetData());
        }
        archive.Close();
    }
}

// The digest a signed archive's opening must compute, over the bytes of
// every entry it covers, already inflated: the floor of what verifying adds,
// since the digest is one sequential stream.
void BM_DigestEveryEntry(benchmark::State& state)
{
    XJZipMemFile* mem = ArchiveOrSkip(state, true);
    if (!mem)
        return;
    std::vector<XJUbyteArray> entries;
    {
        XJZipArchive archive;
        if (!archive.Open(mem, 1))
        {
            state.SkipWithError("open failed");
            return;
        }
        for (int i = 0; i < archive.GetNumEntries(); ++i)
        {
            XJString name;
            XJString folder;
            if (!archive.GetEntryName(i, name) || !archive.GetEntryFolder(i, folder))
                continue;
            const XJString upper = folder.ToUpper();
            if (!upper.StartsWith("DATABASE") && !upper.StartsWith("CASE"))
                continue;
            entries.emplace_back();
            archive.ReadData(name, &entries.back());
        }
        archive.Close();
    }
    for (auto _ : state)
    {
        XJODigitalSignature digest(XJFxAccess::GetDefaultSignatureText());
        for (const XJUbyteArray& bytes : entries)
            digest.Update(bytes.GetData(), bytes.GetNumItems());
        benchmark::DoNotOptimize(digest.GetSignature());
    }
}

BENCHMARK_CAPTURE(BM_Interface, unsigned, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LibzipExtract, unsigned, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ArchiveExtract, unsigned, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Interface, signed, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LibzipExtract, signed, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Open, signed, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DigestEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace BenchXjfxRead

int main(int argc, char** argv)
{
    XJSetErrorLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* form : {"unsigned", "signed"})
    {
        const std::optional<double> ratio =
            reporter.Ratio(std::string("BM_Interface/") + form + "/real_time",
                           std::string("BM_LibzipExtract/") + form + "/real_time");
        if (ratio)
            std::printf("%s archive: interface / libzip extraction of every entry: %.2f\n", form,
                        *ratio);
    }
    {
        const std::optional<double> ratio = reporter.Ratio(
            "BM_ArchiveExtract/unsigned/real_time", "BM_LibzipExtract/unsigned/real_time");
        if (ratio)
            std::printf("unsigned archive: engine archive / libzip extraction of every entry: "
                        "%.2f\n",
                        *ratio);
    }
    {
        const std::optional<double> added =
            reporter.Ratio("BM_Interface/signed/real_time", "BM_Interface/unsigned/real_time");
        const std::optional<double> digest =
            reporter.Ratio("BM_DigestEveryEntry/real_time", "BM_LibzipExtract/signed/real_time");
        if (added && digest)
            std::printf("signed archive: signed / unsigned interface: %.2f; digest of the "
                        "covered entries alone / libzip extraction: %.2f\n",
                        *added, *digest);
        const std::optional<double> open =
            reporter.Ratio("BM_Open/signed/real_time", "BM_DigestEveryEntry/real_time");
        if (open)
            std::printf("signed archive: opening (the signature check) / digest alone: %.2f\n",
                        *open);
    }
    return 0;
}
