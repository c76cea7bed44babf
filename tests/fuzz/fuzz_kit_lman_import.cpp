// Text dumps of a library from anywhere, imported through the library
// manager into a memory library and exported again from it.
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_memlib.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace FuzzKitLManImport
{
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitLManImport

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitLManImport;
    static const std::string in = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_lman_import", ".txt");
    }();
    static const std::string out = corvex_fuzz::MakeScratchPath("fuzz_kit_lman_export", ".txt");
    if (!corvex_fuzz::WriteScratch(in, data, size))
        return 0;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* mem = vdm_MemLibBegin();
    vdm_MemLibDataFun(mem, df);
    vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vdm_LManImport(lm, in.c_str());
    vdm_LManError(lm);
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(df, &lib);
    int num = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &num);
    // nothing imported can outnumber the lines it came from
    if ((size_t)num > size / 4 + 1)
        __builtin_trap();
    if (num > 0)
        vdm_LManExport(lm, "*", out.c_str());
    vdm_LManEnd(lm);
    vdm_MemLibEnd(mem);
    vdm_DataFunEnd(df);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
