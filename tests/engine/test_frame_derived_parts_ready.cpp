// The parts a frame derives for its cut planes, iso-surfaces, iso-volumes
// and cut surfaces come out ready to draw: mesh and outline lines, boxes,
// contour lines where asked, fringes that follow a mode shape's phase; and
// a cut surface that cannot be made says so.
#include "HexBlockFrame.h"
#include "corvex_alloc_probe.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace test_frame_derived_parts_ready
{
// One part of 4 x 4 x 4 hexahedra on 0..4 (results 0 per node, 1 per
// element), shown by the last of three frames of a frame set that has
// settings and a legend for both results.
class DerivedReady : public testing::Test, protected hex_block_frame::HexBlockFrame
{
  protected:
    void SetUp() override
    {
        // Shows the block in the frame at index 2 of a set of three.
        ASSERT_TRUE(Make(2, 3));
        for (int r = 0; r < 2; ++r)
        {
            const XJResultID id(r, -1);
            const XJDataPartScalarResult* values =
                state->GetPartScalarResult(part->GetPartIdentity(), id);
            ASSERT_NE(values, nullptr);
            const XJFloatArray* v = values->GetValues();
            // The legend range is taken from the values themselves, so its levels lie where the
            // results are, whatever the block's values may be.
            const auto mm = std::minmax_element(v->GetData(), v->GetData() + v->GetNumItems());
            ranges[r][0] = *mm.first;
            ranges[r][1] = *mm.second;
            auto* settings = new XJScalarSettings;
            settings->SetResultID(id);
            ASSERT_TRUE(frameSet->AddScalarSettings(settings));
            auto* legend = new XJColorLegend;
            legend->SetLegendType(XJColorLegend::kResultLegend);
            legend->SetResultID(id);
            legend->SetRange(XJFloatRange(ranges[r][0], ranges[r][1]), false);
            frameSet->GetColorLegendHandler()->AddLegend(legend);
        }
    }

    // The middle of a result's range, used as an iso-value that is bound to lie between the
    // smallest and largest value.
    float Mid(int r) const { return 0.5f * (ranges[r][0] + ranges[r][1]); }

    // Indexed by result, then 0 for the minimum and 1 for the maximum.
    float ranges[2][2] = {{0, 0}, {0, 0}};
};

struct EdgeCount
{
    int mesh = 0;
    int outline = 0;
};

// Counts by bit: 1 marks a mesh line and 2 an outline. An edge with both bits counts in both
// totals, so the two can add up to more than the number of edges. A part without faces or edge
// types gives zero for both.
EdgeCount CountEdges(const XJPart& part)
{
    EdgeCount c;
    const XJPartIFS* faces = part.GetPartIFS();
    const unsigned char* types = faces ? faces->GetEdgeTypes() : nullptr;
    for (int i = 0; types && i < faces->GetNumEdgeTypes(); ++i)
    {
        c.mesh += (types[i] & 1) ? 1 : 0;
        c.outline += (types[i] & 2) ? 1 : 0;
    }
    return c;
}

// The plane lies at z = 2.5, halfway through the third layer of elements, so it passes through no
// nodes and cuts each of that layer's sixteen elements in one quad. The caller owns the plane
// until it is added to a list.
XJCutPlane* SlicePlane(int id)
{
    auto* plane = new XJCutPlane;
    plane->SetID(id);
    plane->SetPosition(XJVector(0, 0, 2.5f));
    plane->SetNormal(XJVector(0, 0, 1));
    plane->SetMappedScalarResultID(XJResultID(0, -1));
    return plane;
}

// The slice through the block is a 4 x 4 square of quads: its sixteen
// border edges are outline, the rest mesh lines; its box is the square.
TEST_F(DerivedReady, CutPlanePartsHaveEdgesBoxesAndTheirContourLines)
{
    // The same slice is made without and with a contour result, to show that contour lines appear
    // only when the record asks for them.
    for (bool contours : {false, true})
    {
        SCOPED_TRACE(contours);
        XJDerivedObjectList records(115, 2);
        XJCutPlane* plane = SlicePlane(4);
        if (contours)
            plane->SetContourLinesResultID(XJResultID(0, -1));
        records.Add(plane);
        ASSERT_TRUE(frame->UpdateCutPlanes(records, false, nullptr));
        ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
        const XJDisplayCutPlane* display = frame->GetDisplayCutPlane(0);
        ASSERT_EQ(display->GetNumParts(), 1);
        const XJPart* slice = display->GetPart(0);
        ASSERT_EQ(slice->GetPartIFS()->GetNumPolygons(), 16);
        // Edge types up to date means that the edges were already classified when the part was
        // made, so drawing need not do it.
        EXPECT_FALSE(slice->GetPartIFS()->AreEdgeTypesOutOfDate());
        const EdgeCount edges = CountEdges(*slice);
        // Four sides of the square with four quad edges each.
        EXPECT_EQ(edges.outline, 16);
        // A 4 x 4 grid has 16 border edges and 24 inner ones. The check is a lower bound because
        // an inner edge belongs to two quads and may be counted once for each.
        EXPECT_GE(edges.mesh, 16 + 24);

        const XJBoundingBox& box = slice->GetNodeBox();
        ASSERT_TRUE(box.IsValid());
        EXPECT_FLOAT_EQ(box.GetMin().x, 0.0f);
        EXPECT_FLOAT_EQ(box.GetMax().y, 4.0f);
        // The slice is flat, so its box ends at the plane's own height.
        EXPECT_FLOAT_EQ(box.GetMax().z, 2.5f);

        const XJPartContourLines* lines = slice->GetContourLines();
        if (!contours)
        {
            EXPECT_EQ(lines, nullptr);
            continue;
        }
        ASSERT_NE(lines, nullptr);
        // Without at least one segment, the loop below would pass without checking anything.
        ASSERT_GT(lines->GetNumNodeLineSegments(), 0);
        // Every line lies in the slice.
        const XJVectorArray& v = lines->GetNodeLineVertices();
        for (int i = 0; i < v.GetNumItems(); ++i)
            EXPECT_NEAR(v[i].z, 2.5f, 1e-5f);
    }
}

// A legend change of the contour result redraws the slice's contour lines
// at the new levels, and a trace mapping the result takes its legend.
TEST_F(DerivedReady, ALegendChangeReachesDerivedContoursAndTraces)
{
    XJDerivedObjectList records(115, 2);
    XJCutPlane* plane = SlicePlane(4);
    plane->SetContourLinesResultID(XJResultID(0, -1));
    records.Add(plane);
    ASSERT_TRUE(frame->UpdateCutPlanes(records, false, nullptr));
    const XJPart* slice = frame->GetDisplayCutPlane(0)->GetPart(0);
    ASSERT_NE(slice->GetContourLines(), nullptr);
    // The count at the original levels is kept as a number, since the update may replace the
    // contour object.
    const int before = slice->GetContourLines()->GetNumNodeLineSegments();
    ASSERT_GT(before, 0);

    XJParticleTraceManager* manager = frameSet->GetParticleTraceManager();
    ASSERT_EQ(manager->Add(-1), 0);
    manager->GetParticleTrace(0)->SetMapScalarID(XJResultID(0, -1));
    // Creates the frame's display trace for the manager's record. The settings are then copied
    // over by hand, which leaves the trace without a legend until the update below.
    ASSERT_TRUE(frame->SyncDisplayParticleTraces(&manager->GetParticleTraceList()));
    frame->GetDisplayParticleTrace(0)->SetParticleTrace(*manager->GetParticleTrace(0));
    ASSERT_EQ(frame->GetDisplayParticleTrace(0)->GetColorLegend(), nullptr);

    // All levels crowd into a sliver of the range: fewer lines cross the slice.
    XJResultID id(0, -1);
    XJColorLegend* legend = frameSet->GetColorLegend(XJColorLegend::kResultLegend, id);
    ASSERT_NE(legend, nullptr);
    // The new range is the top thousandth of the old one: a result from 0 to 10 would get levels
    // between 9.99 and 10. The number of segments therefore has to change if the lines are really
    // redrawn.
    legend->SetRange(
        XJFloatRange(ranges[0][1] - 1e-3f * (ranges[0][1] - ranges[0][0]), ranges[0][1]), false);
    frame->UpdateFringesAndContours(id, false);
    // The slice pointer from before is still used: the update redraws the lines on the existing
    // part instead of cutting the model again.
    ASSERT_NE(slice->GetContourLines(), nullptr);
    EXPECT_NE(slice->GetContourLines()->GetNumNodeLineSegments(), before);
    // The trace now points at the very legend of the frame set, not at a copy.
    EXPECT_EQ(frame->GetDisplayParticleTrace(0)->GetColorLegend(), legend);
}

TEST_F(DerivedReady, IsoSurfacePartsHaveContourLinesAndIsoVolumesEdgesAndBoxes)
{
    XJDerivedObjectList surfaces(116, 1);
    auto* iso = new XJIsoSurface;
    iso->SetID(1);
    // The surface follows the element result, while its contour lines show the node result, so the
    // two must be kept apart when the part is made.
    iso->SetIsoResultID(XJResultID(1, -1));
    // The middle of the range is sure to be crossed somewhere in the block, so a surface exists.
    iso->SetIsoValue(Mid(1));
    iso->SetContourLinesResultID(XJResultID(0, -1));
    surfaces.Add(iso);
    ASSERT_TRUE(frame->UpdateIsoSurfaces(surfaces, false, nullptr));
    ASSERT_EQ(frame->GetNumDisplayIsoSurfaces(), 1);
    ASSERT_EQ(frame->GetDisplayIsoSurface(0)->GetNumParts(), 1);
    const XJPart* surface = frame->GetDisplayIsoSurface(0)->GetPart(0);
    EXPECT_FALSE(surface->GetPartIFS()->AreEdgeTypesOutOfDate());
    EXPECT_GT(CountEdges(*surface).mesh, 0);
    EXPECT_TRUE(surface->GetNodeBox().IsValid());
    ASSERT_NE(surface->GetContourLines(), nullptr);
    EXPECT_GT(surface->GetContourLines()->GetNumNodeLineSegments(), 0);

    XJDerivedObjectList volumes(129, 4);
    auto* volume = new XJIsoVolume;
    volume->SetID(2);
    volume->SetIsoResultID(XJResultID(1, -1));
    volume->SetMode(2);
    // The lower limit cuts through the block's values, so the volume has cut faces and not just
    // the faces of whole elements.
    volume->SetLimits(Mid(1), 1e30f);
    volumes.Add(volume);
    ASSERT_TRUE(frame->UpdateIsoVolumes(volumes, false, nullptr));
    ASSERT_EQ(frame->GetNumDisplayIsoVolumes(), 1);
    ASSERT_EQ(frame->GetDisplayIsoVolume(0)->GetNumParts(), 1);
    const XJPart* solid = frame->GetDisplayIsoVolume(0)->GetPart(0);
    EXPECT_FALSE(solid->GetPartIFS()->AreEdgeTypesOutOfDate());
    const EdgeCount edges = CountEdges(*solid);
    EXPECT_GT(edges.mesh, 0);
    EXPECT_GT(edges.outline, 0);
    const XJBoundingBox& box = solid->GetNodeBox();
    ASSERT_TRUE(box.IsValid());
    // Cutting can only remove material, so the volume's box may not reach beyond the block, which
    // runs from 0 to 4.
    EXPECT_GE(box.GetMin().x, 0.0f);
    EXPECT_LE(box.GetMax().x, 4.0f);
}

// Reads the values straight from the part's scalar result without checking for null, so it must be
// given a slice that maps a result.
std::vector<float> SliceValues(const XJPart& slice)
{
    const XJFloatArray* v = slice.GetScalarResult()->GetDataPartResult()->GetValues();
    return std::vector<float>(v->GetData(), v->GetData() + v->GetNumItems());
}

// Frame 2 of a three-frame mode shape has the factor cos(2 pi / 3) = -0.5:
// the slice's fringe takes it as the model's parts do.
TEST_F(DerivedReady, ModeShapeFramesScaleTheDerivedFringeByThePhase)
{
    frameSet->GetFrameGenerator()->SetNumModeShapeFrames(3);
    ASSERT_NEAR(frameSet->GetFrameGenerator()->GetModeShapeFactor(2), -0.5f, 1e-6f);
    std::unique_ptr<XJCutPlane> reference(SlicePlane(1));
    // The reference slice is made by the part itself, without going through the frame, so its
    // values have no phase factor applied.
    std::unique_ptr<XJPart> unscaled(part->CreateCutPlanePart(*reference));
    ASSERT_TRUE(unscaled);
    const std::vector<float> full = SliceValues(*unscaled);
    ASSERT_FALSE(full.empty());
    // If every value were zero, any factor would seem to fit; one non-zero maximum rules that out.
    ASSERT_NE(*std::max_element(full.begin(), full.end()), 0.0f);

    // For a mode-shape frame, interpolation 0 leaves the values alone, 1 multiplies by the factor
    // of -0.5 and 2 by its absolute value, 0.5. The last row shows that a state frame ignores the
    // setting.
    const struct
    {
        int frameType;
        int interpolation;
        float factor;
    } cases[] = {
        {XJFrame::kModeShapeFrame, 0, 1.0f},
        {XJFrame::kModeShapeFrame, 1, -0.5f},
        {XJFrame::kModeShapeFrame, 2, 0.5f},
        {XJFrame::kStateFrame, 2, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frameType << " " << c.interpolation);
        frame->SetFrameType(c.frameType);
        frameSet->GetFrameGenerator()->SetModeShapeScalarInterpolation(c.interpolation);
        XJDerivedObjectList records(115, 2);
        records.Add(SlicePlane(1));
        // Forced, because each round brings a new record with the same ID and the same settings.
        // It would count as unchanged, and the fringe of the previous round would stay.
        ASSERT_TRUE(frame->UpdateCutPlanes(records, true, nullptr));
        ASSERT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 1);
        const std::vector<float> values = SliceValues(*frame->GetDisplayCutPlane(0)->GetPart(0));
        ASSERT_EQ(values.size(), full.size());
        // A value of 4 in the reference must read 4, -2 or 2, depending on the row.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_FLOAT_EQ(values[i], full[i] * c.factor) << i;
    }
}

