/*
 * Writes small MARC post files with the fixture's Writer, opens them through vdm_MarcLib and
 * compares datasets, attributes and error reports with numbers worked out from the formulas that
 * filled the file. Lib carries the reader: save writes a temporary file, open sets the convention
 * bits and opens it, and read finds a dataset by name and fetches its values. Most result values
 * encode node or element, point, component or code, plus 1000 per increment, so a value from the
 * wrong place shows up as a wrong number. A ReportCapture in scope gathers the reports that the
 * refusal tests examine.
 */
#include "../kit_mesh_counts.h"
#include "../kit_test_util.h"
#include "test_vdm_marc_fixture.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_marclib.h"
#include "vis_connect.h"
#include "vis_extrap.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vut_rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace vdmmarclib_test
{
using marcfixture::Model;
using marcfixture::Writer;

// Owns one reader and the temporary files saved through it. Files are deleted only after the
// reader has ended.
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
    // The path holds the process id and the given name, so test processes don't collide, but two
    // files alive in one process need different names. A failed write is recorded without stopping
    // the test.
    std::string save(const Writer& w, const std::string& name)
    {
        std::string path = marcfixture::tempPath(name);
        EXPECT_TRUE(w.save(path));
        files.push_back(path);
        return path;
    }
    // The convention bits must be in place before the open call, since they decide which datasets
    // are declared and in what type. Errors are not checked here; callers ask vdm_MarcLibError.
    void open(const std::string& path, int conv = 0)
    {
        p->frame.conv = conv;
        vdm_MarcLibOpen(p, 0, path.c_str(), VDM_MARCLIB_TYPE);
    }
    // Lists names in library order, so a position in the result is the dataset index the read
    // calls take.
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
    // Index of the first dataset with exactly this name, or -1, which tests also use to show that
    // a dataset is not offered.
    int index(const std::string& name)
    {
        std::vector<std::string> n = names();
        for (size_t k = 0; k < n.size(); k++)
            if (n[k] == name)
                return (int)k;
        return -1;
    }
    // Reads a dataset into a buffer with spare room at its end. A missing name fails the test and
    // gives an empty vector, so callers check the size before indexing.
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
        // Type 4 values take two floats each. The eight extra floats are filled with -7 and show
        // whether the reader wrote past the declared length.
        std::vector<float> v((size_t)lrec * (type == 4 ? 2 : 1) + 8, -7.0f);
        vdm_MarcLibReadDataset(p, k, v.data());
        if (untouchedAfter)
        {
            *untouchedAfter = true;
            for (size_t i = (size_t)lrec * (type == 4 ? 2 : 1); i < v.size(); i++)
                *untouchedAfter = *untouchedAfter && v[i] == -7.0f;
        }
        // Only the first lrec floats are kept. For a type 4 dataset these are raw halves of
        // doubles, good for comparing two reads but not as numbers.
        v.resize((size_t)lrec);
        return v;
    }
};

// A blank follows each name. Searching this text also matches longer names that contain the one
// sought, so exact checks go through Lib::index.
std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += x + " ";
    return s;
}

// One physical form of the file. Swapping concerns binary words only, so the formatted form 1 is
// run just once.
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
    // The report text is fetched only if there is one, as an error state may come without a
    // report.
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0) << (cap.reports().empty() ? "" : cap.reports()[0].text);
    EXPECT_EQ(lib.p->frame.numnp, 6);
    EXPECT_EQ(lib.p->frame.numel, 2);
    EXPECT_STREQ(lib.p->title, "Plate job");
    std::vector<std::string> names = lib.names();
    SCOPED_TRACE(joined(names));

    // displacements from codes 1 and 2: translations then rotations
    std::vector<float> d = lib.read("D.N:1:1");
    // Six nodes times six components; the file holds these as two separate quantities of three.
    ASSERT_EQ(d.size(), 36u);
    for (int node = 1; node <= 6; node++)
        for (int j = 0; j < 3; j++)
        {
            // For node 2 and j = 1 the translation is 21 + 1000 = 1021 and the matching rotation,
            // from the next quantity in the file, is 1021.25.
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
    // The velocity is the third quantity written, hence the offset of 2 * 0.25 = 0.5.
    for (int node = 1; node <= 6; node++)
        for (int j = 0; j < 3; j++)
            EXPECT_FLOAT_EQ(v[(node - 1) * 3 + j], marcfixture::nodeValue(node, j) + 0.5f + 1000);

    // stress at element nodes: component 1 from code 11, others zero
    std::vector<float> s = lib.read("S.EL:1:1");
    // Two elements times four nodes times six stress components.
    ASSERT_EQ(s.size(), 48u);
    // no fixed matrices: the exact bilinear extrapolation of 2x2 points
    const double a = 1.8660254037844386, b = -0.5, c = 0.1339745962155614;
    // Points run row by row while nodes run around the element, so the third node is nearest point
    // 3 and the fourth nearest point 2.
    const int near[4] = {0, 1, 3, 2};
    for (int e = 1; e <= 2; e++)
        for (int node = 0; node < 4; node++)
        {
            auto pv = [&](int k) { return marcfixture::pointValue(e, near[k % 4], 11) + 1000.0; };
            // The nearest point has weight a, its two neighbours b and the opposite one c,
            // together 1. Node 0 of element 1 has 1111, 1121, 1131 and 1141 at these points, which
            // gives about 1100.02.
            double want = a * pv(node) + b * pv(node + 1) + b * pv(node + 3) + c * pv(node + 2);
            EXPECT_NEAR(s[((e - 1) * 4 + node) * 6], want, 1e-2) << e << " " << node;
            EXPECT_FLOAT_EQ(s[((e - 1) * 4 + node) * 6 + 1], 0.0f);
        }
}

INSTANTIATE_TEST_SUITE_P(AllForms, MarcLibForms,
                         ::testing::Values(FormCase{1, false}, FormCase{2, false},
                                           FormCase{2, true}, FormCase{3, false},
                                           FormCase{3, true}));

// Writes the model in native byte order, as framed binary records unless told otherwise. The file
// belongs to the given Lib and goes when that does.
std::string writeJob(Lib& lib, const Model& m, const std::string& name, int form = 3)
{
    Writer w(form, false);
    marcfixture::writeModel(w, m);
    return lib.save(w, name);
}

