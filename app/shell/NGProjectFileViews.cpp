// The project file's views: each view with its camera, navigation and
// animation, and the viewport layout of the main window.
#include "NGProject.h"

#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGGlobalOCManager.h"
#include "NGPOView.h"
#include "NGProjectFileShared.h"
#include "NGPropertiesObject.h"
#include "NGStoredItems.h"
#include "NGView.h"
#include "NGViewports.h"

#include "XJOAnimation.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOPropertyGroupAPI.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ng_project_file
{

enum
{
    kFieldOfViewProperty = 625,
    kClipFrontProperty = 630,
    kClipBackProperty = 631
};

// The first number of the text of the view's saved property of that id,
// as the properties object wrote it; false when it is missing or no number.
bool SavedPropertyNumber(const TiXmlElement* element, int id, float* number)
{
    for (const TiXmlElement* property = XJXmlElement::FirstChildElement(element, "Property");
         property; property = XJXmlElement::NextSiblingElement(property, "Property"))
    {
        if (XJXmlElement::GetAttributeInt(property, "ID", -1) != id)
            continue;
        const XJString text = XJXmlElement::GetAttributeString(property, "Value", XJString(""));
        char* end = nullptr;
        const float value = std::strtof(~text, &end);
        if (end == ~text)
            return false;
        *number = value;
        return true;
    }
    return false;
}

// The view's "Clip front" and "Clip back" values, as its properties were
// saved, applied to the view; the view refuses a pair it cannot use and
// keeps the one it has.
void RestoreClipDistances(const TiXmlElement* element, XJView& view)
{
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    if (SavedPropertyNumber(element, kClipFrontProperty, &nearDistance) &&
        SavedPropertyNumber(element, kClipBackProperty, &farDistance))
        view.SetClipDistances(nearDistance, farDistance);
}

// The view volume's cross-section as it was saved, after the fit and the
// clip distances: a perspective view takes its saved field of view (the fit
// gives every view the default angle), a parallel one its saved height, so
// that the model stands as large as it stood. A value the fit already gave,
// but for the rounding of its text, stays as the fit made it: set again it
// could move an edge by a pixel.
void RestoreFrustum(const TiXmlElement* element, XJView& view)
{
    if (view.IsPerspectiveProjection())
    {
        float degrees = 0.0f;
        if (SavedPropertyNumber(element, kFieldOfViewProperty, &degrees) && degrees > 0.0f &&
            degrees < 180.0f && std::fabs(degrees - view.GetFieldOfView()) > 1e-4f)
            view.SetFieldOfView(degrees);
        return;
    }
    bool found = false;
    const float top = XJXmlElement::GetAttributeFloat(element, "ParallelFrustumTop", 0.0f, &found);
    XJRectF extents;
    view.GetFrustumExtents(extents);
    if (!found || !(top > 0.0f) || top > 2.99e38f || std::fabs(top - extents.y2) <= 1e-6f * top)
        return;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    view.GetClipDistances(&nearDistance, &farDistance);
    const float aspect = view.GetAspectRatio();
    view.SetFrustum(XJRectF(-top * aspect, -top, top * aspect, top), nearDistance, farDistance);
}

// The states the case of a view showed when the workspace was saved, as its
// "States" record keeps them.
std::vector<NGKeptAnimationState> SavedStatesOfCase(const TiXmlElement* viewElement, int caseID)
{
    std::vector<NGKeptAnimationState> saved;
    const TiXmlNode* root = viewElement ? viewElement->Parent() : nullptr;
    const TiXmlElement* found = nullptr;
    for (const TiXmlElement* element = XJXmlElement::FirstChildElement(root, "Case");
         element && !found; element = XJXmlElement::NextSiblingElement(element, "Case"))
        if (XJXmlElement::GetAttributeInt(element, "ID", -1) == caseID)
            found = element;
    const TiXmlElement* states = XJXmlElement::FirstChildElement(found, "States");
    for (const TiXmlElement* state = XJXmlElement::FirstChildElement(states, "State"); state;
         state = XJXmlElement::NextSiblingElement(state, "State"))
    {
        NGKeptAnimationState one;
        one.id = XJXmlElement::GetAttributeInt(state, "ID", -1);
        one.name = XJXmlElement::GetAttributeString(state, "Name", XJString(""));
        one.referenceValue = XJXmlElement::GetAttributeFloat(state, "ReferenceValue", 3.0e38f);
        saved.push_back(one);
    }
    return saved;
}

// A state animation over a file that lost some of its states: the case now
// shows the states that are left (and the nearest for those that went), and
// the animation runs over them, standing on the state it stood on or the
// nearest one left, with one warning naming the states that went; with
// fewer than two left it ends, saying so. False when the animation is none
// of these (a sweep, a mode shape, one whose states are all there): the
// view restores it as stored.
bool RestoreStatesLeft(const TiXmlElement* viewElement, int caseID, NGView& view, int step)
{
    XJAnimationControl* control = view.GetAnimationControl();
    const int n = control->GetNumAnimationFrames();
    XJFrameSet* viewCase = view.GetViewCase();
    const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    // The case's frames are its states one by one only without mode-shape
    // or in-between frames; a sweep says what it moved.
    if (n < 2 || !meta || !generator || generator->GetNumModeShapeFrames() > 0 ||
        generator->GetNumInterstateFrames() > 0 || control->GetCutPlaneNumFrames() == n)
        return false;
    // An iso-surface sweep's frames point at the case's first frames as
    // well: its own record says it is one.
    if (const TiXmlElement* iso = XJXmlElement::FirstChildElement(viewElement, "IsoSurfaceSweep"))
        if (XJXmlElement::GetAttributeInt(iso, "NumFrames", 0) == n)
            return false;
    const std::vector<NGKeptAnimationState> saved = SavedStatesOfCase(viewElement, caseID);
    std::vector<NGKeptAnimationState> frames;
    for (int j = 0; j < n; ++j)
    {
        const XJAnimationFrame& frame = control->GetAnimationFrame(j);
        if (frame.GetFrameSetIndex() != 0 || frame.GetFrameIndex() < 0 ||
            frame.GetFrameIndex() >= int(saved.size()))
            return false;
        frames.push_back(saved[size_t(frame.GetFrameIndex())]);
    }
    // A file written anew may number its states otherwise: an id alone
    // would name a state that is still there as gone.
    const NGAnimationStatesLeft left = NGFindAnimationStatesLeft(meta, frames, step);
    if (left.goneCount == 0)
        return false;
    if (view.RestoreStateAnimation(left.standingID, left.standingValue))
        Warn(left.Warning(view.GetTitle(), database->GetName(), control->GetNumAnimationFrames()));
    else
    {
        view.RestoreAnimationFrames(step);
        Warn(left.Warning(view.GetTitle(), database->GetName(), 1));
    }
    return true;
}

// The cases a view draws over its own ("view addadditionalcase"), by their
// ids, in the form the archive's viewport layout keeps them: a case the
// session deleted since is no longer drawn and is not written.
bool SaveSuperimposedCases(TiXmlElement* element, const NGView& view)
{
    const XJFrameSet* own = view.GetViewCase();
    const XJFrameSetManager* manager = own ? own->GetOwner() : nullptr;
    XJIntArray ids;
    for (int i = 0; i < view.GetNumSynchronisedFrameSets(); ++i)
    {
        const XJFrameSet* shown = view.GetSynchronisedFrameSet(i);
        if (shown && manager && manager->FindFrameSet(shown->GetID()) == shown &&
            ids.Find(shown->GetID()) < 0 && !ids.Add(shown->GetID()))
            return false;
    }
    return ids.GetNumItems() == 0 || XJXmlElement::AddIntArray(element, "SuperimposedCases", ids);
}

// The superimposed cases back on the view, once every case exists; those
// the workspace no longer holds are named in one warning.
void RestoreSuperimposedCases(const TiXmlElement* element, NGView& view,
                              const XJFrameSetManager* cases)
{
    const TiXmlElement* list = XJXmlElement::FirstChildElement(element, "SuperimposedCases");
    if (!list)
        return;
    const XJFrameSet* own = view.GetViewCase();
    NGWhatWent went;
    for (const TiXmlElement* value = list->FirstChildElement(); value;
         value = value->NextSiblingElement())
    {
        XJString text = XJXmlElement::GetText(value);
        text.Trim();
        int id = -1;
        const bool read = XJReadInt(text, &id);
        XJFrameSet* shown = read && cases ? cases->FindFrameSet(id) : nullptr;
        if (shown == own && shown)
            continue;
        if (shown)
        {
            if (view.FindSynchronisedFrameSetIndex(id) < 0)
                view.AddSynchronisedFrameSet(shown);
            continue;
        }
        went.AddText(read ? XJString::Format("case %d", id)
                          : XJString::Format("case \"%s\"", ~text));
    }
    if (went.IsEmpty())
        return;
    Warn(NGWhatWentWarning(
        "View", view.GetTitle(), own ? NGGetViewCaseHooks().caseName(own) : XJString(),
        XJString("the workspace"), went,
        went.GetCount() == 1 ? "the view is drawn without it" : "the view is drawn without them"));
}

// A logo the user drew on the view ("view logo draw") or took off it, by
// the file where it was when drawn: the open gives every view the
// preferences' logo, and would lose the user's own.
bool SaveLogo(TiXmlElement* element, const NGView& view)
{
    if (!view.IsLogoGiven())
        return true;
    TiXmlElement* logo = AddElement(element, "Logo");
    if (!logo)
        return false;
    XJXmlElement::SetAttributeString(logo, "File",
                                     view.HasLogoImage() ? view.GetLogoPath() : XJString(""));
    XJXmlElement::SetAttributeInt(logo, "Position", view.GetLogoPosition());
    XJXmlElement::SetAttributeFloat(logo, "XScale", view.GetLogoScale(0));
    XJXmlElement::SetAttributeFloat(logo, "YScale", view.GetLogoScale(1));
    XJXmlElement::SetAttributeInt(logo, "XOffset", view.GetLogoOffset(0));
    XJXmlElement::SetAttributeInt(logo, "YOffset", view.GetLogoOffset(1));
    return true;
}

// The user's logo back on the view, after the preferences' one; a file
// that cannot be read is named in one warning.
void RestoreLogo(const TiXmlElement* element, NGView& view)
{
    const TiXmlElement* logo = XJXmlElement::FirstChildElement(element, "Logo");
    if (!logo)
        return;
    const XJString file = XJXmlElement::GetAttributeString(logo, "File", XJString(""));
    const int position = XJXmlElement::GetAttributeInt(logo, "Position", 0);
    if (view.RestoreGivenLogo(file, position >= 0 && position <= 4 ? position : 0,
                              XJXmlElement::GetAttributeFloat(logo, "XScale", 1.0f),
                              XJXmlElement::GetAttributeFloat(logo, "YScale", 1.0f),
                              XJXmlElement::GetAttributeInt(logo, "XOffset", 0),
                              XJXmlElement::GetAttributeInt(logo, "YOffset", 0)))
        return;
    const std::string path(~file);
    const size_t slash = path.find_last_of('/');
    NGWhatWent went;
    went.AddText(XJString::Format(
        "logo file \"%s\"", slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1));
    const XJFrameSet* own = view.GetViewCase();
    Warn(NGWhatWentWarning(
        "View", view.GetTitle(), own ? NGGetViewCaseHooks().caseName(own) : XJString(),
        XJString(slash == std::string::npos ? "." : path.substr(0, slash).c_str()), went,
        "the view is drawn without a logo"));
}

} // namespace ng_project_file

