/*
 * Gathers copies of labels in world coordinates and draws them together, judging by the depth
 * buffer which are hidden. AddText ends in AddLabel, which stores the copy; DrawAll then projects
 * each label, lets TestPoint decide whether it can be seen, and records the answer in the label
 * itself. Leader lines and DrawOne's boxes and texts follow in later passes that rely on those
 * recorded answers. XJLabelTextSize supplies the line count and sizes to both GetLabelBoxSize and
 * DrawOne, so both work from the same measure.
 */
#include "XJOLabelDrawer.h"

#include "XJOAllocation.h"
#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <new>

int XJLabelTextSize(XJDrawContext* drawContext, int fontIndex, const XJString& text, int* width,
                    int* height)
{
    int w = 0, h = 0, n = 0;
    XJBitmapFont* font = drawContext ? drawContext->GetFont(fontIndex) : nullptr;
    const char* s = ~text;
    const int length = text.GetLength();
    int start = 0;
    while (font && start < length)
    {
        int end = start;
        while (end < length && s[end] != '\n')
            ++end;
        const XJIntPair size = XJBitmapFontGetTextSize(font, text.Mid(start, end - start));
        if (size.first > w)
            w = size.first;
        if (size.second > h)
            h = size.second;
        ++n;
        // Steps over the line feed as well. For A, two line feeds and B, the lines start at 0, 2
        // and 3, so the empty middle line counts and the result is 3.
        start = end + 1;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return n;
}

XJLabelDrawer::XJLabelDrawer(XJDrawContext* drawContext)
    : XJObject("XJLabelDrawer"), m_pDrawContext(drawContext), m_pStyle(nullptr)
{
}

XJLabelDrawer::~XJLabelDrawer()
{
    Clear();
    delete m_pStyle;
}

bool XJLabelDrawer::AddLabel(const XJLabel& label)
{
    // A label without room is lost; the drawing it belongs to learns of it.
    XJLabel* copy = new (std::nothrow) XJLabel(label);
    if (!copy)
    {
        XJNoteAllocationFailure();
        return false;
    }
    // The matrix is applied now because it can be another one, or none, by the time DrawAll runs;
    // from here on the stored positions need no model matrix.
    const XJMatrix4* model = m_pDrawContext ? m_pDrawContext->GetModelMatrix() : nullptr;
    if (model)
    {
        XJVector p = copy->GetPosition();
        p.TransformPoint(*model);
        copy->SetPosition(p);
        // The leader line joins both ends in the same space.
        if (copy->HasAttachmentPoint())
        {
            XJVector a = copy->GetAttachmentPoint();
            a.TransformPoint(*model);
            copy->SetAttachmentPoint(a);
        }
    }
    if (m_labels.Add(copy) < 0)
    {
        delete copy;
        XJNoteAllocationFailure();
        return false;
    }
    return true;
}

bool XJLabelDrawer::AddText(const XJString& text, const XJVector& position)
{
    XJLabel label(text);
    label.SetPosition(position);
    return AddLabel(label);
}

bool XJLabelDrawer::AddText(const XJString& text, float x, float y, float z)
{
    return AddText(text, XJVector(x, y, z));
}

void XJLabelDrawer::SetStyle(const XJLabelStyle& style)
{
    if (!m_pStyle)
    {
        // Later styles are assigned into the same object, so a pointer from GetStyle holds until
        // ClearStyle. If the allocation fails, m_pStyle stays null and StyleOf goes on using each
        // label's own style.
        m_pStyle = new (std::nothrow) XJLabelStyle(style);
        return;
    }
    *m_pStyle = style;
}

void XJLabelDrawer::ClearStyle()
{
    delete m_pStyle;
    m_pStyle = nullptr;
}

void XJLabelDrawer::Clear()
{
    m_labels.RemoveFrom(0);
}

void XJLabelDrawer::GetLabelBoxSize(XJDrawContext* drawContext, const XJLabel& label, float* width,
                                    float* height)
{
    int w = 0, h = 0;
    // Three lines of height 12 with the widest at 80 give 86 by 42. With no lines or no font the
    // box is 6 by 6.
    const int n = XJLabelTextSize(drawContext, StyleOf(label).font, label.GetText(), &w, &h);
    if (width)
        *width = static_cast<float>(w + 6);
    if (height)
        *height = static_cast<float>(n * h + 6);
}

// Draws a small sphere at the point and compares the depths around the pixel before and after: a
// changed value means part of the sphere passed the depth test. It relies on the depth function
// and culling that DrawAll sets up. The sphere is really drawn, in the current colour, and is not
// removed afterwards. A point too close to the viewport's edge counts as hidden.
bool XJLabelDrawer::TestPoint(const XJVector& point, float wx, float wy, float wz)
{
    int viewport[4];
    m_pDrawContext->GetViewport(viewport);
    const int ix = static_cast<int>(std::floor(wx)), iy = static_cast<int>(std::floor(wy));
    // The 3 x 3 depth read must stay inside the viewport.
    if (ix <= 1 || iy <= 1 || ix >= viewport[2] - 2 || iy >= viewport[3] - 2)
        return false;
    float before[9], after[9];
    // Three floats make a row of 12 bytes, a multiple of 4, so the rows arrive without padding and
    // exactly fill the nine values.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(viewport[0] + ix - 1, viewport[1] + iy - 1, 3, 3, GL_DEPTH_COMPONENT, GL_FLOAT,
                 before);
    // The sphere is about three pixels across: a viewport of 1200 by 800 gives the fraction 3 /
    // 1200 = 0.0025, and the size returned for it is halved into a radius.
    const int side = viewport[2] > viewport[3] ? viewport[2] : viewport[3];
    const float radius =
        m_pDrawContext->GetViewFractionSize(point, 3.0f / static_cast<float>(side)) / 2.0f;
    glPushMatrix();
    const XJMatrix4* model = m_pDrawContext->GetModelMatrix();
    if (model)
    {
        // The point is already in world coordinates, so the active model matrix is cancelled by
        // its inverse; otherwise it would be applied a second time.
        XJMatrix4 inverse;
        if (model->GetInverse(inverse))
            glMultMatrixf(inverse.m);
    }
    XJDrawSphereAt(point, 6, 6, false, radius);
    glPopMatrix();
    glReadPixels(viewport[0] + ix - 1, viewport[1] + iy - 1, 3, 3, GL_DEPTH_COMPONENT, GL_FLOAT,
                 after);
    for (int i = 0; i < 9; ++i)
    {
        if (before[i] != after[i])
            return true;
    }
    // A point nearer the front clipping plane than the sphere's radius
    // loses the sphere's front to the clipping (its back is culled), though
    // nothing lies in front of the point: the point's own depth decides.
    for (int i = 0; i < 9; ++i)
    {
        if (wz <= before[i])
            return true;
    }
    return false;
}