// One reader is taken through a row of failures in a fixed order. Most checks look at the latest
// report only, so a call added in between can change what they see.
TEST(MarcLib, RefusalsAndFailuresAreReported)
{
    struct Case
    {
        const char* what;
        int code;
        std::string text;
    };
    Lib lib;
    kittest::ReportCapture cap;
    std::string good = writeJob(lib, Model(), "good");
    Writer junk(1);
    junk.out = "no post file\n";
    std::string bad = lib.save(junk, "junk");
    Model empty;
    empty.withMesh = false;
    std::string nomesh = writeJob(lib, empty, "nomesh");

    // The dataset type is checked before anything is opened: an existing, valid file is refused on
    // its type number alone.
    vdm_MarcLibOpen(lib.p, 0, good.c_str(), 16);
    EXPECT_EQ(cap.reports().back().code, 2);
    EXPECT_EQ(cap.reports().back().text, "type= 16");
    EXPECT_EQ(cap.reports().back().name, "vdm_MarcLibOpen");
    vdm_MarcLibOpen(lib.p, 1, good.c_str(), 27);
    EXPECT_EQ(cap.reports().back().text, "Multiple domains not supported");
    // Neither call above opened the library, so closing it is itself an error.
    vdm_MarcLibClose(lib.p);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    vdm_MarcLibOpen(lib.p, 0, "/nonexistent/job.t16", 27);
    EXPECT_EQ(cap.reports().back().code, 6);
    EXPECT_EQ(cap.reports().back().text, "filename= /nonexistent/job.t16");
    vdm_MarcLibOpen(lib.p, 0, bad.c_str(), 27);
    EXPECT_EQ(cap.reports().back().code, 12);
    // A file that is not recognised leaves the type at 0, and the next open follows without a
    // close.
    EXPECT_EQ(lib.p->frame.type, 0);

    // Here the file is recognised but has no mesh. This failure is followed by a close before the
    // reader is used again.
    vdm_MarcLibOpen(lib.p, 0, nomesh.c_str(), 27);
    EXPECT_EQ(cap.reports().back().text, "No nodes or elements defined");
    vdm_MarcLibClose(lib.p);

    // The block mark is right but no number can be read after it.
    Writer headless(1);
    headless.out = "=beg=XXXXX  no id)\n";
    vdm_MarcLibOpen(lib.p, 0, lib.save(headless, "headless").c_str(), 27);
    ASSERT_GE(cap.reports().size(), 2u);
    // The premature end is the last report but one, since a further report follows it.
    EXPECT_EQ(cap.reports()[cap.reports().size() - 2].text, "Premature EOF");
    vdm_MarcLibClose(lib.p);

    // The result is dropped on purpose: the check after the next open should speak for that open
    // alone.
    vdm_MarcLibError(lib.p);
    lib.open(good);
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    // The library is open by now, so a second open is refused even for the same file.
    vdm_MarcLibOpen(lib.p, 0, good.c_str(), 27);
    EXPECT_EQ(cap.reports().back().text, "Library already open");
    vdm_MarcLibAppend(lib.p, good.c_str(), 27);
    EXPECT_EQ(cap.reports().back().text, "Not supported");
    EXPECT_EQ(cap.reports().back().name, "vdm_MarcLibAppend");
    float dummy[4];
    // A negative index is refused and quoted in the report.
    vdm_MarcLibReadDataset(lib.p, -1, dummy);
    EXPECT_EQ(cap.reports().back().text, "idst= -1");
}

// The dataset list stays after Close, none of it readable, until the next
// open declares it anew: the same datasets, not twice.
TEST(MarcLib, OpenCloseOpenGivesTheSameDatasets)
{
    // With remeshing the list also holds library datasets, which must not be declared twice
    // either.
    for (bool remesh : {false, true})
    {
        SCOPED_TRACE(remesh ? "remeshed" : "one mesh");
        Lib lib;
        Model m;
        m.remesh = remesh;
        std::string path = writeJob(lib, m, "again");
        lib.open(path);
        ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
        std::vector<std::string> first = lib.names();
        ASSERT_FALSE(first.empty());
        std::vector<float> d1 = lib.read("D.N:1:1");
        vdm_MarcLibClose(lib.p);
        EXPECT_EQ(lib.names(), first);
        // The names live in the library object while this count belongs to the open file, so one
        // survives the close and the other drops to 0.
        EXPECT_EQ(lib.p->frame.numdataset, 0);
        kittest::ReportCapture cap;
        float dummy[4];
        // Index 0 is still in the list, but with the count at 0 it is out of range and is reported
        // like any bad index.
        vdm_MarcLibReadDataset(lib.p, 0, dummy);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, "idst= 0");
        vdm_MarcLibError(lib.p);
        lib.open(path);
        ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
        EXPECT_EQ(lib.names(), first);
        // If the second open added to the old list, the list would be longer than this count.
        EXPECT_EQ(lib.p->frame.numdataset, (int)first.size());
        EXPECT_EQ(lib.read("D.N:1:1"), d1);
    }
}

// Combines a deleted element, a wide node record and an unknown block in one file. None of them
// may shift the data that follows.
TEST(MarcLib, ModelBlocksFollowTheirRules)
{
    Lib lib;
    Model m;
    m.deletedAt = 1; // a deleted element first: later ones keep their results
    m.ninth = 14;    // coordinates from values 3, 6 and 9
    m.unknownBlock = true;
    lib.open(writeJob(lib, m, "rules"));
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    // The file holds three element records, of which the deleted one is not counted.
    EXPECT_EQ(lib.p->frame.numel, 2);
    std::vector<float> x = lib.read("X.N");
    ASSERT_EQ(x.size(), 18u);
    EXPECT_FLOAT_EQ(x[3 * 2 + 0], 2.0f); // node 3 at (2, 1, 0) after the shift
    // Node 6 has y = 1, stored as the sixth of its 14 values.
    EXPECT_FLOAT_EQ(x[3 * 5 + 1], 1.0f);
    std::vector<float> s = lib.read("S.[VONMISES].EL:1:1");
    // Two elements of four nodes, one value each; the deleted element has no place in the result.
    ASSERT_EQ(s.size(), 8u);
    // one value per point: every node of element 2 averages nothing from
    // the deleted element's -1 values
    double sum = 0;
    for (int pt = 0; pt < 4; pt++)
        sum += marcfixture::pointValue(2, pt, 17) + 1000.0;
    // Element 2 has 1217, 1227, 1237 and 1247 at its points, mean 1232, so its nodes must lie
    // between 1132 and 1332. Extrapolation goes beyond the range of the points, hence the margin.
    double lo = sum / 4 - 100, hi = sum / 4 + 100;
    for (int k = 4; k < 8; k++)
        EXPECT_TRUE(s[k] > lo && s[k] < hi) << s[k];
}

