#include "vdm_memlib.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_libdef.h"
#include "vdm_library.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vdm_memlibimpl
{
void fail(vdm_MemLib* p, const char* name, int code, const char* fmt, int value)
{
    char text[1024];
    snprintf(text, sizeof(text), fmt, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}

/* Bytes of one value as the memory library keeps it; 0 carries no values. */
int valueSize(int type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
        return 4;
    case 4:
    case 6:
        return 8;
    case 7:
        return 16;
    default:
        return 0;
    }
}

vdm_Dataset* dataset(vdm_Library* lib, int idst)
{
    if (!lib || idst < 0 || idst >= lib->numdataset || !lib->list)
        return NULL;
    void* d = NULL;
    vsy_ListLookup(lib->list, idst, &d);
    return (vdm_Dataset*)d;
}

void freeLibrary(vdm_Library* lib)
{
    for (int i = 0; i < lib->numdataset; i++)
    {
        vdm_Dataset* d = dataset(lib, i);
        if (!d || !d->object)
            continue;
        if (d->type == 0)
            freeLibrary((vdm_Library*)d->object);
        else
        {
            int owner = 0;
            vdm_DatasetGetInt(d, 1, &owner);
            if (owner == 1)
                vut_freeMem(d->object);
        }
        d->object = NULL;
    }
    vdm_LibraryEnd(lib);
}


/* Mode 2 hands over a mesh the reader built; this one builds none. */
void setMode(void* obj, int mode, int value)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (mode == 1)
        p->fill = value;
    else if (mode != 2)
        fail(p, "vdm_MemLibSetMode", SYS_ERROR_ENUM, "mode= %d", mode);
}

void open(void* obj, int, const char*, int libtype)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (libtype != VDM_MEMLIB_TYPE)
    {
        fail(p, "vdm_MemLibOpen", SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    if (p->open)
    {
        fail(p, "vdm_MemLibOpen", SYS_ERROR_OPERATION, "Already open", 0);
        return;
    }
    p->top = vdm_LibraryBegin();
    if (!p->top)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vdm_LibraryDef(p->top, NULL, VDM_MEMLIB_TYPE);
    p->open = VDM_MEMLIB_TYPE;
}

void close(void* obj)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (!p->open)
    {
        fail(p, "vdm_MemLibClose", SYS_ERROR_OPERATION, "Library not open", 0);
        return;
    }
    freeLibrary(p->top);
    p->top = NULL;
    p->open = 0;
}

void defDataset(void* obj, const char* name, int64_t lrec, int nrow, int ncol, int type,
                int* idst)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->open && lrec == 0 && type != 0)
    {
        fail(p, "vdm_MemLibDefDataset", SYS_ERROR_VALUE, "Zero Dataset length", 0);
        return;
    }
    int e = 0;
    vdm_Library_DefDataset(p->top, name, lrec, nrow, ncol, type, idst, p->name, p->open != 0,
                           "vdm_MemLibDefDataset", &e);
    if (e)
        p->ierr = e;
}

void getNumEntities(void* obj, int enttype, int* num)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    const char* name = enttype == 1 ? "X.N" : (enttype == 4 ? "ELEM.NODE.EL" : NULL);
    if (!name)
    {
        fail(p, "vdm_MemLibGetNumEntities", SYS_ERROR_ENUM, "entitytype= %d", enttype);
        return;
    }
    *num = 0;
    if (!p->top)
        return;
    int idst = 0, count = 0;
    vdm_LibrarySearchDataset(p->top, name, 1, &idst, &count);
    vdm_Dataset* d = count ? dataset(p->top, idst) : NULL;
    if (d)
        *num = d->ncol;
}

void getLibrary(void* obj, vdm_Library** lib)
{
    *lib = ((vdm_MemLib*)obj)->top;
}

void writeDataset(void* obj, int idst, const void* values)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (!p->open)
    {
        fail(p, "vdm_MemLibWriteDataset", SYS_ERROR_OPERATION, "File not open", 0);
        return;
    }
    vdm_Dataset* d = dataset(p->top, idst);
    if (!d)
    {
        fail(p, "vdm_MemLibWriteDataset", SYS_ERROR_OPERATION, "Dataset= %d does not exist",
             idst);
        return;
    }
    if (d->type == 0)
        return; /* its object is the nested library */
    uint64_t bytes = d->lrec > 0 ? (uint64_t)d->lrec * (uint64_t)valueSize(d->type) : 0;
    void* block = NULL;
    if (bytes > 0)
    {
        block = vut_mallocMem(bytes);
        if (!block)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        memcpy(block, values, (size_t)bytes);
    }
    int owner = 0;
    vdm_DatasetGetInt(d, 1, &owner);
    if (owner == 1 && d->object)
        vut_freeMem(d->object);
    vdm_DatasetSetObject(d, block);
    vdm_DatasetSetInt(d, 1, 1);
}

