// A frame's ranges of a result that only its derived objects show (objects
// read already computed, with no state holding the result): the cut
// planes' and iso surfaces' parts and the particle traces' points answer.
#include "HexBlockFrame.h"

#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_frame_derived_ranges
{
// SetUp uses a fatal assertion, so when Make fails googletest skips the test body. The tests can
// therefore use frame and frameSet without checking them first.
class DerivedRanges : public testing::Test, protected hex_block_frame::HexBlockFrame
{
  protected:
    void SetUp() override { ASSERT_TRUE(Make(1, 1)); }
};

TEST_F(DerivedRanges, ACutPlanesPartsGiveTheScalarRangeWithoutAState)
{
    XJDerivedObjectList records(115, 2);
    auto* plane = new XJCutPlane;
    plane->SetID(1);
    plane->SetPosition(XJVector(0, 0, 2.5f));
    plane->SetNormal(XJVector(0, 0, 1));
    plane->SetMappedScalarResultID(XJResultID(0, -1));
    records.Add(plane);
    ASSERT_TRUE(frame->UpdateCutPlanes(records, false, nullptr));
    ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
    ASSERT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 1);
    // The expected extremes are read from the cut part's own values instead of being written as
    // numbers, so the test does not depend on which field the block carries.
    const XJFloatArray* values = frame->GetDisplayCutPlane(0)
                                     ->GetPart(0)
                                     ->GetScalarResult()
                                     ->GetDataPartResult()
                                     ->GetValues();
    // This check has to be fatal: on an empty array minmax_element returns the end pointer twice,
    // and the comparisons below would read past the data.
    ASSERT_GT(values->GetNumItems(), 0);
    const auto extremes =
        std::minmax_element(values->GetData(), values->GetData() + values->GetNumItems());

    // The model part shows no fringe and the frame keeps no state.
    frame->SetDataState(nullptr);
    XJFloatRange range;
    ASSERT_TRUE(frame->GetDisplayedScalarRange(XJResultID(0, -1), range));
    EXPECT_FLOAT_EQ(range.min, *extremes.first);
    EXPECT_FLOAT_EQ(range.max, *extremes.second);
    // No object set up here maps result 3, so the query has to fail instead of answering with the
    // plane's range.
    EXPECT_FALSE(frame->GetDisplayedScalarRange(XJResultID(3, -1), range));
}

TEST_F(DerivedRanges, ATracesPointsGiveItsMappedScalarAndVectorRanges)
{
    XJParticleTraceManager* manager = frameSet->GetParticleTraceManager();
    ASSERT_EQ(manager->Add(-1), 0);
    // The scalar and the vector use different result IDs, so a query that mixes up the two kinds
    // is noticed by the last check.
    manager->GetParticleTrace(0)->SetMapScalarID(XJResultID(5, -1));
    manager->GetParticleTrace(0)->SetMapVectorID(XJResultID(6, -1));
    ASSERT_TRUE(frame->SyncDisplayParticleTraces(&manager->GetParticleTraceList()));
    XJDisplayParticleTrace* trace = frame->GetDisplayParticleTrace(0);
    ASSERT_NE(trace, nullptr);
    trace->SetParticleTrace(*manager->GetParticleTrace(0));
    // The second and third flags are on for a trace that carries scalars and vectors. The first is
    // off here and on in the time range test below. The 3 matches the number of points added next.
    ASSERT_TRUE(trace->Configure(false, true, true, false, 3));
    const float scalars[3] = {4.0f, -2.0f, 9.0f};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(trace->AddPoint(XJVector(float(i), 0, 0)), i);
        trace->SetPointScalar(i, scalars[i]);
        // The vectors are multiples of (3, 4) in y and z, so their lengths are whole numbers: 5,
        // 10 and 15 for i = 0, 1 and 2. The vector range is a range of these lengths, not of
        // components.
        trace->SetPointVector(i, XJVector(0, 3.0f * float(i + 1), 4.0f * float(i + 1)));
    }
    frame->SetDataState(nullptr);
    XJFloatRange range;
    ASSERT_TRUE(frame->GetDisplayedScalarRange(XJResultID(5, -1), range));
    // The minimum sits at the middle point and the maximum at the last one, so the range must come
    // from a scan of the points and not from the two ends.
    EXPECT_FLOAT_EQ(range.min, -2.0f);
    EXPECT_FLOAT_EQ(range.max, 9.0f);
    ASSERT_TRUE(frame->GetVectorRange(XJResultID(6, -1), range));
    EXPECT_FLOAT_EQ(range.min, 5.0f);
    EXPECT_FLOAT_EQ(range.max, 15.0f);
    // Result 5 is mapped as a scalar only, so it has no vector range although the trace shows it.
    EXPECT_FALSE(frame->GetVectorRange(XJResultID(5, -1), range));
}

// The time range of a frame's traces is the union of the traces that have
// times; none gives an empty range.
TEST_F(DerivedRanges, TheParticleTraceTimeRangeIsTheUnionOfTheTraces)
{
    XJFloatRange range;
    frame->GetParticleTraceTimeRange(range);
    EXPECT_FALSE(range.IsValid());

    XJParticleTraceManager* manager = frameSet->GetParticleTraceManager();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(manager->Add(-1), i);
    ASSERT_TRUE(frame->SyncDisplayParticleTraces(&manager->GetParticleTraceList()));
    // With a step of 2 the first trace has the times 1 and 3, the second -0.5 and 1.5. The union
    // -0.5 to 3 takes its minimum from one trace and its maximum from the other, so neither trace
    // alone gives the expected answer.
    const float starts[2] = {1.0f, -0.5f};
    for (int t = 0; t < 2; ++t)
    {
        XJDisplayParticleTrace* trace = frame->GetDisplayParticleTrace(t);
        ASSERT_TRUE(trace->Configure(true, false, false, false, 2));
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_EQ(trace->AddPoint(XJVector(float(i), 0, 0)), i);
            trace->SetPointTime(i, starts[t] + 2.0f * float(i));
        }
    }
    // The third trace has points but no times.
    XJDisplayParticleTrace* plain = frame->GetDisplayParticleTrace(2);
    // Its first flag is off, so its point must not widen the range, for instance by counting as
    // time 0.
    ASSERT_TRUE(plain->Configure(false, false, false, false, 1));
    ASSERT_EQ(plain->AddPoint(XJVector(9, 9, 9)), 0);
    frame->GetParticleTraceTimeRange(range);
    ASSERT_TRUE(range.IsValid());
    EXPECT_FLOAT_EQ(range.min, -0.5f);
    EXPECT_FLOAT_EQ(range.max, 3.0f);
}

} // namespace test_frame_derived_ranges
