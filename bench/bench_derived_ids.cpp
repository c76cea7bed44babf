// The free ID of the particle-trace manager and of a derived-object list
// (the iso-surface manager's) holding n objects with the IDs 0..n-1 in
// descending order, for growing n, against a plain loop that reads every
// object's ID once and takes the largest plus one, the same answer here.
// Each row prints the time per object of both and their ratio: a cost that
// grows with n alone keeps the ratio flat from row to row.
#include "XJODerivedObjects.h"
#include "XJOTrace.h"

#include "bench_common.h"

#include <algorithm>
#include <cstdio>

namespace BenchDerivedIds
{
template <class Manager, class IdAt, class Count>
void Row(const char* what, int n, Manager& m, IdAt idAt, Count count)
{
    int ours = -1, plain = -1;
    bool ok = true;
    const double tOurs = BenchCommon::MinSeconds(
        [&]
        {
            ours = m.GetFreeID(0);
            return ours;
        },
        &ok, 5);
    const double tPlain = BenchCommon::MinSeconds(
        [&]
        {
            int top = -1;
            for (int i = 0, c = count(); i < c; ++i)
                top = std::max(top, idAt(i));
            plain = top + 1;
            return plain;
        },
        &ok, 5);
    if (ours != plain || ours != n)
    {
        std::printf("%-22s %7d objects: free ID %d, plain loop %d: outputs differ, no ratio\n", what, n,
                    ours, plain);
        return;
    }
    std::printf("%-22s %7d objects: %8.2f ns / object, plain loop %6.2f ns / object, ratio %6.2f\n", what,
                n, 1e9 * tOurs / n, 1e9 * tPlain / n, tOurs / tPlain);
}
} // namespace BenchDerivedIds

int main()
{
    using namespace BenchDerivedIds;
    const int top = BenchCommon::EnvInt("CORVEX_BENCH_MAX_IDS", 64000, 1000);
    std::printf("free ID against a plain loop over the IDs (fastest of 5)\n");
    for (int n = 1000; n <= top; n *= 4)
    {
        XJParticleTraceManager traces;
        for (int i = n - 1; i >= 0; --i)
            if (traces.Add(i) < 0)
                return 1;
        Row(
            "particle traces", n, traces, [&](int i) { return traces.GetParticleTraceID(i); },
            [&] { return traces.GetNumParticleTraces(); });
    }
    for (int n = 1000; n <= top; n *= 4)
    {
        XJIsoSurfaceManager surfaces;
        XJDerivedObjectList& list = surfaces.GetList();
        for (int i = n - 1; i >= 0; --i)
            if (surfaces.Add(i) < 0)
                return 1;
        Row(
            "iso-surfaces", n, list, [&](int i) { return list.GetID(i); }, [&] { return list.GetCount(); });
    }
    return 0;
}
