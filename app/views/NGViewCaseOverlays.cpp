// What a case draws over its frame after the engine has drawn it: the
// surface paths of length curves, labels at points picked on cut planes and
// iso objects, the reader's own drawing, the width and height of the view
// with a scale bar in parallel projection, the view's locators, and
// distances and angles between selected items; and what it updates before
// a view draws its scene.
#include "NGCasePlotHooks.h"
#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "readers/NGFEMReader.h"
#include "NGForgeSensorList.h"
#include "NGForgeTensorList.h"

#include "XJOBitmapFont.h"
#include "XJOClipPlanes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJONavigation.h"
#include "XJODisplayGeometry.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOSurfacePath.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <cmath>

namespace ng_view_case_overlays
{

// The negated comparison makes a NaN undefined too, because comparing NaN with anything is false.
// The limit lies below the largest float, 3.4028235e38, which MakeDerivedItemLabel uses as its "no
// value" mark, so that mark tests as undefined.
bool Undefined(float x)
{
    return !(x <= 2.99e38f);
}

bool IsZero(float x)
{
    return std::fabs(x) < 1e-30f;
}

} // namespace ng_view_case_overlays

// Rounds the magnitude up to 1, 2, 5 or 10 times a power of ten and puts the sign back. For 37 the
// exponent is 1 and the mantissa 3.7, which goes up to 5 and gives 50; 0.07 has exponent -2 and
// mantissa 7 and gives 0.1; -37 gives -50. Zero, infinity and NaN give 0, since they have no
// usable logarithm.
float NGRoundUpNice(float x)
{
    if (ng_view_case_overlays::IsZero(x) || !std::isfinite(x))
        return 0.0f;
    const double l = std::log10(std::fabs(double(x)));
    const double e = std::floor(l);
    const double m = std::pow(10.0, l - e);
    // The mantissa of an exact power of ten may come out a hair above 1.
    const double n = m <= 1.0 + 1e-9 ? 1.0 : m <= 2.0 + 1e-9 ? 2.0 : m <= 5.0 + 1e-9 ? 5.0 : 10.0;
    const double r = n * std::pow(10.0, e);
    return float(x < 0.0f ? -r : r);
}

// Picks a round model length for the bar and the pixels it covers. With extents -5 to 5, zoom 2
// and a viewport of 1000 pixels, the width is 5, the step 0.5 and the length 100. The outputs are
// written only on success, and either pointer may be null.
bool NGComputeScaleBar(float x1, float x2, float zoom, int viewportWidth, float* step,
                       float* length)
{
    using ng_view_case_overlays::IsZero;
    if (!IsZero(zoom))
    {
        x1 /= zoom;
        x2 /= zoom;
    }
    const float width = x2 - x1;
    // A view of no width (or none to speak of) has nothing to measure: the
    // length would be 0/0.
    if (!(std::fabs(width) > 0.0f) || !std::isfinite(width) || viewportWidth <= 0)
        return false;
    // A tenth of the width, rounded up, makes the bar roughly a tenth to a quarter of the
    // viewport. The factor just under 1 keeps a width of exactly 10 at step 1, where a rounding
    // error upwards could otherwise make it 2.
    const float s = NGRoundUpNice(width * 0.999999f / 10.0f);
    // Step and width have the same sign, so reversed extents still give a positive length. A zero
    // zoom gives length 0 but is not a failure.
    const float l = IsZero(zoom) ? 0.0f : float(viewportWidth) * s / width;
    if (!std::isfinite(l))
        return false;
    if (step)
        *step = s;
    if (length)
        *length = l;
    return true;
}

XJFrameSet* NGForgeOverlayFrameSet(NGViewCase* viewCase)
{
    // The implicit conversion to the base class keeps a null case null.
    return viewCase;
}

bool NGForgeOverlayShowsSensors(const NGViewCase* viewCase)
{
    return viewCase && viewCase->GetShowSensors();
}

