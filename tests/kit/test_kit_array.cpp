/*
 * Pins the exact results of small array routines: copying, filling, zeroing, byte swapping,
 * reversal, probes for NaN and byte order, bit and digit coding, hash sizing and far file offsets.
 * Tests pass plain buffers to the vut_ and vsy_ functions and compare what comes back, often with
 * a spare element or filler bytes behind the range so that one write too many shows. Results
 * arrive through output pointers in many calls, so variables start with a value the routine would
 * not produce. The tests share no state and need no order among themselves.
 */
#include "base.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_kit_array
{

namespace
{
// Builds a T from its memory image. memcpy avoids the alignment and aliasing trouble of a pointer
// cast. It does not look at the vector's length, so the caller must pass at least sizeof(T) bytes.
template <typename T>
T fromBytes(const std::vector<unsigned char>& bytes)
{
    T v;
    std::memcpy(&v, bytes.data(), sizeof(T));
    return v;
}

// Returns v with its bytes in opposite order, working on a byte copy. Half the size is enough
// exchanges: for 4 bytes, i takes 0 and 1 and swaps byte 0 with 3 and 1 with 2.
template <typename T>
T reversed(T v)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; i++)
        std::swap(b[i], b[sizeof(T) - 1 - i]);
    std::memcpy(&v, b, sizeof(T));
    return v;
}

TEST(KitArray, CopyDoubleFloatFlushesTinyValues)
{
    // 1e-37 is still a normal float, so its zero comes from a cut-off in the routine and not from
    // the conversion; 1e-36 must survive. Both signs are tried. EXPECT_EQ treats -0.0f and 0.0f as
    // equal, so the sign of a flushed value is not pinned.
    const double src[] = {1e-38, -1e-38, 1e-37, -1e-37, 1e-36, -1e-36, 2.5, -3.25e10, 0.0};
    const float expected[] = {0.0f, 0.0f, 0.0f, 0.0f, 1e-36f, -1e-36f, 2.5f, -3.25e10f, 0.0f};
    float dst[9];
    vut_copyDoubleFloat(src, dst, 9);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(dst[i], expected[i]) << i;
}

TEST(KitArray, CopiesRunFirstToLast)
{
    // Forward element-by-element copy: an overlapping shift right repeats
    // the first element, which callers use to spread a value.
    int a[] = {1, 2, 3, 4, 5};
    // a[1] takes a[0], then a[2] takes the a[1] just written, so the 1 travels to the end. A
    // memmove would give 1, 1, 2, 3, 4.
    vut_copyInt(a, a + 1, 4);
    EXPECT_EQ(std::vector<int>(a, a + 5), (std::vector<int>{1, 1, 1, 1, 1}));

    char c[] = "abcdef";
    // Shifting left is harmless in this direction, as each source character is read before it is
    // overwritten. Five characters move, and the old last f and the terminator stay, hence two f
    // at the end.
    vut_copyChar(c + 1, c, 5);
    EXPECT_STREQ(c, "bcdeff");

    // 1 << 40 needs more than 32 bits, so a copy that went through int would lose it.
    const int64_t big[] = {INT64_C(1) << 40, -7};
    int64_t bigOut[2] = {0, 0};
    vut_copyLong(big, bigOut, 2);
    EXPECT_EQ(bigOut[0], INT64_C(1) << 40);
    EXPECT_EQ(bigOut[1], -7);

    const double d[] = {1.5, -2.5};
    // The third element lies past the count and must keep its 9.
    double dOut[3] = {9, 9, 9};
    vut_copyDoubleL(d, dOut, 2);
    EXPECT_EQ(dOut[1], -2.5);
    EXPECT_EQ(dOut[2], 9);

    // Counts of 0 or less copy nothing.
    float f[2] = {7, 7};
    const float g[2] = {1, 1};
    vut_copyFloat(g, f, 0);
    vut_copyFloat(g, f, -3);
    vut_copyDouble(d, dOut, -1);
    EXPECT_EQ(f[0], 7);
    EXPECT_EQ(dOut[2], 9);
}

