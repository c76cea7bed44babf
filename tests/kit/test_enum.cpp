/*
 * Checks the vut_ calls that turn category and index pairs into names, names into values and color
 * indices into RGB, and those that build the version text and write and read file headers. The
 * table tests run lists of cases, including indices just outside the valid ranges. The header
 * tests write to temporary files, either through vut_writeHeader or byte by byte, and read them
 * back. Outputs are preset to values the calls would not produce, which shows whether a call wrote
 * them or left them alone.
 */
#include "vsy_enum.h"
#include "vsy_machine.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_enum
{

namespace kitenum_test
{
// Replaces the clock in the version text test, so the expected date and time are constant.
time_t fixedNow(void)
{
    return 1709622249; /* 2024-03-05 07:04:09 UTC */
}

// Returns the whole file from its start and leaves the position at the end, so a caller must
// rewind before it reads a header.
std::vector<unsigned char> contents(FILE* f)
{
    std::vector<unsigned char> out;
    rewind(f);
    // An int, because EOF has to differ from a valid 0xff byte.
    int c;
    while ((c = fgetc(f)) != EOF)
        out.push_back((unsigned char)c);
    return out;
}

// The 99s are markers: a field that still holds 99 after readHeader was not written.
struct Header
{
    int kind = 99, swapped = 99, value = 99, version = 99;
};

Header readHeader(FILE* f)
{
    Header h;
    vut_readHeader(f, &h.kind, &h.swapped, &h.value, &h.version);
    return h;
}

FILE* fileWith(const void* bytes, size_t n)
{
    FILE* f = tmpfile();
    fwrite(bytes, 1, n, f);
    // Besides going back to the start, a reposition is required between writing and reading on the
    // same stream.
    rewind(f);
    return f;
}
} // namespace kitenum_test

using namespace kitenum_test;

TEST(KitEnum, CountsOfEveryCategory)
{
    const int expect[26] = {16, 9, 2, 3, 5, 16, 15, 5, 4, 9, 7, 16, 11, 10, 10, 6, 1, 1, 16, 15, 1, 2, 2, 48, 45, 16};
    for (int c = 0; c < 26; c++)
    {
        int n = -1;
        vut_enumCount(c, &n);
        EXPECT_EQ(n, expect[c]) << "category " << c;
    }
    // Outside categories 0 to 25 the count must be set to 0, replacing the preset -1.
    for (int c : {-1, 26, 1000})
    {
        int n = -1;
        vut_enumCount(c, &n);
        EXPECT_EQ(n, 0);
    }
}

TEST(KitEnum, NamesAtTheEdgesOfEachCategory)
{
    struct Case
    {
        int category, index;
        const char* name;
    } cases[] = {
        {0, 0, "Black"},          {0, 15, "White"},         {0, 16, nullptr},        {0, -1, nullptr},
        {1, 8, "TopLeft"},        {9, 4, "Center"},         {9, 9, nullptr},         {2, 1, "On"},
        {3, 2, "Z"},              {4, 4, "Cylinder"},       {5, 12, "Integration Point"},
        {5, 15, "Panel"},         {6, 14, "Point4"},        {7, 4, "XFormat"},       {8, 3, "Cover"},
        {10, 6, "Zoom"},          {11, 9, "Spring and dashpot element"},             {11, 15, "Superelement"},
        {12, 0, "0."},            {12, 10, "1."},           {13, 9, "Polyhedron"},   {14, 9, "10"},
        {15, 5, "8"},             {16, -7, "On"},           {16, 1000, "On"},        {17, 3, "Off"},
        {18, 9, "ConElas"},       {18, 15, "Super"},        {19, 0, nullptr},        {19, 1, "Tx"},
        {19, 15, "LagM"},         {19, 16, nullptr},        {20, 99, "4.4.7"},       {21, 1, "Yes"},
        {22, 1, "fluid"},         {23, 0, "none"},          {23, 3, "wall"},         {23, 47, "outlet"},
        {23, 48, nullptr},        {24, 30, "orientindex"},  {24, 44, "symmid"},      {24, 45, nullptr},
        {25, 5, "Pnt "},          {25, 13, "Part"},         {25, 15, "Panl"},        {26, 0, nullptr},
        {-1, 0, nullptr},
    };
    // Most categories count from 0, but 19 has its 15 names at 1 to 15 and none at 0. Categories
    // 16, 17 and 20 hold a single name, and 16 returns it even for -7 and 1000.
    for (const Case& c : cases)
    {
        const char* got = vut_enumName(c.category, c.index);
        if (!c.name)
        {
            EXPECT_EQ(got, nullptr) << c.category << "/" << c.index;
        }
        else
        {
            ASSERT_NE(got, nullptr) << c.category << "/" << c.index;
            EXPECT_STREQ(got, c.name) << c.category << "/" << c.index;
        }
    }
}

TEST(KitEnum, ValueOfAName)
{
    struct Case
    {
        int category;
        const char* text;
        int value;
    } cases[] = {
        {24, "ORIENT", 30},  {24, "misc", 15},      {24, "miscid3", 18}, {24, "12", 12},
        {24, "xyz", 900000000}, {24, "", 900000000}, {24, "symmidx", 900000000}, {24, "7abc", 7},
        {2, "o", 0},         {2, "ON", 1},          {2, "OF", 0},        {2, "3", 3},
        {5, "Node", 900000000}, {5, "1", 900000000}, {-1, "On", 900000000},
    };
    // Case is ignored and a shortened name is enough: "ORIENT" finds 30, "orientindex". Extra
    // letters are not accepted, so "symmidx" yields 900000000, the result for no match. Leading
    // digits count as a number, "7abc" giving 7, and it is not checked against the category: 2 has
    // two names, yet "3" gives 3. Category 5 resolves neither names nor numbers.
    for (const Case& c : cases)
    {
        int v = -5;
        vut_enumValue(c.category, c.text, &v);
        EXPECT_EQ(v, c.value) << c.category << " '" << c.text << "'";
    }
}

TEST(KitEnum, Colors)
{
    struct Case
    {
        int index;
        float r, g, b;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0.5f}, {5, 0, 0.5f, 0}, {11, 1, 0.5f, 0},
                 {13, 0.3f, 0.3f, 0.3f}, {14, 0.6f, 0.6f, 0.6f}, {15, 1, 1, 1}};
    for (const Case& c : cases)
    {
        float rgb[3] = {-1, -1, -1};
        int flag = -1;
        vut_enumColor(c.index, rgb, &flag);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(rgb[0], c.r) << c.index;
        EXPECT_EQ(rgb[1], c.g) << c.index;
        EXPECT_EQ(rgb[2], c.b) << c.index;
    }
    float a[3], b[3];
    int flag;
    // Index 9 repeats the color of 7, and 10 that of 6.
    vut_enumColor(9, a, &flag);
    vut_enumColor(7, b, &flag);
    EXPECT_EQ(0, memcmp(a, b, sizeof(a)));
    vut_enumColor(10, a, &flag);
    vut_enumColor(6, b, &flag);
    EXPECT_EQ(0, memcmp(a, b, sizeof(a)));
    // A bad index sets the flag to 1 and must leave the caller's color as it was.
    for (int bad : {16, -1, 1000})
    {
        float rgb[3] = {7, 8, 9};
        flag = 0;
        vut_enumColor(bad, rgb, &flag);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(rgb[0], 7);
        EXPECT_EQ(rgb[2], 9);
    }
}

