/* vdm_datafun.h - the function table through which every kit reader and
 * writer is driven. A reader fills numbered slots with its operations and
 * sets its own object, which every slot function receives first. The table
 * owns neither the reader object nor anything the reader allocates.
 *
 * Dispatchers call a slot with the reader object followed by the caller's
 * arguments. An empty slot is not called: the table records and reports
 * SYS_ERROR_OPERATION, which vdm_DataFunError then returns.
 */
#ifndef VDM_DATAFUN_H
#define VDM_DATAFUN_H

#include <stdint.h>

#define VDM_DATAFUN_NUMSLOT 34

struct vdm_Library;
struct vis_Model;
struct vis_RProp;
struct vis_State;
struct vis_Connect;

/* The type every slot is stored as; each slot is cast to its own type. */
typedef void (*vdm_SlotFunc)(void);

/* Slot function types: reader object first, then the operation's arguments. */
typedef void (*vdm_SetModeFunc)(void* obj, int mode, int value);
typedef void (*vdm_SetConventionFunc)(void* obj, int mask);
typedef void (*vdm_OpenFunc)(void* obj, int domain, const char* path, int libtype);
typedef void (*vdm_CloseFunc)(void* obj);
typedef void (*vdm_DefDatasetFunc)(void* obj, const char* name, int64_t lrec, int nrow, int ncol, int type, int* idst);
typedef void (*vdm_GetNumEntitiesFunc)(void* obj, int enttype, int* num);
typedef void (*vdm_GetLibraryFunc)(void* obj, struct vdm_Library** library);
typedef void (*vdm_WriteDatasetFunc)(void* obj, int idst, const void* values);
typedef void (*vdm_ReadDatasetFunc)(void* obj, int idst, void* values);
typedef void (*vdm_UpdateFunc)(void* obj);
typedef void (*vdm_SetStatusFunc)(void* obj, int status);
typedef void (*vdm_AppendFunc)(void* obj, const char* path, int libtype);
typedef void (*vdm_WriteModelFunc)(void* obj, struct vis_Model* model, int variant);
typedef void (*vdm_WriteStateFunc)(void* obj, struct vis_RProp* rprop, struct vis_State* state);
typedef void (*vdm_SetIdOffsetFunc)(void* obj, int mode, int offset1, int offset2, int offset3);
typedef void (*vdm_SetConnectFunc)(void* obj, struct vis_Connect* connect);
typedef void (*vdm_GetConnectFunc)(void* obj, struct vis_Connect** connect);
typedef void (*vdm_LibDatasetFunc)(void* obj, int oper, int idst);
typedef void (*vdm_DefAttributeFunc)(void* obj, int idst, const char* name, int length, int type, int* iatt);
typedef void (*vdm_SetAttValFunc)(void* obj, int idst, int iatt, const void* value);
typedef void (*vdm_AttValueFunc)(void* obj, int idst, int iatt, void* value);
typedef void (*vdm_NumDatasetFunc)(void* obj, int* num);
typedef void (*vdm_NumAttributeFunc)(void* obj, int idst, int* num);
typedef void (*vdm_InqDatasetFunc)(void* obj, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type);
typedef void (*vdm_InqAttributeFunc)(void* obj, int idst, int iatt, char* name, int* length, int* type);
typedef void (*vdm_GetIntegerFunc)(void* obj, int type, int* values);
typedef void (*vdm_GetStringFunc)(void* obj, int type, char* text);
typedef void (*vdm_BeginGroupFunc)(void* obj, const char* name);
typedef void (*vdm_EndGroupFunc)(void* obj);
typedef void (*vdm_ReadDatasetColsFunc)(void* obj, int idst, int count, const int* list, void* values, int64_t* position);
typedef int (*vdm_ErrorFunc)(void* obj);
typedef void (*vdm_Query30Func)(void* obj, int a, int b, int* value);

typedef struct vdm_DataFun
{
    int ierr;
    void* obj;
    vdm_SlotFunc slot[VDM_DATAFUN_NUMSLOT];
} vdm_DataFun;

