/* vdm_natlib.h - the native library (library type 1): the kit's own file
 * of datasets with attributes, read, written and updated in place through
 * a vdm_NatLibio block file. Each dataset carries a vdm_DataLoc naming the
 * chain of its data.
 *
 * Files are outside input: dataset counts, name and attribute widths,
 * attribute counts and data lengths are checked against the file size
 * before anything is allocated for them.
 */
#ifndef VDM_NATLIB_H
#define VDM_NATLIB_H

#include "vdm_libframe.h"

#include <stdint.h>

#define VDM_NATIVE 1
#define VDM_NATIVE_HDF5 54

struct vdm_Dataset;
struct vdm_NatLibio;
struct vdm_DataFun;
struct vdm_LMan;
struct vis_Connect;
struct vis_Model;

typedef struct vdm_NatLib
{
    vdm_LibFrame frame; /* frame.library is the current library */
    int shortformat;
    int mode5;
    int kitversion;
    int cdate[3], ctime[3];
    int sdate[3], stime[3];
    int written;  /* information records this object has written */
    int modified;
    int fileversion;
    int w1, w2, w3;
    struct vdm_Library* own;
    struct vdm_Dataset** stack;
    int stackcap, depth;
    struct vdm_NatLibio* io;
    int numds; /* datasets of the current library */
    int tablecap;
    int format;
    int fileorder, machorder;
    int64_t baselen, baseaddr, baseblock;
    int64_t offaddr, offsize, sizaddr, sizsize;
    int64_t* offsets;
    int64_t* sizes;
    unsigned char* dirty; /* records whose attributes changed since written */
    int* connsizes;
    int nconnsizes;
    /* the library's own model, loaded by the first Append through a second
       table over this object; appended files are given its mesh */
    struct vis_Model* appmodel;
    struct vdm_LMan* applman;
    struct vdm_DataFun* appdf;
    struct vis_Connect* appconnect;
} vdm_NatLib;

vdm_NatLib* vdm_NatLibBegin(void);
void vdm_NatLibInit(vdm_NatLib* p);
void vdm_NatLibTerm(vdm_NatLib* p);
void vdm_NatLibEnd(vdm_NatLib* p);
void vdm_NatLibDataFun(vdm_NatLib* p, struct vdm_DataFun* df);
int vdm_NatLibError(vdm_NatLib* p);
void vdm_NatLibSetMode(vdm_NatLib* p, int mode, int value);
void vdm_NatLibOpen(vdm_NatLib* p, int domain, const char* path, int type);
void vdm_NatLibClose(vdm_NatLib* p);
void vdm_NatLibDefDataset(vdm_NatLib* p, const char* name, int64_t lrec, int nrow, int ncol,
                          int type, int* idst);
void vdm_NatLibWriteDataset(vdm_NatLib* p, int idst, const void* data);
void vdm_NatLibReadDataset(vdm_NatLib* p, int idst, void* data);
void vdm_NatLibAppend(vdm_NatLib* p, const char* path, int type);
void vdm_NatLibReadDatasetCols(vdm_NatLib* p, int idst, int count, const int* list, void* values,
                               int64_t* position);
void vdm_NatLibUpdate(vdm_NatLib* p);
void vdm_NatLibDefAttribute(vdm_NatLib* p, int idst, const char* name, int length, int type,
                            int* iatt);
void vdm_NatLibSetAttVal(vdm_NatLib* p, int idst, int iatt, const void* value);
void vdm_NatLibLibDataset(vdm_NatLib* p, int oper, int idst);
void vdm_NatLibGetInteger(vdm_NatLib* p, int type, int* values);
void vdm_NatLibSetFunction(vdm_NatLib* p, int functype, vdm_LibFrameProgress func, void* data);
void vdm_NatLibSetCallback(vdm_NatLib* p, vdm_LibFrameProgress func, void* data);
void vdm_NatLibAbort(vdm_NatLib* p);
void vdm_NatLibInqNumDataset(vdm_NatLib* p, int* num);
void vdm_NatLibCountEntities(vdm_NatLib* p);
/* element connectivity sizes for the type 54 writer; stored only */
void vdm_NatLibSetConnSizes(vdm_NatLib* p, int count, const int* sizes);
void vdm_NatLibSetColumnLengths(vdm_NatLib* p, int count, const int* sizes);
/* the mesh alone as a new native file */
void vdm_NatLibWriteConnect(struct vis_Connect* connect, const char* path);
/* the library's own model loaded for Append (appconnect its mesh, null
   when it holds none), and ended again at Close */
void vdm_NatLibLoadAppendModel(vdm_NatLib* p);
void vdm_NatLibEndAppendModel(vdm_NatLib* p);

#endif
