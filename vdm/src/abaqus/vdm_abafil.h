/* vdm_abafil.h - the ABAQUS input-deck reader (library type 13).
 *
 * A flat deck, or a deck of parts placed as instances in an assembly, with
 * its included files becomes one kit mesh with node and element sets,
 * published as datasets. The deck is read three times: nodes, elements,
 * sets and user elements first, surfaces second, everything that refers
 * to the geometry third. Each *PART is read into a part object of its own
 * (a second vdm_ABAFil sharing the deck's line reader) and copied into the
 * deck's mesh for every *INSTANCE of it. What the reader does not take is
 * written into a diagnostic log (kinds -5 keyword, -6 parameter, -7 value,
 * -8 data line) and passed over.
 */
#ifndef VDM_ABAFIL_H
#define VDM_ABAFIL_H

#include <stdint.h>

#define VDM_ABAFIL_TYPE 13
/* result codes a step's print or file requests hold; the print keys and
   the file keys of a step can name 32 between them */
#define VDM_ABAFIL_MAXRES 32

struct vdm_ABAScan;
struct vdm_Library;
struct vdm_DataFun;
struct vdm_ConnOrder;
struct vdm_Plex;
struct vis_Connect;
struct vis_GridFun;
struct vis_GProp;
struct vis_IdTran;
struct vis_EProp;
struct vsy_DblVec;
struct vis_MProp;
struct vis_CoordSys;
struct vis_ElemDat;
struct vis_Group;
struct vsy_HashTable;
struct vsy_Dictionary;
struct vsy_IntHash;
struct vsy_IntDict;
struct vsy_CSystem;
struct vsy_List;
struct vsy_Calc;
struct vis_SProp;
struct vis_LCase;
struct vis_TCurve;

typedef struct vdm_ABAFil vdm_ABAFil;
typedef void (*vdm_ABAFilProgress)(vdm_ABAFil* p, void* data);

/* One type row: the built-in table's columns, or a user element type. */
typedef struct vdm_ABAFilElemType
{
    char name[16];
    int shape, maxi, maxj, maxk;
    int eclass, sub, planar, variant, flag;
} vdm_ABAFilElemType;

/* One *INSTANCE (and the record "Assembly" for what lies outside any). */
typedef struct vdm_ABAFilInstance
{
    char name[80];
    char part[80];
    double t[3], a[3], b[3], angle;
    struct vsy_IntHash* nodelabels;
    struct vsy_IntHash* elemlabels;
    double offset[3];
    double R[9];
    int declared; /* its *INSTANCE was read in the first reading */
} vdm_ABAFilInstance;

struct vdm_ABAFil
{
    int ierr;
    int type;
    char path[1024];
    int convention;
    int setmode1;
    int keepconnect;
    int setmode4;
    int status;
    int params[4];

    int numnode, numelem;
    int modelparam3, dimension;
    int numcoordsys, numcontact;
    int analysis, procedure, planarkind;
    int nlgeom, nlgeomparam, stepflag, frequency;
    int doubleprec, keepinternal, quadratic;
    int phase;
    char progress[256];

    struct vdm_Library* library;
    struct vdm_ABAScan* reader;
    char heading[256];
    int systemon;
    struct vsy_CSystem *csysrect, *csysgen;
    char keyword[81];
    /* label -> index; read through vdm_ABAFil_Labels, which first adds the
       labels still waiting in the reader's mirrors */
    struct vsy_IntHash* elemlabels;
    struct vsy_IntHash* nodelabels;
    int numelset;
    struct vsy_HashTable* elsets;
    int numnset;
    struct vsy_HashTable* nsets;
    int numsurface;
    struct vsy_HashTable* surfaces;
    struct vsy_Dictionary *nsetnames, *elsetnames, *surfacenames;
    /* the model tables of later keywords, published as they fill */
    struct vsy_HashTable *coordsys, *eprops, *mprops, *tcurves, *rcases, *lcases, *icases, *mcases,
        *asurfs, *cpairs;
    struct vsy_List* steps;
    int numeprop;
    struct vis_EProp* lasteprop;
    int hasmpc;
    int hasbeamdir, hasmatdir, hasmatdir2, hasthickness, hasconn;
    struct vis_GProp* gprop;
    struct vis_Connect* connect;
    struct vis_GridFun* gridfun;
    struct vdm_ConnOrder* connorder;
    int firstappended;
    struct vdm_Plex* plex;
    vdm_ABAFilProgress callback;
    void* callbackdata;
    int skip;

