// The program's pieces in process: the start-up filter and language code,
// the layout export's tile and image sizes and its refusals, and the export
// commands on a case whose view is on no screen.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGApplication.h"
#include "NGCMExport.h"
#include "XJOVRMLExport.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGMainWindowStartup.h"
#include "NGViewCase.h"

#include "XJQRGBImage.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOViewManager.h"

#include "XJOString.h"

#include "corvex_test_env.h"

#include <QFile>
#include <QImage>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace test_program_parts
{

// The filter's result and the arguments it kept, joined by blanks.
struct Filtered
{
    // The filter's return value. When it is false, Filter returns at once and kept stays empty, so
    // the rows that stop expect "".
    bool go;
    int argc;
    std::string kept;
};

// The words come in by value because argv needs writable characters. The pointers reach into this
// copy, so the result is joined into a string of its own before the copy goes away.
Filtered Filter(std::vector<std::string> words)
{
    std::vector<char*> argv;
    // By reference, so that each pointer is to the string in words. A loop copy would be gone
    // after its round and leave the pointer dangling.
    for (std::string& w : words)
        argv.push_back(&w[0]);
    // A real main gets a null at argv[argc], and so does the filter here. The argc below is taken
    // from words, so it counts neither of the two nulls.
    argv.push_back(nullptr);
    argv.push_back(nullptr);
    int argc = int(words.size());
    // Braced initialisers run from left to right, so out.argc is read after the filter call and
    // holds any change the call made to argc.
    Filtered out{NGFilterCommandLine(argc, argv.data()), argc, ""};
    if (!out.go)
        return out;
    // The first word gets no blank before it: "corvexpelta" and "-versionx" become "corvexpelta
    // -versionx".
    for (int i = 0; i < argc; ++i)
        out.kept += std::string(i ? " " : "") + argv[size_t(i)];
    // The list must still end in a null at the new count. EXPECT rather than ASSERT, since ASSERT
    // returns without a value and would not compile in a function that returns one.
    EXPECT_EQ(argv[size_t(argc)], nullptr);
    return out;
}

// The word has to match as a whole, whatever its case and its place in the line: "-Version" and a
// later "-version" stop the program, "-versionx" is passed on as an ordinary argument.
TEST(ProgramStartup, TheFilterStopsOnTheVersionWordInAnyCaseOnly)
{
    const struct
    {
        std::vector<std::string> words;
        bool go;
        std::string kept;
    } cases[] = {
        {{"corvexpelta"}, true, "corvexpelta"},
        {{"corvexpelta", "-Version"}, false, ""},
        {{"corvexpelta", "a.xjf", "-version"}, false, ""},
        {{"corvexpelta", "-versionx"}, true, "corvexpelta -versionx"},
        {{"corvexpelta", "a.xjf", "-c", "run.pxc"}, true, "corvexpelta a.xjf -c run.pxc"},
    };
    for (const auto& c : cases)
    {
        // Google Test allows one capture of stderr at a time, so each row must collect its text
        // before the next row starts another.
        testing::internal::CaptureStderr();
        const Filtered f = Filter(c.words);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(f.go, c.go) << c.kept;
        if (c.go)
        {
            EXPECT_EQ(f.kept, c.kept);
            EXPECT_EQ(printed, "");
        }
        else
        {
            // All of stderr is compared, so even a line break after the text would fail here. A
            // run that goes on must print nothing at all.
            EXPECT_EQ(printed, "Corvex Pelta version 10.3-1 for None");
        }
    }
}

// The locale is mapped, not just cut to two letters: "nb_NO.UTF-8" gives "no". A null or empty
// locale falls back to "c". The option wins over the locale and is put in lower case, so "FR" with
// "de_DE" gives "fr".
TEST(ProgramStartup, TheLanguageComesFromTheOptionElseTheLocale)
{
    EXPECT_STREQ(~NGChooseLanguage(XJString(""), "nb_NO.UTF-8"), "no");
    EXPECT_STREQ(~NGChooseLanguage(XJString(""), "de_DE.UTF-8"), "de");
    EXPECT_STREQ(~NGChooseLanguage(XJString(""), nullptr), "c");
    EXPECT_STREQ(~NGChooseLanguage(XJString(""), ""), "c");
    EXPECT_STREQ(~NGChooseLanguage(XJString("FR"), "de_DE"), "fr");
}

TEST(ProgramStartup, NamesVersionAndEscapedHtml)
{
    int major = 0, minor = 0, build = 0;
    XJString text;
    // The return value is the major number, while minor, build and text come back through the
    // pointers. The text holds major and minor only, "10.3" without the build.
    EXPECT_EQ(NGGetVersion(&major, &minor, &text, &build), 10);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(build, 1);
    EXPECT_STREQ(~text, "10.3");
    EXPECT_STREQ(~NGGetApplicationNameAndVersion(), "Corvex Pelta 10.3");
    XJString html("a<b & \"c\">");
    // The string is changed in place. An ampersand that an earlier replacement put in must not be
    // escaped again, or "<" would end as "&amp;lt;".
    NGEscapeHTML(html);
    EXPECT_STREQ(~html, "a&lt;b &amp; &quot;c&quot;&gt;");
}

// -- layout sizes ---------------------------------------------------------------------

TEST(ProgramImageExporter, TilesFillTheRequestedSizeExactly)
{
    const XJIntPair none(0, 0);
    const struct
    {
        // The requested size, the views' sizes on screen and the tiles expected. Slots run top
        // left, top right, bottom left, bottom right. Each row and column is shared in proportion,
        // and halves round up: 101 over two views of 100 gives 50.5, so 51 and the remaining 50;
        // 51 over two of 50 gives 25.5, so 26 and 25.
        XJIntPair size;
        XJIntPair bySlot[4];
        XJIntPair tiles[4];
    } cases[] = {
        // Layout 3, equal views.
        {{1000, 300}, {{400, 300}, {400, 300}, none, none}, {{500, 300}, {500, 300}, none, none}},
        // Layout 3, 401 and 400 wide: 500.6 rounds up, the right one takes the rest.
        {{1000, 300}, {{401, 300}, {400, 300}, none, none}, {{501, 300}, {499, 300}, none, none}},
        // Layout 2, stacked.
        {{600, 600}, {{600, 200}, none, {600, 100}, none}, {{600, 400}, none, {600, 200}, none}},
        // Two by two: the last of each row and column takes what is left.
        {{101, 51},
         {{100, 50}, {100, 50}, {100, 50}, {100, 50}},
         {{51, 26}, {50, 26}, {51, 25}, {50, 25}}},
    };
    for (const auto& c : cases)
    {
        XJIntPair tiles[4];
        ASSERT_TRUE(NGImageExporter::ComputeTileSizes(c.size, c.bySlot, tiles));
        for (int i = 0; i < 4; ++i)
        {
            // Width 0 marks a slot without a view. What the function puts in its tile is left open
            // here.
            if (c.bySlot[i].first == 0)
                continue;
            EXPECT_EQ(tiles[i].first, c.tiles[i].first) << "slot " << i;
            EXPECT_EQ(tiles[i].second, c.tiles[i].second) << "slot " << i;
        }
    }
}

TEST(ProgramImageExporter, LayoutSizeFollowsTheArrangement)
{
    XJIntPair size;
    // Two rows of two: the width is the wider row, 500 + 200 = 700 against 300 + 300 = 600, and
    // the height is the sum of each row's tallest view, 120 + 90 = 210.
    const XJIntPair eight[4] = {{300, 100}, {300, 120}, {500, 80}, {200, 90}};
    ASSERT_TRUE(NGImageExporter::ComputeLayoutSize(8, eight, size));
    EXPECT_EQ(size.first, 700);
    EXPECT_EQ(size.second, 210);
    // Two views stacked on the left and one on the right, with the last slot empty: the width is
    // max(300, 350) + 200 = 550, the height max(100 + 150, 400) = 400.
    const XJIntPair seven[4] = {{300, 100}, {200, 400}, {350, 150}, {0, 0}};
    ASSERT_TRUE(NGImageExporter::ComputeLayoutSize(7, seven, size));
    EXPECT_EQ(size.first, 550);
    EXPECT_EQ(size.second, 400);
    // The slot sizes are those just accepted for layout 7, so it is the layout number alone that
    // is refused.
    EXPECT_FALSE(NGImageExporter::ComputeLayoutSize(10, seven, size));
    EXPECT_FALSE(NGImageExporter::ComputeLayoutSize(0, seven, size));
}

TEST(ProgramImageExporter, JoinedTilesKeepTheOnScreenArrangement)
{
    // Layout 4: one on top, two below; each tile a colour of its own.
    XJQRGBImage tl, tr, bl, br;
    // Slot 1 has no view in layout 4, so tr is never allocated, though its address is still passed
    // to keep the slots in order.
    ASSERT_TRUE(tl.Alloc(6, 2, false));
    ASSERT_TRUE(bl.Alloc(3, 3, false));
    ASSERT_TRUE(br.Alloc(3, 2, false));
    // Each colour sets a single channel to 255, so reading that one channel tells which tile a
    // pixel came from.
    tl.Fill(XJColor(255, 0, 0));
    bl.Fill(XJColor(0, 255, 0));
    br.Fill(XJColor(0, 0, 255));
    XJRGBImage* tiles[4] = {&tl, &tr, &bl, &br};
    XJQRGBImage joined;
    ASSERT_TRUE(NGImageExporter::JoinTiles(4, tiles, 0, joined));
    // The width is 6 = 3 + 3, the height 2 for the top row plus 3 for the taller tile below.
    // Counted from the bottom, the red tile fills y 3 to 4, the green one y 0 to 2 and the blue
    // one y 1 to 2.
    ASSERT_EQ(joined.GetWidth(), 6);
    ASSERT_EQ(joined.GetHeight(), 5);
    // The engine keeps the bottom row first: y 0 is the bottom.
    auto at = [&](int x, int y) { return joined.GetPixel(x, y); };
    EXPECT_EQ(at(0, 4).r, 255);
    EXPECT_EQ(at(5, 3).r, 255);
    EXPECT_EQ(at(0, 0).g, 255);
    EXPECT_EQ(at(2, 2).g, 255);
    EXPECT_EQ(at(3, 1).b, 255);
    EXPECT_EQ(at(4, 2).b, 255);
    // Below the shorter bottom-right tile, which hangs from the row's top:
    // the black fill.
    EXPECT_EQ(at(4, 0).r + at(4, 0).g + at(4, 0).b, 0);
}

TEST(ProgramImageExporter, TheLayoutExportRefusesBadArguments)
{
    XJQRGBImage image;
    XJString error;
    XJIntPair zero(0, 0);
    // One undefined side is enough for a refusal; the height of 10 would do.
    XJIntPair undefined(INT_MAX, 10);
    XJIntPair ok(10, 10);
    // Each call has one bad argument and so its own message. The same error string is used
    // throughout, so every call has to replace the text of the one before.
    EXPECT_EQ(NGImageExporter::RenderViewports(nullptr, &ok, 0, nullptr, nullptr, &error), -1);
    EXPECT_STREQ(~error, "Invalid image: None provided!");
    EXPECT_EQ(NGImageExporter::RenderViewports(&image, nullptr, 0, nullptr, nullptr, &error), -1);
    EXPECT_STREQ(~error, "Invalid image size: None provided!");
    EXPECT_EQ(NGImageExporter::RenderViewports(&image, &undefined, 0, nullptr, nullptr, &error),
              -1);
    EXPECT_STREQ(~error, "Invalid image size: Undefined!");
    EXPECT_EQ(NGImageExporter::RenderViewports(&image, &zero, 0, nullptr, nullptr, &error), -1);
    EXPECT_STREQ(~error, "Invalid image size: Is zero!");
    // The refusals come before any drawing: the image still has no size.
    EXPECT_EQ(image.GetWidth(), 0);
}

// -- export commands ------------------------------------------------------------------

class ExportCommands : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        // The macro below dereferences m_managers, so the scope has to exist before it is checked.
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_messages.reset(new app_test_env::MessageWindowScope);
    }
    // Taken down in the reverse order of SetUp. Resetting an empty pointer does nothing, so this
    // also holds when SetUp ended early.
    void TearDown() override
    {
        m_messages.reset();
        m_managers.reset();
    }

    // Returns the handler's status. In these tests 256 is success, 16 a command that was refused
    // or failed, and 17 a command that needs a project when none is loaded.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    // Tests of a command's own checks assert this first, since without a project an export ends
    // with 17 before its arguments matter.
    bool OpenPlate()
    {
        return app_test_env::App()->OpenFile(
            XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0);
    }
    // The text keeps what earlier commands of the same test printed. Finding a message shows that
    // it was printed at some point, not by which command, so tables of cases need texts that
    // differ from row to row.
    std::string Messages() const { return m_messages->Text().toStdString(); }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
    corvex_test::TempFolder m_folder{"export"};
};

