// The surface walker on small crafted meshes: node, edge and face points,
// snapping, arrival, each failure, and the record operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODataValues.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOGridGenerator.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOSurfacePath.h"

namespace test_surface_path
{

// A display part over the given nodes and polygons.
XJPart* MakePart(const std::vector<XJVector>& nodes, const std::vector<std::vector<int>>& polygons,
                 const std::vector<int>& elements = {})
{
    XJRef<XJPartIFS> ifs(new XJPartIFS());
    XJRef<XJDisplayNodes> display(new XJDisplayNodes());
    XJRef<XJNodes> n(new XJNodes());
    for (const XJVector& v : nodes)
        n->AddNode(v);
    display->SetNodes(n.Get());
    // The polygons' elements, when given, as their IDs.
    if (!elements.empty())
        ifs->GetIFS()->SetPolygonIDArray(new XJIntArray());
    for (size_t i = 0; i < polygons.size(); ++i)
        ifs->AddGrowPolygon(polygons[i].data(), (unsigned char)polygons[i].size(),
                            elements.empty() ? -1 : elements[i]);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs.Get());
    part->SetDisplayNodes(display.Get());
    return part;
}

// A flat grid of size x size quads of unit size in z = 0 from x = dx; node
// i + j (size + 1) at (dx + i, j).
XJPart* GridPart(int size, float dx = 0.0f, const std::vector<int>& elements = {})
{
    std::vector<XJVector> nodes;
    std::vector<std::vector<int>> quads;
    const int w = size + 1;
    for (int j = 0; j <= size; ++j)
        for (int i = 0; i <= size; ++i)
            nodes.push_back(XJVector(dx + float(i), float(j), 0));
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            quads.push_back({i + j * w, i + 1 + j * w, i + 1 + (j + 1) * w, i + (j + 1) * w});
    return MakePart(nodes, quads, elements);
}

struct Mesh
{
    XJPart* part;
    Mesh(const std::vector<XJVector>& nodes, const std::vector<std::vector<int>>& polygons)
        : part(MakePart(nodes, polygons))
    {
    }
    explicit Mesh(XJPart* p) : part(p) {}
    ~Mesh() { delete part; }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
};

Mesh* Grid(int size)
{
    return new Mesh(GridPart(size));
}

// Steps until the walker arrives or fails, at most 100 steps; the number
// of steps taken in steps.
int Walk(XJIFSTraverser& t, int* steps = nullptr)
{
    for (int i = 1; i <= 100; ++i)
    {
        const int r = t.TraverseStep();
        if (steps)
            *steps = i;
        if (r != XJIFSTraverser::kMoved)
            return r;
    }
    return -1;
}

std::vector<int> Faces(const XJIFSTraverser& t, int point)
{
    std::vector<int> out;
    for (int k = 0; k < t.m_faceCounts[point]; ++k)
        out.push_back(t.m_faces[t.m_faceOffsets[point] + k]);
    return out;
}

std::string Message(XJIFSTraverser& t)
{
    XJError e;
    t.GetError(e);
    return std::string(~e.GetDescription(false, 0));
}

TEST(SurfaceWalker, AlignedEdgesGiveNodePoints)
{
    std::unique_ptr<Mesh> m(Grid(4));
    XJIFSTraverser t(m->part, 0, -1, XJVector(0, 0, 0), XJVector(3, 0, 0), false);
    EXPECT_TRUE(t.IsAtNode());
    EXPECT_EQ(Walk(t), XJIFSTraverser::kArrived);
    ASSERT_EQ(t.GetNumPoints(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(t.IsNodePoint(i)) << i;
        EXPECT_EQ(t.m_nodes[i], i);
        EXPECT_EQ(t.m_points[i], XJVector(float(i), 0, 0));
    }
    // Node 1 lies in quads 0 and 1; node 0 in quad 0 alone.
    EXPECT_EQ(Faces(t, 0), (std::vector<int>{0}));
    EXPECT_EQ(Faces(t, 1), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(t.GetPathLength(), 3.0f);
    EXPECT_FALSE(t.HasError());
}

TEST(SurfaceWalker, ADiagonalGivesEdgePoints)
{
    std::unique_ptr<Mesh> m(Grid(4));
    // Node 8 is at (3, 1); the straight line crosses x = 1 and x = 2 inside
    // edges.
    XJIFSTraverser t(m->part, 0, -1, XJVector(0, 0, 0), XJVector(3, 1, 0), false);
    EXPECT_EQ(Walk(t), XJIFSTraverser::kArrived);
    ASSERT_GE(t.GetNumPoints(), 4);
    EXPECT_TRUE(t.IsNodePoint(0));
    EXPECT_TRUE(t.IsEdgePoint(1));
    EXPECT_TRUE(t.IsEdgePoint(2));
    EXPECT_NEAR(t.m_points[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.m_points[1].y, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(t.m_points[2].x, 2.0f, 1e-5f);
    EXPECT_NEAR(t.m_points[2].y, 2.0f / 3.0f, 1e-5f);
    // The edge x = 1 from (1, 0) to (1, 1) lies between quads 0 and 1.
    std::vector<int> edge = {t.m_edges[2], t.m_edges[3]};
    std::sort(edge.begin(), edge.end());
    EXPECT_EQ(edge, (std::vector<int>{1, 6}));
    std::vector<int> faces = Faces(t, 1);
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<int>{0, 1}));
    const int last = t.GetNumPoints() - 1;
    EXPECT_TRUE(t.IsNodePoint(last));
    EXPECT_EQ(t.m_nodes[last], 8);
    EXPECT_NEAR(t.GetPathLength(), std::sqrt(10.0f), 1e-4f);
}

TEST(SurfaceWalker, AStartInsideAPolygonAndSnappingToANearNode)
{
    std::unique_ptr<Mesh> m(Grid(4));
    struct Case
    {
        XJVector target;
        bool snapped;
        float y; // where the line leaves quad 0 through x = 1
    };
    // From (0.5, 0.5): the crossing 1 % of the edge from node 1 snaps to it,
    // the one 5 % away does not.
    const Case cases[] = {{XJVector(1.5f, -0.48f, 0), true, 0.01f},
                          {XJVector(1.5f, -0.4f, 0), false, 0.05f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.snapped);
        XJIFSTraverser t(m->part, 0, 0, XJVector(0.5f, 0.5f, 0), c.target, false);
        EXPECT_FALSE(t.IsAtNode());
        EXPECT_EQ(t.TraverseStep(), XJIFSTraverser::kMoved);
        // The start was recorded as a face point of quad 0.
        ASSERT_EQ(t.GetNumPoints(), 1);
        EXPECT_FALSE(t.IsNodePoint(0));
        EXPECT_FALSE(t.IsEdgePoint(0));
        EXPECT_EQ(Faces(t, 0), (std::vector<int>{0}));
        EXPECT_EQ(t.m_points[0], XJVector(0.5f, 0.5f, 0));
        EXPECT_EQ(t.GetCurrentNode(), 1);
        EXPECT_EQ(t.IsAtNode(), c.snapped);
        if (c.snapped)
            EXPECT_EQ(t.GetPosition(), XJVector(1, 0, 0));
        else
        {
            EXPECT_NEAR(t.GetPosition().x, 1.0f, 1e-6f);
            EXPECT_NEAR(t.GetPosition().y, c.y, 1e-5f);
        }
    }
}

TEST(SurfaceWalker, ATargetAtTheStartArrivesAtOnce)
{
    std::unique_ptr<Mesh> m(Grid(2));
    XJIFSTraverser t(m->part, 4, -1, XJVector(1, 1, 0), XJVector(1.00005f, 1, 0), false);
    EXPECT_EQ(t.GetDirection(), XJVector(0, 0, 0));
    EXPECT_EQ(t.TraverseStep(), XJIFSTraverser::kArrived);
    ASSERT_EQ(t.GetNumPoints(), 1);
    EXPECT_TRUE(t.IsNodePoint(0));
    EXPECT_EQ(t.m_nodes[0], 4);
    EXPECT_EQ(Faces(t, 0).size(), 4u);
}

TEST(SurfaceWalker, ANodeInNoPolygonFails94000)
{
    Mesh m({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}}, {{0, 1, 2}});
    XJIFSTraverser t(m.part, 3, -1, XJVector(5, 5, 0), XJVector(0, 0, 0), false);
    EXPECT_EQ(t.TraverseStep(), XJIFSTraverser::kFailed);
    EXPECT_EQ(t.GetErrorCode(), 94000);
    EXPECT_NE(Message(t).find("No adjacent entities found for node 3 in part"), std::string::npos)
        << Message(t);
    EXPECT_EQ(t.GetNumPoints(), 0);
}

TEST(SurfaceWalker, PiercingWithoutLeavingTheNodeFails94001)
{
    // A fan of thin triangles around node 0 from 30 to 150 degrees; the
    // line y = 0.1 crosses every spoke nearer the centre than its far end.
    std::vector<XJVector> nodes = {{0, 0, 0}};
    std::vector<std::vector<int>> triangles;
    for (int k = 0; k <= 8; ++k)
    {
        const float a = float((30.0 + 15.0 * k) * M_PI / 180.0);
        nodes.push_back(XJVector(std::cos(a), std::sin(a), 0));
        if (k > 0)
            triangles.push_back({0, k, k + 1});
    }
    Mesh m(nodes, triangles);
    XJIFSTraverser t(m.part, 0, 0, XJVector(0.15f, 0.1f, 0), XJVector(-0.5f, 0.1f, 0), false);
    int steps = 0;
    EXPECT_EQ(Walk(t, &steps), XJIFSTraverser::kFailed);
    EXPECT_EQ(t.GetErrorCode(), 94001);
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(t.GetStallCount(), 5);
    EXPECT_NE(Message(t).find("Caught next to node 0 in part"), std::string::npos) << Message(t);
    // The face point and four edge points, recorded as each step left
    // them; the fifth stalled step's crossing was never recorded. The
    // stall's five points go, all of them.
    ASSERT_EQ(t.GetNumPoints(), 5);
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_TRUE(t.IsEdgePoint(i));
        EXPECT_NEAR(t.m_points[i].y, 0.1f, 1e-5f);
    }
    t.RemoveCycle();
    EXPECT_EQ(t.GetNumPoints(), 0);
    EXPECT_EQ(t.GetErrorCode(), 94001);
}

