/* vsy_hugepage.h - room for the large tables a reader fills at Open. A
 * model of a million entities fills a few hundred MB of fresh tables;
 * taking them in 4 KB pages one fault at a time costs more than reading
 * the file, so tables of 2 MB and more are advised onto huge pages where
 * the system offers them. Advice only: the tables hold the same either
 * way. */
#ifndef VSY_HUGEPAGE_H
#define VSY_HUGEPAGE_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

/* the huge page the advice is for, and the least room worth it */
const size_t vsy_kHugePage = (size_t)2 << 20;

/* the whole huge pages inside bytes at p take huge pages when touched */
inline void vsy_AdviseHugePages(const void* p, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    uintptr_t a = ((uintptr_t)p + vsy_kHugePage - 1) & ~(uintptr_t)(vsy_kHugePage - 1);
    uintptr_t b = ((uintptr_t)p + bytes) & ~(uintptr_t)(vsy_kHugePage - 1);
    if (p && b > a)
        madvise((void*)a, (size_t)(b - a), MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

/* The whole small pages inside bytes at p made present in one call, for a
   fill about to write nearly every one of them: one fault per 4 KB page
   costs more than the kernel taking them all at once. Advice only: a
   system without it leaves the pages to the faults. */
inline void vsy_PopulatePages(void* p, size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const uintptr_t page = 4096;
    uintptr_t a = ((uintptr_t)p + page - 1) & ~(page - 1);
    uintptr_t b = ((uintptr_t)p + bytes) & ~(page - 1);
    if (p && b > a)
        madvise((void*)a, (size_t)(b - a), MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

/* A block of raw room, freed with free(): below a huge page plain; else
   whole huge pages, aligned to one and advised. Throws std::bad_alloc. */
inline void* vsy_HugePageBlock(size_t bytes)
{
    void* p = NULL;
    if (bytes < vsy_kHugePage)
        p = malloc(bytes ? bytes : 1);
    else
    {
        size_t whole = (bytes + vsy_kHugePage - 1) / vsy_kHugePage * vsy_kHugePage;
        if (whole < bytes || posix_memalign(&p, vsy_kHugePage, whole) != 0)
            p = NULL;
        else
            vsy_AdviseHugePages(p, whole);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

#endif
