// MARC post files from anywhere, in any of their three forms: open, then read
// every dataset the file declared, with guard bytes after each record.
#include "fuzz_scratch.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_marclib.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_marc
{
void Quiet(const char*, int, const char*) {}

/* backwards: the results before the mesh datasets, so the mesh is built
   after them */
void readAll(vdm_MarcLib* top, vdm_MarcLib* lib, bool backwards)
{
    int num = 0;
    vdm_LibraryNumDataset(lib->frame.library, &num);
    for (int k = 0; k < num; k++)
    {
        const int idst = backwards ? num - 1 - k : k;
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        if (lrec < 0 || lrec > (int64_t)1 << 22)
            continue;
        std::vector<unsigned char> buf((size_t)lrec * 16 + 64, 0xa5);
        vdm_MarcLibReadDataset(top, idst, buf.data());
        size_t width = type == SYS_DOUBLE || type == SYS_COMPLEX ? 8 : 4;
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        vdm_MarcLibError(top);
    }
}
} // namespace fuzz_kit_marc

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_marc::Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_marc", ".t16");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_MarcLib* lib = vdm_MarcLibBegin();
    // odd sizes take complex pairs as one dataset, integration points and
    // the fixed extrapolation matrices
    if (size & 1)
        lib->frame.conv = 0x100000 | 0x800 | 0x200000 | 0x10;
    vdm_MarcLibOpen(lib, 0, path.c_str(), VDM_MARCLIB_TYPE);
    vdm_MarcLibError(lib);
    fuzz_kit_marc::readAll(lib, lib, (size & 2) != 0);
    if (lib->frame.type)
        vdm_MarcLibClose(lib);
    vdm_MarcLibEnd(lib);
    std::remove(path.c_str());
    return 0;
}