TEST(SurfaceWalker, GoingBackAndForthFails94002)
{
    // A line: from either end the other is the only way towards a target
    // above its middle.
    Mesh m({{0, 0, 0}, {1, 0, 0}}, {{0, 1}});
    XJIFSTraverser t(m.part, 0, -1, XJVector(0, 0, 0), XJVector(0.5f, 5, 0), false);
    int steps = 0;
    EXPECT_EQ(Walk(t, &steps), XJIFSTraverser::kFailed);
    EXPECT_EQ(t.GetErrorCode(), 94002);
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(t.GetCycleCount(), 5);
    EXPECT_NE(Message(t).find("Detected traversal cycle at node"), std::string::npos) << Message(t);
    // Refused before moving: the point of the refused step stays recorded.
    EXPECT_EQ(t.GetNumPoints(), 6);
    t.RemoveCycle();
    EXPECT_EQ(t.GetNumPoints(), 1);
}

TEST(SurfaceWalker, NoWayOnFails94003)
{
    Mesh m({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    XJIFSTraverser t(m.part, 0, -1, XJVector(0, 0, 0), XJVector(-1, -1, 0), false);
    EXPECT_EQ(t.TraverseStep(), XJIFSTraverser::kFailed);
    EXPECT_EQ(t.GetErrorCode(), 94003);
    EXPECT_NE(Message(t).find("No edge or node found for traversal near node 0 in part"),
              std::string::npos)
        << Message(t);
    EXPECT_EQ(t.GetNumPoints(), 1);
}

TEST(SurfaceWalker, RecordOperations)
{
    std::unique_ptr<Mesh> m(Grid(4));
    // Face, edge, edge, node.
    XJIFSTraverser t(m->part, 0, 0, XJVector(0.5f, 0.5f, 0), XJVector(2.5f, 0.5f, 0), false);
    t.TraverseStep();
    t.TraverseStep();
    ASSERT_EQ(t.GetNumPoints(), 2);
    EXPECT_TRUE(t.IsEdgePoint(1));
    const std::vector<int> faceFaces = Faces(t, 0), edgeFaces = Faces(t, 1);
    const XJVector p0 = t.m_points[0], p1 = t.m_points[1];
    EXPECT_TRUE(t.Reverse());
    EXPECT_EQ(t.m_points[0], p1);
    EXPECT_EQ(t.m_points[1], p0);
    EXPECT_TRUE(t.IsEdgePoint(0));
    EXPECT_EQ(Faces(t, 0), edgeFaces);
    EXPECT_EQ(Faces(t, 1), faceFaces);

    XJIFSTraverser u(m->part, 0, -1, XJVector(0, 0, 0), XJVector(2, 0, 0), false);
    EXPECT_EQ(Walk(u), XJIFSTraverser::kArrived);
    const int before = t.m_faces.GetNumItems();
    EXPECT_TRUE(t.AppendRecord(u));
    ASSERT_EQ(t.GetNumPoints(), 2 + u.GetNumPoints());
    EXPECT_EQ(t.m_faceOffsets[2], before);
    EXPECT_EQ(Faces(t, 3), Faces(u, 1));

    u.PopPoint();
    EXPECT_EQ(u.GetNumPoints(), 2);
    u.PopPoint();
    u.PopPoint();
    EXPECT_EQ(u.GetNumPoints(), 0);
    EXPECT_EQ(u.m_faces.GetNumItems(), 0);
    EXPECT_EQ(u.m_elements.GetNumItems(), 0);
    EXPECT_EQ(u.m_edges.GetNumItems(), 0);
    EXPECT_TRUE(t.ReserveRecord(10));
    EXPECT_EQ(t.GetNumPoints(), 0);
    EXPECT_GE(t.m_points.GetNumAllocated(), 10);
}

TEST(SurfaceWalker, TransformedParts)
{
    std::unique_ptr<Mesh> m(Grid(4));
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(10, 0, 0);
    m->part->SetTransformationMatrix(&shift);
    XJIFSTraverser t(m->part, 0, -1, XJVector(10, 0, 0), XJVector(13, 1, 0), false);
    EXPECT_TRUE(t.IsAtNode());
    EXPECT_EQ(Walk(t), XJIFSTraverser::kArrived);
    const int last = t.GetNumPoints() - 1;
    EXPECT_EQ(t.m_nodes[last], 8);
    EXPECT_NEAR(t.m_points[1].x, 11.0f, 1e-5f);
}

TEST(SurfaceGeometry, Helpers)
{
    EXPECT_FALSE(XJPointsNearlyEqual(XJVector(0, 1, 1), XJVector(1e-9f, 1, 1), 1e-6));
    EXPECT_TRUE(XJPointsNearlyEqual(XJVector(2, 1, 1), XJVector(2.000001f, 1, 1), 1e-6));
    EXPECT_TRUE(XJNearlyEqual(100.0f, 100.005f, 1e-4));
    EXPECT_FALSE(XJNearlyEqual(100.0f, 100.02f, 1e-4));
    float s = 7, t = 7;
    // Parallel lines: no answer, outputs untouched.
    EXPECT_FALSE(XJClosestLinePoints(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0),
                                     XJVector(-1, 0, 0), &s, &t));
    EXPECT_EQ(s, 7.0f);
    // The x axis and the line x = 2 along z, one higher in y.
    EXPECT_TRUE(XJClosestLinePoints(XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(2, 1, -3),
                                    XJVector(0, 0, 1), &s, &t));
    EXPECT_FLOAT_EQ(s, 2.0f);
    EXPECT_FLOAT_EQ(t, 3.0f);
    XJVector v(3, 0, 4);
    EXPECT_TRUE(XJProjectOntoPlane(v, XJVector(0, 0, 1), 1e-6f));
    EXPECT_EQ(v, XJVector(3, 0, 0));
    XJVector normal(0, 0, 2);
    EXPECT_FALSE(XJProjectOntoPlane(normal, XJVector(0, 0, 1), 1e-6f));
    EXPECT_EQ(normal, XJVector(0, 0, 2));
}

// A frame set of one frame holding the given parts, part i with part ID
// 100 + i.
XJRef<XJFrameSet> Frames(const std::vector<XJPart*>& parts, XJDataManager* manager = nullptr,
                         int databaseID = -1)
{
    XJRef<XJFrameSet> frameSet(new XJFrameSet());
    if (manager)
    {
        frameSet->SetDataManager(manager);
        EXPECT_TRUE(frameSet->GetFrameGenerator()->SetDatabaseID(databaseID));
    }
    frameSet->SetNumFrames(1);
    XJFrame* frame = new XJFrame();
    frame->SetFrameSet(frameSet.Get());
    frameSet->SetFrame(0, frame);
    frame->SetNumParts(int(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
    {
        frame->SetPart(int(i), parts[i]);
        XJIdQuad identity(0, 0, 0, 100 + int(i));
        parts[i]->SetPartIdentity(identity);
    }
    frameSet->SetNumPartAttributes(int(parts.size()));
    return frameSet;
}

XJSelectItem NodeItem(int part, int node)
{
    XJSelectItem item;
    item.m_nPartType = XJ_PICK_PART_MODEL;
    item.m_frame.first = 0;
    item.m_part.first = part;
    item.m_node.first = node;
    item.m_iPolygonIndex = -1;
    return item;
}

void SetItems(XJOArray<XJSelectItem>& items, const std::vector<XJSelectItem>& list)
{
    items.SetSize(int(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        items[int(i)] = list[i];
}

bool AllFinite(const XJVectorArray& a)
{
    for (int i = 0; i < a.GetNumItems(); ++i)
    {
        if (!std::isfinite(a[i].x) || !std::isfinite(a[i].y) || !std::isfinite(a[i].z))
            return false;
    }
    return true;
}

TEST(SurfacePath, BadSelectionsLeaveNoPath)
{
    XJRef<XJFrameSet> frames = Frames({GridPart(4)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 0)});
    EXPECT_FALSE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    EXPECT_EQ(path.GetErrorCode(), 97004);
    EXPECT_EQ(path.GetSelectionType(), 0);
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 3)});
    for (int type : {XJ_PICK_POLYGON_EDGE, XJ_PICK_ELEMENT_FACE})
    {
        EXPECT_FALSE(path.SetupFromSelection(frames.Get(), type, items, true));
        EXPECT_EQ(path.GetErrorCode(), 97005);
        EXPECT_EQ(path.GetPathPoints().GetNumItems(), 0);
        EXPECT_EQ(path.GetNumTraversers(), 0);
    }
    // A part the path cannot resolve.
    SetItems(items, {NodeItem(0, 0), NodeItem(7, 3)});
    EXPECT_FALSE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    EXPECT_EQ(path.GetErrorCode(), 1007);
    EXPECT_EQ(path.GetPathPoints().GetNumItems(), 0);
}

TEST(SurfacePath, TwoNodesOnAPlateWithoutARepeatedPoint)
{
    XJRef<XJFrameSet> frames = Frames({GridPart(4)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    // Node 8 is at (3, 1).
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 8)});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    EXPECT_FALSE(path.HasError());
    const XJVectorArray& p = path.GetPathPoints();
    ASSERT_GE(p.GetNumItems(), 4);
    EXPECT_EQ(p[0], XJVector(0, 0, 0));
    EXPECT_EQ(p[p.GetNumItems() - 1], XJVector(3, 1, 0));
    for (int i = 1; i < p.GetNumItems(); ++i)
    {
        EXPECT_FALSE(XJPointsNearlyEqual(p[i - 1], p[i], 1e-5)) << i;
        // Every point on the straight line between the nodes.
        EXPECT_NEAR(p[i].y, p[i].x / 3.0f, 1e-5f) << i;
        EXPECT_GT(p[i].x, p[i - 1].x) << i;
    }
    // Without sampling the samples are the path points.
    EXPECT_EQ(path.GetSamplePoints().GetNumItems(), p.GetNumItems());
    EXPECT_EQ(path.GetSampleSpacing(), -1.0);
}

