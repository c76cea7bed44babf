/*
 * Describes the editable properties of particle traces as a table of rows, puts picked points into
 * them, and adds objects for trace ids that have none. BuildPropInfoTable() registers the tabs and
 * passes the rows to the base class; OnPick() later looks one of the properties up by its id and
 * sets it through SetPropertyValue(). The sub type numbers given in the constructor come back in
 * the rows as kSingle and kBox, so the two places must change together. SyncWithObjectIDArray()
 * gets its new objects from CreatePropertiesObject() and hands each one to the base class list
 * once it is filled.
 */
#include "NGOCParticleTrace.h"

#include "NGObjectClassRows.h"
#include "NGPOParticleTrace.h"

#include "XJOObject.h"
#include "XJOPick.h"

#include <iterator>
#include <memory>
#include <new>

namespace ng_oc_particle_trace
{
using I = NGPropInfo;
using R = NGPropRow;
// Ties a row to the sub type "Single point" and must equal the number the constructor gives that
// sub type. Rows that leave the argument out, such as "Compute vector:", are not tied to one sub
// type here.
constexpr int kSingle = 1;
// Ties the twelve box rows to the sub type "Box". No row names 2, the number of "Rectangle".
constexpr int kBox = 4;
// Items are parted by a bar and each reads value:key:label, as "4:comets:Comets" in the draw type
// shows; here all three are alike. The line width and point size rows of the trace and of its tail
// share this string, so a width added here appears in all four.
const char* const kWidths = "1:1:1|2:2:2|3:3:3|4:4:4|5:5:5";
// The number before the flags names the tab. A separator has no id, so only its place in the list
// positions it, and moving a row across one regroups that row. Ids tell rows apart and need not
// ascend: 1713 to 1715 stand before 1710 to 1712. A limit row gives lowest value, highest value
// and step after its flags: "comet length" goes from 0 to 1 by 0.05, which is 20 steps, while
// NG_NO_LIMIT leaves the upper side open. Keys are unique within the table, which is why the
// tail's colour is "tail color" beside the trace's "color".
const NGPropRow kRows[] = {
    NGPlainRow(I::kVector, 1700, "singlepos", "Seed point:", 19, 0, R::kAtOnce,
               "Type or select seed point for the selected particle trace.", kSingle),
    NGPlainRow(I::kBool, 1704, "box particlesonedge", "Particles on edge", 2, 0, 0,
               "Toggle if particles are allowed to be placed on the box edge or not.", kBox),
    NGPlainRow(I::kBool, 1705, "box realtime", "Real time update", 2, 0, 0,
               "Toggle if particles are recalculated in real time or not.", kBox),
    NGPlainRow(I::kVector, 1706, "box centerpos", "Box center point:", 19, 0, R::kAtOnce,
               "Type or select center point for the particle trace box.", kBox),
    NGPlainRow(I::kVector, 1707, "box orientationx", "Box orientation X axis:", 18, 0, R::kAtOnce,
               "Type orientation vector for the particle trace box X axis.", kBox),
    NGPlainRow(I::kVector, 1708, "box orientationy", "Box orientation Y axis:", 18, 0, R::kAtOnce,
               "Type orientation vector for the particle trace box Y axis.", kBox),
    NGPlainRow(I::kVector, 1709, "box orientationz", "Box orientation Z axis:", 18, 0, R::kAtOnce,
               "Type orientation vector for the particle trace box Z axis.", kBox),
    NGPlainRow(I::kFloat, 1713, "box sizex", "Box size X axis:", 8, 0, R::kPositive,
               "Type the size of the box along the X axis.", kBox),
    NGPlainRow(I::kFloat, 1714, "box sizey", "Box size Y axis:", 8, 0, R::kPositive,
               "Type the size of the box along the Y axis.", kBox),
    NGPlainRow(I::kFloat, 1715, "box sizez", "Box size Z axis:", 8, 0, R::kPositive,
               "Type the size of the box along the Z axis.", kBox),
    NGLimitRow(I::kInt, 1710, "box numparticlesx", "Num particles X axis:", 7, 0, 0, 1, 1000, 1,
               "Type number of particles along the X axis in the particle trace box.", kBox),
    NGLimitRow(I::kInt, 1711, "box numparticlesy", "Num particles Y axis:", 7, 0, 0, 1, 1000, 1,
               "Type number of particles along the Y axis in the particle trace box.", kBox),
    NGLimitRow(I::kInt, 1712, "box numparticlesz", "Num particles Z axis:", 7, 0, 0, 1, 1000, 1,
               "Type number of particles along the Z axis in the particle trace box.", kBox),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 1701, "vector", "Compute vector:", 20, 0,
               R::kVectorResult | R::kAtOnce,
               "Select vector result to compute particle trace from."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 1702, "map scalar", "Map scalar:", 20, 0, R::kAtOnce,
               "Select scalar result to map on selected particle trace as color fringes."),
    NGSeparatorRow(0),
    NGPlainRow(I::kResultID, 1703, "map vector", "Map vector:", 20, 0,
               R::kVectorResult | R::kAtOnce,
               "Select vector result to map on selected particle trace as vector arrows."),

