// The project file: a ZIP archive with the set entries of the databases
// and, last, "Project.xml", which describes the databases, views, cases
// with their objects and the viewport layout.
#include "NGProject.h"

#include "NGApplication.h"
#include "NGCaseObjectNames.h"
#include "NGCaseStoredItems.h"
#include "NGDataManager.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGMainWindowStartup.h"
#include "NGOCAnnotation.h"
#include "NGOCPart.h"
#include "NGObjectClass.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGPOView.h"
#include "NGPOViewcase.h"
#include "NGProjectFileShared.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGStoredItems.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"
#include "NGViewports.h"
#include "NGZipKit.h"

#include "XJQStatusBar.h"

#include "XJOAnimation.h"
#include "XJOAnnotations.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJONavigation.h"
#include "XJOPath.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOStringArray.h"
#include "XJOOutputFile.h"
#include "XJOXmlDocument.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace ng_project_file
{

const char* const kDocumentName = "Project.xml";
const char* const kRootName = "CorvexPeltaProject";
const char* const kNamespace = "urn:corvexpelta:project";
// The remote analysis interface keeps its data on the server: a project
// could not bring it back.
const int kRemoteInterfaceType = 999;

int g_saveFaultStep = 0;

bool FaultAt(int step)
{
    return g_saveFaultStep != 0 && g_saveFaultStep == step;
}

// The element names of the objects inside a "Case", by object kind.
const char* ObjectElementName(int kind)
{
    switch (kind)
    {
    case NGPropertiesObject::kScalar:
        return "Scalar";
    case NGPropertiesObject::kVector:
        return "Vector";
    case NGPropertiesObject::kDisplacement:
        return "Displacement";
    case NGPropertiesObject::kPart:
        return "Part";
    case NGPropertiesObject::kSet:
        return "Set";
    case NGPropertiesObject::kCutplane:
        return "CutPlane";
    case NGPropertiesObject::kIsosurface:
        return "IsoSurface";
    case NGPropertiesObject::kAnnotation:
        return "Annotation";
    case NGPropertiesObject::kParticleTrace:
        return "ParticleTrace";
    case NGPropertiesObject::kIsovolume:
        return "IsoVolume";
    default:
        return nullptr;
    }
}

// The data manager stops at the first database it cannot open and keeps
// none of it: that is the first listed database it does not hold. Its
// name, and its files as the workspace names them and where they were
// looked for; none when every listed database is open.
struct UnopenedDatabase
{
    XJString name;
    struct File
    {
        XJString stored;
        XJString path;
        bool missing = false;
    };
    std::vector<File> files;
};

bool FindUnopenedDatabase(const TiXmlElement* root, const XJDataManager& data,
                          const XJString& projectPath, UnopenedDatabase& out)
{
    const XJDatabaseINPArray& open = data.GetDatabases();
    for (const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "Database"); element;
         element = XJXmlElement::NextSiblingElement(element, "Database"))
    {
        const int id = XJXmlElement::GetAttributeInt(element, "ID", -1);
        bool held = false;
        for (int i = 0; i < open.GetNumItems() && !held; ++i)
            held = open[i] && open[i]->GetID() == id;
        if (held)
            continue;
        out.name = XJXmlElement::GetAttributeString(element, "Name", XJString(""));
        for (const TiXmlElement* file = XJXmlElement::FirstChildElement(element, "File"); file;
             file = XJXmlElement::NextSiblingElement(file, "File"))
        {
            UnopenedDatabase::File entry;
            entry.stored = XJXmlElement::GetAttributeString(file, "Filename", XJString(""));
            entry.path = NGPathFromProject(projectPath, entry.stored);
            struct stat info;
            entry.missing = ::stat(~entry.path, &info) != 0;
            out.files.push_back(entry);
        }
        return true;
    }
    return false;
}

// "Error loading databases: ..." naming the files that are missing and
// where they were looked for, else the files that could not be opened.
XJString UnopenedDatabaseText(const UnopenedDatabase& database, const XJString& projectPath,
                              bool& missing)
{
    missing = false;
    for (const UnopenedDatabase::File& file : database.files)
        missing = missing || file.missing;
    XJString files;
    for (const UnopenedDatabase::File& file : database.files)
    {
        if (missing && !file.missing)
            continue;
        if (!files.IsEmpty())
            files += "; ";
        files += file.path;
        if (!missing)
            continue;
        // Where the workspace's name led: a name relative to the
        // workspace's folder is looked for from there.
        const std::string stored(~file.stored);
        if (!stored.empty() && stored[0] != '/')
        {
            const std::string project(~projectPath);
            const size_t slash = project.rfind('/');
            files += XJString::Format(
                " (analysis file \"%s\" of database \"%s\", looked for "
                "from the workspace's folder %s)",
                ~file.stored, ~database.name,
                slash == std::string::npos ? "." : project.substr(0, slash ? slash : 1).c_str());
        }
        else
            files += XJString::Format(" (analysis file of database \"%s\", looked for where "
                                      "the workspace names it)",
                                      ~database.name);
    }
    return XJString(missing ? "Error loading databases: file not found: "
                            : "Error loading databases: could not open ") +
           files;
}

