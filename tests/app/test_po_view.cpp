// The properties objects of a view and of a view case, driven through their
// object classes like commands do: clipping, lights, animation speed and
// stereo of a view; crease angle, mirror planes, the result transform and
// the part-wide switches of a case; and the plate example generated into a
// case and shown in a view, edited end to end.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOView.h"
#include "NGPOViewcase.h"
#include "NGPropVal.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJOAxisCross.h"
#include "XJOColorLegend.h"
#include "XJODropShadow.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOInfoBox.h"
#include "XJOLightConfig.h"
#include "XJONavigation.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOResultTransform.h"
#include "XJOStereo.h"
#include "XJOStringArray.h"
#include "XJOXmlDocument.h"

#include <functional>
#include <memory>

namespace test_po_view
{

// A class of kind 256 or 512 with one selected object for the id.
std::unique_ptr<NGObjectClass> MakeClass(int kind, int objectID)
{
    // A kind that yields no class is passed on as null, so callers have to test the result before
    // use.
    std::unique_ptr<NGObjectClass> objects(NGCreateObjectClass(kind, nullptr, nullptr));
    if (!objects)
        return objects;
    XJIntArray ids;
    ids.Add(objectID);
    // Exactly one object is required because the tests address it as number 0. On failure the
    // class made so far is deleted and null returned.
    if (!objects->SyncWithObjectIDArray(ids) || objects->GetNumPropertiesObjects() != 1)
        return nullptr;
    // SetPropertyFromText names no object; it is the selection that gives it a target.
    objects->GetPropertiesObject(0)->SetSelected(true);
    return objects;
}

// Reads coefficient i, 0 to 3, of the master plane from the handler's property group. It relies on
// the four property ids following one another from the A one. A missing property gives -99, which
// equals none of the values the tests expect and so makes them fail.
float MasterCoefficient(const XJMirrorHandler& mirror, int i)
{
    XJPropertyGroupAPI group;
    mirror.GetPropertyGroup(group, 0);
    return group.GetFloat(XJ_PF_MI_MASTER_PLANE_A + i, -99.0f);
}

// One fixture serves the view and the case tests under two alias names. It holds one case with id
// 3 and one view with id 5, both in the application's managers, and one object class for each.
// Commands go in through the classes; the results are checked on the view, the case or the engine
// objects behind them.
class PropertiesWithManagers : public ::testing::Test
{
  protected:
    // The order matters: the managers must exist before they are asked for, and the case and the
    // view must be registered before MakeClass() builds objects for their ids.
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_window.reset(new app_test_env::MessageWindowScope);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        // The global function gives a more general type. The cast yields null if another kind of
        // manager is in place, and the ASSERT stops the test there.
        m_cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        m_views = NGGetAppViewManager();
        ASSERT_NE(m_cases, nullptr);
        ASSERT_NE(m_views, nullptr);
        m_case = new NGViewCase;
        m_case->SetID(3);
        ASSERT_GE(m_cases->AddViewCase(m_case), 0);
        m_view = new NGView;
        m_view->SetID(5);
        ASSERT_GE(m_views->AddView(m_view), 0);
        m_viewClass = MakeClass(256, 5);
        m_caseClass = MakeClass(512, 3);
        ASSERT_TRUE(m_viewClass && m_caseClass);
    }
    // The object classes refer to the view and the case by id, so they go before the managers that
    // hold those two. The plain pointers m_case, m_view and m_database must not be used
    // afterwards.
    void TearDown() override
    {
        m_viewClass.reset();
        m_caseClass.reset();
        m_window.reset();
        m_managers.reset();
    }

    // The plate opened into the case and generated at its first state.
    void GeneratePlate()
    {
        XJStringArray names;
        names.Add(corvex_test::ExamplePath("plate.xjf").c_str());
        m_database = NGGetDataManager()->OpenDatabase(0, names, nullptr);
        ASSERT_NE(m_database, nullptr);
        // The case knows its database by id, so the database has to be open in the data manager
        // before this.
        m_case->SetDatabase(m_database->GetID());
        XJResultIDArray keys;
        m_database->GetMetaData()->GetScalarResultKeys(keys);
        ASSERT_GE(keys.GetNumItems(), 1);
        // The first scalar result becomes the coloured one. It is chosen before the models are
        // generated, because the tests later look for the legend and the scalar object of this
        // result.
        m_case->GetFrameGenerator()->SetFringeResultID(keys.Get(0));
        XJIntArray ids;
        ids.Add(m_case->GetID());
        ASSERT_TRUE(m_cases->GenerateDisplayModels(ids));
        ASSERT_GT(m_case->GetNumFrames(), 0);
        // Kept so that a test can ask the case for the legend of just this result.
        m_fringe = keys.Get(0);
    }

    // View() and Case() act like typed commands: the text is parsed, compared with the present
    // value, applied or refused. The two object helpers below give direct access, for what a
    // command would skip.
    int View(int id, const char* text) { return m_viewClass->SetPropertyFromText(id, text, 0); }
    int Case(int id, const char* text) { return m_caseClass->SetPropertyFromText(id, text, 0); }
    NGPropertiesObject* ViewObject() { return m_viewClass->GetPropertiesObject(0); }
    NGPropertiesObject* CaseObject() { return m_caseClass->GetPropertiesObject(0); }
    NGPropVal* ViewValue(int id) { return ViewObject()->FindValue(id); }
    NGPropVal* CaseValue(int id) { return CaseObject()->FindValue(id); }
    void Clip(float* nearDistance, float* farDistance)
    {
        m_view->GetClipDistances(nearDistance, farDistance);
    }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_window;
    NGViewCaseManager* m_cases = nullptr;
    NGViewManager* m_views = nullptr;
    NGViewCase* m_case = nullptr; // the manager's
    NGView* m_view = nullptr;     // the manager's
    XJDatabase* m_database = nullptr;
    XJResultID m_fringe;
    std::unique_ptr<NGObjectClass> m_viewClass;
    std::unique_ptr<NGObjectClass> m_caseClass;
};

