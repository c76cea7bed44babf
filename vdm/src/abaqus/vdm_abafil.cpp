/* vdm_abafil.cpp - the ABAQUS input-deck reader object: life cycle,
 * settings, Open and Close, queries, the diagnostic log and publication.
 */
#include "vdm_abafil.h"

#include "vdm_abascan.h"
#include "vdm_asurfdef.h"
#include "vdm_casedef.h"
#include "vdm_contdef.h"
#include "vdm_loaddef.h"
#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_plex.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_abafwt.h"
#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_state.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_calc.h"
#include "vsy_csystem.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vsy_propset.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vdm_abafilimpl
{
// Formats the message, stores the code in ierr and reports both. A later failure overwrites an
// earlier code, so vdm_ABAFilError yields the last one since it was last called. Text beyond 1023
// characters is cut by vsnprintf, which still terminates it.
void fail(vdm_ABAFil* p, const char* op, int code, const char* fmt, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(op, code, text);
}

void freeText(void* v)
{
    if (v)
        vut_freeMem(v);
}

// This and the wrappers after it give each typed End function the void* signature that the
// container walks expect, so that no function pointer has to be cast to another type.
void endIdTran(void* v)
{
    vis_IdTranEnd((vis_IdTran*)v);
}

void endEProp(void* v)
{
    vis_EPropEnd((vis_EProp*)v);
}

void endMProp(void* v)
{
    vis_MPropEnd((vis_MProp*)v);
}

void endTCurve(void* v)
{
    vis_TCurveEnd((vis_TCurve*)v);
}

void endASurf(void* v)
{
    vis_ASurfEnd((vis_ASurf*)v);
}

void endCPair(void* v)
{
    vis_CPairEnd((vis_CPair*)v);
}

void endRCase(void* v)
{
    vis_RCaseEnd((vis_RCase*)v);
}

void endLCase(void* v)
{
    vis_LCaseEnd((vis_LCase*)v);
}

void endICase(void* v)
{
    vis_ICaseEnd((vis_ICase*)v);
}

void endMCase(void* v)
{
    vis_MCaseEnd((vis_MCase*)v);
}

void endSProp(void* v)
{
    vis_SPropEnd((vis_SProp*)v);
}

/* the numbers of a case table in ascending order */
template <class Def> void defCases(vsy_HashTable* t, Def def)
{
    // A table that was not made counts as empty. The walk stops at the first null value, which is
    // how the iterator signals its end, so a case stored as null would hide the cases after it.
    if (!t)
        return;
    int key = 0;
    void* v = nullptr;
    vsy_HashTableInitIterOrder(t);
    while (vsy_HashTableNextIter(t, &key, &v), v)
        def(key);
}

void endCoordSys(void* v)
{
    /* the node-orientation entries are attached, not owned by the system */
    void* set = nullptr;
    // The attached set is reached through the system, so it has to be fetched and ended before the
    // system itself goes.
    vis_CoordSysGetObject((vis_CoordSys*)v, 1060, &set);
    if (set)
        vsy_PropSetEnd((vsy_PropSet*)set);
    vis_CoordSysEnd((vis_CoordSys*)v);
}

// Ends the entries through fn, then the table, then clears the caller's field; the cleared field
// makes a second call return at the first test. A null fn ends the table and leaves its values
// alone.
void endTable(vsy_HashTable** t, void (*fn)(void*))
{
    if (!*t)
        return;
    if (fn)
        vsy_HashTableForEach(*t, fn);
    vsy_HashTableEnd(*t);
    *t = nullptr;
}

void endDict(vsy_Dictionary** d)
{
    if (*d)
        vsy_DictionaryEnd(*d);
    *d = nullptr;
}

// An instance record owns its two label tables. The deck object points into the record named
// Assembly without owning it, so its pointers have to be dropped before the records are ended
// here.
void endInstance(void* v)
{
    vdm_ABAFilInstance* r = (vdm_ABAFilInstance*)v;
    if (r->nodelabels)
        vsy_IntHashEnd(r->nodelabels);
    if (r->elemlabels)
        vsy_IntHashEnd(r->elemlabels);
    vut_freeMem(r);
}

// A part is a whole vdm_ABAFil of its own, so ending it runs the same release again. Its parent
// field is set, which keeps it from closing or ending the reader it shares with the deck object.
void endPart(void* v)
{
    vdm_ABAFilEnd((vdm_ABAFil*)v);
}

// Copies the terminator too, hence n + 1. The result belongs to the caller and is null when the
// memory runs out.
char* copyText(const char* s)
{
    size_t n = strlen(s);
    char* c = (char*)vut_mallocMem(n + 1);
    if (c)
        memcpy(c, s, n + 1);
    return c;
}

// The log is kept apart from the model tables: vdm_ABAFil_ReleaseModel leaves it alone, and it is
// Term and Close that end it. Entries are numbered from 1, and numinvalid is both their count and
// the last number used.
void makeLog(vdm_ABAFil* p)
{
    p->numinvalid = 0;
    p->invalidline = vis_IdTranBegin();
    p->invalidkind = vis_IdTranBegin();
    p->invalidkeyword = vsy_HashTableBegin();
    p->invalidcard = vsy_HashTableBegin();
    p->invalidparam = vsy_HashTableBegin();
    p->invalidvalue = vsy_HashTableBegin();
    p->invalidfile = vsy_HashTableBegin();
}

void endLog(vdm_ABAFil* p)
{
    if (p->invalidline)
        vis_IdTranEnd(p->invalidline);
    if (p->invalidkind)
        vis_IdTranEnd(p->invalidkind);
    p->invalidline = p->invalidkind = nullptr;
    endTable(&p->invalidkeyword, freeText);
    endTable(&p->invalidcard, freeText);
    endTable(&p->invalidparam, freeText);
    endTable(&p->invalidvalue, freeText);
    endTable(&p->invalidfile, freeText);
    p->numinvalid = 0;
}

/* kind -5..-8; param is the token whose name (and value for -7) is kept */
void logLine(vdm_ABAFil* p, int kind, int param)
{
    // After vdm_ABAFilTerm the log tables are null, so nothing is logged until the object is set
    // up again.
    if (!p->reader || !p->invalidline)
        return;
    // One number ties an entry together across all the tables. If the third bad line has an
    // unknown parameter value (-7), key 3 is put in all seven; if it has an unknown keyword (-5),
    // invalidparam and invalidvalue get no key 3 and readers must expect null there.
    int n = ++p->numinvalid;
    int line = 0;
    vdm_ABAScanLineNumber(p->reader, 1, &line);
    vis_IdTranSetId(p->invalidkind, n, kind);
    vis_IdTranSetId(p->invalidline, n, line);
    // One buffer serves the card, the file name, the parameter and the value in turn, so each text
    // has to be copied into its table before the next scanner call overwrites it.
    char text[VDM_ABASCAN_PATHLEN];
    vdm_ABAScanLine(p->reader, text);
    vsy_HashTableInsert(p->invalidcard, n, copyText(text));
    vdm_ABAScanFileName(p->reader, text);
    vsy_HashTableInsert(p->invalidfile, n, copyText(text));
    vsy_HashTableInsert(p->invalidkeyword, n, copyText(p->keyword));
    if (kind == -6 || kind == -7)
    {
        int k = 0;
        vdm_ABAScanParam(p->reader, param, text, &k);
        vsy_HashTableInsert(p->invalidparam, n, copyText(text));
        if (kind == -7)
        {
            vdm_ABAScanValue(p->reader, param, text);
            vsy_HashTableInsert(p->invalidvalue, n, copyText(text));
        }
    }
}
} // namespace vdm_abafilimpl

