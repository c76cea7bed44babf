#include "corvex_alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace corvex_alloc_probe_impl
{
std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failed{false};
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t n)
{
    if (g_armed.load(std::memory_order_relaxed))
    {
        const long k = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed))
        {
        }
        if (k == g_failAt.load(std::memory_order_relaxed))
        {
            g_failed.store(true, std::memory_order_relaxed);
            return nullptr;
        }
    }
    return std::malloc(n ? n : 1);
}

void* AllocateOrThrow(std::size_t n)
{
    void* p = Allocate(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}
} // namespace corvex_alloc_probe_impl

namespace corvex_test
{
AllocationProbe::AllocationProbe(long failAt)
{
    using namespace corvex_alloc_probe_impl;
    g_count = 0;
    g_largest = 0;
    g_failed = false;
    g_failAt = failAt;
    g_armed = true;
}

AllocationProbe::~AllocationProbe()
{
    corvex_alloc_probe_impl::g_armed = false;
    corvex_alloc_probe_impl::g_failAt = 0;
}

long AllocationProbe::Count() const { return corvex_alloc_probe_impl::g_count; }
std::size_t AllocationProbe::Largest() const { return corvex_alloc_probe_impl::g_largest; }
bool AllocationProbe::Failed() const { return corvex_alloc_probe_impl::g_failed; }
} // namespace corvex_test

// The replaceable global forms; every one allocates with malloc and frees
// with free, so the sanitizer still pairs them.
void* operator new(std::size_t n) { return corvex_alloc_probe_impl::AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return corvex_alloc_probe_impl::AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return corvex_alloc_probe_impl::Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return corvex_alloc_probe_impl::Allocate(n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
