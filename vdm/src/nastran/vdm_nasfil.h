/* vdm_nasfil.h - the NASTRAN bulk data deck reader (library type 18). A
 * deck with its executive and case control sections and the files it
 * includes becomes a kit mesh with node and element ids, element kinds,
 * properties by id and the node and element sets of included files. The
 * deck is read twice: the first pass gathers grids and elements, the
 * second the other cards.
 */
#ifndef VDM_NASFIL_H
#define VDM_NASFIL_H

#include "vdm_libframe.h"

#define VDM_NASFIL_TYPE 18

struct vdm_DataFun;
struct vdm_NASCard;
struct vis_GProp;
struct vsy_HashTable;
struct vdm_NASFilStage;
struct vsy_Dictionary;

typedef struct vdm_NASFil
{
    vdm_LibFrame frame;
    char writename[1024];
    char deckdir[1024];
    char includename[1024];
    int mode4;      /* report include errors */
    int loadsbuilt;
    int solution;
    int physics;
    int dof;
    int dimension;
    int featwod;
    int scalarpoints;
    int grdset, grdcp, grdcd, grdps;
    int numcweld, numchbdye, numscalar, numrod, numoffsetmass;
    int weldtopo, weldcon; /* a CWELD stored end topologies, end connections */
    int baror, barpid, barg0;
    double barx[3];
    int beamor, beampid, beamg0;
    double beamx[3];
    int orientgrid, pinflag;
    int offsetflag, contentbits, numshell;
    int numnodesets, numelemsets;
    char title[81];
    char subtitle[81];
    int numunrec;
    struct vdm_NASCard* card;
    struct vis_Connect* own;
    struct vis_GProp* gprop;
    struct vsy_HashTable* nodesets;
    struct vsy_HashTable* elemsets;
    struct vdm_NASFilStage* stage;
    struct vdm_NASFilCase* cases;    /* subcases, sets, constraints, loads */
    struct vsy_Dictionary* props;    /* property cards' and elements' properties */
    struct vsy_Dictionary* implicit; /* elements' own values, by value text */
    struct vsy_HashTable* mprop;     /* materials by id */
    struct vsy_HashTable* mpropt;    /* their temperature table ids, by id */
    struct vsy_HashTable* tcurve;    /* tabular functions by table id */
    struct vsy_HashTable* eprop;     /* final properties by id; the
                                        dictionaries own them */
    /* contact: BCPROP and BCBODY cards as property sets by their id, and
       the error value of BCPARA */
    struct vsy_HashTable* contactprops;
    struct vsy_HashTable* contactbodies;
    int numcontactprops, numcontactbodies;
    double bcparaerror;
} vdm_NASFil;

vdm_NASFil* vdm_NASFilBegin(void);
void vdm_NASFilInit(vdm_NASFil* p);
void vdm_NASFilTerm(vdm_NASFil* p);
void vdm_NASFilEnd(vdm_NASFil* p);
void vdm_NASFilDataFun(vdm_NASFil* p, struct vdm_DataFun* df);

int vdm_NASFilGetErr(vdm_NASFil* p);
void vdm_NASFilSetMode(vdm_NASFil* p, int mode, int value);
void vdm_NASFilSetConvention(vdm_NASFil* p, int flags);
void vdm_NASFilSetStatus(vdm_NASFil* p, int status);
void vdm_NASFilSetParami(vdm_NASFil* p, int mode, int a, int b, int c);
void vdm_NASFilOpen(vdm_NASFil* p, int domain, const char* path, int libtype);
void vdm_NASFilClose(vdm_NASFil* p);
void vdm_NASFilAppend(vdm_NASFil* p, const char* path, int libtype);
void vdm_NASFilGetNumEntities(vdm_NASFil* p, int enttype, int* num);
void vdm_NASFilLibrary(vdm_NASFil* p, struct vdm_Library** lib);
void vdm_NASFilGetConnect(vdm_NASFil* p, struct vis_Connect** connect);
void vdm_NASFilReadDataset(vdm_NASFil* p, int idst, void* data);
void vdm_NASFilGetInteger(vdm_NASFil* p, int type, int* values);
void vdm_NASFilGetString(vdm_NASFil* p, int type, char* text);
void vdm_NASFilSetFunction(vdm_NASFil* p, int functype, vdm_LibFrameProgress func, void* data);
void vdm_NASFilSetCallback(vdm_NASFil* p, vdm_LibFrameProgress func, void* data);
void vdm_NASFilInterrupt(vdm_NASFil* p);
void vdm_NASFilStub(vdm_NASFil* p, int a, int b, int* value);
/* A library opened for writing (status 2) writes a model as a bulk data
   deck into its file, and a state's node results into that deck. */
void vdm_NASFilWriteModel(vdm_NASFil* p, struct vis_Model* model, int variant);
void vdm_NASFilWriteState(vdm_NASFil* p, struct vis_RProp* rprop, struct vis_State* state);
/* one pointer per unrecognized line (GetInteger -1 of them): -4 its first
   card image, -5 its card name, -6 and -7 (fields, values) NULL */
void vdm_NASFilGetStringPtr(vdm_NASFil* p, int type, const char** texts);
/* the unrecognized lines on standard output */
void vdm_NASFilPrintUnrecognized(vdm_NASFil* p);

/* the INCLUDE statement of section 0, 1 or 2 (executive, case control,
   bulk data) */
void vdm_NASFil_ssINCLUDE(vdm_NASFil* p, int section);

#endif
