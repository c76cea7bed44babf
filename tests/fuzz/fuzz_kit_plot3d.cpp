// PLOT3D files from anywhere: opened as a grid, detected and with settings
// the input's length picks, every dataset read; a grid that opens has the
// same bytes appended as a Q file and as a function file.
#include "fuzz_scratch.h"
#include "vdm_datafun.h"
#include "vdm_plot3dlib.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz_kit_plot3d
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
        // every size is bounded by the file's length before it is used
        std::vector<unsigned char> values((size_t)lrec * 8 + 16);
        vdm_DataFunReadDataset(df, i, values.data());
        vdm_DataFunError(df);
    }
}

void solution(vdm_DataFun* grid, const std::string& path, int type)
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_PLOT3DLib* p = vdm_PLOT3DLibBegin();
    vdm_PLOT3DLibDataFun(p, df);
    vdm_PLOT3DLibSetResultType(p, type, 28);
    vis_Connect* mesh = nullptr;
    vdm_DataFunGetConnect(grid, &mesh);
    vdm_DataFunSetConnect(df, mesh);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_PLOT3D_SOLUTION);
    if (vdm_DataFunError(df) == 0)
        readAll(df);
    vdm_DataFunClose(df);
    vdm_DataFunError(df);
    vdm_PLOT3DLibEnd(p);
    vdm_DataFunEnd(df);
}
} // namespace fuzz_kit_plot3d

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_plot3d", ".xyz");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    for (int pass = 0; pass < 2; pass++)
    {
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_PLOT3DLib* p = vdm_PLOT3DLibBegin();
        vdm_PLOT3DLibDataFun(p, df);
        if (pass == 1)
            vdm_PLOT3DLibSetGridType(p, (int)(size % 3), (int)(size / 3 % 6), (int)(size / 18 % 2));
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_PLOT3D_GRID);
        if (vdm_DataFunError(df) == 0)
        {
            fuzz_kit_plot3d::readAll(df);
            if (pass == 0)
            {
                fuzz_kit_plot3d::solution(df, path, 1);
                fuzz_kit_plot3d::solution(df, path, 2);
            }
        }
        vdm_DataFunClose(df);
        vdm_DataFunError(df);
        vdm_PLOT3DLibEnd(p);
        vdm_DataFunEnd(df);
    }
    std::remove(path.c_str());
    return 0;
}
