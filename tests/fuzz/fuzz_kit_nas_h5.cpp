// Any bytes opened as a NASTRAN HDF5 file (library type 34): the open either
// refuses with an error or gives a model whose every dataset reads.
#include "fuzz_scratch.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace FuzzKitNasH5
{
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitNasH5

// The HDF5 library keeps blocks of some malformed files it refuses; that is
// its own, not ours to free. Leaks of this program's code are still told.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libhdf5\n";
}

// Damaged files can make the HDF5 library ask for absurd blocks (hundreds of
// terabytes for its metadata cache, or a couple of gigabytes for one entry,
// past the fuzzer's own malloc limit); it copes with a refusal, so the
// sanitizer refuses any block over a gigabyte rather than end the run.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNasH5;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_nas_h5", ".h5");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_NASLib* lib = vdm_NASLibBegin();
    // inputs of odd length keep complex parts together, so both forms run
    if (size & 1)
        vdm_NASLibSetConvention(lib, 0x100000);
    vdm_NASLibOpen(lib, 0, path.c_str(), 34);
    if (vdm_NASLibError(lib) == 0)
    {
        vdm_Library* l = nullptr;
        vdm_NASLibGetLibrary(lib, &l);
        int num = 0;
        if (l)
            vdm_LibraryNumDataset(l, &num);
        for (int k = 0; k < num; k++)
        {
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(l, k, &d);
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
            if (type == 0 || lrec < 0 || lrec > (int64_t)1 << 24)
                continue;
            // the largest value type is 8 bytes; complex pairs double it
            std::vector<double> buf((size_t)(lrec + 1) * 2);
            vdm_NASLibReadDataset(lib, k, buf.data());
            vdm_NASLibError(lib);
        }
        vdm_NASLibClose(lib);
    }
    vdm_NASLibEnd(lib);
    return 0;
}
