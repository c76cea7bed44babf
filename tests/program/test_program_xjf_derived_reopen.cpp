// A view exported as its data model (XJF without the polygon switch) and
// opened again: the cut plane with its fringes and the iso-surface come
// back from the file's settings as the session that wrote it showed them,
// and they are computed again from the model, so the cut plane still
// moves. The reopened file lies in a folder of its own under the same name, so
// the pictures' titles agree and the two sessions' pictures can be
// compared pixel by pixel.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_two_scalar_block.h"

#include <QImage>

#include <fstream>
#include <string>

namespace test_program_xjf_derived_reopen
{
// Pixels that differ between the two images; -1 when either does not read
// or the sizes differ.
int DifferingPixels(const std::string& a, const std::string& b)
{
    const QImage first(QString::fromStdString(a));
    const QImage second(QString::fromStdString(b));
    if (first.isNull() || second.isNull() || first.size() != second.size())
        return -1;
    int n = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            n += first.pixel(x, y) != second.pixel(x, y);
    return n;
}

const char* const kLookAndMove = "view viewfrom 1 1 1\n"
                                 "export image save \"at5.png\", png, 320, 240\n"
                                 "cutplane point 5 5 1\n"
                                 "export image save \"at1.png\", png, 320, 240\n";

TEST(ProgramXjfDerivedReopen, TheDataModelFileBringsBackItsLiveCutPlaneAndIsoSurface)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-derived-reopen");
    std::ofstream(folder.Path("two.xjf")) << program_two_scalar_block::kTwoScalarBlock;
    corvex_test::TempFolder reopened("xjf-derived-reopened");

    const program_process::Outcome first =
        program_exports_support::RunOpened(folder, "two.xjf", "",
                                           "result fringes Pressure\n"
                                           "cutplane new\n"
                                           "cutplane normal 0 0 1\n"
                                           "cutplane point 5 5 5\n"
                                           "isosurface new\n"
                                           "isosurface compute Height\n"
                                           "isosurface value 2\n"
                                           "export xjf \"" +
                                               reopened.Path("two.xjf") +
                                               "\", bin\n"
                                               "export xjf \"view_asc.xjf\", asc\n"
                                               "export xjf \"poly_asc.xjf\", asc, off, on\n" +
                                               kLookAndMove);
    ASSERT_EQ(first.exitCode, 0) << first.output;

    // The polygon model stores the derived objects as they look, and so
    // does a text data model, which has no settings blocks to compute them
    // again from; the binary data model brings them back live (below).
    for (const char* name : {"poly_asc.xjf", "view_asc.xjf"})
    {
        const std::string bytes = program_exports_support::ReadFile(folder.Path(name));
        EXPECT_NE(bytes.find("%CUTPLANE"), std::string::npos) << name;
        EXPECT_NE(bytes.find("%ISOSURFACE"), std::string::npos) << name;
    }
    ASSERT_FALSE(program_exports_support::ReadFile(reopened.Path("two.xjf")).empty());

    const program_process::Outcome again =
        program_exports_support::RunOpened(reopened, "two.xjf", "", kLookAndMove);
    ASSERT_EQ(again.exitCode, 0) << again.output;

    // Moving the plane changes a good part of the picture ...
    const int moved = DifferingPixels(folder.Path("at5.png"), folder.Path("at1.png"));
    EXPECT_GT(moved, 3000);
    // ... and the reopened file shows what the session showed, before the
    // move and after it: the plane where it was with its fringes, the
    // iso-surface and its legend. A few pixels may differ (the date).
    for (const char* name : {"at5.png", "at1.png"})
    {
        const int differing = DifferingPixels(folder.Path(name), reopened.Path(name));
        EXPECT_GE(differing, 0) << name;
        EXPECT_LT(differing, 200) << name;
    }
    EXPECT_GT(DifferingPixels(reopened.Path("at5.png"), reopened.Path("at1.png")), 3000);
}
} // namespace test_program_xjf_derived_reopen
