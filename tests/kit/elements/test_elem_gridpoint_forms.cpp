#include "vis_gridpoint.h"
#include "vis_natcoords.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_elem_gridpoint_forms
{
/* Element forms past 4 nodes per edge that are no full grid (serendipity,
   apex and layered forms) hold fewer nodes than the grid their sizes name:
   the cell routines would number nodes past them, and no shape functions
   go that high, so the point, normal and centre routines leave their
   outputs alone. The arrays hold exactly the form's nodes, so a read past
   them stops the sanitizer build. */

struct Form
{
    int shape, maxi, maxj, maxk;
};

const float (*rows(const std::vector<float>& v))[3]
{
    return reinterpret_cast<const float(*)[3]>(v.data());
}

std::vector<float> coordsOf(const Form& f, int* n)
{
    vis_ElemNodeNum(f.shape, f.maxi, f.maxj, f.maxk, n);
    std::vector<float> x(3 * (size_t)*n);
    for (size_t q = 0; q < x.size(); q++)
        x[q] = (float)(q % 7) * 0.1f + (float)(q % 3);
    return x;
}

TEST(KitElemGridPointForms, FormsThatAreNoFullGridGetNoAnswer)
{
    const Form forms[] = {
        {SYS_SHAPE_TETRAHEDRON, 6, 0, 0}, {SYS_SHAPE_TETRAHEDRON, 6, 6, 0},
        {SYS_SHAPE_PYRAMID, 5, 0, 0},     {SYS_SHAPE_HEXAHEDRON, 5, 0, 0},
        {SYS_SHAPE_HEXAHEDRON, 5, 0, 5},  {SYS_SHAPE_PENTAHEDRON, 5, 0, 5},
        {SYS_SHAPE_TRIANGLE, 7, 0, 0},    {SYS_SHAPE_TRIANGLE, 7, 3, 0},
        {SYS_SHAPE_QUADRILATERAL, 6, 0, 0},
    };
    for (const Form& f : forms)
    {
        SCOPED_TRACE(testing::Message() << f.shape << " (" << f.maxi << ", " << f.maxj << ", "
                                        << f.maxk << ")");
        int n = 0;
        std::vector<float> x = coordsOf(f, &n);
        ASSERT_GT(n, 0);
        std::vector<double> xd(x.begin(), x.end());
        const float nat[3] = {0.2f, 0.1f, 0.1f};
        float p[3] = {-9, -9, -9}, c[3] = {-9, -9, -9};
        double cd[3] = {-9, -9, -9};
        vis_ElemPointNatf(f.shape, f.maxi, f.maxj, f.maxk, rows(x), nat, p);
        vis_ElemCenterValuesf(f.shape, f.maxi, f.maxj, f.maxk, n, 3, x.data(), c);
        vis_ElemCenterValues(f.shape, f.maxi, f.maxj, f.maxk, n, 3, xd.data(), cd);
        for (int d = 0; d < 3; d++)
        {
            EXPECT_EQ(p[d], -9.0f);
            EXPECT_EQ(c[d], -9.0f);
            EXPECT_EQ(cd[d], -9.0);
        }
        if (vis_ShapeDimension(f.shape) != 2)
            continue;
        float p2[3] = {-9, -9, -9}, nrm[3] = {-9, -9, -9};
        float centre[3] = {-9, -9, -9}, cn[3] = {-9, -9, -9};
        vis_ElemPointNat2Df(f.shape, f.maxi, f.maxj, rows(x), nat, p2);
        vis_ElemNormalNatf(f.shape, f.maxi, f.maxj, rows(x), nat, nrm);
        vis_ElemCenterNormal2Df(f.shape, f.maxi, f.maxj, rows(x), 1, rows(x), centre, 1, cn);
        for (int d = 0; d < 3; d++)
        {
            EXPECT_EQ(p2[d], -9.0f);
            EXPECT_EQ(nrm[d], -9.0f);
            EXPECT_EQ(centre[d], -9.0f);
            EXPECT_EQ(cn[d], -9.0f);
        }
    }
}

/* The high bits of maxj mark absent nodes of a low-order form: such a form
   is no grid and its shape functions give the point, here on an affine
   element where the answer is the affine image of the natural point. */
TEST(KitElemGridPointForms, FlaggedLowOrderFormsUseTheirShapeFunctions)
{
    const Form forms[] = {
        {SYS_SHAPE_QUADRILATERAL, 3, 1 << 16, 0},
        {SYS_SHAPE_HEXAHEDRON, 3, 1 << 16, 0},
        {SYS_SHAPE_TETRAHEDRON, 3, 5 << 16, 0},
    };
    auto affine = [](const float q[3], float out[3])
    {
        out[0] = 2 * q[0] - q[1] + 0.5f * q[2] + 3;
        out[1] = q[0] + 3 * q[1] - 1;
        out[2] = -q[0] + q[1] + 2 * q[2];
    };
    for (const Form& f : forms)
    {
        SCOPED_TRACE(testing::Message() << f.shape << " flags " << (f.maxj >> 16));
        int n = 0, full = 0;
        vis_ElemNodeNum(f.shape, f.maxi, f.maxj, f.maxk, &n);
        vis_ElemNodeNum(f.shape, f.maxi, f.maxj & 0xFFFF, f.maxk, &full);
        ASSERT_GT(n, 0);
        ASSERT_LT(n, full);
        std::vector<float> nat(3 * (size_t)n), x(3 * (size_t)n);
        vis_ElemNatCoordsf(f.shape, f.maxi, f.maxj, f.maxk, reinterpret_cast<float(*)[3]>(nat.data()));
        for (int q = 0; q < n; q++)
            affine(&nat[3 * (size_t)q], &x[3 * (size_t)q]);
        const float at[3] = {0.2f, 0.1f, f.shape == SYS_SHAPE_QUADRILATERAL ? 0.0f : 0.3f};
        float want[3], p[3] = {-9, -9, -9};
        affine(at, want);
        vis_ElemPointNatf(f.shape, f.maxi, f.maxj, f.maxk, rows(x), at, p);
        for (int d = 0; d < 3; d++)
            EXPECT_NEAR(p[d], want[d], 1e-5);
        if (f.shape != SYS_SHAPE_QUADRILATERAL)
            continue;
        float p2[3] = {-9, -9, -9}, nrm[3] = {-9, -9, -9};
        vis_ElemPointNat2Df(f.shape, f.maxi, f.maxj, rows(x), at, p2);
        vis_ElemNormalNatf(f.shape, f.maxi, f.maxj, rows(x), at, nrm);
        for (int d = 0; d < 3; d++)
            EXPECT_NEAR(p2[d], want[d], 1e-5);
        /* the plane of (2, 1, -1) and (-1, 3, 1): normal (4, -1, 7)/sqrt(66) */
        EXPECT_NEAR(nrm[0], 4 / 8.1240384f, 1e-5);
        EXPECT_NEAR(nrm[2], 7 / 8.1240384f, 1e-5);
    }
}
} // namespace test_elem_gridpoint_forms
