// The range dialog: the numbers it shows, how it reads what is typed, and
// when OK may be pressed.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGSelectRangeDialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace test_select_range_dialog
{
// Drives the range dialog through its edit fields, setters and buttons, without user input. Text
// typed into From or To, or a changed limit, decides at once whether OK is enabled, and the tests
// read that state back. GetFrom reports through its flag whether the text was a number.
TEST(SelectRangeDialog, StartsWithTheWholeDefaultRangeAndOkOn)
{
    APP_TEST_REQUIRE_APP();
    NGSelectRangeDialog dialog;
    EXPECT_EQ(dialog.m_pMinEdit->text(), "0.000000");
    EXPECT_EQ(dialog.m_pMaxEdit->text(), "100.000000");
    EXPECT_EQ(dialog.m_pFromEdit->text(), "0.000000");
    EXPECT_EQ(dialog.m_pToEdit->text(), "100.000000");
    EXPECT_EQ(dialog.m_pToFromGroupBox->title(), "Select Region");
    EXPECT_TRUE(dialog.m_pOkBtn->isEnabled());
    // The limits are the caller's only.
    EXPECT_FALSE(dialog.m_pMinEdit->isEnabled());
    EXPECT_FALSE(dialog.m_pMaxEdit->isEnabled());
    dialog.SetFrom(2.5f);
    EXPECT_EQ(dialog.m_pFromEdit->text(), "2.500000");
}

TEST(SelectRangeDialog, OkOnlyForANonEmptyIntervalWithinTheLimits)
{
    APP_TEST_REQUIRE_APP();
    NGSelectRangeDialog dialog;
    // The pairs probe the edges: 0 to 100 is accepted, so both limits are inclusive, while 5 to
    // 5.00001 is refused as too narrow and 5 to 5.001 passes. Spaces around a number are refused,
    // exponents are read, and -0 counts as 0.
    struct Case
    {
        const char* from;
        const char* to;
        bool ok;
    } cases[] = {{"5", "5", false},       {"5", "5.00001", false}, {"5", "5.001", true},
                 {"0", "100", true},      {"-1", "50", false},     {"10", "100.5", false},
                 {"60", "40", false},     {"", "40", false},       {"abc", "40", false},
                 {"5 ", "40", false},     {" 5", "40", false},     {"1e1", "40", true},
                 {"1e39", "40", false},   {"5", "1e39", false},    {"-0", "1e-3", true}};
    for (const Case& c : cases)
    {
        dialog.m_pFromEdit->setText(c.from);
        dialog.m_pToEdit->setText(c.to);
        EXPECT_EQ(dialog.m_pOkBtn->isEnabled(), c.ok) << c.from << " .. " << c.to;
    }
    dialog.m_pFromEdit->setText("1e1");
    bool ok = false;
    EXPECT_FLOAT_EQ(dialog.GetFrom(&ok), 10.0f);
    EXPECT_TRUE(ok);
    // The trailing space makes the read fail, so the flag must go from true to false.
    dialog.m_pFromEdit->setText("5 ");
    dialog.GetFrom(&ok);
    EXPECT_FALSE(ok);
    // Narrower limits turn a range that was fine into one that is not.
    dialog.m_pFromEdit->setText("20");
    dialog.m_pToEdit->setText("30");
    EXPECT_TRUE(dialog.m_pOkBtn->isEnabled());
    // No text is edited here: 20 now lies below the minimum of 25, so the setter itself has to
    // re-evaluate OK.
    dialog.SetMinimum(25.0f);
    EXPECT_FALSE(dialog.m_pOkBtn->isEnabled());
    dialog.SetFrom(25.0f);
    EXPECT_TRUE(dialog.m_pOkBtn->isEnabled());
}

TEST(SelectRangeDialog, OkAcceptsAndCancelRejects)
{
    APP_TEST_REQUIRE_APP();
    NGSelectRangeDialog dialog;
    dialog.show();
    dialog.m_pOkBtn->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Accepting hides the dialog, so it is shown again before Cancel is tried.
    dialog.show();
    dialog.m_pCancelBtn->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}
} // namespace test_select_range_dialog
