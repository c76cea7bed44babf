#include "NGCMDatabase.h"
#include "NGVdmFrontEnds.h"

#include "NGCaseObjectNames.h"
#include "NGCaseStoredItems.h"
#include "NGCommandIds.h"
#include "NGDatabase.h"
#include "NGForgeSensorList.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectNames.h"
#include "NGPhaseResponse.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGPropVal.h"
#include "NGPropInfo.h"
#include "NGStoredItems.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAllocation.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaInfo.h"
#include "XJODataMetaData.h"
#include "XJOPropertyGroupAPI.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOSelection.h"
#include "XJOView.h"
#include "XJOFrameGenerator.h"
#include "XJOPartItemColors.h"
#include "XJOPart.h"
#include "XJOPath.h"
#include "XJOXJFxInterface.h"
#include "XJQStatusBar.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ng_cm_database
{

// A relative name against the working directory, each leading "../"
// climbing one directory.
XJString MakeAbsolute(const XJString& fileName)
{
    std::string name(~fileName);
    if (!name.empty() && name[0] == '/')
        return fileName;
    XJString cwdText;
    XJFileGetCurrentDirectory(cwdText);
    std::string directory(~cwdText);
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    while (name.compare(0, 3, "../") == 0)
    {
        name.erase(0, 3);
        const size_t slash = directory.rfind('/');
        directory =
            slash == 0 || slash == std::string::npos ? std::string("") : directory.substr(0, slash);
    }
    return XJString((directory + "/" + name).c_str());
}

// Each view case showing the database takes its models again and
// regenerates; false at the first that fails, named in failedName. The
// states and results the case shows stay where the new metadata still
// holds them: new files add to the database, they do not start the case
// over.
bool RegenerateCasesOf(XJDatabase* database, XJString& failedName, XJErrorBase*& failed)
{
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    if (!cases)
        return true;
    const XJDatabaseMetaData* meta = database->GetMetaData();
    XJIntArray models;
    if (meta)
        meta->GetFEMModelIDs(&models);
    XJIntArray ids;
    cases->FindViewCasesOfDatabase(database->GetID(), &ids);
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        auto* viewCase = dynamic_cast<NGViewCase*>(cases->FindFrameSet(ids[i]));
        XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
        if (!generator)
            continue;
        generator->SetFEMModelIDs(models);
        generator->ValidateIDs();
        // A section the case chose stays; one the metadata lacks gives way
        // to the first.
        const XJDataResultSectionInfoINPArray* sections =
            meta ? &meta->m_apResultSectionInfo : nullptr;
        if (sections && sections->GetNumItems() > 0 && (*sections)[0] &&
            !sections->FindByID(viewCase->GetSectionID()))
        {
            XJString reset;
            viewCase->SetResultSection((*sections)[0]->m_iID, reset);
        }
        if (!generator->GenerateDisplayModel(nullptr, -1, true, false))
        {
            failedName = viewCase->GetName();
            failed = generator;
            return false;
        }
    }
    // The metadata was read again: the names given go to it again.
    NGHandOnObjectNames(database->GetID());
    return true;
}

// A set of the database as it was before a reload: its id, the name its
// file gave it (the user's own: its name) and the name it carried.
struct SetBefore
{
    int id;
    XJString fileName;
    XJString name;
};

std::vector<SetBefore> SetsBefore(const XJDatabase& database)
{
    std::vector<SetBefore> sets;
    const XJDatabaseMetaData* meta = database.GetMetaData();
    for (int i = 0; meta && i < meta->m_apSetInfo.GetNumItems(); ++i)
        if (const XJDataSetInfo* info = meta->m_apSetInfo[i])
            sets.push_back({info->m_iID, NGSetFileName(&database, info->m_iID), info->m_sName});
    return sets;
}

