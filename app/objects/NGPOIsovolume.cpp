/*
 * Turns edits of the two bounds, the results and the appearance of one iso-volume into calls on
 * its engine record, and reads them back for display. The bounds follow one scheme across the
 * methods: CreateIsoVolume starts both undefined, ReadBound fills an undefined one as soon as the
 * result has a valid range, and ApplyValue keeps the lower from passing the upper. Choosing
 * another result makes both undefined again, except while a project is being applied. The other
 * ids go through the shared base-class routines with kSharedIDs as their map.
 */
#include "NGPOIsovolume.h"

#include "NGPODerived.h"
#include "NGPropInfo.h"
#include "NGPropertiesCase.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"

namespace ng_po_isovolume
{
// kMin, kMax and kInfo are handled in this class and do not appear in kSharedIDs. There is no id
// for contour lines, hence the -1 in their place there.
enum
{
    kMin = 175,
    kMax = 176,
    kCompute = 178,
    kMap = 179,
    kVectors = 180,
    kVisible = 188,
    kVisibleOnly = 177,
    kSmooth = 186,
    kMesh = 182,
    kArrowHeads = 183,
    kShading = 185,
    kDrawStyle = 181,
    kColor = 187,
    kInfo = 189
};

// The appearance by role (visible, smooth, mesh, vectors, arrow heads,
// shading, draw style, colour) and the settings results.
const NGPOIsoObject::SharedIDs kSharedIDs = {
    {kVisible, kSmooth, kMesh, -1, kArrowHeads, kShading, kDrawStyle, kColor},
    {kCompute, kMap, kVectors, kVisibleOnly},
    -1};

// A threshold instead of an equality test, so a bound slightly below the mark still counts as
// undefined; kUndefinedBound, 3.4028235e38, lies above it. Real bounds have to stay below 2.99e38.
bool IsUndefined(float bound)
{
    return bound > 2.99e38f;
}
} // namespace ng_po_isovolume

NGPOIsovolume::NGPOIsovolume() : NGPOIsoObject(8192)
{
    SetClassName("NGPOIsovolume");
}

NGPOIsovolume::~NGPOIsovolume() = default;

// False means no view case, no manager or no record for this object; *manager and *record are then
// left untouched.
bool NGPOIsovolume::FindEngine(XJIsoVolumeManager** manager, int* index, XJIsoVolume** record,
                               XJFrameSetPartAttributes** attributes) const
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoVolumeManager* isoVolumes = frameSet ? frameSet->GetIsoVolumeManager() : nullptr;
    XJDerivedObjectSettings* found = nullptr;
    if (!isoVolumes || !FindInList(&isoVolumes->GetList(), index, &found, attributes))
        return false;
    *manager = isoVolumes;
    *record = static_cast<XJIsoVolume*>(found);
    return true;
}

void NGPOIsovolume::CreateIsoVolume(const XJResultID& result)
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoVolumeManager* manager = frameSet ? frameSet->GetIsoVolumeManager() : nullptr;
    if (!manager)
        return;
    const int index = manager->Add(m_iID, false);
    XJIsoVolume* record = index >= 0 ? manager->GetIsoVolume(index) : nullptr;
    // Tested before anything is set, since the record is dereferenced below and later calls must
    // find it by the object's id.
    if (!record || manager->GetIsoVolumeIndex(m_iID) < 0)
        return;
    manager->SetIsoScalarResultID(index, result);
    manager->SetMapScalarResultID(index, result);
    // Zero could not serve as the mark, being a valid bound. ReadBound replaces the mark once the
    // result's range is known.
    record->SetLimits(kUndefinedBound, kUndefinedBound);
    if (const XJFrameGenerator* generator = frameSet->GetFrameGenerator())
        manager->SetElementFilter(generator->GetSetModeMask(), generator->GetSetModeValue());
}

void NGPOIsovolume::DeleteIsoVolume()
{
    XJFrameSet* frameSet = GetFrameSet();
    if (XJIsoVolumeManager* manager = frameSet ? frameSet->GetIsoVolumeManager() : nullptr)
        manager->Remove(m_iID);
}

void NGPOIsovolume::RefreshDisplayModel()
{
    ng_po_derived::RefreshDisplayModel(GetFrameSet());
}

