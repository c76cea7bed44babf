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
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

/* vsy_PopulatePages for room of least bytes and more (1 MB unless said)
   that may come back from the allocator: made present only when its first
   whole page is not (taken afresh from the system); room already in use is
   left alone, where a second pass over its page tables would cost time for
   nothing, and less room is left to its few faults. */
inline void vsy_PopulateFresh(void* p, size_t bytes, size_t least = (size_t)1 << 20)
{
    if (bytes < least)
        return;
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const uintptr_t page = 4096;
    uintptr_t a = ((uintptr_t)p + page - 1) & ~(page - 1);
    unsigned char resident = 0;
    if (p && a + page <= (uintptr_t)p + bytes && mincore((void*)a, page, &resident) == 0 &&
        (resident & 1))
        return;
#endif
    vsy_PopulatePages(p, bytes);
}

/* Whether the system gives huge pages to advised room at all: read once
   (a system that never does leaves advised room to small-page faults). */
inline bool vsy_HugePagesOffered()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    static const bool offered = [] {
        FILE* f = fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
        if (!f)
            return false;
        char text[128] = {0};
        const size_t n = fread(text, 1, sizeof text - 1, f);
        fclose(f);
        text[n] = 0;
        return strstr(text, "[never]") == NULL && n > 0;
    }();
    return offered;
#else
    return false;
#endif
}

/* Room about to be written nearly all over at once (a hash table's slots
   taking keys spread over every page, an array filled whole): on huge
   pages where the system offers them, a fault per 2 MB, each page cleared
   in one go; else the small pages made present in one call. Advice only. */
inline void vsy_PrepareWholeFill(void* p, size_t bytes)
{
    if (bytes >= 2 * vsy_kHugePage && vsy_HugePagesOffered())
        vsy_AdviseHugePages(p, bytes);
    else
        vsy_PopulatePages(p, bytes);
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