    int numinvalid;
    struct vis_IdTran *invalidline, *invalidkind;
    struct vsy_HashTable *invalidkeyword, *invalidcard, *invalidparam, *invalidvalue, *invalidfile;

    int numuel;
    struct vsy_IntDict *uelprops, *uelkeys;
    struct vsy_HashTable* ueltypes;
    struct vsy_Dictionary *parts, *instances;
    vdm_ABAFil* parent;
    char assembly[256];
    char instance[256];
    int inassembly, ininstance, inpart;
    int makeinstances;
    vdm_ABAFilInstance* curinstance;
    struct vsy_HashTable* partnames;
    /* the names element keywords give the parts of their sets' numbers:
       apart from partnames, whose ids are element property ids */
    struct vsy_HashTable* setpartnames;
    int partsbydeck;
    int curpartid, numpartid;
    struct vsy_IntDict* partids;
    int partorder; /* parts in the order met, for the checks after pass 1 */
    /* recently resolved node labels: an element line names nodes that the
       lines before it named, and a label keeps its index once given */
    struct vdm_ABAFilLabelCache* labelcache;
    /* nodes generated node-set lines made for labels no node had */
    long genplaceholders;
    /* materials, sections and named systems; a part object hands its
       materials to the deck, whose ids every section shares */
    struct vsy_Dictionary *mpropnames, *coordsysnames;
    int nummprop, numtcurve, matnonlin, hasorient;
    struct vis_MProp* curmaterial;
    struct vis_EProp* cursection;
    struct vsy_CSystem* csysmap;
    /* the first cross-section axis of beam elements, served as the
       element system vectors */
    struct vis_ElemDat* beamdir;
    /* element system directions of beams given by *NORMAL */
    struct vis_ElemDat* elemdirs;
    /* material directions of orientations given by element nodes */
    struct vis_ElemDat* matdirs;
    /* *NODAL THICKNESS: one double a node, for the nodes defined when the
       first such keyword came */
    struct vis_State* nodethick;
    int hasnodethick;
    /* analytic surfaces by qualified name (their ids), node surface
       weights by qualified name (vsy_DblVec, ascending node order) */
    int numasurf;
    struct vsy_Dictionary *asurfnames, *nsurfweights;
    /* coupling definitions by qualified constraint name; the newest one
       takes the *KINEMATIC or *DISTRIBUTING that follows */
    struct vsy_Dictionary* couplings;
    char curcoupling[81];
    /* interaction properties by name (held in eprops), and the contact
       definitions of *CONTACT PAIR and *TIE in deck order, made into
       cpairs after the last reading */
    struct vsy_Dictionary* interactnames;
    struct vdm_ABAFilContacts* contacts;
    /* the analysis history: the open step, its cases and output requests.
       rcid is negative while the current restraint case may still take
       constraints (until the step ends); load and restraint case ids run
       from 1 in the order made */
    int numstep, instep, anatype, proctype, nonlinear, thermalstrain, stepnonlin;
    int resultfreq, numprintres, numfileres;
    int printres[VDM_ABAFIL_MAXRES], fileres[VDM_ABAFIL_MAXRES];
    char steplabel[81], stepsublabel[81];
    double totaltime;
    int lcid, steplcid, rcid, steprcid, rcnew, mcid, tempicid, basemotion, numequation;
    /* set when a step's load case was dropped empty: the loads before it
       were removed, so no later step takes them back */
    int lcdropped;
    /* curves by "name-kind", shared by an amplitude and the loads naming it */
    struct vsy_Dictionary* tcurvenames;
    struct vsy_Calc* calc;
};

