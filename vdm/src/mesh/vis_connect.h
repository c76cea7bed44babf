/* vis_connect.h - the reading kit's mesh: nodes with coordinates, elements
 * with shape, orders and node lists, per-entity values and node-element
 * adjacency.
 *
 * Layout of vis_Connect (nodes and elements count from 1; every per-node
 * and per-element array has one unused entry 0):
 *   ierr         SYS_ERROR code of the last failure
 *   pre          2 single, 4 double precision coordinates
 *   mode         0 static storage, 1 dynamic (live lists both ways)
 *   numelem, numface, numedge, numnode   highest indices defined
 *   maxelemnode  largest element node count so far
 *   maxnodeelem  longest node list of the kernel
 *   nodecap      nodes the coordinate blocks hold
 *   cfill        nodes 1..cfill whose coordinate places hold values (set or
 *                zeroed); places above it are not initialised and read as
 *                the origin
 *   elemcap      places of the per-element arrays (elemcap + 1 each)
 *   defnode, defelem   counts given to vis_ConnectDef
 *   ndim         0 derive, else 1..3
 *   gridfun      attached query table (not owned): when set, queries ask it
 *   state        attached coordinate state (not owned)
 *   elemnorm, elemtang   face normals and edge tangents (element data,
 *                owned), made on the first set
 *   owngf        table made over this mesh, freed with it
 *   numpart, partcap, partids, partnames   named parts in naming order
 *   numijk, ijkcap, ijkids, ijks            part IJK extents, same order
 *   nodeassoc, elemassoc   45 value tables each, made on first use; type 0
 *                is made by vis_ConnectDef
 *   edgeassoc, faceassoc   45 tables each of (edge or face number, value)
 *                pairs per element, made on first use
 *   kernnode     nodes the kernel was built for
 *   nodeelem, nodeelempntr, nodeelemsize   kernel: elements of node n are
 *                nodeelem[nodeelempntr[n] .. nodeelempntr[n + 1] - 1],
 *                ascending; it exists while nodeelem does
 *   polyface, polyfacepntr   per polyhedron: the start of each face loop
 *                and then its connectivity length
 *   redefine     integer parameter 22: redefinition allowed
 *   elemshap     shape per element, -1 for an empty place
 *   elemmaxi, elemmaxj, elemmaxk   orders; made by the first non-zero order
 *   blkcap, blklng, totcap, totlng, elnoix, elempos, numblk, blkstart
 *                connectivity in blocks of 65536 elements: element id lies
 *                in block (id - 1) >> 16 at elnoix[b] + elempos[id], and
 *                at blkstart[b] + elempos[id] in the concatenation
 *   elnosize     node count per element
 *   elemheld     per-element places past numelem that hold values (see
 *                the end of the struct)
 *   coords, coordd, numcblk   coordinate blocks of csize nodes (floats or
 *                doubles, never both); one block until csize reaches 65536
 *   carena, carenablk   one allocation holding the first carenablk blocks
 *                of a mesh declared with more nodes than a block holds;
 *                blocks from carenablk on are allocations of their own
 *   eipsize, lngeip, eipind   integration points per element, their total
 *                and starts (eipind current while eipvalid)
 *   nodetran, elemtran   user id to index, built on first lookup
 *   workcap, work1, work2, bufcap, buf   scratch for element node lists;
 *                shared, so even queries are single-threaded
 *   tolerance, arclength   real parameters 16 and 31
 *   featangle .. gseedgroup   group parameters (vis_connectgroup.h), with
 *                tolerance and arclength in their stored order; the seed
 *                group is not owned
 *   exactface    integer parameter 27
 *   cshift, csize  coordinate block shift and size (2^cshift)
 *   normal       real vector parameter 32
 *   regiontype   integer parameter 34
 *   nocheck      1 while the topology query accepts any index
 *   elemnode, nodeelemv   dynamic mode: node list of each element and the
 *                ascending element list of each node
 *   nodeuse, nodefree, elemuse, elemfree   dynamic mode: numbers in use
 *                and numbers freed for reuse
 *   gennode, genelem   offsets of the next generated numbers
 *   numtranselem, transelem, numtransedge, transedge   the element and
 *                element-edge value types that vis_ConnectTransferElemAssoc
 *                carries into this mesh
 *   workvec      value buffer of the association copies, made on demand
 */
