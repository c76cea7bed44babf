// Layout of the view overlays without GL: text boxes, the info box with its
// custom text and wrap tags, the fixed axis cross, the logo, and the
// navigation cube's placement, picking and camera moves.
#include "XJORef.h"
#include "XJOAxisCross.h"
#include "XJOBoundingBox.h"
#include "XJOInfoBox.h"
#include "XJONavigation.h"
#include "XJONavigationCube.h"
#include "XJORGBImage.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOView.h"
#include "XJOViewLogo.h"
#include "XJOViewText.h"

#include "OneQuadFrameSet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace test_view_overlays
{

// Copies the text into a std::string, so that EXPECT_EQ compares characters and a failing check
// prints both texts.
std::string Str(const XJString& s)
{
    return std::string(~s);
}

// ---------------------------------------------------------------- view texts

TEST(ViewTexts, BoxGrowsByTheMarginAndLineSpacing)
{
    XJViewTextItem item;
    // "Hi" measured 11 x 13: the default margin 3 adds 6 both ways.
    XJViewTextBox box = XJViewTextComputeBox(item, 1, 11, 13, false, 400, 300);
    EXPECT_EQ(box.width, 17);
    EXPECT_EQ(box.height, 19);
    // Top right by default.
    EXPECT_EQ(box.x, 400 - 17);
    EXPECT_EQ(box.y, 300 - 19);

    // Two lines of height 12, spacing 2: 12 x 2 + 2 + 6.
    box = XJViewTextComputeBox(item, 2, 30, 12, false, 400, 300);
    EXPECT_EQ(box.height, 32);
    // A vertical font puts the lines side by side.
    box = XJViewTextComputeBox(item, 2, 12, 30, true, 400, 300);
    EXPECT_EQ(box.width, 32);
    // The height here is the line length and the margins, 30 + 6. Line spacing is added just in
    // the direction in which the lines are stacked, here the width: 12 x 2 + 2 + 6 = 32.
    EXPECT_EQ(box.height, 36);

    // An empty text keeps only the margins: 2m wide and 2m - s high.
    box = XJViewTextComputeBox(item, 0, 0, 0, false, 400, 300);
    EXPECT_EQ(box.width, 6);
    // The general height is n x h + (n - 1) x s + 2m. With no lines the spacing term turns
    // negative, 0 - 2 + 6 = 4, and the box is not clamped back to the full margins.
    EXPECT_EQ(box.height, 4);
}

TEST(ViewTexts, OriginsByPositionBase)
{
    // Bases 0 to 8 run row by row from the top left, with y counted upwards. Right and top
    // subtract the box from the viewport, 101 - 20 = 81 and 101 - 10 = 91. Centred ones use
    // integer halves, 50 - 10 = 40 and 50 - 5 = 45. A base outside the range, here -1, gives the
    // origin 0, 0.
    struct Row
    {
        int base, x, y;
    };
    // A 20 x 10 box in a 101 x 101 viewport: halves are 50.
    const Row rows[] = {{0, 0, 91}, {1, 40, 91}, {2, 81, 91},  {3, 0, 45}, {4, 40, 45},
                        {5, 81, 45}, {6, 0, 0},  {7, 40, 0},   {8, 81, 0}, {-1, 0, 0}};
    for (const Row& r : rows)
    {
        // No row expects -7, so an output that the call fails to write shows up as a mismatch,
        // also for the rows that expect 0.
        int x = -7, y = -7;
        XJViewTextManager::ComputeItemOrigin(r.base, 20, 10, 101, 101, &x, &y);
        EXPECT_EQ(x, r.x) << "base " << r.base;
        EXPECT_EQ(y, r.y) << "base " << r.base;
    }
    // An offset pushing the box out at the left leaves it off the viewport.
    XJViewTextItem item;
    item.SetPositionBase(0);
    item.SetOffset(-10, 0);
    const XJViewTextBox box = XJViewTextComputeBox(item, 1, 20, 10, false, 101, 101);
    EXPECT_LT(box.x, 0);
}

TEST(ViewTexts, LinesOfAText)
{
    // A newline ends a line rather than opening the next one, so "a\nb\n" has two lines, while an
    // empty line in the middle counts. Counting and splitting have to agree on this, because the
    // box height is computed from the count.
    EXPECT_EQ(XJViewTextCountLines(XJString("")), 0);
    EXPECT_EQ(XJViewTextCountLines(XJString("one")), 1);
    EXPECT_EQ(XJViewTextCountLines(XJString("a\nb\n")), 2);
    EXPECT_EQ(XJViewTextCountLines(XJString("a\n\nb")), 3);
    std::vector<XJString> lines;
    XJViewTextSplitLines(XJString("a\n\nbc\n"), lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Str(lines[0]), "a");
    EXPECT_EQ(Str(lines[1]), "");
    EXPECT_EQ(Str(lines[2]), "bc");
}

TEST(ViewTexts, FreeIdsAndOwnership)
{
    XJViewTextManager manager;
    // An id of -1 asks the manager for a free one, and 5 is kept as given. The items are handed
    // over as raw pointers and not deleted here: they belong to the manager from AddItem on.
    const int ids[] = {-1, -1, 5};
    for (int id : ids)
    {
        XJViewTextItem* item = new XJViewTextItem;
        item->SetID(id);
        manager.AddItem(item);
    }
    ASSERT_EQ(manager.GetNumItems(), 3);
    EXPECT_EQ(manager.GetItem(0)->GetID(), 0);
    EXPECT_EQ(manager.GetItem(1)->GetID(), 1);
    EXPECT_EQ(manager.GetItem(2)->GetID(), 5);
    // AddItem returns the index, 3, and not the id. The id is 2, the smallest one unused beside 0,
    // 1 and 5, rather than one past the highest.
    EXPECT_EQ(manager.AddItem(new XJViewTextItem), 3);
    EXPECT_EQ(manager.GetItem(3)->GetID(), 2);

    EXPECT_EQ(manager.FindItemIndex(5), 2);
    // Removal goes by id. The second call fails although index 1 is still occupied, by the item
    // with id 5 that has moved down from index 2. Indexes are therefore stale after a removal,
    // while ids stay valid.
    EXPECT_TRUE(manager.RemoveItem(1));
    EXPECT_FALSE(manager.RemoveItem(1));
    EXPECT_EQ(manager.FindItemIndex(5), 1);
    EXPECT_EQ(manager.GetFreeItemID(), 1);
    // Shrinking drops items from the end, so the item at index 0 stays and the one with id 5 can
    // no longer be found.
    EXPECT_TRUE(manager.SetNumItems(1));
    EXPECT_EQ(manager.GetNumItems(), 1);
    EXPECT_EQ(manager.FindItem(5), nullptr);
}

TEST(ViewTexts, SettersReportChangesAndGroupsCarryEveryValue)
{
    XJViewTextItem item;
    // Setters return whether the value changed. "N/A" and the margin 3 are the defaults, so
    // setting them on a new item reports no change.
    EXPECT_FALSE(item.SetText(XJString("N/A")));
    EXPECT_TRUE(item.SetText(XJString("Load 3")));
    EXPECT_FALSE(item.SetTextMargin(3));
    EXPECT_TRUE(item.SetTextMargin(5));
    const float rgba[4] = {0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_TRUE(item.SetBackgroundColor(rgba));
    EXPECT_FALSE(item.SetBackgroundColor(rgba));
    item.SetID(7);
    item.SetPositionBase(6);
    item.SetOffset(4, 9);
    item.SetFontType(5);
    item.SetVisible(false);

    XJPropertyGroupAPI group;
    // The argument 3 becomes the group's first target and the item's own id, 7, the second.
    // ApplyPropertyGroup reads the values alone, so a receiver keeps the id it had.
    ASSERT_TRUE(item.GetPropertyGroup(group, 3));
    EXPECT_EQ(group.GetType(), 122);
    EXPECT_EQ(group.GetTargetID(0), 3);
    EXPECT_EQ(group.GetTargetID(1), 7);
    EXPECT_EQ(group.GetNumValues(), 13);

    XJViewTextItem copy;
    ASSERT_TRUE(copy.ApplyPropertyGroup(group));
    EXPECT_EQ(Str(copy.GetText()), "Load 3");
    EXPECT_EQ(copy.GetTextMargin(), 5);
    EXPECT_EQ(copy.GetPositionBase(), 6);
    int x = 0, y = 0;
    copy.GetOffset(&x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(copy.GetFontType(), 5);
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_FLOAT_EQ(copy.GetBackgroundColor()[3], 0.5f);
    // The id is the group's target, not a value.
    EXPECT_EQ(copy.GetID(), -1);
}

// ------------------------------------------------------------------ info box

// One pixel per character.
const XJInfoBoxMeasure kCharWidth = [](const XJString& s) { return s.GetLength(); };

TEST(InfoBox, WiderThanHalfTheViewIsNotDrawn)
{
    XJInfoBox box;
    XJRectF rect, text;
    // The limit is half the view width: 320 / 2 = 160 is still drawn, one pixel more is not.
    // Without a measuring function the width is used as set.
    box.SetWidth(161);
    EXPECT_FALSE(box.ComputeBoxRect(320, 480, 10, nullptr, rect, text));
    box.SetWidth(160);
    ASSERT_TRUE(box.ComputeBoxRect(320, 480, 10, nullptr, rect, text));
    // Lower right: right edge 3 pixels in, bottom 2 up; one row (the
    // application row) of 10 pixels plus 8.
    EXPECT_FLOAT_EQ(rect.x2, 317.0f);
    EXPECT_FLOAT_EQ(rect.x1, 157.0f);
    EXPECT_FLOAT_EQ(rect.y1, 2.0f);
    // The top edge is counted from the bottom of the view, 1 x 10 + 8 = 18, and not from y1. The
    // box itself is thus 16 pixels high.
    EXPECT_FLOAT_EQ(rect.y2, 18.0f);
    // The text area lies 3 pixels inside the box on either side: 157 + 3 and 317 - 3.
    EXPECT_FLOAT_EQ(text.x1, 160.0f);
    EXPECT_FLOAT_EQ(text.x2, 314.0f);
}

TEST(InfoBox, TooManyRowsForHalfTheHeightIsNotDrawn)
{
    XJInfoBox box;
    box.SetWidth(10);
    box.SetUserMode(true);
    // The application row is turned off because it would be counted as a sixth row and spoil the
    // limit checked below.
    box.SetShowAppName(false);
    box.SetCustomtext(XJString("1\n2\n3\n4\n5"));
    XJRectF rect, text;
    // Five rows of 10 in a 100-pixel view: 50 fits, 51 does not.
    EXPECT_TRUE(box.ComputeBoxRect(400, 100, 10, nullptr, rect, text));
    // Half of 99 is less than the 50 pixels of the five rows. The 8 pixels of padding do not count
    // against the limit, or 58 pixels would already have failed in the view of height 100.
    EXPECT_FALSE(box.ComputeBoxRect(400, 99, 10, nullptr, rect, text));
}

TEST(InfoBox, AutoWidthFollowsTheWidestRow)
{
    XJInfoBox box;
    box.SetWidth(20);
    box.SetUserMode(true);
    box.SetShowAppName(false);
    box.SetCustomtext(XJString("short\na row of thirty characters...."));
    XJRectF rect, text;
    ASSERT_TRUE(box.ComputeBoxRect(400, 400, 10, &kCharWidth, rect, text));
    // The widest row has 30 characters, so 30 pixels, and the box adds 10 to it. The set width of
    // 20 is exceeded because auto width is on by default; turned off, the set width holds even
    // though the row is longer.
    EXPECT_FLOAT_EQ(rect.x2 - rect.x1, 40.0f);
    box.SetAutoWidth(false);
    ASSERT_TRUE(box.ComputeBoxRect(400, 400, 10, &kCharWidth, rect, text));
    EXPECT_FLOAT_EQ(rect.x2 - rect.x1, 20.0f);
}

TEST(InfoBox, CustomTextLines)
{
    XJInfoBox box;
    box.SetCustomtext(XJString("a\nb\nc\n"));
    ASSERT_EQ(box.GetCustomTextLines().GetNumItems(), 3);
    EXPECT_EQ(Str(box.GetCustomTextLines()[2]), "c");
    // The text is put together again from its lines, so the trailing newline that was passed in
    // does not come back.
    EXPECT_EQ(Str(box.GetCustomtext()), "a\nb\nc");

    // Empty lines inside the text and blanks around a line are kept as they are; lines are not
    // trimmed.
    box.SetCustomtext(XJString("a\n\n b "));
    ASSERT_EQ(box.GetCustomTextLines().GetNumItems(), 3);
    EXPECT_EQ(Str(box.GetCustomTextLines()[1]), "");
    EXPECT_EQ(Str(box.GetCustomTextLines()[2]), " b ");

    box.SetCustomtext(XJString(""));
    EXPECT_EQ(box.GetCustomTextLines().GetNumItems(), 0);
}

TEST(InfoBox, LinesInNormalAndUserMode)
{
    XJInfoBox box;
    box.SetInfo(XJString("Pelta"), XJString("Front"), XJString("model.db"), XJString(""));
    box.AddModelLine(XJString("Body"));
    box.AddResult(XJString("Frin:"), XJString("Stress"), XJString("min: 1  max: 2"));
    box.SetShowResultInfo(true);
    XJStringArray lines;
    box.GetLines(lines);
    std::vector<std::string> got;
    for (int i = 0; i < lines.GetNumItems(); ++i)
        got.push_back(Str(lines[i]));
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], "Pelta");
    EXPECT_EQ(got[1].size(), 10u); // the date
    EXPECT_EQ(got[2], "Front");
    EXPECT_EQ(got[3], "");
    EXPECT_EQ(got[4], "DB: model.db");
    EXPECT_EQ(got[5], "Mod: Body");
    EXPECT_EQ(got[6], "Frin: Stress");
    EXPECT_EQ(got[7], "Frin:min: 1  max: 2");

    // User mode replaces the model and result rows by the custom text. The date and time row goes
    // in after the first custom line, not before or after the whole text.
    box.SetUserMode(true);
    box.SetUserModeDAndT(true);
    box.SetCustomtext(XJString("first\nsecond"));
    // The array is emptied before it is used again, so that the count below covers the rows of the
    // second call alone.
    lines.Free();
    box.GetLines(lines);
    ASSERT_EQ(lines.GetNumItems(), 3);
    EXPECT_EQ(Str(lines[0]), "first");
    EXPECT_EQ(lines[1].GetLength(), 16); // date and time
    EXPECT_EQ(Str(lines[2]), "second");
}

TEST(InfoBox, WrapTags)
{
    int limit = 0;
    // The tag is case sensitive. The limit after it is the number of rows allowed, and -1 stands
    // for no limit, which is also the result when the number is missing or cannot be read.
    EXPECT_FALSE(XJInfoBox::HasWrapTag(XJString("plain"), &limit));
    EXPECT_FALSE(XJInfoBox::HasWrapTag(XJString("   "), &limit));
    EXPECT_TRUE(XJInfoBox::HasWrapTag(XJString("{{WRAP 2}}text"), &limit));
    EXPECT_EQ(limit, 2);
    EXPECT_TRUE(XJInfoBox::HasWrapTag(XJString("{{WRAP}}text"), &limit));
    EXPECT_EQ(limit, -1);
    EXPECT_TRUE(XJInfoBox::HasWrapTag(XJString("{{WRAP many}}text"), &limit));
    EXPECT_EQ(limit, -1);
    EXPECT_FALSE(XJInfoBox::HasWrapTag(XJString("{{wrap 2}}text"), &limit));

    // Text in front of the tag is dropped together with it. A tag that is never closed is not a
    // tag, and the line comes back unchanged.
    EXPECT_EQ(Str(XJInfoBox::StripWrapTags(XJString("before{{WRAP 3}}shown"))), "shown");
    EXPECT_EQ(Str(XJInfoBox::StripWrapTags(XJString("{{WRAP 3"))), "{{WRAP 3");
    // Further closing braces in the text matter: with two more pairs after the tag just the part
    // behind the last one remains, with a single pair the text is kept whole.
    EXPECT_EQ(Str(XJInfoBox::StripWrapTags(XJString("{{WRAP}}a}}b}}c"))), "c");
    EXPECT_EQ(Str(XJInfoBox::StripWrapTags(XJString("{{WRAP}}a}}b"))), "a}}b");
}

TEST(InfoBox, WrappingEndsTheLastAllowedRowInDots)
{
    XJStringArray rows;
    // Rows narrower than 6 characters; a row ending after a blank keeps it.
    ASSERT_TRUE(XJInfoBox::WrapLineWith(XJString("{{WRAP 2}}abcd efgh ijkl mnop"), kCharWidth, 6,
                                        rows));
    // A row must stay below 6, so it holds at most 5 characters including the hyphen or dots. The
    // limit of 2 is reached with text left over, and the second row gives up three of its five
    // places: "ef" and "...".
    ASSERT_EQ(rows.GetNumItems(), 2);
    EXPECT_EQ(Str(rows[0]), "abcd ");
    EXPECT_EQ(Str(rows[1]), "ef...");

    // Without a limit the whole text is shown; a word cut in the middle
    // gets a hyphen.
    ASSERT_TRUE(XJInfoBox::WrapLineWith(XJString("{{WRAP}}abcdefghijklmnop"), kCharWidth, 6, rows));
    // The array is refilled, not appended to: the two rows of the call before are gone. Each cut
    // row has 4 letters and a hyphen, so 16 letters make 4 rows, and the last has no hyphen
    // because the text ends there.
    ASSERT_EQ(rows.GetNumItems(), 4);
    EXPECT_EQ(Str(rows[0]), "abcd-");
    EXPECT_EQ(Str(rows[1]), "efgh-");
    EXPECT_EQ(Str(rows[3]), "mnop");
    EXPECT_EQ(XJInfoBox::GetWrappedLineCountWith(XJString("{{WRAP}}abcdefghijklmnop"),
                                                 kCharWidth, 6),
              4);

    // Narrower than one character still ends: one character a row.
    ASSERT_TRUE(XJInfoBox::WrapLineWith(XJString("{{WRAP}}abc"), kCharWidth, 0, rows));
    EXPECT_EQ(rows.GetNumItems(), 3);

    XJStringArray untouched;
    untouched.Add(XJString("kept"));
    // Without a tag the call returns false and leaves the caller's array alone, so a caller can
    // add the plain line itself.
    EXPECT_FALSE(XJInfoBox::WrapLineWith(XJString("no tag"), kCharWidth, 10, untouched));
    EXPECT_EQ(untouched.GetNumItems(), 1);
}

TEST(InfoBox, WrappedRowsCountInTheBoxHeight)
{
    XJInfoBox box;
    box.SetWidth(20);
    box.SetUserMode(true);
    box.SetShowAppName(false);
    box.SetCustomtext(XJString("{{WRAP}}abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"));
    XJRectF rect, text;
    // The rows take 18 + 18 + 16 = 52 characters. Had the line been measured like an untagged one,
    // auto width would have made the box 52 + 10 = 62 wide.
    ASSERT_TRUE(box.ComputeBoxRect(400, 400, 10, &kCharWidth, rect, text));
    // A wrapped line is not measured, so the box keeps its width of 20 and
    // the 52 characters take rows of 18 and a hyphen: three rows.
    EXPECT_FLOAT_EQ(rect.y2, 3.0f * 10.0f + 8.0f);
}

// ---------------------------------------------------------------- axis cross

TEST(AxisCross, FixedPlacement)
{
    // A new cross is 90 x 90 pixels and sits in the corner at the origin. A viewport of exactly
    // that size would be the smallest to hold it, which is why 89 is tried next.
    XJAxisCross cross;
    int x = -1, y = -1;
    ASSERT_TRUE(cross.ComputeFixedPlacement(400, 300, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Narrower than the cross: none.
    EXPECT_FALSE(cross.ComputeFixedPlacement(89, 300, &x, &y));

    // Anchor 4 is the middle of the viewport. The anchor places the centre of the cross, and the
    // result is its lower corner, hence the half size of 45 that is subtracted.
    cross.SetFixedAnchor(4);
    const int zero[2] = {0, 0};
    cross.SetFixedAnchorOffset(zero);
    ASSERT_TRUE(cross.ComputeFixedPlacement(400, 300, &x, &y));
    EXPECT_EQ(x, 200 - 45);
    EXPECT_EQ(y, 150 - 45);

    // At the far corner the offset counts inwards. The centre lies at 400 - 45 = 355, and the
    // origin 45 before it at 310, so the cross just touches both edges.
    cross.SetFixedAnchor(1);
    const int offset[2] = {45, 45};
    cross.SetFixedAnchorOffset(offset);
    ASSERT_TRUE(cross.ComputeFixedPlacement(400, 300, &x, &y));
    EXPECT_EQ(x, 400 - 90);
    EXPECT_EQ(y, 300 - 90);

    const int none[2] = {0, 90};
    cross.SetFixedAnchorSize(none);
    EXPECT_FALSE(cross.ComputeFixedPlacement(400, 300, &x, &y));
}

TEST(AxisCross, InwardAxesAreDimmed)
{
    XJAxisCross cross;
    // The second argument tells how far the axis points towards the viewer, and a negative value
    // means away. The expected colours go through XJColor::Scale as well, so rounding cannot cause
    // a difference.
    const XJColor z = cross.GetShadedAxisColor(2, -0.5f);
    XJColor expected(75, 75, 255);
    expected.Scale(0.7f);
    EXPECT_EQ(z.r, expected.r);
    EXPECT_EQ(z.b, expected.b);
    // Makes sure that dimming has an effect: the two comparisons above would also hold if Scale
    // left the colour alone.
    EXPECT_NE(z.b, 255);
    const XJColor x = cross.GetShadedAxisColor(0, -0.1f);
    XJColor ex(255, 75, 75);
    ex.Scale(0.6f);
    EXPECT_EQ(x.r, ex.r);
    // Towards the viewer, or with dimming off: the colour as set.
    EXPECT_EQ(cross.GetShadedAxisColor(2, 0.5f).b, 255);
    cross.SetDimInwardAxis(false);
    EXPECT_EQ(cross.GetShadedAxisColor(2, -0.5f).b, 255);
}

TEST(AxisCross, CopiesHaveNoOwnerAndAssignmentKeepsIt)
{
    XJView view(1);
    XJAxisCross& owned = view.GetAxisCross();
    owned.SetXAxisName(XJString("u"));
    XJAxisCross copy(owned);
    EXPECT_EQ(Str(copy.GetXAxisName()), "u");
    // Read after the name was set, so that the stamp can be compared across the change to the copy
    // alone. A copy has no view to notify.
    const int stamp = view.GetChangeStamp();
    copy.SetShowOrigin(true);
    EXPECT_EQ(view.GetChangeStamp(), stamp);
    // The copy has its origin shown, and the assignment carries that over. SetShowOrigin(false) is
    // then a real change, and the view must hear of it because the assigned cross still belongs to
    // it.
    owned = copy;
    owned.SetShowOrigin(false);
    EXPECT_NE(view.GetChangeStamp(), stamp);
}

// ---------------------------------------------------------------------- logo

TEST(ViewLogo, RectanglesByPosition)
{
    XJViewLogo logo;
    int r[4];
    // The rectangle is stored as x1, y1, x2, y2. By default it keeps 5 pixels from the far edges:
    // 400 - 5 = 395 and 395 - 100 = 295.
    logo.ComputeRect(100, 50, 400, 300, r);
    EXPECT_EQ(r[0], 295);
    EXPECT_EQ(r[2], 395);
    EXPECT_EQ(r[1], 245);
    EXPECT_EQ(r[3], 295);

    logo.SetLogoPosition(1);
    logo.ComputeRect(100, 50, 400, 300, r);
    EXPECT_EQ(r[0], 5);
    EXPECT_EQ(r[1], 5);
    EXPECT_EQ(r[2], 105);
    EXPECT_EQ(r[3], 55);

    // Position 4 stretches the logo over the viewport, whatever the image size. Its far corner is
    // the last pixel, 399 and 299, not the width and height.
    logo.SetLogoPosition(4);
    logo.ComputeRect(100, 50, 400, 300, r);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[2], 399);
    EXPECT_EQ(r[3], 299);

    // An unknown position gives a rectangle without width instead of falling back to one of the
    // corners.
    logo.SetLogoPosition(9);
    logo.ComputeRect(100, 50, 400, 300, r);
    EXPECT_EQ(r[0], r[2]);

    // Half scale on 101 pixels truncates to 50.
    logo.SetLogoPosition(1);
    logo.SetLogoXscale(0.5f);
    logo.ComputeRect(101, 50, 400, 300, r);
    EXPECT_EQ(r[2] - r[0], 50);
}

TEST(Overlays, SizesAndOffsetsFromFilesCannotOverflow)
{
    XJViewLogo logo;
    // Converting NaN or 1e30 to int is undefined in C++, and so is signed overflow, so such values
    // have to be limited before any integer arithmetic. A NaN scale gives width 0; for the huge
    // height just the order of the edges is checked.
    logo.SetLogoXscale(std::nanf(""));
    logo.SetLogoYscale(1e30f);
    logo.SetLogoXoffset(INT_MIN);
    logo.SetLogoYoffset(INT_MAX);
    int r[4];
    logo.ComputeRect(100, 50, 400, 300, r);
    EXPECT_EQ(r[2] - r[0], 0);
    EXPECT_LE(r[1], r[3]);

    XJAxisCross cross;
    const int offset[2] = {INT_MAX, INT_MIN};
    cross.SetFixedAnchor(3);
    cross.SetFixedAnchorOffset(offset);
    int x = 0, y = 0;
    EXPECT_TRUE(cross.ComputeFixedPlacement(400, 300, &x, &y));
    EXPECT_EQ(x, 0);
    const int huge[2] = {INT_MAX, INT_MAX};
    // A size beyond the viewport is refused like any cross that does not fit, whereas the extreme
    // offset above still gives a placement.
    cross.SetFixedAnchorSize(huge);
    EXPECT_FALSE(cross.ComputeFixedPlacement(400, 300, &x, &y));

    XJView view(1);
    view.SetViewport(0, 0, 800, 600);
    view.GetNavigationCube().SetAnchorOffset(INT_MIN, INT_MIN);
    int o[2], s[2];
    EXPECT_FALSE(view.GetNavigationCube().ComputeViewport(o, s));
    view.GetNavigationCube().SetViewportSize(INT_MAX, INT_MAX);
    EXPECT_FALSE(view.GetNavigationCube().ComputeViewport(o, s));

    XJViewTextItem item;
    item.SetTextMargin(INT_MAX);
    item.SetLineSpacing(INT_MAX);
    item.SetOffset(INT_MIN, INT_MIN);
    const XJViewTextBox box = XJViewTextComputeBox(item, 3, 10, 10, false, 400, 300);
    // Just the signs are checked: a wrapped sum would turn the width negative or bring the box
    // back into view.
    EXPECT_GT(box.width, 0);
    EXPECT_LT(box.x, 0);
}

TEST(ViewLogo, ImageReferenceAndNotification)
{
    XJView view(1);
    XJRef<XJRGBImage> image(new XJRGBImage);
    view.GetViewLogo().SetImage(image.Get());
    // One reference is held here and one by the logo. Setting the same image again neither adds a
    // reference nor changes the stamp, and setting null releases the logo's reference.
    EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 2);
    const int stamp = view.GetChangeStamp();
    view.GetViewLogo().SetImage(image.Get());
    EXPECT_EQ(view.GetChangeStamp(), stamp);
    EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 2);
    // Alpha is stored without telling the view.
    view.GetViewLogo().SetLogoAlpha(0.5f);
    EXPECT_EQ(view.GetChangeStamp(), stamp);
    view.GetViewLogo().SetImage(nullptr);
    EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 1);
    EXPECT_NE(view.GetChangeStamp(), stamp);
}

