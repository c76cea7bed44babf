/* vdm_readerclasses.h - class form of the kit readers that the reader
 * front-ends create and hold themselves (ANSYS results and input files,
 * ABAQUS input decks, FLUENT files).
 *
 * As in vdm_classes.h: the class is exactly the reader's structure, the
 * constructor and destructor call Init and Term, the storage comes from
 * malloc and goes back to free, and each method forwards to the reader's
 * function of the same name. An object made with new is released with
 * delete; one made with Begin with End. Once DataFun has filled a
 * function table, the table drives the object like a Begin-made one.
 */
#ifndef VDM_READERCLASSES_H
#define VDM_READERCLASSES_H

#include "vdm_abafil.h"
#include "vdm_ansinp.h"
#include "vdm_anslib.h"
#include "vdm_fluentlib.h"
#include "vdm_libframe.h"
#include "vdm_stublibs.h"

#include <new>
#include <stdlib.h>

/* the special members every class form shares */
#define VDMX_READER_FORM(cls, prefix)                                                              \
  public:                                                                                          \
    cls() { prefix##Init(this); }                                                                  \
    ~cls() { prefix##Term(this); }                                                                 \
    cls(const cls&) = delete;                                                                      \
    cls& operator=(const cls&) = delete;                                                           \
    static void* operator new(size_t size)                                                         \
    {                                                                                              \
        void* p = malloc(size);                                                                    \
        if (p == NULL)                                                                             \
            throw std::bad_alloc();                                                                \
        return p;                                                                                  \
    }                                                                                              \
    static void operator delete(void* p) { free(p); }                                              \
    void DataFun(struct ::vdm_DataFun* df) { prefix##DataFun(this, df); }

namespace vdmx
{
class vdm_ANSLib : public ::vdm_ANSLib
{
    VDMX_READER_FORM(vdm_ANSLib, vdm_ANSLib)
    int Error() { return vdm_ANSLibError(this); }
    void GetInteger(int type, int* values) { vdm_ANSLibGetInteger(this, type, values); }
    void GetString(int type, char* text) { vdm_ANSLibGetString(this, type, text); }
    void SetMode(int mode, int value) { vdm_ANSLibSetMode(this, mode, value); }
    void SetConvention(int flags) { vdm_ANSLibSetConvention(this, flags); }
    void SetStatus(int status) { vdm_ANSLibSetStatus(this, status); }
    void SetParams(int a, int b, int c, int d) { vdm_ANSLibSetParams(this, a, b, c, d); }
    void GetConnect(struct vis_Connect** connect) { vdm_ANSLibGetConnect(this, connect); }
    void SetFunction(int functype, vdm_ReadFrameProgress func, void* data)
    {
        vdm_ANSLibSetFunction(this, functype, func, data);
    }
    void SetProgress(vdm_ReadFrameProgress func, void* data)
    {
        vdm_ANSLibSetProgress(this, func, data);
    }
    void Abort() { vdm_ANSLibAbort(this); }
    void SetSearch(int search) { vdm_ANSLibSetSearch(this, search); }
    void SetSearchPath(int search, const char* path) { vdm_ANSLibSetSearchPath(this, search, path); }
    void Open(int domain, const char* path, int libtype)
    {
        vdm_ANSLibOpen(this, domain, path, libtype);
    }
    void Close() { vdm_ANSLibClose(this); }
    void Append(const char* path, int libtype) { vdm_ANSLibAppend(this, path, libtype); }
    void GetNumEntities(int enttype, int* num) { vdm_ANSLibGetNumEntities(this, enttype, num); }
    void GetLibrary(struct ::vdm_Library** library) { vdm_ANSLibGetLibrary(this, library); }
    void NumDataset(int* num) { vdm_ANSLibNumDataset(this, num); }
    void NumAttribute(int idst, int* num) { vdm_ANSLibNumAttribute(this, idst, num); }
    void AttValue(int idst, int iatt, void* value) { vdm_ANSLibAttValue(this, idst, iatt, value); }
    void InqDataset(int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
    {
        vdm_ANSLibInqDataset(this, idst, name, lrec, nrow, ncol, type);
    }
    void InqAttribute(int idst, int iatt, char* name, int* length, int* type)
    {
        vdm_ANSLibInqAttribute(this, idst, iatt, name, length, type);
    }
    void ReadDataset(int idst, void* values) { vdm_ANSLibReadDataset(this, idst, values); }
    void ReadDatasetCols(int idst, int n, const int* list, void* values, int64_t* position)
    {
        vdm_ANSLibReadDatasetCols(this, idst, n, list, values, position);
    }
};

class vdm_ANSFil : public ::vdm_ANSFil
{
    VDMX_READER_FORM(vdm_ANSFil, vdm_ANSFil)
    int Error() { return vdm_ANSFilGetErr(this); }
    void GetInteger(int type, int* values) { vdm_ANSFilGetInteger(this, type, values); }
    void GetString(int type, char* text) { vdm_ANSFilGetString(this, type, text); }
    void SetConvention(int flags) { vdm_ANSFilSetConvention(this, flags); }
    void SetStatus(int status) { vdm_ANSFilSetStatus(this, status); }
    void SetParami(int type, int a, int b, int c) { vdm_ANSFilSetParami(this, type, a, b, c); }
    void GetConnect(struct vis_Connect** connect) { vdm_ANSFilGetConnect(this, connect); }
    void SetFunction(int functype, vdm_LibFrameProgress func, void* data)
    {
        vdm_ANSFilSetFunction(this, functype, func, data);
    }
    void Abort() { vdm_ANSFilAbort(this); }
    void Open(int domain, const char* path, int libtype)
    {
        vdm_ANSFilOpen(this, domain, path, libtype);
    }
    void Close() { vdm_ANSFilClose(this); }
    void Append(const char* path, int libtype) { vdm_ANSFilAppend(this, path, libtype); }
    void GetNumEntities(int enttype, int* num) { vdm_ANSFilGetNumEntities(this, enttype, num); }
    void GetLibrary(struct ::vdm_Library** library) { vdm_ANSFilLibrary(this, library); }
    void ReadDataset(int idst, void* values) { vdm_ANSFilReadDataset(this, idst, values); }
    void GetStringPtr(int type, const char** texts) { vdm_ANSFilGetStringPtr(this, type, texts); }
    void WriteModel(struct vis_Model* model, int variant)
    {
        vdm_ANSFilWriteModel(this, model, variant);
    }
    void PrintInvalid() { vdm_ANSFilPrintInvalid(this); }
};

class vdm_ABAFil : public ::vdm_ABAFil
{
    VDMX_READER_FORM(vdm_ABAFil, vdm_ABAFil)
    int Error() { return vdm_ABAFilError(this); }
    void GetInteger(int type, int* values) { vdm_ABAFilGetInteger(this, type, values); }
    void GetString(int type, char* text) { vdm_ABAFilGetString(this, type, text); }
    void SetMode(int mode, int value) { vdm_ABAFilSetMode(this, mode, value); }
    void SetConvention(int mask) { vdm_ABAFilSetConvention(this, mask); }
    void SetStatus(int status) { vdm_ABAFilSetStatus(this, status); }
    void SetParams(int a, int b, int c, int d) { vdm_ABAFilSetParams(this, a, b, c, d); }
    void GetConnect(struct vis_Connect** connect) { vdm_ABAFilGetConnect(this, connect); }
    void SetFunction(int functype, vdm_ABAFilProgress func, void* data)
    {
        vdm_ABAFilSetFunction(this, functype, func, data);
    }
    void SetCallback(vdm_ABAFilProgress func, void* data) { vdm_ABAFilSetCallback(this, func, data); }
    void Skip() { vdm_ABAFilSkip(this); }
    void GetZero(int a, int b, int* value) { vdm_ABAFilGetZero(this, a, b, value); }
    void Open(int domain, const char* path, int libtype)
    {
        vdm_ABAFilOpen(this, domain, path, libtype);
    }
    void Close() { vdm_ABAFilClose(this); }
    void Append(const char* path, int libtype) { vdm_ABAFilAppend(this, path, libtype); }
    void GetNumEntities(int enttype, int* num) { vdm_ABAFilGetNumEntities(this, enttype, num); }
    void GetLibrary(struct ::vdm_Library** library) { vdm_ABAFilGetLibrary(this, library); }
    void NumDataset(int* num) { vdm_ABAFilNumDataset(this, num); }
    void NumAttribute(int idst, int* num) { vdm_ABAFilNumAttribute(this, idst, num); }
    void AttValue(int idst, int iatt, void* value) { vdm_ABAFilAttValue(this, idst, iatt, value); }
    void InqDataset(int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
    {
        vdm_ABAFilInqDataset(this, idst, name, lrec, nrow, ncol, type);
    }
    void InqAttribute(int idst, int iatt, char* name, int* length, int* type)
    {
        vdm_ABAFilInqAttribute(this, idst, iatt, name, length, type);
    }
    void ReadDataset(int idst, void* values) { vdm_ABAFilReadDataset(this, idst, values); }
    void LibDataset() { vdm_ABAFilLibDataset(this); }
    void GetStringPtr(int type, char** texts) { vdm_ABAFilGetStringPtr(this, type, texts); }
    void PrintInvalid() { vdm_ABAFilPrintInvalid(this); }
};

class vdm_FLUENTLib : public ::vdm_FLUENTLib
{
    VDMX_READER_FORM(vdm_FLUENTLib, vdm_FLUENTLib)
    int Error() { return vdm_FLUENTLibError(this); }
    void GetInteger(int type, int* values) { vdm_FLUENTLibGetInteger(this, type, values); }
    void SetMode(int mode, int value) { vdm_FLUENTLibSetMode(this, mode, value); }
    void SetConvention(int mask) { vdm_FLUENTLibSetConvention(this, mask); }
    void SetStatus(int status) { vdm_FLUENTLibSetStatus(this, status); }
    void GetObject(struct vis_Connect** connect) { vdm_FLUENTLibGetObject(this, connect); }
    void SetPrimary(::vdm_FLUENTLib* primary) { vdm_FLUENTLibSetPrimary(this, primary); }
    void SetFunction(int functype, vdm_LibFrameProgress func, void* data)
    {
        vdm_FLUENTLibSetFunction(this, functype, func, data);
    }
    void SetCallback(vdm_LibFrameProgress func, void* data)
    {
        vdm_FLUENTLibSetCallback(this, func, data);
    }
    void Abort() { vdm_FLUENTLibAbort(this); }
    void CloseFile() { vdm_FLUENTLibCloseFile(this); }
    void ReopenFile() { vdm_FLUENTLibReopenFile(this); }
    /* the reader opens its file again when it holds none */
    void OpenFile() { vdm_FLUENTLibReopenFile(this); }
    /* the reader's slots 29 and SetConnect are the frame's own */
    void GetString(int type, char* text) { vdm_LibFrame_GetString(this, type, text); }
    void SetConnect(struct vis_Connect* connect) { vdm_LibFrame_SetConnect(this, connect); }
    void Open(int domain, const char* path, int libtype)
    {
        vdm_FLUENTLibOpen(this, domain, path, libtype);
    }
    void Close() { vdm_FLUENTLibClose(this); }
    void Append(const char* path, int libtype) { vdm_FLUENTLibAppend(this, path, libtype); }
    void ReadDataset(int idst, void* values) { vdm_FLUENTLibReadDataset(this, idst, values); }
    void GetNumEntities(int enttype, int* num) { vdm_FLUENTLibGetNumEntities(this, enttype, num); }
    void InqAttribute(int idst, int iatt, char* name, int* length, int* type)
    {
        vdm_FLUENTLibInqAttribute(this, idst, iatt, name, length, type);
    }
    void WriteModel(struct vis_Model* model) { vdm_FLUENTLibWriteModel(this, model); }
    void WriteState(struct vis_RProp* rprop, struct vis_State* state)
    {
        vdm_FLUENTLibWriteState(this, rprop, state);
    }
    void Dimension(int* dim) { vdm_FLUENTLibDimension(this, dim); }
    void GridSize(int* ncells, int* nfaces, int* nnodes)
    {
        vdm_FLUENTLibGridSize(this, ncells, nfaces, nnodes);
    }
    void NumCellZones(int* n) { vdm_FLUENTLibNumCellZones(this, n); }
    void NumFaceZones(int* n) { vdm_FLUENTLibNumFaceZones(this, n); }
    void CellZoneParam(int zone, int* first, int* last, int* a, int* b)
    {
        vdm_FLUENTLibCellZoneParam(this, zone, first, last, a, b);
    }
    void CellZoneType(int zone, int* types) { vdm_FLUENTLibCellZoneType(this, zone, types); }
    void CellZoneName(int zone, char* name) { vdm_FLUENTLibCellZoneName(this, zone, name); }
    void CellZoneValue(int zone, int* value) { vdm_FLUENTLibCellZoneValue(this, zone, value); }
    void FaceZoneParam(int zone, int* first, int* last, int* a, int* b)
    {
        vdm_FLUENTLibFaceZoneParam(this, zone, first, last, a, b);
    }
    void FaceZoneType(int zone, int* types) { vdm_FLUENTLibFaceZoneType(this, zone, types); }
    void FaceZoneName(int zone, char* name) { vdm_FLUENTLibFaceZoneName(this, zone, name); }
    void FaceZoneValue(int zone, int* value) { vdm_FLUENTLibFaceZoneValue(this, zone, value); }
    void FaceZone(int zone, int* nodes, int* c0, int* c1)
    {
        vdm_FLUENTLibFaceZone(this, zone, nodes, c0, c1);
    }
    void NodeCoords(double* xyz) { vdm_FLUENTLibNodeCoords(this, xyz); }
};

// The PAM-CRASH library is the stub that says its support is not compiled
// in; its class form wraps the stub's own operations.
class vdm_PAMLib : public ::vdm_PAMLib
{
    VDMX_READER_FORM(vdm_PAMLib, vdm_PAMLib)
    int Error() { return vdm_PAMLibError(this); }
    void SetFunction(int functype, vdm_LibFrameProgress func, void* data)
    {
        vdm_PAMLibSetFunction(this, functype, func, data);
    }
    void Abort() { vdm_PAMLibAbort(this); }
    void Open(int domain, const char* path, int libtype)
    {
        vdm_PAMLibOpen(this, domain, path, libtype);
    }
    void Close() { vdm_PAMLibClose(this); }
    void Append(const char* path, int libtype) { vdm_PAMLibAppend(this, path, libtype); }
    void ReadDataset(int idst, void* data) { vdm_PAMLibReadDataset(this, idst, data); }
    void ReadDatasetCols(int idst, int count, const int* list, void* values, int64_t* position)
    {
        vdm_PAMLibReadDatasetCols(this, idst, count, list, values, position);
    }
};
} // namespace vdmx

#undef VDMX_READER_FORM

#endif
