/*
 * Checks what XJString does with text: splitting it into tokens, words and lines, converting it to
 * numbers, and the free functions that read values or fill character buffers. The first/next
 * readers share one position kept in the string: a first-call starts at the beginning, each
 * next-call goes on from there, and assignment sets it back to 0. The end looks different in each
 * family: token readers return a null string, word readers an empty one. Many cases are table rows
 * with a text and its expected result.
 */
#include "XJOString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_tokens
{

namespace
{
// Keeps null and empty apart in comparisons, since the readers use them for different things.
std::string Show(const XJString& s)
{
    return s.IsNull() ? std::string("<null>") : std::string(~s);
}

struct TokenRead
{
    std::string text;
    // True if a delimiter ended the token, false if the text ran out.
    bool found;
};

// Reads tokens until a null one, which is recorded too.
std::vector<TokenRead> ReadTokens(XJString& s, char delimiter)
{
    std::vector<TokenRead> out;
    bool found = false;
    XJString t = s.GetFirstToken(delimiter, &found);
    // The limit ends the loop even if a reader never returns null, so such an error shows as a
    // failed size check and not as a hang.
    for (int guard = 0; guard < 32; ++guard)
    {
        out.push_back({Show(t), found});
        if (t.IsNull())
            break;
        t = s.GetNextToken(delimiter, &found);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Tokens

TEST(Tok, CharacterTokensWithEmptyTokenAndEnd)
{
    XJString s("a,b,,c");
    const std::vector<TokenRead> got = ReadTokens(s, ',');
    ASSERT_EQ(got.size(), 5u);
    // c is ended by the end of the text, so it already has found = false; the null after it is a
    // separate read. The empty token between the two commas is kept.
    const TokenRead want[] = {
        {"a", true}, {"b", true}, {"", true}, {"c", false}, {"<null>", false}};
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].text, want[i].text) << i;
        EXPECT_EQ(got[i].found, want[i].found) << i;
    }
    // Past the end every read stays null and the position never goes back.
    const int position = s.GetTokenPosition();
    bool found = true;
    EXPECT_TRUE(s.GetNextToken(',', &found).IsNull());
    EXPECT_FALSE(found);
    EXPECT_EQ(s.GetTokenPosition(), position);
    // The text itself is untouched.
    EXPECT_STREQ(~s, "a,b,,c");
}

// The delimiter after b is reported by found = true, but nothing follows it, so the next read is
// null and not an empty token as it would be in the middle of a text.
TEST(Tok, TrailingDelimiterGivesNoEmptyLastToken)
{
    XJString s("a,b,");
    const std::vector<TokenRead> got = ReadTokens(s, ',');
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "a");
    EXPECT_EQ(got[1].text, "b");
    EXPECT_TRUE(got[1].found);
    EXPECT_EQ(got[2].text, "<null>");
}

TEST(Tok, NullAndEmptyTextGiveNullToken)
{
    for (const char* text : {static_cast<const char*>(nullptr), ""})
    {
        XJString s(text);
        // Set to true first, so the check proves that the call writes it.
        bool found = true;
        EXPECT_TRUE(s.GetFirstToken(',', &found).IsNull());
        EXPECT_FALSE(found);
        found = true;
        EXPECT_TRUE(s.GetFirstToken(XJString("::"), &found).IsNull());
        EXPECT_FALSE(found);
    }
}

TEST(Tok, BlankTokensAreKept)
{
    XJString s(" , x ");
    EXPECT_EQ(Show(s.GetFirstToken(',')), " ");
    EXPECT_EQ(Show(s.GetNextToken(',')), " x ");
}

TEST(Tok, NegativePositionReadsFromTheStart)
{
    XJString s("a,b");
    s.SetTokenPosition(-7);
    EXPECT_EQ(Show(s.GetNextToken(',')), "a");
    s.SetTokenPosition(-7);
    EXPECT_EQ(Show(s.GetNextWord()), "a");
    s.SetTokenPosition(-7);
    EXPECT_EQ(Show(s.GetRemainder()), "a,b");
}

