/* vis_state.h - one result quantity over the entities of a mesh: per node,
 * element, element node, integration point, or per flagged face or edge of
 * an element; with sections and layers, single or double precision,
 * complex parts and derived quantities read out in place of what is stored.
 *
 * Layout of vis_State (entities count from 1):
 *   ierr        SYS_ERROR code of the last failed setting operation
 *   precision   2 single, 4 double storage
 *   nument, parenttype, childtype, datatype   the definition
 *   nrc         numbers handed over per component: 2 in mode 5, else 1
 *   engstrain, magphase, intdata   flags about the stored values
 *   complexmode current mode 1, 3, 5 (2 and 4 stored, hand out nothing)
 *   complex, nstore   set once values are complex; numbers stored per
 *               component
 *   rotinterp   general tensors interpolate as rotations
 *   gridfun .. obj2580   attached objects, not owned
 *   elemdat, group   values and flags of a face or edge state (owned)
 *   realf, imagf / reald, imagd   value arrays of total entries each
 *   work, workelemdat   held for whole-state operations
 *   total       entries of each value array
 *   bigoffsets  offsets64 is in use instead of offsets
 *   offsets, offsets64   nument + 2 starts: entity k is [off[k], off[k+1])
 *   sectioned, nsecs, laypos, layers   sections per element, layer
 *               position codes, per element one packed word per section
 *   nval        values per point of the data type
 *   maxchild, maxdatasize, maxsecs   laid out with the storage;
 *               maxdatasize 0 means no layout yet
 *   dataflag    per entity 1 when it holds values
 *   flagshare   set while dataflag is flags all 0 or all 1 shared with
 *               other states (read only); a state takes its own before it
 *               changes one
 *   derive, nderive, derivetype   what the reads hand out
 *   section     0 all, n section n, -2 the last
 *   system, systemtype   coordinate-system code and kind
 *   iparam*     integer parameters by their type number
 *   gparam      two group parameters
 *   savesystem  system code kept with the saved values (work)
 */
#ifndef VIS_STATE_H
#define VIS_STATE_H

#include <stdint.h>

/* object type of a state attached to a mesh for its coordinates */
#define VIS_STATE 2090

#ifndef SYS_NODE
#define SYS_NODE 1
#endif
#ifndef SYS_EDGE
#define SYS_EDGE 2
#endif
#ifndef SYS_FACE
#define SYS_FACE 3
#endif
#ifndef SYS_ELEM
#define SYS_ELEM 4
#endif
#define SYS_INTPNT 12
#define SYS_PARTICLE 13
#define SYS_MODE 14

#define SYS_SCALAR 0
#define SYS_VECTOR 1
#define SYS_TENSOR 2
#define SYS_GENERALTENSOR 3
#define SYS_ELEMRESULT 5
#define SYS_SIXDOF 9
#define SYS_SCALARS 10

#define SYS_COMPLEX_REAL 1
#define SYS_COMPLEX_IMAGINARY 3
#define SYS_COMPLEX_REALIMAGINARY 5
#define SYS_COMPLEX_MAGNITUDEPHASE 6

struct vis_GridFun;
struct vis_IdTran;
struct vsy_HashTable;
struct vis_ElemDat;
struct vis_Group;
struct vsy_CVect;

typedef struct vis_State
{
    int ierr;
    int precision;
    int nument;
    int parenttype;
    int childtype;
    int datatype;
    int nrc;
    int engstrain;
    int magphase;
    int intdata;
    int complexmode;
    int complex;
    int nstore;
    int rotinterp;
    struct vis_GridFun* gridfun;
    struct vis_IdTran* idtran;
    struct vsy_HashTable* csyshash;
    struct vsy_HashTable* elemdathash;
    struct vis_State* dircos;
    struct vis_State* rotang;
    void* obj2580;
    struct vis_ElemDat* elemdat;
    struct vis_Group* group;
    float* realf;
    float* imagf;
    double* reald;
    double* imagd;
    void* work[4];
    struct vis_ElemDat* workelemdat;
    int64_t total;
    int bigoffsets;
    int* offsets;
    int64_t* offsets64;
    int sectioned;
    int* nsecs;
    int* laypos;
    struct vsy_CVect* layers;
    int nval;
    int maxchild;
    int maxdatasize;
    int maxsecs;
    unsigned char* dataflag;
    void* flagshare;
    int derive;
    int nderive;
    int derivetype;
    int section;
    int system;
    int systemtype;
    int iparam3, iparam17, iparam6, iparam7, iparam18, iparam2, iparam4, iparam5, iparam15,
        iparam16;
    float gparam[2];
    int savesystem;
} vis_State;

