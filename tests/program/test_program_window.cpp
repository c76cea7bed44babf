// The main window in process on the X display: a file opened into a new
// project, two of its views side by side exported as one image, the view without content a grey tile,
// each tile as wide as the layout's share of the asked width.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGMainWindow.h"
#include "NGMainWindowStartup.h"
#include "NGProject.h"
#include "NGSelectionPane.h"
#include "NGTextBrowser.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOViewManager.h"

#include "XJOBackground.h"
#include "XJODrawSettings.h"
#include "XJOString.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

namespace test_program_window
{

using app_test_env::WaitUntil;

class ProgramWindow : public program_window_fixture::MainWindowTest
{
  protected:
    corvex_test::TempFolder m_folder{"window"};
};

TEST_F(ProgramWindow, TwoViewsSideBySideExportAsTilesWithTheEmptyOneGrey)
{
    // The file opens into a new project: View 1 shows its case, View 2 the
    // second case, which has no database.
    ASSERT_TRUE(app_test_env::App()->OpenFile(
        XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    ASSERT_NE(NGGetProject(), nullptr);
    NGView* left = NGGetAppViewManager()->GetViewByID(1);
    NGView* right = NGGetAppViewManager()->GetViewByID(2);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_STREQ(~left->GetTitle(), "View 1");
    m_window->SetViewportLayout(3);
    m_window->resize(800, 600);
    m_window->show();
    ASSERT_TRUE(WaitUntil([&] { return left->IsWidgetVisible() && right->IsWidgetVisible(); }));
    EXPECT_EQ(NGGetViewManager()->GetCurrentView(), left);
    ASSERT_TRUE(left->HasContent());
    ASSERT_FALSE(right->HasContent());
    QCoreApplication::processEvents();

    XJView* compact[4];
    XJView* bySlot[4];
    ASSERT_EQ(m_window->GetViewportViews(compact, bySlot), 3);
    EXPECT_EQ(bySlot[0], left);
    EXPECT_EQ(bySlot[1], right);
    EXPECT_EQ(bySlot[2], nullptr);

    // The tiles' widths follow the views' widths on screen.
    const XJIntPair size(1000, 300);
    XJIntPair slotSizes[4] = {XJIntPair(left->GetViewportSize()[0], left->GetViewportSize()[1]),
                              XJIntPair(right->GetViewportSize()[0], right->GetViewportSize()[1]),
                              XJIntPair(0, 0), XJIntPair(0, 0)};
    ASSERT_GT(slotSizes[0].first, 50);
    XJIntPair tiles[4];
    ASSERT_TRUE(NGImageExporter::ComputeTileSizes(size, slotSizes, tiles));

    // A two-colour gradient behind the plate, replaced for the export only.
    left->GetBackground().SetType(XJBackground::kTopBottom, false);
    left->GetBackground().SetTopColor(XJColor(10, 20, 30));
    left->GetBackground().SetBottomColor(XJColor(200, 100, 0));
    left->GetDrawSettings().SetTextColor(XJColor(1, 2, 3));

    const std::string path = m_folder.Path("all.png");
    ASSERT_EQ(Run("export image saveall \"" + path + "\", png, 1000, 300, 255 255 255, 0 90 0"),
              256u);
    // The view's own colours are back.
    EXPECT_EQ(left->GetBackground().GetType(), int(XJBackground::kTopBottom));
    EXPECT_EQ(left->GetBackground().GetTopLeftColor().r, 10);
    EXPECT_EQ(left->GetBackground().GetBottomRightColor().r, 200);
    EXPECT_EQ(left->GetDrawSettings().GetTextColor().b, 3);
    QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.width(), 1000);
    ASSERT_EQ(image.height(), 300);
    const QRgb grey = qRgb(128, 128, 128);
    const int split = tiles[0].first;
    // The right tile is grey throughout; the left one shows the plate.
    for (int x = split; x < 1000; x += 37)
        for (int y = 0; y < tiles[1].second; y += 29)
            ASSERT_EQ(image.pixel(x, y), grey) << x << ", " << y;
    EXPECT_NE(image.pixel(split - 1, 150), grey);
    EXPECT_NE(image.pixel(split / 2, 150), image.pixel(2, 298));
    // The export's own background, one colour, at the left tile's corners.
    EXPECT_EQ(image.pixel(1, 298), qRgb(0, 90, 0));
    EXPECT_EQ(image.pixel(split - 2, 1), qRgb(0, 90, 0));
}

TEST_F(ProgramWindow, TheCaptionNamesASavedProjectsFileBeforeTheTitle)
{
    const QString title = QString::fromLocal8Bit(~NGGetApplicationNameAndVersion());
    m_window->UpdateCaption();
    EXPECT_EQ(m_window->windowTitle(), title);
    ASSERT_EQ(Run("project new"), 256u);
    NGGetProject()->SetFileName(XJString("  "));
    m_window->UpdateCaption();
    EXPECT_EQ(m_window->windowTitle(), title);
    NGGetProject()->SetFileName(XJString("/tmp/plate study.pxp"));
    m_window->UpdateCaption();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("/tmp/plate study.pxp - ") + title);
    ASSERT_EQ(Run("project close"), 256u);
    m_window->UpdateCaption();
    EXPECT_EQ(m_window->windowTitle(), title);
}

// The selection pane is docked in the window and rebuilt when a selection
// command says the selection changed, with the item just picked as its
// selected row.
TEST_F(ProgramWindow, SelectionCommandsRefreshTheSelectionPane)
{
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(
        app_test_env::App()->OpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    m_window->resize(1000, 700);
    m_window->show();
    ASSERT_TRUE(WaitUntil([&] { return pane->isVisible() && !pane->NeedsRebuild(); }));

    QTreeWidget* list = pane->GetPanel()->m_pItemList;
    ASSERT_EQ(Run("selection multiselect on"), 256u);
    for (const char* line :
         {"selection nodeindex 1", "selection nodeindex 2", "selection nodeindex 3"})
        ASSERT_EQ(Run(line), 256u);
    EXPECT_TRUE(pane->NeedsRebuild());
    ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The last pick is the row shown.
    const XJIntArray rows = pane->GetSelectedIndices();
    ASSERT_EQ(rows.GetNumItems(), 1);
    EXPECT_EQ(rows[0], 2);
    EXPECT_TRUE(pane->GetTextBrowser()->toPlainText().contains("Node: 3"))
        << pane->GetTextBrowser()->toPlainText().toStdString();

    ASSERT_EQ(Run("selection clear"), 256u);
    ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(pane->GetTextBrowser()->toPlainText().contains("No items selected"));
}

} // namespace test_program_window