using namespace vdm_abafilimpl;

// Gives an object on the heap, to be ended with vdm_ABAFilEnd. An object in memory of the caller's
// own takes vdm_ABAFilInit and vdm_ABAFilTerm instead, which leave that memory alone.
vdm_ABAFil* vdm_ABAFilBegin(void)
{
    vdm_ABAFil* p = (vdm_ABAFil*)vut_mallocMem(sizeof(vdm_ABAFil));
    if (!p)
        return nullptr;
    vdm_ABAFilInit(p);
    return p;
}

void vdm_ABAFilInit(vdm_ABAFil* p)
{
    // Without an object there is no ierr to set, so the error is reported directly and not through
    // fail.
    if (!p)
    {
        vut_reportError("ABAFil", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Clearing the whole object makes each pointer null, which vdm_ABAFil_ReleaseModel relies on:
    // it also runs at the start of the first Open, before anything was made. Status 1 makes Open
    // read and publish the deck unless vdm_ABAFilSetStatus changes it.
    memset(p, 0, sizeof(*p));
    p->setmode4 = 1;
    p->status = 1;
    makeLog(p);
}

void vdm_ABAFil_ClearLabelCache(vdm_ABAFil* p);

// Frees what vdm_ABAFil_MakeModel and Open made. Pointers are tested before use and cleared
// afterwards, so it may run on a half-made model, on an empty one or twice in a row. A new owned
// field needs its release here, or a second Open leaks it.
void vdm_ABAFil_ReleaseModel(vdm_ABAFil* p, int endreader)
{
    /* the tables the cache points into go now */
    vdm_ABAFil_ClearLabelCache(p);
    /* a part's reader is its parent's, which may be gone already */
    if (!p->parent && p->reader && p->reader->record == p->library)
        p->reader->record = nullptr;
    // The link from the reader to the library was cut just above because with endreader 0 the
    // reader lives on, while the library it points to is ended below.
    if (endreader && !p->parent && p->reader)
        vdm_ABAScanEnd(p->reader);
    p->reader = nullptr;
    if (p->library)
        vdm_LibraryEnd(p->library);
    p->library = nullptr;
    // With keepconnect, set by mode 2, the connectivity outlives the model and just the pointer is
    // dropped. Whoever took it through vdm_ABAFilGetConnect then has to end it.
    if (p->connect && !p->keepconnect)
        vis_ConnectEnd(p->connect);
    p->connect = nullptr;
    if (p->gridfun)
        vis_GridFunEnd(p->gridfun);
    p->gridfun = nullptr;
    if (p->csysrect)
        vsy_CSystemEnd(p->csysrect);
    if (p->csysgen)
        vsy_CSystemEnd(p->csysgen);
    if (p->csysmap)
        vsy_CSystemEnd(p->csysmap);
    p->csysrect = p->csysgen = p->csysmap = nullptr;
    if (p->parent)
    {
        /* a part object owns its label tables; the deck object borrows
           those of its instance records */
        if (p->nodelabels)
            vsy_IntHashEnd(p->nodelabels);
        if (p->elemlabels)
            vsy_IntHashEnd(p->elemlabels);
    }
    // For the deck object this drops borrowed pointers; the tables themselves go with the instance
    // records further down.
    p->nodelabels = p->elemlabels = nullptr;
    endDict(&p->nsetnames);
    endDict(&p->elsetnames);
    endDict(&p->surfacenames);
    endDict(&p->mpropnames);
    endDict(&p->asurfnames);
    vdm_ABAFil_EndCouplings(p);
    endDict(&p->interactnames);
    vdm_ABAFil_EndContacts(p);
    vdm_ABAFil_EndSurfaceWeights(p);
    p->numasurf = 0;
    if (p->beamdir)
        vis_ElemDatEnd(p->beamdir);
    if (p->elemdirs)
        vis_ElemDatEnd(p->elemdirs);
    if (p->matdirs)
        vis_ElemDatEnd(p->matdirs);
    p->beamdir = p->elemdirs = p->matdirs = nullptr;
    if (p->nodethick)
        vis_StateEnd(p->nodethick);
    p->nodethick = nullptr;
    p->hasnodethick = 0;
    endDict(&p->coordsysnames);
    p->curmaterial = nullptr;
    p->cursection = nullptr;
    p->nummprop = p->numtcurve = p->numcoordsys = 0;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = nullptr;
    if (p->connorder)
        vdm_ConnOrderEnd(p->connorder);
    p->connorder = nullptr;
    endTable(&p->eprops, endEProp);
    endTable(&p->coordsys, endCoordSys);
    endTable(&p->mprops, endMProp);
    endTable(&p->tcurves, endTCurve);
    endTable(&p->rcases, endRCase);
    endTable(&p->lcases, endLCase);
    endTable(&p->icases, endICase);
    endTable(&p->mcases, endMCase);
    endDict(&p->tcurvenames);
    if (p->calc)
        vsy_CalcEnd(p->calc);
    p->calc = nullptr;
    endTable(&p->asurfs, endASurf);
    endTable(&p->cpairs, endCPair);
    if (p->steps)
    {
        // The steps sit in a list and not in a hash table, so endTable cannot serve them; the
        // entries still have to be ended before the list that leads to them.
        vsy_ListForEach(p->steps, endSProp);
        vsy_ListEnd(p->steps);
    }
    p->steps = nullptr;
    endTable(&p->elsets, endIdTran);
    endTable(&p->nsets, endIdTran);
    endTable(&p->surfaces, endIdTran);
    p->numelset = p->numnset = p->numsurface = 0;
    if (p->uelprops)
        vsy_IntDictEnd(p->uelprops);
    if (p->uelkeys)
        vsy_IntDictEnd(p->uelkeys);
    p->uelprops = p->uelkeys = nullptr;
    endTable(&p->ueltypes, freeText);
    p->numuel = 0;
    if (p->parts)
    {
        // Each part releases its own tables, library and label hashes through vdm_ABAFilEnd before
        // the dictionary goes.
        vsy_DictionaryForEach(p->parts, endPart);
        vsy_DictionaryEnd(p->parts);
    }
    p->parts = nullptr;
    if (p->instances)
    {
        vsy_DictionaryForEach(p->instances, endInstance);
        vsy_DictionaryEnd(p->instances);
    }
    p->instances = nullptr;
    p->curinstance = nullptr;
    endTable(&p->partnames, freeText);
    endTable(&p->setpartnames, freeText);
    if (p->partids)
        vsy_IntDictEnd(p->partids);
    p->partids = nullptr;
    p->lasteprop = nullptr;
}

// Makes the empty tables of a model and returns 1 when all of them exist. Failures are not handled
// one by one: the return tests everything at once, and on 0 the caller clears the partial model
// with vdm_ABAFil_ReleaseModel.
int vdm_ABAFil_MakeModel(vdm_ABAFil* p)
{
    p->csysrect = vsy_CSystemBegin();
    p->csysgen = vsy_CSystemBegin();
    p->csysmap = vsy_CSystemBegin();
    if (p->csysmap)
        vsy_CSystemDef(p->csysmap, 1);
    if (p->csysrect)
        vsy_CSystemDef(p->csysrect, 1);
    if (p->csysgen)
        vsy_CSystemDef(p->csysgen, 1);
    // Only a part makes its own label tables. The deck object gets those of its Assembly record
    // later, in vdm_ABAFilOpen, so their absence here is no failure for it.
    if (p->parent)
    {
        p->nodelabels = vsy_IntHashBegin();
        p->elemlabels = vsy_IntHashBegin();
    }
    p->elsets = vsy_HashTableBegin();
    p->nsets = vsy_HashTableBegin();
    p->surfaces = vsy_HashTableBegin();
    p->coordsys = vsy_HashTableBegin();
    p->eprops = vsy_HashTableBegin();
    p->mprops = vsy_HashTableBegin();
    p->tcurves = vsy_HashTableBegin();
    p->rcases = vsy_HashTableBegin();
    p->lcases = vsy_HashTableBegin();
    p->icases = vsy_HashTableBegin();
    p->mcases = vsy_HashTableBegin();
    p->asurfs = vsy_HashTableBegin();
    p->cpairs = vsy_HashTableBegin();
    p->steps = vsy_ListBegin();
    p->nsetnames = vsy_DictionaryBegin();
    p->elsetnames = vsy_DictionaryBegin();
    p->surfacenames = vsy_DictionaryBegin();
    p->mpropnames = vsy_DictionaryBegin();
    p->coordsysnames = vsy_DictionaryBegin();
    p->asurfnames = vsy_DictionaryBegin();
    p->nsurfweights = vsy_DictionaryBegin();
    p->couplings = vsy_DictionaryBegin();
    p->interactnames = vsy_DictionaryBegin();
    p->tcurvenames = vsy_DictionaryBegin();
    // A dictionary that could not be made is skipped in this loop, as the test for null comes with
    // the return.
    vsy_Dictionary* named[10] = {p->nsetnames,     p->elsetnames,    p->surfacenames,
                                 p->mpropnames,    p->coordsysnames, p->asurfnames,
                                 p->nsurfweights, p->couplings,     p->tcurvenames,
                                 p->interactnames};
    for (vsy_Dictionary* d : named)
        if (d)
            vsy_DictionarySetParami(d, 2, 1);
    p->uelprops = vsy_IntDictBegin();
    p->uelkeys = vsy_IntDictBegin();
    p->ueltypes = vsy_HashTableBegin();
    p->partnames = vsy_HashTableBegin();
    p->setpartnames = vsy_HashTableBegin();
    p->partids = vsy_IntDictBegin();
    p->gprop = vis_GPropBegin();
    p->connect = vis_ConnectBegin();
    p->gridfun = vis_GridFunBegin();
    p->connorder = vdm_ConnOrderBegin();
    /* the history starts before the first step */
    p->numstep = p->instep = p->anatype = p->proctype = p->nonlinear = 0;
    // vdm_ABAFil_ReleaseModel does not touch these counters, so without the resets a second Open
    // would carry on with the step numbers, total time and case ids of the deck before.
    p->thermalstrain = p->stepnonlin = p->resultfreq = p->numprintres = p->numfileres = 0;
    p->steplabel[0] = p->stepsublabel[0] = '\0';
    p->totaltime = 0.;
    p->lcid = p->steplcid = p->rcid = p->steprcid = p->rcnew = p->mcid = 0;
    p->tempicid = p->basemotion = p->numequation = p->hasmpc = p->lcdropped = 0;
    // The last clause asks for label tables only when the object is a part. A container added
    // above has to be added to this test as well, or a failed allocation passes for success.
    return p->tcurvenames && p->csysrect && p->csysgen && p->csysmap && p->mpropnames && p->coordsysnames &&
           p->asurfnames && p->nsurfweights && p->couplings && p->interactnames &&
           p->elsets && p->nsets && p->surfaces && p->coordsys &&
           p->eprops && p->mprops && p->tcurves && p->rcases && p->lcases && p->icases &&
           p->mcases && p->asurfs && p->cpairs && p->steps && p->nsetnames && p->elsetnames &&
           p->surfacenames && p->uelprops && p->uelkeys && p->ueltypes && p->partnames &&
           p->setpartnames &&
           p->partids && p->gprop && p->connect && p->gridfun && p->connorder &&
           (!p->parent || (p->nodelabels && p->elemlabels));
}

// Releases all that the object holds but not the object itself. Unlike vdm_ABAFilClose it accepts
// an object that is not open and does not make a new log, so the object needs vdm_ABAFilInit
// before it is used again.
void vdm_ABAFilTerm(vdm_ABAFil* p)
{
    if (!p)
        return;
    // A nonzero type is the mark of an open object. The scanner is closed here while the reader
    // still exists; vdm_ABAFil_ReleaseModel ends it afterwards.
    if (p->type)
    {
        if (p->reader && !p->parent)
            vdm_ABAScanClose(p->reader);
        p->type = 0;
    }
    if (p->plex)
        vdm_PlexEnd(p->plex);
    p->plex = nullptr;
    /* whatever an Open made is freed here, also after an Open that failed
       and left the object closed */
    vdm_ABAFil_ReleaseModel(p, 1);
    endLog(p);
}

void vdm_ABAFilEnd(vdm_ABAFil* p)
{
    if (!p)
        return;
    vdm_ABAFilTerm(p);
    vut_freeMem(p);
}

void vdm_ABAFilDataFun(vdm_ABAFil* p, vdm_DataFun* df)
{
    // Fills the slots through which generic code drives this reader. The casts hide the real
    // signatures, so the caller of a slot has to pass exactly the arguments of the function stored
    // there. Slots 5, 8, 21 and 22 are set to null: this reader has no function for them.
    vdm_DataFunSetObj(df, p);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_ABAFilError);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_ABAFilSetConvention);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_ABAFilSetMode);
    vdm_DataFunSet(df, 11, (vdm_SlotFunc)vdm_ABAFilSetStatus);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_ABAFilOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_ABAFilClose);
    vdm_DataFunSet(df, 5, nullptr);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_ABAFilGetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_ABAFilGetLibrary);
    vdm_DataFunSet(df, 8, nullptr);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_ABAFilReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_ABAFilAppend);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)vdm_ABAFilWriteModel);
    vdm_DataFunSet(df, 17, (vdm_SlotFunc)vdm_ABAFilSetParams);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_ABAFilGetConnect);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ABAFilLibDataset);
    vdm_DataFunSet(df, 21, nullptr);
    vdm_DataFunSet(df, 22, nullptr);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)vdm_ABAFilAttValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)vdm_ABAFilNumDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)vdm_ABAFilNumAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)vdm_ABAFilInqDataset);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_ABAFilGetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_ABAFilGetString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)vdm_ABAFilGetZero);
}

