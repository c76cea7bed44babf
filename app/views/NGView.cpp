/*
 * Keeps the state of one view on top of the engine's view and pushes it into the engine's own
 * objects: camera, texts, overlays, seed box, logo, animation and the cut plane that clips the
 * view. The view's case is its frame set 0, and questions about a case go through a table of
 * functions that can be replaced. A sweep animation is remembered by the kind and id of the object
 * it moves, so that it can be ended, followed or built again when objects or frames change.
 * Settings are copied between views by collecting property groups, filtering them and applying the
 * rest.
 */
#include "NGView.h"

#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "NGAPIViewWidget.h"
#include "NGCommandLineOptions.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOCutplane.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSettings.h"
#include "NGStoredResults.h"
#include "NGUILink.h"
#include "NGViewManager.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOAnimation.h"
#include "XJOCommandHandlerBase.h"
#include "XJODerivedObjects.h"
#include "XJOAxisCross.h"
#include "XJODataImageManager.h"
#include "XJOGlobals.h"
#include "XJONavigationCube.h"
#include "XJOViewLogo.h"
#include "XJQIconMaps.h"
#include "XJQRGBImage.h"
#include "NGIconMaps.h"
#include "XJOBitmapFont.h"
#include "XJOColorLegend.h"
#include "XJOInfoBox.h"
#include "XJOBoundingBox.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOLocator.h"
#include "XJODrawContext.h"
#include "XJODropShadow.h"
#include "XJONavigation.h"
#include "XJOOpenGLLighting.h"
#include "XJORenderContext.h"
#include "XJOSideBySideStereo.h"
#include "XJONumericArrays.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace ng_view
{
// Value ids of the groups the view and the copy filter touch.
const int kNavigationGroup = 105;
const int kAllowWalk = 4005;
const int kViewGroup = 101;
const int kViewTitle = 1001;
const int kViewDescription = 1018;
const int kCutplaneGroup = 115;
const int kCutplanePosition = 13002;
const int kCutplaneNormal = 13003;
// Cut-plane properties: the view it clips, its point, normal and distance.
const int kCutplaneClass = 32;
const int kPropClipViewID = 236;
const int kPropPoint = 200;
const int kPropNormal = 201;
const int kPropClipViewDistance = 237;

// The view a cut plane clips (its value of 236); -1 for none.
int ClipViewOf(const NGPropertiesObject* plane)
{
    const NGPropVal* value = plane ? plane->FindValue(kPropClipViewID) : nullptr;
    return value ? value->GetInt() : -1;
}

// The cast gives null both for a null pointer and for a frame set that is not an NGViewCase, so
// either one yields an empty name.
XJString CaseName(const XJFrameSet* frameSet)
{
    const NGViewCase* viewCase = dynamic_cast<const NGViewCase*>(frameSet);
    return viewCase ? viewCase->GetName() : XJString("");
}
XJString CaseTitle(const XJFrameSet* frameSet)
{
    const NGViewCase* viewCase = dynamic_cast<const NGViewCase*>(frameSet);
    return viewCase ? viewCase->GetTitle() : XJString("");
}
// Each missing link, be it the case, its manager or the class, leads to null, so callers need one
// test only.
NGObjectClass* CaseObjectClass(XJFrameSet* frameSet, int kind)
{
    NGViewCase* viewCase = dynamic_cast<NGViewCase*>(frameSet);
    NGViewCaseOCManager* manager = viewCase ? viewCase->GetOCManager() : nullptr;
    return manager ? manager->FindByType(kind) : nullptr;
}
// Without the case's reader at hand, the first file's extension tells.
bool ForgeFileName(const XJFrameSet* frameSet)
{
    const XJDatabase* db = frameSet ? frameSet->GetDatabase() : nullptr;
    if (!db || db->GetFileNames().GetNumItems() < 1)
        return false;
    const char* name = ~db->GetFileNames()[0];
    const size_t n = name ? std::strlen(name) : 0;
    // The length test comes first because name + n - 4 would point before the start of a shorter
    // name. The comparison ignores case, so "beam.FG2" matches.
    return n >= 4 && strcasecmp(name + n - 4, ".fg2") == 0;
}

// The functions are matched to the members of NGViewCaseHooks by position, so their order must
// follow that type.
NGViewCaseHooks s_hooks = {CaseName, CaseTitle, CaseObjectClass, ForgeFileName};

// Returns false without settings and then leaves the value as it was, so a caller needs a default
// of its own.
bool ReadSetting(const char* key, int& value)
{
    NGSettings* settings = NGGetSettings();
    return settings && settings->ReadInt(XJString(key), value);
}
} // namespace ng_view

// Returns the table itself, not a copy: an assignment through the reference changes the behaviour
// of all views. The entries are called without a null test, so each must remain set.
NGViewCaseHooks& NGGetViewCaseHooks()
{
    return ng_view::s_hooks;
}

// The view starts with id -1, which the cut planes also use for "clips no view"; the searches by
// view id below skip a view in that state.
NGView::NGView()
    : XJView(-1), m_bZoomNavigate(false), m_bAutomaticRotPoint(true), m_pWidget(nullptr),
      m_bRenderFastSingleFrameSet(false), m_bRenderFastSingleFrame(false), m_bScaledRealTime(false),
      m_bCutplaneAnimation(false), m_iSweptKind(0), m_iSweptID(-1), m_bShowPlaneLocator(false),
      m_bShowBoxLocator(false), m_bSeedPointsDirty(false), m_bShowDimensions(false),
      m_bUseCustomTitle(false), m_bSpin(false), m_bContinousPicking(false), m_iFrameDelay(100),
      m_iStartStopDelay(100), m_iStopDelay(100),
      m_bLogoImage(false), m_aiLogoPlacement{0, 0, 0}, m_afLogoScale{1.0f, 1.0f},
      m_bFlipbookPreferred(false)
{
    SetClassName("NGView");
    // An engine view that did not come up completely gets only the initial values above; none of
    // the set-up below touches its parts.
    if (!IsComplete())
        return;
    const NGCommandLineOptions* options = NGGetCommandLineOptions();
    SetDebugInfo(options && options->m_bDebug);
    // This also switches walking off, as the two are set as opposites.
    SetZoomNavigate(true);
    XJViewSettings& settings = GetViewSettings();
    settings.SetShowTitle(true);
    settings.SetShowDescription(true);
    settings.SetStateInfoType(XJViewSettings::kStateInfoAuto);
    settings.SetViewFrustumCulling(true);
    GetRenderSettings().SetPolygonOffset(true);
    GetDrawSettings().SetMeshFactor(0.0f);
    // The info box stays on, without the lines the view's title and the
    // description already tell; the fixed axis cross starts off.
    XJInfoBox& infoBox = GetInfoBox();
    infoBox.SetShowModelNames(false);
    infoBox.SetShowViewTitle(false);
    infoBox.SetShowDatabaseName(false);
    // Must come before ApplyAnimationDelays below: the frame rate read here replaces the 100 ms
    // defaults that would otherwise be handed to the animation control.
    ReadPreferences();
    GetAxisCross().SetShowFixed(false);
    SetupNavigationCube();
    SetupBoxLocator();
    ApplyAnimationDelays();
    // The drop shadow starts off; when it is switched on the model is cut
    // at the shadow plane.
    XJDropShadow& shadow = GetDropShadow();
    shadow.SetEnabled(false);
    shadow.SetClipModel(true);
    shadow.SetClipShadowmodel(true);
    shadow.SetOverlayModelOnShadow(false);
}

namespace ng_view
{
// Faces 1 to 6 (+X -X +Y -Y +Z -Z) and their tiles of icon map 10.
struct CubeFace
{
    // The name is the key under which the face's image is shared in the image manager, so it must
    // be unique among the images there.
    const char* name;
    int tile;
};
// The tiles are stored with the three positive faces first and the negative ones after them, while
// the faces alternate in sign; this is why the tile numbers run 0, 3, 1, 4, 2, 5.
const CubeFace kCubeFaces[6] = {
    {"#INTERNAL_CRXPELTA#_NAV_CUBE_POSX", 0}, {"#INTERNAL_CRXPELTA#_NAV_CUBE_NEGX", 3},
    {"#INTERNAL_CRXPELTA#_NAV_CUBE_POSY", 1}, {"#INTERNAL_CRXPELTA#_NAV_CUBE_NEGY", 4},
    {"#INTERNAL_CRXPELTA#_NAV_CUBE_POSZ", 2}, {"#INTERNAL_CRXPELTA#_NAV_CUBE_NEGZ", 5}};
} // namespace ng_view

void NGView::SetupNavigationCube()
{
    XJNavigationCube& cube = GetNavigationCube();
    cube.SetEnabled(true);
    cube.SetAnchor(2);
    cube.SetViewportSize(100, 100);
    // Faces are numbered from 1 for the cube and from 0 in the table.
    for (int face = 1; face <= 6; ++face)
    {
        const ng_view::CubeFace& entry = ng_view::kCubeFaces[face - 1];
        SetNavigationCubeFaceImage(XJString(entry.name), NGGetIconHandle(10, entry.tile), face);
    }
    cube.SetShowAxisLabels(true);
}

// The image is made once and found by name afterwards, so further views share it and do not
// convert the tile again. The icon handle is used only when nothing is found.
bool NGView::SetNavigationCubeFaceImage(const XJString& name, const XJQIconHandle& xpm, int face)
{
    XJDataImageManager* images = XJAPIGetImageManager();
    // An image of that name but of another class fails the cast and counts as not found.
    XJRef<XJRGBImage> image(images ? dynamic_cast<XJQRGBImage*>(images->FindImage(name)) : nullptr);
    if (!image.Get())
    {
        // The tile's clear colour is white: put it back under the
        // transparent pixels, as the image keeps no alpha.
        QImage tile = XJQImageFromXPM(xpm);
        // Three bytes per pixel leave no room for alpha, so transparency has to be resolved while
        // copying. Otherwise the colour stored beneath the transparent pixels would show.
        QImage rgb(tile.size(), QImage::Format_RGB888);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
            {
                const QRgb pixel = tile.pixel(x, y);
                rgb.setPixel(x, y, qAlpha(pixel) == 0 ? qRgb(255, 255, 255) : pixel);
            }
        auto* made = new XJQRGBImage;
        // The reference takes hold of the new image before it is filled and passed on, so it is
        // held throughout these steps.
        image.Reset(made);
        if (!rgb.isNull())
            made->SetFromQImage(rgb);
        // The name set here is what the next FindImage asks for, so it is given before the image
        // goes to the manager.
        made->SetFileName(name);
        made->SetBytesPerPixel(3);
        if (images)
            images->AddImage(made);
    }
    GetNavigationCube().SetFaceImage(face, image.Get());
    return true;
}

// The widget is told and not deleted; it has to drop its pointer to this view before the view's
// memory goes.
NGView::~NGView()
{
    if (m_pWidget)
        m_pWidget->ViewDeleted(this);
}

