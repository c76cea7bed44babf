/*
 * Checks XJString through tables of inputs and expected results, from construction and formatting
 * to searching, editing and storage. Three facts about a string run through the tests: whether it
 * is null or merely empty, its length up to the first zero byte, and its capacity, which counts
 * the terminator. Many tests therefore check length or capacity beside the text, since a right
 * text can hide a stale length or a needless new buffer. Strings that are changed behind the
 * object's back, or passed to their own methods, get cases of their own. The last test refuses
 * memory and expects the old text to survive.
 */
#include "XJOAllocation.h"
#include "XJOString.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_string
{

namespace
{
// Null strings are shown as <null> so a table row tells them from ''.
std::string Show(const XJString& s)
{
    // The ~ operator gives "" for a null string too, so the state has to be asked for separately;
    // otherwise a table row could not tell the two apart.
    return s.IsNull() ? std::string("<null>") : std::string(~s);
}

// Gives the tables a null operand, since a row that writes "" gets an empty string that is not
// null.
XJString Null()
{
    return XJString();
}

// ---------------------------------------------------------------------------
// Construction, null versus empty

TEST(String, NullAndEmptyAreDifferentStates)
{
    // An empty string owns a buffer of one byte for its terminator, a null string owns none; hence
    // the capacities 1 and 0.
    XJString byDefault;
    XJString fromNull(static_cast<const char*>(nullptr));
    XJString fromEmpty("");

    EXPECT_TRUE(byDefault.IsNull());
    EXPECT_TRUE(fromNull.IsNull());
    EXPECT_FALSE(fromEmpty.IsNull());
    EXPECT_EQ(fromEmpty.GetCapacity(), 1);
    EXPECT_EQ(byDefault.GetCapacity(), 0);

    // Reading treats both states alike, and ~ yields a readable "" even for null. ShortChar is the
    // accessor that hands out a null pointer, so its result needs a check before use.
    for (const XJString* s : {&byDefault, &fromNull, &fromEmpty})
    {
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_TRUE(s->IsBlank());
        EXPECT_EQ(s->GetLength(), 0);
        ASSERT_NE(~*s, nullptr);
        EXPECT_STREQ(~*s, "");
    }
    EXPECT_EQ(byDefault.ShortChar(), nullptr);
    EXPECT_STREQ(fromEmpty.ShortChar(), "");

    // Equality does keep the states apart: null equals null, or a null pointer, but not "".
    EXPECT_TRUE(byDefault == fromNull);
    EXPECT_FALSE(byDefault == fromEmpty);
    EXPECT_TRUE(byDefault != fromEmpty);
    EXPECT_TRUE(byDefault == static_cast<const char*>(nullptr));
    EXPECT_FALSE(fromEmpty == static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromEmpty == "");
    EXPECT_FALSE(byDefault == "");

    // Null survives copies and assignment; empty stays empty.
    XJString copyOfNull(byDefault);
    XJString copyOfEmpty(fromEmpty);
    EXPECT_TRUE(copyOfNull.IsNull());
    EXPECT_FALSE(copyOfEmpty.IsNull());
    XJString assigned("x");
    // Assigning a null string, or setting a null pointer, gives up the old buffer instead of
    // leaving an empty text, as the capacity of 0 at the end shows.
    assigned = byDefault;
    EXPECT_TRUE(assigned.IsNull());
    assigned = "";
    EXPECT_FALSE(assigned.IsNull());
    assigned.Set(nullptr);
    EXPECT_TRUE(assigned.IsNull());
    EXPECT_EQ(assigned.GetCapacity(), 0);
}

// The change is made to the source after copying. Were a buffer shared, b or c would turn into
// "Alpha" along with a.
TEST(String, CopiesAreDeep)
{
    XJString a("alpha");
    XJString b(a);
    XJString c;
    c = a;
    a.SetAt(0, 'A');
    EXPECT_STREQ(~a, "Alpha");
    EXPECT_STREQ(~b, "alpha");
    EXPECT_STREQ(~c, "alpha");
    EXPECT_NE(b.ShortChar(), a.ShortChar());
}

TEST(String, SetAllocatesExactlyAndStopsAtTerminator)
{
    XJString s;
    // The count sets the buffer size even where the text is shorter: 3 gives capacity 4, and "ab"
    // with a count of 10 gives capacity 11 but length 2.
    s.Set("abcdef", 3);
    EXPECT_STREQ(~s, "abc");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetCapacity(), 4);

    // A count beyond the text's terminator does not read past it.
    s.Set("ab", 10);
    EXPECT_STREQ(~s, "ab");
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_EQ(s.GetCapacity(), 11);

    s.Set("hello world");
    EXPECT_EQ(s.GetCapacity(), 12);

    // The text may point into the string's own buffer.
    s.Set(s.ShortChar() + 6);
    // Offset 6 of "hello world" is the "w". The new text has to be copied before the old buffer is
    // freed or overwritten, and the same holds for self-assignment and for the shortened copy
    // below.
    EXPECT_STREQ(~s, "world");
    s = s;
    EXPECT_STREQ(~s, "world");
    s.Set(s.ShortChar(), 2);
    EXPECT_STREQ(~s, "wo");
}

// Set and += leave the token position at 3, even though the text under it changes. Assignment from
// either type resets it to 0, and a copy or the result of + starts at 0.
TEST(String, TokenPositionResetOnlyByAssignment)
{
    XJString s("a b c");
    EXPECT_EQ(s.GetTokenPosition(), 0);
    s.SetTokenPosition(3);
    s.Set("other");
    EXPECT_EQ(s.GetTokenPosition(), 3);
    s += "more";
    s += 5;
    s += XJString("x");
    EXPECT_EQ(s.GetTokenPosition(), 3);
    XJString copy(s);
    EXPECT_EQ(copy.GetTokenPosition(), 0);
    EXPECT_EQ((s + "y").GetTokenPosition(), 0);
    s = "fresh";
    EXPECT_EQ(s.GetTokenPosition(), 0);
    s.SetTokenPosition(2);
    s = XJString("fresh");
    EXPECT_EQ(s.GetTokenPosition(), 0);
}

// ---------------------------------------------------------------------------
// Formatting

TEST(StringFormat, BasicConversions)
{
    EXPECT_STREQ(~XJString::Format("%d-%s-%.2f", 42, "x", 1.5), "42-x-1.50");
    EXPECT_STREQ(~XJString::FromInt(-17), "-17");
    // This value does not fit an int; formatted as a signed number it would read -1.
    EXPECT_STREQ(~XJString::FromUnsigned(4294967295u), "4294967295");
    EXPECT_STREQ(~XJString::FromFloat(0.5f), "0.5");
    EXPECT_STREQ(~XJString::FromFloat(1e20f), "1e+20");

    // SetFormat replaces the text, fits the buffer to the five digits plus terminator, and keeps
    // the token position as Set does.
    XJString s("old");
    s.SetTokenPosition(1);
    s.SetFormat("%05d", 12);
    EXPECT_STREQ(~s, "00012");
    EXPECT_EQ(s.GetCapacity(), 6);
    EXPECT_EQ(s.GetTokenPosition(), 1);
}

// The attribute stands on a separate declaration because GCC does not accept it there on a
// definition. It lets the compiler check the arguments against the format in argument 1, starting
// from argument 2.
XJString FormatThroughV(const char* format, ...) __attribute__((format(printf, 1, 2)));
XJString FormatThroughV(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // After the call the state of args is no longer defined, so nothing but va_end may follow.
    XJString result = XJString::FormatV(format, args);
    va_end(args);
    return result;
}

// The target string comes first here, which moves the format to argument 2 and the values to
// argument 3.
void SetFormatThroughV(XJString& target, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void SetFormatThroughV(XJString& target, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    target.SetFormatV(format, args);
    va_end(args);
}

TEST(StringFormat, LongResultsGrowInsteadOfOverflowing)
{
    const std::string big(10000, 'q');
    // With the two brackets the first four results have 4016 to 4019 characters, one step apart,
    // so an error of one at a buffer's edge shows. The capacity is the length plus 3: two brackets
    // and the terminator.
    for (int length : {4014, 4015, 4016, 4017, 10000})
    {
        const std::string text(static_cast<size_t>(length), 'z');
        XJString s = XJString::Format("<%s>", text.c_str());
        ASSERT_EQ(s.GetLength(), length + 2) << length;
        EXPECT_EQ(s.GetCapacity(), length + 3) << length;
        EXPECT_EQ(Show(s), "<" + text + ">") << length;
    }

    // The va_list forms are formatted twice when long, so their arguments
    // must be copied, not consumed.
    XJString viaV = FormatThroughV("%s|%d|%s", big.c_str(), 7, "end");
    // The 7 and "end" follow the long argument. A second pass over a list already used up would
    // read something else in their place.
    EXPECT_EQ(Show(viaV), big + "|7|end");
    XJString target("old");
    SetFormatThroughV(target, "%d:%s:%d", 1, big.c_str(), 2);
    EXPECT_EQ(Show(target), "1:" + big + ":2");

    XJString member;
    // Two long arguments add up to 20000 characters, so the room must follow from the whole result
    // and not from one argument.
    member.SetFormat("%s%s", big.c_str(), big.c_str());
    EXPECT_EQ(member.GetLength(), 20000);
}

TEST(StringFormat, PercentInStoredTextIsNeverAFormat)
{
    // Taken as a format, this text would fetch arguments nobody passed, and %n would even write
    // through one. Each way into a string has to copy it character by character, leaving %% as two
    // signs.
    const char* raw = "%s%n%d%%";
    XJString constructed(raw);
    EXPECT_STREQ(~constructed, raw);

    XJString set;
    set.Set(raw);
    EXPECT_STREQ(~set, raw);

    XJString assigned;
    assigned = raw;
    EXPECT_STREQ(~assigned, raw);

    XJString appended("a");
    appended += raw;
    appended += XJString(raw);
    EXPECT_STREQ(~appended, "a%s%n%d%%%s%n%d%%");

    EXPECT_STREQ(~(XJString("b") + raw), "b%s%n%d%%");
    EXPECT_STREQ(~(XJString("b") + XJString(raw)), "b%s%n%d%%");
    EXPECT_STREQ(~(XJString(raw) + 5), "%s%n%d%%5");
    EXPECT_STREQ(~(XJString(raw) + '%'), "%s%n%d%%%");

    // Only the format argument is a format: a '%' inside an argument stays.
    EXPECT_STREQ(~XJString::Format("%s", raw), raw);
}

// ---------------------------------------------------------------------------
// Concatenation

TEST(StringConcat, OperandTable)
{
    // A bool is written with a blank on each side, so "Test " + true has two blanks in the middle.
    // 123.45f is stored as about 123.449997 and must still read 123.45, which too many digits
    // would spoil. A short is added as a number, not as a character.
    const XJString base("Test ");
    struct Row
    {
        XJString result;
        const char* expected;
    };
    const Row rows[] = {
        {base + XJString("other"), "Test other"},
        {base + "ptr", "Test ptr"},
        {base + 'x', "Test x"},
        {base + -123, "Test -123"},
        {base + 3123123123u, "Test 3123123123"},
        {base + static_cast<short>(-1234), "Test -1234"},
        {base + true, "Test  TRUE "},
        {base + false, "Test  FALSE "},
        {base + 123.45f, "Test 123.45"},
        {base + 123.4567891234, "Test 123.456789"},
        {Null() + "x", "x"},
        {Null() + 7, "7"},
        {XJString("") + Null(), ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Show(r.result), r.expected);

    // A sum is null when both operands are; one empty operand is enough to make it an empty string
    // that is not null.
    EXPECT_TRUE((Null() + Null()).IsNull());
    EXPECT_TRUE((Null() + static_cast<const char*>(nullptr)).IsNull());
    EXPECT_FALSE((XJString("") + Null()).IsNull());
}

TEST(StringConcat, AppendOperandTable)
{
    // Lambdas without captures convert to plain function pointers, so a row can hold any
    // right-hand type behind one signature.
    struct Row
    {
        void (*append)(XJString&);
        const char* expected;
    };
    const Row rows[] = {
        {[](XJString& s) { s += XJString("123"); }, "Test 123"},
        {[](XJString& s) { s += "123"; }, "Test 123"},
        {[](XJString& s) { s += 'x'; }, "Test x"},
        {[](XJString& s) { s += -123; }, "Test -123"},
        {[](XJString& s) { s += 3123123123u; }, "Test 3123123123"},
        {[](XJString& s) { s += true; }, "Test  TRUE "},
        {[](XJString& s) { s += static_cast<short>(1234); }, "Test 1234"},
        {[](XJString& s) { s += 123.45f; }, "Test 123.45"},
        {[](XJString& s) { s += 123.4567891234; }, "Test 123.456789"},
    };
    for (const Row& r : rows)
    {
        XJString s("Test ");
        r.append(s);
        EXPECT_EQ(Show(s), r.expected);
        // "Test " has no spare room, so each append builds a new buffer, and that one must fit the
        // result exactly.
        EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1) << r.expected;
    }

    // Appending a number to null gives a normal string, while null appended to null stays null.
    XJString fromNull;
    fromNull += 5;
    EXPECT_STREQ(~fromNull, "5");
    XJString nullPlusNull;
    nullPlusNull += Null();
    EXPECT_TRUE(nullPlusNull.IsNull());
}

TEST(StringConcat, AppendUsesReservedRoomAndRebuildsOtherwise)
{
    XJString s("ab");
    // Text is added in place while length plus addition stays below the capacity: 2 + 3 = 5, then
    // 5 + 2 = 7, both below 8. The unchanged buffer address proves that nothing was allocated.
    ASSERT_TRUE(s.SetCapacity(8));
    const char* buffer = s.ShortChar();
    s += XJString("cde"); // 2 + 3 < 8
    s += XJString("fg");  // 5 + 2 < 8
    EXPECT_STREQ(~s, "abcdefg");
    EXPECT_EQ(s.ShortChar(), buffer);
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(s.GetLength(), 7);

    // 7 + 1 is not below 8: the terminator would not fit.
    s += XJString("h");
    EXPECT_STREQ(~s, "abcdefgh");
    // The rebuilt buffer fits exactly: eight characters and the terminator. The earlier reserve of
    // 8 is not carried over or doubled.
    EXPECT_EQ(s.GetCapacity(), 9);

    // Appending a string to itself in the reserved room.
    XJString twice("xy");
    // The first character copied lands on the source's own terminator. A copy that ran until it
    // met a zero byte would never find the end, so the length has to be fixed beforehand.
    ASSERT_TRUE(twice.SetCapacity(16));
    twice += twice;
    EXPECT_STREQ(~twice, "xyxy");

    // A stale length (buffer written directly) takes the rebuild path.
    XJString stale("abc");
    ASSERT_TRUE(stale.SetCapacity(32));
    // The zero byte shortens the text to "a" while the length counted earlier was 3. Appending at
    // index 3 would hide the Z behind that zero; the rebuild gives "aZ" with capacity 3 and gives
    // up the reserved 32.
    stale.GetBuffer()[1] = '\0';
    stale += XJString("Z");
    EXPECT_STREQ(~stale, "aZ");
    EXPECT_EQ(stale.GetCapacity(), 3);

    // Appending nothing leaves the string as it is.
    XJString same("keep");
    same += XJString("");
    same += Null();
    EXPECT_STREQ(~same, "keep");
}

// ---------------------------------------------------------------------------
// Access

TEST(String, BufferAccessAndCachedLength)
{
    // The zero is written after GetBuffer has returned, yet GetLength must see it. A length
    // counted before such a write cannot simply be trusted afterwards. SetAt with a zero byte
    // shortens the text in the same way.
    XJString s("hello");
    char* buffer = s.GetBuffer();
    buffer[2] = '\0';
    EXPECT_EQ(s.GetLength(), 2);
    s.SetAt(1, '\0');
    EXPECT_EQ(s.GetLength(), 1);

    XJString t("abcdef");
    // Truncate shortens the text within its buffer, so the capacity stays at the 6 + 1 of the
    // original.
    t.Truncate(3);
    EXPECT_STREQ(~t, "abc");
    EXPECT_EQ(t.GetLength(), 3);
    EXPECT_EQ(t.GetCapacity(), 7);

    // Blank means space, tab, carriage return and line feed. A vertical tab is not among them,
    // although the C function isspace accepts it.
    EXPECT_TRUE(XJString(" \t\r\n").IsBlank());
    EXPECT_FALSE(XJString(" \tx").IsBlank());
    EXPECT_FALSE(XJString("\v").IsBlank());
}

TEST(String, CopyToAlwaysTerminates)
{
    // CopyTo also writes a terminator at the index given as the count, so the target needs one
    // byte more than the count. With "ab" and 6, target[6] becomes zero while target[7] keeps its
    // X.
    char target[8];
    std::memset(target, 'X', sizeof(target));
    EXPECT_TRUE(XJString("abcdefghij").CopyTo(target, 4));
    EXPECT_STREQ(target, "abcd");

    std::memset(target, 'X', sizeof(target));
    EXPECT_TRUE(XJString("ab").CopyTo(target, 6));
    EXPECT_STREQ(target, "ab");
    EXPECT_EQ(target[6], '\0');
    EXPECT_EQ(target[7], 'X');

    std::memset(target, 'X', sizeof(target));
    EXPECT_TRUE(Null().CopyTo(target, 3));
    EXPECT_STREQ(target, "");

    std::memset(target, 'X', sizeof(target));
    // A negative count must write nothing. The pointer is moved up by one so that a terminator put
    // at index -1 would land in target[0], where the next line would notice it.
    EXPECT_FALSE(XJString("ab").CopyTo(target + 1, -1));
    EXPECT_EQ(target[0], 'X');
}

// ---------------------------------------------------------------------------
// Comparison

TEST(StringCompare, CompareTable)
{
    // A count of -1 compares whole strings and n the first n characters. The null state is judged
    // before the count, so null against "a" is -1 even for 0 characters. The two methods differ at
    // -5: Compare still takes the whole text, while CompareNoCase gives 0.
    struct Row
    {
        XJString a, b;
        int count;
        int expected;
        int expectedNoCase;
    };
    const Row rows[] = {
        {"abc", "abc", -1, 0, 0},  {"abc", "def", -1, -1, -1},  {"abc", "aaa", -1, 1, 1},
        {"abc", "AbC", -1, 1, 0},  {"abc", "DEf", -1, 1, -1},   {"abc", "AAA", -1, 1, 1},
        {"ab", "abc", -1, -1, -1}, {"abc", "ab", -1, 1, 1},     {"abcX", "abcY", 3, 0, 0},
        {"abcX", "ABCY", 3, 1, 0}, {"abcX", "abcY", 4, -1, -1}, {"abc", "xyz", 0, 0, 0},
        {"abc", "xyz", -5, -1, 0}, {Null(), Null(), -1, 0, 0},  {Null(), "", -1, -1, -1},
        {"", Null(), -1, 1, 1},    {Null(), "a", 0, -1, -1},    {"", "", -1, 0, 0},
        {"", "a", -1, -1, -1},
    };
    for (const Row& r : rows)
    {
        // The results are exactly -1, 0 or 1, not merely a sign. Upper case sorts first in the
        // exact form: "abc" against "DEf" is 1, but -1 once case is ignored.
        EXPECT_EQ(r.a.Compare(r.b, r.count), r.expected)
            << Show(r.a) << " vs " << Show(r.b) << " count " << r.count;
        EXPECT_EQ(r.a.CompareNoCase(r.b, r.count), r.expectedNoCase)
            << Show(r.a) << " vs " << Show(r.b) << " count " << r.count;
    }
}

TEST(StringCompare, StartsWithTable)
{
    // Any string that is not null starts with "", but null does not. A null prefix fits a null
    // text alone. Ignoring case does not skip blanks, so "TestA" is no prefix of "test again".
    struct Row
    {
        XJString text, prefix;
        bool starts, startsNoCase;
    };
    const Row rows[] = {
        {"test again", "test a", true, true},  {"test again", "testa", false, false},
        {"test again", "TEST A", false, true}, {"test again", "TestA", false, false},
        {"test again", "", true, true},        {"", "", true, true},
        {"abc", "abcd", false, false},         {"abc", Null(), false, false},
        {Null(), Null(), true, true},          {Null(), "", false, false},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.text.StartsWith(r.prefix), r.starts) << Show(r.text) << " / " << Show(r.prefix);
        EXPECT_EQ(r.text.StartsWithNoCase(r.prefix), r.startsNoCase)
            << Show(r.text) << " / " << Show(r.prefix);
    }
}

TEST(StringCompare, OrderPutsEmptyFirst)
{
    // Ordering puts null and "" in the same place, neither less nor greater, although == calls
    // them different. Code that sorts strings must not take "neither less nor greater" for equal.
    struct Row
    {
        XJString a, b;
        bool less, greater;
    };
    const Row rows[] = {
        {"", "a", true, false},     {"a", "", false, true},       {"", "", false, false},
        {Null(), "a", true, false}, {Null(), "", false, false},   {"abc", "abd", true, false},
        {"b", "abc", false, true},  {"abc", "abc", false, false},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.a < r.b, r.less) << Show(r.a) << " < " << Show(r.b);
        EXPECT_EQ(r.a > r.b, r.greater) << Show(r.a) << " > " << Show(r.b);
    }
}

