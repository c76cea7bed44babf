// Property groups of iso-surfaces, iso-volumes and cut surfaces, and the
// shared face set and nodes a cut surface holds.
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_derived_groups
{
// An object held by the test itself for the whole test.
template <class T> XJRef<T> Held()
{
    return XJRef<T>(new T);
}

// The count is read through the raw pointer, and the XJRef arrives by const reference, so
// measuring adds no reference. An object held only by its test reads 1.
template <class T> int Refs(const XJRef<T>& object)
{
    return XJRefCountClass::GetRefCount(object.Get());
}

// The result is the identity but for element 12, which is also the element the tests read back or
// nudge.
XJMatrix4 Shifted(float x)
{
    XJMatrix4 m;
    m.SetIdentity();
    m.m[12] = x;
    return m;
}

TEST(IsoSurfaceManager, PropertyGroupRoundTripAndBlankName)
{
    XJIsoSurfaceManager from;
    ASSERT_EQ(from.Add(7), 0);
    // This refers to the record inside the manager, so the setters below change what
    // GetPropertyGroup reads.
    XJIsoSurface& a = *from.GetIsoSurface(0);
    a.SetName("hot");
    a.SetIsoValue(2.5f);
    a.SetIsoResultID(XJResultID(1, 0));
    a.SetMappedScalarResultID(XJResultID(2, -1));
    a.SetMappedVectorResultID(XJResultID(3, -1));
    a.SetVisiblePartsOnly(true);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(from.GetPropertyGroup(0, group, 5));
    EXPECT_EQ(group.GetGroupType(), 116);
    // Target 0 is the number passed in by the caller, and target 1 is the object's ID, 7, not its
    // index, 0.
    EXPECT_EQ(group.GetTargetID(0), 5);
    EXPECT_EQ(group.GetTargetID(1), 7);

    XJIsoSurfaceManager to;
    ASSERT_EQ(to.Add(7), 0);
    ASSERT_TRUE(to.ApplyPropertyGroup(0, group));
    const XJIsoSurface& b = *to.GetIsoSurface(0);
    EXPECT_TRUE(b.GetName() == "hot");
    EXPECT_EQ(b.GetIsoValue(), 2.5f);
    EXPECT_EQ(b.GetIsoResultID(), XJResultID(1, 0));
    EXPECT_EQ(b.GetMappedScalarResultID(), XJResultID(2, -1));
    EXPECT_EQ(b.GetMappedVectorResultID(), XJResultID(3, -1));
    EXPECT_TRUE(b.GetVisiblePartsOnly());
    EXPECT_EQ(to.FindByIsoScalarResultID(XJResultID(1, 0)), 0);
    // Both halves of a result ID must match: (1, 0) is found above, while (1, 1) is not.
    EXPECT_EQ(to.FindByIsoScalarResultID(XJResultID(1, 1)), -1);
    EXPECT_EQ(to.FindByMapVectorResultID(XJResultID(3, -1)), 0);

    // Re-applying the same group clears and sets the name again: two
    // modifications, so every frame recomputes the object.
    const int count = b.GetModificationCount();
    ASSERT_TRUE(to.ApplyPropertyGroup(0, group));
    EXPECT_EQ(b.GetModificationCount(), count + 2);

    XJPropertyGroupAPI plain;
    // A name of nothing but spaces, tabs and line ends counts as blank, so the object falls back
    // to a name built from its kind and its ID, 7.
    plain.SetString(14001, XJString(" \t\r\n"), true);
    plain.SetFloat(14002, -1.0f, true);
    ASSERT_TRUE(to.ApplyPropertyGroup(0, plain));
    EXPECT_TRUE(b.GetName() == "Iso Surface 7");
    EXPECT_EQ(b.GetIsoValue(), -1.0f);
    // The plain group carries no iso result, so the one applied earlier stays.
    EXPECT_EQ(b.GetIsoResultID(), XJResultID(1, 0));
}

TEST(IsoVolumeManager, PropertyGroupRoundTripAndBlankName)
{
    XJIsoVolumeManager from;
    ASSERT_EQ(from.Add(3), 0);
    XJIsoVolume& a = *from.GetIsoVolume(0);
    a.SetName("band");
    a.SetLimits(-2.0f, 4.0f);
    a.SetIsoResultID(XJResultID(6, -1));
    a.SetMappedScalarResultID(XJResultID(7, -1));
    a.SetMappedVectorResultID(XJResultID(8, 1));
    XJPropertyGroupAPI group;
    ASSERT_TRUE(from.GetPropertyGroup(0, group, 2));
    EXPECT_EQ(group.GetGroupType(), 129);
    EXPECT_EQ(group.GetTargetID(1), 3);

    XJIsoVolumeManager to;
    ASSERT_EQ(to.Add(3), 0);
    ASSERT_TRUE(to.ApplyPropertyGroup(0, group));
    const XJIsoVolume& b = *to.GetIsoVolume(0);
    EXPECT_TRUE(b.GetName() == "band");
    EXPECT_EQ(b.GetLowerLimit(), -2.0f);
    EXPECT_EQ(b.GetUpperLimit(), 4.0f);
    EXPECT_EQ(b.GetIsoResultID(), XJResultID(6, -1));
    EXPECT_EQ(b.GetMappedScalarResultID(), XJResultID(7, -1));
    EXPECT_EQ(b.GetMappedVectorResultID(), XJResultID(8, 1));
    // The flag was never set on the source, so its default of false must come through as well.
    EXPECT_FALSE(b.GetVisiblePartsOnly());
    EXPECT_EQ(to.FindByMapScalarResultID(XJResultID(7, -1)), 0);
    // Each finder looks at its own field: (7, -1) is the mapped scalar here, so the search by iso
    // scalar misses it.
    EXPECT_EQ(to.FindByIsoScalarResultID(XJResultID(7, -1)), -1);

    XJPropertyGroupAPI plain;
    // Only the upper limit is in this group, so (-2, 4) becomes (-2, 9). The name is missing
    // altogether, which has the same effect as a blank one.
    plain.SetFloat(24003, 9.0f, true);
    ASSERT_TRUE(to.ApplyPropertyGroup(0, plain));
    EXPECT_TRUE(b.GetName() == "Iso Volume 3");
    EXPECT_EQ(b.GetLowerLimit(), -2.0f);
    EXPECT_EQ(b.GetUpperLimit(), 9.0f);
    // The manager holds one object, so index 1 is out of range and the call reports failure.
    EXPECT_FALSE(to.ApplyPropertyGroup(1, plain));
}

// Follows the reference count of the first face set: 1 for the test, 2 once a holds it, 3 once b
// is a copy of a, and 1 again when both records have gone.
TEST(CutSurface, SharedSurfaceReferences)
{
    XJRef<XJPartIFS> first = Held<XJPartIFS>();
    XJRef<XJPartIFS> second = Held<XJPartIFS>();
    XJRef<XJNodes> nodes = Held<XJNodes>();
    {
        XJCutSurface a;
        EXPECT_TRUE(a.GetTransformationMatrix().IsIdentity());
        a.SetPartIFS(first.Get());
        a.SetNodes(nodes.Get());
        EXPECT_EQ(Refs(first), 2);
        const int count = a.GetModificationCount();
        a.SetPartIFS(first.Get());
        // Setting the pointer already held is no change, so neither the modification count nor the
        // reference count moves.
        EXPECT_EQ(a.GetModificationCount(), count);
        EXPECT_EQ(Refs(first), 2);

        XJCutSurface b;
        b.SetPartIFS(second.Get());
        // The copy has to let go of the face set b held before, which returns second to 1. It also
        // takes over a's modification count instead of raising its own.
        b.CopyFrom(a);
        EXPECT_EQ(b.GetPartIFS(), first.Get());
        EXPECT_EQ(b.GetModificationCount(), a.GetModificationCount());
        EXPECT_EQ(Refs(first), 3);
        EXPECT_EQ(Refs(second), 1);
        EXPECT_EQ(Refs(nodes), 3);
        // Copying a record onto itself must neither gain nor lose a reference.
        b.CopyFrom(b);
        EXPECT_EQ(Refs(first), 3);

        // A matrix that differs by rounding only is a change.
        XJMatrix4 m = Shifted(1.0f);
        a.SetTransformationMatrix(m);
        const int before = a.GetModificationCount();
        a.SetTransformationMatrix(m);
        EXPECT_EQ(a.GetModificationCount(), before);
        // nextafter gives the smallest float above 1, about 1.00000012, so only an exact
        // comparison of the elements sees a difference.
        m.m[12] = std::nextafter(1.0f, 2.0f);
        a.SetTransformationMatrix(m);
        EXPECT_EQ(a.GetModificationCount(), before + 1);
    }
    EXPECT_EQ(Refs(first), 1);
    EXPECT_EQ(Refs(nodes), 1);
}

TEST(CutSurfaceManager, PropertyGroupRoundTripKeepsReferences)
{
    XJRef<XJPartIFS> faceSet = Held<XJPartIFS>();
    XJRef<XJNodes> nodes = Held<XJNodes>();
    {
        XJCutSurfaceManager from;
        ASSERT_EQ(from.Add(2), 0);
        XJCutSurface& a = *from.GetCutSurface(0);
        a.SetName("skin");
        a.SetPartIFS(faceSet.Get());
        a.SetNodes(nodes.Get());
        a.SetTransformationMatrix(Shifted(3.0f));
        a.SetMappedScalarResultID(XJResultID(1, -1));
        a.SetContourLinesResultID(XJResultID(4, -1));
        a.SetMappedVectorResultID(XJResultID(5, -1));
        a.SetVisiblePartsOnly(true);
        {
            // The inner scope ends the lives of the group and the second manager before the first
            // one, so that the references of each can be counted apart.
            XJPropertyGroupAPI group;
            ASSERT_TRUE(from.GetPropertyGroup(0, group, 9));
            EXPECT_EQ(group.GetGroupType(), 121);
            EXPECT_EQ(group.GetTargetID(1), 2);

            XJCutSurfaceManager to;
            ASSERT_EQ(to.Add(2), 0);
            ASSERT_TRUE(to.ApplyPropertyGroup(0, group));
            const XJCutSurface& b = *to.GetCutSurface(0);
            EXPECT_TRUE(b.GetName() == "skin");
            EXPECT_EQ(b.GetPartIFS(), faceSet.Get());
            EXPECT_EQ(b.GetNodes(), nodes.Get());
            EXPECT_EQ(b.GetTransformationMatrix().m[12], 3.0f);
            EXPECT_EQ(b.GetMappedScalarResultID(), XJResultID(1, -1));
            EXPECT_EQ(b.GetContourLinesResultID(), XJResultID(4, -1));
            EXPECT_EQ(b.GetMappedVectorResultID(), XJResultID(5, -1));
            EXPECT_TRUE(b.GetVisiblePartsOnly());
            // The test, both records and the group each hold one.
            EXPECT_EQ(Refs(faceSet), 4);
            EXPECT_EQ(Refs(nodes), 4);
            EXPECT_EQ(to.FindByContourLinesResultID(XJResultID(4, -1)), 0);
            XJResultIDArray ids;
            to.GetUsedScalarResultIDs(ids);
            // The list holds the mapped scalar (1, -1) and then the contour result (4, -1). The
            // vector result (5, -1) is no scalar and stays out.
            ASSERT_EQ(ids.GetNumItems(), 2);
            EXPECT_EQ(ids.Get(1), XJResultID(4, -1));
        }
        // The group and the second manager have gone, which takes the count from 4 to 2: the test
        // and the record in the first manager.
        EXPECT_EQ(Refs(faceSet), 2);
        // Removing the record must release its objects at once, while the manager itself lives on.
        from.RemoveIndex(0);
        EXPECT_EQ(Refs(faceSet), 1);
        EXPECT_EQ(Refs(nodes), 1);
    }
}

// The face set and nodes come only from values that hold such objects: a
// group read from a file or a packet may carry any number under those ids,
// which must never be taken for an object.
TEST(CutSurfaceManager, SurfaceValuesMustHoldObjectsOfTheirKind)
{
    XJRef<XJPartIFS> faceSet = Held<XJPartIFS>();
    XJRef<XJNodes> nodes = Held<XJNodes>();
    XJCutSurfaceManager manager;
    ASSERT_EQ(manager.Add(0), 0);
    XJCutSurface& r = *manager.GetCutSurface(0);
    r.SetPartIFS(faceSet.Get());
    r.SetNodes(nodes.Get());

    XJPropertyGroupAPI numbers;
    // These are plain integers under the ids that otherwise carry the face set and the nodes.
    // Reading one as a pointer would give an address that belongs to no object.
    numbers.SetInt(18007, 0x7fff1234, true);
    numbers.SetInt(18008, 64, true);
    ASSERT_TRUE(manager.ApplyPropertyGroup(0, numbers));
    EXPECT_EQ(r.GetPartIFS(), faceSet.Get());
    EXPECT_EQ(r.GetNodes(), nodes.Get());

    // Objects swapped between the two ids are of the wrong kind.
    XJRef<XJPartIFS> other = Held<XJPartIFS>();
    XJPropertyGroupAPI swapped;
    swapped.SetPointer(18007, nodes.Get(), true);
    swapped.SetPointer(18008, other.Get(), true);
    // A value of the wrong kind is skipped, not treated as a failure, so the call still returns
    // true.
    ASSERT_TRUE(manager.ApplyPropertyGroup(0, swapped));
    EXPECT_EQ(r.GetPartIFS(), faceSet.Get());
    EXPECT_EQ(r.GetNodes(), nodes.Get());

    XJPropertyGroupAPI right;
    // Only the face set is replaced. With no name in the group, the name falls back to one that
    // ends in the ID, 0.
    right.SetPointer(18007, other.Get(), true);
    ASSERT_TRUE(manager.ApplyPropertyGroup(0, right));
    EXPECT_EQ(r.GetPartIFS(), other.Get());
    EXPECT_TRUE(r.GetName() == "Cut Surface 0");
    // The record dropped the old face set when it took the new one, which leaves the test's own
    // reference.
    EXPECT_EQ(Refs(faceSet), 1);
    manager.RemoveAll();
    // This drops the last reference to the face set, whereas the nodes outlive their own Reset
    // because the swapped group still holds them.
    faceSet.Reset();
    nodes.Reset();
    // The groups still hold theirs until they go.
    EXPECT_GE(Refs(other), 1);
    other.Reset();
}
} // namespace test_derived_groups