#ifndef VIS_CONNECT_H
#define VIS_CONNECT_H

#include <stdint.h>

#define VIS_CONNECT 2080
/* association type of part identifiers */
#define VIS_PARTID 3

#ifndef SYS_NODE
#define SYS_NODE 1
#endif
#ifndef SYS_ELEM
#define SYS_ELEM 4
#endif

struct vis_GridFun;
struct vis_State;
struct vis_ElemDat;
struct vis_Assoc;
struct vis_CHash;
struct vis_IdTran;
struct vis_Group;
struct vsy_CVect;
struct vsy_BitVec;
struct vsy_HeapInd;
struct vsy_IntVec;

typedef struct vis_Connect
{
    int ierr;
    int pre;
    int mode;
    int numelem;
    int numface;
    int numedge;
    int numnode;
    int maxelemnode;
    int maxnodeelem;
    int nodecap;
    int cfill;
    int elemcap;
    int defnode;
    int defelem;
    int ndim;
    struct vis_GridFun* gridfun;
    struct vis_State* state;
    struct vis_ElemDat* elemnorm;
    struct vis_ElemDat* elemtang;
    struct vis_GridFun* owngf;
    int numpart;
    int partcap;
    int* partids;
    char (*partnames)[81];
    int numijk;
    int ijkcap;
    int* ijkids;
    int (*ijks)[3];
    struct vis_Assoc* nodeassoc[45];
    struct vis_Assoc* elemassoc[45];
    struct vis_CHash* edgeassoc[45];
    struct vis_CHash* faceassoc[45];
    int kernnode;
    int* nodeelem;
    int64_t* nodeelempntr;
    int* nodeelemsize;
    short* polyface;
    int64_t* polyfacepntr;
    int redefine;
    signed char* elemshap;
    int* elemmaxi;
    int* elemmaxj;
    short* elemmaxk;
    int* blkcap;
    int* blklng;
    int64_t totcap;
    int64_t totlng;
    int** elnoix;
    int* elempos;
    int numblk;
    int64_t* blkstart;
    int* elnosize;
    float** coords;
    double** coordd;
    int numcblk;
    void* carena;
    int carenablk;
    int* eipsize;
    int64_t lngeip;
    int64_t* eipind;
    int eipvalid;
    struct vis_IdTran* nodetran;
    struct vis_IdTran* elemtran;
    int workcap;
    int* work1;
    int* work2;
    int bufcap;
    int* buf;
    float featangle;
    float featcos;
    int gflag4;
    int gflag33;
    float tolerance;
    float arclength;
    int gassoctype;
    int gassocval;
    int gshape;
    int gdim;
    float gbox[6];
    float gview[16];
    int gstride;
    int goffset;
    int gcount;
    float gcurvature;
    int gflag26;
    float gcellsize;
    int gseednode;
    int gseedelem;
    int gseededge;
    int gseedface;
    struct vis_Group* gseedgroup;
    int exactface;
    int cshift;
    int csize;
    double normal[3];
    int regiontype;
    int nocheck;
    struct vsy_CVect* elemnode;
    struct vsy_CVect* nodeelemv;
    struct vsy_BitVec* nodeuse;
    struct vsy_HeapInd* nodefree;
    struct vsy_BitVec* elemuse;
    struct vsy_HeapInd* elemfree;
    int gennode;
    int genelem;
    int numtranselem;
    int transelem[45];
    int numtransedge;
    int transedge[45];
    struct vsy_IntVec* workvec;
    /* the topology of the last element appended through the general path,
       its node count (0: none yet) and first value, for the next calls of
       the same: fastshape, fastmaxi, fastmaxj, fastmaxk, fastndim as given */
    int fastshape, fastmaxi, fastmaxj, fastmaxk, fastndim;
    int fastn, fastzero;
    /* The append run (vis_connect.cpp): the last index the short path may
       take (0: no run; while there is one, element numelem is the one it
       appended last), that element's node places while they wait for its
       nodes (NULL once written), and the run's block with the length it
       had when blkstart and totlng were last brought up to it; dropped by
       whatever moves or frees connectivity storage */
    int fastlimit;
    int* fastplace;
    int fastblk, fastlng;
    /* the per-element arrays hold values (set or unset) at 0 .. the larger
       of elemheld and numelem; places above it up to elemcap are not
       initialised yet */
    int elemheld;
} vis_Connect;

