#include "vut_mem.h"

#include "vut_err.h"

#include <atomic>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace vut_memguard
{
const uint64_t liveMarker = 80576;
const uint64_t freedMarker = 90978;
const size_t headerSize = 24;
const size_t guardSize = 32; /* header plus the trailing size word */

/* A host may swap the functions while workers allocate; the pointers
   publish nothing else, so relaxed access is enough. */
std::atomic<vut_MallocFunc> allocFun{malloc};
std::atomic<vut_ReallocFunc> resizeFun{realloc};
std::atomic<vut_FreeFunc> releaseFun{free};

struct Header
{
    uint64_t marker1;
    uint64_t size;
    uint64_t marker2;
};

inline unsigned char* blockStart(void* p)
{
    return (unsigned char*)p - headerSize;
}

inline Header readHeader(void* p)
{
    Header h;
    memcpy(&h, blockStart(p), sizeof(h));
    return h;
}

/* The trailer follows the caller's bytes at any alignment. */
inline uint64_t readTrailer(void* p, uint64_t n)
{
    uint64_t word;
    memcpy(&word, (unsigned char*)p + n, sizeof(word));
    return word;
}

inline void* writeGuards(unsigned char* start, uint64_t n)
{
    Header h = {liveMarker, n, liveMarker};
    memcpy(start, &h, sizeof(h));
    memcpy(start + headerSize + n, &n, sizeof(n));
    return start + headerSize;
}

inline bool headerIntact(const Header& h)
{
    return h.marker1 == liveMarker && h.marker2 == liveMarker;
}

/* Sizes whose guarded request would wrap around are refused up front. */
inline bool sizeFits(uint64_t size)
{
    return size <= (uint64_t)SIZE_MAX - guardSize;
}

/* A new block's guards written, or its failure reported as an allocation's */
inline void* guardedBlock(unsigned char* start, uint64_t size)
{
    if (!start)
    {
        char message[1024];
        snprintf(message, sizeof(message), "Attempt to malloc %lu bytes", (unsigned long)size);
        vut_reportError("vut_mallocMem", SYS_ERROR_MEMORY, message);
        return NULL;
    }
    return writeGuards(start, size);
}
} // namespace vut_memguard

void vut_setMemFunctions(vut_MallocFunc mallocfun, vut_ReallocFunc reallocfun, vut_FreeFunc freefun)
{
    using namespace vut_memguard;
    allocFun.store(mallocfun ? mallocfun : malloc, std::memory_order_relaxed);
    resizeFun.store(reallocfun ? reallocfun : realloc, std::memory_order_relaxed);
    releaseFun.store(freefun ? freefun : free, std::memory_order_relaxed);
}

void* vut_mallocMem(uint64_t size)
{
    using namespace vut_memguard;
    unsigned char* start = NULL;
    if (size > 0 && sizeFits(size))
        start =
            (unsigned char*)allocFun.load(std::memory_order_relaxed)((size_t)(size + guardSize));
    return guardedBlock(start, size);
}

void* vut_callocMem(uint64_t size)
{
    using namespace vut_memguard;
    const bool standard = allocFun.load(std::memory_order_relaxed) == malloc &&
                          releaseFun.load(std::memory_order_relaxed) == free;
    if (!standard || size == 0 || !sizeFits(size))
    {
        void* p = vut_mallocMem(size);
        if (p)
            memset(p, 0, (size_t)size);
        return p;
    }
    return guardedBlock((unsigned char*)calloc(1, (size_t)(size + guardSize)), size);
}

