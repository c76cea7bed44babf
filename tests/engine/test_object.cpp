/*
 * Checks reference counting, class name tags, the marker an object leaves when destroyed, the
 * memory functions and the error reports. Counted adds to g_destroyed from its destructor, so the
 * counting tests zero it first and can tell at which release the object went. The error tests
 * change process-wide state such as the trace file name and the allocation flag, so their steps
 * depend on order and each puts the trace file name back.
 */
#include "corvex_error_capture.h"
#include "XJOObject.h"
#include "XJOError.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_object
{

namespace
{
int g_destroyed = 0;

class Counted : public XJRefCountClass
{
public:
    Counted() : XJRefCountClass("Counted") {}
    ~Counted() override { ++g_destroyed; }
};

class XJCorvexAPIInstanceLike : public XJObject
{
public:
    XJCorvexAPIInstanceLike() : XJObject("XJCorvexAPIInstance") {}
};

TEST(Object, RetainReleaseNull)
{
    EXPECT_EQ(XJRefCountClass::Retain(nullptr), 0);
    EXPECT_EQ(XJRefCountClass::Release(nullptr), 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(nullptr), 0);
}

TEST(Object, ReleaseDeletesExactlyOnce)
{
    g_destroyed = 0;
    Counted* c = new Counted;
    // Retain returns the count before its step, 0 and then 1; Release returns the count after, so
    // the 0 below goes with the deletion.
    EXPECT_EQ(XJRefCountClass::Retain(c), 0);
    EXPECT_EQ(XJRefCountClass::Retain(c), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(c), 2);
    EXPECT_EQ(XJRefCountClass::Release(c), 1);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(XJRefCountClass::Release(c), 0);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(Object, ReleaseWithoutRetainDeletes)
{
    g_destroyed = 0;
    // A new object starts at count 0, and one Release deletes it without any Retain.
    EXPECT_EQ(XJRefCountClass::Release(new Counted), 0);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(Object, ClassNameTags)
{
    XJObject plain;
    EXPECT_STREQ(plain.GetClassName(), "*XJObject");
    Counted* c = new Counted;
    EXPECT_STREQ(c->GetClassName(), "Counted");
    XJRefCountClass::Release(c);
    XJCorvexAPIInstanceLike inst;
    // Tags hold 15 characters, so the 19 of XJCorvexAPIInstance are cut. The star appears where no
    // name was passed, as for plain, and takes up one of the 15.
    EXPECT_STREQ(inst.GetClassName(), "XJCorvexAPIInst");
    XJObject exact("XJFifteenChars1");
    EXPECT_STREQ(exact.GetClassName(), "XJFifteenChars1");
    XJRefCountClass* base = new XJRefCountClass;
    EXPECT_STREQ(base->GetClassName(), "*XJRefCountClas");
    XJRefCountClass::Release(base);
    XJDebugErrorHandler h;
    EXPECT_STREQ(h.GetClassName(), "*XJObject");
}

TEST(Object, LifeMarkerAfterDestruction)
{
    alignas(XJObject) unsigned char storage[sizeof(XJObject)];
    // Placement new keeps the memory in storage after the explicit destructor call below, so the
    // bytes can still be read.
    XJObject* obj = new (storage) XJObject("Probe");
    // Find the marker in the object's bytes while it lives, then read the
    // same bytes (not the object) after its destructor ran.
    size_t offset = sizeof(storage);
    for (size_t i = 0; i + sizeof(int32_t) <= sizeof(storage); ++i)
    {
        // memcpy reads at unaligned offsets too; offset stays at sizeof(storage) when no marker is
        // found.
        int32_t v;
        std::memcpy(&v, storage + i, sizeof(v));
        if (v == XJObject::kAliveMarker)
            offset = i;
    }
    ASSERT_LT(offset, sizeof(storage));
    obj->~XJObject();
    int32_t after;
    std::memcpy(&after, storage + offset, sizeof(after));
    EXPECT_EQ(after, XJObject::kDestroyedMarker);
}

TEST(Object, MemoryFunctionsRefuseZeroSizes)
{
    EXPECT_EQ(XJMalloc(0), nullptr);
    EXPECT_EQ(XJCalloc(0, 8), nullptr);
    EXPECT_EQ(XJCalloc(8, 0), nullptr);
    void* p = XJCalloc(4, 4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<int*>(p)[3], 0);
    XJFree(p);
}

TEST(Object, AllocationFailedFlag)
{
    corvex_test::ErrorLogOn log;
    XJClearAllocationFailed();
    XJString saved = XJTraceGetFileName();
    XJTraceSetFileName(XJString(""));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(XJAllocationError("XJFoo::Bar()", "XJOFoo", 12));
    const std::string out = ::testing::internal::GetCapturedStderr();
    XJTraceSetFileName(saved);
    EXPECT_NE(out.find("!!!ALLOC ERROR  message : \nMemory allocation error.\n  Function:   "
                       "XJFoo::Bar()\n  File:       XJOFoo\n  Line:       12\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(XJCheckAllocationFailed(true));
    // The check before this one used up the flag.
    EXPECT_FALSE(XJCheckAllocationFailed(true));

    XJSetAllocationFailed(true);
    XJAPISetGlobalMode(false);
    // With global mode off the check answers false yet leaves the flag set for the next one.
    EXPECT_FALSE(XJCheckAllocationFailed(false));
    XJAPISetGlobalMode(true);
    EXPECT_TRUE(XJCheckAllocationFailed(true));
}

TEST(Object, DebugErrorOnlyWithTraceOn)
{
    XJString saved = XJTraceGetFileName();
    const bool savedTrace = XJTraceEnabled;
    XJTraceSetFileName(XJString(""));
    XJTraceEnabled = false;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(XJDebugError("F()", "XJOF", 1, "hidden %d", 1));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    XJTraceEnabled = true;
    ::testing::internal::CaptureStderr();
    // The message is formatted once: the %n passed as an argument has to come out as plain text.
    EXPECT_FALSE(XJDebugError("F()", "XJOF", 3, "bad type %d (%s)", 99, "%n"));
    const std::string out = ::testing::internal::GetCapturedStderr();
    XJTraceSetFileName(saved);
    EXPECT_NE(out.find("!!!DEBUG ERROR  message : \nbad type 99 (%n)\n  Function:   F()"),
              std::string::npos)
        << out;
    XJTraceEnabled = savedTrace;
}
} // namespace

} // namespace test_object
