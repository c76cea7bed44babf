/*
 * Creates and deletes the annotations of the active case and builds annotations from selected
 * items. The selection path goes through New for each annotation, takes the object New has just
 * appended, and then fills its anchor properties from the selected items, one for a note, two for
 * a distance and three for an angle. Property values are changed in two steps, first in the value
 * object and then by applying it to the annotation. The user interface is told of added, deleted
 * and newly selected objects by kind 128.
 */
#include "NGCMAnnotation.h"
#include "NGGlobals.h"

#include "NGCommandIds.h"
#include "NGOCAnnotation.h"
#include "NGObjectNames.h"
#include "NGPOAnnotation.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOView.h"

namespace ng_cm_annotation
{
// Selection item types.
enum
{
    // These numbers are compared with the selection manager's item type and passed on to
    // GetPartItem and GetItemPosition, so they must agree with the library's own.
    kNodeItem = 1,
    kPolygonItem = 2,
    kElementItem = 4,
    kElementNodeItem = 5,
    kCoordinateItem = 11
};

// The anchor properties of item i of an annotation of the type.
int AnchorProperty(int type, int i)
{
    // The index i must be below the number of anchors of the type: 0 for a note, up to 1 for a
    // distance, up to 2 for an angle. Type 2 with i = 1 gives 308. A type other than 1 and 2 reads
    // the angle table, so callers check the type first.
    static const int distance[2] = {307, 308};
    static const int angle[3] = {318, 319, 320};
    if (type == 1)
        return 305;
    return type == 2 ? distance[i] : angle[i];
}

} // namespace ng_cm_annotation

NGCMAnnotation::NGCMAnnotation()
{
    SetClassName("NGCMAnnotation");
    // Its commands act on the objects of kind 128 (annotations).
    m_iObjectClassType = 128;
}

NGCMAnnotation::~NGCMAnnotation() = default;

// The numbers are the type codes that New accepts. An unknown word gives 0, which New refuses.
int NGCMAnnotation::TypeOfWord(const XJString& word)
{
    if (word == "note")
        return 1;
    if (word == "distance")
        return 2;
    if (word == "angle")
        return 5;
    if (word == "line")
        return 3;
    return 0;
}

// The default branch serves type 3 and also unknown types; New checks the type before it asks for
// a name.
const char* NGCMAnnotation::DefaultName(int type)
{
    switch (type)
    {
    case 1:
        return "Note";
    case 2:
        return "Distance";
    case 5:
        return "Angle";
    default:
        return "Line";
    }
}

unsigned int NGCMAnnotation::New(const XJString& name, int type)
{
    NGCommandScope scope(this, kNGCmdAnnotationNew);
    if (!RequireProject())
        return kStatusNotStarted;
    if (type != 1 && type != 2 && type != 3 && type != 5)
        return ReportError("Illegal or no annotation type specified");
    auto* objectClass = dynamic_cast<NGOCAnnotation*>(GetCaseObjectClass(true));
    if (!objectClass)
        return kStatusNotStarted;
    const XJString typeName = NGTr(DefaultName(type));
    XJString base = name;
    // A name of blanks alone counts as no name, and the annotation is then named after its type.
    base.Trim();
    if (base.IsEmpty())
        base = typeName;
    // The name may be altered to be unique, so from here on the log and the message use finalName
    // and not the name passed in.
    const XJString finalName = objectClass->GetUniqueObjectName(base);
    NGPOAnnotation* object = objectClass->AddNewAnnotation(finalName, type);
    if (!object)
        return ReportError("Error adding new annotation, out of memory");
    LogCommandFormatted("\"%s\", %s", ~finalName, ~typeName);
    // The new annotation becomes the selected one before the interface is told of the change of
    // selection.
    objectClass->SetSelectionByObjectID(object->GetID(), true, false, false);
    NGUILink* link = GetUILink();
    if (link)
        link->ObjectSelectionChanged(128);
    // The status is kept, since the notice to the interface and the redraw still follow;
    // AddSelectedItems tests it.
    const unsigned int status = PrintInfo("Added new annotation \"%s\"", ~finalName);
    if (link)
        link->ObjectAddedDeleted(128);
    RedrawViewsOfActiveCase(false);
    return status;
}

unsigned int NGCMAnnotation::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdAnnotationDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* objectClass = GetCaseObjectClass(true);
    if (!objectClass)
        return kStatusNotStarted;
    // Names are found as for databases: by the earliest position of the
    // text in any letter case, a name equal to it preferred.
    XJStringArray names;
    objectClass->GetObjectNames(names);
    XJIntArray matches;
    const int count = NGFindObjectNames(names, name, partial, matches);
    // Several matches are not an error: the first is deleted and the warning tells the user how
    // many there were.
    const int first = count > 0 ? matches[0] : -1;
    if (first < 0)
        return ReportError("Couldn't find any annotations matching name \"%s\"", ~name);
    if (count > 1)
        PrintWarning("Multiple (%d) annotations matching name, selecting first match", count);
    LogCommandQuoted(name);
    // Must come before the removal below, while the class still holds the object at this position.
    // The position is removed even if the object there is not an NGPOAnnotation.
    if (auto* object = dynamic_cast<NGPOAnnotation*>(objectClass->GetPropertiesObject(first)))
        object->DeleteAnnotation();
    objectClass->RemovePropertiesObject(first);
    if (NGUILink* link = GetUILink())
        link->ObjectAddedDeleted(128);
    return PrintInfo("Deleted annotation \"%s\"", ~name);
}

