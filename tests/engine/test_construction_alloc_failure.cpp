// The engine objects that own a fixed set of helpers, made when memory runs
// out at any single allocation: the object says it is incomplete and holds
// none of its helpers, its maker gives up with the allocation error, nothing
// throws and nothing leaks (the sanitizer's leak check at exit).
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOViewManager.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace test_construction_alloc_failure
{

TEST(ConstructionOutOfMemory, FrameSetIsWholeOrHoldsTheAllocationError)
{
    long total = 0;
    {
        corvex_test::AllocationProbe probe;
        XJFrameSet whole;
        total = probe.Count();
        EXPECT_TRUE(whole.IsComplete());
    }
    ASSERT_GT(total, 10);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
        bool threw = false;
        XJFrameSet* frameSet = nullptr;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                frameSet = new XJFrameSet;
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        // The frame set's own storage is the one allocation whose refusal
        // the maker sees as a throw; any later one leaves it incomplete.
        EXPECT_EQ(threw, n == 1);
        if (!frameSet)
            continue;
        if (!frameSet->IsComplete())
        {
            EXPECT_EQ(frameSet->GetFrameGenerator(), nullptr);
            EXPECT_EQ(frameSet->GetSelectionManager(), nullptr);
            EXPECT_EQ(frameSet->GetErrorCode(), 1002);
        }
        delete frameSet;
    }
}

TEST(ConstructionOutOfMemory, EngineInstanceInitFailsWithNothingLeft)
{
    static char connection;
    _XDisplay* display = reinterpret_cast<_XDisplay*>(&connection);
    long total = 0;
    {
        XJCorvexAPIInstance instance(5);
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(instance.Init(display));
        total = probe.Count();
    }
    ASSERT_GT(total, 3);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        XJCorvexAPIInstance instance(5);
        bool threw = false;
        bool initialised = false;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                initialised = instance.Init(display);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        if (initialised)
        {
            // Only a refusal the managers can do without lets Init pass:
            // what it hands out is whole.
            ASSERT_NE(instance.GetDisplayManager(), nullptr);
            EXPECT_TRUE(instance.GetDisplayManager()->IsComplete());
            EXPECT_NE(instance.GetDisplayManager()->GetViewManager(), nullptr);
            EXPECT_EQ(instance.GetDataClient(), instance.GetDisplayManager());
            continue;
        }
        EXPECT_EQ(instance.GetDataManager(), nullptr);
        EXPECT_EQ(instance.GetDisplayManager(), nullptr);
        EXPECT_EQ(instance.GetDataClient(), nullptr);
    }
}

} // namespace test_construction_alloc_failure
