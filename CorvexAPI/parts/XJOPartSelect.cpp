// Area selection: what of a part lies inside a partitioner the view built
// from a window area. The data part decides in its own coordinates
// (XJDataFEMPart::SelectItems, data/XJODataFEMGeometry.cpp), so a part
// drawn with a transformation hands it the region taken back through the
// inverse.
#include "XJOPart.h"

#include "XJODataFEMGeometry.h"
#include "XJODataSets.h"
#include "XJOIFS.h"
#include "XJOGeometryMath.h"
#include "XJOPartHost.h"
#include "XJOPartitionerPlanes.h"

#include <memory>

namespace XJPartSelectImpl
{
// The partitioner in the part's own coordinates: null when the part is
// drawn where its data lies (the given one serves), else an owned copy.
// ok turns false when a copy is needed and cannot be had.
std::unique_ptr<XJPartitioner> ToPartCoordinates(const XJPart& part,
                                                 const XJPartitioner& partitioner, bool& ok)
{
    ok = true;
    XJMatrix4 matrix;
    if (!part.GetEffectiveTransformationMatrix(matrix))
        return nullptr;
    std::unique_ptr<XJPartitioner> copy(partitioner.Clone());
    if (!copy || !matrix.Invert())
    {
        ok = false;
        return nullptr;
    }
    copy->Transform(matrix);
    return copy;
}
} // namespace XJPartSelectImpl

bool XJPart::SelectItems(const XJPartitioner& partitioner, XJDataSet* set, bool useSetFilter)
{
    if (!m_pDataPart)
        return false;
    uint8_t setMode[2] = {0, 0};
    const uint8_t* setModeFlags = nullptr;
    const XJFrameSet* frameSet = GetFrameSet();
    XJPartSetFilter filter;
    if (useSetFilter && XJPartHost::Get().GetSetFilter(frameSet, filter))
    {
        setMode[0] = filter.mask;
        setMode[1] = filter.value;
        setModeFlags = setMode;
    }
    const unsigned char* elementFlags = nullptr;
    int numElementFlags = 0;
    if (m_pPartIFS && m_pPartIFS->GetIFS())
    {
        elementFlags = m_pPartIFS->GetItemFlags();
        numElementFlags = m_pPartIFS->GetNumItemFlags();
    }
    bool ok = true;
    const std::unique_ptr<XJPartitioner> local =
        XJPartSelectImpl::ToPartCoordinates(*this, partitioner, ok);
    if (!ok)
        return false;
    return m_pDataPart->SelectItems(local ? *local : partitioner, set, elementFlags,
                                    numElementFlags, setModeFlags);
}

bool XJPart::IntersectsPartitioner(const XJPartitioner& partitioner) const
{
    XJBoundingBox box;
    if (!GetTransformedBoundingBox(box, 0, false, true) || !box.IsValid())
        return false;
    // The box is where the part is drawn, so the region is taken as given;
    // the data part answers in its own coordinates.
    const XJPartitionerPlanes* planes = dynamic_cast<const XJPartitionerPlanes*>(&partitioner);
    if (!planes || !planes->AcceptsBox(box) || !m_pDataPart)
        return false;
    bool ok = true;
    const std::unique_ptr<XJPartitioner> local =
        XJPartSelectImpl::ToPartCoordinates(*this, partitioner, ok);
    if (!ok)
        return false;
    return m_pDataPart->IntersectsPartitioner(local ? *local : partitioner);
}