TEST(StringCompare, StringsEqual)
{
    // The free function works on plain pointers and keeps the same rule as ==: a null pointer
    // equals another null pointer and not an empty text.
    EXPECT_TRUE(XJStringsEqual(nullptr, nullptr));
    EXPECT_FALSE(XJStringsEqual(nullptr, ""));
    EXPECT_FALSE(XJStringsEqual("", nullptr));
    EXPECT_TRUE(XJStringsEqual("", ""));
    EXPECT_TRUE(XJStringsEqual("ab", "ab"));
    EXPECT_FALSE(XJStringsEqual("ab", "abc"));

    // A stale length must not decide equality.
    XJString s("abcd");
    s.GetBuffer()[2] = '\0';
    EXPECT_TRUE(s == XJString("ab"));
}

// ---------------------------------------------------------------------------
// Case and trimming

TEST(StringCase, Conversions)
{
    // ToLower and ToUpper return a new string and leave the source as it is, which the third check
    // confirms. The Make forms further down change the string itself.
    XJString s("Hello World 42");
    EXPECT_STREQ(~s.ToLower(), "hello world 42");
    EXPECT_STREQ(~s.ToUpper(), "HELLO WORLD 42");
    EXPECT_STREQ(~s, "Hello World 42");

    // A word starts at the beginning or after a blank. The tab does not count, so "nEXT" behind it
    // becomes "next", and letters inside a word are lowered.
    XJString words("hello wORLD\tnEXT  two");
    words.CapitalizeWords();
    EXPECT_STREQ(~words, "Hello World\tnext  Two");

    // Capitalize raises the first character and lowers all the rest, later words included.
    XJString cap("hELLO World");
    cap.Capitalize();
    EXPECT_STREQ(~cap, "Hello world");

    // Changing the case of null must not create a buffer, so it stays null instead of turning into
    // "".
    XJString null;
    null.MakeUpper();
    null.MakeLower();
    null.CapitalizeWords();
    null.Capitalize();
    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(null.ToUpper().IsNull());

    // High bytes pass through case mapping unchanged.
    XJString high("a\xE9z");
    // Where char is signed, 0xE9 is a negative value; passed as it stands to toupper it would be
    // outside the range that function accepts. The letters around it are still raised.
    high.MakeUpper();
    EXPECT_STREQ(~high, "A\xE9Z");
}

