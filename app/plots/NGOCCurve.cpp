/*
 * Declares the property rows of plot curves and makes, finds and measures the curve objects of one
 * plot. BuildPropInfoTable registers the curve kinds as single bits first, then appends rows whose
 * last column is a mask of those bits, so one table serves six kinds of curve.
 * CreatePropertiesObject ties each new curve to the plot that is this class's parent object. The
 * lookups and GetDataRange work on the list of curves the base class holds; no curve data is kept
 * here.
 */
#include "NGOCCurve.h"

#include "NGObjectClassRows.h"
#include "NGObjectNames.h"
#include "NGPOCurve.h"
#include "XJOValueTypes.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace ng_oc_curve
{
// Stands in both limit columns of a row whose value has no range. Two rows carry real limits: the
// number of samples, 3 to 2049, and the marker size, 1 to 20.
constexpr double kNone = NG_NO_LIMIT;
using R = NGPropRow;
// The last column is the mask of curve kinds a row belongs to, built from the AddSubType numbers,
// and -1 means every kind. 70 is 2 + 4 + 64, so the item row serves history, all-load-case and
// cross curves; 78 adds 8 for length curves; 14 is 2 + 4 + 8 and leaves the all-load-case curve
// without a load case choice. NGPOCurve skips a row whose mask lacks its kind, both when reading
// and when applying, so a new kind needs its bit added here row by row.
const NGPropRow kRows[] = {
    {NGPropInfo::kDynamicEnum, 352, "source", "Source:", 5, 0, R::kAtOnce, kNone, kNone, 0, nullptr,
     "Select source (database) for selected curve.", -1},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr, -1},
    {NGPropInfo::kItemSpec, 350, "itemspec", "Item:", 17, 0, R::kDrives | R::kNoCoordinate, kNone,
     kNone, 0, nullptr, "Select item to plot (node, element or Elt node) for selected curve.", 70},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr, 70},
    {NGPropInfo::kResultID, 353, "xvalues", "X values:", 20, 0, R::kAtOnce | R::kWithSection, kNone,
     kNone, 0, nullptr, "Select value to plot along X axis for selected curve.", 4},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr, 4},
    {NGPropInfo::kResultID, 355, "yvalues", "Y values:", 20, 0, R::kAtOnce | R::kWithSection, kNone,
     kNone, 0, nullptr, "Select value to plot along Y axis for selected curve.", 78},
    {NGPropInfo::kDynamicEnum, 367, "xjfblock", "XJF block:", 5, 0, R::kAtOnce, kNone, kNone, 0,
     nullptr, "Select the 2D Series block within the XJF file to plot.", 16},
    {NGPropInfo::kDynamicEnum, 368, "xvaluesxjf", "X values:", 5, 0, R::kAtOnce, kNone, kNone, 0,
     nullptr, "Select the result to plot on the X axis.", 16},
    {NGPropInfo::kDynamicEnum, 369, "yvaluesxjf", "Y values:", 5, 0, R::kAtOnce, kNone, kNone, 0,
     nullptr, "Select the result to plot on the Y axis.", 16},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr, 8},
    {NGPropInfo::kVoid, 366, "getfromselection", "Get from selection", 21, 0, 0, kNone, kNone, 0,
     nullptr,
     "Press this button to setup the length plot curve from the currently selected items. At least "
     "two items must be selected, and the path is created in the order they appear in the "
     "selection window.",
     8},
    {NGPropInfo::kBool, 374, "useintersectionpoints", "Use intersection points", 2, 0, 0, kNone,
     kNone, 0, nullptr,
     "Enable this option to plot between actual intersection points instead of selected nodes or "
     "elements.",
     8},
    {NGPropInfo::kBool, 372, "enablesampling", "Enable sampling", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Enable this option to obtain values along the curve at equidistant samples.", 8},
    {NGPropInfo::kInt, 373, "numsamples", "Number of samples", 6, 0, R::kPositive, 3, 2049, 0,
     nullptr, "Define the number of samples used for curve sampling.", 8},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr, 78},
    {NGPropInfo::kDynamicEnum, 358, "loadcase", "Load case:", 5, 0, R::kAtOnce, kNone, kNone, 0,
     nullptr, "Select which load case to plot from", 14},
    {NGPropInfo::kDynamicEnum, 375, "cutplane", "Cutplane:", 5, 0, R::kAtOnce, kNone, kNone, 0,
     nullptr, "Select which cutplane to plot from", 32},
    {NGPropInfo::kEnum, 376, "cutplaneaxis", "X axis:", 5, 0, 0, kNone, kNone, 0,
     "0:time:Time|1:steps:Steps", "Select what to plot along the X axis.", 32},
    {NGPropInfo::kVoid, 377, "cutplaneupdate", "Update", 21, 0, 0, kNone, kNone, 0, nullptr,
     "Press this button to update cutplane area plot.", 32},
    {NGPropInfo::kString, 357, "title", "Curve title:", 13, 1, 0, kNone, kNone, 0, nullptr,
     "Enter a title for the selected curve.", -1},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 1, 0, kNone, kNone, 0, nullptr, nullptr, -1},
    // The big cross needs a keyword of its own beside "xcross".
    {NGPropInfo::kEnum, 361, "marker", "Marker style:", 5, 1, 0, kNone, kNone, 0,
     "0:none:None|1:ellipse:Ellipse|2:rect:Rect|3:diamond:Diamond|4:triangle:Triangle|5:dtriangle:"
     "DTriangle|6:utriangle:UTriangle|7:ltriangle:LTriangle|8:rtriangle:RTriangle|9:xcross:Cross|"
     "10:bigxcross:XCross",
     "Select marker style for the points on the selected curve. Note: This property will not "
     "affect the plot shown within the 3D window.",
     -1},
    {NGPropInfo::kInt, 362, "markersize", "Marker size:", 7, 1, 0, 1, 20, 0, nullptr,
     "Select marker size for the points on the selected curve. Note: This property will not affect "
     "the plot shown within the 3D window.",
     -1},
    {NGPropInfo::kColor, 364, "markercolor", "Marker color:", 15, 1, 0, kNone, kNone, 0, nullptr,
     "Select marker color for the points on the selected curve. Note: This property will not "
     "affect the plot shown within the 3D window.",
     -1},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 1, 0, kNone, kNone, 0, nullptr, nullptr, -1},
    {NGPropInfo::kEnum, 363, "line", "Line style:", 5, 1, 0, kNone, kNone, 0,
     "0:nocurve:NoCurve|1:lines:Lines|2:sticks:Sticks|3:steps:Steps|4:dots:Dots|5:spline:Spline",
     "Select line type for the selected curve. Note: This property will not affect the plot shown "
     "within the 3D window.",
     -1},
    {NGPropInfo::kColor, 365, "linecolor", "Line color:", 15, 1, 0, kNone, kNone, 0, nullptr,
     "Select line color for the selected curve.", -1},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 1, 0, kNone, kNone, 0, nullptr, nullptr, -1},
    {NGPropInfo::kBool, 370, "showminmax", "Show min/max", 2, 1, 0, kNone, kNone, 0, nullptr,
     "Toggle if Min and Max values should be displayed for the selected curve. Note: This property "
     "will not affect the plot shown within the 3D window.",
     -1},
    {NGPropInfo::kBool, 371, "showaverage", "Show average", 2, 1, 0, kNone, kNone, 0, nullptr,
     "Toggle if the average value should be displayed for the selected curve. Note: This property "
     "will not affect the plot shown within the 3D window.",
     -1},
};
} // namespace ng_oc_curve

