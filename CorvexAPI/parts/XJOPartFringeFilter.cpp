// Which polygons of a part the scalar filter hides. The frame calls this for
// many parts at once, so everything written here belongs to this part (its
// flag bytes and its face set); settings, elements and results are only read.
#include "XJOPart.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPartHost.h"
#include "XJOPartScalarResult.h"

#include <vector>

namespace XJPartFringeFilterImpl
{
// A value the part has no entry for counts as undefined and so fails
// every range a user can give.
float ValueAt(const XJFloatArray* values, int i)
{
    return values && i >= 0 && i < values->GetNumItems() ? (*values)[i] : 3.4028235e38f;
}

// An element of an invalid type counts as having no faces, so it takes no slots in the running
// face numbers.
int FaceCount(const XJDataFEMElements& elements, int e)
{
    const int type = elements.GetElementType(e);
    return XJElementTypeIsValid(type) ? XJElementTypeNumFaces(type) : 0;
}
} // namespace XJPartFringeFilterImpl

// Works in two steps: if fringes are drawn, each polygon is tested against the visible range; then
// polygons lying between two elements are paired and hidden as interior. The bytes in
// m_polygonFlags hold the outcome per polygon, and m_nPolygonFlagsInUse sums up which bits occur,
// so both have to change together. A part with nothing to filter returns true; false comes back
// when it has no face set object.
bool XJPart::UpdateFringeVisibility()
{
    using namespace XJPartFringeFilterImpl;
    if (!m_pPartIFS)
        return false;
    if (m_nPartKind == kAddedPart || !m_pPartIFS->GetIFS())
        return true;
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    XJFrameSet* frameSet = GetFrameSet();
    if (numPolygons <= 0 || !frameSet)
        return true;
    XJResultID fringe;
    const XJScalarSettings* settings = XJPartHost::Get().GetScalarSettings(frameSet, fringe);
    if (!settings)
        return true;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const bool fringesDrawn = attributes && attributes->m_fringes.m_bDrawFringeColors;

    // The bytes are indexed by polygon, so after a change in the polygon count the old ones
    // describe other polygons. All bits are dropped, and the summary is zeroed with them so that
    // it does not claim bits no byte has.
    if (m_polygonFlags.GetNumItems() != numPolygons)
    {
        if (!m_polygonFlags.SetSize(numPolygons, -1, true))
            return XJAllocationError("XJPart::UpdateFringeVisibility()", "XJOPart", __LINE__);
        m_polygonFlags.Fill(0);
        m_nPolygonFlagsInUse = 0;
    }

    if (!settings->GetFilter())
    {
        // Must be read before SetPolygonFlagsInUse clears the two bits below: it decides whether
        // the edges have to be classified again.
        const unsigned char filtered =
            m_nPolygonFlagsInUse & (kFlagScalarFiltered | kFlagFringeFiltered);
        if (m_nPolygonFlagsInUse & kFlagScalarFiltered)
            m_polygonFlags.AndNotRange(kFlagScalarFiltered, 0, -1);
        if (m_nPolygonFlagsInUse & kFlagFringeFiltered)
            m_polygonFlags.AndNotRange(kFlagFringeFiltered, 0, -1);
        SetPolygonFlagsInUse(kFlagScalarFiltered | kFlagFringeFiltered, false);
        // Face sets are shared between frames: classifying the edges again
        // when nothing was hidden would only repeat the same work per frame.
        if (filtered)
        {
            m_pPartIFS->SetEdgeTypesOutOfDate(true);
            UpdateEdgeTypes();
        }
        return true;
    }

    const XJDataPartScalarResult* data =
        m_pScalarResult ? m_pScalarResult->GetDataPartResult() : nullptr;
    if (!data)
    {
        // Without values no polygon fails a value test: hides left from a
        // result the part no longer shows must go too.
        const bool hide = settings->GetFilterPartsNoResult() && fringesDrawn;
        if (m_nPolygonFlagsInUse & kFlagScalarFiltered)
            m_polygonFlags.AndNotRange(kFlagScalarFiltered, 0, -1);
        if (hide)
            m_polygonFlags.OrRange(kFlagFringeFiltered, 0, -1);
        else
            m_polygonFlags.AndNotRange(kFlagFringeFiltered, 0, -1);
        SetPolygonFlagsInUse(kFlagScalarFiltered, false);
        SetPolygonFlagsInUse(kFlagFringeFiltered, hide);
        return true;
    }

    SetPolygonFlagsInUse(kFlagScalarFiltered | kFlagFringeFiltered, false);
    const int mapping = GetFringeMapping();
    const XJFloatArray* nodeValues = data->GetValuesForMapping(XJ_RM_PER_NODE);
    const XJFloatArray* elementValues = data->GetValuesForMapping(XJ_RM_PER_ELEMENT);
    if ((mapping == XJ_RM_PER_NODE && !nodeValues) ||
        (mapping == XJ_RM_PER_ELEMENT && !elementValues))
        return true;

    unsigned char* flags = m_polygonFlags.GetData();
    if (fringesDrawn)
    {
        const XJFloatRange& range = settings->GetVisibleRange();
        const bool inverted = settings->GetInvertedFiltering();
        const XJFloatArray* elementNodeValues = data->GetValuesForMapping(XJ_RM_PER_ELEMENT_NODE);
        bool anyHidden = false;
        for (int p = 0; p < numPolygons; ++p)
        {
            // With node values, one node outside the range fails the whole polygon and ends the
            // loop. For a range of 0 to 10, a triangle with values 2, 5 and 12 fails on the third;
            // it is hidden, or kept if the filter is inverted.
            bool passes = true;
            const int count = m_pPartIFS->GetPolygonNodeCount(p);
            const int* nodes = m_pPartIFS->GetPolygonNodes(p);
            switch (mapping)
            {
            case XJ_RM_PER_NODE:
                for (int k = 0; passes && k < count; ++k)
                    passes = range.Contains(ValueAt(nodeValues, nodes[k]));
                break;
            case XJ_RM_PER_ELEMENT:
                passes = range.Contains(ValueAt(elementValues, GetPolygonElement(p)));
                break;
            case XJ_RM_PER_ELEMENT_NODE:
                for (int k = 0; passes && k < count; ++k)
                    passes =
                        range.Contains(ValueAt(elementNodeValues, GetPolygonNodeElementNode(p, k)));
                break;
            default:
                break;
            }
            // The polygon stays when exactly one of the two is true: it passes a normal filter, or
            // fails an inverted one.
            if (passes != inverted)
            {
                flags[p] &= static_cast<unsigned char>(~kFlagScalarFiltered);
            }
            else
            {
                flags[p] |= kFlagScalarFiltered;
                anyHidden = true;
            }
            // A bit left from a pass without fringes or without values would keep the polygon
            // hidden whatever its value.
            flags[p] &= static_cast<unsigned char>(~kFlagFringeFiltered);
        }
        SetPolygonFlagsInUse(kFlagScalarFiltered, anyHidden);
    }
    else
    {
        // Interior faces are hidden afresh below; a whole-part hide left over
        // from a time without results must not outlive it.
        m_polygonFlags.AndNotRange(kFlagScalarFiltered | kFlagFringeFiltered, 0, -1);
        SetPolygonFlagsInUse(kFlagFringeFiltered, true);
    }

    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const int numElements = elements ? elements->GetNumElements() : 0;
    if (numElements > 0 && m_pPartIFS->GetPolygonIDArray() && m_pPartIFS->GetFaceNumbers())
    {
        // Running face number of each element's first face, and the polygon
        // that shows each face while it is visible.
        std::vector<int> firstFace(size_t(numElements) + 1, 0);
        // Elements with 6, 4 and 6 faces give firstFace 0, 6, 10, 16, so face 2 of element 1 is
        // slot 8. The extra last entry is the total and lets faceCount subtract without a special
        // case for the last element.
        for (int e = 0; e < numElements; ++e)
            firstFace[size_t(e) + 1] = firstFace[size_t(e)] + FaceCount(*elements, e);
        const auto faceCount = [&firstFace](int e)
        { return firstFace[size_t(e) + 1] - firstFace[size_t(e)]; };
        std::vector<int> facePolygon(static_cast<size_t>(firstFace[size_t(numElements)]), -1);
        std::vector<int> visibleFaces(size_t(numElements), 0);
        for (int p = 0; p < numPolygons; ++p)
        {
            const int e = m_pPartIFS->GetPolygonID(p);
            const int f = m_pPartIFS->GetFaceNumber(p);
            if (e < 0 || e >= numElements || f < 0 || f >= faceCount(e))
                continue;
            // A polygon the value test hid leaves its slot at -1. The face on the other side then
            // finds no partner and stays drawn, which closes the surface where the filter cuts
            // through the part.
            if (fringesDrawn && (flags[p] & kFlagScalarFiltered))
                continue;
            facePolygon[size_t(firstFace[size_t(e)] + f)] = p;
            ++visibleFaces[size_t(e)];
        }
        unsigned char gained = 0;
        // Decisions here rest on facePolygon and visibleFaces, which are complete before the loop
        // and not changed by it. Testing the flags instead would let a face hidden early alter the
        // outcome for elements visited later.
        for (int e = 0; e < numElements; ++e)
        {
            const int faces = faceCount(e);
            for (int f = 0; f < faces; ++f)
            {
                const int j = facePolygon[size_t(firstFace[size_t(e)] + f)];
                int neighbour = -1;
                int neighbourFace = -1;
                // A face for which no neighbour is reported stays. The neighbour's numbers are
                // checked before they index firstFace and facePolygon.
                if (j < 0 || !elements->GetFaceNeighbour(e, f, &neighbour, &neighbourFace) ||
                    neighbour < 0 || neighbour >= numElements || neighbourFace < 0 ||
                    neighbourFace >= faceCount(neighbour))
                    continue;
                const int k = facePolygon[size_t(firstFace[size_t(neighbour)] + neighbourFace)];
                if (k < 0)
                    continue;
                if (!fringesDrawn)
                {
                    flags[j] |= kFlagFringeFiltered;
                    flags[k] |= kFlagFringeFiltered;
                    gained |= kFlagFringeFiltered;
                }
                else if (mapping == XJ_RM_PER_NODE)
                {
                    // Node values can hide some faces of an element and leave others, and its
                    // interior faces then show through the gap. With 5 of 6 faces visible an
                    // element keeps them, while a neighbour with all 6 loses its own side of the
                    // shared face.
                    if (visibleFaces[size_t(e)] == faces)
                    {
                        flags[j] |= kFlagScalarFiltered;
                        gained |= kFlagScalarFiltered;
                        if (visibleFaces[size_t(neighbour)] == faceCount(neighbour))
                            flags[k] |= kFlagScalarFiltered;
                    }
                }
                else if (mapping == XJ_RM_PER_ELEMENT)
                {
                    // One value decides for all polygons of an element, so two visible sides mean
                    // two wholly visible elements, and the face between them can go.
                    flags[j] |= kFlagScalarFiltered;
                    flags[k] |= kFlagScalarFiltered;
                    gained |= kFlagScalarFiltered;
                }
            }
        }
        SetPolygonFlagsInUse(gained, true);
    }
    // Hidden polygons change which edges are outlines.
    m_pPartIFS->SetEdgeTypesOutOfDate(true);
    UpdateEdgeTypes();
    return true;
}
