/*
 * Checks the energy and sizing calls of the element checks on two unit cubes, whose volume and
 * edge length of 1 let the expected numbers be worked out by hand. Stress and strain states go
 * into vis_ElemChkEnergy, which fills a strain energy and an error energy per element;
 * vis_ElemChkAdapt turns such a pair into new element sizes. The tests of the size formula write
 * the energies directly, so they do not depend on the energy step. Refused calls are checked for
 * their error code, their captured report and outputs left as they were.
 */
#include "elemchk_fixtures.h"
#include "kit/kit_test_util.h"
#include "vis_elemchk.h"
#include "vis_group.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace test_elemchkerr
{
using elemchk_fixtures::Chk;
using elemchk_fixtures::Mesh;

// Two unit cubes in a row along x sharing the face at x = 1.
std::unique_ptr<Mesh> twoCubes(int prop1, int prop2)
{
    // Nodes 1-4 lie at x = 0, 5-8 at x = 1 and 9-12 at x = 2. The last four nodes of the first
    // cube are thus the first four of the second, and these shared numbers are what joins the
    // cubes.
    std::vector<std::vector<double>> xyz;
    const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int x = 0; x < 3; x++)
        for (auto& q : sq)
            xyz.push_back({(double)x, q[0], q[1]});
    return std::make_unique<Mesh>(
        xyz, std::vector<elemchk_fixtures::Elem>{
                 {SYS_SHAPE_HEXAHEDRON, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 1, prop1},
                 {SYS_SHAPE_HEXAHEDRON, 0, {5, 6, 7, 8, 9, 10, 11, 12}, 1, prop2}});
}

