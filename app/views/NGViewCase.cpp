/*
 * Holds one case of a result viewer: a frame set with its display flags, result legends,
 * selections, forge overlays and sweep animations. Display setters store a flag and push it to the
 * parts and derived objects there are, while the creation hooks give the stored flags to objects
 * made later. When a model is generated, the overlays are matched to its database, running
 * animations are moved to the new frames, views are refitted and the panes and object classes
 * synchronised, in that order. Before drawing, a frame has stale selections dropped and highlights
 * and clip planes updated. Sweeps replace the case's frames with altered clones of the first.
 */
#include "NGStoredItems.h"
#include "NGViewCase.h"

#include "NGForgeSensorList.h"
#include "NGForgeTensorList.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGUIPanes.h"
#include "NGPOCutplane.h"
#include "NGViewCaseOCManager.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJOClipPlanes.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIdArrays.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPartItemColors.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOTrace.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace ng_view_case
{

// Result legends are type 0, the part legend 2.
const int kResultLegendType = 0;
const int kPartLegendType = 2;

// A legend text longer than 35 characters is cut to 32 and marked.
XJString ShortenLegendName(const XJString& name)
{
    // The limit and the cut agree: 35 characters pass unchanged, while 36 become 32 plus three
    // dots, 35 again, so a shortened name is never longer than the longest uncut one.
    if (name.GetLength() <= 35)
        return name;
    XJString out;
    out.Set(~name, 32);
    out += "...";
    return out;
}

bool ContainsText(const char* text, const char* part)
{
    // A null text counts as not containing the part; the part itself must not be null, since
    // strstr reads it unchecked.
    return text && std::strstr(text, part) != nullptr;
}

bool SameColour(const XJColor& a, const XJColor& b)
{
    // Just the three colour channels are compared; anything else the colour type may carry does
    // not make two colours differ.
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The panes the hub refreshes; null without them (no main window).
NGUIPanes* Panes()
{
    NGUILink* link = NGGetUILink();
    return link ? link->GetPanes() : nullptr;
}

bool UsesResult(const XJResultIDArray& ids, int resultID)
{
    // Matches on resultID alone, so the same scalar taken with another secondID still counts as
    // used.
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (ids.Get(i).resultID == resultID)
            return true;
    return false;
}

} // namespace ng_view_case

NGViewCase::NGViewCase()
    : m_iSectionID(-1), m_iFringeResultID(-1), m_iContourResultID(-1), m_iDisplacementResultID(-1),
      m_bShowScalarMinMax(false), m_bShowScalarMinMaxFromVisibleItems(false),
      m_bShowLabelResults(true), m_bShowNodeAvgResults(false), m_bShowSetColors(false),
      m_bShowOutOfRangeResultsAsGray(true), m_bShowSensors(true), m_bColorContoursByScalar(true),
      m_bAnnotateContourLines(false), m_bAutoApplyResults(true), m_sTrContext("NGViewCase"),
      m_pTensorList(new NGForgeTensorList), m_pSensorList(new NGForgeSensorList),
      m_iOverlayDatabaseID(-1), m_iGeneratedDatabaseID(-1), m_iFrozenNodeIndex(-1)
{
    SetClassName("NGViewCase");
    // The manager must know its case before it creates the classes, hence the pointer is set
    // between construction and CreateObjectClasses.
    m_pObjectClassManager.reset(new NGViewCaseOCManager);
    m_pObjectClassManager->SetViewCase(this);
    m_pObjectClassManager->CreateObjectClasses();
    ResetResultSelection();

    XJFrameSetAttributes& attributes = GetAttributes();
    attributes.m_iMaxNumLabelsToDraw = 601;
    attributes.m_iMaxNumLabelsToSort = 2000;
    attributes.m_bItemIdentificationInLabels = true;

    if (XJSelectionManager* selection = GetSelectionManager())
    {
        // A new generation of the same model keeps the items it still has.
        selection->SetReResolve(true);
        // Both setters go through the selection manager, so they run here, where one is known to
        // exist. SetShowLabelResults also sets the label mode that belongs to the flag, which the
        // initialiser list alone does not.
        SetSelectItemType(1);
        SetShowLabelResults(true);
    }

    // No end points; line and label on top of the model.
    m_distanceLabelStyle.showPoints = false;
    m_distanceLabelStyle.showLine = m_distanceLabelStyle.showLabel = m_distanceLabelStyle.onTop =
        true;
    m_distanceLabelStyle.prefix = "Dist: ";
    m_angleLabelStyle.showPoints = false;
    m_angleLabelStyle.showLines = m_angleLabelStyle.showArc = m_angleLabelStyle.showLabel =
        m_angleLabelStyle.onTop = m_angleLabelStyle.degrees = true;
    m_angleLabelStyle.prefix = "Angle: ";

    if (XJParticleTraceManager* traces = GetParticleTraceManager())
        traces->SetUseElementSearchTree(true);

    attributes.m_iPartHighlightMode = 0;
    if (NGSettings* settings = NGGetSettings())
    {
        // The preferences are read into the members directly; without a settings object the values
        // of the initialiser list stand.
        settings->ReadBool("Preferences/NodalAveragingScalar", m_bShowNodeAvgResults);
        settings->ReadBool("Preferences/ShowOutOfRangeAsUndefined", m_bShowOutOfRangeResultsAsGray);
        int mode = 0;
        // The mode goes through a local, so the 0 set above remains unless ReadInt reports that it
        // found a value.
        if (settings->ReadInt("Preferences/PartHighlightMode", mode))
            attributes.m_iPartHighlightMode = mode;
    }
}

// Gives the position of the first match, or -1 for an id that is not in the array;
// OnVectorSettingsCreated uses that both to keep its list free of duplicates and to pick a colour.
int NGViewCase::IndexOfID(const XJIntArray& ids, int id)
{
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

const XJDataStateInfo* NGViewCase::FirstState(const XJDatabaseMetaData* meta)
{
    // The null test sits in the loop condition, so missing metadata falls through to the null
    // return, just as a list holding nothing but groups does.
    for (int i = 0; meta && i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (info && !info->m_bGroup)
            return info;
    }
    return nullptr;
}

NGViewCase::~NGViewCase()
{
    // The manager holds a pointer back to this case, so it goes first, while the other members and
    // the base are still alive. Left to the implicit destruction, its turn would depend on the
    // order of the member declarations.
    m_pObjectClassManager.reset();
}

void NGViewCase::Dump()
{
    XJFrameSet::Dump();
    XJTracePrint(">>>>NGViewCase");
    XJTracePrint("  m_sName:              %s", ~m_sName);
}

void NGViewCase::Clear()
{
    // The base is cleared first, then the property objects that describe its content, and the
    // result selection last.
    XJFrameSet::Clear();
    if (m_pObjectClassManager)
        m_pObjectClassManager->RemoveAllObjects();
    ResetResultSelection();
}

// -- identity -------------------------------------------------------------------

XJString NGViewCase::GetTitle() const
{
    const XJDatabase* database = GetDatabase();
    // Without a database the brackets stay but are empty, as in "Name  []".
    return XJString::Format("%s  [%s]", ~m_sName, database ? ~database->GetName() : "");
}

int NGViewCase::GetDatabaseID() const
{
    const XJFrameGenerator* generator = GetFrameGenerator();
    // -1 stands for no database; SyncOverlaysWithDatabase and OnDisplayModelGenerated rely on that
    // value as their "none yet" mark.
    return generator ? generator->GetDatabaseID() : -1;
}

XJString NGViewCase::GetObjectName(int kind, int objectID) const
{
    // The lookup goes from kind to class to object, and each step passes a null on, so a missing
    // manager, an unknown kind and an unknown id end in the same text. Callers get that text
    // rather than an empty name.
    NGObjectClass* objectClass =
        m_pObjectClassManager ? m_pObjectClassManager->FindByType(kind) : nullptr;
    NGPropertiesObject* object =
        objectClass ? objectClass->FindPropertiesObject(objectID) : nullptr;
    if (!object)
        return XJString("Object not found");
    return object->GetName();
}

int NGViewCase::GetSelectItemType() const
{
    const XJSelectionManager* selection = GetSelectionManager();
    return selection ? selection->GetItemType() : 0;
}

const XJDatabaseMetaData* NGViewCase::GetMetaData() const
{
    const XJDatabase* database = GetDatabase();
    return database ? database->GetMetaData() : nullptr;
}

const XJDataResultInfoINPArray* NGViewCase::GetResultList(int kind) const
{
    return NGGetResultInfoList(GetMetaData(), kind);
}

// -- display flags ------------------------------------------------------------------

void NGViewCase::SetShowScalarMinMax(bool on)
{
    // The flag is stored as well as pushed out, because OnScalarSettingsCreated reads it for
    // settings that do not exist yet.
    m_bShowScalarMinMax = on;
    for (int i = 0; i < GetNumScalarSettings(); ++i)
        GetScalarSettingsAt(i)->SetShowMinMax(on);
}

void NGViewCase::SetShowScalarMinMaxFromVisibleItems(bool on)
{
    m_bShowScalarMinMaxFromVisibleItems = on;
    for (int i = 0; i < GetNumScalarSettings(); ++i)
    {
        GetScalarSettingsAt(i)->SetDisplayedValues(on);
        GetScalarSettingsAt(i)->SetComputeMinMaxVisItems(on);
    }
}

void NGViewCase::SetShowLabelResults(bool on)
{
    // The flag is kept even when there is no selection manager to take the label mode.
    m_bShowLabelResults = on;
    if (XJSelectionManager* selection = GetSelectionManager())
        selection->SetLabelMode(on ? 4 : 1);
}

void NGViewCase::SetShowNodeAvgResults(bool on)
{
    // The member must be set before ApplyFringeModes runs, as that method reads the mode from the
    // members and takes no argument.
    m_bShowNodeAvgResults = on;
    ApplyFringeModes();
}

void NGViewCase::SetShowSetColors(bool on)
{
    m_bShowSetColors = on;
    // The flag is the case's: the generator colours the items by their sets
    // (and makes the sets' legend) as long as it is on, also after a new
    // database or a file's stored settings reset it. Off leaves colours of
    // another source alone.
    if (XJFrameGenerator* generator = GetFrameGenerator())
    {
        if (on)
            generator->SetItemColorSource(XJPartItemColors::kSourceSets);
        else if (generator->GetItemColorSource() == XJPartItemColors::kSourceSets)
            generator->SetItemColorSource(XJPartItemColors::kSourceNone);
    }
    ApplyFringeModes();
}

// Derives the fringe and contour types of the parts and cut planes from the two flags
// m_bShowNodeAvgResults and m_bShowSetColors. It can be called at any time after either changes,
// since it sets the state anew and does not build on the previous one.
void NGViewCase::ApplyFringeModes()
{
    const int resultType = m_bShowNodeAvgResults ? 1 : 0;
    for (int i = 0; i < GetNumPartAttributes(); ++i)
    {
        XJFrameSetPartAttributes* attributes = GetPartAttributes(i);
        if (!attributes)
            continue;
        // Result fringes win over set colours. With averaging on and set colours on, a part that
        // draws fringes gets type 1 and one that does not gets type 2; with set colours off both
        // get type 1.
        if (attributes->m_fringes.m_bDrawFringeColors)
            attributes->m_fringes.SetFringesType(resultType);
        else
            attributes->m_fringes.SetFringesType(m_bShowSetColors ? 2 : resultType);
        attributes->m_fringes.SetContourMappingType(m_bShowNodeAvgResults ? 0 : 3);
    }
    if (XJCutPlaneManager* cutPlanes = GetCutPlaneManager())
        for (int i = 0; i < cutPlanes->GetNumCutPlanes(); ++i)
            if (XJCutPlane* cutPlane = cutPlanes->GetCutPlane(i))
                cutPlane->SetUsePerNodeScalarResult(m_bShowNodeAvgResults);
    // The frame set has no single call that refreshes the fringes of every
    // scalar; the part data flags and the contour lines do the same job.
    SetPartDataFlags(true);
    UpdateContourLines();
}

void NGViewCase::SetShowOutOfRangeResultsAsGray(bool on)
{
    m_bShowOutOfRangeResultsAsGray = on;
    XJColorLegendHandler* handler = GetColorLegendHandler();
    if (!handler)
        return;
    // Only result legends are touched; the part legend and other types keep their colours.
    for (int i = 0; i < handler->GetNumLegends(); ++i)
    {
        XJColorLegend* legend = handler->GetLegend(i);
        if (!legend || legend->GetLegendType() != ng_view_case::kResultLegendType)
            continue;
        if (on)
        {
            // The undefined colour is copied at this moment, not linked: a legend whose undefined
            // colour changes later needs this call again to follow it.
            legend->SetAboveColor(legend->GetUndefinedColor(), 255);
            legend->SetBelowColor(legend->GetUndefinedColor(), 255);
        }
        else if (legend->GetNumLevels() > 0)
        {
            // Switched off, values past the ends take the colour of the nearest end: below the
            // range the bottom of level 0, above it the top of the last level. With 10 levels that
            // is level 9. A legend without levels has no end colours to borrow and is left as it
            // is.
            legend->SetBelowColor(legend->GetLevel(0).bottomColor, 255);
            legend->SetAboveColor(legend->GetLevel(legend->GetNumLevels() - 1).topColor, 255);
        }
    }
}

void NGViewCase::SetColorContoursByScalar(bool on)
{
    m_bColorContoursByScalar = on;
    // Cut planes carry part attributes of their own in their manager, so the loop over the case's
    // parts does not reach them and a second loop is needed.
    for (int i = 0; i < GetNumPartAttributes(); ++i)
        if (XJFrameSetPartAttributes* attributes = GetPartAttributes(i))
            attributes->m_fringes.SetContourColorByScalar(on);
    if (XJCutPlaneManager* cutPlanes = GetCutPlaneManager())
        for (int i = 0; i < cutPlanes->GetNumCutPlanes(); ++i)
            if (XJFrameSetPartAttributes* attributes = cutPlanes->GetPartAttributes(i))
                attributes->m_fringes.SetContourColorByScalar(on);
}

void NGViewCase::SetAnnotateContourLines(bool on)
{
    // Parts, cut planes and iso-surfaces each keep their own attributes, so the flag is written in
    // three places. Parts created later get it in OnPartAttributesCreated.
    m_bAnnotateContourLines = on;
    for (int i = 0; i < GetNumPartAttributes(); ++i)
        if (XJFrameSetPartAttributes* attributes = GetPartAttributes(i))
            attributes->m_fringes.m_bContourLabels = on;
    if (XJCutPlaneManager* cutPlanes = GetCutPlaneManager())
        for (int i = 0; i < cutPlanes->GetNumCutPlanes(); ++i)
            if (XJFrameSetPartAttributes* attributes = cutPlanes->GetPartAttributes(i))
                attributes->m_fringes.m_bContourLabels = on;
    if (XJIsoSurfaceManager* isoSurfaces = GetIsoSurfaceManager())
        for (int i = 0; i < isoSurfaces->GetNumIsoSurfaces(); ++i)
            if (XJFrameSetPartAttributes* attributes = isoSurfaces->GetPartAttributes(i))
                attributes->m_fringes.m_bContourLabels = on;
}

bool NGViewCase::SetAutoApplyResults(bool on)
{
    // The return value tells the caller whether the setting changed; nothing is applied here, so
    // acting on a change is left to the caller.
    if (m_bAutoApplyResults == on)
        return false;
    m_bAutoApplyResults = on;
    return true;
}

// -- creation hooks ---------------------------------------------------------------------

void NGViewCase::OnLegendCreated(XJColorLegend* legend)
{
    XJFrameSet::OnLegendCreated(legend);
    if (!legend || legend->GetLegendType() != ng_view_case::kResultLegendType)
        return;
    // The levels are made before their colours are assigned further down, as the assignment needs
    // the final number of levels.
    legend->SetLegendMode(0);
    legend->SetNumLevels(10, true);
    if (m_bShowOutOfRangeResultsAsGray)
    {
        legend->SetAboveColor(legend->GetUndefinedColor(), 255);
        legend->SetBelowColor(legend->GetUndefinedColor(), 255);
    }
    legend->SetDrawAboveBelowMode(0);
    legend->AssignLevelColors(false, true);
    if (m_bAnnotateContourLines)
        legend->SetLetteredLabels(true);
    // The description is written here too, so that a new legend does not have to wait for the next
    // ApplyColorLegends.
    UpdateLegendDescription(legend);
}

bool NGViewCase::OnScalarSettingsCreated(XJScalarSettings* settings)
{
    if (!settings)
        return false;
    // The base runs first, so that the case's own values below are the ones that last.
    XJFrameSet::OnScalarSettingsCreated(settings);
    settings->SetNumContourLevels(-1);
    settings->SetShowMinMax(m_bShowScalarMinMax);
    settings->SetDisplayedValues(m_bShowScalarMinMaxFromVisibleItems);
    settings->SetNodeAverage(true);
    return true;
}

void NGViewCase::OnVectorSettingsCreated(XJVectorSettings* settings)
{
    if (!settings)
        return;
    XJFrameSet::OnVectorSettingsCreated(settings);
    // -1 means the result was not found among those in use; the colour formula below still works
    // with it.
    int position = -1;
    if (const XJFrameGenerator* generator = GetFrameGenerator())
    {
        XJResultIDArray inUse;
        generator->GetAllVectorResultIDs(inUse, true, true);
        XJIntArray ids;
        for (int i = 0; i < inUse.GetNumItems(); ++i)
        {
            const int id = inUse.Get(i).resultID;
            // Several parts may use the same vector result, and a repeated id would shift the
            // positions behind it. Used ids 7, 7, 9 become 7, 9, so result 9 stands at position 1
            // and not 2.
            if (id >= 0 && NGViewCase::IndexOfID(ids, id) < 0)
                ids.Add(id);
        }
        position = NGViewCase::IndexOfID(ids, settings->GetResultID().resultID);
    }
    // The first vector result is white. The others walk through 16 default colours: position 1
    // takes colour 3, position 13 takes 15 and position 14 wraps to 0. An unknown result, at -1,
    // takes colour 1, so the index is never negative.
    if (position == 0)
        settings->SetColor(XJColor(255, 255, 255));
    else
        settings->SetColor(XJFrameSetPartAttributes::GetDefaultColor((position + 2) % 16));
    settings->SetDrawMode(1);
}

void NGViewCase::OnPartAttributesCreated(XJFrameSetPartAttributes* attributes)
{
    XJFrameSet::OnPartAttributesCreated(attributes);
    if (!attributes)
        return;
    // These settings come after the base call so that they override what it set for the new part.
    attributes->m_draw.SetDisplacements(true);
    bool smooth = false;
    if (NGSettings* settings = NGGetSettings())
        if (settings->ReadBool("Preferences/SmoothShading", smooth))
            attributes->m_draw.SetSmooth(smooth);
    attributes->m_fringes.SetFringesType(m_bShowNodeAvgResults ? 1 : 3);
    // A part without fringes shows the set colours when the case does, as
    // ApplyFringeModes has the parts there were.
    if (m_bShowSetColors && !attributes->m_fringes.m_bDrawFringeColors)
        attributes->m_fringes.SetFringesType(2);
    // New parts take over the two contour flags here, as SetColorContoursByScalar and
    // SetAnnotateContourLines only reach parts that already exist.
    attributes->m_fringes.SetContourColorByScalar(m_bColorContoursByScalar);
    attributes->m_fringes.m_bContourLabels = m_bAnnotateContourLines;
}

namespace ng_view_case_anim
{
// The kinds of object a sweep moves.
const int kCutPlanes = 32;
const int kIsoSurfaces = 64;

// A count and not a flag, so that nested NGSweepsLeftToSetup scopes keep the state active until
// the outermost one ends.
int g_setupsRunning = 0;

void Warn(const XJString& text)
{
    // Without the link there is nowhere to show the text and it is dropped; the caller carries on
    // either way.
    if (NGUILink* link = NGGetUILink())
        link->ShowWarning(text, false);
}

// The animation ends, saying why; the view shows the model's first frame,
// not a place past it.
void End(NGView& view, const XJString& why)
{
    // The control is dereferenced unchecked here and in the helpers below: FollowRemadeModel skips
    // views without one before it calls them.
    XJAnimationControl* control = view.GetAnimationControl();
    control->SetAnimationRunning(false);
    control->SetParticleAnimation(false);
    control->ClearAnimationFrames();
    view.SetCutplaneAnimation(false);
    Warn(why);
    // The frame list is already empty at this point, so the view is put on a plain frame of the
    // case. The check covers a new model without frames.
    if (view.IsValidFrameRef(0, 0))
        view.SetCurrentFrame(0, 0);
    control->ApplyCurrentFrameToView();
}

// A sweep's clones went with the old model: one whose cut plane or
// iso-surface the case still holds is made again over the new model, as a
// workspace open makes it, on the step it stood on; one whose object went,
// or whose frames cannot be made, ends. Views showing one sweep share the
// case's frames, so the first of them makes them for all. False when the
// view runs no sweep.
bool MakeSweepAgain(NGView& view, NGViewCase& viewCase, std::vector<std::pair<int, int>>& made)
{
    // A false return means "not a sweep" and lets the caller try FollowStatesLeft. True means the
    // view has been dealt with, also when its animation was ended.
    const int kind = view.GetSweptKind();
    const int id = view.GetSweptID();
    if (kind != kCutPlanes && kind != kIsoSurfaces)
        return false;
    XJAnimationControl* control = view.GetAnimationControl();
    // The length of the animation before anything is rebuilt; the restored one has to match it to
    // count as the same sweep.
    const int n = control->GetNumAnimationFrames();
    const bool plane = kind == kCutPlanes;
    const XJCutPlaneManager* planes = viewCase.GetCutPlaneManager();
    const XJIsoSurfaceManager* surfaces = viewCase.GetIsoSurfaceManager();
    // The swept object is known by its id. Its index is looked up afresh, since it may have moved
    // in the list when other objects were added or removed.
    const int index = plane ? (planes ? planes->GetCutPlaneIndex(id) : -1)
                            : (surfaces ? surfaces->GetIsoSurfaceIndex(id) : -1);
    const char* what = plane ? "Cutplane" : "Isosurface";
    if (index < 0)
    {
        End(view, XJString::Format("%s animation in \"%s\" ended: its %s is gone", what,
                                   ~view.GetTitle(), plane ? "cut plane" : "iso-surface"));
        return true;
    }
    // A view sharing a sweep already remade in this pass only needs to show its current frame. The
    // frame count must also match: had another view's sweep replaced the case's frames meanwhile,
    // with 20 frames where this view has 10, this one has to be made again.
    if (std::find(made.begin(), made.end(), std::make_pair(kind, id)) != made.end() &&
        viewCase.GetNumFrames() == n)
    {
        control->ApplyCurrentFrameToView();
        view.RequestRedraw(false);
        return true;
    }
    NGIsoSurfaceSweep sweep;
    // The restore works from what the view and its control hold, so the fresh plane index or the
    // iso-surface sweep is stored there first.
    if (plane)
        control->SetCutPlaneIndex(index);
    else if (view.GetIsoSurfaceSweep(&sweep))
        view.SetStoredIsoSurfaceSweep(sweep);
    // Success needs the same kind and the same number of frames as before. A shorter sweep would
    // leave the view on a step that means something else, so it ends with a warning instead.
    if (view.RestoreAnimationFrames(control->GetCurrentAnimationFrameIndex()) &&
        control->GetNumAnimationFrames() == n && view.GetSweptKind() == kind)
    {
        // Recorded only after success, so that another view of the same sweep makes its own
        // attempt when this one failed.
        made.emplace_back(kind, id);
        return true;
    }
    End(view, XJString::Format("%s animation in \"%s\" ended: its frames could not be made again",
                               what, ~view.GetTitle()));
    return true;
}

// A state animation over states some of which the new model lacks runs
// over the states left, standing on its state or the one nearest it, with
// one warning naming the states that went; with one left it ends, saying
// so. False when the view runs no state animation or lost no state.
bool FollowStatesLeft(NGView& view, const NGViewCase& viewCase,
                      const std::vector<NGGeneratedState>& before)
{
    // Works in two steps: the animation's frames are first translated into the states they showed,
    // by way of the list saved from the old model, and those states are then looked for in the new
    // metadata.
    XJAnimationControl* control = view.GetAnimationControl();
    const int n = control->GetNumAnimationFrames();
    const XJFrameGenerator* generator = viewCase.GetFrameGenerator();
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // The frames are the states one by one only without mode-shape or
    // in-between frames.
    if (n < 2 || !meta || !generator || view.GetSweptKind() != 0 ||
        control->IsParticleAnimation() || generator->GetNumModeShapeFrames() > 0 ||
        generator->GetNumInterstateFrames() > 0)
        return false;
    std::vector<NGKeptAnimationState> frames;
    for (int j = 0; j < n; ++j)
    {
        // A frame of another frame set, or one past the saved list, cannot be tied to a state of
        // this case. The whole animation is then left to the caller's general handling.
        const XJAnimationFrame& frame = control->GetAnimationFrame(j);
        if (frame.GetFrameSetIndex() != 0 || frame.GetFrameIndex() < 0 ||
            frame.GetFrameIndex() >= int(before.size()))
            return false;
        // Frame indices refer to the old model, so the old list must be used. If the old model had
        // states 1, 2, 3 and the new one has 1 and 3, frame index 1 still means state 2 here, not
        // 3.
        const NGGeneratedState& state = before[size_t(frame.GetFrameIndex())];
        NGKeptAnimationState kept;
        kept.id = state.id;
        kept.name = state.name;
        kept.referenceValue = state.referenceValue;
        frames.push_back(kept);
    }
    const NGAnimationStatesLeft left =
        NGFindAnimationStatesLeft(meta, frames, control->GetCurrentAnimationFrameIndex());
    if (left.goneCount == 0)
        return false;
    // Read before the restore and set again after it, so that a paused animation stays paused and
    // a running one goes on.
    const bool running = control->IsAnimationRunning();
    if (!view.RestoreStateAnimation(left.standingID, left.standingValue))
    {
        End(view, left.Warning(view.GetTitle(), database->GetName(), 1));
        return true;
    }
    // The frames are new and fewer, so their delays are set again: computed when the view runs in
    // scaled real time, otherwise set through -1.
    if (view.IsScaledRealTime())
        view.ComputeScaledRealTimeDelays();
    else
        view.SetAnimationFrameDelays(-1);
    control->SetAnimationRunning(running);
    Warn(left.Warning(view.GetTitle(), database->GetName(), control->GetNumAnimationFrames()));
    return true;
}

// A model made again holds only the frames of its states: the animations
// of the views showing the case follow it. A sweep is made again, a state
// animation runs over the states left; any other keeps the frames that are
// still there, and one frame is no animation, so it ends. A model of
// another database than the last one ends every animation of the case: its
// frames, planes and traces were made of the database that went.
void FollowRemadeModel(NGViewCase& viewCase, bool otherDatabase,
                       const std::vector<NGGeneratedState>& before)
{
    // Views are found by the id of the case, and the first part of the loop sorts out those
    // without a control or without animation frames.
    const int caseID = viewCase.GetID();
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    XJIntArray ids;
    if (!views || !views->FindViewsShowingCase(caseID, false, &ids))
        return;
    bool changed = false;
    std::vector<std::pair<int, int>> made;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        NGView* view = dynamic_cast<NGView*>(views->GetViewByID(ids[i]));
        XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
        const int count = control ? control->GetNumAnimationFrames() : 0;
        if (!control || count == 0)
            continue;
        // A view can show the case without it being the view's own case. Such a view's animation
        // is not remade or ended for a database change; it only loses the frames that are no
        // longer valid.
        const bool own = view->GetViewCaseID() == caseID;
        if (otherDatabase && own)
        {
            End(*view, XJString::Format("Animation in \"%s\" ended: its case shows another "
                                        "database",
                                        ~view->GetTitle()));
            changed = true;
            continue;
        }
        // The order matters: the sweep is tried first and the state animation only if there is no
        // sweep. While an NGSweepsLeftToSetup scope is alive both are skipped, and the view falls
        // to the removal of invalid frames below.
        if (own && !NGSweepsLeftToSetup::Active() &&
            (MakeSweepAgain(*view, viewCase, made) || FollowStatesLeft(*view, viewCase, before)))
        {
            changed = true;
            continue;
        }
        // The general case: of 5 frames with 3 still valid the animation goes on with 3, with 1
        // valid it ends, and with all 5 valid the view is left alone.
        control->RemoveInvalidFrames();
        if (control->GetNumAnimationFrames() == count)
            continue;
        if (control->GetNumAnimationFrames() < 2)
            End(*view, XJString::Format("Animation in \"%s\" ended: the frames it showed are gone",
                                        ~view->GetTitle()));
        view->SetCutplaneAnimation(false);
        control->ApplyCurrentFrameToView();
        changed = true;
    }
    // Called once after the loop, and not at all when no view's animation was touched.
    if (changed)
        views->UpdateAnimationState();
}

// The states of the model's frames as the metadata names them now.
std::vector<NGGeneratedState> StatesOfFrames(const NGViewCase& viewCase)
{
    std::vector<NGGeneratedState> states;
    const XJDatabase* database = viewCase.GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    for (int k = 0; k < viewCase.GetNumFrames(); ++k)
    {
        // A null frame still gets an entry, with id -1. FollowStatesLeft looks states up by frame
        // index, so skipping one would shift all the states after it.
        const XJFrame* frame = viewCase.GetFrame(k);
        NGGeneratedState state;
        state.id = frame ? XJDataState::GetID(frame->GetDataState()) : -1;
        const XJDataStateInfo* info = meta ? meta->m_apStateInfo.FindByID(state.id) : nullptr;
        if (info)
        {
            state.name = info->GetName();
            state.referenceValue = info->m_fReferenceValue;
        }
        states.push_back(state);
    }
    return states;
}
} // namespace ng_view_case_anim

// While an object of this class lives, FollowRemadeModel does not remake sweeps or state
// animations itself. The effect follows the scope: the constructor counts up and the destructor
// counts down, also on an early return or an exception.
NGSweepsLeftToSetup::NGSweepsLeftToSetup()
{
    ++ng_view_case_anim::g_setupsRunning;
}

NGSweepsLeftToSetup::~NGSweepsLeftToSetup()
{
    --ng_view_case_anim::g_setupsRunning;
}

bool NGSweepsLeftToSetup::Active()
{
    return ng_view_case_anim::g_setupsRunning > 0;
}

void NGViewCase::SyncOverlaysWithDatabase()
{
    const int id = GetDatabaseID();
    // Cheap when nothing changed, which matters because it runs on each overlay draw as well as
    // after each generated model.
    if (id == m_iOverlayDatabaseID)
        return;
    // Tensors of one database's states, and sensors of its analysis, mean
    // nothing over another database's model.
    if (m_iOverlayDatabaseID != -1)
    {
        m_pTensorList->Clear();
        m_pSensorList->RemoveAllGroups();
    }
    // The id is stored even when the lists were not cleared. From -1 to database 3 keeps overlays
    // added beforehand; from 3 to 4 clears them, and so does going from 3 back to -1.
    m_iOverlayDatabaseID = id;
}

void NGViewCase::DrawForgeOverlays(XJDrawContext* dc, XJView* view, int frameIndex)
{
    if (!dc || frameIndex < 0)
        return;
    // The database may have changed since the last model was generated, so the match is made again
    // before anything is drawn.
    SyncOverlaysWithDatabase();
    m_pTensorList->Draw(dc, view, this, frameIndex);
    m_pSensorList->Draw(dc, view, this, frameIndex);
}

// Runs the follow-up work for a new model in a fixed order. Animations are settled before the
// views are refitted, so that the boxes are taken from the frames the views end up on, and the
// object classes are synchronised last. If the base fails, only the overlays have been matched.
bool NGViewCase::OnDisplayModelGenerated()
{
    SyncOverlaysWithDatabase();
    if (!XJFrameSet::OnDisplayModelGenerated())
        return false;
    const int database = GetDatabaseID();
    // The first model after construction is never "another database", as the stored id is still
    // -1. This id is kept apart from m_iOverlayDatabaseID, which drawing can already have moved on
    // to the new database.
    const bool otherDatabase = m_iGeneratedDatabaseID != -1 && database != m_iGeneratedDatabaseID;
    m_iGeneratedDatabaseID = database;
    // The model's frames are the states' again (a sweep's clones went).
    const std::vector<NGGeneratedState> before = std::move(m_generatedStates);
    // The old list was moved out just above, so it survives in "before" for the comparison while
    // the member already describes the new model for next time.
    m_generatedStates = ng_view_case_anim::StatesOfFrames(*this);
    ng_view_case_anim::FollowRemadeModel(*this, otherDatabase, before);
    RefitViewsShowingCase();
    // The pane's rows name items of the model just replaced.
    if (NGUIPanes* panes = ng_view_case::Panes())
        panes->RefreshSelectionPane(-1);
    NotifyReaderRegenerated();
    SyncResultSelection(false);
    // The result is that of the object classes; without their manager it is false even though the
    // model was generated.
    return m_pObjectClassManager && m_pObjectClassManager->SyncObjectClasses(true, true, true);
}

void NGViewCase::RefitViewsShowingCase()
{
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    XJIntArray ids;
    if (!views || !views->FindViewsShowingCase(GetID(), false, &ids))
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        NGView* view = dynamic_cast<NGView*>(views->GetViewByID(ids[i]));
        XJNavigationHandler* navigation = view ? view->GetNavigationHandler() : nullptr;
        if (!navigation)
            continue;
        XJBoundingBox box;
        // Both conditions are needed: a box may be returned and still be empty, and an empty one
        // gives no extent to compare with the eye distance below.
        const bool boxValid = view->GetBoundingBox(&box, true, true, true) && box.IsValid();
        // A view given the case (or never fitted) starts from the whole model.
        if (navigation->GetResetFlag() || !boxValid)
        {
            // A full reset makes the later checks pointless, hence the jump to the next view.
            view->ResetNavigation(true);
            continue;
        }
        if (!view->IsZoomNavigate())
            continue;
        // A model grown past the eye in zoom navigation is framed again
        // from where the eye looks.
        XJVector eye, vrp, up;
        if (!navigation->GetEyeVrpUp(&eye, &vrp, &up))
            continue;
        const float d = (eye - navigation->GetRotationPoint()).GetLength();
        // The view is refitted when the box's largest extent exceeds the distance from eye to
        // rotation point. With extent 10 and distance 8 a perspective view is refitted, while a
        // parallel one, which counts half the extent, compares 5 with 8 and keeps its view.
        float e = box.GetMaxExtent();
        if (!view->IsPerspectiveProjection())
            e *= 0.5f;
        if (e <= d)
            continue;
        navigation->FitView(false, 1.0f);
        // The rotation point moves to the middle of the new box before the box is fitted, so that
        // later turns go round the model as it is now.
        navigation->SetRotationPoint(box.GetCenter(), static_cast<signed char>(-1));
        view->FitToBoundingBox(true, true);
        PostInfo("%s",
                 QCoreApplication::translate(
                     "NGViewCase", "NB! New view specification set, as bounding box has changed.")
                     .toUtf8()
                     .constData());
    }
}

