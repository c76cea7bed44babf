// The data manager's part of the project file: the database list and the
// saved user sets.
#include "NGDataManager.h"

#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGSetEntries.h"
#include "NGStoredItems.h"
#include "NGUILink.h"
#include "NGZipKit.h"

#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOXmlDocument.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace ng_data_manager_project
{

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

std::string Directory(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const char* const kSave = "NGDataManager::SaveDatabases";
const char* const kLoad = "NGDataManager::LoadDatabases";

// The set entry names its items by their places in their parts, which a
// file written anew may change: beside it the workspace keeps, in the
// entry's order, the node or element id of each item ("ItemIDs", -1 where
// the part lists none) and the name each part has in its file
// ("ItemPart"). The entry stays as it was for readers that know only it.
void AddItemIDs(TiXmlElement* setElement, const XJDatabase& database, const XJDataSet& set,
                std::unique_ptr<NGStoredItemFinder>& finder)
{
    if (set.GetNumItems() == 0)
        return;
    if (!finder)
        finder.reset(new NGStoredItemFinder(&database));
    std::string ids;
    std::vector<NGStoredItem> parts;
    bool any = false;
    for (int i = 0; i < set.GetNumItems(); ++i)
    {
        NGStoredItem kept;
        const bool known = finder->Keep(set.GetItemCopy(i), set.GetType(), &kept);
        const int id = known ? kept.id : -1;
        any = any || id >= 0;
        ids += (i ? " " : "") + std::to_string(id);
        bool listed = !known;
        for (const NGStoredItem& part : parts)
            listed = listed || (part.part.geometryID == kept.part.geometryID &&
                                part.part.partID == kept.part.partID);
        if (!listed)
            parts.push_back(kept);
    }
    if (!any)
        return;
    auto* items = new TiXmlElement("ItemIDs");
    setElement->LinkEndChild(items);
    items->LinkEndChild(new TiXmlText(ids.c_str()));
    for (const NGStoredItem& part : parts)
    {
        auto* partElement = new TiXmlElement("ItemPart");
        setElement->LinkEndChild(partElement);
        XJXmlElement::SetAttributeInt(partElement, "GeometryID", part.part.geometryID);
        XJXmlElement::SetAttributeInt(partElement, "PartID", part.part.partID);
        XJXmlElement::SetAttributeString(partElement, "Name", part.partName);
    }
}

// The ids kept beside a set entry of n items; empty when there are none
// or they do not match the entry.
std::vector<int> ReadItemIDs(const TiXmlElement* setElement, size_t n)
{
    std::vector<int> ids;
    const TiXmlElement* items = XJXmlElement::FirstChildElement(setElement, "ItemIDs");
    const char* text = items ? items->GetText() : nullptr;
    if (!text)
        return ids;
    const char* p = text;
    while (*p)
    {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p)
        {
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                ++p;
            if (*p)
                return std::vector<int>();
            break;
        }
        // An id past the integers names nothing.
        ids.push_back(value >= -1 && value <= INT_MAX ? static_cast<int>(value) : -1);
        p = end;
    }
    if (ids.size() != n)
        ids.clear();
    return ids;
}

XJString ItemPartName(const TiXmlElement* setElement, const XJPartItem& item)
{
    for (const TiXmlElement* part = XJXmlElement::FirstChildElement(setElement, "ItemPart"); part;
         part = XJXmlElement::NextSiblingElement(part, "ItemPart"))
        if (XJXmlElement::GetAttributeInt(part, "GeometryID", -2) == item.geometryID &&
            XJXmlElement::GetAttributeInt(part, "PartID", -2) == item.partID)
            return XJXmlElement::GetAttributeString(part, "Name", XJString(""));
    return XJString();
}

// Whether an analysis file was written after the workspace was.
bool WrittenSince(const XJStringArray& files, const XJString& projectPath)
{
    struct stat project;
    if (::stat(~projectPath, &project) != 0)
        return false;
    for (int i = 0; i < files.GetNumItems(); ++i)
    {
        struct stat file;
        if (::stat(~files[i], &file) == 0 && file.st_mtime > project.st_mtime)
            return true;
    }
    return false;
}

// The entry's items found again in the model as it is now by the ids kept
// beside it; one warning names the set's items that went. An entry kept
// without ids (a workspace of before) stands as it was, and over a file
// written since the set is said to may no longer name what it named.
void FindSetItemsAgain(const TiXmlElement* setElement, XJDatabase& database,
                       const XJString& projectPath, const XJString& setName, NGSetEntry& entry,
                       std::unique_ptr<NGStoredItemFinder>& finder)
{
    if (entry.items.empty())
        return;
    NGUILink* link = NGGetUILink();
    const std::vector<int> ids = ReadItemIDs(setElement, entry.items.size());
    if (ids.empty())
    {
        if (link && WrittenSince(database.GetFileNames(), projectPath))
            link->ShowWarning(
                XJString::Format("Set \"%s\" of \"%s\" was saved by the places of its items "
                                 "alone, and the file was written after the workspace: the set "
                                 "may no longer name the items it named",
                                 ~setName, ~database.GetName()),
                false);
        return;
    }
    if (!finder)
    {
        finder.reset(new NGStoredItemFinder(&database));
        if (!finder->HasModel())
        {
            // Nothing is loaded yet: the first state gives the model.
            if (!database.AddFirstState())
                database.ClearError();
            finder.reset(new NGStoredItemFinder(&database));
        }
    }
    if (!finder->HasModel())
        return;
    NGWhatWent went;
    std::vector<XJPartItem> found;
    found.reserve(entry.items.size());
    for (size_t i = 0; i < entry.items.size(); ++i)
    {
        NGStoredItem stored;
        stored.type = entry.type;
        stored.part = entry.items[i];
        stored.partName = ItemPartName(setElement, entry.items[i]);
        stored.id = ids[i];
        stored.index = entry.items[i].itemIndex;
        stored.subIndex = entry.items[i].itemSubIndex;
        XJPartItem item;
        if (finder->FindItem(stored, &item, went))
            found.push_back(item);
    }
    entry.items = found;
    if (link && !went.IsEmpty())
        link->ShowWarning(
            NGWhatWentWarning("Set", setName, XJString(), database.GetName(), went,
                              found.empty() ? "the set is empty" : "the set holds the rest"),
            false);
}

} // namespace ng_data_manager_project

