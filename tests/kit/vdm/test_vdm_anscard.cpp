#include "vdm_anscard.h"
#include "vsy_dictionary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace test_vdm_anscard
{
struct Card
{
    vdm_ANSCard* c = vdm_ANSCardBegin();
    explicit Card(const std::string& content, const char* name = "card.inp")
    {
        path = ::testing::TempDir() + "anscard_" + name;
        std::ofstream(path, std::ios::binary) << content;
        int err = -1;
        vdm_ANSCardOpen(c, path.c_str(), &err);
        EXPECT_EQ(err, 0);
    }
    ~Card()
    {
        vdm_ANSCardClose(c);
        vdm_ANSCardEnd(c);
    }
    int read(int mode = VDM_ANSCARD_COMMAND)
    {
        vdm_ANSCardSetMode(c, mode);
        int r = 0;
        vdm_ANSCardRead(c, &r);
        return r;
    }
    int num()
    {
        int n = 0;
        vdm_ANSCardNumField(c, &n);
        return n;
    }
    int type(int i)
    {
        int t = -1;
        vdm_ANSCardFieldType(c, i, &t);
        return t;
    }
    int integer(int i)
    {
        int v = -1;
        vdm_ANSCardFieldInteger(c, i, &v);
        return v;
    }
    double real(int i)
    {
        double v = -1;
        vdm_ANSCardFieldDouble(c, i, &v);
        return v;
    }
    std::string text(int i)
    {
        char t[VDM_ANSCARD_FIELDLEN + 1];
        vdm_ANSCardFieldText(c, i, t);
        return t;
    }
    std::string str(int i)
    {
        char t[VDM_ANSCARD_FIELDLEN + 1];
        vdm_ANSCardFieldString(c, i, t);
        return t;
    }
    int line()
    {
        int v = -1;
        vdm_ANSCardGetInteger(c, 1, &v);
        return v;
    }
    void nodeFormat()
    {
        ASSERT_EQ(read(VDM_ANSCARD_FORMAT), VDM_ANSCARD_FORMAT);
        int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
        vdm_ANSCardGetFormat(c, &n, types, widths);
        vdm_ANSCardSetFormat(c, n, types, widths);
    }
    std::string path;
};

TEST(VdmANSCard, CommandFieldsAndTheirTypes)
{
    Card k("n, 1, 2.5, , 3,\n");
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    ASSERT_EQ(k.num(), 5);
    const int types[5] = {3, 1, 4, 0, 1};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(k.type(i), types[i]) << i;
    EXPECT_EQ(k.text(0), "n");
    EXPECT_EQ(k.str(0), "N");
    EXPECT_EQ(k.integer(1), 1);
    EXPECT_EQ(k.real(2), 2.5);
    EXPECT_EQ(k.str(2), " 2.50000000000000E+00");
    EXPECT_EQ(k.integer(4), 3);
    // beyond the fields: nothing
    EXPECT_EQ(k.type(5), 0);
    EXPECT_EQ(k.text(5), "");
    EXPECT_EQ(k.read(), VDM_ANSCARD_EOF);
}

TEST(VdmANSCard, CommandsCommentsAndQuotes)
{
    Card k("A,1$B,2 ! comment $C,3\n"
           "C*** a comment card\n"
           "   ! only a comment\n"
           "TITLE,\"a, b\"x,it's\n"
           "! end of nblock command\n");
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.text(0), "A");
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.text(0), "B");
    EXPECT_EQ(k.num(), 2);
    char image[VDM_ANSCARD_LINE + 1];
    vdm_ANSCardImage(k.c, image);
    EXPECT_STREQ(image, "B,2 ");
    // a "$" after a "!" still separates
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.text(0), "C");
    EXPECT_EQ(k.line(), 1);
    // comment cards skipped, each line counted
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.line(), 4);
    ASSERT_EQ(k.num(), 3);
    EXPECT_EQ(k.text(1), "a, bx");
    EXPECT_EQ(k.c->quoted[1], 1);
    EXPECT_EQ(k.text(2), "its");
    EXPECT_EQ(k.c->quoted[2], 0);
    // the archive's end-of-block comment is the command that ends a block
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    vdm_ANSCardImage(k.c, image);
    EXPECT_STREQ(image, "N,R5.0,LOC,     -1,");
    EXPECT_EQ(k.integer(3), -1);
}