/* Where node id's three coordinates lie (floats for pre 2, doubles for
   pre 4); NULL for a node never set or past the storage, which reads as the
   origin. The one rule of every reader of the coordinate blocks. */
inline const void* vis_ConnectCoordsPlace(const vis_Connect* c, int id)
{
    const bool held = c->pre == 2 ? c->coords != nullptr : c->coordd != nullptr;
    if (!held || id > c->nodecap || id > c->cfill)
        return nullptr;
    const int b = (id - 1) >> c->cshift;
    const long p = 3L * ((id - 1) - (b << c->cshift));
    return c->pre == 2 ? (const void*)(c->coords[b] + p) : (const void*)(c->coordd[b] + p);
}

/* Ids and arrays. Nodes and elements are numbered from 1 (index 0 is never
 * used); arrays handed in or out are plain C arrays counted from 0, so the
 * entry for node or element id sits at [id - 1] unless a function says
 * otherwise. Entity type codes: 1 nodes (SYS_NODE), 2 edges, 3 faces,
 * 4 elements (SYS_ELEM). Failures set the code read by vis_ConnectError
 * (which clears it) and go to the kit's error reporter. */

/* life cycle, counts, precision. vis_ConnectDef declares the expected node
   and element counts and empties the mesh; vis_ConnectPre (2 single, 4
   double precision coordinates) must come before any node is set.
   vis_ConnectNumber: type 1 nodes, 4 elements (2, 3 give 0); the counts
   are the highest ids defined. vis_ConnectGetInteger type 1: 1 while the
   node-element kernel exists. */
vis_Connect* vis_ConnectBegin(void);
void vis_ConnectInit(vis_Connect* c);
void vis_ConnectTerm(vis_Connect* c);
void vis_ConnectEnd(vis_Connect* c);
int vis_ConnectError(vis_Connect* c);
void vis_ConnectDef(vis_Connect* c, int numnode, int numelem);
void vis_ConnectPre(vis_Connect* c, int ipre);
void vis_ConnectInqPre(vis_Connect* c, int* ipre);
void vis_ConnectGetPre(vis_Connect* c, int* ipre);
void vis_ConnectNumber(vis_Connect* c, int type, int* num);
void vis_ConnectInq(vis_Connect* c, int* numnode, int* numelem);
void vis_ConnectGetInteger(vis_Connect* c, int type, int* ivalue);

/* coordinates, three per node. Set and Coords take ids; x[k] belongs to
   ix[k]. The Array forms cover nodes 1..n (1..numnode when reading), node
   id at x[id - 1]; SetCoordsArray fills empty storage only. */
void vis_ConnectSetCoords(vis_Connect* c, int id, const float x[3]);
void vis_ConnectSetCoordsdv(vis_Connect* c, int id, const double x[3]);
/* SetCoordsRange: nodes first .. first + n - 1 from x[0 .. n - 1], the
   same as n SetCoords calls, at less cost per node */
void vis_ConnectSetCoordsRange(vis_Connect* c, int first, int n, const float (*x)[3]);
void vis_ConnectSetCoordsRangedv(vis_Connect* c, int first, int n, const double (*x)[3]);
void vis_ConnectSetCoordsArray(vis_Connect* c, int n, float (*x)[3]);
void vis_ConnectSetCoordsArraydv(vis_Connect* c, int n, double (*x)[3]);
void vis_ConnectCoords(vis_Connect* c, int nix, const int* ix, float (*x)[3]);
void vis_ConnectCoordsdv(vis_Connect* c, int nix, const int* ix, double (*x)[3]);
void vis_ConnectCoordsArray(vis_Connect* c, float (*x)[3]);
void vis_ConnectCoordsArraydv(vis_Connect* c, double (*x)[3]);

/* part names and IJK; name buffers hold 81 characters */
void vis_ConnectSetPartName(vis_Connect* c, int partid, const char* name);
void vis_ConnectPartName(vis_Connect* c, int partid, char* name);
void vis_ConnectNumPartName(vis_Connect* c, int* num);
void vis_ConnectNthPartName(vis_Connect* c, int n, int* partid, char* name);
void vis_ConnectSetPartIJK(vis_Connect* c, int partid, const int ijk[3]);
void vis_ConnectPartIJK(vis_Connect* c, int partid, int ijk[3]);
void vis_ConnectNumPartIJK(vis_Connect* c, int* num);
void vis_ConnectNthPartIJK(vis_Connect* c, int n, int* partid, int ijk[3]);

