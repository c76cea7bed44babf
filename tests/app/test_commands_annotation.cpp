// The annotation commands on the plate example: new annotations and their
// names, deleting by name, distances and angles from the selected nodes,
// what the properties object moves between its values and the engine, and
// the groups that rebuild the case's annotations.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGOCAnnotation.h"
#include "NGObjectClass.h"
#include "NGPOAnnotation.h"
#include "NGPropVal.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOAnnotations.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <functional>
#include <memory>
#include <string>

namespace test_commands_annotation
{

// Fixture for commands that must keep two sides in step: the properties objects in the case's
// object class of type 128 and the engine annotations in its annotation manager. Tests run a
// command, cross from a name to its object with Object(), and from there to the engine through
// GetAnnotation(). Apply() edits one value and pushes it across; SelectNodes() fills the selection
// that "annotation addselecteditems" turns into annotations. A case has to be open before any
// helper that takes or uses one.
class AnnotationCommands : public app_test_env::CommandTest
{
  protected:
    static NGObjectClass* Annotations(NGViewCase* viewCase)
    {
        return viewCase->GetObjectClassManager()->FindByType(128);
    }
    static NGPOAnnotation* Object(NGViewCase* viewCase, const char* name)
    {
        NGObjectClass* objects = Annotations(viewCase);
        // The lookup takes the whole name: "Distance" is not found while only "Distance (2)" is
        // left. The tests rely on this null to prove that an object is gone. An object of another
        // class would give null too, through the cast.
        const int i = objects->FindObjectIndexByName(name);
        return i < 0 ? nullptr : dynamic_cast<NGPOAnnotation*>(objects->GetPropertiesObject(i));
    }
    // Applies a value of the object as the property pane would.
    static bool Apply(NGPOAnnotation* object, int propertyID,
                      const std::function<void(NGPropVal*)>& set)
    {
        const int index = object->FindValueIndex(propertyID);
        // The callback edits the value held by the object itself; ApplyValue then carries it to
        // the engine by the same index.
        NGPropVal* value = object->GetValue(index);
        if (!value)
            return false;
        set(value);
        // The status word is dropped and no update flags are requested, so callers learn only
        // success or refusal. After a refusal the engine's value is not read back here, so later
        // checks have to look at the engine.
        int status = 0;
        return object->ApplyValue(index, &status, nullptr);
    }
    // Selects the nodes of the indices (one-based) one after the other.
    bool SelectNodes(int count)
    {
        // Must come before the loop, so that each node joins the selection instead of replacing
        // the last one. The mode stays on afterwards, and a test may add further nodes with a
        // plain "selection nodeindex".
        if (Run("selection multiselect on") != 256)
            return false;
        // The command counts from one and the engine from zero: a count of 5 selects the item
        // indices 0 to 4.
        for (int i = 1; i <= count; ++i)
            if (Run("selection nodeindex " + std::to_string(i)) != 256)
                return false;
        return true;
    }
};

TEST_F(AnnotationCommands, NewNamesAndRefusals)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    // In these tests 256 is the answer of a command that did its work and 16 that of a refusal.
    EXPECT_EQ(Run("annotation new"), 16u);
    EXPECT_TRUE(Said("Illegal or no annotation type specified"));
    EXPECT_EQ(Run("annotation new \"\", circle"), 16u);

    // An empty name leaves the naming to the command, which takes it from the type and makes it
    // unique: "Distance", then "Distance (2)". The second call also shows that the type word may
    // be in any letter case.
    EXPECT_EQ(Run("annotation new \"\", distance"), 256u);
    EXPECT_EQ(Run("annotation new \"\", DISTANCE"), 256u);
    EXPECT_TRUE(Said("Added new annotation \"Distance (2)\""));
    EXPECT_EQ(Run("annotation new \"Where\", note"), 256u);
    XJAnnotationManager* manager = viewCase->GetAnnotationManager();
    // Two distances and one note: the two refused commands above must have added nothing.
    ASSERT_EQ(manager->GetNumAnnotations(), 3);
    // The first argument filters by annotation type: 2 counts distances, 1 counts notes.
    EXPECT_EQ(manager->GetNumAnnotations(2, -1), 2);

