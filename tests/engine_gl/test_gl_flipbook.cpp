// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOFrameBuffer.h"
#include "XJOGLExtensions.h"
#include "XJORenderTexture.h"

#include "common/corvex_alloc_probe.h"
#include "gl_test_util.h"

#include <iostream>
#include <new>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_flipbook
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;
using gl_test_util::RGB;

// Checks a flipbook that records rendered frames into textures and replays them, by reading pixels
// back from an OpenGL window. The fixture opens the window and makes its context current; a test
// then builds the frames with Init, records into them by index and stamp, replays them with
// DrawFrame and reads the back buffer. The stamp ties a picture to the state it was drawn from, so
// a frame is valid for the stamp it was recorded with and not for a newer one. Further cases cover
// refusals: exhausted memory, an incomplete frame buffer, an oversized texture and a stereo
// context.
const int kWidth = 64;
// Differs from the width, so an exchange of the two in a size or viewport would show. The far
// corner pixel is (63, 47).
const int kHeight = 48;

class GlFlipbook : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_rc = m_window.Context();
        ASSERT_TRUE(m_rc->MakeCurrent());
        glViewport(0, 0, kWidth, kHeight);
        glDrawBuffer(GL_BACK);
        // DrawFrame replays into the back buffer and ReadPixel has to look at the same one, so
        // both buffers are selected here.
        glReadBuffer(GL_BACK);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after SetUp stopped early, and then the context pointer is
        // still null.
        if (m_rc)
        {
            // The frames' textures belong to this context, so they have to go while it is still
            // current. The flipbook member itself is destroyed later, when no context is current.
            m_flipbook.Clear(m_rc);
            m_rc->ReleaseCurrent();
        }
    }

    // Draws one frame in a flat colour into the flipbook.
    void Capture(int index, int stamp, float r, float g, float b)
    {
        // Needs a set-up flipbook and an index within its frames. A failed ASSERT leaves just this
        // helper, not the calling test, so a caller goes on after a refused capture.
        ASSERT_TRUE(m_flipbook.BeginCapture(m_rc, index, stamp));
        EXPECT_TRUE(m_flipbook.IsCapturing());
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_flipbook.EndCapture(m_rc, false);
        EXPECT_FALSE(m_flipbook.IsCapturing());
    }

    // Collects the GL names, so that a test can tell kept textures from rebuilt ones, or ask GL
    // about them after the frames are gone.
    std::vector<GLuint> TextureNames()
    {
        std::vector<GLuint> names;
        for (int i = 0; i < m_flipbook.GetNumFrames(); ++i)
            names.push_back(m_flipbook.GetFrame(i)->GetId());
        return names;
    }

    GLWindow m_window;
    XJRenderContext* m_rc = nullptr;
    XJFlipbookAnimation m_flipbook;
};

TEST_F(GlFlipbook, FramesReplayTheirOwnPictures)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 3, kWidth, kHeight));
    EXPECT_TRUE(m_flipbook.IsActive());
    EXPECT_EQ(3, m_flipbook.GetNumFrames());
    // Stamp 0 does not match a frame that has had no capture yet; validity needs a recorded
    // picture as well as the right number.
    EXPECT_FALSE(m_flipbook.IsFrameValid(0, 0));

    // The caller's viewport and draw buffer survive a capture.
    glViewport(2, 3, 20, 10);
    // The two frames get different stamps, 5 and 6, so the validity checks below can tell a stamp
    // kept per frame from one shared by the flipbook.
    Capture(0, 5, 1.0f, 0.0f, 0.0f);
    Capture(1, 6, 0.0f, 0.0f, 1.0f);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(2, viewport[0]);
    EXPECT_EQ(20, viewport[2]);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(GL_BACK, drawBuffer);
    glViewport(0, 0, kWidth, kHeight);

    EXPECT_TRUE(m_flipbook.IsFrameValid(0, 5));
    EXPECT_FALSE(m_flipbook.IsFrameValid(0, 6)); // stored before a newer change
    EXPECT_TRUE(m_flipbook.IsFrameValid(1, 6));
    EXPECT_FALSE(m_flipbook.IsFrameValid(2, 0)); // never drawn

    // The window shows red before the replays overwrite it.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    // Green is in neither recorded frame, so red or blue read afterwards can come from the replay
    // alone.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(m_flipbook.DrawFrame(m_rc, 0, false));
    // The centre and two opposite corners together show that the replay fills the whole window,
    // although the caller's viewport was smaller during the capture.
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(0, 0), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth - 1, kHeight - 1), 255, 0, 0));
    EXPECT_TRUE(m_flipbook.DrawFrame(m_rc, 1, false));
    EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 0, 0, 255));
    // Depth test and writes are back on, lighting stays off.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// Setting the flipbook up when memory runs out at any single allocation:
