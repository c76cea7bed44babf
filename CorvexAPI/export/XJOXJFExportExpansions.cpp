// Beam cross sections and directions of an element group, written as the
// *CROSSECTIONS and *DIRECTIONS blocks the group then names.
#include "XJOXJFExport.h"

#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJONumericArrays.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFSectionBlocks.h"

namespace XJOXJFExportExpansionsImpl
{
// The record of one element's section. The parameter line carries as many
// values as the format demands of the type: the shapes keep fewer, and the
// readers take the leading ones, so the rest go out as zeros.
bool FillSectionRecord(XJFCrossections& block, int index, const XJElementExpansion& expansion,
                       const XJElementExpansionManager& expansions, int element)
{
    XJFloatArray values;
    if (!expansion.GetParameters(values))
        return false;
    const int type = expansion.GetShapeCode();
    const int demanded = XJFSectionTypeNumValues(type);
    for (int k = values.GetNumItems(); k < demanded; ++k)
        if (!values.SetGrow(k, 0.0f))
            return false;
    if (!block.SetType(type, index) || !block.SetParameters(values, index) ||
        !block.SetEccentricities(*expansions.GetEccentricity(element, 0),
                                 *expansions.GetEccentricity(element, 1),
                                 *expansions.GetEccentricity(element, 2), index))
        return false;
    if (expansion.GetKind() == XJElementExpansion::kKindBeamCrossSection)
    {
        const XJBeamCrossSection& section = static_cast<const XJBeamCrossSection&>(expansion);
        return block.SetOffsets(index, section.GetOffsetY(), section.GetOffsetZ());
    }
    return true;
}
} // namespace XJOXJFExportExpansionsImpl

bool XJFExport::WriteElementExpansions(const XJElementExpansionManager* expansions,
                                       XJFElementGroup* group, int first)
{
    const char* const kLoc = "XJFExport::WriteElementExpansions";
    if (!expansions || !group || !expansions->GetExpansion(first))
        return true;
    const int count = group->m_iNumElements;
    XJFCrossections sections(&parser, nextCrossSectionsID++);
    XJFDirections directions(&parser, nextDirectionsID++);
    if (!sections.SetNumCrossSections(count) || !directions.SetNumDirections(count))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    for (int i = 0; i < count; ++i)
    {
        const int e = first + i;
        const XJElementExpansion* expansion = expansions->GetExpansion(e);
        if (!expansion)
        {
            // Fresh records are of type none with a zero direction already.
            continue;
        }
        if (!XJOXJFExportExpansionsImpl::FillSectionRecord(sections, i, *expansion, *expansions, e))
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        if (const XJVector* orientation = expansions->GetOrientation(e))
            directions.SetDirection(*orientation, i);
    }
    if (!sections.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), sections, kErrFileWrite);
    if (!directions.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), directions, kErrFileWrite);
    group->m_iCrossSectionID = sections.GetID();
    group->m_iDirectionID = directions.GetID();
    return true;
}
