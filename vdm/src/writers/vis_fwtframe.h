/* vis_fwtframe.h - what every file writer of the kit does the same way:
 * take the grid function before the file is
 * opened, open and close the file, and the numbers written for nodes and
 * elements (user ids when unique, else indices).
 */
#ifndef VIS_FWTFRAME_H
#define VIS_FWTFRAME_H

#include "vis_modelwriters.h"

/* Takes the grid function and the Connect from the model, then opens the
   file; checks the user ids when userids is set and reads the counts.
   Returns 0 with the error reported under fn and left in w->ierr. A model
   without a grid function leaves an existing file as it was. */
int vis_FwtOpen(vis_ModelWriter* w, struct vis_Model* model, const char* path, const char* fn,
                const char* mode, int userids);
/* Closes the file; a write that failed on the way (a full disk) is
   SYS_ERROR_FILE "path= %s" under fn. */
void vis_FwtClose(vis_ModelWriter* w, const char* fn);
/* Reports code and the formatted text under fn and keeps the code. */
void vis_FwtFail(vis_ModelWriter* w, const char* fn, int code, const char* format, const char* arg);

/* Drops control characters in place: a line break in a title or a name
   taken from a read file would start a command or card of its own. */
void vis_FwtDropControl(char* text);

int vis_FwtNodeId(vis_ModelWriter* w, int index);
int vis_FwtElemId(vis_ModelWriter* w, int index);

/* Every loaded side of distributed load type `type` of a load case on
   edges (enttype 2) or faces (3) of the elements the writers write
   (featype not 0), in element order: fn(data, element, shape, maxi, maxj,
   maxk, side from 1, values), the values side-local (layout 0) or at the
   element's nodes (1). The elements are read through the grid function,
   so a model without a mesh has its side loads too. */
typedef void (*vis_FwtSideFunc)(void* data, int e, int shape, int maxi, int maxj, int maxk,
                                int side, const double* values);
void vis_FwtEachLoadedSide(struct vis_GridFun* gf, struct vis_LCase* lc, int enttype, int type,
                           int layout, vis_FwtSideFunc fn, void* data);

#endif