// A colour or number is applied only when its key could be read, so missing preferences leave the
// engine's values and those of the constructor in force.
void NGView::ReadPreferences()
{
    NGSettings* settings = NGGetSettings();
    if (!settings)
        return;
    unsigned char r, g, b;
    if (settings->ReadColor(XJString("Preferences/BackgroundColor"), r, g, b))
        GetBackground().SetColor(XJColor(r, g, b));
    if (settings->ReadColor(XJString("Preferences/TextColor"), r, g, b))
        GetDrawSettings().SetTextColor(XJColor(r, g, b));
    if (settings->ReadColor(XJString("Preferences/MeshColor"), r, g, b))
        GetDrawSettings().SetMeshColor(XJColor(r, g, b));
    bool autoRot = false;
    if (settings->ReadBool(XJString("Preferences/AutoRotationPoint"), autoRot))
        m_bAutomaticRotPoint = autoRot;
    int fps = -1;
    // The test for a positive rate also protects the division. A maximum of 30 frames per second
    // gives 1000 / 30 = 33 ms, used for all three delays.
    if (settings->ReadInt(XJString("Preferences/MaxFPS"), fps) && fps > 0)
    {
        m_iFrameDelay = 1000 / fps;
        m_iStartStopDelay = m_iStopDelay = m_iFrameDelay;
    }
    int projection = 0;
    // Only the value 1 selects the perspective projection; any other stored number gives the
    // parallel one.
    if (settings->ReadInt(XJString("Preferences/Projection"), projection))
        SetPerspectiveProjection(projection == 1, false);
    bool flipbook = false;
    // The result of the read is not tested, so the initial false is what applies when the key is
    // missing.
    settings->ReadBool(XJString("Preferences/FlipbookAnimation"), flipbook);
    m_bFlipbookPreferred = flipbook;
    SetFlipbookEnabled(flipbook);
}

// A text that is not blank also turns the custom title on. A blank one is stored but leaves the
// switch as it is, so clearing the text does not by itself bring the case title back.
void NGView::SetDescription(const XJString& text)
{
    m_sCustomTitle = text;
    if (!text.IsBlank())
        SetUseCustomTitle(true);
}

// The first rule that applies wins: hidden gives nothing, a custom text stands alone, a view
// without a case reads "Empty", and otherwise the case title is followed by the superimposed
// cases.
XJString NGView::GetDescription() const
{
    if (!GetViewSettings().GetShowDescription())
        return XJString("");
    if (m_bUseCustomTitle)
        return m_sCustomTitle;
    const XJFrameSet* viewCase = GetViewCaseConst();
    if (!viewCase)
        return XJString("Empty");
    XJString text = ng_view::s_hooks.caseTitle(viewCase);
    // Cases are superimposed as further frame sets of the view or, as
    // "view addadditionalcase" does it, synchronised with the first.
    std::vector<const XJFrameSet*> superimposed;
    for (int i = 1; i < GetNumFrameSets(); ++i)
        superimposed.push_back(GetFrameSet(i));
    for (int i = 0; i < GetNumSynchronisedFrameSets(); ++i)
        superimposed.push_back(GetSynchronisedFrameSet(i));
    if (superimposed.empty())
        return text;
    text += " - Superimposed: ";
    bool first = true;
    const XJFrameSetManager* manager = viewCase->GetOwner();
    for (const XJFrameSet* shown : superimposed)
    {
        // Only frame sets that the case's owner still knows by id are named, and the title is read
        // from the set found there. Two of them give, for example, "Wing - Superimposed: Tail,
        // Flap".
        const XJFrameSet* held = manager && shown ? manager->FindFrameSet(shown->GetID()) : nullptr;
        if (!held)
            continue;
        // The flag follows the names actually written and not the loop position, so a skipped
        // first entry leaves no leading comma.
        if (!first)
            text += ", ";
        text += ng_view::s_hooks.caseTitle(held);
        first = false;
    }
    return text;
}

// Runs the engine's own step first and returns its stamp, then brings along what depends on the
// camera: the clipping cut plane and, while commands are logged, the pending navigation entry.
int NGView::Touch()
{
    const int stamp = XJView::Touch();
    UpdateClipViewCutplane();
    XJCommandHandlerBase* handler = NGGetCommandHandlerBase();
    if (handler && handler->IsLogging())
    {
        XJVector eye, vrp, up;
        if (GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up))
        {
            // The order of the nine numbers is eye, view reference point, up vector, with x, y and
            // z of each. The receiver gets a bare array, so the order is part of the agreement.
            const float nav[9] = {eye.x, eye.y, eye.z, vrp.x, vrp.y, vrp.z, up.x, up.y, up.z};
            NGSetPendingNavigationLog(nav, GetNavigationHandler()->GetZoomFactor());
        }
    }
    return stamp;
}

// Looks along the axis in which the model is thinnest, so that its largest face is seen. Extents
// 10, 2, 5 give 3, the view along Y. Ties go to Z when it is among the smallest, so a cube gives
// 5.
int NGView::AutomaticViewDirection(const XJVector& e)
{
    if (e.x < e.y && e.x < e.z)
        return 1;
    if (e.z <= (e.x < e.y ? e.x : e.y))
        return 5;
    return 3;
}

// A two-dimensional model overrides the preference with direction 4. Preferences outside 0 to 6
// count as 0, which means automatic, so the result is always 1 to 6.
int NGView::ChooseViewDirection(int preference, bool twoDimensionalModel, const XJVector& extent)
{
    int d = preference < 0 || preference > 6 ? 0 : preference;
    if (twoDimensionalModel)
        d = 4;
    if (d == 0)
        d = AutomaticViewDirection(extent);
    return d;
}

// The fallback is returned when there is nothing to measure: no frame sets, no bounding box, or an
// invalid one.
int NGView::GetAutomaticViewDirection(int fallback) const
{
    XJBoundingBox box;
    if (GetNumFrameSets() == 0 || !GetBoundingBox(&box, true, true, false) || !box.IsValid())
        return fallback;
    return AutomaticViewDirection(box.GetExtent());
}

// Places the camera on one of the six axis directions around the model, fits the zoom and returns
// whether the fit succeeded. Without a valid bounding box the camera stays where it is and the
// result is false, though a requested redraw still happens.
bool NGView::ResetNavigation(bool redraw)
{
    // Reset now: the next generation leaves the camera where it is.
    GetNavigationHandler()->SetResetFlag(false);
    XJBoundingBox box;
    bool fitted = false;
    if (GetNumFrameSets() != 0 && GetBoundingBox(&box, true, true, true) && box.IsValid())
    {
        const float r = box.GetMaxExtent();
        const XJVector c = box.GetCenter();
        int preference = 0;
        // Set again because a failed read is not relied on to leave the variable untouched.
        if (!ng_view::ReadSetting("Preferences/ViewDirection", preference))
            preference = 0;
        int d = preference < 0 || preference > 6 ? 0 : preference;
        if (ng_view::s_hooks.isTwoDimensionalModel(GetViewCaseConst()))
            d = 4;
        if (d == 0)
            d = GetAutomaticViewDirection(1);
        // The eye stands two model sizes from the centre: a largest extent of 3 around the origin
        // puts it at x = 6. This start is direction 1 and also serves the default branch of the
        // switch.
        XJVector eye = c + XJVector(2.0f * r, 0.0f, 0.0f);
        XJVector up(0.0f, 0.0f, 1.0f);
        switch (d)
        {
        case 2:
            eye = c - XJVector(2.0f * r, 0.0f, 0.0f);
            break;
        case 3:
            eye = c + XJVector(0.0f, 2.0f * r, 0.0f);
            break;
        case 4:
            eye = c - XJVector(0.0f, 2.0f * r, 0.0f);
            break;
        case 5:
            eye = c + XJVector(0.0f, 0.0f, 2.0f * r);
            // Looking along Z, an up vector on Z would be parallel to the line of sight and define
            // no orientation, so Y takes its place here and in direction 6.
            up.Set(0.0f, 1.0f, 0.0f);
            break;
        case 6:
            eye = c - XJVector(0.0f, 0.0f, 2.0f * r);
            up.Set(0.0f, 1.0f, 0.0f);
            break;
        default:
            break;
        }
        // The camera is set before the fit, which works from the direction given here; rotation
        // point and zoom factor are put back first so that nothing of the old view carries over.
        XJNavigationHandler* navigation = GetNavigationHandler();
        navigation->SetEyeVrpUp(eye, c, up);
        navigation->SetRotationPoint(c, 0);
        navigation->SetZoomFactor(1.0f);
        fitted = FitToBoundingBox(false, true);
    }
    if (redraw)
        RequestRedraw(false);
    return fitted;
}

bool NGView::GetAllPropertyGroups(XJPropertyGroupAPI& group)
{
    const bool ok = XJView::GetAllPropertyGroups(group);
    if (ok && m_bZoomNavigate)
    {
        // Zoom navigation and walking exclude each other.
        for (int i = 0; i < group.GetNumSubGroups(); ++i)
        {
            XJPropertyGroup* sub = group.GetSubGroup(i);
            if (sub && sub->GetType() == ng_view::kNavigationGroup)
                sub->SetBool(ng_view::kAllowWalk, 0, true);
        }
    }
    return ok;
}

// The text is worked out anew for each draw, since case titles and superimposed cases can change
// in between. The call names XJView explicitly because this class's own SetDescription would store
// the result as a custom title.
bool NGView::Draw(bool noSwap, bool interruptible)
{
    XJView::SetDescription(GetDescription());
    return XJView::Draw(noSwap, interruptible);
}