bool NGProject::SaveView(TiXmlElement* root, NGPropertiesObject* object)
{
    using namespace ng_project_file;
    // The view's properties are read again first: the camera moves without
    // telling them (a case given to a view refits it), and a stale clip
    // range would hide the model at the open.
    object->ReadValues();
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
    // The rotation point's mark is drawn in the view but is no property of
    // it: without this the open would hide it. Written only when shown, so
    // that a workspace without it reads as before.
    if (view->GetViewSettings().GetShowRotationPoint())
        XJXmlElement::SetAttributeBool(element, "ShowRotationPoint", true);
    // The kind of view volume and, for a parallel one, its height: neither
    // follows from the other values, and the fit at the open would give the
    // preferences' kind and the whole model's height.
    XJXmlElement::SetAttributeBool(element, "PerspectiveProjection",
                                   view->IsPerspectiveProjection());
    if (!view->IsPerspectiveProjection())
    {
        XJRectF extents;
        view->GetFrustumExtents(extents);
        XJXmlElement::SetAttributeFloat(element, "ParallelFrustumTop", extents.y2);
    }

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
    if (!SaveSuperimposedCases(element, *view) || !SaveLogo(element, *view))
        return SetAllocError(XJ_ERROR_LOCATION(kSave));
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
    // A view without a case (its case was deleted) keeps its camera and
    // settings as well.
    NGView* view = views && id >= 0 ? views->GetViewByID(id) : nullptr;
    if (!view)
        return true;
    NGViewCaseManager* cases = ViewCaseManager(m_pApplication);
    view->SetViewCase(cases ? cases->FindFrameSet(caseID) : nullptr);
    RestoreSuperimposedCases(element, *view, cases);
    RestoreLogo(element, *view);
    bool hasProjection = false;
    const bool perspective = XJXmlElement::GetAttributeBool(
        element, "PerspectiveProjection", view->IsPerspectiveProjection(), &hasProjection);
    if (hasProjection)
        view->SetPerspectiveProjection(perspective, false);
    view->FitToBoundingBox(false, true);
    bool cameraRestored = false;
    if (const TiXmlElement* settings =
            XJXmlElement::FirstChildElement(element, "NavigationHandlerSettings"))
        if (XJNavigationHandler* navigation = view->GetNavigationHandler())
        {
            XJPropertyGroupAPI group;
            if (!XJXmlElement::GetPropertyGroup(settings, &group))
                return SetAllocError(XJ_ERROR_LOCATION(kOpen));
            group.SetGroupType(kNavigationGroup);
            navigation->ApplyPropertyGroup(group);
            cameraRestored = true;
        }
    // The fit sized the clipping planes to what the case shows now; the
    // saved camera may stand farther off (a view that was fitted to the
    // whole model, then shows a set of one element), so the saved planes
    // come back too, or the model would lie beyond them.
    RestoreClipDistances(element, *view);
    RestoreFrustum(element, *view);
    // The case given above asked for a fit at its next generation: the
    // camera just restored is the one to keep, or the first change of
    // state would put the view back to the whole model.
    if (cameraRestored)
        view->GetNavigationHandler()->SetResetFlag(false);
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
    const int step = view->GetAnimationControl()->GetCurrentAnimationFrameIndex();
    XJString ended;
    if (!RestoreStatesLeft(element, caseID, *view, step) &&
        !view->RestoreAnimationFrames(step, &ended))
        Warn(ended);
    view->SetZoomNavigate(XJXmlElement::GetAttributeBool(element, "ZoomNavigate", true));
    view->SetAutomaticRotPoint(XJXmlElement::GetAttributeBool(element, "AutomaticRotPoint", false));
    view->SetContinousPicking(XJXmlElement::GetAttributeBool(element, "ContinousPicking", false));
    view->SetUseCustomTitle(XJXmlElement::GetAttributeBool(element, "UseCustomTitle", false));
    view->SetCustomTitle(XJXmlElement::GetAttributeString(element, "CustomTitle", XJString("")));
    view->SetShowDimensions(XJXmlElement::GetAttributeBool(element, "ShowDimensions", false));
    view->GetViewSettings().SetShowRotationPoint(
        XJXmlElement::GetAttributeBool(element, "ShowRotationPoint", false));
    view->RequestRedraw(false);
    return true;
}
