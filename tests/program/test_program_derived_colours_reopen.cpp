// Derived objects coloured by a scalar come back from a workspace as they
// were drawn: an iso-volume or iso-surface computed on a result with
// nothing mapped on it shows that result's fringe colours before the save
// and after the open, and one whose map was set to none stays plain.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <fstream>
#include <string>

namespace test_program_derived_colours_reopen
{
struct Drawn
{
    const char* name;
    const char* commands;
};

const Drawn kDrawn[] = {
    {"iso-volume computed", "isovolume new V15\nisovolume compute \"Von Mises stress\"\n"},
    {"iso-volume with bounds", "isovolume new V15\nisovolume compute \"Von Mises stress\"\n"
                               "isovolume minvalue 10\nisovolume maxvalue 30\n"},
    {"iso-volume mapped on none", "isovolume new V15\nisovolume compute \"Von Mises stress\"\n"
                                  "isovolume map none\n"},
    {"iso-surface computed", "isosurface new S15\nisosurface compute \"Von Mises stress\"\n"
                             "isosurface value 25\n"},
    {"iso-surface mapped on none", "isosurface new S15\nisosurface compute \"Von Mises stress\"\n"
                                   "isosurface value 25\nisosurface map none\n"},
    {"cut plane fringe", "cutplane new K1\ncutplane normal 1 0 0\n"
                         "cutplane fringe \"Von Mises stress\"\n"},
};

std::string Save(const char* file)
{
    return "export image save \"" + std::string(file) + "\", png, 320, 240\n";
}

QImage Read(const corvex_test::TempFolder& folder, const char* file)
{
    return QImage(QString::fromStdString(folder.Path(file))).convertToFormat(QImage::Format_RGB32);
}

int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}
} // namespace test_program_derived_colours_reopen

using namespace test_program_derived_colours_reopen;

TEST(ProgramDerivedColoursReopen, AnObjectColouredByAScalarComesBackAsDrawn)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Drawn& drawn : kDrawn)
    {
        SCOPED_TRACE(drawn.name);
        corvex_test::TempFolder folder("derived-colours-reopen");
        const program_process::Outcome saved = program_exports_support::RunOnPlate(
            folder,
            std::string(drawn.commands) + Save("before.png") + "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        std::ofstream(folder.Path("open.pxc"))
            << program_commands::Start(program_commands::OnError::Exit)
            << "project open \"w.pxp\"\n"
            << Save("after.png") << "exit\n";
        const program_process::Outcome opened =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        const QImage before = Read(folder, "before.png");
        const QImage after = Read(folder, "after.png");
        ASSERT_FALSE(before.isNull()) << saved.output;
        ASSERT_FALSE(after.isNull()) << opened.output;
        ASSERT_EQ(before.size(), after.size());
        EXPECT_EQ(Differing(before, after), 0);
    }
}

// The colours are the scalar's: without the scalar computed the object's
// pixels are of its one plain colour, so the round trip above compares
// pictures that hold fringes.
TEST(ProgramDerivedColoursReopen, AComputedIsoVolumeShowsFringeColours)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("derived-colours-fringes");
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, std::string(kDrawn[0].commands) + Save("fringes.png") + "isovolume map none\n" +
                    Save("plain.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage fringes = Read(folder, "fringes.png");
    const QImage plain = Read(folder, "plain.png");
    ASSERT_FALSE(fringes.isNull() || plain.isNull()) << run.output;
    EXPECT_GT(Differing(fringes, plain), 50);
}
