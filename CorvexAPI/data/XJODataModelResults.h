// Results of a whole FEM model in one state: one per-part object per part of
// the model's geometry, at the part's index (null where the part has no
// values), plus the result ID and the model-wide ranges. Entries are shared
// by reference count; the model result holds one reference on each.
//
// The geometry's parts reach these operations as an array of
// XJDataPartTopology, one per part index. Global arrays (one for the whole
// model) are distributed to the parts through the source indices the parts'
// nodes and elements carry: per node by model node index, per element by
// model element index, and per element node, face and face node as one run
// of values per element in model element order.
#ifndef XJODATAMODELRESULTS_H
#define XJODATAMODELRESULTS_H

#include "XJODataPartResults.h"
#include "XJOTemplateArray.h"

class XJBoundingBox;
class XJDataFEMGeometry;

// The per-part entries of a model result.
template <class T> class XJDataPartEntryList
{
public:
    XJDataPartEntryList() {}
    XJDataPartEntryList(const XJDataPartEntryList&) = delete;
    XJDataPartEntryList& operator=(const XJDataPartEntryList&) = delete;

    int GetNumParts() const { return m_entries.GetNumItems(); }
    T* Get(int i) const { return i >= 0 && i < m_entries.GetNumItems() ? m_entries[i] : nullptr; }
    // Retains the new entry and releases the old one; grows the list to
    // hold the index.
    bool Set(int i, T* entry)
    {
        if (i < 0)
            return false;
        if (i >= m_entries.GetNumItems() && !m_entries.SetSize(i + 1))
            return false;
        m_entries.Replace(i, entry);
        return true;
    }
    // The new index, or -1 when the list cannot grow.
    int Add(T* entry) { return m_entries.Add(entry); }
    // New entries are null; dropped ones are released.
    bool SetNumParts(int n)
    {
        if (n < 0)
            return false;
        if (n < m_entries.GetNumItems())
            return m_entries.RemoveFrom(n);
        return m_entries.SetSize(n);
    }
    void Clear() { m_entries.RemoveFrom(0); }

private:
    XJAEX<T*, XJARC<T*>, XJADP, XJANP<T*, XJADP>> m_entries;
};

// ---------------------------------------------------------------------------
class XJDataScalarResult : public XJRefCountClass
{
public:
    XJDataScalarResult();
    ~XJDataScalarResult() override;

    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }

    int GetNumParts() const { return m_apParts.GetNumParts(); }
    XJDataPartScalarResult* GetPartResult(int i) { return m_apParts.Get(i); }
    const XJDataPartScalarResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    bool SetPartResult(int i, XJDataPartScalarResult* entry) { return m_apParts.Set(i, entry); }
    int AddPartResult(XJDataPartScalarResult* entry) { return m_apParts.Add(entry); }
    XJFloatArray* GetPartValues(int i);
    const XJFloatArray* GetPartValues(int i) const;
    XJFloatArray* GetPartNodeAverageValues(int i);
    const XJFloatArray* GetPartNodeAverageValues(int i) const;

    // The mapping of the first entry; 99 without one.
    XJResultMapping GetMapping() const;
    const XJFloatRangeIds* GetRange() const { return &m_range; }
    const XJFloatRangeIds* GetNodeAverageRange() const { return &m_nodeAverageRange; }
    XJFloatRangeIds GetRangeForMapping(XJResultMapping mapping) const;
    void ComputeRanges();

    // Mapping 1..5: one value per model node, element, element node,
    // element face or element face node.
    bool CreateParts(XJResultMapping mapping, const XJFloatArray& global,
                     const XJDataPartTopology* parts, int numParts);
    bool ComputeNodeAverage(const XJDataPartTopology* parts, int numParts);
    // The same over the parts of the geometry.
    bool CreateParts(XJResultMapping mapping, const XJFloatArray& global,
                     const XJDataFEMGeometry* geometry);
    bool ComputeNodeAverage(const XJDataFEMGeometry* geometry);

private:
    XJResultID m_resultID;
    XJFloatRangeIds m_range;
    XJFloatRangeIds m_nodeAverageRange;
    XJDataPartEntryList<XJDataPartScalarResult> m_apParts;
};

// ---------------------------------------------------------------------------
class XJDataVectorResult : public XJRefCountClass
{
public:
    XJDataVectorResult();
    ~XJDataVectorResult() override;

    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }

    int GetNumParts() const { return m_apParts.GetNumParts(); }
    XJDataPartVectorResult* GetPartResult(int i) { return m_apParts.Get(i); }
    const XJDataPartVectorResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    bool SetPartResult(int i, XJDataPartVectorResult* entry) { return m_apParts.Set(i, entry); }
    int AddPartResult(XJDataPartVectorResult* entry) { return m_apParts.Add(entry); }
    XJVectorArray* GetPartVectors(int i);
    const XJVectorArray* GetPartVectors(int i) const;
    XJVectorArray* GetPartNodeAverageVectors(int i);
    const XJVectorArray* GetPartNodeAverageVectors(int i) const;

    XJResultMapping GetMapping() const;
    // Over vector lengths.
    const XJFloatRangeIds* GetRange() const { return &m_range; }
    const XJFloatRangeIds* GetNodeAverageRange() const { return &m_nodeAverageRange; }
    // Widens the model range by every entry's range.
    void ComputeRanges();

    // One vector per model node.
    bool CreateParts(const XJVectorArray& global, const XJDataPartTopology* parts, int numParts);
    bool ComputeNodeAverage(const XJDataPartTopology* parts, int numParts);
    bool CreateParts(const XJVectorArray& global, const XJDataFEMGeometry* geometry);
    bool ComputeNodeAverage(const XJDataFEMGeometry* geometry);

