// The plots' share of a case's drawing, behind the case's hooks
// (NGCasePlotHooks.h): the frame markers of the plots, windows and engine
// plots alike, and the surface paths of the length curves. Installed by
// every plot manager.
#include "NGPlotManager.h"

#include "NGCasePlotHooks.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPropVal.h"
#include "NGViewCase.h"

#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJOSurfacePath.h"

#include <GL/gl.h>

namespace ng_plot_case_overlays
{
// Each plot's marker to the frame's x value: the one its first curve's x
// axis stands for (the one its own x axis stands for, for an engine plot),
// else the state's time.
void MoveTimeMarkers(NGPlotManager& plots, const NGViewCase& viewCase, XJFrame& frame)
{
    const float time = frame.GetTime();
    // The title is lower-cased and trimmed in place, so callers pass a copy.
    const auto markerAt = [&](XJString& title)
    {
        const float value = viewCase.GetFrameAxisValue(&frame, title);
        return value <= 2.99e38f ? value : time;
    };
    for (int i = 0; i < plots.GetNumPlots(); ++i)
    {
        NGPlot* plot = plots.GetPlot(i);
        if (!plot)
            continue;
        NGPOPlot* object = plot->GetPlotObject();
        NGPOCurve* curve = object && object->GetNumCurves() > 0 ? object->GetCurve(0) : nullptr;
        float x = time;
        if (curve)
        {
            XJString title, yTitle;
            curve->GetAxisTitles(title, yTitle);
            x = markerAt(title);
        }
        plot->SetMarkerPosition(x);
        plot->replot();
    }
    // The engine's plots that no window stands for (a view's plot from the
    // settings stored with its file) have no window to pass them its
    // marker; the one a window shows in a view took that window's above.
    XJPlotManager* engine = XJAPIGetPlotManager();
    for (int i = 0; engine && i < engine->GetNumPlots(); ++i)
    {
        XJPlot* plot = engine->GetPlot(i);
        if (!plot || plots.GetPlotByID(plot->GetID()))
            continue;
        XJString title = plot->GetXAxis().GetTitle();
        plot->SetMarkerX(markerAt(title));
    }
}

void DrawSurfacePaths(NGPlotManager& plots, const NGViewCase& viewCase, XJDrawContext& dc,
                      const XJFrame& frame)
{
    dc.SetLighting(false);
    dc.SetLineWidth(1);
    dc.SetPointSize(5);
    glPushMatrix();
    XJVector lift(0.0f, 0.0f, 0.0f);
    dc.GetLiftVector(lift, 1.0f);
    glTranslatef(lift.x, lift.y, lift.z);
    const unsigned char white[3] = {255, 255, 255};
    for (int i = 0; i < plots.GetNumPlots(); ++i)
    {
        NGPlot* plot = plots.GetPlot(i);
        NGPOPlot* object = plot ? plot->GetPlotObject() : nullptr;
        for (int k = 0; object && k < object->GetNumCurves(); ++k)
        {
            const NGPOCurve* curve = object->GetCurve(k);
            if (!curve || curve->GetClassSubType() != NGPOCurve::kLength)
                continue;
            const XJIntArray& frames = curve->GetStateIDs();
            const XJFrameSet* owner = curve->GetViewCase();
            XJSurfacePath* path = curve->GetSurfacePath();
            if (frames.GetNumItems() == 0 || frames[0] != frame.GetFrameID() || !owner ||
                owner->GetID() != viewCase.GetID() || !path || path->GetFrameSet() != owner ||
                !curve->GetLostSourceText().IsEmpty())
                continue;
            // The path is drawn where it runs over the frames drawn now.
            if (!path->IsCurrent() && !path->Refresh())
                continue;
            if (path->GetPathPoints().GetNumItems() <= 1)
                continue;
            const NGPropVal* color = curve->FindValue(NGPOCurve::kLineColor);
            const XJColor c = color ? color->GetColor() : XJColor(255, 255, 255);
            const unsigned char rgb[3] = {c.r, c.g, c.b};
            dc.SetColor3ub(rgb);
            dc.DrawLineStrip(path->GetPathPoints(), 0, -1);
            const XJVectorArray& ways = path->GetWayPointPositions();
            if (ways.GetNumItems() == 0)
                continue;
            dc.DrawPoints(ways, 0, -1);
            // The start stands out from the other way points; at their
            // own depth it must pass the depth test again.
            dc.SetColor3ub(white);
            dc.SetDepthFunc(GL_LEQUAL);
            dc.DrawPoint(ways[0]);
            dc.SetDepthFunc(GL_LESS);
        }
    }
    glPopMatrix();
    dc.SetLineWidth(1);
    dc.SetPointSize(1);
    dc.DrawLabels();
}
} // namespace ng_plot_case_overlays

void NGInstallCasePlotHooks()
{
    NGCasePlotHooks& hooks = NGGetCasePlotHooks();
    hooks.moveTimeMarkers = &ng_plot_case_overlays::MoveTimeMarkers;
    hooks.drawSurfacePaths = &ng_plot_case_overlays::DrawSurfacePaths;
}
