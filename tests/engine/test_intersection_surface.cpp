// Cut planes, iso-surfaces and iso-volumes of element parts: the polygons,
// the merged points, the values that go with them, and the same result
// with and without threads.
#include "IntersectionMeshes.h"

#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOSurfaceIntersector.h"
#include "XJOTrace.h"

#include "corvex_alloc_probe.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test_intersection_surface
{
using namespace intersection_meshes;

class Threads
{
  public:
    explicit Threads(bool on) : m_was(XJAPIGetMultiThreading()) { XJAPISetMultiThreading(on); }
    ~Threads() { XJAPISetMultiThreading(m_was); }

  private:
    bool m_was;
};

XJCutPlane Plane(XJVector position, XJVector normal)
{
    XJCutPlane plane;
    plane.SetPosition(position);
    plane.SetNormal(normal);
    plane.SetMappedScalarResultID(XJResultID(3, 0));
    return plane;
}

const XJIFS& FaceSet(const XJPart& part)
{
    return *part.GetPartIFS()->GetIFS();
}

const XJVectorArray& Points(const XJPart& part)
{
    return *part.GetDisplayNodes()->GetCoordinateArray();
}

const XJFloatArray* Values(const XJPart& part)
{
    const XJPartScalarResult* r = part.GetScalarResult();
    return r && r->GetDataPartResult() ? r->GetDataPartResult()->GetValues() : nullptr;
}

XJFloatArray NodeValues(const XJNodes& nodes, float (*f)(const XJVector&))
{
    XJFloatArray values;
    values.SetSize(nodes.GetNumNodes(), -1, true);
    for (int i = 0; i < nodes.GetNumNodes(); ++i)
        values[i] = f(nodes.GetCoordinates()[i]);
    return values;
}

TEST(IntersectionSurface, HexGridCutGivesOneQuadPerCutElementAndSharedPointsOnce)
{
    for (bool threads : {false, true})
    {
        Threads mode(threads);
        Mesh mesh = HexGrid(4, 3, 5);
        XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.x + 10 * p.y; });
        std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(
            Plane({0, 0, 2.5f}, {0, 0, 1}), 1, mesh.nodes.Get(), nullptr, 0, &values, nullptr, 1,
            nullptr));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->GetPartKind(), XJPart::kCutPlane);
        const XJIFS& ifs = FaceSet(*part);
        ASSERT_EQ(ifs.GetNumPolygons(), 12);
        for (int j = 0; j < 12; ++j)
        {
            EXPECT_EQ(ifs.GetPolygonNodeCount(j), 4);
            // One polygon per element of the cut layer, in element order.
            EXPECT_EQ(ifs.GetPolygonID(j), 2 * 12 + j);
        }
        ASSERT_EQ(Points(*part).GetNumItems(), 5 * 4);
        for (int i = 0; i < Points(*part).GetNumItems(); ++i)
        {
            EXPECT_FLOAT_EQ(Points(*part)[i].z, 2.5f);
            EXPECT_FLOAT_EQ((*Values(*part))[i], Points(*part)[i].x + 10 * Points(*part)[i].y);
        }
        // Polygons face along the plane normal, and so do the normals.
        const XJVector* p = Points(*part).GetData();
        const int* q = ifs.GetPolygonNodes(0);
        const XJVector n = (p[q[1]] - p[q[0]]).Cross(p[q[2]] - p[q[1]]);
        EXPECT_GT(n.z, 0.0f);
        EXPECT_EQ(part->GetScalarResult()->GetResultID(), XJResultID(3, 0));
        EXPECT_EQ(part->GetScalarResult()->GetDataPartResult()->GetMapping(), XJ_RM_PER_NODE);
    }
}

TEST(IntersectionSurface, PlaneThatTouchesNothingOrPartWithoutNodesGivesNoPart)
{
    Mesh mesh = HexGrid(2, 2, 2);
    EXPECT_EQ(mesh.part->ComputeCutPlane(Plane({0, 0, 7}, {0, 0, 1}), 99, mesh.nodes.Get(), nullptr,
                                         0, nullptr, nullptr, 1, nullptr),
              nullptr);
    XJPart target(XJPart::kCutPlane);
    XJPlaneIntersector far(Plane({0, 0, 7}, {0, 0, 1}), nullptr, 99, nullptr, nullptr, 1,
                           mesh.nodes->GetCoordinateArray(), nullptr);
    EXPECT_FALSE(mesh.part->ComputeIntersectionSurface(&target, far, nullptr, 0, 0, 0));
    EXPECT_EQ(target.GetPartIFS(), nullptr);
    XJRef<XJNodes> empty(new XJNodes);
    EXPECT_EQ(mesh.part->ComputeCutPlane(Plane({0, 0, 1.5f}, {0, 0, 1}), 99, empty.Get(), nullptr,
                                         0, nullptr, nullptr, 1, nullptr),
              nullptr);
}

TEST(IntersectionSurface, ElementFlagsFilterTheElements)
{
    Mesh mesh = HexGrid(3, 1, 1);
    // Only elements whose flag has bit 2 clear are cut; flags end after two.
    const unsigned char flags[2] = {2, 0};
    XJCutPlane plane = Plane({0, 0, 0.5f}, {0, 0, 1});
    plane.SetElementFilter(2, 0);
    std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(plane, 99,
                                                            mesh.nodes.Get(), flags, 2, nullptr,
                                                            nullptr, 1, nullptr));
    ASSERT_TRUE(part);
    ASSERT_EQ(FaceSet(*part).GetNumPolygons(), 2);
    EXPECT_EQ(FaceSet(*part).GetPolygonID(0), 1);
    EXPECT_EQ(FaceSet(*part).GetPolygonID(1), 2);
}

// The element-by-element way: the intersector refuses to classify nodes on
// their own, so every element goes through ClassifyElement, in one thread,
// as before the nodes were classified up front.
template <class Base> class ElementByElement : public Base
{
  public:
    using Base::Base;
    bool ClassifyNodes(int, int, unsigned char*) const override { return false; }
};

// Everything a surface holds that a change of the computation could move:
// points, references, polygon sizes and elements, values and vectors.
std::vector<unsigned char> Snapshot(const XJPart& part)
{
    std::vector<unsigned char> out;
    auto add = [&](const void* p, size_t n)
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    };
    const XJIFS& ifs = FaceSet(part);
    add(Points(part).GetData(), sizeof(XJVector) * size_t(Points(part).GetNumItems()));
    add(ifs.GetPolygonNodeIndices().GetData(), sizeof(int) * size_t(ifs.GetNumPolygonNodes()));
    for (int j = 0; j < ifs.GetNumPolygons(); ++j)
        out.push_back(static_cast<unsigned char>(ifs.GetPolygonNodeCount(j)));
    add(ifs.GetPolygonIDArray()->GetData(), sizeof(int) * size_t(ifs.GetNumPolygons()));
    if (const XJFloatArray* values = Values(part))
        add(values->GetData(), sizeof(float) * size_t(values->GetNumItems()));
    if (part.GetNumVectorResults() > 0)
    {
        const XJDataPartVectorResult* v = part.GetVectorResult(0)->GetDataPartResult();
        add(v->GetVectors()->GetData(), sizeof(XJVector) * size_t(v->GetNumVectors()));
    }
    return out;
}

