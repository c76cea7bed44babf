// Annotations without drawing: where anchors stand in a frame, the texts of
// notes and distances, the setters' clamps, and the manager's ids, names,
// filters, picks and its property groups of type 123.
#include "XJOAnnotations.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOPrimitiveShapes.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOView.h"

#include "OneFEMPartFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_annotations
{

// One quad element over nodes (0,2) (2,2) (2,3) (0,3): its centroid is
// (1, 2.5, 0). Part identity: model 3, state 4, geometry 1, part 2.
struct Model : one_fem_part_frame::OneFEMPartFrame
{
    // Nodes are added in the order the quad lists them, so node index and element corner agree:
    // node 2 gets xy[4] and xy[5], the point (2, 3). The expected positions and texts in the tests
    // below are worked out from these four points.
    Model()
    {
        auto* elements = new XJDataFEMElements;
        const int q[4] = {0, 1, 2, 3};
        XJElement e;
        e.Set(XJET_Quad, q, 4, 100, -1);
        elements->AddElement(e);
        auto* ifs = new XJPartIFS;
        ifs->Allocate(1, 4, true, 0, true, false, false);
        ifs->AddPolygon(q, 4, 0);
        ifs->ComputeNumNodesPerPolygon();
        auto* nodes = new XJNodes(false);
        const float xy[8] = {0, 2, 2, 2, 2, 3, 0, 3};
        for (int i = 0; i < 4; ++i)
            nodes->AddNode(XJVector(xy[2 * i], xy[2 * i + 1], 0.0f), -1);
        Make(elements, ifs, nodes, one_fem_part_frame::kBoxes);
        // The frame set owns this frame.
        frameSet->SetNumFrames(1);
        frameSet->SetFrame(0, frame);
    }
};

// Carries the identity Model's comment gives its part, 3, 4, 1, 2. An item naming another part,
// such as part 9 in the anchor table, finds no position in the frame. The index counts nodes or
// elements, depending on the anchor's type; sub picks a corner of an element.
XJPartItem Item(int index, int sub = XJPartItem::kNoSubIndex)
{
    return XJPartItem(3, 4, 1, 2, index, static_cast<uint8_t>(sub));
}

// A null coordinate leaves the anchor's own default in place. What the coordinate means depends on
// the type: for a node anchor it is an offset from the node, for types 11, 12 and 13 it is the
// position itself.
XJAnnotationAnchor Anchor(int type, const XJPartItem& item, const XJVector* coordinate = nullptr)
{
    XJAnnotationAnchor a;
    a.SetType(type);
    a.SetItem(item);
    if (coordinate)
        a.SetCoordinate(*coordinate);
    return a;
}

XJAnnotationAnchor Fixed(float x, float y, float z)
{
    const XJVector p(x, y, z);
    return Anchor(11, XJPartItem(), &p);
}

// Copies the characters, so that EXPECT_EQ compares text with a literal instead of comparing
// pointers.
std::string Str(const XJString& s)
{
    return std::string(~s);
}

// An annotation whose pick answers a fixed distance, for the manager's
// choice of the nearest.
class FixedPick : public XJAnnotation
{
  public:
    explicit FixedPick(float d) : m_d(d) {}
    // Counts as a note for the manager's type filter, which lets the pick test below exclude it by
    // asking for type 2.
    int GetClassTypeID() const override { return kNote; }
    void Draw(XJDrawContext*, XJView*, const XJFrame*) override {}
    // Hits whatever the ray is and writes through all three pointers without testing them, so it
    // must be called with real ones.
    bool Pick(const XJVector&, const XJFrame*, const XJRaySpecification&, int* item,
              XJVector* point, float* distance) override
    {
        *item = 7;
        *point = XJVector(m_d, 0, 0);
        *distance = m_d;
        return true;
    }

  private:
    // The answered distance, also used as the x of the answered point, so a test can tell from the
    // point which annotation won.
    float m_d;
};

TEST(Annotations, AnchorPositionsInAFrame)
{
    Model model;
    const XJVector eye(0, 0, 100);
    // Used in two roles: added to node 2 it gives (2, 3, 5), and in the fixed 2D row it is the
    // whole position.
    const XJVector offset(0, 0, 5);
    // Each row gives an anchor and the point it should resolve to; with defined false, expected is
    // not looked at. The element node row in numbers: from corner (2, 2) to the centre (1, 2.5) is
    // (-1, 0.5), a quarter of that is (-0.25, 0.125), which gives (1.75, 2.125).
    struct Case
    {
        const char* what;
        XJAnnotationAnchor anchor;
        bool defined;
        XJVector expected;
    } cases[] = {
        {"type 0 never", Anchor(0, Item(0)), false, XJVector()},
        {"node", Anchor(1, Item(2)), true, XJVector(2, 3, 0)},
        {"node with offset", Anchor(1, Item(2), &offset), true, XJVector(2, 3, 5)},
        {"node of another part", Anchor(1, XJPartItem(3, 4, 1, 9, 2)), false, XJVector()},
        {"node past the part", Anchor(1, Item(40)), false, XJVector()},
        {"element: its face's centre", Anchor(4, Item(0)), true, XJVector(1, 2.5f, 0)},
        // Node (2, 2, 0) a quarter of the way toward the face's centre.
        {"element node", Anchor(5, Item(0, 1)), true, XJVector(1.75f, 2.125f, 0)},
        {"element node without sub-index", Anchor(5, Item(0)), false, XJVector()},
        {"part centre", Anchor(9, XJPartItem(3, 4, 1, 2, -1)), true, XJVector(1, 2.5f, 0)},
        {"fixed 3D", Fixed(7, 8, 9), true, XJVector(7, 8, 9)},
        {"fixed 2D", Anchor(12, XJPartItem(), &offset), true, offset},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const XJVector p = c.anchor.GetPosition(model.frame, eye);
        EXPECT_EQ(c.defined, !p.IsUndefined());
        // An undefined position has no coordinates worth comparing, so those rows end with the
        // check above.
        if (c.defined)
        {
            EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
            EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
            EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        }
    }
    // Fixed points stand in a frame of any ID, and without a frame.
    model.frame->SetFrameID(12);
    EXPECT_EQ(Fixed(7, 8, 9).GetPosition(model.frame, eye), XJVector(7, 8, 9));
    EXPECT_EQ(Fixed(7, 8, 9).GetPosition(nullptr, eye), XJVector(7, 8, 9));
    // Type 13 only in the frame whose ID is the item's state id.
    XJPartItem state;
    // The state ID is the one part of the item set here, and 12 matches the frame ID given above.
    // The same anchor therefore resolves now and turns undefined once the frame's ID becomes 13.
    state.stateID = 12;
    const XJVector at(1, 1, 1);
    const XJAnnotationAnchor once = Anchor(13, state, &at);
    EXPECT_EQ(once.GetPosition(model.frame, eye), at);
    model.frame->SetFrameID(13);
    EXPECT_TRUE(once.GetPosition(model.frame, eye).IsUndefined());
    // The frame set owns the frame, so the pointer is cleared before the model goes out of scope
    // and the frame set stays its one owner. Each test that builds a Model ends this way.
    model.frame = nullptr;
}

// One note is carried through the whole test, so each expected text depends on the note type and
// anchor set last before it. A fresh note shows its own text; the later types derive the text from
// the anchor.
TEST(Annotations, NoteTexts)
{
    Model model;
    XJAnnotationNote note;
    EXPECT_EQ(note.GetID(), -1);
    EXPECT_TRUE(note.IsVisible());
    EXPECT_TRUE(note.GetLabelStyle().showBox);
    EXPECT_EQ(note.GetLabelStyle().pointSize, 3);
    note.SetText("hello");
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "hello");

    // Type 1 writes the coordinates of what the anchor names, and the words in front follow the
    // anchor's type: an element, an element's node, or nothing for a fixed point.
    note.SetNoteType(1);
    note.SetAnchor(Anchor(4, Item(0)));
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "Elt. centroid: 1 2.5 0");
    // The text gives the node's own coordinates, not the place where the anchor stands. For corner
    // 2 the anchor is drawn in toward the centre, to (1.75, 2.875), yet the note reads 2 3 0.
    note.SetAnchor(Anchor(5, Item(0, 2)));
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "Node coord: 2 3 0");
    note.SetAnchor(Fixed(-1, 0.5f, 4));
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "-1 0.5 4");

    // A value at a fixed point, at an item without result, or an unknown
    // note type: "N/A".
    note.SetNoteType(3);
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "N/A");
    note.SetAnchor(Anchor(1, Item(1)));
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "N/A");
    note.SetNoteType(2);
    EXPECT_EQ(Str(note.GetLabelText(model.frame)), "N/A");
    model.frame = nullptr;
}