// Finds the overlay under a window position by repeating the placement rules of the drawing code,
// so a change to either must be made in both. The first match wins, in the order info box, axis
// cross, description, state text, frame number, legends.
int NGView::HitTestOverlay(int x, int y, void** item)
{
    // Cleared first, so the caller gets null for no hit and also for the text overlays, which have
    // no object to hand out.
    if (item)
        *item = nullptr;
    const XJFrame* frame = GetCurrentFrame();
    XJDrawContext* context = GetDrawContext();
    if (!frame || !context)
        return kOverlayNone;
    const int W = GetViewportSize()[0];
    const int H = GetViewportSize()[1];
    // The window counts y from the top, the overlays from the bottom: in a view 600 pixels high, y
    // = 0 becomes 599.
    const int yUp = H - y - 1;
    const XJViewSettings& settings = GetViewSettings();

    // The info box where it is drawn: the engine's lines are the height of
    // "A" in font 0 and one pixel.
    XJInfoBox& infoBox = GetInfoBox();
    // A hidden info box leaves the font null, which skips the whole test.
    XJBitmapFont* boxFont = infoBox.GetShow() ? context->GetFont(0) : nullptr;
    if (boxFont)
    {
        XJRectF box, text;
        const int lineHeight = boxFont->GetTextHeight(XJString("A")) + 1;
        if (infoBox.GetBoxRect(W, H, lineHeight, box, text, *context) && x >= box.x1 &&
            x < box.x2 && yUp >= box.y1 && yUp < box.y2)
        {
            if (item)
                *item = static_cast<XJObject*>(&infoBox);
            return kOverlayInfoBox;
        }
    }

    // The fixed axis cross: its anchor's corner, the centre, with the
    // offsets and size it keeps.
    XJAxisCross& cross = GetAxisCross();
    const bool fixedCross = cross.GetShowFixed();
    if (fixedCross)
    {
        // Anchors 0 and 1 are the top left and right corners, 2 and 3 the bottom ones, and 4 is
        // the centre. The offset leads to the middle of the cross, hence half the size is taken
        // off: offset 50 and size 80 give a left edge of 10.
        const int a = cross.GetFixedAnchor();
        const int ox = cross.GetFixedAnchorOffset()[0], oy = cross.GetFixedAnchorOffset()[1];
        const int sx = cross.GetFixedAnchorSize()[0], sy = cross.GetFixedAnchorSize()[1];
        int left = 0, bottom = 0;
        bool placed = true;
        switch (a)
        {
        case 0:
            left = ox - sx / 2;
            bottom = H - oy - sy / 2;
            break;
        case 1:
            left = W - ox - sx / 2;
            bottom = H - oy - sy / 2;
            break;
        case 2:
            left = ox - sx / 2;
            bottom = oy - sy / 2;
            break;
        case 3:
            left = W - ox - sx / 2;
            bottom = oy - sy / 2;
            break;
        case 4:
            left = ox + W / 2 - sx / 2;
            bottom = oy + H / 2 - sy / 2;
            break;
        default:
            // An anchor the switch does not know cannot be hit, instead of being taken for the
            // corner at 0, 0.
            placed = false;
            break;
        }
        if (placed && x >= left && x < left + sx && yUp >= bottom && yUp < bottom + sy)
        {
            if (item)
                *item = static_cast<XJObject*>(&cross);
            return kOverlayAxisCross;
        }
    }

    // Title and description hang from the top left, as the view draws them.
    const XJString title = GetTitle();
    const XJString description = GetDescription();
    const bool showTitle = settings.GetShowTitle() && !title.IsBlank();
    const bool showDescription = settings.GetShowDescription() && !description.IsBlank();
    // Selecting the font changes the context's current font, and the widths measured below belong
    // to that font, so it has to be selected before measuring.
    if ((showTitle || showDescription) && context->SetFontIndex(5) && context->GetCurrentFont())
    {
        XJBitmapFont* font = context->GetCurrentFont();
        int w = 0, g = 0;
        // A hidden or blank line is passed as null and takes no height, so the area shrinks to the
        // lines really shown.
        for (const XJString* text :
             {showTitle ? &title : nullptr, showDescription ? &description : nullptr})
            if (text)
            {
                w = std::max(w, font->GetTextWidth(*text));
                g += font->GetTextHeight(XJString(" "));
            }
        // The area starts 15 pixels from the left and 10 from the top. Two lines of 14 pixels in a
        // view 600 high cover the rows from 562 up to, but not including, 590.
        if (x >= 15 && x < w + 15 && yUp >= H - g - 10 && yUp < H - 10)
            return kOverlayDescription;
    }

    // The state and frame texts use another font than the title, so it is switched again before
    // they are measured.
    if (!context->SetFontIndex(2) || !context->GetCurrentFont())
        return kOverlayNone;
    XJBitmapFont* font = context->GetCurrentFont();
    const int a = font->GetTextHeight(XJString("A"));
    // The state texts stand right of a fixed axis cross.
    const int x0 = fixedCross ? 70 : 15;
    int h = 0;
    if (settings.GetShowStateInfo())
    {
        const XJDataState* state = frame->GetDataState();
        const XJDataStateInfo* info = state ? state->GetStateInfo() : nullptr;
        int w = 0;
        if (info)
        {
            // Type 1 shows the name, or the value when the name is blank; type 2 shows the value,
            // type 3 the name, and type 4 both.
            const int t = settings.GetStateInfoType();
            bool named = false;
            if ((t == 1 || t == 3 || t == 4) && !info->m_sName.IsBlank())
            {
                w = font->GetTextWidth(info->m_sName);
                h = a;
                named = true;
            }
            // Values above 2.99e38 count as undefined and give no line, so the area does not reach
            // over text that is not there.
            if ((t == 2 || t == 4 || (t == 1 && !named)) && !(info->m_fReferenceValue > 2.99e38f))
            {
                const XJString line = XJString::Format("%s: %g  ", ~info->GetReferenceTypeName(),
                                                       double(info->m_fReferenceValue));
                w = std::max(w, font->GetTextWidth(line));
                // A second line adds its height and a gap of 2 pixels: with letters 12 high, one
                // line takes 12 and two take 26.
                h += h > 0 ? a + 2 : a;
            }
        }
        if (x >= x0 && x < x0 + w && yUp >= 10 && yUp < h + 10)
            return kOverlayStateInfo;
    }
    const XJAnimationControl* control = GetAnimationControl();
    // The label counts images, as the view draws it (a particle trace's
    // sub-steps are images of one frame).
    const int n = control->GetNumImages();
    const int i = control->GetCurrentImage();
    if (settings.GetShowFrameNumber() && n > 1 && i >= 0)
    {
        // Counts the decimal digits of the number of images: 250 is divided to 25 and then 2,
        // which gives 3. That many zeros widen the area beyond the measured text.
        int digits = 1;
        for (int k = n; k >= 10; k /= 10)
            ++digits;
        const int width = font->GetTextWidth(XJString::Format("Frame: %d/%d", i + 1, n)) +
                          digits * font->GetTextWidth(XJString("0"));
        // With the state text switched on the frame number sits one line higher: letters of 12
        // pixels move its lower edge from 10 to 24.
        const int y0 = settings.GetShowStateInfo() ? a + 2 + 10 : 10;
        if (x >= x0 && x < x0 + width && yUp >= y0 && yUp < y0 + a)
            return kOverlayFrameNumber;
    }
    return HitTestLegends(x, yUp, context, item);
}

// Tests the legends of the current case only, in the positions they are drawn at. Here y counts
// from the bottom, as already converted by the caller.
int NGView::HitTestLegends(int x, int yUp, XJDrawContext* context, void** item)
{
    XJFrameSet* current = GetCurrentFrameSet();
    if (!current || !GetViewSettings().GetShowLegend())
        return kOverlayNone;
    // Numbered as the view draws them: the current case's legends first,
    // then those of the superimposed cases, in one row.
    XJOArray<XJColorLegend*> legends;
    current->GetLegendsToDraw(legends);
    // The legends of superimposed cases are counted though not tested, because the automatic
    // layout depends on how many share the row. Leaving them out would shift the computed
    // rectangles away from the drawn ones.
    int total = legends.GetNumItems();
    for (int k = 0; k < GetNumSynchronisedFrameSets(); ++k)
        if (const XJFrameSet* other = GetSynchronisedFrameSet(k))
        {
            XJOArray<XJColorLegend*> more;
            other->GetLegendsToDraw(more);
            total += more.GetNumItems();
        }
    const XJLegendLayoutView layout = GetLegendLayoutView(context);
    for (int i = 0; i < legends.GetNumItems(); ++i)
    {
        XJColorLegend* legend = legends[i];
        float position[2] = {0.0f, 0.0f};
        float size[2] = {0.0f, 0.0f};
        bool placed = legend != nullptr;
        // A legend placed by hand brings its own rectangle; the others get theirs from the layout
        // for number i out of the total.
        if (placed && !legend->GetAutoPlacement())
        {
            legend->GetPosition(&position[0], &position[1]);
            legend->GetSize(&size[0], &size[1]);
        }
        else if (placed)
            placed =
                current->ComputeLegendLayout(context, i, total, position, size, nullptr, &layout);
        // A rectangle its texts leave no bar in shows no legend there.
        if (placed && context)
            placed = legend->DrawInRect(context, position, size, nullptr, XJColor(), true, true);
        // The lower edges belong to the rectangle and the upper ones do not, so neighbouring
        // legends that touch never both claim a pixel.
        if (placed && float(x) >= position[0] && float(x) < position[0] + size[0] &&
            float(yUp) >= position[1] && float(yUp) < position[1] + size[1])
        {
            if (item)
                *item = static_cast<XJObject*>(legend);
            return kOverlayLegend;
        }
    }
    return kOverlayNone;
}

// Zooming and walking are set as opposites in the navigation handler, so switching one on always
// switches the other off.
bool NGView::SetZoomNavigate(bool on)
{
    m_bZoomNavigate = on;
    GetNavigationHandler()->SetAllowZoom(on);
    GetNavigationHandler()->SetAllowWalk(!on);
    return true;
}

// The result tells whether the setting changed, not whether the call succeeded; false means it
// already had that value.
bool NGView::SetAutomaticRotPoint(bool on)
{
    if (m_bAutomaticRotPoint == on)
        return false;
    m_bAutomaticRotPoint = on;
    return true;
}

bool NGView::IsWidgetVisible() const
{
    return m_pWidget && m_pWidget->isVisible();
}

void NGView::SetRenderFastSingleFrame(bool chosenHere, bool on)
{
    // Recorded even when the value stays the same, because it tells where the choice was made.
    // Only a real change of the value notifies the view settings.
    m_bRenderFastSingleFrameSet = chosenHere;
    if (m_bRenderFastSingleFrame != on)
    {
        m_bRenderFastSingleFrame = on;
        GetViewSettings().NotifyChanged();
    }
}

void NGView::SetTwoSidedLighting(bool on)
{
    if (XJOpenGLLighting* lighting = GetLighting())
        lighting->SetTwoSided(on);
    Touch();
}

bool NGView::IsTwoSidedLighting() const
{
    // The cast is needed because GetLighting is not const; nothing is changed through it here.
    const XJOpenGLLighting* lighting = const_cast<NGView*>(this)->GetLighting();
    return lighting && lighting->GetTwoSided();
}

bool NGView::IsStereoEnabled() const
{
    // Stereo drawing is on for every view; only a stereo context shows it.
    const XJDrawContext* context = GetDrawContextConst();
    XJRenderContext* render =
        context ? const_cast<XJDrawContext*>(context)->GetRenderContext() : nullptr;
    return render && render->IsStereo();
}

bool NGView::IsSideBySideStereoEnabled() const
{
    auto* context = const_cast<XJDrawContext*>(GetDrawContextConst());
    XJRenderContext* render = context ? context->GetRenderContext() : nullptr;
    const XJSideBySideStereo* pair = context ? context->GetSideBySideStereo() : nullptr;
    // The pair must exist, be supported by this render context and be switched on; a view without
    // a draw context therefore counts as off.
    return render && pair && XJSideBySideStereo::IsSupported(render) && pair->IsEnabled();
}