TEST(VdmANSCard, NodeBlockRecordsAndTheCommandThatEndsThem)
{
    Card k("NBLOCK,6,SOLID\n"
           "(3i9,6e21.13e3)\n"
           "        1        0        0 1.0000000000000E+000\n"
           "        2        0        0 2.0000000000000E+000 3.0000000000000E+000 4.5\n"
           "N,R5.0,LOC,     -1,\n");
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.text(0), "NBLOCK");
    k.nodeFormat();
    int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
    vdm_ANSCardGetFormat(k.c, &n, types, widths);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(types[2], 1);
    EXPECT_EQ(widths[2], 9);
    EXPECT_EQ(types[3], 4);
    EXPECT_EQ(widths[8], 21);
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    ASSERT_EQ(k.num(), 9);
    EXPECT_EQ(k.integer(0), 1);
    EXPECT_EQ(k.real(3), 1.0);
    // the fields past the line's end read 0
    EXPECT_EQ(k.real(4), 0.0);
    EXPECT_EQ(k.real(8), 0.0);
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    EXPECT_EQ(k.real(4), 3.0);
    // "4.5" completed with blanks to its width
    EXPECT_DOUBLE_EQ(k.real(5), 4.5);
    // the record that does not convert comes back as a command
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.text(0), "N");
    EXPECT_EQ(k.integer(3), -1);
    EXPECT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_EOF);
}

TEST(VdmANSCard, DataFieldNumberFormsAndTheirImage)
{
    using namespace test_vdm_anscard;
    Card k("(2i5,2e12.4)\n"
           "   +7  -12 +1.5000E+01  -2.5e-1\n"
           "99999999999 1.0\n"
           "  abc    1\n");
    k.nodeFormat();
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    EXPECT_EQ(k.integer(0), 7);
    EXPECT_EQ(k.integer(1), -12);
    EXPECT_EQ(k.real(2), 15.0);
    // cut short by the line's end, the exponent stays what it was
    EXPECT_EQ(k.real(3), -0.25);
    char image[VDM_ANSCARD_LINE + 1];
    vdm_ANSCardImage(k.c, image);
    EXPECT_STREQ(image, "   +7  -12 +1.5000E+01  -2.5e-1");
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    EXPECT_EQ(k.integer(0), 99999);
    EXPECT_EQ(k.integer(1), 99999);
    // a field that is no number ends the block: the line is a command
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_COMMAND);
    vdm_ANSCardImage(k.c, image);
    EXPECT_STREQ(image, "abc    1");

    // an integer past the word's range is held at its limit
    Card wide("(2i15)\n    99999999999   -99999999999\n", "wide.inp");
    wide.nodeFormat();
    ASSERT_EQ(wide.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    EXPECT_EQ(wide.integer(0), 2147483647);
    EXPECT_EQ(wide.integer(1), -2147483647 - 1);
}

TEST(VdmANSCard, ParametersAndTables)
{
    Card k("X,2.0,7,P,Q,%TAB%x\n");
    vsy_Dictionary* d = vsy_DictionaryBegin();
    vdm_ANSCardParam four = {4, 4.25};
    vsy_DictionaryInsert(d, "P", &four);
    vdm_ANSCardSetDictionary(k.c, d);
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.integer(1), 0);
    EXPECT_EQ(k.integer(2), 7);
    EXPECT_EQ(k.integer(3), 4);
    EXPECT_EQ(k.real(3), 4.25);
    EXPECT_EQ(k.integer(4), 0);
    int flag = 0;
    char name[VDM_ANSCARD_FIELDLEN + 1];
    vdm_ANSCardFieldTable(k.c, 5, &flag, name);
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(name, "TAB");
    vdm_ANSCardFieldTable(k.c, 2, &flag, name);
    EXPECT_EQ(flag, 0);
    vsy_DictionaryEnd(d);
}

