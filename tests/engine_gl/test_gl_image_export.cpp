// The first picture end to end: a text XJF plate opened through the data
// manager, generated into a frame set, shown in a view and exported off
// screen as PPM; backgrounds and the empty view by their exported pixels;
// the exporter's refusals and what it gives back to the view.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJODrawContext.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOImageExport.h"
#include "XJOTrace.h"
#include "XJORGBImage.h"
#include "XJORenderTexture.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXErrorTrap.h"

#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_gl_image_export
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::RGB;

// A 2 x 2 plate of unit quads in z = 0; element i carries the value i - 1.
const char* const kPlate = "*XJF-1.00\n"
                           "\n"
                           "*NODES 1\n"
                           "%WITH_ID\n"
                           "1 0 0 0\n2 1 0 0\n3 2 0 0\n"
                           "4 0 1 0\n5 1 1 0\n6 2 1 0\n"
                           "7 0 2 0\n8 1 2 0\n9 2 2 0\n"
                           "\n"
                           "*ELEMENTS 1\n"
                           "%NODES #1\n"
                           "%NAME \"Plate\"\n"
                           "%WITH_ID\n"
                           "%MAP_NODE_IDS\n"
                           "%PART_ID 1\n"
                           "%QUADS\n"
                           "1 1 2 5 4\n2 2 3 6 5\n3 4 5 8 7\n4 5 6 9 8\n"
                           "\n"
                           "*CORVEXGEOMETRY 1\n"
                           "%NAME \"Plate model\"\n"
                           "%STEP 1\n"
                           "%ELEMENTS\n"
                           "1\n"
                           "\n"
                           "*CORVEXSCALAR 1\n"
                           "%NAME \"Value\"\n"
                           "%RESULT_ID #1\n"
                           "%STEP 1\n"
                           "101\n"
                           "\n"
                           "*RESULTS 101\n"
                           "%WITH_ID\n"
                           "%DIMENSION 1\n"
                           "%PER_ELEMENT #1\n"
                           "1 0\n2 1\n3 2\n4 3\n";

// A PPM file read back: pixels top row first.
struct Picture
{
    // Size from the file's header. Read can fail after filling these in, so they count only when
    // it returned true.
    int width = 0;
    int height = 0;
    std::string pixels;

    // Parses the text header (magic, comment lines, width, height, maximum) and then takes the
    // rest as raw RGB triples. Returns false on a wrong header or a file that ends too early.
    bool Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        in >> magic;
        if (magic != "P6")
            return false;
        in >> std::ws;
        // Skips comment lines between the magic and the size; peek leaves the first digit of the
        // width in the stream.
        while (in.peek() == '#')
        {
            std::string comment;
            std::getline(in, comment);
        }
        int maxValue = 0;
        in >> width >> height >> maxValue;
        // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace in
        // general would also swallow leading pixel bytes that happen to be 10 or 32.
        in.get();
        // A maximum of 255 means one byte per channel, which the size computed below depends on.
        if (!in || maxValue != 255 || width <= 0 || height <= 0)
            return false;
        pixels.resize(size_t(width) * height * 3);
        in.read(&pixels[0], std::streamsize(pixels.size()));
        // A short read sets the stream's fail bit, so a truncated file gives false here.
        return bool(in);
    }
    // x from the left, y from the bottom as GL counts.
    RGB At(int x, int y) const
    {
        // Turns the bottom-up y into a top-down row. In a 64 x 48 picture At(0, 0) reads row 47,
        // byte 47 * 64 * 3 = 9024. There is no range check; the caller keeps x and y inside the
        // picture.
        const size_t i = (size_t(height - 1 - y) * width + x) * 3;
        return RGB{(unsigned char)pixels[i], (unsigned char)pixels[i + 1],
                   (unsigned char)pixels[i + 2]};
    }
};