// The case's sets follow the file read again as a workspace open finds
// them: a set the user changed or made where the reload put it, a set of
// the file by id while the file still gives the id its name, else the one
// set of that name. A set that moved takes along its place in the shown
// sets, its colour and its object; one that went is no longer shown (a
// shown set that is not there fails the making of the model), hands
// nothing to the set now at its id, and one warning names it.
void FollowReloadedSets(NGCMDatabase& module, NGViewCase& viewCase, const XJDatabase& database,
                        const std::vector<SetBefore>& before,
                        const std::vector<NGReloadedSet>& changes)
{
    const XJDatabaseMetaData* meta = database.GetMetaData();
    XJFrameGenerator* generator = viewCase.GetFrameGenerator();
    if (!meta || !generator)
        return;
    std::map<int, int> to; // old id -> new id, -1 when it went
    std::set<int> told;    // went, and the reload said so
    for (const SetBefore& set : before)
    {
        int found = -1;
        const auto change = std::find_if(changes.begin(), changes.end(),
                                         [&](const NGReloadedSet& c) { return c.oldID == set.id; });
        if (change != changes.end())
        {
            found = change->newID;
            if (found < 0)
                told.insert(set.id);
        }
        else if (!NGIsFound(NGFindStoredSet(meta, set.id, set.fileName, &found)))
            found = -1;
        to[set.id] = found;
    }
    // Two sets cannot take one id.
    std::set<int> targets;
    for (auto& move : to)
        if (move.second >= 0 && !targets.insert(move.second).second)
            move.second = -1;
    bool changed = false;
    for (const auto& move : to)
        changed = changed || move.first != move.second;
    if (!changed)
        return;
    auto now = [&](int id)
    {
        const auto it = to.find(id);
        if (it != to.end())
            return it->second;
        return meta->m_apSetInfo.FindByID(id) ? id : -1;
    };
    std::set<int> gone;
    XJIntArray shown;
    const XJIntArray visible = generator->GetVisibleSetIDs();
    for (int i = 0; i < visible.GetNumItems(); ++i)
    {
        const int id = now(visible[i]);
        if (id >= 0)
            shown.Add(id);
        else
            gone.insert(visible[i]);
    }
    generator->SetVisibleSetIDs(shown);
    NGShowModelWhenShownSetsWent(*generator, !gone.empty());
    // Each record leaves its id before any takes a new one.
    std::vector<std::pair<XJFrameSetSetAttributes*, int>> records;
    for (int i = 0; i < viewCase.GetNumSetAttributes(); ++i)
        if (XJFrameSetSetAttributes* attributes = viewCase.GetSetAttributes(i))
            records.push_back({attributes, now(attributes->GetSetID())});
    for (auto& record : records)
        record.first->SetSetID(record.second);
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    NGObjectClass* sets = classes ? classes->FindByType(NGPropertiesObject::kSet) : nullptr;
    std::vector<std::pair<NGPropertiesObject*, int>> objects;
    for (int i = sets ? sets->GetNumPropertiesObjects() - 1 : -1; i >= 0; --i)
    {
        NGPropertiesObject* object = sets->GetPropertiesObject(i);
        const int id = object ? now(object->GetID()) : -1;
        if (id >= 0)
        {
            objects.push_back({object, id});
            continue;
        }
        const int was = object ? object->GetID() : -1;
        if (object && !told.count(was))
            module.PrintWarning("Set \"%s\" of case \"%s\" is not in \"%s\"; it is left out",
                                ~object->GetName(), ~viewCase.GetName(), ~database.GetName());
        gone.erase(was);
        sets->RemovePropertiesObject(i);
    }
    for (auto& object : objects)
        object.first->SetID(object.second);
    // A shown set that had no object of the case is named too.
    for (int id : gone)
        if (!told.count(id))
            for (const SetBefore& set : before)
                if (set.id == id)
                    module.PrintWarning(
                        "Set \"%s\" of case \"%s\" is not in \"%s\"; it is left out", ~set.name,
                        ~viewCase.GetName(), ~database.GetName());
    viewCase.UpdateSetAttributes();
}

// A part or set object of a case whose name is the one its file gives.
// An object that carried its file's name before a reload, known by itself:
// the reload may move it to another id (a deck's parts are numbered by
// place) and give its old id to an object that carries the user's name.
struct FileNamed
{
    int caseID;
    int kind;
    const NGPropertiesObject* object; // compared with the live objects only
};

// The name the file gives the case's part or set of that id now.
XJString FileNameOf(const NGViewCase& viewCase, int kind, int id)
{
    const XJDatabase* database = viewCase.GetDatabase();
    if (kind == NGPropertiesObject::kSet)
        return NGSetFileName(database, id);
    XJIdQuad identity;
    identity.partID = id;
    const int index = viewCase.FindPartAttributesIndex(identity);
    const XJFrame* frame = viewCase.GetNumFrames() > 0 ? viewCase.GetFrame(0) : nullptr;
    const XJPart* part =
        frame && index >= 0 && index < frame->GetNumParts() ? frame->GetPart(index) : nullptr;
    if (!part)
        return XJString("");
    const XJIdQuad& key = part->GetPartIdentity();
    return NGPartFileName(database, XJPartKey(key.geometryID, key.partID));
}

template <class Each> void ForNamedObjects(int databaseID, Each each)
{
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    XJIntArray ids;
    if (!cases || !cases->FindViewCasesOfDatabase(databaseID, &ids))
        return;
    for (int c = 0; c < ids.GetNumItems(); ++c)
    {
        auto* viewCase = dynamic_cast<NGViewCase*>(cases->FindFrameSet(ids[c]));
        NGViewCaseOCManager* classes = viewCase ? viewCase->GetObjectClassManager() : nullptr;
        for (int kind : {NGPropertiesObject::kPart, NGPropertiesObject::kSet})
            if (NGObjectClass* objectClass = classes ? classes->FindByType(kind) : nullptr)
                each(*viewCase, kind, *objectClass);
    }
}

// Before a reload: the objects that carry their file's names (the others
// carry names the user gave).
std::vector<FileNamed> FileNamedObjects(int databaseID)
{
    std::vector<FileNamed> named;
    ForNamedObjects(databaseID,
                    [&](NGViewCase& viewCase, int kind, NGObjectClass& objectClass)
                    {
                        for (int i = 0; i < objectClass.GetNumPropertiesObjects(); ++i)
                        {
                            const NGPropertiesObject* object = objectClass.GetPropertiesObject(i);
                            if (object &&
                                NGIsNameFromFile(object->GetName(),
                                                 FileNameOf(viewCase, kind, object->GetID())))
                                named.push_back({viewCase.GetID(), kind, object});
                        }
                    });
    return named;
}

// A part of a case as it was before a reload: its id, the name the file
// gave it and the name it carried.
struct PartBefore
{
    int caseID;
    int id;
    XJString fileName;
    XJString name;
};