TEST(Annotations, DistanceTexts)
{
    // Without a frame the text comes from the two points passed in. They span a 3-4-5 triangle, so
    // the length and the components are whole numbers and print without decimals.
    XJAnnotationDistance d;
    EXPECT_TRUE(d.GetDrawSettings().showLabel);
    const XJVector a(0, 0, 0), b(3, 4, 0);
    struct Case
    {
        bool distance, components;
        XJVector from, to;
        const char* text;
    } cases[] = {
        {true, true, a, b, "5 <x: 3, y: 4, z: 0>"}, {true, false, a, b, "5"},
        {false, true, a, b, "<x: 3, y: 4, z: 0>"},  {false, false, a, b, ""},
        {true, true, b, a, "5 <x: 3, y: 4, z: 0>"}, // components stay positive
        {true, true, a, a, "0 <x: 0, y: 0, z: 0>"},
    };
    for (const Case& c : cases)
    {
        // The same annotation serves all rows and its switches persist, so both are set again for
        // each row.
        d.SetShowDistance(c.distance);
        d.SetShowComponents(c.components);
        EXPECT_EQ(Str(d.GetDistanceText(nullptr, c.from, c.to)), c.text);
    }
    XJVector undefined;
    undefined.SetUndefined();
    // The distance is switched on explicitly, so that the empty text can come from the undefined
    // end point alone.
    d.SetShowDistance(true);
    EXPECT_EQ(Str(d.GetDistanceText(nullptr, undefined, b)), "");

    d.SetPrefix("L = ");
    d.SetPostfix(" mm");
    EXPECT_EQ(Str(d.GetPrefix()), "L = ");
    EXPECT_EQ(Str(d.GetPostfix()), " mm");
    // The prefix and postfix also appear in the draw settings, where the postfix goes by the name
    // suffix.
    EXPECT_EQ(Str(d.GetDrawSettings().prefix), "L = ");
    EXPECT_EQ(Str(d.GetDrawSettings().suffix), " mm");

    // Force display shows the label through geometry as well; the angle's
    // does not touch its label.
    d.SetForceDisplay(true);
    EXPECT_TRUE(d.GetDrawSettings().onTop);
    EXPECT_TRUE(d.GetLabelStyle().alwaysVisible);
    XJAnnotationAngle angle;
    angle.SetForceDisplay(true);
    EXPECT_TRUE(angle.GetForceDisplay());
    EXPECT_FALSE(angle.GetLabelStyle().alwaysVisible);
}

