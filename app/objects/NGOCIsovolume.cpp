/*
 * Describes the properties of iso-volumes in a static table and registers it with its tabs through
 * BuildPropInfoTable. It follows the iso-surface class closely, but the shape is bounded by two
 * values instead of one and there is no row for contour lines.
 */
#include "NGOCIsovolume.h"

#include "NGObjectClassRows.h"

#include <iterator>

namespace ng_oc_isovolume
{
using I = NGPropInfo;
using R = NGPropRow;
// Rows 175 and 176 bound the scalar chosen in row 178; the results of rows 179 and 180 are only
// shown on the volume. With a minimum of 20 and a maximum of 50, the volume covers the places
// where that scalar lies between the two, whatever scalar colours it.
const NGPropRow kRows[] = {
    // Iso values lie anywhere in the result's range, not in 0..1.
    NGPlainRow(I::kFloat, 175, "minvalue", "Min value:", 11, 0, R::kFreeEdit,
               "Adjust scalar result value to set the minimum iso value of the iso volume."),
    NGPlainRow(I::kFloat, 176, "maxvalue", "Max value:", 11, 0, R::kFreeEdit,
               "Adjust scalar result value to set the maximum iso value of the iso volume."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 178, "compute", "Compute from scalar:", 20, 0, 0,
               "Select scalar result to compute isovolume from."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 179, "map", "Map scalar:", 20, 0, 0,
               "Select scalar result to map on selected isovolume as color fringes."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 180, "vectors", "Vectors:", 20, 0, R::kVectorResult,
               "Select vector result to map on selected isovolume as vectors."),
    NGPlainRow(I::kBool, 188, "visible", "Visible", 2, 1, 0,
               "Toggle if selected isovolume is visible or not."),
    NGPlainRow(I::kBool, 177, "showvolume", "Show volume only for visible parts", 2, 1, 0,
               "Toggle if selected isovolume is visible for visible parts only or not."),
    NGPlainRow(I::kBool, 186, "smooth", "Smooth shading", 2, 1, 0,
               "Toggle if smooth shading is used on selected isovolume or not."),
    NGSeparatorRow(1),
    NGPlainRow(I::kBool, 182, "mesh", "Mesh", 2, 1, 0,
               "Toggle if mesh is shown on selected isovolume or not."),
    NGPlainRow(I::kBool, 183, "arrowheads", "Show vector arrow heads", 2, 1, 0,
               "Toggle if vector arrow heads are shown or not on vector results on selected "
               "isovolume."),
    NGPlainRow(I::kBool, 185, "shading", "Shading (lighting)", 2, 1, 0,
               "Toggle if shading (lighting) is used on selected isovolume or not."),
    NGSeparatorRow(1),
    NGEnumRow(181, "drawstyle", "Draw style:", 5, 1, 0,
              "0:surface:Surface|1:lines:Lines|2:points:Points|3:outline:Outline|4:hiddenline:"
              "Hidden lines",
              "Select drawstyle for selected isovolume."),
    NGSeparatorRow(1),
    NGPlainRow(I::kColor, 187, "color", "Color:", 15, 1, 0,
               "Type or select color for selected isovolume."),
    NGPlainRow(I::kHtml, 189, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying information about selected isovolume."),
};
} // namespace ng_oc_isovolume

NGOCIsovolume::NGOCIsovolume() : NGObjectClass(8192) {}

NGOCIsovolume::~NGOCIsovolume() = default;

// Returns 1 when the rows were appended and 0 otherwise.
int NGOCIsovolume::BuildPropInfoTable()
{
    // The rows refer to tabs by these numbers, not by position, so the gap between 1 and 99 does
    // no harm. Tab 99 holds just the display-only information row.
    AddTab(0, "Specification");
    AddTab(1, "Appearance");
    AddTab(99, "Info");
    SetClassKeyword("isovolume");
    // Both the pointer and the count come from the same array, which keeps them in step when rows
    // are added or removed.
    return AppendRows(ng_oc_isovolume::kRows, static_cast<int>(std::size(ng_oc_isovolume::kRows)))
               ? 1
               : 0;
}
