// Writing a view's element model into an XJFx archive in memory: one
// million nodes in a strip of triangles, one frame, binary data files,
// compression level 6. The baseline is libzip alone writing the very entry
// bytes the export produced (names and contents taken from the exported
// archive) into a memory archive at the same level, so the ratio tells what
// the export adds to compressing its data. The part shows a scalar per node
// as fringes, so the results step writes one values block of a million
// floats.
//
// Run in a Release build without sanitizers; times are wall-clock.
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOXJFxExport.h"
#include "XJOZipArchive.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include "bench_ratio.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace BenchXjfxExport
{
// Both the node grid and the strip derive from this count: it gives kNodes - 2 triangles, and it
// is also the number of floats in the fringe result. It must be at least 3 for the strip to hold a
// triangle.
const int kNodes = 1000000;

// One view with one frame holding one part, wired up by hand and shared by every export. Members
// are destroyed in reverse order, so the view goes before the manager its frame set points to.
struct Scene
{
    XJDataManager manager{nullptr};
    XJView view{1};
    XJFrameSet* fs = new XJFrameSet;
    XJRef<XJDataFEMPart> fem{new XJDataFEMPart};

    Scene()
    {
        XJDatabase* database = new XJDatabase;
        database->SetID(1);
        manager.GetDatabases().Add(database);
        view.AddFrameSet(fs);
        fs->SetDataManager(&manager);
        // The id given to the database above; the two must stay equal for the generator to refer
        // to that database.
        fs->GetFrameGenerator()->SetDatabaseID(1);
        fs->SetNumPartAttributes(1);
        XJVectorArray* xyz = new XJVectorArray;
        xyz->SetSize(kNodes, -1, true);
        // Nodes zigzag between two rows: nodes 0 to 3 lie at (0,0), (0,1), (1,0) and (1,1). The
        // largest x is 499999, which a float still holds exactly.
        for (int i = 0; i < kNodes; ++i)
            (*xyz)[i] = XJVector(static_cast<float>(i / 2), static_cast<float>(i % 2), 0);
        fem->SetNodes(XJNodes::Create(xyz, nullptr, nullptr));
        XJDataFEMElements* elements = new XJDataFEMElements;
        // The first triangle takes three nodes and each later one adds a single node, so a million
        // nodes give 999998 triangles and 2999994 connectivity entries.
        const int n = kNodes - 2;
        elements->Allocate(n, 3 * n, false, false, false, 0, true);
        elements->SetCommonElementType(XJET_Triangle);
        // Triangle e joins nodes e, e + 1 and e + 2, with its entries starting at 3 * e: triangle
        // 2 starts at 6 and uses nodes 2, 3 and 4. The last one, 999997, ends on node 999999. The
        // winding alternates from one triangle to the next.
        for (int e = 0; e < n; ++e)
        {
            elements->GetStartIndices()[e] = 3 * e;
            for (int k = 0; k < 3; ++k)
                elements->GetConnectivity()[3 * e + k] = e + k;
        }
        fem->SetElements(elements);
        fs->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameID(1);
        fs->SetFrame(0, frame);
        frame->SetFrameSet(fs);
        frame->SetNumParts(1);
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetDataFEMPart(fem.Get());
        part->SetPartIdentity(XJIdQuad(1, 1, 1, 1));
        part->SetFrame(frame);
        frame->SetPart(0, part);
        // Fringes of scalar 0, one value per node.
        XJDataResultInfo* info = new XJDataResultInfo;
        // The legend, the part's result and the frame generator name this same id through
        // XJResultID(0, -1), so a change here has to be made in all of them.
        info->m_iID = 0;
        info->m_sName = "Temperature";
        info->m_resultType = 0;
        info->m_mappingType = XJ_RM_PER_NODE;
        database->GetMetaData()->m_apScalarInfo.Add(info);
        XJColorLegend* legend = new XJColorLegend;
        legend->SetLegendType(0);
        legend->SetResultID(XJResultID(0, -1));
        legend->SetRange(XJFloatRange(0, float(kNodes)), false);
        fs->GetColorLegendHandler()->AddLegend(legend);
        XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
        values->SetMapping(XJ_RM_PER_NODE);
        std::vector<float> v(kNodes);
        // The values repeat every 1000 nodes, so node 1000 has 0 again. Such a pattern deflates
        // well; other data would change the compression time in both benchmarks and so the ratio.
        for (int i = 0; i < kNodes; ++i)
            v[size_t(i)] = float(i % 1000);
        values->AddValues(v.data(), kNodes);
        XJPartScalarResult* fringes = new XJPartScalarResult;
        fringes->SetResultID(XJResultID(0, -1));
        fringes->SetDataPartResult(values.Get());
        part->SetScalarResult(fringes);
        fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
    }
};

// Built on the first call and kept until the program ends.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Each call fills a new memory file, so no export adds to an earlier one. The result is null when
// creating, adding the case or closing fails; a failed step stops the ones after it.
XJRef<XJZipMemFile> Export()
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    exporter.GetSettings().PolygonModel = false;
    exporter.GetSettings().VisiblePartsOnly = false;
    if (!exporter.Create(mem.Get()) || exporter.AddCase(&TheScene().view, nullptr, 0, false) < 1 ||
        !exporter.Close())
        return XJRef<XJZipMemFile>();
    return mem;
}

