/* vdm_odb.cpp - opening, releasing and upgrading output databases for
 * vdm_ABALib. */
#include "vdm_odb_impl.h"

#include "vdm_abalib_impl.h"
#include "vdm_dataset.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"
#include "vis_gridfun.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vdm_abaloc.h"
#include "vut_mem.h"
#include "vut_err.h"

#include <exception>
#include <stdio.h>
#include <string.h>
#include <string>

namespace vdm_odb_detail
{
/* database path to 10 plus the library objects that have it open */
vsy_IntDict* openCounts = nullptr;
vdm_odbPhase phases[13] = {};

vdm_OdbState* state(vdm_ABALib* p)
{
    return (vdm_OdbState*)p->odb;
}

void fail(vdm_ABALib* p, const char* op, int code, const std::string& text)
{
    char buf[1024];
    snprintf(buf, sizeof buf, "%s", text.c_str());
    p->ierr = code;
    vut_reportError(op, code, buf);
}

/* runs f; any exception becomes code 6 under op with its message, as
   nothing may cross the C function table */
template <class F> bool guarded(vdm_ABALib* p, const char* op, F f, std::string* message = nullptr)
{
    std::string text;
    try
    {
        f();
        return true;
    }
    catch (const vdm_odbapi::Exception& e)
    {
        text = e.message();
    }
    catch (const std::exception& e)
    {
        text = e.what();
    }
    catch (...)
    {
    }
    if (message)
        *message = text;
    else
        fail(p, op, SYS_ERROR_FILE, text);
    return false;
}

void endAll(vsy_HashTable* t, void (*end)(void*))
{
    if (!t)
        return;
    vsy_HashTableForEach(t, end);
    vsy_HashTableEnd(t);
}

void freeState(vdm_ABALib* p)
{
    vdm_OdbState* s = state(p);
    if (!s)
        return;
    if (s->gridfun)
        vis_GridFunEnd(s->gridfun);
    vdm_odb_FreeMesh(s);
    if (s->spTables)
    {
        vsy_HashTableForEach(s->spTables, vut_freeMem);
        vsy_HashTableEnd(s->spTables);
    }
    if (s->spTableByCategory)
        vsy_IntDictEnd(s->spTableByCategory);
    endAll(s->mprops, [](void* v) { vis_MPropEnd((vis_MProp*)v); });
    endAll(s->tcurves, [](void* v) { vis_TCurveEnd((vis_TCurve*)v); });
    endAll(s->eprops, [](void* v) { vis_EPropEnd((vis_EProp*)v); });
    for (vsy_HashTable* t : {s->elemSets, s->nodeSets, s->faceSets})
        endAll(t,
               [](void* v)
               {
                   vis_IdTranFreeUProp((vis_IdTran*)v);
                   vis_IdTranEnd((vis_IdTran*)v);
               });
    endAll(s->csyses, [](void* v) { vis_CoordSysEnd((vis_CoordSys*)v); });
    endAll(s->asurfs, [](void* v) { vis_ASurfEnd((vis_ASurf*)v); });
    if (s->beamDat)
        vis_ElemDatEnd(s->beamDat);
    /* an open that ended before appending them still owns them */
    for (vdm_Dataset* d : s->pending)
    {
        void* record = nullptr;
        vdm_DatasetGetObject(d, &record);
        if (record)
            vdm_ABALocFree(record);
        vdm_DatasetEnd(d);
    }
    vdm_odb_FreeSteps(s);
    delete s;
    p->odb = nullptr;
}

void resetState(vdm_ABALib* p)
{
    freeState(p);
    vdm_OdbState* s = new vdm_OdbState;
    s->gridfun = vis_GridFunBegin();
    s->partByName = vsy_IntDictBegin();
    s->nodeMaps = vsy_HashTableBegin();
    s->elemMaps = vsy_HashTableBegin();
    s->spTables = vsy_HashTableBegin();
    s->spTableByCategory = vsy_IntDictBegin();
    s->mprops = vsy_HashTableBegin();
    s->tcurves = vsy_HashTableBegin();
    s->eprops = vsy_HashTableBegin();
    s->elemSets = vsy_HashTableBegin();
    s->nodeSets = vsy_HashTableBegin();
    s->faceSets = vsy_HashTableBegin();
    s->csyses = vsy_HashTableBegin();
    s->sprops = vsy_ListBegin();
    s->sameFrames = (p->convention & 0x80000) != 0;
    p->odb = s;
    p->upgrade = 0;
    // A database read before on this object must not lend its plane kind
    // or its analysis and solution types to the next one.
    p->planekind = 0;
    p->anakind = 0;
    p->soltype = 0;
}

void raiseCount(const char* path)
{
    if (!openCounts)
        openCounts = vsy_IntDictBegin();
    int n = 0;
    vsy_IntDictLookup(openCounts, path, &n);
    vsy_IntDictInsert(openCounts, path, n == 0 ? 11 : n + 1);
}

/* the dictionary goes once no path in it is held by anyone */
void dropCountsIfUnused()
{
    vsy_IntDictInitIterOrder(openCounts);
    for (;;)
    {
        char* key = nullptr;
        int n = 0;
        vsy_IntDictNextIter(openCounts, &key, &n);
        if (!key)
            break;
        if (n > 10)
            return;
    }
    vsy_IntDictEnd(openCounts);
    openCounts = nullptr;
}

void openFailed(vdm_ABALib* p, const char* path, const std::string& message)
{
    fail(p, "vdm_odbOpen", SYS_ERROR_FILE, message);
    state(p)->odb = nullptr;
    if (message.find("Cannot open file") == std::string::npos)
    {
        /* a failing question leaves the flag down */
        bool need = false;
        std::string ignored;
        guarded(
            p, "vdm_odbOpen", [&] { need = vdm_odbapi::backend().isUpgradeRequired(path); },
            &ignored);
        if (need)
            p->upgrade = 1;
    }
    vdm_ABALib_FreeFileData(p);
    p->opentype = 0;
    vdm_odb_Release(p);
    vdm_ABALibOdbUserDone();
}

void odbOpenBody(vdm_ABALib* p, const char* path, int status)
{
    /* phase 1 */
    resetState(p);
    vdm_OdbState* s = state(p);
    if (status == 2)
    {
        snprintf(s->writePath, sizeof s->writePath, "%s", path);
        return;
    }

    /* phase 2. The file is never deleted here: any status but 2 opens what
       is there, read-only for 1 and 3 (3 reads the model too). */
    std::string message;
    bool opened = guarded(
        p, "vdm_odbOpen",
        [&]
        {
            bool readOnly = status == 1 || status == 3;
            bool second = readOnly && (p->convention & 0x4000) != 0;
            s->odb = vdm_odbapi::backend().open(path, readOnly, second);
            if (!s->odb)
                throw vdm_odbapi::Exception("Cannot open file " + std::string(path));
            std::string version = s->odb->version();
            char text[81];
            snprintf(text, sizeof text, "%s", version.c_str());
            vdm_odbSplitVersion(text, s->product, s->release);
            raiseCount(path);
        },
        &message);
    if (!opened)
    {
        openFailed(p, path, message);
        return;
    }

    /* phase 3 */
    vdm_abalib_detail::Impl* m = (vdm_abalib_detail::Impl*)p->impl;
    if (m && m->gprop)
    {
        vis_GPropSetValuec(m->gprop, 6, s->release);
        vis_GPropSetValuei(m->gprop, 2, VDM_ABALIB_ODB);
        vis_GPropSetValuec(m->gprop, 5, "Simulia");
    }
    if (p->connect)
        vis_ConnectGridFun(p->connect, s->gridfun);

    for (int phase = 4; phase <= 12; phase++)
    {
        if (phases[phase])
            phases[phase](p);
        else if (phase == 4)
            vdm_odb_Materials(p);
        else if (phase == 5)
            vdm_odb_Sections(p);
        else if (phase == 6)
            vdm_odb_Mesh(p);
        else if (phase == 10)
            vdm_odb_Model(p);
        else if (phase == 11)
            vdm_odb_Steps(p);
        else
            continue;
        /* an interrupt among the steps keeps what they declared */
        if (s->interrupted && p->ierr == 0 && p->phase == 3)
            vdm_odb_EndOpen(p);
        if (p->ierr != 0 || s->interrupted || s->modelOnly)
            return;
        if (phase == 6)
            phase = 9; /* the mesh runs phases 6 to 9 */
    }
    vdm_odb_EndOpen(p);
}
} // namespace vdm_odb_detail

