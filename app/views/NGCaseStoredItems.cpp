/*
 * Fits what a case has stored, such as shown states, results, settings and annotations, to the
 * metadata its database holds now. Stored ids are looked up again with the help of the names known
 * before, and each is kept, replaced by the id found, or dropped. The functions on shown results
 * work as a chain: NGFindShownResultsAgain returns what went, and that record feeds both the
 * warning text and the switching off of part properties. Where there is no metadata, they leave
 * the case as it is.
 */
#include "NGCaseStoredItems.h"

#include "NGGlobals.h"
#include "NGOCAnnotation.h"
#include "NGObjectClass.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "NGViewManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetSettings.h"
#include "XJOIdArrays.h"
#include "XJOString.h"
#include "XJOViewManager.h"

#include <memory>
#include <new>
#include <vector>

// Returns the count FindAnchorsAgain reports, or 0 for a case without an annotation class. The
// views are redrawn whatever that count is.
int NGFindAnnotationsAgain(NGViewCase& viewCase)
{
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    auto* annotations = dynamic_cast<NGOCAnnotation*>(
        classes ? classes->FindByType(NGPropertiesObject::kAnnotation) : nullptr);
    if (!annotations)
        return 0;
    const int gone = annotations->FindAnchorsAgain();
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawViewsShowingFrameSet(viewCase.GetID(), false);
    return gone;
}

// The saved ids belong to the metadata in known, and the ids set on the generator belong to the
// database's metadata now. The callback has to be set, since calling an empty std::function
// throws.
void NGShowNearestStates(const NGViewCase& viewCase, const XJDatabaseMetaData& known,
                         XJFrameGenerator& generator,
                         const std::function<void(const XJString&)>& warn, bool animated)
{
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return;
    const XJIntArray saved = generator.GetStateIDs();
    XJIntArray shown;
    bool changed = false;
    XJString gone;
    int numGone = 0;
    XJString instead;
    bool noneLeft = false;
    for (int i = 0; i < saved.GetNumItems(); ++i)
    {
        // By id while the file gives the id the state's name, else by the
        // name, else by the reference value: a file written anew may number
        // its states otherwise.
        int chosen = -1;
        if (!NGIsFound(NGFindStoredState(meta, NGKeepState(&known, saved[i]), &chosen)))
        {
            // MapStates works on lists, so the one state is wrapped in a list of its own. If it
            // cannot map the state, the first state stands in, and with no state at all the choice
            // stays -1.
            XJIntArray one;
            XJIntArray nearest;
            one.Add(saved[i]);
            const XJDataStateInfo* first = NGViewCase::FirstState(meta);
            if (NGViewManager::MapStates(&known, meta, one, nearest))
                chosen = nearest[0];
            else
                chosen = first ? first->m_iID : -1;
            const XJDataStateInfo* was = known.m_apStateInfo.FindByID(saved[i]);
            const XJDataStateInfo* now = meta->m_apStateInfo.FindByID(chosen);
            // A state without a usable name is reported by its number, such as "State 7".
            const XJString wasName = was && !was->m_sName.IsBlank()
                                         ? was->m_sName
                                         : XJString::Format("State %d", saved[i]);
            gone += XJString::Format("%s\"%s\"", numGone > 0 ? ", " : "", ~wasName);
            ++numGone;
            if (now)
                instead = now->m_sName;
            else
                noneLeft = true;
        }
        // Compares ids and not names, so a state found again under a new number also makes the
        // generator take the new list.
        changed = changed || chosen != saved[i];
        // Two saved states can end at the same one and are then shown once: if 4 and 5 are gone
        // and both map to 3, the saved list 3, 4, 5 becomes 3.
        if (chosen >= 0 && shown.Find(chosen) < 0)
            shown.Add(chosen);
    }
    if (changed)
        generator.SetStateIDs(shown);
    // An animated case with several saved states changes silently; with a single saved state the
    // loss is still reported.
    if (numGone == 0 || (animated && saved.GetNumItems() > 1))
        return;
    // The replacement's name is used just when one state was saved, so the last name stored in the
    // loop is certain to be the right one. With several saved states the number left is given
    // instead.
    const XJString consequence =
        saved.GetNumItems() > 1
            ? XJString::Format("; the case shows the %d states left", shown.GetNumItems())
        : noneLeft ? XJString("")
                   : XJString::Format("; the case shows \"%s\" instead", ~instead);
    warn(XJString::Format("%s %s of case \"%s\" %s not in \"%s\"%s",
                          numGone == 1 ? "State" : "States", ~gone, ~viewCase.GetName(),
                          numGone == 1 ? "is" : "are", ~database->GetName(), ~consequence));
}

