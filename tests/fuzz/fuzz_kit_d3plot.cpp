// LS-DYNA state databases from anywhere: the input is the base file of a
// family, and the same bytes lie beside it as the two ASCII side files; the
// database is opened, every dataset read, and so is every sub-library.
#include "fuzz_scratch.h"
#include "vdm_d3dlib.h"
#include "vdm_datafun.h"
#include "vut_err.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_d3plot
{
void quiet(const char*, int, const char*) {}

void readAll(vdm_D3DLib* p)
{
    vdm_ReadFrame* c = p->frame.current;
    int num = c->numdataset;
    for (int i = 0; i < num; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ReadFrame_InqDataset(p, i, name, &lrec, &nrow, &ncol, &type);
        // sizes are bounded by the family's length before they are declared
        std::vector<unsigned char> values((size_t)lrec * 8 + 16);
        vdm_D3DLibReadDataset(p, i, values.data());
        vdm_D3DLibError(p);
    }
}
} // namespace fuzz_kit_d3plot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = []
    {
        vut_setErrorHandler(fuzz_kit_d3plot::quiet);
        std::string d = corvex_fuzz::MakeScratchPath("fuzz_kit_d3plot", ".d");
        mkdir(d.c_str(), 0700);
        return d;
    }();
    const std::string base = dir + "/d3plot";
    if (!corvex_fuzz::WriteScratch(base, data, size) ||
        !corvex_fuzz::WriteScratch(dir + "/swforc", data, size) ||
        !corvex_fuzz::WriteScratch(dir + "/ncforc", data, size))
        return 0;
    vdm_D3DLib* p = vdm_D3DLibBegin();
    vdm_D3DLibOpen(p, 0, base.c_str(), size % 7 == 3 ? 32 : 7);
    if (p->frame.type)
    {
        fuzz_kit_d3plot::readAll(p);
        for (int k = 0; k < p->frame.numsublib; k++)
        {
            vdm_ReadFrame_LibDataset(p, 1, p->frame.sublibidst[k]);
            fuzz_kit_d3plot::readAll(p);
            vdm_ReadFrame_LibDataset(p, 3, 0);
        }
        vdm_D3DLibClose(p);
    }
    vdm_D3DLibError(p);
    vdm_D3DLibEnd(p);
    std::remove(base.c_str());
    std::remove((dir + "/swforc").c_str());
    std::remove((dir + "/ncforc").c_str());
    return 0;
}
