/* vdm_libframe.cpp - the reader library frame. */
#include "vdm_libframe.h"

#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_plex.h"
#include "vut_err.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vdm_libframeimpl
{
void libframeFail(vdm_LibFrame* f, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1024];
    snprintf(name, sizeof name, "%s%s", f->prefix ? f->prefix : "", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    f->ierr = code;
    vut_reportError(name, code, text);
}

vdm_LibFrame* libframeOf(void* obj)
{
    return (vdm_LibFrame*)obj;
}
} // namespace vdm_libframeimpl

using vdm_libframeimpl::libframeFail;
using vdm_libframeimpl::libframeOf;

void vdm_LibFrameInit(vdm_LibFrame* f, const char* prefix, int statusvariant,
                      const unsigned keepbits[4], const char* connecttext)
{
    memset(f, 0, sizeof *f);
    f->status = 1;
    f->first[0] = f->first[1] = f->first[2] = -1;
    f->current = f;
    f->prefix = prefix;
    f->statusvariant = statusvariant;
    f->connecttext = connecttext ? connecttext : "Connect previously set";
    for (int i = 0; i < 4; i++)
        f->keepbits[i] = keepbits ? keepbits[i] : 0;
}

void vdm_LibFrameCloseChain(vdm_LibFrame* f)
{
    if (f->plex)
        vdm_PlexEnd(f->plex);
    f->plex = NULL;
    f->firstappended = 0;
}

int vdm_LibFrameOpenCheck(vdm_LibFrame* f, int domain)
{
    if (domain > 0)
    {
        libframeFail(f, "Open", SYS_ERROR_OPERATION, "Multiple domains not supported");
        return 0;
    }
    f->intanswer = 1;
    f->text[0] = '\0';
    if (f->open)
    {
        libframeFail(f, "Open", SYS_ERROR_OPERATION, "Library already open");
        return 0;
    }
    return 1;
}

int vdm_LibFrameReadSplit(vdm_LibFrame* f, const char* op, int idst, int count, const int* list,
                          void* values, int64_t* position, int cols)
{
    if (idst < 0 || idst >= f->numdataset)
    {
        libframeFail(f, op, SYS_ERROR_VALUE, "idst= %d", idst);
        return -1;
    }
    if (cols && position)
        position[0] = -2;
    int e = 0;
    if (!vdm_PlexChainRead(f->plex, f->firstappended, idst, count, list, values, position, cols,
                           &e))
        return 0;
    if (e)
        libframeFail(f, op, e, "idst= %d", idst);
    return 1;
}

void vdm_LibFrameSetStreamLength(vdm_LibFrame* f, int64_t nbytes)
{
    f->streamlen = nbytes;
}

int vdm_LibFrame_Error(void* obj)
{
    vdm_LibFrame* f = libframeOf(obj);
    int e = f->ierr;
    f->ierr = 0;
    return e;
}

void vdm_LibFrame_SetMode(void* obj, int mode, int value)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (mode == 1)
        f->mode1 = value;
    else if (mode == 2)
        f->mode2 = value;
    else
        libframeFail(f, "SetMode", SYS_ERROR_ENUM, "mode= %d", mode);
}

void vdm_LibFrame_SetConvention(void* obj, int mask)
{
    vdm_LibFrame* f = libframeOf(obj);
    f->convention = mask;
    for (int i = 0; i < 4; i++)
        f->kept[i] = (int)((unsigned)mask & f->keepbits[i]);
}

void vdm_LibFrame_SetStatus(void* obj, int status)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (f->open)
        libframeFail(f, "SetStatus", SYS_ERROR_OPERATION, "status= %d", status);
    else if (f->statusvariant == VDM_LIBFRAME_STATUS_B && status != 1)
        libframeFail(f, "SetStatus", SYS_ERROR_VALUE, "status= %d", status);
    else
        f->status = status;
}

void vdm_LibFrame_SetParams(void* obj, int mode, int inc1, int inc2, int inc3)
{
    vdm_LibFrame* f = libframeOf(obj);
    f->params[0] = mode;
    f->params[1] = inc1;
    f->params[2] = inc2;
    f->params[3] = inc3;
}

void vdm_LibFrame_SetConnect(void* obj, vis_Connect* connect)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (f->open)
    {
        libframeFail(f, "SetConnect", SYS_ERROR_OPERATION, "%s", f->connecttext);
        return;
    }
    f->connect = connect;
}

void vdm_LibFrame_GetObject(void* obj, vis_Connect** connect)
{
    *connect = libframeOf(obj)->inuse;
}