vdm_ABAFil* vdm_ABAFilBegin(void);
void vdm_ABAFilInit(vdm_ABAFil* p);
void vdm_ABAFilTerm(vdm_ABAFil* p);
void vdm_ABAFilEnd(vdm_ABAFil* p);
void vdm_ABAFilDataFun(vdm_ABAFil* p, struct vdm_DataFun* df);

void vdm_ABAFilSetMode(vdm_ABAFil* p, int mode, int value);
void vdm_ABAFilSetConvention(vdm_ABAFil* p, int mask);
void vdm_ABAFilSetStatus(vdm_ABAFil* p, int status);
void vdm_ABAFilSetParams(vdm_ABAFil* p, int a, int b, int c, int d);
void vdm_ABAFilSetFunction(vdm_ABAFil* p, int functype, vdm_ABAFilProgress fn, void* data);
void vdm_ABAFilSetCallback(vdm_ABAFil* p, vdm_ABAFilProgress fn, void* data);
void vdm_ABAFilSkip(vdm_ABAFil* p);

void vdm_ABAFilOpen(vdm_ABAFil* p, int domain, const char* path, int type);
void vdm_ABAFilClose(vdm_ABAFil* p);
void vdm_ABAFilAppend(vdm_ABAFil* p, const char* path, int type);
/* Writes model as an ABAQUS input deck to the path kept by an Open with
   status 2 (the deck writer of vis_abafwt.h). */
void vdm_ABAFilWriteModel(vdm_ABAFil* p, struct vis_Model* model);

void vdm_ABAFilGetNumEntities(vdm_ABAFil* p, int enttype, int* num);
void vdm_ABAFilGetLibrary(vdm_ABAFil* p, struct vdm_Library** lib);
void vdm_ABAFilGetConnect(vdm_ABAFil* p, struct vis_Connect** connect);
void vdm_ABAFilReadDataset(vdm_ABAFil* p, int idst, void* data);
void vdm_ABAFilNumDataset(vdm_ABAFil* p, int* num);
void vdm_ABAFilInqDataset(vdm_ABAFil* p, int idst, char* name, int64_t* lrec, int* nrow, int* ncol,
                          int* datatype);
void vdm_ABAFilNumAttribute(vdm_ABAFil* p, int idst, int* num);
void vdm_ABAFilAttValue(vdm_ABAFil* p, int idst, int iatt, void* value);
void vdm_ABAFilInqAttribute(vdm_ABAFil* p, int idst, int iatt, char* name, int* len, int* datatype);
/* type 1 phase; -1 log size, -2 log lines, -3 log kinds */
void vdm_ABAFilGetInteger(vdm_ABAFil* p, int type, int* values);
/* type 2 progress text */
void vdm_ABAFilGetString(vdm_ABAFil* p, int type, char* text);
/* -4 card images, -5 keywords, -6 parameters, -7 values, -9 file names */
void vdm_ABAFilGetStringPtr(vdm_ABAFil* p, int type, char** texts);
int vdm_ABAFilError(vdm_ABAFil* p);
void vdm_ABAFilLibDataset(vdm_ABAFil* p);
void vdm_ABAFilGetZero(vdm_ABAFil* p, int a, int b, int* value);
void vdm_ABAFilPrintInvalid(vdm_ABAFil* p);

/* diagnostics of the current line */
void vdm_ABAFil_ReportError(vdm_ABAFil* p, int code, const char* name);
/* The deck ends inside the record of the current keyword: its last line
   holds less than the record needs. Fails the read with SYS_ERROR_FORMAT. */
void vdm_ABAFil_LastLineCut(vdm_ABAFil* p);
void vdm_ABAFil_LogBadParam(vdm_ABAFil* p, int i);
void vdm_ABAFil_LogBadValue(vdm_ABAFil* p, int i);
void vdm_ABAFil_LogBadData(vdm_ABAFil* p);

