/*
 * Describes the settings of a view, from background and animation to clipping, stereo and
 * lighting, and lets the sun light direction be taken from a picked face. BuildPropInfoTable()
 * registers the tabs and passes the rows to the base class. OnPick() accepts the id of just one of
 * those rows, turns the face normal round and stores it through SetPropertyValue(). That id is
 * written both in the table and in OnPick(), so the two must be changed together.
 */
#include "NGOCView.h"

#include "NGObjectClassRows.h"
#include "NGPropertiesObject.h"

#include "XJOObject.h"
#include "XJOPick.h"

#include <iterator>
#include <memory>

namespace ng_oc_view
{
// Short name for an open side of a limit, used for both sides when a row has no limits. A row may
// close one side only: the model scales have 0.00001 as lowest value and no highest, which keeps
// zero and negative scales out of the declared range.
constexpr double kNone = NG_NO_LIMIT;
using R = NGPropRow;
// Rows are written out in full here, so the fields go by position: type, id, key, label, a number,
// tab, flags, lowest value, highest value, step, enum items and help text. Swapping two
// neighbouring numbers would still compile. For example, "fovy" is on tab 2 with no flags and goes
// from 5 to 175 by 5, which is 34 steps; the azimuths go from -180 to 180 by 10, which is 36.
// Separators carry id 0 and a null key but still need the right tab. Only enum rows fill the items
// field, with value:key:label entries.
const NGPropRow kRows[] = {
    {NGPropInfo::kColor, 601, "color", "Background", 15, 0, 0, kNone, kNone, 0, nullptr,
     "Type or select background color in selected view."},
    {NGPropInfo::kColor, 602, "meshcolor", "Mesh color", 15, 0, 0, kNone, kNone, 0, nullptr,
     "Type or select mesh color in selected view."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kBool, 616, "description", "Show description", 2, 0, R::kDrives, kNone, kNone, 0,
     nullptr, "Toggle view and case description in top left corner of selected view."},
    {NGPropInfo::kBool, 614, "customdescription", "Use custom description", 2, 0, R::kDrives, kNone,
     kNone, 0, nullptr,
     "Select to enter a custom description in top left corner of selected view."},
    {NGPropInfo::kString, 615, "customdescriptiontext", "Custom description:", 12, 0, 0, kNone,
     kNone, 0, nullptr, "Enter custom description for selected view."},
    {NGPropInfo::kBool, 624, "framenumber", "Show frame number", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle frame number (Frame: X/Y) in bottom left corner of selected view."},
    {NGPropInfo::kBool, 617, "stateinfo", "Show state info", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle state information in bottom left corner of selected view."},
    {NGPropInfo::kBool, 618, "infobox", "Show info box", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle info box in bottom right corner of selected view."},
    {NGPropInfo::kBool, 619, "legends", "Show legend(s)", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle legend(s) on or off in selected view."},
    {NGPropInfo::kBool, 620, "axis", "Show fixed axis cross", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle display of an axis cross in the bottom left corner of selected view."},
    {NGPropInfo::kBool, 661, "originaxis", "Show axis cross in the model origin", 2, 0, 0, kNone,
     kNone, 0, nullptr,
     "Toggle display of an axis cross in the origin of the model coordinate system."},
    {NGPropInfo::kBool, 660, "navcube", "Show navigation cube", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle navigation cube in bottom left corner of selected view."},
    {NGPropInfo::kBool, 623, "userlogo", "Show user logo", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle display of the user logo specified in the \"File->Preferences...\" dialog."},
    {NGPropInfo::kBool, 650, "dropshadow", "Show drop shadow", 2, 0, 0, kNone, kNone, 0, nullptr,
     ""},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kFloat, 603, "modelscalex", "Model scale X:", 8, 0, 0, 0.00001, kNone, 0, nullptr,
     "Change model scale along the x axis."},
    {NGPropInfo::kFloat, 604, "modelscaley", "Model scale Y:", 8, 0, 0, 0.00001, kNone, 0, nullptr,
     "Change model scale along y axis."},
    {NGPropInfo::kFloat, 605, "modelscalez", "Model scale Z:", 8, 0, 0, 0.00001, kNone, 0, nullptr,
     "change model scale along z axis."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kBool, 611, "showdimensions", "Show dimensions (parallel projection only)", 2, 0,
     0, kNone, kNone, 0, nullptr,
     "Toggle dimension information in top right corner of selected view (not available with "
     "perspective projection)."},
    {NGPropInfo::kFloat, 1501, "anim maxfps", "Max animation speed (FPS):", 8, 1, 0, 0.001, kNone,
     0, nullptr,
     "Enter maximum frames per second for animation in selected view. Please note that the first "
     "and last frame has separate settings."},
    {NGPropInfo::kFloat, 1502, "anim startdelay", "First frame duration (s):", 8, 1, 0, 0, kNone, 0,
     nullptr,
     "Enter the duration (in seconds) of the first frame for animation in selected view. FPS for "
     "this frame will be 1.0/duration."},
    {NGPropInfo::kFloat, 1503, "anim stopdelay", "Last frame duration (s):", 8, 1, 0, 0, kNone, 0,
     nullptr,
     "Enter the duration (in seconds) of the last frame for animation in selected view. FPS for "
     "this frame will be 1.0/duration."},
    {NGPropInfo::kBool, 1504, "anim scaledrealtime", "Scaled real time", 2, 1, 0, kNone, kNone, 0,
     nullptr, "Toggle scaled realtime for animation in selected view."},
    {NGPropInfo::kBool, 606, "frustumcull", "View frustum culling", 2, 2, 0, kNone, kNone, 0,
     nullptr, "Toggle frustum culling in selected view."},
    {NGPropInfo::kBool, 621, "renderfastsingleframe", "Fast single frame drawing", 2, 2, 0, kNone,
     kNone, 0, nullptr, "Toggle fast drawing of single frames for the selected view."},
    {NGPropInfo::kBool, 622, "twosided", "Two-sided lighting", 2, 2, 0, kNone, kNone, 0, nullptr,
     "Toggle use of two-sided ligthing for the selected view."},
    {NGPropInfo::kBool, 612, "hiddenlineobscure", "Hidden line parts obscure normal parts", 2, 2, 0,
     kNone, kNone, 0, nullptr,
     "Toggle if part in draw style Hidden lines should obscure other parts in the model in "
     "selected view."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 2, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kFloat, 625, "fovy", "Field of view (deg):", 11, 2, 0, 5, 175, 5, nullptr,
     "Set field of view in degrees for the y-direction."},
    {NGPropInfo::kBool, 629, "autoclip", "Automatic clipping planes", 2, 2, R::kDrives, kNone,
     kNone, 0, nullptr, "Enable automatic setting of front and back clipping planes."},
    {NGPropInfo::kFloat, 630, "clipfront", "Clip front", 8, 2, 0, 0, kNone, 0, nullptr,
     "Distance to the front (near) depth clipping plane. The specified value must be greater than "
     "0."},
    {NGPropInfo::kFloat, 631, "clipback", "Clip back", 8, 2, 0, 0, kNone, 0, nullptr,
     "Distance to the back (far) depth clipping plane. The specified value must must be greater "
     "than Clip Front."},
    {NGPropInfo::kBool, 607, "disablerotation", "Disable rotation", 2, 2, 0, kNone, kNone, 0,
     nullptr, "Disable rotation of model in selected view."},
    {NGPropInfo::kBool, 608, "disablepan", "Disable pan", 2, 2, 0, kNone, kNone, 0, nullptr,
     "Disable pan of model in selected view."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 2, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kEnum, 626, "stereo focusmode", "Stereo focus mode:", 5, 2, R::kDrives, kNone,
     kNone, 0, "0:fixeddist:Fixed distance|2:rotpoint:Follow rotation point",
     "Select stereo focus mode. Controls how the point of interest or plane of zero parallax is "
     "determined."},
    {NGPropInfo::kFloat, 627, "stereo focaldist", "Stereo focal distance:", 8, 2, 0, 1e-30, kNone,
     0, nullptr, "Fixed stereo focal distance."},
    {NGPropInfo::kFloat, 628, "stereo separation", "Stereo separation (%):", 11, 2, 0, 0, 100, 5,
     nullptr,
     "Affects the magnitude of the stereo effect by adjusting the distance between the two camera "
     "lensens in the stereo pair.\n0% results in no stereo effect, 100% yields a large stereo "
     "effect."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 2, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kColor, 653, "dropshadow color", "Drop shadow color:", 15, 2, 0, kNone, kNone, 0,
     nullptr, "Type or select drop shadow color."},
    {NGPropInfo::kEnum, 632, "lightconfigmode", "Light config mode:", 5, 3, R::kDrives, kNone,
     kNone, 0,
     "0:lcbasichead:Basic Headlight (std)|1:lcsunhead:Sun + Headlight|2:lcmultihead:Multiple "
     "Headlights",
     "."},
    {NGPropInfo::kFloat, 633, "lightambint", "Ambient intensity:", 11, 3, 0, 0, 1, 0.05, nullptr,
     "."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 3, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kBool, 634, "lighbhsync", "Headlight sync. intensities", 2, 3, 0, kNone, kNone, 0,
     nullptr, ""},
    {NGPropInfo::kFloat, 635, "lightbhdiff", "Headlight diffuse:", 11, 3, 0, 0, 1, 0.05, nullptr,
     "."},
    {NGPropInfo::kFloat, 636, "lighbhspec", "Headlight specular:", 11, 3, 0, 0, 1, 0.05, nullptr,
     "."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 3, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kVector, 637, "lightshdir", "Sun light direction:", 19, 3, R::kAtOnce | R::kFlip,
     kNone, kNone, 0, nullptr, ""},
    {NGPropInfo::kBool, 638, "lightshsunsync", "Sun sync. intensities", 2, 3, 0, kNone, kNone, 0,
     nullptr, ""},
    {NGPropInfo::kFloat, 639, "lightshsundiff", "Sun diffuse:", 11, 3, 0, 0, 1, 0.05, nullptr, "."},
    {NGPropInfo::kFloat, 640, "lightshsunspec", "Sun specular:", 11, 3, 0, 0, 1, 0.05, nullptr,
     "."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 3, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kFloat, 641, "lightmhpriint", "Primary Intensity:", 11, 3, 0, 0, 1, 0.05, nullptr,
     "."},
    {NGPropInfo::kFloat, 642, "lightmhfillfactor", "Fill Intensity Factor:", 11, 3, 0, 0, 1, 0.05,
     nullptr, "The fraction of the primary intensity to use for the fill light."},
    {NGPropInfo::kFloat, 643, "lightmhheadfactor", "Headlight Intensity Factor:", 11, 3, 0, 0, 1,
     0.05, nullptr, "The fraction of the primary intensity to use for the head light."},
    {NGPropInfo::kFloat, 644, "lightmhpriele", "Primary Elevation:", 11, 3, 0, -90, 90, 10, nullptr,
     "."},
    {NGPropInfo::kFloat, 645, "lightmhpriazi", "Primary Azimuth:", 11, 3, 0, -180, 180, 10, nullptr,
     "."},
    {NGPropInfo::kFloat, 646, "lightmhfillele", "Fill Elevation:", 11, 3, 0, -90, 90, 10, nullptr,
     "."},
    {NGPropInfo::kFloat, 647, "lightmhfillazi", "Fill Azimuth:", 11, 3, 0, -180, 180, 10, nullptr,
     "."},
    {NGPropInfo::kHtml, 613, nullptr, "Information", 22, 99, R::kDisplayOnly, kNone, kNone, 0,
     nullptr, "Information vindow, displaying information from the selected view."},
};
} // namespace ng_oc_view

// Only the kind is set here; the tabs and rows come later through BuildPropInfoTable(), so a new
// object has no view properties from this class yet.
NGOCView::NGOCView() : NGObjectClass(256) {}

NGOCView::~NGOCView() = default;

// Returns 1 when the base class took the rows and 0 when it did not. Tabs and keyword stay set in
// both cases.
int NGOCView::BuildPropInfoTable()
{
    // A row finds its tab by this number, whatever its id: the rows 1501 to 1504 are on tab 1, and
    // 653 is on tab 2 although its neighbours in number are elsewhere.
    AddTab(0, "Appearance");
    AddTab(1, "Animation Settings");
    AddTab(2, "Advanced");
    // The rows for all light modes share this tab. The enum "lightconfigmode" at its top is the
    // kDrives row that chooses between them, with value 1 for the sun and headlight.
    AddTab(3, "Lighting");
    // Holds just the display-only information row; the high number keeps it apart from the tabs
    // counted up from 0.
    AddTab(99, "Info");
    SetClassKeyword("view");
    // The cast turns the unsigned array size into an int. The count covers the separators too,
    // since they are ordinary entries of the table.
    return AppendRows(ng_oc_view::kRows, static_cast<int>(std::size(ng_oc_view::kRows))) ? 1 : 0;
}

// Returns 1 when a direction was stored and 0 when the pick could not be used. Nothing is changed
// before SetPropertyValue(), so each early return leaves the old direction in place. The item type
// is not looked at; whether the hit is usable is decided by asking for its normal.
int NGOCView::OnPick(int propertyID, int, const XJPickResult* pick, XJFrameSet* frameSet)
{
    // A null pick and a pick without items both give a null item, so one test below covers them.
    // If the pick hit several items, only the first is used.
    const XJPickItem* item = pick ? pick->GetFirstItem() : nullptr;
    // Only the sun light direction is picked.
    if (!item || propertyID != 637 || !frameSet)
        return 0;
    // Filled by GetPickedNormal() and read only after that call has succeeded.
    XJVector normal;
    // The frame set is needed to find the normal of the hit item, which is why a null one was
    // refused above. A hit for which no normal can be found counts as no pick.
    if (!GetPickedNormal(frameSet, *item, &normal))
        return 0;
    // The property is looked up among those built from the table, so without its row there is
    // nothing to set and the pick is turned down.
    NGPropInfo* info = FindPropInfo(propertyID);
    if (!info)
        return 0;
    // The property creates the value, so the value has the vector type of the row. The unique_ptr
    // frees it on every return below.
    std::unique_ptr<NGPropVal> value(info->CreateValue(true));
    // A failed creation is reported as an allocation error, unlike the plain 0 for a pick that
    // does not fit.
    if (!value)
        return XJAllocationError("NGOCView::OnPick", "NGOCView", __LINE__);
    // The sun shines onto the picked face.
    value->SetVector(XJVector(-normal.x, -normal.y, -normal.z), nullptr);
    // A face with normal (0, 0, 1) stores the direction (0, 0, -1). The length is passed on as
    // GetPickedNormal() gave it, as nothing here normalises it. The value is only lent for the
    // call and is destroyed on return.
    SetPropertyValue(propertyID, value.get(), 0);
    return 1;
}