    // A new distance shows "Dist: " and is drawn through the model.
    NGPOAnnotation* second = Object(viewCase, "Distance (2)");
    ASSERT_NE(second, nullptr);
    auto* distance = dynamic_cast<XJAnnotationDistance*>(second->GetAnnotation());
    ASSERT_NE(distance, nullptr);
    // The lookup above proved the name on the object only; the engine annotation must carry the
    // same unique name. The ~ gives the characters, and std::string makes the check compare text
    // and not pointers.
    EXPECT_EQ(std::string(~distance->GetName()), "Distance (2)");
    EXPECT_EQ(std::string(~distance->GetPrefix()), "Dist: ");
    EXPECT_TRUE(distance->GetForceDisplay());
    EXPECT_EQ(second->GetClassSubType(), NGPOAnnotation::kDistance);

    EXPECT_EQ(Run("annotation delete Nowhere"), 16u);
    EXPECT_TRUE(Said("Couldn't find any annotations matching name \"Nowhere\""));
    // The name needs no quotes in spite of its space and brackets. From here on, second and
    // distance are not to be used, so the checks below go through the manager and a fresh lookup.
    EXPECT_EQ(Run("annotation delete Distance (2)"), 256u);
    EXPECT_TRUE(Said("Deleted annotation \"Distance (2)\""));
    EXPECT_EQ(manager->GetNumAnnotations(2, -1), 1);
    EXPECT_EQ(Object(viewCase, "Distance (2)"), nullptr);
}

// A name is found as a database's is: in any letter case, a name equal to
// the text preferred over longer names that start with it.
TEST_F(AnnotationCommands, DeleteFindsNamesInAnyCaseAndPrefersTheEqualOne)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("annotation new \"\", distance"), 256u);
    ASSERT_EQ(Run("annotation new \"\", distance"), 256u);
    ASSERT_EQ(Run("annotation new \"\", distance"), 256u);
    // Drops the messages of the three additions, so that the check for "Multiple" judges the
    // delete alone.
    ClearMessages();
    // All three names start with this text, but only "Distance" equals it, so it is taken without
    // a warning.
    EXPECT_EQ(Run("annotation delete distance"), 256u);
    EXPECT_FALSE(Said("Multiple"));
    EXPECT_EQ(Object(viewCase, "Distance"), nullptr);
    EXPECT_NE(Object(viewCase, "Distance (2)"), nullptr);

    // Two names with the text at the same place: the first, with a warning.
    ClearMessages();
    // Equals neither of the two names left, so there is no preferred one and the earlier,
    // "Distance (2)", goes.
    EXPECT_EQ(Run("annotation delete DIST"), 256u);
    EXPECT_TRUE(Said("Multiple (2) annotations matching name, selecting first match"));
    EXPECT_EQ(Object(viewCase, "Distance (2)"), nullptr);
    EXPECT_NE(Object(viewCase, "Distance (3)"), nullptr);
}

