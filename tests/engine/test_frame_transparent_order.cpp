// The back-to-front order of the faces of transparent parts: ascending
// squared eye distances, lower part slots first at equal distance, the
// same with and without the parallel distance loop.
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame_transparent_order
{

// n triangles, triangle i centred at (0, 0, z0 + i * dz).
XJPart* Triangles(int n, float z0, float dz)
{
    XJPartIFS* ifs = new XJPartIFS;
    // Room for n polygons and three node references for each; the loop below adds exactly that
    // many.
    ifs->Allocate(n, 3 * n, true, 0, true, false, false);
    XJNodes* nodes = new XJNodes;
    for (int i = 0; i < n; ++i)
    {
        const float z = z0 + float(i) * dz;
        // The x and y coordinates of the three corners each sum to zero (-1 + 2 - 1), so the
        // centroid lies on the z axis and its squared distance from an eye at the origin is z * z.
        const int base = nodes->AddNode(XJVector(-1.0f, -1.0f, z));
        nodes->AddNode(XJVector(2.0f, -1.0f, z));
        nodes->AddNode(XJVector(-1.0f, 2.0f, z));
        const int tri[3] = {base, base + 1, base + 2};
        ifs->AddPolygon(tri, 3, i);
    }
    ifs->ComputeNumNodesPerPolygon();
    XJDisplayNodes* display = new XJDisplayNodes;
    display->SetNodes(nodes);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(display);
    return part;
}

// One frame with a given number of part slots in a frame set of its own; each test puts its parts
// in itself. The raw frame set pointer is covered by the reference the constructor takes.
struct Scene
{
    XJFrameSet* frameSet = new XJFrameSet;
    XJFrame frame;
    XJDrawContext dc; // no render context: the eye at the origin

    explicit Scene(int slots)
    {
        XJRefCountClass::Retain(frameSet);
        frame.SetFrameSet(frameSet);
        frame.SetNumParts(slots);
        // Slot i of the frame reads its visibility from attribute record i, so there is one record
        // for each slot.
        for (int i = 0; i < slots; ++i)
            frameSet->AddPartAttributes(new XJFrameSetPartAttributes);
    }
    ~Scene()
    {
        // The frame member is destroyed after this body has run, so it is emptied here, while the
        // frame set still has the reference taken in the constructor.
        frame.SetNumParts(0);
        XJRefCountClass::Release(frameSet);
    }

    // The computed order is a list of indices into the records; this turns it into the records
    // themselves, first drawn index first. The result is empty when the call reports failure
    // through ok.
    std::vector<XJFramePolygonRecord> Order(const XJIntArray& transparent, int total, bool* ok)
    {
        std::vector<XJFramePolygonRecord> records(static_cast<size_t>(total));
        XJIntArray order;
        *ok = frame.ComputeSortedPolyDrawOrder(&dc, transparent, total, records.data(), order);
        std::vector<XJFramePolygonRecord> sorted;
        for (int k = 0; *ok && k < order.GetNumItems(); ++k)
            sorted.push_back(records[size_t(order[k])]);
        return sorted;
    }
};

TEST(FrameTransparentOrder, EqualDistancesPutTheLowerSlotFirst)
{
    // Both triangles have squared distance 9. The slots are listed as 5, 2, so neither the list
    // nor the order of filling gives the expected 2, 5.
    Scene scene(6);
    scene.frame.SetPart(5, Triangles(1, -3.0f, 0.0f));
    scene.frame.SetPart(2, Triangles(1, -3.0f, 0.0f));
    XJIntArray transparent;
    transparent.Add(5);
    transparent.Add(2);
    bool ok = false;
    const auto sorted = scene.Order(transparent, 2, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(2u, sorted.size());
    EXPECT_EQ(2, sorted[0].part);
    EXPECT_EQ(5, sorted[1].part);
}

TEST(FrameTransparentOrder, ParallelAndSequentialDistancesAgree)
{
    const bool saved = XJAPIGetMultiThreading();
    std::vector<XJFramePolygonRecord> results[2];
    for (int threaded = 0; threaded < 2; ++threaded)
    {
        XJAPISetMultiThreading(threaded == 1);
        Scene scene(2);
        // Slot 0 runs away from the eye, slot 1 towards it, interleaved.
        scene.frame.SetPart(0, Triangles(700, -2.0f, -1.0f));
        // Slot 0 covers z = -2 to -701 and slot 1 covers z = -701.5 to -2.5, which makes the
        // squared distances 4, 6.25, 9, 12.25 and so on, taken from the two slots in turn and
        // never equal.
        scene.frame.SetPart(1, Triangles(700, -701.5f, 1.0f));
        XJIntArray transparent;
        transparent.Add(0);
        transparent.Add(1);
        bool ok = false;
        results[threaded] = scene.Order(transparent, 1400, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(1400u, results[threaded].size());
        // Nearest first: slot 0 polygon 0 at z = -2, then slot 1 polygon
        // 699 at z = -2.5, ...
        EXPECT_EQ(0, results[threaded][0].part);
        EXPECT_EQ(0, results[threaded][0].polygon);
        EXPECT_EQ(1, results[threaded][1].part);
        EXPECT_EQ(699, results[threaded][1].polygon);
        // The farthest triangle is the first of slot 1, at z = -701.5, just beyond the last of
        // slot 0 at z = -701.
        EXPECT_EQ(1, results[threaded][1399].part);
        EXPECT_EQ(0, results[threaded][1399].polygon);
    }
    XJAPISetMultiThreading(saved);
    for (size_t k = 0; k < results[0].size(); ++k)
    {
        EXPECT_EQ(results[0][k].part, results[1][k].part) << k;
        EXPECT_EQ(results[0][k].polygon, results[1][k].polygon) << k;
    }
}

TEST(FrameTransparentOrder, NothingToOrder)
{
    Scene scene(1);
    scene.frame.SetPart(0, Triangles(2, -1.0f, -1.0f));
    XJIntArray transparent;
    // Starts as true, so the false checked below must have been written by the call.
    bool ok = true;
    scene.Order(transparent, 2, &ok);
    EXPECT_FALSE(ok); // empty list
    transparent.Add(0);
    scene.frameSet->GetPartAttributes(0)->m_draw.m_bVisible = false;
    scene.Order(transparent, 2, &ok);
    EXPECT_FALSE(ok); // the total no longer matches what is visible
}

} // namespace test_frame_transparent_order