TEST(StringTrim, Table)
{
    // White space is trimmed in every row, control characters such as \a just when the flag is
    // set, and then mixed runs of both go. The byte 0xE9 counts as neither, so it ends the
    // trimming.
    struct Row
    {
        const char* text;
        bool alsoControl;
        const char* left;
        const char* right;
        const char* both;
    };
    const Row rows[] = {
        {"ab \t\r\n", false, "ab \t\r\n", "ab", "ab"},
        {"  ab  ", false, "ab  ", "  ab", "ab"},
        {"\aab", false, "\aab", "\aab", "\aab"},
        {"\a ab\a", true, "ab\a", "\a ab", "ab"},
        {"   ", false, "", "", ""},
        {"", false, "", "", ""},
        {" \xE9 x \xE9 ", false, "\xE9 x \xE9 ", " \xE9 x \xE9", "\xE9 x \xE9"},
    };
    for (const Row& r : rows)
    {
        XJString left(r.text), right(r.text), both(r.text);
        left.TrimLeft(r.alsoControl);
        right.TrimRight(r.alsoControl);
        both.Trim(r.alsoControl);
        EXPECT_EQ(Show(left), r.left);
        // The length is checked against strlen because trimming moves or cuts the text in place,
        // and a length kept from before would be too large.
        EXPECT_EQ(left.GetLength(), static_cast<int>(std::strlen(r.left)));
        EXPECT_EQ(Show(right), r.right);
        EXPECT_EQ(right.GetLength(), static_cast<int>(std::strlen(r.right)));
        EXPECT_EQ(Show(both), r.both);
    }

    // The buffer made for seven characters and a terminator is kept, so trimming needs no memory.
    XJString keepsBuffer("  abc  ");
    keepsBuffer.Trim();
    EXPECT_EQ(keepsBuffer.GetCapacity(), 8);

    XJString null;
    null.Trim(true);
    EXPECT_TRUE(null.IsNull());

    // Trimmed returns a trimmed copy and leaves control characters in place by default, so the \a
    // remains at the front.
    EXPECT_STREQ(~XJString(" \a x \t").Trimmed(), "\a x");

    // Each inner run of blanks and tabs shrinks to one blank, and the outer ones vanish: three
    // letters and two blanks make 5.
    XJString simple("  a \t\t b   c  ");
    simple.SimplifyWhiteSpace();
    EXPECT_STREQ(~simple, "a b c");
    EXPECT_EQ(simple.GetLength(), 5);
}

