/*
 * Drives a library manager's text side from the outside: datasets go into one in-memory library,
 * are exported to a temporary file, and are imported into a second, fresh library for comparison.
 * Hand-written damaged files and a file size limit cover the failure side. The listing and the
 * table of contents write to stdout, so those tests capture the stream and match its text.
 * Failures are checked twice, through vdm_LManError and through the last report held by a
 * ReportCapture.
 */
#include "corvex_file_size_limit.h"
#include "kit/kit_test_util.h"
#include "kit/test_lman_fixture.h"
#include "vdm_describe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_lman_text
{
using test_lman_fixture::Lib;

// Owns a path, not an open file: the constructor creates an empty file and closes it, so export
// and import can open it by name. The destructor deletes it, also when an ASSERT leaves the test
// early.
struct TempFile
{
    std::string path;
    TempFile()
    {
        // mkstemp overwrites the six X's in place, so this must be a writable array, and path may
        // be filled in only after the call.
        char name[] = "/tmp/lman_textXXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        path = name;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string text() const
    {
        // Binary mode keeps the bytes as written. A file that cannot be opened yields an empty
        // string, which then fails the comparisons.
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void write(const std::string& t) const
    {
        // Opening truncates the old content, and the stream is flushed and closed on return,
        // before an import reads the path.
        std::ofstream f(path, std::ios::binary);
        f << t;
    }
};

TEST(LManText, ExportImportKeepsNoDataAndAttributes)
{
    Lib a;
    float nodata;
    // All bits set is a NaN pattern, so it is built bytewise rather than from a literal. The
    // export writes such a value as the word nodata.
    std::memset(&nodata, 0xff, 4);
    int idst = a.mem.put("D.N:1", 1, 6, 2, std::vector<float>({1.5f, nodata, -2.f, 0.f, nodata, 3.f}));
    const int three[3] = {7, -8, 123456};
    vdm_DataFunAddAttribute(a.mem.df, idst, "Counts", 3, 1, three);
    vdm_DataFunAddAttribute(a.mem.df, idst, "DataType", 0, 3, "Scalar");
    double dnodata;
    std::memset(&dnodata, 0xff, 8);
    a.mem.put("T.N:1", 1, 2, 4, std::vector<double>({dnodata, 0.25}));
    a.mem.put("ID.N:1", 1, 9, 1, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, -9}));
    TempFile f;
    vdm_LManExport(a.lm, "*", f.path.c_str());
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    std::string text = f.text();
    // Thirteen characters are the ten of the preamble, its newline and the first two letters of
    // FORM, which shows that a block follows the header directly.
    EXPECT_EQ(text.compare(0, 13, "7946 0 447\nFO"), 0);
    EXPECT_NE(text.find("    1.500000e+00  nodata           -2.000000e+00"), std::string::npos);
    EXPECT_NE(text.find("nodata              2.500000e-01\n"), std::string::npos);
    // Integers stand in fields of ten characters, so 123456 is preceded by four spaces. The line
    // under the name holds the attribute's 1 and 3 from the call above, in the opposite order.
    EXPECT_NE(text.find("Counts\n         1         3\n         7        -8    123456\n"),
              std::string::npos);

    Lib b;
    vdm_LManImport(b.lm, f.path.c_str());
    ASSERT_EQ(vdm_LManError(b.lm), 0);
    EXPECT_EQ(test_lman_fixture::contents(a.mem), test_lman_fixture::contents(b.mem));
    int i = b.mem.find("D.N:1");
    ASSERT_GE(i, 0);
    EXPECT_EQ(natlib::attText(b.lib(), i, "DataType"), "Scalar");
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(b.lib(), i, &d);
    int k = 0, n = 0;
    // The search returns an index in k and the number of matches in n. Checking n first matters,
    // because k is used to fetch the attribute.
    vdm_DatasetSearchAttribute(d, "Counts", 1, &k, &n);
    ASSERT_EQ(n, 1);
    vdm_Attribute* att = nullptr;
    vdm_DatasetGetAttribute(d, k, &att);
    int got[3] = {0, 0, 0};
    // The value is written straight into got, which therefore needs room for all three integers of
    // the attribute.
    vdm_AttributeValue(att, got);
    EXPECT_EQ(got[2], 123456);
    EXPECT_EQ(got[1], -8);

    // a pattern matching nothing writes the header alone
    vdm_LManExport(a.lm, "NONE.*", f.path.c_str());
    // The path still held the full export, so an exact match also shows that the file is replaced
    // and not appended to.
    EXPECT_EQ(f.text(), "7946 0 447\n");
}

struct BadFile
{
    const char* what;
    std::string text;
    int code;
    const char* message;
};

// Import stops at the first block it cannot trust; what came before it
// stays.
TEST(LManText, ImportRefusesBadFiles)
{
    // One complete block that must survive in each case: A.N:1 with the values 4 and 5. The last
    // number of its size line is the attribute count, here 0.
    const std::string good = "7946 0 447\nFORM\nA.N:1\n           2         1         2         1"
                             "         0\n         1           2\n         4         5\n";
    // Each text repeats the good block, so the failure comes in the second one. The oversized
    // cases announce far more than they supply, for example 900000000 values with a single one
    // present.
    const BadFile cases[] = {
        {"no preamble", good + "BLOCK\n", SYS_ERROR_FORMAT, "Read preamble"},
        {"values beyond the file",
         good + "FORM\nB.N:1\n   900000000         1 900000000         1         0\n"
                "         1   900000000\n         1\n",
         SYS_ERROR_FORMAT, "Dataset length"},
        {"name beyond its width", good + "FORM\n" + std::string(400, 'N') + "\n", SYS_ERROR_FORMAT,
         "Dataset name"},
        {"attributes beyond the file",
         good + "FORM\nB.N:1\n           1         1         1         1  90000000\n",
         SYS_ERROR_FORMAT, "Attribute count"},
    };
    for (const BadFile& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFile f;
        f.write(c.text);
        Lib b;
        // A new capture for each case keeps back() from returning a report left by the case
        // before.
        kittest::ReportCapture cap;
        vdm_LManImport(b.lm, f.path.c_str());
        EXPECT_EQ(vdm_LManError(b.lm), c.code);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, c.message);
        EXPECT_EQ(b.mem.ints("A.N:1"), std::vector<int>({4, 5}));
        // the refused block defines nothing
        EXPECT_LT(b.mem.find("B.N:1"), 0);
    }
    Lib b;
    kittest::ReportCapture cap;
    vdm_LManImport(b.lm, "/nonexistent/lman.txt");
    EXPECT_EQ(vdm_LManError(b.lm), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "filename= /nonexistent/lman.txt");
}

