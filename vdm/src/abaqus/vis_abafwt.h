/* vis_abafwt.h - ABAQUS input deck writer: heading, nodes, transforms,
 * sets and element blocks of a model. Begin, Init, Term, End, Error and
 * WriteModel are in vis_modelwriters.h.
 */
#ifndef VIS_ABAFWT_H
#define VIS_ABAFWT_H

#include "vis_modelwriters.h"

#include <stdio.h>

/* The number text of every property, material, transform and orientation
   line: the shorter of a trimmed fixed-point and a trimmed exponent form
   (1.5, .001, 0., 1.0E-5, 2.0E+12), at most 16 characters; text holds 32. */
void vis_ABAFwtNumberText(double value, char* text);
/* lead 1 writes ", " first; end 0 nothing, 1 a line end, 2 "," and a line
   end. */
void vis_ABAFwtWriteNumber(FILE* f, int lead, int end, double value);
void vis_ABAFwtWriteNumbers(FILE* f, int lead, int n, const double* values, int end);
/* ", name=number" */
void vis_ABAFwtWriteParam(FILE* f, const char* name, double value);
void vis_ABAFwtWriteCommaEnd(FILE* f);
/* A set name as it may stand on a keyword line: control characters
   dropped, "." and "," made "_", at most 255 characters. */
void vis_ABAFwtSetName(const char* stored, char* name);

#endif
