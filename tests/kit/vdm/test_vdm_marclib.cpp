#include "../kit_test_util.h"
#include "test_vdm_marc_fixture.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_marclib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vdmmarclib_test
{
using marcfixture::Model;
using marcfixture::Writer;

struct Lib
{
    vdm_MarcLib* p = vdm_MarcLibBegin();
    std::vector<std::string> files;
    ~Lib()
    {
        vdm_MarcLibEnd(p);
        for (const std::string& f : files)
            std::remove(f.c_str());
    }
    std::string save(const Writer& w, const std::string& name)
    {
        std::string path = marcfixture::tempPath(name);
        EXPECT_TRUE(w.save(path));
        files.push_back(path);
        return path;
    }
    void open(const std::string& path, int conv = 0)
    {
        p->frame.conv = conv;
        vdm_MarcLibOpen(p, 0, path.c_str(), VDM_MARCLIB_TYPE);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        int n = 0;
        vdm_LibraryNumDataset(p->frame.library, &n);
        for (int k = 0; k < n; k++)
        {
            char name[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(p->frame.library, k, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    }
    int index(const std::string& name)
    {
        std::vector<std::string> n = names();
        for (size_t k = 0; k < n.size(); k++)
            if (n[k] == name)
                return (int)k;
        return -1;
    }
    std::vector<float> read(const std::string& name, bool* untouchedAfter = nullptr)
    {
        int k = index(name);
        EXPECT_GE(k, 0) << name;
        if (k < 0)
            return {};
        char nm[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_LibraryInqDataset(p->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
        std::vector<float> v((size_t)lrec * (type == 4 ? 2 : 1) + 8, -7.0f);
        vdm_MarcLibReadDataset(p, k, v.data());
        if (untouchedAfter)
        {
            *untouchedAfter = true;
            for (size_t i = (size_t)lrec * (type == 4 ? 2 : 1); i < v.size(); i++)
                *untouchedAfter = *untouchedAfter && v[i] == -7.0f;
        }
        v.resize((size_t)lrec);
        return v;
    }
};

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += x + " ";
    return s;
}

struct FormCase
{
    int form;
    bool swap;
};

class MarcLibForms : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(MarcLibForms, OpensTheModelAndReadsItsResults)
{
    Writer w(GetParam().form, GetParam().swap);
    Model m;
    marcfixture::writeModel(w, m);
    Lib lib;
    kittest::ReportCapture cap;
    lib.open(lib.save(w, "model"));
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0) << (cap.reports().empty() ? "" : cap.reports()[0].text);
    EXPECT_EQ(lib.p->frame.numnp, 6);
    EXPECT_EQ(lib.p->frame.numel, 2);
    EXPECT_STREQ(lib.p->title, "Plate job");
    std::vector<std::string> names = lib.names();
    SCOPED_TRACE(joined(names));

    // displacements from codes 1 and 2: translations then rotations
    std::vector<float> d = lib.read("D.N:1:1");
    ASSERT_EQ(d.size(), 36u);
    for (int node = 1; node <= 6; node++)
        for (int j = 0; j < 3; j++)
        {
            EXPECT_FLOAT_EQ(d[(node - 1) * 6 + j], marcfixture::nodeValue(node, j) + 1000);
            EXPECT_FLOAT_EQ(d[(node - 1) * 6 + 3 + j],
                            marcfixture::nodeValue(node, j) + 0.25f + 1000);
        }

    // six values per node in the file, three in the dataset: each node
    // keeps its own first three and nothing runs past the last one
    bool untouched = false;
    std::vector<float> v = lib.read("V.[FLUID].N:1:1", &untouched);
    ASSERT_EQ(v.size(), 18u);
    EXPECT_TRUE(untouched);
    for (int node = 1; node <= 6; node++)
        for (int j = 0; j < 3; j++)
            EXPECT_FLOAT_EQ(v[(node - 1) * 3 + j], marcfixture::nodeValue(node, j) + 0.5f + 1000);

    // stress at element nodes: component 1 from code 11, others zero
    std::vector<float> s = lib.read("S.EL:1:1");
    ASSERT_EQ(s.size(), 48u);
    // no fixed matrices: the exact bilinear extrapolation of 2x2 points
    const double a = 1.8660254037844386, b = -0.5, c = 0.1339745962155614;
    const int near[4] = {0, 1, 3, 2};
    for (int e = 1; e <= 2; e++)
        for (int node = 0; node < 4; node++)
        {
            auto pv = [&](int k) { return marcfixture::pointValue(e, near[k % 4], 11) + 1000.0; };
            double want = a * pv(node) + b * pv(node + 1) + b * pv(node + 3) + c * pv(node + 2);
            EXPECT_NEAR(s[((e - 1) * 4 + node) * 6], want, 1e-2) << e << " " << node;
            EXPECT_FLOAT_EQ(s[((e - 1) * 4 + node) * 6 + 1], 0.0f);
        }
}

INSTANTIATE_TEST_SUITE_P(AllForms, MarcLibForms,
                         ::testing::Values(FormCase{1, false}, FormCase{2, false},
                                           FormCase{2, true}, FormCase{3, false},
                                           FormCase{3, true}));
} // namespace vdmmarclib_test
