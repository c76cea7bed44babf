/* Work over items 1 .. n split into a few ranges, each range on a thread of
   its own. Readers use it for the loops over millions of entries a large
   file brings; each range writes only its own items, so no locking. */
#ifndef VDM_RANGES_H
#define VDM_RANGES_H

#include <cstdint>
#include <new>
#include <thread>
#include <vector>

/* how many ranges work over n items takes: one below two grains of 32768,
   at most `most` (four unless a loop has shown it gains from more), never
   more than the machine's cores */
inline int vdm_RangeParts(int n, int most = 4)
{
    const int grain = 32768;
    unsigned cores = std::thread::hardware_concurrency();
    int parts = n / grain;
    if (parts > most)
        parts = most;
    if (cores > 0 && parts > (int)cores)
        parts = (int)cores;
    return parts < 1 ? 1 : parts;
}

/* work(k, lo, hi) for range k of parts over items 1 .. n ([lo, hi)), range
   k on a thread of its own (range 0 and any a thread could not be had for
   on the caller's); the first nonzero answer in item order, or 0. When one
   threw, std::bad_alloc is thrown once every range has ended, as the work
   on this thread alone would. */
template <class Work> int vdm_InRanges(int n, int parts, Work& work)
{
    if (n <= 0)
        return 0;
    if (parts < 2)
        return work(0, 1, n + 1);
    std::vector<int> got((size_t)parts, 0);
    std::vector<char> threw((size_t)parts, 0);
    auto range = [&](int k)
    {
        int lo = 1 + (int)((int64_t)n * k / parts), hi = 1 + (int)((int64_t)n * (k + 1) / parts);
        try
        {
            got[(size_t)k] = work(k, lo, hi);
        }
        catch (...)
        {
            threw[(size_t)k] = 1;
        }
    };
    std::vector<std::thread> threads;
    std::vector<char> started((size_t)parts, 0);
    for (int k = 1; k < parts; k++)
    {
        try
        {
            threads.emplace_back(range, k);
            started[(size_t)k] = 1;
        }
        catch (const std::exception&)
        {
            break;
        }
    }
    range(0);
    for (std::thread& t : threads)
        t.join();
    for (int k = 1; k < parts; k++)
        if (!started[(size_t)k])
            range(k);
    for (char t : threw)
        if (t)
            throw std::bad_alloc();
    for (int g : got)
        if (g)
            return g;
    return 0;
}

#endif