// 2048 is the kind under which NGCreateObjectClass makes this class, and the number NGPOCurve
// passes to its own base; the three have to agree.
NGOCCurve::NGOCCurve() : NGObjectClass(2048) {}

NGOCCurve::~NGOCCurve() = default;

// The subtype numbers are powers of two because the rows combine them into masks. A further kind
// must take a free bit, not the next integer.
int NGOCCurve::BuildPropInfoTable()
{
    // The tab numbers given to AddTab below are the ones in the sixth column of the rows: 0 for
    // data, 1 for appearance.
    AddSubType(2, "History Curve");
    AddSubType(64, "History Curve (All Load Cases)");
    AddSubType(4, "Cross Plot Curve");
    AddSubType(8, "Length Plot Curve");
    AddSubType(16, "XJF Plot file");
    AddSubType(32, "Cutplane Area");
    AddTab(0, "Data");
    AddTab(1, "Appearance");
    SetClassKeyword("curve");
    AppendRows(ng_oc_curve::kRows, static_cast<int>(std::size(ng_oc_curve::kRows)));
    return 1;
}

// The names are gathered in the order of the curves, so the index the matcher returns is also the
// index of the curve. When no name matches, the index lies outside the curves and the lookup gives
// null.
NGPropertiesObject* NGOCCurve::FindCurveByName(const XJString& name) const
{
    XJStringArray names;
    GetObjectNames(names);
    XJIntArray matches;
    return GetPropertiesObject(NGMatchObjectNames(names, name, true, matches));
}

