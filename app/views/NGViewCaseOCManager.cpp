/*
 * Keeps the properties objects of one view case in step with the engine objects they stand for.
 * With rebuild true, the Sync methods read ids from the engine, fit each object class to them and
 * fill in names; with it false, the objects mostly push their values back, and derived engine
 * objects are removed and made again first. SyncObjectClasses runs the steps in a fixed order and
 * stops at the first failure. Set changes and new names also reach the other cases of the same
 * database, through callbacks the constructor installs.
 */
#include "NGViewCaseOCManager.h"

#include "NGCaseObjectSharing.h"
#include "NGGlobals.h"
#include "NGOCCutplane.h"
#include "NGPOParticleTrace.h"

#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"

#include "XJOAnnotations.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIdArrays.h"
#include "XJOPartItemColors.h"
#include "XJOString.h"
#include "XJOViewManager.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace ng_view_case_oc_manager
{

// The kinds of a case, in the order their classes are made.
const int kCaseKinds[] = {1, 2, 4, 8, 16, 32, 64, 8192, 4096, 128};

// The result ids, each once, in the order of use.
void UniqueResultIDs(const XJResultIDArray& in, XJIntArray& out)
{
    // Negative ids are dropped and the first occurrence decides the place: results 7, -1, 3, 7
    // give 7, 3. The caller's earlier contents are discarded.
    out.Remove(0, out.GetNumItems());
    for (int i = 0; i < in.GetNumItems(); ++i)
    {
        const int id = in.Get(i).resultID;
        if (id >= 0 && NGViewCase::IndexOfID(out, id) < 0)
            out.Add(id);
    }
}

const XJDatabaseMetaData* MetaDataOf(const NGViewCase* viewCase)
{
    // A missing case, database or metadata gives null, so callers need a single test.
    const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    return database ? database->GetMetaData() : nullptr;
}

// The objects of a class as their ids and names, to see whether a sync
// changed them.
std::vector<std::pair<int, std::string>> IDsAndNames(const NGObjectClass* objectClass)
{
    // The order of the objects is part of the result, so two lists with the same entries in
    // another order compare as different.
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0; objectClass && i < objectClass->GetNumPropertiesObjects(); ++i)
        if (const NGPropertiesObject* object = objectClass->GetPropertiesObject(i))
            out.emplace_back(object->GetID(), std::string(~object->GetName()));
    return out;
}

// Blank names get a unique form of the engine-side name.
template <class NameOf> void NameBlankObjects(NGObjectClass* objectClass, NameOf nameOf)
{
    // The index handed to nameOf is the object's position in the class. The caller must therefore
    // supply names in the same order as the ids it has just synced, or objects get each other's
    // names. A name that is already set is never replaced here.
    for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
        if (!object || !object->GetName().IsBlank())
            continue;
        const XJString name = nameOf(i);
        // A blank engine name gives nothing to go by.
        if (!name.IsBlank())
            object->SetName(objectClass->GetUniqueObjectName(name));
    }
}

// Rebuild: the objects follow the engine's ids and blank names take the
// engine's; otherwise the engine's objects are made again, one per object
// with its id, and each object applies all its values to its own.
template <class IDOf, class NameOf, class RemoveAll, class Add>
bool SyncDerived(NGObjectClass* objectClass, bool rebuild, int count, IDOf idOf, NameOf nameOf,
                 RemoveAll removeAll, Add add)
{
    // The engine objects are removed even when the class is missing, which then leaves the engine
    // with none. For each object the engine counterpart is added before ApplyValues runs, because
    // the values need something to be applied to.
    if (!rebuild)
    {
        removeAll();
        for (int i = 0; objectClass && i < objectClass->GetNumPropertiesObjects(); ++i)
        {
            NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
            add(object->GetID());
            object->ApplyValues();
        }
        return true;
    }
    if (!objectClass)
        return true;
    // The ids are collected in engine order, the same order in which nameOf is asked for names
    // afterwards. A failed sync returns before naming, so no name is given on the basis of
    // positions that may not match.
    XJIntArray ids;
    for (int i = 0; i < count; ++i)
        ids.Add(idOf(i));
    if (!objectClass->SyncWithObjectIDArray(ids))
        return false;
    NameBlankObjects(objectClass, nameOf);
    return true;
}