/* life and definition. vis_StateDef(nument, parenttype, childtype,
   datatype): entities 1..nument of parent type SYS_NODE, SYS_ELEM,
   SYS_FACE, SYS_EDGE, SYS_PARTICLE or SYS_MODE; child type 0 one point per
   entity, SYS_NODE (1) one per element node, SYS_INTPNT (12) one per
   integration point (element, face and edge states read their points from
   the vis_GridFun set with vis_StateSetObject(VIS_GRIDFUN)). Values per
   point (nval): SYS_SCALAR 1, SYS_VECTOR 3, SYS_TENSOR 6 (xx yy zz xy yz
   zx), SYS_GENERALTENSOR 9, SYS_ELEMRESULT 8, SYS_SIXDOF 6,
   SYS_SCALARS + n n. */
vis_State* vis_StateBegin(void);
void vis_StateInit(vis_State* s);
void vis_StateTerm(vis_State* s);
void vis_StateEnd(vis_State* s);
int vis_StateError(vis_State* s);
void vis_StateDef(vis_State* s, int nument, int parenttype, int childtype, int datatype);
void vis_StateInq(vis_State* s, int* nument, int* parenttype, int* childtype, int* datatype);
void vis_StateCheck(vis_State* s, int nument, int parenttype, int childtype, int datatype,
                    int* ierr);

/* settings. Precision 2 single, 4 double storage, before values are
   set. Complex mode: SYS_COMPLEX_REAL, SYS_COMPLEX_IMAGINARY, or
   SYS_COMPLEX_REALIMAGINARY (reads hand out real, imaginary pairs: twice
   the numbers). Section: 0 all, n section n, -2 the last. Integer
   parameter 15 makes the extents skip all-zero entities. */
void vis_StatePre(vis_State* s, int ipre);
void vis_StateGetPre(vis_State* s, int* ipre);
void vis_StateSetObject(vis_State* s, int objecttype, void* object);
void vis_StateGetObject(vis_State* s, int objecttype, void** object);
void vis_StateSetHashTable(vis_State* s, int type, struct vsy_HashTable* table);
void vis_StateGetHashTable(vis_State* s, int type, struct vsy_HashTable** table);
void vis_StateSetParami(vis_State* s, int type, int iparam);
void vis_StateSetComplexMode(vis_State* s, int complexmode);
void vis_StateGetComplexMode(vis_State* s, int* complexmode);
void vis_StateGetComplex(vis_State* s, int* complex);
void vis_StateSetSection(vis_State* s, int section);
void vis_StateGetSection(vis_State* s, int* section);
void vis_StateSetSystem(vis_State* s, int system);
void vis_StateGetSystem(vis_State* s, int* system);
void vis_StateSetSystemType(vis_State* s, int systemtype);
void vis_StateGetSystemType(vis_State* s, int* systemtype);
void vis_StateSetEngStrain(vis_State* s, int flag);
void vis_StateGetEngStrain(vis_State* s, int* flag);
void vis_StateSetMagPhase(vis_State* s, int flag);
void vis_StateGetMagPhase(vis_State* s, int* flag);
void vis_StateSetIntData(vis_State* s, int flag);
void vis_StateGetIntData(vis_State* s, int* flag);
void vis_StateSetRotInterp(vis_State* s, int flag);
void vis_StateGetRotInterp(vis_State* s, int* flag);

/* derived quantities: what the reads hand out instead of what is stored.
   -1 or the data type itself: the stored values. Vectors 326..328 x, y, z,
   329 magnitude; tensors 331..336 components, 337 mean, 338 von Mises,
   339 octahedral shear, 341 maximum shear, 343..345 principal values,
   352 the three principal values as a vector; general tensors 361..369
   components; six-dof 411..416 components, 417/418 translation/rotation
   magnitude. vis_StateGetDeriveNum gives the numbers per point then. */
void vis_StateSetDerive(vis_State* s, int derive);
void vis_StateGetDerive(vis_State* s, int* derive);
void vis_StateGetDeriveNum(vis_State* s, int* nderive);
void vis_StateGetDeriveType(vis_State* s, int* derivetype);
/* point `point` of a block of nval-number points (floats for precision 2,
   doubles for 4) into nderive doubles */