void readDataset(void* obj, int idst, void* values)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    vdm_Dataset* d = dataset(p->top, idst);
    if (!d)
    {
        fail(p, "vdm_MemLibReadDataset", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    if (d->type == 0)
    {
        fail(p, "vdm_MemLibReadDataset", SYS_ERROR_OPERATION, "datatype= SYS_NODATATYPE", 0);
        return;
    }
    uint64_t bytes = d->lrec > 0 ? (uint64_t)d->lrec * (uint64_t)valueSize(d->type) : 0;
    if (bytes == 0)
        return;
    if (d->object)
        memcpy(values, d->object, (size_t)bytes);
    else
        memset(values, p->fill ? 0xff : 0, (size_t)bytes);
}

int error(void* obj)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void defAttribute(void* obj, int idst, const char* name, int length, int type, int* iatt)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    int e = 0;
    vdm_Library_DefAttribute(p->top, idst, name, length, type, iatt, p->open != 0,
                             "vdm_MemLibDefAttribute", &e);
    if (e)
        p->ierr = e;
}

void setAttVal(void* obj, int idst, int iatt, const void* value)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    int e = 0;
    vdm_Library_SetAttVal(p->top, idst, iatt, value, p->open != 0, "vdm_MemLibSetAttVal", &e);
    if (e)
        p->ierr = e;
}

/* The queries need an open library; closed, they answer nothing. */
void attValue(void* obj, int idst, int iatt, void* value)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->top)
        vdm_LibraryAttValue(p->top, idst, iatt, value);
}

void numDataset(void* obj, int* num)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    *num = 0;
    if (p->top)
        vdm_LibraryNumDataset(p->top, num);
}

void numAttribute(void* obj, int idst, int* num)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->top)
        vdm_LibraryNumAttribute(p->top, idst, num);
}

void inqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->top)
        vdm_LibraryInqDataset(p->top, idst, name, lrec, nrow, ncol, type);
}

void inqAttribute(void* obj, int idst, int iatt, char* name, int* length, int* type)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->top)
        vdm_LibraryInqAttribute(p->top, idst, iatt, name, length, type);
}

void beginGroup(void*, const char*) {}
void endGroup(void*) {}
} // namespace vdm_memlibimpl

vdm_MemLib* vdm_MemLibBegin(void)
{
    vdm_MemLib* p = (vdm_MemLib*)vut_mallocMem(sizeof(vdm_MemLib));
    if (p)
        vdm_MemLibInit(p);
    return p;
}

void vdm_MemLibInit(vdm_MemLib* p)
{
    if (!p)
    {
        vut_reportError("MemLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->open = 0;
    p->fill = 0;
    p->top = NULL;
    p->name[0] = '\0';
}

void vdm_MemLibTerm(vdm_MemLib* p)
{
    if (p->open)
        vdm_memlibimpl::close(p);
}

void vdm_MemLibEnd(vdm_MemLib* p)
{
    if (!p)
        return;
    vdm_MemLibTerm(p);
    vut_freeMem(p);
}

void vdm_MemLibDataFun(vdm_MemLib* p, vdm_DataFun* df)
{
    vdm_DataFunSetObj(df, p);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_memlibimpl::setMode);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_memlibimpl::open);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_memlibimpl::close);
    vdm_DataFunSet(df, 5, (vdm_SlotFunc)vdm_memlibimpl::defDataset);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_memlibimpl::getNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_memlibimpl::getLibrary);
    vdm_DataFunSet(df, 8, (vdm_SlotFunc)vdm_memlibimpl::writeDataset);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_memlibimpl::readDataset);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_memlibimpl::error);
    vdm_DataFunSet(df, 21, (vdm_SlotFunc)vdm_memlibimpl::defAttribute);
    vdm_DataFunSet(df, 22, (vdm_SlotFunc)vdm_memlibimpl::setAttVal);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)vdm_memlibimpl::attValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)vdm_memlibimpl::numDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)vdm_memlibimpl::numAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)vdm_memlibimpl::inqDataset);
    vdm_DataFunSet(df, 27, (vdm_SlotFunc)vdm_memlibimpl::inqAttribute);
    vdm_DataFunSet(df, 31, (vdm_SlotFunc)vdm_memlibimpl::beginGroup);
    vdm_DataFunSet(df, 32, (vdm_SlotFunc)vdm_memlibimpl::endGroup);
}
