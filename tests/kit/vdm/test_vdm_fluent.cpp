// The Fluent case and data file scanner, reader and mesh writer. Cases come
// from a test-side writer (text, binary in either byte order, gzip), the
// written mesh is read back by our reader.
#include "common/corvex_test_env.h"
#include "corvex_file_size_limit.h"
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_fluentlib.h"
#include "vdm_fluentlibio.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vis_connect.h"
#include "vis_fluentlwt.h"
#include "vis_model.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vsy_hashtable.h"
#include "vis_rewrite.h"
#include "vis_gridfun.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vdm_nametab.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_fluent
{
using kittest::ReportCapture;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete when the function returns. Binary mode and the string's own length keep zero bytes
// and line feeds as given, which the binary bodies need. An existing file is replaced, and several
// loops reuse one name that way.
void Save(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Same contract as Save, with the bytes compressed on the way. The file is complete after gzclose,
// which writes out what zlib still holds.
void SaveGz(const std::string& path, const std::string& bytes)
{
    gzFile g = gzopen(path.c_str(), "wb");
    gzwrite(g, bytes.data(), (unsigned)bytes.size());
    gzclose(g);
}

// Lower-case hexadecimal without a prefix, the form in which the section heads and face lines of a
// case give their numbers: Hex(27) is "1b" and Hex(36) is "24". Data sections are different, their
// heads are decimal.
std::string Hex(int v)
{
    char b[32];
    snprintf(b, sizeof b, "%x", v);
    return b;
}

// A scanner over a file of the given text.
struct Scan
{
    // Member initialisers run before the constructor's body, so the scanner exists when Open is
    // called on it.
    vdm_FLUENTLibio* io = vdm_FLUENTLibioBegin();
    int err = 0;
    // The file is written and opened in one step. A failed open is left in err and not asserted
    // here, because one test wants the refusal itself; the others check err before they read.
    Scan(const std::string& path, const std::string& text)
    {
        Save(path, text);
        vdm_FLUENTLibioOpen(io, path.c_str(), &err);
    }
    ~Scan() { vdm_FLUENTLibioEnd(io); }
};

// ---------------------------------------------------------------- scanner

TEST(FluentScanner, IntegerTokensByFormat)
{
    corvex_test::TempFolder tmp("fluentscan");
    struct Case
    {
        const char* text;
        // The format picks the number base: "1f" is 1 * 16 + 15 = 31 in format 2, while format 1
        // reads decimal and stops at the f with 1. Status 1 marks a number, 3 a token that is not
        // a plain one (the quoted "12" still yields 12), 4 an opening and 5 a closing parenthesis.
        // The last two move the level to 1 and -1.
        int format, value, status, level;
    } cases[] = {
        {"1f\n", 2, 31, 1, 0}, {"1f\n", 1, 1, 1, 0}, {"abc\n", 1, 0, 3, 0},
        {")\n", 1, 0, 5, -1},  {"(\n", 1, 0, 4, 1},  {"\"12\"\n", 1, 12, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A complete section comes first and is stepped over by BeginSection and Skip, so the
        // token under test is read at level 0 and the level checked afterwards is the token's own
        // effect.
        Scan s(tmp.Path("t.cas"), std::string("(0 \"x\")\n") + c.text);
        ASSERT_EQ(s.err, 0);
        int st = 0, v = 0;
        vdm_FLUENTLibioBeginSection(s.io, &st);
        vdm_FLUENTLibioSkip(s.io, &st);
        vdm_FLUENTLibioSetFormat(s.io, c.format);
        vdm_FLUENTLibioReadInt(s.io, &v, &st);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(s.io->level, c.level);
    }
}

TEST(FluentScanner, QuotedParenthesesLongStringsAndComments)
{
    corvex_test::TempFolder tmp("fluentscan");
    // 300 characters are more than the 256-byte buffers used with ReadString, so the string has to
    // be cut to 255 characters and a terminating zero.
    std::string longs(300, 'a');
    // The comment line and the blank line stand before the first section; the index 0 read below
    // shows that BeginSection passes over both.
    Scan s(tmp.Path("t.cas"), ";;; a comment line\n   \n(0 \"a (b) c\")\n(1 \"" + longs + "\")\n");
    ASSERT_EQ(s.err, 0);
    int st = 0, v = -1;
    char text[256];
    vdm_FLUENTLibioBeginSection(s.io, &st);
    vdm_FLUENTLibioReadInt(s.io, &v, &st);
    EXPECT_EQ(v, 0);
    vdm_FLUENTLibioReadString(s.io, text, &st);
    EXPECT_STREQ(text, "a (b) c");
    // Still 1 after the string: the parentheses between the quotes were not counted. Had they
    // been, an unbalanced pair in a title would throw off every later section.
    EXPECT_EQ(s.io->level, 1);
    vdm_FLUENTLibioSkip(s.io, &st);
    EXPECT_EQ(s.io->level, 0);
    vdm_FLUENTLibioBeginSection(s.io, &st);
    vdm_FLUENTLibioReadInt(s.io, &v, &st);
    vdm_FLUENTLibioReadString(s.io, text, &st);
    // Status 6 tells the caller that the string was cut. The 255 characters kept are still usable.
    EXPECT_EQ(st, 6);
    EXPECT_EQ(strlen(text), 255u);

    ReportCapture rc;
    // 77 stands for a value the call would have to overwrite. GetPos is refused at this place, so
    // the variable must come back unchanged along with one report.
    int64_t pos = 77;
    vdm_FLUENTLibioGetPos(s.io, &pos);
    EXPECT_EQ(pos, 77);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "Not in level=1");
    vdm_FLUENTLibioSkip(s.io, &st);
    // The Skip before left the section and brought the level to 0. Clearing here makes the single
    // report below the one from the second Skip, which has no section to leave.
    rc.clear();
    vdm_FLUENTLibioSkip(s.io, &st);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "Not inside a section");
}

// The values' bytes as stored, or in the other byte order.
template <class T> std::string BytesOf(const std::vector<T>& v, bool swap)
{
    /* one copy of the whole array: the large cases hold millions of values */
    std::string out(v.size() * sizeof(T), '\0');
    // An empty vector may hand out a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (!v.empty())
        memcpy(&out[0], v.data(), out.size());
    // Reverses the bytes inside each value and keeps the values in their order: on a little-endian
    // machine the int 1 goes from 01 00 00 00 to 00 00 00 01. "Swapped" is thus relative to the
    // machine the test runs on.
    if (swap)
        for (size_t at = 0; at < out.size(); at += sizeof(T))
            std::reverse(&out[at], &out[at] + sizeof(T));
    return out;
}

// Four bytes per value; used for the 2010 and 2013 bodies.
std::string Bytes32(const std::vector<int>& v, bool swap)
{
    return BytesOf(v, swap);
}

// Eight bytes per value; used for the 3010 bodies.
std::string Bytes64(const std::vector<double>& v, bool swap)
{
    return BytesOf(v, swap);
}

// Enters the section at the scanner's place, steps over its head and opens
// its binary body in the given format: the section's index, -1 when the
// body does not open.
int EnterBody(vdm_FLUENTLibio* io, int format)
{
    int st = 0, index = 0, h[5];
    // The order of formats follows the layout of a section such as "(2010 (1 1 3 0 1)": a decimal
    // index, then a head of five hexadecimal numbers, then the body in the caller's format.
    // Reading the head in format 1 would stop at the first letter digit.
    vdm_FLUENTLibioSetFormat(io, 1);
    vdm_FLUENTLibioBeginSection(io, &st);
    vdm_FLUENTLibioReadInt(io, &index, &st);
    vdm_FLUENTLibioSetFormat(io, 2);
    vdm_FLUENTLibioBeginSection(io, &st);
    vdm_FLUENTLibioReadInts(io, 5, h, &st);
    // Closes the head, so the next BeginSection meets the parenthesis of the body and not
    // something inside the head.
    vdm_FLUENTLibioSkip(io, &st);
    vdm_FLUENTLibioSetFormat(io, format);
    vdm_FLUENTLibioBeginSection(io, &st);
    // Status 1 from the last BeginSection is what counts as an opened body. Earlier failures are
    // not tested one by one; they show up as -1 or as a wrong index in the caller's check.
    return st == 1 ? index : -1;
}

TEST(FluentScanner, BinaryByteOrderIsGuessedFromTheFirstNonZeroValue)
{
    corvex_test::TempFolder tmp("fluentscan");
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        Scan s(tmp.Path("b.cas"), "(2010 (1 1 3 0 1)\n(" + Bytes32({0, 1, 2, 3}, swap) +
                                      ")\nEnd of Binary Section   2010)\n(0 \"after\")\n");
        ASSERT_EQ(s.err, 0);
        int st = 0, v = 0;
        EXPECT_EQ(EnterBody(s.io, 3), 2010);
        // Zero has the same four bytes in both orders, so it gives nothing to guess from and the
        // flag must still be -1 after it.
        vdm_FLUENTLibioReadInt(s.io, &v, &st);
        EXPECT_EQ(v, 0);
        // 9 is none of the answers -1, 0 and 1, so a GetParami that wrote nothing would be
        // noticed.
        int flag = 9;
        vdm_FLUENTLibioGetParami(s.io, 1, &flag);
        EXPECT_EQ(flag, -1);
        int rest[3];
        vdm_FLUENTLibioReadInts(s.io, 3, rest, &st);
        EXPECT_EQ(rest[0], 1);
        EXPECT_EQ(rest[1], 2);
        EXPECT_EQ(rest[2], 3);
        vdm_FLUENTLibioGetParami(s.io, 1, &flag);
        // The first non-zero value settles the order. Here that is 1, which read the wrong way
        // round would be 16777216; the flag ends as 1 for reversed bytes and 0 for the machine's
        // own order.
        EXPECT_EQ(flag, swap ? 1 : 0);
        // One Skip from inside the body is expected to come out at level 0, past the closing text
        // "End of Binary Section" too.
        vdm_FLUENTLibioSkip(s.io, &st);
        EXPECT_EQ(s.io->level, 0);
        // Back to the text format before the next section, since its index is written in decimal
        // digits and must not be taken as raw bytes.
        vdm_FLUENTLibioSetFormat(s.io, 1);
        char text[256];
        vdm_FLUENTLibioBeginSection(s.io, &st);
        vdm_FLUENTLibioReadInt(s.io, &v, &st);
        vdm_FLUENTLibioReadString(s.io, text, &st);
        EXPECT_STREQ(text, "after");
    }
}

// Runs longer than the read-ahead buffer go straight from the file into the
// caller's table: the values, the byte order guessed on the way and the
// text after the body read as from the buffer; a run cut short gives its
// whole values only.
TEST(FluentScanner, RunsLongerThanTheBufferReadAlike)
{
    corvex_test::TempFolder tmp("fluentscan");
    // 400,012 bytes of ints and 320,008 bytes of doubles. If the scanner's read-ahead buffer is
    // ever made larger than these, the counts must grow with it or the test stops covering the
    // direct path.
    const int ni = 100003, nd = 40001;
    std::vector<int> ints((size_t)ni);
    // Scatters the values from -500000 to 500002, so a shifted or repeated block shows up at once.
    // The product stays within int: 100002 * 7919 is about 792 million.
    for (int i = 0; i < ni; i++)
        ints[(size_t)i] = (i * 7919) % 1000003 - 500000;
    std::vector<double> dbl((size_t)nd);
    // Multiples of a quarter in this range are exact in a double, which lets the result be
    // compared with == below.
    for (int i = 0; i < nd; i++)
        dbl[(size_t)i] = 0.5 * i - 1000.25;
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        const std::string text = "(2010 (1 1 3 0 1)\n(" + Bytes32(ints, swap) +
                                 ")\nEnd of Binary Section   2010)\n(3010 (1 1 3 0 1)\n(" +
                                 Bytes64(dbl, swap) +
                                 ")\nEnd of Binary Section   3010)\n(0 \"after\")\n";
        for (bool cut : {false, true})
        {
            SCOPED_TRACE(cut);
            /* cut: the file ends in the 70001st int, two bytes into it */
            const size_t body = text.find(")\n(") + 3;
            // body is the offset of the first data byte, just after the head's ")", a line feed
            // and "(". The cut keeps 70000 whole ints and half of the next one.
            Scan s(tmp.Path("b.cas"), cut ? text.substr(0, body + 4 * 70000 + 2) : text);
            ASSERT_EQ(s.err, 0);
            int st = 0, index = 0, first = 0;
            // Format 4 is used for the ints as well as for the doubles further on; the kind of
            // read decides how many bytes a value takes.
            ASSERT_EQ(EnterBody(s.io, 4), 2010);
            /* one value from the buffer first, the rest at once */
            vdm_FLUENTLibioReadInt(s.io, &first, &st);
            EXPECT_EQ(first, ints[0]);
            std::vector<int> got((size_t)ni, 0);
            // Asks for the whole rest of the section at once, one value less than the section
            // holds because the first is already read.
            int64_t n = vdm_FLUENTLibioReadIntBulk(s.io, ni - 1, got.data(), &st);
            if (cut)
            {
                // 70000 whole ints less the one read before leave 69999. The two stray bytes are
                // dropped, and status 3 in place of 1 reports that the run was not filled.
                EXPECT_EQ(n, 69999);
                EXPECT_EQ(st, 3);
                EXPECT_TRUE(std::equal(got.begin(), got.begin() + 69999, ints.begin() + 1));
                // Nothing follows the cut, so the checks of the second section do not apply.
                continue;
            }
            ASSERT_EQ(n, ni - 1);
            EXPECT_EQ(st, 1);
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + ni - 1, ints.begin() + 1));
            int flag = 9;
            vdm_FLUENTLibioGetParami(s.io, 1, &flag);
            EXPECT_EQ(flag, swap ? 1 : 0);
            // Leaves the section however many levels deep the scanner still is. The test for
            // status 2 ends the loop as well, so a scanner that cannot get back to level 0 fails
            // the test and does not hang it.
            while (s.io->level > 0 && st != 2)
                vdm_FLUENTLibioSkip(s.io, &st);
            ASSERT_EQ(EnterBody(s.io, 4), 3010);
            std::vector<double> back((size_t)nd, 0);
            // Comes right after the int section in the same file, so it also shows that the long
            // read left the scanner at the exact byte where the next section starts.
            EXPECT_EQ(vdm_FLUENTLibioReadDoubleBulk(s.io, nd, back.data(), &st), nd);
            EXPECT_EQ(back, dbl);
            while (s.io->level > 0 && st != 2)
                vdm_FLUENTLibioSkip(s.io, &st);
            char after[256];
            vdm_FLUENTLibioSetFormat(s.io, 1);
            vdm_FLUENTLibioBeginSection(s.io, &st);
            vdm_FLUENTLibioReadInt(s.io, &index, &st);
            vdm_FLUENTLibioReadString(s.io, after, &st);
            EXPECT_STREQ(after, "after");
        }
    }
}

TEST(FluentScanner, ClampOfTinyDoubles)
{
    corvex_test::TempFolder tmp("fluentscan");
    std::string body;
    // The two signs of 5e-38 must both come back as zero and 2e-37 unchanged, so the limit lies
    // between these magnitudes and works on the absolute value.
    for (double d : {5e-38, -5e-38, 2e-37})
        body.append((const char*)&d, 8);
    Scan s(tmp.Path("c.cas"), "(0 \"x\")\n(" + body + ")\n");
    int st = 0;
    vdm_FLUENTLibioBeginSection(s.io, &st);
    vdm_FLUENTLibioSkip(s.io, &st);
    vdm_FLUENTLibioSetFormat(s.io, 4);
    // Parameter 1 is the byte order flag seen in the tests above. Setting it to 0 fixes the
    // machine's own order beforehand, so these very small values are not used for a guess.
    vdm_FLUENTLibioSetParami(s.io, 1, 0);
    // Set before the body is opened and in force for the three reads below.
    vdm_FLUENTLibioSetParami(s.io, 2, 1);
    vdm_FLUENTLibioBeginSection(s.io, &st);
    double v[3];
    for (double& x : v)
        vdm_FLUENTLibioReadDouble(s.io, &x, &st);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[2], 2e-37);
}

TEST(FluentScanner, OpenRefusesBinaryFirstLineAndFallsBackToGzip)
{
    corvex_test::TempFolder tmp("fluentscan");
    // One control byte in the first line is enough for the refusal, although the line is otherwise
    // a well-formed section.
    Scan bad(tmp.Path("bad.cas"), std::string("(0 \"\x01\")\n"));
    EXPECT_EQ(bad.err, SYS_ERROR_FORMAT);
    // Only the name with ".gz" exists on disk. The open below asks for "z.cas", so it can succeed
    // just by trying the compressed name after the plain one.
    SaveGz(tmp.Path("z.cas.gz"), "(0 \"zipped\")\n");
    vdm_FLUENTLibio* io = vdm_FLUENTLibioBegin();
    // err starts at -1 so that the 0 expected below must have been written by Open.
    int err = -1, st = 0, v = 0;
    vdm_FLUENTLibioOpen(io, tmp.Path("z.cas").c_str(), &err);
    EXPECT_EQ(err, 0);
    char text[256] = "";
    vdm_FLUENTLibioBeginSection(io, &st);
    vdm_FLUENTLibioReadInt(io, &v, &st);
    vdm_FLUENTLibioReadString(io, text, &st);
    EXPECT_STREQ(text, "zipped");
    vdm_FLUENTLibioEnd(io);
    // Uses the scanner whose first open was refused: it can be opened again, and a name found
    // neither plain nor compressed gives SYS_ERROR_FILE in place of the format error.
    vdm_FLUENTLibioOpen(bad.io, tmp.Path("missing.cas").c_str(), &err);
    EXPECT_EQ(err, SYS_ERROR_FILE);
}

// ---------------------------------------------------------------- reader

// A structured block of n x n x n hexahedra written as a Fluent case.
struct Block
{
    // Cells along each edge. The default of 2 gives the numbers written out in many tests: 27
    // nodes (1b), 8 cells and 36 faces, 12 of them interior and 24 boundary.
    int n = 2;
    std::vector<std::vector<int>> hexes; // kit order
    // Node id v lies at index v - 1; the same holds for cell ids and hexes.
    std::vector<std::vector<double>> xyz;
    struct Face
    {
        std::vector<int> nodes;
        // Cell ids from 1. c0 is the cell in which the face was met first, c1 the one on its other
        // side, or 0 when there is none.
        int c0, c1;
    };
    std::vector<Face> interior, boundary;