// A 45-degree path runs through the far corner of each quad: the walk goes
// on from each corner node, and the path is the row of diagonal nodes.
TEST(SurfacePath, ADiagonalThroughQuadCornersGivesTheCornerNodes)
{
    struct Case
    {
        int from, to;
        std::vector<XJVector> points;
    };
    // Node i + 6 j of the 5 x 5 grid is at (i, j).
    const std::vector<Case> cases = {
        {0, 7, {{0, 0, 0}, {1, 1, 0}}},
        {0, 35, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}}},
        {35, 0, {{5, 5, 0}, {4, 4, 0}, {3, 3, 0}, {2, 2, 0}, {1, 1, 0}, {0, 0, 0}}},
        {1, 6, {{1, 0, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        XJRef<XJFrameSet> frames = Frames({GridPart(5)});
        XJSurfacePath path;
        XJOArray<XJSelectItem> items;
        SetItems(items, {NodeItem(0, c.from), NodeItem(0, c.to)});
        ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true))
            << path.GetErrorCode();
        const XJVectorArray& p = path.GetPathPoints();
        ASSERT_EQ(p.GetNumItems(), int(c.points.size()));
        for (int i = 0; i < p.GetNumItems(); ++i)
            EXPECT_TRUE(XJPointsNearlyEqual(p[i], c.points[size_t(i)], 1e-5)) << i;
    }
    // One walker from node 0 towards the far corner of its quad arrives there
    // as a node point.
    std::unique_ptr<Mesh> m(Grid(5));
    XJIFSTraverser t(m->part, 0, -1, XJVector(0, 0, 0), XJVector(1, 1, 0), false);
    EXPECT_EQ(Walk(t), XJIFSTraverser::kArrived) << t.GetErrorCode();
    ASSERT_EQ(t.GetNumPoints(), 2);
    EXPECT_TRUE(t.IsNodePoint(1));
    EXPECT_EQ(t.m_nodes[1], 7);
}

TEST(SurfacePath, WayPointsInPathOrderAndNoneWithoutAPath)
{
    XJRef<XJFrameSet> frames = Frames({GridPart(4)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    // Nodes 0, 8 and 9 at (0, 0), (3, 1) and (4, 1): three way points,
    // each once, the middle one shared by both pairs.
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 8), NodeItem(0, 9)});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    const XJVectorArray& ways = path.GetWayPointPositions();
    ASSERT_EQ(ways.GetNumItems(), 3);
    EXPECT_EQ(ways[0], XJVector(0, 0, 0));
    EXPECT_EQ(ways[1], XJVector(3, 1, 0));
    EXPECT_EQ(ways[2], XJVector(4, 1, 0));
    EXPECT_EQ(ways[0], path.GetPathPoints()[0]);
    // Picked positions replace the nodes when the path walks between them.
    XJSelectItem a = NodeItem(0, 6), b = NodeItem(0, 8);
    a.m_iPolygonIndex = 5;
    a.m_coordinate = XJVector(1.4f, 1.5f, 0);
    b.m_iPolygonIndex = 7;
    b.m_coordinate = XJVector(3.6f, 1.5f, 0);
    SetItems(items, {a, b});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    ASSERT_TRUE(path.SetUseIntersectionPoints(true));
    ASSERT_EQ(ways.GetNumItems(), 2);
    EXPECT_EQ(ways[0], a.m_coordinate);
    EXPECT_EQ(ways[1], b.m_coordinate);
    // A failed path leaves none behind.
    SetItems(items, {NodeItem(0, 0), NodeItem(7, 3)});
    EXPECT_FALSE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    EXPECT_EQ(ways.GetNumItems(), 0);
}

TEST(SurfacePath, WalkerFailuresBecomePathErrors)
{
    // Nodes 3 and 4 lie in no polygon (94000); from node 0 of the triangle
    // nothing leads towards a point below and left of it (94003).
    const std::vector<XJVector> nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-5, -5, 0}, {-6, -6, 0}};
    struct Case
    {
        int from, to, code;
    };
    for (const Case& c : {Case{3, 4, 97001}, Case{0, 3, 97001}})
    {
        SCOPED_TRACE(c.from);
        XJRef<XJFrameSet> frames = Frames({MakePart(nodes, {{0, 1, 2}})});
        XJSurfacePath path;
        XJOArray<XJSelectItem> items;
        SetItems(items, {NodeItem(0, c.from), NodeItem(0, c.to)});
        EXPECT_FALSE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
        EXPECT_EQ(path.GetErrorCode(), c.code);
        XJError e;
        path.GetError(e);
        EXPECT_NE(std::string(~e.GetDescription(false, 0)).find("surface path"), std::string::npos);
        EXPECT_EQ(path.GetPathPoints().GetNumItems(), 0);
        EXPECT_EQ(path.GetNumTraversers(), 0);
    }
}

TEST(SurfacePath, IntersectionPointsWalkBetweenThePickedPositions)
{
    XJRef<XJFrameSet> frames = Frames({GridPart(4)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    // Nodes 6 and 8 picked inside quads 5 and 7.
    XJSelectItem a = NodeItem(0, 6), b = NodeItem(0, 8);
    a.m_iPolygonIndex = 5;
    a.m_coordinate = XJVector(1.4f, 1.5f, 0);
    b.m_iPolygonIndex = 7;
    b.m_coordinate = XJVector(3.6f, 1.5f, 0);
    SetItems(items, {a, b});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    EXPECT_EQ(path.GetPathPoints()[0], XJVector(1, 1, 0));
    // Unchanged: nothing to do.
    EXPECT_FALSE(path.SetUseIntersectionPoints(false));
    ASSERT_TRUE(path.SetUseIntersectionPoints(true));
    EXPECT_TRUE(path.GetUseIntersectionPoints());
    const XJVectorArray& p = path.GetPathPoints();
    ASSERT_GE(p.GetNumItems(), 2);
    EXPECT_EQ(p[0], a.m_coordinate);
    EXPECT_EQ(p[p.GetNumItems() - 1], b.m_coordinate);
    for (int i = 0; i < p.GetNumItems(); ++i)
        EXPECT_NEAR(p[i].y, 1.5f, 1e-5f) << i;
    // The first point lies in the picked polygon.
    const XJIFSTraverser* first = path.GetTraverser(0);
    EXPECT_FALSE(first->IsNodePoint(0));
    EXPECT_FALSE(first->IsEdgePoint(0));
    EXPECT_EQ(first->m_faces[first->m_faceOffsets[0]], 5);
}

TEST(SurfacePath, Resampling)
{
    XJRef<XJFrameSet> frames = Frames({GridPart(4)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 8), NodeItem(0, 24)});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    EXPECT_FALSE(path.SetSamplingEnabled(false));
    EXPECT_TRUE(path.SetSamplingEnabled(true));
    const XJVectorArray& s = path.GetSamplePoints();
    ASSERT_EQ(s.GetNumItems(), 100);
    const double length = std::sqrt(10.0) + std::sqrt(10.0);
    EXPECT_NEAR(path.GetSampleSpacing(), length / 99.0, 1e-5);
    EXPECT_EQ(s[0], XJVector(0, 0, 0));
    EXPECT_EQ(s[99], XJVector(4, 4, 0));
    EXPECT_EQ(path.GetSampleParameters()[0], 0.0f);
    EXPECT_EQ(path.GetSampleParameters()[99], 1.0f);
    // Equal steps along the path: only the two samples around the corner
    // at (3, 1) are nearer in a straight line.
    int shorter = 0;
    for (int i = 1; i < 100; ++i)
    {
        const double d = XJVector::Distance(s[i - 1], s[i]);
        EXPECT_LE(d, path.GetSampleSpacing() + 1e-4) << i;
        shorter += d < path.GetSampleSpacing() - 1e-4 ? 1 : 0;
    }
    EXPECT_LE(shorter, 1);

    // The automatic count: from half the shortest segment, at most 2049.
    double total = 0, shortest = 1e300;
    const XJVectorArray& p = path.GetPathPoints();
    for (int i = 1; i < p.GetNumItems(); ++i)
    {
        const double b = XJVector::Distance(p[i - 1], p[i]);
        total += b;
        if (b > 0 && b < shortest)
            shortest = b;
    }
    EXPECT_TRUE(path.SetNumSamples(0));
    const int expected = std::min(int(std::floor(2.0 * total / shortest)) + 1, 2049);
    EXPECT_EQ(s.GetNumItems(), expected);
    EXPECT_EQ(s[s.GetNumItems() - 1], XJVector(4, 4, 0));
    EXPECT_TRUE(AllFinite(s));
}

TEST(SurfacePath, AZeroLengthPathGivesNoNaN)
{
    XJRef<XJFrameSet> frames = Frames({GridPart(2)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 4), NodeItem(0, 4)});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
    for (int n : {0, 2, 10})
    {
        path.SetSamplingEnabled(false);
        path.SetNumSamples(n);
        path.SetSamplingEnabled(true);
        const XJVectorArray& s = path.GetSamplePoints();
        ASSERT_GE(s.GetNumItems(), 2) << n;
        if (n > 2)
        {
            EXPECT_EQ(s.GetNumItems(), n);
        }
        EXPECT_EQ(path.GetSampleSpacing(), 0.0) << n;
        for (int i = 0; i < s.GetNumItems(); ++i)
        {
            EXPECT_EQ(s[i], XJVector(1, 1, 0)) << n << " " << i;
            EXPECT_TRUE(std::isfinite(path.GetSampleParameters()[i]));
        }
    }
}