bool NGViewCase::UpdatePartLegend()
{
    XJFrameSet::UpdatePartLegend();
    XJColorLegendHandler* handler = GetColorLegendHandler();
    XJColorLegend* legend =
        handler ? handler->FindLegend(ng_view_case::kPartLegendType, XJResultID()) : nullptr;
    // Levels are walked from the last to the first, since removing one shifts those behind it.
    // Going upwards, the second of two neighbouring matches would be skipped.
    if (legend)
        for (int i = legend->GetNumLevels() - 1; i >= 0; --i)
            if (ng_view_case::ContainsText(~legend->GetLevel(i).name, "Marking Grid"))
                legend->RemoveLevel(i);
    return true;
}

bool NGViewCase::PrepareFrame(const XJFramePosition* position)
{
    // The base result is kept and returned at the end; the steps below do not change it.
    const bool result = XJFrameSet::PrepareFrame(position);
    // Stale items go before the frame is drawn, and the pane is refreshed only when something was
    // removed, so an ordinary redraw costs no pane update.
    if (RemoveStaleSelections())
        if (NGUIPanes* panes = ng_view_case::Panes())
            panes->RefreshSelectionPane(-1);
    NGObjectClass* parts = m_pObjectClassManager ? m_pObjectClassManager->FindByType(8) : nullptr;
    if (parts)
    {
        // A properties object without part attributes (or the other way
        // round) counts as not highlighted.
        for (int i = 0; i < parts->GetNumPropertiesObjects(); ++i)
            if (XJFrameSetPartAttributes* attributes = GetPartAttributes(i))
                attributes->m_draw.SetHighlight(parts->IsObjectSelected(i));
    }
    UpdateCutPlaneClipPlanes(position);
    // Particle traces are computed on demand: the due traces of the frame
    // to be drawn.
    if (GetParticleTraceManager() && GetParticleTraceManager()->GetNumParticleTraces() > 0)
        ComputeParticleTraces(position, false, nullptr);
    return result;
}