// Gives each test its own engine instance with one view that has no window yet. Tests fill the
// view through OpenPlate or leave it empty, then render it through an XJImageExporter.
class GlImageExport : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // Worker threads left at exit upset the leak checker next to the
        // GL driver's threads.
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        // The manager takes the view over, so the tests do not delete it.
        ASSERT_EQ(Views()->AddView(m_view), 0);
    }
    // Runs even when SetUp stops early, and before the members are destroyed, so the engine
    // instance still exists when the setting is put back.
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    XJViewManager* Views() { return m_instance.GetDisplayManager()->GetViewManager(); }
    XJFrameSetManager* FrameSets() { return m_instance.GetDisplayManager()->GetFrameSetManager(); }

    // The plate opened, generated with its scalar as fringes and shown in
    // the view with a fresh camera.
    XJFrameSet* OpenPlate()
    {
        const std::string path = m_folder.Path("plate.xjf");
        {
            // The inner block closes the stream, so the whole text is on disk before the database
            // is opened.
            std::ofstream out(path);
            out << kPlate;
        }
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* database = m_instance.GetDataManager()->OpenDatabase(0, names, nullptr);
        if (!database)
            return nullptr;
        const XJDatabaseMetaData* meta = database->GetMetaData();
        // The first state is used further down, so at least one must have been read.
        if (!meta || meta->m_apStateInfo.GetNumItems() < 1)
            return nullptr;

        XJFrameSet* frameSet = new XJFrameSet;
        // This ID is what the list given to GenerateDisplayModels below refers to.
        frameSet->SetID(0);
        FrameSets()->m_apFrameSets.Add(frameSet);
        m_view->AddFrameSet(frameSet);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        // The generator is told database, models, state and fringe result first;
        // GenerateDisplayModels then works from these choices.
        generator->SetDatabaseID(database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        generator->SetFEMModelIDs(models);
        generator->SetStateID(meta->m_apStateInfo[0]->GetID());
        XJResultIDArray keys;
        meta->GetScalarResultKeys(keys);
        if (keys.GetNumItems() < 1)
            return nullptr;
        // The plate defines a single scalar, so the first key is the result named Value.
        generator->SetFringeResultID(keys.Get(0));
        XJIntArray ids;
        ids.Add(0);
        if (!FrameSets()->GenerateDisplayModels(ids))
            return nullptr;
        // The frame set has frames only after generating. The view's current frame is brought in
        // line first, then the camera is reset with the model in place.
        Views()->ValidateCurrentFrames();
        m_view->ResetNavigation(false);
        return frameSet;
    }

    // Exports the view at the size and reads the file back.
    bool Export(int width, int height, Picture& picture)
    {
        XJImageExporter exporter;
        const std::string path = m_folder.Path("view.ppm");
        // The size comes first: an exporter without one follows the view's own size, and for a
        // view not yet shown that is 0 x 0, which AttachView refuses.
        if (!exporter.SetImageSize(width, height) || !exporter.AttachView(m_view))
            return false;
        // Leaving here with the view attached is taken care of by the exporter, which lets go of
        // the view when it is destroyed.
        if (!exporter.ExportToFile(XJ_IMAGE_FORMAT_PPM, XJString(path.c_str()), true, nullptr))
            return false;
        exporter.DetachView();
        // Comparing the header's size with the request catches an export made at some other size.
        return picture.Read(path) && picture.width == width && picture.height == height;
    }

    // Members are destroyed in reverse order, so the folder with the plate file outlasts the
    // engine instance that opened it.
    corvex_test::TempFolder m_folder{"export"};
    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
};

