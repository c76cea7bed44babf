// The first picture of a model of a million hexahedra (a 100 x 100 x 100
// grid written as binary XJF, 60,000 outer quads), step by step: open the
// file, generate the display model, draw it the first time into an
// 800 x 600 window, draw it again. Each step is set against a minimal
// program doing the same job with nothing in between, in the same run and
// the same GL context: read the file's bytes with read(); find the outer
// faces with a flat hash; upload the outer quads into a vertex buffer and
// draw them; draw them again; and, for the default immediate mode, the
// same quads between one glBegin and glEnd. When VTK 9 was found at configure time
// the same steps run through VTK on the same mesh written as .vtu (XML
// reader, data-set surface filter, poly-data mapper in its own window),
// and each side also reads the model once in a fresh process of its own,
// as a program opens its first model. Needs an X server (xvfb-run).
// VTK before Xlib: Xlib's macros (AllValues) break VTK's headers.
#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellType.h>
#include <vtkDataSetSurfaceFilter.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>
#include <vtkXMLUnstructuredGridReader.h>
#include <vtkXMLUnstructuredGridWriter.h>
#endif

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataFEMGeometry.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJORenderSettings.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJONavigation.h"

#include "XJOViewSettings.h"
#include "XJOXJFExport.h"

#include <benchmark/benchmark.h>
#include "bench_common.h"
#include "bench_gl_window.h"
#include "bench_ratio.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const int kSide = 100;
const int kWidth = 800;
const int kHeight = 600;

// Set in a child that reads the parent's files once (see FreshRead).
const char* g_readFolder = nullptr;

std::string Folder()
{
    static const std::string folder =
        g_readFolder ? std::string(g_readFolder)
                     : "/tmp/corvex_bench_first_picture_" + std::to_string(getpid());
    return folder;
}
std::string XJFPath()
{
    return Folder() + "/grid.xjf";
}
#ifdef CORVEX_BENCH_WITH_VTK
std::string VTUPath()
{
    return Folder() + "/grid.vtu";
}
#endif

int GridNode(int x, int y, int z)
{
    return (z * (kSide + 1) + y) * (kSide + 1) + x;
}

struct Setup
{
    BenchGL::Window window;
    XJCorvexAPIInstance instance{1};
    bool ok = false;

    Setup()
    {
        if (!window.Open(kWidth, kHeight) || !instance.Init(window.display))
            return;
        if (g_readFolder)
        {
            ok = access(XJFPath().c_str(), R_OK) == 0;
            return;
        }
        if (std::system(("mkdir -p " + Folder()).c_str()) != 0 || chdir(Folder().c_str()) != 0)
            return;
        XJFExport exporter;
        exporter.SetFileName(XJString(XJFPath().c_str()));
        ok = exporter.Export3DGrid(kSide, kSide, kSide, 0, 0);
    }
    ~Setup()
    {
        if (!g_readFolder)
            std::system(("rm -rf " + Folder()).c_str());
    }
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

// ------------------------------------------------------------------ engine

struct Shown
{
    XJDatabase* database = nullptr;
    XJFrameSet* frameSet = nullptr;
};

bool EngineOpen(Shown& shown)
{
    XJStringArray names;
    names.Add(XJFPath().c_str());
    shown.database = Shared().instance.GetDataManager()->OpenDatabase(0, names, nullptr);
    return shown.database != nullptr;
}

bool EngineGenerate(Shown& shown)
{
    XJFrameSet* frameSet = new XJFrameSet;
    XJRefCountClass::Retain(frameSet);
    shown.frameSet = frameSet;
    frameSet->SetDataManager(Shared().instance.GetDataManager());
    const XJDatabaseMetaData* meta = shown.database->GetMetaData();
    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    generator->SetDatabaseID(shown.database->GetID());
    XJIntArray models;
    meta->GetFEMModelIDs(&models);
    generator->SetFEMModelIDs(models);
    generator->SetStateID(meta->m_apStateInfo[0]->GetID());
    return generator->GenerateDisplayModel(nullptr, -1, false, false) &&
           frameSet->GetNumFrames() > 0;
}

void EngineClose(Shown& shown)
{
    XJRefCountClass::Release(shown.frameSet);
    shown.frameSet = nullptr;
    Shared().instance.GetDataManager()->RemoveAllDatabases();
    shown.database = nullptr;
}

XJView* EngineView(XJFrameSet* frameSet, bool buffers)
{
    XJView* view = new XJView(1);
    view->GetRenderSettings().SetUseVBO(buffers);
    view->GetViewSettings().SetShowLegend(false);
    view->AddFrameSet(frameSet);
    view->SetRenderContext(&Shared().window.context);
    view->SetViewport(0, 0, kWidth, kHeight);
    view->ResetNavigation(false);
    return view;
}

void DropView(XJView* view)
{
    view->DetachRenderContext();
    delete view;
}

bool Ready(benchmark::State& state)
{
    if (Shared().ok)
        return true;
    state.SkipWithError("no model or no window (is DISPLAY set?)");
    return false;
}

void BM_EngineOpen(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        Shown shown;
        if (!EngineOpen(shown))
            state.SkipWithError("open failed");
        state.PauseTiming();
        EngineClose(shown);
        state.ResumeTiming();
    }
}

