// How a frame set is saved and restored as a tree of property groups, and
// how it is emptied. Applying is incremental: an object a group names is
// made when missing and then updated; nothing the tree does not name is
// removed.
#include "XJOFrameSet.h"

#include "XJOAnnotations.h"
#include "XJOClipPlanes.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODerivedObjects.h"
#include "XJOParticleTrace.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOSelection.h"

#include <new>

namespace XJFrameSetGroupsImpl
{
// Stands for a target ID that a group does not carry. It is the largest 32-bit int and so a
// positive number: the scalar, vector, legend and part attribute cases below compare with it by
// name to refuse such a group.
const int kNoContext = 2147483647;
const char* const kApplyAll = "XJFrameSet::ApplyAllPropertyGroups()";

// Target index of a group; a group read from a file may be plain or carry
// fewer target IDs than its type has, and a missing one names no context.
int TargetOf(const XJPropertyGroup& group, int index)
{
    // The pointer form of dynamic_cast gives null for a plain group instead of throwing, so one
    // test covers both the plain group and an index past the IDs it has. The null check has to
    // stay first, as the count is read through the same pointer.
    const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(&group);
    if (!api || index < 0 || index >= api->GetNumTargetIDs())
        return kNoContext;
    return api->GetTargetID(index);
}

// Builds a result ID from two neighbouring targets, first and first + 1. Scalar and vector
// settings pass 1 and read targets 1 and 2; legends pass 2 and read 2 and 3. In a group that ends
// early, one or both halves become kNoContext.
XJResultID ResultOf(const XJPropertyGroup& group, int first)
{
    return XJResultID(TargetOf(group, first), TargetOf(group, first + 1));
}

// Errors name the public entry point, ApplyAllPropertyGroups(), as their place even when the
// failure arises in one of the helpers it calls.
XJString Location(int line)
{
    return XJMakeErrorLocation("XJOFrameSet", kApplyAll, line);
}

// Adds a fresh group filled by fill; false when it cannot be made, filled or
// added.
template <class Fill> bool AddFilled(XJPropertyGroupAPI& parent, Fill fill)
{
    const XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    // The order of the tests matters: fill does not run without a group, and a group whose fill
    // failed is not added, so the parent gets no half-filled entry from here.
    return group && fill(*group) && parent.AddGroup(group.Get());
}
} // namespace XJFrameSetGroupsImpl

// ------------------------------------------------------------------ clearing

void XJFrameSet::Clear()
{
    // Empties the frame set but keeps its managers and handlers: they are told to drop their
    // contents and stay in place, so ApplyAllPropertyGroups() can fill the same frame set again.
    // The values in m_attributes are not reset here.
    m_cachedBoxA.SetDirty(1);
    m_userBoundingBox.SetDirty(1);
    SetNumFrames(0);
    SetNumPartAttributes(0);
    // Nobody else holds the settings the lists drop: deleting them here is
    // what keeps a regenerated case from leaking its old settings.
    for (int i = 0; i < m_scalarSettings.GetNumItems(); ++i)
        delete m_scalarSettings[i];
    // The array holds plain pointers. Cutting it to zero right after the deletes keeps a later
    // look-up from finding settings that are gone.
    m_scalarSettings.SetSize(0);
    for (int i = 0; i < m_vectorSettings.GetNumItems(); ++i)
        delete m_vectorSettings[i];
    m_vectorSettings.SetSize(0);
    m_pSelectionManager->Clear();
    m_pMirrorHandler->Reset();
    m_pCutPlaneManager->RemoveAll();
    m_pCutSurfaceManager->RemoveAll();
    m_pIsoSurfaceManager->RemoveAll();
    m_pIsoVolumeManager->RemoveAll();
    m_pParticleTraceManager->RemoveAll();
    m_pClipPlaneManager->RemoveAll();
    m_pAnnotationManager->Remove(-1, -1);
    m_pColorLegendHandler->DeleteAllLegends();
}

// ------------------------------------------------------------------ own group

