// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "XJOContextObject.h"
#include "XJODrawContext.h"
#include "XJOGLExtensions.h"
#include "XJOPartCtxObj.h"
#include "XJOVBOSet.h"

#include "corvex_alloc_probe.h"
#include "gl_test_util.h"

namespace test_gl_gpu_resources
{

using gl_test_util::GLWindow;
using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// Side of the square window in pixels; the pixel positions read in the tests below are chosen for
// this size.
const int kSize = 32;

// Counts what the draw context asks of the objects it keeps.
class CountingObject : public XJContextObject
{
  public:
    // The counters belong to the test, so they can still be read after the draw context has
    // released the object's resources.
    CountingObject(int* released, int* rebound)
        : XJContextObject(1, "counting"), m_released(released), m_rebound(rebound)
    {
    }
    void Release(XJRenderContext*) override { ++*m_released; }
    void SetRenderContext(XJRenderContext*) override { ++*m_rebound; }
    int GetTypeId() override { return 150; }

  private:
    int* m_released;
    int* m_rebound;
};

class GlGpuResources : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kSize, kSize));
        m_rc = m_window.Context();
        // The context has to be current before the extension check and the GL state calls below.
        ASSERT_TRUE(m_rc->MakeCurrent());
        ASSERT_TRUE(XJOGLExtensions::HasVertexBufferObjects(m_rc->GetGLExtensions()));
        glViewport(0, 0, kSize, kSize);
        // With both matrices at identity, vertex coordinates from -1 to 1 span the window's 32
        // pixels. The centre of pixel 4, for example, lies at 4.5 / 16 - 1, about -0.72.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Depth testing is off because the tests clear only the colour buffer; lighting is off so
        // that glColor3f gives the pixel colour directly.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }

    GLWindow m_window;
    XJRenderContext* m_rc = nullptr;
};

TEST_F(GlGpuResources, TriangleDrawnFromABufferSet)
{
    // Lower-left half of the window.
    const float vertices[9] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    // Both layouts get the same vertices and must give the same picture. The long edge runs along
    // x + y = 0, so pixel (4, 4), near (-0.72, -0.72), is inside and pixel (28, 28), near (0.78,
    // 0.78), is outside.
    for (bool interleaved : {false, true})
    {
        XJVBOSet set;
        ASSERT_TRUE(set.SetLayout(m_rc, interleaved, false, false));
        ASSERT_TRUE(set.SetData(m_rc, 3, 1, GL_STATIC_DRAW_ARB, vertices, nullptr, nullptr));
        EXPECT_TRUE(set.IsDrawable());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0, 1, 0);
        ASSERT_TRUE(interleaved ? set.DrawInterleaved(m_rc) : set.Draw(m_rc));
        EXPECT_TRUE(NearColour(ReadPixel(4, 4), 0, 255, 0)) << interleaved;
        EXPECT_TRUE(NearColour(ReadPixel(28, 28), 0, 0, 0)) << interleaved;
        EXPECT_TRUE(set.Release(m_rc));
        EXPECT_FALSE(set.IsDrawable());
    }
}

TEST_F(GlGpuResources, MappedSeparateBuffersWithNormals)
{
    XJVBOSet set;
    ASSERT_TRUE(set.SetLayout(m_rc, false, true, false));
    ASSERT_TRUE(set.Allocate(m_rc, 4, 2, GL_DYNAMIC_DRAW_ARB));
    float *v = nullptr, *n = nullptr, *t = nullptr;
    // The refused call must not leave the vertex buffer mapped either: the next Map succeeds,
    // while a set that is already mapped refuses.
    EXPECT_FALSE(set.Map(m_rc, &v, &n, &t)); // no texture buffer in this layout
    EXPECT_EQ(nullptr, v);
    ASSERT_TRUE(set.Map(m_rc, &v, &n, nullptr));
    // Two quads: the left one full height, the right one off screen.
    const float quads[24] = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0,
                             5, 5, 0, 6, 5, 0, 6, 6, 0, 5, 6, 0};
    for (int i = 0; i < 24; ++i)
    {
        v[i] = quads[i];
        // Every third float is a z component, so each normal becomes (0, 0, 1).
        n[i] = (i % 3 == 2) ? 1.0f : 0.0f;
    }
    EXPECT_FALSE(set.Map(m_rc, &v, nullptr, nullptr)); // already mapped
    ASSERT_TRUE(set.Unmap(m_rc));
    // A count above the two primitives allocated is refused and leaves the current count alone.
    EXPECT_FALSE(set.SetNumPrimitivesToDraw(3));
    EXPECT_EQ(2, set.GetNumPrimitivesToDraw());
    ASSERT_TRUE(set.SetNumPrimitivesToDraw(1));
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    ASSERT_TRUE(set.Draw(m_rc));
    // Only the first quad is drawn. It covers x from -1 to 0, which is pixel columns 0 to 15, so
    // column 4 is red and column 28 keeps the clear colour.
    EXPECT_TRUE(NearColour(ReadPixel(4, 20), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(28, 20), 0, 0, 0));
    EXPECT_FALSE(set.MapInterleaved(m_rc, &v, nullptr, nullptr, nullptr, nullptr, nullptr));
    set.Release(m_rc);
}