// ---------------------------------------------------------------------------
// Substrings

TEST(StringSub, Table)
{
    // SubString takes a first and a last index, both included, with -1 for the end: (1, 3) is
    // "bcd". Mid takes a start and a count. They treat excess differently: Mid(1, 10) stops at the
    // end, while SubString(2, 6) gives "" because index 6 lies outside. Left(-1) is the whole
    // text.
    const XJString abcdef("abcdef");
    const XJString abc("abc");
    struct Row
    {
        XJString result;
        const char* expected;
    };
    const Row rows[] = {
        {abcdef.SubString(2, -1), "cdef"},
        {abcdef.SubString(0, 0), "a"},
        {abcdef.SubString(1, 3), "bcd"},
        {abcdef.SubString(4, 2), ""},
        {abcdef.SubString(-1, 2), ""},
        {abcdef.SubString(6, -1), ""},
        {abcdef.SubString(2, 6), ""},
        {abc.Mid(1), "bc"},
        {abc.Mid(1, 1), "b"},
        {abc.Mid(1, 10), "bc"},
        {abc.Mid(10, 2), ""},
        {abc.Mid(-1, 2), ""},
        {abc.Left(2), "ab"},
        {abc.Left(-1), "abc"},
        {abc.Left(10), "abc"},
        {abc.Left(0), ""},
        {abc.Right(2), "bc"},
        {abc.Right(10), "abc"},
        {abc.Right(0), ""},
        {Null().SubString(0, -1), ""},
        {Null().Mid(0), ""},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(Show(r.result), r.expected);
        // Even a part taken from a null string is empty and not null, so callers need no separate
        // case for it.
        EXPECT_FALSE(r.result.IsNull()) << r.expected;
    }
}

