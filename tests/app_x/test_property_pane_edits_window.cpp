// Edits in the "Object Properties" dock of the main window on the X display,
// as keys and clicks reach them: a colour typed and left with Tab is
// applied; a number typed where the entry allows "auto" is a number, in the
// log and in what the project saves; a click on the object list's read-only
// text opens the list and it stays open; choosing a curve's entry, at the
// top of the list or below its plot, while the Plots page shows selects
// that curve alone.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGListView.h"
#include "NGOCCurve.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPWWidgets.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGProjectWorkspace.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGPropertiesWidget.h"
#include "NGWSPagePlots.h"
#include "XJQFloatEdit.h"

#include "corvex_test_env.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWindow>

#include <memory>
#include <string>

namespace test_property_pane_edits_window
{
using app_test_env::WaitUntil;

void Key(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void Type(QLineEdit* field, const char* text)
{
    field->setFocus();
    field->selectAll();
    for (const char* c = text; *c; ++c)
        Key(field, QChar::fromLatin1(*c).unicode(), QString(QChar::fromLatin1(*c)));
}

class PropertyPaneEditsWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(ShowWindow());
        // Focus moves send their events only in the active window.
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
        ASSERT_TRUE(WaitUntil([&] { return m_window->isActiveWindow(); }));
        m_messages.reset(new app_test_env::MessageWindowScope);
        for (const std::string& line :
             {std::string("project new"),
              "database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"",
              std::string("case activeselect"), std::string("case database plate"),
              std::string("result fringes \"Von Mises stress\"")})
            ASSERT_LT(Run(line), 512u) << line;
        pane = m_window->GetPropertiesWidget();
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override
    {
        m_messages.reset();
        MainWindowTest::TearDown();
    }
    std::string Log() const { return m_messages->Text().toStdString(); }
    // The widget of the property in the pane, once the pane shows the class.
    template <class Widget> Widget* Shown(NGObjectClass* objects, int propertyID)
    {
        if (!WaitUntil([&] { return pane->GetObjectClass() == objects; }))
            return nullptr;
        return qobject_cast<Widget*>(pane->GetPropWidget(objects->FindPropInfoIndex(propertyID)));
    }

    NGPropertiesWidget* pane = nullptr;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
};

TEST_F(PropertyPaneEditsWindow, ColourTypedAndLeftWithTabIsApplied)
{
    NGObjectClass* parts = NGGetViewCaseObjectClass(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_LT(Run("part select all"), 512u);
    ASSERT_LT(Run("part color 10 20 30"), 512u);
    auto* color = Shown<NGPWColor>(parts, 68);
    ASSERT_NE(color, nullptr);
    Type(color->GetEdit(0), "100");
    // Through green and blue nothing is applied; Tab from blue reaches
    // "..." and leaves the colour.
    for (int tab = 0; tab < 2; ++tab)
        Key(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), color->GetEdit(2));
    NGPropertiesObject* part = parts->GetPropertiesObject(0);
    part->ReadValues();
    EXPECT_EQ(std::string(~part->FindValue(68)->GetText()), "10 20 30");
    Key(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), color->GetEdit(2));
    part->ReadValues();
    EXPECT_EQ(std::string(~part->FindValue(68)->GetText()), "100 20 30");
    EXPECT_NE(Log().find("part color - Set to 100 20 30"), std::string::npos) << Log();
}

TEST_F(PropertyPaneEditsWindow, NumberTypedWhereAutoIsAllowedIsANumber)
{
    const int kUserScaling = 470;
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    ASSERT_LT(Run("scalar select all"), 512u);
    auto* scaling = Shown<NGPWFloatEdit>(scalars, kUserScaling);
    ASSERT_NE(scaling, nullptr);
    Type(scaling->GetEdit(), "2");
    Key(scaling->GetEdit(), Qt::Key_Return);
    EXPECT_NE(Log().find("scalar userscaling - Set to 2 for the selected object(s)"),
              std::string::npos)
        << Log();
    // The project keeps the number, not "auto" (the last word is the flag).
    const NGPropVal* value = scalars->GetPropertiesObject(0)->FindValue(kUserScaling);
    EXPECT_EQ(std::string(~value->GetText()), "2");
    EXPECT_EQ(std::string(~value->GetSaveText()), "2.000000 0.000000 0.000000 0");
}