TEST(KitArray, FillAndZeroTouchExactlyNElements)
{
    short s[4] = {1, 1, 1, 1};
    // The count comes before the value here, and swapping the two would still compile. The fourth
    // element stays 1 to show where the fill ends.
    vut_setShort(s, 3, -2);
    EXPECT_EQ(std::vector<short>(s, s + 4), (std::vector<short>{-2, -2, -2, 1}));
    int64_t l[3] = {0, 0, 0};
    vut_setLong(l, 2, -(INT64_C(1) << 50));
    EXPECT_EQ(l[1], -(INT64_C(1) << 50));
    EXPECT_EQ(l[2], 0);
    double d[3] = {0, 0, 0};
    vut_setDoubleL(d, 2, 4.5);
    EXPECT_EQ(d[1], 4.5);
    EXPECT_EQ(d[2], 0);
    char ch[3] = {'a', 'a', 'a'};
    vut_setChar(ch, -1, 'z');
    EXPECT_EQ(ch[0], 'a');

    // Pairs a zeroing routine with the element width in bytes that it must use, so one loop can
    // check them all.
    struct ZeroCase
    {
        void (*zero)(void*, int);
        size_t width;
    };
    const ZeroCase cases[] = {{vut_zeroChar, 1}, {vut_zeroShort, 2}, {vut_zeroInt, 4},
                              {vut_zeroFloat, 4}, {vut_zeroLong, 8}, {vut_zeroDouble, 8}};
    for (const ZeroCase& c : cases)
    {
        std::vector<unsigned char> buf(64, 0xee);
        // Three elements clear 3 * width bytes: 3 for char, 24 for the 8-byte types. The rest of
        // the 64 bytes must keep the filler.
        c.zero(buf.data(), 3);
        for (size_t i = 0; i < buf.size(); i++)
            EXPECT_EQ(buf[i], i < 3 * c.width ? 0 : 0xee) << c.width << " " << i;
        // Offset 40 lies beyond the widest cleared range of 24 bytes, so the byte there is still
        // filler unless one of these two calls writes.
        c.zero(buf.data() + 40, 0);
        c.zero(buf.data() + 40, -5);
        EXPECT_EQ(buf[40], 0xee);
    }
    std::vector<unsigned char> buf(64, 0xee);
    // The three ranges adjoin: two floats clear bytes 0 to 7, two doubles 8 to 23, one long 24 to
    // 31. The checks look at the last byte of a range and the first one behind it.
    vut_zeroFloatL(buf.data(), 2);
    EXPECT_EQ(buf[7], 0);
    EXPECT_EQ(buf[8], 0xee);
    vut_zeroDoubleL(buf.data() + 8, 2);
    EXPECT_EQ(buf[23], 0);
    EXPECT_EQ(buf[24], 0xee);
    vut_zeroLongL(buf.data() + 24, 1);
    EXPECT_EQ(buf[31], 0);
    EXPECT_EQ(buf[32], 0xee);
}

TEST(KitArray, TypeSizesAndZeroing)
{
    // code, size (-1: output untouched), zeroed by vut_zeroType
    struct Case
    {
        int code;
        int size;
        bool zeroed;
    };
    // Having a size does not mean being zeroed: codes 5, 8, 9 and 10 report one, yet vut_zeroType
    // must leave their buffer alone.
    const Case cases[] = {{0, -1, false}, {1, 4, true},  {2, 4, true},  {3, 4, true},  {4, 8, true},
                          {5, 1, false},  {6, 8, true},  {7, 16, true}, {8, 8, false}, {9, 2, false},
                          {10, 8, false}, {11, -1, false}, {13, -1, false}, {14, 3, true},
                          {15, -1, false}, {-1, -1, false}};
    for (const Case& c : cases)
    {
        int size = -1;
        vut_sizeofType(c.code, &size);
        EXPECT_EQ(size, c.size) << c.code;

        std::vector<unsigned char> buf(80, 0xcd);
        vut_zeroType(buf.data(), 3, c.code);
        // The flag also keeps a size of -1 from being cast to a huge size_t. The largest range is
        // code 7 with 3 * 16 = 48 bytes, well inside the 80.
        size_t zeroedBytes = c.zeroed ? 3 * (size_t)c.size : 0;
        for (size_t i = 0; i < buf.size(); i++)
            ASSERT_EQ(buf[i], i < zeroedBytes ? 0 : 0xcd) << "code " << c.code << " byte " << i;
    }
}

TEST(KitArray, ByteSwaps)
{
    unsigned char b[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in bytes, not in elements: 8 means two groups of four, each reversed within
    // itself.
    vut_swapInt(b, 8);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 8),
              (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));

    unsigned char d[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vut_swapDouble(d, 10); // the trailing two bytes are no full group
    EXPECT_EQ(std::vector<unsigned char>(d, d + 10),
              (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1, 9, 10}));

    unsigned char r[] = {1, 2, 3, 4, 5, 6};
    vut_swapInt(r, 6);
    EXPECT_EQ(std::vector<unsigned char>(r, r + 6), (std::vector<unsigned char>{4, 3, 2, 1, 5, 6}));
    vut_swapInt(r, 0);
    vut_swapInt(r, -4);
    EXPECT_EQ(r[0], 4);

    double one = 1.0;
    vut_swapDouble(&one, 8);
    vut_swapDouble(&one, 8);
    EXPECT_EQ(one, 1.0);

    int code = 0;
    vut_byteOrder(&code);
    EXPECT_EQ(code, 1);
}

