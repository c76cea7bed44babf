// Opening a generated XJF file of a million hexahedra (100 x 100 x 100, one
// scalar result) and building the display model of state 1 with its fringes:
// through the remote data interface from a data server on the loopback
// interface (a thread of this program that serves the file through the
// server-side encoders), against the same file opened locally, in the same
// run. Both sides must show the same node count and fringe range before the
// ratio is printed. The fastest of three runs of each counts.
// CORVEX_BENCH_SIDE sets another grid side. Run it on an X display
// (xvfb-run): the engine instance opens its X connection.
#include "../tests/engine_qt/rmx_test_servers.h"

#include "XJRMXInterface.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOXJFExport.h"

#include <QCoreApplication>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bench_remote_open
{
int Side()
{
    const char* s = std::getenv("CORVEX_BENCH_SIDE");
    const int v = s ? std::atoi(s) : 0;
    return v > 1 ? v : 100;
}

struct Shown
{
    long long nodes = 0;
    float min = 0.f;
    float max = 0.f;
    bool operator==(const Shown& o) const
    {
        return nodes == o.nodes && min == o.min && max == o.max;
    }
};

// State 1 of the database with its first scalar as fringes, as a frame set
// builds it; what the frames hold.
bool ShowStateOne(XJDataManager& data, XJDatabase& database, Shown& shown)
{
    const XJDatabaseMetaData* meta = database.GetMetaData();
    if (!meta || meta->m_apStateInfo.GetNumItems() < 1 || meta->m_apScalarInfo.GetNumItems() < 1)
        return false;
    XJFrameSet* frameSet = new XJFrameSet;
    XJRefCountClass::Retain(frameSet);
    frameSet->SetDataManager(&data);
    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    generator->SetDatabaseID(database.GetID());
    XJIntArray models;
    meta->GetFEMModelIDs(&models);
    generator->SetFEMModelIDs(models);
    generator->SetStateID(meta->m_apStateInfo[0]->GetID());
    generator->SetFringeResultID(XJResultID(meta->m_apScalarInfo[0]->GetID(), -1));
    bool ok = generator->GenerateDisplayModel(nullptr, -1, false, false) &&
              frameSet->GetNumFrames() > 0;
    shown = Shown();
    bool first = true;
    for (int i = 0; ok && i < frameSet->GetFrame(0)->GetNumParts(); ++i)
    {
        const XJPart* part = frameSet->GetFrame(0)->GetPart(i);
        if (!part)
            continue;
        if (const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes()))
            shown.nodes += nodes->GetNumNodes();
        const XJDataPartScalarResult* values =
            part->GetScalarResult() ? part->GetScalarResult()->GetDataPartResult() : nullptr;
        if (!values)
            continue;
        shown.min = first ? values->GetRange()->min : std::min(shown.min, values->GetRange()->min);
        shown.max = first ? values->GetRange()->max : std::max(shown.max, values->GetRange()->max);
        first = false;
    }
    ok = ok && !first;
    XJRefCountClass::Release(frameSet);
    return ok;
}

bool Local(XJDataManager& data, const std::string& path, Shown& shown)
{
    XJStringArray names;
    names.Add(XJString(path.c_str()));
    XJDatabase* database = data.OpenDatabase(0, names, nullptr);
    const bool ok = database && ShowStateOne(data, *database, shown);
    data.RemoveAllDatabases();
    return ok;
}

bool Remote(XJCorvexAPIInstance& instance, XJDataManager& data, unsigned short port,
            Shown& shown)
{
    auto* remote = new XJRMXInterface(&instance, nullptr);
    auto* database = new XJDatabase;
    database->SetInterface(remote);
    if (!remote->Connect(XJString("127.0.0.1"), port, nullptr) || !database->Open(nullptr) ||
        !data.AdoptDatabase(database))
    {
        delete database;
        return false;
    }
    const bool ok = ShowStateOne(data, *database, shown);
    data.RemoveAllDatabases();
    return ok;
}

double Milliseconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
} // namespace bench_remote_open

int main(int argc, char** argv)
{
    using namespace bench_remote_open;
    QCoreApplication app(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    XJCorvexAPIInstance instance(1);
    if (!display || !instance.Init(display) || !instance.GetDataManager())
    {
        std::fprintf(stderr, "no engine instance (run on an X display)\n");
        return 1;
    }
    char folder[] = "/tmp/bench_remote_openXXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string path = std::string(folder) + "/grid.xjf";
    const int side = Side();
    {
        XJFExport writer;
        writer.SetFileName(XJString(path.c_str()));
        if (!writer.Export3DGrid(side, side, side, 1, 0))
        {
            std::fprintf(stderr, "the grid could not be written\n");
            return 1;
        }
    }
    XJDataManager& data = *instance.GetDataManager();
    double best[2] = {1e30, 1e30};
    Shown shown[2];
    {
        rmx_test_servers::RmxDataServer server(path);
        for (int run = 0; run < 3; ++run)
        {
            auto start = std::chrono::steady_clock::now();
            if (!Local(data, path, shown[0]))
            {
                std::fprintf(stderr, "the grid could not be shown locally\n");
                return 1;
            }
            best[0] = std::min(best[0], Milliseconds(start));
            start = std::chrono::steady_clock::now();
            if (!Remote(instance, data, server.Port(), shown[1]))
            {
                std::fprintf(stderr, "the grid could not be shown from the data server\n");
                return 1;
            }
            best[1] = std::min(best[1], Milliseconds(start));
        }
    }
    std::remove(path.c_str());
    rmdir(folder);
    if (!(shown[0] == shown[1]))
    {
        std::fprintf(stderr,
                     "the two sides differ: %lld nodes, fringes %g..%g locally; %lld nodes, "
                     "%g..%g remotely\n",
                     shown[0].nodes, double(shown[0].min), double(shown[0].max), shown[1].nodes,
                     double(shown[1].min), double(shown[1].max));
        return 1;
    }
    std::printf("open and show state 1 of a grid of %d^3 hexahedra (%lld nodes shown, fringes "
                "%g..%g): remote over loopback %.1f ms, local %.1f ms (min of 3); ratio %.2f\n",
                side, shown[0].nodes, double(shown[0].min), double(shown[0].max), best[1],
                best[0], best[1] / best[0]);
    return 0;
}