// ---------------------------------------------------------------------------
// Searching

TEST(StringSearch, FindStringTable)
{
    // A start of -1 means the last place where the pattern fits: in "abcab" that is 5 - 2 = 3 for
    // "ab", in either direction. An explicit 4 lies beyond it and finds nothing, even backwards.
    // Matches may overlap, so "aa" is found at 1 in "aaa" from behind.
    struct Row
    {
        XJString text, what;
        int start;
        bool forward, caseSensitive;
        int expected;
    };
    const Row rows[] = {
        {"abcab", "ab", -1, false, true, 3},  {"abcab", "ab", 4, true, true, -1},
        {"abcab", "ab", 4, false, true, -1},  {"abcab", "ab", 2, false, true, 0},
        {"abcab", "ab", 0, true, true, 0},    {"abcab", "ab", 1, true, true, 3},
        {"abcab", "ab", 3, true, true, 3},    {"abcab", "ab", -1, true, true, 3},
        {"xab", "AB", 0, true, false, 1},     {"xab", "AB", 0, true, true, -1},
        {"xAb", "aB", -1, false, false, 1},   {"abc", "", 0, true, true, -1},
        {"abc", Null(), 0, true, true, -1},   {"abc", "abcd", 0, true, true, -1},
        {"abc", "abcd", -1, false, true, -1}, {"abc", "c", 5, true, true, -1},
        {"abc", "c", -2, true, true, -1},     {Null(), "a", 0, true, true, -1},
        {"aaa", "aa", 0, true, true, 0},      {"aaa", "aa", -1, false, true, 1},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.text.Find(r.what, r.start, r.forward, r.caseSensitive), r.expected)
            << Show(r.what) << " in " << Show(r.text) << " from " << r.start
            << (r.forward ? " forward" : " backward") << (r.caseSensitive ? "" : " nocase");
    }
    // An empty pattern is never found, so Contains("") is false, whereas StartsWith("") is true
    // for a string that is not null.
    EXPECT_TRUE(XJString("Hello").Contains("ell"));
    EXPECT_FALSE(XJString("Hello").Contains("ELL"));
    EXPECT_TRUE(XJString("Hello").ContainsNoCase("ELL"));
    EXPECT_FALSE(XJString("Hello").Contains(""));
}

