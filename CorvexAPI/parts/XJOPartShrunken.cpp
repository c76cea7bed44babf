// Parts drawn element by element, each element shrunk toward its centroid,
// so that elements stand apart and inner ones can be seen.
#include "XJOPart.h"

#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPartDisplacements.h"
#include "XJOPartHost.h"
#include "XJOPartScalarResult.h"

#include <GL/gl.h>

namespace XJPartShrunkenImpl
{

const int kMaxElementNodes = 20;

struct Colouring
{
    const XJColorLegend* legend = nullptr;
    const XJDataPartScalarResult* values = nullptr;
    int mapping = 0; // XJResultMapping of the values, 0 none
};

const XJDisplayNodes* DrawnNodes(const XJPart& part)
{
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    const XJPartDisplacements* displacements = part.GetDisplacements();
    if (attributes && attributes->m_draw.m_bDisplacements && displacements &&
        displacements->GetDisplayNodes() && displacements->GetDisplayNodes()->GetNumNodes() > 0)
        return displacements->GetDisplayNodes();
    return part.GetDisplayNodes();
}

// Values and legend for fringes; empty when the part shows none.
Colouring ColouringOf(const XJPart& part, bool noFringes)
{
    Colouring c;
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    const XJPartScalarResult* result = part.GetScalarResult();
    XJFrameSet* frameSet = part.GetFrameSet();
    if (noFringes || !attributes || !attributes->m_fringes.m_bDrawFringeColors || !result ||
        !result->GetDataPartResult() || !frameSet)
        return c;
    XJResultID id = result->GetResultID();
    const XJColorLegend* legend = XJPartHost::Get().GetColorLegend(frameSet, XJColorLegend::kResultLegend, id);
    if (!legend || legend->NeedsColorTables())
        return c;
    c.legend = legend;
    c.values = result->GetDataPartResult();
    c.mapping = int(c.values->GetMapping());
    return c;
}

void EmitValueColor(const Colouring& c, float value)
{
    XJColor rgb;
    c.legend->GetColorOfIndex(c.legend->GetColorIndex(value), &rgb);
    glColor4ub(rgb.r, rgb.g, rgb.b, 255);
}

void Shrink(XJVector* points, int n, float factor)
{
    XJVector centre(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i)
        centre = centre + points[i];
    centre = centre * (1.0f / float(n));
    for (int i = 0; i < n; ++i)
        points[i] = points[i] + (centre - points[i]) * factor;
}

// One ring of shrunken points, filled or as its edges, with per-point
// colours when values are given.
void DrawRing(const XJVector* points, const int* local, int n, bool wireframe, const Colouring& c,
              const float* pointValues)
{
    GLenum mode = GL_POLYGON;
    if (n == 1)
        mode = GL_POINTS;
    else if (n == 2)
        mode = GL_LINES;
    else if (wireframe)
        mode = GL_LINE_LOOP;
    if (n >= 3 && !wireframe)
    {
        // Flat normal of the ring from its first three points.
        const XJVector a = points[local[1]] - points[local[0]];
        const XJVector b = points[local[2]] - points[local[0]];
        glNormal3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    glBegin(mode);
    for (int k = 0; k < n; ++k)
    {
        if (pointValues)
            EmitValueColor(c, pointValues[local[k]]);
        glVertex3f(points[local[k]].x, points[local[k]].y, points[local[k]].z);
    }
    glEnd();
}

void SetState(XJDrawContext* dc, const XJFrameSetPartAttributes* a, bool wireframe)
{
    if (wireframe)
    {
        dc->SetLighting(false);
        dc->SetColorMaterial(false);
        dc->SetLineWidth(a->m_draw.m_iLineWidth);
    }
    else
    {
        dc->SetLineWidth(a->m_draw.m_iPolygonLineWidth);
        dc->SetPointSize(a->m_draw.m_iPolygonPointSize);
        dc->SetLighting(a->m_draw.m_bLighting);
        dc->SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
        dc->SetColorMaterial(true);
    }
}

} // namespace XJPartShrunkenImpl

bool XJPart::DrawShrunkenElements(XJDrawContext* dc, const float* rgb, bool wireframe,
                                  bool noFringes)
{
    using namespace XJPartShrunkenImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes || !m_pDataPart)
        return false;
    const XJDataFEMElements* elements = m_pDataPart->GetElements();
    if (!elements || elements->GetNumElements() == 0)
        return DrawShrunkenPolygons(dc, rgb, wireframe, noFringes);
    const XJDisplayNodes* nodes = DrawnNodes(*this);
    if (!nodes || !nodes->GetCoordinates())
        return false;
    const XJVector* coordinates = reinterpret_cast<const XJVector*>(nodes->GetCoordinates());
    const int numNodes = nodes->GetNumNodes();
    const Colouring c = ColouringOf(*this, noFringes);
    const bool perElement = c.legend && c.mapping == XJ_RM_PER_ELEMENT;
    const bool perNode = c.legend && c.mapping == XJ_RM_PER_NODE;
    SetState(dc, attributes, wireframe);
    dc->SetSmoothShading(attributes->m_draw.m_bSmooth || perNode);
    if (!perElement && !perNode && rgb)
        dc->SetColor3f(rgb);
    const float factor = attributes->m_draw.m_fShrinkFactor;
    const bool includeAll = attributes->m_draw.m_bShrunkenIncludeAll;
    const int numFlags = m_pPartIFS ? m_pPartIFS->GetNumItemFlags() : 0;
    const unsigned char* flags = m_pPartIFS ? m_pPartIFS->GetItemFlags() : nullptr;
    const XJIntArray& connectivity = elements->GetConnectivity();
    XJVector points[kMaxElementNodes];
    float pointValues[kMaxElementNodes];
    for (int e = 0; e < elements->GetNumElements(); ++e)
    {
        // Interior elements (flag 1: no polygon in the face set) only on
        // request; an element past the flags counts as flagged.
        if (!includeAll && (!flags || e >= numFlags || (flags[e] & 0x01)))
            continue;
        const int type = elements->GetElementType(e);
        if (!XJElementTypeIsValid(type))
            continue;
        const int n = XJElementTypeNumNodes(type);
        const int start = elements->GetStartIndex(e);
        if (n <= 0 || n > kMaxElementNodes || start < 0 || start + n > connectivity.GetNumItems())
            continue;
        const int* element = connectivity.GetData() + start;
        bool inside = true;
        for (int k = 0; k < n && inside; ++k)
        {
            inside = element[k] >= 0 && element[k] < numNodes;
            if (inside)
            {
                points[k] = coordinates[element[k]];
                if (perNode)
                    pointValues[k] = c.values->GetValue(element[k]);
            }
        }
        if (!inside)
            continue;
        if (perElement)
            EmitValueColor(c, c.values->GetValue(e));
        Shrink(points, n, factor);
        dc->SetLighting(!wireframe && n >= 3 && attributes->m_draw.m_bLighting);
        const XJElementTypePolygon* polygons = XJElementTypePolygons(type);
        const int numPolygons = XJElementTypeNumPolygons(type);
        for (int p = 0; polygons && p < numPolygons; ++p)
        {
            int local[8];
            const int count = polygons[p].numNodes <= 8 ? polygons[p].numNodes : 8;
            bool valid = count > 0;
            for (int k = 0; k < count; ++k)
            {
                local[k] = polygons[p].nodes[k];
                valid = valid && local[k] < n;
            }
            if (valid)
                DrawRing(points, local, count, wireframe, c, perNode ? pointValues : nullptr);
        }
    }
    dc->SetColorMaterial(false);
    return true;
}