TEST_F(AnnotationCommands, FiveSelectedNodesMakeTwoDistances)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_TRUE(SelectNodes(5));
    ASSERT_EQ(viewCase->GetSelectionManager()->GetNumItems(), 5);
    // Nodes are used up in pairs in the order of selection: 0 with 1, 2 with 3. Node 4 has no
    // partner and is left out without an error.
    EXPECT_EQ(Run("annotation addselecteditems distance"), 256u);
    EXPECT_TRUE(Said("Added 2 new annotations "));
    XJAnnotationManager* manager = viewCase->GetAnnotationManager();
    ASSERT_EQ(manager->GetNumAnnotations(2, -1), 2);
    ASSERT_EQ(Annotations(viewCase)->GetNumPropertiesObjects(), 2);

    // Each distance runs between two of the nodes, as the frame shows them.
    const XJFrame* frame = NGGetActiveView()->GetCurrentFrame();
    const XJPart* part = frame->GetPart(0);
    for (int d = 0; d < 2; ++d)
    {
        auto* distance = dynamic_cast<XJAnnotationDistance*>(manager->GetAnnotation(d));
        ASSERT_NE(distance, nullptr);
        // Type 1 is an anchor tied to a picked node; a fixed coordinate gives 11, as
        // PropertiesReachTheEngine shows.
        EXPECT_EQ(distance->GetStartAnchor().GetType(), 1);
        // For d = 0 the pair is 0 and 1, for d = 1 it is 2 and 3.
        EXPECT_EQ(distance->GetStartAnchor().GetItem().itemIndex, 2 * d);
        EXPECT_EQ(distance->GetEndAnchor().GetItem().itemIndex, 2 * d + 1);
        XJVector s, e, expected;
        distance->GetPoints(XJVector(0, 0, 100), frame, s, e, nullptr);
        ASSERT_TRUE(part->GetNodePosition(expected, 2 * d, true));
        // GetPoints answers in the space of the model as shown, while the node position lacks the
        // part's own transformation. It has to be applied before comparing; a null matrix means
        // there is none.
        if (const XJMatrix4* m = part->GetTransformationMatrix())
            expected.TransformPoint(*m);
        EXPECT_EQ(s, expected);
        EXPECT_FALSE(e.IsUndefined());
        EXPECT_FALSE(distance->GetDistanceText(frame, s, e).IsEmpty());
    }

    // The case's groups rebuild both in an empty manager.
    XJPropertyGroupAPI parent;
    // Each annotation becomes one subgroup of parent. The comparison by index further down holds
    // only if the groups keep the manager's order.
    ASSERT_TRUE(manager->GetAllPropertyGroups(parent, 0));
    XJAnnotationManager rebuilt;
    for (int i = 0; i < parent.GetNumSubGroups(); ++i)
        ASSERT_TRUE(rebuilt.ApplyPropertyGroup(*parent.GetSubGroup(i)));
    ASSERT_EQ(rebuilt.GetNumAnnotations(2, -1), 2);
    for (int d = 0; d < 2; ++d)
    {
        auto* a = dynamic_cast<XJAnnotationDistance*>(manager->GetAnnotation(d));
        auto* b = dynamic_cast<XJAnnotationDistance*>(rebuilt.GetAnnotation(d));
        ASSERT_TRUE(a && b);
        // The ID must survive as well, not just the content: a rebuilt annotation with a fresh
        // number would fail here.
        EXPECT_EQ(a->GetID(), b->GetID());
        EXPECT_TRUE(a->GetStartAnchor().GetItem() == b->GetStartAnchor().GetItem());
        EXPECT_TRUE(a->GetEndAnchor().GetItem() == b->GetEndAnchor().GetItem());
        EXPECT_EQ(std::string(~a->GetName()), std::string(~b->GetName()));
    }
}

TEST_F(AnnotationCommands, TooFewItemsAndUnsupportedTypes)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_TRUE(SelectNodes(2));
    // An angle needs three nodes. Too few items answers 1, unlike the 16 of a type the command
    // does not take.
    EXPECT_EQ(Run("annotation addselecteditems angle"), 1u);
    EXPECT_TRUE(Said("No items to be added as annotations"));
    // "note" is a good type for "annotation new", yet it is refused here, even though nodes are
    // selected.
    EXPECT_EQ(Run("annotation addselecteditems note"), 16u);
    EXPECT_TRUE(Said("No selected items of type \"note\""));
    EXPECT_EQ(Run("annotation addselecteditems line"), 16u);
    EXPECT_EQ(Run("annotation addselecteditems circle"), 16u);
    // None of the four attempts may leave a half-made annotation behind.
    EXPECT_EQ(viewCase->GetAnnotationManager()->GetNumAnnotations(), 0);
    // Three nodes make one angle.
    EXPECT_EQ(Run("selection nodeindex 3"), 256u);
    // The third node joined the two from SelectNodes because multiple selection is still on.
    EXPECT_EQ(Run("annotation addselecteditems angle"), 256u);
    EXPECT_TRUE(Said("Added 1 new annotation"));
    auto* angle =
        dynamic_cast<XJAnnotationAngle*>(viewCase->GetAnnotationManager()->GetAnnotation(0));
    ASSERT_NE(angle, nullptr);
    // The corner of the angle is the second node picked, item index 1 of 0, 1 and 2.
    EXPECT_EQ(angle->GetCenterAnchor().GetItem().itemIndex, 1);
    EXPECT_TRUE(angle->GetShowInDegrees());
}

