// PERMAS files from anywhere, opened from a folder of the target's own.
// An input that names a path ("/" anywhere) is passed over, so INCLUDE
// lines can only name files beside it in that folder: never outside it.
// Each input is opened alone, then appended as a results file to a small
// model.
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_permaslib.h"
#include "vut_err.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz_kit_permas
{
void Quiet(const char*, int, const char*) {}

std::string MakeFolder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string tmpl = std::string(dir && *dir ? dir : "/tmp") + "/fuzz_kit_permas_XXXXXX";
    std::vector<char> t(tmpl.begin(), tmpl.end());
    t.push_back('\0');
    if (!mkdtemp(t.data()))
        return "";
    return std::string(t.data());
}

/* every dataset of the library read whole and by a few ids, nothing
   written past its length */
void ReadAll(vdm_PERMASLib* lib)
{
    int num = lib->frame.numdataset;
    for (int idst = 0; idst < num && lib->frame.library; idst++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib->frame.library, idst, &d);
        if (!d)
            continue;
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        if (lrec < 0 || lrec > (int64_t)1 << 22)
            continue;
        size_t width = (size_t)vdm_DataTypeSize(type);
        std::vector<unsigned char> buf((size_t)lrec * width + 64, 0xa5);
        vdm_PERMASLibReadDataset(lib, idst, buf.data());
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        /* a few listed ids, twice one of them: never more than the whole */
        const int ids[4] = {1, 2, 1, 3};
        int64_t position[5] = {0, 0, 0, 0, 0};
        std::fill(buf.begin(), buf.end(), 0xa5);
        vdm_PERMASLibReadDatasetCols(lib, idst, 4, ids, buf.data(), position);
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
    }
}

/* a small model the input is appended to as a results file */
const char kModel[] = "$COOR\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 2 0 0\n6 2 1 0\n"
                      "$ELEMENT TYPE = QUAD4\n1 1 2 3 4\n$ELEMENT TYPE = SHELL4\n2 2 5 6 3\n"
                      "$RSYS\n3 1 , 2 , 4\n$DATA DISP NCOL = 3 TIME = 0.5 RSYS = 3\n1 1 2 3\n";
} // namespace fuzz_kit_permas

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_permas::Quiet);
        std::string folder = fuzz_kit_permas::MakeFolder();
        return folder.empty() ? folder : folder + "/MAIN.DAT";
    }();
    if (path.empty() || std::memchr(data, '/', size))
        return 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok)
        return 0;
    vdm_PERMASLib* lib = vdm_PERMASLibBegin();
    if (size & 1)
        vdm_LibFrame_SetConvention(lib, 0x10);
    vdm_PERMASLibOpen(lib, 0, path.c_str(), VDM_PERMASLIB_TYPE);
    vdm_PERMASLibGetErr(lib);
    fuzz_kit_permas::ReadAll(lib);
    if (lib->frame.open)
        vdm_PERMASLibClose(lib);

    /* the same input appended to a model: read onto its nodes */
    static const std::string model = [] {
        std::string m = path.substr(0, path.size() - 8) + "MODEL.MOD";
        if (FILE* g = std::fopen(m.c_str(), "wb"))
        {
            std::fputs(fuzz_kit_permas::kModel, g);
            std::fclose(g);
        }
        return m;
    }();
    vdm_PERMASLibOpen(lib, 0, model.c_str(), VDM_PERMASLIB_TYPE);
    if (vdm_PERMASLibGetErr(lib) == 0)
    {
        vdm_PERMASLibAppend(lib, path.c_str(), VDM_PERMASLIB_TYPE);
        vdm_PERMASLibGetErr(lib);
        fuzz_kit_permas::ReadAll(lib);
        vdm_PERMASLibClose(lib);
    }
    vdm_PERMASLibEnd(lib);
    return 0;
}
