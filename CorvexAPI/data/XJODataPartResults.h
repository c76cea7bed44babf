// Results of one part of a FEM geometry: scalar and vector fields with their
// value ranges and node averages, symmetric tensor fields with principal
// values and orientations, element visibility and displaced node positions.
// A model-level result holds one of these per part, at the part's index;
// they are shared by reference count and keep no pointer to their part, so
// whatever needs the part's nodes, elements or face set takes them as
// arguments.
//
// What item i of a value array belongs to is the result mapping. An
// undefined float is FLT_MAX (anything above 2.99e38 reads as undefined), an
// undefined vector has FLT_MAX in every component; ranges and averages skip
// undefined values.
//
// Per-element-face-node values (mapping 5) take, per element, as many items
// as its type's face-node value count: one per face-table node for types
// with a face table of that size, one per display-polygon node otherwise.
// Sizes, start positions and the walk to the nodes all follow that count.
#ifndef XJODATAPARTRESULTS_H
#define XJODATAPARTRESULTS_H

#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <cstdint>

class XJDataFEMElements;
class XJDataFEMPart;
class XJNodes;
class XJPartIFS;

// What the items of a per-part result array belong to.
typedef int32_t XJResultMapping;
enum XJResultMappingCode
{
    XJ_RM_PER_NODE = 1,
    XJ_RM_PER_ELEMENT = 2,
    XJ_RM_PER_ELEMENT_NODE = 3,      // connectivity order
    XJ_RM_PER_ELEMENT_FACE = 4,      // element by element, faces in type order
    XJ_RM_PER_ELEMENT_FACE_NODE = 5, // element by element, see above
    XJ_RM_PER_POLYGON = 6,           // polygons of the part's face set
    XJ_RM_PER_POLYGON_NODE = 7,      // the face set's polygon node list
    XJ_RM_UNSET = 99
};

// The pieces of one geometry part that result operations read. Any of them
// may be null: a surface part has no elements, an empty slot nothing.
struct XJDataPartTopology
{
    const XJNodes* nodes;
    const XJDataFEMElements* elements;
    const XJPartIFS* ifs;

    XJDataPartTopology() : nodes(nullptr), elements(nullptr), ifs(nullptr) {}
    XJDataPartTopology(const XJNodes* n, const XJDataFEMElements* e, const XJPartIFS* s)
        : nodes(n), elements(e), ifs(s)
    {
    }

    int GetNumNodes() const;
};

// The layout of per-part arrays by mapping.
namespace XJDataResultLayout
{
// Items of a complete array for the part; 0 when the part lacks what the
// mapping needs or the mapping is not one of 1..7.
int GetNumItems(XJResultMapping mapping, const XJDataPartTopology& part);
// Items element i owns under mapping 2..5; 0 for other mappings.
int GetElementItemCount(XJResultMapping mapping, const XJDataFEMElements& elements, int i);
// Position of element i's first item under mapping 2..5; -1 for other
// mappings or an element index outside the elements. Per face without
// neighbour information and per face node with mixed types this sums over
// the elements before i: walks over many elements use GetElementItemStarts.
int GetElementItemStart(XJResultMapping mapping, const XJDataFEMElements& elements, int i);
// starts[i] = the running sum of the item counts of the elements before i,
// for i = 0..element count (the last entry is the total).
bool GetElementItemStarts(XJResultMapping mapping, const XJDataFEMElements& elements,
                          XJIntArray& starts);
// Per-element face-node value count of a type (0 for codes outside the
// table).
int GetFaceNodeValueCount(int type);
} // namespace XJDataResultLayout

// ---------------------------------------------------------------------------
class XJDataPartScalarResult : public XJRefCountClass
{
public:
    XJDataPartScalarResult();
    ~XJDataPartScalarResult() override;

    // fill: every value FLT_MAX.
    virtual bool SetNumResults(int count, bool fill);

    int GetNumResults() const { return m_pValues->GetNumItems(); }
    XJFloatArray* GetValues() { return m_pValues; }
    const XJFloatArray* GetValues() const { return m_pValues; }
    // Takes ownership; null only empties the present array.
    void SetValueArray(XJFloatArray* values);
    bool SetValues(const XJFloatArray& values);