TEST_F(ExportCommands, WithoutAFileNothingStarts)
{
    const std::string path = m_folder.Path("none.png");
    EXPECT_EQ(Run("export image save \"" + path + "\", png, 32, 24"), 17u);
    EXPECT_NE(Messages().find("Cannot execute command, no project loaded"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(ExportCommands, AFileThatDoesNotOpenLeavesNoProjectToExport)
{
    // The project is made before the file is read; a file that does not
    // open takes it away again.
    const std::string noBlocks = m_folder.Path("noblocks.xjf");
    FILE* file = fopen(noBlocks.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The header line alone: the file can be read but holds no blocks, which is a different
    // failure from a path that does not exist.
    fputs("*XJF-1.00\n", file);
    // Closed before the program opens it, so that the buffered text is on disk.
    fclose(file);
    for (const std::string& path : {m_folder.Path("missing.xjf"), noBlocks})
    {
        EXPECT_FALSE(app_test_env::App()->OpenFile(XJString(path.c_str()), 0)) << path;
        EXPECT_EQ(NGGetProject(), nullptr) << path;
        EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 0) << path;
    }
    // The reader's words, with the file they are about.
    EXPECT_NE(Messages().find("noblocks.xjf\": No blocks found in XJF file"), std::string::npos)
        << Messages();
    const std::string out = m_folder.Path("none.png");
    EXPECT_EQ(Run("export image save \"" + out + "\", png, 32, 24"), 17u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST_F(ExportCommands, AnOpenedFileLivesInANewProjectShownByTheActiveView)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    ASSERT_NE(NGGetProject(), nullptr);
    ASSERT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(NGGetViewManager()->GetNumViews(), 4);
    // Not to be used after the second OpenPlate below, which replaces the project this view
    // belongs to.
    NGViewCase* active = NGGetActiveViewCase();
    ASSERT_NE(active, nullptr);
    EXPECT_STREQ(~active->GetName(), "Case 1");
    EXPECT_EQ(active->GetDatabase(), NGGetDataManager()->GetDatabases()[0]);
    // A second file replaces the first project instead of adding to it.
    ASSERT_TRUE(OpenPlate()) << Messages();
    // Still 1 and 4, not 2 and 8, so nothing of the first project is left over.
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(NGGetViewManager()->GetNumViews(), 4);
}

TEST_F(ExportCommands, AViewOnNoScreenExportsGreyAtTheAskedSize)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("grey.png");
    // Unlike saveall, save succeeds without a window: the size comes from the command and the
    // picture is plain grey.
    EXPECT_EQ(Run("export image save \"" + path + "\", png, 40, 30"), 256u) << Messages();
    QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.width(), 40);
    ASSERT_EQ(image.height(), 30);
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(39, 29), qRgb(128, 128, 128));
    EXPECT_NE(Messages().find("Active view rendered to a png file: \"" + path + "\" (40 x 30)"),
              std::string::npos);
}

TEST_F(ExportCommands, WithoutAMainWindowSaveallDrawsNoViewAndWritesNoFile)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("all.png");
    // Nothing drawn and nothing written is an error, not a success.
    EXPECT_EQ(Run("export image saveall \"" + path + "\", png, 40, 30"), 16u) << Messages();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_NE(Messages().find("Couldn't render the image: no viewport shows a view; nothing was "
                              "written to \"" +
                              path + "\"."),
              std::string::npos)
        << Messages();
    // No command before this one in the test has rendered anything, so the words can't be left
    // over from an earlier success.
    EXPECT_EQ(Messages().find("view rendered"), std::string::npos) << Messages();
}

