/* vdm_nasfilfields.h - the fields of a bulk data card as the first pass's
 * handlers read them: from the card reader's field table, or straight
 * from the one plain small field image of a card that has no more. Both
 * give a field's text to the same number readers, so a handler written
 * once over either reads the same values. */
#ifndef VDM_NASFILFIELDS_H
#define VDM_NASFILFIELDS_H

#include "vdm_nascard.h"
#include "vdm_textnum.h"

#include <stdint.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/* the fields the card reader split */
struct vdm_NASFilTableFields
{
    vdm_NASCard* c;
    const char* text(int n) const { return vdm_NASCardText(c, n); }
    int count() const { return vdm_NASCardNumFields(c); }
};

/* the value of the n digit bytes of x from its lowest ('0' to '9', n from
   1 to 8, the first the most significant); false when one is no digit */
inline bool vdm_NASFilDigitsValue(uint64_t x, int n, uint64_t* out)
{
    /* the bytes above the digits become leading zeros */
    uint64_t y = x << 8 * (8 - n);
    y |= (0x3030303030303030ull >> (8 * n - 8)) >> 8;
    /* every byte from 0x30 to 0x39 */
    if ((y & 0xf0f0f0f0f0f0f0f0ull) != 0x3030303030303030ull ||
        ((y + 0x0606060606060606ull) & 0xf0f0f0f0f0f0f0f0ull) != 0x3030303030303030ull)
        return false;
    *out = vdm_TextDigitsValue(x, n);
    return true;
}

/* the number of bits up to the highest set one of each byte: a field's
   width from its text bits */
struct vdm_NASFilBitLengths
{
    unsigned char n[256];
    constexpr vdm_NASFilBitLengths() : n()
    {
        for (int b = 1; b < 256; b++)
            n[b] = (unsigned char)(n[b / 2] + 1);
    }
};
inline constexpr vdm_NASFilBitLengths vdm_NASFilBitLength{};

/* the eight data fields of an 80 column image of text and blanks, each
   without its trailing blanks as the table holds it; fields beyond the
   eighth are blank there too */
struct vdm_NASFilImageFields
{
    uint64_t w[8];       /* a field's columns, its first in the lowest byte */
    unsigned char len[8]; /* its width without trailing blanks */
    /* a field's text, made when first asked for: most fields are read
       from their columns alone */
    mutable char f[8][9];
    mutable unsigned made = 0;
    /* bit i set where column 9 + i is no blank, and where it is a digit
       (left empty without SSE2: the fields are then read the longer way) */
    uint64_t textMask = 0, digitMask = 0;
    explicit vdm_NASFilImageFields(const char* img)
    {
#if defined(__SSE2__)
        /* a field's width is its byte's highest bit of text */
        for (int q = 0; q < 4; q++)
        {
            __m128i v = _mm_loadu_si128((const __m128i*)(img + 8 + 16 * q));
            textMask |= (uint64_t)(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))) &
                               0xffff)
                    << (16 * q);
            /* '0' to '9' are the bytes that less '0' and with the sign bit
               flipped fall below -118 */
            __m128i d = _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8('0')),
                                      _mm_set1_epi8((char)0x80));
            digitMask |= (uint64_t)(_mm_movemask_epi8(_mm_cmplt_epi8(d, _mm_set1_epi8(-118))) & 0xffff)
                     << (16 * q);
        }
        memcpy(w, img + 8, sizeof w);
        for (int k = 0; k < 8; k++)
            len[k] = vdm_NASFilBitLength.n[(textMask >> (8 * k)) & 0xffu];
#else
        for (int k = 0; k < 8; k++)
        {
            uint64_t x;
            memcpy(&x, img + 8 + 8 * k, 8);
            /* 0x80 in every byte that is no blank; the last such ends it */
            uint64_t v = x ^ 0x2020202020202020ull;
            uint64_t m = (((v & 0x7f7f7f7f7f7f7f7full) + 0x7f7f7f7f7f7f7f7full) | v) &
                         0x8080808080808080ull;
            int n = m ? (63 - __builtin_clzll(m)) / 8 + 1 : 0;
            w[k] = x;
            len[k] = (unsigned char)n;
        }
