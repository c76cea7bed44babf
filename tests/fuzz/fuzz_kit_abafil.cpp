// ABAQUS results files from anywhere: open as a results file, then read
// every dataset the file declared, whole and through the column variant.
#include "fuzz_scratch.h"
#include "vdm_abalib.h"
#include "vdm_dataset.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_abafil
{
void Quiet(const char*, int, const char*) {}
} // namespace fuzz_kit_abafil

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_abafil::Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_abafil", ".fil");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_ABALib* lib = vdm_ABALibBegin();
    // odd sizes: double-precision coordinates and undefined values marked
    if (size & 1)
    {
        vdm_ABALibSetConvention(lib, 0x10);
        vdm_ABALibSetMode(lib, 1, 1);
    }
    vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
    vdm_ABALibError(lib);
    int num = 0;
    vdm_ABALibNumDataset(lib, &num);
    for (int idst = 0; idst < num; idst++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABALibInqDataset(lib, idst, name, &lrec, &nrow, &ncol, &type);
        if (lrec < 0 || lrec > (int64_t)1 << 24)
            continue;
        size_t width = (size_t)vdm_DataTypeSize(type);
        // guard bytes after the record catch a write past its end
        std::vector<unsigned char> buf((size_t)lrec * width + 64, 0xa5);
        vdm_ABALibReadDataset(lib, idst, buf.data());
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        const int list[2] = {1, ncol};
        int64_t pos[3];
        vdm_ABALibReadDatasetCols(lib, idst, 2, list, buf.data(), pos);
        vdm_ABALibError(lib);
    }
    if (lib->opentype)
        vdm_ABALibClose(lib);
    vdm_ABALibEnd(lib);
    std::remove(path.c_str());
    return 0;
}
