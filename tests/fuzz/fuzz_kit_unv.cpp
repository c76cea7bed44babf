// Universal files from anywhere, in the text or the binary form: open,
// then read every dataset the file declared with guard bytes after each
// record, and the node columns of every result.
#include "fuzz_scratch.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_sdrclib.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_kit_unv
{
void Quiet(const char*, int, const char*) {}
} // namespace fuzz_kit_unv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The lambda runs once, on the first input, so the error handler and the scratch path are set
    // a single time. Later inputs write their bytes to the same path.
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_unv::Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_unv", ".unv");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_SDRCLib* lib = vdm_SDRCLibBegin();
    // odd sizes: double precision, undefined values marked, complex pairs
    if (size & 1)
    {
        vdm_ReadFrame_SetConvention(lib, 0x10 | 0x100000);
        vdm_ReadFrame_SetMode(lib, 1, 1);
    }
    vdm_SDRCLibOpen(lib, 0, path.c_str(), VDM_SDRCLIB_TYPE);
    vdm_ReadFrame_Error(lib);
    int num = lib->frame.numdataset;
    // The library pointer is tested again on each pass because the body hands it to the lookups.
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
        // The length is checked before it is cast to size_t, where a negative value would become
        // huge. The upper limit of 4194304 values keeps the buffer below affordable.
        if (lrec < 0 || lrec > (int64_t)1 << 22)
            continue;
        size_t width = (size_t)vdm_DataTypeSize(type);
        // The 64 extra bytes are the guard. With 10 values of 8 bytes the buffer has 144 bytes,
        // and bytes 80 to 143 must still be 0xa5 after the read.
        std::vector<unsigned char> buf((size_t)lrec * width + 64, 0xa5);
        vdm_SDRCLibReadDataset(lib, idst, buf.data());
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        void* obj = nullptr;
        vdm_LibraryGetObject(lib->frame.library, idst, &obj);
        if (obj)
        {
            const int cols[2] = {1, lib->frame.numnp};
            int64_t offsets[3] = {0, 0, 0};
            // The buffer is reused, so the pattern is restored first. The column read must stay
            // within the same lrec values as the whole record.
            std::fill(buf.begin(), buf.end(), 0xa5);
            vdm_SDRCLibReadDatasetCols(lib, idst, 2, cols, buf.data(), offsets);
            for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
                if (buf[i] != 0xa5)
                    __builtin_trap();
        }
        vdm_ReadFrame_Error(lib);
    }
    // The close depends on the frame's type, while the end call and the file removal below run for
    // every input.
    if (lib->frame.type)
        vdm_SDRCLibClose(lib);
    vdm_SDRCLibEnd(lib);
    std::remove(path.c_str());
    return 0;
}