void NGView::SetUseCustomTitle(bool on)
{
    XJViewSettings& settings = GetViewSettings();
    // A custom text takes the place of the title line, so the title is hidden while it is on.
    // Switching it off shows the title again only if the description is shown too.
    settings.SetShowTitle(on ? false : settings.GetShowDescription());
    m_bUseCustomTitle = on;
}

void NGView::SetSpin(bool on)
{
    m_bSpin = on;
    // Only starting needs a call to the widget. Switching spin off just clears the flag, and a
    // view without a widget keeps the flag without any timer.
    if (on && m_pWidget)
        m_pWidget->StartSpinTimer();
}

// Replaces everything the view shows, including superimposed frame sets, with this one case. Null
// just empties the view and counts as success; when adding fails the view is left empty.
bool NGView::SetViewCase(XJFrameSet* viewCase)
{
    RemoveFrameSets(0);
    if (!viewCase)
        return true;
    if (AddFrameSet(viewCase) < 0)
        return false;
    // The camera fits the case's model once it is generated.
    if (XJNavigationHandler* navigation = GetNavigationHandler())
        navigation->SetResetFlag(true);
    return true;
}

XJFrameSet* NGView::GetViewCase() const
{
    return GetNumFrameSets() > 0 ? GetFrameSet(0) : nullptr;
}

// The id -1 stands for a view without a case.
int NGView::GetViewCaseID() const
{
    const XJFrameSet* viewCase = GetViewCase();
    return viewCase ? viewCase->GetID() : -1;
}

bool NGView::ViewCaseHasFrames() const
{
    const XJFrameSet* viewCase = GetViewCase();
    return viewCase && viewCase->GetNumFrames() > 0;
}

// Plots count as content by themselves, so a view without frames can still be one that is not
// empty.
bool NGView::HasContent() const
{
    return GetNumPlots() > 0 || ViewCaseHasFrames();
}

// Gives the view title and the case in brackets, for instance "Main  [Case 1 <wing>]". The
// brackets remain, but empty, when there is no case.
XJString NGView::GetTitleText(bool withDatabase) const
{
    XJString casePart;
    if (const XJFrameSet* viewCase = GetViewCaseConst())
    {
        casePart = ng_view::s_hooks.caseName(viewCase);
        if (withDatabase)
        {
            const XJDatabase* db = viewCase->GetDatabase();
            casePart += XJString::Format(" <%s>", db ? ~db->GetName() : "none");
        }
    }
    return XJString::Format("%s  [%s]", ~GetTitle(), ~casePart);
}

// -- seed box -------------------------------------------------------------------

void NGView::SeedBoxChanged()
{
    // The points are only marked as out of date and computed when GetSeedPoints asks, so a drag
    // with many small changes costs nothing here.
    m_bSeedPointsDirty = true;
    if (m_bShowBoxLocator)
        UpdateBoxLocator();
}

// Copies the seed box into the locator. The copy goes one way, so the parameters must be changed
// first and the locator afterwards.
void NGView::UpdateBoxLocator()
{
    // The handle the user drags is the seed box itself.
    if (XJBoxLocator* box = GetBoxLocator())
    {
        box->SetCenter(m_boxParams.center);
        box->SetXAxis(m_boxParams.axisX);
        box->SetYAxis(m_boxParams.axisY);
        box->SetZAxis(m_boxParams.axisZ);
        box->SetSizeX(m_boxParams.sizeX);
        box->SetSizeY(m_boxParams.sizeY);
        box->SetSizeZ(m_boxParams.sizeZ);
    }
    RequestRedraw(false);
}

void NGView::SetPlaneLocatorShown(bool on)
{
    if (m_bShowPlaneLocator == on)
        return;
    m_bShowPlaneLocator = on;
    RequestRedraw(false);
}

void NGView::SetBoxLocatorShown(bool on)
{
    if (m_bShowBoxLocator == on)
        return;
    m_bShowBoxLocator = on;
    // Changes made while the locator was hidden were not passed to it, so it is brought up to date
    // before it appears.
    if (on)
        UpdateBoxLocator();
    RequestRedraw(false);
}

void NGView::SetSeedBoxSizes(float x, float y, float z)
{
    m_boxParams.sizeX = x;
    m_boxParams.sizeY = y;
    m_boxParams.sizeZ = z;
    SeedBoxChanged();
}

void NGView::SetSeedBoxCounts(int x, int y, int z)
{
    m_boxParams.countX = x;
    m_boxParams.countY = y;
    m_boxParams.countZ = z;
    // The counts do not change the shape of the box, so the points go out of date while the
    // locator needs no update and no redraw is asked for.
    m_bSeedPointsDirty = true;
}

void NGView::SetSeedBoxAxes(const XJVector& x, const XJVector& y, const XJVector& z)
{
    m_boxParams.axisX = x;
    m_boxParams.axisY = y;
    m_boxParams.axisZ = z;
    SeedBoxChanged();
}

bool NGView::GetSeedBoxSizes(float* x, float* y, float* z) const
{
    // All three pointers are required; with one missing nothing is written, so a caller never gets
    // part of the sizes.
    if (!x || !y || !z)
        return false;
    *x = m_boxParams.sizeX;
    *y = m_boxParams.sizeY;
    *z = m_boxParams.sizeZ;
    return true;
}

bool NGView::GetSeedBoxCounts(int* x, int* y, int* z) const
{
    if (!x || !y || !z)
        return false;
    *x = m_boxParams.countX;
    *y = m_boxParams.countY;
    *z = m_boxParams.countZ;
    return true;
}

// Equal parameters are ignored unless forced, which spares a redraw and a new computation of the
// points. Force makes both happen even without a change.
void NGView::SetSeedBoxParams(const NGParticleTraceBoxParams& params, bool force)
{
    if (!force && params.IsEqual(m_boxParams))
        return;
    m_boxParams = params;
    m_bSeedPointsDirty = true;
    if (m_bShowBoxLocator)
        UpdateBoxLocator();
    RequestRedraw(false);
}

// Computes the points on demand. A failed computation leaves the mark set, so the next call tries
// again; for an unusable box the result is empty. The reference is to the view's own array, which
// a later call may refill.
const XJVectorArray& NGView::GetSeedPoints()
{
    if (m_bSeedPointsDirty)
        ComputeSeedPoints();
    return m_seedPoints;
}

namespace ng_view
{
// Offset of point i of n along an edge vector.
XJVector SeedOffset(const XJVector& edge, int n, int i, bool onEdge)
{
    // A single point sits in the middle of the edge in both modes, which also avoids dividing by n
    // - 1 = 0 below.
    if (n == 1)
        return edge * 0.5f;
    // On the edge the points span it from end to end, otherwise each sits in the middle of its own
    // cell. An edge of 10 with 5 points gives 0, 2.5, 5, 7.5, 10 in the first case and 1, 3, 5, 7,
    // 9 in the second.
    const XJVector step = onEdge ? edge / float(n - 1) : edge / float(n);
    return step * (float(i) + (onEdge ? 0.0f : 0.5f));
}
} // namespace ng_view

bool NGView::ComputeSeedPoints()
{
    const NGParticleTraceBoxParams& p = m_boxParams;
    // Copies are normalized, so the axes stored in the parameters keep the length they were given.
    XJVector X = p.axisX, Y = p.axisY, Z = p.axisZ;
    // A box with a missing axis or a negative edge is no box.
    const bool valid = X.Normalize() && Y.Normalize() && Z.Normalize() && p.sizeX >= 0.0f &&
                       p.sizeY >= 0.0f && p.sizeZ >= 0.0f;
    if (p.countX <= 0 || p.countY <= 0 || p.countZ <= 0 || !valid)
    {
        // The old points are dropped, so an unusable box yields none rather than those of the box
        // before.
        m_seedPoints.SetSize(0, -1, true);
        return false;
    }
    // The first point's corner lies at the low end of X and Y and at the high end of Z; the Z edge
    // is negative to match, so k counts from the top down.
    const XJVector c0 = p.center - X * (p.sizeX / 2) - Y * (p.sizeY / 2) + Z * (p.sizeZ / 2);
    const XJVector ex = X * p.sizeX, ey = Y * p.sizeY, ez = Z * -p.sizeZ;
    // The product is formed in 64 bits: 2000 points along each axis make 8000000000, which does
    // not fit an int and is turned away below.
    const long long total = (long long)p.countX * p.countY * p.countZ;
    // The limit is on bytes, not points, so that the size of the array in memory also fits an int.
    if (total > 0x7fffffff / (int)sizeof(XJVector))
    {
        m_seedPoints.SetSize(0, -1, true);
        return false;
    }
    const int n = int(total);
    // The array is resized only when the number of points changed; moving the box refills the same
    // memory.
    if (m_seedPoints.GetNumItems() != n && !m_seedPoints.SetSize(n, -1, true))
        return false;
    // Z runs fastest and X slowest. With counts 2, 3 and 4, the point i = 1, j = 2, k = 3 lands at
    // (1 * 3 + 2) * 4 + 3 = 23, the last of 24.
    for (int i = 0; i < p.countX; ++i)
        for (int j = 0; j < p.countY; ++j)
            for (int k = 0; k < p.countZ; ++k)
                m_seedPoints[(i * p.countY + j) * p.countZ + k] =
                    c0 + ng_view::SeedOffset(ex, p.countX, i, p.particlesOnEdge) +
                    ng_view::SeedOffset(ey, p.countY, j, p.particlesOnEdge) +
                    ng_view::SeedOffset(ez, p.countZ, k, p.particlesOnEdge);
    // Cleared only after all points are written; the early returns above leave it set.
    m_bSeedPointsDirty = false;
    return true;
}

// -- logo -----------------------------------------------------------------------

namespace ng_view_logo
{
// The image of that file in the image manager, which shares it; else it is
// loaded and added there, so the view's textures find it. Null when it
// cannot be read.
XJRef<XJRGBImage> FindOrLoad(const XJString& file)
{
    XJDataImageManager* images = XJAPIGetImageManager();
    XJRef<XJRGBImage> image(images ? images->FindImage(file) : nullptr);
    if (image.Get())
        return image;
    auto* loaded = new XJQRGBImage;
    image.Reset(loaded);
    // A file that cannot be read is never added to the manager, so a later call tries the file
    // again instead of finding an empty image.
    if (!loaded->Load(file))
        return XJRef<XJRGBImage>();
    // The name is the key for the search at the top, so it must be the same text the caller asks
    // with.
    loaded->SetFileName(file);
    if (images)
        images->AddImage(loaded);
    return image;
}
} // namespace ng_view_logo

