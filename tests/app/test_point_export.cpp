// The DXF and IGES point writers: DXF files read back by an outside reader
// (ezdxf), IGES files checked line by line against the fixed columns, the
// shortened Hollerith fields, coordinates that outgrow fixed notation, and
// every failure (blank path, no points, unknown mode, a folder that is not
// there, a full disk) answered false.
#include <gtest/gtest.h>

#include "NGExportDXF.h"
#include "NGExportIGES.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace test_point_export
{

// Reads in binary so that bytes compare as they stand in the file. A file that cannot be opened
// gives an empty string, the same answer as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// getline drops the line feed and adds no empty line after a final one, so "a\nb" and "a\nb\n"
// both give two lines. Whether a file ends in a line feed must therefore be checked on the whole
// text.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

using corvex_test::Exists;

using corvex_test::Capture;

// Starts a Python process on each call and judges by its exit status. It uses the same interpreter
// path as ReadWithEzdxf, so a yes here holds for the read as well.
bool HaveEzdxf()
{
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// Has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so inside a
// helper function they would leave only the helper and the test would run on. With CI set a
// missing ezdxf is a failure, elsewhere a skip.
#define REQUIRE_EZDXF()                                                                            \
    do                                                                                             \
    {                                                                                              \
        if (!HaveEzdxf())                                                                          \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "python3-ezdxf is missing (scripts/install-deps.sh installs it)";        \
            GTEST_SKIP() << "python3-ezdxf is missing";                                            \
        }                                                                                          \
    } while (0)

// One line per entity of the model space, as ezdxf reads the file:
// "POINT x y z layer" or "POLYLINE n x y z x y z ...".
std::string ReadWithEzdxf(const std::string& path)
{
    // %r prints a Python float in its shortest exact form, so a coordinate written as 1e+06 comes
    // back as 1000000.0. Entities of other types print their bare type name, which makes an
    // unexpected one show up in the comparison.
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    if t == 'POINT':\n"
        "        p = e.dxf.location\n"
        "        print('POINT %r %r %r %s' % (p.x, p.y, p.z, e.dxf.layer))\n"
        "    elif t == 'POLYLINE':\n"
        "        vs = list(e.vertices)\n"
        "        print('POLYLINE %d %s' % (len(vs), ' '.join('%r %r %r' % (v.dxf.location.x, "
        "v.dxf.location.y, v.dxf.location.z) for v in vs)))\n"
        "    else:\n"
        "        print(t)\n";
    const std::string scriptPath = path + ".py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(scriptPath) << script;
    // Standard error is joined to the output, so a Python traceback lands in the text compared and
    // shows in the failure message. The paths stand in single quotes and so must not contain one.
    return Capture("/usr/bin/python3 '" + scriptPath + "' '" + path + "' 2>&1");
}

// Appends the points one by one in list order; the texts expected below depend on that order.
XJVectorArray Points(std::initializer_list<XJVector> list)
{
    XJVectorArray points;
    for (const XJVector& p : list)
        points.AddGrow(&p, 1);
    return points;
}

class PointExport : public ::testing::Test
{
  protected:
    // Google Test builds a new fixture object for each test, so each test works with a TempFolder
    // object of its own.
    corvex_test::TempFolder m_folder{"pointexport"};
};

TEST_F(PointExport, DxfPointsReadBackByEzdxfAtTheirCoordinates)
{
    REQUIRE_EZDXF();
    NGExportDXF dxf;
    const std::string path = m_folder.Path("points.dxf");
    dxf.SetFileName(XJString(path.c_str()));
    // These values are exact in binary floating point and short in decimal, so the text read back
    // can be compared for equality.
    dxf.SetPoints(Points({XJVector(1, 2, 3), XJVector(-4.5f, 0, 7), XJVector(0, 0.25f, -1)}));
    ASSERT_TRUE(dxf.Export());
    EXPECT_EQ(ReadWithEzdxf(path), "POINT 1.0 2.0 3.0 0\n"
                                   "POINT -4.5 0.0 7.0 0\n"
                                   "POINT 0.0 0.25 -1.0 0\n");
}

TEST_F(PointExport, DxfPolylineOfOnePointIsClosedByTheSecondVertex)
{
    REQUIRE_EZDXF();
    NGExportDXF dxf;
    const std::string path = m_folder.Path("outline.dxf");
    dxf.SetFileName(XJString(path.c_str()));
    // Mode 1 writes one POLYLINE; the tests that leave the mode alone get POINT entities.
    dxf.SetMode(1);
    dxf.SetPoints(Points({XJVector(5, 6, 7)}));
    ASSERT_TRUE(dxf.Export());
    EXPECT_EQ(ReadWithEzdxf(path), "POLYLINE 2 5.0 6.0 7.0 5.0 6.0 7.0\n");
    const std::string text = ReadFile(path);
    // VERTEX, VERTEX, SEQEND, then the footer without a final line feed.
    EXPECT_NE(text.find("0\nSEQEND\n0\nENDSEC\n0\nEOF"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\nEOF");
}

TEST_F(PointExport, DxfPolylineThroughThreePointsReturnsToTheFirst)
{
    REQUIRE_EZDXF();
    NGExportDXF dxf;
    const std::string path = m_folder.Path("tri.dxf");
    dxf.SetFileName(XJString(path.c_str()));
    dxf.SetMode(1);
    dxf.SetPoints(Points({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)}));
    ASSERT_TRUE(dxf.Export());
    // Three points give four vertices, the last repeating the first: n points are written as n + 1
    // vertices.
    EXPECT_EQ(ReadWithEzdxf(path),
              "POLYLINE 4 0.0 0.0 0.0 1.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0\n");
}

TEST_F(PointExport, DxfSixSignificantDigitsStillReadBackEqual)
{
    REQUIRE_EZDXF();
    NGExportDXF dxf;
    const std::string path = m_folder.Path("far.dxf");
    dxf.SetFileName(XJString(path.c_str()));
    // At six significant digits the seven-digit 1000000 is written as 1e+06, with no loss of value
    // here.
    dxf.SetPoints(Points({XJVector(0, 0.5f, 1000000)}));
    ASSERT_TRUE(dxf.Export());
    EXPECT_EQ(ReadWithEzdxf(path), "POINT 0.0 0.5 1000000.0 0\n");
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    // Seven header lines, twelve for the point and three for the footer. The header ends with the
    // group code 0 that introduces POINT, and the twelfth point line is the 0 that introduces
    // ENDSEC, so the slice from 7 to 19 starts at the entity name.
    ASSERT_EQ(lines.size(), 7u + 12u + 3u);
    EXPECT_EQ(lines[1], "Exported by Corvex Pelta (https://www.brannic.com)");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 19),
              (std::vector<std::string>{"POINT", "5", "185", "8", "0", "10", "0", "20", "0.5",
                                        "30", "1e+06", "0"}));
}

