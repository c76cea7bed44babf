// One Radioss animation file of arbitrary bytes, opened as a family of one
// through the reader front-end: metadata, the geometry of every state,
// every result it lists and the displacements. Damaged counts, offsets and
// connectivity must end in an error, never in a crash, a read past the
// file or an allocation beyond what the file could hold.
#include "NGRadiossReader.h"

#include "XJOFEMReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"

namespace fuzz_radioss_anim
{
// A folder of its own, so that the family scan lists this member alone.
const std::string& MemberPath()
{
    static const std::string path = []
    {
        static const std::string dir = corvex_fuzz::MakeScratchPath("corvex_fuzz_radioss", ".d");
        mkdir(dir.c_str(), 0700);
        // The member is removed after each input; the folder at exit.
        std::atexit([] { rmdir(dir.c_str()); });
        return dir + "/animA001";
    }();
    return path;
}

const std::string& StartDirectory()
{
    static const std::string cwd = []
    {
        char buffer[4096];
        return std::string(getcwd(buffer, sizeof buffer) ? buffer : "/");
    }();
    return cwd;
}
} // namespace fuzz_radioss_anim

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_radioss_anim;
    if (size > (1u << 16))
        return 0;
    const std::string& cwd = StartDirectory();
    const std::string& path = MemberPath();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    XJStringArray names;
    names.Add(path.c_str());
    NGRadiossReader reader;
    if (reader.IsKnownDatabaseType(names) && reader.Init(names, nullptr))
    {
        XJFRMetaData meta;
        reader.GetMetaData(&meta, nullptr);
        for (int s = 0; s < meta.m_apStateInfo.GetNumItems(); ++s)
        {
            XJFRGeometryRequest geometryRequest;
            geometryRequest.m_iStateID = s;
            XJFRGeometry geometry;
            reader.GetGeometry(geometryRequest, &geometry, nullptr);
            XJFRResultRequest request;
            request.m_iStateID = s;
            for (int r = 0; r < meta.m_apResultInfo.GetNumItems(); ++r)
            {
                request.m_iResultID = meta.m_apResultInfo[r]->m_iID;
                XJFRResults results;
                reader.GetResults(request, &results, nullptr);
            }
            XJFRDisplacements displacements;
            reader.GetDisplacements(request, &displacements, nullptr);
        }
        reader.Close();
    }
    std::remove(path.c_str());
    if (chdir(cwd.c_str()) != 0)
        std::abort();
    return 0;
}
