// The fixture base of the GL tests that draw through a draw context: a
// window of their own, its render context attached to the draw context,
// and for scene tests an orthographic view down the z axis.
#pragma once

#include "gl_test_util.h"

#include "XJODrawContext.h"
#include "XJOTrace.h"

namespace gl_test_util
{

// SetUp skips on its own (GL_TEST_REQUIRE_DISPLAY) before it calls these:
// a skip inside a helper would not stop SetUp. Wrap the calls in
// ASSERT_NO_FATAL_FAILURE. A derived TearDown ends with GLDrawTest::TearDown().
class GLDrawTest : public ::testing::Test
{
  protected:
    // Engine worker threads left at exit upset the leak checker's tracer
    // next to the GL driver's threads. TearDown switches them back.
    void SwitchOffEngineThreads()
    {
        m_threading = XJAPIGetMultiThreading();
        m_restoreThreading = true;
        XJAPISetMultiThreading(false);
    }

    void AttachDrawContext(int width, int height)
    {
        ASSERT_TRUE(m_window.Open(width, height));
        m_rc = m_window.Context();
        // The window owns the context, not the draw context.
        m_rc->SetFlag(false);
        m_dc.SetRenderContext(m_rc);
        ASSERT_TRUE(m_dc.MakeCurrent());
    }

    // Orthographic over the extents, the eye on the z axis at `eye`.
    void LookDownZ(const XJRectF& extents, float nearDist, float farDist, float eye)
    {
        ASSERT_TRUE(m_dc.SetProjection(false, extents, 1, nearDist, farDist));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -eye);
        ASSERT_TRUE(m_dc.ReadModelviewMatrix());
    }

    // A square window that sees [-1, 1]^2 from z = 5, depth test on.
    void OpenScene(int size)
    {
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(size, size));
        ASSERT_TRUE(m_dc.SetViewport(0, 0, size, size, 1));
        ASSERT_NO_FATAL_FAILURE(LookDownZ(XJRectF(-1, -1, 1, 1), 1.0f, 10.0f, 5.0f));
        m_dc.SetDefaultState();
        m_dc.SetDepthTest(true);
    }

    void TearDown() override
    {
        // Detaching releases the frame-set contexts as well.
        if (m_rc)
            m_dc.DetachRenderContext();
        if (m_restoreThreading)
            XJAPISetMultiThreading(m_threading);
    }

    GLWindow m_window;
    XJRenderContext* m_rc = nullptr;
    XJDrawContext m_dc;

  private:
    bool m_threading = true;
    bool m_restoreThreading = false;
};

} // namespace gl_test_util
