// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOGLExtensions.h"
#include "XJOGlobals.h"
#include "XJORenderContextUnix.h"
#include "XJOStringArray.h"

#include "gl_test_util.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_gl_render_context
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;
using gl_test_util::TestDisplay;

// Only a server without stereo visuals can show the failure, so the test branches on what it gets.
// The error text prints the two requested flags as numbers: double buffered true and stereo true
// give "1" and "1".
TEST(GlVisual, StereoVisualMissingReportsBothFlags)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = TestDisplay();
    ASSERT_NE(nullptr, display);
    XJError error;
    XVisualInfo* visual = XJChooseVisual(display, DefaultScreen(display), true, true, &error);
    if (visual)
    {
        // The visual was allocated by Xlib and belongs to the caller. It has to be freed first,
        // because GTEST_SKIP returns from the test body.
        XFree(visual);
        GTEST_SKIP() << "this X server offers a stereo visual";
    }
    // A missing default connection is reported under the same code 1001, so only the text tells
    // the two failures apart.
    EXPECT_EQ(1001, error.GetCode());
    EXPECT_STREQ("Unable to get RGBA visual (double buffered 1, stereo 1).", ~error.GetText());
    EXPECT_STREQ("XJORenderContextUnix", ~error.GetFile());
    EXPECT_STREQ("XJChooseVisual()", ~error.GetFunction());
    // Without a record nothing is reported, and nothing breaks.
    EXPECT_EQ(nullptr, XJChooseVisual(display, DefaultScreen(display), true, true, nullptr));
}

// Unusable arguments are treated differently from a search that finds nothing: the result is null
// but the record stays at code 0. A caller must therefore test the returned pointer and not rely
// on the record.
TEST(GlVisual, NullDisplayOrNegativeScreenGivesNullWithoutError)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = TestDisplay();
    ASSERT_NE(nullptr, display);
    XJError error;
    // One record goes through all four choosing calls, so the check for code 0 after them covers
    // them together.
    EXPECT_EQ(nullptr, XJChooseVisual(nullptr, 0, true, false, &error));
    EXPECT_EQ(nullptr, XJChooseVisual(display, -1, true, false, &error));
    EXPECT_EQ(nullptr, XJChooseOffscreenVisual(nullptr, 0, &error));
    EXPECT_EQ(nullptr, XJChooseOffscreenVisual(display, -1, &error));
    EXPECT_EQ(0, error.GetCode());
    // XJGetColormap is called in both its forms, display with visual and visual with error record.
    // A null visual gives 0, which is no colormap in X.
    EXPECT_EQ(0u, XJGetColormap(display, nullptr));
    EXPECT_EQ(0u, XJGetColormap(nullptr, &error));
}

TEST(GlVisual, DefaultConnectionMissingIsReported)
{
    GL_TEST_REQUIRE_DISPLAY();
    // The test only means something while no connection is registered. An engine instance left
    // over from another test would let the calls without a display succeed, so whoever starts one
    // must end it with XJAPIExit.
    ASSERT_EQ(nullptr, XJAPIGetXConnection());
    XJError error;
    EXPECT_EQ(nullptr, XJChooseVisual(true, false, &error));
    EXPECT_EQ(1001, error.GetCode());
    EXPECT_STREQ("Unable to get default X connection.", ~error.GetText());
    // A fresh record makes sure that the text comes from the off-screen call and is not left over
    // from the one before.
    XJError offscreen;
    EXPECT_EQ(nullptr, XJChooseOffscreenVisual(&offscreen));
    EXPECT_STREQ("Unable to get default X connection.", ~offscreen.GetText());

    XJRenderContextUnix context;
    // Null handles first: no error for them.
    EXPECT_FALSE(context.Create(0, nullptr, true, false));
    // The call above had two reasons to fail, null handles and no default connection. No error
    // here shows that the handles are looked at before the connection.
    EXPECT_FALSE(context.HasError());
    // A zeroed visual and the id 1 are enough to get past the null checks. The calls are expected
    // to stop at the missing connection, which gives 1001.
    XVisualInfo dummy = {};
    EXPECT_FALSE(context.Create(Window(1), &dummy, true, false));
    EXPECT_EQ(1001, context.GetErrorCode());
    // A second object is used because the first already holds code 1001 and could not show that
    // CreateOffscreen reports it too.
    XJRenderContextUnix offscreenContext;
    EXPECT_FALSE(offscreenContext.CreateOffscreen(GLXDrawable(1), &dummy));
    EXPECT_EQ(1001, offscreenContext.GetErrorCode());
}