/* the most nodes one generating line or copy may make: beyond it the line
   is refused, as *NFILL refuses more intervals. A fuzzing build holds it
   lower: instrumented, a node takes some microseconds to make, and a line
   of a few bytes may ask for millions. */
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
#define VDM_ABAFIL_MAXGENERATED 100000L
#else
#define VDM_ABAFIL_MAXGENERATED 10000000L
#endif
void vdm_ABAFil_LogBadKeyword(vdm_ABAFil* p);
/* the data lines that follow come from the file; 0, with code 6, when it
   cannot be opened */
int vdm_ABAFil_OpenInput(vdm_ABAFil* p, const char* path);

/* parts, instances, names, labels */
void vdm_ABAFil_FindInstance(vdm_ABAFil* p, char* name, vdm_ABAFilInstance** out);
void vdm_ABAFil_ReadAssembly(vdm_ABAFil* p, vdm_ABAFilInstance** out);
void vdm_ABAFil_ReadInstance(vdm_ABAFil* p, vdm_ABAFilInstance** out);
void vdm_ABAFil_PlaceInstance(vdm_ABAFil* p, const char* name);
void vdm_ABAFil_InstanceSurfaces(vdm_ABAFil* p, const char* name);
/* the part's properties, systems and directions for the instance */
void vdm_ABAFil_InstanceProperties(vdm_ABAFil* p, vdm_ABAFilInstance* r);
void vdm_ABAFil_ReadPart(vdm_ABAFil* p, vdm_ABAFil** out);
void vdm_ABAFil_TransformPoint(const vdm_ABAFilInstance* rec, const double in[3], double out[3]);
void vdm_ABAFil_FindNamed(vdm_ABAFil* p, struct vsy_Dictionary* dict, const char* name, void** out);
/* the qualified form vdm_ABAFil_FindNamed looks up when the name as written
   is not found, in q (256 characters); 0 when there is none */
int vdm_ABAFil_SecondName(vdm_ABAFil* p, const char* name, char* q);
void vdm_ABAFil_NodeIndex(vdm_ABAFil* p, int* label, int i);
void vdm_ABAFil_ElemIndex(vdm_ABAFil* p, int* index, int i);
/* t (a label table of p) once every label p keeps waiting is in its hash:
   whatever reads or walks a label hash itself asks through this. */
struct vsy_IntHash* vdm_ABAFil_Labels(vdm_ABAFil* p, struct vsy_IntHash* t);
void vdm_ABAFil_MakeNode(vdm_ABAFil* p, int label, double xyz[3], int addtoset,
                         struct vis_IdTran* set);

/* element types and elements */
void vdm_ABAFil_FindElemType(struct vsy_IntDict* uelkeys, struct vsy_HashTable* ueltypes,
                             const char* name, int* key, vdm_ABAFilElemType* record);
void vdm_ABAFil_MakeElement(vdm_ABAFil* p, int label, int reorder, int key, const char* typename_,
                            const int* nodes, int inset, struct vis_IdTran* set);
void vdm_ABAFil_SetGroupAssoc(vdm_ABAFil* p, struct vis_IdTran* set, int type, int value);
void vdm_ABAFil_NamePart(struct vsy_HashTable* partnames, const char* keyword, const char* setname,
                         const char* instance, int id);
void vdm_ABAFil_ReadUserElement(vdm_ABAFil* p);

/* mesh keywords */
void vdm_ABAFil_ReadElement(vdm_ABAFil* p);
void vdm_ABAFil_ReadElCopy(vdm_ABAFil* p);
void vdm_ABAFil_ReadElGen(vdm_ABAFil* p);
void vdm_ABAFil_ReadElSet(vdm_ABAFil* p);
void vdm_ABAFil_ReadNSet(vdm_ABAFil* p);
/* ascending label order without repeats */
void vdm_ABAFil_SortNodeSet(vdm_ABAFil* p, struct vis_IdTran* set);
void vdm_ABAFil_SortElemSet(vdm_ABAFil* p, struct vis_IdTran* set);
void vdm_ABAFil_ReadNode(vdm_ABAFil* p);
void vdm_ABAFil_ReadNFill(vdm_ABAFil* p);
void vdm_ABAFil_ReadSystem(vdm_ABAFil* p);
void vdm_ABAFil_ReadMatrix(vdm_ABAFil* p, struct vis_EProp* lasteprop);
void vdm_ABAFil_ReadHeading(vdm_ABAFil* p);

