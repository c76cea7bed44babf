// The Qt layer's writers go through the output file: the name asked of the
// output guard is the one really written (an extension completed), and a
// refused name, an unknown format or a full disk leave the file that stood
// there byte for byte, with no temporary left and the failure reported.
#include "qt_test_app.h"

#include "XJGSystemDetailsDialog.h"
#include "XJPropertyGroupFile.h"
#include "XJQImageSave.h"
#include "XJQPrintDialog.h"
#include "XJQRGBImage.h"
#include "XJQwtPlot.h"

#include "XJOOutputFile.h"
#include "XJOPropertyGroupAPI.h"

#include "common/corvex_file_size_limit.h"
#include "common/corvex_test_env.h"

#include <dirent.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_qt_output_files
{

using Bytes = std::vector<uint8_t>;

// Longer than the limit below: a write that cut it would show.
Bytes OldBytes()
{
    Bytes bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<uint8_t>('a' + i % 26));
    return bytes;
}

// Files may grow to 1 KB: a write past it fails as on a full disk.
struct FileSizeLimit : corvex_test::FileSizeLimit
{
    FileSizeLimit() : corvex_test::FileSizeLimit(1024) {}
};

std::string g_refused;

XJString RefuseOne(const XJString& fileName)
{
    return std::string(~fileName) == g_refused ? XJString("The file is read by a database")
                                               : XJString("");
}

// Noise, top row first: no format squeezes it below the limit.
bool NoisyImage(XJQRGBImage& image)
{
    if (!image.Alloc(96, 96, false))
        return false;
    uint32_t state = 777;
    uint8_t* data = image.GetData();
    for (int i = 0; i < 96 * 96 * 3; ++i)
    {
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<uint8_t>(state >> 16);
    }
    return true;
}

struct Writer
{
    const char* what;
    // The name the writer is given and the one it really writes.
    const char* typed;
    const char* written;
    bool large;
    // The error text it reports, when it has one; null otherwise.
    std::function<bool(const std::string& typed, XJString* error)> write;
};

bool SaveImage(const std::string& typed, const char* format, XJString* error)
{
    XJQRGBImage image;
    return NoisyImage(image) &&
           XJQSaveImage(&image, XJString(typed.c_str()), XJString(format), error);
}

const std::vector<Writer>& Writers()
{
    static const std::vector<Writer> writers = {
        {"image through Qt, extension completed", "picture", "picture.jpg", true,
         [](const std::string& t, XJString* e) { return SaveImage(t, "jpg", e); }},
        // Qt's PNG writer keeps its row buffers when the disk fills: that
        // case goes as JPEG above.
        {"PNG image through Qt, extension completed", "snap", "snap.png", false,
         [](const std::string& t, XJString* e) { return SaveImage(t, "png", e); }},
        {"image through the engine, extension completed", "picture", "picture.tif", true,
         [](const std::string& t, XJString* e) { return SaveImage(t, "TIF", e); }},
        {"image named as typed", "shot.jpg", "shot.jpg", true,
         [](const std::string& t, XJString* e) { return SaveImage(t, "", e); }},
        {"image in a format no writer has", "plate", "plate.xjf", false,
         [](const std::string& t, XJString* e) { return SaveImage(t, "xjf", e); }},
        {"image of the Qt image class", "qt.jpg", "qt.jpg", true,
         [](const std::string& t, XJString*)
         {
             XJQRGBImage image;
             return NoisyImage(image) &&
                    image.Save(XJQRGBImage::FormatFromName("JPEG"), XJString(t.c_str()));
         }},
        {"plot image under the dialog's filter", "plot", "plot.png", false,
         [](const std::string& t, XJString*)
         {
             XJQwtPlot plot;
             plot.resize(200, 150);
             return plot.SaveImageWithFilter(XJString(t.c_str()), "*.png");
         }},
        {"property group dump", "groups.bin", "groups.bin", true,
         [](const std::string& t, XJString*)
         {
             XJPropertyGroupAPI top;
             XJPropertyGroupAPI* group = top.AddCreateGroup(0, 101);
             for (int i = 0; i < 200; ++i)
                 group->SetString(9000 + i, XJString("a value long enough"), false);
             return XJWritePropertyGroupFile(XJString(t.c_str()), top);
         }},
        {"info window page", "info.html", "info.html", true,
         [](const std::string& t, XJString*)
         {
             XJQTextBrowser browser;
             browser.setPlainText(QString(4000, QChar('x')));
             return browser.SaveHTML(XJString(t.c_str()));
         }},
        {"system details report", "details.txt", "details.txt", true,
         [](const std::string& t, XJString*)
         {
             XJGSystemDetailsDialog dialog(nullptr);
             for (int i = 0; i < 60; ++i)
                 dialog.AddCustomVersionInfo(XJString::Format("Module %d", i),
                                             XJString("a version text of some length"));
             return dialog.SaveDetails(XJString(t.c_str()));
         }},
    };
    return writers;
}