// Bit 0x200000 replaces the exact extrapolation with rounded fixed weights: 1.5475 for the nearest
// point and -0.1825 for the other three, which still add up to 1.
TEST(MarcLib, FixedMatricesWithTheConventionBit)
{
    Lib lib;
    lib.open(writeJob(lib, Model(), "fixed"), 0x200000);
    std::vector<float> s = lib.read("S.EL:1:1");
    ASSERT_EQ(s.size(), 48u);
    const int p[4] = {0, 1, 3, 2};
    for (int node = 0; node < 4; node++)
    {
        double want = 0;
        for (int k = 0; k < 4; k++)
            want += (k == p[node] ? 1.5475 : -0.1825) *
                    (marcfixture::pointValue(1, k, 11) + 1000.0);
        // Node 0 gives 1111 - 0.1825 * (10 + 20 + 30) = 1100.05, against 1100.02 by the exact
        // weights, so the tolerance of 0.01 tells the two apart.
        EXPECT_NEAR(s[node * 6], want, 1e-2);
    }
}

// The fixture's usual analysis code is 101; with 100 the element results are left out while the
// nodal ones stay, although the file holds both.
TEST(MarcLib, LowAnalysisCodesOfferNoElementResults)
{
    Lib lib;
    Model m;
    m.analysis = 100;
    lib.open(writeJob(lib, m, "low"));
    EXPECT_EQ(lib.index("S.EL:1:1"), -1);
    EXPECT_GE(lib.index("D.N:1:1"), 0);
}

// 2197 slots per element record is the last accepted count. The elements themselves keep four
// nodes and the rest of the record is zero.
TEST(MarcLib, HeaderNodeSlotsAreLimited)
{
    for (int slots : {2197, 2198})
    {
        Lib lib;
        kittest::ReportCapture cap;
        Model m;
        m.slots = slots;
        lib.open(writeJob(lib, m, "slots"));
        // The first report is examined because later ones may follow from it.
        bool refused = !cap.reports().empty() &&
                       cap.reports().front().text == "Maximum element nodes exceeded";
        EXPECT_EQ(refused, slots > 2197) << slots;
        if (slots == 2197)
        {
            EXPECT_EQ(lib.p->frame.numel, 2);
        }
    }
}

// Increment 1 uses the first mesh, and increments 2 and 3 each bring a new one. These two become
// library datasets at the end of the list, each with its own datasets inside.
TEST(MarcLib, RemeshedIncrementsBecomeSubLibraries)
{
    Lib lib;
    kittest::ReportCapture cap;
    Model m;
    m.remesh = true;
    lib.open(writeJob(lib, m, "remesh"));
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    std::vector<std::string> n = lib.names();
    ASSERT_GE(n.size(), 2u);
    EXPECT_EQ(n[n.size() - 2], "REMESH.L:1");
    EXPECT_EQ(n[n.size() - 1], "REMESH.L:2");
    vdm_Dataset* ds = NULL;
    vdm_LibraryGetDataset(lib.p->frame.library, (int)n.size() - 1, &ds);
    int idx[1] = {-1}, found = 0;
    // The increment's time can be read on the library dataset without entering it.
    vdm_DatasetSearchAttribute(ds, "Time", 1, idx, &found);
    EXPECT_EQ(found, 1);
    float dummy[4];
    // A library dataset holds no values, so reading it is refused even though its index is in
    // range.
    vdm_MarcLibReadDataset(lib.p, (int)n.size() - 1, dummy);
    EXPECT_EQ(cap.reports().back().text, "idst= " + std::to_string(n.size() - 1) +
                                             " is a library dataset");
    // the second mesh's own results, entered through the library dataset
    vdm_ReadFrame_LibDataset(lib.p, 1, (int)n.size() - 1);
    // After entering, frame.current points to the reader of that mesh, while lib.p remains the
    // handle for further calls.
    vdm_MarcLib* sub = (vdm_MarcLib*)lib.p->frame.current;
    ASSERT_NE(sub, lib.p);
    EXPECT_EQ(sub->frame.numnp, 6);
    int di = -1, dn = 0;
    vdm_LibrarySearchDataset(sub->frame.library, "D.N:3:1", 1, &di, &dn);
    ASSERT_EQ(dn, 1);
    std::vector<float> d(36, 0.0f);
    // The index comes from the inner library but the call goes to the outer reader, which passes
    // it on to the current one.
    vdm_MarcLibReadDataset(lib.p, di, d.data());
    // Node 1, first component, increment 3: 10 + 3000 = 3010.
    EXPECT_FLOAT_EQ(d[0], marcfixture::nodeValue(1, 0) + 3000);
    vdm_ReadFrame_LibDataset(lib.p, 3, 0);
}

// The top file states three domains and holds no mesh. The domain files are sought in its
// directory, under its name with the domain number in front: 1run.t16 to 3run.t16.
TEST(MarcLib, DomainFilesAreNamedAfterTheTopLevelFile)
{
    std::string dir = marcfixture::tempPath("dom");
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    Lib lib;
    Writer top(3);
    top.header(50100, "");
    top.text("Split job", 70);
    top.header(50200, "Header");
    std::vector<int> h(30, 0);
    h[8] = 3;
    h[9] = 4;
    top.ints(h);
    top.header(50500, "Domains");
    top.ints({3, 0});
    std::string path = dir + "/run.t16";
    ASSERT_TRUE(top.save(path));
    for (int d = 1; d <= 3; d++)
    {
        // Domain 2 is formatted text and the others are framed binary, so the form must be found
        // for each file separately.
        Writer w(d == 2 ? 1 : 3);
        Model m;
        marcfixture::writeModel(w, m);
        ASSERT_TRUE(w.save(dir + "/" + std::to_string(d) + "run.t16"));
        lib.files.push_back(dir + "/" + std::to_string(d) + "run.t16");
    }
    lib.files.push_back(path);
    lib.open(path);
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    EXPECT_EQ(lib.p->frame.numnp, 6); // the same nodes in every domain, once
    // Unlike the nodes, elements are not merged by id: three domains of two elements give six.
    EXPECT_EQ(lib.p->frame.numel, 6);
    std::vector<float> d = lib.read("D.N:1:1");
    ASSERT_EQ(d.size(), 36u);
    // Node 6, third component: 62 + 1000 = 1062.
    EXPECT_FLOAT_EQ(d[6 * 5 + 2], marcfixture::nodeValue(6, 2) + 1000);
    for (const std::string& f : lib.files)
        std::remove(f.c_str());
    // The files are deleted here because the directory must be empty before it can be removed.
    // Clearing the list keeps the destructor from deleting them again.
    lib.files.clear();
    ::rmdir(dir.c_str());

    // The same top file without its domains: the first report must name the first domain file that
    // was looked for.
    Lib missing;
    kittest::ReportCapture cap;
    Writer alone(3);
    alone.out = top.out;
    std::string lone = missing.save(alone, "lone.t16");
    missing.open(lone);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().front().text.rfind("filename= ", 0), 0u);
    EXPECT_NE(cap.reports().front().text.find("1marc_"), std::string::npos);
}

