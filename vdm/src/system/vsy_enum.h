/* vsy_enum.h - enumeration names, kit version text and kit file header.
 *
 * Categories 0 to 25 of readable names for the kit's enumerations (colours,
 * positions, entity types, markers, element feature classes, degrees of
 * freedom, boundary-zone kinds, feature-id names and others); the kit
 * version 447; and the three-integer header 7946, value, 447 that starts
 * the kit's export files, either as a text line or as 12 bytes.
 */
#ifndef VSY_ENUM_H
#define VSY_ENUM_H

#include <stdio.h>

/* 0 for a category outside 0 to 25. */
void vut_enumCount(int category, int* count);
/* NULL for a category or index out of range. Category 19 counts from 1;
   categories 16, 17 and 20 give their one name for any index. */
const char* vut_enumName(int category, int index);
/* Index of the first name of category 2 or 24 that begins with the text
   (ignoring case), else the number the text begins with, else 900000000. */
void vut_enumValue(int category, const char* text, int* value);
/* Red, green and blue of colours 0 to 15 with flag 0; flag 1 and the colour
   untouched for any other index. */
void vut_enumColor(int index, float color[3], int* flag);

/* "ZID 447 <date> <time>", at most 27 characters. */
void vut_versionText(char* text);
/* Mode -1: the text line "7946 value 447"; any other mode: 12 bytes in
   machine order. */
void vut_writeHeader(FILE* stream, int mode, int value);
/* Kind -1 text, -2 12-byte (swapped 1 when the bytes are reversed), 0 not a
   kit export file (value and version untouched, stream back where it was). */
void vut_readHeader(FILE* stream, int* kind, int* swapped, int* value, int* version);

#endif