XJString NGPathRelativeToProject(const XJString& projectPath, const XJString& path)
{
    using namespace ng_data_manager_project;
    const std::string project(~projectPath);
    const std::string file(~path);
    if (project.empty() || file.empty() || project[0] != '/' || file[0] != '/')
        return path;
    const std::vector<std::string> from = SplitPath(Directory(project));
    const std::vector<std::string> to = SplitPath(file);
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    if (common == 0)
        return path;
    std::string out;
    for (size_t i = common; i < from.size(); ++i)
        out += "../";
    for (size_t i = common; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? "/" : "");
    return XJString(out.c_str());
}

XJString NGPathFromProject(const XJString& projectPath, const XJString& stored)
{
    using namespace ng_data_manager_project;
    const std::string text(~stored);
    if (text.empty() || text[0] == '/')
        return stored;
    const std::vector<std::string> parts =
        SplitPath(Directory(std::string(~projectPath)) + "/" + text);
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return XJString(out.c_str());
}

bool NGDataManager::SaveDatabases(const XJString& projectPath, TiXmlElement* parent,
                                  CZipArchive& archive)
{
    using namespace ng_data_manager_project;
    if (!parent)
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    XJDatabaseINPArray& databases = GetDatabases();
    for (int d = 0; d < databases.GetNumItems(); ++d)
    {
        XJDatabase* database = databases[d];
        if (!database)
            continue;
        std::unique_ptr<NGStoredItemFinder> finders;
        auto* element = new TiXmlElement("Database");
        parent->LinkEndChild(element);
        XJXmlElement::SetAttributeInt(element, "ID", database->GetID());
        XJXmlElement::SetAttributeString(element, "Name", database->GetName());
        XJDataInterface* dataInterface = database->GetInterface();
        XJXmlElement::SetAttributeInt(element, "InterfaceType",
                                      dataInterface ? dataInterface->GetKindID() : -1);
        const XJStringArray& files = database->GetFileNames();
        for (int i = 0; i < files.GetNumItems(); ++i)
        {
            auto* file = new TiXmlElement("File");
            element->LinkEndChild(file);
            XJXmlElement::SetAttributeString(file, "Filename",
                                             NGPathRelativeToProject(projectPath, files[i]));
        }
        if (auto* appDatabase = dynamic_cast<NGDatabase*>(database))
        {
            const XJStringArray& secondary = appDatabase->GetSecondaryFiles();
            for (int i = 0; i < secondary.GetNumItems(); ++i)
            {
                auto* file = new TiXmlElement("SecondaryFile");
                element->LinkEndChild(file);
                XJXmlElement::SetAttributeString(
                    file, "Filename", NGPathRelativeToProject(projectPath, secondary[i]));
            }
        }
        XJDataSetManager* sets = database->GetSetManager();
        for (int s = 0; sets && s < sets->GetNumSets(); ++s)
        {
            XJDataSet* set = sets->GetSet(s);
            // An emptied set is saved too: left out, a file's set would come
            // back full and a new empty one not at all.
            if (!set || !NGIsSetUserModified(*set))
                continue;
            std::vector<uint8_t> bytes = NGWriteSetEntry(*set);
            const XJString entryName = NGSetEntryName(database->GetID(), set->GetID());
            auto* setElement = new TiXmlElement("Set");
            element->LinkEndChild(setElement);
            XJXmlElement::SetAttributeInt(setElement, "ID", set->GetID());
            const XJDatabaseMetaData* meta = database->GetMetaData();
            const XJDataSetInfo* info = meta ? meta->m_apSetInfo.FindByID(set->GetID()) : nullptr;
            if (info)
                XJXmlElement::SetAttributeString(setElement, "Name", info->m_sName);
            // What tells the file's set apart when the file numbers its sets
            // anew: the name the file gives it; "" for a set of the user's own.
            XJXmlElement::SetAttributeString(
                setElement, "FileName",
                NGIsSetUserMade(*set) ? XJString("") : NGSetFileName(database, set->GetID()));
            XJXmlElement::SetAttributeString(setElement, "Filename", entryName);
            AddItemIDs(setElement, *database, *set, finders);
            CZipMemFile memory;
            memory.Attach(bytes.data(), static_cast<unsigned int>(bytes.size()));
            if (!archive.AddNewFile(memory, entryName, -1, 7, 65536))
            {
                if (archive.HasError())
                    return SetErrorWithCauseText(XJ_ERROR_LOCATION(kSave), archive, kErrFileWrite,
                                                 XJString("Could not add file to archive"));
                return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite,
                                "Could not add file to archive");
            }
        }
    }
    return true;
}

