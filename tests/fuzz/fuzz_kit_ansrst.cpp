// ANSYS results files from anywhere: open, then read every dataset the file
// declared, whole and by a few rows.
#include "fuzz_scratch.h"
#include "vdm_anslib.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_ansrst
{
void Quiet(const char*, int, const char*) {}
} // namespace fuzz_kit_ansrst

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_ansrst::Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_ansrst", ".rst");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    // files of odd length are read with complex pairs as one dataset and
    // double-precision coordinates and angles
    if (size & 1)
        vdm_ANSLibSetConvention(lib, 0x100000 | 0x10 | 0x2);
    vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
    vdm_ANSLibError(lib);
    int num = 0;
    vdm_ReadFrame_NumDataset(lib, &num);
    for (int idst = 0; idst < num; idst++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        if (lrec < 0 || lrec > (int64_t)1 << 24)
            continue;
        // guard bytes after the record catch a write past its end
        std::vector<unsigned char> buf((size_t)lrec * 8 + 64, 0xa5);
        vdm_ANSLibReadDataset(lib, idst, buf.data());
        size_t width = type == SYS_DOUBLE || type == SYS_COMPLEX ? 8 : 4;
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        const int list[3] = {nrow, 1, nrow + 1};
        int64_t pos[4];
        vdm_ANSLibReadDatasetCols(lib, idst, 3, list, buf.data(), pos);
        vdm_ANSLibError(lib);
    }
    if (lib->frame.type)
        vdm_ANSLibClose(lib);
    vdm_ANSLibEnd(lib);
    std::remove(path.c_str());
    return 0;
}
