// A view drawing itself into a window: the empty view, the background of a
// shown frame set, the border, and the guards (zero viewport, nested draw,
// blocked frame set, suspended drawing).
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/OneQuadFrameSet.h"

#include "XJOAnimation.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOInfoHandler.h"
#include "XJOOpenGLLighting.h"
#include "XJOPartCtxObj.h"
#include "XJOPlot.h"
#include "XJORef.h"
#include "XJORenderTexture.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "gl_test_util.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace test_gl_view_draw
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// Width and height differ, so swapping them would move the sampled pixels. The centre is (32, 24),
// with rows counted from the bottom as OpenGL does.
const int kWidth = 64;
const int kHeight = 48;

// Reports itself blocked at all times, which sends the view's Draw down its blocked path without
// any further set-up.
class BlockedFrameSet : public XJFrameSet
{
  public:
    bool IsBlocked() const override { return true; }
};

// Records the scene hook: the frame it was told and whether the frame's
// own drawing had begun by then.
class SceneFrameSet : public XJFrameSet
{
  public:
    int sceneCalls = 0;
    // -5 means the hook never ran. It cannot be mistaken for -1, which a hook receives when there
    // is no frame.
    int sceneFrame = -5;
    int preDrawsBeforeScene = -1;
    int preDraws = 0;
    int OnDrawScene(const XJFrameRef& frame) override
    {
        ++sceneCalls;
        sceneFrame = frame.frameIndex;
        // Keeps the pre-draw count as it stood at this moment: 0 means the scene hook came first,
        // 1 or more that the frame's drawing had already begun.
        preDrawsBeforeScene = preDraws;
        return 1;
    }
    bool OnPreDraw(XJDrawContext*, const XJViewSettings*, int, bool) override
    {
        ++preDraws;
        return true;
    }
    int overlayCalls = 0;
    int overlayFrame = -5;
    bool overlayFlag = false;
    bool overlayHidden = false;
    void OverlayHook(const XJFrameRef& frame, bool flag, bool hidden) override
    {
        ++overlayCalls;
        overlayFrame = frame.frameIndex;
        overlayFlag = flag;
        overlayHidden = hidden;
    }
};

// Collects messages in a vector owned by the test, because the handler itself is handed to the
// instance. The vector must outlive the handler, so the test declares it before the instance.
class Messages : public XJInfoHandler
{
  public:
    explicit Messages(std::vector<std::pair<int, std::string>>* out) : m_out(out) {}
    void ShowMessage(int type, const XJString& text) override
    {
        // The text is copied into a std::string, so the record does not depend on the XJString
        // after the call returns.
        m_out->push_back(std::make_pair(type, std::string(~text)));
    }

  private:
    std::vector<std::pair<int, std::string>>* m_out;
};

// Gives each test a fresh window and a view that draws into it without a view manager. Tests add
// frame sets through Show, draw, and then read pixels back from the window.
class GlViewDraw : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    // Paints the back buffer in a colour no draw produces.
    void Mark()
    {
        // GL calls go to whichever context is current, so the window's own is made current before
        // painting.
        ASSERT_TRUE(m_window.Context()->MakeCurrent());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A frame set without frames, shown and held by the view alone.
    XJFrameSet* Show(XJFrameSet* frameSet)
    {
        // The pointer is returned so that a test can go on configuring the frame set in the same
        // statement.
        m_view.AddFrameSet(frameSet);
        return frameSet;
    }

    // Members are destroyed in reverse order, so the view goes before the window whose context it
    // uses.
    GLWindow m_window;
    XJView m_view{1};
};

TEST_F(GlViewDraw, AViewWithoutFrameSetsShowsTheEmptyViewColour)
{
    // Not held by any view manager, and it still draws.
    ASSERT_EQ(m_view.GetViewManager(), nullptr);
    ASSERT_TRUE(m_view.Draw(true, false));
    // Mid grey is the empty view's colour until a test sets another. The last argument of 0 asks
    // for an exact match.
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 128, 128, 128, 0));
    m_view.GetBackground().SetEmptyViewColor(XJColor(10, 20, 30));
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(1, 1), 10, 20, 30, 0));
    EXPECT_EQ(m_view.GetDrawCount(), 2);
    EXPECT_TRUE(m_view.IsDrawn());
}