TEST(Annotations, NodeDistanceAtTrueScale)
{
    Model model;
    XJAnnotationDistance d;
    // With the components off, the text is the bare length and can be compared as "2".
    d.SetShowComponents(false);
    d.SetStartAnchor(Anchor(1, Item(0)));
    d.SetEndAnchor(Anchor(1, Item(1)));
    XJVector s, e;
    // Both anchors name nodes of the model, so the end points come from the frame: nodes 0 and 1,
    // two units apart along x. The distance text below has to agree with these and not with its
    // arguments, which lie 50 apart.
    d.GetPoints(XJVector(0, 0, 100), model.frame, s, e, nullptr);
    EXPECT_EQ(s, XJVector(0, 2, 0));
    EXPECT_EQ(e, XJVector(2, 2, 0));
    // Drawn points far away: the nodes' own positions decide.
    EXPECT_EQ(Str(d.GetDistanceText(model.frame, XJVector(0, 0, 0), XJVector(0, 0, 50))), "2");
    model.frame = nullptr;
}

TEST(Annotations, AngleDefaultsAndClamps)
{
    XJAnnotationAngle angle;
    EXPECT_FALSE(angle.GetShowInDegrees());
    EXPECT_FLOAT_EQ(angle.GetArcPosition(), 33.33f);
    struct
    {
        int in, out;
    } widths[] = {{0, 1}, {-4, 1}, {3, 3}, {9, 5}};
    // Line widths are held within 1 to 5, and setting the line width sets the arc width too: 9
    // gives 5 for both.
    for (const auto& w : widths)
    {
        angle.SetLineWidth(w.in);
        EXPECT_EQ(angle.GetLineWidth(), w.out);
        EXPECT_EQ(angle.GetArcWidth(), w.out);
    }
    struct
    {
        float in, out;
    } arcs[] = {{-3.0f, 0.0f}, {150.0f, 100.0f}, {42.5f, 42.5f}};
    for (const auto& a : arcs)
    {
        angle.SetArcPosition(a.in);
        // Exact comparison works here because a value is either kept as it is or replaced by a
        // limit, 0 or 100, with no arithmetic on it.
        EXPECT_EQ(angle.GetArcPosition(), a.out);
    }
}