std::vector<PartBefore> PartsBefore(int databaseID)
{
    std::vector<PartBefore> parts;
    ForNamedObjects(databaseID,
                    [&](NGViewCase& viewCase, int kind, NGObjectClass& objectClass)
                    {
                        if (kind != NGPropertiesObject::kPart)
                            return;
                        for (int i = 0; i < objectClass.GetNumPropertiesObjects(); ++i)
                            if (const NGPropertiesObject* object =
                                    objectClass.GetPropertiesObject(i))
                                parts.push_back({viewCase.GetID(), object->GetID(),
                                                 FileNameOf(viewCase, kind, object->GetID()),
                                                 object->GetName()});
                    });
    return parts;
}

// The parts of the file read again are found as a workspace open finds
// them: by id while the file still gives the id the part's name, else by
// that name (a deck's part ids are its places). A part that moved to
// another id takes its settings and name along; one that went hands
// neither to the part now at its id, which starts as a fresh open shows
// it, and one warning names it.
void FollowReloadedParts(NGCMDatabase& module, NGViewCase& viewCase, const XJDatabase& database,
                         const std::vector<PartBefore>& before)
{
    const XJDatabaseMetaData* meta = database.GetMetaData();
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    NGObjectClass* parts = classes ? classes->FindByType(NGPropertiesObject::kPart) : nullptr;
    if (!meta || !parts)
        return;
    std::map<int, int> moved;
    std::set<int> kept;
    std::set<int> gone;
    for (const PartBefore& part : before)
    {
        if (part.caseID != viewCase.GetID() || part.fileName.IsEmpty())
            continue;
        XJPartKey found;
        const NGFound how = NGFindStoredPart(meta, XJPartKey(-1, part.id), part.fileName, &found);
        if (how == NGFound::kByID)
            kept.insert(part.id);
        else if (NGIsFound(how) && found.partID != part.id)
            moved[part.id] = found.partID;
        else
            gone.insert(part.id);
    }
    // Two parts cannot move to one id, nor onto a part that stayed.
    std::set<int> targets(kept);
    for (auto it = moved.begin(); it != moved.end();)
        if (!targets.insert(it->second).second)
        {
            gone.insert(it->first);
            it = moved.erase(it);
        }
        else
            ++it;
    if (moved.empty() && gone.empty())
        return;
    for (int i = 0; i < viewCase.GetNumPartAttributes(); ++i)
    {
        XJFrameSetPartAttributes* attributes = viewCase.GetPartAttributes(i);
        int partID = -1;
        int modelID = -1;
        if (attributes)
            attributes->GetPartIDs(&partID, &modelID);
        const auto to = moved.find(partID);
        if (to != moved.end())
            attributes->SetPartIDs(to->second, modelID);
        else if (gone.count(partID))
            // Found by no part: the generation makes the part now at this
            // id its own.
            attributes->SetPartIDs(-1, modelID);
    }
    for (int i = parts->GetNumPropertiesObjects() - 1; i >= 0; --i)
    {
        NGPropertiesObject* object = parts->GetPropertiesObject(i);
        const int id = object ? object->GetID() : -1;
        const auto to = moved.find(id);
        if (to != moved.end())
            object->SetID(to->second);
        else if (gone.count(id))
        {
            // Named as the user knows it.
            module.PrintWarning("Part \"%s\" of case \"%s\" is not in \"%s\"; it is left out",
                                ~object->GetName(), ~viewCase.GetName(), ~database.GetName());
            parts->RemovePropertiesObject(i);
        }
    }
}

// After it: those objects take the names the file gives their ids now, so
// that only the names the user gave are handed on again.
void NameAsFileNowDoes(int databaseID, const std::vector<FileNamed>& named)
{
    ForNamedObjects(
        databaseID,
        [&](NGViewCase& viewCase, int kind, NGObjectClass& objectClass)
        {
            std::set<const NGPropertiesObject*> fileNamed;
            for (const FileNamed& n : named)
                if (n.caseID == viewCase.GetID() && n.kind == kind)
                    fileNamed.insert(n.object);
            // Each object where it stands now, with the name the file gives
            // its id now; an object that went is among the live ones no more.
            std::vector<std::pair<NGPropertiesObject*, XJString>> renamed;
            for (int i = 0; i < objectClass.GetNumPropertiesObjects(); ++i)
            {
                NGPropertiesObject* object = objectClass.GetPropertiesObject(i);
                if (!object || !fileNamed.count(object))
                    continue;
                const XJString now = FileNameOf(viewCase, kind, object->GetID());
                if (!now.IsBlank() && !NGIsNameFromFile(object->GetName(), now))
                    renamed.emplace_back(object, now);
            }
            // Names may have moved between ids: each leaves its old name
            // before any takes a new one.
            for (auto& r : renamed)
                r.first->SetName(XJString(""));
            for (auto& r : renamed)
                r.first->SetName(objectClass.GetUniqueObjectName(r.second));
            if (!renamed.empty())
                objectClass.UpdateView(0x20);
        });
}

