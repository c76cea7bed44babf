// Display-model generation of 20 states sharing one geometry of a million
// hexahedra (eight parts of 50 x 50 x 50), with a fringe result per node.
// The first state builds every face set; later states only attach their
// results. Prints the cost of a later state against the first, and the
// first state built in parallel (two threads) against serially.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODataFEMModel.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>
#include "bench_generated_model.h"
#include "bench_ratio.h"

#include <tbb/global_control.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// Compares the cost of the first generated state with that of later ones, and serial with threaded
// generation. BlockInterface makes up the model in memory on request, and Bench loads all its
// states into a data manager once, so the three benchmarks work on the same loaded data through
// Shared. Generate builds a new frame set in each iteration, then outside the timing releases it
// and drops the neighbour information left on the shared geometry. main looks the measured times
// up by benchmark name and turns them into two ratios, so names, iteration counts and lookups have
// to change together.
const int kSide = 50;
const int kParts = 8;
const int kStates = 20;
const int kNodesPerPart = (kSide + 1) * (kSide + 1) * (kSide + 1);

// Zero-based node index within one part, i running fastest: Node(1, 2, 3) is (3 * 51 + 2) * 51 + 1
// = 7906. It has to match the loop order in which GetGeometry adds the nodes, or the elements
// connect the wrong points.
int Node(int i, int j, int k)
{
    return (k * (kSide + 1) + j) * (kSide + 1) + i;
}

class BlockInterface : public XJDataInterface
{
  public:
    BlockInterface() : XJDataInterface(1001, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Blocks", "Blocks", "*.blocks");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return true; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new BlockInterface; }
    // There is nothing to open: the names are ignored and the interface only marks itself opened.
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData* meta, XJProgress*) override
    {
        // Fixes the IDs the rest of the bench relies on: model 1, scalar 1 and states 1 to
        // kStates, all on geometry 10.
        BenchGeneratedModel::Describe(meta, kStates);
        return true;
    }
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress*) override
    {
        geometry->SetID(spec.m_iGeometryID);
        for (int p = 0; p < kParts; ++p)
        {
            XJDataFEMPart* part = new XJDataFEMPart;
            part->SetID(p + 1);
            XJNodes* nodes = new XJNodes;
            // Shifts part p along x, so part 0 spans 0 to 50 and part 1 spans 50 to 100.
            // Neighbouring parts touch at equal coordinates, but each has its own nodes there.
            const float x0 = float(p * kSide);
            for (int k = 0; k <= kSide; ++k)
                for (int j = 0; j <= kSide; ++j)
                    for (int i = 0; i <= kSide; ++i)
                        nodes->AddNode(XJVector(x0 + float(i), float(j), float(k)));
            part->SetNodes(nodes);
            const int n = kSide * kSide * kSide;
            XJDataFEMElements* elements = new XJDataFEMElements;
            // Room for 125,000 elements and the 1,000,000 node indices they take at eight corners
            // each.
            elements->Allocate(n, 8 * n, false, false, false, 0, true);
            elements->SetCommonElementType(XJET_Hexahedron);
            int e = 0;
            for (int k = 0; k < kSide; ++k)
                for (int j = 0; j < kSide; ++j)
                    for (int i = 0; i < kSide; ++i, ++e)
                    {
                        // The four corners of the lower k layer in turn around the quad, then the
                        // four above them in the same order. Element 0 gets 0, 1, 52, 51, 2601,
                        // 2602, 2653, 2652.
                        const int hex[8] = {Node(i, j, k),         Node(i + 1, j, k),
                                            Node(i + 1, j + 1, k), Node(i, j + 1, k),
                                            Node(i, j, k + 1),     Node(i + 1, j, k + 1),
                                            Node(i + 1, j + 1, k + 1), Node(i, j + 1, k + 1)};
                        // With eight corners for every element, element e starts at 8 * e in the
                        // connectivity.
                        elements->SetStartIndex(e, 8 * e);
                        elements->SetElementNodes(e, hex);
                    }
            part->SetElements(elements);
            geometry->AddPart(part);
        }
        return true;
    }
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result, XJProgress*) override
    {
        for (int p = 0; p < kParts; ++p)
        {
            XJDataPartScalarResult* part = new XJDataPartScalarResult;
            part->SetMapping(XJ_RM_PER_NODE);
            // The size is set before the data pointer is fetched, since the loop writes all
            // 132,651 values straight through that pointer.
            part->SetNumResults(kNodesPerPart, false);
            float* v = part->GetValues()->GetData();
            // The whole part of a value is the state and the fraction repeats every 1000 nodes:
            // node 1234 in state 3 gets 3 + 0.234 = 3.234. Different states therefore carry
            // different results.
            for (int i = 0; i < kNodesPerPart; ++i)
                v[i] = float(spec.m_iStateID) + float(i % 1000) * 0.001f;
            // Results are attached by the part's zero-based index, not by its ID, which is p + 1.
            result->SetPartResult(p, part);
        }
        return true;
    }
};

