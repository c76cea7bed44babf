/* vis_abafwt.h - ABAQUS input deck writer: heading, node block and element
 * blocks of a model. Begin, Init, Term, End, Error and WriteModel are in
 * vis_modelwriters.h.
 */
#ifndef VIS_ABAFWT_H
#define VIS_ABAFWT_H

#include "vis_modelwriters.h"

#endif
