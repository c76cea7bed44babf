// A display part reaches the frame that holds it, the frame's frame set and
// data state, and the attributes it draws with through the part holder the
// engine installs as it loads: a model part draws with the frame set's own
// record, a derived part with its object's in the matching manager.
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOPartHolder.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <new>

namespace test_part_holder
{

struct Held
{
    XJRef<XJFrameSet> frameSet;
    XJFrame* frame = nullptr;

    Held()
    {
        frameSet.Reset(new XJFrameSet);
        frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
    }
    ~Held() { delete frame; }

    // A part of the kind in the frame's next slot, with the ID a derived
    // part carries (its index in its manager) set after the slot's.
    XJPart* Add(unsigned char kind, int id)
    {
        XJPart* part = new XJPart(kind);
        const int slot = frame->GetNumParts();
        if (!frame->SetNumParts(slot + 1))
        {
            delete part;
            return nullptr;
        }
        frame->SetPart(slot, part);
        part->SetID(id);
        return part;
    }
};

TEST(PartHolder, AnswersWithTheFrameOfThePart)
{
    Held held;
    held.frameSet->SetID(7);
    XJRef<XJDataState> state;
    state.Reset(new XJDataState);
    held.frame->SetDataState(state.Get());
    XJPart* part = held.Add(XJPart::kFEMPart, 0);
    ASSERT_NE(part, nullptr);

    const XJPartHolder& holder = XJPartHolder::Get();
    EXPECT_EQ(part->GetFrameSet(), held.frameSet.Get());
    EXPECT_EQ(holder.GetDataState(held.frame), state.Get());
    EXPECT_EQ(holder.GetFrameSetID(held.frameSet.Get()), 7);

    XJFrameGenerator* generator = held.frameSet->GetFrameGenerator();
    ASSERT_NE(generator, nullptr);
    for (const bool same : {true, false})
    {
        generator->SetSameNormalPerFace(same);
        EXPECT_EQ(holder.GetSameNormalPerFace(held.frameSet.Get()), same);
    }
}

TEST(PartHolder, EachKindDrawsWithItsOwnManagersAttributes)
{
    Held held;
    XJFrameSet& fs = *held.frameSet;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(fs.AddPartAttributes(new (std::nothrow) XJFrameSetPartAttributes), i);
    // Two planes, so that a plane's ID picks its own entry; one of each
    // other kind, so that a kind mixed up with another finds another record.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(fs.GetCutPlaneManager()->Add(-1), i);
    ASSERT_EQ(fs.GetIsoSurfaceManager()->Add(-1), 0);
    ASSERT_EQ(fs.GetCutSurfaceManager()->Add(-1), 0);
    ASSERT_EQ(fs.GetIsoVolumeManager()->Add(-1), 0);

    struct Case
    {
        unsigned char kind;
        int id;
        const XJFrameSetPartAttributes* expected;
    };
    const Case cases[] = {
        {XJPart::kFEMPart, 1, fs.GetPartAttributes(1)},
        {XJPart::kAddedPart, 0, fs.GetPartAttributes(0)},
        {XJPart::kCutPlane, 0, fs.GetCutPlaneManager()->GetPartAttributes(0)},
        {XJPart::kCutPlane, 1, fs.GetCutPlaneManager()->GetPartAttributes(1)},
        {XJPart::kIsoSurface, 0, fs.GetIsoSurfaceManager()->GetPartAttributes(0)},
        {XJPart::kCutSurface, 0, fs.GetCutSurfaceManager()->GetPartAttributes(0)},
        {XJPart::kIsoVolume, 0, fs.GetIsoVolumeManager()->GetPartAttributes(0)},
        // Past a list, and a kind that carries no attributes.
        {XJPart::kCutPlane, 2, nullptr},
        {XJPart::kFEMPart, 5, nullptr},
        {XJPart::kIsoSurface, 1, nullptr},
        {77, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " id " << c.id);
        XJPart* part = held.Add(c.kind, c.id);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetPartAttributes(), c.expected);
    }
    // Every record found is its own: no two cases above share one.
    for (size_t i = 0; i < 7; ++i)
    {
        ASSERT_NE(cases[i].expected, nullptr);
        for (size_t j = i + 1; j < 7; ++j)
            EXPECT_NE(cases[i].expected, cases[j].expected);
    }
}

TEST(PartHolder, APartInNoFrameGetsNothing)
{
    Held held; // a frame exists, so only the loose part lacks one
    held.frameSet->GetFrameGenerator()->SetSameNormalPerFace(true);
    XJPart loose(XJPart::kFEMPart);
    loose.SetID(0);
    ASSERT_EQ(held.frameSet->AddPartAttributes(new (std::nothrow) XJFrameSetPartAttributes), 0);

    const XJPartHolder& holder = XJPartHolder::Get();
    EXPECT_EQ(loose.GetFrameSet(), nullptr);
    EXPECT_EQ(loose.GetPartAttributes(), nullptr);
    EXPECT_EQ(loose.GetDataFEMModel(), nullptr);
    EXPECT_EQ(holder.GetDataState(nullptr), nullptr);
    EXPECT_EQ(holder.GetPartAttributes(nullptr, XJPart::kFEMPart, 0), nullptr);
    EXPECT_EQ(holder.GetFrameSetID(nullptr), -1);
    EXPECT_FALSE(holder.GetSameNormalPerFace(nullptr));
}

} // namespace test_part_holder
