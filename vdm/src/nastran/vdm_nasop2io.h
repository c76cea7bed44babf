/* vdm_nasop2io.h - writer of NASTRAN OUTPUT2 files.
 *
 * Every write goes out as a length-framed record: a 4-byte byte count, the
 * 4-byte words, the byte count again. The tape label, data-block heads,
 * data records (split into records of at most 4098 words), block tails
 * and the end-of-data mark follow the OUTPUT2 block structure that
 * vdm_NASLibio reads. Records gather in one buffer of 4103 words, written
 * with one write per full buffer.
 *
 * A new file is in the machine's byte order; a file opened to append keeps
 * the order its first record shows: numbers are then byte-reversed on the
 * way out, characters never are. The callers' arrays are not changed.
 *
 * Errors: SYS_ERROR_ENUM "mode= %d"; SYS_ERROR_FILE "Unable to open file
 * %s", "File %s is not op2 format", "File is not op2 format" and "Unable
 * to write record"; SYS_ERROR_OPERATION "NASop2io is already open" and
 * "NASop2io not open".
 */
#ifndef VDM_NASOP2IO_H
#define VDM_NASOP2IO_H

typedef struct vdm_NASop2io vdm_NASop2io;

vdm_NASop2io* vdm_NASop2ioBegin(void);
/* frees the object; a file still open is closed without its buffer */
void vdm_NASop2ioEnd(vdm_NASop2io* p);
int vdm_NASop2ioError(vdm_NASop2io* p);
/* mode 2 creates the file; mode 1 opens an OUTPUT2 file to append and
   places the writer on its end-of-data mark */
void vdm_NASop2ioOpen(vdm_NASop2io* p, const char* path, int mode);
void vdm_NASop2ioClose(vdm_NASop2io* p);

void vdm_NASop2ioWriteLabel(vdm_NASop2io* p, int day, int month, int year);
void vdm_NASop2ioWriteDBHead(vdm_NASop2io* p, const char* name, const int trailer[7],
                             const char* hdrname, int n, const int* words);
void vdm_NASop2ioDataInit(vdm_NASop2io* p);
/* n 4-byte integer (or single-precision) words */
void vdm_NASop2ioDataAdd(vdm_NASop2io* p, int n, const void* words);
/* n 8-character items, two words each */
void vdm_NASop2ioDataAddC(vdm_NASop2io* p, int n, const char* chars);
/* n doubles, two words each */
void vdm_NASop2ioDataAddD(vdm_NASop2io* p, int n, const double* values);
void vdm_NASop2ioDataTerm(vdm_NASop2io* p);
void vdm_NASop2ioWriteDBTail(vdm_NASop2io* p);
void vdm_NASop2ioWriteEOD(vdm_NASop2io* p);
void vdm_NASop2ioRewindEOD(vdm_NASop2io* p);

#endif
