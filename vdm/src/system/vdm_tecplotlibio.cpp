/*
 * Creates and frees the reader's file object and serves reads out of its buffer. Begin yields an
 * object without a stream, the reader sets fp, Read copies from buf and refills it from fp
 * whenever it runs dry, and End frees the names and the object but leaves fp open.
 */
#include "vdm_tecplotlibio.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

vdm_TecplotLibio* vdm_TecplotLibioBegin(void)
{
    vdm_TecplotLibio* p = (vdm_TecplotLibio*)vut_mallocMem(sizeof(vdm_TecplotLibio));
    if (!p)
        return NULL;
    p->ierr = SYS_ERROR_NONE;
    p->fp = NULL;
    p->skipheader = 0;
    p->swap = 0;
    memset(p->version, 0, sizeof(p->version));
    p->vernum = 0;
    p->numnames = 0;
    p->names = NULL;
    /* opening the stream sets these again; zero keeps them sane before */
    p->pos = 0;
    p->fill = 0;
    return p;
}

void vdm_TecplotLibioEnd(vdm_TecplotLibio* p)
{
    if (!p)
        return;
    if (p->numnames != 0 && p->names)
    {
        for (int k = 0; k < p->numnames; k++)
            if (p->names[k])
                vut_freeMem(p->names[k]);
        vut_freeMem(p->names);
    }
    vut_freeMem(p);
}

int vdm_TecplotLibioError(vdm_TecplotLibio* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

int64_t vdm_TecplotLibio_Read(vdm_TecplotLibio* p, int64_t n, void* dest)
{
    if (n <= 0)
        return 0;
    unsigned char* out = (unsigned char*)dest;
    int64_t delivered = 0;
    while (delivered < n)
    {
        // Equal values mean that the buffer is used up. With an empty buffer, n = 5000 takes 4096
        // bytes, refills and takes 904 more, if the stream has them.
        if (p->pos == p->fill)
        {
            p->pos = 0;
            p->fill = (int)fread(p->buf, 1, VDM_TECPLOTLIBIO_BUFSIZE, p->fp);
        }
        if (p->fill == 0)
            break;
        int64_t k = n - delivered;
        if (k > p->fill - p->pos)
            k = p->fill - p->pos;
        memcpy(out + delivered, p->buf + p->pos, (size_t)k);
        delivered += k;
        p->pos += (int)k;
    }
    return delivered;
}
