// What the property pane hears when a command changes a value: the widget of
// the value set, the widgets whose enabled state a driving value changes,
// and a value that another one moved; only while the pane shows the class.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGUIPanes.h"

#include <string>

namespace test_property_pane_refresh
{
// A pane that shows one class and writes down the widgets it is asked to
// refresh: "R<id>+" with the value pushed, "R<id>-" without.
class RecordingPanes : public NGUIPanes
{
  public:
    void RefreshWorkspace() override {}
    void WorkspaceProjectClosed() override {}
    void WorkspaceDatabaseMetaDataChanged(int) override {}
    void ShowWorkspacePage(int) override {}
    void RefreshSelectionPane(int) override {}
    void RefreshSelectionPaneToLast() override {}
    NGObjectClass* GetPropertyPaneClass() const override { return shown; }
    int GetPropertyPaneClassType() const override { return shown ? shown->GetTypeID() : 0; }
    void RefreshPropertyPane() override {}
    void RefreshPropertyWidget(int id, bool on) override
    {
        calls += "R" + std::to_string(id) + (on ? "+" : "-");
    }
    void ShowPropertyPage(int) override {}
    void SetPropertyPickActive(int, bool) override {}

    bool Has(const std::string& call) const { return calls.find(call) != std::string::npos; }

    std::string calls;
    NGObjectClass* shown = nullptr;
};

class PropertyPaneRefresh : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        link = NGGetUILink();
        ASSERT_NE(link, nullptr);
        before = link->GetPanes();
        link->SetPanes(&panes);
    }
    void TearDown() override
    {
        if (link)
            link->SetPanes(before);
        app_test_env::CommandTest::TearDown();
    }
    RecordingPanes panes;
    NGUILink* link = nullptr;
    NGUIPanes* before = nullptr;
};

TEST_F(PropertyPaneRefresh, ADrivingValueRefreshesTheWidgetsItEnables)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    NGObjectClass* cases = NGGetGlobalObjectClass(512);
    ASSERT_NE(cases, nullptr);
    panes.shown = cases;
    ASSERT_EQ(Run("case transformresults on"), 256u) << Messages();
    // The value set, and the reference-frame widgets its rule enables or
    // disables (without their values pushed).
    EXPECT_TRUE(panes.Has("R557+")) << panes.calls;
    for (const char* id : {"R558-", "R559-", "R560-", "R561-", "R562-"})
        EXPECT_TRUE(panes.Has(id)) << id << " in " << panes.calls;

    // A pane that shows another class hears nothing of these widgets.
    panes.calls.clear();
    panes.shown = NGGetGlobalObjectClass(256);
    ASSERT_NE(panes.shown, nullptr);
    ASSERT_EQ(Run("case transformresults off"), 256u) << Messages();
    EXPECT_FALSE(panes.Has("R55")) << panes.calls;
}

TEST_F(PropertyPaneRefresh, AValueAnotherOneMovedIsShownAgain)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    NGObjectClass* isos = NGGetViewCaseObjectClass(64);
    ASSERT_NE(isos, nullptr);
    ASSERT_EQ(isos->GetNumPropertiesObjects(), 1);
    NGPropertiesObject* iso = isos->GetPropertiesObject(0);
    panes.shown = isos;
    // A value the result never reaches: the next read moves it into the
    // middle of the result's range, and the pane shows the moved value.
    ASSERT_EQ(Run("isosurface value 1e30"), 256u) << Messages();
    const float set = iso->FindValue(150)->GetFloat();
    panes.calls.clear();
    iso->RefreshValue(150);
    EXPECT_NE(iso->FindValue(150)->GetFloat(), set);
    EXPECT_EQ(panes.calls, "R150+");
    // Read again with nothing changed: no refresh.
    panes.calls.clear();
    iso->RefreshValue(150);
    EXPECT_EQ(panes.calls, "");
}

// A widget shows the selected objects only, and a class that reads all its
// objects again leaves the widgets to the one pane refresh after it.
TEST_F(PropertyPaneRefresh, OnlySelectedObjectsOutsideAFullReadTellThePane)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    NGObjectClass* cases = NGGetGlobalObjectClass(512);
    ASSERT_NE(cases, nullptr);
    const int selected = cases->FindNextSelectedObject(0);
    ASSERT_GE(selected, 0);
    NGPropertiesObject* viewCase = cases->GetPropertiesObject(selected);
    panes.shown = cases;

    cases->RefreshAllObjects();
    EXPECT_EQ(panes.calls, "");

    viewCase->SetValueEnabled(559, true, false);
    EXPECT_EQ(panes.calls, "R559-");

    panes.calls.clear();
    viewCase->SetSelected(false);
    viewCase->SetValueEnabled(559, false, true);
    viewCase->RefreshValue(553);
    EXPECT_EQ(panes.calls, "");
    EXPECT_FALSE(viewCase->FindValue(559)->IsEnabled());
}

} // namespace test_property_pane_refresh
