// The "Object Properties" dock of the main window on the X display: the
// sample's scalar selected, an edit reaches its legend through the real
// command path, and a refused value is reported and taken back; ticking
// "Use custom legend" enables "Define...", which opens the custom legends
// dialog; a typed command's value and its rule reach the shown widgets. (The
// sample holds one scalar result; several selected objects are covered by
// the pane's own tests over a small class.)
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGPWWidgets.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGPropertiesWidget.h"
#include "NGUILink.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"
#include "XJQFloatEdit.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace test_property_pane_window
{
const int kLevels = 456;
const int kAutoRange = 450;
const int kCustomLegend = 468;
const int kCustomLegendDialog = 469;

using app_test_env::WaitUntil;

void Enter(QLineEdit* field, const char* text)
{
    field->setFocus();
    field->selectAll();
    for (const char* c = text; *c; ++c)
    {
        QKeyEvent press(QEvent::KeyPress, QChar::fromLatin1(*c).unicode(), Qt::NoModifier,
                        QString(QChar::fromLatin1(*c)));
        QCoreApplication::sendEvent(field, &press);
    }
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &ret);
}

// The number of levels each scalar object reads back from its legend.
std::vector<int> EngineLevels(NGObjectClass* scalars)
{
    std::vector<int> out;
    const int index = scalars->FindPropInfoIndex(kLevels);
    for (int i = 0; i < scalars->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* object = scalars->GetPropertiesObject(i);
        object->ReadValues();
        out.push_back(object->GetValue(index)->GetInt());
    }
    return out;
}

class PropertyPaneWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        m_window->show();
        m_messages.reset(new app_test_env::MessageWindowScope);
    }
    void TearDown() override
    {
        if (m_window && NGGetCommandHandler())
            Run("project close");
        m_messages.reset();
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
};

TEST_F(PropertyPaneWindow, LevelsReachTheLegendAndRefusalsAreTakenBack)
{
    auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("m_pDockWnd_Properties"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Object Properties"));
    EXPECT_EQ(m_window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
    ASSERT_NE(pane, nullptr);

    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);

    // The sample's scalar result in use as fringes and contour lines.
    const XJDatabaseINPArray& databases = XJAPIGetDataManager()->GetDatabases();
    ASSERT_GE(databases.GetNumItems(), 1);
    const XJDataResultInfoINPArray& list = databases[0]->GetMetaData()->m_apScalarInfo;
    std::vector<std::string> names;
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] && !list[i]->m_bGroup)
            names.push_back(~list[i]->GetName());
    ASSERT_GE(names.size(), 1u);
    ASSERT_EQ(Run("result fringes \"" + names[0] + "\""), 256u);
    ASSERT_EQ(Run("result contourlines \"" + names[0] + "\""), 256u);
    Run("result apply");

    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    ASSERT_EQ(scalars->GetNumPropertiesObjects(), 1);
    ASSERT_LT(Run("scalar select all"), 512u);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == scalars; }))
        << "the pane does not follow the selection";

    auto* levels =
        qobject_cast<NGPWIntEdit*>(pane->GetPropWidget(scalars->FindPropInfoIndex(kLevels)));
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(EngineLevels(scalars), std::vector<int>({12})) << "the sample already has 12";
    EXPECT_EQ(levels->GetEdit()->text().toInt(), EngineLevels(scalars)[0]) << "pushed at refresh";
    Enter(levels->GetEdit(), "12");
    EXPECT_EQ(EngineLevels(scalars), std::vector<int>({12}));

    Enter(levels->GetEdit(), "0");
    EXPECT_NE(m_messages->Text().toStdString().find(
                  "Error setting value: Parameter value is out of range"),
              std::string::npos)
        << m_messages->Text().toStdString();
    EXPECT_EQ(levels->GetEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(EngineLevels(scalars), std::vector<int>({12}));
}