// the buffers' limits: nothing is written past them
TEST(VdmANSCard, LimitsAndRefusals)
{
    std::string many = "F";
    for (int i = 0; i < 150; i++)
        many += "," + std::to_string(i % 10);
    std::string longField = "L," + std::string(300, 'x') + "\n";
    std::string longLine;
    for (int i = 0; i < 233; i++)
        longLine += "ab,";
    Card k(many + "\n" + longField + longLine + "\nnot a format\n(300i2)\n");
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.num(), VDM_ANSCARD_FIELDS);
    EXPECT_EQ(k.integer(127), 6);
    EXPECT_EQ(k.read(), VDM_ANSCARD_ERROR);
    // 699 characters read as a line of 640 and one of 59
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.num(), VDM_ANSCARD_FIELDS);
    EXPECT_EQ(k.line(), 3);
    ASSERT_EQ(k.read(), VDM_ANSCARD_COMMAND);
    EXPECT_EQ(k.text(0), "b");
    EXPECT_EQ(k.num(), 20);
    EXPECT_EQ(k.line(), 4);
    EXPECT_EQ(k.read(VDM_ANSCARD_FORMAT), VDM_ANSCARD_ERROR);
    ASSERT_EQ(k.read(VDM_ANSCARD_FORMAT), VDM_ANSCARD_FORMAT);
    int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
    vdm_ANSCardGetFormat(k.c, &n, types, widths);
    EXPECT_EQ(n, VDM_ANSCARD_FORMATS);
    vdm_ANSCardSetFormat(k.c, n, types, widths);
    EXPECT_EQ(k.c->numfixed, VDM_ANSCARD_FIXED);
    int wide[3] = {600, 30, 30}, t3[3] = {1, 1, 1};
    vdm_ANSCardSetFormat(k.c, 3, t3, wide);
    EXPECT_EQ(k.c->numfixed, 2);

    vdm_ANSCard* none = vdm_ANSCardBegin();
    int r = 0;
    vdm_ANSCardRead(none, &r);
    EXPECT_EQ(r, VDM_ANSCARD_ERROR);
    int err = 0;
    vdm_ANSCardOpen(none, (::testing::TempDir() + "anscard_missing.inp").c_str(), &err);
    EXPECT_EQ(err, 6);
    vdm_ANSCardEnd(none);
}

TEST(VdmANSCard, BinaryFilesFailTheTextCheck)
{
    std::string path = ::testing::TempDir() + "anscard_binary.rst";
    std::ofstream(path, std::ios::binary) << std::string("/PREP7\n\xc8\x01", 9);
    vdm_ANSCard* c = vdm_ANSCardBegin();
    int err = 0;
    vdm_ANSCardOpen(c, path.c_str(), &err);
    EXPECT_EQ(err, 12);
    // the file stays open
    EXPECT_NE(c->file, nullptr);
    vdm_ANSCardClose(c);
    vdm_ANSCardEnd(c);
}

// The results reader ends the card reader of a component file that fails the
// text check without closing it: End closes it, or every such open would
// leave a descriptor behind.
TEST(VdmANSCard, EndClosesAFileTheFailedOpenKept)
{
    std::string path = ::testing::TempDir() + "anscard_binary_end.rst";
    std::ofstream(path, std::ios::binary) << std::string("\x01\x02binary", 8);
    auto openDescriptors = []
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
            n += e.is_symlink() ? 1 : 0;
        return n;
    };
    const int before = openDescriptors();
    for (int i = 0; i < 8; i++)
    {
        vdm_ANSCard* c = vdm_ANSCardBegin();
        int err = 0;
        vdm_ANSCardOpen(c, path.c_str(), &err);
        EXPECT_EQ(err, 12);
        vdm_ANSCardEnd(c);
    }
    EXPECT_EQ(openDescriptors(), before);
}
} // namespace test_vdm_anscard