// The open is deferred: the model is read when its first state is added,
// as the display model's generation does. This times that read alone, the
// engine's side of VTK's reader.
void BM_EngineRead(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        Shown shown;
        if (!EngineOpen(shown) || !shown.database->AddFirstState())
            state.SkipWithError("read failed");
        state.PauseTiming();
        EngineClose(shown);
        state.ResumeTiming();
    }
}

void BM_EngineGenerate(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const bool threads = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(state.range(0) != 0);
    std::unique_ptr<tbb::global_control> limit;
    if (state.range(0) != 0)
        limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism,
                                            size_t(BenchRatio::Threads())));
    for (auto _ : state)
    {
        state.PauseTiming();
        Shown shown;
        EngineOpen(shown);
        state.ResumeTiming();
        if (!EngineGenerate(shown))
            state.SkipWithError("generation failed");
        state.PauseTiming();
        EngineClose(shown);
        state.ResumeTiming();
    }
    XJAPISetMultiThreading(threads);
}

void BM_EngineFirstDraw(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const bool buffers = state.range(0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Shown shown;
        EngineOpen(shown);
        EngineGenerate(shown);
        XJView* view = EngineView(shown.frameSet, buffers);
        state.ResumeTiming();
        if (!view->Draw(true, false))
            state.SkipWithError("draw failed");
        glFinish();
        state.PauseTiming();
        DropView(view);
        EngineClose(shown);
        state.ResumeTiming();
    }
}

void BM_EngineRedraw(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const bool buffers = state.range(0) != 0;
    Shown shown;
    EngineOpen(shown);
    EngineGenerate(shown);
    XJView* view = EngineView(shown.frameSet, buffers);
    view->Draw(true, false);
    glFinish();
    for (auto _ : state)
    {
        if (!view->Draw(true, false))
            state.SkipWithError("draw failed");
        glFinish();
    }
    DropView(view);
    EngineClose(shown);
}

// ----------------------------------------------------------------- minimal

// The hexahedra of the grid as a plain program holds them.
const std::vector<int>& GridHexes()
{
    static std::vector<int> hexes;
    if (hexes.empty())
    {
        hexes.reserve(size_t(kSide) * kSide * kSide * 8);
        for (int z = 0; z < kSide; ++z)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    for (int n :
                         {GridNode(x, y, z), GridNode(x + 1, y, z), GridNode(x + 1, y + 1, z),
                          GridNode(x, y + 1, z), GridNode(x, y, z + 1), GridNode(x + 1, y, z + 1),
                          GridNode(x + 1, y + 1, z + 1), GridNode(x, y + 1, z + 1)})
                        hexes.push_back(n);
    }
    return hexes;
}

struct Surface
{
    std::vector<float> vertices; // position and normal per quad corner
};

