/* vut_number.h - number formatting and scanning of the reading kit.
 *
 * Real numbers for fixed-width deck fields (8 or 16 columns and others),
 * display texts under a format code, diagnostic matrix printers, and the
 * scanners that classify a token as integer, real or not a number
 * (exponents may be written with D, as solver decks do).
 *
 * Styles: 0 keeps trailing zeros, any other strips them, and 2 also gives
 * an empty text for an exact zero.
 */
#ifndef VUT_NUMBER_H
#define VUT_NUMBER_H

/* Fixed-point text of at most min(width, 16) characters; *failed is set
   when the value needs an exponent or its integer part does not fit. */
void vut_formatFixed(int width, int style, char* text, int* failed, double value);
/* Exponent text of exactly width characters (sign position included; the
   mantissa holds at most 18 of them). Empty when the width cannot hold a
   sign position, a digit and the exponent. */
void vut_formatNumber(int width, int expdigits, int upper, int style, char* text, double value);
/* The shorter of the two forms for a field of width characters. */
void vut_formatField(int width, int upper, int style, char* text, double value);
/* Display texts of at most 15 characters (text holds 16 bytes). */
void vut_formatValueShort(int format, char* text, float value);
void vut_formatValueLong(int format, char* text, float value);

/* Row-by-row values; the first three print to standard output, the double
   and symmetric printers to the kit's error output stream. */
void vut_printIntMatrix(const int* values, int columns, int rows, const char* title);
void vut_printFloatMatrix(const float* values, int columns, int rows, const char* title);
void vut_printComplexMatrix(const float* values, int columns, int rows, const char* title);
void vut_printDoubleMatrix(const double* values, int columns, int rows, const char* title);
/* Lower triangle stored row by row (row i holds i+1 values). */
void vut_printSymMatrix(const double* values, int n, const char* title);

/* Kinds: 0 empty, 1 integer, 3 not a number (or refused), 4 real. */
void vut_numScan(const char* text, int refuse, int* kind, int* ivalue, double* dvalue);
/* Kinds: 0 not a number, 1 integer, 2 real. */
void vut_parseNumber(const char* text, int* kind, int* ivalue, float* fvalue);
void vut_isInteger(const char* text, int* flag);
/* Unsigned digit run at *position; a 13th digit gives 0 and advances 12. */
void vut_scanInt(const char* text, int* position, int* value);
/* D to E in place. */
void vut_exponentDtoE(char* text);

#endif