// The names of the file's results by kind and id, as the metadata gave them
// before it was read again: a result whose id the file now gives another
// is found by its name, one the file no longer has is named as the user
// knew it.
NGKnownResultName NamesOfResults(const XJDatabaseMetaData* meta)
{
    auto names = std::make_shared<std::map<std::pair<int, int>, XJString>>();
    for (int kind = 0; meta && kind <= int(NGResultKind::kElement); ++kind)
        if (const XJDataResultInfoINPArray* list =
                NGResultList(meta, static_cast<NGResultKind>(kind)))
            for (int i = 0; i < list->GetNumItems(); ++i)
                if (const XJDataResultInfo* info = (*list)[i])
                    (*names)[{kind, info->GetID()}] = info->m_sName;
    return [names](NGResultKind kind, int id)
    {
        const auto named = names->find({int(kind), id});
        return named != names->end() ? named->second : XJString();
    };
}

// The cut planes, iso-surfaces, iso-volumes and traces find their results
// again as at a workspace open; one warning per object names what went.
void FindObjectResultsAgain(NGCMDatabase& module, NGViewCase& viewCase,
                            const NGKnownResultName& names)
{
    static const struct
    {
        int kind;
        const char* noun;
    } kinds[] = {{NGPropertiesObject::kCutplane, "CutPlane"},
                 {NGPropertiesObject::kIsosurface, "IsoSurface"},
                 {NGPropertiesObject::kIsovolume, "IsoVolume"},
                 {NGPropertiesObject::kParticleTrace, "ParticleTrace"}};
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    for (const auto& k : kinds)
    {
        NGObjectClass* objectClass = classes ? classes->FindByType(k.kind) : nullptr;
        for (int o = 0; objectClass && o < objectClass->GetNumPropertiesObjects(); ++o)
            if (NGPropertiesObject* object = objectClass->GetPropertiesObject(o))
                NGFindObjectResultsAgain(*object, k.noun, viewCase, names, true,
                                         [&module](const XJString& text)
                                         { module.PrintWarning("%s", ~text); });
    }
}

// One warning for each set that lost items, naming them.
void ReportReloadedSets(NGCMDatabase& module, const XJDatabase& database,
                        const std::vector<NGReloadedSet>& changes)
{
    for (const NGReloadedSet& change : changes)
    {
        const XJString lost =
            NGWhatWentWarning("Set", change.name, XJString(""), database.GetName(), change.went,
                              change.emptied ? "the set is empty" : "the set holds the rest");
        if (!lost.IsEmpty())
            module.PrintWarning("%s", ~lost);
        else if (change.byIndex > 0 && database.WasReadAgainAtReload())
            // Parts without ids: the places are all there is, and the file
            // changed under them.
            module.PrintWarning("Set \"%s\": %d item(s) of parts without ids are found again by "
                                "their place alone; the file changed, so the set may no longer "
                                "name its elements",
                                ~change.name, change.byIndex);
    }
}

void DetachCasesOf(XJDatabase* database)
{
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    XJIntArray ids;
    if (!cases || !cases->FindViewCasesOfDatabase(database->GetID(), &ids))
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (XJFrameSet* viewCase = cases->FindFrameSet(ids[i]))
        {
            if (XJFrameGenerator* generator = viewCase->GetFrameGenerator())
                generator->Reset();
            viewCase->SetNumFrames(0);
        }
}

// A case's stored properties applied to every view that shows it, as when
// the database was put into the case; the views keep their titles.
void ApplyToViewsShowing(int caseID, const XJPropertyGroupAPI& properties)
{
    NGViewManager* views = NGGetAppViewManager();
    XJIntArray ids;
    if (!views || !views->FindViewsShowingCase(caseID, false, &ids))
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (XJView* view = views->GetViewByID(ids[i]))
        {
            const XJString title = view->GetTitle();
            view->ApplyAllPropertyGroups(properties);
            view->SetTitle(title);
        }
}

// The sensors shown over the database's cases are read again from their
// files: a rerun analysis moves them too. The database itself has been
// reloaded, so a sensor file that went is only warned about.
void ReloadSensorsOf(NGCMDatabase& module, XJDatabase* database)
{
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    XJIntArray ids;
    if (!cases || !cases->FindViewCasesOfDatabase(database->GetID(), &ids))
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        auto* viewCase = dynamic_cast<NGViewCase*>(cases->FindFrameSet(ids[i]));
        NGForgeSensorList* sensors = viewCase ? viewCase->GetSensorList() : nullptr;
        if (!sensors)
            continue;
        if (!sensors->Reload())
            module.PrintWarning("Error reloading sensor data");
        else if (sensors->GetNumGroups() > 0)
            module.PrintInfo("Sensors reloaded");
    }
}

} // namespace ng_cm_database

std::vector<int> NGMatchDatabaseNames(XJDataManager* manager, const XJString& text, bool partial)
{
    std::vector<int> found;
    if (!manager)
        return found;
    const XJDatabaseINPArray& databases = manager->GetDatabases();
    XJStringArray names;
    for (int i = 0; i < databases.GetNumItems(); ++i)
        names.Add(databases[i] ? databases[i]->GetName() : XJString(""));
    if (!partial)
    {
        for (int i = 0; i < names.GetNumItems(); ++i)
            if (databases[i] && names[i] == text)
                found.push_back(i);
        return found;
    }
    // Object names and database names follow one rule.
    XJIntArray matches;
    NGMatchObjectNames(names, text, true, matches, nullptr);
    for (int i = 0; i < matches.GetNumItems(); ++i)
        found.push_back(matches[i]);
    return found;
}

