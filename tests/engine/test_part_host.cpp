// A display part reaches the frame set and frame that hold it through the
// part host: what it answers is the frame set's own, and nothing for a part
// in no frame set.
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPartHost.h"
#include "XJORef.h"
#include "XJOSelection.h"
#include "XJOString.h"

#include <gtest/gtest.h>

namespace test_part_host
{

// The frame is a raw pointer that the destructor body deletes. Members are destroyed after that
// body, so the reference to the frame set is still held while the frame goes.
struct Held
{
    XJRef<XJFrameSet> frameSet;
    XJFrame* frame = nullptr;
    XJPart* part = nullptr;

    Held()
    {
        frameSet.Reset(new XJFrameSet);
        frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
        part = new XJPart(XJPart::kFEMPart);
        // Two slots with the part in the second leave slot 0 empty. The slot count of 2 therefore
        // differs from the single part held, and index 0 shows what an empty slot answers.
        frame->SetNumParts(2);
        frame->SetPart(1, part);
        part->SetFrame(frame);
    }
    ~Held() { delete frame; }
};

TEST(PartHost, AnswersWithTheFrameSetAndFrameOfThePart)
{
    Held held;
    const XJPartHost& host = XJPartHost::Get();
    const XJFrameSet* frameSet = held.part->GetFrameSet();
    ASSERT_EQ(frameSet, held.frameSet.Get());
    // Addresses are compared, not contents: the host has to hand out the frame set's own
    // attributes, and an equal copy would fail.
    EXPECT_EQ(host.GetAttributes(frameSet), &held.frameSet->GetAttributes());
    EXPECT_EQ(host.GetClipPlaneManager(frameSet), held.frameSet->GetClipPlaneManager());
    EXPECT_EQ(host.GetNumParts(held.part->GetFrame()), 2);
    EXPECT_EQ(host.GetPart(held.part->GetFrame(), 0), nullptr);
    EXPECT_EQ(host.GetPart(held.part->GetFrame(), 1), held.part);

    XJSelectionManager* selection = held.frameSet->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    // Three settings get chosen values. The other three fields of the look are compared with the
    // manager's getters, so a changed default does not break this test.
    selection->SetDrawHighlights(false);
    selection->SetLabelMode(3);
    selection->SetLabelPrefix(XJString("Sel "));
    XJPartSelectionLook look;
    ASSERT_TRUE(host.GetSelectionLook(frameSet, look));
    EXPECT_FALSE(look.drawHighlights);
    EXPECT_EQ(look.labelMode, 3);
    EXPECT_EQ(look.highlightLineWidth, selection->GetHighlightLineWidth());
    EXPECT_EQ(look.labelVariant, selection->GetLabelVariant());
    EXPECT_EQ(look.itemType, selection->GetItemType());
    EXPECT_TRUE(look.labelPrefix == "Sel ");

    XJFrameGenerator* generator = held.frameSet->GetFrameGenerator();
    ASSERT_NE(generator, nullptr);
    generator->SetSetMode(2);
    XJIntArray sets;
    // Growing an empty array at index 0 leaves one item, the 7 that the filter must list below.
    sets.SetGrow(0, 7);
    ASSERT_TRUE(generator->SetVisibleSetIDs(sets));
    XJPartSetFilter filter;
    ASSERT_TRUE(host.GetSetFilter(frameSet, filter));
    EXPECT_EQ(filter.mode, 2);
    EXPECT_EQ(filter.mask, generator->GetSetModeMask());
    EXPECT_EQ(filter.value, generator->GetSetModeValue());
    // ASSERT stops the test here on null, since the next two lines dereference the pointer.
    ASSERT_NE(filter.visibleSetIDs, nullptr);
    ASSERT_EQ(filter.visibleSetIDs->GetNumItems(), 1);
    EXPECT_EQ((*filter.visibleSetIDs)[0], 7);
}

TEST(PartHost, APartInNoFrameSetGetsNothing)
{
    Held held; // a frame is made, so the frames' host is in place
    XJPart loose(XJPart::kFEMPart);
    const XJPartHost& host = XJPartHost::Get();
    ASSERT_EQ(loose.GetFrameSet(), nullptr);
    EXPECT_EQ(host.GetAttributes(loose.GetFrameSet()), nullptr);
    EXPECT_EQ(host.GetClipPlaneManager(nullptr), nullptr);
    // The default result ID has no bearing on the outcome: the null frame set alone must make all
    // three lookups answer null.
    XJResultID id;
    EXPECT_EQ(host.GetScalarSettings(nullptr, id), nullptr);
    EXPECT_EQ(host.GetVectorSettings(nullptr, id), nullptr);
    EXPECT_EQ(host.GetColorLegend(nullptr, 0, id), nullptr);
    XJPartSelectionLook look;
    EXPECT_FALSE(host.GetSelectionLook(nullptr, look));
    XJPartSetFilter filter;
    EXPECT_FALSE(host.GetSetFilter(nullptr, filter));
    EXPECT_EQ(host.GetNumParts(nullptr), 0);
    EXPECT_EQ(host.GetPart(nullptr, 0), nullptr);
}

} // namespace test_part_host
