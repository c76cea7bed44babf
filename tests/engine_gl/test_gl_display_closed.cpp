// A program that closes its X connection before it destroys the image
// exporter, the view or a window's render context: everything goes quietly,
// and a render context whose display is gone says so instead of calling
// into a freed connection. Runs under the sanitizers like every test.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOTrace.h"
#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJODrawContext.h"
#include "XJOGlobals.h"
#include "XJOImageExport.h"
#include "XJORGBImage.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <memory>

namespace test_gl_display_closed
{

// A connection of the test's own, so that closing it leaves the shared one
// of the other GL tests alone.
struct OwnDisplay
{
    Display* display = XOpenDisplay(nullptr);
    ~OwnDisplay() { Close(); }
    void Close()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }
};

// A mapped window with a render context on the given connection.
struct Window3D
{
    XVisualInfo* visual = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    XJRenderContextUnix* context = new XJRenderContextUnix;

    bool Open(Display* display, int width, int height)
    {
        visual = XJChooseVisual(display, DefaultScreen(display), true, false, nullptr);
        if (!visual)
            return false;
        colormap = XCreateColormap(display, RootWindow(display, visual->screen), visual->visual,
                                   AllocNone);
        XSetWindowAttributes attributes = {};
        attributes.colormap = colormap;
        window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, width, height, 0,
                               visual->depth, InputOutput, visual->visual, CWColormap, &attributes);
        XMapWindow(display, window);
        XSync(display, False);
        return window && context->Create(display, window, visual, true, false);
    }
    // Window and colormap went with the connection; the visual record is
    // client memory.
    ~Window3D()
    {
        if (visual)
            XFree(visual);
    }
};

class GlDisplayClosed : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_NE(m_x.display, nullptr);
        // A context on the shared connection keeps the GL driver loaded
        // while the test's own connection comes and goes, as in a program
        // with more than one connection.
        ASSERT_TRUE(m_shared.Open(8, 8));
    }
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    // The example plate shown in a new view of a new engine instance on the
    // test's connection.
    bool OpenPlate(XJCorvexAPIInstance& instance, XJView*& view)
    {
        if (!instance.Init(m_x.display))
            return false;
        view = new XJView(0);
        if (instance.GetDisplayManager()->GetViewManager()->AddView(view) != 0)
            return false;
        const std::string plate = corvex_test::ExamplePath("plate.xjf");
        return XJAPIOpenFile(XJString(plate.c_str()), &instance, nullptr);
    }

    gl_test_util::GLWindow m_shared;
    OwnDisplay m_x;
    bool m_threading = true;
};

TEST_F(GlDisplayClosed, ExporterAndViewDestroyedAfterTheDisplayCloses)
{
    auto instance = std::make_unique<XJCorvexAPIInstance>(1);
    XJView* view = nullptr;
    ASSERT_TRUE(OpenPlate(*instance, view));
    auto exporter = std::make_unique<XJImageExporter>();
    ASSERT_TRUE(exporter->SetImageSize(64, 48));
    ASSERT_TRUE(exporter->AttachView(view));
    XJRGBImage image;
    ASSERT_TRUE(exporter->Render(&image));
    XJRenderContext* offscreen = exporter->GetOffscreenRC();
    ASSERT_NE(offscreen, nullptr);
    ASSERT_TRUE(offscreen->HasContext());

    m_x.Close();
    // The context heard of the close: no display, no context, not current.
    EXPECT_FALSE(offscreen->HasContext());
    EXPECT_EQ(offscreen->GetDisplay(), nullptr);
    EXPECT_FALSE(offscreen->MakeCurrent());
    EXPECT_EQ(XJGetCurrentRenderContext(), nullptr);
    // Drawing again is refused, not attempted.
    EXPECT_FALSE(exporter->Render(&image));

    exporter.reset();
    instance.reset();
}

TEST_F(GlDisplayClosed, ViewOnAWindowDestroyedAfterTheDisplayCloses)
{
    auto instance = std::make_unique<XJCorvexAPIInstance>(1);
    XJView* view = nullptr;
    ASSERT_TRUE(OpenPlate(*instance, view));
    Window3D window;
    ASSERT_TRUE(window.Open(m_x.display, 80, 60));
    // The view's draw context owns the window's context from here on.
    window.context->SetFlag(true);
    view->SetRenderContext(window.context);
    view->SetViewport(0, 0, 80, 60);
    ASSERT_TRUE(window.context->MakeCurrent());
    view->Draw(false, false);
    EXPECT_GT(view->GetDrawCount(), 0);

    // Closed while its context is current.
    m_x.Close();
    EXPECT_FALSE(window.context->HasContext());
    EXPECT_EQ(XJGetCurrentRenderContext(), nullptr);
    instance.reset();
}

TEST_F(GlDisplayClosed, AContextOnAnotherConnectionLivesOn)
{
    // Only contexts of the closed connection forget their handles.
    gl_test_util::GLWindow& shared = m_shared;
    Window3D own;
    ASSERT_TRUE(own.Open(m_x.display, 16, 16));
    m_x.Close();
    EXPECT_FALSE(own.context->HasContext());
    EXPECT_TRUE(shared.Context()->HasContext());
    ASSERT_TRUE(shared.Context()->MakeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(4, 4), 0, 255, 0));
    shared.Context()->ReleaseCurrent();
    delete own.context;
}

} // namespace test_gl_display_closed
