/*
 * Checks computed face normals on two uneven meshes, first against stored lengths and digests over
 * several option sets, then for unit length. Both tests take the flat vector from normals(), which
 * lists for each face its element, its number and either three values per face node or a single
 * -1.
 */
#include "elemdat_normal_meshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_elemdat_normals
{
using namespace elemdat_normal_meshes;

struct Case
{
    bool quadratic;
    Run run;
    // Length of the flat vector, not a number of faces. A quadrilateral face with normals takes 2
    // + 4 x 3 = 14 entries and one without takes 3, which is why skin runs are shorter.
    size_t count;
    uint64_t digest;
};

// The digests are those of the face-by-face normals before they were found
// in one gathering pass: any change to a value, however small, shows.
const Case kCases[] = {
    {false, {false, 30, 0, 0, 2}, 1623, 0x88f0835f4caaad2cull},
    {false, {true, 30, 0, 0, 2}, 837, 0x162aaf2dbd7d59e9ull},
    {false, {true, 60, 1, 0, 2}, 837, 0x99267542f7c33f10ull},
    {false, {true, 30, 0, 0, 4}, 837, 0x555ddf5d96c06152ull},
    {false, {false, 45, 1, 0, 4}, 1623, 0x34ccbcce51bded99ull},
    {false, {true, 100, 0, 0, 2}, 837, 0xc25e899ea0392ac0ull},
    {true, {false, 60, 0, 1, 2}, 156, 0xfe9134e3ff8f7ec3ull},
    {true, {false, 60, 0, 0, 4}, 156, 0x73fb6ed8df6d3859ull},
    {true, {false, 20, 0, 1, 4}, 156, 0x1f82bbca1b3b2265ull},
};

TEST(KitElemDatNormals, UnevenMeshesKeepEveryValue)
{
    for (const Case& c : kCases)
    {
        Mesh m;
        if (c.quadratic)
            warpedQuadraticBrick(m);
        else
            mixedBlock(m);
        int err = -1;
        std::vector<double> v = normals(m, c.run, &err);
        SCOPED_TRACE(testing::Message() << (c.quadratic ? "brick" : "block") << " skin "
                                        << c.run.skin << " angle " << c.run.angle << " keep "
                                        << c.run.keepSharp << " fit " << c.run.cornerFit
                                        << " precision " << c.run.ipre);
        EXPECT_EQ(err, 0);
        // Tells a missing or extra record apart from a changed value, which only the digest shows.
        EXPECT_EQ(v.size(), c.count);
        EXPECT_EQ(digest(v), c.digest);
    }
}

// The skin of the block: every face record holds unit vectors, and the
// faces inside the block have none.
TEST(KitElemDatNormals, SkinRecordsHoldUnitNormals)
{
    Mesh m;
    mixedBlock(m);
    int err = -1;
    std::vector<double> v = normals(m, {true, 30, 0, 0, 2}, &err);
    // The walk below relies on a complete vector, so a failed run ends the test here.
    ASSERT_EQ(err, 0);
    int records = 0, none = 0;
    size_t i = 0;
    while (i < v.size())
    {
        int e = (int)v[i], f = (int)v[i + 1];
        i += 2;
        if (v[i] == -1)
        {
            none++;
            i++;
            continue;
        }
        records++;
        int nix = 0, ix[27];
        // The vector holds no record lengths. The node count from the mesh tells how far to
        // advance to reach the next face.
        vis_ConnectElemCon(m.c, SYS_FACE, e, f, &nix, ix);
        for (int k = 0; k < nix; k++, i += 3)
            EXPECT_NEAR(std::sqrt(v[i] * v[i] + v[i + 1] * v[i + 1] + v[i + 2] * v[i + 2]), 1.0,
                        1e-6)
                << e << " " << f << " " << k;
    }
    // Without these two checks an empty vector would pass, as the loop would test nothing.
    EXPECT_GT(records, 0);
    EXPECT_GT(none, 0);
}
} // namespace test_elemdat_normals
