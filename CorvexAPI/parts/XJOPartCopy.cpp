// Copying a display part: what it shares is shared, what it owns is copied,
// and what belongs to the drawing of the source (highlights, levels of
// detail) stays behind.
#include "XJOPart.h"

#include "XJODataFEMGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"

#include <new>

namespace XJPartCopyImpl
{
template <class List> bool ShareList(List& target, const List& source)
{
    target.RemoveFrom(0);
    for (int i = 0; i < source.GetNumItems(); ++i)
    {
        if (target.Add(source[i]) < 0)
            return XJAllocationError("XJPart::CopyMembers()", "XJOPart", __LINE__);
    }
    return true;
}
} // namespace XJPartCopyImpl

XJPart* XJPart::Clone() const
{
    XJPart* part = new (std::nothrow) XJPart(kFEMPart);
    if (!part)
    {
        XJAllocationError("XJPart::Clone()", "XJOPart", __LINE__);
        return nullptr;
    }
    if (!part->CopyMembers(*this))
    {
        delete part;
        return nullptr;
    }
    return part;
}

bool XJPart::CopyMembers(const XJPart& source)
{
    m_iID = source.m_iID;
    m_partIdentity = source.m_partIdentity;
    m_nPartKind = source.m_nPartKind;
    m_nodeBox = source.m_nodeBox;
    m_displacedBox = source.m_displacedBox;

    if (source.m_pMatrix)
    {
        SetTransformationMatrix(source.m_pMatrix);
        if (!m_pMatrix)
            return XJAllocationError("XJPart::CopyMembers()", "XJOPart", __LINE__);
    }

    // The highlight record stays behind, so its bit does too: kept, it would
    // hide the selected polygons in the copy (an animation's frames) with no
    // record that a cleared selection could take it out of.
    m_polygonFlags = source.m_polygonFlags;
    m_nPolygonFlagsInUse = source.m_nPolygonFlagsInUse;
    if (m_nPolygonFlagsInUse & kFlagHighlighted)
    {
        m_polygonFlags.AndNotRange(kFlagHighlighted, 0, -1);
        SetPolygonFlagsInUse(kFlagHighlighted, false);
    }

    m_pPartIFS = source.m_pPartIFS;
    m_pDisplayNodes = source.m_pDisplayNodes;
    m_pDisplacements = source.m_pDisplacements;
    m_pScalarResult = source.m_pScalarResult;
    m_pContourLines = source.m_pContourLines;
    m_pItemColors = source.m_pItemColors;

    if (!XJPartCopyImpl::ShareList(m_vectorResults, source.m_vectorResults) ||
        !XJPartCopyImpl::ShareList(m_elementResults, source.m_elementResults))
        return false;

    m_pDataPart = source.m_pDataPart;
    m_pFrame = source.m_pFrame;
    for (int i = 0; i < 3; ++i)
        m_aiDataPartChangeCounts[i] = source.m_aiDataPartChangeCounts[i];
    return true;
}

bool XJPart::GetPolygonNodeToPartNodeMapping(XJIntArray& mapping, bool outlineOnly,
                                             bool includeHidden) const
{
    mapping.Free();
    XJIntArray used;
    if (!GetUsedNodes(used, outlineOnly, includeHidden))
        return XJAllocationError("XJPart::GetPolygonNodeToPartNodeMapping()", "XJOPart",
                                 __LINE__);
    int count = 0;
    for (int i = 0; i < used.GetNumItems(); ++i)
    {
        if (used[i] >= 0)
            ++count;
    }
    if (count == 0)
        return true;
    if (!mapping.SetSize(count))
        return XJAllocationError("XJPart::GetPolygonNodeToPartNodeMapping()", "XJOPart",
                                 __LINE__);
    for (int i = 0; i < used.GetNumItems(); ++i)
    {
        if (used[i] >= 0)
            mapping.Add(i);
    }
    return true;
}
