// Free helpers shared by several engine subsystems: user ids to indices,
// string hashes, text in the locale's multibyte form and in UTF-16, the
// machine's byte order and lists of integers and ranges. None keeps state.
#ifndef XJOUTILS_H
#define XJOUTILS_H

#include "XJOString.h"

class XJIntArray;

// Replaces each user id in values by its index in ids; sortIndex orders
// ids ascending. Stops with false at the first id that does not exist.
bool XJConvertIDsToIndices(const int* ids, const int* sortIndex, int idCount, int* values,
                           int valueCount);
bool XJMakeSortIndex(const int* ids, int* sortIndex, int count);

unsigned XJHashString(const char* text, int length);
unsigned XJHashString(const XJString& s);

// New buffers (delete[] by the caller); length counts the terminating NUL,
// byteCount the bytes; -1 with a null result on failure.
char* XJStringToMultiByte(const XJString& s, int* length);
XJString XJStringFromMultiByte(const char* text, int length);
unsigned char* XJStringToUTF16(const XJString& s, int* byteCount);
XJString XJStringFromUTF16(const unsigned char* data, int count);

constexpr bool XJIsBigEndian() { return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__; }
constexpr bool XJIsLittleEndian() { return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__; }

// "1,3,5-7" gives 1, 3, 5, 6, 7 without repeats; values is left unchanged
// when the text does not read.
bool XJParseIntList(const XJString& text, XJIntArray* values);

#endif