TEST_F(GlImageExport, EachElementShowsTheLegendColourOfItsValue)
{
    XJFrameSet* frameSet = OpenPlate();
    ASSERT_NE(frameSet, nullptr);
    ASSERT_EQ(frameSet->GetNumFrames(), 1);
    ASSERT_GE(frameSet->GetNumPartAttributes(), 1);
    for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
    {
        // The scalar shown as fringes, unlit so the pixels are the legend's.
        frameSet->GetPartAttributes(i)->m_draw.m_bLighting = false;
        frameSet->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors = true;
    }
    // Neither legend nor state text over the plate; without the fixed axis
    // cross the state text starts 15 pixels in.
    m_view->GetAxisCross().SetShowFixed(false);
    m_view->GetViewSettings().SetShowLegend(false);
    m_view->GetViewSettings().SetShowStateInfo(false);
    // With the background type left as it is, this one colour is expected at the corners and
    // beside the plate alike.
    m_view->GetBackground().SetCenterColor(XJColor(30, 60, 90));

    const int w = 64;
    const int h = 48;
    Picture picture;
    ASSERT_TRUE(Export(w, h, picture));

    XJResultID fringe = frameSet->GetFrameGenerator()->GetFringeResultID();
    const XJColorLegend* legend =
        frameSet->GetColorLegendHandler()->FindLegend(XJColorLegend::kResultLegend, fringe);
    ASSERT_NE(legend, nullptr);
    // The camera looks at the plate's centre from 4 units away with a
    // 40-degree vertical angle; the picture is 4:3.
    const float halfHeight = 4.0f * std::tan(20.0f * 3.1415927f / 180.0f);
    // About 1.456 for the half height and 1.941 for the half width, in the plane of the plate.
    const float halfWidth = halfHeight * float(w) / float(h);
    auto pixel = [&](float x, float y)
    {
        // Maps plate coordinates to a pixel, with the plate's centre (1, 1) on the middle of the
        // picture. For (0.5, 0.5) this gives -0.5 / 1.941 * 32 + 32 = 23.8, so column 23, and
        // likewise row 15.
        const int px = int((x - 1.0f) / halfWidth * (w / 2) + w / 2);
        const int py = int((y - 1.0f) / halfHeight * (h / 2) + h / 2);
        return picture.At(px, py);
    };
    // In element order, so entry e belongs to element e + 1, which holds the value e.
    const float centres[4][2] = {{0.5f, 0.5f}, {1.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}};
    for (int e = 0; e < 4; ++e)
    {
        XJColor expected;
        // Takes the same way from value to colour band as the legend, so the test holds for
        // whatever colours the legend has.
        legend->GetColorOfIndex(legend->GetColorIndex(float(e)), &expected);
        EXPECT_TRUE(NearColour(pixel(centres[e][0], centres[e][1]), expected.r, expected.g,
                               expected.b))
            << "element " << e + 1;
    }
    // Off the plate: the background.
    EXPECT_TRUE(NearColour(picture.At(1, 1), 30, 60, 90, 0));
    EXPECT_TRUE(NearColour(picture.At(w - 2, h - 2), 30, 60, 90, 0));
    // Column 12, a few pixels left of the plate's edge near 15.5. A picture that is too large or
    // shifted would show the plate here.
    EXPECT_TRUE(NearColour(pixel(-0.2f, 1.0f), 30, 60, 90, 0));

    // The state's reference value is written at the lower left in the
    // text colour.
    auto white = [&](const Picture& p)
    {
        int n = 0;
        // The strip covers rows 8 to 23 and so crosses the plate as well as the background.
        for (int y = 8; y < 24; ++y)
            for (int x = 14; x < w; ++x)
            {
                const RGB c = p.At(x, y);
                // The comparison adds 1 for a pure white pixel and 0 otherwise.
                n += c.r == 255 && c.g == 255 && c.b == 255;
            }
        return n;
    };
    // Shows that neither the plate nor the background has pure white in the strip, so what is
    // counted in the second picture is the text.
    EXPECT_EQ(white(picture), 0);
    m_view->GetViewSettings().SetShowStateInfo(true);
    Picture withText;
    ASSERT_TRUE(Export(w, h, withText));
    // A lower bound only, as the exact number of pixels depends on the font.
    EXPECT_GT(white(withText), 10);
}