/* dimension, parameters, attached objects.
   SetParamf: 16 tolerance (0.0001), 31 arc piece length (1.0).
   SetParami: 22 topology may be redefined (0), 27 exact face match in
   adjacency (0), 34 region association type (0).
   SetParamfv: 32 projection-plane normal (0, 0, 1).
   SetObject: VIS_GRIDFUN (2070) answer queries through a table (static
   mode only), VIS_STATE (2090) take coordinates from a node state. */
void vis_ConnectSetDimension(vis_Connect* c, int ndim);
void vis_ConnectGetDimension(vis_Connect* c, int* ndim);
void vis_ConnectSetParamf(vis_Connect* c, int type, float fparam);
void vis_ConnectSetParami(vis_Connect* c, int type, int iparam);
void vis_ConnectSetParamfv(vis_Connect* c, int type, const float fv[3]);
void vis_ConnectGetObject(vis_Connect* c, int objecttype, void** object);
void vis_ConnectSetObject(vis_Connect* c, int objecttype, void* object);

/* user ids (type-10 values) to indices */
void vis_ConnectNodeIndex(vis_Connect* c, int id, int* index);
void vis_ConnectNodeIndices(vis_Connect* c, int n, const int* ids, int* indices);
void vis_ConnectElemIndex(vis_Connect* c, int id, int* index);
void vis_ConnectElemIndices(vis_Connect* c, int n, const int* ids, int* indices);
void vis_ConnectNodeExists(vis_Connect* c, int id, int* flag);
void vis_ConnectElemExists(vis_Connect* c, int id, int* flag);

/* storage mode: 0 static, 1 dynamic; deletion and number generation need
   the dynamic mode */
void vis_ConnectMode(vis_Connect* c, int type);
void vis_ConnectDelNode(vis_Connect* c, int id);
void vis_ConnectDelElem(vis_Connect* c, int id);
void vis_ConnectGenNode(vis_Connect* c, int* id);
void vis_ConnectGenElem(vis_Connect* c, int* id);

/* work arrays sized from the mesh */
void vis_ConnectAllocElemNode(vis_Connect* c, int n, int size, void** p);
void vis_ConnectFreeElemNode(vis_Connect* c, void* p);
void vis_ConnectAllocNodeElem(vis_Connect* c, int n, int size, void** p);
void vis_ConnectFreeNodeElem(vis_Connect* c, void* p);

/* element topology and connectivity.
   SetTopology(index, shape, maxi, maxj, maxk): shape SYS_SHAPE_POINT ..
   SYS_SHAPE_POLYHEDRON (0..9, -1 empty); maxi nodes along an edge (0 or 2
   linear, 3 quadratic, 4 cubic; for polygons and polyhedra the length of
   the loop list); maxj 0 for nodes on edges only, else the nodes of a full
   grid in the second direction; maxk likewise in the third.
   SetElemNode(id, ix): the element's node ids, as many as its topology
   asks for. ElemNode(id, nix, ix): ix needs room for vis_ConnectMaxElemNode
   ints. Entity queries take type 1 node, 2 edge, 3 face (4 the whole
   element for ElemCon, ElemCnn, ElemCorn) and a 1-based number no;
   ElemCnn and ElemCorn answer 1-based positions in the connectivity.
   The whole-mesh Array queries fill one entry per element 1..numelem
   (OrderArray and MIJKArray three ints each); ElemNodeArray the
   concatenated connectivity, LngElemNode ints long. */
void vis_ConnectSetTopology(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk);
void vis_ConnectSetElemNode(vis_Connect* c, int id, const int* ix);
void vis_ConnectSetNumEIP(vis_Connect* c, int index, int numeip);
void vis_ConnectPolyAll(vis_Connect* c);
void vis_ConnectTopology(vis_Connect* c, int id, int* shape, int* maxi, int* maxj, int* maxk);
void vis_ConnectElemNode(vis_Connect* c, int id, int* nix, int* ix);
void vis_ConnectElemNodePtr(vis_Connect* c, int id, int* nix, int** ptr);
void vis_ConnectNumElemNode(vis_Connect* c, int id, int* nix);
void vis_ConnectElemNum(vis_Connect* c, int type, int id, int* num);
void vis_ConnectElemTopo(vis_Connect* c, int type, int id, int no, int* shape, int* maxi,
                         int* maxj);
