// Where the tests find their fixtures. CTest passes both folders in the
// environment; a test program started by hand falls back to the folders of
// the tree it was built from.
#pragma once

#include <string>

namespace corvex_test
{
// tests/data of the source tree.
const char* DataDir();
// examples/ of the source tree.
const char* ExamplesDir();
// DataDir() + "/" + name, and the same for ExamplesDir().
std::string DataPath(const char* name);
std::string ExamplePath(const char* name);
} // namespace corvex_test
