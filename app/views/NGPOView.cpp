/*
 * Moves the numbered properties of one 3D view between the property list and the live NGView.
 * ApplyValue writes one edited value into the view, using the Apply helpers where values affect
 * one another, then updates the dependent values and asks for a redraw; ReadValue goes the other
 * way through ReadOne. Both look the view up by the object's id on the call, so no view pointer is
 * kept here. The two sync flags are held in this object and tie a diffuse intensity to its
 * specular partner. An iso-surface sweep travels beside the values: LoadExtra parks it and
 * ApplyValues hands it to the view.
 */
#include "NGPOView.h"

#include "NGGlobals.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJODrawContext.h"
#include "XJODropShadow.h"
#include "XJOLightConfig.h"
#include "XJONavigation.h"
#include "XJOSideBySideStereo.h"
#include "XJOStereo.h"
#include "XJOViewSettings.h"
#include "XJOXmlDocument.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace ng_po_view
{
// Property ids as NGPropVal reports them. The numbers matter beyond being unique: several loops
// and subtractions below depend on runs of consecutive ids, so a new id must not be placed inside
// such a run.
enum
{
    kViewColor = 601,
    kViewMeshColor = 602,
    // First of three consecutive ids, one for each scale factor. 604 has no name of its own and is
    // written kViewModelScaleX + 1; subtracting 603 from an id gives the index 0, 1 or 2 into the
    // scale array.
    kViewModelScaleX = 603,
    kViewModelScaleZ = 605,
    kViewFrustumCull = 606,
    kViewDisableRotation = 607,
    kViewDisablePan = 608,
    kViewShowDimensions = 611,
    kViewHiddenLineObscure = 612,
    // This id has a case in ReadOne but none in ApplyValue, so applying it ends in the default
    // branch with an internal error.
    kViewInformation = 613,
    kViewCustomDescription = 614,
    kViewCustomText = 615,
    kViewDescription = 616,
    kViewStateInfo = 617,
    kViewInfoBox = 618,
    kViewLegends = 619,
    kViewAxis = 620,
    kViewFastSingleFrame = 621,
    kViewTwoSided = 622,
    kViewUserLogo = 623,
    kViewFrameNumber = 624,
    kViewFieldOfView = 625,
    kViewStereoMode = 626,
    kViewFocalDistance = 627,
    kViewSeparation = 628,
    kViewAutoClip = 629,
    kViewClipFront = 630,
    kViewClipBack = 631,
    kViewLightConfig = 632,
    // ApplyLightConfig refreshes the run from here to kViewMultiLast, 633 to 647, so the light
    // values must stay together.
    kViewAmbient = 633,
    kViewHeadSync = 634,
    kViewHeadDiffuse = 635,
    kViewHeadSpecular = 636,
    kViewSunDirection = 637,
    kViewSunSync = 638,
    kViewSunDiffuse = 639,
    kViewSunSpecular = 640,
    // Seven consecutive ids, 641 to 647, for the multi-headlight settings. Those between first and
    // last are written as offsets, and ApplyValue switches on the offset.
    kViewMultiFirst = 641,
    kViewMultiLast = 647,
    kViewDropShadow = 650,
    kViewShadowColor = 653,
    kViewNavCube = 660,
    kViewOriginAxis = 661,
    kViewMaxFps = 1501,
    kViewStartDelay = 1502,
    kViewStopDelay = 1503,
    kViewScaledRealTime = 1504
};

// Null when the view has no light configuration or one of another class, since dynamic_cast on a
// null pointer gives null. The same holds for the two casts below, so callers test the result
// instead of asking for the type first.
XJLightConfigBasicHeadlight* Basic(NGView* view)
{
    return dynamic_cast<XJLightConfigBasicHeadlight*>(view->GetLightConfig());
}
XJLightConfigSunAndHeadlight* Sun(NGView* view)
{
    return dynamic_cast<XJLightConfigSunAndHeadlight*>(view->GetLightConfig());
}
XJLightConfigMultiHeadlight* Multi(NGView* view)
{
    return dynamic_cast<XJLightConfigMultiHeadlight*>(view->GetLightConfig());
}

// Seconds or frames per second into whole milliseconds; false when the
// result is no delay an int holds.
bool ToMilliseconds(double ms, int* out)
{
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined behaviour. The upper limit is INT_MAX + 1 exclusive because the cast drops the
    // fraction: with a 32-bit int, 2147483647.9 still gives 2147483647. On failure *out is left
    // untouched.
    if (!std::isfinite(ms) || ms < 0.0 || ms >= static_cast<double>(INT_MAX) + 1.0)
        return false;
    *out = static_cast<int>(ms);
    return true;
}

// Whether the view draws two eyes now.
bool DrawsStereo(NGView* view)
{
    if (view->IsStereoEnabled())
        return true;
    // Side-by-side stereo is switched on in the draw context and not through IsStereoEnabled, so
    // it is asked for separately. A view with no context or no side-by-side object counts as not
    // stereo.
    XJDrawContext* context = view->GetDrawContext();
    XJSideBySideStereo* sideBySide = context ? context->GetSideBySideStereo() : nullptr;
    return sideBySide && sideBySide->IsEnabled();
}
} // namespace ng_po_view