// Stores the logo's file and placement and shows the image if the image manager already holds it.
// The file is not loaded here, so the image must be in the manager before, as RestoreGivenLogo
// sees to.
void NGView::SetLogo(const XJString& file, int position, float xScale, float yScale, int xOffset,
                     int yOffset)
{
    // Where the file is now: the working folder moves (a database added,
    // a workspace opened) and a workspace must find it again.
    m_logoPath =
        file.IsBlank()
            ? XJString("")
            : XJString(QFileInfo(QString::fromUtf8(~file)).absoluteFilePath().toUtf8().constData());
    // The name is kept as given beside the absolute path, because it is the key under which the
    // image manager is asked for the image.
    m_logoFile = file;
    m_bLogoImage = !file.IsBlank();
    m_aiLogoPlacement[0] = position;
    m_aiLogoPlacement[1] = xOffset;
    m_aiLogoPlacement[2] = yOffset;
    m_afLogoScale[0] = xScale;
    m_afLogoScale[1] = yScale;
    XJDataImageManager* images = XJAPIGetImageManager();
    ApplyLogo(images && m_bLogoImage ? images->FindImage(file) : nullptr);
}

// Forgets the file but keeps placement and scale, so these still apply to the next logo unless it
// brings its own.
void NGView::ClearLogo()
{
    m_logoFile = XJString("");
    m_logoPath = XJString("");
    m_bLogoImage = false;
    ApplyLogo(nullptr);
}

// The engine's logo is what is drawn: it gets the image and the placement.
void NGView::ApplyLogo(XJRGBImage* image)
{
    XJViewLogo& logo = GetViewLogo();
    // The placement array holds the position first, then the x offset and the y offset; the
    // writers in SetLogo and LoadLogoSettings follow the same order.
    logo.SetImage(image);
    logo.SetLogoPosition(m_aiLogoPlacement[0]);
    logo.SetLogoXscale(m_afLogoScale[0]);
    logo.SetLogoYscale(m_afLogoScale[1]);
    logo.SetLogoXoffset(m_aiLogoPlacement[1]);
    logo.SetLogoYoffset(m_aiLogoPlacement[2]);
}

// Takes the logo from the preferences and marks it as not given from elsewhere. A blank name
// clears the logo and succeeds, while a file that cannot be read clears it and returns false.
bool NGView::LoadLogoSettings()
{
    m_bLogoGiven = false;
    NGSettings* settings = NGGetSettings();
    // The present logo is the starting value, so without settings the view keeps the file it has.
    XJString file = m_bLogoImage ? m_logoFile : XJString("");
    if (settings)
    {
        settings->ReadString(XJString("Preferences/LogoFilename"), file);
        settings->ReadInt(XJString("Preferences/LogoPosition"), m_aiLogoPlacement[0]);
        settings->ReadFloat(XJString("Preferences/LogoXScale"), m_afLogoScale[0]);
        settings->ReadFloat(XJString("Preferences/LogoYScale"), m_afLogoScale[1]);
        settings->ReadInt(XJString("Preferences/LogoXOffset"), m_aiLogoPlacement[1]);
        settings->ReadInt(XJString("Preferences/LogoYOffset"), m_aiLogoPlacement[2]);
    }
    if (file.IsBlank())
    {
        ClearLogo();
        return true;
    }
    const XJRef<XJRGBImage> image = ng_view_logo::FindOrLoad(file);
    if (!image.Get())
    {
        ClearLogo();
        return false;
    }
    m_logoFile = file;
    m_logoPath = file;
    m_bLogoImage = true;
    ApplyLogo(image.Get());
    return true;
}

bool NGView::RestoreGivenLogo(const XJString& file, int position, float xScale, float yScale,
                              int xOffset, int yOffset)
{
    // Set before anything can fail, so the logo counts as given even when it is blank or its file
    // cannot be read. LoadLogoSettings is what takes the mark back.
    m_bLogoGiven = true;
    if (file.IsBlank())
    {
        ClearLogo();
        return true;
    }
    // Loads the image for its effect on the manager; SetLogo below only searches there and would
    // otherwise show nothing.
    if (!ng_view_logo::FindOrLoad(file).Get())
    {
        ClearLogo();
        return false;
    }
    SetLogo(file, position, xScale, yScale, xOffset, yOffset);
    return true;
}

// -- animation delays -----------------------------------------------------------

void NGView::SetFrameDelay(int ms)
{
    m_iFrameDelay = ms;
    GetAnimationControl()->SetFrameChangeDelay(ms, false);
}

void NGView::SetStartDelay(int ms)
{
    m_iStartStopDelay = ms;
    GetAnimationControl()->SetFirstFrameDelay(ms);
}

void NGView::SetStopDelay(int ms)
{
    m_iStopDelay = ms;
    GetAnimationControl()->SetLastFrameDelay(ms);
}

// Passes the view's delays on to the animation control. It has to run again whenever the set of
// frames changes, since the durations are kept in the control's frames.
void NGView::ApplyAnimationDelays()
{
    XJAnimationControl* control = GetAnimationControl();
    control->SetFrameChangeDelay(m_iFrameDelay, false);
    control->SetFirstFrameDelay(m_iStartStopDelay);
    control->SetLastFrameDelay(m_iStopDelay);
    // Delays of another set of frames say nothing about these.
    const int n = control->GetNumAnimationFrames();
    // The list of single delays counts only if it is as long as the animation. Otherwise, and for
    // negative entries, a frame gets -1, which stands for no duration of its own.
    const bool own = m_frameDelays.GetNumItems() == n;
    for (int i = 0; i < n; ++i)
        control->GetAnimationFrame(i).SetDuration(
            own && m_frameDelays[i] >= 0 ? float(m_frameDelays[i]) : -1.0f);
    // Comes last, because the total is built from the durations and delays set above.
    control->UpdateTotalDuration();
}

// Gives each present frame the same delay of its own. A negative one returns the frames to the
// general frame delay.
void NGView::SetAnimationFrameDelays(int delay)
{
    const int n = GetAnimationControl()->GetNumAnimationFrames();
    if (m_frameDelays.SetSize(n, -1, true))
        m_frameDelays.Fill(delay);
    ApplyAnimationDelays();
}

// Follows the same rule as ApplyAnimationDelays: a list of the wrong length or a negative entry
// means the general delay. An index out of range gets that delay as well.
int NGView::GetAnimationFrameDelay(int i) const
{
    if (i < 0 || i >= m_frameDelays.GetNumItems() ||
        m_frameDelays.GetNumItems() != GetAnimationControl()->GetNumAnimationFrames())
        return m_iFrameDelay;
    return m_frameDelays[i] < 0 ? m_iFrameDelay : m_frameDelays[i];
}

// Adds up the frame delays only, in milliseconds; the extra delays at the first and last frame are
// not part of it.
int NGView::GetAnimationTotalTime() const
{
    int total = 0;
    for (int i = 0; i < GetAnimationControl()->GetNumAnimationFrames(); ++i)
        total += GetAnimationFrameDelay(i);
    return total;
}

// Finds the reference value, such as a time, of the state an animation frame shows. False means
// the question itself was invalid; a frame whose state is unknown returns true with FLT_MAX as the
// mark for undefined.
bool NGView::GetAnimationFrameRefValue(int i, float* value) const
{
    const XJAnimationControl* control = GetAnimationControl();
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    if (!value || i < 0 || i >= control->GetNumAnimationFrames() || !frameSet)
        return false;
    const XJAnimationFrame& frame = control->GetAnimationFrame(i);
    const XJFrame* shown = GetFrame(frame.GetFrameSetIndex(), frame.GetFrameIndex());
    const XJDatabase* db = frameSet->GetDatabase();
    const XJDatabaseMetaData* meta = db ? db->GetMetaData() : nullptr;
    *value = FLT_MAX;
    if (!shown || !meta)
        return true;
    // The metadata is searched by state id, because positions in its list need not match the
    // frames of the case.
    const int stateID = XJDataState::GetID(shown->GetDataState());
    for (int s = 0; s < meta->m_apStateInfo.GetNumItems(); ++s)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[s];
        if (info && info->m_iID == stateID)
        {
            *value = info->m_fReferenceValue;
            break;
        }
    }
    return true;
}

