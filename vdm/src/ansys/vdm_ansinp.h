/* vdm_ansinp.h - the reader of ANSYS input and CDB archive files (library
 * type 22). Open reads the whole file in two passes over its command
 * lines: the first makes nodes, element types, elements, coordinate
 * systems, components and real constants; the second gives rotated nodes
 * their systems and reads titles, units, sections, materials, restraints,
 * loads and solution steps. The model is then published as the datasets of
 * the reader's library. Lines the reader does not take are kept in an
 * invalid-line list that the caller may query or print.
 */
#ifndef VDM_ANSINP_H
#define VDM_ANSINP_H

#include "vdm_libframe.h"

#define VDM_ANSFIL_TYPE 22

struct vdm_DataFun;
struct vdm_ANSCard;
struct vdm_ANSFilState;
struct vis_GProp;
struct vis_GridFun;
struct vis_Units;
struct vsy_HashTable;
struct vsy_List;
struct vsy_Dictionary;
struct vis_Model;

typedef struct vdm_ANSFil
{
    vdm_LibFrame frame;
    char path[1024]; /* kept when Open only records the name (status 2) */
    int writeparam;
    int dimension; /* 3, or 2 once a planar element was met */
    int analysis;  /* 1 static, 2 modal, 3 buckling, 4 transient, 5 substructure */
    int planar;    /* planar option of the last planar element */
    char title[81];
    char subtitle[2][81];
    struct vdm_ANSCard* card;
    struct vis_Connect* own;
    struct vis_GridFun* gridfun;
    struct vis_GProp* gprop;
    struct vis_Units* units;
    struct vsy_HashTable* coordsys; /* vis_CoordSys by id */
    struct vsy_HashTable* nodesets; /* vis_IdTran by component index */
    struct vsy_HashTable* elemsets;
    struct vsy_HashTable* rcase;
    struct vsy_HashTable* lcase;
    struct vsy_HashTable* mcase;
    struct vsy_HashTable* mprop;
    struct vsy_HashTable* eprop;
    struct vsy_HashTable* tcurve;
    struct vsy_List* sprop;
    struct vdm_ANSFilState* st; /* what the passes keep between commands */
} vdm_ANSFil;

vdm_ANSFil* vdm_ANSFilBegin(void);
void vdm_ANSFilInit(vdm_ANSFil* p);
void vdm_ANSFilTerm(vdm_ANSFil* p);
void vdm_ANSFilEnd(vdm_ANSFil* p);
void vdm_ANSFilDataFun(vdm_ANSFil* p, struct vdm_DataFun* df);

int vdm_ANSFilGetErr(vdm_ANSFil* p);
void vdm_ANSFilSetStatus(vdm_ANSFil* p, int status);
void vdm_ANSFilSetConvention(vdm_ANSFil* p, int flags);
/* type 1 keeps the writer parameter */
void vdm_ANSFilSetParami(vdm_ANSFil* p, int type, int a, int b, int c);
void vdm_ANSFilSetFunction(vdm_ANSFil* p, int functype, vdm_LibFrameProgress func, void* data);
void vdm_ANSFilAbort(vdm_ANSFil* p);
void vdm_ANSFilOpen(vdm_ANSFil* p, int domain, const char* path, int libtype);
void vdm_ANSFilClose(vdm_ANSFil* p);
void vdm_ANSFilAppend(vdm_ANSFil* p, const char* path, int libtype);
void vdm_ANSFilLibrary(vdm_ANSFil* p, struct vdm_Library** lib);
void vdm_ANSFilGetConnect(vdm_ANSFil* p, struct vis_Connect** connect);
void vdm_ANSFilGetNumEntities(vdm_ANSFil* p, int enttype, int* num);
void vdm_ANSFilReadDataset(vdm_ANSFil* p, int idst, void* data);
/* 1 the open stage; -1 the number of invalid lines, -2 their line numbers,
   -3 their codes */
void vdm_ANSFilGetInteger(vdm_ANSFil* p, int type, int* values);
/* 2 the progress text */
void vdm_ANSFilGetString(vdm_ANSFil* p, int type, char* text);
/* one pointer per invalid line: -4 its card image, -5 its keyword */
void vdm_ANSFilGetStringPtr(vdm_ANSFil* p, int type, const char** texts);
/* the model written as an input file to the name Open kept (Open after
   SetStatus 2), through the kit's ANSYS model writer */
void vdm_ANSFilWriteModel(vdm_ANSFil* p, struct vis_Model* model, int variant);
/* the invalid lines on standard output */
void vdm_ANSFilPrintInvalid(vdm_ANSFil* p);

#endif
