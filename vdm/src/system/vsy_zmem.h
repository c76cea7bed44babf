/* vsy_zmem.h - memory-to-memory compression of the reading kit.
 *
 * vsy_ZMem runs one zlib stream at a time over caller areas: each call takes
 * one input area and one output area. When an output area fills up, more is
 * 1 and the caller repeats the call (same mode) with a fresh output area
 * until more is 0. Compress writes the gzip format; Uncompress reads the
 * zlib format (so it does not take Compress's output).
 * Mode 1: more pieces of the same stream follow; mode 2: the last piece,
 * the stream ends once its output is complete.
 * zlib counts one call's lengths in 32 bits: each must be below 2^32.
 */
#ifndef VSY_ZMEM_H
#define VSY_ZMEM_H

#include <stdint.h>

struct z_stream_s;

typedef struct vsy_ZMem
{
    int ierr;                  /* SYS_ERROR code of the last failure */
    int open;                  /* 1 while a stream is initialised */
    int level;                 /* deflate level, -1 zlib's default */
    int more;                  /* 1: the stream has output pending */
    struct z_stream_s* stream; /* owned; NULL when its allocation failed */
    int direction;             /* of the open stream: 1 deflate, 2 inflate */
} vsy_ZMem;

void vsy_ZMemInit(vsy_ZMem* p);
vsy_ZMem* vsy_ZMemBegin(void);
void vsy_ZMemTerm(vsy_ZMem* p);
void vsy_ZMemEnd(vsy_ZMem* p);
int vsy_ZMemError(vsy_ZMem* p);
void vsy_ZMemCompress(vsy_ZMem* p, int mode, uint64_t inlen, const unsigned char* in,
                      uint64_t outlen, unsigned char* out, uint64_t* count, int* more);
void vsy_ZMemUncompress(vsy_ZMem* p, int mode, uint64_t inlen, const unsigned char* in,
                        uint64_t outlen, unsigned char* out, uint64_t* count, int* more);

#endif
