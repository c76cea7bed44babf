/*
 * Finds a result or state kept by id and name again in the metadata of a file that may have been
 * written anew. Both searches work alike: they try the stored id first and accept it only if the
 * item's name or value agrees, then look through the whole list for a single match. NGKeepState
 * makes the record that NGFindStoredState later takes. Nothing here changes the metadata or holds
 * state between calls.
 */
#include "NGStoredResults.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"

#include <cmath>

namespace ng_stored_results
{

// Values from here up mean that the file gave the state no reference value.
const float kUndefinedLimit = 2.99e38f;

// The tolerance is relative above 1 and absolute below it, since scale is never under 1. For 1000
// and 1000.0005 the difference of 0.0005 is within 1e-6 * 1000 = 0.001, so they match; near zero
// the two may differ by 1e-6.
bool SameValue(float a, float b)
{
    // Two states without a reference value must not match each other merely because both hold the
    // undefined mark.
    if (a > kUndefinedLimit || b > kUndefinedLimit)
        return false;
    // The workspace writes the value as text: allow the last digit's step.
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= 1e-6f * scale;
}

bool NamedAs(const XJDataResultInfo& info, const XJString& name)
{
    // The metadata's names are translated for the user; an older workspace
    // may hold the file's own name.
    return info.m_sName == name || (!info.m_sOrigName.IsEmpty() && info.m_sOrigName == name);
}

// Callers may pass a null foundID when they only want to know how the item was found.
NGFound Answer(int id, NGFound how, int* foundID)
{
    if (foundID)
        *foundID = id;
    return how;
}

} // namespace ng_stored_results

using namespace ng_stored_results;

// The pointer leads into meta itself, so it is valid only as long as meta is.
const XJDataResultInfoINPArray* NGResultList(const XJDatabaseMetaData* meta, NGResultKind kind)
{
    if (!meta)
        return nullptr;
    switch (kind)
    {
    case NGResultKind::kScalar:
        return &meta->m_apScalarInfo;
    case NGResultKind::kVector:
        return &meta->m_apVectorInfo;
    case NGResultKind::kDisplacement:
        return &meta->m_apDisplacementInfo;
    case NGResultKind::kVisibility:
        return &meta->m_apVisibilityResultInfo;
    case NGResultKind::kTensor:
        return &meta->m_apTensorInfo;
    case NGResultKind::kElement:
        return &meta->m_apElementResultInfo;
    }
    // Reached only by a number cast to the enum that is none of the kinds; callers treat the null
    // as no model.
    return nullptr;
}

NGFound NGFindStoredResult(const XJDatabaseMetaData* meta, NGResultKind kind, int storedID,
                           const XJString& storedName, int* foundID)
{
    // Set before the first return, so that each failing path leaves -1.
    if (foundID)
        *foundID = -1;
    const XJDataResultInfoINPArray* list = NGResultList(meta, kind);
    if (!list)
        return NGFound::kNoModel;
    const XJDataResultInfo* atID = storedID >= 0 ? list->FindByID(storedID) : nullptr;
    // A group heading under the stored id is not an answer, but the search by name below may still
    // find the result elsewhere.
    if (atID && !atID->m_bGroup && (storedName.IsEmpty() || NamedAs(*atID, storedName)))
        return Answer(storedID, NGFound::kByID, foundID);
    if (storedName.IsEmpty())
        return NGFound::kItemGone;
    // Counts the matches instead of stopping at the first: with two results of one name, either
    // could be the wrong one. If id 4 was stored as "Stress" and the file now has "Stress" only at
    // id 7, the answer is 7, kByName.
    int named = -1;
    int count = 0;
    for (int i = 0; i < list->GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = (*list)[i];
        if (info && !info->m_bGroup && NamedAs(*info, storedName))
        {
            named = info->m_iID;
            ++count;
        }
    }
    if (count != 1)
        return NGFound::kItemGone;
    return Answer(named, NGFound::kByName, foundID);
}

// Takes the id as it is: unlike the search above, it also gives the name of a group heading.
XJString NGResultName(const XJDatabaseMetaData* meta, NGResultKind kind, int id)
{
    const XJDataResultInfoINPArray* list = NGResultList(meta, kind);
    const XJDataResultInfo* info = list ? list->FindByID(id) : nullptr;
    return info ? info->m_sName : XJString();
}

NGFound NGFindStoredState(const XJDatabaseMetaData* meta, const NGStoredState& stored, int* foundID,
                          bool* byValue)
{
    if (foundID)
        *foundID = -1;
    if (byValue)
        *byValue = false;
    if (!meta)
        return NGFound::kNoModel;
    const XJDataStateInfoINPArray& states = meta->m_apStateInfo;
    // A blank name counts as none, and the value then decides.
    const bool named = !stored.name.IsBlank();
    const XJDataStateInfo* atID = stored.id >= 0 ? states.FindByID(stored.id) : nullptr;
    if (atID && !atID->m_bGroup)
    {
        // A stored name outranks the stored value: an id with the right name is taken even if its
        // reference value has changed.
        const bool same = named             ? atID->m_sName == stored.name
                          : stored.hasValue ? SameValue(atID->m_fReferenceValue, stored.value)
                                            : true;
        if (same)
            return Answer(stored.id, NGFound::kByID, foundID);
    }
    // The one state that answers to the name, then to the value.
    for (int pass = named ? 0 : 1; pass < 2; ++pass)
    {
        // Without a stored value the second pass has nothing to compare; an unnamed state whose id
        // is gone ends here.
        if (pass == 1 && !stored.hasValue)
            break;
        int match = -1;
        int count = 0;
        for (int i = 0; i < states.GetNumItems(); ++i)
        {
            const XJDataStateInfo* state = states[i];
            if (!state || state->m_bGroup)
                continue;
            if (pass == 0 ? state->m_sName == stored.name
                          : SameValue(state->m_fReferenceValue, stored.value))
            {
                match = state->m_iID;
                ++count;
            }
        }
        // No match or several in the name pass leads on to the value pass, so the value can still
        // settle a name that occurs twice.
        if (count == 1)
        {
            if (byValue)
                *byValue = pass == 1;
            return Answer(match, NGFound::kByName, foundID);
        }
    }
    return NGFound::kItemGone;
}

// For an unknown id the record holds the id alone, with no name and hasValue false.
NGStoredState NGKeepState(const XJDatabaseMetaData* meta, int id)
{
    NGStoredState kept;
    kept.id = id;
    const XJDataStateInfo* state = meta ? meta->m_apStateInfo.FindByID(id) : nullptr;
    if (state)
    {
        kept.name = state->m_sName;
        // The value is copied even when undefined, so readers must look at hasValue first.
        kept.hasValue = state->m_fReferenceValue <= kUndefinedLimit;
        kept.value = state->m_fReferenceValue;
    }
    return kept;
}
