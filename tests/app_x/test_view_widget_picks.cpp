// Clicks in a real view widget on a virtual X server: item picks through
// the selection command, object picks selecting and unselecting parts, the
// rotation point picked or computed from five samples, the hit text of
// continuous picking, and the locators moved with Ctrl and Shift held.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "../app/particle_block.h"

#include "NGAPIViewWidget.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOParticleTrace.h"
#include "NGPropertiesObject.h"
#include "NGPropVal.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCaseOCManager.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOFrameSetPartAttributes.h"
#include "XJOBoundingBox.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOGeometryMath.h"
#include "XJOFrameSet.h"
#include "XJOLocator.h"
#include "XJONavigation.h"
#include "XJONavigationCube.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <GL/gl.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Last: its macros would spoil the headers above.
#include <X11/Xlib.h>

namespace test_view_widget_picks
{

// Forwards to the shared wait helper and returns its verdict, so callers wrap it in an expectation
// when the condition matters. Passing a condition that stays false turns it into a plain pause of
// ms milliseconds, which the hover test uses to let pending work settle.
bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    return app_test_env::WaitUntil(done, ms);
}

// A widget whose protected picks the tests call directly.
class OpenWidget : public NGAPIViewWidget
{
  public:
    // The widget has no parent, so its owner is the unique_ptr of the fixture. The using
    // declarations below only lift the access level; the code that runs is that of the base class.
    OpenWidget() : NGAPIViewWidget(nullptr, "picks") {}
    using NGAPIViewWidget::ApplyLocatorModifiers;
    using NGAPIViewWidget::ComputeAutomaticRotationPoint;
    using NGAPIViewWidget::ContinuousPick;
    using NGAPIViewWidget::PickObjectAt;
};

// Fixture that builds the application from the bottom up: managers, command handler, project,
// view, widget. SetUp stops after the handler; a test must call Open, OpenPath or OpenWithCube
// before it touches m_view or m_widget, both of which are null until then.
class ViewWidgetPicks : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        // Checked before anything is created, because the tests draw in a real window, read its
        // pixels back and in one case move the X pointer. A fatal failure here skips the test
        // body, but GoogleTest still calls TearDown, which therefore has to cope with members that
        // were never set.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        ASSERT_TRUE(m_managers->Ok()) << "no engine instance";
        m_handler = NGGetCommandHandler();
        ASSERT_NE(m_handler, nullptr);
        if (NGUILink* link = NGGetUILink())
        {
            // The old flag is kept so that TearDown can put it back; the link is reached through a
            // global accessor and may be used by tests that run later in the same process.
            m_bWasInteractive = link->IsInteractive();
            link->SetInteractive(false);
        }
        // A process-wide flag, not a member of the widget, so it is cleared on both sides of a
        // test. Otherwise a test that ends while continuous picking is active would hand that
        // state to the next one.
        g_bContinuousPickActive = false;
    }
    void TearDown() override
    {
        // The order is the reverse of the construction: the widget lets go of the view while the
        // view still exists, then the widget is destroyed, then the project is closed, and the
        // managers go last. After the project is closed m_view must not be used any more.
        if (m_widget)
            m_widget->SetView(nullptr);
        m_widget.reset();
        // The handler is null when SetUp failed before fetching it, and then no project can have
        // been opened through this fixture either.
        if (m_handler)
            Run("project close");
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(m_bWasInteractive);
        m_managers.reset();
        g_bContinuousPickActive = false;
    }

    // Runs one command as if it had been typed and hands back the raw result code without judging
    // it. Callers compare it themselves, mostly with 256u; where the result is dropped, a failure
    // shows only in the checks that follow.
    unsigned int Run(const std::string& line)
    {
        XJString text(line.c_str());
        return m_handler->ExecuteCommandLine(text);
    }

    // A project whose active view shows the file in one widget, drawn.
    void Open(const char* file, const char* database)
    {
        OpenPath(corvex_test::ExamplePath(file), database);
    }
    // The fatal assertions in here leave just this function, not the test that called it. Wrapping
    // the call in ASSERT_NO_FATAL_FAILURE is what stops the test too; without it the body would go
    // on with a null view or widget.
    void OpenPath(const std::string& path, const char* database)
    {
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("database add \"" + path + "\""), 256u);
        Run("case activeselect");
        ASSERT_EQ(Run(std::string("case database ") + database), 256u);
        // The view belongs to the project opened by the commands above, so the fixture keeps a
        // plain pointer and never deletes it. The cast gives null when there is no active view or
        // it is of another type.
        m_view = dynamic_cast<NGView*>(NGGetActiveView());
        ASSERT_NE(m_view, nullptr);
        m_widget.reset(new OpenWidget);
        // The render context has to exist before the view is attached and the first drawing is
        // made.
        ASSERT_TRUE(m_widget->CreateRenderContext(true, 0, false));
        m_widget->resize(400, 300);
        m_widget->show();
        ASSERT_TRUE(m_widget->SetView(m_view));
        // Showing a window under X is asynchronous, so the size is read only after the widget is
        // visible and has a plausible width. The viewport set next is taken from that real size
        // and not from the 400 by 300 asked for.
        ASSERT_TRUE(WaitFor([&] { return m_widget->isVisible() && m_widget->width() > 50; }));
        m_view->SetViewport(0, 0, m_widget->width(), m_widget->height());
        // Frames the model for the viewport just set, so it comes after SetViewport. The drawing
        // that follows brings the draw context up to date, and Pixel projects through that
        // context.
        m_view->ResetNavigation(false);
        Draw();
    }
    void Draw()
    {
        // The count is read before the repaint, so the wait succeeds whether the drawing happens
        // inside repaint or some time after it. Reading it afterwards would miss a drawing already
        // done and wait for a second one that may not come.
        const int count = m_view->GetDrawCount();
        m_widget->repaint();
        ASSERT_TRUE(WaitFor([&] { return m_view->GetDrawCount() > count; }));
    }
    // The plate with the navigation cube of 100 x 100 pixels in its lower
    // left corner, drawn; origin and size: the cube's viewport (y upward).
    void OpenWithCube(int origin[2], int size[2])
    {
        ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
        XJNavigationCube& cube = m_view->GetNavigationCube();
        cube.SetEnabled(true);
        cube.SetAnchor(2);
        cube.SetAnchorOffset(0, 0);
        cube.SetViewportSize(100, 100);
        // The cube's settings are drawn once before its viewport is asked for, so the rectangle
        // handed to the caller matches the picture on the screen.
        Draw();
        ASSERT_TRUE(cube.GetViewport(origin, size));
    }
    // Widget pixel (y downward) of a model point in the last drawing.
    bool Pixel(const XJVector& p, int out[2])
    {
        int w[2];
        if (!m_view->GetDrawContext()->WorldToWindow(p, w, nullptr))
            return false;
        // The window y counts from the bottom and the widget y from the top. With a height of 300,
        // window row 0 becomes 299 and row 299 becomes 0. When the projection fails, the function
        // returns earlier and leaves out untouched.
        out[0] = w[0];
        out[1] = m_view->GetViewportSize()[1] - 1 - w[1];
        return true;
    }
    XJVector ModelCentre()
    {
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one. On failure the test is marked failed and still
        // gets a point from the box.
        XJBoundingBox box;
        EXPECT_TRUE(m_view->GetBoundingBox(&box, true, false, false));
        return (box.min + box.max) * 0.5f;
    }
    static void Mouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event lives on the stack, which works because sendEvent delivers it synchronously:
        // when this returns, the widget has handled it. button is the one that changed and buttons
        // the ones still down afterwards, so a move passes NoButton for the first and a release
        // leaves its button out of the second.
        QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)), button, buttons,
                          modifiers);
        QCoreApplication::sendEvent(widget, &event);
    }
    void Click(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Press and release fall on the same pixel with no move between them, so nothing here can
        // be taken for a drag. The modifiers go with both events.
        Mouse(m_widget.get(), QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton,
              modifiers);
        Mouse(m_widget.get(), QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton,
              modifiers);
    }
    // The mean of what the view hits at the widget points, and how many hit.
    int Hits(const std::initializer_list<std::pair<int, int>>& points, XJVector& mean)
    {
        // Uses the view's own pick ray and ray pick, without going through the widget's mouse
        // handling, and so gives the tests an independent value to compare a click with. A point
        // counts only if a ray exists, the ray meets something and the first item has a
        // coordinate.
        XJVector sum(0, 0, 0);
        int hits = 0;
        for (const auto& p : points)
        {
            const int point[2] = {p.first, p.second};
            XJRaySpecification ray;
            XJPickResult result;
            if (m_view->ComputePickRay(point, ray, true) &&
                m_view->PickWithRay(ray, &result, false, false, 2) > 0 &&
                result.GetFirstItem()->IsCoordinateDefined())
            {
                sum += result.GetFirstItem()->m_coordinate;
                ++hits;
            }
        }
        // Without a hit the mean is the zero vector and no division takes place. Hits at x = 1 and
        // x = 3 give a sum of 4, times 1/2, so 2. Callers must look at the returned count, since
        // zero is also a possible coordinate.
        mean = hits ? sum * (1.0f / hits) : sum;
        return hits;
    }
    NGObjectClass* Parts() const
    {
        return NGGetViewCaseHooks().caseObjectClass(m_view->GetViewCase(), 8);
    }
    std::string SelectedParts() const
    {
        // Joins the ids with single blanks and none at the end: ids 3 and 5 give "3 5", no
        // selection gives an empty string. Parts() is used unchecked, so the view case must
        // already have its class of parts.
        XJIntArray ids;
        Parts()->GetSelectedObjectIDs(ids);
        std::string text;
        for (int i = 0; i < ids.GetNumItems(); ++i)
            text += (i ? " " : "") + std::to_string(ids[i]);
        return text;
    }

    // Declared before the widget on purpose or not, this order matters: members are destroyed in
    // reverse, so the widget goes before the managers even if TearDown did not reset them.
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    NGCommandHandler* m_handler = nullptr;
    NGView* m_view = nullptr;
    std::unique_ptr<OpenWidget> m_widget;
    bool m_bWasInteractive = false;
};

