#include "vsy_concat.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

namespace vsy_concatimpl
{
const int defaultBlockSize = 65536;
/* Def never asks for blocks beyond this, however large the expected total. */
const int64_t largestBlockSize = (int64_t)1 << 30;
/* The block record sits in front of its buffer in one allocation; rounded
   so that the buffer keeps the 8-byte alignment of the allocation. */
const size_t recordSize = (sizeof(vsy_ConcatBlock) + 7) & ~(size_t)7;

void failIdx(vsy_Concat* p, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    p->ierr = code;
    vut_reportError(name, code, text);
}

void freeBlocks(vsy_Concat* p)
{
    vsy_ConcatBlock* blk = p->first;
    while (blk)
    {
        vsy_ConcatBlock* next = blk->next;
        vut_freeMem(blk);
        blk = next;
    }
    p->first = NULL;
    p->current = NULL;
}

/* Common step of Mem and Add; NULL when nothing was reserved. */
unsigned char* reserve(vsy_Concat* p, int n, const char* name)
{
    if (p->failed)
        return NULL;
    int h = p->headers ? 1 : 0;
    int64_t stride = 8 * (h + ((int64_t)n + 7) / 8);
    /* A stride beyond the int block size cannot be placed in any block. */
    if (n < 1 || stride > INT_MAX)
    {
        failIdx(p, name, SYS_ERROR_VALUE, "nbytes= %d", n);
        return NULL;
    }
    vsy_ConcatBlock* cur = p->current;
    if (!cur || (int64_t)cur->size - cur->used < stride)
    {
        int size = stride > p->nextsize ? (int)stride : p->nextsize;
        vsy_ConcatBlock* blk = (vsy_ConcatBlock*)vut_mallocMem(recordSize + (uint64_t)size);
        if (!blk)
        {
            p->failed = 1;
            p->ierr = SYS_ERROR_MEMORY;
            vut_reportError(name, SYS_ERROR_MEMORY, "");
            return NULL;
        }
        blk->next = NULL;
        blk->size = size;
        blk->used = 0;
        blk->buffer = (unsigned char*)blk + recordSize;
        if (cur)
            cur->next = blk;
        else
            p->first = blk;
        p->current = cur = blk;
        p->nblocks++;
        p->totsize += (uint64_t)size;
        int64_t twice = 2 * stride;
        if (twice > INT_MAX)
            twice = INT_MAX;
        if (twice > p->nextsize)
            p->nextsize = (int)twice;
    }
    unsigned char* item = cur->buffer + cur->used;
    if (h)
    {
        int header[2] = {(int)stride, n};
        memcpy(item, header, sizeof(header));
        item += 8;
    }
    p->last = item;
    cur->used += (int)stride;
    p->nitems++;
    return item;
}
} // namespace vsy_concatimpl

void vsy_ConcatInit(vsy_Concat* p)
{
    if (!p)
    {
        vut_reportError("ConCat", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->first = NULL;
    p->current = NULL;
    p->nblocks = 0;
    p->nitems = 0;
    p->totsize = 0;
    p->last = NULL;
    p->initsize = vsy_concatimpl::defaultBlockSize;
    p->nextsize = vsy_concatimpl::defaultBlockSize;
    p->failed = 0;
    p->headers = 1;
    p->iterblock = NULL;
    p->iteroffset = -1;
}

vsy_Concat* vsy_ConcatBegin(void)
{
    vsy_Concat* p = (vsy_Concat*)vut_mallocMem(sizeof(vsy_Concat));
    vsy_ConcatInit(p);
    return p;
}

void vsy_ConcatTerm(vsy_Concat* p)
{
    vsy_concatimpl::freeBlocks(p);
    p->nblocks = 0;
    p->nitems = 0;
    p->totsize = 0;
    p->last = NULL;
    p->nextsize = p->initsize;
    p->failed = 0;
    p->iterblock = NULL;
    p->iteroffset = -1;
}

void vsy_ConcatEnd(vsy_Concat* p)
{
    if (!p)
        return;
    vsy_ConcatTerm(p);
    vut_freeMem(p);
}

int vsy_ConcatError(vsy_Concat* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_ConcatDef(vsy_Concat* p, int64_t maxbytes)
{
    vsy_ConcatTerm(p);
    p->initsize = vsy_concatimpl::defaultBlockSize;
    p->nextsize = vsy_concatimpl::defaultBlockSize;
    if (maxbytes < 0)
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError("vsy_ConcatDef", SYS_ERROR_VALUE, "maxbytes is negative");
        return;
    }
    int64_t size = maxbytes / 4096;
    if (size > vsy_concatimpl::largestBlockSize)
        size = vsy_concatimpl::largestBlockSize;
    if (size > p->initsize)
    {
        p->initsize = (int)size;
        p->nextsize = (int)size;
    }
}

void vsy_ConcatSetParami(vsy_Concat* p, int type, int value)
{
    if (type != 1)
    {
        vsy_concatimpl::failIdx(p, "vsy_ConcatSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    /* Items laid down under the other setting could not be walked. */
    if (p->nitems > 0 && (value != 0) != (p->headers != 0))
    {
        vsy_concatimpl::failIdx(p, "vsy_ConcatSetParami", SYS_ERROR_OPERATION, "nitems= %d",
                                p->nitems);
        return;
    }
    p->headers = value;
}

void vsy_ConcatMem(vsy_Concat* p, int nbytes, void** ptr)
{
    *ptr = vsy_concatimpl::reserve(p, nbytes, "vsy_ConcatMem");
}

void vsy_ConcatAdd(vsy_Concat* p, int nbytes, const void* bytes)
{
    unsigned char* item = vsy_concatimpl::reserve(p, nbytes, "vsy_ConcatAdd");
    if (item)
        memcpy(item, bytes, (size_t)nbytes);
}

void vsy_ConcatLast(const vsy_Concat* p, void** ptr)
{
    *ptr = p->last;
}

void vsy_ConcatNum(const vsy_Concat* p, int* num)
{
    *num = p->nitems;
}

void vsy_ConcatSize(const vsy_Concat* p, uint64_t* size)
{
    *size = p->totsize;
}

void vsy_ConcatInitIter(vsy_Concat* p)
{
    if (!p->headers)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vsy_ConcatInitIter", SYS_ERROR_OPERATION, "");
        return;
    }
    p->iterblock = p->first;
    p->iteroffset = 0;
}

void vsy_ConcatNextIter(vsy_Concat* p, int* nbytes, void** ptr)
{
    *nbytes = 0;
    *ptr = NULL;
    if (!p->headers)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vsy_ConcatNextIter", SYS_ERROR_OPERATION, "");
        return;
    }
    if (!p->first || p->iteroffset < 0)
        return;
    /* Started on an empty arena: the items added since begin at the first block. */
    if (!p->iterblock)
        p->iterblock = p->first;
    vsy_ConcatBlock* blk = p->iterblock;
    int header[2];
    memcpy(header, blk->buffer + p->iteroffset, sizeof(header));
    *nbytes = header[1];
    *ptr = blk->buffer + p->iteroffset + 8;
    p->iteroffset += header[0];
    if (p->iteroffset >= blk->used)
    {
        if (blk->next)
        {
            p->iterblock = blk->next;
            p->iteroffset = 0;
        }
        else
            p->iteroffset = -1;
    }
}
