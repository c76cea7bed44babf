// Element data keeps its records when its precision is set: unchanged when
// the precision is the one in force, carried over into the new width when
// it changes, for records made one by one and for those the normals make
// many at a time.
#include "kit/kit_test_util.h"
#include "kit/results/stateops_fixtures.h"
#include "vis_elemdat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_elemdat_precision
{
using stateops_fixtures::Mesh;

// two quadrilaterals folded at x = 1
Mesh* fold()
{
    return new Mesh(
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}},
        {{SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 5, 4}}, {SYS_SHAPE_QUADRILATERAL, 0, {2, 3, 6, 5}}});
}

std::vector<double> pairs(vis_ElemDat* p, int id, int no, int n)
{
    int mode = 0;
    vis_ElemDatGetComplexMode(p, &mode);
    vis_ElemDatSetComplexMode(p, 5);
    std::vector<double> v((size_t)2 * n, -99.0);
    vis_ElemDatDatadv(p, id, no, v.data());
    vis_ElemDatSetComplexMode(p, mode);
    return v;
}

TEST(KitElemDatPre, RecordsKeptAndCarriedIntoTheNewPrecision)
{
    for (int from : {2, 4})
        for (int to : {2, 4})
        {
            SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
            kittest::ReportCapture cap;
            std::unique_ptr<Mesh> m(fold());
            vis_ElemDat* p = vis_ElemDatBegin();
            vis_ElemDatPre(p, from);
            vis_ElemDatSetObject(p, VIS_GRIDFUN, m->gf);
            vis_ElemDatDef(p, 2, SYS_FACE, 1, SYS_VECTOR);
            vis_ElemDatSetParamf(p, 1, 0.0f);
            // face normals, all made at once: (0 0 1) and (-1 0 0) at 4 nodes
            vis_ElemDatNormal(p, NULL);
            // and a record of its own with a real and an imaginary part
            vis_ElemDat* q = vis_ElemDatBegin();
            vis_ElemDatPre(q, from);
            vis_ElemDatSetObject(q, VIS_GRIDFUN, m->gf);
            vis_ElemDatDef(q, 2, SYS_ELEM, 0, SYS_SCALAR);
            const double re = 1.5, im = -2.25;
            vis_ElemDatSetDatadv(q, 2, 1, &re);
            vis_ElemDatSetComplexMode(q, 3);
            vis_ElemDatSetDatadv(q, 2, 1, &im);
            vis_ElemDatSetComplexMode(q, 1);
            ASSERT_EQ(vis_ElemDatError(p), 0);
            ASSERT_EQ(vis_ElemDatError(q), 0);

            vis_ElemDatPre(p, to);
            vis_ElemDatPre(q, to);
            for (vis_ElemDat* x : {p, q})
            {
                int ipre = 0, total = 0, count = 0;
                vis_ElemDatGetPre(x, &ipre);
                EXPECT_EQ(ipre, to);
                vis_ElemDatGetNum(x, &total, &count);
                EXPECT_EQ(count, x == p ? 2 : 1);
                EXPECT_EQ(total, x == p ? 24 : 1);
                EXPECT_EQ(vis_ElemDatError(x), 0);
            }
            const std::vector<double> face1 = pairs(p, 1, 1, 12), face2 = pairs(p, 2, 1, 12);
            for (int k = 0; k < 4; k++)
            {
                EXPECT_EQ(std::vector<double>(face1.begin() + 6 * k, face1.begin() + 6 * k + 6),
                          (std::vector<double>{0, 0, 0, 0, 1, 0}))
                    << "node " << k;
                EXPECT_EQ(std::vector<double>(face2.begin() + 6 * k, face2.begin() + 6 * k + 6),
                          (std::vector<double>{-1, 0, 0, 0, 0, 0}))
                    << "node " << k;
            }
            EXPECT_EQ(pairs(q, 2, 1, 1), (std::vector<double>{1.5, -2.25}));

            // the carried records take new values and copy in their new width
            const double again = 3e5;
            vis_ElemDatSetDatadv(q, 2, 1, &again);
            vis_ElemDat* c = vis_ElemDatBegin();
            vis_ElemDatCopy(c, q);
            EXPECT_EQ(pairs(c, 2, 1, 1), (std::vector<double>{3e5, -2.25}));
            // and back again
            vis_ElemDatPre(p, from);
            EXPECT_EQ(pairs(p, 2, 1, 12), face2);
            EXPECT_TRUE(cap.reports().empty());
            vis_ElemDatEnd(c);
            vis_ElemDatEnd(q);
            vis_ElemDatEnd(p);
        }
}
} // namespace test_elemdat_precision
