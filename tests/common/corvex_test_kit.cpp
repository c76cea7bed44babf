#include "corvex_test_main.h"

#include "vut_err.h"

namespace corvex_test_kit_impl
{
// Tests that look at reports install their own capture; the rest would
// only fill standard output with expected failures.
void DropReport(const char*, int, const char*) {}
} // namespace corvex_test_kit_impl

void corvex_test::QuietLibrary()
{
    vut_setErrorHandler(corvex_test_kit_impl::DropReport);
}
