/*
 * Checks how values move between elements and nodes, how derivatives are formed, and how groups
 * and sorted id lists are made from a state. The tests build a small mesh, usually a row of
 * hexahedra along x, fill a source state with values simple enough to work out by hand, run one
 * operation and compare the target entity by entity. Numbered parameters set on a state choose the
 * reduction, so they have to be set before the call that uses them. Refusal cases look at the
 * report text and the error code, and several also check that the target kept its values.
 */
#include "kit/kit_test_util.h"
#include "kit/results/stateops_fixtures.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_stateops.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace test_statemap
{
using kittest::ReportCapture;
using stateops_fixtures::Mesh;
using stateops_fixtures::State;

// Owns a row of hexahedra with a plane of four nodes at each x given: n positions make 4 * n nodes
// and n - 1 elements. States take the bare pointer from gf(), so a Row is declared before them and
// outlives them.
struct Row
{
    std::unique_ptr<Mesh> mesh;
    explicit Row(const std::vector<double>& xs) : mesh(stateops_fixtures::hexRow(xs)) {}
    vis_GridFun* gf() { return mesh->gf; }
};

// element values 1 and 3 on two hexahedra sharing nodes 5..8, mapped to
// the nodes with parameter 7 = code
std::vector<float> elemToNode(const std::vector<double>& xs, int code, std::vector<float> v,
                              int param3 = 0, std::vector<int>* flags = nullptr)
{
    // Two elements and twelve nodes are fixed below, so xs needs exactly three positions. Nodes
    // 1..4 touch only the first element and 9..12 only the second.
    Row row(xs);
    State e(2, SYS_ELEM, 0, SYS_SCALAR, row.gf());
    e.set(1, {v[0]});
    e.set(2, {v[1]});
    State n(12, SYS_NODE, 0, SYS_SCALAR, row.gf());
    vis_StateSetParami(n.s, 7, code);
    vis_StateSetParami(n.s, 3, param3);
    vis_StateMap(n.s, e.s, nullptr);
    EXPECT_EQ(vis_StateError(n.s), 0);
    std::vector<float> out;
    for (int id = 1; id <= 12; id++)
    {
        // A node without data becomes NaN, which compares equal to nothing and so cannot pass for
        // a mapped value. Entry i of the result is node i + 1.
        out.push_back(n.flag(id) ? n.get(id)[0] : NAN);
        if (flags)
            flags->push_back(n.flag(id));
    }
    return out;
}

TEST(KitStateMap, ElementToNodeReductions)
{
    // The entries checked are nodes 1, 6 and 11. Node 6 sees both 1 and 3: code 8 gives the mean
    // 2, 9 the smaller, 10 the larger, and 14 the difference 3 - 1, which is 0 where a single
    // element contributes. Codes 11 and 12 match 9 and 10 here because both values are positive.
    struct Case
    {
        int code;
        float first, shared, last;
    } cases[] = {{8, 1, 2, 3}, {14, 0, 2, 0}, {9, 1, 1, 3}, {10, 1, 3, 3}, {12, 1, 3, 3}, {11, 1, 1, 3}};
    for (const Case& k : cases)
    {
        std::vector<float> v = elemToNode({0, 1, 2}, k.code, {1, 3});
        EXPECT_FLOAT_EQ(v[0], k.first) << k.code;
        EXPECT_FLOAT_EQ(v[5], k.shared) << k.code;
        EXPECT_FLOAT_EQ(v[10], k.last) << k.code;
    }
}

TEST(KitStateMap, WeightedMeanFavoursTheSmallElementAndSkipsOneOfNoSize)
{
    // volumes 1 and 3: weights 8 and 8/3
    std::vector<float> v = elemToNode({0, 1, 4}, 1, {1, 3});
    // The shared node gets (8 * 1 + 8/3 * 3) / (8 + 8/3) = 16 / (32/3) = 1.5. Node 1 has one
    // contributor, so its weight cancels out.
    EXPECT_NEAR(v[5], 1.5f, 1e-5);
    EXPECT_NEAR(v[0], 1.0f, 1e-6);
    // the second element has no volume: it gives nothing
    std::vector<int> flags;
    v = elemToNode({0, 1, 1}, 1, {1, 3}, 0, &flags);
    EXPECT_FLOAT_EQ(v[5], 1.0f);
    EXPECT_EQ(flags[10], 0);
}

TEST(KitStateMap, AllZeroElementsSkippedUnderParameter3)
{
    // The second element holds only zero and is passed over: the shared node stays at 4 and node
    // 11, which has no other element, gets no data. With the parameter at 0 the same zero counts,
    // and the mean is (4 + 0) / 2 = 2.
    std::vector<float> v = elemToNode({0, 1, 2}, 8, {4, 0}, 1);
    EXPECT_FLOAT_EQ(v[5], 4.0f);
    EXPECT_TRUE(std::isnan(v[10]));
    v = elemToNode({0, 1, 2}, 8, {4, 0}, 0);
    EXPECT_FLOAT_EQ(v[5], 2.0f);
}

TEST(KitStateMap, NodesNoElementReachesKeepTheirValues)
{
    Row row({0, 1, 2});
    State e(2, SYS_ELEM, 0, SYS_SCALAR, row.gf());
    e.set(1, {1});
    e.set(2, {3});
    State n(12, SYS_NODE, 0, SYS_SCALAR, row.gf());
    n.set(10, {7});
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, 0);
    // Only the first element takes part, so node 6 gets 1 and not the mean 2. Nodes 9..12 are out
    // of reach: node 10 keeps its 7 and node 11 stays without data.
    vis_GroupSetIndex(g, 1, 1);
    vis_StateMap(n.s, e.s, g);
    EXPECT_FLOAT_EQ(n.get(6)[0], 1.0f);
    EXPECT_FLOAT_EQ(n.get(10)[0], 7.0f);
    EXPECT_EQ(n.flag(10), 1);
    EXPECT_EQ(n.flag(11), 0);
    vis_GroupEnd(g);
}

