/*
 * Connects the property values of one iso surface to the frame set's iso surface manager. The
 * object keeps only its id: FindEngine turns it into the manager, the index, the record and the
 * part attributes anew for every apply and read, so both fail until CreateIsoSurface has entered
 * the id. Appearance properties go to the part attributes through the shared derived-object
 * helpers, the others to the manager or the record. Changes that alter what is computed are
 * followed by RefreshDisplayModel.
 */
#include "NGPOIsosurface.h"

#include "NGPODerived.h"
#include "NGPropInfo.h"
#include "NGViewCase.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"

namespace ng_po_isosurface
{
enum
{
    // ApplyValue and ReadValue choose their case by these numbers, so they must equal the ids the
    // property values carry.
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

// By role: visible, smooth, mesh, vectors, arrow heads, shading, draw
// style, colour.
const int kAppearanceIDs[ng_po_derived::kColor + 1] = {kVisible,    kSmooth,  kMesh,      -1,
                                                       kArrowHeads, kShading, kDrawStyle, kColor};

// Filled by position. The contour lines result has no place in this set, which is why ReadValue
// treats kContourLines in its own case.
const ng_po_derived::SettingsIDs kSettingsIDs = {kCompute, kMap, kVectors, kVisibleOnly};

// The position in the table is the role, and -1 marks a role without a property. The vectors role
// has none because kVectors chooses a result here and is applied like the other result choosers.
bool AppearanceOf(int propertyID, ng_po_derived::Appearance* role)
{
    return ng_po_derived::FindAppearance(kAppearanceIDs, propertyID, role);
}
} // namespace ng_po_isosurface

NGPOIsosurface::NGPOIsosurface() : NGPropertiesObject(64)
{
    SetClassName("NGPOIsosurface");
}

NGPOIsosurface::~NGPOIsosurface() = default;

// The four outputs are written together after every lookup has succeeded; on false the caller's
// variables keep their values. A frame set without meta data counts as a failure too.
bool NGPOIsosurface::FindEngine(XJIsoSurfaceManager** manager, int* index, XJIsoSurface** record,
                                XJFrameSetPartAttributes** attributes) const
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoSurfaceManager* isoSurfaces = frameSet ? frameSet->GetIsoSurfaceManager() : nullptr;
    if (!isoSurfaces || !ng_po_derived::HasMetaData(frameSet))
        return false;
    // The manager's calls take an index while this object knows only its id, so the index is
    // looked up on each call and not stored.
    const int i = isoSurfaces->GetIsoSurfaceIndex(m_iID);
    XJIsoSurface* iso = i >= 0 ? isoSurfaces->GetIsoSurface(i) : nullptr;
    XJFrameSetPartAttributes* attrs = i >= 0 ? isoSurfaces->GetPartAttributes(i) : nullptr;
    if (!iso || !attrs)
        return false;
    *manager = isoSurfaces;
    *index = i;
    *record = iso;
    *attributes = attrs;
    return true;
}

// The surface is computed from and coloured by the same result at first; kCompute and kMap
// separate the two later. Without a frame set or manager nothing is created and nothing is
// reported.
void NGPOIsosurface::CreateIsoSurface(const XJResultID& result)
{
    XJFrameSet* frameSet = GetFrameSet();
    XJIsoSurfaceManager* manager = frameSet ? frameSet->GetIsoSurfaceManager() : nullptr;
    if (!manager)
        return;
    const int index = manager->Add(m_iID, false);
    // Both tests must pass before the index is used: Add has to give an index and the id has to be
    // found in the manager afterwards.
    if (index < 0 || manager->GetIsoSurfaceIndex(m_iID) < 0)
        return;
    manager->SetIsoScalarResultID(index, result);
    manager->SetMapScalarResultID(index, result);
    // The filter takes no index: it is set on the manager, from the generator's current set mode.
    if (const XJFrameGenerator* generator = frameSet->GetFrameGenerator())
        manager->SetElementFilter(generator->GetSetModeMask(), generator->GetSetModeValue());
}

void NGPOIsosurface::DeleteIsoSurface()
{
    XJFrameSet* frameSet = GetFrameSet();
    if (XJIsoSurfaceManager* manager = frameSet ? frameSet->GetIsoSurfaceManager() : nullptr)
        manager->Remove(m_iID);
}

void NGPOIsosurface::RefreshDisplayModel()
{
    ng_po_derived::RefreshDisplayModel(GetFrameSet());
}

// Reading can write to the engine, because the stored iso value may be moved into the range of the
// result it is computed from. The value shown is then the one the engine holds.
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
            // With a result range of 10 to 30 and a stored value of 50, the new value is 10 + 0.5
            // * 20 = 20. A stored 15 stays, and so does any value while the range is not valid.
            if (valid && !range.Contains(iso))
                manager.SetIsoValue(index, range.min + 0.5f * range.GetLength());
            return manager.GetIsoValue(index);
        },
        &set);
    (void)set;
}