// Outer faces: each face listed under its smallest node (a counting sort)
// with its other three nodes as the key; a key met once in its list is an
// outer face.
Surface MinimalSurface()
{
    const std::vector<int>& hexes = GridHexes();
    static const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const size_t faceCount = hexes.size() / 8 * 6;
    const size_t nodeCount = size_t(kSide + 1) * (kSide + 1) * (kSide + 1);
    std::vector<int> smallest(faceCount);
    std::vector<uint64_t> keys(faceCount);
    std::vector<int> start(nodeCount + 1, 0);
    for (size_t f = 0; f < faceCount; ++f)
    {
        const int* h = &hexes[f / 6 * 8];
        int s[4];
        for (int k = 0; k < 4; ++k)
            s[k] = h[faces[f % 6][k]];
        std::sort(s, s + 4);
        smallest[f] = s[0];
        keys[f] = uint64_t(s[1]) << 42 | uint64_t(s[2]) << 21 | uint64_t(s[3]);
        ++start[size_t(s[0]) + 1];
    }
    for (size_t v = 0; v < nodeCount; ++v)
        start[v + 1] += start[v];
    std::vector<int> fill(start.begin(), start.end() - 1);
    std::vector<int> listed(faceCount);
    for (size_t f = 0; f < faceCount; ++f)
        listed[size_t(fill[size_t(smallest[f])]++)] = int(f);
    std::vector<int> outer;
    for (size_t v = 0; v < nodeCount; ++v)
        for (int x = start[v]; x < start[v + 1]; ++x)
        {
            int seen = 0;
            for (int y = start[v]; y < start[v + 1]; ++y)
                seen += keys[size_t(listed[size_t(y)])] == keys[size_t(listed[size_t(x)])];
            if (seen == 1)
                outer.push_back(listed[size_t(x)]);
        }
    Surface surface;
    for (int f : outer)
    {
        const int* h = &hexes[size_t(f / 6) * 8];
        float p[4][3];
        for (int k = 0; k < 4; ++k)
        {
            const int n = h[faces[f % 6][k]];
            p[k][0] = float(n % (kSide + 1));
            p[k][1] = float(n / (kSide + 1) % (kSide + 1));
            p[k][2] = float(n / ((kSide + 1) * (kSide + 1)));
        }
        const float a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const float b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const float nx = a[1] * b[2] - a[2] * b[1], ny = a[2] * b[0] - a[0] * b[2],
                    nz = a[0] * b[1] - a[1] * b[0];
        for (int k = 0; k < 4; ++k)
            for (float v : {p[k][0], p[k][1], p[k][2], nx, ny, nz})
                surface.vertices.push_back(v);
    }
    return surface;
}

void MinimalState()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.0485, 0.0485, -0.0364, 0.0364, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -300.0f);
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(-50.0f, -50.0f, -50.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.2f, 0.2f, 0.3f, 1.0f);
}

// Uploads the quads and draws them; the buffer stays bound.
GLuint MinimalUploadAndDraw(const Surface& surface)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(surface.vertices.size() * sizeof(float)),
                 surface.vertices.data(), GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_QUADS, 0, GLsizei(surface.vertices.size() / 6));
    return buffer;
}

void MinimalRelease(GLuint buffer)
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

// The least immediate-mode program: the same quads, one normal and four
// vertices each between one glBegin and glEnd. Immediate mode keeps
// nothing between pictures, so its first draw and its redraw are the same
// calls: the floor of the engine's default first draw.
void MinimalImmediateDraw(const Surface& surface)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float* v = surface.vertices.data();
    const size_t quads = surface.vertices.size() / 24;
    glBegin(GL_QUADS);
    for (size_t q = 0; q < quads; ++q, v += 24)
    {
        glNormal3fv(v + 3);
        glVertex3fv(v);
        glVertex3fv(v + 6);
        glVertex3fv(v + 12);
        glVertex3fv(v + 18);
    }
    glEnd();
}

bool MinimalContext(benchmark::State& state)
{
    if (!Ready(state))
        return false;
    // Another library may have made its own context current behind ours.
    XJReleaseCurrentRenderContext();
    if (Shared().window.context.MakeCurrent())
        return true;
    state.SkipWithError("no context");
    return false;
}

