// The tensor ellipsoid overlay: every skip-th element of every visible
// part, culled against the frustum by a bounding sphere before any colour
// or geometry work, tessellated by its projected size.
#include "NGForgeTensorList.h"

#include "XJOBoundingBox.h"
#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartitionerPlanes.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace ng_forge_tensor_list
{
// Draws the loaded tensor results of one state as ellipsoids. Draw checks that the frame shows
// that state, derives one common scale from the principal ranges and the model size, then walks
// entries, parts and elements. An element that passes IsInFrustum gets a colour and a slice count
// from GetTessellation, and DrawEllipsoid sends it to GL or to the installed sink. The sink
// pointer is shared by all lists and not owned, so it must be reset before the sink dies. The list
// owns its entries and they own their results; SetStateID must follow loading, or Draw finds no
// matching frame.
NGForgeEllipsoidSink* s_pSink = nullptr;

// The full diagonal of the box 2sλ around the centre: twice the
// half-diagonal, so that no visible ellipsoid is culled.
float BoundingRadius(const XJVector& principal, float scale)
{
    // The squares make the sign of a principal value irrelevant. For (3, 4, 0) at scale 1 the
    // terms are 6, 8 and 0, so the radius is 10 while the longest half-axis is 4.
    const float a = 2.0f * scale * principal.x;
    const float b = 2.0f * scale * principal.y;
    const float c = 2.0f * scale * principal.z;
    return std::sqrt(a * a + b * b + c * c);
}

float LargestMagnitude(const XJVector& v)
{
    // Principal values can be negative, so -8 outweighs 5 here.
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}
} // namespace ng_forge_tensor_list

NGForgeTensorEntry::NGForgeTensorEntry() : m_pTensorResult(nullptr), m_iModelID(-1) {}

NGForgeTensorEntry::~NGForgeTensorEntry()
{
    delete m_pTensorResult;
}

void NGForgeTensorEntry::SetTensorResult(XJDataTensorResult* result)
{
    // Setting the held pointer again must not delete it, or the entry would keep a dangling
    // result.
    if (result == m_pTensorResult)
        return;
    delete m_pTensorResult;
    m_pTensorResult = result;
}

NGForgeEllipsoidSink::~NGForgeEllipsoidSink() = default;

NGForgeTensorList::NGForgeTensorList()
    : m_iStateID(-1), m_iSkip(10), m_fScale(0.01f), m_bSmoothShading(true),
      m_bColorByScalar(true), m_color{0, 255, 255}, m_drawColor{0.0f, 1.0f, 1.0f}
{
}

NGForgeTensorList::~NGForgeTensorList()
{
    Clear();
}

void NGForgeTensorList::SetEllipsoidSink(NGForgeEllipsoidSink* sink)
{
    ng_forge_tensor_list::s_pSink = sink;
}

int NGForgeTensorList::Add(NGForgeTensorEntry* entry)
{
    // Draw reads the stored entries without a null test, so a null must not get into the array.
    if (!entry)
        return 0;
    const int n = m_entries.GetNumItems();
    if (!m_entries.SetSize(n + 1))
    {
        delete entry;
        return 0;
    }
    m_entries[n] = entry;
    return 1;
}

void NGForgeTensorList::Clear()
{
    for (int i = 0; i < m_entries.GetNumItems(); ++i)
        delete m_entries[i];
    m_entries.SetSize(0);
    // Skip, scale, shading and colours are display settings and survive a Clear.
    m_iStateID = -1;
}

bool NGForgeTensorList::IsInFrustum(const XJPartitionerPlanes& planes, const XJVector& centre,
                                    const XJVector& principal, float scale)
{
    const float r = ng_forge_tensor_list::BoundingRadius(principal, scale);
    for (int i = 0; i < planes.GetNumPlanes(); ++i)
    {
        const XJPlane& plane = planes.GetPlane(i).GetPlane();
        const float a = plane.a, b = plane.b, c = plane.c;
        // The planes need not be normalized; dividing by this length turns d into a true distance.
        const float length = std::sqrt(a * a + b * b + c * c);
        // A plane without a normal cannot cull anything. The negated test also skips a NaN length.
        if (!(length > 0.0f))
            continue;
        const float d = a * centre.x + b * centre.y + c * centre.z + plane.d;
        // Negative d is the outer side. With plane (0, 0, 2, 0) and a centre at z = -3, d is -6
        // and the distance 3: a radius of 2 is culled, a radius of 4 still reaches in and stays.
        if (d < 0.0f && -d / length > r)
            return false;
    }
    return true;
}