// A shown set the database does not list (a workspace saved before empty
// sets were kept, a file that lost the set) is not shown: a shown set that
// is not there leaves the views without any picture.
void DropSetsThatAreGone(NGObjectClass* setClass, XJFrameGenerator& generator,
                         const XJDatabase* database)
{
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    auto held = [meta](int id) { return meta && meta->m_apSetInfo.FindByID(id); };
    for (int i = setClass ? setClass->GetNumPropertiesObjects() - 1 : -1; i >= 0; --i)
        if (!held(setClass->GetPropertiesObject(i)->GetID()))
            setClass->RemovePropertiesObject(i);
    XJIntArray shown;
    generator.GetVisibleSetIDs(shown);
    bool went = false;
    for (int i = 0; i < shown.GetNumItems(); ++i)
        if (!held(shown[i]))
        {
            generator.RemoveVisibleSetID(shown[i]);
            went = true;
        }
    NGShowModelWhenShownSetsWent(generator, went);
}

// Whether the file lists the part or set a saved object is for; the saved
// objects of other kinds are the user's own.
bool FileHolds(const XJDatabaseMetaData& meta, int kind, int id)
{
    if (kind == NGPropertiesObject::kSet)
        return meta.m_apSetInfo.FindByID(id) != nullptr;
    if (kind != NGPropertiesObject::kPart)
        return true;
    for (int g = 0; g < meta.m_apFEMGeometryInfo.GetNumItems(); ++g)
        if (meta.m_apFEMGeometryInfo[g] && meta.m_apFEMGeometryInfo[g]->m_apPartInfo.FindByID(id))
            return true;
    return false;
}

// A saved state the file no longer has gives way to the file's nearest one
// (by reference value as two cases' states are matched, else by position),
// and a warning names it.
void ShowNearestStates(const TiXmlElement* element, const NGViewCase& viewCase,
                       XJFrameGenerator& generator)
{
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return;
    XJDatabaseMetaData stored(nullptr);
    const TiXmlElement* states = XJXmlElement::FirstChildElement(element, "States");
    for (const TiXmlElement* state = XJXmlElement::FirstChildElement(states, "State"); state;
         state = XJXmlElement::NextSiblingElement(state, "State"))
    {
        std::unique_ptr<XJDataStateInfo> info(new (std::nothrow) XJDataStateInfo);
        if (!info)
            return;
        info->m_iID = XJXmlElement::GetAttributeInt(state, "ID", -1);
        info->m_sName = XJXmlElement::GetAttributeString(state, "Name", XJString(""));
        info->m_fReferenceValue = XJXmlElement::GetAttributeFloat(state, "ReferenceValue", 3.0e38f);
        if (stored.m_apStateInfo.Add(info.get()) < 0)
            return;
        info.release();
    }
    // A view animating the case's states names those that went itself.
    bool animated = false;
    const TiXmlNode* parent = element->Parent();
    const TiXmlElement* root = parent ? parent->ToElement() : nullptr;
    for (const TiXmlElement* view = XJXmlElement::FirstChildElement(root, "View");
         view && !animated; view = XJXmlElement::NextSiblingElement(view, "View"))
    {
        if (XJXmlElement::GetAttributeInt(view, "ViewCaseID", -1) != viewCase.GetID())
            continue;
        const TiXmlElement* settings =
            XJXmlElement::FirstChildElement(view, "AnimationControlSettings");
        const TiXmlElement* first = XJXmlElement::FirstChildElement(settings, "FrameSettings");
        animated = first && XJXmlElement::NextSiblingElement(first, "FrameSettings");
    }
    NGShowNearestStates(viewCase, stored, generator, Warn, animated);
}