TEST_F(GlViewDraw, TwoSidedLightingOfTheViewOutlastsTheFrameSetsOverlayHooks)
{
    Show(new XJFrameSet);
    // True comes first, so the second round also shows that a 1 left from the round before is
    // cleared again.
    for (bool twoSided : {true, false})
    {
        m_view.GetLighting()->SetTwoSided(twoSided);
        ASSERT_TRUE(m_view.Draw(true, false));
        // Starts at a value that matches neither expectation, so a query that writes nothing fails
        // in both rounds.
        GLint on = -1;
        glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &on);
        EXPECT_EQ(on, twoSided ? 1 : 0);
    }
}

TEST_F(GlViewDraw, AFrameSetWithoutFramesShowsTheBackgroundUnlessSwitchedOff)
{
    Show(new XJFrameSet);
    m_view.GetBackground().SetCenterColor(XJColor(0, 0, 200));
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 0, 0, 200, 0));

    // With this off, a frame set without frames counts as nothing to show, and the grey of the
    // empty view replaces the blue background.
    m_view.SetDrawEmptyFrameSet(false);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 128, 128, 128, 0));
}

TEST_F(GlViewDraw, ACurrentFrameOutsideTheListDrawsTheEmptyView)
{
    Show(new XJFrameSet);
    m_view.GetBackground().SetCenterColor(XJColor(0, 0, 200));
    // Only frame set 0 exists, so index 7 points at nothing. The draw still succeeds, with the
    // empty view's grey.
    m_view.SetCurrentFrame(7, 3);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 128, 128, 128, 0));
    // Here the frame set exists and only the frame index is out of range. That is treated like a
    // frame set without frames, so its background shows.
    m_view.SetCurrentFrame(0, 99);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 0, 0, 200, 0));
}

TEST_F(GlViewDraw, TheBorderRunsAlongEveryEdge)
{
    Show(new XJFrameSet);
    m_view.SetShowBorder(true);
    m_view.SetBorderColor(255, 0, 0);
    m_view.SetBorderWidth(2);
    ASSERT_TRUE(m_view.Draw(true, false));
    // The outermost pixel is sampled in the middle of each edge: column 0 and column 63, row 0 and
    // row 47. The centre must keep the black background, so the border does not fill the view.
    EXPECT_TRUE(NearColour(ReadPixel(0, kHeight / 2), 255, 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 1, kHeight / 2), 255, 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, 0), 255, 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight - 1), 255, 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 0, 0, 0, 0));
}

TEST_F(GlViewDraw, AZeroViewportOrSuspendedDrawingCountsTheDrawWithoutGL)
{
    // No render context at all: any GL step would fail the draw.
    XJView bare(2);
    ASSERT_TRUE(bare.Draw(false, false));
    EXPECT_EQ(bare.GetDrawCount(), 1);
    EXPECT_TRUE(bare.IsDrawn());
    // A draw that did no work reports a time of 0 for either value of the flag.
    EXPECT_EQ(bare.GetDrawTime(false), 0);
    EXPECT_EQ(bare.GetDrawTime(true), 0);

    struct Case
    {
        int width, height;
        bool suspend;
    };
    // The first two cases each have one zero side, the third a full viewport with drawing
    // suspended.
    const Case cases[] = {{kWidth, 0, false}, {0, kHeight, false}, {kWidth, kHeight, true}};
    // The same view serves all cases, so the count runs on: 1, 2, 3.
    int count = 0;
    for (const Case& c : cases)
    {
        m_view.SetViewport(0, 0, c.width, c.height);
        m_view.SetSuspendDrawing(c.suspend);
        // The magenta must survive the draw. Any clear or background would replace it, even though
        // Draw returns true and is counted.
        Mark();
        ASSERT_TRUE(m_view.Draw(true, false));
        EXPECT_EQ(m_view.GetDrawCount(), ++count);
        EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 255, 0, 255, 0))
            << c.width << "x" << c.height;
    }
}