struct Bench
{
    XJDataManager manager{nullptr};
    XJDatabase* database;

    Bench()
    {
        // Generation frees what no frame set holds; the states stay loaded
        // here so that only generation is timed.
        manager.SetFreeUnusedStates(false);
        manager.SetFreeUnusedResults(false);
        database = new XJDatabase;
        database->SetID(1);
        database->SetInterface(new BlockInterface);
        database->SetFileName(XJString("blocks"));
        manager.GetDatabases().Add(database);
        database->Open(nullptr);
        XJResultIDArray scalars;
        // The same result ID that Generate asks for as fringe; its 1 is the scalar's ID in
        // Describe.
        scalars.Add(XJResultID(1, -1));
        XJIntArray models;
        models.Add(1);
        XJDataStateLoadSpec spec;
        // The spec holds pointers to these local arrays, so they must stay alive until the last
        // AddState call.
        spec.m_pModelIDs = &models;
        spec.m_pScalarResultIDs = &scalars;
        for (int s = 1; s <= kStates; ++s)
            database->AddState(s, spec, false, nullptr);
    }
    void ForgetNeighbours();
};

// Goes through state 1 only, because all states share one geometry. Without a state or geometry
// the loop does not run, and parts without elements are passed over.
void Bench::ForgetNeighbours()
{
    XJDataState* first = database->GetStateByID(1);
    XJDataFEMGeometry* geometry = first ? first->GetFEMModel(0)->GetGeometry() : nullptr;
    for (int p = 0; geometry && p < geometry->GetNumParts(); ++p)
        if (XJDataFEMElements* elements = geometry->GetPart(p)->GetElements())
            elements->DeleteNeighbourInformation();
}

Bench& Shared()
{
    // Built on the first call, which Generate makes before its timing loop, so loading is not
    // measured. It is never deleted and lasts until the process ends.
    static Bench* bench = new Bench;
    return *bench;
}

void Generate(benchmark::State& state, int numStates, bool multiThreading)
{
    Bench& bench = Shared();
    // The setting is global, so it is put back after the loop for whatever runs next.
    const bool previous = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(multiThreading);
    for (auto _ : state)
    {
        XJFrameSet* frameSet = new XJFrameSet;
        // Holds the reference that the Release below gives up once the frame set has been
        // measured.
        XJRefCountClass::Retain(frameSet);
        frameSet->SetDataManager(&bench.manager);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        generator->SetDatabaseID(1);
        XJIntArray states;
        // State 1 is included in every run, so the run over 20 states also contains the cost of a
        // first state.
        for (int s = 1; s <= numStates; ++s)
            states.Add(s);
        generator->SetStateIDs(states);
        generator->SetFEMModelID(1);
        generator->SetFringeResultID(XJResultID(1, -1));
        // An error does not leave the loop body, so the release and the resumed timing below still
        // take place.
        if (!generator->GenerateDisplayModel(nullptr, -1, false, false))
            state.SkipWithError("generation failed");
        benchmark::DoNotOptimize(frameSet->GetNumFrames());
        // Releasing the frame set is kept out of the measured time.
        state.PauseTiming();
        XJRefCountClass::Release(frameSet);
        // Every run starts from freshly read geometry, whose element
        // neighbours are not known yet.
        bench.ForgetNeighbours();
        state.ResumeTiming();
    }
    XJAPISetMultiThreading(previous);
}

void BM_FirstStateSerial(benchmark::State& state)
{
    Generate(state, 1, false);
}
void BM_FirstStateParallel(benchmark::State& state)
{
    Generate(state, 1, true);
}
void BM_TwentyStatesParallel(benchmark::State& state)
{
    Generate(state, kStates, true);
}

} // namespace

// Real time is used because processor time of the calling thread would miss work done on other
// threads. UseRealTime and Iterations(3) also add the "/iterations:3/real_time" ending to the
// names main looks up.
BENCHMARK(BM_FirstStateSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FirstStateParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TwentyStatesParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Two cores, as the machines the program is sized for.
    tbb::global_control cores(tbb::global_control::max_allowed_parallelism, 2);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double serial = reporter.Time("BM_FirstStateSerial/iterations:3/real_time");
    const double first = reporter.Time("BM_FirstStateParallel/iterations:3/real_time");
    const double twenty = reporter.Time("BM_TwentyStatesParallel/iterations:3/real_time");
    // All three times must be positive, which also keeps the divisions below away from zero.
    if (first > 0.0 && serial > 0.0 && twenty > 0.0)
    {
        // Takes the first state out and averages over the other 19. If one state takes 400 ms and
        // twenty take 780 ms, a later state costs 380 / 19 = 20 ms and the printed ratio is 0.050.
        const double later = (twenty - first) / double(kStates - 1);
        std::printf("later state / first state: %.3f\n", later / first);
        std::printf("first state serial / parallel: %.2f\n", serial / first);
    }
    return 0;
}
