// One MARC post file of arbitrary bytes, opened through the own reader
// front-end once under each of the two names (.t16 and .t19): recognition,
// the scan, the metadata, the first increment's geometry and its first
// result. Damaged counts, blocks and records must end in an error, never in
// a crash, a read past the file or an allocation beyond what the file could
// hold.
#include "NGMARCReader.h"

#include "XJOFEMReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_scratch.h"

namespace fuzz_marc_post
{
void ReadOne(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    NGMARCReader reader;
    if (!reader.IsKnownDatabaseType(names) || !reader.Init(names, nullptr))
        return;
    XJFRMetaData meta;
    reader.GetMetaData(&meta, nullptr);
    if (meta.m_apStateInfo.GetNumItems() > 0)
    {
        const int state = meta.m_apStateInfo[0]->m_iID;
        XJFRGeometryRequest geometryRequest;
        geometryRequest.m_iStateID = state;
        XJFRGeometry geometry;
        reader.GetGeometry(geometryRequest, &geometry, nullptr);
        if (meta.m_apResultInfo.GetNumItems() > 0)
        {
            XJFRResultRequest request;
            request.m_iStateID = state;
            request.m_iResultID = meta.m_apResultInfo[0]->m_iID;
            XJFRResults results;
            reader.GetResults(request, &results, nullptr);
            XJFRDisplacements displacements;
            reader.GetDisplacements(request, &displacements, nullptr);
        }
    }
    reader.Close();
}
} // namespace fuzz_marc_post

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    for (const char* extension : {".t16", ".t19"})
    {
        static const std::string base = corvex_fuzz::MakeScratchPath("corvex_fuzz_marc", "");
        const std::string path = base + extension;
        if (!corvex_fuzz::WriteScratch(path, data, size))
            return 0;
        fuzz_marc_post::ReadOne(path);
        std::remove(path.c_str());
    }
    return 0;
}
