// The adaptive polyline thins with the distance from the eye: near the eye
// every vertex is drawn, and the step is worked out again only where the
// eye distance reaches the edge of its band (2 D near the eye, D being the
// distance at which one segment covers 6 pixels). The vertices drawn are
// read back through GL feedback.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOPrimitiveShapes.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace test_gl_adaptive_polyline
{

const int kSize = 64;

class GlAdaptivePolyLine : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kSize, kSize));
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kSize, kSize, 1));
        // Perspective from z = 5: a segment of 0.1 covers 6 pixels some
        // 2.7 away from the eye.
        ASSERT_TRUE(
            m_dc.SetProjection(true, XJRectF(-0.2f, -0.2f, 0.2f, 0.2f), 1, 1.0f, 1000.0f));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -5.0f);
        ASSERT_TRUE(m_dc.ReadModelviewMatrix());
        m_dc.SetSceneSize(2.0f);
        m_dc.SetDefaultState();
    }
};

// The indices the thinning walk emits: the step and its band edges from
// the eye distance (none below the first band), worked out again once the
// distance to the nearer edge is used up.
std::vector<int> ThinnedIndices(const std::vector<XJVector>& points, const XJVector& eye, float D,
                                float L)
{
    std::vector<int> out;
    const int n = int(points.size());
    int step = 1, next = 0;
    for (int i = 0; i < n - 1; i += step)
    {
        if (i >= next)
        {
            const float e = (points[size_t(i)] - eye).GetLength();
            const int k = int(e / D) + 1;
            std::vector<float> edges;
            if (k <= 1)
                edges = {2 * D};
            else if (k <= 10)
                edges = {float(k - 1) * D, float(k + 1) * D};
            else if (k <= 200)
            {
                const int s = k / 10 * 10;
                edges = s == 10 ? std::vector<float>{9 * D, 20 * D}
                                : std::vector<float>{float(s - 10) * D,
                                                     s >= 190 ? 200 * D : float(s + 10) * D};
            }
            else
                edges = {190 * D};
            step = k <= 1 ? 1 : k <= 10 ? k : k <= 200 ? k / 10 * 10 : 200;
            float margin = 1e30f;
            for (float edge : edges)
                margin = std::min(margin, std::fabs(e - edge));
            next = i + std::max(1, int(margin / (float(step) * L)));
        }
        out.push_back(i);
    }
    out.push_back(n - 1);
    return out;
}

// 800 points spaced 0.1 apart, receding from 0.6 D in front of the eye.
TEST_F(GlAdaptivePolyLine, NearTheEyeEveryVertexIsDrawnUpToTheFarEdge)
{
    const XJVector eye = m_dc.GetEyePosition();
    const float L = 0.1f;
    const float start = 0.6f * m_dc.GetDistanceForPixelSize(L, 6.0f);
    XJVector direction(0.05f, 0.0f, -1.0f);
    direction.Normalize();
    std::vector<XJVector> points;
    XJPrimPolyLine line;
    for (int i = 0; i < 800; ++i)
    {
        points.push_back(eye + direction * (start + float(i) * L));
        line.AddPoint(points.back());
    }
    line.SetAdaptive(true);
    line.Update(nullptr);
    const float segment = line.GetMaxSegmentLength();
    ASSERT_NEAR(segment, L, 1e-4f);
    const float D = m_dc.GetDistanceForPixelSize(segment, 6.0f);
    ASSERT_GT(D, 2.0f);

    const std::vector<gl_feedback_util::Primitive> lines =
        gl_feedback_util::Capture([&] { line.Draw(&m_dc, nullptr, nullptr, nullptr); });
    // One strip: each segment starts where the one before ended.
    std::vector<int> drawn;
    for (const gl_feedback_util::Primitive& p : lines)
    {
        ASSERT_EQ(p.token, GLenum(GL_LINE_TOKEN));
        for (size_t v = drawn.empty() ? 0 : 1; v < 2; ++v)
            drawn.push_back(int(std::lround(((p.vertices[v] - eye).GetLength() - start) / L)));
    }
    ASSERT_GT(drawn.size(), 2u);

    // Every vertex up to the first band edge at 2 D, then every second one.
    size_t run = 1;
    while (run < drawn.size() && drawn[run] == drawn[run - 1] + 1)
        ++run;
    ASSERT_LT(run, drawn.size());
    const float thinnedFrom = start + float(drawn[run - 1]) * L;
    EXPECT_GT(thinnedFrom, 2.0f * D - L);
    EXPECT_LE(thinnedFrom, 2.0f * D);
    EXPECT_EQ(drawn[run], drawn[run - 1] + 2);

    EXPECT_EQ(drawn, ThinnedIndices(points, eye, D, segment));
}

} // namespace test_gl_adaptive_polyline