TEST_F(ViewWidgetPicks, AnItemClickSelectsWhatItHitsThroughTheSelectionCommand)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    // Object selection decides whether a click goes to items such as elements or to whole parts.
    // It is set explicitly because the test relies on the item path.
    NGGetAppViewManager()->SetObjectSelection(false);
    ASSERT_EQ(Run("selection mode element"), 256u);
    XJSelectionManager* selection = m_view->GetViewCase()->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    int centre[2];
    ASSERT_TRUE(Pixel(ModelCentre(), centre));
    Click(centre[0], centre[1]);
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_GE(selection->GetItem(0)->m_element.first, 0);
    // A click on the background clears a single selection.
    Draw();
    // Pixel (3, 3) lies in the upper left corner of the widget, where the framed plate does not
    // reach. The same spot serves as the background in the other tests.
    Click(3, 3);
    EXPECT_EQ(selection->GetNumItems(), 0);
}

TEST_F(ViewWidgetPicks, ObjectClicksToggleAddWithShiftAndTheBackgroundUnselectsParts)
{
    ASSERT_NO_FATAL_FAILURE(Open("two_solids.stl", "two_solids"));
    NGGetAppViewManager()->SetObjectSelection(true);
    ASSERT_NE(Parts(), nullptr);
    ASSERT_GE(Parts()->GetNumPropertiesObjects(), 2);
    // One pixel on each solid: the first hit of a scan over the widget.
    int on[2][2] = {{-1, -1}, {-1, -1}};
    // Samples each fourth pixel from 2 on; a widget of 400 by 300 gives 100 columns and 75 rows,
    // so at most 7500 rays. A step of 4 can pass over something thinner than that, and the two
    // assertions after the scan report a solid that was not found.
    for (int y = 2; y < m_widget->height(); y += 4)
        for (int x = 2; x < m_widget->width(); x += 4)
        {
            const int point[2] = {x, y};
            XJRaySpecification ray;
            XJPickResult result;
            if (!m_view->ComputePickRay(point, ray, true) ||
                m_view->PickWithRay(ray, &result, false, false, 2) == 0)
                continue;
            const int id = result.GetFirstItem()->m_part.second;
            // Whatever is not the first part goes to slot 1, which identifies the second solid
            // only as long as the file yields two parts. The -1 in the x value marks a slot as
            // empty, so later hits do not overwrite the first.
            const int slot = id == Parts()->GetPropertiesObject(0)->GetID() ? 0 : 1;
            if (on[slot][0] < 0)
            {
                on[slot][0] = x;
                on[slot][1] = y;
            }
        }
    ASSERT_GE(on[0][0], 0) << "the first solid is not in view";
    ASSERT_GE(on[1][0], 0) << "the second solid is not in view";
    const std::string first = std::to_string(Parts()->GetPropertiesObject(0)->GetID());
    const std::string second = std::to_string(Parts()->GetPropertiesObject(1)->GetID());

    Click(on[0][0], on[0][1]);
    EXPECT_EQ(SelectedParts(), first);
    // Without Shift another part replaces it; with Shift it is added.
    Click(on[1][0], on[1][1]);
    EXPECT_EQ(SelectedParts(), second);
    Click(on[0][0], on[0][1], Qt::ShiftModifier);
    // The first solid is expected in front although the second was selected earlier: the list of
    // ids does not follow the order of the clicks.
    EXPECT_EQ(SelectedParts(), first + " " + second);
    // A selected part clicked again is unselected.
    Click(on[1][0], on[1][1]);
    // This click has no Shift, yet the other part stays selected. Replacing the selection applies
    // to a click on an unselected part; on a selected one the click takes just that part out.
    EXPECT_EQ(SelectedParts(), first);
    Click(3, 3);
    EXPECT_EQ(SelectedParts(), "");
}

