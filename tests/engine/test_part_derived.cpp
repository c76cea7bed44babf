// Cut-plane, iso-surface and iso-volume parts of a display part: what the
// part takes from its frame's results and how the new part is placed.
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
#include "XJOGridGenerator.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace test_part_derived
{
// One part of 4 x 4 x 4 hexahedra on 0..4, results 0 per node, 1 per
// element and 2 per element node, shown by one frame.
class PartDerived : public testing::Test
{
  protected:
    void SetUp() override
    {
        XJGridGenerator g;
        g.m_iNumParts = 1;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = 4;
        g.m_bVaryElementType = false;
        g.m_iElementType = XJET_Hexahedron;
        g.m_iNumResults = 3;
        g.m_box.Set(0, 0, 0, 4, 4, 4);
        state = XJRef<XJDataState>(new XJDataState);
        XJRef<XJDataFEMModel> model(new XJDataFEMModel);
        state->AddFEMModel(model.Get());
        ASSERT_TRUE(g.CreateGeometry(state.Get(), 0));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(g.CreateScalarResult(state.Get(), i, 0));
        data = model->GetGeometry()->GetPart(0);
        frameSet = XJRef<XJFrameSet>(new XJFrameSet);
        ASSERT_TRUE(frameSet->SetNumFrames(1));
        frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
        frameSet->SetFrame(0, frame);
        frameSet->SetNumPartAttributes(1);
        frame->SetDataState(state.Get());
        part = new XJPart(XJPart::kFEMPart);
        part->SetDataFEMPart(data);
        part->SetPartIdentity(state->GetPartIdentity(0, nullptr));
        XJRef<XJDisplayNodes> display(new XJDisplayNodes);
        display->SetNodes(data->GetNodes());
        part->SetDisplayNodes(display.Get());
        ASSERT_TRUE(frame->SetNumParts(1));
        frame->SetPart(0, part);
        part->SetID(0);
        part->SetFrame(frame);
    }

    XJRef<XJDataState> state;
    XJDataFEMPart* data = nullptr;
    XJRef<XJFrameSet> frameSet;
    XJFrame* frame = nullptr;
    XJPart* part = nullptr;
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
} // namespace test_part_derived
