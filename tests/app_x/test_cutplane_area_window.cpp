// A cut-plane area plot made from the Plot menu before the case has a cut
// plane: its curve's "Cutplane:" box lists the case's cut planes as they
// are made from the Objects menu and deleted, and "Update" then plots the
// area of the plane the box shows.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPWWidgets.h"
#include "NGPropertiesObject.h"
#include "NGPlotManager.h"
#include "NGPlotMenus.h"
#include "NGProject.h"
#include "NGPropertiesWidget.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <string>

namespace test_cutplane_area_window
{
using app_test_env::WaitUntil;

class CutplaneAreaWindow : public main_window_test::MainWindowTest
{
  protected:
    // The unit cube in the first view, on the screen.
    bool OpenCube()
    {
        const std::string cube = corvex_test::DataPath("program/unit_cube.xjf");
        if (!app_test_env::App()->OpenFile(XJString(cube.c_str()), 0) || !ShowWindow())
            return false;
        NGView* view = NGGetAppViewManager()->GetViewByID(1);
        return view && WaitUntil([&] { return view->IsWidgetVisible(); });
    }
    void TriggerPlotEntry(const char* text)
    {
        main_window_entries::TriggerPlotEntry(m_window, text);
    }
    void TriggerObjectsEntry(const char* text)
    {
        QMenu* objects = nullptr;
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == QStringLiteral("&Objects"))
                objects = action->menu();
        ASSERT_NE(objects, nullptr);
        emit objects->aboutToShow();
        for (QAction* action : objects->actions())
            if (action->text() == QLatin1String(text))
            {
                ASSERT_TRUE(action->isEnabled()) << text;
                action->trigger();
                return;
            }
        FAIL() << "no entry " << text;
    }
    NGPOCurve* Curve()
    {
        NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
        return plot && plot->GetNumCurves() == 1 ? plot->GetCurve(0) : nullptr;
    }
    // Chooses the curve again, as a click on its row does, and waits for
    // the pane to show it.
    bool ShowCurve()
    {
        NGPOCurve* curve = Curve();
        NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
        if (!curve || Run("curve select \"" + std::string(~curve->GetName()) + "\"") >= 512)
            return false;
        return WaitUntil([&] { return pane->GetObjectClass() == curve->GetObjectClass(); });
    }
    NGPWBase* Widget(int propertyID)
    {
        NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
        NGObjectClass* curves = Curve() ? Curve()->GetObjectClass() : nullptr;
        if (!curves || pane->GetObjectClass() != curves)
            return nullptr;
        return pane->GetPropWidget(curves->FindPropInfoIndex(propertyID));
    }
    // What the "Cutplane:" box shows, "(off)" appended while it is greyed.
    std::string Box()
    {
        auto* box = dynamic_cast<NGPWComboBox*>(Widget(NGPOCurve::kCutplane));
        if (!box)
            return "(no box)";
        std::string text = box->GetComboBox()->currentText().toStdString();
        return box->isEnabled() ? text : text + "(off)";
    }
    bool BoxShows(const std::string& text)
    {
        return WaitUntil([&] { return Box() == text; });
    }
    bool PressUpdate()
    {
        auto* update = dynamic_cast<NGPWPushButton*>(Widget(NGPOCurve::kCutplaneUpdate));
        if (!update || !update->isEnabled())
            return false;
        update->GetButton()->click();
        return true;
    }
};

TEST_F(CutplaneAreaWindow, ThePlotsCurveTakesTheCutPlaneMadeAfterIt)
{
    ASSERT_TRUE(OpenCube());
    TriggerPlotEntry("New Cutplane Area Plot...");
    ASSERT_NE(Curve(), nullptr);
    ASSERT_TRUE(ShowCurve());
    EXPECT_TRUE(BoxShows("None(off)")) << Box();

    TriggerObjectsEntry("New Cutplane");
    ASSERT_EQ(NGGetViewCaseObjectClass(32)->GetNumPropertiesObjects(), 1);
    ASSERT_TRUE(ShowCurve());
    EXPECT_TRUE(BoxShows("Cutting Plane")) << Box();
    ASSERT_TRUE(PressUpdate());
    NGPOCurve* curve = Curve();
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetYValues().GetNumItems(), 1);
    // The default plane halves the cube: a unit square.
    EXPECT_NEAR(curve->GetYValues()[0], 1.0, 1e-4);

    // A second plane is listed after the first, which the curve keeps.
    ASSERT_EQ(Run("cutplane new \"Second\""), 256u);
    ASSERT_TRUE(ShowCurve());
    EXPECT_TRUE(BoxShows("Cutting Plane")) << Box();
    auto* box = dynamic_cast<NGPWComboBox*>(Widget(NGPOCurve::kCutplane));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComboBox()->count(), 2);

    // Renamed, the box shows the new name.
    ASSERT_LT(Run("cutplane select \"Cutting Plane\""), 512u);
    ASSERT_LT(Run("cutplane rename \"First\""), 512u);
    ASSERT_TRUE(ShowCurve());
    EXPECT_TRUE(BoxShows("First")) << Box();

    // Its plane deleted, the curve has none ("None" while another plane is
    // there to choose); both deleted, "None" is greyed and Update plots
    // nothing.
    ASSERT_EQ(Run("cutplane delete \"First\""), 256u);
    ASSERT_TRUE(ShowCurve());
    EXPECT_TRUE(BoxShows("None")) << Box();
    ASSERT_EQ(Run("cutplane delete \"Second\""), 256u);
    ASSERT_TRUE(ShowCurve());
    EXPECT_TRUE(BoxShows("None(off)")) << Box();
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Curve()->GetYValues().GetNumItems(), 0);
}

// A plane the engine makes from stored settings reaches the list too.
TEST_F(CutplaneAreaWindow, APlaneReadFromStoredSettingsIsListed)
{
    ASSERT_TRUE(OpenCube());
    corvex_test::TempFolder folder("cutplane-area-window");
    const std::string groups = folder.Path("groups.txt");
    ASSERT_EQ(Run("cutplane new"), 256u);
    ASSERT_LT(Run("internal pchtest dumppropertygroups \"" + groups + "\""), 512u);
    ASSERT_EQ(Run("cutplane delete \"Cutting Plane\""), 256u);
    TriggerPlotEntry("New Cutplane Area Plot...");
    ASSERT_TRUE(ShowCurve());
    ASSERT_TRUE(BoxShows("None(off)")) << Box();

    ASSERT_LT(Run("internal pchtest readpropertygroups \"" + groups + "\""), 512u);
    ASSERT_EQ(NGGetViewCaseObjectClass(32)->GetNumPropertiesObjects(), 1);
    ASSERT_TRUE(ShowCurve());
    const std::string name = ~NGGetViewCaseObjectClass(32)->GetPropertiesObject(0)->GetName();
    EXPECT_TRUE(BoxShows(name)) << Box();
}

} // namespace test_cutplane_area_window
