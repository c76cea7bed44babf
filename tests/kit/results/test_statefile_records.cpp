#include "corvex_test_env.h"
#include "vis_state.h"
#include "vis_statefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_statefile_records
{
std::string bytesOf(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// what the records of a binary node state file hold: the id, then the
// values a read of the entity gives, nval of them (zeros after a derived
// quantity's own)
std::string recordsOf(vis_State* s, int n, int nval)
{
    std::string out;
    double v[16];
    for (int k = 1; k <= n; k++)
    {
        for (double& x : v)
            x = 0.0;
        vis_StateDatadv(s, 1, &k, v);
        out.append((const char*)&k, sizeof k);
        out.append((const char*)v, sizeof(double) * (size_t)nval);
    }
    return out;
}

// Binary node state files: single and double precision, the usual widths
// and an unusual one, an entity without values, tiny and negative-zero
// values, and a derived quantity; every record byte for byte as each
// entity reads (over more records than one write block holds), and read
// back to the same values with every entity holding data.
TEST(KitStateFileRecords, BinaryNodeFilesHoldEachEntityAsItReads)
{
    corvex_test::TempFolder tmp("statefile_records");
    /* a write block holds 1 MB of whole records: 87,381 of a scalar, 37,449
       of a vector, 20,164 of a tensor, 13,797 of nine values */
    struct Row
    {
        int datatype, nval, ipre, derive, n;
    } rows[] = {{SYS_SCALAR, 1, 2, -1, 90001},       {SYS_VECTOR, 3, 2, -1, 40001},
                {SYS_VECTOR, 3, 4, -1, 3001},        {SYS_VECTOR, 3, 2, 329, 3001},
                {SYS_TENSOR, 6, 2, -1, 21001},       {SYS_GENERALTENSOR, 9, 2, -1, 14001},
                {SYS_GENERALTENSOR, 9, 4, -1, 3001}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.datatype << " " << r.ipre << " " << r.derive);
        const int nval = r.nval, n = r.n;
        vis_State* s = vis_StateBegin();
        vis_StatePre(s, r.ipre);
        vis_StateDef(s, n, SYS_NODE, 0, r.datatype);
        for (int k = 1; k <= n; k++)
        {
            if (k == 1500)
                continue; // no values
            double v[9];
            for (int j = 0; j < 9; j++)
                v[j] = j % 3 == 0   ? 0.1 * k - 7.0 + j
                       : j % 3 == 1 ? (k % 7 == 0 ? -0.0 : 1e-38 * k)
                                    : std::sqrt((double)k) * (j + 1);
            vis_StateSetDatadv(s, k, v);
        }
        if (r.derive > 0)
            vis_StateSetDerive(s, r.derive);
        const std::string path = tmp.Path("s.bin");
        vis_StateWrite(s, nullptr, -2, path.c_str());
        ASSERT_EQ(vis_StateError(s), 0);
        const std::string file = bytesOf(path);
        const size_t head = 11 * sizeof(int);
        ASSERT_GT(file.size(), head);
        EXPECT_TRUE(file.substr(head) == recordsOf(s, n, nval));

        vis_State* back = vis_StateBegin();
        vis_StatePre(back, r.ipre);
        vis_StateRead(back, -2, path.c_str());
        ASSERT_EQ(vis_StateError(back), 0);
        std::vector<int> ids(n), flags(n);
        for (int i = 0; i < n; i++)
            ids[(size_t)i] = i + 1;
        vis_StateDataStat(back, n, ids.data(), flags.data());
        EXPECT_EQ(std::vector<int>(n, 1), flags);
        if (r.derive < 0)
        {
            std::vector<double> a((size_t)n * nval), b(a.size());
            vis_StateDatadv(s, n, ids.data(), a.data());
            vis_StateDatadv(back, n, ids.data(), b.data());
            EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(double)));
        }
        vis_StateEnd(back);
        vis_StateEnd(s);
    }
}
} // namespace test_statefile_records
