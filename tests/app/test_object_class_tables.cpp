// The tables of the view, view-case and plot classes: their entries, the
// limits their values keep, and the commands they give.
#include <gtest/gtest.h>

#include "NGCommandItem.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGOCCurve.h"
#include "NGOCView.h"
#include "NGPOCurve.h"
#include "XJOValueTypes.h"
#include "NGPropertiesObject.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJORef.h"

#include <memory>
#include <set>
#include <string>

namespace test_object_class_tables
{

// Puts the raw pointer from the factory under a unique_ptr at once, so the class object is freed
// even when a failed ASSERT leaves the test early. Both pointer arguments are null, so these tests
// run without whatever a caller would normally pass there.
std::unique_ptr<NGObjectClass> Make(int kind)
{
    return std::unique_ptr<NGObjectClass>(NGCreateObjectClass(kind, nullptr, nullptr));
}

// Gathers the words of the commands a class offers. Because the result is a set, two items with
// the same word count once, and a size check on it counts distinct words.
std::set<std::string> Commands(NGObjectClass& c)
{
    XJCommandItemArray items;
    c.CreateCommandItems(items, false);
    std::set<std::string> words;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        // The word is copied into the set before the item goes away; reading the token after the
        // delete on the next line would touch freed memory.
        words.insert(~items[i]->GetToken());
        // The array hands over plain pointers, and this loop is what frees the items, so they must
        // not be used through the array afterwards.
        delete items[i];
    }
    return words;
}

// GetNumPropInfos counts separators along with real properties, so a test that wants the number of
// real entries subtracts this result.
int Separators(const NGObjectClass& c)
{
    int n = 0;
    for (int i = 0; i < c.GetNumPropInfos(); ++i)
        n += c.GetPropInfo(i)->GetKind() == NGPropInfo::kSeparator ? 1 : 0;
    return n;
}

// A view whose objects keep their values to themselves.
class ViewObject : public NGPropertiesObject
{
  public:
    // 256 is the kind that the tables below list under the keyword "view", so the object matches
    // the class that creates it.
    ViewObject() : NGPropertiesObject(256) {}
    // Reports success without writing through either pointer, so a value set on the object stays
    // as the test or the class left it.
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }
};

// A view class that can run on its own: it makes its own kind of object, and its message and
// command hooks do nothing. Unlike a class from Make, it is built directly, so the test has to
// call Init before using it.
class Views : public NGOCView
{
  protected:
    NGPropertiesObject* CreatePropertiesObject() override { return new ViewObject; }
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// One frame of one part whose polygon 0 has the given normal (none: the
// part keeps no polygon normals).
XJRef<XJFrameSet> OnePartFrames(const XJVector* normal)
{
    XJRef<XJFrameSet> frameSet(new XJFrameSet());
    frameSet->SetNumFrames(1);
    XJFrame* frame = new XJFrame();
    frame->SetFrameSet(frameSet.Get());
    frameSet->SetFrame(0, frame);
    frame->SetNumParts(1);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    // This reference ends when the function returns, so the normals last only because the part is
    // given the display nodes below. With a null normal the nodes are still attached, just without
    // polygon normals.
    XJRef<XJDisplayNodes> display(new XJDisplayNodes());
    if (normal)
    {
        // The display nodes own their normals.
        XJNormals* normals = new XJNormals();
        // One normal covers polygon 0 only, which is why the picks that use these frames must name
        // polygon index 0.
        normals->SetNumNormals(1);
        normals->Set(0, *normal);
        display->SetPolygonNormals(normals);
    }
    part->SetDisplayNodes(display.Get());
    frame->SetPart(0, part);
    return frameSet;
}

} // namespace test_object_class_tables

using namespace test_object_class_tables;

TEST(ObjectClassTables, ShapeOfEachTable)
{
    // The entries column leaves separators out. The view table, for example, holds 62 infos in
    // total: 53 entries and 9 separators. The tab ids are listed in the order the class must
    // return them.
    const struct
    {
        int kind;
        const char* keyword;
        int entries;
        int separators;
        std::vector<int> tabs;
    } cases[] = {{256, "view", 53, 9, {0, 1, 2, 3, 99}},
                 {512, "case", 23, 4, {0, 1, 99}},
                 {1024, "plot", 17, 2, {0, 1, 2}},
                 {2048, "curve", 23, 8, {0, 1}}};
    for (const auto& row : cases)
    {
        auto c = Make(row.kind);
        ASSERT_TRUE(c) << row.kind;
        EXPECT_TRUE(c->IsInitialised());
        EXPECT_STREQ(~c->GetClassKeyword(), row.keyword);
        EXPECT_EQ(c->GetNumPropInfos() - Separators(*c), row.entries) << row.kind;
        EXPECT_EQ(Separators(*c), row.separators) << row.kind;
        // This has to be an ASSERT: the loop below indexes row.tabs with the class's own tab
        // count, and a larger count would read past the end of the vector.
        ASSERT_EQ(c->GetNumTabs(), static_cast<int>(row.tabs.size()));
        for (int t = 0; t < c->GetNumTabs(); ++t)
            EXPECT_EQ(c->GetTab(t)->id, row.tabs[static_cast<size_t>(t)]);
        // Every id once.
        std::set<int> ids;
        for (int i = 0; i < c->GetNumPropInfos(); ++i)
            if (c->GetPropInfo(i)->GetKind() != NGPropInfo::kSeparator)
            {
                // The insert reports false for an id already in the set, so a repeated id fails
                // here. Separators are skipped because their ids are not held to this rule.
                EXPECT_TRUE(ids.insert(c->GetPropInfo(i)->GetPropertyID()).second);
            }
    }
}

