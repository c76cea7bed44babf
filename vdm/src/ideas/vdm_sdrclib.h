/* vdm_sdrclib.h - the reader of universal files (library type 14),
 * text or binary form. Open scans the file once: nodes, elements,
 * coordinate systems, units, the header, property tables and groups become
 * model datasets; result datasets (55, 56, 2414) are declared with the
 * place of their data and read when asked.
 */
#ifndef VDM_SDRCLIB_H
#define VDM_SDRCLIB_H

#include "vdm_readframe.h"
#include "vdm_sdrcfile.h"

#include <stdint.h>

#define VDM_SDRCLIB_TYPE 14
/* one element record's values as the buffers hold them */
#define VDM_SDRCLIB_BUFVALUES 73710

struct vdm_DataFun;
struct vdm_SDRCLibState;
struct vis_Model;
struct vis_State;
struct vis_RProp;

typedef struct vdm_SDRCLib
{
    vdm_ReadFrame frame;
    int chainplace;
    int numcoordsys;
    int freedoms;  /* 6 */
    int dimension; /* 3, or 2 once a planar element is read */
    int soltype, anltype, nonlinear;
    int planar;
    int shellflag, thickflag;
    int maxpropid, maxelemlabel;
    struct vis_Connect* extconnect; /* a mesh given by SetConnect: only results are read */
    struct vdm_SDRCLib* primary;    /* the reader that appends this one, or null */
    vdm_SDRCFile fileobj;
    vdm_SDRCFile* file;
    char path[1024];
    char modelfile[81], description[81], program[81], date[11], time[11], release[6];
    int releasenum, versionnum;
    int durabilitywriter, acousticwriter, ownnames, acoustic, thermal;
    struct vdm_SDRCLibState* st;
} vdm_SDRCLib;

/* The place of a result dataset's data in the file. */
typedef struct vdm_SDRCDataLoc
{
    int64_t position;
    int64_t end; /* binary form: where the dataset ends */
    int nval;
    int kind; /* 3000 node, 2000 element */
    int section;
    int dataset;     /* 55, 56, 2414 */
    int complexpart; /* 0 real, 1 real part, 3 imaginary part, 5 pairs */
    int indexed, layered;
    int sectiontable; /* 1-based table of value sets per element, 0 none */
} vdm_SDRCDataLoc;

/* Begin gives a locator with every field cleared; the reader keeps the
   locators it makes and frees them at Close */
vdm_SDRCDataLoc* vdm_SDRCDataLocBegin(void);
void vdm_SDRCDataLocDef(vdm_SDRCDataLoc* p, int64_t position, int nval, int kind, int section,
                        int dataset, int complexpart);
void vdm_SDRCDataLocInq(const vdm_SDRCDataLoc* p, int64_t* position, int* nval, int* kind,
                        int* section, int* dataset, int* complexpart);
void vdm_SDRCDataLocSetIndexed(vdm_SDRCDataLoc* p, int flag);
void vdm_SDRCDataLocGetIndexed(const vdm_SDRCDataLoc* p, int* flag);
void vdm_SDRCDataLocSetLayered(vdm_SDRCDataLoc* p, int flag);
void vdm_SDRCDataLocGetLayered(const vdm_SDRCDataLoc* p, int* flag);
void vdm_SDRCDataLocFree(void* p);

vdm_SDRCLib* vdm_SDRCLibBegin(void);
void vdm_SDRCLibInit(vdm_SDRCLib* p);
void vdm_SDRCLibTerm(vdm_SDRCLib* p);
void vdm_SDRCLibEnd(vdm_SDRCLib* p);
void vdm_SDRCLibDataFun(vdm_SDRCLib* p, struct vdm_DataFun* df);

void vdm_SDRCLibSetConnect(vdm_SDRCLib* p, struct vis_Connect* connect);
/* the reader whose mesh this one reads results onto: its inverted-element
   flags are taken instead of being looked for again */
void vdm_SDRCLibSetPrimary(vdm_SDRCLib* p, vdm_SDRCLib* primary);
void vdm_SDRCLibOpen(vdm_SDRCLib* p, int domain, const char* path, int libtype);
void vdm_SDRCLibClose(vdm_SDRCLib* p);
void vdm_SDRCLibAppend(vdm_SDRCLib* p, const char* path, int libtype);
void vdm_SDRCLibReadDataset(vdm_SDRCLib* p, int idst, void* values);
void vdm_SDRCLibReadDatasetCols(vdm_SDRCLib* p, int idst, int ncols, const int* cols, void* values,
                                int64_t* offsets);
void vdm_SDRCLibWriteModel(vdm_SDRCLib* p, struct vis_Model* model);
/* the kit's WriteState slot: the result description, then the state */
void vdm_SDRCLibWriteState(vdm_SDRCLib* p, struct vis_RProp* rprop, struct vis_State* state);

/* the inverted-element flag of element index (from 1); 0 outside */
int vdm_SDRCLibInverted(const vdm_SDRCLib* p, int index);

#endif
