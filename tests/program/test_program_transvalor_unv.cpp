// The per-part universal files from the program itself: a command file opens
// a model of two parts, exports them with "export partstransvalorunv" and
// exits; the kit's universal-file reader reads each file back.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include "vdm_sdrclib.h"
#include "vis_connect.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_transvalor_unv
{
// An unset DISPLAY and an empty one both count as no display; the null test must come first, since
// display[0] reads through the pointer.
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// A shell strip of two quadrilaterals (PLATE) and a tetrahedron (PUNCH).
const char* const kModel = "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n"
                           "1 0 0 0\n2 1 0 0\n3 2 0 0\n4 0 1 0\n5 1 1 0\n6 2 1 0\n"
                           "7 0 0 2\n8 1 0 2\n9 0 1 2\n10 0 0 3\n\n"
                           "*ELEMENTS 1\n%NODES #1\n%NAME \"PLATE\"\n%WITH_ID\n%MAP_NODE_IDS\n"
                           "%PART_ID 1\n%QUADS\n1 1 2 5 4\n2 2 3 6 5\n\n"
                           "*ELEMENTS 2\n%NODES #1\n%NAME \"PUNCH\"\n%WITH_ID\n%MAP_NODE_IDS\n"
                           "%PART_ID 2\n%TETRAHEDRONS\n3 7 8 9 10\n\n"
                           "*CORVEXGEOMETRY 1\n%NAME \"Two parts\"\n%STEP 1\n%ELEMENTS\n1\n2\n";

TEST(ProgramTransvalorUnv, ACommandFileWritesOneReadableFilePerPart)
{
    if (!HaveDisplay())
    {
        // Under CI a missing display fails the test, so the check can't drop out unnoticed;
        // elsewhere it is skipped. Both macros return from the test, so nothing below runs without
        // a display.
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_unv");
    const std::string model = folder.Path("parts.xjf");
    // The temporary stream closes at the end of the statement, so the model is fully on disk
    // before the program starts.
    std::ofstream(model) << kModel;
    // A prefix, not a file: the part's name and ".unv" follow it, as in "out_PLATE.unv".
    const std::string base = folder.Path("out_");
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\n"
        << "database add \"" << model << "\"\ncase activeselect\ncase database parts\n"
        << "export partstransvalorunv \"" << base << "\", on, off\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The model's ten nodes share one block, but each file should hold just those its part uses: 6
    // for the strip, whose two quadrilaterals share an edge, and 4 for the tetrahedron.
    const struct
    {
        const char* name;
        int nodes;
        int elements;
        int shape; // the kit's shape code of the elements
    } parts[] = {{"PLATE", 6, 2, 3}, {"PUNCH", 4, 1, 4}};
    for (const auto& part : parts)
    {
        const std::string path = base + part.name + ".unv";
        vdm_SDRCLib* lib = vdm_SDRCLibBegin();
        vdm_SDRCLibOpen(lib, 0, path.c_str(), VDM_SDRCLIB_TYPE);
        EXPECT_EQ(lib->frame.ierr, 0) << path << "\n" << run.output;
        // A file that failed to open is neither queried nor closed, but the library object from
        // vdm_SDRCLibBegin is still ended below, and the loop goes on to the next part.
        if (lib->frame.ierr == 0)
        {
            EXPECT_EQ(lib->frame.numnp, part.nodes) << part.name;
            EXPECT_EQ(lib->frame.numel, part.elements) << part.name;
            // Element numbers start at 1, so numel itself is included.
            for (int e = 1; e <= lib->frame.numel; ++e)
            {
                int shape = 0, maxi = 0, maxj = 0, maxk = 0;
                vis_ConnectTopology(lib->frame.connect, e, &shape, &maxi, &maxj, &maxk);
                EXPECT_EQ(shape, part.shape) << part.name << " element " << e;
            }
            vdm_SDRCLibClose(lib);
        }
        vdm_SDRCLibEnd(lib);
        // The header names the file and the program.
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // rfind from position 0 matches only at the very start, so this is a prefix test; an
        // unreadable file gives empty text and fails here.
        EXPECT_EQ(text.str().rfind("    -1\n   151\n" + path + "\nCorvex Pelta Results\n", 0), 0u)
            << text.str().substr(0, 200);
    }
}
} // namespace test_program_transvalor_unv