// nothing throws, a refusal leaves no frames, and a second set-up with
// memory to spare gives frames that capture and replay.
TEST_F(GlFlipbook, EveryRefusedAllocationFailsTheSetUpCleanly)
{
    // The driver settles its own allocations in the first set-ups.
    ASSERT_TRUE(m_flipbook.Init(m_rc, 3, kWidth, kHeight));
    m_flipbook.Clear(m_rc);
    ASSERT_TRUE(m_flipbook.Init(m_rc, 3, kWidth, kHeight));
    m_flipbook.Clear(m_rc);
    long total = 0;
    {
        // The probe's block ends before Clear, so the total holds the allocations of one Init and
        // not those of the clean-up. It sets the range of the loop below.
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(m_flipbook.Init(m_rc, 3, kWidth, kHeight));
        total = probe.Count();
    }
    m_flipbook.Clear(m_rc);
    // A count near zero would let the loop pass without having refused anything worth checking.
    ASSERT_GE(total, 5);
    std::cout << "[ flipbook ] " << total << " allocations, each refused in turn" << std::endl;
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        bool threw = false;
        bool made = false;
        {
            // Given a number, the probe refuses that allocation: n = 3 lets two through and fails
            // the third.
            corvex_test::AllocationProbe probe(n);
            try
            {
                made = m_flipbook.Init(m_rc, 3, kWidth, kHeight);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Proves that allocation n was reached and refused. Without it, an Init that allocates
            // less this time would pass unnoticed.
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        // Init may get over a refusal and still succeed, so an empty flipbook is demanded just
        // when it reported failure.
        if (!made)
        {
            EXPECT_EQ(m_flipbook.GetNumFrames(), 0);
        }
        // Init with an unchanged count and size keeps existing textures, so the frames are cleared
        // first to make the second set-up build everything again.
        m_flipbook.Clear(m_rc);
        ASSERT_TRUE(m_flipbook.Init(m_rc, 3, kWidth, kHeight));
        Capture(2, 1, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(m_flipbook.DrawFrame(m_rc, 2, false));
        EXPECT_TRUE(NearColour(ReadPixel(kWidth / 2, kHeight / 2), 0, 0, 255));
        m_flipbook.Clear(m_rc);
        // Also catches a fatal failure inside Capture, which does not end this test by itself.
        // Stopping here keeps one broken allocation from being reported again for the following
        // numbers.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(GlFlipbook, IndicatorSitsAtItsCornerAndBlinks)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, kWidth, kHeight));
    // Both pictures are black, so any other colour near the corner comes from the indicator.
    Capture(0, 1, 0.0f, 0.0f, 0.0f);
    Capture(1, 1, 0.0f, 0.0f, 0.0f);
    // The image is 14 pixels wide and ends 5 before the window's edge: 64 - 19 = 45, and 45 + 14 =
    // 59. Upwards, 48 - 19 = 29.
    const int x0 = kWidth - 19;
    const int y0 = kHeight - 19;

    ASSERT_TRUE(m_flipbook.DrawFrame(m_rc, 0, true));
    // The bottom row of the disc is 6 pixels wide, centred in 14.
    EXPECT_TRUE(NearColour(ReadPixel(x0 + 3, y0), 0, 0, 0));
    // A 6 pixel row centred in 14 leaves (14 - 6) / 2 = 4 free on each side, so columns 4 to 9 are
    // lit and 3 and 10 are not.
    EXPECT_FALSE(NearColour(ReadPixel(x0 + 4, y0), 0, 0, 0));
    EXPECT_FALSE(NearColour(ReadPixel(x0 + 9, y0), 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(x0 + 10, y0), 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(x0 + 7, y0 - 1), 0, 0, 0));
    // Full rows reach the left edge of the image, not beyond.
    EXPECT_FALSE(NearColour(ReadPixel(x0, y0 + 7), 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(x0 - 1, y0 + 7), 0, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(x0 + 14, y0 + 7), 0, 0, 0));
    const RGB bright = ReadPixel(x0 + 7, y0 + 7);

    ASSERT_TRUE(m_flipbook.DrawFrame(m_rc, 1, true));
    const RGB dim = ReadPixel(x0 + 7, y0 + 7);
    // The blink follows the frame index: frame 0 shows the bright disc and frame 1 a darker one
    // that is still more red than green. Green stays the same, so just the red part changes.
    EXPECT_GT(bright.r, dim.r + 40);
    EXPECT_GT(dim.r, dim.g);
    EXPECT_NEAR(bright.g, dim.g, 2);

    // Without the indicator only the frame shows.
    ASSERT_TRUE(m_flipbook.DrawFrame(m_rc, 0, false));
    EXPECT_TRUE(NearColour(ReadPixel(x0 + 7, y0 + 7), 0, 0, 0));
}

TEST_F(GlFlipbook, SameSizeInitKeepsTexturesAndInvalidates)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, kWidth, kHeight));
    Capture(0, 3, 1.0f, 1.0f, 1.0f);
    Capture(1, 3, 1.0f, 1.0f, 1.0f);
    const std::vector<GLuint> names = TextureNames();
    // The overload taking a size pair has to recognise the same size too. The textures are reused,
    // but their pictures no longer count as recorded.
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, XJIntPair(kWidth, kHeight)));
    EXPECT_EQ(names, TextureNames());
    EXPECT_FALSE(m_flipbook.IsFrameValid(0, 0));
    EXPECT_FALSE(m_flipbook.IsFrameValid(1, 0));

    // Another count builds new frames.
    ASSERT_TRUE(m_flipbook.SetNumFrames(m_rc, 3));
    EXPECT_EQ(3, m_flipbook.GetNumFrames());
    EXPECT_EQ(kWidth, m_flipbook.GetSize().first);
}

