// Drawing a view of a shell model of a million quads (1000 x 1000, one
// part) with nodal fringes into an 800 x 600 window, after the first draw,
// against a minimal GL program that draws the same two million triangles
// with per-vertex colours from one vertex buffer. The view is measured as
// it starts (render settings' defaults) and with vertex buffers switched
// on. Needs an X server (xvfb-run).
// The buffer entry points by name, before any header brings in GL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOTrace.h"
#include "XJOView.h"

#include <benchmark/benchmark.h>
#include "bench_generated_model.h"
#include "bench_gl_window.h"
#include "bench_ratio.h"

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// 1000 squares per side need 1001 nodes per side: 1,002,001 nodes in all for 1,000,000 quads.
const int kSide = 1000;
const int kNodes = (kSide + 1) * (kSide + 1);
const int kWidth = 800;
const int kHeight = 600;

// Row by row, i running fastest: Node(2, 1) is 1 * 1001 + 2 = 1003. Both arguments run from 0 to
// kSide inclusive.
int Node(int i, int j)
{
    return j * (kSide + 1) + i;
}

// The remainder recovers the column i, so the value rises from 0 at the left edge to 1 at the
// right and is the same in every row: node 1003 gives column 2 and 0.002.
float ValueAt(int node)
{
    return float(node % (kSide + 1)) / float(kSide);
}

// A data source that computes its plate in memory. Geometry and results both follow the numbering
// of Node(), which is what ties value i to node i; changing one order means changing the other.
class PlateInterface : public XJDataInterface
{
  public:
    PlateInterface() : XJDataInterface(1001, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Plate", "Plate", "*.plate");
    }
    // No file is read, so whatever name the database carries is accepted.
    bool IsKnownDatabaseType(const XJStringArray&) override { return true; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new PlateInterface; }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData* meta, XJProgress*) override
    {
        BenchGeneratedModel::Describe(meta, 1);
        return true;
    }
    // Nodes are added with j outside and i inside, so that each one's position in the list equals
    // Node(i, j); the quads below refer to nodes by that position.
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress*) override
    {
        geometry->SetID(spec.m_iGeometryID);
        XJDataFEMPart* part = new XJDataFEMPart;
        part->SetID(1);
        XJNodes* nodes = new XJNodes;
        for (int j = 0; j <= kSide; ++j)
            for (int i = 0; i <= kSide; ++i)
                nodes->AddNode(XJVector(float(i), float(j), 0.0f));
        part->SetNodes(nodes);
        const int n = kSide * kSide;
        XJDataFEMElements* elements = new XJDataFEMElements;
        // Room for n elements and four node entries per quad, 4,000,000 in total.
        elements->Allocate(n, 4 * n, false, false, false, 0, true);
        elements->SetCommonElementType(XJET_Quad);
        int e = 0;
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i, ++e)
            {
                // The corners go round the square, not across it: the first quad is 0, 1, 1002,
                // 1001.
                const int quad[4] = {Node(i, j), Node(i + 1, j), Node(i + 1, j + 1),
                                     Node(i, j + 1)};
                // Quads lie back to back in the node list, so element e begins at 4 * e; the last
                // one, 999,999, begins at 3,999,996.
                elements->SetStartIndex(e, 4 * e);
                elements->SetElementNodes(e, quad);
            }
        part->SetElements(elements);
        geometry->AddPart(part);
        return true;
    }
    // The requested result is not looked at: any request gets the same field, one value per node,
    // for the single part at index 0.
    bool GetScalar(const XJFEMResultSpec&, XJDataScalarResult* result, XJProgress*) override
    {
        XJDataPartScalarResult* part = new XJDataPartScalarResult;
        part->SetMapping(XJ_RM_PER_NODE);
        part->SetNumResults(kNodes, false);
        // The values are written straight into the result's array, so SetNumResults has to size it
        // first.
        float* v = part->GetValues()->GetData();
        for (int i = 0; i < kNodes; ++i)
            v[i] = ValueAt(i);
        result->SetPartResult(0, part);
        return true;
    }
};

// Everything both view benchmarks and the GL baseline draw with. The constructor returns early
// when a step fails, leaving ok false, so callers must test ok before using the view.
struct Scene
{
    BenchGL::Window window;
    XJCorvexAPIInstance instance{1};
    XJDataManager manager{nullptr};
    XJView view{1};
    XJFrameSet* frameSet = nullptr;
    bool ok = false;

    Scene()
    {
        // The window comes first, since the instance is initialised with its display.
        if (!window.Open(kWidth, kHeight) || !instance.Init(window.display))
            return;
        XJDatabase* database = new XJDatabase;
        database->SetID(1);
        database->SetInterface(new PlateInterface);
        database->SetFileName(XJString("plate"));
        manager.GetDatabases().Add(database);
        database->Open(nullptr);
        frameSet = new XJFrameSet;
        frameSet->SetDataManager(&manager);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        // This must be the ID given to the database above, through which the generator is pointed
        // at the plate.
        generator->SetDatabaseID(1);
        XJIntArray states;
        states.Add(1);
        generator->SetStateIDs(states);
        generator->SetFEMModelID(1);
        generator->SetFringeResultID(XJResultID(1, -1));
        if (!generator->GenerateDisplayModel(nullptr, -1, false, false) ||
            frameSet->GetNumFrames() < 1)
            return;
        for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
            frameSet->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors = true;
        view.AddFrameSet(frameSet);
        view.SetRenderContext(&window.context);
        view.SetViewport(0, 0, kWidth, kHeight);
        view.ResetNavigation(false);
        // The baseline draws no legend, so the view is timed without one too.
        view.GetViewSettings().SetShowLegend(false);
        // The first draw happens here, outside any timing, and its outcome decides ok.
        ok = view.Draw(true, false);
    }
};

