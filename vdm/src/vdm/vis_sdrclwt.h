/* vis_sdrclwt.h - the entry points through which result objects hand a
 * state to the universal-file writer. This form writes no file: it keeps a
 * copy of what the last write was handed (definition, values as the state's
 * reads give them, the property object and the path) so that callers can be
 * checked, and it can be told to fail its next write.
 */
#ifndef VIS_SDRCLWT_H
#define VIS_SDRCLWT_H

/* The writer object, Begin, Error, End and WriteModel are those of the
   model writers. */
#include "vis_modelwriters.h"

struct vis_State;
struct vis_RProp;

void vis_SDRCLwtWriteState(vis_SDRCLwt* p, struct vis_State* state, struct vis_RProp* rprop,
                           const char* path);

/* what the last vis_SDRCLwtWriteState of any writer was handed: the
   definition, the property object, the path (up to 1023 characters) and
   the number of writes so far; 0 entities before the first write */
void vis_SDRCLwtLastDef(int* nument, int* parenttype, int* childtype, int* datatype);
struct vis_RProp* vis_SDRCLwtLastRProp(void);
void vis_SDRCLwtLastPath(char* path);
int vis_SDRCLwtWriteCount(void);
/* the numbers of entity id (from 1) as the state's reads gave them, n 0
   for an entity without data; values holds at least n numbers */
void vis_SDRCLwtLastValues(int id, int* n, double* values);
/* the error code the next write leaves in its writer (0: none) */
void vis_SDRCLwtFailNext(int code);

#endif