// The names of the results the case's file had when the workspace was
// saved (the Results record; workspaces of before name only the results
// that have settings objects), so that a result whose id the file now gives
// another one is found by its name.
NGKnownResultName KnownResultNames(const TiXmlElement* caseElement)
{
    auto names = std::make_shared<std::map<std::pair<int, int>, XJString>>();
    const TiXmlElement* results = XJXmlElement::FirstChildElement(caseElement, "Results");
    for (const TiXmlElement* result = XJXmlElement::FirstChildElement(results, "Result"); result;
         result = XJXmlElement::NextSiblingElement(result, "Result"))
        (*names)[{XJXmlElement::GetAttributeInt(result, "Kind", -1),
                  XJXmlElement::GetAttributeInt(result, "ID", -1)}] =
            XJXmlElement::GetAttributeString(result, "Name", XJString(""));
    const struct
    {
        NGResultKind kind;
        const char* element;
    } settings[] = {{NGResultKind::kScalar, "Scalar"},
                    {NGResultKind::kVector, "Vector"},
                    {NGResultKind::kDisplacement, "Displacement"}};
    for (const auto& k : settings)
        for (const TiXmlElement* child = XJXmlElement::FirstChildElement(caseElement, k.element);
             child; child = XJXmlElement::NextSiblingElement(child, k.element))
            names->insert({{int(k.kind), XJXmlElement::GetAttributeInt(child, "ID", -1)},
                           XJXmlElement::GetAttributeString(child, "Name", XJString(""))});
    return [names](NGResultKind kind, int id)
    {
        const auto named = names->find({int(kind), id});
        return named != names->end() ? named->second : XJString();
    };
}

// Every result of the case's file by kind, id and name.
void SaveResultNames(TiXmlElement* element, const XJDatabaseMetaData* meta)
{
    TiXmlElement* results = meta ? AddElement(element, "Results") : nullptr;
    for (int kind = 0; results && kind <= int(NGResultKind::kElement); ++kind)
    {
        const XJDataResultInfoINPArray* list = NGResultList(meta, static_cast<NGResultKind>(kind));
        for (int i = 0; list && i < list->GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = (*list)[i];
            if (!info || info->m_bGroup)
                continue;
            TiXmlElement* result = AddElement(results, "Result");
            if (!result)
                return;
            XJXmlElement::SetAttributeInt(result, "Kind", kind);
            XJXmlElement::SetAttributeInt(result, "ID", info->m_iID);
            XJXmlElement::SetAttributeString(result, "Name", info->m_sName);
        }
    }
}

// The states a case shows, with their names and reference values, so that
// a file that no longer has one can be asked for the nearest.
void SaveShownStates(TiXmlElement* element, const XJDatabaseMetaData* meta,
                     const XJIntArray& stateIDs)
{
    TiXmlElement* states = AddElement(element, "States");
    for (int i = 0; states && i < stateIDs.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta ? meta->m_apStateInfo.FindByID(stateIDs[i]) : nullptr;
        TiXmlElement* state = AddElement(states, "State");
        if (!state)
            return;
        XJXmlElement::SetAttributeInt(state, "ID", stateIDs[i]);
        XJXmlElement::SetAttributeString(state, "Name", info ? info->m_sName : XJString(""));
        XJXmlElement::SetAttributeFloat(state, "ReferenceValue",
                                        info ? info->m_fReferenceValue : 3.0e38f);
    }
}

XJString ArchiveText(const CZipArchive& archive)
{
    const XJError* error = archive.GetErrorRecord();
    return error ? error->GetDescription(false, 0) : XJString("");
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return path;
    std::string out(buffer);
    std::string rest = path;
    while (rest.compare(0, 2, "./") == 0)
        rest.erase(0, 2);
    return out + "/" + rest;
}

} // namespace ng_project_file

void NGProject::InjectSaveFault(int step)
{
    ng_project_file::g_saveFaultStep = step;
}

// ---------------------------------------------------------------------------
// Save

bool NGProject::Save()
{
    using namespace ng_project_file;
    ClearError();
    if (m_sFileName.IsBlank())
        return SetError(XJ_ERROR_LOCATION(kSave), kErrNoFilename, "No project file name given");
    if (m_pApplication)
        if (XJDataManager* data = m_pApplication->GetDataManager())
        {
            const XJDatabaseINPArray& databases = data->GetDatabases();
            for (int i = 0; i < databases.GetNumItems(); ++i)
            {
                const XJDatabase* database = databases[i];
                const XJDataInterface* dataInterface =
                    database ? database->GetInterface() : nullptr;
                if (dataInterface && dataInterface->GetKindID() == kRemoteInterfaceType)
                    return SetError(XJ_ERROR_LOCATION(kSave), kErrNotImplemented,
                                    "Saving of workspaces with remote analysis is not supported");
            }
        }
    // Written beside the file and put in place only when complete; the
    // guard refuses a file an open database reads, through links too.
    XJOutputFile out(m_sFileName);
    if (!out.Begin())
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileCreation, "%s", ~out.GetError());
    if (!SaveTo(out.GetTempName()) || FaultAt(5))
    {
        if (!HasError())
            SetError(XJ_ERROR_LOCATION(kSave), kErrFileRead, "Error returned from ZipArchive : %s",
                     "injected failure");
        return false;
    }
    if (!out.Commit())
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite, "%s", ~out.GetError());
    return true;
}

