/*
 * Checks number formatting, scanning and printing functions against tables of exact expected
 * results. Formatters write into buffers that many of the tests first fill with '#', so leftover
 * bytes cannot pass for text the call wrote. Scanners return results through pointers, preset to
 * values such as 99 or -5 so that an untouched output can be told from a written one. Two loop
 * tests go beyond the tables: one compares digits with printf over pseudo-random doubles, the
 * other sweeps widths and styles for texts longer than their field. Matrix printers are checked
 * through captured output.
 */
#include "kit_test_util.h"
#include "vut_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_kit_number
{

namespace
{
using kittest::ErrorFileCapture;

// The '#' fill holds no zero byte, so the returned string can match an expected text only if
// vut_formatField wrote the terminator itself.
std::string field(int width, int upper, int style, double value)
{
    char buf[128];
    std::memset(buf, '#', sizeof(buf));
    vut_formatField(width, upper, style, buf, value);
    return buf;
}

TEST(KitNumber, FormatFieldTable)
{
    struct Case
    {
        double value;
        // Style 0 pads with zeros to the field width, style 1 drops them, and style 2 gives an
        // empty text for zero. With 8 columns 123.456 is "123.4560" in style 0 and "123.456" in
        // style 1. Zero is the exception in style 0: it stays "0.".
        int width, upper, style;
        // The exponent takes its columns from the mantissa: 12345678.9 in 8 columns leaves 5
        // characters beside "E+7", and 1.23456... is cut to "1.234", where rounding would give
        // 1.235.
        const char* expected;
    };
    const Case cases[] = {
        {0.5, 8, 0, 1, ".5"},
        {-0.25, 8, 0, 0, "-.250000"},
        {12345678.9, 8, 1, 0, "1.234E+7"},
        {123.456, 8, 0, 1, "123.456"},
        {123.456, 8, 0, 0, "123.4560"},
        {1.0e9, 8, 1, 1, "1.0E+9"},
        {1.0e9, 8, 0, 0, "1.000e+9"},
        {0.0, 8, 0, 2, ""},
        {0.0, 8, 0, 1, "0."},
        {0.0, 8, 0, 0, "0."},
        {-1.0e-5, 8, 1, 1, "-1.0E-5"},
        // Values a 16-column writer emits.
        {1.0, 16, 1, 1, "1."},
        {0.5, 16, 1, 1, ".5"},
        {-0.5, 16, 1, 1, "-.5"},
        {100.0, 16, 1, 1, "100."},
        {210000.0, 16, 1, 1, "2.1E+5"},
        {0.00001, 16, 1, 1, "1.0E-5"},
        {1.5, 16, 1, 1, "1.5"},
        {0.001, 16, 1, 1, ".001"},
        {2.0e12, 16, 1, 1, "2.0E+12"},
        {-2.5e-120, 16, 1, 1, "-2.5E-120"},
        {3.14159265358979, 16, 1, 0, "3.14159265358979"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.width, c.upper, c.style, c.value), c.expected)
            << c.value << " w" << c.width << " s" << c.style;
}

TEST(KitNumber, FormatNumberTable)
{
    struct Case
    {
        double value;
        // expdigits is a minimum, not a fixed count: 1.5e7 prints "e+007" with 3 and "E+7" with 0.
        // 1.0e-100 needs three digits even when 2 are asked for, so its mantissa gives up one
        // place to stay within 12 columns.
        int width, expdigits, upper, style;
        const char* expected;
    };
    const Case cases[] = {
        {1.5, 12, 2, 0, 0, " 1.50000e+00"},
        {1.5, 12, 2, 0, 1, " 1.5e+00"},
        {-1.5, 12, 2, 1, 0, "-1.50000E+00"},
        {1.5e7, 12, 3, 0, 0, " 1.5000e+007"},
        {1.5e7, 9, 0, 1, 0, " 1.500E+7"},
        {1.0e-100, 12, 2, 0, 0, " 1.0000e-100"},
        {1.0e-100, 12, 2, 0, 1, " 1.0e-100"},
        {0.0, 12, 2, 0, 2, ""},
        {0.0, 10, 0, 1, 1, " 0.0E+0"},
        // The mantissa is cut, not rounded.
        {9.87654321, 8, 2, 1, 0, " 9.8E+00"},
        // Wider than the mantissa can fill: 18 characters of it at most.
        {1.5, 30, 2, 0, 0, " 1.500000000000000e+00"},
    };
    for (const Case& c : cases)
    {
        char buf[128];
        vut_formatNumber(c.width, c.expdigits, c.upper, c.style, buf, c.value);
        EXPECT_STREQ(buf, c.expected) << c.value << " w" << c.width;
    }
}

// A field too narrow for any exponent text gets no text instead of a text
// that runs past the field.
// The mantissa and exponent are those of printf's "%.15E", whatever the
// value: every binary exponent, both signs, subnormals; field widths from
// the shortest to the full mantissa.
TEST(KitNumber, FormatNumberDigitsAreThoseOfPrintf)
{
    // A xorshift generator with a fixed start, so a failing value comes up again on the next run.
    // The state must not be zero, because shifts and xors would keep it zero.
    uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&state]()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int k = 0; k < 20000; k++)
    {
        uint64_t bits = next();
        // Keeps the sign and fraction bits and masks the exponent bits with k % 2047. That is at
        // most 2046, so the exponent can never be all ones and the value stays finite. When it is
        // 0, as for k = 0, the value falls in the subnormal range.
        if (k % 3 == 0)
            bits &= 0x800fffffffffffffull | ((uint64_t)(k % 2047) << 52); // every exponent
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinity and NaN print as words without an exponent, so there would be no mantissa to
        // compare.
        if (!std::isfinite(v))
            continue;
        char ref[64];
        // 23 columns hold the longest text: a sign, 17 mantissa characters, 'E', the exponent sign
        // and three digits. Shorter texts are padded on the left, so 18 characters stand before
        // the 'E' in any case, the first being a blank or a minus.
        std::snprintf(ref, sizeof ref, "%23.15E", v);
        const char* e = std::strchr(ref, 'E');
        ASSERT_NE(e, nullptr);
        const std::string mantissa(e - 18, 18), exponent(e + 1);
        for (int width : {10, 16, 22})
        {
            char got[64];
            vut_formatNumber(width, 2, 1, 0, got, v);
            // Columns left for sign and mantissa once 'E', the exponent sign and the exponent
            // digits are placed. For width 10 and exponent "+05" this is 10 - 2 - 2 = 6, and 6 + 1
            // + 3 characters fill the field again.
            const int m = width - 2 - (int)(exponent.size() - 1);
            const std::string want = mantissa.substr(0, (size_t)m) + "E" + exponent;
            EXPECT_EQ(std::string(got), want) << ref << " width " << width;
        }
    }
}

