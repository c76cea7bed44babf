/* vdm_ansinp.cpp - the ANSYS input reader: the library object, its slots,
 * Open with its two passes over the command lines, the building of the
 * mesh after the first pass and the datasets at the end. */
#include "vdm_ansinp.h"

#include "vdm_anscard.h"
#include "vdm_anselemtab.h"
#include "vdm_ansinp_impl.h"
#include "vdm_casedef.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_ansfwt.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_midside.h"
#include "vis_mcase.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vis_units.h"
#include "vis_modelwriters.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vdm_ansinpimpl
{
// Ends each object a table holds, then empties the table so that no freed pointer stays in it. The
// table itself survives and can be filled again; a null table is skipped. The walk stops at the
// first null value, which is how the iterator shows its end, so an entry stored with a null value
// would hide those after it.
template <typename T> void endAll(vsy_HashTable* t, void (*end)(T*))
{
    if (!t)
        return;
    vsy_HashTableInitIter(t);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(t, &key, &v);
        if (!v)
            break;
        end((T*)v);
    }
    vsy_HashTableClear(t);
}

/* everything Open made; the library object stays usable for another Open */
void clearModel(vdm_ANSFil* p)
{
    /* systems made by name that the table does not hold (an id another
       system took, none at all, or a read that stopped before they were
       numbered) are freed here, the table's with the table */
    if (p->st && p->coordsys)
        for (auto& kv : p->st->sysbyname)
        {
            // This stays null for a system whose name has no id or an id of 0 or less, so the
            // comparison below frees it. The loop has to run before the coordinate-system table is
            // ended: it compares pointers with what the table still holds, and a system found
            // there is left to the table, which keeps it from being freed twice.
            void* held = nullptr;
            auto id = p->st->sysid.find(kv.first);
            if (id != p->st->sysid.end() && id->second > 0)
                vsy_HashTableLookup(p->coordsys, id->second, &held);
            if (held != kv.second)
                vis_CoordSysEnd(kv.second);
        }
    endAll<vis_IdTran>(p->nodesets, vis_IdTranEnd);
    endAll<vis_IdTran>(p->elemsets, vis_IdTranEnd);
    endAll<vis_CoordSys>(p->coordsys, vis_CoordSysEnd);
    endAll<vis_RCase>(p->rcase, vis_RCaseEnd);
    endAll<vis_LCase>(p->lcase, vis_LCaseEnd);
    endAll<vis_MCase>(p->mcase, vis_MCaseEnd);
    endAll<vis_MProp>(p->mprop, vis_MPropEnd);
    endAll<vis_EProp>(p->eprop, vis_EPropEnd);
    endAll<vis_TCurve>(p->tcurve, vis_TCurveEnd);
    if (p->sprop)
    {
        // Property ids are list indices and may have gaps, so every index from 0 to the highest is
        // tried and the empty ones are passed over.
        int n = 0;
        vsy_ListMaxIndex(p->sprop, &n);
        for (int i = 0; i <= n; i++)
        {
            void* v = nullptr;
            vsy_ListLookup(p->sprop, i, &v);
            if (v)
                vis_SPropEnd((vis_SProp*)v);
        }
        vsy_ListClear(p->sprop);
    }
    if (p->st)
    {
        // A new state resets everything the last read collected in one step, including the name
        // map, whose systems have just been freed. The four attributes below are copied before the
        // old state is deleted; a new field that must survive from one file to the next has to be
        // copied here as well.
        vdm_ANSFilState* fresh = new vdm_ANSFilState();
        /* the current attributes live on across files */
        fresh->mat = p->st->mat;
        fresh->type = p->st->type;
        fresh->real = p->st->real;
        fresh->secnum = p->st->secnum;
        delete p->st;
        p->st = fresh;
    }
    // In mode2 the mesh is not ended here, only forgotten. The frame's two pointers are cleared
    // along with own in either case, so that nothing reaches a mesh that is gone.
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = nullptr;
    p->frame.inuse = nullptr;
    p->frame.connect = nullptr;
    if (p->gridfun)
        vis_GridFunEnd(p->gridfun);
    p->gridfun = nullptr;
    if (p->units)
        vis_UnitsEnd(p->units);
    p->units = nullptr;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = nullptr;
    p->frame.numnode = p->frame.numelem = 0;
}
} // namespace vdm_ansinpimpl

