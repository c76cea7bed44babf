/*
 * Describes the scaling of displacements as three properties on a single tab: a mode and one
 * factor for each of its two settings.
 */
#include "NGOCDisplacement.h"

#include "NGObjectClassRows.h"

#include <iterator>

namespace ng_oc_displacement
{
using I = NGPropInfo;
using R = NGPropRow;
// The mode decides which factor counts: with 0 the relative factor of row 501 is used, with 1 the
// absolute factor of row 502. Both are separate properties, so each has a value of its own.
const NGPropRow kRows[] = {
    NGEnumRow(500, "mode", nullptr, 3, 0, R::kDrives,
              "0:relative:Relative scaling|1:absolute:Absolute scaling",
              "Select if Relative or Absolute scaling should be used for selected displacements."),
    NGPlainRow(I::kFloat, 501, "scale relative", "Relative scaling factor:", 8, 0, 0,
               "Set scaling factor if relative scaling is being used for selected displacements."),
    NGPlainRow(I::kFloat, 502, "scale absolute", "Absolute scaling factor:", 8, 0, 0,
               "Set scaling factor if absolute scaling is being used for selected displacements."),
};
} // namespace ng_oc_displacement

NGOCDisplacement::NGOCDisplacement() : NGObjectClass(4) {}

NGOCDisplacement::~NGOCDisplacement() = default;

int NGOCDisplacement::BuildPropInfoTable()
{
    AddTab(0, "Settings");
    SetClassKeyword("displacement");
    return AppendRows(ng_oc_displacement::kRows,
                      static_cast<int>(std::size(ng_oc_displacement::kRows)))
               ? 1
               : 0;
}
