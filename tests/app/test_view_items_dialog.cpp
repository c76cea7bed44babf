// The "View Items" dialog on its own: the boxes' names and places in the
// copy-item order, Reset against the opening values, and its help table.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGDocInfo.h"
#include "NGViewItemsDialog.h"

#include <QCheckBox>
#include <QPushButton>

#include <string>

namespace test_view_items_dialog
{
TEST(ViewItemsDialog, BoxesNamedAsTheFormNamesThem)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    const char* const names[] = {
        "m_pViewSettingsComboBox",          "m_pNavigationComboBox",
        "m_pAnimationComboBox",             "m_pCaseSettingsComboBox",
        "m_pResultSelectionComboBox",       "m_pResultSettingsComboBox",
        "m_pSetAttributesComboBox",         "m_pPartAttributesComboBox",
        "m_pCutPlaneSpecificationComboBox", "m_pCutPlaneSettingsComboBox",
        "m_pIsoSurfacesComboBox",           "m_pIsoVolumesComboBox",
        "m_pParticleTracesComboBox",        "m_pAnnotationsComboBox"};
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_EQ(dialog.GetBox(i)->objectName(), names[i]) << i;
}

TEST(ViewItemsDialog, ResetShowsTheOpeningValuesAfterClearAll)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    NGViewItems opening(true);
    opening.navigation = false;
    opening.annotations = false;
    dialog.SetItems(opening);
    dialog.m_pClearAllBtn->click();
    NGViewItems shown(true);
    dialog.GetItems(&shown);
    EXPECT_FALSE(shown.viewSettings);
    dialog.m_pResetBtn->click();
    dialog.GetItems(&shown);
    EXPECT_TRUE(shown.viewSettings);
    EXPECT_FALSE(shown.navigation);
    EXPECT_FALSE(shown.annotations);
    EXPECT_TRUE(shown.particleTraces);
    EXPECT_EQ(dialog.GetItems(nullptr), 0);
}

TEST(ViewItemsDialog, HelpTableHasEveryBoxButNavigation)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    NGDocInfo info;
    EXPECT_EQ(dialog.FillDocInfo(&info), 1);
    EXPECT_EQ(~info.GetKey(), std::string("copyviewitems"));
    ASSERT_EQ(info.GetNumChildren(), 2);
    NGDocInfo* options = info.GetChild(0);
    EXPECT_EQ(~options->GetTitle(), std::string("Options"));
    ASSERT_EQ(options->GetNumChildren(), 13);
    for (int i = 0; i < options->GetNumChildren(); ++i)
        EXPECT_NE(~options->GetChild(i)->GetTitle(), std::string("Navigation"));
    EXPECT_EQ(~options->GetChild(6)->GetDescription(), std::string("Copy parth attributes on/off."));
    NGDocInfo* buttons = info.GetChild(1);
    ASSERT_EQ(buttons->GetNumChildren(), 5);
    EXPECT_EQ(~buttons->GetChild(2)->GetTitle(), std::string("Reset"));
}
TEST(ViewItemsDialog, SetAllReachesEveryFlagAndTheBoxesCarryEachOne)
{
    APP_TEST_REQUIRE_APP();
    NGViewItems items(true);
    items.SetAll(false);
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_FALSE(*NGCopyViewItemFlag(items, i)) << i;
    items.SetAll(true);
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_TRUE(*NGCopyViewItemFlag(items, i)) << i;

    // One flag on at a time: it lands in its own box and comes back to its
    // own flag, so no two items share a box.
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    for (int on = 0; on < NGViewItemsDialog::kNumItems; ++on)
    {
        NGViewItems opening(false);
        *NGCopyViewItemFlag(opening, on) = true;
        dialog.SetItems(opening);
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            EXPECT_EQ(dialog.GetBox(i)->isChecked(), i == on) << on << " " << i;
        NGViewItems back(true);
        ASSERT_EQ(dialog.GetItems(&back), 1);
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            EXPECT_EQ(*NGCopyViewItemFlag(back, i), i == on) << on << " " << i;
    }
}
} // namespace test_view_items_dialog
