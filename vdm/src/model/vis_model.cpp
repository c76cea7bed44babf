/*
 * Ties the separate objects of a finite element model together by pointer, checks that the ids
 * they use to refer to each other resolve, and hands the whole to file writers, printers and
 * release functions. Setting an object or table merely stores the pointer; vis_ModelEnd leaves
 * these to the caller, while vis_ModelFreeObjects ends them all. A check starts by clearing its
 * record and stops at the first bad reference, leaving messages in msg and the ids concerned in
 * checkid, to be read through vis_ModelGetString and vis_ModelGetInteger. Errors of use go to ierr
 * instead.
 */
#include "vis_model.h"

#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_coordsys.h"
#include "vis_cpair.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_modelwriters.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_cornerjac.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vis_modelimpl
{
// Positions in checkid. A check writes the offending id at the position of its kind, and
// vis_ModelGetInteger maps public type numbers to the same positions.
enum Field
{
    F_NODE = 0,
    F_ELEM,
    F_MPROP,
    F_EPROP,
    F_TCURVE,
    F_COORDSYS,
    F_ELEMDAT,
    F_RCASE,
    F_LCASE,
    F_ICASE,
    F_MCASE
};

// What refOk needs to know about one kind of referenced object: its checkid position, which also
// selects the table, and the two messages. noTable is printed as it stands, while notFound is a
// format that takes the id as its one %d.
struct Kind
{
    int field;
    const char* noTable;
    const char* notFound;
    bool skipBelowOne;
};

// The one kind that accepts ids below 1 without a lookup. Its negative ids name no table entry;
// vis_ModelCheck gives -2 and -4 a test of their own.
const Kind kCoordSys = {F_COORDSYS, "HashTable of vis_CoordSys objects not found",
                        "CoordSys object for identifier= %d not found", true};
const Kind kTCurve = {F_TCURVE, "HashTable of vis_TCurve objects not found", "TCurve object for identifier= %d not found",
                      false};
const Kind kMProp = {F_MPROP, "HashTable of vis_MProp objects not found", "MProp object for identifier= %d not found",
                     false};
const Kind kEProp = {F_EPROP, "HashTable of vis_EProp objects not found", "EProp object for identifier= %d not found",
                     false};
const Kind kElemDat = {F_ELEMDAT, "HashTable of vis_ElemDat objects not found",
                       "ElemDat object for identifier= %d not found", false};
const Kind kLCase = {F_LCASE, "HashTable of vis_LCase objects not found", "LCase object for identifier= %d not found",
                     false};
const Kind kRCase = {F_RCASE, "HashTable of vis_RCase objects not found", "RCase object for identifier= %d not found",
                     false};
const Kind kICase = {F_ICASE, "HashTable of vis_ICase objects not found", "ICase object for identifier= %d not found",
                     false};
const Kind kMCase = {F_MCASE, "HashTable of vis_MCase objects not found", "MCase object for identifier= %d not found",
                     false};

// For failures of the call itself: the code goes to ierr and the text, cut at 255 characters, to
// the error reporter. It touches neither the flag nor the messages of a check, which are the
// business of record.
void report(vis_Model* p, const char* name, int code, const char* format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(name, code, text);
}

// Keeps the first five messages and drops later ones, but raises the flag in either case. Callers
// record the innermost cause first and then add the object that led there, so the messages read
// from cause to context.
void record(vis_Model* p, int* flag, const char* format, ...)
{
    if (p->nummsg < 5)
    {
        va_list ap;
        va_start(ap, format);
        vsnprintf(p->msg[p->nummsg], sizeof(p->msg[0]), format, ap);
        va_end(ap);
        p->nummsg++;
    }
    *flag = 1;
}

vsy_HashTable* tableOf(vis_Model* p, const Kind& k)
{
    switch (k.field)
    {
    case F_COORDSYS:
        return p->coordsys;
    case F_TCURVE:
        return p->tcurve;
    case F_MPROP:
        return p->mprop;
    case F_EPROP:
        return p->eprop;
    case F_ELEMDAT:
        return p->elemdat;
    case F_LCASE:
        return p->lcase;
    case F_RCASE:
        return p->rcase;
    case F_ICASE:
        return p->icase;
    // Stands for F_MCASE. F_NODE and F_ELEM have no table here and would also land on this branch,
    // so no Kind may use them.
    default:
        return p->mcase;
    }
}

// Gives NULL both for a missing table and for an unknown id; refOk tests the table itself where
// the two need different messages.
void* find(vsy_HashTable* h, int id)
{
    void* v = NULL;
    if (h)
        vsy_HashTableLookup(h, id, &v);
    return v;
}

/* the lookup-and-record rule; true when the reference is sound */
bool refOk(vis_Model* p, const Kind& k, int id, int* flag)
{
    // Zero means that nothing is referenced, which is valid for every kind.
    if (id == 0 || (k.skipBelowOne && id < 1))
        return true;
    vsy_HashTable* h = tableOf(p, k);
    if (!h)
        record(p, flag, "%s", k.noTable);
    else if (!find(h, id))
        record(p, flag, k.notFound, id);
    else
        return true;
    // Reached from both failing branches, so the id is kept whether the table or the entry was
    // missing.
    p->checkid[k.field] = id;
    return false;
}

/* a material and the curves its values name */
bool materialOk(vis_Model* p, int mid, int* flag)
{
    if (!refOk(p, kMProp, mid, flag))
        return false;
    vis_MProp* m = (vis_MProp*)find(p->mprop, mid);
    if (!m)
        return true;
    // The loop below is bounded by VIS_MPROP_NUM as well as by num, because types has just that
    // many places.
    int num = 0, types[VIS_MPROP_NUM];
    vis_MPropValueTypes(m, &num, types);
    for (int k = 0; k < num && k < VIS_MPROP_NUM; k++)
    {
        int kind = 0;
        vis_MPropValueFlag(m, types[k], &kind);
        // Kind 2 marks a value given by a curve id; the other kinds have no reference to follow.
        if (kind != 2)
            continue;
        int cid = 0;
        vis_MPropValueId(m, types[k], &cid);
        if (!refOk(p, kTCurve, cid, flag))
        {
            // The second message adds the material to the curve already recorded. If material 7
            // names curve 12 and the curve table lacks it, checkid ends with 12 for the curve and
            // 7 for the material.
            record(p, flag, "Error in TCurve id= %d for MProp id= %d, property= %d", cid, mid, types[k]);
            p->checkid[F_MPROP] = mid;
            return false;
        }
    }
    return true;
}

// Follows the references of an element property: values 0 to 3 name materials, each checked down
// to its curves, and value 5 names a coordinate system. Values that are not set, or hold 0, are
// passed over. A failure below is recorded again with the property id, which completes the chain
// from curve to property.
bool elementPropertyOk(vis_Model* p, int pid, int* flag)
{
    if (pid == 0)
        return true;
    if (!refOk(p, kEProp, pid, flag))
        return false;
    vis_EProp* e = (vis_EProp*)find(p->eprop, pid);
    if (!e)
        return true;
    static const char* const names[4] = {"EPROP_MID", "EPROP_MID_BEND", "EPROP_MID_TRAN", "EPROP_MID_COUP"};
    for (int t = 0; t < 4; t++)
    {
        int set = 0;
        vis_EPropValueFlag(e, t, &set);
        if (!set)
            continue;
        int len = 0, nloc = 0, dt = 0;
        vis_EPropValueParams(e, t, &len, &nloc, &dt);
        // Sized for all entries the value holds, since the call fills in the whole value although
        // only the first entry is used. Length 3 at 4 locations gives 13 places; the lower bound
        // of 1 keeps v[0] valid when a size comes back as zero.
        std::vector<int> v((size_t)(len > 0 ? len : 1) * (nloc > 0 ? nloc : 1) + 1, 0);
        vis_EPropValueInteger(e, t, v.data());
        if (v[0] != 0 && !materialOk(p, v[0], flag))
        {
            record(p, flag, "Error in %s, mid= %d, for EProp id= %d", names[t], v[0], pid);
            p->checkid[F_EPROP] = pid;
            return false;
        }
    }
    int set = 0;
    vis_EPropValueFlag(e, 5, &set);
    if (set)
    {
        int len = 0, nloc = 0, dt = 0;
        vis_EPropValueParams(e, 5, &len, &nloc, &dt);
        std::vector<int> v((size_t)(len > 0 ? len : 1) * (nloc > 0 ? nloc : 1) + 1, 0);
        vis_EPropValueInteger(e, 5, v.data());
        if (v[0] != 0 && !refOk(p, kCoordSys, v[0], flag))
        {
            record(p, flag, "Material Coordinate System error for EProp id= %d, MATLCID= %d", pid, v[0]);
            p->checkid[F_EPROP] = pid;
            return false;
        }
    }
    return true;
}

// Wraps the array call for a single element. v starts at 0, which the checks read as no reference.
int elemAssoc(vis_Connect* c, int type, int index)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &index, &v);
    return v;
}