bool NGProject::SaveTo(const XJString& archivePath)
{
    using namespace ng_project_file;
    XJXmlDocument document(true);
    TiXmlElement* root = AddElement(&document, kRootName);
    if (!root)
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    XJXmlElement::SetAttributeString(root, "xmlns", kNamespace);

    CZipArchive archive;
    if (!archive.Open(archivePath, 2))
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileRead,
                        "Error returned from ZipArchive : %s", ~ArchiveText(archive));
    // Every way out below closes the archive; a failed save drops it.
    struct Closer
    {
        CZipArchive& archive;
        bool done = false;
        ~Closer()
        {
            if (!done)
                archive.Close();
        }
    } closer{archive};

    TiXmlElement* product = AddElement(root, "CorvexPelta");
    if (!product)
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    int build = 0;
    XJString version;
    NGGetVersion(nullptr, nullptr, &version, &build);
    XJXmlElement::SetAttributeString(product, "Version", version);
    XJXmlElement::SetAttributeInt(product, "Build", build);
    XJXmlElement::SetAttributeString(product, "Platform", NGGetPlatformName());

    // The database list must be whole: a project that opens without its
    // sets or files would lose them on the next save.
    auto* data =
        dynamic_cast<NGDataManager*>(m_pApplication ? m_pApplication->GetDataManager() : nullptr);
    if (data && !data->SaveDatabases(m_sFileName, root, archive))
        return SetErrorFromObject(XJ_ERROR_LOCATION(kSave), *data);
    if (FaultAt(1))
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite, "Could not add file to archive");

    NGObjectClass* views = m_pGlobalOCManager
                               ? m_pGlobalOCManager->FindByType(NGGlobalOCManager::kViewClass)
                               : nullptr;
    for (int i = 0; views && i < views->GetNumPropertiesObjects(); ++i)
        if (!SaveView(root, views->GetPropertiesObject(i)))
            return false;
    if (FaultAt(2))
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite, "Could not add file to archive");

    NGObjectClass* cases = m_pGlobalOCManager
                               ? m_pGlobalOCManager->FindByType(NGGlobalOCManager::kViewCaseClass)
                               : nullptr;
    for (int i = 0; cases && i < cases->GetNumPropertiesObjects(); ++i)
        if (!SaveCase(root, cases->GetPropertiesObject(i)))
            return false;
    if (FaultAt(3))
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite, "Could not add file to archive");

    NGObjectClass* plots = m_pGlobalOCManager
                               ? m_pGlobalOCManager->FindByType(NGGlobalOCManager::kPlotClass)
                               : nullptr;
    for (int i = 0; plots && i < plots->GetNumPropertiesObjects(); ++i)
        if (!SavePlot(root, plots->GetPropertiesObject(i)))
            return SetAllocError(XJ_ERROR_LOCATION(kSave));

    if (!SaveViewports(root))
        return false;

    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    if (!document.PrintTo(printer))
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    CZipMemFile memory;
    // The kit only reads the bytes it is handed.
    memory.Attach(reinterpret_cast<uint8_t*>(const_cast<char*>(printer.CStr())),
                  static_cast<unsigned int>(printer.Size()));
    if (!archive.AddNewFile(memory, XJString(kDocumentName), -1, 7, 65536))
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite, "Could not add file to archive");
    if (FaultAt(4))
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileWrite, "Could not add file to archive");

    closer.done = true;
    if (!archive.Close())
        return SetError(XJ_ERROR_LOCATION(kSave), kErrFileRead,
                        "Error returned from ZipArchive : %s", ~ArchiveText(archive));
    return true;
}