    float GetValue(int i) const
    {
        return i >= 0 && i < m_pValues->GetNumItems() ? (*m_pValues)[i] : FLT_MAX;
    }
    // Widens the value range by the value, without an item index. An index
    // outside the array changes nothing.
    void SetValue(int i, float value);
    void SetAllValues(float value);
    bool AddValue(float value);
    bool AddValues(const float* values, int count);

    XJResultMapping GetMapping() const { return m_mapping; }
    void SetMapping(XJResultMapping mapping) { m_mapping = mapping; }

    const XJFloatRangeIds* GetRange() const { return &m_range; }
    const XJFloatRangeIds* GetNodeAverageRange() const { return &m_nodeAverageRange; }
    XJFloatRangeIds GetRangeForMapping(XJResultMapping mapping) const;
    XJFloatArray* GetValuesForMapping(XJResultMapping mapping);
    const XJFloatArray* GetValuesForMapping(XJResultMapping mapping) const;

    // Given ranges stay until ResetRanges or ComputeRanges.
    void SetRanges(const XJFloatRangeIds& range, const XJFloatRangeIds& nodeAverageRange);
    void ResetRanges();
    void UpdateRanges();
    void ComputeRanges();
    bool AreRangesSet() const { return m_bRangesSet; }

    XJFloatArray* GetNodeAverageValues() { return m_pNodeAverageValues; }
    const XJFloatArray* GetNodeAverageValues() const { return m_pNodeAverageValues; }
    void SetNodeAverageArray(XJFloatArray* values);
    bool CopyNodeAverageResults(const XJFloatArray& values);
    int GetNumNodeAverageResults() const
    {
        return m_pNodeAverageValues ? m_pNodeAverageValues->GetNumItems() : 0;
    }
    bool SetNumNodeAverageResults(int count, bool fill);
    void DeleteNodeAverageResults();
    float GetNodeAverageValue(int i) const
    {
        return m_pNodeAverageValues && i >= 0 && i < m_pNodeAverageValues->GetNumItems()
                   ? (*m_pNodeAverageValues)[i]
                   : FLT_MAX;
    }
    // The array must exist and hold the index; otherwise nothing happens.
    void SetNodeAverageValue(int i, float value);
    bool AddNodeAverageValue(float value);
    bool AddNodeAverageValues(const float* values, int count);

    // The value of a node: its own under mapping 1, else its average.
    float GetNodeValue(int node, bool* isAverage = nullptr) const;
    // The value of an element: its own under mapping 2, else the mean of its
    // defined items.
    float GetElementValue(int element, const XJDataFEMElements* elements,
                          bool* isAverage = nullptr) const;
    float GetElementNodeValue(int element, int localNode, const XJDataFEMElements* elements,
                              bool* isAverage = nullptr) const;

    // Keep the values in step when the part loses or gains nodes (nodes
    // set) or elements. Removal is called while the elements still hold
    // the removed ones (indices ascending), insertion after they hold the
    // new ones.
    bool RemoveItems(bool nodes, const XJIntArray& indices, const XJDataFEMElements* elements);
    bool InsertItems(bool nodes, int start, int count, const XJDataFEMElements* elements);
    // The same with the part's elements (none without a part).
    bool RemoveItems(bool nodes, const XJIntArray& indices, const XJDataFEMPart* part);
    bool InsertItems(bool nodes, int start, int count, const XJDataFEMPart* part);

    // Values, node averages and ranges; the caller sets the mapping.
    bool Copy(const XJDataPartScalarResult& other);
    bool CreateInterpolatedResult(const XJDataPartScalarResult& first,
                                  const XJDataPartScalarResult& second, float factor);

    // One value per node: the mean of the defined values touching it.
    bool ComputeNodeAverage(const XJDataPartTopology& part);
    bool ComputeNodeAverage(const XJDataFEMPart* part);

private:
    XJFloatArray* m_pValues;
    XJFloatRangeIds m_range;
    XJResultMapping m_mapping;
    bool m_bRangesSet;
    XJFloatArray* m_pNodeAverageValues;
    XJFloatRangeIds m_nodeAverageRange;
};

