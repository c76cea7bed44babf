// The plots a view shows: its list of them, drawing them over the scene,
// and their property groups (125 a plot, 126 one of its curves) with the
// curve values read from the data interface of the current frame set.
#include "XJOView.h"

#include "XJODataInterface.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOTolerance.h"

#include <new>

namespace xjplot_view
{
// ApplyPlotGroups sorts subgroups by these numbers and GetPlotGroups writes them, so a changed
// value would stop earlier saved groups from being recognised.
enum
{
    kPlotGroupType = 125,
    kCurveGroupType = 126
};

// Target ids are reached through the API class, so a group of another class yields kUnsetTargetID.
// Slots follow what GetPlotGroups writes: 0 is the view, 1 the plot and 2 the curve.
int TargetID(const XJPropertyGroup& group, int index)
{
    const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(&group);
    return api ? api->GetTargetID(index) : XJPropertyGroupAPI::kUnsetTargetID;
}

// The method name is fixed, so errors from both the plot and the curve step carry it, and only the
// line number tells them apart.
XJString Location(int line)
{
    return XJMakeErrorLocation("XJOView", "ApplyAllPropertyGroups()", line);
}
} // namespace xjplot_view

// The view's rectangle is handed over before the plot joins the list. The result is the list
// index, and callers here read any negative value as failure.
int XJView::AddPlot(XJPlot* plot)
{
    if (!plot)
        return -1;
    plot->SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3]);
    return m_plots.Add(plot);
}

// An index outside the list is ignored. Null is accepted and passed on to the list, which is why
// the loops over m_plots have to expect empty entries.
void XJView::SetPlot(int index, XJPlot* plot)
{
    if (index < 0 || index >= m_plots.GetNumItems())
        return;
    if (plot)
        plot->SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3]);
    m_plots.Replace(index, plot);
}

// The first match wins, and AddPlot does not reject an id already in use. With ids 4, 7, 7 a
// search for 7 returns index 1, and the last plot is found by id only once the one before it is
// gone.
int XJView::FindPlotIndex(int id) const
{
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
        if (m_plots[i] && m_plots[i]->GetID() == id)
            return i;
    return -1;
}

XJPlot* XJView::FindPlot(int id)
{
    const int i = FindPlotIndex(id);
    return i >= 0 ? m_plots[i] : nullptr;
}

const XJPlot* XJView::FindPlotConst(int id) const
{
    const int i = FindPlotIndex(id);
    return i >= 0 ? m_plots[i] : nullptr;
}

bool XJView::RemovePlot(int id)
{
    const int i = FindPlotIndex(id);
    if (i < 0)
        return false;
    m_plots.RemoveAt(i);
    return true;
}

// The plot is matched by its id and not by its address, so this follows the same first-match rule
// as RemovePlot.
bool XJView::RemovePlotObject(const XJPlot* plot)
{
    return plot && RemovePlot(plot->GetID());
}

void XJView::RemovePlotAt(int index)
{
    m_plots.RemoveAt(index);
}

// A negative start counts as 0, and a start at or past the end changes nothing.
void XJView::RemovePlotsFrom(int start)
{
    if (start < 0)
        start = 0;
    if (start < m_plots.GetNumItems())
        m_plots.RemoveFrom(start);
}

// Plots keep a rectangle as two corners while the view keeps origin and size, hence the
// subtractions. A view of 10, 20, 800, 600 matches a plot rectangle of 10, 20, 810, 620. Plots
// that already match are left alone, so SetViewport runs only on a real change.
void XJView::UpdatePlotViewports()
{
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
    {
        XJPlot* plot = m_plots[i];
        if (!plot)
            continue;
        const int* r = plot->GetViewRect();
        if (r[0] != m_aiViewport[0] || r[1] != m_aiViewport[1] || r[2] - r[0] != m_aiViewport[2] ||
            r[3] - r[1] != m_aiViewport[3])
            plot->SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3]);
    }
}