TEST_F(ViewWidgetPicks, ARotationPointClickSetsTheHitAndAMissBeepsAndKeepsTheMode)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    NGViewManager* views = NGGetAppViewManager();
    views->SetPickMode(NGViewManager::kPickRotationPoint);
    Click(3, 3);
    // The miss must leave the mode armed, so that the user can simply click again; the second
    // click below depends on it, as the mode is not set anew.
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickRotationPoint));
    int centre[2];
    ASSERT_TRUE(Pixel(ModelCentre(), centre));
    XJVector expected;
    // The expected point is taken before the click, with the same pixel and the same camera. The
    // count of 1 makes sure that the comparison is with a real hit and not with the zero vector of
    // a miss.
    ASSERT_EQ(Hits({{centre[0], centre[1]}}, expected), 1);
    Click(centre[0], centre[1]);
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone));
    const XJVector got = m_view->GetNavigationHandler()->GetRotationPoint();
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(ViewWidgetPicks, TheAutomaticRotationPointIsTheMeanOfTheSamplesThatHit)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    // The five samples are the centre and four points 80 pixels to the side and 50 up or down. In
    // a viewport of 400 by 300 these are (200, 150), (120, 100), (280, 100), (280, 200) and (120,
    // 200), with y counted downward.
    const int cx = m_view->GetViewportSize()[0] / 2, cy = m_view->GetViewportSize()[1] / 2;
    XJNavigationHandler* navigation = m_view->GetNavigationHandler();
    // Slide the camera down the screen until the plate's lower edge lies
    // between the upper samples and the centre: two samples hit, three miss.
    XJVector eye, vrp, up;
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye, &vrp, &up));
    // The steps below multiply this vector by a distance, so it needs length 1 for them to have
    // the length intended.
    up.Normalize();
    XJVector probe;
    for (int step = 0; step < 400; ++step)
    {
        XJVector upper, centre;
        const int upperHits = Hits({{cx - 80, cy - 50}, {cx + 80, cy - 50}}, upper);
        const int centreHits = Hits({{cx, cy}, {cx + 80, cy + 50}, {cx - 80, cy + 50}}, centre);
        if (upperHits == 2 && centreHits == 0)
            break;
        // One step is a hundredth of the distance from eye to reference point. Both points move by
        // the same vector, so that distance and the viewing direction stay the same while the
        // plate rises in the picture. The limit of 400 steps, four such distances, only keeps the
        // loop from running forever.
        const float move = 0.01f * (eye - vrp).GetLength();
        eye -= up * move;
        vrp -= up * move;
        ASSERT_TRUE(navigation->SetEyeVrpUp(eye, vrp, up));
    }
    XJVector expected;
    // Repeats the loop's condition, because the loop also ends when its steps run out. Past this
    // point it is certain that two samples hit and three miss, so a mean that counted the misses
    // as zero would differ from the expected one.
    ASSERT_EQ(Hits({{cx - 80, cy - 50}, {cx + 80, cy - 50}}, expected), 2);
    ASSERT_EQ(Hits({{cx, cy}, {cx + 80, cy + 50}, {cx - 80, cy + 50}}, probe), 0);
    m_widget->ComputeAutomaticRotationPoint(0, 0);
    const XJVector got = navigation->GetRotationPoint();
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);

    // All five samples on the background: the point stays.
    eye += up * (100.0f * (eye - vrp).GetLength());
    vrp += up * (100.0f * (eye - vrp).GetLength());
    ASSERT_TRUE(navigation->SetEyeVrpUp(eye, vrp, up));
    // Set after the camera has moved, as a marker that no sample on the background would produce.
    // The comparisons below are exact because the call must not write the point at all.
    ASSERT_TRUE(navigation->SetRotationPoint(XJVector(7, 8, 9), 0));
    m_widget->ComputeAutomaticRotationPoint(0, 0);
    const XJVector kept = navigation->GetRotationPoint();
    EXPECT_EQ(kept.x, 7.0f);
    EXPECT_EQ(kept.y, 8.0f);
    EXPECT_EQ(kept.z, 9.0f);
}

// With the model scaled the picked and the computed rotation points are put
// where the scaled model shows the hit, not at the unscaled position.
TEST_F(ViewWidgetPicks, WithModelScalingRotationPointsLandOnTheScaledModel)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    m_view->SetModelScaleFactorsXYZ(2.0f, 0.5f, 1.0f);
    ASSERT_TRUE(m_view->HasModelScaling());
    Draw();
    XJMatrix4 scale;
    m_view->GetModelScaleMatrix(scale);
    const XJVector centre = ModelCentre();
    const auto expectNear = [](const XJVector& got, const XJVector& want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.z, want.z, 1e-3f);
    };
    const int cx = m_view->GetViewportSize()[0] / 2, cy = m_view->GetViewportSize()[1] / 2;

    XJVector mean;
    const int hits =
        Hits({{cx, cy}, {cx - 80, cy - 50}, {cx + 80, cy - 50}, {cx + 80, cy + 50},
              {cx - 80, cy + 50}},
             mean);
    ASSERT_GT(hits, 0);
    // TransformPoint changes the vector in place, so the unscaled mean is copied first; it is
    // still needed to show that the two positions differ. Scaling the mean gives the same point as
    // averaging the scaled hits, because the scaling is affine.
    XJVector placed = mean;
    placed.TransformPoint(scale);
    // The scaling is about the box centre: off the centre the two differ.
    ASSERT_GT((placed - mean).GetLength(), 1e-3f * (mean - centre).GetLength());
    m_widget->ComputeAutomaticRotationPoint(0, 0);
    expectNear(m_view->GetNavigationHandler()->GetRotationPoint(), placed);

    Draw();
    XJVector hit;
    // Away from the middle on purpose of the check: near the centre of the scaling the scaled and
    // the unscaled hit coincide, and a wrong choice between them would not show.
    int pixel[2] = {cx + 60, cy + 30};
    ASSERT_EQ(Hits({{pixel[0], pixel[1]}}, hit), 1);
    XJVector shown = hit;
    shown.TransformPoint(scale);
    NGGetAppViewManager()->SetPickMode(NGViewManager::kPickRotationPoint);
    Click(pixel[0], pixel[1]);
    expectNear(m_view->GetNavigationHandler()->GetRotationPoint(), shown);
}

TEST_F(ViewWidgetPicks, ContinuousPickingShowsTheHitAndClearsOnceWhenSwitchedOff)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    NGGetAppViewManager()->SetObjectSelection(false);
    m_view->SetContinousPicking(true);
    // Continuous picking follows the bare pointer, so the move carries no button. The flag must go
    // up even though this first position is on the background, where the text reports a miss
    // instead of staying empty.
    Mouse(m_widget.get(), QEvent::MouseMove, 3, 3, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(g_bContinuousPickActive);
    EXPECT_EQ(m_widget->GetHitText(), QStringLiteral("No hit!"));
    int centre[2];
    ASSERT_TRUE(Pixel(ModelCentre(), centre));
    Mouse(m_widget.get(), QEvent::MouseMove, centre[0], centre[1], Qt::NoButton, Qt::NoButton);
    // Only the beginning and the end of the text are compared; the coordinates between them depend
    // on the picture's exact size.
    const QString text = m_widget->GetHitText();
    EXPECT_TRUE(text.contains(QStringLiteral("Intersection point ("))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(")"))) << text.toStdString();

    // Object selection switches it off: the text is cleared once.
    NGGetAppViewManager()->SetObjectSelection(true);
    Mouse(m_widget.get(), QEvent::MouseMove, centre[0], centre[1], Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(g_bContinuousPickActive);
    EXPECT_EQ(m_widget->GetHitText(), QString());
    // Object selection is switched back so that the view's own setting is the one thing that keeps
    // picking off for the last move. That move must neither raise the flag nor write a text again.
    NGGetAppViewManager()->SetObjectSelection(false);
    m_view->SetContinousPicking(false);
    Mouse(m_widget.get(), QEvent::MouseMove, 3, 3, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(g_bContinuousPickActive);
    EXPECT_EQ(m_widget->GetHitText(), QString());
}

TEST_F(ViewWidgetPicks, CtrlShiftDragsAndTheWheelMoveTheShownBox)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    XJBoxLocator* box = m_view->GetBoxLocator();
    ASSERT_NE(box, nullptr);
    const XJVector centre = ModelCentre();
    // The shown handle is the view's seed box.
    m_view->SetSeedBoxCenter(centre);
    m_view->SetSeedBoxSizes(0.01f, 0.01f, 0.01f);
    m_view->SetBoxLocatorShown(true);
    EXPECT_NEAR(box->GetCenter().x, centre.x, 1e-5);
    EXPECT_NEAR(box->GetSizeX(), 0.01f, 1e-6);
    Draw();
    int at[2];
    ASSERT_TRUE(Pixel(centre, at));
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // Beside the box: the whole box follows the pointer.
    Mouse(m_widget.get(), QEvent::MouseButtonPress, at[0] + 40, at[1], Qt::LeftButton,
          Qt::LeftButton, both);
    // The press has to be taken by the locator. If the navigation had started as well, the camera
    // would turn under the drag and the pixel comparison below would mean nothing.
    EXPECT_FALSE(m_view->GetNavigationHandler()->IsNavigating());
    Mouse(m_widget.get(), QEvent::MouseMove, at[0] + 60, at[1], Qt::NoButton, Qt::LeftButton, both);
    Mouse(m_widget.get(), QEvent::MouseButtonRelease, at[0] + 60, at[1], Qt::LeftButton,
          Qt::NoButton, both);
    int moved[2];
    ASSERT_TRUE(Pixel(box->GetCenter(), moved));
    // The press was 40 pixels beside the centre and the pointer moved to 60, so the box moves by
    // the difference of 20 and does not jump to the pointer. Two pixels of tolerance absorb the
    // rounding to whole pixels.
    EXPECT_NEAR(moved[0], at[0] + 20, 2);
    EXPECT_NEAR(moved[1], at[1], 2);

    // The wheel pushes it along the view by a fiftieth of the height.
    const XJVector before = box->GetCenter();
    // An angle delta of 120 is one notch in Qt's units of an eighth of a degree. Ctrl and Shift
    // are in the event, which directs the notch to the locator and not to the zoom.
    QWheelEvent wheel(QPointF(at[0], at[1]), m_widget->mapToGlobal(QPoint(at[0], at[1])),
                      QPoint(0, 0), QPoint(0, 120), Qt::NoButton, both, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_widget.get(), &wheel);
    XJVector direction;
    ASSERT_TRUE(m_view->GetDrawContext()->GetViewDirection(direction));
    direction.Normalize();
    // With a direction of length 1 the dot product is the part of the shift along the view.
    // Demanding 0.99 of the full length allows a deviation of about 8 degrees and also fixes the
    // sign: a shift toward the viewer gives a negative product.
    const XJVector shift = box->GetCenter() - before;
    EXPECT_GT(shift.GetLength(), 0.0f);
    // Downward mouse motion pushes it away from the viewer.
    EXPECT_GT(shift.Dot(direction), 0.99f * shift.GetLength());
    // Without a selected cut plane the plane locator is never shown.
    EXPECT_FALSE(m_view->IsPlaneLocatorShown());
    EXPECT_EQ(m_widget->SelectedCutPlane(), nullptr);
}

