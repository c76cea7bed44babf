// What a case tells the panes by itself, without a command's notification:
// a new display model empties the selection pane's choice, a pick points the
// pane at the picked item, a selected item on a cut plane that changed
// leaves the selection and the pane, and a cut plane whose figures the frame
// must compute again refreshes the property pane.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGUIPanes.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOView.h"

#include <memory>
#include <string>

namespace test_view_case_panes
{

class RecordingPanes : public NGUIPanes
{
  public:
    void RefreshWorkspace() override {}
    void WorkspaceProjectClosed() override {}
    void WorkspaceDatabaseMetaDataChanged(int) override {}
    void ShowWorkspacePage(int) override {}
    void RefreshSelectionPane(int index) override { calls += "S" + std::to_string(index) + " "; }
    void RefreshSelectionPaneToLast() override { calls += "L "; }
    NGObjectClass* GetPropertyPaneClass() const override { return nullptr; }
    int GetPropertyPaneClassType() const override { return 0; }
    void RefreshPropertyPane() override { calls += "P "; }
    void RefreshPropertyWidget(int, bool) override {}
    void ShowPropertyPage(int) override {}
    void SetPropertyPickActive(int, bool) override {}

    std::string calls;
};

class ViewCasePanes : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        m_link = NGGetUILink();
        ASSERT_NE(m_link, nullptr);
        m_old = m_link->GetPanes();
        m_link->SetPanes(&panes);
    }
    void TearDown() override
    {
        if (m_link)
            m_link->SetPanes(m_old);
        CommandTest::TearDown();
    }

    // The middle of the plate, picked along the view's line of sight.
    int PickMiddle(NGViewCase* viewCase, XJPickResult& result)
    {
        XJBoundingBox box;
        if (!viewCase->GetBoundingBox(box, 0, false, true, false) || !box.IsValid())
            return -1;
        XJView* view = NGGetActiveView();
        const XJVector centre = box.GetCenter();
        const XJVector from(centre.x, centre.y, centre.z + 1000.0f);
        return view->PickAlongRay(from, XJVector(0.0f, 0.0f, -1.0f), &result, true, false, 0);
    }

    RecordingPanes panes;

  private:
    NGUILink* m_link = nullptr;
    NGUIPanes* m_old = nullptr;
};

TEST_F(ViewCasePanes, ANewModelEmptiesThePanesChoice)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    panes.calls.clear();
    ASSERT_TRUE(viewCase->GetFrameGenerator()->GenerateDisplayModelQuiet(nullptr, -1, true, false));
    EXPECT_NE(panes.calls.find("S-1 "), std::string::npos) << panes.calls;
}

TEST_F(ViewCasePanes, APickPointsThePaneAtThePickedItem)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJSelectionManager* selection = viewCase->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    selection->Clear();
    panes.calls.clear();
    XJPickResult result;
    ASSERT_EQ(PickMiddle(viewCase, result), 1);
    ASSERT_GE(result.GetNumItems(), 1);
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_EQ(panes.calls, "S0 ");

    // A pick that only reports (nothing selected) points at no row.
    selection->Clear();
    panes.calls.clear();
    XJRaySpecification ray;
    XJBoundingBox box;
    ASSERT_TRUE(viewCase->GetBoundingBox(box, 0, false, true, false));
    ray.rayPoint = XJVector(box.GetCenter().x, box.GetCenter().y, box.GetCenter().z + 1000.0f);
    ray.rayVect = XJVector(0.0f, 0.0f, -1.0f);
    ray.pView = NGGetActiveView();
    XJPickResult unselected;
    viewCase->Pick(ray, 0, &unselected, false);
    EXPECT_EQ(panes.calls, "S-1 ");
    // Without a result to report nothing is refreshed.
    panes.calls.clear();
    viewCase->Pick(ray, 0, nullptr, false);
    EXPECT_EQ(panes.calls, "");
}

TEST_F(ViewCasePanes, ChangedCutPlanesRefreshThePropertyPaneAndDropStaleItems)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    ASSERT_EQ(planes->GetNumCutPlanes(), 1);
    XJFramePosition position;
    position.frameIndex = 0;
    viewCase->UpdateLegendRanges(&position);

    // Up to date: the property pane stays as it is.
    panes.calls.clear();
    viewCase->UpdateLegendRanges(&position);
    EXPECT_EQ(panes.calls.find("P "), std::string::npos) << panes.calls;

    // An item selected on the cut plane, which then moves.
    XJCutPlane* plane = planes->GetCutPlane(0);
    XJSelectItem item;
    item.m_nPartType = 2;
    item.m_partTypeItem = XJIntPair(0, plane->GetID());
    item.m_iPartItemVersion = plane->GetModificationCount();
    item.m_node = XJIntPair(0, 1);
    viewCase->GetSelectionManager()->Clear();
    ASSERT_TRUE(viewCase->GetSelectionManager()->Add(item));
    ASSERT_TRUE(plane->SetPosition(plane->GetPosition() + XJVector(1.0f, 0.0f, 0.0f)));

    panes.calls.clear();
    viewCase->UpdateLegendRanges(&position);
    EXPECT_NE(panes.calls.find("P "), std::string::npos) << panes.calls;

    panes.calls.clear();
    viewCase->PrepareFrame(&position);
    EXPECT_EQ(viewCase->GetSelectionManager()->GetNumItems(), 0);
    EXPECT_NE(panes.calls.find("S-1 "), std::string::npos) << panes.calls;
    // Nothing stale left: no refresh of the selection pane.
    panes.calls.clear();
    viewCase->PrepareFrame(&position);
    EXPECT_EQ(panes.calls.find("S-1 "), std::string::npos) << panes.calls;
}

} // namespace test_view_case_panes