TEST(Annotations, IdsNamesAndFilters)
{
    Model model;
    XJAnnotationManager manager;
    // Ties the manager to the frame set, whose modification stamp is what the checks further down
    // watch for changes.
    manager.SetFrameSet(model.frameSet.Get());
    XJAnnotation* made[3] = {new XJAnnotationNote, new XJAnnotationDistance, new XJAnnotationAngle};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(manager.AddAnnotation(made[i]), i);
        EXPECT_EQ(made[i]->GetID(), i);
        EXPECT_EQ(made[i]->GetManager(), &manager);
    }
    EXPECT_TRUE(manager.RemoveAnnotationByID(1));
    EXPECT_FALSE(manager.RemoveAnnotationByID(1));
    auto* fourth = new XJAnnotationDistance;
    // The return value is the place in the list, not the ID. With one of three removed the
    // newcomer lands at index 2, while its ID is the smallest free one, 1. From here on index and
    // ID differ: the list holds IDs 0, 2, 1.
    EXPECT_EQ(manager.AddAnnotation(fourth), 2);
    EXPECT_EQ(fourth->GetID(), 1);
    auto* seventh = new XJAnnotationNote;
    // An ID set beforehand is kept if it is free, even when it leaves a gap.
    seventh->SetID(7);
    seventh->SetCategoryID(4);
    manager.AddAnnotation(seventh);
    EXPECT_EQ(seventh->GetID(), 7);

    // The first filter is the type, the second the category; zero or a negative number lets
    // everything through. Type 2 finds the one distance left, type 1 the two notes, and category 4
    // the note with ID 7.
    EXPECT_EQ(manager.GetNumAnnotations(-1, -1), 4);
    EXPECT_EQ(manager.GetNumAnnotations(0, -5), 4);
    EXPECT_EQ(manager.GetNumAnnotations(2, -1), 1);
    EXPECT_EQ(manager.GetNumAnnotations(1, -1), 2);
    EXPECT_EQ(manager.GetNumAnnotations(-1, 4), 1);

    // A change of an annotation in the manager draws the case again.
    const int stamp = model.frameSet->GetModificationStamp();
    fourth->SetPrefix("x");
    EXPECT_NE(model.frameSet->GetModificationStamp(), stamp);
    const int after = model.frameSet->GetModificationStamp();
    // Not every change counts as one to draw: adding a hyperlink leaves the stamp as it was.
    fourth->AddHyperlink("a");
    EXPECT_EQ(model.frameSet->GetModificationStamp(), after);

    // Only the angle goes; the others keep their order.
    manager.RemoveAnnotations(5, -1);
    ASSERT_EQ(manager.GetNumAnnotations(), 3);
    EXPECT_EQ(manager.GetAnnotation(0)->GetID(), 0);
    EXPECT_EQ(manager.GetAnnotation(1)->GetID(), 1);
    EXPECT_EQ(manager.GetAnnotation(2)->GetID(), 7);

    manager.GetAnnotation(0)->SetName("Note");
    manager.GetAnnotation(1)->SetName("Note 2");
    // Both "Note" and "Note 2" are taken, so counting goes on to 3. A name nobody uses comes back
    // unchanged, as "Other" shows.
    EXPECT_EQ(Str(manager.GetUniqueName("Note", false, false)), "Note 3");
    EXPECT_EQ(Str(manager.GetUniqueName("Other", false, true)), "Other");
    manager.RemoveAnnotations(-1, -1);
    EXPECT_EQ(manager.GetNumAnnotations(), 0);
    // The manager is empty, so the name is free, yet a number is added: the first flag asks for
    // one in any case, since the last flag alone left "Other" as it was.
    EXPECT_EQ(Str(manager.GetUniqueName("Note", true, true)), "Note (1)");
    model.frame = nullptr;
}