// Drops selected items on cut planes, iso-surfaces and iso-volumes whose object is gone, replaced
// or changed since the pick. Returns true if at least one was removed.
bool NGViewCase::RemoveStaleSelections()
{
    XJSelectionManager* selection = GetSelectionManager();
    if (!selection)
        return false;
    bool removed = false;
    // Counts down so that a removal does not shift items still to be visited.
    for (int i = selection->GetNumItems() - 1; i >= 0; --i)
    {
        const XJSelectItem* item = selection->GetItem(i);
        if (!item)
            continue;
        // The pair holds the object's index and its id at the time of selection. The index finds
        // the object quickly, and the id then proves that it is still the same one.
        const int index = item->m_partTypeItem.first;
        const int id = item->m_partTypeItem.second;
        int count = -1;
        const XJDerivedObjectSettings* record = nullptr;
        switch (item->m_nPartType)
        {
        case 2:
            count = GetCutPlaneManager() ? GetCutPlaneManager()->GetNumCutPlanes() : 0;
            if (index >= 0 && index < count)
                record = GetCutPlaneManager()->GetCutPlane(index);
            break;
        case 1:
            count = GetIsoSurfaceManager() ? GetIsoSurfaceManager()->GetNumIsoSurfaces() : 0;
            if (index >= 0 && index < count)
                record = GetIsoSurfaceManager()->GetIsoSurface(index);
            break;
        case 4:
            count = GetIsoVolumeManager() ? GetIsoVolumeManager()->GetNumIsoVolumes() : 0;
            if (index >= 0 && index < count)
                record = GetIsoVolumeManager()->GetIsoVolume(index);
            break;
        // Items of other part types have no derived object to check and are left selected.
        default:
            continue;
        }
        // Three cases make an item stale: no object at its index, another id there, or a newer
        // modification count. If planes 5 and 6 are listed and 5 is removed, an item for 6 at
        // index 1 finds nothing and goes, though plane 6 still exists at index 0.
        if (!record || record->GetID() != id ||
            record->GetModificationCount() != item->m_iPartItemVersion)
        {
            selection->Remove(i);
            removed = true;
        }
    }
    return removed;
}