// ---------------------------------------------------------- navigation cube

TEST(NavigationCube, Placement)
{
    XJView view(1);
    view.SetViewport(0, 0, 800, 600);
    XJNavigationCube& cube = view.GetNavigationCube();
    int o[2] = {-1, -1}, s[2] = {0, 0};
    ASSERT_TRUE(cube.ComputeViewport(o, s));
    // By default the cube is 125 pixels wide and stays 2 from the right and top edges: 800 - 125 -
    // 2 = 673 and 600 - 125 - 2 = 473.
    EXPECT_EQ(o[0], 673);
    EXPECT_EQ(o[1], 473);
    EXPECT_EQ(s[0], 125);
    EXPECT_EQ(s[1], 125);

    cube.SetAnchor(7);
    ASSERT_TRUE(cube.ComputeViewport(o, s));
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[1], 0);

    // Points are window pixels with y down, while the viewport origin has y up. The point at y 595
    // is 5 pixels above the bottom edge and so lies within the cube at 0, 0.
    const int inside[2] = {5, 595};
    EXPECT_TRUE(cube.IsPointInViewport(inside));
    // The middle is no valid place for the cube. When there is no placement, the point tests have
    // to fail as well instead of using an earlier viewport.
    cube.SetAnchor(4);
    EXPECT_FALSE(cube.ComputeViewport(o, s));
    EXPECT_FALSE(cube.IsPointInViewport(inside));

    cube.SetAnchor(2);
    cube.SetViewportSize(0, 125);
    EXPECT_FALSE(cube.GetViewport(o, s));
    EXPECT_FALSE(cube.IsPointInViewport(inside));
    EXPECT_EQ(cube.GetItemAt(inside), 0);

    cube.SetViewportSize(125, 125);
    view.SetViewport(0, 0, 100, 100);
    EXPECT_FALSE(cube.ComputeViewport(o, s));
}

