// The kit's allocator swapped, for a test's scope, for one whose blocks come
// back filled with a pattern: a value or flag the kit took over without
// setting it reads wrong.
#ifndef KIT_DIRTY_HEAP_H
#define KIT_DIRTY_HEAP_H

#include "vut_mem.h"

#include <cstdlib>
#include <cstring>

namespace kittest
{
inline void* dirtyMalloc(size_t n)
{
    void* p = malloc(n);
    if (p)
        memset(p, 0xA5, n);
    return p;
}

struct DirtyHeap
{
    DirtyHeap() { vut_setMemFunctions(dirtyMalloc, realloc, free); }
    ~DirtyHeap() { vut_setMemFunctions(malloc, realloc, free); }
    DirtyHeap(const DirtyHeap&) = delete;
    DirtyHeap& operator=(const DirtyHeap&) = delete;
};
} // namespace kittest

#endif
