// The application's databases and their cache switch: off when the program
// starts, and read by each database when it is made.
#include <gtest/gtest.h>

#include "NGDatabase.h"

namespace test_caching_database_app
{
TEST(NGDatabaseCache, SwitchIsOffByDefaultAndReadWhenADatabaseIsMade)
{
    ASSERT_FALSE(NGDatabase::GetCachingEnabled());
    NGDatabase before;
    EXPECT_FALSE(before.GetUseCache());

    NGDatabase::SetCachingEnabled(true);
    NGDatabase during;
    NGDatabase::SetCachingEnabled(false);
    NGDatabase after;
    EXPECT_TRUE(during.GetUseCache());
    EXPECT_FALSE(after.GetUseCache());
    // A database made before keeps what it read.
    EXPECT_FALSE(before.GetUseCache());
}
} // namespace test_caching_database_app
