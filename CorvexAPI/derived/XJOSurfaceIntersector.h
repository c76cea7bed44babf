// Surfaces that cut the elements of a part: a plane or an iso-surface of a
// scalar. The intersection code asks an intersector which edges of an
// element are cut and what lies at each cut; it treats both kinds alike.
// An intersector is read-only after construction, so the TBB workers call
// it concurrently; it owns none of the arrays it refers to.
#ifndef XJOSURFACEINTERSECTOR_H
#define XJOSURFACEINTERSECTOR_H

#include "XJOBoundingBox.h"
#include "XJOGeometryMath.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJCutPlane;
class XJDataFEMElements;
class XJFloatArray;
class XJIsoSurface;
class XJVectorArray;

// Row m lists the edges whose bit is set in m in the order that runs around
// the cut, padded with -1 (generated from the element-type edge lists).
extern const int32_t XJCutEdgeOrderTable[4096][12];
// No range check: mask 0..4095, i 0..11.
inline int XJCutEdgeOrder(int mask, int i)
{
    return XJCutEdgeOrderTable[mask][i];
}

// The cut edges of one element: end nodes and the value indices of both
// ends, for the intersector to cut in one call.
struct XJCutEdges
{
    static const int kMax = 12;
    int count = 0;
    int node1[kMax], node2[kMax];
    int value1a[kMax], value1b[kMax];
    int value2a[kMax], value2b[kMax];
};

class XJSurfaceIntersector
{
  public:
    // box: the bounds of the nodes when the caller knows them, else null.
    XJSurfaceIntersector(const XJFloatArray* mappedValues, int mappedMapping,
                         const XJVectorArray* vectors, const XJFloatArray* contourValues,
                         int contourMapping, const XJVectorArray* coordinates,
                         const XJBoundingBox* box);
    virtual ~XJSurfaceIntersector();
    XJSurfaceIntersector(const XJSurfaceIntersector&) = delete;
    XJSurfaceIntersector& operator=(const XJSurfaceIntersector&) = delete;

    virtual XJVector GetNormal() const { return XJVector(0.0f, 0.0f, 0.0f); }
    virtual bool OrientPolygons() const { return false; }
    // 2 plane, 1 iso-surface.
    virtual int GetType() const = 0;
    // True when the node lies above the surface; value receives the node's
    // signed value (not set for an index out of range, which is below).
    virtual bool ClassifyNode(int node, int valueIndex1, int valueIndex2, float* value) const = 0;
    // The number of cut edges of the element; mask (may be null) gets bit j
    // for each cut corner edge j.
    virtual int ClassifyElement(const XJDataFEMElements& elements, int element, int* mask) const;
    // t runs from node1 (0) to node2 (1); any output may be null.
    virtual void ComputeEdgeIntersection(int node1, int node2, int valueIndex1a, int valueIndex1b,
                                         int valueIndex2a, int valueIndex2b, XJVector* point,
                                         float* value, XJVector* vector, float* contourValue,
                                         XJVector* direction, float* factor) const = 0;
    virtual bool IsValidIndex(int node, int valueIndex1, int valueIndex2) const;
    // ComputeEdgeIntersection for every edge k < edges.count into entry k
    // of each output (values, vectors, contourValues may be null); false,
    // computing nothing, when IsValidIndex refuses an end of an edge.
    virtual bool ComputeEdgeIntersections(const XJCutEdges& edges, XJVector* points, float* values,
                                          XJVector* vectors, float* contourValues, XJVector* directions,
                                          float* factors) const;
    // above[i - first] = 1 for each node i of first..last-1 (all inside the
    // coordinates) that ClassifyElement counts above the surface, else 0;
    // false, writing nothing, when that test needs more than the node.
    virtual bool ClassifyNodes(int first, int last, unsigned char* above) const;

    bool GetBoundingBox(XJBoundingBox& box) const;
    // True when the box was given at construction (else GetBoundingBox
    // computes it from the coordinates).
    bool HasBoundingBox() const { return m_box.IsValid(); }
    int GetNumNodes() const;

    // The index a value array of this mapping is read at for the element's
    // local node k (node: its global index); -1 for no value.
    static int ValueIndex(int mapping, const XJDataFEMElements& elements, int element, int k,
                          int node);

    const XJResultID& GetMappedResultID() const { return m_mappedID; }
    const XJFloatArray* GetMappedValues() const { return m_pMapped; }
    int GetMappedMapping() const { return m_mappedMapping; }
    const XJResultID& GetContourResultID() const { return m_contourID; }
    const XJFloatArray* GetContourValues() const { return m_pContour; }
    int GetContourMapping() const { return m_contourMapping; }
    const XJResultID& GetVectorResultID() const { return m_vectorID; }
    const XJVectorArray* GetVectors() const { return m_pVectors; }
    const XJVectorArray* GetCoordinates() const { return m_pCoordinates; }