/* surfaces */
void vdm_ABAFil_ReadSurface(vdm_ABAFil* p);
void vdm_ABAFil_ReadSurfaceDef(vdm_ABAFil* p);
/* the group of a surface's first line; kind 1 faces, 2 edges, 0 SPOS/SNEG */
void vdm_ABAFil_DefSurfaceGroup(vdm_ABAFil* p, struct vis_IdTran* set, struct vis_Group* group,
                                int kind, int* dim);
void vdm_ABAFil_EndSurfaceWeights(vdm_ABAFil* p);
/* a node surface's weights kept under its qualified name; weights kept
   before under that name are freed */
void vdm_ABAFil_PutSurfaceWeights(vdm_ABAFil* p, const char* name, struct vsy_DblVec* weights);

/* couplings: *COUPLING, its options (kind 1 *DISTRIBUTING, 2 *KINEMATIC),
   and the elements they become after the last reading */
void vdm_ABAFil_ReadCoupling(vdm_ABAFil* p);
void vdm_ABAFil_ReadCouplingOption(vdm_ABAFil* p, int kind);
void vdm_ABAFil_BuildCouplings(vdm_ABAFil* p);
void vdm_ABAFil_EndCouplings(vdm_ABAFil* p);

/* systems and generated nodes */
void vdm_ABAFil_FindCoordSys(vdm_ABAFil* p, const char* name, int* id, struct vis_CoordSys** cs);
void vdm_ABAFil_ReadOrientation(vdm_ABAFil* p, int reading);
void vdm_ABAFil_ReadNCopy(vdm_ABAFil* p);
void vdm_ABAFil_ReadNGen(vdm_ABAFil* p);
void vdm_ABAFil_ReadNMap(vdm_ABAFil* p);

/* the next data line that holds values: its value count, 0 at the end
   of the keyword's lines */
int vdm_ABAFil_NextDataLine(vdm_ABAFil* p);

/* materials; the property keywords act on the current material */
void vdm_ABAFil_FindMaterial(vdm_ABAFil* p, const char* name, int* id, struct vis_MProp** mprop);
void vdm_ABAFil_ReadMaterial(vdm_ABAFil* p);
void vdm_ABAFil_ReadElastic(vdm_ABAFil* p);
/* *DENSITY (value type 0), *SPECIFIC HEAT (20) */
void vdm_ABAFil_ReadMaterialScalar(vdm_ABAFil* p, int type);
void vdm_ABAFil_ReadConductivity(vdm_ABAFil* p);
void vdm_ABAFil_ReadExpansion(vdm_ABAFil* p);
/* *FAIL STRESS (strain 0), *FAIL STRAIN (1) */
void vdm_ABAFil_ReadFailLimits(vdm_ABAFil* p, int strain);
void vdm_ABAFil_ReadPhysicalConstants(vdm_ABAFil* p);

/* sections */
/* the element set named by parameter i (its name as written into
   setname); 0 when it is unknown (logged) */
int vdm_ABAFil_ElsetParam(vdm_ABAFil* p, int i, char* setname, struct vis_IdTran** set);
void vdm_ABAFil_NameProp(struct vis_EProp* eprop, const char* keyword, const char* setname, int id);
void vdm_ABAFil_ReadSolidSection(vdm_ABAFil* p);
void vdm_ABAFil_ReadShellSection(vdm_ABAFil* p);
void vdm_ABAFil_ReadShellGeneralSection(vdm_ABAFil* p);
void vdm_ABAFil_ReadMembraneSection(vdm_ABAFil* p);
void vdm_ABAFil_ReadCohesiveSection(vdm_ABAFil* p);
/* directions of a node-defined orientation over a set; the code left is
   -4 (directions stored) or -9 (the elements' own first edges) */
