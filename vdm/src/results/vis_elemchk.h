/* vis_elemchk.h - measures of single elements of a mesh read through a
 * vis_GridFun: 29 check types, energy error estimates with the element
 * sizes they call for, neighbour checks and node weights over faces.
 *
 * Layout of vis_ElemChk:
 *   ierr      SYS_ERROR code of the last failure
 *   reduced   integer parameter 1: 0 full, other reduced integration
 *   type      per check type, on when exactly 1
 *   gridfun   the mesh's query table (not owned)
 *   target    real parameter 1, target relative error (0.1)
 *   cmin      real parameter 2, smallest size factor (0)
 */
#ifndef VIS_ELEMCHK_H
#define VIS_ELEMCHK_H

/* Check types: the 29 places of the values array of vis_ElemChkDatadv.
 * Integration-point checks (at the points of the element's rule, full or
 * reduced by integer parameter 1):
 *   SIZE       length, area or volume: sum of weight times det J
 *   JACRATIO   largest over smallest det J of the points (0 when the
 *              smallest is 0); JACMIN the smallest det J
 *   ASPECT     largest ratio of the natural tangent lengths; SKEW largest
 *              departure in degrees of the angles between them from the
 *              ideal (90, or 60 for triangles and tetrahedra)
 *   AXISCHANGE largest angle between the tangents of two points
 *   CENTROIDX/Y/Z  the centre of volume, all three together
 *   CHARSIZE   characteristic size from det J of the last point
 * Shape checks from corners, edges and faces: TAPER, CORNERROT, CIRCUMRATIO,
 *   ANGLEMIN/ANGLEMAX corner angles in degrees, WARP (WARPSPLIT from the
 *   diagonal splits), HEIGHTRATIO, CORNERJAC the smallest Jacobian
 *   determinant at a corner, unscaled (0.125 for a unit cube: the natural
 *   cube spans -1..1), DIHEDMIN/DIHEDMAX, FACEORIENT, EDGEMIN/EDGEMAX,
 *   FACESKEW, MIDSIDE, CORNERVOLUME; DIMENSION and ORDER of the element.
 * Only the checks switched on (vis_ElemChkSetType, flag exactly 1) are
 * computed; the others read 0. */
#define SYS_ELEMCHK_SIZE 0
#define SYS_ELEMCHK_JACRATIO 1
#define SYS_ELEMCHK_JACMIN 2
#define SYS_ELEMCHK_ASPECT 3
#define SYS_ELEMCHK_TAPER 4
#define SYS_ELEMCHK_SKEW 5
#define SYS_ELEMCHK_CORNERROT 6
#define SYS_ELEMCHK_AXISCHANGE 7
#define SYS_ELEMCHK_CIRCUMRATIO 8
#define SYS_ELEMCHK_ANGLEMIN 9
#define SYS_ELEMCHK_WARP 10
#define SYS_ELEMCHK_CENTROIDX 11
#define SYS_ELEMCHK_CENTROIDY 12
#define SYS_ELEMCHK_CENTROIDZ 13
#define SYS_ELEMCHK_HEIGHTRATIO 14
#define SYS_ELEMCHK_CORNERJAC 15
#define SYS_ELEMCHK_DIMENSION 16
#define SYS_ELEMCHK_ORDER 17
#define SYS_ELEMCHK_CHARSIZE 18
#define SYS_ELEMCHK_ANGLEMAX 19
#define SYS_ELEMCHK_DIHEDMIN 20
#define SYS_ELEMCHK_DIHEDMAX 21
#define SYS_ELEMCHK_FACEORIENT 22
#define SYS_ELEMCHK_EDGEMIN 23
#define SYS_ELEMCHK_EDGEMAX 24
#define SYS_ELEMCHK_WARPSPLIT 25
#define SYS_ELEMCHK_FACESKEW 26
#define SYS_ELEMCHK_MIDSIDE 27
#define SYS_ELEMCHK_CORNERVOLUME 28
#define SYS_ELEMCHK_MAX 29

struct vis_GridFun;
struct vis_State;
struct vis_Group;

typedef struct vis_ElemChk
{
    int ierr;
    int reduced;
    int type[SYS_ELEMCHK_MAX];
    struct vis_GridFun* gridfun;
    double target;
    double cmin;
} vis_ElemChk;

vis_ElemChk* vis_ElemChkBegin(void);
void vis_ElemChkInit(vis_ElemChk* p);
void vis_ElemChkTerm(vis_ElemChk* p);
void vis_ElemChkEnd(vis_ElemChk* p);
int vis_ElemChkError(vis_ElemChk* p);
void vis_ElemChkSetObject(vis_ElemChk* p, int objecttype, void* object);
/* type -1 sets every switch */
void vis_ElemChkSetType(vis_ElemChk* p, int type, int flag);
void vis_ElemChkGetType(vis_ElemChk* p, int type, int* flag);
void vis_ElemChkSetParami(vis_ElemChk* p, int type, int iparam);
void vis_ElemChkSetParamd(vis_ElemChk* p, int type, double dparam);

/* the 29 values of element index (1..number of elements of the attached
   vis_GridFun, VIS_GRIDFUN), 0 for checks switched off */
void vis_ElemChkDatadv(vis_ElemChk* p, int index, double* values);
void vis_ElemChkData(vis_ElemChk* p, int index, float* values);

/* largest warp of the quadrilateral faces: mode 0 from corner normals,
   1 from the diagonal splits */
void vis_ElemChkWarp(int mode, int shape, int maxi, int maxj, int maxk, const double x[][3],
                     double* warp);

/* strain and error energy per element from element-node stress and strain
   smoothed within each property */
void vis_ElemChkEnergy(vis_ElemChk* p, struct vis_State* stress, struct vis_State* strain,
                       struct vis_Group* group, struct vis_State* energy, struct vis_State* error);
/* new element sizes from the energies */
void vis_ElemChkAdapt(vis_ElemChk* p, struct vis_State* energy, struct vis_State* error,
                      struct vis_Group* group, struct vis_State* size);

/* largest ratio and difference of a scalar element value to its neighbours */
void vis_ElemChkRate(vis_ElemChk* p, struct vis_State* state, struct vis_Group* group, int index,
                     double rate[2]);
void vis_ElemChkRatef(vis_ElemChk* p, struct vis_State* state, struct vis_Group* group, int index,
                      float rate[2]);
/* unit normal of a surface element; bit e of flags for an edge e + 1 whose
   neighbour runs it the same way */
void vis_ElemChkNorm(vis_ElemChk* p, struct vis_Group* group, int index, double normal[3],
                     int* flags);
void vis_ElemChkNormf(vis_ElemChk* p, struct vis_Group* group, int index, float normal[3],
                      int* flags);
/* neighbouring tetrahedra whose far corner lies in the circumsphere; list
   holds room for 4 * (largest elements at a node) entries */
void vis_ElemChkDelaunay(vis_ElemChk* p, struct vis_Group* group, int index, int* num, int* list);
/* per node the integral of its squared shape function over flagged faces */
void vis_ElemChkFaceWeight(vis_ElemChk* p, struct vis_Group* group, struct vis_State* state);

#endif