class QtOutputFiles : public ::testing::Test
{
  protected:
    void SetUp() override { m_folder.reset(new corvex_test::TempFolder("qt_output_")); }
    void TearDown() override
    {
        XJSetOutputGuard(nullptr);
        g_refused.clear();
    }
    std::unique_ptr<corvex_test::TempFolder> m_folder;
};

TEST_F(QtOutputFiles, TheGuardIsAskedForTheNameReallyWrittenAndItsRefusalKeepsTheFile)
{
    QT_TEST_REQUIRE_APP();
    for (const Writer& w : Writers())
    {
        SCOPED_TRACE(w.what);
        const std::string written = m_folder->Path(w.written);
        corvex_test::WriteBytes(written, OldBytes());
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        g_refused = written;
        XJSetOutputGuard(&RefuseOne);
        XJString error;
        EXPECT_FALSE(w.write(m_folder->Path(w.typed), &error));
        XJSetOutputGuard(nullptr);
        EXPECT_EQ(corvex_test::ReadBytes(written), OldBytes());
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
        // The image savers answer with the guard's own words.
        if (!error.IsEmpty())
        {
            EXPECT_EQ(std::string(~error), "The file is read by a database");
        }
    }
}

TEST_F(QtOutputFiles, AFullDiskKeepsTheFileAndIsReportedAsAFailure)
{
    QT_TEST_REQUIRE_APP();
    for (const Writer& w : Writers())
    {
        if (!w.large)
            continue;
        SCOPED_TRACE(w.what);
        const std::string written = m_folder->Path(w.written);
        corvex_test::WriteBytes(written, OldBytes());
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        bool saved = true;
        {
            FileSizeLimit limit;
            saved = w.write(m_folder->Path(w.typed), nullptr);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(corvex_test::ReadBytes(written), OldBytes());
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

TEST_F(QtOutputFiles, AFormatNoWriterHasLeavesTheFileThatStoodThere)
{
    QT_TEST_REQUIRE_APP();
    // The case: a plot image named after the open model, in its
    // format; and a picture given a format word Qt does not know.
    struct Case
    {
        const char* typed;
        const char* format;
        const char* written;
    };
    const Case cases[] = {{"plate", "xjf", "plate.xjf"},
                          {"picture.png", "NOPE", "picture.png"},
                          {"picture.png", "TIFFF", "picture.png"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const std::string written = m_folder->Path(c.written);
        corvex_test::WriteBytes(written, OldBytes());
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        XJString error;
        EXPECT_FALSE(SaveImage(m_folder->Path(c.typed), c.format, &error));
        EXPECT_EQ(std::string(~error), "Error saving image to file " + written + ".");
        EXPECT_EQ(corvex_test::ReadBytes(written), OldBytes());
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

TEST_F(QtOutputFiles, AWriteLetThroughReplacesTheFileAndLeavesNoTemporary)
{
    QT_TEST_REQUIRE_APP();
    g_refused = m_folder->Path("elsewhere.png");
    XJSetOutputGuard(&RefuseOne);
    for (const Writer& w : Writers())
    {
        if (std::string(w.written) == "plate.xjf")
            continue; // no writer for that format
        SCOPED_TRACE(w.what);
        const std::string written = m_folder->Path(w.written);
        corvex_test::WriteBytes(written, OldBytes());
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        XJString error;
        EXPECT_TRUE(w.write(m_folder->Path(w.typed), &error)) << ~error;
        const Bytes now = corvex_test::ReadBytes(written);
        EXPECT_FALSE(now.empty());
        EXPECT_NE(now, OldBytes());
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

} // namespace test_qt_output_files