TEST(KitArray, ReverseInt)
{
    int a[] = {1, 2, 3, 4, 5};
    // Source and target are the same array, so a plain back-to-front copy would destroy elements
    // it still has to read. The odd length leaves the middle 3 in place; the even one below has no
    // middle.
    vut_reverseInt(a, a, 5);
    EXPECT_EQ(std::vector<int>(a, a + 5), (std::vector<int>{5, 4, 3, 2, 1}));
    int e[] = {1, 2, 3, 4};
    vut_reverseInt(e, e, 4);
    EXPECT_EQ(std::vector<int>(e, e + 4), (std::vector<int>{4, 3, 2, 1}));
    const int src[] = {7, 8, 9};
    int dst[4] = {0, 0, 0, -1};
    vut_reverseInt(src, dst, 3);
    EXPECT_EQ(std::vector<int>(dst, dst + 4), (std::vector<int>{9, 8, 7, -1}));
    vut_reverseInt(src, dst, 0);
    EXPECT_EQ(dst[0], 9);
}

TEST(KitArray, NanInfTests)
{
    const double dv[] = {INFINITY, -INFINITY, NAN, 1.0, 0.0, DBL_MAX, 4.9e-324};
    // Serves the double and the float table alike, so both must list their values in this order.
    // The last two are the largest finite number and the smallest subnormal, the finite neighbours
    // of infinity and zero.
    const int dexp[] = {1, 1, 1, 0, 0, 0, 0};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(vut_isNanInfDouble(&dv[i]), dexp[i]) << i;
    const float fv[] = {INFINITY, -INFINITY, NAN, 1.0f, 0.0f, FLT_MAX, 1e-45f};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(vut_isNanInfFloat(&fv[i]), dexp[i]) << i;
}

TEST(KitArray, SwapTests)
{
    // The expected answer is 0 for native order, 1 for swapped bytes and -1 where the probe cannot
    // decide.
    struct IntCase
    {
        int value;
        int expected;
    };
    // In these rows the reading with the smaller magnitude wins: 256 swaps to 65536 and is native,
    // while 65536 swaps to 256 and counts as swapped. INT_MIN swaps to 128, INT_MAX to -129. -1
    // reads the same both ways but expects 0, unlike the palindromes further down.
    const IntCase ints[] = {{1, 0},     {16777216, 1}, {0, -1},          {-1, 0},
                            {256, 0},   {65536, 1},    {INT_MIN, 1},     {INT_MAX, 1},
                            {reversed(12345), 1},      {12345, 0}};
    for (const IntCase& c : ints)
        EXPECT_EQ(vut_swapTestInt(&c.value), c.expected) << c.value;

    const double dOne = 1.0, dOneSwapped = reversed(1.0), dZero = 0.0, dInf = INFINITY,
                 dNan = NAN, dBig = 3.5e6, dBigSwapped = reversed(3.5e6);
    EXPECT_EQ(vut_swapTestDouble(&dOne), 0);
    EXPECT_EQ(vut_swapTestDouble(&dOneSwapped), 1);
    EXPECT_EQ(vut_swapTestDouble(&dZero), -1);
    // Infinity and NaN are not accepted as native values, so both count as swapped.
    EXPECT_EQ(vut_swapTestDouble(&dInf), 1);
    EXPECT_EQ(vut_swapTestDouble(&dNan), 1);
    EXPECT_EQ(vut_swapTestDouble(&dBig), 0);
    EXPECT_EQ(vut_swapTestDouble(&dBigSwapped), 1);

    const float fOne = 1.0f, fOneSwapped = reversed(1.0f), fZero = 0.0f, fNan = NAN;
    EXPECT_EQ(vut_swapTestFloat(&fOne), 0);
    EXPECT_EQ(vut_swapTestFloat(&fOneSwapped), 1);
    EXPECT_EQ(vut_swapTestFloat(&fZero), -1);
    EXPECT_EQ(vut_swapTestFloat(&fNan), 1);
    // Bytes that read the same both ways cannot decide.
    const float palindrome = fromBytes<float>({0x41, 0x20, 0x20, 0x41});
    EXPECT_EQ(vut_swapTestFloat(&palindrome), -1);
    const double dPalindrome = fromBytes<double>({0x40, 0x24, 0, 0, 0, 0, 0x24, 0x40});
    EXPECT_EQ(vut_swapTestDouble(&dPalindrome), -1);
}