vdm_DataFun* vdm_DataFunBegin(void);
void vdm_DataFunInit(vdm_DataFun* p);
void vdm_DataFunTerm(vdm_DataFun* p);
void vdm_DataFunEnd(vdm_DataFun* p);
/* The reader's code (slot 14) when non-zero, else the table's own; each is
   reset when returned. */
int vdm_DataFunError(vdm_DataFun* p);
/* Slot numbers 1..33. */
void vdm_DataFunSet(vdm_DataFun* p, int type, vdm_SlotFunc func);
void vdm_DataFunGet(vdm_DataFun* p, int type, vdm_SlotFunc* func);
void vdm_DataFunSetObj(vdm_DataFun* p, void* obj);
void vdm_DataFunGetObj(const vdm_DataFun* p, void** obj);
/* Reader object and every slot; the destination keeps its error code. */
void vdm_DataFunCopy(vdm_DataFun* p, const vdm_DataFun* from);

/* Dispatchers; the slot number of each follows the order below (1 SetMode
   .. 33 ReadDatasetCols; 12 unused, 14 the error query). What a caller
   must know:
   - Open(domain 0, path, library type) after SetStatus (1 open an existing
     file, the default; 2 create one for writing); call vdm_DataFunError
     right after it. Close ends the library.
   - SetMode: mode 1 non-zero returns values the file lacks with all bits
     set instead of zeros; mode 2 non-zero hands the reader's own mesh
     (GetConnect) to the caller.
   - DefDataset(name, record length, rows, columns, data type, idst): data
     types SYS_INTEGER 1, SYS_SINGLE 2, SYS_TEXT 3 (4 characters per value),
     SYS_DOUBLE 4, SYS_COMPLEX 6, SYS_DOUBLECOMPLEX 7; idst counts from 0.
     A record length of 0 is refused ("Zero Dataset length").
   - ReadDataset/WriteDataset move all record-length values of dataset
     idst; the buffer holds record length times the type's width.
   - GetNumEntities: type 1 nodes, 4 elements.
   - LibDataset: oper 1 enter the library of dataset idst, 2 back to the
     one entered before, 3 back to the top.
   Failures of the reader stay in it until vdm_DataFunError reads them. */
void vdm_DataFunSetMode(vdm_DataFun* p, int mode, int value);
void vdm_DataFunSetConvention(vdm_DataFun* p, int mask);
void vdm_DataFunOpen(vdm_DataFun* p, int domain, const char* path, int libtype);
void vdm_DataFunClose(vdm_DataFun* p);
void vdm_DataFunDefDataset(vdm_DataFun* p, const char* name, int64_t lrec, int nrow, int ncol, int type, int* idst);
void vdm_DataFunGetNumEntities(vdm_DataFun* p, int enttype, int* num);
void vdm_DataFunGetLibrary(vdm_DataFun* p, struct vdm_Library** library);
void vdm_DataFunWriteDataset(vdm_DataFun* p, int idst, const void* values);
void vdm_DataFunReadDataset(vdm_DataFun* p, int idst, void* values);
void vdm_DataFunUpdate(vdm_DataFun* p);
void vdm_DataFunSetStatus(vdm_DataFun* p, int status);
void vdm_DataFunAppend(vdm_DataFun* p, const char* path, int libtype);
void vdm_DataFunWriteModel(vdm_DataFun* p, struct vis_Model* model, int variant);
void vdm_DataFunWriteState(vdm_DataFun* p, struct vis_RProp* rprop, struct vis_State* state);
void vdm_DataFunSetIdOffset(vdm_DataFun* p, int mode, int offset1, int offset2, int offset3);
void vdm_DataFunSetConnect(vdm_DataFun* p, struct vis_Connect* connect);
void vdm_DataFunGetConnect(vdm_DataFun* p, struct vis_Connect** connect);
void vdm_DataFunLibDataset(vdm_DataFun* p, int oper, int idst);
void vdm_DataFunDefAttribute(vdm_DataFun* p, int idst, const char* name, int length, int type, int* iatt);
void vdm_DataFunSetAttVal(vdm_DataFun* p, int idst, int iatt, const void* value);
void vdm_DataFunAttValue(vdm_DataFun* p, int idst, int iatt, void* value);
void vdm_DataFunNumDataset(vdm_DataFun* p, int* num);
void vdm_DataFunNumAttribute(vdm_DataFun* p, int idst, int* num);
void vdm_DataFunInqDataset(vdm_DataFun* p, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type);
void vdm_DataFunInqAttribute(vdm_DataFun* p, int idst, int iatt, char* name, int* length, int* type);
void vdm_DataFunGetInteger(vdm_DataFun* p, int type, int* values);
void vdm_DataFunGetString(vdm_DataFun* p, int type, char* text);
void vdm_DataFunBeginGroup(vdm_DataFun* p, const char* name);
void vdm_DataFunEndGroup(vdm_DataFun* p);
void vdm_DataFunReadDatasetCols(vdm_DataFun* p, int idst, int count, const int* list, void* values, int64_t* position);