TEST_F(ExportCommands, SizesBelowOneAreRefused)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string path = m_folder.Path("bad.png");
    EXPECT_EQ(Run("export image save \"" + path + "\", png, 0, 30"), 16u);
    EXPECT_NE(Messages().find("Invalid size: (0 x 30)"), std::string::npos) << Messages();
    // The minus sign is read as part of the number, so -3 reaches the size check and is named in
    // the message. One bad side is enough.
    EXPECT_EQ(Run("export image save \"" + path + "\", png, 20, -3"), 16u);
    EXPECT_NE(Messages().find("Invalid size: (20 x -3)"), std::string::npos) << Messages();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(ExportCommands, AnimationsRefuseNegativeAndZeroNumbers)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string gif = m_folder.Path("a.gif");
    const std::string mpg = m_folder.Path("a.mpg");
    // Each GIF and MPEG row has one number out of range and the rest good, so the message must
    // name that one. The AVI row's numbers are all good, and it is refused for the platform
    // instead.
    const struct
    {
        std::string line;
        std::string message;
    } cases[] = {
        {"export anim gif \"" + gif + "\", -5, 10, 1, 0, auto, 10", "Width (-5) to small"},
        {"export anim gif \"" + gif + "\", 10, 0, 1, 0, auto, 10", "Height (0) to small"},
        {"export anim gif \"" + gif + "\", 10, 10, -1, 0, auto, 10",
         "Frame repetition (-1) to small"},
        {"export anim gif \"" + gif + "\", 10, 10, 1, 0, auto, -2",
         "Frames per second (-2) to small"},
        {"export anim mpeg \"" + mpg + "\", 10, -10, 1, 12, 1000, 3", "Height (-10) to small"},
        {"export anim mpeg \"" + mpg + "\", 0, 10, 1, 12, 1000, 3", "Width (0) to small"},
        {"export anim avi \"" + mpg + "\", 10, 10, 1, 10, 24",
         "Export to AVI is supported on Windows only!"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.line), 16u) << c.line;
        EXPECT_NE(Messages().find(c.message), std::string::npos) << c.line << "\n" << Messages();
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(gif)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(mpg)));
}