TEST(Tok, StringDelimiter)
{
    XJString s("x::y");
    bool found = false;
    EXPECT_EQ(Show(s.GetFirstToken(XJString("::"), &found)), "x");
    EXPECT_TRUE(found);
    // x takes one character and :: two, so reading goes on at 3.
    EXPECT_EQ(s.GetTokenPosition(), 3);
    EXPECT_EQ(Show(s.GetNextToken(XJString("::"), &found)), "y");
    EXPECT_FALSE(found);
    EXPECT_TRUE(s.GetNextToken(XJString("::"), &found).IsNull());

    // A partial delimiter at the end does not split.
    XJString t("a:b:");
    EXPECT_EQ(Show(t.GetFirstToken(XJString("::"))), "a:b:");
}

// The quote characters shield the delimiters between them and stay in the token, so the comma in
// "a,b" doesn't split it.
TEST(Tok, QuotedTokensKeepQuotes)
{
    XJString s("\"a,b\",c");
    bool found = false;
    EXPECT_EQ(Show(s.GetFirstQuotedToken(',', '"', '"', &found)), "\"a,b\"");
    EXPECT_TRUE(found);
    EXPECT_EQ(Show(s.GetNextQuotedToken(',', '"', '"', &found)), "c");
    EXPECT_FALSE(found);
    EXPECT_TRUE(s.GetNextQuotedToken(',', '"', '"', &found).IsNull());

    // Different open and close characters; an unclosed quote runs to the end.
    XJString b("f(a,b),g");
    EXPECT_EQ(Show(b.GetFirstQuotedToken(',', '(', ')')), "f(a,b)");
    EXPECT_EQ(Show(b.GetNextQuotedToken(',', '(', ')')), "g");
    XJString open("\"a,b");
    EXPECT_EQ(Show(open.GetFirstQuotedToken(',', '"', '"', &found)), "\"a,b");
    EXPECT_FALSE(found);
}