XJStringArray NGSplitFileList(const XJString& text)
{
    XJStringArray files;
    const std::string all(~text);
    std::string item;
    bool quoted = false;
    auto flush = [&]()
    {
        size_t first = item.find_first_not_of(" \t\r\n");
        size_t last = item.find_last_not_of(" \t\r\n");
        if (first != std::string::npos)
            files.Add(XJString(item.substr(first, last - first + 1).c_str()));
        item.clear();
    };
    for (char c : all)
    {
        if (c == '"')
            quoted = !quoted;
        else if ((c == ' ' || c == '\t') && !quoted)
            flush();
        else
            item += c;
    }
    flush();
    return files;
}

XJString NGErrorRecordText(const XJError* error)
{
    if (!error)
        return XJString("");
    // The outer record only says which step failed; the reader's own words
    // (a missing include file, a bad record length) sit in its causes.
    XJString text = error->GetDescription(false, 0);
    for (const XJError* cause = error->GetEarlier(); cause; cause = cause->GetEarlier())
    {
        XJString reason = cause->GetText();
        reason.Trim();
        if (reason.IsBlank() || text.Find(reason) >= 0)
            continue;
        text += "\n";
        text += reason;
    }
    return text;
}

XJString NGErrorText(XJErrorBase& holder)
{
    return NGErrorRecordText(holder.GetErrorRecord());
}

XJString NGFileRefusalText(const XJString& path)
{
    const QFileInfo info(QString::fromLocal8Bit(~path));
    if (!info.exists())
        return XJString::Format("File \"%s\" does not exist", ~path);
    if (info.isDir())
        return XJString::Format("\"%s\" is a folder, not a file of a known format", ~path);
    errno = 0;
    if (FILE* file = std::fopen(~path, "rb"))
        std::fclose(file);
    else
        return XJString::Format("File \"%s\" cannot be read: %s", ~path, std::strerror(errno));
    XJString text = XJString::Format("Unable to auto-detect interface type of file \"%s\"", ~path);
    // The reason below the message, where the file itself shows it.
    if (info.size() == 0)
        text += "\nThe file is empty.";
    else if (NGIsNastranPrintFile(path))
        text += "\nIt is a NASTRAN print file (.f06): printed output that holds no model. Open "
                "the OUTPUT2 file (.op2) or the bulk data deck of the run instead.";
    return text;
}

NGCMDatabase::NGCMDatabase()
{
    SetClassName("NGCMDatabase");
}

NGCMDatabase::~NGCMDatabase() = default;

XJDatabase* NGCMDatabase::FindOne(const XJString& name, bool partial, bool refuseAmbiguous,
                                  unsigned int& status)
{
    XJDataManager* manager = GetDataManager();
    const std::vector<int> matches = NGMatchDatabaseNames(manager, name, partial);
    if (matches.empty())
    {
        ReportError("Couldn't find any databases matching \"%s\"", ~name);
        status = 17;
        return nullptr;
    }
    if (matches.size() > 1)
    {
        if (refuseAmbiguous)
        {
            ReportError("Database name ambiguous, \"%s\" has multiple (%d) matches", ~name,
                        static_cast<int>(matches.size()));
            status = 17;
            return nullptr;
        }
        PrintWarning("\"%s\" has multiple matches (%d)\nChoosing first match", ~name,
                     static_cast<int>(matches.size()));
    }
    return manager->GetDatabases()[matches[0]];
}

unsigned int NGCMDatabase::Add(const XJString& fileName, const XJString& password, int interfaceID,
                               int databaseNumber)
{
    NGCommandScope scope(this, kNGCmdDatabaseAdd);
    if (!RequireProject())
        return kStatusNotStarted;
    NGWaitCursorScope cursor(GetUILink());
    if (!GetDataManager())
        return kStatusNotStarted;
    XJDatabase* database =
        OpenListed(ng_cm_database::MakeAbsolute(fileName), password, interfaceID, databaseNumber);
    if (!database)
        return kStatusError;
    return Announce(database, fileName);
}

XJDatabase* NGCMDatabase::OpenDetached(const XJString& fileName, const XJString& password,
                                       int interfaceID)
{
    NGCommandScope scope(this, kNGCmdDatabaseAdd);
    XJDataManager* manager = GetDataManager();
    if (!manager)
        return nullptr;
    NGWaitCursorScope cursor(GetUILink());
    XJDatabase* database =
        OpenListed(ng_cm_database::MakeAbsolute(fileName), password, interfaceID, -1);
    if (database && !manager->DetachDatabase(database))
        database = nullptr;
    return database;
}

unsigned int NGCMDatabase::AddOpened(XJDatabase* database, const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdDatabaseAdd);
    XJDataManager* manager = GetDataManager();
    if (!database || !RequireProject() || !manager)
    {
        delete database;
        return kStatusNotStarted;
    }
    if (!manager->AdoptDatabase(database))
    {
        delete database;
        return ReportError("Error adding database %s", ~fileName);
    }
    return Announce(database, fileName);
}

