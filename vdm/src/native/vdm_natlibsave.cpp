/* vdm_natlibsave.cpp - a mesh alone saved as a new native file in one call,
   and the library's own model loaded for the files appended to it.
   Apart from the native library itself: it drives the library manager,
   whose model save writes through the native library. */
#include "vdm_natlib.h"

#include "vdm_datafun.h"
#include "vdm_lman.h"
#include "vis_connect.h"
#include "vis_model.h"

void vdm_NatLibWriteConnect(vis_Connect* connect, const char* path)
{
    /* the reader, its table and the library manager say what went wrong;
       the one-call save adds nothing of its own */
    vis_Model* model = vis_ModelBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    vdm_LMan* lman = vdm_LManBegin();
    if (model && df && nat && lman)
    {
        vis_ModelSetObject(model, 2080, connect);
        vdm_NatLibDataFun(nat, df);
        vdm_LManSetObject(lman, 6003, df);
        vdm_DataFunSetStatus(df, 2);
        vdm_DataFunOpen(df, 0, path, VDM_NATIVE);
        if (!vdm_DataFunError(df))
        {
            vdm_LManSaveModel(lman, model);
            vdm_DataFunClose(df);
        }
    }
    if (lman)
        vdm_LManEnd(lman);
    if (df)
        vdm_DataFunEnd(df);
    if (nat)
        vdm_NatLibEnd(nat);
    if (model)
        vis_ModelEnd(model);
}

void vdm_NatLibLoadAppendModel(vdm_NatLib* p)
{
    p->appconnect = NULL;
    /* a library without a mesh has none to give: no load, and so no load
       failure reported for an Append that works */
    if (p->frame.numnode <= 0 || p->frame.numelem <= 0)
        return;
    p->appmodel = vis_ModelBegin();
    p->applman = vdm_LManBegin();
    p->appdf = vdm_DataFunBegin();
    if (!p->appmodel || !p->applman || !p->appdf)
        return;
    vdm_NatLibDataFun(p, p->appdf);
    vdm_LManSetObject(p->applman, VDM_DATAFUN, p->appdf);
    vdm_LManLoadModel(p->applman, p->appmodel);
    /* a failed load has reported itself; the files are appended without a
       mesh then, as they would be to a library that holds none */
    vdm_LManError(p->applman);
    vis_ModelGetObject(p->appmodel, 2080, (void**)&p->appconnect);
}

void vdm_NatLibEndAppendModel(vdm_NatLib* p)
{
    if (p->appmodel)
    {
        vis_ModelFreeObjects(p->appmodel);
        vis_ModelEnd(p->appmodel);
    }
    if (p->applman)
        vdm_LManEnd(p->applman);
    if (p->appdf)
        vdm_DataFunEnd(p->appdf);
    p->appmodel = NULL;
    p->applman = NULL;
    p->appdf = NULL;
    p->appconnect = NULL;
}
