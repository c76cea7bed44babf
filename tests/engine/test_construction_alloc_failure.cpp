// The engine objects that own a fixed set of helpers, made when memory runs
// out at any single allocation: the object says it is incomplete and holds
// none of its helpers, its maker gives up with the allocation error, nothing
// throws and nothing leaks (the sanitizer's leak check at exit).
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "XJOCorvexAPIInstance.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayManager.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJOImageExport.h"
#include "XJOProperties.h"
#include "XJORef.h"
#include "XJORenderContextUnix.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOZipArchive.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace test_construction_alloc_failure
{

// Makes an object with no allocation refused, then with each one refused in
// turn. The object's own storage (the first allocation) is the one refusal
// its maker sees as a throw, when make uses the throwing form; after any
// other, check gets what was made (perhaps null) and the object is deleted.
// Returns the allocations counted.
template <class T, class Make, class Check>
long RefuseEachInTurn(bool storageThrows, Make make, Check check)
{
    long total = 0;
    {
        corvex_test::AllocationProbe probe;
        T* whole = make();
        total = probe.Count();
        EXPECT_NE(whole, nullptr);
        delete whole;
    }
    EXPECT_GE(total, 1);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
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
            EXPECT_TRUE(probe.Failed());
        }
        EXPECT_EQ(threw, storageThrows && n == 1);
        if (!threw)
            check(made);
        delete made;
        if (::testing::Test::HasFailure())
            break;
    }
    return total;
}

TEST(ConstructionOutOfMemory, FrameSetIsWholeOrHoldsTheAllocationError)
{
    const long total = RefuseEachInTurn<XJFrameSet>(
        true, [] { return new XJFrameSet; },
        [](XJFrameSet* frameSet)
        {
            if (frameSet->IsComplete())
                return;
            EXPECT_EQ(frameSet->GetFrameGenerator(), nullptr);
            EXPECT_EQ(frameSet->GetSelectionManager(), nullptr);
            EXPECT_EQ(frameSet->GetErrorCode(), 1002);
        });
    EXPECT_GT(total, 10);
}

// A view and its draw context: a refusal after their own storage leaves an
// object without helpers, never half of them.
TEST(ConstructionOutOfMemory, ViewIsWholeOrHoldsTheAllocationError)
{
    {
        XJView whole(3);
        ASSERT_TRUE(whole.IsComplete());
        ASSERT_NE(whole.GetDrawContext(), nullptr);
        EXPECT_TRUE(whole.GetDrawContext()->IsComplete());
        EXPECT_NE(whole.GetLightConfig(), nullptr);
    }
    const long total = RefuseEachInTurn<XJView>(
        true, [] { return new XJView(3); },
        [](XJView* view)
        {
            if (!view->IsComplete())
            {
                EXPECT_EQ(view->GetDrawContext(), nullptr);
                EXPECT_EQ(view->GetLightConfig(), nullptr);
                EXPECT_EQ(view->GetErrorCode(), 1002);
                return;
            }
            // Only the light configuration may be missing: the view draws
            // with its default lights then.
            ASSERT_NE(view->GetDrawContext(), nullptr);
            EXPECT_TRUE(view->GetDrawContext()->IsComplete());
        });
    EXPECT_GT(total, 10);
}

TEST(ConstructionOutOfMemory, DrawContextIsWholeOrHasNoHelpers)
{
    {
        XJDrawContext whole;
        EXPECT_TRUE(whole.IsComplete());
    }
    const long total = RefuseEachInTurn<XJDrawContext>(
        true, [] { return new XJDrawContext; },
        [](XJDrawContext* dc)
        {
            ASSERT_NE(dc, nullptr);
            if (dc->IsComplete())
                return;
            EXPECT_EQ(dc->GetLabelDrawer(), nullptr);
            EXPECT_EQ(dc->GetShaderPrograms(), nullptr);
            EXPECT_EQ(dc->GetFlipbookAnimation(), nullptr);
        });
    EXPECT_GT(total, 10);
}

// Nodes: whole nodes with every array asked for, or none and the
// allocation error; the adopting form leaves its arrays with the maker when
// it cannot be made.
TEST(ConstructionOutOfMemory, NodesAreWholeOrNone)
{
    {
        const XJRef<XJNodes> whole(XJNodes::Create(true, true));
        ASSERT_TRUE(whole);
        EXPECT_TRUE(whole->HasIDs());
        EXPECT_TRUE(whole->HasSourceIndices());
    }
    // Only a whole one is handed out; a refusal gives null.
    long refused = 0;
    const long total = RefuseEachInTurn<XJNodes>(
        false, [] { return XJNodes::Create(true, true); },
        [&](XJNodes* nodes) { refused += nodes == nullptr; });
    EXPECT_GE(total, 4);
    EXPECT_EQ(refused, total);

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
    const XJRef<XJNodes> adopted(XJNodes::Create(nullptr, ids, nullptr));
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->GetIDArray(), ids);
}