TEST(NavigationCube, PieceTableAndQuarterTurns)
{
    // The arguments are the face from 1 to 6, the piece on it from 1 to 9, and the number of
    // quarter turns. Piece 1 keeps its item under turns; the others move round the face. A face or
    // piece out of range gives 0, which means no item.
    EXPECT_EQ(XJNavigationCube::GetPieceItem(1, 1, 0), 21);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(1, 2, 0), 2);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(6, 9, 0), 12);
    // One quarter turn: the corner at P2 is numbered as the first corner.
    EXPECT_EQ(XJNavigationCube::GetPieceItem(1, 2, 1), 3);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(1, 9, 1), 10);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(1, 1, 3), 21);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(0, 1, 0), 0);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(7, 1, 0), 0);
    EXPECT_EQ(XJNavigationCube::GetPieceItem(1, 10, 0), 0);
}

TEST(NavigationCube, SettersAndFaceImages)
{
    XJView view(1);
    XJNavigationCube& cube = view.GetNavigationCube();
    EXPECT_EQ(Str(cube.GetFaceName(1)), "Pos X");
    EXPECT_EQ(Str(cube.GetFaceName(0)), "N/A");
    // Faces are numbered from 1 to 6. Other numbers are ignored when setting and give "N/A" or
    // null when reading.
    cube.SetFaceName(9, XJString("ignored"));
    XJRef<XJRGBImage> image(new XJRGBImage);
    cube.SetFaceImage(3, image.Get());
    cube.SetFaceImage(3, image.Get());
    EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 2);
    EXPECT_EQ(cube.GetFaceImage(3), image.Get());
    EXPECT_EQ(cube.GetFaceImage(7), nullptr);
    cube.SetFaceImage(3, nullptr);
    EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 1);
}

