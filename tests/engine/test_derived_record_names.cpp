// The derived-object records and managers under the names their users call
// them by: the map and iso result setters, the element filter read as a
// pair, the counts of the used results and the iso-volume bounds by index.
#include "XJODerivedObjects.h"
#include "XJOIdArrays.h"

#include <gtest/gtest.h>

namespace test_derived_record_names
{
TEST(DerivedRecordNames, MapAndIsoSettersAndTheFilterPair)
{
    XJIsoVolume volume;
    const int start = volume.GetModificationCount();
    volume.SetMapScalarResultID(XJResultID(2, -1));
    volume.SetMapVectorResultID(XJResultID(3, -1));
    volume.SetIsoScalarResultID(XJResultID(4, -1));
    volume.SetElementFilter(4, 0);
    EXPECT_EQ(volume.GetMappedScalarResultID(), XJResultID(2, -1));
    EXPECT_EQ(volume.GetMappedVectorResultID(), XJResultID(3, -1));
    EXPECT_EQ(volume.GetIsoResultID(), XJResultID(4, -1));
    unsigned char mask = 0, value = 9;
    volume.GetElementFilter(mask, value);
    EXPECT_EQ(mask, 4);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(volume.GetModificationCount(), start + 4);

    // One bound at a time, each change counted once, a repeat not at all.
    volume.SetMinValue(-1.5f);
    volume.SetMaxValue(2.5f);
    volume.SetMaxValue(2.5f);
    EXPECT_EQ(volume.GetLowerLimit(), -1.5f);
    EXPECT_EQ(volume.GetUpperLimit(), 2.5f);
    EXPECT_EQ(volume.GetModificationCount(), start + 6);

    XJIsoSurface surface;
    surface.SetIsoScalarResultID(XJResultID(6, 1));
    EXPECT_EQ(surface.GetIsoResultID(), XJResultID(6, 1));
}

TEST(DerivedRecordNames, IsoVolumeBoundsByIndex)
{
    XJIsoVolumeManager manager;
    ASSERT_GE(manager.Add(-1), 0);
    ASSERT_GE(manager.Add(-1), 0);
    manager.SetMinValue(1, 0.25f);
    manager.SetMaxValue(1, 4.0f);
    manager.SetMinValue(0, -3.0f);
    EXPECT_EQ(manager.GetMinValue(1), 0.25f);
    EXPECT_EQ(manager.GetMaxValue(1), 4.0f);
    EXPECT_EQ(manager.GetMinValue(0), -3.0f);
    EXPECT_EQ(manager.GetIsoVolume(1)->GetLowerLimit(), 0.25f);
    EXPECT_EQ(manager.GetIsoVolume(1)->GetUpperLimit(), 4.0f);
    // No record at the index: nothing is set, 0 is read.
    manager.SetMinValue(2, 7.0f);
    manager.SetMaxValue(-1, 7.0f);
    EXPECT_EQ(manager.GetMinValue(2), 0.0f);
    EXPECT_EQ(manager.GetMaxValue(-1), 0.0f);
}

TEST(DerivedRecordNames, UsedResultCountsAreReturned)
{
    XJResultIDArray ids;
    XJCutPlaneManager planes;
    planes.Add(-1);
    planes.GetCutPlane(0)->SetMapScalarResultID(XJResultID(1, -1));
    planes.GetCutPlane(0)->SetContourLinesResultID(XJResultID(2, -1));
    planes.GetCutPlane(0)->SetMapVectorResultID(XJResultID(3, -1));
    EXPECT_EQ(planes.GetUsedScalarResultIDs(ids), 2);
    EXPECT_EQ(planes.GetUsedVectorResultIDs(ids), 1);

    XJCutSurfaceManager surfaces;
    surfaces.Add(-1);
    EXPECT_EQ(surfaces.GetUsedScalarResultIDs(ids), 0);
    surfaces.GetCutSurface(0)->SetMapScalarResultID(XJResultID(1, -1));
    EXPECT_EQ(surfaces.GetUsedScalarResultIDs(ids), 1);
    EXPECT_EQ(surfaces.GetUsedVectorResultIDs(ids), 0);

    XJIsoSurfaceManager isoSurfaces;
    isoSurfaces.Add(-1);
    isoSurfaces.GetIsoSurface(0)->SetIsoScalarResultID(XJResultID(5, -1));
    isoSurfaces.GetIsoSurface(0)->SetMapScalarResultID(XJResultID(6, -1));
    EXPECT_EQ(isoSurfaces.GetUsedScalarResultIDs(ids), 2);

    XJIsoVolumeManager isoVolumes;
    isoVolumes.Add(-1);
    isoVolumes.Add(-1);
    isoVolumes.GetIsoVolume(0)->SetMapVectorResultID(XJResultID(8, -1));
    isoVolumes.GetIsoVolume(1)->SetMapVectorResultID(XJResultID(8, -1));
    EXPECT_EQ(isoVolumes.GetUsedVectorResultIDs(ids), 1);
    EXPECT_EQ(ids.GetNumItems(), 1);
}
} // namespace test_derived_record_names