// Outline meshes for the selected objects of a class, matched by position:
// an object without engine counterpart (or the other way round) is left.
template <class Attributes>
void OutlineSelected(const NGObjectClass* objectClass, int engineCount, Attributes attributesOf)
{
    if (!objectClass)
        return;
    const int n = objectClass->GetNumPropertiesObjects();
    // The loop stops at the shorter of the two lists: with 5 objects and 3 engine items, only the
    // first 3 are touched.
    for (int i = 0; i < n && i < engineCount; ++i)
    {
        XJFrameSetPartAttributes* attributes = attributesOf(i);
        if (!attributes)
            continue;
        // The flag is written for unselected objects too, which is what takes the outline off an
        // object that has just lost the selection.
        attributes->m_draw.SetOutlineMesh(objectClass->IsObjectSelected(i));
        attributes->m_draw.SetOutlineMeshPartColor(false);
    }
}

// The other cases that show the database of the one given.
template <class Each> void ForOtherCasesOfDatabase(const XJFrameSet* from, Each each)
{
    // Without a case or a database the id stays -1 and nothing is visited, so cases that have no
    // database are not mistaken for sharing one.
    const XJDatabase* database = from ? from->GetDatabase() : nullptr;
    const int databaseID = database ? database->GetID() : -1;
    XJFrameSetManager* cases = NGGetFrameSetManager();
    if (databaseID < 0 || !cases)
        return;
    for (int c = 0; c < cases->m_apFrameSets.GetNumItems(); ++c)
    {
        auto* viewCase = dynamic_cast<NGViewCase*>(cases->m_apFrameSets[c]);
        NGViewCaseOCManager* classes = viewCase ? viewCase->GetObjectClassManager() : nullptr;
        // The originating case is left out because it has already made the change itself. A case
        // that has no object class manager is passed over as well.
        if (viewCase && classes && viewCase != from && viewCase->GetDatabaseID() == databaseID)
            each(*viewCase, *classes);
    }
}

// A name given while names are handed on to the other cases comes from
// one of them: it is not handed on again.
bool g_bSharingName = false;

} // namespace ng_view_case_oc_manager

void NGViewCaseOCManager::ShareSetChange(const XJFrameSet* from, int setID)
{
    ng_view_case_oc_manager::ForOtherCasesOfDatabase(
        from,
        [setID](NGViewCase& viewCase, NGViewCaseOCManager& classes)
        {
            // For each other case the order is: drop a deleted set from the visible ones, update
            // the set attributes, sync the class, reread the object, and only then rebuild the
            // display model from the result.
            XJFrameGenerator* generator = viewCase.GetFrameGenerator();
            const XJDatabase* database = viewCase.GetDatabase();
            const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
            const bool listed = meta && meta->m_apSetInfo.FindByID(setID);
            // Visibility is read before the removal below and kept. If set 12 is deleted while
            // shown, visible is true and listed is false, so the set is removed, yet drawn still
            // comes out true and the model is generated again without it.
            const bool visible = generator && generator->GetVisibleSetIDs().Find(setID) >= 0;
            // A set deleted is shown nowhere any more.
            if (visible && !listed)
                generator->RemoveVisibleSetID(setID);
            // Set colours colour every set, shown or not.
            const bool drawn = visible || (generator && generator->GetItemColorSource() ==
                                                            XJPartItemColors::kSourceSets);
            viewCase.UpdateSetAttributes();
            // The rebuild comes before the lookup so that a newly created set already has its
            // object. For a deleted set the lookup can find nothing, and then there are no values
            // to read.
            classes.SyncSets(true);
            if (NGObjectClass* sets = classes.FindByType(NGPropertiesObject::kSet))
                if (NGPropertiesObject* object = sets->FindPropertiesObject(setID))
                    object->ReadValues();
            // drawn can only be true when there is a generator, so the test for its database is
            // reached with a valid pointer. A case that does not draw the set skips the costly
            // regeneration.
            if (!drawn || !generator->GetDatabase())
                return;
            generator->GenerateDisplayModel(nullptr, -1, true, false);
            if (XJViewManager* views = viewCase.GetViewManager())
                views->RedrawViewsShowingFrameSet(viewCase.GetID(), false);
        });
}

