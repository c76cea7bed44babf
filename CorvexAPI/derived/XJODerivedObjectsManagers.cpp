// Adding objects to the four plane and surface managers from their
// templates, and the operations that change one object or all of them.
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"

#include <climits>
#include <new>

namespace XJDerivedManagersImpl
{
// The typed copy where the source is of the attributes' own kind, else the
// copy every kind of attributes knows.
template <class Attributes>
void CopyAttributes(Attributes& to, const XJFrameSetPartAttributes& from)
{
    // The cast gives null when the source is of another kind; then only the frame set part is
    // copied, and whatever else Attributes holds keeps its value. The qualified call names the
    // base copy explicitly, so a CopyFrom of the derived class can't take its place. Where
    // Attributes is XJFrameSetPartAttributes itself, the cast succeeds for every source.
    if (const Attributes* typed = dynamic_cast<const Attributes*>(&from))
        to.CopyFrom(*typed);
    else
        to.XJFrameSetPartAttributes::CopyFrom(from);
}

// id -1 takes the smallest free ID; a taken one, or none left, gives -1
// and changes nothing. The new object starts as the template (or, with
// copyCurrent, as the current object), takes the palette colour of its
// index and becomes the current one.
template <class Record, class Attributes>
int AddRecord(XJDerivedObjectList& list, int id, bool copyCurrent, const char* function)
{
    // The ID is settled before anything is allocated, so both early returns have nothing to
    // release. INT_MAX is the list's answer for no free ID, not an ID to use.
    if (id == -1)
    {
        id = list.GetFreeID(0);
        if (id == INT_MAX)
            return -1;
    }
    else if (list.GetIndex(id) >= 0)
        return -1;
    // Both allocations are tried before either is tested. If just one fails, the other is released
    // below, and deleting the null one does nothing.
    Record* record = new (std::nothrow) Record;
    Attributes* attributes = new (std::nothrow) Attributes;
    if (!record || !attributes)
    {
        delete record;
        delete attributes;
        XJAllocationError(function, "XJODerivedObjectsManagers.cpp", __LINE__);
        return -1;
    }
    // Without a template the record stays as its constructor left it. The static_cast is
    // unchecked: it relies on each list holding records of one kind, the one its manager passes as
    // Record.
    if (const XJDerivedObjectSettings* d = list.GetDefaultRecord())
        record->CopyFrom(static_cast<const Record&>(*d));
    if (const XJFrameSetPartAttributes* a = list.GetDefaultAttributes())
        CopyAttributes(*attributes, *a);
    // Looked up before the new object is added, while the current ID still names the earlier
    // object. With no current object the result is -1 and the template values stand, so
    // copyCurrent on an empty list is no error.
    const int current = copyCurrent && list.GetCurrentID() >= 0 ? list.GetIndex(list.GetCurrentID())
                                                                 : -1;
    if (current >= 0)
    {
        // Overwrites the template values just copied, for record and attributes alike.
        record->CopyFrom(static_cast<const Record&>(*list.GetRecord(current)));
        CopyAttributes(*attributes, *list.GetPartAttributes(current));
    }
    // ID and colour are set after all the copying, so that nothing taken over from the template or
    // the current object can replace them.
    record->SetID(id);
    // The count is read before the add, so it equals the zero-based index of an object appended
    // next. Adding ID 7 to a list of two gives the colour for 2, and then makes 7, not 2, the
    // current ID.
    attributes->SetDefaultColor(list.GetCount());
    const int index = list.Add(record, attributes);
    // The current object is chosen by ID, while the caller gets the index. If the add fails, the
    // selection stays as it was.
    if (index >= 0)
        list.SetCurrent(id);
    return index;
}

// The template every object of a kind starts from: named, and shown lit
// with fringes and vectors.
template <class Record, class Attributes>
void MakeTemplates(XJDerivedObjectList& list, const char* name)
{
    // Each allocation stands alone: a failed one is handed on as null, and AddRecord tests both
    // templates before copying from them.
    Record* record = new (std::nothrow) Record;
    Attributes* attributes = new (std::nothrow) Attributes;
    if (record)
        record->SetName(name);
    if (attributes)
    {
        // The defaults come first, since they could otherwise undo the switches set after them.
        attributes->SetDefaults(0);
        attributes->m_draw.SetVisible(true);
        attributes->m_draw.SetLighting(true);
        attributes->m_fringes.SetDrawFringeColors(true);
        attributes->m_vectors.SetDrawVectors(true);
    }
    list.SetTemplates(record, attributes);
}

// Runs set on the records that index selects, passing over null ones. Record must be the kind the
// list really holds, as the cast isn't checked. The callbacks capture their arguments by
// reference, so they must be used up before the call returns.
template <class Record, class Set>
void SetEach(XJDerivedObjectList& list, int index, Set set)
{
    list.ForRange(index, [&](int i) {
        if (Record* r = static_cast<Record*>(list.GetRecord(i)))
            set(*r);
    });
}
// The list's settings groups carry the values of the manager's kind; the
// list is the manager's own member, so the hooks never outlive it.
template <class Manager> void HookGroups(Manager& manager, XJDerivedObjectList& list)
{
    // Both hooks keep a reference to the manager, not a copy, so it has to stay at the same
    // address for as long as they are set.
    list.SetGroupHooks(
        [&manager](int i, const XJPropertyGroup& g) { return manager.ApplyPropertyGroup(i, g); },
        [&manager](int i, XJPropertyGroupAPI& g, int fs) { return manager.GetPropertyGroup(i, g, fs); });
}
} // namespace XJDerivedManagersImpl

