/* vdm_plex.h - the set of files appended to an opened reader. Each appended
 * file is opened by a reader of its own type; its datasets are copied into
 * the owner's library behind the datasets already there, and a read of such
 * a dataset number is routed to the file that holds it.
 */
#ifndef VDM_PLEX_H
#define VDM_PLEX_H

#include <stdint.h>

struct vdm_Library;
struct vdm_DataFun;
struct vis_Connect;
struct vsy_List;

typedef struct vdm_Plex
{
    int ierr;
    int idoffset; /* the number the next appended file's datasets begin at */
    int count;
    int convention;
    int setmode;
    int params[4];
    struct vsy_List* entries;
    int primarytype;
    void* primary;
    void* lastread;
    int oneopen;
    int64_t streamlen; /* bytes of a stream appended next (type 55) */
} vdm_Plex;

vdm_Plex* vdm_PlexBegin(void);
void vdm_PlexEnd(vdm_Plex* p);
int vdm_PlexError(vdm_Plex* p);
void vdm_PlexSetIdOffset(vdm_Plex* p, int n);
/* Mode 1 stores the value handed to each new reader; others change nothing. */
void vdm_PlexSetMode(vdm_Plex* p, int mode, int value);
void vdm_PlexSetConvention(vdm_Plex* p, int mask);
void vdm_PlexSetParams(vdm_Plex* p, int a, int b, int c, int d);
/* Type 1: only one file of a kind that supports it kept open. */
void vdm_PlexSetParami(vdm_Plex* p, int type, int value);
void vdm_PlexSetPrimary(vdm_Plex* p, int type, void* object);
/* The byte length of the stream a type 55 entry appended next opens. */
void vdm_PlexSetStreamLength(vdm_Plex* p, int64_t nbytes);
/* Opens path with a reader of libtype and copies its datasets into library.
   A type without a reader gives SYS_ERROR_ENUM; a failed entry leaves the
   set as it was. */
void vdm_PlexAppend(vdm_Plex* p, struct vis_Connect* connect, struct vdm_Library* library,
                    const char* path, int libtype);
void vdm_PlexReadDataset(vdm_Plex* p, int idst, void* values);
void vdm_PlexReadDatasetCols(vdm_Plex* p, int idst, int count, const int* list, void* values,
                             int64_t* position);

/* Makes the chain when there is none yet: its first number is the library's
   current dataset count (kept in *first), with the undefined-value mode and
   the convention handed on. Returns SYS_ERROR_MEMORY when it cannot be made. */
int vdm_PlexChainMake(vdm_Plex** plex, int* first, struct vdm_Library* library, int mode1,
                      int convention);
/* The steps every reader library takes to append a file: the chain is made
   on the first file, with the library's current dataset count as its first
   number (kept in *first), the undefined-value mode and the convention;
   then the four parameters (when params is given) and the primary reader
   (when primary is given) are handed on and the file appended. Returns the
   chain's error code; 0 when the file's datasets were added. */
int vdm_PlexChainAppend(vdm_Plex** plex, int* first, struct vdm_Library* library,
                        struct vis_Connect* connect, int mode1, int convention,
                        const int params[4], void* primary, int64_t streamlen, const char* path,
                        int libtype);
/* Reads idst through the chain when it is one of the chain's datasets
   (idst at or above first): answers 1 with *err the chain's code, else 0. */
int vdm_PlexChainRead(vdm_Plex* plex, int first, int idst, int count, const int* list,
                      void* values, int64_t* position, int cols, int* err);

#endif