// Both writers fail alike; a file that stood at the name is left as it was.
TEST_F(PointExport, BadInputGivesFalseAndLeavesNothingWritten)
{
    const XJVectorArray one = Points({XJVector(1, 2, 3)});
    struct Case
    {
        const char* what;
        std::string path;
        bool points;
        int mode;
        bool fileThere; // a file stands at the name before the export
    };
    // Each row has one defect and is otherwise valid. Opening /dev/full succeeds and only the
    // writing fails, so that row needs a writer that checks its output after the open. Mode is 0
    // throughout; bad modes have their own loop below.
    const std::vector<Case> cases = {
        {"blank path", "  ", true, 0, false},
        {"folder that is not there", m_folder.Path("none/x.out"), true, 0, false},
        {"no points", m_folder.Path("empty.out"), false, 0, true},
        {"a full disk", "/dev/full", true, 0, false},
    };
    for (const Case& c : cases)
    {
        for (int format = 0; format < 2; ++format)
        {
            SCOPED_TRACE(std::string(c.what) + (format ? " (IGES)" : " (DXF)"));
            // Written anew for each format, so the IGES pass does not depend on what the DXF pass
            // left.
            if (c.fileThere)
                std::ofstream(c.path, std::ios::binary) << "points of before";
            bool ok;
            if (format == 0)
            {
                NGExportDXF dxf;
                dxf.SetFileName(XJString(c.path.c_str()));
                dxf.SetMode(c.mode);
                if (c.points)
                    dxf.SetPoints(one);
                ok = dxf.Export();
            }
            else
            {
                NGExportIGES iges;
                iges.SetFileName(XJString(c.path.c_str()));
                if (c.points)
                    iges.SetPoints(one);
                ok = iges.Export();
            }
            EXPECT_FALSE(ok);
            // Only the planted file is read back. ReadFile must not be used on /dev/full, which
            // yields zero bytes without end.
            if (c.fileThere)
            {
                EXPECT_EQ(ReadFile(c.path), "points of before");
            }
        }
    }
    // The values just outside the modes 0 and 1.
    for (int mode : {-1, 2})
    {
        SCOPED_TRACE(mode);
        NGExportDXF dxf;
        const std::string path = m_folder.Path("mode.dxf");
        dxf.SetFileName(XJString(path.c_str()));
        dxf.SetMode(mode);
        dxf.SetPoints(one);
        EXPECT_FALSE(dxf.Export());
        // Holds for a file that was not created and for an empty one, since ReadFile answers both
        // with an empty string.
        EXPECT_EQ(ReadFile(path), "");
    }
}

