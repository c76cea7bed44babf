/*
 * Checks the engine's free helper functions against hand-written results: id lookup, string
 * hashing, text conversion, byte order and integer-list parsing. The tests share no variables, but
 * the character type of the C locale is process-wide, so the test that needs UTF-8 changes it
 * through a guard object that puts it back. Converted buffers come back as raw arrays that the
 * caller owns and frees with delete[].
 */
#include "XJOArray.h"
#include "XJOUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_utils
{

namespace UtilTest
{
// Copying into a vector lets EXPECT_EQ compare length and order in one step and print both lists
// on failure.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Switches the character type to UTF-8 for one test and back afterwards.
class Utf8Locale
{
  public:
    Utf8Locale()
    {
        // A null locale only queries. The returned string may be overwritten by the next setlocale
        // call, so it has to be copied into m_saved before the switch.
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        m_saved = current ? current : "C";
        // On failure setlocale returns null and leaves the locale as it was, so the destructor
        // then merely sets the same locale again.
        m_ok = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, m_saved.c_str()); }
    bool Ok() const { return m_ok; }

  private:
    std::string m_saved;
    bool m_ok;
};

TEST(UtilIds, ConvertIdsToIndices)
{
    const int ids[3] = {10, 20, 30};
    int order[3];
    // ASSERT rather than EXPECT: order is uninitialised, and the lookups below would read garbage
    // from it if the index was not built.
    ASSERT_TRUE(XJMakeSortIndex(ids, order, 3));

    int values[2] = {30, 10};
    EXPECT_TRUE(XJConvertIDsToIndices(ids, order, 3, values, 2));
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 0);

    // An unknown id makes the result false but does not stop the conversion: 25 stays as it is,
    // while 10 before it becomes index 0 and 30 after it becomes index 2.
    int partial[3] = {10, 25, 30};
    EXPECT_FALSE(XJConvertIDsToIndices(ids, order, 3, partial, 3));
    EXPECT_EQ(partial[0], 0);
    EXPECT_EQ(partial[1], 25);
    EXPECT_EQ(partial[2], 30);

    int untouched[1] = {10};
    EXPECT_FALSE(XJConvertIDsToIndices(nullptr, order, 3, untouched, 1));
    EXPECT_FALSE(XJConvertIDsToIndices(ids, order, 0, untouched, 1));
    EXPECT_FALSE(XJConvertIDsToIndices(ids, order, 3, untouched, 0));
    EXPECT_EQ(untouched[0], 10);
}

TEST(UtilIds, UnsortedIds)
{
    const int ids[5] = {40, 7, 19, 3, 100};
    int order[5];
    ASSERT_TRUE(XJMakeSortIndex(ids, order, 5));
    // order[k] is the position of the k-th smallest id: 3 sits at position 3, 7 at 1, 19 at 2, 40
    // at 0 and 100 at 4. The lookup returns these original positions, not the sorted ranks.
    EXPECT_EQ(std::vector<int>(order, order + 5), (std::vector<int>{3, 1, 2, 0, 4}));
    int values[5] = {100, 3, 40, 19, 7};
    EXPECT_TRUE(XJConvertIDsToIndices(ids, order, 5, values, 5));
    EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{4, 3, 0, 2, 1}));

    // Input that is already ascending, duplicates included, gives the identity order. The -1
    // entries prove that it is really written out.
    const int repeated[3] = {5, 5, 7};
    int identity[3] = {-1, -1, -1};
    EXPECT_TRUE(XJMakeSortIndex(repeated, identity, 3));
    EXPECT_EQ(std::vector<int>(identity, identity + 3), (std::vector<int>{0, 1, 2}));
    const int two[2] = {7, 5};
    int swapped[2];
    EXPECT_TRUE(XJMakeSortIndex(two, swapped, 2));
    EXPECT_EQ(std::vector<int>(swapped, swapped + 2), (std::vector<int>{1, 0}));
    EXPECT_FALSE(XJMakeSortIndex(two, swapped, 0));
    EXPECT_FALSE(XJMakeSortIndex(nullptr, swapped, 2));
}

TEST(UtilHash, RSHash)
{
    EXPECT_EQ(XJHashString("abc", 3), 2969643692u);
    EXPECT_EQ(XJHashString(XJString("abc")), 2969643692u);
    EXPECT_EQ(XJHashString("", 0), 0u);
    EXPECT_EQ(XJHashString("abc", -1), 0u);
    EXPECT_EQ(XJHashString(XJString()), 0u);
    EXPECT_EQ(XJHashString(XJString("")), 0u);
    // Bytes above 127 count as negative values.
    const unsigned a = 63689u;
    EXPECT_EQ(XJHashString("\xff", 1), static_cast<unsigned>(-1));
    // The first character is added to 0, giving 97. The second step multiplies that by the updated
    // factor and adds the byte as -1. Unsigned arithmetic wraps modulo 2^32, as the hash does.
    EXPECT_EQ(XJHashString("a\xff", 2), 97u * (a * 378551u) - 1u);
    EXPECT_NE(XJHashString("ab", 2), XJHashString("ba", 2));
}

TEST(UtilText, MultiByteOfPlainText)
{
    int length = 0;
    char* copy = XJStringToMultiByte(XJString("hello"), &length);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "hello");
    EXPECT_EQ(length, 6);
    delete[] copy;

    // An empty string still yields an allocated buffer holding just the terminator, which the
    // length counts.
    copy = XJStringToMultiByte(XJString(), &length);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "");
    EXPECT_EQ(length, 1);
    delete[] copy;

    EXPECT_STREQ(~XJStringFromMultiByte("plain", 5), "plain");
}

