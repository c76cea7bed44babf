/*
 * Moves state results between coordinate systems and compares them with turns worked out by hand.
 * A state is filled on a small mesh, told which system its values are in, transformed in place and
 * read back; it records the new system, and the next transform starts from there. The local axes
 * come from a table of coordinate systems looked up by node id, from element codes, from a state
 * of direction cosines or from one of rotation angles. What a transform needs must be attached
 * before it runs, or it reports the missing object.
 */
#include "kit/kit_test_util.h"
#include "kit/results/stateops_fixtures.h"
#include "vis_coordsys.h"
#include "vis_stateops.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test_statetran
{
using kittest::ReportCapture;
using stateops_fixtures::Mesh;
using stateops_fixtures::State;

// A single hexahedron whose node 2 carries coordinate system 5, turned
// 45 degrees about z; node 1 carries no system.
struct Rotated
{
    std::unique_ptr<Mesh> mesh{stateops_fixtures::hexRow({0, 1})};
    vis_CoordSys* cs = vis_CoordSysBegin();
    vsy_HashTable* hash = vsy_HashTableBegin();
    Rotated()
    {
        vis_CoordSysDef(cs, 1);
        // Local x runs along (1, 1, 0) and local y along (-1, 1, 0). Both have length 1.414, while
        // the expected values below belong to unit axes with components 0.7071.
        const double o[3] = {0, 0, 0}, a[3] = {1, 1, 0}, b[3] = {-1, 1, 0};
        vis_CoordSysSetOriginVectorsdv(cs, o, a, b);
        vsy_HashTableDef(hash, 4);
        vsy_HashTableInsert(hash, 5, cs);
        vis_ConnectSetNodeAssoc(mesh->c, 4, 2, 5);
    }
    ~Rotated()
    {
        vsy_HashTableEnd(hash);
        vis_CoordSysEnd(cs);
    }
};

TEST(KitStateTransform, EngineeringShearTurnedIntoNormalStrainsAndBack)
{
    Rotated r;
    State st(8, SYS_NODE, 0, SYS_TENSOR, r.mesh->gf);
    vis_StateSetHashTable(st.s, 2100, r.hash);
    // The flag makes the stored shear 1 count as tensor shear 0.5, so a 45 degree turn gives
    // normal strains 0.5 and -0.5. Without it the result would be 1 and -1.
    vis_StateSetEngStrain(st.s, 1);
    vis_StateSetSystem(st.s, 0);
    st.set(1, {0, 0, 0, 1, 0, 0});
    st.set(2, {0, 0, 0, 1, 0, 0});
    vis_StateTransform(st.s, 1, nullptr);
    EXPECT_EQ(vis_StateError(st.s), 0);
    int sys = -1;
    vis_StateGetSystem(st.s, &sys);
    EXPECT_EQ(sys, 1);
    const float want[6] = {0.5f, -0.5f, 0, 0, 0, 0};
    std::vector<float> v = st.get(2);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(v[k], want[k], 1e-6) << k;
    // a node with id 0 keeps its values
    v = st.get(1);
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    EXPECT_FLOAT_EQ(v[0], 0.0f);

    vis_StateTransform(st.s, 0, nullptr);
    v = st.get(2);
    const float back[6] = {0, 0, 0, 1, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(v[k], back[k], 1e-6) << k;
}

TEST(KitStateTransform, VectorToLocalAndBackWithinSinglePrecision)
{
    Rotated r;
    State st(8, SYS_NODE, 0, SYS_VECTOR, r.mesh->gf);
    vis_StateSetHashTable(st.s, 2100, r.hash);
    st.set(2, {3.25f, -1.5f, 7.0f});
    vis_StateTransform(st.s, 1, nullptr);
    std::vector<float> v = st.get(2);
    const float c = (float)std::sqrt(0.5);
    EXPECT_NEAR(v[0], c * (3.25f - 1.5f), 1e-5);
    EXPECT_NEAR(v[1], c * (-3.25f - 1.5f), 1e-5);
    EXPECT_NEAR(v[2], 7.0f, 1e-6);
    vis_StateTransform(st.s, 0, nullptr);
    v = st.get(2);
    EXPECT_NEAR(v[0], 3.25f, 1e-5);
    EXPECT_NEAR(v[1], -1.5f, 1e-5);
    EXPECT_NEAR(v[2], 7.0f, 1e-5);
}

TEST(KitStateTransform, ComplexRealImaginaryPartsAreBothRotated)
{
    Rotated r;
    State st(8, SYS_NODE, 0, SYS_VECTOR, r.mesh->gf);
    vis_StateSetHashTable(st.s, 2100, r.hash);
    // The mode has to be set before the values, since it makes a vector take six floats, with real
    // and imaginary part side by side for each component.
    vis_StateSetComplexMode(st.s, SYS_COMPLEX_REALIMAGINARY);
    st.set(2, {1, 0, 0, 1, 0, 0}); // x = 1 + 0i, y = 0 + 1i
    vis_StateTransform(st.s, 1, nullptr);
    EXPECT_EQ(vis_StateError(st.s), 0);
    std::vector<float> v = st.get(2);
    const float c = (float)std::sqrt(0.5);
    // x' = c(x + y) = c + ci and y' = c(y - x) = -c + ci. Turning the first three floats as a
    // plain vector would give -c in slot 1 instead.
    EXPECT_NEAR(v[0], c, 1e-6);  // x real
    EXPECT_NEAR(v[1], c, 1e-6);  // x imaginary
    EXPECT_NEAR(v[2], -c, 1e-6); // y real
    EXPECT_NEAR(v[3], c, 1e-6);  // y imaginary
    int mode = 0;
    vis_StateGetComplexMode(st.s, &mode);
    EXPECT_EQ(mode, SYS_COMPLEX_REALIMAGINARY);
}

TEST(KitStateTransform, RefusedCasesKeepTheirValues)
{
    ReportCapture cap;
    Rotated r;
    struct Case
    {
        // Each row breaks one requirement of the transform; gridfun and hash are flags that say
        // whether the object is attached.
        int datatype, system, target, complexmode, gridfun, hash;
        const char* text;
        int code;
    } cases[] = {
        {SYS_ELEMRESULT, 0, 1, 1, 1, 1, "Can not transform element resultants", SYS_ERROR_OPERATION},
        {SYS_VECTOR, 1, 3, 1, 1, 1, "Transform requires a global system", SYS_ERROR_OPERATION},
        {SYS_VECTOR, 0, 1, 3, 1, 1, "Transform requires real/imaginary data", SYS_ERROR_OPERATION},
        {SYS_VECTOR, 0, 1, 1, 0, 1, "GridFun object", SYS_ERROR_NULLOBJECT},
        {SYS_VECTOR, 0, 2, 1, 1, 1, "State RotAng object", SYS_ERROR_NULLOBJECT},
        {SYS_VECTOR, 0, 1, 1, 1, 0, "HashTable of CoordSys object", SYS_ERROR_NULLOBJECT},
    };
    for (const Case& k : cases)
    {
        State st(8, SYS_NODE, 0, k.datatype, k.gridfun ? r.mesh->gf : nullptr);
        if (k.hash)
            vis_StateSetHashTable(st.s, 2100, r.hash);
        vis_StateSetSystem(st.s, k.system);
        std::vector<float> v(8, 2.0f);
        // A complexmode of 1 in the table means the mode is never touched. The other row stores
        // its data as real and imaginary parts first and then switches the mode to 1, so complex
        // data is present in a form the transform refuses.
        if (k.complexmode != 1)
        {
            vis_StateSetComplexMode(st.s, SYS_COMPLEX_REALIMAGINARY);
            vis_StateSetData(st.s, 2, v.data());
            vis_StateSetComplexMode(st.s, k.complexmode == 3 ? 1 : k.complexmode);
        }
        else
            vis_StateSetData(st.s, 2, v.data());
        cap.clear();
        vis_StateTransform(st.s, k.target, nullptr);
        ASSERT_FALSE(cap.reports().empty()) << k.text;
        EXPECT_EQ(cap.reports().back().name, "vis_StateTransform");
        EXPECT_EQ(cap.reports().back().text, k.text);
        EXPECT_EQ(vis_StateError(st.s), k.code) << k.text;
        std::vector<float> got = st.get(2);
        for (float x : got)
            EXPECT_FLOAT_EQ(x, 2.0f) << k.text;
    }
}

TEST(KitStateTransform, ScalarsAndEmptyStatesAreLeftAlone)
{
    ReportCapture cap;
    Rotated r;
    for (int datatype : {SYS_SCALAR, 13, SYS_VECTOR})
    {
        // No hash table is attached, which is an error for a vector state with data. A scalar,
        // type 13 or an empty vector state must return before that matters, with the system still
        // 0.
        State st(8, SYS_NODE, 0, datatype, r.mesh->gf);
        if (datatype != SYS_VECTOR)
            st.set(2, {4, 4, 4});
        vis_StateTransform(st.s, 1, nullptr);
        int sys = -1;
        vis_StateGetSystem(st.s, &sys);
        EXPECT_EQ(sys, 0) << datatype;
        EXPECT_EQ(vis_StateError(st.s), 0);
    }
    EXPECT_TRUE(cap.reports().empty());
}

TEST(KitStateTransform, MissingSystemNamesIndexAndId)
{
    ReportCapture cap;
    Rotated r;
    vis_ConnectSetNodeAssoc(r.mesh->c, 4, 3, 7);
    State st(8, SYS_NODE, 0, SYS_VECTOR, r.mesh->gf);
    vis_StateSetHashTable(st.s, 2100, r.hash);
    st.set(2, {1, 0, 0});
    st.set(3, {1, 0, 0});
    vis_StateTransform(st.s, 1, nullptr);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "CoordSys object, index= 3, csysid= 7");
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_NULLOBJECT);
    // node 2 came before the failure and was turned; node 3 was not
    EXPECT_NEAR(st.get(2)[1], -std::sqrt(0.5), 1e-6);
    EXPECT_FLOAT_EQ(st.get(3)[0], 1.0f);
}