TEST(ObjectClassTables, ValueLimits)
{
    // The pairs sit on both sides of a limit. Property 625 takes 5 and 175 but refuses 4 and 176,
    // so both ends belong to its range; 603 refuses 0 but takes 0.5. Properties 626, 1615 and 267
    // take keywords, and a number or an unknown word is refused.
    const struct
    {
        int kind;
        int id;
        const char* text;
        bool accepted;
    } cases[] = {
        {256, 625, "4", false},       {256, 625, "176", false},      {256, 625, "5", true},
        {256, 625, "175", true},      {256, 603, "0", false},        {256, 603, "0.5", true},
        {256, 645, "-180", true},     {256, 645, "180", true},       {256, 645, "181", false},
        {256, 626, "rotpoint", true}, {256, 626, "fixeddist", true}, {256, 626, "1", false},
        {512, 553, "0", true},        {512, 553, "90", true},        {512, 553, "90.5", false},
        {512, 553, "-1", false},      {512, 1601, "100", true},      {512, 1601, "101", false},
        {512, 1615, "xaxis", true},   {512, 1615, "0", false},       {1024, 267, "full", true},
        {1024, 267, "huge", false},
    };
    for (const auto& row : cases)
    {
        auto c = Make(row.kind);
        ASSERT_TRUE(c);
        NGPropInfo* info = c->FindPropInfo(row.id);
        ASSERT_NE(info, nullptr) << row.id;
        // The value is made from the property info alone, so the limits can be tried without any
        // object. The caller owns what CreateValue returns.
        std::unique_ptr<NGPropVal> value(info->CreateValue(true));
        ASSERT_TRUE(value);
        int status = 0;
        EXPECT_EQ(value->SetFromText(row.text, &status), row.accepted)
            << row.kind << " " << row.id << " " << row.text;
    }
}

TEST(ObjectClassTables, CommandWords)
{
    auto cases = Make(512);
    ASSERT_TRUE(cases);
    const std::set<std::string> caseWords = Commands(*cases);
    EXPECT_EQ(caseWords.count("case mirror type:"), 1u);
    EXPECT_EQ(caseWords.count("case mirror type"), 0u);
    EXPECT_EQ(caseWords.count("case select"), 1u);
    EXPECT_EQ(caseWords.count("case addselect"), 0u);
    EXPECT_EQ(caseWords.count("case rename"), 0u);
    // The information page gives no command.
    for (const std::string& word : caseWords)
        EXPECT_NE(word, "case ");

    auto views = Make(256);
    ASSERT_TRUE(views);
    const std::set<std::string> viewWords = Commands(*views);
    EXPECT_EQ(viewWords.count("view lighbhsync"), 1u);
    EXPECT_EQ(viewWords.count("view lightbhdiff"), 1u);
    EXPECT_EQ(viewWords.count("view lightbhsync"), 0u);
    // The set must hold 54 words. As duplicates collapse, two commands sharing a word would lower
    // the count and fail here.
    EXPECT_EQ(viewWords.size(), 52u + 2u);

    auto plots = Make(1024);
    ASSERT_TRUE(plots);
    const std::set<std::string> plotWords = Commands(*plots);
    EXPECT_EQ(plotWords.count("plot 3Dviewbgrcolor"), 1u);
    EXPECT_EQ(plotWords.count("plot addselect"), 0u);
    // A lookup for an id that the table lacks gives null, so callers must test the result before
    // using it.
    EXPECT_EQ(plots->FindPropInfo(256), nullptr);
    EXPECT_EQ(plots->FindPropInfo(259), nullptr);
    EXPECT_STREQ(~plots->FindPropInfo(260)->m_label, "Logarithmic scale");
    EXPECT_TRUE(plots->IsSingleSelection());
}