TEST(UtilText, MultiByteUnderUtf8)
{
    Utf8Locale locale;
    // GTEST_SKIP returns from the test, so the guard's destructor still restores the locale.
    if (!locale.Ok())
        GTEST_SKIP() << "no UTF-8 locale";

    int length = 0;
    char* utf8 = XJStringToMultiByte(XJString("caf\xc3\xa9"), &length);
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "caf\xc3\xa9");
    EXPECT_EQ(length, 6);
    delete[] utf8;

    // Not UTF-8: only the plain ASCII survives.
    char* latin = XJStringToMultiByte(XJString("a\xe9" "b\tc"), &length);
    ASSERT_NE(latin, nullptr);
    EXPECT_STREQ(latin, "abc");
    EXPECT_EQ(length, 4);
    delete[] latin;

    // Characters up to U+00FE map to one byte, and higher ones, from U+00FF on, become an
    // underscore. An invalid or cut-off sequence ends the result, keeping what came before it. The
    // literal "ab\xff" "cd" is split because a hex escape would otherwise swallow the c and d.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"caf\xc3\xa9", "caf\xe9"},
        {"\xc3\xbe", "\xfe"},
        {"\xc3\xbf", "_"},
        {"1\xe2\x82\xac", "1_"},
        {"ab\xff" "cd", "ab"},
        {"ab\xc3", "ab"},
    };
    for (const Case& c : cases)
    {
        const int n = static_cast<int>(std::strlen(c.in));
        EXPECT_STREQ(~XJStringFromMultiByte(c.in, n), c.out) << c.in;
    }
}

TEST(UtilText, Utf16)
{
    int count = 0;
    // The count is in bytes without a terminator, low byte first, whereas XJStringFromUTF16 takes
    // the number of 16-bit units: 4 bytes here, 2 units below.
    unsigned char* data = XJStringToUTF16(XJString("A\xa9"), &count);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(count, 4);
    const unsigned char expected[4] = {0x41, 0x00, 0xa9, 0x00};
    EXPECT_EQ(std::memcmp(data, expected, 4), 0);
    EXPECT_STREQ(~XJStringFromUTF16(data, 2), "A\xa9");
    delete[] data;

    // Unlike the multi-byte conversion, an empty string gives no buffer at all, and the count is
    // -1 rather than 0.
    EXPECT_EQ(XJStringToUTF16(XJString(""), &count), nullptr);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(XJStringToUTF16(XJString(), &count), nullptr);
    EXPECT_EQ(count, -1);

    // The second unit is 0x03a9, too large for one byte, and turns into a question mark here, not
    // an underscore.
    const unsigned char pairs[4] = {0x41, 0x00, 0xa9, 0x03};
    EXPECT_STREQ(~XJStringFromUTF16(pairs, 2), "A?");
    EXPECT_STREQ(~XJStringFromUTF16(pairs, 0), "");
    EXPECT_STREQ(~XJStringFromUTF16(pairs, -3), "");
    EXPECT_STREQ(~XJStringFromUTF16(nullptr, 2), "");
}

TEST(UtilEndian, MatchesMemory)
{
    const uint32_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    EXPECT_EQ(XJIsLittleEndian(), first == 1);
    EXPECT_NE(XJIsLittleEndian(), XJIsBigEndian());
}

TEST(UtilIntList, Parse)
{
    // Duplicates keep their first place, so "3,1-4" gives 3, 1, 2, 4. An empty item after a valid
    // one ends the list successfully, and a reversed range adds nothing. The range ending at
    // INT_MAX catches a loop counter that would overflow.
    struct Case
    {
        const char* text;
        bool ok;
        std::vector<int> values;
    } cases[] = {
        {"1,3,5-7", true, {1, 3, 5, 6, 7}},
        {"3,1-4", true, {3, 1, 2, 4}},
        {"1,,3", true, {1}},
        {"2, 4-6", true, {2, 4, 5, 6}},
        {"1-3,2", true, {1, 2, 3}},
        {"5-3", true, {}},
        {"7,7,7", true, {7}},
        {"2147483646-2147483647", true, {2147483646, 2147483647}},
        {"-3", false, {99}},
        {"a", false, {99}},
        {"1,x", false, {99}},
        {"1-", false, {99}},
        {"", false, {99}},
        {"  \t", false, {99}},
        {",3", false, {99}},
    };
    for (const Case& c : cases)
    {
        XJIntArray values;
        // The 99 shows what happens to old content: success replaces it, even with an empty list,
        // and failure leaves it alone.
        values.Add(99);
        EXPECT_EQ(XJParseIntList(XJString(c.text), &values), c.ok) << c.text;
        EXPECT_EQ(Items(values), c.values) << c.text;
    }
    EXPECT_FALSE(XJParseIntList(XJString("1"), nullptr));
}

TEST(UtilIntList, LongRangeKeepsOrder)
{
    XJIntArray values;
    // 50000 comes first, then 1 to 100000 without it, and the final 3 is a repeat: 100000 items.
    // Up to index 49999 each later value equals its index; from 50000 on it is one more.
    ASSERT_TRUE(XJParseIntList(XJString("50000,1-100000,3"), &values));
    ASSERT_EQ(values.GetNumItems(), 100000);
    EXPECT_EQ(values[0], 50000);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[49999], 49999);
    EXPECT_EQ(values[50000], 50001);
    EXPECT_EQ(values[99999], 100000);
}
} // namespace UtilTest

} // namespace test_utils
