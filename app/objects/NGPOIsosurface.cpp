/*
 * Carries edits and reads between the property values of one iso-surface and its engine record,
 * which FindEngine looks up afresh by object id on each call. ApplyValue and ReadValue treat the
 * iso value themselves and hand the remaining ids to the shared base-class routines; kSharedIDs
 * tells those which id plays which role, and a lambda supplies what is particular to iso-surfaces.
 * An engine record of the id has to exist first, as CreateIsoSurface adds it. Changing the iso
 * value also rebuilds the display model and reports the object to the sweeps.
 */
#include "NGPOIsosurface.h"

#include "NGPODerived.h"
#include "NGPropInfo.h"
#include "NGPropertiesCase.h"
#include "NGPropertiesView.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"

namespace ng_po_isosurface
{
// kValue and kInfo stand outside kSharedIDs, so this class handles them itself: ReadValue serves
// both in its lambda, and ApplyValue takes kValue before the shared path.
enum
{
    kValue = 150,
    kCompute = 152,
    kMap = 154,
    kContourLines = 164,
    kVectors = 156,
    kVisible = 165,
    kVisibleOnly = 151,
    kSmooth = 162,
    kMesh = 158,
    kArrowHeads = 159,
    kShading = 161,
    kDrawStyle = 157,
    kColor = 163,
    kInfo = 166
};

// The appearance by role (visible, smooth, mesh, vectors, arrow heads,
// shading, draw style, colour), the settings results, contour lines.
const NGPOIsoObject::SharedIDs kSharedIDs = {
    {kVisible, kSmooth, kMesh, -1, kArrowHeads, kShading, kDrawStyle, kColor},
    {kCompute, kMap, kVectors, kVisibleOnly},
    kContourLines};
} // namespace ng_po_isosurface

// 64 is also the number that DeleteIsoSurface and RefreshDisplayModel give the sweeps together
// with the object id, so the three must stay equal.
NGPOIsosurface::NGPOIsosurface() : NGPOIsoObject(64)
{
    SetClassName("NGPOIsosurface");
}

NGPOIsosurface::~NGPOIsosurface() = default;

// *manager and *record are written only on success, so callers must not use them after false. The
// cast relies on the manager's list holding nothing but XJIsoSurface records.
bool NGPOIsosurface::FindEngine(XJIsoSurfaceManager** manager, int* index, XJIsoSurface** record,
                                XJFrameSetPartAttributes** attributes) const
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoSurfaceManager* isoSurfaces = frameSet ? frameSet->GetIsoSurfaceManager() : nullptr;
    XJDerivedObjectSettings* found = nullptr;
    if (!isoSurfaces || !FindInList(&isoSurfaces->GetList(), index, &found, attributes))
        return false;
    *manager = isoSurfaces;
    *record = static_cast<XJIsoSurface*>(found);
    return true;
}

void NGPOIsosurface::CreateIsoSurface(const XJResultID& result)
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoSurfaceManager* manager = frameSet ? frameSet->GetIsoSurfaceManager() : nullptr;
    if (!manager)
        return;
    // Add can fail with a negative index, and the lookup by id confirms that the new record can be
    // found again, which later calls depend on.
    const int index = manager->Add(m_iID, false);
    if (index < 0 || manager->GetIsoSurfaceIndex(m_iID) < 0)
        return;
    // One result starts in both roles, so the surface is mapped with the result it is computed
    // from until another is chosen.
    manager->SetIsoScalarResultID(index, result);
    manager->SetMapScalarResultID(index, result);
    if (const XJFrameGenerator* generator = frameSet->GetFrameGenerator())
        manager->SetElementFilter(generator->GetSetModeMask(), generator->GetSetModeValue());
}

void NGPOIsosurface::DeleteIsoSurface()
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoSurfaceManager* manager = frameSet ? frameSet->GetIsoSurfaceManager() : nullptr;
    if (!manager)
        return;
    manager->Remove(m_iID);
    // A sweep of this iso-surface ends; a sweep of another one goes on.
    NGPropertiesView::ObjectDeletedInSweeps(frameSet, 64, m_iID, ~GetName());
}