TEST(KitStateTransform, DirCosIdentityPerPointAndSection)
{
    std::unique_ptr<Mesh> mesh(stateops_fixtures::hexRow({0, 1}));
    State st(1, SYS_ELEM, 1, SYS_VECTOR, mesh->gf);
    vis_StateSetDataSect(st.s, 1, 2);
    vis_StateSetSection(st.s, 0);
    // Eight points times two sections give 16 matrices of nine floats. The last nine floats are a
    // guard: slot 144 must still be -7 after the call.
    std::vector<float> m(9 * 8 * 2 + 9, -7.0f);
    vis_StateDirCos(st.s, 1, m.data());
    for (int p = 0; p < 16; p++)
        for (int q = 0; q < 9; q++)
            ASSERT_FLOAT_EQ(m[(size_t)p * 9 + q], (q % 4 == 0) ? 1.0f : 0.0f) << p << " " << q;
    EXPECT_FLOAT_EQ(m[16 * 9], -7.0f);
}

// A shell stress given in the material systems of two quadrilaterals is
// brought to global, mapped to the nodes, and its extreme node found.
TEST(KitStateTransform, ShellStressToGlobalMappedToNodesAndItsExtremeFound)
{
    // local x of code -1 runs along dx/dr, here global +y
    Mesh mesh({{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {0, 2, 0}, {-1, 2, 0}},
              {{SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 3, 4}}, {SYS_SHAPE_QUADRILATERAL, 0, {2, 5, 6, 3}}});
    vis_ConnectSetElemAssoc(mesh.c, 4, 1, -1);
    vis_ConnectSetElemAssoc(mesh.c, 4, 2, -1);
    // Gives node 5 a second number, 505, that differs from its index: the extent below must report
    // index 5.
    vis_ConnectSetNodeAssoc(mesh.c, 10, 5, 505);
    State st(2, SYS_ELEM, 0, SYS_TENSOR, mesh.gf);
    vis_StateSetSystem(st.s, 3);
    st.set(1, {4, 0, 0, 0, 0, 0});
    st.set(2, {10, 0, 0, 0, 0, 0});
    vis_StateTransform(st.s, 0, nullptr);
    ASSERT_EQ(vis_StateError(st.s), 0);
    std::vector<float> v = st.get(2);
    // Local x is global y, so the local xx stress 10 of element 2 moves to slot 1, global yy, and
    // slots 0 and 3 end up at zero.
    EXPECT_NEAR(v[0], 0.0f, 1e-5);
    EXPECT_NEAR(v[1], 10.0f, 1e-5);
    EXPECT_NEAR(v[3], 0.0f, 1e-5);

    State nodes(6, SYS_NODE, 0, SYS_TENSOR, mesh.gf);
    // Averaging at shared nodes needs both elements in the same axes, hence the transform first.
    // Node 2 belongs to both and gets (4 + 10) / 2 = 7; node 1 belongs to element 1 only and gets
    // 4.
    vis_StateMap(nodes.s, st.s, nullptr);
    ASSERT_EQ(vis_StateError(nodes.s), 0);
    EXPECT_NEAR(nodes.get(2)[1], 7.0f, 1e-5);
    EXPECT_NEAR(nodes.get(1)[1], 4.0f, 1e-5);
    vis_StateSetDerive(nodes.s, 332); // yy
    float ext[2];
    int ids[2], child[2];
    vis_StateExtentLoc(nodes.s, nullptr, ext, ids, child);
    // Slot 1 holds the maximum and slot 0 the minimum. Nodes 5 and 6 share 10, nodes 1 and 4 share
    // 4; the lower index is expected in both cases.
    EXPECT_NEAR(ext[1], 10.0f, 1e-5);
    EXPECT_EQ(ids[1], 5);
    EXPECT_NEAR(ext[0], 4.0f, 1e-5);
    EXPECT_EQ(ids[0], 1);
}

