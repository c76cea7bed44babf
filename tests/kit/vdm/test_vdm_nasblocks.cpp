// The record lists of the NASTRAN inputs: records kept in blocks that
// never move, a small first block and large ones after it, and lists
// reserved onto advised room.
#include "vdm_naslib_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace test_vdm_nasblocks
{
struct Rec
{
    int a, b, c;
    double d;
};
} // namespace test_vdm_nasblocks

using test_vdm_nasblocks::Rec;

// Past the first block and across two large ones, every record reads back
// what was put there, by index, by iteration and through addresses taken
// when it was made (nothing moves as the list grows).
TEST(NASBlocks, RecordsStayWhereTheyWereMadeAcrossBlocks)
{
    vdm_NASBlocks<Rec> list;
    const size_t n = 4096 + ((size_t)1 << 17) + ((size_t)1 << 17) / 3;
    std::vector<const Rec*> where;
    where.reserve(n);
    for (size_t i = 0; i < n; i++)
    {
        Rec& r = list.add();
        r.a = (int)i;
        r.b = -(int)i;
        r.c = (int)(i * 7 % 1000);
        r.d = 0.5 * (double)i;
        where.push_back(&r);
    }
    ASSERT_EQ(list.size(), n);
    EXPECT_EQ(list.back().a, (int)n - 1);
    size_t k = 0, bad = 0;
    for (const Rec& r : list)
    {
        bool same = &r == where[k] && &list[k] == where[k] && r.a == (int)k && r.b == -(int)k &&
                    r.c == (int)(k * 7 % 1000) && r.d == 0.5 * (double)k;
        bad += same ? 0 : 1;
        k++;
    }
    EXPECT_EQ(k, n);
    EXPECT_EQ(bad, 0u);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back({1, 2, 3, 4.0});
    EXPECT_EQ(list[0].c, 3);
}

// Reserving a large list keeps what it held, in order, and gives room for
// the count asked; a list asked for less than it has keeps its room.
TEST(NASBlocks, ReservedListsKeepTheirRecords)
{
    for (size_t held : {(size_t)0, (size_t)10, (size_t)300000})
        for (size_t want : {(size_t)5, (size_t)1000, (size_t)3000000})
        {
            SCOPED_TRACE(held);
            SCOPED_TRACE(want);
            std::vector<int> v;
            for (size_t i = 0; i < held; i++)
                v.push_back((int)(i * 3 + 1));
            const size_t before = v.capacity();
            vdm_NASReserve(v, want);
            EXPECT_GE(v.capacity(), std::max(want, before));
            ASSERT_EQ(v.size(), held);
            size_t bad = 0;
            for (size_t i = 0; i < held; i++)
                bad += v[i] == (int)(i * 3 + 1) ? 0 : 1;
            EXPECT_EQ(bad, 0u);
            vdm_NASResize(v, held + 4, -9);
            EXPECT_EQ(v.back(), -9);
            EXPECT_EQ(v.size(), held + 4);
        }
}
