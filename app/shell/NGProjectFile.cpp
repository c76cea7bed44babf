// The project file: a ZIP archive with the set entries of the databases
// and, last, "Project.xml", which describes the databases, views, cases
// with their objects and the viewport layout.
#include "NGProject.h"

#include "NGApplication.h"
#include "NGCaseObjectNames.h"
#include "NGDataManager.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGMainWindowStartup.h"
#include "NGOCPart.h"
#include "NGObjectClass.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGPOView.h"
#include "NGPOViewcase.h"
#include "NGPropertiesObject.h"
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
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace ng_project_file
{

const char* const kSave = "NGProject::Save()";
const char* const kOpen = "NGProject::Open()";
const char* const kDocumentName = "Project.xml";
const char* const kRootName = "CorvexPeltaProject";
const char* const kNamespace = "urn:corvexpelta:project";
// The remote analysis interface keeps its data on the server: a project
// could not bring it back.
const int kRemoteInterfaceType = 999;

enum GroupType
{
    kAnimationControlGroup = 103,
    kAnimationFrameGroup = 104,
    kNavigationGroup = 105,
    kFrameGeneratorGroup = 114
};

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
// files, "; "-separated; empty when every listed database is open.
XJString UnopenedDatabaseFiles(const TiXmlElement* root, const XJDataManager& data,
                               const XJString& projectPath, bool& missing)
{
    missing = false;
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
        XJString files;
        for (const TiXmlElement* file = XJXmlElement::FirstChildElement(element, "File"); file;
             file = XJXmlElement::NextSiblingElement(file, "File"))
        {
            const XJString path = NGPathFromProject(
                projectPath, XJXmlElement::GetAttributeString(file, "Filename", XJString("")));
            struct stat info;
            if (::stat(~path, &info) != 0)
                missing = true;
            if (!files.IsEmpty())
                files += "; ";
            files += path;
        }
        return files;
    }
    return XJString();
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
    for (int i = 0; i < shown.GetNumItems(); ++i)
        if (!held(shown[i]))
            generator.RemoveVisibleSetID(shown[i]);
}

void Warn(const XJString& text)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowWarning(text, false);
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

// A note, distance or angle on an item of a part the file no longer has
// is not drawn: a warning names it. (An item gone from a part that stands
// is named by the frames as they place it.)
void WarnOfAnnotationsWithoutTheirPart(NGViewCase& viewCase)
{
    XJAnnotationManager* annotations = viewCase.GetAnnotationManager();
    const XJFrame* frame = viewCase.GetNumFrames() > 0 ? viewCase.GetFrame(0) : nullptr;
    const XJDatabase* database = viewCase.GetDatabase();
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    NGObjectClass* objects =
        classes ? classes->FindByType(NGPropertiesObject::kAnnotation) : nullptr;
    for (int i = 0; annotations && frame && database && i < annotations->GetNumAnnotations(); ++i)
    {
        const XJAnnotation* annotation = annotations->GetAnnotation(i);
        std::vector<const XJAnnotationAnchor*> anchors;
        if (const auto* note = dynamic_cast<const XJAnnotationNote*>(annotation))
            anchors = {&note->GetAnchor()};
        else if (const auto* distance = dynamic_cast<const XJAnnotationDistance*>(annotation))
            anchors = {&distance->GetStartAnchor(), &distance->GetEndAnchor()};
        else if (const auto* angle = dynamic_cast<const XJAnnotationAngle*>(annotation))
            anchors = {&angle->GetStartAnchor(), &angle->GetCenterAnchor(), &angle->GetEndAnchor()};
        int gone = -1;
        for (const XJAnnotationAnchor* a : anchors)
            if (gone < 0 && a->GetItem().IsValid(a->GetType()) && !frame->FindPart(a->GetItem()))
                gone = a->GetItem().partID;
        if (gone < 0)
            continue;
        const NGPropertiesObject* object =
            objects ? objects->FindPropertiesObject(annotation->GetID()) : nullptr;
        Warn(XJString::Format("Annotation \"%s\" of case \"%s\": part %d is not in \"%s\"; it "
                              "is not drawn",
                              object ? ~object->GetName() : "", ~viewCase.GetName(), gone,
                              ~database->GetName()));
    }
}