TEST(IntersectionSurface, OutputIsByteIdenticalWithOneAndEightThreadsAndSerial)
{
    // More than two chunks of elements, cut obliquely through all of them.
    Mesh mesh = HexGrid(30, 30, 25);
    XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.x * p.y - p.z; });
    XJVectorArray vectors;
    vectors.SetSize(mesh.nodes->GetNumNodes(), -1, true);
    for (int i = 0; i < vectors.GetNumItems(); ++i)
        vectors[i] = mesh.nodes->GetCoordinates()[i] * 0.5f;
    auto cut = [&]()
    {
        std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(
            Plane({15.2f, 14.9f, 12.3f}, {0.3f, -0.7f, 0.65f}), 1, mesh.nodes.Get(), nullptr, 0,
            &values, &vectors, 1, nullptr));
        EXPECT_TRUE(part);
        return part ? Snapshot(*part) : std::vector<unsigned char>();
    };
    std::vector<unsigned char> serial, one, eight;
    {
        Threads off(false);
        serial = cut();
    }
    {
        Threads on(true);
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
        one = cut();
    }
    {
        Threads on(true);
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 8);
        eight = cut();
    }
    ASSERT_FALSE(serial.empty());
    EXPECT_TRUE(one == serial);
    EXPECT_TRUE(eight == serial);
}

