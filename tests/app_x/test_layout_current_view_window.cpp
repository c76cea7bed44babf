// The current view in the main window on the X display, whatever moved the
// views: a view row of the Workspace page dropped onto a viewport, or a
// smaller layout chosen from the View menu. The green mark stands on the
// viewport of the current view, and Export Image draws that view; a view
// the window does not show is not exported at all.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_test.h"

#include "NGDragObject.h"
#include "NGGlobals.h"
#include "NGListViewGlobalObjects.h"
#include "NGMainWindow.h"
#include "NGProjectWorkspace.h"
#include "NGViewports.h"

#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJQAPIViewWidget.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QTreeWidgetItem>

#include <memory>
#include <string>

namespace test_layout_current_view_window
{

class LayoutCurrentViewWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string plate = m_folder.Path("plate.xjf");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                                QString::fromStdString(plate)));
        ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(plate.c_str()), 0));
        ASSERT_TRUE(ShowWindow());
    }

    NGViewports* Viewports() const { return m_window->GetViewports(); }
    std::string CurrentTitle() const
    {
        const XJView* view = NGGetViewManager()->GetCurrentView();
        return view ? std::string(~view->GetTitle()) : std::string("(none)");
    }
    // Per viewport of the layout: "A" where the box is marked, "-" where
    // not; and the same with "A" where the box shows the current view.
    std::string Marks() const
    {
        std::string out;
        for (int i = 0; i < Viewports()->GetNumViewWidgets(); ++i)
        {
            XJQVPWidgetContainer* box = Viewports()->GetContainer(i);
            out += box && box->IsActive() ? "A" : "-";
        }
        return out;
    }
    std::string CurrentsPlace() const
    {
        const XJView* current = NGGetViewManager()->GetCurrentView();
        std::string out;
        for (int i = 0; i < Viewports()->GetNumViewWidgets(); ++i)
            out += current && Viewports()->GetView(i) == current ? "A" : "-";
        return out;
    }
    // The title of the view in the marked box; empty when none is marked.
    std::string MarkedTitle() const
    {
        for (int i = 0; i < Viewports()->GetNumViewWidgets(); ++i)
            if (Viewports()->GetContainer(i) && Viewports()->GetContainer(i)->IsActive() &&
                Viewports()->GetView(i))
                return ~Viewports()->GetView(i)->GetTitle();
        return std::string();
    }
    // The view row of the Workspace page dragged and dropped onto viewport
    // `target`, as the window receives it.
    void DropViewRow(const std::string& title, int target)
    {
        NGListViewGlobalObjects* tree = m_window->GetProjectWorkspace()->m_pListViewGlobalObjects;
        ASSERT_NE(tree, nullptr);
        tree->Refresh();
        const QList<QTreeWidgetItem*> rows = tree->findItems(
            QString::fromStdString(title), Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(rows.isEmpty()) << title;
        tree->setCurrentItem(rows.first());
        std::unique_ptr<NGDragObject> drag(tree->dragObject());
        ASSERT_NE(drag, nullptr) << title;
        XJQAPIViewWidget* widget = Viewports()->GetViewWidget(target);
        ASSERT_NE(widget, nullptr);
        const QPoint at = widget->mapTo(m_window, widget->rect().center());
        ASSERT_TRUE(m_window->AcceptDrag(drag.get(), at, true));
        ASSERT_TRUE(m_window->HandleDrop(drag.get(), at, Qt::CopyAction, true));
        QCoreApplication::processEvents();
    }
    // Export Image of the active view at a small size, read back.
    QImage Export(const std::string& name)
    {
        const std::string path = m_folder.Path(name);
        if (Run("export image save \"" + path + "\", png, 160, 120") != 256u)
            return QImage();
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // The mark is where the current view is, and the export draws the view
    // in the marked box: the same picture as that view made current anew.
    void ExpectMarkOnTheExportedView()
    {
        EXPECT_EQ(Marks(), CurrentsPlace()) << CurrentTitle();
        const std::string marked = MarkedTitle();
        ASSERT_FALSE(marked.empty()) << "no viewport is marked";
        const QImage exported = Export("exported.png");
        ASSERT_FALSE(exported.isNull()) << "the export of " << CurrentTitle() << " failed";
        ASSERT_EQ(Run("view activate \"" + marked + "\""), 256u);
        const QImage shown = Export("marked.png");
        ASSERT_FALSE(shown.isNull()) << "the export of " << marked << " failed";
        EXPECT_TRUE(exported == shown) << "exported " << CurrentTitle() << ", marked " << marked;
    }

    corvex_test::TempFolder m_folder{"layout-current-view-window"};
};

// Two viewports, one above the other: each view row dropped onto the lower
// one, whether it was the current view or not.
struct Drop
{
    const char* activate; // the view current before the drop
    const char* row;      // the row dropped onto the lower viewport
};

const Drop kDrops[] = {
    {"View 1", "View 1"}, // the current view moves: no change of id is announced
    {"View 2", "View 1"}, // another view comes, and becomes current
    {"View 1", "View 3"}, // a view no viewport showed
};

TEST_F(LayoutCurrentViewWindow, AViewDroppedOntoAViewportCarriesTheMark)
{
    // Every view shows the plate, each under its own title.
    ASSERT_EQ(Run("view viewportcfg 4"), 256u);
    for (const char* title : {"View 1", "View 2", "View 3"})
    {
        ASSERT_EQ(Run(std::string("view activate \"") + title + "\""), 256u);
        ASSERT_EQ(Run("view case \"Case 1\""), 256u);
    }
    for (const Drop& d : kDrops)
    {
        SCOPED_TRACE(std::string(d.activate) + ", " + d.row);
        ASSERT_EQ(Run("view viewportcfg 2v"), 256u);
        ASSERT_EQ(Run(std::string("view activate \"") + d.activate + "\""), 256u);
        ASSERT_EQ(Marks(), CurrentsPlace());
        DropViewRow(d.row, 1);
        if (HasFatalFailure())
            return;
        ASSERT_NE(Viewports()->GetView(1), nullptr);
        EXPECT_EQ(std::string(~Viewports()->GetView(1)->GetTitle()), d.row);
        EXPECT_EQ(CurrentTitle(), d.row);
        ExpectMarkOnTheExportedView();
    }
}

// Four viewports with View 4 current; Three Viewports from the View menu
// leaves Views 1 to 3 on screen: the one used last, View 2, becomes
// current and is marked.
TEST_F(LayoutCurrentViewWindow, ASmallerLayoutFromTheMenuKeepsTheCurrentViewShown)
{
    ASSERT_EQ(Run("view viewportcfg 4"), 256u);
    for (const char* title : {"View 2", "View 4"})
    {
        ASSERT_EQ(Run(std::string("view activate \"") + title + "\""), 256u);
        ASSERT_EQ(Run("view case \"Case 1\""), 256u);
    }
    QAction* three = nullptr;
    for (QAction* action : m_window->findChildren<QAction*>())
        if (action->text() == QStringLiteral("Three Viewports"))
            three = action;
    ASSERT_NE(three, nullptr);
    three->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Viewports()->GetNumViewWidgets(), 3);
    EXPECT_EQ(CurrentTitle(), "View 2");
    ExpectMarkOnTheExportedView();
}

// Made current where no viewport shows it (as nothing in the program does
// now), a view gives no picture: the export says so and writes no file,
// instead of a grey one said to be the view.
TEST_F(LayoutCurrentViewWindow, AViewOnNoScreenIsNotExported)
{
    ASSERT_EQ(Run("view viewportcfg 2v"), 256u);
    XJViewManager* views = NGGetViewManager();
    const XJView* hidden = views->GetView(2);
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(Viewports()->FindViewWidgetIndex(hidden->GetID()), -1);
    ASSERT_TRUE(views->SetCurrentViewByID(hidden->GetID(), false));
    app_test_env::MessageWindowScope messages;
    const std::string path = m_folder.Path("hidden.png");
    EXPECT_EQ(Run("export image save \"" + path + "\", png, 160, 120"), 16u);
    EXPECT_NE(messages.Text().toStdString().find("view \"" + std::string(~hidden->GetTitle()) +
                                                 "\" is not shown in a viewport"),
              std::string::npos)
        << messages.Text().toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

} // namespace test_layout_current_view_window
