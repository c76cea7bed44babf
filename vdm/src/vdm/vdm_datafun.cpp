/*
 * Routes each operation asked of a reader to a function pointer in a numbered slot, with the
 * reader's own object as first argument. A table is initialised, filled through vdm_DataFunSet or
 * the typed setters and given its object before the dispatchers drive it. Dispatchers return
 * nothing: an empty slot leaves a code in ierr, a reader's failure is asked for through slot 14,
 * and vdm_DataFunError hands out either. The slot number is the only link between a setter and its
 * dispatcher, so the two must agree.
 */
#include "vdm_datafun.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vdm_datafunimpl
{
/* An empty slot: the caller asked for an operation this reader lacks. */
bool empty(vdm_DataFun* p, int slot, const char* name)
{
    // A result of true tells the dispatcher to skip the call. The code set below replaces any
    // earlier one in ierr and stays until vdm_DataFunError fetches it.
    if (p->slot[slot])
        return false;
    char text[64];
    snprintf(text, sizeof(text), "Operation not provided, slot= %d", slot);
    p->ierr = SYS_ERROR_OPERATION;
    vut_reportError(name, SYS_ERROR_OPERATION, text);
    return true;
}

void badSlot(vdm_DataFun* p, const char* name, int type)
{
    char text[64];
    snprintf(text, sizeof(text), "type= %d", type);
    p->ierr = SYS_ERROR_ENUM;
    vut_reportError(name, SYS_ERROR_ENUM, text);
}
} // namespace vdm_datafunimpl

// Returns NULL without a report when memory runs out; the NULL report in vdm_DataFunInit is
// reached only by callers that pass their own pointer.
vdm_DataFun* vdm_DataFunBegin(void)
{
    vdm_DataFun* p = (vdm_DataFun*)vut_mallocMem(sizeof(vdm_DataFun));
    if (p)
        vdm_DataFunInit(p);
    return p;
}

