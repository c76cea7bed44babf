// XDB databases from anywhere: open the bytes through the NASTRAN reader as
// library type 33 (the three directory passes, the model, the result
// tables) and read every dataset whole and, for result datasets, by the
// columns of the first and last entity (for every third input last to
// first, so results come before anything builds the kit mesh); once more on
// a mesh of our own that stands for the model.
#include "fuzz_nas_mesh.h"
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FuzzKitNasXdb
{
void Quiet(const char*, int, const char*) {}


void ReadAll(vdm_DataFun* df, bool backwards)
{
    int n = 0;
    vdm_DataFunNumDataset(df, &n);
    for (int j = 0; j < n && j < 512; j++)
    {
        int i = backwards ? n - 1 - j : j;
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        // a dataset larger than any these inputs can describe is not read
        if (lrec <= 0 || lrec > (1 << 22))
            continue;
        std::vector<double> v((size_t)lrec + 8);
        vdm_DataFunReadDataset(df, i, v.data());
        if (ncol > 0 && nrow > 0)
        {
            int cols[2] = {1, ncol};
            int64_t off[3];
            vdm_DataFunReadDatasetCols(df, i, 2, cols, v.data(), off);
        }
    }
}
} // namespace FuzzKitNasXdb

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNasXdb;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_nas_xdb", ".xdb");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    for (int given = 0; given < 2; given++)
    {
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_NASLibDataFun(lib, df);
        vis_Connect* mesh = given ? corvex_fuzz::NasSmallMesh() : nullptr;
        if (mesh)
            vdm_NASLibSetConnect(lib, mesh);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_NASTRAN_XDB);
        if (vdm_DataFunError(df) == 0)
        {
            ReadAll(df, size % 3 == 0);
            vdm_DataFunClose(df);
        }
        vdm_DataFunEnd(df);
        vdm_NASLibEnd(lib);
        if (mesh)
            vis_ConnectEnd(mesh);
    }
    std::remove(path.c_str());
    return 0;
}