void XJLabelDrawer::DrawOne(const XJLabel& label, const XJLabelStyle& style)
{
    XJBitmapFont* font = m_pDrawContext->GetFont(style.font);
    if (!font)
        return;
    int w = 0, h = 0;
    const int n = XJLabelTextSize(m_pDrawContext, style.font, label.GetText(), &w, &h);
    const float x = label.GetScreenPosition().x, y = label.GetScreenPosition().y;
    if (style.showBox)
    {
        const float x1 = x + w + 6.0f, y1 = y + n * h + 6.0f;
        glColor4fv(style.boxColor);
        glRectf(x, y, x1, y1);
        glColor4fv(style.borderColor);
        XJDrawRect2D(x, y, x1, y1);
    }
    glColor4fv(style.textColor);
    float tx = x + 3.0f;
    if (!style.showBox && style.showPoint)
        tx += style.pointSize / 2.0f;
    const XJString& text = label.GetText();
    const char* s = ~text;
    const int length = text.GetLength();
    int start = 0;
    for (int line = 0; line < n && start <= length; ++line)
    {
        int end = start;
        while (end < length && s[end] != '\n')
            ++end;
        // Window y grows upwards, so the first line gets the largest offset: three lines of height
        // 12 stand at y + 24, y + 12 and y.
        const float ly = y + static_cast<float>((n - 1 - line) * h);
        const XJString part = text.Mid(start, end - start);
        if (style.showBox)
            font->DrawText(part, XJBitmapFont::kAlignLeft, XJBitmapFont::kAlignBottom, -1, nullptr,
                           tx, ly + 3.0f, false, false);
        else
            font->DrawText(part, XJBitmapFont::kAlignLeft, XJBitmapFont::kAlignMiddle, -1, nullptr,
                           tx, ly, false, false);
        start = end + 1;
    }
    if (style.showPoint)
    {
        m_pDrawContext->SetPointSize(style.pointSize);
        glColor4fv(style.pointColor);
        glBegin(GL_POINTS);
        glVertex2f(x, y);
        glEnd();
    }
}

