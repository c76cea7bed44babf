/*
 * Passes a state to the installed table's writeState, read afresh for each call.
 */
#include "vis_sdrclwt.h"

#include "vut_err.h"

void vis_SDRCLwtWriteState(vis_SDRCLwt* p, vis_State* state, vis_RProp* rprop, const char* path)
{
    const vis_ModelWriterFun* fun = vis_ModelWriterGetFun();
    if (fun && fun->writeState)
        fun->writeState(p, state, rprop, path);
    else
        p->ierr = SYS_ERROR_OPERATION;
}
