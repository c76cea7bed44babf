// Drawing a cut plane's regular grid: its lines, the sampled vectors and
// the sampled values as labels.
#include "XJOColorLegend.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOFrameSetSettings.h"
#include "XJOPart.h"
#include "XJOPartHost.h"
#include "XJOPartVectorResult.h"
#include "XJOVectorDrawer.h"
#include "XJOViewDrawSettings.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <new>

namespace XJCutPlaneGridDrawImpl
{
// Key under which the vector drawer is stored in the draw context. Lookup and creation both use
// it, so grids drawn through the same context reuse one drawer.
const int kVectorDrawerKey = 200;

void LegendColour(const XJColorLegend& legend, float value, unsigned char rgb[3])
{
    XJColor c;
    legend.GetColorOfIndex(legend.GetColorIndex(value), &c);
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
}
} // namespace XJCutPlaneGridDrawImpl

void XJCutPlaneGrid::Draw(XJDrawContext* dc, const XJViewSettings* viewSettings,
                          const XJCutPlanePartAttributes& attributes, float vectorScale,
                          const XJVectorSettings* vectorSettings,
                          const XJScalarSettings* scalarSettings, const XJColorLegend* legend) const
{
    // Points and validity flags hold one entry per grid node, m_iNumI * m_iNumJ in total; without
    // them no line, arrow or label can be placed.
    if (!dc || m_iNumI <= 0 || m_iNumJ <= 0 || !m_pPoints || !m_pValid)
        return;
    if (attributes.m_bShowGridLines)
        DrawLines(dc, viewSettings, attributes.m_draw.m_iMeshLineWidth);
    if (attributes.m_bShowGridVectors && vectorSettings)
        DrawVectors(dc, vectorScale, *vectorSettings, legend);
    if (attributes.m_bShowGridLabels)
        DrawLabels(dc, viewSettings, scalarSettings, legend,
                   attributes.m_fringes.m_bNumericFringeColors);
}

void XJCutPlaneGrid::DrawLines(XJDrawContext* dc, const XJViewSettings* viewSettings,
                               int lineWidth) const
{
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    dc->SetLighting(false);
    // The lines lie on the slice itself, so equal depth must pass; the default GL_LESS is put back
    // at the end for whatever is drawn next.
    dc->SetDepthFunc(GL_LEQUAL);
    dc->SetLineWidth(lineWidth);
    const unsigned char mesh[3] = {ds.m_meshColor.r, ds.m_meshColor.g, ds.m_meshColor.b};
    dc->SetColor3ub(mesh);
    XJVector lift;
    dc->GetLiftVector(lift, ds.m_fMeshFactor);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(lift.x, lift.y, lift.z);
    // One batch for all lines, or one per line where the view asks.
    const bool oneAtATime = ds.m_bDrawLinesOneAtATime;
    if (!oneAtATime)
        glBegin(GL_LINES);
    // A line needs both of its end nodes valid, so the grid stops at the edge of the cut instead
    // of running to nodes that hold no sample.
    auto line = [&](int a, int b)
    {
        if (!m_pValid[a] || !m_pValid[b])
            return;
        if (oneAtATime)
            glBegin(GL_LINES);
        glVertex3fv(&m_pPoints[a].x);
        glVertex3fv(&m_pPoints[b].x);
        if (oneAtATime)
            glEnd();
    };
    for (int j = 0; j < m_iNumJ; ++j)
        for (int i = 0; i < m_iNumI; ++i)
        {
            const int k = j * m_iNumI + i;
            if (i + 1 < m_iNumI)
                line(k, k + 1);
            if (j + 1 < m_iNumJ)
                line(k, k + m_iNumI);
        }
    if (!oneAtATime)
        glEnd();
    glPopMatrix();
    dc->SetDepthFunc(GL_LESS);
}