bool NGView::ComputeScaledRealTimeDelays()
{
    if (!GetCurrentFrameSet())
        return false;
    const int n = GetAnimationControl()->GetNumAnimationFrames();
    XJFloatArray values;
    if (!values.SetSize(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
        if (!GetAnimationFrameRefValue(i, &values[i]))
            values[i] = 0.0f;
    // The delays are written straight into the view's list, whose length then matches the
    // animation, so ApplyAnimationDelays accepts them.
    if (!ScaledDelays(values.GetData(), n, m_iFrameDelay, m_frameDelays))
        return false;
    ApplyAnimationDelays();
    return true;
}

// Turns the reference values into delays in proportion to their steps, the smallest rising step
// lasting frameDelay. Values 0, 1, 3 with 100 ms give 100, 200, 200.
bool NGView::ScaledDelays(const float* values, int n, int frameDelay, XJIntArray& delays)
{
    if (n < 0 || !delays.SetSize(n, -1, true))
        return false;
    float smallest = FLT_MAX;
    bool defined = true;
    // A single undefined value makes all frames use the plain delay, since steps to and from it
    // would have no meaning.
    for (int i = 0; i < n; ++i)
        defined = defined && values[i] <= 2.99e38f;
    for (int i = 0; defined && i + 1 < n; ++i)
    {
        // Only rising steps compete for the smallest; a step of 0 would otherwise become the
        // divisor below.
        const float step = values[i + 1] - values[i];
        if (step > 0.0f && step < smallest)
            smallest = step;
    }
    // Without times that rise somewhere there is nothing to scale by, and a
    // step back in time waits no time at all rather than a negative one.
    if (!defined || smallest == FLT_MAX)
    {
        delays.Fill(frameDelay);
        return true;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        // Computed in double and held at 2000000000, since a tiny smallest step can push another
        // delay past the range of int.
        const double ms = double(values[i + 1] - values[i]) / smallest * frameDelay;
        delays[i] = ms <= 0.0 ? 0 : (ms >= 2e9 ? 2000000000 : int(std::lround(ms)));
    }
    // The last frame has no step after it and repeats the delay before it.
    if (n >= 2)
        delays[n - 1] = delays[n - 2];
    return true;
}

// -- cut plane that clips the view ----------------------------------------------

NGObjectClass* NGView::GetCutplaneClass() const
{
    XJFrameSet* viewCase = GetViewCase();
    return viewCase ? ng_view::s_hooks.caseObjectClass(viewCase, ng_view::kCutplaneClass) : nullptr;
}

// Returns the position of the first cut plane of the case that names this view, or -1. Should
// several name it, only that first one follows the camera.
int NGView::FindClipViewCutplane() const
{
    NGObjectClass* cutplanes = GetCutplaneClass();
    // A view without an id yet (-1, the planes' "clips no view") has none.
    if (!cutplanes || GetID() < 0)
        return -1;
    for (int i = 0; i < cutplanes->GetNumPropertiesObjects(); ++i)
        if (ng_view::ClipViewOf(cutplanes->GetPropertiesObject(i)) == GetID())
            return i;
    return -1;
}

void NGView::ReleaseClipViewCutplanes() const
{
    // Without an id nothing is released: a search for -1 would match the planes that clip no view
    // at all.
    XJFrameSetManager* cases = GetID() >= 0 ? NGGetFrameSetManager() : nullptr;
    // Goes through the cases of the frame set manager and not just this view's case, since a plane
    // may still name this view after the view has changed to another case.
    for (int c = 0; cases && c < cases->m_apFrameSets.GetNumItems(); ++c)
    {
        XJFrameSet* viewCase = cases->m_apFrameSets[c];
        NGObjectClass* cutplanes =
            viewCase ? ng_view::s_hooks.caseObjectClass(viewCase, ng_view::kCutplaneClass)
                     : nullptr;
        for (int i = 0; cutplanes && i < cutplanes->GetNumPropertiesObjects(); ++i)
        {
            NGPropertiesObject* object = cutplanes->GetPropertiesObject(i);
            auto* plane = dynamic_cast<NGPOCutplane*>(object);
            if (plane && ng_view::ClipViewOf(object) == GetID())
                plane->ReleaseClipView();
        }
    }
}

// Keeps the clipping plane square to the line of sight at its stored distance from the eye.
// Returns false when there is no such plane, no usable camera direction, or a value could not be
// applied.
bool NGView::UpdateClipViewCutplane()
{
    const int index = FindClipViewCutplane();
    if (index < 0)
        return false;
    // A valid index was found through the same class, so the class is not null here.
    NGPropertiesObject* object = GetCutplaneClass()->GetPropertiesObject(index);
    XJVector eye, vrp, up;
    if (!GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up))
        return false;
    XJVector d = vrp - eye;
    // If the eye and the reference point coincide there is no direction, and the plane stays as it
    // was.
    if (!d.Normalize())
        return false;
    NGPropVal* distance = object->FindValue(ng_view::kPropClipViewDistance);
    // A plane without a distance value is put at the eye itself.
    const float offset = distance ? distance->GetFloat() : 0.0f;
    // Only the plane that clips this view follows the camera; the other cut
    // planes of the case are the user's and stay where they are.
    bool ok = true;
    // For an eye at 0, 0, 10 looking at the origin and a distance of 4, the normal is 0, 0, -1 and
    // the point 0, 0, 6.
    const struct
    {
        int id;
        XJVector value;
    } updates[] = {{ng_view::kPropNormal, d}, {ng_view::kPropPoint, eye + d * offset}};
    for (const auto& u : updates)
    {
        // The value is looked up by id for each entry, and a failure with the normal does not keep
        // the point from being tried.
        const int i = object->FindValueIndex(u.id);
        NGPropVal* value = i >= 0 ? object->GetValue(i) : nullptr;
        int status = 0, flags = 0;
        if (!value || !value->SetVector(u.value, &status) ||
            !object->ApplyValue(i, &status, &flags))
            ok = false;
    }
    // The plane moved without going through its class, which would have
    // had the curves over it computed again: they are asked here.
    if (ok)
        NGPlotsCheckCurveSources();
    return ok;
}

// -- copying settings -----------------------------------------------------------

namespace ng_view
{
// Whether the items keep a sub-group of this type.
bool KeepsGroupType(int type, const NGCopyViewItems& items)
{
    switch (type)
    {
    case 103:
    case 104:
        return items.animation;
    case 105:
        return items.navigation;
    case 106:
    case 121:
    case 125:
    case 126:
        // These groups are kept whatever the items say.
        return true;
    case 107:
        return items.caseSettings;
    case 108:
    case 109:
    case 110:
    case 111:
        return items.resultSettings;
    case 113:
        return items.setAttributes;
    case 114:
        return items.resultSelection;
    case 115:
        // One of the two items is enough to keep the group here; NGFilterCopiedSettings then
        // removes the values that belong to the other.
        return items.cutplaneSpecification || items.cutplaneSettings;
    case 116:
        return items.isoSurfaces;
    case 117:
    case 118:
    case 124:
        return items.particleTraces;
    case 119:
        return items.partAttributes;
    case 123:
        return items.annotations;
    case 129:
        return items.isoVolumes;
    // Types not listed go with the view settings, so a new kind of group is copied or dropped with
    // them until it gets a case of its own.
    default:
        return items.viewSettings;
    }
}
} // namespace ng_view

namespace ng_view
{
// The items in their stored order with their keys.
template <class Items, class F> void ForEachCopyItem(Items& items, F f)
{
    // The item type is a template parameter so that one list serves both reading into a changeable
    // object and writing from a const one. The keys are the stored names; renaming one loses the
    // user's saved choice.
    f("CopyViewItems/ViewSettings", items.viewSettings);
    f("CopyViewItems/Navigation", items.navigation);
    f("CopyViewItems/Animation", items.animation);
    f("CopyViewItems/CaseSettings", items.caseSettings);
    f("CopyViewItems/ResultSelection", items.resultSelection);
    f("CopyViewItems/ResultSettings", items.resultSettings);
    f("CopyViewItems/SetAttributes", items.setAttributes);
    f("CopyViewItems/PartAttributes", items.partAttributes);
    f("CopyViewItems/CutplaneSpecification", items.cutplaneSpecification);
    f("CopyViewItems/CutplaneSettings", items.cutplaneSettings);
    f("CopyViewItems/IsoSurfaces", items.isoSurfaces);
    f("CopyViewItems/IsoVolumes", items.isoVolumes);
    f("CopyViewItems/ParticleTraces", items.particleTraces);
    f("CopyViewItems/Annotations", items.annotations);
}
} // namespace ng_view

void NGCopyViewItems::Read(NGSettings& settings)
{
    ng_view::ForEachCopyItem(*this, [&](const char* key, bool& value)
                             { settings.ReadBool(XJString(key), value); });
}

void NGCopyViewItems::Write(NGSettings& settings) const
{
    ng_view::ForEachCopyItem(*this, [&](const char* key, const bool& value)
                             { settings.WriteBool(XJString(key), value); });
}

// Removes from the collected groups what the user did not choose to copy. Title and description
// are removed in any case, even when the view settings are kept, so the target view keeps its own.
void NGFilterCopiedSettings(XJPropertyGroup& root, const NGCopyViewItems& items)
{
    for (int i = 0; i < root.GetNumSubGroups(); ++i)
    {
        XJPropertyGroup* sub = root.GetSubGroup(i);
        if (sub && sub->GetType() == ng_view::kViewGroup)
        {
            sub->RemoveValues(ng_view::kViewTitle);
            sub->RemoveValues(ng_view::kViewDescription);
        }
    }
    // Runs from the back because removing a group moves the later ones down; going forward would
    // skip the one after each removal.
    for (int i = root.GetNumSubGroups() - 1; i >= 0; --i)
    {
        XJPropertyGroup* sub = root.GetSubGroup(i);
        if (!sub)
            continue;
        const int type = sub->GetType();
        if (!ng_view::KeepsGroupType(type, items))
        {
            root.RemoveSubGroupAt(i);
            // The group has just been removed, so it must not be looked at any further.
            continue;
        }
        // With both items chosen the group stays whole, and with neither it is already gone, so
        // only the mixed case needs sorting value by value.
        if (type == ng_view::kCutplaneGroup &&
            items.cutplaneSpecification != items.cutplaneSettings)
        {
            for (int v = sub->GetNumValues() - 1; v >= 0; --v)
            {
                const int id = sub->GetValue(v)->GetId();
                const bool placement =
                    id == ng_view::kCutplanePosition || id == ng_view::kCutplaneNormal;
                // If only the specification is copied, position and normal stay and the rest goes;
                // if only the settings are copied, it is the other way round.
                if (placement != items.cutplaneSpecification)
                    sub->RemoveValueAt(v);
            }
        }
        // Groups of these two types are also dropped when their second target id is 2, even though
        // the result settings are copied.
        if (type == 110 || type == 111)
        {
            const auto* api = dynamic_cast<const XJPropertyGroupAPI*>(sub);
            if (api && api->GetNumTargetIDs() > 1 && api->GetTargetID(1) == 2)
                root.RemoveSubGroupAt(i);
        }
    }
}

// Copies through property groups: view and case of the source write into one root, the filter
// thins it out, and this view and its case read the rest. Both views need a case, or nothing is
// changed and the result is false.
bool NGView::CopySettingsFrom(NGView* source, const NGCopyViewItems& items)
{
    XJFrameSet* mine = GetViewCase();
    XJFrameSet* theirs = source ? source->GetViewCase() : nullptr;
    if (!mine || !theirs)
        return false;
    XJRef<XJPropertyGroupAPI> root(new XJPropertyGroupAPI);
    root->SetGroupType(100);
    source->GetAllPropertyGroups(*root);
    theirs->GetAllPropertyGroups(*root);
    // Filtering has to happen before either apply call, as afterwards the unwanted values would
    // already be in place.
    NGFilterCopiedSettings(*root, items);
    ApplyAllPropertyGroups(*root);
    mine->ApplyAllPropertyGroups(*root);
    if (XJFrameGenerator* generator = mine->GetFrameGenerator())
    {
        // The copied ids come from another case, so they are checked against this one before the
        // model is generated with them.
        generator->ValidateIDs();
        generator->GenerateDisplayModel(nullptr, -1, true, false);
    }
    // Copied cut-plane settings clip as the source's planes do: the clip
    // planes go with them one to one.
    NGObjectClass* to = items.cutplaneSettings
                            ? ng_view::s_hooks.caseObjectClass(mine, ng_view::kCutplaneClass)
                            : nullptr;
    NGObjectClass* from =
        to ? ng_view::s_hooks.caseObjectClass(theirs, ng_view::kCutplaneClass) : nullptr;
    // The planes are matched by position, which makes sense only when both cases have the same
    // number of them; otherwise the clip planes are left alone.
    if (from && from->GetNumPropertiesObjects() == to->GetNumPropertiesObjects())
        for (int i = 0; i < to->GetNumPropertiesObjects(); ++i)
        {
            auto* target = dynamic_cast<NGPOCutplane*>(to->GetPropertiesObject(i));
            const auto* origin = dynamic_cast<const NGPOCutplane*>(from->GetPropertiesObject(i));
            if (target && origin)
                target->SetClipPlaneID(origin->GetClipPlaneID());
        }
    RequestRedraw(false);
    return true;
}

// -- what an animation is made of -------------------------------------------------

namespace ng_view_anim
{
// The kinds of object a sweep moves.
const int kCutPlanes = 32;
const int kIsoSurfaces = 64;

// Without a user interface the text is dropped, so callers need not care whether there is one.
void Warn(const XJString& text)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowWarning(text, false);
}

// Callers use this as their last step, when frames and current frame are consistent, because the
// view manager then updates from that state.
void AnimationStateChanged()
{
    if (NGViewManager* views = NGGetAppViewManager())
        views->UpdateAnimationState();
}
} // namespace ng_view_anim

