// ANSYS results files damaged in ways fuzzing found, read as far as they
// hold: the model and every dataset come back, with no value made up.
#include "corvex_test_env.h"
#include "../kit_test_util.h"
#include "vdm_anslib.h"
#include "vdm_library.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_vdm_ansfound
{
// An element type that claims 687,865,864 result nodes for its 8-node
// bricks: its elements are read with the nodes their records hold, which
// hold no values, so every element result is zero.
TEST(VdmANSLibFound, ATypeClaimingMoreResultNodesThanItsElementsHoldReadsThem)
{
    corvex_test::TempFolder dir("ansfound");
    // the reader takes the suffix for the kind of file
    const std::string path = dir.Path("found.rst");
    {
        const std::string source =
            corvex_test::DataPath("fuzz-findings/ansrst-result-nodes-past-the-element.rst");
        FILE* in = fopen(source.c_str(), "rb");
        FILE* out = fopen(path.c_str(), "wb");
        ASSERT_TRUE(in && out);
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0)
            fwrite(buf, 1, n, out);
        fclose(in);
        fclose(out);
    }
    kittest::ReportCapture capture;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    // the convention the fuzz target gives files of odd length
    vdm_ANSLibSetConvention(lib, 0x100000 | 0x10 | 0x2);
    vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int nodes = 0, elements = 0;
    vdm_ANSLibGetNumEntities(lib, 1, &nodes);
    vdm_ANSLibGetNumEntities(lib, 4, &elements);
    EXPECT_EQ(nodes, 8);
    EXPECT_EQ(elements, 3);
    int num = 0;
    vdm_ReadFrame_NumDataset(lib, &num);
    EXPECT_EQ(num, 33);
    int results = 0;
    for (int idst = 0; idst < num; idst++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        SCOPED_TRACE(name);
        ASSERT_GE(lrec, 0);
        std::vector<double> values((size_t)lrec + 1, -1.0);
        vdm_ANSLibReadDataset(lib, idst, values.data());
        EXPECT_EQ(vdm_ANSLibError(lib), 0);
        const std::string n(name);
        if (type != 2 || n.find(':') == std::string::npos)
            continue;
        results++;
        const float* f = reinterpret_cast<const float*>(values.data());
        for (int64_t k = 0; k < lrec; k++)
            ASSERT_EQ(f[k], 0.f) << k;
    }
    // stress, four strains and the displacements of the one set
    EXPECT_EQ(results, 7);
    EXPECT_TRUE(capture.reports().empty());
    vdm_ANSLibClose(lib);
    vdm_ANSLibEnd(lib);
}
} // namespace test_vdm_ansfound