bool XJFrameSet::GetPropertyGroup(XJPropertyGroupAPI& group)
{
    const XJFrameSetAttributes& a = m_attributes;
    // Type 107 is what leads this group back to ApplyPropertyGroup() when a tree is applied.
    // Target 0 holds the ID of this frame set; the apply code below reads its targets from 1 on
    // and does not compare target 0 with m_iID.
    group.SetGroupType(107);
    group.SetTargetID(0, m_iID);
    group.SetFloat(XJ_PF_FS_OUTLINE_CREASE_ANGLE, a.m_fOutlineCreaseAngle, true);
    group.SetFloat(XJ_PF_FS_NORMAL_EDGE_THRESHOLD, a.m_fNormalEdgeThreshold, true);
    group.SetBool(XJ_PB_FS_SHOW_UNDEFORMED_MODEL, a.m_bShowUndeformedModel, true);
    group.SetColor(XJ_PC_FS_UNDEFORMED_COLOR, a.m_undeformedColor, true);
    group.SetBool(XJ_PB_FS_SHOW_BOUNDING_BOX, a.m_bShowBoundingBox, true);
    group.SetBool(XJ_PB_FS_SHOW_BBOX_ANNOTATIONS, a.m_bShowBoundingBoxAnnotations, true);
    group.SetColor(XJ_PC_FS_BOUNDING_BOX_COLOR, a.m_boundingBoxColor, true);
    group.SetInt(XJ_PI_FS_MAX_NUM_LABELS_TO_DRAW, a.m_iMaxNumLabelsToDraw, true);
    group.SetInt(XJ_PI_FS_MAX_NUM_LABELS_TO_SORT, a.m_iMaxNumLabelsToSort, true);
    group.SetInt(XJ_PI_FS_PART_HIGHLIGHT_MODE, a.m_iPartHighlightMode, true);
    group.SetInt(XJ_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL, a.m_iMinNumPixelsPartBoxCull, true);
    group.SetInt(XJ_PI_FS_MIN_NUM_LEGEND_ROWS, a.m_iMinNumLegendRows, true);
    group.SetBool(XJ_PB_FS_LEGENDS_LEFT_SIDE_ONLY, a.m_bLegendsLeftSideOnly, true);
    // The user's box is a member of its own beside m_attributes. It is saved as two separate
    // corners, which ApplyPropertyGroup() puts together again.
    group.SetVector(XJ_PV_FS_USER_BOUNDING_BOX_MIN, m_userBoundingBox.min, true);
    group.SetVector(XJ_PV_FS_USER_BOUNDING_BOX_MAX, m_userBoundingBox.max, true);
    return true;
}

// Changes just those settings whose values the group carries, so a partial group leaves the others
// as they were, and a value with an unknown ID is passed over. Types above 499 are refused here,
// which leaves them to an override in a subclass.
bool XJFrameSet::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    if (group.GetType() > 499)
        return false;
    XJFrameSetAttributes& a = m_attributes;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = group.GetValue(i);
        // A null value is given the ID -1 and ends in the default branch, where v is not touched.
        // This relies on no property ID in the cases being -1.
        switch (v ? v->GetId() : -1)
        {
        case XJ_PF_FS_OUTLINE_CREASE_ANGLE:
            a.m_fOutlineCreaseAngle = v->GetFloat();
            break;
        case XJ_PF_FS_NORMAL_EDGE_THRESHOLD:
            a.m_fNormalEdgeThreshold = v->GetFloat();
            break;
        case XJ_PB_FS_SHOW_UNDEFORMED_MODEL:
            a.m_bShowUndeformedModel = v->GetBool() != 0;
            break;
        case XJ_PB_FS_SHOW_BOUNDING_BOX:
            a.m_bShowBoundingBox = v->GetBool() != 0;
            break;
        case XJ_PB_FS_SHOW_BBOX_ANNOTATIONS:
            a.m_bShowBoundingBoxAnnotations = v->GetBool() != 0;
            break;
        case XJ_PB_FS_LEGENDS_LEFT_SIDE_ONLY:
            a.m_bLegendsLeftSideOnly = v->GetBool() != 0;
            break;
        case XJ_PC_FS_UNDEFORMED_COLOR:
            a.m_undeformedColor = v->GetColor();
            break;
        case XJ_PC_FS_BOUNDING_BOX_COLOR:
            a.m_boundingBoxColor = v->GetColor();
            break;
        case XJ_PI_FS_MAX_NUM_LABELS_TO_DRAW:
            a.m_iMaxNumLabelsToDraw = v->GetInt();
            break;
        case XJ_PI_FS_MAX_NUM_LABELS_TO_SORT:
            a.m_iMaxNumLabelsToSort = v->GetInt();
            break;
        case XJ_PI_FS_PART_HIGHLIGHT_MODE:
            a.m_iPartHighlightMode = v->GetInt();
            break;
        case XJ_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL:
            a.m_iMinNumPixelsPartBoxCull = v->GetInt();
            break;
        case XJ_PI_FS_MIN_NUM_LEGEND_ROWS:
            a.m_iMinNumLegendRows = v->GetInt();
            break;
        default:
            break;
        }
    }
    // The corners are read outside the switch because one call sets both. The present corner
    // serves as the fallback: with a box from 0 to 1 on each axis, a group that carries just a
    // minimum of -2 gives a box from -2 to 1.
    const XJVector min = group.GetVector(XJ_PV_FS_USER_BOUNDING_BOX_MIN, m_userBoundingBox.min);
    const XJVector max = group.GetVector(XJ_PV_FS_USER_BOUNDING_BOX_MAX, m_userBoundingBox.max);
    m_userBoundingBox.SetMinMax(min, max);
    // Both cached boxes are marked dirty after an apply, whichever values the group held; there is
    // no test for whether a box is really affected.
    m_cachedBoxA.SetDirty(1);
    m_cachedBoxB.SetDirty(1);
    return true;
}

