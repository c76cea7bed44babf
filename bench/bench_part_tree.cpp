// Two surfaces of 200,704 triangles each (a gently waved sheet from the grid
// generator, and the same sheet turned upright through its middle) crossing
// along a line: building the polygon trees, finding the crossing polygon
// pairs and their segments. The baseline is the brute force over every pair
// of a 2,000-triangle cut of the same two surfaces around the crossing,
// timed against the tree on the same cut; and, when VTK is installed,
// vtkCollisionDetectionFilter doing the whole job (its trees rebuilt each
// run, all contacts with their points) on the full surfaces. Everything runs
// on one thread. Prints pairs per second and the ratios at the end.
#include "XJOAABBPartTree.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataState.h"
#include "XJODisplayGeometry.h"
#include "XJOGridGenerator.h"
#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkCellArray.h>
#include <vtkCollisionDetectionFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#endif

namespace
{
const int kCells = 448; // 448 x 448 triangles
// The brute force tests every pair, so its cost grows with the square of this number: 2,000 x
// 2,000 is 4,000,000 pairs, where the full surfaces would give about 40 billion.
const int kCut = 2000;

struct Model
{
    // The sheet and both cuts refer to this one array by node index, so nodes must not be
    // reordered or removed once polygons have been added.
    XJRef<XJNodes> nodes{new XJNodes()};
    XJRef<XJIFS> sheet{new XJIFS()};
    XJRef<XJIFS> cutA{new XJIFS()};
    XJRef<XJIFS> cutB{new XJIFS()};
    XJMatrix4 identity;
    XJMatrix4 upright; // places the second copy of the sheet
};

// p' = R (p - c) + c, R the turn by angle about the unit axis.
XJMatrix4 TurnAbout(const XJVector& c, XJVector axis, float angle)
{
    // The terms below hold for a unit axis, so the length is divided out first and the axis must
    // not be zero. For (1, 0.3, 0.05) the length is about 1.045.
    const float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float x = axis.x / len, y = axis.y / len, z = axis.z / len;
    const float s = std::sin(angle), k = 1.0f - std::cos(angle), co = std::cos(angle);
    const float r[3][3] = {{co + x * x * k, x * y * k - z * s, x * z * k + y * s},
                           {y * x * k + z * s, co + y * y * k, y * z * k - x * s},
                           {z * x * k - y * s, z * y * k + x * s, co + z * z * k}};
    XJMatrix4 m;
    m.SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        // The matrix is stored column by column: row 0, column 2 goes to m[8]. The copy into the
        // VTK matrix further down reads it back with the same index rule.
        for (int col = 0; col < 3; ++col)
            m.m[4 * col + row] = r[row][col];
        // The translation, in elements 12 to 14, is c - R c. It makes c the fixed point of the
        // turn: R c + (c - R c) = c.
        m.m[12 + row] = (&c.x)[row] - (r[row][0] * c.x + r[row][1] * c.y + r[row][2] * c.z);
    }
    return m;
}

// The kCut triangles whose centres, placed by m, lie nearest to p.
void Cut(const XJIFS& sheet, const XJNodes& nodes, const XJMatrix4& m, const XJVector& p,
         XJIFS& cut)
{
    // Pairs compare by distance first and by polygon index second, so of two triangles equally far
    // away the one with the lower index is taken.
    std::vector<std::pair<float, int>> d;
    for (int i = 0; i < sheet.GetNumPolygons(); ++i)
    {
        const int* v = sheet.GetPolygonNodes(i);
        const XJVector* c = nodes.GetCoordinates();
        XJVector centre((c[v[0]].x + c[v[1]].x + c[v[2]].x) / 3.0f,
                        (c[v[0]].y + c[v[1]].y + c[v[2]].y) / 3.0f,
                        (c[v[0]].z + c[v[1]].z + c[v[2]].z) / 3.0f);
        // Moving the centre alone is enough: an affine map takes the mean of three corners to the
        // mean of the moved corners. The polygons themselves go into the cut unmoved, so queries
        // on the cut must still pass m.
        centre.TransformPoint(m);
        const float dx = centre.x - p.x, dy = centre.y - p.y, dz = centre.z - p.z;
        // The squared distance gives the same order as the distance, without a square root for
        // each triangle.
        d.push_back({dx * dx + dy * dy + dz * dz, i});
    }
    // This moves the kCut nearest to the front in no particular order, which is cheaper than
    // sorting all of them. The sheet must have at least kCut triangles.
    std::nth_element(d.begin(), d.begin() + kCut, d.end());
    // Sorting the chosen ones by index puts them back in the order they have in the sheet, so the
    // cut does not depend on how nth_element happened to arrange them.
    std::sort(d.begin(), d.begin() + kCut,
              [](const std::pair<float, int>& a, const std::pair<float, int>& b)
              { return a.second < b.second; });
    for (int k = 0; k < kCut; ++k)
        cut.AddGrowPolygon(sheet.GetPolygonNodes(d[size_t(k)].second), 3, -1);
}

