// A view made for a window on the engine's X connection: it draws into the
// window through a render context of its own and is held by the view
// manager; without a connection or a window there is no view and the trace
// says why.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOCorvexAPIInstance.h"
#include "XJOCreateView.h"
#include "XJODrawContext.h"
#include "XJOGlobals.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "gl_test_util.h"

#include <GL/gl.h>

#include <string>

namespace test_gl_create_view
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

class GlCreateView : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        m_savedTrace = XJTraceEnabled;
        ASSERT_TRUE(m_window.Open(32, 24));
    }
    void TearDown() override { XJTraceEnabled = m_savedTrace; }

    // What the trace wrote while the call ran.
    template <typename F> std::string Traced(F call)
    {
        XJTraceEnabled = true;
        testing::internal::CaptureStderr();
        call();
        return testing::internal::GetCapturedStderr();
    }

    bool m_savedTrace = false;
    gl_test_util::GLWindow m_window;
};

TEST_F(GlCreateView, TheViewDrawsIntoTheWindowAndTheManagerHoldsIt)
{
    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(gl_test_util::TestDisplay()));
    XJView* view = XJAPICreateView(m_window.XWindow(), m_window.Visual(), 7, true);
    ASSERT_NE(view, nullptr);
    XJViewManager* views = XJAPIGetViewManager();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->FindViewByID(7), view);
    XJRenderContext* context = view->GetDrawContext()->GetRenderContext();
    ASSERT_NE(context, nullptr);
    EXPECT_NE(context, m_window.Context());
    EXPECT_TRUE(context->IsDoubleBuffered());

    view->SetViewport(0, 0, 32, 24);
    view->GetBackground().SetEmptyViewColor(XJColor(10, 200, 30));
    ASSERT_TRUE(view->Draw(true, false));
    EXPECT_TRUE(NearColour(ReadPixel(16, 12), 10, 200, 30, 0));

    // A second view under the same id is not made.
    XJView* twin = XJAPICreateView(m_window.XWindow(), m_window.Visual(), 7, true);
    EXPECT_EQ(twin, nullptr);
    EXPECT_EQ(views->GetNumViews(), 1);
}

TEST_F(GlCreateView, WithoutConnectionOrWindowThereIsNoView)
{
    // No instance: no X connection to make the context on.
    ASSERT_EQ(XJAPIGetXConnection(), nullptr);
    XJView* view = nullptr;
    std::string traced =
        Traced([&] { view = XJAPICreateView(m_window.XWindow(), m_window.Visual(), 1, true); });
    EXPECT_EQ(view, nullptr);
    EXPECT_NE(traced.find("Error creating render context"), std::string::npos);
    EXPECT_NE(traced.find("XJAPICreateView()"), std::string::npos);

    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(gl_test_util::TestDisplay()));
    traced = Traced([&] { view = XJAPICreateView(0, m_window.Visual(), 1, true); });
    EXPECT_EQ(view, nullptr);
    EXPECT_NE(traced.find("Error creating render context"), std::string::npos);
    EXPECT_EQ(XJAPIGetViewManager()->GetNumViews(), 0);
}

} // namespace test_gl_create_view