TEST_F(PropertyPaneEditsWindow, ClickOnTheObjectListsTextOpensTheList)
{
    ASSERT_EQ(Run("cutplane new"), 256u);
    ASSERT_EQ(Run("cutplane new"), 256u);
    NGObjectClass* cuts = NGGetViewCaseObjectClass(32);
    ASSERT_NE(cuts, nullptr);
    ASSERT_LT(Run("cutplane select all"), 512u);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetObjectClass() == cuts; }));
    QComboBox* combo = pane->GetComboBox();
    ASSERT_TRUE(WaitUntil([&] { return combo->isEditable(); }));
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Cut:- all - "));

    // Press and release as the window system hands them over: to the
    // window, which passes the release to the list once it is open.
    QWindow* window = m_window->windowHandle();
    QLineEdit* text = combo->lineEdit();
    const QPoint at = text->rect().center();
    const QPoint global = text->mapToGlobal(at);
    const QPoint local = window->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::activePopupWidget()
                                    ? QApplication::activePopupWidget()->windowHandle()
                                    : window,
                                &release);
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->view()->isVisible()) << "the click left the list closed";
    combo->hidePopup();
}

// Both entries of a curve select it: the one among the class shown at the
// top of the list and the one below its plot.
TEST_F(PropertyPaneEditsWindow, ChoosingACurvesEntrySelectsThatCurveAlone)
{
    for (const char* line : {"plot new", "curve new A, history", "curve new B, history"})
        ASSERT_EQ(Run(line), 256u) << line;
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 2);
    NGObjectClass* curves = plot->GetCurveClass();

    NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
    workspace->ShowPage(NGProjectWorkspace::kPlotsPage);
    NGWSPagePlots* page = workspace->m_pPageWidgetPlots;
    ASSERT_TRUE(WaitUntil([&] { return page->m_pListViewCurves->topLevelItemCount() == 2; }));

    QComboBox* combo = pane->GetComboBox();
    for (const char* entry : {"Crv: A", "  A"})
    {
        ASSERT_LT(Run("curve select B"), 512u);
        ASSERT_TRUE(curves->IsObjectSelected(1)) << entry;
        ASSERT_FALSE(curves->IsObjectSelected(0)) << entry;
        const QString text = QString::fromLatin1(entry);
        ASSERT_TRUE(WaitUntil([&] {
            return pane->GetObjectClass() == curves && combo->findText(text) >= 0 &&
                   combo->currentText() == QStringLiteral("Crv: B");
        })) << entry;
        const int before = m_messages->Text().size();
        emit combo->activated(combo->findText(text));
        QCoreApplication::processEvents();
        EXPECT_TRUE(curves->IsObjectSelected(0)) << entry;
        EXPECT_FALSE(curves->IsObjectSelected(1)) << entry << Log();
        EXPECT_EQ(curves->GetNumSelectedObjects(), 1) << entry;
        EXPECT_EQ(m_messages->Text().mid(before).indexOf("Added curve \"B\" to selection"), -1)
            << entry << Log();
        // The next refresh keeps what was chosen.
        EXPECT_TRUE(WaitUntil([&] { return combo->currentText() == QStringLiteral("Crv: A"); }))
            << entry << " reads " << combo->currentText().toStdString();
        ASSERT_TRUE(
            WaitUntil([&] { return page->m_pListViewCurves->selectedItems().size() == 1; }))
            << entry;
        EXPECT_EQ(page->m_pListViewCurves->selectedItems().at(0)->text(0), QStringLiteral("A"))
            << entry;
    }
}
} // namespace test_property_pane_edits_window
