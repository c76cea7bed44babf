/* vut_string.h - string utilities of the reading kit.
 *
 * Solver files keep names in blank-padded fixed-width fields; these convert
 * between such fields and terminated strings, trim, compare without regard
 * to case and convert between UTF-8 and wide characters. Nothing here
 * allocates or reports; every output buffer is the caller's.
 */
#ifndef VUT_STRING_H
#define VUT_STRING_H

#include <stdio.h>
#include <wchar.h>

/* At most size-1 characters, always terminated within size bytes. */
void vut_copyString(const char* src, char* dst, int size);
/* Up to n characters, stopping after the terminator; dst[n] is set to 0. */
void vut_copyStringN(const char* src, int n, char* dst);
/* n-character field without its trailing blanks; dst holds n+1 bytes. */
void vut_copyTrimRight(const char* field, int n, char* dst);
/* n-character field (or up to its terminator) without leading and trailing
   blanks; an all-blank field is copied whole. */
void vut_copyTrim(const char* field, char* dst, int n);
/* n blanks, then the text's first characters; no terminator. */
void vut_copyBlankPad(const char* text, int n, char* dst);
/* The text without blanks, its words abbreviated to fit n characters. */
void vut_copyShorten(const char* text, int n, char* dst);
/* As vut_copyStringN, delete characters (127) shown as underscores. */
void vut_copyPrintable(const char* src, int n, char* dst);
void vut_printPrintable(const char* text);
void vut_fprintPrintable(FILE* stream, const char* text);
void vut_copyCharToInt(const char* src, int n, int* dst);
void vut_copyIntToChar(const int* src, int n, char* dst);
/* The path cut at its last point. */
void vut_stripExtension(const char* path, char* dst);

/* Removes trailing blanks, carriage returns and line feeds. */
void vut_trimRight(char* text);
/* Removes trailing blanks and terminators of an n-character field and
   terminates it at the new end (n+1 bytes). */
void vut_trimField(char* field, int n);
void vut_lenTrim(const char* text, int* length);
void vut_lenLead(const char* text, int* position);
/* n blanks and a terminator. */
void vut_blankString(char* buffer, int n);
void vut_toLower(char* text);
void vut_toUpper(char* text);
void vut_replaceChar(char* text, char oldchar, char newchar);
void vut_countBlankLower(const char* text, int* count);

/* 0 when equal ignoring case, else 1. */
int vut_equalNoCase(const char* a, const char* b);
/* 1 when the first n characters of text equal those of name ignoring case
   (or both end earlier together); an empty text matches no non-empty name. */
int vut_strncmpNoCase(const char* name, const char* text, int n);
/* First occurrence, -1 when absent; the terminator is found at the length. */
void vut_strIndex(const char* text, char c, int* position);
/* Start of the second word, NULL when a line end follows the first blank
   or nothing does. */
const char* vut_nextWord(const char* text);

/* UTF-8 (the up to six-byte forms) and 32-bit wide characters. */
int vut_utf8Length(const char* text);
int vut_utf8Decode(const char* text, wchar_t* out, int capacity);
int vut_utf8Encode(const wchar_t* text, char* out, int size);

#endif