void* vut_reallocMem(void* p, uint64_t size)
{
    using namespace vut_memguard;
    char message[1024];
    if (size == 0 || !sizeFits(size))
    {
        snprintf(message, sizeof(message), "Attempt to realloc %lu bytes", (unsigned long)size);
        vut_reportError("vut_reallocMem", SYS_ERROR_MEMORY, message);
        return NULL;
    }
    if (!p)
        return vut_mallocMem(size);

    Header h = readHeader(p);
    if (!headerIntact(h))
    {
        printf("Attempt to realloc %lu bytes\n", (unsigned long)size);
        printf("Byte sentinel %lu bytes\n", (unsigned long)h.size);
        if (h.marker1 == freedMarker)
            printf("Probable realloc of previously freed memory\n");
        snprintf(message, sizeof(message), "Memory realloc failure at pointer %p\n", p);
        vut_reportError("vut_reallocMem", SYS_ERROR_MEMORY, message);
        exit(1);
    }
    uint64_t trailer = readTrailer(p, h.size);
    if (trailer != h.size)
    {
        printf("Attempt to realloc %lu bytes\n", (unsigned long)size);
        printf("Byte sentinel mismatch %lu %lu bytes\n", (unsigned long)h.size,
               (unsigned long)trailer);
        snprintf(message, sizeof(message), "Memory realloc failure at pointer %p\n", p);
        vut_reportError("vut_reallocMem", SYS_ERROR_MEMORY, message);
        exit(1);
    }

    unsigned char* start = (unsigned char*)resizeFun.load(std::memory_order_relaxed)(
        blockStart(p), (size_t)(size + guardSize));
    if (!start)
    {
        printf("Attempt to realloc %lu bytes\n", (unsigned long)size);
        snprintf(message, sizeof(message), "Memory realloc failure at pointer %p\n", p);
        vut_reportError("vut_reallocMem", SYS_ERROR_MEMORY, message);
        return NULL;
    }
    return writeGuards(start, size);
}

void vut_freeMem(void* p)
{
    using namespace vut_memguard;
    char message[1024];
    if (!p)
    {
        vut_reportError("vut_freeMem", SYS_ERROR_MEMORY, "Attempt to free NULL pointer");
        return;
    }
    Header h = readHeader(p);
    if (!headerIntact(h))
    {
        printf("Byte sentinel %lu bytes\n", (unsigned long)h.size);
        if (h.marker1 == freedMarker)
            printf("Probable free of previously freed memory\n");
        snprintf(message, sizeof(message), "Memory free failure at pointer %p\n", p);
        vut_reportError("vut_freeMem", SYS_ERROR_MEMORY, message);
        exit(1);
    }
    uint64_t trailer = readTrailer(p, h.size);
    if (trailer != h.size)
    {
        printf("Byte sentinel mismatch %lu %lu bytes\n", (unsigned long)h.size,
               (unsigned long)trailer);
        snprintf(message, sizeof(message), "Memory free failure at pointer %p\n", p);
        vut_reportError("vut_freeMem", SYS_ERROR_MEMORY, message);
        exit(1);
    }
    /* Lets a release hook that keeps blocks readable diagnose a double free. */
    memcpy(blockStart(p), &freedMarker, sizeof(freedMarker));
    releaseFun.load(std::memory_order_relaxed)(blockStart(p));
}

void vut_checkMem(void* p)
{
    using namespace vut_memguard;
    if (!p)
    {
        vut_reportError("vut_checkMem", SYS_ERROR_MEMORY, "Attempt to check NULL pointer");
        return;
    }
    Header h = readHeader(p);
    if (!headerIntact(h))
    {
        printf("vut_checkMem, Memory check failure at pointer %p\n", p);
        printf("Byte sentinel %lu bytes\n", (unsigned long)h.size);
        if (h.marker1 == freedMarker)
            printf("Probable check of previously freed memory\n");
        exit(1);
    }
    uint64_t trailer = readTrailer(p, h.size);
    if (trailer != h.size)
    {
        printf("vut_checkMem, Memory check failure at pointer %p\n", p);
        printf("Byte sentinel mismatch %lu %lu bytes\n", (unsigned long)h.size,
               (unsigned long)trailer);
        exit(1);
    }
}

int vut_testMem(void* p)
{
    using namespace vut_memguard;
    if (!p)
        return 0;
    Header h = readHeader(p);
    if (!headerIntact(h))
        return 1;
    if (readTrailer(p, h.size) != h.size)
        return 2;
    return 0;
}

void vut_getMemStats(uint64_t* totsize, uint64_t* maxsize, int* nummalloc, int* numrealloc,
                     int* numfree)
{
    *totsize = 0;
    *maxsize = 0;
    *nummalloc = 0;
    *numrealloc = 0;
    *numfree = 0;
}

void vut_printMemStats(void)
{
    printf("Memory Statistics\n");
    printf("totsize   = %lu\n", 0UL);
    printf("maxsize   = %lu\n", 0UL);
    printf("nummalloc = %d\n", 0);
    printf("numrealloc= %d\n", 0);
    printf("numfree   = %d\n", 0);
}