// Progress callback that asks for an abort once the reader reaches stage 2. The void pointer it
// gets is the vdm_MarcLib itself.
void abortWhenDefined(void* reader, void*)
{
    vdm_MarcLib* p = (vdm_MarcLib*)reader;
    if (p->frame.stage == 2)
        p->frame.abortflag = 1;
}

// The request takes effect between libraries: the first mesh is declared in full and the remeshed
// ones never appear. It counts as neither an error nor a lasting state, since the flag is 0 again
// after the open.
TEST(MarcLib, AnAbortEndsOpenAfterTheCurrentLibrary)
{
    Lib lib;
    Model m;
    m.remesh = true;
    std::string path = writeJob(lib, m, "abort");
    lib.p->frame.progfunc = abortWhenDefined;
    lib.open(path);
    EXPECT_EQ(vdm_MarcLibError(lib.p), 0);
    EXPECT_EQ(lib.p->frame.abortflag, 0);
    EXPECT_GE(lib.index("D.N:1:1"), 0);
    EXPECT_EQ(lib.index("REMESH.L:1"), -1);
}

// Post codes carry the layer in their thousands: 2011 is code 11 in layer 2.
TEST(MarcLib, LayeredPostCodesGiveSections)
{
    {
        Lib lib;
        Model m;
        m.codes = {11, 1011, 2011, 3011}; // layers 0 to 3: three sections
        // Bit 0x800 gives results at the integration points, so the values can be compared without
        // extrapolation.
        lib.open(writeJob(lib, m, "layers"), 0x800);
        ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
        SCOPED_TRACE(joined(lib.names()));
        int k = lib.index("S.EIP:1:1");
        ASSERT_GE(k, 0);
        vdm_Dataset* ds = NULL;
        vdm_LibraryGetDataset(lib.p->frame.library, k, &ds);
        int idx[1] = {-1}, found = 0;
        vdm_DatasetSearchAttribute(ds, "Link.Section", 1, idx, &found);
        ASSERT_EQ(found, 1);
        std::vector<float> v = lib.read("S.EIP:1:1");
        // 2 elements x 4 points x 3 sections x 6 components
        ASSERT_EQ(v.size(), 144u);
        for (int e = 1; e <= 2; e++)
            for (int sec = 0; sec < 3; sec++)
                for (int pt = 0; pt < 4; pt++)
                {
                    // Points vary fastest after the components, then sections, then elements.
                    // Element 2, third section, point 1 starts at ((3 + 2) * 4 + 1) * 6 = 126 and
                    // holds 1221.75.
                    size_t at = (size_t)(((e - 1) * 3 + sec) * 4 + pt) * 6;
                    EXPECT_FLOAT_EQ(v[at],
                                    marcfixture::pointValue(e, pt, (sec + 1) * 1000 + 11) + 1000)
                        << e << " " << sec << " " << pt;
                }
        // One integer word per element, fetched through the float reader; the bits are copied out
        // below, not converted.
        std::vector<float> words = lib.read(lib.names()[(size_t)lib.index("ELEM.SECT.E:1")]);
        ASSERT_EQ(words.size(), 2u);
        int w0;
        std::memcpy(&w0, &words[0], 4);
        // The low 24 bits of the word hold the number of sections.
        EXPECT_EQ(w0 & 0xffffff, 3);
    }
    {
        Lib lib;
        Model m;
        m.codes = {11, 1011}; // layers 0 and 1: plain
        lib.open(writeJob(lib, m, "twolayers"));
        int k = lib.index("S.EL:1:1");
        ASSERT_GE(k, 0);
        vdm_Dataset* ds = NULL;
        vdm_LibraryGetDataset(lib.p->frame.library, k, &ds);
        int idx[1] = {-1}, found = 0;
        vdm_DatasetSearchAttribute(ds, "Link.Section", 1, idx, &found);
        EXPECT_EQ(found, 0);
        // The length has no factor for sections: 2 elements times 4 nodes times 6 components.
        EXPECT_EQ(lib.read("S.EL:1:1").size(), 48u);
    }
}

// Gives an attribute as text so that strings and numbers compare alike: 0.5 becomes "0.5". A
// missing dataset and a missing attribute return different marks, which keeps the two failures
// apart.
std::string attText(Lib& lib, const std::string& name, const char* att)
{
    int k = lib.index(name);
    if (k < 0)
        return "<no dataset>";
    vdm_Dataset* ds = NULL;
    vdm_LibraryGetDataset(lib.p->frame.library, k, &ds);
    int idx[1] = {-1}, found = 0;
    vdm_DatasetSearchAttribute(ds, att, 1, idx, &found);
    if (found < 1)
        return "<none>";
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(ds, idx[0], &a);
    char text[256] = "";
    char an[64];
    int len = 0, type = 0;
    vdm_AttributeInq(a, an, &len, &type);
    // Type 3 is text; other types are read as a float.
    if (type == 3)
        vdm_AttributeString(a, text);
    else
    {
        float f = 0;
        vdm_AttributeFloat(a, &f);
        std::snprintf(text, sizeof text, "%g", (double)f);
    }
    return text;
}

// The file holds all real values of the temperature first and then all imaginary ones, here the
// same numbers negated. Without further bits this gives two linked datasets, and with 0x100000 a
// single one of pairs.
TEST(MarcLib, ComplexNodalQuantitiesAsTwoDatasetsOrOne)
{
    Model m;
    m.tempKind = 4;
    {
        Lib lib;
        lib.open(writeJob(lib, m, "cplx2"));
        ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
        SCOPED_TRACE(joined(lib.names()));
        std::vector<float> re = lib.read("TEMP.N:1:1");
        std::vector<float> im = lib.read("TEMP.I.N:1:1");
        ASSERT_EQ(re.size(), 6u);
        ASSERT_EQ(im.size(), 6u);
        for (int n = 1; n <= 6; n++)
        {
            EXPECT_FLOAT_EQ(re[(size_t)n - 1], marcfixture::nodeValue(n, 0));
            EXPECT_FLOAT_EQ(im[(size_t)n - 1], -marcfixture::nodeValue(n, 0));
        }
        EXPECT_EQ(attText(lib, "TEMP.N:1:1", "Complex"), "Real");
        EXPECT_EQ(attText(lib, "TEMP.N:1:1", "Link.Complex"), "TEMP.I.N:1:1");
        // the displacement after it is read from its own place still
        EXPECT_FLOAT_EQ(lib.read("D.N:1:1")[0], marcfixture::nodeValue(1, 0) + 1000);
    }
    {
        Lib lib;
        lib.open(writeJob(lib, m, "cplx1"), 0x100000);
        SCOPED_TRACE(joined(lib.names()));
        EXPECT_EQ(lib.index("TEMP.I.N:1:1"), -1);
        std::vector<float> both = lib.read("TEMP.N:1:1");
        // The length counts complex values, not floats, so this read returns six floats, half of
        // the data. The pairs are fetched again below into room for twelve.
        ASSERT_EQ(both.size(), 6u);
        int k = lib.index("TEMP.N:1:1");
        std::vector<float> pairs(12, 0.0f);
        vdm_MarcLibReadDataset(lib.p, k, pairs.data());
        for (int n = 1; n <= 6; n++)
        {
            EXPECT_FLOAT_EQ(pairs[2 * ((size_t)n - 1)], marcfixture::nodeValue(n, 0));
            EXPECT_FLOAT_EQ(pairs[2 * ((size_t)n - 1) + 1], -marcfixture::nodeValue(n, 0));
        }
    }
}

