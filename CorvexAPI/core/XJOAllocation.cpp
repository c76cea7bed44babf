#include "XJOAllocation.h"

#include <atomic>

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