void NGViewCaseOCManager::ShareObjectName(const XJFrameSet* from, int kind, int id,
                                          const XJString& name)
{
    using ng_view_case_oc_manager::g_bSharingName;
    // Naming an object in another case can call back into this method. The flag ends that nested
    // call at once; otherwise two cases of one database could keep handing the name to each other.
    if (g_bSharingName)
        return;
    g_bSharingName = true;
    ng_view_case_oc_manager::ForOtherCasesOfDatabase(
        from,
        [&](NGViewCase&, NGViewCaseOCManager& classes)
        {
            NGObjectClass* objectClass = classes.FindByType(kind);
            NGPropertiesObject* object =
                objectClass ? objectClass->FindPropertiesObject(id) : nullptr;
            // A case without the object, or one that already has the name, is left alone and its
            // views are not updated.
            if (!object || object->GetName() == name)
                return;
            object->SetName(name);
            // Its legends, panes and views follow, as in the case renamed in.
            int flags = 0;
            object->ApplyName(&flags);
            // ApplyName reports through flags what has to be updated, and bit 0 is masked out
            // before they are passed on: 0x05 becomes 0x04, and 0x01 alone becomes 0.
            objectClass->UpdateView(flags & ~0x01);
        });
    g_bSharingName = false;
}

NGViewCaseOCManager::NGViewCaseOCManager()
    : NGObjectClassManager("NGViewCaseOCMan", true), m_pViewCase(nullptr)
{
    // The objects pass on what they change through the cases, which exist
    // from here on.
    NGCaseObjectSharing sharing;
    // Both callbacks receive the originating case as an argument, so they are not tied to the case
    // whose manager is being constructed.
    sharing.setChanged = &NGViewCaseOCManager::ShareSetChange;
    sharing.named = &NGViewCaseOCManager::ShareObjectName;
    NGInstallCaseObjectSharing(sharing);
}

NGViewCaseOCManager::~NGViewCaseOCManager() = default;

XJFrameSet* NGViewCaseOCManager::GetFrameSet() const
{
    return m_pViewCase;
}

XJString NGViewCaseOCManager::GetInfoPage(int kind, const XJResultID& id) const
{
    if (!m_pViewCase)
        return XJString();
    // Only scalars, vectors and sets have an info page. For a set the result id field carries the
    // set's id and the rest of the id is ignored. Other kinds, displacement (4) included, get an
    // empty string.
    switch (kind)
    {
    case 1:
        return m_pViewCase->GetScalarResultInfo(id);
    case 2:
        return m_pViewCase->GetVectorResultInfo(id);
    case 16:
        return m_pViewCase->GetSetInfo(id.resultID);
    default:
        return XJString();
    }
}

bool NGViewCaseOCManager::CreateObjectClasses()
{
    // A class that cannot be added does not stop the others from being made. After a false return
    // the manager is still usable, since the Sync methods treat a missing class as nothing to do.
    bool all = true;
    for (int kind : ng_view_case_oc_manager::kCaseKinds)
        if (!AddObjectClass(kind))
            all = false;
    return all;
}

bool NGViewCaseOCManager::SyncByIDs(int kind, const XJIntArray& ids)
{
    // A missing class counts as success, so true does not prove that objects of this kind exist.
    NGObjectClass* objectClass = FindByType(kind);
    return !objectClass || objectClass->SyncWithObjectIDArray(ids);
}

bool NGViewCaseOCManager::ApplyAll(int kind, int expectedCount)
{
    NGObjectClass* objectClass = FindByType(kind);
    if (!objectClass)
        return true;
    // The count is checked before anything is applied, so a mismatch changes nothing: 3 objects
    // against 4 engine parts returns false. A negative count turns the check off, as
    // SyncAnnotations does after emptying the engine's list.
    if (expectedCount >= 0 && objectClass->GetNumPropertiesObjects() != expectedCount)
        return false;
    for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
        objectClass->GetPropertiesObject(i)->ApplyValues();
    return true;
}

