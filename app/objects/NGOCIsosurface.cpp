/*
 * Describes the properties of iso-surfaces in a static table, which BuildPropInfoTable hands to
 * the base class together with the tabs the rows refer to. There is no other behaviour here: picks
 * and commands are left to NGObjectClass.
 */
#include "NGOCIsosurface.h"

#include "NGObjectClassRows.h"

#include <iterator>

namespace ng_oc_isosurface
{
using I = NGPropInfo;
using R = NGPropRow;
// Four results play separate parts: 152 gives the scalar the surface is computed from, at the
// value of row 150, while 154, 164 and 156 only put fringes, contour lines and vectors on it. A
// surface at pressure 5 can thus be coloured by temperature. Only row 156 carries kVectorResult,
// since the others take scalars.
const NGPropRow kRows[] = {
    NGPlainRow(I::kFloat, 150, "value", "Value:", 11, 0, 0,
               "Adjust scalar result value to compute isosurface from."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 152, "compute", "Compute from scalar:", 20, 0, 0,
               "Select scalar result to compute isosurface from."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 154, "map", "Map scalar:", 20, 0, 0,
               "Select scalar result to map on selected isosurface as color fringes."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 164, "contlineres", "Contour lines:", 20, 0, 0,
               "Select scalar result to map on selected isosurface as contour lines."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 156, "vectors", "Vectors:", 20, 0, R::kVectorResult,
               "Select vector result to map on selected isosurface as vectors."),
    NGPlainRow(I::kBool, 165, "visible", "Visible", 2, 1, 0,
               "Toggle if selected isosurface is visible or not."),
    NGPlainRow(I::kBool, 151, "showsurface", "Show surface only for visible parts", 2, 1, 0,
               "Toggle if selected isosurface is visible for visible parts only or not."),
    NGPlainRow(I::kBool, 162, "smooth", "Smooth shading", 2, 1, 0,
               "Toggle if smooth shading is used on selected isosurface or not."),
    NGSeparatorRow(1),
    NGPlainRow(I::kBool, 158, "mesh", "Mesh", 2, 1, 0,
               "Toggle if mesh is shown on selected isosurface or not."),
    NGPlainRow(I::kBool, 159, "arrowheads", "Show vector arrow heads", 2, 1, 0,
               "Toggle if vector arrow heads are shown or not on vector results on selected "
               "isosurface."),
    NGPlainRow(I::kBool, 161, "shading", "Shading (lighting)", 2, 1, 0,
               "Toggle if shading (lighting) is used on selected isosurface or not."),
    NGSeparatorRow(1),
    NGEnumRow(157, "drawstyle", "Draw style:", 5, 1, 0,
              "0:surface:Surface|1:lines:Lines|2:points:Points|3:outline:Outline|4:hiddenline:"
              "Hidden lines",
              "Select drawstyle for selected isosurface."),
    NGSeparatorRow(1),
    NGPlainRow(I::kColor, 163, "color", "Color:", 15, 1, 0,
               "Type or select color for selected isosurface."),
    NGPlainRow(I::kHtml, 166, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying information about selected isosurface."),
};
} // namespace ng_oc_isosurface

NGOCIsosurface::NGOCIsosurface() : NGObjectClass(64) {}

NGOCIsosurface::~NGOCIsosurface() = default;

// Returns 1 when the base class took the rows, otherwise 0.
int NGOCIsosurface::BuildPropInfoTable()
{
    // These numbers are what the rows name as their tab: 0 for the value and results, 1 for the
    // looks, 99 for the information row alone. A changed number must be changed in the rows and
    // separators too.
    AddTab(0, "Specification");
    AddTab(1, "Appearance");
    AddTab(99, "Info");
    SetClassKeyword("isosurface");
    // The row count is taken from the array, so the table can grow without a change here.
    return AppendRows(ng_oc_isosurface::kRows, static_cast<int>(std::size(ng_oc_isosurface::kRows)))
               ? 1
               : 0;
}
