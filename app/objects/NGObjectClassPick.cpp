/*
 * Turns a pick into a property value and looks up the normal of a picked polygon. OnPick() takes
 * the pick's first item, builds an item value for the given property and hands it to
 * SetPropertyValue(), which applies it to the selected objects. TakesItemType() guards that path
 * with the flags of the property's entry. GetPickedNormal() stands apart: it changes no object and
 * reads only the frame set it is given.
 */
#include "NGObjectClass.h"

#include "NGGlobals.h"
#include "NGUILink.h"

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOObject.h"
#include "XJOPart.h"
#include "XJOPick.h"

#include <memory>

namespace ng_object_class_pick
{
// Whether the entry offers the item type.
bool TakesItemType(const NGPropInfoItemSpec* info, int type)
{
    switch (type)
    {
    case NGPropValItemSpec::kNode:
        return true;
    case NGPropValItemSpec::kElement:
        return info->m_bElementAllowed;
    case NGPropValItemSpec::kElementNode:
        return info->m_bElementNodeAllowed;
    case NGPropValItemSpec::kCoordinate:
        return info->m_bCoordinateAllowed;
    default:
        return false;
    }
}
} // namespace ng_object_class_pick

// Returns 0 when the pick is not used: no item, a property that takes no items, or a type the
// entry refuses. 1 means that a value was handed on.
int NGObjectClass::OnPick(int propertyID, int itemType, const XJPickResult* pick)
{
    const XJPickItem* item = pick ? pick->GetFirstItem() : nullptr;
    if (!item)
        return 0;
    auto* info = dynamic_cast<NGPropInfoItemSpec*>(FindPropInfo(propertyID));
    if (!info)
        return 0;
    std::unique_ptr<NGPropVal> made(info->CreateValue(true));
    auto* value = dynamic_cast<NGPropValItemSpec*>(made.get());
    if (!value)
        return XJAllocationError("NGObjectClass::OnPick()", "NGObjectClass", __LINE__);
    // A derived surface or volume has no items of the model: only its
    // point counts.
    const int partType = item->m_nPartType;
    const bool derived = partType >= XJPart::kIsoSurface && partType <= XJPart::kIsoVolume;
    // The type is replaced before the check: a node pick on an iso surface is tested as
    // kCoordinate, so an entry without coordinates refuses it.
    const int type = derived ? int(NGPropValItemSpec::kCoordinate) : itemType;
    if (!ng_object_class_pick::TakesItemType(info, type))
        return 0;
    if (type == NGPropValItemSpec::kCoordinate)
    {
        value->SetItemType(type);
        value->SetCoordinate(item->m_coordinate);
    }
    else
    {
        const XJIntPair& picked = type == NGPropValItemSpec::kNode ? item->m_node : item->m_element;
        // The second number is preferred unless it is negative: (12, 305) sets 305 with byID true,
        // (12, -1) sets 12 with byID false.
        const bool byID = picked.second >= 0;
        XJPartItem partItem;
        item->GetItemIDByType(partItem, type);
        value->SetItemType(type);
        value->SetItem(item->m_part.first, byID ? picked.second : picked.first, byID, partItem);
    }
    SetPropertyValue(propertyID, value, 0);
    if (NGUILink* link = NGGetUILink())
        link->ObjectPropertyChanged(GetTypeID(), propertyID);
    return 1;
}

// False leaves *normal untouched. True may also mean the default (0, 0, 1), which stands when the
// part has no polygon normals or the polygon index is out of range.
bool NGObjectClass::GetPickedNormal(const XJFrameSet* frameSet, const XJPickItem& item,
                                    XJVector* normal)
{
    // The engine checks no index here: a pick from another frame set, or
    // one that outlived a regeneration, must not reach past the arrays.
    const int frameIndex = item.m_frame.first;
    if (!frameSet || frameIndex < 0 || frameIndex >= frameSet->GetNumFrames())
        return false;
    const XJFrame* frame = frameSet->GetFrame(frameIndex);
    const int partIndex = item.m_part.first;
    if (!frame || partIndex < 0 || partIndex >= frame->GetNumParts())
        return false;
    const XJPart* part = frame->GetPart(partIndex);
    if (!part)
        return false;
    *normal = XJVector(0.0f, 0.0f, 1.0f);
    const XJDisplayNodes* nodes = part->GetDisplayNodes();
    const XJNormals* normals = nodes ? nodes->GetPolygonNormals() : nullptr;
    if (normals && item.m_iPolygonIndex >= 0 && item.m_iPolygonIndex < normals->GetNumNormals())
        normals->Get(item.m_iPolygonIndex, normal);
    return true;
}