// Looks up each kept animation state in the new metadata and reports which are gone and where the
// state standing on screen went. The frames themselves are not changed.
NGAnimationStatesLeft NGFindAnimationStatesLeft(const XJDatabaseMetaData* meta,
                                                const std::vector<NGKeptAnimationState>& frames,
                                                int step)
{
    NGAnimationStatesLeft left;
    std::vector<int> goneIDs;
    const int n = int(frames.size());
    // A step outside the frames falls back to the first one. Without frames the loop does not run
    // and the result keeps its defaults.
    const int standing = step >= 0 && step < n ? step : 0;
    for (int j = 0; j < n; ++j)
    {
        const NGKeptAnimationState& state = frames[size_t(j)];
        NGStoredState stored;
        stored.id = state.id;
        stored.name = state.name;
        // Values from 2.99e38 up count as undefined, so the search is told not to rely on them.
        stored.hasValue = state.referenceValue < 2.99e38f;
        stored.value = state.referenceValue;
        int found = -1;
        const bool there = NGIsFound(NGFindStoredState(meta, stored, &found));
        if (j == standing)
        {
            // The id found is taken rather than the old one, as the same state may carry another
            // id in the new metadata. The old reference value is kept along with it, which
            // RestoreStateAnimation can use when the id is gone.
            left.standingID = there ? found : -1;
            left.standingValue = state.referenceValue;
        }
        // Several frames can show the same state, so a missing state is counted and named once
        // only: states 3, 4, 4 with 4 gone give a count of 1.
        if (there || std::find(goneIDs.begin(), goneIDs.end(), state.id) != goneIDs.end())
            continue;
        left.goneNames += XJString::Format("%s\"%s\"", goneIDs.empty() ? "" : ", ", ~state.name);
        goneIDs.push_back(state.id);
    }
    left.goneCount = int(goneIDs.size());
    return left;
}

XJString NGAnimationStatesLeft::Warning(const XJString& viewTitle, const XJString& databaseName,
                                        int statesLeft) const
{
    const char* kind = goneCount == 1 ? "State" : "States";
    const char* verb = goneCount == 1 ? "is" : "are";
    // With fewer than two states nothing is left to animate, so the text tells that the animation
    // ended instead of how many states it runs over.
    if (statesLeft < 2)
        return XJString::Format("%s %s of the animation in \"%s\" %s not in \"%s\"; the "
                                "animation ended, one state is left",
                                kind, ~goneNames, ~viewTitle, verb, ~databaseName);
    return XJString::Format("%s %s of the animation in \"%s\" %s not in \"%s\"; it runs over "
                            "the %d states left",
                            kind, ~goneNames, ~viewTitle, verb, ~databaseName, statesLeft);
}

// Ends the animation and leaves the view on the state it was showing, as a single frame. It does
// so through the case's generator, so other views of the same case get the new frames too.
void NGView::ClearAnimation()
{
    XJAnimationControl* control = GetAnimationControl();
    // Stopped before the frames are cleared, so the animation is not running when its list becomes
    // empty.
    control->SetAnimationRunning(false);
    control->ClearAnimationFrames();
    SetCutplaneAnimation(false);
    // A copy, taken before the model is generated again, since the frames it refers to are
    // replaced below.
    XJFrameRef ref = *GetCurrentFrameRef();
    auto* viewCase = dynamic_cast<NGViewCase*>(GetViewCase());
    // With nothing shown the states stay as they are: there is no frame to
    // keep.
    const XJFrame* shown =
        viewCase && ref.frameSetIndex == 0 && ref.frameIndex >= 0 ? GetCurrentFrame() : nullptr;
    if (shown)
    {
        XJFrameGenerator* generator = viewCase->GetFrameGenerator();
        // The mode shape frames are switched off and the state is set to the one shown before
        // generating, which reduces the case to this one state.
        generator->SetNumModeShapeFrames(0);
        generator->SetStateID(shown->GetFrameID());
        generator->GenerateDisplayModel(nullptr, -1, true, false);
        // One frame is left: show it rather than the old index, which may lie
        // past it.
        ref.frameIndex = 0;
    }
    // FLT_MAX stands for "no time", so the frame index alone decides what is shown.
    ref.time = FLT_MAX;
    SetCurrentFrameRef(ref);
    RequestRedraw(false);
    ng_view_anim::AnimationStateChanged();
}

// Ends this view's animation if the object it was made from no longer exists, and tells the user
// why. Returns whether something was ended.
bool NGView::EndAnimationWithoutSource()
{
    using namespace ng_view_anim;
    XJAnimationControl* control = GetAnimationControl();
    const XJFrameSet* viewCase = GetViewCase();
    const XJCutPlaneManager* planes = viewCase ? viewCase->GetCutPlaneManager() : nullptr;
    const XJIsoSurfaceManager* surfaces = viewCase ? viewCase->GetIsoSurfaceManager() : nullptr;
    // The test goes by id and not by position, so planes that merely moved in the list do not end
    // the sweep. A case without a manager counts as having lost the object.
    const bool planeGone = m_iSweptKind == ng_view_anim::kCutPlanes &&
                           (!planes || planes->GetCutPlaneIndex(m_iSweptID) < 0);
    const bool surfaceGone = m_iSweptKind == ng_view_anim::kIsoSurfaces &&
                             (!surfaces || surfaces->GetIsoSurfaceIndex(m_iSweptID) < 0);
    if (planeGone || surfaceGone)
    {
        ClearAnimation();
        Warn(XJString::Format("%s animation in \"%s\" ended: its %s is gone",
                              planeGone ? "Cutplane" : "Isosurface", ~GetTitle(),
                              planeGone ? "cut plane" : "iso-surface"));
        return true;
    }
    // Checked after the sweeps, because a sweep that was ended has no frames left to test.
    if (control->IsParticleAnimation() && control->GetNumAnimationFrames() > 0)
    {
        const XJParticleTraceManager* traces =
            viewCase ? viewCase->GetParticleTraceManager() : nullptr;
        if (!traces || traces->GetNumParticleTraces() == 0)
        {
            control->SetAnimationRunning(false);
            control->SetParticleAnimation(false);
            // The states the particles ran over are an animation of their
            // own; one state alone is none.
            if (control->GetNumAnimationFrames() < 2)
                ClearAnimation();
            else
            {
                // Enough states remain, so the animation goes on as one over states, and the view
                // is brought back to its current frame.
                control->ApplyCurrentFrameToView();
                RequestRedraw(false);
                AnimationStateChanged();
            }
            Warn(XJString::Format(
                "Particle trace animation in \"%s\" ended: its particle traces are gone",
                ~GetTitle()));
            return true;
        }
    }
    return false;
}

bool NGView::EndAnimationsWithoutSource()
{
    NGViewManager* views = NGGetAppViewManager();
    bool ended = false;
    // The call stands before the "or", so each view is processed even after one has already ended
    // its animation.
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (NGView* view = views->GetView(i))
            ended = view->EndAnimationWithoutSource() || ended;
    return ended;
}

// Called when a cut plane or iso-surface is deleted. A sweep of another object of the same kind
// goes on; a sweep of this one ends in each view that plays it on the same case.
void NGView::SweepObjectDeleted(int kind, int id, const char* name)
{
    if (m_iSweptKind != kind)
        return;
    const bool plane = kind == ng_view_anim::kCutPlanes;
    if (m_iSweptID != id)
    {
        // The planes after the deleted one moved up in the manager: the
        // stored index (which a workspace keeps) follows the swept plane.
        const XJFrameSet* viewCase = GetViewCase();
        const XJCutPlaneManager* planes = viewCase ? viewCase->GetCutPlaneManager() : nullptr;
        if (plane && planes)
            GetAnimationControl()->SetCutPlaneIndex(planes->GetCutPlaneIndex(m_iSweptID));
        RequestRedraw(false);
        return;
    }
    // The other views that play the same sweep end with it, each told why,
    // before the case's frames give way below (which would end them as
    // frames gone).
    std::vector<NGView*> sharing;
    NGViewManager* views = NGGetAppViewManager();
    for (int i = 0; views && i < views->GetNumViews(); ++i)
    {
        NGView* other = views->GetView(i);
        if (!other || other == this || other->GetViewCase() != GetViewCase() ||
            other->m_iSweptKind != kind || other->m_iSweptID != id)
            continue;
        // Here only the control and the flag are reset. The shared case is reduced once, by
        // ClearAnimation of this view below.
        XJAnimationControl* control = other->GetAnimationControl();
        control->SetAnimationRunning(false);
        control->ClearAnimationFrames();
        other->SetCutplaneAnimation(false);
        sharing.push_back(other);
    }
    ClearAnimation();
    for (NGView* view : sharing)
    {
        // The case has fewer frames now, so the other views are moved to the first one, provided
        // there is one.
        if (view->IsValidFrameRef(0, 0))
            view->SetCurrentFrame(0, 0);
        view->RequestRedraw(false);
    }
    // This view joins the list only now, so that the loop above leaves it alone and its own
    // warning comes first.
    sharing.insert(sharing.begin(), this);
    for (const NGView* view : sharing)
        ng_view_anim::Warn(XJString::Format("%s animation in \"%s\" ended: %s \"%s\" was deleted",
                                            plane ? "Cutplane" : "Isosurface", ~view->GetTitle(),
                                            plane ? "cut plane" : "iso-surface", name));
}

// The frames of a sweep were computed from the object as it was, so a change makes them out of
// date and the animation ends. Fewer than two frames are no sweep to end.
void NGView::SweepObjectChanged(int kind, int id)
{
    if (m_iSweptKind == kind && m_iSweptID == id &&
        GetAnimationControl()->GetNumAnimationFrames() >= 2)
        ClearAnimation();
}

// Takes over the description of the source's sweep, not its frames. A source without a sweep, or
// no source at all, clears this view's mark instead.
void NGView::TakeSweepOf(const NGView* source)
{
    NGIsoSurfaceSweep iso;
    if (source && source->m_bCutplaneAnimation && source->m_iSweptKind == ng_view_anim::kCutPlanes)
    {
        SetCutplaneAnimation(true);
        SetSweptObject(ng_view_anim::kCutPlanes, source->m_iSweptID);
        const XJAnimationControl* from = source->GetAnimationControl();
        XJAnimationControl* control = GetAnimationControl();
        // The plane's index, distance and number of frames are what RestoreAnimationFrames reads
        // to make the sweep again, so they go together.
        control->SetCutPlaneIndex(from->GetCutPlaneIndex());
        control->SetCutPlaneDistance(from->GetCutPlaneDistance());
        control->SetCutPlaneNumFrames(from->GetCutPlaneNumFrames());
    }
    else if (source && source->GetIsoSurfaceSweep(&iso))
        SetIsoSurfaceSweep(iso);
    else
        SetCutplaneAnimation(false);
}