TEST(IntersectionSurface, ParallelAndSerialGiveTheTrianglesOfTheElementByElementCut)
{
    // Three chunks of elements, with a single element type (no type list) and
    // with a type per element; planes and iso-surfaces oblique and through
    // nodes (where the cuts of several edges fall on one node and merge),
    // values per node and per element node, and an element filter.
    struct Case
    {
        const char* name;
        bool commonType;
        bool plane;
        XJVector position, normal; // plane
        float (*field)(const XJVector&);
        float iso;
        int mapping; // of the iso and mapped values: 1 node, 2 element, 3 element node
        bool filtered;
    };
    auto oblique = [](const XJVector& p) { return p.x * p.y - p.z; };
    auto level = [](const XJVector& p) { return p.x + p.y; };
    const Case cases[] = {
        {"oblique plane, one type", true, true, {15.2f, 14.9f, 12.3f}, {0.3f, -0.7f, 0.65f}, oblique, 0, 1, false},
        {"plane through nodes, one type", true, true, {10, 0, 0}, {1, 0, 0}, oblique, 0, 1, false},
        {"oblique plane, type list, filter", false, true, {15.2f, 14.9f, 12.3f}, {0.3f, -0.7f, 0.65f}, oblique, 0, 1, true},
        {"iso-surface, one type", true, false, {}, {}, oblique, 140.5f, 1, false},
        {"iso-surface through nodes, one type", true, false, {}, {}, level, 20.0f, 1, false},
        {"iso-surface, type list, filter", false, false, {}, {}, oblique, 140.5f, 1, true},
        {"iso-surface of element-node values", true, false, {}, {}, oblique, 140.5f, 3, false},
        {"oblique plane, element values", true, true, {15.2f, 14.9f, 12.3f}, {0.3f, -0.7f, 0.65f}, oblique, 0, 2, false},
        {"oblique plane, element-node values", false, true, {15.2f, 14.9f, 12.3f}, {0.3f, -0.7f, 0.65f}, oblique, 0, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh mesh = HexGrid(30, 30, 25, c.commonType);
        const XJDataFEMElements& elements = *mesh.part->GetElements();
        ASSERT_EQ(elements.GetElementTypes() == nullptr, c.commonType);
        XJFloatArray values;
        if (c.mapping == 1)
            values = NodeValues(*mesh.nodes, c.field);
        else if (c.mapping == 2)
        {
            values.SetSize(elements.GetNumElements(), -1, true);
            for (int e = 0; e < elements.GetNumElements(); ++e)
                values[e] = c.field(mesh.nodes->GetCoordinates()[elements.GetElementNodes(e)[0]]);
        }
        else
        {
            // Each element its own values at its corners.
            values.SetSize(elements.GetConnectivity().GetNumItems(), -1, true);
            for (int e = 0; e < elements.GetNumElements(); ++e)
                for (int k = 0; k < 8; ++k)
                    values[elements.GetStartIndex(e) + k] =
                        c.field(mesh.nodes->GetCoordinates()[elements.GetElementNodes(e)[k]]) +
                        0.01f * float(e % 7);
        }
        XJVectorArray vectors;
        vectors.SetSize(mesh.nodes->GetNumNodes(), -1, true);
        for (int i = 0; i < vectors.GetNumItems(); ++i)
            vectors[i] = mesh.nodes->GetCoordinates()[i] * 0.5f;
        std::vector<unsigned char> flags(size_t(elements.GetNumElements()));
        for (size_t e = 0; e < flags.size(); ++e)
            flags[e] = e % 3 == 0 ? 0 : 1;
        const unsigned char* flagData = c.filtered ? flags.data() : nullptr;
        const int numFlags = c.filtered ? int(flags.size()) : 0;
        XJCutPlane plane = Plane(c.position, c.normal);
        plane.SetElementFilter(1, 1);
        XJIsoSurface iso;
        iso.SetIsoValue(c.iso);
        iso.SetIsoResultID(XJResultID(3, 0));
        iso.SetElementFilter(1, 1);

        std::vector<unsigned char> reference;
        {
            Threads off(false);
            XJPart part(c.plane ? XJPart::kCutPlane : XJPart::kIsoSurface);
            const XJVectorArray* xyz = mesh.nodes->GetCoordinateArray();
            // The node box as the intersector finds it itself, given in
            // advance so that the cut takes it as it is.
            XJBoundingBox box;
            XJPlaneIntersector(plane, nullptr, 1, nullptr, nullptr, 1, xyz, nullptr).GetBoundingBox(box);
            std::unique_ptr<XJSurfaceIntersector> is;
            if (c.plane)
                is.reset(new ElementByElement<XJPlaneIntersector>(plane, &values, c.mapping, &vectors, nullptr, 1,
                                                                  xyz, &box));
            else
                is.reset(new ElementByElement<XJIsoSurfaceIntersector>(iso, &values, &values, c.mapping, &vectors,
                                                                       nullptr, 1, xyz, &box));
            ASSERT_TRUE(mesh.part->ComputeIntersectionSurface(&part, *is, flagData, numFlags, 1, 1));
            reference = Snapshot(part);
        }
        auto compute = [&]()
        {
            std::unique_ptr<XJPart> part(
                c.plane ? mesh.part->ComputeCutPlane(plane, c.mapping, mesh.nodes.Get(), flagData, numFlags, &values,
                                                     &vectors, 1, nullptr)
                        : mesh.part->ComputeIsoSurface(iso, c.mapping, mesh.nodes.Get(), &values, flagData, numFlags,
                                                       nullptr, &vectors, 1, nullptr));
            EXPECT_TRUE(part);
            return part ? Snapshot(*part) : std::vector<unsigned char>();
        };
        {
            Threads off(false);
            EXPECT_TRUE(compute() == reference) << "serial";
        }
        for (int threads : {1, 2, 6})
        {
            Threads on(true);
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
            EXPECT_TRUE(compute() == reference) << threads << " threads";
        }
    }
}

// A failing chunk must fail the surface: no part from a partial merge.
TEST(IntersectionSurface, FailedAllocationInThePipelineGivesNoPartialSurface)
{
    // The pipeline's stages on one thread: with workers, which allocation
    // comes n-th changes from run to run, and one inside the thread
    // library's own scheduler ends the process instead of the stage.
    Threads on(false);
    Mesh mesh = HexGrid(21, 21, 50);
    const XJCutPlane plane = Plane({10.5f, 0, 0}, {1, 0, 0});
    int full = 0;
    long allocations = 0;
    {
        corvex_test::AllocationProbe probe;
        XJPart part(XJPart::kCutPlane);
        XJPlaneIntersector is(plane, nullptr, 99, nullptr, nullptr, 1,
                              mesh.nodes->GetCoordinateArray(), nullptr);
        ASSERT_TRUE(mesh.part->ComputeIntersectionSurface(&part, is, nullptr, 0, 0, 0));
        full = FaceSet(part).GetNumPolygons();
        allocations = probe.Count();
    }
    ASSERT_EQ(full, 21 * 50);
    XJPlaneIntersector is(plane, nullptr, 99, nullptr, nullptr, 1, mesh.nodes->GetCoordinateArray(),
                          nullptr);
    int failures = 0;
    for (long failAt = 1; failAt <= allocations; ++failAt)
    {
        XJPart part(XJPart::kCutPlane);
        bool ok;
        bool failed;
        {
            corvex_test::AllocationProbe probe(failAt);
            ok = mesh.part->ComputeIntersectionSurface(&part, is, nullptr, 0, 0, 0);
            failed = probe.Failed();
        }
        failures += failed;
        if (ok)
            EXPECT_EQ(FaceSet(part).GetNumPolygons(), full) << "allocation " << failAt;
        else
            EXPECT_TRUE(failed);
    }
    EXPECT_GT(failures, 0);
}

TEST(IntersectionSurface, CutThroughNodesKeepsOneValuePerReference)
{
    // x + y + z = 1 runs through three corners of the first cube: its six
    // cut points merge to a triangle, and the second cube touches the
    // plane in one corner only, which leaves no polygon.
    std::vector<XJVector> points = UnitCube();
    for (int k = 0; k < 8; ++k)
        if (points[size_t(k)].x == 1.0f)
            points.emplace_back(2.0f, points[size_t(k)].y, points[size_t(k)].z);
    // Corners 1, 2, 5, 6 of the first cube are the second's 0, 3, 4, 7.
    Mesh mesh = MakeMesh(points, {{XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}},
                                  {XJET_Hexahedron, {1, 8, 9, 2, 5, 10, 11, 6}},
                                  {XJET_Hexahedron, {0, 1, 2, 3, 4, 5, 6, 7}}});
    // Per element node: each entry is 100 x element + the node's own index.
    XJFloatArray values;
    values.SetSize(24, -1, true);
    for (int e = 0; e < 3; ++e)
        for (int k = 0; k < 8; ++k)
            values[8 * e + k] = float(100 * e + mesh.part->GetElements()->GetElementNodes(e)[k]);
    for (bool threads : {false, true})
    {
        Threads mode(threads);
        std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(Plane({1, 0, 0}, {1, 1, 1}), 3,
                                                                mesh.nodes.Get(), nullptr, 0,
                                                                &values, nullptr, 1, nullptr));
        ASSERT_TRUE(part);
        const XJIFS& ifs = FaceSet(*part);
        ASSERT_EQ(ifs.GetNumPolygons(), 2);
        EXPECT_EQ(ifs.GetPolygonNodeCount(0), 3);
        EXPECT_EQ(ifs.GetPolygonNodeCount(1), 3);
        EXPECT_EQ(ifs.GetPolygonID(1), 2);
        ASSERT_EQ(Values(*part)->GetNumItems(), ifs.GetNumPolygonNodes());
        EXPECT_EQ(part->GetScalarResult()->GetDataPartResult()->GetMapping(), XJ_RM_PER_POLYGON_NODE);
        // Each reference keeps the value of its own node in its own element.
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 3; ++k)
            {
                const int ref = ifs.GetPolygonStart(j) + k;
                const XJVector& p = Points(*part)[ifs.GetPolygonNodeIndices()[ref]];
                int node = -1;
                for (int i : {1, 3, 4})
                    if (points[size_t(i)] == p)
                        node = i;
                ASSERT_GE(node, 0);
                EXPECT_EQ((*Values(*part))[ref], float(100 * ifs.GetPolygonID(j) + node));
            }
    }
}

TEST(IntersectionSurface, PerElementValuesGiveOneValuePerPolygon)
{
    Mesh mesh = HexGrid(3, 1, 1);
    XJFloatArray values;
    values.SetSize(3, -1, true);
    values[0] = 5;
    values[1] = 6;
    values[2] = 7;
    std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(Plane({0, 0, 0.5f}, {0, 0, 1}), 2,
                                                            mesh.nodes.Get(), nullptr, 0, &values,
                                                            nullptr, 1, nullptr));
    ASSERT_TRUE(part);
    ASSERT_EQ(Values(*part)->GetNumItems(), 3);
    EXPECT_EQ((*Values(*part))[2], 7.0f);
    EXPECT_EQ(part->GetScalarResult()->GetDataPartResult()->GetMapping(), XJ_RM_PER_POLYGON);
}

TEST(IntersectionSurface, PyramidCutComesOutInAngularOrder)
{
    // A skewed base so that no table order happens to be right by luck.
    Mesh mesh = MakeMesh({{0, 0, 0}, {3, 0, 0}, {3.5f, 2, 0}, {-0.5f, 2.5f, 0}, {1, 1, 2}},
                         {{XJET_Pyramid, {0, 1, 2, 3, 4}}});
    for (float height : {1.9f, 1.0f, 0.2f})
    {
        std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(
            Plane({0, 0, height}, {0, 0, 1}), 99, mesh.nodes.Get(), nullptr, 0, nullptr, nullptr, 1,
            nullptr));
        ASSERT_TRUE(part);
        const XJIFS& ifs = FaceSet(*part);
        ASSERT_EQ(ifs.GetNumPolygonNodes(), 4);
        const int* q = ifs.GetPolygonNodes(0);
        const XJVector* p = Points(*part).GetData();
        // A convex ring turns the same way at every corner.
        for (int k = 0; k < 4; ++k)
        {
            const XJVector a = p[q[(k + 1) % 4]] - p[q[k]];
            const XJVector b = p[q[(k + 2) % 4]] - p[q[(k + 1) % 4]];
            EXPECT_GT(a.Cross(b).z, 0.0f) << "height " << height << " corner " << k;
        }
    }
}