// Appends copies to the target without clearing it first. On failure the copies made so far stay
// in it.
bool NGCopyStates(const XJDatabaseMetaData& from, XJDatabaseMetaData& to)
{
    for (int i = 0; i < from.m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* state = from.m_apStateInfo[i];
        if (!state)
            continue;
        std::unique_ptr<XJDataStateInfo> info(new (std::nothrow) XJDataStateInfo);
        if (!info)
            return false;
        info->m_iID = state->m_iID;
        info->m_sName = state->m_sName;
        info->m_fReferenceValue = state->m_fReferenceValue;
        info->m_bGroup = state->m_bGroup;
        if (to.m_apStateInfo.Add(info.get()) < 0)
            return false;
        // Released after Add has succeeded, because the array then holds the state. Releasing
        // earlier would leak the state when Add fails.
        info.release();
    }
    return true;
}

namespace ng_case_stored_items
{

// Gives the name in quotes, or the bare id when there is no callback or it knows no name.
XJString KnownName(NGResultKind kind, int id, const NGKnownResultName& known)
{
    const XJString name = known ? known(kind, id) : XJString();
    return name.IsEmpty() ? XJString::Format("%d", id) : XJString::Format("\"%s\"", ~name);
}

// Doubles as the test whether a type has result settings: for other types it returns null and
// leaves kind unset, so the return must be checked before kind is used.
const char* SettingsKindName(int objectType, NGResultKind* kind)
{
    switch (objectType)
    {
    case NGPropertiesObject::kScalar:
        *kind = NGResultKind::kScalar;
        return "Scalar";
    case NGPropertiesObject::kVector:
        *kind = NGResultKind::kVector;
        return "Vector";
    case NGPropertiesObject::kDisplacement:
        *kind = NGResultKind::kDisplacement;
        return "Displacement";
    default:
        return nullptr;
    }
}

} // namespace ng_case_stored_items

int NGFoundResultID(const XJDatabaseMetaData* meta, NGResultKind kind, int id,
                    const NGKnownResultName& known)
{
    // A negative id means that no result was set. It is passed back unchanged, so callers must
    // look at the old id to tell this from a result that was not found.
    if (id < 0)
        return id;
    int found = -1;
    if (!NGIsFound(
            NGFindStoredResult(meta, kind, id, known ? known(kind, id) : XJString(), &found)))
        return -1;
    return found;
}

NGShownResultsGone NGFindShownResultsAgain(const NGViewCase& viewCase, XJFrameGenerator& generator,
                                           const NGKnownResultName& known)
{
    using ng_case_stored_items::KnownName;
    NGShownResultsGone gone;
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return gone;
    // Looks one id up and notes it in the record if it went. A null label does the lookup without
    // the note.
    auto again = [&](NGResultKind kind, int id, const char* what)
    {
        const int found = NGFoundResultID(meta, kind, id, known);
        if (id >= 0 && found < 0 && what)
            gone.went.AddText(XJString::Format("%s result %s", what, ~KnownName(kind, id, known)));
        return found;
    };
    XJResultID fringe = generator.GetFringeResultID();
    XJResultID contour = generator.GetContourResultID();
    // Kept before the lookup overwrites the id, because the contour below is compared with the old
    // fringe id. If both were 12 and 12 is gone, the record names the fringe result alone, yet
    // both flags are set.
    const int fringeWas = fringe.resultID;
    if (fringe.resultID >= 0)
    {
        fringe.resultID = again(NGResultKind::kScalar, fringe.resultID, "fringe");
        gone.fringe = fringe.resultID < 0;
        if (gone.fringe)
            fringe.SetUndefined();
        generator.SetFringeResultID(fringe);
    }
    if (contour.resultID >= 0)
    {
        // Fringes and contour lines of one result name it once.
        contour.resultID = again(NGResultKind::kScalar, contour.resultID,
                                 contour.resultID == fringeWas ? nullptr : "contour");
        gone.contour = contour.resultID < 0;
        if (gone.contour)
            contour.SetUndefined();
        generator.SetContourResultID(contour);
    }
    // A displacement that is not found comes back as -1, which the generator then takes as its new
    // id.
    if (generator.GetDisplacementResultID() >= 0)
        generator.SetDisplacementResultID(again(
            NGResultKind::kDisplacement, generator.GetDisplacementResultID(), "displacement"));
    if (generator.GetVisibilityResultID() >= 0)
        generator.SetVisibilityResultID(
            again(NGResultKind::kVisibility, generator.GetVisibilityResultID(), "visibility"));
    // Copies the results still found, in their order and with their new ids, and leaves out the
    // others.
    auto list = [&](const XJResultIDArray& shown, NGResultKind kind, const char* what,
                    XJResultIDArray& kept)
    {
        for (int i = 0; i < shown.GetNumItems(); ++i)
        {
            XJResultID id = shown.Get(i);
            id.resultID = again(kind, id.resultID, what);
            if (id.resultID >= 0)
                kept.Add(id);
        }
    };
    XJResultIDArray vectors;
    list(generator.GetVectorResultIDs(), NGResultKind::kVector, "vector", vectors);
    // Set when there were vectors and none is left: losing two of three does not count. It must be
    // worked out before the next line replaces the list it reads.
    gone.vectors = generator.GetVectorResultIDs().GetNumItems() > 0 && vectors.GetNumItems() == 0;
    generator.SetVectorResultIDs(vectors);
    XJResultIDArray elements;
    list(generator.GetElementResultIDs(), NGResultKind::kElement, "element", elements);
    generator.SetElementResultIDs(elements);
    return gone;
}

