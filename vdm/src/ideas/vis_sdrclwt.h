/* vis_sdrclwt.h - I-DEAS universal file writer (writer type 14): header,
 * units, nodes, elements, coordinate systems, groups, load, temperature,
 * restraint and constraint sets. Begin, Init, Term, End, Error and
 * WriteModel are those of the model writers (vis_modelwriters.h).
 *
 * A state written as a result dataset still goes to the installed writer
 * table; without one it leaves SYS_ERROR_OPERATION in the writer and
 * writes nothing.
 */
#ifndef VIS_SDRCLWT_H
#define VIS_SDRCLWT_H

#include "vis_modelwriters.h"

#include <stdio.h>

struct vis_State;
struct vis_RProp;

void vis_SDRCLwtWriteState(vis_SDRCLwt* p, struct vis_State* state, struct vis_RProp* rprop,
                           const char* path);

/* The I-DEAS result types 0 to 409 and the kit results they stand for. */
#define VIS_SDRCLWT_NUMTYPES 410
/* prefix index (-1 none), values per entity and flag (2 strain, 1 strain
   energy error) of result type i; outside the table prefix -1, count 0 and
   the flag untouched */
void vis_SDRCLwtResultType(int i, int* prefix, int* count, int* flag);
/* the row's qualifiers (up to 2) and specific name (32 bytes) */
void vis_SDRCLwtResultQuals(int i, int* nqual, int qual[2], char* name);
/* the result type of a kit result; code -1 when its prefix has no row */
void vis_SDRCLwt_ResultTypeOf(int prefix, int nqual, const int* qual, int* code, int* count);

/* The two real fields of the records: 25 columns (15 decimals) and 13
   columns (5 decimals); newline appends a line feed. */
void vis_SDRCLwt_WriteD25(FILE* f, double value, int newline);
void vis_SDRCLwt_WriteE13(FILE* f, double value, int newline);

#endif