// Adds and opens a database for the file; on failure reports why, with the
// file's name, and lists nothing.
XJDatabase* NGCMDatabase::OpenListed(const XJString& path, const XJString& password,
                                     int interfaceID, int databaseNumber)
{
    XJDataManager* manager = GetDataManager();
    struct Prepared
    {
        const XJString* password;
        bool added;
    } prepared{&password, false};
    // Only the XJFx interface takes a password; it opens with the one typed.
    auto prepare = [](XJDatabase* database, void* context)
    {
        auto* p = static_cast<Prepared*>(context);
        p->added = true;
        if (auto* xjfx = dynamic_cast<XJDataXJFxInterface*>(database->GetInterface()))
            xjfx->SetPassword(*p->password);
    };
    XJStringArray fileNames;
    fileNames.Add(path);
    const unsigned long refusals = XJGetAllocationFailures();
    XJDatabase* database = nullptr;
    {
        // A long read shows its progress in the status bar.
        XJQBusyOperation busy;
        database = manager->OpenDatabase(interfaceID, fileNames, busy.GetProgress(), databaseNumber,
                                         prepare, &prepared);
    }
    if (database)
        return database;
    XJString text;
    const XJError* error = manager->GetErrorRecord();
    if (!prepared.added)
    {
        text = NGErrorText(*manager);
        if (error && error->GetCode() == kErrInterfaceAutoDetect)
            text = NGFileRefusalText(path);
    }
    else
    {
        // A plain failure: the reader's own record, which the manager keeps
        // as its cause. Where something ran short, the manager's record says so.
        const XJError* reason = error;
        if (XJGetAllocationFailures() == refusals && error && error->GetEarlier())
            reason = error->GetEarlier();
        text = XJString::Format("Error opening \"%s\": %s", ~path, ~NGErrorRecordText(reason));
    }
    // The manager keeps its first error; the next add starts clean.
    manager->ClearError();
    ReportErrorArgs(text, XJString(""));
    return nullptr;
}

unsigned int NGCMDatabase::Announce(XJDatabase* database, const XJString& fileName)
{
    if (NGUILink* link = GetUILink())
        link->DatabaseAdded(database->GetID());
    if (database->GetFileNames().GetNumItems() > 0)
    {
        const XJString directory = XJFileGetDirectory(database->GetFileNames()[0], false);
        XJFileChangeDirectory(directory);
        NGSetCurrentDirectory(database->GetFileNames()[0]);
    }
    LogCommandQuoted(fileName);
    PrintInfo("Database \"%s\" added (%s)", ~database->GetName(), ~fileName);
    return kStatusSuccess;
}

unsigned int NGCMDatabase::Opensecondary(const XJString& databaseName, const XJStringArray& files)
{
    NGCommandScope scope(this, kNGCmdDatabaseOpensecondary);
    if (!RequireProject())
        return kStatusNotStarted;
    if (databaseName.IsBlank())
        return ReportError("Invalid database");
    if (files.GetNumItems() == 0)
        return ReportError("No files to be opened");
    unsigned int status = 0;
    XJDatabase* database = FindOne(databaseName, true, false, status);
    if (!database)
        return status;
    for (int i = 0; i < files.GetNumItems(); ++i)
        if (!QFileInfo::exists(QString::fromLocal8Bit(~files[i])))
            return ReportError("File \"%s\" does not exist", ~files[i]);

    auto* appDatabase = dynamic_cast<NGDatabase*>(database);
    XJDataInterface* dataInterface = database->GetInterface();
    // A refusal is an error of its own (the interface says why), not a
    // success that merely reads "not opened".
    if (!appDatabase || !dataInterface || !appDatabase->AddSecondaryFiles(files))
    {
        XJString text;
        if (dataInterface)
        {
            text = NGErrorText(*dataInterface);
            dataInterface->ClearError();
        }
        return ReportErrorArgs(XJString("Secondary file(s) not opened"), text);
    }
    database->UpdateMetaData(0);
    XJString failedCase;
    XJErrorBase* failed = nullptr;
    if (!ng_cm_database::RegenerateCasesOf(database, failedCase, failed))
    {
        ReportErrorArgs(XJString::Format("Error generating display model after opening "
                                         "secondary file(s). Database: \"%s\"",
                                         ~database->GetName()),
                        failed ? NGErrorText(*failed) : XJString(""));
        return kStatusNotStarted;
    }
    if (NGUILink* link = GetUILink())
        link->DatabaseMetaDataChanged(database->GetID());
    XJString logged = XJString::Format("\"%s\",", ~databaseName);
    for (int i = 0; i < files.GetNumItems(); ++i)
        logged += XJString::Format(" \"%s\"", ~files[i]);
    LogCommandFormatted("%s", ~logged);
    PrintInfo("Secondary file(s) %s", "opened");
    return kStatusSuccess;
}

unsigned int NGCMDatabase::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdDatabaseDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    XJDataManager* manager = GetDataManager();
    if (!manager || manager->GetDatabases().GetNumItems() == 0)
    {
        ReportError("Cannot delete database, no databases present");
        return kStatusNotStarted;
    }
    unsigned int status = 0;
    XJDatabase* database = FindOne(name, partial, true, status);
    if (!database)
        return status;

    auto* cases = dynamic_cast<NGViewCaseManager*>(GetFrameSetManager());
    XJIntArray caseIDs;
    if (cases && cases->FindViewCasesOfDatabase(database->GetID(), &caseIDs))
    {
        NGObjectClass* caseClass = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
        XJString names;
        for (int i = 0; i < caseIDs.GetNumItems(); ++i)
        {
            NGPropertiesObject* object =
                caseClass ? caseClass->FindPropertiesObject(caseIDs[i]) : nullptr;
            if (i > 0)
                names += ", ";
            names += object ? object->GetName() : XJString::Format("%d", caseIDs[i]);
        }
        ReportErrorArgs(XJString("Cannot delete database, database is used by case(s):\n  ") +
                            names,
                        XJString(""));
        return kStatusNotStarted;
    }
    // The whole name found: a replayed quoted name is matched exactly.
    LogCommandQuoted(database->GetName());
    const int number = database->GetID();
    const XJString databaseName = database->GetName();
    XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] == database)
        {
            databases.RemoveAt(i, 1, true);
            break;
        }
    PrintInfo("Database \"%s\" deleted", ~databaseName);
    if (NGUILink* link = GetUILink())
        link->DatabaseDeleted(number);
    return kStatusSuccess;
}