// Status and update flags start at 0, so a caller gets defined values on the early failures as
// well. Appearance roles are tried first, then the property id selects the setter.
bool NGPOIsosurface::ApplyValue(int index, int* status, int* updateFlags)
{
    using namespace ng_po_isosurface;
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    XJIsoSurfaceManager* manager = nullptr;
    int iso = -1;
    XJIsoSurface* record = nullptr;
    XJFrameSetPartAttributes* attributes = nullptr;
    NGPropVal* value = GetValue(index);
    if (!value || !FindEngine(&manager, &iso, &record, &attributes))
        return false;
    const int id = value->GetPropertyID();
    ng_po_derived::Appearance role;
    if (AppearanceOf(id, &role))
    {
        bool changed = false;
        ng_po_derived::ApplyAppearance(*attributes, role, *value, &changed);
        // An unchanged appearance ends here, without FinishApply and with the update flags still
        // 0.
        if (!changed)
        {
            SetStatusWord(status, NGPropVal::kUnchanged);
            return true;
        }
        return FinishApply(value, true, 0, status, updateFlags);
    }
    int flags = 0;
    switch (id)
    {
    case kValue:
        // The value is passed on as entered; the move into the result's range takes place in
        // ReadIsoValue.
        manager->SetIsoValue(iso, value->GetFloat());
        RefreshDisplayModel();
        break;
    case kCompute:
    case kMap:
    case kContourLines:
    case kVectors:
    {
        XJResultID result;
        // The four choosers differ only in the kind asked for, 1 for kVectors and 0 for the rest,
        // and in the setter called below. When the choice can't be resolved, none of those setters
        // has run yet.
        if (!ng_po_derived::ResolveResult(*this, value, id == kVectors ? 1 : 0, &result))
        {
            SetStatusWord(status, NGPropVal::kNotInSection);
            return false;
        }
        // kCompute alone adds 0x10 to these bits, giving 0x15.
        flags = 0x05;
        if (id == kCompute)
        {
            manager->SetIsoScalarResultID(iso, result);
            // The iso value's range belongs to the result just set, so kValue is refreshed after
            // the setter and not before it.
            RefreshValue(kValue);
            flags = 0x15;
        }
        else if (id == kMap)
        {
            manager->SetMapScalarResultID(iso, result);
            // A negative result id stands for no result, so choosing none also switches the fringe
            // colours off. Contour lines follow the same rule below.
            attributes->m_fringes.SetDrawFringeColors(result.resultID >= 0);
        }
        else if (id == kContourLines)
        {
            manager->SetContourLinesResultID(iso, result);
            attributes->m_fringes.SetContourLines(result.resultID >= 0);
        }
        else
            manager->SetMapVectorResultID(iso, result);
        RefreshDisplayModel();
        break;
    }
    case kVisibleOnly:
        record->SetVisiblePartsOnly(value->GetBool());
        RefreshDisplayModel();
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    return FinishApply(value, true, flags, status, updateFlags);
}

// A missing value counts as unchanged and succeeds, while a missing engine surface returns false
// and leaves the status as it was.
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
    SetStatusWord(status, 0);
    int set = 0;
    const int id = value->GetPropertyID();
    ng_po_derived::Appearance role;
    // The order is appearance, then the settings shared by derived objects, then the cases
    // particular to iso surfaces. An id that none of them knows passes through with set still 0.
    if (AppearanceOf(id, &role))
        ng_po_derived::ReadAppearance(*attributes, role, *value, &set);
    else if (!ng_po_derived::ReadSettingsValue(*this, *record, record->GetIsoResultID(),
                                               kSettingsIDs, value, &set))
        switch (id)
        {
        case kValue:
        {
            // ReadIsoValue does not say whether the number changed, so the value is compared
            // before and after it.
            const float before = value->GetFloat();
            ReadIsoValue(*value, *manager, iso);
            set = value->GetFloat() == before ? NGPropVal::kUnchanged : 0;
            break;
        }
        case kContourLines:
            ng_po_derived::ReadResult(*this, value, record->GetContourLinesResultID());
            break;
        case kInfo:
            value->SetString(GetInfoText());
            break;
        default:
            break;
        }
    return FinishRead(value, set, status);
}

// The bits are added to those the caller already has, unlike in ApplyValue, which starts from 0.
void NGPOIsosurface::ApplyName(int* updateFlags)
{
    // The engine keeps no name of its own: only the tree and the pane show it.
    if (updateFlags)
        *updateFlags |= 0x60;
}

// Gives an empty string when there is no view case, no manager or no surface of this id.
XJString NGPOIsosurface::GetInfoText() const
{
    const NGViewCase* viewCase = ng_po_derived::CaseOf(*this);
    XJIsoSurfaceManager* manager = viewCase ? viewCase->GetIsoSurfaceManager() : nullptr;
    const int index = manager ? manager->GetIsoSurfaceIndex(m_iID) : -1;
    if (index < 0)
        return XJString();
    const XJFrame* frame = ng_po_derived::ShownFrame(viewCase);
    // The frame has its own numbering, so the manager's index can't be used here. If the shown
    // frame lacks the surface, the page is still made, with null passed for the statistics.
    const int slot = frame ? frame->FindDisplayIsoSurface(m_iID) : -1;
    XJString rows = "<tr>";
    rows += viewCase->MakeLabelNumberCells(viewCase->Translate("Iso value:"),
                                           manager->GetIsoValue(index));
    rows += "</tr>\n";
    return ng_po_derived::InfoPage(
        *viewCase, "Iso surface information", m_name, m_iID, rows,
        ng_po_derived::CollectStatistics(slot >= 0 ? frame->GetDisplayIsoSurface(slot) : nullptr));
}