// The modes take effect at different times. Mode 1 is kept until the first Append makes the plex,
// mode 2 is looked at when the model is released, and mode 4 is kept for the next Open and also
// passed at once to a reader that exists.
void vdm_ABAFilSetMode(vdm_ABAFil* p, int mode, int value)
{
    if (mode == 1)
        p->setmode1 = value;
    else if (mode == 2)
        p->keepconnect = value;
    else if (mode == 4)
    {
        p->setmode4 = value;
        if (p->reader)
            vdm_ABAScanSetParami(p->reader, 4, value);
    }
    else
        fail(p, "vdm_ABAFilSetMode", SYS_ERROR_ENUM, "mode= %d", mode);
}

// The fields keep the masked bit, not 0 or 1. A mask of 0x18 gives doubleprec 16, partsbydeck 8
// and keepinternal 0, so they have to be tested for nonzero and not compared with 1.
void vdm_ABAFilSetConvention(vdm_ABAFil* p, int mask)
{
    p->convention = mask;
    p->doubleprec = mask & 0x10;
    p->partsbydeck = mask & 8;
    p->keepinternal = mask & 0x4000;
}

void vdm_ABAFilSetStatus(vdm_ABAFil* p, int status)
{
    // The status decides what Open does, so changing it on an open object is refused and the old
    // value stays.
    if (p->type)
    {
        fail(p, "vdm_ABAFilSetStatus", SYS_ERROR_OPERATION, "status= %d", status);
        return;
    }
    p->status = status;
}

