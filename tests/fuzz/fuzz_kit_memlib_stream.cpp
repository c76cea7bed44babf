// Any block opened as a saved memory library: whatever opens is read back
// dataset by dataset (descending into library datasets), its attributes
// queried, saved again, and the saved stream opened once more.
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_memlib.h"
#include "vut_err.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

namespace fuzzmemlibstream
{
void quiet(const char*, int, const char*) {}

void readAll(vdm_DataFun* df, int level)
{
    int n = 0;
    vdm_DataFunNumDataset(df, &n);
    for (int i = 0; i < n; i++)
    {
        char name[VDM_NAME_MAX];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        int numatt = 0;
        vdm_DataFunNumAttribute(df, i, &numatt);
        for (int j = 0; j < numatt; j++)
        {
            unsigned char value[1100];
            vdm_DataFunAttValue(df, i, j, value);
        }
        if (type == 0)
        {
            if (level < 8)
            {
                vdm_DataFunLibDataset(df, 1, i);
                readAll(df, level + 1);
                vdm_DataFunLibDataset(df, 2, 0);
            }
            continue;
        }
        if (lrec > 0 && lrec <= (1 << 16))
        {
            std::vector<unsigned char> values((size_t)lrec * 16);
            vdm_DataFunReadDataset(df, i, values.data());
        }
        vdm_DataFunError(df);
    }
}
} // namespace fuzzmemlibstream

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vut_setErrorHandler(fuzzmemlibstream::quiet);
    if (size == 0 || size > (1 << 20))
        return 0;
    // a private copy: the library borrows the stream's bytes while open
    std::vector<unsigned char> stream(data, data + size);
    vdm_MemLib* mem = vdm_MemLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLibDataFun(mem, df);
    vdm_MemLibSetStreamLength(mem, (int64_t)size);
    vdm_DataFunOpen(df, 0, (const char*)stream.data(), VDM_MEMLIB_TYPE);
    if (vdm_DataFunError(df) == 0)
    {
        fuzzmemlibstream::readAll(df, 0);
        int64_t num = 0;
        vdm_MemLibStreamNum(mem, &num);
        if (num < 56 || num > (int64_t)size * 4 + 4096)
            __builtin_trap();
        std::vector<unsigned char> again((size_t)num);
        vdm_MemLibStream(mem, again.data());
        vdm_DataFunClose(df);

        // what was saved opens again, at its size without the reserve
        vdm_MemLib* second = vdm_MemLibBegin();
        vdm_DataFun* df2 = vdm_DataFunBegin();
        vdm_MemLibDataFun(second, df2);
        vdm_MemLibSetStreamLength(second, num);
        vdm_DataFunOpen(df2, 0, (const char*)again.data(), VDM_MEMLIB_TYPE);
        if (vdm_DataFunError(df2) != 0)
            __builtin_trap();
        vdm_DataFunEnd(df2);
        vdm_MemLibEnd(second);
    }
    vdm_DataFunEnd(df);
    vdm_MemLibEnd(mem);
    return 0;
}