TEST(KitEnum, VersionTextAtAFixedInstant)
{
    const char* oldTz = getenv("TZ");
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    // The month name depends on the locale; "Mar" is expected.
    setlocale(LC_ALL, "C");
    vut_setClockFunctions(fixedNow, nullptr, nullptr);
    char text[64];
    // Filling the buffer first makes the comparison fail if the call writes no terminator.
    memset(text, 'x', sizeof(text));
    vut_versionText(text);
    EXPECT_STREQ(text, "ZID 447 05-Mar-24 07:04:09");
    vut_setClockFunctions(nullptr, nullptr, nullptr);
    // A variable that was not set is removed again instead of being left empty, as the two can
    // mean different time zones. tzset then makes the C library take up the change.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    /* the live clock gives the same form */
    vut_versionText(text);
    EXPECT_EQ(strncmp(text, "ZID 447 ", 8), 0);
    EXPECT_LE(strlen(text), 27u);
}

TEST(KitEnum, TextHeaderRoundTrip)
{
    FILE* f = tmpfile();
    // Kind -1 writes the header as a line of text with the signature 7946, the value and the
    // version 447.
    vut_writeHeader(f, -1, 0);
    fputs("FORM\n", f);
    auto bytes = contents(f);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "7946 0 447\nFORM\n");
    rewind(f);
    Header h = readHeader(f);
    EXPECT_EQ(h.kind, -1);
    EXPECT_EQ(h.swapped, 0);
    EXPECT_EQ(h.value, 0);
    EXPECT_EQ(h.version, 447);
    char next[8] = {};
    // The reader must consume the newline of the header too, or this would return an empty line.
    ASSERT_NE(fgets(next, sizeof(next), f), nullptr);
    EXPECT_STREQ(next, "FORM\n");
    fclose(f);

    f = tmpfile();
    vut_writeHeader(f, -1, -12);
    rewind(f);
    h = readHeader(f);
    EXPECT_EQ(h.kind, -1);
    EXPECT_EQ(h.value, -12);
    fclose(f);
}