TEST(Tok, CountQuotedItems)
{
    // The count isn't the number of tokens. Delimiters in a row count once, so "a,,b" has 2. A
    // delimiter at the end, with or without a line end, adds nothing, but one followed by a blank
    // does. Null and empty text count as 1.
    struct Case
    {
        const char* text;
        int items;
    } cases[] = {
        {nullptr, 1},    {"", 1},       {"a", 1},     {"a,b", 2},
        {"a,,b", 2},     {"a,b,", 2},   {",a", 2},    {"a,\"b,c\",d", 3},
        {"a,b,\r\n", 2}, {"a,\"b,", 2}, {"a,b, ", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XJString(c.text).CountQuotedItems(',', '"', '"'), c.items)
            << (c.text ? c.text : "<null>");
}

// ---------------------------------------------------------------------------
// Words

std::vector<std::string> ReadWords(XJString& s, int max)
{
    // Stops by count, as an empty word isn't a sure sign of the end: "a , b" has one in the
    // middle.
    std::vector<std::string> out;
    XJString w = s.GetFirstWord();
    for (int i = 0; i < max; ++i)
    {
        out.push_back(Show(w));
        w = s.GetNextWord();
    }
    return out;
}

TEST(Tok, WordsSplitAtBlankTabAndComma)
{
    XJString s("  12\t3.5,x");
    EXPECT_EQ(ReadWords(s, 4), (std::vector<std::string>{"12", "3.5", "x", ""}));

    // The blank after a ends the first word. The comma then ends a word with nothing in it, and b
    // comes third.
    XJString t("a , b");
    EXPECT_EQ(ReadWords(t, 4), (std::vector<std::string>{"a", "", "b", ""}));

    // Past the end: empty (not null) words.
    XJString e;
    EXPECT_FALSE(e.GetFirstWord().IsNull());
    EXPECT_TRUE(e.GetFirstWord().IsEmpty());
}

TEST(Tok, WordsLoseLineEnds)
{
    // One line end is taken off, not all: "ab\n\r\n" keeps its first newline. A text of just \r\n
    // loses the \n but keeps the \r.
    struct Case
    {
        const char* text;
        const char* word;
    } cases[] = {
        {"abc\r\n", "abc"}, {"abc\n", "abc"}, {"a\r\n", "a"}, {"\r\n", "\r"}, {"ab\n\r\n", "ab\n"},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        EXPECT_EQ(Show(s.GetFirstWord()), c.word) << c.text;
    }
}

TEST(Tok, WordAtAndRemainder)
{
    XJString s("one two  three");
    EXPECT_EQ(Show(s.GetWordAt(0)), "one");
    EXPECT_EQ(Show(s.GetWordAt(2)), "three");
    EXPECT_EQ(Show(s.GetWordAt(3)), "");
    // The walk stops at the first empty word.
    XJString t("a , b");
    EXPECT_EQ(Show(t.GetWordAt(2)), "");

    XJString r("cmd  arg1 arg2");
    r.GetFirstWord();
    // The word reader steps over one separator, so the second of the two blanks is still there.
    EXPECT_EQ(Show(r.GetRemainder()), " arg1 arg2");
    r.SetTokenPosition(100);
    EXPECT_FALSE(r.GetRemainder().IsNull());
    EXPECT_EQ(Show(r.GetRemainder()), "");
}

TEST(Tok, CountItemsAndLines)
{
    // Here each comma counts, so "a,,b" has 3 items, and empty text has 0, unlike with
    // CountQuotedItems(). A newline doesn't separate items. At the end it closes its line and
    // opens no new one: "a\n" is 1 line, "a\n\n" 2.
    struct Case
    {
        const char* text;
        int items;
        int lines;
    } cases[] = {
        {nullptr, 0, 0}, {"", 0, 0},      {"a, b", 2, 1}, {"a,b", 2, 1},   {"a\nb", 1, 2},
        {"a,,b", 3, 1},  {"  x  ", 1, 1}, {"a\n", 1, 1},  {"a\n\n", 1, 2}, {"\n", 0, 1},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        EXPECT_EQ(s.CountItems(), c.items) << (c.text ? c.text : "<null>");
        EXPECT_EQ(s.CountLines(), c.lines) << (c.text ? c.text : "<null>");
    }
}

TEST(Tok, LinesToCRLF)
{
    // Each \n becomes \r\n and a last line without an end gets one, so "a\nb" grows from 3 to 6
    // characters. Empty text stays empty.
    struct Case
    {
        const char* text;
        const char* result;
    } cases[] = {
        {"a\nb", "a\r\nb\r\n"}, {"a\n", "a\r\n"}, {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"x", "x\r\n"},         {"", ""},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        s.LinesToCRLF();
        EXPECT_EQ(Show(s), c.result);
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.result)));
    }
    XJString null;
    null.LinesToCRLF();
    EXPECT_TRUE(null.IsNull());
}

// ---------------------------------------------------------------------------
// Number texts

TEST(Tok, IsNumeric)
{
    // The check looks at the characters, not at the form: "E", "..", "1-2" and plain blanks pass,
    // so true doesn't mean that the text converts. A blank between other characters fails, as do
    // empty and null. The flag lets D pass as an exponent.
    struct Case
    {
        const char* text;
        bool plain;
        bool withD;
    } cases[] = {
        {" -1.5e3 ", true, true}, {"1.5 2", false, false}, {"1,5", false, false},
        {"1.0D3", false, true},   {"1.0d3", false, true},  {"", false, false},
        {nullptr, false, false},  {"   ", true, true},     {"1-2", true, true},
        {"E", true, true},        {"..", true, true},      {"12a", false, false},
        {"\t42\n", true, true},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        EXPECT_EQ(s.IsNumeric(false), c.plain) << (c.text ? c.text : "<null>");
        EXPECT_EQ(s.IsNumeric(true), c.withD) << (c.text ? c.text : "<null>");
    }
}