using ViewProperties = PropertiesWithManagers;
using CaseProperties = PropertiesWithManagers;

// -- view ---------------------------------------------------------------------

TEST_F(ViewProperties, ClipDistancesMoveTheOtherEndOrKeepTheOldPair)
{
    ASSERT_TRUE(m_view->SetClipDistances(1.0f, 8.0f));
    // The pair is 1 .. 8 and the new front distance 10 lies behind the back one, so the back
    // distance moves to 11.
    EXPECT_EQ(View(630, "10"), 256);
    float n = 0.0f, f = 0.0f;
    Clip(&n, &f);
    EXPECT_FLOAT_EQ(n, 10.0f);
    EXPECT_FLOAT_EQ(f, 11.0f);

    ASSERT_TRUE(m_view->SetClipDistances(6.0f, 20.0f));
    // The same from the other side: a back distance of 5 lies before the front one at 6, which
    // moves to 4.5. In both cases the gap is a tenth of the typed distance: 1 for 10 and 0.5 for
    // 5.
    EXPECT_EQ(View(631, "5"), 256);
    Clip(&n, &f);
    EXPECT_FLOAT_EQ(n, 4.5f);
    EXPECT_FLOAT_EQ(f, 5.0f);

    // A back distance of 0 makes no pair the view takes: the old one stays
    // and the value shows it again.
    EXPECT_NE(View(631, "0"), 256);
    Clip(&n, &f);
    EXPECT_FLOAT_EQ(n, 4.5f);
    EXPECT_FLOAT_EQ(f, 5.0f);
    EXPECT_FLOAT_EQ(ViewValue(631)->GetFloat(), 5.0f);
}

TEST_F(ViewProperties, AutomaticClippingLocksTheDistances)
{
    // While the view computes the distances itself, typed ones would have no lasting effect, so
    // both are locked until the automatic mode is off again.
    EXPECT_EQ(View(629, "on"), 256);
    EXPECT_TRUE(m_view->IsAutoClipping());
    EXPECT_FALSE(ViewValue(630)->IsEnabled());
    EXPECT_FALSE(ViewValue(631)->IsEnabled());
    EXPECT_EQ(View(629, "off"), 256);
    EXPECT_TRUE(ViewValue(630)->IsEnabled());
}

// The animation control the view plays with takes the delays: the frame
// rate sets all three, the start and stop delays their own.
TEST_F(ViewProperties, FrameRateSetsAllThreeDelays)
{
    const XJAnimationControl* control = m_view->GetAnimationControl();
    // Two frames a second are 1000 / 2 = 500 milliseconds for a frame, and the start and end
    // delays take the same.
    EXPECT_EQ(View(1501, "2"), 256);
    EXPECT_EQ(control->GetFrameChangeDelay(), 500);
    EXPECT_EQ(control->GetFirstFrameDelay(), 500);
    EXPECT_EQ(control->GetLastFrameDelay(), 500);
    EXPECT_FLOAT_EQ(ViewValue(1501)->GetFloat(), 2.0f);
    EXPECT_EQ(View(1501, "25"), 256);
    EXPECT_EQ(m_view->GetFrameDelay(), 40);
    EXPECT_EQ(control->GetFrameChangeDelay(), 40);
    EXPECT_EQ(control->GetFirstFrameDelay(), 40);
    EXPECT_EQ(control->GetLastFrameDelay(), 40);
    // The delays are kept in milliseconds but shown in seconds: 40 becomes 0.04.
    EXPECT_FLOAT_EQ(ViewValue(1502)->GetFloat(), 0.04f);
    EXPECT_FLOAT_EQ(ViewValue(1503)->GetFloat(), 0.04f);
    EXPECT_EQ(View(1501, "3"), 256);
    // 1000 / 3 does not come out even; the delay is the whole number 333.
    EXPECT_EQ(m_view->GetFrameDelay(), 333);
    EXPECT_EQ(control->GetFrameChangeDelay(), 333);
    // Set on the control by another way, the rate reads what it plays with.
    m_view->GetAnimationControl()->SetFrameChangeDelay(200, false);
    int status = 0;
    // ReadValue() takes a position in the object's list, not a property id, so the id is
    // translated first.
    ASSERT_TRUE(ViewObject()->ReadValue(ViewObject()->FindValueIndex(1501), &status));
    EXPECT_FLOAT_EQ(ViewValue(1501)->GetFloat(), 5.0f);
}