bool XJPart::DrawShrunkenPolygons(XJDrawContext* dc, const float* rgb, bool wireframe,
                                  bool noFringes)
{
    using namespace XJPartShrunkenImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJDisplayNodes* nodes = DrawnNodes(*this);
    if (!dc || !attributes || !m_pDataPart || !m_pPartIFS || !m_pPartIFS->GetIFS() || !nodes ||
        !nodes->GetCoordinates())
        return false;
    const Colouring c = ColouringOf(*this, noFringes);
    if (c.legend && c.mapping == XJ_RM_PER_ELEMENT_FACE_NODE)
        return false;
    const bool perPolygon = c.legend && c.mapping == XJ_RM_PER_POLYGON;
    const bool perNode = c.legend && c.mapping == XJ_RM_PER_NODE;
    const bool perCorner = c.legend && c.mapping == XJ_RM_PER_POLYGON_NODE;
    SetState(dc, attributes, wireframe);
    dc->SetSmoothShading(attributes->m_draw.m_bSmooth || perNode || perCorner);
    if (!perPolygon && !perNode && !perCorner && rgb)
        dc->SetColor3f(rgb);
    const XJVector* coordinates = reinterpret_cast<const XJVector*>(nodes->GetCoordinates());
    const int numNodes = nodes->GetNumNodes();
    const float factor = attributes->m_draw.m_fShrinkFactor;
    XJVector points[kMaxElementNodes];
    float pointValues[kMaxElementNodes];
    int local[kMaxElementNodes];
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        const int n = m_pPartIFS->GetPolygonNodeCount(p);
        const int start = m_pPartIFS->GetPolygonStart(p);
        if (n <= 0 || n > kMaxElementNodes || start < 0 ||
            start + n > m_pPartIFS->GetNumPolygonNodes())
            continue;
        const int* polygon = m_pPartIFS->GetPolygonNodes(p);
        bool inside = true;
        for (int k = 0; k < n && inside; ++k)
        {
            inside = polygon[k] >= 0 && polygon[k] < numNodes;
            if (!inside)
                break;
            points[k] = coordinates[polygon[k]];
            local[k] = k;
            if (perNode)
                pointValues[k] = c.values->GetValue(polygon[k]);
            else if (perCorner)
                pointValues[k] = c.values->GetValue(start + k);
        }
        if (!inside)
            continue;
        if (perPolygon)
            EmitValueColor(c, c.values->GetValue(p));
        Shrink(points, n, factor);
        dc->SetLighting(!wireframe && n >= 3 && attributes->m_draw.m_bLighting);
        DrawRing(points, local, n, wireframe, c, perNode || perCorner ? pointValues : nullptr);
    }
    dc->SetColorMaterial(false);
    return true;
}