// A wheel notch over the model zooms toward the point under the cursor and
// selects nothing: not in object selection, not in item picking with
// multiple selection on, where a pick would add the item hit.
TEST_F(ViewWidgetPicks, AWheelNotchOverTheModelZoomsAndLeavesTheSelectionAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    m_widget->SetMouseWheelZoomToCursor(true);
    XJSelectionManager* selection = m_view->GetViewCase()->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    // objects chooses between part and item selection, setup holds commands separated by newlines,
    // and items is the number of selected items expected both before and after the notch.
    struct Case
    {
        bool objects;
        const char* setup;
        int items;
    };
    const Case cases[] = {{true, "", 0},
                          {false, "selection mode node\nselection multiselect on\nselection node 1", 1},
                          {false, "selection mode element\nselection multiselect off", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setup);
        Run("selection clear");
        NGGetAppViewManager()->SetObjectSelection(c.objects);
        std::string lines = c.setup;
        // Runs setup line by line. For the last line find returns npos, which min cuts to the
        // text's length; from then passes the end and the loop stops. "ab\ncd" runs "ab" for 0 to
        // 2 and "cd" for 3 to 5, and an empty setup runs nothing.
        for (size_t from = 0; from < lines.size();)
        {
            const size_t end = std::min(lines.find('\n', from), lines.size());
            ASSERT_EQ(Run(lines.substr(from, end - from)), 256u) << lines.substr(from, end - from);
            from = end + 1;
        }
        ASSERT_EQ(selection->GetNumItems(), c.items);
        ASSERT_EQ(SelectedParts(), "");
        Draw();
        int at[2];
        ASSERT_TRUE(Pixel(ModelCentre(), at));
        XJNavigationHandler* navigation = m_view->GetNavigationHandler();
        XJNavigationState before;
        ASSERT_TRUE(navigation->QueryNavigationState(before));
        const float zoom = navigation->GetZoomFactor();
        QWheelEvent wheel(QPointF(at[0], at[1]), m_widget->mapToGlobal(QPoint(at[0], at[1])),
                          QPoint(0, 0), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_widget.get(), &wheel);
        XJNavigationState after;
        ASSERT_TRUE(navigation->QueryNavigationState(after));
        // Adds the paths of the eye and the reference point, so a move of either one is noticed.
        // The zoom factor is compared separately, since zooming may change the factor, the camera
        // position or both; one of them is enough.
        const float moved = (after.GetEyePoint() - before.GetEyePoint()).GetLength() +
                            (after.GetReferencePoint() - before.GetReferencePoint()).GetLength();
        EXPECT_TRUE(moved > 0.0f || navigation->GetZoomFactor() != zoom) << "no zoom";
        EXPECT_EQ(selection->GetNumItems(), c.items);
        // The count is asked again because the expectation above does not stop the test, and item
        // 0 must exist before it is read. The content matters too: a pick that replaced node 1 by
        // another item would leave the count at 1.
        if (c.items == 1 && selection->GetNumItems() == 1)
        {
            EXPECT_EQ(selection->GetItem(0)->GetItemID(XJ_PICK_NODE), 1);
            EXPECT_EQ(int(selection->GetItem(0)->m_nPartType), int(XJ_PICK_PART_MODEL));
        }
        EXPECT_EQ(SelectedParts(), "");
    }
}