TEST(KitEnum, BinaryHeaderRoundTrip)
{
    FILE* f = tmpfile();
    // Kind 0 writes three 32-bit words in the machine's own byte order, 12 bytes without a
    // separator. Reading reports such a file as kind -2, not 0, since 0 means that no header was
    // found.
    vut_writeHeader(f, 0, 123456);
    fputc('Z', f);
    auto bytes = contents(f);
    ASSERT_EQ(bytes.size(), 13u);
    int32_t words[3];
    memcpy(words, bytes.data(), 12);
    EXPECT_EQ(words[0], 7946);
    EXPECT_EQ(words[1], 123456);
    EXPECT_EQ(words[2], 447);
    rewind(f);
    Header h = readHeader(f);
    EXPECT_EQ(h.kind, -2);
    EXPECT_EQ(h.swapped, 0);
    EXPECT_EQ(h.value, 123456);
    EXPECT_EQ(h.version, 447);
    EXPECT_EQ(fgetc(f), 'Z');
    fclose(f);
}

TEST(KitEnum, ByteSwappedHeaderFromTheOtherByteOrder)
{
    /* what a machine of the other byte order writes: each word reversed */
    unsigned char bytes[12];
    int32_t words[3] = {7946, -2, 447};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
            bytes[4 * i + j] = (unsigned char)(((uint32_t)words[i] >> (8 * (3 - j))) & 0xff);
    // The loops store the highest byte first: 7946 is 0x1F0A and becomes 00 00 1F 0A, which a
    // little-endian machine sees as reversed. The negative value -2 checks that the sign survives
    // the swap.
    FILE* f = fileWith(bytes, 12);
    Header h = readHeader(f);
    EXPECT_EQ(h.kind, -2);
    EXPECT_EQ(h.swapped, 1);
    EXPECT_EQ(h.value, -2);
    EXPECT_EQ(h.version, 447);
    fclose(f);
}

TEST(KitEnum, NotAKitFile)
{
    struct Case
    {
        const char* bytes;
        size_t n;
    } cases[] = {{"hello world\n", 12}, {"79", 2}, {"", 0}, {"7947 0 447\n", 11}};
    // Ordinary text, a file too short for the signature, an empty file and a signature off by one
    // must all give kind 0.
    for (const Case& c : cases)
    {
        FILE* f = fileWith(c.bytes, c.n);
        Header h = readHeader(f);
        EXPECT_EQ(h.kind, 0) << c.bytes;
        EXPECT_EQ(h.swapped, 0);
        EXPECT_EQ(h.value, 99);
        EXPECT_EQ(h.version, 99);
        // The position is back at the start, so the caller can read the file in another way.
        EXPECT_EQ(ftell(f), 0);
        fclose(f);
    }
}

TEST(KitEnum, TruncatedHeaderLeavesValuesUntouched)
{
    int32_t sig = 7946;
    FILE* f = fileWith(&sig, 4);
    Header h = readHeader(f);
    EXPECT_EQ(h.kind, -2);
    // The signature alone decides the kind. Value and version stay untouched when the rest of the
    // header is missing.
    EXPECT_EQ(h.value, 99);
    EXPECT_EQ(h.version, 99);
    fclose(f);

    f = fileWith("7946 5", 6);
    h = readHeader(f);
    EXPECT_EQ(h.kind, -1);
    // The 5 is present, but without a version after it the value is not handed over.
    EXPECT_EQ(h.value, 99);
    fclose(f);
}

} // namespace test_enum
