/* vdm_marclib.h - reader of MARC post files (library type 27).
 *
 * Open walks the file once block by block: the model, its coordinate
 * systems and sets are read (the kit mesh of a model of one file and
 * domain without contact pairs or node systems is built when first asked
 * for), and for every increment the place of each
 * nodal and element result in the file is recorded; values are read only
 * when a dataset is asked for. A job split into domains is read from the
 * top-level file and one file per domain ("/d/run.t16" with three domains:
 * /d/1run.t16 .. /d/3run.t16). An increment that starts a new mesh opens a
 * sub-library of the same kind, offered as the dataset "REMESH.L:%d".
 *
 * Convention bits: 0x10 double coordinates, 0x800 integration-point
 * datasets as well, 0x100000 complex results as one dataset, 0x200000 the
 * fixed Gauss-to-node matrices of linear lines, quadrilaterals and
 * hexahedra.
 */
#ifndef VDM_MARCLIB_H
#define VDM_MARCLIB_H

#include "vdm_readframe.h"

#include <stdint.h>

#define VDM_MARCLIB_TYPE 27

struct vdm_DataFun;
struct vis_Connect;

typedef struct vdm_MarcLib
{
    vdm_ReadFrame frame; /* first: the frame's operations take the reader */
    int revision;        /* post file revision */
    char title[81];
    char revtext[16];
    char path[1024];
    void* impl;
} vdm_MarcLib;

vdm_MarcLib* vdm_MarcLibBegin(void);
void vdm_MarcLibInit(vdm_MarcLib* p);
void vdm_MarcLibTerm(vdm_MarcLib* p);
void vdm_MarcLibEnd(vdm_MarcLib* p);
int vdm_MarcLibError(vdm_MarcLib* p);
void vdm_MarcLibDataFun(vdm_MarcLib* p, struct vdm_DataFun* df);
void vdm_MarcLibOpen(vdm_MarcLib* p, int domain, const char* path, int libtype);
void vdm_MarcLibClose(vdm_MarcLib* p);
void vdm_MarcLibAppend(vdm_MarcLib* p, const char* path, int libtype);
/* the mesh, built first when Open left it for the first request */
void vdm_MarcLibGetConnect(vdm_MarcLib* p, struct vis_Connect** connect);
/* values as 4-byte floats (coordinates as doubles with convention 0x10),
   identifiers as 4-byte integers */
void vdm_MarcLibReadDataset(vdm_MarcLib* p, int idst, void* values);

#endif