bool XJLabelDrawer::DrawAll()
{
    const int count = m_labels.GetNumItems();
    if (count == 0 || !m_pDrawContext)
        return true;
    XJDrawContext* dc = m_pDrawContext;
    dc->SetLighting(false);
    dc->SetLineWidth(1);

    int viewport[4];
    dc->GetViewport(viewport);
    dc->SetDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Visibility is settled for every label before any leader line is drawn, because a line drawn
    // earlier could change the depth values that a later TestPoint reads.
    for (int i = 0; i < count; ++i)
    {
        XJLabel* label = m_labels[i];
        if (!label)
            continue;
        // Hidden until proven visible: each early continue below then leaves the label out of the
        // later passes.
        label->SetVisible(false);
        const XJLabelStyle& style = StyleOf(*label);
        if (!dc->GetFont(style.font))
            continue;
        double wx = 0, wy = 0, wz = 0;
        const XJVector& p = label->GetPosition();
        if (gluProject(p.x, p.y, p.z, dc->GetModelviewMatrixD(), dc->GetProjectionMatrixD(),
                       viewport, &wx, &wy, &wz) != GL_TRUE)
            continue;
        // gluProject returns window coordinates that include the viewport origin, while TestPoint
        // expects them relative to its corner and adds the origin back for its depth reads.
        wx -= viewport[0];
        wy -= viewport[1];
        // Written as a negated range test so that NaN coordinates are rejected too.
        if (!(wx >= 0.0 && wx < viewport[2] && wy >= 0.0 && wy < viewport[3]))
            continue;
        label->SetScreenPosition(
            XJVector(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz)));
        if (style.alwaysVisible)
        {
            label->SetVisible(true);
            continue;
        }
        glColor4fv(style.pointColor);
        bool visible = TestPoint(p, static_cast<float>(wx), static_cast<float>(wy),
                                 static_cast<float>(wz));
        // One visible end is enough: a label whose own point is covered still shows if its
        // attachment point can be seen.
        if (!visible && label->HasAttachmentPoint())
        {
            const XJVector& a = label->GetAttachmentPoint();
            double ax = 0, ay = 0, az = 0;
            if (gluProject(a.x, a.y, a.z, dc->GetModelviewMatrixD(), dc->GetProjectionMatrixD(),
                           viewport, &ax, &ay, &az) == GL_TRUE)
            {
                ax -= viewport[0];
                ay -= viewport[1];
                if (ax >= 0.0 && ax < viewport[2] && ay >= 0.0 && ay < viewport[3])
                    visible = TestPoint(a, static_cast<float>(ax), static_cast<float>(ay),
                                        static_cast<float>(az));
            }
        }
        label->SetVisible(visible);
    }
    dc->SetDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);

    for (int i = 0; i < count; ++i)
    {
        const XJLabel* label = m_labels[i];
        if (!label || !label->IsVisible() || !label->HasAttachmentPoint())
            continue;
        glColor4fv(StyleOf(*label).pointColor);
        XJDrawLine(label->GetAttachmentPoint(), label->GetPosition());
    }

    // The texts stand over the model: none of its clip planes may cut them,
    // however many the context offers.
    const uint32_t clipOn = dc->SuspendClipPlanes();
    const bool overlay = dc->BeginOverlay2D();
    dc->SetDepthTest(false);
    for (int i = 0; i < count; ++i)
    {
        const XJLabel* label = m_labels[i];
        if (label && label->IsVisible())
            DrawOne(*label, StyleOf(*label));
    }
    if (overlay)
        dc->EndOverlay2D();
    dc->SetDepthTest(true);
    dc->SetLighting(true);
    dc->ResumeClipPlanes(clipOn);
    return true;
}