// ------------------------------------------------------------------ tree out

bool XJFrameSet::GetAllPropertyGroups(XJPropertyGroupAPI& parent)
{
    using XJFrameSetGroupsImpl::AddFilled;
    // The first failure ends the save with false, and the groups added up to then stay in parent,
    // so a parent that came back with false holds a partial tree. The order of the groups is not
    // critical for a restore: objects are made by whichever group names them first, and legend
    // levels wait for a second pass.
    const int id = m_iID;
    if (!AddFilled(parent, [this](XJPropertyGroupAPI& g) { return GetPropertyGroup(g); }))
        return false;
    if (!AddFilled(parent, [this, id](XJPropertyGroupAPI& g) {
            return m_pMirrorHandler->GetPropertyGroup(g, id);
        }))
        return false;
    for (int i = 0; i < m_scalarSettings.GetNumItems(); ++i)
        if (!AddFilled(parent, [this, i, id](XJPropertyGroupAPI& g) {
                return m_scalarSettings[i]->GetPropertyGroup(g, id);
            }))
            return false;
    for (int i = 0; i < m_vectorSettings.GetNumItems(); ++i)
        if (!AddFilled(parent, [this, i, id](XJPropertyGroupAPI& g) {
                return m_vectorSettings[i]->GetPropertyGroup(g, id);
            }))
            return false;
    for (int i = 0; i < m_pColorLegendHandler->GetNumLegends(); ++i)
    {
        // A legend is handed the parent itself instead of one fresh group, so it can add several
        // groups, such as its own and those of its levels.
        const XJColorLegend* legend = m_pColorLegendHandler->GetLegend(i);
        if (legend && !legend->GetAllPropertyGroups(parent, id))
            return false;
    }
    for (int i = 0; i < m_pClipPlaneManager->GetNumClipPlanes(); ++i)
        if (!AddFilled(parent, [this, i, id](XJPropertyGroupAPI& g) {
                return m_pClipPlaneManager->GetClipPlane(i)->GetPropertyGroup(g, id);
            }))
            return false;
    for (int i = 0; i < m_setAttributes.GetNumItems(); ++i)
        if (!AddFilled(parent, [this, i, id](XJPropertyGroupAPI& g) {
                return m_setAttributes[i]->GetPropertyGroup(g, id);
            }))
            return false;

    // Each derived object: its settings, then its part attributes with the
    // object's ID as the part.
    XJDerivedObjectList* lists[4] = {&m_pCutPlaneManager->GetList(),
                                     &m_pCutSurfaceManager->GetList(),
                                     &m_pIsoSurfaceManager->GetList(),
                                     &m_pIsoVolumeManager->GetList()};
    for (int l = 0; l < 4; ++l)
    {
        // The position l is not the owner kind. The kind written below comes from the list itself,
        // so the order of the array can change without changing what the groups mean.
        XJDerivedObjectList& list = *lists[l];
        for (int i = 0; i < list.GetCount(); ++i)
        {
            const XJFrameSetPartAttributes* attributes = list.GetPartAttributes(i);
            // An object lacking its record or its part attributes is left out whole and does not
            // count as a failure. That way neither of its two groups is written without the other.
            if (!list.GetRecord(i) || !attributes)
                continue;
            if (!AddFilled(parent,
                           [&list, i, id](XJPropertyGroupAPI& g) { return list.GetGroup(i, g, id); }))
                return false;
            const int kind = list.GetOwnerKind();
            const int objectID = list.GetID(i);
            if (!AddFilled(parent, [attributes, kind, objectID, id](XJPropertyGroupAPI& g) {
                    if (!attributes->GetPropertyGroup(g, id, kind))
                        return false;
                    // Set after the fill, so that the object's ID replaces whatever the attributes
                    // wrote as target 3. On restore, type 119 reads this target and looks the
                    // object up by it.
                    g.SetTargetID(3, objectID);
                    return true;
                }))
                return false;
        }
    }
    for (int i = 0; i < m_pParticleTraceManager->GetNumParticleTraces(); ++i)
    {
        const XJParticleTrace* trace = m_pParticleTraceManager->GetParticleTrace(i);
        const XJParticleTraceAttributes* attributes = m_pParticleTraceManager->GetAttributes(i);
        if (!trace || !attributes)
            continue;
        // The three groups of a trace, its settings, its attributes and its method, carry the same
        // trace ID. That ID is what brings them together on the same trace when they are applied
        // one by one.
        const int traceID = trace->GetID();
        if (!AddFilled(parent,
                       [trace, id](XJPropertyGroupAPI& g) { return trace->GetPropertyGroup(g, id); }) ||
            !AddFilled(parent,
                       [attributes, id, traceID](XJPropertyGroupAPI& g) {
                           return attributes->GetPropertyGroup(g, id, traceID);
                       }) ||
            !AddFilled(parent, [trace, id, traceID](XJPropertyGroupAPI& g) {
                return trace->GetMethod()->GetPropertyGroup(g, id, traceID);
            }))
            return false;
    }
    if (!AddFilled(parent,
                   [this](XJPropertyGroupAPI& g) { return m_pFrameGenerator->GetPropertyGroup(g); }))
        return false;
    if (!m_pAnnotationManager->GetAllPropertyGroups(parent, id))
        return false;
    for (int i = 0; i < m_partAttributes.GetNumItems(); ++i)
    {
        const XJFrameSetPartAttributes* attributes = m_partAttributes[i];
        if (attributes && !AddFilled(parent, [attributes, id](XJPropertyGroupAPI& g) {
                // Owner kind 0 marks a part of the model. On restore it sends the group to the
                // look-up by part and model ID instead of to one of the derived object lists.
                return attributes->GetPropertyGroup(g, id, 0);
            }))
            return false;
    }
    return true;
}

