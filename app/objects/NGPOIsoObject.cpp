/*
 * Applies and reads the values iso-surfaces and iso-volumes have in common. A derived kind finds
 * its record and attributes by id, then hands them over with a table of its property ids; the id
 * decides whether a value goes to the part attributes, the record or the list. What only the kind
 * can handle is passed back to it through a callback. Changes to results or to the visible-parts
 * switch end with a refresh of the display model, while appearance changes do not.
 */
#include "NGPOIsoObject.h"

#include "NGPropVal.h"

#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"

void NGPOIsoObject::ApplyName(int* updateFlags)
{
    // Adds its bits to those already set, so flags gathered earlier survive.
    if (updateFlags)
        *updateFlags |= 0x60;
}

bool NGPOIsoObject::FindInList(XJDerivedObjectList* list, int* index,
                               XJDerivedObjectSettings** record,
                               XJFrameSetPartAttributes** attributes) const
{
    if (!list || !ng_po_derived::HasMetaData(GetFrameSet()))
        return false;
    // A negative index means the list does not know the id, and neither getter is called with it.
    // The three outputs are written only when both record and attributes were found.
    const int i = list->GetIndex(m_iID);
    XJDerivedObjectSettings* found = i >= 0 ? list->GetRecord(i) : nullptr;
    XJFrameSetPartAttributes* attrs = i >= 0 ? list->GetPartAttributes(i) : nullptr;
    if (!found || !attrs)
        return false;
    *index = i;
    *record = found;
    *attributes = attrs;
    return true;
}

bool NGPOIsoObject::ApplySharedValue(
    const SharedIDs& ids, NGPropVal& value, XJDerivedObjectList& list, int index,
    XJDerivedObjectSettings& record, XJFrameSetPartAttributes& attributes,
    const std::function<int(int id, const XJResultID& result)>& applyResult, int* status,
    int* updateFlags)
{
    const int id = value.GetPropertyID();
    ng_po_derived::Appearance role;
    if (ng_po_derived::FindAppearance(ids.appearance, id, &role))
    {
        bool changed = false;
        ng_po_derived::ApplyAppearance(attributes, role, value, &changed);
        // An unchanged setting is still a success, but it returns before FinishApply and leaves
        // updateFlags as it was.
        if (!changed)
        {
            SetStatusWord(status, NGPropVal::kUnchanged);
            return true;
        }
        return FinishApply(&value, true, 0, status, updateFlags);
    }
    if (id == ids.settings.visibleOnly)
    {
        record.SetVisiblePartsOnly(value.GetBool());
        ng_po_derived::RefreshDisplayModel(GetFrameSet());
        return FinishApply(&value, true, 0, status, updateFlags);
    }
    const ng_po_derived::SettingsIDs& results = ids.settings;
    // Unknown ids must be stopped here, because the last branch below hands whatever is neither
    // map nor vectors to applyResult.
    if (id != results.compute && id != results.map && id != results.vectors && id != ids.ownResult)
    {
        ReportError("Internal error applying properties.");
        return false;
    }
    XJResultID result;
    // Resolved before anything is stored, so a result missing from the section leaves the object
    // as it was. Only the mapped vectors are looked up as kind 1.
    if (!ng_po_derived::ResolveResult(*this, &value, id == results.vectors ? 1 : 0, &result))
    {
        SetStatusWord(status, NGPropVal::kNotInSection);
        return false;
    }
    int flags = 0x05;
    if (id == results.map)
    {
        list.SetMappedScalarResultID(index, result);
        // Fringe colours follow the mapping: result 7 switches them on, -1 switches them off.
        attributes.m_fringes.SetDrawFringeColors(result.resultID >= 0);
    }
    else if (id == results.vectors)
        list.SetMappedVectorResultID(index, result);
    else
        flags = applyResult(id, result);
    // Has to come after the new result is stored, since the regenerated model is built from the
    // stored settings.
    ng_po_derived::RefreshDisplayModel(GetFrameSet());
    return FinishApply(&value, true, flags, status, updateFlags);
}

bool NGPOIsoObject::ReadSharedValue(const SharedIDs& ids, NGPropVal& value,
                                    const XJDerivedObjectSettings& record,
                                    const XJResultID& compute,
                                    const XJFrameSetPartAttributes& attributes,
                                    const std::function<void(int id, int* setterStatus)>& readOwn,
                                    int* status)
{
    SetStatusWord(status, 0);
    int set = 0;
    const int id = value.GetPropertyID();
    ng_po_derived::Appearance role;
    if (ng_po_derived::FindAppearance(ids.appearance, id, &role))
        ng_po_derived::ReadAppearance(attributes, role, value, &set);
    else if (id == ids.settings.map && record.GetMappedScalarResultID().resultID < 0 &&
             attributes.m_fringes.m_bDrawFringeColors && compute.resultID >= 0)
    {
        // With nothing mapped the engine colours the object by its compute
        // result, and that is what a workspace must give back: the mapped
        // scalar -1 would switch the fringes off when it is applied.
        ng_po_derived::ReadResult(*this, &value, compute);
    }
    else if (!ng_po_derived::ReadSettingsValue(*this, record, compute, ids.settings, &value, &set))
        readOwn(id, &set);
    return FinishRead(&value, set, status);
}
