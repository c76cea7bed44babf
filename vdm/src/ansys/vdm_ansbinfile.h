/* vdm_ansbinfile.h - the word buffer of an ANSYS binary record file under
 * the names its readers use; the record file itself is vdm_ANSLibio, whose
 * buffer code these operations are.
 */
#ifndef VDM_ANSBINFILE_H
#define VDM_ANSBINFILE_H

#include "vdm_anslibio.h"

typedef vdm_ANSLibio vdm_ANSBinFile;

/* refills the buffer at the byte position the stream is at; returns the
   bytes read */
int64_t vdm_ANSBinFileFill(vdm_ANSBinFile* p, int64_t position);
/* the next n words through the buffer; fewer only at the end of the file */
int64_t vdm_ANSBinFileReadWords(vdm_ANSBinFile* p, int64_t n, int* out);
/* a packed record of nwords words into out (outbytes bytes): bit-mask or
   run-length form; positions and runs beyond the record's n values, or
   beyond out, fail with 1 */
int vdm_ANSBinUnpack(int intflag, int half, int bitmask, const int* packed, int64_t nwords,
                     int64_t outbytes, int64_t* count, void* out);

#endif
