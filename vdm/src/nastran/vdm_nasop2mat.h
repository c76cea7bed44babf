/* vdm_nasop2mat.h - the reduced matrices of external superelements in
 * OUTPUT2 files (MATK, MATM, MATV, or EXTDB tables listed by XSOP2DIR):
 * the boundary freedoms are numbered, each matrix's columns and terms are
 * counted (values passed over) and the matrix is described as a dataset
 * linked to its entity-freedom table ("ENT.DOF.T").
 */
#ifndef VDM_NASOP2MAT_H
#define VDM_NASOP2MAT_H

#include "vdm_nasop2grid.h"

bool vdm_NASOP2IsExtMatrix(const char* name);
/* Reads one such table from the reader's position (after the block head).
   False on a read error. */
bool vdm_NASOP2DefExtMatrix(vdm_NASOP2Results* r, const char* name, int64_t pos, int appendindex);

#endif
