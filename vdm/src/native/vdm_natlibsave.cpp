/* vdm_natlibsave.cpp - a mesh alone saved as a new native file in one call.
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