TEST_F(GlFlipbook, FixedSizeIgnoresResizeToAnotherSize)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, kWidth, kHeight));
    const std::vector<GLuint> names = TextureNames();
    m_flipbook.SetFixedSize(true);
    // A fixed size turns Resize into a success that changes nothing, so the result alone does not
    // tell a caller that the new size was taken.
    EXPECT_TRUE(m_flipbook.Resize(m_rc, 32, 32));
    EXPECT_EQ(kWidth, m_flipbook.GetSize().first);
    EXPECT_EQ(names, TextureNames());
    m_flipbook.SetFixedSize(false);
    ASSERT_TRUE(m_flipbook.Resize(m_rc, 32, 16));
    EXPECT_EQ(32, m_flipbook.GetSize().first);
    EXPECT_EQ(16, m_flipbook.GetFrame(1)->GetHeight());
}

TEST_F(GlFlipbook, ZeroFramesLeaveNothingBehind)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, kWidth, kHeight));
    // The names are read first, because after SetNumFrames(0) there are no frames left to ask.
    const std::vector<GLuint> names = TextureNames();
    ASSERT_TRUE(m_flipbook.SetNumFrames(m_rc, 0));
    EXPECT_EQ(0, m_flipbook.GetNumFrames());
    EXPECT_FALSE(m_flipbook.IsActive());
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name)) << name;
    // Switching off clears too; switching on again needs no frames.
    EXPECT_TRUE(m_flipbook.SetActive(m_rc, true));
    EXPECT_TRUE(m_flipbook.IsActive());
    EXPECT_TRUE(m_flipbook.SetActive(m_rc, false));
    EXPECT_FALSE(m_flipbook.IsActive());
}

TEST_F(GlFlipbook, AbortedCaptureLeavesTheFrameInvalid)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, kWidth, kHeight));
    ASSERT_TRUE(m_flipbook.BeginCapture(m_rc, 0, 4));
    m_flipbook.AbortCapture(m_rc);
    EXPECT_FALSE(m_flipbook.IsCapturing());
    // The abort keeps the stamp that BeginCapture stored but leaves the frame marked for update,
    // and that mark makes it invalid. Once the mark is cleared below, the same frame is valid for
    // stamp 4.
    EXPECT_FALSE(m_flipbook.IsFrameValid(0, 0));
    EXPECT_TRUE(m_flipbook.FrameNeedsUpdate(0));
    EXPECT_TRUE(m_flipbook.SetFrameNeedsUpdate(0, false));
    EXPECT_TRUE(m_flipbook.IsFrameValid(0, 4));
}