XJIsoSurface IsoSettings(float value)
{
    XJIsoSurface iso;
    iso.SetIsoValue(value);
    iso.SetIsoResultID(XJResultID(1, 0));
    return iso;
}

TEST(IntersectionSurface, IsoSurfaceFacesTowardRisingValuesAndCarriesTheIsoValue)
{
    Mesh mesh = HexGrid(2, 2, 2);
    XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return 2 * p.x; });
    std::unique_ptr<XJPart> part(mesh.part->ComputeIsoSurface(IsoSettings(1.0f), 1, mesh.nodes.Get(),
                                                              &values, nullptr, 0, nullptr, nullptr,
                                                              1, &values));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetPartKind(), XJPart::kIsoSurface);
    const XJIFS& ifs = FaceSet(*part);
    ASSERT_EQ(ifs.GetNumPolygons(), 4);
    for (int i = 0; i < Points(*part).GetNumItems(); ++i)
    {
        EXPECT_FLOAT_EQ(Points(*part)[i].x, 0.5f);
        EXPECT_EQ((*Values(*part))[i], 1.0f);
    }
    const XJVector* p = Points(*part).GetData();
    for (int j = 0; j < 4; ++j)
    {
        const int* q = ifs.GetPolygonNodes(j);
        EXPECT_GT((p[q[1]] - p[q[0]]).Cross(p[q[2]] - p[q[1]]).x, 0.0f);
    }
    EXPECT_EQ(part->GetScalarResult()->GetResultID(), XJResultID(1, 0));
    ASSERT_NE(part->GetContourLines(), nullptr);
    EXPECT_EQ(part->GetContourLines()->GetDataPartResult()->GetValues()->GetNumItems(),
              Points(*part).GetNumItems());
    EXPECT_EQ(mesh.part->ComputeIsoSurface(IsoSettings(1.0f), 1, mesh.nodes.Get(), nullptr, nullptr,
                                           0, nullptr, nullptr, 1, nullptr),
              nullptr);
}

XJIsoVolume VolumeSettings(float lower, float upper, int mode)
{
    XJIsoVolume v;
    v.SetLimits(lower, upper);
    v.SetMode(mode);
    v.SetIsoResultID(XJResultID(1, 0));
    return v;
}

TEST(IntersectionSurface, IsoVolumeOfElementValuesGivesWholeFacesTowardOutOfRangeNeighbours)
{
    Mesh mesh = HexGrid(3, 1, 1);
    XJFloatArray values;
    values.SetSize(3, -1, true);
    values[0] = 0;
    values[1] = 5;
    values[2] = 10;
    std::unique_ptr<XJPart> part(mesh.part->ComputeIsoVolume(VolumeSettings(4, 6, 2), 2, 2,
                                                             mesh.nodes.Get(), &values, nullptr, 0,
                                                             nullptr, nullptr));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetPartKind(), XJPart::kIsoVolume);
    const XJIFS& ifs = FaceSet(*part);
    // The middle element's six faces, each fanned into two triangles.
    ASSERT_EQ(ifs.GetNumPolygons(), 12);
    for (int j = 0; j < 12; ++j)
    {
        EXPECT_EQ(ifs.GetPolygonNodeCount(j), 3);
        EXPECT_EQ(ifs.GetPolygonID(j), 1);
    }
    ASSERT_EQ(Values(*part)->GetNumItems(), 12);
    EXPECT_EQ((*Values(*part))[0], 5.0f);
    // One value per triangle: mapped per polygon, not per element, which
    // would read the triangles' values as those of elements 0 to 11.
    EXPECT_EQ(part->GetScalarResult()->GetDataPartResult()->GetMapping(), XJ_RM_PER_POLYGON);
    // Coinciding triangle corners are merged.
    const XJIntArray& refs = ifs.GetPolygonNodeIndices();
    std::vector<int> used(refs.GetData(), refs.GetData() + refs.GetNumItems());
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::unique(used.begin(), used.end()) - used.begin(), 8);
    EXPECT_EQ(mesh.part->ComputeIsoVolume(VolumeSettings(40, 60, 2), 2, 2, mesh.nodes.Get(), &values,
                                          nullptr, 0, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(mesh.part->ComputeIsoVolume(VolumeSettings(4, 6, 2), 2, 2, mesh.nodes.Get(), nullptr,
                                          nullptr, 0, nullptr, nullptr),
              nullptr);
}

TEST(IntersectionSurface, IsoVolumeOfNodeValuesClipsTheOuterSurfaceAndAddsTheIsoSurfaces)
{
    Mesh mesh = HexGrid(2, 1, 1);
    XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.x; });
    // All values in range: the outer surface, ten faces in twenty triangles.
    std::unique_ptr<XJPart> all(mesh.part->ComputeIsoVolume(VolumeSettings(-1, 3, 1), 1, 1,
                                                            mesh.nodes.Get(), &values, nullptr, 0,
                                                            nullptr, nullptr));
    ASSERT_TRUE(all);
    EXPECT_EQ(FaceSet(*all).GetNumPolygons(), 20);
    // 0.5 <= x <= 1.5: the iso-surfaces at both limits close the clipped
    // outer surface, and every point lies within the limits.
    std::unique_ptr<XJPart> band(mesh.part->ComputeIsoVolume(VolumeSettings(0.5f, 1.5f, 1), 1, 1,
                                                             mesh.nodes.Get(), &values, nullptr, 0,
                                                             nullptr, nullptr));
    ASSERT_TRUE(band);
    const XJIFS& ifs = FaceSet(*band);
    int quads = 0;
    double area = 0;
    const XJVector* p = Points(*band).GetData();
    for (int j = 0; j < ifs.GetNumPolygons(); ++j)
    {
        const int* q = ifs.GetPolygonNodes(j);
        const int n = ifs.GetPolygonNodeCount(j);
        quads += n == 4;
        for (int k = 1; k + 1 < n; ++k)
            area += 0.5 * (p[q[k]] - p[q[0]]).Cross(p[q[k + 1]] - p[q[0]]).GetLength();
        for (int k = 0; k < n; ++k)
        {
            EXPECT_GE(p[q[k]].x, 0.5f - 1e-6f);
            EXPECT_LE(p[q[k]].x, 1.5f + 1e-6f);
        }
    }
    // Two iso quads of the one cut element column each; the box 1 x 1 x 1
    // has a surface of 6.
    EXPECT_EQ(quads, 2);
    EXPECT_NEAR(area, 6.0, 1e-4);
    ASSERT_NE(Values(*band), nullptr);
    EXPECT_EQ(Values(*band)->GetNumItems(), Points(*band).GetNumItems());
}

