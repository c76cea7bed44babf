#include "vdm_connorder.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

namespace test_vdm_connorder
{
std::vector<int> apply(vdm_ConnOrder* co, int n, int shape, int variant)
{
    std::vector<int> in(256), out(n, -1);
    std::iota(in.begin(), in.end(), 0);
    vdm_ConnOrderApply(co, n, shape, variant, in.data(), out.data());
    return out;
}

TEST(VdmConnOrder, ListsOfTheExamples)
{
    vdm_ConnOrder* co = vdm_ConnOrderBegin();
    vdm_ConnOrderDef(co, 10);
    std::vector<int> hex20 = apply(co, 20, 7, 1);
    std::vector<int> want(20);
    std::iota(want.begin(), want.end(), 0);
    std::swap_ranges(want.begin() + 12, want.begin() + 16, want.begin() + 16);
    EXPECT_EQ(hex20, want);
    std::vector<int> hex8 = apply(co, 8, 7, 0);
    EXPECT_EQ(hex8, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    vdm_ConnOrderDef(co, 16);
    EXPECT_EQ(apply(co, 10, 4, 3), (std::vector<int>{0, 1, 2, 4, 8, 9, 11, 16, 17, 18}));
    // a mixture of two types' lists, as the first one is not cleared
    EXPECT_EQ(apply(co, 20, 7, 1), want);
    vdm_ConnOrderEnd(co);

    // a type without lists converts as a copy, and so does shape 0
    co = vdm_ConnOrderBegin();
    vdm_ConnOrderDef(co, 1);
    std::vector<int> id(27);
    std::iota(id.begin(), id.end(), 0);
    for (int shape = 0; shape < 8; shape++)
        EXPECT_EQ(apply(co, 27, shape, 5), id) << shape;
    vdm_ConnOrderDef(co, 50);
    EXPECT_EQ(apply(co, 4, 0, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(apply(co, 4, 3, 1), (std::vector<int>{0, 1, 3, 2}));
    // past the end of a list the identity continues: no read outside it
    EXPECT_EQ(apply(co, 10, 3, 1), (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 7, 8, 9}));
    int got[5];
    vdm_ConnOrderGet(co, 5, 6, 1, got);
    EXPECT_EQ(std::vector<int>(got, got + 5), (std::vector<int>{0, 2, 1, 3, 5}));
    EXPECT_EQ(vdm_ConnOrderError(co), 0);
    vdm_ConnOrderEnd(co);
}

/* Scattering what was gathered gives back every file node the list takes;
   for a permutation that is the whole file order. */
TEST(VdmConnOrder, ScatterUndoesApplyForEveryList)
{
    const int types[] = {8, 9, 13, 10, 18, 33, 34, 14, 15, 37, 39, 46, 16, 22,
                         19, 20, 26, 27, 58, 48, 49, 50};
    std::set<const int*> checked;
    for (int type : types)
    {
        vdm_ConnOrder* co = vdm_ConnOrderBegin();
        vdm_ConnOrderDef(co, type);
        for (int shape = 1; shape < VDM_CONNORDER_NUMSHAPE; shape++)
            for (int v = 0; v < VDM_CONNORDER_NUMVARIANT; v++)
            {
                if (!co->list[shape][v])
                    continue;
                int n = co->num[shape][v];
                SCOPED_TRACE(testing::Message() << type << " " << shape << " " << v);
                std::vector<int> file(64), kit(n), back(64, -1);
                for (int i = 0; i < 64; i++)
                    file[i] = 1000 + i;
                vdm_ConnOrderApply(co, n, shape, v, file.data(), kit.data());
                vdm_ConnOrderScatter(co, n, shape, v, kit.data(), back.data());
                std::vector<int> list(n);
                vdm_ConnOrderGet(co, n, shape, v, list.data());
                for (int i = 0; i < n; i++)
                    EXPECT_EQ(back[list[i]], file[list[i]]);
                std::vector<int> sorted = list;
                std::sort(sorted.begin(), sorted.end());
                bool perm = true;
                for (int i = 0; i < n; i++)
                    perm = perm && sorted[i] == i;
                if (perm)
                {
                    EXPECT_TRUE(std::equal(back.begin(), back.begin() + n, file.begin()));
                    // in place gives the same as through a second array
                    std::vector<int> inplace(file.begin(), file.begin() + n);
                    vdm_ConnOrderApplyInPlace(co, n, shape, v, inplace.data());
                    EXPECT_EQ(inplace, kit);
                    // blocks of doubles go there and back alike
                    std::vector<double> bin(2 * n), bout(2 * n), bback(2 * n);
                    for (int i = 0; i < 2 * n; i++)
                        bin[i] = i * 0.5;
                    vdm_ConnOrderApplyBlockd(co, n, shape, v, 2, bin.data(), bout.data());
                    vdm_ConnOrderScatterBlockd(co, n, shape, v, 2, bout.data(), bback.data());
                    EXPECT_EQ(bback, bin);
                    EXPECT_EQ(bout[2 * 1], bin[2 * list[1]]);
                }
                checked.insert(co->list[shape][v]);
            }
        vdm_ConnOrderEnd(co);
    }
    // every list of the tables but the one point list (shape 0 is a copy)
    EXPECT_EQ(checked.size(), 98u);
}

TEST(VdmConnOrder, PartialElementsSkipMissingMidsideNodes)
{
    vdm_ConnOrder* co = vdm_ConnOrderBegin();
    vdm_ConnOrderDef(co, 10);
    // a 20-node hexahedron lacking its first mid-side node (kit position 8)
    std::vector<float> in(19);
    for (int i = 0; i < 19; i++)
        in[i] = (float)i;
    std::vector<float> out(20, -1);
    vdm_ConnOrderApplyPartial(co, 0, 7, 1 << 16, 1, 1, in.data(), out.data());
    const float want[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 11, 12, 13, 14};
    for (int i = 0; i < 19; i++)
        EXPECT_EQ(out[i], want[i]) << i;
    EXPECT_EQ(out[19], -1.0f);
    vdm_ConnOrderEnd(co);
}

/* The 27-node bricks of ABAQUS and Marc keep their corners as the 8- and
   20-node bricks do (file nodes 0..7 in the kit's corner order); only the
   mid-edge, face and centre nodes move. A list that mixes up the corners
   turns every element inside out. */
TEST(VdmConnOrder, TwentySevenNodeBricksKeepTheirCorners)
{
    int corners[8];
    vis_ElemCornerNodes(SYS_SHAPE_HEXAHEDRON, 3, 3, 3, corners);
    const struct
    {
        int type, variant;
    } rows[] = {{8, 5}, {9, 5}, {13, 5}, {27, 2}, {58, 2}};
    for (const auto& r : rows)
    {
        vdm_ConnOrder* co = vdm_ConnOrderBegin();
        vdm_ConnOrderDef(co, r.type);
        std::vector<int> l = apply(co, 27, SYS_SHAPE_HEXAHEDRON, r.variant);
        std::vector<int> got(8);
        for (int k = 0; k < 8; k++)
            got[(size_t)k] = l[(size_t)corners[k]];
        EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "type " << r.type;
        std::vector<int> sorted = l;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> id(27);
        std::iota(id.begin(), id.end(), 0);
        EXPECT_EQ(sorted, id) << "type " << r.type;
        vdm_ConnOrderEnd(co);
    }
}
} // namespace test_vdm_connorder