// The view hands its delays to the control again at every animation
// set-up, so delays set through the properties must be the view's too.
TEST_F(ViewProperties, DelaysSetAsPropertiesOutliveAnAnimationSetUp)
{
    const XJAnimationControl* control = m_view->GetAnimationControl();
    // The rate has to come first, since it overwrites the start and end delays.
    EXPECT_EQ(View(1501, "4"), 256);
    EXPECT_EQ(View(1502, "0.5"), 256);
    EXPECT_EQ(View(1503, "0.75"), 256);
    // This is the hand-over that an animation set-up makes. Delays written just to the control
    // would be replaced by the view's older ones here.
    m_view->ApplyAnimationDelays();
    EXPECT_EQ(control->GetFrameChangeDelay(), 250);
    EXPECT_EQ(control->GetFirstFrameDelay(), 500);
    EXPECT_EQ(control->GetLastFrameDelay(), 750);
    // A new rate takes the separate end delays back: all become 1000 / 5 = 200, and they too
    // survive the hand-over.
    EXPECT_EQ(View(1501, "5"), 256);
    m_view->ApplyAnimationDelays();
    EXPECT_EQ(control->GetFirstFrameDelay(), 200);
    EXPECT_EQ(control->GetLastFrameDelay(), 200);
}

TEST_F(ViewProperties, EndDelaysThatOverflowAreRefused)
{
    const XJAnimationControl* control = m_view->GetAnimationControl();
    EXPECT_EQ(View(1502, "2.5"), 256);
    EXPECT_EQ(control->GetFirstFrameDelay(), 2500);
    // Three million seconds are more milliseconds than an int holds.
    EXPECT_NE(View(1502, "3000000"), 256);
    EXPECT_EQ(control->GetFirstFrameDelay(), 2500);
    EXPECT_FLOAT_EQ(ViewValue(1502)->GetFloat(), 2.5f);
    // The end delay was not set in this test, so its present value is noted instead of assumed.
    const int lastBefore = control->GetLastFrameDelay();
    // The limit has to be tested on the floating-point number, because converting one this large
    // to int is undefined in C++.
    EXPECT_NE(View(1503, "1e30"), 256);
    EXPECT_EQ(control->GetLastFrameDelay(), lastBefore);
    // The largest case tried that fits: 2000000 seconds are 2000000000 milliseconds, still below
    // the int limit.
    EXPECT_EQ(View(1503, "2000000"), 256);
    EXPECT_EQ(control->GetLastFrameDelay(), 2000000000);
    EXPECT_FLOAT_EQ(ViewValue(1503)->GetFloat(), 2000000.0f);
}

// The stereo values are the view's own stereo settings, read back from
// them; the separation is half the eye distance in percent.
TEST_F(ViewProperties, StereoValuesAreTheViewsStereoSettings)
{
    // A reference to the view's own settings, so it shows the effect of each command without being
    // fetched again.
    const XJStereo& stereo = m_view->GetStereo();
    // What the view starts with is what a first read shows.
    int status = 0;
    ASSERT_TRUE(ViewObject()->ReadValue(ViewObject()->FindValueIndex(626), &status));
    EXPECT_EQ(ViewValue(626)->GetInt(), stereo.GetMode());
    EXPECT_EQ(View(626, "fixeddist"), 256);
    EXPECT_EQ(stereo.GetMode(), XJStereo::kFixedFocus);
    // Five percent is half the eye distance, so the separation is 2 * 5 / 100 = 0.1. In the same
    // way 50 gives 1.0.
    EXPECT_EQ(View(628, "5"), 256);
    EXPECT_FLOAT_EQ(stereo.GetSeparation(), 0.1f);
    EXPECT_EQ(View(628, "50"), 256);
    EXPECT_FLOAT_EQ(stereo.GetSeparation(), 1.0f);
    EXPECT_FLOAT_EQ(ViewValue(628)->GetFloat(), 50.0f);
    EXPECT_EQ(View(627, "2.5"), 256);
    EXPECT_FLOAT_EQ(stereo.GetFocalDistance(), 2.5f);
    EXPECT_EQ(View(626, "rotpoint"), 256);
    EXPECT_EQ(stereo.GetMode(), XJStereo::kRotationPoint);

    // Set on the view, read back by the values.
    m_view->GetStereo().SetSeparation(0.5f);
    m_view->GetStereo().SetFocalDistance(7.0f);
    m_view->GetStereo().SetMode(XJStereo::kFixedFocus);
    // The values do not follow changes made on the view by themselves; each has to be read before
    // it is compared.
    for (int id : {626, 627, 628})
        ASSERT_TRUE(ViewObject()->ReadValue(ViewObject()->FindValueIndex(id), &status)) << id;
    EXPECT_EQ(ViewValue(626)->GetInt(), 0);
    EXPECT_FLOAT_EQ(ViewValue(627)->GetFloat(), 7.0f);
    EXPECT_FLOAT_EQ(ViewValue(628)->GetFloat(), 25.0f);
}

TEST_F(ViewProperties, SynchronisedHeadlightFollowsItsDiffuseIntensity)
{
    ASSERT_EQ(m_view->GetLightConfig()->GetType(), 0);
    // The type number is checked before, but the intensities are members of the derived
    // configuration, so the pointer has to be cast.
    auto* basic = dynamic_cast<XJLightConfigBasicHeadlight*>(m_view->GetLightConfig());
    ASSERT_NE(basic, nullptr);
    // Switching the synchronisation on makes the two intensities equal at once, without waiting
    // for the next edit.
    EXPECT_EQ(View(634, "on"), 256);
    EXPECT_FLOAT_EQ(basic->GetSpecularIntensity(), basic->GetDiffuseIntensity());
    EXPECT_EQ(View(635, "0.7"), 256);
    EXPECT_FLOAT_EQ(basic->GetDiffuseIntensity(), 0.7f);
    EXPECT_FLOAT_EQ(basic->GetSpecularIntensity(), 0.7f);
    // The specular value of the object has to follow too, although the command named just the
    // diffuse one.
    EXPECT_FLOAT_EQ(ViewValue(636)->GetFloat(), 0.7f);
    // Unsynchronised, the pair goes apart.
    EXPECT_EQ(View(634, "off"), 256);
    EXPECT_EQ(View(636, "0.2"), 256);
    EXPECT_FLOAT_EQ(basic->GetDiffuseIntensity(), 0.7f);
    EXPECT_FLOAT_EQ(basic->GetSpecularIntensity(), 0.2f);
}