/* Plain setters: store the slot without a check. */
void vdm_DataFunSetSetModeFun(vdm_DataFun* p, vdm_SetModeFunc func);
void vdm_DataFunSetSetConventionFun(vdm_DataFun* p, vdm_SetConventionFunc func);
void vdm_DataFunSetOpenFun(vdm_DataFun* p, vdm_OpenFunc func);
void vdm_DataFunSetCloseFun(vdm_DataFun* p, vdm_CloseFunc func);
void vdm_DataFunSetDefDatasetFun(vdm_DataFun* p, vdm_DefDatasetFunc func);
void vdm_DataFunSetGetNumEntitiesFun(vdm_DataFun* p, vdm_GetNumEntitiesFunc func);
void vdm_DataFunSetGetLibraryFun(vdm_DataFun* p, vdm_GetLibraryFunc func);
void vdm_DataFunSetWriteDatasetFun(vdm_DataFun* p, vdm_WriteDatasetFunc func);
void vdm_DataFunSetReadDatasetFun(vdm_DataFun* p, vdm_ReadDatasetFunc func);
void vdm_DataFunSetUpdateFun(vdm_DataFun* p, vdm_UpdateFunc func);
void vdm_DataFunSetSetStatusFun(vdm_DataFun* p, vdm_SetStatusFunc func);
void vdm_DataFunSetAppendFun(vdm_DataFun* p, vdm_AppendFunc func);
void vdm_DataFunSetWriteModelFun(vdm_DataFun* p, vdm_WriteModelFunc func);
void vdm_DataFunSetWriteStateFun(vdm_DataFun* p, vdm_WriteStateFunc func);
void vdm_DataFunSetSetIdOffsetFun(vdm_DataFun* p, vdm_SetIdOffsetFunc func);
void vdm_DataFunSetSetConnectFun(vdm_DataFun* p, vdm_SetConnectFunc func);
void vdm_DataFunSetGetConnectFun(vdm_DataFun* p, vdm_GetConnectFunc func);
void vdm_DataFunSetLibDatasetFun(vdm_DataFun* p, vdm_LibDatasetFunc func);
void vdm_DataFunSetDefAttributeFun(vdm_DataFun* p, vdm_DefAttributeFunc func);
void vdm_DataFunSetGetIntegerFun(vdm_DataFun* p, vdm_GetIntegerFunc func);
void vdm_DataFunSetGetStringFun(vdm_DataFun* p, vdm_GetStringFunc func);
void vdm_DataFunSetBeginGroupFun(vdm_DataFun* p, vdm_BeginGroupFunc func);
void vdm_DataFunSetEndGroupFun(vdm_DataFun* p, vdm_EndGroupFunc func);
void vdm_DataFunSetReadDatasetColsFun(vdm_DataFun* p, vdm_ReadDatasetColsFunc func);
void vdm_DataFunSetErrorFun(vdm_DataFun* p, vdm_ErrorFunc func);
void vdm_DataFunSetQuery30Fun(vdm_DataFun* p, vdm_Query30Func func);

/* Case groups of the case datasets: "Case %d" through slot 31, and slot 32. */
void vdm_DataFunBeginCase(void** obj, vdm_BeginGroupFunc* begingroup, int number);
void vdm_DataFunEndCase(void** obj, vdm_EndGroupFunc* endgroup);

#endif