int NGForgeTensorList::GetTessellation(float diameter, float distance, float farDistance,
                                       float nearDistance)
{
    // Size is tested before distance, so a zero-sized ellipsoid gets the coarsest sphere and not a
    // 0.
    if (XJIsZero(diameter))
        return 3;
    if (distance > farDistance)
        return 0;
    if (distance < nearDistance)
        return 20;
    const float span = farDistance - nearDistance;
    // Equal or unordered distances would divide by zero or worse below.
    if (!(span > 0.0f))
        return 20;
    // Linear between the limits, cut down to an integer: with near 10, far 110 and distance 60 it
    // is 0.5 * 17 + 3 = 11.5, so 11 slices.
    return int((1.0f - (distance - nearDistance) / span) * 17.0f + 3.0f);
}

int NGForgeTensorList::GetTessellation(const XJVector& centre, const XJVector& principal,
                                       const XJDrawContext& dc, const XJView& view, float scale)
{
    // The longest axis decides the projected size, so a flat ellipsoid is not judged by its thin
    // side.
    const float d = 2.0f * scale * ng_forge_tensor_list::LargestMagnitude(principal);
    if (XJIsZero(d))
        return 3;
    // The eye stays at the origin for a view without a navigation handler.
    XJVector eye(0.0f, 0.0f, 0.0f);
    if (const XJNavigationHandler* navigation = view.GetNavigationHandler())
        navigation->GetEyeVrpUp(&eye, nullptr, nullptr);
    const float distance = (centre - eye).GetLength();
    // The far limit goes first: an ellipsoid shrinks to 5 pixels farther away than it fills 500.
    return GetTessellation(d, distance, dc.GetDistanceForPixelSize(d, 5.0f),
                           dc.GetDistanceForPixelSize(d, 500.0f));
}

void NGForgeTensorList::DrawEllipsoid(const XJVector& centre, const XJVector& principal,
                                      const XJMatrix4& matrix, int slices, float scale) const
{
    // A negative factor in glScalef would mirror the sphere, so the sign of a principal value does
    // not show in the shape.
    const XJVector radii(std::fabs(principal.x) * scale, std::fabs(principal.y) * scale,
                         std::fabs(principal.z) * scale);
    if (NGForgeEllipsoidSink* sink = ng_forge_tensor_list::s_pSink)
    {
        sink->Ellipsoid(centre, matrix.m, radii, slices, m_bSmoothShading, m_drawColor);
        return;
    }
    // GL applies the last call to the vertices first: the unit sphere is scaled along its own
    // axes, turned into the principal directions, then moved to the centre. Another order would
    // skew or misplace it. The push and pop keep the caller's matrix.
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    glMultMatrixf(matrix.m);
    glScalef(radii.x, radii.y, radii.z);
    XJDrawSphere(slices, slices, m_bSmoothShading, 1.0f);
    glPopMatrix();
}