#endif
    }
    const char* text(int n) const
    {
        if (n < 0 || n >= 8)
            return "";
        if (!(made & (1u << n)))
        {
            memcpy(f[n], &w[n], 8);
            f[n][len[n]] = '\0';
            f[n][8] = '\0';
            made |= 1u << n;
        }
        return f[n];
    }
    int count() const { return 8; }

    /* a field of leading blanks, a sign and digits alone, the usual
       integer; false leaves it to the text readers */
    bool digits(int k, bool* neg, uint64_t* x, int* n) const
    {
        uint64_t v = w[k];
        int l = len[k];
        *neg = false;
        /* the usual field starts with a digit in its first column */
        if ((unsigned)(v & 0xff) - '0' < 10u)
        {
            *x = v;
            *n = l;
            return true;
        }
        if (l == 0)
            return false;
        /* leading blanks of a right-justified field */
        uint64_t nb = v ^ 0x2020202020202020ull;
        nb = (((nb & 0x7f7f7f7f7f7f7f7full) + 0x7f7f7f7f7f7f7f7full) | nb) & 0x8080808080808080ull;
        int lead = __builtin_ctzll(nb) / 8;
        v >>= 8 * lead;
        l -= lead;
        *neg = (v & 0xff) == '-';
        if ((v & 0xff) == '-' || (v & 0xff) == '+')
        {
            v >>= 8;
            l--;
        }
        *x = v;
        *n = l;
        return l > 0;
    }
    /* bit k set where field k holds digits from its first column and
       blanks after, all eight fields at once (none without SSE2) */
    unsigned plainInts() const
    {
        const uint64_t lo7 = 0x7f7f7f7f7f7f7f7full, hi = 0x8080808080808080ull;
        /* a byte's top bit set where the byte is not zero */
        auto nonzero = [&](uint64_t b) { return (((b & lo7) + lo7) | b) & hi; };
        /* a field's text bits are its digits' and run from its lowest on
           (t & (t + 1) zero, the increment kept within each byte) */
        const uint64_t t = textMask, inc = ((t & lo7) + 0x0101010101010101ull) ^ (t & hi);
        const uint64_t plain = ~nonzero((t ^ digitMask) | (t & inc)) & nonzero(t);
        return (unsigned)(((plain >> 7) * 0x0102040810204080ull) >> 56);
    }
    /* the integer of field k as vdm_NASCardParseInt reads its text */
    bool intAt(int k, int* out) const
    {
        /* the usual field: digits from its first column, blanks after */
        const unsigned t = (unsigned)(textMask >> (8 * k)) & 0xffu;
        if (t != 0 && t == ((unsigned)(digitMask >> (8 * k)) & 0xffu) && (t & (t + 1)) == 0)
        {
            *out = (int)vdm_TextDigitsValue(w[k], len[k]);
            return true;
        }
        bool neg = false;
        uint64_t v = 0;
        int l = 0;
        uint64_t value = 0;
        if (!digits(k, &neg, &v, &l) || !vdm_NASFilDigitsValue(v, l, &value))
            return false;
        *out = neg ? -(int)value : (int)value;
        return true;
    }
    /* the real of field k as vdm_NASCardParseReal reads its text, for
       digits with at most one point and no exponent: the mantissa's
       digits are exact and one division by an exact power of ten rounds
       once */
    bool realAt(int k, double* out) const
    {
        static const double p10[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        /* the usual field: from its first column digits and at most one
           other byte of text, a point, then blanks; the columns' digits
           need no second look */
        const unsigned t = (unsigned)(textMask >> (8 * k)) & 0xffu;
        const unsigned other = t ^ ((unsigned)(digitMask >> (8 * k)) & 0xffu);
        if (t != 0 && (t & (t + 1)) == 0 && (other & (other - 1)) == 0)
        {
            uint64_t v = w[k];
            int l = len[k], frac = 0;
            if (other)
            {
                const int at = __builtin_ctz(other);
                if (((v >> (8 * at)) & 0xff) != '.' || l < 2)
                    return realText(k, out);
                const uint64_t below = at == 0 ? 0 : ((uint64_t)1 << (8 * at)) - 1;
                v = (v & below) | ((v >> 8) & ~below);
                frac = l - 1 - at;
                l--;
            }
            const uint64_t m = vdm_TextDigitsValue(v, l);
            *out = m == 0 ? 0.0 : frac > 0 ? (double)m / p10[frac] : (double)m;
            return true;
        }
        return realText(k, out);
    }
    /* the same for any field: a sign and blanks before are taken too */
    bool realText(int k, double* out) const
    {
        static const double p10[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        bool neg = false;
        uint64_t v = 0;
        int l = 0;
        if (!digits(k, &neg, &v, &l))
            return false;
        const uint64_t mask = l == 8 ? ~0ull : ((uint64_t)1 << (8 * l)) - 1;
        uint64_t d = (v ^ 0x2e2e2e2e2e2e2e2eull) & mask;
        uint64_t dots = (d - 0x0101010101010101ull) & ~d & 0x8080808080808080ull & mask;
        int frac = 0;
        if (dots)
        {
            /* the lowest is exact: the point taken out, the digits after
               it move down a byte */
            int at = __builtin_ctzll(dots) / 8;
            const uint64_t below = at == 0 ? 0 : ((uint64_t)1 << (8 * at)) - 1;
            v = (v & below) | ((v >> 8) & ~below);
            frac = l - 1 - at;
            l--;
            if (l == 0)
                return false;
        }
        uint64_t m = 0;
        if (!vdm_NASFilDigitsValue(v, l, &m))
            return false;
        double r = (double)m;
        if (m == 0)
            r = 0.0;
        else if (frac > 0)
            r /= p10[frac];
        *out = neg ? -r : r;
        return true;
    }
};

/* fields from..from+count-1 when every one holds digits from its first
   column and blanks after (their value is the same however they are
   read); false leaves them to the field readers */
template <class F> bool vdm_NASFilPlainInts(const F&, int, int, int*)
{
    return false;
}

inline bool vdm_NASFilPlainInts(const vdm_NASFilImageFields& f, int from, int count, int* out)
{
    if (from < 0 || count < 1 || from + count > 8)
        return false;
    const unsigned want = ((1u << count) - 1) << from;
    if ((f.plainInts() & want) != want)
        return false;
    for (int i = 0; i < count; i++)
        out[i] = (int)vdm_TextDigitsValue(f.w[from + i], f.len[from + i]);
    return true;
}

template <class F> int vdm_NASFilFieldInt(const F& f, int n)
{
    return vdm_NASCardParseInt(f.text(n));
}

template <class F> double vdm_NASFilFieldReal(const F& f, int n)
{
    return vdm_NASCardParseReal(f.text(n));
}

template <class F> bool vdm_NASFilFieldBlank(const F& f, int n)
{
    return vdm_NASCardTextIsBlank(f.text(n)) != 0;
}

/* a field the card does not have is no integer, a blank one is */
template <class F> bool vdm_NASFilFieldInteger(const F& f, int n)
{
    return n >= 0 && n < f.count() && vdm_NASCardTextIsInteger(f.text(n));
}

/* grid ids, which a deck may write as reals */
template <class F> void vdm_NASFilFieldGrids(const F& f, int from, int count, int* out)
{
    for (int i = 0; i < count; i++)
        out[i] = vdm_NASCardTextAsGrid(f.text(from + i));
}

/* the image's fields read from their columns where they hold the usual
   forms, else from their text as the table's are */
/* a blank field and one beyond the image read as 0 from their text too */
inline int vdm_NASFilFieldInt(const vdm_NASFilImageFields& f, int n)
{
    int v = 0;
    if (n < 0 || n >= 8 || f.len[n] == 0 || f.intAt(n, &v))
        return v;
    return vdm_NASCardParseInt(f.text(n));
}

inline double vdm_NASFilFieldReal(const vdm_NASFilImageFields& f, int n)
{
    double v = 0.0;
    if (n < 0 || n >= 8 || f.len[n] == 0 || f.realAt(n, &v))
        return v;
    return vdm_NASCardParseReal(f.text(n));
}

inline bool vdm_NASFilFieldBlank(const vdm_NASFilImageFields& f, int n)
{
    /* an image holds no tab: its blank fields have no text left */
    return n < 0 || n >= 8 || f.len[n] == 0;
}

inline void vdm_NASFilFieldGrids(const vdm_NASFilImageFields& f, int from, int count, int* out)
{
    for (int i = 0; i < count; i++)
    {
        int k = from + i;
        out[i] = 0;
        if (k >= 0 && k < 8 && f.len[k] != 0 && !f.intAt(k, &out[i]))
            out[i] = vdm_NASCardTextAsGrid(f.text(k));
    }
}

#endif
