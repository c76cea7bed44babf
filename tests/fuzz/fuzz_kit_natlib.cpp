// Native library files from anywhere: opened for reading, every dataset
// and attribute read, then opened for update with an attribute added and
// closed, so the write paths walk the damaged chains too.
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_natlib.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_natlib
{
void readAll(vdm_DataFun* df)
{
    int num = 0;
    vdm_DataFunNumDataset(df, &num);
    for (int i = 0; i < num; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        // A read writes lrec values of the type's size, which the reader
        // bounds by the file size; a type of no values holds none, whatever
        // its record length says.
        const int size = vdm_DataTypeSize(type);
        std::vector<unsigned char> values((size_t)lrec * (size_t)(size > 0 ? size : 0) + 16);
        vdm_DataFunReadDataset(df, i, values.data());
        vdm_DataFunError(df);
        int natt = 0;
        vdm_DataFunNumAttribute(df, i, &natt);
        for (int k = 0; k < natt; k++)
        {
            unsigned char value[520];
            vdm_DataFunAttValue(df, i, k, value);
        }
    }
}
} // namespace fuzz_kit_natlib

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_natlib", ".vdm");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    for (int status : {1, 3})
    {
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_NatLib* p = vdm_NatLibBegin();
        vdm_NatLibDataFun(p, df);
        vdm_DataFunSetStatus(df, status);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
        if (vdm_DataFunError(df) == 0)
        {
            fuzz_kit_natlib::readAll(df);
            if (status == 3)
            {
                int iatt = -1;
                vdm_DataFunDefAttribute(df, 0, "Fuzz", 1, 1, &iatt);
                int one = 1;
                if (iatt >= 0)
                    vdm_DataFunSetAttVal(df, 0, iatt, &one);
                vdm_DataFunError(df);
            }
        }
        vdm_DataFunClose(df);
        vdm_DataFunError(df);
        vdm_NatLibEnd(p);
        vdm_DataFunEnd(df);
    }
    std::remove(path.c_str());
    return 0;
}
