#include "vut_grow.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdint.h>

namespace vut_grow_detail
{
int64_t newCapacity(int n, int cap)
{
    if (cap >= n)
        return n;
    int64_t m = n > 10000 ? n : 10000;
    int64_t g = 2 * m < m + 50000 ? 2 * m : m + 50000;
    double h = cap * 1.1;
    int64_t c = h > (double)g ? (int64_t)h : g;
    return c > 2147483647 ? 2147483647 : c;
}

/* Sizes are formed in 64 bits; one that does not even fit there cannot be
   allocated either. */
bool blockSize(int64_t entries, int64_t m, int64_t bytes, uint64_t* size)
{
    /* nothing to hold: the allocator refuses 0 bytes and says so */
    if (entries <= 0 || m <= 0)
    {
        *size = 0;
        return true;
    }
    if (entries > INT64_MAX / m / bytes)
        return false;
    *size = (uint64_t)(entries * m * bytes);
    return true;
}

/* The capacity is taken only once the block is there: a failed request
   leaves the caller's array exactly as it was. */
void resize(int64_t capacity, uint64_t size, bool fits, int* cap, void** block, int* err)
{
    void* p = fits ? vut_reallocMem(*block, size) : NULL;
    if (!p)
    {
        *err = SYS_ERROR_MEMORY;
        return;
    }
    *block = p;
    *cap = (int)capacity;
    *err = 0;
}

void grow(int n, int m, int bytes, int* cap, void** block, int* err)
{
    int64_t c = newCapacity(n, *cap);
    uint64_t size = 0;
    bool fits = blockSize(c + 1, m, bytes, &size);
    resize(c, size, fits, cap, block, err);
}
} // namespace vut_grow_detail

void vut_growDoubleN(int n, int m, int* cap, void** block, int* err)
{
    vut_grow_detail::grow(n, m, 8, cap, block, err);
}

void vut_growIntN(int n, int m, int* cap, void** block, int* err)
{
    vut_grow_detail::grow(n, m, 4, cap, block, err);
}

void vut_growInt(int n, int* cap, void** block, int* err)
{
    vut_grow_detail::grow(n, 1, 4, cap, block, err);
}

void vut_growDouble(int n, int* cap, void** block, int* err)
{
    vut_grow_detail::grow(n, 1, 8, cap, block, err);
}

void vut_growShort(int n, int* cap, void** block, int* err)
{
    vut_grow_detail::grow(n, 1, 2, cap, block, err);
}

void vut_growChar(int n, int* cap, void** block, int* err)
{
    vut_grow_detail::grow(n, 1, 1, cap, block, err);
}

void vut_growBits(int n, int* cap, void** block, int* err)
{
    int64_t c = vut_grow_detail::newCapacity(n, *cap);
    vut_grow_detail::resize(c, (uint64_t)(c / 8 + 1), true, cap, block, err);
}
