// Result resampling: locating points in the elements of a FEM part and
// taking per-element, per-node and vector results there, by the element
// scan and through the part's search tree.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJOBBTree.h"
#include "XJOElementTypes.h"
#include "XJOGeometryMath.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_result_resampling
{

namespace ResampleTest
{
template <class T> using Ref = XJRef<T>;

int GridNode(int nx, int ny, int i, int j, int k)
{
    return (k * (ny + 1) + j) * (nx + 1) + i;
}

// Unit hexahedra over an nx x ny x nz grid of nodes, in the order given by
// cells (each cell as i, j, k); node value x + 10 y + 100 z.
XJDataFEMPart* NewHexPart(int nx, int ny, int nz, const std::vector<std::vector<int>>& cells)
{
    XJNodes* nodes = new XJNodes(false, false);
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                nodes->AddNode(XJVector(float(i), float(j), float(k)));
    XJDataFEMElements* e = new XJDataFEMElements();
    for (const auto& c : cells)
    {
        const int i = c[0], j = c[1], k = c[2];
        const int n[8] = {GridNode(nx, ny, i, j, k),
                          GridNode(nx, ny, i + 1, j, k),
                          GridNode(nx, ny, i + 1, j + 1, k),
                          GridNode(nx, ny, i, j + 1, k),
                          GridNode(nx, ny, i, j, k + 1),
                          GridNode(nx, ny, i + 1, j, k + 1),
                          GridNode(nx, ny, i + 1, j + 1, k + 1),
                          GridNode(nx, ny, i, j + 1, k + 1)};
        XJElement element;
        element.Set(XJET_Hexahedron, n, 8, -1, -1);
        e->AddElement(element);
    }
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetElements(e);
    part->SetNodes(nodes);
    return part;
}

std::vector<std::vector<int>> AllCells(int nx, int ny, int nz)
{
    std::vector<std::vector<int>> cells;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                cells.push_back({i, j, k});
    return cells;
}

float NodeValue(const XJVector& p)
{
    return p.x + 10.0f * p.y + 100.0f * p.z;
}

XJDataPartScalarResult* NewScalar(int mapping, int count, float (*value)(int, const XJNodes&),
                                  const XJNodes& nodes)
{
    XJDataPartScalarResult* r = new XJDataPartScalarResult();
    r->SetMapping(mapping);
    r->SetNumResults(count, true);
    for (int i = 0; i < count; ++i)
        r->SetValue(i, value(i, nodes));
    return r;
}

float ElementValue(int e, const XJNodes&)
{
    return 10.0f * float(e + 1);
}
float NodeValueAt(int i, const XJNodes& nodes)
{
    return NodeValue(nodes.GetCoordinates()[i]);
}

XJNodes* NewTargetNodes(const std::vector<XJVector>& points)
{
    XJNodes* nodes = new XJNodes(false, false);
    for (const XJVector& p : points)
        nodes->AddNode(p);
    return nodes;
}

// The element a point lies in, found the slow way: the first in order.
int BruteForceLocate(const XJDataFEMElements& e, const XJNodes& nodes, const XJVector& p)
{
    XJBoundingBox all;
    all.Reset();
    all.IncludePoints(nodes.GetCoordinates(), nodes.GetNumNodes());
    if (!all.IsPointInside(p))
        return -999;
    for (int k = 0; k < e.GetNumElements(); ++k)
    {
        XJBoundingBox box;
        if (!e.GetElementBoundingBox(k, nodes, box) || !box.IsPointInside(p))
            continue;
        if (XJElementTypeIsPointInside(p, nodes.GetCoordinates(), e.GetElementNodes(k),
                                       e.GetElementType(k), nullptr))
            return k;
    }
    return -1;
}

// ---------------------------------------------------------------------------
TEST(ResampleLocate, MatchesTheFirstElementInOrderAndTheTreeAgrees)
{
    // Elements in a scrambled order, so that the first in element order is
    // not the first in space; points on a half-unit lattice hit faces,
    // edges and nodes shared by several elements, and some lie outside.
    std::vector<std::vector<int>> cells = AllCells(4, 3, 2);
    std::vector<std::vector<int>> scrambled;
    for (size_t s = 0; s < cells.size(); ++s)
        scrambled.push_back(cells[(s * 7) % cells.size()]);
    // A hole: one cell left out.
    scrambled.erase(scrambled.begin() + 5);
    Ref<XJDataFEMPart> part(NewHexPart(4, 3, 2, scrambled));

    XJVectorArray points;
    for (float z = -0.5f; z <= 2.5f; z += 0.5f)
        for (float y = -0.5f; y <= 3.5f; y += 0.5f)
            for (float x = -0.5f; x <= 4.5f; x += 0.25f)
                points.SetGrow(points.GetNumItems(), XJVector(x, y, z));

    XJIntArray located;
    ASSERT_TRUE(XJLocatePointsInElements(*part->GetElements(), points, nullptr, *part->GetNodes(),
                                         &located));
    ASSERT_EQ(located.GetNumItems(), points.GetNumItems());
    int inside = 0, hole = 0, outside = 0;
    for (int i = 0; i < points.GetNumItems(); ++i)
    {
        const int expect = BruteForceLocate(*part->GetElements(), *part->GetNodes(), points[i]);
        ASSERT_EQ(located[i], expect) << points[i].x << " " << points[i].y << " " << points[i].z;
        inside += expect >= 0;
        hole += expect == -1;
        outside += expect == -999;
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(hole, 0);
    EXPECT_GT(outside, 0);

    // The part's search tree finds an element for exactly the same points,
    // built serially or in parallel. Where elements share a face, edge or
    // node it gives the first in its own traversal, which need not be the
    // first in element order: any element holding the point will do.
    const bool wasParallel = XJAPIGetMultiThreading();
    for (bool parallel : {false, true})
    {
        XJAPISetMultiThreading(parallel);
        ASSERT_TRUE(part->CreateSearchTree(true));
        XJAPISetMultiThreading(wasParallel);
        const XJAABBFEMPartElementsTree* tree = part->GetSearchTree();
        for (int i = 0; i < points.GetNumItems(); ++i)
        {
            int element = -1;
            const bool found = tree->FindElement(points[i], &element);
            ASSERT_EQ(found, located[i] >= 0) << i;
            if (!found)
            {
                ASSERT_EQ(element, -1) << i;
                continue;
            }
            ASSERT_TRUE(XJElementTypeIsPointInside(
                points[i], part->GetNodes()->GetCoordinates(),
                part->GetElements()->GetElementNodes(element),
                part->GetElements()->GetElementType(element), nullptr))
                << i;
        }
    }
}

TEST(ResampleLocate, TransformationMovesThePoints)
{
    Ref<XJDataFEMPart> part(NewHexPart(2, 1, 1, AllCells(2, 1, 1)));
    XJVectorArray points;
    points.SetGrow(0, XJVector(-8.5f, 0.5f, 0.5f));
    points.SetGrow(1, XJVector(0.5f, 0.5f, 0.5f));
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 10.0f;
    XJIntArray located;
    ASSERT_TRUE(XJLocatePointsInElements(*part->GetElements(), points, &shift, *part->GetNodes(),
                                         &located));
    EXPECT_EQ(located[0], 1);
    EXPECT_EQ(located[1], -999);
    // The caller's points are left as they were.
    EXPECT_EQ(points[0], XJVector(-8.5f, 0.5f, 0.5f));
}

// ---------------------------------------------------------------------------
struct ResampleCase
{
    const char* what;
    XJVector point;
    float perElement;
    float perNode;
};

class ResampleResultsTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(ResampleResultsTest, ValuesByMappingAndLocation)
{
    // A 2 x 2 x 1 block with the cell at (1, 1) missing.
    Ref<XJDataFEMPart> part(NewHexPart(2, 2, 1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    if (GetParam())
    {
        ASSERT_TRUE(part->CreateSearchTree(false));
    }
    const XJNodes& nodes = *part->GetNodes();

    const ResampleCase cases[] = {
        {"inside element 0", XJVector(0.5f, 0.5f, 0.5f), 10.0f, NAN},
        {"inside element 1", XJVector(1.25f, 0.5f, 0.75f), 20.0f, NAN},
        {"on the face of elements 0 and 1", XJVector(1.0f, 0.5f, 0.5f), 10.0f, NAN},
        {"on a node", XJVector(1.0f, 1.0f, 1.0f), 10.0f, NodeValue(XJVector(1, 1, 1))},
        {"on a corner node", XJVector(2.0f, 0.0f, 0.0f), 20.0f, 2.0f},
        {"in the hole", XJVector(1.5f, 1.5f, 0.5f), 7.0f, 7.0f},
        {"outside the node box", XJVector(5.0f, 0.5f, 0.5f), 7.0f, 7.0f},
    };
    const int n = int(sizeof(cases) / sizeof(cases[0]));
    std::vector<XJVector> positions;
    for (const ResampleCase& c : cases)
        positions.push_back(c.point);
    Ref<XJNodes> target(NewTargetNodes(positions));

    Ref<XJDataPartScalarResult> perElement(NewScalar(XJ_RM_PER_ELEMENT, 3, ElementValue, nodes));
    Ref<XJDataPartScalarResult> perNode(
        NewScalar(XJ_RM_PER_NODE, nodes.GetNumNodes(), NodeValueAt, nodes));
    // Results that already hold a value per target node keep it where no
    // element is found.
    Ref<XJDataPartScalarResult> outElement(new XJDataPartScalarResult());
    outElement->SetNumResults(n, false);
    outElement->SetAllValues(7.0f);
    Ref<XJDataPartScalarResult> outNode(new XJDataPartScalarResult());
    outNode->SetNumResults(n, false);
    outNode->SetAllValues(7.0f);

    ASSERT_TRUE(part->ResampleResults(*target, nullptr, perElement.Get(), outElement.Get(),
                                      perNode.Get(), outNode.Get(), nullptr, nullptr, nullptr));
    for (int i = 0; i < n; ++i)
    {
        const ResampleCase& c = cases[i];
        EXPECT_EQ(outElement->GetValue(i), c.perElement) << c.what;
        if (!std::isnan(c.perNode))
        {
            EXPECT_EQ(outNode->GetValue(i), c.perNode) << c.what;
        }
    }
    // The centre of element 0 lies as far from each of its nodes: the plain
    // mean of their values.
    EXPECT_FLOAT_EQ(outNode->GetValue(0), NodeValue(XJVector(0.5f, 0.5f, 0.5f)));
}

TEST_P(ResampleResultsTest, SizesTargetsAndInterpolatesVectors)
{
    Ref<XJDataFEMPart> part(NewHexPart(2, 1, 1, AllCells(2, 1, 1)));
    if (GetParam())
    {
        ASSERT_TRUE(part->CreateSearchTree(false));
    }
    const XJNodes& nodes = *part->GetNodes();
    // Target positions given 10 to the left; the transformation puts them
    // back.
    Ref<XJNodes> target(NewTargetNodes(
        {XJVector(-8.0f, 1.0f, 0.0f), XJVector(-9.5f, 0.5f, 0.5f), XJVector(-10.5f, 0.5f, 0.5f)}));
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 10.0f;

    XJVectorArray nodeVectors;
    for (int i = 0; i < nodes.GetNumNodes(); ++i)
        nodeVectors.SetGrow(i, nodes.GetCoordinates()[i] * 2.0f);
    Ref<XJDataPartScalarResult> perElementNode(
        NewScalar(XJ_RM_PER_ELEMENT_NODE, 16, ElementValue, nodes));
    Ref<XJDataPartScalarResult> outScalar(new XJDataPartScalarResult());
    Ref<XJDataPartVectorResult> outVectors(new XJDataPartVectorResult());

    ASSERT_TRUE(part->ResampleResults(*target, &shift, perElementNode.Get(), outScalar.Get(),
                                      nullptr, nullptr, &nodeVectors, outVectors.Get(), nullptr));
    ASSERT_EQ(outScalar->GetNumResults(), 3);
    ASSERT_EQ(outVectors->GetNumVectors(), 3);
    // Per element node values are not resampled.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(outScalar->GetValue(i), FLT_MAX) << i;
    EXPECT_EQ(outVectors->GetVector(0), XJVector(4, 2, 0));
    const XJVector centre = outVectors->GetVector(1);
    EXPECT_FLOAT_EQ(centre.x, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    EXPECT_FLOAT_EQ(centre.z, 1.0f);
    EXPECT_TRUE(outVectors->GetVector(2).IsUndefined());
}

INSTANTIATE_TEST_SUITE_P(Resample, ResampleResultsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? std::string("Tree") : std::string("Scan"); });

TEST(ResampleResults, RefusesPartsWithoutElementsAndEmptyTargets)
{
    Ref<XJDataFEMPart> part(NewHexPart(1, 1, 1, AllCells(1, 1, 1)));
    Ref<XJDataPartScalarResult> values(
        NewScalar(XJ_RM_PER_ELEMENT, 1, ElementValue, *part->GetNodes()));
    Ref<XJDataPartScalarResult> out(new XJDataPartScalarResult());
    Ref<XJNodes> none(new XJNodes(false, false));
    EXPECT_FALSE(part->ResampleResults(*none, nullptr, values.Get(), out.Get(), nullptr, nullptr,
                                       nullptr, nullptr, nullptr));

    Ref<XJDataFEMPart> empty(new XJDataFEMPart());
    empty->SetNodes(part->GetNodes());
    Ref<XJNodes> target(NewTargetNodes({XJVector(0.5f, 0.5f, 0.5f)}));
    EXPECT_FALSE(empty->ResampleResults(*target, nullptr, values.Get(), out.Get(), nullptr, nullptr,
                                        nullptr, nullptr, nullptr));
    XJVectorArray points(XJVector(0.5f, 0.5f, 0.5f));
    XJFloatArray at;
    EXPECT_FALSE(empty->ResampleScalarAtPoints(points, *values, &at));
}

TEST(ResampleResults, OwnTreeIsNotUsedForOtherNodes)
{
    // The tree covers the part's own nodes; locating in displaced nodes must
    // scan against those instead.
    Ref<XJDataFEMPart> part(NewHexPart(1, 1, 1, AllCells(1, 1, 1)));
    ASSERT_TRUE(part->CreateSearchTree(false));
    Ref<XJNodes> displaced(new XJNodes(false, false));
    ASSERT_TRUE(displaced->Copy(*part->GetNodes()));
    displaced->Translate(XJVector(5.0f, 0.0f, 0.0f));
    Ref<XJDataPartScalarResult> values(
        NewScalar(XJ_RM_PER_ELEMENT, 1, ElementValue, *part->GetNodes()));
    Ref<XJNodes> target(NewTargetNodes({XJVector(5.5f, 0.5f, 0.5f), XJVector(0.5f, 0.5f, 0.5f)}));
    Ref<XJDataPartScalarResult> out(new XJDataPartScalarResult());
    ASSERT_TRUE(part->ResampleResults(*target, nullptr, values.Get(), out.Get(), nullptr, nullptr,
                                      nullptr, nullptr, displaced.Get()));
    EXPECT_EQ(out->GetValue(0), 10.0f);
    EXPECT_EQ(out->GetValue(1), FLT_MAX);
}

// Elements left out by the flags hold no point: a point on the face two
// elements share takes the kept one, whichever comes first, with or
// without the part's search tree.
TEST(ResampleResults, ElementFlagsLeaveOutElements)
{
    Ref<XJDataFEMPart> part(NewHexPart(3, 1, 1, AllCells(3, 1, 1)));
    Ref<XJDataPartScalarResult> values(
        NewScalar(XJ_RM_PER_ELEMENT, 3, ElementValue, *part->GetNodes()));
    unsigned char flags[3] = {4, 0, 4};
    struct Case
    {
        unsigned char mask, value;
        float expected[4];
    };
    const Case cases[] = {
        {0, 0, {10.0f, 20.0f, 30.0f, 10.0f}},
        {4, 4, {10.0f, FLT_MAX, 30.0f, 10.0f}},
        {4, 0, {FLT_MAX, 20.0f, FLT_MAX, 20.0f}},
    };
    for (bool tree : {false, true})
    {
        if (tree)
        {
            ASSERT_TRUE(part->CreateSearchTree(false));
        }
        for (const Case& c : cases)
        {
            SCOPED_TRACE(int(c.mask) * 10 + c.value + (tree ? 100 : 0));
            Ref<XJNodes> target(
                NewTargetNodes({XJVector(0.5f, 0.5f, 0.5f), XJVector(1.5f, 0.5f, 0.5f),
                                XJVector(2.5f, 0.5f, 0.5f), XJVector(1.0f, 0.5f, 0.5f)}));
            Ref<XJDataPartScalarResult> out(new XJDataPartScalarResult());
            ASSERT_TRUE(part->ResampleResults(*target, nullptr, values.Get(), out.Get(), nullptr,
                                              nullptr, nullptr, nullptr, nullptr, flags, 3, c.mask,
                                              c.value));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(out->GetValue(i), c.expected[i]) << i;
        }
    }
}

// ---------------------------------------------------------------------------
TEST(ResampleAtPoints, InverseFourthPowerWeightsAndUntouchedMisses)
{
    Ref<XJDataFEMPart> part(NewHexPart(1, 1, 1, AllCells(1, 1, 1)));
    const XJNodes& nodes = *part->GetNodes();
    Ref<XJDataPartScalarResult> perNode(
        NewScalar(XJ_RM_PER_NODE, nodes.GetNumNodes(), NodeValueAt, nodes));
    const XJVector p(0.25f, 0.5f, 0.5f);
    double sw = 0.0, swv = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        const XJVector d = nodes.GetCoordinates()[i] - p;
        const double d2 = double(d.GetLengthSquared());
        sw += 1.0 / (d2 * d2);
        swv += double(NodeValue(nodes.GetCoordinates()[i])) / (d2 * d2);
    }
    const float expected = float(swv / sw);

    for (bool tree : {false, true})
    {
        SCOPED_TRACE(tree);
        if (tree)
        {
            ASSERT_TRUE(part->CreateSearchTree(false));
        }
        XJVectorArray points;
        points.SetGrow(0, p);
        points.SetGrow(1, XJVector(3.0f, 0.0f, 0.0f));
        points.SetGrow(2, XJVector(0.0f, 1.0f, 1.0f));
        XJFloatArray values;
        values.SetGrow(0, -1.0f);
        values.SetGrow(1, -2.0f);
        // One entry short: the array is grown, the new entry undefined
        // until a value is found for it.
        ASSERT_TRUE(part->ResampleScalarAtPoints(points, *perNode, &values));
        ASSERT_EQ(values.GetNumItems(), 3);
        EXPECT_NEAR(values[0], expected, 1e-4f);
        EXPECT_EQ(values[1], -2.0f);
        EXPECT_EQ(values[2], 110.0f);
    }
}
} // namespace ResampleTest

} // namespace test_result_resampling
