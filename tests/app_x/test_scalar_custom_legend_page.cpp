// The scalar page as a user meets it: ticking "Use custom legend" enables
// "Define..." (and greys the settings the custom legend replaces); pressing
// it opens the custom legends dialog.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGCustomLegendsDialog.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGPWWidgets.h"
#include "NGPropertiesWidget.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>

namespace test_scalar_custom_legend_page
{
// Property ids, not positions: the test turns each into an index with FindPropInfoIndex before it
// asks the pane for the widget.
const int kAutoRange = 450;
const int kCustomLegend = 468;
const int kCustomLegendDialog = 469;

using app_test_env::WaitUntil;

class ScalarCustomLegendPage : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        // The managers come before the window and the message scope after it; TearDown releases
        // the three in the reverse order.
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        m_window->show();
        m_messages.reset(new app_test_env::MessageWindowScope);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion ended SetUp early, so the window may
        // still be null here. The project is closed while the window and the command handler still
        // exist.
        if (m_window && NGGetCommandHandler())
            Run("project close");
        m_messages.reset();
        // Cleared before the delete below, so the application keeps no pointer to a destroyed
        // window.
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    // Returns the command's status as it is; the test expects either exactly 256 or anything below
    // 512. The handler is not checked for null here, so TearDown checks it before calling.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
};

TEST_F(ScalarCustomLegendPage, UseCustomLegendEnablesDefineWhichOpensTheDialog)
{
    NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    ASSERT_LT(Run("scalar select all"), 512u);
    // The indices looked up below belong to this object class, so the pane must have switched to
    // it before its widgets are fetched.
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == scalars; }));

    // The cast gives null both for an absent widget and for one of another type, so the ASSERT_NE
    // below covers both.
    auto* use = qobject_cast<NGPWCheckBox*>(
        pane->GetPropWidget(scalars->FindPropInfoIndex(kCustomLegend)));
    auto* define = qobject_cast<NGPWPushButton*>(
        pane->GetPropWidget(scalars->FindPropInfoIndex(kCustomLegendDialog)));
    NGPWBase* autoRange = pane->GetPropWidget(scalars->FindPropInfoIndex(kAutoRange));
    ASSERT_NE(use, nullptr);
    ASSERT_NE(define, nullptr);
    ASSERT_NE(autoRange, nullptr);
    // The state before any click, without which the checks after it would not show a change.
    EXPECT_FALSE(define->isEnabled());
    EXPECT_TRUE(autoRange->isEnabled());

    use->GetCheckBox()->click();
    EXPECT_TRUE(define->isEnabled());
    EXPECT_FALSE(autoRange->isEnabled());

    // The dialog is modal: it is looked at and closed from inside its loop.
    QString opened;
    // Queued before the button is pressed, because click() does not return until the modal dialog
    // has closed. If no dialog appears, the text stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        WaitUntil([] { return QApplication::activeModalWidget() != nullptr; });
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    define->GetButton()->click();
    EXPECT_EQ(opened, QStringLiteral("NGCustomLegendsDialog"));

    // The second click unticks the box, and both widgets must return to their first state.
    use->GetCheckBox()->click();
    EXPECT_FALSE(define->isEnabled());
    EXPECT_TRUE(autoRange->isEnabled());
}
} // namespace test_scalar_custom_legend_page
