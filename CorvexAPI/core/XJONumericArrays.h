// The numeric members of the typed-array family: result values, times,
// weights and colour indices. A float item above 2.99e38 is undefined (and
// written as FLT_MAX), a double above 1e308; statistics and scalings skip
// undefined items, the plain storage operations do not.
#ifndef XJONUMERICARRAYS_H
#define XJONUMERICARRAYS_H

#include "XJOArray.h"
#include "XJOValueTypes.h"

class XJDoubleArray;

extern template class XJTypedArray<float>;
extern template class XJTypedArray<double>;
extern template class XJTypedArray<uint16_t>;
extern template class XJTypedArray<uint32_t>;

class XJFloatArray : public XJTypedArray<float>
{
public:
    XJFloatArray() {}
    XJFloatArray(const XJFloatArray& other) : XJTypedArray<float>() { *this = other; }
    ~XJFloatArray() override {}

    XJFloatArray& operator=(const XJFloatArray& src);
    // Items equal within the float tolerance.
    bool operator==(const XJFloatArray& other) const;

    bool AddGrow(const XJFloatArray& other);
    bool Insert(int i, const XJFloatArray& other);
    bool Insert(int i, float v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJFloatArray& other);
    void AppendNoGrow(const float* values, int n);

    void Fill(float v) { FillItems(v); }
    void SetZero() { SetZeroItems(); }
    void FillRange(int start, int n, float v) { FillRangeItems(start, n, v); }
    bool SetData(const float* src, int n, int start = 0) { return SetDataItems(src, n, start); }
    bool SetData(const XJFloatArray& src, int n = -1, int destStart = 0, int srcStart = 0);
    bool SetData(const XJDoubleArray& src, int n = -1, int destStart = 0, int srcStart = 0);

    // NaN items order last.
    bool IsSorted() const;
    void Sort(bool checkFirst);
    // New buffer of allocated-count ints (delete[] by the caller) whose first
    // item-count entries order the items; null for an empty array.
    int* GetSortedIndices(bool checkFirst) const;
    bool GetSortedIndices(XJIntArray& out, bool checkFirst) const;

    int Find(float x) const;
    // Exact bisection over lo..hi (hi -1 the last item); unless exact, the
    // neighbours of the insertion position are tried within the tolerance.
    int FindSorted(bool exact, int lo, int hi, int* pos, float x) const;
    // Where x lies on an ascending array: the bracketing items and the
    // fraction between them.
    bool GetInterpolationPosition(float x, int* lower, int* upper, float* t) const;

    bool GetMinMax(float* min, float* max, int start = 0, int n = -1) const;
    XJFloatRangeIds GetRange() const;
    float Sum(int start = 0, int n = -1) const;
    float Average(int start = 0, int n = -1) const;
    void AddToAll(float d);
    void Scale(float f);
    void ScaleOffset(float f, float o);
    bool Interpolate(const XJFloatArray& a, const XJFloatArray& b, float t);
    // format: a printf format for one double.
    void Dump(const XJString& separator, const XJString& format) const;
};

class XJDoubleArray : public XJTypedArray<double>
{
public:
    XJDoubleArray() {}
    XJDoubleArray(const XJDoubleArray& other) : XJTypedArray<double>() { *this = other; }
    ~XJDoubleArray() override {}

    XJDoubleArray& operator=(const XJDoubleArray& src);
    bool operator==(const XJDoubleArray& other) const;

    bool AddGrow(const XJDoubleArray& other);
    bool Insert(int i, const XJDoubleArray& other);
    bool Insert(int i, double v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJDoubleArray& other);
    void AppendNoGrow(const double* values, int n);

    void Fill(double v) { FillItems(v); }
    bool SetData(const double* src, int n, int start = 0) { return SetDataItems(src, n, start); }
    bool SetData(const XJDoubleArray& src, int n = -1, int destStart = 0, int srcStart = 0);
    bool SetData(const XJFloatArray& src, int n = -1, int destStart = 0, int srcStart = 0);

    double* GetPtr(int i) { return m_pData + i; }
    const double* GetPtr(int i) const { return m_pData + i; }

    int Find(double x) const;
    int FindSorted(bool exact, int lo, int hi, int* pos, double x) const;
    bool GetInterpolationPosition(double x, int* lower, int* upper, double* t) const;

    bool GetMinMax(double* min, double* max, int start = 0, int n = -1) const;
    // The extreme item and its first index; FLT_MAX and -1 when empty.
    double GetMin(int* index) const;
    double GetMax(int* index) const;
    double Sum(int start = 0, int n = -1) const;
    void Scale(double f);

    void Sort(bool checkFirst);
    bool IsSorted() const;
    int* GetSortedIndices() const;
};

class XJUshortArray : public XJTypedArray<uint16_t>
{
public:
    XJUshortArray() {}
    XJUshortArray(const XJUshortArray& other) : XJTypedArray<uint16_t>() { *this = other; }
    ~XJUshortArray() override {}

    XJUshortArray& operator=(const XJUshortArray& src);
    bool operator==(const XJUshortArray& other) const { return EqualItems(other); }

    bool AddGrow(const XJUshortArray& other);
    bool Insert(int i, const XJUshortArray& other);
    bool Insert(int i, uint16_t v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJUshortArray& other);
    void AppendNoGrow(const uint16_t* values, int n);

    void Fill(uint16_t v) { FillItems(v); }
    void SetZero() { SetZeroItems(); }
    bool SetData(const uint16_t* src, int n, int start = 0) { return SetDataItems(src, n, start); }

    // a + round-half-up of (b - a) t, the difference signed.
    bool Interpolate(const XJUshortArray& a, const XJUshortArray& b, float t);
};

class XJUintArray : public XJTypedArray<uint32_t>
{
public:
    XJUintArray() {}
    XJUintArray(const XJUintArray& other) : XJTypedArray<uint32_t>() { *this = other; }
    ~XJUintArray() override {}

    XJUintArray& operator=(const XJUintArray& src);
    bool operator==(const XJUintArray& other) const { return EqualItems(other); }

    bool AddGrow(const XJUintArray& other);
    bool Insert(int i, const XJUintArray& other);
    bool Insert(int i, uint32_t v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJUintArray& other);
    void AppendNoGrow(const uint32_t* values, int n);

    void Fill(uint32_t v) { FillItems(v); }
    void SetZero() { SetZeroItems(); }
    bool SetData(const uint32_t* src, int n, int start = 0) { return SetDataItems(src, n, start); }

    bool Interpolate(const XJUintArray& a, const XJUintArray& b, float t);
};

#endif
