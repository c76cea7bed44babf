// The record layer of the universal file reader: which files are text or
// binary, delimiters, fixed-width fields and the correction of the values
// per entity of an analysis dataset header.
#include "vdm_sdrcfile.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_sdrcfile
{
void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string word(int32_t v, bool swap)
{
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    if (swap)
        std::swap(s[0], s[3]), std::swap(s[1], s[2]);
    return s;
}

struct FormCase
{
    const char* what;
    std::string bytes;
    int result; // 0 recognised, 2 not a universal file
    int binary, swap;
};

TEST(SDRCFile, RecognisesTheFormFromTheFirstLines)
{
    corvex_test::TempFolder dir("sdrcfile");
    const std::vector<FormCase> cases = {
        {"blank, star and dollar lines first", "\n*comment\n$note\n    -1\n   151\n", 0, 0, 0},
        {"three blanks before the minus", "   -1\n   151\n", 2, 0, 0},
        {"other text first", "hello\n    -1\n", 2, 0, 0},
        {"empty file", "", 2, 0, 0},
        {"binary in this order", "BUN " + word(1, false) + word(0, false) + word(0, false), 0, 1,
         0},
        {"binary in the other order", "BUN " + word(1, true) + word(0, true) + word(0, true), 0, 1,
         1},
        {"binary without its header", "BUN " + word(1, false), 2, 0, 0},
    };
    for (const FormCase& c : cases)
    {
        std::string path = dir.Path("form.unv");
        writeBytes(path, c.bytes);
        vdm_SDRCFile f;
        int r = vdm_SDRCFileOpen(&f, path.c_str());
        EXPECT_EQ(r, c.result) << c.what;
        if (r == 0)
        {
            EXPECT_EQ(f.binary, c.binary) << c.what;
            EXPECT_EQ(f.swap, c.swap) << c.what;
        }
        vdm_SDRCFileClose(&f);
    }
    vdm_SDRCFile f;
    EXPECT_EQ(vdm_SDRCFileOpen(&f, dir.Path("missing.unv").c_str()), 1);
}

TEST(SDRCFile, DelimiterIsFourBlanksMinusOne)
{
    EXPECT_TRUE(vdm_SDRCIsDelimiter("    -1\n"));
    EXPECT_TRUE(vdm_SDRCIsDelimiter("    -1 trailing text\n"));
    EXPECT_FALSE(vdm_SDRCIsDelimiter("   -1\n"));
    EXPECT_FALSE(vdm_SDRCIsDelimiter("     -1\n"));
}

TEST(SDRCFile, RealsWithDExponentsAndSwappedWords)
{
    corvex_test::TempFolder dir("sdrcfile");
    std::string path = dir.Path("reals.unv");
    writeBytes(path, "    -1\n   1.5D+03                 -2.25d-01\n");
    vdm_SDRCFile f;
    ASSERT_EQ(vdm_SDRCFileOpen(&f, path.c_str()), 0);
    char line[VDM_SDRCFILE_LINE + 4];
    int status = 0;
    vdm_SDRCFileReadLine(&f, line, &status);
    double x[3] = {7, 7, 7};
    vdm_SDRCFileReadReals(&f, 3, x, &status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(x[0], 1500.0);
    EXPECT_DOUBLE_EQ(x[1], -0.225);
    EXPECT_DOUBLE_EQ(x[2], 7.0); // nothing there: left as it was
    vdm_SDRCFileReadReals(&f, 1, x, &status);
    EXPECT_EQ(status, 1);
    vdm_SDRCFileClose(&f);

    // every word behind a swapped header is reversed
    std::string bin = "BUN " + word(1, true) + word(0, true) + word(0, true) + word(-7, true);
    double d = 2.5;
    std::string dw(8, '\0');
    std::memcpy(&dw[0], &d, 8);
    std::string rev(dw.rbegin(), dw.rend());
    writeBytes(path, bin + rev);
    ASSERT_EQ(vdm_SDRCFileOpen(&f, path.c_str()), 0);
    int i = 0;
    vdm_SDRCFileReadInts(&f, f.swap, 1, &i, &status);
    EXPECT_EQ(i, -7);
    double back = 0;
    vdm_SDRCFileReadDoubles(&f, f.swap, 1, &back, &status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(back, 2.5);
    vdm_SDRCFileReadInts(&f, f.swap, 1, &i, &status);
    EXPECT_EQ(status, 1);
    vdm_SDRCFileClose(&f);
}

TEST(SDRCFile, TenColumnIntegerFields)
{
    int v = 99;
    vdm_SDRCFieldInt("        12        34\n", 10, &v);
    EXPECT_EQ(v, 34);
    vdm_SDRCFieldInt("        12          \n", 10, &v);
    EXPECT_EQ(v, 0); // blank field
    v = 99;
    vdm_SDRCFieldInt("        12\n", 10, &v);
    EXPECT_EQ(v, 0); // the field begins with the newline
    v = 99;
    vdm_SDRCFieldInt("      12", 10, &v);
    EXPECT_EQ(v, 99); // the line ends before the field
    int w[3] = {5, 5, 5};
    EXPECT_EQ(vdm_SDRCScanInts("         1        -2", 10, 3, w), 2);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], -2);
    EXPECT_EQ(w[2], 5);
}

TEST(SDRCFile, ValuesPerEntityOfAnAnalysisHeader)
{
    struct C
    {
        int type, characteristic, given, expected;
    } cases[] = {
        {2, 2, 6, 3},  // vector with six values: three
        {95, 2, 3, 3}, // the count result type 95 asks for stays
        {94, 1, 4, 4}, // scalar keeps what it says
        {96, 2, 5, 3}, // a count the type does not take: the characteristic decides
        {8, 0, 7, 7},  // no characteristic: untouched
        {8, 6, 2, 8},
    };
    for (const C& c : cases)
        EXPECT_EQ(vdm_SDRCValuesPerEntity(c.type, c.characteristic, c.given), c.expected)
            << c.type << " " << c.characteristic << " " << c.given;
}
} // namespace test_vdm_sdrcfile
