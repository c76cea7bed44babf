/* vdm_nasop2special.h - the flutter summaries (OVG), nonlinear buckling paths
 * (OBCKL) and acoustic power (OACPWR2) tables of OUTPUT2 files described
 * as datasets, one per subtable; no value is read.
 */
#ifndef VDM_NASOP2SPECIAL_H
#define VDM_NASOP2SPECIAL_H

struct vdm_NASOP2Results;

/* 1 flutter, 2 buckling path, 3 acoustic power, 0 other names */
int vdm_NASOP2SpecialTable(const char* name);
/* Declares the datasets of one such block; the reader stands at its first
   IDENT record. False on a read error. */
bool vdm_NASOP2DefSpecial(vdm_NASOP2Results* r, const char* name, int which);

#endif