TEST_F(ExportCommands, AnimationsNameTheFirstValueMissing)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string gif = "\"" + m_folder.Path("b.gif") + "\"";
    const std::string mpg = "\"" + m_folder.Path("b.mpg") + "\"";
    // Each row breaks off its argument list, and the message names the next value due: a GIF line
    // ending after "10, 10, 1" lacks its number of loops. The AVI rows show that missing values
    // are reported ahead of the refusal for the platform.
    const struct
    {
        std::string line;
        std::string message;
    } cases[] = {
        {"export anim gif " + gif + ", 10", "No height specified"},
        {"export anim gif " + gif + ", 10, 10, 1", "No number of loops specified"},
        {"export anim gif " + gif + ", 10, 10, 1, 0", "No transparency color mode specified"},
        {"export anim mpeg " + mpg, "No width specified"},
        {"export anim mpeg " + mpg + ", 10, 10, 1, 12", "No target bitrate specified"},
        {"export anim mpeg " + mpg + ", 10, 10, 1, 12, 1000", "No P-frame distance specified"},
        {"export anim avi " + mpg + ", 10, 10, 1", "No frames per second specified"},
        {"export anim avi " + mpg + ", 10, 10, 1, 10", "No bits per pixel specified"},
    };
    for (const auto& c : cases)
    {
        // Each text is said by one line only.
        EXPECT_EQ(Run(c.line), 16u) << c.line;
        EXPECT_NE(Messages().find(c.message), std::string::npos) << c.line << "\n" << Messages();
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.Path("b.gif"))));
}

