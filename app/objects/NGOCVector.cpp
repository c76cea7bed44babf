/*
 * Describes how a vector result is drawn: its scaling, colour, arrow shape, filter and clamping,
 * all as one table of property rows. BuildPropInfoTable() sets up the tabs the rows refer to and
 * passes the table to the base class. The class adds no state or pick handling of its own, so a
 * new setting starts as a new row.
 */
#include "NGOCVector.h"

#include "NGObjectClassRows.h"

#include <iterator>

namespace ng_oc_vector
{
using I = NGPropInfo;
using R = NGPropRow;
// Id 0 is a real property here, the scaling mode, so 0 must not be taken to mean "no property".
// The ids do not follow the row order, as 19 stands between 2 and 3, and none of the rows has id
// 12. Enum values are independent of position too: "Relative" comes first with value 1 and
// "Absolute" second with 0. The slider for "nullthreshold" starts at 0.00001 and steps by 0.0001,
// so 99 steps reach 0.00991 and the upper limit 0.01 is not on a whole step.
const NGPropRow kRows[] = {
    NGEnumRow(0, "mode", "Scaling mode:", 3, 0, R::kDrives,
              "1:relative:Relative|0:absolute:Absolute",
              "Select if Relative or Absolute scaling should be used for selected vector field."),
    NGPlainRow(I::kFloat, 1, "scalerelative", "Relative scaling:", 8, 0, 0,
               "Set scaling factor if relative scaling is being used for selected vector field."),
    NGPlainRow(I::kFloat, 2, "scaleabsolute", "Absolute scaling:", 8, 0, 0,
               "Set scaling factor if absolute scaling is being used for selected vector field."),
    NGPlainRow(I::kVector, 19, "displayoffset", "Offset vectors (add):", 18, 0, R::kAtOnce,
               "This value (vector) is added to all vectors when drawing the vectors. Useful for "
               "removing \"DC\" components like general object speed for velocity results."),
    NGSeparatorRow(0),
    NGEnumRow(3, "coloring", "Coloring:", 5, 0, 0,
              "0:single:Use single color|1:scalar:Color by fringe scalar",
              "Select if single color or color by fringe scalar should be used for selected "
              "vector field."),
    NGPlainRow(I::kColor, 4, "color", "Vector color:", 15, 0, 0,
               "Type or select color for selected vector filed if single color is being used."),
    NGSeparatorRow(0),
    NGEnumRow(5, "linewidth", "Line width:", 5, 0, R::kKeepItemLabels,
              "1:1:1|2:2:2|3:3:3|4:4:4|5:5:5", "Select line width for selected vector field."),
    NGEnumRow(6, "arrowtype", "Vector type:", 5, 0, 0,
              "1:normal:Normal|4:normaloutline:Normal outline|3:double:Double|2:reverse:Reverse|"
              "101:symmetric:Symmetric|102:symmetricreverse:Symmetric reverse|103:"
              "symmetricdouble:Symmetric double|104:symmetricnoarrow:Symmetric no arrow|105:"
              "symmetricbarred:Symmetric barred",
              "Select vector type to display for the selected vector field."),
    NGPlainRow(I::kFloat, 7, "arrowsize", "Arrow size:", 8, 0, 0,
               "Edit the size of the arrow head for the selected vector field."),
    NGEnumRow(18, "drawmode", "Draw mode:", 5, 0, 0, "0:basic:Normal|1:basic3d:3D symbols",
              "Select draw mode for vectors."),
    NGSeparatorRow(0),
    NGPlainRow(I::kBool, 17, "showinteriorvectors", "Show interior vectors", 2, 0, 0,
               "If enabled, vector arrows will be drawn for all nodes/elements in the model. If "
               "disabled, only the vectors of the surface/visible nodes/elements will be drawn."),
    NGLimitRow(I::kInt, 15, "drawskipby", "Draw skip-by:", 7, 0, 0, 0, 100000, 1,
               "Reduce the number of vector arrows shown in selected vector field."),
    NGSeparatorRow(0),
    NGLimitRow(I::kFloat, 14, "nullthreshold", "Null vec. threshold:", 11, 0, R::kSliderRange,
               0.00001, 0.01, 0.0001,
               "Manually adjust Null vector threshold for selected vector field."),
    NGPlainRow(I::kBool, 13, "nullvecpoints", "Show null vectors as points", 2, 0, 0,
               "Toggle if Null vectors should be displayed as points or not in selected vector "
               "field."),
    NGPlainRow(I::kBool, 8, "filtering", "Use filtering", 2, 1, R::kDrives,
               "Toggle vector filter on or off for selected vector field."),
    NGPlainRow(I::kFloatRange, 9, "filterrange", "Filter length", 14, 1, 0,
               "Manually adjust filter by entering min and max length to filter by."),
    NGPlainRow(I::kBool, 10, "clamping", "Use clamping", 2, 2, R::kDrives,
               "Toggle clamping on or off for selected vector field."),
    NGPlainRow(I::kFloatRange, 11, "clamprange", "Clamp length", 14, 2, 0,
               "Manually adjust clamping by entering min and max clamp length."),
    NGPlainRow(I::kHtml, 16, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying iformation about the selected vector field."),
};
} // namespace ng_oc_vector

// Kind 2 is a single bit, as are the kinds 1, 16, 256 and 4096 of the neighbouring classes; each
// class needs its own number.
NGOCVector::NGOCVector() : NGObjectClass(2) {}

NGOCVector::~NGOCVector() = default;

// Success is judged by AppendRows() alone, with 1 for appended rows and 0 for a failure.
int NGOCVector::BuildPropInfoTable()
{
    // Filtering and clamping have a tab each, where a kDrives switch stands before the length
    // range it belongs to: 8 before 9, and 10 before 11.
    AddTab(0, "Settings");
    AddTab(1, "Filtering");
    AddTab(2, "Clamping");
    // The information row names tab 99, so this number and that row belong together.
    AddTab(99, "Info");
    SetClassKeyword("vector");
    // std::size works on the array and not on a pointer, so the table has to stay a true array for
    // this count to compile.
    return AppendRows(ng_oc_vector::kRows, static_cast<int>(std::size(ng_oc_vector::kRows))) ? 1
                                                                                             : 0;
}