// The file's bytes read into fresh memory with read(): on small pages (0)
// and, as the engine's large arrays ask, on huge pages (1).
void BM_MinimalOpen(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const bool huge = state.range(0) != 0;
    for (auto _ : state)
    {
        const int fd = open(XJFPath().c_str(), O_RDONLY);
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0)
        {
            if (fd >= 0)
                close(fd);
            state.SkipWithError("cannot read the file");
            return;
        }
        const size_t size = size_t(info.st_size);
        char* bytes = static_cast<char*>(std::malloc(size));
        if (bytes && huge)
        {
            const uintptr_t page = uintptr_t(2) << 20;
            const uintptr_t first = (reinterpret_cast<uintptr_t>(bytes) + page - 1) & ~(page - 1);
            const uintptr_t last = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(page - 1);
            if (last > first)
                madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
        size_t done = 0;
        while (bytes && done < size)
        {
            const ssize_t got = read(fd, bytes + done, size - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        close(fd);
        if (done != size)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes);
        std::free(bytes);
    }
}

void BM_MinimalGenerate(benchmark::State& state)
{
    GridHexes();
    for (auto _ : state)
    {
        Surface surface = MinimalSurface();
        benchmark::DoNotOptimize(surface.vertices.data());
    }
}

void BM_MinimalFirstDraw(benchmark::State& state)
{
    if (!MinimalContext(state))
        return;
    const Surface surface = MinimalSurface();
    MinimalState();
    for (auto _ : state)
    {
        const GLuint buffer = MinimalUploadAndDraw(surface);
        glFinish();
        state.PauseTiming();
        MinimalRelease(buffer);
        state.ResumeTiming();
    }
}

void BM_MinimalRedraw(benchmark::State& state)
{
    if (!MinimalContext(state))
        return;
    const Surface surface = MinimalSurface();
    MinimalState();
    const GLuint buffer = MinimalUploadAndDraw(surface);
    glFinish();
    const GLsizei count = GLsizei(surface.vertices.size() / 6);
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_QUADS, 0, count);
        glFinish();
    }
    MinimalRelease(buffer);
}

// Argument 0: the minimal program's own camera and light. 1: the camera,
// light and material the engine's view draws the part with by default
// (the view fitted to the model, one white headlight with a specular
// highlight on both sides of the faces, flat shading), so that as many
// pixels and the same vertex work go into the floor as into the engine's
// picture.
void BM_MinimalImmediateDraw(benchmark::State& state)
{
    if (!MinimalContext(state))
        return;
    const Surface surface = MinimalSurface();
    const bool engineView = state.range(0) != 0;
    Shown shown;
    XJView* view = nullptr;
    GLfloat projection[16] = {};
    if (engineView)
    {
        if (!EngineOpen(shown) || !EngineGenerate(shown))
        {
            state.SkipWithError("no engine view");
            EngineClose(shown);
            return;
        }
        // The engine's first draw leaves its projection loaded.
        view = EngineView(shown.frameSet, false);
        view->Draw(true, false);
        glFinish();
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
    }
    MinimalState();
    if (engineView)
    {
        const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
        const GLfloat diffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const GLfloat specular[4] = {0.4f, 0.4f, 0.4f, 1.0f};
        const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glDisable(GL_LIGHT1);
        glDisable(GL_COLOR_MATERIAL);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glLoadMatrixf(view->GetNavigationHandler()->GetNavigationMatrix().m);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        glLightfv(GL_LIGHT0, GL_SPECULAR, white);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, red);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, red);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 5.0f);
        glShadeModel(GL_FLAT);
    }
    MinimalImmediateDraw(surface);
    glFinish();
    for (auto _ : state)
    {
        MinimalImmediateDraw(surface);
        glFinish();
    }
    if (engineView)
    {
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        glShadeModel(GL_SMOOTH);
        DropView(view);
        EngineClose(shown);
    }
}

// --------------------------------------------------------------------- VTK