TEST_F(GlImageExport, TheInfoBoxTellsTheDatabaseModelAndResultShown)
{
    XJFrameSet* frameSet = OpenPlate();
    ASSERT_NE(frameSet, nullptr);
    XJInfoBox& box = m_view->GetInfoBox();
    // Both switches are set before UpdateTexts, which builds the lines GetLines hands out.
    box.SetShowIDs(true);
    box.SetShowResultInfo(true);
    box.UpdateTexts(*m_view, frameSet, 0);
    XJStringArray lines;
    box.GetLines(lines);
    std::vector<std::string> got;
    for (int i = 0; i < lines.GetNumItems(); ++i)
        got.push_back(~lines[i]);
    // Looks for a whole line, not a part of one.
    auto has = [&](const std::string& text)
    { return std::find(got.begin(), got.end(), text) != got.end(); };
    EXPECT_TRUE(has("DB: plate.xjf")) << ::testing::PrintToString(got);
    // The number in brackets is the scalar's result ID from the plate file.
    EXPECT_TRUE(has("Frin: [1] Value")) << ::testing::PrintToString(got);
    // The four elements hold 0 to 3.
    EXPECT_TRUE(has("Frin:min: 0  max: 3")) << ::testing::PrintToString(got);

    // Without frames nothing about models or results is left.
    box.UpdateTexts(*m_view, frameSet, 5);
    // Frame index 5 lies beyond the single frame. The array is emptied so that no line of the
    // first call is looked at again.
    lines.Free();
    box.GetLines(lines);
    // Searching backwards from position 0 can match only at the start of the line, so 0 means it
    // begins with that word.
    for (int i = 0; i < lines.GetNumItems(); ++i)
        EXPECT_NE(std::string(~lines[i]).rfind("Mod:", 0), 0u);
}

// An empty frame set still counts as something to show. A view without one would get the
// empty-view colour instead of the background.
TEST_F(GlImageExport, BackgroundsShowTheirCornerAndCentreColours)
{
    // Nothing in the frame set: only the background is drawn. An odd size
    // puts a pixel centre on the picture's centre.
    m_view->AddFrameSet(new XJFrameSet);
    // With 65 x 49 the middle pixel is (32, 24), with as many pixels on either side.
    const int w = 65;
    const int h = 49;
    struct Sample
    {
        int x, y;
        XJColor colour;
    };
    const XJColor black(0, 0, 0);
    const XJColor blue(50, 70, 150);
    struct Case
    {
        int type;
        std::vector<Sample> samples;
    };
    // Types 2 and 4 share black corners and a blue centre. The sample at the left edge of the
    // middle row belongs to type 2 alone: there the blue runs across the whole width.
    const Case cases[] = {
        {1, {{0, 0, black}, {w - 1, 0, black}, {0, h - 1, blue}, {w - 1, h - 1, blue}}},
        {2, {{0, 0, black}, {w - 1, h - 1, black}, {0, h / 2, blue}, {w / 2, h / 2, blue}}},
        {3,
         {{0, 0, XJColor(100, 0, 50)},
          {w - 1, 0, XJColor(50, 50, 100)},
          {0, h - 1, XJColor(100, 50, 0)},
          {w - 1, h - 1, XJColor(0, 100, 50)}}},
        {4, {{0, 0, black}, {w - 1, h - 1, black}, {w / 2, h / 2, blue}}},
    };
    for (const Case& c : cases)
    {
        // The test sets no colours itself; the expected ones are those in place after SetType.
        m_view->GetBackground().SetType(c.type, true);
        Picture picture;
        ASSERT_TRUE(Export(w, h, picture)) << c.type;
        // The tolerance of 3 allows for pixel centres lying half a pixel inside the edge. On a
        // ramp from 0 to 150 over 49 rows that is already about 1.5.
        for (const Sample& s : c.samples)
            EXPECT_TRUE(NearColour(picture.At(s.x, s.y), s.colour.r, s.colour.g, s.colour.b, 3))
                << "type " << c.type << " at " << s.x << "," << s.y;
    }
}

// No frame set is added to the view, which is what makes it empty.
TEST_F(GlImageExport, AnEmptyViewShowsTheEmptyViewColour)
{
    m_view->GetBackground().SetEmptyViewColor(XJColor(200, 100, 0));
    Picture picture;
    ASSERT_TRUE(Export(16, 8, picture));
    EXPECT_TRUE(NearColour(picture.At(0, 0), 200, 100, 0, 0));
    EXPECT_TRUE(NearColour(picture.At(15, 7), 200, 100, 0, 0));
}

