/* vdm_dataloc.cpp - dataset locators of native library files. */
#include "vdm_dataloc.h"

#include "vdm_library.h"
#include "vut_mem.h"

#include <string.h>

// Zeroing matters: vdm_DataLocEnd tells from NULL whether there is a path or library to release.
// Returns NULL when memory runs out.
vdm_DataLoc* vdm_DataLocBegin(void)
{
    vdm_DataLoc* p = (vdm_DataLoc*)vut_mallocMem(sizeof(vdm_DataLoc));
    if (p)
        memset(p, 0, sizeof *p);
    return p;
}

namespace vdm_datalocimpl
{
// Adapts vdm_DataLocEnd to the callback type; the library's objects must therefore be locators
// themselves.
void endObject(void* object)
{
    vdm_DataLocEnd((vdm_DataLoc*)object);
}
} // namespace vdm_datalocimpl

void vdm_DataLocEnd(vdm_DataLoc* p)
{
    if (!p)
        return;
    /* most locators never get a path, and the kit's free reports NULL */
    if (p->path)
        vut_freeMem(p->path);
    // The objects go before the library that lists them, and a nested locator releases its own
    // library the same way.
    if (p->library)
    {
        vdm_LibraryFreeObjects(p->library, vdm_datalocimpl::endObject);
        vdm_LibraryEnd(p->library);
    }
    vut_freeMem(p);
}

void vdm_DataLocSet(vdm_DataLoc* p, uint64_t first, uint64_t second, uint64_t third)
{
    p->first = first;
    p->second = second;
    p->third = third;
}

void vdm_DataLocGet(const vdm_DataLoc* p, uint64_t* first, uint64_t* second, uint64_t* third)
{
    *first = p->first;
    *second = p->second;
    *third = p->third;
}

// Shares the three slots with vdm_DataLocSet, so either call overwrites the other's values. A
// negative number survives the round trip through unsigned.
void vdm_DataLocDef(vdm_DataLoc* p, int64_t length, int64_t address, int64_t size)
{
    vdm_DataLocSet(p, (uint64_t)length, (uint64_t)address, (uint64_t)size);
}

void vdm_DataLocInq(const vdm_DataLoc* p, int64_t* length, int64_t* address, int64_t* size)
{
    *length = (int64_t)p->first;
    *address = (int64_t)p->second;
    *size = (int64_t)p->third;
}

void vdm_DataLocSetPath(vdm_DataLoc* p, const char* directory, const char* name)
{
    size_t a = directory ? strlen(directory) : 0, b = name ? strlen(name) : 0;
    // Two extra bytes for the slash and terminator: "lib" and "a" need 6. If this fails, the old
    // path stays.
    char* path = (char*)vut_mallocMem(a + b + 2);
    if (!path)
        return;
    memcpy(path, directory ? directory : "", a);
    path[a] = '/';
    memcpy(path + a + 1, name ? name : "", b);
    path[a + b + 1] = '\0';
    vut_freeMem(p->path);
    p->path = path;
}

// Hands out the locator's own string, valid until the path is replaced or the locator ended.
void vdm_DataLocGetPath(const vdm_DataLoc* p, char** path)
{
    *path = p->path;
}

// The locator now owns the library and ends it in vdm_DataLocEnd.
void vdm_DataLocSetLibrary(vdm_DataLoc* p, vdm_Library* library)
{
    p->library = library;
}

void vdm_DataLocGetLibrary(const vdm_DataLoc* p, vdm_Library** library)
{
    *library = p->library;
}