namespace test_vdm_anscard
{
/* what a block line's fields are by the plain rules: each field's text
   cut at its width and padded with blanks, integers as strtoll reads them
   (held at the word's limits), reals as strtod does; false when a field
   does not convert */
struct Expected
{
    bool data = true;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

Expected expect(const std::string& line, const std::vector<int>& types,
                const std::vector<int>& widths)
{
    Expected x;
    size_t start = 0;
    for (size_t i = 0; i < types.size(); i++)
    {
        std::string t;
        if (start < line.size())
        {
            t = line.substr(start, (size_t)widths[i]);
            t.resize((size_t)widths[i], ' ');
        }
        x.texts.push_back(t.substr(0, VDM_ANSCARD_FIELDLEN));
        int iv = 0;
        double dv = 0;
        if (t.find_first_not_of(' ') != std::string::npos)
        {
            char* end = nullptr;
            if (types[i] == 1)
            {
                long long v = strtoll(t.c_str(), &end, 10);
                iv = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
                dv = iv;
            }
            else
                dv = strtod(t.c_str(), &end);
            if (end == t.c_str())
                x.data = false;
        }
        x.ints.push_back(iv);
        x.reals.push_back(dv);
        start += (size_t)widths[i];
    }
    return x;
}
} // namespace test_vdm_anscard

TEST(VdmANSCard, BlockLinesReadInPlaceAgreeWithThePlainRules)
{
    using namespace test_vdm_anscard;
    const std::vector<int> types = {1, 1, 4, 4, 1};
    const std::vector<int> widths = {9, 9, 21, 21, 24};
    const std::vector<std::string> lines = {
        "        1        2  1.0000000000000E+00 -2.5000000000000E-01                       7",
        "       +4       -3  +1.500000000000E+01                  .5",
        "        5       -3",                  // fields past the end stay 0
        "        6        0 -2.5000000000000E-", // an exponent cut by the end
        "        7                             5.              1e5     -123456789012345678901",
        "       12abc    9 -0                  1.0e+400",
        "        8\t       1       4.25            0x1p-2         99999999999999999999",
        "                                                                                  -9",
        "  abc    1",  // no number: the line is a command
        "        9        1                  nan                 inf",
        "       10        1             1.5D+01",
        "12       -1       ",                     // numbers left in their fields
        "123456789-12345678                                          +12345678",
        "-00000001+0      0                                    99999999    1",
        "       13    -   1                                          12 34",
        "3" + std::string(15, ' ') + "-7", // a digit before eight blanks: the field is 3, not blank
        "-       7        -",  // a sign apart from its digits, a sign alone
    };
    std::string head = "(2i9,2e21.13,i24)\n";
    std::string body;
    /* a line of every length before the table, so that over the reader's
       blocks the table's lines fall across every kind of boundary */
    int copies = 0;
    while (body.size() < 3 * (size_t)VDM_ANSCARD_BUFSIZE)
    {
        body += "       11" + std::string((size_t)(copies % 97), ' ') + "1\n";
        for (const std::string& l : lines)
            body += l + (copies % 3 == 0 ? "\r\n" : "\n");
        copies++;
    }
    Card k(head + body, "inplace.inp");
    k.nodeFormat();
    int line = 1;
    int64_t mark = -1;
    int markline = 0, markcopy = copies / 2;
    for (int c = 0; c < copies; c++)
    {
        if (c == markcopy)
        {
            vdm_ANSCardTell(k.c, &mark);
            markline = line;
        }
        ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
        ASSERT_EQ(k.integer(0), 11);
        line++;
        for (const std::string& l : lines)
        {
            Expected x = expect(l, types, widths);
            int r = k.read(VDM_ANSCARD_DATA);
            line++;
            ASSERT_EQ(k.line(), line);
            if (!x.data)
            {
                ASSERT_EQ(r, VDM_ANSCARD_COMMAND) << l;
                continue;
            }
            ASSERT_EQ(r, VDM_ANSCARD_DATA) << l;
            ASSERT_EQ(k.num(), 5);
            for (int i = 0; i < 5; i++)
            {
                EXPECT_EQ(k.type(i), types[(size_t)i]) << l;
                EXPECT_EQ(k.integer(i), x.ints[(size_t)i]) << l << " field " << i;
                double v = k.real(i);
                if (std::isnan(x.reals[(size_t)i]))
                    EXPECT_TRUE(std::isnan(v)) << l;
                else
                    EXPECT_EQ(v, x.reals[(size_t)i]) << l << " field " << i;
                EXPECT_EQ(k.text(i), x.texts[(size_t)i]) << l << " field " << i;
            }
            char image[VDM_ANSCARD_LINE + 1];
            vdm_ANSCardImage(k.c, image);
            EXPECT_EQ(std::string(image), l);
        }
    }
    EXPECT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_EOF);
    // back to a line the reader has long passed: the same record again
    vdm_ANSCardSeek(k.c, mark);
    vdm_ANSCardSetLine(k.c, markline);
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    EXPECT_EQ(k.integer(0), 11);
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    EXPECT_EQ(k.integer(1), 2);
    EXPECT_EQ(k.integer(4), expect(lines[0], types, widths).ints[4]);
    EXPECT_EQ(k.line(), markline + 2);
}

