// Tecplot binary files from anywhere: opened through the library (with
// polyhedra turned into standard shapes on every other input), every
// dataset read (forwards or backwards), then closed.
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_tecplotlib.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_tecplot", ".plt");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_TecplotLib* p = vdm_TecplotLibBegin();
    vdm_TecplotLibDataFun(p, df);
    vdm_DataFunSetConvention(df, size % 2 ? 0x20000 | 0x10 : 0x2);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_TECPLOT_LIBTYPE);
    if (vdm_DataFunError(df) == 0)
    {
        int num = 0;
        vdm_DataFunNumDataset(df, &num);
        // every other size reads the results before the mesh datasets, so
        // the mesh Open left for later is built after them
        for (int k = 0; k < num; k++)
        {
            const int i = size & 2 ? num - 1 - k : k;
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
            // sizes are bounded by the file's length before they are used
            std::vector<unsigned char> values((size_t)lrec * 8 + 16);
            vdm_DataFunReadDataset(df, i, values.data());
            vdm_DataFunError(df);
        }
        vdm_DataFunClose(df);
    }
    vdm_DataFunError(df);
    vdm_TecplotLibEnd(p);
    vdm_DataFunEnd(df);
    std::remove(path.c_str());
    return 0;
}
