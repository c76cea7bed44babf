/* vis_patlwt.h - PATRAN neutral file writer: a model's mesh, coordinate
 * frames, loads, restraints, constraints and named sets as numbered
 * packets of fixed-column cards (writer type 20). Begin, Init, Term, End,
 * Error and WriteModel are in vis_modelwriters.h.
 */
#ifndef VIS_PATLWT_H
#define VIS_PATLWT_H

#include "vis_modelwriters.h"

#include <stdio.h>

struct vis_State;
struct vis_RProp;

/* One state as a PATRAN nodal (node values) or elemental (element or
   element-node values, averaged per element) result file. */
void vis_PatLwtWriteState(vis_PatLwt* p, struct vis_State* state, struct vis_RProp* rprop,
                          const char* path);

/* One real as the 16-column field of the cards: " 1.000000000E+00".
   text holds at least 17 bytes. */
void vis_PatLwt_FormatE16(double value, char* text);
/* n fields, five to a line; a line feed after every fifth and the last. */
void vis_PatLwt_WriteValues(FILE* f, int n, const double* values);
/* The kit's connectivity in PATRAN order. *num is the count in and the
   count out; out needs room for 27. */
void vis_PatLwt_NodeOrder(int shape, int maxi, int maxj, int maxk, int* num, const int* in,
                          int* out);

#endif
