/* vut_mem.h - memory functions of the reading kit.
 *
 * Every kit block carries guard words around the caller's bytes:
 *   start   live marker (freed marker once released)
 *   +8      n, the caller's size
 *   +16     live marker
 *   +24     the caller's n bytes (the pointer handed out)
 *   +24+n   n again (unaligned)
 * Reallocation, release and check test them; a corrupted or foreign block
 * ends the process with exit status 1 after diagnostic lines on stdout.
 * Blocks from these functions must never reach the standard free/realloc,
 * nor standard blocks these functions.
 */
#ifndef VUT_MEM_H
#define VUT_MEM_H

#include <stddef.h>
#include <stdint.h>

typedef void* (*vut_MallocFunc)(size_t size);
typedef void* (*vut_ReallocFunc)(void* block, size_t size);
typedef void (*vut_FreeFunc)(void* block);

/* Each NULL selects the standard malloc, realloc or free for that role. */
void vut_setMemFunctions(vut_MallocFunc mallocfun, vut_ReallocFunc reallocfun,
                         vut_FreeFunc freefun);

/* NULL (reported as SYS_ERROR_MEMORY) for 0 bytes, for sizes the guard words
   cannot be added to, and when the allocator fails. */
void* vut_mallocMem(uint64_t size);
/* vut_mallocMem with the caller's bytes zeroed; memory the system hands
   out zeroed is not written again (with the standard functions). */
void* vut_callocMem(uint64_t size);
/* NULL p allocates; 0 bytes or a failure report and return NULL, p stays valid. */
void* vut_reallocMem(void* p, uint64_t size);
void vut_freeMem(void* p);
/* Returns when the guards are intact, ends the process otherwise. */
void vut_checkMem(void* p);
/* 0 NULL or intact, 1 header marker wrong, 2 trailing size wrong; never stops. */
int vut_testMem(void* p);

/* No statistics are kept: all zeros. */
void vut_getMemStats(uint64_t* totsize, uint64_t* maxsize, int* nummalloc, int* numrealloc,
                     int* numfree);
void vut_printMemStats(void);

#endif