bool NGViewCaseOCManager::SyncResultClass(int kind, const XJIntArray& ids, int resultKind,
                                          bool rebuild)
{
    // When applying, the ids serve only for their count; whether they match the objects one by one
    // is not checked.
    if (!rebuild)
        return ApplyAll(kind, ids.GetNumItems());
    NGObjectClass* objectClass = FindByType(kind);
    if (!objectClass)
        return true;
    if (!objectClass->SyncWithObjectIDArray(ids))
        return false;
    // Without a case there is no list, and the objects then get the numbered fallback names.
    const XJDataResultInfoINPArray* list =
        m_pViewCase ? m_pViewCase->GetResultList(resultKind) : nullptr;
    const char* fallback = resultKind == 0 ? "Scalar result %d" : "Vector result %d";
    for (int i = 0; i < objectClass->GetNumPropertiesObjects() && i < ids.GetNumItems(); ++i)
    {
        XJResultID id(ids[i], m_pViewCase ? m_pViewCase->GetSectionID() : -1);
        if (m_pViewCase)
            m_pViewCase->FitResultIDToSectionIfSet(id, resultKind);
        const XJDataResultInfo* info = list ? list->FindByID(ids[i]) : nullptr;
        NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
        // Unlike NameBlankObjects, this replaces a name the object already has, so result names
        // follow the metadata at each rebuild. Scalar id 12 without metadata becomes "Scalar
        // result 12".
        if (info)
            object->SetName(info->m_sName);
        else if (resultKind != 2)
            object->SetName(XJString::Format(fallback, ids[i]));
        // A displacement the metadata lacks keeps the name it has.
    }
    return true;
}

bool NGViewCaseOCManager::SyncScalars(bool rebuild)
{
    // Without a frame generator the list stays empty: a rebuild then syncs the class to no ids,
    // while applying fails if the class still holds objects. SyncVectors and SyncDisplacement
    // behave the same way.
    XJIntArray ids;
    if (m_pViewCase && m_pViewCase->GetFrameGenerator())
    {
        XJResultIDArray used;
        m_pViewCase->GetFrameGenerator()->GetAllScalarResultIDs(used, true, true, true);
        ng_view_case_oc_manager::UniqueResultIDs(used, ids);
    }
    return SyncResultClass(1, ids, 0, rebuild);
}

bool NGViewCaseOCManager::SyncVectors(bool rebuild)
{
    XJIntArray ids;
    if (m_pViewCase && m_pViewCase->GetFrameGenerator())
    {
        // One result can be in use in several places of the case; reducing the list to unique ids
        // gives it a single object.
        XJResultIDArray used;
        m_pViewCase->GetFrameGenerator()->GetAllVectorResultIDs(used, true, true);
        ng_view_case_oc_manager::UniqueResultIDs(used, ids);
    }
    return SyncResultClass(2, ids, 1, rebuild);
}

bool NGViewCaseOCManager::SyncDisplacement(bool rebuild)
{
    XJIntArray ids;
    if (m_pViewCase && m_pViewCase->GetFrameGenerator())
    {
        const int id = m_pViewCase->GetFrameGenerator()->GetDisplacementResultID();
        // An id of -1 means no displacement is chosen, so this class is synced to one id at most.
        if (id != -1)
            ids.Add(id);
    }
    return SyncResultClass(4, ids, 2, rebuild);
}

