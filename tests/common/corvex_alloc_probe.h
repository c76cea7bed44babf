// Watches the program's operator new while a probe lives: counts the
// allocations, keeps the largest request, and can make the Nth one fail
// (std::bad_alloc for the throwing forms, null for the nothrow forms).
// Only the programs linked with corvex_alloc_probe.cpp have it.
#pragma once

#include <cstddef>

namespace corvex_test
{
class AllocationProbe
{
public:
    // failAt 0 never fails; N > 0 fails the Nth allocation counted from here.
    // Only allocations of the thread that made the probe are counted.
    explicit AllocationProbe(long failAt = 0);
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    long Count() const;
    std::size_t Largest() const;
    bool Failed() const;
};
} // namespace corvex_test
