// The find dialog: when its buttons may be pressed and the selection
// command each find sends; the print dialog's help page and help table.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGDocInfo.h"
#include "NGFindItemDialog.h"
#include "NGPrintDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

namespace test_find_print_dialogs
{
// Checks the find and print dialogs through their real widgets: the tests type, click and read
// texts back. RecordingFindDialog overrides RunCommandLine, so a click on a find button ends in
// its lines vector and the exact command text can be compared without a command being run. Each
// test first calls APP_TEST_REQUIRE_APP and then builds its own dialog, so no state passes from
// one test to the next. The print dialog is asked to fill an NGDocInfo tree, which is compared
// with a table of section and item titles.
class RecordingFindDialog : public NGFindItemDialog
{
  public:
    std::vector<std::string> lines;

  protected:
    unsigned int RunCommandLine(const XJString& line) override
    {
        lines.push_back(~line);
        return 0;
    }
};

TEST(FindItemDialog, FormTextsAndStartingState)
{
    APP_TEST_REQUIRE_APP();
    RecordingFindDialog dialog;
    EXPECT_EQ(dialog.objectName(), "NGFindItemDialog_base");
    EXPECT_EQ(dialog.windowTitle(), "Find Node or Element");
    EXPECT_EQ(dialog.textLabel1->text(), "Item &ID/Index:");
    EXPECT_EQ(dialog.textLabel1->buddy(), dialog.m_pEditItemIDIndex);
    EXPECT_EQ(dialog.m_pLabelPartID->buddy(), dialog.m_pEditPartIDIndex);
    EXPECT_EQ(dialog.m_pBGIDIndex->title(), "ID or Index");
    EXPECT_TRUE(dialog.m_pRadioID->isChecked());
    EXPECT_FALSE(dialog.m_pRadioIndex->isChecked());
    EXPECT_EQ(dialog.m_pBtnFindNode->text(), "Find &Node");
    EXPECT_EQ(dialog.m_pBtnFindElement->text(), "Find &Element");
    EXPECT_TRUE(dialog.m_pBtnFindElement->isDefault());
    EXPECT_EQ(dialog.m_pBtnClose->text(), "Cancel");
    // Only lower bounds are checked, because a layout may grow with the font and style in use.
    EXPECT_GE(dialog.width(), 319);
    EXPECT_GE(dialog.height(), 131);
    // Choosing Index unchecks ID: the two are one group.
    dialog.m_pRadioIndex->setChecked(true);
    EXPECT_FALSE(dialog.m_pRadioID->isChecked());
}

TEST(FindItemDialog, ButtonsFollowWhetherTheItemFieldHoldsAWholeNumber)
{
    APP_TEST_REQUIRE_APP();
    RecordingFindDialog dialog;
    EXPECT_FALSE(dialog.m_pBtnFindNode->isEnabled());
    EXPECT_FALSE(dialog.m_pBtnFindElement->isEnabled());
    // typed is the sequence of keys and text is what the field holds afterwards; the two differ
    // where the validator refuses a key. For "1.5" the dot is refused and the 5 still accepted,
    // which leaves "15". A lone "-" or "+" may stay, as a number could follow, but it is not a
    // number yet, so the buttons stay disabled.
    struct Case
    {
        const char* typed;
        const char* text;
        bool enabled;
    } cases[] = {{"-", "-", false}, {"12", "12", true}, {"-3", "-3", true},
                 {"1.5", "15", true}, {"abc", "", false}, {"+", "+", false}};
    for (const Case& c : cases)
    {
        // Each case starts from an empty field, otherwise its keys would be added to the text of
        // the case before.
        dialog.m_pEditItemIDIndex->clear();
        // Inserted key by key, so that the validator judges each as typed.
        for (const char* key = c.typed; *key; ++key)
            dialog.m_pEditItemIDIndex->insert(QString(QLatin1Char(*key)));
        EXPECT_EQ(dialog.m_pEditItemIDIndex->text(), c.text) << c.typed;
        EXPECT_EQ(dialog.m_pBtnFindNode->isEnabled(), c.enabled) << c.typed;
        EXPECT_EQ(dialog.m_pBtnFindElement->isEnabled(), c.enabled) << c.typed;
    }
}

TEST(FindItemDialog, EachFindSendsItsSelectionCommandAndStaysOpen)
{
    APP_TEST_REQUIRE_APP();
    RecordingFindDialog dialog;
    // A dialog that was never shown is not visible, so without this the isVisible checks below
    // would prove nothing.
    dialog.show();
    // The part is added after a comma only when its field holds a number: "7" with part "2" gives
    // "7, 2", while "7" with part "-" gives plain "7".
    struct Case
    {
        const char* item;
        const char* part;
        bool index;
        const char* node;
        const char* element;
    } cases[] = {
        {"12", "", false, "selection node 12", "selection element 12"},
        {"12", "3", false, "selection node 12, 3", "selection element 12, 3"},
        {"1", "", true, "selection nodeindex 1", "selection elementindex 1"},
        {"7", "-", true, "selection nodeindex 7", "selection elementindex 7"},
        {"7", "2", true, "selection nodeindex 7, 2", "selection elementindex 7, 2"},
    };
    for (const Case& c : cases)
    {
        // The recorder keeps adding lines, so it is emptied to let the size check count this case
        // alone.
        dialog.lines.clear();
        dialog.m_pEditItemIDIndex->setText(c.item);
        dialog.m_pEditPartIDIndex->setText(c.part);
        (c.index ? dialog.m_pRadioIndex : dialog.m_pRadioID)->setChecked(true);
        // click() does nothing on a disabled button, so two recorded lines also show that setText
        // enabled both. Node comes before element, which fixes what lines[0] and lines[1] hold.
        dialog.m_pBtnFindNode->click();
        dialog.m_pBtnFindElement->click();
        ASSERT_EQ(dialog.lines.size(), 2u) << c.item;
        EXPECT_EQ(dialog.lines[0], c.node);
        EXPECT_EQ(dialog.lines[1], c.element);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.m_pEditItemIDIndex->text(), c.item);
    }
    dialog.m_pBtnClose->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FindItemDialog, IndexOneReachesTheFirstItemThroughTheCommandTable)
{
    APP_TEST_REQUIRE_APP();
    // The index command subtracts one itself: the dialog passes the index as
    // typed, not already made 0-based (which would ask for index -1).
    RecordingFindDialog dialog;
    dialog.m_pRadioIndex->setChecked(true);
    dialog.m_pEditItemIDIndex->setText("1");
    // The argument true selects the node form of the command.
    EXPECT_EQ(~dialog.CommandLine(true), std::string("selection nodeindex 1"));
}

