// The record lists of the NASTRAN inputs: records kept in blocks that
// never move, a small first block and large ones after it, and lists
// reserved onto advised room; the id set that tells a repeated id.
#include "vdm_naslib_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace test_vdm_nasblocks
{
struct Rec
{
    int a, b, c;
    double d;
};
// records of ten words, as the element records, whose large blocks are
// twice as long to fill their huge pages whole, and of twelve, whose
// blocks are not
struct Wide
{
    int a, b, c;
    double d;
    int pad[4];
};
struct Wider
{
    int a, b, c;
    double d;
    int pad[6];
};

// n records past the first block and across two large ones (of any of the
// lengths a block takes), every one read back by index, by iteration and
// through the address taken when it was made
template <class T> void recordsStay()
{
    vdm_NASBlocks<T> list;
    const size_t n = 4096 + ((size_t)1 << 18) + ((size_t)1 << 18) / 3;
    std::vector<const T*> where;
    where.reserve(n);
    for (size_t i = 0; i < n; i++)
    {
        T& r = list.add();
        r.a = (int)i;
        r.b = -(int)i;
        r.c = (int)(i * 7 % 1000);
        r.d = 0.5 * (double)i;
        where.push_back(&r);
    }
    ASSERT_EQ(list.size(), n);
    EXPECT_EQ(list.back().a, (int)n - 1);
    size_t k = 0, bad = 0;
    for (const T& r : list)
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
    T one{};
    one.c = 3;
    list.push_back(one);
    EXPECT_EQ(list[0].c, 3);
}
} // namespace test_vdm_nasblocks

// Past the first block and across two large ones, every record reads back
// what was put there, by index, by iteration and through addresses taken
// when it was made (nothing moves as the list grows), for records of six,
// ten and twelve words.
TEST(NASBlocks, RecordsStayWhereTheyWereMadeAcrossBlocks)
{
    static_assert(sizeof(test_vdm_nasblocks::Wide) == 40, "a record of ten words");
    static_assert(sizeof(test_vdm_nasblocks::Wider) == 48, "a record of twelve words");
    {
        SCOPED_TRACE("three words and a double");
        test_vdm_nasblocks::recordsStay<test_vdm_nasblocks::Rec>();
    }
    {
        SCOPED_TRACE("ten words");
        test_vdm_nasblocks::recordsStay<test_vdm_nasblocks::Wide>();
    }
    {
        SCOPED_TRACE("twelve words");
        test_vdm_nasblocks::recordsStay<test_vdm_nasblocks::Wider>();
    }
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

// The id set answers as a set of the ids given does, whatever the ids look
// like: dense runs, ids far past those held (hashed until the bit array
// grows over them), negative ids, repeats, and reserved room.
TEST(NASOP2IdSet, TellsARepeatedIdWhateverTheIds)
{
    struct Case
    {
        const char* name;
        size_t reserved;
        std::vector<int> ids;
    };
    std::vector<int> dense, down, far, mixed;
    for (int id = 0; id < 5000; id++)
        dense.push_back(id);
    for (int id = 5000; id > 0; id--)
        down.push_back(id);
    for (int k = 0; k < 200; k++)
        far.push_back(1000000000 - 7919 * k);
    // an id hashed first, the dense run growing over it, then it again
    mixed = {100000, -3, -3, 2147483647, 0};
    for (int id = 1; id < 60000; id++)
        mixed.push_back(id);
    mixed.insert(mixed.end(), {100000, -3, 2147483647, 59999, 60000, 100000});
    const Case cases[] = {
        {"dense", 0, dense},
        {"dense, reserved", 5000, dense},
        {"descending", 0, down},
        {"far apart", 0, far},
        {"hashed, then covered", 0, mixed},
        {"hashed, then covered, reserved", 10, mixed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vdm_NASOP2IdSet set;
        set.reserve(c.reserved);
        std::set<int> want;
        size_t wrong = 0;
        for (int round = 0; round < 2; round++)
            for (int id : c.ids)
                wrong += set.insert(id) == want.insert(id).second ? 0 : 1;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(set.size(), want.size());
    }
}
