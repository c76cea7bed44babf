#include "elemchk_uneven_hexes.h"
#include "vis_elemchk_impl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace test_elemchk_rule
{
using namespace elemchk_uneven_hexes;

// The rule Jacobians of the linear hexahedron give the same bits whichever
// instruction set sums them: the digests of the full and the reduced rule
// with the baseline build forced equal those of the build the processor
// picks.
TEST(KitElemChkRule, BaselineAndWideJacobiansGiveTheSameBits)
{
    for (int reduced : {0, 1})
    {
        SCOPED_TRACE(reduced);
        const std::vector<double> wide = checks(reduced);
        vis_elemchkimpl::keepBaselineJacobians(true);
        const std::vector<double> base = checks(reduced);
        vis_elemchkimpl::keepBaselineJacobians(false);
        ASSERT_EQ(wide.size(), base.size());
        EXPECT_EQ(std::memcmp(wide.data(), base.data(), wide.size() * sizeof(double)), 0);
    }
}

// Size, Jacobian minimum, ratio and characteristic size asked alone (the
// short loop over the rule's determinants) are bit for bit what they are
// when a check that needs the Jacobian rows is asked with them (the full
// loop), on uneven, inside-out and collapsed hexahedra of both forms.
TEST(KitElemChkRule, DeterminantChecksAloneMatchThemBesideFrameChecks)
{
    const int nx = 3, ny = 3, nz = 2;
    auto node = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    vis_Connect* c = vis_ConnectBegin();
    for (int k = 0; k <= nz; k++)
        for (int j = 0; j <= ny; j++)
            for (int i = 0; i <= nx; i++)
            {
                const int n = node(i, j, k);
                double x[3] = {1.1 * i + 0.3 * wobble(n, 0), 0.8 * j + 0.25 * wobble(n, 1),
                               1.7 * k + 0.3 * wobble(n, 2)};
                vis_ConnectSetCoordsdv(c, n, x);
            }
    int e = 0;
    for (int k = 0; k < nz; k++)
        for (int j = 0; j < ny; j++)
            for (int i = 0; i < nx; i++)
            {
                int h[8] = {node(i, j, k),         node(i + 1, j, k),
                            node(i + 1, j + 1, k), node(i, j + 1, k),
                            node(i, j, k + 1),     node(i + 1, j, k + 1),
                            node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                ++e;
                if (e == 4)
                    for (int q = 0; q < 4; q++)
                        std::swap(h[q], h[q + 4]); /* inside out */
                if (e == 7)
                    h[2] = h[1]; /* a collapsed edge */
                vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, e % 3 ? 2 : 0, 0, 0);
                vis_ConnectSetElemNode(c, e, h);
            }
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    const int alone[] = {SYS_ELEMCHK_SIZE, SYS_ELEMCHK_JACMIN, SYS_ELEMCHK_JACRATIO,
                         SYS_ELEMCHK_CHARSIZE};
    const int beside[] = {SYS_ELEMCHK_ASPECT, SYS_ELEMCHK_SKEW, SYS_ELEMCHK_AXISCHANGE,
                          SYS_ELEMCHK_CENTROIDX};
    for (int reduced : {0, 1})
        for (int extra : beside)
        {
            SCOPED_TRACE(reduced * 100 + extra);
            std::vector<double> got[2];
            for (int way = 0; way < 2; way++)
            {
                vis_ElemChk* chk = vis_ElemChkBegin();
                vis_ElemChkSetObject(chk, VIS_GRIDFUN, gf);
                vis_ElemChkSetType(chk, -1, 0);
                for (int t : alone)
                    vis_ElemChkSetType(chk, t, 1);
                if (way == 1)
                    vis_ElemChkSetType(chk, extra, 1);
                vis_ElemChkSetParami(chk, 1, reduced);
                double v[SYS_ELEMCHK_MAX];
                for (int id = 1; id <= e; id++)
                {
                    vis_ElemChkDatadv(chk, id, v);
                    for (int t : alone)
                        got[way].push_back(v[t]);
                }
                EXPECT_EQ(vis_ElemChkError(chk), 0);
                vis_ElemChkEnd(chk);
            }
            ASSERT_EQ(got[0].size(), got[1].size());
            EXPECT_EQ(std::memcmp(got[0].data(), got[1].data(), got[0].size() * sizeof(double)),
                      0);
            // the inside-out element keeps its negative minimum
            EXPECT_LT(got[0][3 * 4 + 1], 0.0);
            EXPECT_GT(got[0][1], 0.0);
        }
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}
} // namespace test_elemchk_rule