TEST(StringSearch, FindCharAndCount)
{
    // For a character, -1 is the last index. The start itself is searched in both directions, and
    // one equal to the length is already outside: "a.b.c" gives -1 from 5. Other negative starts
    // find nothing.
    struct Row
    {
        XJString text;
        char c;
        int start;
        bool forward, caseSensitive;
        int expected;
    };
    const Row rows[] = {
        {"a.b.c", '.', 0, true, true, 1},   {"a.b.c", '.', 2, true, true, 3},
        {"a.b.c", '.', -1, false, true, 3}, {"a.b.c", '.', 2, false, true, 1},
        {"a.b.c", '.', 4, true, true, -1},  {"a.b.c", '.', 5, true, true, -1},
        {"a.b.c", '.', -2, true, true, -1}, {"xAy", 'a', 0, true, false, 1},
        {"xAy", 'a', 0, true, true, -1},    {"xAy", 'a', -1, false, false, 1},
        {Null(), 'a', 0, true, true, -1},   {"", 'a', -1, false, true, -1},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.text.Find(r.c, r.start, r.forward, r.caseSensitive), r.expected)
            << "'" << r.c << "' in " << Show(r.text) << " from " << r.start;
    }

    // The commas stand at 1, 3, 4 and 6. From 3 forward that makes three, and from 2 backward just
    // the one at 1. A start outside the text counts nothing, and case matters, so 'B' does not
    // match the b.
    const XJString s("a,b,,c,");
    EXPECT_EQ(s.CountChar(',', 0, true), 4);
    EXPECT_EQ(s.CountChar(',', 3, true), 3);
    EXPECT_EQ(s.CountChar(',', -1, false), 4);
    EXPECT_EQ(s.CountChar(',', 2, false), 1);
    EXPECT_EQ(s.CountChar(',', 7, true), 0);
    EXPECT_EQ(s.CountChar(',', -3, true), 0);
    EXPECT_EQ(s.CountChar('B', 0, true), 0);
    EXPECT_EQ(Null().CountChar(',', -1, false), 0);
}

// ---------------------------------------------------------------------------
// Editing

TEST(StringEdit, ReplaceTable)
{
    // A count of 0 replaces every match and a negative one none. The search goes on behind the
    // inserted text, never inside it: "aaaa" with "aa" to "a" gives "aa" after two replacements,
    // and "a" to "aa" does not run forever. An empty pattern matches nothing.
    struct Row
    {
        XJString text, what, with;
        int count;
        bool caseSensitive;
        const char* expected;
        int replaced;
    };
    const Row rows[] = {
        {"banana", "a", "xy", 0, true, "bxynxynxy", 3},
        {"banana", "a", "xy", 2, true, "bxynxyna", 2},
        {"banana", "a", "xy", -1, true, "banana", 0},
        {"aaaa", "aa", "a", 0, true, "aa", 2},
        {"aaa", "a", "aa", 0, true, "aaaaaa", 3},
        {"banana", "AN", "_", 0, false, "b__a", 2},
        {"banana", "AN", "_", 0, true, "banana", 0},
        {"banana", "", "x", 0, true, "banana", 0},
        {"banana", "nan", "", 0, true, "baa", 1},
        {"banana", "banana", "", 0, true, "", 1},
        {"a%sb", "%s", "%n", 0, true, "a%nb", 1},
        {"path\\to\\file", "\\", "/", 0, true, "path/to/file", 2},
        {"xyz", "q", "r", 0, true, "xyz", 0},
    };
    for (const Row& r : rows)
    {
        XJString s(r.text);
        EXPECT_EQ(s.Replace(r.what, r.with, r.count, r.caseSensitive), r.replaced)
            << Show(r.text) << " " << Show(r.what) << "->" << Show(r.with);
        EXPECT_EQ(Show(s), r.expected);
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(r.expected)));
    }

    XJString null;
    EXPECT_EQ(null.Replace("a", "b"), 0);
    EXPECT_TRUE(null.IsNull());

    // The string itself as the pattern.
    XJString self("abc");
    EXPECT_EQ(self.Replace(self, "X"), 1);
    EXPECT_STREQ(~self, "X");
}

TEST(StringEdit, ReplaceAndRemoveChar)
{
    // The limit works as in Replace: 2 changes the first two dashes, and 0 then changes whatever
    // is left. The return value is the number of characters changed.
    XJString s("a-b-c-d");
    EXPECT_EQ(s.ReplaceChar('-', '+', 2, true), 2);
    EXPECT_STREQ(~s, "a+b+c-d");
    EXPECT_EQ(s.ReplaceChar('-', '+', 0, true), 1);
    EXPECT_STREQ(~s, "a+b+c+d");

    XJString mixed("aAbA");
    EXPECT_EQ(mixed.ReplaceChar('a', 'x', 0, false), 3);
    EXPECT_STREQ(~mixed, "xxbx");
    EXPECT_EQ(mixed.ReplaceChar('q', 'x', 0, true), 0);

    XJString null;
    EXPECT_EQ(null.ReplaceChar('a', 'b', 0, true), 0);

    // Writing a zero byte over the semicolon ends the text there, so the length has to drop to 2
    // instead of staying at 5.
    XJString cut("ab;cd");
    EXPECT_EQ(cut.ReplaceChar(';', '\0', 0, true), 1);
    EXPECT_EQ(cut.GetLength(), 2);

    // Removing characters builds a buffer of the exact size, three letters plus terminator. Taking
    // out every character leaves an empty string, not null.
    XJString r("a,b,,c");
    EXPECT_EQ(r.RemoveChar(','), 3);
    EXPECT_STREQ(~r, "abc");
    EXPECT_EQ(r.GetCapacity(), 4);
    EXPECT_EQ(r.RemoveChar(','), 0);
    EXPECT_EQ(XJString("").RemoveChar(','), 0);
    XJString all("...");
    EXPECT_EQ(all.RemoveChar('.'), 3);
    EXPECT_FALSE(all.IsNull());
    EXPECT_STREQ(~all, "");
}