bool NGProject::SaveCase(TiXmlElement* root, NGPropertiesObject* object)
{
    using namespace ng_project_file;
    TiXmlElement* element = AddElement(root, "Case");
    if (!element || !object->Save(element))
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    auto* caseObject = dynamic_cast<NGPOViewcase*>(object);
    auto* viewCase = dynamic_cast<NGViewCase*>(caseObject ? caseObject->GetViewCase() : nullptr);
    if (!viewCase)
        return true;
    XJXmlElement::SetAttributeInt(element, "DatabaseID", viewCase->GetDatabaseID());
    XJXmlElement::SetAttributeBool(element, "ShowNodeAvgResults",
                                   viewCase->GetShowNodeAvgResults());
    XJXmlElement::SetAttributeBool(element, "ShowScalarMinMax", viewCase->GetShowScalarMinMax());
    XJXmlElement::SetAttributeBool(element, "ShowScalarMinMaxFromVisibleItems",
                                   viewCase->GetShowScalarMinMaxFromVisibleItems());
    XJXmlElement::SetAttributeBool(element, "ShowLabelResults", viewCase->GetShowLabelResults());
    XJXmlElement::SetAttributeBool(element, "ShowSetColors", viewCase->GetShowSetColors());
    XJXmlElement::SetAttributeBool(element, "ShowOutOfRangeResultsAsGray",
                                   viewCase->GetShowOutOfRangeResultsAsGray());
    XJXmlElement::SetAttributeBool(element, "ShowSensors", viewCase->GetShowSensors());
    // The case's section: its cut planes, iso-surfaces and traces keep
    // only their results, which take the case's section when applied.
    XJXmlElement::SetAttributeInt(element, "SectionID", viewCase->GetSectionID());
    if (XJFrameGenerator* generator = viewCase->GetFrameGenerator())
    {
        XJPropertyGroupAPI group;
        generator->GetPropertyGroup(group);
        TiXmlElement* child = AddElement(element, "FrameGeneratorSettings");
        if (!child || !XJXmlElement::AddPropertyGroup(child, group))
            return SetAllocError(XJ_ERROR_LOCATION(kSave));
        const XJDatabase* database = viewCase->GetDatabase();
        SaveShownStates(element, database ? database->GetMetaData() : nullptr,
                        generator->GetStateIDs());
        SaveResultNames(element, database ? database->GetMetaData() : nullptr);
    }
    NGViewCaseOCManager* classes = viewCase->GetObjectClassManager();
    for (int c = 0; classes && c < classes->GetNumObjectClasses(); ++c)
    {
        NGObjectClass* objectClass = classes->GetObjectClass(c);
        const char* name = objectClass ? ObjectElementName(objectClass->GetTypeID()) : nullptr;
        if (!name)
            continue;
        for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
        {
            TiXmlElement* child = AddElement(element, name);
            NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
            if (!child || !object->Save(child))
                return SetAllocError(XJ_ERROR_LOCATION(kSave));
            // A part or set is found again by its id and the name its file
            // gives it; only a name other than that one is the user's.
            const int kind = objectClass->GetTypeID();
            const XJDatabase* database = viewCase->GetDatabase();
            if (database && kind == NGPropertiesObject::kPart)
                XJXmlElement::SetAttributeString(
                    child, "FileName", NGPartFileName(database, XJPartKey(-1, object->GetID())));
            else if (database && kind == NGPropertiesObject::kSet)
                XJXmlElement::SetAttributeString(child, "FileName",
                                                 NGSetFileName(database, object->GetID()));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Open

bool NGProject::OpenArchive(CZipArchive& archive, const XJString& fileName)
{
    using namespace ng_project_file;
    if (!archive.Open(fileName, 1))
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrFileRead,
                        "Error returned from ZipArchive : %s", ~ArchiveText(archive));
    return true;
}

bool NGProject::Open(const XJString& fileName)
{
    using namespace ng_project_file;
    ClearError();
    m_bUnboundCase = false;
    // The current directory changes below: the name must still find the
    // file afterwards, and so must a later save.
    const XJString path(AbsolutePath(std::string(~fileName)).c_str());
    CZipArchive archive;
    if (!OpenArchive(archive, path))
        return false;
    struct Closer
    {
        CZipArchive& archive;
        ~Closer() { archive.Close(); }
    } closer{archive};

    const int index = archive.FindFile(XJString(kDocumentName));
    if (index < 0)
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData, "%s not found in archive",
                        kDocumentName);
    CZipMemFile memory;
    if (!archive.ExtractFile(index, memory))
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrFileRead,
                        "Error returned from ZipArchive : %s", ~ArchiveText(archive));
    // The parser reads up to a NUL: a NUL inside the entry would hide the
    // rest of the document, which is damage like any other.
    const char* bytes = reinterpret_cast<const char*>(memory.GetData());
    const size_t length = memory.GetLength();
    if (bytes && std::memchr(bytes, 0, length))
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData, "Error parsing %s: %s",
                        kDocumentName, "unexpected NUL byte");
    std::string text(bytes ? bytes : "", bytes ? length : 0);
    XJXmlDocument document(false);
    // A damaged document would restore part of the project and pass for a
    // whole one: it is refused.
    if (!document.ParseText(text.c_str()))
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData,
                        "Error parsing %s: %s (line %d)", kDocumentName, document.ErrorDesc(),
                        document.ErrorRow());

    XJFileChangeToFileDirectory(path);
    XJQBusyOperation busy(true, true, true, false);
    XJProgress* progress = busy.GetProgress();

    const TiXmlElement* root = XJXmlElement::FirstChildElement(&document);
    if (!root || std::strcmp(root->Value(), kRootName) != 0)
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData,
                        "Missing root node from project file");

    auto* data =
        dynamic_cast<NGDataManager*>(m_pApplication ? m_pApplication->GetDataManager() : nullptr);
    if (data && !data->LoadDatabases(path, root, archive, progress))
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(kOpen), *data);
        // The data manager's code with the project's own text.
        const XJError* error = GetErrorRecord();
        const int code = error ? error->GetCode() : 1007;
        ClearError();
        // Which analysis file it was and, when it is gone, where it was
        // looked for: the workspace is readable, its file is not there (the
        // reader's "unsupported format" for a file it cannot find says
        // nothing of that).
        UnopenedDatabase unopened;
        if (!FindUnopenedDatabase(root, *data, path, unopened) || unopened.files.empty())
            return SetError(XJ_ERROR_LOCATION(kOpen), code, "Error loading databases");
        bool missing = false;
        const XJString text = UnopenedDatabaseText(unopened, path, missing);
        return SetError(XJ_ERROR_LOCATION(kOpen), missing ? kErrFileNotFound : code, "%s", ~text);
    }

    if (!RestoreViewsFirstPass(root))
        return false;
    for (const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "Case"); element;
         element = XJXmlElement::NextSiblingElement(element, "Case"))
        if (!RestoreCase(element, progress))
            return false;
    RestoreViewports(root);
    for (const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "View"); element;
         element = XJXmlElement::NextSiblingElement(element, "View"))
        if (!RestoreViewSecondPass(element))
            return false;
    if (NGObjectClass* plots = m_pGlobalOCManager
                                   ? m_pGlobalOCManager->FindByType(NGGlobalOCManager::kPlotClass)
                                   : nullptr)
    {
        for (const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "Plot2D"); element;
             element = XJXmlElement::NextSiblingElement(element, "Plot2D"))
            if (!RestorePlot(plots, element))
                return SetAllocError(XJ_ERROR_LOCATION(kOpen));
        const int n = plots->GetNumPropertiesObjects();
        if (n > 0 && m_pPlotManager)
            m_pPlotManager->SetActivePlotID(plots->GetPropertiesObject(n - 1)->GetID());
    }
    if (m_pGlobalOCManager)
        m_pGlobalOCManager->SyncViewsAndViewCases(true);
    // The metadata is the files' own: the names given go to it again.
    NGHandOnObjectNames(-1);
    if (m_bUnboundCase)
        return false;
    m_sFileName = path;
    return true;
}