// XJAPIInitCorvexAPI registers the display, and the overloads without a display argument then work
// on it. The test has to undo this at its end, or the connection stays registered for later tests.
TEST(GlVisual, DefaultConnectionOfTheEngineInstanceIsUsed)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = TestDisplay();
    ASSERT_NE(nullptr, display);
    ASSERT_NE(nullptr, XJAPIInitCorvexAPI(display));
    XJError error;
    XVisualInfo* visual = XJChooseVisual(true, false, &error);
    XVisualInfo* offscreen = XJChooseOffscreenVisual(&error);
    EXPECT_EQ(0, error.GetCode());
    ASSERT_NE(nullptr, visual);
    ASSERT_NE(nullptr, offscreen);
    const Colormap colormap = XJGetColormap(visual, &error);
    EXPECT_NE(0u, colormap);
    // A window whose visual differs from its parent's cannot inherit the parent's colormap; X
    // would answer BadMatch. CWColormap tells XCreateWindow that this one field of the zeroed
    // structure is set.
    XSetWindowAttributes attributes = {};
    attributes.colormap = colormap;
    Window window =
        XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 8, 8, 0, visual->depth,
                      InputOutput, visual->visual, CWColormap, &attributes);
    {
        // The inner block destroys the context before its window, its visual and the engine
        // instance go away.
        XJRenderContextUnix context;
        EXPECT_TRUE(context.Create(window, visual, true, false));
        EXPECT_EQ(display, context.GetDisplay());
        EXPECT_TRUE(context.IsGLVersionAtLeast(2, 0));
    }
    XDestroyWindow(display, window);
    XFree(offscreen);
    XFree(visual);
    XJAPIExit();
    // After the exit the default connection is null again, which
    // DefaultConnectionMissingIsReported asserts at its start.
    EXPECT_EQ(nullptr, XJAPIGetXConnection());
}

// This goes through the overloads that take the display, so no engine instance is needed. Without
// an error record a failure shows only in the returned null or 0.
TEST(GlVisual, TrueColorVisualGetsAColormap)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = TestDisplay();
    ASSERT_NE(nullptr, display);
    XVisualInfo* visual = XJChooseVisual(display, DefaultScreen(display), true, false, nullptr);
    ASSERT_NE(nullptr, visual);
    EXPECT_NE(0u, XJGetColormap(display, visual));
    XFree(visual);
}