// ------------------------------------------------------------------- list

void XJDerivedObjectList::SetTemplates(XJDerivedObjectSettings* record,
                                       XJFrameSetPartAttributes* attributes)
{
    // The list owns its templates, and the old pair is deleted before the new one is stored.
    // Passing a pointer it already holds would therefore leave it dangling; null is accepted and
    // means no template.
    delete m_pDefaultRecord;
    delete m_pDefaultAttributes;
    m_pDefaultRecord = record;
    m_pDefaultAttributes = attributes;
}

void XJDerivedObjectList::Touch(int index)
{
    // A slot without a record is skipped, here and in the setters that follow.
    ForRange(index, [this](int i) {
        if (m_records[i])
            m_records[i]->IncrementModificationCount();
    });
}

void XJDerivedObjectList::SetElementFilter(unsigned char mask, unsigned char value)
{
    // Takes no index: the filter goes to the whole list, for which -1 stands.
    ForRange(-1, [&](int i) {
        if (m_records[i])
            m_records[i]->SetElementFilter(mask, value);
    });
}

void XJDerivedObjectList::SetMappedScalarResultID(int index, const XJResultID& id)
{
    ForRange(index, [&](int i) {
        if (m_records[i])
            m_records[i]->SetMappedScalarResultID(id);
    });
}

void XJDerivedObjectList::SetMappedVectorResultID(int index, const XJResultID& id)
{
    ForRange(index, [&](int i) {
        if (m_records[i])
            m_records[i]->SetMappedVectorResultID(id);
    });
}

// Knows the source only as frame set attributes. Cut planes have a typed counterpart in their own
// manager.
void XJDerivedObjectList::SetPartAttributes(int index, const XJFrameSetPartAttributes& source)
{
    ForRange(index, [&](int i) {
        if (m_attributes[i])
            m_attributes[i]->CopyFrom(source);
    });
}

// -------------------------------------------------------------- cut planes

XJCutPlaneManager::XJCutPlaneManager() : XJObject("XJCutPlaneManager"), m_list(115, 2)
{
    // Cut planes are the one kind here with an attributes class of their own, so the same pair of
    // types must be named in Add.
    XJDerivedManagersImpl::MakeTemplates<XJCutPlane, XJCutPlanePartAttributes>(m_list,
                                                                                 "Cutting plane");
    XJDerivedManagersImpl::HookGroups(*this, m_list);
}

int XJCutPlaneManager::Add(int id, bool copy)
{
    // The function name is only used to report a failed allocation. The result is the new object's
    // index, or -1.
    return XJDerivedManagersImpl::AddRecord<XJCutPlane, XJCutPlanePartAttributes>(
        m_list, id, copy, "XJCutPlaneManager::Add()");
}

void XJCutPlaneManager::SetContourLinesResultID(int index, const XJResultID& id)
{
    // The mapped scalar and vector results are set through the list for all kinds; this one goes
    // through the typed record.
    XJDerivedManagersImpl::SetEach<XJCutPlane>(m_list, index, [&](XJCutPlane& r)
                                               { r.SetContourLinesResultID(id); });
}

void XJCutPlaneManager::SetCutPlane(int index, const XJCutPlane& record)
{
    XJDerivedManagersImpl::SetEach<XJCutPlane>(m_list, index,
                                               [&](XJCutPlane& r) { r.CopyFrom(record); });
}

void XJCutPlaneManager::SetPartAttributes(int index, const XJCutPlanePartAttributes& source)
{
    m_list.ForRange(index, [&](int i) {
        // Attributes of the cut plane kind get the full typed copy. Where the typed getter gives
        // null but the slot has plain attributes, those are filled instead, and an empty slot is
        // left alone.
        if (XJCutPlanePartAttributes* a = GetCutPlanePartAttributes(i))
            a->CopyFrom(source);
        else if (XJFrameSetPartAttributes* plain = m_list.GetPartAttributes(i))
            plain->CopyFrom(source);
    });
}