// Resetting nummsg is enough to hide old messages, because vis_ModelGetString reads below that
// count only.
void clearRecord(vis_Model* p, int* flag)
{
    p->nummsg = 0;
    memset(p->checkid, 0, sizeof(p->checkid));
    *flag = 0;
}

// The objects go before the table that holds their pointers. Clearing the slot makes a second call
// do nothing, and a table that was never set is skipped.
void endTable(vsy_HashTable** h, void (*fn)(void*))
{
    if (!*h)
        return;
    vsy_HashTableForEach(*h, fn);
    vsy_HashTableEnd(*h);
    *h = NULL;
}

// This and the functions like it adapt typed release calls to the void pointer callback. Casting
// the function pointer instead would make the call undefined in C++.
void endCoordSys(void* q)
{
    vis_CoordSysEnd((vis_CoordSys*)q);
}
void endMProp(void* q)
{
    vis_MPropEnd((vis_MProp*)q);
}
void endEProp(void* q)
{
    vis_EPropEnd((vis_EProp*)q);
}
void endTCurve(void* q)
{
    vis_TCurveEnd((vis_TCurve*)q);
}
void endElemDat(void* q)
{
    vis_ElemDatEnd((vis_ElemDat*)q);
}
void endASurf(void* q)
{
    vis_ASurfEnd((vis_ASurf*)q);
}
void endCPair(void* q)
{
    vis_CPairEnd((vis_CPair*)q);
}
void endSProp(void* q)
{
    vis_SPropEnd((vis_SProp*)q);
}
void endSet(void* q)
{
    vis_IdTran* t = (vis_IdTran*)q;
    if (!t)
        return;
    // The attached properties are released first, as they are reached through the set that the
    // next call ends.
    vis_IdTranFreeUProp(t);
    vis_IdTranEnd(t);
}
void endRCase(void* q)
{
    vis_RCaseEnd((vis_RCase*)q);
}
void endMCase(void* q)
{
    vis_MCaseEnd((vis_MCase*)q);
}
void endLCase(void* q)
{
    vis_LCaseEnd((vis_LCase*)q);
}
void endICase(void* q)
{
    vis_ICaseEnd((vis_ICase*)q);
}