TEST(Annotations, RemovingByIdsAndFromAnIndex)
{
    XJAnnotationManager manager;
    for (int i = 0; i < 5; ++i)
        manager.AddAnnotation(new XJAnnotationNote);
    XJIntArray ids;
    ids.Add(3);
    ids.Add(42); // not there: skipped
    ids.Add(0);
    // The list holds IDs, in no particular order. Notes 0 to 4 lose 3 and 0, and the unknown 42
    // does not stop the ones after it.
    manager.RemoveAnnotationsByIDs(ids);
    ASSERT_EQ(manager.GetNumAnnotations(), 3);
    EXPECT_EQ(manager.GetAnnotation(0)->GetID(), 1);
    EXPECT_EQ(manager.GetAnnotation(1)->GetID(), 2);
    EXPECT_EQ(manager.GetAnnotation(2)->GetID(), 4);
    // Takes an index, unlike the call above. Index 1 and everything behind it go, which leaves the
    // note with ID 1 at index 0. An index past the end, such as 2 in a list of one, is refused.
    EXPECT_TRUE(manager.RemoveAnnotationsFrom(1));
    ASSERT_EQ(manager.GetNumAnnotations(), 1);
    EXPECT_EQ(manager.GetAnnotation(0)->GetID(), 1);
    EXPECT_FALSE(manager.RemoveAnnotationsFrom(2));
    // A replaced annotation is deleted; the new one belongs to the manager.
    auto* replacement = new XJAnnotationDistance;
    manager.SetAnnotation(0, replacement);
    EXPECT_EQ(manager.GetAnnotation(0), replacement);
    EXPECT_EQ(replacement->GetManager(), &manager);
    EXPECT_TRUE(manager.RemoveAnnotationsFrom(0));
    EXPECT_EQ(manager.GetNumAnnotations(), 0);
}

TEST(Annotations, PickTakesTheNearestWithinTheLimit)
{
    XJAnnotationManager manager;
    manager.AddAnnotation(new FixedPick(3.0f));
    manager.AddAnnotation(new FixedPick(2.5f));
    // Nearer than the other two on purpose: if visibility were ignored, this one would win at
    // distance 1.
    auto* hidden = new FixedPick(1.0f);
    hidden->SetVisible(false);
    manager.AddAnnotation(hidden);
    XJRaySpecification ray;
    int item = 0;
    XJVector point;
    float distance = 0;
    // The result is the index in the list, here 1 for the annotation at 2.5, while item receives
    // what that annotation's own pick reported.
    EXPECT_EQ(manager.Pick(XJVector(), nullptr, ray, -1, -1, 10.0f, &item, &point, &distance), 1);
    EXPECT_EQ(item, 7);
    EXPECT_EQ(distance, 2.5f);
    EXPECT_EQ(point, XJVector(2.5f, 0, 0));
    // The limit of 2 lies below the nearest visible hit at 2.5, so nothing is picked. The outputs
    // of the earlier hit are reset, so a caller does not read a stale item or point.
    EXPECT_EQ(manager.Pick(XJVector(), nullptr, ray, -1, -1, 2.0f, &item, &point, &distance), -1);
    EXPECT_EQ(item, -1);
    EXPECT_TRUE(point.IsUndefined());
    // A type filter that none matches.
    EXPECT_EQ(manager.Pick(XJVector(), nullptr, ray, 2, -1, 10.0f, nullptr, nullptr, nullptr), -1);
    // A real note without a view in the ray picks nothing.
    XJAnnotationNote note;
    note.SetAnchor(Fixed(0, 0, 0));
    EXPECT_FALSE(note.Pick(XJVector(), nullptr, ray, &item, &point, &distance));
    EXPECT_EQ(distance, 1e30f);
}

