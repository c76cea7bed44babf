// The workspace's generated forms, built off screen without a model: their
// names, texts, tool tips, layouts and minimum sizes as the forms state
// them, and the warnings of the results form's own change slots.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGProjectWorkspace.h"
#include "NGWSPagePlots.h"
#include "NGWSPageResults.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <string>
#include <vector>

namespace test_workspace_forms
{
// One expected layout, found by object name. A negative margin means that the margin is not
// compared, only the spacing.
struct LayoutCase
{
    const char* name;
    int margin;
    int spacing;
};

void ExpectLayouts(const QWidget& form, const std::vector<LayoutCase>& cases)
{
    for (const LayoutCase& c : cases)
    {
        // findChild searches the whole form, so nested layouts are found as well. The assertion
        // returns from this helper alone: the remaining cases are passed over, but the calling
        // test goes on.
        const QLayout* layout = form.findChild<QLayout*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(layout) << c.name;
        if (c.margin >= 0)
        {
            // One number stands for all four sides.
            EXPECT_EQ(layout->contentsMargins(), QMargins(c.margin, c.margin, c.margin, c.margin))
                << c.name;
        }
        EXPECT_EQ(layout->spacing(), c.spacing) << c.name;
    }
}

TEST(WorkspaceForms, ProjectWorkspaceTabsLabelsAndLayouts)
{
    APP_TEST_REQUIRE_APP();
    NGProjWorkspace_base form(nullptr, nullptr);
    EXPECT_EQ(form.objectName(), "NGProjWorkspace_base");
    EXPECT_EQ(form.windowTitle(), "Project Workspace");
    EXPECT_EQ(form.m_pTabWidget->tabPosition(), QTabWidget::South);
    ASSERT_EQ(form.m_pTabWidget->count(), 4);
    EXPECT_EQ(form.m_pTabWidget->tabText(0), "&Workspace");
    EXPECT_EQ(form.m_pTabWidget->tabText(3), "&Objects");
    EXPECT_EQ(form.m_pDatabasesStatic->text(), "Analysis files:");
    EXPECT_EQ(form.m_pGlobalObjects->text(), "Global objects:");
    EXPECT_EQ(form.Line1->objectName(), "Line1");
    EXPECT_EQ(form.Line2->frameShape(), QFrame::HLine);
    // Lower bounds, because fonts and style can make the layouts ask for more than the form
    // states.
    EXPECT_GE(form.width(), 308);
    EXPECT_GE(form.height(), 343);
    ExpectLayouts(form, {{"NGProjWorkspace_baseLayout", 1, 1},
                         {"WorkspaceTabLayout", 4, 4},
                         {"PlotsTabLayout", 4, 4},
                         {"ResultsTabLayout", 4, 4},
                         {"ObjectsTabLayout", 4, 4}});
}

TEST(WorkspaceForms, PlotsPage)
{
    APP_TEST_REQUIRE_APP();
    NGWSPagePlots_base form(nullptr, nullptr);
    EXPECT_EQ(form.objectName(), "NGWSPagePlots_base");
    EXPECT_EQ(form.m_pPlotsStatic->text(), "Plots:");
    EXPECT_EQ(form.m_pCurvesStatic->text(), "Curves:");
    EXPECT_GE(form.width(), 308);
    EXPECT_GE(form.height(), 370);
    ExpectLayouts(form, {{"NGWSPagePlots_baseLayout", 0, 2}});
}

TEST(WorkspaceForms, ResultsPageTextsToolTipsAndLayouts)
{
    APP_TEST_REQUIRE_APP();
    NGWSPageResults_base form(nullptr, nullptr);
    EXPECT_EQ(form.objectName(), "NGWSPageResults_base");
    EXPECT_EQ(form.m_pL1Text->text(), "Load case:");
    // A fixed text of the form, not a count: the spin box below has the range 1 to 1 at the same
    // time.
    EXPECT_EQ(form.m_pL2CountText->text(), "of 2");
    EXPECT_EQ(form.m_pAutoApplyCheckBox->text(), "Auto Apply");
    EXPECT_EQ(form.m_pAutoApplyCheckBox->toolTip(), "Auto Apply");
    EXPECT_EQ(form.m_pApplyButton->text(), "Apply");
    EXPECT_EQ(form.m_pApplyButton->toolTip(), "Apply Changes");
    // A plain QSpinBox ranges from 0 to 99, so both limits are set by the form.
    EXPECT_EQ(form.m_pSpinBox->minimum(), 1);
    EXPECT_EQ(form.m_pSpinBox->maximum(), 1);
    EXPECT_EQ(form.m_pL1Text->maximumWidth(), 65);
    EXPECT_GE(form.width(), 197);
    EXPECT_GE(form.height(), 359);
    ExpectLayouts(form, {{"NGWSPageResults_baseLayout", 0, 2},
                         {"layout5", -1, 6},
                         {"Layout9", -1, 2},
                         {"m_pL2SpinLayout", -1, 1},
                         {"Layout6", -1, 2},
                         {"m_pApplyFrameLayout", 1, 1}});
}

// Global because a Qt message handler is a plain function and cannot capture a local list.
std::vector<std::string> g_warnings;
// Messages of other types are dropped while this handler is installed, so it should stay in place
// only briefly.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.push_back(text.toStdString());
}