TEST(StringEdit, EncloseAndStrip)
{
    // Just the missing quotes are added, so enclosing twice changes nothing. A lone quote serves
    // as both first and last character and stays as it is, while null and "" become a pair of
    // quotes.
    struct EncloseRow
    {
        XJString text;
        const char* expected;
    };
    const EncloseRow encloseRows[] = {
        {"abc", "\"abc\""}, {"\"abc", "\"abc\""}, {"abc\"", "\"abc\""}, {"\"abc\"", "\"abc\""},
        {Null(), "\"\""},   {"", "\"\""},         {"\"", "\""},
    };
    for (const EncloseRow& r : encloseRows)
    {
        XJString s(r.text);
        EXPECT_TRUE(s.EncloseIn('"'));
        EXPECT_EQ(Show(s), r.expected) << Show(r.text);
    }

    // White space and control characters outside the quotes are dropped along with them. With
    // requireBoth a single quote is still removed, but the result is false; without it one quote
    // is enough for true. A blank text is left as it is.
    struct StripRow
    {
        XJString text;
        bool requireBoth;
        const char* expected;
        bool result;
    };
    const StripRow stripRows[] = {
        {"  \"abc\" ", true, "abc", true}, {"\"abc", true, "abc", false},
        {"\"abc", false, "abc", true},     {"abc", true, "abc", false},
        {"abc", false, "abc", false},      {" \t ", false, " \t ", false},
        {"\"", true, "", false},           {"\"", false, "", true},
        {"\"\"", true, "", true},          {"\a\"x y\"\r\n", true, "x y", true},
    };
    for (const StripRow& r : stripRows)
    {
        XJString s(r.text);
        EXPECT_EQ(s.StripEnclosing('"', r.requireBoth), r.result) << Show(r.text);
        EXPECT_EQ(Show(s), r.expected) << Show(r.text);
    }
    XJString null;
    EXPECT_FALSE(null.StripEnclosing('"', false));
    EXPECT_TRUE(null.IsNull());
}

TEST(StringEdit, IncrementTrailingNumberTable)
{
    // Leading zeros count as part of the name and the number behind them is free to grow:
    // "Part009" is "Part00" and 9, which gives "Part0010". For the same reason "Part0" becomes
    // "Part01". Digits without a name before them, or too many for an integer, are left alone and
    // return false.
    struct Row
    {
        XJString text;
        int add;
        const char* expected;
        bool changed;
    };
    const Row rows[] = {
        {"Part007", 1, "Part008", true},
        {"Part009", 1, "Part0010", true},
        {"Part0", 1, "Part01", true},
        {"Part10", 1, "Part11", true},
        {"Part10", 5, "Part15", true},
        {"Part1", -3, "Part-2", true},
        {"a1b22", 1, "a1b23", true},
        {"123", 1, "123", false},
        {"Part", 1, "Part", false},
        {"", 1, "", false},
        {"x99999999999999999999", 1, "x99999999999999999999", false},
    };
    for (const Row& r : rows)
    {
        XJString s(r.text);
        EXPECT_EQ(s.IncrementTrailingNumber(r.add), r.changed) << Show(r.text);
        EXPECT_EQ(Show(s), r.expected) << Show(r.text);
    }
    XJString null;
    EXPECT_FALSE(null.IncrementTrailingNumber(1));
    EXPECT_TRUE(null.IsNull());
}

TEST(StringEdit, CutAt)
{
    // The separator goes together with everything behind it. Backwards from -1 the last dot, at
    // index 8, is taken, so "name.ext" remains; forwards from 0 it is the first one. Without a
    // match the text stays and the result is false.
    XJString s("name.ext.gz");
    EXPECT_TRUE(s.CutAtChar('.', -1, false));
    EXPECT_STREQ(~s, "name.ext");
    EXPECT_EQ(s.GetLength(), 8);
    EXPECT_FALSE(s.CutAtChar('/', 0, true));
    EXPECT_STREQ(~s, "name.ext");
    EXPECT_TRUE(s.CutAtChar('.', 0, true));
    EXPECT_STREQ(~s, "name");

    // A pattern of several characters is cut from its first character on, so no trailing blank
    // stays behind "key".
    XJString t("key = value = more");
    EXPECT_TRUE(t.CutAt(" = ", 0, true));
    EXPECT_STREQ(~t, "key");
    XJString u("key = value = more");
    EXPECT_TRUE(u.CutAt(" = ", -1, false));
    EXPECT_STREQ(~u, "key = value");
    EXPECT_FALSE(u.CutAt("zz", 0, true));
    EXPECT_STREQ(~u, "key = value");
}

// ---------------------------------------------------------------------------
// Storage

TEST(StringStorage, SetCapacity)
{
    // Capacity includes the terminator, so 7 is what "abcdef" already has. Zero and negative sizes
    // are refused because they leave no room for it.
    XJString s("abcdef");
    EXPECT_TRUE(s.SetCapacity(7));
    EXPECT_FALSE(s.SetCapacity(0));
    EXPECT_FALSE(s.SetCapacity(-3));
    EXPECT_STREQ(~s, "abcdef");

    EXPECT_TRUE(s.SetCapacity(64));
    EXPECT_EQ(s.GetCapacity(), 64);
    EXPECT_STREQ(~s, "abcdef");

    // Shrinking to 4 keeps three characters and the terminator; the length must follow the cut.
    EXPECT_TRUE(s.SetCapacity(4));
    EXPECT_STREQ(~s, "abc");
    EXPECT_EQ(s.GetLength(), 3);

    // Reserving room for a null string gives it a buffer, and with that it becomes an empty
    // string.
    XJString null;
    EXPECT_TRUE(null.SetCapacity(10));
    EXPECT_FALSE(null.IsNull());
    EXPECT_STREQ(~null, "");
    EXPECT_EQ(null.GetLength(), 0);

    // Compact has nothing to give back here, as three characters and a terminator already fill the
    // 4. The string with 100 reserved bytes shrinks to the same size.
    s.Compact();
    EXPECT_EQ(s.GetCapacity(), 4);
    XJString big("abc");
    big.SetCapacity(100);
    big.Compact();
    EXPECT_EQ(big.GetCapacity(), 4);
    EXPECT_STREQ(~big, "abc");
}

