// Movies of all viewports: for every viewport layout the MPEG video and the
// animated GIF come out at the size asked, every frame, with each view in
// its share of the picture as the layout shares the window. Run through a
// command file of the program, and through File > Export Animation with
// two viewports. The MPEG sequence header and picture start codes are read
// here; GIF frames through Qt's reader.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_commands.h"
#include "program_process.h"
#include "program_anim_window_fixture.h"
#include "program_window_fixture.h"

#include "NGAnimExportDialog.h"
#include "NGAnimationExporter.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOError.h"
#include "XJOString.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_anim_layouts
{

struct MpegStream
{
    int width = 0; // -1 when two sequence headers disagree
    int height = 0;
    int pictures = 0;
};

// Every sequence header's size and the number of picture start codes; the
// stream holds no start code elsewhere.
MpegStream ReadMpeg(const std::string& path)
{
    const std::vector<uint8_t> b = corvex_test::ReadBytes(path);
    MpegStream s;
    for (size_t i = 0; i + 3 < b.size(); ++i)
    {
        if (b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 1)
            continue;
        if (b[i + 3] == 0x00)
            ++s.pictures;
        else if (b[i + 3] == 0xB3 && i + 6 < b.size())
        {
            const int w = (b[i + 4] << 4) | (b[i + 5] >> 4);
            const int h = ((b[i + 5] & 0x0F) << 8) | b[i + 6];
            if (s.width == 0)
            {
                s.width = w;
                s.height = h;
            }
            else if (w != s.width || h != s.height)
                s.width = s.height = -1;
        }
    }
    return s;
}

struct GifFile
{
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<QImage> frames;
};

GifFile ReadGif(const std::string& path)
{
    GifFile gif;
    const std::vector<uint8_t> b = corvex_test::ReadBytes(path);
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
    {
        gif.screenWidth = b[6] | (b[7] << 8);
        gif.screenHeight = b[8] | (b[9] << 8);
    }
    QImageReader reader(QString::fromStdString(path));
    QImage frame;
    while (reader.read(&frame))
        gif.frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    return gif;
}

// The box of the pure black pixels: the background of the first view,
// which alone shows the model; the other views are grey tiles, whose
// reduced colours are never black.
QRect BlackBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The first view's share of a picture of the given size, from its part of
// the layout at the window's own size; a pixel either way for rounding.
void ExpectShare(const QImage& frame, const QSize& natural, const QRect& naturalFirst)
{
    const QRect box = BlackBox(frame);
    EXPECT_EQ(box.topLeft(), QPoint(0, 0));
    const double w = double(naturalFirst.width()) * frame.width() / natural.width();
    const double h = double(naturalFirst.height()) * frame.height() / natural.height();
    EXPECT_NEAR(box.width(), w, 1.0)
        << "first view's width in " << frame.width() << " x " << frame.height();
    EXPECT_NEAR(box.height(), h, 1.0)
        << "first view's height in " << frame.width() << " x " << frame.height();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ProgramAnimLayoutsRun, EveryLayoutWritesMoviesOfTheSizeAsked)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    struct Size
    {
        int width, height; // asked
        int mpegW, mpegH;  // the video's, each side a multiple of 16
    };
    // 320 x 240 is a size the encoder takes as it is; 200 x 150 is not.
    const Size sizes[] = {{320, 240, 320, 240}, {200, 150, 208, 160}};
    const char* const layouts[] = {"1", "2h", "2v", "3h", "3v", "4"};

    corvex_test::TempFolder folder("program-animlayouts");
    corvex_test::WriteBytes(folder.Path("plate.xjf"),
                            corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
    std::ostringstream commands;
    commands << program_commands::Start(program_commands::OnError::GoOn)
             << program_commands::NewProjectShowing("plate.xjf", "plate.xjf")
             << "animation setup 1, 4, 1, off\n";
    auto name = [](const char* kind, const char* layout, const Size& s, const char* ext)
    {
        return std::string(kind) + "_" + layout + "_" + std::to_string(s.width) + "x" +
               std::to_string(s.height) + ext;
    };
    for (const char* layout : layouts)
    {
        commands << "view viewportcfg " << layout << "\n"
                 << "export image saveall \"still_" << layout << ".png\", PNG\n";
        for (const Size& s : sizes)
        {
            commands << "export anim mpeg \"" << name("m", layout, s, ".mpeg") << "\", " << s.width
                     << ", " << s.height << ", 1, 6, 3152000, 3, all\n"
                     << "export anim gif \"" << name("g", layout, s, ".gif") << "\", " << s.width
                     << ", " << s.height << ", 1, 0, off, 10, all\n";
        }
    }
    commands << "exit\n";
    std::ofstream(folder.Path("layouts.pxc")) << commands.str();

    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("layouts.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Contains(run.output, "ERROR")) << run.output;
    // The log says where the video's size is not the one asked, and only there.
    EXPECT_EQ(Occurrences(run.output, "MPEG video written at 208 x 160 instead of 200 x 150: its "
                                      "sides are multiples of 16 from 16 to 2048"),
              6)
        << run.output;
    EXPECT_FALSE(Contains(run.output, "instead of 320 x 240")) << run.output;

    for (const char* layout : layouts)
    {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QImage still(
            QString::fromStdString(folder.Path(std::string("still_") + layout + ".png")));
        ASSERT_FALSE(still.isNull());
        const QRect stillFirst = BlackBox(still.convertToFormat(QImage::Format_RGB32));
        ASSERT_FALSE(stillFirst.isEmpty());
        for (const Size& s : sizes)
        {
            SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
            const std::string mpeg = name("m", layout, s, ".mpeg");
            const std::string gif = name("g", layout, s, ".gif");
            EXPECT_TRUE(Contains(
                run.output, "Animation in active view exported to animated MPEG file: " + mpeg));
            EXPECT_TRUE(Contains(run.output,
                                 "Animation in active view exported to animated GIF file: " + gif));
            const MpegStream video = ReadMpeg(folder.Path(mpeg));
            EXPECT_EQ(video.width, s.mpegW);
            EXPECT_EQ(video.height, s.mpegH);
            EXPECT_EQ(video.pictures, 4);
            const GifFile animation = ReadGif(folder.Path(gif));
            EXPECT_EQ(animation.screenWidth, s.width);
            EXPECT_EQ(animation.screenHeight, s.height);
            ASSERT_EQ(animation.frames.size(), 4u);
            for (const QImage& frame : animation.frames)
                EXPECT_EQ(frame.size(), QSize(s.width, s.height));
            ExpectShare(animation.frames[0], still.size(), stillFirst);
        }
    }
}

using program_window_fixture::AnswerModal;
using program_window_fixture::WaitUntil;

class ProgramAnimLayouts : public program_anim_window_fixture::AnimWindowTest
{
  protected:
    // The plate animated over its four states in the left view of two side
    // by side, the right one empty; false when they did not show.
    bool ShowTwoViews(NGView*& left, NGView*& right)
    {
        left = OpenPlate(700, 500);
        right = NGGetAppViewManager()->GetViewByID(2);
        return left && right && Run("animation setup 1, 4, 1, off") == 256u &&
               Run("view viewportcfg 2h") == 256u &&
               WaitUntil([&] { return left->IsWidgetVisible() && right->IsWidgetVisible(); });
    }

    // File > Export Animation with all views at the size typed; false when
    // the dialog did not come up.
    bool ExportAllViews(const std::string& path, int width, int height)
    {
        QAction* action = m_window->findChild<QAction*>(QStringLiteral("m_pActionFileAnimExport"));
        if (!action)
            return false;
        QMetaObject::invokeMethod(action, "signalRefreshState");
        if (!action->isEnabled())
            return false;
        bool answered = false;
        AnswerModal<NGAnimExportDialog>(
            [&](NGAnimExportDialog* d)
            {
                d->m_pFilenameEdit->setText(QString::fromStdString(path));
                d->m_pAllViewportsRadioBtn->click();
                d->m_pWidthSpinBox->setValue(width);
                d->m_pHeightSpinBox->setValue(height);
                d->m_pOkBtn->click();
            },
            &answered);
        action->trigger();
        return answered;
    }

    corvex_test::TempFolder m_folder{"animlayouts"};
};

TEST_F(ProgramAnimLayouts, ExportDialogWritesAllViewsAtTheSizeTyped)
{
    NGView* left = nullptr;
    NGView* right = nullptr;
    ASSERT_TRUE(ShowTwoViews(left, right));
    const int leftWidth = left->GetViewportSize()[0];
    const int rightWidth = right->GetViewportSize()[0];
    ASSERT_GT(leftWidth, 0);
    ASSERT_GT(rightWidth, 0);

    const std::string mpeg = m_folder.Path("two.mpeg");
    ASSERT_TRUE(ExportAllViews(mpeg, 320, 240));
    const MpegStream video = ReadMpeg(mpeg);
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.pictures, 4);

    const std::string gif = m_folder.Path("two.gif");
    ASSERT_TRUE(ExportAllViews(gif, 320, 240));
    const GifFile animation = ReadGif(gif);
    EXPECT_EQ(animation.screenWidth, 320);
    EXPECT_EQ(animation.screenHeight, 240);
    ASSERT_EQ(animation.frames.size(), 4u);
    for (const QImage& frame : animation.frames)
        EXPECT_EQ(frame.size(), QSize(320, 240));
    // The left view takes its part of the width and the whole height.
    const QRect first = BlackBox(animation.frames[0]);
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    EXPECT_NEAR(first.width(), 320.0 * leftWidth / (leftWidth + rightWidth), 1.0);
    EXPECT_EQ(first.height(), 240);
}

TEST_F(ProgramAnimLayouts, ViewsDrawnAtAnotherSizeFailTheExportNamingBothSizes)
{
    NGView* left = nullptr;
    NGView* right = nullptr;
    ASSERT_TRUE(ShowTwoViews(left, right));
    // A right view taller than the left one leaves the left one, and so the
    // picture, short of the height asked.
    const int* size = right->GetViewportSize();
    right->SetViewport(0, 0, size[0], size[1] + 100);

    NGAnimationExporter exporter;
    exporter.SetAllViews(true);
    exporter.SetSize(320, 240);
    ASSERT_TRUE(exporter.SetImageSize(320, 240));
    ASSERT_TRUE(exporter.AttachView(left));
    const std::string out = m_folder.Path("short.mpeg");
    XJString text;
    EXPECT_FALSE(exporter.SaveMPEG(XJString(out.c_str()), &text));
    EXPECT_EQ(std::string(~text), "MPEG generation error:\nCouldn't generate image sequence.");
    XJError error;
    ASSERT_TRUE(exporter.GetError(error));
    const std::string held(~error.GetText());
    EXPECT_EQ(held.rfind("The views were drawn at 320 x ", 0), 0u) << held;
    EXPECT_TRUE(Contains(held, " instead of 320 x 240")) << held;
    exporter.DetachView();
    EXPECT_FALSE(corvex_test::Exists(out));
}

} // namespace test_program_anim_layouts