// Moves the clip plane associated with each cut plane to where that plane lies in the frame about
// to be drawn. It runs for each prepared frame, because an attached part may stand elsewhere in
// the next one.
void NGViewCase::UpdateCutPlaneClipPlanes(const XJFramePosition* position)
{
    XJCutPlaneManager* cutPlanes = GetCutPlaneManager();
    XJClipPlaneManager* clipPlanes = GetClipPlaneManager();
    const XJFrame* frame = position ? GetFrame(position->frameIndex) : nullptr;
    if (!cutPlanes || !clipPlanes || !frame)
        return;
    NGObjectClass* objects =
        m_pObjectClassManager ? m_pObjectClassManager->FindByType(32) : nullptr;
    XJBoundingBox box;
    // The extent is that of the whole box and is worked out once before the loop; an invalid box
    // gives 0.
    const float extent =
        GetBoundingBox(box, 0, false, true, false) && box.IsValid() ? box.GetMaxExtent() : 0.0f;
    for (int i = 0; i < cutPlanes->GetNumCutPlanes(); ++i)
    {
        const XJCutPlane* cutPlane = cutPlanes->GetCutPlane(i);
        // Planes the frame does not display keep their clip plane where it was.
        if (!cutPlane || frame->FindDisplayCutPlane(cutPlane->GetID()) < 0)
            continue;
        XJClipPlane* clip = clipPlanes->FindClipPlane(cutPlane->GetAssociatedClipPlaneID());
        if (!clip)
            continue;
        // A cut plane without its properties object has no offset. The
        // objects are found by id: their order need not be the manager's.
        float offset = 0.0f;
        const NGPropertiesObject* object =
            objects ? objects->FindPropertiesObject(cutPlane->GetID()) : nullptr;
        if (const NGPropVal* value = object ? object->FindValue(226) : nullptr)
            offset = value->GetFloat();
        // A plane attached to a moved part is cut where that part is drawn:
        // its clip plane goes there too.
        XJCutPlane placed;
        // The shift is done on a copy. Moving the manager's own plane would add the part's
        // transformation again with each frame.
        placed.CopyFrom(*cutPlane);
        const int attach = cutPlane->FindAttachedPart(*frame);
        const XJPart* part = attach >= 0 ? frame->GetPart(attach) : nullptr;
        XJMatrix4 matrix;
        if (part && part->GetEffectiveTransformationMatrix(matrix))
        {
            XJVector point = placed.GetPosition(), normal = placed.GetNormal();
            // The position is transformed as a point and so takes up the translation; the normal
            // is a direction and goes through the vector transformation instead.
            point.TransformPoint(matrix);
            normal.TransformVector(matrix);
            placed.SetPosition(point);
            placed.SetNormal(normal);
        }
        NGPOCutplane::PlaceClipPlane(*clip, placed, extent, offset);
    }
}

