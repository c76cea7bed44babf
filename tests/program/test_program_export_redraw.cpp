// What the window shows after an export that draws the views off the screen:
// an animation export leaves the animation on its last image, and the views
// must show that image (frame text, fringes) once the export is done, with
// nothing left of the dialog that started it; an image export leaves the
// views as they were. Two views side by side show the transient OUTPUT2
// model with its displacement as fringes, the animation stopped on frame 7
// of 21; each export runs from its menu dialog or as a command, and the
// screen is grabbed where the views are.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_anim_window_fixture.h"
#include "program_window_fixture.h"

#include "NGAnimExportDialog.h"
#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGImageExportDialog.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGWSPageResults.h"

#include "XJOAnimation.h"
#include "XJOGlobals.h"
#include "XJOString.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

// Xlib last: its macros (None, Status) break the Qt headers.
#include "program_grab_view.h"

namespace test_program_export_redraw
{
using program_grab_view::DisplayCloser;
using program_grab_view::GrabView;
using program_window_fixture::AnswerModal;
using program_window_fixture::WaitUntil;

const char* const kModel = "transient_solid_shell_bar.op2";
const int kLastImage = 20;  // frame 21 of 21
const int kChosenImage = 6; // frame 7

// How an export is started: a File menu entry answered in its dialog, or a
// command as the command window runs it.
enum class Start
{
    kAnimationMenu,
    kImageMenu,
    kCommand,
};

struct Row
{
    const char* name;
    Start start;
    const char* file;    // written into the test's folder
    bool allViews;       // the dialog's "All views" / "All viewports"
    const char* command; // with %s for the file's path
    const char* stem;    // given to the command instead, when it names the file
    // The image each view must show afterwards; -1: whatever it shows when
    // drawn again.
    int leftImage;
    int rightImage;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class ProgramExportRedraw : public program_anim_window_fixture::AnimWindowTest,
                            public ::testing::WithParamInterface<Row>
{
  protected:
    void SetUp() override
    {
        AnimWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        app_test_env::App()->SetExportDirectory(QString());
        m_display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(m_display);
        std::ifstream in(
            corvex_test::DataPath(
                "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2"),
            std::ios::binary);
        std::ofstream(m_folder.Path(kModel), std::ios::binary)
            << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(m_folder.Path(kModel).c_str()), 0));
        m_left = NGGetAppViewManager()->GetViewByID(1);
        m_right = NGGetAppViewManager()->GetViewByID(2);
        ASSERT_TRUE(m_left && m_right);
        ASSERT_TRUE(m_right->SetViewCase(m_left->GetViewCase()));
        m_window->resize(1200, 800);
        m_window->SetViewportLayout(3);
        m_window->show();
        ASSERT_TRUE(
            WaitUntil([&] { return m_left->IsWidgetVisible() && m_right->IsWidgetVisible(); }));
        ASSERT_EQ(Run("view activate \"View 1\""), 256u);
        ASSERT_EQ(Run("result fringes \"Displacement\""), 256u);
        ASSERT_EQ(Run("result apply"), 256u);
        ASSERT_EQ(Run("animation setup 1, 21, 1, off, \"View 2\""), 256u);
        ASSERT_EQ(Run("animation stop"), 256u);
        ASSERT_EQ(m_left->GetAnimationControl()->GetNumImages(), 21);
        ASSERT_EQ(m_right->GetAnimationControl()->GetNumImages(), 21);
    }
    void TearDown() override
    {
        if (app_test_env::App())
            app_test_env::App()->SetExportDirectory(QString());
        AnimWindowTest::TearDown();
    }

    // The view as the screen shows it, once the program's own requests
    // (the GL buffer swaps among them) have reached the server.
    QImage Screen(const NGView* view)
    {
        if (Display* program = XJAPIGetXConnection())
            XSync(program, False);
        return GrabView(m_display.get(), view);
    }

    // Both views on the image, drawn on the screen, and what they show.
    bool ShowImage(int image, QImage& left, QImage& right)
    {
        const QImage leftBefore = Screen(m_left);
        const QImage rightBefore = Screen(m_right);
        const int leftDraws = m_left->GetDrawCount();
        const int rightDraws = m_right->GetDrawCount();
        NGGetAppViewManager()->SetCurrentAnimationImage(image);
        return WaitUntil(
            [&]
            {
                if (m_left->GetDrawCount() == leftDraws || m_right->GetDrawCount() == rightDraws)
                    return false;
                left = Screen(m_left);
                right = Screen(m_right);
                return left != leftBefore && right != rightBefore;
            });
    }

    // What the view shows once drawn again from scratch.
    QImage FreshDraw(NGView* view)
    {
        const int draws = view->GetDrawCount();
        view->RequestRedraw(false);
        if (!WaitUntil([&] { return view->GetDrawCount() > draws; }))
            return QImage();
        return Screen(view);
    }

    std::string ResultsPageState()
    {
        auto* page = m_window->findChild<NGWSPageResults*>();
        return page ? page->m_pL2Combo->currentText().toStdString() : std::string();
    }

