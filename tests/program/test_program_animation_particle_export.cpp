// The program exporting the animation of a three-state bar that carries a
// particle trace: with the particles not animated each image shows the next
// frame, as it does without the trace (the images were all of the first
// frame, only the trace changing), for the active view and for every view;
// with the particles animated the trace's steps are still images of their
// own.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_program_animation_particle_export
{
using namespace program_exports_support;

// A bar of ten unit hexahedra along x with three states, each with a
// velocity of 1 along the bar at every node, so a trace seeded at its start
// runs its length.
std::string ThreeStateBarText()
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n";
    for (int x = 0; x <= 10; ++x)
        for (const char* yz : {"0 0", "1 0", "1 1", "0 1"})
            text += std::to_string(x) + " " + yz + "\n";
    text += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Bar\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
            "%HEXAHEDRONS\n";
    for (int e = 0; e < 10; ++e)
    {
        const int a = 4 * e + 1;
        const int b = a + 4;
        text += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(b + 1) + " " +
                std::to_string(a + 1) + " " + std::to_string(a + 3) + " " +
                std::to_string(b + 3) + " " + std::to_string(b + 2) + " " +
                std::to_string(a + 2) + "\n";
    }
    for (int r = 1; r <= 3; ++r)
    {
        text += "\n*RESULTS " + std::to_string(r) + "\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n";
        for (int n = 0; n < 44; ++n)
            text += "1 0 0\n";
    }
    std::string geometry = "\n*CORVEXGEOMETRY 1\n";
    std::string states = "\n*CORVEXSTATEINFO 1\n";
    std::string velocity = "\n*CORVEXVECTOR 1\n%NAME \"Velocity\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 3; ++s)
    {
        const std::string step = std::to_string(s);
        const std::string name = "\"Time " + step + "\"\n";
        geometry += "%STEP " + step + "\n%STEPNAME " + name + "%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
        states += "%STATE_ID " + step + "\n%STEP " + step + "\n%STATE_NAME " + name +
                  "%REF_VALUE " + step + "\n%REF_TIME\n";
        velocity += "%STEP " + step + "\n%STEPNAME " + name + step + "\n";
    }
    return text + geometry + states + velocity;
}

std::vector<QImage> GifFrames(const std::string& path)
{
    std::vector<QImage> frames;
    QImageReader reader(QString::fromStdString(path));
    QImage frame;
    while (reader.read(&frame))
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    return frames;
}

// The box around the pixels where two pictures of one size differ.
QRect Changed(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; a.size() == b.size() && y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The pixels of the box whose grey differs plainly between two pictures
// (the colours of two animated files may be reduced apart).
int Distance(const QImage& a, const QImage& b, const QRect& box)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64 ? 1 : 0;
    return count;
}

// The index of the picture of the list nearest to one in the box.
int Nearest(const QImage& image, const std::vector<QImage>& list, const QRect& box)
{
    int best = -1;
    for (size_t k = 0; k < list.size(); ++k)
        if (best < 0 || Distance(image, list[k], box) < Distance(image, list[best], box))
            best = int(k);
    return best;
}

TEST(ProgramAnimationParticleExport, EachImageShowsItsFrameWithATraceAndItsStepsWhenAnimated)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-anim-particle");
    ASSERT_TRUE(WriteText(folder.Path("bar.xjf"), ThreeStateBarText()));
    // Each export in the active view and in every view.
    const auto exports = [](const std::string& name)
    {
        return "export anim gif \"" + name + ".gif\", 320, 240, 1, 0, off, 10\n" +
               "export anim gif \"" + name + "_all.gif\", 320, 240, 1, 0, off, 10, all\n";
    };
    const program_process::Outcome run = RunOpened(
        folder, "bar.xjf", "",
        "animation setup 1, 3, 1, off\n" + exports("plain") + "view framenumber off\n" +
            exports("unnumbered") + "view framenumber on\n"
            "particletrace new T, basic\n"
            "particletrace singlepos 0.5 0.5 0.5\n"
            "particletrace vector \"Velocity\"\n"
            "animation setup 1, 3, 1, off\n" +
            exports("trace") + "animation particletrace 4\n" + exports("steps"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const std::string views : {"", "_all"})
    {
        SCOPED_TRACE(views);
        const std::vector<QImage> plain = GifFrames(folder.Path("plain" + views + ".gif"));
        const std::vector<QImage> unnumbered =
            GifFrames(folder.Path("unnumbered" + views + ".gif"));
        ASSERT_EQ(plain.size(), 3u);
        ASSERT_EQ(unnumbered.size(), 3u);
        // Where the frame number stands: far from the bar and its trace.
        QRect number;
        for (size_t k = 0; k < 3; ++k)
            number |= Changed(plain[k], unnumbered[k]);
        ASSERT_FALSE(number.isEmpty());
        // Without the trace the three frames are numbered apart.
        EXPECT_GT(Distance(plain[0], plain[2], number), 5);

        // The images of the trace's export carry the same numbers, one
        // frame each.
        const std::vector<QImage> trace = GifFrames(folder.Path("trace" + views + ".gif"));
        ASSERT_EQ(trace.size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(Nearest(trace[k], plain, number), int(k)) << "image " << k + 1;

        // Four trace steps in each of the three frames: twelve images, each
        // numbered apart from the one before it.
        const std::vector<QImage> steps = GifFrames(folder.Path("steps" + views + ".gif"));
        ASSERT_EQ(steps.size(), 12u);
        for (size_t k = 1; k < steps.size(); ++k)
            EXPECT_GT(Distance(steps[k], steps[k - 1], number), 0) << "image " << k + 1;
    }
}
} // namespace test_program_animation_particle_export
