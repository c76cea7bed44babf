/* vdm_textnum.h - the usual short numbers of text files read without a
 * library call. A text that is a whole number of the plain forms gives the
 * value strtod, strtol and the scanf conversions give it; anything else
 * answers false and is left to them.
 */
#ifndef VDM_TEXTNUM_H
#define VDM_TEXTNUM_H

#include <stdint.h>

/* Eight characters loaded into x (little-endian: the first in the lowest
   byte), read eight at a time. */

/* How many of them, from the first, are digits before one that is not
   (0 to 8). A byte above 0xf9 carries only into the bytes after it, past
   the run. */
inline int vdm_TextDigitBytes(uint64_t x)
{
    const uint64_t z = ((x & 0xF0F0F0F0F0F0F0F0ULL) |
                        (((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) ^
                       0x3333333333333333ULL;
    return z ? __builtin_ctzll(z) >> 3 : 8;
}

/* The value of the first n (1 to 8) of them, known to be digits, the first
   the most significant: moved to the top bytes, then pairs, fours and
   eights summed by multiplication. */
inline uint64_t vdm_TextDigitsValue(uint64_t x, int n)
{
    x <<= 8 * (8 - n);
    x &= 0x0F0F0F0F0F0F0F0FULL;
    x = (x * 2561) >> 8;
    x = ((x & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((x & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

/* m x 10^e10 with its sign, when it rounds once: a mantissa of at most
   2^53 is exact as a double and so is a power of ten up to 1e22, so one
   multiplication or division gives the correctly rounded value (zero
   whatever the power). False leaves the number to the library. */
inline bool vdm_TextScaledReal(uint64_t m, int e10, bool neg, double* out)
{
    static const double kTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m > ((uint64_t)1 << 53))
        return false;
    double v = (double)m;
    if (m == 0)
        v = 0.0;
    else if (e10 >= 0 && e10 <= 22)
        v *= kTens[e10];
    else if (e10 < 0 && e10 >= -22)
        v /= kTens[-e10];
    else
        return false;
    *out = neg ? -v : v;
    return true;
}

/* [+-]digits[.digits][(E|e)[+-]digits], at least one digit before the
   exponent, ending at the zero byte. A mantissa of at most 2^53 scaled by
   an exact power of ten up to 1e22 rounds once, so the value is the
   correctly rounded one. */
inline bool vdm_TextFastDouble(const char* s, double* out)
{
    bool neg = *s == '-';
    if (*s == '+' || *s == '-')
        s++;
    uint64_t m = 0;
    int digits = 0, frac = 0;
    for (; *s >= '0' && *s <= '9'; s++)
    {
        if (++digits > 19)
            return false;
        m = m * 10 + (uint64_t)(*s - '0');
    }
    if (*s == '.')
        for (s++; *s >= '0' && *s <= '9'; s++, frac++)
        {
            if (++digits > 19)
                return false;
            m = m * 10 + (uint64_t)(*s - '0');
        }
    if (digits == 0)
        return false;
    int e = 0;
    if (*s == 'E' || *s == 'e')
    {
        s++;
        bool eneg = *s == '-';
        if (*s == '+' || *s == '-')
            s++;
        int ed = 0;
        for (; *s >= '0' && *s <= '9'; s++)
        {
            if (++ed > 3)
                return false;
            e = e * 10 + (*s - '0');
        }
        if (ed == 0)
            return false;
        if (eneg)
            e = -e;
    }
    if (*s != '\0')
        return false;
    return vdm_TextScaledReal(m, e - frac, neg, out);
}

/* [+-]digits of at most nine digits, ending at the zero byte */
inline bool vdm_TextFastInt(const char* s, int* out)
{
    bool neg = *s == '-';
    if (*s == '+' || *s == '-')
        s++;
    int v = 0, digits = 0;
    for (; *s >= '0' && *s <= '9'; s++)
    {
        if (++digits > 9)
            return false;
        v = v * 10 + (*s - '0');
    }
    if (digits == 0 || *s != '\0')
        return false;
    *out = neg ? -v : v;
    return true;
}

#endif