TEST_F(GlImageExport, DetachingGivesTheViewItsContextViewportAndFlipbookBack)
{
    GLWindow window;
    ASSERT_TRUE(window.Open(100, 80));
    window.Context()->SetFlag(false);
    m_view->SetFlipbookEnabled(true);
    m_view->SetRenderContext(window.Context());
    m_view->SetViewport(0, 0, 100, 80);
    // The same animation object is looked at before, during and after the export, so its state can
    // be compared.
    XJFlipbookAnimation* flipbook = m_view->GetDrawContext()->GetFlipbookAnimation();
    const bool flipbookOn = flipbook->IsActive();
    // Whether the flipbook runs depends on the GL at hand. The test therefore remembers the state
    // instead of expecting it to be on.
    EXPECT_EQ(flipbookOn, XJFlipbookAnimation::IsSupported(window.Context()));

    XJImageExporter exporter;
    ASSERT_TRUE(exporter.SetImageSize(64, 48));
    ASSERT_TRUE(exporter.AttachView(m_view));
    EXPECT_EQ(exporter.GetView(), m_view);
    EXPECT_EQ(m_view->GetDrawContext()->GetRenderContext(), exporter.GetOffscreenRC());
    EXPECT_EQ(m_view->GetViewportSize()[0], 64);
    EXPECT_EQ(m_view->GetViewportSize()[1], 48);
    // The off-screen context offers no frame buffers: no flipbook there.
    EXPECT_FALSE(flipbook->IsActive());
    // A null image asks for drawing without copying the pixels out; the draw count shows that the
    // view was really drawn.
    const int before = m_view->GetDrawCount();
    EXPECT_TRUE(exporter.Render(nullptr));
    EXPECT_EQ(m_view->GetDrawCount(), before + 1);

    // A new size while attached rebuilds the pixmap and attaches again.
    ASSERT_TRUE(exporter.SetImageSize(32, 16));
    // The view's viewport follows the new size without a second call to AttachView.
    EXPECT_EQ(m_view->GetViewportSize()[0], 32);
    XJRGBImage image;
    ASSERT_TRUE(exporter.Render(&image));
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 16);
    EXPECT_EQ(image.GetBytesPerPixel(), 3);
    // Nothing shown: the whole image is the empty-view colour.
    for (const XJIntPair& p : {XJIntPair(0, 0), XJIntPair(31, 15), XJIntPair(16, 8)})
    {
        // Two opposite corners and a point in the middle stand for the whole image.
        const XJColor c = image.GetPixel(p.first, p.second);
        EXPECT_TRUE(NearColour(RGB{c.r, c.g, c.b}, 128, 128, 128, 0));
    }
    // A width of 0 leaves nothing to capture and is refused.
    EXPECT_FALSE(image.CaptureFramebuffer(XJIntPair(0, 0), XJIntPair(0, 16), true));

    ASSERT_TRUE(exporter.DetachView());
    EXPECT_EQ(exporter.GetView(), nullptr);
    EXPECT_EQ(m_view->GetDrawContext()->GetRenderContext(), window.Context());
    EXPECT_EQ(m_view->GetViewportSize()[0], 100);
    EXPECT_EQ(m_view->GetViewportSize()[1], 80);
    // Equal to the state before attaching, whichever it was.
    EXPECT_EQ(flipbook->IsActive(), flipbookOn);
    // A second detach finds no view and reports that.
    EXPECT_FALSE(exporter.DetachView());
    // The window is local to this test and goes before the fixture's view does, so the view has to
    // give up the window's context first.
    m_view->DetachRenderContext();
}