TEST(IntersectionSurface, CompactingDropsRepeatedRingNeighbours)
{
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(4, 16, true, 0, false, false, false));
    unsigned char kept[6];
    const int a[6] = {3, 3, 4, 5, 5, 3};
    ASSERT_TRUE(ifs.AddPolygonCompact(a, 6, 7, kept));
    const unsigned char expectKept[6] = {0, 1, 1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(kept, expectKept, 6), 0);
    ASSERT_EQ(ifs.GetNumPolygons(), 1);
    EXPECT_EQ(ifs.GetPolygonNodeCount(0), 3);
    // Two nodes left of three, or one: refused.
    const int b[3] = {1, 2, 2};
    EXPECT_FALSE(ifs.AddPolygonCompact(b, 3, 8, kept));
    const int c[2] = {4, 4};
    EXPECT_FALSE(ifs.AddPolygonCompact(c, 2, 9, nullptr));
    const int d[2] = {4, 6};
    EXPECT_TRUE(ifs.AddPolygonCompact(d, 2, 9, nullptr));
    EXPECT_EQ(ifs.GetNumPolygons(), 2);
}
TEST(IntersectionSurface, LargeFlatCutMergesEachSharedPointOnce)
{
    // A layer of thousands of cut elements: the points shared by up to four
    // elements are merged once each, however many there are. The layer is
    // a band of the node numbers and of the elements, and has more
    // references than a surface merged on one thread: the threaded merge
    // deals them out to its tasks and groups, and gives the serial output.
    const int nx = 120, ny = 110, nz = 3;
    Mesh mesh = HexGrid(nx, ny, nz, true);
    XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.z; });
    std::vector<unsigned char> serial[2];
    for (bool threads : {false, true})
        for (bool plane : {true, false})
        {
            SCOPED_TRACE(std::string(threads ? "threads " : "serial ") + (plane ? "plane" : "iso-surface"));
            Threads mode(threads);
            XJIsoSurface iso;
            iso.SetIsoValue(1.5f);
            iso.SetIsoResultID(XJResultID(3, 0));
            std::unique_ptr<XJPart> part(
                plane ? mesh.part->ComputeCutPlane(Plane({0, 0, 1.5f}, {0, 0, 1}), 1, mesh.nodes.Get(), nullptr, 0,
                                                   &values, nullptr, 1, nullptr)
                      : mesh.part->ComputeIsoSurface(iso, 1, mesh.nodes.Get(), &values, nullptr, 0, nullptr, nullptr,
                                                     1, nullptr));
            ASSERT_TRUE(part);
            const XJIFS& ifs = FaceSet(*part);
            ASSERT_EQ(ifs.GetNumPolygons(), nx * ny);
            ASSERT_EQ(Points(*part).GetNumItems(), (nx + 1) * (ny + 1));
            // Every lattice point of the layer once.
            std::vector<char> seen(size_t((nx + 1) * (ny + 1)), 0);
            for (int i = 0; i < Points(*part).GetNumItems(); ++i)
            {
                const XJVector& p = Points(*part)[i];
                ASSERT_FLOAT_EQ(p.z, 1.5f);
                const int at = int(p.x) + (nx + 1) * int(p.y);
                ASSERT_TRUE(at >= 0 && at < int(seen.size()) && !seen[size_t(at)]) << p.x << " " << p.y;
                seen[size_t(at)] = 1;
            }
            for (int j = 0; j < ifs.GetNumPolygons(); ++j)
                ASSERT_EQ(ifs.GetPolygonNodeCount(j), 4) << j;
            if (!threads)
                serial[plane] = Snapshot(*part);
            else
                EXPECT_TRUE(Snapshot(*part) == serial[plane]);
        }
}

TEST(IntersectionSurface, HexahedronWithACornerOutsideTheNodesIsLeftOutOfTheCut)
{
    // Three hexahedra of one type in a row; the middle one names a node that
    // does not exist. Its neighbours are still cut, and nothing is read past
    // the nodes.
    for (int bad : {99, -1})
    {
        Mesh grid = HexGrid(3, 1, 1);
        std::vector<XJVector> points(grid.nodes->GetCoordinates(),
                                     grid.nodes->GetCoordinates() + grid.nodes->GetNumNodes());
        std::vector<Element> elements;
        for (int e = 0; e < 3; ++e)
        {
            const int* n = grid.part->GetElements()->GetElementNodes(e);
            elements.push_back({XJET_Hexahedron, std::vector<int>(n, n + 8)});
        }
        elements[1].nodes[6] = bad;
        Mesh mesh = MakeMesh(points, elements, true);
        XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.z; });
        for (bool plane : {true, false})
        {
            SCOPED_TRACE(std::to_string(bad) + (plane ? " plane" : " iso-surface"));
            XJIsoSurface iso;
            iso.SetIsoValue(0.5f);
            iso.SetIsoResultID(XJResultID(3, 0));
            std::unique_ptr<XJPart> part(
                plane ? mesh.part->ComputeCutPlane(Plane({0, 0, 0.5f}, {0, 0, 1}), 1, mesh.nodes.Get(), nullptr, 0,
                                                   &values, nullptr, 1, nullptr)
                      : mesh.part->ComputeIsoSurface(iso, 1, mesh.nodes.Get(), &values, nullptr, 0, nullptr, nullptr,
                                                     1, nullptr));
            ASSERT_TRUE(part);
            const XJIFS& ifs = FaceSet(*part);
            ASSERT_EQ(ifs.GetNumPolygons(), 2);
            EXPECT_EQ(ifs.GetPolygonID(0), 0);
            EXPECT_EQ(ifs.GetPolygonID(1), 2);
            EXPECT_EQ(Points(*part).GetNumItems(), 8);
            for (int i = 0; i < Points(*part).GetNumItems(); ++i)
                EXPECT_FLOAT_EQ(Points(*part)[i].z, 0.5f);
        }
    }
}

TEST(IntersectionSurface, SurfacesMadeAtOnceOnManyThreadsEqualThoseMadeOneByOne)
{
    // Each surface runs its own chunks on the workers while the others do,
    // so one surface's wait may run another's start on the same thread.
    Mesh mesh = HexGrid(30, 30, 25, true);
    XJFloatArray values = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.x * p.y - p.z; });
    auto compute = [&](int i)
    {
        XJIsoSurface iso;
        iso.SetIsoValue(40.5f + 60.0f * float(i % 8));
        iso.SetIsoResultID(XJResultID(3, 0));
        std::unique_ptr<XJPart> part(mesh.part->ComputeIsoSurface(iso, 1, mesh.nodes.Get(), &values, nullptr, 0,
                                                                  nullptr, nullptr, 1, nullptr));
        return part ? Snapshot(*part) : std::vector<unsigned char>();
    };
    std::vector<std::vector<unsigned char>> reference(8);
    {
        Threads off(false);
        for (int i = 0; i < 8; ++i)
        {
            reference[size_t(i)] = compute(i);
            ASSERT_FALSE(reference[size_t(i)].empty()) << i;
        }
    }
    Threads on(true);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 6);
    std::vector<std::vector<unsigned char>> made(64);
    tbb::parallel_for(0, 64, [&](int i) { made[size_t(i)] = compute(i); });
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(made[size_t(i)] == reference[size_t(i % 8)]) << i;
}

} // namespace test_intersection_surface