#ifdef CORVEX_BENCH_WITH_VTK
bool WriteVTU()
{
    static int written = -1;
    if (written >= 0)
        return written == 1;
    const std::vector<int>& hexes = GridHexes();
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    points->SetNumberOfPoints(vtkIdType(kSide + 1) * (kSide + 1) * (kSide + 1));
    for (int z = 0; z <= kSide; ++z)
        for (int y = 0; y <= kSide; ++y)
            for (int x = 0; x <= kSide; ++x)
                points->SetPoint(GridNode(x, y, z), x, y, z);
    vtkNew<vtkUnstructuredGrid> grid;
    grid->SetPoints(points);
    grid->Allocate(vtkIdType(hexes.size() / 8));
    for (size_t e = 0; e < hexes.size() / 8; ++e)
    {
        vtkIdType ids[8];
        for (int k = 0; k < 8; ++k)
            ids[k] = hexes[e * 8 + size_t(k)];
        grid->InsertNextCell(VTK_HEXAHEDRON, 8, ids);
    }
    vtkNew<vtkXMLUnstructuredGridWriter> writer;
    writer->SetFileName(VTUPath().c_str());
    writer->SetInputData(grid);
    writer->SetDataModeToAppended();
    writer->EncodeAppendedDataOff();
    writer->SetCompressorTypeToNone();
    written = writer->Write() == 1 ? 1 : 0;
    return written == 1;
}

vtkSmartPointer<vtkUnstructuredGrid> VTKRead()
{
    vtkNew<vtkXMLUnstructuredGridReader> reader;
    reader->SetFileName(VTUPath().c_str());
    reader->Update();
    return reader->GetOutput();
}

vtkSmartPointer<vtkPolyData> VTKSurface(vtkUnstructuredGrid* grid)
{
    vtkNew<vtkDataSetSurfaceFilter> surface;
    surface->SetInputData(grid);
    surface->Update();
    return surface->GetOutput();
}

bool VTKReady(benchmark::State& state)
{
    if (!Ready(state))
        return false;
    if (WriteVTU())
        return true;
    state.SkipWithError("cannot write the .vtu file");
    return false;
}

struct VTKScene
{
    vtkNew<vtkRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkActor> actor;

    // The window and its context exist (one empty picture drawn) before
    // the surface is added, as the engine's window does before its first
    // draw.
    explicit VTKScene(vtkPolyData* surface)
    {
        XJReleaseCurrentRenderContext();
        renderer->SetBackground(0.2, 0.2, 0.3);
        window->AddRenderer(renderer);
        window->SetSize(kWidth, kHeight);
        // The engine's draws are timed without a buffer swap; so are these.
        window->SwapBuffersOff();
        window->Render();
        mapper->SetInputData(surface);
        mapper->ScalarVisibilityOff();
        actor->SetMapper(mapper);
        renderer->AddActor(actor);
        renderer->ResetCamera();
    }
    void Render()
    {
        window->Render();
        glFinish();
    }
};

void BM_VTKOpen(benchmark::State& state)
{
    if (!VTKReady(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(VTKRead().Get());
}

void BM_VTKGenerate(benchmark::State& state)
{
    if (!VTKReady(state))
        return;
    vtkSmartPointer<vtkUnstructuredGrid> grid = VTKRead();
    for (auto _ : state)
        benchmark::DoNotOptimize(VTKSurface(grid).Get());
}

void BM_VTKFirstDraw(benchmark::State& state)
{
    if (!VTKReady(state))
        return;
    vtkSmartPointer<vtkPolyData> surface = VTKSurface(VTKRead());
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            VTKScene* scene = new VTKScene(surface);
            state.ResumeTiming();
            scene->Render();
            state.PauseTiming();
            delete scene;
        }
        state.ResumeTiming();
    }
}

void BM_VTKRedraw(benchmark::State& state)
{
    if (!VTKReady(state))
        return;
    vtkSmartPointer<vtkPolyData> surface = VTKSurface(VTKRead());
    VTKScene scene(surface);
    scene.Render();
    for (auto _ : state)
    {
        scene.renderer->Modified();
        scene.Render();
    }
}
#endif

void PrintRatio(const BenchRatio::RatioReporter& r, const char* label, double engine,
                const char* baseline, double other)
{
    if (engine > 0.0 && other > 0.0)
        std::printf("%-42s %8.1f ms / %-8s %8.1f ms = %6.2f\n", label, engine, baseline, other,
                    engine / other);
    (void)r;
}