TEST_F(GlImageExport, ARedrawRequestReachesTheWindowButNotThePixmap)
{
    GLWindow window;
    ASSERT_TRUE(window.Open(32, 32));
    window.Context()->SetFlag(false);
    Display* display = gl_test_util::TestDisplay();
    const Window id = Window(window.Context()->GetWindow());
    m_view->SetRenderContext(window.Context());
    m_view->SetViewport(0, 0, 32, 32);
    XEvent event;
    // Opening the window may itself cause Expose events. XSync waits until the server has handled
    // all requests, and the loop then empties the queue so that they are not counted later.
    XSync(display, False);
    while (XCheckTypedWindowEvent(display, id, Expose, &event))
    {
    }
    auto exposed = [&]()
    {
        // Requests are buffered and handled asynchronously; without the sync an event still under
        // way would be missed.
        XSync(display, False);
        bool any = false;
        // Takes out all waiting events, not just the first, so each call reports only what came
        // since the call before.
        while (XCheckTypedWindowEvent(display, id, Expose, &event))
            any = true;
        return any;
    };

    m_view->RequestRedraw(false);
    EXPECT_TRUE(exposed());
    m_view->SetRedrawEnabled(false);
    m_view->RequestRedraw(false);
    EXPECT_FALSE(exposed());
    m_view->SetRedrawEnabled(true);
    {
        // The block ends the exporter's life while the view is still attached; its destructor does
        // the detaching.
        XJImageExporter exporter;
        ASSERT_TRUE(exporter.SetImageSize(8, 8));
        ASSERT_TRUE(exporter.AttachView(m_view));
        m_view->RequestRedraw(true);
        EXPECT_FALSE(exposed());
    }
    // What the view drew meanwhile went into the pixmap: on detaching, the
    // window hears that it has to be drawn again.
    EXPECT_TRUE(exposed());
    // After the detour requests reach the window as before.
    m_view->RequestRedraw(false);
    EXPECT_TRUE(exposed());
    m_view->DetachRenderContext();
}

TEST_F(GlImageExport, BadSizesAreRefusedBeforeAnyXCall)
{
    XJImageExporter exporter;
    EXPECT_TRUE(exporter.GetFollowWindowSize());
    struct Case
    {
        int width, height;
        // Null where only the error code is checked.
        const char* text;
    };
    // Zero and negative sides fail at the lower end. 40000 and 32768 exceed the largest side of
    // 32767, once as width and once as height.
    const Case cases[] = {
        {0, 100, "Image dimensions cannot be negative"},
        {100, -1, "Image dimensions cannot be negative"},
        {40000, 10, nullptr},
        {10, 32768, nullptr},
    };
    for (const Case& c : cases)
    {
        // Clears the error of the case before, so the code read below belongs to this call.
        exporter.ClearError();
        EXPECT_FALSE(exporter.SetImageSize(c.width, c.height));
        EXPECT_EQ(exporter.GetErrorCode(), 1005);
        if (c.text)
        {
            XJError error;
            exporter.GetError(error, false);
            const std::string text = ~error.GetDescription(false, -1);
            EXPECT_NE(text.find(c.text), std::string::npos) << text;
        }
        // A refused size leaves the exporter as it was: no size stored and still following the
        // window.
        EXPECT_EQ(exporter.GetImageSize().first, 0);
        EXPECT_TRUE(exporter.GetFollowWindowSize());
    }
    // The largest side is still accepted. Only the numbers are taken here; no view is attached, so
    // no pixmap of that width is needed.
    ASSERT_TRUE(exporter.SetImageSize(32767, 1));
    ASSERT_TRUE(exporter.SetImageSize(800, 600));
    // Only the height differs from the call before, and the change still has to be taken over.
    ASSERT_TRUE(exporter.SetImageSize(800, 800));
    EXPECT_EQ(exporter.GetImageSize().second, 800);
    // An accepted size ends the following of the window.
    EXPECT_FALSE(exporter.GetFollowWindowSize());

    // Following an unshown view would ask for a 0 x 0 pixmap.
    XJImageExporter follower;
    follower.ClearError();
    EXPECT_FALSE(follower.AttachView(m_view));
    EXPECT_EQ(follower.GetErrorCode(), 1005);
    EXPECT_EQ(follower.GetView(), nullptr);
    // The refusal comes before the view is touched: it gets neither a context nor a viewport.
    EXPECT_FALSE(m_view->HasRenderContext());
    EXPECT_EQ(m_view->GetViewportSize()[0], 0);
}

