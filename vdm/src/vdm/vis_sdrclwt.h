/* vis_sdrclwt.h - the entry point through which result objects hand a
 * state to the universal-file writer. The write goes to the installed
 * writer table (vis_modelwriters.h); without one it leaves
 * SYS_ERROR_OPERATION in the writer and writes nothing.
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

#endif