TEST(KitNumber, FormattingNeverRunsPastTheField)
{
    const double values[] = {0.0,    1.0,     -1.0,      0.5,      -0.25,     123.456,
                             1.0e9,  -1.0e9,  1.0e-5,    -3.3e-200, 1.0e300,  99999.99999,
                             1.0e10, 9.99e-5, 12345678.9, -7.0e15,  INFINITY, NAN};
    for (double v : values)
    {
        for (int width = -1; width <= 24; width++)
        {
            for (int style = 0; style <= 2; style++)
            {
                char buf[256];
                std::memset(buf, '#', sizeof(buf));
                vut_formatField(width, 1, style, buf, v);
                // A negative width counts as no room at all: the text must be empty, yet still
                // terminated.
                int limit = width < 0 ? 0 : width;
                ASSERT_LE((int)std::strlen(buf), limit)
                    << "field " << v << " w" << width << " s" << style << " [" << buf << "]";

                std::memset(buf, '#', sizeof(buf));
                int failed = -1;
                vut_formatFixed(width, style, buf, &failed, v);
                // Fixed texts have a ceiling of their own, 16 characters, however wide the field
                // is.
                ASSERT_LE((int)std::strlen(buf), std::min(limit, 16))
                    << "fixed " << v << " w" << width << " s" << style;
                ASSERT_TRUE(failed == 0 || failed == 1);

                for (int expdigits = 0; expdigits <= 3; expdigits++)
                {
                    std::memset(buf, '#', sizeof(buf));
                    vut_formatNumber(width, expdigits, 0, style, buf, v);
                    size_t len = std::strlen(buf);
                    ASSERT_LE((int)len, limit) << "number " << v << " w" << width;
                    // In style 0 a text that is not empty must fill its field exactly. This holds
                    // up to 21 columns, which is 18 mantissa characters plus 'e', a sign and one
                    // exponent digit. From 22 on, a one-digit exponent, possible with expdigits 0,
                    // leaves columns that the mantissa cannot fill.
                    if (std::isfinite(v) && style == 0 && len > 0 && width <= 21)
                    {
                        ASSERT_EQ((int)len, width) << "number " << v << " w" << width << " [" << buf << "]";
                    }
                }
            }
        }
    }
    char buf[32];
    // With two exponent digits the shortest text is a sign column, one digit and "e+00", 6 columns
    // in all. Width 4 therefore gives an empty text, and width 6 a mantissa without a decimal
    // point.
    vut_formatNumber(4, 2, 0, 0, buf, 1.5);
    EXPECT_STREQ(buf, "");
    vut_formatNumber(6, 2, 0, 0, buf, 1.5);
    EXPECT_STREQ(buf, " 1e+00");
}