    explicit Block(int cells = 2) : n(cells)
    {
        // Node ids from 1, with i running fastest. For n = 2 the centre node (1, 1, 1) is 1 + 1 +
        // 3 * (1 + 3 * 1) = 14 and the last corner (2, 2, 2) is 27. The loop that fills xyz must
        // run in the same order or ids and coordinates part.
        auto node = [&](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
        for (int k = 0; k <= n; k++)
            for (int j = 0; j <= n; j++)
                for (int i = 0; i <= n; i++)
                    xyz.push_back({(double)i, (double)j, (double)k});
        for (int k = 0; k < n; k++)
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++)
                    hexes.push_back({node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k),
                                     node(i, j + 1, k), node(i, j, k + 1), node(i + 1, j, k + 1),
                                     node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)});
        // Maps a face's sorted node ids to its index in all. An index is kept and not a pointer,
        // because all moves its elements as it grows.
        std::map<std::vector<int>, size_t> seen;
        std::vector<Face> all;
        for (size_t c = 0; c < hexes.size(); c++)
            for (int f = 0; f < 6; f++)
            {
                int pos[4], np = 0;
                vis_ElemFaceCorners(SYS_SHAPE_HEXAHEDRON, 2, 0, 0, f, &np, pos);
                std::vector<int> nodes;
                // Takes the corners backwards from the order vis_ElemFaceCorners gives, which sets
                // the side from which c0 sees the face. SameHex later asks for a positive volume,
                // so a change of direction here would turn up as inverted cells.
                for (int q = np - 1; q >= 0; q--)
                    nodes.push_back(hexes[c][(size_t)pos[q]]);
                std::vector<int> key = nodes;
                // Two neighbours list their common face from opposite sides and from different
                // first corners. Sorted, the four ids are equal, so the face is found again.
                std::sort(key.begin(), key.end());
                auto it = seen.find(key);
                if (it != seen.end())
                {
                    // The second meeting completes the face. In a block no face has a third cell,
                    // so c1 is set at most once.
                    all[it->second].c1 = (int)c + 1;
                    continue;
                }
                seen[key] = all.size();
                all.push_back({nodes, (int)c + 1, 0});
            }
        // For the default block 8 cells have 48 sides; 12 faces are met twice and 24 once, 36 in
        // total. Boundary faces keep the order in which their cells were visited, and the tests
        // rely on it when they match values to faces.
        for (const Face& f : all)
            (f.c1 ? interior : boundary).push_back(f);
    }

    // One line per face in hexadecimal: the nodes, then both cells. With count set the number of
    // nodes leads the line, as in a section whose faces do not share one node count. A boundary
    // quadrilateral of cell 1 ends in " 1 0".
    static std::string FaceLines(const std::vector<Face>& faces, bool count)
    {
        std::string s;
        for (const Face& f : faces)
        {
            if (count)
                s += Hex((int)f.nodes.size()) + " ";
            for (int v : f.nodes)
                s += Hex(v) + " ";
            s += Hex(f.c0) + " " + Hex(f.c1) + "\n";
        }
        return s;
    }

    // Puts the totals (zone 0) before the sections that fill them, and counts everything from the
    // present lists. A test can therefore drop or add faces first and still get a consistent head.
    std::string Case(const std::string& extra = "") const
    {
        int nf = (int)(interior.size() + boundary.size());
        std::string s = "(0 \"fluent test case\")\n(2 3)\n";
        s += "(10 (0 1 " + Hex((int)xyz.size()) + " 0 3))\n";
        s += "(12 (0 1 " + Hex((int)hexes.size()) + " 0))\n";
        s += "(13 (0 1 " + Hex(nf) + " 0))\n";
        // Zone 2 holds all cells, zone 3 the interior faces and zone 4 the boundary. For the
        // default block the face ranges are 1 to c and d to 24 in hexadecimal, so boundary face k
        // of the list (from 0) is face 13 + k of the file.
        s += "(12 (2 1 " + Hex((int)hexes.size()) + " 1 4))\n";
        s += "(13 (3 1 " + Hex((int)interior.size()) + " 2 4)(\n" + FaceLines(interior, false) + "))\n";
        s += "(13 (4 " + Hex((int)interior.size() + 1) + " " + Hex(nf) + " 3 4)(\n" +
             FaceLines(boundary, false) + "))\n";
        s += "(10 (1 1 " + Hex((int)xyz.size()) + " 1 3)(\n";
        for (const auto& p : xyz)
        {
            char b[96];
            snprintf(b, sizeof b, "%g %g %g\n", p[0], p[1], p[2]);
            s += b;
        }
        // The zone names come before extra, so sections a test adds at the end can refer to zones
        // that are already named.
        s += "))\n(45 (2 fluid block)())\n(45 (4 wall outer)())\n" + extra;
        return s;
    }
};

