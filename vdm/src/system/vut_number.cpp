#include "vut_number.h"

#include "vut_err.h"

#include <ctype.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>

namespace vut_numberimpl
{
/* Float-to-int conversions that stay defined for NaN and huge values. */
inline int truncToInt(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return (int)v;
}

inline void stripTrailingZeros(char* text, size_t keep)
{
    size_t len = strlen(text);
    while (len > keep && text[len - 1] == '0')
        len--;
    text[len] = '\0';
}

inline void nonFinite(int width, int upper, char* text, double value)
{
    /* Keeps the sign position of the exponent form. */
    const char* word = value != value ? (upper ? " NAN" : " nan")
                                      : (value < 0 ? (upper ? "-INF" : "-inf") : (upper ? " INF" : " inf"));
    if (width <= 0)
    {
        text[0] = '\0';
        return;
    }
    snprintf(text, (size_t)width + 1, "%s", word);
}

/* Removes the zeros that end the fraction (before an exponent when there is
   one), keeping at least one digit after the point. */
inline void stripFractionZeros(char* text)
{
    char* point = strchr(text, '.');
    if (!point)
        return;
    char* end = point + 1;
    while (isdigit((unsigned char)*end))
        end++;
    char* cut = end;
    while (cut > point + 2 && cut[-1] == '0')
        cut--;
    if (cut < end)
        memmove(cut, end, strlen(end) + 1);
}

/* Leaves one blank where a minus sign would stand, or starts at the sign. */
inline const char* trimLeadingBlanks(const char* text)
{
    int k = 0;
    while (k < 12 && text[k] == ' ')
        k++;
    if (k == 0 || k >= 12)
        return text;
    if (text[k] == '-')
        return text + k;
    return text + k - 1;
}

void formatValue(int format, bool shortForm, char* text, float value)
{
    char buffer[128];
    double v = value;
    buffer[0] = '\0';
    switch (format)
    {
    case 0:
        snprintf(buffer, sizeof(buffer), shortForm ? "%#12.3e" : "%#12.5e", v);
        break;
    case 1:
        snprintf(buffer, sizeof(buffer), shortForm ? "%#12.3f" : "%#12.5f", v);
        break;
    case 2:
        snprintf(buffer, sizeof(buffer), "%12d", truncToInt(v));
        break;
    case 3:
        snprintf(buffer, sizeof(buffer), shortForm ? "%#12.3g" : "%#8.4g", v);
        break;
    case 5:
        vut_formatNumber(12, 2, 0, 0, buffer, v);
        break;
    case 6:
        vut_formatNumber(12, 3, 0, 0, buffer, v);
        break;
    case 7:
        snprintf(buffer, sizeof(buffer), "%#12.5g", v);
        break;
    case 8:
        snprintf(buffer, sizeof(buffer), shortForm ? "%-12.3f" : "%-12.2f", v);
        if (!shortForm)
        {
            size_t len = strlen(buffer);
            while (len > 0 && buffer[len - 1] == ' ')
                buffer[--len] = '\0';
        }
        break;
    default:
        text[0] = '\0';
        return;
    }
    if (shortForm)
    {
        if (value == 0.0f)
            strcpy(buffer, format == 2 ? "0" : "0.0");
        stripFractionZeros(buffer);
    }
    const char* start = trimLeadingBlanks(buffer);
    size_t len = strnlen(start, 15);
    memcpy(text, start, len);
    text[len] = '\0';
}

/* Appends to the scan copy; false when it would not fit. */
inline bool appendScan(char* buffer, int* len, const char* what)
{
    size_t add = strlen(what);
    if ((size_t)*len + add > 127)
        return false;
    memcpy(buffer + *len, what, add);
    *len += (int)add;
    buffer[*len] = '\0';
    return true;
}
} // namespace vut_numberimpl

void vut_formatFixed(int width, int style, char* text, int* failed, double value)
{
    *failed = 0;
    text[0] = '\0';
    int n = width < 16 ? width : 16;
    if (value == 0.0)
    {
        if (style != 2 && n > 0)
            snprintf(text, (size_t)n + 1, "%s", "0.");
        else if (n <= 0)
            *failed = 1;
        return;
    }
    if (!isfinite(value))
    {
        *failed = 1;
        return;
    }
    double b = log10(fabs(value));
    if (b < -4.0 || b > 10.0)
    {
        *failed = 1;
        return;
    }
    int d = 15 - (int)trunc(b + 0.5);
    char format[32];
    char buffer[64];
    snprintf(format, sizeof(format), "%s%d.%df", "%", d, d);
    snprintf(buffer, sizeof(buffer), format, value);

    if (n <= 0)
    {
        *failed = 1;
        return;
    }
    if (buffer[0] != '.')
    {
        /* The integer part must leave the point inside the field. */
        const char* point = strchr(buffer, '.');
        int at = point ? (int)(point - buffer) : -1;
        if (at < 1 || at > n - 1)
        {
            *failed = 1;
            return;
        }
    }
    if (fabs(value) < 1.0)
    {
        if (buffer[0] == '0' && buffer[1] == '.')
            memmove(buffer, buffer + 1, strlen(buffer));
        else if (buffer[0] == '-' && buffer[1] == '0' && buffer[2] == '.')
            memmove(buffer + 1, buffer + 2, strlen(buffer + 1));
    }
    if ((int)strlen(buffer) > n)
        buffer[n] = '\0';
    if (style != 0)
        vut_numberimpl::stripTrailingZeros(buffer, 1);
    strcpy(text, buffer);
}