// Owns one state handle from construction to the end of the scope. Copying is deleted because two
// copies would both end the same handle.
struct State
{
    vis_State* s = vis_StateBegin();
    State() = default;
    ~State() { vis_StateEnd(s); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    double value(int id)
    {
        // Starts at -1 so that a query that writes nothing cannot pass for a zero energy or error.
        double v = -1.0;
        vis_StateDatadv(s, 1, &id, &v);
        return v;
    }
    int flag(int id)
    {
        int f = 0;
        vis_StateDataStat(s, 1, &id, &f);
        return f;
    }
};

// element-node tensors, the same six values at every node of each element
void fillTensors(State& st, vis_GridFun* gf, const std::vector<std::vector<double>>& perElem,
                 int engstrain)
{
    vis_StateSetObject(st.s, VIS_GRIDFUN, gf);
    vis_StateDef(st.s, (int)perElem.size(), SYS_ELEM, SYS_NODE, SYS_TENSOR);
    vis_StateSetEngStrain(st.s, engstrain);
    for (size_t e = 0; e < perElem.size(); e++)
    {
        // Eight nodes of six components make 48 values per element, so this helper fits only
        // elements with eight nodes.
        std::vector<double> v;
        for (int n = 0; n < 8; n++)
            v.insert(v.end(), perElem[e].begin(), perElem[e].end());
        vis_StateSetDatadv(st.s, (int)e + 1, v.data());
    }
}

TEST(ElemChkEnergy, ConstantFieldHasNoErrorAndNeedsNoNewSizes)
{
    auto m = twoCubes(1, 1);
    Chk chk(m->gf);
    State sig, eps, U, E, size;
    fillTensors(sig, m->gf, {{1, 2, 3, 0.5, 0, 0}, {1, 2, 3, 0.5, 0, 0}}, 1);
    fillTensors(eps, m->gf, {{0.1, 0.2, 0.3, 0.05, 0, 0}, {0.1, 0.2, 0.3, 0.05, 0, 0}}, 1);
    vis_ElemChkEnergy(chk.p, sig.s, eps.s, nullptr, U.s, E.s);
    ASSERT_EQ(vis_ElemChkError(chk.p), 0);
    for (int e = 1; e <= 2; e++)
    {
        // Half of stress times strain over a volume of 1: 0.1 + 0.4 + 0.9 + 0.025 = 1.425, halved
        // to 0.7125. The shear product 0.5 * 0.05 enters once because the strains are flagged as
        // engineering strains.
        EXPECT_NEAR(U.value(e), 0.5 * (0.1 + 0.4 + 0.9 + 0.025), 1e-6);
        EXPECT_NEAR(E.value(e), 0.0, 1e-15);
    }
    vis_ElemChkAdapt(chk.p, U.s, E.s, nullptr, size.s);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    // Zero error is no failure: the call reports 0, yet both elements keep a status of 0.
    EXPECT_EQ(size.flag(1), 0);
    EXPECT_EQ(size.flag(2), 0);
}

TEST(ElemChkEnergy, JumpBetweenPropertiesIsNoError)
{
    for (int sameProp : {0, 1})
    {
        auto m = twoCubes(1, sameProp ? 1 : 2);
        Chk chk(m->gf);
        State sig, eps, U, E;
        // Stress and strain jump from 1 to 3 at the shared face. Under one property number the
        // jump counts as error; under two, each cube is judged by itself, is constant and has
        // none.
        fillTensors(sig, m->gf, {{1, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}}, 1);
        fillTensors(eps, m->gf, {{1, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}}, 1);
        vis_ElemChkEnergy(chk.p, sig.s, eps.s, nullptr, U.s, E.s);
        ASSERT_EQ(vis_ElemChkError(chk.p), 0);
        if (sameProp)
            EXPECT_GT(E.value(1), 0.1);
        else
            EXPECT_NEAR(E.value(1), 0.0, 1e-15);
    }
}

TEST(ElemChkEnergy, TensorShearsAreDoubledWithoutTheEngineeringFlag)
{
    for (int eng : {0, 1})
    {
        auto m = twoCubes(1, 1);
        Chk chk(m->gf);
        State sig, eps, U, E;
        fillTensors(sig, m->gf, {{0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0}}, 0);
        fillTensors(eps, m->gf, {{0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0}}, eng);
        vis_ElemChkEnergy(chk.p, sig.s, eps.s, nullptr, U.s, E.s);
        // Only one shear component is set, to 1 in both states. Read as engineering strain it
        // gives 0.5 * 1 * 1 = 0.5; read as tensor strain it is doubled first, giving 0.5 * 1 * 2 =
        // 1.
        EXPECT_NEAR(U.value(2), eng ? 0.5 : 1.0, 1e-12);
    }
}

TEST(ElemChkEnergy, RefusedInputLeavesTheOutputs)
{
    kittest::ReportCapture cap;
    auto m = twoCubes(1, 1);
    State sig, eps, U, E;
    fillTensors(sig, m->gf, {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}, 1);
    fillTensors(eps, m->gf, {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}, 1);
    // This checker has no grid function, so the call stops at the missing object even though both
    // input states are filled.
    Chk none;
    vis_ElemChkEnergy(none.p, sig.s, eps.s, nullptr, U.s, E.s);
    EXPECT_EQ(vis_ElemChkError(none.p), SYS_ERROR_NULLOBJECT);
    Chk chk(m->gf);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 3, SYS_ELEM, SYS_FACE);
    vis_ElemChkEnergy(chk.p, sig.s, eps.s, g, U.s, E.s);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_VALUE);
    vis_GroupEnd(g);
    // The -1 start values show that the 0 expected for n was written by the inquiry.
    int n = -1, parent = -1, child = -1, datatype = -1;
    vis_StateInq(U.s, &n, &parent, &child, &datatype);
    EXPECT_EQ(n, 0); // never defined
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "GridFun object");
    EXPECT_EQ(cap.reports()[1].text, "Group object");
    EXPECT_EQ(cap.reports()[1].name, "vis_ElemChkEnergy");
}

// energies given directly for the sizing (states store single precision)
void fillScalars(State& st, std::vector<double> v)
{
    vis_StateDef(st.s, (int)v.size(), SYS_ELEM, 0, SYS_SCALAR);
    for (size_t e = 0; e < v.size(); e++)
        vis_StateSetDatadv(st.s, (int)e + 1, &v[e]);
}