TEST(Tok, ToIntAndToInt64)
{
    // A leading number is enough, so "12abc" gives 12. Without one the default -9 comes back, also
    // for blanks.
    struct Case
    {
        const char* text;
        int value;
    } cases[] = {
        {" 42 ", 42},  {"x", -9},  {"", -9},   {nullptr, -9},
        {"12abc", 12}, {"-7", -7}, {"  ", -9}, {"+3", 3},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        EXPECT_EQ(s.ToInt(-9), c.value) << (c.text ? c.text : "<null>");
        EXPECT_EQ(s.ToInt64(-9), c.value) << (c.text ? c.text : "<null>");
    }
    EXPECT_EQ(XJString("9000000000").ToInt64(0), 9000000000LL);
    EXPECT_EQ(XJString("-9000000000x").ToInt64(0), -9000000000LL);
    // A number no int holds is no number for ToInt: the default, never a
    // wrapped value; past the 64-bit range ToInt64 gives the nearest end,
    // which range tests of its callers still refuse.
    const struct
    {
        const char* text;
        int toInt;
        long long toInt64;
    } wide[] = {
        {"2147483647", 2147483647, 2147483647LL}, {"-2147483648", INT_MIN, -2147483648LL},
        {"2147483648", -9, 2147483648LL},         {"-2147483649", -9, -2147483649LL},
        {"99999999999999999999", -9, LLONG_MAX},  {"-99999999999999999999 1", -9, LLONG_MIN},
    };
    for (const auto& c : wide)
    {
        EXPECT_EQ(XJString(c.text).ToInt(-9), c.toInt) << c.text;
        EXPECT_EQ(XJString(c.text).ToInt64(-9), c.toInt64) << c.text;
    }
}

TEST(Tok, ToFloatAndToDouble)
{
    // Unlike with ToInt(), the whole text has to be a number: "2.5x" gives the default -1. Blanks
    // around it are allowed, and text of blanks only gives 0, not the default.
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {
        {"2.5 ", 2.5},     {"2.5x", -1.0}, {"  ", 0.0},   {"", -1.0},      {nullptr, -1.0},
        {"-1e3", -1000.0}, {"x", -1.0},    {" 7\n", 7.0}, {"1.5 2", -1.0},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        EXPECT_FLOAT_EQ(s.ToFloat(-1.0f), static_cast<float>(c.value))
            << (c.text ? c.text : "<null>");
        EXPECT_DOUBLE_EQ(s.ToDouble(-1.0), c.value) << (c.text ? c.text : "<null>");
    }
    EXPECT_DOUBLE_EQ(XJString("0.1").ToDouble(0.0), 0.1);
    // Beyond the float range: an infinity, not garbage.
    EXPECT_TRUE(std::isinf(XJString("1e300").ToFloat(0.0f)));
    EXPECT_GT(XJString("1e300").ToFloat(0.0f), 0.0f);
    EXPECT_DOUBLE_EQ(XJString("1e300").ToDouble(0.0), 1e300);
}

