// Notes made by "annotation new" kept through a saved and reopened project:
// one placed on a node and showing its text, one whose position was never
// set. The project opens without an error, the note is drawn where it was,
// and a project saved again holds both notes as they were.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_project_values.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <map>
#include <string>

namespace test_program_annotation_project
{

QImage Load(const std::string& path)
{
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Pixels of the note label's box colour.
int LabelPixels(const QImage& image)
{
    const QRgb box = qRgb(255, 255, 204) & 0xffffff;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == box)
                ++n;
    return n;
}

// Share of pixels of two pictures of one size differing by more than 8.
double ShareDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return double(differing) / double(a.width() * a.height());
}

TEST(ProgramAnnotationProject, NotesComeBackFromASavedProject)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("annotation-project");
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "export image save \"none.png\", png, 320, 240\n"
                "annotation new Placed, note\n"
                "annotation note anchor node 5\n"
                "annotation notetype text\n"
                "annotation text Hello\n"
                "annotation new Unplaced, note\n"
                "export image save \"before.png\", png, 320, 240\n"
                "project saveas \"notes.pxp\"\n"
                "project close\n"
                "project open \"notes.pxp\"\n"
                "export image save \"after.png\", png, 320, 240\n"
                "project saveas \"again.pxp\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Item not found."), std::string::npos) << run.output;

    const QImage none = Load(folder.Path("none.png"));
    const QImage before = Load(folder.Path("before.png"));
    const QImage after = Load(folder.Path("after.png"));
    ASSERT_FALSE(none.isNull() || before.isNull() || after.isNull()) << run.output;
    EXPECT_EQ(LabelPixels(none), 0);
    EXPECT_GT(LabelPixels(before), 50) << "the note's label";
    EXPECT_GT(LabelPixels(after), 50) << "the reopened note's label";
    EXPECT_LT(ShareDiffering(before, after), 0.001);

    for (const char* saved : {"notes.pxp", "again.pxp"})
    {
        SCOPED_TRACE(saved);
        const std::string path = folder.Path(saved);
        std::map<int, std::string> placed =
            program_project_values::PropertyValues(path, "Annotation", "Placed");
        std::map<int, std::string> unplaced =
            program_project_values::PropertyValues(path, "Annotation", "Unplaced");
        EXPECT_EQ(placed[304], "Hello");
        // Node 5 by its id, found as the fifth node of the plate's part.
        EXPECT_EQ(placed[305].substr(0, 8), "1 -1 5 1") << placed[305];
        EXPECT_EQ(unplaced[305], "1 -1 -1 0 -1 -1 -1 -1 -1 255");
    }
}

} // namespace test_program_annotation_project
