// Animation export to MPEG of a view of a generated grid of hexahedra
// (47 x 47 x 47, about 100k elements) animated over 200 images (its one
// state shown 200 times, each image drawn anew), against
// "ffmpeg -i crx_%d.ppm -c:v mpeg1video" encoding the same frames, in the
// same run. Three figures, each the fastest of three runs: our whole export
// (drawing every image, writing its frame, encoding), our encoder alone on
// the frames written once, and ffmpeg on those frames; the ratios are in
// frames per second, ours over ffmpeg's. The videos must agree in frame
// count and picture size (ffprobe) before a ratio is printed.
// CORVEX_BENCH_SIDE sets another grid side, CORVEX_BENCH_FRAMES another
// number of images. Run it on an X display (xvfb-run): the views are GLX
// windows.
#include "bench_app.h"
#include "bench_common.h"

#include "NGAnimationExporter.h"
#include "NGViewCase.h"
#include "XJMpeg.h"

#include "XJOAnimation.h"
#include "XJOView.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench_anim_export
{
using namespace BenchApp;
using BenchCommon::MinSeconds;

// Sizes below 2 fall back to the default.
int EnvInt(const char* name, int fallback)
{
    return BenchCommon::EnvInt(name, fallback, 2);
}

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// "width,height,frames" as ffprobe counts them.
std::string Probe(const std::string& file)
{
    return Capture("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                   "stream=width,height,nb_read_frames -of csv=p=0 '" +
                   file + "'");
}

long Quiet(unsigned int, const char*)
{
    return 0;
}
} // namespace bench_anim_export

int main(int argc, char** argv)
{
    using namespace bench_anim_export;
    if (std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") !=
        0)
    {
        std::fprintf(stderr, "ffmpeg and ffprobe are needed (scripts/install-deps.sh)\n");
        return 1;
    }
    const std::string dir = SettingsFolder("bench_anim_export");
    if (dir.empty())
        return 1;
    const std::string grid = dir + "/grid.xjf";
    const int side = EnvInt("CORVEX_BENCH_SIDE", 47);
    const int frames = EnvInt("CORVEX_BENCH_FRAMES", 200);
    const int width = 640;
    const int height = 480;
    if (!WriteGrid(grid, side, side, side, 1, 0))
        return 1;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    const ShownWindow shown = ShowInWindow(app, grid, 10000);
    NGMainWindow* window = shown.window;
    NGView* view = shown.view;
    if (!view)
    {
        std::fprintf(stderr, "the grid could not be shown\n");
        return 1;
    }
    // The grid has one state: the animation shows it as many times, each
    // image a frame of its own that is drawn anew.
    auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    XJIntArray states;
    if (viewCase)
        viewCase->GetStateIDs(states, false);
    XJIntArray repeated;
    XJIntArray views;
    views.Add(view->GetID());
    for (int i = 0; states.GetNumItems() == 1 && i < frames; ++i)
        repeated.Add(states[0]);
    if (repeated.GetNumItems() != frames ||
        !NGGetAppViewManager()->StartStateAnimation(repeated, false, views) ||
        view->GetAnimationControl()->GetNumImages() != frames)
    {
        std::fprintf(stderr, "the animation could not be set up\n");
        return 1;
    }
    view->GetAnimationControl()->SetAnimationRunning(false);

    const std::string ours = dir + "/export.mpeg";
    const std::string encoded = dir + "/encoder.mpeg";
    const std::string theirs = dir + "/ffmpeg.mpeg";
    bool exportOk = true, encodeOk = true, ffmpegOk = true;
    const double exportSeconds = MinSeconds(
        [&]
        {
            NGAnimationExporter exporter;
            exporter.SetSize(width, height);
            if (!exporter.AttachView(view))
                return false;
            XJMpegSetProgressCallback(&Quiet);
            XJString error;
            const bool saved = exporter.SaveMPEG(XJString(ours.c_str()), &error, nullptr);
            exporter.DetachView();
            if (!saved)
                std::fprintf(stderr, "export: %s\n", ~error);
            return saved;
        },
        &exportOk);

    // The frames both encoders read, written once.
    {
        NGAnimationExporter exporter;
        exporter.SetSize(width, height);
        const std::string pattern = dir + "/crx_%d.ppm";
        if (!exporter.AttachView(view) ||
            !exporter.SaveSequence(1, XJString(pattern.c_str()), 0, true, nullptr))
        {
            std::fprintf(stderr, "the frames could not be written\n");
            return 1;
        }
        exporter.DetachView();
    }
    XJMpegParameters record;
    record.m_iNumFrames = frames;
    record.m_iFirstFrame = 0;
    record.m_iFramesInGop = 6;
    record.m_iPFrameDistance = 3;
    record.m_iWidth = width;
    record.m_iHeight = height;
    record.m_fBitRate = 3152000.0f;
    std::snprintf(record.m_szFramePattern, sizeof record.m_szFramePattern, "%s/crx_%%d",
                  dir.c_str());
    std::snprintf(record.m_szOutputFile, sizeof record.m_szOutputFile, "%s", encoded.c_str());
    const double encodeSeconds = MinSeconds(
        [&]
        {
            XJMpegSetProgressCallback(&Quiet);
            const int result = XJMpegEncode(record);
            XJMpegSetProgressCallback(nullptr);
            return result == XJMPEG_OK;
        },
        &encodeOk);
    // The same group of pictures: N 6, two B pictures between anchors (M 3).
    const std::string command = "ffmpeg -y -v error -start_number 0 -i '" + dir +
                                "/crx_%d.ppm' -c:v mpeg1video -b:v 3152000 -g 6 -bf 2 "
                                "-f mpeg1video '" +
                                theirs + "'";
    const double ffmpegSeconds =
        MinSeconds([&] { return std::system(command.c_str()) == 0; }, &ffmpegOk);

    const std::string a = Probe(ours);
    const std::string b = Probe(encoded);
    const std::string c = Probe(theirs);
    const std::string expected =
        std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(frames);
    const bool same = exportOk && encodeOk && ffmpegOk && a == expected && b == expected &&
                      c == expected;
    std::printf("MPEG of %d images of a %d^3 hexahedron grid at %dx%d:\n", frames, side, width,
                height);
    std::printf("  export (draw, frame, encode) %.1f ms = %.1f frames/s\n", exportSeconds * 1e3,
                frames / exportSeconds);
    std::printf("  our encoder on the frames    %.1f ms = %.1f frames/s\n", encodeSeconds * 1e3,
                frames / encodeSeconds);
    std::printf("  ffmpeg on the frames         %.1f ms = %.1f frames/s\n", ffmpegSeconds * 1e3,
                frames / ffmpegSeconds);
    if (same)
    {
        std::printf("ratio encoder / ffmpeg, frames per second (min of 3): %.2f\n",
                    ffmpegSeconds / encodeSeconds);
        std::printf("ratio export / ffmpeg, frames per second (min of 3): %.2f\n",
                    ffmpegSeconds / exportSeconds);
    }
    else
        std::printf("the videos differ (export %s, encoder %s, ffmpeg %s; expected %s): no ratio\n",
                    a.c_str(), b.c_str(), c.c_str(), expected.c_str());
    Run("project close");
    app.setMainWidget(nullptr);
    delete window;
    app.Close();
    if (same)
        std::system(("rm -rf '" + dir + "'").c_str());
    else
        std::printf("kept in %s\n", dir.c_str());
    return same ? 0 : 1;
}