// Built at the first call and never deleted, so the window and its context last until the process
// ends, and no destructor of theirs runs at exit.
Scene& Shared()
{
    static Scene* scene = new Scene;
    return *scene;
}

void DrawView(benchmark::State& state, bool buffers)
{
    Scene& scene = Shared();
    if (!scene.ok)
    {
        state.SkipWithError("no scene (is DISPLAY set?)");
        return;
    }
    // Set before the untimed draw, so that draw already runs in the mode about to be measured.
    scene.view.GetRenderSettings().SetUseVBO(buffers);
    // The first draw builds what later draws reuse.
    scene.view.Draw(true, false);
    // Waits for the untimed draw to complete; otherwise its leftover work would fall into the
    // first iteration.
    glFinish();
    for (auto _ : state)
    {
        if (!scene.view.Draw(true, false))
            state.SkipWithError("draw failed");
        // GL may return before the drawing is done; waiting here makes each iteration cover the
        // rendering and not just the issuing of commands.
        glFinish();
    }
}

void BM_ViewDraw(benchmark::State& state)
{
    DrawView(state, false);
}
void BM_ViewDrawBuffers(benchmark::State& state)
{
    DrawView(state, true);
}

// The same triangles by hand: positions and colours interleaved in one
// buffer, indices in another, one draw call.
void BM_MinimalGL(benchmark::State& state)
{
    Scene& scene = Shared();
    // The raw GL calls below act on whichever context is current, so the window's own is made
    // current first.
    if (!scene.ok || !scene.window.context.MakeCurrent())
    {
        state.SkipWithError("no scene (is DISPLAY set?)");
        return;
    }
    // Twelve bytes of position followed by four of colour; the pointer calls below take stride and
    // colour offset from this struct, so they follow changes in its layout.
    struct Vertex
    {
        float xyz[3];
        unsigned char rgba[4];
    };
    std::vector<Vertex> vertices(kNodes);
    for (int j = 0; j <= kSide; ++j)
        for (int i = 0; i <= kSide; ++i)
        {
            Vertex& v = vertices[size_t(Node(i, j))];
            v.xyz[0] = float(i);
            v.xyz[1] = float(j);
            v.xyz[2] = 0.0f;
            const float t = ValueAt(Node(i, j));
            // Blue at t = 0 turns to red at t = 1. Halfway, at column 500, both channels are 127,
            // as the cast drops the fraction of 127.5.
            v.rgba[0] = (unsigned char)(255.0f * t);
            v.rgba[1] = 0;
            v.rgba[2] = (unsigned char)(255.0f * (1.0f - t));
            v.rgba[3] = 255;
        }
    std::vector<unsigned int> indices;
    indices.reserve(size_t(kSide) * kSide * 6);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
        {
            const unsigned int a = Node(i, j), b = Node(i + 1, j), c = Node(i + 1, j + 1),
                               d = Node(i, j + 1);
            // Each quad is cut along its diagonal a-c: the first gives 0, 1, 1002 and 0, 1002,
            // 1001. Six indices per quad make 6,000,000.
            for (unsigned int k : {a, b, c, a, c, d})
                indices.push_back(k);
        }
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    glBindBuffer(GL_ARRAY_BUFFER, names[0]);
    // Both uploads come before the loop, so the iterations time drawing alone.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned int)),
                 indices.data(), GL_STATIC_DRAW);

    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // At distance 2000 the half width seen is 0.0485 / 0.1 * 2000 = 970 and the half height 728,
    // so the plate, 500 to each side of its centre, fits whole. The sides are in about the 4:3
    // ratio of the window.
    glFrustum(-0.0485, 0.0485, -0.0364, 0.0364, 0.1, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Brings the plate's centre onto the viewing axis, 2000 units in front of the eye.
    glTranslatef(-500.0f, -500.0f, -2000.0f);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // With a vertex buffer bound, the last argument is a byte offset into it and null means its
    // start, so the buffer must still be bound here.
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                   reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    const GLsizei count = GLsizei(indices.size());
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        glFinish();
    }
    // The view benchmarks draw in the same context afterwards, so the client arrays and buffer
    // bindings are undone before the buffers are deleted.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, names);
}

} // namespace

// Benchmarks run in the order registered. Whichever runs first builds the shared scene, before its
// timed loop starts.
BENCHMARK(BM_MinimalGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ViewDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ViewDrawBuffers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends the iteration count and the real-time mark to the name, so these strings
    // must change together with the Iterations and UseRealTime calls above.
    const double minimal = reporter.Time("BM_MinimalGL/iterations:10/real_time");
    const double view = reporter.Time("BM_ViewDraw/iterations:10/real_time");
    const double buffers = reporter.Time("BM_ViewDrawBuffers/iterations:10/real_time");
    // Each ratio needs two positive times, which also rules out division by zero; without them its
    // line is left out and the exit code is still 0.
    if (minimal > 0.0 && view > 0.0)
        std::printf("view draw / minimal GL: %.2f\n", view / minimal);
    if (minimal > 0.0 && buffers > 0.0)
        std::printf("view draw with vertex buffers / minimal GL: %.2f\n", buffers / minimal);
    return 0;
}