void vdm_DataFunInit(vdm_DataFun* p)
{
    if (!p)
    {
        vut_reportError("DataFun", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->obj = NULL;
    // A NULL entry is how an unfilled slot is recognised, so all 34 are cleared, including slot 0,
    // which no setter here fills.
    for (int i = 0; i < VDM_DATAFUN_NUMSLOT; i++)
        p->slot[i] = NULL;
}

// Clears the error code only; the slots and obj keep their values.
void vdm_DataFunTerm(vdm_DataFun* p)
{
    p->ierr = SYS_ERROR_NONE;
}

void vdm_DataFunEnd(vdm_DataFun* p)
{
    if (!p)
        return;
    vdm_DataFunTerm(p);
    vut_freeMem(p);
}

int vdm_DataFunError(vdm_DataFun* p)
{
    // Slot 14 is optional, so an empty one is not reported. If the reader gives 5 while ierr holds
    // SYS_ERROR_OPERATION, this call returns 5 and leaves ierr pending; a later call returns it
    // once the reader gives 0.
    if (p->slot[14])
    {
        int e = ((vdm_ErrorFunc)p->slot[14])(p->obj);
        if (e != 0)
            return e;
    }
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vdm_DataFunSet(vdm_DataFun* p, int type, vdm_SlotFunc func)
{
    // The upper limit follows from VDM_DATAFUN_NUMSLOT being 34 and must move with it. A NULL func
    // is accepted and empties the slot. The function must really have the type its dispatcher
    // casts to, because the caller's cast hides a mismatch from the compiler.
    if (type < 1 || type > 33)
    {
        vdm_datafunimpl::badSlot(p, "vdm_DataFunSet", type);
        return;
    }
    p->slot[type] = func;
}

void vdm_DataFunGet(vdm_DataFun* p, int type, vdm_SlotFunc* func)
{
    // A bad number leaves *func unwritten, while an empty slot gives NULL without an error.
    if (type < 1 || type > 33)
    {
        vdm_datafunimpl::badSlot(p, "vdm_DataFunGet", type);
        return;
    }
    *func = p->slot[type];
}

void vdm_DataFunSetObj(vdm_DataFun* p, void* obj)
{
    // Only the pointer is kept, so the object must stay valid for as long as a slot may be called.
    p->obj = obj;
}

void vdm_DataFunGetObj(const vdm_DataFun* p, void** obj)
{
    *obj = p->obj;
}

// Afterwards both tables drive the same reader object, so a change made through one is seen
// through the other.
void vdm_DataFunCopy(vdm_DataFun* p, const vdm_DataFun* from)
{
    if (p == from)
        return;
    p->obj = from->obj;
    for (int i = 0; i < VDM_DATAFUN_NUMSLOT; i++)
        p->slot[i] = from->slot[i];
}

void vdm_DataFunSetMode(vdm_DataFun* p, int mode, int value)
{
    // Every dispatcher below has this form: test the slot, then cast it back to its own type,
    // since calling through vdm_SlotFunc would be undefined. The same number must appear in the
    // test, the call and the setter.
    if (!vdm_datafunimpl::empty(p, 1, "vdm_DataFunSetMode"))
        ((vdm_SetModeFunc)p->slot[1])(p->obj, mode, value);
}

void vdm_DataFunSetConvention(vdm_DataFun* p, int mask)
{
    if (!vdm_datafunimpl::empty(p, 2, "vdm_DataFunSetConvention"))
        ((vdm_SetConventionFunc)p->slot[2])(p->obj, mask);
}

void vdm_DataFunOpen(vdm_DataFun* p, int domain, const char* path, int libtype)
{
    if (!vdm_datafunimpl::empty(p, 3, "vdm_DataFunOpen"))
        ((vdm_OpenFunc)p->slot[3])(p->obj, domain, path, libtype);
}

void vdm_DataFunClose(vdm_DataFun* p)
{
    if (!vdm_datafunimpl::empty(p, 4, "vdm_DataFunClose"))
        ((vdm_CloseFunc)p->slot[4])(p->obj);
}

// With an empty slot idst is not written. The same holds for the outputs of the other dispatchers,
// so check vdm_DataFunError before using them.
void vdm_DataFunDefDataset(vdm_DataFun* p, const char* name, int64_t lrec, int nrow, int ncol, int type, int* idst)
{
    if (!vdm_datafunimpl::empty(p, 5, "vdm_DataFunDefDataset"))
        ((vdm_DefDatasetFunc)p->slot[5])(p->obj, name, lrec, nrow, ncol, type, idst);
}

void vdm_DataFunGetNumEntities(vdm_DataFun* p, int enttype, int* num)
{
    if (!vdm_datafunimpl::empty(p, 6, "vdm_DataFunGetNumEntities"))
        ((vdm_GetNumEntitiesFunc)p->slot[6])(p->obj, enttype, num);
}

void vdm_DataFunGetLibrary(vdm_DataFun* p, struct vdm_Library** library)
{
    if (!vdm_datafunimpl::empty(p, 7, "vdm_DataFunGetLibrary"))
        ((vdm_GetLibraryFunc)p->slot[7])(p->obj, library);
}

void vdm_DataFunWriteDataset(vdm_DataFun* p, int idst, const void* values)
{
    if (!vdm_datafunimpl::empty(p, 8, "vdm_DataFunWriteDataset"))
        ((vdm_WriteDatasetFunc)p->slot[8])(p->obj, idst, values);
}

void vdm_DataFunReadDataset(vdm_DataFun* p, int idst, void* values)
{
    if (!vdm_datafunimpl::empty(p, 9, "vdm_DataFunReadDataset"))
        ((vdm_ReadDatasetFunc)p->slot[9])(p->obj, idst, values);
}

void vdm_DataFunUpdate(vdm_DataFun* p)
{
    if (!vdm_datafunimpl::empty(p, 10, "vdm_DataFunUpdate"))
        ((vdm_UpdateFunc)p->slot[10])(p->obj);
}

void vdm_DataFunSetStatus(vdm_DataFun* p, int status)
{
    if (!vdm_datafunimpl::empty(p, 11, "vdm_DataFunSetStatus"))
        ((vdm_SetStatusFunc)p->slot[11])(p->obj, status);
}

// Slot 12 is passed over: it has no dispatcher or typed setter here, though vdm_DataFunSet accepts
// the number.
void vdm_DataFunAppend(vdm_DataFun* p, const char* path, int libtype)
{
    if (!vdm_datafunimpl::empty(p, 13, "vdm_DataFunAppend"))
        ((vdm_AppendFunc)p->slot[13])(p->obj, path, libtype);
}

void vdm_DataFunWriteModel(vdm_DataFun* p, struct vis_Model* model, int variant)
{
    if (!vdm_datafunimpl::empty(p, 15, "vdm_DataFunWriteModel"))
        ((vdm_WriteModelFunc)p->slot[15])(p->obj, model, variant);
}

void vdm_DataFunWriteState(vdm_DataFun* p, struct vis_RProp* rprop, struct vis_State* state)
{
    if (!vdm_datafunimpl::empty(p, 16, "vdm_DataFunWriteState"))
        ((vdm_WriteStateFunc)p->slot[16])(p->obj, rprop, state);
}

void vdm_DataFunSetIdOffset(vdm_DataFun* p, int mode, int offset1, int offset2, int offset3)
{
    if (!vdm_datafunimpl::empty(p, 17, "vdm_DataFunSetIdOffset"))
        ((vdm_SetIdOffsetFunc)p->slot[17])(p->obj, mode, offset1, offset2, offset3);
}

void vdm_DataFunSetConnect(vdm_DataFun* p, struct vis_Connect* connect)
{
    if (!vdm_datafunimpl::empty(p, 18, "vdm_DataFunSetConnect"))
        ((vdm_SetConnectFunc)p->slot[18])(p->obj, connect);
}

void vdm_DataFunGetConnect(vdm_DataFun* p, struct vis_Connect** connect)
{
    if (!vdm_datafunimpl::empty(p, 19, "vdm_DataFunGetConnect"))
        ((vdm_GetConnectFunc)p->slot[19])(p->obj, connect);
}

void vdm_DataFunLibDataset(vdm_DataFun* p, int oper, int idst)
{
    if (!vdm_datafunimpl::empty(p, 20, "vdm_DataFunLibDataset"))
        ((vdm_LibDatasetFunc)p->slot[20])(p->obj, oper, idst);
}

void vdm_DataFunDefAttribute(vdm_DataFun* p, int idst, const char* name, int length, int type, int* iatt)
{
    if (!vdm_datafunimpl::empty(p, 21, "vdm_DataFunDefAttribute"))
        ((vdm_DefAttributeFunc)p->slot[21])(p->obj, idst, name, length, type, iatt);
}

// Slots 22 to 27 have no typed setter. They are filled through vdm_DataFunSet, with the function
// cast to vdm_SlotFunc by the caller, or by vdm_DataFunCopy.
void vdm_DataFunSetAttVal(vdm_DataFun* p, int idst, int iatt, const void* value)
{
    if (!vdm_datafunimpl::empty(p, 22, "vdm_DataFunSetAttVal"))
        ((vdm_SetAttValFunc)p->slot[22])(p->obj, idst, iatt, value);
}

void vdm_DataFunAttValue(vdm_DataFun* p, int idst, int iatt, void* value)
{
    if (!vdm_datafunimpl::empty(p, 23, "vdm_DataFunAttValue"))
        ((vdm_AttValueFunc)p->slot[23])(p->obj, idst, iatt, value);
}

void vdm_DataFunNumDataset(vdm_DataFun* p, int* num)
{
    if (!vdm_datafunimpl::empty(p, 24, "vdm_DataFunNumDataset"))
        ((vdm_NumDatasetFunc)p->slot[24])(p->obj, num);
}

void vdm_DataFunNumAttribute(vdm_DataFun* p, int idst, int* num)
{
    if (!vdm_datafunimpl::empty(p, 25, "vdm_DataFunNumAttribute"))
        ((vdm_NumAttributeFunc)p->slot[25])(p->obj, idst, num);
}

void vdm_DataFunInqDataset(vdm_DataFun* p, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
{
    if (!vdm_datafunimpl::empty(p, 26, "vdm_DataFunInqDataset"))
        ((vdm_InqDatasetFunc)p->slot[26])(p->obj, idst, name, lrec, nrow, ncol, type);
}

void vdm_DataFunInqAttribute(vdm_DataFun* p, int idst, int iatt, char* name, int* length, int* type)
{
    if (!vdm_datafunimpl::empty(p, 27, "vdm_DataFunInqAttribute"))
        ((vdm_InqAttributeFunc)p->slot[27])(p->obj, idst, iatt, name, length, type);
}

// Neither this call nor vdm_DataFunGetString passes a buffer size, so the caller has to provide
// room for whatever the reader writes for that type.
void vdm_DataFunGetInteger(vdm_DataFun* p, int type, int* values)
{
    if (!vdm_datafunimpl::empty(p, 28, "vdm_DataFunGetInteger"))
        ((vdm_GetIntegerFunc)p->slot[28])(p->obj, type, values);
}

void vdm_DataFunGetString(vdm_DataFun* p, int type, char* text)
{
    if (!vdm_datafunimpl::empty(p, 29, "vdm_DataFunGetString"))
        ((vdm_GetStringFunc)p->slot[29])(p->obj, type, text);
}

// Slot 30 has no dispatcher before this one; its function can be fetched with vdm_DataFunGet and
// cast to vdm_Query30Func.
void vdm_DataFunBeginGroup(vdm_DataFun* p, const char* name)
{
    if (!vdm_datafunimpl::empty(p, 31, "vdm_DataFunBeginGroup"))
        ((vdm_BeginGroupFunc)p->slot[31])(p->obj, name);
}

void vdm_DataFunEndGroup(vdm_DataFun* p)
{
    if (!vdm_datafunimpl::empty(p, 32, "vdm_DataFunEndGroup"))
        ((vdm_EndGroupFunc)p->slot[32])(p->obj);
}

void vdm_DataFunReadDatasetCols(vdm_DataFun* p, int idst, int count, const int* list, void* values, int64_t* position)
{
    if (!vdm_datafunimpl::empty(p, 33, "vdm_DataFunReadDatasetCols"))
        ((vdm_ReadDatasetColsFunc)p->slot[33])(p->obj, idst, count, list, values, position);
}

// The typed setters let the compiler check the signature before the cast drops it, which
// vdm_DataFunSet cannot do. A later call replaces the function, and NULL empties the slot.
void vdm_DataFunSetSetModeFun(vdm_DataFun* p, vdm_SetModeFunc func)
{
    p->slot[1] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetSetConventionFun(vdm_DataFun* p, vdm_SetConventionFunc func)
{
    p->slot[2] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetOpenFun(vdm_DataFun* p, vdm_OpenFunc func)
{
    p->slot[3] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetCloseFun(vdm_DataFun* p, vdm_CloseFunc func)
{
    p->slot[4] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetDefDatasetFun(vdm_DataFun* p, vdm_DefDatasetFunc func)
{
    p->slot[5] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetGetNumEntitiesFun(vdm_DataFun* p, vdm_GetNumEntitiesFunc func)
{
    p->slot[6] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetGetLibraryFun(vdm_DataFun* p, vdm_GetLibraryFunc func)
{
    p->slot[7] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetWriteDatasetFun(vdm_DataFun* p, vdm_WriteDatasetFunc func)
{
    p->slot[8] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetReadDatasetFun(vdm_DataFun* p, vdm_ReadDatasetFunc func)
{
    p->slot[9] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetUpdateFun(vdm_DataFun* p, vdm_UpdateFunc func)
{
    p->slot[10] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetSetStatusFun(vdm_DataFun* p, vdm_SetStatusFunc func)
{
    p->slot[11] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetAppendFun(vdm_DataFun* p, vdm_AppendFunc func)
{
    p->slot[13] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetWriteModelFun(vdm_DataFun* p, vdm_WriteModelFunc func)
{
    p->slot[15] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetWriteStateFun(vdm_DataFun* p, vdm_WriteStateFunc func)
{
    p->slot[16] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetSetIdOffsetFun(vdm_DataFun* p, vdm_SetIdOffsetFunc func)
{
    p->slot[17] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetSetConnectFun(vdm_DataFun* p, vdm_SetConnectFunc func)
{
    p->slot[18] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetGetConnectFun(vdm_DataFun* p, vdm_GetConnectFunc func)
{
    p->slot[19] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetLibDatasetFun(vdm_DataFun* p, vdm_LibDatasetFunc func)
{
    p->slot[20] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetDefAttributeFun(vdm_DataFun* p, vdm_DefAttributeFunc func)
{
    p->slot[21] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetGetIntegerFun(vdm_DataFun* p, vdm_GetIntegerFunc func)
{
    p->slot[28] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetGetStringFun(vdm_DataFun* p, vdm_GetStringFunc func)
{
    p->slot[29] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetBeginGroupFun(vdm_DataFun* p, vdm_BeginGroupFunc func)
{
    p->slot[31] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetEndGroupFun(vdm_DataFun* p, vdm_EndGroupFunc func)
{
    p->slot[32] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetReadDatasetColsFun(vdm_DataFun* p, vdm_ReadDatasetColsFunc func)
{
    p->slot[33] = (vdm_SlotFunc)func;
}

// vdm_DataFunError calls this function before it looks at the table's own code. The function has
// to reset its code on returning it, otherwise ierr is never reached.
void vdm_DataFunSetErrorFun(vdm_DataFun* p, vdm_ErrorFunc func)
{
    p->slot[14] = (vdm_SlotFunc)func;
}

void vdm_DataFunSetQuery30Fun(vdm_DataFun* p, vdm_Query30Func func)
{
    p->slot[30] = (vdm_SlotFunc)func;
}

// Works from the addresses of the object and the function pointer instead of a table and, unlike a
// dispatcher, passes over a missing function without recording an error.
void vdm_DataFunBeginCase(void** obj, vdm_BeginGroupFunc* begingroup, int number)
{
    // The longest result, "Case -2147483648", needs 17 bytes with its terminator. The text lives
    // only during the call, so a function that keeps the name must copy it.
    char text[33];
    snprintf(text, sizeof(text), "Case %d", number);
    if (begingroup && *begingroup)
        (*begingroup)(*obj, text);
}

// Counterpart of vdm_DataFunBeginCase, to be called once for each group begun; obj is dereferenced
// only when a function is set.
void vdm_DataFunEndCase(void** obj, vdm_EndGroupFunc* endgroup)
{
    if (endgroup && *endgroup)
        (*endgroup)(*obj);
}
