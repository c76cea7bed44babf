// Arbitrary text read as the data file of an analysis and, when the first
// byte is odd, as the launch file of a parallel run beside it: the three
// layouts, the processor searches and the opening that follows them must end
// in an error or an analysis, never in a crash, a read past a line or an
// allocation sized by a count the text gives.
#include "NGForgeReader.h"

#include "XJOError.h"
#include "XJOFEMReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "fuzz_scratch.h"

namespace fuzz_forge_don
{
const std::string& Dir()
{
    static const std::string dir = []
    {
        const std::string d = corvex_fuzz::MakeScratchPath("corvex_fuzz_forge_don", "");
        mkdir(d.c_str(), 0700);
        // A step of the prefix job, so that a data file naming it opens.
        corvex_fuzz::WriteScratch(d + "/job00000.fg3", nullptr, 0);
        return d + "/";
    }();
    return dir;
}
} // namespace fuzz_forge_don

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_forge_don;
    if (size > (1u << 16))
        return 0;
    static const bool quiet = (XJSetErrorLogEnabled(false), true);
    (void)quiet;
    const std::string don = Dir() + "run.don";
    const std::string lance = Dir() + "LANCE.DAT";
    const bool withLance = size > 0 && (data[0] & 1);
    if (!corvex_fuzz::WriteScratch(don, data, size) ||
        (withLance && !corvex_fuzz::WriteScratch(lance, data, size)))
        return 0;
    {
        NGForgeReader reader;
        reader.SetDirectory(Dir().c_str());
        NGForgeDataFileInfo info;
        reader.ReadDataFile(don.c_str(), info);
        reader.ClearError();
        XJStringArray names;
        names.Add(don.c_str());
        reader.IsKnownDatabaseType(names);
        reader.ClearError();
        if (reader.Init(names, nullptr))
        {
            XJFRMetaData meta;
            reader.GetMetaData(&meta, nullptr);
        }
        reader.ClearError();
        reader.Close();
    }
    std::remove(don.c_str());
    std::remove(lance.c_str());
    return 0;
}
