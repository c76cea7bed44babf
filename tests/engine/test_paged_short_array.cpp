#include "XJOPagedShortArray.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_paged_short_array
{

TEST(PagedShortArray, UnwrittenElementsReadTheDefault)
{
    XJPagedShortArray array(8192, -3);
    EXPECT_EQ(array.At(1000000), -3);
    EXPECT_EQ(array.GetNumPages(), 123);
    for (int page = 0; page < 123; ++page)
        ASSERT_EQ(array.HasPage(page), page == 122) << page;
    // The rest of the page that came with it reads the default too.
    EXPECT_EQ(array.At(1000001), -3);
    EXPECT_EQ(array.At(122 * 8192), -3);
    array.At(1000001) = 17;
    EXPECT_EQ(array.At(1000001), 17);
    EXPECT_EQ(array.At(1000000), -3);
}

TEST(PagedShortArray, ShrinkResetsAndFrees)
{
    struct Step
    {
        int resize;
        bool result;
        int pages;
        std::vector<std::pair<int, int>> reads; // index, value
    } steps[] = {
        {10000, true, 2, {{9000, 5}, {9999, 7}, {10000, 9}, {12000, 9}, {16383, 9}}},
        {8192, true, 1, {{8191, 3}, {100, 9}}},
        {8192, true, 1, {}},
        {0, false, 0, {}},
    };
    XJPagedShortArray array(8192, 9);
    array.At(9000) = 5;
    array.At(9999) = 7;
    array.At(12000) = 6;
    array.At(16383) = 4;
    array.At(8191) = 3;
    for (const Step& s : steps)
    {
        EXPECT_EQ(array.Resize(s.resize), s.result) << s.resize;
        EXPECT_EQ(array.GetNumPages(), s.pages) << s.resize;
        EXPECT_EQ(array.GetNumItems(), int64_t(s.pages) * 8192);
        // Reading may grow the array again; check the pages first.
        for (const auto& r : s.reads)
            EXPECT_EQ(array.At(r.first), r.second) << s.resize << " at " << r.first;
        if (!s.reads.empty())
            array.Resize(s.resize);
    }
}

TEST(PagedShortArray, PageSizeAndBadIndexes)
{
    XJPagedShortArray array;
    EXPECT_EQ(array.GetPageSize(), 8192);
    EXPECT_FALSE(array.SetPageSize(0));
    EXPECT_FALSE(array.SetPageSize(-5));
    ASSERT_TRUE(array.SetPageSize(4));
    array.SetDefaultValue(2);
    array.At(5) = 11;
    EXPECT_EQ(array.GetNumPages(), 2);
    EXPECT_FALSE(array.SetPageSize(8));
    EXPECT_EQ(array.At(4), 2);

    // A negative index answers a spare element, never memory before the list.
    int16_t& spare = array.At(-1);
    EXPECT_EQ(spare, 2);
    spare = 99;
    EXPECT_EQ(array.At(-1), 2);
    EXPECT_EQ(array.GetNumPages(), 2);

    EXPECT_FALSE(array.Resize(-1));
    EXPECT_EQ(array.GetNumPages(), 2);
}

} // namespace test_paged_short_array