using namespace ng_po_view;

// Both sync flags start off, so diffuse and specular intensities can be set separately until a
// sync value is applied.
NGPOView::NGPOView() : NGPropertiesObject(kView), m_bHeadlightSync(false), m_bSunSync(false)
{
    SetClassName("NGPOView");
}

NGPOView::~NGPOView() = default;

// The lookup runs on every call, so a view that has gone shows up as null here instead of as a
// stale pointer. Null also results when the global manager is missing or is not an NGViewManager,
// and callers must test for it.
NGView* NGPOView::GetView() const
{
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    return views ? views->GetViewByID(GetID()) : nullptr;
}

namespace ng_po_view
{
// SaveExtra and LoadExtra both use this name; changing it makes sweeps in files already written go
// unnoticed.
const char* const kIsoSweepElement = "IsoSurfaceSweep";

// A float read back to the value it was written from.
XJString ExactText(float value)
{
    // Nine significant digits are enough to identify a 32-bit IEEE float, while the default six
    // are not. For example 0.1f is written as 0.100000001 and reads back to the same bits.
    return XJString::Format("%.9g", static_cast<double>(value));
}

// Succeeds only when the attribute exists and its whole text is one finite number. On failure
// *value keeps what it had.
bool ReadFloat(const TiXmlElement* element, const char* name, float* value)
{
    const char* text = element->Attribute(name);
    char* end = nullptr;
    const float read = text ? std::strtof(text, &end) : 0.0f;
    // end == text means no digits were found, and a character left at *end means trailing text, so
    // "1.5x" is refused as a whole and not read as 1.5. The finite test also turns away "inf" and
    // "nan", which strtof accepts.
    if (!text || end == text || *end != '\0' || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}
} // namespace ng_po_view

bool NGPOView::SaveExtra(TiXmlElement* element) const
{
    const NGView* view = GetView();
    NGIsoSurfaceSweep sweep;
    // No element, no view and no sweep are all ordinary cases with nothing to store, so they count
    // as success. False is kept for the one real failure, an element that could not be added.
    if (!element || !view || !view->GetIsoSurfaceSweep(&sweep))
        return true;
    TiXmlElement* own = XJXmlElement::AddTextElement(element, kIsoSweepElement, "");
    if (!own)
        return false;
    XJXmlElement::SetAttributeInt(own, "IsoSurfaceID", sweep.isoSurfaceID);
    // The range ends go through ExactText so that the view rebuilds the sweep's frames from
    // exactly the same two values.
    XJXmlElement::SetAttributeString(own, "From", ExactText(sweep.from));
    XJXmlElement::SetAttributeString(own, "To", ExactText(sweep.to));
    XJXmlElement::SetAttributeInt(own, "NumFrames", sweep.numFrames);
    return true;
}

void NGPOView::LoadExtra(const TiXmlElement* element)
{
    // Cleared before anything is read, so that loading an element without a sweep does not leave
    // one from an earlier load waiting for ApplyValues.
    m_loadedIsoSweep = NGIsoSurfaceSweep();
    const TiXmlElement* own = element ? element->FirstChildElement(kIsoSweepElement) : nullptr;
    if (!own)
        return;
    // Filled as a local and copied to the member only when all parts are valid. ReadFloat may
    // succeed for From and then fail for To, and such a half-read sweep is dropped with the local.
    NGIsoSurfaceSweep sweep;
    bool hasID = false;
    bool hasFrames = false;
    // The flags tell an attribute that was really present from the fallback value; -1 or 0 alone
    // would not show the difference for the id.
    sweep.isoSurfaceID = XJXmlElement::GetAttributeInt(own, "IsoSurfaceID", -1, &hasID);
    sweep.numFrames = XJXmlElement::GetAttributeInt(own, "NumFrames", 0, &hasFrames);
    // A damaged record makes no sweep: the view then ends it as it ends
    // one that was stored without it.
    if (hasID && hasFrames && sweep.numFrames >= 2 && ReadFloat(own, "From", &sweep.from) &&
        ReadFloat(own, "To", &sweep.to))
        m_loadedIsoSweep = sweep;
}

// Applies the stored values first and the parked sweep second. The order matters because GetView
// may find the view only after the base class has applied the values.
void NGPOView::ApplyValues()
{
    NGPropertiesObject::ApplyValues();
    NGView* view = GetView();
    // LoadExtra accepts a sweep of at least 2 frames, so a frame count above 0 is the sign that
    // one is waiting.
    if (view && m_loadedIsoSweep.numFrames > 0)
        view->SetStoredIsoSurfaceSweep(m_loadedIsoSweep);
    // Dropped whether or not a view took it, so a later ApplyValues cannot set the same loaded
    // sweep again over newer changes.
    m_loadedIsoSweep = NGIsoSurfaceSweep();
}

// Sets one clip distance and, when the pair would no longer have near below far, moves the other
// one along with it. The user can so push either plane past the other without editing both values.
bool NGPOView::ApplyClip(NGView* view, int id, float value)
{
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    view->GetClipDistances(&nearDistance, &farDistance);
    if (id == kViewClipFront)
    {
        nearDistance = value;
        // Written as a negated less-than so that equal distances also count as out of order. With
        // near 1 and far 10, a new front distance of 20 gives far 22.
        if (!(nearDistance < farDistance))
            farDistance = 1.1f * value;
    }
    else
    {
        farDistance = value;
        // The mirror case: with near 1 and far 10, a new back distance of 0.5 gives near 0.45.
        if (!(nearDistance < farDistance))
            nearDistance = 0.9f * value;
    }
    // The view refuses a pair it cannot use and keeps the old one.
    return view->SetClipDistances(nearDistance, farDistance) != 0;
}

// Replaces the view's light configuration with a new one of the given type. Pointers obtained
// earlier from Basic, Sun or Multi must not be used after this call.
bool NGPOView::ApplyLightConfig(NGView* view, int type)
{
    // The view holds the only reference from here on.
    view->SetLightConfig(XJLightConfigBase::CreateLightConfig(type));
    // The new configuration brings its own intensities and angles, so the fifteen light values
    // from ambient to the last multi-headlight one are refreshed to show them.
    for (int id = kViewAmbient; id <= kViewMultiLast; ++id)
        RefreshValue(id);
    return true;
}

// Writes a headlight intensity to whichever configuration has a headlight. The diffuse flag names
// the value that was edited; with sync on, the same number goes to both intensities.
void NGPOView::ApplyHeadIntensity(NGView* view, bool diffuse, float value)
{
    const bool both = m_bHeadlightSync;
    if (XJLightConfigBasicHeadlight* bh = Basic(view))
    {
        if (diffuse || both)
            bh->SetDiffuseIntensity(value);
        if (!diffuse || both)
            bh->SetSpecularIntensity(value);
    }
    if (XJLightConfigSunAndHeadlight* sh = Sun(view))
    {
        if (diffuse || both)
            sh->SetHeadDiffuseIntensity(value);
        if (!diffuse || both)
            sh->SetHeadSpecularIntensity(value);
    }
    // Only the partner needs refreshing, because the edited value already holds the number that
    // was applied.
    if (both)
        RefreshValue(diffuse ? kViewHeadSpecular : kViewHeadDiffuse);
}

// The sun's counterpart of ApplyHeadIntensity. Only the sun-and-headlight configuration has these
// intensities; with any other the call changes nothing and refreshes nothing.
void NGPOView::ApplySunIntensity(NGView* view, bool diffuse, float value)
{
    XJLightConfigSunAndHeadlight* sh = Sun(view);
    if (!sh)
        return;
    if (diffuse || m_bSunSync)
        sh->SetSunDiffuseIntensity(value);
    if (!diffuse || m_bSunSync)
        sh->SetSunSpecularIntensity(value);
    if (m_bSunSync)
        RefreshValue(diffuse ? kViewSunSpecular : kViewSunDiffuse);
}

// Turns a frame rate into one delay used for ordinary, first and last frames alike. For example 25
// frames per second gives 40 ms, and 30 gives 33 because the fraction is cut off. A negative rate
// or one whose delay does not fit is refused before the view is touched.
bool NGPOView::ApplyFrameRate(NGView* view, float fps)
{
    // This delay stays in force for a rate of 0, or one closer to 0 than 1e-30, where the division
    // below is skipped. One frame then lasts 1000 seconds.
    int delay = 1000000;
    // A rate so low that its delay overflows is refused like a duration
    // that does not fit.
    if (std::fabs(fps) >= 1e-30f && !ToMilliseconds(1000.0 / fps, &delay))
        return false;
    // The view keeps the delays and hands them to the animation control,
    // which plays with them, the first and last frames included; a later
    // animation set-up gives the control the view's delays again.
    view->SetFrameDelay(delay);
    // The end delays are overwritten with the frame delay, so a start or stop delay set earlier is
    // lost when the rate changes. That is why both values are refreshed afterwards.
    view->SetStartDelay(delay);
    view->SetStopDelay(delay);
    RefreshValue(kViewStartDelay);
    RefreshValue(kViewStopDelay);
    // Runs after the setters above, so that in scaled real time the computed delays replace the
    // uniform ones just stored.
    if (view->IsScaledRealTime())
        view->ComputeScaledRealTimeDelays();
    return true;
}

// Sets the delay of the first or the last frame from seconds: 1.5 becomes 1500 ms. Negative times
// are refused by ToMilliseconds, and the old delay then stays.
bool NGPOView::ApplyEndDelay(NGView* view, bool first, float seconds)
{
    // Seconds beyond what an int of milliseconds holds would wrap round.
    int delay = 0;
    // The product is formed in double, so a large float cannot overflow before the range check
    // sees it.
    if (!ToMilliseconds(static_cast<double>(seconds) * 1000.0, &delay))
        return false;
    if (first)
        view->SetStartDelay(delay);
    else
        view->SetStopDelay(delay);
    return true;
}

void NGPOView::ApplyScaledRealTime(NGView* view, bool on)
{
    // The flag is set before the delays are computed or reset, so the view is already in the new
    // mode when they run.
    view->SetScaledRealTime(on);
    if (on)
        view->ComputeScaledRealTimeDelays();
    else
        view->SetAnimationFrameDelays(-1);
}

// Applies the value at one index to the view. A false return leaves before the dependencies and
// the redraw, so a refused value neither changes what is enabled nor causes drawing. Values the
// view rejects as out of range also get kIllegal in the status word.
bool NGPOView::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return false;
    NGView* view = GetView();
    if (!view)
        return Refuse("The view was not found");
    const int id = value->GetPropertyID();
    XJViewSettings& settings = view->GetViewSettings();
    // May be null. The two navigation locks then have nothing to act on when applied, and ReadOne
    // reports them as not set.
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    // Passed to RequestRedraw at the end. The light intensity and multi-headlight cases set it to
    // true; the other cases leave the ordinary request.
    bool immediate = false;
    switch (id)
    {
    case kViewColor:
        settings.GetBackground().SetColor(value->GetColor());
        // Must follow the new background colour, since the text colour is derived from it.
        // Observers are notified last, when both colours are in place.
        settings.SetTextColorFromBackground();
        settings.NotifyChanged();
        break;
    case kViewMeshColor:
        view->GetDrawSettings().SetMeshColor(value->GetColor());
        break;
    case kViewModelScaleX:
    case kViewModelScaleX + 1:
    case kViewModelScaleZ:
    {
        // The view takes all three factors in one call, so the current ones are copied and only
        // one is replaced. Id 605 gives index 2 and leaves the factors at 0 and 1 as they were.
        const float* current = view->GetModelScaleFactors();
        float scale[3] = {current[0], current[1], current[2]};
        scale[id - kViewModelScaleX] = value->GetFloat();
        view->SetModelScaleFactorsXYZ(scale[0], scale[1], scale[2]);
        break;
    }
    case kViewFrustumCull:
        settings.SetViewFrustumCulling(value->GetBool());
        break;
    case kViewDisableRotation:
        // The property says "disable" while the handler stores "allow", so the flag is inverted
        // here and again in ReadOne.
        if (navigation)
            navigation->SetAllowRotation(!value->GetBool());
        break;
    case kViewDisablePan:
        if (navigation)
            navigation->SetAllowPan(!value->GetBool());
        break;
    case kViewShowDimensions:
        view->SetShowDimensions(value->GetBool());
        break;
    case kViewHiddenLineObscure:
        view->GetDrawSettings().SetHiddenLineObscure(value->GetBool());
        break;
    case kViewCustomDescription:
        view->SetUseCustomTitle(value->GetBool());
        break;
    case kViewCustomText:
        view->SetCustomTitle(value->GetString());
        break;
    case kViewDescription:
        settings.SetShowDescription(value->GetBool());
        // The ordinary title appears only when the description is on and no custom title is in
        // use.
        settings.SetShowTitle(value->GetBool() && !view->IsUseCustomTitle());
        break;
    case kViewStateInfo:
        settings.SetShowStateInfo(value->GetBool());
        break;
    case kViewInfoBox:
        view->GetInfoBox().SetShow(value->GetBool());
        break;
    case kViewLegends:
        settings.SetShowLegend(value->GetBool());
        break;
    case kViewAxis:
        view->GetAxisCross().SetShowFixed(value->GetBool());
        break;
    case kViewFastSingleFrame:
        view->SetRenderFastSingleFrame(true, value->GetBool());
        break;
    case kViewTwoSided:
        view->SetTwoSidedLighting(value->GetBool());
        break;
    case kViewUserLogo:
        view->GetViewLogo().SetLogoShow(value->GetBool());
        break;
    case kViewFrameNumber:
        settings.SetShowFrameNumber(value->GetBool());
        break;
    case kViewFieldOfView:
        view->SetFieldOfView(value->GetFloat());
        break;
    case kViewStereoMode:
        view->GetStereo().SetMode(value->GetInt());
        break;
    case kViewFocalDistance:
        // The stereo settings store a negative distance as 0.
        view->GetStereo().SetFocalDistance(value->GetFloat());
        break;
    case kViewSeparation:
        // Percent of half the eye distance; negative is stored as 0.
        view->GetStereo().SetSeparation(value->GetFloat() / 100.0f * 2.0f);
        break;
    case kViewAutoClip:
        view->SetAutoClipping(value->GetBool());
        // Requested here, ahead of the common request at the end, so that it comes before the two
        // clip distances are refreshed.
        view->RequestRedraw(true);
        RefreshValue(kViewClipFront);
        RefreshValue(kViewClipBack);
        break;
    case kViewClipFront:
    case kViewClipBack:
        if (!ApplyClip(view, id, value->GetFloat()))
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        break;
    case kViewLightConfig:
        ApplyLightConfig(view, value->GetInt());
        break;
    case kViewAmbient:
        if (XJLightConfigBase* config = view->GetLightConfig())
            config->SetAmbientIntensity(value->GetFloat());
        immediate = true;
        break;
    case kViewHeadSync:
        // The flag is kept whatever the light configuration is, so it also governs a headlight
        // configuration chosen later.
        m_bHeadlightSync = value->GetBool();
        // Turning sync on makes the diffuse intensity win: with diffuse 0.8 and specular 0.3 both
        // become 0.8. Turning it off leaves the intensities as they are.
        if (m_bHeadlightSync)
        {
            if (XJLightConfigBasicHeadlight* bh = Basic(view))
                bh->SetSpecularIntensity(bh->GetDiffuseIntensity());
            if (XJLightConfigSunAndHeadlight* sh = Sun(view))
                sh->SetHeadSpecularIntensity(sh->GetHeadDiffuseIntensity());
        }
        RefreshValue(kViewHeadDiffuse);
        RefreshValue(kViewHeadSpecular);
        break;
    case kViewHeadDiffuse:
    case kViewHeadSpecular:
        ApplyHeadIntensity(view, id == kViewHeadDiffuse, value->GetFloat());
        immediate = true;
        break;
    case kViewSunDirection:
        if (XJLightConfigSunAndHeadlight* sh = Sun(view))
            sh->SetSunDirection(value->GetVector());
        break;
    case kViewSunSync:
        // Unlike the headlight flag, this one changes only while a configuration with a sun is
        // active; otherwise the refused edit leaves m_bSunSync as it was.
        if (XJLightConfigSunAndHeadlight* sh = Sun(view))
        {
            m_bSunSync = value->GetBool();
            if (m_bSunSync)
                sh->SetSunSpecularIntensity(sh->GetSunDiffuseIntensity());
            RefreshValue(kViewSunDiffuse);
            RefreshValue(kViewSunSpecular);
        }
        break;
    case kViewSunDiffuse:
    case kViewSunSpecular:
        // With no sun nothing changes in the lighting, so an immediate redraw is not asked for.
        immediate = Sun(view) != nullptr;
        ApplySunIntensity(view, id == kViewSunDiffuse, value->GetFloat());
        break;
    case kViewMultiFirst:
    case kViewMultiFirst + 1:
    case kViewMultiFirst + 2:
    case kViewMultiFirst + 3:
    case kViewMultiFirst + 4:
    case kViewMultiFirst + 5:
    case kViewMultiLast:
        // With another light configuration the value has nowhere to go and is ignored; ReadOne
        // gives 0 for these ids in that case.
        if (XJLightConfigMultiHeadlight* mh = Multi(view))
        {
            const float v = value->GetFloat();
            switch (id - kViewMultiFirst)
            {
            case 0:
                mh->SetPrimaryIntensity(v);
                break;
            case 1:
                mh->SetFillFactor(v);
                break;
            case 2:
                mh->SetHeadFactor(v);
                break;
            case 3:
                mh->SetPrimaryElevation(v);
                break;
            case 4:
                mh->SetPrimaryAzimuth(v);
                break;
            case 5:
                mh->SetFillElevation(v);
                break;
            // The outer cases let through offsets 0 to 6, so this branch is reached for offset 6,
            // kViewMultiLast, alone.
            default:
                mh->SetFillAzimuth(v);
                break;
            }
        }
        immediate = true;
        break;
    case kViewDropShadow:
        view->GetDropShadow().SetEnabled(value->GetBool());
        break;
    case kViewShadowColor:
        view->GetDropShadow().SetColor(value->GetColor());
        break;
    case kViewNavCube:
        view->GetNavigationCube().SetEnabled(value->GetBool());
        break;
    case kViewOriginAxis:
        view->GetAxisCross().SetShowOrigin(value->GetBool());
        break;
    case kViewMaxFps:
        if (!ApplyFrameRate(view, value->GetFloat()))
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        break;
    case kViewStartDelay:
    case kViewStopDelay:
        if (!ApplyEndDelay(view, id == kViewStartDelay, value->GetFloat()))
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        break;
    case kViewScaledRealTime:
        ApplyScaledRealTime(view, value->GetBool());
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    // Only values whose info is marked as driving others can enable or disable them, so the check
    // spares the rest the call.
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    view->RequestRedraw(immediate);
    return true;
}

// Copies one setting from the view into its value. The set argument goes only to values read with
// change detection; the others pass null, and set then keeps the 0 that ReadValue gave it. An id
// without a case leaves the value alone and returns true.
bool NGPOView::ReadOne(NGView* view, NGPropVal* value, int* set)
{
    XJViewSettings& settings = view->GetViewSettings();
    const XJNavigationHandler* navigation = view->GetNavigationHandler();
    XJLightConfigBasicHeadlight* bh = Basic(view);
    XJLightConfigSunAndHeadlight* sh = Sun(view);
    XJLightConfigMultiHeadlight* mh = Multi(view);
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kViewColor:
    case kViewMeshColor:
    {
        const XJColor c = id == kViewColor ? settings.GetBackground().GetCenterColor()
                                       : view->GetDrawSettings().GetMeshColor();
        // Colours have no setter here that detects changes, so the comparison is made by hand and
        // must come before SetColor overwrites the old colour.
        if (value->GetColor() == c)
            *set = NGPropVal::kUnchanged;
        value->SetColor(c.r, c.g, c.b);
        return true;
    }
    case kViewModelScaleX:
    case kViewModelScaleX + 1:
    case kViewModelScaleZ:
        return value->SetFloat(view->GetModelScaleFactors()[id - kViewModelScaleX], set);
    case kViewFrustumCull:
        return value->SetBool(settings.GetViewFrustumCulling(), set);
    case kViewDisableRotation:
        return value->SetBool(navigation && !navigation->GetAllowRotation(), nullptr);
    case kViewDisablePan:
        return value->SetBool(navigation && !navigation->GetAllowPan(), nullptr);
    case kViewShowDimensions:
        return value->SetBool(view->IsShowDimensions(), nullptr);
    case kViewHiddenLineObscure:
        return value->SetBool(view->GetDrawSettings().GetHiddenLineObscure(), set);
    case kViewInformation:
        // A view without a case says so.
        return value->SetString(view->GetViewCase() ? InfoPage(XJResultID(m_iID, -1))
                                                    : XJString("<p>No case in the view</p>"));
    case kViewCustomDescription:
        return value->SetBool(view->IsUseCustomTitle(), nullptr);
    case kViewCustomText:
        return value->SetString(view->GetCustomTitle());
    case kViewDescription:
        return value->SetBool(settings.GetShowDescription(), nullptr);
    case kViewStateInfo:
        return value->SetBool(settings.GetShowStateInfo(), nullptr);
    case kViewInfoBox:
        return value->SetBool(view->GetInfoBox().GetShow(), nullptr);
    case kViewLegends:
        return value->SetBool(settings.GetShowLegend(), nullptr);
    case kViewAxis:
        return value->SetBool(view->GetAxisCross().GetShowFixed(), nullptr);
    case kViewFastSingleFrame:
        return value->SetBool(view->IsRenderFastSingleFrame(), set);
    case kViewTwoSided:
        return value->SetBool(view->IsTwoSidedLighting(), set);
    case kViewUserLogo:
        return value->SetBool(view->GetViewLogo().GetLogoShow(), nullptr);
    case kViewFrameNumber:
        return value->SetBool(settings.GetShowFrameNumber(), nullptr);
    case kViewFieldOfView:
        return value->SetFloat(view->GetFieldOfView(), set);
    case kViewStereoMode:
        return value->SetInt(view->GetStereo().GetMode(), set);
    case kViewFocalDistance:
        return value->SetFloat(view->GetStereo().GetFocalDistance(), nullptr);
    case kViewSeparation:
        return value->SetFloat(view->GetStereo().GetSeparation() * 0.5f * 100.0f, set);
    case kViewAutoClip:
        return value->SetBool(view->IsAutoClipping(), nullptr);
    case kViewClipFront:
    case kViewClipBack:
    {
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        view->GetClipDistances(&nearDistance, &farDistance);
        return value->SetFloat(id == kViewClipFront ? nearDistance : farDistance, nullptr);
    }
    case kViewLightConfig:
    {
        const XJLightConfigBase* config = view->GetLightConfig();
        // A view without a light configuration reads as type 0, the same number ApplyDependencies
        // takes as one with a headlight.
        return value->SetInt(config ? config->GetType() : 0, nullptr);
    }
    case kViewAmbient:
    {
        const XJLightConfigBase* config = view->GetLightConfig();
        return value->SetFloat(config ? config->GetAmbientIntensity() : 0.0f, nullptr);
    }
    case kViewHeadSync:
        return value->SetBool(m_bHeadlightSync, nullptr);
    case kViewHeadDiffuse:
        // The basic headlight is asked first, then the sun-and-headlight one; a configuration of
        // neither kind reads as 0.
        return value->SetFloat(bh   ? bh->GetDiffuseIntensity()
                               : sh ? sh->GetHeadDiffuseIntensity()
                                    : 0.0f,
                               nullptr);
    case kViewHeadSpecular:
        return value->SetFloat(bh   ? bh->GetSpecularIntensity()
                               : sh ? sh->GetHeadSpecularIntensity()
                                    : 0.0f,
                               nullptr);
    case kViewSunDirection:
        return value->SetVector(sh ? sh->GetSunDirection() : XJVector(0.0f, 0.0f, 0.0f), nullptr);
    case kViewSunSync:
        return value->SetBool(m_bSunSync, nullptr);
    case kViewSunDiffuse:
        return value->SetFloat(sh ? sh->GetSunDiffuseIntensity() : 0.0f, nullptr);
    case kViewSunSpecular:
        return value->SetFloat(sh ? sh->GetSunSpecularIntensity() : 0.0f, nullptr);
    case kViewMultiFirst:
        return value->SetFloat(mh ? mh->GetPrimaryIntensity() : 0.0f, nullptr);
    case kViewMultiFirst + 1:
        return value->SetFloat(mh ? mh->GetFillFactor() : 0.0f, nullptr);
    case kViewMultiFirst + 2:
        return value->SetFloat(mh ? mh->GetHeadFactor() : 0.0f, nullptr);
    case kViewMultiFirst + 3:
        return value->SetFloat(mh ? mh->GetPrimaryElevation() : 0.0f, nullptr);
    case kViewMultiFirst + 4:
        return value->SetFloat(mh ? mh->GetPrimaryAzimuth() : 0.0f, nullptr);
    case kViewMultiFirst + 5:
        return value->SetFloat(mh ? mh->GetFillElevation() : 0.0f, nullptr);
    case kViewMultiLast:
        return value->SetFloat(mh ? mh->GetFillAzimuth() : 0.0f, nullptr);
    case kViewDropShadow:
        return value->SetBool(view->GetDropShadow().IsEnabled(), nullptr);
    case kViewShadowColor:
    {
        const XJColor& c = view->GetDropShadow().GetColor();
        return value->SetColor(c.r, c.g, c.b);
    }
    case kViewNavCube:
        return value->SetBool(view->GetNavigationCube().IsEnabled(), nullptr);
    case kViewOriginAxis:
        return value->SetBool(view->GetAxisCross().GetShowOrigin(), nullptr);
    case kViewMaxFps:
    {
        // What the animation plays with.
        const int delay = view->GetAnimationControl()->GetFrameChangeDelay();
        // A delay of 0 is shown as a rate of 0 to avoid dividing by it. Because delays are whole
        // milliseconds, a rate need not read back as entered: 30 is stored as 33 ms and reads as
        // about 30.3.
        return value->SetFloat(delay == 0 ? 0.0f : 1000.0f / static_cast<float>(delay), nullptr);
    }
    case kViewStartDelay:
        // The delays come back from the animation control in milliseconds and are shown in
        // seconds, 1500 as 1.5, the reverse of ApplyEndDelay.
        return value->SetFloat(
            static_cast<float>(view->GetAnimationControl()->GetFirstFrameDelay()) / 1000.0f,
            nullptr);
    case kViewStopDelay:
        return value->SetFloat(
            static_cast<float>(view->GetAnimationControl()->GetLastFrameDelay()) / 1000.0f,
            nullptr);
    case kViewScaledRealTime:
        return value->SetBool(view->IsScaledRealTime(), nullptr);
    default:
        return true;
    }
}

