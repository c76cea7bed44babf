// Opening a kit model through the kit reader base and converting it: a
// hexahedral model of about a million nodes with a node vector and an
// element tensor, in a kit native file. The floor is the kit's own library
// manager loading the same model and both states from the same file; the
// reader opens the file, builds its catalogue and converts geometry, the
// vector and the tensor into the engine's records. The ratio of the two is
// printed (target: within 2x).
#include <benchmark/benchmark.h>

#include "NGVdmReader.h"

#include "vdm_datafun.h"
#include "vdm_describe.h"
#include "vdm_lman.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_shape.h"
#include "vis_state.h"
#pragma push_macro("slots")
#undef slots
#include "vis_rprop.h"
#pragma pop_macro("slots")

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_app_kit_access
{
const int kSide = 100; // nodes per edge: 1,000,000 nodes, 970,299 hexahedra

// The process id in the name keeps two runs at the same time from sharing a file, while each call
// within one run yields the same path, so writer, timed loops and final removal agree.
std::string Path()
{
    return "/tmp/bench_app_kit_access_" + std::to_string((long)getpid()) + ".ntv";
}

// Builds the mesh in memory, saves it through the library manager, then writes the two result
// arrays straight through the data function as named datasets that Floor and Reader later load.
void WriteModel(const std::string& path)
{
    const int n = kSide, nn = n * n * n, ne = (n - 1) * (n - 1) * (n - 1);
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, nn, ne);
    // Ids start at one, with i running fastest: id(0,0,0) is 1, id(1,0,0) is 2, id(0,1,0) is 101,
    // and the last corner is 1 + 99 + 100 * (99 + 9900) = 1000000, which equals nn.
    auto id = [](int i, int j, int k) { return 1 + i + kSide * (j + kSide * k); };
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
            {
                const double x[3] = {(double)i, (double)j, (double)k};
                vis_ConnectSetCoordsdv(c, id(i, j, k), x);
                // The associated number is ten times the node id, so it can be told apart from the
                // id itself.
                vis_ConnectSetNodeAssoc(c, 10, id(i, j, k), 10 * id(i, j, k));
            }
    // The innermost loop's step advances e, so the elements are numbered 1 to 970299 without gaps.
    int e = 1;
    for (int k = 0; k < n - 1; k++)
        for (int j = 0; j < n - 1; j++)
            for (int i = 0; i < n - 1; i++, e++)
            {
                // One face in cyclic order, then the opposite face in the same order. The first
                // element gets 1, 2, 102, 101, 10001, 10002, 10102, 10101; swapping entries would
                // twist the cell.
                const int hex[8] = {id(i, j, k),         id(i + 1, j, k),
                                    id(i + 1, j + 1, k), id(i, j + 1, k),
                                    id(i, j, k + 1),     id(i + 1, j, k + 1),
                                    id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
                vis_ConnectSetElemNode(c, e, hex);
                // Cycles through 2, 3, 4, 1, spreading the elements over four values.
                vis_ConnectSetElemAssoc(c, 3, e, 1 + (e % 4));
                vis_ConnectSetElemAssoc(c, 10, e, 2 * e);
            }
    vis_Model* model = vis_ModelBegin();
    vis_ModelSetObject(model, 2080, c);
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    // The native library has to be attached to the data function before the open below, which goes
    // through it.
    vdm_NatLibDataFun(nat, df);
    vdm_DataFunSetStatus(df, 2);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vdm_LManSaveModel(lm, model);
    std::vector<float> d((size_t)nn * 3);
    // A repeating ramp from 0 to 0.996, the same in each run; three floats per node make 3,000,000
    // values.
    for (size_t i = 0; i < d.size(); i++)
        d[i] = 0.001f * (float)(i % 997);
    // Receives the index of the dataset just defined. The second definition overwrites it, so the
    // writes and attributes of one dataset must come before the next is defined.
    int idst = -1;
    vdm_DataFunDefDataset(df, "D.N:1:1", (int64_t)d.size(), 3, nn, 2, &idst);
    vdm_DataFunWriteDataset(df, idst, d.data());
    vdm_DataFunAddAttribute(df, idst, "Contents", 0, 3, "Displacement");
    vdm_DataFunAddAttribute(df, idst, "DataType", 0, 3, "Vector");
    std::vector<float> s((size_t)ne * 6);
    for (size_t i = 0; i < s.size(); i++)
        s[i] = (float)(i % 1013);
    // Six components for each of the 970299 elements, 5,821,794 floats in all.
    vdm_DataFunDefDataset(df, "S.E:1:1", (int64_t)s.size(), 6, ne, 2, &idst);
    vdm_DataFunWriteDataset(df, idst, s.data());
    vdm_DataFunAddAttribute(df, idst, "Contents", 0, 3, "Stress");
    vdm_DataFunAddAttribute(df, idst, "DataType", 0, 3, "Tensor");
    // The file is closed while the library serving it still exists; the data function goes last
    // because the manager and the library were both attached to it.
    vdm_DataFunClose(df);
    vdm_LManEnd(lm);
    vdm_NatLibEnd(nat);
    vdm_DataFunEnd(df);
    // Releases the objects the model holds, the connectivity among them, which is why c has no end
    // call of its own.
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
}

// The kit alone: the model and both states through its library manager.
double Floor(const std::string& path)
{
    // The clock covers creating the kit objects, the open, the loads and the teardown, since it is
    // read again only after the last end call.
    const auto start = std::chrono::steady_clock::now();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    vdm_NatLibDataFun(nat, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vis_Model* model = vis_ModelBegin();
    vdm_LManLoadModel(lm, model);
    // Fetched from the loaded model and handed to both states, so it has to stay alive until the
    // loop is done; the model's objects are freed after that.
    void* gf = nullptr;
    vis_ModelGetObject(model, 2070, &gf);
    for (const char* name : {"D.N:1:1", "S.E:1:1"})
    {
        vis_State* state = vis_StateBegin();
        vis_RProp* request = vis_RPropBegin();
        vis_StateSetObject(state, 2070, gf);
        // The third character of the name tells the two apart: "D.N:1:1" has 'N' there and asks
        // for 1, "S.E:1:1" has 'E' and asks for 4.
        vis_RPropDef(request, name[2] == 'N' ? 1 : 4, 0);
        vis_RPropSetDatasetName(request, name);
        vdm_LManLoadState(lm, state, request);
        vis_RPropEnd(request);
        vis_StateEnd(state);
    }
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vdm_LManEnd(lm);
    vdm_DataFunClose(df);
    vdm_NatLibEnd(nat);
    vdm_DataFunEnd(df);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Supplies the native file library that the reader base works through; the rest of the reading is
// inherited.
class NativeReader : public NGVdmReader
{
  public:
    NativeReader() : m_nat(vdm_NatLibBegin()) {}
    ~NativeReader() override
    {
        // Close must run here, before the library ends: the base destructor runs only after this
        // body, when m_nat is already gone.
        Close();
        vdm_NatLibEnd(m_nat);
    }
    // The new reader has a library of its own and shares nothing with this one; the caller
    // receives a plain pointer to it.
    XJFEMReader* CreateInstance() override { return new NativeReader(); }
    bool Init(const XJStringArray& names, XJProgress* progress) override
    {
        // Attach, open, then the base's Init, in that order. If the open fails, the base is not
        // started and the result is false. Only the first name is opened, so names must not be
        // empty.
        vdm_NatLibDataFun(m_nat, m_access.GetDataFun());
        return m_access.Open(VDM_NATIVE, names[0]) && NGVdmReader::Init(names, progress);
    }

  private:
    vdm_NatLib* m_nat;
};

// The reader: open, metadata, geometry, the vector and the tensor.
double Reader(const std::string& path, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    NativeReader reader;
    XJStringArray names;
    names.Add(path.c_str());
    *ok = reader.Init(names, nullptr);
    // From here each step runs only if those before it succeeded. Exactly two results are
    // expected, one for each dataset WriteModel defined.
    XJFRMetaData meta;
    *ok = *ok && reader.GetMetaData(&meta, nullptr) && meta.m_apResultInfo.GetNumItems() == 2;
    XJFRGeometry geometry;
    *ok = *ok && reader.GetGeometry(XJFRGeometryRequest(), &geometry, nullptr);
    // Indices 0 and 1 cover both results; a failure at 0 skips 1.
    for (int r = 0; r < 2 && *ok; r++)
    {
        XJFRResultRequest request;
        request.m_iStateID = 1000;
        request.m_iResultID = r;
        request.m_iSectionID = -1;
        XJFRResults results;
        *ok = reader.GetResults(request, &results, nullptr);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fastest times in seconds; zero means that nothing has been timed yet.
double g_floor = 0, g_reader = 0;
bool g_ok = true;

void BM_KitFloor(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double t = Floor(Path());
        g_floor = g_floor == 0 ? t : std::min(g_floor, t);
    }
}

void BM_Reader(benchmark::State& state)
{
    for (auto _ : state)
    {
        bool ok = false;
        const double t = Reader(Path(), &ok);
        // One failed pass keeps this false for the rest of the run, and main then returns 1.
        g_ok = g_ok && ok;
        g_reader = g_reader == 0 ? t : std::min(g_reader, t);
    }
}

BENCHMARK(BM_KitFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace bench_app_kit_access

int main(int argc, char** argv)
{
    using namespace bench_app_kit_access;
    // Written once, outside the timed functions, and removed after the last benchmark.
    WriteModel(Path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Path().c_str());
    std::printf("kit library manager (floor): %.3f s, kit reader base: %.3f s, ratio %.2f%s\n",
                g_floor, g_reader, g_floor > 0 ? g_reader / g_floor : 0.0,
                g_ok ? "" : " (reader FAILED)");
    return g_ok ? 0 : 1;
}
