// Element checks keep what does not change from one element to the next
// (the rule, its points, the form's tables, the lists' room); an element
// checked after others of other kinds must give what it gives checked alone.
#include "elemchk_fixtures.h"
#include "vis_elemchk.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace test_elemchk_sequence
{
using elemchk_fixtures::Chk;
using elemchk_fixtures::Mesh;

struct Result
{
    std::vector<double> v;
    int err = 0;
};

// A small mixed mesh: each element's nodes placed by a map of its own
// natural coordinates, so that every form gets sound, uneven geometry.
struct MixedMesh
{
    std::vector<std::vector<double>> xyz;
    std::vector<elemchk_fixtures::Elem> elems;

    int add(double x, double y, double z)
    {
        xyz.push_back({x, y, z});
        return (int)xyz.size();
    }
    // the form's natural nodes through a sheared, stretched map at x0
    void mapped(int shape, int maxi, int featype, double x0, double shear)
    {
        double nat[27][3] = {};
        vis_ElemNatCoords(shape, maxi, 0, 0, nat);
        int nn = 0;
        vis_ElemNodeNum(shape, maxi, 0, 0, &nn);
        std::vector<int> nodes;
        for (int i = 0; i < nn; i++)
        {
            const double* q = nat[i];
            nodes.push_back(add(x0 + 1.3 * q[0] + shear * q[1] + 0.05 * q[0] * q[2],
                                0.9 * q[1] + 0.1 * q[2], 1.1 * q[2] + shear * q[0] * q[1]));
        }
        elems.push_back({shape, maxi, nodes, featype});
    }
};

MixedMesh mixedMesh()
{
    MixedMesh m;
    m.mapped(SYS_SHAPE_HEXAHEDRON, 0, 1, 0.0, 0.1);   // 1 linear hexahedron
    m.mapped(SYS_SHAPE_TETRAHEDRON, 0, 1, 4.0, 0.2);  // 2 tetrahedron
    m.mapped(SYS_SHAPE_HEXAHEDRON, 3, 1, 8.0, 0.15);  // 3 quadratic hexahedron
    {
        // 4 a hexahedron flattened onto its base
        const int b0 = m.add(12, 0, 0), b1 = m.add(13, 0, 0), b2 = m.add(13, 1, 0),
                  b3 = m.add(12, 1, 0);
        m.elems.push_back({SYS_SHAPE_HEXAHEDRON, 0, {b0, b1, b2, b3, b0, b1, b2, b3}, 1});
    }
    {
        // 5 a pentagon
        std::vector<int> ring;
        const double px[5][2] = {{0, 0}, {1, 0}, {1.3, 0.8}, {0.5, 1.4}, {-0.2, 0.9}};
        for (const auto& q : px)
            ring.push_back(m.add(16 + q[0], q[1], 0.1 * q[0]));
        m.elems.push_back({SYS_SHAPE_POLYGON, 5, ring, 2});
    }
    m.mapped(SYS_SHAPE_HEXAHEDRON, 2, 1, 20.0, -0.3); // 6 another linear hexahedron form
    {
        // 7 a quartic quadrilateral grid, measured at a lower order
        std::vector<int> grid;
        for (int j = 0; j < 5; j++)
            for (int i = 0; i < 5; i++)
                grid.push_back(m.add(24 + 0.5 * i + 0.05 * j * j, 0.5 * j, 0.02 * i * j));
        elemchk_fixtures::Elem q{SYS_SHAPE_QUADRILATERAL, 5, grid, 2};
        q.maxj = 5;
        m.elems.push_back(q);
    }
    return m;
}

void setTypes(vis_ElemChk* p, int type, int reduced)
{
    vis_ElemChkSetType(p, -1, type < 0 ? 1 : 0);
    if (type >= 0)
        vis_ElemChkSetType(p, type, 1);
    vis_ElemChkSetParami(p, 1, reduced);
}

Result check(Chk& chk, int index)
{
    Result r;
    r.v = chk.data(index);
    r.err = vis_ElemChkError(chk.p);
    return r;
}

// in a thread of its own: nothing kept from an earlier element
Result alone(vis_GridFun* gf, int index, int type, int reduced)
{
    Result r;
    std::thread t([&] {
        Chk chk(gf);
        setTypes(chk.p, type, reduced);
        r = check(chk, index);
    });
    t.join();
    return r;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(ElemChkSequence, EachElementAfterOthersGivesItsValuesAlone)
{
    const MixedMesh mm = mixedMesh();
    Mesh m(mm.xyz, mm.elems);
    // out-of-range indices between elements leave the values and report
    const std::vector<int> order = {1, 2, 3, 0, 4, 5, 6, 7, 99, 1, 6, 3};
    for (int reduced = 0; reduced <= 1; reduced++)
        for (int type = -1; type < SYS_ELEMCHK_MAX; type++)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " reduced " << reduced);
            std::thread run([&] {
                Chk chk(m.gf);
                setTypes(chk.p, type, reduced);
                for (int index : order)
                {
                    const Result got = check(chk, index);
                    const Result want = alone(m.gf, index, type, reduced);
                    EXPECT_EQ(got.err, want.err) << "element " << index;
                    EXPECT_TRUE(sameBits(got.v, want.v)) << "element " << index;
                }
            });
            run.join();
        }
}

// What the sequence is compared with is itself sound: the elements are
// measured (the linear and quadratic solids have positive size, the
// flattened one a zero Jacobian) and the bad indices report.
TEST(ElemChkSequence, TheMixedMeshIsMeasured)
{
    const MixedMesh mm = mixedMesh();
    Mesh m(mm.xyz, mm.elems);
    Chk chk(m.gf);
    setTypes(chk.p, -1, 0);
    for (int index : {1, 2, 3, 6})
        EXPECT_GT(check(chk, index).v[SYS_ELEMCHK_JACMIN], 0.0) << "element " << index;
    const Result flat = check(chk, 4);
    EXPECT_EQ(flat.v[SYS_ELEMCHK_JACMIN], 0.0);
    EXPECT_EQ(flat.v[SYS_ELEMCHK_JACRATIO], 0.0);
    EXPECT_GT(check(chk, 5).v[SYS_ELEMCHK_SIZE], 0.0);
    EXPECT_EQ(check(chk, 7).v[SYS_ELEMCHK_ORDER], 3.0);
    const Result bad = check(chk, 99);
    EXPECT_EQ(bad.err, SYS_ERROR_VALUE);
    EXPECT_EQ(bad.v[SYS_ELEMCHK_SIZE], -99.0);
}
} // namespace test_elemchk_sequence