TEST(KitStateMap, NodeToElementReductionsAndRefusals)
{
    ReportCapture cap;
    Row row({0, 1});
    State n(8, SYS_NODE, 0, SYS_SCALAR, row.gf());
    for (int id = 1; id <= 8; id++)
        n.set(id, {id <= 4 ? 2.0f : -3.0f});
    // Four nodes hold 2 and four hold -3, so the mean is -0.5. The mixed signs separate codes that
    // agree on positive values: 9 and 10 take the smallest and largest by sign, 11 and 12 the
    // smallest and largest by magnitude with the sign kept.
    struct Case
    {
        int code;
        float want;
    } cases[] = {{8, -0.5f}, {9, -3}, {10, 2}, {11, 2}, {12, -3}, {13, -0.5f}};
    for (const Case& k : cases)
    {
        State e(1, SYS_ELEM, 0, SYS_SCALAR, row.gf());
        vis_StateSetParami(e.s, 6, k.code);
        vis_StateMap(e.s, n.s, nullptr);
        EXPECT_NEAR(e.get(1)[0], k.want, 1e-6) << k.code;
        double d = 0;
        // Read once under the code left by the previous round, then again after the change. Only
        // the second result is checked, and it has to follow the new code.
        vis_StateDataElemdv(n.s, 1, &d);
        vis_StateSetParami(n.s, 6, k.code);
        vis_StateDataElemdv(n.s, 1, &d);
        EXPECT_NEAR(d, k.want, 1e-6) << k.code;
    }
    // With a child type the target holds one value per corner, so no reduction takes place: the
    // eight node values are copied in the order of the element's nodes.
    State en(1, SYS_ELEM, 1, SYS_SCALAR, row.gf());
    vis_StateMap(en.s, n.s, nullptr);
    std::vector<float> v = en.get(1);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0], 2.0f);
    EXPECT_FLOAT_EQ(v[7], -3.0f);
    // This point lies on the face of nodes 5..8, which all hold -3, so interpolation gives -3 and
    // not the element mean of -0.5.
    const double centre[3] = {0, 0, 1};
    double at = 0;
    vis_StateDataElemRSTdv(n.s, 1, centre, &at);
    EXPECT_NEAR(at, -3.0, 1e-9);

    State other(8, SYS_NODE, 0, SYS_SCALAR, row.gf());
    other.set(1, {5});
    cap.clear();
    vis_StateMap(other.s, n.s, nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Non matching entity types");
    EXPECT_EQ(vis_StateError(other.s), SYS_ERROR_OPERATION);
    EXPECT_FLOAT_EQ(other.get(1)[0], 5.0f);
}