unsigned int NGCMDatabase::Reload(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdDatabaseReload);
    if (!RequireProject())
        return kStatusNotStarted;
    NGWaitCursorScope cursor(GetUILink());
    XJDataManager* manager = GetDataManager();
    if (!manager || manager->GetDatabases().GetNumItems() == 0)
    {
        ReportError("Cannot reload database, no databases present");
        return kStatusNotStarted;
    }
    unsigned int status = 0;
    XJDatabase* database = FindOne(name, partial, true, status);
    if (!database)
        return status;
    // A pick waiting in the model that is read again ends first.
    if (NGViewManager* views = NGGetAppViewManager())
        views->EndPickFor(-1, database->GetID());
    const std::vector<ng_cm_database::FileNamed> fileNamed =
        ng_cm_database::FileNamedObjects(database->GetID());
    const std::vector<ng_cm_database::PartBefore> partsBefore =
        ng_cm_database::PartsBefore(database->GetID());
    const std::vector<ng_cm_database::SetBefore> setsBefore = ng_cm_database::SetsBefore(*database);
    const NGKnownResultName resultNames = ng_cm_database::NamesOfResults(database->GetMetaData());
    // The states as the file gave them, for a case that showed one it no
    // longer has.
    XJDatabaseMetaData statesBefore(nullptr);
    if (const XJDatabaseMetaData* meta = database->GetMetaData())
        if (!NGCopyStates(*meta, statesBefore))
            return ReportError("Cannot reload database, out of memory");
    bool reloaded = false;
    {
        XJQBusyOperation busy;
        reloaded = database->Reload(busy.GetProgress());
    }
    if (!reloaded)
    {
        ReportErrorArgs(XJString::Format("Error reloading database \"%s\"", ~name),
                        NGErrorText(*database));
        // The cases let go of the database, whose data is gone, so that it
        // can be deleted; they are left without frames.
        ng_cm_database::DetachCasesOf(database);
        if (NGUILink* link = GetUILink())
            link->ViewcaseDatabaseChanged();
        if (auto* views = dynamic_cast<NGViewManager*>(GetViewManager()))
        {
            views->ValidateCurrentFramesOfViews();
            views->RedrawAllViews(false);
        }
        Delete(database->GetName(), false);
        return kStatusNotStarted;
    }
    ng_cm_database::ReloadSensorsOf(*this, database);
    auto* appDatabase = dynamic_cast<NGDatabase*>(database);
    const std::vector<NGReloadedSet> reloadedSets =
        appDatabase ? appDatabase->GetReloadedSets() : std::vector<NGReloadedSet>();
    ng_cm_database::ReportReloadedSets(*this, *database, reloadedSets);
    // Each case takes the properties the file holds for it again, keeps its
    // own choice of states and results, and makes its frames anew.
    auto* cases = dynamic_cast<NGViewCaseManager*>(GetFrameSetManager());
    XJIntArray caseIDs;
    if (cases)
        cases->FindViewCasesOfDatabase(database->GetID(), &caseIDs);
    XJDataInterface* dataInterface = database->GetInterface();
    const XJDatabaseMetaData* meta = database->GetMetaData();
    for (int i = 0; i < caseIDs.GetNumItems(); ++i)
    {
        XJFrameSet* viewCase = cases->FindFrameSet(caseIDs[i]);
        XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
        if (!generator)
            continue;
        // The model read again is another one: its items are not the ones
        // selected.
        XJSelectionManager* selection = viewCase->GetSelectionManager();
        auto* named = dynamic_cast<NGViewCase*>(viewCase);
        if (named)
        {
            ng_cm_database::FollowReloadedSets(*this, *named, *database, setsBefore, reloadedSets);
            ng_cm_database::FollowReloadedParts(*this, *named, *database, partsBefore);
        }
        if (selection && selection->LetGo() > 0)
            PrintInfo("The selection was cleared: the model of %s was read again",
                      named ? ~named->GetName() : "the case");
        std::vector<NGPropertiesObject*> movedSettings;
        XJPropertyGroupAPI properties;
        bool read = false;
        if (auto* archive = dynamic_cast<XJDataXJFxInterface*>(dataInterface))
            read = archive->GetCaseProperties(&properties, viewCase->GetID());
        else if (dataInterface)
            read = dataInterface->GetProperties(&properties);
        if (read)
        {
            // The FORGE reader's mirror settings stay the case's own.
            if (dataInterface->GetKindID() == 1009)
                properties.RemoveSubGroups(-1, 120);
            // The views that show the case first, keeping their titles,
            // then the case itself.
            ng_cm_database::ApplyToViewsShowing(viewCase->GetID(), properties);
            viewCase->ApplyAllPropertyGroups(properties);
        }
        // Set colours the user turned on stay on whatever the file stored;
        // those the file stored turn the case's flag on.
        if (named)
            named->SetShowSetColors(named->GetShowSetColors() || generator->GetItemColorSource() ==
                                                                     XJPartItemColors::kSourceSets);
        else if (dataInterface && dataInterface->HasError())
            return ReportErrorObject(dataInterface, "Error applying properties");
        if (meta)
        {
            XJIntArray models;
            for (int m = 0; m < meta->m_apFEMModelInfo.GetNumItems(); ++m)
                if (meta->m_apFEMModelInfo[m])
                    models.Add(meta->m_apFEMModelInfo[m]->m_iID);
            generator->SetFEMModelIDs(models);
        }
        // States and results the file no longer has give way to the first
        // ones, as when secondary files are opened; those the case showed
        // are named.
        if (named)
        {
            const NGShownResultsGone gone =
                NGFindShownResultsAgain(*named, *generator, resultNames);
            if (!gone.went.IsEmpty())
                PrintWarning("%s", ~NGShownResultsGoneWarning(*named, gone));
            NGPartsWithoutResultsGone(*named, gone, true);
            movedSettings = NGFindResultSettingsAgain(*named, resultNames);
            ng_cm_database::FindObjectResultsAgain(*this, *named, resultNames);
            // A state the case showed that the file lost gives way to its
            // nearest, as at a workspace open.
            // A view animating the case's states names those that went.
            bool animated = false;
            if (auto* views = dynamic_cast<NGViewManager*>(GetViewManager()))
                for (int v = 0; v < views->GetNumViews() && !animated; ++v)
                    if (NGView* view = views->GetView(v))
                        animated = view->GetViewCase() == named &&
                                   view->GetAnimationControl()->GetNumAnimationFrames() > 1;
            NGShowNearestStates(
                *named, statesBefore, *generator,
                [this](const XJString& text) { PrintWarning("%s", ~text); }, animated);
        }
        generator->ValidateIDs();
        if (!generator->GenerateDisplayModel(nullptr, -1, true, false))
        {
            ReportErrorArgs(
                XJString::Format("Error generating display model after reload. Database: \"%s\"",
                                 ~name),
                NGErrorText(*generator));
            return kStatusNotStarted;
        }
        // The notes, distances and angles stand on the nodes and elements of
        // their ids in the model as it is now; the legends name the results
        // as the file names them now.
        // A result's settings that followed it to another id go to the
        // legend made for that id now.
        for (NGPropertiesObject* object : movedSettings)
            object->ApplyValues();
        if (named)
        {
            NGFindAnnotationsAgain(*named);
            named->ApplyColorLegends();
        }
    }
    // The metadata is the file's again: the names given go to it again.
    ng_cm_database::NameAsFileNowDoes(database->GetID(), fileNamed);
    NGHandOnObjectNames(database->GetID());
    if (NGUILink* link = GetUILink())
        link->DatabaseMetaDataChanged(database->GetID());
    PrintInfo("Database \"%s\" reloaded", ~database->GetName());
    LogCommandQuoted(database->GetName());
    return kStatusSuccess;
}

