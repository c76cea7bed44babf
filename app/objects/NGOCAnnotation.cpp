/*
 * Defines the annotation object class: its subtypes, its property table and the life of its
 * objects. AddNewAnnotation makes an object together with its engine annotation, while
 * SyncWithObjectIDArray brings the objects in line with annotations that already exist. GetFreeID
 * keeps the ids of both sides apart, and FindAnchorsAgain has the objects look up their stored
 * positions once more. The frame set the class belongs to supplies the annotation manager, the
 * first frame and the database.
 */
#include "NGOCAnnotation.h"

#include "NGObjectClassRows.h"
#include "NGPOAnnotation.h"
#include "NGStoredItems.h"

#include "XJOAnnotations.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"

#include <iterator>
#include <memory>
#include <new>

namespace ng_oc_annotation
{
using I = NGPropInfo;
using R = NGPropRow;
// Single bits, so that one row can serve several subtypes: kDistance | kAngle is 6. The values
// must match the subtypes the constructor registers.
constexpr int kNote = 1;
constexpr int kDistance = 2;
constexpr int kAngle = 4;
// The ids do not follow the row order (320 stands before 306), so a row's place cannot be worked
// out from its id. In the enum rows each choice is number:keyword:label, and the numbers may have
// gaps or run backwards, as in the angle unit with 1 before 0.
const NGPropRow kRows[] = {
    NGPlainRow(I::kBool, 302, "visible", "Visible", 2, 0, 0,
               "Toggle if the selected annotation is visible or not."),
    NGSeparatorRow(0),
    // There is no item 2.
    NGEnumRow(303, "notetype", "Note type:", 5, 0, R::kDrives,
              "0:text:Text|1:coordinate:Coordinate|3:scalar:Scalar",
              "Select type of note annotation", kNote),
    NGPlainRow(I::kString, 304, "text", "Text:", 12, 0, 0,
               "If annotation note type is Text, the text can be entered here.", kNote),
    NGSeparatorRow(0, kNote),
    NGPlainRow(I::kItemSpec, 305, "note anchor", "Position:", 17, 0, 0,
               "Select type of positioning of annotation note.", kNote),
    NGPlainRow(I::kItemSpec, 307, "distpos1", "Start:", 17, 0, R::kNodeOrCoordinate,
               "Type or select start position for distance annotation.", kDistance),
    NGSeparatorRow(0, kDistance),
    NGPlainRow(I::kItemSpec, 308, "distpos2", "End:", 17, 0, R::kNodeOrCoordinate,
               "Type or select end position for distance annotation.", kDistance),
    // The keyword is spelt so in every saved command.
    NGPlainRow(I::kItemSpec, 318, "angel pos1", "Start:", 17, 0, R::kNodeOrCoordinate,
               "Type or select start position for angle annotation.", kAngle),
    NGSeparatorRow(0, kAngle),
    NGPlainRow(I::kItemSpec, 319, "angle pos2", "Center:", 17, 0, R::kNodeOrCoordinate,
               "Type or select center/base position for angle annotation.", kAngle),
    NGSeparatorRow(0, kAngle),
    NGPlainRow(I::kItemSpec, 320, "angle pos3", "End:", 17, 0, R::kNodeOrCoordinate,
               "Type or select end position for angle annotation.", kAngle),

    NGPlainRow(I::kBool, 306, "distline", "Draw distance line", 2, 1, 0,
               "Toggle distance line on or off for selected distance annotation.", kDistance),
    NGEnumRow(309, "angle unit", "Angle unit in label:", 3, 1, R::kAtOnce,
              "1:degrees:Degrees|0:radians:Radians",
              "Select what unit to be used for the angle in the label for selected angle "
              "annotation.",
              kAngle),
    NGEnumRow(310, "angle linewidth", "Line width:", 5, 1, R::kKeepItemLabels,
              "1:1:1|2:2:2|3:3:3|4:4:4|5:5:5",
              "Select line width for the lines of selected angle annotation.", kAngle),
    NGPlainRow(I::kBool, 311, "angle line", "Draw angle line", 2, 1, 0,
               "Toggle angle line on or off for selected angle annotation.", kAngle),
    NGPlainRow(I::kBool, 312, "angle arch", "Draw angle arch", 2, 1, 0,
               "Toggle angle arch on or off for selected angle annotation.", kAngle),
    NGPlainRow(I::kBool, 313, "angle markers", "Draw angle markers", 2, 1, 0,
               "Toggle angle markers on or off for selected angle annotation.", kAngle),
    NGPlainRow(I::kBool, 322, "label drawbackground", "Draw background", 2, 1, 0,
               "Toggle background on or off for selected annotation."),
    NGPlainRow(I::kBool, 327, "forcedisplay", "Always draw annotation", 2, 1, 0,
               "If enabled, the annotation will always be drawn, even if behind other objects",
               kDistance | kAngle),
    NGLimitRow(I::kFloat, 314, "angle archpos", "Angle arch position:", 10, 1, R::kSliderRange, 0,
               100, 0.05,
               "Adjust position of arch. (Distance from the center to the arch relative to the "
               "shortest leg, in percent.",
               kAngle),
    NGSeparatorRow(1),
    NGPlainRow(I::kColor, 323, "label textcolor", "Label text color:", 15, 1, 0,
               "Type or select label font color for selected annotation."),
    NGPlainRow(I::kColor, 324, "label backgroundcolor", "Label background color:", 15, 1, 0,
               "Type or select label background color for selected annotation."),
    NGPlainRow(I::kColor, 325, "label bordercolor", "Label border color:", 15, 1, 0,
               "Type or select label border color for selected annotation."),
    NGPlainRow(I::kColor, 326, "label markercolor", "Label marker color:", 15, 1, 0,
               "Type or select label marker color for selected annotation."),
    NGSeparatorRow(1, kAngle),
    NGPlainRow(I::kColor, 315, "angle linecolor", "Line color:", 15, 1, 0,
               "Type or select line color for selected annotation.", kAngle),
    NGPlainRow(I::kColor, 316, "angle arccolor", "Arc color:", 15, 1, 0,
               "Type or select arc color for selected annotation.", kAngle),
    NGPlainRow(I::kColor, 317, "angle markerscolor", "Markers color:", 15, 1, 0,
               "Type or select markers color for selected annotation.", kAngle),
};
} // namespace ng_oc_annotation