void XJCutPlaneGrid::DrawVectors(XJDrawContext* dc, float scale, const XJVectorSettings& settings,
                                 const XJColorLegend* legend) const
{
    using namespace XJCutPlaneGridDrawImpl;
    if (!m_pVectors)
        return;
    auto* drawer = static_cast<XJVectorDrawer*>(
        dc->FindContextObject(kVectorDrawerKey, XJVectorDrawer::kTypeId));
    if (!drawer)
    {
        drawer = new (std::nothrow) XJVectorDrawer(kVectorDrawerKey, XJString("VD_CUTPLANEGRID"));
        // The context holds the drawer once it has been added; if adding fails it is deleted here,
        // and deleting a null pointer does nothing.
        if (!drawer || !dc->AddContextObject(drawer))
        {
            delete drawer;
            return;
        }
    }
    // The drawer is shared with other grids: a refused value must not
    // leave another grid's filter or clamp in force.
    drawer->SetFilter(settings.GetFilter() && drawer->SetFilterRange(settings.GetVisibleRange().min, settings.GetVisibleRange().max));
    drawer->SetClamp(settings.GetClamp() && drawer->SetClampRange(settings.GetClampRange().min, settings.GetClampRange().max));
    // Auto scaling replaces the scale passed in rather than multiplying it. A factor the drawer
    // refuses falls back to 1, so that one left by another grid does not stay in force.
    if (!drawer->SetScaleFactor(settings.GetAutoScale() ? settings.GetAutoScaleFactor() : scale))
        drawer->SetScaleFactor(1.0f);
    drawer->SetDisplayOffset(XJVector(0.0f, 0.0f, 0.0f));
    drawer->SetNullThreshold(settings.GetNullVectorThreshold() * dc->GetSceneSize());
    drawer->SetNullVectorPoints(settings.GetNullVectorPoints(),
                                     settings.GetNullVectorPointSize());
    settings.SetupVectorDrawer(true, dc, drawer);
    // The width and type are read back from the drawer after the settings have set it up, so this
    // call changes just the arrow size, given as a share of the scene size. It must stay after
    // SetupVectorDrawer.
    drawer->SetLineStyle(drawer->GetLineWidth(), drawer->GetVectorType(),
                         settings.GetArrowSize() * dc->GetSceneSize());

    const bool byValue = m_pScalars && legend && settings.GetColorMode() == 1;
    const XJColor& single = settings.GetColor();
    if (!drawer->BeginDraw(dc, XJVectorDrawer::kChooseMode))
        return;
    for (int k = 0; k < m_iNumI * m_iNumJ; ++k)
    {
        if (!m_pValid[k])
            continue;
        // A copy is transformed, and a vector for which the drawer returns false is left out.
        XJVector v = m_pVectors[k];
        if (!drawer->TransformVector(v, &v))
            continue;
        unsigned char rgb[3] = {single.r, single.g, single.b};
        if (byValue)
            LegendColour(*legend, m_pScalars[k], rgb);
        glColor4ub(rgb[0], rgb[1], rgb[2], 255);
        drawer->DrawVector(dc, m_pPoints[k], v);
    }
    drawer->EndDraw(dc);
}

void XJCutPlaneGrid::DrawLabels(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                const XJScalarSettings* settings, const XJColorLegend* legend,
                                bool fringeColors) const
{
    using namespace XJCutPlaneGridDrawImpl;
    if (!m_pScalars)
        return;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    XJVector lift;
    dc->GetLiftVector(lift, ds.m_fVecAndLabelLiftFactor);
    const bool filter = settings && settings->GetFilter();
    const XJFloatRange range = settings ? settings->GetVisibleRange() : XJFloatRange();
    const bool inverted = settings && settings->GetInvertedFiltering();
    // Each label sits on the drawer's light box: a plain label takes the
    // drawer's own dark text, as the model's numeric labels do, not the
    // view's text colour (white on that box by default).
    const bool byValue = fringeColors && legend;
    for (int k = 0; k < m_iNumI * m_iNumJ; ++k)
    {
        const float value = m_pScalars[k];
        // Values above 2.99e38, close to the largest float, count as undefined and get no label.
        if (!m_pValid[k] || value > 2.99e38f)
            continue;
        // Skips a value when being inside the range equals the inverted flag. With the range 1 to
        // 5, the value 3 is kept and 7 skipped; with inverted filtering 3 is skipped and 7 kept.
        if (filter && (value >= range.min && value <= range.max) == inverted)
            continue;
        unsigned char rgb[3] = {0, 0, 0};
        if (byValue)
            LegendColour(*legend, value, rgb);
        dc->AddNumber(m_pPoints[k] + lift, byValue ? rgb : nullptr, value);
    }
    // The numbers are collected in the context, drawn together and then cleared, so that a later
    // call does not draw them again.
    dc->DrawLabels();
    dc->ClearLabels();
}

