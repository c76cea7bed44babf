// Number conversion of text data lines without sscanf. Each reader takes
// the plain decimal forms that make up nearly every data line and gives
// exactly what sscanf (or strtoll) gives for them; for anything else
// (hexadecimal, inf and nan, a value out of range, a number run into other
// characters, more digits than an int surely holds) it answers "unsure"
// and the caller converts the line the slow way, so that every file reads
// as it always has.
#ifndef XJONUMBERSCAN_H
#define XJONUMBERSCAN_H

#include <charconv>
#include <climits>
#include <system_error>

namespace XJNumberScan
{
enum ScanResult
{
    kScanStored, // value converted and stored
    kScanEnd,    // nothing but white space left: sscanf stops here
    kScanUnsure  // the caller must use sscanf
};

// White space as sscanf skips it in the C locale.
inline bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One "%f" (or "%g") conversion of sscanf on the text from p to end;
// p moves past the number when it is stored.
inline ScanResult ScanFloat(const char*& p, const char* end, float* pValue)
{
    const char* q = p;
    while (q < end && IsScanSpace(*q))
        ++q;
    if (q >= end)
        return kScanEnd;
    // from_chars takes a minus but no plus.
    const char* start = q;
    if (*start == '+')
        ++start;
    const char* mantissa = start < end && *start == '-' && start == q ? start + 1 : start;
    if (mantissa >= end)
        return kScanUnsure;
    if (!IsDigit(*mantissa) && !(*mantissa == '.' && mantissa + 1 < end && IsDigit(mantissa[1])))
        return kScanUnsure;
    float value = 0.0f;
    const std::from_chars_result r = std::from_chars(start, end, value, std::chars_format::general);
    if (r.ec != std::errc() || (r.ptr < end && !IsScanSpace(*r.ptr)))
        return kScanUnsure;
    *pValue = value;
    p = r.ptr;
    return kScanStored;
}

// One "%d" conversion of sscanf, for values of at most nine digits.
inline ScanResult ScanInt(const char*& p, const char* end, int* pValue)
{
    const char* q = p;
    while (q < end && IsScanSpace(*q))
        ++q;
    if (q >= end)
        return kScanEnd;
    bool negative = false;
    if (*q == '+' || *q == '-')
    {
        negative = *q == '-';
        ++q;
    }
    int digits = 0;
    int value = 0;
    while (q < end && IsDigit(*q))
    {
        if (++digits > 9)
            return kScanUnsure;
        value = value * 10 + (*q - '0');
        ++q;
    }
    if (digits == 0 || (q < end && !IsScanSpace(*q)))
        return kScanUnsure;
    *pValue = negative ? -value : value;
    p = q;
    return kScanStored;
}

// A line read as sscanf reads it with "%d %f %f ..." (the "%d" only when
// pID is given, then count times "%f"): values the line has no number for
// keep what they held. False when the caller must call sscanf; the values
// may then be partly written.
inline bool ScanFloats(const char* p, const char* end, int* pID, float* pValues, int count)
{
    if (pID)
    {
        const ScanResult r = ScanInt(p, end, pID);
        if (r != kScanStored)
            return r == kScanEnd;
    }
    for (int k = 0; k < count; ++k)
    {
        const ScanResult r = ScanFloat(p, end, pValues + k);
        if (r != kScanStored)
            return r == kScanEnd;
    }
    return true;
}

// The same with "%d %d ...": count integer conversions.
inline bool ScanInts(const char* p, const char* end, int* pValues, int count)
{
    for (int k = 0; k < count; ++k)
    {
        const ScanResult r = ScanInt(p, end, pValues + k);
        if (r != kScanStored)
            return r == kScanEnd;
    }
    return true;
}

// A decimal integer as strtoll reads it at p, when it is no more than 18
// digits with an optional sign: stores it and the end of the digits and
// answers true. False for anything strtoll itself must look at.
inline bool ParseDecimal(const char* p, long long* pValue, const char** pEnd)
{
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-')
    {
        negative = *q == '-';
        ++q;
    }
    if (!IsDigit(*q))
        return false;
    long long value = 0;
    int digits = 0;
    while (IsDigit(*q))
    {
        if (++digits > 18)
            return false;
        value = value * 10 + (*q - '0');
        ++q;
    }
    *pValue = negative ? -value : value;
    *pEnd = q;
    return true;
}
} // namespace XJNumberScan

#endif