TEST_F(PointExport, BuildersWithoutATargetFail)
{
    NGExportDXF dxf;
    dxf.SetFileName(XJString("a.dxf"));
    dxf.SetPoints(Points({XJVector(1, 2, 3)}));
    // Name and points are set, so the null target is what is left to make the builders fail.
    EXPECT_FALSE(dxf.BuildHeader(nullptr));
    EXPECT_FALSE(dxf.BuildEntities(nullptr));
    EXPECT_FALSE(dxf.BuildFooter(nullptr));
    NGExportIGES iges;
    iges.SetFileName(XJString("a.igs"));
    iges.SetPoints(Points({XJVector(1, 2, 3)}));
    EXPECT_FALSE(iges.BuildStartAndGlobal(nullptr));
    EXPECT_FALSE(iges.BuildDirectoryAndParameters(nullptr));
    EXPECT_FALSE(iges.BuildTerminate(nullptr));
    // A failing builder empties what the target held.
    XJString held("old");
    NGExportDXF none;
    // This exporter was given no points, which makes the builder fail although its target is
    // valid.
    EXPECT_FALSE(none.BuildEntities(&held));
    EXPECT_TRUE(held.IsEmpty());
}

// Every line is 80 columns: 72 of data, the section letter, the sequence
// number within the section right-justified in seven columns.
void ExpectIgesColumns(const std::vector<std::string>& lines)
{
    // Takes a letter only when it differs from the one before. The final comparison with "SGDPT"
    // thus proves that the sections come in this order and that each is one unbroken run.
    std::string sections;
    int sequence = 0;
    char last = 0;
    for (const std::string& line : lines)
    {
        // ASSERT leaves this helper only, not the calling test. It also guards line[72] and
        // substr(73) below against a short line.
        ASSERT_EQ(line.size(), 80u) << line;
        const char letter = line[72];
        // Counting restarts at 1 when the letter changes; last begins as 0, so the first line
        // counts as a change too.
        sequence = letter == last ? sequence + 1 : 1;
        last = letter;
        if (sections.empty() || sections.back() != letter)
            sections += letter;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%7d", sequence);
        EXPECT_EQ(line.substr(73), expected) << line;
    }
    EXPECT_EQ(sections, "SGDPT");
}

TEST_F(PointExport, IgesOfOnePointMatchesTheFixedColumns)
{
    NGExportIGES iges;
    const std::string path = m_folder.Path("cut-001.igs");
    iges.SetFileName(XJString(path.c_str()));
    iges.SetPoints(Points({XJVector(1, 2, 3)}));
    ASSERT_TRUE(iges.Export());
    const std::string text = ReadFile(path);
    EXPECT_NE(text.back(), '\n');
    const std::vector<std::string> lines = SplitLines(text);
    // One Start line, four Global, two Directory, one Parameter and one Terminate line.
    ASSERT_EQ(lines.size(), 9u);
    ExpectIgesColumns(lines);
    const std::string blanks72(72, ' ');
    EXPECT_EQ(lines[0], blanks72 + "S      1");
    // The delimiters take 8 columns and the product field 15. The file name field is 41 wide, 15
    // of text and 26 blanks, and 8 more blanks fill the line: 8 + 15 + 41 + 8 = 72. The name is
    // given without its folder.
    EXPECT_EQ(lines[1], "1H,,1H;,11HCorvexPelta,11Hcut-001.igs," + std::string(26 + 8, ' ') +
                            "G      1");
    EXPECT_EQ(lines[2], "13H{unspecified},13H{unspecified},32,38,6,38,15," + std::string(24, ' ') +
                            "G      2");
    // A pattern, because the 13-character time stamp differs from run to run. The name field
    // without extension is 12 wide, hence two blanks after "7Hcut-001,".
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("7Hcut-001,  1\\.,1,4HINCH,8,0\\.08,"
                                                      "13H[0-9]{6}\\.[0-9]{6},1\\.E-06,6\\., {14}"
                                                      "G      3")))
        << lines[3];
    EXPECT_EQ(lines[4], "12HCorvex Pelta,10HBrannic AS,4,0;" + std::string(38, ' ') + "G      4");
    // Entity type 116 is the IGES point. Its directory entry takes two lines of eight-column
    // fields, and the second field of the first line is the number of its Parameter line.
    EXPECT_EQ(lines[5], "     116       1       0       1       0       0       0       0       1"
                        "D      1");
    EXPECT_EQ(lines[6], "     116       1       2       1       0                               0"
                        "D      2");
    // Parameter data has only 64 columns; the eight after it point back to the entity's first
    // Directory line.
    EXPECT_EQ(lines[7], "116,1.000000,2.000000,3.000000;" + std::string(64 - 31, ' ') +
                            "       1P      1");
    // The Terminate line repeats the last sequence number of each earlier section in eight columns
    // apiece: 32 columns, then 40 blanks.
    EXPECT_EQ(lines[8], "S      1G      4D      2P      1" + std::string(40, ' ') + "T      1");
}

