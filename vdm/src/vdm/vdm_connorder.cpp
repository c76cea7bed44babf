/*
 * Converts per-node values of one element between a file's node order and the kit's through the
 * lists held in vdm_ConnOrder. vdm_ConnOrderDef points the handle at constant tables, which it
 * borrows and never frees. The gather forms read in[list[i]] and the scatter forms write
 * out[list[i]]; both look positions up through at(). Only vdm_ConnOrderApplyInPlace sets an error
 * in ierr, which vdm_ConnOrderError hands out and clears.
 */
#include "vdm_connorder.h"

#include "vdm_connorder_data.h"
#include "vis_shape.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

namespace vdm_connorderimpl
{
/* Shape and variant inside the tables; others convert as the identity. */
bool valid(int shape, int variant)
{
    return shape >= 0 && shape < VDM_CONNORDER_NUMSHAPE && variant >= 0 &&
           variant < VDM_CONNORDER_NUMVARIANT;
}

/* File node of kit position i. */
int at(const vdm_ConnOrder* p, int shape, int variant, int i)
{
    // i must not be negative, since only its upper end is checked. With a list of 10 entries, i =
    // 12 returns 12.
    if (!valid(shape, variant) || !p->list[shape][variant] || i >= p->num[shape][variant])
        return i;
    return p->list[shape][variant][i];
}

bool identity(const vdm_ConnOrder* p, int shape, int variant, int n)
{
    for (int i = 0; i < n; i++)
        if (at(p, shape, variant, i) != i)
            return false;
    return true;
}

// in and out must not overlap, because a block written early may be the source of a later one.
// With the list 0, 2, 1 and 4-byte blocks, block 1 of out comes from bytes 8 to 11 of in.
void gatherBlocks(const vdm_ConnOrder* p, int n, int shape, int variant, size_t block,
                  const void* in, void* out)
{
    const char* src = (const char*)in;
    char* dst = (char*)out;
    for (int i = 0; i < n; i++)
    {
        int from = shape == 0 ? i : at(p, shape, variant, i);
        memcpy(dst + (size_t)i * block, src + (size_t)from * block, block);
    }
}
} // namespace vdm_connorderimpl

vdm_ConnOrder* vdm_ConnOrderBegin(void)
{
    vdm_ConnOrder* p = (vdm_ConnOrder*)vut_mallocMem(sizeof(vdm_ConnOrder));
    if (!p)
        return NULL;
    memset(p, 0, sizeof(*p));
    return p;
}

void vdm_ConnOrderEnd(vdm_ConnOrder* p)
{
    if (p)
        vut_freeMem(p);
}