// Tells whether a plot covers the whole viewport with an opaque background. Plots that are hidden
// or have an alpha other than 255 are passed over, since they cannot cover the scene on their own.
bool XJView::PlotHidesScene() const
{
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
    {
        const XJPlot* plot = m_plots[i];
        if (!XJPlot::IsVisible(plot) || plot->GetBackgroundAlpha() != 255)
            continue;
        // Only the first visible opaque plot is asked.
        if (plot->IsRelativePlacement())
        {
            // Relative positions run from -1 to 1 across the viewport, so only the rectangle -1,
            // -1, 1, 1 covers it. The comparison has a tolerance because the corners are floats
            // that may come from a file.
            const XJRectF& r = plot->GetRelativeViewport();
            return XJFloatEqual(r.x1, -1.0f) && XJFloatEqual(r.y1, -1.0f) &&
                   XJFloatEqual(r.x2, 1.0f) && XJFloatEqual(r.y2, 1.0f);
        }
        // Pixel rectangles are measured from the viewport's own corner, so the view's origin plays
        // no part. In a view of 800 by 600 the plot must span exactly 0, 0, 800, 600.
        const XJPlotPixelRect& p = plot->GetPixelViewport();
        return p.left == 0 && p.bottom == 0 && p.right == m_aiViewport[2] &&
               p.top == m_aiViewport[3];
    }
    return false;
}

bool XJView::HasPlotWithMarkerLines() const
{
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
        if (XJPlot::IsVisible(m_plots[i]) && m_plots[i]->GetShowMarkerLines())
            return true;
    return false;
}

// Viewports are brought up to date first, because the view may have been resized since a plot was
// added. Plots are then drawn in list order, and the result is true once at least one was visible.
bool XJView::DrawPlots(XJDrawContext* context)
{
    bool drawn = false;
    UpdatePlotViewports();
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
    {
        XJPlot* plot = m_plots[i];
        if (!XJPlot::IsVisible(plot))
            continue;
        plot->Draw(context, this);
        drawn = true;
    }
    return drawn;
}

// The frame set, its database and the data interface may each be absent, and a gap anywhere in the
// chain counts as no plots. ApplyPlotGroups then leaves the view's plots as they are.
bool XJView::ArePlotGroupsAllowed() const
{
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataInterface* data = database ? database->GetInterface() : nullptr;
    return data && data->GetNumPlots() > 0;
}

// Data without plots is no error: the groups are skipped and the call succeeds. A group that fails
// ends the work at once, and whatever was applied before it stays applied.
bool XJView::ApplyPlotGroups(const XJPropertyGroup& parent)
{
    using namespace xjplot_view;
    if (!ArePlotGroupsAllowed())
        return true;
    // Plots first, so that the curves find them whatever the order.
    for (int pass = 0; pass < 2; ++pass)
    {
        // The full list is walked once per pass. If a curve group (126) comes before its plot
        // group (125), pass 0 skips the curve and creates the plot, and pass 1 then finds that
        // plot by id.
        for (int i = 0; i < parent.GetNumSubGroups(); ++i)
        {
            const XJPropertyGroup* group = parent.GetSubGroup(i);
            if (!group)
                continue;
            if (pass == 0 && group->GetType() == kPlotGroupType && !ApplyPlotGroup(*group))
                return false;
            if (pass == 1 && group->GetType() == kCurveGroupType && !ApplyCurveGroup(*group))
                return false;
        }
    }
    return true;
}

