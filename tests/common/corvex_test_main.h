// Hooks of the shared test main.
#pragma once

namespace corvex_test
{
// Defined once per test program by the library under test: switches off
// output that is meant for users (error echoes, default report printers) and
// points the library's own files into ::testing::TempDir().
void QuietLibrary();
} // namespace corvex_test