// The frame set's pre-draw hook draws the same view again.
struct Nested
{
    XJView* view;
    int calls = 0;
    // Starts true, so only an inner draw that really ran and was refused can turn it false.
    bool result = true;
};

bool DrawAgain(const XJFrameSetDrawRecord*, int, intptr_t word)
{
    // The callback's integer argument carries the address of the test's Nested, which therefore
    // has to live as long as draws can call back.
    Nested* nested = reinterpret_cast<Nested*>(word);
    ++nested->calls;
    nested->result = nested->view->Draw(true, false);
    // The outer draw goes on whatever became of the inner one, so the test can check both results
    // separately.
    return true;
}

TEST_F(GlViewDraw, ADrawInsideADrawIsRefused)
{
    Nested nested;
    nested.view = &m_view;
    Show(new XJFrameSet)->SetPreDrawCallback(DrawAgain, 0, reinterpret_cast<intptr_t>(&nested));
    ASSERT_TRUE(m_view.Draw(true, false));
    // The hook ran once and its draw was refused. The refused draw added nothing to the count,
    // which holds the outer draw alone.
    EXPECT_EQ(nested.calls, 1);
    EXPECT_FALSE(nested.result);
    EXPECT_EQ(m_view.GetDrawCount(), 1);
    // The guard is down again afterwards.
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(nested.calls, 2);
    EXPECT_EQ(m_view.GetDrawCount(), 2);
}

bool Interrupt(const XJFrameSetDrawRecord*, int, intptr_t)
{
    // False asks the running draw to stop.
    return false;
}

TEST_F(GlViewDraw, AnInterruptedDrawFailsOnlyWhenInterruptible)
{
    Show(new XJFrameSet)->SetPreDrawCallback(Interrupt, 0, 0);
    // The second argument of Draw makes it interruptible. The stopped draw is neither counted nor
    // marked as drawn.
    EXPECT_FALSE(m_view.Draw(true, true));
    EXPECT_EQ(m_view.GetDrawCount(), 0);
    EXPECT_FALSE(m_view.IsDrawn());
    // The callback still returns false, but a draw that is not interruptible ignores it and
    // completes.
    EXPECT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(m_view.GetDrawCount(), 1);
    EXPECT_TRUE(m_view.IsDrawn());
}

TEST_F(GlViewDraw, ABlockedFrameSetLeavesTheScreenAndSaysSo)
{
    // Declared before the instance, so it is destroyed after it and the handler's pointer stays
    // valid to the end.
    std::vector<std::pair<int, std::string>> messages;
    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(gl_test_util::TestDisplay()));
    Messages* handler = new Messages(&messages);
    // The expected message is of the debug kind, so debug output is switched on before the handler
    // is installed.
    handler->SetDebugEnabled(true);
    instance.SetInfoHandler(handler);

    Show(new BlockedFrameSet);
    Mark();
    // Draw reports success although nothing reaches the screen. Unlike a suspended draw, a blocked
    // one is not counted, so the count stays 0 and the view is not marked as drawn.
    EXPECT_TRUE(m_view.Draw(true, false));
    EXPECT_TRUE(m_view.IsCurrentFrameSetBlocked());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, XJInfoHandler::kDebugInfo);
    EXPECT_EQ(messages[0].second, "Drawing of frame set was blocked");
    EXPECT_EQ(m_view.GetDrawCount(), 0);
    EXPECT_FALSE(m_view.IsDrawn());
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 255, 0, 255, 0));
}

