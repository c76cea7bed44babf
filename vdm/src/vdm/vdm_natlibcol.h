/* vdm_natlibcol.h - the per-column lengths the native writer takes for the
 * next dataset it writes (its HDF5 variant stores element connectivity by
 * element). Until that writer exists the lengths are accepted and dropped.
 */
#ifndef VDM_NATLIBCOL_H
#define VDM_NATLIBCOL_H

struct vdm_NatLib;

/* 0 and null clear them */
void vdm_NatLibSetColumnLengths(struct vdm_NatLib* natlib, int ncol, const int* lengths);

#endif