TEST(ObjectClassTables, CurveClass)
{
    auto curves = Make(2048);
    ASSERT_TRUE(curves);
    const std::set<std::string> words = Commands(*curves);
    EXPECT_EQ(words.count("curve select"), 1u);
    EXPECT_EQ(words.count("curve unselect"), 1u);
    EXPECT_EQ(words.count("curve addselect"), 0u);
    EXPECT_EQ(words.count("curve rename"), 0u);
    ASSERT_EQ(curves->GetNumSubTypes(), 6);
    EXPECT_EQ(curves->GetSubType(0)->id, 2);
    EXPECT_EQ(curves->GetSubType(1)->id, 64);
    EXPECT_STREQ(~curves->GetSubType(3)->title, "Length Plot Curve");
    // The masks are sums of bits: 70 is 64 + 4 + 2, which includes the subtype ids 2 and 64
    // checked above, and 78 adds bit 8 to these.
    EXPECT_EQ(curves->FindPropInfo(350)->m_iSubtypeMask, 70);
    EXPECT_EQ(curves->FindPropInfo(355)->m_iSubtypeMask, 78);
    // "curve line spline" is item 5, "curve cutplaneaxis steps" item 1.
    for (const auto& row :
         {std::make_pair(363, std::string("spline")), std::make_pair(376, std::string("steps"))})
    {
        std::unique_ptr<NGPropVal> value(curves->FindPropInfo(row.first)->CreateValue(true));
        int status = 0;
        ASSERT_TRUE(value->SetFromText(row.second.c_str(), &status));
        EXPECT_EQ(value->GetInt(), row.first == 363 ? 5 : 1);
    }
    // Every marker keyword once.
    auto* marker = dynamic_cast<NGPropInfoEnum*>(curves->FindPropInfo(361));
    // The cast gives null both when the property is missing and when it is not an enumeration, so
    // this one check covers both before the items are read.
    ASSERT_NE(marker, nullptr);
    std::set<std::string> keywords;
    for (int i = 0; i < marker->GetNumItems(); ++i)
        EXPECT_TRUE(keywords.insert(~marker->m_itemKeywords[i]).second);
    // Together with the inserts above, which fail on a repeat, this fixes the list at exactly 11
    // items.
    EXPECT_EQ(keywords.size(), 11u);
}

TEST(ObjectClassTables, ViewPickWithoutAHitChangesNothing)
{
    auto views = Make(256);
    ASSERT_TRUE(views);
    XJPickResult empty;
    EXPECT_EQ(views->OnPick(637, 0, &empty, nullptr), 0);
    EXPECT_EQ(views->OnPick(637, 0, nullptr, nullptr), 0);
    XJPickResult hit;
    XJPickItem item;
    item.m_frame = XJIntPair(3, 3);
    item.m_part = XJIntPair(0, 0);
    ASSERT_TRUE(hit.Add(item));
    // No frame set, so the frame index lies outside it.
    EXPECT_EQ(views->OnPick(637, 0, &hit, nullptr), 0);
    // Another property of the view is never picked.
    EXPECT_EQ(views->OnPick(601, 0, &hit, nullptr), 0);
    // The classes without a pick of their own take none.
    auto plots = Make(1024);
    // The same hit without a frame set that the view answers with 0 gets 1 from the plot class.
    EXPECT_EQ(plots->OnPick(251, 0, &hit, nullptr), 1);
}

// The sun must point against the face's normal: up (0, 0, 1) gives (0, 0, -1). A part without
// normals gives that same result, so only the sideways case shows that the polygon's own normal is
// really used.
TEST(ObjectClassTables, ViewPickPointsTheSunOntoTheFace)
{
    const XJVector up(0.0f, 0.0f, 1.0f);
    const XJVector side(1.0f, 0.0f, 0.0f);
    const struct
    {
        const XJVector* normal;
        XJVector sun;
    } cases[] = {{&up, XJVector(0.0f, 0.0f, -1.0f)},
                 {&side, XJVector(-1.0f, 0.0f, 0.0f)},
                 {nullptr, XJVector(0.0f, 0.0f, -1.0f)}};
    for (const auto& row : cases)
    {
        Views views;
        ASSERT_EQ(views.Init(nullptr, nullptr), 1);
        XJIntArray ids;
        ids.Add(0);
        ASSERT_TRUE(views.SyncWithObjectIDArray(ids));
        // OnPick is told the property but not the object, so object 0 is selected first. The order
        // matters: the object exists only after the ids have been synchronised.
        views.SetSelection(0, true, false, false);
        XJRef<XJFrameSet> frames = OnePartFrames(row.normal);
        XJPickResult hit;
        XJPickItem item;
        item.m_frame = XJIntPair(0, 0);
        item.m_part = XJIntPair(0, 0);
        item.m_iPolygonIndex = 0;
        ASSERT_TRUE(hit.Add(item));
        EXPECT_EQ(views.OnPick(637, 0, &hit, frames.Get()), 1);
        const XJVector sun = views.GetPropertiesObject(0)->FindValue(637)->GetVector();
        EXPECT_NEAR(sun.x, row.sun.x, 0.01f);
        EXPECT_NEAR(sun.y, row.sun.y, 0.01f);
        EXPECT_NEAR(sun.z, row.sun.z, 0.01f);
        // A part index past the frame's parts is no hit.
        XJPickResult outside;
        // The item is reused with its valid frame 0, so the part index alone is out of range: the
        // frame has one part, and index 1 is just past it.
        item.m_part = XJIntPair(1, 1);
        ASSERT_TRUE(outside.Add(item));
        EXPECT_EQ(views.OnPick(637, 0, &outside, frames.Get()), 0);
    }
}