bool NGViewCase::ApplyAllPropertyGroups(const XJPropertyGroup& parent)
{
    // A failure of the base stops here, before the legends are looked at.
    if (!XJFrameSet::ApplyAllPropertyGroups(parent))
        return false;
    XJColorLegendHandler* handler = GetColorLegendHandler();
    if (!handler)
        return true;
    for (int i = 0; i < handler->GetNumLegends(); ++i)
    {
        const XJColorLegend* legend = handler->GetLegend(i);
        if (!legend || legend->GetLegendType() != ng_view_case::kResultLegendType)
            continue;
        // The flag is worked out from the legends' restored colours: out-of-range values are shown
        // as undefined only if both end colours equal the undefined colour. One end that differs
        // in one result legend is enough to turn the flag off. It is never turned on here.
        if (!ng_view_case::SameColour(legend->GetAboveColor(), legend->GetUndefinedColor()) ||
            !ng_view_case::SameColour(legend->GetBelowColor(), legend->GetUndefinedColor()))
        {
            SetShowOutOfRangeResultsAsGray(false);
            // The setter has just gone through the whole list of legends, so looking at the
            // remaining ones would add nothing.
            break;
        }
    }
    return true;
}

bool NGViewCase::Pick(const XJRaySpecification& ray, int frameIndex, XJPickResult* result,
                      bool select)
{
    // The base does the pick and any selecting first, so that the lookup below sees the updated
    // selection.
    const bool hit = XJFrameSet::Pick(ray, frameIndex, result, select);
    NGUIPanes* panes = ng_view_case::Panes();
    if (!result || !panes)
        return hit;
    int index = -1;
    // The pane's row is looked up in the active case's selection, which need not be this case's.
    // Without an active case, a picked item or a match, the index is not a valid row.
    const NGViewCase* active = NGGetActiveViewCase();
    const XJSelectionManager* selection = active ? active->GetSelectionManager() : nullptr;
    if (const XJPickItem* item = selection ? result->GetFirstItem() : nullptr)
        index = selection->Find(*item, active->GetSelectItemType(), 0);
    panes->RefreshSelectionPane(index);
    return hit;
}

