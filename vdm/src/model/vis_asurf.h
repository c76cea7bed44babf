/* vis_asurf.h - analytic surface: one rigid or contact surface given by
 * geometry. Types: 1 segments, 2 ruled segments, 3 revolved segments, 4
 * plane, 5 box, 6 sphere, 7 cylinder, 8 cone, 9 facets, 10 NURBS.
 *
 * Points, segments, facets and NURBS entries are numbered from 1 and set in
 * strictly rising order. A NURBS entry keeps offsets into the shared weight
 * and knot arrays; trims are id lists stored under their own ids.
 */
#ifndef VIS_ASURF_H
#define VIS_ASURF_H

struct vsy_HashTable;

/* vis_cpair.cpp accepts this same number, written there as the literal 2660, as a master entity
   type. Changing the value here means changing it in that file as well. */
#define VIS_ASURF 2660

/* Facet kinds and NURBS kinds both count from 1, so a bare kind value is ambiguous: 1 is a
   triangle on a facet surface and a line on a NURBS surface. Read it together with the surface
   type. */
#define ASURF_FACET_TRI 1
#define ASURF_FACET_PARATRI 2
#define ASURF_FACET_QUAD 3
#define ASURF_FACET_PARAQUAD 4
#define ASURF_NURBS_LINE 1
#define ASURF_NURBS_SURF 2

/* One record layout serves three sorts of item. The type of the owning surface decides which
   reading of kind applies and whether the NURBS sizes and offsets mean anything. */
typedef struct vis_ASurfEnt
{
    int kind; /* segment type, facet kind or NURBS kind */
    int nix;
    /* An offset rather than a pointer, so that it stays right if the id pool is moved by a
       reallocation. Code that turns it into a pointer must do so again after the pool has grown. */
    int ixoff; /* ids in the id pool */
    int nptu, nordu, nptv, nordv, ntrim;
    int woff, koff, troff;
} vis_ASurfEnt;

/* A flat record with room for every surface type at once, so the type field has to be looked at
   before the geometry fields are read. It holds raw pointers to its arrays, hence a plain struct
   assignment would leave two surfaces sharing the same memory. */
typedef struct vis_ASurf
{
    int ierr;
    int type;
    char* name;
    int numpnt;
    int numseg;
    int numnurbs;
    int numtrim;
    int numfacets;
    /* Coordinates are kept in double whichever setter is used. A point given through the float
       setter carries float precision only: 0.1f widens to about 0.1000000015, not to 0.1. */
    double* pts;
    int mpts;
    vis_ASurfEnt* ents; /* segments, facets or NURBS entries in id order */
    int ments;
    int* ids;
    int nids, mids;
    int nweight, nknot;
    double* weights;
    int mweights;
    double* knots;
    int mknots;
    /* The count comes first in each list, so a trim of the three ids 7, 8, 9 is held as the four
       ints 3, 7, 8, 9. */
    struct vsy_HashTable* trims; /* trim id -> int list: count, ids */
    int maxorder;
    double fillet;
    double a[3], b[3], c[3];
    double length, width, height;
    double radius, r2;
    double centre[3];
} vis_ASurf;

vis_ASurf* vis_ASurfBegin(void);
/* The struct is complete in this header, so a caller may declare a vis_ASurf by value and pass its
   address here, whereas vis_ASurfBegin hands back a pointer. */
void vis_ASurfInit(vis_ASurf* s);
void vis_ASurfTerm(vis_ASurf* s);
void vis_ASurfEnd(vis_ASurf* s);
int vis_ASurfError(vis_ASurf* s);
void vis_ASurfDef(vis_ASurf* s, int type);
void vis_ASurfInq(vis_ASurf* s, int* type);
void vis_ASurfSetName(vis_ASurf* s, const char* name);
void vis_ASurfGetName(vis_ASurf* s, char* name);

void vis_ASurfSetPoint(vis_ASurf* s, int id, const float x[3]);
void vis_ASurfSetPointdv(vis_ASurf* s, int id, const double x[3]);
/* The float getters narrow values that are held in double, so reading a point and setting it again
   through the float pair can change it. Use the dv pair where the digits must survive. */
void vis_ASurfGetPoint(vis_ASurf* s, int id, float x[3]);
void vis_ASurfGetPointdv(vis_ASurf* s, int id, double x[3]);
void vis_ASurfGetNumPoint(vis_ASurf* s, int* n);
void vis_ASurfSegSegment(vis_ASurf* s, int id, int segtype, const int* ix);
void vis_ASurfGetSegment(vis_ASurf* s, int id, int* segtype, int* ix);
void vis_ASurfGetNumSegment(vis_ASurf* s, int* n);
void vis_ASurfSetFillet(vis_ASurf* s, float r);
void vis_ASurfSetFilletdv(vis_ASurf* s, double r);
void vis_ASurfGetFillet(vis_ASurf* s, float* r);
void vis_ASurfGetFilletdv(vis_ASurf* s, double* r);

