// The custom legends dialog on the X display: a selected level row keeps
// its colour in the Color cell while the other cells show the selection.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGCustomLegendsDialog.h"
#include "NGCustomLegendsManager.h"
#include "NGGlobals.h"

#include "XJOColorLegend.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdlib>

namespace test_custom_legends_window
{
// Reads one pixel of a list cell from a picture of the whole dialog. The point lies at the cell's
// mid-height: a negative dx counts back from the right edge, while zero or more takes the centre.
QColor PixelOf(QWidget* dialog, QTreeWidget* list, const QModelIndex& index, int dx)
{
    const QRect cell = list->visualRect(index);
    const QPoint at(dx < 0 ? cell.right() + dx : cell.center().x(), cell.center().y());
    const QImage picture = dialog->grab().toImage();
    const QPoint p = list->viewport()->mapTo(dialog, at);
    // visualRect answers in viewport coordinates, hence the mapping to the dialog. The picture is
    // in device pixels: at a ratio of 2, point (100, 50) is read at (200, 100).
    return picture.pixelColor(p * picture.devicePixelRatio());
}

TEST(CustomLegendsWindow, SelectedLevelShowsItsColourInTheColorCell)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder home("legends-window-home");
    app_test_env::EnvScope scope("HOME");
    setenv("HOME", home.Dir().c_str(), 1);
    if (NGCustomLegendsManager* manager = NGGetCustomLegendsManager())
        manager->RemoveAllLegends();

    // Declared before the dialog, which gets its address, so it is destroyed after the dialog.
    XJColorLegend legend;
    NGCustomLegendsDialog dialog;
    ASSERT_TRUE(dialog.Init(&legend, nullptr));
    dialog.resize(600, 400);
    dialog.show();
    ASSERT_TRUE(app_test_env::WaitUntil([&]() { return dialog.isVisible(); }));
    QTreeWidget* list = dialog.m_pListViewLevels;
    // With two rows or more, the first and last rows checked below are different ones.
    ASSERT_GE(list->topLevelItemCount(), 2);

    const QColor highlight = list->palette().color(QPalette::Highlight);
    for (int row : {0, list->topLevelItemCount() - 1})
    {
        QTreeWidgetItem* item = list->topLevelItem(row);
        list->setCurrentItem(item);
        ASSERT_TRUE(item->isSelected());
        QApplication::processEvents();
        const QColor level = item->background(2).color();
        // Were the level colour equal to the highlight, the two pixel checks could not tell the
        // cells apart.
        ASSERT_NE(level.rgb(), highlight.rgb()) << row;
        const QModelIndex color = list->model()->index(row, 2);
        EXPECT_EQ(PixelOf(&dialog, list, color, 0).name(), level.name()) << row;
        // The row is drawn selected: the From cell beside its number shows
        // the highlight.
        const QModelIndex from = list->model()->index(row, 0);
        EXPECT_EQ(PixelOf(&dialog, list, from, -3).name(), highlight.name()) << row;
    }
}
} // namespace test_custom_legends_window