Model& TheModel()
{
    // Made on the first call and kept until the process ends, so all runs share the same surfaces.
    // Each benchmark calls this before its timing loop, which keeps the generator out of the
    // times.
    static Model* model = nullptr;
    if (model)
        return *model;
    model = new Model();
    XJRef<XJDataState> state(new XJDataState());
    XJGridGenerator g;
    g.m_iNumParts = 1;
    g.m_bVaryElementType = false;
    g.m_iElementType = XJET_Triangle;
    g.m_iCellsX = kCells;
    g.m_iCellsY = kCells;
    g.m_iCellsZ = 1;
    XJRef<XJDataFEMModel> fem(new XJDataFEMModel());
    state->AddFEMModel(fem.Get());
    if (!g.CreateGeometry(state.Get(), 0))
        std::abort();
    // With one part asked for, part 0 holds the whole sheet. It can be read only after
    // CreateGeometry has filled the model.
    const XJDataFEMPart* part = fem->GetGeometry()->GetPart(0);
    const XJDataFEMElements* elements = part->GetElements();
    const XJNodes* nodes = part->GetNodes();
    // A wave, so that the boxes of the tree are not flat.
    for (int i = 0; i < nodes->GetNumNodes(); ++i)
    {
        XJVector p = nodes->GetCoordinates()[i];
        p.z += 3.0f * std::sin(0.07f * p.x) * std::cos(0.05f * p.y);
        // Nodes are appended in the generator's order, so index i means the same node here as in
        // the part. The element node lists below can therefore be used unchanged.
        model->nodes->AddNode(p);
    }
    for (int e = 0; e < elements->GetNumElements(); ++e)
        model->sheet->AddGrowPolygon(elements->GetElementNodes(e), 3, -1);
    model->sheet->ComputeNumNodesPerPolygon();
    model->identity.SetIdentity();
    // An angle of 1.5 radians is about 86 degrees, so the second copy stands nearly upright on the
    // first.
    model->upright = TurnAbout(XJVector(50.3f, 49.7f, 0.0f), XJVector(1.0f, 0.3f, 0.05f), 1.5f);
    // This is the same point the turn is made about, so it stays in place under both matrices and
    // the two cuts are taken around one common point.
    const XJVector middle(50.3f, 49.7f, 0.0f);
    Cut(*model->sheet, *model->nodes, model->identity, middle, *model->cutA);
    Cut(*model->sheet, *model->nodes, model->upright, middle, *model->cutB);
    std::printf("surfaces: %d triangles each, %d nodes; cut %d triangles each\n",
                model->sheet->GetNumPolygons(), model->nodes->GetNumNodes(), kCut);
    return *model;
}

// The two trees of one query, both in the coordinates of the shared nodes. Where each surface
// stands is given later, by the matrices passed to the query, so the same sheet can serve as both
// sides.
struct Trees
{
    XJAABBPartTree a{XJAABBPartTree::kFaceSets};
    XJAABBPartTree b{XJAABBPartTree::kFaceSets};
    Trees(XJIFS* faceSetA, XJIFS* faceSetB, XJNodes* nodes)
    {
        a.AddFaceSet(faceSetA, nodes);
        b.AddFaceSet(faceSetB, nodes);
        if (!a.BuildTree() || !b.BuildTree())
            std::abort();
    }
};

