/*
 * Copies the element records into a temporary vis_State, one element at a time, then hands that
 * state to the universal-file writer. Both helper objects live only for the call and are ended
 * before a writer failure is reported. Types other than 14 are refused before anything is created.
 */
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_sdrclwt.h"
#include "vis_state.h"
#include "vut_err.h"

#include <stdio.h>

#include <vector>

void vis_ElemDatWrite(vis_ElemDat* p, vis_RProp* rprop, int type, const char* pathname)
{
    const char* name = "vis_ElemDatWrite";
    char text[1024];
    if (type != 14)
    {
        snprintf(text, sizeof text, "type= %d", type);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError(name, SYS_ERROR_ENUM, text);
        return;
    }
    vis_State* s = vis_StateBegin();
    if (!s)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vis_StateDef(s, p->nument, p->parenttype, p->childtype, p->datatype);
    if (vis_StateError(s))
    {
        vis_StateEnd(s);
        return;
    }
    vis_StateSetObject(s, VIS_GRIDFUN, p->gridfun);
    // Stays 1 without a mesh, which leaves room for one point per element.
    int maxnode = 1;
    if (p->gridfun)
        vis_GridFunMaxElemNode(p->gridfun, &maxnode);
    int nval = 0;
    vis_StateGetDeriveNum(s, &nval);
    const int points = maxnode > 1 ? maxnode : 1;
    /* room for (real, imaginary) pairs as well */
    std::vector<float> buf((size_t)nval * points * 2 + 1, 0.0f);
    for (int id = 1; id <= p->nument; id++)
    {
        vis_ElemDatData(p, id, 0, buf.data());
        vis_StateSetData(s, id, buf.data());
    }
    vis_SDRCLwt* w = vis_SDRCLwtBegin();
    if (!w)
    {
        /* nothing was written: the caller must not take it for success */
        vis_StateEnd(s);
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vis_SDRCLwtWriteState(w, s, rprop, pathname);
    // Read before the writer is ended, because the report below still needs it.
    const int code = vis_SDRCLwtError(w);
    vis_StateEnd(s);
    vis_SDRCLwtEnd(w);
    /* any error of the writer fails the write, not only its file code */
    if (code != 0)
    {
        // Writer code 1 becomes SYS_ERROR_FILE; other nonzero codes pass through unchanged.
        const int err = code == 1 ? SYS_ERROR_FILE : code;
        snprintf(text, sizeof text, "pathname= %s", pathname);
        p->ierr = err;
        vut_reportError(name, err, text);
    }
}
