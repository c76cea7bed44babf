/* vdm_nasop2summary.h - the flutter summaries (OVG), nonlinear buckling paths
 * (OBCKL), acoustic power (OACPWR2) and the modal, panel and grid
 * contribution tables of OUTPUT2 files described as datasets, one per
 * subtable; no value is read.
 */
#ifndef VDM_NASOP2SUMMARY_H
#define VDM_NASOP2SUMMARY_H

struct vdm_NASOP2Results;

/* 1 flutter, 2 buckling path, 3 acoustic power, 4 SORT1 modal
   contributions, 5 SORT1 panel and grid contributions, 6 SORT2 modal
   contributions, 7 SORT2 panel and grid contributions, 0 other names */
int vdm_NASOP2SummaryTable(const char* name);
/* Declares the datasets of one such block; the reader stands at its first
   IDENT record. False on a read error. */
bool vdm_NASOP2DefSummary(vdm_NASOP2Results* r, const char* name, int which);

#endif