TEST(SurfacePath, AcrossTwoPartsASmallGapIsAcceptedALargeOneIsNot)
{
    struct Case
    {
        float dx;
        bool accepted;
    };
    for (const Case& c : {Case{4.1f, true}, Case{14.0f, false}})
    {
        SCOPED_TRACE(c.dx);
        XJRef<XJFrameSet> frames = Frames({GridPart(4), GridPart(4, c.dx)});
        XJSurfacePath path;
        XJOArray<XJSelectItem> items;
        // (0, 1) on the first part, (dx + 4, 1) on the second.
        SetItems(items, {NodeItem(0, 5), NodeItem(1, 9)});
        EXPECT_EQ(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true), c.accepted);
        if (c.accepted)
        {
            EXPECT_FALSE(path.HasError());
            const XJVectorArray& p = path.GetPathPoints();
            ASSERT_EQ(p.GetNumItems(), 10);
            EXPECT_EQ(p[0], XJVector(0, 1, 0));
            EXPECT_EQ(p[4], XJVector(4, 1, 0));
            EXPECT_EQ(p[5], XJVector(c.dx, 1, 0));
            EXPECT_EQ(p[9], XJVector(c.dx + 4, 1, 0));
            EXPECT_EQ(path.GetNumTraversers(), 2);
        }
        else
        {
            EXPECT_EQ(path.GetErrorCode(), 97007);
            EXPECT_EQ(path.GetPathPoints().GetNumItems(), 0);
            EXPECT_EQ(path.GetNumTraversers(), 0);
        }
    }
}

TEST(SurfacePath, ErrorsNameTheSourceAndKeepTheirTexts)
{
    struct Case
    {
        int type;
        std::vector<int> parts, nodes;
        int code;
        const char* function;
        const char* text;
    };
    const Case cases[] = {
        {XJ_PICK_NODE, {0}, {0}, 97004, "XJSurfacePath::SetupFromSelection",
         "A surface path could not be established:\n\nAt least two nodes or elements must be "
         "selected."},
        {XJ_PICK_ELEMENT_FACE, {0, 0}, {0, 3}, 97005, "XJSurfacePath::SetupFromSelection",
         "A surface path could not be established:\n\nThe current set of selections is not "
         "suitable as input."},
        {XJ_PICK_NODE, {0, 1}, {5, 9}, 97007, "XJSurfacePath::ComputePath",
         "A gap between two path segments was too large.\n\nAdd more way points to facilitate "
         "traversal along complex surfaces and surface holes\nIf you plot across parts, select "
         "at least one item on each part contributing to the length plot path."},
        {XJ_PICK_NODE, {0, 1}, {0, 0}, 97000, "XJSurfacePath::ComputePath",
         "A surface path could not be established:\n\nA not further specified error occured."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        XJRef<XJFrameSet> frames = Frames({GridPart(4), GridPart(4, 14.0f)});
        if (c.code == 97000)
        {
            // One walker goes back and forth on a line below the other's
            // triangle (94002), the other finds no way down (94003).
            frames = Frames({MakePart({{0, 0, 0}, {1, 0, 0}}, {{0, 1}}),
                             MakePart({{0.5f, 5, 0}, {1.5f, 5, 0}, {0.5f, 6, 0}}, {{0, 1, 2}})});
        }
        XJSurfacePath path;
        XJOArray<XJSelectItem> items;
        std::vector<XJSelectItem> picked;
        for (size_t i = 0; i < c.nodes.size(); ++i)
            picked.push_back(NodeItem(c.parts[i], c.nodes[i]));
        SetItems(items, picked);
        EXPECT_FALSE(path.SetupFromSelection(frames.Get(), c.type, items, true));
        XJError e;
        path.GetError(e);
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_STREQ(~e.GetFile(), "XJOSurfacePath");
        EXPECT_STREQ(~e.GetFunction(), c.function);
        EXPECT_STREQ(~e.GetText(), c.text);
    }
}

TEST(SurfacePath, TheAutomaticSampleCountStopsAt2049)
{
    // A unit square and a sliver 1e-4 wide beside it: the walk along the
    // bottom edge has a segment of 1 and one of 1e-4, so the count would
    // be floor(2 * 1.0001 / 1e-4) + 1 = 20003 without the limit.
    const std::vector<XJVector> nodes = {{0, 0, 0}, {1, 0, 0},       {1, 1, 0},
                                         {0, 1, 0}, {1.0001f, 0, 0}, {1.0001f, 1, 0}};
    XJRef<XJFrameSet> frames = Frames({MakePart(nodes, {{0, 1, 2, 3}, {1, 4, 5, 2}})});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 4)});
    ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    ASSERT_EQ(path.GetPathPoints().GetNumItems(), 3);
    ASSERT_TRUE(path.SetNumSamples(0));
    path.SetSamplingEnabled(true);
    const XJVectorArray& s = path.GetSamplePoints();
    ASSERT_EQ(s.GetNumItems(), 2049);
    EXPECT_NEAR(path.GetSampleSpacing(), 1.0001 / 2048.0, 1e-7);
    EXPECT_EQ(s[0], XJVector(0, 0, 0));
    EXPECT_EQ(s[2048], XJVector(1.0001f, 0, 0));
    EXPECT_EQ(path.GetSampleParameters()[2048], 1.0f);
    EXPECT_TRUE(AllFinite(s));
}

// A data interface answering node, element and element-node queries from
// functions of the item index, and counting the items it was asked.
class FieldInterface : public XJDataInterface
{
  public:
    FieldInterface() : XJDataInterface(91, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Field", "Field", "*.field");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return nullptr; }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values, XJProgress*) override
    {
        ++queries;
        lastMapping = spec.m_iMapping;
        asked += spec.GetNumItems();
        for (int i = 0; i < spec.GetNumItems(); ++i)
        {
            XJDataValue v;
            v.AddValue(value(spec.GetItem(i).m_item.first));
            values->AddValue(v);
        }
        return true;
    }
    std::function<float(int)> value = [](int) { return 0.0f; };
    int queries = 0;
    int asked = 0;
    int lastMapping = 0;
};

const int kNodeResult = 1, kElementResult = 2, kFaceResult = 4, kFaceNodeResult = 5;

// A frame set over a database with one scalar result per mapping (result ID
// = mapping), answered by a FieldInterface.
struct ValueScene
{
    XJDataManager manager{nullptr};
    XJDatabase* database = new XJDatabase;
    FieldInterface* field = new FieldInterface;
    XJRef<XJFrameSet> frames;

    explicit ValueScene(const std::vector<XJPart*>& parts)
    {
        database->SetID(2);
        manager.GetDatabases().Add(database);
        database->SetInterface(field);
        frames = Frames(parts, &manager, 2);
        for (int mapping : {1, 2, 3, 4, 5})
        {
            XJDataResultInfo* info = new XJDataResultInfo;
            info->m_iID = mapping;
            info->m_mappingType = mapping;
            database->GetMetaData()->m_apScalarInfo.Add(info);
        }
    }
    ~ValueScene() { frames->SetDataManager(nullptr); }
};

// Node n of a 4 x 4 grid is at (n % 5, n / 5).
float Linear(int node)
{
    return 2.0f * float(node % 5) + 3.0f * float(node / 5) + 1.0f;
}

// The path from node 0 to node 8 of the scene's grid, over the Linear field.
::testing::AssertionResult LinearPath(ValueScene& scene, XJSurfacePath& path)
{
    scene.field->value = Linear;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 8)});
    if (path.SetupFromSelection(scene.frames.Get(), XJ_PICK_NODE, items, true))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.GetErrorCode();
}

TEST(SurfacePathValues, ANodeFieldAlongTwoNodesIsTheAnalyticField)
{
    ValueScene scene({GridPart(4)});
    XJSurfacePath path;
    ASSERT_TRUE(LinearPath(scene, path));
    const auto f = [](const XJVector& p) { return 2.0f * p.x + 3.0f * p.y + 1.0f; };
    for (bool sampled : {false, true})
    {
        SCOPED_TRACE(sampled);
        path.SetSamplingEnabled(sampled);
        XJFloatArray distances, values;
        ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, distances, values));
        const XJVectorArray& at = sampled ? path.GetSamplePoints() : path.GetPathPoints();
        ASSERT_EQ(values.GetNumItems(), at.GetNumItems());
        ASSERT_EQ(distances.GetNumItems(), at.GetNumItems());
        for (int i = 0; i < at.GetNumItems(); ++i)
        {
            EXPECT_NEAR(values[i], f(at[i]), 1e-4f) << i;
            EXPECT_NEAR(distances[i], XJVector::Distance(at[0], at[i]), 1e-4f) << i;
        }
        EXPECT_NEAR(distances[distances.GetNumItems() - 1], std::sqrt(10.0f), 1e-4f);
        EXPECT_EQ(scene.field->lastMapping, 1);
    }
}

