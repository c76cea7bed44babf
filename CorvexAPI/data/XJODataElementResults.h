// Results that belong to the elements of a part rather than to its nodes:
// per element a series of scalars at positions along or inside it (1D, for
// diagrams along beams) and a series of vectors at positions inside it (3D,
// drawn as arrows). One XJDataElementResult per result ID and section holds
// one XJDataPartElementResult per part index of the geometry, which holds at
// most one 1D and one 3D item per element index.
//
// Entry accessors of the items are unchecked: callers keep indices below
// GetNumEntries. A value above 2.99e38, or a vector with such a component,
// is undefined.
#ifndef XJODATAELEMENTRESULTS_H
#define XJODATAELEMENTRESULTS_H

#include "XJOArray.h"
#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

// ---------------------------------------------------------------------------
class XJDataElementResult1D : public XJObject
{
  public:
    XJDataElementResult1D();
    ~XJDataElementResult1D() override;
    XJDataElementResult1D(const XJDataElementResult1D&) = delete;
    XJDataElementResult1D& operator=(const XJDataElementResult1D&) = delete;

    int GetNumEntries() const { return m_values.GetNumItems(); }
    float GetValue(int i) const { return m_values[i]; }
    void SetValue(int i, float value) { m_values[i] = value; }
    const XJVector& GetPosition(int i) const { return m_positions[i]; }
    void SetPosition(int i, const XJVector& position) { m_positions[i] = position; }
    const XJVectorArray& GetPositions() const { return m_positions; }
    const XJFloatArray& GetValues() const { return m_values; }

    bool GetLocalPositions() const { return m_bLocalPositions; }
    void SetLocalPositions(bool local) { m_bLocalPositions = local; }
    bool GetUseFilter() const { return m_bUseFilter; }
    void SetUseFilter(bool use) { m_bUseFilter = use; }

    bool Add(const XJVector& position, float value);
    // n < 1 frees both arrays.
    bool SetNumEntries(int n);
    void Scale(float factor);
    bool Copy(const XJDataElementResult1D& other);

  private:
    XJVectorArray m_positions;
    XJFloatArray m_values;
    bool m_bLocalPositions;
    bool m_bUseFilter;
};

// ---------------------------------------------------------------------------
class XJDataElementResult3D : public XJObject
{
  public:
    XJDataElementResult3D();
    ~XJDataElementResult3D() override;
    XJDataElementResult3D(const XJDataElementResult3D&) = delete;
    XJDataElementResult3D& operator=(const XJDataElementResult3D&) = delete;

    int GetNumEntries() const { return m_vectors.GetNumItems(); }
    const XJVector& GetVector(int i) const { return m_vectors[i]; }
    void SetVector(int i, const XJVector& vector) { m_vectors[i] = vector; }
    const XJVector& GetPosition(int i) const { return m_positions[i]; }
    void SetPosition(int i, const XJVector& position) { m_positions[i] = position; }
    int GetKind(int i) const { return m_kinds[i]; }
    void SetKind(int i, int kind) { m_kinds[i] = kind; }
    const XJColor& GetColor(int i) const { return m_colors[i]; }
    void SetColor(int i, const XJColor& color) { m_colors[i] = color; }
    int GetNumKinds() const { return m_kinds.GetNumItems(); }
    int GetNumColors() const { return m_colors.GetNumItems(); }

    bool GetLocalPositions() const { return m_bLocalPositions; }
    void SetLocalPositions(bool local) { m_bLocalPositions = local; }
    bool GetLocalVectors() const { return m_bLocalVectors; }
    void SetLocalVectors(bool local) { m_bLocalVectors = local; }
    bool GetUseFilter() const { return m_bUseFilter; }
    void SetUseFilter(bool use) { m_bUseFilter = use; }

    // Appends to positions, vectors and kinds; the colours are left as
    // they are.
    bool Add(const XJVector& position, const XJVector& vector, int kind);
    bool AddWithColor(const XJVector& position, const XJVector& vector, int kind,
                      const XJColor& color);
    // Kinds 1 and white colours; n < 1 empties all four arrays.
    bool SetNumEntries(int n);
    void Scale(float factor);
    bool Copy(const XJDataElementResult3D& other);

  private:
    XJVectorArray m_positions;
    XJVectorArray m_vectors;
    bool m_bLocalPositions;
    bool m_bLocalVectors;
    bool m_bUseFilter;
    XJIntArray m_kinds;
    XJOArray<XJColor> m_colors;
};

class XJDataElementResult1DArray
    : public XJAEX<XJDataElementResult1D*, XJANRC<XJDataElementResult1D*>, XJADP,
                   XJANP<XJDataElementResult1D*, XJADP>>
{
};

class XJDataElementResult3DArray
    : public XJAEX<XJDataElementResult3D*, XJANRC<XJDataElementResult3D*>, XJADP,
                   XJANP<XJDataElementResult3D*, XJADP>>
{
};