// Updates the plot that has the group's id, or creates it when the view has none. Applying the
// same group twice therefore changes one plot and does not add a second.
bool XJView::ApplyPlotGroup(const XJPropertyGroup& group)
{
    using namespace xjplot_view;
    const int id = TargetID(group, 1);
    XJPlot* plot = FindPlot(id);
    if (!plot)
    {
        // This reference holds the new plot only to the end of the block. The raw pointer taken
        // last is used after that, so it relies on the view's list keeping the plot alive.
        const XJRef<XJPlot> made(new (std::nothrow) XJPlot);
        if (!made)
            return SetAllocError(Location(__LINE__));
        made->SetID(id);
        // A missing plot manager is tolerated, and the plot then belongs to the view's list alone.
        // The id is set beforehand, so both lists receive a plot that can already be looked up.
        if (XJPlotManager* manager = XJAPIGetPlotManager())
            if (manager->AddPlot(made.Get()) < 0)
                return SetAllocError(Location(__LINE__));
        if (AddPlot(made.Get()) < 0)
            return SetAllocError(Location(__LINE__));
        plot = made.Get();
    }
    // The current values are the starting point, so a group may name only some of them. With an x
    // range of 0 to 10 and a group holding just a maximum of 5, the result is 0 to 5.
    XJFloatRange x = plot->GetXAxis().GetRange();
    XJFloatRange y = plot->GetYAxis().GetRange();
    XJRectF rect = plot->GetRelativeViewport();
    // Placement is gathered here and applied after the loop, because the four positions mean
    // fractions or pixels depending on this flag, and the flag may come after them in the group.
    bool relative = plot->IsRelativePlacement();
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = group.GetValue(i);
        if (!v)
            continue;
        switch (v->GetId())
        {
        case XJ_PS_EP_TITLE:
            plot->SetTitle(v->GetString());
            break;
        case XJ_PS_EP_X_AXIS_TITLE:
            plot->GetXAxis().SetTitle(v->GetString());
            plot->GetXAxis().SetChanged(true);
            break;
        case XJ_PS_EP_Y_AXIS_TITLE:
            plot->GetYAxis().SetTitle(v->GetString());
            plot->GetYAxis().SetChanged(true);
            break;
        case XJ_PF_EP_X_MIN:
            x.min = v->GetFloat();
            break;
        case XJ_PF_EP_X_MAX:
            x.max = v->GetFloat();
            break;
        case XJ_PF_EP_Y_MIN:
            y.min = v->GetFloat();
            break;
        case XJ_PF_EP_Y_MAX:
            y.max = v->GetFloat();
            break;
        case XJ_PB_EP_SHOW_CURVE_LEGEND:
            plot->SetShowLegend(v->GetBool() != 0);
            break;
        case XJ_PB_EP_SHOW_MARKER_LINES:
            // One stored value drives both switches, and GetPlotGroups writes it from
            // GetShowMarkerLines alone.
            plot->SetShowMarkerLines(v->GetBool() != 0);
            plot->SetShowVerticalMarkerLine(v->GetBool() != 0);
            break;
        case XJ_PI_EP_BACKGROUND_ALPHA:
            plot->SetBackgroundAlpha(v->GetInt());
            break;
        case XJ_PB_EP_RELATIVE_PLACEMENT:
            relative = v->GetBool() != 0;
            break;
        case XJ_PF_EP_POS_BOTTOM:
            rect.y1 = v->GetFloat();
            break;
        case XJ_PF_EP_POS_LEFT:
            rect.x1 = v->GetFloat();
            break;
        case XJ_PF_EP_POS_TOP:
            rect.y2 = v->GetFloat();
            break;
        case XJ_PF_EP_POS_RIGHT:
            rect.x2 = v->GetFloat();
            break;
        case XJ_PC_EP_BACKGROUND_COLOR:
            plot->SetBackgroundColor(v->GetColor());
            break;
        case XJ_PC_EP_TEXT_COLOR:
            plot->SetTextColor(v->GetColor());
            break;
        case XJ_PC_EP_AXES_COLOR:
            plot->SetAxesColor(v->GetColor());
            break;
        case XJ_PC_EP_AXES_TEXT_COLOR:
            plot->SetAxesTextColor(v->GetColor());
            break;
        case XJ_PC_EP_AXES_GRIDLINES_COLOR:
            plot->SetGridColor(v->GetColor());
            break;
        case XJ_PC_EP_CURVELEGEND_BACKGROUND_COLOR:
            plot->SetLegendBackgroundColor(v->GetColor());
            break;
        case XJ_PC_EP_CURVELEGEND_TEXT_COLOR:
            plot->SetLegendTextColor(v->GetColor());
            break;
        // Values with an id not listed above are ignored, so they do not make the group fail.
        default:
            break;
        }
    }
    // A range the group leaves undefined is scaled to the curves.
    for (int a = 0; a < 2; ++a)
    {
        // Both ends of an axis share one decision, so after this step it is either fully automatic
        // or fully fixed. The range is stored only when it is defined, after the automatic flags
        // are off.
        XJPlotAxis& axis = a == 0 ? plot->GetXAxis() : plot->GetYAxis();
        const XJFloatRange& range = a == 0 ? x : y;
        const bool automatic = range.IsUndefined();
        axis.SetAutoMin(automatic);
        axis.SetAutoMax(automatic);
        axis.SetChanged(true);
        if (!automatic)
            axis.SetRange(range);
    }
    if (relative)
    {
        plot->SetRelativeViewport(rect);
    }
    else
    {
        // Truncated, whatever number the file holds.
        const XJPlotPixelRect pixels{XJPlotClampToInt(rect.x1), XJPlotClampToInt(rect.y1),
                                     XJPlotClampToInt(rect.x2), XJPlotClampToInt(rect.y2)};
        // Positions travel as floats in both modes, so pixel corners are turned back into whole
        // numbers here, the reverse of the float casts in GetPlotGroups.
        plot->SetPixelViewport(pixels);
    }
    return true;
}