TEST(KitStateMap, RefusalsOfTheMapping)
{
    ReportCapture cap;
    Row row({0, 1});
    State n(8, SYS_NODE, 0, SYS_VECTOR, row.gf());
    n.set(1, {1, 2, 3});
    State sec(1, SYS_ELEM, 0, SYS_VECTOR, row.gf());
    vis_StateSetDataSect(sec.s, 1, 2);
    State cpx(1, SYS_ELEM, 0, SYS_VECTOR, row.gf());
    vis_StateSetComplexMode(cpx.s, SYS_COMPLEX_REALIMAGINARY);
    // Setting the real/imaginary mode first makes the state complex. Selecting only the real part
    // afterwards is what the mapping refuses.
    vis_StateSetComplexMode(cpx.s, SYS_COMPLEX_REAL);
    State scalar(1, SYS_ELEM, 0, SYS_SCALAR, row.gf());
    State face(1, SYS_FACE, 0, SYS_VECTOR, row.gf());
    // The source is the same node vector state for each row, and each target differs in one
    // respect that the mapping does not accept.
    struct Case
    {
        vis_State* target;
        const char* text;
    } cases[] = {
        {face.s, "Not node or element state"},
        {cpx.s, "Map requires real/imaginary data"},
        {sec.s, "Sections defined"},
        {scalar.s, "Non matching derived type"},
    };
    for (const Case& k : cases)
    {
        cap.clear();
        vis_StateMap(k.target, n.s, nullptr);
        ASSERT_EQ(cap.reports().size(), 1u) << k.text;
        EXPECT_EQ(cap.reports()[0].name, "vis_StateMap");
        EXPECT_EQ(cap.reports()[0].text, k.text);
        EXPECT_EQ(vis_StateError(k.target), SYS_ERROR_OPERATION);
    }
    // several sections of one element cannot go to one node value
    State multi(1, SYS_ELEM, 0, SYS_VECTOR, row.gf());
    vis_StateSetDataSect(multi.s, 1, 2);
    // Two sections of three components each, six numbers in one store.
    multi.set(1, {1, 1, 1, 2, 2, 2});
    vis_StateSetSection(multi.s, 0);
    cap.clear();
    vis_StateMap(n.s, multi.s, nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Multiple section element parent state");
    // The refused call left the vector stored at the start of the test in place.
    EXPECT_FLOAT_EQ(n.get(1)[2], 3.0f);
}

// element-node values of element e
std::vector<float> elemNodes(State& s, int e)
{
    return s.get(e);
}

TEST(KitStateMap, ElemNodeByClassesKeepsPartsApart)
{
    Row row({0, 1, 2});
    State src(2, SYS_ELEM, 0, SYS_SCALAR, row.gf());
    src.set(1, {1});
    src.set(2, {3});
    vis_IdTran* parts = vis_IdTranBegin();
    vis_IdTranDef(parts, 2);
    vis_IdTranSetId(parts, 1, 1);
    vis_IdTranSetId(parts, 2, 2);
    State en(2, SYS_ELEM, 1, SYS_SCALAR, row.gf());
    // The classes keep the two elements from being averaged together: each sees its own value at
    // the shared nodes, where a mapping without them would give 2.
    vis_StateMapElemNode(en.s, src.s, nullptr, parts);
    EXPECT_EQ(vis_StateError(en.s), 0);
    std::vector<float> a = elemNodes(en, 1), b = elemNodes(en, 2);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_FLOAT_EQ(a[5], 1.0f); // node 6, shared, seen from the first part
    EXPECT_FLOAT_EQ(b[1], 3.0f); // node 6 again from the second part

    // a run of elements without a class id is one class, every element in it
    vis_IdTranSetId(parts, 1, 0);
    vis_IdTranSetId(parts, 2, 0);
    State run(2, SYS_ELEM, 1, SYS_SCALAR, row.gf());
    vis_StateMapElemNode(run.s, src.s, nullptr, parts);
    EXPECT_EQ(run.flag(1), 1);
    EXPECT_EQ(run.flag(2), 1);
    a = elemNodes(run, 1);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_FLOAT_EQ(a[0], 1.0f);
    // With both elements in one class, shared node 6 is the mean (1 + 3) / 2 = 2. Nodes 1 and 12
    // still have one contributor each.
    EXPECT_FLOAT_EQ(a[5], 2.0f);
    EXPECT_FLOAT_EQ(elemNodes(run, 2)[7], 3.0f);
    vis_IdTranEnd(parts);
}

TEST(KitStateMap, MidsideInterpolatedOrClamped)
{
    // an 8-node quadrilateral
    Mesh mesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}},
              {{SYS_SHAPE_QUADRILATERAL, 3, {1, 2, 3, 4, 5, 6, 7, 8}}});
    int m = 0, pos[8];
    // Asks the mesh for the nodes of the first edge instead of assuming their numbers. They come
    // as end, midside, end.
    vis_ConnectElemCnn(mesh.c, SYS_EDGE, 1, 1, &m, pos);
    ASSERT_EQ(m, 3);
    const int a = pos[0], mid = pos[1], b = pos[2];
    // The ends are 0 and 2 and the midside starts at 5. Mode 19 replaces it by the mean 1, mode 20
    // only pulls it back into the range of the ends, which gives 2.
    for (int mode : {19, 20})
    {
        State n(8, SYS_NODE, 0, SYS_SCALAR, mesh.gf);
        for (int id = 1; id <= 8; id++)
            n.set(id, {5});
        n.set(a, {0});
        n.set(b, {2});
        vis_StateSetParami(n.s, 18, mode);
        vis_StateMidside(n.s, nullptr);
        EXPECT_EQ(vis_StateError(n.s), 0);
        EXPECT_FLOAT_EQ(n.get(mid)[0], mode == 19 ? 1.0f : 2.0f) << mode;
        EXPECT_FLOAT_EQ(n.get(a)[0], 0.0f);
    }
    // a linear mesh has no midside nodes to change
    Row row({0, 1});
    State lin(8, SYS_NODE, 0, SYS_SCALAR, row.gf());
    for (int id = 1; id <= 8; id++)
        lin.set(id, {(float)id});
    // Each node holds its own number, so a change to any of them would show.
    vis_StateMidside(lin.s, nullptr);
    for (int id = 1; id <= 8; id++)
        EXPECT_FLOAT_EQ(lin.get(id)[0], (float)id);
}