TEST_F(GlGpuResources, InterleavedGaps)
{
    XJVBOSet set;
    ASSERT_TRUE(set.SetLayout(m_rc, true, true, true));
    ASSERT_TRUE(set.Allocate(m_rc, 2, 1, GL_DYNAMIC_DRAW_ARB));
    // Each vertex takes 3 position, 3 normal and 2 texture floats, 8 in all or 32 bytes; two
    // vertices need 64.
    EXPECT_EQ(2u * 32u, set.GetVertexBuffer().GetSize());
    float *v = nullptr, *n = nullptr, *t = nullptr;
    int vg = -1, ng = -1, tg = -1;
    ASSERT_TRUE(set.MapInterleaved(m_rc, &v, &vg, &n, &ng, &t, &tg));
    EXPECT_EQ(v + 3, n);
    EXPECT_EQ(v + 6, t);
    // A gap is the number of floats to skip after one element to reach the same element of the
    // next vertex: 8 - 3 = 5 for positions and normals, 8 - 2 = 6 for texture coordinates.
    EXPECT_EQ(5, vg);
    EXPECT_EQ(5, ng);
    EXPECT_EQ(6, tg);
    EXPECT_TRUE(set.Unmap(m_rc));
    set.Release(m_rc);
}

TEST_F(GlGpuResources, BadCountsAndNoExtension)
{
    XJVBOSet set;
    set.SetLayout(m_rc, false, false, false);
    EXPECT_FALSE(set.Allocate(m_rc, 5, 1, GL_STATIC_DRAW_ARB));
    ASSERT_TRUE(set.Allocate(m_rc, 1, 4, GL_STATIC_DRAW_ARB));
    EXPECT_FALSE(set.Draw(m_rc)); // points: filled but not drawn
    // A refused allocation also drops the one before it: the counts of 4 primitives with 1 vertex
    // each both go to 0.
    EXPECT_FALSE(set.Allocate(m_rc, 3, 0, GL_STATIC_DRAW_ARB));
    EXPECT_EQ(0, set.GetNumPrimitivesAllocated());
    EXPECT_EQ(0, set.GetVerticesPerPrimitive());
    // Released while the buffer functions are still on offer, since buffer operations are refused
    // after the next step.
    set.Release(m_rc);

    // A driver without vertex buffers: every buffer operation refuses.
    m_rc->GetGLExtensions()->InitFromStrings("1.4", "GL_EXT_framebuffer_object");
    XJBufferObject buffer;
    EXPECT_FALSE(buffer.Create(m_rc));
    EXPECT_FALSE(buffer.Allocate(m_rc, 64, GL_STATIC_DRAW_ARB));
    EXPECT_FALSE(buffer.Bind(m_rc));
    EXPECT_EQ(nullptr, buffer.Map(m_rc));
    EXPECT_FALSE(buffer.Delete(m_rc));
    EXPECT_FALSE(XJUnbindAllBuffers(m_rc));
    const float tri[9] = {0};
    EXPECT_FALSE(set.SetData(m_rc, 3, 1, GL_STATIC_DRAW_ARB, tri, nullptr, nullptr));
}

// A refused allocation while the parts grow fails the call; the parts made
// so far stay usable and the next call completes them.
TEST_F(GlGpuResources, RefusedAllocationWhileGrowingFailsCleanly)
{
    // A first run without refusals counts the allocations that growing to three parts takes; the
    // loop below then refuses each of them in turn.
    long total = 0;
    {
        XJFrameSetCtxObj fs(2);
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(fs.SetNumParts(m_rc, 3));
        total = probe.Count();
    }
    ASSERT_GE(total, 3);
    int refusals = 0;
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n));
        XJFrameSetCtxObj fs(2);
        bool grown = false;
        bool threw = false;
        {
            // The probe refuses the n-th allocation. Its scope ends before the checks, so the
            // second SetNumParts gets all the memory it asks for.
            corvex_test::AllocationProbe probe(n);
            try
            {
                grown = fs.SetNumParts(m_rc, 3);
            }
            catch (const std::bad_alloc&)
            {
                // Caught so that an escaping exception is reported under its allocation number and
                // the loop can go on.
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        // Adds 1 when the call failed. Not every refusal has to fail the call, so the end of the
        // test asks only for at least one.
        refusals += !grown;
        EXPECT_LE(fs.GetNumParts(), 3);
        // Whatever count is reported after a failure, each part within it must exist.
        for (int i = 0; i < fs.GetNumParts(); ++i)
            EXPECT_NE(fs.GetPart(i), nullptr);
        ASSERT_TRUE(fs.SetNumParts(m_rc, 3));
        EXPECT_EQ(fs.GetNumParts(), 3);
    }
    EXPECT_GT(refusals, 0);
}