// Codes 51 and 61 are the real and imaginary part of one stress component. They are linked as two
// datasets by default and interleaved in one with 0x100000.
TEST(MarcLib, HarmonicStressPartsAreLinkedOrMerged)
{
    Model m;
    m.codes = {51, 61};
    {
        Lib lib;
        lib.open(writeJob(lib, m, "harm2"));
        SCOPED_TRACE(joined(lib.names()));
        EXPECT_EQ(attText(lib, "S.[HARMONIC].EL:1:1", "Complex"), "Real");
        EXPECT_EQ(attText(lib, "S.[HARMONIC].EL:1:1", "Link.Complex"), "S.[HARMONIC].I.EL:1:1");
        EXPECT_EQ(attText(lib, "S.[HARMONIC].I.EL:1:1", "Complex"), "Imaginary");
    }
    {
        Lib lib;
        lib.open(writeJob(lib, m, "harm1"), 0x100000 | 0x800);
        SCOPED_TRACE(joined(lib.names()));
        EXPECT_EQ(lib.index("S.[HARMONIC].I.EIP:1:1"), -1);
        int k = lib.index("S.[HARMONIC].EIP:1:1");
        ASSERT_GE(k, 0);
        // Room for 48 complex values and eight guard floats after them.
        std::vector<float> v(2 * 48 + 8, -7.0f);
        vdm_MarcLibReadDataset(lib.p, k, v.data());
        // element 1, point 0, first component: real then imaginary part
        EXPECT_FLOAT_EQ(v[0], marcfixture::pointValue(1, 0, 51) + 1000);
        // The real part is 1151 and the imaginary part right after it 1161.
        EXPECT_FLOAT_EQ(v[1], marcfixture::pointValue(1, 0, 61) + 1000);
        // The first guard float must still hold its filler, so no more than 96 floats were
        // written.
        EXPECT_FLOAT_EQ(v[2 * 48], -7.0f);
    }
}

// The kind of increment decides how the values block, here 0.5, 2 and 3, is read: as a time, a
// load factor, or a frequency with a generalized mass.
TEST(MarcLib, IncrementKindsGiveTheirAttributes)
{
    struct Case
    {
        int kindCode;
        const char* att;
        const char* value;
    };
    const Case cases[] = {{0, "Time", "0.5"}, {2, "LoadFactor", "2"}, {1, "Frequency", "2"},
                          {1, "GeneralizedMass", "3"}, {3, "Frequency", "2"}};
    for (const Case& c : cases)
    {
        Lib lib;
        Model m;
        m.kindCode = c.kindCode;
        lib.open(writeJob(lib, m, "kinds"));
        EXPECT_EQ(attText(lib, "D.N:1:1", c.att), c.value) << c.kindCode << " " << c.att;
    }
}

// A code the reader has no name for still gives a dataset named by its number. Negative codes are
// user variables and lose their sign in the name.
TEST(MarcLib, UnknownPostCodesAndUserVariablesKeepTheirNumbers)
{
    Lib lib;
    Model m;
    m.codes = {700, -3};
    lib.open(writeJob(lib, m, "unknown"));
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    std::string all = joined(lib.names());
    EXPECT_NE(all.find("PostCode700"), std::string::npos) << all;
    EXPECT_NE(all.find("UserVariable3"), std::string::npos) << all;
}

// The three bodies are the sheet of both elements, a die of segments and a punch of one facet.
// Their data per increment become histories, with one dataset per body and quantity.
TEST(MarcLib, ContactBodiesGivePairsSurfacesAndHistories)
{
    Lib lib;
    kittest::ReportCapture cap;
    Model m;
    m.contact = true;
    m.increments = 4;
    lib.open(writeJob(lib, m, "contact"));
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0) << (cap.reports().empty() ? "" : cap.reports()[0].text);
    // The message is only evaluated when the check fails, and then there is at least one report to
    // quote.
    EXPECT_TRUE(cap.reports().empty()) << cap.reports()[0].name << " " << cap.reports()[0].text;
    std::string all = joined(lib.names());
    SCOPED_TRACE(all);
    // three bodies, four increments: histories of four values
    std::vector<float> x = lib.read("HIST.X.CPR:2");
    ASSERT_EQ(x.size(), 12u);
    for (int i = 0; i < 4; i++)
    {
        // The fixture puts the increment number in the first coordinate and the body number in the
        // second.
        EXPECT_FLOAT_EQ(x[3 * i], (float)(i + 1));
        EXPECT_FLOAT_EQ(x[3 * i + 1], 2.0f);
    }
    std::vector<float> f = lib.read("HIST.FORCE.CPR:3");
    // Body 3 has the force 100 * 3.
    EXPECT_FLOAT_EQ(f[0], 300.0f);
    std::vector<float> d = lib.read("HIST.D.CPR:1");
    // Entry 9 is the first component of the fourth increment: 0.5 * 4 = 2.
    EXPECT_FLOAT_EQ(d[9], 2.0f);
    std::vector<float> r = lib.read("HIST.ROT_ANG.CPR:1");
    ASSERT_EQ(r.size(), 12u);
    for (float a : r)
        EXPECT_FLOAT_EQ(a, 0.0f);
    std::vector<float> t = lib.read("HIST.TIME.T");
    // One time per increment, shared by the histories; the last is 0.5 * 4 = 2.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_FLOAT_EQ(t[3], 2.0f);
    EXPECT_NE(all.find("CONT.T:1"), std::string::npos);
    // the sheet of two quadrilaterals in a planar mesh: its six free edges
    std::string mast;
    // Only the start and the ending ":1" of the name are fixed here; the part between them is left
    // open.
    for (const std::string& n : lib.names())
        if (n.rfind("CONT.MAST", 0) == 0 && n.size() > 2 && n.substr(n.size() - 2) == ":1")
            mast = n;
    ASSERT_FALSE(mast.empty());
    // Two quadrilaterals have eight edges, and the shared one counts twice and is not free. Six
    // remain, with two nodes each.
    EXPECT_EQ(lib.read(mast).size(), 12u) << mast;
    EXPECT_NE(all.find("CONT.T:3"), std::string::npos);

    // the segment body's second patch numbers its points after the first's
    std::vector<float> segs = lib.read("ASURF.SEGS.T:1");
    // Both patches call their points 7 and 8 in the file, so keeping those ids would join the two
    // segments.
    ASSERT_GE(segs.size(), 4u);
    int ix[4];
    // The index values are integers fetched as floats, so their bits are copied unchanged.
    std::memcpy(ix, segs.data(), sizeof ix);
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(ix[1], 2);
    EXPECT_EQ(ix[2], 3);
    EXPECT_EQ(ix[3], 4);
    std::vector<float> pts = lib.read("ASURF.PNTS.T:1");
    // Four points with three coordinates each, although the file gives only two per point.
    ASSERT_GE(pts.size(), 12u);
}

