/* vis_midside.h - values at the non-corner nodes, and elements whose
 * flagged edges lack their interior nodes.
 *
 * Per-node values are node-major: node p's ncomp components from p*ncomp.
 * Connectivities hold node ids; an id of 0 or less marks an absent node.
 * On a flagged edge the removed interior nodes stand at equal steps between
 * the edge's ends: their shape functions pass to the ends by linear weights
 * (1/2 each on a quadratic edge; 2/3 and 1/3 on a cubic one) and filled
 * values are the matching linear interpolation of the ends.
 */
#ifndef VIS_MIDSIDE_H
#define VIS_MIDSIDE_H

/* Every node that is not a corner gets the linear interpolation of the
   corner values; nothing for points, polygons, polyhedra and linear
   elements, nor for elements of more than 4095 nodes (4096 in float). */
void vis_ElemInterpMidside(int shape, int maxi, int maxj, int maxk, int ncomp, double values[]);
void vis_ElemInterpMidsidef(int shape, int maxi, int maxj, int maxk, int ncomp, float values[]);
/* The same without the guard on the shape and order. */
void vis_ElemInterpNonCorner(int shape, int maxi, int maxj, int maxk, int ncomp, double values[]);

/* N and dN (nder per node) of the complete element become, in place, those
   of the element without its flagged edges' interior nodes. mode 1 values,
   2 derivatives, other both. */
void vis_ElemMissingMidsideFunc(int mode, int shape, int maxi, int maxj, int maxk, double N[],
                                int nder, double dN[]);
void vis_ElemMissingMidsideFuncf(int mode, int shape, int maxi, int maxj, int maxk, float N[],
                                 int nder, float dN[]);

/* src in the reduced order to dst in the complete order; src and dst may be
   one array with room for the complete element. */
void vis_ElemFillMidsideValuesf(int shape, int maxi, int maxj, int maxk, int ncomp, float src[],
                                float dst[]);

/* Serendipity connectivities: absent midside ids to flags, and back to a
   complete quadratic or cubic list with 0 for the absent ids (ix then needs
   room for the complete count). */
void vis_ElemDropMissingMidside(int shape, int* num, int* maxi, int* maxj, int ix[]);
void vis_ElemFillMissingMidside(int shape, int* num, int* maxi, int* maxj, int ix[]);

#endif
