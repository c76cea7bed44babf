// Looking up every state of an opened XJF file of n states (a geometry
// block listing one step per state), as a history curve does state by
// state, for growing n: the interface's step index of each state against a
// plain loop over its state records, which gives the same sum of indices.
// Each row prints the time per state of both and their ratio: a lookup
// whose cost does not grow with n keeps the ratio flat from row to row.
#include "XJOStringArray.h"
#include "XJOXJFInterface.h"
#include "XJOXJFStepBlocks.h"

#include "bench_common.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/bench_xjf_states_" +
                             std::to_string(long(getpid())) + ".xjf";
    const int top = BenchCommon::EnvInt("CORVEX_BENCH_MAX_STATES", 32000, 1000);
    std::printf("step index of every state against a plain loop over the records (fastest of 3)\n");
    for (int n = 1000; n <= top; n *= 2)
    {
        std::string text = "*XJF-1.00\n\n*NODES 1\n%NO_ID\n0 0 0\n1 0 0\n0 1 0\n\n"
                           "*INDEXEDFACESET 1\n%NODES #1\n%PART_ID 1\n%MAP_NODE_INDICES\n1 2 -3\n\n"
                           "*CORVEXGEOMETRY 1\n";
        for (int s = 1; s <= n; ++s)
            text += "%STEP " + std::to_string(s) + "\n%INDEXEDFACESET\n1\n";
        text += "\n";
        if (!BenchCommon::PlainWrite(path, text))
            return 1;
        XJDataXJFInterface xjf(nullptr);
        XJStringArray names;
        names.Add(XJString(path.c_str()));
        if (!xjf.Open(names, nullptr) || xjf.GetNumStateInfos() != n)
        {
            std::printf("%7d states: the file did not open\n", n);
            std::remove(path.c_str());
            return 1;
        }
        long long ours = 0, plain = 0;
        const double tOurs = BenchCommon::MinSeconds(
            [&]
            {
                long long sum = 0;
                for (int s = 1; s <= n; ++s)
                    sum += xjf.GetStepIndexOfState(s);
                ours = sum;
                return sum;
            });
        const double tPlain = BenchCommon::MinSeconds(
            [&]
            {
                long long sum = 0;
                for (int i = 0; i < xjf.GetNumStateInfos(); ++i)
                    sum += xjf.GetStateInfoItem(i).m_iStep - 1;
                plain = sum;
                return sum;
            });
        std::remove(path.c_str());
        if (ours != plain)
        {
            std::printf("%7d states: sums %lld and %lld differ, no ratio\n", n, ours, plain);
            continue;
        }
        std::printf("%7d states: %8.2f ns / state, plain loop %6.2f ns / state, ratio %7.2f\n", n,
                    1e9 * tOurs / n, 1e9 * tPlain / n, tOurs / tPlain);
    }
    return 0;
}
