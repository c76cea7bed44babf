#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_state.h"
#include "vis_statefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_statefile_window
{
// a binary node state file made byte by byte: header, definition, then an
// id and nval doubles per node
std::string binaryFile(int n, int datatype, int nval, int records)
{
    std::string bin;
    auto put = [&bin](const void* p, size_t bytes) { bin.append((const char*)p, bytes); };
    const int head[11] = {1, 2090, 447, n, SYS_NODE, 0, datatype, SYS_NODE, 0, 0, 0};
    put(head, sizeof head);
    for (int k = 1; k <= records; k++)
    {
        put(&k, sizeof k);
        for (int j = 0; j < nval; j++)
        {
            /* every so often a value below what single precision keeps */
            const double x = k % 9973 == 0 && j == 1 ? 3e-38 * k : 0.001 * k - 17.5 * j + 1.0 / k;
            put(&x, sizeof x);
        }
    }
    return bin;
}

double valueOf(int k, int j)
{
    return k % 9973 == 0 && j == 1 ? 3e-38 * k : 0.001 * k - 17.5 * j + 1.0 / k;
}

void writeAll(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// Binary files of many more records than the reader holds at once (a few
// hundred KB of records): every value lands at its entity in both precisions,
// single precision taking the values it keeps and zero for those below,
// and every entity holds data.
TEST(KitStateFileWindow, LongBinaryFilesReadEveryRecordInPlace)
{
    corvex_test::TempFolder tmp("statefile_window");
    const int n = 200003;
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
        for (int ipre : {2, 4})
        {
            SCOPED_TRACE(datatype * 10 + ipre);
            const int nval = datatype == SYS_SCALAR ? 1 : 3;
            const std::string path = tmp.Path("long.bin");
            writeAll(path, binaryFile(n, datatype, nval, n));
            vis_State* s = vis_StateBegin();
            vis_StatePre(s, ipre);
            vis_StateRead(s, -2, path.c_str());
            ASSERT_EQ(vis_StateError(s), 0);
            int num = 0, parent = 0, child = 0, type = 0;
            vis_StateInq(s, &num, &parent, &child, &type);
            EXPECT_EQ(num, n);
            EXPECT_EQ(type, datatype);
            std::vector<int> ids(n), flags(n);
            for (int i = 0; i < n; i++)
                ids[(size_t)i] = i + 1;
            vis_StateDataStat(s, n, ids.data(), flags.data());
            EXPECT_EQ(std::vector<int>(n, 1), flags);
            std::vector<double> got((size_t)n * nval);
            vis_StateDatadv(s, n, ids.data(), got.data());
            int wrong = 0;
            for (int k = 1; k <= n && wrong < 5; k++)
                for (int j = 0; j < nval; j++)
                {
                    const double x = valueOf(k, j);
                    const double want =
                        ipre == 4 ? x : (std::fabs(x) <= 1e-37 ? 0.0 : (double)(float)x);
                    if (got[(size_t)(k - 1) * nval + j] != want)
                    {
                        ADD_FAILURE() << "node " << k << " value " << j << ": "
                                      << got[(size_t)(k - 1) * nval + j] << " want " << want;
                        wrong++;
                    }
                }
            vis_StateEnd(s);
        }
}

// A long binary file one record short of its count is refused as a format
// fault before the state is touched, however the record size divides it.
TEST(KitStateFileWindow, ShortLongFileIsRefusedWithoutAChange)
{
    corvex_test::TempFolder tmp("statefile_window");
    const int n = 100000;
    const std::string path = tmp.Path("short.bin");
    std::string bytes = binaryFile(n, SYS_VECTOR, 3, n - 1);
    /* a few bytes of the missing record: still too few */
    bytes.append(20, '\0');
    writeAll(path, bytes);
    kittest::ReportCapture cap;
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, 3, SYS_NODE, 0, SYS_SCALAR);
    const float v[3] = {1.f, 2.f, 3.f};
    vis_StateSetDataArray(s, 0, nullptr, v);
    vis_StateRead(s, -2, path.c_str());
    EXPECT_EQ(vis_StateError(s), SYS_ERROR_FORMAT);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vis_StateRead");
    EXPECT_EQ(cap.reports().back().text, "pathname= " + path);
    int num = 0, parent = 0, child = 0, type = 0;
    vis_StateInq(s, &num, &parent, &child, &type);
    EXPECT_EQ(num, 3);
    EXPECT_EQ(type, SYS_SCALAR);
    int two = 2;
    float got = 0.f;
    vis_StateData(s, 1, &two, &got);
    EXPECT_EQ(got, 2.f);
    vis_StateEnd(s);
}
} // namespace test_statefile_window