// ---------------------------------------------------------------------------
class XJDataPartElementResult : public XJRefCountClass
{
  public:
    XJDataPartElementResult();
    ~XJDataPartElementResult() override;

    int GetNum1DItems() const { return m_ap1DItems.GetNumItems(); }
    int GetNum3DItems() const { return m_ap3DItems.GetNumItems(); }
    int GetNum1DEntries() const;
    int GetNum3DEntries() const;

    // Null beyond the slots.
    XJDataElementResult1D* Get1DItem(int i)
    {
        return i >= 0 && i < m_ap1DItems.GetNumItems() ? m_ap1DItems[i] : nullptr;
    }
    const XJDataElementResult1D* Get1DItem(int i) const
    {
        return i >= 0 && i < m_ap1DItems.GetNumItems() ? m_ap1DItems[i] : nullptr;
    }
    XJDataElementResult3D* Get3DItem(int i)
    {
        return i >= 0 && i < m_ap3DItems.GetNumItems() ? m_ap3DItems[i] : nullptr;
    }
    const XJDataElementResult3D* Get3DItem(int i) const
    {
        return i >= 0 && i < m_ap3DItems.GetNumItems() ? m_ap3DItems[i] : nullptr;
    }

    // The slot takes the item (the array grows with empty slots to reach
    // it); the item it held is deleted.
    bool Set1DItem(int i, XJDataElementResult1D* item);
    bool Set3DItem(int i, XJDataElementResult3D* item);
    bool Add1DItem(XJDataElementResult1D* item);
    bool Add3DItem(XJDataElementResult3D* item);
    bool Resize1DItems(int count);
    bool Resize3DItems(int count);
    bool InsertItemSlots(int index, int count);
    // Element indices; each slot named is deleted and removed, the last
    // named first.
    bool RemoveItems(const XJIntArray& indices);

    // Widen the range (not reset first); true when it is valid afterwards.
    bool GetValueRange(XJFloatRange& range) const;
    bool GetVectorLengthRange(XJFloatRange& range) const;

    const XJColor& GetVectorColor() const { return m_vectorColor; }
    void SetVectorColor(const XJColor& color) { m_vectorColor = color; }
    bool GetUseVectorColor() const { return m_bUseVectorColor; }
    void SetUseVectorColor(bool use) { m_bUseVectorColor = use; }
    bool GetMappedToElements() const { return m_bMappedToElements; }
    void SetMappedToElements(bool mapped) { m_bMappedToElements = mapped; }
    const XJFloatRange& GetXRange() const { return m_xRange; }
    const XJFloatRange& GetYRange() const { return m_yRange; }
    const XJFloatRange& GetZRange() const { return m_zRange; }
    void SetXRange(const XJFloatRange& range) { m_xRange = range; }
    void SetYRange(const XJFloatRange& range) { m_yRange = range; }
    void SetZRange(const XJFloatRange& range) { m_zRange = range; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float factor) { m_fScaleFactor = factor; }

    bool Copy(const XJDataPartElementResult& other);

  private:
    XJDataElementResult1DArray m_ap1DItems;
    XJDataElementResult3DArray m_ap3DItems;
    bool m_bMappedToElements;
    XJFloatRange m_xRange;
    XJFloatRange m_yRange;
    XJFloatRange m_zRange;
    XJColor m_vectorColor;
    bool m_bUseVectorColor;
    float m_fScaleFactor;
};

class XJDataPartElementResultIPArray
    : public XJAEX<XJDataPartElementResult*, XJARC<XJDataPartElementResult*>, XJADP,
                   XJANP<XJDataPartElementResult*, XJADP>>
{
};

// ---------------------------------------------------------------------------
class XJDataElementResult : public XJRefCountClass
{
  public:
    XJDataElementResult();
    ~XJDataElementResult() override;

    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    XJFloatRangeIds& GetValueRange() { return m_valueRange; }
    const XJFloatRangeIds& GetValueRange() const { return m_valueRange; }
    void SetValueRange(const XJFloatRangeIds& range) { m_valueRange = range; }

    int GetNumParts() const { return m_apPartResults.GetNumItems(); }
    XJDataPartElementResult* GetPartResult(int i) { return m_apPartResults[i]; }
    const XJDataPartElementResult* GetPartResult(int i) const { return m_apPartResults[i]; }
    // The slot (grown to with empty slots when needed) takes a reference.
    bool SetPartResult(int i, XJDataPartElementResult* result);
    bool AddPartResult(XJDataPartElementResult* result);
    void RemovePartResults(int start);

  private:
    XJResultID m_resultID;
    XJFloatRangeIds m_valueRange;
    XJDataPartElementResultIPArray m_apPartResults;
};

#endif
