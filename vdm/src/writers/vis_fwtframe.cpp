/* The frame every kit file writer shares (vis_fwtframe.h). */
#include "vis_fwtframe.h"

#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vis_model.h"
#include "vis_userids.h"
#include "vut_array.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

void vis_FwtFail(vis_ModelWriter* w, const char* fn, int code, const char* format, const char* arg)
{
    char msg[1200];
    // A NULL arg is replaced because %s needs a string. The format may take one string at most,
    // and longer text is cut to the buffer.
    snprintf(msg, sizeof msg, format, arg ? arg : "(null)");
    w->ierr = code;
    vut_reportError(fn, code, msg);
}

int vis_FwtOpen(vis_ModelWriter* w, vis_Model* model, const char* path, const char* fn,
                const char* mode, int userids)
{
    // Clears what an earlier write may have left in the writer; ierr is not reset here.
    w->gridfun = NULL;
    w->connect = NULL;
    w->model = model;
    w->numnp = w->numel = 0;
    w->nodeflag = w->elemflag = 0;
    void* obj = NULL;
    if (model)
    {
        vis_ModelGetObject(model, 2070, &obj);
        w->gridfun = (vis_GridFun*)obj;
    }
    /* before the file is opened: a refused write must not empty a file */
    if (!w->gridfun)
    {
        w->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(fn, SYS_ERROR_NULLOBJECT, "GridFun");
        return 0;
    }
    // A NULL path takes the same way out as a file that cannot be opened.
    w->file = path ? vut_fopen(path, mode) : NULL;
    if (!w->file)
    {
        vis_FwtFail(w, fn, SYS_ERROR_FILE, "path= %s", path);
        return 0;
    }
    strncpy(w->path, path, sizeof(w->path) - 1);
    w->path[sizeof(w->path) - 1] = 0;
    obj = NULL;
    // The Connect is optional: obj is cleared first, so a model without one leaves NULL and the
    // open still succeeds.
    vis_ModelGetObject(model, 2080, &obj);
    w->connect = (vis_Connect*)obj;
    if (userids)
        vis_GridFunCheckUserIds(w->gridfun, &w->nodeflag, &w->elemflag);
    vis_GridFunNumber(w->gridfun, 1, &w->numnp);
    vis_GridFunNumber(w->gridfun, 4, &w->numel);
    return 1;
}

void vis_FwtClose(vis_ModelWriter* w, const char* fn)
{
    if (!w->file)
        return;
    // Read before fclose, which ends the stream. fclose can fail by itself when it flushes the
    // last buffered bytes, so both results count.
    int bad = ferror(w->file);
    bad |= fclose(w->file);
    w->file = NULL;
    // An error met earlier in the write is kept rather than replaced by this one.
    if (bad && !w->ierr)
        vis_FwtFail(w, fn, SYS_ERROR_FILE, "path= %s", w->path);
}

int vis_FwtNodeId(vis_ModelWriter* w, int index)
{
    int id = index;
    // Index 0 names no node and is returned as 0 without a query.
    if (index != 0)
        vis_GridFunNodeUserIds(w->gridfun, w->nodeflag, 1, &index, &id);
    return id;
}

int vis_FwtElemId(vis_ModelWriter* w, int index)
{
    int id = index;
    vis_GridFunElemUserIds(w->gridfun, w->elemflag, 1, &index, &id);
    return id;
}

void vis_FwtDropControl(char* text)
{
    char* out = text;
    // The cast keeps bytes above 127, which a signed char would make negative. "A", line feed, "B"
    // becomes "AB".
    for (const char* in = text; *in; in++)
        if ((unsigned char)*in >= 32 && *in != 127)
            *out++ = *in;
    *out = 0;
}

void vis_FwtEachLoadedSide(vis_GridFun* gf, vis_LCase* lc, int enttype, int type, int layout,
                           vis_FwtSideFunc fn, void* data)
{
    int max = 0, nelem = 0;
    vis_LCaseDistMax(lc, enttype, type, &max);
    vis_GridFunNumber(gf, 4, &nelem);
    /* 27 nodes of up to three values (tractions), twice for complex cases */
    double values[27 * 3 * 2];
    for (int e = 1; e <= max && e <= nelem; e++)
    {
        int mask = 0, feature = 0;
        vis_LCaseDistFlag(lc, enttype, e, type, &mask);
        vis_GridFunElemAssoc(gf, 0, 1, &e, &feature);
        if (!mask || !feature)
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, nside = 0, nnode = 0;
        vis_GridFunTopology(gf, e, &shape, &maxi, &maxj, &maxk);
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &nnode);
        // Keeps the element within the 162 doubles of values: 27 nodes, three values, twice.
        if (shape < 1 || shape > 7 || nnode > 27)
            continue;
        if (enttype == 3)
            vis_ShapeFaceNum(shape, 0, &nside);
        else
            vis_ShapeEdgeNum(shape, 0, &nside);
        for (int side = 1; side <= nside && side <= 31; side++)
        {
            // Bit side - 1 marks a side: mask 5 means sides 1 and 3. The limit of 31 keeps the
            // shift inside an int.
            if (!(mask & (1 << (side - 1))))
                continue;
            // Cleared for each side so nothing remains from the one before.
            memset(values, 0, sizeof values);
            vis_LCaseDistdv(lc, enttype, e, side, type, layout, values);
            fn(data, e, shape, maxi, maxj, maxk, side, values);
        }
    }
}