#ifdef CORVEX_BENCH_WITH_VTK
// The rows above run after other steps in one process, whose freed memory
// the next read reuses. A program opens its first model on fresh memory,
// so each side also reads once in a process of its own: this is that
// child. It prints the milliseconds and what it read.
int ReadOnceInChild(const char* side)
{
    if (!Shared().ok)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    long long elements = 0, nodes = 0;
    if (side[0] == 'v')
    {
        vtkSmartPointer<vtkUnstructuredGrid> grid = VTKRead();
        elements = grid->GetNumberOfCells();
        nodes = grid->GetNumberOfPoints();
    }
    else
    {
        Shown shown;
        if (!EngineOpen(shown) || !shown.database->AddFirstState())
            return 1;
        XJDataFEMGeometryPArray geometries;
        shown.database->GetLoadedGeometries(geometries, nullptr, nullptr);
        for (int g = 0; g < geometries.GetNumItems(); ++g)
            for (int p = 0; p < geometries[g]->GetNumParts(); ++p)
            {
                elements += geometries[g]->GetPart(p)->GetNumElements();
                nodes += geometries[g]->GetPart(p)->GetNumNodes();
            }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %lld %lld\n", ms, elements, nodes);
    return 0;
}

// Runs this program as a child reading one side; false when it fails.
bool FreshRead(const char* self, const char* side, double& ms, long long& elements,
               long long& nodes)
{
    const std::string folder = Folder();
    char* const argv[] = {const_cast<char*>(self), const_cast<char*>("--fresh-read"),
                          const_cast<char*>(side), const_cast<char*>(folder.c_str()), nullptr};
    std::string text;
    return BenchCommon::RunForOutput(self, argv, text) &&
           std::sscanf(text.c_str(), "%lf %lld %lld", &ms, &elements, &nodes) == 3;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Five reads a side, taking turns, each in a fresh process.
void PrintFreshReads(const BenchRatio::RatioReporter& r, const char* self)
{
    if (!Shared().ok || !WriteVTU())
        return;
    std::vector<double> engine, vtk;
    long long counts[2][2] = {{-1, -1}, {-1, -1}};
    for (int round = 0; round < 5; ++round)
        for (int side = 0; side < 2; ++side)
        {
            double ms = 0.0;
            long long elements = 0, nodes = 0;
            if (!FreshRead(self, side == 0 ? "engine" : "vtk", ms, elements, nodes))
            {
                std::printf("fresh-process read failed (%s)\n", side == 0 ? "engine" : "VTK");
                return;
            }
            (side == 0 ? engine : vtk).push_back(ms);
            counts[side][0] = elements;
            counts[side][1] = nodes;
        }
    if (counts[0][0] != counts[1][0] || counts[0][1] != counts[1][1])
    {
        std::printf(
            "fresh-process reads differ: engine %lld elements, %lld nodes; VTK %lld, %lld\n",
            counts[0][0], counts[0][1], counts[1][0], counts[1][1]);
        return;
    }
    PrintRatio(r, "read, fresh process (median of 5)", Median(engine), "VTK", Median(vtk));
    std::printf("  engine:");
    for (double v : engine)
        std::printf(" %.1f", v);
    std::printf(" ms; VTK:");
    for (double v : vtk)
        std::printf(" %.1f", v);
    std::printf(" ms (%lld elements, %lld nodes each)\n", counts[0][0], counts[0][1]);
}
#endif
} // namespace

BENCHMARK(BM_MinimalOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MinimalGenerate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MinimalFirstDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MinimalRedraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_MinimalImmediateDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_EngineOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Argument: the engine's parallel loops off (0) or on (1, as the program
// runs them unless told otherwise, held to CORVEX_BENCH_THREADS). The
// baselines and VTK run on one thread, so only the serial row is set
// against them; the parallel one only against the serial.
BENCHMARK(BM_EngineGenerate)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_EngineFirstDraw)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_EngineRedraw)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VTKOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VTKGenerate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VTKFirstDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VTKRedraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
#endif