// ------------------------------------------------------------ cut surfaces

XJCutSurfaceManager::XJCutSurfaceManager() : XJObject("XJCutSurfaceMana"), m_list(121, 3)
{
    // Cut surfaces use the plain frame set attributes, so the typed copy in CopyAttributes always
    // applies to them.
    XJDerivedManagersImpl::MakeTemplates<XJCutSurface, XJFrameSetPartAttributes>(m_list,
                                                                                   "Cut surface");
    XJDerivedManagersImpl::HookGroups(*this, m_list);
}

int XJCutSurfaceManager::Add(int id, bool copyCurrent)
{
    return XJDerivedManagersImpl::AddRecord<XJCutSurface, XJFrameSetPartAttributes>(
        m_list, id, copyCurrent, "XJCutSurfaceManager::Add()");
}

void XJCutSurfaceManager::SetCutSurface(int index, const XJCutSurface& record)
{
    XJDerivedManagersImpl::SetEach<XJCutSurface>(m_list, index,
                                                 [&](XJCutSurface& r) { r.CopyFrom(record); });
}

void XJCutSurfaceManager::SetContourLinesResultID(int index, const XJResultID& id)
{
    XJDerivedManagersImpl::SetEach<XJCutSurface>(m_list, index, [&](XJCutSurface& r)
                                                 { r.SetContourLinesResultID(id); });
}

// ------------------------------------------------------------ iso surfaces

XJIsoSurfaceManager::XJIsoSurfaceManager() : XJObject("XJIsoSurfaceMana"), m_list(116, 1)
{
    XJDerivedManagersImpl::MakeTemplates<XJIsoSurface, XJFrameSetPartAttributes>(m_list,
                                                                                   "Iso surface");
    XJDerivedManagersImpl::HookGroups(*this, m_list);
}

int XJIsoSurfaceManager::Add(int id, bool copyCurrent)
{
    return XJDerivedManagersImpl::AddRecord<XJIsoSurface, XJFrameSetPartAttributes>(
        m_list, id, copyCurrent, "XJIsoSurfaceManager::Add()");
}

void XJIsoSurfaceManager::SetIsoSurface(int index, const XJIsoSurface& record)
{
    XJDerivedManagersImpl::SetEach<XJIsoSurface>(m_list, index,
                                                 [&](XJIsoSurface& r) { r.CopyFrom(record); });
}

void XJIsoSurfaceManager::SetIsoScalarResultID(int index, const XJResultID& id)
{
    // Sets the result the surface is built on, apart from the mapped scalar result, which the list
    // sets.
    XJDerivedManagersImpl::SetEach<XJIsoSurface>(m_list, index,
                                                 [&](XJIsoSurface& r) { r.SetIsoResultID(id); });
}

void XJIsoSurfaceManager::SetContourLinesResultID(int index, const XJResultID& id)
{
    XJDerivedManagersImpl::SetEach<XJIsoSurface>(m_list, index, [&](XJIsoSurface& r)
                                                 { r.SetContourLinesResultID(id); });
}

// ------------------------------------------------------------- iso volumes

XJIsoVolumeManager::XJIsoVolumeManager() : XJObject("XJIsoVolumeManag"), m_list(129, 4)
{
    XJDerivedManagersImpl::MakeTemplates<XJIsoVolume, XJFrameSetPartAttributes>(m_list,
                                                                                  "Iso volume");
    XJDerivedManagersImpl::HookGroups(*this, m_list);
}

int XJIsoVolumeManager::Add(int id, bool copyCurrent)
{
    // Record and attribute types must match those given to MakeTemplates in the constructor,
    // because AddRecord casts the template record without a check.
    return XJDerivedManagersImpl::AddRecord<XJIsoVolume, XJFrameSetPartAttributes>(
        m_list, id, copyCurrent, "XJIsoVolumeManager::Add()");
}

void XJIsoVolumeManager::SetIsoVolume(int index, const XJIsoVolume& record)
{
    XJDerivedManagersImpl::SetEach<XJIsoVolume>(m_list, index,
                                                [&](XJIsoVolume& r) { r.CopyFrom(record); });
}

void XJIsoVolumeManager::SetIsoScalarResultID(int index, const XJResultID& id)
{
    XJDerivedManagersImpl::SetEach<XJIsoVolume>(m_list, index,
                                                [&](XJIsoVolume& r) { r.SetIsoResultID(id); });
}
