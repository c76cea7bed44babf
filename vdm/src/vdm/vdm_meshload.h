/* vdm_meshload.h - a vis_Connect rebuilt from the native mesh datasets of
 * any library (X.N, ELEM.NODE.EL, ELEM.SHAP.E and ELEM.MIJK.E or the
 * packed ELEM.TOPO.E, integration points, type names, node and element
 * associations, element edge and face associations, part names and IJK
 * data), read through the library's function table.
 */
#ifndef VDM_MESHLOAD_H
#define VDM_MESHLOAD_H

struct vdm_DataFun;
struct vdm_Library;
struct vis_Connect;

/* precision 0 as X.N is stored, 2 single, else double. The new Connect is
   handed out as soon as it is made and stays the caller's on error.
   nodeorder set: quadratic elements stored with corner and mid-edge nodes
   alternating get their corners first. */
void vdm_LibraryLoadConnect(struct vdm_DataFun* df, struct vdm_Library* lib, int precision,
                            struct vis_Connect** connect, const char* fn, int* ierr,
                            int nodeorder);

#endif
