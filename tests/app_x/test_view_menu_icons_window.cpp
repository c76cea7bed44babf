// The pictures of the view's right-button menu on the X display: the mode
// entries and "Frame Model" show the View menu's pictures of the same
// actions, and the menu's other own entries, its submenus and the overlay
// and empty-view menus show none.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGIconMaps.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewContextMenu.h"
#include "NGViewManager.h"

#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJQIconMaps.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_view_menu_icons_window
{

// Opens the plate example in two views, right-clicks the first one and checks which entries of the
// popup carry an icon. The fixture builds the state the submenus depend on and hands back null at
// the first step that fails, so the test stops at one assertion before it touches a menu. Icons
// are compared as 16 x 16 images in one pixel format, since QIcon itself has no equality. After
// the popup is closed, menus made directly by NGViewContextMenu, for the overlay kinds and for no
// view, go through the same depth-first collector.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every action of the menu and of its submenus, depth first.
void Collect(const QMenu* menu, std::vector<QAction*>* out)
{
    // Separators are actions too, so they are collected and the icon checks cover them as well.
    for (QAction* action : menu->actions())
    {
        // The entry that opens a submenu goes in ahead of the submenu's own entries.
        out->push_back(action);
        if (action->menu())
            Collect(action->menu(), out);
    }
}

// Brings the main window into a state with two views, two cases and selections, and delivers the
// click that opens the menu.
class ViewMenuIconsWindow : public main_window_test::MainWindowTest
{
  protected:
    // The plate in two views of one case, with nodes selected in it and a
    // second case holding a selection, so that every submenu is built.
    NGView* OpenPlateInTwoViews()
    {
        // The window is shown only if the file opened, as the conditions run from left to right.
        if (!app_test_env::App()->OpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str()),
                                           0) ||
            !ShowWindow())
            return nullptr;
        // The code counts on ID 1 for the first view and ID 2 for the one the layout command adds.
        NGView* first = NGGetAppViewManager()->GetViewByID(1);
        if (!first || Run("view viewportcfg 2h") != 256)
            return nullptr;
        NGView* second = NGGetAppViewManager()->GetViewByID(2);
        if (!second || !second->SetViewCase(first->GetViewCase()))
            return nullptr;
        second->ResetNavigation(true);
        // Widgets become visible only as events arrive, so both are polled for.
        if (!app_test_env::WaitUntil(
                [&] { return first->IsWidgetVisible() && second->IsWidgetVisible(); }))
            return nullptr;
        // Remembered before the next command creates another case: the pointer tells the two cases
        // apart below and proves later that the plate is active again.
        NGViewCase* plate = NGGetActiveViewCase();
        if (!plate || Run("case new other") != 256)
            return nullptr;
        // If the cast gives null, the loop does not run at all.
        auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        for (int i = 0; cases && i < cases->GetNumViewCases(); ++i)
            if (NGViewCase* other = cases->GetViewCase(i))
                if (other != plate)
                {
                    // One item is enough to make this case's selection non-empty. The item type is
                    // set before the item is added.
                    XJSelectItem item;
                    item.m_node.first = 0;
                    other->GetSelectionManager()->SetItemType(1);
                    other->GetSelectionManager()->Add(item);
                }
        // The selection commands name no case, so the first view is activated by its quoted title
        // and the plate must be the active case before they run. The chain keeps this order and
        // stops at the first command that fails.
        if (Run("view activate \"" + std::string(~first->GetTitle()) + "\"") >= 512 ||
            NGGetActiveViewCase() != plate || Run("selection mode node") >= 512 ||
            Run("selection multiselect on") >= 512 || Run("selection nodeindex 1") != 256 ||
            Run("selection nodeindex 2") != 256)
            return nullptr;
        return first;
    }

    // A right click in the middle of the view's widget; the menu it opens.
    QMenu* RightClick(NGView* view)
    {
        NGAPIViewWidget* widget = view->GetWidget();
        if (!widget)
            return nullptr;
        const QPoint at(widget->width() / 2, widget->height() / 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            // The button argument names the button that changed, the buttons argument those still
            // held after the event. A release therefore passes NoButton for the second.
            QMouseEvent event(type, QPointF(at), widget->mapToGlobal(at), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
        // Stays null when the wait runs out, which the caller reports as no menu opened.
        QMenu* menu = nullptr;
        app_test_env::WaitUntil(
            [&]
            {
                // The cast gives null both for no popup and for a popup that is not a menu, so the
                // wait goes on in either case.
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            });
        return menu;
    }
};

TEST_F(ViewMenuIconsWindow, ModeEntriesAndFrameModelAloneShowPictures)
{
    NGView* view = OpenPlateInTwoViews();
    ASSERT_NE(view, nullptr);
    QMenu* menu = RightClick(view);
    ASSERT_NE(menu, nullptr) << "no menu opened";

    // The texts must match the menu's entries letter for letter. The handles are held by reference
    // to the global ones.
    const struct
    {
        const char* text;
        const XJQIconSetHandle& icon;
    } pictured[] = {{"Object Select", kNGIconViewObjectSelect},
                    {"Pick Node(s)", kNGIconViewPickNode},
                    {"Pick Element(s)", kNGIconViewPickElement},
                    {"Pick Element Node(s)", kNGIconViewPickElementNode},
                    {"Pick Polygon(s)", kNGIconViewPickPolygon},
                    {"Pick Coordinate(s)", kNGIconViewPickCoordinate},
                    {"Frame Model", kNGIconViewFrameModel}};
    // The menu's own entries without a picture; the entries the main window
    // adds (freezing nodes, part visibility, plots) bring their own.
    const std::set<std::string> plain = {"View Properties...",
                                         "Case Properties...",
                                         "Reset View",
                                         "Copy All Settings From",
                                         "Copy Settings From",
                                         "Copy Selections From",
                                         "Show/Hide",
                                         "Change View",
                                         "Assign Case",
                                         "Assign Analysis File",
                                         "Add Selected Items As Distances",
                                         "Add Selected Items As Angels",
                                         "Add Selected Items As Notes"};
    // Only these submenus are searched in depth. Another plain entry, such as "Reset View", has
    // just its own icon checked.
    const std::set<std::string> ownSubmenus = {"Copy All Settings From",
                                               "Copy Settings From",
                                               "Copy Selections From",
                                               "Show/Hide",
                                               "Change View",
                                               "Assign Case",
                                               "Assign Analysis File"};

    // Only the top level is listed, so an entry with the same text inside a submenu cannot be
    // taken for the one sought.
    std::vector<QAction*> top;
    for (QAction* action : menu->actions())
        top.push_back(action);
    for (const auto& row : pictured)
    {
        QAction* found = nullptr;
        for (QAction* action : top)
            if (action->text() == QLatin1String(row.text))
                found = action;
        ASSERT_NE(found, nullptr) << row.text;
        ASSERT_FALSE(found->icon().isNull()) << row.text;
        const QImage expected = Picture(XJQMakeIconSet(row.icon));
        // Two null images compare equal, so without this check the comparison below could pass
        // with no picture on either side.
        ASSERT_FALSE(expected.isNull()) << row.text;
        EXPECT_EQ(Picture(found->icon()), expected) << row.text;
    }
    std::set<std::string> seen;
    for (QAction* action : top)
    {
        const std::string text = action->text().toStdString();
        // Entries outside the list are passed over, whether they have an icon or not.
        if (!plain.count(text))
            continue;
        seen.insert(text);
        EXPECT_TRUE(action->icon().isNull()) << text;
        if (action->menu() && ownSubmenus.count(text))
        {
            std::vector<QAction*> inner;
            Collect(action->menu(), &inner);
            // An empty submenu would let the loop below pass without checking anything.
            EXPECT_FALSE(inner.empty()) << text;
            for (QAction* entry : inner)
                EXPECT_TRUE(entry->icon().isNull()) << text << " > " << entry->text().toStdString();
        }
    }
    // Comparing whole sets catches a listed entry that the loop did not meet.
    EXPECT_EQ(seen, plain) << "the menu lacks some of its entries";
    // Left open, it would remain the active popup, and a later right click could find it instead
    // of its own menu.
    menu->close();

    // The overlay menus and the menu of a view without content have none.
    NGViewContextMenu menus(m_window, view->GetWidget(), view);
    for (int kind = NGViewContextMenu::kInfoBox; kind <= NGViewContextMenu::kLegend; ++kind)
    {
        // The menu is built without being shown, and the pointer deletes it at the end of each
        // round.
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(kind, nullptr));
        ASSERT_NE(menu, nullptr) << kind;
        std::vector<QAction*> entries;
        Collect(menu.get(), &entries);
        ASSERT_FALSE(entries.empty()) << kind;
        for (QAction* entry : entries)
            EXPECT_TRUE(entry->icon().isNull()) << kind << " " << entry->text().toStdString();
    }
    // With neither widget nor view the menu must still be built and hold at least three entries.
    NGViewContextMenu none(m_window, nullptr, nullptr);
    std::unique_ptr<QMenu> empty(none.CreateContextMenu(0, nullptr));
    ASSERT_NE(empty, nullptr);
    std::vector<QAction*> entries;
    Collect(empty.get(), &entries);
    EXPECT_GE(entries.size(), 3u);
    for (QAction* entry : entries)
        EXPECT_TRUE(entry->icon().isNull()) << entry->text().toStdString();
}

} // namespace test_view_menu_icons_window