// Reads the value at one index from the view. An index without a value is not an error: it returns
// true with the status left at unchanged. A missing view returns false with that same status.
bool NGPOView::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    NGView* view = GetView();
    if (!view)
        return false;
    SetStatusWord(status, 0);
    // Only the values read with change detection fill this in.
    int set = 0;
    ReadOne(view, value, &set);
    return FinishRead(value, set, status);
}

// Enables or disables the values that depend on the given one. It works from the value in the list
// and not from the view, so it does not need a view to exist.
void NGPOView::ApplyDependencies(NGPropVal* value)
{
    if (!value)
        return;
    const int t = value->GetInt();
    switch (value->GetPropertyID())
    {
    case kViewCustomDescription:
        SetValueEnabled(kViewCustomText, t != 0, true);
        break;
    case kViewDescription:
    {
        // The custom text depends on two switches: the description must be shown and the custom
        // one chosen. If the second value is not in the list, the text is disabled.
        const NGPropVal* custom = FindValue(kViewCustomDescription);
        SetValueEnabled(kViewCustomDescription, t != 0, true);
        SetValueEnabled(kViewCustomText, t != 0 && custom && custom->GetBool(), true);
        break;
    }
    case kViewStereoMode:
        SetValueEnabled(kViewFocalDistance, t == 0, true);
        break;
    case kViewAutoClip:
        // Clip distances can be edited only while automatic clipping is off.
        SetValueEnabled(kViewClipFront, t == 0, false);
        SetValueEnabled(kViewClipBack, t == 0, false);
        break;
    case kViewLightConfig:
        // Types 0 and 1 have a headlight, type 1 also a sun, and type 2 the multi-headlight
        // values. Type 1 thus enables 634 to 640 and disables 641 to 647. Ambient, 633, is in none
        // of the loops because it does not depend on the type.
        for (int id = kViewHeadSync; id <= kViewHeadSpecular; ++id)
            SetValueEnabled(id, t == 0 || t == 1, false);
        for (int id = kViewSunDirection; id <= kViewSunSpecular; ++id)
            SetValueEnabled(id, t == 1, false);
        for (int id = kViewMultiFirst; id <= kViewMultiLast; ++id)
            SetValueEnabled(id, t == 2, false);
        break;
    default:
        break;
    }
}

// Covers the conditions that come from the view itself and not from another value in the list.
// Dimensions are for parallel projection and the field of view for perspective, so exactly one of
// the two is enabled at a time.
void NGPOView::UpdateEnabledStates()
{
    NGView* view = GetView();
    if (!view)
        return;
    const bool perspective = view->IsPerspectiveProjection();
    SetValueEnabled(kViewShowDimensions, !perspective, true);
    SetValueEnabled(kViewFieldOfView, perspective, true);
    const bool stereo = DrawsStereo(view);
    SetValueEnabled(kViewStereoMode, stereo, true);
    SetValueEnabled(kViewSeparation, stereo, true);
    // Takes both conditions together, whereas ApplyDependencies looks at the stereo mode alone;
    // this call adds the test that stereo is really being drawn.
    SetValueEnabled(kViewFocalDistance,
                    stereo && view->GetStereo().GetMode() == XJStereo::kFixedFocus, true);
}
