/*
 * Describes the settings of a scalar result, mainly its colour legend and its value filter, as one
 * table of property rows. The constructor only fixes the kind, and BuildPropInfoTable() registers
 * the tabs and then passes the table to the base class. There is no pick handling or sub type in
 * this class, so beyond the table its behaviour is that of NGObjectClass.
 */
#include "NGOCScalar.h"

#include "NGObjectClassRows.h"

#include <iterator>

namespace ng_oc_scalar
{
using I = NGPropInfo;
using R = NGPropRow;
// Enum items read value:key:label, and the value need not match the position. In the legend
// colouring, counted from 0, position 8 is "Red to yellow" with value 10 and position 9 is "Metal"
// with value 8, so a position must not be used as a scheme number. Several kDrives rows are
// switches that their neighbours depend on: "range" serves when "autorange" is off, and "stepsize"
// or "levels" serves according to "mode". The information row has no key and is display only.
const NGPropRow kRows[] = {
    NGPlainRow(I::kBool, 450, "autorange", "Auto range", 2, 0, R::kDrives,
               "Toggle color legend auto range on or off for selected scalar result."),
    NGPlainRow(I::kFloatRange, 451, "range", "Range:", 14, 0, 0,
               "Specify Min and Max values for color legend if scalar auto range is off."),
    NGPlainRow(I::kBool, 467, "setrangevisibleitems", "Compute min/max from visible elements", 2, 0,
               0,
               "When enabled the min/max for \"Auto fringe range\" will be computed from the "
               "visible elements only."),
    NGPlainRow(I::kFloat, 453, "datum", "Datum:", 9, 0, R::kAuto,
               "Specify that a contour line (level change) should be at the given value. Check "
               "the box and input a value to force a level change at the given value."),
    NGSeparatorRow(0),
    NGEnumRow(454, "mode", "Mode:", 3, 0, R::kAtOnce | R::kDrives, "0:steps:Steps|1:levels:Levels",
              "Select mode for the color legend - steps or levels."),
    NGPlainRow(I::kFloat, 455, "stepsize", "Step size:", 8, 0, R::kPositive,
               "Manually adjust step size if step mode is used."),
    NGPlainRow(I::kInt, 456, "levels", "Levels:", 6, 0, R::kPositive,
               "Manually adjust number of legend levels if level mode is used."),
    NGPlainRow(I::kBool, 463, "logscaling", "Logarithmic scaling", 2, 0, 0,
               "Toggle logarithmic scaling on or off."),
    NGSeparatorRow(0),
    // The values are the legend's colour-scheme numbers; 9 is not offered.
    NGEnumRow(464, "legendcoloring", "Legend coloring:", 5, 0, 0,
              "0:normal:Normal|1:reverted:Normal reverted|2:blacktowhite:Black to white|"
              "3:whitetoblack:White to black|4:blurtored:Blue to red|5:redtoblue:Red to blue|"
              "6:bluetogreen:Blue to green|7:yellowtored:Yellow to red|10:redtoyellow:Red to "
              "yellow|8:metal:Metal|11:thermal1:Thermal 1|12:thermal2:Thermal 2|13:thermal3:"
              "Thermal 3",
              "Select coloring scheme for color legend."),
    NGPlainRow(I::kBool, 466, "continuouslegend", "Continuous legend", 2, 0,
               R::kAtOnce | R::kDrives,
               "Toggle between a continuous (smooth) legend and a legend with distinct levels "
               "(filled contours)."),
    NGSeparatorRow(0),
    NGPlainRow(I::kBool, 468, "usecustomlegend", "Use custom legend", 2, 0, R::kDrives,
               "Use custom legend."),
    NGPlainRow(I::kVoid, 469, "customlegenddialog", "Define...", 21, 0, 0,
               "Press this button to customize the legend or to select a stored custom legend."),
    NGSeparatorRow(0),
    NGPlainRow(I::kFloat, 470, "userscaling", "User Scaling:", 8, 0, R::kAuto,
               "Specify scaling factor to be used for the color legend."),
    NGPlainRow(I::kBool, 458, "filtering", "Use filtering", 2, 1, R::kDrives,
               "Toggle filter for selected scalar result on or off."),
    NGPlainRow(I::kFloatRange, 459, "filterrange", "Range:", 14, 1, 0,
               "Enter value range for filter for selected scalar result."),
    NGSeparatorRow(1),
    NGPlainRow(I::kBool, 462, "filterpartnoresult", "Filter parts with no result", 2, 1, 0,
               "Toggle filtering of parts without results."),
    NGPlainRow(I::kHtml, 465, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying information about the selected scalar result."),
};
} // namespace ng_oc_scalar

NGOCScalar::NGOCScalar() : NGObjectClass(1) {}

NGOCScalar::~NGOCScalar() = default;

// Gives 1 when the rows were appended and 0 when they were not; nothing set before that is undone.
int NGOCScalar::BuildPropInfoTable()
{
    // The rows use 0, 1 and 99 as tab numbers, so these three must stay in step with the table.
    AddTab(0, "Settings");
    AddTab(1, "Filtering");
    AddTab(99, "Info");
    SetClassKeyword("scalar");
    // The row count comes from the array itself and includes the separators, so it follows the
    // table when rows are added or removed.
    return AppendRows(ng_oc_scalar::kRows, static_cast<int>(std::size(ng_oc_scalar::kRows))) ? 1
                                                                                             : 0;
}
