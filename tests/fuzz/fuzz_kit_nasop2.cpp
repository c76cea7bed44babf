// OUTPUT2 files from anywhere: open, read the label, then walk every data
// block head and deliver every logical record word by word and in chunks,
// reading the delivered words back as integers and reals, as a reader would;
// then open the same bytes as a model (block scan, systems, grids, the
// result tables described), and once more on a mesh of our own that stands
// for the model.
#include "fuzz_nas_mesh.h"
#include "fuzz_scratch.h"
#include "vdm_naslib.h"
#include "vdm_naslibio.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FuzzKitNasop2
{
void Quiet(const char*, int, const char*) {}

} // namespace FuzzKitNasop2

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNasop2;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_nasop2", ".op2");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_NASLibio* io = vdm_NASLibioBegin();
    int err = 0;
    vdm_NASLibioOpen(io, path.c_str(), &err);
    if (err == 0)
    {
        int date[3];
        char tape[29], label[9], vtext[64] = "";
        float version = 0.0f;
        vdm_NASLibioReadLabel(io, date, tape, label, &version, vtext, &err);
        std::vector<int> dst(64);
        std::vector<double> dv(64);
        std::vector<float> fv(64);
        for (int block = 0; err == 0 && block < 64; block++)
        {
            char name[9];
            int trailer[7], header[4], recnum = 0, endflag = 0;
            vdm_NASLibioReadDBHead(io, name, trailer, header, &recnum, &endflag);
            if (endflag)
                break;
            int64_t start = 0;
            vdm_NASLibioTell(io, &start);
            bool failedblock = false;
            for (int pass = 0; pass < 2; pass++)
            {
                int n = pass == 0 ? 1 : 37;
                for (int call = 0; call < 4096; call++)
                {
                    int nread = 0, status = 0, failed = 0;
                    vdm_NASLibioReadData(io, dst.data(), n, call % 5 == 4, &nread, &status,
                                         &failed);
                    if (failed || status == 2)
                        break;
                    vdm_NASLibioGetDouble(io, 0, nread, dv.data());
                    vdm_NASLibioGetFloat(io, 0, nread, fv.data());
                    int count = 0;
                    vdm_NASLibioPeek(io, dst.data(), n, &count, &failed);
                }
                failedblock = vdm_NASLibioError(io) != 0;
                if (pass == 0)
                    vdm_NASLibioSeek(io, start);
            }
            if (failedblock)
                break;
        }
    }
    vdm_NASLibioClose(io);
    vdm_NASLibioEnd(io);
    vdm_NASLib* lib = vdm_NASLibBegin();
    /* the input's length in words picks the conventions the result tables
       are described under (grid scans, one complex dataset, shell von
       Mises, no interlaminar quantity): every byte of a file that opens is
       taken by its records */
    if (lib)
    {
        size_t c = size / 4;
        lib->convention = ((c & 1) ? 0x4 : 0) | ((c & 2) ? 0x100000 : 0) | ((c & 4) ? 0x20 : 0) |
                          ((c & 8) ? 0x1 : 0);
    }
    vdm_NASLibOpen(lib, path.c_str());
    vdm_NASLibEnd(lib);
    static vis_Connect* mesh = corvex_fuzz::NasSmallMesh();
    lib = vdm_NASLibBegin();
    vdm_NASLibSetConnect(lib, mesh);
    vdm_NASLibOpen(lib, path.c_str());
    vdm_NASLibEnd(lib);
    std::remove(path.c_str());
    return 0;
}
