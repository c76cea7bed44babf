// XDB databases from anywhere: open, walk the directory, open every entry's
// data chain and read every record with its keys and values.
#include "fuzz_scratch.h"
#include "vdm_xdbio.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FuzzKitXdbio
{
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitXdbio

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitXdbio;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_xdbio", ".xdb");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_XDBio* io = vdm_XDBioBegin();
    char text[32];
    int err = 0;
    vdm_XDBioOpen(io, path.c_str(), text, &err);
    // A failed open or an empty first directory step skips the walk but still reaches the cleanup
    // at the end.
    if (err == 0 && vdm_XDBioDirFirst(io) == 0)
    {
        char name[9];
        int status = 1;
        // Status 1 means another entry was delivered. The cap of 256 also ends the walk when a
        // damaged directory leads back to itself.
        for (int e = 0; e < 256 && status == 1; e++)
        {
            vdm_XDBioDirNext(io, name, &status);
            if (status != 1)
                break;
            int64_t word = 0, page = 0;
            // The position is taken before the data chain is opened, so that the walk can be put
            // back there after the records are read.
            vdm_XDBioDirPosition(io, &word, &page);
            int kw = 0;
            if (vdm_XDBioDataOpen(io, &kw) != 0)
                continue;
            int rs = 1;
            std::vector<double> d(8);
            std::vector<int> key(8);
            // The same kind of cap for a data chain that never ends: at most 4096 records for each
            // entry.
            for (int r = 0; r < 4096 && rs == 1; r++)
            {
                vdm_XDBioNext(io, &rs);
                if (rs == 1)
                {
                    int n = 0;
                    vdm_XDBioRecordLength(io, &n);
                    // Both reads ask for 8 values, the size of the two vectors. The second passes
                    // the record's length where the first passes 1, so it asks for values at the
                    // record's end.
                    vdm_XDBioGetDouble(io, 1, 8, d.data());
                    vdm_XDBioGetInt(io, n, 8, key.data());
                }
            }
            // The chain is opened a second time because the loop above has used it up. The key
            // walk then starts from the first record, and only if that record could be read.
            vdm_XDBioDataOpen(io, &kw);
            vdm_XDBioNext(io, &rs);
            for (int k = 0; k < 4096 && rs == 1 && vdm_XDBioNextKey(io, 8, key.data()); k++)
                ;
            // back to the directory position the walk had reached
            vdm_XDBioEntryAt(io, word, page, name);
        }
    }
    vdm_XDBioEnd(io);
    std::remove(path.c_str());
    return 0;
}