using namespace vdm_odb_detail;

void vdm_odbSplitVersion(const char* text, char product[81], char release[17])
{
    char first[81] = "", second[81] = "", third[81] = "";
    char buf[81];
    snprintf(buf, sizeof buf, "%s", text ? text : "");
    int n = sscanf(buf, "%80s %80s %80s", first, second, third);
    snprintf(product, 81, "%s", n >= 1 ? first : "");
    if (n >= 3)
        snprintf(release, 17, "%s", third);
    else
        snprintf(release, 17, "%s", "Unknown");
}

void vdm_odbOpen(vdm_ABALib* p, const char* path, int status)
{
    if (!path)
        path = "";
    guarded(p, "vdm_odbOpen", [&] { odbOpenBody(p, path, status); });
    /* The library takes any error of the open as a failed open and never
       closes it, so a failure after the file was opened gives up the
       database here rather than leave it counted and held. */
    if (p->ierr != 0 && status != 2 && p->opentype != 0)
    {
        vdm_odb_Release(p);
        vdm_ABALibOdbUserDone();
    }
}

void vdm_odb_Release(vdm_ABALib* p)
{
    vdm_OdbState* s = state(p);
    if (p->opentype != 0 && openCounts)
    {
        int n = 0;
        vsy_IntDictLookup(openCounts, p->path, &n);
        /* only a count this object may hold is lowered: a path the
           dictionary does not know (a database to be written whose model
           never was) is left out, else its next open would never close */
        if (n > 10)
        {
            vsy_IntDictInsert(openCounts, p->path, n - 1);
            if (n - 1 == 10)
            {
                if (p->mode3 == 0 && s && s->odb)
                {
                    vdm_odbapi::Database* db = s->odb;
                    s->odb = nullptr;
                    /* the release reports nothing; a failing close only
                       must not cross the C table */
                    std::string ignored;
                    guarded(
                        p, "vdm_odbClose", [&] { db->close(); }, &ignored);
                }
                dropCountsIfUnused();
            }
        }
    }
    freeState(p);
}