    void RunExport(const Row& row)
    {
        const std::string path = m_folder.Path(row.file);
        if (row.start == Start::kCommand)
        {
            const std::string given = row.stem ? m_folder.Path(row.stem) : path;
            char line[512];
            std::snprintf(line, sizeof line, row.command, given.c_str());
            ASSERT_EQ(Run(line), 256u) << line;
            return;
        }
        const bool animation = row.start == Start::kAnimationMenu;
        QAction* action = m_window->findChild<QAction*>(
            animation ? QStringLiteral("m_pActionFileAnimExport") : QStringLiteral("Export Image"));
        ASSERT_NE(action, nullptr);
        QMetaObject::invokeMethod(action, "signalRefreshState");
        ASSERT_TRUE(action->isEnabled());
        bool answered = false;
        const QString file = QString::fromStdString(path);
        if (animation)
            AnswerModal<NGAnimExportDialog>(
                [&](NGAnimExportDialog* d)
                {
                    d->m_pFilenameEdit->setText(file);
                    if (row.allViews)
                        d->m_pAllViewportsRadioBtn->click();
                    d->m_pOkBtn->click();
                },
                &answered);
        else
            AnswerModal<NGImageExportDialog>(
                [&](NGImageExportDialog* d)
                {
                    d->m_pFilenameLineEdit->setText(file);
                    if (row.allViews)
                        d->m_pAllViewportsRadioBtn->click();
                    d->m_pExportBtn->click();
                },
                &answered);
        action->trigger();
        ASSERT_TRUE(answered);
    }

    std::unique_ptr<Display, DisplayCloser> m_display;
    NGView* m_left = nullptr;
    NGView* m_right = nullptr;
    corvex_test::TempFolder m_folder{"exportredraw"};
};

TEST_P(ProgramExportRedraw, TheViewsShowTheImageTheExportLeftThemOn)
{
    const Row& row = GetParam();
    QImage leftLast, rightLast, leftChosen, rightChosen;
    ASSERT_TRUE(ShowImage(kLastImage, leftLast, rightLast));
    ASSERT_TRUE(ShowImage(kChosenImage, leftChosen, rightChosen));
    ASSERT_EQ(ResultsPageState(), "Time (1, 7) 0.06000");

    RunExport(row);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(std::ifstream(m_folder.Path(row.file)).good()) << row.file;
    // The exporter leaves each animation it stepped on its last image.
    auto imageOf = [](int image) { return image < 0 ? kChosenImage : image; };
    EXPECT_EQ(m_left->GetAnimationControl()->GetCurrentImage(), imageOf(row.leftImage));
    EXPECT_EQ(m_right->GetAnimationControl()->GetCurrentImage(), imageOf(row.rightImage));

    auto expected = [&](int image, const QImage& last, const QImage& chosen)
    { return image == kLastImage ? last : chosen; };
    struct
    {
        NGView* view;
        int image;
        QImage reference;
        const char* name;
    } checks[] = {
        {m_left, row.leftImage, expected(row.leftImage, leftLast, leftChosen), "left"},
        {m_right, row.rightImage, expected(row.rightImage, rightLast, rightChosen), "right"}};
    for (const auto& check : checks)
    {
        SCOPED_TRACE(check.name);
        if (check.image >= 0)
        {
            EXPECT_TRUE(WaitUntil([&] { return Screen(check.view) == check.reference; }));
            continue;
        }
        // The slices move the camera: the view shows what it shows when
        // drawn again.
        const int draws = check.view->GetDrawCount();
        ASSERT_TRUE(WaitUntil([&] { return check.view->GetDrawCount() > draws; }));
        const QImage shown = Screen(check.view);
        EXPECT_EQ(shown, FreshDraw(check.view));
    }
    // The page tells the active view's state, as the view's own text does.
    EXPECT_EQ(ResultsPageState(),
              row.leftImage == kLastImage ? "Time (1, 21) 0.20000" : "Time (1, 7) 0.06000");
}

const Row kRows[] = {
    {"GifFromTheMenu", Start::kAnimationMenu, "a.gif", false, "", nullptr, kLastImage,
     kChosenImage},
    {"MpegFromTheMenu", Start::kAnimationMenu, "a.mpeg", false, "", nullptr, kLastImage,
     kChosenImage},
    {"GifOfAllViewsFromTheMenu", Start::kAnimationMenu, "a.gif", true, "", nullptr, kLastImage,
     kLastImage},
    {"GifCommand", Start::kCommand, "a.gif", false,
     "export anim gif \"%s\", 320, 240, 1, 0, off, 10", nullptr, kLastImage, kChosenImage},
    {"MpegOfAllViewsCommand", Start::kCommand, "a.mpeg", false,
     "export anim mpeg \"%s\", 640, 240, 1, 6, 3152000, 3, all", nullptr, kLastImage, kLastImage},
    {"ImageFromTheMenu", Start::kImageMenu, "i.png", false, "", nullptr, kChosenImage,
     kChosenImage},
    {"ImageOfAllViewportsFromTheMenu", Start::kImageMenu, "i.png", true, "", nullptr, kChosenImage,
     kChosenImage},
    {"ImageCommand", Start::kCommand, "i.png", false, "export image save \"%s\", png, 320, 240",
     nullptr, kChosenImage, kChosenImage},
    {"ImageOfAllViewportsCommand", Start::kCommand, "i.png", false,
     "export image saveall \"%s\", png, 640, 240", nullptr, kChosenImage, kChosenImage},
    {"SlicesCommand", Start::kCommand, "s_X_1.png", false,
     "cutplane exportslices \"%s\", 1, 0, 0, 0, 160, 120", "s", -1, kChosenImage},
};

INSTANTIATE_TEST_SUITE_P(Exports, ProgramExportRedraw, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info)
                         { return std::string(info.param.name); });

} // namespace test_program_export_redraw