bool NGViewCase::OnPostDraw(XJDrawContext* dc, const XJViewSettings* viewSettings, int frameIndex,
                            bool interruptible)
{
    XJView* view = viewSettings ? const_cast<XJView*>(viewSettings->GetView()) : nullptr;
    return DrawFrameOverlays(dc, view, frameIndex, interruptible);
}

// Draws the overlays in a fixed order around one stretch of active clip planes. Surface paths,
// picked labels and the tensors and sensors are cut with the model; the reader's drawing, the
// dimensions, the locators and the measurements come after the planes are off and stay whole. The
// view may be null, in which case the parts that need one are left out.
bool NGViewCase::DrawFrameOverlays(XJDrawContext* dc, XJView* view, int frameIndex, bool draw)
{
    if (frameIndex < 0 || !dc)
        return true;
    XJClipPlaneManager* clipPlanes = GetClipPlaneManager();
    // Nothing between this call and the one that switches the planes off may return early, or the
    // planes would stay active for the drawing that follows.
    if (clipPlanes)
        clipPlanes->SetupClipPlanes(dc, true);
    DrawSurfacePaths(dc, frameIndex);
    if (view)
        DrawDerivedItemLabels(dc, frameIndex, &view->GetViewSettings());
    UpdatePlotTimeMarkers(frameIndex);
    // The tensors and sensors belong to the model: the clip planes cut them
    // as they cut it.
    DrawForgeOverlays(dc, view, frameIndex);
    if (clipPlanes)
        clipPlanes->SetupClipPlanes(dc, false);
    CallReaderDrawHook(dc, view, frameIndex, draw, true);
    // A view that is not an NGView, or no view at all, yields null here and so gets no dimensions.
    // A non-null result also proves that view itself can be dereferenced in the test below.
    NGView* appView = dynamic_cast<NGView*>(view);
    if (appView && appView->IsShowDimensions() && !view->IsPerspectiveProjection())
        DrawDimensions(dc, view);
    if (view)
        view->DrawLocators(dc);
    DrawMeasurements(dc, frameIndex, view ? &view->GetViewSettings() : nullptr);
    return true;
}

int NGViewCase::OnDrawScene(const XJFrameRef& frame)
{
    return frame.frameIndex < 0 ? 0 : UpdatePlotTimeMarkers(frame.frameIndex);
}

// Returns 0 only when there is no plot manager. A missing frame or an unset hook draws nothing and
// still returns 1, as in UpdatePlotTimeMarkers.
int NGViewCase::DrawSurfacePaths(XJDrawContext* dc, int frameIndex)
{
    NGPlotManager* plots = NGGetPlotManager();
    if (!plots)
        return 0;
    const XJFrame* frame =
        dc && frameIndex >= 0 && frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    if (!frame)
        return 1;
    if (auto draw = NGGetCasePlotHooks().drawSurfacePaths)
        draw(*plots, *this, *dc, *frame);
    return 1;
}

// Gives two positions per item: where the measure is drawn, and the point its length is taken
// from. The flag passed to the part's getters is true for the first and false for the second. Item
// types not listed cannot be measured and return false.
bool NGViewCase::GetMeasurePositions(const XJFrame& frame, int itemType, const XJSelectItem& item,
                                     XJVector& drawn, XJVector& measured) const
{
    // A free coordinate belongs to no part, so it must be answered before the part lookup, which
    // would reject it.
    if (itemType == XJ_PICK_3D_COORDINATE)
    {
        drawn = measured = item.m_coordinate;
        return true;
    }
    const int partIndex = item.m_part.first;
    const XJPart* part =
        partIndex >= 0 && partIndex < frame.GetNumParts() ? frame.GetPart(partIndex) : nullptr;
    if (!part)
        return false;
    switch (itemType)
    {
    case XJ_PICK_NODE:
    case XJ_PICK_ELEMENT_NODE:
    {
        XJNode node;
        if (!part->GetNode(item.m_node.first, node, true) ||
            !part->GetNodePosition(measured, item.m_node.first, false))
            return false;
        drawn = XJVector(node.x, node.y, node.z);
        // The measure is taken where the part is placed by its own matrix.
        if (const XJMatrix4* matrix = part->GetTransformationMatrix())
            measured.TransformPoint(*matrix);
        return true;
    }
    case XJ_PICK_POLYGON:
        return part->GetPolygonCenter(drawn, item.m_iPolygonIndex, true) &&
               part->GetPolygonCenter(measured, item.m_iPolygonIndex, false);
    case XJ_PICK_ELEMENT:
        return part->GetElementCenter(drawn, item.m_element.first, true) &&
               part->GetElementCenter(measured, item.m_element.first, false);
    default:
        return false;
    }
}