TEST_F(GlViewDraw, TheNumberFormatComesFromTheManager)
{
    XJViewManager manager(nullptr);
    // The view is created on the heap and handed to the manager; AddView returns its index, 0 for
    // the first.
    XJView* view = new XJView(3);
    ASSERT_EQ(manager.AddView(view), 0);
    manager.SetNumberFormat(XJString("%.3f"));
    view->SetRenderContext(m_window.Context());
    view->SetViewport(0, 0, kWidth, kHeight);
    // The format is set on the manager only. The test reads it from the view's draw context after
    // a draw, so it must have been passed down by then.
    ASSERT_TRUE(view->Draw(true, false));
    EXPECT_EQ(std::string(~view->GetDrawContext()->GetNumberFormat()), "%.3f");
    // The manager is a local and goes before the fixture's TearDown, so this view gives up the
    // window's context here.
    view->DetachRenderContext();
}

// Pixels brighter than the black background within rows from..to.
int BrightPixels(int fromRow, int toRow)
{
    int n = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const gl_test_util::RGB c = ReadPixel(x, y);
            // The three channels are summed, and the comparison adds 1 or 0. White gives 765 and
            // counts; one full channel alone gives 255 and does not; grey counts from 101 per
            // channel (303). Faint edges of smoothed text are thus left out.
            n += c.r + c.g + c.b > 300;
        }
    return n;
}

TEST_F(GlViewDraw, TheTitleHangsFromTheTopOnlyWhenShown)
{
    Show(new XJFrameSet);
    m_view.SetTitle(XJString("MMMM"));
    ASSERT_TRUE(m_view.Draw(true, false));
    // Setting a title does not show it: the whole window stays dark until the view settings ask
    // for it.
    EXPECT_EQ(BrightPixels(0, kHeight), 0);
    m_view.GetViewSettings().SetShowTitle(true);
    ASSERT_TRUE(m_view.Draw(true, false));
    // Rows count from the bottom, so the title's band is rows 22 to 47, the top 26. Everything
    // below must stay dark.
    EXPECT_GT(BrightPixels(kHeight - 26, kHeight), 10);
    EXPECT_EQ(BrightPixels(0, kHeight - 26), 0);
}

TEST_F(GlViewDraw, TheFrameNumberShowsWhenTheAnimationHasSeveralImages)
{
    XJFrameSet* frameSet = Show(new XJFrameSet);
    frameSet->SetNumFrames(2);
    for (int i = 0; i < 2; ++i)
    {
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(i, frame);
    }
    // The frames were added after the frame set was shown, when the view had no frame to point at.
    // The current frame is brought up to date before drawing.
    m_view.ValidateCurrentFrame();
    ASSERT_NE(m_view.GetCurrentFrame(), nullptr);
    // The number starts 15 pixels in when no fixed axis cross is shown.
    m_view.GetAxisCross().SetShowFixed(false);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(BrightPixels(0, kHeight), 0); // one image: no number

    // Two frames in the set are not enough for the number to appear. The animation's own list has
    // to be built first, and it then holds two images.
    ASSERT_TRUE(m_view.GetAnimationControl()->BuildAnimationFrames());
    ASSERT_EQ(m_view.GetAnimationControl()->GetNumAnimationFrames(), 2);
    ASSERT_TRUE(m_view.Draw(true, false));
    // The number belongs in the bottom 24 rows, and the rows above must stay dark.
    EXPECT_GT(BrightPixels(0, 24), 10);
    EXPECT_EQ(BrightPixels(24, kHeight), 0);

    m_view.GetViewSettings().SetShowFrameNumber(false);
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(BrightPixels(0, kHeight), 0);
}

