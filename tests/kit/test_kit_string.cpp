#include "vut_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_kit_string
{

namespace
{
// Text in a heap block of exactly its size, so that reading past the
// terminator is caught by the address sanitizer.
std::unique_ptr<char[]> exact(const std::string& s)
{
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

TEST(KitString, CopyStringAndCopyStringN)
{
    char buf[8];
    std::memset(buf, 'x', sizeof(buf));
    vut_copyString("abcdef", buf, 4);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(buf[4], 'x');
    vut_copyString("ab", buf, 8);
    EXPECT_STREQ(buf, "ab");
    vut_copyString("abc", buf, 1);
    EXPECT_STREQ(buf, "");

    std::memset(buf, 'x', sizeof(buf));
    vut_copyStringN("abcdef", 3, buf);
    EXPECT_STREQ(buf, "abc");
    std::memset(buf, 'x', sizeof(buf));
    vut_copyStringN("ab", 5, buf); // stops after the terminator, ends at 5
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(buf[3], 'x');
    EXPECT_EQ(buf[5], '\0');
    EXPECT_EQ(buf[6], 'x');
}

TEST(KitString, FieldCopies)
{
    char buf[16];
    vut_copyTrimRight("ELEM    ", 8, buf);
    EXPECT_STREQ(buf, "ELEM");
    vut_copyTrimRight("        ", 8, buf);
    EXPECT_STREQ(buf, "");
    vut_copyTrimRight("AB CDxyz", 5, buf); // only the field's n characters
    EXPECT_STREQ(buf, "AB CD");
    auto shortField = exact("NA ");
    vut_copyTrimRight(shortField.get(), 8, buf); // the field ends early
    EXPECT_STREQ(buf, "NA");

    vut_copyTrim("  ab  ", buf, 6);
    EXPECT_STREQ(buf, "ab");
    vut_copyTrim("    ", buf, 4);
    EXPECT_STREQ(buf, "    ");
    vut_copyTrim(" a b Q", buf, 5);
    EXPECT_STREQ(buf, "a b");
    vut_copyTrim("ab", buf, 0);
    EXPECT_STREQ(buf, "");
    auto terminated = exact(" xy");
    vut_copyTrim(terminated.get(), buf, 10); // stops at the terminator
    EXPECT_STREQ(buf, "xy");

    std::memset(buf, '#', sizeof(buf));
    vut_copyBlankPad("ab", 5, buf);
    EXPECT_EQ(std::string(buf, 6), "ab   #");
    vut_copyBlankPad("abcdefgh", 4, buf);
    EXPECT_EQ(std::string(buf, 6), "abcd #");

    char field[] = "NAME  \0\0";
    vut_trimField(field, 8);
    EXPECT_STREQ(field, "NAME");
    char blanks[] = "    ";
    vut_trimField(blanks, 4);
    EXPECT_STREQ(blanks, "");
    char full[] = "ABCDxx";
    vut_trimField(full, 4);
    EXPECT_STREQ(full, "ABCD");
}

TEST(KitString, CopyShorten)
{
    struct Case
    {
        const char* text;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"Quad Element Stress", 8, "QuaEleSt"},
        {"Node Sets", 20, "NodeSets"},
        {"Node Sets", 9, "NodeSets"},
        {"Quad Element Stress", 0, "QuadElementStress"},
        {"Quad Element Stress", -2, "QuadElementStress"},
        // A short word passes its unused share on.
        {"a Longword", 6, "aLongw"},
        {"ab Longer Words", 7, "abLonWo"},
        {"Displacement", 5, "Displ"},
        {"x  y", 2, "xy"},
        {"", 3, ""},
    };
    for (const Case& c : cases)
    {
        char buf[64];
        vut_copyShorten(c.text, c.n, buf);
        EXPECT_STREQ(buf, c.expected) << c.text << " " << c.n;
    }
    // Never longer than asked.
    const char* texts[] = {"Von Mises Stress Top", "a b c d e f g", "Strain Energy Density",
                           "   lead trail   "};
    for (const char* t : texts)
    {
        for (int n = 1; n < 24; n++)
        {
            char buf[64];
            vut_copyShorten(t, n, buf);
            EXPECT_LE((int)std::strlen(buf), n) << t << " " << n;
            EXPECT_EQ(std::strchr(buf, ' '), nullptr) << t << " " << n;
        }
    }
}

TEST(KitString, PrintableAndWideCopies)
{
    char buf[16];
    vut_copyPrintable("a\x7f" "b\x7f", 4, buf);
    EXPECT_STREQ(buf, "a_b_");

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    vut_fprintPrintable(f, "x\x7fy");
    std::rewind(f);
    char got[8] = {0};
    EXPECT_EQ(std::fread(got, 1, sizeof(got) - 1, f), 3u);
    EXPECT_STREQ(got, "x_y");
    std::fclose(f);

    ::testing::internal::CaptureStdout();
    vut_printPrintable("del\x7f");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "del_");

    int wide[8];
    vut_copyCharToInt("A\xe9z", 5, wide);
    EXPECT_EQ(wide[0], 'A');
    EXPECT_EQ(wide[1], 0xe9);
    EXPECT_EQ(wide[2], 'z');
    EXPECT_EQ(wide[3], 0);
    EXPECT_EQ(wide[5], 0);
    vut_copyIntToChar(wide, 5, buf);
    EXPECT_STREQ(buf, "A\xe9z");
}

TEST(KitString, StripExtension)
{
    const char* cases[][2] = {{"model.dat.gz", "model.dat"}, {".cfg", ""}, {"noext", "noext"},
                              {"dir/run.op2", "dir/run"}, {"", ""}};
    for (const auto& c : cases)
    {
        char buf[32];
        vut_stripExtension(c[0], buf);
        EXPECT_STREQ(buf, c[1]) << c[0];
    }
}

TEST(KitString, TrimLengthsAndCase)
{
    char t[] = "ab c \r\n  ";
    vut_trimRight(t);
    EXPECT_STREQ(t, "ab c");
    int len = -1;
    vut_lenTrim("xyz \r\n", &len);
    EXPECT_EQ(len, 3);
    vut_lenTrim("   ", &len);
    EXPECT_EQ(len, 0);
    vut_lenLead(" \r\n ab", &len);
    EXPECT_EQ(len, 4);
    vut_lenLead("   ", &len);
    EXPECT_EQ(len, 3);
    vut_lenLead("a", &len);
    EXPECT_EQ(len, 0);

    char b[8];
    std::memset(b, 'x', sizeof(b));
    vut_blankString(b, 4);
    EXPECT_STREQ(b, "    ");
    vut_blankString(b, 0);
    EXPECT_STREQ(b, "");

    char mixed[] = "Node_Set 12";
    vut_toUpper(mixed);
    EXPECT_STREQ(mixed, "NODE_SET 12");
    vut_toLower(mixed);
    EXPECT_STREQ(mixed, "node_set 12");
    vut_replaceChar(mixed, '_', ' ');
    EXPECT_STREQ(mixed, "node set 12");
    int count = 0;
    vut_countBlankLower("Ab c D", &count);
    EXPECT_EQ(count, 4);
}

TEST(KitString, ComparisonsAndSearch)
{
    EXPECT_EQ(vut_equalNoCase("Stress", "STRESS"), 0);
    EXPECT_EQ(vut_equalNoCase("Stress", "Stresses"), 1);
    EXPECT_EQ(vut_equalNoCase("", ""), 0);

    struct Case
    {
        const char* name;
        const char* text;
        int n;
        int expected;
    };
    const Case cases[] = {
        {"DISPLACEMENT", "disp", 4, 1}, {"DISPLACEMENT", "disx", 4, 0}, {"NODE", "", 0, 0},
        {"", "", 0, 1},                 {"ab", "abc", 3, 0},             {"abc", "ABC", 5, 1},
        {"ab", "ax", 1, 1},             {"abc", "ab", 2, 1},            {"ab", "abc", 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vut_strncmpNoCase(c.name, c.text, c.n), c.expected)
            << c.name << " / " << c.text << " / " << c.n;

    int pos = 0;
    vut_strIndex("abc", 'e', &pos);
    EXPECT_EQ(pos, -1);
    vut_strIndex("abc", '\0', &pos);
    EXPECT_EQ(pos, 3);
    vut_strIndex("abcb", 'b', &pos);
    EXPECT_EQ(pos, 1);

    const char* line = "GRID  12 0";
    EXPECT_EQ(vut_nextWord(line), line + 6);
    EXPECT_EQ(vut_nextWord("abc  \n"), nullptr);
    EXPECT_EQ(vut_nextWord("abc \r\nx"), nullptr);
    EXPECT_EQ(vut_nextWord("abc"), nullptr);
    EXPECT_EQ(vut_nextWord("abc   "), nullptr);
    const char* lead = " x";
    EXPECT_EQ(vut_nextWord(lead), lead + 1);
}

TEST(KitString, Utf8LengthAndDecode)
{
    struct LengthCase
    {
        const char* text;
        int length;
    };
    const LengthCase lengths[] = {
        {"\xC3\xA9", 1},         {"a\xC3\xA9z", 3}, {"", 0},          {"\xA9", 0},
        {"ab\x80", 0},           {"\xFE", 0},       {"\xF0\x9F\x98\x80!", 2},
        {"\xE2\x82", 1}, // cut short by the end of the text
    };
    for (const LengthCase& c : lengths)
    {
        auto text = exact(c.text);
        EXPECT_EQ(vut_utf8Length(text.get()), c.length) << c.text;
    }

    wchar_t out[8];
    EXPECT_EQ(vut_utf8Decode("\xC3\xA9", out, 8), 2);
    EXPECT_EQ(out[0], 0xE9);
    EXPECT_EQ(out[1], 0);

    auto mixed = exact("A\xE2\x82\xAC\xF0\x9F\x98\x80\xFD\xBF\xBF\xBF\xBF\xBF");
    EXPECT_EQ(vut_utf8Decode(mixed.get(), out, 8), 5);
    EXPECT_EQ(out[0], L'A');
    EXPECT_EQ(out[1], 0x20AC);
    EXPECT_EQ(out[2], 0x1F600);
    EXPECT_EQ(out[3], 0x7FFFFFFF);
    EXPECT_EQ(out[4], 0);

    // A full buffer ends with the terminator in its last element.
    EXPECT_EQ(vut_utf8Decode("abcd", out, 3), 3);
    EXPECT_EQ(out[0], L'a');
    EXPECT_EQ(out[1], L'b');
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(vut_utf8Decode("\xC3\xA9", out, 1), 1);
    EXPECT_EQ(out[0], 0);

    // A continuation byte where a character should begin: 0, with what was
    // decoded before it still written.
    out[0] = out[1] = 77;
    EXPECT_EQ(vut_utf8Decode("x\xA9y", out, 8), 0);
    EXPECT_EQ(out[0], L'x');
    EXPECT_EQ(vut_utf8Decode("", out, 8), 0);
    EXPECT_EQ(vut_utf8Decode("a", nullptr, 8), 0);
    EXPECT_EQ(vut_utf8Decode("a", out, 0), 0);

    // A sequence cut short by the end of the text decodes as 0 and decoding
    // ends there, without reading past the terminator.
    auto cut = exact("a\xE2\x82");
    EXPECT_EQ(vut_utf8Decode(cut.get(), out, 8), 3);
    EXPECT_EQ(out[0], L'a');
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
}

TEST(KitString, Utf8Encode)
{
    char buf[16];
    const wchar_t e[] = {0xE9, 0};
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(vut_utf8Encode(e, buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), std::string("\xC3\xA9\0", 3));
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(vut_utf8Encode(e, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 3), std::string("\xC3\0x", 3));
    EXPECT_EQ(vut_utf8Encode(e, buf, 3), 3);
    EXPECT_STREQ(buf, "\xC3\xA9");

    const wchar_t all[] = {L'A', 0x20AC, 0x1F600, 0x7FFFFFFF, 0};
    EXPECT_EQ(vut_utf8Encode(all, buf, 16), 15);
    EXPECT_STREQ(buf, "A\xE2\x82\xAC\xF0\x9F\x98\x80\xFD\xBF\xBF\xBF\xBF\xBF");

    // Round trip back through the decoder.
    wchar_t back[8];
    EXPECT_EQ(vut_utf8Decode(buf, back, 8), 5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(back[i], all[i]) << i;

    const wchar_t empty[] = {0};
    EXPECT_EQ(vut_utf8Encode(empty, buf, 8), 0);
    EXPECT_EQ(vut_utf8Encode(e, nullptr, 8), 0);
    EXPECT_EQ(vut_utf8Encode(e, buf, 0), 0);
    const wchar_t beyond[] = {L'a', (wchar_t)-5, L'b', 0};
    EXPECT_EQ(vut_utf8Encode(beyond, buf, 8), 3);
    EXPECT_STREQ(buf, "ab");
}
} // namespace

} // namespace test_kit_string