// Built block by block, because the fixture's Model has no link elements, sets or node systems.
TEST(MarcLib, LinksSetsSystemsAndModelTexts)
{
    Writer w(1);
    w.header(50100, "");
    w.text("Links", 70);
    w.header(50200, "Header");
    std::vector<int> h(30, 0);
    h[1] = 4;
    h[2] = 2;
    h[8] = 3;
    h[9] = 4;
    h[12] = 1;
    h[13] = 9;
    w.ints(h);
    w.header(50700, "Elements");
    w.ints({1, 97, 4, 11, 12, 13, 14}); // a two-node line of its first and fourth node
    w.ints({2, 3, 4, 11, 12, 13, 14});
    w.header(50800, "Nodes");
    for (int id = 11; id <= 14; id++)
    {
        w.ints({id});
        w.floats({(float)id, 0.0f, 0.0f});
    }
    w.header(51000, "Node systems");
    w.ints({0, 1000, 0, 0});
    w.header(51200, "Systems");
    w.floats({0, 1, 0, -1, 0, 0, 0, 0, 1});
    w.header(51301, "Sets");
    w.ints({3});
    // The writer pads names to 32 characters, so this name and the later "Left" are the same text
    // in the file.
    w.text("Left    ", 32);
    w.ints({1, 0});
    w.ints({1});
    w.text("Tips", 32);
    // Two members, of nodes this time; the sets called Left have 0 in the second place and list
    // elements.
    w.ints({2, 1});
    w.ints({11, 14});
    w.text("Left", 32); // the same set again: its members join it
    w.ints({1, 0});
    w.ints({2});
    Lib lib;
    lib.open(lib.save(w, "links"));
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    std::string all = joined(lib.names());
    SCOPED_TRACE(all);
    EXPECT_EQ(lib.p->frame.numel, 2);
    std::vector<float> conn = lib.read("ELEM.NODE.EL");
    ASSERT_EQ(conn.size(), 6u); // 2 nodes of the line, 4 of the quadrilateral
    int ix[2];
    std::memcpy(ix, conn.data(), sizeof ix);
    // Node ids 11 to 14 become mesh nodes 1 to 4, so the line runs from 1 to 4.
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(ix[1], 4);
    EXPECT_NE(all.find("SET.ELEM.T:1"), std::string::npos);
    EXPECT_NE(all.find("SET.NODE.T:1"), std::string::npos);
    EXPECT_EQ(all.find("SET.ELEM.T:2"), std::string::npos);
    EXPECT_EQ(lib.read("SET.ELEM.T:1").size(), 2u); // both listings of "Left"
    EXPECT_NE(all.find("CSYS.T"), std::string::npos);
    std::vector<float> ints = lib.read("PARAMETER.INT.T");
    ASSERT_GE(ints.size(), 14u);
    int v[14];
    std::memcpy(v, ints.data(), sizeof v);
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[1], 2);
    // the library's further model integers, which nothing in the file sets
    EXPECT_EQ(v[8], -1);
    EXPECT_EQ(v[9], -1);
    EXPECT_EQ(v[11], -1);
    // The same number that the open calls take as library type.
    EXPECT_EQ(v[13], 27);
    std::vector<float> hol = lib.read("PARAMETER.HOL.T");
    ASSERT_GE(hol.size() * 4, 112u);
    const char* text = (const char*)hol.data();
    EXPECT_EQ(std::string(text, 5), "Links");
    // The text parameters sit at fixed byte offsets: the title at 0, the program at 80 and the
    // file's revision at 96.
    EXPECT_EQ(std::string(text + 80, 4), "MARC");
    EXPECT_EQ(std::string(text + 96, 1), "9");
}

// Codes 691 to 696 are two direction vectors per point, from which the reader forms a rotation.
// Element 1 has the unit axes and element 2 has only zeros.
TEST(MarcLib, RotationAnglesFromDirectionVectors)
{
    Lib lib;
    Model m;
    m.codes = {11, 691, 692, 693, 694, 695, 696};
    lib.open(writeJob(lib, m, "rotang"), 0x800);
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    SCOPED_TRACE(joined(lib.names()));
    std::vector<float> r = lib.read("ROT_ANG.EIP:1:1");
    ASSERT_EQ(r.size(), 24u); // 2 elements x 4 points x 3 angles
    for (int k = 0; k < 12; k++)
        EXPECT_NEAR(r[(size_t)k], 0.0f, 1e-4) << k; // identity
    double zero[9] = {0}, v[3];
    // What zero directions give is taken from the kit's own conversion, so the test requires
    // agreement with it and no particular angle. The result is in radians and the dataset in
    // degrees.
    vut_rotMatToVec(zero, v);
    for (int k = 12; k < 24; k++)
        EXPECT_NEAR(r[(size_t)k], (float)(v[k % 3] * 180.0 / M_PI), 1e-4) << k;
    // Stresses point to the angles of their own location: element nodes here, not integration
    // points.
    EXPECT_EQ(attText(lib, "S.EL:1:1", "Link.RotAng"), "ROT_ANG.EL:1:1");

    // Without direction codes there are no angles, and the link must be absent.
    Lib plain;
    plain.open(writeJob(plain, Model(), "norot"));
    EXPECT_EQ(attText(plain, "S.EL:1:1", "Link.RotAng"), "<none>");
}

