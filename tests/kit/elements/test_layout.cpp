/*
 * Checks integer layout results against tables worked out by hand: the shift that places a text at
 * one of nine anchors, and the corner points of the frame around a grid of cells.
 */
#include "vut_layout.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_layout
{

TEST(KitLayout, TextAnchorOffsetTable)
{
    int cell[2] = {8, 13};
    // three characters: L*w = 24, half 12; h = 13, half 6
    const int want[9][2] = {{-24, -6}, {0, -6}, {-12, 0}, {-12, -13}, {-12, -6},
                            {-24, 0},  {-24, -13}, {0, 0}, {0, -13}};
    for (int a = 0; a < 9; a++)
    {
        // The 99 markers show that the third component is really written as 0.
        int off[3] = {99, 99, 99};
        vut_textAnchorOffset("abc", cell, a, off);
        EXPECT_EQ(off[0], want[a][0]) << "anchor " << a;
        EXPECT_EQ(off[1], want[a][1]) << "anchor " << a;
        EXPECT_EQ(off[2], 0) << "anchor " << a;
    }
}

TEST(KitLayout, TextAnchorOffsetEmptyStringAndTruncation)
{
    int cell[2] = {8, 13};
    for (int a = 0; a < 9; a++)
    {
        int off[3] = {99, 99, 99};
        vut_textAnchorOffset("", cell, a, off);
        EXPECT_EQ(off[0], 0) << "anchor " << a;
    }
    int odd[2] = {5, 7};
    int off[3];
    // Halves round towards zero: 15/2 gives 7 and the offset -7, where rounding down would give
    // -8.
    vut_textAnchorOffset("abc", odd, 4, off); // 15/2 and 7/2 truncate
    EXPECT_EQ(off[0], -7);
    EXPECT_EQ(off[1], -3);
}

TEST(KitLayout, FrameRects)
{
    int left[12], right[12], frame[12];
    // H is 2 * 10 and W is 3 * 5. The border is 4 wide, so the right strip spans x from 15 to 19.
    vut_frameRects(2, 3, 5, 10, left, right, frame); // H = 20, W = 15
    EXPECT_EQ(std::vector<int>(left, left + 12), (std::vector<int>{4, -4, 0, 0, -4, 0, 0, 20, 0, 4, 20, 0}));
    EXPECT_EQ(std::vector<int>(right, right + 12),
              (std::vector<int>{15, -4, 0, 19, -4, 0, 19, 20, 0, 15, 20, 0}));
    EXPECT_EQ(std::vector<int>(frame, frame + 12), (std::vector<int>{0, -4, 0, 19, -4, 0, 19, 20, 0, 0, 20, 0}));
}

} // namespace test_layout
