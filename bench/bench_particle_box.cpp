// A box of 20 x 20 x 20 particle traces made through its properties object
// (the ids, the settings copy pushed to each trace, the seeds from the view)
// against the same 8,000 seeds given to the frame set's trace manager
// directly, in the same run: the minimum of three of each, the engine traces
// of both checked alike, and the ratio printed. Needs an X display (the
// application's engine instance), e.g. under xvfb-run; settings go to a
// temporary folder.
#include "bench_app.h"

#include "NGObjectClass.h"
#include "NGPOParticleTrace.h"
#include "NGPropVal.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODerivedObjects.h"
#include "XJOParticleTrace.h"

// The block the particle-trace tests trace in.
#include "../tests/app/particle_block.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_particle_box
{
using namespace BenchApp;

const int kCount = 20;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The ids and start points of the manager's traces, in order.
std::vector<float> Signature(const XJParticleTraceManager& manager)
{
    std::vector<float> out;
    for (int i = 0; i < manager.GetNumParticleTraces(); ++i)
    {
        const XJParticleTrace* trace = manager.GetParticleTrace(i);
        const XJVector& p = trace->GetStartPosition();
        out.insert(out.end(), {float(trace->GetID()), p.x, p.y, p.z,
                               float(trace->GetTraceVectorID().resultID)});
    }
    return out;
}

bool SetCount(NGPOParticleTrace* box, int propertyID, int n)
{
    const int index = box->FindValueIndex(propertyID);
    NGPropVal* value = box->GetValue(index);
    return value && value->SetInt(n, nullptr) && box->ApplyValue(index, nullptr, nullptr);
}
} // namespace bench_particle_box

int main(int argc, char** argv)
{
    using namespace bench_particle_box;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string dir = SettingsFolder("bench_particle_box");
    if (dir.empty())
        return 1;
    NGApplication app(argc, argv);
    if (!StartEngine(app, "no engine instance (an X display is needed)"))
        return 1;
    const std::string path = dir + "/block.xjf";
    std::ofstream(path) << particle_block::BlockText(false);
    if (!ShowByCommands(path, "block") || Run("particletrace new Box, box") != 256)
    {
        std::fprintf(stderr, "the block could not be shown\n");
        return 1;
    }
    NGViewCase* viewCase = NGGetActiveViewCase();
    NGObjectClass* traces = viewCase->GetObjectClassManager()->FindByType(4096);
    auto* box = dynamic_cast<NGPOParticleTrace*>(traces->GetPropertiesObject(0));
    XJParticleTraceManager* manager = viewCase->GetParticleTraceManager();
    if (!box || !SetCount(box, 1710, kCount) || !SetCount(box, 1711, kCount) ||
        !SetCount(box, 1712, kCount) || box->GetNumTraces() != kCount * kCount * kCount)
    {
        std::fprintf(stderr, "the box of %d traces could not be made\n", kCount * kCount * kCount);
        return 1;
    }
    const XJVectorArray seeds =
        *static_cast<NGView*>(NGGetActiveView())->GetParticleTraceSeedPoints();
    XJParticleTrace settings;
    settings.Copy(*box->GetSettings(), true);
    const XJParticleTraceAttributes attributes = *box->GetDrawAttributes();

    double ours = 1e30, plain = 1e30;
    std::vector<float> oursOut, plainOut;
    for (int round = 0; round < 3; ++round)
    {
        // Through the properties object: every trace made again.
        box->DeleteTraces();
        auto start = std::chrono::steady_clock::now();
        if (!box->UpdateBoxTraces(true, false, false))
            return 1;
        ours = std::min(ours, Seconds(start));
        oursOut = Signature(*manager);

        // The same seeds straight into the manager.
        box->DeleteTraces();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < seeds.GetNumItems(); ++i)
        {
            const int index = manager->Add(-1); // the first free id
            if (index < 0)
                return 1;
            const int id = manager->GetParticleTraceID(index);
            settings.SetID(id);
            settings.SetStartPosition(seeds[i]);
            manager->ApplySettings(index, settings);
            manager->SetAttributes(index, attributes);
        }
        plain = std::min(plain, Seconds(start));
        plainOut = Signature(*manager);
        manager->RemoveAll();
    }
    if (oursOut != plainOut)
    {
        std::fprintf(stderr, "the two ways made different traces\n");
        return 1;
    }
    std::printf("box of %d traces: properties object %.3f ms, manager directly %.3f ms, "
                "ratio %.2f\n",
                seeds.GetNumItems(), ours * 1e3, plain * 1e3, ours / plain);
    Run("project close");
    app.Close();
    return 0;
}