TEST(NavigationCube, SnapAndUpVectors)
{
    const XJVector z(0.0f, 0.0f, 1.0f);
    // The component of largest magnitude wins and keeps its sign, here -0.9 along y.
    XJVector a = XJNavigationCube::SnapToAxis(XJVector(0.3f, -0.9f, 0.1f));
    EXPECT_EQ(a, XJVector(0.0f, -1.0f, 0.0f));
    // Near a tie the hint's axis wins.
    a = XJNavigationCube::SnapToAxis(XJVector(0.0f, 0.705f, 0.71f), nullptr);
    EXPECT_EQ(a, XJVector(0.0f, 0.0f, 1.0f));
    const XJVector y(0.0f, 1.0f, 0.0f);
    a = XJNavigationCube::SnapToAxis(XJVector(0.0f, 0.705f, 0.71f), &y);
    EXPECT_EQ(a, y);

    // Eye on -Y, up +Z: a side face keeps up +Z, the top face gets +Y.
    const XJNavigationState side(XJVector(0.0f, -5.0f, 0.0f), XJVector(0.0f, 0.0f, 0.0f), z);
    // An up vector must not be parallel to the viewing axis. Up +Z is perpendicular to X and can
    // stay. For the top face it cannot, and the result is +Y, the direction in which this camera
    // looks.
    EXPECT_EQ(XJNavigationCube::ComputeUpVector(XJVector(1.0f, 0.0f, 0.0f), side), z);
    const XJVector top = XJNavigationCube::ComputeUpVector(XJVector(0.0f, 0.0f, 1.0f), side);
    EXPECT_EQ(top, y);
}

