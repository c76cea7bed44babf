// Synchronised frame sets follow the view's current frame, each lowered to
// its own last frame.
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOView.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_view_synchronised
{

// Records the frame index each PrepareFrame is given.
class RecordingFrameSet : public XJFrameSet
{
  public:
    // Fills the set with empty frames, so its last valid index is frames - 1, the value a view's
    // frame is lowered to.
    RecordingFrameSet(int id, int frames)
    {
        SetID(id);
        SetNumFrames(frames);
        for (int i = 0; i < frames; ++i)
        {
            XJFrame* frame = new XJFrame;
            frame->SetFrameSet(this);
            SetFrame(i, frame);
        }
    }
    bool PrepareFrame(const XJFramePosition* position) override
    {
        // A null position is recorded as -100, which no test expects, so it shows up as a mismatch
        // and not as a crash.
        prepared.push_back(position ? position->frameIndex : -100);
        return true;
    }
    std::vector<int> prepared;
};

TEST(ViewSynchronised, EachSetIsLoweredToItsLastFrameAndStaysLowered)
{
    XJView view(1);
    view.AddFrameSet(new RecordingFrameSet(1, 5));
    RecordingFrameSet* two = new RecordingFrameSet(2, 2);
    RecordingFrameSet* ten = new RecordingFrameSet(3, 10);
    ASSERT_TRUE(view.AddSynchronisedFrameSet(two));
    ASSERT_TRUE(view.AddSynchronisedFrameSet(ten));
    EXPECT_FALSE(view.AddSynchronisedFrameSet(nullptr));
    ASSERT_EQ(view.GetNumSynchronisedFrameSets(), 2);

    view.SetCurrentFrame(0, 3);
    // Frame 3 is lowered to 1 for the set of two frames, and the lowered index goes on to the next
    // set: the set of ten gets 1 although it has a frame 3.
    ASSERT_TRUE(view.SetTimeOfSynchronisedFrameSets(*view.GetCurrentFrameRef(), 0.5f));
    EXPECT_EQ(two->prepared, std::vector<int>{1});
    EXPECT_EQ(ten->prepared, std::vector<int>{1});

    // Removal goes by set ID, not by position. With the short set gone, the next call gives the
    // set of ten the full 3.
    EXPECT_TRUE(view.RemoveSynchronisedFrameSet(2));
    EXPECT_FALSE(view.RemoveSynchronisedFrameSet(2));
    ASSERT_TRUE(view.SetTimeOfSynchronisedFrameSets(*view.GetCurrentFrameRef(), 0.5f));
    EXPECT_EQ(ten->prepared, (std::vector<int>{1, 3}));
    view.RemoveAllSynchronisedFrameSets();
    EXPECT_EQ(view.GetNumSynchronisedFrameSets(), 0);
}

} // namespace test_view_synchronised