// Needs its plot to be in the view already, which the pass order in ApplyPlotGroups provides for
// plots under the same parent. A missing plot is an error, whereas missing curve data is not.
bool XJView::ApplyCurveGroup(const XJPropertyGroup& group)
{
    using namespace xjplot_view;
    XJPlot* plot = FindPlot(TargetID(group, 1));
    if (!plot)
        return SetError(Location(__LINE__), kErrInconsistentData,
                        "An embedded 2D curve referes a 2D block that is not found");
    // The curve is looked up within its plot only, so two plots can each have a curve with the
    // same id.
    const int id = TargetID(group, 2);
    XJPlotCurve* curve = plot->FindCurve(id);
    if (!curve)
    {
        curve = new (std::nothrow) XJPlotCurve;
        if (!curve)
            return SetAllocError(Location(__LINE__));
        curve->SetID(id);
        if (plot->AddCurve(curve) < 0)
            return SetAllocError(Location(__LINE__));
    }
    // Each current value doubles as the default, so a property the group lacks leaves the curve's
    // setting unchanged.
    curve->SetName(group.GetString(XJ_PS_EC_NAME, curve->GetName()));
    curve->SetLineColor(group.GetColor(XJ_PC_EC_LINE_COLOR, curve->GetLineColor()));
    curve->SetMarkerType(group.GetInt(XJ_PI_EC_POINT_MARKER_TYPE, curve->GetMarkerType()));
    curve->SetMarkerColor(group.GetColor(XJ_PC_EC_POINT_MARKER_COLOR, curve->GetMarkerColor()));
    // An absent property reads as -1, the same value GetPlotGroups writes. Either way the style
    // set above is kept, the curve's data stays untouched and the group counts as applied.
    const int block = group.GetInt(XJ_PI_EC_2DPLOT_BLOCK_ID, -1);
    const int xVariable = group.GetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_X, -1);
    const int yVariable = group.GetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_Y, -1);
    if (block < 0 || xVariable < 0 || yVariable < 0)
        return true;
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataInterface* data = database ? database->GetInterface() : nullptr;
    // The group names a block by id, while the values are read by index. A null interface also
    // gives -1, so the test below guards the later use of data as well.
    const int index = data ? data->GetPlotIndex(block) : -1;
    if (index < 0)
        return true;
    XJFloatArray xValues, yValues;
    // If the read fails, the curve keeps its earlier data and the axes are not updated. The update
    // has to follow SetData, and by then the plot pass has already settled which axes are
    // automatic.
    if (data->GetPlotValues(index, xVariable, yVariable, &xValues, &yValues))
    {
        curve->SetData(xValues, yValues);
        plot->UpdateAxes();
    }
    return true;
}

