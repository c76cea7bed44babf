/* vis_ansfwt.h - ANSYS command input writer: mesh, coordinate systems,
 * sections, materials, components and solution steps of a model as one
 * file of preprocessor and solution commands. Begin, Init, Term, End,
 * Error and WriteModel are in vis_modelwriters.h.
 */
#ifndef VIS_ANSFWT_H
#define VIS_ANSFWT_H

#include <stdio.h>

#include "vis_modelwriters.h"

struct vis_EProp;

/* type 1: write control (1 default: /PREP7, /NOPR, /SOLUTION, SOLVE,
   FINISH); another type is SYS_ERROR_ENUM "type= %d" */
void vis_ANSFwtSetParami(vis_ANSFwt* p, int type, int value);

/* mode 0 the compact number, 1 a comma and it, 2 as 1 but a lone comma
   for zero; then a newline when endline is set */
void vis_ANSFwtWriteValue(FILE* f, int mode, int endline, double value);
void vis_ANSFwtWriteValues(FILE* f, int n, const double* values, int endline);

/* The ANSYS element for a kit element: name (16 characters), its table
   number and key options 1 to 12 (keyopt holds 13); returns 0 when the
   element has no ANSYS counterpart. */
int vis_ANSFwtElemType(int physics, int feature, int spec, int planar, int shape, int maxi,
                       struct vis_EProp* eprop, char* name, int* number, int keyopt[13]);

#endif