namespace test_intersection_surface
{
// Shells have no inside: a plane through one cuts two of its edges, and the
// cut is that line, a polygon of two points. A quad and a triangle in the
// plane z = 0, the cut x = 0.5 crossing the quad only, y = 0.25 both.
TEST(IntersectionSurface, PlaneThroughShellsGivesOneLinePerCutShell)
{
    Mesh mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                         {{XJET_Quad, {0, 1, 2, 3}}, {XJET_Triangle, {1, 4, 2}}});
    struct Case
    {
        XJVector position, normal;
        int lines;
    } cases[] = {{{0.5f, 0, 0}, {1, 0, 0}, 1}, {{0, 0.25f, 0}, {0, 1, 0}, 2}};
    for (const Case& c : cases)
    {
        std::unique_ptr<XJPart> part(mesh.part->ComputeCutPlane(
            Plane(c.position, c.normal), 99, mesh.nodes.Get(), nullptr, 0, nullptr, nullptr, 1,
            nullptr));
        ASSERT_TRUE(part) << c.lines;
        const XJIFS& ifs = FaceSet(*part);
        ASSERT_EQ(ifs.GetNumPolygons(), c.lines);
        for (int i = 0; i < c.lines; ++i)
        {
            ASSERT_EQ(ifs.GetPolygonNodeCount(i), 2) << i;
            // Both ends lie in the plane.
            for (int k = 0; k < 2; ++k)
            {
                const XJVector p = Points(*part)[ifs.GetPolygonNodes(i)[k]];
                EXPECT_NEAR((p - c.position).Dot(c.normal), 0.0f, 1e-6f) << i << " " << k;
            }
        }
    }
}
} // namespace test_intersection_surface

namespace test_intersection_surface
{
// A bumpy sheet of quads and triangles, large enough for the normals to be
// made on several threads; the heights come from a fixed sequence.
TEST(IntersectionSurface, ClosedShellsGiveTheSameSurfaceOnThreadsWhateverTheNodeNumbering)
{
    // Iso-surfaces around 27 centres (many closed shells, more polygons than
    // the threaded face-set build starts at), on a block whose nodes are
    // numbered in grid order and in a scrambled order: the threaded merge
    // groups the cut points by the numbers of their nodes. The squared
    // distance to whole-numbered centres takes the iso value at nodes, so
    // cuts through nodes repeat references that the face set compacts; the
    // largest of the distances along the axes (cubes) takes it on whole
    // faces of nodes, so that the cuts beside a cube's edge collapse to a
    // line, which the face set leaves out.
    const int side = 45;
    enum Kind
    {
        kDistance,
        kSquared,
        kCube
    };
    struct Field
    {
        const char* name;
        Kind kind;
        float iso;
    };
    const Field fields[] = {{"distance", kDistance, 5.3f},
                            {"squared distance, through nodes", kSquared, 29.0f},
                            {"cubes, through faces of nodes", kCube, 5.0f}};
    for (bool scrambled : {false, true})
        for (const Field& field : fields)
        {
            SCOPED_TRACE(scrambled ? "nodes scrambled" : "nodes in grid order");
            SCOPED_TRACE(field.name);
            const int numNodes = (side + 1) * (side + 1) * (side + 1);
            std::vector<int> number(static_cast<size_t>(numNodes));
            for (int i = 0; i < numNodes; ++i)
                number[size_t(i)] = i;
            unsigned seed = 977u;
            for (int k = numNodes; scrambled && k > 1; --k)
            {
                seed = seed * 1664525u + 1013904223u;
                std::swap(number[size_t(k - 1)], number[(seed >> 8) % unsigned(k)]);
            }
            auto node = [&](int i, int j, int k) { return number[size_t(GridNode(side, side, i, j, k))]; };
            std::vector<XJVector> points(static_cast<size_t>(numNodes));
            for (int k = 0; k <= side; ++k)
                for (int j = 0; j <= side; ++j)
                    for (int i = 0; i <= side; ++i)
                        points[size_t(node(i, j, k))] = XJVector(float(i), float(j), float(k));
            std::vector<Element> elements;
            for (int k = 0; k < side; ++k)
                for (int j = 0; j < side; ++j)
                    for (int i = 0; i < side; ++i)
                        elements.push_back({XJET_Hexahedron,
                                            {node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                                             node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                                             node(i, j + 1, k + 1)}});
            Mesh mesh = MakeMesh(points, elements, true);
            XJFloatArray values;
            values.SetSize(numNodes, -1, true);
            for (int n = 0; n < numNodes; ++n)
            {
                const XJVector& p = mesh.nodes->GetCoordinates()[n];
                float best = 1e30f;
                for (int c = 0; c < 27; ++c)
                {
                    const float dx = p.x - float(7 + 15 * (c % 3)), dy = p.y - float(7 + 15 * (c / 3 % 3)),
                                dz = p.z - float(7 + 15 * (c / 9));
                    const float d = dx * dx + dy * dy + dz * dz;
                    const float cube = std::max(std::fabs(dx), std::max(std::fabs(dy), std::fabs(dz)));
                    best = std::min(best, field.kind == kCube ? cube : field.kind == kSquared ? d : std::sqrt(d));
                }
                values[n] = best;
            }
            XJIsoSurface iso;
            iso.SetIsoValue(field.iso);
            iso.SetIsoResultID(XJResultID(3, 0));
            auto compute = [&]() {
                return std::unique_ptr<XJPart>(mesh.part->ComputeIsoSurface(iso, 1, mesh.nodes.Get(), &values, nullptr,
                                                                            0, nullptr, nullptr, 1, nullptr));
            };
            std::vector<unsigned char> serial;
            {
                Threads off(false);
                std::unique_ptr<XJPart> part = compute();
                ASSERT_TRUE(part);
                serial = Snapshot(*part);
                const XJVectorArray& xyz = Points(*part);
                EXPECT_GT(FaceSet(*part).GetNumPolygons(), 8192);
                EXPECT_LT(xyz.GetNumItems(), FaceSet(*part).GetNumPolygonNodes() / 2);
                if (field.kind == kDistance)
                {
                    // Every cut point once: no two points of the surface coincide.
                    std::vector<std::array<float, 3>> sorted;
                    for (int i = 0; i < xyz.GetNumItems(); ++i)
                        sorted.push_back({xyz[i].x, xyz[i].y, xyz[i].z});
                    std::sort(sorted.begin(), sorted.end());
                    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
                }
            }
            for (int threads : {1, 2, 6})
            {
                Threads on(true);
                tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
                std::unique_ptr<XJPart> part = compute();
                ASSERT_TRUE(part);
                EXPECT_TRUE(Snapshot(*part) == serial) << threads << " threads";
            }
        }
}

struct BumpySheet
{
    XJIFS ifs;
    XJRef<XJDisplayNodes> display{new XJDisplayNodes()};