TEST_F(ViewProperties, SwitchingTheLightConfigurationShowsItsDefaults)
{
    ASSERT_EQ(m_view->GetLightConfig()->GetType(), 0);
    // The command replaces the view's configuration object. Pointers to the earlier one must not
    // be used after it.
    EXPECT_EQ(View(632, "lcsunhead"), 256);
    auto* sun = dynamic_cast<XJLightConfigSunAndHeadlight*>(m_view->GetLightConfig());
    ASSERT_NE(sun, nullptr);
    // The values 634 to 640 go with the sun and headlight configuration and 641 to 647 do not. The
    // printed id tells which one broke the rule.
    for (int id = 634; id <= 640; ++id)
        EXPECT_TRUE(ViewValue(id)->IsEnabled()) << id;
    for (int id = 641; id <= 647; ++id)
        EXPECT_FALSE(ViewValue(id)->IsEnabled()) << id;
    // The shown numbers are compared with the new configuration itself, so the test does not
    // depend on what its defaults are.
    EXPECT_FLOAT_EQ(ViewValue(639)->GetFloat(), sun->GetSunDiffuseIntensity());
    EXPECT_FLOAT_EQ(ViewValue(635)->GetFloat(), sun->GetHeadDiffuseIntensity());
    EXPECT_FLOAT_EQ(ViewValue(633)->GetFloat(), sun->GetAmbientIntensity());
    // Values of a configuration not in use change nothing and read 0.
    EXPECT_EQ(View(641, "0.5"), 256);
    ViewObject()->ReadValues();
    EXPECT_FLOAT_EQ(ViewValue(641)->GetFloat(), 0.0f);
    EXPECT_EQ(View(632, "lcmultihead"), 256);
    EXPECT_FALSE(ViewValue(637)->IsEnabled());
    EXPECT_TRUE(ViewValue(641)->IsEnabled());
    // Now the sun's intensity is the one without a light, and it reads 0 in turn.
    EXPECT_FLOAT_EQ(ViewValue(639)->GetFloat(), 0.0f);
}

TEST_F(ViewProperties, BackgroundDescriptionAndNavigationReachTheView)
{
    EXPECT_EQ(View(601, "255 255 255"), 256);
    // One value colours the whole background: the centre and a corner are both checked.
    const XJColor centre = m_view->GetBackground().GetCenterColor();
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(m_view->GetBackground().GetTopLeftColor().g, 255);
    // Black text on a white background.
    EXPECT_EQ(m_view->GetDrawSettings().GetTextColor().r, 0);

    // The description must be on at the start, since the custom title depends on it.
    ASSERT_TRUE(ViewValue(616)->GetBool());
    EXPECT_EQ(View(614, "on"), 256);
    EXPECT_TRUE(m_view->IsUseCustomTitle());
    // A custom title takes the place of the view's own, which is therefore hidden.
    EXPECT_FALSE(m_view->GetViewSettings().GetShowTitle());
    EXPECT_TRUE(ViewValue(615)->IsEnabled());
    EXPECT_EQ(View(616, "off"), 256);
    // The values form a chain: without a description neither the custom title switch nor its text
    // can be edited, although the switch itself is still on.
    EXPECT_FALSE(ViewValue(614)->IsEnabled());
    EXPECT_FALSE(ViewValue(615)->IsEnabled());

    EXPECT_EQ(View(607, "on"), 256);
    // The value locks the rotation, so on means that the navigation does not allow it.
    EXPECT_FALSE(m_view->GetNavigationHandler()->GetAllowRotation());
    EXPECT_EQ(View(604, "2.5"), 256);
    // The value belongs to the second of the model's scale factors; the first must stay at 1.
    EXPECT_FLOAT_EQ(m_view->GetModelScaleFactors()[1], 2.5f);
    EXPECT_FLOAT_EQ(m_view->GetModelScaleFactors()[0], 1.0f);
}

TEST_F(ViewProperties, ScaledRealTimeSwitchesFrameDurations)
{
    EXPECT_EQ(View(1504, "on"), 256);
    EXPECT_TRUE(m_view->IsScaledRealTime());
    EXPECT_TRUE(ViewValue(1504)->GetBool());
    EXPECT_EQ(View(1504, "off"), 256);
    EXPECT_FALSE(m_view->IsScaledRealTime());
}

