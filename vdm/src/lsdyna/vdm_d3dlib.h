/* vdm_d3dlib.h - reader of LS-DYNA binary state databases (library type 7,
 * a d3plot family) and time-history databases (type 32). Open reads the
 * control words and the whole geometry once, then walks every state,
 * reading only its time word and global values and remembering where each
 * result lies; a dataset's values are read on request by a direct seek.
 * Remeshed families beside the base file (base name and two letters) are
 * offered as sub-libraries "REMESH.L:%d".
 */
#ifndef VDM_D3DLIB_H
#define VDM_D3DLIB_H

#include "vdm_d3dfamily.h"
#include "vdm_readframe.h"

#define VDM_D3DLIB_TYPE 7
#define VDM_D3DLIB_HISTTYPE 32
#define VDM_D3DLIB_FEMZIPTYPE 45

struct vdm_DataFun;

typedef struct vdm_D3DLib
{
    vdm_ReadFrame frame; /* first: the frame's operations take the reader */
    vdm_D3DFamily family;
    char basename[1024];
    int swfwant, ncfwant;
    int swfpresent, ncfpresent;
    FILE* swforc;
    FILE* ncforc;
    int filetype, complexmode, eigenmode;
    int ndim, nfree, narbs, nummat;
    int nel8, nelt, nel4, nel2;
    int nv3d, nv3dt, nv2d, nv1d;
    int nt3d, nt3dt, nt2d, nt1d;
    int neiph, neips, maxint;
    int ioshl[4];
    int istrn;
    int control[64];
    char title[41];
    float version;
    char vertext[16];
    int letters[2];
    void* impl; /* model objects, tables and derived counts */
} vdm_D3DLib;

vdm_D3DLib* vdm_D3DLibBegin(void);
void vdm_D3DLibInit(vdm_D3DLib* p);
void vdm_D3DLibTerm(vdm_D3DLib* p);
void vdm_D3DLibEnd(vdm_D3DLib* p);
int vdm_D3DLibError(vdm_D3DLib* p);
void vdm_D3DLibDataFun(vdm_D3DLib* p, struct vdm_DataFun* df);
void vdm_D3DLibOpen(vdm_D3DLib* p, int domain, const char* path, int type);
void vdm_D3DLibClose(vdm_D3DLib* p);
void vdm_D3DLibAppend(vdm_D3DLib* p, const char* path, int type);
void vdm_D3DLibReadDataset(vdm_D3DLib* p, int idst, void* values);
void vdm_D3DLibSetMode(vdm_D3DLib* p, int mode, int value);
void vdm_D3DLibSetFunction(vdm_D3DLib* p, int functype, vdm_ReadFrameProgress func, void* data);
/* 1/2 want or ignore "swforc", 3/4 "ncforc" at the next Open */
void vdm_D3DLibSetSearch(vdm_D3DLib* p, int search);
void vdm_D3DLibPrint(vdm_D3DLib* p);

/* deletion option (0 none, 1 node flags, 2 element flags) and the shell
   integration points of control word 36 */
void vdm_D3DLibDeletion(int word36, int* option, int* maxint);

#endif