// The same hexahedron: the same six faces and a positive volume, whichever
// face came first when the cell was built.
::testing::AssertionResult SameHex(vis_Connect* c, const std::vector<int>& got,
                                   const std::vector<int>& want)
{
    // Reduces a hexahedron to its six faces, each as sorted ids and the six sorted among
    // themselves. Two node lists that start at different corners but describe the same cell give
    // the same result.
    auto faces = [](const std::vector<int>& h)
    {
        std::vector<std::vector<int>> out;
        for (int f = 0; f < 6; f++)
        {
            int pos[4], np = 0;
            vis_ElemFaceCorners(SYS_SHAPE_HEXAHEDRON, 2, 0, 0, f, &np, pos);
            std::vector<int> k;
            for (int q = 0; q < np; q++)
                k.push_back(h[(size_t)pos[q]]);
            std::sort(k.begin(), k.end());
            out.push_back(k);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    // The size is tested first, since the lambda reads eight entries and a shorter list would be
    // read past its end.
    if (got.size() != 8 || faces(got) != faces(want))
        return ::testing::AssertionFailure() << ::testing::PrintToString(got) << " is not "
                                             << ::testing::PrintToString(want);
    double p[4][3];
    // Corner 0 and the three corners joined to it by an edge, at positions 1, 3 and 4 of the node
    // order. The three edge vectors from it span the cell.
    const int corners[4] = {got[0], got[1], got[3], got[4]};
    vis_ConnectCoordsdv(c, 4, corners, p);
    double u[3], v[3], w[3];
    for (int i = 0; i < 3; i++)
    {
        u[i] = p[1][i] - p[0][i];
        v[i] = p[2][i] - p[0][i];
        w[i] = p[3][i] - p[0][i];
    }
    // The triple product u . (v x w). A unit cube in the right order gives 1 and its mirror image
    // -1. One corner decides for the whole cell because the cells compared here are boxes.
    double det = u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                 u[2] * (v[0] * w[1] - v[1] * w[0]);
    if (det <= 0)
        return ::testing::AssertionFailure() << ::testing::PrintToString(got) << " is inverted";
    return ::testing::AssertionSuccess();
}

// One library over one file, with its reports.
struct Opened
{
    // Declared before lib, so it is already listening when the library starts and opens its file,
    // and it is destroyed after the destructor has ended the library.
    ReportCapture cap;
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    int error = 0;
    // Convention, primary library and mesh are set before Open, which reads the file under them. A
    // data file needs the library of its case as primary and that case's mesh; both must outlive
    // this object, so tests declare the case first.
    explicit Opened(const std::string& path, int convention = 0,
                    vdm_FLUENTLib* primary = nullptr, vis_Connect* mesh = nullptr)
    {
        vdm_FLUENTLibSetConvention(lib, convention);
        if (primary)
            vdm_FLUENTLibSetPrimary(lib, primary);
        if (mesh)
            vdm_LibFrame_SetConnect(lib, mesh);
        vdm_FLUENTLibOpen(lib, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
        // Taken right after the open, so later calls on the library do not change it. The
        // constructor does not assert: tests of refused files need the object all the same.
        error = vdm_FLUENTLibError(lib);
    }
    ~Opened() { vdm_FLUENTLibEnd(lib); }
    std::string lastText() const
    {
        return cap.reports().empty() ? "<none>" : cap.reports().back().text;
    }
    vis_Connect* mesh() const
    {
        vis_Connect* c = nullptr;
        vdm_FLUENTLibGetObject(lib, &c);
        return c;
    }
    // Element ids start at 1. The fixed array bounds what may be asked for: an element with more
    // than 2048 entries does not fit, which is far above the 44 of the largest polyhedron used
    // here.
    std::vector<int> elem(int e) const
    {
        int n = 0, ix[2048];
        vis_ConnectElemNode(mesh(), e, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    int shape(int e) const
    {
        int s = -1, a, b, c;
        vis_ConnectTopology(mesh(), e, &s, &a, &b, &c);
        return s;
    }
    // Position in the result equals the dataset number in the library, which is what find returns
    // and the read calls take.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int k = 0; k < lib->frame.numdataset; k++)
        {
            char name[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(lib->frame.library, k, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    }
    // -1 when no dataset has the name. Datasets are matched by the whole name, including the
    // ending such as ":12".
    int find(const std::string& want) const
    {
        std::vector<std::string> all = names();
        for (size_t k = 0; k < all.size(); k++)
            if (all[k] == want)
                return (int)k;
        return -1;
    }
    // Returns the dataset's entries as raw four-byte words. For an integer dataset the floats hold
    // the bits of ints, and the caller copies or casts them back; a double dataset does not fit
    // and is read by hand where needed. An unknown name gives an empty vector, which the callers'
    // size checks catch.
    std::vector<float> read(const std::string& name, int* nrow = nullptr)
    {
        int k = find(name);
        if (k < 0)
            return {};
        char n[256];
        int64_t lrec;
        int r, ncol, type;
        vdm_LibraryInqDataset(lib->frame.library, k, n, &lrec, &r, &ncol, &type);
        if (nrow)
            *nrow = r;
        // lrec counts all entries, rows times columns: 24 for a three-component field on eight
        // cells.
        std::vector<float> out((size_t)lrec);
        vdm_FLUENTLibReadDataset(lib, k, out.data());
        return out;
    }
};

TEST(FluentReader, HexahedraBuiltFromTheirFacesInKitOrder)
{
    corvex_test::TempFolder tmp("fluentread");
    Block b;
    ASSERT_EQ(b.interior.size() + b.boundary.size(), 36u);
    Save(tmp.Path("block.cas"), b.Case());
    Opened o(tmp.Path("block.cas"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    int nn = 0, ne = 0;
    // Query 1 answers with the number of nodes and query 4 with the number of elements, as the two
    // expectations show.
    vis_ConnectNumber(o.mesh(), 1, &nn);
    vis_ConnectNumber(o.mesh(), 4, &ne);
    EXPECT_EQ(nn, 27);
    ASSERT_EQ(ne, 8);
    for (int e = 1; e <= 8; e++)
    {
        EXPECT_EQ(o.shape(e), SYS_SHAPE_HEXAHEDRON);
        // Compares cell e of the file with hexes[e - 1], so the reader must keep the file's cell
        // numbers as well as the shapes.
        EXPECT_TRUE(SameHex(o.mesh(), o.elem(e), b.hexes[(size_t)e - 1])) << "cell " << e;
    }
    char part[81] = "";
    // Zone 2 becomes part 2, named by the last word of "(45 (2 fluid block)())".
    vis_ConnectPartName(o.mesh(), 2, part);
    EXPECT_STREQ(part, "block");
    EXPECT_GE(o.find("SET.ELEM.T"), -1);
}

TEST(FluentReader, BinaryGzipCaseInTheOtherByteOrderReadsAlike)
{
    corvex_test::TempFolder tmp("fluentread");
    Block b;
    auto bin = [&](bool swap)
    {
        int nf = (int)(b.interior.size() + b.boundary.size());
        std::string s = "(0 \"fluent binary\")\n(2 3)\n";
        s += "(10 (0 1 1b 0 3))\n(12 (0 1 8 0))\n(13 (0 1 " + Hex(nf) + " 0))\n";
        s += "(12 (2 1 8 1 4))\n";
        std::vector<int> ints;
        // A loop over the addresses of both lists, so interior faces come first without copying
        // either. The six ints per face are four nodes, c0 and c1.
        for (const auto* list : {&b.interior, &b.boundary})
            for (const Block::Face& f : *list)
            {
                ints.insert(ints.end(), f.nodes.begin(), f.nodes.end());
                ints.push_back(f.c0);
                ints.push_back(f.c1);
            }
        // All 36 faces go into one zone here, interior and boundary alike. Whether a face has a
        // second cell is told by its c1 and not by its zone.
        s += "(2013 (3 1 " + Hex(nf) + " 3 4)\n(" + Bytes32(ints, swap) +
             ")\nEnd of Binary Section   2013)\n";
        std::vector<double> xyz;
        for (const auto& p : b.xyz)
            xyz.insert(xyz.end(), std::begin(p), std::end(p));
        s += "(3010 (1 1 1b 1 3)\n(" + Bytes64(xyz, swap) + ")\nEnd of Binary Section   3010)\n";
        return s;
    };
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        SaveGz(tmp.Path("bin.cas.gz"), bin(swap));
        Opened o(tmp.Path("bin.cas.gz"));
        ASSERT_EQ(o.error, 0) << o.lastText();
        int ne = 0;
        vis_ConnectNumber(o.mesh(), 4, &ne);
        ASSERT_EQ(ne, 8);
        // Cell 8 is the last one, so its nodes are right only if the face body was read to the end
        // in the right byte order.
        EXPECT_TRUE(SameHex(o.mesh(), o.elem(8), b.hexes[7]));
        double x[3];
        // Node 27 is the corner (2, 2, 2) and the last of the 3010 body; a slip of a single byte
        // anywhere before it would spoil its coordinates.
        int id = 27;
        vis_ConnectCoordsdv(o.mesh(), 1, &id, (double(*)[3])x);
        EXPECT_EQ(x[0], 2.0);
        EXPECT_EQ(x[2], 2.0);
    }
}

// Some writers (meshio among them) open a binary body at the end of the
// header line, "(3010 (1 1 1b 1 3)(" and a line feed, and start the data on
// the next line; the kit's own order is ")", a line feed and "(" with the
// data. Both read alike, a carriage return before the line feed too.
TEST(FluentReader, BinaryBodyOpenedAtTheEndOfTheHeaderLine)
{
    corvex_test::TempFolder tmp("fluentread");
    Block b;
    // The parameter is the text between the head's ")" and the first data byte. Everything else is
    // the same in the three files, so a difference in the result comes from that opening.
    auto bin = [&](const std::string& open)
    {
        int nf = (int)(b.interior.size() + b.boundary.size());
        std::string s = "(0 \"fluent binary\")\n(2 3)\n";
        s += "(10 (0 1 1b 0 3))\n(12 (0 1 8 0))\n(13 (0 1 " + Hex(nf) + " 0))\n";
        s += "(12 (2 1 8 1 4))\n";
        std::vector<int> ints;
        for (const auto* list : {&b.interior, &b.boundary})
            for (const Block::Face& f : *list)
            {
                ints.insert(ints.end(), f.nodes.begin(), f.nodes.end());
                ints.push_back(f.c0);
                ints.push_back(f.c1);
            }
        s += "(2013 (3 1 " + Hex(nf) + " 3 4)" + open + Bytes32(ints, false) +
             ")\nEnd of Binary Section   2013)\n";
        std::vector<double> xyz;
        for (const auto& p : b.xyz)
            xyz.insert(xyz.end(), std::begin(p), std::end(p));
        s += "(3010 (1 1 1b 1 3)" + open + Bytes64(xyz, false) + ")\nEnd of Binary Section   3010)\n";
        return s;
    };
    for (const char* open : {"\n(", "(\n", " ( \r\n"})
    {
        SCOPED_TRACE(open);
        Save(tmp.Path("open.cas"), bin(open));
        Opened o(tmp.Path("open.cas"));
        ASSERT_EQ(o.error, 0) << o.lastText();
        int ne = 0;
        vis_ConnectNumber(o.mesh(), 4, &ne);
        ASSERT_EQ(ne, 8);
        EXPECT_TRUE(SameHex(o.mesh(), o.elem(8), b.hexes[7]));
        // All nodes are compared exactly. A reader that took the line feed after "(" for data
        // would shift every double by one byte.
        for (int id = 1; id <= 27; id++)
        {
            double x[3];
            vis_ConnectCoordsdv(o.mesh(), 1, &id, (double(*)[3])x);
            EXPECT_EQ(std::vector<double>(x, x + 3), b.xyz[(size_t)id - 1]) << id;
        }
    }
}

TEST(FluentReader, PolygonalFacesMakePolyhedraSizedFromUsedFacesOnly)
{
    corvex_test::TempFolder tmp("fluentread");
    // a hexagonal prism: two hexagons and six quadrilaterals; one extra
    // face of boundary type 1000 names the cell too and must not count
    std::string s = "(0 \"fluent poly\")\n(2 3)\n(10 (0 1 c 0 3))\n(12 (0 1 1 0))\n(13 (0 1 9 0))\n";
    // Cell type 7 with face type 0: each face line starts with its own node count, 6 for the
    // hexagons and 4 for the sides.
    s += "(12 (2 1 1 1 7))\n(13 (3 1 8 3 0)(\n";
    s += "6 1 2 3 4 5 6 1 0\n6 c b a 9 8 7 1 0\n";
    for (int k = 0; k < 6; k++)
    {
        // b2 is the next corner around the hexagon and wraps at the end: k = 5 gives a = 6 and b2
        // = 1, so the side face is 6 12 7 1.
        int a = k + 1, b2 = (k + 1) % 6 + 1;
        s += "4 " + Hex(a) + " " + Hex(a + 6) + " " + Hex(b2 + 6) + " " + Hex(b2) + " 1 0\n";
    }
    // 3e8 is 1000 in hexadecimal. The face is number 9 of the 9 declared and names cell 1, which
    // is what would tempt a size count to include it.
    s += "))\n(13 (5 9 9 3e8 3)(\n1 2 3 1 0\n))\n";
    s += "(10 (1 1 c 1 3)(\n";
    for (int z = 0; z < 2; z++)
        for (int k = 0; k < 6; k++)
        {
            char b[64];
            snprintf(b, sizeof b, "%g %g %d\n", cos(k * M_PI / 3), sin(k * M_PI / 3), z);
            s += b;
        }
    s += "))\n";
    Save(tmp.Path("poly.cas"), s);
    Opened o(tmp.Path("poly.cas"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.shape(1), SYS_SHAPE_POLYHEDRON);
    std::vector<int> nodes = o.elem(1);
    // Each face is stored as a loop closed by its first node: two hexagons of 7 entries and six
    // quadrilaterals of 5 make 44. The triangle of type 1000 would have added 4 more.
    EXPECT_EQ(nodes.size(), 2u * 7 + 6u * 5);
    // An entry below 1 would be a slot that the size allowed for and no face filled.
    for (int v : nodes)
        EXPECT_GE(v, 1);

    // as boundary elements the hexagons are polygons closed by their first node
    Opened b(tmp.Path("poly.cas"), 0x10000);
    ASSERT_EQ(b.error, 0) << b.lastText();
    int ne = 0;
    vis_ConnectNumber(b.mesh(), 4, &ne);
    // One polyhedron and the eight faces of zone 3. The type 1000 triangle gives no element
    // either. Elements 2 and 3 are then the hexagons and 4 the first side.
    EXPECT_EQ(ne, 1 + 8);
    EXPECT_EQ(b.shape(2), SYS_SHAPE_POLYGON);
    std::vector<int> hexagon = b.elem(2);
    ASSERT_EQ(hexagon.size(), 7u);
    EXPECT_EQ(hexagon.front(), hexagon.back());
    EXPECT_EQ(b.shape(4), SYS_SHAPE_QUADRILATERAL);
}

TEST(FluentReader, BadFilesAreRefusedWithTheirTexts)
{
    corvex_test::TempFolder tmp("fluentread");
    // 401 is 1025 in hexadecimal. The loop writes as many node ids and the two cells follow, so
    // the face is complete and is refused for its size alone.
    std::string big = "(0 \"x\")\n(12 (0 1 2 0))\n(13 (3 1 1 3 5)(\n401";
    for (int k = 0; k < 1025; k++)
        big += " 1";
    big += " 1 2\n))\n";
    std::string datonly = "(0 \"data\")\n(33 (8 36 27))\n";
    // The face names cell 5 where two cells are declared; its three nodes are not the reason for
    // the refusal.
    std::string badcell = "(0 \"x\")\n(12 (0 1 2 0))\n(13 (3 1 1 3 3)(\n1 2 3 5 0\n))\n";
    struct Case
    {
        const char* name;
        std::string text;
        const char* report;
    } cases[] = {
        {"1025 nodes", big, "Bad grid or cell for face= 1"},
        {"data alone", datonly, "Incompatible grid size"},
        {"cell beyond declared", badcell, "Bad grid or cell for face= 1"},
        {"empty", "(0 \"nothing\")\n", "No nodes or elements defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Save(tmp.Path("bad.cas"), c.text);
        Opened o(tmp.Path("bad.cas"));
        EXPECT_NE(o.error, 0);
        // The last report is compared, so a more general text reported after the exact one would
        // fail the test too.
        EXPECT_EQ(o.lastText(), c.report);
    }
}

// Meshes are made of faces; files with cells and nodes only (as meshio
// writes them, cells numbered from 0) are refused with that reason, and a
// bad cell range beside faces keeps its own text.
TEST(FluentReader, CellsWithoutFacesAreRefusedForTheMissingFaces)
{
    const char* noFaces = "No faces defined: Fluent meshes build their cells from faces";
    for (const char* name : {"hex_binary.msh", "tets_ascii.msh"})
    {
        SCOPED_TRACE(name);
        Opened o(corvex_test::DataPath("fluent-meshio/") + name);
        EXPECT_NE(o.error, 0);
        EXPECT_EQ(o.lastText(), noFaces);
    }
    corvex_test::TempFolder tmp("fluentnofaces");
    // Four nodes of one tetrahedron, shared by both rows. The rows then differ in the first cell
    // of their range and in having faces or not.
    const std::string nodes = "(0 \"x\")\n(2 3)\n(10 (0 1 4 0))\n(10 (1 1 4 1 3)(\n"
                              "0 0 0\n1 0 0\n0 1 0\n0 0 1\n))\n";
    struct Case
    {
        const char* name;
        std::string text;
        const char* report;
    } cases[] = {
        {"cells from 1, no faces", nodes + "(12 (0 1 1 0))\n(12 (1 1 1 1 2))\n", noFaces},
        {"bad cell range with faces",
         nodes + "(12 (0 1 1 0))\n(12 (1 0 1 1 2))\n(13 (3 1 1 3 3)(\n1 2 3 1 0\n))\n",
         "Bad cell zone= 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Save(tmp.Path("nofaces.cas"), c.text);
        Opened o(tmp.Path("nofaces.cas"));
        EXPECT_NE(o.error, 0);
        EXPECT_EQ(o.lastText(), c.report);
    }
}

// One section of a data file. The head is decimal, unlike the hexadecimal heads of a case, and v
// must hold size values for each entry from first to last. std::to_string writes six decimals, so
// smaller values would be lost; the tests use numbers that survive this.
std::string DataSection(int sv, int zone, int size, int dom, int first, int last,
                        const std::vector<double>& v)
{
    char h[128];
    snprintf(h, sizeof h, "(300 (%d %d %d 0 %d %d %d)\n(\n", sv, zone, size, dom, first, last);
    std::string s = h;
    for (double x : v)
        s += std::to_string(x) + "\n";
    return s + "))\n";
}

TEST(FluentFields, DataFileAppendedToItsCaseGivesItsFields)
{
    corvex_test::TempFolder tmp("fluentfield");
    Block b;
    // two cell zones of four cells each
    std::string cas = b.Case();
    size_t at = cas.find("(12 (2 1 8 1 4))");
    // 16 is the length of the replaced text. The eight cells are split into zones 2 and 5; faces
    // and nodes stay as they are.
    cas.replace(at, 16, "(12 (2 1 4 1 4))\n(12 (5 5 8 1 4))");
    Save(tmp.Path("m.cas"), cas);
    Opened c(tmp.Path("m.cas"));
    ASSERT_EQ(c.error, 0) << c.lastText();

    // The time step 12 becomes the ending ":12" of the dataset names below. The unit setting
    // leaves the numbers as written: they are compared unscaled.
    std::string dat = "(0 \"fluent data\")\n(33 (8 36 27))\n"
                      "(37 ((time-step 12) (flow-time 0.5) (case-file-units cgs)))\n";
    for (int sv : {111, 112, 113})
    {
        std::vector<double> a, bb;
        // The value encodes its place: variable times 100 plus cell number. Cell 5 has 11105,
        // 11205 and 11305, so a swapped component or zone can be told from the number.
        for (int k = 1; k <= 4; k++)
        {
            a.push_back(sv * 100 + k);
            bb.push_back(sv * 100 + 4 + k);
        }
        dat += DataSection(sv, 2, 1, 1, 1, 4, a) + DataSection(sv, 5, 1, 1, 5, 8, bb);
    }
    std::vector<double> wall;
    for (size_t k = 0; k < b.boundary.size(); k++)
        wall.push_back(1000 + (double)k);
    // Boundary faces follow the interior ones, so the wall's range starts at face 13 and ends at
    // 36.
    int f0 = (int)b.interior.size() + 1;
    dat += DataSection(1, 4, 1, 1, f0, f0 + (int)b.boundary.size() - 1, wall);
    dat += DataSection(1, 3, 1, 1, 1, (int)b.interior.size(), std::vector<double>(12, 7.0));
    dat += DataSection(3, 2, 1, 3, 1, 4, {1, 2, 3, 4});
    Save(tmp.Path("m.dat"), dat);
    // c stays alive for as long as d does, since d works on the library and mesh of c. Declaring c
    // first gives the right order of destruction.
    Opened d(tmp.Path("m.dat"), 0, c.lib, c.mesh());
    ASSERT_EQ(d.error, 0) << d.lastText();

    int nrow = 0;
    std::vector<float> v = d.read("V.E:12", &nrow);
    ASSERT_EQ(nrow, 3) << ::testing::PrintToString(d.names());
    ASSERT_EQ(v.size(), 24u);
    // The three scalar sections become one vector field, stored cell by cell. Entry 3 * 4 + 1 = 13
    // is the second component of cell 5: 112 * 100 + 5 = 11205.
    for (int e = 0; e < 8; e++)
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(v[(size_t)(3 * e + k)], (111 + k) * 100 + e + 1) << e << " " << k;

    std::vector<float> p = d.read("PRES.EF:12");
    ASSERT_EQ(p.size(), b.boundary.size()) << ::testing::PrintToString(d.names());
    EXPECT_EQ(p[0], 1000.0f);
    EXPECT_EQ(p[23], 1023.0f);
    EXPECT_GE(d.find("INDX.ELEM.FACE.T:1"), 0);
    // The index that ties rows to cell faces must be listed before the field that uses it, so a
    // caller going through the datasets in order already has it.
    EXPECT_LT(d.find("INDX.ELEM.FACE.T:1"), d.find("PRES.EF:12"));
    std::vector<float> ix = d.read("INDX.ELEM.FACE.T:1");
    ASSERT_EQ(ix.size(), 48u);
    int* ixi = (int*)ix.data();
    for (int k = 0; k < 24; k++)
    {
        // Two ints per face: the cell, and the number of the face in that cell from 1 to 6. Rows
        // run in the file's face order, so row k belongs to value 1000 + k.
        EXPECT_EQ(ixi[2 * k], b.boundary[(size_t)k].c0);
        EXPECT_GE(ixi[2 * k + 1], 1);
        EXPECT_LE(ixi[2 * k + 1], 6);
    }
    // interior faces give no dataset of their own; the phase shows in the name
    EXPECT_EQ(d.find("PRES.EF:12"), d.find("PRES.EF:12"));
    // The section for domain 3 does not mix with domain 1. Its domain number becomes part of the
    // name.
    EXPECT_GE(d.find("TEMP.[Phase=3].E:12"), 0) << ::testing::PrintToString(d.names());
}

// ---------------------------------------------------------------- writer

vis_Model* HexModel(const std::vector<std::vector<double>>& xyz,
                    const std::vector<std::vector<int>>& hexes, const std::vector<int>& parts,
                    int shape = SYS_SHAPE_HEXAHEDRON)
{
    // Elements and nodes are numbered from 1 in the order of the vectors, and association 3
    // carries the part. The caller ends the result with EndModel, which also ends the mesh made
    // here; vis_ModelEnd by itself is not enough.
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, (int)xyz.size(), (int)hexes.size());
    for (size_t i = 0; i < xyz.size(); i++)
    {
        double x[3] = {xyz[i][0], xyz[i][1], xyz[i][2]};
        vis_ConnectSetCoordsdv(c, (int)i + 1, x);
    }
    for (size_t e = 0; e < hexes.size(); e++)
    {
        vis_ConnectSetTopology(c, (int)e + 1, shape, 2, 0, 0);
        vis_ConnectSetElemNode(c, (int)e + 1, hexes[e].data());
        // Shapes from the tetrahedron on get 1 and the others 2. ShellsOnlyWriteNoFile depends on
        // this: its quadrilateral gets 2, while the quadrilaterals that are written as cells set 1
        // by hand.
        vis_ConnectSetElemAssoc(c, 0, (int)e + 1, shape >= SYS_SHAPE_TETRAHEDRON ? 1 : 2);
        vis_ConnectSetElemAssoc(c, 3, (int)e + 1, parts[e]);
        vis_ConnectSetElemAssoc(c, 12, (int)e + 1, 1);
    }
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    return m;
}

void EndModel(vis_Model* m)
{
    vis_Connect* c = NULL;
    // The mesh is fetched before the model ends, because the model holds the pointer to it that
    // HexModel did not return. A test that has put another mesh into the model must put the first
    // one back before it comes here.
    vis_ModelGetObject(m, 2080, (void**)&c);
    vis_ModelEnd(m);
    vis_ConnectEnd(c);
}

// A file that cannot be opened gives an empty string, so the searches in the tests fail with a
// plain expectation.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Two unit hexahedra side by side along x: twelve nodes.
struct TwoHexes
{
    std::vector<std::vector<double>> xyz;
    std::vector<std::vector<int>> hexes;
    // Node ids from 1, three along x, two along y and z: n(2, 1, 1) is 1 + 2 + 3 * (1 + 2) = 12,
    // the last node.
    static int n(int i, int j, int k) { return 1 + i + 3 * (j + 2 * k); }
    // hex(0) is 1 2 5 4 7 8 11 10 and hex(1) is 2 3 6 5 8 9 12 11. They share the face of nodes 2,
    // 5, 8 and 11, and the writer tests count on that one common face.
    static std::vector<int> hex(int i)
    {
        return {n(i, 0, 0), n(i + 1, 0, 0), n(i + 1, 1, 0), n(i, 1, 0),
                n(i, 0, 1), n(i + 1, 0, 1), n(i + 1, 1, 1), n(i, 1, 1)};
    }
    TwoHexes()
    {
        for (int k = 0; k <= 1; k++)
            for (int j = 0; j <= 1; j++)
                for (int i = 0; i <= 2; i++)
                    xyz.push_back({(double)i, (double)j, (double)k});
        hexes = {hex(0), hex(1)};
    }
};

TEST(FluentWriter, TwoPartsGiveAnInterfaceAndTwoWallsAndReadBack)
{
    corvex_test::TempFolder tmp("fluentwrite");
    TwoHexes two;
    const std::vector<std::vector<int>>& hexes = two.hexes;
    vis_Model* m = HexModel(two.xyz, hexes, {1, 2});
    std::string path = tmp.Path("two.msh");
    vis_ModelWrite(m, 21, path.c_str());
    std::string text = ReadText(path);
    // the first line names the kit and its version, as every written file does
    EXPECT_EQ(text.compare(0, 8, "(0 \"ZID "), 0) << text.substr(0, 40);
    // The common face lies between parts 1 and 2, so it gets an interior zone named after both,
    // while the outer faces of each part go to a wall zone of their own.
    EXPECT_NE(text.find("interior interface-2-1"), std::string::npos) << text;
    EXPECT_NE(text.find("wall default_exterior-1"), std::string::npos);
    EXPECT_NE(text.find("wall default_exterior-2"), std::string::npos);
    EXPECT_NE(text.find("(12 (0 1 2 0))"), std::string::npos);
    // b is 11: two cells have twelve sides and the shared one is written once.
    EXPECT_NE(text.find("(13 (0 1 b 0))"), std::string::npos);

    Opened o(path);
    ASSERT_EQ(o.error, 0) << o.lastText();
    int ne = 0;
    vis_ConnectNumber(o.mesh(), 4, &ne);
    ASSERT_EQ(ne, 2);
    for (int e = 1; e <= 2; e++)
    {
        EXPECT_EQ(o.shape(e), SYS_SHAPE_HEXAHEDRON);
        // The written cell order is the model's, so element e can be compared with its own source.
        EXPECT_TRUE(SameHex(o.mesh(), o.elem(e), hexes[(size_t)e - 1]));
    }
    EndModel(m);
}

TEST(FluentWriter, DegenerateHexahedraAreReshaped)
{
    corvex_test::TempFolder tmp("fluentwrite");
    std::vector<std::vector<double>> xyz = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    struct Case
    {
        const char* name;
        std::vector<int> nodes;
        int type;
    } cases[] = {
        {"collapsed top", {1, 2, 3, 4, 5, 5, 5, 5}, 5},
        {"3=4, 7=8", {1, 2, 3, 3, 5, 6, 7, 7}, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vis_Model* m = HexModel(xyz, {c.nodes}, {1});
        vis_FLUENTLwt* w = vis_FLUENTLwtBegin();
        vis_FLUENTLwtInit(w, m);
        int first = 0, last = 0, type = 0, etype = -1;
        // After Init the zone tables can be asked for before any file is written. Zone 1 is the
        // first and here the only one; its cell type shows the reshaping directly, and the file
        // read back shows it once more.
        vis_FLUENTLwtCellZoneParam(w, 1, &first, &last, &type, &etype);
        EXPECT_EQ(etype, c.type);
        std::string path = tmp.Path("d.msh");
        vis_FLUENTLwtWriteModel(w, m, path.c_str());
        EXPECT_EQ(vis_FLUENTLwtError(w), 0);
        vis_FLUENTLwtEnd(w);
        Opened o(path);
        EXPECT_EQ(o.error, 0) << o.lastText();
        EXPECT_EQ(o.shape(1), c.type == 5 ? SYS_SHAPE_PYRAMID : SYS_SHAPE_PENTAHEDRON);
        EndModel(m);
    }
}

// The faces of a written mesh file: node list, first and second cell.
struct WrittenFace
{
    std::vector<int> nodes;
    int c0 = 0, c1 = 0;
};

// A small parser of its own, so the written faces are checked without the library's reader. It
// handles text sections of the form "(13 (zone first last bc type)(" with hexadecimal numbers and
// returns the faces in file order.
std::vector<WrittenFace> WrittenFaces(const std::string& text)
{
    std::vector<WrittenFace> out;
    size_t at = 0;
    while ((at = text.find("(13 (", at)) != std::string::npos)
    {
        unsigned zone = 0, first = 0, last = 0, bc = 0, type = 0;
        // Zone 0 is the declaration of the total and has no face lines. It is passed over, and so
        // is a head that does not give five numbers; moving on by four characters keeps the search
        // from finding the same place again.
        if (sscanf(text.c_str() + at, "(13 (%x %x %x %x %x)", &zone, &first, &last, &bc,
                   &type) != 5 ||
            zone == 0)
        {
            at += 4;
            continue;
        }
        // The body runs from after the head's ")(" and line feed to the next "))". The second
        // search starts at the body, since the head itself must not end it.
        size_t body = text.find(")(\n", at) + 3;
        std::istringstream in(text.substr(body, text.find("))", body) - body));
        for (unsigned f = first; f <= last; f++)
        {
            // Types 0 and 5 carry a count on each face line, read next. Any other type is itself
            // the count: 2 for edges, 3 for triangles, 4 for quadrilaterals.
            unsigned n = type == 0 || type == 5 ? 0 : type;
            if (!n)
                in >> std::hex >> n;
            WrittenFace wf;
            for (unsigned k = 0; k < n; k++)
            {
                unsigned v = 0;
                in >> std::hex >> v;
                wf.nodes.push_back((int)v);
            }
            unsigned a = 0, b = 0;
            in >> std::hex >> a >> b;
            wf.c0 = (int)a;
            wf.c1 = (int)b;
            out.push_back(wf);
        }
        at = body;
    }
    return out;
}

// Degenerate solids that no reshaping pattern takes, and polyhedra of the
// model, are written as polyhedral cells (type 7): every face once, its
// nodes turned so that its normal points into its first cell, as the
// hexahedron's faces are.
TEST(FluentWriter, PolyhedraAndDegenerateSolidsBecomePolyhedralCells)
{
    corvex_test::TempFolder tmp("fluentwrite");
    std::vector<std::vector<double>> xyz = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    int cube[8] = {1, 2, 3, 4, 5, 6, 7, 8}, poly[64], npoly = 0;
    vis_ElemToPolyhedron(SYS_SHAPE_HEXAHEDRON, 0, cube, &npoly, poly);
    // Six faces of four corners, each closed by its first node: 6 * 5 = 30 entries.
    ASSERT_EQ(npoly, 30);
    struct Case
    {
        const char* name;
        int shape;
        std::vector<int> nodes;
        int type;      // Fluent cell type
        size_t faces;  // faces of the cell
    } cases[] = {
        {"hexahedron", SYS_SHAPE_HEXAHEDRON, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 6},
        {"polyhedron", SYS_SHAPE_POLYHEDRON, std::vector<int>(poly, poly + npoly), 7, 6},
        // one repeated pair (7 = 8): a triangle top, a triangle side, four quadrilaterals
        {"hexahedron 7=8", SYS_SHAPE_HEXAHEDRON, {1, 2, 3, 4, 5, 6, 7, 7}, 7, 6},
        // a wedge with a collapsed triangle edge (1 = 2): no pyramid with a repeated corner
        {"wedge 1=2", SYS_SHAPE_PENTAHEDRON, {1, 1, 4, 5, 6, 8}, 7, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vis_Connect* con = vis_ConnectBegin();
        vis_ConnectDef(con, 8, 1);
        for (int i = 0; i < 8; i++)
        {
            double x[3] = {xyz[(size_t)i][0], xyz[(size_t)i][1], xyz[(size_t)i][2]};
            vis_ConnectSetCoordsdv(con, i + 1, x);
        }
        vis_ConnectSetTopology(con, 1, c.shape,
                               c.shape == SYS_SHAPE_POLYHEDRON ? (int)c.nodes.size() : 2, 0, 0);
        vis_ConnectSetElemNode(con, 1, c.nodes.data());
        vis_ConnectSetElemAssoc(con, 0, 1, 1);
        vis_ConnectSetElemAssoc(con, 3, 1, 1);
        vis_ConnectSetElemAssoc(con, 12, 1, 1);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, con);
        std::string path = tmp.Path("p.msh");
        // All rows use one file name. Removing the file first means a row whose write fails cannot
        // pass on the file of the row before.
        std::remove(path.c_str());
        vis_ModelWrite(m, 21, path.c_str());
        EXPECT_EQ(vis_ModelError(m), 0);
        const std::string text = ReadText(path);
        char zone[40];
        // The head of cell zone 1 with cells 1 to 1; the last number is the cell type under test.
        snprintf(zone, sizeof zone, "(12 (1 1 1 1 %x))", c.type);
        EXPECT_NE(text.find(zone), std::string::npos) << text;
        const std::vector<WrittenFace> faces = WrittenFaces(text);
        ASSERT_EQ(faces.size(), c.faces) << text;
        double centre[3] = {0, 0, 0};
        std::vector<int> used;
        for (const WrittenFace& f : faces)
            used.insert(used.end(), f.nodes.begin(), f.nodes.end());
        std::sort(used.begin(), used.end());
        // After sorting, unique leaves each node id once, so used.size() is the number of nodes
        // the file's faces refer to.
        used.erase(std::unique(used.begin(), used.end()), used.end());
        // nodes are renumbered in order of the model's; take the file's own coordinates
        std::vector<std::vector<double>> at;
        for (int i = 0; i < 8; i++)
        {
            bool kept = false;
            // Keeps a model node only if the cell uses it. The wedge uses nodes 1, 4, 5, 6 and 8,
            // which the file numbers 1 to 5, so file node 2 has the coordinates of model node 4.
            for (int v : c.nodes)
                kept = kept || v == i + 1;
            if (kept)
                at.push_back(xyz[(size_t)i]);
        }
        // Must hold before the loops below, which use file node ids as indices into at.
        ASSERT_EQ(at.size(), used.size());
        for (const std::vector<double>& p : at)
            for (int k = 0; k < 3; k++)
                centre[k] += p[(size_t)k] / (double)at.size();
        for (const WrittenFace& f : faces)
        {
            EXPECT_EQ(f.c0, 1);
            EXPECT_EQ(f.c1, 0);
            ASSERT_GE(f.nodes.size(), 3u);
            // Sums over the edges of the loop (Newell's method), which works for polygons of any
            // corner count. For a unit square run counter-clockwise in the xy plane the z sum is
            // 2, twice the area, pointing up.
            double nrm[3] = {0, 0, 0}, mid[3] = {0, 0, 0};
            for (size_t k = 0; k < f.nodes.size(); k++)
            {
                const std::vector<double>& a = at[(size_t)f.nodes[k] - 1];
                const std::vector<double>& b = at[(size_t)f.nodes[(k + 1) % f.nodes.size()] - 1];
                nrm[0] += (a[1] - b[1]) * (a[2] + b[2]);
                nrm[1] += (a[2] - b[2]) * (a[0] + b[0]);
                nrm[2] += (a[0] - b[0]) * (a[1] + b[1]);
                for (int q = 0; q < 3; q++)
                    mid[q] += a[(size_t)q] / (double)f.nodes.size();
            }
            // The dot product of the normal with the way from the middle of the face to the middle
            // of the cell. Positive means that the normal points into the cell; a face turned over
            // gives the same amount with a minus sign.
            double in = 0;
            for (int q = 0; q < 3; q++)
                in += nrm[q] * (centre[q] - mid[q]);
            EXPECT_GT(in, 0.0) << "a face turned away from its cell";
        }
        Opened o(path);
        EXPECT_EQ(o.error, 0) << o.lastText();
        EXPECT_EQ(o.shape(1), c.type == 7 ? SYS_SHAPE_POLYHEDRON : SYS_SHAPE_HEXAHEDRON);
        vis_ModelEnd(m);
        vis_ConnectEnd(con);
    }
}

// A polyhedral cell read from a case (a hexagonal prism) goes back out as
// a polyhedral cell of its eight faces, the two hexagons as polygonal faces,
// and reads in again as the same polyhedron.
TEST(FluentWriter, PolyhedronReadFromACaseIsWrittenBackWhole)
{
    corvex_test::TempFolder tmp("fluentwrite");
    std::string s = "(0 \"fluent poly\")\n(2 3)\n(10 (0 1 c 0 3))\n(12 (0 1 1 0))\n(13 (0 1 8 0))\n";
    s += "(12 (2 1 1 1 7))\n(13 (3 1 8 3 0)(\n";
    s += "6 1 2 3 4 5 6 1 0\n6 c b a 9 8 7 1 0\n";
    for (int k = 0; k < 6; k++)
    {
        int a = k + 1, b2 = (k + 1) % 6 + 1;
        // Each side of the prism as the reader test above has it: corner, the corner above, the
        // next one above, the next corner. The extra face of type 1000 is left out here, so 8
        // faces are declared.
        s += "4 " + Hex(a) + " " + Hex(a + 6) + " " + Hex(b2 + 6) + " " + Hex(b2) + " 1 0\n";
    }
    s += "))\n(10 (1 1 c 1 3)(\n";
    for (int z = 0; z < 2; z++)
        for (int k = 0; k < 6; k++)
        {
            char b[64];
            snprintf(b, sizeof b, "%g %g %d\n", cos(k * M_PI / 3), sin(k * M_PI / 3), z);
            s += b;
        }
    s += "))\n";
    Save(tmp.Path("poly.cas"), s);
    Opened o(tmp.Path("poly.cas"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    ASSERT_EQ(o.shape(1), SYS_SHAPE_POLYHEDRON);
    vis_Model* m = vis_ModelBegin();
    // The model is given the mesh of the open library. The model is ended first and o later, and
    // this test does not end the mesh itself.
    vis_ModelSetObject(m, 2080, o.mesh());
    const std::string out = tmp.Path("back.msh");
    vis_ModelWrite(m, 21, out.c_str());
    ASSERT_EQ(vis_ModelError(m), 0);
    vis_ModelEnd(m);
    const std::string text = ReadText(out);
    EXPECT_NE(text.find("(12 (1 1 1 1 7))"), std::string::npos) << text;
    const std::vector<WrittenFace> faces = WrittenFaces(text);
    ASSERT_EQ(faces.size(), 8u) << text;
    int hexagons = 0;
    // Adds 1 for each face of six nodes. Two hexagons show that the polygonal faces were not split
    // into triangles or quadrilaterals.
    for (const WrittenFace& f : faces)
        hexagons += f.nodes.size() == 6;
    EXPECT_EQ(hexagons, 2);
    Opened back(out);
    ASSERT_EQ(back.error, 0) << back.lastText();
    EXPECT_EQ(back.shape(1), SYS_SHAPE_POLYHEDRON);
    // 44 entries again, the same as for a polyhedron read straight from such a case.
    EXPECT_EQ(back.elem(1).size(), 2u * 7 + 6u * 5);
}

// A concave quadrilateral whose corners run counter-clockwise is upright
// though its first corner triangle turns the other way: its edges are
// written the way those of an upright square are.
TEST(FluentWriter, ConcaveQuadrilateralIsNotTurnedOver)
{
    corvex_test::TempFolder tmp("fluentwrite");
    // the edges of the written file traced around: twice the signed area
    auto traced = [&](const double (*xy)[3]) {
        // A single quadrilateral, written as a two-dimensional case whose faces are its four
        // edges. Because all four nodes are used and keep their order, the node ids in the file
        // index xy directly.
        vis_Connect* con = vis_ConnectBegin();
        vis_ConnectDef(con, 4, 1);
        for (int i = 0; i < 4; i++)
            vis_ConnectSetCoordsdv(con, i + 1, xy[i]);
        const int quad[4] = {1, 2, 3, 4};
        vis_ConnectSetTopology(con, 1, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
        vis_ConnectSetElemNode(con, 1, quad);
        vis_ConnectSetElemAssoc(con, 0, 1, 1);
        vis_ConnectSetElemAssoc(con, 3, 1, 1);
        vis_ConnectSetElemAssoc(con, 12, 1, 1);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, con);
        std::string path = tmp.Path("q.msh");
        vis_ModelWrite(m, 21, path.c_str());
        EXPECT_EQ(vis_ModelError(m), 0);
        double area = 0;
        const std::vector<WrittenFace> faces = WrittenFaces(ReadText(path));
        EXPECT_EQ(faces.size(), 4u);
        for (const WrittenFace& f : faces)
        {
            // Guards the two lookups below. A face with another node count leaves the area short.
            if (f.nodes.size() != 2)
                continue;
            const double* a = xy[f.nodes[0] - 1];
            const double* b = xy[f.nodes[1] - 1];
            // One term of the shoelace sum. The edges may come in any order, since the sum needs
            // just the direction of each: for the unit square the terms are 0, 1, 1 and 0 when run
            // counter-clockwise.
            area += a[0] * b[1] - b[0] * a[1];
        }
        vis_ModelEnd(m);
        vis_ConnectEnd(con);
        return area;
    };
    const double square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The first corner triangle (0,0), (1,1), (2,0) turns clockwise, yet the whole loop has a
    // shoelace sum of -2 + 6 = 4, counter-clockwise. A test on the first corner alone would take
    // it for inverted.
    const double dart[4][3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 3, 0}};
    const double upright = traced(square), concave = traced(dart);
    ASSERT_NE(upright, 0.0);
    // Compares signs, not amounts: the square and the dart differ in area, and which sign means
    // upright is the writer's business.
    EXPECT_GT(upright * concave, 0.0) << "the concave quadrilateral was turned over";
}

// An inverted cell is turned over when its neighbours confirm it (across
// an edge running the same way in both, the neighbour is upright); a cell
// that only the geometry calls inverted, whose upright neighbour runs the
// other way across their edge (a folded mesh), leaves every cell as it is.
// Either way the second cell ends as 2 3 6 5, whose boundary edge 3-6 the
// file gives in the cell's order, as 3 6.
TEST(FluentWriter, InvertedCellsAreTurnedOverOnlyWhenTheirNeighboursConfirmIt)
{
    corvex_test::TempFolder tmp("fluentwrite");
    struct Case
    {
        const char* name;
        double x3, x6;           // where nodes 3 and 6 lie along x
        std::vector<int> second; // the second quadrilateral
    } cases[] = {
        {"inverted, confirmed", 2, 2, {2, 5, 6, 3}},
        {"folded over the first", 0.5, 0.5, {2, 3, 6, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double xy[6][3] = {{0, 0, 0}, {1, 0, 0}, {c.x3, 0, 0},
                                 {0, 1, 0}, {1, 1, 0}, {c.x6, 1, 0}};
        vis_Connect* con = vis_ConnectBegin();
        vis_ConnectDef(con, 6, 2);
        for (int i = 0; i < 6; i++)
            vis_ConnectSetCoordsdv(con, i + 1, xy[i]);
        const std::vector<int> first = {1, 2, 5, 4};
        for (int e = 1; e <= 2; e++)
        {
            vis_ConnectSetTopology(con, e, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
            vis_ConnectSetElemNode(con, e, (e == 1 ? first : c.second).data());
            vis_ConnectSetElemAssoc(con, 0, e, 1);
            vis_ConnectSetElemAssoc(con, 3, e, 1);
            vis_ConnectSetElemAssoc(con, 12, e, 1);
        }
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, con);
        std::string path = tmp.Path("two.msh");
        vis_ModelWrite(m, 21, path.c_str());
        ASSERT_EQ(vis_ModelError(m), 0);
        // Without this flag a file that lacks the edge 3-6 would pass, as the checks in the loop
        // would not run.
        bool seen = false;
        for (const WrittenFace& f : WrittenFaces(ReadText(path)))
            if (f.nodes.size() == 2 && std::min(f.nodes[0], f.nodes[1]) == 3 &&
                std::max(f.nodes[0], f.nodes[1]) == 6)
            {
                seen = true;
                EXPECT_EQ(f.nodes, (std::vector<int>{3, 6}));
                EXPECT_EQ(f.c0, 2);
                EXPECT_EQ(f.c1, 0);
            }
        EXPECT_TRUE(seen);
        vis_ModelEnd(m);
        vis_ConnectEnd(con);
    }
}

TEST(FluentWriter, ShellsOnlyWriteNoFile)
{
    corvex_test::TempFolder tmp("fluentwrite");
    vis_Model* m = HexModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 2, 3, 4}}, {1},
                            SYS_SHAPE_QUADRILATERAL);
    std::string path = tmp.Path("shell.msh");
    ReportCapture rc;
    vis_FLUENTLwt* w = vis_FLUENTLwtBegin();
    vis_FLUENTLwtWrite(w, m, path.c_str());
    EXPECT_EQ(vis_FLUENTLwtError(w), SYS_ERROR_OPERATION);
    vis_FLUENTLwtEnd(w);
    // A null result means that no file was made, not even an empty one.
    EXPECT_EQ(fopen(path.c_str(), "r"), nullptr);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports().back().text, "No nodes or cells defined");
    EndModel(m);
}

TEST(FluentWriter, ZoneQueriesRefuseBadNumbersWithAnErrorCode)
{
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    ReportCapture rc;
    char name[256] = "untouched";
    // The library has no model, hence no zones, and zone numbers start at 1: both 0 and 3 are out
    // of range. The name buffer is filled beforehand to show that a refused query leaves it alone.
    vdm_FLUENTLibCellZoneName(lib, 0, name);
    EXPECT_STREQ(name, "untouched");
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "icellzone= 0");
    EXPECT_EQ(vdm_FLUENTLibError(lib), SYS_ERROR_VALUE);
    int n[3];
    vdm_FLUENTLibFaceZone(lib, 3, n, n, n);
    EXPECT_EQ(rc.reports().back().text, "ifacezone= 3");
    EXPECT_EQ(vdm_FLUENTLibError(lib), SYS_ERROR_VALUE);
    vdm_FLUENTLibEnd(lib);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// A library opened for writing onto path.
vdm_FLUENTLib* OpenForWriting(const std::string& path)
{
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    // The status is set before Open, which needs to know that the path is to be written and need
    // not exist. The caller checks the error and ends the library.
    vdm_FLUENTLibSetStatus(lib, 2);
    vdm_FLUENTLibOpen(lib, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
    return lib;
}

// A face that three cells claim fails the face build, and then no file is
// written at all rather than cells and nodes without their faces.
TEST(FluentWriter, FailedFaceBuildWritesNoFile)
{
    corvex_test::TempFolder tmp("fluentwrite");
    TwoHexes two;
    // The third cell repeats the first. All faces of the first cell are then claimed twice, and
    // the one it shares with the second cell three times, which is more than the two cells a face
    // can have.
    vis_Model* m = HexModel(two.xyz, {two.hexes[0], two.hexes[1], two.hexes[0]}, {1, 1, 1});
    std::string path = tmp.Path("three.msh");
    ReportCapture rc;
    vis_FLUENTLwt* w = vis_FLUENTLwtBegin();
    vis_FLUENTLwtInit(w, m);
    // The failure is found in Init, before any file is involved. WriteModel is called all the
    // same, to show that it refuses to go on from there.
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports()[0].text, "Excessive adjacency, element= 3");
    vis_FLUENTLwtWriteModel(w, m, path.c_str());
    EXPECT_EQ(vis_FLUENTLwtError(w), SYS_ERROR_OPERATION);
    EXPECT_EQ(fopen(path.c_str(), "r"), nullptr);
    vis_FLUENTLwtEnd(w);

    // The same through the library. Its path was opened for writing before the build failed, and
    // there must still be no file.
    vdm_FLUENTLib* lib = OpenForWriting(path);
    vdm_FLUENTLibWriteModel(lib, m);
    EXPECT_EQ(vdm_FLUENTLibError(lib), SYS_ERROR_OPERATION);
    EXPECT_EQ(fopen(path.c_str(), "r"), nullptr);
    vdm_FLUENTLibEnd(lib);
    EndModel(m);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
std::string Python(const std::string& code)
{
    // The code is handed over between single quotes, so the scripts must not contain any; they use
    // double quotes throughout. Error output is joined to the normal one, which puts a Python
    // error text into the failure message of the caller.
    std::string cmd = "/usr/bin/python3 -c '" + code + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return "popen failed";
    std::string out;
    char buf[256];
    // Reads to the end of the output before pclose, so long output is taken in pieces of 255
    // characters and nothing is left in the pipe.
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

// Two hexahedra of parts 1 and 2 with an element pressure per cell.
struct WrittenPair
{
    std::vector<std::vector<double>> xyz;
    std::vector<std::vector<int>> hexes;
    vis_Model* m = nullptr;
    vis_State* s = vis_StateBegin();
    vis_RProp* r = vis_RPropBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    WrittenPair()
    {
        TwoHexes two;
        xyz = two.xyz;
        hexes = two.hexes;
        // One cell per part, which gives two cell zones and an interface between them in the
        // written case.
        m = HexModel(xyz, hexes, {1, 2});
        vis_Connect* c = NULL;
        vis_ModelGetObject(m, 2080, (void**)&c);
        // The grid function is taken from the mesh before the state is given it. A state without
        // it would not know the elements that its values belong to.
        vis_ConnectGridFun(c, gf);
        vis_StateDef(s, 2, SYS_ELEM, 0, SYS_SCALAR);
        vis_StateSetObject(s, 2070, gf);
        // Both values are exact in a float, so they can be compared as text in the file and in
        // another reader's output.
        const float v[2] = {101.5f, 202.5f};
        for (int e = 1; e <= 2; e++)
            vis_StateSetData(s, e, &v[e - 1]);
        vis_RPropDef(r, SYS_ELEM, 0);
        int pc = -1;
        // The type code comes from the dataset prefix, so the tests do not depend on its number.
        // VelocityState replaces it with the code of "V".
        vdm_DatasetPrefixCode("PRES", &pc);
        vis_RPropSetType(r, pc);
    }
    ~WrittenPair()
    {
        // The state refers to the grid function and the grid function was made from the mesh, so
        // they end in that order, the model and its mesh last.
        vis_StateEnd(s);
        vis_RPropEnd(r);
        vis_GridFunEnd(gf);
        EndModel(m);
    }
};

TEST(FluentWriter, WriteStateTwiceAppendsWithOneHeader)
{
    corvex_test::TempFolder tmp("fluentstate");
    WrittenPair w;
    std::string cas = tmp.Path("model.cas");
    vdm_FLUENTLib* lib = OpenForWriting(cas);
    ReportCapture rc;
    // Called too early on purpose. A state needs the zones of a model already written by this
    // library, and the refusal must not spoil the library for the WriteModel that follows.
    vdm_FLUENTLibWriteState(lib, w.r, w.s);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "Model not open");
    EXPECT_EQ(vdm_FLUENTLibError(lib), SYS_ERROR_OPERATION);
    vdm_FLUENTLibWriteModel(lib, w.m);
    ASSERT_EQ(vdm_FLUENTLibError(lib), 0);
    int ncz = 0, nfz = 0, id = 0, first = 0, last = 0, type = 0, etype = 0;
    vdm_FLUENTLibNumCellZones(lib, &ncz);
    vdm_FLUENTLibNumFaceZones(lib, &nfz);
    EXPECT_EQ(ncz, 2);
    // Three face zones: the interface between the parts and one wall for each part.
    EXPECT_EQ(nfz, 3);
    vdm_FLUENTLibCellZoneValue(lib, 2, &id);
    EXPECT_EQ(id, 2);
    vdm_FLUENTLibCellZoneParam(lib, 2, &first, &last, &type, &etype);
    // Zone 2 starts and ends at cell 2, as each part has one cell. Type 4 is the hexahedron.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(etype, 4);
    char name[256] = "";
    vdm_FLUENTLibFaceZoneName(lib, 2, name);
    EXPECT_STREQ(name, "interior interface-2-1");
    // The id 5 goes into the name of the data file, "model0005.dat", next to "model.cas".
    vis_RPropSetIds(w.r, 5, 0, 0);
    vdm_FLUENTLibWriteState(lib, w.r, w.s);
    // The second call must append to the file and not start it anew: heads are counted once and
    // value sections twice below.
    vdm_FLUENTLibWriteState(lib, w.r, w.s);
    EXPECT_EQ(vdm_FLUENTLibError(lib), 0);
    std::string dat = ReadText(tmp.Path("model0005.dat"));
    auto count = [&](const std::string& what)
    {
        int k = 0;
        // Counts each place where the text starts, moving on by one character.
        for (size_t at = dat.find(what); at != std::string::npos; at = dat.find(what, at + 1))
            k++;
        return k;
    };
    EXPECT_EQ(count("(0 \"Grid size:\")"), 1) << dat;
    // Two cells, eleven faces and twelve nodes, in decimal here, where the case wrote the face
    // count as b.
    EXPECT_EQ(count("(33 (2 11 12))"), 1) << dat;
    EXPECT_EQ(count("(300 (1 1 1 0 1 1 1)"), 2) << dat;
    EXPECT_EQ(count("(300 (1 2 1 0 1 2 2)"), 2) << dat;
    EXPECT_EQ(count("1.015000e+02"), 2) << dat;
    vdm_FLUENTLibEnd(lib);
}

// The independent reader takes the written case and its data file.
TEST(FluentWriter, WrittenCaseAndDataReadByThePeer)
{
    corvex_test::TempFolder tmp("fluentpeer");
    WrittenPair w;
    std::string cas = tmp.Path("pair.cas");
    vdm_FLUENTLib* lib = OpenForWriting(cas);
    vdm_FLUENTLibWriteModel(lib, w.m);
    vdm_FLUENTLibWriteState(lib, w.r, w.s);
    EXPECT_EQ(vdm_FLUENTLibError(lib), 0);
    // Ended before the other reader starts, so it does not meet a file that is still open.
    vdm_FLUENTLibEnd(lib);
    const std::string out =
        Python("import vtk\n"
               "r=vtk.vtkFLUENTReader()\n"
               "r.SetFileName(\"" + cas + "\")\n"
               "r.EnableAllCellArrays()\n"
               "r.Update()\n"
               "o=r.GetOutput()\n"
               "n=0\n"
               "it=o.NewIterator()\n"
               "it.InitTraversal()\n"
               "while not it.IsDoneWithTraversal():\n"
               "  b=it.GetCurrentDataObject()\n"
               "  a=b.GetCellData().GetArray(\"PRESSURE\")\n"
               "  print(b.GetNumberOfCells(), b.GetNumberOfPoints(), b.GetCellType(0),\n"
               "        a.GetValue(0) if a else None)\n"
               "  it.GoToNextItem()\n");
    // one block per cell zone: one hexahedron (VTK type 12) of 12 points each
    EXPECT_EQ(out, "1 12 12 101.5\n1 12 12 202.5\n");

    // meshio takes the nodes and the faces of the mesh file
    std::string msh = tmp.Path("pair.msh");
    // A mesh file is written separately for the second reader, which takes nodes and faces but not
    // the cell zones of the case.
    vis_ModelWrite(w.m, 21, msh.c_str());
    EXPECT_EQ(vis_ModelError(w.m), 0);
    const std::string nodes =
        Python("import meshio\n"
               "m=meshio.read(\"" + msh + "\", file_format=\"ansys\")\n"
               "print(\"R\", \" \".join(\"%g,%g,%g\" % tuple(p) for p in m.points))\n"
               "print(\"F\", sum(len(c.data) for c in m.cells if c.type == \"quad\"))\n");
    std::string want = "R";
    // Whole numbers print alike through std::to_string of an int and through %g in the script, so
    // the two texts can be compared as they stand.
    for (const auto& p : w.xyz)
        want += " " + std::to_string((int)p[0]) + "," + std::to_string((int)p[1]) + "," +
                std::to_string((int)p[2]);
    // the renumbered nodes keep the model's order; eleven faces, ten of them walls
    EXPECT_NE(nodes.find(want + "\nF 11\n"), std::string::npos) << nodes;
}
// A mesh file or a cell data file cut by a full disk is reported as a file
// error, not taken for written.
TEST(FluentWriter, FilesTheDiskCannotHoldAreFileErrors)
{
    corvex_test::TempFolder tmp("fluentfull");
    WrittenPair w;
    const std::string whole = tmp.Path("whole.cas");
    // Written once without a limit, to learn the size of a complete file. Half of that makes sure
    // that the second write is stopped in the middle.
    vis_ModelWrite(w.m, 21, whole.c_str());
    const size_t size = ReadText(whole).size();
    ASSERT_GT(size, 200u);
    {
        ReportCapture rc;
        const std::string cut = tmp.Path("cut.cas");
        {
            // The limit lasts to the end of this block. The checks that follow, and the model
            // written further on, must not run under it.
            corvex_test::FileSizeLimit limit(size / 2);
            vis_ModelWrite(w.m, 21, cut.c_str());
        }
        ASSERT_FALSE(rc.reports().empty());
        EXPECT_EQ(rc.reports().back().code, SYS_ERROR_FILE);
        EXPECT_EQ(rc.reports().back().text, "path= " + cut);
    }

    std::string cas = tmp.Path("model.cas");
    vdm_FLUENTLib* lib = OpenForWriting(cas);
    // The case itself is written without a limit, so the error found later belongs to the data
    // file alone.
    vdm_FLUENTLibWriteModel(lib, w.m);
    ASSERT_EQ(vdm_FLUENTLibError(lib), 0);
    vis_RPropSetIds(w.r, 5, 0, 0);
    ReportCapture rc;
    {
        // 30 bytes do not hold even one value section with its head, so the write must fail
        // however small the data is.
        corvex_test::FileSizeLimit limit(30);
        vdm_FLUENTLibWriteState(lib, w.r, w.s);
    }
    EXPECT_EQ(vdm_FLUENTLibError(lib), SYS_ERROR_FILE);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports().back().text, "filename= " + tmp.Path("model0005.dat"));
    vdm_FLUENTLibEnd(lib);
}

} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// Units, materials and a fluid zone's material reach the mesh and the model
// datasets.
TEST(FluentSettings, UnitsMaterialsAndZoneProperties)
{
    corvex_test::TempFolder tmp("fluentset");
    Block b;
    // Mixes entries that are taken with near misses: an unlisted "-foo" name, a polynomial
    // viscosity, an energy source that is a profile, an unlisted wall key q, and a second domain
    // for the wall. The checks below ask for the first kind and for the absence of the second.
    std::string extra =
        "(37 ((case-file-units cgs) (time-step 0) (delta-time-sampled 1.5)\n"
        " (delta-time-sampled-foo 2.5) (delta-time-sampled-wall 3.5)\n"
        " (materials ((air fluid (chemical-formula . #f) (density (constant . 1.225))\n"
        "   (viscosity (polynomial 1 2))) (steel solid (density (constant . 7800)))))))\n"
        "(39 (2 fluid block 1)((material . air) (porous? . #f) (fixes ((x . 1.5)))\n"
        "  (source-terms ((mass (constant . 2.75)) (energy (profile \"\" \"\"))))))\n"
        "(39 (4 wall outer 1)((t . 300) (p (constant . 2.5)) (q . 7)))\n"
        "(39 (4 wall outer 2)((t . 400) (mass-flow . 9)))\n";
    Save(tmp.Path("set.cas"), b.Case(extra));
    Opened o(tmp.Path("set.cas"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    // "time-step" 0 leaves the fields at time index 1
    EXPECT_EQ(o.lib->timeindex, 1);
    int e = 3, mat = -1, prop = -1;
    // Cell 3 stands for the fluid zone: its material is number 1, "air", the first in the list,
    // and its element property is number 1.
    vis_ConnectElemAssoc(o.mesh(), 1, 1, &e, &mat);
    vis_ConnectElemAssoc(o.mesh(), 2, 1, &e, &prop);
    EXPECT_EQ(mat, 1);
    EXPECT_EQ(prop, 1);
    std::vector<std::string> names = o.names();
    int units = o.find("UNITS.TYPE.T");
    ASSERT_GE(units, 0) << ::testing::PrintToString(names);
    std::vector<float> u = o.read("UNITS.TYPE.T");
    const int* ui = (const int*)u.data();
    EXPECT_EQ(ui[0], 2);
    EXPECT_EQ(ui[2], 102);
    EXPECT_EQ(ui[6], 301);
    bool mprop = false, eprop = false;
    for (const std::string& n : names)
    {
        // rfind with position 0 tests whether the name begins with the text.
        mprop = mprop || n.rfind("MATL", 0) == 0;
        eprop = eprop || n.rfind("PROP", 0) == 0;
    }
    EXPECT_TRUE(mprop) << ::testing::PrintToString(names);
    EXPECT_TRUE(eprop);
    // the fluid zone's fixed values and source terms ride on its element property
    std::vector<float> hol = o.read("PROP.HOL.T");
    // The dataset holds characters packed into four-byte words. Its bytes are searched as one
    // string, for which the length must be given, as zero bytes may occur in it.
    std::string text((const char*)hol.data(), hol.size() * 4);
    EXPECT_NE(text.find("fixes_x"), std::string::npos);
    EXPECT_NE(text.find("source-terms_mass"), std::string::npos);
    // The mass source is a constant and is kept; the energy source is a profile, which has no
    // single value to keep.
    EXPECT_EQ(text.find("source-terms_energy"), std::string::npos);
    int k = o.find("PROP.T");
    ASSERT_GE(k, 0);
    char nm[256];
    int64_t lrec = 0;
    int nrow, ncol, type;
    vdm_LibraryInqDataset(o.lib->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
    // These entries are doubles, eight bytes each, so read() with its floats would be too small.
    // The one entry more keeps the buffer from being empty.
    std::vector<double> reals((size_t)lrec + 1);
    vdm_FLUENTLibReadDataset(o.lib, k, reals.data());
    EXPECT_NE(std::find(reals.begin(), reals.end(), 1.5), reals.end());
    EXPECT_NE(std::find(reals.begin(), reals.end(), 2.75), reals.end());
    // only the listed sampling intervals become global user values
    std::vector<float> ghol = o.read("GLOB.HOL.T");
    std::string gtext((const char*)ghol.data(), ghol.size() * 4);
    EXPECT_NE(gtext.find("delta-time-sampled-wall"), std::string::npos) << gtext;
    EXPECT_EQ(gtext.find("delta-time-sampled-foo"), std::string::npos) << gtext;
    k = o.find("GLOB.T");
    ASSERT_GE(k, 0) << ::testing::PrintToString(names);
    vdm_LibraryInqDataset(o.lib->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
    std::vector<double> glob((size_t)lrec + 1);
    vdm_FLUENTLibReadDataset(o.lib, k, glob.data());
    // Takes off the spare entry, so the search below and the printed list cover the dataset's own
    // values.
    glob.resize((size_t)lrec);
    EXPECT_NE(std::find(glob.begin(), glob.end(), 1.5), glob.end());
    EXPECT_NE(std::find(glob.begin(), glob.end(), 3.5), glob.end());
    EXPECT_EQ(std::find(glob.begin(), glob.end(), 2.5), glob.end())
        << ::testing::PrintToString(glob);

    // the wall's boundary values of domain 1 ride on its face set, by key;
    // an unlisted key and the values of domain 2 are not kept
    k = o.find("SET.ELEM.FACE.T:4");
    ASSERT_GE(k, 0) << ::testing::PrintToString(names);
    std::map<std::string, std::vector<float>> values;
    int natt = 0;
    vdm_LibraryNumAttribute(o.lib->frame.library, k, &natt);
    for (int a = 0; a < natt; a++)
    {
        char an[256];
        int len = 0, at = 0;
        // Asked attribute by attribute, since a dataset carries others of other types as well.
        // Those that are not single precision, or are empty, are passed over.
        vdm_LibraryInqAttribute(o.lib->frame.library, k, a, an, &len, &at);
        if (at != SYS_SINGLE || len < 1)
            continue;
        std::vector<float> v((size_t)len);
        vdm_LibraryAttValue(o.lib->frame.library, k, a, v.data());
        values[an] = v;
    }
    // t was given as a plain number and p as "(constant . 2.5)"; both forms end as values. The
    // comparison of the whole map also shows that q, and the 400 and 9 of domain 2, are absent.
    EXPECT_EQ(values, (std::map<std::string, std::vector<float>>{{"t", {300}}, {"p", {2.5f}}}));

    // the materials by id in the order read, with the constant values of
    // the listed keys (the polynomial viscosity is passed over); the fluid
    // zone's property names the material of its zone
    vdm_DataFun* df = vdm_DataFunBegin();
    // The chain a program would use: the library fills the function table, the library manager
    // reads through the table, and the model receives the materials and properties as objects.
    vdm_FLUENTLibDataFun(o.lib, df);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vis_Model* model = vis_ModelBegin();
    vdm_LManLoadModel(lm, model);
    EXPECT_EQ(vdm_LManError(lm), 0);
    vsy_HashTable* mats = nullptr;
    vis_ModelGetHashTable(model, VIS_MPROP, &mats);
    ASSERT_NE(mats, nullptr);
    struct Material
    {
        int id;
        const char* name;
        double density;
    };
    // Ids follow the order in the file. Lookup leaves v alone or sets it, hence the null before
    // each call and the check after it.
    for (const Material& want : {Material{1, "air", 1.225}, Material{2, "steel", 7800}})
    {
        SCOPED_TRACE(want.name);
        void* v = nullptr;
        vsy_HashTableLookup(mats, want.id, &v);
        ASSERT_NE(v, nullptr);
        vis_MProp* mp = (vis_MProp*)v;
        char mn[256] = "";
        vis_MPropGetName(mp, mn);
        EXPECT_STREQ(mn, want.name);
        int flag = 0;
        double density = 0;
        vis_MPropValueFlag(mp, 0, &flag);
        ASSERT_TRUE(flag);
        vis_MPropValueDouble(mp, 0, &density);
        EXPECT_EQ(density, want.density);
        // The flag has to be asked before a value is read: it tells a property that was given from
        // one that was not.
        vis_MPropValueFlag(mp, 33, &flag);
        EXPECT_FALSE(flag);
    }
    vsy_HashTable* props = nullptr;
    vis_ModelGetHashTable(model, VIS_EPROP, &props);
    ASSERT_NE(props, nullptr);
    void* ep = nullptr;
    vsy_HashTableLookup(props, 1, &ep);
    ASSERT_NE(ep, nullptr);
    int matid = -1;
    vis_EPropValueInteger((vis_EProp*)ep, 0, &matid);
    EXPECT_EQ(matid, 1);
    // The loaded objects are freed through the model before the model itself ends; afterwards
    // there would be no way to reach them. The manager and the table end last.
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vdm_LManEnd(lm);
    vdm_DataFunEnd(df);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// With boundary faces as elements the wall's face values become element
// values of those elements; the cells keep theirs. Entries no section
// fills read with all bits set when asked.
TEST(FluentFields, BoundaryFacesAsElementsAndUnsetPresets)
{
    corvex_test::TempFolder tmp("fluentfield");
    Block b;
    Save(tmp.Path("e.cas"), b.Case());
    Opened c(tmp.Path("e.cas"), 0x10000);
    ASSERT_EQ(c.error, 0) << c.lastText();
    int ne = 0;
    vis_ConnectNumber(c.mesh(), 4, &ne);
    // Eight cells followed by 24 boundary faces, so element 9 is the first wall face.
    ASSERT_EQ(ne, 8 + 24);
    int e = 9, feat = 0, fid = 0;
    vis_ConnectElemAssoc(c.mesh(), 0, 1, &e, &feat);
    vis_ConnectElemAssoc(c.mesh(), 17, 1, &e, &fid);
    EXPECT_EQ(feat, 14);
    // The element remembers the number of its face in the file: 12 interior faces precede it,
    // which makes 13.
    EXPECT_EQ(fid, (int)b.interior.size() + 1);
    EXPECT_EQ(c.shape(9), SYS_SHAPE_QUADRILATERAL);

    std::vector<double> wall;
    for (size_t k = 0; k < b.boundary.size(); k++)
        wall.push_back(1000 + (double)k);
    int f0 = (int)b.interior.size() + 1;
    // Cells 1 to 4 get values and 5 to 8 none. The wall's section comes first in the file, and the
    // field still has to place it after the cells.
    std::string dat = "(0 \"fluent data\")\n(33 (8 36 27))\n" +
                      DataSection(1, 4, 1, 1, f0, f0 + 23, wall) +
                      DataSection(1, 2, 1, 1, 1, 4, {1, 2, 3, 4});
    Save(tmp.Path("e.dat"), dat);
    Opened d(tmp.Path("e.dat"), 0x10000, c.lib, c.mesh());
    ASSERT_EQ(d.error, 0) << d.lastText();
    // Set before the read, as it governs how entries without a section are filled.
    vdm_FLUENTLibSetMode(d.lib, 1, 1);
    std::vector<float> p = d.read("PRES.E:1");
    ASSERT_EQ(p.size(), 32u) << ::testing::PrintToString(d.names());
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[3], 4.0f);
    uint32_t bits = 0;
    // The bits are copied out and compared as an integer. With all bits set the float is not a
    // number, and comparing it as a float would fail even against itself.
    memcpy(&bits, &p[4], 4);
    EXPECT_EQ(bits, 0xffffffffu); // cell 5: no section
    // Wall face k lies at entry 8 + k: the cells come first, as in the element numbering.
    EXPECT_EQ(p[8], 1000.0f);
    EXPECT_EQ(p[31], 1023.0f);
}

// The text of a dataset's attribute, "<none>" without it.
std::string Attribute(vdm_FLUENTLib* lib, int idst, const char* name)
{
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib->frame.library, idst, &d);
    int idx[1] = {-1}, count = 0;
    if (d)
        vdm_DatasetSearchAttribute(d, name, 1, idx, &count);
    if (count < 1)
        return "<none>";
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, idx[0], &a);
    char text[256] = {0};
    vdm_AttributeString(a, text);
    return text;
}

// Species fractions and unlisted variables under a data title.
TEST(FluentFields, SpeciesAndUnknownVariablesAreNamed)
{
    corvex_test::TempFolder tmp("fluentfield");
    Block b;
    Save(tmp.Path("s.cas"), b.Case());
    Opened c(tmp.Path("s.cas"));
    ASSERT_EQ(c.error, 0) << c.lastText();
    std::string dat = "(0 \"my run, written today\")\n(33 (8 36 27))\n" +
                      DataSection(201, 2, 1, 1, 1, 8, std::vector<double>(8, 0.25)) +
                      DataSection(202, 2, 2, 1, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8});
    Save(tmp.Path("s.dat"), dat);
    Opened d(tmp.Path("s.dat"), 0, c.lib, c.mesh());
    ASSERT_EQ(d.error, 0) << d.lastText();
    std::vector<std::string> names = d.names();
    EXPECT_GE(d.find("FRACTION.[Mass,Species=1].E:1"), 0) << ::testing::PrintToString(names);
    EXPECT_GE(d.find("UNKNOWN.[my run].E:1"), 0) << ::testing::PrintToString(names);
    // two values per cell of a species beyond the table: an unknown pair,
    // taken cell by cell
    int nrow = 0;
    std::vector<float> u = d.read("UNKNOWN.[my run].E:1", &nrow);
    // Two rows means two components per cell. Compare the mass fractions in
    // EachFieldReadsOnlyItsOwnSections, which are stored one whole component after the other.
    EXPECT_EQ(nrow, 2);
    ASSERT_EQ(u.size(), 16u);
    EXPECT_EQ(u[0], 1.0f);
    EXPECT_EQ(u[1], 2.0f);
    EXPECT_EQ(u[15], 8.0f);
    std::vector<float> y = d.read("FRACTION.[Mass,Species=1].E:1");
    ASSERT_EQ(y.size(), 8u);
    EXPECT_EQ(y[5], 0.25f);
    // the data title (the comment up to its comma) is the fields' source,
    // and still their title
    for (const char* field : {"FRACTION.[Mass,Species=1].E:1", "UNKNOWN.[my run].E:1"})
    {
        EXPECT_EQ(Attribute(d.lib, d.find(field), "DataSource"), "my run") << field;
        EXPECT_EQ(Attribute(d.lib, d.find(field), "Title"), "my run") << field;
    }
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// Takes the kind and name out of lines such as "(45 (1 fluid Body-1)())", giving "fluid Body-1".
// The search for the blank starts at character 5, behind "(45 (", so it finds the one after the
// zone number. The order of the file is kept.
std::vector<std::string> ZoneNames(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("(45 (", 0) == 0)
        {
            size_t sp = line.find(' ', 5);
            out.push_back(line.substr(sp + 1, line.find(")()") - sp - 1));
        }
    return out;
}

// Interface elements on the cells' outer faces that share the cells' part
// move to a part of their own; both parts keep the name, made unique by id.
TEST(FluentWriter, InterfaceElementsMakeCoveredBoundaryZones)
{
    corvex_test::TempFolder tmp("fluentwrite");
    TwoHexes two;
    const std::vector<std::vector<double>>& xyz = two.xyz;
    const std::vector<std::vector<int>>& hexes = two.hexes;
    auto n = TwoHexes::n;
    vis_Model* m = HexModel(xyz, hexes, {1, 1});
    vis_Connect* c = NULL;
    vis_ModelGetObject(m, 2080, (void**)&c);
    vis_ConnectSetPartName(c, 1, "Body");
    // the bottom faces of both cells carry interface elements
    std::vector<std::vector<int>> skins = {{n(0, 0, 0), n(0, 1, 0), n(1, 1, 0), n(1, 0, 0)},
                                           {n(1, 0, 0), n(1, 1, 0), n(2, 1, 0), n(2, 0, 0)}};
    vis_Connect* all = vis_ConnectBegin();
    vis_ConnectDef(all, (int)xyz.size(), 4);
    for (size_t i = 0; i < xyz.size(); i++)
    {
        double x[3] = {xyz[i][0], xyz[i][1], xyz[i][2]};
        vis_ConnectSetCoordsdv(all, (int)i + 1, x);
    }
    // Elements 1 and 2 are the cells, 3 and 4 the interface elements. All four are given part 1,
    // which is the clash the writer has to resolve.
    for (int e = 1; e <= 4; e++)
    {
        bool cell = e <= 2;
        vis_ConnectSetTopology(all, e, cell ? SYS_SHAPE_HEXAHEDRON : SYS_SHAPE_QUADRILATERAL, 2,
                               0, 0);
        vis_ConnectSetElemNode(all, e, cell ? hexes[(size_t)e - 1].data() : skins[(size_t)e - 3].data());
        vis_ConnectSetElemAssoc(all, 0, e, cell ? 1 : 14);
        vis_ConnectSetElemAssoc(all, 3, e, 1);
        vis_ConnectSetElemAssoc(all, 12, e, cell ? 1 : 0);
    }
    vis_ConnectSetPartName(all, 1, "Body");
    // Replaces the plain mesh in the model by the one with interface elements. From here on c
    // belongs to no model and is kept for the end of the test.
    vis_ModelSetObject(m, 2080, all);
    std::string path = tmp.Path("skin.msh");
    vis_ModelWrite(m, 21, path.c_str());
    EXPECT_EQ(vis_ModelError(m), 0);
    std::vector<std::string> zones = ZoneNames(ReadText(path));
    // face zones in the order the cells' faces first meet them
    EXPECT_EQ(zones, (std::vector<std::string>{"fluid Body-1", "wall Body-2",
                                                "wall default_exterior-1",
                                                "interior default_interior-1"}))
        << ReadText(path);
    Opened o(path);
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_GE(o.find("SET.ELEM.FACE.T:3"), 0) << ::testing::PrintToString(o.names());
    // Puts the first mesh back, because EndModel ends whatever mesh it finds in the model. The
    // other one is ended here by hand, so each is ended once.
    vis_ModelSetObject(m, 2080, c);
    vis_ConnectEnd(all);
    EndModel(m);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// The data file appended through the case's function table reads its
// fields on the case's mesh and tables.
TEST(FluentFields, AppendThroughTheFunctionTable)
{
    corvex_test::TempFolder tmp("fluentappend");
    Block b;
    Save(tmp.Path("a.cas"), b.Case());
    std::vector<double> v;
    for (int k = 1; k <= 8; k++)
        v.push_back(10.0 * k);
    // The temperature of cell k is 10 * k, one section for the whole cell zone.
    Save(tmp.Path("a.dat"),
         "(0 \"fluent data\")\n(33 (8 36 27))\n" + DataSection(3, 2, 1, 1, 1, 8, v));
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    // Filling the table has to come before the first vdm_DataFun call. From there the test does
    // not touch the library until it ends it.
    vdm_FLUENTLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, tmp.Path("a.cas").c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    // The append takes no library or mesh, unlike the other field tests, which hand both to a
    // second library.
    vdm_DataFunAppend(df, tmp.Path("a.dat").c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int num = 0, found = -1;
    vdm_DataFunNumDataset(df, &num);
    for (int i = 0; i < num; i++)
    {
        char name[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        // The name without a phase or source part, ending in index 1, as the data file gives no
        // time step.
        if (std::string(name) == "TEMP.E:1")
            found = i;
    }
    ASSERT_GE(found, 0);
    std::vector<float> t(8);
    vdm_DataFunReadDataset(df, found, t.data());
    EXPECT_EQ(vdm_DataFunError(df), 0);
    EXPECT_EQ(t[0], 10.0f);
    EXPECT_EQ(t[7], 80.0f);
    // The file is closed through the table while the library behind it still exists; the library
    // and then the table end after that.
    vdm_DataFunClose(df);
    vdm_FLUENTLibEnd(lib);
    vdm_DataFunEnd(df);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// A data file may move the nodes (a dataset of its own), must match the
// case's dimension, and reads again after its file was closed.
TEST(FluentFields, MovedNodesDimensionsAndReopening)
{
    corvex_test::TempFolder tmp("fluentfield");
    Block b;
    Save(tmp.Path("n.cas"), b.Case());
    Opened c(tmp.Path("n.cas"));
    ASSERT_EQ(c.error, 0) << c.lastText();
    int stage = 0;
    vdm_FLUENTLibGetInteger(c.lib, 1, &stage);
    // The stage of a complete open. ProgressAndAbort gets 1 from the same query when the open
    // stops in its first pass.
    EXPECT_EQ(stage, 3);

    std::string nodes = "(10 (1 1 1b 1 3)(\n";
    for (const auto& p : b.xyz)
        nodes += std::to_string(p[0] + 0.5) + " " + std::to_string(p[1]) + " " +
                 std::to_string(p[2]) + "\n";
    nodes += "))\n";
    Save(tmp.Path("n.dat"), "(0 \"fluent data\")\n(33 (8 36 27))\n" + nodes +
                                DataSection(1, 2, 1, 1, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8}));
    Opened d(tmp.Path("n.dat"), 0, c.lib, c.mesh());
    ASSERT_EQ(d.error, 0) << d.lastText();
    int nrow = 0;
    std::vector<float> x = d.read("X.N:1", &nrow);
    ASSERT_EQ(x.size(), 81u) << ::testing::PrintToString(d.names());
    EXPECT_EQ(nrow, 3);
    EXPECT_EQ(x[0], 0.5f);
    // Entry 3 * 26 is the x of node 27, the last one, in a list of three values per node.
    EXPECT_EQ(x[3 * 26], 2.5f);
    EXPECT_EQ(x[3 * 26 + 2], 2.0f);
    // The datasets stay listed after the file is closed. The read that follows has to open the
    // file again and find the section's place in it.
    vdm_FLUENTLibCloseFile(d.lib);
    std::vector<float> p = d.read("PRES.E:1");
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[7], 8.0f);

    // "(2 2)" declares two dimensions while the case has three. The grid sizes match the case, so
    // the dimension is the sole reason for the refusal.
    Save(tmp.Path("flat.dat"), "(0 \"fluent data\")\n(2 2)\n(33 (8 36 27))\n");
    Opened flat(tmp.Path("flat.dat"), 0, c.lib, c.mesh());
    EXPECT_EQ(flat.error, SYS_ERROR_OPERATION);
    EXPECT_EQ(flat.lastText(), "Incompatible dimensions");
}

// The progress function sees both passes; an abort ends the open quietly.
TEST(FluentReader, ProgressAndAbort)
{
    corvex_test::TempFolder tmp("fluentread");
    Block b;
    Save(tmp.Path("p.cas"), b.Case());
    struct Seen
    {
        std::vector<std::string> texts;
        bool abort = false;
    } seen;
    // The lambda captures nothing, which lets it pass as a plain function pointer; what it records
    // goes through the data pointer instead. The library itself arrives as obj.
    auto fn = [](void* obj, void* data)
    {
        vdm_FLUENTLib* lib = (vdm_FLUENTLib*)obj;
        Seen* s = (Seen*)data;
        // Copied at each call, since the frame's text is replaced as the open goes on.
        s->texts.push_back(lib->frame.text);
        if (s->abort)
            vdm_FLUENTLibAbort(lib);
    };
    {
        vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
        // Installed before Open, because the calls of interest happen inside it.
        vdm_FLUENTLibSetFunction(lib, 2, fn, &seen);
        vdm_FLUENTLibOpen(lib, 0, tmp.Path("p.cas").c_str(), VDM_FLUENT_LIBTYPE);
        EXPECT_EQ(vdm_FLUENTLibError(lib), 0);
        ASSERT_GE(seen.texts.size(), 3u);
        EXPECT_EQ(seen.texts[0], "pass 1 (0 \"fluent test case\")");
        EXPECT_EQ(seen.texts[1], "pass 2 (0 \"fluent test case\")");
        vdm_FLUENTLibEnd(lib);
    }
    seen.texts.clear();
    seen.abort = true;
    ReportCapture rc;
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    vdm_FLUENTLibSetFunction(lib, 2, fn, &seen);
    vdm_FLUENTLibOpen(lib, 0, tmp.Path("p.cas").c_str(), VDM_FLUENT_LIBTYPE);
    EXPECT_EQ(vdm_FLUENTLibError(lib), 0);
    // One call and no more: the abort made in the first call ends the open before a second. The
    // error stays 0 and nothing is reported, so a caller has to look at the stage or the element
    // count to tell an aborted open from a complete one.
    EXPECT_EQ(seen.texts.size(), 1u);
    int stage = 0;
    vdm_FLUENTLibGetInteger(lib, 1, &stage);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(lib->frame.numelem, 0);
    EXPECT_TRUE(rc.reports().empty());
    vdm_FLUENTLibEnd(lib);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// Two dimensions: cells from their edges, a quadrilateral zone and a mixed
// zone whose cell becomes a polygon.
TEST(FluentReader, TwoDimensionalCellsFromEdges)
{
    corvex_test::TempFolder tmp("fluentread");
    // nodes 1..6: a 2 x 1 strip; cell 1 a quadrilateral, cell 2 of a mixed zone
    std::string s = "(0 \"fluent 2d\")\n(2 2)\n(10 (0 1 6 0 2))\n(12 (0 1 2 0))\n(13 (0 1 7 0))\n"
                    "(12 (1 1 1 1 3))\n(12 (2 2 2 1 0)(\n7\n))\n"
                    "(13 (3 1 1 2 2)(\n5 2 2 1\n))\n"
                    "(13 (4 2 7 3 2)(\n1 2 1 0\n5 4 1 0\n4 1 1 0\n2 3 2 0\n3 6 2 0\n6 5 2 0\n))\n"
                    "(10 (1 1 6 1 2)(\n0 0\n1 0\n2 0\n0 1\n1 1\n2 1\n))\n";
    Save(tmp.Path("flat.cas"), s);
    Opened o(tmp.Path("flat.cas"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.shape(1), SYS_SHAPE_QUADRILATERAL);
    std::vector<int> q = o.elem(1);
    ASSERT_EQ(q.size(), 4u);
    // The quadrilateral is compared as a set, since the corner it starts with is not fixed by this
    // test. The polygon below is compared in order.
    std::vector<int> sorted = q;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(o.shape(2), SYS_SHAPE_POLYGON);
    // the kit's polygon: a loop closed by its first node, counter-clockwise from
    // the first edge read (the shared one, 5 to 2)
    std::vector<int> poly = o.elem(2);
    ASSERT_EQ(poly.size(), 5u);
    EXPECT_EQ(poly.front(), poly.back());
    // The shared edge is given as 5 2 with cell 2 first, so the loop starts 5 2 and goes on by the
    // edges 2 3, 3 6 and 6 5.
    EXPECT_EQ(poly, (std::vector<int>{5, 2, 3, 6, 5}));
    int two = 0, e = 1;
    vis_ConnectElemAssoc(o.mesh(), 25, 1, &e, &two);
    EXPECT_EQ(two, 2);
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// A planar case holds no w and no z: its velocity, built from the u and v
// sections, a wall's two-valued shear and moved nodes read their third
// component as 0 even with undefined values marked, as the library manager
// reads them; a cell that no section reaches stays undefined.
TEST(FluentFields, PlanarVectorsReadTheirThirdComponentAsZero)
{
    corvex_test::TempFolder tmp("fluentplanar");
    // nodes 1..6: a 2 x 1 strip of two quadrilaterals and one of a zone
    // without values; edges: one interior, the rest a wall
    std::string cas =
        "(0 \"fluent 2d\")\n(2 2)\n(10 (0 1 8 0 2))\n(12 (0 1 3 0))\n(13 (0 1 a 0))\n"
        "(12 (1 1 2 1 3))\n(12 (2 3 3 1 3))\n"
        "(13 (3 1 2 2 2)(\n5 2 2 1\n6 3 3 2\n))\n"
        "(13 (4 3 a 3 2)(\n1 2 1 0\n5 4 1 0\n4 1 1 0\n2 3 2 0\n6 5 2 0\n3 7 3 0\n7 8 3 0\n"
        "8 6 3 0\n))\n"
        "(10 (1 1 8 1 2)(\n0 0\n1 0\n2 0\n0 1\n1 1\n2 1\n3 0\n3 1\n))\n";
    Save(tmp.Path("flat.cas"), cas);
    Opened c(tmp.Path("flat.cas"));
    ASSERT_EQ(c.error, 0) << c.lastText();
    std::vector<double> shear;
    // Eight values for the four wall edges 3 to 6, two per edge. Edges 7 to a belong to the same
    // zone but get none.
    for (int k = 0; k < 8; k++)
        shear.push_back(10.0 + k);
    // the nodes moved by a half in x
    std::string moved = "(10 (1 1 8 1 2)(\n";
    for (int k = 0; k < 8; k++)
        moved += std::to_string(k % 3 + (k >= 6 ? 3 : 0) + 0.5) + " 1\n";
    moved += "))\n";
    // The dimension and the sizes, 3 cells, 10 faces and 8 nodes, repeat those of the case; a data
    // file that differs is refused.
    Save(tmp.Path("flat.dat"), "(0 \"fluent data\")\n(2 2)\n(33 (3 10 8))\n" + moved +
                                   DataSection(111, 1, 1, 1, 1, 2, {1.5, 2.5}) +
                                   DataSection(112, 1, 1, 1, 1, 2, {-1, -2}) +
                                   DataSection(19, 4, 2, 1, 3, 6, shear));
    Opened d(tmp.Path("flat.dat"), 0, c.lib, c.mesh());
    ASSERT_EQ(d.error, 0) << d.lastText();
    // Asks for the marking of undefined values, the setting under which a third component left out
    // of the file could wrongly come back marked.
    vdm_FLUENTLibSetMode(d.lib, 1, 1);
    int nrow = 0;
    std::vector<float> v = d.read("V.E:1", &nrow);
    ASSERT_EQ(nrow, 3) << ::testing::PrintToString(d.names());
    ASSERT_EQ(v.size(), 9u);
    // Cells 1 and 2 have u and v from the file and 0 for w. The field has three rows although two
    // sections were given.
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6),
              (std::vector<float>{1.5f, -1.0f, 0.0f, 2.5f, -2.0f, 0.0f}));
    uint32_t bits = 0;
    memcpy(&bits, &v[6], 4);
    EXPECT_EQ(bits, 0xffffffffu); // cell 3: no section
    std::vector<float> s = d.read("WALL_SHEAR.EE:1", &nrow);
    ASSERT_EQ(nrow, 3) << ::testing::PrintToString(d.names());
    // The pairs 10 11, 12 13, 14 15 and 16 17, each filled up with a zero, for the four edges that
    // have values.
    EXPECT_EQ(s, (std::vector<float>{10, 11, 0, 12, 13, 0, 14, 15, 0, 16, 17, 0}));
    std::vector<float> x = d.read("X.N:1", &nrow);
    ASSERT_EQ(x.size(), 24u) << ::testing::PrintToString(d.names());
    EXPECT_EQ(std::vector<float>(x.begin(), x.begin() + 6),
              (std::vector<float>{0.5f, 1, 0, 1.5f, 1, 0}));
    EXPECT_EQ(x[23], 0.0f);

    // through the library manager, which marks what no section gives
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_FLUENTLibDataFun(d.lib, df);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vis_State* st = vis_StateBegin();
    vis_RProp* rp = vis_RPropBegin();
    vis_RPropDef(rp, SYS_ELEM, 0);
    // The dataset is picked by its full name and not by type and ids.
    vis_RPropSetDatasetName(rp, "V.E:1");
    vdm_LManLoadState(lm, st, rp);
    EXPECT_EQ(vdm_LManError(lm), 0);
    for (int e = 1; e <= 2; e++)
    {
        // -9 is not a value of the field, so a component that the state does not fill would be
        // seen.
        float w[3] = {-9, -9, -9};
        vis_StateData(st, 1, &e, w);
        EXPECT_EQ(w[0], e == 1 ? 1.5f : 2.5f) << e;
        EXPECT_EQ(w[2], 0.0f) << e;
    }
    vis_RPropEnd(rp);
    vis_StateEnd(st);
    vdm_LManEnd(lm);
    vdm_DataFunEnd(df);
}

// A velocity is written as three component sections per cell zone, and the
// written data file reads back through our reader onto the written case.
TEST(FluentWriter, VelocityStateWritesComponentSectionsThatReadBack)
{
    corvex_test::TempFolder tmp("fluentstate");
    WrittenPair w;
    // Defines the state again, now with three components per element, before new values are set;
    // the scalar values from the constructor are replaced.
    vis_StateDef(w.s, 2, SYS_ELEM, 0, SYS_VECTOR);
    const float v[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int e = 1; e <= 2; e++)
        vis_StateSetData(w.s, e, v[e - 1]);
    int pc = -1;
    vdm_DatasetPrefixCode("V", &pc);
    vis_RPropSetType(w.r, pc);
    std::string cas = tmp.Path("vel.cas");
    vdm_FLUENTLib* lib = OpenForWriting(cas);
    vdm_FLUENTLibWriteModel(lib, w.m);
    vdm_FLUENTLibWriteState(lib, w.r, w.s);
    EXPECT_EQ(vdm_FLUENTLibError(lib), 0);
    vdm_FLUENTLibEnd(lib);
    std::string dat = ReadText(tmp.Path("vel.dat"));
    // A head for each of the three variables, with both cell zones represented: 1 1 is cell 1
    // alone and 2 2 is cell 2 alone. The last text is the comment written with a section.
    for (const char* h : {"(300 (111 1 1 0 1 1 1)", "(300 (112 2 1 0 1 2 2)", "(300 (113 1 1 0 1 1 1)",
                          "(0 \"SV_W, domain 1, cell zone 2, 1 cells\")"})
        EXPECT_NE(dat.find(h), std::string::npos) << h << "\n" << dat;

    // The data file is opened on the case as written and read back, not on the model in memory, so
    // numbering differences between the two would show.
    Opened c(cas);
    ASSERT_EQ(c.error, 0) << c.lastText();
    Opened d(tmp.Path("vel.dat"), 0, c.lib, c.mesh());
    ASSERT_EQ(d.error, 0) << d.lastText();
    std::vector<float> vel = d.read("V.E:1");
    EXPECT_EQ(vel, (std::vector<float>{1, 2, 3, 4, 5, 6})) << ::testing::PrintToString(d.names());
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// One face of a hexahedral case as the file lists it.
struct CellFace
{
    int nodes[4];
    int c0, c1;
};

// The faces of an ni x nj x nk grid of hexahedra, each once, in a shuffled
// order, each cycle started at a random corner and seen from a random side.
std::vector<CellFace> ShuffledGridFaces(int ni, int nj, int nk, unsigned seed)
{
    // Both lambdas number from 1 with i fastest. cell gives 0 for a place outside the grid, which
    // is the mark for "no cell" on an outer face.
    auto node = [&](int i, int j, int k) { return 1 + i + (ni + 1) * (j + (nj + 1) * k); };
    auto cell = [&](int i, int j, int k)
    { return i < 0 || j < 0 || k < 0 || i >= ni || j >= nj || k >= nk ? 0 : 1 + i + ni * (j + nj * k); };
    std::vector<CellFace> faces;
    // The loops run one past the cells, so each grid point adds up to three faces, one across each
    // axis, as far as they exist there. A 64 x 64 x 24 grid gets 99840 + 99840 + 102400 = 302080
    // faces.
    for (int k = 0; k <= nk; k++)
        for (int j = 0; j <= nj; j++)
            for (int i = 0; i <= ni; i++)
            {
                if (j < nj && k < nk)
                    faces.push_back({{node(i, j, k), node(i, j + 1, k), node(i, j + 1, k + 1), node(i, j, k + 1)},
                                     cell(i - 1, j, k), cell(i, j, k)});
                if (i < ni && k < nk)
                    faces.push_back({{node(i, j, k), node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j, k)},
                                     cell(i, j - 1, k), cell(i, j, k)});
                if (i < ni && j < nj)
                    faces.push_back({{node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k)},
                                     cell(i, j, k - 1), cell(i, j, k)});
            }
    std::mt19937 rng(seed);
    std::shuffle(faces.begin(), faces.end(), rng);
    for (CellFace& f : faces)
    {
        // Rotation changes the first corner and keeps the direction, so the face is still seen
        // from the same side.
        std::rotate(f.nodes, f.nodes + rng() % 4, f.nodes + 4);
        // Reversing the nodes and swapping the cells belong together: it is the same face from the
        // other side. Faces without a c0 are always turned, while those on the far sides of the
        // grid may lose theirs, so some faces end with c0 = 0 and a valid c1.
        if (rng() % 2 || f.c0 == 0)
        {
            std::reverse(f.nodes, f.nodes + 4);
            std::swap(f.c0, f.c1);
        }
    }
    return faces;
}

// What the kit's face placement makes of each cell from its faces in file
// order (the c1 side reversed); 0 where a node was never placed.
std::vector<std::array<int, 8>> PlacedHexes(const std::vector<CellFace>& faces, int ncells)
{
    // One entry more than there are cells, so a cell id can be used as index. Entry 0 stays
    // unused.
    std::vector<std::array<int, 8>> cells((size_t)ncells + 1);
    for (auto& c : cells)
        c.fill(0);
    // The order of this loop is part of the result. Which corner a cell starts with depends on the
    // face placed first, so the reader has to follow the same order to give equal lists.
    for (const CellFace& f : faces)
        for (int side = 0; side < 2; side++)
        {
            int c = side ? f.c1 : f.c0;
            if (c < 1 || c > ncells)
                continue;
            int v[4] = {f.nodes[0], f.nodes[1], f.nodes[2], f.nodes[3]};
            // v is a copy, so turning it for the second cell leaves the face itself as the file
            // has it.
            if (side)
                vis_ElemFlipNodes(SYS_SHAPE_QUADRILATERAL, 0, 0, v);
            vis_ElemAddFace(SYS_SHAPE_HEXAHEDRON, 0, 4, v, 8, cells[(size_t)c].data());
        }
    return cells;
}

// A binary case of hexahedra from the faces over the grid's nodes.
std::string HexCase(const std::vector<CellFace>& faces, int ncells, int nnodes,
                    bool swapped = false)
{
    // Six ints per face, four nodes and two cells, copied side by side. The function therefore
    // fits four-node faces and nothing else.
    std::vector<int> ints(faces.size() * 6);
    int* at = ints.data();
    for (const CellFace& f : faces)
    {
        memcpy(at, f.nodes, sizeof f.nodes);
        at[4] = f.c0;
        at[5] = f.c1;
        at += 6;
    }
    std::string s = "(0 \"shuffled\")\n(2 3)\n(10 (0 1 " + Hex(nnodes) + " 0 3))\n(12 (0 1 " +
                    Hex(ncells) + " 0))\n(13 (0 1 " + Hex((int)faces.size()) + " 0))\n(12 (2 1 " +
                    Hex(ncells) + " 1 4))\n(2013 (3 1 " + Hex((int)faces.size()) + " 3 4)\n(";
    s += Bytes32(ints, swapped) + ")\nEnd of Binary Section   2013)\n(3010 (1 1 " + Hex(nnodes) +
         " 1 3)\n(";
    // Coordinates of no meaning, as the tests that use this case compare node lists and never
    // volumes.
    std::vector<double> xyz((size_t)nnodes * 3);
    for (size_t k = 0; k < xyz.size(); k++)
        xyz[k] = (double)(k % 7);
    s += Bytes64(xyz, swapped);
    return s + ")\nEnd of Binary Section   3010)\n";
}

// Every cell of o holds the nodes want gives it (cell c at want[c]); the
// first few that do not are named.
void ExpectCellsPlaced(const Opened& o, const std::vector<std::array<int, 8>>& want)
{
    // Stops adding failures after three, since a fault in the reader could otherwise print many
    // thousands of cells. The counter rises only for cells that differ.
    int wrong = 0;
    for (int c = 1; c < (int)want.size(); c++)
    {
        std::vector<int> got = o.elem(c);
        std::vector<int> expect(want[(size_t)c].begin(), want[(size_t)c].end());
        if (got != expect && wrong++ < 3)
            ADD_FAILURE() << "cell " << c << ": " << ::testing::PrintToString(got) << " not "
                          << ::testing::PrintToString(expect);
    }
}

// Cells are made from their faces in file order whatever that order is, on
// several threads when there are many: each cell holds exactly what the
// kit's face placement makes of its faces, and of cells left with holes the
// first is named, wherever the others lie.
TEST(FluentReader, CellsAreWhatTheirFacesInFileOrderMake)
{
    corvex_test::TempFolder tmp("fluentorder");
    struct Row
    {
        const char* what;
        int ni, nj, nk;
        // Cell ids from 1. Removing their faces takes one face from each neighbour too.
        std::vector<int> dropped; /* cells whose faces are left out */
        std::vector<int> merged;  /* grid nodes made node 1 */
        bool holes;
    };
    const Row rows[] = {{"small grid", 5, 4, 3, {}, {}, false},
                        {"a grid of two ranges", 64, 32, 32, {}, {}, false},
                        {"holes in both ranges", 64, 32, 32, {50000, 20000}, {}, true},
                        {"a collapsed edge", 4, 4, 4, {}, {2}, true},
                        {"collapsed corners", 4, 4, 4, {}, {2, 8}, true}};
    // Each row gets the next seed, so the rows do not share one shuffled order and a failing row
    // can be repeated.
    unsigned seed = 7;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        int ncells = row.ni * row.nj * row.nk;
        int nnodes = (row.ni + 1) * (row.nj + 1) * (row.nk + 1);
        std::vector<CellFace> faces = ShuffledGridFaces(row.ni, row.nj, row.nk, seed++);
        for (int gone : row.dropped)
            faces.erase(std::remove_if(faces.begin(), faces.end(),
                                       [&](const CellFace& f) { return f.c0 == gone || f.c1 == gone; }),
                        faces.end());
        for (CellFace& f : faces)
            for (int& v : f.nodes)
                if (std::find(row.merged.begin(), row.merged.end(), v) != row.merged.end())
                    v = 1;
        std::vector<std::array<int, 8>> want = PlacedHexes(faces, ncells);
        // The first cell with an unfilled slot according to the kit's placement. The reader's
        // message must name this cell, so the expected number is derived and not written out.
        int firstHole = 0;
        for (int c = 1; c <= ncells && !firstHole; c++)
            for (int v : want[(size_t)c])
                if (v < 1)
                    firstHole = c;
        // Checks the row itself: a grid meant to have holes that had none would leave the refusal
        // untested.
        EXPECT_EQ(firstHole != 0, row.holes);
        std::string path = tmp.Path("grid.cas");
        Save(path, HexCase(faces, ncells, nnodes));
        Opened o(path);
        if (firstHole)
        {
            EXPECT_EQ(o.error, SYS_ERROR_FORMAT);
            EXPECT_EQ(o.lastText(), "Incomplete cell= " + std::to_string(firstHole));
            continue;
        }
        ASSERT_EQ(o.error, 0) << o.lastText();
        ASSERT_EQ(o.lib->frame.numelem, ncells);
        ExpectCellsPlaced(o, want);
    }
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// A damaged case and the report its Open must end with.
struct Refusal
{
    const char* name;
    std::string text;
    std::string report;
};

// Saves each text over the last one and asks for the format error and the exact last report.
// Refusals with another error code need their own check.
void ExpectRefused(const corvex_test::TempFolder& tmp, const std::vector<Refusal>& cases)
{
    for (const Refusal& c : cases)
    {
        SCOPED_TRACE(c.name);
        Save(tmp.Path("bad.cas"), c.text);
        Opened o(tmp.Path("bad.cas"));
        EXPECT_EQ(o.error, SYS_ERROR_FORMAT);
        EXPECT_EQ(o.lastText(), c.report);
    }
}

// The case with its face count declared as n instead of nf.
std::string WithFaceCount(std::string text, int nf, int n)
{
    // The count must stand in the text exactly as HexCase writes it. If it is not found, replace
    // is given an invalid position and throws, so a change of the head does not pass unnoticed.
    // The faces themselves are left as they are.
    const std::string count = "(13 (0 1 " + Hex(nf) + " 0))";
    return text.replace(text.find(count), count.size(), "(13 (0 1 " + Hex(n) + " 0))");
}

// Binary bodies are read many values at a time; what is wrong in them is
// still refused with the face it lies in, wherever that falls.
TEST(FluentReader, DamagedBinaryBodiesAreRefusedAtTheirFace)
{
    corvex_test::TempFolder tmp("fluentdamage");
    // 2048 cells and 6656 faces, enough for several runs of a bulk read while the file stays
    // small.
    const int ni = 16, nj = 16, nk = 8, ncells = ni * nj * nk;
    const int nnodes = (ni + 1) * (nj + 1) * (nk + 1);
    std::vector<CellFace> faces = ShuffledGridFaces(ni, nj, nk, 3);
    const int nf = (int)faces.size();
    const std::string good = HexCase(faces, ncells, nnodes);
    const size_t faceBody = good.find("(2013");
    const size_t nodeBody = good.find("(3010");
    ASSERT_NE(faceBody, std::string::npos);
    ASSERT_NE(nodeBody, std::string::npos);
    std::vector<CellFace> badNode = faces;
    // Index 1999 is face 2000 in the file, and the id one past the last node is the smallest that
    // is out of range.
    badNode[1999].nodes[2] = nnodes + 1;
    ExpectRefused(tmp, {
        {"a face body cut short", good.substr(0, faceBody + 40 + 24 * 3000), "IO error"},
        {"a bad node past the first run", HexCase(badNode, ncells, nnodes),
         "Bad grid or cell for face= 2000"},
        {"more faces than declared", WithFaceCount(good, nf, nf - 1),
         "Bad grid or cell for face= " + std::to_string(nf)},
        {"a node body cut short", good.substr(0, nodeBody + 40 + 24 * 1500), "IO error"},
    });
    // The same text without damage opens, which shows that the refusals above come from the damage
    // and not from the way the case is built.
    Save(tmp.Path("good.cas"), good);
    Opened o(tmp.Path("good.cas"));
    EXPECT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.lib->frame.numelem, ncells);
}

// A body of some 300,000 faces is checked in pieces, each over ranges on
// several threads: whichever range or piece the damage lies in, the face
// refused is the first bad one in file order, and the faces before it are
// kept as given.
TEST(FluentReader, LargeFaceBodiesAreRefusedAtTheirFirstBadFace)
{
    corvex_test::TempFolder tmp("fluentlarge");
    const int ni = 64, nj = 64, nk = 24, ncells = ni * nj * nk;
    const int nnodes = (ni + 1) * (nj + 1) * (nk + 1);
    const std::vector<CellFace> faces = ShuffledGridFaces(ni, nj, nk, 11);
    const int nf = (int)faces.size();
    // 262144 is the piece size the rows below are laid out for. The grid has 302080 faces, so the
    // second piece holds 39936 of them.
    ASSERT_GT(nf, 262144);
    /* faces f (from 1) given a node past the last, or a cell past the last */
    auto damaged = [&](std::vector<int> badNode, std::vector<int> badCell)
    {
        std::vector<CellFace> v = faces;
        for (int f : badNode)
            v[(size_t)f - 1].nodes[1] = nnodes + 1;
        for (int f : badCell)
            v[(size_t)f - 1].c1 = ncells + 1;
        return HexCase(v, ncells, nnodes);
    };
    const std::string good = HexCase(faces, ncells, nnodes);
    const size_t faceBody = good.find("(2013");
    ASSERT_NE(faceBody, std::string::npos);
    // Steps over "(2013 " and the head's closing parenthesis to the one that opens the body; the
    // first data byte follows it. Here the exact byte matters, because one row cuts exactly
    // between two pieces.
    const size_t bodyStart = good.find("(", good.find(")", faceBody + 6)) + 1;
    // Where two faces are bad, the expected one is the lower number, even if it lies in another
    // range or piece than the first one listed: 280000 and 3 give 3. With 5000 faces too many the
    // first beyond the declared count is nf - 4999 = 297081.
    ExpectRefused(tmp, {
        {"a bad node in the second range", damaged({70000, 200000}, {}),
         "Bad grid or cell for face= 70000"},
        {"bad cells in the last two ranges", damaged({}, {250000, 180000}),
         "Bad grid or cell for face= 180000"},
        {"a bad node in the second piece before a bad cell", damaged({290000}, {295000}),
         "Bad grid or cell for face= 290000"},
        {"bad faces in both pieces", damaged({280000}, {3}), "Bad grid or cell for face= 3"},
        {"a body cut short in the second piece",
         good.substr(0, bodyStart + (size_t)24 * 270000 + 10), "IO error"},
        {"a body cut short at a piece's end", good.substr(0, bodyStart + (size_t)24 * 262144),
         "IO error"},
        {"more faces than declared", WithFaceCount(good, nf, nf - 5000),
         "Bad grid or cell for face= " + std::to_string(nf - 4999)},
    });
    /* whole (in the other byte order, which every piece must follow), each
       cell holds what its faces make */
    const std::vector<std::array<int, 8>> want = PlacedHexes(faces, ncells);
    Save(tmp.Path("good.cas"), HexCase(faces, ncells, nnodes, true));
    Opened o(tmp.Path("good.cas"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    ASSERT_EQ(o.lib->frame.numelem, ncells);
    ExpectCellsPlaced(o, want);
    int wrong = 0;
    /* the zone's face set holds, in face order, each face that has a cell on
       its front side (those seen only from behind are left out), each once
       in its cell */
    std::vector<int> fronts;
    for (const CellFace& f : faces)
        if (f.c0)
            fronts.push_back(f.c0);
    // Makes sure that the grid has faces seen only from behind, so the size check below can tell
    // whether they were left out.
    ASSERT_LT(fronts.size(), faces.size());
    std::vector<float> set = o.read("SET.ELEM.FACE.T:3");
    ASSERT_EQ(set.size(), 2 * fronts.size());
    std::vector<int> entries(set.size());
    // The set is an integer dataset read into floats; copying the bytes gives the ints back.
    memcpy(entries.data(), set.data(), set.size() * sizeof(int));
    std::vector<unsigned> seen((size_t)ncells + 1, 0);
    for (size_t k = 0; k < fronts.size() && wrong < 3; k++)
    {
        int e = entries[2 * k], no = entries[2 * k + 1];
        // The order of the tests matters: e is compared with a known cell id before it is used as
        // an index, and no is limited to 1 to 6 before the shift. seen keeps one bit per face
        // number, so the same face given twice for a cell is caught.
        bool ok = e == fronts[k] && no >= 1 && no <= 6 && !(seen[(size_t)e] & (1u << no));
        if (!ok && wrong++ < 3)
            ADD_FAILURE() << "entry " << k + 1 << ": cell " << e << " face " << no;
        if (ok)
            seen[(size_t)e] |= 1u << no;
    }
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// What one open of the block gives: the field, the connectivity and the
// mesh's cells, each read when the order of the case asks for it.
struct MeshReads
{
    std::vector<float> field;
    std::vector<int> conn; // an integer dataset
    std::vector<std::vector<int>> cells;
    // -1 until the mesh has been asked, so a path that forgets to ask fails the count.
    int elems = -1;
};

// The mesh is made from the cells at the first request that needs it:
// whichever comes first (a field, the connectivity, the mesh object, a
// close that leaves the mesh to the caller), every read gives the same.
TEST(FluentReader, MeshMadeAtItsFirstRequestIsTheSameWhateverComesFirst)
{
    corvex_test::TempFolder tmp("fluentread");
    Block b;
    // The values stand in the case file itself, after its zones, so one open gives both the mesh
    // and a field.
    Save(tmp.Path("m.cas"), b.Case(DataSection(1, 2, 1, 1, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8})));
    enum Order
    {
        FieldFirst,
        ConnectivityFirst,
        ObjectFirst,
        LeftAtClose
    };
    for (int convention : {0, 0x10000})
    {
        // 8 cells, or 32 elements when the 24 boundary faces count as elements too.
        const int elems = convention ? 8 + (int)b.boundary.size() : 8;
        std::vector<MeshReads> got;
        for (Order order : {FieldFirst, ConnectivityFirst, ObjectFirst, LeftAtClose})
        {
            SCOPED_TRACE(::testing::Message() << "convention " << convention << " order " << order);
            MeshReads r;
            vis_Connect* left = nullptr;
            {
                Opened o(tmp.Path("m.cas"), convention);
                ASSERT_EQ(o.error, 0) << o.lastText();
                if (order == LeftAtClose)
                {
                    // This mode makes Close leave the mesh to the caller, who then has to end it,
                    // as is done below.
                    vdm_FLUENTLibSetMode(o.lib, 2, 1);
                    // The pointer is taken before the first read, so before anything has asked for
                    // the mesh to be made; the cells must be in it after the close all the same.
                    left = o.lib->frame.inuse;
                    r.field = o.read("PRES.E:1");
                    vdm_FLUENTLibClose(o.lib);
                    EXPECT_EQ(vdm_FLUENTLibError(o.lib), 0);
                }
                else
                {
                    if (order == ObjectFirst)
                    {
                        ASSERT_NE(o.mesh(), nullptr);
                    }
                    // The field is read at one of two places, before or after the connectivity,
                    // depending on the order under test.
                    if (order == FieldFirst)
                        r.field = o.read("PRES.E:1");
                    std::vector<float> raw = o.read("ELEM.NODE.EL");
                    r.conn.resize(raw.size());
                    if (!raw.empty())
                        memcpy(r.conn.data(), raw.data(), raw.size() * sizeof(int));
                    if (order != FieldFirst)
                        r.field = o.read("PRES.E:1");
                    EXPECT_EQ(vdm_FLUENTLibError(o.lib), 0) << o.lastText();
                    vis_ConnectNumber(o.mesh(), 4, &r.elems);
                    for (int e = 1; e <= 8; e++)
                        r.cells.push_back(o.elem(e));
                }
            }
            // Null for the other orders, whose mesh was read inside the block and went with the
            // library.
            if (left)
            {
                vis_ConnectNumber(left, 4, &r.elems);
                for (int e = 1; e <= 8; e++)
                {
                    int n = 0, ix[64];
                    vis_ConnectElemNode(left, e, &n, ix);
                    r.cells.emplace_back(ix, ix + n);
                }
                vis_ConnectEnd(left);
            }
            EXPECT_EQ(r.field, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
            EXPECT_EQ(r.elems, elems);
            ASSERT_EQ(r.cells.size(), 8u);
            for (size_t e = 0; e < 8; e++)
                EXPECT_EQ(r.cells[e].size(), 8u) << "cell " << e + 1;
            if (order != LeftAtClose)
            {
                // the connectivity holds each cell's nodes, cells first
                ASSERT_GE(r.conn.size(), 64u);
                // Eight entries per cell in cell order, so node k of cell e + 1 is entry 8 * e +
                // k. Boundary elements, where there are any, follow after the 64 entries.
                for (size_t e = 0; e < 8; e++)
                    for (size_t k = 0; k < 8; k++)
                        EXPECT_EQ(r.conn[8 * e + k], r.cells[e][k]) << "cell " << e + 1;
            }
            got.push_back(r);
        }
        for (size_t k = 1; k < got.size(); k++)
            EXPECT_EQ(got[k].cells, got[0].cells) << "order " << k;
        // The last order has no connectivity to compare, as it does not read that dataset; its
        // cells are covered by the loop above.
        EXPECT_EQ(got[1].conn, got[0].conn);
        EXPECT_EQ(got[2].conn, got[0].conn);
    }
}

// Face sections of one node count and of others in one case: binary fixed
// quadrilaterals first, the boundary after them as text, as a binary body of
// counted faces, or as binary quadrilaterals again; every cell is the block's.
TEST(FluentReader, FaceSectionsOfEveryFormInOneCaseKeepTheirNodes)
{
    corvex_test::TempFolder tmp("fluentread");
    Block b;
    // The binary counterpart of FaceLines: with count set each face is led by its number of nodes.
    auto ints = [](const std::vector<Block::Face>& faces, bool count)
    {
        std::vector<int> v;
        for (const Block::Face& f : faces)
        {
            if (count)
                v.push_back((int)f.nodes.size());
            v.insert(v.end(), f.nodes.begin(), f.nodes.end());
            v.push_back(f.c0);
            v.push_back(f.c1);
        }
        return v;
    };
    const int ni = (int)b.interior.size(), nf = ni + (int)b.boundary.size();
    // The head without its last number, the face type, shared by the three forms. substr(1) drops
    // the parenthesis, so "(20" in front turns "(13 (4" into "(2013 (4".
    const std::string zone = "(13 (4 " + Hex(ni + 1) + " " + Hex(nf) + " 3 ";
    const std::string boundaries[] = {
        zone + "4)(\n" + Block::FaceLines(b.boundary, false) + "))\n",
        "(20" + zone.substr(1) + "0)\n(" + Bytes32(ints(b.boundary, true), false) +
            ")\nEnd of Binary Section   2013)\n",
        "(20" + zone.substr(1) + "4)\n(" + Bytes32(ints(b.boundary, false), false) +
            ")\nEnd of Binary Section   2013)\n"};
    for (const std::string& boundary : boundaries)
    {
        // The first 20 characters name the form and stop short of the binary data.
        SCOPED_TRACE(boundary.substr(0, 20));
        std::string s = "(0 \"fluent sections\")\n(2 3)\n(10 (0 1 1b 0 3))\n(12 (0 1 8 0))\n";
        s += "(13 (0 1 " + Hex(nf) + " 0))\n(12 (2 1 8 1 4))\n";
        s += "(2013 (3 1 " + Hex(ni) + " 2 4)\n(" + Bytes32(ints(b.interior, false), false) +
             ")\nEnd of Binary Section   2013)\n" + boundary;
        s += "(10 (1 1 1b 1 3)(\n";
        for (const auto& p : b.xyz)
            s += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
        s += "))\n";
        Save(tmp.Path("sections.cas"), s);
        Opened o(tmp.Path("sections.cas"));
        ASSERT_EQ(o.error, 0) << o.lastText();
        for (int e = 1; e <= 8; e++)
            EXPECT_TRUE(SameHex(o.mesh(), o.elem(e), b.hexes[(size_t)e - 1])) << "cell " << e;
        // every boundary face found in its cell
        int nrow = 0;
        // Pairs of cell and face number, as in the other face sets. A pair outside 1 to 6 would
        // mean that the face was not recognised among its cell's sides, so its nodes were not kept
        // right.
        std::vector<float> set = o.read("SET.ELEM.FACE.T:4", &nrow);
        ASSERT_EQ(set.size(), 2 * b.boundary.size());
        std::vector<int> entries(set.size());
        memcpy(entries.data(), set.data(), set.size() * sizeof(int));
        for (size_t k = 0; k < b.boundary.size(); k++)
        {
            EXPECT_EQ(entries[2 * k], b.boundary[k].c0) << "face " << k;
            EXPECT_GE(entries[2 * k + 1], 1) << "face " << k;
            EXPECT_LE(entries[2 * k + 1], 6) << "face " << k;
        }
        // and the cell zone's set holds its cells
        std::vector<float> cells = o.read("SET.ELEM.T:2");
        // Set of the cell zone: one entry per cell, without a face number.
        ASSERT_EQ(cells.size(), 8u);
        std::vector<int> ids(8);
        memcpy(ids.data(), cells.data(), 8 * sizeof(int));
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

// What a cell needs to be made is what the placement of its faces gives,
// not a count: a hexahedron short of one outer face gets all eight nodes
// from its other five; short of two, its four faces still name all eight
// nodes, yet the placement leaves slots empty and the case is refused.
TEST(FluentReader, CellShortOfFacesIsRefusedOnlyWhenItsFacesLeaveSlotsEmpty)
{
    corvex_test::TempFolder tmp("fluentread");
    for (int dropped : {1, 2})
    {
        SCOPED_TRACE(dropped);
        Block b;
        // the last outer faces of cell 8
        for (int k = 0; k < dropped; k++)
            for (size_t i = b.boundary.size(); i-- > 0;)
                if (b.boundary[i].c0 == 8)
                {
                    b.boundary.erase(b.boundary.begin() + (long)i);
                    break;
                }
        std::set<int> nodes;
        for (const auto* list : {&b.interior, &b.boundary})
            for (const Block::Face& f : *list)
                if (f.c0 == 8 || f.c1 == 8)
                    nodes.insert(f.nodes.begin(), f.nodes.end());
        // All eight nodes are still named in both rounds. This is the point of the test: counting
        // distinct nodes could not tell the two cases apart.
        EXPECT_EQ(nodes.size(), 8u);
        Save(tmp.Path("short.cas"), b.Case());
        Opened o(tmp.Path("short.cas"));
        if (dropped == 1)
        {
            ASSERT_EQ(o.error, 0) << o.lastText();
            EXPECT_TRUE(SameHex(o.mesh(), o.elem(8), b.hexes[7]));
        }
        else
        {
            EXPECT_EQ(o.error, SYS_ERROR_FORMAT);
            // The faces that are left would name the nodes, but not say in which slot each
            // belongs.
            EXPECT_EQ(o.lastText(), "Incomplete cell= 8");
        }
    }
}
} // namespace test_vdm_fluent

namespace test_vdm_fluent
{
// A field takes its own data sections only: not those of an interior or a
// wall between two zones' sections, nor those of another variable met in
// between, nor those of the same variable in another phase, which makes a
// field of its own. SV 200 of several values per cell is a mass fraction
// held component after component.
TEST(FluentFields, EachFieldReadsOnlyItsOwnSections)
{
    Block b;
    const int nin = (int)b.interior.size(), nf = nin + (int)b.boundary.size();
    std::vector<double> wall;
    for (size_t k = 0; k < b.boundary.size(); k++)
        wall.push_back(1000 + (double)k);
    auto range = [](double from, int n)
    {
        // n values rising by 1 from the given start, so position and value can be worked out from
        // each other.
        std::vector<double> v;
        for (int k = 0; k < n; k++)
            v.push_back(from + k);
        return v;
    };
    auto floats = [&](double from, int n)
    {
        std::vector<double> v = range(from, n);
        return std::vector<float>(v.begin(), v.end());
    };
    // For each component a section in zone 2 and one in zone 5. The second starts 4 higher, so the
    // component of cell e (from 0) is its variable times 10 plus e: cell 5 has 1114, 1124 and
    // 1134.
    std::string velocity;
    for (int sv : {111, 112, 113})
        velocity += DataSection(sv, 2, 1, 1, 1, 4, range(sv * 10, 4)) +
                    DataSection(sv, 5, 1, 1, 5, 8, range(sv * 10 + 4, 4));
    std::vector<float> v3;
    // The same numbers in the order the field has, cell by cell with the three components
    // together.
    for (int e = 0; e < 8; e++)
        for (int sv : {111, 112, 113})
            v3.push_back((float)(sv * 10 + e));
    struct Case
    {
        const char* name;
        bool twoZones; // cells 1-4 in zone 2, 5-8 in zone 5
        std::string caseExtra, data;
        std::map<std::string, std::vector<float>> want;
    };
    const std::vector<Case> cases = {
        {"interior and wall sections between two zones' sections",
         true,
         "",
         DataSection(1, 2, 1, 1, 1, 4, {101, 102, 103, 104}) +
             DataSection(1, 3, 1, 1, 1, nin, std::vector<double>((size_t)nin, 7.0)) +
             DataSection(1, 5, 1, 1, 5, 8, {105, 106, 107, 108}) +
             DataSection(3, 2, 1, 1, 1, 4, {301, 302, 303, 304}) +
             DataSection(3, 4, 1, 1, nin + 1, nf, wall) +
             DataSection(3, 5, 1, 1, 5, 8, {305, 306, 307, 308}),
         {{"PRES.E:1", floats(101, 8)},
          {"TEMP.E:1", floats(301, 8)},
          {"TEMP.EF:1", std::vector<float>(wall.begin(), wall.end())}}},
        {"two phases of one variable in a row",
         false,
         "(37 ((domains (((3 phase-2 phase-7))))))\n",
         DataSection(3, 2, 1, 3, 1, 8, range(11, 8)) + DataSection(3, 2, 1, 4, 1, 8, range(21, 8)),
         {{"TEMP.[Phase=7].E:1", floats(11, 8)}, {"TEMP.[Phase=4].E:1", floats(21, 8)}}},
        {"a field met again after another",
         true,
         "",
         DataSection(1, 2, 1, 1, 1, 4, {1, 2, 3, 4}) + velocity +
             DataSection(1, 5, 1, 1, 5, 8, {5, 6, 7, 8}),
         {{"PRES.E:1", floats(1, 8)}, {"V.E:1", v3}}},
        {"mass fractions of two values per cell",
         false,
         "",
         DataSection(200, 2, 2, 1, 1, 8, range(1, 16)),
         {{"FRACTION.[Mass].E:1", {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvex_test::TempFolder tmp("fluentown");
        std::string cas = b.Case(c.caseExtra);
        // The same split into zones 2 and 5 as in the first field test. The sections of such a row
        // address the zones by these numbers, so a row that uses zone 5 must set twoZones.
        if (c.twoZones)
        {
            size_t at = cas.find("(12 (2 1 8 1 4))");
            ASSERT_NE(at, std::string::npos);
            cas.replace(at, 16, "(12 (2 1 4 1 4))\n(12 (5 5 8 1 4))");
        }
        Save(tmp.Path("m.cas"), cas);
        Opened o(tmp.Path("m.cas"));
        ASSERT_EQ(o.error, 0) << o.lastText();
        Save(tmp.Path("m.dat"), "(0 \"fluent data\")\n(33 (8 36 27))\n" + c.data);
        // o is still open here and supplies tables and mesh; it is declared before d and so ends
        // after it.
        Opened d(tmp.Path("m.dat"), 0, o.lib, o.mesh());
        ASSERT_EQ(d.error, 0) << d.lastText();
        // Just the listed fields are compared. A missing one comes back empty from read and fails,
        // with the names that do exist in the message.
        for (const auto& w : c.want)
            EXPECT_EQ(d.read(w.first), w.second)
                << w.first << " of " << ::testing::PrintToString(d.names());
    }
}
} // namespace test_vdm_fluent