TEST(ObjectClassTables, CurveDataRangeAndLookups)
{
    std::unique_ptr<NGObjectClass> made(NGCreateObjectClass(2048, nullptr, nullptr));
    // The cast only gives access to the curve calls; the unique_ptr still owns the object.
    auto* curves = dynamic_cast<NGOCCurve*>(made.get());
    ASSERT_NE(curves, nullptr);
    XJFloatRangeIds x, y;
    // The range starts out filled, so the checks below show that GetDataRange clears old contents
    // even when there is nothing to add. An undefined range is one whose minimum lies above its
    // maximum.
    x.Add(7.0f, 3);
    curves->GetDataRange(&x, &y);
    // No curves: both undefined.
    EXPECT_GT(x.min, x.max);
    EXPECT_EQ(x.minID, -1);

    XJIntArray ids;
    ids.Add(10);
    ids.Add(11);
    ids.Add(12);
    ASSERT_TRUE(curves->SyncWithObjectIDArray(ids));
    // The product is beyond the largest float, about 3.4e38, so it becomes infinity. The range has
    // to skip such values, otherwise the x maximum below would be infinite instead of 5.
    const float undefined = 1e38f * 10.0f;
    const std::vector<std::vector<float>> xs = {{0, 5, 2}, {-2, 3, undefined}, {undefined}};
    const std::vector<std::vector<float>> ys = {{1, 1, 1}, {4, undefined}, {undefined}};
    const char* names[] = {"Left", "Right wing", "Wing"};
    for (int i = 0; i < 3; ++i)
    {
        auto* curve = dynamic_cast<NGPOCurve*>(curves->GetCurve(i));
        ASSERT_NE(curve, nullptr);
        curve->SetName(names[i]);
        // Inserting at the current count appends, so the values keep the order of the rows above.
        // The x and y rows of a curve may differ in length, as the second curve's do.
        for (float v : xs[static_cast<size_t>(i)])
            ASSERT_TRUE(curve->GetXValues().Insert(curve->GetXValues().GetNumItems(), v));
        for (float v : ys[static_cast<size_t>(i)])
            ASSERT_TRUE(curve->GetYValues().Insert(curve->GetYValues().GetNumItems(), v));
    }
    curves->GetDataRange(&x, nullptr);
    // The range spans all curves: -2 comes from the second and 5 from the first, while the third
    // has no defined value to add.
    EXPECT_FLOAT_EQ(x.min, -2.0f);
    EXPECT_FLOAT_EQ(x.max, 5.0f);
    // The ids stay -1 although the range is now defined, so an id of -1 alone does not mark an
    // empty range.
    EXPECT_EQ(x.minID, -1);
    EXPECT_EQ(x.maxID, -1);
    curves->GetDataRange(nullptr, &y);
    EXPECT_FLOAT_EQ(y.min, 1.0f);
    EXPECT_FLOAT_EQ(y.max, 4.0f);

    EXPECT_EQ(curves->GetNumCurves(), 3);
    // GetCurve takes a position from 0 to 2 and FindCurve an id, so id 11 is the curve at position
    // 1. Either gives null when nothing matches.
    EXPECT_EQ(curves->GetCurve(3), nullptr);
    EXPECT_EQ(curves->FindCurve(11), curves->GetCurve(1));
    EXPECT_EQ(curves->FindCurve(99), nullptr);
    // Names are compared whole and without regard to case. A search for part of a name would stop
    // at "Right wing", which comes earlier, instead of reaching "Wing".
    EXPECT_EQ(curves->FindCurveByName("wing"), curves->GetCurve(2));
    EXPECT_EQ(curves->FindCurveByName("left"), curves->GetCurve(0));
    EXPECT_EQ(curves->FindCurveByName("tail"), nullptr);
}
