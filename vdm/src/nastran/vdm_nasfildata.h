/* vdm_nasfildata.h - per-element data that NASTRAN element cards queue
 * (thicknesses, material orientations), their resolution once the model is
 * whole, and the element datasets filled from them. Element indices count
 * from 1. */
#ifndef VDM_NASFILDATA_H
#define VDM_NASFILDATA_H

#include <stddef.h>

struct vis_Connect;
struct vsy_HashTable;

typedef struct vdm_NASThickRec
{
    int elem, tflag;
    double t[4]; /* a corner not above 0 holds T1 */
    double zoffs;
} vdm_NASThickRec;

typedef struct vdm_NASOrientRec
{
    int elem;   /* element index, or the element id when byid */
    int byid;
    int mcid;   /* material system, negative for an angle */
    double theta;
    double v[3]; /* the direction, after resolution */
} vdm_NASOrientRec;

typedef struct vdm_NASOffsetRec
{
    int elem;
    int kind;    /* -1 a fraction along the element, else 0 or a system id */
    double frac;
    double a[3], b[3]; /* end offsets, global after resolution */
} vdm_NASOffsetRec;

typedef struct vdm_NASElemSysRec
{
    int elem, g0;
    double v[3]; /* orientation vector, global after resolution */
} vdm_NASElemSysRec;

/* kinds 1050 thickness, 1053 bottom and 1054 top fibre, 1055 offset: one
   double per element node; props: property table by id; useprop: the
   property's thickness replaces the first corner */
void vdm_NASFilThicknessData(const vdm_NASThickRec* recs, size_t n, struct vis_Connect* mesh,
                             struct vsy_HashTable* props, int useprop, int kind, double* data);
/* three floats per element */
void vdm_NASFilVectorData(const vdm_NASOrientRec* recs, size_t n, struct vis_Connect* mesh,
                          float* data);
/* material angles and directions; angles (one float per element) may be
   NULL */
void vdm_NASFilResolveMatOrient(vdm_NASOrientRec* recs, size_t n, struct vis_Connect* mesh,
                                struct vsy_HashTable* csys, float* angles);
/* three floats per element from the orientation vectors */
void vdm_NASFilElemSysData(const vdm_NASElemSysRec* recs, size_t n, struct vis_Connect* mesh,
                           float* data);
/* three doubles per element node: end A at the first node, end B at the
   second of a two-node element */
void vdm_NASFilOffsetData(const vdm_NASOffsetRec* recs, size_t n, struct vis_Connect* mesh,
                          double* data);
void vdm_NASFilResolveOffsets(vdm_NASOffsetRec* recs, size_t n, struct vis_Connect* mesh,
                              struct vsy_HashTable* csys);
void vdm_NASFilResolveOrient(vdm_NASElemSysRec* recs, size_t n, struct vis_Connect* mesh,
                             struct vsy_HashTable* csys);
/* rod-like beams whose property is a truss become trusses */
void vdm_NASFilBeamToTruss(struct vsy_HashTable* props, struct vis_Connect* mesh, int nelem);

#endif