unsigned int NGCMDatabase::Createphaseresponse(int steps, XJTristate allResults,
                                               XJTristate overwrite, XJTristate autoLoad,
                                               const XJString& outputName)
{
    NGCommandScope scope(this, kNGCmdDatabaseCreatephaseresponse);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return ReportError("No active view"), 16;
    NGViewCase* viewCase = GetActiveCase(false);
    if (!viewCase)
        return ReportError("No active view case"), 16;
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    if (!frameSet)
        return ReportError("No frame set."), 16;
    XJDatabase* source = frameSet->GetDatabase();
    if (!source)
        return ReportError("No database."), 16;
    if (!source->GetMetaData())
        return ReportError("No metadata."), 16;
    XJFrame* frame = view->GetCurrentFrame();
    const int stateID = frame && frame->GetDataState() ? frame->GetDataState()->GetID() : -1;

    // The lowest number no database holds.
    XJDataManager* manager = GetDataManager();
    int number = 0;
    for (bool taken = true; taken;)
    {
        taken = false;
        for (int i = 0; manager && i < manager->GetDatabases().GetNumItems() && !taken; ++i)
            taken = manager->GetDatabases()[i]->GetID() == number;
        if (taken)
            ++number;
    }

    NGPhaseResponseOptions options;
    options.steps = steps;
    options.allResults = allResults == 1;
    options.overwrite = overwrite == 1;
    options.outputName = outputName;
    XJString path;
    XJStringArray messages;
    bool ok = false;
    {
        XJQBusyOperation busy;
        ok = NGCreatePhaseResponse(source, stateID, options, number, path, messages,
                                   busy.GetProgress());
    }
    for (int i = 0; i < messages.GetNumItems(); ++i)
        ReportErrorArgs(messages[i], XJString(""));
    if (!ok)
        return kStatusError;
    XJString failedCase;
    XJErrorBase* failed = nullptr;
    ng_cm_database::RegenerateCasesOf(source, failedCase, failed);

    if (autoLoad != 0)
    {
        Add(path, XJString(""), 0, -1);
        if (NGUILink* link = GetUILink())
            link->DatabaseAdded(number);
        PrintInfo("Phase response states added as new database");
        return kStatusSuccess;
    }
    if (NGUILink* link = GetUILink())
        link->UpdateProjectWorkspace();
    PrintInfo("Phase response states have been written to file %s.", ~path);
    return kStatusSuccess;
}
