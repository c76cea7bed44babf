// Drawing a frame when memory runs out at any single allocation: the draw
// fails with the allocation error held by the frame set, never throws and
// leaks nothing (the sanitizer's leak check at exit); a draw that gets past
// a refusal paints the same pixels, and the next draw with memory to spare
// paints the whole picture again. The same holds with vectors drawn, the
// vector drawers made anew for every draw.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODataPartResults.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOPart.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOVectorDrawer.h"
#include "XJOViewSettings.h"

#include "common/corvex_alloc_probe.h"
#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace test_gl_draw_alloc_failure
{

const int kSize = 64;

class GlDrawOutOfMemory : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_view.GetDrawSettings().m_meshColor = XJColor(0, 255, 0);
        m_view.GetDrawSettings().m_bUseVertexBuffers = true;
        ASSERT_NO_FATAL_FAILURE(MakeScene());
    }

    // A frame set with one frame of two parts, a pair of quads with its
    // mesh and a triangle, and the draw context's buffer records for it.
    void MakeScene()
    {
        m_frameSet.Reset(new XJFrameSet);
        ASSERT_TRUE(m_frameSet->IsComplete());
        m_frameSet->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        m_frameSet->SetFrame(0, frame);
        frame->SetFrameSet(m_frameSet.Get());
        frame->SetNumParts(2);
        frame->SetPart(0, gl_test_util::MakeFacePart(
                              {XJVector(-0.8f, -0.5f, 0), XJVector(0, -0.5f, 0),
                               XJVector(0.8f, -0.5f, 0), XJVector(-0.8f, 0.5f, 0),
                               XJVector(0, 0.5f, 0), XJVector(0.8f, 0.5f, 0)},
                              {{0, 1, 4, 3}, {1, 2, 5, 4}}));
        frame->SetPart(1, gl_test_util::MakeFacePart(
                              {XJVector(-0.5f, 0.6f, 0.1f), XJVector(0.5f, 0.6f, 0.1f),
                               XJVector(0, 0.9f, 0.1f)},
                              {{0, 1, 2}}));
        const float colours[2][3] = {{1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 2; ++i)
        {
            XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
            m_frameSet->AddPartAttributes(a);
            a->m_draw.m_bLighting = false;
            a->m_draw.m_bMesh = i == 0;
            a->m_draw.m_iNodeLabelType = i == 0 ? 1 : 0;
            a->m_draw.m_iElementLabelType = i == 0 ? 1 : 0;
            a->m_material.m_aAmbient[0] = XJColorF(colours[i][0], colours[i][1], colours[i][2]);
            a->m_material.m_aDiffuse[0] = XJColorF(colours[i][0], colours[i][1], colours[i][2]);
        }
        ASSERT_TRUE(m_frameSet->UpdateFrameSetContext(&m_dc));
        ASSERT_NE(m_dc.FindFrameSetContext(m_frameSet->GetID()), nullptr);
    }
    void TearDown() override
    {
        m_frameSet.Reset();
        GLDrawTest::TearDown();
    }

    // Vectors on the pair of quads: one per node, pointing up and right.
    void AddVectors()
    {
        XJPart* part = m_frameSet->GetFrame(0)->GetPart(0);
        XJRef<XJDataPartVectorResult> data(new XJDataPartVectorResult);
        data->SetMapping(XJ_RM_PER_NODE);
        XJVectorArray vectors;
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(vectors.SetGrow(i, XJVector(0.2f, 0.3f, 0)));
        ASSERT_TRUE(data->CopyVectors(vectors));
        XJRef<XJPartVectorResult> result(new XJPartVectorResult);
        result->SetResultID(XJResultID(3, 0));
        result->SetDataPartResult(data.Get());
        ASSERT_GE(part->AddVectorResult(result.Get()), 0);
        auto* settings = new XJVectorSettings;
        settings->SetResultID(XJResultID(3, 0));
        settings->SetColor(XJColor(255, 255, 255));
        settings->SetShowOnlyRefNodes(false);
        settings->SetAutoScale(false);
        settings->SetShowVectors(true);
        settings->SetScaleFactor(1.0f);
        ASSERT_TRUE(m_frameSet->AddVectorSettings(settings));
        m_frameSet->GetPartAttributes(0)->m_vectors.m_bDrawVectors = true;
        // In the plane of the quads they would hide behind them.
        m_frameSet->GetAttributes().m_bVectorsOnTop = true;
        // Vectors shorter than a share of the scene are drawn as nothing.
        m_dc.SetSceneSize(2.0f);
        m_bFreshDrawers = true;
    }

    // Every draw builds the parts' buffers anew.
    bool Draw()
    {
        for (int i = m_dc.GetNumContextObjects() - 1; m_bFreshDrawers && i >= 0; --i)
        {
            if (m_dc.GetContextObject(i)->GetTypeId() == XJVectorDrawer::kTypeId)
                m_dc.RemoveContextObject(i, true);
        }
        m_frameSet->Touch();
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        const XJFramePosition position = {0, 0};
        const bool drawn = m_frameSet->Draw(&m_dc, &m_view, &position, true, false, false);
        glFinish();
        return drawn;
    }

    std::vector<unsigned char> Pixels()
    {
        std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    bool HasVectorDrawer()
    {
        for (int i = 0; i < m_dc.GetNumContextObjects(); ++i)
        {
            if (m_dc.GetContextObject(i)->GetTypeId() == XJVectorDrawer::kTypeId)
                return true;
        }
        return false;
    }

    // Refuses each allocation of one draw in turn.
    void RefuseEachInTurn(const char* what)
    {
        const std::vector<unsigned char> whole = Pixels();
        long total = 0;
        {
            corvex_test::AllocationProbe probe;
            ASSERT_TRUE(Draw());
            total = probe.Count();
        }
        ASSERT_EQ(Pixels(), whole);
        std::cout << "[ " << what << " ] " << total << " allocations, each refused in turn"
                  << std::endl;
        for (long n = 1; n <= total; ++n)
        {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            bool threw = false;
            bool drawn = false;
            bool refused = false;
            {
                corvex_test::AllocationProbe probe(n);
                try
                {
                    drawn = Draw();
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
                refused = probe.Failed();
            }
            ASSERT_TRUE(refused);
            EXPECT_FALSE(threw);
            if (drawn)
            {
                EXPECT_EQ(Pixels(), whole);
            }
            // A draw that lost its vector drawer has not drawn the whole.
            if (drawn && m_bFreshDrawers)
                EXPECT_TRUE(HasVectorDrawer());
            else
                EXPECT_EQ(m_frameSet->GetErrorCode(true), 1002);
            // Memory back: the whole picture again.
            EXPECT_TRUE(Draw());
            EXPECT_EQ(Pixels(), whole);
            if (::testing::Test::HasFailure())
                break;
        }
    }

    XJRef<XJFrameSet> m_frameSet;
    XJViewSettings m_view;
    bool m_bFreshDrawers = false;
};

TEST_F(GlDrawOutOfMemory, EveryRefusedAllocationFailsTheDrawCleanly)
{
    // The driver compiles what it needs for the first draws; only the
    // engine's own allocations are counted after that.
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(Draw());
    const std::vector<unsigned char> whole = Pixels();
    // Both parts and the labels show.
    int red = 0, blue = 0, label = 0;
    for (size_t i = 0; i + 3 < whole.size(); i += 4)
    {
        red += whole[i] > 200 && whole[i + 1] < 50 && whole[i + 2] < 50;
        blue += whole[i] < 50 && whole[i + 1] < 50 && whole[i + 2] > 200;
        label += whole[i] > 200 && whole[i + 1] > 200;
    }
    ASSERT_GT(red, 300);
    ASSERT_GT(blue, 30);
    ASSERT_GT(label, 10);
    RefuseEachInTurn("draw    ");
}

TEST_F(GlDrawOutOfMemory, EveryRefusedAllocationWhileDrawingVectorsFailsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(AddVectors());
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(Draw());
    // The draw went through the vector path: it made the part's drawer.
    ASSERT_TRUE(HasVectorDrawer());
    RefuseEachInTurn("vectors ");
}

} // namespace test_gl_draw_alloc_failure
