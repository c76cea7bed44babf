/*
 * Keeps the pane's displacement scaling in step with the database, which stores one absolute
 * factor per displacement result. The mode and the relative factor live in this object; a relative
 * factor is converted to an absolute one before it is applied. Applying stores the factor, lets go
 * of the reference items of the affected cases, moves the nodes and then sets those items again,
 * in that order. Reading takes the absolute factor from the database rather than from a copy, so
 * it shows what is really in use. FLT_MAX serves as the undefined scale.
 */
#include "NGPODisplacement.h"

#include "NGGlobals.h"
#include "NGPropInfo.h"
#include "NGPropertiesCase.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOTolerance.h"
#include "XJOValueTypes.h"

#include <cfloat>
#include <vector>

namespace ng_po_displacement
{
// The limit lies below FLT_MAX (about 3.4e38), so the FLT_MAX that AbsoluteScale returns on
// failure is recognised without an exact float comparison.
bool IsUndefined(float value)
{
    return value > 2.99e38f;
}

// The vector result that carries the displacement's name (both without a
// name count as equal); undefined when there is none.
XJResultID LinkedResult(const XJDatabaseMetaData* meta, int displacementID)
{
    XJResultID linked;
    const XJDataResultInfo* displacement =
        meta ? meta->m_apDisplacementInfo.FindByID(displacementID) : nullptr;
    if (!displacement)
        return linked;
    // Displacements and vectors are separate lists with separate ids, so the name is the only link
    // between them. The first vector with a matching name wins.
    for (int i = 0; i < meta->m_apVectorInfo.GetNumItems(); ++i)
    {
        const XJDataResultInfo* vector = meta->m_apVectorInfo[i];
        if (vector && vector->GetName() == displacement->GetName())
        {
            // Section -1 leaves the link without a particular section.
            linked.Set(vector->GetID(), -1);
            break;
        }
    }
    return linked;
}

// What is needed to set a case's reference item again after the nodes have moved. The case pointer
// is borrowed and is used only within one ApplyScale call.
struct Reference
{
    NGPropertiesCase* viewCase;
    XJIdQuad identity;
    int index;
};

// Reads and clears the case's reference item, remembering it.
void ReleaseReference(XJFrameSet* frameSet, std::vector<Reference>& references)
{
    NGPropertiesCase* viewCase = NGPropertiesCase::Of(frameSet);
    if (!viewCase || !viewCase->HasReferenceItem())
        return;
    Reference reference{viewCase, XJIdQuad(), -1};
    // If the item cannot be read it is left in place, because clearing it would lose something
    // that could not be set again afterwards.
    if (!viewCase->GetReferenceItem(&reference.identity, &reference.index))
        return;
    viewCase->ClearReferenceItem();
    references.push_back(reference);
}
} // namespace ng_po_displacement

// A new object starts in absolute mode, so its first read agrees with the factor the database
// already holds. The 0.1 comes into play once relative mode is chosen.
NGPODisplacement::NGPODisplacement()
    : NGPropertiesObject(4), m_fRelativeFactor(0.1f), m_iMode(kAbsoluteMode)
{
    SetClassName("NGPODisplacement");
}

NGPODisplacement::~NGPODisplacement() = default;

float NGPODisplacement::AbsoluteScale(float relative) const
{
    const XJFrameSet* frameSet = GetFrameSet();
    float scale = FLT_MAX;
    if (!frameSet || !frameSet->ComputeAutoDisplacementScale(relative, scale))
        return FLT_MAX;
    return scale;
}

// Looks up the factor of the displacement the case currently shows, so the answer follows a change
// of displacement. The frame generator is used unchecked and must exist once there is a database.
float NGPODisplacement::StoredScale() const
{
    const XJFrameSet* frameSet = GetFrameSet();
    const XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    if (!database)
        return 1.0f;
    const float factor = database->GetDisplacementScaleFactor(
        frameSet->GetFrameGenerator()->GetDisplacementResultID());
    return ng_po_displacement::IsUndefined(factor) ? 1.0f : factor;
}

