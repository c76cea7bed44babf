// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOFrameBuffer.h"
#include "XJOGLExtensions.h"
#include "XJORenderTexture.h"

#include "gl_test_util.h"

#include <array>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_frame_buffer
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// Checks the wrappers for frame buffer and render buffer objects against what OpenGL itself
// reports as bound, attached and allocated. The central rule is that Bind remembers the frame
// buffer it replaces, Unbind puts it back on request, and attaching leaves the current binding
// alone. The tests bind a foreign frame buffer first and read the binding again after each step,
// through the helper here. A last test uses a pixmap context without the extension, where creating
// and binding are refused but deleting an empty object succeeds.
GLuint FramebufferBinding()
{
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    return static_cast<GLuint>(binding);
}

class GlFrameBuffer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(32, 32));
        m_rc = m_window.Context();
        ASSERT_TRUE(m_rc->MakeCurrent());
        m_ext = m_rc->GetGLExtensions();
        ASSERT_TRUE(XJFrameBufferObject::IsSupported(m_rc));
    }
    void TearDown() override
    {
        // Covers a SetUp that stopped early: without a current context the extension call below
        // must not be made, and the extension pointer may not be set yet.
        if (m_rc && m_rc->IsCurrent())
        {
            m_ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            m_rc->ReleaseCurrent();
        }
    }

    GLWindow m_window;
    XJRenderContext* m_rc = nullptr;
    XJOGLExtensions* m_ext = nullptr;
};

TEST_F(GlFrameBuffer, UnbindWithRestorePutsBackTheEarlierBinding)
{
    XJFrameBufferObject fbo;
    ASSERT_TRUE(fbo.Create(m_rc));
    ASSERT_NE(0u, fbo.GetId());
    const GLuint name = fbo.GetId();
    // Create on an object that already exists succeeds and keeps its name, so callers may repeat
    // it without leaking a second frame buffer.
    EXPECT_TRUE(fbo.Create(m_rc));
    EXPECT_EQ(name, fbo.GetId());

    // Something else holds frame buffer 7.
    m_ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 7);
    // Under EXT_framebuffer_object, binding an unused name chosen by the application creates that
    // object, so 7 needs no glGenFramebuffersEXT call.
    ASSERT_EQ(7u, FramebufferBinding());
    EXPECT_FALSE(fbo.IsBound());
    ASSERT_TRUE(fbo.Bind(m_rc));
    EXPECT_TRUE(fbo.IsBound());
    EXPECT_EQ(7u, fbo.GetSavedBinding());
    // A second bind changes nothing, not even the saved binding.
    EXPECT_TRUE(fbo.Bind(m_rc));
    EXPECT_EQ(7u, fbo.GetSavedBinding());
    ASSERT_TRUE(fbo.Unbind(m_rc, true));
    EXPECT_EQ(7u, FramebufferBinding());
    // The restore uses up the saved name. A later Bind has to record afresh what it finds.
    EXPECT_EQ(0u, fbo.GetSavedBinding());

    ASSERT_TRUE(fbo.Bind(m_rc));
    ASSERT_TRUE(fbo.Unbind(m_rc, false));
    // Frame buffer 7 was bound before this Bind too, so 0 shows that the false argument skips the
    // restore.
    EXPECT_EQ(0u, FramebufferBinding());

    EXPECT_TRUE(fbo.Delete(m_rc));
    EXPECT_EQ(0u, fbo.GetId());
    EXPECT_FALSE(m_ext->glIsFramebufferEXT(name));
    // No wrapper owns frame buffer 7, so the test deletes it itself.
    m_ext->glDeleteFramebuffersEXT(1, std::array<GLuint, 1>{7}.data());
}