// Curve groups are written beside their plot's group, not inside it, and only the target ids tie
// them together. For view 1 and plot 3 with curves 1 and 2 the parent receives a 125 group with
// targets 1, 3 and two 126 groups with targets 1, 3, 1 and 1, 3, 2. On failure the groups added so
// far remain in the parent.
bool XJView::GetPlotGroups(XJPropertyGroupAPI& parent)
{
    using namespace xjplot_view;
    for (int i = 0; i < m_plots.GetNumItems(); ++i)
    {
        XJPlot* plot = m_plots[i];
        if (!plot)
            continue;
        XJPropertyGroupAPI* g =
            parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), kPlotGroupType);
        // The type sizes the target ids.
        if (!g || !g->SetGroupType(kPlotGroupType))
            return false;
        // Set only after SetGroupType, which makes room for the ids. The apply methods read slot 1
        // and, for curves, slot 2, but not the view id in slot 0.
        g->SetTargetID(0, m_iID);
        g->SetTargetID(1, plot->GetID());
        const XJPlotAxis& x = plot->GetXAxis();
        const XJPlotAxis& y = plot->GetYAxis();
        const bool relative = plot->IsRelativePlacement();
        const XJRectF& r = plot->GetRelativeViewport();
        const XJPlotPixelRect& p = plot->GetPixelViewport();
        // The chain stops at the first setter that fails, so a false result can leave the group
        // partly filled. The relative flag is written along with the positions because the reader
        // needs it to tell fractions from pixels.
        bool ok =
            g->SetString(XJ_PS_EP_TITLE, plot->GetTitle(), true) &&
            g->SetString(XJ_PS_EP_X_AXIS_TITLE, x.GetTitle(), true) &&
            g->SetString(XJ_PS_EP_Y_AXIS_TITLE, y.GetTitle(), true) &&
            g->SetFloat(XJ_PF_EP_X_MIN, x.GetMin(), true) &&
            g->SetFloat(XJ_PF_EP_X_MAX, x.GetMax(), true) &&
            g->SetFloat(XJ_PF_EP_Y_MIN, y.GetMin(), true) &&
            g->SetFloat(XJ_PF_EP_Y_MAX, y.GetMax(), true) &&
            g->SetBool(XJ_PB_EP_SHOW_CURVE_LEGEND, plot->GetShowLegend() ? 1 : 0, true) &&
            g->SetBool(XJ_PB_EP_SHOW_MARKER_LINES, plot->GetShowMarkerLines() ? 1 : 0, true) &&
            g->SetInt(XJ_PI_EP_BACKGROUND_ALPHA, plot->GetBackgroundAlpha(), true) &&
            g->SetBool(XJ_PB_EP_RELATIVE_PLACEMENT, relative ? 1 : 0, true) &&
            g->SetFloat(XJ_PF_EP_POS_BOTTOM, relative ? r.y1 : float(p.bottom), true) &&
            g->SetFloat(XJ_PF_EP_POS_LEFT, relative ? r.x1 : float(p.left), true) &&
            g->SetFloat(XJ_PF_EP_POS_TOP, relative ? r.y2 : float(p.top), true) &&
            g->SetFloat(XJ_PF_EP_POS_RIGHT, relative ? r.x2 : float(p.right), true) &&
            g->SetColor(XJ_PC_EP_BACKGROUND_COLOR, plot->GetBackgroundColor(), true) &&
            g->SetColor(XJ_PC_EP_TEXT_COLOR, plot->GetTextColor(), true) &&
            g->SetColor(XJ_PC_EP_AXES_COLOR, plot->GetAxesColor(), true) &&
            g->SetColor(XJ_PC_EP_AXES_TEXT_COLOR, plot->GetAxesTextColor(), true) &&
            g->SetColor(XJ_PC_EP_AXES_GRIDLINES_COLOR, plot->GetGridColor(), true) &&
            g->SetColor(XJ_PC_EP_CURVELEGEND_BACKGROUND_COLOR, plot->GetLegendBackgroundColor(),
                        true) &&
            g->SetColor(XJ_PC_EP_CURVELEGEND_TEXT_COLOR, plot->GetLegendTextColor(), true);
        if (!ok)
            return false;
        for (int c = 0; c < plot->GetNumCurves(); ++c)
        {
            // Empty curve entries are skipped, as empty plots are above, so the number of groups
            // written can be lower than GetNumCurves.
            const XJPlotCurve* curve = plot->GetCurveConst(c);
            if (!curve)
                continue;
            XJPropertyGroupAPI* cg =
                parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), kCurveGroupType);
            if (!cg || !cg->SetGroupType(kCurveGroupType))
                return false;
            cg->SetTargetID(0, m_iID);
            cg->SetTargetID(1, plot->GetID());
            cg->SetTargetID(2, curve->GetID());
            // The curve's values are not kept with it, so no block is named.
            ok = cg->SetString(XJ_PS_EC_NAME, curve->GetName(), true) &&
                 cg->SetColor(XJ_PC_EC_LINE_COLOR, curve->GetLineColor(), true) &&
                 cg->SetInt(XJ_PI_EC_POINT_MARKER_TYPE, curve->GetMarkerType(), true) &&
                 cg->SetColor(XJ_PC_EC_POINT_MARKER_COLOR, curve->GetMarkerColor(), true) &&
                 cg->SetInt(XJ_PI_EC_2DPLOT_BLOCK_ID, -1, true) &&
                 cg->SetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_X, -1, true) &&
                 cg->SetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_Y, -1, true);
            if (!ok)
                return false;
        }
    }
    return true;
}