TEST(Tok, ToBool)
{
    // Four outcomes: 1 and 0 for known words, the passed default 7 for text that isn't understood,
    // and -1 for null, empty or blank text. A leading blank isn't skipped, so " true" gives 7.
    struct Case
    {
        const char* text;
        int value;
    } cases[] = {
        {"yes", 1},   {"No", 0}, {"maybe", 7}, {"  ", -1}, {"", -1}, {nullptr, -1},
        {" true", 7}, {"0", 0},  {"1", 1},     {"T", 1},   {"f", 0}, {"Y", 1},
        {"n", 0},     {"F", 0},  {"t", 1},     {"2", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XJString(c.text).ToBool(7), c.value) << (c.text ? c.text : "<null>");
}

TEST(Tok, FindNumberStartAndFindFloat)
{
    // The start is the sign if a number follows it: index 2 in T=-1.5. A lone sign is no number.
    EXPECT_EQ(XJString("T=-1.5").FindNumberStart(), 2);
    EXPECT_EQ(XJString("x12").FindNumberStart(), 1);
    EXPECT_EQ(XJString("abc").FindNumberStart(), -1);
    EXPECT_EQ(XJString().FindNumberStart(), -1);
    EXPECT_EQ(XJString("-").FindNumberStart(), -1);

    EXPECT_FLOAT_EQ(XJString("T=-1.5e+2s").FindFloat(0), -150.0f);
    EXPECT_FLOAT_EQ(XJString("abc").FindFloat(0), FLT_MAX);
    EXPECT_FLOAT_EQ(XJString().FindFloat(0), FLT_MAX);
    // The number starts at the first digit, not at the point, so .5 is read as 5.
    EXPECT_FLOAT_EQ(XJString("x.5").FindFloat(0), 5.0f);
    EXPECT_FLOAT_EQ(XJString("a1 b22").FindFloat(2), 22.0f);
    EXPECT_FLOAT_EQ(XJString("a1").FindFloat(50), FLT_MAX);
    // A piece that strtod cannot take whole does not convert.
    EXPECT_FLOAT_EQ(XJString("v=1e").FindFloat(0), FLT_MAX);
}

TEST(Tok, CountIntegerAndRealWords)
{
    // Counting stops at the first empty word, so "a , 1 2" gives 0 for both. A D exponent makes a
    // real, and x counts as neither without ending the count.
    struct Case
    {
        const char* text;
        int integers;
        int reals;
    } cases[] = {
        {"1 2 3", 3, 0}, {"1 2.5 3", 2, 1}, {"1.0D3 x 4", 1, 1}, {"", 0, 0}, {"a , 1 2", 0, 0},
    };
    for (const Case& c : cases)
    {
        XJString s(c.text);
        EXPECT_EQ(s.CountIntegerWords(), c.integers) << c.text;
        EXPECT_EQ(s.CountRealWords(), c.reals) << c.text;
    }
}

// ---------------------------------------------------------------------------
// scanf readers

TEST(Tok, ReadSingleValues)
{
    int i = 5;
    EXPECT_TRUE(XJReadInt(XJString(" 17"), &i));
    EXPECT_EQ(i, 17);
    i = 5;
    EXPECT_FALSE(XJReadInt(XJString("  "), &i));
    EXPECT_FALSE(XJReadInt(XJString("x"), &i));
    EXPECT_FALSE(XJReadInt(XJString(), &i));
    EXPECT_FALSE(XJReadInt(XJString("2147483648"), &i));
    EXPECT_FALSE(XJReadInt(XJString("-99999999999999999999"), &i));
    // None of the failed reads (blank, no digits, null, out of range) may have touched the target.
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(XJReadInt(XJString("-2147483648 7"), &i));
    EXPECT_EQ(i, INT_MIN);
    i = 5;

    float f = 1.0f;
    EXPECT_TRUE(XJReadFloat(XJString("2.25"), &f));
    EXPECT_FLOAT_EQ(f, 2.25f);
    EXPECT_FALSE(XJReadFloat(XJString("\t\n"), &f));
    EXPECT_FLOAT_EQ(f, 2.25f);

    double d = 1.0;
    EXPECT_TRUE(XJReadDouble(XJString("-0.125"), &d));
    EXPECT_DOUBLE_EQ(d, -0.125);
    EXPECT_FALSE(XJReadDouble(XJString("q"), &d));
    EXPECT_DOUBLE_EQ(d, -0.125);
}

TEST(Tok, ReadVectors)
{
    float x = 0, y = 0, z = 0;
    EXPECT_TRUE(XJReadVector(XJString("1, 2, 3"), &x, &y, &z, true));
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_FLOAT_EQ(z, 3.0f);
    x = y = z = 9;
    // The last argument tells whether commas stand between the numbers; with false, the comma
    // makes the read fail.
    EXPECT_FALSE(XJReadVector(XJString("1, 2, 3"), &x, &y, &z, false));
    EXPECT_FALSE(XJReadVector(XJString("1 2"), &x, &y, &z, false));
    // "1 2" has two readable numbers, yet x keeps its 9: a failed read must not leave a
    // half-written vector.
    EXPECT_FLOAT_EQ(x, 9.0f);
    EXPECT_TRUE(XJReadVector(XJString(" 4 5 6 "), &x, &y, &z, false));
    EXPECT_FLOAT_EQ(z, 6.0f);

    double a = 0, b = 0, c = 0;
    EXPECT_TRUE(XJReadVectorD(XJString("0.1,0.2 , 0.3"), &a, &b, &c, true));
    EXPECT_DOUBLE_EQ(a, 0.1);
    EXPECT_DOUBLE_EQ(c, 0.3);
    EXPECT_FALSE(XJReadVectorD(XJString(""), &a, &b, &c, true));
}

TEST(Tok, ReadColorClamps)
{
    unsigned char r = 1, g = 2, b = 3;
    // The first flag is for text with commas, the second for clamping. Without clamping, 300 is
    // refused and the three targets keep their values; with it, 300 becomes 255 and -4 becomes 0.
    EXPECT_FALSE(XJReadColor(XJString("300 0 0"), &r, &g, &b, false, false));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(XJReadColor(XJString("300 0 -4"), &r, &g, &b, false, true));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(XJReadColor(XJString("10 , 20 , 30"), &r, &g, &b, true, false));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_FALSE(XJReadColor(XJString("10 20"), &r, &g, &b, false, true));
    EXPECT_EQ(r, 10);
}

// ---------------------------------------------------------------------------
// Character buffers

TEST(Tok, StrCopyCatStaysInsideTheBuffer)
{
    // One spare byte behind the buffer must never be written.
    char buffer[9];
    // The size includes the terminator, so 7 characters fit. When "gh" and "ijk" are appended to
    // "abcdef", there is room for just the g.
    const int size = 8;
    buffer[8] = '#';

    EXPECT_EQ(XJStrCopyCat(buffer, "abc", "def", size, true), buffer);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(XJStrCopyCat(buffer, "gh", "ijk", size, false), buffer);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(buffer[8], '#');

    XJStrCopyCat(buffer, "0123456789", nullptr, size, true);
    EXPECT_STREQ(buffer, "0123456");
    // Although true means starting over, the old content stays when there is no text to start
    // with.
    XJStrCopyCat(buffer, nullptr, nullptr, size, true);
    EXPECT_STREQ(buffer, "0123456");
    XJStrCopyCat(buffer, "xy", "z", size, true);
    EXPECT_STREQ(buffer, "xyz");

    // A target that is not terminated within its size is cut to fit.
    std::memset(buffer, 'q', 8);
    // Eight q's fill the buffer without a terminator. The last one is given up for it, and z no
    // longer fits.
    XJStrCopyCat(buffer, nullptr, "z", size, false);
    EXPECT_STREQ(buffer, "qqqqqqq");
    EXPECT_EQ(buffer[8], '#');

    EXPECT_EQ(XJStrCopyCat(nullptr, "a", "b", size, true), nullptr);
    char one[1] = {'x'};
    // A size of 0 leaves no room even for the terminator, so nothing is written; a size of 1 has
    // room for that alone.
    EXPECT_EQ(XJStrCopyCat(one, "a", "b", 0, true), one);
    EXPECT_EQ(one[0], 'x');
    EXPECT_EQ(XJStrCopyCat(one, "a", "b", 1, true), one);
    EXPECT_EQ(one[0], '\0');
}

TEST(Tok, CutAtNewline)
{
    char text[] = "line1\nline2\nline3";
    XJCutAtNewline(text);
    EXPECT_STREQ(text, "line1");
    // Each newline becomes a terminator, not just the first, so the text falls apart into separate
    // strings: line2 can still be read at offset 6.
    EXPECT_EQ(text[11], '\0');
    EXPECT_STREQ(text + 6, "line2");
    XJCutAtNewline(nullptr);
}

// Assignment restarts the readers.
TEST(Tok, AssignmentResetsTokenPosition)
{
    XJString s("a b c");
    s.GetFirstWord();
    s.GetNextWord();
    EXPECT_GT(s.GetTokenPosition(), 0);
    s = XJString("x y");
    EXPECT_EQ(s.GetTokenPosition(), 0);
    // GetNextWord() goes on from the position, so one left over from the old text would miss x.
    EXPECT_EQ(Show(s.GetNextWord()), "x");
}
} // namespace

} // namespace test_tokens