// Expects a frame set with a database, which ApplyValue checks first. The factor is absolute;
// relative ones go through AbsoluteScale beforehand.
bool NGPODisplacement::ApplyScale(float factor)
{
    // The test uses a tolerance, so a factor very close to zero is refused as well.
    if (XJIsZero(factor))
    {
        ReportError("Cannot scale the displacements with factor 0.0 or undefined");
        return false;
    }
    // Nothing to apply, yet no failure: the database keeps its factor. This lets relative mode be
    // chosen for a model whose automatic scale cannot be computed.
    if (ng_po_displacement::IsUndefined(factor))
        return true;
    XJFrameSet* frameSet = GetFrameSet();
    XJDatabase* database = frameSet->GetDatabase();
    const int resultID = frameSet->GetFrameGenerator()->GetDisplacementResultID();
    // The linked vector result is passed along with the factor. When there is no metadata or no
    // vector of that name, it is an undefined id.
    database->SetDisplacementScaleFactor(
        resultID, ng_po_displacement::LinkedResult(database->GetMetaData(), resultID), factor);
    // A frozen node's translation was measured on the old displaced
    // positions: every case moved here lets go of it and takes it again.
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    // Releasing has to be finished for the affected cases before the first node moves, so the
    // items are collected here and set again only after the update.
    std::vector<ng_po_displacement::Reference> references;
    if (frameSets)
    {
        for (int i = 0; i < frameSets->m_apFrameSets.GetNumItems(); ++i)
        {
            XJFrameSet* each = frameSets->m_apFrameSets[i];
            // The factor belongs to the displacement result, so other cases showing the same
            // result move too. Cases showing a different one keep their reference item untouched.
            if (each && each->GetFrameGenerator()->GetDisplacementResultID() == resultID)
                ng_po_displacement::ReleaseReference(each, references);
        }
    }
    else
    {
        ng_po_displacement::ReleaseReference(frameSet, references);
    }
    // Every case showing this displacement moves its nodes again.
    if (frameSets)
        frameSets->UpdateDisplacements(resultID);
    else
        frameSet->UpdateDisplacements(true);
    for (const ng_po_displacement::Reference& reference : references)
        reference.viewCase->SetReferenceItem(reference.identity, reference.index);
    return true;
}

bool NGPODisplacement::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet || !frameSet->GetDatabase())
        return Refuse("The view case of the displacement has no database");
    // Displacing needs a first frame with a model, so a case whose frames are not there yet is
    // refused before a factor is stored.
    if (frameSet->GetNumFrames() < 1 || !frameSet->GetFrame(0))
        return Refuse("The view case shows no model to displace yet");
    NGPropVal* value = GetValue(index);
    // A null value gets id -1, which ends in the default branch, so the code after the switch can
    // rely on value.
    const int id = value ? value->GetPropertyID() : -1;
    bool applied = true;
    switch (id)
    {
    case kMode:
        // The mode is set first because the factor to apply depends on it. Going to relative mode
        // applies the converted m_fRelativeFactor; going to absolute mode applies the database's
        // own factor again, so the displayed deformation stays as it was.
        m_iMode = value->GetInt();
        applied =
            ApplyScale(m_iMode == kRelativeMode ? AbsoluteScale(m_fRelativeFactor) : StoredScale());
        // Read after the apply, so that the absolute factor shows the new
        // scale rather than the one it replaced.
        RefreshValue(kAbsolute);
        RefreshValue(kRelative);
        break;
    case kRelative:
        // Kept in either mode: a factor given in absolute mode is the one
        // relative mode then uses, not lost at the switch.
        m_fRelativeFactor = value->GetFloat();
        if (m_iMode == kRelativeMode)
            applied = ApplyScale(AbsoluteScale(m_fRelativeFactor));
        break;
    // In relative mode this field only displays the resulting scale, so a value given for it is
    // not applied.
    case kAbsolute:
        if (m_iMode == kAbsoluteMode)
            applied = ApplyScale(value->GetFloat());
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    // A refused factor is no success: the value is read back from the
    // database, which kept its factor.
    if (!applied)
        return false;
    return FinishApply(value, true, 0, status, updateFlags);
}

bool NGPODisplacement::ReadValue(int index, int* status)
{
    NGPropVal* value = GetValue(index);
    // A missing value counts as a successful read with nothing changed, whereas a missing database
    // below is a failed one.
    if (!value)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet || !frameSet->GetDatabase())
        return false;
    SetStatusWord(status, 0);
    int set = 0;
    switch (value->GetPropertyID())
    {
    case kMode:
        value->SetInt(m_iMode, &set);
        break;
    case kRelative:
        value->SetFloat(m_fRelativeFactor, &set);
        break;
    case kAbsolute:
        value->SetFloat(StoredScale(), &set);
        break;
    default:
        break;
    }
    return FinishRead(value, set, status);
}

void NGPODisplacement::ApplyDependencies(NGPropVal* value)
{
    // Only a change of mode alters which factor can be edited, so other values return at once.
    if (!value || value->GetPropertyID() != kMode)
        return;
    const bool relative = value->GetInt() == kRelativeMode;
    SetValueEnabled(kRelative, relative, true);
    SetValueEnabled(kAbsolute, !relative, true);
}