// node values from the node coordinates
void field(State& s, vis_Connect* c, int nnode, int kind)
{
    // Kind 0 is a stretch (x, 0, 0), kind 1 a rotation (-y, x, 0) and kind 2 the scalar 2x. All
    // are linear, so their derivatives are constant and the same answer is expected at each point
    // of each element.
    for (int id = 1; id <= nnode; id++)
    {
        double x[3];
        vis_ConnectCoordsdv(c, 1, &id, (double(*)[3])x);
        if (kind == 0)
            s.set(id, {(float)x[0], 0, 0});
        else if (kind == 1)
            s.set(id, {(float)-x[1], (float)x[0], 0});
        else
            s.set(id, {(float)(2 * x[0])});
    }
}

TEST(KitStateDerivative, LinearFieldsOnHexahedra)
{
    ReportCapture cap;
    // The elements have lengths 1 and 2, so a derivative that ignored the size of the element
    // could not be right in both.
    Row row({0, 1, 3});
    State ux(12, SYS_NODE, 0, SYS_VECTOR, row.gf()), rot(12, SYS_NODE, 0, SYS_VECTOR, row.gf()),
        t(12, SYS_NODE, 0, SYS_SCALAR, row.gf());
    field(ux, row.mesh->c, 12, 0);
    field(rot, row.mesh->c, 12, 1);
    field(t, row.mesh->c, 12, 2);
    // For the rotation the curl is (0, 0, 2), while the strain vanishes because -1 and 1 cancel in
    // the shear term. The full gradient, func 4, runs row by row: entry 1 is dux/dy = -1 and entry
    // 3 is duy/dx = 1.
    struct Case
    {
        vis_State* source;
        int func, datatype, child;
        std::vector<float> want;
    } cases[] = {
        {ux.s, 3, SYS_TENSOR, 0, {1, 0, 0, 0, 0, 0}},
        {ux.s, 1, SYS_SCALAR, 0, {1}},
        {ux.s, 2, SYS_VECTOR, 0, {0, 0, 0}},
        {rot.s, 2, SYS_VECTOR, 0, {0, 0, 2}},
        {rot.s, 3, SYS_TENSOR, 1, {0, 0, 0, 0, 0, 0}},
        {rot.s, 4, SYS_GENERALTENSOR, 0, {0, -1, 0, 1, 0, 0, 0, 0, 0}},
        {t.s, 0, SYS_VECTOR, 1, {2, 0, 0}},
    };
    for (const Case& k : cases)
    {
        State d(2, SYS_ELEM, k.child, k.datatype, row.gf());
        vis_StateDerivative(d.s, 0, k.func, k.source, nullptr, 1.0f);
        EXPECT_EQ(vis_StateError(d.s), 0);
        for (int e = 1; e <= 2; e++)
        {
            std::vector<float> v = d.get(e);
            // With a child type the element has a result at each of its 8 corners, otherwise a
            // single one.
            const size_t points = k.child ? 8 : 1;
            ASSERT_EQ(v.size(), points * k.want.size()) << k.func;
            for (size_t p = 0; p < points; p++)
                for (size_t j = 0; j < k.want.size(); j++)
                    EXPECT_NEAR(v[p * k.want.size() + j], k.want[j], 1e-5)
                        << "func " << k.func << " elem " << e << " point " << p << " " << j;
        }
    }
    // oper 1 with factor -1 takes the derivative away again
    State d(2, SYS_ELEM, 0, SYS_VECTOR, row.gf());
    d.set(1, {5, 5, 5});
    d.set(2, {5, 5, 5});
    // The gradient of 2x is (2, 0, 0), so adding it with factor -1 gives 5 - 2 = 3 in x and leaves
    // y at 5.
    vis_StateDerivative(d.s, 1, 0, t.s, nullptr, -1.0f);
    EXPECT_NEAR(d.get(2)[0], 3.0f, 1e-5);
    EXPECT_NEAR(d.get(2)[1], 5.0f, 1e-5);

    // Func 3 gives a symmetric tensor of six values, so a target of nine is refused and receives
    // no data.
    State wrong(2, SYS_ELEM, 0, SYS_GENERALTENSOR, row.gf());
    cap.clear();
    vis_StateDerivative(wrong.s, 0, 3, ux.s, nullptr, 1.0f);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "");
    EXPECT_EQ(vis_StateError(wrong.s), SYS_ERROR_OPERATION);
    EXPECT_EQ(wrong.flag(1), 0);
}