bool NGViewCase::UpdateLegendRanges(const XJFramePosition* position)
{
    // Whether the frame's cut planes are behind the manager's, before the
    // base computes them again.
    bool cutPlanesChanged = false;
    const XJCutPlaneManager* cutPlanes = GetCutPlaneManager();
    const XJFrame* frame = position && position->frameIndex != -1 && GetNumFrames() > 0 && cutPlanes
                               ? GetFrame(position->frameIndex)
                               : nullptr;
    if (frame)
    {
        // A different number of planes settles it at once; otherwise the loop compares plane by
        // plane and stops at the first difference.
        cutPlanesChanged = frame->GetNumDisplayCutPlanes() != cutPlanes->GetNumCutPlanes();
        for (int i = 0; !cutPlanesChanged && i < cutPlanes->GetNumCutPlanes(); ++i)
        {
            const XJCutPlane* cutPlane = cutPlanes->GetCutPlane(i);
            const int at = cutPlane ? frame->FindDisplayCutPlane(cutPlane->GetID()) : -1;
            const XJDisplayCutPlane* shown = at >= 0 ? frame->GetDisplayCutPlane(at) : nullptr;
            // A null cut plane has left "shown" null as well, so the first test protects the
            // access to cutPlane in the second.
            cutPlanesChanged = !shown || shown->GetSettings().GetModificationCount() !=
                                             cutPlane->GetModificationCount();
        }
    }
    const bool result = XJFrameSet::UpdateLegendRanges(position);
    // The property pane is refreshed after the base call, when the frame's planes have been
    // computed, and only if they were out of date before it.
    if (cutPlanesChanged)
        if (NGUIPanes* panes = ng_view_case::Panes())
            panes->RefreshPropertyPane();
    return result;
}

