// Cut-plane, iso-surface and iso-volume parts of a display part: what the
// part takes from its frame's results and how the new part is placed.
#include "CutSurfaceTriangle.h"
#include "HexBlockFrame.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGridGenerator.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace test_part_derived
{
// One part of 4 x 4 x 4 hexahedra on 0..4, results 0 per node, 1 per
// element and 2 per element node, shown by one frame.
class PartDerived : public testing::Test, protected hex_block_frame::HexBlockFrame
{
  protected:
    void SetUp() override { ASSERT_TRUE(Make(3, 1)); }
};

XJCutPlane Plane(XJVector position, XJVector normal)
{
    XJCutPlane plane;
    plane.SetPosition(position);
    plane.SetNormal(normal);
    plane.SetMappedScalarResultID(XJResultID(0, -1));
    return plane;
}

TEST_F(PartDerived, CutPlaneOfATranslatedPartCutsWhereThePartIsDrawn)
{
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(10, 0, 0);
    ASSERT_TRUE(part->SetTransformationMatrix(&shift));
    std::unique_ptr<XJPart> cut(part->CreateCutPlanePart(Plane({11.5f, 0, 0}, {1, 0, 0})));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->GetPartKind(), XJPart::kCutPlane);
    const XJVectorArray& points = *cut->GetDisplayNodes()->GetCoordinateArray();
    ASSERT_EQ(points.GetNumItems(), 25);
    for (int i = 0; i < points.GetNumItems(); ++i)
        EXPECT_FLOAT_EQ(points[i].x, 1.5f);
    ASSERT_NE(cut->GetTransformationMatrix(), nullptr);
    XJVector origin(0, 0, 0);
    origin.TransformPoint(*cut->GetTransformationMatrix());
    EXPECT_EQ(origin, XJVector(10, 0, 0));
    // The fringe is the node result, one value per cut point.
    ASSERT_NE(cut->GetScalarResult(), nullptr);
    EXPECT_EQ(cut->GetScalarResult()->GetDataPartResult()->GetNumResults(), 25);
}

TEST_F(PartDerived, FaceSetWithoutPolygonsGivesNothingButNoFaceSetStillCuts)
{
    XJRef<XJPartIFS> empty(new XJPartIFS);
    part->SetPartIFS(empty.Get());
    EXPECT_EQ(part->CreateCutPlanePart(Plane({1.5f, 0, 0}, {1, 0, 0})), nullptr);
    part->SetPartIFS(nullptr);
    std::unique_ptr<XJPart> cut(part->CreateCutPlanePart(Plane({1.5f, 0, 0}, {1, 0, 0})));
    EXPECT_TRUE(cut);
}

float MidRange(const XJFloatArray& v)
{
    const float* b = v.GetData();
    const auto mm = std::minmax_element(b, b + v.GetNumItems());
    return 0.5f * (*mm.first + *mm.second);
}

TEST_F(PartDerived, IsoSurfaceOfElementNodeValuesMapsPerPolygonNode)
{
    XJDataPartScalarResult* r =
        state->GetPartScalarResult(part->GetPartIdentity(), XJResultID(2, -1));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetMapping(), XJ_RM_PER_ELEMENT_NODE);
    // Only element-node values: node averages would be tried first.
    r->DeleteNodeAverageResults();
    XJIsoSurface iso;
    iso.SetIsoResultID(XJResultID(2, -1));
    iso.SetIsoValue(MidRange(*r->GetValues()));
    std::unique_ptr<XJPart> surface(part->CreateIsoSurfacePart(iso));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetPartKind(), XJPart::kIsoSurface);
    const XJDataPartScalarResult* values = surface->GetScalarResult()->GetDataPartResult();
    EXPECT_EQ(values->GetMapping(), XJ_RM_PER_POLYGON_NODE);
    EXPECT_EQ(values->GetNumResults(), surface->GetPartIFS()->GetNumPolygonNodes());
    iso.SetIsoResultID(XJResultID(9, -1));
    EXPECT_EQ(part->CreateIsoSurfacePart(iso), nullptr);
}

