// The reading rules shared by the value kinds' text forms. Blank: empty or
// only blanks, tabs, carriage returns and line feeds. Words: separated by
// blanks, tabs or commas. Numbers that are not finite, or do not fit a
// float, are never taken: they would slip through every limit test.
#ifndef NGPROPVALTEXT_H
#define NGPROPVALTEXT_H

#include "XJOString.h"

#include <vector>

namespace NGPropValText
{
enum
{
    kNotNumber = 0,
    kNumber = 1,
    kNotFinite = 2
};

bool IsBlank(const XJString& text);
bool IsSpace(char c);
// As sscanf " %d ": white space, a sign and digits; the rest is ignored.
// False without digits. Numbers beyond the int range are clamped to it.
bool ReadInt(const char* text, int* value, const char** end = nullptr);
// A float word as strtod reads it, with only white space after it.
int ReadFloatWord(const char* text, float* value);
// As sscanf " %f %f ...": up to n numbers in a row. The count read; a
// number that is not finite stops the reading and sets notFinite.
int ReadFloats(const char* text, float* values, int n, bool* notFinite);
// As sscanf " %d %d ...": up to n integers in a row; the count read.
int ReadInts(const char* text, int* values, int n);
std::vector<XJString> SplitWords(const XJString& text);
// 1 for a word that begins with 1, T, t, Y or y; 0 for 0, F, f, N or n;
// -1 otherwise.
int ReadFlag(const XJString& word);
} // namespace NGPropValText

#endif
