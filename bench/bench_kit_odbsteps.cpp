// The step phase of an output-database open: an in-memory database of
// CORVEX_BENCH_ELEMS shell quadrilaterals (100,000 by default) with
// CORVEX_BENCH_FRAMES frames (20 by default), each frame with U and UR at
// every node, S at four integration points of every element, RF at half of
// the nodes (a partial result with its index) and SF and SM merged into one
// dataset, and a node history of U1 per frame. The baseline is the open of
// the same database without its steps (the mesh and model phases alone);
// the ratio is the cost of declaring the step datasets.
#include "../tests/kit/vdm/odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// Text that is not a number comes out of atoi as 0, and so falls back to the default just as zero
// and negative values do.
int fromEnv(const char* name, int fallback)
{
    const char* s = std::getenv(name);
    const int n = s ? std::atoi(s) : fallback;
    return n > 0 ? n : fallback;
}

struct Model
{
    // The elements per edge, raised in the constructor; 2 is the smallest mesh even if fewer
    // elements are asked for.
    int side = 2;
    int frames = fromEnv("CORVEX_BENCH_FRAMES", 20);
    std::vector<vdm_odbapi::Node> nodes;
    std::vector<vdm_odbapi::Element> elems;
    Model()
    {
        const int want = fromEnv("CORVEX_BENCH_ELEMS", 100000);
        // Stops at the largest square that fits the wanted count. For 100,000 this is side 316,
        // giving 99,856 elements and 317 * 317 = 100,489 nodes.
        while ((side + 1) * (side + 1) <= want)
            side++;
        const int n = side + 1;
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
            {
                vdm_odbapi::Node nd;
                nd.label = 1 + i + n * j;
                nd.coords[0] = (float)i;
                nd.coords[1] = (float)j;
                nd.identity[1] = nd.label;
                nodes.push_back(nd);
            }
        int label = 0;
        for (int j = 0; j < side; j++)
            for (int i = 0; i < side; i++)
            {
                vdm_odbapi::Element e;
                e.label = ++label;
                e.type = "S4R";
                // The first corner's label. A row holds n = side + 1 nodes, so with side 316 the
                // first element joins 1, 2, 319 and 318.
                const int a = 1 + i + n * j;
                e.nodeLabels = {a, a + 1, a + 1 + n, a + n};
                elems.push_back(e);
            }
    }
};

const Model& model()
{
    static Model m;
    return m;
}

// Makes one field output with a single block on instance "A". The block gets labels and lengths
// but no result values, which keeps the frames light. Position 1 takes node labels; every other
// position takes element labels.
vdm_odbapi::FieldOutput output(const char* name, int type, int position, int per, bool half)
{
    const Model& m = model();
    vdm_odbapi::FieldOutput o;
    o.name = name;
    o.type = type;
    vdm_odbapi::BulkBlock b;
    b.position = position;
    b.instanceName = "A";
    if (position == 1)
    {
        // With half set, every second node is taken: labels 1, 3, 5 and so on, 50,245 of the
        // 100,489 nodes at the default size.
        for (size_t i = 0; i < m.nodes.size(); i += half ? 2 : 1)
            b.nodeLabels.push_back(m.nodes[i].label);
        b.length = (int)b.nodeLabels.size();
    }
    else
    {
        // An element's label is repeated once per point, the repeats next to each other. With per
        // = 4 the 99,856 default elements give 399,424 labels, so length differs from
        // numberOfElements.
        for (const vdm_odbapi::Element& e : m.elems)
            for (int k = 0; k < per; k++)
                b.elementLabels.push_back(e.label);
        b.length = (int)b.elementLabels.size();
        b.numberOfElements = (int)m.elems.size();
    }
    o.blocks = {b};
    return o;
}

// Fills the database with the mesh and, if steps is set, with one step. The two benchmarks thus
// open the same mesh and differ in the step alone.
void fill(odbdouble::FakeDatabase& db, bool steps)
{
    const Model& m = model();
    odbdouble::FakeEntity& inst = db.m_root.addInstance("A");
    inst.m_nodes = m.nodes;
    inst.m_elements = m.elems;
    if (!steps)
        return;
    odbdouble::FakeStep st;
    st.info.name = "Load";
    st.info.procedure = "*STATIC";
    // Built once, then assigned to every frame, so all frames have the same outputs on the same
    // labels.
    const std::vector<vdm_odbapi::FieldOutput> outputs = {
        output("U", 3, 1, 1, false), output("UR", 3, 1, 1, false), output("S", 6, 3, 4, false),
        output("RF", 3, 1, 1, true), output("SF", 3, 4, 1, false), output("SM", 3, 4, 1, false)};
    // The bound is inclusive: 20 frames means increments 0 to 20, which is 21 frame records with
    // values from 0.0 to 1.0.
    for (int f = 0; f <= m.frames; f++)
    {
        odbdouble::FakeFrame fr;
        fr.info.incrementNumber = f;
        fr.info.frameValue = (float)f / (float)m.frames;
        fr.info.description = "frame";
        fr.outputs = outputs;
        st.frames.push_back(fr);
    }
    vdm_odbapi::HistoryRegion r;
    r.point.position = 1;
    r.point.instanceName = "A";
    r.point.nodeLabel = 1;
    vdm_odbapi::HistoryOutput h;
    h.name = "U1";
    // One pair per frame, again including frame 0, so the history is as long as the list of
    // frames.
    for (int f = 0; f <= m.frames; f++)
        h.data.push_back({(float)f, (float)f});
    r.outputs = {h};
    st.history = {r};
    db.m_steps = {st};
}

// The database is filled before the loop, so the timing covers the opening, the dataset count and
// the closing, not the making of the data.
void openAll(benchmark::State& state, bool steps)
{
    odbdouble::Double d;
    odbdouble::FakeDatabase& db = d.add("bench.odb", "prod x 1");
    fill(db, steps);
    vdm_ABAOdbFuns funs = vdm_odbFuns();
    vdm_ABALibSetOdbFuns(&funs);
    // Overwritten by each successful iteration and reported as a counter after the loop; it stays
    // 0 if no open succeeds.
    int datasets = 0;
    for (auto _ : state)
    {
        vdm_ABALib* lib = vdm_ABALibBegin();
        // Set between creating the library object and opening, so that it is in place when the
        // open declares the datasets.
        vdm_ABALibSetConvention(lib, 0x1000);
        vdm_ABALibOpen(lib, 0, "bench.odb", VDM_ABALIB_ODB);
        if (vdm_ABALibError(lib) != 0)
            state.SkipWithError("the database did not open");
        else
        {
            // Asked while the database is still open, before the close below.
            vdm_ABALibNumDataset(lib, &datasets);
            vdm_ABALibClose(lib);
        }
        vdm_ABALibEnd(lib);
    }
    state.counters["datasets"] = datasets;
}

void BM_OdbModelOnly(benchmark::State& state)
{
    openAll(state, false);
}

void BM_OdbSteps(benchmark::State& state)
{
    openAll(state, true);
}
} // namespace

BENCHMARK(BM_OdbModelOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OdbSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the shared mesh ahead of the run, which also fixes the sizes read from the
    // environment.
    model();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_OdbModelOnly/iterations:3/real_time");
    const double steps = reporter.Time("BM_OdbSteps/iterations:3/real_time");
    std::printf("nodes: %zu, elements: %zu, frames: %d\n", model().nodes.size(),
                model().elems.size(), model().frames);
    if (base > 0.0)
        std::printf("open with steps / open without steps: %.2f\n", steps / base);
    return 0;
}