TEST_F(PartDerived, IsoVolumeOfElementValuesTakesElementMapping)
{
    const XJDataPartScalarResult* r =
        state->GetPartScalarResult(part->GetPartIdentity(), XJResultID(1, -1));
    ASSERT_NE(r, nullptr);
    XJIsoVolume volume;
    volume.SetIsoResultID(XJResultID(1, -1));
    volume.SetMode(2);
    volume.SetLimits(MidRange(*r->GetValues()), 1e30f);
    std::unique_ptr<XJPart> part4(part->CreateIsoVolumePart(volume));
    ASSERT_TRUE(part4);
    EXPECT_EQ(part4->GetPartKind(), XJPart::kIsoVolume);
    const XJDataPartScalarResult* values = part4->GetScalarResult()->GetDataPartResult();
    EXPECT_EQ(values->GetNumResults(), part4->GetPartIFS()->GetNumPolygons());
    for (int i = 0; i < values->GetNumResults(); ++i)
        EXPECT_GE(values->GetValue(i), MidRange(*r->GetValues()));
    volume.SetIsoResultID(XJResultID(9, -1));
    EXPECT_EQ(part->CreateIsoVolumePart(volume), nullptr);
}

TEST_F(PartDerived, FrameFillsItsDisplayCutPlaneWithTheCutParts)
{
    XJDerivedObjectList records(0, 0);
    XJCutPlane* record = new XJCutPlane;
    record->SetID(4);
    record->SetPosition(XJVector(0, 0, 2.5f));
    record->SetNormal(XJVector(0, 0, 1));
    records.Add(record);
    frame->UpdateCutPlanes(records, true, nullptr);
    ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
    const XJDisplayCutPlane* display = frame->GetDisplayCutPlane(0);
    ASSERT_EQ(display->GetNumParts(), 1);
    EXPECT_EQ(display->GetPart(0)->GetPartIFS()->GetNumPolygons(), 16);
    EXPECT_EQ(display->GetPart(0)->GetFrame(), frame);
    // The settings copy holds the plane it was cut with.
    EXPECT_EQ(display->GetCutPlane().GetPosition(), XJVector(0, 0, 2.5f));
}

// Two planes with grids through the 4 x 4 x 4 block: each slice is a 4 x 4
// square, so spacing 1 with offsets 0.5 gives 5 x 5 points of which the
// last row and column lie outside. A change to one plane recomputes that
// plane only.
TEST_F(PartDerived, FrameSamplesTheGridAndRecomputesOnlyTheChangedPlane)
{
    // The frame's box comes from its parts' face sets over their nodes.
    XJRef<XJPartIFS> faces(new XJPartIFS);
    const int triangle[3] = {0, 1, 2};
    faces->Allocate(1, 3, true, 0, true, false, false);
    faces->AddPolygon(triangle, 3, 0);
    faces->ComputeNumNodesPerPolygon();
    part->SetPartIFS(faces.Get());
    XJBoundingBox box;
    ASSERT_TRUE(frame->GetBoundingBox(box, 0, false, false, false));
    EXPECT_EQ(box.GetMax().x, 4.0f);
    XJCutPlaneManager manager;
    ASSERT_EQ(manager.Add(-1), 0);
    ASSERT_EQ(manager.Add(-1), 1);
    for (int i = 0; i < 2; ++i)
    {
        XJCutPlane& r = *manager.GetCutPlane(i);
        r.SetPosition(i == 0 ? XJVector(1.5f, 0, 0) : XJVector(0, 2.5f, 0));
        r.SetNormal(i == 0 ? XJVector(1, 0, 0) : XJVector(0, 1, 0));
        r.SetMappedScalarResultID(XJResultID(0, -1));
        r.SetComputeGrid(true);
        r.SetGridSpacing(1.0f, false);
    }
    ASSERT_TRUE(frame->UpdateCutPlanes(manager.GetList(), false, nullptr));
    ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 2);
    const XJDisplayCutPlane* first = frame->GetDisplayCutPlane(0);
    const XJCutPlaneGrid* grid = first->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->m_iNumI, 5);
    ASSERT_EQ(grid->m_iNumJ, 5);
    ASSERT_NE(grid->m_pScalars, nullptr);
    // Blended values stay within those of the slice they come from.
    const XJFloatArray* sliceValues = first->GetPart(0)
                                          ->GetScalarResult()
                                          ->GetDataPartResult()
                                          ->GetValuesForMapping(XJ_RM_PER_NODE);
    ASSERT_NE(sliceValues, nullptr);
    const float* b = sliceValues->GetData();
    const auto mm = std::minmax_element(b, b + sliceValues->GetNumItems());
    int valid = 0;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
        {
            const int k = j * 5 + i;
            EXPECT_EQ(grid->m_pValid[k] != 0, i < 4 && j < 4) << i << "," << j;
            if (!grid->m_pValid[k])
                continue;
            ++valid;
            EXPECT_NEAR(grid->m_pPoints[k].x, 1.5f, 1e-5f);
            EXPECT_GE(grid->m_pScalars[k], *mm.first - 1e-4f);
            EXPECT_LE(grid->m_pScalars[k], *mm.second + 1e-4f);
        }
    EXPECT_EQ(valid, 16);

    // Nothing changed: nothing is computed again.
    EXPECT_FALSE(frame->UpdateCutPlanes(manager.GetList(), false, nullptr));
    manager.GetCutPlane(1)->SetGridSpacing(0.5f, false);
    EXPECT_TRUE(frame->UpdateCutPlanes(manager.GetList(), false, nullptr));
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetGrid(), grid);
    ASSERT_NE(frame->GetDisplayCutPlane(1)->GetGrid(), nullptr);
    EXPECT_EQ(frame->GetDisplayCutPlane(1)->GetGrid()->m_iNumI, 9);

    // Without the flag no grid is made.
    manager.GetCutPlane(0)->SetComputeGrid(false);
    frame->UpdateCutPlanes(manager.GetList(), false, nullptr);
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetGrid(), nullptr);
}