// In this revision a layout block gives the order of the values. The fixture writes them reversed,
// so a reader that ignored the layout would find 1117 in place of 1111 at the first point.
TEST(MarcLib, RevisionThirteenValuesFollowTheirTypeLayout)
{
    Lib lib;
    Model m;
    m.revision = 13;
    lib.open(writeJob(lib, m, "rev13"), 0x800);
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    SCOPED_TRACE(joined(lib.names()));
    std::vector<float> s = lib.read("S.EIP:1:1");
    ASSERT_EQ(s.size(), 48u);
    for (int e = 1; e <= 2; e++)
        for (int pt = 0; pt < 4; pt++)
            EXPECT_FLOAT_EQ(s[(size_t)(((e - 1) * 4 + pt) * 6)],
                            marcfixture::pointValue(e, pt, 11) + 1000);
    std::vector<float> vm = lib.read("S.[VONMISES].EIP:1:1");
    ASSERT_EQ(vm.size(), 8u);
    // Element 2, point 1: 200 + 10 + 17 + 1000 = 1227.
    EXPECT_FLOAT_EQ(vm[5], marcfixture::pointValue(2, 1, 17) + 1000);
}

// Bit 0x10 makes the coordinates doubles, so they are read into a buffer of doubles here and not
// through Lib::read, which returns floats.
TEST(MarcLib, DoubleCoordinatesWithTheConventionBit)
{
    Lib lib;
    lib.open(writeJob(lib, Model(), "dbl"), 0x10);
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    int k = lib.index("X.N");
    ASSERT_GE(k, 0);
    std::vector<double> x(18, -1.0);
    vdm_MarcLibReadDataset(lib.p, k, x.data());
    EXPECT_DOUBLE_EQ(x[3 * 2 + 0], 2.0); // node 3 at (2, 0, 0)
    EXPECT_DOUBLE_EQ(x[3 * 5 + 1], 1.0); // node 6 at (2, 1, 0)
}

// The fixed four-point weights can't be applied to two points, so all nodes of the element take
// the plain mean: (111 + 121) / 2 + 1000 = 1116 for element 1.
TEST(MarcLib, TooFewPointsGiveEveryNodeTheAverage)
{
    Lib lib;
    Model m;
    m.points = 2; // the quadrilateral's rule has four
    lib.open(writeJob(lib, m, "fewpoints"), 0x200000);
    ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
    std::vector<float> s = lib.read("S.EL:1:1");
    ASSERT_EQ(s.size(), 48u);
    for (int e = 1; e <= 2; e++)
    {
        float avg = (marcfixture::pointValue(e, 0, 11) + marcfixture::pointValue(e, 1, 11)) / 2 +
                    1000;
        for (int node = 0; node < 4; node++)
            EXPECT_FLOAT_EQ(s[(size_t)(((e - 1) * 4 + node) * 6)], avg);
    }
}

// One element of a MARC type together with the kit's shape and node counts for it, and the number
// of integration points in the file.
struct ShapeCase
{
    const char* what;
    int type, shape, maxi, maxj, maxk, points;
    std::vector<int> order; // kit slot of each file point, empty: the same
};

// Element-node stress of one element of each shape equals the kit's
// points-to-nodes matrix applied to the file's points in kit order.
TEST(MarcLib, EveryShapeIsExtrapolatedByTheKitMatrix)
{
    const ShapeCase cases[] = {
        {"tetrahedron of 10 nodes", 127, SYS_SHAPE_TETRAHEDRON, 3, 0, 0, 4, {3, 0, 1, 2}},
        {"wedge of 6 nodes", 136, SYS_SHAPE_PENTAHEDRON, 2, 0, 0, 6, {1, 2, 0, 4, 5, 3}},
        {"hexahedron of 20 nodes", 21, SYS_SHAPE_HEXAHEDRON, 3, 0, 0, 27, {}},
        {"quadratic triangle, 7 points",
         196,
         SYS_SHAPE_TRIANGLE,
         3,
         0,
         0,
         7,
         {0, 6, 4, 5, 3, 1, 2}},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        int nn = 0;
        vis_ElemNodeNum(c.shape, c.maxi, c.maxj, c.maxk, &nn);
        ASSERT_GT(nn, 0);
        std::vector<double> xyz((size_t)nn * 3);
        // The nodes are placed at the natural coordinates of the shape, so the element is its own
        // reference element with its nodes numbered in kit order.
        vis_ElemNatCoords(c.shape, c.maxi, c.maxj, c.maxk, (double(*)[3])xyz.data());
        Model m;
        m.soloType = c.type;
        m.points = c.points;
        // The element record must have a slot for each node of the shape.
        m.slots = nn;
        m.nodeIds.clear();
        for (int k = 0; k < nn; k++)
        {
            m.nodeIds.push_back(k + 1);
            m.soloXyz.push_back({(float)xyz[(size_t)k * 3], (float)xyz[(size_t)k * 3 + 1],
                                 (float)xyz[(size_t)k * 3 + 2]});
        }
        Lib lib;
        kittest::ReportCapture cap;
        lib.open(writeJob(lib, m, std::string("shape") + std::to_string(c.type)));
        ASSERT_EQ(vdm_MarcLibError(lib.p), 0);
        std::vector<float> s = lib.read("S.EL:1:1");
        ASSERT_EQ(s.size(), (size_t)nn * 6);

        // Sized for the longer row of 64 weights per node; surface matrices use only 16 of them.
        std::vector<double> E((size_t)nn * 64, 0.0);
        // Starts as a failure, so a call that sets nothing is noticed.
        int err = 1;
        if (c.shape == SYS_SHAPE_TRIANGLE)
            vis_SurfGaussExtrap(1, c.points, c.shape, c.maxi, c.maxj, E.data(), &err);
        else
            vis_SolidGaussExtrap(c.points, c.shape, c.maxi, c.maxj, c.maxk, E.data(), &err);
        ASSERT_EQ(err, 0);
        // Distance between the rows of two nodes in E. It depends on the routine that filled the
        // matrix and not on the number of points.
        const int len = c.shape == SYS_SHAPE_TRIANGLE ? 16 : 64;
        std::vector<double> pt((size_t)c.points);
        // Sorts the file's points into kit slots. For the tetrahedron, file point 0 with value
        // 1111 goes to slot 3 and point 1 with 1121 to slot 0.
        for (int j = 0; j < c.points; j++)
            pt[(size_t)(c.order.empty() ? j : c.order[(size_t)j])] =
                marcfixture::pointValue(1, j, 11) + 1000.0;
        double lo = 1e30, hi = -1e30;
        for (int node = 0; node < nn; node++)
        {
            double want = 0;
            for (int k = 0; k < c.points; k++)
                want += E[(size_t)node * len + k] * pt[(size_t)k];
            // The tolerance is relative, about 1.1 for a value near 1111.
            EXPECT_NEAR(s[(size_t)node * 6], want, 1e-3 * std::fabs(want)) << node;
            EXPECT_FLOAT_EQ(s[(size_t)node * 6 + 1], 0.0f);
            lo = std::min(lo, want);
            hi = std::max(hi, want);
        }
        // not the average of the points at every node
        EXPECT_GT(hi - lo, 1.0);
        // the points themselves come through unchanged
        if (lib.index("S.EIP:1:1") < 0)
            continue;
        std::vector<float> g = lib.read("S.EIP:1:1");
        // Integration point results keep the order of the file, so no reordering applies here.
        for (int j = 0; j < c.points && (size_t)j * 6 < g.size(); j++)
            EXPECT_FLOAT_EQ(g[(size_t)j * 6], marcfixture::pointValue(1, j, 11) + 1000.0f);
    }
}