TEST_F(GlFrameBuffer, AttachingKeepsTheBindingItFound)
{
    XJFrameBufferObject fbo;
    ASSERT_TRUE(fbo.Create(m_rc));
    XJFlipbookAnimTexture texture;
    ASSERT_TRUE(texture.Create(8, 8, XJTextureParameters()));
    XJRenderBufferObject depth;
    ASSERT_TRUE(depth.Create(m_rc, 8, 8));

    m_ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 7);
    // An attachment can be changed just while the frame buffer is bound, so attaching has to bind
    // it briefly and then return to 7. When the object is already bound, as in the second call
    // below, it stays bound.
    EXPECT_TRUE(fbo.AttachColorTexture(m_rc, &texture));
    EXPECT_TRUE(fbo.AttachDepthBuffer(m_rc, &depth));
    EXPECT_EQ(7u, FramebufferBinding());

    ASSERT_TRUE(fbo.Bind(m_rc));
    EXPECT_TRUE(fbo.AttachColorTexture(m_rc, &texture));
    EXPECT_TRUE(fbo.IsBound());
    EXPECT_TRUE(fbo.IsComplete(m_rc));

    // What is drawn now lands in the texture.
    glViewport(0, 0, 8, 8);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reads from the texture attached to the bound frame buffer; the window's own buffers are not
    // readable while it is bound.
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_TRUE(NearColour(ReadPixel(3, 3), 0, 255, 0));
    fbo.Unbind(m_rc, true);
    EXPECT_EQ(7u, FramebufferBinding());

    EXPECT_TRUE(fbo.Delete(m_rc));
    EXPECT_TRUE(depth.Delete(m_rc));
    EXPECT_TRUE(texture.Delete());
    // Frame buffer 7 is bound again after the restore, so it is released before it is deleted.
    m_ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    m_ext->glDeleteFramebuffersEXT(1, std::array<GLuint, 1>{7}.data());
}

TEST_F(GlFrameBuffer, RenderBufferKeepsItsNameWhenResized)
{
    XJRenderBufferObject depth;
    ASSERT_TRUE(depth.Create(m_rc, 16, 16));
    const GLuint name = depth.GetId();
    // The second Create gives the existing render buffer new storage instead of a new name, so a
    // frame buffer that has it attached would still refer to it.
    ASSERT_TRUE(depth.Create(m_rc, 24, 20));
    EXPECT_EQ(name, depth.GetId());
    // The size and format queries report on the bound render buffer, hence the bind around them.
    m_ext->glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, name);
    GLint width = 0;
    GLint format = 0;
    m_ext->glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
    m_ext->glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_INTERNAL_FORMAT_EXT,
                                           &format);
    m_ext->glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    EXPECT_EQ(24, width);
    EXPECT_EQ(GL_DEPTH_COMPONENT24, format);
    EXPECT_TRUE(depth.Delete(m_rc));
    EXPECT_EQ(0u, depth.GetId());
}

TEST(GlFrameBufferOffscreen, ContextWithoutFrameBufferObjectsRefusesAllButEmptyDelete)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = gl_test_util::TestDisplay();
    ASSERT_NE(nullptr, display);
    XVisualInfo* visual = XJChooseOffscreenVisual(display, DefaultScreen(display), nullptr);
    ASSERT_NE(nullptr, visual);
    Pixmap pixmap =
        XCreatePixmap(display, RootWindow(display, visual->screen), 8, 8, visual->depth);
    GLXPixmap glxPixmap = glXCreateGLXPixmap(display, visual, pixmap);
    {
        // This block ends before the pixmaps are freed, so the context and the wrappers using it
        // are destroyed while their drawable still exists.
        XJRenderContextUnix context;
        ASSERT_TRUE(context.CreateOffscreen(display, glxPixmap, visual));
        ASSERT_TRUE(context.MakeCurrent());
        XJFrameBufferObject fbo;
        XJRenderBufferObject depth;
        EXPECT_FALSE(XJFrameBufferObject::IsSupported(&context));
        EXPECT_EQ(nullptr, XJFrameBufferObject::GetExtensions(&context));
        // There is nothing to delete, so Delete reports success without needing the extension.
        // Clean-up code can therefore call it in any context.
        EXPECT_TRUE(fbo.Delete(&context));
        EXPECT_TRUE(depth.Delete(&context));
        EXPECT_FALSE(fbo.Create(&context));
        EXPECT_FALSE(fbo.Bind(&context));
        EXPECT_FALSE(depth.Create(&context, 8, 8));
        EXPECT_FALSE(XJFlipbookAnimation::IsSupported(&context));
        XJFlipbookAnimation flipbook;
        EXPECT_FALSE(flipbook.SetActive(&context, true));
        // Init fails here, as no frame buffer can be made, whereas in a stereo context it builds
        // its frames.
        EXPECT_FALSE(flipbook.Init(&context, 2, 8, 8));
        EXPECT_FALSE(flipbook.IsActive());
        EXPECT_EQ(0, flipbook.GetNumFrames());
        context.ReleaseCurrent();
    }
    // The GLX pixmap wraps the X pixmap, so it goes first; the visual was needed to create both
    // and is freed last.
    glXDestroyGLXPixmap(display, glxPixmap);
    XFreePixmap(display, pixmap);
    XFree(visual);
}

} // namespace test_gl_frame_buffer