TEST_F(ViewProperties, ProjectionAndStereoDecideTheCameraValues)
{
    m_view->SetPerspectiveProjection(true, false);
    // The projection is changed on the view itself, not by a command, so the rules have to be run
    // by hand. The value 625 is open with perspective and 611 without.
    ViewObject()->UpdateEnabledStates();
    EXPECT_TRUE(ViewValue(625)->IsEnabled());
    EXPECT_FALSE(ViewValue(611)->IsEnabled());
    m_view->SetPerspectiveProjection(false, false);
    ViewObject()->UpdateEnabledStates();
    EXPECT_FALSE(ViewValue(625)->IsEnabled());
    EXPECT_TRUE(ViewValue(611)->IsEnabled());
    // No stereo context and no side-by-side stereo: no stereo values.
    for (int id : {626, 627, 628})
        EXPECT_FALSE(ViewValue(id)->IsEnabled()) << id;
}

TEST_F(ViewProperties, AProjectFileBringsTheViewBack)
{
    ASSERT_EQ(View(601, "10 20 30"), 256);
    // The configuration is chosen before its sun intensity: while it is not in use, the value 639
    // would change nothing.
    ASSERT_EQ(View(632, "lcsunhead"), 256);
    ASSERT_EQ(View(639, "0.45"), 256);
    ASSERT_EQ(View(650, "on"), 256);
    ASSERT_EQ(View(628, "30"), 256);
    ASSERT_EQ(View(626, "fixeddist"), 256);
    ASSERT_EQ(View(627, "4"), 256);
    ASSERT_EQ(View(1502, "2"), 256);
    // The overlays away from their defaults, so that a reload that only
    // brought the defaults back would show.
    ASSERT_EQ(View(618, "off"), 256);
    ASSERT_EQ(View(620, "on"), 256);
    ASSERT_EQ(View(661, "on"), 256);
    ASSERT_EQ(View(653, "200 100 50"), 256);
    XJXmlDocument doc(false);
    // The element belongs to the document, so the document has to live until the load below is
    // done.
    TiXmlElement* element = XJXmlElement::AddChildElement(&doc, "Object", -1, "");
    ASSERT_TRUE(ViewObject()->Save(element));

    // The view loses its settings; a new object made from the file
    // puts them back, the ones the engine does not keep included.
    m_view->SetLightConfig(XJLightConfigBase::CreateLightConfig(0));
    m_view->GetBackground().SetColor(XJColor(0, 0, 0));
    m_view->GetDropShadow().SetEnabled(false);
    m_view->GetDropShadow().SetColor(XJColor(64, 64, 64));
    m_view->GetInfoBox().SetShow(true);
    m_view->GetAxisCross().SetShowFixed(false);
    m_view->GetAxisCross().SetShowOrigin(false);
    m_view->GetAnimationControl()->SetFirstFrameDelay(40);
    m_view->GetStereo() = XJStereo();
    // A second class for the same view id. Its object starts without knowledge of the commands
    // given above.
    std::unique_ptr<NGObjectClass> reloaded = MakeClass(256, 5);
    ASSERT_TRUE(reloaded);
    NGPropertiesObject* object = reloaded->GetPropertiesObject(0);
    ASSERT_TRUE(object->Load(element));
    // Load() fills the object's values; it takes this call to bring them to the view.
    object->ApplyValues();
    EXPECT_EQ(m_view->GetBackground().GetCenterColor().g, 20);
    auto* sun = dynamic_cast<XJLightConfigSunAndHeadlight*>(m_view->GetLightConfig());
    ASSERT_NE(sun, nullptr);
    // Switching the configuration brings its own defaults, as the test above shows. The loaded
    // 0.45 must come through that switch and not be replaced by a default.
    EXPECT_FLOAT_EQ(sun->GetSunDiffuseIntensity(), 0.45f);
    const NGPOView* view = dynamic_cast<NGPOView*>(object);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_view->GetDropShadow().IsEnabled());
    EXPECT_EQ(m_view->GetDropShadow().GetColor().r, 200);
    EXPECT_EQ(m_view->GetDropShadow().GetColor().b, 50);
    EXPECT_FALSE(m_view->GetInfoBox().GetShow());
    EXPECT_TRUE(m_view->GetAxisCross().GetShowFixed());
    EXPECT_TRUE(m_view->GetAxisCross().GetShowOrigin());
    // The saved 30 percent become 2 * 30 / 100 = 0.6.
    EXPECT_FLOAT_EQ(m_view->GetStereo().GetSeparation(), 0.6f);
    EXPECT_EQ(m_view->GetStereo().GetMode(), XJStereo::kFixedFocus);
    EXPECT_FLOAT_EQ(m_view->GetStereo().GetFocalDistance(), 4.0f);
    // The frame rate sets all three delays when it is applied. The loaded start delay of 2 seconds
    // must still win over it.
    EXPECT_EQ(m_view->GetAnimationControl()->GetFirstFrameDelay(), 2000);
}

TEST_F(ViewProperties, TheInformationPageIsNoApplyCase)
{
    NGPropertiesObject* object = ViewObject();
    int status = 0;
    // The page is made by reading and cannot be applied. It is read next, and since the test gives
    // the view no case, the text says so.
    EXPECT_FALSE(object->ApplyValue(object->FindValueIndex(613), &status, nullptr));
    ASSERT_TRUE(object->ReadValue(object->FindValueIndex(613), &status));
    EXPECT_STREQ(~ViewValue(613)->GetString(), "<p>No case in the view</p>");
}

TEST_F(ViewProperties, AViewThatIsGoneReadsNothing)
{
    auto* object = dynamic_cast<NGPOView*>(ViewObject());
    ASSERT_NE(object, nullptr);
    // No view has the id 77. The object finds its view by id when it is asked, so it fails cleanly
    // instead of working on the view it had before.
    object->SetID(77);
    int status = 0;
    EXPECT_FALSE(object->ReadValue(object->FindValueIndex(630), &status));
    EXPECT_FALSE(object->ApplyValue(object->FindValueIndex(630), &status, nullptr));
}