void vis_StateDeriveValues(vis_State* s, int precision, const void* values, int point,
                           double* result);

/* storage. SetData(id, values): all the numbers of entity id (nval per
   point, points in element-node or integration-point order; real and
   imaginary interleaved in complex mode SYS_COMPLEX_REALIMAGINARY).
   SetDataArray(n, ids, values): the same for the n listed ids, values of
   ids[k] following those of ids[k - 1]; n 0 means every entity 1..nument
   in order; an entity whose first value has the bits of the integer -1 is
   left as it was. Data(nix, ix, values): the reads of the listed ids one
   after another; room per entity from vis_StateDataNum, for the worst
   entity from vis_StateDataMax (vis_stateops.h). DataStat: flags[k] 1 when
   ix[k] holds values. */
void vis_StateAlloc(vis_State* s);
void vis_StateClear(vis_State* s);
void vis_StateSetData(vis_State* s, int id, const float* values);
void vis_StateSetDatadv(vis_State* s, int id, const double* values);
void vis_StateSetDataArray(vis_State* s, int n, const int* ids, const float* values);
void vis_StateClearData(vis_State* s, int id);
void vis_StateDataStat(vis_State* s, int nix, const int* ix, int* flags);
void vis_StateDataStatElemEnt(vis_State* s, int id, int no, int* flag);
void vis_StateDataStatNum(vis_State* s, int* n);
void vis_StateDataNum(vis_State* s, int id, int* ndat, int* nchild, int* nsec);
void vis_StateData(vis_State* s, int nix, const int* ix, float* values);
void vis_StateDatadv(vis_State* s, int nix, const int* ix, double* values);
void vis_StateDataArraydv(vis_State* s, int n, const int* ids, double* values);

/* sections and layers */
void vis_StateSetDataSect(vis_State* s, int id, int nsecs);
void vis_StateDataSect(vis_State* s, int nix, const int* ix, int* nsecs);
void vis_StateGetSectioned(vis_State* s, int* sectioned);
void vis_StateSetDataLayPos(vis_State* s, int id, int laypos);
void vis_StateDataLayPos(vis_State* s, int nix, const int* ix, int* laypos);
void vis_StateSetDataLayers(vis_State* s, int id, const int* positions, const int* layernumbers);
void vis_StateDataLayers(vis_State* s, int id, int* positions, int* layernumbers);
void vis_StateGetLayered(vis_State* s, int* flag);
void vis_StateSameSect(vis_State* s, vis_State* other, int* differ);
void vis_StateCopySect(vis_State* s, vis_State* source);
void vis_StateSetSectArray(vis_State* s, const int* words, const int* layerlists);

/* faces and edges */
void vis_StateSetDataEnt(vis_State* s, int id, int n, const int* nos);
void vis_StateDataEnt(vis_State* s, int id, int* n, int* nos);
void vis_StateSetDataElemEnt(vis_State* s, int id, int no, const float* values);
void vis_StateSetDataElemEntdv(vis_State* s, int id, int no, const double* values);
void vis_StateDataElemEnt(vis_State* s, int type, int id, int no, float* values);
void vis_StateDataElemEntdv(vis_State* s, int type, int id, int no, double* values);
void vis_StateFaceNodeNum(vis_State* s, int id, int no, int* num);
void vis_ElemEntFromNumber(int mode, int shape, int number, int* no, int* type);
void vis_ElemEntNodes(int shape, int maxi, int maxj, int type, int no, int* n, int* positions,
                      int* fshape, int* fmaxi, int* mask);

/* element reads */
void vis_StateDataElemNode(vis_State* s, int id, int n, const int* nodes, float* values);
void vis_StateDataElemNodedv(vis_State* s, int id, int n, const int* nodes, double* values);
void vis_StateDataElem(vis_State* s, int id, float* values);
void vis_StateDataElemRST(vis_State* s, int id, const float rst[3], float* values);
void vis_StateInterpMatrix(int n, const float* weights, const float* matrices, float* result);
void vis_StateInterpMatrixdv(int n, const double* weights, const double* matrices,
                             double* result);
void vis_StateMapStart(double* minarray, int code, int index, int n, const double* source,
                       double* target);
void vis_StateMapAccum(double* minarray, int code, int index, int n, const double* source,
                       double* target, double weight);

#endif
