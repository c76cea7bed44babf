/*
 * Takes the API instance through its life: construction, Init with an X connection, replacement of
 * its managers, destruction. With global mode on, an instance registers itself in a process-wide
 * pointer, and the free XJAPI functions work through that pointer, so the tests often reach one
 * object by both routes and compare the answers. The pointer, the mode and the trace switch
 * outlive a test, which is why the fixture resets them after each one. Ownership is checked with
 * counting subclasses whose live totals show when the instance deletes what it was given.
 */
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODisplayManager.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_api_instance
{

namespace ApiInstTest
{
// The engine never looks inside the X connection, so any address will do.
_XDisplay* FakeConnection()
{
    // Static storage gives the same address on each call, so a test can hand it to Init and later
    // compare the stored connection with a fresh call.
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// Must be back at 0 when a test ends, since later tests compare it with absolute numbers.
int g_liveHandlers = 0;
class CountedHandler : public XJInfoHandler
{
  public:
    CountedHandler() { ++g_liveHandlers; }
    // The override compiles only because the base destructor is virtual, which is also what lets a
    // delete through a base pointer reach this decrement.
    ~CountedHandler() override { --g_liveHandlers; }
};

int g_liveManagers = 0;
class CountedDataManager : public XJDataManager
{
  public:
    explicit CountedDataManager(XJCorvexAPIInstance* instance) : XJDataManager(instance)
    {
        ++g_liveManagers;
    }
    ~CountedDataManager() override { --g_liveManagers; }
};

// Restores the process-wide switches the tests change.
class ApiInst : public testing::Test
{
  protected:
    void SetUp() override { m_savedTrace = XJTraceEnabled; }
    void TearDown() override
    {
        // Left off, the mode would keep the next test's instance from registering, and the XJAPI
        // accessors would find nothing.
        XJAPISetGlobalMode(true);
        XJTraceEnabled = m_savedTrace;
        // Locals of the test body are destroyed by now and have cleared the global pointer, so
        // this does not touch a stack object. It cleans up the heap instance from
        // XJAPIInitCorvexAPI when an ASSERT ends a test early.
        XJAPIExit();
    }
    bool m_savedTrace = false;
};
} // namespace ApiInstTest

using namespace ApiInstTest;

TEST_F(ApiInst, ConstructionDefaultsAndGlobalPointer)
{
    XJCorvexAPIInstance instance(7);
    EXPECT_STREQ(instance.GetClassName(), "XJCorvexAPIInst");
    EXPECT_EQ(instance.GetInstanceID(), 7);
    EXPECT_FALSE(instance.IsInitialised());
    EXPECT_EQ(instance.GetDataManager(), nullptr);
    EXPECT_EQ(instance.GetDisplayManager(), nullptr);
    EXPECT_EQ(instance.GetInfoHandler(), nullptr);
    EXPECT_EQ(instance.GetXConnection(), nullptr);
    EXPECT_EQ(instance.GetTimerWindow(), 0ul);
    EXPECT_STREQ(~instance.GetAppName(), "CorvexAPI");
    EXPECT_EQ(XJAPIGetInstance(), &instance);

    // A later instance replaces the earlier one.
    {
        // There is one pointer and no stack of earlier instances: after this block it is null
        // although the instance with id 7 is still alive.
        XJCorvexAPIInstance later(8);
        EXPECT_EQ(XJAPIGetInstance(), &later);
    }
    // Destroying any instance clears the pointer.
    EXPECT_EQ(XJAPIGetInstance(), nullptr);
}

TEST_F(ApiInst, GlobalModeOffKeepsInstancePrivate)
{
    XJAPISetGlobalMode(false);
    // The mode has to be off before this line, because an instance registers itself during
    // construction.
    XJCorvexAPIInstance instance(1);
    EXPECT_EQ(XJAPIGetInstance(), nullptr);
    XJAPISetGlobalMode(true);
}

TEST_F(ApiInst, InitCreatesManagers)
{
    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(FakeConnection()));
    EXPECT_TRUE(instance.IsInitialised());
    ASSERT_NE(instance.GetDataManager(), nullptr);
    ASSERT_NE(instance.GetDisplayManager(), nullptr);
    ASSERT_NE(instance.GetInfoHandler(), nullptr);
    EXPECT_EQ(instance.GetDataManager()->GetAPIInstance(), &instance);
    EXPECT_EQ(instance.GetDisplayManager()->GetAPIInstance(), &instance);
    EXPECT_EQ(instance.GetXConnection(), FakeConnection());

    EXPECT_EQ(XJAPIGetDataManager(), instance.GetDataManager());
    EXPECT_EQ(XJAPIGetImageManager(), instance.GetDataManager()->GetImageManager());
    EXPECT_EQ(XJAPIGetDisplayManager(), instance.GetDisplayManager());
    EXPECT_EQ(XJAPIGetInfoHandler(), instance.GetInfoHandler());
    EXPECT_EQ(XJAPIGetXConnection(), FakeConnection());
    // The display manager brings the view, frame-set and plot managers.
    ASSERT_NE(XJAPIGetViewManager(), nullptr);
    EXPECT_EQ(XJAPIGetViewManager(), instance.GetDisplayManager()->GetViewManager());
    ASSERT_NE(XJAPIGetFrameSetManager(), nullptr);
    EXPECT_EQ(XJAPIGetFrameSetManager(), instance.GetDisplayManager()->GetFrameSetManager());
    ASSERT_NE(XJAPIGetPlotManager(), nullptr);
    EXPECT_EQ(XJAPIGetPlotManager(), instance.GetDisplayManager()->GetPlotManager());

    XJAPISetAppName(XJString("Corvex Pelta"));
    EXPECT_STREQ(~instance.GetAppName(), "Corvex Pelta");
    EXPECT_STREQ(~XJAPIGetAppName(), "Corvex Pelta");
}

TEST_F(ApiInst, InitWithNullConnectionFails)
{
    XJCorvexAPIInstance instance(1);
    XJTraceEnabled = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(instance.Init(nullptr));
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_NE(traced.find("DEBUG ERROR"), std::string::npos);
    EXPECT_NE(traced.find("Invalid (NULL) default X connection in API init."), std::string::npos);
    EXPECT_FALSE(instance.IsInitialised());
    EXPECT_EQ(instance.GetDataManager(), nullptr);
    EXPECT_EQ(instance.GetDisplayManager(), nullptr);
    EXPECT_EQ(instance.GetInfoHandler(), nullptr);

    // With tracing off the failure still shows in the return value; only the message disappears.
    XJTraceEnabled = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(instance.Init(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ApiInst, ReplacingManagersDeletesTheOldOnes)
{
    XJCorvexAPIInstance instance(1);
    ASSERT_TRUE(instance.Init(FakeConnection()));

    CountedHandler* first = new CountedHandler;
    instance.SetInfoHandler(first);
    EXPECT_EQ(instance.GetInfoHandler(), first);
    instance.SetInfoHandler(first); // the same one stays
    EXPECT_EQ(g_liveHandlers, 1);
    // Null means back to the default, not no handler: the counted one is deleted and a plain
    // XJInfoHandler takes its place. CountedHandler does not override GetClassName, so the count
    // of 0 is what tells the two apart.
    instance.SetInfoHandler(nullptr);
    EXPECT_EQ(g_liveHandlers, 0);
    ASSERT_NE(instance.GetInfoHandler(), nullptr);
    EXPECT_STREQ(instance.GetInfoHandler()->GetClassName(), "XJInfoHandler");

    CountedDataManager* manager = new CountedDataManager(&instance);
    instance.SetDataManager(manager);
    instance.SetDataManager(manager);
    EXPECT_EQ(g_liveManagers, 1);
    EXPECT_EQ(XJAPIGetDataManager(), manager);
    // The argument is built first, so the count is briefly 2 before the old manager is deleted and
    // it falls back to 1.
    instance.SetDataManager(new CountedDataManager(&instance));
    EXPECT_EQ(g_liveManagers, 1);
}

TEST_F(ApiInst, DestructionDeletesOwnedManagers)
{
    {
        XJCorvexAPIInstance instance(1);
        ASSERT_TRUE(instance.Init(FakeConnection()));
        instance.SetInfoHandler(new CountedHandler);
        instance.SetDataManager(new CountedDataManager(&instance));
        EXPECT_EQ(g_liveHandlers, 1);
        EXPECT_EQ(g_liveManagers, 1);
    }
    EXPECT_EQ(g_liveHandlers, 0);
    EXPECT_EQ(g_liveManagers, 0);
}

TEST_F(ApiInst, TimerWindowIsStored)
{
    XJCorvexAPIInstance instance(1);
    instance.SetTimerWindow(0);
    EXPECT_EQ(instance.GetTimerWindow(), 0ul);
    XJAPISetTimerWindow(0x2a00005ul);
    EXPECT_EQ(instance.GetTimerWindow(), 0x2a00005ul);
}

TEST_F(ApiInst, InitCorvexAPIAndExit)
{
    EXPECT_EQ(XJAPIInitCorvexAPI(nullptr), nullptr);
    EXPECT_EQ(XJAPIGetInstance(), nullptr);

    // This instance belongs to the API and is deleted by XJAPIExit, so the local pointer must not
    // be dereferenced after that call.
    XJCorvexAPIInstance* instance = XJAPIInitCorvexAPI(FakeConnection());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetInstanceID(), 1);
    EXPECT_TRUE(instance->IsInitialised());
    EXPECT_EQ(XJAPIGetInstance(), instance);
    XJAPIExit();
    EXPECT_EQ(XJAPIGetInstance(), nullptr);
    XJAPIExit(); // nothing left to delete
}

TEST_F(ApiInst, AccessorsWithoutInstanceAnswerNull)
{
    ASSERT_EQ(XJAPIGetInstance(), nullptr);
    EXPECT_EQ(XJAPIGetDataManager(), nullptr);
    EXPECT_EQ(XJAPIGetImageManager(), nullptr);
    EXPECT_EQ(XJAPIGetInfoHandler(), nullptr);
    EXPECT_EQ(XJAPIGetViewManager(), nullptr);
    EXPECT_EQ(XJAPIGetXConnection(), nullptr);
    EXPECT_STREQ(~XJAPIGetAppName(), "");
    // No result is compared for the setters; returning normally without an instance is the check.
    XJAPISetAppName(XJString("x"));
    XJAPISetTimerWindow(5);
}

TEST_F(ApiInst, Version)
{
    EXPECT_EQ(XJAPIGetVersion(nullptr, nullptr, nullptr, nullptr), 2);
    int major = 0, minor = 0, build = 0;
    XJString text;
    EXPECT_EQ(XJAPIGetVersion(&major, &minor, &text, &build), 2);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 4);
    EXPECT_EQ(build, 22);
    // The text joins major and minor only, 2 and 4 to 2.4; the build number 22 is left out.
    EXPECT_STREQ(~text, "2.4");
    EXPECT_EQ(XJAPIGetMinorVersion(), 4);
    EXPECT_EQ(XJAPIGetBuildNumber(), 22);
    EXPECT_STREQ(~XJAPIGetVersionSuffix(), "");
    EXPECT_FALSE(XJAPIIsDebugBuild());
}

} // namespace test_api_instance