TEST_F(GlViewDraw, TheDebugOverlayWritesDownTheRightSide)
{
    // Its column starts 170 pixels from the right edge.
    GLWindow window;
    // The fixture's window is only 64 wide, too narrow for a column that starts 170 pixels from
    // the right. At 256 wide it starts at column 86.
    ASSERT_TRUE(window.Open(256, 160));
    window.Context()->SetFlag(false);
    XJView view(7);
    view.SetRenderContext(window.Context());
    view.SetViewport(0, 0, 256, 160);
    view.AddFrameSet(new XJFrameSet);
    // Its labels would be bright too.
    view.GetAxisCross().SetShowFixed(false);
    // Counts bright pixels over all 160 rows in columns x0 up to but not including x1, with the
    // same threshold as BrightPixels.
    auto bright = [](int x0, int x1)
    {
        int n = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const gl_test_util::RGB c = ReadPixel(x, y);
                n += c.r + c.g + c.b > 300;
            }
        return n;
    };
    ASSERT_TRUE(view.Draw(true, false));
    EXPECT_EQ(bright(0, 256), 0);
    view.SetDebugInfo(true);
    ASSERT_TRUE(view.Draw(true, false));
    EXPECT_GT(bright(256 - 170, 256), 50);
    // The count stops at column 84, so columns 84 and 85 form a small margin beside the text that
    // neither check covers.
    EXPECT_EQ(bright(0, 256 - 172), 0);
    view.DetachRenderContext();
}

TEST_F(GlViewDraw, TheDebugOverlayAddsTheFramesTraceIntervalWithATime)
{
    // Nineteen lines from 10 below the top, 10 apart; with a time the time
    // and the current frame's particle-trace interval follow, the last at
    // 10 + 20 x 10 below the top.
    const int height = 260;
    GLWindow window;
    ASSERT_TRUE(window.Open(256, height));
    window.Context()->SetFlag(false);
    XJView view(7);
    view.SetRenderContext(window.Context());
    view.SetViewport(0, 0, 256, height);
    XJFrameSet* frameSet = new XJFrameSet;
    frameSet->SetNumFrames(1);
    frameSet->SetFrame(0, new XJFrame);
    view.AddFrameSet(frameSet);
    view.GetAxisCross().SetShowFixed(false);
    view.SetSynchroniseTime(false);
    view.SetDebugInfo(true);
    // The rows of the last line only.
    const int lastBaseline = height - 10 - 20 * 10;
    // The last baseline is 260 - 10 - 200 = 50, so rows 48 to 57 are searched. The nineteenth line
    // has its baseline at 260 - 10 - 180 = 70 and the time at 60, so neither is counted by
    // mistake.
    auto brightRows = [&]()
    {
        int n = 0;
        for (int y = lastBaseline - 2; y < lastBaseline + 8; ++y)
            for (int x = 256 - 170; x < 256; ++x)
            {
                const gl_test_util::RGB c = ReadPixel(x, y);
                n += c.r + c.g + c.b > 300;
            }
        return n;
    };
    // FLT_MAX stands for no time, so the two extra lines are left out and the searched rows stay
    // dark.
    view.SetCurrentFrameRef(XJFrameRef{0, 0, FLT_MAX});
    ASSERT_TRUE(view.Draw(true, false));
    EXPECT_EQ(brightRows(), 0);
    view.SetCurrentFrameRef(XJFrameRef{0, 0, 0.5f});
    ASSERT_TRUE(view.Draw(true, false));
    EXPECT_GT(brightRows(), 10);
    view.DetachRenderContext();
}

TEST_F(GlViewDraw, TheFrameSetHearsOfTheSceneBeforeItsFrameIsDrawn)
{
    auto* frameSet = new SceneFrameSet;
    frameSet->SetNumFrames(2);
    frameSet->SetFrame(0, new XJFrame);
    frameSet->SetFrame(1, new XJFrame);
    Show(frameSet);
    // Frame 1 is chosen rather than 0, so the index the hook receives must come from the view's
    // current frame and cannot be a default.
    ASSERT_TRUE(m_view.SetCurrentFrame(0, 1));
    ASSERT_TRUE(m_view.Draw(true, false));
    EXPECT_EQ(frameSet->sceneCalls, 1);
    EXPECT_EQ(frameSet->sceneFrame, 1);
    // A 0 here together with one pre-draw in total proves the order: the scene hook ran first,
    // then the frame's drawing.
    EXPECT_EQ(frameSet->preDrawsBeforeScene, 0);
    EXPECT_EQ(frameSet->preDraws, 1);
}

