// FEMAP neutral files from anywhere: open, then read every dataset the
// file declared, model and results, with guard bytes after each record.
#include "fuzz_scratch.h"
#include "vdm_dataset.h"
#include "vdm_femaplib.h"
#include "vdm_library.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_kit_femap
{
void Quiet(const char*, int, const char*) {}
} // namespace fuzz_kit_femap

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_femap::Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_femap", ".neu");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_FEMAPLib* lib = vdm_FEMAPLibBegin();
    // odd sizes: double precision, undefined values marked, complex pairs
    if (size & 1)
    {
        // Both calls come before the open, so the whole file is read under them; an even size
        // keeps the defaults.
        vdm_LibFrame_SetConvention(lib, 0x10 | 0x100000);
        vdm_LibFrame_SetMode(lib, 1, 1);
    }
    vdm_FEMAPLibOpen(lib, 0, path.c_str(), VDM_FEMAPLIB_TYPE);
    vdm_FEMAPLibGetErr(lib);
    int num = lib->frame.numdataset;
    // The library is tested on each pass, so nothing is read when the open left none.
    for (int idst = 0; idst < num && lib->frame.library; idst++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib->frame.library, idst, &d);
        if (!d)
            continue;
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        // Drops negative sizes, which would wrap to huge ones in the casts below, and records
        // above 4194304 values, which bounds the buffer.
        if (lrec < 0 || lrec > (int64_t)1 << 22)
            continue;
        size_t width = (size_t)vdm_DataTypeSize(type);
        // The record takes exactly lrec * width bytes and the rest is guard. With lrec 10 and
        // width 4, bytes 40 to 103 must still hold 0xa5 after the read.
        std::vector<unsigned char> buf((size_t)lrec * width + 64, 0xa5);
        vdm_FEMAPLibReadDataset(lib, idst, buf.data());
        // A changed guard byte means the read wrote past the size the dataset declared, and the
        // trap stops the run there.
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        vdm_FEMAPLibGetErr(lib);
    }
    if (lib->frame.open)
        vdm_FEMAPLibClose(lib);
    vdm_FEMAPLibEnd(lib);
    std::remove(path.c_str());
    return 0;
}
