// The custom legends dialog on a colour legend of its own, with the
// application's stored legends in a home folder of the test's own.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_error_capture.h"
#include "corvex_test_env.h"

#include "NGCustomLegend.h"
#include "NGCustomLegendsDialog.h"
#include "NGCustomLegendsManager.h"
#include "NGGlobals.h"

#include "XJOColorLegend.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>
#include <string>

namespace test_custom_legends_dialog
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// AnswerNo is a free function and has no object to count in, so the count lives here. SetUp sets
// it back to zero for each test.
int g_asked = 0;
bool AnswerNo(const QString&)
{
    ++g_asked;
    return false;
}

class LegendsDialog : public ::testing::Test
{
  protected:
    // The manager belongs to the application and is shared by the tests, so legends left from
    // before are removed first. HOME is set before the manager is fetched. The question is
    // answered by AnswerNo, so no message box waits for a user.
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        setenv("HOME", home.Dir().c_str(), 1);
        manager = NGGetApplication()->GetCustomLegendsManager();
        ASSERT_NE(manager, nullptr);
        manager->RemoveAllLegends();
        g_asked = 0;
        NGCustomLegendsDialog::SetRangeQuestion(&AnswerNo);
        // Two lines on purpose: the dialog takes just the first, "Stress", as the name of its
        // working legend.
        legend.SetDescription(XJString("Stress\nsecond line"));
    }
    // Runs even when SetUp stopped early, and manager is still null then. Resetting the question
    // keeps AnswerNo from answering in later tests.
    void TearDown() override
    {
        NGCustomLegendsDialog::SetRangeQuestion(nullptr);
        if (manager)
            manager->RemoveAllLegends();
    }
    std::string FilePath() const { return home.Path(".CorvexPeltaCustomLegends.xml"); }
    // Declared before scope and so destroyed after it: the folder is still there when scope ends.
    corvex_test::TempFolder home{"legends-dialog-home"};
    app_test_env::EnvScope scope{"HOME"};
    NGCustomLegendsManager* manager = nullptr;
    XJColorLegend legend;
};

