/*
 * Declares the property rows and the three tabs of a 2D plot and makes the plot objects. The table
 * is built once per class object by BuildPropInfoTable and then describes each plot that
 * CreatePropertiesObject hands out. Titles and the choice of view sit on the first tab, the axis
 * limits and the logarithmic switch on the second, legend, grid and colours on the third.
 */
#include "NGOCPlot.h"

#include "NGObjectClassRows.h"
#include "NGPOPlot.h"
#include "NGPropertiesObject.h"

#include <iterator>
#include <new>

namespace ng_oc_plot
{
// Fills both limit columns of every row below: no plot property has a range of its own.
constexpr double kNone = NG_NO_LIMIT;
using R = NGPropRow;
// The sixth column is the tab, matching the numbers given to AddTab. These rows end before the
// subtype mask that the curve rows spell out, so that field takes its default. The four axis
// limits carry kAuto beside kAtOnce, the other rows do not; a further limit of the same sort needs
// both flags.
const NGPropRow kRows[] = {
    {NGPropInfo::kString, 251, "plottitle", "Title of plot:", 12, 0, 0, kNone, kNone, 0, nullptr,
     "Enter title for selected plot."},
    {NGPropInfo::kString, 252, "xtitle", "Title of X axis:", 12, 0, 0, kNone, kNone, 0, nullptr,
     "Enter title for X axis for selected plot."},
    {NGPropInfo::kString, 253, "ytitle", "Title of Y axis:", 12, 0, 0, kNone, kNone, 0, nullptr,
     "Enter title for Y axis for selected plot."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kDynamicEnum, 266, "showinview", "Show in 3D view:", 5, 0, R::kAtOnce, kNone,
     kNone, 0, nullptr, "Select which view (if any) to display the selected plot in."},
    {NGPropInfo::kEnum, 267, "3dplotsize", "Plot size:", 5, 0, 0, kNone, kNone, 0,
     "0:small:Small|1:medium:Medium|2:full:Full screen", "Select size for selected plot in view."},
    {NGPropInfo::kFloat, 254, "xmin", "X Min:", 9, 1, R::kAtOnce | R::kAuto, kNone, kNone, 0,
     nullptr, "Check to edit minimum x value for selected plot."},
    {NGPropInfo::kFloat, 255, "xmax", "X Max:", 9, 1, R::kAtOnce | R::kAuto, kNone, kNone, 0,
     nullptr, "Check to edit maximum x value for selected plot"},
    {NGPropInfo::kFloat, 257, "ymin", "Y Min:", 9, 1, R::kAtOnce | R::kAuto, kNone, kNone, 0,
     nullptr, "Check to edit minimum y value for selected plot."},
    {NGPropInfo::kFloat, 258, "ymax", "Y Max:", 9, 1, R::kAtOnce | R::kAuto, kNone, kNone, 0,
     nullptr, "Check to edit maximum y value for selected plot."},
    {NGPropInfo::kBool, 260, "log", "Logarithmic scale", 2, 1, R::kKeepLabel, kNone, kNone, 0,
     nullptr,
     "Toggle algorithmic scale for selected plot. Note: This property will not affect the plot "
     "shown "
     "within the 3D window."},
    {NGPropInfo::kBool, 261, "legend", "Show curve legend", 2, 2, R::kAtOnce, kNone, kNone, 0,
     nullptr, "Toggle curve legend on or off for selected plot."},
    {NGPropInfo::kBool, 262, "gridmajor", "Show major grid lines", 2, 2, R::kDrives, kNone, kNone,
     0, nullptr,
     "Toggle major grid lines on or off for selected plot. Note: This property will not affect the "
     "plot shown within the 3D window."},
    {NGPropInfo::kBool, 263, "gridminor", "Show minor grid lines", 2, 2, 0, kNone, kNone, 0,
     nullptr,
     "Toggle minor grid lines on or off for selected plot. Note: This property will not affect the "
     "plot shown within the 3D window."},
    {NGPropInfo::kBool, 265, "xmarkerline", "Show X axis marker line", 2, 2, 0, kNone, kNone, 0,
     nullptr, "Toggle X axis marker on or off for selected plot."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 2, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kColor, 264, "color", "Background color", 15, 2, 0, kNone, kNone, 0, nullptr,
     "Type or select background color for selected plot. Note: This property will not affect the "
     "plot shown within the 3D window."},
    {NGPropInfo::kColor, 268, "3Dviewbgrcolor", "3D view background color", 15, 2, 0, kNone, kNone,
     0, nullptr,
     "Type or select background color for selected plot. Note: This property will only affect the "
     "plot shown within the 3D window."},
    {NGPropInfo::kColor, 269, "3Dviewlegendcolor", "3D view legend color", 15, 2, 0, kNone, kNone,
     0, nullptr,
     "Type or select legend background color for selected plot. Note: This property will only "
     "affect the plot shown within the 3D window."},
};
} // namespace ng_oc_plot

// 1024 is the kind under which NGCreateObjectClass makes this class.
NGOCPlot::NGOCPlot() : NGObjectClass(1024) {}

NGOCPlot::~NGOCPlot() = default;

// The result is 1 when the rows were taken and 0 when AppendRows failed, so a caller can tell a
// class without its properties from a complete one. No subtypes are registered: all plots share
// the same rows.
int NGOCPlot::BuildPropInfoTable()
{
    AddTab(0, "Plot");
    AddTab(1, "Scale");
    AddTab(2, "Appearance");
    SetClassKeyword("plot");
    return AppendRows(ng_oc_plot::kRows, static_cast<int>(std::size(ng_oc_plot::kRows))) ? 1 : 0;
}

// Null when memory runs out. Unlike a curve, a plot gets no link to a parent object here.
NGPropertiesObject* NGOCPlot::CreatePropertiesObject()
{
    return new (std::nothrow) NGPOPlot;
}