// Lists the flagged indices in rising order, counted from 1, so a result can be compared directly
// with a literal list.
std::vector<int> flagged(vis_Group* g, int n)
{
    std::vector<int> out;
    for (int i = 1; i <= n; i++)
    {
        int f = 0;
        vis_GroupGetIndex(g, i, &f);
        if (f)
            out.push_back(i);
    }
    return out;
}

TEST(KitStateGroup, RangeAndDataTests)
{
    Row row({0, 1, 2, 3});
    State s(3, SYS_ELEM, 1, SYS_SCALAR, row.gf());
    s.set(1, {0, 0, 0, 0, 1.5f, 1.5f, 1.5f, 1.5f});
    s.set(2, {1.2f, 1.2f, 1.2f, 1.2f, 3, 3, 3, 3});
    s.set(3, {0, 0, 0, 0, 0, 0, 0, 0});
    const float range[2] = {1, 2};
    vis_StateSetGroupParamfv(s.s, 7, range);
    // One matching value is enough. Oper 7 takes element 1 for its 1.5 and element 2 for its 1.2,
    // both within 1..2. Oper 10 takes all three, for the values 0, 3 and 0 outside it.
    struct Case
    {
        int oper;
        std::vector<int> want;
    } cases[] = {{7, {1, 2}}, {10, {1, 2, 3}}, {8, {1, 2, 3}}, {9, {1, 2}}};
    for (const Case& k : cases)
    {
        vis_Group* g = vis_GroupBegin();
        vis_GroupDef(g, 3, SYS_ELEM, 0);
        vis_StateElemGroup(s.s, k.oper, nullptr, g);
        EXPECT_EQ(flagged(g, 3), k.want) << k.oper;
        vis_GroupEnd(g);
    }
    // within and outside the range, value by value
    s.set(1, {1.2f, 1.2f, 1.2f, 1.2f, 1.5f, 1.5f, 1.5f, 1.5f});
    s.set(2, {0, 0, 0, 0, 3, 3, 3, 3});
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 3, SYS_ELEM, 0);
    vis_StateElemGroup(s.s, 10, nullptr, g);
    EXPECT_EQ(flagged(g, 3), (std::vector<int>{2, 3}));
    // Emptied between the two calls, so that elements 2 and 3 flagged by the first cannot show up
    // in the result of the second.
    vis_GroupClear(g);
    vis_StateElemGroup(s.s, 7, nullptr, g);
    EXPECT_EQ(flagged(g, 3), (std::vector<int>{1}));
    vis_GroupEnd(g);

    ReportCapture cap;
    const float bad[2] = {0, 0};
    vis_StateSetGroupParamfv(s.s, 6, bad);
    EXPECT_EQ(cap.reports().back().text, "type= 6");
    State n(16, SYS_NODE, 0, SYS_SCALAR, row.gf());
    vis_Group* r = vis_GroupBegin();
    // Sized and typed to match the node state, so the kind of state is the reason for the refusal.
    vis_GroupDef(r, 16, SYS_NODE, 0);
    vis_StateElemGroup(n.s, 7, nullptr, r);
    EXPECT_EQ(cap.reports().back().text, "not element state");
    vis_GroupEnd(r);
}