void vut_formatNumber(int width, int expdigits, int upper, int style, char* text, double value)
{
    text[0] = '\0';
    if (style == 2 && value == 0.0)
        return;
    if (!isfinite(value))
    {
        vut_numberimpl::nonFinite(width, upper, text, value);
        return;
    }
    /* the text of "%23.15E" from its sign position on: std::to_chars rounds
       the fifteen decimals exactly as printf does, without a format to parse */
    char buffer[64];
    buffer[0] = signbit(value) ? '-' : ' ';
    std::to_chars_result r = std::to_chars(buffer + 1, buffer + sizeof(buffer) - 1, fabs(value),
                                           std::chars_format::scientific, 15);
    *r.ptr = '\0';
    char* e = strchr(buffer, 'e');
    if (e)
        *e = 'E';
    if (!e || e - buffer < 18)
        return;
    /* Sign position, digit, point and 15 decimals. */
    const char* mantissa = e - 18;
    char expsign = e[1];
    const char* digits = e + 2;
    if (strlen(digits) == 2 && expdigits < 2 && digits[0] == '0')
        digits++;
    int ndigits = (int)strlen(digits);
    if (expdigits > width)
        expdigits = width;
    int explen = expdigits > ndigits ? expdigits : ndigits;

    /* A field that cannot hold a sign position, a digit and the exponent
       gets no text rather than one longer than the field. */
    int m = width - 2 - explen;
    if (m < 2)
        return;
    if (m > 18)
        m = 18;
    char result[128];
    memcpy(result, mantissa, (size_t)m);
    result[m] = '\0';
    if (style != 0)
        vut_numberimpl::stripTrailingZeros(result, 4);
    int len = (int)strlen(result);
    result[len++] = upper ? 'E' : 'e';
    result[len++] = expsign;
    for (int k = ndigits; k < explen; k++)
        result[len++] = '0';
    strcpy(result + len, digits);
    strcpy(text, result);
}

void vut_formatField(int width, int upper, int style, char* text, double value)
{
    char fixed[64];
    char expo[128];
    int failed = 0;
    vut_formatFixed(width, style, fixed, &failed, value);
    if (style == 0 && !failed)
    {
        strcpy(text, fixed);
        return;
    }
    vut_formatNumber(value >= 0.0 ? width + 1 : width, 0, upper, style, expo, value);
    bool useFixed = !failed && (expo[0] == '\0' || strlen(fixed) < strlen(expo));
    if (useFixed)
        strcpy(text, fixed);
    else if (value >= 0.0 && expo[0] == ' ')
        strcpy(text, expo + 1);
    else
        strcpy(text, expo);
}

void vut_formatValueShort(int format, char* text, float value)
{
    vut_numberimpl::formatValue(format, true, text, value);
}

void vut_formatValueLong(int format, char* text, float value)
{
    vut_numberimpl::formatValue(format, false, text, value);
}

void vut_printIntMatrix(const int* values, int columns, int rows, const char* title)
{
    if (title)
        printf("%s\n", title);
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < columns; c++)
            printf(" %10d", values[(int64_t)r * columns + c]);
        printf("\n");
    }
}

void vut_printFloatMatrix(const float* values, int columns, int rows, const char* title)
{
    if (title)
        printf("%s\n", title);
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < columns; c++)
            printf(" %10e", values[(int64_t)r * columns + c]);
        printf("\n");
    }
}

void vut_printComplexMatrix(const float* values, int columns, int rows, const char* title)
{
    if (title)
        printf("%s\n", title);
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < columns; c++)
        {
            const float* z = values + 2 * ((int64_t)r * columns + c);
            printf(" %10e %10e ", z[0], z[1]);
        }
        printf("\n");
    }
}

void vut_printDoubleMatrix(const double* values, int columns, int rows, const char* title)
{
    FILE* out = vut_getErrorFile();
    if (title)
        fprintf(out, "%s\n", title);
    const char* format = columns > 3 ? " %12.5e" : " %25.16e";
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < columns; c++)
            fprintf(out, format, values[(int64_t)r * columns + c]);
        fprintf(out, "\n");
    }
    fflush(out);
}

void vut_printSymMatrix(const double* values, int n, const char* title)
{
    FILE* out = vut_getErrorFile();
    if (title)
        fprintf(out, "%s\n", title);
    int64_t k = 0;
    for (int i = 0; i < n; i++)
    {
        for (int j = 0; j <= i; j++)
            fprintf(out, " %12.5e", values[k++]);
        fprintf(out, "\n");
    }
    fflush(out);
}