TEST(ElemChkAdapt, SizesFollowTheRatiosWithAndWithoutSmallestFactor)
{
    auto m = twoCubes(1, 1);
    Chk chk(m->gf);
    State U, E, size;
    fillScalars(U, {1, 1});
    fillScalars(E, {0.5, 0.125});
    // The allowed error per element is the target times the root of total energy over element
    // count. U sums to 2 and E to 0.625, so ea = 0.1 * sqrt(2.625 / 2), about 0.1146. Parameter 1
    // is not set here, so 0.1 is the target in force by default.
    const double ea = 0.1 * std::sqrt(2.625 / 2.0);
    // The larger error asks for the smaller element: r1 is about 0.483 and r2 about 0.637.
    const double r1 = std::pow(ea / std::sqrt(0.5), 0.4), r2 = std::pow(ea / std::sqrt(0.125), 0.4);
    vis_ElemChkAdapt(chk.p, U.s, E.s, nullptr, size.s);
    EXPECT_NEAR(size.value(1), r1, 1e-6); // the cube's size is 1
    EXPECT_NEAR(size.value(2), r2, 1e-6);
    vis_ElemChkSetParamd(chk.p, 2, 0.2);
    vis_ElemChkAdapt(chk.p, U.s, E.s, nullptr, size.s);
    EXPECT_NEAR(size.value(1), 0.2, 1e-6);
    // With a smallest factor the ratios are stretched linearly so that the smallest, r1, lands on
    // 0.2 while 1 stays 1. For r2 that gives 0.2 + 0.154 * 0.8 / 0.517, about 0.439.
    EXPECT_NEAR(size.value(2), 0.2 + (r2 - r1) * 0.8 / (1.0 - r1), 1e-6);
}

TEST(ElemChkAdapt, AllRatiosOneWithSmallestFactorKeepTheSize)
{
    // target 0.5, T = 8 over two elements: the allowed error is 1 = sqrt(e)
    auto m = twoCubes(1, 1);
    Chk chk(m->gf);
    State U, E, size;
    fillScalars(U, {3, 3});
    fillScalars(E, {1, 1});
    vis_ElemChkSetParamd(chk.p, 1, 0.5);
    vis_ElemChkSetParamd(chk.p, 2, 0.2);
    // Both ratios are 1 here, so the stretch used in the test above would divide zero by zero (1 -
    // r1 = 0). The size has to stay 1 instead.
    vis_ElemChkAdapt(chk.p, U.s, E.s, nullptr, size.s);
    EXPECT_EQ(vis_ElemChkError(chk.p), 0);
    EXPECT_NEAR(size.value(1), 1.0, 1e-12);
    EXPECT_NEAR(size.value(2), 1.0, 1e-12);
}

TEST(ElemChkAdapt, ErrorsLeaveTheSizesAlone)
{
    kittest::ReportCapture cap;
    auto m = twoCubes(1, 1);
    Chk chk(m->gf);
    State U, E, size;
    fillScalars(U, {0, 0});
    fillScalars(E, {1, 1});
    fillScalars(size, {7, 7});
    vis_ElemChkAdapt(chk.p, U.s, E.s, nullptr, size.s);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_COMPUTE);
    EXPECT_EQ(size.value(1), 7.0);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, 0);
    // E also serves as the strain energy, so the total is 2 and the zero-total error cannot be
    // what stops this call.
    vis_ElemChkAdapt(chk.p, E.s, E.s, g, size.s);
    EXPECT_EQ(vis_ElemChkError(chk.p), SYS_ERROR_VALUE);
    EXPECT_EQ(size.value(2), 7.0);
    vis_GroupEnd(g);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "Strain energy total is zero");
    EXPECT_EQ(cap.reports()[1].text, "Group object");
    EXPECT_EQ(cap.reports()[1].name, "vis_ElemChkAdapt");
}
} // namespace test_elemchkerr