void NGViewCase::ApplyColorLegends()
{
    XJColorLegendHandler* handler = GetColorLegendHandler();
    if (!handler)
        return;
    // Legends of other types and null entries are passed on too; UpdateLegendDescription turns
    // them away itself.
    for (int i = 0; i < handler->GetNumLegends(); ++i)
        UpdateLegendDescription(handler->GetLegend(i));
}

// Builds the text under a result legend from up to four lines: the shortened name, the section,
// the unit and the places that use the result. A result shown as fringes and on a cut plane could
// read "Stress", "Sec: Top", "Unit: MPa", "Frin, Cut". Without metadata the old text stays.
void NGViewCase::UpdateLegendDescription(XJColorLegend* legend)
{
    if (!legend || legend->GetLegendType() != ng_view_case::kResultLegendType)
        return;
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta)
        return;
    const XJResultID id = legend->GetResultID();
    const XJDataResultInfo* info = meta->m_apScalarInfo.FindByID(id.resultID);
    XJString text;
    if (info)
        text = ng_view_case::ShortenLegendName(info->m_sName);
    if (const XJDataResultSectionInfo* section = meta->m_apResultSectionInfo.FindByID(id.secondID))
    {
        // Line breaks go between parts and not after them, so a result missing from the metadata
        // does not leave an empty first line above the section.
        if (!text.IsBlank())
            text += "\n";
        text += "Sec: ";
        text += ng_view_case::ShortenLegendName(section->m_sName);
    }
    if (info && !info->m_sUnit.IsBlank())
    {
        if (!text.IsBlank())
            text += "\n";
        text += XJString::Format("Unit: %s", ~info->m_sUnit);
    }
    XJString usage;
    // Adds a word with a comma in front unless it is the first, so the callers below need not know
    // which uses came before them.
    auto addUsage = [&usage](const char* word)
    {
        if (!usage.IsEmpty())
            usage += ", ";
        usage += word;
    };
    if (const XJFrameGenerator* generator = GetFrameGenerator())
    {
        // Only the resultID is compared, here and in UsesResult, so legends of one scalar for
        // different sections list the same uses.
        if (generator->GetFringeResultID().resultID == id.resultID)
            addUsage("Frin");
        if (generator->GetContourResultID().resultID == id.resultID)
            addUsage("Cont");
    }
    XJResultIDArray ids;
    if (GetCutPlaneManager())
    {
        GetCutPlaneManager()->GetUsedScalarResultIDs(ids);
        if (ng_view_case::UsesResult(ids, id.resultID))
            addUsage("Cut");
    }
    if (GetIsoSurfaceManager())
    {
        GetIsoSurfaceManager()->GetUsedScalarResultIDs(ids);
        if (ng_view_case::UsesResult(ids, id.resultID))
            addUsage("Iso");
    }
    if (GetIsoVolumeManager())
    {
        GetIsoVolumeManager()->GetUsedScalarResultIDs(ids);
        if (ng_view_case::UsesResult(ids, id.resultID))
            addUsage("IsoVol");
    }
    if (GetParticleTraceManager())
    {
        GetParticleTraceManager()->GetScalarResultIDs(ids, false);
        if (ng_view_case::UsesResult(ids, id.resultID))
            addUsage("Trace");
    }
    if (!usage.IsBlank())
    {
        text += "\n";
        text += usage;
    }
    legend->SetAutoDescription(false);
    legend->SetDescription(text);
}