// A view of a 2 x 2 x 1 box at (1, 1, 0.5) with the cube on, 800 x 600.
struct CubeScene
{
    XJView view{1};
    XJVector centre{1.0f, 1.0f, 0.5f};

    CubeScene()
    {
        // The quad is tilted, rising from z 0 to 1, so that its bounding box has a height and its
        // centre is the point kept in centre.
        view.AddFrameSet(one_quad_frame_set::MakeOneQuadFrameSet(
            {XJVector(0, 0, 0), XJVector(2, 0, 0), XJVector(2, 2, 1), XJVector(0, 2, 1)}));
        view.SetViewport(0, 0, 800, 600);
        view.GetNavigationCube().SetEnabled(true);
    }
    void LookFrom(const XJVector& offset, const XJVector& up)
    {
        XJNavigationState state;
        state.Set(centre + offset, centre, up);
        // A fatal failure in here returns from this function alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_TRUE(view.GetNavigationHandler()->SetNavigationState(state));
    }
    XJNavigationState State() const { return view.GetNavigationHandler()->GetNavigationState(); }
    // A window pixel (y down) over the item, scanning the cube viewport.
    bool FindPixel(int item, int pixel[2]) const
    {
        // The scan relies on the default placement in an 800 x 600 view: x starts at 673 and y,
        // counted down, at 600 - 473 - 125 = 2. It returns the first hit and leaves pixel unset if
        // the item is not visible, so the result has to be checked.
        for (int y = 0; y < 125; ++y)
            for (int x = 0; x < 125; ++x)
            {
                const int p[2] = {673 + x, 2 + y};
                if (view.GetNavigationCube().GetItemAt(p) == item)
                {
                    pixel[0] = p[0];
                    pixel[1] = p[1];
                    return true;
                }
            }
        return false;
    }
};