TEST_F(ExportCommands, ImageCommandsLogTheLineThatRepeatsThem)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    const std::string log = m_folder.Path("images.pxc");
    // Logging starts after the plate is opened and before the commands, so that it covers both
    // rows.
    ASSERT_EQ(Run("log \"" + log + "\""), 256u) << Messages();
    const std::string one = m_folder.Path("one.png");
    const std::string all = m_folder.Path("all.png");
    const struct
    {
        std::string line;
        unsigned status;
        std::string message;
        std::string logged; // "" when the line is not logged
    } cases[] = {
        {"export image save \"" + one + "\", png, 40, 30, 255 0 0, 0 0 255", 256u,
         "Active view rendered to a png file: \"" + one +
             "\" (40 x 30), annotation color(255 0 0), background color(0 0 255)",
         "export image save \"" + one + "\", png, 40, 30, 255 0 0, 0 0 255"},
        // Without a window no view is drawn: nothing is written, and a
        // command that failed is not logged.
        {"export image saveall \"" + all + "\", png, 40, 30, 1 2 3", 16u,
         "Couldn't render the image: no viewport shows a view", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.line), c.status) << c.line << "\n" << Messages();
        EXPECT_NE(Messages().find(c.message), std::string::npos) << c.line << "\n" << Messages();
    }
    // Nothing has ended the logging yet, so a logged line must reach the file as soon as its
    // command is done.
    QFile file(QString::fromStdString(log));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    for (const auto& c : cases)
    {
        if (c.logged.empty())
        {
            // Searches for the part before the first comma, the command and its path, so the line
            // would be found even if it were logged with other arguments.
            EXPECT_EQ(text.find(c.line.substr(0, c.line.find(','))), std::string::npos)
                << c.line << "\n" << text;
        }
        else
        {
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.logged << "\n" << text;
        }
    }
}

