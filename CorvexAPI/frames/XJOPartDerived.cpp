// Cut planes, iso-surfaces and iso-volumes of one display part: the part
// gathers the frame's results for its identity and its drawn nodes, lets
// the data part cut, and places the new part where it is drawn itself.
#include "XJOPart.h"

#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPartVectorResult.h"

namespace XJPartDerivedImpl
{
// Keeps values together with the mapping they are stored in, since the data part must be told
// both. Null values mean that there is no result to carry over.
struct Scalar
{
    int mapping;
    const XJFloatArray* values;
};

// Contour values: per node, or per element when that is all there is.
Scalar ContourValues(const XJDataPartScalarResult* data)
{
    if (!data)
        return {XJ_RM_PER_NODE, nullptr};
    if (const XJFloatArray* v = data->GetValuesForMapping(XJ_RM_PER_NODE))
        return {XJ_RM_PER_NODE, v};
    // Reached only when no per-node values could be had.
    if (data->GetMapping() == XJ_RM_PER_ELEMENT)
        return {XJ_RM_PER_ELEMENT, data->GetValues()};
    return {XJ_RM_PER_NODE, nullptr};
}

// Vectors are taken per node only; a result that cannot supply them counts as none.
const XJVectorArray* NodeVectors(const XJDataPartVectorResult* data)
{
    return data ? data->GetVectorsForMapping(XJ_RM_PER_NODE) : nullptr;
}

const unsigned char* ElementFlags(const XJPartIFS* ifs, int* count)
{
    *count = ifs && ifs->GetIFS() ? ifs->GetNumItemFlags() : 0;
    // The count and the pointer agree: without flags they are 0 and null.
    return *count > 0 ? ifs->GetItemFlags() : nullptr;
}

// A face set without polygons gives nothing; no face set at all still does.
bool HasPolygons(const XJPartIFS* ifs)
{
    return !ifs || ifs->GetNumPolygons() > 0;
}
} // namespace XJPartDerivedImpl

