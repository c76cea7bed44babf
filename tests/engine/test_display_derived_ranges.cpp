// What the display objects of cut planes, cut surfaces, iso-surfaces and
// iso-volumes answer about their parts: the range of the result they map,
// nothing for another one, the mapped vector's scale and where a part of
// a given model part lies.
#include "HexBlockFrame.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJOIFS.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_display_derived_ranges
{
const XJResultID kMapped(0, -1);
const XJResultID kOther(1, -1);
const XJResultID kVector(5, -1);

class DisplayDerivedRanges : public testing::Test, protected hex_block_frame::HexBlockFrame
{
  protected:
    void SetUp() override { ASSERT_TRUE(Make(3, 1)); }

    template <class Record> Record* NewRecord(int id)
    {
        auto* record = new Record;
        record->SetID(id);
        record->SetMappedScalarResultID(kMapped);
        record->SetMappedVectorResultID(kVector);
        return record;
    }

    // The checks every kind shares, on a display object with parts.
    template <class Display> void CheckDisplay(Display& display)
    {
        ASSERT_GT(display.GetNumParts(), 0);
        XJFloatRangeIds expected;
        for (int k = 0; k < display.GetNumParts(); ++k)
        {
            XJFloatRangeIds local;
            if (display.GetPart(k)->GetScalarRange(kMapped, local, false, false))
                expected.Extend(local);
        }
        ASSERT_TRUE(expected.IsValid());
        XJFloatRangeIds range;
        EXPECT_TRUE(display.GetScalarRange(kMapped, range));
        EXPECT_EQ(range.min, expected.min);
        EXPECT_EQ(range.max, expected.max);
        EXPECT_FALSE(display.GetScalarRange(kOther, range));
        EXPECT_FALSE(range.IsValid());
        // The block has no vector values: no range, and the mapped ID is
        // scaled where a part carries that vector result at all.
        EXPECT_FALSE(display.GetVectorRange(kVector, range));
        EXPECT_FALSE(display.GetVectorRange(kMapped, range));
        bool carried = false;
        for (int k = 0; k < display.GetNumParts(); ++k)
            carried = carried || display.GetPart(k)->FindVectorResult(kVector);
        EXPECT_EQ(display.SetVectorScaleFactor(kVector, 2.0f), carried);
        EXPECT_TRUE(display.SetVectorScaleFactor(kOther, 2.0f));
        const XJIdQuad& identity = display.GetPart(0)->GetPartIdentity();
        EXPECT_EQ(display.FindPart(identity, 0), 0);
        EXPECT_EQ(display.FindPart(identity, display.GetNumParts()), -1);
        // A part cut from the model names its part; a cut surface's
        // names none and matches any.
        if (identity.partID >= 0)
        {
            XJIdQuad elsewhere = identity;
            elsewhere.partID += 100;
            EXPECT_EQ(display.FindPart(elsewhere, 0), -1);
        }
        display.UpdateContourLines();
    }
};

TEST_F(DisplayDerivedRanges, CutPlane)
{
    XJDerivedObjectList records(120, 3);
    XJCutPlane* plane = NewRecord<XJCutPlane>(1);
    plane->SetPosition(XJVector(1.5f, 0, 0));
    plane->SetNormal(XJVector(1, 0, 0));
    records.Add(plane);
    ASSERT_TRUE(frame->UpdateCutPlanes(records, true, nullptr));
    ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
    CheckDisplay(*frame->GetDisplayCutPlane(0));
}

TEST_F(DisplayDerivedRanges, IsoSurface)
{
    XJDerivedObjectList records(122, 3);
    XJIsoSurface* iso = NewRecord<XJIsoSurface>(1);
    iso->SetIsoResultID(kMapped);
    const XJDataPartScalarResult* values =
        state->GetPartScalarResult(part->GetPartIdentity(), kMapped);
    ASSERT_NE(values, nullptr);
    const XJFloatArray& v = *values->GetValues();
    const auto mm = std::minmax_element(v.GetData(), v.GetData() + v.GetNumItems());
    iso->SetIsoValue(0.5f * (*mm.first + *mm.second));
    records.Add(iso);
    ASSERT_TRUE(frame->UpdateIsoSurfaces(records, true, nullptr));
    ASSERT_EQ(frame->GetNumDisplayIsoSurfaces(), 1);
    CheckDisplay(*frame->GetDisplayIsoSurface(0));
}

TEST_F(DisplayDerivedRanges, IsoVolume)
{
    XJDerivedObjectList records(129, 3);
    XJIsoVolume* volume = NewRecord<XJIsoVolume>(1);
    volume->SetIsoResultID(kOther);
    volume->SetLimits(-1e30f, 1e30f);
    records.Add(volume);
    ASSERT_TRUE(frame->UpdateIsoVolumes(records, true, nullptr));
    ASSERT_EQ(frame->GetNumDisplayIsoVolumes(), 1);
    XJDisplayIsoVolume& display = *frame->GetDisplayIsoVolume(0);
    CheckDisplay(display);
    // The iso result alone, not mapped, gives no range.
    XJFloatRangeIds range;
    EXPECT_FALSE(display.GetScalarRange(kOther, range));
}

TEST_F(DisplayDerivedRanges, CutSurface)
{
    XJRef<XJNodes> nodes(new XJNodes);
    nodes->AddNode(XJVector(0.5f, 0.5f, 0.5f));
    nodes->AddNode(XJVector(3.5f, 0.5f, 0.5f));
    nodes->AddNode(XJVector(0.5f, 3.5f, 2.5f));
    XJRef<XJPartIFS> faces(new XJPartIFS);
    const int triangle[3] = {0, 1, 2};
    ASSERT_TRUE(faces->Allocate(1, 3, true, 0, true, false, false));
    ASSERT_TRUE(faces->AddPolygon(triangle, 3, 0));
    faces->ComputeNumNodesPerPolygon();
    XJDerivedObjectList records(121, 3);
    XJCutSurface* surface = NewRecord<XJCutSurface>(1);
    surface->SetPartIFS(faces.Get());
    surface->SetNodes(nodes.Get());
    records.Add(surface);
    ASSERT_TRUE(frame->UpdateCutSurfaces(records, true, nullptr));
    ASSERT_EQ(frame->GetNumDisplayCutSurfaces(), 1);
    CheckDisplay(*frame->GetDisplayCutSurface(0));
}
} // namespace test_display_derived_ranges
