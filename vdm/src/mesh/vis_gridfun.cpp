/*
 * Answers mesh queries through a table of function pointers, so that a caller can read a mesh
 * without knowing how it is stored. The mesh object and the functions are set first; each query
 * then hands the stored object, as first argument, to the function in its slot. A query whose slot
 * is empty makes no call, leaves its outputs as they were and records an error that stays until
 * vis_GridFunError returns it. The allocation helpers use the same table to size their buffers. A
 * slot number ties together a setter, its query and the generic Set and Get, so these must change
 * together.
 */
#include "vis_gridfun.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>

namespace vis_gridfunimpl
{
/* A forwarder that meets an empty slot has nothing sound to call. */
bool slotSet(vis_GridFun* gf, int k, const char* name)
{
    // k is used as an index without a range check, so callers must pass a number from 0 to 33; the
    // ones here pass fixed slot numbers.
    if (gf->fn[k])
        return true;
    // ierr keeps only the latest failure. Name is that of the public function, so the report
    // points at the query that was called and not at this helper.
    gf->ierr = SYS_ERROR_OPERATION;
    vut_reportError(name, SYS_ERROR_OPERATION, "");
    return false;
}

// Guards the generic Set and Get, where the slot number comes from the caller. The table has 34
// entries, indexed by the type itself, so 33 is the last valid type. Type 0 is refused, and entry
// 0 keeps the NULL it got from vis_GridFunInit.
bool typeOk(vis_GridFun* gf, int type, const char* name)
{
    if (type >= 1 && type <= 33)
        return true;
    char msg[40];
    snprintf(msg, sizeof msg, "type= %d", type);
    gf->ierr = SYS_ERROR_ENUM;
    vut_reportError(name, SYS_ERROR_ENUM, msg);
    return false;
}

// Allocates n * m * size bytes, where m is the count that the function in slot k reports. With n =
// 10, m = 8 and size = 4 that is 320 bytes. *p is cleared before the slot check, so a caller gets
// NULL and not a stale pointer when the slot is empty. The factors are widened before they are
// multiplied, since the product can pass the int range; for the same reason none may be negative,
// as the cast would turn it into a huge count.
void allocCount(vis_GridFun* gf, int k, int n, int size, void** p, const char* name)
{
    *p = NULL;
    if (!slotSet(gf, k, name))
        return;
    // Starts at 0 so that a function which fails without writing its count leads to a request for
    // 0 bytes and not to one of random size.
    int m = 0;
    ((vis_GridFunFnMaxElemNode)gf->fn[k])(gf->obj, &m);
    *p = vut_mallocMem((uint64_t)n * (uint64_t)m * (uint64_t)size);
}
} // namespace vis_gridfunimpl

vis_GridFun* vis_GridFunBegin(void)
{
    vis_GridFun* gf = (vis_GridFun*)vut_mallocMem(sizeof(vis_GridFun));
    // A failed allocation is passed on as well: vis_GridFunInit reports the NULL, and the caller
    // then receives NULL.
    vis_GridFunInit(gf);
    return gf;
}