TEST_F(AnnotationCommands, SelectedNodesAsNotesShowTheirDescriptions)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_TRUE(SelectNodes(2));
    // The view's menu reaches notes through the module, not the command.
    EXPECT_EQ(handler->GetAnnotationModule().AddSelectedItems(1), 256u);
    EXPECT_TRUE(Said("Added 2 new annotations "));
    XJAnnotationManager* manager = viewCase->GetAnnotationManager();
    ASSERT_EQ(manager->GetNumAnnotations(1, -1), 2);
    const XJFrame* frame = NGGetActiveView()->GetCurrentFrame();
    const XJSelectionManager* selection = viewCase->GetSelectionManager();
    for (int i = 0; i < 2; ++i)
    {
        auto* note = dynamic_cast<XJAnnotationNote*>(manager->GetAnnotation(i));
        ASSERT_NE(note, nullptr);
        // Type 0 is a note that shows its own text. One made by "annotation new" starts as type 3
        // instead.
        EXPECT_EQ(note->GetNoteType(), 0);
        EXPECT_EQ(note->GetAnchor().GetItem().itemIndex, i);
        // The preset text shows whether the next call wrote anything: were it still "N/A"
        // afterwards, comparing the note with it would prove nothing.
        XJString expected("N/A");
        frame->GetPart(0)->GetSelectItemText(*selection->GetItem(i), nullptr, expected);
        EXPECT_NE(std::string(~expected), "N/A");
        EXPECT_EQ(std::string(~note->GetText()), std::string(~expected));
        EXPECT_EQ(std::string(~note->GetLabelText(frame)), std::string(~expected));
    }
    // The pane shows what the engine holds.
    NGPOAnnotation* second = Object(viewCase, "Note (2)");
    ASSERT_NE(second, nullptr);
    // Property 304 is the note's text. FindValue only looks at what the object already holds, so
    // adding the notes must have filled it.
    EXPECT_EQ(std::string(~second->FindValue(304)->GetString()),
              std::string(~static_cast<XJAnnotationNote*>(second->GetAnnotation())->GetText()));
}

TEST_F(AnnotationCommands, CaseObjectsFollowTheEngineAnnotations)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    // As a restored view file leaves them: engine annotations, no objects.
    auto* distance = new XJAnnotationDistance;
    distance->SetName("Restored");
    // Gives value 306 a setting to bring over from the engine, checked below.
    distance->SetDrawLine(false);
    // A negative answer means the annotation was not added. The manager keeps this very pointer,
    // so the test must not delete it.
    ASSERT_GE(viewCase->GetAnnotationManager()->AddAnnotation(distance), 0);
    ASSERT_TRUE(viewCase->GetObjectClassManager()->SyncAnnotations(true));
    NGPOAnnotation* object = Object(viewCase, "Restored");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassSubType(), NGPOAnnotation::kDistance);
    // The object has to refer to the engine's own annotation; with a copy, later edits would never
    // reach the picture.
    EXPECT_EQ(object->GetAnnotation(), distance);
    EXPECT_FALSE(object->FindValue(306)->GetBool());
    // Deleting by name removes the engine annotation as well.
    EXPECT_EQ(Run("annotation delete Restored"), 256u);
    EXPECT_EQ(viewCase->GetAnnotationManager()->GetNumAnnotations(), 0);
}

TEST_F(AnnotationCommands, UnnamedEngineAnnotationsAreNamedFromTheirText)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJAnnotationManager* manager = viewCase->GetAnnotationManager();
    auto* note = new XJAnnotationNote;
    note->SetText("Hello note");
    ASSERT_GE(manager->AddAnnotation(note), 0);
    // The same text a second time forces the sync to make the name unique, giving "Hello note
    // (2)".
    auto* twin = new XJAnnotationNote;
    twin->SetText("Hello note");
    ASSERT_GE(manager->AddAnnotation(twin), 0);
    auto* distance = new XJAnnotationDistance;
    ASSERT_GE(manager->AddAnnotation(distance), 0);
    ASSERT_TRUE(viewCase->GetObjectClassManager()->SyncAnnotations(true));
    NGObjectClass* objects = Annotations(viewCase);
    ASSERT_EQ(objects->GetNumPropertiesObjects(), 3);
    // Each object stands at its annotation's place: named from the text,
    // made unique, and a distance, which has no text, left blank.
    const struct
    {
        const char* name;
        int subType;
    } expected[] = {{"Hello note", NGPOAnnotation::kNote},
                    {"Hello note (2)", NGPOAnnotation::kNote},
                    {"", NGPOAnnotation::kDistance}};
    // Walks by index, as the order counts too: the objects must stand in the order in which the
    // annotations were added.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const NGPropertiesObject* object = objects->GetPropertiesObject(i);
        EXPECT_EQ(std::string(~object->GetName()), expected[i].name);
        EXPECT_EQ(object->GetClassSubType(), expected[i].subType);
    }
}

