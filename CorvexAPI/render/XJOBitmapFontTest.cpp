// A picture of the fonts for checking them by eye; nothing calls it.
#include "XJOBitmapFont.h"

#include "XJODrawContext.h"

#include <GL/gl.h>

namespace XJBitmapFontTestImpl
{
// Leaves the point size at 1 and the colour at white, whatever they were before, so the text drawn
// after an anchor comes out white again.
void Anchor(float x, float y)
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glPointSize(3.0f);
    glBegin(GL_POINTS);
    glVertex2f(x, y);
    glEnd();
    glPointSize(1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void Outline(const XJRectF& r)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(r.x1, r.y1);
    glVertex2f(r.x2, r.y1);
    glVertex2f(r.x2, r.y2);
    glVertex2f(r.x1, r.y2);
    glEnd();
}
} // namespace XJBitmapFontTestImpl

// Draws everything in one overlay pass. A null context, or an overlay that cannot be started, ends
// it before any text is drawn.
void XJBitmapFontTest(XJDrawContext* drawContext)
{
    if (!drawContext)
        return;
    drawContext->SetDepthTest(false);
    drawContext->SetLighting(false);
    if (!drawContext->BeginOverlayNormalized())
        return;
    glColor3f(1.0f, 1.0f, 1.0f);
    XJBitmapFont* first = drawContext->GetFont(0);
    first->DrawAt("Test the default DC fonts:", -0.95f, 0.9f);
    const int slots[6] = {0, 1, 2, 4, 5, 6};
    // Rows step down by 0.1 from 0.8, so slot 0 stands at 0.8 and slot 6, the last, at 0.3. Slot 3
    // is left out.
    for (int i = 0; i < 6; ++i)
        drawContext->GetFont(slots[i])->DrawAt("Test", -0.95f, 0.8f - 0.1f * i);

    XJBitmapFont font;
    font.SetFamily("Arial");
    font.SetRenderContext(drawContext->GetRenderContext());
    const XJIntPair size = drawContext->GetViewportSize();
    // Overlay units per pixel, taking the view as 2 units across: 800 pixels give 0.0025. An empty
    // viewport falls back to 1 rather than dividing by zero.
    const XJVector2F scale(size.first > 0 ? 2.0f / size.first : 1.0f,
                           size.second > 0 ? 2.0f / size.second : 1.0f);

    font.SetSize(12);
    const int horizontal[5][2] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}};
    for (int i = 0; i < 5; ++i)
    {
        const float y = 0.2f - 0.1f * i;
        font.DrawText("AbjW B AbjW", horizontal[i][0], horizontal[i][1], -1, &scale, -0.75f, y,
                      false, false);
        // The dot marks the exact point given to DrawText, so each pair of alignment values can be
        // judged by where the text lies around it.
        XJBitmapFontTestImpl::Anchor(-0.75f, y);
    }
    font.SetStyle(XJBitmapFont::kVertical);
    const int vertical[5][2] = {{3, 4}, {3, 2}, {2, 2}, {1, 2}, {3, 1}};
    for (int i = 0; i < 5; ++i)
    {
        const float x = -0.9f + 0.1f * i;
        font.DrawText("AbjW B AbjW", vertical[i][0], vertical[i][1], -1, &scale, x, -0.6f, false,
                      false);
        XJBitmapFontTestImpl::Anchor(x, -0.6f);
    }

    font.SetStyle(0);
    font.SetSize(24);
    font.DrawText("This is a test of clipping", 1, 0, 250, &scale, 0.0f, 0.0f, false, false);
    // The line is as long as the limit of 250 pixels passed to DrawText, converted with the same
    // scale; text running past its end was not clipped.
    glBegin(GL_LINES);
    glVertex2f(0.0f, -0.02f);
    glVertex2f(250 * scale.x, -0.02f);
    glEnd();
    font.SetStyle(XJBitmapFont::kVertical);
    font.DrawText("This is a test of clipping", 1, 0, 250, &scale, -0.1f, 0.1f, false, false);
    glBegin(GL_LINES);
    glVertex2f(-0.12f, 0.1f);
    glVertex2f(-0.12f, 0.1f + 250 * scale.y);
    glEnd();

    const char* text = "Bitmap fonts come from the X server. Each character is drawn once "
                       "into a display list. Long texts wrap at blanks when asked to. "
                       "Vertical text runs upward.";
    font.SetSize(8);
    font.SetStyle(0);
    const XJRectF box(0.4f, 0.7f, 0.95f, 0.95f);
    font.DrawTextInRect(box, text, 1, 1, true, true, &scale);
    XJBitmapFontTestImpl::Outline(box);
    // Same text and box size as above, now vertical and with 4 instead of 1 as the second
    // alignment value.
    font.SetStyle(XJBitmapFont::kVertical);
    const XJRectF lower(0.4f, 0.3f, 0.95f, 0.55f);
    font.DrawTextInRect(lower, text, 1, 4, true, true, &scale);
    XJBitmapFontTestImpl::Outline(lower);

    // The font is local, so it gives up its render context before it is destroyed on return. The
    // draw context is then made current for the state calls that follow.
    font.ReleaseRenderContext();
    drawContext->MakeCurrent();
    drawContext->SetDepthTest(true);
    drawContext->EndOverlay2D();
}
