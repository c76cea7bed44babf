/* vdm_nasop2extract.h - one entry of an OUTPUT2 element table turned into
 * the values of one element location.
 *
 * The entry is given as ints and floats of the same words; a rule that
 * would read past its length writes nothing. Locations are 0 for the
 * element centre, k for the element's k-th corner node; sections 1 and 2
 * are the two fibres of shells (the stress points of beams and bars).
 */
#ifndef VDM_NASOP2EXTRACT_H
#define VDM_NASOP2EXTRACT_H

#include "vdm_nasop2items.h"

struct vdm_NASOP2Xform;

struct vdm_NASOP2Entry
{
    int etype = 0; /* the IDENT element type */
    int len = 0;
    const int* i = nullptr;
    const float* f = nullptr;
};

/* what is wanted of a stress or strain entry */
struct vdm_NASOP2ItemAsk
{
    int elem = 0;  /* element number from 1, for the rotation */
    int section = 1;
    int location = 0;
    int slot = 1, ncomp = 6;
    int part = 0;  /* 0 real, 1 or 2 first half, 3 or 4 second half */
    int random = 0, vonmises = 0, curvature = 0, engstrain = 0;
    int plane = 13; /* of plane and axisymmetric elements: 21 the xy plane */
    int nxword12 = 0; /* header word 12 of family-7 files: nonlinear solids
                         in their property's material system */
};

/* ncomp values into v (tensors rotated to the basic system); false when
   the element type or slot has no rule */
bool vdm_NASLibStressItem(const vdm_NASOP2Xform* xf, const vdm_NASOP2Entry& e,
                          const vdm_NASOP2ItemAsk& a, float* v);
/* the eight resultants of one location; elem (from 1) tells the two
   ends of welds apart */
bool vdm_NASLibElemForce(const vdm_NASOP2Xform* xf, const vdm_NASOP2Entry& e, int location,
                         int part, float v[8], int elem = 0);
/* heat flux: one value (boundary elements) or a vector */
bool vdm_NASLibElemFlux(const vdm_NASOP2Xform* xf, const vdm_NASOP2Entry& e, int elem, int slot,
                        int ncomp, float* v);
/* the magnitude (part 2) or phase of the sum of two values given by
   magnitude and phase, the wanted word and its distance to the other */
float vdm_NASLibMagSum(int part, int w1, int d1, int w2, int d2, const float* f, int len);

#endif