// The numbers 1, 2 and 4 are the bits the rows of the property table are marked with; a new
// subtype needs the next free bit and rows that name it.
NGOCAnnotation::NGOCAnnotation() : NGObjectClass(128)
{
    AddSubType(1, "Note");
    AddSubType(2, "Distance");
    AddSubType(4, "Angle");
}

NGOCAnnotation::~NGOCAnnotation() = default;

int NGOCAnnotation::BuildPropInfoTable()
{
    AddTab(0, "Attachment");
    AddTab(1, "Appearance");
    SetClassKeyword("annotation");
    // The count is taken from the array itself, so rows can be added or removed without changing
    // anything here. The result is 1 when the rows were appended and 0 when not.
    return AppendRows(ng_oc_annotation::kRows, static_cast<int>(std::size(ng_oc_annotation::kRows)))
               ? 1
               : 0;
}

int NGOCAnnotation::OnPick(int propertyID, int itemType, const XJPickResult* pick, XJFrameSet*)
{
    // The frame set is not needed for annotations; the base class handles the pick without it.
    return NGObjectClass::OnPick(propertyID, itemType, pick);
}

NGPropertiesObject* NGOCAnnotation::CreatePropertiesObject()
{
    // Gives a bare object, or null when memory runs out. Unlike in AddNewAnnotation, no class, id,
    // name or subtype is set here.
    return new (std::nothrow) NGPOAnnotation;
}

NGPOAnnotation* NGOCAnnotation::AddNewAnnotation(const XJString& name, int type)
{
    // Held by the smart pointer until the class takes it, so every early return frees it.
    std::unique_ptr<NGPOAnnotation> object(new (std::nothrow) NGPOAnnotation);
    if (!object)
        return nullptr;
    // The class, name, subtype and id are all set before CreateAnnotation runs, so that it works
    // on an object that is already identified.
    object->SetObjectClass(this);
    object->SetName(name);
    // The annotation type and the subtype bit are different numberings: an angle is type 5 but is
    // registered as subtype 4. Any other type gets subtype 0, and CreateAnnotation then decides
    // whether it can be made.
    object->SetClassSubType(type == 1   ? NGPOAnnotation::kNote
                            : type == 2 ? NGPOAnnotation::kDistance
                            : type == 5 ? NGPOAnnotation::kAngle
                                        : 0);
    // Asked for while the object is not yet in the class, so it cannot collide with itself.
    object->SetID(GetFreeID());
    object->CreateValues();
    if (!object->CreateAnnotation(type))
        return nullptr;
    // Follows the creation, because only now is there an annotation to read the values from.
    object->ReadValues();
    // Taken before release empties the smart pointer. The class owns the object from then on, so
    // the caller must not delete the returned pointer.
    NGPOAnnotation* added = object.get();
    AddPropertiesObject(object.release());
    return added;
}

bool NGOCAnnotation::SyncWithObjectIDArray(const XJIntArray& ids)
{
    // Comes first, so that the loop below sees the objects as they stand after the match. The loop
    // runs even when this fails, and the failure is still returned.
    const bool ok = NGObjectClass::SyncWithObjectIDArray(ids);
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
    {
        auto* object = dynamic_cast<NGPOAnnotation*>(GetPropertiesObject(i));
        const XJAnnotation* annotation = object ? object->GetAnnotation() : nullptr;
        // Objects of another type, or without an annotation behind them, are left as they are.
        if (!annotation)
            continue;
        object->UpdateSubtype();
        // Only a blank name is filled in, so a name already given to the object survives every
        // sync.
        if (object->GetName().IsBlank())
            object->SetName(annotation->GetName());
    }
    return ok;
}

int NGOCAnnotation::GetFreeID() const
{
    XJFrameSet* frameSet = GetFrameSet();
    const XJAnnotationManager* manager = frameSet ? frameSet->GetAnnotationManager() : nullptr;
    int id = 0;
    // An id must be free among the objects and in the engine's manager alike. With objects 0 and 1
    // and an engine annotation 2 the result is 3; with only 0 and 2 taken the gap at 1 is used.
    // Without a frame set only the objects count.
    while (FindPropertiesObject(id) || (manager && manager->FindAnnotation(id) >= 0))
        ++id;
    return id;
}

int NGOCAnnotation::FindAnchorsAgain()
{
    XJFrameSet* frameSet = GetFrameSet();
    const XJFrame* frame =
        frameSet && frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
    const XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    // With no frame or database nothing can be looked up, so 0 means either that all positions
    // were found or that none were tried.
    if (!frame || !database)
        return 0;
    // One finder on the first frame serves all the objects.
    NGStoredItemFinder finder(frame, database->GetMetaData());
    int gone = 0;
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
    {
        auto* object = dynamic_cast<NGPOAnnotation*>(GetPropertiesObject(i));
        // Counts the objects whose positions could not be found again; they stay in the class, and
        // the caller learns only their number.
        if (object && !object->FindPositionsAgain(finder))
            ++gone;
    }
    return gone;
}