// Follows one window context through its life: created but not current, made current, drawn with,
// released, destroyed. The object outlives its GLX context and must then answer as invalid.
TEST(GlRenderContext, WindowContextIsCreatedReleasedAndDraws)
{
    GL_TEST_REQUIRE_DISPLAY();
    GLWindow window;
    ASSERT_TRUE(window.Open(64, 48));
    XJRenderContextUnix* context = window.Context();
    EXPECT_TRUE(context->IsValid());
    EXPECT_TRUE(context->HasContext());
    EXPECT_TRUE(context->IsDoubleBuffered());
    EXPECT_FALSE(context->IsOffscreen());
    EXPECT_FALSE(context->IsStereo());
    EXPECT_TRUE(context->GetFlag());
    // Creation reads the GL information and leaves nothing current.
    EXPECT_EQ(nullptr, XJGetCurrentRenderContext());
    EXPECT_FALSE(context->IsCurrent());
    // These questions are answered while no context is current, from what was read during
    // creation.
    EXPECT_TRUE(context->IsGLVersionAtLeast(2, 0));
    EXPECT_TRUE(context->GetGLExtensions()->IsInitialized());
    EXPECT_TRUE(XJOGLExtensions::HasOpenGL20(context->GetGLExtensions()));
    EXPECT_TRUE(XJOGLExtensions::HasFramebufferObjects(context->GetGLExtensions()));

    ASSERT_TRUE(context->MakeCurrent());
    // Making the current context current once more has to succeed as well, so callers need not ask
    // IsCurrent first.
    EXPECT_TRUE(context->MakeCurrent());
    EXPECT_EQ(context, XJGetCurrentRenderContext());
    EXPECT_FALSE(context->GetGLVersion().IsEmpty());
    EXPECT_FALSE(context->GetGLRenderer().IsEmpty());
    XJStringArray extensions;
    context->GetGLExtensionList(extensions);
    // Find gives an index, so 0 is a hit too.
    EXPECT_GE(extensions.Find(XJString("GL_EXT_framebuffer_object")), 0);

    glViewport(0, 0, 64, 48);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The context is double buffered and the clear went to the back buffer. The pixel must be read
    // before SwapBuffers, since the back buffer's content is undefined after a swap.
    glReadBuffer(GL_BACK);
    EXPECT_TRUE(NearColour(ReadPixel(10, 10), 255, 0, 0));
    context->SwapBuffers(true);

    XJReleaseCurrentRenderContext();
    EXPECT_EQ(nullptr, XJGetCurrentRenderContext());
    // The engine's own notion of the current context and that of GLX are separate states.
    // Releasing must clear both, or later calls would work from a wrong assumption.
    EXPECT_EQ(nullptr, glXGetCurrentContext());
    context->Destroy();
    EXPECT_FALSE(context->HasContext());
    EXPECT_FALSE(context->IsValid());
}

// GLX has one current context per thread, so a careless release by the second object would take
// the binding from the first. ReleaseCurrent must act only for the context that is current.
TEST(GlRenderContext, ReleasingAContextThatIsNotCurrentChangesNothing)
{
    GL_TEST_REQUIRE_DISPLAY();
    GLWindow first;
    GLWindow second;
    ASSERT_TRUE(first.Open(16, 16));
    ASSERT_TRUE(second.Open(16, 16));
    ASSERT_TRUE(first.Context()->MakeCurrent());
    second.Context()->ReleaseCurrent();
    EXPECT_EQ(first.Context(), XJGetCurrentRenderContext());
    EXPECT_EQ(first.Context()->GetGLXContext(), glXGetCurrentContext());
    // The switch goes straight from the first context to the second, with no release in between.
    ASSERT_TRUE(second.Context()->MakeCurrent());
    EXPECT_EQ(second.Context(), XJGetCurrentRenderContext());
    // Destroying the current context leaves none current.
    second.Context()->Destroy();
    EXPECT_EQ(nullptr, XJGetCurrentRenderContext());
}

// Each call has exactly one null or zero handle, so each check is tried by itself. The same object
// takes all the refusals and must end with no error and no valid state.
TEST(GlRenderContext, NullHandlesFailWithoutError)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = TestDisplay();
    ASSERT_NE(nullptr, display);
    XJRenderContextUnix context;
    XVisualInfo dummy = {};
    EXPECT_FALSE(context.Create(display, 0, &dummy, true, false));
    EXPECT_FALSE(context.Create(nullptr, Window(1), &dummy, true, false));
    EXPECT_FALSE(context.Create(display, Window(1), nullptr, true, false));
    EXPECT_FALSE(context.CreateOffscreen(display, 0, &dummy));
    EXPECT_FALSE(context.CreateOffscreen(nullptr, GLXDrawable(1), &dummy));
    EXPECT_FALSE(context.Attach(display, Window(1), &dummy, nullptr, true, false));
    EXPECT_FALSE(context.HasError());
    EXPECT_FALSE(context.IsValid());
    // An object without handles refuses by its return value.
    EXPECT_FALSE(context.MakeCurrent());
}