// Mode 1 takes the selected items in pairs for distances, mode 2 in triples for angles; any other
// mode gives an empty list. Groups do not overlap: five items in mode 1 measure items 0-1 and 2-3,
// and item 4 is left out.
std::vector<NGViewCaseMeasure> NGViewCase::MakeMeasurements(int mode, int frameIndex) const
{
    std::vector<NGViewCaseMeasure> measures;
    const XJSelectionManager* selection = GetSelectionManager();
    const XJFrame* frame =
        frameIndex >= 0 && frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    if (!selection || !frame || (mode != 1 && mode != 2))
        return measures;
    const int n = selection->GetNumItems();
    const int size = mode == 1 ? 2 : 3;
    // An unpaired last item (or the one or two left over from the last
    // triple) measures nothing.
    for (int first = 0; first + size <= n; first += size)
    {
        NGViewCaseMeasure measure;
        XJVector measured[3];
        bool ok = true;
        for (int k = 0; k < size && ok; ++k)
        {
            const XJSelectItem* item = selection->GetItem(first + k);
            ok = item && GetMeasurePositions(*frame, selection->GetItemType(), *item,
                                             measure.points[k], measured[k]);
        }
        // One item without a position drops its whole group. The next group still starts at its
        // own place, so the pairing of later items does not shift.
        if (!ok)
            continue;
        measure.numPoints = size;
        // The length comes from the measured points, not the drawn ones. An angle gets no value
        // here; DrawMeasurements passes its three drawn points on instead.
        if (mode == 1)
            measure.distance = (measured[1] - measured[0]).GetLength();
        measures.push_back(measure);
    }
    return measures;
}

void NGViewCase::DrawMeasurements(XJDrawContext* dc, int frameIndex,
                                  const XJViewSettings* settings)
{
    if (!dc)
        return;
    const std::vector<NGViewCaseMeasure> measures =
        MakeMeasurements(NGGetSelectionDrawMode(), frameIndex);
    if (measures.empty())
        return;
    XJVector lift(0.0f, 0.0f, 0.0f);
    // The same lift is added to every point of a measure, so it changes neither the angle nor the
    // distance, which was already computed.
    dc->GetLiftVector(lift, settings ? settings->GetDrawSettings().m_fVecAndLabelLiftFactor : 1.0f);
    const XJViewManager* views = NGGetViewManager();
    const XJString format = views ? views->GetNumberFormat() : XJString("%g");
    // A copy, because the text is replaced for each measure and the case's own style must keep its
    // settings.
    XJDistanceMeasureStyle distance = m_distanceLabelStyle;
    for (const NGViewCaseMeasure& m : measures)
    {
        if (m.numPoints == 2)
        {
            distance.text = XJString::Format(~format, double(m.distance));
            dc->DrawDistanceMeasure(m.points[0] + lift, m.points[1] + lift, distance);
        }
        else
            dc->DrawAngleMeasure(m.points[0] + lift, m.points[1] + lift, m.points[2] + lift,
                                 m_angleLabelStyle);
    }
}

int NGViewCase::UpdatePlotTimeMarkers(int frameIndex)
{
    NGPlotManager* plots = NGGetPlotManager();
    if (!plots)
        return 0;
    // A stale index after a regeneration finds no frame: the markers stay.
    XJFrame* frame = frameIndex >= 0 && frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    if (!frame)
        return 1;
    if (auto move = NGGetCasePlotHooks().moveTimeMarkers)
        move(*plots, *this, *frame);
    return 1;
}