    // shuffled: the polygons in a scrambled order, so that every run of
    // them reaches over all the nodes.
    explicit BumpySheet(int n, bool shuffled = false)
    {
        XJNodes* nodes = new XJNodes();
        unsigned seed = 12345u;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                nodes->AddNode(XJVector(float(i), float(j), float(seed >> 8) / float(1 << 24)));
            }
        display->SetNodes(nodes);
        std::vector<std::vector<int>> polygons;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
                if ((i + j) % 3 == 0)
                {
                    polygons.push_back({a, b, c});
                    polygons.push_back({a, c, d});
                }
                else
                    polygons.push_back({a, b, c, d});
            }
        for (size_t k = polygons.size(); shuffled && k > 1; --k)
        {
            seed = seed * 1664525u + 1013904223u;
            std::swap(polygons[k - 1], polygons[(seed >> 8) % k]);
        }
        for (const std::vector<int>& polygon : polygons)
            ifs.AddGrowPolygon(polygon.data(), static_cast<unsigned char>(polygon.size()), -1);
        ifs.ComputeNumNodesPerPolygon();
    }
    std::vector<signed char> Normals(bool nodes) const
    {
        const XJNormals* normals = nodes ? display->GetNodeNormals() : display->GetPolygonNormals();
        if (!normals)
            return {};
        return std::vector<signed char>(normals->GetNormals(), normals->GetNormals() + 3 * normals->GetNumNormals());
    }
};

TEST(IntersectionSurface, NormalsMadeOnSeveralThreadsEqualThoseOfOneThread)
{
    // Where a node's faces meet at more than the crease angle its normal is
    // left undefined, and which face comes first decides that: the nodes
    // must see their faces in polygon order however the work is split.
    struct Case
    {
        float creaseAngle;
        bool creases; // some nodes are left undefined
    };
    const Case cases[] = {{3.1415927f, false}, {FLT_MAX, true}, {1.2f, true}, {0.6f, true}, {0.25f, true}};
    for (const Case& c : cases)
        for (bool shuffled : {false, true})
        {
            SCOPED_TRACE(c.creaseAngle);
            SCOPED_TRACE(shuffled ? "polygons shuffled" : "polygons in order");
            std::vector<signed char> nodeRef, polygonRef;
            for (int threads : {0, 2, 6})
            {
                SCOPED_TRACE(threads);
                BumpySheet sheet(90, shuffled);
                ASSERT_GT(sheet.ifs.GetNumPolygons(), 10000);
                Threads mode(threads > 0);
                std::unique_ptr<tbb::global_control> limit;
                if (threads > 0)
                    limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism, size_t(threads)));
                ASSERT_TRUE(sheet.ifs.ComputeNormals(sheet.display.Get(), false, nullptr, c.creaseAngle));
                const std::vector<signed char> nodes = sheet.Normals(true), polygons = sheet.Normals(false);
                ASSERT_EQ(nodes.size(), size_t(3 * 91 * 91));
                ASSERT_EQ(polygons.size(), size_t(3 * sheet.ifs.GetNumPolygons()));
                if (threads == 0)
                {
                    nodeRef = nodes;
                    polygonRef = polygons;
                    int undefined = 0;
                    for (int i = 0; i < 91 * 91; ++i)
                        undefined += sheet.display->GetNodeNormals()->IsUndefined(i);
                    EXPECT_EQ(undefined > 0, c.creases) << undefined;
                    EXPECT_LT(undefined, 91 * 91);
                    continue;
                }
                EXPECT_TRUE(nodes == nodeRef);
                EXPECT_TRUE(polygons == polygonRef);
            }
        }
}

TEST(IntersectionSurface, SmallSurfacesCutOnThreadsMergeAsOnOneThread)
{
    // Surfaces of a few thousand references through more than one chunk of
    // elements: on threads each chunk's points are matched among themselves
    // and only the chunks' own points go through the buckets. The cases
    // where equal coordinates are not the whole story: cuts through nodes,
    // which make the points of several edges equal; a node so far away
    // that the tolerance of the box (0.6 here) joins points that differ,
    // and not always to the newest equal one's point; and values that
    // follow each polygon or each reference.
    enum Kind
    {
        kThroughNodes,
        kShell,
        kPlane
    };
    struct Case
    {
        const char* name;
        Kind kind;
        bool farNode;
        int mapping;
    };
    const Case cases[] = {{"cut through a plane of nodes", kThroughNodes, false, 1},
                          {"points within the tolerance of a far node's box", kShell, true, 1},
                          {"values by element", kPlane, false, 2},
                          {"values by element node", kPlane, false, 3}};
    const int nx = 30, ny = 30, nz = 12;
    const Mesh grid = HexGrid(nx, ny, nz, true);
    const XJDataFEMElements* gridElements = grid.part->GetElements();
    // The same elements, with one more node far off that no element uses.
    std::vector<XJVector> farPoints(grid.nodes->GetCoordinates(),
                                    grid.nodes->GetCoordinates() + grid.nodes->GetNumNodes());
    farPoints.emplace_back(6e29f, 0.0f, 0.0f);
    std::vector<Element> farElements;
    for (int e = 0; e < gridElements->GetNumElements(); ++e)
    {
        const int* n = gridElements->GetElementNodes(e);
        farElements.push_back({XJET_Hexahedron, std::vector<int>(n, n + 8)});
    }
    const Mesh far = MakeMesh(farPoints, farElements, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = c.farNode ? far : grid;
        const int numNodes = mesh.nodes->GetNumNodes();
        // x + y + z is a whole number at every node: the iso value 20 runs
        // through a plane of them, and every edge from it upwards is cut
        // at its lower node. The shell is a sphere in the grid.
        XJFloatArray field = c.kind == kThroughNodes
                                 ? NodeValues(*mesh.nodes, [](const XJVector& p) { return p.x + p.y + p.z; })
                                 : NodeValues(*mesh.nodes, [](const XJVector& p) {
                                       return (p - XJVector(15.0f, 15.0f, 6.0f)).GetLength();
                                   });
        XJFloatArray mapped;
        const int numMapped = c.mapping == 2 ? gridElements->GetNumElements()
                              : c.mapping == 3 ? gridElements->GetConnectivity().GetNumItems()
                                               : numNodes;
        mapped.SetSize(numMapped, -1, true);
        for (int i = 0; i < numMapped; ++i)
            mapped[i] = float(i % 89) * 0.5f - 7.0f;
        auto make = [&](const Mesh& m) {
            std::unique_ptr<XJPart> part;
            if (c.kind != kPlane)
            {
                XJIsoSurface iso;
                iso.SetIsoValue(c.kind == kThroughNodes ? 20.0f : 7.7f);
                part.reset(m.part->ComputeIsoSurface(iso, c.mapping, m.nodes.Get(), &field, nullptr, 0, &mapped,
                                                     nullptr, 1, nullptr));
            }
            else
                part.reset(m.part->ComputeCutPlane(Plane({15.2f, 14.9f, 6.1f}, {0.3f, -0.2f, 1.0f}), c.mapping,
                                                   m.nodes.Get(), nullptr, 0, &mapped, nullptr, 1, nullptr));
            EXPECT_TRUE(part);
            return part;
        };
        std::vector<unsigned char> serial;
        {
            Threads off(false);
            std::unique_ptr<XJPart> part = make(mesh);
            ASSERT_TRUE(part);
            serial = Snapshot(*part);
            if (c.kind == kThroughNodes)
            {
                // One point for each node of the plane, whatever the number
                // of edges and elements cut there.
                int onPlane = 0;
                for (int k = 0; k <= nz; ++k)
                    for (int j = 0; j <= ny; ++j)
                        for (int i = 0; i <= nx; ++i)
                            onPlane += i + j + k == 20;
                EXPECT_EQ(Points(*part).GetNumItems(), onPlane);
            }
            if (c.farNode)
            {
                // The far node's box joins points that differ.
                std::unique_ptr<XJPart> plain = make(grid);
                ASSERT_TRUE(plain);
                EXPECT_LT(Points(*part).GetNumItems(), Points(*plain).GetNumItems());
            }
            if (c.mapping != 1)
            {
                EXPECT_EQ(Values(*part)->GetNumItems(),
                          c.mapping == 2 ? FaceSet(*part).GetNumPolygons() : FaceSet(*part).GetNumPolygonNodes());
            }
        }
        for (int threads : {1, 3, 8})
        {
            SCOPED_TRACE(threads);
            Threads on(true);
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
            std::unique_ptr<XJPart> part = make(mesh);
            ASSERT_TRUE(part);
            EXPECT_TRUE(Snapshot(*part) == serial);
        }
    }
}