// Cuts this part and returns the slice as a new part, or null when there is nothing to cut.
// Fringe, contour and vector results are optional; the nodes are not, because the cut runs through
// the part as it is drawn, displacements included.
XJPart* XJPart::CreateCutPlanePart(const XJCutPlane& cutPlane)
{
    using namespace XJPartDerivedImpl;
    if (!m_pDataPart || !HasPolygons(m_pPartIFS.Get()) || !m_pDisplayNodes ||
        !m_pDisplayNodes->GetNodes())
        return nullptr;
    const XJFrame* frame = GetFrame();
    const XJDataPartScalarResult* fringe =
        frame ? frame->GetDataPartScalarResult(m_partIdentity, cutPlane.GetMappedScalarResultID())
              : nullptr;
    Scalar values{XJ_RM_UNSET, nullptr};
    if (fringe)
    {
        values = {fringe->GetMapping(), fringe->GetValues()};
        // The fringe keeps its own mapping, so per-element values stay flat on the slice, unless
        // the plane asks for node values or the result holds none in its own mapping.
        if (!values.values || values.values->GetNumItems() == 0 || cutPlane.GetUsePerNodeScalarResult())
            values = {XJ_RM_PER_NODE, fringe->GetValuesForMapping(XJ_RM_PER_NODE)};
    }
    const Scalar contour = ContourValues(
        frame ? frame->GetDataPartScalarResult(m_partIdentity, cutPlane.GetContourLinesResultID())
              : nullptr);
    const XJVectorArray* vectors = NodeVectors(
        frame ? frame->GetDataPartVectorResult(m_partIdentity, cutPlane.GetMappedVectorResultID())
              : nullptr);

    // The cut happens in the part's own coordinates.
    XJCutPlane plane;
    // Works on a copy, as the caller's plane is needed unchanged for the other parts.
    plane.CopyFrom(cutPlane);
    XJMatrix4 matrix;
    const bool transformed = GetEffectiveTransformationMatrix(matrix);
    if (transformed)
    {
        // For a part moved by 10 along x, a plane at x = 12 has to cut at x = 2 of the part's own
        // nodes. The matrix given to the slice afterwards takes it back to 12.
        XJMatrix4 inverse;
        if (matrix.GetInverse(inverse))
        {
            XJVector position = plane.GetPosition(), normal = plane.GetNormal();
            position.TransformPoint(inverse);
            normal.TransformVector(inverse);
            plane.SetPosition(position);
            plane.SetNormal(normal);
        }
    }
    // Filled by ElementFlags in a statement of its own, so that the count is set before both go
    // into the call below.
    int numFlags = 0;
    const unsigned char* flags = ElementFlags(m_pPartIFS.Get(), &numFlags);
    XJPart* part = m_pDataPart->ComputeCutPlane(plane, values.mapping, m_pDisplayNodes->GetNodes(),
                                                flags, numFlags, values.values, vectors,
                                                contour.mapping, contour.values);
    if (!part)
        return nullptr;
    // The slice was computed in the part's own coordinates and needs the same matrix to appear in
    // place.
    if (transformed)
        part->SetTransformationMatrix(&matrix);

    if (cutPlane.GetVectorResultAsDisplacement() && part->GetNumVectorResults() > 0)
    {
        // A carpet plot: each slice node moves along the plane normal by its
        // vector's component along it.
        const XJPartVectorResult* result = part->GetVectorResult(0);
        const XJDataPartVectorResult* data = result ? result->GetDataPartResult() : nullptr;
        const XJVectorArray* v = data ? data->GetVectors() : nullptr;
        XJDisplayNodes* dn = part->GetDisplayNodes();
        XJVectorArray* coords = dn ? dn->GetCoordinateArray() : nullptr;
        float scale = result ? result->GetScaleFactor() : 1.0f;
        const XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
        const XJVectorSettings* settings =
            frameSet ? frameSet->GetVectorSettings(cutPlane.GetMappedVectorResultID()) : nullptr;
        // An automatic factor replaces the result's own, while a manual one multiplies it: a
        // result factor of 2 and a manual factor of 3 give 6. Without settings the result's factor
        // is used alone.
        if (settings)
            scale = settings->GetAutoScale() ? settings->GetAutoScaleFactor()
                                             : scale * settings->GetScaleFactor();
        // The normal is that of the converted plane, because the slice's nodes are still in the
        // part's coordinates.
        XJVector normal = plane.GetNormal();
        normal.Normalize();
        if (v && coords)
        {
            // With normal (0, 0, 1), vector (3, 0, 2) and scale 10, a node moves by 20 along z and
            // its sideways part is dropped. The shorter of the two arrays ends the loop.
            for (int i = 0; i < coords->GetNumItems() && i < v->GetNumItems(); ++i)
                (*coords)[i] += normal * ((*v)[i].Dot(normal) * scale);
            // The moved nodes no longer lie in one plane, so the slice's flat normals would shade
            // it wrongly.
            if (part->GetPartIFS())
                part->GetPartIFS()->ComputeNormals(dn, false, nullptr, 3.4028235e38f);
        }
    }
    return part;
}