TEST(SurfacePathValues, EdgeAndNodeWeights)
{
    ValueScene scene({GridPart(4)});
    // Not linear, so that the weights show.
    scene.field->value = [](int n) { return float(n * n); };
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    // Node 9 is at (4, 1): the line crosses x = 1 a quarter up the edge
    // from node 1 to node 6.
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 9)});
    ASSERT_TRUE(path.SetupFromSelection(scene.frames.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    const XJVectorArray& p = path.GetPathPoints();
    ASSERT_GE(p.GetNumItems(), 3);
    ASSERT_NEAR(p[1].x, 1.0f, 1e-6f);
    ASSERT_NEAR(p[1].y, 0.25f, 1e-6f);
    XJFloatArray distances, values;
    scene.field->asked = 0;
    ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, distances, values));
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_NEAR(values[1], 0.75f * 1.0f + 0.25f * 36.0f, 1e-4f);
    EXPECT_FLOAT_EQ(values[values.GetNumItems() - 1], 81.0f);
    // Each node asked for once, however many points share it.
    std::set<int> nodes;
    for (int t = 0; t < path.GetNumTraversers(); ++t)
    {
        const XJIFSTraverser* w = path.GetTraverser(t);
        std::set<int> own;
        for (int i = 0; i < w->GetNumPoints(); ++i)
        {
            if (w->IsNodePoint(i))
                own.insert(w->m_nodes[i]);
            else if (w->IsEdgePoint(i))
            {
                own.insert(w->m_edges[2 * i]);
                own.insert(w->m_edges[2 * i + 1]);
            }
        }
        nodes.insert(own.begin(), own.end());
        EXPECT_GT(own.size(), 0u);
    }
    EXPECT_LE(scene.field->asked, int(nodes.size()) + 2);
}

TEST(SurfacePathValues, ThreeSamplesOnOneEdge)
{
    ValueScene scene({GridPart(4)});
    scene.field->value = [](int n) { return float(n * n) + 5.0f; };
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 1), NodeItem(0, 2)});
    ASSERT_TRUE(path.SetupFromSelection(scene.frames.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    path.SetNumSamples(3);
    path.SetSamplingEnabled(true);
    XJFloatArray distances, values;
    ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, distances, values));
    ASSERT_EQ(values.GetNumItems(), 3);
    EXPECT_FLOAT_EQ(distances[0], 0.0f);
    EXPECT_FLOAT_EQ(distances[1], 0.5f);
    EXPECT_FLOAT_EQ(distances[2], 1.0f);
    EXPECT_FLOAT_EQ(values[0], 6.0f);
    EXPECT_FLOAT_EQ(values[1], 7.5f);
    EXPECT_FLOAT_EQ(values[2], 9.0f);
}

TEST(SurfacePathValues, AtTheCentreOfASquareTheMeanOfItsCorners)
{
    ValueScene scene({GridPart(4)});
    scene.field->value = [](int n) { return float(n * n); };
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    // Picked points at the centres of quads 5 and 7, (1.5, 1.5) and
    // (3.5, 1.5).
    std::vector<XJSelectItem> picked;
    for (int quad : {5, 7})
    {
        XJSelectItem item = NodeItem(0, quad == 5 ? 6 : 8);
        item.m_iPolygonIndex = quad;
        item.m_coordinate = XJVector(float(quad % 4) + 0.5f, 1.5f, 0);
        picked.push_back(item);
    }
    SetItems(items, picked);
    ASSERT_TRUE(path.SetupFromSelection(scene.frames.Get(), XJ_PICK_3D_COORDINATE, items, true))
        << path.GetErrorCode();
    const XJVectorArray& p = path.GetPathPoints();
    ASSERT_GE(p.GetNumItems(), 2);
    EXPECT_EQ(p[0], XJVector(1.5f, 1.5f, 0));
    XJFloatArray distances, values;
    ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, distances, values));
    // Quad 5 has the nodes 6, 7, 12 and 11.
    EXPECT_NEAR(values[0], (36.0f + 49.0f + 144.0f + 121.0f) / 4.0f, 1e-3f);
    // Quad 7: nodes 8, 9, 14 and 13.
    EXPECT_NEAR(values[values.GetNumItems() - 1], (64.0f + 81.0f + 196.0f + 169.0f) / 4.0f, 1e-3f);
}

TEST(SurfacePathValues, FaceWeightsAreWachspressCoordinates)
{
    Mesh m(GridPart(4));
    XJFloatArray w;
    ASSERT_TRUE(XJComputeFaceWeights(XJVector(0.5f, 0.5f, 0), *m.part, 0, w));
    ASSERT_EQ(w.GetNumItems(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(w[i], 0.25f, 1e-6f);
    // Off centre they still sum to 1 and reproduce the point.
    const XJVector x(0.2f, 0.7f, 0);
    ASSERT_TRUE(XJComputeFaceWeights(x, *m.part, 0, w));
    const XJVector corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    XJVector sum(0, 0, 0);
    float total = 0;
    for (int i = 0; i < 4; ++i)
    {
        sum += corners[i] * w[i];
        total += w[i];
    }
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    EXPECT_NEAR(sum.x, x.x, 1e-5f);
    EXPECT_NEAR(sum.y, x.y, 1e-5f);
    // At a corner the raw weights blow up: nothing usable, all 0.
    ASSERT_TRUE(XJComputeFaceWeights(XJVector(0, 0, 0), *m.part, 0, w));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w[i], 0.0f);
}

TEST(SurfacePathValues, ElementResultsAreTheMeanOverDistinctElements)
{
    // Quads 0 and 1 belong to element 0; the others are their own element.
    std::vector<int> elements;
    for (int q = 0; q < 16; ++q)
        elements.push_back(q == 1 ? 0 : q);
    ValueScene scene({GridPart(4, 0.0f, elements)});
    scene.field->value = [](int e) { return 10.0f * float(e + 1); };
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    // Straight up x = 1 from node 1 through node 6 to node 11.
    SetItems(items, {NodeItem(0, 1), NodeItem(0, 11)});
    ASSERT_TRUE(path.SetupFromSelection(scene.frames.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    ASSERT_EQ(path.GetPathPoints().GetNumItems(), 3);
    XJFloatArray distances, values;
    ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kElementResult, -1), 0, distances, values));
    ASSERT_EQ(values.GetNumItems(), 3);
    // Node 1: quads 0 and 1, one element.
    EXPECT_FLOAT_EQ(values[0], 10.0f);
    // Node 6: quads 0, 1, 4 and 5, elements 0, 4 and 5.
    EXPECT_FLOAT_EQ(values[1], (10.0f + 50.0f + 60.0f) / 3.0f);
    EXPECT_EQ(scene.field->lastMapping, 2);
}