TEST_F(GlImageExport, AnUnshownViewIsLeftWithoutTheExportersContext)
{
    {
        // First an explicit detach, then one through the destructor at the end of the block. Both
        // must leave the view with no context, as it had none before.
        XJImageExporter exporter;
        ASSERT_TRUE(exporter.SetImageSize(8, 8));
        ASSERT_TRUE(exporter.AttachView(m_view));
        EXPECT_TRUE(m_view->HasRenderContext());
        ASSERT_TRUE(exporter.DetachView());
        EXPECT_FALSE(m_view->HasRenderContext());
        EXPECT_EQ(m_view->GetViewportSize()[0], 0);
        // Attached again and dropped with the exporter.
        ASSERT_TRUE(exporter.AttachView(m_view));
    }
    EXPECT_FALSE(m_view->HasRenderContext());
    // Still drawable: the zero viewport counts the draw.
    EXPECT_TRUE(m_view->Draw(false, false));
}

TEST_F(GlImageExport, WithoutAViewNothingIsExportedButTheRequestIsKept)
{
    XJImageExporter exporter;
    const std::string path = m_folder.Path("never.ppm");
    EXPECT_FALSE(exporter.ExportToFile(XJ_IMAGE_FORMAT_PPM, XJString(path.c_str()), true, nullptr));
    // The format and file name are stored before the missing view makes the call fail.
    EXPECT_EQ(exporter.GetExportFormat(), XJ_IMAGE_FORMAT_PPM);
    EXPECT_EQ(std::string(~exporter.GetExportFileName()), path);
    EXPECT_FALSE(exporter.Render(nullptr));
    XJRGBImage image;
    EXPECT_FALSE(exporter.CopyImage(&image));
    // The failed export must not leave an empty file behind either.
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

// A plain TEST, because the fixture would create an engine instance and with it the X connection
// that has to be absent here.
TEST(ImageExporter, WithoutAnXConnectionTheContextCannotBeMade)
{
    // No engine instance, so no X connection to make a pixmap on.
    ASSERT_EQ(XJAPIGetXConnection(), nullptr);
    XJView view(1);
    // The viewport gives the following exporter a valid size. Attaching thus gets past the size
    // check and fails only when the context is made, with 1905 instead of 1005.
    view.SetViewport(0, 0, 20, 10);
    XJImageExporter exporter;
    EXPECT_FALSE(exporter.AttachView(&view));
    EXPECT_EQ(exporter.GetErrorCode(), 1905);
    XJError error;
    exporter.GetError(error, false);
    const std::string text = ~error.GetDescription(false, -1);
    EXPECT_NE(text.find("Error creating offscreen render context"), std::string::npos) << text;
    EXPECT_EQ(exporter.GetView(), nullptr);
    EXPECT_FALSE(view.HasRenderContext());
    // The failed attach leaves the view's own viewport alone.
    EXPECT_EQ(view.GetViewportSize()[0], 20);
    // The size followed the view all the same.
    EXPECT_EQ(exporter.GetImageSize().first, 20);
}

TEST_F(GlImageExport, AnXErrorUnderTheTrapIsCountedNotFatal)
{
    Display* display = gl_test_util::TestDisplay();
    // Xlib's default handler ends the process on an X error. The trap takes its place for this
    // display while it is in scope.
    XJXErrorTrap trap(display);
    EXPECT_FALSE(trap.Failed());
    // The server refuses pixmaps with a side above 32767.
    Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 40000, 1,
                                  DefaultDepth(display, DefaultScreen(display)));
    // XCreatePixmap returns an ID without waiting for the server, so its result says nothing about
    // success; the failure shows only through the trap.
    EXPECT_TRUE(trap.Failed());
    EXPECT_EQ(trap.GetFirstErrorCode(), BadAlloc);
    (void)pixmap;
}

} // namespace test_gl_image_export
