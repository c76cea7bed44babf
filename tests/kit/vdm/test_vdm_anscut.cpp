// A results file cut short (a copy made here of a file written by the
// solver): what is whole opens, and the loss is reported, never silent.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_anslib.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_anscut
{
struct Read
{
    int err = -1;
    std::vector<kittest::Report> reports;
    std::vector<std::string> names;
    std::vector<std::vector<char>> values;
    std::vector<int> errs;
};

Read readAll(const std::string& path)
{
    Read r;
    kittest::ReportCapture cap;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    r.err = vdm_ANSLibError(lib);
    int nd = 0;
    if (r.err == 0)
        vdm_ANSLibNumDataset(lib, &nd);
    for (int i = 0; i < nd; i++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ANSLibInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
        std::vector<char> v((size_t)(lrec * 8 + 64), 0);
        vdm_ANSLibReadDataset(lib, i, v.data());
        r.names.push_back(name);
        r.values.push_back(v);
        r.errs.push_back(vdm_ANSLibError(lib));
    }
    r.reports = cap.reports();
    vdm_ANSLibEnd(lib);
    return r;
}

// beam44.rst holds 35662 words of records and pads them with zeros to
// 196608 bytes: a cut at three quarters (147456 bytes) takes padding only
// and the file reads as before, without a message; a cut into the records
// is refused with what the file still holds.
TEST(VdmANSLibCut, CutPaddingReadsWholeCutRecordsAreRefused)
{
    const std::vector<uint8_t> whole =
        corvex_test::ReadBytes(corvex_test::DataPath("ansys/beam44.rst"));
    ASSERT_EQ(whole.size(), 196608u);
    const Read full = readAll(corvex_test::DataPath("ansys/beam44.rst"));
    ASSERT_EQ(full.err, 0);
    ASSERT_FALSE(full.names.empty());
    corvex_test::TempFolder tmp("anscut");
    const std::string path = tmp.Path("beam44_cut.rst");
    const struct
    {
        size_t bytes;
        const char* report; // empty: reads as the whole file
    } cuts[] = {
        {147456, ""},
        {35662 * 4, ""},
        {35662 * 4 - 4, "File shorter than its header says, 35661 of 35662 words"},
        {100000, "File shorter than its header says, 25000 of 35662 words"},
        {20000, "File shorter than its header says, 5000 of 35662 words"},
    };
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE(cut.bytes);
        corvex_test::WriteBytes(path,
                                std::vector<uint8_t>(whole.begin(), whole.begin() + cut.bytes));
        const Read r = readAll(path);
        if (*cut.report == 0)
        {
            EXPECT_EQ(r.err, 0);
            EXPECT_TRUE(r.reports.empty());
            ASSERT_EQ(r.names, full.names);
            for (size_t i = 0; i < r.names.size(); i++)
            {
                EXPECT_EQ(r.errs[i], full.errs[i]) << r.names[i];
                EXPECT_TRUE(r.values[i] == full.values[i]) << r.names[i];
            }
        }
        else
        {
            EXPECT_EQ(r.err, SYS_ERROR_FORMAT);
            ASSERT_EQ(r.reports.size(), 1u);
            EXPECT_EQ(r.reports[0].text, cut.report);
            EXPECT_TRUE(r.names.empty());
        }
    }
}
} // namespace test_vdm_anscut
