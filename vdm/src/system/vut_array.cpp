/*
 * Implements the typed copy, fill, zero and byte-swap functions as thin wrappers over a few
 * templates in vut_arrayimpl, so an edit to one template changes every element type that uses it.
 * The swap tests compare a sample with its byte-reversed twin and pick the more plausible reading.
 * The bit and digit functions share an array of int flags as their common form, which lets
 * vut_digitsToBits chain decoding, optional complement and packing. Stream positioning and the
 * growth rule for hash sizes complete the set.
 */
#include "vut_array.h"

#include <limits.h>
#include <math.h>
#include <string.h>

namespace vut_arrayimpl
{
// Ascending order makes it possible to shift data down within one array. With dst one element
// above src, the first value would instead be repeated through the whole range.
template <typename T, typename N>
inline void copyForward(const T* src, T* dst, N n)
{
    for (N i = 0; i < n; i++)
        dst[i] = src[i];
}

template <typename T, typename N>
inline void fill(T* a, N n, T value)
{
    for (N i = 0; i < n; i++)
        a[i] = value;
}

// The test for n > 0 matters because a negative count cast to size_t would become a huge length.
// The product is formed in size_t, so large 64-bit counts are not cut to 32 bits.
inline void zeroBytes(void* a, int64_t n, size_t width)
{
    if (n > 0)
        memset(a, 0, (size_t)n * width);
}

template <int W>
inline void swapGroups(void* buf, int64_t len)
{
    unsigned char* b = (unsigned char*)buf;
    // Only complete groups are reversed. With W = 4 and len = 10, bytes 0 to 7 change and bytes 8
    // and 9 stay as they are.
    for (int64_t i = 0; i + W <= len; i += W)
    {
        for (int k = 0; k < W / 2; k++)
        {
            unsigned char t = b[i + k];
            b[i + k] = b[i + W - 1 - k];
            b[i + W - 1 - k] = t;
        }
    }
}

// Works on a byte copy, so the sample itself is not modified.
template <typename T>
inline T byteReversed(const T* value)
{
    unsigned char bytes[sizeof(T)];
    memcpy(bytes, value, sizeof(T));
    for (size_t k = 0; k < sizeof(T) / 2; k++)
    {
        unsigned char t = bytes[k];
        bytes[k] = bytes[sizeof(T) - 1 - k];
        bytes[sizeof(T) - 1 - k] = t;
    }
    T result;
    memcpy(&result, bytes, sizeof(T));
    return result;
}

/* Judges a floating sample by how far each reading lies from magnitude 1:
   data in the wrong order lands at absurd exponents. */
template <typename T>
inline int swapTestReal(const T* value)
{
    T v = *value;
    // NaN or infinity is taken as a sign of wrong order, while zero reads the same either way and
    // decides nothing.
    if (!isfinite(v))
        return 1;
    if (v == 0)
        return -1;
    T w = byteReversed(value);
    double a = fabs(log(fabs((double)v)));
    double b = fabs(log(fabs((double)w)));
    double d = b - a;
    // The logarithms are natural, so the two readings must differ by a factor of about 22026 in
    // their distance from 1 before a decision is made. For 1.0f, a is 0 and the reversed value is
    // near 4.6e-41, so b is about 93 and the result is 0. If the reversed value is NaN, each
    // comparison fails and the result is 0 too.
    if (d > -10.0 && d < 10.0)
        return -1;
    return a > b ? 1 : 0;
}

// Keeps shifts below the 32-bit width, where they are defined, and indexes inside the flags[32] of
// vut_digitsToBits.
inline int clampBits(int n)
{
    return n < 0 ? 0 : (n > 32 ? 32 : n);
}
} // namespace vut_arrayimpl

void vut_copyChar(const char* src, char* dst, int n)
{
    vut_arrayimpl::copyForward(src, dst, n);
}

void vut_copyInt(const int* src, int* dst, int n)
{
    vut_arrayimpl::copyForward(src, dst, n);
}

void vut_copyLong(const int64_t* src, int64_t* dst, int n)
{
    vut_arrayimpl::copyForward(src, dst, n);
}

