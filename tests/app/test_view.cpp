// The application view and its manager without a view widget: default
// camera, titles, seed points, delays, preferences, state matching between
// cases, pick-mode prompts, the copy filter, and state animation of two
// views of one case over the plate example.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandLineOptions.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSettings.h"
#include "NGPOCutplane.h"
#include "NGViewCaseOCManager.h"
#include "NGViewCase.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJOAnimation.h"
#include "XJOAPIHelpers.h"
#include "XJODataMetaData.h"
#include "XJODropShadow.h"
#include "XJODataMetaInfo.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJONavigation.h"
#include "XJOPlot.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJOViewLogo.h"
#include "corvex_test_env.h"

#include <QImage>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace test_view
{

// One preference written for the test and removed after it.
class PreferenceScope
{
  public:
    // The entry is written at once, so a view that reads the preference while it is constructed
    // must be created after this object and within its scope. The key is copied because the
    // destructor needs it again.
    PreferenceScope(const char* key, int value) : m_key(key)
    {
        NGGetSettings()->WriteInt(XJString(key), value);
    }
    // The entry is removed, not set back to an earlier value, so after the scope the program's
    // default applies.
    ~PreferenceScope() { NGGetSettings()->RemoveEntry(XJString(m_key.c_str())); }

  private:
    std::string m_key;
};

// The view-case hooks a test sets, put back afterwards.
class HooksScope
{
  public:
    // The whole hook structure is copied, so a test may change several hooks and still get them
    // all back. Declared ahead of the view, this object is destroyed after it, and the view sees
    // the test's hooks to its end.
    HooksScope() : m_saved(NGGetViewCaseHooks()) {}
    ~HooksScope() { NGGetViewCaseHooks() = m_saved; }

  private:
    NGViewCaseHooks m_saved;
};

// Stands in for the caseName hook: a case with ID 1 becomes "Case 1".
XJString CaseNamed(const XJFrameSet* frameSet)
{
    return XJString::Format("Case %d", frameSet->GetID());
}
// Stands in for the caseTitle hook. The case ID doubles as the database number, so ID 4 gives
// "Case 4  [db4]" and every title in a caption can be traced to its case.
XJString CaseTitled(const XJFrameSet* frameSet)
{
    return XJString::Format("Case %d  [db%d]", frameSet->GetID(), frameSet->GetID());
}

XJVector At(const XJVectorArray& a, int i)
{
    return a[i];
}

// The tolerance is absolute, which suits the small coordinates and unit vectors compared in these
// tests.
void ExpectVector(const XJVector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Directions 1, 3 and 5 look from +X, +Y and +Z; 4 and 6 look from -Y and -Z. The automatic choice
// takes the thinnest axis, and in a tie the later axis wins: a cube gives Z, and extents 1, 1, 3
// give Y. The two-dimensional flag comes before all of this, so even a valid preference of 6 ends
// as 4.
TEST(ViewCamera, LooksAlongTheThinnestExtentUnlessThePreferenceChooses)
{
    struct Case
    {
        int preference;
        bool twoDimensional;
        XJVector extent;
        int direction;
    } cases[] = {
        {0, false, XJVector(0.1f, 5.0f, 3.0f), 1},  // thinnest in X: from +X
        {0, false, XJVector(4.0f, 2.0f, 0.0f), 5},  // flat in XY: from +Z
        {0, false, XJVector(2.0f, 2.0f, 2.0f), 5},  // a cube: from +Z
        {0, false, XJVector(3.0f, 0.5f, 2.0f), 3},  // thinnest in Y: from +Y
        {0, false, XJVector(1.0f, 1.0f, 3.0f), 3},  // X and Y tie below Z: Y
        {7, false, XJVector(0.1f, 5.0f, 3.0f), 1},  // out of range: automatic
        {-1, false, XJVector(4.0f, 2.0f, 0.0f), 5}, // negative: automatic
        {2, false, XJVector(4.0f, 2.0f, 0.0f), 2},  // chosen: kept
        {6, true, XJVector(4.0f, 2.0f, 0.0f), 4},   // a 2D forming model: from -Y
        {0, true, XJVector(0.1f, 5.0f, 3.0f), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NGView::ChooseViewDirection(c.preference, c.twoDimensional, c.extent),
                  c.direction)
            << c.preference << " " << c.extent.x << " " << c.extent.y << " " << c.extent.z;
}

TEST(ViewSeedBox, OnePointIsTheCentreTwoOnEdgeAreTheFaceCentres)
{
    APP_TEST_REQUIRE_APP();
    NGView view;
    view.SetSeedBoxCenter(XJVector(1.0f, 2.0f, 3.0f));
    view.SetSeedBoxSizes(4.0f, 2.0f, 6.0f);
    // With a count of one on each axis the grid shrinks to a single point in the centre, whatever
    // the box sizes are.
    ASSERT_EQ(view.GetSeedPoints().GetNumItems(), 1);
    ExpectVector(At(view.GetSeedPoints(), 0), 1.0f, 2.0f, 3.0f);

    // On the edge, two points sit on the faces: centre 1 minus and plus half of size 4 gives -1
    // and 3. Y and Z still have a count of one and stay at the centre.
    view.SetSeedBoxCountX(2);
    // Hidden box: only marked, computed at the next read.
    EXPECT_TRUE(view.IsSeedPointsDirty());
    const XJVectorArray& onEdge = view.GetSeedPoints();
    EXPECT_FALSE(view.IsSeedPointsDirty());
    ASSERT_EQ(onEdge.GetNumItems(), 2);
    ExpectVector(At(onEdge, 0), -1.0f, 2.0f, 3.0f);
    ExpectVector(At(onEdge, 1), 3.0f, 2.0f, 3.0f);

    // Off the edge, each point sits in the middle of its own cell. Size 4 split in two gives cells
    // 2 wide starting at -1, so the points lie at 0 and 2.
    view.SetParticlesOnEdge(false);
    const XJVectorArray& inside = view.GetSeedPoints();
    ASSERT_EQ(inside.GetNumItems(), 2);
    ExpectVector(At(inside, 0), 0.0f, 2.0f, 3.0f);
    ExpectVector(At(inside, 1), 2.0f, 2.0f, 3.0f);
}

TEST(ViewSeedBox, GridRunsXOutermostAndZFromTheTopFace)
{
    APP_TEST_REQUIRE_APP();
    NGView view;
    view.SetSeedBoxSizes(2.0f, 2.0f, 2.0f);
    // Z varies fastest and X slowest, so a point's index is z + 2 * (y + 3 * x). Index 2 is the
    // second Y row at the first X, and index 11 is the last point on all three axes. Z counts
    // downwards from the top face.
    view.SetSeedBoxCounts(2, 3, 2);
    const XJVectorArray& points = view.GetSeedPoints();
    ASSERT_EQ(points.GetNumItems(), 12);
    ExpectVector(At(points, 0), -1.0f, -1.0f, 1.0f);
    ExpectVector(At(points, 1), -1.0f, -1.0f, -1.0f);
    ExpectVector(At(points, 2), -1.0f, 0.0f, 1.0f);
    ExpectVector(At(points, 11), 1.0f, 1.0f, -1.0f);

    // A box turned about Z: its X axis is world Y.
    view.SetSeedBoxAxes(XJVector(0.0f, 2.0f, 0.0f), XJVector(-1.0f, 0.0f, 0.0f),
                        XJVector(0.0f, 0.0f, 1.0f));
    // The X axis was given with length 2, yet the points lie only 1 from the centre, half the box
    // size. An axis supplies a direction only; its length does not stretch the box.
    view.SetSeedBoxCounts(2, 1, 1);
    ExpectVector(At(view.GetSeedPoints(), 0), 0.0f, -1.0f, 0.0f);
    ExpectVector(At(view.GetSeedPoints(), 1), 0.0f, 1.0f, 0.0f);
}

TEST(ViewSeedBox, NoCountOrNoAxisGivesNoPoints)
{
    APP_TEST_REQUIRE_APP();
    NGView view;
    // One zero count is enough to leave the grid without points, even though the other counts are
    // positive.
    view.SetSeedBoxCounts(2, 0, 1);
    EXPECT_FALSE(view.ComputeSeedPoints());
    EXPECT_EQ(view.GetSeedPoints().GetNumItems(), 0);
    // More points than an array can hold are refused, not wrapped around.
    view.SetSeedBoxCounts(100000, 100000, 100000);
    // The product is 10^15, far above the largest 32-bit int of 2147483647. The failed computation
    // also leaves the point list empty.
    EXPECT_FALSE(view.ComputeSeedPoints());
    EXPECT_EQ(view.GetSeedPoints().GetNumItems(), 0);
    // The counts are made valid again so that the next failure can come only from the axis.
    view.SetSeedBoxCounts(1, 1, 1);
    // A zero vector has no direction, so the box cannot be laid out even for a single point.
    view.SetSeedBoxAxisY(XJVector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(view.ComputeSeedPoints());
    EXPECT_EQ(view.GetSeedPoints().GetNumItems(), 0);
}

TEST(ViewSeedBox, EqualParamsChangeNothingUnlessForced)
{
    APP_TEST_REQUIRE_APP();
    NGView view;
    (void)view.GetSeedPoints();
    // The read just before cleared the dirty flag, so a flag seen after the next call was set by
    // that call.
    NGParticleTraceBoxParams same = view.GetSeedBoxParams();
    view.SetSeedBoxParams(same, false);
    EXPECT_FALSE(view.IsSeedPointsDirty());
    // The force argument marks the points dirty even though no parameter differs.
    view.SetSeedBoxParams(same, true);
    EXPECT_TRUE(view.IsSeedPointsDirty());
    // One changed field is enough to count as different. With X and Y still at one, the new count
    // gives 1 * 1 * 3 = 3 points.
    same.countZ = 3;
    (void)view.GetSeedPoints();
    view.SetSeedBoxParams(same, false);
    EXPECT_TRUE(view.IsSeedPointsDirty());
    EXPECT_EQ(view.GetSeedPoints().GetNumItems(), 3);
    float x = 0, y = 0;
    // All three output pointers are needed: with one of them null the call reports failure.
    EXPECT_FALSE(view.GetSeedBoxSizes(&x, &y, nullptr));
}

// Each delay is the wait after its frame, in proportion to the step to the next one. In the first
// case the steps are 1 and 2, so frame delay 100 gives 100 and 200. The last frame has no next
// step and repeats the delay before it, which makes the second 200. In the second case the steps
// 0.25, 0.5 and 0.25 give 50, 100 and 50, with 50 repeated at the end.
TEST(ViewDelays, RealTimeStepsScaleTheFrameDelay)
{
    struct Case
    {
        std::vector<float> values;
        int frameDelay;
        std::vector<int> delays;
    } cases[] = {
        {{0.0f, 1.0f, 3.0f}, 100, {100, 200, 200}},
        {{0.0f, 0.25f, 0.75f, 1.0f}, 50, {50, 100, 50, 50}},
        {{2.0f}, 100, {100}},
        // Times that never rise, or undefined ones, keep the frame delay.
        {{1.0f, 1.0f, 1.0f}, 80, {80, 80, 80}},
        {{0.0f, FLT_MAX, 2.0f}, 80, {80, 80, 80}},
        // A step back waits nothing.
        {{0.0f, 1.0f, 0.5f}, 100, {100, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // There is one delay per frame, not one per step, so the output is as long as the list of
        // values.
        XJIntArray delays;
        ASSERT_TRUE(NGView::ScaledDelays(c.values.data(), int(c.values.size()), c.frameDelay,
                                         delays));
        ASSERT_EQ(delays.GetNumItems(), int(c.delays.size()));
        for (size_t i = 0; i < c.delays.size(); ++i)
            EXPECT_EQ(delays[int(i)], c.delays[i]) << "frame " << i;
    }
}

TEST(ViewPreferences, MaxFPSSetsTheFrameDelayOnlyWhenPositive)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_NE(NGGetSettings(), nullptr);
    // Taken before the preference is written, so it is the delay a view has without one. The zero
    // case below must come back to it.
    const int standard = NGView().GetFrameDelay();
    {
        // Three frames a second is 1000 / 3 milliseconds, cut to 333 by integer division. The
        // scope has to come before the view, which picks up the preference on construction.
        PreferenceScope fps("Preferences/MaxFPS", 3);
        NGView view;
        EXPECT_EQ(view.GetFrameDelay(), 333);
        EXPECT_EQ(view.GetStartStopDelay(), 333);
        // The animation plays at that speed.
        const XJAnimationControl* control = view.GetAnimationControl();
        EXPECT_EQ(control->GetFrameChangeDelay(), 333);
        EXPECT_EQ(control->GetFirstFrameDelay(), 333);
        EXPECT_EQ(control->GetLastFrameDelay(), 333);
    }
    {
        // Zero cannot be divided into a second, so it counts as no limit being set and the
        // standard delay stays.
        PreferenceScope fps("Preferences/MaxFPS", 0);
        EXPECT_EQ(NGView().GetFrameDelay(), standard);
    }
}

// A new view's drop shadow is off and, once switched on, cuts the model
// at its plane; the view's property group carries that.
TEST(ViewPreferences, TheDropShadowStartsOffAndClipsTheModel)
{
    APP_TEST_REQUIRE_APP();
    NGView view;
    EXPECT_FALSE(view.GetDropShadow().IsEnabled());
    EXPECT_TRUE(view.GetDropShadow().GetClipModel());
    EXPECT_TRUE(view.GetDropShadow().GetClipShadowmodel());
    EXPECT_FALSE(view.GetDropShadow().GetOverlayModelOnShadow());
    XJPropertyGroupAPI groups;
    ASSERT_TRUE(view.GetAllPropertyGroups(groups));
    const XJPropertyGroup* settings = groups.FindSubGroup(-1, 101);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetBool(1505, 0), 1);
}

TEST(ViewPreferences, DebugOptionShowsTheDebugOverlay)
{
    APP_TEST_REQUIRE_APP();
    NGCommandLineOptions* options = app_test_env::App()->GetCommandLineOptions();
    ASSERT_NE(options, nullptr);
    // The options belong to the application and are shared with the other tests, so the flag is
    // put back at the end. The checks in between are EXPECT, not ASSERT, so a failing one does not
    // skip that step.
    const bool saved = options->m_bDebug;
    options->m_bDebug = true;
    // A new view is built for each check because the flag is looked at when the view is
    // constructed.
    EXPECT_TRUE(NGView().IsDebugInfo());
    options->m_bDebug = false;
    EXPECT_FALSE(NGView().IsDebugInfo());
    options->m_bDebug = saved;
}

TEST(ViewPreferences, OnlyProjectionOneIsPerspective)
{
    APP_TEST_REQUIRE_APP();
    const bool standard = NGView().IsPerspectiveProjection();
    // 2 is tried as well as 0 to show that the preference is compared with 1 and not just tested
    // for being non-zero.
    for (int value : {1, 0, 2})
    {
        PreferenceScope projection("Preferences/Projection", value);
        EXPECT_EQ(NGView().IsPerspectiveProjection(), value == 1) << value;
    }
    // By now each scope has removed its entry, so a new view is back at the projection it had
    // without a preference.
    EXPECT_EQ(NGView().IsPerspectiveProjection(), standard);
}

TEST(ViewPreferences, AnUnreadableLogoLeavesNoImage)
{
    APP_TEST_REQUIRE_APP();
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "view-logo.png";
    const std::string bad = dir + "view-logo-bad.png";
    // Width and height differ so that a swap of the two would show up in the size checks below.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromLocal8Bit(good.c_str()), "PNG"));
    // The file exists and is named like a picture, but its content is plain text. Loading
    // therefore fails while decoding, not because the file is missing.
    FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);

    NGView view;
    NGSettings* settings = NGGetSettings();
    const XJString key("Preferences/LogoFilename");
    settings->WriteString(key, XJString(good.c_str()));
    EXPECT_TRUE(view.LoadLogoSettings());
    EXPECT_TRUE(view.HasLogoImage());
    EXPECT_STREQ(~view.GetLogoFileName(), good.c_str());
    // The view draws it: the engine's logo holds the picture.
    ASSERT_NE(view.GetViewLogo().GetImage(), nullptr);
    EXPECT_EQ(view.GetViewLogo().GetImage()->GetWidth(), 8);
    EXPECT_EQ(view.GetViewLogo().GetImage()->GetHeight(), 4);
    // The good picture is still loaded at this point. A failed load has to drop it from the view
    // and from the engine's logo, or the old logo would go on being drawn under the new file name.
    settings->WriteString(key, XJString(bad.c_str()));
    EXPECT_FALSE(view.LoadLogoSettings());
    EXPECT_FALSE(view.HasLogoImage());
    EXPECT_EQ(view.GetViewLogo().GetImage(), nullptr);
    settings->WriteString(key, XJString(""));
    EXPECT_TRUE(view.LoadLogoSettings());
    EXPECT_FALSE(view.HasLogoImage());
    settings->RemoveEntry(key);
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

TEST(ViewTitles, CustomTitleFollowsTheDescriptionSwitch)
{
    APP_TEST_REQUIRE_APP();
    NGView view;
    EXPECT_STREQ(~view.GetDescription(), "Empty");
    for (const char* blank : {"", "   "})
    {
        view.SetDescription(XJString(blank));
        EXPECT_FALSE(view.IsUseCustomTitle());
    }
    // Visible text switches the custom title on and the standard title off in one step, so the two
    // are not shown together.
    view.SetDescription(XJString("Run 2"));
    EXPECT_TRUE(view.IsUseCustomTitle());
    EXPECT_FALSE(view.GetViewSettings().GetShowTitle());
    EXPECT_STREQ(~view.GetDescription(), "Run 2");
    // The engine draws the text it holds: drawing hands it the view's.
    EXPECT_STREQ(~view.XJView::GetDescription(), "");
    view.Draw(true, false);
    EXPECT_STREQ(~view.XJView::GetDescription(), "Run 2");
    view.GetViewSettings().SetShowDescription(false);
    EXPECT_STREQ(~view.GetDescription(), "");
}

TEST(ViewTitles, ListCaptionNamesTheCaseAndItsDatabase)
{
    APP_TEST_REQUIRE_APP();
    HooksScope hooks;
    // The caption takes the case's name from this hook, so it has to be set before GetTitleText()
    // is called.
    NGGetViewCaseHooks().caseName = CaseNamed;
    NGView view;
    view.SetTitle(XJString("View 1"));
    EXPECT_STREQ(~view.GetTitleText(true), "View 1  []");
    // The reference keeps the case alive for the whole test, also after the view lets go of it
    // further down.
    XJRef<XJFrameSet> viewCase(new XJFrameSet);
    viewCase->SetID(1);
    ASSERT_TRUE(view.SetViewCase(viewCase.Get()));
    EXPECT_EQ(view.GetViewCaseID(), 1);
    EXPECT_STREQ(~view.GetTitleText(true), "View 1  [Case 1 <none>]");
    EXPECT_STREQ(~view.GetTitleText(false), "View 1  [Case 1]");
    EXPECT_FALSE(view.ViewCaseHasFrames());
    EXPECT_FALSE(view.HasContent());
    // Passing null takes the case away and counts as success, not as an error.
    EXPECT_TRUE(view.SetViewCase(nullptr));
    EXPECT_EQ(view.GetViewCase(), nullptr);
}

TEST(ViewTitles, SuperimposedCasesFollowTheFirst)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    HooksScope hooks;
    NGGetViewCaseHooks().caseTitle = CaseTitled;
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    ASSERT_NE(frameSets, nullptr);
    XJRef<XJFrameSet> a(new XJFrameSet), b(new XJFrameSet), gone(new XJFrameSet),
        synced(new XJFrameSet);
    // The IDs all differ because the caption is built from them; each part of the expected text
    // points to one case.
    a->SetID(1);
    b->SetID(2);
    gone->SetID(3);
    synced->SetID(4);
    a->SetOwner(frameSets);
    ASSERT_GE(frameSets->m_apFrameSets.Add(a.Get()), 0);
    ASSERT_GE(frameSets->m_apFrameSets.Add(b.Get()), 0);
    // Three of the four cases go into the manager's list. The case named gone stays out, so that
    // it can later be superimposed without the manager knowing it.
    ASSERT_GE(frameSets->m_apFrameSets.Add(synced.Get()), 0);
    NGView view;
    ASSERT_TRUE(view.SetViewCase(a.Get()));
    EXPECT_STREQ(~view.GetDescription(), "Case 1  [db1]");
    // A case superimposed as the program's commands do it: synchronised
    // with the first.
    ASSERT_TRUE(view.AddSynchronisedFrameSet(synced.Get()));
    EXPECT_STREQ(~view.GetDescription(), "Case 1  [db1] - Superimposed: Case 4  [db4]");
    ASSERT_GE(view.AddFrameSet(gone.Get()), 0);
    // Case 4 was superimposed before Case 2, yet the caption names Case 2 first, so its order is
    // not the order in which the cases were added to the view.
    ASSERT_GE(view.AddFrameSet(b.Get()), 0);
    // A superimposed case the manager no longer holds is left out.
    EXPECT_STREQ(~view.GetDescription(),
                 "Case 1  [db1] - Superimposed: Case 2  [db2], Case 4  [db4]");
    // The synchronised case is taken off while both the view and the case still exist.
    view.RemoveAllSynchronisedFrameSets();
}

TEST(ViewTitles, EmbeddedPlotsAreContent)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    NGView view;
    EXPECT_FALSE(view.HasContent());
    XJRef<XJPlot> plot(new XJPlot);
    // AddPlot() returns the position of the plot, so zero is a success and only a negative number
    // is a failure.
    ASSERT_GE(view.AddPlot(plot.Get()), 0);
    EXPECT_TRUE(view.HasContent());
    // A case without frames adds nothing, and takes nothing away.
    XJRef<XJFrameSet> viewCase(new XJFrameSet);
    ASSERT_TRUE(view.SetViewCase(viewCase.Get()));
    EXPECT_FALSE(view.ViewCaseHasFrames());
    EXPECT_TRUE(view.HasContent());
    // Without a draw context's render context there is no side-by-side
    // stereo.
    EXPECT_FALSE(view.IsSideBySideStereoEnabled());
}

TEST(ViewCopy, FilterKeepsOnlyTheChosenGroups)
{
    // The filter works on a plain tree of property groups, so neither a view nor the application
    // is needed here.
    XJPropertyGroup root(-1, 100);
    for (int type : {101, 103, 105, 106, 110, 114, 115, 119, 129})
        root.AddCreateGroup(-1, type);
    XJPropertyGroup* view = root.FindSubGroup(-1, 101);
    view->SetString(1001, XJString("title"), false);
    view->SetString(1018, XJString("description"), false);
    view->SetInt(1002, 7, false);
    XJPropertyGroup* cut = root.FindSubGroup(-1, 115);
    cut->SetVector(13002, XJVector(1.0f, 0.0f, 0.0f), false);
    cut->SetVector(13003, XJVector(0.0f, 0.0f, 1.0f), false);
    cut->SetInt(13010, 4, false);

    // Starts with every item switched off, so what survives the filter is due to the one item
    // chosen next or is kept regardless.
    NGCopyViewItems items(false);
    items.cutplaneSpecification = true;
    NGFilterCopiedSettings(root, items);
    // The types are collected in tree order, so the comparison checks the order of the remaining
    // groups as well as their number. Group 106 stays beside 115 although only one item was
    // chosen.
    std::vector<int> kept;
    for (int i = 0; i < root.GetNumSubGroups(); ++i)
        kept.push_back(root.GetSubGroup(i)->GetType());
    EXPECT_EQ(kept, (std::vector<int>{106, 115}));
    // The filter removes groups and values from the tree, so the pointer taken earlier is not
    // relied on and the group is looked up again.
    cut = root.FindSubGroup(-1, 115);
    ASSERT_NE(cut, nullptr);
    // The specification item keeps the two vectors 13002 and 13003. Value 13010 goes, because the
    // separate settings item is off.
    EXPECT_EQ(cut->GetNumValues(), 2);
    EXPECT_EQ(cut->FindValue(13010), nullptr);

    XJPropertyGroup all(-1, 100);
    all.AddCreateGroup(-1, 101)->SetString(1001, XJString("title"), false);
    all.GetSubGroup(0)->SetInt(1002, 7, false);
    // The opposite choice: everything is on except the cut plane specification, so the view
    // settings group itself survives.
    NGCopyViewItems settingsOnly(true);
    settingsOnly.cutplaneSpecification = false;
    NGFilterCopiedSettings(all, settingsOnly);
    ASSERT_EQ(all.GetNumSubGroups(), 1);
    // The title never travels.
    EXPECT_EQ(all.GetSubGroup(0)->FindValue(1001), nullptr);
    EXPECT_NE(all.GetSubGroup(0)->FindValue(1002), nullptr);
}

TEST(ViewCopy, CopiesTheChosenSettingsBetweenViewsWithCases)
{
    APP_TEST_REQUIRE_APP();
    NGView source, target;
    source.SetTitle(XJString("Source"));
    target.SetTitle(XJString("Target"));
    source.GetBackground().SetColor(XJColor(200, 10, 20));
    // Copying needs a source and a case in both views. The three refusals here cover no case at
    // all, a case in the source only, and a null source.
    EXPECT_FALSE(target.CopySettingsFrom(&source, NGCopyViewItems(true)));
    XJRef<XJFrameSet> a(new XJFrameSet), b(new XJFrameSet);
    ASSERT_TRUE(source.SetViewCase(a.Get()));
    EXPECT_FALSE(target.CopySettingsFrom(&source, NGCopyViewItems(true)));
    ASSERT_TRUE(target.SetViewCase(b.Get()));
    EXPECT_FALSE(target.CopySettingsFrom(nullptr, NGCopyViewItems(true)));

    // An empty choice still succeeds: the return value says that copying was possible, not that
    // something changed. The background colour shows that nothing was copied.
    EXPECT_TRUE(target.CopySettingsFrom(&source, NGCopyViewItems(false)));
    EXPECT_FALSE(target.GetBackground().GetCenterColor() == source.GetBackground().GetCenterColor());
    EXPECT_TRUE(target.CopySettingsFrom(&source, NGCopyViewItems(true)));
    EXPECT_TRUE(target.GetBackground().GetCenterColor() == source.GetBackground().GetCenterColor());
    // The title stays the view's own.
    EXPECT_STREQ(~target.GetTitle(), "Target");
}

// With the cut-plane settings the target's cut planes take the source's
// clip planes one to one, when both cases have as many cut planes.
TEST(ViewCopy, CutPlaneSettingsBringTheClipPlanes)
{
    APP_TEST_REQUIRE_APP();
    NGView source, target;
    // These are full view cases and not bare frame sets, because the cut planes are found through
    // the object class manager of the case.
    XJRef<NGViewCase> a(new NGViewCase), b(new NGViewCase);
    ASSERT_TRUE(source.SetViewCase(a.Get()));
    ASSERT_TRUE(target.SetViewCase(b.Get()));
    NGObjectClass* from = a->GetOCManager()->FindByType(32);
    NGObjectClass* to = b->GetOCManager()->FindByType(32);
    ASSERT_TRUE(from && to);
    // Adds a cut plane with the given object ID and clip plane ID. Class and IDs are set before
    // the object goes into the list. The returned pointer serves only for the checks; nothing in
    // the test deletes the object.
    auto add = [](NGObjectClass* objects, int id, int clip)
    {
        auto* cut = new NGPOCutplane;
        cut->SetObjectClass(objects);
        cut->SetID(id);
        cut->SetClipPlaneID(clip);
        objects->AddPropertiesObject(cut);
        return cut;
    };
    // The source planes carry clip planes 4 and 9 while the target planes start at -1, so each
    // copied ID can be told apart from an untouched one.
    add(from, 0, 4);
    add(from, 1, 9);
    NGPOCutplane* first = add(to, 0, -1);
    NGPOCutplane* second = add(to, 1, -1);

    // Every item is on except the cut plane settings, so the unchanged -1 shows that this one item
    // governs the clip plane IDs.
    NGCopyViewItems specificationOnly(true);
    specificationOnly.cutplaneSettings = false;
    ASSERT_TRUE(target.CopySettingsFrom(&source, specificationOnly));
    EXPECT_EQ(first->GetClipPlaneID(), -1);
    // Planes are paired by position: the first target plane takes 4 and the second takes 9.
    ASSERT_TRUE(target.CopySettingsFrom(&source, NGCopyViewItems(true)));
    EXPECT_EQ(first->GetClipPlaneID(), 4);
    EXPECT_EQ(second->GetClipPlaneID(), 9);

    // Lists of other lengths are not matched.
    add(to, 2, 7);
    // The target now has three planes against two in the source. The first is set back to -1
    // because it still holds 4 from the copy above, which would hide whether the next call matched
    // the lists. The copy as a whole still succeeds.
    first->SetClipPlaneID(-1);
    ASSERT_TRUE(target.CopySettingsFrom(&source, NGCopyViewItems(true)));
    EXPECT_EQ(first->GetClipPlaneID(), -1);
}

TEST(ViewCopy, ItemsKeepTheirKeysInTheSettings)
{
    APP_TEST_REQUIRE_APP();
    NGSettings* settings = NGGetSettings();
    NGCopyViewItems items(true);
    // Two items are switched off so that both values, true and false, make the trip through the
    // settings.
    items.navigation = false;
    items.annotations = false;
    items.Write(*settings);
    // Starts as the opposite of the expected value, so a read that left the variable alone would
    // not pass the check.
    bool stored = true;
    EXPECT_TRUE(settings->ReadBool(XJString("CopyViewItems/Navigation"), stored));
    EXPECT_FALSE(stored);
    EXPECT_TRUE(settings->ReadBool(XJString("CopyViewItems/CutplaneSpecification"), stored));
    EXPECT_TRUE(stored);
    // Starts with everything on, so an item that is off after the read can have got that only from
    // the settings.
    NGCopyViewItems read(true);
    read.Read(*settings);
    EXPECT_FALSE(read.navigation);
    EXPECT_FALSE(read.annotations);
    EXPECT_TRUE(read.isoVolumes);
    // A missing key leaves the item alone.
    settings->RemoveEntry(XJString("CopyViewItems/Annotations"));
    // Starts from the opposite side: annotations is on and its key is gone, so it must stay on.
    // The view settings item is off and has a stored true, so it must be switched on.
    NGCopyViewItems none(false);
    none.annotations = true;
    none.Read(*settings);
    EXPECT_TRUE(none.annotations);
    EXPECT_TRUE(none.viewSettings);
    // The settings outlive the test, so the written keys are removed here. Annotations is not in
    // the list because it was removed above.
    for (const char* key : {"ViewSettings", "Navigation", "Animation", "CaseSettings",
                            "ResultSelection", "ResultSettings", "SetAttributes",
                            "PartAttributes", "CutplaneSpecification", "CutplaneSettings",
                            "IsoSurfaces", "IsoVolumes", "ParticleTraces"})
        settings->RemoveEntry(XJString((std::string("CopyViewItems/") + key).c_str()));
}

// -- the cut plane that clips the view ----------------------------------------------------

// A cut plane whose applied values are recorded.
class CutObject : public NGPropertiesObject
{
  public:
    CutObject() : NGPropertiesObject(32) {}
    // The index is a position in the object's value list. It is turned into a property ID so that
    // the test can compare IDs without knowing the layout of the table. The order of the calls is
    // kept.
    bool ApplyValue(int index, int*, int*) override
    {
        applied.push_back(GetValue(index)->GetPropertyID());
        return true;
    }
    // Reports success without touching the value, so each value stays as the test or the view set
    // it.
    bool ReadValue(int, int*) override { return true; }
    std::vector<int> applied;
};

class CutClass : public NGObjectClass
{
  public:
    CutClass() : NGObjectClass(32) {}
    // Builds only the properties the clipping needs: 236 holds the ID of the view to clip, 200 and
    // 201 the point and normal of the plane, and 237 its distance from the eye.
    int BuildPropInfoTable() override
    {
        auto* clipView = new NGPropInfoInt;
        clipView->m_iPropertyID = 236;
        AppendPropInfo(clipView);
        for (int id : {200, 201})
        {
            auto* vector = new NGPropInfoVector;
            vector->m_iPropertyID = id;
            vector->m_keyword = id == 200 ? "point" : "normal";
            AppendPropInfo(vector);
        }
        auto* distance = new NGPropInfoFloat;
        distance->m_iPropertyID = 237;
        distance->m_keyword = "clipviewdistance";
        AppendPropInfo(distance);
        return 1;
    }

  protected:
    // Makes the class hand out recording objects; the casts to CutObject in the test depend on it.
    NGPropertiesObject* CreatePropertiesObject() override { return new CutObject; }
};

// The hook receives only a case and a kind, so the test's local object class reaches it through
// this pointer. It is null outside the test that uses it.
CutClass* s_cutplanes = nullptr;
NGObjectClass* CutplanesOf(XJFrameSet*, int kind)
{
    // Answers for cut planes only; a request for another kind of object gets null.
    return kind == 32 ? s_cutplanes : nullptr;
}

TEST(ViewClipCutplane, OnlyThePlaneOfThisViewFollowsTheCamera)
{
    APP_TEST_REQUIRE_APP();
    HooksScope hooks;
    CutClass cutplanes;
    ASSERT_EQ(cutplanes.Init(nullptr, nullptr), 1);
    // The array lists the object IDs 0 and 1, so two objects are created, found below at positions
    // 0 and 1.
    ASSERT_TRUE(cutplanes.SyncWithObjectIDArray(XJIntArray(0, 1)));
    auto* user = dynamic_cast<CutObject*>(cutplanes.GetPropertiesObject(0));
    auto* clip = dynamic_cast<CutObject*>(cutplanes.GetPropertiesObject(1));
    ASSERT_TRUE(user && clip);
    int status = 0;
    // -1 ties the plane to no view. The other plane gets 4, which is the ID given to the view
    // further down.
    ASSERT_TRUE(user->FindValue(236)->SetInt(-1, &status));
    ASSERT_TRUE(user->FindValue(201)->SetVector(XJVector(1.0f, 0.0f, 0.0f), &status));
    ASSERT_TRUE(clip->FindValue(236)->SetInt(4, &status));
    ASSERT_TRUE(clip->FindValue(237)->SetFloat(2.0f, &status));
    s_cutplanes = &cutplanes;
    NGGetViewCaseHooks().caseObjectClass = CutplanesOf;

    NGView view;
    view.SetID(4);
    // The planes and the hook are in place already, but without a case the view has nothing to ask
    // for.
    EXPECT_FALSE(view.HasClipViewCutplane());
    XJRef<XJFrameSet> viewCase(new XJFrameSet);
    ASSERT_TRUE(view.SetViewCase(viewCase.Get()));
    // The result is the position of the plane in its class, not the view ID stored in it.
    EXPECT_EQ(view.FindClipViewCutplane(), 1);
    // The eye sits at z = 10 and looks at the origin, so the view direction is -Z. With a distance
    // of 2, the plane's point lies at 10 - 2 = 8 on the Z axis, and its normal is the view
    // direction.
    ASSERT_TRUE(view.GetNavigationHandler()->SetEyeVrpUp(
        XJVector(0.0f, 0.0f, 10.0f), XJVector(0.0f, 0.0f, 0.0f), XJVector(0.0f, 1.0f, 0.0f)));
    // Moving the camera touched the view already; each touch sets the plane.
    EXPECT_EQ(clip->applied.size(), 2u);
    // Emptied so that the list then holds just what the single Touch() below applies: the normal
    // first, then the point.
    clip->applied.clear();
    view.Touch();
    ExpectVector(clip->FindValue(201)->GetVector(), 0.0f, 0.0f, -1.0f);
    ExpectVector(clip->FindValue(200)->GetVector(), 0.0f, 0.0f, 8.0f);
    EXPECT_EQ(clip->applied, (std::vector<int>{201, 200}));
    // The user's own plane keeps its normal and hears of nothing.
    ExpectVector(user->FindValue(201)->GetVector(), 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(user->applied.empty());
    // The object class is a local declared after the hooks scope, so it is destroyed before the
    // hooks are put back. Clearing the pointer keeps the hook from returning a dead object in
    // between.
    s_cutplanes = nullptr;
}

// -- state matching ---------------------------------------------------------------------

std::unique_ptr<XJDatabaseMetaData> MetaWith(const std::vector<std::pair<int, float>>& states)
{
    // Builds meta data with just state IDs and reference values. A value of FLT_MAX stands for a
    // state without a reference value.
    std::unique_ptr<XJDatabaseMetaData> meta(new XJDatabaseMetaData(nullptr));
    for (const auto& s : states)
    {
        auto* info = new XJDataStateInfo;
        info->m_iID = s.first;
        info->m_fReferenceValue = s.second;
        // The state info is created with new and handed to the meta data's list; nothing here
        // deletes it.
        meta->m_apStateInfo.Add(info);
    }
    return meta;
}

// Turns plain vectors into engine arrays and back, so that the tests can compare whole lists. The
// success flag is passed on only when the caller asks for it.
std::vector<int> Mapped(const XJDatabaseMetaData* a, const XJDatabaseMetaData* b,
                        std::vector<int> ids, bool* ok = nullptr)
{
    XJIntArray in, out;
    for (int id : ids)
        in.Add(id);
    const bool result = NGViewManager::MapStates(a, b, in, out);
    if (ok)
        *ok = result;
    return std::vector<int>(out.GetData(), out.GetData() + out.GetNumItems());
}

TEST(ViewManagerStates, NearestReferenceValueFirstOfEqualDistances)
{
    auto ref = MetaWith({{1, 0.0f}, {2, 1.0f}, {3, 2.0f}});
    // 0.0 is nearest to 0.1. 2.0 is another tie, 0.5 away from both 1.5 and 2.5, and again the
    // earlier state is taken.
    auto other = MetaWith({{10, 0.1f}, {11, 0.5f}, {12, 1.5f}, {13, 2.5f}});
    // 1.0 lies as far from 0.5 as from 1.5: the first wins.
    EXPECT_EQ(Mapped(ref.get(), other.get(), {1, 2, 3}), (std::vector<int>{10, 11, 12}));
}

TEST(ViewManagerStates, MissingValuesMatchByPosition)
{
    auto ref = MetaWith({{1, 0.0f}, {2, 1.0f}, {3, 2.0f}});
    auto other = MetaWith({{20, 0.0f}, {21, FLT_MAX}});
    // One state of the other case has no value: by position, beyond its
    // end to its last state.
    EXPECT_EQ(Mapped(ref.get(), other.get(), {1, 2, 3}), (std::vector<int>{20, 21, 21}));

    // Now the undefined value is on the reference side, which also switches to matching by
    // position. By value, state 2 with 5.0 would find state 30; by position it gets 31. The output
    // follows the order of the requested IDs, not that of the states.
    auto undefinedRef = MetaWith({{1, FLT_MAX}, {2, 5.0f}});
    auto values = MetaWith({{30, 5.0f}, {31, 0.0f}});
    EXPECT_EQ(Mapped(undefinedRef.get(), values.get(), {2, 1}), (std::vector<int>{31, 30}));

    // An id the reference does not know adds nothing; a case without states
    // gives nothing.
    auto empty = MetaWith({});
    // Starts as true so that the failure reported for the case without states is seen to be
    // written by the call.
    bool ok = true;
    EXPECT_TRUE(Mapped(undefinedRef.get(), empty.get(), {1, 2}, &ok).empty());
    EXPECT_FALSE(ok);
    // Cases without a database match nothing.
    XJIntArray out(7);
    EXPECT_FALSE(NGViewManager::MapStatesToCase(nullptr, nullptr, XJIntArray(1, 2), out));
}

TEST(Viewports, AWidgetWithoutARenderContextIsDropped)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    // Qt draws on no X display here: no widget gets a GL context.
    NGViewports viewports(nullptr, "viewports");
    EXPECT_EQ(viewports.GetLayoutID(), 1);
    EXPECT_EQ(viewports.GetViewWidget(0), nullptr);
    EXPECT_FALSE(viewports.HasStereoContext());
    auto* view = new NGView;
    view->SetID(0);
    ASSERT_GE(NGGetAppViewManager()->AddView(view), 0);
    // Without a widget the view cannot be shown. The call must report that and leave the view
    // without a widget pointer.
    EXPECT_FALSE(viewports.ShowView(view, NGGetAppViewManager()));
    EXPECT_EQ(view->GetWidget(), nullptr);
}

// -- the view manager of the application ----------------------------------------------------

// The least class a pick can wait for.
class PickTargetClass : public NGObjectClass
{
  public:
    PickTargetClass() : NGObjectClass(8) {}
    // Reports a table as built without adding a property, since the pick test needs the object
    // only as a target.
    int BuildPropInfoTable() override { return 1; }
};

TEST(ViewManager, IsTheApplicationsAndShowsPickPrompts)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_NE(views, nullptr);
    EXPECT_STREQ(views->GetClassName(), "NGViewManager");
    EXPECT_TRUE(views->IsObjectSelection());

    views->SetPickMode(NGViewManager::kPickZoomBand);
    EXPECT_EQ(views->GetPickMode(), 2);
    EXPECT_STREQ(~views->GetStatusPrompt(), "Drag a rubber band to zoom");
    views->SetPickMode(NGViewManager::kPickPartBand);
    EXPECT_STREQ(~views->GetStatusPrompt(), "");

    // A pick keeps a watch on the class it waits for, so the target must be
    // a class that really stands.
    PickTargetClass target;
    // The prompt is a fixed sentence completed with the name passed in. Property ID 1700 and item
    // type 11 are kept as given and read back below.
    views->SetObjectPickMode(1700, XJString("Seed point"), 11, NGViewManager::kPickProperty,
                             &target);
    EXPECT_EQ(views->GetPickTarget(), &target);
    EXPECT_STREQ(~views->GetStatusPrompt(), "Pick 3D coordinate to specify Seed point");
    EXPECT_EQ(views->GetPickPropertyID(), 1700);
    EXPECT_EQ(views->GetPickItemType(), 11);
    // Clearing resets the mode to 0, the target to null and the property to -1, while the target
    // object still exists.
    views->ClearPickMode();
    EXPECT_EQ(views->GetPickMode(), 0);
    EXPECT_EQ(views->GetPickTarget(), nullptr);
    EXPECT_EQ(views->GetPickPropertyID(), -1);
    EXPECT_STREQ(~views->GetStatusPrompt(), "");
}

// A case that counts its generations.
class CountingCase : public XJFrameSet
{
  public:
    // Counts the call first and then passes it on, so the case generates as usual and a failed
    // generation is counted too.
    bool OnDisplayModelGenerated() override
    {
        ++generations;
        return XJFrameSet::OnDisplayModelGenerated();
    }
    int generations = 0;
};

TEST(ViewManager, TwoViewsOfOneCaseGenerateOnceAndBothAnimate)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_NE(views, nullptr);
    auto* first = new NGView;
    first->SetID(0);
    auto* second = new NGView;
    second->SetID(1);
    ASSERT_GE(views->AddView(first), 0);
    ASSERT_GE(views->AddView(second), 0);
    // The first view is made current before the file is opened, because the opened case ends up in
    // the current view.
    ASSERT_TRUE(views->SetCurrentViewByID(0, false));

    XJRef<CountingCase> viewCase(new CountingCase);
    const std::string path = corvex_test::ExamplePath("plate.xjf");
    // The plate is loaded into the counting case itself. The second view is then given the same
    // case by hand, so both views share one case and one set of frames.
    ASSERT_TRUE(XJAPIOpenFile(XJString(path.c_str()), nullptr, viewCase.Get()));
    ASSERT_TRUE(second->SetViewCase(viewCase.Get()));
    ASSERT_EQ(first->GetViewCase(), viewCase.Get());

    // The plate lies flat in XY: the default camera looks down from +Z
    // with +Y up.
    ASSERT_TRUE(first->ResetNavigation(false));
    // These three are filled again for each camera check below.
    XJVector eye, vrp, up;
    ASSERT_TRUE(first->GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up));
    // The vector from the eye to the point looked at. Normalising it removes the distance, which
    // depends on the size of the model.
    XJVector look = vrp - eye;
    look.Normalize();
    ExpectVector(look, 0.0f, 0.0f, -1.0f);
    ExpectVector(up, 0.0f, 1.0f, 0.0f);

    // A chosen direction wins over the automatic one; out of range does not.
    struct Direction
    {
        // Views along X and Y have Z up, while views along Z have Y up. Preference 7 is out of
        // range, so it must give the same camera as the automatic choice.
        int preference;
        XJVector look, up;
    } directions[] = {{1, XJVector(-1.0f, 0.0f, 0.0f), XJVector(0.0f, 0.0f, 1.0f)},
                      {4, XJVector(0.0f, 1.0f, 0.0f), XJVector(0.0f, 0.0f, 1.0f)},
                      {6, XJVector(0.0f, 0.0f, 1.0f), XJVector(0.0f, 1.0f, 0.0f)},
                      {7, XJVector(0.0f, 0.0f, -1.0f), XJVector(0.0f, 1.0f, 0.0f)}};
    for (const Direction& d : directions)
    {
        // The scope ends with each pass of the loop, so a preference does not leak into the next
        // direction. The second view is used for this and the first keeps its default camera.
        PreferenceScope direction("Preferences/ViewDirection", d.preference);
        ASSERT_TRUE(second->ResetNavigation(false));
        ASSERT_TRUE(second->GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up));
        look = vrp - eye;
        look.Normalize();
        SCOPED_TRACE(d.preference);
        ExpectVector(look, d.look.x, d.look.y, d.look.z);
        ExpectVector(up, d.up.x, d.up.y, d.up.z);
    }

    {
        // A 2D forming model is seen from -Y whatever the preference says.
        HooksScope hooks;
        // The hook says yes for every case. Preference 5 alone would look down from +Z, so a look
        // along +Y can only come from the hook.
        NGGetViewCaseHooks().isTwoDimensionalModel = [](const XJFrameSet*) { return true; };
        PreferenceScope direction("Preferences/ViewDirection", 5);
        ASSERT_TRUE(second->ResetNavigation(false));
        ASSERT_TRUE(second->GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up));
        look = vrp - eye;
        look.Normalize();
        ExpectVector(look, 0.0f, 1.0f, 0.0f);
        ExpectVector(up, 0.0f, 0.0f, 1.0f);
    }
    // The plate is read from an XJF file, not a 2D forming file.
    EXPECT_FALSE(NGGetViewCaseHooks().isTwoDimensionalModel(viewCase.Get()));

    // A list with one state gives nothing to animate, so the start is refused.
    XJIntArray one(1);
    // The IDs of the two views.
    XJIntArray both(0, 1);
    EXPECT_FALSE(views->StartStateAnimation(one, false, both));

    // Loading the file may already have generated the case, so only the increase is checked.
    const int before = viewCase->generations;
    XJIntArray states(1, 2, 3, 4);
    ASSERT_TRUE(views->StartStateAnimation(states, true, both));
    // Both views show the same case, so it is generated once for the two of them and not once for
    // each.
    EXPECT_EQ(viewCase->generations, before + 1);
    EXPECT_EQ(viewCase->GetNumFrames(), 4);
    // Each view has its own animation control over the shared frames, so both are checked.
    for (NGView* view : {first, second})
    {
        EXPECT_TRUE(view->GetAnimationControl()->IsAnimationRunning());
        EXPECT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), 4);
        EXPECT_TRUE(view->IsScaledRealTime());
        EXPECT_TRUE(view->HasContent());
    }
    float t0 = 0, t1 = 0;
    ASSERT_TRUE(first->GetAnimationFrameRefValue(0, &t0));
    ASSERT_TRUE(first->GetAnimationFrameRefValue(1, &t1));
    EXPECT_LT(t0, t1);
    // The four frames are numbered 0 to 3, so 4 is the first number without a reference value.
    EXPECT_FALSE(first->GetAnimationFrameRefValue(4, &t0));

    EXPECT_TRUE(views->StopAnimation(true));
    EXPECT_FALSE(first->GetAnimationControl()->IsAnimationRunning());
    // The manager steps its views together: both stand at image 1 afterwards.
    EXPECT_TRUE(views->StepAnimation(true));
    EXPECT_EQ(first->GetAnimationControl()->GetCurrentImage(), 1);
    EXPECT_EQ(second->GetAnimationControl()->GetCurrentImage(), 1);
    // An image number beyond the last frame goes to image 0. It is neither held at the last image,
    // 3, nor wrapped, which would give 9 - 2 * 4 = 1.
    EXPECT_TRUE(views->SetCurrentAnimationImage(9));
    EXPECT_EQ(first->GetAnimationControl()->GetCurrentImage(), 0);

    // The result tells whether anything changed: the first call turns the views round, and the
    // same call again finds them already running backward.
    EXPECT_TRUE(views->SetAnimationDirection(XJAnimationControl::kBackward));
    EXPECT_FALSE(views->SetAnimationDirection(XJAnimationControl::kBackward));
    EXPECT_EQ(second->GetAnimationControl()->GetAnimationDirection(), 1);
    // Follows the same rule as the direction: true for a change, false when the setting is already
    // in place.
    EXPECT_TRUE(views->SetAnimationCycle(true));
    EXPECT_FALSE(views->SetAnimationCycle(true));
    EXPECT_TRUE(second->GetAnimationControl()->IsCycle());
    // Views without a visible widget do not run.
    first->GetAnimationControl()->SetAnimationRunning(true);
    // The first call stops the running view and reports the change; the second finds nothing left
    // to stop.
    EXPECT_TRUE(views->RunAnimationInVisibleViews());
    EXPECT_FALSE(first->GetAnimationControl()->IsAnimationRunning());
    EXPECT_FALSE(views->RunAnimationInVisibleViews());

    XJIntArray shown;
    // The case is counted once although two views show it.
    EXPECT_EQ(views->GetShownViewCaseIDs(shown, false), 1);
    EXPECT_EQ(shown[0], viewCase->GetID());
    XJIntArray showing;
    // With the visible-only argument false, both views are found, and their IDs go into the list.
    EXPECT_TRUE(views->FindViewsShowingCase(viewCase->GetID(), false, &showing));
    EXPECT_EQ(showing.GetNumItems(), 2);
    // Without widgets no view is visible.
    EXPECT_FALSE(views->FindViewsShowingCase(viewCase->GetID(), true, nullptr));
    // -1 means that no view could be chosen as a target.
    EXPECT_EQ(views->ChooseTargetView(), -1);
}

} // namespace test_view
