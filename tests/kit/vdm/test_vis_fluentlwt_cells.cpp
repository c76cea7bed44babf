// The Fluent mesh writer's cells: a plane mesh written and read back by the
// kit's own Fluent reader keeps every cell the same way up, and a face the
// build cannot place names the writer-mesh element of its cell.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_fluentlib.h"
#include "vis_connect.h"
#include "vis_fluentlwt.h"
#include "vis_model.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_vis_fluentlwt_cells
{
struct El
{
    int shape, feature, part;
    std::vector<int> nodes;
};

vis_Connect* MeshOf(const std::vector<std::vector<double>>& xyz, const std::vector<El>& els)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, (int)xyz.size(), (int)els.size());
    for (size_t i = 0; i < xyz.size(); i++)
        vis_ConnectSetCoordsdv(c, (int)i + 1, xyz[i].data());
    for (size_t e = 0; e < els.size(); e++)
    {
        const int id = (int)e + 1;
        vis_ConnectSetTopology(c, id, els[e].shape, 2, 0, 0);
        vis_ConnectSetElemNode(c, id, els[e].nodes.data());
        vis_ConnectSetElemAssoc(c, 0, id, els[e].feature);
        vis_ConnectSetElemAssoc(c, 3, id, els[e].part);
    }
    return c;
}

// twice the signed area of a cell in the x-y plane
double Area2(vis_Connect* c, int e)
{
    int n = 0, ix[16];
    vis_ConnectElemNode(c, e, &n, ix);
    double a = 0.0;
    for (int k = 0; k < n; k++)
    {
        int i = ix[k], j = ix[(k + 1) % n];
        double p[1][3], q[1][3];
        vis_ConnectCoordsdv(c, 1, &i, p);
        vis_ConnectCoordsdv(c, 1, &j, q);
        a += p[0][0] * q[0][1] - q[0][0] * p[0][1];
    }
    return a;
}

// Two counter-clockwise quadrilaterals side by side and a counter-clockwise
// triangle on them: read back, every cell still runs counter-clockwise.
TEST(FluentWriterCells, PlaneMeshReadBackKeepsItsCellsUpright)
{
    corvex_test::TempFolder tmp("fluentcells");
    vis_Connect* c = MeshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}},
                            {{SYS_SHAPE_QUADRILATERAL, 1, 1, {1, 2, 5, 4}},
                             {SYS_SHAPE_QUADRILATERAL, 1, 1, {2, 3, 6, 5}},
                             {SYS_SHAPE_TRIANGLE, 1, 1, {4, 5, 7}}});
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    const std::string path = tmp.Path("plane.msh");
    vis_ModelWrite(m, 21, path.c_str());
    ASSERT_EQ(vis_ModelError(m), 0);

    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    vdm_FLUENTLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vis_Connect* back = nullptr;
    vdm_DataFunGetConnect(df, &back);
    ASSERT_NE(back, nullptr);
    int ne = 0;
    vis_ConnectNumber(back, SYS_ELEM, &ne);
    ASSERT_EQ(ne, 3);
    std::vector<double> areas;
    for (int e = 1; e <= ne; e++)
        areas.push_back(Area2(back, e));
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (std::vector<double>{1.0, 2.0, 2.0}));
    vdm_DataFunClose(df);
    vdm_FLUENTLibEnd(lib);
    vdm_DataFunEnd(df);
    vis_ModelEnd(m);
    vis_ConnectEnd(c);
}

// Interface quadrilaterals piled on a face of a hexahedron: the build
// fails and names the hexahedron by its writer-mesh element index (the
// shell before it is no writer-mesh element, the interface element before
// it is), not by its Fluent cell id or its model index.
TEST(FluentWriterCells, AdjacencyFailuresNameTheWriterMeshElement)
{
    const std::vector<std::vector<double>> xyz = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
        {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}, {5, 0, 1}, {6, 0, 1}, {6, 1, 1}, {5, 1, 1}};
    const El shell{SYS_SHAPE_QUADRILATERAL, 3, 9, {9, 10, 11, 12}};
    const El far{SYS_SHAPE_HEXAHEDRON, 1, 1, {9, 10, 11, 12, 13, 14, 15, 16}};
    const El skin{SYS_SHAPE_QUADRILATERAL, 14, 7, {1, 4, 3, 2}};
    const El hex{SYS_SHAPE_HEXAHEDRON, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    // model index of hex 4, writer-mesh index 3, Fluent cell id 2
    const struct
    {
        int skins;
        const char* text;
    } cases[] = {{3, "Improper solid interface, element= 3"},
                 {4, "Excessive adjacency, element= 3"}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.text);
        std::vector<El> els = {shell, far, skin, hex};
        for (int s = 1; s < k.skins; s++)
            els.push_back(skin);
        vis_Connect* c = MeshOf(xyz, els);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, c);
        vis_FLUENTLwt* w = vis_FLUENTLwtBegin();
        kittest::ReportCapture cap;
        vis_FLUENTLwtInit(w, m);
        EXPECT_EQ(vis_FLUENTLwtError(w), SYS_ERROR_OPERATION);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, k.text);
        vis_FLUENTLwtEnd(w);
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }
}
} // namespace test_vis_fluentlwt_cells