TEST_F(GlGpuResources, PartCountFollowsTheFrameSet)
{
    XJFrameSetCtxObj fs(2);
    ASSERT_TRUE(fs.SetNumParts(m_rc, 3));
    ASSERT_EQ(3, fs.GetNumParts());
    XJVBOSet* set = new XJVBOSet;
    set->SetLayout(m_rc, false, false, false);
    const float tri[9] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    ASSERT_TRUE(set->SetData(m_rc, 3, 1, GL_STATIC_DRAW_ARB, tri, nullptr, nullptr));
    // The buffer's name is kept because the set goes away with its part, and GL is asked about the
    // name afterwards.
    const GLuint id = set->GetVertexBuffer().GetID();
    ASSERT_TRUE(fs.GetPart(2)->AddVBOSet(set));
    fs.GetPart(2)->SetMode(XJPartCtxObj::kBuilt);
    fs.SetAllPartsMode(XJPartCtxObj::kRebuild);
    EXPECT_EQ(0, fs.GetPart(2)->GetMode());
    // Cutting the list releases the cut part's buffers on GL.
    ASSERT_TRUE(fs.SetNumParts(m_rc, 2));
    EXPECT_EQ(2, fs.GetNumParts());
    EXPECT_FALSE(m_rc->GetGLExtensions()->glIsBufferARB(id));

    // Without a current context growing is refused, and the count stays at 2.
    m_rc->ReleaseCurrent();
    EXPECT_FALSE(fs.SetNumParts(m_rc, 5));
    EXPECT_EQ(2, fs.GetNumParts());
}

TEST_F(GlGpuResources, DisplayListsAndDetach)
{
    XJDrawContext dc;
    m_rc->SetFlag(false);
    dc.SetRenderContext(m_rc);
    int released = 0, rebound = 0;
    ASSERT_TRUE(dc.AddContextObject(new CountingObject(&released, &rebound)));
    ASSERT_TRUE(dc.MakeCurrent());

    ASSERT_TRUE(dc.AddFrameSetDisplayLists(7));
    XJDisplayListArray& lists = dc.FindFrameSetDisplayLists(7)->m_materialLists;
    ASSERT_TRUE(lists.SetNumLists(2));
    ASSERT_TRUE(lists.GenerateLists());
    const GLuint first = lists.GetListID(0);
    ASSERT_NE(0u, first);
    // The lists get consecutive names, as glGenLists hands them out in one block.
    EXPECT_EQ(first + 1, lists.GetListID(1));
    glNewList(first, GL_COMPILE);
    glEndList();
    EXPECT_TRUE(lists.IsList(0));

    XJFrameSetCtxObj* fs = new XJFrameSetCtxObj(7);
    ASSERT_TRUE(dc.AddFrameSetContext(fs));
    EXPECT_EQ(fs, dc.FindFrameSetContext(7));

    // The context is let go first, so the detach has to make it current itself to delete the
    // lists, and then leave none current as it found it.
    m_rc->ReleaseCurrent();
    EXPECT_EQ(m_rc, dc.DetachRenderContext());
    EXPECT_EQ(1, released);
    EXPECT_EQ(0, dc.GetNumFrameSetDisplayLists());
    EXPECT_EQ(0, dc.GetNumFrameSetContexts());
    // Display lists and frame set contexts are dropped by the detach, but the added object is only
    // released: it stays in the draw context for the next render context.
    EXPECT_EQ(1, dc.GetNumContextObjects());
    // No context was current before: none is afterwards.
    EXPECT_EQ(nullptr, XJGetCurrentRenderContext());
    // glIsList needs a current context. The saved name is used because the array behind lists went
    // with the detach.
    ASSERT_TRUE(m_rc->MakeCurrent());
    EXPECT_FALSE(glIsList(first));
    dc.SetRenderContext(m_rc);
    // Exactly one rebinding: the object was added after the first SetRenderContext, and neither
    // adding it nor detaching counts as one.
    EXPECT_EQ(1, rebound);
    dc.DetachRenderContext();
}

} // namespace test_gl_gpu_resources