XJString NGShownResultsGoneWarning(const NGViewCase& viewCase, const NGShownResultsGone& gone)
{
    const XJDatabase* database = viewCase.GetDatabase();
    // An empty string tells the caller that there is nothing to warn about.
    if (gone.went.IsEmpty() || !database)
        return XJString();
    return NGWhatWentWarning("Case", viewCase.GetName(), XJString(), database->GetName(), gone.went,
                             gone.went.GetCount() == 1 ? "the model is shown without it"
                                                       : "the model is shown without them");
}

void NGPartsWithoutResultsGone(NGViewCase& viewCase, const NGShownResultsGone& gone, bool apply)
{
    // Pairs each flag of the record with the part property to switch off when that kind of result
    // went. Displacement, visibility and element results have no entry.
    const struct
    {
        bool went;
        int property;
    } switches[] = {{gone.fringe, 52}, {gone.contour, 53}, {gone.vectors, 55}};
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    NGObjectClass* parts = classes ? classes->FindByType(NGPropertiesObject::kPart) : nullptr;
    for (int i = 0; parts && i < parts->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* part = parts->GetPropertiesObject(i);
        for (const auto& item : switches)
        {
            const int index = item.went && part ? part->FindValueIndex(item.property) : -1;
            NGPropVal* value = index >= 0 ? part->GetValue(index) : nullptr;
            // Parts that have the property off already are skipped, so they are not applied again
            // for nothing.
            if (!value || !value->GetBool())
                continue;
            value->SetBool(false, nullptr);
            int status = 0;
            int flags = 0;
            // Without apply the stored value alone changes, and bringing it into effect is left to
            // the caller.
            if (apply)
                part->ApplyValue(index, &status, &flags);
        }
    }
}

// Goes through the object's values and repairs those that hold a result id. Values that went are
// gathered, so the object gives one warning however many it lost.
void NGFindObjectResultsAgain(NGPropertiesObject& object, const char* noun,
                              const NGViewCase& viewCase, const NGKnownResultName& known,
                              bool apply, const std::function<void(const XJString&)>& warn)
{
    using ng_case_stored_items::KnownName;
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return;
    NGWhatWent went;
    for (int v = 0; v < object.GetNumValues(); ++v)
    {
        auto* value = dynamic_cast<NGPropValResultID*>(object.GetValue(v));
        const auto* info =
            value ? dynamic_cast<const NGPropInfoResultID*>(value->GetInfo()) : nullptr;
        // Skips unset results and kinds outside 0 to 2, since the number is cast straight to
        // NGResultKind below.
        if (!info || value->m_resultID.resultID < 0 || info->m_iResultKind < 0 ||
            info->m_iResultKind > 2)
            continue;
        const auto kind = static_cast<NGResultKind>(info->m_iResultKind);
        const int was = value->m_resultID.resultID;
        const int found = NGFoundResultID(meta, kind, was, known);
        if (found == was)
            continue;
        if (found < 0)
        {
            went.AddText(XJString::Format("result %s", ~KnownName(kind, was, known)));
            // A lost result clears both numbers of the id. One that was found again changes its
            // result number alone and keeps the rest of the id.
            value->m_resultID.Set(-1, -1);
        }
        else
            value->m_resultID.resultID = found;
        int status = 0;
        int flags = 0;
        if (apply)
            object.ApplyValue(v, &status, &flags);
    }
    if (!went.IsEmpty() && warn)
        warn(NGWhatWentWarning(noun, object.GetName(), viewCase.GetName(), database->GetName(),
                               went, "it is shown without it"));
}

