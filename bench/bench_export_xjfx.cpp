// "export xjfx" of a view of a generated grid of hexahedra (100 x 100 x 100
// = a million elements, written as binary XJF and opened as a database)
// into a new archive, against XJFxExport called directly on the same view
// with the same settings, in the same run. The command adds its checks, the
// view preparation and the reopening of files in use; the ratio says what
// they cost. Both archives must hold the same entries with the same sizes
// (the case name is the same in both) before the ratio is printed. The
// fastest of three runs of each counts. CORVEX_BENCH_SIDE sets another grid
// side. Run it on an X display (xvfb-run): the application makes its engine
// instance there.
#include "bench_app.h"
#include "bench_common.h"

#include "NGExportViewPreparation.h"

#include "XJOView.h"
#include "XJOXJFxExport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench_export_xjfx
{
using namespace BenchApp;
using BenchCommon::MinSeconds;

std::string s_commandFile;
std::string s_directFile;

// Element model, no signature, no preview: the part both sides share is the
// writing of the case, not the drawing of a picture.
bool ByCommand()
{
    unlink(s_commandFile.c_str());
    return Run("export xjfx \"" + s_commandFile +
               "\", \"Bench\", off, \"\", off, \"\", 6, bin, off, off, off, off, 640, 400, off, "
               "off, off") == 256;
}

bool Direct()
{
    unlink(s_directFile.c_str());
    XJView* view = NGGetActiveView();
    if (!view)
        return false;
    XJFxExport exporter;
    XJFxExportSettings& options = exporter.GetSettings();
    options.PolygonModel = false;
    options.VisiblePartsOnly = false;
    options.StartAnimOnOpen = false;
    options.FirstOrderNodesOnly = false;
    options.ExportAllSets = false;
    options.ExportCrossSections = true;
    options.VendorName = "Brannic AS";
    options.ExportApplication = "Corvex Pelta";
    options.Signature = false;
    options.EncryptFile = false;
    options.RelativeValues = false;
    options.SavePreviewImage = false;
    options.CompressionLevel = 6;
    options.CaseName = "Bench";
    options.TextDataFiles = false;
    // The command writes the view with empty titles of its own; so does
    // this side, through the same guard, giving the view back after.
    NGExportViewPreparation prepared(view);
    return exporter.Create(XJString(s_directFile.c_str())) &&
           exporter.AddCase(view, nullptr, -1, false) >= 0 && exporter.Close();
}

} // namespace bench_export_xjfx

int main(int argc, char** argv)
{
    using namespace bench_export_xjfx;
    const std::string dir = SettingsFolder("bench_export_xjfx");
    if (dir.empty())
        return 1;
    const std::string grid = dir + "/grid.xjf";
    s_commandFile = dir + "/command.xjfx";
    s_directFile = dir + "/direct.xjfx";
    const int side = BenchCommon::EnvInt("CORVEX_BENCH_SIDE", 100, 2);
    if (!WriteGrid(grid, side, side, side, 0, 0))
        return 1;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    if (!ShowByCommands(grid, "grid"))
    {
        std::fprintf(stderr, "the grid could not be shown\n");
        return 1;
    }

    bool commandOk = true, directOk = true;
    const double ours = MinSeconds(ByCommand, &commandOk);
    const double base = MinSeconds(Direct, &directOk);
    const ZipEntries a = EntriesOf(s_commandFile);
    const ZipEntries b = EntriesOf(s_directFile);
    const bool same = commandOk && directOk && !a.empty() && a == b;

    std::printf("export xjfx of a grid of %d^3 hexahedra: command %.1f ms, XJFxExport direct %.1f ms "
                "(%zu / %zu entries)\n",
                side, ours * 1e3, base * 1e3, a.size(), b.size());
    if (same)
        std::printf("ratio command / direct (min of 3): %.2f\n", ours / base);
    else
    {
        std::printf("the archives differ (command %s, direct %s): no ratio\n",
                    commandOk ? "ok" : "FAILED", directOk ? "ok" : "FAILED");
        for (const auto& [name, size] : a)
        {
            auto it = b.find(name);
            if (it == b.end() || it->second != size)
                std::printf("  %s: %llu vs %lld\n", name.c_str(), (unsigned long long)size,
                            it == b.end() ? -1LL : (long long)it->second);
        }
        for (const auto& [name, size] : b)
            if (!a.count(name))
                std::printf("  only direct: %s (%llu)\n", name.c_str(), (unsigned long long)size);
    }
    Run("project close");
    app.Close();
    // Archives that differ stay for a look.
    if (same)
        std::system(("rm -rf " + dir).c_str());
    else
        std::printf("kept in %s\n", dir.c_str());
    return same ? 0 : 1;
}
