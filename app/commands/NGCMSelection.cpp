/*
 * Changes the selection held by the active view case's selection manager. Selecting an element or
 * node also needs an active view, since the item is looked up in the frame that view shows, while
 * the switches, deleting and clearing need the case alone and get its manager through
 * CaseSelection. After a change the user interface is told through SelectionManagerChanged, and
 * then the command is logged and reported. Indices are zero-based in the code and one-based in
 * logs and messages.
 */
#include "NGCMSelection.h"

#include "NGCommandIds.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJOFrame.h"
#include "XJOGeometryMath.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOValueTypes.h"
#include "XJOView.h"

namespace ng_cm_selection
{
// Item types of the selection.
enum
{
    kNodeType = 1,
    kPolygonType = 2,
    kElementType = 4,
    kElementNodeType = 5,
    kCoordinateType = 11
};

// The value 255 asks for the opposite of the current setting. With current true, 255 gives false,
// 0 gives false and 1 gives true.
bool Toggled(XJTristate value, bool current)
{
    return value == 255 ? !current : value != 0;
}
} // namespace ng_cm_selection

NGCMSelection::NGCMSelection()
{
    SetClassName("NGCMSelection");
}

NGCMSelection::~NGCMSelection() = default;

int NGCMSelection::ModeItemType(const XJString& word)
{
    using namespace ng_cm_selection;
    if (word == "element")
        return kElementType;
    if (word == "elementnode")
        return kElementNodeType;
    if (word == "polygon")
        return kPolygonType;
    if (word == "3dcoordinate")
        return kCoordinateType;
    return kNodeType;
}

// Serves four commands. The caller gives either an index or an id and passes -1 for the other. The
// case's item type is set before the lookup, so it has changed even when the item is then not
// found.
unsigned int NGCMSelection::SelectItem(int commandID, bool nodes, int index, int id, int partID)
{
    NGCommandScope scope(this, commandID);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    XJView* view = GetActiveView(true);
    if (!viewCase || !view)
        return kStatusNotStarted;
    viewCase->SetSelectItemType(nodes ? ng_cm_selection::kNodeType : ng_cm_selection::kElementType);
    XJSelectionManager* selection = viewCase->GetSelectionManager();
    if (XJFrame* frame = view->GetCurrentFrame())
    {
        // Both pairs hold an index first and an id second. The part is addressed by its id alone,
        // so its index is always -1.
        XJIntPair item(index, id);
        const XJIntPair part(-1, partID);
        // A case without a selection manager ends in the same "not found" error as an unknown
        // item.
        const bool found =
            selection && (nodes ? selection->SelectNodeInFrame(frame, item, part, -1)
                                : selection->SelectElementInFrame(frame, item, part, -1));
        if (!found)
            return ReportError(nodes ? "Node not found" : "Element not found");
    }
    // An index is logged and shown one higher, so index 0 appears as 1, while an id is shown
    // unchanged.
    const bool byIndex = index >= 0;
    LogCommandInt2(byIndex ? index + 1 : id, partID);
    if (NGUILink* link = GetUILink())
        link->SelectionManagerChanged(true);
    RedrawActiveView(false);
    const char* what = nodes ? (byIndex ? "Node index: %d selected" : "Node ID: %d selected")
                             : (byIndex ? "Element index: %d selected" : "Element ID: %d selected");
    return PrintInfo(what, byIndex ? index + 1 : id);
}

unsigned int NGCMSelection::Element(int id, int partID)
{
    return SelectItem(kNGCmdSelectionElement, false, -1, id, partID);
}

unsigned int NGCMSelection::Elementindex(int index, int partID)
{
    return SelectItem(kNGCmdSelectionElementindex, false, index, -1, partID);
}

unsigned int NGCMSelection::Node(int id, int partID)
{
    return SelectItem(kNGCmdSelectionNode, true, -1, id, partID);
}

unsigned int NGCMSelection::Nodeindex(int index, int partID)
{
    return SelectItem(kNGCmdSelectionNodeindex, true, index, -1, partID);
}

