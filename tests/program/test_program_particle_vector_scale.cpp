// The arrows a particle trace maps take their length from the vector
// result's settings when those scale absolutely, as the part's arrows do,
// and from the trace's own factor when they scale relatively. Seen from
// above: a trace seeded at x = 2 runs along y through a block, and the
// mapped result points along x with length 1, so the arrows reach from
// x = 2 to 2 + the factor. A picture scaled by the settings is the one
// the trace's own factor of that size draws.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <string>

namespace test_program_particle_vector_scale
{

// One hexahedron on 0..10; "Velocity" (0, 1, 0) traces, "Side" (1, 0, 0)
// is mapped as arrows.
const char* const kBlock =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n"
    "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n"
    "0 1 0\n0 1 0\n0 1 0\n0 1 0\n0 1 0\n0 1 0\n0 1 0\n0 1 0\n\n"
    "*RESULTS 2\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n"
    "1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
    "%REF_TIME\n\n"
    "*CORVEXVECTOR 1\n%NAME \"Velocity\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n"
    "1\n\n"
    "*CORVEXVECTOR 2\n%NAME \"Side\"\n%RESULT_ID #2\n%STEP 1\n%STEPNAME \"Time 1\"\n"
    "2\n\n";

// The width of the box round the pixels of the arrows' green; 0 when
// there are none.
int GreenWidth(const QImage& image)
{
    const program_pictures::PixelBox box = program_pictures::BoxOf(
        image, [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 100 && qBlue(p) < 100; });
    return box.right < 0 ? 0 : box.right - box.left + 1;
}

QImage Load(corvex_test::TempFolder& folder, const std::string& name)
{
    return program_pictures::Load(folder.Path(name));
}

TEST(ProgramParticleVectorScale, ArrowsFollowTheSettingsThatScaleAbsolutely)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("particle-vector-scale");
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("block.xjf"), kBlock));
    // Each picture after the commands of its row and of the rows before;
    // the trace's own factors first, to compare with.
    struct Case
    {
        const char* picture;
        const char* commands;
        const char* drawnAs; // the picture it is drawn as, or none
    } cases[] = {
        {"own1.png", "", nullptr},
        {"own2.png", "particletrace vectorscalefactor 2\n", nullptr},
        {"own3.png", "particletrace vectorscalefactor 3\n", nullptr},
        {"own05.png", "particletrace vectorscalefactor 0.5\n", nullptr},
        {"absolute2.png", "vector mode absolute\nvector scaleabsolute 2\n", "own2.png"},
        {"absolute3.png", "vector scaleabsolute 3\n", "own3.png"},
        // Scaled absolutely, the trace's own factor does not count ...
        {"absolute3own1.png", "particletrace vectorscalefactor 1\n", "own3.png"},
        // ... and scaled relatively it does again.
        {"relative.png", "vector mode relative\n", "own1.png"},
    };
    std::string commands = "view viewfrom 0 0 1\n"
                           "particletrace new T, basic\n"
                           "particletrace singlepos 2 1 5\n"
                           "particletrace vector \"Velocity\"\n"
                           "particletrace map vector \"Side\"\n"
                           "particletrace vectors on\n"
                           "vector select \"Side\"\n"
                           "vector color 0 255 0\n";
    for (const Case& c : cases)
        commands += std::string(c.commands) + "export image save \"" + c.picture +
                    "\", png, 400, 300\n";
    commands += "particletrace vectors off\n"
                "export image save \"none.png\", png, 400, 300\n";
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "block.xjf", "", commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;

    // Nothing else in the picture has the arrows' colour, and the arrows
    // of the trace's own factors grow with them.
    EXPECT_EQ(GreenWidth(Load(folder, "none.png")), 0) << run.output;
    const int w05 = GreenWidth(Load(folder, "own05.png"));
    const int w1 = GreenWidth(Load(folder, "own1.png"));
    const int w2 = GreenWidth(Load(folder, "own2.png"));
    const int w3 = GreenWidth(Load(folder, "own3.png"));
    EXPECT_GT(w05, 3);
    EXPECT_GT(w1, w05 + 3);
    EXPECT_GT(w2, w1 + 10);
    EXPECT_GT(w3, w2 + 10);

    for (const Case& c : cases)
    {
        if (!c.drawnAs)
            continue;
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(program_pictures::PixelsApart(Load(folder, c.picture), Load(folder, c.drawnAs)),
                  0)
            << "not drawn as " << c.drawnAs << ": arrows " << GreenWidth(Load(folder, c.picture))
            << " wide, not " << GreenWidth(Load(folder, c.drawnAs));
    }
}

} // namespace test_program_particle_vector_scale