void vdm_LibFrame_GetNumEntities(void* obj, int enttype, int* num)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (enttype == 1)
        *num = f->numnode;
    else if (enttype == 4)
        *num = f->numelem;
    else
        libframeFail(f, "GetNumEntities", SYS_ERROR_ENUM, "entitytype= %d", enttype);
}

void vdm_LibFrame_GetLibrary(void* obj, vdm_Library** library)
{
    *library = libframeOf(obj)->library;
}

void vdm_LibFrame_GetInteger(void* obj, int type, int* value)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (type != 1)
        libframeFail(f, "GetInteger", SYS_ERROR_ENUM, "type= %d", type);
    else
        *value = f->intanswer;
}

void vdm_LibFrame_GetString(void* obj, int type, char* value)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (type != 2)
        libframeFail(f, "GetString", SYS_ERROR_ENUM, "type= %d", type);
    else
        strcpy(value, f->text);
}

void vdm_LibFrame_Query30(void* obj, int a, int b, int* value)
{
    (void)obj;
    (void)a;
    (void)b;
    *value = 0;
}

void vdm_LibFrame_Nothing(void* obj, int oper, int idst)
{
    (void)obj;
    (void)oper;
    (void)idst;
}

/* a stub has no dataset table: its queries answer nothing */
void vdm_LibFrame_AttValue(void* obj, int idst, int iatt, void* value)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (f->library)
        vdm_LibraryAttValue(f->library, idst, iatt, value);
}

void vdm_LibFrame_NumDataset(void* obj, int* num)
{
    vdm_LibFrame* f = libframeOf(obj);
    *num = 0;
    if (f->library)
        vdm_LibraryNumDataset(f->library, num);
}

void vdm_LibFrame_NumAttribute(void* obj, int idst, int* num)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (f->library)
        vdm_LibraryNumAttribute(f->library, idst, num);
}

void vdm_LibFrame_InqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow, int* ncol,
                             int* type)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (f->library)
        vdm_LibraryInqDataset(f->library, idst, name, lrec, nrow, ncol, type);
}

void vdm_LibFrame_InqAttribute(void* obj, int idst, int iatt, char* name, int* len, int* type)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (f->library)
        vdm_LibraryInqAttribute(f->library, idst, iatt, name, len, type);
}

void vdm_LibFrame_Append(void* obj, const char* path, int libtype)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (!f->open)
    {
        libframeFail(f, "Append", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (!f->library)
        return;
    int e = vdm_PlexChainAppend(&f->plex, &f->firstappended, f->library, f->inuse, f->mode1,
                                f->convention, f->params, NULL, f->streamlen, path, libtype);
    if (e)
    {
        libframeFail(f, "Append", e, "filename= %s", path ? path : "");
        return;
    }
    vdm_LibraryNumDataset(f->library, &f->numdataset);
}

void vdm_LibFrame_Close(void* obj)
{
    vdm_LibFrame* f = libframeOf(obj);
    if (!f->open)
    {
        libframeFail(f, "Close", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vdm_LibFrameCloseChain(f);
    f->open = 0;
}

void vdm_LibFrameSetFunction(vdm_LibFrame* f, int functype, vdm_LibFrameProgress func, void* data)
{
    if (functype != 2)
    {
        libframeFail(f, "SetFunction", SYS_ERROR_ENUM, "functype= %d", functype);
        return;
    }
    f->progress = func;
    f->progressdata = data;
}

void vdm_LibFrameDataFun(void* obj, vdm_DataFun* df)
{
    vdm_DataFunSetObj(df, obj);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_LibFrame_Error);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_LibFrame_SetConvention);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_LibFrame_SetMode);
    vdm_DataFunSet(df, 11, (vdm_SlotFunc)vdm_LibFrame_SetStatus);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_LibFrame_Close);
    vdm_DataFunSet(df, 5, NULL);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_LibFrame_GetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_LibFrame_GetLibrary);
    vdm_DataFunSet(df, 8, NULL);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_LibFrame_Append);
    vdm_DataFunSet(df, 17, (vdm_SlotFunc)vdm_LibFrame_SetParams);
    vdm_DataFunSet(df, 18, (vdm_SlotFunc)vdm_LibFrame_SetConnect);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_LibFrame_GetObject);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_LibFrame_Nothing);
    vdm_DataFunSet(df, 21, NULL);
    vdm_DataFunSet(df, 22, NULL);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)vdm_LibFrame_AttValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)vdm_LibFrame_NumDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)vdm_LibFrame_NumAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)vdm_LibFrame_InqDataset);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_LibFrame_GetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_LibFrame_GetString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)vdm_LibFrame_Query30);
}
