// The program exporting the animation of a three-state bar that carries a
// particle trace: with the particles not animated each image shows the next
// frame, as it does without the trace (the images were all of the first
// frame, only the trace changing), for the active view and for every view;
// with the particles animated the trace's steps are still images of their
// own.
// Exports one after another start on the first frame and draw the trace
// the same each time, and every frame gives its steps once. A frame the
// view is put on shows its own trace time: another view exported beside the
// active one, and the first frame after the animation is stopped and rewound;
// a state chosen after it shows its trace whole.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_program_animation_particle_export
{
using namespace program_exports_support;

// A row of hexahedra along x, each of the given length and a square
// section of the given side, over ten units in all, with three states, each
// with a velocity of 1 along the row at every node, so a trace seeded at its
// start runs its length.
std::string ThreeStateRowText(int elements, int side)
{
    const int length = 10 / elements;
    const std::string s = std::to_string(side);
    std::string text = "*XJF-1.00\n\n*NODES 1\n";
    const std::string corners[] = {"0 0", s + " 0", s + " " + s, "0 " + s};
    for (int x = 0; x <= elements; ++x)
        for (const std::string& yz : corners)
            text += std::to_string(x * length) + " " + yz + "\n";
    text += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Bar\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
            "%HEXAHEDRONS\n";
    for (int e = 0; e < elements; ++e)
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
        for (int n = 0; n < 4 * (elements + 1); ++n)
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

// A bar of ten unit hexahedra.
std::string ThreeStateBarText()
{
    return ThreeStateRowText(10, 1);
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

std::string GifExport(const std::string& name)
{
    return "export anim gif \"" + name + ".gif\", 320, 240, 1, 0, off, 10\n";
}

// The commands that export the three frames as "plain" and without the
// frame number as "unnumbered"; where those put the labels.
std::string LabelExports()
{
    return "animation setup 1, 3, 1, off\n" + GifExport("plain") + "view framenumber off\n" +
           GifExport("unnumbered") + "view framenumber on\n";
}

struct Labels
{
    std::vector<QImage> plain;
    std::vector<QImage> unnumbered;
    QRect number; // where the frame number stands
    QRect time;   // where the state's time stands
    QRect scene;  // the model and its trace, above both
};

void ReadLabels(corvex_test::TempFolder& folder, Labels& labels)
{
    labels.plain = GifFrames(folder.Path("plain.gif"));
    labels.unnumbered = GifFrames(folder.Path("unnumbered.gif"));
    ASSERT_EQ(labels.plain.size(), 3u);
    ASSERT_EQ(labels.unnumbered.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        labels.number |= Changed(labels.plain[k], labels.unnumbered[k]);
    // All that tells the unnumbered frames apart.
    const std::vector<QImage>& u = labels.unnumbered;
    labels.time = Changed(u[0], u[1]) | Changed(u[0], u[2]);
    ASSERT_FALSE(labels.number.isEmpty());
    ASSERT_FALSE(labels.time.isEmpty());
    ASSERT_FALSE(labels.number.intersects(labels.time));
    labels.scene = QRect(0, 0, u[0].width(), std::min(labels.number.top(), labels.time.top()));
}

// One export after another in one run: each starts on the first frame with
// that frame's time, whatever the one before left the view showing, and two
// exports of the same animation draw the same pictures.
TEST(ProgramAnimationParticleExport, ExportsStartOnTheFirstFrameAndDrawTheSameTwice)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-anim-particle-again");
    ASSERT_TRUE(WriteText(folder.Path("bar.xjf"), ThreeStateBarText()));
    const program_process::Outcome run =
        RunOpened(folder, "bar.xjf", "",
                  LabelExports() +
                      // The view is left on the last frame, the rebuilt
                      // animation on its first.
                      "animation setup 1, 3, 1, off\n" + GifExport("again") +
                      "particletrace new T, basic\n"
                      "particletrace singlepos 0.5 0.5 0.5\n"
                      "particletrace vector \"Velocity\"\n"
                      "animation setup 1, 3, 1, off\n" +
                      GifExport("trace") + GifExport("trace_again"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Labels labels;
    ASSERT_NO_FATAL_FAILURE(ReadLabels(folder, labels));

    // The first image carried the last frame's time under the number 1.
    const std::vector<QImage> again = GifFrames(folder.Path("again.gif"));
    ASSERT_EQ(again.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(Nearest(again[k], labels.unnumbered, labels.time), int(k)) << "image " << k + 1;
        EXPECT_EQ(Nearest(again[k], labels.plain, labels.number), int(k)) << "image " << k + 1;
    }

    // The second export of the trace is the first again, image for image,
    // and the trace stands whole in every frame (it was cut at its start in
    // the first frame, and in a frame no earlier picture had drawn).
    const std::vector<QImage> trace = GifFrames(folder.Path("trace.gif"));
    const std::vector<QImage> traceAgain = GifFrames(folder.Path("trace_again.gif"));
    ASSERT_EQ(trace.size(), 3u);
    ASSERT_EQ(traceAgain.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(Distance(trace[k], traceAgain[k], trace[k].rect()), 0) << "image " << k + 1;
        EXPECT_EQ(Nearest(trace[k], labels.unnumbered, labels.time), int(k)) << "image " << k + 1;
        EXPECT_EQ(Distance(trace[k], trace[2], labels.scene), 0) << "image " << k + 1;
    }
    // The trace is there to be seen.
    EXPECT_GT(Distance(trace[2], labels.plain[2], labels.scene), 0);
}

// A block of one hexahedron whose transient trace has pieces spanning no
// time in its first two frames: with the particles animated each frame
// still gives its four images, in order, and nothing is written twice (the
// first two frames gave one image each, and the last frame's images were
// written again to make up the count).
TEST(ProgramAnimationParticleExport, EveryFrameGivesItsStepsOnceWithTheParticlesAnimated)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-anim-particle-steps");
    ASSERT_TRUE(WriteText(folder.Path("block.xjf"), ThreeStateRowText(1, 10)));
    const program_process::Outcome run =
        RunOpened(folder, "block.xjf", "",
                  LabelExports() +
                      "particletrace new T, basic\n"
                      "particletrace singlepos 1 5 5\n"
                      "particletrace vector \"Velocity\"\n"
                      "particletrace transient on\n"
                      "animation setup 1, 3, 1, off\n"
                      "animation particletrace 4\n" +
                      GifExport("steps"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Labels labels;
    ASSERT_NO_FATAL_FAILURE(ReadLabels(folder, labels));

    const std::vector<QImage> steps = GifFrames(folder.Path("steps.gif"));
    ASSERT_EQ(steps.size(), 12u);
    for (size_t k = 0; k < steps.size(); ++k)
    {
        EXPECT_EQ(Nearest(steps[k], labels.unnumbered, labels.time), int(k / 4))
            << "image " << k + 1;
        for (size_t j = 0; j < k; ++j)
            EXPECT_GT(Distance(steps[k], steps[j], labels.number), 0)
                << "images " << j + 1 << " and " << k + 1;
    }
    // The trace runs on to the block's end in the last image.
    EXPECT_GT(Distance(steps[11], steps[8], labels.scene), 0);
}
// The box around the pixels of the region whose grey differs plainly
// between two pictures of one size.
QRect ChangedIn(const QImage& a, const QImage& b, const QRect& region)
{
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The block's transient trace seen from above, drawn thick.
std::string TransientTrace()
{
    return "particletrace new T, basic\n"
           "particletrace singlepos 1 5 5\n"
           "particletrace vector \"Velocity\"\n"
           "particletrace transient on\n"
           "particletrace linewidth 4\n";
}

// Two views of the block side by side, exported together: the second view
// is put on the active view's frame, and its trace is the active view's in
// every image, a dot where the trace has not moved on and the length of the
// block in the last frame (it kept the time of the frame it stood on before
// and showed the dot in every image).
TEST(ProgramAnimationParticleExport, AViewExportedBesideTheActiveOneShowsItsFramesTrace)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-anim-particle-views");
    ASSERT_TRUE(WriteText(folder.Path("block.xjf"), ThreeStateRowText(1, 10)));
    const program_process::Outcome run =
        RunOpened(folder, "block.xjf", "",
                  "view viewportcfg 2h\n"
                  "view activate \"View 2\"\n"
                  "view case \"Case 1\"\n"
                  "view navcube off\n"
                  "view viewfrom 0 0 1\n"
                  "view frame\n"
                  "view activate \"View 1\"\n"
                  "view navcube off\n"
                  "view viewfrom 0 0 1\n"
                  "view frame\n" +
                      TransientTrace() +
                      "animation setup 1, 3, 1, off, \"View 2\"\n"
                      "export anim gif \"trace.gif\", 640, 240, 1, 0, off, 10, all\n"
                      // The parts stay drawn as the trace left them.
                      "particletrace delete T\n"
                      "export anim gif \"plain.gif\", 640, 240, 1, 0, off, 10, all\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<QImage> plain = GifFrames(folder.Path("plain.gif"));
    const std::vector<QImage> trace = GifFrames(folder.Path("trace.gif"));
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(trace.size(), 3u);
    const int half = plain[0].width() / 2;
    const QRect left(0, 0, half, plain[0].height());
    const QRect right(half, 0, plain[0].width() - half, plain[0].height());
    for (size_t k = 0; k < 3; ++k)
    {
        const QRect active = ChangedIn(trace[k], plain[k], left);
        const QRect beside = ChangedIn(trace[k], plain[k], right);
        ASSERT_FALSE(active.isEmpty()) << "image " << k + 1;
        ASSERT_FALSE(beside.isEmpty()) << "image " << k + 1;
        EXPECT_NEAR(beside.width(), active.width(), 2) << "image " << k + 1;
        EXPECT_NEAR(beside.height(), active.height(), 2) << "image " << k + 1;
    }
    // The trace runs on to the block's end in the last frame.
    EXPECT_GT(ChangedIn(trace[2], plain[2], right).width(),
              4 * ChangedIn(trace[0], plain[0], right).width());
}

// An animation stopped and rewound stands on its first frame as the
// export's first image shows it, the trace a dot where it has not moved on
// yet (it was drawn at the last frame's time, run on to the block's end).
TEST(ProgramAnimationParticleExport, ARewoundAnimationShowsTheFirstFramesTrace)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-anim-particle-rewound");
    ASSERT_TRUE(WriteText(folder.Path("block.xjf"), ThreeStateRowText(1, 10)));
    const program_process::Outcome run =
        RunOpened(folder, "block.xjf", "",
                  "view viewfrom 0 0 1\n"
                  "view frame\n" +
                      TransientTrace() +
                      "animation setup 1, 3, 1, off\n"
                      "export anim gif \"trace.gif\", 320, 240, 1, 0, off, 10\n"
                      // The first stops the animation, the second rewinds it.
                      "animation stop\n"
                      "animation stop\n"
                      "export image save \"rewound.png\", png, 320, 240\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<QImage> trace = GifFrames(folder.Path("trace.gif"));
    ASSERT_EQ(trace.size(), 3u);
    const QImage rewound = QImage(QString::fromStdString(folder.Path("rewound.png")))
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rewound.size(), trace[0].size()) << run.output;
    // The last frame's trace is not the first's, and the rewound picture is
    // the first.
    ASSERT_GT(Distance(trace[2], trace[0], trace[0].rect()), 100);
    EXPECT_LT(Distance(rewound, trace[0], trace[0].rect()), 5);
}

// A state chosen after an animation, stopped and rewound on its first
// frame, rebuilds the model of that state alone: its still picture has no
// trace time and shows the incremental trace whole, as with the attribute
// off, transient or not (it kept the first frame's time and showed the last
// state's trace cut there, a few markers).
TEST(ProgramAnimationParticleExport, AStateChosenAfterAnAnimationShowsTheTraceWhole)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const char* transient : {"on", "off"})
    {
        SCOPED_TRACE(std::string("transient ") + transient);
        corvex_test::TempFolder folder("program-anim-particle-laststate");
        ASSERT_TRUE(WriteText(folder.Path("block.xjf"), ThreeStateRowText(1, 10)));
        const program_process::Outcome run =
            RunOpened(folder, "block.xjf", "",
                      "view viewfrom 0 0 1\n"
                      "view frame\n" +
                          TransientTrace() + "particletrace transient " + transient +
                          "\n"
                          "animation setup 1, 3, 1, off\n"
                          "export anim gif \"trace.gif\", 320, 240, 1, 0, off, 10\n"
                          "animation stop\n"
                          "animation stop\n"
                          "result laststate\n"
                          "export image save \"incremental.png\", png, 320, 240\n"
                          "particletrace incremental off\n"
                          "export image save \"whole.png\", png, 320, 240\n"
                          "particletrace delete T\n"
                          "export image save \"none.png\", png, 320, 240\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(GifFrames(folder.Path("trace.gif")).size(), 3u);
        const auto load = [&folder](const char* name)
        {
            return QImage(QString::fromStdString(folder.Path(name)))
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage incremental = load("incremental.png");
        const QImage whole = load("whole.png");
        const QImage none = load("none.png");
        ASSERT_FALSE(none.isNull()) << run.output;
        ASSERT_EQ(incremental.size(), none.size());
        ASSERT_EQ(whole.size(), none.size());
        // The whole trace runs the block's length, and the incremental one
        // is it.
        EXPECT_GT(Changed(whole, none).width(), none.width() / 3);
        EXPECT_TRUE(Changed(incremental, whole).isEmpty());
    }
}
} // namespace test_program_animation_particle_export