// Builds an empty group addressed to one annotation: target 1 is its ID, target 2 its type, and
// target 0 the number a report writes from its second argument. An ID of -1 lets the manager
// choose a free one.
XJRef<XJPropertyGroupAPI> Group(int id, int type)
{
    XJRef<XJPropertyGroupAPI> g(new XJPropertyGroupAPI);
    g->SetGroupType(123);
    g->SetTargetID(0, 0);
    g->SetTargetID(1, id);
    g->SetTargetID(2, type);
    return g;
}

TEST(Annotations, GroupsCreateAndUpdate)
{
    XJAnnotationManager manager;
    // None of these type numbers creates an annotation from a group, so the call fails and the
    // list stays empty.
    for (int type : {0, 4, 6})
    {
        EXPECT_FALSE(manager.ApplyPropertyGroup(*Group(12, type)));
    }
    EXPECT_EQ(manager.GetNumAnnotations(), 0);

    XJRef<XJPropertyGroupAPI> g = Group(12, 2);
    g->SetString(XJ_PS_AN_DIST_PREFIX_STRING, "A", false);
    g->SetInt(99999, 3, false); // unknown: ignored
    ASSERT_TRUE(manager.ApplyPropertyGroup(*g));
    ASSERT_EQ(manager.GetNumAnnotations(), 1);
    auto* d = dynamic_cast<XJAnnotationDistance*>(manager.GetAnnotation(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetID(), 12);
    // The same target again changes the same distance; note ids of a
    // type-1 group are ignored by a distance.
    XJRef<XJPropertyGroupAPI> again = Group(12, 1);
    again->SetString(XJ_PS_AN_DIST_POSTFIX_STRING, "B", false);
    again->SetString(XJ_PS_AN_NOTE_TEXT, "ignored", false);
    again->SetBool(XJ_PB_AN_DIST_FORCE_DISPLAY, 1, false);
    ASSERT_TRUE(manager.ApplyPropertyGroup(*again));
    EXPECT_EQ(manager.GetNumAnnotations(), 1);
    // The second group carried no prefix, and the one from the first group is still there:
    // applying a group changes just the values it holds.
    EXPECT_EQ(Str(d->GetPrefix()), "A");
    EXPECT_EQ(Str(d->GetPostfix()), "B");
    EXPECT_TRUE(d->GetLabelStyle().alwaysVisible);

    XJRef<XJPropertyGroupAPI> angle = Group(-1, 5);
    angle->SetInt(XJ_PI_AN_ANGLE_LINE_WIDTH, 9, false);
    angle->SetFloat(XJ_PF_AN_ANGLE_ARC_POS, -10.0f, false);
    // Two values under the same property ID both stay in the group, and each becomes a hyperlink
    // of its own.
    angle->SetString(XJ_PS_AN_HYPERLINK, "a", false);
    angle->SetString(XJ_PS_AN_HYPERLINK, "b", false);
    ASSERT_TRUE(manager.ApplyPropertyGroup(*angle));
    auto* a = dynamic_cast<XJAnnotationAngle*>(manager.GetAnnotation(1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetID(), 0); // the smallest free id
    // Values from a group pass through the same limits as the setters: 9 becomes 5 for line and
    // arc, and -10 becomes 0.
    EXPECT_EQ(a->GetLineWidth(), 5);
    EXPECT_EQ(a->GetArcWidth(), 5);
    EXPECT_EQ(a->GetArcPosition(), 0.0f);
    EXPECT_EQ(a->GetHyperlinks().GetNumItems(), 2);

    XJRef<XJPropertyGroupAPI> line = Group(20, 3);
    line->SetInt(XJ_PI_AN_LINE_LINE_WIDTH, 0, false);
    ASSERT_TRUE(manager.ApplyPropertyGroup(*line));
    XJPropertyGroupAPI parent;
    ASSERT_TRUE(manager.GetAllPropertyGroups(parent, 0));
    ASSERT_EQ(parent.GetNumSubGroups(), 3);
    // Sub-groups follow the order of the list: distance, angle, line. The line's width of 0 is
    // reported as it was given, where an angle would have raised it to 1.
    const XJPropertyGroup* lineGroup = parent.GetSubGroup(2);
    ASSERT_NE(lineGroup->FindValue(XJ_PI_AN_LINE_LINE_WIDTH), nullptr);
    EXPECT_EQ(lineGroup->FindValue(XJ_PI_AN_LINE_LINE_WIDTH)->GetInt(), 0);
}

// Takes three annotations through groups into a fresh manager and compares what arrives. The IDs
// are 0, 7 and 1 in list order, because the distance brings its own 7 and the angle takes the
// smallest free one; the groups carry them, so the rebuilt list has the same IDs.
TEST(Annotations, ReportRebuildsInAnEmptyManager)
{
    XJAnnotationManager source;
    auto* note = new XJAnnotationNote;
    note->SetName("N");
    note->SetNoteType(1);
    note->SetAnchor(Anchor(5, Item(0, 1)));
    XJLabelStyle style = note->GetLabelStyle();
    style.textColor[0] = style.textColor[1] = style.textColor[2] = 0.5f;
    style.pointSize = 9; // not reported
    note->SetLabelStyle(style);
    note->AddHyperlink("first");
    note->AddHyperlink("second");
    source.AddAnnotation(note);
    auto* d = new XJAnnotationDistance;
    d->SetID(7);
    d->SetStartAnchor(Fixed(0, 0, 0));
    d->SetEndAnchor(Fixed(3, 4, 0));
    d->SetPrefix("A");
    d->SetPostfix("B");
    d->SetShowComponents(false);
    const unsigned char red[3] = {255, 0, 0};
    d->SetLineColor(red);
    source.AddAnnotation(d);
    auto* angle = new XJAnnotationAngle;
    angle->SetShowInDegrees(true);
    angle->SetArcPosition(25.0f);
    angle->SetCenterAnchor(Fixed(1, 1, 1));
    source.AddAnnotation(angle);

    XJPropertyGroupAPI parent;
    ASSERT_TRUE(source.GetAllPropertyGroups(parent, 4));
    ASSERT_EQ(parent.GetNumSubGroups(), 3);
    const auto* dg = dynamic_cast<const XJPropertyGroupAPI*>(parent.GetSubGroup(1));
    ASSERT_NE(dg, nullptr);
    EXPECT_EQ(dg->GetTargetID(0), 4);
    EXPECT_EQ(dg->GetTargetID(1), 7);
    EXPECT_EQ(dg->GetTargetID(2), 2);
    EXPECT_EQ(Str(dg->FindValue(XJ_PS_AN_DIST_PREFIX_STRING)->GetString()), "A");
    EXPECT_EQ(Str(dg->FindValue(XJ_PS_AN_DIST_POSTFIX_STRING)->GetString()), "B");
    // Colours travel as bytes. Half intensity is 127.5 of 255 and is cut to 127, so the rebuilt
    // note has 127 / 255, about 0.498, and not the 0.5 it was given.
    const XJColor text = parent.GetSubGroup(0)->FindValue(XJ_PC_AN_LABEL_TEXT_COLOR)->GetColor();
    EXPECT_EQ(text, XJColor(127, 127, 127));

    XJAnnotationManager rebuilt;
    for (int i = 0; i < parent.GetNumSubGroups(); ++i)
        ASSERT_TRUE(rebuilt.ApplyPropertyGroup(*parent.GetSubGroup(i)));
    ASSERT_EQ(rebuilt.GetNumAnnotations(), 3);
    auto* n2 = dynamic_cast<XJAnnotationNote*>(rebuilt.GetAnnotation(0));
    auto* d2 = dynamic_cast<XJAnnotationDistance*>(rebuilt.GetAnnotation(1));
    auto* a2 = dynamic_cast<XJAnnotationAngle*>(rebuilt.GetAnnotation(2));
    // All three casts must succeed before the pointers are used; this also proves that each group
    // came back as its own type and in the same order.
    ASSERT_TRUE(n2 && d2 && a2);
    EXPECT_EQ(n2->GetID(), 0);
    EXPECT_EQ(d2->GetID(), 7);
    EXPECT_EQ(a2->GetID(), 1);
    EXPECT_EQ(Str(n2->GetName()), "N");
    EXPECT_EQ(n2->GetNoteType(), 1);
    EXPECT_EQ(n2->GetAnchor().GetType(), 5);
    EXPECT_TRUE(n2->GetAnchor().GetItem() == Item(0, 1));
    EXPECT_EQ(n2->GetHyperlinks().GetNumItems(), 2);
    EXPECT_EQ(Str(n2->GetHyperlinks()[1]), "second");
    EXPECT_FLOAT_EQ(n2->GetLabelStyle().textColor[0], 127.0f / 255.0f);
    // The size of 9 was not part of the report, so the rebuilt note has the default of 3.
    EXPECT_EQ(n2->GetLabelStyle().pointSize, 3);
    EXPECT_EQ(d2->GetEndAnchor().GetCoordinate(), XJVector(3, 4, 0));
    EXPECT_EQ(Str(d2->GetPrefix()), "A");
    EXPECT_FALSE(d2->GetShowComponents());
    EXPECT_EQ(d2->GetLineColor()[0], 255);
    EXPECT_EQ(d2->GetLineColor()[1], 0);
    EXPECT_TRUE(a2->GetShowInDegrees());
    EXPECT_EQ(a2->GetArcPosition(), 25.0f);
    EXPECT_EQ(a2->GetCenterAnchor().GetCoordinate(), XJVector(1, 1, 1));

    // A symbol has no group form: the report stops there.
    XJAnnotationManager withSymbol;
    withSymbol.AddAnnotation(new XJAnnotationNote);
    withSymbol.AddAnnotation(new XJAnnotationPrim);
    XJPropertyGroupAPI partial;
    // A failed report is not rolled back: the group of the note in front of the symbol stays in
    // the parent.
    EXPECT_FALSE(withSymbol.GetAllPropertyGroups(partial, 0));
    EXPECT_EQ(partial.GetNumSubGroups(), 1);
}

TEST(Annotations, DemonstrationSet)
{
    XJAnnotationManager manager;
    EXPECT_EQ(manager.CreateTestAnnotations(), 6);
    EXPECT_EQ(manager.GetNumAnnotations(2, -1), 3);
    EXPECT_EQ(manager.GetAnnotation(5)->GetID(), 5);
    EXPECT_EQ(Str(manager.GetAnnotation(5)->GetName()), "TestLine1");
}

TEST(Annotations, APrimitiveIsPickedWhereItsAnchorStands)
{
    XJAnnotationPrim prim;
    prim.SetAnchor(Fixed(5, 0, 0));
    XJView view(1);
    XJRaySpecification ray;
    ray.pView = &view;
    // The ray starts 10 above the anchor and points straight down, so a sphere of radius 1 round
    // (5, 0, 0) is met at z = 1 after a distance of 9.
    ray.rayPoint = XJVector(5, 0, 10);
    ray.rayVect = XJVector(0, 0, -1);
    int item = 3;
    XJVector point;
    float distance = 0;
    // Nothing to pick without a symbol.
    EXPECT_FALSE(prim.Pick(XJVector(), nullptr, ray, &item, &point, &distance));
    EXPECT_EQ(item, -1);

    auto* sphere = new XJPrimSphere;
    sphere->SetRadius(1.0f);
    prim.SetPrimitive(sphere);
    ASSERT_TRUE(prim.Pick(XJVector(), nullptr, ray, &item, &point, &distance));
    // A symbol has no parts to tell apart, so item is -1 on a hit as well; the return value alone
    // tells hit from miss.
    EXPECT_EQ(item, -1);
    // The hit is on the sphere round the anchor, in the model's frame.
    EXPECT_NEAR(point.x, 5.0f, 1e-4f);
    EXPECT_NEAR(point.z, 1.0f, 0.05f);
    EXPECT_NEAR(distance, 9.0f, 0.05f);
    // The symbol's own origin is empty: a ray through it misses.
    ray.rayPoint = XJVector(0, 0, 10);
    EXPECT_FALSE(prim.Pick(XJVector(), nullptr, ray, &item, &point, &distance));
    // A ray without its view picks nothing.
    ray.rayPoint = XJVector(5, 0, 10);
    // The ray point is back where it hit the sphere before, so the missing view is the one reason
    // left for the miss.
    ray.pView = nullptr;
    EXPECT_FALSE(prim.Pick(XJVector(), nullptr, ray, &item, &point, &distance));
}

} // namespace test_annotations
