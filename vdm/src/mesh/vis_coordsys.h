/* vis_coordsys.h - one local coordinate system of a model.
 *
 * Layout of vis_CoordSys:
 *   ierr       SYS_ERROR code of the last failure
 *   type       1 rectangular .. 6 axial cylindrical (vsy_csystem.h)
 *   mode       1 three mesh nodes, 2 three points in a reference system,
 *              3 origin and triad given
 *   iop        triad option of modes 1 and 2 (vut_triadFromPoints kinds)
 *   resolve    1 while the transform object holds the current definition
 *   hashtable  systems by id (not owned), for references
 *   idtran, gridfun   node ids to indices and the mesh (not owned), mode 1
 *   gid        node ids of mode 1
 *   rcid       reference system of mode 2, 0 for global points
 *   A, B, C    points of mode 2 in the reference system's coordinates
 *   Origin, Triad   mode 3 definition; triad rows are the unit axes
 *   radius     major radius of the toroidal type
 *   idirs, xcs   coordinate surface: local coordinate idirs (1..3) equals
 *              xcs; idirs 0 means no surface
 *   orient     +1 or -1, sign of the surface normal
 *   csystem    transform object (owned); every conversion goes through it
 *   propset    property set (attached; owned only when ownprop is set)
 *   cid, name  own id and name (up to 80 characters, owned)
 *   inresolve  1 while this system is being resolved, so that a chain of
 *              references that returns to it is caught
 *   ownprop    1 when propset was made by vis_CoordSysCopy
 *
 * Angles pass through every operation in degrees. Single-precision point
 * and axes results of magnitude 1e-37 or less are given as 0.
 */
#ifndef VIS_COORDSYS_H
#define VIS_COORDSYS_H

#define VIS_COORDSYS 2100

struct vsy_CSystem;
struct vsy_HashTable;
struct vsy_PropSet;
struct vis_IdTran;
struct vis_GridFun;

typedef struct vis_CoordSys
{
    int ierr;
    int type;
    int mode;
    int iop;
    int resolve;
    struct vsy_HashTable* hashtable;
    struct vis_IdTran* idtran;
    struct vis_GridFun* gridfun;
    int gid[3];
    int rcid;
    double A[3];
    double B[3];
    double C[3];
    double Origin[3];
    double Triad[9];
    double radius;
    int idirs;
    double xcs;
    int orient;
    struct vsy_CSystem* csystem;
    struct vsy_PropSet* propset;
    int cid;
    char* name;
    int inresolve;
    int ownprop;
} vis_CoordSys;

vis_CoordSys* vis_CoordSysBegin(void);
void vis_CoordSysInit(vis_CoordSys* cs);
void vis_CoordSysTerm(vis_CoordSys* cs);
void vis_CoordSysEnd(vis_CoordSys* cs);
int vis_CoordSysError(vis_CoordSys* cs);
void vis_CoordSysCopy(vis_CoordSys* dst, vis_CoordSys* src);
void vis_CoordSysPrint(vis_CoordSys* cs);
void vis_CoordSysSetObject(vis_CoordSys* cs, int objecttype, void* object);
void vis_CoordSysGetObject(vis_CoordSys* cs, int objecttype, void** object);
void vis_CoordSysSetId(vis_CoordSys* cs, int cid);
void vis_CoordSysGetId(vis_CoordSys* cs, int* cid);
void vis_CoordSysSetName(vis_CoordSys* cs, const char* name);
/* name holds at least 81 characters */
void vis_CoordSysGetName(vis_CoordSys* cs, char* name);
void vis_CoordSysGetCSystem(vis_CoordSys* cs, struct vsy_CSystem** csystem);

/* definition */
void vis_CoordSysDef(vis_CoordSys* cs, int type);
void vis_CoordSysInq(vis_CoordSys* cs, int* type);
void vis_CoordSysSetGids(vis_CoordSys* cs, int iop, int gid1, int gid2, int gid3);
void vis_CoordSysSetPoints(vis_CoordSys* cs, int iop, const float a[3], const float b[3],
                           const float c[3], int rcid);
void vis_CoordSysSetPointsdv(vis_CoordSys* cs, int iop, const double a[3], const double b[3],
                             const double c[3], int rcid);
void vis_CoordSysSetOriginTriad(vis_CoordSys* cs, const double origin[3], const double triad[9]);
void vis_CoordSysSetOriginTriadf(vis_CoordSys* cs, const float origin[3], const float triad[9]);
void vis_CoordSysSetOriginVectors(vis_CoordSys* cs, const float origin[3], const float first[3],
                                  const float second[3]);
void vis_CoordSysSetOriginVectorsdv(vis_CoordSys* cs, const double origin[3],
                                    const double first[3], const double second[3]);
void vis_CoordSysSetOriginNormal(vis_CoordSys* cs, const float origin[3], const float n[3]);
void vis_CoordSysSetOriginNormaldv(vis_CoordSys* cs, const double origin[3], const double n[3]);
void vis_CoordSysSetOriginRotation(vis_CoordSys* cs, const float origin[3], const float angles[3]);
void vis_CoordSysSetOriginRotationdv(vis_CoordSys* cs, const double origin[3],
                                     const double angles[3]);
