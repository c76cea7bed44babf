// Block-structured neutral text files from anywhere, walked block by block
// with every getter of the line reader.
#include "fuzz_scratch.h"
#include "vdm_neutralfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_neutral", ".neu");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_NeutralFile* p = vdm_NeutralFileBegin();
    int status = 0;
    vdm_NeutralFileOpen(p, path.c_str(), &status);
    int id = 0;
    // every line read advances the file: the walk ends with the input
    for (int blocks = 0; blocks < 100000; blocks++)
    {
        vdm_NeutralFileNextBlock(p, &id);
        if (id == 0)
            break;
        char text[514];
        int ivals[24];
        double dvals[24];
        for (int line = 1; line < 1000; line++)
        {
            int which = (line + id) & 3;
            int r = 0;
            if (which == 0)
                r = vdm_NeutralFileIntegers(p, line, 0, 24, ivals);
            else if (which == 1)
                r = vdm_NeutralFileDoubles(p, line, 2, 20, dvals);
            else if (which == 2)
                r = vdm_NeutralFileText(p, line, text) < 0;
            else
                r = vdm_NeutralFileInteger(p, line, 19, ivals);
            if (r)
                break;
        }
    }
    vdm_NeutralFileEnd(p);
    std::remove(path.c_str());
    return 0;
}