TEST(KitNumber, FormatFixed)
{
    struct Case
    {
        double value;
        int width, style;
        const char* text;
        // Set to 1 when plain decimals cannot show the value: 12345678.9 needs eight digits and a
        // point, 9 columns where 8 are given. An empty text alone is no sign of failure, since
        // zero in style 2 gives "" with failed 0.
        int failed;
    };
    const Case cases[] = {
        {1.0e-5, 8, 0, "", 1},
        {0.0, 8, 2, "", 0},
        {0.0, 8, 1, "0.", 0},
        {123.456, 8, 0, "123.4560", 0},
        {123.456, 8, 1, "123.456", 0},
        {12345678.9, 8, 0, "", 1},
        {1.0e10, 20, 1, "10000000000.", 0},
        {1.0e11, 20, 1, "", 1},
        {1.0e-4, 8, 1, ".0001", 0},
        {-0.25, 8, 1, "-.25", 0},
        {0.123456789, 4, 0, ".123", 0},
        {5.0, 0, 0, "", 1},
        {NAN, 8, 0, "", 1},
        {INFINITY, 8, 0, "", 1},
    };
    for (const Case& c : cases)
    {
        char buf[64];
        int failed = -1;
        vut_formatFixed(c.width, c.style, buf, &failed, c.value);
        EXPECT_EQ(failed, c.failed) << c.value << " w" << c.width;
        // For failing rows the text column is a filler and is not compared.
        if (!c.failed)
        {
            EXPECT_STREQ(buf, c.text) << c.value << " w" << c.width;
        }
    }
}

TEST(KitNumber, DisplayFormats)
{
    struct Case
    {
        // Codes 4, 9 and -1 give empty texts in both functions. Code 2 cuts toward zero, so 7.9
        // shows as 7 and -7.9 as -7.
        int format;
        float value;
        // The short text mostly drops trailing zeros that the long one keeps, and a short zero
        // also loses its leading blank: "0.0" beside " 0.00000". Code 8 goes the other way, with
        // the short text padded by blanks to 10 characters.
        const char* shortText;
        const char* longText;
    };
    const Case cases[] = {
        {1, 2.5f, " 2.5", " 2.50000"},
        {1, -2.5f, "-2.5", "-2.50000"},
        {1, 0.0f, "0.0", " 0.00000"},
        {2, 7.9f, " 7", " 7"},
        {2, -7.9f, "-7", "-7"},
        {2, 0.0f, "0", " 0"},
        {0, 1000.0f, " 1.0e+03", " 1.00000e+03"},
        {0, -1234.25f, "-1.234e+03", "-1.23425e+03"},
        {3, 2.5f, " 2.5", " 2.500"},
        {5, 1.5f, " 1.5e+00", " 1.50000e+00"},
        {6, 1.5f, " 1.5e+000", " 1.5000e+000"},
        {7, 0.125f, " 0.125", " 0.12500"},
        {8, 2.5f, "2.5       ", "2.50"},
        {4, 2.5f, "", ""},
        {9, 2.5f, "", ""},
        {-1, 2.5f, "", ""},
    };
    for (const Case& c : cases)
    {
        char buf[32];
        std::memset(buf, '#', sizeof(buf));
        vut_formatValueShort(c.format, buf, c.value);
        EXPECT_STREQ(buf, c.shortText) << "short " << c.format << " " << c.value;
        std::memset(buf, '#', sizeof(buf));
        vut_formatValueLong(c.format, buf, c.value);
        EXPECT_STREQ(buf, c.longText) << "long " << c.format << " " << c.value;
    }
    // Texts are limited to 15 characters.
    char buf[32];
    // Written out, this value has 21 digits before the point, so the text is cut at the limit.
    vut_formatValueShort(1, buf, 1.0e20f);
    EXPECT_EQ(std::strlen(buf), 15u);
    // A value beyond the int range is shown as INT_MAX; converting it with a plain cast would be
    // undefined.
    vut_formatValueLong(2, buf, 3.0e38f);
    EXPECT_STREQ(buf, " 2147483647");
}

