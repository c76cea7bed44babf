// Any bytes opened by the OUTPUT2 writer for update: the head and tail
// checks decide, and a table appended to an accepted file leaves a file
// that still ends with its end-of-file mark.
#include "fuzz_scratch.h"
#include "vdm_nasop2io.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzKitNasop2io
{
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitNasop2io

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNasop2io;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_nasop2io", ".op2");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_NASop2io* w = vdm_NASop2ioBegin();
    vdm_NASop2ioOpen(w, path.c_str(), 1);
    if (vdm_NASop2ioError(w) == 0)
    {
        static const int trailer[7] = {101, 0, 144, 0, 0, 0, 0};
        vdm_NASop2ioRewindEOD(w);
        vdm_NASop2ioWriteDBHead(w, "OUGV1", trailer, "OUGV1", 0, nullptr);
        vdm_NASop2ioDataInit(w);
        const int words[3] = {1, 2, 3};
        vdm_NASop2ioDataAdd(w, 3, words);
        vdm_NASop2ioDataTerm(w);
        vdm_NASop2ioWriteDBTail(w);
        vdm_NASop2ioWriteEOD(w);
        vdm_NASop2ioClose(w);
        if (vdm_NASop2ioError(w) == 0)
        {
            // the file must open for update again
            vdm_NASop2ioOpen(w, path.c_str(), 1);
            if (vdm_NASop2ioError(w) != 0)
                abort();
            vdm_NASop2ioClose(w);
        }
    }
    vdm_NASop2ioEnd(w);
    return 0;
}
