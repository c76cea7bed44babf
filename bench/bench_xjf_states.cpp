// Looking up every state of an opened XJF file of n states (a geometry
// block listing one step per state), as a history curve does state by
// state, for growing n: the interface's step index of each state against a
// plain loop over its state records, which gives the same sum of indices,
// and the step in force of a scalar block listing every state against its
// step numbers read once. Each row prints the time per state of both and their ratio: a lookup
// whose cost does not grow with n keeps the ratio flat from row to row.
#include "XJOStringArray.h"
#include "XJOXJFInterface.h"
#include "XJOXJFParser.h"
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
        // A scalar listing one results block for every step, as a result
        // written at every state is.
        text += "\n*CORVEXSCALAR 2\n%RESULT_ID #1\n";
        for (int s = 1; s <= n; ++s)
            text += "%STEP " + std::to_string(s) + "\n10\n";
        text += "\n*RESULTS 10\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n1 0 0\n2 0 0\n3 0 0\n\n";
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
        // The scalar block's step in force at every state, as the result
        // of each state is looked up, against its step numbers read once.
        auto* scalar = dynamic_cast<XJFStepBlockBase*>(xjf.GetParser()->FindBlock(XJF_BLOCK_CORVEXSCALAR, 2));
        long long block = -1, blockPlain = -2;
        double tBlock = 0.0, tBlockPlain = 0.0;
        if (scalar && scalar->ReadBlock() && scalar->GetNumSteps() == n)
        {
            tBlock = BenchCommon::MinSeconds(
                [&]
                {
                    long long sum = 0;
                    for (int s = 0; s < n; ++s)
                        sum += scalar->GetStepIndexForState(s);
                    block = sum;
                    return sum;
                });
            tBlockPlain = BenchCommon::MinSeconds(
                [&]
                {
                    long long sum = 0;
                    for (int i = 0; i < scalar->GetNumSteps(); ++i)
                        sum += scalar->GetStep(i)->m_iStepNumber - 1;
                    blockPlain = sum;
                    return sum;
                });
        }
        std::remove(path.c_str());
        if (ours != plain || block != blockPlain)
        {
            std::printf("%7d states: sums %lld and %lld, %lld and %lld differ, no ratio\n", n, ours, plain,
                        block, blockPlain);
            continue;
        }
        std::printf("%7d states: state info %8.2f ns / state, plain loop %6.2f, ratio %7.2f; "
                    "result steps %8.2f ns / state, plain loop %6.2f, ratio %7.2f\n",
                    n, 1e9 * tOurs / n, 1e9 * tPlain / n, tOurs / tPlain, 1e9 * tBlock / n,
                    1e9 * tBlockPlain / n, tBlock / tBlockPlain);
    }
    return 0;
}