// ------------------------------------------------------------------- tree in

namespace XJFrameSetGroupsImpl
{
// The index of the derived object with that ID in list, added when
// missing; negative when it cannot be had.
template <class Manager> int IndexOrAdd(Manager& manager, int id)
{
    // Looking up before adding is what makes a repeated apply an update: the first group that
    // names ID 7 adds the object, and later ones get the index of that same object.
    XJDerivedObjectList& list = manager.GetList();
    const int index = list.GetIndex(id);
    return index >= 0 ? index : manager.Add(id);
}
} // namespace XJFrameSetGroupsImpl

// Applies one group according to its type. False ends the whole restore, while an unknown type
// counts as success. Not every false brings an error message: several cases return it plainly when
// a target ID is unusable or an object cannot be had.
bool XJFrameSet::ApplyGroupFirstPass(const XJPropertyGroup& group, int type)
{
    using namespace XJFrameSetGroupsImpl;
    switch (type)
    {
    case 107:
        if (!ApplyPropertyGroup(group))
            return SetError(Location(2326), kErrGeneral, "Error applying Frame Set settings");
        return true;

    case 108:
    {
        const XJResultID id = ResultOf(group, 1);
        // Tested before the look-up, so that no settings are created under an ID the group never
        // gave.
        if (id.resultID == kNoContext)
            return SetError(Location(2343), kErrGeneral, "Illegal context for Scalar Settings");
        // The look-up works on a copy. New settings then get exactly the ID the group named, even
        // if the look-up changes its argument.
        XJResultID lookup = id;
        XJScalarSettings* settings = GetScalarSettings(lookup);
        if (!settings)
        {
            settings = new (std::nothrow) XJScalarSettings;
            if (!settings)
                return SetAllocError(Location(2351));
            settings->SetResultID(id);
            // Ownership passes with a successful add: from then on Clear() deletes the settings.
            // Until then they belong to this function, which has to delete them when the add
            // fails.
            if (!AddScalarSettings(settings))
            {
                delete settings;
                return SetAllocError(Location(2351));
            }
            // The hook runs after the settings are in the list and before the group is applied, so
            // values from the group win over defaults the hook may set. Vector settings and
            // legends keep the same order.
            OnScalarSettingsCreated(settings);
        }
        if (!settings->ApplyPropertyGroup(group))
            return SetError(Location(2361), kErrGeneral, "Error applying Scalar Settings");
        return true;
    }

    case 109:
    {
        const XJResultID id = ResultOf(group, 1);
        if (id.resultID == kNoContext)
            return SetError(Location(2374), kErrGeneral);
        XJVectorSettings* settings = GetVectorSettings(id);
        if (!settings)
        {
            settings = new (std::nothrow) XJVectorSettings;
            if (!settings)
                return SetAllocError(Location(2382));
            settings->SetResultID(id);
            if (!AddVectorSettings(settings))
            {
                delete settings;
                return SetAllocError(Location(2382));
            }
            OnVectorSettingsCreated(settings);
        }
        if (!settings->ApplyPropertyGroup(group))
            return SetError(Location(2392), kErrGeneral, "Error applying Vector Settings");
        return true;
    }

    case 110:
    {
        // Layout of the targets in legend groups: 1 is the legend type, 2 and 3 form the result
        // ID. A level group of type 111 adds the level index as target 4.
        const int legendType = TargetOf(group, 1);
        XJResultID id = ResultOf(group, 2);
        if (id.resultID == kNoContext)
            return false;
        // The look-up may put the fringe result in place of an undefined ID. A legend created
        // below takes id as it stands after this call.
        XJColorLegend* legend = GetColorLegend(legendType, id);
        if (!legend)
        {
            legend = CreateColorLegend();
            if (!legend)
                return SetAllocError(Location(2414));
            legend->SetResultID(id);
            legend->SetLegendType(legendType);
            // AddLegend() signals failure with a negative number, unlike the bool of
            // AddScalarSettings(). Testing it with ! would take a returned index of 0 for a
            // failure.
            if (m_pColorLegendHandler->AddLegend(legend) < 0)
            {
                delete legend;
                return SetAllocError(Location(2414));
            }
            OnLegendCreated(legend);
        }
        if (!legend->ApplyPropertyGroup(group))
            return SetError(Location(2426), kErrGeneral, "Error applying Legend Settings");
        return true;
    }

    case 112:
    {
        const int id = TargetOf(group, 1);
        if (id < 0)
            return false;
        XJClipPlane* plane = m_pClipPlaneManager->FindClipPlane(id);
        if (!plane)
        {
            plane = new (std::nothrow) XJClipPlane(id);
            if (!plane || !m_pClipPlaneManager->AddClipPlane(plane))
                return SetAllocError(Location(2468));
        }
        if (!plane->ApplyPropertyGroup(group))
            return SetError(Location(2475), kErrGeneral, "Error applying Clip plane settings");
        return true;
    }

    case 113:
    {
        const int id = TargetOf(group, 1);
        if (id < 0)
            return false;
        XJFrameSetSetAttributes* record = FindSetAttributes(id);
        if (!record)
        {
            record = new (std::nothrow) XJFrameSetSetAttributes;
            const int n = m_setAttributes.GetNumItems();
            // When the record could not be made, the array is not resized, so no empty slot is
            // left behind. The delete below then gets a null pointer, which does nothing.
            if (!record || !m_setAttributes.SetSize(n + 1))
            {
                delete record;
                return SetAllocError(Location(2493));
            }
            record->SetSetID(id);
            // n is the count from before the resize and therefore the index of the new last slot:
            // with three records present, the fourth goes to index 3.
            m_setAttributes[n] = record;
        }
        if (!record->ApplyPropertyGroup(group))
            return SetError(Location(2500), kErrGeneral, "Error applying set settings");
        return true;
    }

    // The frame generator, like the mirror handler (120) and the annotation manager (123), is a
    // single member of the frame set. These cases have nothing to look up or create and pass the
    // group straight on.
    case 114:
        if (!m_pFrameGenerator->ApplyPropertyGroup(group))
            return SetError(Location(2693), kErrInterface,
                            "Error applying Frame Generator settings");
        return true;

    case 115:
    case 116:
    case 121:
    case 129:
    {
        const int id = TargetOf(group, 1);
        if (id < 0)
            return false;
        // The four kinds differ in manager, message and error place, so the branches gather these
        // and the steps after them are shared.
        int index = -1;
        XJDerivedObjectList* list = nullptr;
        const char* message = nullptr;
        int line = 0;
        if (type == 115)
        {
            index = IndexOrAdd(*m_pCutPlaneManager, id);
            list = &m_pCutPlaneManager->GetList();
            message = "Error applying cutplane settings";
            line = 2525;
        }
        else if (type == 116)
        {
            index = IndexOrAdd(*m_pIsoSurfaceManager, id);
            list = &m_pIsoSurfaceManager->GetList();
            message = "Error applying iso surface settings";
            line = 2575;
        }
        else if (type == 121)
        {
            index = IndexOrAdd(*m_pCutSurfaceManager, id);
            list = &m_pCutSurfaceManager->GetList();
            message = "Error applying cut surface settings";
            line = 2550;
        }
        else
        {
            // This branch stands for type 129 because the case labels above let no other type get
            // here. A further label there needs a branch of its own, or its groups would end up
            // among the iso volumes.
            index = IndexOrAdd(*m_pIsoVolumeManager, id);
            list = &m_pIsoVolumeManager->GetList();
            message = "Error applying iso volume settings";
            line = 2600;
        }
        if (index < 0)
            return false;
        // The index has been checked by now, and each branch has set list. The message goes
        // through "%s" so that its text is not itself read as a format.
        if (!list->Apply(index, group))
            return SetError(Location(line), kErrGeneral, "%s", message);
        return true;
    }

    case 117:
    case 118:
    case 124:
    {
        const int id = TargetOf(group, 1);
        if (id < 0)
            return false;
        // Any of the three group types may come first in a tree: it creates the trace, and the
        // others find it by the same ID. A tree with just the attributes of a trace still yields
        // that trace.
        int index = m_pParticleTraceManager->GetParticleTraceIndex(id);
        if (index < 0)
            index = m_pParticleTraceManager->Add(id);
        if (index < 0)
            return false;
        XJParticleTrace* trace = m_pParticleTraceManager->GetParticleTrace(index);
        if (!trace)
            return false;
        if (type == 117 && !trace->ApplyPropertyGroup(group, m_pParticleTraceManager))
            return SetError(Location(2628), kErrGeneral, "Error applying particle trace settings");
        if (type == 118)
        {
            XJParticleTraceAttributes* attributes = m_pParticleTraceManager->GetAttributes(index);
            if (!attributes || !attributes->ApplyPropertyGroup(group))
                return SetError(Location(2656), kErrGeneral,
                                "Error applying particle trace attributes");
        }
        if (type == 124 && !trace->GetMethod()->ApplyPropertyGroup(group))
            return SetError(Location(2686), kErrGeneral,
                            "Error applying particle trace method settings");
        return true;
    }

    case 119:
    {
        // Target 1 is the owner kind, 2 the model and 3 the part. For kinds 1 to 4 the third is
        // the ID of the derived object, and the model ID is not used beyond the test that it is
        // present.
        const int kind = TargetOf(group, 1);
        const int modelID = TargetOf(group, 2);
        const int partID = TargetOf(group, 3);
        if (modelID == kNoContext || partID == kNoContext)
            return false;
        XJFrameSetPartAttributes* attributes = nullptr;
        if (kind == 0)
        {
            XJIdQuad identity;
            identity.partID = partID;
            identity.modelID = modelID;
            attributes = FindPartAttributes(identity);
            if (!attributes)
            {
                XJFrameSetPartAttributes* record = new (std::nothrow) XJFrameSetPartAttributes;
                if (!record)
                    return SetAllocError(Location(2725));
                record->SetFrameSet(this);
                // The index passed is the count before the add, which is the place of a record
                // appended at the end: with four records present it is 4.
                InitPartAttributes(identity, m_partAttributes.GetNumItems(), *record);
                OnPartAttributesCreated(record);
                // The IDs are set after the defaults and the hook, so neither can leave the record
                // under another identity. If they went wrong, FindPartAttributes() would not find
                // the record for the next group of this part.
                record->SetPartIDs(partID, modelID);
                if (AddPartAttributes(record) < 0)
                    return SetAllocError(Location(2725));
                attributes = record;
            }
        }
        else if (kind >= 1 && kind <= 4)
        {
            int index = -1;
            XJDerivedObjectList* list = nullptr;
            // Kind 2 with part 7 means the cut plane with ID 7. It is added when not there yet, so
            // its part attributes may come before its own settings in the tree. The default branch
            // is kind 4, as the range test above admits nothing else.
            switch (kind)
            {
            case 1:
                index = IndexOrAdd(*m_pIsoSurfaceManager, partID);
                list = &m_pIsoSurfaceManager->GetList();
                break;
            case 2:
                index = IndexOrAdd(*m_pCutPlaneManager, partID);
                list = &m_pCutPlaneManager->GetList();
                break;
            case 3:
                index = IndexOrAdd(*m_pCutSurfaceManager, partID);
                list = &m_pCutSurfaceManager->GetList();
                break;
            default:
                index = IndexOrAdd(*m_pIsoVolumeManager, partID);
                list = &m_pIsoVolumeManager->GetList();
                break;
            }
            if (index < 0)
                return false;
            attributes = list->GetPartAttributes(index);
        }
        // A kind outside 0 to 4 has left attributes null and is reported here, with the same error
        // as attributes that refuse the group.
        if (!attributes || !attributes->ApplyPropertyGroup(group))
            return SetError(Location(2821), kErrInterface,
                            "Error applying Part Attribute settings");
        return true;
    }

    case 120:
        if (!m_pMirrorHandler->ApplyPropertyGroup(group))
            return SetError(Location(2331), kErrInterface,
                            "Error applying Mirror Handler settings");
        return true;

    case 123:
        if (!m_pAnnotationManager->ApplyPropertyGroup(group))
            return SetError(Location(2698), kErrInterface);
        return true;

    default:
        // Types the engine does not know: a subclass may own them.
        if (type > 499)
            ApplyPropertyGroup(group);
        // The result of the call above is dropped on purpose of this return: ApplyPropertyGroup()
        // of this class answers false for types above 499, and that must not stop the restore.
        // Unknown types up to 499 are passed over silently.
        return true;
    }
}