void vut_copyFloat(const float* src, float* dst, int n)
{
    vut_arrayimpl::copyForward(src, dst, n);
}

void vut_copyDouble(const double* src, double* dst, int n)
{
    vut_arrayimpl::copyForward(src, dst, n);
}

void vut_copyDoubleL(const double* src, double* dst, int64_t n)
{
    vut_arrayimpl::copyForward(src, dst, n);
}

void vut_copyDoubleFloat(const double* src, float* dst, int n)
{
    /* Keeps tiny doubles from turning into float denormals. */
    for (int i = 0; i < n; i++)
    {
        // NaN fails both comparisons and is passed on through the cast.
        double v = src[i];
        dst[i] = (v >= -1.0e-37 && v <= 1.0e-37) ? 0.0f : (float)v;
    }
}

void vut_setChar(char* a, int n, char value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_setShort(short* a, int n, short value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_setInt(int* a, int n, int value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_setFloat(float* a, int n, float value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_setDouble(double* a, int n, double value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_setDoubleL(double* a, int64_t n, double value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_setLong(int64_t* a, int n, int64_t value)
{
    vut_arrayimpl::fill(a, n, value);
}

void vut_zeroChar(void* a, int n)
{
    vut_arrayimpl::zeroBytes(a, n, 1);
}

void vut_zeroShort(void* a, int n)
{
    vut_arrayimpl::zeroBytes(a, n, 2);
}

void vut_zeroInt(void* a, int n)
{
    vut_arrayimpl::zeroBytes(a, n, 4);
}

void vut_zeroFloat(void* a, int n)
{
    vut_arrayimpl::zeroBytes(a, n, 4);
}

void vut_zeroLong(void* a, int n)
{
    vut_arrayimpl::zeroBytes(a, n, 8);
}

void vut_zeroDouble(void* a, int n)
{
    vut_arrayimpl::zeroBytes(a, n, 8);
}

void vut_zeroLongL(void* a, int64_t n)
{
    vut_arrayimpl::zeroBytes(a, n, 8);
}

void vut_zeroFloatL(void* a, int64_t n)
{
    vut_arrayimpl::zeroBytes(a, n, 4);
}

void vut_zeroDoubleL(void* a, int64_t n)
{
    vut_arrayimpl::zeroBytes(a, n, 8);
}

void vut_sizeofType(int type, int* size)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
        *size = 4;
        break;
    case 4:
    case 6:
    case 8:
    case 10:
        *size = 8;
        break;
    case 5:
        *size = 1;
        break;
    case 7:
        *size = 16;
        break;
    case 9:
        *size = 2;
        break;
    case 14:
        *size = 3;
        break;
    default:
        break;
    }
}

void vut_zeroType(void* a, int64_t n, int type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 14:
    {
        // The byte count comes from vut_sizeofType: three elements of type 7 clear 48 bytes. A
        // code added to this case list needs a size there, otherwise size stays 0 and nothing is
        // cleared.
        int size = 0;
        vut_sizeofType(type, &size);
        vut_arrayimpl::zeroBytes(a, n, (size_t)size);
        break;
    }
    default:
        break;
    }
}

void vut_swapInt(void* buf, int64_t len)
{
    vut_arrayimpl::swapGroups<4>(buf, len);
}

void vut_swapDouble(void* buf, int64_t len)
{
    vut_arrayimpl::swapGroups<8>(buf, len);
}

void vut_reverseInt(const int* src, int* dst, int n)
{
    /* Both ends are read before either is written, so src may equal dst. */
    for (int i = 0, j = n - 1; i <= j; i++, j--)
    {
        int a = src[i];
        int b = src[j];
        dst[i] = b;
        dst[j] = a;
    }
}

void vut_byteOrder(int* code)
{
    *code = 1;
}

int vut_isNanInfDouble(const double* value)
{
    uint64_t bits;
    memcpy(&bits, value, sizeof(bits));
    // An exponent field of all ones marks infinity or NaN; sign and mantissa are not examined.
    return ((bits >> 52) & 0x7ffu) == 0x7ffu ? 1 : 0;
}

int vut_isNanInfFloat(const float* value)
{
    uint32_t bits;
    memcpy(&bits, value, sizeof(bits));
    return ((bits >> 23) & 0xffu) == 0xffu ? 1 : 0;
}

// Assumes that real data holds small integers, so the reading with the smaller magnitude wins. A
// raw 16777216 reverses to 1 and gives 1; a raw 1 gives 0. Values that read the same both ways,
// such as 0x01010101, also give 0.
int vut_swapTestInt(const int* value)
{
    int v = *value;
    if (v == 0)
        return -1;
    int w = vut_arrayimpl::byteReversed(value);
    /* 64-bit magnitudes: INT_MIN has no 32-bit absolute value. */
    int64_t av = v < 0 ? -(int64_t)v : (int64_t)v;
    int64_t aw = w < 0 ? -(int64_t)w : (int64_t)w;
    return av > aw ? 1 : 0;
}

int vut_swapTestFloat(const float* value)
{
    return vut_arrayimpl::swapTestReal(value);
}

int vut_swapTestDouble(const double* value)
{
    return vut_arrayimpl::swapTestReal(value);
}

// Bit 0 goes to flags[0]: word 5 with n = 4 gives 1, 0, 1, 0. The unsigned copy keeps the shift
// free of sign extension.
void vut_unpackBits(int n, int word, int* flags)
{
    n = vut_arrayimpl::clampBits(n);
    unsigned w = (unsigned)word;
    for (int i = 0; i < n; i++)
        flags[i] = (int)((w >> i) & 1u);
}

void vut_packBits(int n, const int* flags, int* word)
{
    n = vut_arrayimpl::clampBits(n);
    unsigned w = 0;
    // Only the lowest bit of a flag counts, so a flag of 2 packs as 0. Bits from n upward end up
    // 0.
    for (int i = 0; i < n; i++)
        w |= ((unsigned)flags[i] & 1u) << i;
    *word = (int)w;
}

void vut_decodeDigits(int n, int code, int* flags)
{
    for (int i = 0; i < n; i++)
        flags[i] = 0;
    if (code < 0)
        return;
    // Digits are taken from the right, at most n of them. Zeros and digits above n are skipped,
    // and repeated digits use up the limit: with n = 2, code 211 reads 1 and 1 and never reaches
    // the 2.
    for (int i = 0; i < n && code > 0; i++)
    {
        int d = code % 10;
        code /= 10;
        if (d != 0 && d <= n)
            flags[d - 1] = 1;
    }
}

// Writes set positions in ascending order: flags 1, 0, 1 give 13. The largest result, 123456789,
// fits an int.
void vut_encodeDigits(int n, const int* flags, int* code)
{
    /* Only positions 1 to 9 can be written as one decimal digit. */
    int c = 0;
    for (int i = 0; i < n && i < 9; i++)
    {
        if (flags[i])
            c = c * 10 + (i + 1);
    }
    *code = c;
}

// With n = 4, code 13 gives flags 1, 0, 1, 0 and word 5; with complement set the word is 10. Only
// the n lowest bits are inverted.
void vut_digitsToBits(int complement, int n, int code, int* word)
{
    int flags[32];
    n = vut_arrayimpl::clampBits(n);
    vut_decodeDigits(n, code, flags);
    if (complement)
    {
        for (int i = 0; i < n; i++)
            flags[i] = !flags[i];
    }
    vut_packBits(n, flags, word);
}

FILE* vut_fopen(const char* path, const char* mode)
{
    return fopen(path, mode);
}

int vut_fseek(FILE* stream, int64_t offset, int origin)
{
    return fseeko(stream, (off_t)offset, origin);
}

int64_t vut_ftell(FILE* stream)
{
    return (int64_t)ftello(stream);
}

// Grows by half and then rounds up to an odd number: 10 gives 15, while 11 gives 16 and then 17.
void vsy_HashNewSize(int n, int* size)
{
    /* Computed wide and capped: the odd maximum INT_MAX stays a valid size. */
    int64_t m = (int64_t)n + n / 2;
    if (m % 2 == 0)
        m += 1;
    if (m > INT_MAX)
        m = INT_MAX;
    *size = (int)m;
}