// A triangle surface inside the block.
struct Surface
{
    // Both objects are reference counted and held here, so the records made from them can share
    // one face set and one set of nodes.
    XJRef<XJNodes> nodes{new XJNodes};
    XJRef<XJPartIFS> faces{new XJPartIFS};
    Surface()
    {
        // The corners lie well inside the block at z = 2, which is the boundary between two layers
        // of elements.
        nodes->AddNode(XJVector(1, 1, 2));
        nodes->AddNode(XJVector(3, 1, 2));
        nodes->AddNode(XJVector(1, 3, 2));
        const int triangle[3] = {0, 1, 2};
        faces->Allocate(1, 3, true, 0, true, false, false);
        faces->AddPolygon(triangle, 3, 0);
        faces->ComputeNumNodesPerPolygon();
    }
    // Gives a new record on each call. The caller owns it, either through a smart pointer or by
    // adding it to a list.
    XJCutSurface* Record() const
    {
        auto* record = new XJCutSurface;
        record->SetID(7);
        record->SetPartIFS(faces.Get());
        record->SetNodes(nodes.Get());
        record->SetMappedScalarResultID(XJResultID(0, -1));
        return record;
    }
};

TEST_F(DerivedReady, CutSurfacePartIsLitAndOutlined)
{
    Surface s;
    XJDerivedObjectList records(121, 3);
    records.Add(s.Record());
    ASSERT_TRUE(frame->UpdateCutSurfaces(records, false, nullptr));
    ASSERT_EQ(frame->GetDisplayCutSurface(0)->GetNumParts(), 1);
    const XJPart* surface = frame->GetDisplayCutSurface(0)->GetPart(0);
    const XJDisplayNodes* nodes = surface->GetDisplayNodes();
    ASSERT_NE(nodes, nullptr);
    // One polygon, so one normal; without it the flat surface could not be lit.
    ASSERT_EQ(nodes->GetNumPolygonNormals(), 1);
    EXPECT_FALSE(surface->GetPartIFS()->AreEdgeTypesOutOfDate());
    const EdgeCount edges = CountEdges(*surface);
    // None of the triangle's edges is shared with another polygon, so all three are outline, and
    // each is a mesh line as well.
    EXPECT_EQ(edges.outline, 3);
    EXPECT_EQ(edges.mesh, 3);
}