// Makes a sweep of the given number of frames: frame 0 stays as it is, and frames 1 to steps - 1
// are clones of it, each altered by the callback. For 5 steps that is 4 clones. Returns false if
// there is no first frame or a step fails.
bool NGViewCase::SweepFrames(int steps, const std::function<bool(XJFrame&, int)>& own)
{
    XJFrame* first = GetFrame(0);
    if (!first)
        return false;
    std::vector<std::unique_ptr<XJFrame>> clones;
    for (int i = 1; i < steps; ++i)
    {
        std::unique_ptr<XJFrame> clone(first->Clone());
        // The clones are built completely before the case is touched. If step 3 fails, the earlier
        // clones are freed by their owners and the case still has its old frames.
        if (!clone || !own(*clone, i))
            return false;
        clones.push_back(std::move(clone));
    }
    if (!SetNumFrames(steps))
        return false;
    for (int i = 1; i < steps; ++i)
        SetFrame(i, clones[size_t(i - 1)].release());
    IncrementDrawRevision();
    return true;
}

bool NGViewCase::SweepCutPlane(int index, int steps, float distance)
{
    XJCutPlaneManager* planes = GetCutPlaneManager();
    const XJCutPlane* plane = planes && index >= 0 ? planes->GetCutPlane(index) : nullptr;
    if (!plane)
        return false;
    XJVector normal = plane->GetNormal();
    // With unit length the distance is the true spacing between steps, whatever length the stored
    // normal has. A normal that cannot be normalised gives no direction to sweep in.
    if (!normal.Normalize())
        return false;
    const XJVector step = normal * distance;
    const XJVector point = plane->GetPosition();
    const XJDerivedObjectList& records = planes->GetList();
    // The callback captures locals by reference, which holds because SweepFrames calls it before
    // returning and does not keep it.
    return SweepFrames(steps,
                       [&](XJFrame& frame, int i)
                       {
                           XJCutPlane own;
                           own.CopyFrom(*plane);
                           // Each step is measured from the plane's own position and not from the
                           // step before, so rounding does not add up. With distance 2 and 4 steps
                           // the planes lie 0, 2, 4 and 6 along the normal; a negative distance
                           // sweeps the other way. The manager's plane itself is not moved.
                           own.SetPosition(point + step * float(i));
                           return frame.ComputeOwnCutPlane(records, index, own, nullptr);
                       });
}
