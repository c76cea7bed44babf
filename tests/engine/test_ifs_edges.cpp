#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_edges
{

namespace
{
// Sets the engine-wide switch for one scope and puts the old value back.
class ThreadingScope
{
public:
    explicit ThreadingScope(bool on) : m_saved(XJAPIGetMultiThreading()) { XJAPISetMultiThreading(on); }
    ~ThreadingScope() { XJAPISetMultiThreading(m_saved); }

private:
    bool m_saved;
};

struct Polygon
{
    std::vector<int> nodes;
    int id;
    int face;
};

// A part face set with one explicit normal per polygon, so the edge rules
// can be driven by angle alone.
class EdgeFixture
{
public:
    EdgeFixture(const std::vector<Polygon>& polygons, const std::vector<XJVector>& normals,
                bool withIDs)
    {
        m_part.Reset(new XJPartIFS());
        int entries = 0;
        for (const Polygon& p : polygons)
            entries += int(p.nodes.size());
        m_part->Allocate(int(polygons.size()), entries, withIDs, 0, withIDs, false, false);
        int highest = 0;
        for (const Polygon& p : polygons)
        {
            std::vector<unsigned char> local(p.nodes.size());
            for (size_t k = 0; k < local.size(); ++k)
                local[k] = static_cast<unsigned char>(k);
            m_part->AddElementPolygon(p.nodes.data(), local.data(),
                                      static_cast<unsigned char>(p.nodes.size()), p.id,
                                      static_cast<unsigned char>(p.face));
            for (int n : p.nodes)
                highest = std::max(highest, n);
        }
        m_part->ComputeNumNodesPerPolygon();
        m_display.Reset(new XJDisplayNodes());
        XJNodes* nodes = new XJNodes();
        for (int i = 0; i <= highest + 1; ++i)
            nodes->AddNode(XJVector(float(i), 0.0f, 0.0f));
        m_display->SetNodes(nodes);
        m_display->AllocatePolygonNormals(int(normals.size()));
        for (size_t p = 0; p < normals.size(); ++p)
            m_display->GetPolygonNormals()->Set(int(p), normals[p]);
    }

    std::vector<int> Classify(bool parallel, const XJUbyteArray* flags = nullptr,
                              unsigned char mask = 0)
    {
        ThreadingScope threading(parallel);
        m_part->SetEdgeTypesOutOfDate(true);
        EXPECT_TRUE(m_part->UpdateEdgeTypes(m_display.Get(), flags, mask, FLT_MAX));
        std::vector<int> out;
        const unsigned char* t = m_part->GetEdgeTypes();
        for (int k = 0; t && k < m_part->GetNumEdgeTypes(); ++k)
            out.push_back(t[k]);
        return out;
    }

    XJRef<XJPartIFS> m_part;
    XJRef<XJDisplayNodes> m_display;
};

XJVector Tilted(float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return XJVector(std::sin(a), 0.0f, std::cos(a));
}

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

const XJVector kUp(0.0f, 0.0f, 1.0f);
} // namespace

// The classification table, each case run serially and in parallel.
TEST(IfsEdges, EdgeTypeTable)
{
    // Two triangles sharing the edge 1-2: entry 1 of the first and entry 5
    // of the second.
    const std::vector<Polygon> pair = {{{0, 1, 2}, 0, 255}, {{1, 3, 2}, 1, 255}};
    for (bool parallel : {false, true})
    {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        {
            EdgeFixture f(pair, {kUp, Tilted(90.0f)}, false);
            const std::vector<int> t = f.Classify(parallel);
            ASSERT_EQ(t.size(), 6u);
            EXPECT_EQ(Sorted({t[1], t[5]}), (std::vector<int>{0, 3}));
            for (int k : {0, 2, 3, 4})
                EXPECT_EQ(t[k], 3) << k;
        }
        {
            EdgeFixture f(pair, {kUp, Tilted(10.0f)}, false);
            const std::vector<int> t = f.Classify(parallel);
            EXPECT_EQ(Sorted({t[1], t[5]}), (std::vector<int>{0, 1}));
            for (int k : {0, 2, 3, 4})
                EXPECT_EQ(t[k], 3) << k;
        }
        {
            // One quad element face split into two triangles.
            EdgeFixture f({{{0, 1, 2}, 7, 2}, {{0, 2, 3}, 7, 2}}, {kUp, Tilted(30.0f)}, true);
            const std::vector<int> t = f.Classify(parallel);
            EXPECT_EQ(t[2], 0); // 2-0 of the first
            EXPECT_EQ(t[3], 0); // 0-2 of the second
            for (int k : {0, 1, 4, 5})
                EXPECT_EQ(t[k], 3) << k;
        }
        {
            // The same split with different faces is an ordinary shared edge.
            EdgeFixture f({{{0, 1, 2}, 7, 2}, {{0, 2, 3}, 7, 3}}, {kUp, kUp}, true);
            const std::vector<int> t = f.Classify(parallel);
            EXPECT_EQ(Sorted({t[2], t[3]}), (std::vector<int>{0, 1}));
        }
        {
            // Lines only: first entry 3, second 0.
            EdgeFixture f({{{0, 1}, 0, 255}, {{1, 2}, 1, 255}, {{1, 2}, 2, 255}},
                          {kUp, kUp, kUp}, false);
            EXPECT_EQ(f.Classify(parallel), (std::vector<int>{3, 0, 3, 0, 3, 0}));
        }
        {
            // A collapsed edge is never drawn; 5-7 and 7-5 are one edge used
            // twice by the polygon, drawn once as a mesh line.
            EdgeFixture f({{{5, 5, 7}, 0, 255}}, {kUp}, false);
            const std::vector<int> t = f.Classify(parallel);
            EXPECT_EQ(t[0], 0);
            EXPECT_EQ(Sorted({t[1], t[2]}), (std::vector<int>{0, 1}));
            EdgeFixture g({{{5, 5, 7, 8}, 0, 255}}, {kUp}, false);
            EXPECT_EQ(g.Classify(parallel), (std::vector<int>{0, 3, 3, 3}));
        }
        {
            // An excluded polygon keeps 0; its neighbour's shared edge is free.
            EdgeFixture f(pair, {kUp, kUp}, false);
            XJUbyteArray flags;
            flags.SetSize(2, -1, true);
            flags[0] = 0x04;
            flags[1] = 0x02;
            EXPECT_EQ(f.Classify(parallel, &flags, 0x0D), (std::vector<int>{0, 0, 0, 3, 3, 3}));
            // Without the bit in the mask both count again.
            const std::vector<int> t = f.Classify(parallel, &flags, 0x01);
            EXPECT_EQ(Sorted({t[1], t[5]}), (std::vector<int>{0, 1}));
        }
        {
            // The same edge used twice by one polygon.
            EdgeFixture f({{{0, 1, 0, 2}, 0, 255}}, {kUp}, false);
            const std::vector<int> t = f.Classify(parallel);
            EXPECT_EQ(Sorted({t[0], t[1]}), (std::vector<int>{0, 1}));
        }
    }
}

TEST(IfsEdges, SingleCountedEntryStillClassifies)
{
    // Flags leave one point: one record, which once gave a hash without a
    // bucket and no edge types.
    EdgeFixture f({{{0, 1, 2}, 0, 255}, {{3}, 1, 255}}, {kUp, kUp}, false);
    XJUbyteArray flags;
    flags.SetSize(2, -1, true);
    flags[0] = 1;
    flags[1] = 0;
    const std::vector<int> t = f.Classify(false, &flags, 1);
    EXPECT_EQ(t, (std::vector<int>{0, 0, 0, 0}));

    // A lone line, the smallest face set that hashes nothing.
    EdgeFixture line({{{0, 1}, 0, 255}}, {kUp}, false);
    EXPECT_EQ(line.Classify(true), (std::vector<int>{3, 0}));
}

TEST(IfsEdges, PointsOnlyAndEmptyHaveNoEdgeTypes)
{
    EdgeFixture f({{{0}, 0, 255}, {{1}, 1, 255}}, {kUp, kUp}, false);
    ASSERT_EQ(f.m_part->GetNumNodesPerPolygon(), 1);
    EXPECT_TRUE(f.Classify(true).empty());
    EXPECT_FALSE(f.m_part->AreEdgeTypesOutOfDate());
    XJIntArray edges;
    EXPECT_FALSE(f.m_part->GetEdges(edges, 3));
}

TEST(IfsEdges, NodeTypesMarkUsedNodes)
{
    EdgeFixture f({{{0, 1, 3}, 0, 255}}, {kUp}, false);
    f.Classify(false);
    ASSERT_EQ(f.m_part->GetNumNodeTypes(), 5);
    const unsigned char* n = f.m_part->GetNodeTypes();
    EXPECT_EQ(std::vector<int>(n, n + 5), (std::vector<int>{1, 1, 0, 1, 0}));
    XJDisplayNodes empty;
    EXPECT_FALSE(f.m_part->ComputeNodeTypes(&empty));
    EXPECT_FALSE(f.m_part->ComputeNodeTypes(nullptr));
}

namespace
{
// n x n quads over (n + 1)^2 nodes with normals from a real surface.
void MakeGrid(XJPartIFS& part, XJDisplayNodes& display, int n, bool wavy)
{
    XJNodes* nodes = new XJNodes();
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
        {
            const float z = wavy ? 0.6f * float((i * 7 + j * 3) % 5) : 0.0f;
            nodes->AddNode(XJVector(float(i), float(j), z));
        }
    display.SetNodes(nodes);
    part.Allocate(n * n, 4 * n * n, false, 0, false, true, false);
    part.SetNumNodesPerPolygon(4);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const int a = j * (n + 1) + i;
            const int q[4] = {a, a + 1, a + n + 2, a + n + 1};
            part.AddPolygon(q, 4, -1);
        }
    part.ComputeNormals(&display, false, nullptr, FLT_MAX);
}

std::vector<int> CountTypes(const XJPartIFS& part)
{
    std::vector<int> counts(4, 0);
    for (int k = 0; k < part.GetNumEdgeTypes(); ++k)
        ++counts[part.GetEdgeTypes()[k]];
    return counts;
}
} // namespace