// Each allocation up to the one that makes the surface's part fails in
// turn: while the part is not made the answer is false, never true.
TEST_F(DerivedReady, CutSurfaceThatCannotBeMadeAnswersFalse)
{
    Surface s;
    std::unique_ptr<XJCutSurface> record(s.Record());
    int unmade = 0;
    bool made = false;
    // Moves the failing allocation one step further each time and stops at the first round in
    // which the part gets made. The limit of 400 only keeps the loop from running on forever.
    for (long failAt = 1; failAt < 400 && !made; ++failAt)
    {
        SCOPED_TRACE(failAt);
        // Each round starts with an empty display object, so a part counted below was made in that
        // same round.
        XJDisplayCutSurface display;
        bool ok = false;
        bool failed = false;
        {
            // The probe covers only the call under test. Its scope ends before the checks, so that
            // their own allocations neither fail nor count.
            corvex_test::AllocationProbe probe(failAt);
            // Called directly rather than through UpdateCutSurfaces, whose answer says whether
            // something was computed, not whether the surface could be made.
            ok = frame->ComputeCutSurface(*record, 0, &display, nullptr);
            failed = probe.Failed();
        }
        made = display.GetNumParts() == 1;
        if (!made)
        {
            ++unmade;
            // A missing part is only acceptable if an allocation really failed; otherwise the
            // surface could not be made for some other reason.
            EXPECT_TRUE(failed);
            EXPECT_FALSE(ok);
        }
    }
    // Fails if the limit was reached without a part ever being made.
    EXPECT_TRUE(made);
    // At least one round must have ended without a part, or the false answer was never put to the
    // test.
    EXPECT_GT(unmade, 0);
}

} // namespace test_frame_derived_parts_ready
