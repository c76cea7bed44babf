/* vdm_nasfil.cpp - the NASTRAN bulk data deck reader: the library object,
 * its slots and the opening of a deck. */
#include "vdm_nasfil.h"

#include "vdm_datafun.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_dataset.h"
#include "vdm_nascard.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfildata.h"
#include "vdm_nasfilmat.h"
#include "vdm_nasfilprops.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_nasfwt.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_propset.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_nasfilimpl
{
// Gives vis_IdTranEnd the void pointer signature that vsy_HashTableForEach calls for each stored
// value.
void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}

// Ends each set object, then empties the table. The order matters because a cleared table no
// longer leads to its sets. The table itself survives, so the caller still has to end it, and a
// null table is accepted.
void clearSets(vsy_HashTable* t)
{
    if (!t)
        return;
    vsy_HashTableForEach(t, endIdTran);
    vsy_HashTableClear(t);
}
} // namespace vdm_nasfilimpl

using namespace vdm_nasfilimpl;

// Formats the message into a fixed buffer, where vsnprintf cuts longer text at 1399 characters,
// and stores the code in frame.ierr before reporting it. It does not stop anything, so callers
// return by themselves after the call. A later failure overwrites the code of an earlier one.
void vdm_NASFilFail(vdm_NASFil* p, const char* name, int code, const char* fmt, ...)
{
    char text[1400];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

namespace
{
void endPropSet(void* v)
{
    vsy_PropSetEnd((vsy_PropSet*)v);
}
} // namespace

// Null is returned only when the object's own block cannot be allocated. When one of its tables
// fails inside vdm_NASFilInit, the caller still gets an object, with SYS_ERROR_MEMORY in
// frame.ierr, and has to end it as usual.
vdm_NASFil* vdm_NASFilBegin(void)
{
    vdm_NASFil* p = (vdm_NASFil*)vut_mallocMem(sizeof(vdm_NASFil));
    if (!p)
        return NULL;
    vdm_NASFilInit(p);
    return p;
}

// Prepares a block the caller provides. Every field is overwritten without being released, so an
// object already in use must go through vdm_NASFilTerm first.
void vdm_NASFilInit(vdm_NASFil* p)
{
    if (!p)
    {
        vut_reportError("NASFil", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_NASFil", VDM_LIBFRAME_STATUS_A, NULL, NULL);
    // Nonzero defaults follow the clearing: include errors are reported, the solution is 101, and
    // the model has 6 degrees of freedom in 3 dimensions.
    p->mode4 = 1;
    p->solution = 101;
    p->physics = 1;
    p->dof = 6;
    p->dimension = 3;
    p->card = vdm_NASCardBegin();
    p->gprop = vis_GPropBegin();
    p->nodesets = vsy_HashTableBegin();
    p->elemsets = vsy_HashTableBegin();
    p->stage = vdm_NASFilStageBegin();
    p->cases = vdm_NASFilCaseBegin();
    p->props = vsy_DictionaryBegin();
    p->implicit = vsy_DictionaryBegin();
    p->mprop = vsy_HashTableBegin();
    p->mpropt = vsy_HashTableBegin();
    p->tcurve = vsy_HashTableBegin();
    p->eprop = vsy_HashTableBegin();
    p->contactprops = vsy_HashTableBegin();
    p->contactbodies = vsy_HashTableBegin();
    // One check covers all the allocations above, so a failure part way leaves the later members
    // filled and the failed one null. vdm_NASFilOpen tests card and stage again before it relies
    // on them.
    if (!p->contactprops || !p->contactbodies || !p->card || !p->gprop || !p->nodesets || !p->elemsets || !p->stage || !p->cases || !p->props ||
        !p->implicit || !p->mprop || !p->mpropt || !p->tcurve || !p->eprop)
        vdm_NASFilFail(p, "NASFil", SYS_ERROR_MEMORY, "Creation Failure");
}

// Releases everything the object holds but not its block, which vdm_NASFilEnd frees. Files are
// closed before the card reader goes, contents are released before their containers, and each
// pointer is nulled once its object is gone.
void vdm_NASFilTerm(vdm_NASFil* p)
{
    if (!p)
        return;
    vdm_LibFrameCloseChain(&p->frame);
    if (p->card)
        vdm_NASCardCloseAll(p->card);
    vdm_NASCardEnd(p->card);
    p->card = NULL;
    // With frame.mode2 set the mesh is not ended here, only forgotten, so whoever took the pointer
    // from vdm_NASFilGetConnect has to end it.
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    p->frame.inuse = NULL;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = NULL;
    clearSets(p->nodesets);
    clearSets(p->elemsets);
    if (p->nodesets)
        vsy_HashTableEnd(p->nodesets);
    if (p->elemsets)
        vsy_HashTableEnd(p->elemsets);
    p->nodesets = p->elemsets = NULL;
    vdm_NASFilStageEnd(p->stage);
    p->stage = NULL;
    vdm_NASFilCaseEnd(p->cases);
    p->cases = NULL;
    // Only the table is ended, not the properties in it, because the dictionaries own them. Ending
    // them here as well would release them twice when vdm_NASFilPropsFree runs.
    if (p->eprop)
        vsy_HashTableEnd(p->eprop);
    p->eprop = NULL;
    vdm_NASFilPropsFree(p->props, p->implicit);
    if (p->props)
        vsy_DictionaryEnd(p->props);
    if (p->implicit)
        vsy_DictionaryEnd(p->implicit);
    p->props = p->implicit = NULL;
    // The first two tables, materials and their temperature table ids, share one clearing routine.
    // The curves at index 2 need their own, hence the test on i.
    vsy_HashTable** tables[3] = {&p->mprop, &p->mpropt, &p->tcurve};
    for (int i = 0; i < 3; i++)
    {
        if (!*tables[i])
            continue;
        if (i < 2)
            vdm_NASFilMatTableClear(*tables[i]);
        else
            vdm_NASFilCurveTableClear(*tables[i]);
        vsy_HashTableEnd(*tables[i]);
        *tables[i] = NULL;
    }
    // The contact tables own their property sets, so each set is ended before its table.
    for (vsy_HashTable** t : {&p->contactprops, &p->contactbodies})
    {
        if (!*t)
            continue;
        vsy_HashTableForEach(*t, endPropSet);
        vsy_HashTableEnd(*t);
        *t = NULL;
    }
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
}

// Counterpart of vdm_NASFilBegin. An object set up in place with vdm_NASFilInit takes
// vdm_NASFilTerm instead, since its block did not come from vut_mallocMem.
void vdm_NASFilEnd(vdm_NASFil* p)
{
    if (!p)
        return;
    vdm_NASFilTerm(p);
    vut_freeMem(p);
}

// This and the other thin entries hand the object itself to the vdm_LibFrame_ routines, while
// others get &p->frame. Both are the same address as long as frame stays the first member of
// vdm_NASFil.
int vdm_NASFilGetErr(vdm_NASFil* p)
{
    return vdm_LibFrame_Error(p);
}

// Mode 4 belongs to this reader and decides whether vdm_NASFil_ssINCLUDE reports a file it cannot
// open. The other modes go to the shared frame.
void vdm_NASFilSetMode(vdm_NASFil* p, int mode, int value)
{
    if (mode == 4)
        p->mode4 = value;
    else
        vdm_LibFrame_SetMode(p, mode, value);
}

void vdm_NASFilSetConvention(vdm_NASFil* p, int flags)
{
    vdm_LibFrame_SetConvention(p, flags);
}

void vdm_NASFilSetStatus(vdm_NASFil* p, int status)
{
    vdm_LibFrame_SetStatus(p, status);
}

void vdm_NASFilSetParami(vdm_NASFil* p, int mode, int a, int b, int c)
{
    vdm_LibFrame_SetParams(p, mode, a, b, c);
}

void vdm_NASFilGetNumEntities(vdm_NASFil* p, int enttype, int* num)
{
    vdm_LibFrame_GetNumEntities(p, enttype, num);
}

// The library stays owned by the reader. The pointer goes stale at the next vdm_NASFilOpen, which
// ends the old library, and at vdm_NASFilTerm.
void vdm_NASFilLibrary(vdm_NASFil* p, vdm_Library** lib)
{
    *lib = p->frame.library;
}

void vdm_NASFilGetConnect(vdm_NASFil* p, vis_Connect** connect)
{
    *connect = p->own;
}

// Types 1 and -1 write a single integer, but -2 and -3 write one per unrecognized line, so the
// caller asks for -1 first and sizes the array by it. Type 1 tells how far the last open came: 1
// once started, 2 when the datasets are defined, 3 when it ended without an interrupt.
void vdm_NASFilGetInteger(vdm_NASFil* p, int type, int* values)
{
    if (type == 1)
        *values = p->frame.intanswer;
    else if (type == -1)
        *values = vdm_NASFilStageNumUnrec(p->stage);
    else if (type == -2 || type == -3)
        vdm_NASFilStageUnrecInts(p->stage, type, values);
    else
        vdm_NASFilFail(p, "vdm_NASFilGetInteger", SYS_ERROR_ENUM, "type= %d", type);
}

// texts needs room for as many pointers as vdm_NASFilGetInteger gives for type -1. A type outside
// -7 to -4 sets an error and leaves the array untouched.
void vdm_NASFilGetStringPtr(vdm_NASFil* p, int type, const char** texts)
{
    if (type < -7 || type > -4)
    {
        vdm_NASFilFail(p, "vdm_NASFilGetStringPtr", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    vdm_NASFilStageUnrecTexts(p->stage, type, texts);
}

// Collects the parallel arrays of the stage, where index i means the same line in each, and prints
// them line by line. Any text may be null or empty: the card image then prints as blank, while the
// other labels are left out.
void vdm_NASFilPrintUnrecognized(vdm_NASFil* p)
{
    int n = vdm_NASFilStageNumUnrec(p->stage);
    if (n == 0)
        return;
    std::vector<int> lines((size_t)n);
    std::vector<const char*> images((size_t)n), names((size_t)n), fields((size_t)n),
        values((size_t)n);
    vdm_NASFilStageUnrecInts(p->stage, -2, lines.data());
    vdm_NASFilStageUnrecTexts(p->stage, -4, images.data());
    vdm_NASFilStageUnrecTexts(p->stage, -5, names.data());
    vdm_NASFilStageUnrecTexts(p->stage, -6, fields.data());
    vdm_NASFilStageUnrecTexts(p->stage, -7, values.data());
    printf("Number of unrecognized lines: %d\n", n);
    for (size_t i = 0; i < (size_t)n; i++)
    {
        printf("\nLine number:     %d\n", lines[i]);
        printf("Card image:      %s\n", images[i] ? images[i] : "");
        if (names[i] && names[i][0])
            printf("Command:         %s\n", names[i]);
        if (fields[i] && fields[i][0])
            printf("Field:           %s\n", fields[i]);
        if (values[i] && values[i][0])
            printf("Field value:     %s\n", values[i]);
    }
}

void vdm_NASFilGetString(vdm_NASFil* p, int type, char* text)
{
    if (type == 2)
        strcpy(text, p->frame.text);
    else
        vdm_NASFilFail(p, "vdm_NASFilGetString", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_NASFilSetFunction(vdm_NASFil* p, int functype, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

// Stores the function directly, without going through vdm_LibFrameSetFunction. A null function
// turns off the progress call at the end of vdm_NASFilOpen.
void vdm_NASFilSetCallback(vdm_NASFil* p, vdm_LibFrameProgress func, void* data)
{
    p->frame.progress = func;
    p->frame.progressdata = data;
}

// Only raises a flag, which is meant to be set from within the progress function. vdm_NASFilOpen
// looks at it after its last progress call and clears it there, so that it does not stop a later
// open.
void vdm_NASFilInterrupt(vdm_NASFil* p)
{
    p->frame.abort = 1;
}

void vdm_NASFilStub(vdm_NASFil* p, int a, int b, int* value)
{
    (void)p;
    (void)a;
    (void)b;
    *value = 0;
}

// Reads a deck completely and declares its datasets in a new library, or, for writing, just
// remembers the file name. Values are not copied into the library here: vdm_NASFilReadDataset
// makes them on demand from the tables and staged records, which therefore have to outlive this
// call.
void vdm_NASFilOpen(vdm_NASFil* p, int domain, const char* path, int libtype)
{
    const char* op = "vdm_NASFilOpen";
    if (domain > 0)
    {
        vdm_NASFilFail(p, op, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    p->frame.intanswer = 1;
    p->frame.text[0] = '\0';
    if (p->frame.open)
    {
        vdm_NASFilFail(p, op, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (!p->card || !p->stage)
    {
        vdm_NASFilFail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    if (!path)
        path = "";
    /* a second open starts from an empty model */
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = vdm_LibraryBegin();
    if (!p->frame.library)
    {
        vdm_NASFilFail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    // Opening for writing touches no file. The path is kept for vdm_NASFilWriteModel and
    // vdm_NASFilWriteState, and no card is read.
    if (libtype == VDM_NASFIL_TYPE && p->frame.status == 2)
    {
        snprintf(p->writename, sizeof p->writename, "%s", path);
        p->frame.open = VDM_NASFIL_TYPE;
        return;
    }
    // Keeps the directory with its slash as the prefix for relative INCLUDE names. For
    // "/a/b/deck.bdf" the last slash is at index 4, so dirlen is 5 and deckdir is "/a/b/". A bare
    // "deck.bdf", or a directory too long for the field, gives an empty prefix.
    const char* slash = strrchr(path, '/');
    size_t dirlen = slash ? (size_t)(slash - path) + 1 : 0;
    if (dirlen >= sizeof p->deckdir)
        dirlen = 0;
    memcpy(p->deckdir, path, dirlen);
    p->deckdir[dirlen] = '\0';
    int err = 0;
    // Drops files an earlier open may have left on the card reader, so that reading starts with
    // this deck.
    vdm_NASCardCloseAll(p->card);
    vdm_NASCardOpen(p->card, path, &err);
    // A wrong library type is reported only after the file has been tried, so a file that cannot
    // be opened gives its own error first. Neither case marks the library open.
    if (libtype != VDM_NASFIL_TYPE)
    {
        if (!err)
        {
            vdm_NASCardCloseAll(p->card);
            vdm_NASFilFail(p, op, SYS_ERROR_ENUM, "type= %d", libtype);
        }
        else
            vdm_NASFilFail(p, op, err, "filename= %s", path);
        return;
    }
    if (err)
    {
        vdm_NASFilFail(p, op, err, "filename= %s", path);
        return;
    }
    // Marked before the deck is read, and the return after a failed read does not reset it here.
    // The caller then has to close the library before opening again.
    p->frame.open = VDM_NASFIL_TYPE;
    int interrupted = 0;
    if (!vdm_NASFil_ReadBULKDATA(p, &interrupted))
        return;
    vis_GPropSetValuec(p->gprop, 3, p->title);
    vis_GPropSetValuec(p->gprop, 4, p->subtitle);
    vis_GPropSetValuec(p->gprop, 5, "Nastran");
    vis_GPropSetValuei(p->gprop, 2, VDM_NASFIL_TYPE);
    vdm_Library* lib = p->frame.library;
    // vdm_NASFilReadDataset tests the same convention bit. Both must agree, because the datasets
    // are declared here with one setting and filled there with the other.
    int dbl = (p->frame.convention & 0x10) != 0;
    vdm_LibraryDefCoordSys((vsy_HashTable*)vdm_NASFilCoordSysTable(p), lib, dbl);
    if (p->own)
    {
        // The flags tell vdm_LibraryDefConnect which mesh datasets to declare. For example, a deck
        // with shells and shell offsets but none of the other features gives 0x411 | 0x2C00 |
        // 0x10000 = 0x12C11, as bit 0x400 is in both of the first two.
        int nodeflags = 0x01 | (p->scalarpoints ? 0x02 : 0) | (dbl ? 0x10 : 0);
        int elemflags = 0x01 | 0x10 | 0x400 | (p->orientgrid ? 0x1000 : 0) |
                        (p->pinflag ? 0x40000 : 0);
        /* plane strain and axisymmetric elements carry their formulation */
        if (p->featwod == 1 || p->featwod == 3)
            elemflags |= 0x20;
        if (p->weldtopo)
            elemflags |= 0x40;
        if (p->weldcon)
            elemflags |= 0x80;
        /* shells bring thickness and fibre datasets, shell offsets the
           offset one, material orientations their directions */
        if (p->numshell)
            elemflags |= 0x2C00 | (p->offsetflag ? 0x10000 : 0);
        // Asks only for the count, which avoids making the orientation records before someone
        // reads them. The content bit is passed on only when there are orientations.
        if (vdm_NASFilStageNumMatOrient(p->stage))
            elemflags |= 0x08 | (p->contentbits & 0x04);
        // Only the counts matter here. The records are fetched again from the stage when their
        // dataset is read.
        vdm_NASOffsetRec* offs = NULL;
        vdm_NASElemSysRec* sys = NULL;
        size_t noffs = 0, nsys = 0;
        vdm_NASFilStageOffsets(p->stage, &offs, &noffs);
        vdm_NASFilStageElemSys(p->stage, &sys, &nsys);
        if (noffs)
            elemflags |= 0x20000;
        if (nsys)
            elemflags |= 0x02;
        vdm_LibraryDefConnect(p->own, lib, nodeflags, elemflags);
        if (p->numelemsets)
            vdm_LibraryDefSets(p->elemsets, lib, 1019);
        if (p->numnodesets)
            vdm_LibraryDefSets(p->nodesets, lib, 1021);
    }
    vdm_LibraryDefGProp(p->gprop, lib);
    vdm_LibraryDefUnits(vdm_NASFilCaseUnits(p), lib);
    // Each table is counted first so that an empty one declares no dataset.
    int count = 0;
    vsy_HashTableCount(p->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(lib, p->mprop);
    vsy_HashTableCount(p->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(lib, p->eprop);
    vdm_NASFilDefSProps(p, lib);
    vsy_HashTableCount(p->tcurve, &count);
    if (count)
        vdm_LibraryDefTCurve(lib, p->tcurve);
    vdm_NASFilDefCases(p, lib);
    // Has to follow the last definition above, since the count is kept in the frame and datasets
    // added later would be missing from it.
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
    p->loadsbuilt = 1;
    // Set before the progress call, so a progress function asking for integer type 1 sees 2. An
    // interrupt raised there leaves the answer at 2, although the library is complete and stays
    // open.
    p->frame.intanswer = 2;
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
        p->frame.abort = 0;
    else
        p->frame.intanswer = 3;
}

// Closes the files but keeps the library object, which lasts until the next open or
// vdm_NASFilTerm. Closing a library that is not open is an error.
void vdm_NASFilClose(vdm_NASFil* p)
{
    if (!p->frame.open)
    {
        vdm_NASFilFail(p, "vdm_NASFilClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vdm_NASCardCloseAll(p->card);
    vdm_LibFrameCloseChain(&p->frame);
    p->frame.open = 0;
}

void vdm_NASFilAppend(vdm_NASFil* p, const char* path, int libtype)
{
    vdm_LibFrame_Append(p, path, libtype);
}

// Fills the caller's buffer in stages: datasets the frame handles itself end the read at once,
// then come the two kinds built here, then the general model reader, and last the kinds made from
// staged records. The buffer must have the record length and type the dataset was declared with.
void vdm_NASFilReadDataset(vdm_NASFil* p, int idst, void* data)
{
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d)
        return;
    int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetKind(d, &kind);
    vdm_DatasetIds(d, &id1, &id2, &id3);
    char dname[256];
    int64_t lenrec = 0;
    int nrow = 0, ncol = 0, dtype = 0;
    vdm_DatasetInq(d, dname, &lenrec, &nrow, &ncol, &dtype);
    /* what no filler below writes reads 0, whatever the buffer held */
    if (data && lenrec > 0 && lenrec <= INT32_MAX)
        vdm_DataTypeFill(data, (int)lenrec, dtype, 0);
    // 14 is needed because iv[13] is the last entry written. Entries 4 to 7 and 12 are not set
    // below and keep the 0 of the fill, as do both counts when there is no mesh.
    if (kind == 1012 && data && lenrec >= 14)
    {
        /* the deck's own analysis state */
        int* iv = (int*)data;
        if (p->own)
        {
            vis_ConnectNumber(p->own, SYS_NODE, &iv[0]);
            vis_ConnectNumber(p->own, SYS_ELEM, &iv[1]);
        }
        iv[2] = p->dimension;
        iv[3] = p->dof;
        iv[8] = p->physics;
        vdm_NASFilCaseClass(p, &iv[9], &iv[11]);
        iv[10] = p->dimension == 2 ? 3 : 0;
        iv[13] = VDM_NASFIL_TYPE;
        return;
    }
    // The length counts 4-byte words, so 24 words make the 96 bytes asked for.
    if (kind == 1013 && data && lenrec * 4 >= 96)
    {
        /* the title, then the program's name at byte 80 */
        char* text = (char*)data;
        // At most 80 bytes are copied, without a terminator. A shorter title ends in the zeros of
        // the fill, but one of exactly 80 characters runs straight into the program name, so
        // readers must go by the field width. The 8 bytes of the name include its terminating
        // zero.
        memcpy(text, p->title, strnlen(p->title, 80));
        memcpy(text + 80, "NASTRAN", 8);
        return;
    }
    vsy_List* sprop = NULL;
    vsy_HashTable *rcase = NULL, *mcase = NULL, *lcase = NULL;
    vdm_NASFilCaseTables(p, &sprop, &rcase, &mcase, &lcase);
    // Sets filled when it knows the kind, and only the remaining kinds go on to the staged
    // records.
    vdm_LibraryReadModelDataset(p->own, (vsy_HashTable*)vdm_NASFilCoordSysTable(p), p->elemsets,
                                p->nodesets, NULL, p->mprop, p->eprop, p->tcurve, rcase, NULL,
                                lcase, mcase, NULL, NULL, sprop, p->gprop,
                                vdm_NASFilCaseUnits(p), kind,
                                id1, (p->frame.convention & 0x10) != 0, data, &filled);
    if (filled || !data)
        return;
    // These four kinds come from the same thickness records, and kind selects which values are
    // written. This and the offsets are written as double, the orientations and element systems as
    // float.
    if (kind == 1050 || kind == 1053 || kind == 1054 || kind == 1055)
    {
        const vdm_NASThickRec* recs = NULL;
        size_t n = 0;
        if (!vdm_NASFilStageThickness(p->stage, &recs, &n))
        {
            vdm_NASFilFail(p, "vdm_NASFilReadDataset", SYS_ERROR_MEMORY, "Allocation");
            return;
        }
        vdm_NASFilThicknessData(recs, n, p->own, p->eprop, 0, kind, (double*)data);
    }
    else if (kind == 1061)
    {
        vdm_NASOrientRec* recs = NULL;
        size_t n = 0;
        vdm_NASFilStageMatOrient(p->stage, &recs, &n);
        vdm_NASFilVectorData(recs, n, p->own, (float*)data);
    }
    else if (kind == 1018)
    {
        vdm_NASElemSysRec* recs = NULL;
        size_t n = 0;
        vdm_NASFilStageElemSys(p->stage, &recs, &n);
        vdm_NASFilElemSysData(recs, n, p->own, (float*)data);
    }
    else if (kind == 1052)
    {
        vdm_NASOffsetRec* recs = NULL;
        size_t n = 0;
        vdm_NASFilStageOffsets(p->stage, &recs, &n);
        vdm_NASFilOffsetData(recs, n, p->own, (double*)data);
    }
}

// Writes to the path kept by an open for writing, with a writer that lives for this call only. Its
// error has to be fetched before vis_NASFwtEnd, which releases the writer.
void vdm_NASFilWriteModel(vdm_NASFil* p, vis_Model* model, int variant)
{
    (void)variant;
    const char* fn = "vdm_NASFilWriteModel";
    vis_NASFwt* w = vis_NASFwtBegin();
    if (!w)
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_MEMORY, "%s", "");
        return;
    }
    vis_NASFwtWriteModel(w, model, p->writename);
    const int err = vis_NASFwtError(w);
    if (err)
        vdm_NASFilFail(p, fn, err, "%s", "");
    vis_NASFwtEnd(w);
}

// Works like vdm_NASFilWriteModel with a writer of its own, so the two calls share only the path
// in writename.
void vdm_NASFilWriteState(vdm_NASFil* p, vis_RProp* rprop, vis_State* state)
{
    const char* fn = "vdm_NASFilWriteState";
    vis_NASFwt* w = vis_NASFwtBegin();
    if (!w)
    {
        vdm_NASFilFail(p, fn, SYS_ERROR_MEMORY, "%s", "");
        return;
    }
    vis_NASFwtWriteState(w, rprop, state, p->writename);
    const int err = vis_NASFwtError(w);
    if (err)
        vdm_NASFilFail(p, fn, err, "%s", "");
    vis_NASFwtEnd(w);
}

// The frame fills the table first and the reader then replaces the slots it handles itself. In the
// other order the frame could overwrite them. The casts hide the signatures from the compiler, so
// a changed parameter list must be matched against its slot by hand.
void vdm_NASFilDataFun(vdm_NASFil* p, vdm_DataFun* df)
{
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_NASFilSetMode);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_NASFilOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_NASFilClose);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_NASFilLibrary);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_NASFilReadDataset);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_NASFilGetErr);
    // Empties the slot whatever the frame has put there.
    vdm_DataFunSet(df, 18, NULL);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_NASFilGetConnect);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_NASFilGetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_NASFilGetString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)vdm_NASFilStub);
    vdm_DataFunSetWriteModelFun(df, (vdm_WriteModelFunc)vdm_NASFilWriteModel);
    vdm_DataFunSetWriteStateFun(df, (vdm_WriteStateFunc)vdm_NASFilWriteState);
}

// Finds the file name in the statement, resolves it against the directory of the deck and opens it
// on the same card reader, so reading goes on in the included file. Control sections give the name
// as the card's value, bulk data as its text. includename keeps the text as written, quotes
// included.
void vdm_NASFil_ssINCLUDE(vdm_NASFil* p, int section)
{
    const char* fn = "vdm_NASFil_ssINCLUDE";
    char text[1024];
    if (section < 2)
        vdm_NASCardValueText(p->card, text, sizeof text);
    else
        snprintf(text, sizeof text, "%s", vdm_NASCardText(p->card, 0));
    snprintf(p->includename, sizeof p->includename, "%s", text);
    char name[1024];
    const char* q = strchr(text, '\'');
    // With quotes, only what stands between the first two counts. A missing closing quote is
    // reported whatever mode 4 says.
    if (q)
    {
        const char* e = strchr(q + 1, '\'');
        if (!e)
        {
            vdm_NASFilFail(p, fn, SYS_ERROR_FORMAT, "INCLUDE file name");
            return;
        }
        size_t n = (size_t)(e - q - 1);
        // Needs no length check: n leaves out both quotes, and text and name are the same size.
        memcpy(name, q + 1, n);
        name[n] = '\0';
    }
    else
        snprintf(name, sizeof name, "%s", text);
    // A leading slash or a drive such as "C:\" makes the name absolute. The tests stop at the
    // first mismatch, so a short name is never read past its terminator.
    bool absolute = name[0] == '/' || (name[0] && ((name[0] >= 'A' && name[0] <= 'Z') ||
                                                   (name[0] >= 'a' && name[0] <= 'z')) &&
                                       name[1] == ':' && name[2] == '\\');
    // Holds the longest directory and the longest name together: 1023 + 1023 characters and the
    // terminator. With the deck "/a/b/deck.bdf", the name 'sub/x.dat' becomes "/a/b/sub/x.dat".
    char path[2100];
    if (absolute)
        snprintf(path, sizeof path, "%s", name);
    else
        snprintf(path, sizeof path, "%s%s", p->deckdir, name);
    int err = 0;
    vdm_NASCardOpen(p->card, path, &err);
    /* the deck is read from its included files again at every open */
    if (!err)
        vdm_LibraryAddFile(p->frame.library, path);
    // With mode 4 at 0 a file that cannot be opened is passed over without a message, and it is
    // also absent from the library's file list.
    if (p->mode4)
    {
        p->frame.ierr = err;
        if (err)
            vdm_NASFilFail(p, fn, err, "INCLUDE filename= %s", name);
    }
}
