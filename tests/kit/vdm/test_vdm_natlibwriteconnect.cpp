#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_connectmesh.h"
#include "vis_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace test_vdm_natlibwriteconnect
{
// The one-call mesh save: a new native file the library manager loads back
// with the same nodes, elements and coordinates.
TEST(VdmNatLibWriteConnect, MeshAloneReadsBack)
{
    kittest::ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDemo(c, 1, 7, 3, 3, 3, 1.0);
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, 1, &nn);
    vis_ConnectNumber(c, 4, &ne);
    ASSERT_GT(ne, 0);
    const std::string path = ::testing::TempDir() + "natlib_writeconnect.vdm";
    std::remove(path.c_str());
    vdm_NatLibWriteConnect(c, path.c_str());
    EXPECT_TRUE(cap.reports().empty());

    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    vdm_NatLibDataFun(nat, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, 6003, df);
    vis_Model* m = vis_ModelBegin();
    vdm_LManLoadModel(lm, m);
    EXPECT_EQ(vdm_LManError(lm), 0);
    vis_Connect* back = nullptr;
    vis_ModelGetObject(m, 2080, (void**)&back);
    ASSERT_NE(back, nullptr);
    int bn = 0, be = 0;
    vis_ConnectNumber(back, 1, &bn);
    vis_ConnectNumber(back, 4, &be);
    EXPECT_EQ(bn, nn);
    EXPECT_EQ(be, ne);
    double x0[3], x1[3];
    vis_ConnectCoordsdv(c, 1, &nn, (double(*)[3])x0);
    vis_ConnectCoordsdv(back, 1, &nn, (double(*)[3])x1);
    for (int k = 0; k < 3; k++)
        EXPECT_DOUBLE_EQ(x1[k], x0[k]);
    int sh0, sh1, a, b, d;
    vis_ConnectTopology(c, ne, &sh0, &a, &b, &d);
    vis_ConnectTopology(back, ne, &sh1, &a, &b, &d);
    EXPECT_EQ(sh1, sh0);
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    vdm_LManEnd(lm);
    vdm_DataFunClose(df);
    vdm_NatLibEnd(nat);
    vdm_DataFunEnd(df);
    vis_ConnectEnd(c);
    std::remove(path.c_str());
}

// A path that cannot be made: the reader reports it, nothing is left behind.
TEST(VdmNatLibWriteConnect, UnwritablePathIsReported)
{
    kittest::ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDemo(c, 1, 2, 2, 2, 2, 1.0);
    vdm_NatLibWriteConnect(c, "/nonexistent-dir-h237/x.vdm");
    ASSERT_FALSE(cap.reports().empty());
    vis_ConnectEnd(c);
}
} // namespace test_vdm_natlibwriteconnect
