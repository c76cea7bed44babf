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
#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGExportViewPreparation.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGView.h"

#include "XJOString.h"
#include "XJOView.h"
#include "XJOXJFExport.h"
#include "XJOXJFxExport.h"
#include "XJOZipArchive.h"

#include <QSettings>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace bench_export_xjfx
{
int Side()
{
    const char* s = std::getenv("CORVEX_BENCH_SIDE");
    const int v = s ? std::atoi(s) : 0;
    return v > 1 ? v : 100;
}

unsigned int Run(const std::string& line)
{
    XJString text(line.c_str());
    return NGGetCommandHandler()->ExecuteCommandLine(text);
}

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

// Entry name -> uncompressed size; empty when the archive cannot be read.
std::map<std::string, uint64_t> Entries(const std::string& path)
{
    std::map<std::string, uint64_t> out;
    XJZipArchive zip;
    if (!zip.Open(XJString(path.c_str()), 1))
        return out;
    for (int i = 0; i < zip.GetNumEntries(); ++i)
    {
        XJString name;
        uint64_t packed = 0, size = 0;
        if (zip.GetEntryName(i, name) && zip.GetEntrySizes(i, &packed, &size))
            out[std::string(~name)] = size;
    }
    zip.Close();
    return out;
}

template <class F> double MinSeconds(F f, bool* ok)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!f())
            *ok = false;
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace bench_export_xjfx

int main(int argc, char** argv)
{
    using namespace bench_export_xjfx;
    char folder[] = "/tmp/bench_export_xjfxXXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString(folder));
    const std::string dir(folder);
    const std::string grid = dir + "/grid.xjf";
    s_commandFile = dir + "/command.xjfx";
    s_directFile = dir + "/direct.xjfx";
    const int side = Side();
    {
        XJFExport writer;
        writer.SetFileName(XJString(grid.c_str()));
        if (!writer.Export3DGrid(side, side, side, 0, 0))
        {
            std::fprintf(stderr, "the grid could not be written\n");
            return 1;
        }
    }
    NGApplication app(argc, argv);
    if (NGUILink* link = app.GetUILink())
        link->SetInteractive(false);
    if (!app.CreateManagers())
    {
        std::fprintf(stderr, "no engine instance (run on an X display)\n");
        return 1;
    }
    if (Run("project new") != 256 || Run("database add \"" + grid + "\"") != 256 ||
        Run("case activeselect") >= 512 || Run("case database grid") != 256 || !NGGetActiveView())
    {
        std::fprintf(stderr, "the grid could not be shown\n");
        return 1;
    }

    bool commandOk = true, directOk = true;
    const double ours = MinSeconds(ByCommand, &commandOk);
    const double base = MinSeconds(Direct, &directOk);
    const std::map<std::string, uint64_t> a = Entries(s_commandFile);
    const std::map<std::string, uint64_t> b = Entries(s_directFile);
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
        std::printf("kept in %s\n", folder);
    return same ? 0 : 1;
}