// Must run before any other use of a caller-supplied struct, because the queries tell a missing
// function only by a NULL slot.
void vis_GridFunInit(vis_GridFun* gf)
{
    if (!gf)
    {
        vut_reportError("GridFun", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    gf->ierr = 0;
    gf->obj = NULL;
    // Covers entry 0 and the optional error slot 19 too.
    for (int k = 0; k < 34; k++)
        gf->fn[k] = NULL;
}

// Frees nothing: the mesh object belongs to the caller, and the table holds only pointers. The
// object and the slots keep their values; only the pending error is dropped.
void vis_GridFunTerm(vis_GridFun* gf)
{
    gf->ierr = 0;
}

// For structs made by vis_GridFunBegin, since it frees gf itself. The mesh object is left alone.
void vis_GridFunEnd(vis_GridFun* gf)
{
    if (!gf)
        return;
    vis_GridFunTerm(gf);
    vut_freeMem(gf);
}

// The mesh object's own error comes first, then the one recorded here. Reading clears only ierr.
// If the object reports 5 while ierr holds SYS_ERROR_OPERATION, this call returns 5 and ierr is
// kept; once the object reports 0, the next call returns SYS_ERROR_OPERATION and the one after
// that returns 0.
int vis_GridFunError(vis_GridFun* gf)
{
    // Slot 19 is optional, so an empty one is skipped here without an error report.
    if (gf->fn[19])
    {
        int e = ((vis_GridFunFnError)gf->fn[19])(gf->obj);
        if (e)
            return e;
    }
    int e = gf->ierr;
    gf->ierr = 0;
    return e;
}

// Stores fn without its real type, so the compiler cannot check it against the slot. The query
// casts it back to the slot's own type before the call, and a function of another signature would
// make that call undefined. A NULL fn empties the slot.
void vis_GridFunSet(vis_GridFun* gf, int type, vis_GridFunAny fn)
{
    if (!vis_gridfunimpl::typeOk(gf, type, "vis_GridFunSet"))
        return;
    gf->fn[type] = fn;
}

// An empty slot gives NULL and no error, which lets a caller test whether a query is available. A
// type out of range leaves *fn unwritten.
void vis_GridFunGet(vis_GridFun* gf, int type, vis_GridFunAny* fn)
{
    if (!vis_gridfunimpl::typeOk(gf, type, "vis_GridFunGet"))
        return;
    *fn = gf->fn[type];
}

// The pointer is only stored, so the object must outlive the queries made through gf. It has to be
// of the kind that the functions in the slots expect.
void vis_GridFunSetObj(vis_GridFun* gf, void* obj)
{
    gf->obj = obj;
}

void vis_GridFunGetObj(vis_GridFun* gf, void** obj)
{
    *obj = gf->obj;
}

// Shallow copy: both tables then refer to the same mesh object. The pending error of dst is kept,
// and that of src is not carried over.
void vis_GridFunCopy(vis_GridFun* dst, vis_GridFun* src)
{
    if (dst == src)
        return;
    dst->obj = src->obj;
    for (int k = 0; k < 34; k++)
        dst->fn[k] = src->fn[k];
}

// Makes room for n elements, each with the node count given by slot 4, so that slot must be set
// first.
void vis_GridFunAllocElemNode(vis_GridFun* gf, int n, int size, void** p)
{
    vis_gridfunimpl::allocCount(gf, 4, n, size, p, "vis_GridFunAllocElemNode");
}

// Same buffer as vis_GridFunAllocElemNode; an empty slot 4 is also reported under that name.
void vis_GridFunAllocMaxNode(vis_GridFun* gf, int n, int size, void** p)
{
    vis_GridFunAllocElemNode(gf, n, size, p);
}

// Counterpart for the elements around a node, sized from slot 12.
void vis_GridFunAllocNodeElem(vis_GridFun* gf, int n, int size, void** p)
{
    vis_gridfunimpl::allocCount(gf, 12, n, size, p, "vis_GridFunAllocNodeElem");
}

// Takes memory from the vut allocator and accepts NULL, so the result of a failed allocation can
// be passed in. The table is not used.
void vis_GridFunFreeElemNode(vis_GridFun*, void* p)
{
    if (p)
        vut_freeMem(p);
}

void vis_GridFunFreeNodeElem(vis_GridFun*, void* p)
{
    if (p)
        vut_freeMem(p);
}

// This slot has no query of its own name; vis_GridFunError calls the function and takes a nonzero
// return as the error.
void vis_GridFunSetError(vis_GridFun* gf, vis_GridFunFnError fn)
{
    gf->fn[19] = (vis_GridFunAny)fn;
}

void vis_GridFunNumber(vis_GridFun* gf, int type, int* num)
{
    if (vis_gridfunimpl::slotSet(gf, 1, "vis_GridFunNumber"))
        ((vis_GridFunFnNumber)gf->fn[1])(gf->obj, type, num);
}

void vis_GridFunTopology(vis_GridFun* gf, int id, int* shape, int* maxi, int* maxj, int* maxk)
{
    if (vis_gridfunimpl::slotSet(gf, 2, "vis_GridFunTopology"))
        ((vis_GridFunFnTopology)gf->fn[2])(gf->obj, id, shape, maxi, maxj, maxk);
}

void vis_GridFunElemNode(vis_GridFun* gf, int id, int* nix, int* ix)
{
    if (vis_gridfunimpl::slotSet(gf, 3, "vis_GridFunElemNode"))
        ((vis_GridFunFnElemNode)gf->fn[3])(gf->obj, id, nix, ix);
}

void vis_GridFunMaxElemNode(vis_GridFun* gf, int* maxelemnode)
{
    if (vis_gridfunimpl::slotSet(gf, 4, "vis_GridFunMaxElemNode"))
        ((vis_GridFunFnMaxElemNode)gf->fn[4])(gf->obj, maxelemnode);
}

// Single and double precision have separate slots, 5 and 17. Neither stands in for the other, so a
// mesh that fills only one fails on the other query.
void vis_GridFunCoords(vis_GridFun* gf, int nix, const int* ix, float (*x)[3])
{
    if (vis_gridfunimpl::slotSet(gf, 5, "vis_GridFunCoords"))
        ((vis_GridFunFnCoords)gf->fn[5])(gf->obj, nix, ix, x);
}

void vis_GridFunNodeAssoc(vis_GridFun* gf, int type, int nix, const int* ix, int* aids)
{
    if (vis_gridfunimpl::slotSet(gf, 6, "vis_GridFunNodeAssoc"))
        ((vis_GridFunFnNodeAssoc)gf->fn[6])(gf->obj, type, nix, ix, aids);
}

void vis_GridFunElemAssoc(vis_GridFun* gf, int type, int nix, const int* ix, int* aids)
{
    if (vis_gridfunimpl::slotSet(gf, 7, "vis_GridFunElemAssoc"))
        ((vis_GridFunFnElemAssoc)gf->fn[7])(gf->obj, type, nix, ix, aids);
}

void vis_GridFunElemNum(vis_GridFun* gf, int type, int id, int* num)
{
    if (vis_gridfunimpl::slotSet(gf, 8, "vis_GridFunElemNum"))
        ((vis_GridFunFnElemNum)gf->fn[8])(gf->obj, type, id, num);
}

void vis_GridFunElemCon(vis_GridFun* gf, int type, int id, int no, int* nix, int* ix)
{
    if (vis_gridfunimpl::slotSet(gf, 9, "vis_GridFunElemCon"))
        ((vis_GridFunFnElemCon)gf->fn[9])(gf->obj, type, id, no, nix, ix);
}

void vis_GridFunElemTopo(vis_GridFun* gf, int type, int id, int no, int* shape, int* maxi, int* maxj)
{
    if (vis_gridfunimpl::slotSet(gf, 10, "vis_GridFunElemTopo"))
        ((vis_GridFunFnElemTopo)gf->fn[10])(gf->obj, type, id, no, shape, maxi, maxj);
}

void vis_GridFunElemAdj(vis_GridFun* gf, int type, int id, int no, int* num, int* elems)
{
    if (vis_gridfunimpl::slotSet(gf, 11, "vis_GridFunElemAdj"))
        ((vis_GridFunFnElemAdj)gf->fn[11])(gf->obj, type, id, no, num, elems);
}

void vis_GridFunMaxNodeElem(vis_GridFun* gf, int* num)
{
    if (vis_gridfunimpl::slotSet(gf, 12, "vis_GridFunMaxNodeElem"))
        ((vis_GridFunFnMaxNodeElem)gf->fn[12])(gf->obj, num);
}

void vis_GridFunNodeElem(vis_GridFun* gf, int id, int* num, int* ix)
{
    if (vis_gridfunimpl::slotSet(gf, 13, "vis_GridFunNodeElem"))
        ((vis_GridFunFnNodeElem)gf->fn[13])(gf->obj, id, num, ix);
}

void vis_GridFunExtent(vis_GridFun* gf, struct vis_Group* group, float* extent)
{
    if (vis_gridfunimpl::slotSet(gf, 14, "vis_GridFunExtent"))
        ((vis_GridFunFnExtent)gf->fn[14])(gf->obj, group, extent);
}

// Slots 9, 15 and 22 are called with the same argument list, so a function stored in the wrong one
// of them may run without any error.
void vis_GridFunElemCnn(vis_GridFun* gf, int type, int id, int no, int* nix, int* ix)
{
    if (vis_gridfunimpl::slotSet(gf, 15, "vis_GridFunElemCnn"))
        ((vis_GridFunFnElemCnn)gf->fn[15])(gf->obj, type, id, no, nix, ix);
}

void vis_GridFunNodesElem(vis_GridFun* gf, int n, const int* ix, int* num, int* elems)
{
    if (vis_gridfunimpl::slotSet(gf, 16, "vis_GridFunNodesElem"))
        ((vis_GridFunFnNodesElem)gf->fn[16])(gf->obj, n, ix, num, elems);
}

void vis_GridFunCoordsdv(vis_GridFun* gf, int nix, const int* ix, double (*x)[3])
{
    if (vis_gridfunimpl::slotSet(gf, 17, "vis_GridFunCoordsdv"))
        ((vis_GridFunFnCoordsdv)gf->fn[17])(gf->obj, nix, ix, x);
}

void vis_GridFunLngElemNode(vis_GridFun* gf, int64_t* lng)
{
    if (vis_gridfunimpl::slotSet(gf, 18, "vis_GridFunLngElemNode"))
        ((vis_GridFunFnLngElemNode)gf->fn[18])(gf->obj, lng);
}

void vis_GridFunNumElemNode(vis_GridFun* gf, int id, int* nix)
{
    if (vis_gridfunimpl::slotSet(gf, 20, "vis_GridFunNumElemNode"))
        ((vis_GridFunFnNumElemNode)gf->fn[20])(gf->obj, id, nix);
}

void vis_GridFunNumNodeElem(vis_GridFun* gf, int id, int* num)
{
    if (vis_gridfunimpl::slotSet(gf, 21, "vis_GridFunNumNodeElem"))
        ((vis_GridFunFnNumNodeElem)gf->fn[21])(gf->obj, id, num);
}

void vis_GridFunElemCorn(vis_GridFun* gf, int type, int id, int no, int* nix, int* ix)
{
    if (vis_gridfunimpl::slotSet(gf, 22, "vis_GridFunElemCorn"))
        ((vis_GridFunFnElemCorn)gf->fn[22])(gf->obj, type, id, no, nix, ix);
}

void vis_GridFunIndElemNode(vis_GridFun* gf, int id, int64_t* ind)
{
    if (vis_gridfunimpl::slotSet(gf, 23, "vis_GridFunIndElemNode"))
        ((vis_GridFunFnIndElemNode)gf->fn[23])(gf->obj, id, ind);
}

void vis_GridFunGetDimension(vis_GridFun* gf, int* ndim)
{
    if (vis_gridfunimpl::slotSet(gf, 24, "vis_GridFunGetDimension"))
        ((vis_GridFunFnGetDimension)gf->fn[24])(gf->obj, ndim);
}

void vis_GridFunExtentdv(vis_GridFun* gf, struct vis_Group* group, double* extent)
{
    if (vis_gridfunimpl::slotSet(gf, 25, "vis_GridFunExtentdv"))
        ((vis_GridFunFnExtentdv)gf->fn[25])(gf->obj, group, extent);
}

void vis_GridFunElemEntAssoc(vis_GridFun* gf, int type, int enttype, int id, int no, int* aid)
{
    if (vis_gridfunimpl::slotSet(gf, 26, "vis_GridFunElemEntAssoc"))
        ((vis_GridFunFnElemEntAssoc)gf->fn[26])(gf->obj, type, enttype, id, no, aid);
}

void vis_GridFunNodeNode(vis_GridFun* gf, int id, int* num, int* ix)
{
    if (vis_gridfunimpl::slotSet(gf, 27, "vis_GridFunNodeNode"))
        ((vis_GridFunFnNodeNode)gf->fn[27])(gf->obj, id, num, ix);
}

void vis_GridFunNumEIP(vis_GridFun* gf, int id, int* numeip)
{
    if (vis_gridfunimpl::slotSet(gf, 28, "vis_GridFunNumEIP"))
        ((vis_GridFunFnNumEIP)gf->fn[28])(gf->obj, id, numeip);
}

void vis_GridFunLngEIP(vis_GridFun* gf, int64_t* lng)
{
    if (vis_gridfunimpl::slotSet(gf, 29, "vis_GridFunLngEIP"))
        ((vis_GridFunFnLngEIP)gf->fn[29])(gf->obj, lng);
}

void vis_GridFunIndEIP(vis_GridFun* gf, int index, int64_t* ind)
{
    if (vis_gridfunimpl::slotSet(gf, 30, "vis_GridFunIndEIP"))
        ((vis_GridFunFnIndEIP)gf->fn[30])(gf->obj, index, ind);
}

void vis_GridFunPartName(vis_GridFun* gf, int partid, char* name)
{
    if (vis_gridfunimpl::slotSet(gf, 31, "vis_GridFunPartName"))
        ((vis_GridFunFnPartName)gf->fn[31])(gf->obj, partid, name);
}

void vis_GridFunNumPartName(vis_GridFun* gf, int* num)
{
    if (vis_gridfunimpl::slotSet(gf, 32, "vis_GridFunNumPartName"))
        ((vis_GridFunFnNumPartName)gf->fn[32])(gf->obj, num);
}

void vis_GridFunNthPartName(vis_GridFun* gf, int n, int* partid, char* name)
{
    if (vis_gridfunimpl::slotSet(gf, 33, "vis_GridFunNthPartName"))
        ((vis_GridFunFnNthPartName)gf->fn[33])(gf->obj, n, partid, name);
}

// The typed setters let the compiler check the signature that vis_GridFunSet cannot check, and
// they need no range test because the slot is fixed.
void vis_GridFunSetNumber(vis_GridFun* gf, vis_GridFunFnNumber fn)
{
    gf->fn[1] = (vis_GridFunAny)fn;
}

void vis_GridFunSetTopology(vis_GridFun* gf, vis_GridFunFnTopology fn)
{
    gf->fn[2] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemNode(vis_GridFun* gf, vis_GridFunFnElemNode fn)
{
    gf->fn[3] = (vis_GridFunAny)fn;
}

void vis_GridFunSetMaxElemNode(vis_GridFun* gf, vis_GridFunFnMaxElemNode fn)
{
    gf->fn[4] = (vis_GridFunAny)fn;
}

void vis_GridFunSetCoords(vis_GridFun* gf, vis_GridFunFnCoords fn)
{
    gf->fn[5] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNodeAssoc(vis_GridFun* gf, vis_GridFunFnNodeAssoc fn)
{
    gf->fn[6] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemAssoc(vis_GridFun* gf, vis_GridFunFnElemAssoc fn)
{
    gf->fn[7] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemNum(vis_GridFun* gf, vis_GridFunFnElemNum fn)
{
    gf->fn[8] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemCon(vis_GridFun* gf, vis_GridFunFnElemCon fn)
{
    gf->fn[9] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemTopo(vis_GridFun* gf, vis_GridFunFnElemTopo fn)
{
    gf->fn[10] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemAdj(vis_GridFun* gf, vis_GridFunFnElemAdj fn)
{
    gf->fn[11] = (vis_GridFunAny)fn;
}

void vis_GridFunSetMaxNodeElem(vis_GridFun* gf, vis_GridFunFnMaxNodeElem fn)
{
    gf->fn[12] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNodeElem(vis_GridFun* gf, vis_GridFunFnNodeElem fn)
{
    gf->fn[13] = (vis_GridFunAny)fn;
}

void vis_GridFunSetExtent(vis_GridFun* gf, vis_GridFunFnExtent fn)
{
    gf->fn[14] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemCnn(vis_GridFun* gf, vis_GridFunFnElemCnn fn)
{
    gf->fn[15] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNodesElem(vis_GridFun* gf, vis_GridFunFnNodesElem fn)
{
    gf->fn[16] = (vis_GridFunAny)fn;
}

void vis_GridFunSetCoordsdv(vis_GridFun* gf, vis_GridFunFnCoordsdv fn)
{
    gf->fn[17] = (vis_GridFunAny)fn;
}

void vis_GridFunSetLngElemNode(vis_GridFun* gf, vis_GridFunFnLngElemNode fn)
{
    gf->fn[18] = (vis_GridFunAny)fn;
}

// Numbering goes from 18 to 20 here because slot 19 belongs to vis_GridFunSetError.
void vis_GridFunSetNumElemNode(vis_GridFun* gf, vis_GridFunFnNumElemNode fn)
{
    gf->fn[20] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNumNodeElem(vis_GridFun* gf, vis_GridFunFnNumNodeElem fn)
{
    gf->fn[21] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemCorn(vis_GridFun* gf, vis_GridFunFnElemCorn fn)
{
    gf->fn[22] = (vis_GridFunAny)fn;
}

void vis_GridFunSetIndElemNode(vis_GridFun* gf, vis_GridFunFnIndElemNode fn)
{
    gf->fn[23] = (vis_GridFunAny)fn;
}

void vis_GridFunSetGetDimension(vis_GridFun* gf, vis_GridFunFnGetDimension fn)
{
    gf->fn[24] = (vis_GridFunAny)fn;
}

void vis_GridFunSetExtentdv(vis_GridFun* gf, vis_GridFunFnExtentdv fn)
{
    gf->fn[25] = (vis_GridFunAny)fn;
}

void vis_GridFunSetElemEntAssoc(vis_GridFun* gf, vis_GridFunFnElemEntAssoc fn)
{
    gf->fn[26] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNodeNode(vis_GridFun* gf, vis_GridFunFnNodeNode fn)
{
    gf->fn[27] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNumEIP(vis_GridFun* gf, vis_GridFunFnNumEIP fn)
{
    gf->fn[28] = (vis_GridFunAny)fn;
}

void vis_GridFunSetLngEIP(vis_GridFun* gf, vis_GridFunFnLngEIP fn)
{
    gf->fn[29] = (vis_GridFunAny)fn;
}

void vis_GridFunSetIndEIP(vis_GridFun* gf, vis_GridFunFnIndEIP fn)
{
    gf->fn[30] = (vis_GridFunAny)fn;
}

void vis_GridFunSetPartName(vis_GridFun* gf, vis_GridFunFnPartName fn)
{
    gf->fn[31] = (vis_GridFunAny)fn;
}

void vis_GridFunSetNumPartName(vis_GridFun* gf, vis_GridFunFnNumPartName fn)
{
    gf->fn[32] = (vis_GridFunAny)fn;
}

// Fills the last slot. A further one needs a larger table, and the 34 in the Init and Copy loops
// and the 33 in typeOk must grow with it.
void vis_GridFunSetNthPartName(vis_GridFun* gf, vis_GridFunFnNthPartName fn)
{
    gf->fn[33] = (vis_GridFunAny)fn;
}