    NGPlainRow(I::kBool, 1730, "forward", "Trace forward", 2, 1, 0,
               "Toggle if trace forward (from seed point) is used for selected particle trace or "
               "not."),
    NGPlainRow(I::kBool, 1731, "backward", "Trace backward", 2, 1, 0,
               "Toggle if trace backward (from seed point) is used for selected particle trace "
               "or not."),
    NGPlainRow(I::kBool, 1737, "transient", "Transient trace", 2, 1, 0,
               "Only applicable if there are multiple frames (animation). Toggle if the trace "
               "should be computed as a transient particle trace or if it should be computed as "
               "a series of non-related traces."),
    NGSeparatorRow(1),
    NGPlainRow(I::kInt, 1732, "maxnumpoints", "Max num points:", 6, 1, 0,
               "Set maximum number of points for particle trace."),
    NGEnumRow(1733, "norm", "Interpolation norm:", 5, 1, 0,
              "1:euclidean:Euclidean|2:squareeuclidean:Square Euclidean",
              "Select interpolation norm for selected particle trace."),
    NGSeparatorRow(1),
    NGLimitRow(I::kFloat, 1734, "surfthreshold", "Point on surface threshold:", 8, 1, 0, 0,
               NG_NO_LIMIT, 0, "Adjust point on surface threshold for selected particle trace."),
    NGPlainRow(I::kBool, 1735, "extrapolatepos", "Extrapolate if no match when out-of-part", 2, 1,
               R::kDrives, "Toggle if extrapolation is used if no match exists when out-of-part."),
    NGLimitRow(I::kFloat, 1736, "extrapolateratio", "Extrapolate ratio of step size:", 8, 1, 0, 0,
               NG_NO_LIMIT, 0,
               "Adjust extrapolation ratio of step size if extrapolation is used for selected "
               "particle trace."),

    NGPlainRow(I::kBool, 1751, "showtrace", "Show trace", 2, 2, R::kDrives,
               "Toggle if whole trace is shown or not for selected particle trace."),
    NGPlainRow(I::kBool, 1764, "draw3d", "Draw 3D primitives", 2, 2, 0,
               "Draw the lines or points as 3D objects. Lines will become cylinders and points "
               "spheres. This requires support for shaders on the graphic cards and will thus "
               "not always be supported."),
    NGSeparatorRow(2),
    // Drawn in 3D, lines become cylinders and points spheres.
    NGEnumRow(1752, "drawstyle", "Draw type:", 5, 2, 0,
              "1:lines:Cylinders|2:points:Spheres|4:comets:Comets",
              "Select draw type for selected particle trace."),
    NGPlainRow(I::kColor, 1754, "color", "Color:", 15, 2, 0,
               "Type or select color for selected particle trace."),
    NGEnumRow(1755, "linewidth", "Line width:", 5, 2, R::kKeepItemLabels, kWidths,
              "Select line width for selected particle trace."),
    NGEnumRow(1756, "pointsize", "Point size:", 5, 2, R::kKeepItemLabels, kWidths,
              "Select point size for selected particle trace."),
    NGSeparatorRow(2),
    NGPlainRow(I::kBool, 1753, "incremental", "Show incremental trace", 2, 2, 0,
               "Toggle incremental trace on or off for selected particle trace."),
    NGPlainRow(I::kBool, 1762, "showstartpoint", "Show start-point", 2, 2, 0,
               "Toggle if start-point is shown or not for selected particle trace."),
    NGPlainRow(I::kBool, 1757, "fringes", "Color fringes", 2, 2, 0,
               "Toggle if color fringes are mapped on trace or not for selected particel trace."),
    NGPlainRow(I::kBool, 1758, "vectors", "Show vectors", 2, 2, 0,
               "Toggle if vectors are mapped on selected particle trace or not."),
    NGPlainRow(I::kBool, 1760, "colorbyscalar", "Color vectors by scalar", 2, 2, 0,
               "Toggle if vectors are colored by scalar value or not for selected particle "
               "trace."),
    NGLimitRow(I::kFloat, 1761, "vectorscalefactor", "Vector scale factor:", 8, 2, 0, 0,
               NG_NO_LIMIT, 0, "Adjust vector scale factor for selected particle trace."),
    NGSeparatorRow(2),
    NGPlainRow(I::kBool, 1786, "3drelsize", "Feature size relative to model extent", 2, 2, 0,
               "Specify if the 3D prim. size factor is relative to the model extent or an "
               "absolute factor."),
    NGLimitRow(I::kFloat, 1766, "3dfeaturesize", "3D prim. size:", 8, 2, 0, 0, NG_NO_LIMIT, 0,
               "For relative scaling, this factor scales the size of the 3D object based on the "
               "model extent. If absolute scale, the given size will be the diameter of the "
               "cylinder/sphere."),
    NGLimitRow(I::kInt, 1765, "emitfactor", "Emit factor:", 7, 2, 0, 0, 100, 1,
               "This setting applies only to animation of spheres/points and comets. If emit "
               "factor is set > 0, a new point will be emitted at the the particle seed point "
               "every given time step. (E.g. factor = 10 will emit a new sphere every 10th time "
               "step). For best results it is recommended to only use forward traces."),
    NGSeparatorRow(2),
    NGLimitRow(I::kFloat, 1792, "comet minwidth", "Comet tail start width:", 10, 2, R::kSliderRange,
               0, 6, 0.3, "Adjust tail width at the comet head."),
    NGLimitRow(I::kFloat, 1793, "comet maxwidth", "Comet tail end width:", 10, 2, R::kSliderRange,
               0, 6, 0.3, "Adjust tail width at the end."),
    NGLimitRow(I::kFloat, 1791, "comet length", "Comet length:", 10, 2, R::kSliderRange, 0, 1, 0.05,
               "Adjust length of comet."),
    NGPlainRow(I::kBool, 1794, "comet fringebyhead", "Use comet-head fringe-color also on tail", 2,
               2, 0, "Use the same fringe-color on the tail as on the comet head or not"),
    NGPlainRow(I::kBool, 1796, "comet showtailbehindseedingpoint",
               "Show comet-tail behind seeding point", 2, 2, 0,
               "Show comet-tail behind the seeding point or not"),
    NGPlainRow(I::kBool, 1795, "comet transparenthead", "Transparent comet head", 2, 2, 0,
               "Use transparent or solid comet head"),

