// A thousand particle traces of a thousand points each: making their tubes
// (12 sides) against a plain loop that writes the same number of vertices
// and normals, and drawing them as tubes and as cylinder impostors into an
// 800 x 600 window. Needs an X server (xvfb-run) for the drawing runs.
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOParticleTrace.h"
#include "XJOParticleTraceDraw.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include "bench_gl_window.h"
#include "bench_ratio.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kTraces = 1000;
const int kPoints = 1000;
const int kSides = 12;

// Helices side by side, so that every ring turns a little.
std::vector<std::unique_ptr<XJDisplayParticleTrace>>& Traces()
{
    // Filled on the first call and shared by the tessellation and drawing runs, so both work on
    // the same points. The first call comes before the timing loops.
    static std::vector<std::unique_ptr<XJDisplayParticleTrace>> traces;
    if (traces.empty())
        for (int t = 0; t < kTraces; ++t)
        {
            auto trace = std::make_unique<XJDisplayParticleTrace>();
            trace->Configure(true, false, false, false, kPoints);
            // The helices stand in rows of 32, one unit apart: trace 33 is centred at (-15, -15),
            // and the last one, 999, at (-9, 15).
            const float cx = float(t % 32) - 16.0f, cy = float(t / 32) - 16.0f;
            for (int i = 0; i < kPoints; ++i)
            {
                // Over 1,000 points the angle reaches 49.95 radians, nearly eight turns, while z
                // climbs to 9.99.
                const float a = 0.05f * float(i);
                const int k = trace->AddPoint(
                    XJVector(cx + 0.3f * std::cos(a), cy + 0.3f * std::sin(a), 0.01f * float(i)));
                trace->SetTime(k, float(i));
            }
            traces.push_back(std::move(trace));
        }
    return traces;
}

// Tessellating and drawing take their settings from here, so the geometry made and the way it is
// drawn agree.
XJParticleTraceAttributes TubeAttributes()
{
    XJParticleTraceAttributes a;
    a.m_iDrawStyle = 1;
    a.m_bDraw3DPrimitives = true;
    a.m_iNumTubeSides = kSides;
    a.m_fFeatureSize = 0.05f;
    a.m_bRelativeFeatureSize = false;
    a.m_bShowTrace = true;
    a.m_bShowTail = false;
    a.m_bShowStartPosition = false;
    a.m_bIncremental = false;
    a.m_color = XJColor(200, 60, 60);
    return a;
}

void BM_Tessellate(benchmark::State& state)
{
    auto& traces = Traces();
    const XJParticleTraceAttributes a = TubeAttributes();
    for (auto _ : state)
        for (auto& trace : traces)
            trace->ComputeTessellatedGeometry(a, nullptr, nullptr, 40.0f);
}

// The same vertices, normals and indices, written by the simplest loop
// into one set of buffers per trace kept from run to run, as the
// geometries keep theirs: both write the same amount of memory.
void BM_PlainVertexLoop(benchmark::State& state)
{
    struct Buffers
    {
        std::vector<XJVector> vertices, normals;
        std::vector<int> indices;
    };
    std::vector<Buffers> all(kTraces);
    for (auto _ : state)
        for (int t = 0; t < kTraces; ++t)
        {
            Buffers& b = all[size_t(t)];
            // clear keeps the capacity, so after the first iteration the loop writes into memory
            // it already has.
            b.vertices.clear();
            b.normals.clear();
            b.indices.clear();
            for (int i = 0; i < kPoints; ++i)
                for (int k = 0; k < kSides; ++k)
                {
                    // The factor is 2 pi / 12, the angle between neighbouring sides. It is written
                    // out, so it must be changed together with kSides.
                    const float phi = float(k) * 0.5235988f;
                    const float c = std::cos(phi), s = std::sin(phi);
                    b.vertices.push_back(XJVector(float(i) + c, s, float(t)));
                    b.normals.push_back(XJVector(c, s, 0.0f));
                    // The first ring has no ring before it to join. From i = 1 on no index is
                    // negative: the lowest is 12 + 0 - 3 = 9. Each trace gets 999 x 12 x 4 =
                    // 47,952 indices.
                    if (i > 0)
                        for (int q = 0; q < 4; ++q)
                            b.indices.push_back(i * kSides + k - q);
                }
            benchmark::DoNotOptimize(b.vertices.data());
            benchmark::DoNotOptimize(b.indices.data());
        }
}

struct Scene
{
    // The draw context keeps a pointer to this window's context. Being declared first, the window
    // is destroyed after dc.
    BenchGL::Window window;
    XJDrawContext dc;
    bool ok = false;

    Scene()
    {
        if (!window.Open(800, 600))
            return;
        // The context must be set and made current before the gl calls below, which act on the
        // current context.
        dc.SetRenderContext(&window.context);
        ok = dc.MakeCurrent();
        dc.SetSceneSize(40.0f);
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // 40 x 30 units on 800 x 600 pixels gives 20 pixels per unit both ways, so the tubes are
        // not stretched. The depth range holds the helices' z from 0 to 9.99.
        glOrtho(-20, 20, -15, 15, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHT0);
    }
};

Scene& TheScene()
{
    // The window is opened on the first drawing run, so the runs that only fill memory need no X
    // server.
    static Scene scene;
    return scene;
}

void DrawAll(benchmark::State& state, bool shaderCylinders)
{
    Scene& scene = TheScene();
    if (!scene.ok)
    {
        state.SkipWithError("no X server or no GL context");
        return;
    }
    auto& traces = Traces();
    const XJParticleTraceAttributes a = TubeAttributes();
    // Done before the loop for both styles, so the times hold drawing alone.
    for (auto& trace : traces)
        trace->ComputeTessellatedGeometry(a, nullptr, nullptr, 40.0f);
    XJParticleTraceDrawInfo info;
    // Point times run from 0 to 999, so a current time of 1,000 lies after the end of each trace.
    info.m_fCurrentTime = float(kPoints);
    info.m_bUseShaderCylinders = shaderCylinders;
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (auto& trace : traces)
            XJParticleTraceDrawer::Draw(&scene.dc, *trace, a, info);
        // Called once after the last trace, not after each one, and its cost is part of the timed
        // frame.
        XJParticleTraceDrawer::EndShaderPrograms(&scene.dc);
        // Waits until the frame is really drawn; otherwise the loop could time little more than
        // the queuing of commands.
        glFinish();
    }
}

void BM_DrawTubes(benchmark::State& state)
{
    DrawAll(state, false);
}

void BM_DrawCylinderImpostors(benchmark::State& state)
{
    DrawAll(state, true);
}

} // namespace

BENCHMARK(BM_PlainVertexLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Tessellate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DrawTubes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DrawCylinderImpostors)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names carry the iteration counts from the registrations above and must be kept in step
    // with them.
    const double plain = reporter.Time("BM_PlainVertexLoop/iterations:3/real_time");
    const double tessellate = reporter.Time("BM_Tessellate/iterations:3/real_time");
    const double tubes = reporter.Time("BM_DrawTubes/iterations:3/real_time");
    const double cylinders = reporter.Time("BM_DrawCylinderImpostors/iterations:3/real_time");
    if (plain > 0.0 && tessellate > 0.0)
        std::printf("tessellation / plain vertex loop: %.2f (target: at most 2)\n",
                    tessellate / plain);
    // Without an X server the drawing runs are skipped with an error, and this line is then left
    // out.
    if (tubes > 0.0 && cylinders > 0.0)
        std::printf("drawing tubes / cylinder impostors: %.2f\n", tubes / cylinders);
    return 0;
}