TEST(KitNumber, MatrixPrinters)
{
    const int ints[] = {1, 2, 3, 4};
    ::testing::internal::CaptureStdout();
    vut_printIntMatrix(ints, 2, 2, "M");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "M\n          1          2\n          3          4\n");

    const float floats[] = {1.5f, -2.0f};
    ::testing::internal::CaptureStdout();
    // The counts are values per line, then lines: 2, 1 puts both floats on one line. A null title
    // prints no title line.
    vut_printFloatMatrix(floats, 2, 1, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " 1.500000e+00 -2.000000e+00\n");

    const float complex[] = {1.0f, 2.0f};
    ::testing::internal::CaptureStdout();
    // One complex entry takes two consecutive floats, so a 1 by 1 matrix reads both values.
    vut_printComplexMatrix(complex, 1, 1, "Z");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Z\n 1.000000e+00 2.000000e+00 \n");

    {
        // The double printers are read through ErrorFileCapture, not stdout. Each capture has its
        // own block so that it ends before the next one begins.
        ErrorFileCapture out;
        const double narrow[] = {1.0, 2.0};
        vut_printDoubleMatrix(narrow, 1, 2, "D");
        EXPECT_EQ(out.text(), "D\n    1.0000000000000000e+00\n    2.0000000000000000e+00\n");
    }
    {
        ErrorFileCapture out;
        // The precision depends on the values per line: one per line is printed with 16 decimals,
        // four per line with 5.
        const double wide[] = {1, 2, 3, 4};
        vut_printDoubleMatrix(wide, 4, 1, "W");
        EXPECT_EQ(out.text(), "W\n  1.00000e+00  2.00000e+00  3.00000e+00  4.00000e+00\n");
    }
    {
        ErrorFileCapture out;
        // The lower triangle is stored row by row, so order 2 takes three values: 1 for the first
        // row, 2 and 3 for the second.
        const double sym[] = {1, 2, 3};
        vut_printSymMatrix(sym, 2, "S");
        EXPECT_EQ(out.text(), "S\n  1.00000e+00\n  2.00000e+00  3.00000e+00\n");
    }
}

TEST(KitNumber, NumScanTable)
{
    struct Case
    {
        // A blank ends the number, so "12 34" gives 12, but a newline makes the text no number.
        // 'D' and 'd' work as exponent letters like 'E': "2.5d2" is 250.
        const char* text;
        // Nonzero makes even a plain "7" come back as kind 3, with both values untouched.
        int refuse;
        // 0 is an empty text, 1 an integer, 4 a real and 3 not a number; 99 is the preset, so " 5"
        // and "-" leave the kind alone. A real sets the int to 0: "3E1" gives 0 and 30.0.
        int kind, ivalue;
        double dvalue;
    };
    // -5 / -5.5 stand for "left as the caller set them".
    const Case cases[] = {
        {"1D-3", 0, 4, 0, 0.001},
        {"12 34", 0, 1, 12, 12.0},
        {"1e", 0, 3, 0, 0.0},
        {"abc", 0, 3, -5, -5.5},
        {"+5", 0, 1, 5, 5.0},
        {"", 0, 0, -5, -5.5},
        {".5", 0, 4, 0, 0.5},
        {"-.5", 0, 4, 0, -0.5},
        {"-7", 0, 1, -7, -7.0},
        {"1.5e+2", 0, 4, 0, 150.0},
        {"2.5d2", 0, 4, 0, 250.0},
        {"3E1", 0, 4, 0, 30.0},
        {"1-2", 0, 3, -5, -5.5},
        {"--1", 0, 3, -5, -5.5},
        {"1.2.3", 0, 3, -5, -5.5},
        {"1e5e", 0, 3, -5, -5.5},
        {"12\n", 0, 3, -5, -5.5},
        {" 5", 0, 99, -5, -5.5},
        {"-", 0, 99, -5, -5.5},
        {"7", 1, 3, -5, -5.5},
    };
    for (const Case& c : cases)
    {
        int kind = 99, ivalue = -5;
        double dvalue = -5.5;
        vut_numScan(c.text, c.refuse, &kind, &ivalue, &dvalue);
        EXPECT_EQ(kind, c.kind) << "[" << c.text << "]";
        EXPECT_EQ(ivalue, c.ivalue) << "[" << c.text << "]";
        EXPECT_DOUBLE_EQ(dvalue, c.dvalue) << "[" << c.text << "]";
    }
}