TEST_F(ViewWidgetPicks, AWheelStepDragsThePlaneLocatorOfTheOneSelectedCutPlane)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    auto* viewCase = dynamic_cast<NGViewCase*>(m_view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    XJCutPlaneManager* cuts = viewCase->GetCutPlaneManager();
    ASSERT_NE(cuts, nullptr);
    // 5 and 6 are the ids by which the planes are selected and looked up below. The
    // synchronisation that follows makes the objects for them, without which there would be
    // nothing to select.
    ASSERT_GE(cuts->Add(5), 0);
    ASSERT_GE(cuts->Add(6), 0);
    ASSERT_TRUE(viewCase->GetOCManager()->SyncCutPlanes(true));
    NGObjectClass* cutplanes = NGGetViewCaseHooks().caseObjectClass(viewCase, 32);
    ASSERT_NE(cutplanes, nullptr);
    EXPECT_EQ(m_widget->SelectedCutPlane(), nullptr) << "nothing selected yet";
    cutplanes->SelectObjectByID(5, false);
    cutplanes->SelectObjectByID(6, true);
    EXPECT_EQ(m_widget->SelectedCutPlane(), nullptr) << "two selected";
    // Selecting with false replaces the selection, while true adds to it, so plane 5 is now the
    // only one. The pointer comparison below checks that the widget returns the case's own plane
    // and not a copy.
    cutplanes->SelectObjectByID(5, false);
    const XJCutPlane* cut = m_widget->SelectedCutPlane();
    ASSERT_EQ(cut, cuts->GetCutPlane(cuts->GetCutPlaneIndex(5)));
    // Position and normal are copied before the drag, because cut points to the live plane and
    // will show the new position afterwards.
    const XJVector start = cut->GetPosition();
    XJVector normal = cut->GetNormal();
    ASSERT_TRUE(normal.Normalize());
    Draw();

    // One zoom-mode drag of a fiftieth of the height in whole pixels, at
    // the depth of the plane's point.
    XJVector eye, view;
    m_view->GetDrawContext()->GetEyePosition(&eye);
    ASSERT_TRUE(m_view->GetDrawContext()->GetViewDirection(view));
    view.Normalize();
    // The distance along the viewing direction, not the straight distance to the eye: the visible
    // height of a perspective picture grows with this depth alone.
    const float depth = std::fabs((eye - start).Dot(view));
    // The field of view is in degrees; times pi/360 it is half the angle in radians. An angle of
    // 60 degrees gives tan(30 degrees), about 0.577.
    const float tangent = m_view->IsPerspectiveProjection()
                              ? std::tan(m_view->GetFieldOfView() * 3.1415927f / 360.0f)
                              : 0.36397022f;
    const int height = m_view->GetViewportSize()[1];
    // The picture is 2 * depth * tangent high at that depth, and this is the share of it covered
    // by the drag. At a height of 300 the drag has 300 / 50 = 6 pixels; with depth 10 and tangent
    // 0.5 the visible height is 10 and the step 6 / 300 of it, 0.2. The division by 50 must stay
    // an integer one, since the drag has whole pixels.
    const float step = float(height / 50) * depth * 2.0f * tangent / float(height);
    // The tolerances below are fractions of the step, so a step of zero would leave them without
    // any width.
    ASSERT_GT(step, 0.0f);

    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    QWheelEvent wheel(QPointF(100, 100), m_widget->mapToGlobal(QPoint(100, 100)), QPoint(0, 0),
                      QPoint(0, 120), Qt::NoButton, both, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_widget.get(), &wheel);
    // The pointer went down: the plane moves against its normal.
    XJPlaneLocator* plane = m_view->GetPlaneLocator();
    const XJVector expected = start - normal * step;
    EXPECT_NEAR(plane->m_position.x, expected.x, 0.02f * step);
    EXPECT_NEAR(plane->m_position.y, expected.y, 0.02f * step);
    EXPECT_NEAR(plane->m_position.z, expected.z, 0.02f * step);
    EXPECT_NEAR(plane->m_zAxis.Dot(normal), 1.0f, 1e-5f);
    // One notch has to be a complete drag, begun and ended in the same event; a locator still
    // dragging would go on following later mouse moves.
    EXPECT_FALSE(plane->IsDragging());

    // The drag moved the cut plane itself.
    EXPECT_NEAR(cut->GetPosition().z, expected.z, 0.02f * step);

    // The locator shows the cut plane while exactly Ctrl and Shift are held.
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    plane = m_view->GetPlaneLocator();
    m_widget->ApplyLocatorModifiers(ctrlShift);
    EXPECT_TRUE(m_view->IsPlaneLocatorShown());
    EXPECT_EQ(plane->m_position.x, cut->GetPosition().x);
    EXPECT_EQ(plane->m_position.z, cut->GetPosition().z);
    m_widget->ApplyLocatorModifiers(ctrlShift | Qt::AltModifier);
    EXPECT_FALSE(m_view->IsPlaneLocatorShown());
    m_widget->ApplyLocatorModifiers(ctrlShift);
    EXPECT_TRUE(m_view->IsPlaneLocatorShown());
    m_widget->ApplyLocatorModifiers(Qt::ControlModifier);
    EXPECT_FALSE(m_view->IsPlaneLocatorShown());

    // The shown box has its handles while Ctrl and Shift are held, with
    // other keys or without.
    m_view->SetBoxLocatorShown(true);
    // Shown and draggable are two separate states: without the keys the box is visible but does
    // not react to the mouse.
    EXPECT_FALSE(m_view->IsBoxLocatorDraggable());
    m_widget->ApplyLocatorModifiers(ctrlShift | Qt::AltModifier);
    EXPECT_TRUE(m_view->IsBoxLocatorDraggable());
    m_widget->ApplyLocatorModifiers(Qt::ShiftModifier);
    EXPECT_FALSE(m_view->IsBoxLocatorDraggable());
    m_view->SetBoxLocatorShown(false);

    // An object click on the background unselects parts only: the cut
    // plane stays selected.
    NGGetAppViewManager()->SetObjectSelection(true);
    Draw();
    Click(3, 3);
    XJIntArray ids;
    // The return value is the number of selected objects. The click ran with object selection on,
    // so it did clear the selection of parts, but the class of cut planes has its own.
    EXPECT_EQ(cutplanes->GetSelectedObjectIDs(ids), 1);
    EXPECT_EQ(m_widget->SelectedCutPlane(), cut);
}
// Reads the colour of one pixel, where a seed point should appear, before and after the box is
// shown.
TEST_F(ViewWidgetPicks, AShownBoxDrawsItsSeedPointsInRed)
{
    ASSERT_NO_FATAL_FAILURE(Open("plate.xjf", "plate"));
    const XJVector centre = ModelCentre();
    XJBoundingBox box;
    ASSERT_TRUE(m_view->GetBoundingBox(&box, true, false, false));
    const float size = (box.max - box.min).GetMaxComponent();
    NGParticleTraceBoxParams params;
    params.center = centre;
    // Two points on a line along X half as long as the model's largest extent lie at its ends, a
    // quarter of that extent to each side of the centre. For an extent of 8 the line is 4 long
    // with points at -2 and +2; the pixel read below belongs to the one at -2.
    params.sizeX = 0.5f * size;
    params.sizeY = params.sizeZ = 0.0f;
    params.countX = 2;
    m_view->SetSeedBoxParams(params, true);
    // The locator is shrunk to a tiny box at the centre, so its own lines stay away from the pixel
    // that is read.
    m_view->GetBoxLocator()->SetCenter(centre);
    m_view->GetBoxLocator()->SetSizeX(0.001f);
    m_view->GetBoxLocator()->SetSizeY(0.001f);
    m_view->GetBoxLocator()->SetSizeZ(0.001f);
    int seed[2];
    ASSERT_TRUE(Pixel(centre - XJVector(0.25f * size, 0, 0), seed));
    auto red = [&]
    {
        // The picture is drawn and read back in one go, with no event handling between that could
        // draw something else. glReadPixels counts rows from the bottom, so the flip made by Pixel
        // is undone for the call.
        EXPECT_TRUE(m_view->Draw(true, false));
        unsigned char rgba[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(seed[0], m_view->GetViewportSize()[1] - 1 - seed[1], 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        return rgba[0] > 150 && rgba[1] < 60 && rgba[2] < 60;
    };
    // Without this first reading a model that is red at that pixel would make the second one pass
    // for the wrong reason.
    EXPECT_FALSE(red()) << "the model there is not red";
    m_view->SetBoxLocatorShown(true);
    EXPECT_TRUE(red());
    EXPECT_EQ(m_view->GetSeedPoints().GetNumItems(), 2);
}

// A Ctrl+Shift drag of the shown particle trace box goes back into the
// trace whole, when the keys are released or at every step with real-time
// update: a corner drag resizes the box about the opposite corner, a turn
// turns all three axes.
TEST_F(ViewWidgetPicks, ABoxDragGoesBackIntoTheTraceWhole)
{
    corvex_test::TempFolder folder("box_drag");
    const std::string path = folder.Path("block.xjf");
    // The stream is a temporary, destroyed at the end of the statement, which flushes and closes
    // the file before the database command opens it.
    std::ofstream(path) << particle_block::BlockText(false);
    ASSERT_NO_FATAL_FAILURE(OpenPath(path, "block"));
    // An oblique view spreads the box's corners over the screen; seen along an axis, front and
    // back corners could cover each other and none could be grabbed on its own.
    ASSERT_EQ(Run("view viewfrom 1 -1 1"), 256u);
    ASSERT_EQ(Run("view frame"), 256u);
    NGObjectClass* traces = NGGetViewCaseHooks().caseObjectClass(m_view->GetViewCase(), 4096);
    ASSERT_NE(traces, nullptr);
    struct Box
    {
        XJVector centre, axes[3];
        float sizes[3];
    };
    // The trace's box as its properties read, from "Box center point:" to
    // "Box size Z axis:".
    auto traceBox = [&]
    {
        // Reads the first selected trace, so one must be selected when this is called. The ids run
        // in step with k: 1707 to 1709 are the axes and 1713 to 1715 the sizes belonging to them.
        Box b;
        const NGPropertiesObject* trace =
            traces->GetPropertiesObject(traces->FindNextSelectedObject(0));
        b.centre = trace->FindValue(1706)->GetVector();
        for (int k = 0; k < 3; ++k)
        {
            b.axes[k] = trace->FindValue(1707 + k)->GetVector();
            b.sizes[k] = trace->FindValue(1713 + k)->GetFloat();
        }
        return b;
    };
    auto locatorBox = [&]
    {
        const XJBoxLocator* l = m_view->GetBoxLocator();
        return Box{l->GetCenter(),
                   {l->GetXAxis(), l->GetYAxis(), l->GetZAxis()},
                   {l->GetSizeX(), l->GetSizeY(), l->GetSizeZ()}};
    };
    auto expectSame = [](const Box& got, const Box& want)
    {
        // Compares the length of the difference, so axes that point the opposite way count as
        // different although they describe the same box.
        EXPECT_LT((got.centre - want.centre).GetLength(), 1e-4f);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_LT((got.axes[k] - want.axes[k]).GetLength(), 1e-5f) << "axis " << k;
            EXPECT_NEAR(got.sizes[k], want.sizes[k], 1e-4f) << "size " << k;
        }
    };

    struct Case
    {
        const char* name;
        bool corner;
        bool realTime;
    };
    const Case cases[] = {{"corner drag", true, false},
                          {"corner drag, real time", true, true},
                          {"turn", false, false},
                          {"turn, real time", false, true}};
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    int traceNumber = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a trace of its own, T0 to T3, and so starts from a fresh box and not from
        // the one the previous drag left.
        const std::string name = "T" + std::to_string(traceNumber++);
        ASSERT_EQ(Run("particletrace new " + name + ", box"), 256u);
        ASSERT_LT(Run("particletrace select " + name), 512u);
        ASSERT_LT(Run(std::string("particletrace box realtime ") + (c.realTime ? "on" : "off")),
                  512u);
        // What the application does when the one trace selected is a box.
        const auto* trace = dynamic_cast<const NGPOParticleTrace*>(
            traces->GetPropertiesObject(traces->FindNextSelectedObject(0)));
        ASSERT_TRUE(trace && trace->GetBoxParams());
        m_view->SetupBoxLocator();
        m_view->SetParticleTraceBox(*trace->GetBoxParams());
        m_view->SetBoxLocatorShown(true);
        Draw();
        const Box before = traceBox();
        // Locator and trace must agree before the drag, or the later comparisons could not tell a
        // lost update from a difference that was there all along.
        expectSame(locatorBox(), before);
        XJOrientedBox shown;
        ASSERT_TRUE(m_view->GetBoxLocator()->GetBox(&shown));
        XJVector corners[8];
        shown.GetCornersAndFaces(corners, nullptr, nullptr);
        int pixels[8][2];
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(Pixel(corners[i], pixels[i]));
        // Tells whether a pixel is at least 30 away, in x plus y, from each corner except skip;
        // with -1 none is excepted. Corners at (100, 100) and (110, 115) are 25 apart and rule
        // each other out. The margin of 60 keeps the drag, which goes 40 to the right and 12 down,
        // inside the widget.
        auto apart = [&](int x, int y, int skip)
        {
            for (int i = 0; i < 8; ++i)
                if (i != skip && std::abs(pixels[i][0] - x) + std::abs(pixels[i][1] - y) < 30)
                    return false;
            return x > 60 && y > 60 && x < m_widget->width() - 60 && y < m_widget->height() - 60;
        };
        // A corner drag grabs a corner that stands apart on the screen; a
        // turn starts where no corner is.
        int grabbed = -1, press[2] = {-1, -1};
        // The kind of drag and the search result are both in the loop's condition: it does not run
        // for a turn and stops at the first suitable corner. The two nested loops after it do the
        // same for a turn, with press[0] below zero meaning nothing found yet.
        for (int i = 0; c.corner && i < 8 && grabbed < 0; ++i)
            if (apart(pixels[i][0], pixels[i][1], i))
            {
                grabbed = i;
                press[0] = pixels[i][0];
                press[1] = pixels[i][1];
            }
        for (int y = 60; !c.corner && y < m_widget->height() - 60 && press[0] < 0; y += 5)
            for (int x = 60; x < m_widget->width() - 60 && press[0] < 0; x += 5)
                if (apart(x, y, -1))
                {
                    press[0] = x;
                    press[1] = y;
                }
        ASSERT_GE(press[0], 0) << "no place to press";
        const Qt::MouseButton button = c.corner ? Qt::LeftButton : Qt::RightButton;

        // The mouse events below carry the modifiers, but no key event is sent, so the handles are
        // switched on directly. They must be there before the press, which looks for something to
        // grab.
        m_widget->ApplyLocatorModifiers(both);
        ASSERT_TRUE(m_view->IsBoxLocatorDraggable());
        Mouse(m_widget.get(), QEvent::MouseButtonPress, press[0], press[1], button, button, both);
        // Four small moves instead of one jump, ending at (40, 12) from the press, exactly where
        // the button is released. The release thus adds no motion of its own.
        for (int step = 1; step <= 4; ++step)
            Mouse(m_widget.get(), QEvent::MouseMove, press[0] + 10 * step, press[1] + 3 * step,
                  Qt::NoButton, button, both);
        Mouse(m_widget.get(), QEvent::MouseButtonRelease, press[0] + 40, press[1] + 12, button,
              Qt::NoButton, both);
        // The box as the drag left it, kept because it is what the trace has to hold once the keys
        // are released.
        const Box dragged = locatorBox();
        // Without real-time update the trace waits for the keys.
        if (!c.realTime)
            expectSame(traceBox(), before);
        // Pass 0 looks at the trace while the keys are still held and makes sense only with
        // real-time update; the other cases start at pass 1, after the release. With real-time
        // update both passes run, so the release is shown to leave the values already written as
        // they are.
        for (int written = c.realTime ? 0 : 1; written < 2; ++written)
        {
            SCOPED_TRACE(written ? "keys released" : "before the keys are released");
            if (written)
            {
                m_widget->ApplyLocatorModifiers(Qt::NoModifier);
                EXPECT_FALSE(m_view->IsBoxLocatorDraggable());
                if (!c.realTime)
                    expectSame(traceBox(), dragged);
            }
            const Box after = traceBox();
            EXPECT_EQ(m_view->IsSeedBoxRealTime(), c.realTime);
            if (c.corner)
            {
                // The corner opposite the grabbed one stays where it was, a
                // corner of the new box, which changed its size.
                const XJVector opposite = before.centre * 2.0f - corners[grabbed];
                // Sums up how much the three sizes changed. The test for the opposite corner is
                // also met by a box that never moved, so a minimum change is required as well.
                float change = 0.0f;
                for (int k = 0; k < 3; ++k)
                {
                    // A point is a corner of the box exactly when its distance from the centre
                    // along each axis is half the size there; for a size of 4 that is 2. The
                    // absolute value leaves open which corner it is, as the drag may change the
                    // sides.
                    EXPECT_NEAR(std::fabs((opposite - after.centre).Dot(after.axes[k])),
                                0.5f * after.sizes[k], 1e-3f)
                        << "axis " << k;
                    change += std::fabs(after.sizes[k] - before.sizes[k]);
                }
                EXPECT_GT(change, 0.1f);
            }
            else
            {
                // All three axes turned and stay square; centre and sizes stay.
                for (int k = 0; k < 3; ++k)
                {
                    EXPECT_NEAR(after.axes[k].GetLength(), 1.0f, 1e-4f) << "axis " << k;
                    // The remainder closes the ring, so the pairs are 0 and 1, 1 and 2, 2 and 0.
                    EXPECT_NEAR(after.axes[k].Dot(after.axes[(k + 1) % 3]), 0.0f, 1e-4f)
                        << "axes " << k << " and " << (k + 1) % 3;
                    // For vectors of length 1 a product below 0.999 means a turn of more than
                    // about 2.5 degrees. It is asked of each axis, so a turn in which one axis was
                    // not written back, or stayed fixed, fails.
                    EXPECT_LT(after.axes[k].Dot(before.axes[k]), 0.999f) << "axis " << k;
                    EXPECT_NEAR(after.sizes[k], before.sizes[k], 1e-4f) << "size " << k;
                }
                EXPECT_LT((after.centre - before.centre).GetLength(), 1e-4f);
            }
            // The view shows the box the trace holds.
            expectSame(locatorBox(), after);
        }
    }
}

