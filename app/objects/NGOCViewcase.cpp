/*
 * Lays out the property pane of a view case as a constant table of rows and the tabs they sit on.
 * Nothing happens until Init of the base class calls BuildPropInfoTable, which adds the tabs, sets
 * the command keyword and hands the whole table to AppendRows. A row describes a property by id,
 * command word, label, tab, limits and help text, and holds no value. Object storage, selection
 * and renaming come from the base class.
 */
#include "NGOCViewcase.h"

#include "NGObjectClassRows.h"
#include "NGPropertiesObject.h"

#include <iterator>
#include <new>

namespace ng_oc_viewcase
{
// Fills both limit columns of a row whose value has no lower or upper bound, such as the axis
// rotations.
constexpr double kNone = NG_NO_LIMIT;
using R = NGPropRow;
// The sixth value of a row is its tab and must be a number that BuildPropInfoTable adds: 0 is
// Settings, 1 is Mirror, 99 is Info. The eighth and ninth are the limits, so the crease angle runs
// from 0 to 90 and the repeats from 0 to 100. Mind the units: the crease angle is in degrees, the
// axis rotations in radians. An enum lists its choices as value:word:label between bars, and its
// values need not start at 0: the mirror types run from 1 to 4.
const NGPropRow kRows[] = {
    {NGPropInfo::kBool, 551, "shownodenumbers", "Show node numbers", 2, 0, 0, kNone, kNone, 0,
     nullptr, "Toggle if node numbers should be displayed for selected case."},
    {NGPropInfo::kBool, 552, "drawnormals", "Draw normals", 2, 0, 0, kNone, kNone, 0, nullptr,
     "Toggle if normals should be displayed for selected case."},
    {NGPropInfo::kBool, 554, "undeformedmodel", "Show undeformed model", 2, 0, 0, kNone, kNone, 0,
     nullptr,
     "Toggle if the undeformed model should be displayed (during animation with displacements) for "
     "selected case."},
    {NGPropInfo::kBool, 556, "ptusesearchtree", "Use search tree for particle traces", 2, 0, 0,
     kNone, kNone, 0, nullptr,
     "If enabled, a search tree will be used when doing particle traces. This increase the speed "
     "of "
     "the computations, but uses more memory."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kFloat, 553, "outlinecreaseangle", "Outline crease-angle:", 11, 0, 0, 0, 90, 5,
     nullptr,
     "Specify the minimum angle (in degrees) between the normal of two polygons for the shared "
     "edge "
     "to be drawn as an outline edge."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 0, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kBool, 557, "transformresults", "Enable results transformation", 2, 0,
     R::kAtOnce | R::kDrives, kNone, kNone, 0, nullptr,
     "If enabled, global cartesian vector and tensor results will be transformed according to the "
     "specified reference frame"},
    {NGPropInfo::kEnum, 558, "referenceframetype", "Reference frame:", 5, 0,
     R::kAtOnce | R::kDrives, kNone, kNone, 0,
     "0:cartesian:Cartesian|1:cylindrical:Cylindrical|2:spherical:Spherical",
     "Select reference frame for transformation of vectors and tensors"},
    {NGPropInfo::kVector, 559, "referenceframeorigin", "Origin:", 18, 0, R::kAtOnce, kNone, kNone,
     0, nullptr, "Origin of the reference frame"},
    {NGPropInfo::kVector, 560, "referenceframedirection", "Direction:", 18, 0, R::kAtOnce, kNone,
     kNone, 0, nullptr, "Direction of the reference frame"},
    {NGPropInfo::kFloat, 561, "xaxisrotation", "X-axis rotation:", 8, 0, R::kAtOnce, kNone, kNone,
     0, nullptr, "Specify rotation around the X-axis, in radians"},
    {NGPropInfo::kFloat, 562, "yaxisrotation", "Y-axis rotation:", 8, 0, R::kAtOnce, kNone, kNone,
     0, nullptr, "Specify rotation around the Y-axis, in radians"},
    {NGPropInfo::kVoid, 563, "applytransformations", "Apply", 21, 0, 0, kNone, kNone, 0, nullptr,
     "Press this button to apply the reference frame settings to the current result"},
    {NGPropInfo::kBool, 1600, "mirror enable", "Enable mirror", 2, 1, R::kDrives, kNone, kNone, 0,
     nullptr, "Enable mirroring of model for selected case."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 1, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kEnum, 1615, "mirror type:", "Mirror type", 3, 1, R::kAtOnce | R::kDrives, kNone,
     kNone, 0, "1:manual:Manual|2:xaxis:X-axis|3:yaxis:Y-axis|4:zaxis:Z-axis",
     "Select type of mirroring for selected case."},
    {NGPropInfo::kPlane, 1616, "mirror masterplane", "Main mirror plane:", 16, 1, 0, kNone, kNone,
     0, nullptr, "Settings for the main mirror plane."},
    {NGPropInfo::kBool, 1617, "mirror showmasterplane", "Show main plane (green)", 2, 1, 0, kNone,
     kNone, 0, nullptr, "Toggle displaying of main (primary) plane for selected case."},
    {NGPropInfo::kSeparator, 0, nullptr, nullptr, 1, 1, 0, kNone, kNone, 0, nullptr, nullptr},
    {NGPropInfo::kPlane, 1605, "mirror plane1", "Additional Plane 1:", 16, 1, 0, kNone, kNone, 0,
     nullptr, "Settings for mirror plane 1 for selected case."},
    {NGPropInfo::kPlane, 1610, "mirror plane2", "Additional Plane 2:", 16, 1, 0, kNone, kNone, 0,
     nullptr, "Settings for mirror plane 2 for selected case."},
    {NGPropInfo::kInt, 1601, "mirror repeat", "Repeats:", 7, 1, 0, 0, 100, 1, nullptr,
     "Type the number of times the model is to be repeated."},
    {NGPropInfo::kBool, 1602, "mirror reflective", "Reflective mirroring", 2, 1, 0, kNone, kNone, 0,
     nullptr, "Toggle reflective mirroring on or off for selected case."},
    {NGPropInfo::kBool, 1603, "mirror showplane1", "Show additional plane 1 (red)", 2, 1, 0, kNone,
     kNone, 0, nullptr, "Toggle displaying of plane 1 for selected case."},
    {NGPropInfo::kBool, 1604, "mirror showplane2", "Show additional plane 2 (blue)", 2, 1, 0, kNone,
     kNone, 0, nullptr, "Toggle displaying of plane 2 for selected case."},
    {NGPropInfo::kHtml, 555, nullptr, "Information", 22, 99, R::kDisplayOnly, kNone, kNone, 0,
     nullptr, nullptr},
};
} // namespace ng_oc_viewcase

// 512 is a single bit, which lets the base class OR it into the mask of kinds whose selection
// changed. It is also the key under which the base constructor looks up the kind's noun and
// command ids.
NGOCViewcase::NGOCViewcase() : NGObjectClass(512) {}

NGOCViewcase::~NGOCViewcase() = default;

int NGOCViewcase::BuildPropInfoTable()
{
    AddTab(0, "Settings");
    AddTab(1, "Mirror");
    AddTab(99, "Info");
    SetClassKeyword("case");
    // The count is taken from the table itself, so a new row needs no second edit here. The result
    // is folded to exactly 1 or 0 because Init treats the class as initialised on 1 alone.
    return AppendRows(ng_oc_viewcase::kRows, static_cast<int>(std::size(ng_oc_viewcase::kRows)))
               ? 1
               : 0;
}

