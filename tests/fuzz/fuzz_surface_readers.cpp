// libFuzzer target of the surface readers: every input goes, as one file,
// through each surface kind's interface (detection, open, metadata,
// geometry with face sets and with elements, properties).
#include "XJODataFEMGeometry.h"
#include "XJODataInterfaceIFS.h"
#include "XJODataMetaData.h"
#include "XJODataQuery.h"
#include "XJOError.h"
#include "XJOIFSReader.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOStringArray.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_scratch.h"

namespace FuzzSurfaceReaders
{
const std::string& InputPath()
{
    // The .gdf extension lets the GDF detection read the content too.
    static const std::string path =
        corvex_fuzz::MakeScratchPath("corvex_fuzz_surface_readers", ".gdf");
    return path;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    std::remove(InputPath().c_str());
    return corvex_fuzz::WriteScratch(InputPath(), data, size);
}

void Exercise(int id, const XJStringArray& files)
{
    XJIFSReader* reader = XJCreateIFSReader(id);
    if (!reader)
        return;
    XJDataIFSInterface face(reader, id, nullptr);
    face.IsKnownDatabaseType(files);
    if (!face.Open(files, nullptr))
        return;
    XJDatabaseMetaData meta(nullptr);
    face.GetMetaData(&meta, 0);
    XJFEMGeometrySpec spec;
    spec.m_iGeometryID = 1;
    for (bool elements : {false, true})
    {
        face.SetCreateElements(elements);
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        face.GetGeometry(spec, geometry.Get(), nullptr);
    }
    XJRef<XJPropertyGroupAPI> properties(new XJPropertyGroupAPI);
    face.GetProperties(properties.Get());
}
} // namespace FuzzSurfaceReaders

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzSurfaceReaders;
    static bool quiet = (XJSetErrorLogEnabled(false), true);
    (void)quiet;
    if (!WriteInput(data, size))
        return 0;
    XJStringArray files;
    files.Add(InputPath().c_str());
    for (int id : {101, 102, 103, 106, 107, 109, 110})
        Exercise(id, files);
    // The run may end after any input: leave nothing behind.
    std::remove(InputPath().c_str());
    return 0;
}
