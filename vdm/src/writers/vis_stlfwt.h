/* vis_stlfwt.h - STL writer: the surface elements of a model as
 * triangular facets, as text (type 11) or binary STL (type 12).
 * Begin, Init, Term, End, Error and WriteModel are in vis_modelwriters.h.
 */
#ifndef VIS_STLFWT_H
#define VIS_STLFWT_H

#include "vis_modelwriters.h"

/* 11 text, 12 binary; other values are kept and write an empty file */
void vis_STLFwtSetType(vis_STLFwt* p, int type);

#endif
