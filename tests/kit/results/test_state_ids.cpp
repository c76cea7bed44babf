#include "kit/kit_test_util.h"
#include "vis_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_state_ids
{
// Values set by a list of ids: in order, out of order and repeated they
// land at their ids; a list holding an id outside 1..count is refused
// whole with the first such id named, and nothing is stored.
TEST(KitStateIds, IdListsStoreAtTheirIdsOrAreRefusedByTheFirstBadOne)
{
    struct Case
    {
        std::vector<int> ids;
        const char* refusal; // "" when the list is taken
    } cases[] = {
        {{1, 2, 3, 4, 5}, ""},
        {{1, 2, 3}, ""},
        {{3, 1, 2}, ""},
        {{2, 2, 5}, ""},
        {{1, 0, 3}, "ix[1]= 0"},
        {{1, 2, 9}, "ix[2]= 9"},
        {{-4, 7, 0}, "ix[0]= -4"},
        {{5, 4, 3, 2, 6}, "ix[4]= 6"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.refusal);
        kittest::ReportCapture cap;
        vis_State* s = vis_StateBegin();
        vis_StateDef(s, 5, SYS_NODE, 0, SYS_SCALAR);
        std::vector<float> v;
        for (size_t i = 0; i < k.ids.size(); i++)
            v.push_back(10.f * (float)(i + 1));
        vis_StateSetDataArray(s, (int)k.ids.size(), k.ids.data(), v.data());
        const int err = vis_StateError(s);
        std::vector<float> want(5, 0.f);
        std::vector<int> wantFlags(5, 0);
        if (*k.refusal)
        {
            EXPECT_EQ(err, SYS_ERROR_VALUE);
            ASSERT_FALSE(cap.reports().empty());
            EXPECT_EQ(cap.reports().back().name, "vis_StateSetDataArray");
            EXPECT_EQ(cap.reports().back().text, k.refusal);
        }
        else
        {
            EXPECT_EQ(err, 0);
            for (size_t i = 0; i < k.ids.size(); i++)
            {
                want[(size_t)k.ids[i] - 1] = v[i];
                wantFlags[(size_t)k.ids[i] - 1] = 1;
            }
        }
        const int all[5] = {1, 2, 3, 4, 5};
        std::vector<float> got(5, -1.f);
        std::vector<int> flags(5, -1);
        vis_StateDataStat(s, 5, all, flags.data());
        EXPECT_EQ(flags, wantFlags);
        if (!*k.refusal)
        {
            vis_StateData(s, 5, all, got.data());
            EXPECT_EQ(got, want);
        }
        vis_StateEnd(s);
    }
}
} // namespace test_state_ids