void vdm_odbClose(vdm_ABALib* p)
{
    vdm_odb_Release(p);
    vdm_ABALibOdbUserDone();
}

void vdm_odbUpgrade(vdm_ABALib* p, const char* oldpath, const char* newpath)
{
    std::string o = oldpath ? oldpath : "", n = newpath ? newpath : "";
    try
    {
        vdm_odbapi::backend().upgrade(o, n);
    }
    catch (const vdm_odbapi::Exception& e)
    {
        fail(p, "vdm_odbUpgrade", SYS_ERROR_OPERATION, e.message());
    }
    catch (const std::exception& e)
    {
        fail(p, "vdm_odbUpgrade", SYS_ERROR_FILE, e.what());
    }
    catch (...)
    {
        fail(p, "vdm_odbUpgrade", SYS_ERROR_FILE, "");
    }
}

namespace vdm_odb_detail
{
int initializeApi()
{
    int rc = 1;
    try
    {
        rc = vdm_odbapi::backend().initialize();
    }
    catch (...)
    {
    }
    return rc;
}

void finalizeApi()
{
    try
    {
        vdm_odbapi::backend().finalize();
    }
    catch (...)
    {
    }
}
} // namespace vdm_odb_detail

vdm_ABAOdbFuns vdm_odbFuns(void)
{
    vdm_ABAOdbFuns f = {};
    f.initialize = initializeApi;
    f.finalize = finalizeApi;
    f.open = vdm_odbOpen;
    f.close = vdm_odbClose;
    f.read = vdm_odbReadDataset;
    f.upgrade = vdm_odbUpgrade;
    f.writeModel = vdm_odbWriteModel;
    f.writeState = vdm_odbWriteState;
    return f;
}

void vdm_odbSetPhase(int phase, vdm_odbPhase fn)
{
    /* 6 to 9 are the mesh, built in; a hook set for 4, 5 or 10 stands in
       for the built-in phase */
    if ((phase >= 4 && phase <= 5) || (phase >= 10 && phase <= 12))
        phases[phase] = fn;
}

int vdm_odbOpenCount(const char* path)
{
    int n = 0;
    if (openCounts && path)
        vsy_IntDictLookup(openCounts, path, &n);
    return n;
}

int vdm_odbOpenCountsExist(void)
{
    return openCounts != nullptr;
}

vdm_OdbState* vdm_odbState(vdm_ABALib* p)
{
    return state(p);
}

const char* vdm_odbRelease(vdm_ABALib* p)
{
    return state(p) ? state(p)->release : "";
}

const char* vdm_odbProduct(vdm_ABALib* p)
{
    return state(p) ? state(p)->product : "";
}

const char* vdm_odbWritePath(vdm_ABALib* p)
{
    return state(p) ? state(p)->writePath : "";
}

void* vdm_odbDatabase(vdm_ABALib* p)
{
    return state(p) ? state(p)->odb : nullptr;
}
