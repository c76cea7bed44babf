// A multi-block PLOT3D grid reads the same whichever block comes first:
// Gmsh writes a volume's single-layer surface blocks before the volume.
#include "common/corvex_test_env.h"
#include "vdm_datafun.h"
#include "vdm_plot3dlib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace test_vdm_plot3dorder
{
struct Grid
{
    int err = -1, nodes = 0, elems = 0;
    std::vector<std::array<double, 3>> xyz; // sorted
};

Grid readGrid(const std::string& path)
{
    Grid g;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_PLOT3DLib* lib = vdm_PLOT3DLibBegin();
    vdm_PLOT3DLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_PLOT3D_GRID);
    g.err = vdm_DataFunError(df);
    if (g.err == 0)
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        if (c)
        {
            vis_ConnectInq(c, &g.nodes, &g.elems);
            for (int i = 1; i <= g.nodes; i++)
            {
                double x[1][3];
                vis_ConnectCoordsdv(c, 1, &i, x);
                g.xyz.push_back({x[0][0], x[0][1], x[0][2]});
            }
            std::sort(g.xyz.begin(), g.xyz.end());
        }
    }
    if (lib->frame.open)
        vdm_DataFunClose(df);
    vdm_PLOT3DLibEnd(lib);
    vdm_DataFunEnd(df);
    return g;
}

TEST(VdmPLOT3DBlockOrder, SingleLayerBlocksFirstReadAsVolumeFirst)
{
    // six surface blocks (3x3, 4x3, 3x4 twice each) and a 3x3x4 volume
    const int nodes = 2 * 9 + 2 * 12 + 2 * 12 + 36;
    const int elems = 2 * 4 + 2 * 6 + 2 * 6 + 12;
    const Grid surfacesFirst = readGrid(corvex_test::DataPath("plot3d-gmsh/box_gmsh.p3d"));
    const Grid volumeFirst = readGrid(corvex_test::DataPath("plot3d-gmsh/box_volume_first.p3d"));
    for (const Grid* g : {&surfacesFirst, &volumeFirst})
    {
        ASSERT_EQ(g->err, 0);
        EXPECT_EQ(g->nodes, nodes);
        EXPECT_EQ(g->elems, elems);
    }
    ASSERT_EQ(surfacesFirst.xyz.size(), volumeFirst.xyz.size());
    for (size_t i = 0; i < surfacesFirst.xyz.size(); i++)
        for (int d = 0; d < 3; d++)
            EXPECT_NEAR(surfacesFirst.xyz[i][d], volumeFirst.xyz[i][d], 1e-12) << i;
    // every point lies in the box the grid was made of
    for (const auto& x : surfacesFirst.xyz)
    {
        EXPECT_TRUE(x[0] >= -1e-12 && x[0] <= 2 + 1e-12);
        EXPECT_TRUE(x[1] >= -1e-12 && x[1] <= 1 + 1e-12);
        EXPECT_TRUE(x[2] >= -1e-12 && x[2] <= 1 + 1e-12);
    }
}
} // namespace test_vdm_plot3dorder
