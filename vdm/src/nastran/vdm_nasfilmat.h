/* vdm_nasfilmat.h - NASTRAN materials and tabular functions into kit
 * material properties and curves. A material table maps the material id
 * to its vis_MProp; every storing operation adds to the material of that
 * id, making it when absent, so two cards with one id give one material.
 * A curve table maps the table id to its vis_TCurve.
 */
#ifndef VDM_NASFILMAT_H
#define VDM_NASFILMAT_H

struct vsy_HashTable;
struct vdm_NASCard;

void vdm_NASFilStoreMAT1(struct vsy_HashTable* mat, int mid, double e, double nu, double rho,
                         double a, double tref, double ge, double st, double sc, double ss);
/* d: packed lower triangle of the 6x6 matrix; a: xx, yy, zz, xy, yz, zx */
void vdm_NASFilStoreMAT2(struct vsy_HashTable* mat, int mid, const double d[21],
                         const double a[6], double rho, double tref, double ge, double st,
                         double sc, double ss);
void vdm_NASFilStoreOrthoMat(struct vsy_HashTable* mat, int mid, const double e[3],
                             const double nu[3], const double g[3], const double alpha[3],
                             double rho, double tref, double ge);
void vdm_NASFilStoreMAT4(struct vsy_HashTable* mat, int mid, double k, double cp, double rho,
                         double h);
/* k: packed lower triangle of the 3x3 conductivity */
void vdm_NASFilStoreMAT5(struct vsy_HashTable* mat, int mid, const double k[6], double cp,
                         double rho);
void vdm_NASFilStoreMAT10(struct vsy_HashTable* mat, int mid, double bulk, double rho, double c,
                          double ge);

/* the card current in the card reader; kind n is MATn */
void vdm_NASFil_bdMAT(struct vdm_NASCard* c, struct vsy_HashTable* mat, int kind);
/* the same fields taken as they stand (temperature table ids): no
   defaults, no derived values */
void vdm_NASFil_bdMATPlain(struct vdm_NASCard* c, struct vsy_HashTable* mat, int kind);
void vdm_NASFil_bdMATHP(struct vdm_NASCard* c, struct vsy_HashTable* mat);
void vdm_NASFil_bdRADM(struct vdm_NASCard* c, struct vsy_HashTable* mat);
/* kind 1 to 3 TABLEM1 to TABLEM3, 4 TABLES1 */
void vdm_NASFil_bdTABLE(struct vdm_NASCard* c, struct vsy_HashTable* curves, int kind);

/* the values that the temperature table entry of a material names become
   references to curves; dimension 2 turns Poisson ratios into the plane
   form that needs the moduli */
void vdm_NASFilBindMatTables(struct vsy_HashTable* mat, struct vsy_HashTable* matt,
                             struct vsy_HashTable* curves, int dimension);

/* ends every material or curve of a table and empties it */
void vdm_NASFilMatTableClear(struct vsy_HashTable* mat);
void vdm_NASFilCurveTableClear(struct vsy_HashTable* curves);

#endif