TEST_F(LegendsDialog, InitShowsTheLegendsLevelsHighestFirstAndApplyWritesThemBack)
{
    NGCustomLegendsDialog dialog;
    ASSERT_TRUE(dialog.Init(&legend, nullptr));
    const NGCustomLegend* working = dialog.GetWorkingLegend();
    EXPECT_EQ(std::string(~working->GetName()), "Stress");
    ASSERT_EQ(working->GetNumLevels(), legend.GetNumLevels());
    ASSERT_EQ(dialog.m_pListViewLevels->topLevelItemCount(), legend.GetNumLevels());
    // Row 0 of the list shows the level that ends at the top of the range, 1, whereas index 0 of
    // the working legend is the lowest level. The two orders run opposite ways.
    EXPECT_EQ(dialog.m_pListViewLevels->topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_TRUE(dialog.m_pBtnStoreLegend->isEnabled());

    // From must lie below the top, To above the bottom.
    dialog.m_pEditLevelFrom->setText(QStringLiteral("1"));
    // The scalar's range is 0 to 1. A From of 1 leaves no room for a level below the top, so the
    // button goes off, and it comes back on once From is 0.
    EXPECT_FALSE(dialog.m_pBtnAddLevel->isEnabled());
    dialog.m_pEditLevelFrom->setText(QStringLiteral("0"));
    EXPECT_TRUE(dialog.m_pBtnAddLevel->isEnabled());
    dialog.m_pEditLevelTo->setText(QStringLiteral("0"));
    EXPECT_FALSE(dialog.m_pBtnAddLevel->isEnabled());
    dialog.m_pEditLevelTo->setText(QStringLiteral("1"));
    EXPECT_TRUE(dialog.m_pBtnAddLevel->isEnabled());
    dialog.m_pBtnAddLevel->click(); // one level over the whole range replaces all
    ASSERT_EQ(working->GetNumLevels(), 1);

    // Up to here the changes were made to the working legend. This click copies them into the
    // colour legend the dialog was opened on.
    dialog.m_pBtnApply->click();
    ASSERT_EQ(legend.GetNumLevels(), 1);
    EXPECT_FLOAT_EQ(legend.GetLevel(0).range.min, 0.0f);
    EXPECT_FLOAT_EQ(legend.GetLevel(0).range.max, 1.0f);
    // A custom level has one colour, while a level of the colour legend has a top and a bottom
    // one. Red is checked at one end and blue at the other, to show that both were filled.
    EXPECT_EQ(legend.GetLevel(0).topColor.r, working->GetLevel(0)->GetRed());
    EXPECT_EQ(legend.GetLevel(0).bottomColor.b, working->GetLevel(0)->GetBlue());
}

TEST_F(LegendsDialog, StoreSelectAndClearChangeTheFileAtOnce)
{
    NGCustomLegendsDialog dialog;
    dialog.Init(&legend, nullptr);
    dialog.m_pEditName->setText(QStringLiteral("Mine"));
    dialog.m_pBtnStoreLegend->click();
    ASSERT_EQ(manager->GetNumLegends(), 1);
    // Storing writes the file straight away, with no click on Apply.
    EXPECT_NE(ReadAll(FilePath()).find("Name=\"Mine\""), std::string::npos);
    ASSERT_EQ(dialog.m_pListViewLegends->topLevelItemCount(), 1);

    // A stored legend of another range asks; No keeps its levels.
    NGCustomLegend other;
    other.SetName("Other");
    other.SetRange(XJFloatRange(10, 30));
    other.AddLevel(XJFloatRange(10, 12), 1, 2, 3);
    other.AddLevel(XJFloatRange(12, 30), 4, 5, 6);
    manager->AddLegend(other);
    // The legend was added behind the dialog's back, so the dialog is set up again to list it, as
    // row 1 after "Mine".
    dialog.Init(&legend, nullptr);
    dialog.m_pListViewLegends->topLevelItem(1)->setSelected(true);
    ASSERT_TRUE(dialog.m_pBtnSelect->isEnabled());
    dialog.m_pBtnSelect->click();
    EXPECT_EQ(g_asked, 1);
    const NGCustomLegend* working = dialog.GetWorkingLegend();
    ASSERT_EQ(working->GetNumLevels(), 2);
    // After the answer No the levels keep their own bounds, 10 to 12 and 12 to 30, though the
    // scalar runs from 0 to 1.
    EXPECT_FLOAT_EQ(working->GetLevel(0)->GetTo(), 12.0f);
    // Full Range lays them over the scalar's range.
    dialog.m_pBtnFullRange->click();
    EXPECT_FLOAT_EQ(working->GetLevel(0)->GetFrom(), 0.0f);
    // The span 10 to 30 is laid over 0 to 1, so the inner bound 12 becomes (12 - 10) / 20 = 0.1.
    EXPECT_NEAR(working->GetLevel(0)->GetTo(), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(working->GetLevel(1)->GetTo(), 1.0f);

    dialog.m_pBtnClear->click();
    EXPECT_EQ(manager->GetNumLegends(), 0);
    const std::string text = ReadAll(FilePath());
    EXPECT_NE(text.find("<CorvexPeltaCustomLegends"), std::string::npos) << text;
    // The root element cannot match this search, because its name does not begin with "Legend". A
    // match would be a stored legend left in the file.
    EXPECT_EQ(text.find("<Legend"), std::string::npos) << text;
}

TEST_F(LegendsDialog, FailedSaveIsReportedAndKeepsTheChangeInMemory)
{
    app_test_env::MessageWindowScope messages;
    const std::string fileHome = home.Path("plain-file");
    std::ofstream(fileHome) << "x";
    // SetUp has already fetched the application's manager, so this works only because the path is
    // taken from HOME later than that.
    setenv("HOME", fileHome.c_str(), 1);
    corvex_test::ErrorCapture capture;
    capture.Expect(1106);
    NGCustomLegendsDialog dialog;
    dialog.Init(&legend, nullptr);
    dialog.m_pBtnStoreLegend->click();
    // The legend stays in the manager although it could not be written, so the user's work is not
    // lost with the failed save.
    EXPECT_EQ(manager->GetNumLegends(), 1);
    const std::string shown = messages.Text().toStdString();
    EXPECT_NE(shown.find("Error saving legends."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Error writing to file"), std::string::npos) << shown;
    EXPECT_EQ(ReadAll(fileHome), "x");
}
} // namespace test_custom_legends_dialog
