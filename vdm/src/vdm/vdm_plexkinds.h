/* The readers an appended file can be opened with, by library type. The
 * table lives in vdm_plexreaders.cpp, apart from the set of appended files
 * itself: every reader that appends files uses vdm_Plex, so the set must not
 * include the readers' headers. */
#ifndef VDM_PLEXKINDS_H
#define VDM_PLEXKINDS_H

#include <stdint.h>

struct vdm_DataFun;

typedef struct vdm_PlexReaderKind
{
    int type;
    void* (*begin)(void);
    void (*datafun)(void* reader, struct vdm_DataFun* df);
    void (*end)(void* reader);
    /* null for readers that take no stream length */
    void (*streamlength)(void* reader, int64_t nbytes);
    /* null for readers that take nothing from the primary reader of their
       type (the one that appends them) */
    void (*primary)(void* reader, void* primary);
    /* null for readers that keep their file open: under the one-open-file
       rule the set closes the file of such a reader and opens it again
       when it reads from it */
    void (*closefile)(void* reader);
    void (*openfile)(void* reader);
} vdm_PlexReaderKind;

/* The reader kind of a library type; null for a type no appended file can
   have. */
const vdm_PlexReaderKind* vdm_PlexFindReaderKind(int type);

#endif
