#include "corvex_test_env.h"

#include <cstdlib>

namespace corvex_test
{
namespace
{
const char* FromEnv(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : fallback;
}
} // namespace

const char* DataDir() { return FromEnv("CORVEX_TEST_DATA", CORVEX_TEST_DATA_DEFAULT); }
const char* ExamplesDir() { return FromEnv("CORVEX_EXAMPLES", CORVEX_EXAMPLES_DEFAULT); }

std::string DataPath(const char* name) { return std::string(DataDir()) + "/" + name; }
std::string ExamplePath(const char* name) { return std::string(ExamplesDir()) + "/" + name; }
} // namespace corvex_test