TEST(IntersectionSurface, EveryValueLayoutComesOutAlikeWithAndWithoutThreads)
{
    // The kinds of values a cut carries, each on a mesh of one element type
    // (the element loop that reads the node sides) and of listed types (the
    // general loop): values by element and by element node, which follow
    // their polygons, and node values with vectors and contour values on an
    // iso-surface of more polygons than the threaded face-set build starts at.
    struct Case
    {
        const char* name;
        bool iso;
        int mapping;
        bool commonType;
    };
    const Case cases[] = {{"plane, values by element", false, 2, true},
                          {"plane, values by element node", false, 3, true},
                          {"plane, values by element node, listed types", false, 3, false},
                          {"iso-surface, vectors and contour values", true, 1, true},
                          {"iso-surface, vectors and contour values, listed types", true, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The plane crosses a slab of elements in all its columns: enough
        // references for the threaded merge, as the shells give the iso-surface.
        Mesh mesh = c.iso ? HexGrid(44, 44, 44, c.commonType) : HexGrid(120, 110, 4, c.commonType);
        const XJDataFEMElements* elements = mesh.part->GetElements();
        const int numNodes = mesh.nodes->GetNumNodes();
        // Shells around eight centres for the iso-surface; a slope else.
        XJFloatArray field = NodeValues(*mesh.nodes, [](const XJVector& p) {
            float best = FLT_MAX;
            for (int k = 0; k < 8; ++k)
            {
                const XJVector centre(float(11 + 22 * (k & 1)), float(11 + 22 * (k >> 1 & 1)), float(11 + 22 * (k >> 2)));
                best = std::min(best, (p - centre).GetLength());
            }
            return best;
        });
        XJFloatArray mapped;
        const int numMapped = c.mapping == 2 ? elements->GetNumElements()
                              : c.mapping == 3 ? elements->GetConnectivity().GetNumItems()
                                               : numNodes;
        mapped.SetSize(numMapped, -1, true);
        for (int i = 0; i < numMapped; ++i)
            mapped[i] = float(i % 97) * 0.25f - 3.0f;
        XJFloatArray contour = NodeValues(*mesh.nodes, [](const XJVector& p) { return p.x - 2.0f * p.y + p.z; });
        XJVectorArray vectors;
        vectors.SetSize(numNodes, -1, true);
        for (int i = 0; i < numNodes; ++i)
            vectors[i] = mesh.nodes->GetCoordinates()[i] * 0.25f;
        auto make = [&]() {
            std::unique_ptr<XJPart> part;
            if (c.iso)
            {
                XJIsoSurface iso;
                iso.SetIsoValue(7.3f);
                part.reset(mesh.part->ComputeIsoSurface(iso, c.mapping, mesh.nodes.Get(), &field, nullptr, 0, &mapped,
                                                        &vectors, 1, &contour));
            }
            else
                part.reset(mesh.part->ComputeCutPlane(Plane({60.2f, 54.9f, 2.1f}, {0.01f, -0.02f, 1.0f}), c.mapping,
                                                      mesh.nodes.Get(), nullptr, 0, &mapped, &vectors, 1, &contour));
            EXPECT_TRUE(part);
            std::vector<unsigned char> out = part ? Snapshot(*part) : std::vector<unsigned char>();
            const XJPartContourLines* lines = part ? part->GetContourLines() : nullptr;
            EXPECT_TRUE(lines && lines->GetDataPartResult());
            if (lines && lines->GetDataPartResult())
            {
                const XJFloatArray* v = lines->GetDataPartResult()->GetValues();
                EXPECT_EQ(v->GetNumItems(), Points(*part).GetNumItems());
                const unsigned char* b = reinterpret_cast<const unsigned char*>(v->GetData());
                out.insert(out.end(), b, b + sizeof(float) * size_t(v->GetNumItems()));
            }
            if (part)
            {
                EXPECT_GT(FaceSet(*part).GetNumPolygons(), c.iso ? 8192 : 12000);
            }
            if (part && c.mapping != 1)
            {
                EXPECT_EQ(Values(*part)->GetNumItems(),
                          c.mapping == 2 ? FaceSet(*part).GetNumPolygons() : FaceSet(*part).GetNumPolygonNodes());
            }
            return out;
        };
        std::vector<unsigned char> serial;
        {
            Threads off(false);
            serial = make();
        }
        ASSERT_FALSE(serial.empty());
        for (int threads : {1, 3, 8})
        {
            SCOPED_TRACE(threads);
            Threads on(true);
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
            EXPECT_TRUE(make() == serial);
        }
    }
}

} // namespace test_intersection_surface
