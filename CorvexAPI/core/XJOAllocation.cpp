#include "XJOAllocation.h"

#include <atomic>
#include <cstdint>

#include <sys/mman.h>

namespace XJAllocationImpl
{
std::atomic<unsigned long> g_failures{0};
} // namespace XJAllocationImpl

void XJNoteAllocationFailure()
{
    XJAllocationImpl::g_failures.fetch_add(1, std::memory_order_relaxed);
}

unsigned long XJGetAllocationFailures()
{
    return XJAllocationImpl::g_failures.load(std::memory_order_relaxed);
}

void XJAdviseHugePages(void* block, size_t bytes)
{
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
    if (block && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