void vis_ASurfSetSegmentRule(vis_ASurf* s, const float a[3], const float b[3], const float c[3]);
void vis_ASurfSetSegmentRuledv(vis_ASurf* s, const double a[3], const double b[3], const double c[3]);
void vis_ASurfGetSegmentRule(vis_ASurf* s, float a[3], float b[3], float c[3]);
void vis_ASurfGetSegmentRuledv(vis_ASurf* s, double a[3], double b[3], double c[3]);
void vis_ASurfSetSegmentRev(vis_ASurf* s, const float a[3], const float b[3], const float c[3]);
void vis_ASurfSetSegmentRevdv(vis_ASurf* s, const double a[3], const double b[3], const double c[3]);
void vis_ASurfGetSegmentRev(vis_ASurf* s, float a[3], float b[3], float c[3]);
void vis_ASurfGetSegmentRevdv(vis_ASurf* s, double a[3], double b[3], double c[3]);
void vis_ASurfSetPlane(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float length,
                       float width);
void vis_ASurfSetPlanedv(vis_ASurf* s, const double a[3], const double b[3], const double c[3],
                         double length, double width);
void vis_ASurfGetPlane(vis_ASurf* s, float a[3], float b[3], float c[3], float* length, float* width);
void vis_ASurfGetPlanedv(vis_ASurf* s, double a[3], double b[3], double c[3], double* length,
                         double* width);
void vis_ASurfSetBox(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float length,
                     float width, float height);
void vis_ASurfSetBoxdv(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double length,
                       double width, double height);
void vis_ASurfGetBox(vis_ASurf* s, float a[3], float b[3], float c[3], float* length, float* width,
                     float* height);
void vis_ASurfGetBoxdv(vis_ASurf* s, double a[3], double b[3], double c[3], double* length, double* width,
                       double* height);
void vis_ASurfSetCylinder(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float radius,
                          float height);
void vis_ASurfSetCylinderdv(vis_ASurf* s, const double a[3], const double b[3], const double c[3],
                            double radius, double height);
void vis_ASurfGetCylinder(vis_ASurf* s, float a[3], float b[3], float c[3], float* radius, float* height);
void vis_ASurfGetCylinderdv(vis_ASurf* s, double a[3], double b[3], double c[3], double* radius,
                            double* height);
void vis_ASurfSetCone(vis_ASurf* s, const float a[3], const float b[3], const float c[3], float r1, float r2,
                      float height);
void vis_ASurfSetConedv(vis_ASurf* s, const double a[3], const double b[3], const double c[3], double r1,
                        double r2, double height);
void vis_ASurfGetCone(vis_ASurf* s, float a[3], float b[3], float c[3], float* r1, float* r2, float* height);
void vis_ASurfGetConedv(vis_ASurf* s, double a[3], double b[3], double c[3], double* r1, double* r2,
                        double* height);
void vis_ASurfSetSphere(vis_ASurf* s, const float centre[3], float radius);
void vis_ASurfSetSpheredv(vis_ASurf* s, const double centre[3], double radius);
void vis_ASurfGetSphere(vis_ASurf* s, float centre[3], float* radius);
void vis_ASurfGetSpheredv(vis_ASurf* s, double centre[3], double* radius);

/* No length is passed with ix, so the facet kind is what has to tell how many node ids are read
   from it. */
void vis_ASurfSetFacet(vis_ASurf* s, int id, int kind, const int* ix);
void vis_ASurfGetFacet(vis_ASurf* s, int id, int* kind, int* ix);
void vis_ASurfGetNumFacet(vis_ASurf* s, int* n);

/* None of the arrays comes with a length; the sizes follow from the counts. By the standard NURBS
   definition a direction with n points of order k has n + k knots. A surface of 4 by 5 points with
   orders 3 and 4 thus takes 20 points, 20 weights and 7 + 9 = 16 knots. */
void vis_ASurfSetNURBS(vis_ASurf* s, int id, int kind, int nptu, int nordu, int nptv, int nordv, const int* ix,
                       const float* weights, const float* knots, int ntrim, const int* trims);
void vis_ASurfSetNURBSdv(vis_ASurf* s, int id, int kind, int nptu, int nordu, int nptv, int nordv,
                         const int* ix, const double* weights, const double* knots, int ntrim, const int* trims);
void vis_ASurfGetNURBS(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv, int* ix,
                       float* weights, float* knots, int* ntrim, int* trims);
void vis_ASurfGetNURBSdv(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv,
                         int* ix, double* weights, double* knots, int* ntrim, int* trims);
/* Gives the counts without the arrays. Call it before vis_ASurfGetNURBS, which takes no buffer
   lengths, to find out how large ix, weights, knots and trims must be. */
void vis_ASurfGetNURBSNum(vis_ASurf* s, int id, int* kind, int* nptu, int* nordu, int* nptv, int* nordv,
                          int* ntrim);
void vis_ASurfGetNumNURBS(vis_ASurf* s, int* n);
void vis_ASurfGetNURBSMaxOrder(vis_ASurf* s, int* n);
void vis_ASurfSetNURBSTrim(vis_ASurf* s, int id, int n, const int* ix);
/* Supplies the length needed for the ix buffer of vis_ASurfGetNURBSTrim, so it belongs before that
   call. */
void vis_ASurfGetNURBSTrimNum(vis_ASurf* s, int id, int* n);
void vis_ASurfGetNURBSTrim(vis_ASurf* s, int id, int* ix);
void vis_ASurfGetNumTrim(vis_ASurf* s, int* n);
void vis_ASurfPrint(vis_ASurf* s);

#endif
