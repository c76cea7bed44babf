// The VRML 2.0 scene of a view showing one grid part of 300 x 300 quads,
// against the plain fprintf of the same coordinate, normal and index lines
// to the same place (what the text format costs at best), in the same run.
// Run in a Release build without sanitizers.
#include "bench_ratio.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOVRMLExport.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace BenchVrmlExport
{
// Quads along each side: 300 x 300 = 90,000 quads over 301 x 301 = 90,601 nodes. Both benchmarks
// report kCells * kCells items per iteration, so their item rates compare directly.
const int kCells = 300;

std::string TempPath(const char* leaf)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/bench_vrml_export_" + leaf;
}

// The address of a static char is non-null and stays valid for the whole run, but there is no
// _XDisplay behind it, so nothing may read through the pointer.
_XDisplay* FakeConnection()
{
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// The engine with one view showing the grid.
struct Scene
{
    XJCorvexAPIInstance instance{1};
    XJFrameSet* frameSet = nullptr;

    // Init runs before the display manager is asked for its view manager. The frame set joins the
    // view only after its part has polygons, nodes and normals.
    Scene()
    {
        instance.Init(FakeConnection());
        XJView* view = new XJView(0);
        instance.GetDisplayManager()->GetViewManager()->AddView(view);
        frameSet = new XJFrameSet;
        frameSet->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(0, frame);
        XJPartIFS* ifs = new XJPartIFS;
        const int row = kCells + 1;
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i)
            {
                // Node indices around one quad, counter-clockwise seen from +z, the side the eye
                // is on. With row = 301 the cell i = 0, j = 0 gives 0, 1, 302, 301.
                const int quad[4] = {j * row + i, j * row + i + 1, (j + 1) * row + i + 1,
                                     (j + 1) * row + i};
                ifs->AddGrowPolygon(quad, 4, 0);
            }
        ifs->ComputeNumNodesPerPolygon();
        XJNodes* nodes = new XJNodes;
        // Nodes go in row by row with i fastest, and up to and including kCells, or the indices j
        // * row + i above would name other points. The height follows (i * j) % 17: i = 5, j = 7
        // gives 35 % 17 = 1, so z = 0.001.
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                nodes->AddNode(XJVector(0.01f * i, 0.01f * j, 0.001f * ((i * j) % 17)));
        XJDisplayNodes* display = new XJDisplayNodes;
        display->SetNodes(nodes);
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(display);
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        part->SetID(0);
        part->SetFrame(frame);
        frameSet->SetNumPartAttributes(1);
        // Takes the filled display nodes, from which BM_PlainFprintf later fetches the node
        // normals.
        ifs->ComputeNormals(display, false, nullptr, 30.0f);
        view->AddFrameSet(frameSet);
        // The grid spans 0 to 3 in x and y, so the eye looks along -z at its centre from z = 10.
        view->GetNavigationHandler()->SetEyeVrpUp(XJVector(1.5f, 1.5f, 10.0f),
                                                  XJVector(1.5f, 1.5f, 0.0f), XJVector(0, 1, 0));
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_VRMLExport(benchmark::State& state)
{
    // Builds the scene before the timed loop starts. Export is given only a path, so the scene
    // reaches it through the engine, not through an argument here.
    GetScene();
    const std::string path = TempPath("scene.wrl");
    for (auto _ : state)
    {
        XJVRMLExporter exporter;
        exporter.SetUseTextures(false);
        if (!exporter.Export(XJString(path.c_str())))
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kCells) * kCells);
}

// The same lines written straight from the arrays.
void BM_PlainFprintf(benchmark::State& state)
{
    Scene& scene = GetScene();
    const XJPart* part = scene.frameSet->GetFrame(0)->GetPart(0);
    const XJVector* points = part->GetDisplayNodes()->GetNodes()->GetCoordinates();
    const XJNormals* normals = part->GetDisplayNodes()->GetNodeNormals();
    const int numNodes = part->GetDisplayNodes()->GetNumNodes();
    const XJPartIFS* ifs = part->GetPartIFS();
    const std::string path = TempPath("plain.wrl");
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "w");
        for (int i = 0; i < numNodes; ++i)
            std::fprintf(file, "\t\t\t\t\t\t%g  %g  %g,\n", points[i].x, points[i].y, points[i].z);
        for (int i = 0; i < numNodes; ++i)
        {
            // Fetching and normalising happen inside the timed loop, so they count towards the
            // baseline along with the formatting.
            XJVector n;
            normals->Get(i, &n);
            n.Normalize();
            std::fprintf(file, "\t\t\t\t\t\t%g  %g  %g,\n", n.x, n.y, n.z);
        }
        for (int p = 0; p < ifs->GetNumPolygons(); ++p)
        {
            const int* q = ifs->GetPolygonNodes(p);
            // Splits the quad along the diagonal q[0]-q[2] and ends each face with -1: 0, 1, 302,
            // 301 becomes 0 1 302 and 0 302 301.
            std::fprintf(file, "\t\t\t\t\t%i\t%i\t%i\t-1\t\n", q[0], q[1], q[2]);
            std::fprintf(file, "\t\t\t\t\t%i\t%i\t%i\t-1\t\n", q[0], q[2], q[3]);
        }
        // Closing inside the loop puts the flush of the last buffered text into the measured time.
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kCells) * kCells);
}
} // namespace BenchVrmlExport

// The macro takes the qualified name as the benchmark's name, and main looks the times up by that
// exact text, so a rename must be made in both places.
BENCHMARK(BenchVrmlExport::BM_VRMLExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BenchVrmlExport::BM_PlainFprintf)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter(
        BenchRatio::Options(BenchRatio::FunctionName, BenchRatio::RealTime));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    BenchRatio::PrintRatio("VRML export / plain fprintf of the same lines",
                           reporter.Time("BenchVrmlExport::BM_VRMLExport"),
                           reporter.Time("BenchVrmlExport::BM_PlainFprintf"));
    std::remove(BenchVrmlExport::TempPath("scene.wrl").c_str());
    std::remove(BenchVrmlExport::TempPath("plain.wrl").c_str());
    benchmark::Shutdown();
    return 0;
}