void vis_ConnectElemCon(vis_Connect* c, int type, int id, int no, int* nix, int* ix);
void vis_ConnectElemCnn(vis_Connect* c, int type, int id, int no, int* nix, int* ix);
void vis_ConnectElemCorn(vis_Connect* c, int type, int id, int no, int* nix, int* ix);
void vis_ConnectElemEdgeNo(vis_Connect* c, const int ix2[2], int id, int* no);
void vis_ConnectNumEIP(vis_Connect* c, int id, int* numeip);
void vis_ConnectIndEIP(vis_Connect* c, int index, int64_t* ind);
void vis_ConnectLngEIP(vis_Connect* c, int64_t* lng);
void vis_ConnectMaxElemNode(vis_Connect* c, int* maxelemnode);
void vis_ConnectLngElemNode(vis_Connect* c, int64_t* lng);
void vis_ConnectIndElemNode(vis_Connect* c, int id, int* ind);
void vis_ConnectIndElemNodeLong(vis_Connect* c, int id, int64_t* ind);
void vis_ConnectShapeArray(vis_Connect* c, int* shapes);
void vis_ConnectOrderArray(vis_Connect* c, int* orders);
void vis_ConnectMIJKArray(vis_Connect* c, int* orders);
void vis_ConnectNumElemNodeArray(vis_Connect* c, int* nums);
void vis_ConnectElemNodeArray(vis_Connect* c, int* ix);

/* node-element kernel and adjacency (static storage). vis_ConnectKernel
   (its flag is ignored) must run before the node-to-element queries; any
   connectivity change drops it. NodeElem and ElemAdj need room for
   vis_ConnectMaxNodeElem entries, NodeNode for that many times
   vis_ConnectMaxElemNode. ElemAdj(type, id, no): elements other than id
   sharing node (type 1), edge (2) or face (3) no of element id. */
void vis_ConnectKernel(vis_Connect* c, int flag);
void vis_ConnectMaxNodeElem(vis_Connect* c, int* num);
void vis_ConnectNumNodeElem(vis_Connect* c, int id, int* num);
void vis_ConnectNodeElem(vis_Connect* c, int id, int* num, int* ix);
void vis_ConnectNodeNode(vis_Connect* c, int id, int* num, int* ix);
void vis_ConnectNodesElem(vis_Connect* c, int n, const int* ix, int* num, int* elems);
void vis_ConnectElemAdj(vis_Connect* c, int type, int id, int no, int* num, int* elems);
void vis_ConnectElemEntNode(vis_Connect* c, int type, int id, int no, int* num, int* elems);
void vis_ConnectNodeNodeEdge(vis_Connect* c, int id, int* num, int* ix);
void vis_ConnectElemAdjEnt(vis_Connect* c, int type, int id, int no, int* num, int* elems,
                           int* ents);

/* node and element values (associations), types 0..44: 0 entity type,
   1 material, 2 property, 3 part (VIS_PARTID), 4 coordinate system,
   5 color, 6 blanking, 10 user id, 33..36 geometry vertex, edge, face,
   body, 43 superelement, ... Set replaces the first value, Add appends one,
   Uni appends one not yet held. NodeAssoc/ElemAssoc(type, n, ix, aids):
   first value of each listed id, aids[k] for ix[k]. The Array forms hold
   one first value per entity 1..n, entity id at aids[id - 1]. */