bool NGViewCaseOCManager::SyncParts(bool rebuild)
{
    if (!m_pViewCase)
        return true;
    XJIntArray ids;
    for (int i = 0; i < m_pViewCase->GetNumPartAttributes(); ++i)
    {
        const XJFrameSetPartAttributes* attributes = m_pViewCase->GetPartAttributes(i);
        // A slot without attributes still adds -1. Skipping it would shift the later ids, and
        // GetPartName(i) would then name the wrong parts.
        int partID = -1;
        int modelID = -1;
        if (attributes)
            attributes->GetPartIDs(&partID, &modelID);
        ids.Add(partID);
    }
    // With no parts the method succeeds without touching the class, so part objects that exist are
    // kept, not synced to an empty list.
    if (ids.GetNumItems() == 0)
        return true;
    if (!rebuild)
        return ApplyAll(8, ids.GetNumItems());
    if (!SyncByIDs(8, ids))
        return false;
    if (NGObjectClass* objectClass = FindByType(8))
        ng_view_case_oc_manager::NameBlankObjects(objectClass, [this](int i)
                                                  { return m_pViewCase->GetPartName(i); });
    return true;
}

bool NGViewCaseOCManager::SyncSets(bool rebuild)
{
    const XJDatabaseMetaData* meta = ng_view_case_oc_manager::MetaDataOf(m_pViewCase);
    // Missing metadata is a failure here, whereas the other kinds take a missing engine manager as
    // success. In SyncObjectClasses it therefore ends the run before the surfaces, volumes and
    // planes.
    if (!meta)
        return false;
    // Sets have nothing to push back from their objects, so applying ends here without a change.
    if (!rebuild)
        return true;
    XJIntArray ids;
    // An empty entry gives -1 to keep ids and metadata positions aligned, as the naming below
    // reads the entry at the object's own index.
    for (int i = 0; i < meta->m_apSetInfo.GetNumItems(); ++i)
        ids.Add(meta->m_apSetInfo[i] ? meta->m_apSetInfo[i]->m_iID : -1);
    if (!SyncByIDs(16, ids))
        return false;
    if (NGObjectClass* objectClass = FindByType(16))
        ng_view_case_oc_manager::NameBlankObjects(objectClass,
                                                  [meta](int i)
                                                  {
                                                      const XJDataSetInfo* info =
                                                          meta->m_apSetInfo[i];
                                                      return info ? info->m_sName : XJString();
                                                  });
    return true;
}

bool NGViewCaseOCManager::SyncIsoSurfaces(bool rebuild)
{
    XJIsoSurfaceManager* manager = m_pViewCase ? m_pViewCase->GetIsoSurfaceManager() : nullptr;
    if (!manager)
        return true;
    return ng_view_case_oc_manager::SyncDerived(
        FindByType(64), rebuild, manager->GetNumIsoSurfaces(),
        [manager](int i) { return manager->GetIsoSurfaceID(i); },
        [manager](int i) { return manager->GetIsoSurfaceName(i); },
        [manager]() { manager->RemoveAll(); }, [manager](int id) { manager->Add(id); });
}

bool NGViewCaseOCManager::SyncIsoVolumes(bool rebuild)
{
    XJIsoVolumeManager* manager = m_pViewCase ? m_pViewCase->GetIsoVolumeManager() : nullptr;
    if (!manager)
        return true;
    return ng_view_case_oc_manager::SyncDerived(
        FindByType(8192), rebuild, manager->GetNumIsoVolumes(),
        [manager](int i) { return manager->GetIsoVolumeID(i); },
        [manager](int i) { return manager->GetIsoVolumeName(i); },
        [manager]() { manager->RemoveAll(); }, [manager](int id) { manager->Add(id); });
}