void XJDisplayCutPlane::Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                             const XJCutPlanePartAttributes* attributes)
{
    if (!dc)
        return;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    // Lines and arrows on the slice would fight its surface for depth.
    const bool offset = attributes && attributes->m_draw.m_iDrawStyle == 0 &&
                        ds.m_bPolygonOffset &&
                        (attributes->m_bShowGridLines || attributes->m_bShowGridVectors ||
                         attributes->m_vectors.m_bDrawVectors);
    // The vector scale comes from the first part that has a vector result, and the frame set from
    // the first part that gives one; both are needed for the grid after the loop.
    float scale = 1.0f;
    bool scaleFound = false;
    const XJFrameSet* frameSet = nullptr;
    for (int p = 0; p < GetNumParts(); ++p)
    {
        XJPart* part = GetPart(p);
        if (!part)
            continue;
        if (!frameSet)
            frameSet = part->GetFrameSet();
        // The offset is switched on and off around each part, so the grid and the resultant drawn
        // later are not shifted by it.
        if (offset)
            dc->SetPolygonOffset(true);
        part->Draw(dc, viewSettings, moving, true, 0);
        if (offset)
            dc->SetPolygonOffset(false);
        if (!scaleFound && part->GetNumVectorResults() > 0 && part->GetVectorResult(0))
        {
            scale = part->GetVectorResult(0)->GetScaleFactor();
            scaleFound = true;
        }
    }
    const XJResultID& vectorID = m_record.GetMappedVectorResultID();
    if (m_record.GetShowResultantVector() && vectorID.resultID >= 0)
        DrawResultant(dc);
    // The parts and the resultant are drawn even without a grid; from here on there is work for
    // the grid alone.
    if (!m_pGrid || !attributes || m_pGrid->m_iNumI * m_pGrid->m_iNumJ <= 0)
        return;
    const XJResultID& scalarID = m_record.GetMappedScalarResultID();
    const XJPartHost& host = XJPartHost::Get();
    const XJVectorSettings* vectors =
        vectorID.resultID >= 0 ? host.GetVectorSettings(frameSet, vectorID) : nullptr;
    // The user's factor multiplies the scale found on the parts. DrawVectors uses the product
    // unless auto scaling is on.
    if (vectors)
        scale *= vectors->GetScaleFactor();
    // A defined result is looked up as given, so one key serves both.
    XJResultID scalarKey = scalarID;
    const XJScalarSettings* scalars =
        scalarID.resultID >= 0 ? host.GetScalarSettings(frameSet, scalarKey) : nullptr;
    const XJColorLegend* legend =
        scalarID.resultID >= 0
            ? host.GetColorLegend(frameSet, XJColorLegend::kResultLegend, scalarKey)
            : nullptr;
    m_pGrid->Draw(dc, viewSettings, *attributes, scale, vectors, scalars, legend);
}

void XJDisplayCutPlane::DrawResultant(XJDrawContext* dc) const
{
    XJVector arrow = m_resultant;
    // An undefined centre or resultant, or one of zero length, has no direction to show, so
    // nothing is drawn. Normalize works on the copy, and m_resultant keeps its true length for the
    // text.
    if (m_center.x > 2.99e38f || arrow.x > 2.99e38f || !arrow.Normalize())
        return;
    // The arrow has a fixed length of a tenth of the scene size, whatever the magnitude; the text
    // gives the number. In a scene of size 50 the arrow is 5 long and the text starts 5.1 from the
    // centre.
    const float length = 0.1f * dc->GetSceneSize();
    arrow = arrow * length;
    static const unsigned char magenta[3] = {255, 0, 255};
    dc->SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
    dc->DrawSolidAxis(m_center, arrow, magenta, nullptr, nullptr, length, 0.03f, 0.06f, 0.2f,
                      false, 0, false, true);
    const XJString position = XJString::Format("Position: [%.3f, %.3f, %.3f]", m_center.x,
                                               m_center.y, m_center.z);
    const XJString text =
        XJString::Format("%.3f [%.3f, %.3f, %.3f]\n%s", m_resultant.GetLength(), m_resultant.x,
                         m_resultant.y, m_resultant.z, ~position);
    dc->AddText(text, m_center + arrow * 1.02f, magenta);
}