void vdm_ABAFilSetParams(vdm_ABAFil* p, int a, int b, int c, int d)
{
    // Just stored here; each vdm_ABAFilAppend passes the current four values on, so they can
    // differ from one appended file to the next.
    p->params[0] = a;
    p->params[1] = b;
    p->params[2] = c;
    p->params[3] = d;
}

void vdm_ABAFilSetFunction(vdm_ABAFil* p, int functype, vdm_ABAFilProgress fn, void* data)
{
    // Sets the same two fields as vdm_ABAFilSetCallback, after checking the function type. Any
    // type but 2 leaves the former callback in place.
    if (functype != 2)
    {
        fail(p, "vdm_ABAFilSetFunction", SYS_ERROR_ENUM, "functype= %d", functype);
        return;
    }
    p->callback = fn;
    p->callbackdata = data;
}

void vdm_ABAFilSetCallback(vdm_ABAFil* p, vdm_ABAFilProgress fn, void* data)
{
    p->callback = fn;
    p->callbackdata = data;
}

void vdm_ABAFilSkip(vdm_ABAFil* p)
{
    // Open looks at the flag after its callback has run, so the callback itself may set it. Open
    // then clears it and leaves the phase at 2 instead of 3.
    p->skip = 1;
}

/* The steps of Open that make a part object too; 0 on failure. */
static int vdm_ABAFil_OpenObject(vdm_ABAFil* p, const char* path, int type)
{
    const char* op = "vdm_ABAFilOpen";
    if (p->type)
    {
        fail(p, op, SYS_ERROR_OPERATION, "Library already open");
        return 0;
    }
    // These values belong to the previous deck and are not reset by vdm_ABAFil_ReleaseModel.
    // Dimension 3 and analysis 1 are the starting values for a new one.
    p->numnode = p->numelem = 0;
    p->modelparam3 = 6;
    p->dimension = 3;
    p->numcoordsys = p->numcontact = 0;
    p->analysis = 1;
    p->procedure = p->planarkind = p->nlgeom = p->nlgeomparam = p->stepflag = 0;
    p->quadratic = 0;
    p->hasconn = 0;
    p->heading[0] = '\0';
    p->systemon = 0;
    p->numeprop = 0;
    /* a second Open of a closed object starts from an empty model */
    vdm_ABAFil_ReleaseModel(p, 1);
    if (!vdm_ABAFil_MakeModel(p))
    {
        fail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        vdm_ABAFil_ReleaseModel(p, 1);
        return 0;
    }
    p->inassembly = p->ininstance = p->inpart = 0;
    // A part reads from its parent's scanner, since its lines are in the same deck. The reader is
    // taken after the release above because that release clears the field.
    p->reader = p->parent ? p->parent->reader : vdm_ABAScanBegin();
    p->library = vdm_LibraryBegin();
    if (!p->reader || !p->library)
    {
        fail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        vdm_ABAFil_ReleaseModel(p, 1);
        return 0;
    }
    vdm_LibraryDef(p->library, path, type);
    // With status 2 the deck is not opened for reading. The object counts as open and just keeps
    // the path, which vdm_ABAFilWriteModel hands to the writer.
    if (type == VDM_ABAFIL_TYPE && p->status == 2)
    {
        p->type = VDM_ABAFIL_TYPE;
        snprintf(p->path, sizeof p->path, "%s", path);
        return 1;
    }
    // For a part the parent has opened the file already. For the deck object, mode 4 and the
    // library link are set before the scanner opens it.
    if (!p->parent)
    {
        vdm_ABAScanSetParami(p->reader, 4, p->setmode4);
        p->reader->record = p->library;
        int st = 0;
        vdm_ABAScanOpen(p->reader, path, &st);
        if (st)
        {
            fail(p, op, st, "filename= %s", path);
            /* nothing of the failed Open is left behind */
            vdm_ABAFil_ReleaseModel(p, 1);
            return 0;
        }
    }
    // The type is checked after the file was opened, so a path that cannot be opened reports the
    // scanner's code first, even when the type is wrong too.
    if (type != VDM_ABAFIL_TYPE)
    {
        fail(p, op, SYS_ERROR_ENUM, "type= %d", type);
        vdm_ABAFil_ReleaseModel(p, 1);
        return 0;
    }
    // The type is set last: until here the object counts as closed, so the failure paths above
    // leave an object that a new Open accepts.
    p->type = VDM_ABAFIL_TYPE;
    snprintf(p->path, sizeof p->path, "%s", path);
    return 1;
}

// Writes the model to the path given to Open, with a writer made for this one call.
void vdm_ABAFilWriteModel(vdm_ABAFil* p, vis_Model* model)
{
    const char* op = "vdm_ABAFilWriteModel";
    vis_ABAFwt* w = vis_ABAFwtBegin();
    if (!w)
    {
        fail(p, op, SYS_ERROR_MEMORY, "");
        return;
    }
    vis_ABAFwtWriteModel(w, model, p->path);
    // The code is fetched before the writer that holds it is ended, and reported after that.
    int code = vis_ABAFwtError(w);
    vis_ABAFwtEnd(w);
    if (code)
        fail(p, op, code, "");
}