// Fills in only the bound asked for. With a range of 0 to 100 and both undefined, reading the
// minimum gives 0 + 0.5 * 100 = 50 and leaves the maximum undefined; reading the maximum then
// gives 100.
void NGPOIsovolume::ReadBound(NGPropVal& value, XJIsoVolume& record, bool upper) const
{
    int set = 0;
    ng_po_derived::ReadInResultRange(
        value, GetFrameSet(), record.GetIsoResultID(),
        [&](const XJFloatRange& range, bool valid)
        {
            // A bound not given yet starts at the upper half of the range; a
            // given one stays, even outside it.
            float lower = record.GetLowerLimit();
            float top = record.GetUpperLimit();
            if (valid && !upper && ng_po_isovolume::IsUndefined(lower))
                lower = range.min + 0.5f * range.GetLength();
            if (valid && upper && ng_po_isovolume::IsUndefined(top))
                top = range.max;
            // Written back even though this is a read, so that the engine holds the same bound as
            // the value shown. The other bound passes through as it was.
            record.SetLimits(lower, top);
            return upper ? top : lower;
        },
        &set);
    (void)set;
}

bool NGPOIsovolume::ApplyValue(int index, int* status, int* updateFlags)
{
    using namespace ng_po_isovolume;
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    XJIsoVolumeManager* manager = nullptr;
    int iso = -1;
    XJIsoVolume* record = nullptr;
    XJFrameSetPartAttributes* attributes = nullptr;
    NGPropVal* value = GetValue(index);
    if (!value)
        return false;
    if (!FindEngine(&manager, &iso, &record, &attributes))
        return Refuse("The iso-volume was not found in the view case");
    const int id = value->GetPropertyID();
    if (id == kMin || id == kMax)
    {
        // Both limits are fetched although one is edited, because SetLimits takes the pair.
        float lower = record->GetLowerLimit();
        float upper = record->GetUpperLimit();
        (id == kMin ? lower : upper) = value->GetFloat();
        // The other bound follows a bound moved past it; an undefined one
        // has no place to be passed.
        const bool crossed = !IsUndefined(lower) && !IsUndefined(upper) && upper < lower;
        // With limits 10 and 20, a new minimum of 25 leaves the upper below the lower, so the
        // maximum becomes 25 too; a new maximum of 5 pulls the minimum down to 5.
        if (crossed)
            (id == kMin ? upper : lower) = value->GetFloat();
        record->SetLimits(lower, upper);
        // The other bound's value still shows its old number, so it is refreshed, and only after
        // SetLimits has stored the new one.
        if (crossed)
            RefreshValue(id == kMin ? kMax : kMin);
        RefreshDisplayModel();
        return FinishApply(value, true, 0, status, updateFlags);
    }
    return ApplySharedValue(
        kSharedIDs, *value, manager->GetList(), iso, *record, *attributes,
        [&](int, const XJResultID& result)
        {
            // Compared before the new result is set; afterwards the two would be equal and the old
            // bounds would stay.
            const bool other = record->GetIsoResultID() != result;
            manager->SetIsoScalarResultID(iso, result);
            // Bounds of another result mean nothing for this one. A project
            // being applied brings its own bounds, which must not be lost.
            if (other && !IsApplying())
                record->SetLimits(kUndefinedBound, kUndefinedBound);
            return 0x15;
        },
        status, updateFlags);
}

bool NGPOIsovolume::ReadValue(int index, int* status)
{
    using namespace ng_po_isovolume;
    NGPropVal* value = GetValue(index);
    if (!value)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    XJIsoVolumeManager* manager = nullptr;
    int iso = -1;
    XJIsoVolume* record = nullptr;
    XJFrameSetPartAttributes* attributes = nullptr;
    if (!FindEngine(&manager, &iso, &record, &attributes))
        return false;
    return ReadSharedValue(
        kSharedIDs, *value, *record, record->GetIsoResultID(), *attributes,
        [&](int id, int* set)
        {
            if (id == kMin || id == kMax)
            {
                // Compares the number shown before with the one read, so a bound just filled in by
                // ReadBound counts as changed unless the same number was already there.
                const float before = value->GetFloat();
                ReadBound(*value, *record, id == kMax);
                *set = value->GetFloat() == before ? NGPropVal::kUnchanged : 0;
            }
            else if (id == kInfo)
                value->SetString(GetInfoText());
        },
        status);
}

XJString NGPOIsovolume::GetInfoText() const
{
    // The case's page of the iso-volume as the active view draws it.
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(GetFrameSet());
    return viewCase ? viewCase->GetIsoVolumeInfo(m_iID) : XJString();
}