void vis_CoordSysSetRadius(vis_CoordSys* cs, float radius);
void vis_CoordSysSetRadiusdv(vis_CoordSys* cs, double radius);
void vis_CoordSysGetRadiusdv(vis_CoordSys* cs, double* radius);
void vis_CoordSysSetSurface(vis_CoordSys* cs, int idir, float xcs);
void vis_CoordSysSetSurfacedv(vis_CoordSys* cs, int idir, double xcs);
void vis_CoordSysGetSurfacedv(vis_CoordSys* cs, int* idir, double* xcs);
void vis_CoordSysSetSurfaceOrient(vis_CoordSys* cs, int sign);
void vis_CoordSysGetSurfaceOrient(vis_CoordSys* cs, int* sign);
void vis_CoordSysResolve(vis_CoordSys* cs, int* resolved);
void vis_CoordSysTransformdv(vis_CoordSys* cs, const double point[3], const double m[9]);

/* queries, on the transform object */
void vis_CoordSysGetOriginTriad(vis_CoordSys* cs, double origin[3], double triad[9]);
void vis_CoordSysGetOriginTriadf(vis_CoordSys* cs, float origin[3], float triad[9]);
void vis_CoordSysGetOriginRotation(vis_CoordSys* cs, float origin[3], float angles[3]);
void vis_CoordSysGetOriginRotationdv(vis_CoordSys* cs, double origin[3], double angles[3]);
void vis_CoordSysTriad(vis_CoordSys* cs, const double x[3], double triad[9]);
void vis_CoordSysTriadf(vis_CoordSys* cs, const float x[3], float triad[9]);
void vis_CoordSysRotation(vis_CoordSys* cs, const float x[3], float angles[3]);
void vis_CoordSysRotationdv(vis_CoordSys* cs, const double x[3], double angles[3]);
void vis_CoordSysGlobalToLocal(vis_CoordSys* cs, const float x[3], float xl[3]);
void vis_CoordSysGlobalToLocaldv(vis_CoordSys* cs, const double x[3], double xl[3]);
void vis_CoordSysLocalToGlobal(vis_CoordSys* cs, const float xl[3], float x[3]);
void vis_CoordSysLocalToGlobaldv(vis_CoordSys* cs, const double xl[3], double x[3]);
/* x is the global point where the local axes are taken; tensors are
   xx, yy, zz, xy, yz, zx; matrices nine values by rows */
void vis_CoordSysVecLocalToGlobal(vis_CoordSys* cs, const float x[3], const float v[3], float w[3]);
void vis_CoordSysVecLocalToGlobaldv(vis_CoordSys* cs, const double x[3], const double v[3],
                                    double w[3]);
void vis_CoordSysVecGlobalToLocal(vis_CoordSys* cs, const float x[3], const float v[3], float w[3]);
void vis_CoordSysVecGlobalToLocaldv(vis_CoordSys* cs, const double x[3], const double v[3],
                                    double w[3]);
void vis_CoordSysTenLocalToGlobal(vis_CoordSys* cs, const float x[3], const float s[6], float t[6]);
void vis_CoordSysTenLocalToGlobaldv(vis_CoordSys* cs, const double x[3], const double s[6],
                                    double t[6]);
void vis_CoordSysTenGlobalToLocal(vis_CoordSys* cs, const float x[3], const float s[6], float t[6]);
void vis_CoordSysTenGlobalToLocaldv(vis_CoordSys* cs, const double x[3], const double s[6],
                                    double t[6]);
void vis_CoordSysMatLocalToGlobal(vis_CoordSys* cs, const float x[3], const float s[9], float t[9]);
void vis_CoordSysMatLocalToGlobaldv(vis_CoordSys* cs, const double x[3], const double s[9],
                                    double t[9]);
void vis_CoordSysMatGlobalToLocal(vis_CoordSys* cs, const float x[3], const float s[9], float t[9]);
void vis_CoordSysMatGlobalToLocaldv(vis_CoordSys* cs, const double x[3], const double s[9],
                                    double t[9]);

/* coordinate surface; need vis_CoordSysSetSurface first */
void vis_CoordSysOnSurfacedv(vis_CoordSys* cs, const double x[3], const double n[3], int* on,
                             double scale);
void vis_CoordSysSurfaceProjectdv(vis_CoordSys* cs, const double x[3], double xs[3]);
void vis_CoordSysSurfaceNormaldv(vis_CoordSys* cs, const double x[3], double n[3]);
void vis_CoordSysDevelopQuaddv(vis_CoordSys* cs, const double x[4][3], double u[4][3],
                               double* err1, double* err2);
/* the angle components of xl may be raised by 360 in place */
void vis_CoordSysInterpolatedv(vis_CoordSys* cs, double xl[2][3], double xo[3], double t);

#endif
