/*
 * Stores a few element values, sends them through vis_ElemDatWrite and checks the error left on
 * the object, the reports and the file on disk. A small mesh supplies the user ids that the
 * universal file prints. Failures are provoked by a bad path, a refusing writer table and an
 * unknown type. Each test declares its mesh before the data object, so the data object is ended
 * first.
 */
#include "kit/kit_test_util.h"
#include "corvex_test_env.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_rprop.h"
#include "vis_sdrclwt.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace test_elemdatwrite
{
using kittest::ReportCapture;

// Ends its handle on scope exit, also when an ASSERT returns early. It must not be copied, since
// both copies would end the same handle.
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
            // Integer division and remainder zigzag the nodes: (0,0), (0,1), (1,0), (1,1), (2,0),
            // so three consecutive nodes are never collinear.
            const double x[3] = {(double)(i / 2), (double)(i % 2), 0};
            vis_ConnectSetCoordsdv(c, i + 1, x);
        }
        for (int e = 1; e <= 3; e++)
        {
            const int ix[3] = {e, e + 1, e + 2};
            vis_ConnectSetTopology(c, e, SYS_SHAPE_TRIANGLE, 0, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
            vis_ConnectSetElemAssoc(c, 0, e, 2);
            // Gives elements 1, 2, 3 the user ids 10, 20, 30, which the file shows in place of the
            // indices.
            vis_ConnectSetElemAssoc(c, 10, e, 10 * e);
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
    // Element 2 gets no record, so the entries looked for are 10 and 30.
    vis_ElemDatSetData(ed.p, 3, 0, &c);
    vis_RProp* rp = vis_RPropBegin();
    corvex_test::TempFolder tmp("elemdatwrite");
    const std::string path = tmp.Path("elem.unv");
    vis_ElemDatWrite(ed.p, rp, 14, path.c_str());
    EXPECT_EQ(vis_ElemDatError(ed.p), 0);
    EXPECT_TRUE(cap.reports().empty());
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // data on elements (location 2), by user id, one value each
    EXPECT_NE(text.find("\n         2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("        10         1\n  4.50000E+00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("        30         1\n -1.00000E+00\n"), std::string::npos) << text;
    // Relies on the two searches above: a missing second entry gives npos, which would pass this
    // comparison.
    EXPECT_LT(text.find("        10         1\n"), text.find("        30         1\n"));

    // a file the writer cannot open fails the write
    vis_ElemDatWrite(ed.p, rp, 14, tmp.Path("no/such/dir/elem.unv").c_str());
    EXPECT_EQ(vis_ElemDatError(ed.p), SYS_ERROR_FILE);
    vis_RPropEnd(rp);
}

int refuseWriter(vis_ModelWriter*)
{
    return 1;
}

TEST(KitElemDatWrite, AWriterThatCannotBeMadeFailsTheWrite)
{
    ReportCapture cap;
    Strip mesh;
    ElemDat ed;
    vis_ElemDatSetObject(ed.p, VIS_GRIDFUN, mesh.gf);
    vis_ElemDatDef(ed.p, 3, SYS_ELEM, 0, SYS_SCALAR);
    const float a = 4.5f;
    vis_ElemDatSetData(ed.p, 1, 0, &a);
    const vis_ModelWriterFun* installed = vis_ModelWriterGetFun();
    vis_ModelWriterFun refusing = {refuseWriter, nullptr, nullptr};
    if (installed)
    {
        // Keeps the installed write callbacks, so that creation is the only step that differs.
        refusing.writeModel = installed->writeModel;
        refusing.writeState = installed->writeState;
    }
    vis_ModelWriterSetFun(&refusing);
    corvex_test::TempFolder tmp("elemdatwrite");
    const std::string path = tmp.Path("elem.unv");
    vis_ElemDatWrite(ed.p, nullptr, 14, path.c_str());
    // Restored before the checks, because the table installed above is a local that dies with this
    // test.
    vis_ModelWriterSetFun(installed);
    EXPECT_EQ(vis_ElemDatError(ed.p), SYS_ERROR_MEMORY);
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST(KitElemDatWrite, OtherTypesAreRefusedAndWriteNothing)
{
    ReportCapture cap;
    ElemDat ed;
    vis_ElemDatDef(ed.p, 1, SYS_ELEM, 0, SYS_SCALAR);
    corvex_test::TempFolder tmp("elemdatwrite");
    const std::string path = tmp.Path("elem.unv");
    vis_ElemDatWrite(ed.p, nullptr, 15, path.c_str());
    EXPECT_EQ(vis_ElemDatError(ed.p), SYS_ERROR_ENUM);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "type= 15");
    EXPECT_FALSE(std::ifstream(path).good());
}
} // namespace test_elemdatwrite