  protected:
    // (1 - t) a + t b of the array when both indices lie in it, else the
    // undefined value.
    static float Interpolate(const XJFloatArray* values, int a, int b, float t);
    void InterpolateVector(int node1, int node2, float t, XJVector* vector) const;

    XJResultID m_mappedID;
    const XJFloatArray* m_pMapped;
    int m_mappedMapping;
    XJResultID m_contourID;
    const XJFloatArray* m_pContour;
    int m_contourMapping;
    XJResultID m_vectorID;
    const XJVectorArray* m_pVectors;
    const XJVectorArray* m_pCoordinates;
    XJBoundingBox m_box;
};

class XJPlaneIntersector : public XJSurfaceIntersector
{
  public:
    XJPlaneIntersector(const XJCutPlane& plane, const XJFloatArray* mappedValues, int mappedMapping,
                       const XJVectorArray* vectors, const XJFloatArray* contourValues,
                       int contourMapping, const XJVectorArray* coordinates,
                       const XJBoundingBox* box);

    XJVector GetNormal() const override { return m_normal; }
    bool OrientPolygons() const override { return true; }
    int GetType() const override { return 2; }
    bool ClassifyNode(int node, int valueIndex1, int valueIndex2, float* value) const override;
    // As the base's, with the node test inline.
    int ClassifyElement(const XJDataFEMElements& elements, int element, int* mask) const override;
    void ComputeEdgeIntersection(int node1, int node2, int valueIndex1a, int valueIndex1b,
                                 int valueIndex2a, int valueIndex2b, XJVector* point, float* value,
                                 XJVector* vector, float* contourValue, XJVector* direction,
                                 float* factor) const override;
    bool ComputeEdgeIntersections(const XJCutEdges& edges, XJVector* points, float* values,
                                  XJVector* vectors, float* contourValues, XJVector* directions,
                                  float* factors) const override;
    bool ClassifyNodes(int first, int last, unsigned char* above) const override;

  private:
    // ComputeEdgeIntersection's cut, inline for the batch.
    void CutEdge(int node1, int node2, int valueIndex1a, int valueIndex1b, int valueIndex2a, int valueIndex2b,
                 XJVector* point, float* value, XJVector* vector, float* contourValue, XJVector* direction,
                 float* factor) const;

    XJVector m_point;
    XJVector m_normal; // not normalised
    float m_d;
};

class XJIsoSurfaceIntersector : public XJSurfaceIntersector
{
  public:
    // isoValues: the scalar the surface is taken of, indexed like the
    // mapped values; pass it as mappedValues too when nothing else is mapped.
    XJIsoSurfaceIntersector(const XJIsoSurface& settings, const XJFloatArray* isoValues,
                            const XJFloatArray* mappedValues, int mappedMapping,
                            const XJVectorArray* vectors, const XJFloatArray* contourValues,
                            int contourMapping, const XJVectorArray* coordinates,
                            const XJBoundingBox* box);

    XJVector GetNormal() const override { return m_normal; }
    bool OrientPolygons() const override { return true; }
    int GetType() const override { return 1; }
    bool ClassifyNode(int node, int valueIndex1, int valueIndex2, float* value) const override;
    int ClassifyElement(const XJDataFEMElements& elements, int element, int* mask) const override;
    void ComputeEdgeIntersection(int node1, int node2, int valueIndex1a, int valueIndex1b,
                                 int valueIndex2a, int valueIndex2b, XJVector* point, float* value,
                                 XJVector* vector, float* contourValue, XJVector* direction,
                                 float* factor) const override;
    bool IsValidIndex(int node, int valueIndex1, int valueIndex2) const override;
    bool ComputeEdgeIntersections(const XJCutEdges& edges, XJVector* points, float* values,
                                  XJVector* vectors, float* contourValues, XJVector* directions,
                                  float* factors) const override;
    // Only for values per node.
    bool ClassifyNodes(int first, int last, unsigned char* above) const override;

  private:
    // ComputeEdgeIntersection's cut, inline for the batch.
    void CutEdge(int node1, int node2, int valueIndex1a, int valueIndex1b, int valueIndex2a, int valueIndex2b,
                 XJVector* point, float* value, XJVector* vector, float* contourValue, XJVector* direction,
                 float* factor) const;

    float m_isoValue;
    const XJFloatArray* m_pIso;
    XJResultID m_isoID;
    XJVector m_normal;
};

#endif