int main(int argc, char** argv)
{
    // Every step on one thread, as the baselines and VTK's; only the
    // parallel generate row turns the workers on.
    XJAPISetMultiThreading(false);
#ifdef CORVEX_BENCH_WITH_VTK
    vtkSMPTools::Initialize(1);
    if (argc == 4 && std::string(argv[1]) == "--fresh-read")
    {
        g_readFolder = argv[3];
        return ReadOnceInChild(argv[2]);
    }
#endif
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter r{BenchRatio::Options(BenchRatio::FunctionAndArgs)};
    benchmark::RunSpecifiedBenchmarks(&r);
    const double open = r.Time("BM_EngineOpen"), generate = r.Time("BM_EngineGenerate/0");
    const double generateParallel = r.Time("BM_EngineGenerate/1");
    const double first = r.Time("BM_EngineFirstDraw/0"), firstVBO = r.Time("BM_EngineFirstDraw/1");
    const double redraw = r.Time("BM_EngineRedraw/0"), redrawVBO = r.Time("BM_EngineRedraw/1");
    std::printf("\nstep ratios, one thread each (engine / baseline)\n");
    PrintRatio(r, "open", open, "minimal", r.Time("BM_MinimalOpen/0"));
    PrintRatio(r, "read (open + first state)", r.Time("BM_EngineRead"), "minimal",
               r.Time("BM_MinimalOpen/0"));
    PrintRatio(r, "read (open + first state)", r.Time("BM_EngineRead"), "huge",
               r.Time("BM_MinimalOpen/1"));
    PrintRatio(r, "generate (serial)", generate, "minimal", r.Time("BM_MinimalGenerate"));
    PrintRatio(r, "first draw (immediate mode, the default)", first, "minimal",
               r.Time("BM_MinimalFirstDraw"));
    PrintRatio(r, "first draw (immediate mode, the default)", first, "immediate",
               r.Time("BM_MinimalImmediateDraw/1"));
    PrintRatio(r, "first draw (vertex buffers)", firstVBO, "minimal",
               r.Time("BM_MinimalFirstDraw"));
    PrintRatio(r, "redraw (immediate mode, the default)", redraw, "minimal",
               r.Time("BM_MinimalRedraw"));
    PrintRatio(r, "redraw (immediate mode, the default)", redraw, "immediate",
               r.Time("BM_MinimalImmediateDraw/1"));
    PrintRatio(r, "redraw (vertex buffers)", redrawVBO, "minimal", r.Time("BM_MinimalRedraw"));
    const std::string speedUp = "generate speed-up, 1 -> " + std::to_string(BenchRatio::Threads()) + " threads";
    PrintRatio(r, speedUp.c_str(), generate, "parallel", generateParallel);
#ifdef CORVEX_BENCH_WITH_VTK
    std::printf("\nstep ratios, one thread each (engine / VTK)\n");
    const double vtkOpen = r.Time("BM_VTKOpen"), vtkGenerate = r.Time("BM_VTKGenerate");
    PrintRatio(r, "open", open, "VTK", vtkOpen);
    PrintRatio(r, "read (XJF binary / .vtu)", r.Time("BM_EngineRead"), "VTK", vtkOpen);
    PrintFreshReads(r, "/proc/self/exe");
    PrintRatio(r, "generate (serial)", generate, "VTK", vtkGenerate);
    PrintRatio(r, "open + display model (serial)", open + generate, "VTK", vtkOpen + vtkGenerate);
    PrintRatio(r, "first draw (immediate mode, the default)", first, "VTK",
               r.Time("BM_VTKFirstDraw"));
    PrintRatio(r, "first draw (vertex buffers)", firstVBO, "VTK", r.Time("BM_VTKFirstDraw"));
    PrintRatio(r, "redraw (immediate mode, the default)", redraw, "VTK", r.Time("BM_VTKRedraw"));
    PrintRatio(r, "redraw (vertex buffers)", redrawVBO, "VTK", r.Time("BM_VTKRedraw"));
#else
    std::printf("VTK 9 not found at configure time: no VTK comparison\n");
#endif
    return 0;
}