bool NGDataManager::LoadDatabases(const XJString& projectPath, const TiXmlElement* parent,
                                  CZipArchive& archive, XJProgress* progress)
{
    using namespace ng_data_manager_project;
    for (const TiXmlElement* element = XJXmlElement::FirstChildElement(parent, "Database"); element;
         element = XJXmlElement::NextSiblingElement(element, "Database"))
    {
        bool found = false;
        const int id = XJXmlElement::GetAttributeInt(element, "ID", -1, &found);
        if (!found)
            return SetError(XJ_ERROR_LOCATION(kLoad), kErrInconsistentData,
                            "No database ID specified");
        const XJString name = XJXmlElement::GetAttributeString(element, "Name", XJString(""));
        if (name.IsBlank())
            return SetError(XJ_ERROR_LOCATION(kLoad), kErrInconsistentData,
                            "No database name specified");
        int interfaceType = XJXmlElement::GetAttributeInt(element, "InterfaceType", -1);
        if (interfaceType < 0)
            interfaceType = 0;

        XJStringArray files;
        XJStringArray secondary;
        for (const TiXmlElement* file = XJXmlElement::FirstChildElement(element, "File"); file;
             file = XJXmlElement::NextSiblingElement(file, "File"))
            files.Add(NGPathFromProject(
                projectPath, XJXmlElement::GetAttributeString(file, "Filename", XJString(""))));
        for (const TiXmlElement* file = XJXmlElement::FirstChildElement(element, "SecondaryFile");
             file; file = XJXmlElement::NextSiblingElement(file, "SecondaryFile"))
            secondary.Add(NGPathFromProject(
                projectPath, XJXmlElement::GetAttributeString(file, "Filename", XJString(""))));

        // The manager's own open: a database that does not open, or ran short
        // on the way, is taken away again instead of staying in the list.
        XJDatabase* database = OpenDatabase(interfaceType, files, progress, id);
        if (!database)
            return HasError() ? false : SetAllocError(XJ_ERROR_LOCATION(kLoad));
        auto* appDatabase = dynamic_cast<NGDatabase*>(database);
        if (database->GetInterface() && secondary.GetNumItems() > 0)
        {
            // A refused secondary file is recorded; the load goes on.
            if (appDatabase && !appDatabase->AddSecondaryFiles(secondary))
                SetErrorFromObject(XJ_ERROR_LOCATION(kLoad), *database->GetInterface());
            if (!database->UpdateMetaData(0))
                return SetErrorFromObject(XJ_ERROR_LOCATION(kLoad), *database->GetInterface());
        }
        database->SetName(name);
        // The names the file gives, before the saved names go to the sets.
        NGNoteFileNames(*database);
        std::unique_ptr<NGStoredItemFinder> finder;
        // The ids the sets were saved at: a set that must move takes none of
        // them from a set still to come.
        std::vector<int> storedIDs;
        for (const TiXmlElement* setElement = XJXmlElement::FirstChildElement(element, "Set");
             setElement; setElement = XJXmlElement::NextSiblingElement(setElement, "Set"))
            storedIDs.push_back(XJXmlElement::GetAttributeInt(setElement, "ID", -1));
        size_t setCount = 0;

        for (const TiXmlElement* setElement = XJXmlElement::FirstChildElement(element, "Set");
             setElement; setElement = XJXmlElement::NextSiblingElement(setElement, "Set"))
        {
            const int setID = XJXmlElement::GetAttributeInt(setElement, "ID", -1);
            const XJString setName =
                XJXmlElement::GetAttributeString(setElement, "Name", XJString(""));
            const XJString entryName =
                XJXmlElement::GetAttributeString(setElement, "Filename", XJString(""));
            const int index = entryName.IsBlank() ? -1 : archive.FindFile(entryName);
            archive.ClearError();
            if (index < 0)
                return SetError(XJ_ERROR_LOCATION(kLoad), kErrInconsistentData,
                                "Set data not found in file");
            CZipMemFile memory;
            if (!archive.ExtractFile(index, memory))
                return SetError(
                    XJ_ERROR_LOCATION(kLoad), kErrFileRead, "Error returned from ZipArchive : %s",
                    archive.GetErrorRecord() ? ~archive.GetErrorRecord()->GetDescription(false, 0)
                                             : "");
            NGSetEntry entry;
            XJString reason;
            const int code =
                NGReadSetEntry(memory.GetData(), memory.GetLength(), setID, entry, reason);
            if (code != 0)
                return SetErrorText(XJ_ERROR_LOCATION(kLoad), code, reason);
            FindSetItemsAgain(setElement, *database, projectPath, setName, entry, finder);
            // A workspace of before kept no file name: a set the file lists at
            // the id under the saved name is taken for the file's set, any
            // other for the user's own.
            const XJString fileName =
                setElement->Attribute("FileName")
                    ? XJXmlElement::GetAttributeString(setElement, "FileName", XJString(""))
                    : setName;
            const size_t self = setCount++;
            entry.setID = NGPlaceStoredSet(*database, setID, fileName,
                                           [&](int id)
                                           {
                                               for (size_t j = self + 1; j < storedIDs.size(); ++j)
                                                   if (storedIDs[j] == id)
                                                       return true;
                                               return false;
                                           })
                              .id;
            if (NGApplySetEntry(*database, entry, setName) != 0)
                return SetAllocError(XJ_ERROR_LOCATION(kLoad));
        }
    }
    return true;
}
