// The mesh phases of an output-database open over an in-memory database of
// two instances of C3D8 bricks (CORVEX_BENCH_NODES nodes, 200,000 by
// default), against a plain loop that writes the same coordinates,
// topologies, connectivities and labels straight into a vis_Connect.
// Prints the ratio: the cost of the per-instance label maps and the
// database calls.
#include "../tests/kit/vdm/odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// Returns the largest k with 2 * k^3 nodes within the wanted number, and at least 2 so that each
// cube has a brick. For 200,000 it is 46: 2 * 46^3 = 194,672 fits, while 2 * 47^3 = 207,646 does
// not.
int side()
{
    const char* s = std::getenv("CORVEX_BENCH_NODES");
    int n = s ? std::atoi(s) : 200000;
    if (n <= 0)
        n = 200000;
    // two cubes of side^3 nodes
    int k = 2;
    while (2 * (k + 1) * (k + 1) * (k + 1) <= n)
        k++;
    return k;
}

// The nodes and bricks of one cube. Both benchmarks use it twice, so the totals are double the
// sizes of these vectors.
struct Model
{
    int k = side();
    std::vector<vdm_odbapi::Node> nodes;
    std::vector<vdm_odbapi::Element> elems;
    Model()
    {
        // Node labels start at 1 and run along i first, then j, then l. With k = 46, at(0, 1, 0)
        // is 47 and at(0, 0, 1) is 2117. The loops below go in the same order, so the node with
        // label L is nodes[L - 1].
        auto at = [&](int i, int j, int l) { return 1 + i + k * (j + k * l); };
        for (int l = 0; l < k; l++)
            for (int j = 0; j < k; j++)
                for (int i = 0; i < k; i++)
                {
                    vdm_odbapi::Node n;
                    n.label = at(i, j, l);
                    n.coords[0] = (float)i;
                    n.coords[1] = (float)j;
                    n.coords[2] = (float)l;
                    n.identity[1] = n.label;
                    nodes.push_back(n);
                }
        int label = 0;
        for (int l = 0; l + 1 < k; l++)
            for (int j = 0; j + 1 < k; j++)
                for (int i = 0; i + 1 < k; i++)
                {
                    vdm_odbapi::Element e;
                    e.label = ++label;
                    e.type = "C3D8";
                    // The four corners of the lower face in a ring, then the four above them in
                    // the same order, as C3D8 expects.
                    e.nodeLabels = {at(i, j, l),
                                    at(i + 1, j, l),
                                    at(i + 1, j + 1, l),
                                    at(i, j + 1, l),
                                    at(i, j, l + 1),
                                    at(i + 1, j, l + 1),
                                    at(i + 1, j + 1, l + 1),
                                    at(i, j + 1, l + 1)};
                    elems.push_back(e);
                }
    }
};

// Built on the first call and shared by both benchmarks. main makes that call before the run, so
// building the mesh is not timed.
const Model& model()
{
    static Model m;
    return m;
}

void BM_PlainConnect(benchmark::State& state)
{
    const Model& m = model();
    for (auto _ : state)
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectPre(c, 4);
        int id = 0, eid = 0;
        for (int copy = 0; copy < 2; copy++)
        {
            // Ids go on counting through the second copy while labels start again at 1. Since
            // labels are dense from 1 and nodes are stored in label order, base + label is the
            // node's id: label 1 of the second copy becomes 97,336 + 1 = 97,337 for k = 46. Labels
            // with gaps would break this shortcut.
            const int base = id;
            for (const vdm_odbapi::Node& n : m.nodes)
            {
                double x[3] = {n.coords[0], n.coords[1], n.coords[2]};
                vis_ConnectSetCoordsdv(c, ++id, x);
                vis_ConnectSetNodeAssoc(c, 10, id, n.label);
            }
            int ix[8];
            for (const vdm_odbapi::Element& e : m.elems)
            {
                vis_ConnectSetTopology(c, ++eid, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
                for (int j = 0; j < 8; j++)
                    ix[j] = base + e.nodeLabels[j];
                vis_ConnectSetElemNode(c, eid, ix);
                vis_ConnectSetElemAssoc(c, 10, eid, e.label);
            }
        }
        // Keeps the compiler from treating the built mesh as unused.
        benchmark::DoNotOptimize(c);
        vis_ConnectEnd(c);
    }
}

void BM_OdbMesh(benchmark::State& state)
{
    const Model& m = model();
    odbdouble::Double d;
    // The name is the key that ties this in-memory database to the open in the loop, so both
    // strings must match.
    odbdouble::FakeDatabase& db = d.add("bench.odb", "prod x 1");
    // Both instances carry the same labels, so a label identifies a node or element only together
    // with its instance.
    for (const char* name : {"A", "B"})
    {
        odbdouble::FakeEntity& inst = db.m_root.addInstance(name);
        inst.m_nodes = m.nodes;
        inst.m_elements = m.elems;
    }
    // The function table must be set before the first open. It is kept in a local that outlives
    // the loop.
    vdm_ABAOdbFuns funs = vdm_odbFuns();
    vdm_ABALibSetOdbFuns(&funs);
    for (auto _ : state)
    {
        vdm_ABALib* lib = vdm_ABALibBegin();
        vdm_ABALibOpen(lib, 0, "bench.odb", VDM_ABALIB_ODB);
        // Close is called after a successful open, whereas the library object is ended in both
        // cases.
        if (vdm_ABALibError(lib) != 0)
            state.SkipWithError("the database did not open");
        else
            vdm_ABALibClose(lib);
        vdm_ABALibEnd(lib);
    }
}
} // namespace

BENCHMARK(BM_PlainConnect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OdbMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    model();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainConnect/iterations:3/real_time");
    const double odb = reporter.Time("BM_OdbMesh/iterations:3/real_time");
    // Doubled because the model holds one cube and each benchmark builds two.
    std::printf("nodes: %zu, elements: %zu\n", 2 * model().nodes.size(), 2 * model().elems.size());
    // Guards the division against a baseline time of zero.
    if (plain > 0.0)
        std::printf("output-database mesh / plain connect: %.2f\n", odb / plain);
    return 0;
}