// A count in the header that would overrun a buffer must stop the read before any node is taken
// over.
TEST(MarcLib, CountsBeyondTheBuffersAreFormatErrors)
{
    Lib lib;
    kittest::ReportCapture cap;
    Model m;
    m.ninth = 15; // more coordinate values per node than a node record holds
    lib.open(writeJob(lib, m, "wide"));
    // The report may be followed by others, so all of them are searched.
    bool format = false;
    for (const kittest::Report& r : cap.reports())
        format = format || (r.code == 12 && r.text == "Corrupt file detected");
    EXPECT_TRUE(format);
    EXPECT_EQ(lib.p->frame.numnp, 0);
}

// The record is well formed, but its type needs more nodes than it lists. The report names the
// element by its id in the file, 5, and not by its position.
TEST(MarcLib, AnElementWithTooFewNodesIsAnUndefinedConnection)
{
    Writer w(3);
    w.header(50100, "");
    w.text("Short", 70);
    w.header(50200, "Header");
    std::vector<int> h(30, 0);
    h[1] = 4;
    h[2] = 1;
    h[8] = 3;
    h[9] = 4;
    w.ints(h);
    w.header(50700, "Elements");
    w.ints({5, 7, 4, 1, 2, 3, 4}); // a hexahedron given four nodes
    w.header(50800, "Nodes");
    for (int id = 1; id <= 4; id++)
    {
        w.ints({id});
        w.floats({(float)id, 0.0f, 0.0f});
    }
    Lib lib;
    kittest::ReportCapture cap;
    lib.open(lib.save(w, "short"));
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text,
              "Undefined element connection, element= 5, index= 1, node= 0");
}
} // namespace vdmmarclib_test

namespace vdmmarclib_later_test
{
using marcfixture::Model;
using marcfixture::Writer;
using vdmmarclib_test::Lib;

/* an integer dataset as the library gives it, with its declared length */
std::vector<int> ints(Lib& lib, const char* name, int64_t* lrec)
{
    int k = lib.index(name);
    EXPECT_GE(k, 0) << name;
    if (k < 0)
        return {};
    char nm[256];
    int nrow, ncol, type;
    vdm_LibraryInqDataset(lib.p->frame.library, k, nm, lrec, &nrow, &ncol, &type);
    std::vector<int> v((size_t)*lrec, -7);
    vdm_MarcLibReadDataset(lib.p, k, v.data());
    return v;
}

// The mesh is built when first asked for: what its datasets declared at
// Open must be what it holds then, whether results were read before or not.
TEST(MarcLibLater, MeshBuiltWhenAskedHoldsWhatItsDatasetsDeclared)
{
    for (int form : {1, 2, 3})
        for (int conv : {0, 0x10})
        {
            SCOPED_TRACE(testing::Message() << "form " << form << " conv " << conv);
            Writer w(form, false);
            Model m;
            m.deletedAt = 1; // a deleted element holds no place in the mesh
            // The nodes come in another order than their ids, so an id used as a mesh index gives
            // a wrong result.
            m.nodeIds = {4, 5, 6, 1, 2, 3};
            marcfixture::writeModel(w, m);
            // Two readers share one file. It belongs to first, which is destroyed after later, so
            // both readers have ended when it is deleted.
            Lib first, later;
            kittest::ReportCapture cap;
            const std::string path = first.save(w, "later");
            first.open(path, conv);
            later.open(path, conv);
            ASSERT_EQ(vdm_MarcLibError(first.p), 0) << cap.reports().back().text;
            ASSERT_EQ(vdm_MarcLibError(later.p), 0);

            // Results are read before any mesh dataset here, while the other reader starts with
            // the coordinates.
            std::vector<float> d = first.read("D.N:1:1");
            int64_t lconn = 0, lshape = 0;
            std::vector<int> conn = ints(first, "ELEM.NODE.EL", &lconn);
            std::vector<int> shape = ints(first, "ELEM.SHAP.E", &lshape);
            std::vector<float> x = first.read("X.N");
            // Reading the same result again once the mesh has been asked for must change nothing.
            EXPECT_EQ(first.read("D.N:1:1"), d);
            EXPECT_EQ(vdm_MarcLibError(first.p), 0);
            // node ids 1..6 are mesh nodes 4, 5, 6, 1, 2, 3
            EXPECT_EQ(conn, (std::vector<int>{4, 5, 2, 1, 5, 6, 3, 2}));
            EXPECT_EQ(shape, (std::vector<int>{SYS_SHAPE_QUADRILATERAL, SYS_SHAPE_QUADRILATERAL}));
            vis_Connect* c = nullptr;
            vdm_MarcLibGetConnect(first.p, &c);
            ASSERT_NE(c, nullptr);
            // Counted from the built mesh itself, to be held against the lengths the datasets
            // declared at open.
            const auto [nn, ne, lng] = kittest::MeshCounts(c);
            EXPECT_EQ(nn, 6);
            EXPECT_EQ(ne, 2);
            EXPECT_EQ(lconn, lng);
            EXPECT_EQ(lshape, ne);

            // the other order gives the same values
            EXPECT_EQ(later.read("X.N"), x);
            EXPECT_EQ(later.read("D.N:1:1"), d);
            // Six nodes times six components; the first value belongs to id 4 and is 40 + 1000 =
            // 1040.
            ASSERT_EQ(d.size(), 36u);
            // mesh node 1 is node id 4
            EXPECT_FLOAT_EQ(d[0], marcfixture::nodeValue(4, 0) + 1000);
        }
}
} // namespace vdmmarclib_later_test
