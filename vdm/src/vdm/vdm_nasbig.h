/* vdm_nasbig.h - room for the large lists of the NASTRAN inputs. A model
 * of a million elements fills a few hundred MB of fresh lists at Open;
 * taking them in 4 KB pages one fault at a time costs more than reading
 * the file, so lists of some MB are advised onto huge pages where the
 * system offers them. Advice only: the lists hold the same either way. */
#ifndef VDM_NASBIG_H
#define VDM_NASBIG_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <iterator>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

/* the huge page the advice is for, and the least room worth it */
const size_t kNASHugePage = (size_t)2 << 20;
const size_t kNASHugeLeast = (size_t)2 << 20;

/* the whole huge pages inside bytes at p take huge pages when touched */
inline void vdm_NASAdviseHuge(const void* p, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    uintptr_t a = ((uintptr_t)p + kNASHugePage - 1) & ~(uintptr_t)(kNASHugePage - 1);
    uintptr_t b = ((uintptr_t)p + bytes) & ~(uintptr_t)(kNASHugePage - 1);
    if (p && b > a)
        madvise((void*)a, (size_t)(b - a), MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

/* Room for n records in v. Large room is advised before anything is
   written to it: the records held so far move into it after the advice. */
template <class T> void vdm_NASReserve(std::vector<T>& v, size_t n)
{
    if (n <= v.capacity())
        return;
    if (n < kNASHugeLeast / sizeof(T))
    {
        v.reserve(n);
        return;
    }
    std::vector<T> w;
    w.reserve(n);
    vdm_NASAdviseHuge(w.data(), w.capacity() * sizeof(T));
    w.insert(w.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    v.swap(w);
}

/* v of n records, each value, its room advised when large */
template <class T> void vdm_NASResize(std::vector<T>& v, size_t n, const T& value = T())
{
    vdm_NASReserve(v, n);
    v.resize(n, value);
}

/* A block of raw room, freed with free(): aligned to the huge page and
   advised when large. */
inline void* vdm_NASBigBlock(size_t bytes)
{
    void* p = nullptr;
    if (bytes < kNASHugeLeast)
        p = malloc(bytes ? bytes : 1);
    else if (posix_memalign(&p, kNASHugePage, bytes) != 0)
        p = nullptr;
    else
        vdm_NASAdviseHuge(p, bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

#endif
