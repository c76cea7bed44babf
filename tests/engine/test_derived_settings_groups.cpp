// The settings of a frame set's derived objects saved as its property tree
// and applied to a cleared frame set: each object comes back with its own
// values, not only with its ID (what a reopened file or copied view
// settings restore).
#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

namespace test_derived_settings_groups
{
// Gathers the property groups of source into a fresh tree and applies them to a second, cleared
// frame set with the same ID. The checks are EXPECTs, so a failed step is reported but a target is
// still returned; callers have to test the records they fetch for null before reading them.
XJRef<XJFrameSet> RoundTrip(XJFrameSet& source)
{
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    EXPECT_TRUE(source.GetAllPropertyGroups(*tree));
    XJRef<XJFrameSet> target(new XJFrameSet);
    target->SetID(source.GetID());
    // Cleared before the groups are applied, so that a record found afterwards can come from the
    // tree alone.
    target->Clear();
    EXPECT_TRUE(target->ApplyAllPropertyGroups(*tree));
    EXPECT_EQ(target->GetErrorCode(), 0);
    return target;
}

TEST(DerivedSettingsGroups, EachKindComesBackWithItsValues)
{
    XJRef<XJFrameSet> source(new XJFrameSet);
    source->SetID(1);
    XJCutPlaneManager& planes = *source->GetCutPlaneManager();
    // Add takes the object's ID and returns its index. The setters below take the index 0, not the
    // ID 21.
    ASSERT_EQ(planes.Add(21), 0);
    planes.SetPosition(0, XJVector(5, 5, 1));
    planes.SetNormal(0, XJVector(0, 0, 1));
    planes.GetCutPlane(0)->SetMappedScalarResultID(XJResultID(4, -1));
    // This is the one result ID here with a second part other than -1, so a restore that dropped
    // the second part would show up.
    planes.GetCutPlane(0)->SetContourLinesResultID(XJResultID(6, 2));
    XJIsoSurfaceManager& isos = *source->GetIsoSurfaceManager();
    ASSERT_EQ(isos.Add(23), 0);
    isos.SetIsoValue(0, 2.5f);
    // The iso result 7 and the mapped result 4 differ, so a restore that swapped the two roles
    // would fail the checks below.
    isos.GetIsoSurface(0)->SetIsoResultID(XJResultID(7, -1));
    isos.GetIsoSurface(0)->SetMappedScalarResultID(XJResultID(4, -1));
    XJIsoVolumeManager& volumes = *source->GetIsoVolumeManager();
    ASSERT_EQ(volumes.Add(24), 0);
    volumes.GetIsoVolume(0)->SetLimits(1.5f, 3.5f);
    volumes.GetIsoVolume(0)->SetIsoResultID(XJResultID(7, -1));
    XJCutSurfaceManager& surfaces = *source->GetCutSurfaceManager();
    ASSERT_EQ(surfaces.Add(22), 0);
    surfaces.GetCutSurface(0)->SetMappedScalarResultID(XJResultID(8, -1));

    const XJRef<XJFrameSet> target = RoundTrip(*source);

    // Fetched by index, then checked for its ID: 21 is expected at index 0. ASSERT_NE ends the
    // test on a missing record, before the pointer is dereferenced.
    const XJCutPlane* plane = target->GetCutPlaneManager()->GetCutPlane(0);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetID(), 21);
    EXPECT_EQ(plane->GetPosition().z, 1.0f);
    EXPECT_EQ(plane->GetNormal().z, 1.0f);
    EXPECT_EQ(plane->GetMappedScalarResultID().resultID, 4);
    EXPECT_EQ(plane->GetContourLinesResultID().resultID, 6);
    EXPECT_EQ(plane->GetContourLinesResultID().secondID, 2);
    const XJIsoSurface* iso = target->GetIsoSurfaceManager()->GetIsoSurface(0);
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(iso->GetID(), 23);
    EXPECT_FLOAT_EQ(iso->GetIsoValue(), 2.5f);
    EXPECT_EQ(iso->GetIsoResultID().resultID, 7);
    EXPECT_EQ(iso->GetMappedScalarResultID().resultID, 4);
    const XJIsoVolume* volume = target->GetIsoVolumeManager()->GetIsoVolume(0);
    ASSERT_NE(volume, nullptr);
    EXPECT_FLOAT_EQ(volume->GetLowerLimit(), 1.5f);
    EXPECT_FLOAT_EQ(volume->GetUpperLimit(), 3.5f);
    EXPECT_EQ(volume->GetIsoResultID().resultID, 7);
    const XJCutSurface* surface = target->GetCutSurfaceManager()->GetCutSurface(0);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetMappedScalarResultID().resultID, 8);
}
} // namespace test_derived_settings_groups
