// The overlay hooks around a frame set's drawing: a pre-draw hook that
// answers false stops an interruptible drawing before the frame; callbacks
// run only after a hook that answers true and are told where they run.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOArray.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJORenderContext.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

namespace test_gl_frame_set_hooks
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// Records how often each hook ran and lets a test choose the pre-draw answer, so a drawing can be
// stopped on demand without any real overlay.
class HookFrameSet : public XJFrameSet
{
  public:
    bool preAnswer = true;
    int preCalls = 0;
    int postCalls = 0;
    bool OnPreDraw(XJDrawContext*, const XJViewSettings*, int, bool) override
    {
        ++preCalls;
        return preAnswer;
    }
    bool OnPostDraw(XJDrawContext*, const XJViewSettings*, int, bool) override
    {
        ++postCalls;
        return true;
    }
};

struct Seen
{
    int calls = 0;
    // Starts at a value no valid index has, so the 0 expected later can only have been written by
    // the callback.
    int frameIndex = -5;
    bool interruptible = false;
    const XJFrameSet* frameSet = nullptr;
    int argument = 0;
};

// Copies what the record says into the caller's Seen, so the test can check it once the drawing is
// over. The user word carries the address of that Seen as an integer, so it must outlive every
// drawing made with the callback set.
bool Callback(const XJFrameSetDrawRecord* record, int argument, intptr_t userWord)
{
    Seen* seen = reinterpret_cast<Seen*>(userWord);
    ++seen->calls;
    seen->frameIndex = record->frameIndex;
    seen->interruptible = record->interruptible != 0;
    seen->frameSet = record->frameSet;
    seen->argument = argument;
    return true;
}

class GlFrameSetHooks : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(OpenScene(32));
        m_fs.Reset(new HookFrameSet);
        XJFrame* frame = new XJFrame;
        m_fs->SetNumFrames(1);
        m_fs->SetFrame(0, frame);
        // One red square over the whole view.
        XJPart* part =
            gl_test_util::MakeFacePart({XJVector(-2.0f, -2.0f, 0.0f), XJVector(2.0f, -2.0f, 0.0f),
                                        XJVector(2.0f, 2.0f, 0.0f), XJVector(-2.0f, 2.0f, 0.0f)},
                                       {{0, 1, 2, 3}});
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        m_fs->AddPartAttributes(a);
        // With lighting and both mesh switches off, the square is expected to read back as its
        // plain ambient colour, 255, 0, 0.
        a->m_draw.m_bLighting = false;
        a->m_draw.m_bMesh = false;
        a->m_draw.m_bOutlineMesh = false;
        a->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        m_view.GetDrawSettings().m_bShowLegend = false;
    }
    void TearDown() override
    {
        // The frame set is dropped before the base fixture tears down the scene it was drawn in.
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    // Hands back the answer of the frame set's Draw instead of asserting it, because false is an
    // expected result here. The black clear comes first, so red from an earlier drawing cannot be
    // mistaken for this one's.
    bool Draw(bool interruptible)
    {
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        XJFramePosition position{0, 0};
        const bool ok = m_fs->Draw(&m_dc, &m_view, &position, false, interruptible, false);
        // Waits until GL has carried out the drawing, so the pixel reads that follow see its
        // result.
        glFinish();
        return ok;
    }

    XJRef<HookFrameSet> m_fs;
    XJViewSettings m_view;
};

TEST_F(GlFrameSetHooks, PreDrawFalseStopsOnlyAnInterruptibleDrawing)
{
    Seen seen;
    m_fs->SetPreDrawCallback(Callback, 7, reinterpret_cast<intptr_t>(&seen));
    m_fs->preAnswer = false;
    EXPECT_FALSE(Draw(true));
    EXPECT_TRUE(NearColour(ReadPixel(16, 16), 0, 0, 0));
    EXPECT_EQ(0, m_fs->postCalls);
    EXPECT_EQ(0, seen.calls); // the hook said no: no callback
    // The hook still answers false, but this drawing is not interruptible: it goes on, the centre
    // turns red and the post-draw hook runs for the first time.
    EXPECT_TRUE(Draw(false));
    EXPECT_TRUE(NearColour(ReadPixel(16, 16), 255, 0, 0));
    EXPECT_EQ(1, m_fs->postCalls);

    m_fs->preAnswer = true;
    EXPECT_TRUE(Draw(true));
    // One call after three drawings: the first two had a pre-draw hook that answered false, so
    // only this one reached the callback.
    EXPECT_EQ(1, seen.calls);
    EXPECT_EQ(0, seen.frameIndex);
    EXPECT_TRUE(seen.interruptible);
    EXPECT_EQ(m_fs.Get(), seen.frameSet);
    EXPECT_EQ(7, seen.argument);
    // GL starts with a modelview stack depth of 1, so reading 1 here shows that every matrix
    // pushed during the drawings, the stopped one included, was popped again.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(1, depth);
}

TEST_F(GlFrameSetHooks, DrawingTellsThePartsWhetherAnythingIsHighlighted)
{
    XJFrameSetPartAttributes* attributes = m_fs->GetPartAttributes(0);
    XJPart* part = m_fs->GetFrame(0)->GetPart(0);
    m_dc.SetHighlightFlag(true); // left over from an earlier frame set
    EXPECT_TRUE(Draw(false));
    // Nothing in this frame set is highlighted, so drawing has to clear the stale flag rather than
    // leave it as it was.
    EXPECT_FALSE(m_dc.HasHighlightedParts());

    attributes->m_draw.m_bHighlight = true;
    EXPECT_TRUE(Draw(false));
    EXPECT_TRUE(m_dc.HasHighlightedParts());

    // The attribute switch is off again, so the highlight now comes only from the part's own list,
    // which holds the single polygon 0.
    attributes->m_draw.m_bHighlight = false;
    XJIntArray polygons;
    polygons.Add(0);
    ASSERT_EQ(1, part->AddHighlightItems(2, polygons, nullptr));
    EXPECT_TRUE(Draw(false));
    EXPECT_TRUE(m_dc.HasHighlightedParts());
}

} // namespace test_gl_frame_set_hooks
