// PATRAN neutral files from anywhere: opened by the reader, every dataset
// it offers read back into a buffer of the size it declares.
#include "fuzz_scratch.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_patlib.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_patran", ".out");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_PatLib* p = vdm_PatLibBegin();
    vdm_PatLibOpen(p, 0, path.c_str(), 20);
    if (vdm_PatLibError(p) == 0)
    {
        std::vector<double> buf;
        for (int i = 0; i < p->frame.numdataset; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(p->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            const int64_t words = lrec * (nrow > 0 ? nrow : 1);
            if (words < 0 || words > (1 << 22))
                continue;
            buf.assign((size_t)words + 8, 0.0);
            vdm_PatLibReadDataset(p, i, buf.data());
        }
    }
    if (p->frame.open)
        vdm_PatLibClose(p);
    vdm_PatLibEnd(p);
    return 0;
}
