#include "corvex_test_main.h"

#include "XJOError.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

void corvex_test::QuietLibrary()
{
    // Every raise would print a framed report; tests that care about errors
    // look at them through corvex_test::ErrorCapture instead.
    XJSetErrorLogEnabled(false);
    // Debug errors too, as the application does at start-up; tests that read
    // them switch the trace on for themselves.
    XJTraceEnabled = false;
    // The default trace file is one fixed name for every process; shards
    // running side by side would truncate each other's.
    XJTraceSetFileName(XJString((::testing::TempDir() + "APItrace.txt").c_str()));
}