TEST_F(ExportCommands, StlWritesTheShownPlate)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    // The path holds a comma and a blank and is given without quotes: this command takes the rest
    // of the line as the path instead of splitting it at commas.
    const std::string path = m_folder.Path("plate, copy.stl");
    EXPECT_EQ(Run("export stl " + path), 256u) << Messages();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("solid"));
    // The example's 5 x 5 quads, two triangles each.
    EXPECT_EQ(text.count("facet normal"), 50);
    // A corner of the plate, written in model coordinates with six decimals.
    EXPECT_TRUE(text.contains("vertex 100.000000 100.000000 0.000000"))
        << text.left(400).toStdString();
}

TEST_F(ExportCommands, VrmlTexturesSwitchOffOnlyOnOff)
{
    ASSERT_TRUE(OpenPlate()) << Messages();
    EXPECT_EQ(Run("vrml usetextures OFF"), 256u);
    // The setting belongs to the class, not to an object, so it outlasts this command, and an
    // exporter made afterwards starts with it.
    EXPECT_FALSE(NGCMExport::GetVrmlUseTextures());
    // The exports made from now on leave the textures out.
    EXPECT_FALSE(XJVRMLExporter().GetUseTextures());
    // Any word but "off", in whatever case, switches the textures on, so even "no" does, and with
    // the status of success. It also leaves them on for what runs later in the process.
    EXPECT_EQ(Run("vrml usetextures no"), 256u);
    EXPECT_TRUE(NGCMExport::GetVrmlUseTextures());
    EXPECT_NE(Messages().find("Textures for scalars in VRML files turned off."), std::string::npos);
}

} // namespace test_program_parts
