/* vdm_nasentry.cpp - the entry points of the NASTRAN OUTPUT2 reader. */
#include "vdm_nasentry.h"

#include <stdlib.h>
#include <string.h>

#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vdm_nasop2write.h"

void vdm_NASLibInit(vdm_NASLib* p)
{
    // Clears without releasing anything, so it is for fresh memory or a library already closed.
    memset(p, 0, sizeof *p);
    p->status = 1;
}

void vdm_NASLibTerm(vdm_NASLib* p)
{
    // Reads the fields to decide whether there is something to close, so the object must have been
    // initialised. The reset afterwards makes a second call harmless and lets the object be opened
    // again.
    if (p->libtype || p->writer)
        vdm_NASLibClose(p);
    vdm_NASLibInit(p);
}

namespace vdm_nasentry_detail
{
/* the operation of a slot as the reader's function table holds it */
vdm_SlotFunc slotOf(int slot)
{
    // Only the function pointers are wanted, so the table is filled with no library object behind
    // it.
    struct Table
    {
        vdm_DataFun* df;
        Table() : df(vdm_DataFunBegin()) { vdm_NASLibDataFun(nullptr, df); }
        ~Table() { vdm_DataFunEnd(df); }
    };
    // Built on the first call and shared by all later ones until the program ends.
    static Table t;
    vdm_SlotFunc f = nullptr;
    vdm_DataFunGet(t.df, slot, &f);
    return f;
}

vdm_NASLib* alloc()
{
    // The memory is raw: vdm_NASLibInit has to run on it before any other call.
    return (vdm_NASLib*)malloc(sizeof(vdm_NASLib));
}
void release(vdm_NASLib* p)
{
    // Frees the object alone; vdm_NASLibTerm must come first to close what it holds.
    free(p);
}
// The wrappers from here on cast the slot's pointer to its real signature, so slot number and cast
// type must be changed together.
void noOp(vdm_NASLib* p, int a, int b, int* value)
{
    ((vdm_Query30Func)slotOf(30))(p, a, b, value);
}
void numDataset(vdm_NASLib* p, int* num)
{
    ((vdm_NumDatasetFunc)slotOf(24))(p, num);
}
void numAttribute(vdm_NASLib* p, int idst, int* num)
{
    ((vdm_NumAttributeFunc)slotOf(25))(p, idst, num);
}
void attValue(vdm_NASLib* p, int idst, int iatt, void* value)
{
    ((vdm_AttValueFunc)slotOf(23))(p, idst, iatt, value);
}
void inqDataset(vdm_NASLib* p, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
{
    ((vdm_InqDatasetFunc)slotOf(26))(p, idst, name, lrec, nrow, ncol, type);
}
void inqAttribute(vdm_NASLib* p, int idst, int iatt, char* name, int* len, int* type)
{
    ((vdm_InqAttributeFunc)slotOf(27))(p, idst, iatt, name, len, type);
}
void getLibrary(vdm_NASLib* p, vdm_Library** library)
{
    ((vdm_GetLibraryFunc)slotOf(7))(p, library);
}
void append(vdm_NASLib* p, const char* path, int libtype)
{
    ((vdm_AppendFunc)slotOf(13))(p, path, libtype);
}
void getConnect(vdm_NASLib* p, vis_Connect** connect)
{
    vdm_NASLibGetConnect(p, connect);
}
} // namespace vdm_nasentry_detail

const vdm_NASLibGroup* vdm_NASLibGroupGet(void)
{
    using namespace vdm_nasentry_detail;
    // The entries are matched by position, so their order must follow the struct's members; a
    // nullptr keeps the place of an operation this reader does not supply, and callers have to
    // test for it.
    static const vdm_NASLibGroup g = {
        vdm_NASLibInit,
        alloc,
        vdm_NASLibTerm,
        release,
        vdm_NASLibError,
        vdm_NASLibGetInteger,
        vdm_NASLibGetString,
        vdm_NASLibSetMode,
        vdm_NASLibSetConvention,
        vdm_NASLibSetStatus,
        vdm_NASLibSetParams,
        vdm_NASLibSetConnect,
        vdm_NASLibSetFunction,
        nullptr,
        nullptr,
        noOp,
        vdm_NASLibOpen,
        vdm_NASLibClose,
        append,
        vdm_NASLibGetNumEntities,
        getLibrary,
        numDataset,
        numAttribute,
        attValue,
        inqDataset,
        inqAttribute,
        getConnect,
        vdm_NASLibReadDataset,
        vdm_NASLibReadDatasetCols,
        vdm_NASLibLibDataset,
        vdm_NASLibDataFun,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        vdm_NASLibWriteModel,
        vdm_NASLibWriteState,
        nullptr,
    };
    // The group is static and shared: callers must not free it.
    return &g;
}
