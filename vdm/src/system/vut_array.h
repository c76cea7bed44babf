/* vut_array.h - array, byte-order and bit utilities of the reading kit.
 *
 * Stateless; nothing here allocates or reports. A count of 0 or less does
 * nothing. Copies run element by element from the first to the last.
 */
#ifndef VUT_ARRAY_H
#define VUT_ARRAY_H

#include <stdint.h>
#include <stdio.h>

/* copy: (source, destination, count) */
void vut_copyChar(const char* src, char* dst, int n);
void vut_copyInt(const int* src, int* dst, int n);
void vut_copyLong(const int64_t* src, int64_t* dst, int n);
void vut_copyFloat(const float* src, float* dst, int n);
void vut_copyDouble(const double* src, double* dst, int n);
void vut_copyDoubleL(const double* src, double* dst, int64_t n);
/* Magnitudes up to 1e-37 become 0.0; everything else is rounded to float. */
void vut_copyDoubleFloat(const double* src, float* dst, int n);

/* fill: (array, count, value) */
void vut_setChar(char* a, int n, char value);
void vut_setShort(short* a, int n, short value);
void vut_setInt(int* a, int n, int value);
void vut_setFloat(float* a, int n, float value);
void vut_setDouble(double* a, int n, double value);
void vut_setDoubleL(double* a, int64_t n, double value);
void vut_setLong(int64_t* a, int n, int64_t value);

/* zero: (array, count) of 8-, 16-, 32- or 64-bit elements */
void vut_zeroChar(void* a, int n);
void vut_zeroShort(void* a, int n);
void vut_zeroInt(void* a, int n);
void vut_zeroFloat(void* a, int n);
void vut_zeroLong(void* a, int n);
void vut_zeroDouble(void* a, int n);
void vut_zeroLongL(void* a, int64_t n);
void vut_zeroFloatL(void* a, int64_t n);
void vut_zeroDoubleL(void* a, int64_t n);

/* Element size of a data-type code; other codes leave *size unchanged. */
void vut_sizeofType(int type, int* size);
/* Zeroes n elements of types 1, 2, 3, 4, 6, 7 and 14; other codes do nothing. */
void vut_zeroType(void* a, int64_t n, int type);

/* Byte order: reverse every complete 4- or 8-byte group of len bytes. */
void vut_swapInt(void* buf, int64_t len);
void vut_swapDouble(void* buf, int64_t len);
/* Source and destination may be the same array. */
void vut_reverseInt(const int* src, int* dst, int n);
/* 1: little-endian, the only kind this system runs on. */
void vut_byteOrder(int* code);
int vut_isNanInfDouble(const double* value);
int vut_isNanInfFloat(const float* value);
/* Swap decision for one sample read from a file: 1 swap, 0 machine order,
   -1 undecided. */
int vut_swapTestInt(const int* value);
int vut_swapTestFloat(const float* value);
int vut_swapTestDouble(const double* value);

/* Bits (n at most 32) and decimal digit codes (digit d sets flag d-1). */
void vut_unpackBits(int n, int word, int* flags);
void vut_packBits(int n, const int* flags, int* word);
void vut_decodeDigits(int n, int code, int* flags);
void vut_encodeDigits(int n, const int* flags, int* code);
void vut_digitsToBits(int complement, int n, int code, int* word);

/* Streams with 64-bit positions. */
FILE* vut_fopen(const char* path, const char* mode);
int vut_fseek(FILE* stream, int64_t offset, int origin);
int64_t vut_ftell(FILE* stream);

/* Odd slot count the int-keyed hash containers grow to. */
void vsy_HashNewSize(int n, int* size);

#endif