TEST(SurfacePathValues, ElementFaceResultsAreRefusedInBothModes)
{
    ValueScene scene({GridPart(4)});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 3)});
    ASSERT_TRUE(path.SetupFromSelection(scene.frames.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    for (bool sampled : {false, true})
    {
        path.SetSamplingEnabled(sampled);
        for (int result : {kFaceResult, kFaceNodeResult})
        {
            SCOPED_TRACE(sampled);
            XJFloatArray distances, values;
            EXPECT_FALSE(path.GetScalarsOnPath(XJResultID(result, -1), 0, distances, values));
            EXPECT_EQ(path.GetErrorCode(), 2002);
            XJError e;
            path.GetError(e);
            EXPECT_STREQ(~e.GetText(),
                         result == kFaceResult
                             ? "Length plot of element surface results is not supported"
                             : "Length plot of element surface node results is not supported");
            EXPECT_STREQ(~e.GetFile(), "XJOSurfacePath");
            EXPECT_EQ(values.GetNumItems(), 0);
        }
    }
    EXPECT_EQ(scene.field->queries, 0);
    // An unknown result gives nothing either.
    XJFloatArray distances, values;
    EXPECT_FALSE(path.GetScalarsOnPath(XJResultID(77, -1), 0, distances, values));
}

TEST(SurfacePathValues, ElementNodeResultsNeedTheElementsOfTheDataPart)
{
    XJPart* part = GridPart(4);
    XJRef<XJDataFEMPart> data(new XJDataFEMPart);
    part->SetDataFEMPart(data.Get());
    ValueScene scene({part});
    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    SetItems(items, {NodeItem(0, 0), NodeItem(0, 3)});
    ASSERT_TRUE(path.SetupFromSelection(scene.frames.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    const int kElementNodeResult = 3;
    for (bool sampled : {false, true})
    {
        SCOPED_TRACE(sampled);
        path.SetSamplingEnabled(sampled);
        XJFloatArray distances, values;
        EXPECT_FALSE(
            path.GetScalarsOnPath(XJResultID(kElementNodeResult, -1), 0, distances, values));
        XJError e;
        path.GetError(e);
        EXPECT_EQ(e.GetCode(), 97006);
        EXPECT_STREQ(~e.GetFile(), "XJOSurfacePath");
        EXPECT_STREQ(~e.GetText(),
                     "Scalars could not be gathered for a surface path:\n\nElement connectivity "
                     "information is not available locally.\nIf you are running a remote "
                     "visualization session, restart it using the \"Database\" mode.");
        EXPECT_EQ(values.GetNumItems(), 0);
        EXPECT_EQ(distances.GetNumItems(), 0);
    }
    EXPECT_EQ(scene.field->queries, 0);
}

TEST(SurfacePathValues, ADerivedPartReadsItsOwnResult)
{
    ValueScene scene({GridPart(2)});
    XJPart cut(XJPart::kCutPlane);
    XJSurfacePath path;
    XJItemIDRecordArray items;
    for (int n : {0, 4, 8})
    {
        XJItemIDRecord r;
        r.item = XJIntPair(n, -1);
        items.SetAt(items.GetNumItems(), r);
    }
    XJFEMQuerySpec spec;
    spec.m_aiResultIDs.Add(kNodeResult);
    spec.m_iResultSectionID = -1;
    spec.m_iMapping = 1;
    XJFloatArray values;
    // No result on the part at all.
    EXPECT_FALSE(path.QueryScalarsHelper(cut, items, spec, values));
    XJError e;
    path.GetError(e);
    EXPECT_EQ(e.GetCode(), 1007);
    EXPECT_STREQ(~e.GetText(), "The result is not defined for the part");
    EXPECT_STREQ(~e.GetFunction(), "XJSurfacePath::QueryScalarsHelper");

    XJRef<XJPartScalarResult> own(new XJPartScalarResult());
    own->SetResultID(XJResultID(kNodeResult, -1));
    XJRef<XJDataPartScalarResult> data(new XJDataPartScalarResult());
    data->SetMapping(XJ_RM_PER_NODE);
    XJFloatArray nodeValues;
    for (int n = 0; n < 9; ++n)
        nodeValues.SetGrow(n, float(100 + n));
    data->SetValues(nodeValues);
    own->SetDataPartResult(data.Get());
    cut.SetScalarResult(own.Get());
    ASSERT_TRUE(path.QueryScalarsHelper(cut, items, spec, values));
    ASSERT_EQ(values.GetNumItems(), 3);
    EXPECT_EQ(values[0], 100.0f);
    EXPECT_EQ(values[1], 104.0f);
    EXPECT_EQ(values[2], 108.0f);
    // Another result is not the part's own.
    spec.m_aiResultIDs[0] = kElementResult + 10;
    EXPECT_FALSE(path.QueryScalarsHelper(cut, items, spec, values));
    EXPECT_EQ(path.GetErrorCode(), 1007);
    // Element-node values of a derived part are refused, not an empty
    // success.
    spec.m_aiResultIDs[0] = kNodeResult;
    spec.m_iMapping = 3;
    EXPECT_FALSE(path.QueryScalarsHelper(cut, items, spec, values));
    cut.SetScalarResult(nullptr);
}

TEST(SurfacePathValues, TheOwnerOfADerivedPart)
{
    XJFrame frame;
    XJDerivedObjectList planes(115, 2);
    for (int id : {1, 2})
    {
        XJCutPlane* plane = new XJCutPlane;
        plane->SetID(id);
        planes.Add(plane);
    }
    ASSERT_TRUE(frame.UpdateCutPlanes(planes, false, nullptr));
    XJDisplayCutPlane* second = frame.GetDisplayCutPlane(1);
    XJPart* other = new XJPart(XJPart::kCutPlane);
    XJPart* part = new XJPart(XJPart::kCutPlane);
    second->AddPart(other);
    second->AddPart(part);
    part->SetFrame(&frame);
    int index = -1;
    EXPECT_EQ(XJSurfacePath::FindOwnerCutPlane(*part, &index), second);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(XJSurfacePath::FindOwnerIsoSurface(*part, &index), nullptr);
    EXPECT_EQ(XJSurfacePath::FindOwnerCutSurface(*part, &index), nullptr);
    // A part of no frame has no owner.
    XJPart loose(XJPart::kCutPlane);
    EXPECT_EQ(XJSurfacePath::FindOwnerCutPlane(loose, &index), nullptr);
}

// A 4 x 4 x 4 hexahedron block on 0..4 with results 0 (per node), 1 (per
// element) and 2 (per element node) in its frame's state; the frame set's
// database reads through the given interface, or holds everything already
// when there is none.
struct DerivedScene
{
    XJDataManager manager{nullptr};
    XJRef<XJDataState> state{new XJDataState};
    XJRef<XJFrameSet> frameSet{new XJFrameSet};
    XJFrame* frame = new XJFrame;
    XJPart* source = new XJPart(XJPart::kFEMPart);

    explicit DerivedScene(XJDataInterface* reader = nullptr)
    {
        XJGridGenerator g;
        g.m_iNumParts = 1;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = 4;
        g.m_bVaryElementType = false;
        g.m_iElementType = XJET_Hexahedron;
        g.m_iNumResults = 3;
        g.m_box.Set(0, 0, 0, 4, 4, 4);
        XJRef<XJDataFEMModel> model(new XJDataFEMModel);
        state->AddFEMModel(model.Get());
        EXPECT_TRUE(g.CreateGeometry(state.Get(), 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(g.CreateScalarResult(state.Get(), i, 0));
        XJDatabase* database = new XJDatabase;
        database->SetID(3);
        if (reader)
            database->SetInterface(reader);
        manager.GetDatabases().Add(database);
        frameSet->SetDataManager(&manager);
        EXPECT_TRUE(frameSet->GetFrameGenerator()->SetDatabaseID(3));
        EXPECT_TRUE(frameSet->GetFrameGenerator()->SetStateID(0));
        EXPECT_TRUE(frameSet->SetNumFrames(1));
        frame->SetFrameSet(frameSet.Get());
        frameSet->SetFrame(0, frame);
        frameSet->SetNumPartAttributes(1);
        frame->SetDataState(state.Get());
        XJDataFEMPart* data = model->GetGeometry()->GetPart(0);
        source->SetDataFEMPart(data);
        source->SetPartIdentity(state->GetPartIdentity(0, nullptr));
        XJRef<XJDisplayNodes> display(new XJDisplayNodes);
        display->SetNodes(data->GetNodes());
        source->SetDisplayNodes(display.Get());
        EXPECT_TRUE(frame->SetNumParts(1));
        frame->SetPart(0, source);
        source->SetFrame(frame);
    }
    ~DerivedScene() { frameSet->SetDataManager(nullptr); }

    // The frame's one derived part of the given kind, mapping result 0; it
    // carries the identity of the part it was cut from. Its record is the
    // frame set's, as the frame set's objects are in the program: a path
    // brings the objects it walks on up to date with those records.
    XJPart* Derived(int kind, XJCutPlane& plane, XJIsoSurface& iso)
    {
        XJDerivedObjectList& list = kind == XJPart::kCutPlane
                                        ? frameSet->GetCutPlaneManager()->GetList()
                                        : frameSet->GetIsoSurfaceManager()->GetList();
        XJDerivedObjectSettings* record = nullptr;
        if (kind == XJPart::kCutPlane)
        {
            XJCutPlane* p = new XJCutPlane;
            p->CopyFrom(plane);
            record = p;
        }
        else
        {
            XJIsoSurface* i = new XJIsoSurface;
            i->CopyFrom(iso);
            record = i;
        }
        record->SetID(1);
        list.Add(record);
        if (kind == XJPart::kCutPlane)
            frame->UpdateCutPlanes(list, true, nullptr);
        else
            frame->UpdateIsoSurfaces(list, true, nullptr);
        XJDisplayDerivedObject* owner = kind == XJPart::kCutPlane
                                            ? static_cast<XJDisplayDerivedObject*>(
                                                  frame->GetDisplayCutPlane(0))
                                            : frame->GetDisplayIsoSurface(0);
        if (!owner || owner->GetNumParts() != 1)
            return nullptr;
        XJPart* part = owner->GetPart(0);
        // The frame gives a derived part the identity of the part it was
        // cut from; without it the path cannot find the source.
        if (!(part->GetPartIdentity() == source->GetPartIdentity()))
            return nullptr;
        return part;
    }
};

// The plane x = 1.5 through the block, mapping result 0.
void PlaneAtX(XJCutPlane& plane)
{
    plane.SetPosition(XJVector(1.5f, 0, 0));
    plane.SetNormal(XJVector(1, 0, 0));
    plane.SetMappedScalarResultID(XJResultID(0, -1));
}

// Every node of the part as an item, and a node query for the result.
void NodeQuery(const XJPart& part, int result, XJItemIDRecordArray& items, XJFEMQuerySpec& spec)
{
    const int n = part.GetDisplayNodes()->GetCoordinateArray()->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        XJItemIDRecord r;
        r.item = XJIntPair(i, -1);
        items.SetAt(i, r);
    }
    spec.m_aiResultIDs.Add(result);
    spec.m_iResultSectionID = -1;
    spec.m_iMapping = 1;
}

TEST(SurfacePathValues, ADerivedPartAskedForAnotherResultCutsATemporaryPart)
{
    for (int kind : {int(XJPart::kCutPlane), int(XJPart::kIsoSurface)})
    {
        SCOPED_TRACE(kind);
        DerivedScene scene;
        XJCutPlane plane;
        PlaneAtX(plane);
        XJIsoSurface iso;
        iso.SetIsoResultID(XJResultID(0, -1));
        const XJFloatArray* field =
            scene.state->GetPartScalarResult(scene.source->GetPartIdentity(), XJResultID(0, -1))
                ->GetValuesForMapping(XJ_RM_PER_NODE);
        ASSERT_NE(field, nullptr);
        const float* b = field->GetData();
        const auto mm = std::minmax_element(b, b + field->GetNumItems());
        iso.SetIsoValue(0.5f * (*mm.first + *mm.second));
        iso.SetMappedScalarResultID(XJResultID(0, -1));
        XJPart* derived = scene.Derived(kind, plane, iso);
        ASSERT_NE(derived, nullptr);
        ASSERT_EQ(derived->GetPartKind(), kind);

        // What the owner's settings give with result 1 mapped instead.
        std::unique_ptr<XJPart> expected;
        if (kind == XJPart::kCutPlane)
        {
            plane.SetMappedScalarResultID(XJResultID(1, -1));
            expected.reset(scene.source->CreateCutPlanePart(plane));
        }
        else
        {
            iso.SetMappedScalarResultID(XJResultID(1, -1));
            expected.reset(scene.source->CreateIsoSurfacePart(iso));
        }
        ASSERT_TRUE(expected);
        const XJDataPartScalarResult* other = expected->GetScalarResult()->GetDataPartResult();
        const XJDataPartScalarResult* own = derived->GetScalarResult()->GetDataPartResult();

        XJSurfacePath path;
        XJItemIDRecordArray items;
        XJFEMQuerySpec spec;
        NodeQuery(*derived, 1, items, spec);
        ASSERT_GT(items.GetNumItems(), 0);
        XJFloatArray values;
        ASSERT_TRUE(path.QueryScalarsHelper(*derived, items, spec, values)) << path.GetErrorCode();
        ASSERT_EQ(values.GetNumItems(), items.GetNumItems());
        bool differs = false;
        for (int i = 0; i < values.GetNumItems(); ++i)
        {
            EXPECT_FLOAT_EQ(values[i], other->GetNodeValue(i)) << i;
            differs = differs || values[i] != own->GetNodeValue(i);
        }
        // Else the part's own result would have passed as well.
        EXPECT_TRUE(differs);
        // The temporary part is gone: the frame and the owner keep what
        // they had, and the derived part still maps its own result.
        EXPECT_EQ(scene.frame->GetNumParts(), 1);
        const XJDisplayDerivedObject* owner =
            kind == XJPart::kCutPlane
                ? static_cast<const XJDisplayDerivedObject*>(scene.frame->GetDisplayCutPlane(0))
                : scene.frame->GetDisplayIsoSurface(0);
        EXPECT_EQ(owner->GetNumParts(), 1);
        EXPECT_EQ(owner->GetPart(0), derived);
        EXPECT_EQ(derived->GetScalarResult()->GetResultID().resultID, 0);

        // A result the frame does not have gives no temporary values.
        XJFEMQuerySpec missing;
        XJItemIDRecordArray again;
        NodeQuery(*derived, 9, again, missing);
        EXPECT_FALSE(path.QueryScalarsHelper(*derived, again, missing, values));
        EXPECT_EQ(path.GetErrorCode(), 1007);
        // Nor does a derived part whose source is not in the frame.
        derived->SetPartIdentity(XJIdQuad(7, 7, 7, 7));
        EXPECT_FALSE(path.QueryScalarsHelper(*derived, items, spec, values));
        EXPECT_EQ(path.GetErrorCode(), 1007);
    }
}

// The scene's database knows results 0 and 1 per node and state 0.
void KnowNodeResultsAndState0(DerivedScene& scene)
{
    XJDatabaseMetaData* meta = scene.manager.GetDatabases()[0]->GetMetaData();
    for (int id : {0, 1})
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = id;
        info->m_mappingType = 1;
        meta->m_apScalarInfo.Add(info);
    }
    XJDataStateInfo* stateInfo = new XJDataStateInfo;
    stateInfo->m_iID = 0;
    meta->m_apStateInfo.Add(stateInfo);
}

TEST(SurfacePathValues, APathOverACutPlaneGivesTheValuesOfAnotherResult)
{
    // The reader knows results 0 and 1 per node and state 0, which holds
    // nothing more to read: the frame's state has both already.
    FieldInterface* reader = new FieldInterface;
    DerivedScene scene(reader);
    KnowNodeResultsAndState0(scene);
    XJCutPlane plane;
    PlaneAtX(plane);
    XJIsoSurface iso;
    XJPart* derived = scene.Derived(XJPart::kCutPlane, plane, iso);
    ASSERT_NE(derived, nullptr);
    plane.SetMappedScalarResultID(XJResultID(1, -1));
    std::unique_ptr<XJPart> expected(scene.source->CreateCutPlanePart(plane));
    ASSERT_TRUE(expected);
    const XJDataPartScalarResult* other = expected->GetScalarResult()->GetDataPartResult();
    const int last = derived->GetDisplayNodes()->GetCoordinateArray()->GetNumItems() - 1;

    XJSurfacePath path;
    XJOArray<XJSelectItem> items;
    std::vector<XJSelectItem> picked;
    for (int node : {0, last})
    {
        XJSelectItem item = NodeItem(0, node);
        item.m_nPartType = XJ_PICK_PART_CUT_PLANE;
        item.m_partTypeItem.first = 0;
        picked.push_back(item);
    }
    SetItems(items, picked);
    ASSERT_TRUE(path.SetupFromSelection(scene.frameSet.Get(), XJ_PICK_NODE, items, true))
        << path.GetErrorCode();
    for (bool sampled : {false, true})
    {
        SCOPED_TRACE(sampled);
        path.SetSamplingEnabled(sampled);
        XJFloatArray distances, values;
        ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(1, -1), 0, distances, values))
            << path.GetErrorCode();
        // A derived part is always read at the path's own points.
        ASSERT_EQ(values.GetNumItems(), path.GetPathPoints().GetNumItems());
        int k = 0, nodePoints = 0;
        for (int t = 0; t < path.GetNumTraversers(); ++t)
        {
            const XJIFSTraverser* w = path.GetTraverser(t);
            for (int i = 0; i < w->GetNumPoints(); ++i, ++k)
            {
                if (!w->IsNodePoint(i))
                    continue;
                ++nodePoints;
                EXPECT_FLOAT_EQ(values[k], other->GetNodeValue(w->m_nodes[i])) << k;
            }
        }
        EXPECT_GE(nodePoints, 2);
        EXPECT_FLOAT_EQ(values[0], other->GetNodeValue(0));
        EXPECT_FLOAT_EQ(values[values.GetNumItems() - 1], other->GetNodeValue(last));
    }
    // Node values of the cut come from the temporary part, not the reader,
    // and the temporary part is gone.
    EXPECT_EQ(reader->queries, 0);
    EXPECT_EQ(scene.frame->GetDisplayCutPlane(0)->GetNumParts(), 1);
    EXPECT_EQ(derived->GetScalarResult()->GetResultID().resultID, 0);
}

// Node results 0 and 1 of the block set to the given fields of the node
// coordinates.
void SetNodeFields(DerivedScene& scene, const std::function<float(const XJVector&)>& f0,
                   const std::function<float(const XJVector&)>& f1)
{
    const XJDataFEMPart* data = scene.source->GetDataFEMPart();
    const XJVector* at = data->GetNodes()->GetCoordinates();
    const int n = data->GetNodes()->GetNumNodes();
    for (int id : {0, 1})
    {
        XJDataPartScalarResult* result =
            scene.state->GetPartScalarResult(scene.source->GetPartIdentity(), XJResultID(id, -1));
        ASSERT_NE(result, nullptr);
        XJFloatArray values;
        for (int k = 0; k < n; ++k)
            values.SetGrow(k, id == 0 ? f0(at[k]) : f1(at[k]));
        result->SetMapping(XJ_RM_PER_NODE);
        ASSERT_TRUE(result->SetValues(values));
        result->ComputeRanges();
    }
}

// A 3 x 3 grid of unit quads at z = 1.5 over (0.5, 0.5) .. (3.5, 3.5)
// inside the block, its nodes at the centres of hexahedra, shown as the
// frame's cut surface mapping result 0; node i + 4 j at (0.5 + i, 0.5 + j).
// The surface's part, or null.
XJPart* CutSurfaceOver(DerivedScene& scene)
{
    XJRef<XJNodes> nodes(new XJNodes);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            nodes->AddNode(XJVector(0.5f + float(i), 0.5f + float(j), 1.5f));
    XJRef<XJPartIFS> faces(new XJPartIFS);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            const int quad[4] = {i + 4 * j, i + 1 + 4 * j, i + 1 + 4 * (j + 1), i + 4 * (j + 1)};
            faces->AddGrowPolygon(quad, 4, -1);
        }
    XJDerivedObjectList records(121, 3);
    XJCutSurface* record = new XJCutSurface;
    record->SetID(1);
    record->SetPartIFS(faces.Get());
    record->SetNodes(nodes.Get());
    record->SetMappedScalarResultID(XJResultID(0, -1));
    records.Add(record);
    scene.frame->UpdateCutSurfaces(records, true, nullptr);
    XJDisplayCutSurface* owner = scene.frame->GetNumDisplayCutSurfaces() == 1
                                     ? scene.frame->GetDisplayCutSurface(0)
                                     : nullptr;
    return owner && owner->GetNumParts() == 1 ? owner->GetPart(0) : nullptr;
}

