// "rep add3d" of a view of a generated grid of hexahedra (100 x 100 x 100 =
// a million elements) to the stand-in report builder of tests/report,
// against XJFxExport writing the same view with the same settings into
// memory alone, in the same run. The command adds the source-info entries,
// the macro table and the sending; the ratio says what they cost. Before
// the ratio is printed, the archive the builder received must hold every
// entry of the direct archive with the same size, and besides them only
// the three source-info entries. The fastest of three runs of each counts.
// CORVEX_BENCH_SIDE sets another grid side; CORVEX_BENCH_BUILDER the
// stand-in (default: the CrxReportBuilder built beside this bench from
// tests/report/stub_builder.cpp). Run it on
// an X display (xvfb-run).
#include "bench_app.h"
#include "bench_common.h"

#include "NGCMExport.h"
#include "NGExportViewPreparation.h"

#include "XJQReporterClientInterface.h"

#include "XJOInfoHandler.h"
#include "XJOView.h"
#include "XJOXJFxExport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bench_rep_add3d
{
using namespace BenchApp;
using BenchCommon::MinSeconds;
using Entries = ZipEntries;

bool ByCommand()
{
    return Run("rep add3d \"Bench\", \"\", \"grid\"") == 256;
}

// The settings the command's export uses, into memory.
bool Direct(XJZipMemFile* file)
{
    XJView* view = NGGetActiveView();
    if (!view)
        return false;
    XJFxExport exporter;
    NGCMExport::SetUpReporterExport(exporter.GetSettings());
    NGExportViewPreparation prepared(view);
    return exporter.Create(file) && exporter.AddCase(view, nullptr, -1, true) >= 0 &&
           exporter.Close();
}

// The model block of the last 9002 the stand-in logged.
XJRef<XJZipMemFile> LastModel(const std::string& dir)
{
    std::ifstream log(dir + "/log.txt");
    std::string line;
    int found = -1;
    while (std::getline(log, line))
    {
        std::istringstream in(line);
        int n = 0, type = 0, id = 0, size = 0;
        if (in >> n >> type >> id >> size && type == 2 && id == 9002)
            found = n;
    }
    XJRef<XJZipMemFile> file(new XJZipMemFile());
    std::ifstream bin(dir + "/" + std::to_string(found) + ".bin", std::ios::binary);
    const std::string p((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
    auto readInt = [&](size_t at)
    {
        return at + 4 <= p.size()
                   ? int(uint8_t(p[at]) | uint8_t(p[at + 1]) << 8 | uint8_t(p[at + 2]) << 16 |
                         uint32_t(uint8_t(p[at + 3])) << 24)
                   : -1;
    };
    size_t at = 0;
    for (int i = 0; i < 3; ++i)
        at += 4 + 2 * size_t(std::max(0, readInt(at)));
    at += 4 + size_t(std::max(0, readInt(at))); // macro block
    const int size = readInt(at);
    at += 4;
    if (size < 0 || at + size_t(size) != p.size())
        return file;
    XJUbyteArray bytes;
    bytes.SetData(reinterpret_cast<const uint8_t*>(p.data() + at), size);
    file->WriteArray(&bytes);
    return file;
}
} // namespace bench_rep_add3d

int main(int argc, char** argv)
{
    using namespace bench_rep_add3d;
    const std::string dir = SettingsFolder("bench_rep_add3d");
    if (dir.empty())
        return 1;
    setenv("CRX_STUB_LOG", dir.c_str(), 1);
    const std::string grid = dir + "/grid.xjf";
    const int side = BenchCommon::EnvInt("CORVEX_BENCH_SIDE", 100, 2);
    if (!WriteGrid(grid, side, side, side, 0, 0))
        return 1;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    const char* builder = std::getenv("CORVEX_BENCH_BUILDER");
    const std::string builderPath = builder ? std::string(builder)
                                            : QCoreApplication::applicationDirPath().toStdString() +
                                                  "/CrxReportBuilder";
    XJProgress progress;
    if (!app.GetReporterClient() ||
        !app.GetReporterClient()->LaunchReporter(XJString(builderPath.c_str()), &progress))
    {
        std::fprintf(stderr, "the stand-in builder could not be started: %s\n",
                     builderPath.c_str());
        return 1;
    }
    if (!ShowByCommands(grid, "grid"))
    {
        std::fprintf(stderr, "the grid could not be shown\n");
        return 1;
    }

    // The stand-in writes no data while timed; once more afterwards, it
    // keeps what it received for the comparison.
    std::ofstream(dir + "/nodata").put('x');
    bool commandOk = true, directOk = true;
    const double ours = MinSeconds(ByCommand, &commandOk);
    XJRef<XJZipMemFile> direct;
    const double base = MinSeconds(
        [&]
        {
            direct.Reset(new XJZipMemFile());
            return Direct(direct.Get());
        },
        &directOk);
    unlink((dir + "/nodata").c_str());
    commandOk = ByCommand() && commandOk;
    const Entries sent = EntriesOf(LastModel(dir).Get());
    const Entries alone = EntriesOf(direct.Get());
    bool same = commandOk && directOk && !alone.empty();
    for (const auto& [name, size] : alone)
        same = same && sent.count(name) && sent.at(name) == size;
    int extra = 0;
    for (const auto& [name, size] : sent)
        if (!alone.count(name))
        {
            const bool known = name == "SourceInfo.xml" || name == "OriginalMetaData.xml" ||
                               name == "OriginalProperties.xml";
            same = same && known;
            ++extra;
        }
    same = same && extra == 3;

    std::printf("rep add3d of a grid of %d^3 hexahedra: command %.1f ms, XJFxExport into memory "
                "%.1f ms (%zu / %zu entries)\n",
                side, ours * 1e3, base * 1e3, sent.size(), alone.size());
    if (same)
        std::printf("ratio command / direct (min of 3): %.2f\n", ours / base);
    else
        std::printf("the archives differ (command %s, direct %s): no ratio\n",
                    commandOk ? "ok" : "FAILED", directOk ? "ok" : "FAILED");
    Run("project close");
    app.Close();
    std::system(("rm -rf " + dir).c_str());
    return same ? 0 : 1;
}