// The part is hidden on the release of the right button, and it is the release that must carry
// Ctrl; the press comes without it.
TEST_F(ViewWidgetPicks, ACtrlRightReleaseHidesThePartUnderItAndTheBackgroundShowsAll)
{
    Open("plate.xjf", "plate");
    XJFrameSet* viewCase = m_view->GetViewCase();
    ASSERT_GT(viewCase->GetNumPartAttributes(), 0);
    auto visibleParts = [&]
    {
        int n = 0;
        // Counts the visible flags in the part attributes, so the checks below see the state of
        // the case and need no drawing.
        for (int i = 0; i < viewCase->GetNumPartAttributes(); ++i)
            n += viewCase->GetPartAttributes(i)->m_draw.m_bVisible ? 1 : 0;
        return n;
    };
    const int all = visibleParts();
    int centre[2];
    ASSERT_TRUE(Pixel(ModelCentre(), centre));
    // A drag counts as well as a click.
    Mouse(m_widget.get(), QEvent::MouseButtonPress, centre[0], centre[1], Qt::RightButton,
          Qt::RightButton);
    Mouse(m_widget.get(), QEvent::MouseButtonRelease, centre[0] + 1, centre[1] + 4,
          Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    // Exactly one part less: the one under the pointer goes and the others keep their state.
    EXPECT_EQ(visibleParts(), all - 1);
    // The background: every part again.
    Mouse(m_widget.get(), QEvent::MouseButtonPress, 2, 2, Qt::RightButton, Qt::RightButton);
    Mouse(m_widget.get(), QEvent::MouseButtonRelease, 2, 2, Qt::RightButton, Qt::NoButton,
          Qt::ControlModifier);
    EXPECT_EQ(visibleParts(), all);
}

TEST_F(ViewWidgetPicks, DistanceClicksPlaceBothPointsAndEndThePicking)
{
    Open("plate.xjf", "plate");
    ASSERT_EQ(Run("annotation new \"\", distance"), 256u);
    auto* viewCase = dynamic_cast<NGViewCase*>(m_view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    NGObjectClass* annotations = viewCase->GetOCManager()->FindByType(128);
    ASSERT_NE(annotations, nullptr);
    ASSERT_EQ(annotations->GetNumPropertiesObjects(), 1);
    annotations->SelectObjectByID(annotations->GetPropertiesObject(0)->GetID(), false);
    // Gives the property's text, or a marker when the property does not exist. The marker keeps a
    // null pointer away from the comparisons, and it would count as a change if the property
    // appeared later.
    auto pointText = [&](int id)
    {
        const NGPropVal* value = annotations->GetPropertiesObject(0)->FindValue(id);
        return value ? std::string(~value->GetText()) : std::string("<none>");
    };
    const std::string start = pointText(307), end = pointText(308);
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    int centre[2];
    ASSERT_TRUE(Pixel(ModelCentre(), centre));

    views->SetPickMode(NGViewManager::kPickDistanceStart);
    Click(centre[0], centre[1]);
    // The first click moves the mode on by itself, so the second click needs no new SetPickMode.
    // The end point must still have its old text here, or the first click would have written both.
    EXPECT_EQ(views->GetPickMode(), NGViewManager::kPickDistanceEnd);
    EXPECT_NE(pointText(307), start);
    EXPECT_EQ(pointText(308), end);

    Click(centre[0] + 30, centre[1]);
    EXPECT_EQ(views->GetPickMode(), NGViewManager::kPickNone);
    EXPECT_NE(pointText(308), end);

    // A miss falls back to an ordinary click: the picking ends.
    views->SetPickMode(NGViewManager::kPickAngle1);
    // Unlike the rotation point, which stays armed after a miss, this mode is given up when
    // nothing is hit.
    Click(2, 2);
    EXPECT_EQ(views->GetPickMode(), NGViewManager::kPickNone);
}

TEST_F(ViewWidgetPicks, TheNavigationCubeTakesHoverAndClicksOnIt)
{
    int origin[2], size[2];
    ASSERT_NO_FATAL_FAILURE(OpenWithCube(origin, size));
    XJNavigationCube& cube = m_view->GetNavigationCube();
    // The cube's middle, in widget pixels (y down).
    const int x = origin[0] + size[0] / 2;
    // The cube's viewport counts y from the bottom, mouse events from the top. For a cube of 100
    // pixels at the origin of a view 300 high, the middle is at 300 - 1 - 50 = 249.
    const int y = m_view->GetViewportSize()[1] - 1 - (origin[1] + size[1] / 2);
    Mouse(m_widget.get(), QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
    EXPECT_NE(cube.GetHoveredItem(), 0);
    // 150 pixels to the right and up is more than the cube's whole size of 100, so the pointer is
    // certainly off it.
    Mouse(m_widget.get(), QEvent::MouseMove, x + 150, y - 150, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(cube.GetHoveredItem(), 0);

    // A click on the cube turns the camera and selects nothing: seen at a
    // slant first, so that the face under the click is not the one ahead.
    XJNavigationHandler* navigation = m_view->GetNavigationHandler();
    const XJVector c = ModelCentre();
    navigation->SetEyeVrpUp(c + XJVector(300.0f, -200.0f, 250.0f), c, XJVector(0, 0, 1));
    Draw();
    // Makes sure that the click below meets a piece of the cube in the new camera position too.
    // The temporary array lives until the end of the full expression, so the pointer is valid
    // during the call.
    ASSERT_NE(cube.GetItemAt(std::array<int, 2>{x, y}.data()), 0);
    const XJNavigationState before = m_view->GetNavigationHandler()->GetNavigationState();
    Click(x, y);
    // Brings the camera move started by the click to its end, so the state can be compared at once
    // without waiting for it.
    cube.FinishMove();
    EXPECT_FALSE(m_view->GetNavigationHandler()->GetNavigationState() == before);
    NGObjectClass* parts =
        dynamic_cast<NGViewCase*>(m_view->GetViewCase())->GetOCManager()->FindByType(8);
    ASSERT_NE(parts, nullptr);
    // The cube lies over the picture, so a click that also went through to the model could select
    // a part.
    EXPECT_EQ(parts->GetNumSelectedObjects(), 0);
}

// The real pointer, moved by the X server: onto the cube's middle, then out
// of the widget altogether.
TEST_F(ViewWidgetPicks, LeavingTheViewTakesTheHighlightOffTheHoveredCubePiece)
{
    int origin[2], size[2];
    ASSERT_NO_FATAL_FAILURE(OpenWithCube(origin, size));
    XJNavigationCube& cube = m_view->GetNavigationCube();
    // The cube's corner of the picture as the view draws it now.
    auto cubePixels = [&]
    {
        EXPECT_TRUE(m_view->Draw(true, false));
        // Three bytes for each pixel with no padding, 30000 for a cube of 100 by 100.
        std::vector<unsigned char> rgb(size_t(size[0]) * size[1] * 3);
        // OpenGL pads rows to multiples of 4 bytes by default. A width of 101 has 303 bytes in a
        // row and would be written as 304, beyond the end of the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(origin[0], origin[1], size[0], size[1], GL_RGB, GL_UNSIGNED_BYTE,
                     rgb.data());
        return rgb;
    };
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto pointerTo = [&](const QPoint& at)
    {
        const QPoint global = m_widget->mapToGlobal(at);
        // The root window as destination makes the coordinates absolute, hence the mapping to
        // global ones before. XSync sends the request and waits until the server has handled it;
        // the events it causes still have to reach the widget, so callers wait for their effect.
        XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, global.x(), global.y());
        XSync(display, False);
    };
    // The pointer is parked inside the widget but off the cube, so that the first picture is taken
    // without a highlight wherever the pointer was before.
    pointerTo(QPoint(m_widget->width() / 2, m_widget->height() / 2));
    WaitFor([] { return false; }, 200);
    const std::vector<unsigned char> before = cubePixels();

    pointerTo(QPoint(origin[0] + size[0] / 2,
                     m_view->GetViewportSize()[1] - 1 - (origin[1] + size[1] / 2)));
    EXPECT_TRUE(WaitFor([&] { return cube.GetHoveredItem() != 0; })) << "no hover";
    EXPECT_FALSE(cubePixels() == before) << "the hovered piece is drawn highlighted";

    // Let the redraw the hover asked for come and go first.
    WaitFor([] { return false; }, 300);
    // Taken after the pause, so a higher count later comes from the pointer's leaving and not from
    // a late redraw of the hover.
    const int draws = m_view->GetDrawCount();
    pointerTo(QPoint(m_widget->width() + 40, m_widget->height() / 2));
    EXPECT_TRUE(WaitFor([&] { return cube.GetHoveredItem() == 0; })) << "still hovered";
    EXPECT_TRUE(WaitFor([&] { return m_view->GetDrawCount() > draws; })) << "no redraw";
    // Compared byte for byte: the camera has not moved, so without the highlight the cube must
    // give the same picture.
    EXPECT_TRUE(cubePixels() == before) << "the cube is not drawn as before the hover";
    XCloseDisplay(display);
}

TEST_F(ViewWidgetPicks, RubberBandsFillTheSelectedSetsEmptyThemAndSelectParts)
{
    Open("plate.xjf", "plate");
    auto* viewCase = dynamic_cast<NGViewCase*>(m_view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    const int W = m_widget->width(), H = m_widget->height();
    // The band from (1, 1) to the far corner: the whole picture.
    auto band = [&](int mode)
    {
        views->SetPickMode(mode);
        const QPointF end(W - 2, H - 2);
        const QPointF global = m_widget->mapToGlobal(QPoint(W - 2, H - 2));
        // Move and release are queued before the press is sent. The press handler follows the band
        // in an event loop of its own and picks them up there, so the press returns only when the
        // band is finished. Posted events belong to Qt, which deletes them; they must be on the
        // heap.
        QCoreApplication::postEvent(m_widget.get(),
                                    new QMouseEvent(QEvent::MouseMove, end, global, Qt::NoButton,
                                                    Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(m_widget.get(),
                                    new QMouseEvent(QEvent::MouseButtonRelease, end, global,
                                                    Qt::LeftButton, Qt::NoButton,
                                                    Qt::NoModifier));
        Mouse(m_widget.get(), QEvent::MouseButtonPress, 1, 1, Qt::LeftButton, Qt::LeftButton);
        // The mode is back to none right after the press returns, which shows that the band ended
        // inside that call.
        EXPECT_EQ(views->GetPickMode(), NGViewManager::kPickNone) << mode;
    };

    ASSERT_EQ(Run("set new"), 256u);
    XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(0);
    ASSERT_NE(set, nullptr);
    NGObjectClass* sets = viewCase->GetOCManager()->FindByType(16);
    ASSERT_NE(sets, nullptr);
    // The band modes for sets work on the selected set, so the new one, with id 0, is selected
    // first.
    sets->SelectObjectByID(0, false);
    ASSERT_EQ(set->GetNumItems(), 0);
    band(NGViewManager::kPickAddBand);
    const int added = set->GetNumItems();
    EXPECT_GT(added, 0);
    // The same band over the same picture finds the same items, so removing must leave nothing of
    // what was added.
    band(NGViewManager::kPickRemoveBand);
    EXPECT_EQ(set->GetNumItems(), 0);

    NGObjectClass* parts = viewCase->GetOCManager()->FindByType(8);
    ASSERT_NE(parts, nullptr);
    // Starts from no selected part, so the count at the end comes from the band alone.
    parts->ClearObjectSelection(nullptr);
    band(NGViewManager::kPickPartBand);
    EXPECT_EQ(parts->GetNumSelectedObjects(), parts->GetNumPropertiesObjects());
}

TEST_F(ViewWidgetPicks, APressInAViewThatIsNotCurrentActivatesItByTheCommand)
{
    Open("plate.xjf", "plate");
    ASSERT_EQ(Run("view new \"Second\""), 256u);
    XJViewManager* views = NGGetViewManager();
    XJView* second = nullptr;
    // Finds the other view by exclusion, which is unambiguous as long as the project has two.
    for (int i = 0; i < views->GetNumViews(); ++i)
        if (views->GetView(i) != m_view)
            second = views->GetView(i);
    ASSERT_NE(second, nullptr);
    // Made current explicitly, so the test does not depend on which view the command above left
    // active. The widget still shows the first view, and the press below therefore goes to a view
    // that is not current.
    ASSERT_TRUE(views->SetCurrentViewByID(second->GetID(), false));
    const std::string log = ::testing::TempDir() + "press-activate.pxc";
    ASSERT_EQ(Run("log \"" + log + "\""), 256u);
    Mouse(m_widget.get(), QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton);
    Mouse(m_widget.get(), QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton, Qt::NoButton);
    // Ends the logging before the file is read, so the lines written so far are complete.
    Run("nolog");
    EXPECT_EQ(views->GetCurrentView(), m_view);
    std::ifstream in(log);
    // The extra parentheses round the first argument keep the compiler from taking this as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("view activate \"" + std::string(~m_view->GetTitle()) + "\""),
              std::string::npos)
        << text;
}

TEST_F(ViewWidgetPicks, AZoomBandIsLoggedAsTheCameraItLeaves)
{
    Open("plate.xjf", "plate");
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    const std::string log = ::testing::TempDir() + "zoom-band.pxc";
    ASSERT_EQ(Run("log \"" + log + "\""), 256u);
    views->SetPickMode(NGViewManager::kPickZoomBand);
    const int W = m_widget->width(), H = m_widget->height();
    // Together with the press 40 to the left and 30 above the middle this makes a band of 80 by 60
    // round the centre. In a widget of 400 by 300 that is a fifth of each side, so the zoom factor
    // must clearly grow.
    const QPointF end(W / 2 + 40, H / 2 + 30);
    const QPointF global = m_widget->mapToGlobal(end.toPoint());
    // Queued before the press for the same reason as in the rubber band test: the press handler
    // consumes them while it tracks the band.
    QCoreApplication::postEvent(m_widget.get(), new QMouseEvent(QEvent::MouseMove, end, global,
                                                                Qt::NoButton, Qt::LeftButton,
                                                                Qt::NoModifier));
    QCoreApplication::postEvent(m_widget.get(),
                                new QMouseEvent(QEvent::MouseButtonRelease, end, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // Read before the press, because the camera has already changed when the press returns.
    const float zoom = m_view->GetNavigationHandler()->GetZoomFactor();
    Mouse(m_widget.get(), QEvent::MouseButtonPress, W / 2 - 40, H / 2 - 30, Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_GT(m_view->GetNavigationHandler()->GetZoomFactor(), zoom);
    Run("nolog");
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the command's name is searched for. Its numbers depend on the window's size, and
    // replaying a camera, unlike a band in pixels, does not.
    EXPECT_NE(text.find("view lookat"), std::string::npos) << text;
}

} // namespace test_view_widget_picks