TEST(SurfacePathValues, APathOverACutSurfaceGivesTheValuesOfAnotherResult)
{
    FieldInterface* reader = new FieldInterface;
    DerivedScene scene(reader);
    KnowNodeResultsAndState0(scene);
    // Linear fields: at the centre of a hexahedron its corners' values
    // give them exactly, and the path interpolates linearly between.
    const auto f0 = [](const XJVector& p) { return p.x - p.y + 4.0f * p.z; };
    const auto f1 = [](const XJVector& p) { return 2.0f * p.x + 3.0f * p.y + 4.0f * p.z + 1.0f; };
    SetNodeFields(scene, f0, f1);
    XJPart* surface = CutSurfaceOver(scene);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->GetPartKind(), int(XJPart::kCutSurface));
    const XJVector* at = surface->GetDisplayNodes()->GetCoordinateArray()->GetData();
    // The surface shows its own result.
    EXPECT_NEAR(surface->GetScalarResult()->GetDataPartResult()->GetNodeValue(5), f0(at[5]), 1e-4f);

    // Every node of the surface, asked for result 1.
    XJSurfacePath path;
    XJItemIDRecordArray items;
    XJFEMQuerySpec spec;
    NodeQuery(*surface, 1, items, spec);
    ASSERT_EQ(items.GetNumItems(), 16);
    XJFloatArray nodeValues;
    ASSERT_TRUE(path.QueryScalarsHelper(*surface, items, spec, nodeValues)) << path.GetErrorCode();
    ASSERT_EQ(nodeValues.GetNumItems(), 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(nodeValues[k], f1(at[k]), 1e-4f) << k;

    // A length plot over the surface from node 0 to node 14, across edges:
    // the line of f1.
    XJOArray<XJSelectItem> wayPoints;
    SetItems(wayPoints, {NodeItem(0, 0), NodeItem(0, 14)});
    // A cut surface is no way point's part: the path takes the frame set
    // here and the walk over the surface is made by hand.
    path.SetupFromSelection(scene.frameSet.Get(), XJ_PICK_NODE, wayPoints, false);
    std::unique_ptr<XJIFSTraverser> walk(new XJIFSTraverser(surface, 0, -1, at[0], at[14], false));
    ASSERT_EQ(Walk(*walk), XJIFSTraverser::kArrived) << walk->GetErrorCode();
    XJIFSTraverser* walker = walk.release();
    ASSERT_TRUE(path.AddTraverser(walker));
    ASSERT_NE(walker, nullptr);
    XJFloatArray distances, values;
    ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(1, -1), 0, distances, values))
        << path.GetErrorCode();
    ASSERT_EQ(values.GetNumItems(), walker->GetNumPoints());
    ASSERT_GE(values.GetNumItems(), 2);
    for (int i = 0; i < values.GetNumItems(); ++i)
    {
        const XJVector& p = walker->m_points[i];
        EXPECT_NEAR(values[i], f1(p), 1e-4f) << i;
        EXPECT_NEAR(distances[i], XJVector::Distance(at[0], p), 1e-4f) << i;
    }
    EXPECT_NEAR(values[0], f1(XJVector(0.5f, 0.5f, 1.5f)), 1e-4f);
    EXPECT_NEAR(values[values.GetNumItems() - 1], f1(XJVector(2.5f, 3.5f, 1.5f)), 1e-4f);
    EXPECT_NEAR(distances[distances.GetNumItems() - 1], std::sqrt(13.0f), 1e-4f);
    // The values come from the resampled surface, not the reader, and the
    // surface keeps its one part mapping its own result.
    EXPECT_EQ(reader->queries, 0);
    ASSERT_EQ(scene.frame->GetDisplayCutSurface(0)->GetNumParts(), 1);
    EXPECT_EQ(scene.frame->GetDisplayCutSurface(0)->GetPart(0), surface);
    EXPECT_EQ(surface->GetScalarResult()->GetResultID().resultID, 0);
    EXPECT_NEAR(surface->GetScalarResult()->GetDataPartResult()->GetNodeValue(5), f0(at[5]), 1e-4f);

    // A result the frame does not have gives no values.
    XJFEMQuerySpec missing;
    XJItemIDRecordArray again;
    NodeQuery(*surface, 9, again, missing);
    EXPECT_FALSE(path.QueryScalarsHelper(*surface, again, missing, nodeValues));
    EXPECT_EQ(path.GetErrorCode(), 1007);
}

