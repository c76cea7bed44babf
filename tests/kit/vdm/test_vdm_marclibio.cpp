/*
 * Checks the vdm_MarcLibio reader against small files built in memory by the fixture's Writer,
 * saved to a temporary path and opened through the C interface. The local Reader struct owns one
 * io handle and its temporary file, so a test writes, opens, steps to a block and then reads that
 * block's values in the order they were written. One sample is read in three file forms and both
 * byte orders to show they give equal results. The remaining tests cover open failures, the column
 * rules of text files, padding of text lines and the checks on framed records.
 */
#include "test_vdm_marc_fixture.h"
#include "vdm_marclibio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vdmmarclibio_test
{
using marcfixture::Writer;

struct Reader
{
    // Begun with the object, so the handle exists even when open() is never called or fails; the
    // destructor ends it either way.
    vdm_MarcLibio* io = vdm_MarcLibioBegin();
    std::string path;
    ~Reader()
    {
        // Close before remove, since some platforms refuse to delete a file that is still open.
        vdm_MarcLibioClose(io);
        vdm_MarcLibioEnd(io);
        if (!path.empty())
            std::remove(path.c_str());
    }
    int open(const Writer& w, const std::string& name)
    {
        path = marcfixture::tempPath(name);
        EXPECT_TRUE(w.save(path));
        // Starting at -1 keeps a status the library never wrote from passing as 0, the success
        // value.
        int st = -1;
        vdm_MarcLibioOpen(io, path.c_str(), &st);
        return st;
    }
    // Steps to the next block and folds id and status into one number: the positive block id on
    // success, otherwise the negated status. Status 2 comes back as -2 and status 1 as -1, so a
    // single EXPECT_EQ tells the failures apart.
    int block(std::string* title = nullptr)
    {
        int id = -1, st = -1;
        char t[80];
        vdm_MarcLibioNextBlock(io, &id, t, &st);
        if (title)
            *title = t;
        return st == 0 ? id : -st;
    }
};

std::vector<int> header30(int coords)
{
    std::vector<int> h(30, 0);
    h[1] = 4;
    // The ninth integer, which also settles the byte order of a form 2 file, so ordinary samples
    // must keep it at 1000 or less.
    h[8] = coords;
    return h;
}

// one logical file in every form and byte order
void writeSample(Writer& w)
{
    w.header(50100, "");
    w.text("A small job", 70);
    w.header(50200, "Header");
    w.ints(header30(3));
    w.header(55555, "Unknown block");
    w.ints({1, 2, 3});
    w.header(50600, "Post codes");
    w.intText({2011}, "Stress xx", 24);
    w.intText({-3}, "User", 24);
    w.header(51800, "Values");
    w.floats({150.0f, -2.5f, 1.0e-3f, 0.0f, 7.0f, 8.0f});
}

// Form 1 is column-formatted text, form 2 a plain stream of words and form 3 words in counted
// records. swap asks the Writer for the opposite byte order.
struct FormCase
{
    int form;
    bool swap;
};

class MarcLibioForms : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(MarcLibioForms, ReadsBlocksValuesAndPositionsAlike)
{
    // The expectations below follow writeSample() value by value, so a change there has to be
    // repeated here.
    Writer w(GetParam().form, GetParam().swap);
    writeSample(w);
    Reader r;
    ASSERT_EQ(r.open(w, "forms"), 0);
    EXPECT_EQ(r.io->form, GetParam().form);
    EXPECT_EQ(r.io->swap, GetParam().swap ? 1 : 0);

    std::string title;
    ASSERT_EQ(r.block(&title), 50100);
    char text[80];
    int st = -1;
    vdm_MarcLibioReadString(r.io, 70, text, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::string(text).substr(0, 11), "A small job");

    ASSERT_EQ(r.block(&title), 50200);
    EXPECT_EQ(title, "Header");
    // Taken after the block is found but before its values are read, so seeking here later lands
    // on the first header integer. A position is available only between records, hence the check
    // that it isn't negative.
    int64_t headerPos = 0;
    vdm_MarcLibioTell(r.io, &headerPos);
    EXPECT_GE(headerPos, 0);
    int h[30];
    vdm_MarcLibioReadInt(r.io, 30, h, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(h[1], 4);
    EXPECT_EQ(h[8], 3);

    // a block nobody reads is passed over by the next search
    ASSERT_EQ(r.block(&title), 55555);
    ASSERT_EQ(r.block(), 50600);
    int code = 0;
    vdm_MarcLibioReadIntString(r.io, 1, &code, 24, text, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(code, 2011);
    // The name comes back blank-filled to the 24 characters asked for: 9 of text and 15 blanks.
    EXPECT_EQ(std::string(text), "Stress xx               ");
    vdm_MarcLibioReadIntString(r.io, 1, &code, 24, text, &st);
    EXPECT_EQ(code, -3);

    ASSERT_EQ(r.block(), 51800);
    float v[6];
    vdm_MarcLibioReadFloat(r.io, 6, v, &st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(v[0], 150.0f);
    EXPECT_FLOAT_EQ(v[1], -2.5f);
    EXPECT_FLOAT_EQ(v[2], 1.0e-3f);
    EXPECT_EQ(r.block(), -2); // end of file

    // back to the header's values, read again the same
    vdm_MarcLibioSeek(r.io, headerPos);
    int again[30] = {};
    vdm_MarcLibioReadInt(r.io, 30, again, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(again[8], 3);
    vdm_MarcLibioRewind(r.io);
    EXPECT_EQ(r.block(), 50100);
}

// Text has no byte order, so form 1 appears once while forms 2 and 3 run both ways.
INSTANTIATE_TEST_SUITE_P(AllForms, MarcLibioForms,
                         ::testing::Values(FormCase{1, false}, FormCase{2, false},
                                           FormCase{2, true}, FormCase{3, false},
                                           FormCase{3, true}));

TEST(MarcLibio, NinthHeaderIntegerDecidesStreamByteOrder)
{
    for (int ninth : {1000, 1001})
    {
        // Written unswapped both times, so only the integer's value can set the flag: 1000 leaves
        // swap at 0 and 1001 sets it to 1. A real small count passes the limit when its bytes are
        // reversed; a 4-byte 3 becomes 50331648.
        Writer w(2, false);
        w.header(50100, "");
        w.text("t", 70);
        w.header(50200, "");
        w.ints(header30(ninth));
        Reader r;
        ASSERT_EQ(r.open(w, "ninth"), 0);
        EXPECT_EQ(r.io->swap, ninth > 1000 ? 1 : 0) << ninth;
    }
}

TEST(MarcLibio, UnknownFormsAndMissingFilesFail)
{
    Reader none;
    int st = -1;
    vdm_MarcLibioOpen(none.io, "/nonexistent/dir/job.t16", &st);
    // A file that can't be opened gives 6, distinct from the 12 for one whose form isn't
    // recognised.
    EXPECT_EQ(st, 6);

    Writer junk(1);
    junk.out = "not a post file at all\n";
    Reader r;
    EXPECT_EQ(r.open(junk, "junk"), 12);
    // A failed open leaves no file attached, and a read on that handle then reports status 1.
    EXPECT_EQ(r.io->fp, nullptr);
    int ints[2];
    vdm_MarcLibioReadInt(r.io, 2, ints, &st);
    EXPECT_EQ(st, 1);

    // a word stream that never gives its header block
    Writer stream(2);
    stream.header(50100, "");
    stream.text("t", 70);
    Reader r2;
    EXPECT_EQ(r2.open(stream, "nohead"), 12);
    EXPECT_EQ(r2.io->fp, nullptr);
}

TEST(MarcLibio, FormattedFieldsFollowTheColumnRules)
{
    Writer w(1);
    // Fields are 13 columns wide, so two fill 26. The line with 21 and 22 has only 21 columns,
    // which leaves its second field 5 short. The first line of numbers also shows that a D
    // exponent reads like an E.
    w.out = "=beg=50100 (Title)\n"
            "   1.5000D+02   1.5000E+02\n"
            "           11           12\n"
            "           13\n"
            "           21      22\n" // ends inside the second field
            "           23\n"
            "=beg=XO100  Bad id)\n";
    Reader r;
    ASSERT_EQ(r.open(w, "fmt"), 0);
    std::string title;
    ASSERT_EQ(r.block(&title), 50100);
    EXPECT_EQ(title, "Title");
    float f[2];
    int st = -1;
    vdm_MarcLibioReadFloat(r.io, 2, f, &st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(f[0], 150.0f);
    EXPECT_FLOAT_EQ(f[1], 150.0f);
    int v[3];
    vdm_MarcLibioReadInt(r.io, 3, v, &st);
    EXPECT_EQ(st, 0);
    // Three integers span two lines: 11 and 12 use up the first, and 13 comes from the next.
    EXPECT_EQ(v[0], 11);
    EXPECT_EQ(v[1], 12);
    EXPECT_EQ(v[2], 13);
    // the short field is not read past its line: the next field starts a line
    vdm_MarcLibioReadInt(r.io, 2, v, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v[0], 21);
    EXPECT_EQ(v[1], 23);
    EXPECT_EQ(r.block(), -1); // "5O100" is not a number
}

TEST(MarcLibio, IntStringPadsTheLineToItsFullWidth)
{
    struct Case
    {
        int k, n;
        const char* line;
        int width;
    };
    // Width is k fields of 13 columns plus n characters: 13 + 24 = 37 and 26 + 48 = 74. Both lines
    // are written shorter than that, 19 and 35 characters, so the reader has to supply the missing
    // blanks.
    const Case cases[] = {
        {1, 24, "           11  Name", 37},
        {2, 48, "            1            2  Layered", 74},
    };
    for (const Case& c : cases)
    {
        Writer w(1);
        w.out = std::string("=beg=50600  Codes)\n") + c.line + "\n           99\n";
        Reader r;
        ASSERT_EQ(r.open(w, "intstr"), 0);
        ASSERT_EQ(r.block(), 50600);
        int ints[2] = {};
        char name[64];
        int st = -1;
        vdm_MarcLibioReadIntString(r.io, c.k, ints, c.n, name, &st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(r.io->linelen, c.width);
        EXPECT_EQ((int)std::string(name).size(), c.n);
        // The text starts right after the last integer field, so the two blanks before the name
        // belong to it.
        EXPECT_EQ(std::string(name).substr(0, 2), "  ");
        EXPECT_EQ(r.io->column, 0); // the next read takes a new line
        int next = 0;
        vdm_MarcLibioReadInt(r.io, 1, &next, &st);
        EXPECT_EQ(next, 99);
    }
}

TEST(MarcLibio, RecordFramesAreCheckedAndLongRecordsReadInPieces)
{
    // Multiples of 7 make each element differ, so a piece that is dropped, repeated or shifted
    // shows up in the values.
    std::vector<int> big(3000);
    for (int k = 0; k < 3000; k++)
        big[k] = k * 7;
    Writer w(3, true);
    w.header(50100, "");
    w.ints(big);
    w.ints({5, 6});
    Reader r;
    // Opens without a 50200 block, which form 2 can't do: the record counts are enough to
    // recognise form 3 and its byte order.
    ASSERT_EQ(r.open(w, "frames"), 0);
    ASSERT_EQ(r.block(), 50100);
    std::vector<int> got(3000);
    int st = -1;
    vdm_MarcLibioReadInt(r.io, 10, got.data(), &st);
    int64_t pos = 0;
    vdm_MarcLibioTell(r.io, &pos);
    EXPECT_EQ(pos, -1); // inside an open record
    // Continues in the same record where the first 10 values stopped, and 10 + 2990 uses it up
    // exactly.
    vdm_MarcLibioReadInt(r.io, 2990, got.data() + 10, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(got[2999], 2999 * 7);
    EXPECT_EQ(got[1024], 1024 * 7);

    // damage the trailing count of the 2-word record
    Writer bad(3, false);
    bad.header(50100, "");
    bad.ints({5, 6});
    // Alters one byte of the closing count only. Opening and finding the block still succeed; the
    // mismatch surfaces as status 1 when the record's two values are read.
    bad.out[bad.out.size() - 4] = 9;
    Reader r2;
    ASSERT_EQ(r2.open(bad, "trailer"), 0);
    ASSERT_EQ(r2.block(), 50100);
    int two[2] = {};
    vdm_MarcLibioReadInt(r2.io, 2, two, &st);
    EXPECT_EQ(st, 1);
}
} // namespace vdmmarclibio_test