private:
    XJResultID m_resultID;
    XJFloatRangeIds m_range;
    XJFloatRangeIds m_nodeAverageRange;
    XJDataPartEntryList<XJDataPartVectorResult> m_apParts;
};

// ---------------------------------------------------------------------------
class XJDataTensorResult : public XJRefCountClass
{
public:
    XJDataTensorResult();
    ~XJDataTensorResult() override;

    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }

    int GetNumParts() const { return m_apParts.GetNumParts(); }
    XJDataPartTensorResult* GetPartResult(int i) { return m_apParts.Get(i); }
    const XJDataPartTensorResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    bool SetPartResult(int i, XJDataPartTensorResult* entry) { return m_apParts.Set(i, entry); }
    int AddPartResult(XJDataPartTensorResult* entry) { return m_apParts.Add(entry); }

    XJResultMapping GetMapping() const;
    // component 0..5 (xx, yy, zz, xy, yz, zx), principal 0..2.
    XJFloatRangeIds GetComponentRange(int component) const;
    XJFloatRangeIds GetPrincipalRange(int principal) const;

    bool ComputePrincipals();
    bool ComputeMatrices();
    void ComputeComponentRanges();
    void ComputePrincipalRanges();

private:
    XJResultID m_resultID;
    XJFloatRangeIds m_componentRanges[XJDataPartTensorResult::kNumComponents];
    XJFloatRangeIds m_principalRanges[3];
    XJDataPartEntryList<XJDataPartTensorResult> m_apParts;
};

// ---------------------------------------------------------------------------
class XJDataDisplacements : public XJRefCountClass
{
public:
    XJDataDisplacements();
    ~XJDataDisplacements() override;

    int GetID() const { return m_iID; }
    static int GetID(const XJDataDisplacements* p) { return p ? p->m_iID : -1; }
    void SetID(int id) { m_iID = id; }

    int GetNumParts() const { return m_apParts.GetNumParts(); }
    bool SetNumParts(int n) { return m_apParts.SetNumParts(n); }
    XJDataPartDisplacements* GetPartDisplacements(int i) { return m_apParts.Get(i); }
    const XJDataPartDisplacements* GetPartDisplacements(int i) const { return m_apParts.Get(i); }
    bool SetPartDisplacements(int i, XJDataPartDisplacements* entry)
    {
        return m_apParts.Set(i, entry);
    }
    int AddPartDisplacements(XJDataPartDisplacements* entry) { return m_apParts.Add(entry); }

    const XJFloatRangeIds* GetRange() const { return &m_range; }

    // global: the displaced position of every model node.
    bool CreateParts(const XJNodes& global, const XJDataPartTopology* parts, int numParts);
    void ComputeRange(const XJDataPartTopology* parts, int numParts, bool recompute);
    void SetScaleFactor(const XJDataPartTopology* parts, int numParts,
                        const XJDataVectorResult* vectors, float factor);
    bool CreateParts(const XJNodes& global, const XJDataFEMGeometry* geometry);
    void ComputeRange(const XJDataFEMGeometry* geometry, bool recompute);
    void SetScaleFactor(const XJDataFEMGeometry* geometry, const XJDataVectorResult* vectors,
                        float factor);
    // The box of every displaced node; false (box untouched) when there is
    // none.
    bool GetBoundingBox(XJBoundingBox& box);

private:
    int m_iID;
    XJDataPartEntryList<XJDataPartDisplacements> m_apParts;
    XJFloatRangeIds m_range;
};

// ---------------------------------------------------------------------------
class XJDataVisibilityResult : public XJRefCountClass
{
public:
    XJDataVisibilityResult();
    ~XJDataVisibilityResult() override;

    int GetID() const { return m_iID; }
    static int GetID(const XJDataVisibilityResult* p) { return p ? p->m_iID : -1; }
    void SetID(int id) { m_iID = id; }

    int GetNumParts() const { return m_apParts.GetNumParts(); }
    bool SetNumParts(int n) { return m_apParts.SetNumParts(n); }
    XJDataPartVisibilityResult* GetPartResult(int i) { return m_apParts.Get(i); }
    const XJDataPartVisibilityResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    bool SetPartResult(int i, XJDataPartVisibilityResult* entry) { return m_apParts.Set(i, entry); }
    int AddPartResult(XJDataPartVisibilityResult* entry) { return m_apParts.Add(entry); }

private:
    int m_iID;
    XJDataPartEntryList<XJDataPartVisibilityResult> m_apParts;
};

// ---------------------------------------------------------------------------
// One 4x4 matrix per part: the part's transformation in the state.
class XJDataTransformations : public XJRefCountClass
{
public:
    XJDataTransformations();
    ~XJDataTransformations() override;

    int GetID() const { return m_iID; }
    static int GetID(const XJDataTransformations* p) { return p ? p->m_iID : -1; }
    void SetID(int id) { m_iID = id; }

    int GetNumMatrices() const { return m_matrices.GetNumItems(); }
    // New matrices are the identity.
    bool SetNumMatrices(int n);
    // Null for an index outside the matrices.
    XJMatrix4* GetMatrix(int i) { return i >= 0 && i < m_matrices.GetNumItems() ? &m_matrices[i] : nullptr; }
    const XJMatrix4* GetMatrix(int i) const
    {
        return i >= 0 && i < m_matrices.GetNumItems() ? &m_matrices[i] : nullptr;
    }
    void SetMatrix(int i, const XJMatrix4& m)
    {
        if (i >= 0 && i < m_matrices.GetNumItems())
            m_matrices[i] = m;
    }

private:
    int m_iID;
    XJMatrix4Array m_matrices;
};

#endif
