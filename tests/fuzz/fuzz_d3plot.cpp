// Arbitrary bytes as a d3plot family of a head file and one continuation
// file, cut where the first two bytes say: open, metadata, the geometry and
// the first result of the first state. Damaged counts and offsets must end
// in an error, never in a crash, a read past a file or an allocation
// beyond what the family could hold.
#include "NGDynaAccess.h"

#include "XJOError.h"
#include "XJOFEMReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"

namespace fuzz_d3plot
{
// A folder of its own, so that the family lists these two members alone.
const std::string& HeadPath()
{
    static const std::string path = []
    {
        static const std::string dir = corvex_fuzz::MakeScratchPath("corvex_fuzz_d3plot", ".d");
        mkdir(dir.c_str(), 0700);
        std::atexit([] { rmdir(dir.c_str()); });
        return dir + "/d3plot";
    }();
    return path;
}
} // namespace fuzz_d3plot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_d3plot;
    if (size < 2 || size > (1u << 16))
        return 0;
    // Every damaged input records an error; printing them only costs time.
    static const bool quiet = (XJSetErrorLogEnabled(false), true);
    (void)quiet;
    const size_t body = size - 2;
    const size_t cut = body ? (size_t(data[0]) | size_t(data[1]) << 8) % (body + 1) : 0;
    const std::string& head = HeadPath();
    const std::string next = head + "01";
    if (!corvex_fuzz::WriteScratch(head, data + 2, cut) ||
        !corvex_fuzz::WriteScratch(next, data + 2 + cut, body - cut))
        return 0;
    NGDynaAccess access;
    if (access.Init(XJString(head.c_str())))
    {
        XJFRMetaData meta;
        access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo, meta.m_apResultSectionInfo,
                       meta.m_apElementPropertyInfo);
        XJFRGeometryRequest geometryRequest;
        geometryRequest.m_iStateID = 0;
        XJFRNodes nodes;
        XJFRElements elements;
        access.GetGeometryData(geometryRequest, &nodes, &elements);
        if (meta.m_apResultInfo.GetNumItems() > 0)
        {
            XJFRResultRequest request;
            request.m_iStateID = 0;
            request.m_iResultID = meta.m_apResultInfo[0]->m_iID;
            request.m_iSectionID = 0;
            XJFRResultBlock block;
            if (NGDynaAccess::GetResultLocation(request.m_iResultID) == 1)
                access.GetNodalResultData(request, &block);
            else
                access.GetElementResultData(request, &block);
            XJFRDisplacementBlock displacement;
            access.GetDisplacementData(request, &displacement);
        }
    }
    std::remove(head.c_str());
    std::remove(next.c_str());
    return 0;
}