TEST(KitStateGroup, LocalExtremes)
{
    Row row({0, 1, 2, 3});
    State s(3, SYS_ELEM, 0, SYS_SCALAR, row.gf());
    s.set(1, {1});
    s.set(2, {5});
    s.set(3, {2});
    // In the row 1, 5, 2 both ends are lower than their only neighbour and the middle is higher
    // than both. Oper 11 gives the minima, 12 the maxima and 13 both together.
    struct Case
    {
        int oper;
        std::vector<int> want;
    } cases[] = {{11, {1, 3}}, {12, {2}}, {13, {1, 2, 3}}};
    for (const Case& k : cases)
    {
        vis_Group* g = vis_GroupBegin();
        vis_GroupDef(g, 3, SYS_ELEM, 0);
        vis_StateElemGroup(s.s, k.oper, nullptr, g);
        EXPECT_EQ(flagged(g, 3), k.want) << k.oper;
        vis_GroupEnd(g);
    }
    // two equal neighbours are no extremes
    Row two({0, 1, 2});
    State flat(2, SYS_ELEM, 0, SYS_SCALAR, two.gf());
    flat.set(1, {4});
    flat.set(2, {4});
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, 0);
    vis_StateElemGroup(flat.s, 13, nullptr, g);
    EXPECT_TRUE(flagged(g, 2).empty());
    vis_GroupEnd(g);

    // node states: a peak is a maximum, a flat region neither
    Row one({0, 1});
    State n(8, SYS_NODE, 0, SYS_SCALAR, one.gf());
    State c(8, SYS_NODE, 0, SYS_SCALAR, one.gf());
    for (int id = 1; id <= 8; id++)
    {
        // All eight nodes belong to one element, so node 1 with 10 stands above its neighbours at
        // 0.
        n.set(id, {id == 1 ? 10.0f : 0.0f});
        c.set(id, {3});
    }
    vis_Group* r = vis_GroupBegin();
    vis_GroupDef(r, 8, SYS_NODE, 0);
    vis_StateNodeGroup(n.s, 12, nullptr, r);
    EXPECT_EQ(flagged(r, 8), (std::vector<int>{1}));
    vis_GroupClear(r);
    vis_StateNodeGroup(c.s, 13, nullptr, r);
    EXPECT_TRUE(flagged(r, 8).empty());
    vis_GroupEnd(r);
}

