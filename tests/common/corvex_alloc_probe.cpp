/*
 * Replaces the global operator new and delete so that a test can count allocations, note the
 * largest and refuse a chosen one. A probe's constructor resets the counters and arms them, the
 * operator new forms ask CountAndDecide before they pass a request on, and the destructor disarms.
 * The state is global, so only one probe may live at a time: a second would reset the first one's
 * counts and disarm it on leaving.
 */
#include "corvex_alloc_probe.h"

#include <atomic>
#include <dlfcn.h>
#include <cstdlib>
#include <new>

namespace corvex_alloc_probe_impl
{
// Atomic because operator new reads it on whichever thread allocates, not just on the one that
// owns the probe.
std::atomic<bool> g_armed{false};
/* only the thread that armed the probe counts and fails: a worker of the
   task scheduler allocating meanwhile would otherwise take the failure and
   end the process */
thread_local bool t_prober = false;
std::atomic<long> g_count{0};
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failed{false};
std::atomic<std::size_t> g_largest{0};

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
    t_prober = true;
    // Armed last, when the counts and the failing number are in place; the destructor disarms
    // first for the same reason.
    g_armed = true;
}

AllocationProbe::~AllocationProbe()
{
    corvex_alloc_probe_impl::g_armed = false;
    corvex_alloc_probe_impl::g_failAt = 0;
    corvex_alloc_probe_impl::t_prober = false;
}

long AllocationProbe::Count() const
{
    return corvex_alloc_probe_impl::g_count;
}
std::size_t AllocationProbe::Largest() const
{
    return corvex_alloc_probe_impl::g_largest;
}
bool AllocationProbe::Failed() const
{
    return corvex_alloc_probe_impl::g_failed;
}
} // namespace corvex_test

// The replaceable global forms. Each passes to the definition it replaces
// (the sanitizer's, or the C++ library's), found by name, so that the
// sanitizer still checks that every block is freed by the matching form.
namespace corvex_alloc_probe_impl
{
template <class F> F Next(const char* name)
{
    // RTLD_NEXT searches the objects after this one, so it finds the definition being replaced and
    // not the one here, which would call itself without end.
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol)
        std::abort();
    return reinterpret_cast<F>(symbol);
}

using NewFn = void* (*)(std::size_t);
using NewNothrowFn = void* (*)(std::size_t, const std::nothrow_t&) noexcept;
using DeleteFn = void (*)(void*) noexcept;
using SizedDeleteFn = void (*)(void*, std::size_t) noexcept;
using DeleteNothrowFn = void (*)(void*, const std::nothrow_t&) noexcept;

// Returns false when the allocation is to be refused. Counting starts at 1, so a failAt of 0 never
// matches. With failAt 3 the first two requests pass, the third is refused and the fourth passes
// again.
bool CountAndDecide(std::size_t n)
{
    if (!g_armed.load(std::memory_order_relaxed) || !t_prober)
        return true;
    const long k = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once n is stored or a value at least as
    // large is already there.
    while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed))
    {
    }
    if (k != g_failAt.load(std::memory_order_relaxed))
        return true;
    g_failed.store(true, std::memory_order_relaxed);
    return false;
}
} // namespace corvex_alloc_probe_impl

void* operator new(std::size_t n)
{
    using namespace corvex_alloc_probe_impl;
    // Looked up once, on the first call. The final m in the mangled name is unsigned long, so
    // these names fit platforms where size_t is that type.
    static const NewFn next = Next<NewFn>("_Znwm");
    if (!CountAndDecide(n))
        throw std::bad_alloc();
    return next(n);
}
void* operator new[](std::size_t n)
{
    using namespace corvex_alloc_probe_impl;
    static const NewFn next = Next<NewFn>("_Znam");
    if (!CountAndDecide(n))
        throw std::bad_alloc();
    return next(n);
}
void* operator new(std::size_t n, const std::nothrow_t& tag) noexcept
{
    using namespace corvex_alloc_probe_impl;
    static const NewNothrowFn next = Next<NewNothrowFn>("_ZnwmRKSt9nothrow_t");
    // This form must not throw, so a refusal is a null pointer.
    return CountAndDecide(n) ? next(n, tag) : nullptr;
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept
{
    using namespace corvex_alloc_probe_impl;
    static const NewNothrowFn next = Next<NewNothrowFn>("_ZnamRKSt9nothrow_t");
    return CountAndDecide(n) ? next(n, tag) : nullptr;
}
// The delete forms count nothing and work the same with or without a probe.
void operator delete(void* p) noexcept
{
    static const auto next =
        corvex_alloc_probe_impl::Next<corvex_alloc_probe_impl::DeleteFn>("_ZdlPv");
    next(p);
}
void operator delete[](void* p) noexcept
{
    static const auto next =
        corvex_alloc_probe_impl::Next<corvex_alloc_probe_impl::DeleteFn>("_ZdaPv");
    next(p);
}
void operator delete(void* p, std::size_t n) noexcept
{
    static const auto next =
        corvex_alloc_probe_impl::Next<corvex_alloc_probe_impl::SizedDeleteFn>("_ZdlPvm");
    next(p, n);
}
void operator delete[](void* p, std::size_t n) noexcept
{
    static const auto next =
        corvex_alloc_probe_impl::Next<corvex_alloc_probe_impl::SizedDeleteFn>("_ZdaPvm");
    next(p, n);
}
// Called by the language itself when a constructor throws after new (std::nothrow) got its memory.
void operator delete(void* p, const std::nothrow_t& tag) noexcept
{
    static const auto next =
        corvex_alloc_probe_impl::Next<corvex_alloc_probe_impl::DeleteNothrowFn>(
            "_ZdlPvRKSt9nothrow_t");
    next(p, tag);
}
void operator delete[](void* p, const std::nothrow_t& tag) noexcept
{
    static const auto next =
        corvex_alloc_probe_impl::Next<corvex_alloc_probe_impl::DeleteNothrowFn>(
            "_ZdaPvRKSt9nothrow_t");
    next(p, tag);
}
