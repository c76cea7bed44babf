// Reference frames for results: vectors and tensors that a reader delivers
// in global Cartesian components are rewritten in place into a rotated
// Cartesian frame or into a local cylindrical or spherical frame around an
// axis. Every data interface holds one transform; the FEM interface applies
// it to each part's block of raw values when it is enabled.
#ifndef XJORESULTTRANSFORM_H
#define XJORESULTTRANSFORM_H

#include "XJOArray.h"
#include "XJOGeometryMath.h"

#include <cstdint>

class XJDataFEMPart;

class XJReferenceFrame
{
  public:
    enum
    {
        kCartesian = 0,
        kCylindrical = 1,
        kSpherical = 2
    };

    XJReferenceFrame();
    virtual ~XJReferenceFrame() {}

    void SetType(int type) { m_iType = type; }
    int GetType() const { return m_iType; }
    void SetOrigin(const XJVector& origin) { m_origin = origin; }
    const XJVector& GetOrigin() const { return m_origin; }
    void SetDirection(const XJVector& direction) { m_direction = direction; }
    const XJVector& GetDirection() const { return m_direction; }
    // Radians.
    void SetXAxisRotation(float angle) { m_fXAxisRotation = angle; }
    float GetXAxisRotation() const { return m_fXAxisRotation; }
    void SetYAxisRotation(float angle) { m_fYAxisRotation = angle; }
    float GetYAxisRotation() const { return m_fYAxisRotation; }

  private:
    int m_iType;
    XJVector m_origin;
    XJVector m_direction;
    float m_fXAxisRotation;
    float m_fYAxisRotation;
};

// One part's raw values. Item i takes its value at float position
// stride x source index i of the block; the block length bounds every
// access. Part is the FEM part class; the walk over it is compiled where
// the caller has the part's definition.
template <class Part> struct XJResultTransformInputT
{
    const Part* m_pPart = nullptr;
    const XJIntArray* m_pSourceIndices = nullptr;
    int m_iMapping = 99;
    int m_iStride = 0;
    float* m_pValues = nullptr;
    int m_iNumValues = 0; // floats in the block
};

typedef XJResultTransformInputT<XJDataFEMPart> XJResultTransformInput;

class XJResultTransform
{
  public:
    XJResultTransform();
    virtual ~XJResultTransform() {}

    void SetEnabled(int enabled) { m_iEnabled = enabled; }
    int IsEnabled() const { return m_iEnabled; }
    XJReferenceFrame& GetReferenceFrame() { return m_frame; }
    const XJReferenceFrame& GetReferenceFrame() const { return m_frame; }

    // 1 on success; 0, with nothing changed, for a frame type or mapping
    // that is not handled or an input that does not fit its block.
    template <class Part> int TransformVectors(const XJResultTransformInputT<Part>& input) const
    {
        return TransformPart(input, 3);
    }
    template <class Part> int TransformTensors(const XJResultTransformInputT<Part>& input) const
    {
        return TransformPart(input, 6);
    }

    // The local axes at a position, as the columns of the rotation. False
    // where a cylindrical or spherical frame does not exist there; the
    // Cartesian axes do not depend on the position.
    bool GetAxes(const XJVector& position, XJVector axes[3]) const;

    // One value at a position: three floats, or six tensor floats in the
    // order xx, yy, zz, xy, yz, zx. Undefined where there is no frame;
    // false, with the value unchanged, for a frame type not handled.
    bool TransformVector(float* value, const XJVector& position) const;
    bool TransformTensor(float* value, const XJVector& position) const;

  private:
    bool IsHandled(int mapping) const;
    bool TransformOne(float* value, const XJVector& position, int components) const;
    void TransformValue(const XJVector* cartesianAxes, const XJVector& position, float* value,
                        int components) const;
    static bool SourceFits(const XJIntArray& sourceIndices, int item, int stride, int components,
                           int numValues);

    template <class Part>
    int TransformPart(const XJResultTransformInputT<Part>& input, int components) const;

    XJReferenceFrame m_frame;
    int m_iEnabled;
};

// Node values sit at the part's nodes; element-node values at the node that
// each connectivity entry names, element after element. Everything is
// checked before the first value is rewritten.
template <class Part>
int XJResultTransform::TransformPart(const XJResultTransformInputT<Part>& input,
                                     int components) const
{
    if (!IsHandled(input.m_iMapping))
        return 0;
    if (!input.m_pPart || !input.m_pSourceIndices || input.m_iStride < components ||
        (input.m_iNumValues > 0 && !input.m_pValues) || input.m_iNumValues < 0)
        return 0;

    const Part& part = *input.m_pPart;
    const XJIntArray& source = *input.m_pSourceIndices;
    const int numNodes = part.GetNumNodes();
    const XJVector* positions = nullptr;
    if (numNodes > 0)
    {
        if (!part.GetNodes() || !part.GetNodes()->GetCoordinateArray() ||
            part.GetNodes()->GetCoordinateArray()->GetNumItems() < numNodes)
            return 0;
        positions = part.GetNodes()->GetCoordinateArray()->GetData();
    }

    XJVector cartesian[3];
    const XJVector* cartesianAxes = nullptr;
    if (m_frame.GetType() == XJReferenceFrame::kCartesian)
    {
        GetAxes(XJVector(0.0f, 0.0f, 0.0f), cartesian);
        cartesianAxes = cartesian;
    }

    if (input.m_iMapping == 1)
    {
        if (source.GetNumItems() < numNodes)
            return 0;
        for (int i = 0; i < numNodes; ++i)
        {
            if (!SourceFits(source, i, input.m_iStride, components, input.m_iNumValues))
                return 0;
        }
        for (int i = 0; i < numNodes; ++i)
            TransformValue(cartesianAxes, positions[i],
                           input.m_pValues + static_cast<int64_t>(input.m_iStride) * source[i],
                           components);
        return 1;
    }

    const auto* elements = part.GetElements();
    if (!elements)
        return 1;
    const int numElements = elements->GetNumElements();
    int k = 0;
    for (int e = 0; e < numElements; ++e)
    {
        const int n = elements->GetNumElementNodes(e);
        if (n <= 0)
            continue;
        const int* nodes = elements->GetElementNodes(e);
        if (!nodes || source.GetNumItems() - k < n)
            return 0;
        for (int j = 0; j < n; ++j)
        {
            if (nodes[j] < 0 || nodes[j] >= numNodes ||
                !SourceFits(source, k + j, input.m_iStride, components, input.m_iNumValues))
                return 0;
        }
        k += n;
    }
    k = 0;
    for (int e = 0; e < numElements; ++e)
    {
        const int n = elements->GetNumElementNodes(e);
        if (n <= 0)
            continue;
        const int* nodes = elements->GetElementNodes(e);
        for (int j = 0; j < n; ++j)
            TransformValue(cartesianAxes, positions[nodes[j]],
                           input.m_pValues + static_cast<int64_t>(input.m_iStride) * source[k + j],
                           components);
        k += n;
    }
    return 1;
}

#endif