// ---------------------------------------------------------------------------
class XJDataPartVectorResult : public XJRefCountClass
{
public:
    XJDataPartVectorResult();
    ~XJDataPartVectorResult() override;

    // count below 1 drops the array. fill: every vector undefined.
    virtual bool SetNumVectors(int count, bool fill);
    // Keeps the vectors that fit; fill makes only the added ones undefined.
    virtual bool Realloc(int count, bool fill);

    XJResultMapping GetMapping() const { return m_mapping; }
    void SetMapping(XJResultMapping mapping) { m_mapping = mapping; }

    int GetNumVectors() const { return m_pVectors ? m_pVectors->GetNumItems() : 0; }
    XJVectorArray* GetVectors() { return m_pVectors; }
    const XJVectorArray* GetVectors() const { return m_pVectors; }
    XJVectorArray* GetVectorsForMapping(XJResultMapping mapping);
    const XJVectorArray* GetVectorsForMapping(XJResultMapping mapping) const;
    void SetVectorArray(XJVectorArray* vectors);
    bool CopyVectors(const XJVectorArray& vectors);
    XJVector GetVector(int i) const;
    // The array must exist and hold the index; otherwise nothing happens.
    void SetVector(int i, const XJVector& v);
    bool AddVector(const XJVector& v);
    XJVector GetVectorByElementID(int elementID, const XJDataFEMElements* elements) const;
    XJVector GetVectorByElementID(int elementID, const XJDataFEMPart* part) const;
    // Stores at the index of the node with the ID, growing the array.
    bool SetVectorByID(int nodeID, const XJVector& v, const XJNodes* nodes);
    bool SetVectorByID(int nodeID, const XJVector& v, const XJDataFEMPart* part);
    bool CopyResultData(const XJDataPartVectorResult& source, int sourceStart, int destStart,
                        int count);

    XJVectorArray* GetNodeAverageVectors() { return m_pNodeAverageVectors; }
    const XJVectorArray* GetNodeAverageVectors() const { return m_pNodeAverageVectors; }
    int GetNumNodeAverageVectors() const
    {
        return m_pNodeAverageVectors ? m_pNodeAverageVectors->GetNumItems() : 0;
    }
    void DeleteNodeAverageVectors();
    void SetNodeAverageVectorArray(XJVectorArray* vectors);

    const XJFloatRangeIds* GetRange() const { return &m_range; }
    const XJFloatRangeIds* GetNodeAverageRange() const { return &m_nodeAverageRange; }
    void SetRange(const XJFloatRangeIds& range) { m_range = range; }
    void SetRanges(const XJFloatRangeIds& range, const XJFloatRangeIds& nodeAverageRange);
    void ResetRanges();
    void UpdateRanges();
    // Ranges over the vector lengths.
    void ComputeRanges();
    bool AreRangesSet() const { return m_bRangesSet; }

    // Only node removal and insertion change vectors.
    bool RemoveItems(bool nodes, const XJIntArray& indices);
    bool InsertItems(bool nodes, int start, int count);

    bool Copy(const XJDataPartVectorResult& other);
    bool CreateInterpolatedResult(const XJDataPartVectorResult& first,
                                  const XJDataPartVectorResult& second, float factor);

    bool ComputeNodeAverage(const XJDataPartTopology& part);
    bool ComputeNodeAverage(const XJDataFEMPart* part);

private:
    XJVectorArray* m_pVectors;
    XJFloatRangeIds m_range;
    XJResultMapping m_mapping;
    bool m_bRangesSet;
    XJVectorArray* m_pNodeAverageVectors;
    XJFloatRangeIds m_nodeAverageRange;
};

// ---------------------------------------------------------------------------
// Six floats per item: xx, yy, zz, xy, yz, zx.
class XJDataPartTensorResult : public XJRefCountClass
{
public:
    enum
    {
        kNumComponents = 6
    };

    XJDataPartTensorResult();
    ~XJDataPartTensorResult() override;