TEST(GlRenderContext, AttachAdoptsAForeignContext)
{
    GL_TEST_REQUIRE_DISPLAY();
    GLWindow window;
    ASSERT_TRUE(window.Open(16, 16));
    XJRenderContextUnix* owner = window.Context();
    XJRenderContextUnix adopted;
    // Two objects now refer to one GLX context. Attach reads the GL information for the adopting
    // object itself and, like Create, leaves nothing current.
    ASSERT_TRUE(adopted.Attach(owner->GetDisplay(), owner->GetWindow(), window.Visual(),
                               owner->GetGLXContext(), true, false));
    EXPECT_TRUE(adopted.IsValid());
    EXPECT_TRUE(adopted.IsGLVersionAtLeast(2, 0));
    EXPECT_EQ(nullptr, XJGetCurrentRenderContext());
    // The owner destroys the GLX context; the adopted one only forgets it.
    adopted.ClearHandles();
}

// The image exporter's path: a GLX pixmap with its own context.
TEST(GlOffscreen, PixmapContextClearsToAColourThatReadsBack)
{
    GL_TEST_REQUIRE_DISPLAY();
    Display* display = TestDisplay();
    ASSERT_NE(nullptr, display);
    XJError error;
    XVisualInfo* visual = XJChooseOffscreenVisual(display, DefaultScreen(display), &error);
    ASSERT_NE(nullptr, visual) << ~error.GetText();
    // The pixmap must have the depth of the visual, otherwise glXCreateGLXPixmap fails with
    // BadMatch.
    Pixmap pixmap =
        XCreatePixmap(display, RootWindow(display, visual->screen), 40, 30, visual->depth);
    GLXPixmap glxPixmap = glXCreateGLXPixmap(display, visual, pixmap);
    ASSERT_NE(0u, glxPixmap);
    {
        // The block ends the context first; then the GLX pixmap, the X pixmap and the visual go,
        // in reverse order of their creation.
        XJRenderContextUnix context;
        ASSERT_TRUE(context.CreateOffscreen(display, glxPixmap, visual))
            << ~XJString(context.GetErrorRecord() ? context.GetErrorRecord()->GetText() : "");
        EXPECT_TRUE(context.IsOffscreen());
        EXPECT_FALSE(context.IsDoubleBuffered());
        EXPECT_EQ(glxPixmap, context.GetDrawable());
        EXPECT_EQ(glxPixmap, context.GetOffscreenDrawable());
        // No GL information is read for an off-screen context.
        EXPECT_FALSE(context.IsGLVersionAtLeast(1, 1));
        EXPECT_FALSE(context.GetGLExtensions()->IsInitialized());
        // False here says nothing about the driver. It follows from the extension object never
        // having been initialized.
        EXPECT_FALSE(XJOGLExtensions::HasFramebufferObjects(context.GetGLExtensions()));

        ASSERT_TRUE(context.MakeCurrent());
        glViewport(0, 0, 40, 30);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // A pixmap has no back buffer to show, so the swap must leave the image as it is. That is
        // why the pixels are read after it.
        context.SwapBuffers(true);
        // The clear colour times 255 gives the bytes: 0.2 is 51, 0.4 is 102, 0.6 is 153.
        EXPECT_TRUE(NearColour(ReadPixel(5, 5), 51, 102, 153));
        // In a 40 by 30 pixmap (39, 29) is the last pixel, so the clear is shown to reach the far
        // corner.
        EXPECT_TRUE(NearColour(ReadPixel(39, 29), 51, 102, 153));
        context.ReleaseCurrent();
    }
    glXDestroyGLXPixmap(display, glxPixmap);
    XFreePixmap(display, pixmap);
    XFree(visual);
}

} // namespace test_gl_render_context