TEST(StringStorage, SetLengthTable)
{
    // padRight chooses the side that is filled, but cutting takes from the end in either case:
    // "123456789" cut to 7 with padding on the left is "1234567". With allowCut off a longer text
    // is left whole, and the call still returns true.
    struct Row
    {
        const char* text;
        int length;
        char fill;
        bool padRight, allowCut;
        const char* expected;
    };
    const Row rows[] = {
        {"42", 7, ' ', false, true, "     42"},
        {"42", 5, '0', true, true, "42000"},
        {"123456789", 7, ' ', false, true, "1234567"},
        {"123456789", 7, ' ', false, false, "123456789"},
        {"abc", 3, '*', true, true, "abc"},
        {"", 3, '-', true, false, "---"},
        {"abc", 0, ' ', true, true, ""},
    };
    for (const Row& r : rows)
    {
        XJString s(r.text);
        EXPECT_TRUE(s.SetLength(r.length, r.fill, r.padRight, r.allowCut));
        EXPECT_EQ(Show(s), r.expected) << r.text << " to " << r.length;
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(r.expected)));
    }
    // Null is padded like an empty string. A negative length is the one refused here, and it
    // leaves the text unchanged.
    XJString null;
    EXPECT_TRUE(null.SetLength(2, 'x', true, false));
    EXPECT_STREQ(~null, "xx");
    XJString negative("abc");
    EXPECT_FALSE(negative.SetLength(-1, ' ', true, true));
    EXPECT_STREQ(~negative, "abc");
}

TEST(StringStorage, EnsureTerminated)
{
    XJString null;
    // The return value is the length found, so -1 is kept for a null string, which has no buffer
    // to look at.
    EXPECT_EQ(null.EnsureTerminated(), -1);

    XJString s;
    ASSERT_TRUE(s.SetCapacity(6));
    char* buffer = s.GetBuffer();
    // Four bytes take the terminator along, so the call finds it at index 3 and the text stays as
    // it is.
    std::memcpy(buffer, "abc", 4);
    EXPECT_EQ(s.EnsureTerminated(), 3);

    // All six bytes are overwritten, the terminator too. With no zero byte left, the last one is
    // sacrificed: index 5 becomes the end, and five characters remain.
    std::memset(buffer, 'z', 6);
    EXPECT_EQ(s.EnsureTerminated(), 5);
    EXPECT_STREQ(~s, "zzzzz");
    EXPECT_EQ(s.GetLength(), 5);
}

// ---------------------------------------------------------------------------
// Self-test

TEST(StringSelfTest, PassesSilentlyWithoutFile)
{
    // Without a file the checks still run, and the return value alone tells the outcome.
    EXPECT_TRUE(XJString::SelfTest(nullptr));
}

TEST(StringSelfTest, WritesOneOkBlockPerCheck)
{
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(XJString::SelfTest(out));
    // A stream opened for both needs a repositioning between writing and reading; this one also
    // goes back to the start of the report.
    std::rewind(out);
    std::string text;
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), out)) > 0)
        text.append(chunk, n);
    std::fclose(out);

    size_t oks = 0;
    for (size_t p = text.find("   -> OK\n\n"); p != std::string::npos;
         p = text.find("   -> OK\n\n", p + 1))
        ++oks;
    // One line per check is expected, so a check added to or taken out of SelfTest has to change
    // this number as well.
    EXPECT_EQ(oks, 41u);
    EXPECT_EQ(text.find("ERROR"), std::string::npos);
    // The first checks do not touch sTest, so it still shows its start text.
    EXPECT_EQ(text.rfind("XJString sT(\"Testing char* constructor\") : ", 0), 0u) << text;
    // These lines pin the format in which the state of sTest is reported, including the double
    // blank left by the bool.
    EXPECT_NE(text.find("sTest = \"N/A\"   -> OK\n\n"), std::string::npos);
    EXPECT_NE(text.find("sTest = \"Test  TRUE \"   -> OK"), std::string::npos);
    EXPECT_NE(text.find("sTest = \"test again\"   -> OK\n\n"), std::string::npos);
}

} // namespace

// Growth never throws: a refused buffer leaves the text as it was, gives an
// empty result where one is built, and is counted for the task that asked.
TEST(StringAllocation, RefusedGrowthKeepsTheTextAndIsCounted)
{
    // The long text and the operands are built before any probe exists, so the request that gets
    // refused belongs to the string operation under test.
    const std::string longText(5000, 'x');
    const XJString tail("-tail"), e("e"), ee("EE");
    struct Case
    {
        const char* name;
        std::function<std::string(XJString&)> grow;
        const char* expected;
    };
    // Each row needs a new buffer: "keep" holds two e's, so Replace grows it from 4 to 6
    // characters, and even RemoveChar asks for one of the exact size. Concat differs in its
    // result, since there the new string is empty while the operand keeps its text.
    const Case cases[] = {
        {"Set", [](XJString& s) { s = "longer than before"; return std::string(~s); }, "keep"},
        {"Format past the stack buffer",
         [&](XJString& s) { s.SetFormat("%s", longText.c_str()); return std::string(~s); },
         "keep"},
        {"Concat", [&](XJString& s) { return std::string(~(s + tail)); }, ""},
        {"Replace",
         [&](XJString& s) { s.Replace(e, ee); return std::string(~s); },
         "keep"},
        {"RemoveChar", [](XJString& s) { s.RemoveChar('e'); return std::string(~s); }, "keep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJString s("keep");
        const unsigned long before = XJGetAllocationFailures();
        std::string got;
        bool threw = false;
        {
            corvex_test::AllocationProbe probe(1);
            // Catching the exception lets a row that throws be reported under its own name, and
            // the remaining rows still run.
            try
            {
                got = c.grow(s);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Makes sure a request really was refused. A row that needed no memory would otherwise
            // pass without having tested anything.
            ASSERT_TRUE(probe.Failed());
        }
        // The probe is gone by now, so a failing check has memory for its message. The counter
        // must rise by exactly one: a refusal is neither lost nor counted twice.
        EXPECT_FALSE(threw);
        EXPECT_EQ(got, c.expected);
        EXPECT_STREQ(~s, "keep");
        EXPECT_EQ(XJGetAllocationFailures(), before + 1);
    }

    // Going from 9 to 10 makes the text one character longer, so it needs a new buffer. When that
    // is refused the method returns false, the same answer as for a text without a number.
    XJString numbered("run9");
    const unsigned long before = XJGetAllocationFailures();
    {
        corvex_test::AllocationProbe probe(1);
        EXPECT_FALSE(numbered.IncrementTrailingNumber(1));
    }
    EXPECT_STREQ(~numbered, "run9");
    EXPECT_EQ(XJGetAllocationFailures(), before + 1);
}

} // namespace test_string
