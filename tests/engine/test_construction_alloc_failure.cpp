// The engine objects that own a fixed set of helpers, made when memory runs
// out at any single allocation: the object says it is incomplete and holds
// none of its helpers, its maker gives up with the allocation error, nothing
// throws and nothing leaks (the sanitizer's leak check at exit).
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayManager.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOProperties.h"
#include "XJORef.h"
#include "XJORenderContextUnix.h"
#include "XJOView.h"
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

// A view and its draw context, made with each allocation refused in turn:
// the maker sees a throw only when the object's own storage is refused;
// any later refusal leaves an object without helpers, never half of them.
TEST(ConstructionOutOfMemory, ViewIsWholeOrHoldsTheAllocationError)
{
    long total = 0;
    {
        corvex_test::AllocationProbe probe;
        XJView whole(3);
        total = probe.Count();
        EXPECT_TRUE(whole.IsComplete());
        ASSERT_NE(whole.GetDrawContext(), nullptr);
        EXPECT_TRUE(whole.GetDrawContext()->IsComplete());
        EXPECT_NE(whole.GetLightConfig(), nullptr);
    }
    ASSERT_GT(total, 10);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
        bool threw = false;
        XJView* view = nullptr;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                view = new XJView(3);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_EQ(threw, n == 1);
        if (!view)
            continue;
        if (!view->IsComplete())
        {
            EXPECT_EQ(view->GetDrawContext(), nullptr);
            EXPECT_EQ(view->GetLightConfig(), nullptr);
            EXPECT_EQ(view->GetErrorCode(), 1002);
        }
        else
        {
            // Only the light configuration may be missing: the view
            // draws with its default lights then.
            ASSERT_NE(view->GetDrawContext(), nullptr);
            EXPECT_TRUE(view->GetDrawContext()->IsComplete());
        }
        delete view;
    }
}

TEST(ConstructionOutOfMemory, DrawContextIsWholeOrHasNoHelpers)
{
    long total = 0;
    {
        corvex_test::AllocationProbe probe;
        XJDrawContext whole;
        total = probe.Count();
        EXPECT_TRUE(whole.IsComplete());
    }
    ASSERT_GT(total, 10);
    for (long n = 2; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
        bool threw = false;
        XJDrawContext* dc = nullptr;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                dc = new XJDrawContext;
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        ASSERT_NE(dc, nullptr);
        if (!dc->IsComplete())
        {
            EXPECT_EQ(dc->GetLabelDrawer(), nullptr);
            EXPECT_EQ(dc->GetShaderPrograms(), nullptr);
            EXPECT_EQ(dc->GetFlipbookAnimation(), nullptr);
        }
        delete dc;
    }
}

// Nodes made with each allocation refused in turn: whole nodes with every
// array asked for, or none and the allocation error; the adopting form
// leaves its arrays with the maker when it cannot be made.
TEST(ConstructionOutOfMemory, NodesAreWholeOrNone)
{
    long total = 0;
    {
        corvex_test::AllocationProbe probe;
        XJRef<XJNodes> whole(XJNodes::Create(true, true));
        total = probe.Count();
        ASSERT_TRUE(whole);
        EXPECT_TRUE(whole->HasIDs());
        EXPECT_TRUE(whole->HasSourceIndices());
    }
    ASSERT_GE(total, 4);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
        bool threw = false;
        XJRef<XJNodes> nodes;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                nodes.Reset(XJNodes::Create(true, true));
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        EXPECT_FALSE(nodes);
    }

    // The adopting form without coordinates makes its own array.
    XJIntArray* ids = new XJIntArray;
    ASSERT_TRUE(ids->Add(7));
    {
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
        XJNodes* nodes = nullptr;
        {
            corvex_test::AllocationProbe probe(2);
            nodes = XJNodes::Create(nullptr, ids, nullptr);
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_EQ(nodes, nullptr);
    }
    XJRef<XJNodes> adopted(XJNodes::Create(nullptr, ids, nullptr));
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->GetIDArray(), ids);
}

// Objects whose parts are held in place: only the object's own storage can
// be refused, and its maker sees that as a throw or a null; a refusal never
// escapes from inside a constructor once the storage is there.
template <class T, class Make> void OnlyTheStorageCanBeRefused(Make make)
{
    long total = 0;
    {
        corvex_test::AllocationProbe probe;
        delete make();
        total = probe.Count();
    }
    ASSERT_GE(total, 1);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        bool threw = false;
        T* made = nullptr;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                made = make();
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw && n > 1);
        delete made;
    }
}

TEST(ConstructionOutOfMemory, RenderContextHasItsExtensionRecordInPlace)
{
    OnlyTheStorageCanBeRefused<XJRenderContextUnix>([] {
        XJRenderContextUnix* rc = new XJRenderContextUnix;
        EXPECT_NE(rc->GetGLExtensions(), nullptr);
        EXPECT_NE(rc->GetGLExtensions()->GetEntryPoints(), nullptr);
        return rc;
    });
}

TEST(ConstructionOutOfMemory, PropertyGroupHasItsSubGroupsInPlace)
{
    OnlyTheStorageCanBeRefused<XJPropertyGroup>([] {
        XJPropertyGroup* group = new (std::nothrow) XJPropertyGroup(4, 7);
        if (group)
            EXPECT_EQ(group->GetNumSubGroups(), 0);
        return group;
    });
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