TEST(KitArray, BitsAndDigitCodes)
{
    int flags[32];
    // 0x80000005 has bits 0, 2 and 31 set, and flags[i] receives bit i, lowest first. Bit 31
    // covers the sign bit of the int.
    vut_unpackBits(32, (int)0x80000005u, flags);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[31], 1);
    int word = 0;
    vut_packBits(32, flags, &word);
    EXPECT_EQ((unsigned)word, 0x80000005u);
    // Packing no flags still writes the output: the word from the call before is replaced by 0.
    vut_packBits(0, flags, &word);
    EXPECT_EQ(word, 0);
    const int three[] = {1, 1, 0};
    vut_packBits(3, three, &word);
    EXPECT_EQ(word, 3);

    int six[6];
    // Each decimal digit names a position counted from 1, so 135 sets indexes 0, 2 and 4. Encoding
    // goes back in ascending order: 1, 13, 135.
    vut_decodeDigits(6, 135, six);
    EXPECT_EQ(std::vector<int>(six, six + 6), (std::vector<int>{1, 0, 1, 0, 1, 0}));
    int code = 0;
    vut_encodeDigits(6, six, &code);
    EXPECT_EQ(code, 135);
    vut_decodeDigits(6, 123, six);
    EXPECT_EQ(std::vector<int>(six, six + 6), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    vut_decodeDigits(6, 789, six); // digits above n are ignored
    EXPECT_EQ(std::vector<int>(six, six + 6), (std::vector<int>(6, 0)));
    vut_decodeDigits(6, -135, six);
    EXPECT_EQ(std::vector<int>(six, six + 6), (std::vector<int>(6, 0)));
    // The 2 sets index 1 and the 3 sets index 2, while 0 names no position. Only three flags are
    // written, so only three are compared.
    vut_decodeDigits(3, 1203, six); // only the lowest three digits: 2, 0, 3
    EXPECT_EQ(std::vector<int>(six, six + 3), (std::vector<int>{0, 1, 1}));
    const int allSix[] = {1, 1, 1, 1, 1, 1};
    vut_encodeDigits(6, allSix, &code);
    EXPECT_EQ(code, 123456);
    const int none[] = {0, 0, 0};
    vut_encodeDigits(3, none, &code);
    EXPECT_EQ(code, 0);
    // Positions past 9 cannot be one decimal digit; they must not overflow.
    int many[12];
    for (int& f : many)
        f = 1;
    vut_encodeDigits(12, many, &code);
    EXPECT_EQ(code, 123456789);

    // The first argument is the number of the bit that digit 1 would take if it is 0, one higher
    // if it is 1: 135 gives 1 + 4 + 16 = 21, or 2 + 8 + 32 = 42.
    vut_digitsToBits(0, 6, 135, &word);
    EXPECT_EQ(word, 21);
    vut_digitsToBits(1, 6, 135, &word);
    EXPECT_EQ(word, 42);
    vut_digitsToBits(1, 0, 135, &word);
    EXPECT_EQ(word, 0);
}

TEST(KitArray, HashNewSize)
{
    // The rows fit one and a half times the input, made odd: 10 gives 15, 4 gives 6 and then 7.
    // 2000000000 would give 3000000000, more than an int holds, so it stops at INT_MAX.
    const int cases[][2] = {{10, 15}, {4, 7}, {0, 1}, {1, 1}, {2, 3}, {3, 5}, {11, 17}, {100, 151},
                            {INT_MAX, INT_MAX}, {2000000000, INT_MAX}};
    for (const auto& c : cases)
    {
        int size = -5;
        vsy_HashNewSize(c[0], &size);
        EXPECT_EQ(size, c[1]) << c[0];
    }
}

TEST(KitArray, FilePositionsBeyondFourGigabytes)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // 5368709123, above 2^32, so an offset cut to 32 bits would come back different. Seeking past
    // the end does not extend the file, so no disk space is needed.
    const int64_t far = INT64_C(5) * 1024 * 1024 * 1024 + 3;
    EXPECT_EQ(vut_fseek(f, far, SEEK_SET), 0);
    EXPECT_EQ(vut_ftell(f), far);
    EXPECT_EQ(vut_fseek(f, -3, SEEK_CUR), 0);
    EXPECT_EQ(vut_ftell(f), far - 3);
    std::fclose(f);
    EXPECT_EQ(vut_fopen("/nonexistent-dir/kit/file.bin", "rb"), nullptr);
}
} // namespace

} // namespace test_kit_array
