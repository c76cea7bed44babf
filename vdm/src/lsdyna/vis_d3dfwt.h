/* vis_d3dfwt.h - LS-DYNA keyword deck writer, and the two element
 * conventions the LS-DYNA state-database reader shares with it: 8-node
 * solids and 4-node shells with repeated nodes stand for the smaller
 * shapes. Begin, Init, Term, End, Error and WriteModel are in
 * vis_modelwriters.h.
 */
#ifndef VIS_D3DFWT_H
#define VIS_D3DFWT_H

#include "vis_modelwriters.h"

/* kind 0 or 1: nodes of an 8-node solid; 2: of a 4-node shell (with up to
   three further nodes after the fourth). Rewrites nodes in place into the
   kit's order and sets the kit shape; other kinds change nothing. */
void vis_D3DFwtElemShape(int kind, int* shape, int* nodes);
/* per-node values (ncomp each) of one element into the kit's node order */
void vis_D3DFwtElemNodeData(int shape, int nnodes, int ncomp, const float* src, float* dst);

#endif