bool NGViewCaseOCManager::SyncCutPlanes(bool rebuild)
{
    XJCutPlaneManager* manager = m_pViewCase ? m_pViewCase->GetCutPlaneManager() : nullptr;
    if (!manager)
        return true;
    // Planes added again start as new engine objects, so the case's node-average setting is read
    // here and given to each of them in the add callback.
    const bool nodeAverage = m_pViewCase->GetShowNodeAvgResults();
    NGObjectClass* planes = FindByType(32);
    // The list is taken before the sync because the sync changes the class in place; the
    // comparison after it needs the old state.
    const auto before = ng_view_case_oc_manager::IDsAndNames(planes);
    const bool ok = ng_view_case_oc_manager::SyncDerived(
        planes, rebuild, manager->GetNumCutPlanes(),
        [manager](int i) { return manager->GetCutPlaneID(i); },
        [manager](int i)
        {
            const XJCutPlane* cutPlane = manager->GetCutPlane(i);
            return cutPlane ? cutPlane->GetName() : XJString();
        },
        [manager]()
        {
            // Removing from the end keeps the remaining indices valid; going upwards, each removal
            // would shift the next plane into the slot just passed.
            for (int i = manager->GetNumCutPlanes() - 1; i >= 0; --i)
                manager->RemoveIndex(i);
        },
        [manager, nodeAverage](int id)
        {
            // A negative index means the engine added no plane, and then there is nothing to give
            // the setting to.
            const int index = manager->Add(id);
            if (XJCutPlane* cutPlane = index >= 0 ? manager->GetCutPlane(index) : nullptr)
                cutPlane->SetUsePerNodeScalarResult(nodeAverage);
        });
    // Planes the engine made or dropped (stored settings, a new model) reach
    // the cut-plane area curves' lists as the commands' planes do.
    if (ng_view_case_oc_manager::IDsAndNames(planes) != before)
        NGOCCutplane::RefreshCurveLists();
    return ok;
}

bool NGViewCaseOCManager::SyncParticleTraces(bool rebuild)
{
    XJParticleTraceManager* manager =
        m_pViewCase ? m_pViewCase->GetParticleTraceManager() : nullptr;
    if (!manager)
        return true;
    NGObjectClass* objectClass = FindByType(4096);
    if (!rebuild)
    {
        // This return comes before RemoveAll, so with no trace objects the engine keeps its
        // traces. SyncDerived differs: it clears the engine first in every case.
        if (!objectClass || objectClass->GetNumPropertiesObjects() == 0)
            return true;
        // The clearing must precede the loop, since each object makes its own traces there and a
        // later clearing would drop them again.
        manager->RemoveAll();
        for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
        {
            NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
            // A trace object makes its own engine traces (a box several)
            // from its values.
            if (auto* trace = dynamic_cast<NGPOParticleTrace*>(object))
            {
                trace->ForgetTraces();
                trace->Init(-1);
            }
            else
                manager->Add(object->GetID());
            object->ApplyValues();
        }
        return true;
    }
    XJIntArray ids;
    // Null traces are skipped in both lists, so they stay parallel. With engine slots A, null, B,
    // the second object is named after B; asking the manager for index 1 would give null. The
    // pointers are borrowed from the manager and used only within this call.
    std::vector<const XJParticleTrace*> traces;
    for (int i = 0; i < manager->GetNumParticleTraces(); ++i)
        if (const XJParticleTrace* trace = manager->GetParticleTrace(i))
        {
            ids.Add(trace->GetID());
            traces.push_back(trace);
        }
    if (!SyncByIDs(4096, ids))
        return false;
    if (objectClass)
        ng_view_case_oc_manager::NameBlankObjects(
            objectClass,
            [&traces](int i) {
                return size_t(i) < traces.size() ? traces[size_t(i)]->GetDescription() : XJString();
            });
    return true;
}