// Updates a level of a legend that already exists. Unlike the first pass it creates nothing, so a
// level group whose legend is not there makes the restore fail.
bool XJFrameSet::ApplyLegendLevelGroup(const XJPropertyGroup& group)
{
    using namespace XJFrameSetGroupsImpl;
    const int legendType = TargetOf(group, 1);
    XJResultID id = ResultOf(group, 2);
    const int level = TargetOf(group, 4);
    if (id.resultID == kNoContext || level < 0 || level == kNoContext)
        return false;
    XJColorLegend* legend = GetColorLegend(legendType, id);
    // Levels count from 0: a legend with 10 levels takes 0 to 9, and 10 is refused. Negative
    // values were turned away above, so GetLevel() gets an index within the legend's count.
    if (!legend || level >= legend->GetNumLevels())
        return false;
    if (!legend->GetLevel(level).ApplyPropertyGroup(group))
        return SetError(Location(2867), kErrGeneral, "Error applying Legend Level Settings");
    return true;
}

bool XJFrameSet::ApplyAllPropertyGroups(const XJPropertyGroup& parent)
{
    // Nothing is rolled back on failure: groups applied before the failing one keep their effect,
    // and those after it are not tried.
    const int n = parent.GetNumSubGroups();
    for (int i = 0; i < n; ++i)
    {
        const XJPropertyGroup* group = parent.GetSubGroup(i);
        if (!group || group->GetType() == 111)
            continue;
        if (!ApplyGroupFirstPass(*group, group->GetType()))
            return false;
    }
    // Legend levels wait for this second pass because a level group may stand before its legend in
    // the tree. By now the legends the tree names exist and have taken their settings, which the
    // check of the level index depends on.
    for (int i = 0; i < n; ++i)
    {
        const XJPropertyGroup* group = parent.GetSubGroup(i);
        if (group && group->GetType() == 111 && !ApplyLegendLevelGroup(*group))
            return false;
    }
    return true;
}
