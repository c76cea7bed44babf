#include "vdm_plex.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_plexkinds.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

namespace vdm_pleximpl
{
struct Entry
{
    int type; /* 0 until a reader is made */
    int first;
    int end; /* one past the last dataset number */
    vdm_DataFun* df;
    void* reader;
    const vdm_PlexReaderKind* kind; /* the kind the reader object was made of */
};

/* Closes the entry's file, ends its reader and frees the entry. */
void closeEntry(Entry* e)
{
    if (e->type != 0)
    {
        vdm_DataFunClose(e->df);
        vdm_DataFunError(e->df);
    }
    if (e->reader && e->kind)
        e->kind->end(e->reader);
    vdm_DataFunEnd(e->df);
    vut_freeMem(e);
}

/* Makes the reader of libtype into the entry; false for a type without a
   reader here. */
bool makeReader(vdm_Plex* p, Entry* e, vis_Connect* connect, int libtype)
{
    const vdm_PlexReaderKind* kind = vdm_PlexFindReaderKind(libtype);
    if (!kind)
        return false;
    void* reader = kind->begin();
    if (!reader)
        return false;
    kind->datafun(reader, e->df);
    vdm_DataFunSetConnect(e->df, connect);
    if (kind->streamlength)
        kind->streamlength(reader, p->streamlen);
    if (kind->primary && p->primary && p->primarytype == libtype)
        kind->primary(reader, p->primary);
    e->reader = reader;
    e->kind = kind;
    return true;
}

Entry* holding(vdm_Plex* p, int idst)
{
    for (int i = 0; i < p->count; i++)
    {
        void* ptr = NULL;
        vsy_ListLookup(p->entries, i, &ptr);
        Entry* e = (Entry*)ptr;
        if (e && idst >= e->first && idst < e->end)
            return e;
    }
    return NULL;
}
} // namespace vdm_pleximpl

vdm_Plex* vdm_PlexBegin(void)
{
    vdm_Plex* p = (vdm_Plex*)vut_mallocMem(sizeof(vdm_Plex));
    if (!p)
        return NULL;
    memset(p, 0, sizeof(*p));
    p->entries = vsy_ListBegin();
    if (!p->entries)
    {
        vut_freeMem(p);
        return NULL;
    }
    return p;
}

void vdm_PlexEnd(vdm_Plex* p)
{
    if (!p)
        return;
    for (int i = 0; i < p->count; i++)
    {
        void* ptr = NULL;
        vsy_ListLookup(p->entries, i, &ptr);
        if (ptr)
            vdm_pleximpl::closeEntry((vdm_pleximpl::Entry*)ptr);
    }
    vsy_ListEnd(p->entries);
    vut_freeMem(p);
}

