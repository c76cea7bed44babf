#include "kit/vdm/natlib_fixture.h"
#include "vdm_meshload.h"
#include "vdm_modelsave.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_vdm_modelsave_mixed
{
// A mesh of mixed element sizes saved to a memory library: the
// connectivity dataset is every element's list in element order, the size
// dataset their counts, and the mesh loaded back gives the same lists
// (linear and quadratic solids, a shell, a line, lists set twice, and a
// block boundary crossed).
TEST(VdmModelSaveMixed, ConnectivityDatasetHoldsEveryListInOrder)
{
    struct Kind
    {
        int shape, maxi;
    };
    const Kind kinds[] = {{SYS_SHAPE_HEXAHEDRON, 2}, {SYS_SHAPE_TETRAHEDRON, 0},
                          {SYS_SHAPE_QUADRILATERAL, 0}, {SYS_SHAPE_HEXAHEDRON, 3},
                          {SYS_SHAPE_LINE, 0},          {SYS_SHAPE_HEXAHEDRON, 2}};
    const int ne = 70003, nn = 200;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, nn, ne);
    for (int n = 1; n <= nn; n++)
    {
        const double x[3] = {0.5 * n, n % 7 * 1.0, n % 3 * 2.0};
        vis_ConnectSetCoordsdv(c, n, x);
    }
    std::vector<int> want, sizes;
    for (int e = 1; e <= ne; e++)
    {
        const Kind& k = kinds[e % 6];
        vis_ConnectSetTopology(c, e, k.shape, k.maxi, 0, 0);
        int n = 0;
        vis_ConnectNumElemNode(c, e, &n);
        std::vector<int> ix((size_t)n);
        for (int q = 0; q < n; q++)
            ix[(size_t)q] = 1 + (e * 7 + q * 13) % nn;
        if (e % 1001 == 0)
        {
            /* set twice: the second list stands */
            vis_ConnectSetElemNode(c, e, ix.data());
            for (int& q : ix)
                q = 1 + (q + 5) % nn;
        }
        vis_ConnectSetElemNode(c, e, ix.data());
        want.insert(want.end(), ix.begin(), ix.end());
        sizes.push_back(n);
    }
    vis_Model* model = vis_ModelBegin();
    vis_ModelSetObject(model, VIS_CONNECT, c);
    natlib::MemLib lib;
    int ierr = -1;
    vdm_DataFunWriteModelDatasets(model, 0, 0, lib.df, "mixed", &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lib.ints("ELEM.NODE.EL"), want);
    EXPECT_EQ(lib.ints("ELEM.SIZE.E"), sizes);

    vis_Connect* back = nullptr;
    vdm_LibraryLoadConnect(lib.df, lib.lib(), 0, &back, "mixed", &ierr, 0);
    ASSERT_NE(back, nullptr);
    int num = 0;
    vis_ConnectNumber(back, SYS_ELEM, &num);
    EXPECT_EQ(num, ne);
    std::vector<int> got;
    int ix[64];
    for (int e = 1; e <= num; e++)
    {
        int n = 0;
        vis_ConnectElemNode(back, e, &n, ix);
        got.insert(got.end(), ix, ix + n);
    }
    EXPECT_EQ(got, want);
    vis_ConnectEnd(back);
    vis_ModelEnd(model);
    vis_ConnectEnd(c);
}
} // namespace test_vdm_modelsave_mixed
