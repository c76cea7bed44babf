/* vdm_nasop2eig.h - OUTPUT2 eigenvalue summaries (LAMA, LAMAS, LAMAF,
 * CLAMA) and modal matrices (BHH, MHH, KHH, K4HH) described as datasets.
 * Eigenvalue rows are counted, never kept; matrix blocks are not read.
 */
#ifndef VDM_NASOP2EIG_H
#define VDM_NASOP2EIG_H

#include "vdm_nasop2grid.h"

/* true for the names handled here */
bool vdm_NASOP2IsEigenTable(const char* name);
bool vdm_NASOP2IsModalMatrix(const char* name);

/* Reads an eigenvalue summary from the reader's position (after the
   block head) and declares its datasets: FREQ, MASS, STIFF and ORDER per
   mode (FREQ and DAMP for CLAMA). numelem 0 declares nothing. False on a
   read error. */
bool vdm_NASOP2DefEigen(vdm_NASOP2Results* r, const char* name, int numelem);

/* Declares the modal matrix of a block from its trailer. */
void vdm_NASOP2DefModalMatrix(vdm_NASOP2Results* r, const char* name, int64_t pos,
                              const int trailer[7]);

#endif