void ExpectNear(const XJVector& a, const XJVector& b, float tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(NavigationCube, ClickingAFaceTurnsTheCameraToIt)
{
    CubeScene scene;
    // From the -Y side, a little to +X and above, up +Z.
    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(1.0f, -4.0f, 1.0f), XJVector(0, 0, 1)));
    int pixel[2];
    ASSERT_TRUE(scene.FindPixel(21, pixel));
    // Without a render context the move ends at once.
    ASSERT_TRUE(scene.view.GetNavigationCube().HandleClick(pixel));
    const XJNavigationState s = scene.State();
    // The eye ends 4 away from the centre, although the offset given to LookFrom is sqrt(1 + 16 +
    // 1), about 4.24, long.
    ExpectNear(s.GetEyePoint(), scene.centre + XJVector(4.0f, 0.0f, 0.0f), 1e-3f);
    ExpectNear(s.GetViewDirection(true), XJVector(-1.0f, 0.0f, 0.0f), 1e-4f);
    ExpectNear(s.GetUpVector().GetNormalized(), XJVector(0.0f, 0.0f, 1.0f), 1e-4f);
    EXPECT_FALSE(scene.view.GetNavigationCube().IsMoving());
    EXPECT_FALSE(scene.view.GetNavigationCube().IsBusy());
}