// With second set it calls the reader's hook after the frame is drawn, otherwise the one before
// it. A database without such a reader counts as success, so drawing goes on.
bool NGViewCase::CallReaderDrawHook(XJDrawContext* dc, XJView* view, int frameIndex, bool draw,
                                    bool second)
{
    NGFEMReader* reader = NGGetFEMReader(GetDatabase());
    if (!reader)
        return true;
    NGFEMReaderContext context;
    context.m_pApplication = NGGetApplication();
    context.m_pDatabase = GetDatabase();
    return second ? reader->PostDrawFrame(dc, context, view, frameIndex, draw)
                  : reader->PreDrawFrame(dc, context, view, frameIndex, draw);
}

XJString NGViewCase::MakeDerivedItemLabel(const XJSelectItem& item, const XJDrawContext& dc) const
{
    using ng_view_case_overlays::Undefined;
    const XJString number = dc.GetNumberFormat();
    const XJString vectorFormat = dc.GetVectorNumberFormat();
    // Formatting takes two passes: this one joins the translated word and the number format into a
    // new format string, the next fills in the coordinates. A translation must therefore hold no
    // percent sign of its own, and the vector format has to take exactly three numbers.
    const XJString format = XJString::Format("%s %s", ~Translate("Pos:", "Iso/cut label text"),
                                             ~vectorFormat);
    XJString text = XJString::Format(~format, double(item.m_coordinate.x),
                                     double(item.m_coordinate.y), double(item.m_coordinate.z));
    float scalar = 3.4028235e38f;
    XJVector vector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    // The returned status is not needed: both values start as undefined, so whatever the call
    // leaves unset simply gets no line in the label.
    GetDerivedItemValues(item, &scalar, &vector);
    if (!Undefined(scalar))
    {
        const XJString line = XJString::Format("\n%s: %s", ~Translate("Scalar"), ~number);
        text += XJString::Format(~line, double(scalar));
    }
    if (!Undefined(vector.x) && !Undefined(vector.y) && !Undefined(vector.z))
    {
        const XJString line = XJString::Format("\n%s: %s", ~Translate("Vector"), ~vectorFormat);
        text += XJString::Format(~line, double(vector.x), double(vector.y), double(vector.z));
    }
    return text;
}

// Adds labels only for items picked in the frame being drawn and only on cut planes, iso-surfaces
// and iso-volumes; picks on model parts are passed over. The returned count lets
// DrawDerivedItemLabels skip the drawing when nothing was added.
int NGViewCase::AddDerivedItemLabels(XJDrawContext* dc, int frameIndex,
                                     const XJViewSettings* settings) const
{
    const XJSelectionManager* selection = GetSelectionManager();
    if (!dc || !selection || selection->GetNumItems() == 0)
        return 0;
    XJVector lift(0.0f, 0.0f, 0.0f);
    dc->GetLiftVector(lift, settings ? settings->GetDrawSettings().m_fVecAndLabelLiftFactor : 1.0f);
    int added = 0;
    for (int i = 0; i < selection->GetNumItems(); ++i)
    {
        const XJSelectItem* item = selection->GetItem(i);
        if (!item || item->m_frame.first != frameIndex)
            continue;
        const int type = item->m_nPartType;
        if (type != XJ_PICK_PART_ISO_SURFACE && type != XJ_PICK_PART_CUT_PLANE &&
            type != XJ_PICK_PART_ISO_VOLUME)
            continue;
        if (dc->AddText(MakeDerivedItemLabel(*item, *dc), item->m_coordinate + lift, nullptr))
            ++added;
    }
    return added;
}

bool NGViewCase::DrawDerivedItemLabels(XJDrawContext* dc, int frameIndex,
                                       const XJViewSettings* settings) const
{
    if (AddDerivedItemLabels(dc, frameIndex, settings) > 0)
        dc->DrawLabels();
    return true;
}