TEST_F(AnnotationCommands, PropertiesReachTheEngine)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("annotation new N, note"), 256u);
    ASSERT_EQ(Run("annotation new A, angle"), 256u);
    NGPOAnnotation* note = Object(viewCase, "N");
    NGPOAnnotation* angleObject = Object(viewCase, "A");
    ASSERT_TRUE(note && angleObject);
    // The engine pointers are fetched once and used to the end, so every apply below has to change
    // these annotations in place and not replace them.
    auto* engineNote = dynamic_cast<XJAnnotationNote*>(note->GetAnnotation());
    auto* angle = dynamic_cast<XJAnnotationAngle*>(angleObject->GetAnnotation());
    ASSERT_TRUE(engineNote && angle);

    // "forcedisplay" means nothing to a note; an angle takes it.
    const XJLabelStyle before = engineNote->GetLabelStyle();
    // The apply succeeds although it has no effect on a note; only the angle below reacts to the
    // same property.
    EXPECT_TRUE(Apply(note, 327, [](NGPropVal* v) { v->SetBool(false, nullptr); }));
    EXPECT_EQ(engineNote->GetLabelStyle().alwaysVisible, before.alwaysVisible);
    EXPECT_EQ(engineNote->GetNoteType(), 3);
    EXPECT_TRUE(Apply(angleObject, 327, [](NGPropVal* v) { v->SetBool(false, nullptr); }));
    EXPECT_FALSE(angle->GetForceDisplay());

    // The markers colour goes to all three points.
    EXPECT_TRUE(Apply(angleObject, 317, [](NGPropVal* v) { v->SetColor(10, 20, 30); }));
    // Checking the first and last components would expose a swapped order, since 10 and 30 differ.
    for (const unsigned char* c :
         {angle->GetStartPointColor(), angle->GetCenterPointColor(), angle->GetEndPointColor()})
    {
        EXPECT_EQ(c[0], 10);
        EXPECT_EQ(c[2], 30);
    }

    // The text is for text notes only.
    EXPECT_TRUE(Apply(note, 303, [](NGPropVal* v) { v->SetInt(1, nullptr); }));
    // Property 303 picks the note type and switches the text value with it: type 1 disables it,
    // and going back to 0 enables it again.
    EXPECT_FALSE(note->FindValue(304)->IsEnabled());
    EXPECT_EQ(engineNote->GetNoteType(), 1);
    EXPECT_TRUE(Apply(note, 303, [](NGPropVal* v) { v->SetInt(0, nullptr); }));
    EXPECT_TRUE(note->FindValue(304)->IsEnabled());

    // A fixed position, then a node the frame does not hold.
    EXPECT_TRUE(Apply(note, 305,
                      [](NGPropVal* v)
                      {
                          auto* spec = dynamic_cast<NGPropValItemSpec*>(v);
                          spec->SetItemType(NGPropValItemSpec::kCoordinate);
                          spec->SetCoordinate(XJVector(1, 2, 3));
                      }));
    EXPECT_EQ(engineNote->GetAnchor().GetType(), 11);
    EXPECT_EQ(engineNote->GetAnchor().GetCoordinate(), XJVector(1, 2, 3));
    // The part is a real one, so the refusal below can only come from the node index, 1000000,
    // which the plate does not have.
    const XJIdQuad plate = NGGetActiveView()->GetCurrentFrame()->GetPart(0)->GetPartIdentity();
    EXPECT_FALSE(Apply(note, 305,
                       [&plate](NGPropVal* v)
                       {
                           auto* spec = dynamic_cast<NGPropValItemSpec*>(v);
                           XJPartItem item;
                           item.Set(plate, 1000000, XJPartItem::kNoSubIndex);
                           spec->SetItemType(NGPropValItemSpec::kNode);
                           spec->SetItem(-1, 1000000, false, item);
                       }));
    // A refused apply must leave the anchor whole: still type 11 at (1, 2, 3), not half changed to
    // the node.
    EXPECT_EQ(engineNote->GetAnchor().GetType(), 11);
    EXPECT_EQ(engineNote->GetAnchor().GetCoordinate(), XJVector(1, 2, 3));

    // A rename reaches the engine.
    note->SetName("Renamed");
    int flags = 0;
    // A name is no numbered value, so it has its own call to carry it to the engine and report the
    // updates wanted.
    note->ApplyName(&flags);
    EXPECT_EQ(std::string(~engineNote->GetName()), "Renamed");
    // Both bits, 0x20 and 0x40, must be set, while others are allowed: 0x61 would pass, 0x20 alone
    // would not.
    EXPECT_EQ(flags & 0x60, 0x60);
}

} // namespace test_commands_annotation