// Copies the table in its stored order, which is the sort order the tests compare.
std::vector<int> ids(vis_IdTran* t)
{
    int n = 0;
    vis_IdTranInq(t, &n);
    std::vector<int> out;
    for (int i = 1; i <= n; i++)
    {
        int id = 0;
        vis_IdTranGetId(t, i, &id);
        out.push_back(id);
    }
    return out;
}

TEST(KitStateSort, AscendingDescendingAndPairs)
{
    ReportCapture cap;
    State s(3, SYS_NODE, 0, SYS_SCALAR);
    s.set(1, {3});
    s.set(2, {1});
    s.set(3, {2});
    vis_IdTran* t = vis_IdTranBegin();
    vis_StateSortIdTran(s.s, nullptr, t);
    EXPECT_EQ(ids(t), (std::vector<int>{2, 3, 1}));
    // Turns the order round: the values 3, 1, 2 now give nodes 1, 3, 2.
    vis_StateSetParami(s.s, 2, 1);
    vis_StateSortIdTran(s.s, nullptr, t);
    EXPECT_EQ(ids(t), (std::vector<int>{1, 3, 2}));

    Row row({0, 1, 2});
    State en(2, SYS_ELEM, 1, SYS_SCALAR, row.gf());
    en.set(1, {5, 5, 5, 5, 5, 5, 5, -1});
    en.set(2, {6, 6, 6, 6, 6, 6, 6, 6});
    // Makes the sort give pairs of element and node position: 2 elements * 8 nodes * 2 ids = 32
    // entries. The table still holds three ids from the sort before and is resized by the call.
    vis_StateSetParami(en.s, 5, 0);
    vis_StateSortIdTran(en.s, nullptr, t);
    std::vector<int> p = ids(t);
    ASSERT_EQ(p.size(), 32u);
    // The smallest value, -1, is at the eighth node of element 1, so the first pair is (1, 8).
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 8);
    // Index 30 is the element of the last pair. The eight largest values are equal, so only the
    // element is checked and not the node.
    EXPECT_EQ(p[31 - 1], 2);

    State v(3, SYS_NODE, 0, SYS_VECTOR);
    v.set(1, {1, 2, 3});
    cap.clear();
    vis_StateSortIdTran(v.s, nullptr, t);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Scalar derived quantity required");
    // The refused sort left the 32 entries of the earlier one in the table.
    EXPECT_EQ(ids(t).size(), 32u);
    vis_IdTranEnd(t);
}
} // namespace test_statemap
