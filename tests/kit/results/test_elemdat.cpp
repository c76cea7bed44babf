#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_elemdat
{
using kittest::ReportCapture;

struct HexMesh
{
    vis_Connect* c;
    vis_GridFun* gf;
    HexMesh()
    {
        c = vis_ConnectBegin();
        const int ix[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        for (int e = 1; e <= 2; e++)
        {
            vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~HexMesh()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

TEST(KitElemDat, FaceVectorsPerNodeAreCountedAndReadBack)
{
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, 2, 3, 1, 1);
    std::vector<float> v(12);
    for (int i = 0; i < 12; i++)
        v[(size_t)i] = 0.5f * (float)i;
    vis_ElemDatSetData(ed, 1, 2, v.data());
    vis_ElemDatSetData(ed, 1, 3, v.data());
    vis_ElemDatSetData(ed, 2, 6, v.data());
    vis_ElemDatSetData(ed, 1, 2, v.data());
    int total = 0, count = 0;
    vis_ElemDatGetNum(ed, &total, &count);
    EXPECT_EQ(total, 36);
    EXPECT_EQ(count, 3);
    std::vector<double> d(12, -1.);
    vis_ElemDatDatadv(ed, 2, 6, d.data());
    EXPECT_EQ(d[11], 5.5);
    vis_ElemDatDatadv(ed, 2, 5, d.data()); // never stored
    for (double x : d)
        EXPECT_EQ(x, 0.);
    int flag = -1;
    vis_ElemDatDataStat(ed, 1, 3, &flag);
    EXPECT_EQ(flag, 1);
    vis_ElemDatDataStat(ed, 1, 4, &flag);
    EXPECT_EQ(flag, 0);
    vis_ElemDatEnd(ed);
}

TEST(KitElemDat, ArgumentsAreChecked)
{
    ReportCapture cap;
    HexMesh m;
    vis_ElemDat* ed = vis_ElemDatBegin();
    std::vector<float> v(24, 1.f);
    vis_ElemDatDef(ed, 100, 4, 0, 0);
    vis_ElemDatSetData(ed, 1, 1, v.data());
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_NULLOBJECT);
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatSetData(ed, 120, 1, v.data());
    int n, pt, ct, dt;
    vis_ElemDatInq(ed, &n, &pt, &ct, &dt);
    EXPECT_EQ(n, 120);
    // element records ignore the sub-entity number
    vis_ElemDatSetData(ed, 2, 7, v.data());
    int flag = 0;
    vis_ElemDatDataStat(ed, 2, 1, &flag);
    EXPECT_EQ(flag, 1);

    vis_ElemDatDef(ed, 2, 3, 1, 1);
    for (int no : {0, 7})
    {
        vis_ElemDatSetData(ed, 1, no, v.data());
        EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports().back().text, "no= " + std::to_string(no));
    }
    vis_ElemDatDef(ed, 0, 3, 1, 1);
    EXPECT_EQ(cap.reports().back().text, "nument= 0");
    vis_ElemDatDef(ed, 2, 1, 1, 1);
    EXPECT_EQ(cap.reports().back().text, "parenttype= 1, childtype= 1");
    vis_ElemDatDef(ed, 2, 3, 1, 4);
    EXPECT_EQ(cap.reports().back().text, "datatype= 4");
    vis_ElemDatPre(ed, 3);
    EXPECT_EQ(cap.reports().back().text, "ipre= 3");
    vis_ElemDatEnd(ed);
}

} // namespace test_elemdat