    XJResultMapping GetMapping() const { return m_mapping; }
    void SetMapping(XJResultMapping mapping) { m_mapping = mapping; }

    XJFloatArray* GetValues() { return m_pValues; }
    const XJFloatArray* GetValues() const { return m_pValues; }
    void SetValueArray(XJFloatArray* values);
    int GetNumTensors() const { return m_pValues->GetNumItems() / kNumComponents; }

    XJVectorArray* GetPrincipalValues() { return &m_principalValues; }
    const XJVectorArray* GetPrincipalValues() const { return &m_principalValues; }
    // direction 1..3; null for any other number.
    XJVectorArray* GetPrincipalDirections(int direction);
    const XJVectorArray* GetPrincipalDirections(int direction) const;
    XJMatrix4Array* GetMatrices() { return &m_matrices; }
    const XJMatrix4Array* GetMatrices() const { return &m_matrices; }

    // component 0..5, principal 0..2; the undefined range otherwise.
    XJFloatRangeIds GetComponentRange(int component) const;
    XJFloatRangeIds GetPrincipalRange(int principal) const;

    // In this order after the values are read.
    bool ComputePrincipals();
    bool ComputeMatrices();
    void ComputeComponentRanges();
    void ComputePrincipalRanges();

private:
    XJFloatArray* m_pValues;
    XJFloatRangeIds m_componentRanges[kNumComponents];
    XJResultMapping m_mapping;
    XJVectorArray m_principalValues;
    XJVectorArray m_principalDirections[3];
    XJMatrix4Array m_matrices;
    XJFloatRangeIds m_principalRanges[3];
};

// ---------------------------------------------------------------------------
// One byte per element of the part; bit 0 set: visible.
class XJDataPartVisibilityResult : public XJRefCountClass
{
public:
    XJDataPartVisibilityResult();
    ~XJDataPartVisibilityResult() override;

    static XJUbyteArray* GetVisibility(XJDataPartVisibilityResult* p)
    {
        return p ? p->m_pVisibility : nullptr;
    }
    static const XJUbyteArray* GetVisibility(const XJDataPartVisibilityResult* p)
    {
        return p ? p->m_pVisibility : nullptr;
    }
    XJUbyteArray* GetVisibility() { return m_pVisibility; }
    const XJUbyteArray* GetVisibility() const { return m_pVisibility; }
    // Takes ownership; null only empties the present array.
    void SetVisibilityArray(XJUbyteArray* visibility);
    // Elements beyond the array count as hidden.
    bool IsVisible(int element) const
    {
        return element >= 0 && element < m_pVisibility->GetNumItems() &&
               ((*m_pVisibility)[element] & 1) != 0;
    }

private:
    XJUbyteArray* m_pVisibility;
};

// ---------------------------------------------------------------------------
class XJDataPartDisplacements : public XJRefCountClass
{
public:
    XJDataPartDisplacements();
    ~XJDataPartDisplacements() override;

    static XJNodes* GetNodes(XJDataPartDisplacements* p) { return p ? p->m_nodes.Get() : nullptr; }
    static const XJNodes* GetNodes(const XJDataPartDisplacements* p)
    {
        return p ? p->m_nodes.Get() : nullptr;
    }
    XJNodes* GetNodes() { return m_nodes.Get(); }
    const XJNodes* GetNodes() const { return m_nodes.Get(); }
    void SetNodes(XJNodes* nodes);

    float GetScaleFactor() const { return m_fScaleFactor; }
    // Moves no node.
    void SetScaleFactor(float factor) { m_fScaleFactor = factor; }

    const XJFloatRangeIds* GetRange() const { return &m_range; }
    // Range of the distances between displaced and undisplaced positions.
    void ComputeRange(const XJNodes* undisplaced);
    // With a vector result the positions become undisplaced + vector x
    // factor; without one the present displacements are rescaled.
    void ApplyScaleFactor(const XJNodes* undisplaced, const XJDataPartVectorResult* vectors,
                          float factor);
    bool Copy(const XJDataPartDisplacements& other);

private:
    float m_fScaleFactor;
    XJRef<XJNodes> m_nodes;
    XJFloatRangeIds m_range;
};

#endif
