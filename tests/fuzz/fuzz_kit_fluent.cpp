// Fluent case files from anywhere, text and binary sections alike: opened
// through the library (boundary faces as elements on every other input),
// every dataset read, then closed. Inputs that begin with "D" are read as a
// data file appended to a small fixed case.
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_fluentlib.h"
#include "vdm_libframe.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_fluent
{
void readAll(vdm_FLUENTLib* p)
{
    int num = p->frame.numdataset;
    for (int i = 0; i < num; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibFrame_InqDataset(p, i, name, &lrec, &nrow, &ncol, &type);
        // Eight bytes for each of lrec values, and a margin that keeps the buffer from being empty
        // when lrec is 0.
        std::vector<unsigned char> values((size_t)lrec * 8 + 16);
        vdm_FLUENTLibReadDataset(p, i, values.data());
        vdm_FLUENTLibError(p);
    }
}

// A unit square: four nodes, one cell and four edge faces. A face line such as 1 2 1 0 holds two
// nodes, the cell on one side and 0 for no cell on the other.
const char* const kCase = "(0 \"fluent case\")\n(2 2)\n(10 (0 1 4 0 2))\n(12 (0 1 1 0))\n"
                          "(13 (0 1 4 0))\n(12 (1 1 1 1 3))\n(13 (2 1 4 3 2)(\n"
                          "1 2 1 0\n2 3 1 0\n3 4 1 0\n4 1 1 0\n))\n"
                          "(10 (1 1 4 1 2)(\n0 0\n1 0\n1 1\n0 1\n))\n";
} // namespace fuzz_kit_fluent

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_fluent", ".cas");
    static const std::string casepath = corvex_fuzz::MakeScratchPath("fuzz_kit_fluent_c", ".cas");
    // The D isn't stripped: the data file is written with it as its first byte.
    bool appended = size > 0 && data[0] == 'D';
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    if (appended)
    {
        const std::string c = fuzz_kit_fluent::kCase;
        if (!corvex_fuzz::WriteScratch(casepath, (const uint8_t*)c.data(), c.size()))
            return 0;
        vdm_FLUENTLib* cas = vdm_FLUENTLibBegin();
        vdm_FLUENTLibOpen(cas, 0, casepath.c_str(), VDM_FLUENT_LIBTYPE);
        if (vdm_FLUENTLibError(cas) == 0)
        {
            vdm_FLUENTLib* dat = vdm_FLUENTLibBegin();
            // The case and its mesh are handed over before the open, because a data file holds
            // values but not the grid they belong to.
            vdm_FLUENTLibSetPrimary(dat, cas);
            vis_Connect* mesh = nullptr;
            vdm_FLUENTLibGetObject(cas, &mesh);
            vdm_LibFrame_SetConnect(dat, mesh);
            vdm_FLUENTLibOpen(dat, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
            if (vdm_FLUENTLibError(dat) == 0)
                fuzz_kit_fluent::readAll(dat);
            // dat refers to cas and its mesh, so it is ended first.
            vdm_FLUENTLibEnd(dat);
        }
        vdm_FLUENTLibEnd(cas);
        std::remove(casepath.c_str());
    }
    else
    {
        vdm_FLUENTLib* p = vdm_FLUENTLibBegin();
        // The flags must be in place before the open. Odd sizes take the first set, even sizes the
        // second.
        vdm_FLUENTLibSetConvention(p, size % 2 ? 0x10000 | 0x10 : 0x2);
        vdm_FLUENTLibOpen(p, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
        if (vdm_FLUENTLibError(p) == 0)
            fuzz_kit_fluent::readAll(p);
        vdm_FLUENTLibEnd(p);
    }
    std::remove(path.c_str());
    return 0;
}
