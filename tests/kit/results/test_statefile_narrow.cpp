#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_state.h"
#include "vis_statefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace test_statefile_narrow
{
// doubles at the edges of what single precision keeps: the cut to zero at
// 1e-37 and just either side of it, signed zeros, subnormals, overflow,
// infinities, quiet and signalling NaNs and values that round
std::vector<double> edgeValues()
{
    const double cut = 1e-37;
    double snan;
    const uint64_t snanBits = 0x7ff0000000000001ull;
    std::memcpy(&snan, &snanBits, sizeof snan);
    return {cut,
            -cut,
            std::nextafter(cut, 1.0),
            -std::nextafter(cut, 1.0),
            std::nextafter(cut, 0.0),
            0.0,
            -0.0,
            1e-38,
            -3e-38,
            std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::min(),
            1.17549435e-38,
            1e-36,
            -2.5e-37,
            3.4028234663852886e38,
            3.5e38,
            -1e39,
            1e300,
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),
            snan,
            0.1,
            1.0 + std::ldexp(1.0, -24),
            1.0 + 3 * std::ldexp(1.0, -24),
            -123456.789,
            7.0};
}

uint64_t bitsOf(double f)
{
    uint64_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A binary state file of plain records stores each value as the single
// store of the same record does, bit for bit, across the edges of single
// precision; and every entity read is marked as holding data.
TEST(KitStateFileNarrow, RecordsReadFromAFileStoreWhatTheSingleStoreStores)
{
    corvex_test::TempFolder tmp("statefile_narrow");
    const std::vector<double> edge = edgeValues();
    for (int datatype : {SYS_SCALAR, SYS_VECTOR, SYS_TENSOR})
    {
        SCOPED_TRACE(datatype);
        const int nval = datatype == SYS_SCALAR ? 1 : datatype == SYS_VECTOR ? 3 : 6;
        // enough entities that every edge value sits at every place of a record
        const int n = (int)edge.size() * nval + 5;
        std::vector<double> vals((size_t)n * nval);
        for (size_t i = 0; i < vals.size(); i++)
            vals[i] = edge[i % edge.size()];

        vis_State* want = vis_StateBegin();
        vis_StateDef(want, n, SYS_NODE, 0, datatype);
        for (int k = 1; k <= n; k++)
            vis_StateSetDatadv(want, k, &vals[(size_t)(k - 1) * nval]);
        ASSERT_EQ(vis_StateError(want), 0);
        // the file made byte by byte: the kit's own writer would store the
        // values it already narrowed
        std::string bin;
        auto put = [&bin](const void* p, size_t bytes) { bin.append((const char*)p, bytes); };
        const int head[11] = {1, 2090, 447, n, SYS_NODE, 0, datatype, SYS_NODE, 0, 0, 0};
        put(head, sizeof head);
        for (int k = 1; k <= n; k++)
        {
            put(&k, sizeof k);
            put(&vals[(size_t)(k - 1) * nval], sizeof(double) * (size_t)nval);
        }
        const std::string path = tmp.Path("edge.bin");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bin.data(), 1, bin.size(), f), bin.size());
        std::fclose(f);

        vis_State* got = vis_StateBegin();
        vis_StateRead(got, -2, path.c_str());
        ASSERT_EQ(vis_StateError(got), 0);
        int num = 0, parent = 0, child = 0, type = 0;
        vis_StateInq(got, &num, &parent, &child, &type);
        ASSERT_EQ(num, n);
        ASSERT_EQ(type, datatype);

        std::vector<int> ids(n), flags(n, 0);
        for (int i = 0; i < n; i++)
            ids[(size_t)i] = i + 1;
        vis_StateDataStat(got, n, ids.data(), flags.data());
        EXPECT_EQ(std::vector<int>(n, 1), flags);
        // read back in double precision: the single precision getter narrows
        // again on the way out, which would hide a value kept by mistake
        std::vector<double> a((size_t)n * nval), b((size_t)n * nval);
        vis_StateDatadv(want, n, ids.data(), a.data());
        vis_StateDatadv(got, n, ids.data(), b.data());
        int wrong = 0;
        for (size_t i = 0; i < a.size(); i++)
            if (bitsOf(a[i]) != bitsOf(b[i]) && wrong++ < 5)
                ADD_FAILURE() << "value " << i << " (" << vals[i] << "): single store "
                              << std::hex << bitsOf(a[i]) << ", file " << bitsOf(b[i]);
        EXPECT_EQ(wrong, 0);
        // the cut itself: zero, positive, for every value at or below it
        for (size_t i = 0; i < vals.size(); i++)
            if (std::fabs(vals[i]) <= 1e-37)
            {
                EXPECT_EQ(bitsOf(b[i]), 0u) << i;
            }
        vis_StateEnd(want);
        vis_StateEnd(got);
    }
}
} // namespace test_statefile_narrow