TEST(KitStateTransform, DirectionCosineStateAndRotationAngles)
{
    std::unique_ptr<Mesh> mesh(stateops_fixtures::hexRow({0, 1}));
    vis_ConnectSetElemAssoc(mesh->c, 4, 1, -6);
    // local x along global y, local y along global -x
    State dc(1, SYS_ELEM, 0, SYS_GENERALTENSOR, mesh->gf);
    dc.set(1, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    State st(1, SYS_ELEM, 0, SYS_VECTOR, mesh->gf);
    vis_StateSetObject(st.s, 2090, dc.s);
    vis_StateSetSystem(st.s, 1);
    // The global vector is the local components times the rows of dc: 1 * (0, 1, 0) + 2 * (-1, 0,
    // 0) = (-2, 1, 0).
    st.set(1, {1, 2, 0});
    vis_StateTransform(st.s, 0, nullptr);
    ASSERT_EQ(vis_StateError(st.s), 0);
    std::vector<float> v = st.get(1);
    EXPECT_NEAR(v[0], -2.0f, 1e-6);
    EXPECT_NEAR(v[1], 1.0f, 1e-6);
    float m[9];
    vis_StateSetSystem(st.s, 1);
    vis_StateDirCos(st.s, 1, m);
    EXPECT_FLOAT_EQ(m[1], 1.0f);
    EXPECT_FLOAT_EQ(m[3], -1.0f);

    // rotation angles in degrees: a quarter turn about z, there and back
    State ra(1, SYS_ELEM, 0, SYS_VECTOR, mesh->gf);
    ra.set(1, {0, 0, 90});
    State rs(1, SYS_ELEM, 0, SYS_VECTOR, mesh->gf);
    vis_StateSetObject(rs.s, 2091, ra.s);
    rs.set(1, {1, 0, 0});
    vis_StateTransform(rs.s, 2, nullptr);
    ASSERT_EQ(vis_StateError(rs.s), 0);
    v = rs.get(1);
    EXPECT_NEAR(v[0], 0.0f, 1e-6);
    // Either sense of the turn is accepted here; the way back must restore (1, 0, 0).
    EXPECT_NEAR(std::fabs(v[1]), 1.0f, 1e-6);
    vis_StateTransform(rs.s, 0, nullptr);
    v = rs.get(1);
    EXPECT_NEAR(v[0], 1.0f, 1e-6);
    EXPECT_NEAR(v[1], 0.0f, 1e-6);
}

TEST(KitStateTransform, TransformValueTable)
{
    const float c = (float)std::sqrt(0.5);
    const float R[9] = {c, c, 0, -c, c, 0, 0, 0, 1};
    const float six[6] = {1, 0, 0, 0, 1, 0};
    float out[9];
    // The six values are two vectors turned separately: (1, 0, 0) gives (c, -c, 0) and (0, 1, 0)
    // gives (c, c, 0).
    vis_StateTransformValue(SYS_SIXDOF, 0, 1, six, out, R);
    EXPECT_NEAR(out[0], c, 1e-6);
    EXPECT_NEAR(out[1], -c, 1e-6);
    EXPECT_NEAR(out[3], c, 1e-6);
    EXPECT_NEAR(out[4], c, 1e-6);
    // a general tensor: the identity stays the identity
    const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // R times its transpose is I, so this holds whichever way the tensor is turned.
    vis_StateTransformValue(SYS_GENERALTENSOR, 0, 0, I, out, R);
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(out[k], I[k], 1e-6);
}
} // namespace test_statetran