// Objects whose parts are held in place: only their own storage can be
// refused.
TEST(ConstructionOutOfMemory, RenderContextHasItsExtensionRecordInPlace)
{
    RefuseEachInTurn<XJRenderContextUnix>(
        true, [] { return new XJRenderContextUnix; },
        [](XJRenderContextUnix* rc)
        {
            ASSERT_NE(rc, nullptr);
            EXPECT_NE(rc->GetGLExtensions()->GetEntryPoints(), nullptr);
        });
}

TEST(ConstructionOutOfMemory, PropertyGroupHasItsSubGroupsInPlace)
{
    RefuseEachInTurn<XJPropertyGroup>(
        false, [] { return new (std::nothrow) XJPropertyGroup(4, 7); },
        [](XJPropertyGroup* group)
        {
            if (group)
            {
                EXPECT_EQ(group->GetNumSubGroups(), 0);
            }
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

TEST(ConstructionOutOfMemory, ZipArchiveWithoutItsLayerStateAnswersOpenWith1002)
{
    XJRef<XJZipMemFile> memory(new XJZipMemFile);
    RefuseEachInTurn<XJZipArchive>(
        true, [] { return new XJZipArchive; },
        [&memory](XJZipArchive* archive)
        {
            ASSERT_NE(archive, nullptr);
            // A refusal the archive could do without leaves it able to open.
            if (archive->Open(memory.Get(), 2))
            {
                EXPECT_TRUE(archive->Close());
                return;
            }
            EXPECT_EQ(archive->GetErrorCode(false), 1002);
            EXPECT_TRUE(archive->IsClosed());
        });
}

// The exporter makes its off-screen buffer with its first context, not
// with itself: a refusal of the buffer or of the context raises the
// allocation error and leaves no context. With memory to spare it goes on
// to the X connection, which is not there: a plain failure, no raise (the
// attach names that one). The sweep stays inside the context's making, so
// that no refusal lands in the error capture's own bookkeeping.
TEST(ConstructionOutOfMemory, OffscreenBufferAndContextRefusalsRaiseTheAllocationError)
{
    ASSERT_EQ(XJAPIGetXConnection(), nullptr);
    std::vector<int> allocationErrors;
    for (long n = 1;; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n));
        corvex_test::ErrorCapture capture;
        capture.Allow(1002);
        XJImageExporter exporter;
        ASSERT_TRUE(exporter.SetImageSize(20, 10));
        bool made = true, failed = false;
        {
            corvex_test::AllocationProbe probe(n);
            made = exporter.CreateOffscreenRC();
            failed = probe.Failed();
        }
        EXPECT_FALSE(made);
        EXPECT_EQ(exporter.GetOffscreenRC(), nullptr);
        if (!failed)
        {
            EXPECT_EQ(capture.Count(1002), 0);
            break;
        }
        allocationErrors.push_back(capture.Count(1002));
        if (::testing::Test::HasFailure())
            break;
    }
    // The buffer, then the context, are the only allocations on the way
    // (the probe sees each nothrow one twice, as it passes through the
    // library's form): every refusal is one raise of the allocation error.
    ASSERT_GE(allocationErrors.size(), 2u);
    for (size_t i = 0; i < allocationErrors.size(); ++i)
        EXPECT_EQ(allocationErrors[i], 1) << i;
}

// Timing is a diagnostic: short of memory a traced scope goes untimed and a
// step timer nameless or silent; the work they watch never fails for it.
TEST(ConstructionOutOfMemory, TraceTimersGoWithoutWhatTheyCannotHave)
{
    const XJString savedName = XJTraceGetFileName();
    const bool savedEnabled = XJTraceEnabled, savedEcho = XJTraceEcho;
    XJTraceSetFileName(XJString(""));
    XJTraceEnabled = true;
    XJTraceEcho = true;
    XJStepTimer::SetTimingEnabled(true);
    const XJString scopeName("Timed");
    bool untimed = false, nameless = false, silent = false;
    long n = 1;
    for (;; ++n)
    {
        ::testing::internal::CaptureStderr();
        bool failed = false;
        {
            corvex_test::AllocationProbe probe(n);
            {
                XJTraceFunction scope(scopeName, true);
                XJStepTimer steps("Neighbours");
                steps.Printf("buckets %d", 5);
            }
            failed = probe.Failed();
        }
        const std::string out = ::testing::internal::GetCapturedStderr();
        if (!failed)
        {
            EXPECT_NE(out.find("Leaving Timed (time spent: "), std::string::npos) << out;
            EXPECT_NE(out.find("0: Neighbours: buckets 5\n"), std::string::npos) << out;
            break;
        }
        untimed = untimed || out.find("Leaving Timed\n") != std::string::npos;
        nameless = nameless || out.find("0: buckets 5\n") != std::string::npos;
        silent = silent || out.find("buckets") == std::string::npos;
    }
    XJStepTimer::SetTimingEnabled(false);
    XJTraceSetFileName(savedName);
    XJTraceEnabled = savedEnabled;
    XJTraceEcho = savedEcho;
    XJClearAllocationFailed();
    std::printf("trace timers: %ld allocations refused one by one\n", n - 1);
    EXPECT_TRUE(untimed);
    EXPECT_TRUE(nameless);
    EXPECT_TRUE(silent);
}

} // namespace test_construction_alloc_failure