TEST(SurfacePathValues, AFailedLoadOfTheAskedResultMakesNoTemporaryPart)
{
    for (int kind : {int(XJPart::kCutPlane), int(XJPart::kCutSurface)})
    {
        SCOPED_TRACE(kind);
        // The reader knows no states, so loading the generator's first
        // state fails.
        DerivedScene scene(new FieldInterface);
        XJCutPlane plane;
        PlaneAtX(plane);
        XJIsoSurface iso;
        XJPart* derived =
            kind == XJPart::kCutSurface ? CutSurfaceOver(scene) : scene.Derived(kind, plane, iso);
        ASSERT_NE(derived, nullptr);
        XJSurfacePath path;
        XJItemIDRecordArray items;
        XJFEMQuerySpec spec;
        NodeQuery(*derived, 1, items, spec);
        XJFloatArray values;
        EXPECT_FALSE(path.QueryScalarsHelper(*derived, items, spec, values));
        EXPECT_EQ(path.GetErrorCode(), 1007);
        EXPECT_EQ(values.GetNumItems(), 0);
    }
}

// The frames of a case are made again by many actions, and their parts go
// with them: the path is walked again on the frames there are now, and a
// path whose way points or case went gives no values and says why.
TEST(SurfacePathValues, APathIsWalkedAgainOnFramesMadeAgainAndLetsGoOfWhatWent)
{
    ValueScene scene({GridPart(4)});
    XJSurfacePath path;
    ASSERT_TRUE(LinearPath(scene, path));
    EXPECT_TRUE(path.IsCurrent());
    XJFloatArray distances, before;
    ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, distances, before));
    const int points = path.GetPathPoints().GetNumItems();
    for (bool sampled : {false, true})
    {
        SCOPED_TRACE(sampled);
        path.SetSamplingEnabled(sampled);
        // A new frame in place of the walked one (its parts freed), and a
        // part of a frame replaced in place: the path moves to the new part.
        for (int way = 0; way < 2; ++way)
        {
            SCOPED_TRACE(way);
            const float dx = sampled ? 20.0f + 10.0f * float(way) : 40.0f + 10.0f * float(way);
            if (way == 0)
            {
                XJFrame* frame = new XJFrame();
                frame->SetFrameSet(scene.frames.Get());
                frame->SetNumParts(1);
                frame->SetPart(0, GridPart(4, dx));
                frame->GetPart(0)->SetPartIdentity(XJIdQuad(0, 0, 0, 100));
                scene.frames->SetFrame(0, frame);
            }
            else
            {
                scene.frames->GetFrame(0)->SetPart(0, GridPart(4, dx));
                scene.frames->GetFrame(0)->GetPart(0)->SetPartIdentity(XJIdQuad(0, 0, 0, 100));
            }
            EXPECT_FALSE(path.IsCurrent());
            XJFloatArray d, values;
            ASSERT_TRUE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, d, values))
                << path.GetErrorCode();
            EXPECT_TRUE(path.IsCurrent());
            ASSERT_EQ(path.GetPathPoints().GetNumItems(), points);
            EXPECT_NEAR(path.GetPathPoints()[0].x, dx, 1e-5f);
            const XJVectorArray& at = sampled ? path.GetSamplePoints() : path.GetPathPoints();
            ASSERT_EQ(values.GetNumItems(), at.GetNumItems());
            // The same nodes, so the same values; the places are the new part's.
            for (int i = 0; i < at.GetNumItems(); ++i)
                EXPECT_NEAR(values[i], 2.0f * (at[i].x - dx) + 3.0f * at[i].y + 1.0f, 1e-3f) << i;
        }
    }
    // The way points' part gone: no values, no path, and the reason held.
    scene.frames->GetFrame(0)->SetNumParts(0);
    XJFloatArray d, values;
    EXPECT_FALSE(path.GetScalarsOnPath(XJResultID(kNodeResult, -1), 0, d, values));
    EXPECT_EQ(path.GetPathPoints().GetNumItems(), 0);
    EXPECT_EQ(path.GetNumTraversers(), 0);
    EXPECT_TRUE(path.HasError());
}

TEST(SurfacePath, APathWhoseCaseIsDestroyedHoldsNoPathAndSaysSo)
{
    XJSurfacePath path;
    {
        XJRef<XJFrameSet> frames = Frames({GridPart(4)});
        XJOArray<XJSelectItem> items;
        SetItems(items, {NodeItem(0, 0), NodeItem(0, 8)});
        ASSERT_TRUE(path.SetupFromSelection(frames.Get(), XJ_PICK_NODE, items, true));
        EXPECT_EQ(path.GetFrameSet(), frames.Get());
    }
    EXPECT_EQ(path.GetFrameSet(), nullptr);
    EXPECT_FALSE(path.IsCurrent());
    XJFloatArray distances, values;
    EXPECT_FALSE(path.GetScalarsOnPath(XJResultID(1, -1), 0, distances, values));
    EXPECT_FALSE(path.SetUseIntersectionPoints(true));
    EXPECT_EQ(path.GetPathPoints().GetNumItems(), 0);
    EXPECT_EQ(path.GetNumTraversers(), 0);
    ASSERT_NE(path.GetErrorRecord(), nullptr);
    EXPECT_NE(std::string(~path.GetErrorRecord()->GetText()).find("no longer exists"),
              std::string::npos);
}

} // namespace test_surface_path