// -- view case ----------------------------------------------------------------

TEST_F(CaseProperties, CreaseAngleIsStoredInRadians)
{
    EXPECT_EQ(Case(553, "90"), 256);
    // The expected number is 90 degrees as the nearest float to half of pi, widened to double. The
    // comparison is exact, so a conversion that rounds differently fails.
    EXPECT_EQ(static_cast<double>(m_case->GetAttributes().GetOutlineCreaseAngle()),
              1.5707963705062866);
    int status = 0;
    ASSERT_TRUE(CaseObject()->ReadValue(CaseObject()->FindValueIndex(553), &status));
    // Exact again: the way to radians and back must show the 90 that was typed.
    EXPECT_EQ(CaseValue(553)->GetFloat(), 90.0f);
}

TEST_F(CaseProperties, MirrorTypeSetsTheMainPlane)
{
    XJMirrorHandler* mirror = m_case->GetMirrorHandler();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(Case(1600, "on"), 256);
    EXPECT_TRUE(mirror->IsEnabled());
    EXPECT_EQ(Case(1615, "yaxis"), 256);
    // The plane's normal along y, followed by its fourth coefficient, 0.
    const float expected[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MasterCoefficient(*mirror, i), expected[i]) << i;
    // The plane belongs to the chosen axis, so it is shown as text but stays locked until the type
    // is manual.
    EXPECT_EQ(CaseValue(1616)->GetText(), XJString("0 1 0 0"));
    EXPECT_FALSE(CaseValue(1616)->IsEnabled());
    // Manual keeps the plane and opens it for editing while mirroring is on.
    EXPECT_EQ(Case(1615, "manual"), 256);
    EXPECT_EQ(MasterCoefficient(*mirror, 1), 1.0f);
    EXPECT_TRUE(CaseValue(1616)->IsEnabled());
    EXPECT_EQ(Case(1616, "0 0 1 2"), 256);
    EXPECT_EQ(MasterCoefficient(*mirror, 3), 2.0f);
    EXPECT_EQ(Case(1600, "off"), 256);
    // Without mirroring the plane and the number of passes are locked, but the preview of the main
    // plane stays open.
    EXPECT_FALSE(CaseValue(1616)->IsEnabled());
    EXPECT_FALSE(CaseValue(1601)->IsEnabled());
    EXPECT_TRUE(CaseValue(1617)->IsEnabled());
    // The lock is for editing in the object; a command still gets through and the handler takes
    // the 3 passes.
    EXPECT_EQ(Case(1601, "3"), 256);
    EXPECT_EQ(mirror->GetNumPasses(), 3);
}

// The search-tree switch and the three plane previews are the engine's:
// set through the object they reach it, and set in the engine the object
// reads them back (a new case uses the tree, and says so).
TEST_F(CaseProperties, SearchTreeAndPlanePreviewsAreTheEngines)
{
    XJMirrorHandler* mirror = m_case->GetMirrorHandler();
    XJParticleTraceManager* traces = m_case->GetParticleTraceManager();
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(traces, nullptr);
    CaseObject()->ReadValues();
    EXPECT_EQ(CaseValue(556)->GetBool(), traces->GetUseElementSearchTree());

    // The text is the opposite of the present state, so the command makes a real change and
    // returns 256 whichever way a new case starts.
    EXPECT_EQ(Case(556, traces->GetUseElementSearchTree() ? "off" : "on"), 256);
    const bool tree = traces->GetUseElementSearchTree();
    EXPECT_EQ(CaseValue(556)->GetBool(), tree);
    // Changed in the engine, past the object. The value follows after the next read.
    traces->SetUseElementSearchTree(!tree);
    CaseObject()->ReadValues();
    EXPECT_EQ(CaseValue(556)->GetBool(), !tree);

    struct Preview
    {
        int id;
        std::function<bool()> shown;
    };
    // Each id is paired with the question that checks its own plane, so a mix-up between the
    // planes fails under the printed id.
    const Preview previews[] = {{1603, [&] { return mirror->GetShowPlane(1); }},
                                {1604, [&] { return mirror->GetShowPlane(2); }},
                                {1617, [&] { return mirror->GetShowMasterPlane(); }}};
    for (const Preview& preview : previews)
    {
        EXPECT_EQ(Case(preview.id, "on"), 256) << preview.id;
        EXPECT_TRUE(preview.shown()) << preview.id;
        EXPECT_EQ(Case(preview.id, "off"), 256) << preview.id;
        EXPECT_FALSE(preview.shown()) << preview.id;
    }
    // One preview leaves the others as they are.
    EXPECT_EQ(Case(1604, "on"), 256);
    EXPECT_FALSE(mirror->GetShowPlane(1));
    EXPECT_FALSE(mirror->GetShowMasterPlane());
    // The preview 1604 is still on from the command above, so with these two all three must read
    // on.
    mirror->SetShowPlane(1, true);
    mirror->SetShowMasterPlane(true);
    CaseObject()->ReadValues();
    for (int id : {1603, 1604, 1617})
        EXPECT_TRUE(CaseValue(id)->GetBool()) << id;
}