TEST(NavigationCube, ClickingTheTopLooksDownWithUpY)
{
    CubeScene scene;
    // The eye has to be above the box, or the top face, item 25, would be hidden and FindPixel
    // would find nothing.
    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(1.0f, -4.0f, 1.0f), XJVector(0, 0, 1)));
    int pixel[2];
    ASSERT_TRUE(scene.FindPixel(25, pixel));
    ASSERT_TRUE(scene.view.GetNavigationCube().HandleClick(pixel));
    const XJNavigationState s = scene.State();
    ExpectNear(s.GetEyePoint(), scene.centre + XJVector(0.0f, 0.0f, 4.0f), 1e-3f);
    ExpectNear(s.GetUpVector().GetNormalized(), XJVector(0.0f, 1.0f, 0.0f), 1e-4f);
}

TEST(NavigationCube, ClicksThatHitNothingLeaveTheCamera)
{
    CubeScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(1.0f, -4.0f, 1.0f), XJVector(0, 0, 1)));
    const XJNavigationState before = scene.State();
    const int outside[2] = {100, 300};
    EXPECT_FALSE(scene.view.GetNavigationCube().HandleClick(outside));
    // Inside the cube's viewport but beside the cube and the buttons.
    const int corner[2] = {673 + 124, 2 + 124};
    EXPECT_EQ(scene.view.GetNavigationCube().GetItemAt(corner), 0);
    EXPECT_FALSE(scene.view.GetNavigationCube().HandleClick(corner));
    EXPECT_TRUE(scene.State() == before);

    // A disabled cube ignores clicks on its pieces.
    int pixel[2];
    // Looked up while the cube is still on, so this is a pixel that a click would have hit.
    ASSERT_TRUE(scene.FindPixel(21, pixel));
    scene.view.GetNavigationCube().SetEnabled(false);
    EXPECT_EQ(scene.view.GetNavigationCube().FindItem(pixel), 0);
    EXPECT_FALSE(scene.view.GetNavigationCube().HandleClick(pixel));
    EXPECT_TRUE(scene.State() == before);
}