int vdm_PlexError(vdm_Plex* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vdm_PlexSetIdOffset(vdm_Plex* p, int n)
{
    p->idoffset = n;
}

void vdm_PlexSetMode(vdm_Plex* p, int mode, int value)
{
    if (mode == 1)
        p->setmode = value;
}

void vdm_PlexSetConvention(vdm_Plex* p, int mask)
{
    p->convention = mask;
}

void vdm_PlexSetParams(vdm_Plex* p, int a, int b, int c, int d)
{
    p->params[0] = a;
    p->params[1] = b;
    p->params[2] = c;
    p->params[3] = d;
}

void vdm_PlexSetParami(vdm_Plex* p, int type, int value)
{
    if (type == 1)
    {
        p->oneopen = value;
        return;
    }
    char text[64];
    snprintf(text, sizeof(text), "type= %d", type);
    p->ierr = SYS_ERROR_ENUM;
    vut_reportError("vdm_PlexSetParami", SYS_ERROR_ENUM, text);
}

void vdm_PlexSetPrimary(vdm_Plex* p, int type, void* object)
{
    p->primarytype = type;
    p->primary = object;
}

void vdm_PlexSetStreamLength(vdm_Plex* p, int64_t nbytes)
{
    p->streamlen = nbytes;
}

void vdm_PlexAppend(vdm_Plex* p, vis_Connect* connect, vdm_Library* library, const char* path,
                    int libtype)
{
    using vdm_pleximpl::Entry;
    Entry* e = (Entry*)vut_mallocMem(sizeof(Entry));
    if (!e)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    memset(e, 0, sizeof(*e));
    e->df = vdm_DataFunBegin();
    if (!e->df || !vdm_pleximpl::makeReader(p, e, connect, libtype))
    {
        p->ierr = e->df ? SYS_ERROR_ENUM : SYS_ERROR_MEMORY;
        vdm_pleximpl::closeEntry(e);
        return;
    }
    e->type = libtype;
    vdm_DataFunSetMode(e->df, 1, p->setmode);
    vdm_DataFunSetConvention(e->df, p->convention);
    vdm_DataFunSetIdOffset(e->df, p->params[0], p->params[1], p->params[2], p->params[3]);
    vdm_DataFunOpen(e->df, -(p->count + 2), path, libtype);
    int err = vdm_DataFunError(e->df);
    if (err)
    {
        e->type = 0; /* never opened: nothing to close */
        vdm_pleximpl::closeEntry(e);
        p->ierr = err;
        return;
    }
    vdm_Library* lib = NULL;
    vdm_DataFunGetLibrary(e->df, &lib);
    int n = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &n);
    e->first = p->idoffset;
    e->end = p->idoffset + n;
    for (int i = 0; i < n; i++)
    {
        vdm_Dataset* from = NULL;
        vdm_LibraryGetDataset(lib, i, &from);
        vdm_Dataset* d = vdm_DatasetBegin();
        if (!d)
            continue;
        if (from)
            vdm_DatasetCopy(d, from);
        vdm_LibraryAppendDataset(library, d);
    }
    vsy_ListInsert(p->entries, p->count, e);
    p->idoffset += n;
    p->count++;
    /* the owner is read from the appended file, and from what it reads */
    vdm_LibraryAddFile(library, path);
    vdm_LibraryAddFilesOf(library, lib);
    /* with many appended files only the one being read stays open */
    if (p->oneopen && e->kind->closefile)
        e->kind->closefile(e->reader);
}

void vdm_PlexReadDataset(vdm_Plex* p, int idst, void* values)
{
    vdm_pleximpl::Entry* e = vdm_pleximpl::holding(p, idst);
    if (!e)
        return;
    if (p->oneopen && e->kind->closefile)
    {
        vdm_pleximpl::Entry* last = (vdm_pleximpl::Entry*)p->lastread;
        if (last && last != e && last->kind->closefile)
            last->kind->closefile(last->reader);
        e->kind->openfile(e->reader);
    }
    vdm_DataFunReadDataset(e->df, idst - e->first, values);
    p->lastread = e;
}

void vdm_PlexReadDatasetCols(vdm_Plex* p, int idst, int count, const int* list, void* values,
                             int64_t* position)
{
    vdm_pleximpl::Entry* e = vdm_pleximpl::holding(p, idst);
    if (e)
        vdm_DataFunReadDatasetCols(e->df, idst - e->first, count, list, values, position);
}

int vdm_PlexChainMake(vdm_Plex** plex, int* first, vdm_Library* library, int mode1,
                      int convention)
{
    if (*plex)
        return 0;
    vdm_LibraryNumDataset(library, first);
    *plex = vdm_PlexBegin();
    if (!*plex)
        return SYS_ERROR_MEMORY;
    vdm_PlexSetIdOffset(*plex, *first);
    vdm_PlexSetMode(*plex, 1, mode1);
    vdm_PlexSetConvention(*plex, convention);
    return 0;
}

int vdm_PlexChainAppend(vdm_Plex** plex, int* first, vdm_Library* library, vis_Connect* connect,
                        int mode1, int convention, const int params[4], void* primary,
                        int64_t streamlen, const char* path, int libtype)
{
    if (int e = vdm_PlexChainMake(plex, first, library, mode1, convention))
        return e;
    if (params)
        vdm_PlexSetParams(*plex, params[0], params[1], params[2], params[3]);
    if (primary)
        vdm_PlexSetPrimary(*plex, libtype, primary);
    if (streamlen)
        vdm_PlexSetStreamLength(*plex, streamlen);
    vdm_PlexAppend(*plex, connect, library, path, libtype);
    return vdm_PlexError(*plex);
}

int vdm_PlexChainRead(vdm_Plex* plex, int first, int idst, int count, const int* list,
                      void* values, int64_t* position, int cols, int* err)
{
    *err = 0;
    if (!plex || idst < first)
        return 0;
    if (cols)
        vdm_PlexReadDatasetCols(plex, idst, count, list, values, position);
    else
        vdm_PlexReadDataset(plex, idst, values);
    *err = vdm_PlexError(plex);
    return 1;
}