TEST_F(PropertyPaneWindow, UseCustomLegendEnablesDefineWhichOpensTheDialog)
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
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == scalars; }));

    auto* use = qobject_cast<NGPWCheckBox*>(
        pane->GetPropWidget(scalars->FindPropInfoIndex(kCustomLegend)));
    auto* define = qobject_cast<NGPWPushButton*>(
        pane->GetPropWidget(scalars->FindPropInfoIndex(kCustomLegendDialog)));
    NGPWBase* autoRange = pane->GetPropWidget(scalars->FindPropInfoIndex(kAutoRange));
    ASSERT_NE(use, nullptr);
    ASSERT_NE(define, nullptr);
    ASSERT_NE(autoRange, nullptr);
    EXPECT_FALSE(define->isEnabled());
    EXPECT_TRUE(autoRange->isEnabled());

    use->GetCheckBox()->click();
    EXPECT_TRUE(define->isEnabled());
    EXPECT_FALSE(autoRange->isEnabled());

    // The dialog is modal: it is looked at and closed from inside its loop.
    QString opened;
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

    use->GetCheckBox()->click();
    EXPECT_FALSE(define->isEnabled());
    EXPECT_TRUE(autoRange->isEnabled());
}
// A command typed while the pane shows the case: "case transformresults on"
// enables the reference-frame box, "off" disables it again; the rule runs
// in the case's object, and the pane hears of it.
TEST_F(PropertyPaneWindow, ACommandsRuleReachesTheShownWidgets)
{
    NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    NGObjectClass* cases = NGGetGlobalObjectClass(512);
    ASSERT_NE(cases, nullptr);
    // The workspace page of the project's objects, then the case chosen
    // again, so that the pane hears of the selection.
    NGGetUILink()->ShowProjectWorkspacePage(1);
    Run("case unselect ##1");
    ASSERT_EQ(Run("case select ##1"), 256u);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == cases; }))
        << "the pane does not show the case";

    auto* transform = qobject_cast<NGPWCheckBox*>(pane->GetPropWidget(cases->FindPropInfoIndex(557)));
    NGPWBase* frameType = pane->GetPropWidget(cases->FindPropInfoIndex(558));
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(frameType, nullptr);
    ASSERT_FALSE(transform->GetCheckBox()->isChecked());
    EXPECT_FALSE(frameType->isEnabled());

    ASSERT_EQ(Run("case transformresults on"), 256u);
    EXPECT_TRUE(transform->GetCheckBox()->isChecked());
    EXPECT_TRUE(frameType->isEnabled());

    ASSERT_EQ(Run("case transformresults off"), 256u);
    EXPECT_FALSE(transform->GetCheckBox()->isChecked());
    EXPECT_FALSE(frameType->isEnabled());
}
// A view given another case: the pane leaves the old case's objects and
// shows the ones of the case the view now shows, so that an edit there
// reaches the new case (nothing else tells the pane of the switch).
TEST_F(PropertyPaneWindow, AViewsNewCaseIsShownAndEdited)
{
    NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
    ASSERT_NE(pane, nullptr);
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + plate + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    ASSERT_EQ(Run("case new \"Second\""), 256u);
    ASSERT_LT(Run("case unselect all"), 512u);
    ASSERT_EQ(Run("case select \"Second\""), 256u);
    ASSERT_EQ(Run("case database plate"), 256u);

    // Each case's displacement chosen in the pane's page of the case objects.
    NGGetUILink()->ShowProjectWorkspacePage(3);
    ASSERT_EQ(Run("view case \"Second\""), 256u);
    NGObjectClass* second = NGGetViewCaseObjectClass(4);
    ASSERT_NE(second, nullptr);
    ASSERT_GE(second->GetNumPropertiesObjects(), 1);
    ASSERT_LT(Run("displacement select all"), 512u);
    ASSERT_EQ(Run("view case \"Case 1\""), 256u);
    NGObjectClass* first = NGGetViewCaseObjectClass(4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    ASSERT_LT(Run("displacement select all"), 512u);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == first; }))
        << "the pane does not show the first case's displacement";

    ASSERT_EQ(Run("view case \"Second\""), 256u);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == second; }))
        << "the pane still shows the first case's displacement";

    // The factor of the scaling mode in use, typed in the pane, is the
    // second case's.
    auto factorWidget = [&](int id) {
        return qobject_cast<NGPWFloatEdit*>(pane->GetPropWidget(second->FindPropInfoIndex(id)));
    };
    NGPWFloatEdit* factor = factorWidget(501);
    ASSERT_NE(factor, nullptr);
    const int id = factor->isEnabled() ? 501 : 502;
    factor = factorWidget(id);
    ASSERT_NE(factor, nullptr);
    ASSERT_TRUE(factor->isEnabled());
    const float before = first->GetPropertiesObject(0)->FindValue(id)->GetFloat();
    ASSERT_NE(before, 3.0f);
    Enter(factor->GetEdit(), "3");
    EXPECT_EQ(second->GetPropertiesObject(0)->FindValue(id)->GetFloat(), 3.0f);
    EXPECT_EQ(first->GetPropertiesObject(0)->FindValue(id)->GetFloat(), before);
}
} // namespace test_property_pane_window