TEST_F(CaseProperties, ACaseWithoutDatabaseHasNoTransform)
{
    CaseObject()->ReadValues();
    EXPECT_FALSE(CaseValue(557)->GetBool());
    // Without a database the values fall back to fixed ones: type 1, origin 0 0 0 and the axis 0 0
    // 1. With the plate opened, the type reads 0 instead, as the next test shows.
    EXPECT_EQ(CaseValue(558)->GetInt(), 1);
    EXPECT_EQ(CaseValue(559)->GetVector(), XJVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(CaseValue(560)->GetVector(), XJVector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(CaseValue(561)->GetFloat(), 0.0f);
    // Nothing to set, no message, and read back off.
    EXPECT_EQ(Case(557, "on"), 256);
    // Without part attributes the part-wide switches read off.
    EXPECT_EQ(Case(551, "on"), 256);
    CaseObject()->ReadValues();
    EXPECT_FALSE(CaseValue(557)->GetBool());
    EXPECT_FALSE(CaseValue(551)->GetBool());
}

TEST_F(CaseProperties, TransformValuesReachTheDatabasesReferenceFrame)
{
    GeneratePlate();
    XJResultTransform& transform = m_database->GetInterface()->GetResultTransform();
    CaseObject()->ReadValues();
    ASSERT_FALSE(CaseValue(557)->GetBool());
    ASSERT_EQ(CaseValue(558)->GetInt(), 0);
    for (int id : {559, 560, 561, 562})
        EXPECT_FALSE(CaseValue(id)->IsEnabled()) << id;
    // The type can be chosen while the transform is off. That alone opens none of the four values
    // that describe the reference frame.
    EXPECT_EQ(Case(558, "cylindrical"), 256);
    for (int id : {559, 560, 561, 562})
        EXPECT_FALSE(CaseValue(id)->IsEnabled()) << id;
    EXPECT_EQ(Case(557, "on"), 256);
    EXPECT_TRUE(transform.IsEnabled());
    EXPECT_TRUE(CaseValue(559)->IsEnabled());
    EXPECT_TRUE(CaseValue(560)->IsEnabled());
    // The type cylindrical leaves the rotation about the x axis locked. It opens further down,
    // when the type becomes cartesian.
    EXPECT_FALSE(CaseValue(561)->IsEnabled());
    // The type chosen before the transform was on must have reached the reference frame.
    EXPECT_EQ(transform.GetReferenceFrame().GetType(), 1);
    EXPECT_EQ(Case(559, "1 2 3"), 256);
    EXPECT_EQ(transform.GetReferenceFrame().GetOrigin(), XJVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Case(558, "cartesian"), 256);
    EXPECT_TRUE(CaseValue(561)->IsEnabled());
    EXPECT_EQ(Case(561, "0.5"), 256);
    EXPECT_FLOAT_EQ(transform.GetReferenceFrame().GetXAxisRotation(), 0.5f);
}

TEST_F(CaseProperties, PartWideSwitchesReachEveryPart)
{
    GeneratePlate();
    // Without a part the loops below would check nothing and pass.
    ASSERT_GE(m_case->GetNumPartAttributes(), 1);
    EXPECT_EQ(Case(551, "on"), 256);
    for (int i = 0; i < m_case->GetNumPartAttributes(); ++i)
        EXPECT_EQ(m_case->GetPartAttributes(i)->m_draw.m_iNodeLabelType, 2) << i;
    EXPECT_TRUE(CaseValue(551)->GetBool());
    EXPECT_EQ(Case(552, "on"), 256);
    EXPECT_TRUE(m_case->GetPartAttributes(0)->m_draw.m_bDrawNormals);
    // One part on another label type reads as off; off then clears all.
    m_case->GetPartAttributes(0)->m_draw.m_iNodeLabelType = 1;
    CaseObject()->ReadValues();
    EXPECT_FALSE(CaseValue(551)->GetBool());
    // The value already reads off, so the command would skip it: apply it
    // as an editor does.
    int status = 0;
    // Applies the present off directly. It must clear the labels of the parts that still have
    // them, whether they carry type 1 or 2.
    EXPECT_TRUE(CaseObject()->ApplyValue(CaseObject()->FindValueIndex(551), &status, nullptr));
    for (int i = 0; i < m_case->GetNumPartAttributes(); ++i)
        EXPECT_EQ(m_case->GetPartAttributes(i)->m_draw.m_iNodeLabelType, 0) << i;
}

TEST_F(CaseProperties, FilledContoursFollowTheCasesFringeChoice)
{
    GeneratePlate();
    NGObjectClass* parts = m_case->GetOCManager()->FindByType(8);
    ASSERT_TRUE(parts && parts->GetNumPropertiesObjects() >= 1);
    parts->GetPropertiesObject(0)->SetSelected(true);
    XJFrameSetPartAttributes* attributes = m_case->GetPartAttributes(0);
    m_case->SetShowNodeAvgResults(true);
    // The switch sets the colours, and the case decides the type: averaged results give 1. Further
    // down, off with set colours gives 2, and on without averaging gives 0, though the test never
    // turns the set colours off again.
    EXPECT_EQ(parts->SetPropertyFromText(52, "on", 0), 256);
    EXPECT_TRUE(attributes->m_fringes.m_bDrawFringeColors);
    EXPECT_EQ(attributes->m_fringes.m_iFringesType, 1);
    m_case->SetShowSetColors(true);
    EXPECT_EQ(parts->SetPropertyFromText(52, "off", 0), 256);
    EXPECT_FALSE(attributes->m_fringes.m_bDrawFringeColors);
    EXPECT_EQ(attributes->m_fringes.m_iFringesType, 2);
    m_case->SetShowNodeAvgResults(false);
    EXPECT_EQ(parts->SetPropertyFromText(52, "on", 0), 256);
    EXPECT_EQ(attributes->m_fringes.m_iFringesType, 0);

    // Reading all values at once sees what the engine holds now.
    attributes->m_fringes.m_bDrawFringeColors = false;
    attributes->m_draw.m_iDrawStyle = 6;
    // The engine was changed directly, so the value still says on. This proves that the off below
    // comes from ReadValues().
    ASSERT_TRUE(parts->GetPropertiesObject(0)->FindValue(52)->GetBool());
    parts->GetPropertiesObject(0)->ReadValues();
    EXPECT_FALSE(parts->GetPropertiesObject(0)->FindValue(52)->GetBool());
    EXPECT_EQ(parts->GetPropertiesObject(0)->FindValue(64)->GetInt(), 6);
}

TEST_F(CaseProperties, LegendColouringRecoloursAndKeepsGreyEndsWhenAsked)
{
    GeneratePlate();
    NGObjectClass* scalars = m_case->GetOCManager()->FindByType(1);
    ASSERT_TRUE(scalars && scalars->GetNumPropertiesObjects() >= 1);
    scalars->GetPropertiesObject(0)->SetSelected(true);
    XJColorLegend* legend = m_case->GetColorLegend(XJColorLegend::kResultLegend, m_fringe);
    ASSERT_NE(legend, nullptr);
    const XJColor grey(128, 128, 128);

    // Out-of-range values shown as undefined: the scheme leaves the ends.
    m_case->SetShowOutOfRangeResultsAsGray(true);
    // Grey is put in by hand, so the test can tell whether a new scheme keeps the colour above the
    // range or replaces it.
    legend->SetAboveColor(grey, 255);
    EXPECT_EQ(scalars->SetPropertyFromText(464, "blurtored", 0), 256);
    EXPECT_EQ(legend->GetColorScheme(), 4);
    EXPECT_TRUE(legend->GetAboveColor() == grey);
    // The tables were made again at once.
    EXPECT_FALSE(legend->GetNeedsUpdate());

    m_case->SetShowOutOfRangeResultsAsGray(false);
    // It has to be a different scheme from the one before, since the same text again would be no
    // change and would recolour nothing. With the grey option off, the scheme sets the end colour
    // as well.
    EXPECT_EQ(scalars->SetPropertyFromText(464, "redtoblue", 0), 256);
    EXPECT_FALSE(legend->GetAboveColor() == grey);
    EXPECT_FALSE(legend->GetNeedsUpdate());
}

// -- end to end ---------------------------------------------------------------

TEST_F(CaseProperties, ThePlateInAViewIsEditedThroughItsClasses)
{
    GeneratePlate();
    // The classes used below come from the case's own manager, not from the fixture, so this test
    // takes the path from a shown case to its scalar results and parts.
    ASSERT_TRUE(m_view->SetViewCase(m_case));
    NGViewCaseOCManager* manager = m_case->GetOCManager();
    NGObjectClass* scalars = manager->FindByType(1);
    NGObjectClass* parts = manager->FindByType(8);
    ASSERT_TRUE(scalars && parts);
    ASSERT_GE(scalars->GetNumPropertiesObjects(), 1);
    ASSERT_GE(parts->GetNumPropertiesObjects(), 1);
    // Both classes need their own selection; selecting in one does not reach the other.
    scalars->GetPropertiesObject(0)->SetSelected(true);
    parts->GetPropertiesObject(0)->SetSelected(true);

    EXPECT_EQ(scalars->SetPropertyFromText(456, "12", 0), 256);
    EXPECT_EQ(scalars->SetPropertyFromText(464, "blurtored", 0), 256);
    // The two commands are checked twice: on the legend the case draws with and on the values the
    // object shows.
    XJColorLegend* legend = m_case->GetColorLegend(XJColorLegend::kResultLegend, m_fringe);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->GetNumLevels(), 12);
    EXPECT_EQ(legend->GetColorScheme(), 4);
    EXPECT_EQ(scalars->GetPropertiesObject(0)->FindValue(456)->GetInt(), 12);
    EXPECT_EQ(scalars->GetPropertiesObject(0)->FindValue(464)->GetInt(), 4);

    EXPECT_EQ(parts->SetPropertyFromText(64, "hiddenoutline", 0), 256);
    EXPECT_EQ(m_case->GetPartAttributes(0)->m_draw.m_iDrawStyle, 6);
    EXPECT_EQ(parts->GetPropertiesObject(0)->FindValue(64)->GetInt(), 6);

    ASSERT_TRUE(m_view->SetClipDistances(1.0f, 8.0f));
    // The view still follows its own rules with a case in it: the front distance 10 passes the
    // back one at 8, which moves to 11.
    EXPECT_EQ(View(630, "10"), 256);
    float n = 0.0f, f = 0.0f;
    Clip(&n, &f);
    EXPECT_FLOAT_EQ(n, 10.0f);
    EXPECT_FLOAT_EQ(f, 11.0f);
    EXPECT_FLOAT_EQ(ViewValue(630)->GetFloat(), 10.0f);
}

} // namespace test_po_view