// Draws the size label first, then the scale bar beside it, placed from the label's measured
// width. It returns false when the label has no place; a bar that cannot be computed still returns
// true, since the label is already drawn.
bool NGViewCase::DrawDimensions(XJDrawContext* dc, XJView* view)
{
    if (!dc || !view)
        return false;
    const float* extents = view->GetFrustumExtents();
    const XJIntPair size = dc->GetViewportSize();
    const int w = size.first;
    const int h = size.second;
    const XJNavigationHandler* navigation = view->GetNavigationHandler();
    const float zoom = navigation ? navigation->GetZoomFactor() : 0.0f;
    float x1 = extents[0], y1 = extents[1], x2 = extents[2], y2 = extents[3];
    // Extents are those before zooming, so a width of 20 at zoom 2 is shown as 10. Without a
    // navigation handler the zoom is 0 and the extents are used as they are.
    if (!ng_view_case_overlays::IsZero(zoom))
    {
        x1 /= zoom;
        y1 /= zoom;
        x2 /= zoom;
        y2 /= zoom;
    }

    XJLabel label;
    label.SetText(XJString::Format("Width: %g\nHeight: %g", double(x2 - x1), double(y2 - y1)));
    label.SetAlwaysVisible(true);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    label.SetColor(1, white);
    float wl = 0.0f, hl = 0.0f;
    if (XJLabelDrawer* drawer = dc->GetLabelDrawer())
        drawer->GetLabelBoxSize(dc, label, &wl, &hl);
    // The label box is kept one pixel inside the viewport: 800 by 600 pixels and a box of 90 by 30
    // give 709 and 569. In a viewport 100 wide a box of 120 gives -21, and the function gives up
    // below.
    const int pixel[2] = {int(float(w) - wl - 1.0f), int(float(h) - hl - 1.0f)};
    XJVector anchor;
    if (pixel[0] < 0 || pixel[1] < 0 || pixel[0] >= w || pixel[1] >= h ||
        !dc->UnProject(pixel, anchor, 0.0))
        return false;
    label.SetPosition(anchor);
    dc->AddLabel(label);
    dc->DrawLabels();

    float step = 0.0f, length = 0.0f;
    // The undivided extents are passed on purpose: NGComputeScaleBar divides by the zoom itself,
    // and x1 and x2 would be divided twice.
    if (!NGComputeScaleBar(extents[0], extents[2], zoom, w, &step, &length))
        return true;
    const float x = float(w) - wl - 1.0f - 10.0f;
    const float y = float(h) - 10.0f;
    dc->SetDepthTest(false);
    dc->SetDepthMask(false);
    dc->SetLighting(false);
    dc->SetLineWidth(1);
    dc->SetLineSmooth(false);
    if (!dc->BeginOverlay2D())
        return true;
    const XJColor& back = view->GetBackground().GetCenterColor();
    // The bar takes the inverse of the background's centre colour: white gives black, and a
    // channel of 51 gives 0.8.
    const float rgb[3] = {(255 - back.r) / 255.0f, (255 - back.g) / 255.0f,
                          (255 - back.b) / 255.0f};
    dc->SetColor3f(rgb);
    dc->DrawLine(XJVector(x, y, 0.0f), XJVector(x - length, y, 0.0f));
    dc->DrawLine(XJVector(x, y - 2.0f, 0.0f), XJVector(x, y + 3.0f, 0.0f));
    dc->DrawLine(XJVector(x - length, y - 2.0f, 0.0f), XJVector(x - length, y + 3.0f, 0.0f));
    const XJString text = XJString::Format("%g", double(step));
    const XJIntPair textSize = XJBitmapFontGetTextSize(dc->GetFont(0), text);
    dc->SetFontIndex(0);
    // Half the bar and half the text width are taken off the bar's right end, which centres the
    // number on the bar.
    dc->DrawText2D(text, x - length / 2.0f - float(textSize.first / 2),
                   y - float(textSize.second) - 5.0f);
    dc->SetDepthTest(true);
    dc->SetDepthMask(true);
    dc->EndOverlay2D();
    return true;
}