// Records the code in the frame, where GetErr finds it, and reports the formatted text. A later
// failure replaces an earlier code. Text beyond 1023 characters is cut off. The function returns
// normally, so callers have to leave by themselves after calling it.
void vdm_ANSFilFail(vdm_ANSFil* p, const char* name, int code, const char* fmt, ...)
{
    using namespace vdm_ansinpimpl;
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

// Returns null only when the object itself cannot be allocated. If a table inside it fails, the
// object still comes back with the error recorded, so callers should ask GetErr before going on.
// Release it with vdm_ANSFilEnd.
vdm_ANSFil* vdm_ANSFilBegin(void)
{
    using namespace vdm_ansinpimpl;
    vdm_ANSFil* p = (vdm_ANSFil*)vut_mallocMem(sizeof(vdm_ANSFil));
    if (!p)
        return NULL;
    vdm_ANSFilInit(p);
    return p;
}

// Sets up an object in memory the caller provides; vdm_ANSFilTerm is its counterpart and leaves
// that memory alone.
void vdm_ANSFilInit(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    if (!p)
    {
        vut_reportError("ANSFil", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Zeroing comes first, so every pointer is null until it is made and Term can run on an object
    // that is only partly built. It also wipes whatever the object held, so a reader in use has to
    // go through Term before it is initialised again.
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_ANSFil", VDM_LIBFRAME_STATUS_A, NULL, NULL);
    p->writeparam = 1;
    p->dimension = 3;
    p->analysis = 1;
    // The object comes from plain allocation and no constructor runs for it, so the state with its
    // C++ containers is kept behind a pointer and made with new; Term deletes it.
    p->st = new vdm_ANSFilState();
    p->coordsys = vsy_HashTableBegin();
    p->nodesets = vsy_HashTableBegin();
    p->elemsets = vsy_HashTableBegin();
    p->rcase = vsy_HashTableBegin();
    p->lcase = vsy_HashTableBegin();
    p->mcase = vsy_HashTableBegin();
    p->mprop = vsy_HashTableBegin();
    p->eprop = vsy_HashTableBegin();
    p->tcurve = vsy_HashTableBegin();
    p->sprop = vsy_ListBegin();
    if (!p->coordsys || !p->nodesets || !p->elemsets || !p->rcase || !p->lcase || !p->mcase ||
        !p->mprop || !p->eprop || !p->tcurve || !p->sprop)
        vdm_ANSFilFail(p, "ANSFil", SYS_ERROR_MEMORY, "Creation Failure");
}

// Takes down what Init and Open made. The contents go before their containers: clearModel needs
// the tables and the list to find the objects, and it puts a fresh state in place of the old one,
// so the state can only be deleted afterwards. Pointers are nulled as their objects go.
void vdm_ANSFilTerm(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    if (!p)
        return;
    vdm_LibFrameCloseChain(&p->frame);
    if (p->card)
    {
        vdm_ANSCardClose(p->card);
        vdm_ANSCardEnd(p->card);
    }
    p->card = nullptr;
    clearModel(p);
    vsy_HashTable** tables[9] = {&p->coordsys, &p->nodesets, &p->elemsets, &p->rcase, &p->lcase,
                                 &p->mcase,    &p->mprop,    &p->eprop,    &p->tcurve};
    for (vsy_HashTable** t : tables)
    {
        if (*t)
            vsy_HashTableEnd(*t);
        *t = nullptr;
    }
    if (p->sprop)
        vsy_ListEnd(p->sprop);
    p->sprop = nullptr;
    delete p->st;
    p->st = nullptr;
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = nullptr;
    p->frame.open = 0;
}

void vdm_ANSFilEnd(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    if (!p)
        return;
    vdm_ANSFilTerm(p);
    vut_freeMem(p);
}

int vdm_ANSFilGetErr(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    return vdm_LibFrame_Error(p);
}

void vdm_ANSFilSetStatus(vdm_ANSFil* p, int status)
{
    using namespace vdm_ansinpimpl;
    vdm_LibFrame_SetStatus(p, status);
}

void vdm_ANSFilSetConvention(vdm_ANSFil* p, int flags)
{
    using namespace vdm_ansinpimpl;
    vdm_LibFrame_SetConvention(p, flags);
}

void vdm_ANSFilSetParami(vdm_ANSFil* p, int type, int a, int b, int c)
{
    using namespace vdm_ansinpimpl;
    (void)b;
    (void)c;
    // Type 1 is the only parameter: its value is handed to the writer in vdm_ANSFilWriteModel. The
    // arguments b and c are accepted and ignored.
    if (type == 1)
        p->writeparam = a;
    else
        vdm_ANSFilFail(p, "vdm_ANSFilSetParami", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ANSFilSetFunction(vdm_ANSFil* p, int functype, vdm_LibFrameProgress func, void* data)
{
    using namespace vdm_ansinpimpl;
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_ANSFilAbort(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    // This only raises a flag. Open looks at it after its last progress call and lowers it again
    // there.
    p->frame.abort = 1;
}

void vdm_ANSFilLibrary(vdm_ANSFil* p, vdm_Library** lib)
{
    using namespace vdm_ansinpimpl;
    *lib = p->frame.library;
}

void vdm_ANSFilGetConnect(vdm_ANSFil* p, vis_Connect** connect)
{
    using namespace vdm_ansinpimpl;
    *connect = p->own;
}

// Entity type 1 asks for nodes and 4 for elements; any other type gives 0 without an error. Both
// counts are 0 after a failed read or a Close.
void vdm_ANSFilGetNumEntities(vdm_ANSFil* p, int enttype, int* num)
{
    using namespace vdm_ansinpimpl;
    *num = enttype == 1 ? p->frame.numnode : (enttype == 4 ? p->frame.numelem : 0);
}

// Type 1 gives the progress stage that Open keeps: 1 from its start, 2 once the datasets are
// defined, 3 when it finished without an abort. The negative types describe the lines that were
// not understood: -1 is their count, -2 their line numbers and -3 their codes. The last two fill
// an array, so ask for -1 first and provide that many integers.
void vdm_ANSFilGetInteger(vdm_ANSFil* p, int type, int* values)
{
    using namespace vdm_ansinpimpl;
    const std::vector<vdm_ANSFilInvalid>& inv = p->st->invalid;
    if (type == 1)
        *values = p->frame.intanswer;
    else if (type == -1)
        *values = (int)inv.size();
    else if (type == -2 || type == -3)
        for (size_t i = 0; i < inv.size(); i++)
            values[i] = type == -2 ? inv[i].line : inv[i].code;
    else
        vdm_ANSFilFail(p, "vdm_ANSFilGetInteger", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ANSFilGetString(vdm_ANSFil* p, int type, char* text)
{
    using namespace vdm_ansinpimpl;
    if (type == 2)
        strcpy(text, p->frame.text);
    else
        vdm_ANSFilFail(p, "vdm_ANSFilGetString", SYS_ERROR_ENUM, "type= %d", type);
}

// Fills one pointer for each invalid line, so the caller's array needs as many places as
// GetInteger reports for type -1. Type -4 gives the card images and -5 the keywords. The texts are
// not copied: they belong to the reader's state and end with it at the next Open, Close or Term.
void vdm_ANSFilGetStringPtr(vdm_ANSFil* p, int type, const char** texts)
{
    using namespace vdm_ansinpimpl;
    if (type != -4 && type != -5)
    {
        vdm_ANSFilFail(p, "vdm_ANSFilGetStringPtr", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    const std::vector<vdm_ANSFilInvalid>& inv = p->st->invalid;
    for (size_t i = 0; i < inv.size(); i++)
        texts[i] = type == -4 ? inv[i].image.c_str() : inv[i].keyword.c_str();
}

void vdm_ANSFilPrintInvalid(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    const std::vector<vdm_ANSFilInvalid>& inv = p->st->invalid;
    if (inv.empty())
        return;
    printf("Number of invalid/unrecognized lines: %d\n", (int)inv.size());
    for (const vdm_ANSFilInvalid& v : inv)
    {
        printf("\nLine number:     %d\n", v.line);
        // Only codes -5 and -6 have a type line; an entry with another code is printed without
        // one.
        if (v.code == -5)
            printf("Type:            %s\n", "Unrecognized keyword");
        else if (v.code == -6)
            printf("Type:            %s\n", "Unrecognized format");
        printf("Card image:      %s\n", v.image.c_str());
        printf("Keyword:         %s\n", v.keyword.c_str());
    }
}

namespace vdm_ansinpimpl
{
/* the datasets of what was read, in the designed order */
void defineDatasets(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    vdm_Library* lib = p->frame.library;
    vdm_ANSFilState* s = p->st;
    // Convention bit 0x10 selects double precision. vdm_ANSFilReadDataset tests the same bit when
    // it fills the data, so the convention must not change between Open and the reads, or the
    // declared type and the written values would differ.
    int dbl = (p->frame.convention & 0x10) != 0;
    int count = 0;
    vsy_HashTableCount(p->coordsys, &count);
    if (count)
        vdm_LibraryDefCoordSys(p->coordsys, lib, dbl);
    if (p->own)
    {
        // The three fixed bits are always asked for, and the state adds those the read found
        // necessary. Bit 0x20 joins them for a planar model.
        int elemflags = 0x1 | 0x10 | 0x400 | s->elemflags;
        if (p->planar)
            elemflags |= 0x20;
        vdm_LibraryDefConnect(p->own, lib, dbl ? 17 : 1, elemflags);
    }
    if (p->units)
        vdm_LibraryDefUnits(p->units, lib);
    /* node components are node sets (1021), element components element
       sets (1019), as the kit's set datasets name them */
    vsy_HashTableCount(p->nodesets, &count);
    // Sets are defined only with a mesh present, since their members refer to its nodes or
    // elements.
    if (count && p->own)
        vdm_LibraryDefSets(p->nodesets, lib, 1021);
    vsy_HashTableCount(p->elemsets, &count);
    if (count && p->own)
        vdm_LibraryDefSets(p->elemsets, lib, 1019);
    // The general properties have no count to test: Open makes the object before it reads, so this
    // dataset is defined each time.
    vdm_LibraryDefGProp(p->gprop, lib);
    vsy_HashTableCount(p->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(lib, p->mprop);
    vsy_HashTableCount(p->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(lib, p->eprop);
    int nsp = 0;
    vsy_ListCount(p->sprop, &nsp);
    if (nsp)
        vdm_LibraryDefSProp(lib, p->sprop);
    vsy_HashTableCount(p->tcurve, &count);
    if (count)
        vdm_LibraryDefTCurve(lib, p->tcurve);
    // Going through the ids in ascending order makes the dataset order independent of the hash
    // table's own order. Numbers with no case behind them are skipped, so the ids may have gaps.
    for (int id = 1; id <= s->numrest; id++)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->rcase, id, &v);
        if (v)
            vdm_LibraryDefRCase(lib, p->rcase, id, p->frame.numnode);
    }
    for (int id = 1; id <= s->numload; id++)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->lcase, id, &v);
        if (v)
            vdm_LibraryDefLCase(lib, p->lcase, id, 6, p->frame.numnode, p->frame.numelem);
    }
    void* mc = nullptr;
    vsy_HashTableLookup(p->mcase, 1, &mc);
    if (mc)
        vdm_LibraryDefMCase(lib, p->mcase, 1);
    // This count is the limit vdm_ANSFilReadDataset checks an index against, so it is taken after
    // the last definition.
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
}
} // namespace vdm_ansinpimpl

namespace vdm_ansinpimpl
{
/* element-node thicknesses of the shells whose property gives them: its
   corner values, mid-side values between them */
void elementThickness(vdm_ANSFil* p, double* data, int64_t lenrec)
{
    // Corner count by shape number: a line (1) has 2, a quadrilateral (3) has 4, a hexahedron (7)
    // has 8. A shape outside the table counts as having one corner.
    static const int kCorners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    memset(data, 0, (size_t)(lenrec > 0 ? lenrec : 0) * sizeof(double));
    if (!p->own)
        return;
    int nelem = 0;
    vis_ConnectNumber(p->own, 4, &nelem);
    int64_t at = 0;
    std::vector<double> v;
    for (int e = 1; e <= nelem; e++)
    {
        int nix = 0;
        vis_ConnectNumElemNode(p->own, e, &nix);
        // The record holds the node values of all elements one after another, with no gaps. The
        // position moves on before any element is skipped, so one without thickness keeps its
        // place as zeros. With elements of 4 and 8 nodes, the first starts at 0 and the second at
        // 4, and the position ends at 12.
        int64_t first = at;
        at += nix > 0 ? nix : 0;
        int cls = 0, pid = 0;
        vis_ConnectElemAssoc(p->own, 0, 1, &e, &cls);
        vis_ConnectElemAssoc(p->own, 2, 1, &e, &pid);
        void* ep = nullptr;
        // Class 2 is a shell; the others stay 0. An element whose values would run past the end of
        // the record is skipped as well, which keeps the copy below inside the caller's buffer.
        if (cls != 2 || at > lenrec)
            continue;
        vsy_HashTableLookup(p->eprop, pid, &ep);
        int flag = 0;
        if (ep)
            vis_EPropValueFlag((vis_EProp*)ep, 7, &flag);
        if (!flag)
            continue;
        int len = 0, nloc = 0, dtype = 0;
        vis_EPropValueParams((vis_EProp*)ep, 7, &len, &nloc, &dtype);
        // The values are read into an array of 64, so a longer property is passed over before the
        // read.
        if (len < 1 || len > 64)
            continue;
        double t[64];
        vis_EPropValueDouble((vis_EProp*)ep, 7, t);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(p->own, e, &shape, &maxi, &maxj, &maxk);
        int nc = shape >= 0 && shape < 8 ? kCorners[shape] : 1;
        if (nc > nix)
            continue;
        v.assign((size_t)nix, 0.0);
        // A property with fewer values than corners repeats its first one for the rest. With one
        // value of 0.5, all four corners of a quadrilateral get 0.5; with four values, each corner
        // gets its own.
        for (int k = 0; k < nc; k++)
            v[(size_t)k] = k < len ? t[k] : t[0];
        /* an element that lacks mid-side nodes keeps its corner values */
        if (maxi == 3 && nix > nc && maxj < (1 << 16))
            vis_ElemInterpMidside(shape, maxi, maxj, maxk, 1, v.data());
        memcpy(data + first, v.data(), (size_t)nix * sizeof(double));
    }
}
} // namespace vdm_ansinpimpl

// Reads the whole deck and defines its datasets; the values themselves are produced later, by
// ReadDataset, from the model kept here. Failures are reported through GetErr. Whatever an early
// return leaves behind is freed by the next Open or by Term.
void vdm_ANSFilOpen(vdm_ANSFil* p, int domain, const char* path, int libtype)
{
    using namespace vdm_ansinpimpl;
    const char* op = "vdm_ANSFilOpen";
    if (domain >= 1)
    {
        vdm_ANSFilFail(p, op, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    if (p->frame.open)
    {
        vdm_ANSFilFail(p, op, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (!p->st || !p->coordsys || !p->sprop)
    {
        vdm_ANSFilFail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    if (!path)
        path = "";
    p->frame.intanswer = 1;
    p->frame.text[0] = '\0';
    /* a reader opened again starts from an empty model */
    clearModel(p);
    p->st->invalid.clear();
    p->dimension = 3;
    p->analysis = 1;
    p->planar = 0;
    p->title[0] = p->subtitle[0][0] = p->subtitle[1][0] = '\0';
    if (!p->card)
        p->card = vdm_ANSCardBegin();
    p->gprop = vis_GPropBegin();
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    // Each Open starts a new library. It outlives Close, so a pointer obtained from
    // vdm_ANSFilLibrary stays valid until the next Open or Term.
    p->frame.library = vdm_LibraryBegin();
    if (!p->card || !p->gprop || !p->frame.library)
    {
        vdm_ANSFilFail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    // Status 2 opens for writing: the path is only remembered for vdm_ANSFilWriteModel, and the
    // file is not opened or read here.
    if (libtype == VDM_ANSFIL_TYPE && p->frame.status == 2)
    {
        snprintf(p->path, sizeof p->path, "%s", path);
        p->frame.open = VDM_ANSFIL_TYPE;
        return;
    }
    int err = 0;
    // The card reader is reused from one Open to the next, so a file it may still hold is closed
    // first.
    vdm_ANSCardClose(p->card);
    vdm_ANSCardOpen(p->card, path, &err);
    if (err)
    {
        vdm_ANSCardClose(p->card);
        vdm_ANSFilFail(p, op, err, "filename= %s", path);
        return;
    }
    if (libtype != VDM_ANSFIL_TYPE)
    {
        vdm_ANSCardClose(p->card);
        vdm_ANSFilFail(p, op, SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    // The library counts as open before the read begins. A read that fails leaves it so, with no
    // nodes or elements, and the caller has to call Close before another Open.
    p->frame.open = VDM_ANSFIL_TYPE;
    if (!vdm_ANSFil_ReadInput(p))
    {
        p->frame.numnode = p->frame.numelem = 0;
        return;
    }
    defineDatasets(p);
    p->frame.intanswer = 2;
    // The callback sees stage 2 here and may call vdm_ANSFilAbort. An abort this late removes
    // nothing: the datasets stay defined, the flag is lowered for the next Open, and the stage
    // stays at 2 instead of reaching 3.
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
        p->frame.abort = 0;
    else
        p->frame.intanswer = 3;
}

void vdm_ANSFilClose(vdm_ANSFil* p)
{
    using namespace vdm_ansinpimpl;
    if (!p->frame.open)
    {
        vdm_ANSFilFail(p, "vdm_ANSFilClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->card)
        vdm_ANSCardClose(p->card);
    vdm_LibFrameCloseChain(&p->frame);
    p->frame.open = 0;
    clearModel(p);
    /* the model the datasets were read from is gone: none can be read */
    p->frame.numdataset = 0;
}

void vdm_ANSFilAppend(vdm_ANSFil* p, const char* path, int libtype)
{
    using namespace vdm_ansinpimpl;
    if (!p->frame.open)
    {
        vdm_ANSFilFail(p, "vdm_ANSFilAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vdm_LibFrame_Append(p, path, libtype);
}

// Fills the caller's buffer with one dataset, indexed from 0. The buffer has to hold the full size
// the dataset declares, because that many bytes are cleared before anything is written.
void vdm_ANSFilReadDataset(vdm_ANSFil* p, int idst, void* data)
{
    using namespace vdm_ansinpimpl;
    const char* fn = "vdm_ANSFilReadDataset";
    if (!p->frame.library || idst < 0 || idst >= p->frame.numdataset)
    {
        /* appended files' datasets follow the reader's own */
        if (!p->frame.plex || idst < 0)
        {
            vdm_ANSFilFail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
            return;
        }
    }
    // A non-zero result ends the call here; only 0 means that the dataset is one of the reader's
    // own and is still to be filled.
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d || !data)
        return;
    int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetKind(d, &kind);
    vdm_DatasetIds(d, &id1, &id2, &id3);
    char dname[256];
    int64_t lenrec = 0;
    int nrow = 0, ncol = 0, dtype = 0;
    vdm_DatasetInq(d, dname, &lenrec, &nrow, &ncol, &dtype);
    /* every kind fills over a cleared destination of the dataset's size, so
       what a kind leaves out reads as 0 and never as the caller's bytes */
    int size = vdm_DataTypeSize(dtype);
    if (lenrec > 0 && size > 0)
        memset(data, 0, (size_t)lenrec * (size_t)size);
    if (kind == 1013)
    {
        /* the title, then the solver's name at byte 80 */
        if (lenrec < 96)
            return;
        char* text = (char*)data;
        // The title gets 80 bytes at most and needs no terminator at full length; a shorter one is
        // followed by the zeros already there. A title of 4 characters fills bytes 0 to 3, bytes 4
        // to 79 stay 0, and the solver's name takes 80 to 84.
        memcpy(text, p->title, strnlen(p->title, 80));
        memcpy(text + 80, "ANSYS", 5);
        return;
    }
    if (kind == 1012)
    {
        // The highest word written is 13, hence the minimum of 14. Words not set below, such as 4
        // to 7 and 12, keep the 0 from the clearing above.
        if (lenrec < 14)
            return;
        int* w = (int*)data;
        w[0] = p->frame.numnode;
        w[1] = p->frame.numelem;
        w[2] = p->dimension;
        w[3] = 6;
        w[8] = 1;
        w[9] = p->analysis;
        w[10] = p->planar;
        w[11] = 0;
        w[13] = VDM_ANSFIL_TYPE;
        return;
    }
    if (kind == 1050)
    {
        elementThickness(p, (double*)data, lenrec);
        return;
    }
    // Every other kind is filled by the shared routine from the model objects. The filled result
    // is not looked at: what it leaves out reads as zeros.
    vdm_LibraryReadModelDataset(p->own, p->coordsys, p->elemsets, p->nodesets, NULL, p->mprop,
                                p->eprop, p->tcurve, p->rcase, NULL, p->lcase, p->mcase, NULL, NULL,
                                p->sprop, p->gprop, p->units, kind, id1,
                                (p->frame.convention & 0x10) != 0, data, &filled);
}

void vdm_ANSFilWriteModel(vdm_ANSFil* p, vis_Model* model, int variant)
{
    (void)variant;
    const char* fn = "vdm_ANSFilWriteModel";
    vis_ANSFwt* w = vis_ANSFwtBegin();
    if (!w)
    {
        vdm_ANSFilFail(p, fn, SYS_ERROR_MEMORY, "%s", "");
        return;
    }
    vis_ANSFwtSetParami(w, 1, p->writeparam);
    // The path is the one Open stored under status 2, so the library has to be opened that way
    // before a model is written.
    vis_ANSFwtWriteModel(w, model, p->path);
    int err = vis_ANSFwtError(w);
    if (err)
        vdm_ANSFilFail(p, fn, err, "%s", "");
    vis_ANSFwtEnd(w);
}

void vdm_ANSFilDataFun(vdm_ANSFil* p, vdm_DataFun* df)
{
    using namespace vdm_ansinpimpl;
    /* an input deck borrows no mesh: that slot stays what the caller had */
    vdm_SlotFunc setconnect = NULL;
    // The frame's general setup below would replace slot 18, so its present function is fetched
    // first and put back afterwards. The reader's own functions are set after that setup too, so
    // that they take the place of the general ones.
    vdm_DataFunGet(df, 18, &setconnect);
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 18, setconnect);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_ANSFilOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_ANSFilClose);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_ANSFilLibrary);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_ANSFilReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_ANSFilAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_ANSFilGetErr);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_ANSFilGetConnect);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_ANSFilGetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_ANSFilGetString);
    vdm_DataFunSetWriteModelFun(df, (vdm_WriteModelFunc)vdm_ANSFilWriteModel);
}
