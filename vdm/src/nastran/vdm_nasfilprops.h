/* vdm_nasfilprops.h - NASTRAN property values into kit element properties.
 * The property dictionary maps "%s %d %d" of an 8-character card name and
 * two integers (0 and the property id for property cards) to a vis_EProp;
 * the implicit dictionary maps the value text of an element that carries
 * its own values to its property, numbered 1, 2, ... in order of first
 * appearance. The reader that owns the dictionaries frees their
 * properties with vdm_NASFilPropsFree.
 */
#ifndef VDM_NASFILPROPS_H
#define VDM_NASFILPROPS_H

struct vsy_Dictionary;
struct vis_EProp;
struct vis_Connect;

/* registers prop under the key, freeing a different property it replaces */
void vdm_NASFilDictKey(struct vsy_Dictionary* dict, const char* name, int a, int b,
                       struct vis_EProp* prop);
/* the property under (name, 0, b), NULL when none */
struct vis_EProp* vdm_NASFilDictFind(struct vsy_Dictionary* dict, const char* name, int b);
/* frees every property of both dictionaries once and empties them */
void vdm_NASFilPropsFree(struct vsy_Dictionary* dict, struct vsy_Dictionary* implicit);

void vdm_NASFilStoreSolidProp(struct vsy_Dictionary* dict, const char* name, int pid, int mid,
                              int cordmgiven, int cordm, double thickness, double nsm);
void vdm_NASFilStorePSHELL(struct vsy_Dictionary* dict, int pid, int mid1, int mid2, int mid3,
                           int mid4, double t, double nsm, double bend, double tst, double z1,
                           double z2, int z1given, int z2given);
/* class 2 shells or 1 solids; variant 0 PCOMP, 1 PCOMPG (PCOMPS for class
   1), 2 PCOMPG1; n plies with their global ids (variants 1 and 2), material
   ids, thicknesses and angles; an eccentricity that is not a number
   (a blank Z0) is not stored */
void vdm_NASFilStorePCOMP(struct vsy_Dictionary* dict, int eclass, int pid, int variant, int n,
                          const int* gplyids, double total, double ecc, double nsm,
                          const int* mids, const double* t, const double* theta, int cordm,
                          int psdir);
void vdm_NASFilStorePSHEAR(struct vsy_Dictionary* dict, int pid, int mid, double t, double nsm,
                           double f1, double f2);
/* cdef: y, z of the points C, D, E, F */
void vdm_NASFilStorePBAR(struct vsy_Dictionary* dict, int pid, int mid, double a, double i1,
                         double i2, double i12, double j, double k1, double k2, double nsm,
                         const double cdef[8]);
/* pairs of end A and end B values; cdef: y, z of C, D, E, F at end A,
   then at end B */
void vdm_NASFilStorePBEAM(struct vsy_Dictionary* dict, int pid, int mid, const double a[2],
                          const double i1[2], const double i2[2], const double i12[2],
                          const double j[2], const double k1[2], const double k2[2],
                          const double cw[2], const double n1[2], const double n2[2],
                          const double nsm[2], const double cdef[16]);
void vdm_NASFilStorePTUBE(struct vsy_Dictionary* dict, int pid, int mid, double od, double t,
                          double od2, double nsm);
void vdm_NASFilStorePROD(struct vsy_Dictionary* dict, int pid, int mid, double a, double j,
                         double c, double nsm);
void vdm_NASFilStorePDAMP(struct vsy_Dictionary* dict, int pid, double b);
void vdm_NASFilStorePELAS(struct vsy_Dictionary* dict, int pid, double k, double ge, double s);
void vdm_NASFilStorePMASS(struct vsy_Dictionary* dict, int pid, double m);
void vdm_NASFilStorePBUSH(struct vsy_Dictionary* dict, int pid, const double k[6],
                          const double b[6], double sa, double st, double ea, double et,
                          const double ge[6]);
void vdm_NASFilStorePWELD(struct vsy_Dictionary* dict, int pid, int mid, double d);
void vdm_NASFilStorePFAST(struct vsy_Dictionary* dict, int pid, double d, int mcid, int mflag,
                          const double kt[3], const double kr[3], double mass, double ge);
void vdm_NASFilStorePGAP(struct vsy_Dictionary* dict, int pid, double u0, double f0, double ka,
                         double kb, double kt, double mu1, double mu2, double tmax, double mar);
void vdm_NASFilStorePVISC(struct vsy_Dictionary* dict, int pid, double ce, double cr);
void vdm_NASFilStorePHBDY(struct vsy_Dictionary* dict, int pid, double af);

/* implicit properties of the element stored last in mesh (it gets miscid =
   the implicit id, which is returned) */
int vdm_NASFilStoreCONROD(struct vsy_Dictionary* dict, struct vsy_Dictionary* implicit,
                          struct vis_Connect* mesh, int mid, double a, double j, double c,
                          double nsm);
/* the 21 values of the mass matrix, m11, m21, m22, ..., m66 */
int vdm_NASFilStoreCONM1(struct vsy_Dictionary* dict, struct vsy_Dictionary* implicit,
                         struct vis_Connect* mesh, const double m[21]);
/* inertia: I11, I22, I33, -I21, -I32, -I31 */
int vdm_NASFilStoreCONM2(struct vsy_Dictionary* dict, struct vsy_Dictionary* implicit,
                         struct vis_Connect* mesh, double m, const double x[3],
                         const double inertia[6]);
/* CELAS1/2/4, CMASS1/2/4, CDAMP1/2/4 by card name; value is K, M or B */
int vdm_NASFilStoreScalarProp(struct vsy_Dictionary* dict, struct vsy_Dictionary* implicit,
                              struct vis_Connect* mesh, const char* card, int pid, int c1,
                              double value, double ge, double s, int c2);
/* n entries of independent and dependent dof flags (and RBE3 weights) */
int vdm_NASFilStoreRigidProp(struct vsy_Dictionary* dict, struct vsy_Dictionary* implicit,
                             struct vis_Connect* mesh, const char* card, int n, const int* indep,
                             const int* dep, const double* weights);

/* the dictionary becomes the property table (id to vis_EProp, not owned:
   the dictionary's properties stay the reader's), with final ids and
   names; the elements of mesh get their property and part ids */
struct vsy_HashTable;
void vdm_NASFilResolveProps(struct vsy_Dictionary* dict, struct vsy_HashTable* table,
                            struct vis_Connect* mesh);

/* masses whose CONM2 offset was given in a system: CID -1 turns the
   offset into one from the mass's grid, a positive CID into global
   components */
void vdm_NASFilResolveMassOffsets(struct vsy_HashTable* table, struct vis_Connect* mesh,
                                  struct vsy_HashTable* csys);
/* shells whose property is of the solid class become two-dimensional
   solids; the number turned is returned */
int vdm_NASFilTwoDimSolids(struct vsy_HashTable* table, struct vis_Connect* mesh);

/* shells (element indices) with a material system give it to their
   property (the last such shell of a shared property wins) */
void vdm_NASFilMatSystemsToProps(struct vsy_HashTable* table, struct vis_Connect* mesh,
                                 const int* elems, const int* systems, int n);

#endif