TEST(WorkspaceForms, ResultsFormChangeSlotsWarnUntilOverridden)
{
    APP_TEST_REQUIRE_APP();
    NGWSPageResults_base form(nullptr, nullptr);
    g_warnings.clear();
    // Installed after the form is built, so warnings from construction are not counted. The
    // previous handler is restored before the first assertion, since a failing ASSERT returns at
    // once and would leave this one in place for later tests.
    QtMessageHandler previous = qInstallMessageHandler(Collect);
    form.slotChangedLoadCase(0);
    form.slotChangedSpinBox(1);
    qInstallMessageHandler(previous);
    // Has to be an ASSERT: the lines below index the list, and a missing warning would make them
    // read past its end.
    ASSERT_EQ(g_warnings.size(), 2u);
    EXPECT_EQ(g_warnings[0], "NGWSPageResults_base::slotChangedLoadCase(int): Not implemented yet");
    EXPECT_EQ(g_warnings[1], "NGWSPageResults_base::slotChangedSpinBox(int): Not implemented yet");
}
} // namespace test_workspace_forms

#include "NGSelectRangeDialog.h"
#include "NGSelectionPane.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace test_workspace_forms
{
TEST(SelectionForms, RangeFormAloneShowsItsPlaceholders)
{
    APP_TEST_REQUIRE_APP();
    // The base form is built on its own, so the texts and disabled fields checked here are the
    // form's own starting state, before a derived dialog fills them.
    NGSelectRangeDialog_base form(nullptr, nullptr, false, Qt::WindowFlags());
    EXPECT_EQ(form.objectName(), "NGSelectRangeDialog_base");
    EXPECT_EQ(form.windowTitle(), "Select Range");
    EXPECT_EQ(form.m_pToFromGroupBox->title(), "<input name>");
    EXPECT_EQ(form.m_pMinEdit->text(), "0");
    EXPECT_EQ(form.m_pMaxEdit->text(), "42");
    EXPECT_FALSE(form.m_pMinEdit->isEnabled());
    EXPECT_FALSE(form.m_pMaxEdit->isEnabled());
    EXPECT_TRUE(form.m_pOkBtn->isDefault());
    EXPECT_GE(form.width(), 351);
    EXPECT_GE(form.height(), 132);
    // The button row is nested and has its margin left unchecked; the other rows state a margin of
    // 0.
    ExpectLayouts(form, {{"NGSelectRangeDialog_baseLayout", 11, 6},
                         {"m_pFromMinLabelLayout", 0, 6},
                         {"m_pFromMinInputLayout", 0, 6},
                         {"m_pToMaxLabelLayout", 0, 6},
                         {"m_pToMaxInputLayout", 0, 6},
                         {"m_pBtnLayout", -1, 6}});
    // The form connects nothing: OK leaves it as it was.
    form.show();
    // The form is shown first, since a hidden one would fail the check whatever the button did. An
    // OK button connected to accept() would hide the dialog here, so staying visible shows that
    // closing is left to the derived class.
    form.m_pOkBtn->click();
    EXPECT_TRUE(form.isVisible());
}

TEST(SelectionForms, SelectionPanelForm)
{
    APP_TEST_REQUIRE_APP();
    NGSelectionPanel_base form(nullptr);
    EXPECT_EQ(form.objectName(), "NGSelectionPanel_base");
    EXPECT_EQ(form.windowTitle(), "Selection");
    EXPECT_EQ(form.m_pSelectMultiple->text(), "Multi select");
    EXPECT_EQ(form.m_pSearchButton->text(), "Search...");
    EXPECT_EQ(form.m_pClearButton->maximumWidth(), 80);
    // A tree widget keeps its column titles in the header item, so the title is read there and not
    // from a row.
    EXPECT_EQ(form.m_pItemList->headerItem()->text(0), "Item");
    EXPECT_EQ(form.m_pItemList->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_GE(form.width(), 531);
    EXPECT_GE(form.height(), 444);
    // The results form also has a layout5. The search is confined to the form passed in, so the
    // names need to be unique only within one form, and case matters: layout6 here is not the
    // Layout6 used there.
    ExpectLayouts(form, {{"NGSelectionPanel_baseLayout", 0, 6}, {"layout6", -1, 6},
                         {"layout5", -1, 1}});
}
} // namespace test_workspace_forms