TEST(NavigationCube, ArrowsOnlyWhileLookingAlongAnAxis)
{
    CubeScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(0.0f, -4.0f, 0.0f), XJVector(0, 0, 1)));
    int face = 0;
    EXPECT_TRUE(scene.view.GetNavigationCube().IsViewAxisAligned(&face));
    EXPECT_EQ(face, 3); // looking along +Y
    // The right arrow sits at x 0.7..0.9 of the cube's half width.
    const int right[2] = {673 + 62 + 50, 2 + 62};
    EXPECT_EQ(scene.view.GetNavigationCube().GetItemAt(right), 28);
    const int home[2] = {673 + 5, 2 + 3};
    EXPECT_EQ(scene.view.GetNavigationCube().GetItemAt(home), 31);

    ASSERT_TRUE(scene.view.GetNavigationCube().HandleClick(right));
    // The eye goes round to the right of where it was: +X.
    ExpectNear(scene.State().GetEyePoint(), scene.centre + XJVector(4.0f, 0.0f, 0.0f), 1e-3f);

    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(1.0f, -4.0f, 1.0f), XJVector(0, 0, 1)));
    EXPECT_FALSE(scene.view.GetNavigationCube().IsViewAxisAligned(&face));
    // From an oblique direction the arrow is gone and cannot be picked at the same pixel, while
    // the button in the corner, item 31, stays.
    EXPECT_NE(scene.view.GetNavigationCube().GetItemAt(right), 28);
    EXPECT_EQ(scene.view.GetNavigationCube().GetItemAt(home), 31);
}

TEST(NavigationCube, MovesKeepTheirDurationsAndEasing)
{
    CubeScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(0.0f, -4.0f, 0.0f), XJVector(0, 0, 1)));
    XJNavigationHandler* handler = scene.view.GetNavigationHandler();
    handler->SetZoomFactor(4.0f);
    const XJNavigationState target(scene.centre + XJVector(4.0f, 0.0f, 0.0f), scene.centre,
                                   XJVector(0.0f, 0.0f, 1.0f));
    XJNavigationCube& cube = scene.view.GetNavigationCube();
    // Home-style move to zoom 1: the zoom phase lasts 0.2 x sqrt(3) s.
    cube.BeginMove(target, 1.0f, 1000);
    EXPECT_TRUE(cube.AdvanceMove(1000));
    EXPECT_FLOAT_EQ(handler->GetZoomFactor(), 4.0f);
    const float D = 0.2f * std::sqrt(3.0f);
    const float u = 0.173f / D;
    EXPECT_TRUE(cube.AdvanceMove(1173));
    // The zoom eases out, fast at first and slowing down. With u about 0.5 the factor 2u - u x u
    // is about 0.75, so the zoom is already near 1.75 halfway through.
    EXPECT_NEAR(handler->GetZoomFactor(), 4.0f - (2.0f * u - u * u) * 3.0f, 1e-4f);
    // Past the zoom the orbit turns the eye at pi radians a second: a
    // quarter turn (from -Y to +X) takes half a second.
    EXPECT_TRUE(cube.AdvanceMove(1400));
    EXPECT_FLOAT_EQ(handler->GetZoomFactor(), 1.0f);
    // The orbit is timed from the call that finished the zoom, at 1400, and not from the zoom's
    // nominal end near 1346. From there 250 ms give 45 degrees; from 1346 it would be about 55,
    // outside the tolerance.
    EXPECT_TRUE(cube.AdvanceMove(1650));
    EXPECT_TRUE(cube.IsBusy());
    const XJVector eye = handler->GetNavigationState().GetEyePoint() - scene.centre;
    // A quarter of a second of pi per second: 45 degrees of the quarter turn.
    EXPECT_NEAR(std::atan2(eye.y, eye.x), -3.14159265f / 4.0f, 0.02f);
    EXPECT_FALSE(cube.AdvanceMove(2000));
    EXPECT_FALSE(cube.IsBusy());
    ExpectNear(handler->GetNavigationState().GetEyePoint(), target.GetEyePoint(), 1e-4f);
    EXPECT_FLOAT_EQ(handler->GetZoomFactor(), 1.0f);
}

TEST(NavigationCube, KeepingTheZoomZoomsOutAndBack)
{
    CubeScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.LookFrom(XJVector(0.0f, -4.0f, 0.0f), XJVector(0, 0, 1)));
    XJNavigationHandler* handler = scene.view.GetNavigationHandler();
    handler->SetZoomFactor(3.0f);
    const XJNavigationState target(scene.centre + XJVector(0.0f, -4.0f, 0.0f), scene.centre,
                                   XJVector(0.0f, 0.0f, 1.0f));
    XJNavigationCube& cube = scene.view.GetNavigationCube();
    // A final zoom of 0 means that the present zoom is kept. The target is the camera's present
    // position, so there is nothing to turn and just the two zoom phases show.
    cube.BeginMove(target, 0.0f, 0);
    // Zoom 3 goes to 1.5 first ...
    EXPECT_TRUE(cube.AdvanceMove(5000));
    // ... and comes back to 3 on the way out (t squared).
    const float D = 0.2f * std::sqrt(1.5f);
    // D is in seconds, so D x 500 is half the phase in milliseconds, about 122. With t near 0.5
    // the zoom is about 1.5 + 0.25 x 1.5 = 1.87, between the two bounds.
    EXPECT_TRUE(cube.AdvanceMove(5000 + int(D * 500.0f)));
    EXPECT_LT(handler->GetZoomFactor(), 3.0f);
    EXPECT_GT(handler->GetZoomFactor(), 1.5f);
    EXPECT_FALSE(cube.AdvanceMove(9000));
    EXPECT_FLOAT_EQ(handler->GetZoomFactor(), 3.0f);
}

} // namespace test_view_overlays
