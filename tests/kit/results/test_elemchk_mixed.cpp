#include "elemchk_fixtures.h"
#include "vis_elemchk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_elemchk_mixed
{
using elemchk_fixtures::Chk;
using elemchk_fixtures::Mesh;

// A unit cube, a right tetrahedron with unit legs standing on its top face
// and a shell on its bottom face: every check of every element.
TEST(ElemChkMixed, AllChecksOfAMixedMesh)
{
    auto xyz = elemchk_fixtures::unitCube();
    xyz.push_back({0, 0, 2});
    Mesh m(xyz, {{SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 1},
                 {SYS_SHAPE_TETRAHEDRON, 0, {5, 6, 8, 9}, 1},
                 {SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}, 2}});
    Chk chk(m.gf);
    vis_ElemChkSetType(chk.p, -1, 1);
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0);
    const double want[3][SYS_ELEMCHK_MAX] = {
        // hexahedron
        {1, 1, 0.125, 1, 1, 0, 0, 0, 0, 90, 0, 0.5, 0.5, 0.5, 0, 0.125, 3, 1, 0.5, 90, 90, 90, 1,
         1, 1, 0, 0, 0, 1},
        // tetrahedron: circumradius sqrt(3)/2 over the longest edge sqrt(2); the
        // slanted face lies 1/sqrt(3) from the right corner
        {1.0 / 6.0, 1, 1, s2, 1, 30, 0, 0, (s3 / 2.0) / s2, 45, 0, 0.25, 0.25, 1.25, s2 * s3, 1, 3,
         1, 2.0396487712860107, 90, std::acos(1.0 / s3) * 180.0 / M_PI, 90, 0.90453403373329089, 1,
         s2, 0, 26.56505117707799, 0, 1.0 / 6.0},
        // shell: no solid-only checks, no orientation for a shell feature
        {1, 1, 0.25, 1, 1, 0, 0, 0, 0, 90, 0, 0.5, 0.5, 0, 0, 0.25, 2, 1, 0.5, 90, 0, 0, 0, 1, 1, 0,
         0, 0, 0},
    };
    for (int e = 1; e <= 3; e++)
    {
        auto v = chk.data(e);
        for (int t = 0; t < SYS_ELEMCHK_MAX; t++)
            EXPECT_NEAR(v[(size_t)t], want[e - 1][t], 1e-9) << "element " << e << " type " << t;
    }
}
} // namespace test_elemchk_mixed