void vdm_ABAFil_NodeDirections(vdm_ABAFil* p, struct vis_IdTran* set, int n1, int n2, int idir,
                               int* code, double alpha);
void vdm_ABAFil_ReadBeamSection(vdm_ABAFil* p);
void vdm_ABAFil_ReadBeamGeneralSection(vdm_ABAFil* p);

/* parameters and amplitudes; the curve of a name and kind ("AMPLITUDE",
   "FILMPROPERTY"), made empty when missing */
void vdm_ABAFil_ReadParameter(vdm_ABAFil* p);
void vdm_ABAFil_ReadAmplitude(vdm_ABAFil* p);
void vdm_ABAFil_MakeCurveName(vdm_ABAFil* p, const char* name, const char* kind, int* id,
                              struct vis_TCurve** curve);
/* the id of a curve of that name and kind already made, 0 when none */
int vdm_ABAFil_FindCurveName(vdm_ABAFil* p, const char* name, const char* kind);
/* a curve of npts points of nval values in the deck's curves; its id, 0
   when it could not be made */
int vdm_ABAFil_TableCurve(vdm_ABAFil* p, int npts, int nval, const double* t, const double* f);
/* the deck object a part object belongs to (the object itself for a deck) */
vdm_ABAFil* vdm_ABAFil_DeckOf(vdm_ABAFil* p);
/* the element system directions and the material directions (made on
   first use) */
struct vis_ElemDat* vdm_ABAFil_ElemDirs(vdm_ABAFil* p);
struct vis_ElemDat* vdm_ABAFil_MatDirs(vdm_ABAFil* p);
/* a new unnamed property of the class and the next id, in eprops */
struct vis_EProp* vdm_ABAFil_NewProp(vdm_ABAFil* p, int eclass, int* id);

/* steps and procedures */
void vdm_ABAFil_Step(vdm_ABAFil* p);
void vdm_ABAFil_Static(vdm_ABAFil* p);
void vdm_ABAFil_Dynamic(vdm_ABAFil* p);
void vdm_ABAFil_Frequency(vdm_ABAFil* p);
void vdm_ABAFil_Buckle(vdm_ABAFil* p);
void vdm_ABAFil_HeatTransfer(vdm_ABAFil* p);
void vdm_ABAFil_SubstructureGenerate(vdm_ABAFil* p);
void vdm_ABAFil_SteadyStateDynamics(vdm_ABAFil* p);
void vdm_ABAFil_SelectEigenmodes(vdm_ABAFil* p);
void vdm_ABAFil_GlobalDamping(vdm_ABAFil* p);
void vdm_ABAFil_ModalDamping(vdm_ABAFil* p);
void vdm_ABAFil_EndStep(vdm_ABAFil* p);
/* the file (print 0) and print (1) output requests of elements and nodes */
void vdm_ABAFil_OutputRequest(vdm_ABAFil* p, int print);

/* restraints and constraint equations */
void vdm_ABAFil_Boundary(vdm_ABAFil* p);
void vdm_ABAFil_RetainedDofs(vdm_ABAFil* p);
void vdm_ABAFil_BaseMotion(vdm_ABAFil* p);
/* point masses, springs, coupling elements and node systems */
void vdm_ABAFil_Mass(vdm_ABAFil* p);
void vdm_ABAFil_RotaryInertia(vdm_ABAFil* p);
void vdm_ABAFil_SpringDashpot(vdm_ABAFil* p, int dashpot);
void vdm_ABAFil_DistributingCoupling(vdm_ABAFil* p);
void vdm_ABAFil_KinematicCoupling(vdm_ABAFil* p);
void vdm_ABAFil_Transform(vdm_ABAFil* p);
/* interactions, ties and contact pairs */
void vdm_ABAFil_SurfaceInteraction(vdm_ABAFil* p);
void vdm_ABAFil_SurfaceBehavior(vdm_ABAFil* p);
void vdm_ABAFil_Tie(vdm_ABAFil* p);
void vdm_ABAFil_ContactPair(vdm_ABAFil* p);
void vdm_ABAFil_BuildContactPairs(vdm_ABAFil* p);
void vdm_ABAFil_EndContacts(vdm_ABAFil* p);
/* options of the current section, beam normals and releases, gaps and
   cyclic symmetry */