// Reals of a block read as strtod reads their text, to the last bit: the
// forms archives write and their neighbours (every power of ten about the
// exact range, more digits than a word holds, signs, zeros, cut exponents,
// hexadecimal), and random values in several printed forms.
TEST(VdmANSCard, BlockRealsReadAsStrtodReadsThem)
{
    using namespace test_vdm_anscard;
    std::vector<std::string> texts = {
        "5.0000000000000E-01", "-2.5000000000000E+02", "-0.0000000000000E+00", "0.", "-0.",
        "1.", "7", "123456789012345678", "1234567890123456789", "12345678901234567890",
        "9007199254740993", "9007199254740992.", "0.9007199254740993", "1.5E", "1.5E+", "1.5e-",
        "1.5D+01", "1.5e5x", "0x1p-2", ".5", "-.5", "+1.5", "1.0e+400", "1e-400", "1E-0001",
        "1E-00001", "4.9406564584124654e-324", "2.2250738585072014e-308",
        "1.7976931348623157e+308", "3.14159265358979323846", "1..5", "1.5.5", "-", "-e5",
        "00000000000000000001.5", "0.0000000000000000000001",
        /* the archive's own form, three exponent digits, and its neighbours:
           7 to 17 places, four exponent digits, a cut or lettered exponent,
           powers beyond the exact range, a sign in the wrong place */
        "1.2345678901234E+003", "-9.9999999999999E-099", "0.0000000000000E+000",
        "-0.0000000000000E-000", "1.2345678E+001", "1.23456789E-022", "1.1234567890123456E+005",
        "9.0071992547409919E+015", "9.0071992547409921E+015", "1.23456789012345678E+001",
        "1.2345678901234E+0003", "1.2345678901234E+3", "1.2345678901234E003", "1.2345678901234D+003",
        "1.2345678901234e-003", "1.2345678901234E+309", "4.9406564584124E-324",
        "1.2345678901234E+036", "1.2345678901234E+035", "1.2345678901234E-009",
        "1.2345678901234E-010", "1.234567890123-E+003", "1.2345678901234E++03", "12.345678901234E+003",
        "-1.2345678901234E+-03", "1.2345678 01234E+003",
    };
    for (int p = -30; p <= 30; p++)
    {
        texts.push_back("1e" + std::to_string(p));
        texts.push_back("-123.456e" + std::to_string(p));
        texts.push_back("9.999999999999999e" + std::to_string(p));
    }
    std::mt19937_64 gen(130);
    const char* forms[] = {"%.13E", "%.17g", "%.15g", "%g", "%.6f", "%.3f"};
    for (int i = 0; i < 3000; i++)
    {
        if (i % 4 == 0)
        {
            /* the archive's form, 8 to 16 places and three exponent
               digits, about the exact range of powers */
            double v = (double)(int64_t)(gen() % 20000000001ULL) * 1e-10 *
                       std::pow(10.0, (int)(gen() % 61) - 30);
            char t[64];
            snprintf(t, sizeof t, "%.*E", 8 + i % 9, v);
            std::string u = t;
            size_t x = u.find('E');
            if (x != std::string::npos && u.size() - x == 4)
                u.insert(x + 2, "0");
            texts.push_back(u);
        }
        double v;
        uint64_t bits = gen();
        if (i % 2)
            memcpy(&v, &bits, sizeof v); /* any double, any exponent */
        else
            v = (double)(int64_t)(bits % 2000001) / (double)(1 + bits % 977) *
                std::pow(10.0, (int)(bits >> 40) % 13 - 6);
        if (!std::isfinite(v))
            continue;
        char t[64];
        snprintf(t, sizeof t, forms[i % 6], v);
        if (strlen(t) <= 25)
            texts.push_back(t);
    }
    /* three fields of 26 a line, each right-justified */
    std::string body = "(3e26.0)\n";
    std::vector<std::string> lines;
    for (size_t i = 0; i < texts.size(); i += 3)
    {
        std::string l;
        for (size_t k = i; k < i + 3; k++)
        {
            const std::string& t = k < texts.size() ? texts[k] : texts[0];
            l += std::string(26 - t.size(), ' ') + t;
        }
        lines.push_back(l);
        body += l + "\n";
    }
    Card k(body, "reals.inp");
    k.nodeFormat();
    const std::vector<int> types = {4, 4, 4};
    const std::vector<int> widths = {26, 26, 26};
    for (const std::string& l : lines)
    {
        Expected x = expect(l, types, widths);
        int r = k.read(VDM_ANSCARD_DATA);
        if (!x.data)
        {
            ASSERT_EQ(r, VDM_ANSCARD_COMMAND) << l;
            continue;
        }
        ASSERT_EQ(r, VDM_ANSCARD_DATA) << l;
        for (int i = 0; i < 3; i++)
        {
            const double v = k.real(i), want = x.reals[(size_t)i];
            EXPECT_EQ(std::signbit(v), std::signbit(want)) << l << " field " << i;
            EXPECT_EQ(memcmp(&v, &want, sizeof v), 0)
                << l << " field " << i << ": " << v << " against " << want;
        }
    }
}

TEST(VdmANSCard, FieldTextsFollowTheFormatTheRecordWasReadWith)
{
    using namespace test_vdm_anscard;
    Card k("(i3,i4)\n  1  22\n", "lazy.inp");
    k.nodeFormat();
    ASSERT_EQ(k.read(VDM_ANSCARD_DATA), VDM_ANSCARD_DATA);
    // a new format in force before the texts are asked for
    const int types[1] = {1}, widths[1] = {7};
    vdm_ANSCardSetFormat(k.c, 1, types, widths);
    EXPECT_EQ(k.text(0), "  1");
    EXPECT_EQ(k.text(1), "  22");
}