TEST(LManText, ListPrintsTheEntitiesInRange)
{
    Lib a;
    std::vector<float> v(30);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (float)(i + 1);
    // Values equal their entity numbers (index 9 holds 10), so the printed lines can be checked by
    // eye. Entity 15 is the one exception.
    v[14] = 0.f; // entity 15 all zero
    a.mem.put("D.N:1", 1, 30, 2, v);
    // Parameters 1 and 2 are the first and last entity, both included: 10 to 20 gives 11 lines.
    // With two lines ahead of them that makes 13, entity 10 at got[2] and entity 20 at got[12].
    vdm_LManSetParami(a.lm, 1, 10);
    vdm_LManSetParami(a.lm, 2, 20);
    testing::internal::CaptureStdout();
    vdm_LManList(a.lm, "D.N:1");
    std::string out = testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line))
        got.push_back(line);
    ASSERT_EQ(got.size(), 2u + 11u);
    EXPECT_EQ(got[1], " Dataset: D.N:1");
    EXPECT_EQ(got[2], "      10   1.000e+01");
    EXPECT_EQ(got[12], "      20   2.000e+01");

    // Parameter 0 set to 1 leaves out entities whose values are all zero: 15 disappears while its
    // neighbour 16 is still printed.
    vdm_LManSetParami(a.lm, 0, 1);
    testing::internal::CaptureStdout();
    vdm_LManList(a.lm, "D.N:1");
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("      15 "), std::string::npos);
    EXPECT_NE(out.find("      16 "), std::string::npos);

    Lib e;
    kittest::ReportCapture cap;
    vdm_LManList(e.lm, "*");
    EXPECT_EQ(vdm_LManError(e.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "No datasets");
}
// An export cut by a full disk is reported as a file error.
TEST(LManText, AnExportTheDiskCannotHoldIsAFileError)
{
    Lib a;
    a.mem.put("ID.N:1", 1, 9, 1, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, -9}));
    TempFile f;
    vdm_LManExport(a.lm, "*", f.path.c_str());
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    const size_t whole = f.text().size();
    // With more than 40 bytes, half the size is at least 20, past the 11-byte header, so the cut
    // falls inside the dataset block.
    ASSERT_GT(whole, 40u);
    kittest::ReportCapture cap;
    {
        // The limit lives only in this inner block and is gone before the checks run.
        corvex_test::FileSizeLimit limit(whole / 2);
        vdm_LManExport(a.lm, "*", f.path.c_str());
    }
    EXPECT_EQ(vdm_LManError(a.lm), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().code, SYS_ERROR_FILE);
}

} // namespace test_lman_text

namespace test_lman_text
{
TEST(LManText, TableOfContentsAndLibraryDatasets)
{
    Lib a;
    a.mem.put("D.N:1", 1, 2, 2, std::vector<float>({1.f, 2.f}));
    testing::internal::CaptureStdout();
    vdm_LManTOC(a.lm, "*");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Library Table of Contents\n", 0), 0u) << out;
    EXPECT_NE(out.find("D.N:1"), std::string::npos);

    kittest::ReportCapture cap;
    int idst = -1;
    // The name decides: D.N:2 is refused and leaves no dataset behind, while SEMESH.L:1 is
    // accepted, appended last with all sizes zero, and its index returned in idst.
    vdm_LManMakeLibDataset(a.lm, "D.N:2", &idst);
    EXPECT_EQ(vdm_LManError(a.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Dataset not Library type");
    EXPECT_LT(a.mem.find("D.N:2"), 0);
    vdm_LManMakeLibDataset(a.lm, "SEMESH.L:1", &idst);
    EXPECT_EQ(vdm_LManError(a.lm), 0);
    EXPECT_EQ(idst, a.mem.find("SEMESH.L:1"));
    EXPECT_EQ(natlib::shapes(a.lib()).back(), "SEMESH.L:1 0 0 0 0");
}
} // namespace test_lman_text
