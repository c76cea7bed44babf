// Two viewports of the main window showing one case, each of which set up
// a cut-plane sweep in turn and played it from the Anim menu: the second
// set-up made the case's frames anew, so both views play that sweep. The
// plane the first view swept before, deleted from the Objects page, ends
// neither: the frames they show are not its.
#include "case_object_rows.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"

#include "corvex_test_env.h"

#include <QTreeWidget>

#include <fstream>
#include <sstream>
#include <string>

namespace test_shared_sweep_window
{
class SharedSweepWindow : public main_window_test::MainWindowTest
{
  protected:
    QTreeWidgetItem* PlaneRow(const QString& name)
    {
        return case_object_rows::Row(main_window_entries::CaseObjectsTree(m_window), 32, name);
    }
    bool Delete(const QString& name)
    {
        return case_object_rows::ChooseAlone(main_window_entries::CaseObjectsTree(m_window),
                                             PlaneRow(name),
                                             QStringLiteral("Delete Cutting Plane"));
    }
    bool Play() { return case_object_rows::Play(m_window); }
    static int PlaneID(const char* name)
    {
        NGObjectClass* planes = NGGetViewCaseObjectClass(32);
        for (int i = 0; planes && i < planes->GetNumPropertiesObjects(); ++i)
            if (planes->GetPropertiesObject(i)->GetName() == XJString(name))
                return planes->GetPropertiesObject(i)->GetID();
        return -1;
    }
    corvex_test::TempFolder m_folder{"shared_sweep_window_"};
};

TEST_F(SharedSweepWindow, DeletingThePlaneAViewSweptBeforeEndsNeitherViewsSweep)
{
    ASSERT_TRUE(ShowWindow());
    const std::string plate = m_folder.Path("plate.xjf");
    {
        std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::ofstream(plate, std::ios::binary) << text.str();
    }
    for (const std::string& line :
         {std::string("project new"), "database add \"" + plate + "\"",
          std::string("case activeselect"), std::string("case database plate"),
          std::string("cutplane new K1"), std::string("cutplane normal 0 1 0"),
          std::string("cutplane new K2"), std::string("cutplane normal 1 0 0"),
          std::string("view viewportcfg 2h"), std::string("view activate \"View 2\""),
          std::string("view case \"Case 1\""), std::string("animation cutplane \"K2\", 5, 8")})
        ASSERT_LT(Run(line), 512u) << line;
    ASSERT_TRUE(Play());
    ASSERT_EQ(Run("view activate \"View 1\""), 256u);
    ASSERT_EQ(Run("animation cutplane \"K1\", 5, 8"), 256u);
    ASSERT_TRUE(Play());
    NGView* views[2] = {NGGetAppViewManager()->GetViewByID(1),
                        NGGetAppViewManager()->GetViewByID(2)};
    const int k1 = PlaneID("K1");
    ASSERT_GE(k1, 0);
    for (NGView* view : views)
    {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->GetAnimationControl()->IsAnimationRunning());
        // Both play K1's frames, and say so.
        EXPECT_EQ(view->GetSweptID(), k1) << ~view->GetTitle();
    }

    ASSERT_TRUE(Delete(QStringLiteral("K2")));
    EXPECT_EQ(PlaneRow(QStringLiteral("K2")), nullptr);
    ASSERT_NE(PlaneRow(QStringLiteral("K1")), nullptr);
    for (NGView* view : views)
    {
        SCOPED_TRACE(~view->GetTitle());
        const XJAnimationControl* control = view->GetAnimationControl();
        EXPECT_TRUE(control->IsAnimationRunning());
        EXPECT_EQ(control->GetNumImages(), 5);
        EXPECT_TRUE(view->IsCutplaneAnimation());
        EXPECT_EQ(view->GetSweptID(), k1);
    }

    // K1 itself goes: the sweep both show ends in both.
    ASSERT_TRUE(Delete(QStringLiteral("K1")));
    for (NGView* view : views)
    {
        SCOPED_TRACE(~view->GetTitle());
        EXPECT_FALSE(view->GetAnimationControl()->IsAnimationRunning());
        EXPECT_LE(view->GetAnimationControl()->GetNumImages(), 1);
        EXPECT_FALSE(view->IsCutplaneAnimation());
    }
}
} // namespace test_shared_sweep_window
