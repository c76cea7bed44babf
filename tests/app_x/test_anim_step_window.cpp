// Step Forward and Step Backward from the Animation menu, and the Right and
// Left arrow keys in the view, after a state was chosen on the Results page
// (its state box or its time slider) of the plate, which has four states:
// the step goes on from the chosen state.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGProjectWorkspace.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewports.h"

#include "XJQAPIViewWidget.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"

#include "XJOAnimation.h"
#include "XJOFrame.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>

#include <string>

namespace test_anim_step_window
{
class AnimStepWindow : public main_window_test::MainWindowTest
{
  protected:
    QMenu* AnimationMenu() const
    {
        for (QAction* a : m_window->menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("&Animation"))
                return a->menu();
        return nullptr;
    }
    // The entry as the opened menu shows it; null when missing.
    QAction* Entry(const char* text) const
    {
        QMenu* menu = AnimationMenu();
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromLatin1(text))
                return a;
        return nullptr;
    }
    int ShownState() const
    {
        const XJFrame* frame = m_view ? m_view->GetCurrentFrame() : nullptr;
        return frame ? frame->GetFrameID() : -1;
    }
    NGView* m_view = nullptr;
};

TEST_F(AnimStepWindow, StepsGoOnFromTheStateTheResultsPageChose)
{
    ASSERT_TRUE(ShowWindow());
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    m_view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(m_view, nullptr);
    auto* viewCase = dynamic_cast<NGViewCase*>(m_view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    XJIntArray states;
    viewCase->GetStateIDs(states, true);
    ASSERT_EQ(states.GetNumItems(), 4);

    NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
    ASSERT_NE(workspace, nullptr);
    workspace->ShowPage(NGProjectWorkspace::kResultsPage);
    NGWSPageResults* page = nullptr;
    ASSERT_TRUE(app_test_env::WaitUntil(
        [&]
        {
            page =
                dynamic_cast<NGWSPageResults*>(workspace->m_pWidgetStackResults->currentWidget());
            return page && page->m_pL2Combo->count() == 4;
        }));

    QAction* forward = Entry("Step &Forward");
    QAction* backward = Entry("Step &Backward");
    QAction* clear = Entry("&Clear Animation");
    ASSERT_TRUE(forward && backward && clear);
    EXPECT_EQ(forward->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+F")));
    EXPECT_EQ(backward->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));

    QWidget* viewWidget = m_window->GetViewports()->GetViewWidget(0);
    ASSERT_NE(viewWidget, nullptr);
    ASSERT_EQ(m_window->GetViewports()->GetView(0), m_view);

    struct Case
    {
        const char* how;
        int chosen;     // position in the state box
        bool ahead;     // Step Forward, else Step Backward
        bool key;       // the arrow key in the view, else the menu entry
        int expected;   // position shown after the step
    };
    const Case cases[] = {{"state box", 2, true, false, 3},  {"slider", 2, false, false, 1},
                          {"state box", 1, true, false, 2},  {"slider", 3, false, false, 2},
                          {"state box", 0, true, false, 1},  {"state box", 2, true, true, 3},
                          {"slider", 2, false, true, 1},     {"state box", 0, true, true, 1},
                          {"slider", 3, false, true, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.chosen) +
                     (c.key ? " key" : " entry"));
        // As the user left it: one state shown, no animation.
        if (m_view->GetAnimationControl()->GetNumImages() > 1)
            Entry("&Clear Animation")->trigger();
        ASSERT_LE(m_view->GetAnimationControl()->GetNumImages(), 1);
        // The page shows what the view shows before the user moves it.
        const int before = states.Find(ShownState());
        ASSERT_TRUE(app_test_env::WaitUntil(
            [&]
            {
                return page->m_pL2Combo->currentIndex() == before &&
                       page->m_pSlider->value() == before;
            }));
        if (std::string(c.how) == "slider")
            page->m_pSlider->setValue(c.chosen);
        else
            emit page->m_pL2Combo->activated(c.chosen);
        ASSERT_EQ(ShownState(), states[c.chosen]);

        QAction* entry = Entry(c.ahead ? "Step &Forward" : "Step &Backward");
        ASSERT_TRUE(entry->isEnabled());
        const auto step = [&]
        {
            if (!c.key)
                return entry->trigger();
            QKeyEvent press(QEvent::KeyPress, c.ahead ? Qt::Key_Right : Qt::Key_Left,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(viewWidget, &press);
        };
        step();
        EXPECT_EQ(ShownState(), states[c.expected]);
        EXPECT_EQ(m_view->GetAnimationControl()->GetNumImages(), 4);
        EXPECT_FALSE(m_view->GetAnimationControl()->IsAnimationRunning());
        // The next step goes on from there.
        const int further = c.ahead ? c.expected + 1 : c.expected - 1;
        if (further >= 0 && further < 4)
        {
            step();
            EXPECT_EQ(ShownState(), states[further]);
        }
    }
}
} // namespace test_anim_step_window
