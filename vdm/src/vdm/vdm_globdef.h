/* vdm_globdef.h - native datasets of the global properties (GLOB.FLAG.T,
 * GLOB.INT.T, GLOB.T, GLOB.HOL.T): each holds the length of one stream of
 * the vis_GProp in its first value and the stream after it.
 */
#ifndef VDM_GLOBDEF_H
#define VDM_GLOBDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vis_GProp;

void vdm_LibraryDefGProp(struct vis_GProp* gprop, struct vdm_Library* lib);
/* 1285 flags, 1283 integers, 1280 reals (the length as a double), 1284
   characters */
void vdm_LibraryReadGProp(struct vis_GProp* gprop, int kind, int* ibuf, double* dbuf);
/* a single-precision GLOB.T is no global-property record: count 0 */
void vdm_LibrarySearchGProp(struct vdm_Library* lib, int* idst, int* count);
/* a stream whose stated length exceeds its dataset is not loaded */
void vdm_LibraryLoadGProp(struct vdm_DataFun* df, struct vdm_Library* lib, struct vis_GProp* gprop,
                          int idst);
void vdm_DataFunWriteGProp(struct vdm_DataFun* df, struct vis_GProp* gprop);

#endif