bool NGProject::RestoreCase(const TiXmlElement* element, XJProgress* progress)
{
    using namespace ng_project_file;
    NGObjectClass* caseClass =
        m_pGlobalOCManager ? m_pGlobalOCManager->FindByType(NGGlobalOCManager::kViewCaseClass)
                           : nullptr;
    NGViewCaseManager* cases = ViewCaseManager(m_pApplication);
    if (!caseClass || !cases)
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData, "No view case manager");
    std::unique_ptr<NGPropertiesObject> object(
        NGPropertiesObject::CreateForClassType(NGPropertiesObject::kViewcase));
    if (!object)
        return SetAllocError(XJ_ERROR_LOCATION(kOpen));
    object->SetObjectClass(caseClass);
    object->SetID(-1);
    object->CreateValues();
    object->Load(element);
    if (cases->FindFrameSet(object->GetID()))
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData, "Case ID %d used twice",
                        object->GetID());
    std::unique_ptr<NGViewCase> owned(new (std::nothrow) NGViewCase);
    if (!owned)
        return SetAllocError(XJ_ERROR_LOCATION(kOpen));
    owned->SetID(object->GetID());
    owned->SetName(object->GetName());
    if (cases->AddViewCase(owned.get()) < 0)
        return SetAllocError(XJ_ERROR_LOCATION(kOpen));
    NGViewCase* viewCase = owned.release();
    NGPropertiesObject* caseObject = object.release();
    caseClass->AddPropertiesObject(caseObject);

    int databaseID = XJXmlElement::GetAttributeInt(element, "DatabaseID", -1);
    if (databaseID >= 0)
    {
        bool found = false;
        const XJDataManager* data = m_pApplication ? m_pApplication->GetDataManager() : nullptr;
        for (int i = 0; data && i < data->GetDatabases().GetNumItems() && !found; ++i)
            found = data->GetDatabases()[i] && data->GetDatabases()[i]->GetID() == databaseID;
        if (!found)
        {
            // Binding needs the database: the case is kept without one and
            // the open reports it at its end.
            if (!m_bUnboundCase)
                SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData,
                         "Database %d of case \"%s\" not found in the project", databaseID,
                         ~viewCase->GetName());
            m_bUnboundCase = true;
            databaseID = -1;
        }
    }
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    NGShownResultsGone resultsGone;
    const NGKnownResultName knownResults = KnownResultNames(element);
    if (databaseID >= 0)
    {
        viewCase->SetDatabase(databaseID);
        viewCase->SetRestoringFlag(true);
        const TiXmlElement* settings =
            XJXmlElement::FirstChildElement(element, "FrameGeneratorSettings");
        if (settings && generator)
        {
            XJPropertyGroupAPI group;
            if (!XJXmlElement::GetPropertyGroup(settings, &group))
                return SetAllocError(XJ_ERROR_LOCATION(kOpen));
            group.SetGroupType(kFrameGeneratorGroup);
            generator->ApplyPropertyGroup(group);
            ShowNearestStates(element, *viewCase, *generator);
            // The results it shows by id and name: a file written anew may
            // give an id to another result.
            resultsGone = NGFindShownResultsAgain(*viewCase, *generator, knownResults);
            if (!resultsGone.went.IsEmpty())
            {
                generator->ValidateIDs();
                Warn(NGShownResultsGoneWarning(*viewCase, resultsGone));
            }
        }
        // Binding chose the database's first section; the saved one must
        // be back before the objects resolve their results against it, or
        // they would show another section than the model, each with a
        // legend of its own.
        bool sectionGiven = false;
        const int section = XJXmlElement::GetAttributeInt(element, "SectionID", -1, &sectionGiven);
        viewCase->RestoreResultSection(sectionGiven, section);
        if (generator)
            generator->GenerateDisplayModel(progress, -1, false, false);
    }
    viewCase->SetShowNodeAvgResults(XJXmlElement::GetAttributeBool(
        element, "ShowNodeAvgResults", viewCase->GetShowNodeAvgResults()));
    viewCase->SetShowScalarMinMax(XJXmlElement::GetAttributeBool(element, "ShowScalarMinMax",
                                                                 viewCase->GetShowScalarMinMax()));
    viewCase->SetShowScalarMinMaxFromVisibleItems(
        XJXmlElement::GetAttributeBool(element, "ShowScalarMinMaxFromVisibleItems",
                                       viewCase->GetShowScalarMinMaxFromVisibleItems()));
    viewCase->SetShowLabelResults(XJXmlElement::GetAttributeBool(element, "ShowLabelResults",
                                                                 viewCase->GetShowLabelResults()));
    viewCase->SetShowSetColors(
        XJXmlElement::GetAttributeBool(element, "ShowSetColors", viewCase->GetShowSetColors()));
    viewCase->SetShowOutOfRangeResultsAsGray(XJXmlElement::GetAttributeBool(
        element, "ShowOutOfRangeResultsAsGray", viewCase->GetShowOutOfRangeResultsAsGray()));
    viewCase->SetShowSensors(
        XJXmlElement::GetAttributeBool(element, "ShowSensors", viewCase->GetShowSensors()));
    caseObject->ApplyValues();

    NGViewCaseOCManager* classes = viewCase->GetObjectClassManager();
    // Where each stored set was found (-1: it went), for the shown sets.
    std::map<int, int> setsFound;
    std::set<int> setsRestored;
    for (int c = 0; classes && c < classes->GetNumObjectClasses(); ++c)
    {
        NGObjectClass* objectClass = classes->GetObjectClass(c);
        const char* name = objectClass ? ObjectElementName(objectClass->GetTypeID()) : nullptr;
        if (!name)
            continue;
        for (const TiXmlElement* child = XJXmlElement::FirstChildElement(element, name); child;
             child = XJXmlElement::NextSiblingElement(child, name))
        {
            int id = XJXmlElement::GetAttributeInt(child, "ID", -1);
            NGPropertiesObject* target = objectClass->FindPropertiesObject(id);
            // Annotations are made only here: one of an id already taken is
            // another annotation (older workspaces stored two with one id)
            // and takes a free one.
            auto* annotations = dynamic_cast<NGOCAnnotation*>(objectClass);
            if (target && annotations)
            {
                id = annotations->GetFreeID();
                target = nullptr;
            }
            const XJDatabase* database = databaseID >= 0 ? viewCase->GetDatabase() : nullptr;
            const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
            const int kind = objectClass->GetTypeID();
            const XJString storedName =
                XJXmlElement::GetAttributeString(child, "Name", XJString(""));
            const bool named = child->Attribute("FileName") != nullptr;
            const XJString fileName =
                XJXmlElement::GetAttributeString(child, "FileName", XJString(""));
            if (meta && named &&
                (kind == NGPropertiesObject::kPart || kind == NGPropertiesObject::kSet))
            {
                // The part or set of the id, when its file still gives it the
                // stored name; else the one of that name (a deck's part ids
                // are their places); else it went, and the warning names it.
                int found = id;
                NGFound how = NGFound::kPartGone;
                if (kind == NGPropertiesObject::kPart)
                {
                    XJPartKey key;
                    how = NGFindStoredPart(meta, XJPartKey(-1, id), fileName, &key);
                    found = key.partID;
                }
                else
                    how = NGFindStoredSet(meta, id, fileName, &found);
                if (kind == NGPropertiesObject::kSet)
                    setsFound[id] = NGIsFound(how) ? found : -1;
                if (!NGIsFound(how))
                {
                    // Named as the user knows it.
                    Warn(XJString::Format("%s \"%s\" of case \"%s\" is not in \"%s\"; it is "
                                          "left out",
                                          name, ~storedName, ~viewCase->GetName(),
                                          ~database->GetName()));
                    continue;
                }
                if (found != id)
                {
                    id = found;
                    target = objectClass->FindPropertiesObject(id);
                }
            }
            if (meta &&
                (kind == NGPropertiesObject::kScalar || kind == NGPropertiesObject::kVector ||
                 kind == NGPropertiesObject::kDisplacement))
            {
                // A result's settings follow it to the id the file gives it
                // now; those of a result that went would be another's.
                const NGResultKind resultKind =
                    kind == NGPropertiesObject::kScalar   ? NGResultKind::kScalar
                    : kind == NGPropertiesObject::kVector ? NGResultKind::kVector
                                                          : NGResultKind::kDisplacement;
                const int found = NGFoundResultID(meta, resultKind, id, knownResults);
                if (found < 0)
                    continue;
                if (found != id)
                {
                    id = found;
                    target = objectClass->FindPropertiesObject(id);
                }
            }
            if (!target && meta && !FileHolds(*meta, kind, id))
            {
                Warn(XJString::Format(
                    "%s \"%s\" of case \"%s\" is not in \"%s\"; it is left out", name,
                    ~XJXmlElement::GetAttributeString(child, "Name", XJString("")),
                    ~viewCase->GetName(), ~database->GetName()));
                continue;
            }
            if (!target)
            {
                target = NGPropertiesObject::CreateForClassType(objectClass->GetTypeID());
                if (!target)
                    continue;
                target->SetObjectClass(objectClass);
                target->SetID(id);
                target->CreateValues();
                objectClass->AddPropertiesObject(target);
            }
            target->Load(child);
            // Load takes the saved id again.
            target->SetID(id);
            if (kind == NGPropertiesObject::kSet)
                setsRestored.insert(id);
            if (database && kind != NGPropertiesObject::kScalar &&
                kind != NGPropertiesObject::kVector && kind != NGPropertiesObject::kDisplacement)
                NGFindObjectResultsAgain(*target, name, *viewCase, knownResults, false, Warn);
            // A name that was the file's is not the user's: the part or set
            // takes the name its file gives it now.
            if (named && NGIsNameFromFile(storedName, fileName))
            {
                const XJString now =
                    kind == NGPropertiesObject::kPart  ? NGPartFileName(database, XJPartKey(-1, id))
                    : kind == NGPropertiesObject::kSet ? NGSetFileName(database, id)
                                                       : storedName;
                if (!now.IsEmpty())
                    target->SetName(now);
            }
        }
        // The parts name their texture images: those are loaded again now.
        if (auto* parts = dynamic_cast<NGOCPart*>(objectClass))
        {
            parts->ReloadTextureImages();
            NGPartsWithoutResultsGone(*viewCase, resultsGone, false);
        }
    }
    if (databaseID >= 0 && classes && generator)
    {
        // The shown sets are the sets found, wherever they are now.
        if (!setsFound.empty())
        {
            XJIntArray shown;
            const XJIntArray visible = generator->GetVisibleSetIDs();
            for (int i = 0; i < visible.GetNumItems(); ++i)
            {
                const auto found = setsFound.find(visible[i]);
                const int id = found != setsFound.end() ? found->second : visible[i];
                if (id >= 0 && shown.Find(id) < 0)
                    shown.Add(id);
            }
            generator->SetVisibleSetIDs(shown);
            NGShowModelWhenShownSetsWent(*generator, shown.GetNumItems() < visible.GetNumItems());
            // The sets the workspace did not name (one now at an id a
            // stored set left) show as the shown sets now say.
            if (NGObjectClass* sets = classes->FindByType(NGPropertiesObject::kSet))
                for (int i = 0; i < sets->GetNumPropertiesObjects(); ++i)
                    if (NGPropertiesObject* set = sets->GetPropertiesObject(i))
                        if (!setsRestored.count(set->GetID()))
                            set->ReadValues();
        }
        DropSetsThatAreGone(classes->FindByType(NGPropertiesObject::kSet), *generator,
                            viewCase->GetDatabase());
        classes->SyncObjectClasses(false, false, true);
        // The sets' colours live in the case's set attributes, which only
        // the set objects set: the restored ones are applied too.
        if (NGObjectClass* sets = classes->FindByType(NGPropertiesObject::kSet))
            for (int i = 0; i < sets->GetNumPropertiesObjects(); ++i)
                sets->GetPropertiesObject(i)->ApplyValues();
        generator->GenerateDisplayModel(progress, -1, false, false);
        classes->SyncObjectClasses(false, true, false);
        generator->GenerateDisplayModel(progress, -1, false, false);
        viewCase->ApplyColorLegends();
        NGFindAnnotationsAgain(*viewCase);
    }
    viewCase->SetRestoringFlag(false);
    return true;
}
