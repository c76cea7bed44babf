// The Objects page of a case that a command deleted, before the page was
// painted again: a row clicked or its menu asked for then finds nothing,
// since the case's object classes went with it.
#include <gtest/gtest.h>

#include "case_object_rows.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "NGListViewViewcaseObjects.h"
#include "NGViewCase.h"

#include "corvex_test_env.h"

#include <QMenu>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>

namespace test_objects_page_case_gone_window
{
class ObjectsPageCaseGoneWindow : public main_window_test::MainWindowTest
{
};

TEST_F(ObjectsPageCaseGoneWindow, ARowOfADeletedCaseFindsNothing)
{
    ASSERT_TRUE(ShowWindow());
    corvex_test::TempFolder folder("objects-page-case-gone");
    const std::string plate = folder.Path("plate.xjf");
    std::filesystem::copy_file(corvex_test::ExamplePath("plate.xjf"), plate);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + plate + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database \"plate.xjf\""), 256u);
    ASSERT_EQ(Run("case new \"Case 2\""), 256u);

    QPointer<NGListViewViewcaseObjects> tree = main_window_entries::CaseObjectsTree(m_window);
    ASSERT_TRUE(tree);
    const int kSets = 16, kParts = 8;
    ASSERT_NE(case_object_rows::Group(tree, kSets), nullptr);
    ASSERT_NE(case_object_rows::Row(tree, kParts, QStringLiteral("Plate")), nullptr);
    // No event runs between the delete and the clicks: the page has not
    // been refreshed yet and still holds the rows.
    ASSERT_EQ(Run("case delete \"Case 1\""), 256u);
    ASSERT_TRUE(tree);
    QTreeWidgetItem* sets = case_object_rows::Group(tree, kSets);
    QTreeWidgetItem* part = case_object_rows::Row(tree, kParts, QStringLiteral("Plate"));
    ASSERT_NE(sets, nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(tree->GetObjectClassManager(), nullptr);
    EXPECT_EQ(tree->GetGroupClass(sets), nullptr);
    EXPECT_EQ(tree->GetPropertiesObject(part), nullptr);
    std::unique_ptr<QMenu> menu(tree->CreateContextMenu(sets));
    EXPECT_EQ(menu, nullptr);
    tree->setCurrentItem(part);
    tree->slotDoubleClicked(part);
    // Once painted the page shows the case that is left, or nothing.
    if (tree)
    {
        tree->Refresh();
        EXPECT_EQ(case_object_rows::Row(tree, kParts, QStringLiteral("Plate")), nullptr);
    }
}
} // namespace test_objects_page_case_gone_window