// Returns the settings objects that took a new id. Objects whose result went are removed from
// their class and are not in the list.
std::vector<NGPropertiesObject*> NGFindResultSettingsAgain(NGViewCase& viewCase,
                                                           const NGKnownResultName& known)
{
    std::vector<NGPropertiesObject*> moved;
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    if (!meta || !classes)
        return moved;
    // The legend and settings the case made for a result id that now names
    // another result (or none) are that result's no longer.
    auto forget = [&viewCase](int type, int id)
    {
        // Scalars lose their settings and their result legends, vectors their settings. For
        // displacements nothing is dropped here.
        if (type == NGPropertiesObject::kScalar)
        {
            // Runs from the end, so that a removal does not shift entries still to be visited. The
            // id is copied for the call, and the settings are deleted just when the case has let
            // go of them.
            for (int i = viewCase.GetNumScalarSettings() - 1; i >= 0; --i)
                if (XJScalarSettings* settings = viewCase.GetScalarSettingsAt(i))
                    if (settings->GetResultID().resultID == id &&
                        viewCase.RemoveScalarSettings(XJResultID(settings->GetResultID())))
                        delete settings; // the case's list held it
            XJColorLegendHandler* legends = viewCase.GetColorLegendHandler();
            // Without a legend handler the index starts at -1 and the loop is skipped.
            for (int i = legends ? legends->GetNumLegends() - 1 : -1; i >= 0; --i)
                if (XJColorLegend* legend = legends->GetLegend(i))
                    if (legend->GetLegendType() == XJColorLegend::kResultLegend &&
                        legend->GetResultID().resultID == id)
                        legends->DeleteLegend(i);
        }
        else if (type == NGPropertiesObject::kVector)
            for (int i = viewCase.GetNumVectorSettings() - 1; i >= 0; --i)
                if (XJVectorSettings* settings = viewCase.GetVectorSettingsAt(i))
                    if (settings->GetResultID().resultID == id &&
                        viewCase.RemoveVectorSettings(XJResultID(settings->GetResultID())))
                        delete settings; // the case's list held it
    };
    for (int type : {int(NGPropertiesObject::kScalar), int(NGPropertiesObject::kVector),
                     int(NGPropertiesObject::kDisplacement)})
    {
        NGResultKind kind = NGResultKind::kScalar;
        NGObjectClass* settings = classes->FindByType(type);
        if (!settings || !ng_case_stored_items::SettingsKindName(type, &kind))
            continue;
        // Every id is found first: two settings may trade their ids.
        std::vector<std::pair<NGPropertiesObject*, int>> moves;
        // Backwards again, because RemovePropertiesObject takes entries out of the list being
        // walked.
        for (int i = settings->GetNumPropertiesObjects() - 1; i >= 0; --i)
        {
            NGPropertiesObject* object = settings->GetPropertiesObject(i);
            if (!object)
                continue;
            const int found = NGFoundResultID(meta, kind, object->GetID(), known);
            if (found == object->GetID())
                continue;
            // Has to come before the id changes, as the case's settings and legends are found by
            // the old one. It runs both for results that went and for results that were
            // renumbered.
            forget(type, object->GetID());
            if (found < 0)
                settings->RemovePropertiesObject(i);
            else
                moves.push_back({object, found});
        }
        // When settings 3 and 4 trade ids, both moves are already listed before the first SetID
        // runs, so no lookup sees two objects with one id.
        for (const auto& move : moves)
        {
            move.first->SetID(move.second);
            moved.push_back(move.first);
        }
    }
    return moved;
}

// Keeps a case from showing nothing after its shown sets disappeared. The change needs all three
// conditions: with went false, an empty list is left as it was set, and if one shown set remains
// the mode stays too.
void NGShowModelWhenShownSetsWent(XJFrameGenerator& generator, bool went)
{
    // Mode 1 shows the shown sets alone.
    if (went && generator.GetVisibleSetIDs().GetNumItems() == 0 && generator.GetSetMode() == 1)
        generator.SetSetMode(0);
}