// A saved state the file no longer has gives way to the file's nearest one
// (by reference value as two cases' states are matched, else by position),
// and a warning names it.
void ShowNearestStates(const TiXmlElement* element, const NGViewCase& viewCase,
                       XJFrameGenerator& generator)
{
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJIntArray saved = generator.GetStateIDs();
    bool missing = false;
    for (int i = 0; meta && i < saved.GetNumItems(); ++i)
        missing = missing || !meta->m_apStateInfo.FindByID(saved[i]);
    if (!missing)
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
    XJIntArray shown;
    for (int i = 0; i < saved.GetNumItems(); ++i)
    {
        int chosen = saved[i];
        if (!meta->m_apStateInfo.FindByID(chosen))
        {
            XJIntArray one;
            XJIntArray nearest;
            one.Add(chosen);
            const XJDataStateInfo* first = NGViewCase::FirstState(meta);
            if (NGViewManager::MapStates(&stored, meta, one, nearest))
                chosen = nearest[0];
            else
                chosen = first ? first->m_iID : -1;
            const XJDataStateInfo* was = stored.m_apStateInfo.FindByID(saved[i]);
            const XJDataStateInfo* now = meta->m_apStateInfo.FindByID(chosen);
            const XJString wasName = was && !was->m_sName.IsBlank()
                                         ? was->m_sName
                                         : XJString::Format("State %d", saved[i]);
            if (now)
                Warn(XJString::Format("State \"%s\" of case \"%s\" is not in \"%s\"; the case "
                                      "shows \"%s\" instead",
                                      ~wasName, ~viewCase.GetName(), ~database->GetName(),
                                      ~now->m_sName));
            else
                Warn(XJString::Format("State \"%s\" of case \"%s\" is not in \"%s\"", ~wasName,
                                      ~viewCase.GetName(), ~database->GetName()));
        }
        if (chosen >= 0 && shown.Find(chosen) < 0)
            shown.Add(chosen);
    }
    generator.SetStateIDs(shown);
}

// The view's "Clip front" and "Clip back" values, as its properties were
// saved (the first number of each value's text), applied to the view; the
// view refuses a pair it cannot use and keeps the one it has.
void RestoreClipDistances(const TiXmlElement* element, XJView& view)
{
    enum
    {
        kClipFront = 630,
        kClipBack = 631
    };
    float distances[2] = {0.0f, 0.0f};
    bool found[2] = {false, false};
    for (const TiXmlElement* property = XJXmlElement::FirstChildElement(element, "Property");
         property; property = XJXmlElement::NextSiblingElement(property, "Property"))
    {
        const int id = XJXmlElement::GetAttributeInt(property, "ID", -1);
        if (id != kClipFront && id != kClipBack)
            continue;
        const XJString text = XJXmlElement::GetAttributeString(property, "Value", XJString(""));
        char* end = nullptr;
        const float value = std::strtof(~text, &end);
        if (end != ~text)
        {
            distances[id - kClipFront] = value;
            found[id - kClipFront] = true;
        }
    }
    if (found[0] && found[1])
        view.SetClipDistances(distances[0], distances[1]);
}