// A frame that the driver cannot draw into must not be recorded as drawn.
TEST_F(GlFlipbook, IncompleteFrameBufferRefusesTheCapture)
{
    ASSERT_TRUE(m_flipbook.Init(m_rc, 2, kWidth, kHeight));
    // Frame 0's texture loses its image behind the flipbook's back.
    glBindTexture(GL_TEXTURE_2D, m_flipbook.GetFrame(0)->GetId());
    // A 0 x 0 image cannot serve as a colour attachment, so the frame buffer is incomplete as soon
    // as frame 0 is attached.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glViewport(1, 2, 30, 20);
    EXPECT_FALSE(m_flipbook.BeginCapture(m_rc, 0, 9));
    EXPECT_FALSE(m_flipbook.IsCapturing());
    EXPECT_FALSE(m_flipbook.IsFrameValid(0, 0));
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    // A refused capture has to undo its own changes, since the caller will not call EndCapture:
    // frame buffer 0, the caller's viewport and the back buffer are in place again.
    EXPECT_EQ(0, binding);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(30, viewport[2]);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(GL_BACK, drawBuffer);

    // The other frames still record.
    glViewport(0, 0, kWidth, kHeight);
    Capture(1, 9, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(m_flipbook.IsFrameValid(1, 9));
    ASSERT_TRUE(m_flipbook.DrawFrame(m_rc, 1, false));
    EXPECT_TRUE(NearColour(ReadPixel(5, 5), 255, 0, 255));
}

TEST_F(GlFlipbook, TextureAboveTheLimitFailsAtTheProxyTest)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    XJFlipbookAnimTexture texture;
    const XJTextureParameters parameters;
    // The limit itself still fits and twice the limit does not. Create asks the same question, so
    // it fails without leaving a texture name behind.
    EXPECT_TRUE(texture.CanCreate(maxSize, 1, parameters));
    EXPECT_FALSE(texture.CanCreate(maxSize * 2, 1, parameters));
    EXPECT_FALSE(texture.Create(maxSize * 2, 1, parameters));
    EXPECT_EQ(0u, texture.GetId());
    EXPECT_FALSE(texture.IsCreated());

    EXPECT_FALSE(m_flipbook.Init(m_rc, 2, maxSize * 2, 4));
    EXPECT_EQ(0, m_flipbook.GetNumFrames());
    EXPECT_FALSE(m_flipbook.IsActive());
}

TEST_F(GlFlipbook, TextureBindingNestsLikeFrameBuffers)
{
    XJFlipbookAnimTexture texture;
    ASSERT_TRUE(texture.Create(4, 4, XJTextureParameters()));
    EXPECT_FALSE(texture.IsBound());
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    EXPECT_TRUE(texture.Bind());
    EXPECT_TRUE(texture.IsBound());
    // Unbind(true) puts back the texture that Bind found, here the foreign one; Unbind(false)
    // below binds 0 instead, whatever was bound before.
    texture.Unbind(true);
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(static_cast<GLint>(other), binding);
    texture.Bind();
    texture.Unbind(false);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(0, binding);
    const int stamp = texture.GetStamp();
    EXPECT_TRUE(texture.Delete());
    EXPECT_EQ(0u, texture.GetId());
    EXPECT_EQ(0, texture.GetWidth());
    // Delete clears the name and the size but leaves the stamp as it was.
    EXPECT_EQ(stamp, texture.GetStamp());
    glDeleteTextures(1, &other);
}

TEST(GlFlipbookStereo, QuadBufferStereoContextIsRefused)
{
    GL_TEST_REQUIRE_DISPLAY();
    GLWindow window;
    ASSERT_TRUE(window.Open(16, 16));
    XJRenderContextUnix* owner = window.Context();
    // Xvfb has no stereo visual: adopt the window's context as stereo.
    XJRenderContextUnix stereo;
    ASSERT_TRUE(stereo.Attach(owner->GetDisplay(), owner->GetWindow(), window.Visual(),
                              owner->GetGLXContext(), true, true));
    ASSERT_TRUE(stereo.IsStereo());
    // Frame buffer objects are available in this context, so the refusal that follows is due to
    // stereo and not to a lacking extension.
    EXPECT_TRUE(XJFrameBufferObject::IsSupported(&stereo));
    EXPECT_FALSE(XJFlipbookAnimation::IsSupported(&stereo));
    XJFlipbookAnimation flipbook;
    EXPECT_FALSE(flipbook.SetActive(&stereo, true));
    EXPECT_FALSE(flipbook.IsActive());
    // The frames are built all the same; flipbook mode stays off.
    EXPECT_TRUE(flipbook.Init(&stereo, 2, 16, 16));
    EXPECT_EQ(2, flipbook.GetNumFrames());
    EXPECT_FALSE(flipbook.IsActive());
    flipbook.Clear(&stereo);
    // The display, window and GLX context belong to the window object. The borrowing context lets
    // go of them before both objects are destroyed at the end of the test.
    stereo.ReleaseCurrent();
    stereo.ClearHandles();
}

} // namespace test_gl_flipbook
