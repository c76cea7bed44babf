/*
 * Turns a reader id into a new reader object and enters it, wrapped in an interface prototype, in
 * the interface directory of an API instance. Registering one id first walks from instance to data
 * manager to directory, and only then allocates. The bulk registration repeats that for a fixed
 * list of ids.
 */
#include "XJOIFSReader.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODataInterfaceIFS.h"
#include "XJODataManager.h"
#include "XJOGlobals.h"
#include "XJOIFSReader3DSAscii.h"
#include "XJOIFSReaderBYU.h"
#include "XJOIFSReaderGDF.h"
#include "XJOIFSReaderMultiSurfPAT.h"
#include "XJOIFSReaderRiflexBottGeom.h"
#include "XJOIFSReaderSTL.h"
#include "XJOIFSReaderSwift.h"

#include <new>

// An unknown id and a failed allocation both give nullptr, so the caller cannot tell them apart.
// The caller owns the result.
XJIFSReader* XJCreateIFSReader(int id)
{
    switch (id)
    {
    case XJ_IFS_READER_3DS_ASCII:
        return new (std::nothrow) XJIFSReader3DSAscii;
    case XJ_IFS_READER_BYU:
        return new (std::nothrow) XJIFSReaderBYU;
    case XJ_IFS_READER_STL:
        return new (std::nothrow) XJIFSReaderSTL;
    case XJ_IFS_READER_MULTISURF_PAT:
        return new (std::nothrow) XJIFSReaderMultiSurfPAT;
    case XJ_IFS_READER_GDF:
        return new (std::nothrow) XJIFSReaderGDF;
    case XJ_IFS_READER_SWIFT:
        return new (std::nothrow) XJIFSReaderSwift;
    case XJ_IFS_READER_RIFLEX_BOTTOM:
        return new (std::nothrow) XJIFSReaderRiflexBottGeom;
    default:
        return nullptr;
    }
}

bool XJRegisterIFSInterface(int id, XJCorvexAPIInstance* instance)
{
    // A null instance means the one XJAPIGetInstance returns, which may itself be null; the checks
    // below allow for that.
    if (!instance)
        instance = XJAPIGetInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJDataInterfaceDirectory* directory = manager ? manager->GetInterfaceDirectory() : nullptr;
    if (!directory)
        return false;
    XJIFSReader* reader = XJCreateIFSReader(id);
    if (!reader)
        return false;
    XJDataIFSInterface* prototype = new (std::nothrow) XJDataIFSInterface(reader, id, instance);
    if (!prototype)
    {
        delete reader;
        return false;
    }
    // The reader went to the prototype on construction, so from here a failure deletes the
    // prototype alone.
    if (!directory->AddInterface(prototype))
    {
        delete prototype;
        return false;
    }
    return true;
}

bool XJRegisterAllIFSInterfaces(XJCorvexAPIInstance* instance)
{
    // XJ_IFS_READER_RIFLEX_BOTTOM is not in this list and has to be registered by its own id.
    const int ids[] = {XJ_IFS_READER_3DS_ASCII,     XJ_IFS_READER_BYU, XJ_IFS_READER_STL,
                       XJ_IFS_READER_MULTISURF_PAT, XJ_IFS_READER_GDF, XJ_IFS_READER_SWIFT};
    bool ok = true;
    for (int id : ids)
    {
        // One failure does not stop the loop: the remaining ids are still registered, and the
        // result is false.
        if (!XJRegisterIFSInterface(id, instance))
            ok = false;
    }
    return ok;
}