TiXmlElement* AddElement(TiXmlNode* parent, const char* name)
{
    return XJXmlElement::AddTextElement(parent, name, "");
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

// A derived curve has no source to compute its points from again: its
// abscissae and values are written out, each with the digits that read
// back to the same float (FLT_MAX, the mark of a point without a value,
// included).
bool AddExactFloats(TiXmlElement* parent, const char* name, const XJFloatArray& values)
{
    XJStringArray texts;
    for (int i = 0; i < values.GetNumItems(); ++i)
        if (!texts.Add(XJString::Format("%.9g", static_cast<double>(values[i]))))
            return false;
    return XJXmlElement::AddStringArray(parent, name, texts);
}

bool SaveCurveValues(TiXmlElement* element, const NGPOCurve& curve)
{
    return AddExactFloats(element, "XValues", curve.GetXValues()) &&
           AddExactFloats(element, "YValues", curve.GetYValues());
}

// The points a derived curve was saved with; a damaged element gives the
// points both arrays hold.
void RestoreCurveValues(const TiXmlElement* element, NGPOCurve& curve)
{
    XJFloatArray x;
    XJFloatArray y;
    XJXmlElement::GetFloatArray(element, "XValues", &x);
    XJXmlElement::GetFloatArray(element, "YValues", &y);
    if (x.GetNumItems() == y.GetNumItems())
    {
        curve.SetValues(x, y);
        return;
    }
    const int n = x.GetNumItems() < y.GetNumItems() ? x.GetNumItems() : y.GetNumItems();
    XJFloatArray commonX;
    XJFloatArray commonY;
    for (int i = 0; i < n; ++i)
        if (!commonX.SetGrow(i, x[i]) || !commonY.SetGrow(i, y[i]))
            return;
    curve.SetValues(commonX, commonY);
}

// One "Plot2D" element: the plot, then a "Curve" per curve with the view
// case, the states and the length-plot path it was made from.
bool SavePlot(TiXmlElement* root, NGPropertiesObject* object)
{
    TiXmlElement* element = AddElement(root, "Plot2D");
    if (!element || !object->Save(element))
        return false;
    auto* plot = dynamic_cast<NGPOPlot*>(object);
    for (int c = 0; plot && c < plot->GetNumCurves(); ++c)
    {
        NGPOCurve* curve = plot->GetCurve(c);
        if (!curve)
            continue;
        TiXmlElement* child = AddElement(element, "Curve");
        if (!child)
            return false;
        XJXmlElement::SetAttributeInt(child, "ViewCaseID", curve->GetViewCaseID());
        if (!XJXmlElement::AddIntArray(child, "StateSpec", curve->GetStateIDs()))
            return false;
        if (TiXmlElement* states = XJXmlElement::FirstChildElement(child, "StateSpec"))
            XJXmlElement::SetAttributeInt(states, "ResultCaseID", curve->GetLoadCaseID());
        if (!curve->Save(child) || !curve->WriteLengthPlotSpec(child))
            return false;
        if (curve->GetKind() == NGPOCurve::kDerived && !SaveCurveValues(child, *curve))
            return false;
    }
    return true;
}

// The plot of a "Plot2D" element with its window and curves; false only
// when memory runs out. A plot whose element is not one is skipped.
bool RestorePlot(NGObjectClass* plots, const TiXmlElement* element)
{
    std::unique_ptr<NGPOPlot> plot(new (std::nothrow) NGPOPlot);
    if (!plot || !plot->GetCurveClass())
        return false;
    plot->SetObjectClass(plots);
    plot->CreateValues();
    // The window is the plot manager's under the plot's id: the id comes
    // first.
    if (!plot->Load(element) || plots->FindPropertiesObject(plot->GetID()))
        return true;
    NGPOPlot* placed = plot.release();
    plots->AddPropertiesObject(placed);
    placed->CreatePlotWindow();
    placed->ApplyValues();
    NGOCCurve* curves = placed->GetCurveClass();
    for (const TiXmlElement* child = XJXmlElement::FirstChildElement(element, "Curve"); child;
         child = XJXmlElement::NextSiblingElement(child, "Curve"))
    {
        const int kind = XJXmlElement::GetAttributeInt(child, "ClassSubType", NGPOCurve::kHistory);
        std::unique_ptr<NGPOCurve> curve(new (std::nothrow) NGPOCurve(kind));
        if (!curve)
            return false;
        curve->SetObjectClass(curves);
        curve->SetPlot(placed);
        curve->SetViewCaseID(XJXmlElement::GetAttributeInt(child, "ViewCaseID", -1));
        curve->CreateValues();
        if (!curve->Load(child) || curves->FindPropertiesObject(curve->GetID()))
            continue;
        curve->SetTitle(curve->GetName());
        if (const TiXmlElement* states = XJXmlElement::FirstChildElement(child, "StateSpec"))
        {
            XJIntArray ids;
            XJXmlElement::GetIntArray(child, "StateSpec", &ids);
            curve->SetStates(XJXmlElement::GetAttributeInt(states, "ResultCaseID", -1), ids);
        }
        if (curve->GetKind() == NGPOCurve::kLength)
        {
            curve->ReadLengthPlotSpec(XJXmlElement::FirstChildElement(child, "LengthPlotSpec"));
            curve->SetupLengthPath();
        }
        if (curve->GetKind() == NGPOCurve::kDerived)
            RestoreCurveValues(child, *curve);
        NGPOCurve* added = curve.release();
        curves->AddPropertiesObject(added);
        placed->AddCurveToWindow(added);
        added->SetUpdateSuspended(true);
        added->ApplyValues();
        added->SetUpdateSuspended(false);
        added->SetChanged();
        added->UpdateCurveData();
    }
    placed->ApplyAxisRanges();
    placed->Update3DViewPlot();
    placed->UpdateTitles();
    return true;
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

NGViewCaseManager* ViewCaseManager(NGApplication* application)
{
    return application ? dynamic_cast<NGViewCaseManager*>(application->GetFrameSetManager())
                       : nullptr;
}

NGViewManager* ViewManager(NGApplication* application)
{
    return application ? dynamic_cast<NGViewManager*>(application->GetViewManager()) : nullptr;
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

bool NGProject::SaveView(TiXmlElement* root, NGPropertiesObject* object)
{
    using namespace ng_project_file;
    TiXmlElement* element = AddElement(root, "View");
    if (!element || !object->Save(element))
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    auto* viewObject = dynamic_cast<NGPOView*>(object);
    NGView* view = viewObject ? viewObject->GetView() : nullptr;
    if (!view)
        return true;
    XJXmlElement::SetAttributeInt(element, "ViewCaseID", view->GetViewCaseID());
    const XJFrameRef* frame = view->GetCurrentFrameRef();
    XJXmlElement::SetAttributeInt(element, "CurrentFrameSetIdx", frame->frameSetIndex);
    XJXmlElement::SetAttributeInt(element, "CurrentFrameIdx", frame->frameIndex);
    XJXmlElement::SetAttributeFloat(element, "CurrentParticleTraceTime", frame->time);
    XJXmlElement::SetAttributeBool(element, "ZoomNavigate", view->IsZoomNavigate());
    XJXmlElement::SetAttributeBool(element, "AutomaticRotPoint", view->IsAutomaticRotPoint());
    XJXmlElement::SetAttributeBool(element, "ContinousPicking", view->IsContinousPicking());
    XJXmlElement::SetAttributeBool(element, "UseCustomTitle", view->IsUseCustomTitle());
    XJXmlElement::SetAttributeString(element, "CustomTitle", view->GetCustomTitle());
    XJXmlElement::SetAttributeBool(element, "ShowDimensions", view->IsShowDimensions());

    if (XJNavigationHandler* navigation = view->GetNavigationHandler())
    {
        XJPropertyGroupAPI group;
        navigation->GetPropertyGroup(group);
        TiXmlElement* child = AddElement(element, "NavigationHandlerSettings");
        if (!child || !XJXmlElement::AddPropertyGroup(child, group))
            return SetAllocError(XJ_ERROR_LOCATION(kSave));
    }
    XJAnimationControl* animation = view->GetAnimationControl();
    XJPropertyGroupAPI group;
    animation->GetPropertyGroup(group);
    TiXmlElement* child = AddElement(element, "AnimationControlSettings");
    if (!child)
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    XJXmlElement::SetAttributeInt(child, "CurrentStepIndex",
                                  animation->GetCurrentAnimationFrameIndex());
    if (!XJXmlElement::AddPropertyGroup(child, group))
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    for (int j = 0; j < animation->GetNumAnimationFrames(); ++j)
    {
        XJPropertyGroupAPI frameGroup;
        animation->GetAnimationFrame(j).GetPropertyGroup(view, frameGroup, j);
        TiXmlElement* frameElement = AddElement(child, "FrameSettings");
        if (!frameElement)
            return SetAllocError(XJ_ERROR_LOCATION(kSave));
        XJXmlElement::SetAttributeInt(frameElement, "FrameIndex", j);
        if (!XJXmlElement::AddPropertyGroup(frameElement, frameGroup))
            return SetAllocError(XJ_ERROR_LOCATION(kSave));
    }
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
            if (!child || !objectClass->GetPropertiesObject(i)->Save(child))
                return SetAllocError(XJ_ERROR_LOCATION(kSave));
        }
    }
    return true;
}

bool NGProject::SaveViewports(TiXmlElement* root)
{
    using namespace ng_project_file;
    int config = m_iViewportConfig;
    int ids[4] = {m_aiViewportViews[0], m_aiViewportViews[1], m_aiViewportViews[2],
                  m_aiViewportViews[3]};
    if (NGMainWindow* window = NGGetMainWindow())
    {
        XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
        const int layout = window->GetViewportViews(compact, nullptr);
        if (layout > 0)
        {
            config = layout;
            for (int i = 0; i < 4; ++i)
                ids[i] = compact[i] ? compact[i]->GetID() : -1;
        }
    }
    TiXmlElement* element = AddElement(root, "ViewPorts");
    if (!element)
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
    XJXmlElement::SetAttributeInt(element, "ViewPortConfig", config);
    static const char* const kNames[4] = {"View1", "View2", "View3", "View4"};
    for (int i = 0; i < 4; ++i)
        if (ids[i] >= 0)
            XJXmlElement::SetAttributeInt(element, kNames[i], ids[i]);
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
        // Which analysis file it was, and whether it is gone.
        bool missing = false;
        const XJString files = UnopenedDatabaseFiles(root, *data, path, missing);
        if (files.IsEmpty())
            return SetError(XJ_ERROR_LOCATION(kOpen), code, "Error loading databases");
        return SetError(XJ_ERROR_LOCATION(kOpen), code,
                        missing ? "Error loading databases: file not found: %s"
                                : "Error loading databases: could not open %s",
                        ~files);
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

bool NGProject::RestoreViewsFirstPass(const TiXmlElement* root)
{
    using namespace ng_project_file;
    NGObjectClass* viewClass = m_pGlobalOCManager
                                   ? m_pGlobalOCManager->FindByType(NGGlobalOCManager::kViewClass)
                                   : nullptr;
    NGViewManager* views = ViewManager(m_pApplication);
    if (!viewClass || !views)
        return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData, "No view manager");
    for (const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "View"); element;
         element = XJXmlElement::NextSiblingElement(element, "View"))
    {
        std::unique_ptr<NGPropertiesObject> object(
            NGPropertiesObject::CreateForClassType(NGPropertiesObject::kView));
        if (!object)
            return SetAllocError(XJ_ERROR_LOCATION(kOpen));
        object->SetObjectClass(viewClass);
        object->SetID(-1);
        object->CreateValues();
        object->Load(element);
        // Ids are taken over as written; a second view of one id would make
        // the views' references ambiguous.
        if (views->GetViewByID(object->GetID()))
            return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData, "View ID %d used twice",
                            object->GetID());
        std::unique_ptr<NGView> view(new (std::nothrow) NGView);
        if (!view || !view->IsComplete())
            return SetAllocError(XJ_ERROR_LOCATION(kOpen));
        view->SetID(object->GetID());
        view->SetTitle(object->GetName());
        if (views->AddView(view.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(kOpen));
        view.release();
        NGPropertiesObject* placed = object.release();
        viewClass->AddPropertiesObject(placed);
        placed->ApplyValues();
    }
    views->LoadAllLogoSettings();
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
    for (int c = 0; classes && c < classes->GetNumObjectClasses(); ++c)
    {
        NGObjectClass* objectClass = classes->GetObjectClass(c);
        const char* name = objectClass ? ObjectElementName(objectClass->GetTypeID()) : nullptr;
        if (!name)
            continue;
        for (const TiXmlElement* child = XJXmlElement::FirstChildElement(element, name); child;
             child = XJXmlElement::NextSiblingElement(child, name))
        {
            const int id = XJXmlElement::GetAttributeInt(child, "ID", -1);
            NGPropertiesObject* target = objectClass->FindPropertiesObject(id);
            const XJDatabase* database = databaseID >= 0 ? viewCase->GetDatabase() : nullptr;
            const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
            if (!target && meta && !FileHolds(*meta, objectClass->GetTypeID(), id))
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
        }
        // The parts name their texture images: those are loaded again now.
        if (auto* parts = dynamic_cast<NGOCPart*>(objectClass))
            parts->ReloadTextureImages();
    }
    if (databaseID >= 0 && classes && generator)
    {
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
        WarnOfAnnotationsWithoutTheirPart(*viewCase);
    }
    viewCase->SetRestoringFlag(false);
    return true;
}