void NGPOIsosurface::RefreshDisplayModel()
{
    ng_po_derived::RefreshDisplayModel(GetFrameSet());
    // A sweep of this iso-surface was made from its old value; its frames
    // would all show the new one.
    NGPropertiesView::ObjectChangedInSweeps(GetFrameSet(), 64, m_iID);
}

// Reading can change the engine: an iso value outside a valid range is replaced and written back.
// For a range of 10 to 30 and an iso value of 50, 10 + 0.5 * 20 gives 20. With no valid range the
// stored value is kept.
void NGPOIsosurface::ReadIsoValue(NGPropVal& value, XJIsoSurfaceManager& manager, int index) const
{
    int set = 0;
    ng_po_derived::ReadInResultRange(
        value, GetFrameSet(), manager.GetIsoScalarResultID(index),
        [&](const XJFloatRange& range, bool valid)
        {
            // A value the new result never reaches would show no surface:
            // it starts in the middle of the result's range.
            const float iso = manager.GetIsoValue(index);
            if (valid && !range.Contains(iso))
                manager.SetIsoValue(index, range.min + 0.5f * range.GetLength());
            return manager.GetIsoValue(index);
        },
        &set);
    (void)set;
}

bool NGPOIsosurface::ApplyValue(int index, int* status, int* updateFlags)
{
    using namespace ng_po_isosurface;
    // Cleared first so that each early return leaves the caller with defined outputs.
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    XJIsoSurfaceManager* manager = nullptr;
    int iso = -1;
    XJIsoSurface* record = nullptr;
    XJFrameSetPartAttributes* attributes = nullptr;
    NGPropVal* value = GetValue(index);
    if (!value)
        return false;
    if (!FindEngine(&manager, &iso, &record, &attributes))
        return Refuse("The iso-surface was not found in the view case");
    if (value->GetPropertyID() == kValue)
    {
        manager->SetIsoValue(iso, value->GetFloat());
        RefreshDisplayModel();
        return FinishApply(value, true, 0, status, updateFlags);
    }
    return ApplySharedValue(
        kSharedIDs, *value, manager->GetList(), iso, *record, *attributes,
        [&](int id, const XJResultID& result)
        {
            if (id == kContourLines)
            {
                // A negative resultID means no contour lines: -1 is still stored, but the drawing
                // switch goes off, while 0 already counts as a result and turns it on.
                manager->SetContourLinesResultID(iso, result);
                attributes->m_fringes.SetContourLines(result.resultID >= 0);
                return 0x05;
            }
            // Set before the refresh, because reading kValue takes its range from the manager's
            // current iso result and may move the iso value into it.
            manager->SetIsoScalarResultID(iso, result);
            RefreshValue(kValue);
            return 0x15;
        },
        status, updateFlags);
}

bool NGPOIsosurface::ReadValue(int index, int* status)
{
    using namespace ng_po_isosurface;
    NGPropVal* value = GetValue(index);
    if (!value)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    XJIsoSurfaceManager* manager = nullptr;
    int iso = -1;
    XJIsoSurface* record = nullptr;
    XJFrameSetPartAttributes* attributes = nullptr;
    if (!FindEngine(&manager, &iso, &record, &attributes))
        return false;
    return ReadSharedValue(
        kSharedIDs, *value, *record, record->GetIsoResultID(), *attributes,
        [&](int id, int* set)
        {
            if (id == kValue)
            {
                // ReadIsoValue reports no status, so it is found by comparing: if 20 was shown and
                // 20 is read, the value is unchanged.
                const float before = value->GetFloat();
                ReadIsoValue(*value, *manager, iso);
                *set = value->GetFloat() == before ? NGPropVal::kUnchanged : 0;
            }
            else if (id == kContourLines)
                ng_po_derived::ReadResult(*this, value, record->GetContourLinesResultID());
            else if (id == kInfo)
                value->SetString(GetInfoText());
        },
        status);
}

XJString NGPOIsosurface::GetInfoText() const
{
    // The case's page of the iso-surface as the active view draws it.
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(GetFrameSet());
    return viewCase ? viewCase->GetIsoSurfaceInfo(m_iID) : XJString();
}