TEST(IfsEdges, QuadPassMatchesTheGeneralPassOnAFlatGrid)
{
    XJPartIFS part;
    XJDisplayNodes display;
    MakeGrid(part, display, 2, false);
    ASSERT_TRUE(part.UpdateEdgeTypesQuadElementsOnly(&display, FLT_MAX));
    EXPECT_EQ(part.GetNumNodesPerPolygon(), 4);
    // 8 free edges, 4 inner edges drawn once.
    EXPECT_EQ(CountTypes(part), (std::vector<int>{4, 4, 0, 8}));
    XJIntArray outline;
    ASSERT_TRUE(part.GetEdges(outline, 2));
    EXPECT_EQ(outline.GetNumItems(), 16);
    XJIntArray mesh;
    ASSERT_TRUE(part.GetEdges(mesh, 1));
    EXPECT_EQ(mesh.GetNumItems(), 24);

    part.SetEdgeTypesOutOfDate(true);
    ASSERT_TRUE(part.UpdateEdgeTypes(&display, nullptr, 0, FLT_MAX));
    EXPECT_EQ(CountTypes(part), (std::vector<int>{4, 4, 0, 8}));
}

TEST(IfsEdges, QuadPassOnAFaceSetWithTrianglesUsesTheGeneralPass)
{
    // A quad-element part whose face set also holds triangles.
    EdgeFixture quads({{{0, 1, 2, 3}, 0, 255}, {{1, 4, 2}, 1, 255}}, {kUp, kUp}, false);
    ASSERT_EQ(quads.m_part->GetNumNodesPerPolygon(), 255);
    ASSERT_TRUE(quads.m_part->UpdateEdgeTypesQuadElementsOnly(quads.m_display.Get(), FLT_MAX));
    EXPECT_EQ(quads.m_part->GetNumNodesPerPolygon(), 255);
    ASSERT_EQ(quads.m_part->GetNumEdgeTypes(), 7);
    const unsigned char* t = quads.m_part->GetEdgeTypes();
    // Shared edge 1-2: quad entry 1, triangle entry 2 (position 6).
    EXPECT_EQ(Sorted({t[1], t[6]}), (std::vector<int>{0, 1}));
    for (int k : {0, 2, 3, 4, 5})
        EXPECT_EQ(t[k], 3) << k;
}

TEST(IfsEdges, SerialAndParallelAgreeOnALargeGrid)
{
    XJPartIFS part;
    XJDisplayNodes display;
    MakeGrid(part, display, 150, true);
    {
        ThreadingScope threading(false);
        ASSERT_TRUE(part.UpdateEdgeTypes(&display, nullptr, 0, 0.5f));
    }
    const std::vector<unsigned char> serial(part.GetEdgeTypes(),
                                            part.GetEdgeTypes() + part.GetNumEdgeTypes());
    {
        ThreadingScope threading(true);
        part.SetEdgeTypesOutOfDate(true);
        ASSERT_TRUE(part.UpdateEdgeTypes(&display, nullptr, 0, 0.5f));
    }
    const std::vector<unsigned char> parallel(part.GetEdgeTypes(),
                                              part.GetEdgeTypes() + part.GetNumEdgeTypes());
    EXPECT_EQ(serial, parallel);
    const std::vector<int> counts = CountTypes(part);
    // 600 boundary edges are free; every inner edge is drawn exactly once.
    const int inner = 2 * 150 * 149;
    EXPECT_EQ(counts[1] + counts[3], inner + 600);
    EXPECT_GT(counts[3], 600); // the waves give sharp edges too
}

} // namespace test_ifs_edges
