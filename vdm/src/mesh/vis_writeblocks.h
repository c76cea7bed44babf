/* vis_writeblocks.h - binary records of the mesh files gathered into large
 * blocks: one fwrite a megabyte instead of several a node, element or
 * value, the same bytes on disk. */
#ifndef VIS_WRITEBLOCKS_H
#define VIS_WRITEBLOCKS_H

#include <stdio.h>
#include <string.h>

#include <vector>

struct vis_WriteBlocks
{
    static const size_t kBlock = 1 << 20;
    FILE* f;
    std::vector<char> buf;
    size_t used = 0;
    explicit vis_WriteBlocks(FILE* file) : f(file), buf(kBlock) {}
    ~vis_WriteBlocks() { flush(); }
    vis_WriteBlocks(const vis_WriteBlocks&) = delete;
    vis_WriteBlocks& operator=(const vis_WriteBlocks&) = delete;
    /* records are mostly a few words: copied into the block, which is
       written when full; one larger than the block goes out whole */
    void add(const void* p, size_t n)
    {
        if (n > kBlock - used)
        {
            flush();
            if (n > kBlock)
            {
                fwrite(p, 1, n, f);
                return;
            }
        }
        memcpy(buf.data() + used, p, n);
        used += n;
    }
    /* room for a record of at most n bytes (n no more than a block),
       written in place and then taken with put; nothing is written until
       then */
    char* room(size_t n)
    {
        if (n > kBlock - used)
            flush();
        return buf.data() + used;
    }
    void put(size_t n) { used += n; }
    void flush()
    {
        if (used)
            fwrite(buf.data(), 1, used, f);
        used = 0;
    }
};

#endif
