/* vdm_dataloc.h - where a dataset of a native library file lies: three
 * 64-bit values (byte length and a two-part file address), a path, and the
 * child library of a dataset that is itself a library. End frees a whole
 * tree of such libraries.
 */
#ifndef VDM_DATALOC_H
#define VDM_DATALOC_H

#include <stdint.h>

struct vdm_Library;

typedef struct vdm_DataLoc
{
    uint64_t first, second, third;
    char* path;
    struct vdm_Library* library;
} vdm_DataLoc;

vdm_DataLoc* vdm_DataLocBegin(void);
void vdm_DataLocEnd(vdm_DataLoc* p);
void vdm_DataLocSet(vdm_DataLoc* p, uint64_t first, uint64_t second, uint64_t third);
void vdm_DataLocGet(const vdm_DataLoc* p, uint64_t* first, uint64_t* second, uint64_t* third);
/* the same three values under the native reader's names: length, address,
   size */
void vdm_DataLocDef(vdm_DataLoc* p, int64_t length, int64_t address, int64_t size);
void vdm_DataLocInq(const vdm_DataLoc* p, int64_t* length, int64_t* address, int64_t* size);
/* "<directory>/<name>"; the path is left as it was when memory runs out */
void vdm_DataLocSetPath(vdm_DataLoc* p, const char* directory, const char* name);
void vdm_DataLocGetPath(const vdm_DataLoc* p, char** path);
/* the locator owns the library from then on */
void vdm_DataLocSetLibrary(vdm_DataLoc* p, struct vdm_Library* library);
void vdm_DataLocGetLibrary(const vdm_DataLoc* p, struct vdm_Library** library);

#endif