// The overlay hook stands in for the 3D pass: it is called only when the
// scene is skipped, and says whether a plot hides the view's overlays.
TEST_F(GlViewDraw, TheFrameSetsOverlayHookRunsOnlyWhenNoSceneIsDrawn)
{
    struct Case
    {
        const char* name;
        int frames;
        bool drawEmpty;
        int plotAlpha; // -1: no plot
        int calls;
        bool hidden;
    };
    // The plots differ only in alpha. At 254 a plot hides nothing, so the scene is drawn if there
    // is a frame; at 255 it covers the frame and the scene is skipped. Without frames the scene is
    // skipped at either alpha, and only the hidden flag differs.
    const Case cases[] = {
        {"a frame drawn", 1, true, -1, 0, false},
        {"a plot beside the frame", 1, true, 254, 0, false},
        {"an opaque plot over the frame", 1, true, 255, 1, true},
        {"no frames, not drawn, a plot beside", 0, false, 254, 1, false},
        {"no frames, not drawn, an opaque plot", 0, false, 255, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own view and frame set, so plots and call counts do not carry over.
        XJView view(1);
        view.SetRenderContext(m_window.Context());
        view.SetViewport(0, 0, kWidth, kHeight);
        auto* frameSet = new SceneFrameSet;
        frameSet->SetNumFrames(c.frames);
        for (int i = 0; i < c.frames; ++i)
            frameSet->SetFrame(i, new XJFrame);
        view.AddFrameSet(frameSet);
        view.SetDrawEmptyFrameSet(c.drawEmpty);
        if (c.plotAlpha >= 0)
        {
            XJRef<XJPlot> plot(new XJPlot);
            plot->SetBackgroundAlpha(c.plotAlpha);
            // Every plot gets the same rectangle, so being beside or over the frame is decided by
            // its alpha and not by its place.
            plot->SetRelativeViewport(XJRectF(-1, -1, 1, 1));
            view.AddPlot(plot.Get());
        }
        ASSERT_TRUE(view.Draw(true, false));
        EXPECT_EQ(frameSet->overlayCalls, c.calls);
        // Without a call the recorded values are still their starting ones and say nothing about
        // the hook.
        if (c.calls > 0)
        {
            // The hook is told frame 0 when the set has one, and -1 when it has none.
            EXPECT_EQ(frameSet->overlayFrame, c.frames > 0 ? 0 : -1);
            EXPECT_TRUE(frameSet->overlayFlag);
            EXPECT_EQ(frameSet->overlayHidden, c.hidden);
        }
        view.DetachRenderContext();
    }
}

// Buffers are built for the frame shown, but not while an animation runs
// through several frames: each would be built for one frame and dropped.
TEST_F(GlViewDraw, ARunningAnimationOfSeveralFramesDrawsWithoutBuffers)
{
    XJFrameSet* frameSet = Show(one_quad_frame_set::MakeOneQuadFrameSet(
        {XJVector(-1, -1, 0), XJVector(1, -1, 0), XJVector(1, 1, 0), XJVector(-1, 1, 0)}));
    m_view.GetRenderSettings().SetUseVBO(true);
    // Draws, then tells whether the frame set's context uses buffers and has them built for frame
    // 0. The context is looked up after each draw, and a missing one counts as no buffers.
    auto draw = [this, frameSet]()
    {
        EXPECT_TRUE(m_view.Draw(true, false));
        const XJFrameSetCtxObj* context =
            m_view.GetDrawContext()->FindFrameSetContext(frameSet->GetID());
        return context && context->GetUseVBOs() && context->GetBuiltFrameIndex() == 0;
    };
    EXPECT_TRUE(draw());
    // One frame: an animation shows it over and over, its buffers serve.
    m_view.GetAnimationControl()->SetAnimationRunning(true);
    EXPECT_TRUE(draw());

    // The second frame turns the running animation into one of several frames, which is the case
    // that must do without buffers.
    frameSet->SetNumFrames(2);
    XJFrame* second = new XJFrame;
    second->SetFrameSet(frameSet);
    frameSet->SetFrame(1, second);
    m_view.ValidateCurrentFrame();
    EXPECT_FALSE(draw());
    XJFrameSetCtxObj* context =
        m_view.GetDrawContext()->FindFrameSetContext(frameSet->GetID());
    ASSERT_NE(context, nullptr);
    // The buffers built by the earlier draws must be gone too: no frame is marked as built and the
    // first part holds no set.
    EXPECT_EQ(context->GetBuiltFrameIndex(), -1);
    ASSERT_GE(context->GetNumParts(), 1);
    EXPECT_EQ(context->GetPart(0)->GetNumVBOSets(), 0);

    m_view.GetAnimationControl()->SetAnimationRunning(false);
    // The lambda looks for buffers built for frame 0, so that frame is made current before drawing
    // again.
    ASSERT_TRUE(m_view.SetCurrentFrame(0, 0));
    EXPECT_TRUE(draw());
}
// A running animation with the flipbook on draws each image once, into the
// flipbook with the recording mark in the corner; the next pass over an
// unchanged view shows the stored images, without the mark and without
// drawing the scene again.
TEST_F(GlViewDraw, ARunningFlipbookReplaysItsImagesOnTheSecondPass)
{
    m_view.SetFlipbookEnabled(true);
    // SetUp gave the view its context while the flipbook was still off, so context and viewport
    // are set again before the flipbook is fetched and expected to be active.
    m_view.SetRenderContext(m_window.Context());
    m_view.SetViewport(0, 0, kWidth, kHeight);
    XJFlipbookAnimation* flipbook = m_view.GetDrawContext()->GetFlipbookAnimation();
    ASSERT_TRUE(flipbook->IsActive());
    SceneFrameSet* frameSet = new SceneFrameSet;
    Show(frameSet);
    frameSet->SetNumFrames(2);
    for (int i = 0; i < 2; ++i)
    {
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(i, frame);
    }
    m_view.ValidateCurrentFrame();
    XJAnimationControl* animation = m_view.GetAnimationControl();
    ASSERT_TRUE(animation->BuildAnimationFrames());
    ASSERT_EQ(animation->GetNumAnimationFrames(), 2);
    ASSERT_TRUE(animation->SetAnimationRunning(true));
    // This draw comes before the counting. The loop compares scene calls before and after each
    // draw, so it does not disturb the totals, and image 0 is still expected to draw its scene
    // once in pass 0.
    ASSERT_TRUE(m_view.Draw(true, false));

    // The middle of the recording mark, and a pixel of the background.
    const int markX = kWidth - 12;
    // The sampled point is (52, 36), near the top right corner because rows count from the bottom.
    const int markY = kHeight - 12;
    // Pass 0 records both images and pass 1 replays them. Nothing in the view may change between
    // the passes, or the stored images would no longer serve.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", image " + std::to_string(i));
            ASSERT_TRUE(animation->SetCurrentAnimationFrame(i));
            const int scenesBefore = frameSet->sceneCalls;
            ASSERT_TRUE(m_view.Draw(true, false));
            const gl_test_util::RGB background = ReadPixel(kWidth / 2, kHeight / 2);
            const gl_test_util::RGB corner = ReadPixel(markX, markY);
            // The mark is detected by comparing the corner with the middle of the same picture, so
            // no particular background colour is assumed.
            const bool mark = !NearColour(corner, background.r, background.g, background.b);
            EXPECT_FALSE(flipbook->IsCapturing());
            // After either pass the image is stored and up to date: pass 0 has just filled it and
            // pass 1 must not have made it stale.
            EXPECT_FALSE(flipbook->GetFrame(i)->NeedsUpdate());
            // Drawing the scene calls the frame set's hook once; showing a stored image does not
            // call it.
            EXPECT_EQ(frameSet->sceneCalls - scenesBefore, pass == 0 ? 1 : 0);
            EXPECT_EQ(mark, pass == 0);
        }
}

} // namespace test_gl_view_draw