TEST_F(PointExport, IgesPointsPointBackToTheirDirectoryEntries)
{
    NGExportIGES iges;
    const std::string path = m_folder.Path("three.igs");
    iges.SetFileName(XJString(path.c_str()));
    iges.SetPoints(Points({XJVector(1, 0, 0), XJVector(0, 1, 0), XJVector(0, 0, 1)}));
    ASSERT_TRUE(iges.Export());
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 1u + 4u + 6u + 3u + 1u);
    ExpectIgesColumns(lines);
    for (int i = 1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        // Directory lines start at index 5, after one Start and four Global lines, and come in
        // pairs: 5, 7 and 9 for the three points.
        const std::string& first = lines[5 + 2 * (i - 1)];
        EXPECT_EQ(std::stoi(first.substr(8, 8)), i);
        // Parameter lines start at index 11. For i = 3 the back pointer is 2 * 3 - 1 = 5, the
        // first line of the third pair.
        EXPECT_EQ(std::stoi(lines[11 + i - 1].substr(64, 8)), 2 * i - 1);
    }
    EXPECT_EQ(lines.back().substr(16, 16), "D      6P      3");
}

// The width covers count, H, text, comma and padding. In width 12, "result-001" would need 14 as
// "10Hresult-001,", so it loses one character. For twelve letters a two-digit count leaves room
// for 8, but 8 needs only one digit, which leaves room for 9.
TEST(PointExportFields, HollerithFieldsKeepTheirWidthAndTheirCount)
{
    const std::string long60(60, 'n');
    struct Case
    {
        std::string text;
        int width;
        std::string field;
    } cases[] = {
        {"cut-001", 12, "7Hcut-001,  "},
        {"result-001", 12, "9Hresult-00,"},
        {"result-01", 12, "9Hresult-01,"},
        {"cut-001.igs", 41, "11Hcut-001.igs," + std::string(26, ' ')},
        {long60, 41, "37H" + std::string(37, 'n') + ","},
        // Shortening takes the count from two digits to one.
        {std::string(12, 'a'), 12, "9H" + std::string(9, 'a') + ","},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(~NGExportIGES::HollerithField(XJString(c.text.c_str()), c.width)),
                  c.field);
    }
}

// A long file name is shortened like any field: the Global lines keep their
// 72 data columns and the file stays readable.
TEST_F(PointExport, IgesLongFileNameIsShortenedNotOverflowed)
{
    NGExportIGES iges;
    const std::string name = std::string(70, 'b') + ".igs";
    const std::string path = m_folder.Path(name);
    iges.SetFileName(XJString(path.c_str()));
    iges.SetPoints(Points({XJVector(1, 2, 3)}));
    ASSERT_TRUE(iges.Export());
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 9u);
    ExpectIgesColumns(lines);
    // The field starts after the 8 + 15 columns of delimiters and product. Of 41 columns, "37H"
    // and the comma take 4, so 37 letters stay and the extension is lost.
    EXPECT_EQ(lines[1].substr(23, 41), "37H" + std::string(37, 'b') + ",");
    EXPECT_EQ(lines[3].substr(0, 12), "9H" + std::string(9, 'b') + ",");
}

TEST_F(PointExport, IgesHugeCoordinatesTakeTheExponentFormWithinTheColumns)
{
    NGExportIGES iges;
    const std::string path = m_folder.Path("huge.igs");
    iges.SetFileName(XJString(path.c_str()));
    // With six decimals the first two numbers would take 28 and 34 characters; with "116," and
    // their commas that is 68, more than the 64 data columns.
    iges.SetPoints(Points({XJVector(1e20f, -3e25f, 0.5f)}));
    ASSERT_TRUE(iges.Export());
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 9u);
    ExpectIgesColumns(lines);
    const std::string data = lines[7].substr(0, 64);
    std::smatch m;
    // The pattern allows only blanks after the semicolon, so all three coordinates must fit on
    // this one line.
    ASSERT_TRUE(std::regex_search(data, m, std::regex("^116,([^,]+),([^,]+),([^;]+); *$")))
        << data;
    // Compared as floats with a small tolerance, because the number of digits in the exponent form
    // is not fixed by this test.
    EXPECT_FLOAT_EQ(std::stof(m[1].str()), 1e20f);
    EXPECT_FLOAT_EQ(std::stof(m[2].str()), -3e25f);
    EXPECT_FLOAT_EQ(std::stof(m[3].str()), 0.5f);
}

} // namespace test_point_export
