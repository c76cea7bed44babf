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

/* The two real fields of the records: 25 columns (15 decimals) and 13
   columns (5 decimals); newline appends a line feed. */
void vis_SDRCLwt_WriteD25(FILE* f, double value, int newline);
void vis_SDRCLwt_WriteE13(FILE* f, double value, int newline);

#endif