// Opens the deck and, with status 1, reads and publishes it in the same call. The phase, which
// vdm_ABAFilGetInteger gives for type 1, is 1 while reading, 2 while the callback runs and 3 at
// the end. An error return during reading leaves it at 1.
void vdm_ABAFilOpen(vdm_ABAFil* p, int domain, const char* path, int type)
{
    const char* op = "vdm_ABAFilOpen";
    if (domain > 0)
    {
        fail(p, op, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    if (p->type)
    {
        fail(p, op, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (!path)
        path = "";
    p->phase = 1;
    if (!vdm_ABAFil_OpenObject(p, path, type))
        return;
    if (p->status == 1)
    {
        p->parts = vsy_DictionaryBegin();
        p->instances = vsy_DictionaryBegin();
        if (!p->parts || !p->instances)
        {
            fail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
            return;
        }
        p->makeinstances = 1;
        vdm_ABAFilInstance* rec = nullptr;
        // Labels outside any part belong to the record named Assembly. The deck object borrows
        // that record's two tables, and endInstance frees them.
        char name[16] = "Assembly";
        vdm_ABAFil_FindInstance(p, name, &rec);
        if (!rec)
            return;
        snprintf(p->instance, sizeof p->instance, "Assembly");
        p->nodelabels = rec->nodelabels;
        p->elemlabels = rec->elemlabels;
        if (p->doubleprec)
            vis_ConnectPre(p->connect, 4);
        vis_ConnectDef(p->connect, 0, 0);
        vis_ConnectGridFun(p->connect, p->gridfun);
        vdm_ConnOrderDef(p->connorder, VDM_ABAFIL_TYPE);
        int layout = -1;
        vdm_ABAFil_ReadInput(p, &layout);
        // After a read error nothing is published and the phase stays 1, but the type is already
        // set, so the object has to be closed before another Open.
        if (p->ierr)
            return;
        vdm_ABAFil_Publish(p);
    }
    p->phase = 2;
    // By now the model is published, so the callback can already ask for datasets.
    if (p->callback)
        p->callback(p, p->callbackdata);
    if (p->skip)
        p->skip = 0;
    else
        p->phase = 3;
}

void vdm_ABAFilClose(vdm_ABAFil* p)
{
    if (!p->type)
    {
        fail(p, "vdm_ABAFilClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->reader && !p->parent)
        vdm_ABAScanClose(p->reader);
    if (p->plex)
        vdm_PlexEnd(p->plex);
    p->plex = nullptr;
    p->type = 0;
    vdm_ABAFil_ReleaseModel(p, 1);
    // The log is emptied and made anew, so the object is ready for another Open. Line numbers and
    // texts of bad lines have to be fetched before Close, and text pointers from
    // vdm_ABAFilGetStringPtr end here.
    endLog(p);
    makeLog(p);
}

void vdm_ABAFilAppend(vdm_ABAFil* p, const char* path, int type)
{
    if (!p->type)
    {
        fail(p, "vdm_ABAFilAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (!path)
        path = "";
    if (!p->plex)
    {
        // The count of datasets before the first append divides the indices between deck and plex.
        // If the deck published 40 datasets, 0 to 39 stay with this reader, and
        // vdm_ABAFilReadDataset sends 40 and above to the plex.
        p->firstappended = 0;
        vdm_LibraryNumDataset(p->library, &p->firstappended);
        p->plex = vdm_PlexBegin();
        if (!p->plex)
        {
            fail(p, "vdm_ABAFilAppend", SYS_ERROR_MEMORY, "filename= %s", path);
            return;
        }
        // Offset, mode and convention are passed once, when the plex is made. Changing mode 1 or
        // the convention after the first Append does not reach it.
        vdm_PlexSetIdOffset(p->plex, p->firstappended);
        vdm_PlexSetMode(p->plex, 1, p->setmode1);
        vdm_PlexSetConvention(p->plex, p->convention);
    }
    vdm_PlexSetParams(p->plex, p->params[0], p->params[1], p->params[2], p->params[3]);
    vdm_PlexAppend(p->plex, p->connect, p->library, path, type);
    int e = vdm_PlexError(p->plex);
    if (e)
        fail(p, "vdm_ABAFilAppend", e, "filename= %s", path);
}

void vdm_ABAFilGetNumEntities(vdm_ABAFil* p, int enttype, int* num)
{
    // The entity types are 1 for nodes and 4 for elements. Any other type sets the error and
    // leaves *num as the caller had it.
    if (enttype == 1)
        *num = p->numnode;
    else if (enttype == 4)
        *num = p->numelem;
    else
        fail(p, "vdm_ABAFilGetNumEntities", SYS_ERROR_ENUM, "entitytype= %d", enttype);
}

void vdm_ABAFilGetLibrary(vdm_ABAFil* p, vdm_Library** lib)
{
    *lib = p->library;
}

void vdm_ABAFilGetConnect(vdm_ABAFil* p, vis_Connect** connect)
{
    *connect = p->connect;
}

void vdm_ABAFilNumDataset(vdm_ABAFil* p, int* num)
{
    *num = 0;
    if (p->library)
        vdm_LibraryNumDataset(p->library, num);
}

// Without a library the outputs keep the caller's values, whereas vdm_ABAFilNumDataset gives 0.
// The attribute queries below behave the same way.
void vdm_ABAFilInqDataset(vdm_ABAFil* p, int idst, char* name, int64_t* lrec, int* nrow, int* ncol,
                          int* datatype)
{
    if (p->library)
        vdm_LibraryInqDataset(p->library, idst, name, lrec, nrow, ncol, datatype);
}

void vdm_ABAFilNumAttribute(vdm_ABAFil* p, int idst, int* num)
{
    if (p->library)
        vdm_LibraryNumAttribute(p->library, idst, num);
}

void vdm_ABAFilAttValue(vdm_ABAFil* p, int idst, int iatt, void* value)
{
    if (p->library)
        vdm_LibraryAttValue(p->library, idst, iatt, value);
}

void vdm_ABAFilInqAttribute(vdm_ABAFil* p, int idst, int iatt, char* name, int* len, int* datatype)
{
    if (p->library)
        vdm_LibraryInqAttribute(p->library, idst, iatt, name, len, datatype);
}

// Fills data for one dataset index. Appended datasets go to the plex; element directions and nodal
// thicknesses are built here; vdm_LibraryReadModelDataset is tried for the rest, and the model
// parameters and the title come last. The data array must hold the length the dataset was declared
// with.
void vdm_ABAFilReadDataset(vdm_ABAFil* p, int idst, void* data)
{
    int num = 0;
    if (p->library)
        vdm_LibraryNumDataset(p->library, &num);
    // Without a library num stays 0, so each index is refused here and the library can be used
    // below without another test.
    if (idst < 0 || idst >= num)
    {
        fail(p, "vdm_ABAFilReadDataset", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    if (p->plex && idst >= p->firstappended)
    {
        vdm_PlexReadDataset(p->plex, idst, data);
        int e = vdm_PlexError(p->plex);
        if (e)
            fail(p, "vdm_ABAFilReadDataset", e, "idst= %d", idst);
        return;
    }
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(p->library, idst, &d);
    if (!d || !data)
        return;
    int kind = 0, id1 = 0, id2 = 0, id3 = 0;
    char base[256];
    vdm_DatasetKind(d, &kind);
    vdm_DatasetNameQual(d, base, &id1, &id2, &id3);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, dtype = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &dtype);
    // The branches below write only the entries they have data for; the zeros set here stand for
    // elements and nodes without a direction or thickness.
    vut_zeroType(data, lrec, dtype);
    if (kind == 1018 || kind == 1061)
    {
        /* one vector per element: the beam axis or its normal (1018), the
           direction of an orientation by element nodes (1061) */
        float* v = (float*)data;
        const bool mat = kind == 1061;
        // Kind 1061 has one source and kind 1018 has two. For 1018 the beam directions come
        // second, so they replace an element direction of the same element. A null source leaves
        // nument at 0 and its loop does not run.
        for (vis_ElemDat* dirs : {mat ? p->matdirs : p->elemdirs, mat ? nullptr : p->beamdir})
        {
            int nument = 0, pt = 0, ct = 0, dt = 0;
            if (dirs)
                vis_ElemDatInq(dirs, &nument, &pt, &ct, &dt);
            // The second condition keeps the three components inside the dataset: element 5 fills
            // v[12] to v[14] and needs a length of at least 15.
            for (int e = 1; e <= nument && 3 * (int64_t)e <= lrec; e++)
            {
                int cid = 0, flag = 0;
                vis_ConnectElemAssoc(p->connect, 4, 1, &e, &cid);
                vis_ElemDatDataStat(dirs, e, 0, &flag);
                // Beam and element directions count only for elements whose association 4 is -4,
                // while orientation directions are taken whatever that value is. Elements without
                // stored data keep their zeros.
                if ((!mat && cid != -4) || !flag)
                    continue;
                double axis[3] = {0., 0., 0.};
                vis_ElemDatDatadv(dirs, e, 0, axis);
                for (int k = 0; k < 3; k++)
                    v[3 * (e - 1) + k] = (float)axis[k];
            }
        }
        return;
    }
    if (kind == 1050)
    {
        /* the nodal thicknesses of each shell, node by node of its
           connectivity, at its place in the element-node layout */
        double* v = (double*)data;
        int maxnode = 0;
        vis_ConnectMaxElemNode(p->connect, &maxnode);
        // At least one entry, so that the connectivity call has a real array even when the mesh is
        // empty.
        std::vector<int> nodes((size_t)(maxnode > 0 ? maxnode : 1));
        int nument = 0, parent = 0, child = 0, type = 0;
        if (p->nodethick)
            vis_StateInq(p->nodethick, &nument, &parent, &child, &type);
        for (int e = 1; p->nodethick && e <= p->numelem; e++)
        {
            int cls = 0, n = 0;
            vis_ConnectElemAssoc(p->connect, 0, 1, &e, &cls);
            // Just elements whose association 0 is 2 get thicknesses; the places of the others in
            // the element-node layout keep their zeros.
            if (cls != 2)
                continue;
            vis_ConnectElemNode(p->connect, e, &n, nodes.data());
            int64_t at = 0;
            // The index is where the element's first node stands in the layout. A shell of four
            // nodes at index 8 fills v[8] to v[11], and node k of the connectivity goes to at + k.
            vis_ConnectIndElemNodeLong(p->connect, e, &at);
            for (int k = 0; k < n && at + k < lrec; k++)
            {
                int node = nodes[(size_t)k], flag = 0;
                if (node < 1 || node > nument)
                    continue;
                // A node without a thickness of its own is left at zero, which the caller cannot
                // tell from a stored zero.
                vis_StateDataStat(p->nodethick, 1, &node, &flag);
                if (flag)
                    vis_StateDatadv(p->nodethick, 1, &node, &v[at + k]);
            }
        }
        return;
    }
    int filled = 0;
    vdm_LibraryReadModelDataset(p->connect, p->coordsys, p->elsets, p->nsets, p->surfaces,
                                p->mprops, p->eprops, p->tcurves, p->rcases, p->icases, p->lcases,
                                p->mcases, p->asurfs, p->cpairs, p->steps, p->gprop, nullptr, kind,
                                id1, p->doubleprec != 0, data, &filled);
    // The call above sets filled when it has dealt with the kind. What is left are the two kinds
    // whose values live in this object's own fields.
    if (filled)
        return;
    if (kind == 1012 && lrec >= 14)
    {
        // Entries 4 to 7 and 12 are not set in this branch. The length test covers the highest
        // index used, 13.
        int* v = (int*)data;
        v[0] = p->numnode;
        v[1] = p->numelem;
        v[2] = p->dimension;
        v[3] = p->modelparam3;
        v[8] = p->analysis;
        v[9] = p->procedure;
        v[10] = p->planarkind;
        v[11] = p->nlgeom;
        v[13] = VDM_ABAFIL_TYPE;
    }
    else if (kind == 1013 && lrec >= 96)
    {
        char* t = (char*)data;
        memset(t, 0, 96);
        // The title record has 80 characters of heading, 8 of program name and 8 zero bytes. A
        // heading that fills all 80 has no terminator before the name, so the parts have to be
        // read by their widths.
        memcpy(t, p->heading, strnlen(p->heading, 80));
        memcpy(t + 80, "ABAQUS\0\0", 8);
    }
}

// Type 1 gives the phase and -1 the number of logged lines. Types -2 and -3 write one value per
// logged line, so the caller asks for -1 first and provides an array of that size; entry n goes to
// values[n - 1].
void vdm_ABAFilGetInteger(vdm_ABAFil* p, int type, int* values)
{
    if (type == 1)
        values[0] = p->phase;
    else if (type == -1)
        values[0] = p->numinvalid;
    else if (type == -2 || type == -3)
    {
        vis_IdTran* t = type == -2 ? p->invalidline : p->invalidkind;
        for (int n = 1; n <= p->numinvalid; n++)
            vis_IdTranGetId(t, n, &values[n - 1]);
    }
    else
        fail(p, "vdm_ABAFilGetInteger", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ABAFilGetString(vdm_ABAFil* p, int type, char* text)
{
    if (type == 2)
        strcpy(text, p->progress);
    else
        fail(p, "vdm_ABAFilGetString", SYS_ERROR_ENUM, "type= %d", type);
}

// Hands out one pointer per logged line, in an array the caller sizes from vdm_ABAFilGetInteger
// with type -1. The texts still belong to the log: they are not to be freed, and they end with
// Close or Term.
void vdm_ABAFilGetStringPtr(vdm_ABAFil* p, int type, char** texts)
{
    vsy_HashTable* t = nullptr;
    switch (type)
    {
    case -4:
        t = p->invalidcard;
        break;
    case -5:
        t = p->invalidkeyword;
        break;
    case -6:
        t = p->invalidparam;
        break;
    case -7:
        t = p->invalidvalue;
        break;
    case -9:
        t = p->invalidfile;
        break;
    default:
        fail(p, "vdm_ABAFilGetStringPtr", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    for (int n = 1; n <= p->numinvalid; n++)
    {
        // Reset for each entry so that a missing key gives null and not the text before it. That
        // occurs for parameters of kinds -5 and -8, and for values of each kind but -7.
        void* v = nullptr;
        vsy_HashTableLookup(t, n, &v);
        texts[n - 1] = (char*)v;
    }
}

int vdm_ABAFilError(vdm_ABAFil* p)
{
    // Reading the code clears it, so a second call gives 0 until something fails again.
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_ABAFilLibDataset(vdm_ABAFil* p)
{
    (void)p;
}

// Stands in slot 30 and answers 0 whatever it is asked.
void vdm_ABAFilGetZero(vdm_ABAFil* p, int a, int b, int* value)
{
    (void)p;
    (void)a;
    (void)b;
    *value = 0;
}

void vdm_ABAFilPrintInvalid(vdm_ABAFil* p)
{
    if (!p->numinvalid)
        return;
    printf("Number of invalid/unrecognized lines: %d\n", p->numinvalid);
    for (int n = 1; n <= p->numinvalid; n++)
    {
        // The same entry number is looked up in each table. Parameter and value are printed only
        // when the entry has them and they are not empty, so a line with an unknown keyword shows
        // neither.
        int line = 0, kind = 0;
        vis_IdTranGetId(p->invalidline, n, &line);
        vis_IdTranGetId(p->invalidkind, n, &kind);
        printf("\nLine number:     %d\n", line);
        const char* what = kind == -5   ? "Unrecognized keyword"
                           : kind == -6 ? "Unrecognized parameter"
                           : kind == -7 ? "Unrecognized parameter value"
                           : kind == -8 ? "Unrecognized dataline"
                                        : nullptr;
        if (what)
            printf("Type:            %s\n", what);
        void *file = nullptr, *card = nullptr, *kw = nullptr, *par = nullptr, *val = nullptr;
        vsy_HashTableLookup(p->invalidfile, n, &file);
        vsy_HashTableLookup(p->invalidcard, n, &card);
        vsy_HashTableLookup(p->invalidkeyword, n, &kw);
        vsy_HashTableLookup(p->invalidparam, n, &par);
        vsy_HashTableLookup(p->invalidvalue, n, &val);
        printf("File name:       %s\n", file ? (char*)file : "");
        printf("Card image:      %s\n", card ? (char*)card : "");
        printf("Keyword:         %s\n", kw ? (char*)kw : "");
        if (par && ((char*)par)[0])
            printf("Parameter:       %s\n", (char*)par);
        if (val && ((char*)val)[0])
            printf("Parameter value: %s\n", (char*)val);
    }
}

// Turns a reader's code into a message with the current keyword, and then reports where the
// scanner stands. Codes without a case set no error, but the place is still reported.
void vdm_ABAFil_ReportError(vdm_ABAFil* p, int code, const char* name)
{
    const char* op = "vdm_ABAFilOpen";
    const char* kw = p->keyword;
    if (!name)
        name = "";
    switch (code)
    {
    case 1:
        fail(p, op, SYS_ERROR_VALUE, "Set not found, keyword= %s, set= %s", kw, name);
        break;
    case 2:
        fail(p, op, SYS_ERROR_VALUE, "keyword= %s, parameter= %s", kw, name);
        break;
    case 3:
        fail(p, op, SYS_ERROR_OPERATION, "Data line missing, keyword= %s", kw);
        break;
    case 5:
        fail(p, op, SYS_ERROR_VALUE, "Improper value, keyword= %s", kw);
        break;
    case 6:
        fail(p, op, SYS_ERROR_FILE, "Improper file, filename= %s", name);
        break;
    case 7:
        fail(p, op, SYS_ERROR_OPERATION, "Improper level, keyword= %s", kw);
        break;
    case 8:
        fail(p, op, SYS_ERROR_VALUE, "Instance not found, keyword= %s, set= %s", kw, name);
        break;
    case 9:
        fail(p, op, SYS_ERROR_VALUE, "Part not found, keyword= %s, part= %s", kw, name);
        break;
    case 10:
        fail(p, op, SYS_ERROR_VALUE, "Amplitude not found, keyword= %s, set= %s", kw, name);
        break;
    default:
        break;
    }
    if (!p->reader)
        return;
    char file[VDM_ABASCAN_PATHLEN], text[1024 + 64];
    int line = 0;
    vdm_ABAScanFileName(p->reader, file);
    vdm_ABAScanLineNumber(p->reader, 1, &line);
    // The file, line and card are reported directly and not through fail, which would replace the
    // code just stored in ierr with SYS_ERROR_NONE.
    snprintf(text, 1024, "filename:%s, line:%d", file, line);
    vut_reportError("", SYS_ERROR_NONE, text);
    char card[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanLine(p->reader, card);
    snprintf(text, 1024, "card image:%s", card);
    vut_reportError("", SYS_ERROR_NONE, text);
}

void vdm_ABAFil_LastLineCut(vdm_ABAFil* p)
{
    // Stays 0 in the message when there is no reader to ask.
    int line = 0;
    if (p->reader)
        vdm_ABAScanLineNumber(p->reader, 1, &line);
    fail(p, "vdm_ABAFil_ReadInput", SYS_ERROR_FORMAT,
         "Last line cut short, the deck is incomplete, keyword= %s, line= %d", p->keyword, line);
}

// Returns 1 when the scanner could open the file. On failure the scanner's own status is not
// passed on: the error stored is the one of code 6, with the path in its text.
int vdm_ABAFil_OpenInput(vdm_ABAFil* p, const char* path)
{
    int st = 0;
    vdm_ABAScanOpenInput(p->reader, path, &st);
    if (st)
        vdm_ABAFil_ReportError(p, 6, path);
    return st == 0;
}

// The index i is that of the parameter on the current keyword line. The log takes its text from
// the scanner, so this has to be called before the scanner moves on. The same holds for the three
// functions below.
void vdm_ABAFil_LogBadParam(vdm_ABAFil* p, int i)
{
    logLine(p, -6, i);
}

void vdm_ABAFil_LogBadValue(vdm_ABAFil* p, int i)
{
    logLine(p, -7, i);
}

void vdm_ABAFil_LogBadData(vdm_ABAFil* p)
{
    logLine(p, -8, 0);
}

void vdm_ABAFil_LogBadKeyword(vdm_ABAFil* p)
{
    logLine(p, -5, 0);
}

// Removes the sets that carry a mark, together with their names, unless keepinternal asks for
// them. It runs before the sets are declared, so that the library gets no dataset for them.
static void vdm_ABAFil_DropInternal(vdm_ABAFil* p, vsy_HashTable* sets, vsy_Dictionary* names)
{
    if (p->keepinternal || !sets)
        return;
    /* gather first: the table is not changed while it is walked */
    int count = 0;
    vsy_HashTableCount(sets, &count);
    if (!count)
        return;
    int* drop = (int*)vut_mallocMem(sizeof(int) * (uint64_t)count);
    // If the memory for the list runs out, nothing is dropped and the marked sets are published
    // with the others.
    if (!drop)
        return;
    int ndrop = 0, key = 0;
    void* v = nullptr;
    vsy_HashTableInitIter(sets);
    while (vsy_HashTableNextIter(sets, &key, &v), v)
    {
        int mark = 0;
        vis_IdTranGetMark((vis_IdTran*)v, &mark);
        if (mark && ndrop < count)
            drop[ndrop++] = key;
    }
    for (int k = 0; k < ndrop; k++)
    {
        vsy_HashTableLookup(sets, drop[k], &v);
        vis_IdTran* t = (vis_IdTran*)v;
        if (names)
        {
            // The name is stored in the set, so it is read and removed from the dictionary before
            // the set is ended; otherwise the dictionary would keep a name whose set is gone.
            char name[96];
            vis_IdTranGetName(t, name);
            vsy_DictionaryRemove(names, name);
        }
        vsy_HashTableRemove(sets, drop[k]);
        vis_IdTranEnd(t);
    }
    vut_freeMem(drop);
}

// Declares in the library what the deck contained. The values are not handed over as plain arrays
// here: vdm_ABAFilReadDataset takes them from the same tables on demand, so the tables have to
// stay as they are until the model is released.
void vdm_ABAFil_Publish(vdm_ABAFil* p)
{
    vdm_Library* lib = p->library;
    vdm_LibraryDefCoordSys(p->coordsys, lib, p->doubleprec != 0);
    if (!p->partsbydeck)
    {
        for (int id = 1; id <= p->numeprop; id++)
        {
            void* v = nullptr;
            // A name in partnames goes before one in setpartnames for the same id. An id found in
            // neither table gets no part name.
            vsy_HashTableLookup(p->partnames, id, &v);
            if (!v)
                vsy_HashTableLookup(p->setpartnames, id, &v);
            if (v)
                vis_ConnectSetPartName(p->connect, id, (const char*)v);
        }
        /* the part of each element is its set's tag: copied a run of
           equal tags at a time */
        std::vector<int> pids((size_t)p->numelem);
        for (int e = 1; e <= p->numelem;)
        {
            // Blocks of at most 65536 keep the index array small. With 150000 elements the loop
            // asks for 65536, 65536 and 18928.
            int n = std::min(p->numelem - e + 1, 65536);
            std::vector<int> ix((size_t)n);
            for (int k = 0; k < n; k++)
                ix[(size_t)k] = e + k;
            vis_ConnectElemAssoc(p->connect, 2, n, ix.data(), pids.data() + (e - 1));
            e += n;
        }
        for (int e = 1; e <= p->numelem;)
        {
            // Tags 2, 2, 2, 5 give one call for elements 1 to 3 and one for element 4. The bound
            // is tested before the tag is read, so a run ending at the last element does not read
            // past the array.
            int run = 1;
            const int pid = pids[(size_t)e - 1];
            while (e + run <= p->numelem && pids[(size_t)(e + run) - 1] == pid)
                run++;
            vis_ConnectSetElemAssocRange(p->connect, 3, e, run, pid);
            e += run;
        }
    }
    else
    {
        int n = 0;
        vis_ConnectNumPartName(p->connect, &n);
        // Parts were named while reading if the deck has any. Only when there are none do all
        // nodes and elements go to a single part with id 1.
        if (n == 0)
        {
            vis_ConnectSetPartName(p->connect, 1, "PART-1-1");
            for (int i = 1; i <= p->numnode; i++)
                vis_ConnectSetNodeAssoc(p->connect, 3, i, 1);
            for (int e = 1; e <= p->numelem; e++)
                vis_ConnectSetElemAssoc(p->connect, 3, e, 1);
        }
    }
    // The words tell the library which optional datasets to declare. Double precision together
    // with parts by deck gives 0x1 + 0x10 + 0x400 = 0x411 for the nodes. The element bits follow
    // what the deck was found to hold, so a dataset is not announced without data behind it.
    int nodeword = 0x1 | (p->doubleprec ? 0x10 : 0) | (p->partsbydeck ? 0x400 : 0);
    int elemword = 0x1 | 0x10 | 0x400 | (p->hasbeamdir || p->elemdirs ? 0x2 : 0) |
                   (p->hasmatdir || p->hasorient ? 0x4 : 0) | (p->hasmatdir2 || p->matdirs ? 0x8 : 0) |
                   (p->planarkind ? 0x20 : 0) | (p->hasthickness ? 0x800 : 0) |
                   (p->hasconn ? 0x40000 : 0);
    /* a mesh cut short by a skip may hold no element: the library refuses
       zero-length datasets, so such a mesh is not declared */
    if (p->numnode > 0 && p->numelem > 0)
        vdm_LibraryDefConnect(p->connect, lib, nodeword, elemword);
    if (p->numelset)
    {
        // Marked sets have to go first: a set dropped after its declaration would leave a dataset
        // with nothing to read.
        vdm_ABAFil_DropInternal(p, p->elsets, p->elsetnames);
        vdm_LibraryDefSets(p->elsets, lib, 1019);
    }
    if (p->numnset)
    {
        vdm_ABAFil_DropInternal(p, p->nsets, p->nsetnames);
        vdm_LibraryDefSets(p->nsets, lib, 1021);
    }
    if (p->numsurface)
    {
        vdm_ABAFil_DropInternal(p, p->surfaces, p->surfacenames);
        vdm_LibraryDefFaceSets(p->surfaces, lib);
    }
    if (p->numasurf)
        vdm_LibraryDefASurf(lib, p->asurfs);
    vdm_LibraryDefGProp(p->gprop, lib);
    vdm_LibraryDefMProp(lib, p->mprops);
    vdm_LibraryDefEProp(lib, p->eprops);
    vdm_LibraryDefSProp(lib, p->steps);
    vdm_LibraryDefTCurve(lib, p->tcurves);
    /* concentrated loads in a node's own system were turned into global
       components as they were read; turning them again here would rotate
       them twice */
    int numnode = p->numnode, numelem = p->numelem;
    // defCases walks the numbers in ascending order, so the datasets are declared in the order of
    // the case numbers and gaps between the numbers do no harm.
    defCases(p->icases, [&](int n) { vdm_LibraryDefICase(lib, p->icases, n, numnode); });
    defCases(p->rcases, [&](int n) { vdm_LibraryDefRCase(lib, p->rcases, n, numnode); });
    defCases(p->lcases,
             [&](int n) { vdm_LibraryDefLCase(lib, p->lcases, n, 6, numnode, numelem); });
    if (p->hasmpc)
        vdm_LibraryDefMCase(lib, p->mcases, p->hasmpc);
    // Contact pairs are looked up by counting from 1 to the size of the table, so unlike the cases
    // above they have to be numbered without gaps.
    int npairs = 0;
    vsy_HashTableCount(p->cpairs, &npairs);
    /* the slave areas are declared over the model's nodes */
    for (int k = 1; k <= npairs; k++)
        vdm_LibraryDefCPair(lib, p->cpairs, k, p->numnode);
}