    NGPlainRow(I::kBool, 1771, "tail show", "Show tail", 2, 3, R::kDrives,
               "Toggle if tail is drawn or not for selected particle trace."),
    NGSeparatorRow(3),
    NGLimitRow(I::kFloat, 1773, "tail timespan", "Tail time span:", 8, 3, 0, 0, NG_NO_LIMIT, 0,
               "Adjust length of tail for selected particle trace."),
    NGEnumRow(1772, "tail drawstyle", "Draw style:", 5, 3, 0, "1:lines:Lines|2:points:Points",
              "Select draw style for tail of selected particle trace."),
    NGPlainRow(I::kColor, 1774, "tail color", "Color:", 15, 3, 0,
               "Type or select color of tail of selected particle trace."),
    NGEnumRow(1775, "tail linewidth", "Line width:", 5, 3, R::kKeepItemLabels, kWidths,
              "Select line width of tail of selected particle trace."),
    NGEnumRow(1776, "tail pointsize", "Point size:", 5, 3, R::kKeepItemLabels, kWidths,
              "Select point size of tail of selected particle trace."),
    NGSeparatorRow(3),
    NGPlainRow(I::kBool, 1777, "tail fringes", "Color fringes", 2, 3, 0,
               "Toggle if color fringes are mapped on tail or not."),
    NGPlainRow(I::kBool, 1778, "tail vectors", "Show vectors", 2, 3, 0,
               "Toggle vectors on or off on tail of selected particle trace."),

    NGPlainRow(I::kHtml, 1790, nullptr, "Information", 22, 99, R::kDisplayOnly,
               "Information window, displaying information about the selected particle trace."),
};
} // namespace ng_oc_particle_trace

// The sub types are added here and not in BuildPropInfoTable(), so they exist as soon as the
// object does, before any row that refers to them is appended.
NGOCParticleTrace::NGOCParticleTrace() : NGObjectClass(4096)
{
    // Must stay equal to kSingle, or the seed point row would be tied to a different sub type.
    AddSubType(1, "Single point");
    AddSubType(2, "Rectangle");
    // Must stay equal to kBox. The numbers 1, 2 and 4 are single bits, so 3 is left out on purpose
    // of that pattern and a further sub type in the same pattern would be 8.
    AddSubType(4, "Box");
}

NGOCParticleTrace::~NGOCParticleTrace() = default;

