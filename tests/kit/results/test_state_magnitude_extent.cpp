#include "vis_state.h"
#include "vis_stateops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace test_state_magnitude_extent
{
struct State
{
    vis_State* s = vis_StateBegin();
    ~State() { vis_StateEnd(s); }
};

float bitsOf(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The extent of a vector state's magnitude against the magnitudes reads
// give one entity at a time, taken in order (the first defined value
// starts a bound, NaN is skipped, nothing with data leaves the caller's
// array as it was): components whose squares leave the range of a float
// either way, magnitudes about the smallest a read keeps, zeros of both
// signs, infinities, NaN components, the no-data marker in the first
// component and its bits in the others, entities without data alone and in
// runs, every count around groups of four.
TEST(KitState, MagnitudeExtentIsThatOfTheMagnitudesReadOneByOne)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float marker = bitsOf(0xffffffffu);
    const float palette[] = {1.5f,  -2.25f, 7.f,     0.f,    -0.f,   3e38f,    -3e38f,
                             1e19f, 1e-20f, -1e-20f, 1e-37f, 6e-38f, 5.8e-38f, 1e-45f,
                             inf,   -inf,   nan,     marker, 2e-19f};
    const int kinds = (int)(sizeof palette / sizeof palette[0]);
    std::mt19937 rng(216);
    struct Trial
    {
        int nument;
        int first, count; // values from palette[first, first + count)
        int without;      // one entity in `without` has no data (0: all have)
        bool run;         // and a run of entities without data from the second on
    };
    std::vector<Trial> trials;
    for (int n = 1; n <= 13; n++)
        for (int without : {0, 3})
        {
            trials.push_back({n, 0, kinds, without, false});
            trials.push_back({n, 0, 3, without, n > 6});
        }
    for (int n : {4, 5, 9})
        trials.push_back({n, 16, 2, 0, false}); // NaN or no data throughout
    for (int rep = 0; rep < 12; rep++)
    {
        const int n = 2003 + rep;
        trials.push_back({n, 0, kinds, rep % 3 ? 40 : 0, rep % 2 == 1});
        trials.push_back({n, 8, 6, rep % 3 ? 5 : 0, rep % 2 == 0});  // tiny only
        trials.push_back({n, 3, 3, 0, false});                       // zeros and huge
        trials.push_back({n, 16, 3, rep % 2 ? 7 : 0, rep % 3 == 0}); // NaN and markers
    }
    int withoutData = 0, zeros = 0, infinite = 0, undefined = 0, untouched = 0, allUndefined = 0;
    for (const Trial& t : trials)
    {
        std::vector<float> values((size_t)t.nument * 3);
        for (float& v : values)
            v = palette[t.first + (int)(rng() % (unsigned)t.count)];
        std::vector<bool> has((size_t)t.nument, true);
        for (int e = 0; e < t.nument; e++)
            if ((t.without && rng() % (unsigned)t.without == 0) ||
                (t.run && e >= 1 && e < 1 + t.nument / 2))
            {
                has[(size_t)e] = false;
                values[(size_t)e * 3] = marker;
            }
        State st;
        vis_StateDef(st.s, t.nument, SYS_NODE, 0, SYS_VECTOR);
        vis_StateSetDataArray(st.s, 0, nullptr, values.data());
        // stores turn tiny values and -0 into 0: the values go straight
        // into the storage as well
        for (int e = 0; e < t.nument; e++)
            if (has[(size_t)e])
                std::memcpy(st.s->realf + (size_t)(e + 1) * 3, &values[(size_t)e * 3],
                            3 * sizeof(float));
        vis_StateSetDerive(st.s, 329);

        std::vector<int> ids((size_t)t.nument), flags((size_t)t.nument);
        for (int e = 0; e < t.nument; e++)
            ids[(size_t)e] = e + 1;
        vis_StateDataStat(st.s, t.nument, ids.data(), flags.data());
        float want[2] = {123.f, 123.f};
        bool any = false, seen = false;
        for (int e = 1; e <= t.nument; e++)
        {
            if (!flags[(size_t)e - 1])
            {
                withoutData++;
                continue;
            }
            any = true;
            float v = -5.f;
            vis_StateData(st.s, 1, &e, &v);
            zeros += v == 0.f;
            infinite += std::isinf(v);
            undefined += std::isnan(v);
            if (std::isnan(v))
                continue;
            if (!seen)
            {
                want[0] = want[1] = v;
                seen = true;
                continue;
            }
            want[0] = v <= want[0] ? v : want[0];
            want[1] = v >= want[1] ? v : want[1];
        }
        if (any && !seen)
        {
            want[0] = want[1] = nan;
            allUndefined++;
        }
        untouched += !any;
        float got[2] = {123.f, 123.f};
        vis_StateExtent(st.s, nullptr, got);
        for (int k = 0; k < 2; k++)
        {
            const bool same = std::isnan(want[k])
                                  ? std::isnan(got[k])
                                  : std::memcmp(&want[k], &got[k], sizeof(float)) == 0;
            EXPECT_TRUE(same) << "entities " << t.nument << " palette " << t.first << "+" << t.count
                              << " bound " << k << ": " << got[k] << " for " << want[k];
        }
    }
    // the trials meet every kind of value they are there for
    EXPECT_GT(withoutData, 1000);
    EXPECT_GT(zeros, 100);
    EXPECT_GT(infinite, 100);
    EXPECT_GT(undefined, 100);
    EXPECT_GT(untouched, 0);
    EXPECT_GT(allUndefined, 0);
}

} // namespace test_state_magnitude_extent
