/* vdm_ansbinfile.cpp - the record file's word buffer under its readers'
 * names. */
#include "vdm_ansbinfile.h"

// Passes each call straight to its vdm_ANSLibio counterpart; the fill's byte count is taken
// afterwards from the buffer's bounds.
int64_t vdm_ANSBinFileFill(vdm_ANSBinFile* p, int64_t position)
{
    vdm_ANSLibioFill(p, position);
    return p->bufend - p->bufstart;
}

int64_t vdm_ANSBinFileReadWords(vdm_ANSBinFile* p, int64_t n, int* out)
{
    return vdm_ANSLibioReadWords(p, n, out);
}

int vdm_ANSBinUnpack(int intflag, int half, int bitmask, const int* packed, int64_t nwords,
                     int64_t outbytes, int64_t* count, void* out)
{
    // The last two arguments trade places: vdm_ANSLibioUnpack takes out before count.
    return vdm_ANSLibioUnpack(intflag, half, bitmask, packed, nwords, outbytes, out, count);
}