// The result depends on AppendRows() alone: 1 when it accepts the rows, 0 when it does not. The
// tabs and the keyword are already set by then and are not taken back on failure.
int NGOCParticleTrace::BuildPropInfoTable()
{
    // Rows refer to tabs by these numbers, not by their position, so a row with a new tab number
    // needs an AddTab() call here as well.
    AddTab(0, "Setup");
    AddTab(1, "Options");
    AddTab(2, "Display");
    AddTab(3, "Tail");
    // The gap between 3 and 99 lets further tabs be numbered without renumbering the information
    // row.
    AddTab(99, "Info");
    SetClassKeyword("particletrace");
    // std::size counts the array at compile time, separators included, so a row added to the table
    // needs no change here. The table has static storage, so pointers into it stay valid while the
    // program runs.
    return AppendRows(ng_oc_particle_trace::kRows,
                      static_cast<int>(std::size(ng_oc_particle_trace::kRows)))
               ? 1
               : 0;
}

// Makes a bare object without class, id or values; SyncWithObjectIDArray() shows the steps that
// complete it. The caller owns the result.
NGPropertiesObject* NGOCParticleTrace::CreatePropertiesObject()
{
    // The nothrow form gives null when memory runs out instead of throwing, which is what the
    // callers' null test relies on.
    return new (std::nothrow) NGPOParticleTrace;
}

// The property id passed in decides what receives the point, so the seed point and the box centre
// share this one path. The item type and the frame set are not needed, since the pick item already
// carries its coordinate.
int NGOCParticleTrace::OnPick(int propertyID, int, const XJPickResult* pick, XJFrameSet*)
{
    // Only the first item of the pick counts; further items are ignored. A null pick is treated
    // like one that hit nothing.
    const XJPickItem* item = pick ? pick->GetFirstItem() : nullptr;
    if (!item)
        return 0;
    NGPropInfo* info = FindPropInfo(propertyID);
    // The value is created by the property itself, so its type fits the row. It is owned here and
    // freed on every way out.
    std::unique_ptr<NGPropVal> value(info ? info->CreateValue(true) : nullptr);
    if (!value)
        return XJAllocationError("NGOCParticleTrace::OnPick()", "NGOCParticleTrace", __LINE__);
    // Whatever was hit, the seed is the point the pick hit.
    value->SetVector(item->m_coordinate, nullptr);
    // A hit at (2, 0, 5) sets the property to exactly that point. The pointer is only lent, as the
    // value is destroyed when this method returns.
    SetPropertyValue(propertyID, value.get(), 0);
    return 1;
}

// With ids 5, 7 and 9, and one box object that stands for the traces 5 and 7, only 9 gets a new
// object. An object whose id is absent from the array is left alone, and an empty array changes
// nothing and gives true.
bool NGOCParticleTrace::SyncWithObjectIDArray(const XJIntArray& ids)
{
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        bool held = false;
        // The count is read again on each test, so objects added for earlier ids are searched too.
        // That matters when an id occurs twice in the array. The search ends at the first object
        // that holds the id.
        for (int o = 0; o < GetNumPropertiesObjects() && !held; ++o)
        {
            // One trace object can answer for several ids, so it is asked with HasTraceID();
            // comparing its own id alone would add duplicates for the other traces of a box.
            // Objects of another type fall back to HasID().
            const auto* trace = dynamic_cast<const NGPOParticleTrace*>(GetPropertiesObject(o));
            held = trace ? trace->HasTraceID(ids[i]) : GetPropertiesObject(o)->HasID(ids[i]);
        }
        if (held)
            continue;
        // Until it is released below, the object belongs to this pointer, so leaving early does
        // not leak it.
        std::unique_ptr<NGPropertiesObject> object(CreatePropertiesObject());
        if (!object)
            return XJAllocationError("NGOCParticleTrace::SyncWithObjectIDArray",
                                     "NGOCParticleTrace", __LINE__);
        // The object learns its class, id and sub type before its values are created, and the
        // values exist before ReadValues() fills them. It is not in the list during these steps,
        // so the search above cannot meet a half-built object.
        object->SetObjectClass(this);
        object->SetID(ids[i]);
        object->SetClassSubType(NGPOParticleTrace::kSinglePoint);
        object->CreateValues();
        // CreatePropertiesObject() is virtual and may return another type in a derived class; such
        // an object skips this step.
        if (auto* trace = dynamic_cast<NGPOParticleTrace*>(object.get()))
            trace->Init(ids[i]);
        object->ReadValues();
        // release() ends the ownership here, so the list must take the object over. Adding it last
        // means that the list receives it with its values already read.
        AddPropertiesObject(object.release());
    }
    return true;
}