bool NGViewCaseOCManager::SyncAnnotations(bool rebuild)
{
    XJAnnotationManager* manager = m_pViewCase ? m_pViewCase->GetAnnotationManager() : nullptr;
    if (!manager)
        return true;
    NGObjectClass* objectClass = FindByType(128);
    if (!rebuild)
    {
        // Each properties object makes its engine annotation as it applies.
        manager->Remove(-1, -1);
        // The engine's list has just been emptied, so there is no count to compare with and -1
        // switches that check off.
        return ApplyAll(128, -1);
    }
    XJIntArray ids;
    for (int i = 0; i < manager->GetNumAnnotations(); ++i)
        ids.Add(manager->GetAnnotation(i) ? manager->GetAnnotation(i)->GetID() : -1);
    if (!SyncByIDs(128, ids))
        return false;
    if (!objectClass)
        return true;
    // Sub-types are set before the naming step, and for existing objects as well as new ones. The
    // index is shared by the ids and the manager, which is why a null annotation was given the id
    // -1 above.
    for (int i = 0; i < objectClass->GetNumPropertiesObjects() && i < ids.GetNumItems(); ++i)
    {
        const XJAnnotation* annotation = manager->GetAnnotation(i);
        if (!annotation)
            continue;
        // The engine counts angles as 5; the class's sub-type bit is 4.
        const int kind = annotation->GetKind();
        // Kinds 1 and 2 map to themselves and 5 becomes 4. Other kinds give 0, and the object then
        // keeps the sub-type it has.
        const int subType = kind == 1 ? 1 : kind == 2 ? 2 : kind == 5 ? 4 : 0;
        if (subType)
            objectClass->GetPropertiesObject(i)->SetClassSubType(subType);
    }
    // Notes and lines carry a text to name them by; distances and angles
    // have none and keep the name they have.
    ng_view_case_oc_manager::NameBlankObjects(
        objectClass,
        [manager](int i)
        {
            const XJAnnotation* annotation = manager->GetAnnotation(i);
            if (const auto* note = dynamic_cast<const XJAnnotationNote*>(annotation))
                return note->GetText();
            if (const auto* line = dynamic_cast<const XJAnnotationLine*>(annotation))
                return line->GetText();
            return XJString();
        });
    return true;
}

// Results come first, then parts, sets, derived objects and annotations. A failure skips what
// follows but undoes nothing: if SyncSets fails, results and parts are already synced while
// surfaces, planes, traces and annotations are untouched.
bool NGViewCaseOCManager::SyncObjectClasses(bool rebuild, bool results, bool objects)
{
    if (results && (!SyncScalars(rebuild) || !SyncVectors(rebuild) || !SyncDisplacement(rebuild)))
        return false;
    if (!objects)
        return true;
    if (!SyncParts(rebuild) || !SyncSets(rebuild) || !SyncIsoSurfaces(rebuild) ||
        !SyncIsoVolumes(rebuild) || !SyncCutPlanes(rebuild) || !SyncParticleTraces(rebuild))
        return false;
    return SyncAnnotations(rebuild);
}

void NGViewCaseOCManager::SyncSelectionToEngine(int mask)
{
    if (!m_pViewCase)
        return;
    // The outline moves on the screen only when the views draw again; the
    // redraw is deferred, so one per kind costs no more than one in all.
    auto redraw = [this]()
    {
        if (XJViewManager* views = m_pViewCase->GetViewManager())
            views->RedrawViewsShowingFrameSet(m_pViewCase->GetID(), false);
    };
    // The mask bits are the class kinds in hexadecimal: 0x20 is 32, 0x40 is 64 and 0x2000 is 8192.
    // They can be combined, so 0x60 handles cut planes and isosurfaces in one call; other bits,
    // such as 0x08 for parts, have no effect here.
    if (mask & 0x20)
    {
        if (XJCutPlaneManager* manager = m_pViewCase->GetCutPlaneManager())
            ng_view_case_oc_manager::OutlineSelected(FindByType(32), manager->GetNumCutPlanes(),
                                                     [manager](int i)
                                                     { return manager->GetPartAttributes(i); });
        // The redraw is requested even when the case has no manager of this kind.
        redraw();
    }
    if (mask & 0x40)
    {
        if (XJIsoSurfaceManager* manager = m_pViewCase->GetIsoSurfaceManager())
            ng_view_case_oc_manager::OutlineSelected(FindByType(64), manager->GetNumIsoSurfaces(),
                                                     [manager](int i)
                                                     { return manager->GetPartAttributes(i); });
        redraw();
    }
    if (mask & 0x2000)
    {
        // Items are paired by position, so the outlines are right only while the class and the
        // engine's manager list their volumes in the same order, as they do after a sync.
        if (XJIsoVolumeManager* manager = m_pViewCase->GetIsoVolumeManager())
            ng_view_case_oc_manager::OutlineSelected(FindByType(8192), manager->GetNumIsoVolumes(),
                                                     [manager](int i)
                                                     { return manager->GetPartAttributes(i); });
        redraw();
    }
}
