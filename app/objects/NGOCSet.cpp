/*
 * Describes the visibility, colour and information text of a set as a small table that
 * BuildPropInfoTable() passes to the base class.
 */
#include "NGOCSet.h"

#include "NGObjectClassRows.h"

#include <iterator>

namespace ng_oc_set
{
using I = NGPropInfo;
using R = NGPropRow;
// Tab 0 holds the two editable rows, and tab 99 the information row, which has no key.
const NGPropRow kRows[] = {
    NGPlainRow(I::kBool, 100, "visible", "Visible", 2, 0, 0,
               "Toggle visibility of the selected set on or off."),
    NGSeparatorRow(0),
    NGPlainRow(I::kColor, 101, "color", "Color:", 15, 0, 0,
               "Type in or select color for the selected set."),
    NGPlainRow(I::kHtml, 102, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying information about the selected set."),
};
} // namespace ng_oc_set

NGOCSet::NGOCSet() : NGObjectClass(16) {}

NGOCSet::~NGOCSet() = default;

// Returns 1 if the rows were appended, otherwise 0.
int NGOCSet::BuildPropInfoTable()
{
    AddTab(0, "Settings");
    AddTab(99, "Info");
    SetClassKeyword("set");
    return AppendRows(ng_oc_set::kRows, static_cast<int>(std::size(ng_oc_set::kRows))) ? 1 : 0;
}