void vdm_ABAFil_Centroid(vdm_ABAFil* p);
void vdm_ABAFil_ShearCenter(vdm_ABAFil* p);
void vdm_ABAFil_SectionPoints(vdm_ABAFil* p);
void vdm_ABAFil_TransverseShear(vdm_ABAFil* p);
void vdm_ABAFil_Release(vdm_ABAFil* p);
void vdm_ABAFil_Normal(vdm_ABAFil* p);
void vdm_ABAFil_NodalThickness(vdm_ABAFil* p);
void vdm_ABAFil_CoSimulation(vdm_ABAFil* p);
void vdm_ABAFil_Gap(vdm_ABAFil* p);
void vdm_ABAFil_CyclicSymmetry(vdm_ABAFil* p);
void vdm_ABAFil_Hyperelastic(vdm_ABAFil* p);
void vdm_ABAFil_FilmProperty(vdm_ABAFil* p);
void vdm_ABAFil_Equation(vdm_ABAFil* p);
void vdm_ABAFil_Mpc(vdm_ABAFil* p);
/* the kit tag of a degree of freedom 1..12, 0 for none */
int vdm_ABAFil_DofTag(int dof);

/* loads and initial conditions */
void vdm_ABAFil_Cload(vdm_ABAFil* p);
void vdm_ABAFil_Cflux(vdm_ABAFil* p);
void vdm_ABAFil_Temperature(vdm_ABAFil* p);
void vdm_ABAFil_Dsload(vdm_ABAFil* p);
void vdm_ABAFil_Dload(vdm_ABAFil* p);
void vdm_ABAFil_Dflux(vdm_ABAFil* p);
void vdm_ABAFil_Dsflux(vdm_ABAFil* p);
/* *FILM (radiate 0) and *RADIATE (1) */
void vdm_ABAFil_FilmRadiate(vdm_ABAFil* p, int radiate);
void vdm_ABAFil_Sfilm(vdm_ABAFil* p);
void vdm_ABAFil_InitialConditions(vdm_ABAFil* p);
/* one load label on one element; further values from fields 3..8 of the
   current data line */
void vdm_ABAFil_ElementLoad(vdm_ABAFil* p, struct vis_LCase* lc, int elem, int face,
                            const char* label, int tid, double magnitude);
/* one heat-transfer load label of distributed type on one element */
void vdm_ABAFil_ElemDistLoad(vdm_ABAFil* p, struct vis_LCase* lc, int elem, int face,
                             const char* label, int skip, int type, const double* values);

/* the keyword pass and publication */
void vdm_ABAFil_SkipData(vdm_ABAFil* p);
void vdm_ABAFil_ReadInput(vdm_ABAFil* p, int* layout);
void vdm_ABAFil_Publish(vdm_ABAFil* p);

/* set of the (qualified) name, made when missing; kind 1 node, 4 element */
struct vis_IdTran* vdm_ABAFil_FindOrMakeSet(vdm_ABAFil* p, int kind, const char* name);
/* the qualified form of a name in the current scope, 256 characters */
void vdm_ABAFil_QualifyName(vdm_ABAFil* p, const char* name, char* out);
/* the model containers an Open makes (deck and part objects); 0 when
   memory is short */
int vdm_ABAFil_MakeModel(vdm_ABAFil* p);
void vdm_ABAFil_ReleaseModel(vdm_ABAFil* p, int endreader);

#endif
