/* vdm_abaloc.h - where the records of one result dataset of an ABAQUS
 * results reader lie and how its values are taken from them: nine values
 * attached to the dataset as its object.
 */
#ifndef VDM_ABALOC_H
#define VDM_ABALOC_H

#include <stdint.h>

typedef struct vdm_ABALoc
{
    int position;     /* in its block, of the first record of the output block */
    int64_t blockoff; /* file offset of that block */
    int count;        /* records of the key in the increment */
    int kind;    /* 2000 E, 4000 EL, 2001 nodal averaged, 2002 element nodal,
                    3000 node, -1 contact, -2 node rotation */
    int section; /* 0 none, -4 sectioned, -1 bottom, -2 top */
    int key;
    int first;   /* first component from 1; -1, -2 magnitude and phase halves */
    int ncomp;
    int plain;   /* 1: values in record order */
    /* the variable entries, range, length and group of an output-database
       record (vdm_abaresult.h); null for results-file records */
    struct vdm_ABAResultVars* vars;
} vdm_ABALoc;

/* the same description under the output-database side's name */
typedef vdm_ABALoc vdm_ABAResult;

vdm_ABALoc* vdm_ABALocBegin(void);
void vdm_ABALocEnd(vdm_ABALoc* p);
void vdm_ABALocSet(vdm_ABALoc* p, int position, int64_t blockoff, int count, int kind,
                   int section, int key, int first, int ncomp, int plain);
void vdm_ABALocGet(const vdm_ABALoc* p, int* position, int64_t* blockoff, int* count, int* kind,
                   int* section, int* key, int* first, int* ncomp, int* plain);
/* frees the variable entries of a record (vdm_abaresult.cpp) */
void vdm_ABAResultFreeVars(struct vdm_ABAResultVars* vars);
/* for vdm_LibraryFreeObjects */
void vdm_ABALocFree(void* p);

#endif
