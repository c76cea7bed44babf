// The geometric members of the typed-array family: node coordinates,
// displacements and vector results (XJVectorArray, XJVectorDArray) and
// per-part transformations (XJMatrix4Array). An XJVector item with a
// component above 2.99e38 is undefined (written as FLT_MAX in all three),
// an XJVectorD item one with a component above 1e308.
#ifndef XJOVECTORARRAYS_H
#define XJOVECTORARRAYS_H

#include "XJOArray.h"
#include "XJOGeometryMath.h"

class XJFloatArray;
class XJVectorDArray;

extern template class XJTypedArray<XJVector>;
extern template class XJTypedArray<XJVectorD>;
extern template class XJTypedArray<XJMatrix4>;

class XJVectorArray : public XJTypedArray<XJVector>
{
public:
    XJVectorArray() {}
    // An array holding v.
    explicit XJVectorArray(const XJVector& v) { SetGrow(0, v); }
    XJVectorArray(const XJVectorArray& other) : XJTypedArray<XJVector>() { *this = other; }
    ~XJVectorArray() override {}

    // Keeps this array's own grow step.
    XJVectorArray& operator=(const XJVectorArray& src);
    bool operator==(const XJVectorArray& other) const { return EqualItems(other); }

    bool AddGrow(const XJVectorArray& other);
    bool AddGrow(const XJVector* src, int n);
    bool Insert(int i, const XJVectorArray& other);
    bool Insert(int i, const XJVector& v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJVectorArray& other);
    void AppendNoGrow(const XJVector* src, int n);
    void Fill(const XJVector& v) { FillItems(v); }
    void SetZero() { SetZeroItems(); }
    void Reverse() { ReverseItems(0, m_iNumItems - 1); }

    // Writes item i; no growth, no range test.
    void Set(int i, float x, float y, float z) { m_pData[i].Set(x, y, z); }

    bool SetData(const XJVector* src, int n, int start = 0) { return SetDataItems(src, n, start); }
    bool SetData(const XJVectorArray& src, int n = -1, int destStart = 0, int srcStart = 0);
    bool SetData(const XJVectorDArray& src, int n = -1, int destStart = 0, int srcStart = 0);
    // n vectors given as consecutive x, y, z values.
    bool SetData(const float* xyz, int n, int start = 0);
    bool SetData(const double* xyz, int n, int start = 0);
    // Copies floats into one component (0 x, 1 y, 2 z) of existing items;
    // never grows.
    void SetComponent(int component, const XJFloatArray& values, int n, int destStart,
                      int srcStart);

    int Find(const XJVector& v, bool exact, int start = 0) const;
    int FindUndefined(int start = 0) const;
    // New buffer of allocated-count ints (delete[] by the caller) ordering
    // the items by the components in the given order (null: x, y, z).
    int* GetSortedIndices(const int* order) const;

    // These leave undefined items alone.
    void AddToAll(float dx, float dy, float dz);
    void ScaleComponents(float sx, float sy, float sz);
    void Scale(float s);
    XJVector Sum(int start = 0, int n = -1) const;
    XJVector Average(int start = 0, int n = -1) const;

    // start..start+n-1, n < 1 meaning to the last item.
    void TransformPoints(const XJMatrix4& m, int start = 0, int n = -1);
    void TransformVectors(const XJMatrix4& m, int start = 0, int n = -1);

    // Points along the polyline at the given spacing: at equal chord
    // distance, or keeping every vertex and dividing each segment evenly.
    bool Resample(const XJVectorArray& polyline, bool keepVertices, float spacing);
    bool Interpolate(const XJVectorArray& a, const XJVectorArray& b, float t);
};

class XJVectorDArray : public XJTypedArray<XJVectorD>
{
public:
    XJVectorDArray() {}
    explicit XJVectorDArray(const XJVectorD& v) { SetGrow(0, v); }
    XJVectorDArray(const XJVectorDArray& other) : XJTypedArray<XJVectorD>() { *this = other; }
    ~XJVectorDArray() override {}

    XJVectorDArray& operator=(const XJVectorDArray& src);
    bool operator==(const XJVectorDArray& other) const { return EqualItems(other); }

    bool AddGrow(const XJVectorDArray& other);
    bool Insert(int i, const XJVectorDArray& other);
    bool Insert(int i, const XJVectorD& v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJVectorDArray& other);
    void AppendNoGrow(const XJVectorD* src, int n);
    void Fill(const XJVectorD& v) { FillItems(v); }
    void Reverse() { ReverseItems(0, m_iNumItems - 1); }

    void Set(int i, double x, double y, double z) { m_pData[i].Set(x, y, z); }

    bool SetData(const XJVectorD* src, int n, int start = 0) { return SetDataItems(src, n, start); }
    bool SetData(const XJVectorDArray& src, int n = -1, int destStart = 0, int srcStart = 0);
    bool SetData(const double* xyz, int n, int start = 0);
    bool SetData(const XJVectorArray& src, int n = -1, int destStart = 0, int srcStart = 0);

    void AddToAll(double dx, double dy, double dz);
    void TransformPoints(const XJMatrix4& m, int start = 0, int n = -1);
    void TransformPoints(const XJMatrix4D& m, int start = 0, int n = -1);
    void TransformVectors(const XJMatrix4& m, int start = 0, int n = -1);
    void TransformVectors(const XJMatrix4D& m, int start = 0, int n = -1);
};

class XJMatrix4Array : public XJTypedArray<XJMatrix4>
{
public:
    XJMatrix4Array() {}
    XJMatrix4Array(const XJMatrix4Array& other) : XJTypedArray<XJMatrix4>() { *this = other; }
    ~XJMatrix4Array() override {}

    XJMatrix4Array& operator=(const XJMatrix4Array& src);
    bool operator==(const XJMatrix4Array& other) const { return EqualItems(other); }

    // Both set every allocated matrix, also those beyond the item count.
    void Fill(const XJMatrix4& m) { FillItems(m); }
    void SetIdentity();
    bool SetData(const XJMatrix4* src, int n, int start = 0) { return SetDataItems(src, n, start); }
    int Find(const XJMatrix4& m) const;
};

#endif
