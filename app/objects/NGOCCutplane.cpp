/*
 * Describes the editable properties of cut planes in a static table and turns picks in the model
 * into values for three of them. BuildPropInfoTable registers the tabs and the rows; OnPick then
 * finds a property by its id, makes a value from its description and applies it with
 * SetPropertyValue, so a pick needs the table to be built first. RefreshCurveLists stands apart:
 * it is static, changes no cut plane, and walks from the plots to their curves.
 */
#include "NGOCCutplane.h"

#include "NGGlobals.h"
#include "NGObjectClassRows.h"
#include "NGPropertiesObject.h"

#include "XJOObject.h"
#include "XJOPick.h"

#include <iterator>
#include <memory>

namespace ng_oc_cutplane
{
// The plots' kind and their curves' list of cut planes.
const int kPlotKind = 1024;
// This id belongs to the curves' own properties, not to the table below, so it has to stay equal
// to the id the curve class uses.
const int kCurveCutplane = 375;

using I = NGPropInfo;
using R = NGPropRow;
// Bars divide the items, and each holds its value, a keyword and the label shown: with
// 1:lines:Lines, choosing Lines gives the value 1.
const char* const kDrawStyles =
    "0:surface:Surface|1:lines:Lines|2:points:Points|3:outline:Outline|4:hiddenline:Hidden lines";
// The number after the control's number is the tab: 0, 1, 2 and 99 match the AddTab calls below,
// while the -1 of row 236 matches none and keeps it off the tabs. OnPick tests the ids 200, 201
// and 232 as plain numbers, so renumbering one of those rows means changing both places. A
// separator carries only its tab, so its place among the rows matters.
const NGPropRow kRows[] = {
    NGEnumRow(231, "coordtype", "Type:", 3, 0, R::kDrives,
              "1:normal:Normal|0:cylindrical:Cylindrical",
              "Select how you want to specify the cutplane."),
    NGPlainRow(I::kVector, 200, "point", "Point:", 19, 0, R::kAtOnce,
               "Type in or select a point that should be included in the cutplane."),
    NGPlainRow(I::kVector, 201, "normal", "Normal:", 19, 0, R::kAtOnce | R::kFlip,
               "Specify the normal vector for the cutplane along x-, y- and z-axis."),
    NGPlainRow(I::kFloat, 202, "slider", "", 10, 0, R::kAtOnce,
               "Slide to adjust placement of cutplane."),
    NGPlainRow(I::kVector, 232, "axis", "Axis:", 19, 0, R::kAtOnce,
               "Specify the axis for the cutplane along x-, y- and z-axis."),
    NGLimitRow(I::kFloat, 233, "angle", "Angle:", 11, 0, R::kSliderRange, 0, 360, 10,
               "Adjust angle around axis for selected cutplane."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 214, "fringe", "Fringe scalar:", 20, 0, 0,
               "Select scalar result to map on selected cutplane as color fringes."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 229, "contlinesres", "Contour lines:", 20, 0, 0,
               "Select scalar result to map on selected cutplane as contour lines."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 216, "vectors", "Vectors:", 20, 0, R::kVectorResult | R::kDrives,
               "Select vector result to map on selected cutplane as vectors."),
    NGPlainRow(I::kBool, 238, "showresultantvector", "Show resultant vector", 2, 0, 0,
               "Toggle display of resultant vector on or off."),
    NGSeparatorRow(0),
    NGPlainRow(I::kBool, 225, "clip", "Clip", 2, 0, R::kDrives,
               "Toggle clipping of model at selected cutplane on or off."),
    NGLimitRow(I::kFloat, 226, "clipoffset", "Clip plane offset:", 8, 0, 0, 0, NG_NO_LIMIT, 0,
               "Adjust offset for clipping at selected cutplane."),
    // The view whose camera a clip-view plane follows: kept, never shown.
    NGPlainRow(I::kInt, 236, nullptr, nullptr, 0, -1, R::kDisplayOnly | R::kDrives, nullptr),
    NGLimitRow(I::kFloat, 237, "clipviewdistance", "Clip view distance:", 8, 0, 0, 0, NG_NO_LIMIT,
               0, "Adjust distance from eye to clip plane."),

    NGPlainRow(I::kBool, 205, "show reggridvectors", "Show reg grid vectors", 2, 1, 0,
               "Toggle regular grid vectors on or off for selected cutplane."),
    NGPlainRow(I::kBool, 204, "show reggridlabels", "Show reg grid scalar labels", 2, 1, 0,
               "Toggle regular grid scalar labels on or off for selected cutplane."),
    NGPlainRow(I::kBool, 203, "show reggridlines", "Show reg grid lines", 2, 1, 0,
               "Toggle regular grid lines on or off for selected cutplane."),
    NGSeparatorRow(1),
    NGEnumRow(208, "mode", "Spacing mode", 3, 1, R::kAtOnce,
              "1:relative:Relative to model extent|0:absolute:Absolute",
              "Select regular grid spacing mode for selected cutplane."),
    NGPlainRow(I::kFloat, 209, "grid spacing", "Grid spacing:", 8, 1, 0,
               "Adjust regular grid spacing for selected cutplane."),
    NGSeparatorRow(1),
    NGLimitRow(I::kFloat, 210, "grid offseti", "Grid offset (I):", 11, 1, R::kSliderRange, -1, 1,
               0.1, "Adjust regular grid offset (I) for selected cutplane."),
    NGLimitRow(I::kFloat, 211, "grid offsetj", "Grid offset (J):", 11, 1, R::kSliderRange, -1, 1,
               0.1, "Adjust regular grid offset (J) for selected cutplane."),
    NGLimitRow(I::kFloat, 212, "grid rotation", "Grid rotation:", 11, 1, R::kSliderRange, 0, 360,
               10, "Adjust regular grid rotation for selected cutplane."),

    NGPlainRow(I::kBool, 206, "show plane", "Show plane only for visible parts", 2, 2, 0,
               "Toggle if selected cutplane is shown for visible parts only or not."),
    NGPlainRow(I::kBool, 217, "visible", "Show plane surface", 2, 2, 0,
               "Toggle if selected cutplanes plane surface is shown or not."),
    NGPlainRow(I::kBool, 222, "shading", "Use shading (lighting)", 2, 2, 0,
               "Toggle if shading (lighting) is used for selected cutplane or not."),
    NGSeparatorRow(2),
    NGPlainRow(I::kBool, 219, "mesh", "Show element mesh", 2, 2, 0,
               "Toggle if element mesh is shown on selected cutplane or not."),
    NGPlainRow(I::kBool, 207, "show vectors", "Show vectors in element mesh nodes", 2, 2, 0,
               "Toggle if vectors are shown in element mesh nodes on selected cutplane or not."),
    NGPlainRow(I::kBool, 220, "arrowheads", "Show vector arrow heads", 2, 2, 0,
               "Toggle if arrow heads are shown or not on vectors on selected cutplane."),
    NGSeparatorRow(2),
    NGEnumRow(218, "drawstyle", "Draw style:", 5, 2, 0, kDrawStyles,
              "Select drawstyle for selected cutplane."),
    NGSeparatorRow(2),
    NGPlainRow(I::kColor, 224, "color", "Color:", 15, 2, 0,
               "Type or select color for selected cutplane."),
    NGSeparatorRow(2),
    NGPlainRow(I::kBool, 234, "displacenodes", "Displace nodes", 2, 2, 0,
               "Toggle if all nodes on the cutting plane should be displaced with the currently "
               "mapped vector."),

    NGPlainRow(I::kHtml, 230, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying information about selected cutplane."),
};
} // namespace ng_oc_cutplane

// The kind is a power of two, as are those of the other classes here (4, 8, 64, 128, 8192). It
// must stay distinct, because NGGetGlobalObjectClass looks a class up by its kind.
NGOCCutplane::NGOCCutplane() : NGObjectClass(32) {}

NGOCCutplane::~NGOCCutplane() = default;

// Returns 1 when the rows were appended and 0 when AppendRows reports failure; the tabs,
// description and keyword are set by then in either case.
int NGOCCutplane::BuildPropInfoTable()
{
    AddTab(0, "Specification");
    AddTab(1, "Regular grid");
    AddTab(2, "Appearance");
    AddTab(99, "Info");
    SetDescription(Translate("Cutplane object class help."));
    SetClassKeyword("cutplane");
    // The count comes from the array itself, so a row added to kRows needs no change here.
    return AppendRows(ng_oc_cutplane::kRows, static_cast<int>(std::size(ng_oc_cutplane::kRows)))
               ? 1
               : 0;
}

// The value is built completely before anything is set, so each return of 0 leaves the property as
// it was. A pick for the angle, 233, for example, ends at the id test even when it hit something.
int NGOCCutplane::OnPick(int propertyID, int, const XJPickResult* pick, XJFrameSet* frameSet)
{
    // A null pick and a pick without items both end up as a null item and are handled by the one
    // test below.
    const XJPickItem* item = pick ? pick->GetFirstItem() : nullptr;
    if (!item)
        return 0;
    // Only the point, the normal and the axis are picked.
    if (propertyID != 200 && propertyID != 201 && propertyID != 232)
        return 0;
    NGPropInfo* info = FindPropInfo(propertyID);
    if (!info)
        return 0;
    // The value is owned here until the method returns, which also frees it on the early return
    // when no normal is found.
    std::unique_ptr<NGPropVal> value(info->CreateValue(true));
    if (!value)
        return XJAllocationError("NGOCCutplane::OnPick()", "NGOCCutplane", __LINE__);
    // The point takes the hit's coordinate as it is. For the normal and the axis the coordinate is
    // only a starting value: GetPickedNormal has to replace it with a direction, and when it fails
    // the method gives up rather than use a position as a direction.
    XJVector vector = item->m_coordinate;
    if (propertyID != 200 && !GetPickedNormal(frameSet, *item, &vector))
        return 0;
    value->SetVector(vector, nullptr);
    SetPropertyValue(propertyID, value.get(), 0);
    return 1;
}

void NGOCCutplane::RefreshCurveLists()
{
    using namespace ng_oc_cutplane;
    // A missing plot class is caught by the loop condition, so the method then does nothing.
    NGObjectClass* plots = NGGetGlobalObjectClass(kPlotKind);
    for (int i = 0; plots && i < plots->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* plot = plots->GetPropertiesObject(i);
        // The curves are children of each plot, hence the two levels. A plot that is null or has
        // no child class gives a null here, and the inner loop is skipped for it.
        NGObjectClass* curves = plot ? plot->GetChildObjectClass() : nullptr;
        // Curves of other kinds have no such list and leave it unread.
        for (int c = 0; curves && c < curves->GetNumPropertiesObjects(); ++c)
            if (NGPropertiesObject* curve = curves->GetPropertiesObject(c))
                curve->RefreshValue(kCurveCutplane);
    }
}
