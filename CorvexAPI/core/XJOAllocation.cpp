/*
 * Keeps one process-wide tally of refused allocations and steers how the system backs large
 * blocks. The tally is a single atomic, so threads note and read it without a lock. The two block
 * functions keep no state and act on the aligned pages that lie inside the block.
 */
#include "XJOAllocation.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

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
    // Rounding the start up and the end down keeps neighbouring memory out of the advice. A 3 MB
    // block at address 1 MB gives first = 2 MB and last = 4 MB, one huge page.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
    if (block && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void XJZeroBlock(void* block, size_t bytes)
{
    if (!block || bytes == 0)
        return;
    char* const begin = static_cast<char*>(block);
    char* const end = begin + bytes;
    // Below this, giving pages back costs more than writing them.
    constexpr size_t kLarge = size_t(1) << 20;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (bytes >= kLarge && pageSize > 0)
    {
        const uintptr_t mask = ~(static_cast<uintptr_t>(pageSize) - 1);
        char* const first = reinterpret_cast<char*>(
            (reinterpret_cast<uintptr_t>(begin) + static_cast<uintptr_t>(pageSize) - 1) & mask);
        char* const last = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(end) & mask);
        // Private anonymous memory, as the heap is, reads as zero after this.
        if (last > first && madvise(first, static_cast<size_t>(last - first), MADV_DONTNEED) == 0)
        {
            // The ends share their pages with other heap data, so they are cleared byte by byte.
            std::memset(begin, 0, static_cast<size_t>(first - begin));
            std::memset(last, 0, static_cast<size_t>(end - last));
            return;
        }
    }
    std::memset(begin, 0, bytes);
}