// Returns the address of the member, so that one mapping serves both setting and getting. NULL
// means a type that has no table.
vsy_HashTable** tableSlot(vis_Model* p, int type)
{
    switch (type)
    {
    case 2100:
        return &p->coordsys;
    case 2113:
        return &p->nodeset;
    case 2114:
        return &p->elemset;
    case 2116:
        return &p->elementityset;
    case 2300:
        return &p->eprop;
    case 2310:
        return &p->mprop;
    case 2320:
        return &p->lcase;
    case 2330:
        return &p->rcase;
    case 2340:
        return &p->icase;
    case 2540:
        return &p->elemdat;
    case 2550:
        return &p->mcase;
    case 2560:
        return &p->tcurve;
    case 2600:
        return &p->cpair;
    case 2660:
        return &p->asurf;
    default:
        return NULL;
    }
}
} // namespace vis_modelimpl

void vis_ModelInit(vis_Model* p)
{
    if (!p)
    {
        vut_reportError("Model", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // The message texts survive the wipe, but nummsg becomes 0, so they are no longer handed out.
    // keep must have the same size as p->msg.
    char keep[5][256];
    memcpy(keep, p->msg, sizeof(keep));
    memset(p, 0, sizeof(*p));
    memcpy(p->msg, keep, sizeof(keep));
}

vis_Model* vis_ModelBegin(void)
{
    vis_Model* p = (vis_Model*)vut_mallocMem(sizeof(vis_Model));
    // Fresh memory holds undefined bytes, and vis_ModelInit copies msg before it clears the rest,
    // so msg has to be set first.
    if (p)
        memset(p->msg, 0, sizeof(p->msg));
    vis_ModelInit(p);
    return p;
}

void vis_ModelTerm(vis_Model* p)
{
    p->ierr = 0;
    // Ends the grid functions only when this model created them. Everything else that was attached
    // is left alone here.
    if (!p->gfoutside && p->gridfun)
    {
        vis_GridFunEnd(p->gridfun);
        p->gridfun = NULL;
    }
}

void vis_ModelEnd(vis_Model* p)
{
    if (!p)
        return;
    vis_ModelTerm(p);
    vut_freeMem(p);
}

int vis_ModelError(vis_Model* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_ModelSetObject(vis_Model* p, int objecttype, void* object)
{
    switch (objecttype)
    {
    case VIS_CONNECT:
        p->connect = (vis_Connect*)object;
        // Without grid functions from outside, the model makes its own at the first connect
        // object, keeps it for later ones and links it to each. A NULL object detaches the connect
        // object and skips the linking.
        if (!p->gfoutside)
        {
            if (!p->gridfun)
                p->gridfun = vis_GridFunBegin();
            if (p->gridfun && p->connect)
                vis_ConnectGridFun(p->connect, p->gridfun);
        }
        break;
    case VIS_GRIDFUN:
        // A self-made object is ended before the pointer is replaced. From then on gfoutside stays
        // set, so later connect objects are neither given grid functions nor linked; that is left
        // to the caller.
        if (!p->gfoutside && p->gridfun)
            vis_GridFunEnd(p->gridfun);
        p->gridfun = (vis_GridFun*)object;
        p->gfoutside = 1;
        break;
    case 2640:
        p->units = (vis_Units*)object;
        break;
    case VIS_GPROP:
        p->gprop = (vis_GProp*)object;
        break;
    default:
        vis_modelimpl::report(p, "vis_ModelSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        break;
    }
}

void vis_ModelGetObject(vis_Model* p, int objecttype, void** object)
{
    switch (objecttype)
    {
    case VIS_CONNECT:
        *object = p->connect;
        break;
    case VIS_GRIDFUN:
        *object = p->gridfun;
        break;
    case 2640:
        *object = p->units;
        break;
    case VIS_GPROP:
        *object = p->gprop;
        break;
    default:
        vis_modelimpl::report(p, "vis_ModelGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        break;
    }
}

// The table set before is not freed, so a caller who replaces one must keep track of it.
void vis_ModelSetHashTable(vis_Model* p, int objecttype, vsy_HashTable* table)
{
    vsy_HashTable** slot = vis_modelimpl::tableSlot(p, objecttype);
    if (!slot)
    {
        vis_modelimpl::report(p, "vis_ModelSetHashTable", SYS_ERROR_OBJECTTYPE, "type= %d", objecttype);
        return;
    }
    *slot = table;
}

void vis_ModelGetHashTable(vis_Model* p, int objecttype, vsy_HashTable** table)
{
    vsy_HashTable** slot = vis_modelimpl::tableSlot(p, objecttype);
    if (!slot)
    {
        vis_modelimpl::report(p, "vis_ModelGetHashTable", SYS_ERROR_OBJECTTYPE, "type= %d", objecttype);
        return;
    }
    *table = *slot;
}

void vis_ModelSetList(vis_Model* p, int objecttype, vsy_List* list)
{
    if (objecttype != 2280)
    {
        vis_modelimpl::report(p, "vis_ModelSetList", SYS_ERROR_OBJECTTYPE, "type= %d", objecttype);
        return;
    }
    p->sprop = list;
}

void vis_ModelGetList(vis_Model* p, int objecttype, vsy_List** list)
{
    if (objecttype != 2280)
    {
        vis_modelimpl::report(p, "vis_ModelGetList", SYS_ERROR_OBJECTTYPE, "type= %d", objecttype);
        return;
    }
    *list = p->sprop;
}

void vis_ModelSetParami(vis_Model* p, int type, int value)
{
    if (type != 1)
    {
        vis_modelimpl::report(p, "vis_ModelSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // A nonzero value turns on the Jacobian test for solids in vis_ModelCheck.
    p->jacobian = value;
}

// Type -1 gives the number of stored messages; the other types give what the last check left in
// checkid. Zero means that the kind was not involved. For types 1 and 4 the value is a node or
// element index, not a user id. An unknown type leaves *value untouched.
void vis_ModelGetInteger(vis_Model* p, int type, int* value)
{
    using namespace vis_modelimpl;
    int field;
    switch (type)
    {
    case -1:
        *value = p->nummsg;
        return;
    case 1:
        field = F_NODE;
        break;
    case 4:
        field = F_ELEM;
        break;
    case 2100:
        field = F_COORDSYS;
        break;
    case 2300:
        field = F_EPROP;
        break;
    case 2310:
        field = F_MPROP;
        break;
    case 2320:
        field = F_LCASE;
        break;
    case 2330:
        field = F_RCASE;
        break;
    case 2340:
        field = F_ICASE;
        break;
    case 2540:
        field = F_ELEMDAT;
        break;
    case 2550:
        field = F_MCASE;
        break;
    case 2560:
        field = F_TCURVE;
        break;
    default:
        report(p, "vis_ModelGetInteger", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *value = p->checkid[field];
}

// text needs 256 characters, since a whole message slot is copied. Messages count from 0, so with
// two stored, types 0 and 1 give text, 2 to 4 give an empty string without an error, and 5 is
// refused.
void vis_ModelGetString(vis_Model* p, int type, char* text)
{
    text[0] = 0;
    if (type < 0 || type > 4)
    {
        vis_modelimpl::report(p, "vis_ModelGetString", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (type < p->nummsg)
    {
        memcpy(text, p->msg[type], sizeof(p->msg[0]));
        text[255] = 0;
    }
}

void vis_ModelSetIntParam(vis_Model* p, int value)
{
    p->intparam = value;
}

void vis_ModelGetIntParam(vis_Model* p, int* value)
{
    *value = p->intparam;
}

// Failures come out in two ways. Missing objects, bad connectivity and a bad Jacobian set ierr and
// leave *flag at 0, while an unresolved reference sets *flag to 1 and stores messages. A caller
// has to look at both. Nodes are checked before elements, and the first failure ends the run.
void vis_ModelCheck(vis_Model* p, int* flag)
{
    using namespace vis_modelimpl;
    const char* fn = "vis_ModelCheck";
    clearRecord(p, flag);
    vis_Connect* c = p->connect;
    if (!c)
    {
        report(p, fn, SYS_ERROR_NULLOBJECT, "Connect");
        return;
    }
    int nnode = 0, nelem = 0;
    vis_ConnectNumber(c, SYS_NODE, &nnode);
    if (nnode <= 0)
    {
        report(p, fn, SYS_ERROR_OPERATION, "No nodes defined");
        return;
    }
    vis_ConnectNumber(c, SYS_ELEM, &nelem);
    if (nelem <= 0)
    {
        report(p, fn, SYS_ERROR_OPERATION, "No elements defined");
        return;
    }
    for (int n = 1; n <= nnode; n++)
    {
        int kind = 0, cid = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &n, &kind);
        // For these two kinds association 4 is not read as a coordinate system id.
        if (kind == 0 || kind == 2)
            continue;
        vis_ConnectNodeAssoc(c, 4, 1, &n, &cid);
        if (!refOk(p, kCoordSys, cid, flag))
        {
            p->checkid[F_NODE] = n;
            return;
        }
    }
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    std::vector<int> conn((size_t)(maxnode > 0 ? maxnode : 1) + 64);
    for (int e = 1; e <= nelem; e++)
    {
        int eclass = elemAssoc(c, 0, e);
        // Elements of class 0 are left out of all checks, connectivity included.
        if (eclass == 0)
            continue;
        int count = 0;
        vis_ConnectNumElemNode(c, e, &count);
        int eid = elemAssoc(c, 10, e);
        for (int k = 1; k <= count; k++)
        {
            int nix = 0, node = 0;
            vis_ConnectElemCon(c, SYS_NODE, e, k, &nix, &node);
            // Each place must hold exactly one node within 1..nnode. This comes before the
            // Jacobian test, which fetches coordinates by these node numbers.
            if (nix != 1 || node < 1 || node > nnode)
            {
                p->checkid[F_ELEM] = e;
                report(p, fn, SYS_ERROR_OPERATION, "Element node connectivity");
                char text[128];
                snprintf(text, sizeof(text), "Element index= %d, id= %d", e, eid);
                vut_reportError(NULL, 0, text);
                return;
            }
        }
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        /* only solids have a Jacobian to test; every element keeps its
           reference checks */
        if (p->jacobian && shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON && count <= 64)
        {
            // The arrays have 64 places, which is why the condition above leaves out elements with
            // more nodes.
            int npos = 0, pos[64] = {0};
            int nodes[64] = {0}, nn = 0;
            vis_ConnectElemCorn(c, SYS_ELEM, e, 0, &npos, pos);
            vis_ConnectElemNode(c, e, &nn, nodes);
            double x[8][3];
            int corners[8];
            int nc = npos <= 8 ? npos : 0;
            // Corner positions count from 1 within the element's node list, so position 3 takes
            // nodes[2].
            for (int k = 0; k < nc; k++)
                corners[k] = (pos[k] >= 1 && pos[k] <= nn) ? nodes[pos[k] - 1] : 0;
            // Starting at zero makes an element whose corner count is not 4, 5, 6 or 8 end in the
            // error below, because no measure is computed for it.
            double measure = 0.0;
            if (nc == 4 || nc == 5 || nc == 6 || nc == 8)
            {
                vis_ConnectCoordsdv(c, nc, corners, x);
                vut_cornerJacobian(nc, &x[0][0], &measure);
            }
            /* a measure that is not a number is no valid element either */
            if (!(measure > 0.0))
            {
                p->checkid[F_ELEM] = e;
                report(p, fn, SYS_ERROR_VALUE, "Element negative or zero Jacobian");
                char text[128];
                snprintf(text, sizeof(text), "Element index= %d, id= %d", e, eid);
                vut_reportError(NULL, 0, text);
                return;
            }
        }
        // From here each step runs only while ok holds, so checkid and the messages describe a
        // single failure. When the material fails, pid is set to 0 and the property is not looked
        // at.
        bool ok = materialOk(p, elemAssoc(c, 1, e), flag);
        int pid = ok ? elemAssoc(c, 2, e) : 0;
        if (ok)
            ok = elementPropertyOk(p, pid, flag);
        if (ok && pid != 0)
        {
            // The element classes for which the property must carry the same class. Class 2 with a
            // property of class 3 fails; an element of class 6 is not in the list, so its property
            // class is not compared.
            static const int compared[9] = {1, 2, 3, 4, 5, 7, 9, 10, 13};
            vis_EProp* ep = (vis_EProp*)find(p->eprop, pid);
            for (int k = 0; ep && k < 9; k++)
                if (eclass == compared[k])
                {
                    int pc = 0;
                    vis_EPropInq(ep, &pc);
                    if (pc != eclass)
                    {
                        record(p, flag, "Element type does not match property type for element index= %d", e);
                        ok = false;
                    }
                    break;
                }
        }
        if (ok)
        {
            int cid = elemAssoc(c, 4, e);
            ok = refOk(p, kCoordSys, cid, flag);
            // refOk lets every id below 1 pass, but -2 and -4 need the element data stored under
            // key 28, so the presence of that entry is checked instead.
            if (ok && (cid == -2 || cid == -4))
                ok = refOk(p, kElemDat, 28, flag);
        }
        // The same rule for a second system, looked at only when association 14 is nonzero, with
        // element data key 29.
        if (ok && elemAssoc(c, 14, e) != 0)
        {
            int cid = elemAssoc(c, 13, e);
            ok = refOk(p, kCoordSys, cid, flag);
            if (ok && (cid == -2 || cid == -4))
                ok = refOk(p, kElemDat, 29, flag);
        }
        if (!ok)
        {
            // Stored last, when the ids of the failing material, property or system are already in
            // place; together they lead from the element to the cause.
            p->checkid[F_ELEM] = e;
            return;
        }
    }
}

// Checks the references of one solution property in a fixed order and stops at the first that
// fails: restraint id, then pairs of load case and curve, then initial, constraint and one further
// load case. Ids of 0 pass, so unused entries need no special care.
void vis_ModelCheckSProp(vis_Model* p, vis_SProp* sprop, int* flag)
{
    using namespace vis_modelimpl;
    clearRecord(p, flag);
    int rid = 0;
    vis_SPropValueInteger(sprop, 8, &rid);
    if (!refOk(p, kRCase, rid, flag))
        return;
    int n = 0;
    vis_SPropValueInteger(sprop, 2, &n);
    if (n < 0)
        n = 0;
    /* as many places as the property holds ids, whatever their count */
    int len3 = 0, len23 = 0, dt = 0;
    vis_SPropValueParams(sprop, 3, &len3, &dt);
    vis_SPropValueParams(sprop, 23, &len23, &dt);
    // The buffers take the largest of the three counts plus one. With n 2, 5 stored load case ids
    // and no curve ids, each gets 6 places; a size taken from n alone would be overrun when all 5
    // ids are written. The loop still reads just the first n pairs.
    size_t room = (size_t)n;
    if ((size_t)(len3 > 0 ? len3 : 0) > room)
        room = (size_t)len3;
    if ((size_t)(len23 > 0 ? len23 : 0) > room)
        room = (size_t)len23;
    std::vector<int> lids(room + 1, 0), cids(room + 1, 0);
    vis_SPropValueInteger(sprop, 3, lids.data());
    vis_SPropValueInteger(sprop, 23, cids.data());
    for (int i = 0; i < n; i++)
    {
        if (!refOk(p, kLCase, lids[(size_t)i], flag))
            return;
        if (!refOk(p, kTCurve, cids[(size_t)i], flag))
            return;
    }
    int iid = 0, mid = 0, tid = 0;
    vis_SPropValueInteger(sprop, 10, &iid);
    if (!refOk(p, kICase, iid, flag))
        return;
    vis_SPropValueInteger(sprop, 18, &mid);
    if (!refOk(p, kMCase, mid, flag))
        return;
    vis_SPropValueInteger(sprop, 25, &tid);
    // As the last test it needs no early return; the flag already carries the result.
    refOk(p, kLCase, tid, flag);
}

// Selects a writer by library type, runs it and passes its error code on to the model. Type 21 is
// a single function call; the others are objects with begin, write, error and end functions, bound
// to pointers so that one sequence below serves them all.
void vis_ModelWrite(vis_Model* p, int libtype, const char* path)
{
    const char* fn = "vis_ModelWrite";
    vis_ModelWriter* w = NULL;
    void (*write)(vis_ModelWriter*, vis_Model*, const char*) = NULL;
    int (*error)(vis_ModelWriter*) = NULL;
    void (*end)(vis_ModelWriter*) = NULL;
    if (libtype == 21)
    {
        int code = vis_ModelWriteFluent(p, path);
        // A negative result stands for lack of memory and is stored without a report, as for a
        // writer that could not be created. A positive one is an error code, and 0 is success.
        if (code < 0)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        if (code)
            vis_modelimpl::report(p, fn, code, "path= %s", path);
        return;
    }
    switch (libtype)
    {
// Builds the four function names from one stem: NASFwt gives vis_NASFwtBegin,
// vis_NASFwtWriteModel, vis_NASFwtError and vis_NASFwtEnd. A new writer needs one line here and
// functions that follow this naming.
#define VIS_MODEL_WRITER(T, N)                                                                                      \
    case T:                                                                                                        \
        w = vis_##N##Begin();                                                                                      \
        write = vis_##N##WriteModel;                                                                               \
        error = vis_##N##Error;                                                                                    \
        end = vis_##N##End;                                                                                        \
        break;
        VIS_MODEL_WRITER(13, ABAFwt)
        VIS_MODEL_WRITER(14, SDRCLwt)
        VIS_MODEL_WRITER(18, NASFwt)
        VIS_MODEL_WRITER(20, PatLwt)
        VIS_MODEL_WRITER(22, ANSFwt)
        VIS_MODEL_WRITER(25, D3DFwt)
#undef VIS_MODEL_WRITER
    default:
        vis_modelimpl::report(p, fn, SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    if (!w)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    write(w, p, path);
    // The code must be read before the writer is ended, since it is kept in the writer.
    int code = error(w);
    end(w);
    if (code)
        vis_modelimpl::report(p, fn, code, "path= %s", path);
}

// Fills one thickness per element node. Element data stored under key 2 comes first; failing that,
// value 7 of the element's property is used, for class 2 only. If neither applies the result is
// zeros. thick must have room for every node of the element, and it is left untouched when the
// node count is not positive.
void vis_ModelElemThickness(vis_Model* p, int index, double* thick)
{
    using namespace vis_modelimpl;
    if (!p->connect)
    {
        report(p, "vis_ModelElemThickness", SYS_ERROR_NULLOBJECT, "Connect object");
        return;
    }
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
    vis_ConnectTopology(p->connect, index, &shape, &maxi, &maxj, &maxk);
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    if (n <= 0)
        return;
    for (int i = 0; i < n; i++)
        thick[i] = 0.0;
    vis_ElemDat* ed = (vis_ElemDat*)find(p->elemdat, 2);
    if (ed)
        vis_ElemDatDatadv(ed, index, 0, thick);
    // The first node alone decides. Nonzero or NaN counts as supplied by the element data, so a
    // NaN reaches the caller instead of being replaced by the property value.
    if (thick[0] != 0.0 || isnan(thick[0]))
        return;
    vis_EProp* ep = (vis_EProp*)find(p->eprop, elemAssoc(p->connect, 2, index));
    if (!ep)
        return;
    int eclass = 0;
    vis_EPropInq(ep, &eclass);
    if (eclass != 2)
        return;
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(ep, 7, &len, &nloc, &dt);
    if (len < 1)
        len = 1;
    std::vector<double> v((size_t)n * len, 0.0);
    vis_EPropEvaldv(ep, 7, shape, maxi, maxj, v.data());
    // The property gives len numbers per node and the first of each group is the thickness. With
    // len 3, node index 2 takes v[6].
    for (int i = 0; i < n; i++)
        thick[i] = v[(size_t)i * len];
}

// Ends everything attached to the model but not the model itself, so vis_ModelEnd still has to
// follow. Each pointer is cleared, so a second call finds nothing. Objects the caller set must not
// be used or ended by the caller afterwards.
void vis_ModelFreeObjects(vis_Model* p)
{
    using namespace vis_modelimpl;
    if (p->connect)
        vis_ConnectEnd(p->connect);
    p->connect = NULL;
    if (p->units)
        vis_UnitsEnd(p->units);
    p->units = NULL;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = NULL;
    endTable(&p->coordsys, endCoordSys);
    endTable(&p->mprop, endMProp);
    endTable(&p->eprop, endEProp);
    endTable(&p->tcurve, endTCurve);
    endTable(&p->elemdat, endElemDat);
    endTable(&p->asurf, endASurf);
    endTable(&p->cpair, endCPair);
    if (p->sprop)
    {
        vsy_ListForEach(p->sprop, endSProp);
        vsy_ListEnd(p->sprop);
        p->sprop = NULL;
    }
    endTable(&p->nodeset, endSet);
    endTable(&p->elemset, endSet);
    endTable(&p->elementityset, endSet);
    endTable(&p->rcase, endRCase);
    endTable(&p->mcase, endMCase);
    endTable(&p->lcase, endLCase);
    endTable(&p->icase, endICase);
    // Here gfoutside is not asked: grid functions set from outside are ended too. The cleared
    // pointer keeps vis_ModelTerm from ending them again.
    if (p->gridfun)
        vis_GridFunEnd(p->gridfun);
    p->gridfun = NULL;
}

namespace vis_modelimpl
{
int countOf(vsy_HashTable* h)
{
    int n = 0;
    vsy_HashTableCount(h, &n);
    return n;
}

/* every entry in table order, with or without its identifier line */
void printTable(FILE* f, vsy_HashTable* h, const char* countLine, const char* idLine, void (*print)(void*))
{
    if (!h)
        return;
    fprintf(f, countLine, countOf(h));
    vsy_HashTableInitIter(h);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(h, &key, &v);
        if (!v)
            break;
        if (idLine)
            fprintf(f, idLine, key);
        // Puts the lines written so far out before the object's own print function starts writing.
        fflush(f);
        print(v);
    }
}

// Adapters again, this time from the void pointer of printTable to the typed print functions.
void printCoordSys(void* q)
{
    vis_CoordSysPrint((vis_CoordSys*)q);
}
void printMProp(void* q)
{
    vis_MPropPrint((vis_MProp*)q);
}
void printEProp(void* q)
{
    vis_EPropPrint((vis_EProp*)q);
}
void printTCurve(void* q)
{
    vis_TCurvePrint((vis_TCurve*)q);
}
void printElemDat(void* q)
{
    vis_ElemDatPrint((vis_ElemDat*)q);
}
void printASurf(void* q)
{
    vis_ASurfPrint((vis_ASurf*)q);
}
void printCPair(void* q)
{
    vis_CPairPrint((vis_CPair*)q);
}
void printSet(void* q)
{
    vis_IdTranPrint((const vis_IdTran*)q);
}
void printRCase(void* q)
{
    vis_RCasePrint((vis_RCase*)q);
}
void printMCase(void* q)
{
    vis_MCasePrint((vis_MCase*)q);
}
void printLCase(void* q)
{
    vis_LCasePrint((vis_LCase*)q);
}
void printICase(void* q)
{
    vis_ICasePrint((vis_ICase*)q);
}
} // namespace vis_modelimpl

// Prints the single objects first and then each table in turn. The heading goes to the error file,
// or to stdout when there is none; the objects choose their own output, as vis_MCasePrint does.
void vis_ModelPrint(vis_Model* p)
{
    using namespace vis_modelimpl;
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    fprintf(f, "\n Model Object:\n");
    fflush(f);
    if (p->gprop)
        vis_GPropPrint(p->gprop);
    if (p->connect)
        vis_ConnectPrint(p->connect);
    if (p->units)
        vis_UnitsPrint(p->units);
    printTable(f, p->coordsys, "\nNumber of CoordSys= %d\n", "\ncoordsys id= %d\n", printCoordSys);
    printTable(f, p->mprop, "\nNumber of MProp= %d\n", "\nmaterial property id= %d\n", printMProp);
    printTable(f, p->eprop, "\nNumber of EProp= %d\n", "\nelement property id= %d\n", printEProp);
    printTable(f, p->tcurve, "\nNumber of TCurve= %d\n", NULL, printTCurve);
    printTable(f, p->elemdat, "\nNumber of ElemDat= %d\n", NULL, printElemDat);
    printTable(f, p->asurf, "\nNumber of ASurf= %d\n", NULL, printASurf);
    printTable(f, p->cpair, "\nNumber of CPair= %d\n", NULL, printCPair);
    if (p->sprop)
    {
        int n = 0;
        vsy_ListCount(p->sprop, &n);
        fprintf(f, "\nNumber of SProp= %d\n", n);
        fflush(f);
        // Solution properties are held in a list, so printTable cannot take them. The lambda
        // captures nothing and therefore converts to the plain function pointer the list call
        // expects.
        vsy_ListForEach(p->sprop, [](void* q) { vis_SPropPrint((vis_SProp*)q); });
    }
    printTable(f, p->nodeset, "\nNode Sets, number= %d\n", NULL, printSet);
    printTable(f, p->elemset, "\nElement Sets, number= %d\n", NULL, printSet);
    printTable(f, p->elementityset, "\nElement Entity Sets, number= %d\n", NULL, printSet);
    printTable(f, p->rcase, "\nNumber of RCase= %d\n", NULL, printRCase);
    printTable(f, p->mcase, "\nNumber of MCase= %d\n", NULL, printMCase);
    printTable(f, p->lcase, "\nNumber of LCase= %d\n", "\nload case id= %d\n", printLCase);
    printTable(f, p->icase, "\nNumber of ICase= %d\n", NULL, printICase);
    fflush(f);
}
