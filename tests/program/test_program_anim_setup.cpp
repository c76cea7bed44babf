// The animation dialogs as the user meets them in the main window on the X
// display: Animation Setup from the Animation menu with a second view of
// the case ticked on its Views page, and Export Animation from the File
// menu writing an animated GIF that Pillow reads back.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_anim_window_fixture.h"
#include "program_window_fixture.h"

#include "NGAnimExportDialog.h"
#include "NGAnimSetup.h"
#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJOString.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace test_program_anim_setup
{

using program_window_fixture::AnswerModal;
using program_window_fixture::WaitUntil;

// The output without its last line end.
std::string Capture(const std::string& command)
{
    // The flag asks for the trimmed form, so a printed line can be compared whole, as with "4 (64,
    // 48)" below.
    return corvex_test::Capture(command, true);
}

class ProgramAnimSetup : public program_anim_window_fixture::AnimWindowTest
{
  protected:
    // The plate in the first view, shown.
    NGView* OpenPlate() { return MainWindowTest::OpenPlate(500, 400); }

    // Looks the action up by its Qt object name among all descendants of the main window. The
    // result is null when no action has that name, so callers assert it before use.
    QAction* FindAction(const char* name)
    {
        return m_window->findChild<QAction*>(QLatin1String(name));
    }

    // gtest builds a new fixture object for each test, so the tests don't share this folder.
    corvex_test::TempFolder m_folder{"animsetup"};
};

TEST_F(ProgramAnimSetup, SetupFromTheMenuAnimatesTheTickedView)
{
    NGView* left = OpenPlate();
    ASSERT_NE(left, nullptr);
    NGView* right = NGGetAppViewManager()->GetViewByID(2);
    ASSERT_NE(right, nullptr);
    // Both views must show the same case before the dialog opens: that is what gets the right view
    // listed as compatible.
    ASSERT_TRUE(right->SetViewCase(left->GetViewCase()));
    m_window->SetViewportLayout(3);
    ASSERT_TRUE(WaitUntil([&] { return left->IsWidgetVisible() && right->IsWidgetVisible(); }));
    QAction* setup = FindAction("m_pActionAnimSetup");
    ASSERT_NE(setup, nullptr);

    bool answered = false;
    std::string listed;
    // The answer is set up before the action is triggered, because the dialog is modal and the
    // lambda has to run while it is open. Results leave through captured references, and answered
    // stays false if no dialog came up.
    AnswerModal<NGAnimSetup>(
        [&listed](NGAnimSetup* d)
        {
            QTreeWidget* views = d->m_pListViewCompatibleViews;
            // With no row or several, listed stays empty and the title comparison after the dialog
            // fails, without a missing item being read.
            if (views->topLevelItemCount() == 1)
                listed = views->topLevelItem(0)->text(0).toStdString();
            d->m_pSelAllVCsButton->click();
            // Starting at state 2 of the plate's four leaves 3 frames, which tells the typed value
            // apart from a full run of 4.
            d->m_pFrom->setValue(2);
            d->m_pMaxFPS->setText(QStringLiteral("20"));
            d->m_pOkButton->click();
        },
        &answered);
    setup->trigger();
    ASSERT_TRUE(answered);
    EXPECT_EQ(listed, std::string(~right->GetTitle()));
    // States 2 to 4 in both views, running, at the speed typed.
    EXPECT_EQ(left->GetAnimationControl()->GetNumAnimationFrames(), 3);
    EXPECT_EQ(right->GetAnimationControl()->GetNumAnimationFrames(), 3);
    EXPECT_TRUE(right->GetAnimationControl()->IsAnimationRunning());
    // The delay is in milliseconds: 1000 / 20 frames per second = 50.
    EXPECT_EQ(left->GetFrameDelay(), 50);
}

TEST_F(ProgramAnimSetup, ExportAnimationFromTheFileMenuWritesTheGif)
{
    // Any non-zero status means the import failed. Under CI that is a failure, so the check can't
    // silently drop out there; elsewhere the test is skipped.
    if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
    {
        if (std::getenv("CI"))
            FAIL() << "python3-pil is missing (scripts/install-deps.sh installs it)";
        GTEST_SKIP() << "python3-pil is missing";
    }
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    QAction* exportAnim = FindAction("m_pActionFileAnimExport");
    ASSERT_NE(exportAnim, nullptr);
    // The action's enabled state is brought up to date by this signal, so it is emitted before
    // each isEnabled check. It is invoked by name through Qt's meta-object system.
    auto refresh = [exportAnim]() { QMetaObject::invokeMethod(exportAnim, "signalRefreshState"); };
    refresh();
    EXPECT_FALSE(exportAnim->isEnabled()) << "no animation yet";
    ASSERT_EQ(Run("animation setup 1, 4, 1, off"), 256u);
    refresh();
    ASSERT_TRUE(exportAnim->isEnabled());

    const std::string out = m_folder.Path("plate.gif");
    bool answered = false;
    bool stoppedMeanwhile = false;
    std::string proposed;
    AnswerModal<NGAnimExportDialog>(
        [&](NGAnimExportDialog* d)
        {
            // The proposed name has to be read before setText below replaces it.
            proposed = d->m_pFilenameEdit->text().toStdString();
            // Sampled while the dialog is open, since the animation is running again once trigger
            // returns.
            stoppedMeanwhile = !view->GetAnimationControl()->IsAnimationRunning();
            d->m_pFilenameEdit->setText(QString::fromStdString(out));
            d->m_pWidthSpinBox->setValue(64);
            d->m_pHeightSpinBox->setValue(48);
            d->m_pOkBtn->click();
        },
        &answered);
    exportAnim->trigger();
    ASSERT_TRUE(answered);
    // The proposal is the database's name; the animation waited for the
    // dialog and runs again.
    EXPECT_NE(proposed.find("plate.gif"), std::string::npos) << proposed;
    EXPECT_TRUE(stoppedMeanwhile);
    EXPECT_TRUE(view->GetAnimationControl()->IsAnimationRunning());
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    // The path goes in as an argument in single quotes, so the shell leaves it whole. Pillow
    // should report 4 frames, one for each of states 1 to 4, at the 64 x 48 typed in the dialog.
    EXPECT_EQ(Capture("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                      "im = Image.open(sys.argv[1]); print(im.n_frames, im.size)\" '" +
                      out + "'"),
              "4 (64, 48)");
    // The export also stores its folder in the application. Trailing slashes are dropped so that
    // "/a/b/" and "/a/b" compare equal; the empty test comes first because back() on an empty
    // string is undefined.
    std::string remembered = app_test_env::App()->GetExportDirectory().toStdString();
    while (!remembered.empty() && remembered.back() == '/')
        remembered.pop_back();
    EXPECT_EQ(remembered, m_folder.Dir());
}

} // namespace test_program_anim_setup