// Makes the frames of an iso-surface sweep from one value to another. Returns false without a case
// or surface; on success the caller still has to record the sweep with SetIsoSurfaceSweep.
bool NGView::MakeIsoSurfaceSweep(int index, int steps, float from, float to)
{
    auto* viewCase = dynamic_cast<NGViewCase*>(GetViewCase());
    XJIsoSurfaceManager* surfaces = viewCase ? viewCase->GetIsoSurfaceManager() : nullptr;
    // At least two steps are required, which also keeps the division by steps - 1 below away from
    // zero.
    const XJIsoSurface* surface =
        surfaces && index >= 0 && steps >= 2 ? surfaces->GetIsoSurface(index) : nullptr;
    if (!surface)
        return false;
    // Both ends are included: 5 steps from 0 to 1 give 0, 0.25, 0.5, 0.75 and 1.
    const float step = (to - from) / float(steps - 1);
    const XJDerivedObjectList& records = surfaces->GetList();
    return viewCase->SweepFrames(steps,
                                 [&](XJFrame& frame, int i)
                                 {
                                     // Each frame works on a copy, so the iso-surface of the case
                                     // keeps the value the user gave it.
                                     XJIsoSurface own;
                                     own.CopyFrom(*surface);
                                     // The last frame lands on the to value exactly.
                                     own.SetIsoValue(i == steps - 1 ? to : from + step * float(i));
                                     return frame.ComputeOwnIsoSurface(records, index, own,
                                                                       nullptr);
                                 });
}

void NGView::SetIsoSurfaceSweep(const NGIsoSurfaceSweep& sweep)
{
    // Clears the mark of a cut-plane sweep first, then names the surface, so that only one of the
    // two kinds is recorded.
    SetCutplaneAnimation(false);
    SetSweptObject(ng_view_anim::kIsoSurfaces, sweep.isoSurfaceID);
    m_isoSweep = sweep;
}

// The description counts only while the animation has as many frames as it tells, and at least
// two; otherwise it is left from an earlier animation. The pointer may be null when only the
// answer matters.
bool NGView::GetIsoSurfaceSweep(NGIsoSurfaceSweep* sweep) const
{
    const int n = GetAnimationControl()->GetNumAnimationFrames();
    if (m_iSweptKind != ng_view_anim::kIsoSurfaces || n < 2 || m_isoSweep.numFrames != n)
        return false;
    if (sweep)
        *sweep = m_isoSweep;
    return true;
}

// Brings the view's animation back after its case was built anew. True means there was nothing to
// do, the frames are still there, or they were made again; false means the animation was dropped,
// with the reason in ended if the caller passed one.
bool NGView::RestoreAnimationFrames(int step, XJString* ended)
{
    XJAnimationControl* control = GetAnimationControl();
    auto* viewCase = dynamic_cast<NGViewCase*>(GetViewCase());
    const int n = control->GetNumAnimationFrames();
    // The stored iso-surface sweep serves this one restore only.
    const NGIsoSurfaceSweep stored = m_storedIsoSweep;
    m_storedIsoSweep = NGIsoSurfaceSweep();
    if (n == 0 || !viewCase)
        return true;
    // A sweep is made again from what its frames were made of: frame 0 of
    // the case, whatever the case holds besides (the states of an animation
    // set up before it), with the stored plane or iso-surface. Frames of the
    // case that happen to be as many as the sweep's are not the sweep.
    const XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    const int index = control->GetCutPlaneIndex();
    // The number of frames stored for the plane must equal the animation's, or the animation is
    // not that sweep. The index is checked too, as the planes may have changed meanwhile.
    const bool sweep = n >= 2 && control->GetCutPlaneNumFrames() == n && planes && index >= 0 &&
                       index < planes->GetNumCutPlanes() && viewCase->GetNumFrames() >= 1;
    // An iso-surface sweep likewise from the values the workspace kept
    // beside its frames.
    const XJIsoSurfaceManager* surfaces = viewCase->GetIsoSurfaceManager();
    // Searched only if the animation is not a cut-plane sweep, so the two can never both apply.
    // The surface is found by id, its position may differ.
    const int surface = surfaces && !sweep ? surfaces->GetIsoSurfaceIndex(stored.isoSurfaceID) : -1;
    const bool isoSweep =
        n >= 2 && stored.numFrames == n && surface >= 0 && viewCase->GetNumFrames() >= 1;
    // Any other animation just needs its frame references to be valid; one bad reference is enough
    // to give it up. A sweep never counts as held and is always made again.
    bool held = !sweep && !isoSweep;
    for (int i = 0; i < n && held; ++i)
    {
        const XJAnimationFrame& frame = control->GetAnimationFrame(i);
        held = IsValidFrameRef(frame.GetFrameSetIndex(), frame.GetFrameIndex());
    }
    if (held)
        return true;
    bool made = false;
    if (sweep && viewCase->SweepCutPlane(index, n, control->GetCutPlaneDistance()))
    {
        SetCutplaneAnimation(true);
        // The id is recorded beside the index because it stays with the plane when others are
        // deleted and the index shifts.
        SetSweptObject(ng_view_anim::kCutPlanes, planes->GetCutPlaneID(index));
        made = true;
    }
    else if (isoSweep && MakeIsoSurfaceSweep(surface, n, stored.from, stored.to))
    {
        SetIsoSurfaceSweep(stored);
        made = true;
    }
    if (made)
    {
        // A step outside the new frames starts the animation at its first frame.
        control->SetCurrentAnimationFrame(step >= 0 && step < n ? step : 0);
        control->ApplyCurrentFrameToView();
        RequestRedraw(false);
        ng_view_anim::AnimationStateChanged();
        return true;
    }
    // Frames the case does not hold would show nothing: the model is shown
    // plain instead.
    if (ended && (sweep || isoSweep))
        *ended =
            XJString::Format("%s animation in \"%s\" ended: its frames could not be made again",
                             sweep ? "Cutplane" : "Isosurface", ~GetTitle());
    else if (ended)
        *ended = XJString::Format("Animation in \"%s\" ended: the frames it showed are gone",
                                  ~GetTitle());
    // The animation's frames go first, then the view is put on the first frame of the case, or on
    // -1 when the case has none.
    control->ClearAnimationFrames();
    SetCutplaneAnimation(false);
    XJFrameRef ref = *GetCurrentFrameRef();
    ref.frameSetIndex = 0;
    ref.frameIndex = viewCase->GetNumFrames() > 0 ? 0 : -1;
    ref.time = FLT_MAX;
    SetCurrentFrameRef(ref);
    RequestRedraw(false);
    ng_view_anim::AnimationStateChanged();
    return false;
}

// Sets up an animation over all states of the case and stands it on the given state, or on the one
// nearest in reference value if that id is missing. Needs the metadata and at least two frames.
bool NGView::RestoreStateAnimation(int stateID, float referenceValue)
{
    auto* viewCase = dynamic_cast<NGViewCase*>(GetViewCase());
    const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta || viewCase->GetNumFrames() < 2)
        return false;
    XJAnimationControl* control = GetAnimationControl();
    if (!control->SetupAllFrames())
        return false;
    int shown = 0;
    float nearest = 3.0e38f;
    for (int k = 0; k < viewCase->GetNumFrames(); ++k)
    {
        const XJFrame* frame = viewCase->GetFrame(k);
        const int id = frame ? XJDataState::GetID(frame->GetDataState()) : -1;
        const XJDataStateInfo* info = meta->m_apStateInfo.FindByID(id);
        // An exact id ends the search and overrides any nearer value found before it.
        if (id == stateID)
        {
            shown = k;
            break;
        }
        // A frame without state info gets the starting distance and can never be nearest. For a
        // value of 0.5 among 0.1, 0.4 and 0.9 the frame with 0.4 is taken; on a tie the earlier
        // one stays.
        const float distance = info ? std::fabs(info->m_fReferenceValue - referenceValue) : 3.0e38f;
        if (distance < nearest)
        {
            nearest = distance;
            shown = k;
        }
    }
    // Running over states is no sweep, so an old mark must not remain, or deleting that object
    // would end this animation.
    SetCutplaneAnimation(false);
    control->SetCurrentAnimationFrame(shown);
    control->ApplyCurrentFrameToView();
    RequestRedraw(false);
    ng_view_anim::AnimationStateChanged();
    return true;
}

// Takes a copy of all that RestoreAnimationState puts back; the two must handle the same members.
bool NGView::SaveAnimationState(NGViewAnimationState& state) const
{
    state.frame = *GetCurrentFrameRef();
    state.cutplane = m_bCutplaneAnimation;
    state.sweptKind = m_iSweptKind;
    state.sweptID = m_iSweptID;
    state.isoSweep = m_isoSweep;
    state.scaledRealTime = m_bScaledRealTime;
    state.frameDelays = m_frameDelays;
    // The array assignment returns no status, so its length is compared to see whether the delays
    // were really copied.
    return state.control.CopyFrom(*GetAnimationControl()) &&
           state.frameDelays.GetNumItems() == m_frameDelays.GetNumItems();
}

// Puts back a saved animation, stopped. Set framesRemade when the case has generated its frames
// anew since the state was saved, so that a sweep is made again.
void NGView::RestoreAnimationState(const NGViewAnimationState& state, bool framesRemade)
{
    XJAnimationControl* control = GetAnimationControl();
    control->SetAnimationRunning(false);
    control->CopyFrom(state.control);
    // The members are set directly and not through the functions for starting a sweep, so that
    // each comes back exactly as saved.
    m_bCutplaneAnimation = state.cutplane;
    m_iSweptKind = state.sweptKind;
    m_iSweptID = state.sweptID;
    m_isoSweep = state.isoSweep;
    m_bScaledRealTime = state.scaledRealTime;
    m_frameDelays = state.frameDelays;
    // A sweep's clones went with the frames; the stored description makes
    // them again, as a workspace's does.
    if (framesRemade && control->GetNumAnimationFrames() > 0)
    {
        // RestoreAnimationFrames takes its iso-surface sweep from this member and clears it there,
        // so it has to be filled just before the call.
        if (m_iSweptKind == ng_view_anim::kIsoSurfaces)
            m_storedIsoSweep = m_isoSweep;
        RestoreAnimationFrames(control->GetCurrentAnimationFrameIndex());
    }
    // Comes after the frames are made again, since the saved reference may point to one of them.
    // If it is not valid, the frame chosen before stays.
    if (IsValidFrameRef(state.frame.frameSetIndex, state.frame.frameIndex))
        SetCurrentFrameRef(state.frame);
    control->UpdateFlipbookAnimation(true, true);
    RequestRedraw(false);
}