int vdm_ConnOrderError(vdm_ConnOrder* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vdm_ConnOrderDef(vdm_ConnOrder* p, int type)
{
    using namespace vdm_connorderdata;
    p->type = type;
    int group = -1;
    for (int g = 0; g < numGroups && group < 0; g++)
        for (int t : groups[g].types)
            if (t != 0 && t == type)
                group = groups[g].group;
    // An unknown type leaves the lists as they were, though p->type already holds the new value.
    if (group < 0)
        return;
    for (int i = 0; i < numLists; i++)
        if (lists[i].group == group)
        {
            p->list[lists[i].shape][lists[i].variant] = lists[i].list;
            p->num[lists[i].shape][lists[i].variant] = lists[i].num;
        }
}

void vdm_ConnOrderGet(vdm_ConnOrder* p, int n, int shape, int variant, int* out)
{
    for (int i = 0; i < n; i++)
        out[i] = vdm_connorderimpl::at(p, shape, variant, i);
}

void vdm_ConnOrderApply(vdm_ConnOrder* p, int n, int shape, int variant, const int* in, int* out)
{
    if (n > 0)
        vdm_connorderimpl::gatherBlocks(p, n, shape, variant, sizeof(int), in, out);
}

void vdm_ConnOrderApplyInPlace(vdm_ConnOrder* p, int n, int shape, int variant, int* values)
{
    if (n <= 0 || shape == 0 || vdm_connorderimpl::identity(p, shape, variant, n))
        return;
    int tmp[VDM_CONNORDER_MAXNODE];
    int* copy = n <= VDM_CONNORDER_MAXNODE ? tmp : (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (!copy)
    {
        // values is still in its old order here; the caller learns of the failure only through
        // vdm_ConnOrderError.
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    // Gathering straight from values would lose data: with the list 1, 0 the first step overwrites
    // values[0], which the second still needs.
    memcpy(copy, values, (size_t)n * sizeof(int));
    vdm_ConnOrderApply(p, n, shape, variant, copy, values);
    if (copy != tmp)
        vut_freeMem(copy);
}

void vdm_ConnOrderApplyBlock(vdm_ConnOrder* p, int n, int shape, int variant, int m,
                             const void* in, void* out)
{
    if (n > 0 && m > 0)
        vdm_connorderimpl::gatherBlocks(p, n, shape, variant, (size_t)m * 4, in, out);
}

void vdm_ConnOrderApplyBlockd(vdm_ConnOrder* p, int n, int shape, int variant, int m,
                              const void* in, void* out)
{
    if (n > 0 && m > 0)
        vdm_connorderimpl::gatherBlocks(p, n, shape, variant, (size_t)m * 8, in, out);
}

void vdm_ConnOrderScatter(vdm_ConnOrder* p, int n, int shape, int variant, const int* in,
                          int* out)
{
    // out must reach the largest list entry used, which can be n or more if n is shorter than the
    // list. Places that no entry names keep their old contents.
    for (int i = 0; i < n; i++)
        out[shape == 0 ? i : vdm_connorderimpl::at(p, shape, variant, i)] = in[i];
}

void vdm_ConnOrderScatterBlockd(vdm_ConnOrder* p, int n, int shape, int variant, int m,
                                const void* in, void* out)
{
    if (m <= 0)
        return;
    size_t block = (size_t)m * 8;
    for (int i = 0; i < n; i++)
    {
        int to = shape == 0 ? i : vdm_connorderimpl::at(p, shape, variant, i);
        memcpy((char*)out + (size_t)to * block, (const char*)in + (size_t)i * block, block);
    }
}

void vdm_ConnOrderApplyPartial(vdm_ConnOrder* p, int, int shape, int orders, int variant, int m,
                               const void* in, void* out)
{
    if (m <= 0 || shape < 1 || shape >= VDM_CONNORDER_NUMSHAPE)
        return;
    int corners = 0, n = 0;
    vis_ShapeCornerNum(shape, 0, &corners);
    vis_ElemNodeNum(shape, 3, orders & 0xffff, 0, &n);
    if (n > 20)
        n = 20; /* the quadratic forms handled here have at most 20 nodes */
    bool missing[20] = {};
    for (int i = corners; i < n; i++)
    {
        // Flags count from the first node after the corners in kit order: with 8 corners, node 8
        // is bit 16 and node 19 is bit 27. The mark is stored by file position, because the packed
        // input follows file order.
        int bit = 16 + (i - corners);
        int file = vdm_connorderimpl::at(p, shape, variant, i);
        if (bit < 32 && ((unsigned)orders >> bit) & 1u && file >= 0 && file < 20)
            missing[file] = true;
    }
    size_t block = (size_t)m * 4;
    char* dst = (char*)out;
    for (int i = 0; i < n; i++)
    {
        int file = vdm_connorderimpl::at(p, shape, variant, i);
        if (file < 0 || file >= 20 || missing[file])
            continue;
        // If file node 8 is the only one missing, file node 10 has before = 1 and is read from
        // block 9. A missing node leaves no gap in out either, as dst moves only after a copy.
        int before = 0;
        for (int g = 0; g < file; g++)
            before += missing[g] ? 1 : 0;
        memcpy(dst, (const char*)in + (size_t)(file - before) * block, block);
        dst += block;
    }
}