unsigned int NGCMAnnotation::AddSelectedItems(int type)
{
    using namespace ng_cm_annotation;
    NGCommandScope scope(this, kNGCmdAnnotationAddselecteditems);
    if (!RequireProject())
        return kStatusNotStarted;
    // Lines, type 3, can be made by New but not from a selection, as AnchorProperty has no anchors
    // for them.
    if (type != 1 && type != 2 && type != 5)
        return ReportError("Unsupported annotation type");
    const int k = type == 1 ? 1 : type == 2 ? 2 : 3;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kStatusNotStarted;
    if (!viewCase->GetObjectClassManager())
        return ReportError("Invalid object class manager");
    auto* objectClass = dynamic_cast<NGOCAnnotation*>(GetCaseObjectClass(false));
    if (!objectClass)
        return ReportError("Invalid object class");
    XJView* view = GetActiveView(true);
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frame)
        return ReportError("No current frame");
    const XJSelectionManager* selection = viewCase->GetSelectionManager();
    const int n = selection ? selection->GetNumItems() : 0;
    const int itemType = selection ? selection->GetItemType() : 0;
    // Too few items for one annotation is told as information with status 1 and not reported as an
    // error.
    if (n < k)
    {
        PrintInfo("No items to be added as annotations");
        return 1;
    }
    int added = 0;
    // Takes the items in groups of k in the order of selection. Five items for a distance give the
    // pairs 0, 1 and 2, 3; the fifth is left unused.
    for (int start = 0; start + k <= n; start += k)
    {
        // Bit 16 in the status ends the whole command; annotations made in earlier rounds stay.
        if ((New(XJString(), type) & 16) != 0)
            return kStatusError;
        // Relies on New appending its object at the end of the class, so the last one is the one
        // just made.
        auto* object = dynamic_cast<NGPOAnnotation*>(
            objectClass->GetPropertiesObject(objectClass->GetNumPropertiesObjects() - 1));
        if (!object)
            return ReportError("Invalid object class");
        ++added;
        for (int i = 0; i < k; ++i)
        {
            const XJSelectItem* item = selection->GetItem(start + i);
            const int propertyID = AnchorProperty(type, i);
            const int index = object->FindValueIndex(propertyID);
            auto* spec = dynamic_cast<NGPropValItemSpec*>(object->GetValue(index));
            if (!item || !spec)
                return ReportError("Invalid object class");
            XJPartItem partItem;
            // Filled as an element item before the switch, because the note text further down
            // looks up the part with it whatever the item type.
            item->GetPartItem(partItem, kElementItem);
            switch (itemType)
            {
            case kNodeItem:
            case kElementNodeItem:
                // Items with a part type other than 0 are anchored at their picked coordinate and
                // not tied to a node.
                if (item->m_nPartType != 0)
                {
                    spec->SetItemType(NGPropValItemSpec::kCoordinate);
                    spec->SetCoordinate(item->m_coordinate);
                }
                else if (itemType == kElementNodeItem &&
                         item->m_nElementNode != XJPartItem::kNoSubIndex)
                {
                    // The element is already in partItem; adding the node's index within it makes
                    // the anchor an element node. Without such an index the plain node is used
                    // instead.
                    partItem.itemSubIndex = item->m_nElementNode;
                    spec->SetItemType(NGPropValItemSpec::kElementNode);
                    spec->SetItem(-1, partItem.itemIndex, false, partItem);
                }
                else
                {
                    item->GetPartItem(partItem, kNodeItem);
                    spec->SetItemType(NGPropValItemSpec::kNode);
                    spec->SetItem(-1, partItem.itemIndex, false, partItem);
                }
                break;
            case kPolygonItem:
            case kElementItem:
            {
                // The centre of the item as the frame displays it.
                XJPartItem centre;
                item->GetPartItem(centre, itemType);
                XJVector none, p;
                // An undefined vector is passed for the position that is not given. If the frame
                // cannot place the item, the picked coordinate takes over.
                none.SetUndefined();
                if (!frame->GetItemPosition(itemType, centre, none, p))
                    p = item->m_coordinate;
                spec->SetItemType(NGPropValItemSpec::kCoordinate);
                spec->SetCoordinate(p);
                break;
            }
            case kCoordinateItem:
                spec->SetItemType(NGPropValItemSpec::kCoordinate);
                spec->SetCoordinate(item->m_coordinate);
                break;
            default:
                return ReportError("Unsupported annotation item-type");
            }
            int status = 0;
            // Applied first and then read back, so that the value object shows what the annotation
            // took.
            object->ApplyValue(index, &status, nullptr);
            object->ReadValue(index, &status);
            if (type == 1)
            {
                // This text stays when the part is not found in the frame.
                XJString text("N/A");
                const XJPart* part = frame->FindPart(partItem);
                if (part)
                    part->GetSelectItemText(*item, nullptr, text);
                const int noteType = object->FindValueIndex(303);
                const int textIndex = object->FindValueIndex(304);
                if (NGPropVal* v = object->GetValue(noteType))
                {
                    // Property 303 is set to 0 and applied before the text goes into 304. Each is
                    // skipped if the annotation has no such value.
                    v->SetInt(0, nullptr);
                    object->ApplyValue(noteType, &status, nullptr);
                }
                if (NGPropVal* v = object->GetValue(textIndex))
                {
                    v->SetString(text);
                    object->ApplyValue(textIndex, &status, nullptr);
                }
            }
        }
    }
    // New redrew the views before the anchors were set, so they are drawn once more with the final
    // positions and texts.
    RedrawViewsOfActiveCase(false);
    if (added == 1)
        return PrintInfo("Added 1 new annotation");
    return PrintInfo("Added %d new annotations ", added);
}