// Returns the iso-surface of this part as a new part, or null when the part has no values of the
// iso result. Unlike the cut plane, the surface is defined by values and not by a position, so
// nothing has to be converted before the cut.
XJPart* XJPart::CreateIsoSurfacePart(const XJIsoSurface& isoSurface)
{
    using namespace XJPartDerivedImpl;
    if (!m_pDataPart || !HasPolygons(m_pPartIFS.Get()) || !m_pDisplayNodes ||
        !m_pDisplayNodes->GetNodes())
        return nullptr;
    const XJFrame* frame = GetFrame();
    const XJDataPartScalarResult* iso =
        frame ? frame->GetDataPartScalarResult(m_partIdentity, isoSurface.GetIsoResultID()) : nullptr;
    if (!iso)
        return nullptr;
    // The first of per node, per element, per element node decides.
    int mapping = XJ_RM_UNSET;
    const XJFloatArray* isoValues = nullptr;
    // An empty array is passed over like a missing one, so a result with only per-element values
    // still gives a surface.
    for (int m : {XJ_RM_PER_NODE, XJ_RM_PER_ELEMENT, XJ_RM_PER_ELEMENT_NODE})
    {
        const XJFloatArray* v = iso->GetValuesForMapping(m);
        if (v && v->GetNumItems() > 0)
        {
            mapping = m;
            isoValues = v;
            break;
        }
    }
    if (!isoValues)
        return nullptr;
    // The frame needs no test from here on, since the iso result could only come from one.
    const XJDataPartScalarResult* mappedData =
        frame->GetDataPartScalarResult(m_partIdentity, isoSurface.GetMappedScalarResultID());
    // Asked for in the mapping chosen for the iso values, because the data part is given a single
    // mapping for both. Contour values bring their own.
    const XJFloatArray* mapped = mappedData ? mappedData->GetValuesForMapping(mapping) : nullptr;
    const Scalar contour =
        ContourValues(frame->GetDataPartScalarResult(m_partIdentity, isoSurface.GetContourLinesResultID()));
    const XJVectorArray* vectors = NodeVectors(
        frame->GetDataPartVectorResult(m_partIdentity, isoSurface.GetMappedVectorResultID()));
    int numFlags = 0;
    const unsigned char* flags = ElementFlags(m_pPartIFS.Get(), &numFlags);
    XJPart* part = m_pDataPart->ComputeIsoSurface(isoSurface, mapping, m_pDisplayNodes->GetNodes(),
                                                  isoValues, flags, numFlags, mapped, vectors,
                                                  contour.mapping, contour.values);
    // Places the surface where this part is drawn.
    XJMatrix4 matrix;
    if (part && GetEffectiveTransformationMatrix(matrix))
        part->SetTransformationMatrix(&matrix);
    return part;
}

// Returns the piece of this part that the iso-volume's range and mode select, or null without
// range values. Contour lines are not carried over, as the data part is given none for volumes.
XJPart* XJPart::CreateIsoVolumePart(const XJIsoVolume& isoVolume)
{
    using namespace XJPartDerivedImpl;
    if (!m_pDataPart || !HasPolygons(m_pPartIFS.Get()) || !m_pDisplayNodes ||
        !m_pDisplayNodes->GetNodes())
        return nullptr;
    const XJFrame* frame = GetFrame();
    const XJDataPartScalarResult* range =
        frame ? frame->GetDataPartScalarResult(m_partIdentity, isoVolume.GetIsoResultID()) : nullptr;
    if (!range)
        return nullptr;
    // Any mapping other than per element is turned into node values, so a result stored per
    // element node is asked for per node.
    const int mapping = range->GetMapping() == XJ_RM_PER_ELEMENT ? XJ_RM_PER_ELEMENT : XJ_RM_PER_NODE;
    const XJFloatArray* rangeValues = range->GetValuesForMapping(mapping);
    if (!rangeValues || rangeValues->GetNumItems() == 0)
        return nullptr;
    const XJDataPartScalarResult* mappedData =
        frame->GetDataPartScalarResult(m_partIdentity, isoVolume.GetMappedScalarResultID());
    // Must share the mapping of the range values; if the mapped result cannot supply it, null is
    // passed on.
    const XJFloatArray* mapped = mappedData ? mappedData->GetValuesForMapping(mapping) : nullptr;
    const XJVectorArray* vectors = NodeVectors(
        frame->GetDataPartVectorResult(m_partIdentity, isoVolume.GetMappedVectorResultID()));
    int numFlags = 0;
    const unsigned char* flags = ElementFlags(m_pPartIFS.Get(), &numFlags);
    XJPart* part = m_pDataPart->ComputeIsoVolume(isoVolume, isoVolume.GetMode(), mapping,
                                                 m_pDisplayNodes->GetNodes(), rangeValues, flags,
                                                 numFlags, mapped, vectors);
    // As with the other derived parts, the volume is computed untransformed and takes over this
    // part's matrix at the end.
    XJMatrix4 matrix;
    if (part && GetEffectiveTransformationMatrix(matrix))
        part->SetTransformationMatrix(&matrix);
    return part;
}
