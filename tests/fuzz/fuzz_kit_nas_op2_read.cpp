// OUTPUT2 files from anywhere, opened as a reader and every dataset read
// whole and for a few of its entities, with and without undefined-value
// marking, first to last for some inputs and last to first for others (the
// results then come before the mesh datasets build the mesh): no read may
// write past the dataset's record or crash on entries that do not fit the
// model.
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_naslib.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FuzzKitNasOp2Read
{
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitNasOp2Read

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNasOp2Read;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_nas_op2_read", ".op2");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(lib, df);
    /* complex values as pairs for some inputs, as single parts for others */
    vdm_DataFunSetConvention(df, size % 2 ? 0x100000 : 0);
    vdm_DataFunOpen(df, 0, path.c_str(), 10);
    if (vdm_DataFunError(df) == 0)
    {
        int n = 0;
        vdm_DataFunNumDataset(df, &n);
        const bool backwards = size % 3 == 1;
        for (int j = 0; j < n && j < 512; j++)
        {
            int i = backwards ? n - 1 - j : j;
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
            int width = vdm_DataTypeSize(type);
            if (lrec <= 0 || lrec > (1 << 20) || width <= 0)
                continue;
            /* exactly the record: the sanitizer sees any write past it */
            std::vector<unsigned char> values((size_t)lrec * (size_t)width);
            vdm_DataFunSetMode(df, 1, i % 2);
            vdm_DataFunReadDataset(df, i, values.data());
            vdm_DataFunError(df);
            if (ncol <= 0)
                continue;
            const int list[4] = {1, ncol, ncol / 2 + 1, ncol + 1};
            int64_t offsets[5];
            vdm_DataFunReadDatasetCols(df, i, 4, list, values.data(), offsets);
            vdm_DataFunError(df);
        }
        vdm_DataFunClose(df);
    }
    vdm_DataFunEnd(df);
    vdm_NASLibEnd(lib);
    return 0;
}