// The exported archive's entries, names and bytes.
const std::vector<std::pair<std::string, std::vector<char>>>& Entries()
{
    // Runs one export on the first call and keeps the copies for the whole run. A failed export or
    // opening leaves the list empty, and that empty list is kept too.
    static std::vector<std::pair<std::string, std::vector<char>>> entries = [] {
        std::vector<std::pair<std::string, std::vector<char>>> all;
        XJRef<XJZipMemFile> mem = Export();
        XJZipArchive archive;
        if (!mem || !archive.Open(mem.Get(), 1))
            return all;
        for (int i = 0; i < archive.GetNumEntries(); ++i)
        {
            XJString name;
            XJUbyteArray bytes;
            if (!archive.GetEntryName(i, name) || !archive.ReadData(name, &bytes))
                continue;
            const char* data = reinterpret_cast<const char*>(bytes.GetData());
            all.emplace_back(~name, std::vector<char>(data, data + bytes.GetNumItems()));
        }
        return all;
    }();
    return entries;
}

void BM_Export(benchmark::State& state)
{
    // Builds the scene before the loop, so that the first iteration does not time it.
    TheScene();
    for (auto _ : state)
    {
        XJRef<XJZipMemFile> mem = Export();
        if (!mem)
        {
            state.SkipWithError("export failed");
            break;
        }
        benchmark::DoNotOptimize(mem->GetData());
    }
}

void BM_LibzipWrite(benchmark::State& state)
{
    // Fetched before the loop, which keeps the export behind it out of the measured time.
    const auto& entries = Entries();
    if (entries.empty())
    {
        state.SkipWithError("no entries");
        return;
    }
    for (auto _ : state)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
        // The archive takes over the source when it opens, and zip_close gives up that reference.
        // The extra one taken here keeps the target valid until zip_source_free below.
        zip_source_keep(target);
        zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
        for (const auto& entry : entries)
        {
            // The final 0 leaves the buffer with the caller. libzip reads it only when the archive
            // closes, so the entries must stay alive and unchanged until then.
            zip_source_t* source =
                zip_source_buffer(archive, entry.second.data(), entry.second.size(), 0);
            const zip_int64_t index = zip_file_add(archive, entry.first.c_str(), source, 0);
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
        }
        // The deflating and writing happen here, not in the calls that add entries, so this call
        // must stay inside the timed loop.
        zip_close(archive);
        zip_source_free(target);
        zip_error_fini(&error);
    }
}

// UseRealTime adds "/real_time" to the benchmark's name, and main looks the results up under that
// full name.
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibzipWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace BenchXjfxExport

int main(int argc, char** argv)
{
    XJSetErrorLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::optional<double> ratio =
        reporter.Ratio("BM_Export/real_time", "BM_LibzipWrite/real_time");
    if (ratio)
        std::printf("element model export / libzip writing the same entries: %.2f\n", *ratio);
    return 0;
}