void NGProject::RestoreViewports(const TiXmlElement* root)
{
    const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "ViewPorts");
    if (!element)
        return;
    NGMainWindow* window = NGGetMainWindow();
    NGViewports* viewports = window ? window->GetViewports() : nullptr;
    m_iViewportConfig = XJXmlElement::GetAttributeInt(
        element, "ViewPortConfig", viewports ? viewports->GetLayoutID() : m_iViewportConfig);
    static const char* const kNames[4] = {"View1", "View2", "View3", "View4"};
    XJIntArray ids;
    for (int i = 0; i < 4; ++i)
    {
        m_aiViewportViews[i] = -1;
        const int id = XJXmlElement::GetAttributeInt(element, kNames[i], -1);
        if (id >= 0)
        {
            m_aiViewportViews[ids.GetNumItems()] = id;
            ids.Add(id);
        }
    }
    if (!viewports || m_iViewportConfig < 1 || m_iViewportConfig > 9)
        return;
    XJViewManager* views = m_pApplication ? m_pApplication->GetViewManager() : nullptr;
    viewports->SetLayoutByID(m_iViewportConfig, views, false);
    viewports->AssignViews(views, &ids, nullptr);
}

bool NGProject::RestoreViewSecondPass(const TiXmlElement* element)
{
    using namespace ng_project_file;
    const int id = XJXmlElement::GetAttributeInt(element, "ID", -1);
    const int caseID = XJXmlElement::GetAttributeInt(element, "ViewCaseID", -1);
    NGViewManager* views = ViewManager(m_pApplication);
    NGView* view = views && id >= 0 && caseID >= 0 ? views->GetViewByID(id) : nullptr;
    if (!view)
        return true;
    NGViewCaseManager* cases = ViewCaseManager(m_pApplication);
    view->SetViewCase(cases ? cases->FindFrameSet(caseID) : nullptr);
    view->FitToBoundingBox(false, true);
    // The fit sized the clipping planes to what the case shows now; the
    // saved camera may stand farther off (a view that was fitted to the
    // whole model, then shows a set of one element), so the saved planes
    // come back too, or the model would lie beyond them.
    RestoreClipDistances(element, *view);
    if (const TiXmlElement* settings =
            XJXmlElement::FirstChildElement(element, "NavigationHandlerSettings"))
        if (XJNavigationHandler* navigation = view->GetNavigationHandler())
        {
            XJPropertyGroupAPI group;
            if (!XJXmlElement::GetPropertyGroup(settings, &group))
                return SetAllocError(XJ_ERROR_LOCATION(kOpen));
            group.SetGroupType(kNavigationGroup);
            navigation->ApplyPropertyGroup(group);
        }
    if (const TiXmlElement* settings =
            XJXmlElement::FirstChildElement(element, "AnimationControlSettings"))
    {
        XJAnimationControl* animation = view->GetAnimationControl();
        XJPropertyGroupAPI group;
        if (!XJXmlElement::GetPropertyGroup(settings, &group))
            return SetAllocError(XJ_ERROR_LOCATION(kOpen));
        group.SetGroupType(kAnimationControlGroup);
        animation->ApplyPropertyGroup(group);
        for (const TiXmlElement* frame = XJXmlElement::FirstChildElement(settings, "FrameSettings");
             frame; frame = XJXmlElement::NextSiblingElement(frame, "FrameSettings"))
        {
            bool found = false;
            const int frameIndex = XJXmlElement::GetAttributeInt(frame, "FrameIndex", -1, &found);
            if (!found)
                return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData,
                                "FrameSettings of view %d without FrameIndex", id);
            if (frameIndex < 0 || frameIndex >= animation->GetNumAnimationFrames())
                return SetError(XJ_ERROR_LOCATION(kOpen), kErrInconsistentData,
                                "FrameIndex %d of view %d outside its %d animation frames",
                                frameIndex, id, animation->GetNumAnimationFrames());
            XJPropertyGroupAPI frameGroup;
            if (!XJXmlElement::GetPropertyGroup(frame, &frameGroup))
                return SetAllocError(XJ_ERROR_LOCATION(kOpen));
            frameGroup.SetGroupType(kAnimationFrameGroup);
            animation->GetAnimationFrame(frameIndex).ApplyPropertyGroup(view, frameGroup);
        }
        const int step = XJXmlElement::GetAttributeInt(settings, "CurrentStepIndex", -1);
        if (step >= 0)
            animation->SetCurrentAnimationFrame(step);
    }
    view->SetCurrentFrame(XJXmlElement::GetAttributeInt(element, "CurrentFrameSetIdx", -1),
                          XJXmlElement::GetAttributeInt(element, "CurrentFrameIdx", -1));
    // A sweep's frames are not stored: the view makes them again or ends it.
    view->RestoreAnimationFrames(view->GetAnimationControl()->GetCurrentAnimationFrameIndex());
    view->SetZoomNavigate(XJXmlElement::GetAttributeBool(element, "ZoomNavigate", true));
    view->SetAutomaticRotPoint(XJXmlElement::GetAttributeBool(element, "AutomaticRotPoint", false));
    view->SetContinousPicking(XJXmlElement::GetAttributeBool(element, "ContinousPicking", false));
    view->SetUseCustomTitle(XJXmlElement::GetAttributeBool(element, "UseCustomTitle", false));
    view->SetCustomTitle(XJXmlElement::GetAttributeString(element, "CustomTitle", XJString("")));
    view->SetShowDimensions(XJXmlElement::GetAttributeBool(element, "ShowDimensions", false));
    view->RequestRedraw(false);
    return true;
}