TEST(PrintDialog, HelpPageAndHelpTable)
{
    APP_TEST_REQUIRE_APP();
    NGPrintDialog dialog(nullptr, "printdialog", nullptr, true);
    EXPECT_EQ(~dialog.GetHelpPage(), std::string("dialog_NGPrintDialog.html"));
    bool hasF1 = false;
    for (QAction* action : dialog.actions())
        hasF1 = hasF1 || action->shortcut() == QKeySequence(Qt::Key_F1);
    EXPECT_TRUE(hasF1);
    NGDocInfo info;
    EXPECT_EQ(dialog.FillDocInfo(&info), 1);
    EXPECT_EQ(~info.GetKey(), std::string("printtdlg"));
    EXPECT_EQ(~info.GetTitle(), std::string("Print Dialog:"));
    EXPECT_EQ(~info.GetDescription(), std::string("This dialog allows the user to\nprint the current scene.\n"));
    // Titles are expected with their ampersands, as the controls carry them. The order counts too,
    // since sections and items are compared by position.
    const std::vector<std::pair<std::string, std::vector<std::string>>> sections = {
        {"Resolution", {"&Width", "&Height", "&Keep aspect ratio"}},
        {"Options", {"White &background color", "&Frame image"}},
        {"Other", {"Status:"}},
        {"Buttons", {"Print &Setup...", "OK", "Close"}}};
    // The counts are asserted rather than expected, because the loops use the dialog's own counts
    // to index this table.
    ASSERT_EQ(info.GetNumChildren(), static_cast<int>(sections.size()));
    for (int s = 0; s < info.GetNumChildren(); ++s)
    {
        NGDocInfo* section = info.GetChild(s);
        EXPECT_EQ(~section->GetTitle(), sections[s].first);
        ASSERT_EQ(section->GetNumChildren(), static_cast<int>(sections[s].second.size()));
        for (int i = 0; i < section->GetNumChildren(); ++i)
            EXPECT_EQ(~section->GetChild(i)->GetTitle(), sections[s].second[i]);
    }
    // Child 3 is "Buttons" and its child 1 is "OK".
    EXPECT_EQ(~info.GetChild(3)->GetChild(1)->GetDescription(),
              std::string("Export based on the given settings."));
}
} // namespace test_find_print_dialogs