void vis_ConnectSetNodeAssoc(vis_Connect* c, int type, int index, int aid);
void vis_ConnectAddNodeAssoc(vis_Connect* c, int type, int index, int aid);
void vis_ConnectDelNodeAssoc(vis_Connect* c, int type, int index);
void vis_ConnectNumNodeAssoc(vis_Connect* c, int type, int index, int* num);
void vis_ConnectAllNodeAssoc(vis_Connect* c, int type, int index, int* num, int* aids);
void vis_ConnectAnyNodeAssoc(vis_Connect* c, int type, int* flag);
void vis_ConnectNodeAssoc(vis_Connect* c, int type, int n, const int* ix, int* aids);
void vis_ConnectSetElemAssoc(vis_Connect* c, int type, int index, int aid);
void vis_ConnectAddElemAssoc(vis_Connect* c, int type, int index, int aid);
void vis_ConnectDelElemAssoc(vis_Connect* c, int type, int index);
void vis_ConnectNumElemAssoc(vis_Connect* c, int type, int index, int* num);
void vis_ConnectAllElemAssoc(vis_Connect* c, int type, int index, int* num, int* aids);
void vis_ConnectAnyElemAssoc(vis_Connect* c, int type, int* flag);
void vis_ConnectElemAssoc(vis_Connect* c, int type, int n, const int* ix, int* aids);
void vis_ConnectUniNodeAssoc(vis_Connect* c, int type, int index, int aid);
void vis_ConnectUniElemAssoc(vis_Connect* c, int type, int index, int aid);
void vis_ConnectSetNodeAssocArray(vis_Connect* c, int type, int n, const int* aids);
void vis_ConnectNodeAssocArray(vis_Connect* c, int type, int* aids);
void vis_ConnectSetElemAssocArray(vis_Connect* c, int type, int n, const int* aids);
void vis_ConnectElemAssocArray(vis_Connect* c, int type, int* aids);

/* values of element edges (enttype 2) and faces (enttype 3) */
void vis_ConnectSetElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int aid);
void vis_ConnectAddElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int aid);
void vis_ConnectUniElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int aid);
void vis_ConnectDelElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no);
void vis_ConnectNumElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int* num);
void vis_ConnectAllElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int* num,
                                int* aids);
void vis_ConnectAnyElemEntAssoc(vis_Connect* c, int type, int enttype, int* flag);
void vis_ConnectElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int* aid);

/* removes merged nodes and renumbers the rest (static storage) */
void vis_ConnectMergeNodes(vis_Connect* c, struct vis_IdTran* idtran);

/* fills gf with this mesh's own queries */
void vis_ConnectGridFun(vis_Connect* c, struct vis_GridFun* gf);

#include "vis_connectext.h"
#include "vis_connectmesh.h"

/* 1 when the mesh's storage is whole (see vis_connect.cpp), else 0 */
int vis_ConnectIsValid(vis_Connect* c);

/* Whole runs at a time, for readers that know a block of the mesh at once.
   Reserve makes room for nodes up to numnode and elements up to numelem
   (static storage; nothing else changes: counts, contents and the counts
   given to vis_ConnectDef stay). SetElemRange: elements first .. first +
   n - 1 of one topology (SetTopology's arguments), their node lists one
   after another in ix; SetElemAssocRange: value aid for elements first ..
   first + n - 1. Each does what n single calls would, at less cost per
   element. */
void vis_ConnectReserve(vis_Connect* c, int numnode, int numelem);
void vis_ConnectSetElemRange(vis_Connect* c, int first, int n, int shape, int maxi, int maxj,
                             int maxk, const int* ix);
void vis_ConnectSetElemAssocRange(vis_Connect* c, int type, int first, int n, int aid);
/* SetNodeAssocValues, SetElemAssocValues: value aids[k] for entity first +
   k, k from 0 to n - 1; what n single Set calls would do. */
void vis_ConnectSetNodeAssocValues(vis_Connect* c, int type, int first, int n, const int* aids);
void vis_ConnectSetElemAssocValues(vis_Connect* c, int type, int first, int n, const int* aids);
/* SetElemGrid: from element first on, the cells of a structured grid of
   ni x nj x nk points, i fastest: shape SYS_SHAPE_LINE the ni - 1 lines
   of its first row, SYS_SHAPE_QUADRILATERAL the quadrilaterals of its
   first layer, SYS_SHAPE_HEXAHEDRON all its hexahedra; the cell with
   first point p (from 0) takes p, p + 1, p + 1 + ni, p + ni and, for a
   hexahedron, the same four plus ni * nj. Grid point q is mesh node
   map[q], or offset + q + 1 when map is NULL. The same as SetElemRange
   with those node lists. */
void vis_ConnectSetElemGrid(vis_Connect* c, int first, int shape, int ni, int nj, int nk,
                            int offset, const int* map);

#endif