// Turns multithreading off for its lifetime and then puts back the setting it found. It has to be
// declared before the work it covers; in Find that includes building the trees.
class SerialRun
{
  public:
    SerialRun() : m_was(XJAPIGetMultiThreading()) { XJAPISetMultiThreading(false); }
    ~SerialRun() { XJAPISetMultiThreading(m_was); }

  private:
    bool m_was;
};

void BM_Build(benchmark::State& state)
{
    Model& m = TheModel();
    SerialRun serial;
    for (auto _ : state)
    {
        // The tree is made and destroyed inside the loop, so the time covers adding the face set,
        // building, and freeing the tree again.
        XJAABBPartTree tree(XJAABBPartTree::kFaceSets);
        tree.AddFaceSet(m.sheet.Get(), m.nodes.Get());
        if (!tree.BuildTree())
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(tree.GetNumLeaves());
    }
}

// Shared body of the three search runs. The trees are built before the loop, so only the search is
// timed, and the flag chooses between descending the tree and testing all pairs on identical
// input.
void Find(benchmark::State& state, XJIFS* a, XJIFS* b, bool bruteForce)
{
    Model& m = TheModel();
    SerialRun serial;
    Trees t(a, b, m.nodes.Get());
    int pairs = 0;
    long long tests = 0;
    for (auto _ : state)
    {
        XJAABBLeafList la, lb;
        // Cleared before each search, so that the number of triangle tests reported belongs to one
        // run and not to all iterations together.
        t.a.ResetTestCounters();
        if (bruteForce)
            t.a.FindIntersectingLeavesBruteForce(t.b, m.identity, m.upright, la, lb);
        else
            t.a.FindIntersectingLeaves(t.b, m.identity, m.upright, la, lb);
        pairs = la.GetNumItems();
        tests = t.a.GetNumLeafLeafTests();
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
    state.counters["triangle tests"] = double(tests);
    // The library multiplies this kind of counter by the iterations and divides by the elapsed
    // time. With 1,000 pairs found in each of 20 iterations taking 0.5 s in all, it shows 40,000
    // pairs per second.
    state.counters["pairs/s"] =
        benchmark::Counter(double(pairs), benchmark::Counter::kIsIterationInvariantRate);
}

// Both sides are the same sheet; the surfaces differ only through the identity and upright
// matrices that Find passes.
void BM_FindFull(benchmark::State& state)
{
    Model& m = TheModel();
    Find(state, m.sheet.Get(), m.sheet.Get(), false);
}

void BM_FindCut(benchmark::State& state)
{
    Model& m = TheModel();
    Find(state, m.cutA.Get(), m.cutB.Get(), false);
}

// Takes the same two cuts as BM_FindCut, so the pair counts of both runs can be compared as well
// as their times.
void BM_BruteForceCut(benchmark::State& state)
{
    Model& m = TheModel();
    Find(state, m.cutA.Get(), m.cutB.Get(), true);
}

// The whole job as the VTK filter does it: both trees, the pairs and the
// segments.
void BM_BuildFindSegments(benchmark::State& state)
{
    Model& m = TheModel();
    SerialRun serial;
    int points = 0;
    for (auto _ : state)
    {
        // Built inside the loop, unlike in Find, because the filter this is compared with also
        // rebuilds its trees in each run.
        Trees t(m.sheet.Get(), m.sheet.Get(), m.nodes.Get());
        XJAABBLeafList la, lb;
        t.a.FindIntersectingLeaves(t.b, m.identity, m.upright, la, lb);
        XJVectorArray segments;
        t.a.ComputeIntersectionSegments(la, lb, m.identity, m.upright, segments);
        points = segments.GetNumItems();
        benchmark::DoNotOptimize(points);
    }
    state.counters["segment ends"] = points;
}

#ifdef CORVEX_BENCH_WITH_VTK
vtkPolyData* VtkSheet()
{
    // The static smart pointer owns the sheet, so the plain pointer returned stays valid for later
    // calls.
    static vtkSmartPointer<vtkPolyData> sheet;
    if (!sheet)
    {
        Model& m = TheModel();
        vtkNew<vtkPoints> points;
        points->SetNumberOfPoints(m.nodes->GetNumNodes());
        for (int i = 0; i < m.nodes->GetNumNodes(); ++i)
        {
            const XJVector& p = m.nodes->GetCoordinates()[i];
            points->SetPoint(i, p.x, p.y, p.z);
        }
        vtkNew<vtkCellArray> cells;
        for (int i = 0; i < m.sheet->GetNumPolygons(); ++i)
        {
            const int* v = m.sheet->GetPolygonNodes(i);
            // vtkIdType may be wider than int, so the indices are copied one by one instead of
            // passing the int pointer on.
            const vtkIdType ids[3] = {v[0], v[1], v[2]};
            cells->InsertNextCell(3, ids);
        }
        sheet = vtkSmartPointer<vtkPolyData>::New();
        sheet->SetPoints(points);
        sheet->SetPolys(cells);
    }
    return sheet;
}

void BM_VtkCollisionDetection(benchmark::State& state)
{
    Model& m = TheModel();
    vtkPolyData* sheet = VtkSheet();
    // Two inputs of their own over the same points and cells.
    vtkNew<vtkPolyData> a, b;
    a->ShallowCopy(sheet);
    b->ShallowCopy(sheet);
    vtkNew<vtkMatrix4x4> ma, mb;
    // Only mb is filled. A new vtkMatrix4x4 is the identity, which is what ma needs for the sheet
    // left in place.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            mb->SetElement(row, col, m.upright.m[4 * col + row]);
    vtkNew<vtkCollisionDetectionFilter> filter;
    filter->SetInputData(0, a);
    filter->SetInputData(1, b);
    filter->SetMatrix(0, ma);
    filter->SetMatrix(1, mb);
    filter->SetCollisionModeToAllContacts();
    filter->GenerateScalarsOff();
    int contacts = 0;
    for (auto _ : state)
    {
        // Changed inputs: the filter builds its trees again.
        a->Modified();
        b->Modified();
        // Without the newer modified times, Update would find its output current and do no work
        // from the second iteration on.
        filter->Update();
        contacts = filter->GetNumberOfContacts();
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["pairs"] = contacts;
}
#endif

} // namespace

// The fixed iteration count and UseRealTime become part of the run's name, as in
// "BM_FindCut/iterations:20/real_time". The lookups in main use these full names, so a count
// changed here must be changed there too.
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FindFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FindCut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_BruteForceCut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BuildFindSegments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkCollisionDetection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::Options options;
    // Must match the counter name set in Find, since the pairs per second below are worked out
    // from it.
    options.counter = "pairs";
    BenchRatio::RatioReporter r(options);
    auto PrintRatio = [](const char* what, double a, double b) {
        BenchRatio::PrintRatio(what, a, b, 60, 10);
    };
    benchmark::RunSpecifiedBenchmarks(&r);
    const std::string cut = "BM_FindCut/iterations:20/real_time";
    const std::string brute = "BM_BruteForceCut/iterations:2/real_time";
    // A time that is not above zero counts as no result, and 0 is printed in place of a division.
    // Otherwise 1,000 pairs in 2 ms give 1,000 * 1e3 / 2 = 500,000 per second.
    const double tCut = r.Time(cut), tBrute = r.Time(brute);
    // Times are in milliseconds.
    std::printf("\nPairs per second on the %d-triangle cut: tree %.0f, brute force %.0f\n", kCut,
                tCut > 0 ? r.Counter(cut) * 1e3 / tCut : 0.0,
                tBrute > 0 ? r.Counter(brute) * 1e3 / tBrute : 0.0);
    std::printf("Ratios (above 1: the part tree is faster)\n");
    // The slower candidate goes first and the tree second, which is what makes a ratio above 1
    // speak for the tree.
    PrintRatio("brute force / tree, 2k cut", tBrute, tCut);
#ifdef CORVEX_BENCH_WITH_VTK
    PrintRatio("vtkCollisionDetectionFilter / build + find + segments",
               r.Time("BM_VtkCollisionDetection/iterations:3/real_time"),
               r.Time("BM_BuildFindSegments/iterations:3/real_time"));
#else
    std::printf("VTK not found: the collision filter comparison was not built\n");
#endif
    return 0;
}
