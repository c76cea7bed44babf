/* vis_nasfwt.h - NASTRAN bulk data deck writer: executive and case control
 * from the model's solution properties, then the bulk data (parameters,
 * grid and scalar points, elements, coordinate systems, properties and
 * materials, loads, initial conditions, single and multipoint constraints)
 * closed by ENDDATA; vis_NASFwtWriteState appends the node values of one
 * state in front of that ENDDATA. Begin, Init, Term, End, Error and
 * WriteModel are in vis_modelwriters.h.
 */
#ifndef VIS_NASFWT_H
#define VIS_NASFWT_H

#include <stdio.h>

#include "vis_modelwriters.h"

struct vsy_HashTable;
struct vsy_List;
struct vis_State;
struct vis_RProp;

void vis_NASFwtWriteState(vis_NASFwt* p, struct vis_RProp* rprop, struct vis_State* state,
                          const char* path);

/* Field writers: n blank 8-column fields first, the line end when endline
   is set. Reals are fitted into their field; short texts end one column
   before the field's end. */
void vis_NASFwtWriteInt8(FILE* f, int n, int value, int endline);
void vis_NASFwtWriteText8(FILE* f, int n, const char* text, int endline);
void vis_NASFwtWriteReal8(FILE* f, int n, int endline, double value);
void vis_NASFwtWriteReals8(FILE* f, int n, int count, const double* values, int endline);
void vis_NASFwtWriteReal16(FILE* f, int endline, double value);
void vis_NASFwtWriteReals16(FILE* f, int count, const double* values, int endline);

/* result = triad of system id at point times vector; id 0 copies; a
   missing table or system sets *status to 5 and leaves result alone */
void vis_NASFwtRotateVector(struct vsy_HashTable* systems, int id, const double point[3],
                            const double vector[3], double result[3], int* status);
/* The orientation vector of a line element: from system a (> 0: its y
   axis; -4: the given vector; else the element system of type a), turned
   by system b at the first node when b is not 0. */
void vis_NASFwtBeamAxisVector(struct vsy_HashTable* systems, int a, int b, const double x[2][3],
                              const double vector[3], double result[3], int* status);
/* Spreads the present nodes of an element over every node position of
   its shape, 0 where a midside node is flagged missing; the list holds at
   least the full shape's node count. */
void vis_NASFwtExpandElemNodes(int shape, int maxi, int maxj, int maxk, int* nodes);
/* "PLOT", "PRINT", "PLOT,PRINT" or "" */
void vis_NASFwtOutputQualifier(int plot, int print, char* text);
void vis_NASFwtWriteCaseControl(vis_NASFwt* p, struct vsy_List* sprops);

/* The name of the OUTPUT2 file beside a deck: the deck's file name with
   its extension replaced by ".op2" (the directories keep their points). */
void vis_NASFwtOutput2Name(const char* path, char* name, int size);

#endif