// The frame set is not used: the pick alone goes to the base class's version without that
// argument.
int NGOCCurve::OnPick(int propertyID, int itemType, const XJPickResult* pick, XJFrameSet*)
{
    return NGObjectClass::OnPick(propertyID, itemType, pick);
}

// The curve is linked to its plot here, before anyone sets a property, because NGPOCurve reaches
// its window through the plot and refuses values without one. When memory runs out the result is
// null.
NGPropertiesObject* NGOCCurve::CreatePropertiesObject()
{
    NGPOCurve* curve = new (std::nothrow) NGPOCurve;
    if (curve)
        curve->SetPlot(GetParentObject());
    return curve;
}

namespace ng_oc_curve
{
// Adds the smallest and the largest defined value, when there are any.
void AddDefinedRange(const XJFloatArray& values, XJFloatRangeIds* range)
{
    // A null range means the caller did not ask for this axis.
    if (!range)
        return;
    // Tells an empty result from a range that happens to be 0 to 0; lo and hi mean nothing until
    // it is true.
    bool any = false;
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < values.GetNumItems(); ++i)
    {
        const float v = values[i];
        // Values above the bound are the undefined marker, and v != v holds only for NaN, which
        // would otherwise spoil the comparisons. From 2, 3.4028235e38 and -1 the range becomes -1
        // to 2.
        if (v > 2.99e38f || v != v)
            continue;
        // The first defined value seeds both ends, so the starting zeros do not leak in: 5 and 7
        // give 5 to 7, not 0 to 7.
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    // Without a defined value the range is left as it is, which is how GetDataRange can hand back
    // an undefined one.
    if (any)
    {
        range->Add(lo, -1);
        range->Add(hi, -1);
    }
}
} // namespace ng_oc_curve

// X and Y are measured independently, so a point with an undefined Y still widens the X range.
void NGOCCurve::GetDataRange(XJFloatRangeIds* xRange, XJFloatRangeIds* yRange) const
{
    if (!xRange && !yRange)
        return;
    // Both ranges are reset before the loop because the values of all curves are added into them;
    // whatever the caller left in them would otherwise count too.
    if (xRange)
        xRange->SetUndefined();
    if (yRange)
        yRange->SetUndefined();
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
    {
        const NGPOCurve* curve = dynamic_cast<const NGPOCurve*>(GetPropertiesObject(i));
        if (!curve)
            continue;
        ng_oc_curve::AddDefinedRange(curve->GetXValues(), xRange);
        ng_oc_curve::AddDefinedRange(curve->GetYValues(), yRange);
    }
}
