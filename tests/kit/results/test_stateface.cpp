/*
 * Checks how vis_State stores values on faces, elements and nodes of one-element meshes and how it
 * reads them back. A typical test attaches the grid function of a small mesh to a state, defines
 * the state, sets known values and reads them in another form, such as per face, per element or at
 * a natural point. Output buffers are often preset to -1, some with one slot too many, so that a
 * skipped or overlong write shows. Error tests compare two separate channels: the texts gathered
 * by ReportCapture and the code held by the state, which do not always move together.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_stateface
{
using kittest::ReportCapture;

// One unit hexahedron (nodes 1..8) or one two-node line.
struct Mesh
{
    // Mesh owns both handles. Tests declare it before the State that refers to gf, so reverse
    // destruction order ends the state first, then the grid function, then the connectivity.
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    explicit Mesh(int shape)
    {
        const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        // A line uses just the first two corners, (0,0,0) and (1,0,0). The other shape used here,
        // the hexahedron, takes all eight.
        const int n = shape == SYS_SHAPE_LINE ? 2 : 8;
        vis_ConnectDef(c, n, 1);
        for (int i = 0; i < n; i++)
            vis_ConnectSetCoordsdv(c, i + 1, x[i]);
        const int ix[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        vis_ConnectSetTopology(c, 1, shape, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, ix);
        vis_ConnectGridFun(c, gf);
    }
    ~Mesh()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

struct State
{
    vis_State* s = vis_StateBegin();
    ~State() { vis_StateEnd(s); }
};

TEST(KitStateFace, FlaggedFacesOfAHexahedronCarryTheValues)
{
    Mesh m(SYS_SHAPE_HEXAHEDRON);
    // child 0 stores one value per flagged face, child 1 one value per node of the face.
    for (int child : {0, 1})
    {
        State st;
        vis_StateSetObject(st.s, VIS_GRIDFUN, m.gf);
        vis_StateDef(st.s, 1, SYS_FACE, child, SYS_SCALAR);
        // The faces are flagged out of order on purpose. The list comes back ascending, and the
        // data groups follow that order too: face 2 first, then face 5.
        const int faces[2] = {5, 2};
        vis_StateSetDataEnt(st.s, 1, 2, faces);
        int n = 0, nos[6];
        vis_StateDataEnt(st.s, 1, &n, nos);
        ASSERT_EQ(n, 2);
        EXPECT_EQ(nos[0], 2);
        int ndat, nchild, nsec;
        vis_StateDataNum(st.s, 1, &ndat, &nchild, &nsec);
        // Two flagged faces give 2 values without child nodes, and 2 faces of 4 nodes give 8 with
        // them.
        EXPECT_EQ(nchild, child ? 8 : 2);
        EXPECT_EQ(ndat, nchild);
        std::vector<float> v((size_t)nchild);
        for (int i = 0; i < nchild; i++)
            v[(size_t)i] = (float)(i + 1);
        vis_StateSetData(st.s, 1, v.data());
        // The extra last slot must still hold -1 after the read, which proves that no more than
        // nchild values were written.
        std::vector<float> back((size_t)nchild + 1, -1.f);
        const int one = 1;
        vis_StateData(st.s, 1, &one, back.data());
        for (int i = 0; i < nchild; i++)
            EXPECT_EQ(back[(size_t)i], (float)(i + 1));
        EXPECT_EQ(back[(size_t)nchild], -1.f);

        // face 5 is the second group; a single face value repeats per face node
        float f5[5] = {-1, -1, -1, -1, -1};
        // With child nodes, face 2 holds values 1 to 4 and face 5 holds 5 to 8. Without them, face
        // 5 has the single value 2, which fills all four node slots.
        vis_StateDataElemEnt(st.s, SYS_FACE, 1, 5, f5);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(f5[i], child ? (float)(5 + i) : 2.f) << child;
        EXPECT_EQ(f5[4], -1.f);
        float f3 = -1;
        // Face 3 was never flagged, so the call must leave the output as it was instead of writing
        // a zero.
        vis_StateDataElemEnt(st.s, SYS_FACE, 1, 3, &f3);
        EXPECT_EQ(f3, -1.f);
    }
}

TEST(KitStateFace, WrongKindsAreReported)
{
    ReportCapture cap;
    Mesh m(SYS_SHAPE_HEXAHEDRON);
    State face;
    vis_StateSetObject(face.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(face.s, 1, SYS_FACE, 0, SYS_SCALAR);
    // The mismatched read below is reported but leaves the state's error code at 0, unlike the
    // setters further down, which store SYS_ERROR_OPERATION.
    vis_StateClear(face.s);
    float out[4];
    vis_StateDataElemEnt(face.s, SYS_EDGE, 1, 1, out);
    EXPECT_EQ(cap.reports().back().text, "Type does not match Face or Edge state");
    EXPECT_EQ(vis_StateError(face.s), 0);

    State node;
    vis_StateDef(node.s, 8, SYS_NODE, 0, SYS_SCALAR);
    const float v = 1.f;
    const double d = 1.0;
    // Dropping the earlier report lets the count below cover just the float and the double setter,
    // one report from each.
    cap.clear();
    vis_StateSetDataElemEnt(node.s, 1, 1, &v);
    vis_StateSetDataElemEntdv(node.s, 1, 1, &d);
    ASSERT_EQ(cap.reports().size(), 2u);
    for (const auto& r : cap.reports())
        EXPECT_EQ(r.text, "ElemEnt specified for non-face/edge state");
    EXPECT_EQ(vis_StateError(node.s), SYS_ERROR_OPERATION);
}

TEST(KitStateFace, ElementAndNodeStatesAnswerPerFace)
{
    Mesh m(SYS_SHAPE_HEXAHEDRON);
    State el;
    vis_StateSetObject(el.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(el.s, 1, SYS_ELEM, 0, SYS_VECTOR);
    const float v[3] = {1, 2, 3};
    vis_StateSetData(el.s, 1, v);
    float out[13];
    for (float& x : out)
        x = -1;
    // An element state has no face data of its own, so its vector is repeated for the face's four
    // nodes: 4 times 3 components fill out[0] to out[11], and out[12] stays -1.
    vis_StateDataElemEnt(el.s, SYS_FACE, 1, 1, out);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(out[i], (float)(i % 3 + 1));
    EXPECT_EQ(out[12], -1.f);

    State node;
    vis_StateSetObject(node.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(node.s, 8, SYS_NODE, 0, SYS_SCALAR);
    for (int i = 1; i <= 8; i++)
    {
        const float x = (float)(10 * i);
        vis_StateSetData(node.s, i, &x);
    }
    int nn = 0, nodes[8];
    // Node k holds 10 * k, so a value names the node it came from. Comparing with the
    // connectivity's own node list for face 2 therefore checks the order as well as the values.
    vis_ConnectElemCon(m.c, SYS_FACE, 1, 2, &nn, nodes);
    vis_StateDataElemEnt(node.s, SYS_FACE, 1, 2, out);
    for (int i = 0; i < nn; i++)
        EXPECT_EQ(out[i], (float)(10 * nodes[i]));
}

TEST(KitStateFace, SolverFaceNumbersTurnIntoKitFaces)
{
    struct
    {
        int mode, shape, number, no, type;
    } table[] = {
        {0, SYS_SHAPE_HEXAHEDRON, 3, 6, SYS_FACE}, {0, SYS_SHAPE_QUADRILATERAL, 3, 2, SYS_EDGE},
        {0, SYS_SHAPE_TETRAHEDRON, 3, 4, SYS_FACE}, {1, SYS_SHAPE_TRIANGLE, 3, 3, SYS_EDGE},
        {0, SYS_SHAPE_QUADRILATERAL, 1, 1, SYS_FACE}, {0, SYS_SHAPE_HEXAHEDRON, 9, -7, SYS_FACE},
    };
    // Both outputs start at -7 to show what is written. Number 9 does not exist on a hexahedron:
    // no keeps -7, yet type is still set to SYS_FACE. A quadrilateral in mode 0 gives face 1 for
    // number 1 but edge 2 for number 3, so the kind depends on the number as well as the shape.
    for (const auto& k : table)
    {
        int no = -7, type = -7;
        vis_ElemEntFromNumber(k.mode, k.shape, k.number, &no, &type);
        EXPECT_EQ(no, k.no) << k.shape << " " << k.number;
        EXPECT_EQ(type, k.type) << k.shape << " " << k.number;
    }
}

TEST(KitStateElem, ElementValuesReduceNodeValuesByParameter6)
{
    Mesh m(SYS_SHAPE_HEXAHEDRON);
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(st.s, 8, SYS_NODE, 0, SYS_SCALAR);
    // The values sum to 22, so their mean is 2.75. The smallest magnitude, 2, occurs as -2 and 2,
    // and the largest, 9, as -9 and 9, which makes the tie rule visible.
    const float v[8] = {3, -2, 2, 5, 6, -9, 8, 9};
    for (int i = 0; i < 8; i++)
        vis_StateSetData(st.s, i + 1, &v[i]);
    // Codes 9 and 10 give the signed minimum and maximum. Codes 11 and 12 choose by magnitude but
    // return the signed value, and the first node wins a tie: -2 before 2, -9 before 9. Codes 8
    // and 13 agree here because the weights at the centre of this element are all 1/8.
    struct
    {
        int code;
        float value;
    } table[] = {{8, 2.75f}, {9, -9.f}, {10, 9.f}, {11, -2.f}, {12, -9.f}, {13, 2.75f}};
    for (const auto& k : table)
    {
        vis_StateSetParami(st.s, 6, k.code);
        float r = 0;
        vis_StateDataElem(st.s, 1, &r);
        EXPECT_FLOAT_EQ(r, k.value) << k.code;
    }
    const float centre[3] = {0, 0, 0};
    float r = 0;
    vis_StateDataElemRST(st.s, 1, centre, &r);
    EXPECT_FLOAT_EQ(r, 2.75f);
    // Natural coordinates run from -1 to 1, so (1, 1, -1) is the corner of node 3, whose value is
    // 2.
    const float corner[3] = {1, 1, -1};
    vis_StateDataElemRST(st.s, 1, corner, &r);
    EXPECT_NEAR(r, 2.f, 1e-6);
}

// Apex forms: the shape-function entry points write more functions than the
// element has nodes; the element's own values still come from its m nodes,
// and nothing is written past the weights (ASan watches the room).
TEST(KitStateElem, ApexFormsWeighOnlyTheirOwnNodes)
{
    const struct
    {
        int shape, maxi, maxj, maxk, nodes;
        float rst[3];
    } cases[] = {
        {SYS_SHAPE_PYRAMID, 4, 4, 1, 17, {-1, -1, -1}},
        {SYS_SHAPE_TETRAHEDRON, 3, 0, 1, 7, {0, 0, 0}},
        {SYS_SHAPE_TETRAHEDRON, 3, 3, 0, 7, {0, 0, 0}},
        {SYS_SHAPE_TRIANGLE, 3, 1, 0, 4, {0, 0, 0}},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.shape * 100 + k.maxi);
        vis_Connect* c = vis_ConnectBegin();
        vis_GridFun* gf = vis_GridFunBegin();
        vis_ConnectDef(c, k.nodes, 1);
        std::vector<int> ix((size_t)k.nodes);
        for (int i = 0; i < k.nodes; i++)
        {
            const double x[3] = {(double)i, 0.5 * i, 0.25 * i};
            vis_ConnectSetCoordsdv(c, i + 1, x);
            ix[(size_t)i] = i + 1;
        }
        vis_ConnectSetTopology(c, 1, k.shape, k.maxi, k.maxj, k.maxk);
        vis_ConnectSetElemNode(c, 1, ix.data());
        vis_ConnectGridFun(c, gf);
        {
            State st;
            vis_StateSetObject(st.s, VIS_GRIDFUN, gf);
            vis_StateDef(st.s, k.nodes, SYS_NODE, 0, SYS_SCALAR);
            for (int i = 0; i < k.nodes; i++)
            {
                const float v = 10.0f + (float)i;
                vis_StateSetData(st.s, i + 1, &v);
            }
            // at the first node's natural point only its function is 1
            float r = 0;
            vis_StateDataElemRST(st.s, 1, k.rst, &r);
            // Node 1 holds 10 and the others 11 and up, so a weight leaking to another node would
            // move the result away from 10.
            EXPECT_FLOAT_EQ(r, 10.0f);
            vis_StateSetParami(st.s, 6, 13);
            r = 0;
            vis_StateDataElem(st.s, 1, &r);
            EXPECT_TRUE(std::isfinite(r));
        }
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
}

TEST(KitStateElem, ElementValueSetsRepeatPerNodeAndSection)
{
    Mesh m(SYS_SHAPE_HEXAHEDRON);
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(st.s, 1, SYS_ELEM, 0, SYS_SCALAR);
    vis_StateSetDataSect(st.s, 1, 2);
    // Section 0 addresses both sections at once, so the following call takes two values: 4 for the
    // first section and 7 for the second.
    vis_StateSetSection(st.s, 0);
    const float v[2] = {4, 7};
    vis_StateSetData(st.s, 1, v);
    const int nodes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    float out[17];
    out[16] = -1;
    vis_StateDataElemNode(st.s, 1, 8, nodes, out);
    // The sections follow one another, with the eight nodes inside each: out[0] to out[7] are 4
    // and out[8] to out[15] are 7.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(out[i], i < 8 ? 4.f : 7.f);
    EXPECT_EQ(out[16], -1.f);
}

TEST(KitStateElem, RotationsInterpolateAsRotations)
{
    Mesh m(SYS_SHAPE_LINE);
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(st.s, 2, SYS_NODE, 0, SYS_GENERALTENSOR);
    vis_StateSetRotInterp(st.s, 1);
    const float r0[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The nodes hold the identity and a quarter turn about z. Halfway along the line the result
    // must be a 45 degree turn, with sqrt(0.5) as cosine and sine. Averaging entries would give
    // 0.5 there, which is no longer a rotation matrix.
    const float r90[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    vis_StateSetData(st.s, 1, r0);
    vis_StateSetData(st.s, 2, r90);
    const float mid[3] = {0, 0, 0};
    float r[9];
    vis_StateDataElemRST(st.s, 1, mid, r);
    const float h = (float)std::sqrt(0.5);
    const float want[9] = {h, -h, 0, h, h, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(r[i], want[i], 1e-6) << i;

    // plain interpolation when the flag is off: the entries' average
    vis_StateSetRotInterp(st.s, 0);
    vis_StateDataElemRST(st.s, 1, mid, r);
    EXPECT_NEAR(r[0], 0.5f, 1e-6);
}

// After starting with 5 and accumulating 2, target keeps the larger value and minarray[1] the
// smaller, so both ends of the range survive.
TEST(KitStateElem, MapAccumulationKeepsRangeEnds)
{
    double minarray[2] = {0, 0}, target = 0;
    const double five = 5, two = 2;
    vis_StateMapStart(minarray, 14, 1, 1, &five, &target);
    vis_StateMapAccum(minarray, 14, 1, 1, &two, &target, 1.0);
    EXPECT_EQ(target, 5.0);
    EXPECT_EQ(minarray[1], 2.0);
}

// No grid function is attached. Both reads report this, but the element read leaves the error code
// at 0, which has to be checked before the point read stores SYS_ERROR_NULLOBJECT.
TEST(KitStateElem, MissingMeshIsStoredOnlyByThePointRead)
{
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 1, SYS_ELEM, 0, SYS_SCALAR);
    float r = -1;
    vis_StateDataElem(st.s, 1, &r);
    EXPECT_EQ(vis_StateError(st.s), 0);
    const float p[3] = {0, 0, 0};
    vis_StateDataElemRST(st.s, 1, p, &r);
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(r, -1.f);
    EXPECT_EQ(cap.reports().size(), 2u);
}
TEST(KitStateFace, SolidFaceNodesFollowTheSolverOrder)
{
    // perm holds 1-based places in the list from vis_ElemFaceNodes. For hexahedron face 1, {2, 3,
    // 4, 1} means pos[0] is list[1] and pos[3] is list[0]. On the six-node tetrahedron face,
    // corners and midside nodes turn by the same step, so midsides stay with their edges.
    struct
    {
        int shape, maxi, no;
        int perm[8];
        int n;
    } table[] = {
        {SYS_SHAPE_HEXAHEDRON, 0, 1, {2, 3, 4, 1}, 4},
        {SYS_SHAPE_HEXAHEDRON, 0, 4, {4, 1, 2, 3}, 4},
        {SYS_SHAPE_TETRAHEDRON, 3, 1, {2, 3, 1, 5, 6, 4}, 6},
        {SYS_SHAPE_PENTAHEDRON, 0, 2, {1, 2, 3}, 3},
    };
    for (const auto& k : table)
    {
        int list[8], cnt = 0;
        // This call counts faces from 0, while vis_ElemEntNodes below counts them from 1, hence
        // the - 1.
        vis_ElemFaceNodes(k.shape, k.maxi, 0, 0, k.no - 1, &cnt, list);
        ASSERT_EQ(cnt, k.n);
        int n = 0, pos[8], fshape = -1, fmaxi = -1, mask = -1;
        vis_ElemEntNodes(k.shape, k.maxi, 0, SYS_FACE, k.no, &n, pos, &fshape, &fmaxi, &mask);
        ASSERT_EQ(n, k.n);
        EXPECT_EQ(mask, 0);
        for (int i = 0; i < n; i++)
            EXPECT_EQ(pos[i], list[k.perm[i] - 1]) << k.shape << " face " << k.no << " " << i;
    }
    int n = 0, pos[4], fshape = -1, fmaxi = -1, mask = -1;
    vis_ElemEntNodes(SYS_SHAPE_HEXAHEDRON, 0, 0, SYS_EDGE, 1, &n, pos, &fshape, &fmaxi, &mask);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(fshape, SYS_SHAPE_LINE);
    EXPECT_EQ(fmaxi, 2);
}
TEST(KitStateFace, DerivedFaceReadsHandOverWhatIsCounted)
{
    Mesh m(SYS_SHAPE_HEXAHEDRON);
    // Mode 1 stores plain numbers and mode 5 stores real and imaginary parts side by side, so the
    // same two face vectors take 6 or 12 floats.
    for (int mode : {1, 5})
    {
        State st;
        vis_StateSetObject(st.s, VIS_GRIDFUN, m.gf);
        vis_StateDef(st.s, 1, SYS_FACE, 0, SYS_VECTOR);
        vis_StateSetComplexMode(st.s, mode);
        const int faces[2] = {1, 6};
        vis_StateSetDataEnt(st.s, 1, 2, faces);
        // face 1 (3, 4, 0), face 6 (0, 6, 8); mode 5 adds imaginary parts
        const float re[6] = {3, 4, 0, 0, 6, 8};
        float v[12];
        for (int i = 0; i < 6; i++)
        {
            if (mode == 5)
            {
                v[2 * i] = re[i];
                v[2 * i + 1] = 2 * re[i];
            }
            else
                v[i] = re[i];
        }
        vis_StateSetData(st.s, 1, v);
        vis_StateSetDerive(st.s, 329);
        int ndat, nchild, nsec;
        vis_StateDataNum(st.s, 1, &ndat, &nchild, &nsec);
        // The count must describe the derived result, not the stored vectors: one length per face,
        // doubled in mode 5. Callers size their buffer by it.
        EXPECT_EQ(ndat, mode == 5 ? 4 : 2);
        float out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        const int one = 1;
        vis_StateData(st.s, 1, &one, out);
        if (mode == 5)
        {
            // Real and imaginary parts are reduced separately. Face 1 has (3, 4, 0) and (6, 8, 0),
            // giving 5 and 10; face 6 has lengths 10 and 20.
            EXPECT_FLOAT_EQ(out[0], 5.f);
            EXPECT_FLOAT_EQ(out[1], 10.f);
            EXPECT_FLOAT_EQ(out[2], 10.f);
            EXPECT_FLOAT_EQ(out[3], 20.f);
        }
        else
        {
            EXPECT_FLOAT_EQ(out[0], 5.f);
            EXPECT_FLOAT_EQ(out[1], 10.f);
        }
        EXPECT_EQ(out[ndat], -1.f) << mode;
    }
}
} // namespace test_stateface