TEST(KitNumber, NumScanBadInput)
{
    int kind = 99, ivalue = -5;
    double dvalue = -5.5;
    // A 13-digit integer keeps its low 32 bits as the int value.
    vut_numScan("1234567890123", 0, &kind, &ivalue, &dvalue);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(ivalue, (int)(uint32_t)UINT64_C(1234567890123));
    EXPECT_EQ(dvalue, 1234567890123.0);

    // Beyond 64 bits the integer saturates instead of overflowing.
    vut_numScan("123456789012345678901234567890", 0, &kind, &ivalue, &dvalue);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(dvalue, (double)INT64_MAX);

    // A token longer than the scan buffer is not a number.
    kind = 99;
    ivalue = -5;
    std::string longToken(200, '1');
    vut_numScan(longToken.c_str(), 0, &kind, &ivalue, &dvalue);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(ivalue, -5);
    // 127 characters is the longest token accepted.
    std::string fits(127, '2');
    vut_numScan(fits.c_str(), 0, &kind, &ivalue, &dvalue);
    EXPECT_EQ(kind, 1);
    std::string pointFits = "." + std::string(125, '3'); // copy "0." plus 125 digits
    vut_numScan(pointFits.c_str(), 0, &kind, &ivalue, &dvalue);
    EXPECT_EQ(kind, 4);
    // The token has 127 characters, as many as the one in fits, but the zero put before the point
    // makes the copy 128, one too many.
    std::string pointLong = "." + std::string(126, '3');
    kind = 99;
    vut_numScan(pointLong.c_str(), 0, &kind, &ivalue, &dvalue);
    EXPECT_EQ(kind, 3);
}

TEST(KitNumber, ParseNumberTable)
{
    struct Case
    {
        const char* text;
        // The codes differ from those of vut_numScan: 1 is an integer, 2 a real, 0 not a number.
        // Values may be stored even with kind 0, as "12a" leaves 12, so the kind has to be looked
        // at first. The int is cut toward zero and clamped: -3.5 gives -3, 1e40 gives INT_MAX.
        int kind, ivalue;
        float fvalue;
    };
    const Case cases[] = {
        {"12", 1, 12, 12.0f},      {"-3.5", 2, -3, -3.5f},  {".5", 2, 0, 0.5f},
        {"1e3", 2, 1000, 1000.0f}, {"abc", 0, -5, -5.5f},   {"12a", 0, 12, 12.0f},
        {"", 0, -5, -5.5f},        {"+7", 1, 7, 7.0f},      {"2.5x", 0, 2, 2.5f},
        {"1e40", 2, INT_MAX, INFINITY},
    };
    for (const Case& c : cases)
    {
        int kind = 99, ivalue = -5;
        float fvalue = -5.5f;
        vut_parseNumber(c.text, &kind, &ivalue, &fvalue);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(ivalue, c.ivalue) << c.text;
        EXPECT_EQ(fvalue, c.fvalue) << c.text;
    }
}

TEST(KitNumber, IntegerTextsAndDigitRuns)
{
    // A sign needs at least one digit after it. A trailing carriage return is accepted, a trailing
    // blank is not.
    const std::pair<const char*, int> texts[] = {{"-12", 1}, {"+", 0}, {"1.0", 0}, {"12\r", 1},
                                                 {"12 ", 0}, {"", 0},  {"007", 1}, {"+4", 1}};
    for (const auto& t : texts)
    {
        int flag = -1;
        vut_isInteger(t.first, &flag);
        EXPECT_EQ(flag, t.second) << t.first;
    }

    int pos = 2, value = -1;
    // pos is input and output: the scan starts at index 2 and leaves pos on the first character
    // after the digits, 5.
    vut_scanInt("ab123x", &pos, &value);
    EXPECT_EQ(value, 123);
    EXPECT_EQ(pos, 5);
    pos = 1;
    // A minus is not part of a digit run. The value 0 with pos unmoved is how "no digits" differs
    // from a real 0.
    vut_scanInt("a-5", &pos, &value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(pos, 1);
    pos = 0;
    // The run is limited to twelve digits. A thirteenth gives 0 with pos at 12, while twelve
    // digits that exceed an int are clamped.
    vut_scanInt("1234567890123", &pos, &value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(pos, 12);
    pos = 0;
    vut_scanInt("999999999999", &pos, &value); // twelve digits, beyond an int
    EXPECT_EQ(value, INT_MAX);
    EXPECT_EQ(pos, 12);
    pos = 0;
    vut_scanInt("2147483647", &pos, &value);
    EXPECT_EQ(value, INT_MAX);

    // An array, because the text is changed in place. Only the capital D is replaced, so "2.0d1"
    // stays as it is.
    char text[] = "1.5D+03 2.0d1 D";
    vut_exponentDtoE(text);
    EXPECT_STREQ(text, "1.5E+03 2.0d1 E");
}
} // namespace

} // namespace test_kit_number
