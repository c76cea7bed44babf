#include "vis_userids.h"

#include "vis_gridfun.h"
#include "vut_array.h"

#include "vut_mem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vis_userids
{
/* work memory from the kit's allocator, given back however the check ends */
struct Work
{
    void* p = nullptr;
    explicit Work(uint64_t bytes) : p(vut_mallocMem(bytes)) {}
    ~Work()
    {
        if (p)
            vut_freeMem(p);
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
};

/* 1 when two entities of the kind share a user id, -1 when the work
   memory cannot be had (then the indices are written). All ids are
   fetched at once; a bit a possible id finds a repeat when the ids lie in
   a range not much wider than their count, a sorted copy otherwise. */
int repeats(vis_GridFun* gf, int type)
{
    int num = 0;
    vis_GridFunNumber(gf, type, &num);
    if (num <= 0)
        return 0;
    /* a block of indices at a time keeps the index list small */
    const int block = num < 65536 ? num : 65536;
    Work ids((uint64_t)num * sizeof(int)), index((uint64_t)block * sizeof(int));
    if (!ids.p || !index.p)
        return -1;
    int* uid = (int*)ids.p;
    int* ix = (int*)index.p;
    for (int at = 0; at < num; at += block)
    {
        const int n = num - at < block ? num - at : block;
        for (int i = 0; i < n; i++)
            ix[i] = at + i + 1;
        if (type == 1)
            vis_GridFunNodeAssoc(gf, 10, n, ix, uid + at);
        else
            vis_GridFunElemAssoc(gf, 10, n, ix, uid + at);
    }
    const auto range = std::minmax_element(uid, uid + num);
    const int64_t lo = *range.first, width = (int64_t)*range.second - lo + 1;
    if (width <= (int64_t)num * 16)
    {
        const uint64_t words = (uint64_t)((width + 63) / 64);
        Work seen(words * sizeof(uint64_t));
        if (!seen.p)
            return -1;
        uint64_t* bits = (uint64_t*)seen.p;
        memset(bits, 0, (size_t)words * sizeof(uint64_t));
        for (int i = 0; i < num; i++)
        {
            const uint64_t k = (uint64_t)((int64_t)uid[i] - lo);
            const uint64_t bit = (uint64_t)1 << (k & 63);
            if (bits[k >> 6] & bit)
                return 1;
            bits[k >> 6] |= bit;
        }
        return 0;
    }
    std::sort(uid, uid + num);
    return std::adjacent_find(uid, uid + num) != uid + num ? 1 : 0;
}
} // namespace vis_userids

void vis_GridFunCheckUserIds(vis_GridFun* gf, int* nodeflag, int* elemflag)
{
    *nodeflag = 0;
    *elemflag = 0;
    int n = vis_userids::repeats(gf, 1);
    int e = n < 0 ? -1 : vis_userids::repeats(gf, 4);
    if (n < 0 || e < 0)
    {
        *nodeflag = *elemflag = 1;
        return;
    }
    *nodeflag = n;
    *elemflag = e;
}

void vis_GridFunNodeUserIds(vis_GridFun* gf, int flag, int n, const int* ix, int* ids)
{
    if (n <= 0)
        return;
    if (flag)
    {
        if (ix != ids)
            vut_copyInt(ix, ids, n);
        return;
    }
    for (int i = 0; i < n; i++)
        if (ix[i] != 0)
        {
            int node = ix[i];
            vis_GridFunNodeAssoc(gf, 10, 1, &node, &ids[i]);
        }
}

void vis_GridFunElemUserIds(vis_GridFun* gf, int flag, int n, const int* ix, int* ids)
{
    if (n <= 0)
        return;
    if (flag)
    {
        if (ix != ids)
            vut_copyInt(ix, ids, n);
        return;
    }
    vis_GridFunElemAssoc(gf, 10, n, ix, ids);
}
