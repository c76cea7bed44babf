// Orders outside the supported combinations give lists of no defined
// meaning, but every routine keeps within the counts it reports: each list
// here lives in a heap block of exactly that size.
#include "elem_test_util.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_bounds
{

namespace
{
// Asks for the counts before the lists, because the counts size the blocks. The values in the
// lists are not compared; a write outside a block shows up when the test runs under a heap
// checker.
TEST(KitElemBounds, AnyOrdersWriteWithinTheirCounts)
{
    int checked = 0;
    for (int shape = 0; shape <= 9; shape++)
        for (int maxi = 0; maxi <= 5; maxi++)
            for (int b = 0; b <= 5; b++)
                for (int c = 0; c <= 5; c++)
                    for (int flags : {0, 0x1, 0x6, 0xFFF})
                    {
                        // The shift binds tighter than the or, so the order sits in the low 16
                        // bits and the flags start at bit 16: b = 2 with flags 0x6 gives 0x60002.
                        const int maxj = b | flags << 16;
                        SCOPED_TRACE(elemtest::name({shape, maxi, maxj, c}));
                        int n = -1;
                        vis_ElemNodeNum(shape, maxi, maxj, c, &n);
                        // An ASSERT, not an EXPECT: n sizes the vectors below, and a negative
                        // value would turn into a huge unsigned length.
                        ASSERT_GE(n, 0);
                        std::vector<double> nat(3 * n + 1);
                        vis_ElemNatCoords(shape, maxi, maxj, c, (double(*)[3])nat.data());
                        std::vector<float> natf(3 * n + 1);
                        vis_ElemNatCoordsf(shape, maxi, maxj, c, (float(*)[3])natf.data());

                        int ncorner = 0, ne = 0, nf = 0;
                        vis_ShapeCornerNum(shape, maxi, &ncorner);
                        vis_ShapeEdgeNum(shape, maxi, &ne);
                        vis_ShapeFaceNum(shape, maxi, &nf);
                        std::vector<int> corners(ncorner + 1);
                        vis_ElemCornerNodes(shape, maxi, maxj, c, corners.data());

                        int complete = 0;
                        // Takes the plain order b without the flag bits, so the map is sized by
                        // the node count of the unflagged form.
                        vis_ElemNodeNum(shape, maxi, b, c, &complete);
                        std::vector<int> map(complete + 1);
                        vis_ElemMissingNodeMap(shape, maxi, maxj, c, &complete, map.data());

                        for (int e = 0; e < ne; e++)
                        {
                            int len = 0, got = -1, ends[2];
                            vis_ElemEdgeNodeNum(shape, maxi, maxj, c, e, &len);
                            // The spare int goes in front of the list, so the list ends where the
                            // block ends and a write to entry len already falls outside. It also
                            // keeps the block non-empty when len is 0.
                            std::unique_ptr<int[]> list(new int[len + 1]);
                            vis_ElemEdgeNodes(shape, maxi, maxj, c, e, &got, list.get() + 1);
                            EXPECT_LE(got, len);
                            vis_ElemEdgeCorners(shape, maxi, maxj, c, e, ends);
                        }
                        // Shape 9 is asked for face 0 alone, whatever face count came back.
                        for (int f = 0; f < (shape == 9 ? 1 : nf); f++)
                        {
                            int fs = 0, fa = 0, fb = 0, fn = 0, got = -1;
                            vis_ElemFaceTopology(shape, maxi, maxj, c, f, &fs, &fa, &fb);
                            // A face is an element of its own: the shape and orders just returned
                            // give the node count that sizes its list.
                            vis_ElemNodeNum(fs, fa, fb, 0, &fn);
                            std::unique_ptr<int[]> list(new int[fn + 1]);
                            vis_ElemFaceNodes(shape, maxi, maxj, c, f, &got, list.get() + 1);
                            EXPECT_LE(got, fn);
                            int fc[8];
                            vis_ElemFaceCorners(shape, maxi, maxj, c, f, &got, fc);
                        }
                        int rows = 0, lines3[40][3], lines4[40][4];
                        vis_ElemNodeLines3(shape, maxi, maxj, c, &rows, lines3);
                        EXPECT_LE(rows, 19);
                        vis_ElemNodeLines4(shape, maxi, maxj, c, &rows, lines4);
                        EXPECT_LE(rows, 28);
                        if (shape == 2 || shape == 3 || shape == 8)
                        {
                            std::unique_ptr<int[]> ix(new int[n + 1]);
                            vis_ElemFlipNodes(shape, maxi, maxj, ix.get() + 1);
                        }
                        checked++;
                    }
    // Ten shapes, six values each of maxi, b and c, and four flag sets make 8640 rounds, so a skip
    // added to the loops would show here.
    EXPECT_EQ(checked, 10 * 6 * 6 * 6 * 4);
}
} // namespace

} // namespace test_elem_bounds
