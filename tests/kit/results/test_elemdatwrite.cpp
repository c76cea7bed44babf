#include "kit/kit_test_util.h"
#include "kit/kit_writer_recorder.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_rprop.h"
#include "vis_sdrclwt.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>

namespace test_elemdatwrite
{
using kittest::ReportCapture;

struct ElemDat
{
    vis_ElemDat* p = vis_ElemDatBegin();
    ~ElemDat() { vis_ElemDatEnd(p); }
};

// Three triangles in a strip over five nodes.
struct Strip
{
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    Strip()
    {
        vis_ConnectDef(c, 5, 3);
        for (int i = 0; i < 5; i++)
        {
            const double x[3] = {(double)(i / 2), (double)(i % 2), 0};
            vis_ConnectSetCoordsdv(c, i + 1, x);
        }
        for (int e = 1; e <= 3; e++)
        {
            const int ix[3] = {e, e + 1, e + 2};
            vis_ConnectSetTopology(c, e, SYS_SHAPE_TRIANGLE, 0, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        vis_ConnectGridFun(c, gf);
    }
    ~Strip()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

TEST(KitElemDatWrite, UniversalFileTakesTheRecordsInIdOrder)
{
    ReportCapture cap;
    Strip mesh;
    ElemDat ed;
    vis_ElemDatSetObject(ed.p, VIS_GRIDFUN, mesh.gf);
    vis_ElemDatDef(ed.p, 3, SYS_ELEM, 0, SYS_SCALAR);
    const float a = 4.5f, c = -1;
    vis_ElemDatSetData(ed.p, 1, 0, &a);
    vis_ElemDatSetData(ed.p, 3, 0, &c);
    vis_RProp* rp = vis_RPropBegin();
    kit_writer_recorder::WriterRecorder writer;
    vis_ElemDatWrite(ed.p, rp, 14, "elem.unv");
    EXPECT_EQ(vis_ElemDatError(ed.p), 0);
    EXPECT_TRUE(cap.reports().empty());
    ASSERT_EQ(writer.last().stateWrites, 1);
    EXPECT_EQ(writer.last().rprop, rp);
    EXPECT_EQ(writer.last().nument, 3);
    EXPECT_EQ(writer.last().parenttype, SYS_ELEM);
    EXPECT_EQ(writer.last().datatype, SYS_SCALAR);
    const double want[3] = {4.5, 0, -1};
    for (int id = 1; id <= 3; id++)
    {
        const std::vector<double> v = writer.last().Values(id);
        ASSERT_EQ(v.size(), 1u) << id;
        EXPECT_EQ(v[0], want[id - 1]) << id;
    }

    writer.FailNext(1);
    vis_ElemDatWrite(ed.p, rp, 14, "elem.unv");
    EXPECT_EQ(vis_ElemDatError(ed.p), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().name, "vis_ElemDatWrite");
    EXPECT_EQ(cap.reports().back().text, "pathname= elem.unv");
    writer.FailNext(SYS_ERROR_FILE);
    vis_ElemDatWrite(ed.p, rp, 14, "elem.unv");
    EXPECT_EQ(vis_ElemDatError(ed.p), 0);
    vis_RPropEnd(rp);
}

TEST(KitElemDatWrite, OtherTypesAreRefusedAndWriteNothing)
{
    ReportCapture cap;
    ElemDat ed;
    vis_ElemDatDef(ed.p, 1, SYS_ELEM, 0, SYS_SCALAR);
    kit_writer_recorder::WriterRecorder writer;
    vis_ElemDatWrite(ed.p, nullptr, 15, "elem.unv");
    EXPECT_EQ(vis_ElemDatError(ed.p), SYS_ERROR_ENUM);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "type= 15");
    EXPECT_EQ(writer.last().stateWrites, 0);
}
} // namespace test_elemdatwrite
