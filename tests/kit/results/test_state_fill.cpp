#include "kit/results/kit_dirty_heap.h"
#include "vis_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace test_state_fill
{
using kittest::DirtyHeap;

// A new state filled by one array in order (all entities, or the first m)
// reads zeros and no data where nothing was stored: entities whose first
// value is the integer -1, in a chunk of their own or in one the copy
// already started, and every entity after the run.
TEST(KitStateFill, ANewArrayHoldsZerosWhereTheRunStoredNothing)
{
    DirtyHeap dirty;
    const int n = 5000;
    const int32_t minus1 = -1;
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
        for (int m : {0, 1, 1500, n})
        {
            SCOPED_TRACE(testing::Message() << "datatype " << datatype << " m " << m);
            const int nval = datatype == SYS_SCALAR ? 1 : 3;
            const int count = m ? m : n;
            std::vector<float> values((size_t)count * nval);
            for (size_t i = 0; i < values.size(); i++)
                values[i] = 0.5f * (float)i + 2.f;
            std::vector<int> marked;
            for (int k : {1, 7, 700, 1400, 4999})
                if (k <= count && !(k == 1 && count == 1))
                    marked.push_back(k);
            for (int k : marked)
                memcpy(&values[(size_t)(k - 1) * nval], &minus1, sizeof minus1);
            std::vector<int> ids((size_t)n);
            for (int i = 0; i < n; i++)
                ids[(size_t)i] = i + 1;
            vis_State* s = vis_StateBegin();
            vis_StateDef(s, n, SYS_NODE, 0, datatype);
            vis_StateSetDataArray(s, m, m ? ids.data() : nullptr, values.data());
            EXPECT_EQ(vis_StateError(s), 0);
            std::vector<int> flags((size_t)n);
            std::vector<double> back((size_t)n * nval);
            vis_StateDataStat(s, n, ids.data(), flags.data());
            vis_StateDatadv(s, n, ids.data(), back.data());
            int wrong = 0;
            for (int k = 1; k <= n; k++)
            {
                bool none = k > count;
                for (int q : marked)
                    none = none || q == k;
                if (flags[(size_t)k - 1] != (none ? 0 : 1))
                    wrong++;
                for (int j = 0; j < nval; j++)
                {
                    const size_t at = (size_t)(k - 1) * nval + j;
                    const double want = none ? 0.0 : (double)values[at];
                    if (back[at] != want)
                        wrong++;
                }
            }
            EXPECT_EQ(wrong, 0);
            vis_StateEnd(s);
        }
}

// A second array over a state that already holds values keeps the values of
// the entities it marks, as single stores do.
TEST(KitStateFill, ASecondArrayKeepsWhatItMarks)
{
    DirtyHeap dirty;
    const int n = 3000;
    const int32_t minus1 = -1;
    std::vector<float> first((size_t)n, 4.f), second((size_t)n, 9.f);
    memcpy(&second[1200], &minus1, sizeof minus1);
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, n, SYS_NODE, 0, SYS_SCALAR);
    vis_StateSetDataArray(s, 0, nullptr, first.data());
    vis_StateSetDataArray(s, 0, nullptr, second.data());
    int ids[3] = {1200, 1201, 1202};
    float got[3] = {0, 0, 0};
    vis_StateData(s, 3, ids, got);
    EXPECT_EQ(got[0], 9.f);
    EXPECT_EQ(got[1], 4.f);
    EXPECT_EQ(got[2], 9.f);
    vis_StateEnd(s);
}
} // namespace test_state_fill
