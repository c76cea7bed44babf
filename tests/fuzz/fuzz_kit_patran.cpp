// PATRAN files from anywhere: the bytes opened as a neutral file, every
// dataset it offers read back into a buffer of the size it declares, then
// as a nodal and an elemental result file on a small mesh.
#include "fuzz_scratch.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_libframe.h"
#include "vdm_patlib.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_patran", ".out");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_PatLib* p = vdm_PatLibBegin();
    vdm_PatLibOpen(p, 0, path.c_str(), 20);
    if (vdm_PatLibError(p) == 0)
    {
        std::vector<double> buf;
        for (int i = 0; i < p->frame.numdataset; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(p->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            const int64_t words = lrec * (nrow > 0 ? nrow : 1);
            if (words < 0 || words > (1 << 22))
                continue;
            buf.assign((size_t)words + 8, 0.0);
            vdm_PatLibReadDataset(p, i, buf.data());
        }
    }
    if (p->frame.open)
        vdm_PatLibClose(p);
    vdm_PatLibEnd(p);

    /* four nodes numbered 1 to 4 and one quadrilateral */
    static vis_Connect* mesh = [] {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 4, 1);
        for (int i = 1; i <= 4; i++)
        {
            const double x[3] = {(double)i, 0, 0};
            vis_ConnectSetCoordsdv(c, i, x);
            vis_ConnectSetNodeAssoc(c, 10, i, i);
        }
        const int q[4] = {1, 2, 3, 4};
        vis_ConnectSetTopology(c, 1, 3, 2, 0, 0);
        vis_ConnectSetElemNode(c, 1, q);
        vis_ConnectSetElemAssoc(c, 10, 1, 1);
        return c;
    }();
    for (int type : {1, 3})
    {
        vdm_PatLib* r = vdm_PatLibBegin();
        vdm_PatLibSetResultType(r, type, 1, 0);
        vdm_LibFrame_SetConnect(r, mesh);
        vdm_PatLibOpen(r, 0, path.c_str(), 4);
        if (vdm_PatLibError(r) == 0 && r->frame.numdataset == 1)
        {
            std::vector<float> v((size_t)4 * 200, 0.0f);
            vdm_PatLibReadDataset(r, 0, v.data());
        }
        if (r->frame.open)
            vdm_PatLibClose(r);
        vdm_PatLibEnd(r);
    }
    return 0;
}