// A plane attached to a part moves with that part's transformation; a
// plane for visible parts only skips hidden ones.
TEST_F(PartDerived, AttachedPlanesMoveWithTheirPartAndHiddenPartsCanBeSkipped)
{
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(10, 0, 0);
    ASSERT_TRUE(part->SetTransformationMatrix(&shift));
    XJCutPlaneManager manager;
    ASSERT_EQ(manager.Add(-1), 0);
    XJCutPlane& r = *manager.GetCutPlane(0);
    // x = 1.5 in the part's own frame once attached: x = 11.5 where drawn.
    r.SetPosition(XJVector(1.5f, 0, 0));
    r.SetNormal(XJVector(1, 0, 0));
    frame->UpdateCutPlanes(manager.GetList(), false, nullptr);
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 0);
    r.SetAttachToPartIndex(0);
    frame->UpdateCutPlanes(manager.GetList(), false, nullptr);
    ASSERT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 1);
    // The settings copy keeps the plane as the user gave it.
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetCutPlane().GetPosition(), XJVector(1.5f, 0, 0));

    XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
    ASSERT_NE(attributes, nullptr);
    attributes->m_draw.SetVisible(false);
    r.SetVisiblePartsOnly(true);
    frame->UpdateCutPlanes(manager.GetList(), false, nullptr);
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 0);
    r.SetVisiblePartsOnly(false);
    frame->UpdateCutPlanes(manager.GetList(), false, nullptr);
    EXPECT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 1);
}
// A cut surface of three nodes: one on a node of the block, one inside
// it, one far outside. The block's node result is resampled onto them: the
// node on the block's node takes its value exactly, the inside one some
// value, the outside one stays undefined. A matrix that moves the surface
// into place is applied before resampling and kept on the part.
TEST_F(PartDerived, CutSurfacesTakeTheResultsWhereTheirNodesLie)
{
    const XJVector* blockNodes = data->GetNodes()->GetCoordinates();
    int onNode = -1;
    for (int k = 0; k < data->GetNodes()->GetNumNodes() && onNode < 0; ++k)
        if (blockNodes[k] == XJVector(1, 1, 2))
            onNode = k;
    ASSERT_GE(onNode, 0);
    const XJDataPartScalarResult* result =
        state->GetPartScalarResult(part->GetPartIdentity(), XJResultID(0, -1));
    ASSERT_NE(result, nullptr);
    const float expected = (*result->GetValuesForMapping(XJ_RM_PER_NODE))[onNode];

    for (bool moved : {false, true})
    {
        const float dx = moved ? 1.0f : 0.0f;
        XJDerivedObjectList records(121, 3);
        const cut_surface_triangle::CutSurfaceTriangle triangle(records, 6, XJVector(1 - dx, 1, 2),
                                                                XJVector(2.5f - dx, 1.5f, 2.5f),
                                                                XJVector(9 - dx, 9, 9));
        triangle.record->SetMappedScalarResultID(XJResultID(0, -1));
        if (moved)
        {
            XJMatrix4 shift;
            shift.SetIdentity();
            shift.Translate(1, 0, 0);
            triangle.record->SetTransformationMatrix(shift);
        }
        ASSERT_TRUE(frame->UpdateCutSurfaces(records, false, nullptr));
        ASSERT_EQ(frame->GetNumDisplayCutSurfaces(), 1);
        const XJDisplayCutSurface* display = frame->GetDisplayCutSurface(0);
        ASSERT_EQ(display->GetNumParts(), 1) << moved;
        const XJPart* surface = display->GetPart(0);
        EXPECT_EQ(surface->GetPartKind(), XJPart::kCutSurface);
        EXPECT_EQ(surface->GetID(), 0);
        EXPECT_EQ(surface->GetPartIFS(), triangle.faces.Get());
        ASSERT_NE(surface->GetScalarResult(), nullptr);
        const XJFloatArray* values = surface->GetScalarResult()->GetDataPartResult()->GetValues();
        ASSERT_EQ(values->GetNumItems(), 3);
        EXPECT_FLOAT_EQ((*values)[0], expected) << moved;
        EXPECT_LT((*values)[1], 2.99e38f) << moved;
        EXPECT_GT((*values)[2], 2.99e38f) << moved;
        EXPECT_EQ(surface->GetTransformationMatrix() != nullptr, moved);
    }
}
// The contour lines of a cut surface take their own result, resampled like
// the fringe's; naming the fringe's result shares its values.
TEST_F(PartDerived, CutSurfaceContourLinesTakeTheirResultWhereTheNodesLie)
{
    const XJVector* blockNodes = data->GetNodes()->GetCoordinates();
    int onNode = -1;
    for (int k = 0; k < data->GetNodes()->GetNumNodes() && onNode < 0; ++k)
        if (blockNodes[k] == XJVector(1, 1, 2))
            onNode = k;
    ASSERT_GE(onNode, 0);
    const XJDataPartScalarResult* result =
        state->GetPartScalarResult(part->GetPartIdentity(), XJResultID(0, -1));
    ASSERT_NE(result, nullptr);
    const float expected = (*result->GetValuesForMapping(XJ_RM_PER_NODE))[onNode];

    for (bool withFringe : {false, true})
    {
        XJDerivedObjectList records(121, 3);
        const cut_surface_triangle::CutSurfaceTriangle triangle(
            records, 7, XJVector(1, 1, 2), XJVector(2.5f, 1.5f, 2.5f), XJVector(9, 9, 9));
        triangle.record->SetContourLinesResultID(XJResultID(0, -1));
        if (withFringe)
            triangle.record->SetMappedScalarResultID(XJResultID(0, -1));
        ASSERT_TRUE(frame->UpdateCutSurfaces(records, false, nullptr));
        ASSERT_EQ(frame->GetNumDisplayCutSurfaces(), 1);
        const XJDisplayCutSurface* display = frame->GetDisplayCutSurface(0);
        ASSERT_EQ(display->GetNumParts(), 1) << withFringe;
        const XJPart* surface = display->GetPart(0);
        const XJPartContourLines* lines = surface->GetContourLines();
        ASSERT_NE(lines, nullptr) << withFringe;
        EXPECT_EQ(lines->GetResultID(), XJResultID(0, -1));
        const XJDataPartScalarResult* contour = lines->GetDataPartResult();
        ASSERT_NE(contour, nullptr);
        const XJFloatArray* values = contour->GetValues();
        ASSERT_EQ(values->GetNumItems(), 3) << withFringe;
        EXPECT_FLOAT_EQ((*values)[0], expected) << withFringe;
        EXPECT_LT((*values)[1], 2.99e38f) << withFringe;
        EXPECT_GT((*values)[2], 2.99e38f) << withFringe;
        if (withFringe)
        {
            ASSERT_NE(surface->GetScalarResult(), nullptr);
            EXPECT_EQ(surface->GetScalarResult()->GetDataPartResult(), contour);
        }
        else
            EXPECT_EQ(surface->GetScalarResult(), nullptr);
    }
}
} // namespace test_part_derived