int NGForgeTensorList::Draw(XJDrawContext* dc, XJView* view, NGViewCase* viewCase, int frameIndex)
{
    using namespace ng_forge_tensor_list;
    XJFrameSet* frameSet = NGForgeOverlayFrameSet(viewCase);
    const XJFrame* frame = dc && view && frameSet ? frameSet->GetFrame(frameIndex) : nullptr;
    // A frame of another state draws nothing, since the loaded values do not belong to it.
    if (!frame || frame->GetFrameID() != m_iStateID || m_entries.GetNumItems() == 0)
        return 0;

    dc->SetLighting(true);
    // glScalef in DrawEllipsoid changes the length of the normals, so lighting needs them
    // normalized again. Both exits below switch this off; a new return must do so too.
    dc->SetNormalize(true);
    dc->SetSmoothShading(m_bSmoothShading);
    // Lets the colours set below act on the lit surfaces.
    dc->SetColorMaterial(true);

    XJPartitionerPlanes planes;
    if (!dc->GetFrustumPlanes(&planes, false))
    {
        dc->SetNormalize(false);
        return 0;
    }

    // The largest principal magnitude over everything loaded maps to the
    // scale times the model diagonal.
    float low = 1e30f, high = -1e30f;
    for (int i = 0; i < m_entries.GetNumItems(); ++i)
    {
        const XJDataTensorResult* result = m_entries[i]->GetTensorResult();
        for (int j = 0; result && j < result->GetNumParts(); ++j)
        {
            const XJDataPartTensorResult* part = result->GetPartResult(j);
            for (int k = 0; part && k < 3; ++k)
            {
                const XJFloatRangeIds range = part->GetPrincipalRange(k);
                // An invalid range would spoil the minimum and maximum.
                if (!range.IsValid())
                    continue;
                low = std::min(low, range.min);
                high = std::max(high, range.max);
            }
        }
    }
    // Without a valid range low stays above high and m becomes 0. A span of -8 to 5 gives 8.
    const float m = low <= high ? std::max(std::fabs(low), std::fabs(high)) : 0.0f;
    XJBoundingBox box;
    float diagonal = 0.0f;
    if (frameSet->GetBoundingBox(box, 0, false, true, false) && box.IsValid())
        diagonal = box.GetExtent().GetLength();
    // Equals m_fScale * diagonal / m. For 0.01, a diagonal of 50 and m = 200, s is 0.0025, and the
    // largest half-axis 200 * 0.0025 = 0.5, one percent of the diagonal. Without a box or values s
    // is 0 and the radii collapse to 0.
    const float s = diagonal > 0.0f && m / diagonal > 0.0f ? m_fScale / (m / diagonal) : 0.0f;
    const int skip = std::max(1, m_iSkip);

    for (int i = 0; i < m_entries.GetNumItems(); ++i)
    {
        const XJDataTensorResult* result = m_entries[i]->GetTensorResult();
        for (int w = 0; result && w < result->GetNumParts(); ++w)
        {
            // w indexes the tensor result, the part attributes and the frame's parts alike, so the
            // three must share one part order.
            const XJFrameSetPartAttributes* attributes = frameSet->GetPartAttributes(w);
            const XJDataPartTensorResult* partResult = result->GetPartResult(w);
            // A part without attributes counts as visible.
            if ((attributes && !attributes->m_draw.m_bVisible) || !partResult)
                continue;
            // A part slot the frame does not have, or one that is not a
            // FEM part (a derived part, say), has no elements to put
            // ellipsoids on.
            const XJPart* part = w < frame->GetNumParts() ? frame->GetPart(w) : nullptr;
            const XJDataFEMPart* femPart = part ? part->GetDataFEMPart() : nullptr;
            const XJDataFEMElements* elements = femPart ? femPart->GetElements() : nullptr;
            const XJDisplayNodes* displayNodes = part ? part->GetDisplayNodes(nullptr) : nullptr;
            const XJNodes* nodes = XJDisplayNodes::GetNodes(displayNodes);
            const XJVectorArray* principal = partResult->GetPrincipalValues();
            const XJMatrix4Array* matrices = partResult->GetMatrices();
            if (!elements || !nodes || !principal || !matrices)
                continue;

            // part is not null here: elements, tested above, can be reached only through it.
            const XJPartScalarResult* scalar = part->GetScalarResult();
            const XJDataPartScalarResult* values = scalar ? scalar->GetDataPartResult() : nullptr;
            const XJColorLegend* legend = nullptr;
            if (m_bColorByScalar && values)
            {
                XJResultID id = scalar->GetResultID();
                legend = frameSet->GetColorLegend(0, id);
            }
            // One fixed colour serves the whole part. This also covers colouring by scalar when
            // the part has no scalar values or no legend is found.
            if (!legend)
            {
                const float rgb[3] = {m_color[0] / 255.0f, m_color[1] / 255.0f,
                                      m_color[2] / 255.0f};
                dc->SetColor3f(rgb);
                std::copy(rgb, rgb + 3, m_drawColor);
            }

            // e indexes the elements, principal values and matrices, so the shortest of the three
            // sets the end.
            const int items = std::min(principal->GetNumItems(), matrices->GetNumItems());
            const int count = std::min(part->GetNumElements(), items);
            for (int e = 0; e < count; e += skip)
            {
                XJVector centre;
                if (!elements->GetElementCenter(e, *nodes, centre))
                    continue;
                const XJVector& lambda = (*principal)[e];
                if (!IsInFrustum(planes, centre, lambda, s))
                    continue;
                if (legend)
                {
                    XJColor c;
                    // A legend is looked up only when values exists, so values needs no test here.
                    legend->GetLevelColorOfValue(&c, values->GetElementValue(e, elements));
                    const float rgb[3] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
                    dc->SetColor3f(rgb);
                    // The sink cannot read the GL colour, so m_drawColor must follow each change
                    // of it.
                    std::copy(rgb, rgb + 3, m_drawColor);
                }
                const int k = GetTessellation(centre, lambda, *dc, *view, s);
                // 0 means smaller than 5 pixels on screen, not worth drawing.
                if (k > 0)
                    DrawEllipsoid(centre, lambda, (*matrices)[e], k, s);
                // The loop must not wrap for a skip near the int limit.
                if (e > count - skip)
                    break;
            }
        }
    }
    dc->SetNormalize(false);
    return 1;
}
