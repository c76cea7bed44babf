// ANSYS binary record files from anywhere: open, walk every record as
// integers and again as reals, then follow a few word pointers the file
// itself holds (as a results reader would).
#include "fuzz_scratch.h"
#include "vdm_anslibio.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FuzzKitAnsio
{
// Drops the library's error messages, since malformed files are the usual input here.
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitAnsio

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitAnsio;
    // Runs once per process: the handler is in place before the first library call, and later
    // inputs reuse the same path.
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_ansio", ".rst");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_ANSLibio* io = vdm_ANSLibioBegin();
    int err = 0;
    vdm_ANSLibioOpen(io, path.c_str(), &err);
    if (err == 0)
    {
        const int cap = 4096;
        std::vector<int> iv(cap);
        std::vector<double> dv(cap);
        std::vector<int> pointers;
        int n = 0;
        for (int pass = 0; pass < 2; pass++)
        {
            // Both passes start again from word 0, so the same records are read under each
            // interpretation.
            vdm_ANSLibioSeek32(io, 0, 0, &err);
            for (int r = 0; r < 4096 && err == 0; r++)
            {
                if (pass == 0)
                {
                    vdm_ANSLibioReadInt(io, cap, &n, iv.data(), &err);
                    // A count outside 0..cap on a read reported as good is a failure in itself,
                    // even if no memory was damaged.
                    if (err == 0 && (n < 0 || n > cap))
                        __builtin_trap();
                    // Up to 16 middle words are kept as pointers to try later: a record of n = 5
                    // gives iv[2].
                    if (err == 0 && n > 2 && pointers.size() < 16)
                        pointers.push_back(iv[n / 2]);
                }
                else
                {
                    vdm_ANSLibioReadDouble(io, cap, &n, dv.data(), &err);
                    if (err == 0 && (n < 0 || n > cap))
                        __builtin_trap();
                }
            }
            // A pass can end on an error, such as running out of records; it must not carry over
            // into the next stage.
            err = 0;
        }
        for (int p : pointers)
        {
            // The second word is held to 0..3 whatever the file gave: p = 6 makes {6, 2} and p =
            // -1 makes {-1, 3}.
            int ptr[2] = {p, p & 3};
            int base[2] = {0, 0};
            vdm_ANSLibioSeek(io, ptr, base, &err);
            if (err == 0)
                vdm_ANSLibioReadInt(io, cap, &n, iv.data(), &err);
        }
    }
    // Reached whether or not the open worked, so each input's reader is released.
    vdm_ANSLibioEnd(io);
    std::remove(path.c_str());
    return 0;
}