// The ray goes to the view, which does the picking, so no case is asked for here. A miss is not an
// error: the command is logged as usual and the message ends in "No hit".
unsigned int NGCMSelection::Pick(const XJVector& point, const XJVector& direction)
{
    NGCommandScope scope(this, kNGCmdSelectionPick);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusNotStarted;
    // A command file may pick before anything drew the view: the shown
    // frame's cut planes and iso objects are brought up to date as a draw
    // would (only those whose settings changed are computed; a blocked
    // frame set is left alone, as the draw leaves it).
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    if (frameSet && !frameSet->IsBlocked())
    {
        const XJFrameRef* shown = view->GetCurrentFrameRef();
        XJFramePosition position;
        position.frameSetIndex = shown->frameSetIndex;
        position.frameIndex = shown->frameIndex;
        position.time = shown->time;
        frameSet->UpdateLegendRanges(&position);
    }
    // Picked as a click would be: the case's selection takes the hit.
    XJPickResult result;
    const bool hit = view->PickAlongRay(point, direction, &result, true, true, 2) > 0;
    // Sent after a miss as well as after a hit.
    if (NGUILink* link = GetUILink())
        link->SelectionManagerChanged(true);
    RedrawActiveView(false);
    LogCommandFormatted("%f %f %f, %f %f %f", point.x, point.y, point.z, direction.x, direction.y,
                        direction.z);
    return PrintInfo("Picking with rayPt: <%g %g %g> and rayVec: <%g %g %g>: %s", point.x, point.y,
                     point.z, direction.x, direction.y, direction.z, hit ? "Hit" : "No hit");
}

unsigned int NGCMSelection::Mode(const XJString& word)
{
    NGCommandScope scope(this, kNGCmdSelectionMode);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kStatusError;
    const int type = ModeItemType(word);
    viewCase->SetSelectItemType(type);
    if (NGUILink* link = GetUILink())
        link->SelectionManagerChanged(false);
    // ModeItemType turns an unknown word into the node type, so the log and the message name the
    // mode that took effect: "abc" is logged as "node" and reported as "Setting selection mode to
    // nodes".
    const XJString shown = type == ng_cm_selection::kNodeType ? XJString("node") : word;
    LogCommandFormatted("%s", ~shown);
    return PrintInfo("Setting selection mode to %ss", ~shown);
}

unsigned int NGCMSelection::Multiselect(XJTristate on)
{
    return Switch(kNGCmdSelectionMultiselect, on);
}

unsigned int NGCMSelection::Toggleselect(XJTristate on)
{
    return Switch(kNGCmdSelectionToggleselect, on);
}

// Each code is stored ahead of the check it belongs to, so an early return needs no further
// assignment. It still reads 16 after success, so callers may use it only when the pointer is
// null. A case without a selection manager also gives null with 16.
XJSelectionManager* NGCMSelection::CaseSelection(unsigned int& status)
{
    status = 17;
    if (!RequireProject())
        return nullptr;
    status = 16;
    NGViewCase* viewCase = GetActiveCase(true);
    return viewCase ? viewCase->GetSelectionManager() : nullptr;
}

// The command id decides which of the two settings is read and written. The current value has to
// be read first because a toggle request is worked out from it.
unsigned int NGCMSelection::Switch(int commandID, XJTristate on)
{
    NGCommandScope scope(this, commandID);
    unsigned int status = 0;
    XJSelectionManager* selection = CaseSelection(status);
    if (!selection)
        return status;
    const bool multi = commandID == kNGCmdSelectionMultiselect;
    const bool value = ng_cm_selection::Toggled(on, multi ? selection->GetMultiSelect()
                                                          : selection->GetToggleSelect());
    if (multi)
        selection->SetMultiSelect(value);
    else
        selection->SetToggleSelect(value);
    if (NGUILink* link = GetUILink())
        link->SelectionManagerChanged(false);
    // The resulting value is logged, not the request: a toggle that switched the setting on is
    // logged as on.
    LogCommandOnOff(value);
    return PrintInfo(multi ? "Multi select %s" : "Toggle select %s",
                     value ? "enabled" : "disabled");
}

unsigned int NGCMSelection::Deleteitem(int index)
{
    NGCommandScope scope(this, kNGCmdSelectionDeleteitem);
    unsigned int status = 0;
    XJSelectionManager* selection = CaseSelection(status);
    if (!selection)
        return status;
    const int count = selection->GetNumItems();
    // With three items selected, index 3 is refused as item 4 of 1 to 3. An empty selection has
    // its own message, as a range of 1 to 0 would tell the user nothing.
    if (index < 0 || index >= count)
    {
        if (count == 0)
            return ReportError("Cannot delete item %d, nothing is selected", index + 1);
        return ReportError("Cannot delete item %d, the selection holds items 1 to %d", index + 1,
                           count);
    }
    selection->Remove(index);
    if (NGUILink* link = GetUILink())
        link->SelectionManagerChanged(false);
    LogCommandInt(index + 1);
    return PrintInfo("Deleting item with index %d", index + 1);
}

unsigned int NGCMSelection::Clear()
{
    NGCommandScope scope(this, kNGCmdSelectionClear);
    unsigned int status = 0;
    XJSelectionManager* selection = CaseSelection(status);
    if (!selection)
        return status;
    selection->Clear();
    if (NGUILink* link = GetUILink())
        link->SelectionManagerChanged(false);
    LogCommand();
    return PrintInfo("Current selection cleared");
}