void vut_numScan(const char* text, int refuse, int* kind, int* ivalue, double* dvalue)
{
    using vut_numberimpl::appendScan;
    if (refuse)
    {
        *kind = 3;
        return;
    }
    if (!text[0])
    {
        *kind = 0;
        return;
    }
    /* state: 0 nothing yet, 1 integer digits, 2 after the point,
       3 after the exponent letter, 4 in the exponent */
    char copy[128];
    int len = 0;
    int state = 0;
    copy[0] = '\0';
    for (int i = 0; text[i] && text[i] != ' '; i++)
    {
        char c = text[i];
        char one[2] = {c, '\0'};
        bool ok = true;
        if (isdigit((unsigned char)c))
        {
            if (state == 0)
            {
                ok = appendScan(copy, &len, one);
                state = 1;
            }
            else if (state == 3)
            {
                ok = appendScan(copy, &len, "+") && appendScan(copy, &len, one);
                state = 4;
            }
            else
                ok = appendScan(copy, &len, one);
        }
        else if (c == '.')
        {
            if (state == 0)
                ok = appendScan(copy, &len, "0.");
            else if (state == 1)
                ok = appendScan(copy, &len, ".");
            else
                ok = false;
            state = 2;
        }
        else if (c == 'D' || c == 'd' || c == 'E' || c == 'e')
        {
            if (state == 1)
                ok = appendScan(copy, &len, ".e");
            else if (state == 2)
                ok = appendScan(copy, &len, "e");
            else
                ok = false;
            state = 3;
        }
        else if (c == '+')
        {
            if (i == 0)
                continue;
            if (state == 3)
                ok = appendScan(copy, &len, "+");
            else
                ok = false;
            state = 4;
        }
        else if (c == '-')
        {
            if (i == 0)
                ok = appendScan(copy, &len, "-");
            else if (state == 3)
            {
                ok = appendScan(copy, &len, "-");
                state = 4;
            }
            else
                ok = false;
        }
        else
            ok = false;
        if (!ok)
        {
            *kind = 3;
            return;
        }
    }

    switch (state)
    {
    case 1:
    {
        /* strtoll saturates where a 64-bit scanf would overflow. */
        long long v = strtoll(copy, NULL, 10);
        *kind = 1;
        *ivalue = (int)(uint32_t)(uint64_t)v;
        *dvalue = (double)v;
        break;
    }
    case 2:
    case 4:
        *kind = 4;
        *dvalue = strtod(copy, NULL);
        *ivalue = 0;
        break;
    case 3:
        *kind = 3;
        *ivalue = 0;
        *dvalue = 0.0;
        break;
    default:
        break;
    }
}

void vut_parseNumber(const char* text, int* kind, int* ivalue, float* fvalue)
{
    char c0 = text[0];
    if (!(isdigit((unsigned char)c0) || c0 == '+' || c0 == '-' || c0 == '.'))
    {
        *kind = 0;
        return;
    }
    int k = c0 == '.' ? 2 : 1;
    for (const char* p = text; *p; p++)
    {
        char c = *p;
        if (c == '.' || c == 'e' || c == 'E')
            k = 2;
        else if (!(isdigit((unsigned char)c) || c == '+' || c == '-'))
        {
            double d = strtod(text, NULL);
            *fvalue = (float)d;
            *ivalue = vut_numberimpl::truncToInt(d);
            *kind = 0;
            return;
        }
    }
    if (k == 1)
    {
        long v = strtol(text, NULL, 10);
        *ivalue = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
        *fvalue = (float)*ivalue;
    }
    else
    {
        double d = strtod(text, NULL);
        *fvalue = (float)d;
        *ivalue = vut_numberimpl::truncToInt(d);
    }
    *kind = k;
}

void vut_isInteger(const char* text, int* flag)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        p++;
    if (!isdigit((unsigned char)*p))
    {
        *flag = 0;
        return;
    }
    while (isdigit((unsigned char)*p))
        p++;
    *flag = (*p == '\0' || *p == '\r') ? 1 : 0;
}

void vut_scanInt(const char* text, int* position, int* value)
{
    const char* p = text + *position;
    int n = 0;
    while (n < 13 && isdigit((unsigned char)p[n]))
        n++;
    if (n == 13)
    {
        *value = 0;
        *position += 12;
        return;
    }
    /* Twelve digits can exceed an int: those saturate instead of wrapping. */
    int64_t v = 0;
    for (int k = 0; k < n; k++)
        v = v * 10 + (p[k] - '0');
    *value = v > INT_MAX ? INT_MAX : (int)v;
    *position += n;
}

void vut_exponentDtoE(char* text)
{
    for (char* p = text; *p; p++)
    {
        if (*p == 'D')
            *p = 'E';
    }
}
