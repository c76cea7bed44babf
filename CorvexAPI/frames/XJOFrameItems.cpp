// Item queries of frames and frame sets go to the part whose identity the
// item carries; the part answers them.
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"

// Validity for the item type is checked before the part is looked up, so an unusable item never
// reaches a part. A false result covers an invalid item, a part not found and a part that could
// not answer alike.
bool XJFrame::GetItemPosition(int itemType, const XJPartItem& item, const XJVector& offset,
                              XJVector& position) const
{
    if (!item.IsValid(itemType))
        return false;
    const XJPart* part = FindPart(item);
    return part && part->GetItemPosition(itemType, item, offset, position);
}

bool XJFrame::GetItemPositionTransformed(int itemType, const XJPartItem& item,
                                         const XJVector& offset, XJVector& position) const
{
    // The transformed query wants an item that names its part in full: geometry, part and model
    // must all be defined. The state ID is not asked for.
    if (!item.IsValid(itemType) || item.geometryID < 0 || item.partID < 0 || item.modelID < 0)
        return false;
    const XJPart* part = FindPart(item);
    return part && part->GetItemPositionTransformed(itemType, item, offset, position);
}

bool XJFrame::GetItemValue(int itemType, const XJPartItem& item, float& value,
                           bool& interpolated) const
{
    // Set before any check, so a caller that ignores a false result from the checks here still
    // finds the largest float as "no value" and not an old number.
    value = 3.4028235e38f;
    interpolated = false;
    if (!item.IsValid(itemType))
        return false;
    const XJPart* part = FindPart(item);
    return part && part->GetItemValue(itemType, item, value, interpolated);
}

bool XJFrameSet::GetItemPosition(int i, int itemType, const XJPartItem& item,
                                 const XJVector& offset, XJVector& position) const
{
    // A frame index out of range or an empty frame slot gives false, as an unknown item does.
    const XJFrame* frame = i >= 0 && i < GetNumFrames() ? GetFrame(i) : nullptr;
    return frame && frame->GetItemPosition(itemType, item, offset, position);
}

bool XJFrameSet::GetItemPositionTransformed(int i, int itemType, const XJPartItem& item,
                                            const XJVector& offset, XJVector& position) const
{
    const XJFrame* frame = i >= 0 && i < GetNumFrames() ? GetFrame(i) : nullptr;
    return frame && frame->GetItemPositionTransformed(itemType, item, offset, position);
}
